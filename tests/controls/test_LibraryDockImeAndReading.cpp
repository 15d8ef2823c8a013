// What the library's controls publish for docking, input methods and reading order, read from a form description
// and written back; and the library's labels, meters and graphic buttons drawn right to left (the test font:
// 6-pixel cells with a box glyph in columns 1-4).
#include "controls/LMDButtonPanel.h"
#include "controls/LMDCheckBox.h"
#include "controls/LMDComboBox.h"
#include "controls/LMDDBBtn.h"
#include "controls/LMDLabel.h"
#include "controls/LMDProgressFill.h"
#include "controls/LMDRadioButton.h"
#include "controls/LMDScrollBox.h"
#include "controls/LMDSectionBar.h"
#include "controls/LMDSimpleLabel.h"
#include "controls/LMDSimplePanel.h"
#include "controls/LMDSpeedButton.h"
#include "platform/backend/null/testing/HeadlessApp.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Input.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace dock_ime_test {
namespace {

using namespace vcl;

// A form whose handlers do nothing: a description may name them for every dock event.
class TDockImeForm : public TForm {
    VCL_CLASS(TDockImeForm, TForm)
public:
    explicit TDockImeForm(TComponent* AOwner) : TForm(AOwner) {}
    static void DescribeClass(TClassBuilder& p) {
        VCL_METHODS(p, TDockImeForm, DockDropped, DockedOver, DockEnded, SiteInfo, DockStarted, Undocked);
    }
    void DockDropped(TObject*, TDragDockObject*, int, int) {}
    void DockedOver(TObject*, TDragDockObject*, int, int, TDragState, bool&) {}
    void DockEnded(TObject*, TObject*, int, int) {}
    void SiteInfo(TObject*, TControl*, TRect&, TPoint, bool&) {}
    void DockStarted(TObject*, TDragDockObject*&) {}
    void Undocked(TObject*, TControl*, TWinControl*, bool&) {}
};

class LibraryDockImeTest : public ::testing::Test {
public:
    LibraryDockImeTest() {
        RegisterClasses<TDockImeForm, TLMDScrollBox, TLMDSimplePanel, TLMDButtonPanel, TLMDDBNavigator, TLMDComboBox,
                        TLMDLabel, TLMDSimpleLabel, TLMDProgressFill, TLMDSpeedButton, TLMDCheckBox, TLMDRadioButton,
                        TLMDSectionBar>();
        application = new TApplication(nullptr);
    }
    ~LibraryDockImeTest() override {
        Free(form);
        Free(application);
    }
    TDockImeForm* Load(std::string_view Description) {
        Free(form);
        form = New<TDockImeForm>(application);
        ReadComponentDescription(form, Description, "test form");
        return form;
    }

    wm::testing::HeadlessApp app;
    TApplication* application = nullptr;
    TDockImeForm* form = nullptr;
};

const std::vector<std::string> kDragDock = {"DragKind = dkDock", "OnEndDock = DockEnded", "OnStartDock = DockStarted"};
const std::vector<std::string> kSite = {
    "DockSite = True",     "OnDockDrop = DockDropped", "OnDockOver = DockedOver",   "OnGetSiteInfo = SiteInfo",
    "OnUnDock = Undocked", "OnEndDock = DockEnded",    "OnStartDock = DockStarted", "DragKind = dkDock"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each control with the dock, input-method and reading-order properties it publishes set: the description loads, and
// writing the form back keeps every one of them.
TEST_F(LibraryDockImeTest, DockImeAndReadingPropertiesAreReadAndWrittenBack) {
    struct Case {
        const char* className;
        std::vector<std::string> properties;
    };
    const Case cases[] = {
        {"TLMDScrollBox", Join(kSite, {"BiDiMode = bdRightToLeft"})},
        {"TLMDSimplePanel", Join(kSite, {"UseDockManager = True", "BiDiMode = bdRightToLeftNoAlign"})},
        {"TLMDDBNavigator", Join(kSite, {"UseDockManager = True", "BiDiMode = bdRightToLeft"})},
        {"TLMDSectionBar", Join(kSite, {"UseDockManager = True"})},
        {"TLMDButtonPanel", Join(kDragDock, {"OnDockDrop = DockDropped", "OnDockOver = DockedOver",
                                             "OnGetSiteInfo = SiteInfo", "OnUnDock = Undocked"})},
        {"TLMDComboBox", Join(kDragDock, {"ImeMode = imDisable", "ImeName = 'Chinese (Simplified) - Pinyin'",
                                          "BiDiMode = bdRightToLeftReadingOnly"})},
        {"TLMDLabel", Join(kDragDock, {"BiDiMode = bdRightToLeft"})},
        {"TLMDSimpleLabel", Join(kDragDock, {"BiDiMode = bdRightToLeft"})},
        {"TLMDProgressFill", Join(kDragDock, {"BiDiMode = bdRightToLeft"})},
        {"TLMDSpeedButton", Join(kDragDock, {"BiDiMode = bdRightToLeft"})},
        {"TLMDCheckBox", {"DragKind = dkDock", "BiDiMode = bdRightToLeft"}},
        {"TLMDRadioButton", {"DragKind = dkDock", "BiDiMode = bdRightToLeftNoAlign"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        std::string description = "object F: TDockImeForm\n  object C: " + std::string(c.className) + "\n";
        for (const std::string& p : c.properties) description += "    " + p + "\n";
        description += "  end\nend\n";
        ASSERT_NO_THROW(Load(description));
        const std::string written = WriteComponentDescription(form);
        for (const std::string& p : c.properties) EXPECT_NE(written.find("    " + p + "\n"), std::string::npos) << p;
    }
}

// The values arrive where the controls use them.
TEST_F(LibraryDockImeTest, TheComboBoxTakesItsInputMethodAndThePanelItsDockSite) {
    Load("object F: TDockImeForm\n  object Combo: TLMDComboBox\n    ImeMode = imDisable\n    ImeName = 'Hangul'\n"
         "  end\n  object Site: TLMDSimplePanel\n    DockSite = True\n    UseDockManager = True\n  end\nend\n");
    auto* combo = dynamic_cast<TLMDComboBox*>(form->FindComponent("Combo"));
    auto* site = dynamic_cast<TLMDSimplePanel*>(form->FindComponent("Site"));
    ASSERT_TRUE(combo && site);
    EXPECT_EQ(combo->ImeMode(), imDisable);
    EXPECT_EQ(combo->ImeName(), "Hangul");
    EXPECT_TRUE(site->DockSite);
    EXPECT_TRUE(site->UseDockManager);
}

// A check box and a radio button switch the desktop's input method off, from their construction on: while one of
// them has the focus the desktop composes nothing (Space and the letters act on the box); a combo box beside them
// leaves it on.
TEST_F(LibraryDockImeTest, CheckBoxesAndRadioButtonsSwitchTheInputMethodOff) {
    Load("object F: TDockImeForm\n  object Check: TLMDCheckBox\n  end\n  object Radio: TLMDRadioButton\n"
         "    Top = 24\n  end\n  object Combo: TLMDComboBox\n    Top = 48\n  end\nend\n");
    form->Show();
    const struct {
        const char* name;
        bool served;
    } controls[] = {{"Check", false}, {"Radio", false}, {"Combo", true}, {"Check", false}};
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        auto* control = dynamic_cast<TWinControl*>(form->FindComponent(c.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->ImeMode() != imDisable, c.served);
        control->SetFocus();
        const wm::HWND focus = wm::GetFocus();
        ASSERT_TRUE(focus == control->Handle() || wm::IsChild(control->Handle(), focus)); // the combo's edit
        EXPECT_EQ(wm::WindowInputMethodEnabled(focus), c.served);
        ASSERT_FALSE(app.backend().InputMethodStates().empty());
        EXPECT_EQ(app.backend().InputMethodStates().back().Enabled, c.served) << "the desktop's input method";
    }
    // The mode is the controls' own default: a description does not carry it.
    EXPECT_EQ(WriteComponentDescription(form).find("ImeMode"), std::string::npos);
}

// The leftmost column of text ink in the control, its edges (frames) left out; -1 without any.
int FirstInk(gdi::Bitmap& surface, const TRect& bounds) {
    for (int x = bounds.Left + 3; x < bounds.Right - 3; ++x)
        for (int y = bounds.Top + 3; y < bounds.Bottom - 3; ++y)
            if (surface.GetPixel(x, y) == gdi::RGB(0, 0, 0)) return x - bounds.Left;
    return -1;
}

// "ab " read right to left shows its blank first: the letters move one cell (6 pixels) to the right, in each control
// that draws its caption with the reading order.
TEST_F(LibraryDockImeTest, CaptionsReadRightToLeftUnderBiDiMode) {
    struct Case {
        const char* what;
        const char* object; // the control's description, placed at (10, 10)
    };
    const Case cases[] = {
        {"label", "object C: TLMDLabel\n    AutoSize = False\n    Width = 60\n    Height = 20\n"
                  "    Caption = 'ab '\n    Alignment = agCenter\n"},
        {"simple label", "object C: TLMDSimpleLabel\n    AutoSize = False\n    Width = 60\n    Height = 20\n"
                         "    Caption = 'ab '\n    Alignment = agCenter\n"},
        {"speed button", "object C: TLMDSpeedButton\n    Width = 60\n    Height = 24\n    Caption = 'ab '\n"},
        {"progress fill", "object C: TLMDProgressFill\n    Width = 60\n    Height = 20\n    Caption = 'ab '\n"
                          "    OptionsText = toCaption\n    UseFontColor = True\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int first[2] = {-1, -1};
        for (int rightToLeft = 0; rightToLeft < 2; ++rightToLeft) {
            std::string description = "object F: TDockImeForm\n  Width = 200\n  Height = 100\n"
                                      "  Font.Name = 'Test Box'\n  Font.Color = clBlack\n  ";
            description += c.object;
            description += "    Left = 10\n    Top = 10\n";
            if (rightToLeft) description += "    BiDiMode = bdRightToLeftReadingOnly\n";
            description += "  end\nend\n";
            Load(description);
            form->Show();
            app.pump();
            auto* control = dynamic_cast<TControl*>(form->FindComponent("C"));
            ASSERT_NE(control, nullptr);
            gdi::Bitmap* surface = app.surface(form->Handle());
            ASSERT_NE(surface, nullptr);
            TRect bounds = control->BoundsRect();
            const TPoint origin = form->ClientOrigin();
            TRect window;
            wm::GetWindowRect(form->Handle(), &window);
            gdi::OffsetRect(bounds, origin.X - window.Left, origin.Y - window.Top);
            first[rightToLeft] = FirstInk(*surface, bounds);
        }
        EXPECT_GE(first[0], 0);
        EXPECT_EQ(first[1], first[0] + 6);
    }
}

} // namespace
} // namespace dock_ime_test
