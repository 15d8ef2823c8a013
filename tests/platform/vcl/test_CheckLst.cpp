// The check list box: checks changed with the mouse and the space bar (OnClickCheck), none from code, disabled
// items, grayed checks, and checks and values that follow their items.
#include "StdCtrlsTestSupport.h"

#include "platform/vcl/CheckLst.h"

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

} // namespace
} // namespace ctltest
