// The library's radio button: exclusive checking among the radio buttons of one parent, OnClick from code and from
// the user (click, Tab, arrow keys, the accelerator), and the cell of its glyph strip for each state.
#include "ChoiceControlsTestSupport.h"

#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/wm/Input.h"

#include <functional>

namespace choice_test {
namespace {

// Three radio buttons on one panel, two on another, and a check box to tab from.
const std::string kRadios = ChoiceForm(300, 200, R"(  object Before: TLMDCheckBox
    Left = 8
    Top = 4
    TabOrder = 0
  end
  object P1: TPanel
    Left = 8
    Top = 24
    Width = 120
    Height = 90
    TabOrder = 1
    object R1: TLMDRadioButton
      Left = 4
      Top = 4
      Caption = 'First'
      Checked = True
      TabStop = True
      OnClick = Clicked
    end
    object R2: TLMDRadioButton
      Left = 4
      Top = 30
      Caption = '&Second'
      TabStop = True
      OnClick = Clicked
    end
    object R3: TLMDRadioButton
      Left = 4
      Top = 56
      Caption = 'Third'
      TabStop = True
      OnClick = Clicked
    end
  end
  object P2: TPanel
    Left = 140
    Top = 24
    Width = 120
    Height = 90
    TabOrder = 2
    object R4: TLMDRadioButton
      Left = 4
      Top = 4
      Caption = 'Fourth'
      Checked = True
      OnClick = Clicked
    end
    object R5: TLMDRadioButton
      Left = 4
      Top = 30
      Caption = 'Fifth'
      OnClick = Clicked
    end
  end
)");

class RadioButtonTest : public ChoiceTest {
public:
    RadioButtonTest() { RegisterClasses<TPanel>(); }
    TLMDRadioButton* R(int n) { return Find<TLMDRadioButton>("R" + std::to_string(n)); }
    // The names of the checked radio buttons.
    Lines CheckedOnes() {
        Lines names;
        for (int n = 1; n <= 5; ++n)
            if (R(n)->Checked()) names.push_back(R(n)->Name());
        return names;
    }
};

TEST_F(RadioButtonTest, CheckingOneUnchecksItsSiblingsOnly) {
    struct Case {
        const char* name;
        std::function<void(RadioButtonTest&)> act;
        Lines log;
        Lines checked;
        const char* focused;
    };
    auto click = [](int n) { return [n](RadioButtonTest& t) { t.ClickAt(t.R(n), {4, 8}); }; };
    auto focused = [](int n, std::function<void(RadioButtonTest&)> f) {
        return [n, f](RadioButtonTest& t) {
            t.R(n)->SetFocus();
            t.app.pump();
            Log().clear();
            f(t);
        };
    };
    const Case cases[] = {
        // Code: the focus stays on the check box the form gave it to as it showed.
        {"checked from code",
         [](RadioButtonTest& t) { t.R(2)->SetChecked(true); },
         {"click R2"},
         {"R2", "R4"},
         "Before"},
        {"the value it has", [](RadioButtonTest& t) { t.R(1)->SetChecked(true); }, {}, {"R1", "R4"}, "Before"},
        {"unchecked from code", [](RadioButtonTest& t) { t.R(1)->SetChecked(false); }, {}, {"R4"}, "Before"},
        {"on the other panel",
         [](RadioButtonTest& t) { t.R(5)->SetChecked(true); },
         {"click R5"},
         {"R1", "R5"},
         "Before"},
        // The user.
        {"a click on a button without the focus", click(2), {"click R2"}, {"R2", "R4"}, "R2"},
        {"a click on the focused checked button", focused(1, click(1)), {"click R1"}, {"R1", "R4"}, "R1"},
        // Checked away from code while it kept the focus: a click checks it again, with one OnClick.
        {"a click on the focused unchecked button",
         focused(2,
                 [click](RadioButtonTest& t) {
                     t.R(3)->SetChecked(true);
                     Log().clear();
                     click(2)(t);
                 }),
         {"click R2"},
         {"R2", "R4"},
         "R2"},
        {"Tab into an unchecked button",
         [](RadioButtonTest& t) {
             t.R(1)->SetChecked(false);
             t.Find<TLMDCheckBox>("Before")->SetFocus();
             t.input.tap(wm::VK_TAB);
         },
         {"click R1"},
         {"R1", "R4"},
         "R1"},
        {"Down to the next button",
         focused(1, [](RadioButtonTest& t) { t.input.tap(wm::VK_DOWN); }),
         {"click R2"},
         {"R2", "R4"},
         "R2"},
        {"Up to the button before",
         focused(2, [](RadioButtonTest& t) { t.input.tap(wm::VK_UP); }),
         {"click R1"},
         {"R1", "R4"},
         "R1"},
        {"the accelerator",
         [](RadioButtonTest& t) {
             t.input.chord({wm::VK_MENU, 'S'});
         },
         {"click R2"},
         {"R2", "R4"},
         "R2"},
        {"a read-only button clicks but stays unchecked",
         [click](RadioButtonTest& t) {
             t.R(2)->SetReadOnly(true);
             click(2)(t);
         },
         {"click R2"},
         {"R1", "R4"},
         "R2"},
        {"a disabled button takes no click",
         [click](RadioButtonTest& t) {
             t.R(2)->SetEnabled(false);
             click(2)(t);
         },
         {},
         {"R1", "R4"},
         "Before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(kRadios);
        c.act(*this);
        app.pump();
        EXPECT_EQ(Log(), c.log);
        EXPECT_EQ(CheckedOnes(), c.checked);
        TWinControl* focus = form()->ActiveControl();
        EXPECT_EQ(focus ? focus->Name() : std::string(), c.focused);
    }
}

// A button stored checked is checked as its form loads, and unchecks the one before it, without a click: its handler
// would run on a form not yet made, whichever order the description lists the two in.
TEST_F(RadioButtonTest, ALoadedButtonIsCheckedWithoutAClick) {
    TChoiceForm* loaded = TChoiceForm::Make(R"(object G: TChoiceForm
  object A: TLMDRadioButton
    Checked = True
    OnClick = Clicked
  end
  object B: TLMDRadioButton
    OnClick = Clicked
    Checked = True
  end
end
)");
    EXPECT_FALSE(dynamic_cast<TLMDRadioButton*>(loaded->FindComponent("A"))->Checked());
    EXPECT_TRUE(dynamic_cast<TLMDRadioButton*>(loaded->FindComponent("B"))->Checked());
    EXPECT_EQ(Log(), Lines{});
    Free(loaded);
}

// The action's Checked reaches the button as a change of state, never as a click: neither the button's OnClick nor
// the action (whose handler the button's click runs) hears it, also when the action is first linked.
TEST_F(RadioButtonTest, ALinkedActionChecksTheButtonWithoutAClick) {
    Show(kRadios);
    auto* action = new TAction(form());
    action->SetName("Pick");
    action->SetCaption("Pick");
    action->SetChecked(true);
    action->OnExecute = TNotifyEvent(form(), &TChoiceForm::Clicked);
    R(2)->SetAction(action);
    app.pump();
    EXPECT_EQ(R(2)->Caption(), "Pick");
    EXPECT_EQ(CheckedOnes(), (Lines{"R2", "R4"})) << "linked";
    action->SetChecked(false);
    EXPECT_EQ(CheckedOnes(), (Lines{"R4"})) << "the action unchecked";
    action->SetChecked(true);
    EXPECT_EQ(CheckedOnes(), (Lines{"R2", "R4"})) << "the action checked";
    EXPECT_EQ(Log(), Lines{});
    ClickAt(R(2), {4, 8});
    EXPECT_EQ(Log(), (Lines{"click Pick"})) << "the user's click executes the action";
}

TEST_F(RadioButtonTest, EachStateShowsItsCellOfAnImageListStrip) {
    struct Case {
        const char* name;
        int cells;
        std::function<void(TLMDRadioButton*)> set;
        int shown;
    };
    const Case cases[] = {
        {"unchecked", 4, [](TLMDRadioButton* r) { r->SetChecked(false); }, 0},
        {"checked", 4, nullptr, 2},
        {"disabled unchecked", 4,
         [](TLMDRadioButton* r) {
             r->SetChecked(false);
             r->SetEnabled(false);
         },
         1},
        {"disabled checked", 4, [](TLMDRadioButton* r) { r->SetEnabled(false); }, 3},
        {"flat and idle", 8, [](TLMDRadioButton* r) { r->SetFlat(true); }, 6},
        {"flat and focused", 8,
         [](TLMDRadioButton* r) {
             r->SetFlat(true);
             r->SetFocus();
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(kRadios);
        TLMDRadioButton* radio = R(1);
        radio->SetImageList(MakeStrip(form(), c.cells, 4));
        if (c.set) c.set(radio);
        app.pump();
        EXPECT_EQ(ShownCell(radio), c.shown);
    }
}

} // namespace
} // namespace choice_test
