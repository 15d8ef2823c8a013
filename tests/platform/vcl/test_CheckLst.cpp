// The check list box: checks changed with the mouse and the space bar (OnClickCheck), none from code, disabled
// items, grayed checks, checks and values that follow their items, and the wheel over a focused list.
#include "StdCtrlsTestSupport.h"

#include "platform/vcl/CheckLst.h"

#include <map>
#include <string>
#include <vector>

namespace ctltest {
namespace {

class CheckListTest : public StdCtrlsTest {
protected:
    CheckListTest() { RegisterClasses<TCheckListBox>(); }

    TCheckListBox* List() {
        Show(R"(object Root: TTestRoot
  Width = 200
  Height = 100
  Font.Name = 'Test Box'
  object Checks: TCheckListBox
    Left = 10
    Top = 10
    Width = 100
    Height = 80
    Items = (
      'one'
      'two'
      'three')
    OnClick = Clicked
    OnClickCheck = Changed
  end
end
)");
        return Find<TCheckListBox>("Checks");
    }

    TPoint ItemPoint(TCheckListBox* list, int index, int x) { return {x, list->ItemRect(index).Top + 3}; }
};

TEST_F(CheckListTest, AClickOnTheCheckColumnChangesTheCheck) {
    auto* list = List();
    input.click(list->Handle(), ItemPoint(list, 1, 5));
    EXPECT_TRUE(list->Checked(1));
    EXPECT_EQ(list->ItemIndex(), 1);
    // On the text: a selection, no check.
    input.click(list->Handle(), ItemPoint(list, 2, 40));
    EXPECT_FALSE(list->Checked(2));
    EXPECT_EQ(Events(), (Lines{"click Checks", "change Checks", "click Checks"}));
}

TEST_F(CheckListTest, SpaceChangesTheSelectedItemsCheckAndGrayedComesBetween) {
    auto* list = List();
    list->SetAllowGrayed(true);
    list->SetItemIndex(0);
    list->SetFocus();
    std::vector<TCheckBoxState> states;
    for (int i = 0; i < 3; ++i) {
        input.tap(wm::VK_SPACE);
        states.push_back(list->State(0));
    }
    EXPECT_EQ(states, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
    EXPECT_EQ(Events(), (Lines{"change Checks", "change Checks", "change Checks"}));
}

TEST_F(CheckListTest, ChecksFromCodeAndDisabledItemsFireNothing) {
    auto* list = List();
    list->SetChecked(2, true);
    list->SetItemEnabled(0, false);
    input.click(list->Handle(), ItemPoint(list, 0, 5));
    EXPECT_FALSE(list->Checked(0));
    EXPECT_TRUE(list->Checked(2));
    EXPECT_EQ(Events(), (Lines{"click Checks"}));
}

TEST_F(CheckListTest, ChecksAndValuesFollowTheirItems) {
    auto* list = List();
    int value = 7;
    list->Items()->PutObject(2, &value);
    list->SetChecked(2, true);
    list->Items()->Insert(0, "zero");
    EXPECT_TRUE(list->Checked(3));
    EXPECT_EQ(list->Items()->GetObject(3), &value);
    list->SetSorted(true);
    const int three = list->Items()->IndexOf("three");
    EXPECT_TRUE(list->Checked(three));
    EXPECT_EQ(list->Items()->GetObject(three), &value);
    list->Items()->Put(three, "THREE");
    EXPECT_TRUE(list->Checked(list->Items()->IndexOf("THREE")));
    list->Items()->Delete(list->Items()->IndexOf("THREE"));
    for (int i = 0; i < list->Items()->Count(); ++i) EXPECT_FALSE(list->Checked(i));
}

class CheckListWheelTest : public CheckListTest {
protected:
    // A plain list box and two check list boxes, the second's items measured one by one; 20 items each.
    void ShowLists() {
        RegisterClasses<TListBox>();
        Show(R"(object Root: TTestRoot
  Width = 400
  Height = 120
  Font.Name = 'Test Box'
  object Plain: TListBox
    Left = 10
    Top = 10
    Width = 100
    Height = 80
  end
  object Checks: TCheckListBox
    Left = 120
    Top = 10
    Width = 100
    Height = 80
  end
  object Measured: TCheckListBox
    Left = 230
    Top = 10
    Width = 100
    Height = 80
    Style = lbOwnerDrawVariable
  end
end
)");
        for (const char* name : names)
            for (int i = 1; i <= 20; ++i) Find<TCustomListBox>(name)->Items()->Add(rtl::Format("%.2d(%d)", i, 20 - i));
    }
    static constexpr const char* names[] = {"Plain", "Checks", "Measured"};
};

// The wheel goes to the list under the pointer, with the focus or without, and scrolls it three items a notch, to its
// last full page at most and back; the other lists, the focused one among them, stay. Every list of the framework
// alike: the plain list box and the check list box, its items drawn by the list or measured one by one.
TEST_F(CheckListWheelTest, TheWheelScrollsTheListUnderThePointerThreeItemsANotch) {
    ShowLists();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto* list = Find<TCustomListBox>(name);
        const char* focused = name == names[0] ? "Checks" : "Plain";
        input.click(Hwnd(focused), {40, 5});
        ASSERT_EQ(wm::GetFocus(), Hwnd(focused));
        input.moveTo(list->Handle(), {50, 40});
        // The top item of the last full page, as the list itself has it.
        list->SetTopIndex(list->Items()->Count() - 1);
        const int lastTop = list->TopIndex();
        list->SetTopIndex(0);
        ASSERT_GT(lastTop, 10);
        std::map<std::string, int> others;
        for (const char* other : names) others[other] = Find<TCustomListBox>(other)->TopIndex();
        std::vector<int> tops;
        for (int delta : {-120, -240, -1200, 120, 1200}) {
            input.wheel(delta);
            tops.push_back(list->TopIndex());
        }
        EXPECT_EQ(tops, (std::vector<int>{3, 9, lastTop, lastTop - 3, 0}));
        for (const char* other : names) {
            if (other != name) {
                EXPECT_EQ(Find<TCustomListBox>(other)->TopIndex(), others[other]) << other;
            }
        }
    }
}

// A finer wheel or a touch pad turns less than a notch at a time (a third, an eighth): the turns add up, an item for
// every third of a notch, and a turn the other way starts afresh. Otherwise such a wheel never scrolls a list.
TEST_F(CheckListWheelTest, TurnsFinerThanANotchAddUp) {
    ShowLists();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto* list = Find<TCustomListBox>(name);
        input.click(list->Handle(), {40, list->ItemRect(0).Top + 3});
        ASSERT_EQ(wm::GetFocus(), list->Handle());
        ASSERT_EQ(list->TopIndex(), 0);
        const struct {
            int delta, top;
        } turns[] = {{-40, 1}, {-40, 2}, {-40, 3}, {-15, 3}, {-15, 3}, {-15, 4}, {20, 4}, {20, 3}, {-1, 3}};
        std::vector<int> tops, expected;
        for (const auto& turn : turns) {
            input.wheel(turn.delta);
            tops.push_back(list->TopIndex());
            expected.push_back(turn.top);
        }
        EXPECT_EQ(tops, expected);
    }
}

} // namespace
} // namespace ctltest
