// Actions: kept in an action list as its description nests them, shown by linked menu items and controls while their
// values still equal the action's, executed by their clicks (the list first, then the action's handler, then the
// active form's active control), disabled actions doing nothing, and the standard edit actions on their control.
#include "FormTestSupport.h"

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdActns.h"
#include "platform/vcl/Streaming.h"

namespace formtest {
namespace {

// An edit that takes every action offered to it (as a grid takes its copy action) and logs what reaches its window.
class TActionEdit : public ctltest::TTestEdit {
    VCL_CLASS(TActionEdit, ctltest::TTestEdit)
public:
    using ctltest::TTestEdit::TTestEdit;
    bool Takes = true;
    bool ExecuteAction(TBasicAction* Action) override {
        if (!Takes) return TTestEdit::ExecuteAction(Action);
        Log().push_back("edit executes " + Action->Name());
        return true;
    }

protected:
    void WndProc(TMessage& Message) override {
        if (Message.Msg == wm::WM_COPY) Log().push_back("edit WM_COPY");
        TTestEdit::WndProc(Message);
    }
};

constexpr std::string_view kForm = R"(object Main: TTestForm
  Width = 300
  Height = 200
  ActiveControl = Edit1
  object ActionList1: TActionList
    object CopyAction: TAction
      Caption = 'Copy(&C)'
      Hint = 'Copy the selection'
      ShortCut = 16451
      OnExecute = ButtonClick
    end
    object Unhandled: TAction
      Caption = 'Find'
    end
  end
  object MainMenu1: TMainMenu
    object Edit1Menu: TMenuItem
      Caption = 'Edit'
      object Copy1: TMenuItem
        Action = CopyAction
      end
      object Copy2: TMenuItem
        Action = CopyAction
        Caption = 'Own caption'
      end
      object Find1: TMenuItem
        Action = Unhandled
      end
    end
  end
  object Edit1: TActionEdit
    Left = 10
    Top = 10
  end
end
)";

class ActionTest : public FormTest {
protected:
    ActionTest() {
        RegisterClasses<TActionList, TAction, TMainMenu, TMenuItem, TActionEdit>();
        form = TTestForm::Make(nullptr, kForm);
        form->Show();
        app.pump();
        Log().clear();
    }
    ~ActionTest() override { Free(form); }
    template <class T = TMenuItem> T* Get(const std::string& name) {
        return dynamic_cast<T*>(form->FindComponent(name));
    }
    TTestForm* form = nullptr;
};

TEST_F(ActionTest, TheListHoldsItsActionsAndItemsTakeTheActionsValuesUnlessTheirDescriptionGaveTheirOwn) {
    auto* list = Get<TActionList>("ActionList1");
    ASSERT_EQ(list->ActionCount(), 2);
    EXPECT_EQ(list->Actions(0), Get<TAction>("CopyAction"));
    EXPECT_EQ(Get<TAction>("Unhandled")->Index(), 1);
    EXPECT_EQ(Get("Copy1")->Caption(), "Copy(&C)");
    EXPECT_EQ(Get("Copy1")->Hint(), "Copy the selection");
    EXPECT_EQ(Get("Copy1")->GetShortCut(), ShortCut('C', {ssCtrl}));
    EXPECT_EQ(Get("Copy2")->Caption(), "Own caption") << "a value of its own from the description stays";
    EXPECT_EQ(Get("Copy2")->Hint(), "Copy the selection") << "where it had none, the action's";
}

TEST_F(ActionTest, ChangesReachTheClientsThatStillShowTheActionsValues) {
    auto* action = Get<TAction>("CopyAction");
    auto* panel = new ctltest::TTestPanel(form);
    panel->SetParent(form);
    panel->SetAction(action);
    EXPECT_EQ(panel->Caption(), "Copy(&C)");
    action->SetCaption("Copy");
    action->SetEnabled(false);
    EXPECT_EQ(Get("Copy1")->Caption(), "Copy");
    EXPECT_EQ(Get("Copy2")->Caption(), "Own caption");
    EXPECT_EQ(panel->Caption(), "Copy");
    EXPECT_FALSE(Get("Copy1")->Enabled());
    EXPECT_FALSE(panel->Enabled());
    // A client changed directly keeps its own value from then on.
    Get("Copy1")->SetCaption("Duplicate");
    action->SetCaption("Copy it");
    EXPECT_EQ(Get("Copy1")->Caption(), "Duplicate");
    EXPECT_EQ(panel->Caption(), "Copy it");
    // The action goes: the clients keep what they show.
    Free(action);
    EXPECT_EQ(Get("Copy1")->Action(), nullptr);
    EXPECT_EQ(panel->Action(), nullptr);
    EXPECT_EQ(panel->Caption(), "Copy it");
    Get("Copy1")->SetEnabled(true);
    Get("Copy1")->Click();
    EXPECT_TRUE(Log().empty());
}

TEST_F(ActionTest, AClickExecutesTheActionThroughItsListItsHandlerOrTheFocusedControl) {
    auto* action = Get<TAction>("CopyAction");
    auto* list = Get<TActionList>("ActionList1");
    Get("Copy1")->Click();
    EXPECT_EQ(Log(), (Lines{"click CopyAction"})) << "the action's handler, the action as sender";
    EXPECT_EQ(action->ActionComponent, nullptr);

    // The list's handler first; when it handles the action nothing else runs.
    Log().clear();
    list->OnExecute = [](TBasicAction* a, bool& handled) {
        Log().push_back("list " + a->Name());
        handled = a->Name() == "CopyAction";
    };
    Get("Copy1")->Click();
    EXPECT_EQ(Log(), (Lines{"list CopyAction"}));
    list->OnExecute = nullptr;

    // A disabled action does nothing, unless its update enables it.
    Log().clear();
    action->SetEnabled(false);
    Get("Copy1")->SetEnabled(true);
    Get("Copy1")->Click();
    EXPECT_TRUE(Log().empty());
    action->OnUpdate = [](TObject* a) { static_cast<TAction*>(a)->SetEnabled(true); };
    Get("Copy1")->Click();
    EXPECT_EQ(Log(), (Lines{"click CopyAction"}));

    // Without a handler the action goes to the active form's active control.
    Log().clear();
    Get("Find1")->Click();
    EXPECT_EQ(Log(), (Lines{"edit executes Unhandled"}));
    Get<TActionEdit>("Edit1")->Takes = false;
    Log().clear();
    EXPECT_FALSE(Get<TAction>("Unhandled")->Execute()) << "nobody took it";
}

TEST_F(ActionTest, AStandardEditActionActsOnItsControlWhileItHasTheFocus) {
    auto* edit = Get<TActionEdit>("Edit1");
    edit->Takes = false;
    TEditCopy copy(nullptr);
    copy.SetControl(edit);
    ASSERT_TRUE(edit->Focused());
    EXPECT_TRUE(copy.Execute());
    EXPECT_EQ(Log(), (Lines{"edit WM_COPY"}));
    copy.UpdateTarget(edit);
    EXPECT_TRUE(copy.Enabled());
    Free(edit);
    EXPECT_EQ(copy.Control(), nullptr) << "the control went";
    EXPECT_FALSE(copy.HandlesTarget(nullptr));
}

} // namespace
} // namespace formtest
