// Single-line edits in a real window: the Qt backend on an X server of its own (Xvfb, with a window manager that
// frames windows). A form of thirty edits like the ticket window's (two-digit pick fields in rows, condition fields
// with long texts, a read-only one, a password field, one with an edit button) shows what the window layer drew, and
// typing through Qt fills the fields; the auto-completion pop-up is a window of its own under its edit that leaves the
// focus in the form; edits linked to a face controller show each state's colours. The pictures are saved for a
// person to look at.
#include "ControlBasesTestSupport.h"
#include "XvfbTestSupport.h"

#include "controls/LMDBevel.h"
#include "controls/LMDCustomEdit.h"
#include "controls/LMDEditAutoComplete.h"
#include "controls/LMDFaceController.h"
#include "controls/LMDSpecialButton.h"
#include "controls/LMDStringList.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Input.h"
#include "platform/wm/Window.h"

namespace bases_test {
namespace {

using namespace xvfb_test;

// 24 pick fields in three rows of eight, then six condition fields under them.
std::string EditsXvfb_Description() {
    std::string d = "object F: TBasesForm\n  Left = 60\n  Top = 60\n  Caption = 'Thirty edits'\n"
                    "  ClientWidth = 400\n  ClientHeight = 290\n  Font.Name = 'MS Sans Serif'\n";
    for (int i = 0; i < 24; ++i) {
        d += "  object Pick" + std::to_string(i + 1) + ": TLMDEdit\n    Left = " + std::to_string(12 + (i % 8) * 46) +
             "\n    Top = " + std::to_string(12 + (i / 8) * 30) +
             "\n    Width = 36\n    Height = 21\n    MaxLength = 2\n    ParentFont = False\n"
             "    Font.Name = 'MS Sans Serif'\n    Font.Height = -13\n    Font.Style = [fsBold]\n"
             "    Font3D.Style = tdSunken\n    TabOrder = " +
             std::to_string(i) + "\n  end\n";
    }
    // The first condition is one text stored in two pieces, as a long text is ("'...' + '...'").
    const char* conditions[] = {("Text = '01 02 03 10-12 20-25 33 41-49 01 02 03 10-12 20-25 33 41-49 01 02 03 10-12 '"
                                 " + '20-25 33 41-49 01 02 03 10-12 20-25 33 41-49'"),
                                "Text = '1-3;5-7;9-11:**'\n    ReadOnly = True",
                                "Text = 'secret'\n    PasswordChar = '*'",
                                "Text = 'with a button'",
                                "Text = 'right aligned'\n    Alignment = taRightJustify",
                                "Text = ''"};
    for (int i = 0; i < 6; ++i)
        d += "  object Condition" + std::to_string(i + 1) +
             ": TLMDEdit\n    Left = 12\n    Top = " + std::to_string(104 + i * 30) +
             "\n    Width = 360\n    Height = 21\n    MaxLength = 102400\n    " + conditions[i] +
             "\n    TabOrder = " + std::to_string(24 + i) + "\n  end\n";
    return d + "end\n";
}

class XvfbEditsTest : public XvfbTest<TBasesForm> {
protected:
    XvfbEditsTest() { RegisterClasses<TBasesForm, TLMDEdit>(); }
    template <class T> T* Find(const std::string& Name) { return dynamic_cast<T*>(form->FindComponent(Name)); }
    void ShowForm(std::string_view Description) {
        form = TBasesForm::Make(Description);
        form->Show();
        ASSERT_TRUE(qt::WaitShown(form->Handle()));
        qt::Pump();
    }
    // The colour the display shows at a client point of a control (the grab holds the form's client area).
    gdi::COLORREF Shown(const gdi::Bitmap& Display, TControl* Control, wm::TPoint Client) {
        const wm::TPoint p = form->ScreenToClient(Control->ClientToScreen(Client));
        return Display.GetPixel(p.X, p.Y);
    }
};

TEST_F(XvfbEditsTest, AFormOfThirtyEditsShowsInARealWindowAndTakesTypedDigits) {
    ShowForm(EditsXvfb_Description());
    Find<TLMDEdit>("Condition4")->CustomButtons()->Add()->SetCaption("...");
    for (int i = 1; i <= 24; ++i) {
        auto* e = Find<TLMDEdit>("Pick" + std::to_string(i));
        ASSERT_NE(e, nullptr);
        // Moves on at the second digit, as the ticket window's pick fields do.
        e->OnKeyPress = [this, e](TObject*, char32_t& key) {
            if (key >= '0' && key <= '9' && e->GetLength() == 1) form->SelectNext(e, true, true);
        };
        if (i <= 6) e->SetText(std::to_string(i * 7 % 49 + 1));
    }
    qt::Pump();
    const gdi::Bitmap before = qt::GrabWindowSettled(form->Handle());
    gdi::testing::SaveTestPng(before, "xvfb_lmd_edits");
    EXPECT_EQ(Differences(before, Drawn(form)), 0) << "the display shows what the layer drew";

    auto* seventh = Find<TLMDEdit>("Pick7");
    qt::Click(seventh->ClientToScreen({10, 10}));
    qt::Pump();
    ASSERT_TRUE(seventh->Focused());
    for (const char* key : {"4", "2", "1", "7"}) qt::KeyClick(form->Handle(), key);
    qt::Pump();
    EXPECT_EQ(seventh->GetText(), "42");
    EXPECT_EQ(Find<TLMDEdit>("Pick8")->GetText(), "17");
    EXPECT_TRUE(Find<TLMDEdit>("Pick9")->Focused()) << "moved on twice";
    auto* condition = Find<TLMDEdit>("Condition1");
    qt::Click(condition->ClientToScreen({10, 10}));
    qt::KeyClick(form->Handle(), "End");
    qt::Pump();
    EXPECT_GT(condition->ScrollOffset(), 0) << "the long condition scrolled to its end";
    const gdi::Bitmap after = qt::GrabWindowSettled(form->Handle());
    gdi::testing::SaveTestPng(after, "xvfb_lmd_edits_typed");
    EXPECT_EQ(Differences(after, Drawn(form)), 0);
}

TEST_F(XvfbEditsTest, TheAutoCompletionPopupIsAWindowUnderTheEditThatLeavesTheFocusInTheForm) {
    ShowForm("object F: TBasesForm\n  Left = 60\n  Top = 60\n  ClientWidth = 300\n  ClientHeight = 120\n"
             "  Font.Name = 'MS Sans Serif'\n  object E: TLMDEdit\n    Left = 20\n    Top = 20\n    Width = 200\n"
             "  end\nend\n");
    auto* e = Find<TLMDEdit>("E");
    auto* strings = new TLMDStringList(form);
    strings->Add();
    for (const char* s : {"Florida Lotto", "Florida Fantasy 5", "Fantasy 5", "Florida Pick 4", "Mega Millions"})
        strings->Items(0)->GetList()->Add(s);
    auto* completion = new TLMDEditAutoComplete(form);
    completion->SetStringList(strings);
    completion->SetMode({amPopup});
    completion->SetCaseSensitive(false);
    e->SetAutoComplete(completion);

    // The form active on the desktop (which activates it in its own time), so that the pop-up can be seen not to
    // take the activation.
    ASSERT_TRUE(qt::RunUntil([&] { return qt::ActiveOnDesktop(form->Handle()); }));
    qt::Click(e->ClientToScreen({10, 10}));
    qt::Pump();
    qt::KeyClick(form->Handle(), "F");
    qt::KeyClick(form->Handle(), "L");
    qt::Pump();
    TListBox* list = completion->PopupList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(qt::WaitShown(list->Handle()));
    qt::Pump();
    EXPECT_TRUE(qt::ActiveOnDesktop(form->Handle())) << "the pop-up did not take the activation";
    EXPECT_TRUE(e->Focused());
    EXPECT_EQ(list->Items()->Count(), 3);
    gdi::TRect r;
    wm::GetWindowRect(list->Handle(), &r);
    const wm::TPoint under = e->ClientToScreen({0, e->Height()});
    EXPECT_EQ(r.Left, under.X);
    EXPECT_EQ(r.Top, under.Y);
    gdi::TRect formRect;
    wm::GetWindowRect(form->Handle(), &formRect);
    gdi::testing::SaveTestPng(qt::GrabScreen({formRect.Left, formRect.Top, formRect.Right, r.Bottom + 10}),
                              "xvfb_lmd_edit_autocomplete");

    const gdi::TRect item = list->ItemRect(1);
    qt::Click(list->ClientToScreen({item.Left + 10, (item.Top + item.Bottom) / 2}));
    qt::Pump();
    EXPECT_EQ(e->GetText(), "Florida Lotto");
    EXPECT_EQ(completion->PopupList(), nullptr);
    EXPECT_TRUE(e->Focused());
}

TEST_F(XvfbEditsTest, EditsLinkedToAFaceControllerShowEachStatesColours) {
    ShowForm("object F: TBasesForm\n  Left = 60\n  Top = 60\n  ClientWidth = 420\n  ClientHeight = 60\n"
             "  Font.Name = 'MS Sans Serif'\n"
             "  object Normal: TLMDEdit\n    Left = 10\n    Top = 20\n    Width = 60\n    Text = 'normal'\n  end\n"
             "  object Hot: TLMDEdit\n    Left = 78\n    Top = 20\n    Width = 60\n    Text = 'hot'\n  end\n"
             "  object Focus: TLMDEdit\n    Left = 146\n    Top = 20\n    Width = 60\n    Text = 'focused'\n  end\n"
             "  object ReadOnly: TLMDEdit\n    Left = 214\n    Top = 20\n    Width = 60\n    Text = 'read-only'\n"
             "    ReadOnly = True\n  end\n"
             "  object Modified: TLMDEdit\n    Left = 282\n    Top = 20\n    Width = 60\n  end\n"
             "  object Disabled: TLMDEdit\n    Left = 350\n    Top = 20\n    Width = 60\n    Text = 'disabled'\n"
             "    Enabled = False\n  end\nend\n");
    auto* fc = new TLMDFaceController(form);
    auto state = [&](const TLMDCFCState& kind, gdi::TColor back, gdi::TColor text) {
        auto* color = static_cast<TLMDColorObject*>(fc->SettingObjects()->GetItem(fc->AddSettingObject(cfcColor)));
        color->SetColor(back);
        auto* font = static_cast<TFont*>(fc->SettingObjects()->GetItem(fc->AddSettingObject(cfcFont)));
        font->Assign(form->Font());
        font->SetColor(text);
        TLMDCFCStateObject* s = fc->States()->Add();
        s->setKind(kind);
        s->Add(color, false);
        s->Add(font, false);
        return s;
    };
    state(stateNormal, gdi::clWhite, gdi::clBlack);
    state(stateHot, gdi::clYellow, gdi::clRed);
    state(stateFocused, gdi::clAqua, gdi::clNavy);
    state(stateReadOnly, gdi::clSilver, gdi::clMaroon);
    state(stateModified, gdi::clLime, gdi::clGreen);
    TLMDCFCStateObject* disabled = state(stateDisabled, gdi::clBtnFace, gdi::clGray);
    auto* frame = static_cast<TLMDBevel*>(fc->SettingObjects()->GetItem(fc->AddSettingObject(cfcBevel)));
    frame->SetBevelStyleOuter(bvLowered);
    disabled->Add(frame, false);
    const char* names[] = {"Normal", "Hot", "Focus", "ReadOnly", "Modified", "Disabled"};
    for (const char* name : names) Find<TLMDEdit>(name)->SetFaceController(fc);

    qt::Click(Find<TLMDEdit>("Modified")->ClientToScreen({10, 10}));
    qt::KeyClick(form->Handle(), "7");
    qt::Click(Find<TLMDEdit>("Focus")->ClientToScreen({50, 10}));
    // The real pointer goes there: a control under the mouse asks where the pointer is when it may have left.
    const wm::TPoint hot = Find<TLMDEdit>("Hot")->ClientToScreen({50, 10});
    wm::SetCursorPos(hot.X, hot.Y);
    qt::MoveTo(hot);
    qt::Pump();
    // The hover is noticed and painted after a moment, later on a busy machine.
    auto hotShown = [&] {
        const gdi::Bitmap grab = qt::GrabWindow(form->Handle());
        auto* e = Find<TLMDEdit>("Hot");
        return Shown(grab, e, {e->ClientWidth() - 4, e->ClientHeight() / 2}) == gdi::ColorToRGB(gdi::clYellow);
    };
    // A move made while the display is still settling can be lost: the pointer is moved again (a pixel aside and
    // back, so that each move is one) until the hover shows.
    int moves = 0;
    qt::RunUntil([&] {
        if (hotShown()) return true;
        const wm::TPoint at{hot.X + ++moves % 2, hot.Y};
        wm::SetCursorPos(at.X, at.Y);
        qt::MoveTo(at);
        qt::RunFor(50);
        return false;
    });
    const gdi::Bitmap shown = qt::GrabWindowSettled(form->Handle());
    gdi::testing::SaveTestPng(shown, "xvfb_lmd_face_controller_states");
    EXPECT_EQ(Differences(shown, Drawn(form)), 0);
    struct Case {
        const char* edit;
        gdi::TColor back;
    } cases[] = {{"Normal", gdi::clWhite},    {"Hot", gdi::clYellow},    {"Focus", gdi::clAqua},
                 {"ReadOnly", gdi::clSilver}, {"Modified", gdi::clLime}, {"Disabled", gdi::clBtnFace}};
    for (const Case& c : cases) {
        auto* e = Find<TLMDEdit>(c.edit);
        EXPECT_EQ(Shown(shown, e, {e->ClientWidth() - 4, e->ClientHeight() / 2}), gdi::ColorToRGB(c.back)) << c.edit;
    }
}

} // namespace
} // namespace bases_test
