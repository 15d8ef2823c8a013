// The simple panel (room for its size grip, its non-client area like the bevel panel's, the themed one-pixel frame)
// and the form display (one displayed form, the list of forms with its active form, placing, hooking, and forms
// that go).
#include "ControlsTestSupport.h"
#include "LibraryControlsTestSupport.h"

#include "controls/LMDBevel.h"
#include "controls/LMDInformationLabel.h"
#include "controls/LMDLabel.h"
#include "controls/LMDStatusBar.h"
#include "tests/support/TestSupport.h"
#include "platform/wm/Window.h"

namespace bases_test {
namespace {

// The tests stream forms from text, find the controls by name and compare rectangles, window
// styles and events. For the simple panel the yardstick is often a bevel panel of the same size
// and settings on the same form. For the form display, MakeForm creates named forms, which the
// display takes either through Execute, one at a time, or through AddFormExt into its list.
// Whether the display frees a form or merely lets it go is the main question there: the forms'
// destructor writes names to the shared Freed() list, which the fixture empties before each test.
// Events go to Log() in the order they fire.
class SimplePanelTest : public LibraryControlsTest {};

TEST_F(SimplePanelTest, ASizeGripKeepsABandFreeAtTheBottom) {
    Show(R"(object F: TBasesForm
  object P: TLMDSimplePanel
    Width = 200
    Height = 100
    SizeGrip = True
    object Child: TTestBevelPanel
      Align = alClient
    end
  end
end
)");
    auto* panel = Find<TLMDSimplePanel>("P");
    auto* child = Find<TTestBevelPanel>("Child");
    // The client-aligned child gets 84 of the 100 rows: the grip keeps 16 free over the whole
    // width, not just in its corner.
    EXPECT_EQ(child->BoundsRect(), (gdi::TRect{0, 0, 200, 84}));
    panel->SetShowGrip(false);
    // The layout is asked for explicitly, so the test makes no claim that switching the grip off
    // moves the children by itself.
    panel->Realign();
    EXPECT_EQ(child->BoundsRect(), (gdi::TRect{0, 0, 200, 100}));
}

// A stored form with sizes near the integer limits in the library's bevelled controls: bevel widths, rings, panel
// sizes, depths and font heights are held to what can be laid out and drawn, and painting all of it ends at once.
TEST_F(SimplePanelTest, AbsurdBevelAndFontSizesInAStoredFormAreHeldAndPaintAtOnce) {
    // Set up before the form is read, since laying out and painting with these sizes begins while
    // it is shown.
    testing_support::HangGuard guard(30);
    Show(R"(object F: TBasesForm
  Width = 400
  Height = 300
  object P: TLMDSimplePanel
    Width = 2147483647
    Height = 2147483647
    Bevel.StyleOuter = bvRaised
    Bevel.StyleInner = bvLowered
    Bevel.WidthOuter = 2147483647
    Bevel.WidthInner = -2147483648
    Bevel.BorderWidth = 2147483647
    Bevel.BorderInnerWidth = -2147483648
    Font.Height = -2147483648
    object L: TLMDLabel
      Left = -2147483648
      Top = -2147483648
      Width = 2147483647
      Height = 2147483647
      Caption = 'Huge'
      Bevel.Mode = bmStandard
      Bevel.BorderInnerWidth = 2147483647
      Font.Height = 2147483647
      FontFX.Style = tdShadow
      FontFX.Tracing = 2147483647
      FontFX.PosX = 65535
      FontFX.Angle = -2147483648
    end
    object I: TLMDInformationLabel
      Top = 40
      Width = 100
      Height = 20
      Bevel.Mode = bmEdge
      Bevel.BorderInnerWidth = 2147483647
      Font.Height = -2147483647
      Font3D.Style = tdRaised
      Font3D.Tracing = -2147483648
    end
  end
  object S: TLMDStatusBar
    Align = alBottom
    Height = 20
    ControlGap = 2147483647
    Bevel.WidthOuter = 2147483647
    Panels = <
      item
        Size = 2147483647
        Left = -2147483648
        Text = 'One'
        Bevel.BorderWidth = 2147483647
        Font.Height = -2147483648
      end
      item
        Size = -2147483648
        Left = 2147483647
        Text = 'Two'
      end>
  end
end
)");
    auto* panel = Find<TLMDSimplePanel>("P");
    // Values are held at both ends: 2147483647 becomes 50 for a bevel width and 255 for a border
    // width, and a negative width becomes 0. Font heights keep their sign and stop at 2048 either
    // way. The lowest integer is the hard case, as it has no positive counterpart in an int and
    // can't simply be negated.
    EXPECT_EQ(panel->Bevel()->WidthOuter(), 50);
    EXPECT_EQ(panel->Bevel()->WidthInner(), 0);
    EXPECT_EQ(panel->Bevel()->BorderWidth(), 255);
    EXPECT_EQ(panel->Bevel()->BorderInnerWidth(), 0);
    EXPECT_EQ(panel->Font()->Height(), -2048);
    EXPECT_EQ(Find<TLMDLabel>("L")->Font()->Height(), 2048);
    // Everything painted again at once, with the panel cut down to the form.
    panel->SetBounds(0, 0, 300, 200);
    panel->Invalidate();
    Find<TLMDStatusBar>("S")->Invalidate();
    // Invalidate just marks the areas; the painting happens here, still under the guard.
    app.pump();
}

TEST_F(SimplePanelTest, ItsBorderIsTheBevelPanels) {
    const char* bevels[] = {"bmCustom", "bmStandard", "bmEdge", "bmWindows"};
    for (const char* mode : bevels) {
        SCOPED_TRACE(mode);
        Show(std::string("object F: TBasesForm\n  object P: TLMDSimplePanel\n    Width = 120\n    Height = 60\n"
                         "    Bevel.Mode = ") +
             mode + "\n  end\n  object B: TTestBevelPanel\n    Top = 70\n    Width = 120\n    Height = 60\n" +
             "    Bevel.Mode = " + mode + "\n  end\nend\n");
        auto* simple = Find<TLMDSimplePanel>("P");
        auto* bevel = Find<TTestBevelPanel>("B");
        // No numbers are needed: both panels are 120 x 60 with the same bevel mode, so equal
        // client rectangles mean equally wide borders. The extended styles are compared as well
        // because an edge can come from the window style instead of the bevel's own drawing.
        EXPECT_EQ(simple->ClientRect(), bevel->ClientRect());
        EXPECT_EQ(simple->BeveledRect(), bevel->BeveledRect());
        EXPECT_EQ(wm::GetWindowLongPtr(simple->Handle(), wm::GWL_EXSTYLE),
                  wm::GetWindowLongPtr(bevel->Handle(), wm::GWL_EXSTYLE));
    }
}

TEST_F(SimplePanelTest, WithTheThemedLookTheWindowsModeFrameIsOnePixel) {
    // Built before the form so that the themed look is already on when the panel's window is
    // created.
    FakeThemes themes;
    Show(R"(object F: TBasesForm
  object P: TLMDSimplePanel
    Width = 120
    Height = 60
    Bevel.Mode = bmWindows
  end
  object B: TTestBevelPanel
    Top = 70
    Width = 120
    Height = 60
    Bevel.Mode = bmWindows
  end
end
)");
    auto* simple = Find<TLMDSimplePanel>("P");
    EXPECT_TRUE(simple->UseXP());
    EXPECT_EQ(wm::GetWindowLongPtr(simple->Handle(), wm::GWL_EXSTYLE) & wm::WS_EX_CLIENTEDGE, 0);
    // 120 - 118 and 60 - 58 leave one pixel a side. The bevel panel below loses two a side (116 x
    // 56), the width of the ordinary client edge.
    EXPECT_EQ(simple->ClientRect(), (gdi::TRect{0, 0, 118, 58}));
    EXPECT_EQ(Find<TTestBevelPanel>("B")->ClientRect(), (gdi::TRect{0, 0, 116, 56})) << "the bevel panel has no theme";
}

// ---- the form display --------------------------------------------------------------------------------------------

Lines& Freed() {
    // A local static lives to the end of the program, so a form freed late, after its test's
    // fixture, still has a list to write to.
    static Lines freed;
    return freed;
}

// A form that notes when it goes.
class TShownForm : public TForm {
    VCL_CLASS(TShownForm, TForm)
public:
    using TForm::TForm;
    // The name can still be read here, because the base class is destroyed after this body.
    ~TShownForm() override { Freed().push_back(Name()); }
};

class FormDisplayTest : public LibraryControlsTest {
protected:
    // Drops names left by forms that went while an earlier test was being torn down.
    FormDisplayTest() { Freed().clear(); }

    // Lines are display properties, indented by four spaces, without a final line break. With a
    // bevel of two pixels, the 404 x 304 display leaves a round 400 x 300 for its form.
    TLMDFormDisplay* ShowDisplay(const std::string& Lines = {}) {
        Show("object F: TBasesForm\n  ClientWidth = 500\n  ClientHeight = 400\n  object D: TLMDFormDisplay\n"
             "    Width = 404\n    Height = 304\n" +
             Lines + "\n  end\nend\n");
        return Find<TLMDFormDisplay>("D");
    }
    // A form of the application, of a client size, named.
    TShownForm* MakeForm(const std::string& Name, TComponent* Owner = nullptr) {
        // The application is the usual owner: SetFormName looks among its forms, and a form the
        // display lets go of still has someone to free it.
        auto* form = New<TShownForm>(Owner ? Owner : application);
        form->SetName(Name);
        // This is the client size; with its border the form is larger, which matters where a test
        // expects exact bounds.
        form->SetClientSize(200, 100);
        return form;
    }
};

TEST_F(FormDisplayTest, ExecuteShowsOneFormAsAChildWindowAndFreesTheOneBefore) {
    TLMDFormDisplay* display = ShowDisplay();
    EXPECT_EQ(display->Bevel()->Mode(), bmWindows) << "a new display has the Windows look";
    try {
        display->Execute(nullptr);
        // Reached only if Execute accepted the null form; the message is compared in the handler.
        ADD_FAILURE() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message, "TLMDFormDisplay: Form not instanced!");
    }
    TShownForm* first = MakeForm("First");
    EXPECT_TRUE(display->Execute(first));
    app.pump();
    EXPECT_EQ(first->Parent(), display);
    // The visible bit is masked out and checked separately below. Equality for the rest proves
    // that caption, frame and popup bits are gone, which a test for the child bit alone would
    // miss.
    EXPECT_EQ(static_cast<wm::DWORD>(wm::GetWindowLong(first->Handle(), wm::GWL_STYLE)) & ~wm::WS_VISIBLE,
              wm::WS_CHILD | wm::WS_CLIPSIBLINGS | wm::WS_CLIPCHILDREN)
        << "exactly the child styles";
    EXPECT_EQ(wm::GetWindowLong(first->Handle(), wm::GWL_EXSTYLE), 0);
    EXPECT_EQ(wm::GetParent(first->Handle()), display->Handle());
    EXPECT_EQ(first->BoundsRect(), display->BeveledRect());
    EXPECT_TRUE(first->Visible());
    EXPECT_TRUE(wm::IsWindowVisible(first->Handle()));
    EXPECT_EQ(display->FormName(), "First");

    // The form passed in is also the one shown before. Freeing the old form without this check
    // would destroy the very form to be shown.
    EXPECT_FALSE(display->Execute(first)) << "already displayed";
    EXPECT_TRUE(first->Visible());
    TShownForm* second = MakeForm("Second");
    EXPECT_TRUE(display->Execute(second));
    EXPECT_EQ(Freed(), Lines{"First"}) << "the form shown before is freed";
    display->SetBounds(0, 0, 300, 200);
    EXPECT_EQ(second->BoundsRect(), display->BeveledRect()) << "it follows the display's size";

    // Hide lets go of the form but not of the display: the form is hidden and stays alive, while
    // the display remains visible.
    display->Hide();
    EXPECT_EQ(display->Form(), nullptr);
    EXPECT_FALSE(second->Visible());
    EXPECT_EQ(display->FormName(), "");
    EXPECT_EQ(Freed(), Lines{"First"}) << "Hide frees nothing";
    EXPECT_TRUE(display->Visible());
    // After Hide the display no longer looks after this form, so the test frees it.
    Free(second);
}

TEST_F(FormDisplayTest, AFormNameShowsTheApplicationsFormOfThatName) {
    TLMDFormDisplay* display = ShowDisplay();
    TShownForm* form = MakeForm("Editor");
    display->SetFormName("Nobody");
    EXPECT_EQ(display->Form(), nullptr) << "no such form: nothing changes";
    display->SetFormName("Editor");
    EXPECT_EQ(display->Form(), form);
    // Unlike Hide, clearing the name frees the form, even though the application owned it.
    display->SetFormName("");
    EXPECT_EQ(display->Form(), nullptr);
    EXPECT_EQ(Freed(), Lines{"Editor"}) << "an empty name unloads the form";

    // Here the display creates the form from its class and becomes its owner, so the form goes
    // with the display at the latest.
    TCustomForm* made = display->ExecuteEnh(ClassOf<TShownForm>());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Owner(), display);
    EXPECT_EQ(display->Form(), made);
}

TEST_F(FormDisplayTest, ListFormsArePlacedByPosition) {
    TLMDFormDisplay* display = ShowDisplay("    Bevel.Mode = bmStandard\n    Bevel.StandardStyle = lsRaised\n"
                                           "    Position = fdpCenter");
    // The raised bevel takes two pixels a side: 404 - 4 = 400 wide and 304 - 4 = 300 high,
    // starting at 2, 2. The bounds below are all counted from this rectangle.
    ASSERT_EQ(display->BeveledRect(), (gdi::TRect{2, 2, 402, 302}));
    TShownForm* form = MakeForm("Sheet");
    // The result is the form's index in the list; false adds it without making it active, so it
    // stays hidden.
    EXPECT_EQ(display->AddFormExt(form, false), 0);
    EXPECT_EQ(form->BorderStyle(), bsNone);
    EXPECT_TRUE(form->BorderIcons().Empty());
    EXPECT_FALSE(form->Visible());
    // Set after the form has lost its border on being added, so 200 x 100 is the whole form.
    form->SetBounds(0, 0, 200, 100);
    display->SetActiveFormIndex(0);
    // Centred: 2 + (400 - 200) / 2 = 102 across and 2 + (300 - 100) / 2 = 102 down.
    EXPECT_EQ(form->BoundsRect(), (gdi::TRect{102, 102, 302, 202}));
    struct Case {
        TLMDFormDisplayPosition position;
        gdi::TRect bounds;
    };
    // Right and bottom positions count back from the inner edge: 402 - 200 = 202 and 302 - 100 =
    // 202. The client position comes last because it stretches the form to 400 x 300, and the
    // other rows rely on its 200 x 100.
    const Case cases[] = {{fdpTopLeft, {2, 2, 202, 102}},
                          {fdpBottomRight, {202, 202, 402, 302}},
                          {fdpCenterRight, {202, 102, 402, 202}},
                          {fdpClient, {2, 2, 402, 302}}};
    for (const Case& c : cases) {
        display->SetPosition(c.position);
        EXPECT_EQ(form->BoundsRect(), c.bounds) << c.position;
        EXPECT_EQ(form->Align(), c.position == fdpClient ? alClient : alNone);
    }
}

TEST_F(FormDisplayTest, TheActiveFormChangesUnlessOnChangingRefuses) {
    TLMDFormDisplay* display = ShowDisplay();
    TShownForm* a = MakeForm("A");
    TShownForm* b = MakeForm("B");
    Log().clear();
    // B gets no such handlers, which is why the lists below never show its activation.
    a->OnActivate = [](TObject*) { Log().push_back("activate A"); };
    a->OnDeactivate = [](TObject*) { Log().push_back("deactivate A"); };
    display->OnChange = [](TObject*) { Log().push_back("change"); };
    display->AddFormExt(a, true);
    display->AddFormExt(b, false);
    // One change is reported, for A; adding B without activating it fires nothing.
    EXPECT_EQ(Log(), (Lines{"activate A", "change"}));
    EXPECT_TRUE(a->Visible());
    EXPECT_EQ(a->Align(), alClient);

    bool refuse = true;
    // The flag is captured by reference, so the test can turn the refusal off later without a new
    // handler. NewForm is tested for null because a change can also lead to no active form.
    display->OnChanging = [&](TObject*, TCustomForm* NewForm, bool& Cancel) {
        Log().push_back("changing " + (NewForm ? NewForm->Name() : std::string("none")));
        Cancel = refuse;
    };
    Log().clear();
    display->SetActiveFormIndex(1);
    // A refusal comes before anything has happened: A gets no deactivation, and no change is
    // reported.
    EXPECT_EQ(Log(), Lines{"changing B"});
    EXPECT_EQ(display->GetActiveForm(), a) << "refused";
    refuse = false;
    Log().clear();
    display->SelectNextForm(true);
    // The order matters to handlers: the question first, then the old form's deactivation, and the
    // change last, when the new form is in place.
    EXPECT_EQ(Log(), (Lines{"changing B", "deactivate A", "change"}));
    EXPECT_EQ(display->GetActiveForm(), b);
    EXPECT_FALSE(a->Visible());
    Log().clear();
    display->SelectNextForm(true);
    EXPECT_EQ(Log(), Lines{}) << "the last form: nothing changes";
    EXPECT_EQ(display->FindNextForm(b, false), a);
    EXPECT_EQ(display->FindNextForm(a, false), nullptr) << "no wrap-around";
    display->SetActiveFormIndex(7);
    EXPECT_EQ(display->GetActiveForm(), nullptr) << "an index past the end shows none";
    EXPECT_EQ(display->ActiveFormIndex(), -1);
}

TEST_F(FormDisplayTest, RemovingAFormKeepsTheActiveOneActive) {
    TLMDFormDisplay* display = ShowDisplay();
    TShownForm* forms[] = {MakeForm("A"), MakeForm("B"), MakeForm("C"), MakeForm("D")};
    for (TShownForm* f : forms) display->AddFormExt(f, false);
    display->SetActiveFormIndex(2);
    // False takes A off the list without freeing it. C moves from index 2 to 1, and the active
    // index has to move with it.
    display->RemoveForm(forms[0], false);
    EXPECT_EQ(display->ActiveFormIndex(), 1);
    EXPECT_EQ(display->GetActiveForm(), forms[2]) << "the same form";
    display->RemoveForm(forms[2], true);
    EXPECT_EQ(display->ActiveFormIndex(), -1) << "removing the active form leaves none active";
    EXPECT_EQ(Freed(), Lines{"C"});
    EXPECT_EQ(display->GetCount(), 2);

    // B and D are left, so index 1 is D.
    display->SetActiveFormIndex(1);
    // Freed from outside, B must leave the list by itself, or the display would keep a dangling
    // pointer. D then moves to index 0.
    Free(forms[1]); // its owner frees a form of the list
    EXPECT_EQ(display->GetCount(), 1);
    EXPECT_EQ(display->GetActiveForm(), forms[3]);
    EXPECT_EQ(display->GetForms(0), forms[3]);
    // D is now the first form, so stepping back finds none and keeps it.
    display->SelectNextForm(false);
    EXPECT_EQ(display->GetActiveForm(), forms[3]);

    display->MoveForm(forms[3], 0);
    EXPECT_EQ(display->GetActiveForm(), forms[3]);
    // A left the list earlier but was still alive; its end must not disturb the display. D, freed
    // next, is both listed and active, so the list must empty and the index fall to -1.
    Free(forms[0]);
    Free(forms[3]);
    EXPECT_EQ(display->GetCount(), 0);
    EXPECT_EQ(display->ActiveFormIndex(), -1);
}

// A transparent panel on a form shown in a form display shows the display's background (here the picture of the panel
// the transparent display stands on) when its form-display switch is on; without it the form offers no background,
// and the panel fills with its own colour.
TEST_F(FormDisplayTest, ATransparentPanelOnADisplayedFormTakesTheDisplaysBackgroundWithItsSwitchOn) {
    Show("object F: TBasesForm\n  ClientWidth = 500\n  ClientHeight = 400\n  object H: TTestParentPanel\n"
         "    Width = 450\n    Height = 350\n    object D: TLMDFormDisplay\n      Left = 11\n      Top = 7\n"
         "      Width = 404\n      Height = 304\n      Transparent = True\n    end\n  end\nend\n");
    auto* host = Find<TTestParentPanel>("H");
    auto* display = Find<TLMDFormDisplay>("D");
    host->SetImageList(MakeCheckerList(form()));
    ASSERT_NE(host->BackPicture(), nullptr);
    TShownForm* shown = MakeForm("Shown");
    // Teal is not among the checker's colours, so with the switch on a panel showing the form
    // behind it counts as wrong.
    shown->SetColor(gdi::clTeal);
    auto* panel = new TTestParentPanel(shown);
    panel->SetParent(shown);
    panel->SetBounds(5, 3, 40, 20);
    panel->SetTransparent(true);
    ASSERT_TRUE(display->Execute(shown));

    // The checker's colour at a point of the host's picture (a 2 x 2 picture, tiled from the host's corner).
    const gdi::TRect hostArea = InSurface(host);
    // Rows come first: the point 3 right of and 2 below the host's corner is tile[0][1], lime. The
    // panel lies inside the host, so the remainders are not negative.
    auto checker = [&](int x, int y) {
        static const gdi::TColor tile[2][2] = {{gdi::clRed, gdi::clLime}, {gdi::clBlue, gdi::clYellow}};
        return gdi::ColorToRGB(tile[(y - hostArea.Top) % 2][(x - hostArea.Left) % 2]);
    };
    for (const bool support : {false, true}) {
        SCOPED_TRACE(support ? "with the switch" : "without the switch");
        panel->SetFDSupport(support);
        EXPECT_EQ(panel->FormDispSupport(), support);
        panel->Invalidate();
        app.pump();
        const gdi::TRect r = InSurface(panel);
        // Mismatches are counted, so that a failure reports one number and not up to 800 lines for
        // the 40 x 20 pixels.
        int wrong = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (surface().GetPixel(x, y) != (support ? checker(x, y) : gdi::ColorToRGB(panel->Color()))) ++wrong;
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(FormDisplayTest, AHookedFormsMessagesPassOnMessageFirst) {
    TLMDFormDisplay* display = ShowDisplay();
    // Hook and colour are set before a form is added, so they apply when A becomes active.
    display->HookWindowProc = true;
    display->AssignColor = true;
    display->SetColor(gdi::clTeal);
    TShownForm* a = MakeForm("A");
    TShownForm* b = MakeForm("B");
    std::vector<wm::UINT> seen;
    // A hooked form passes on its other messages too, so just the test's own number is counted.
    // The message is left unchanged and goes on to the form.
    display->OnMessage = [&](TObject*, TMessage& Message) {
        if (Message.Msg == wm::WM_USER + 5) seen.push_back(Message.Msg);
    };
    display->AddFormExt(a, true);
    display->AddFormExt(b, false);
    EXPECT_EQ(a->Color(), gdi::clTeal);
    a->Perform(wm::WM_USER + 5, 0, 0);
    EXPECT_EQ(seen.size(), 1u);
    // The switch moves the hook from A to B: A's next message is not counted, B's is.
    display->SetActiveFormIndex(1);
    a->Perform(wm::WM_USER + 5, 0, 0);
    EXPECT_EQ(seen.size(), 1u) << "a hidden form has its own handler back";
    b->Perform(wm::WM_USER + 5, 0, 0);
    EXPECT_EQ(seen.size(), 2u);
    a->Perform(wm::WM_SETTEXT, 0, reinterpret_cast<wm::LPARAM>("New"));
    EXPECT_EQ(a->Caption(), "New") << "and it still works";
}

} // namespace
} // namespace bases_test
