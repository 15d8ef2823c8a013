// Standard controls on a modal form run by the application's loop: buttons end the loop with their ModalResult,
// reached by a click, by Enter and Escape (default and cancel buttons) and by their accelerator characters; a Close
// bit button closes its form.
#include "FormTestSupport.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Wm.h"

#include <functional>

namespace formtest {
namespace {

// The text the form is read from. ModalResult 1, 2 and 4 are the mrOk, mrCancel and mrRetry the
// cases expect. RetryButton is neither default nor cancel button, so it answers only to its own
// focus, click or accelerator. CloseButton carries no ModalResult, and its OnClick is wired so
// that the log would show it if it ran.
constexpr const char* kQuestion = R"(object Question: TTestForm
  Left = 100
  Top = 80
  Width = 320
  Height = 200
  BorderStyle = bsDialog
  Caption = 'Question'
  OnClose = FormClose
  object NameEdit: TEdit
    Left = 10
    Top = 10
    Width = 200
    Height = 21
    TabOrder = 0
  end
  object Notes: TMemo
    Left = 10
    Top = 40
    Width = 200
    Height = 60
    TabOrder = 1
  end
  object OkButton: TButton
    Left = 10
    Top = 120
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 2
    OnClick = ButtonClick
  end
  object CancelButton: TButton
    Left = 90
    Top = 120
    Caption = 'Cancel'
    Cancel = True
    ModalResult = 2
    TabOrder = 3
    OnClick = ButtonClick
  end
  object RetryButton: TButton
    Left = 170
    Top = 120
    Caption = '&Retry'
    ModalResult = 4
    TabOrder = 4
    OnClick = ButtonClick
  end
  object CloseButton: TBitBtn
    Left = 250
    Top = 120
    Kind = bkClose
    TabOrder = 5
    OnClick = ButtonClick
  end
end
)";

class StdCtrlsFormTest : public FormTest {
protected:
    // The form text names these four classes, and the reader has to find them by name before a
    // form can be made.
    StdCtrlsFormTest() { RegisterClasses<TEdit, TMemo, TButton, TBitBtn>(); }

    // Gives null when the name is not on the form or the control is not a T. The tests use the
    // result unchecked, so names and types must match kQuestion.
    template <class T> T* Find(TForm* form, const char* name) { return dynamic_cast<T*>(form->FindComponent(name)); }

    // Runs the form modally; once it waits for input, Act runs (the user's input it queues is taken by the loop).
    TModalResult RunModal(TForm* form, const std::function<void()>& Act) {
        // The first idle call runs Act, a second one ends the loop with mrAbort. No case expects
        // mrAbort, so lost input shows up as a failed comparison instead of a hang.
        bool done = false;
        app.backend().SetIdleHandler([&] {
            if (done) {
                // Ends the loop should the input have gone astray.
                form->SetModalResult(mrAbort);
                return true;
            }
            // Set before Act, so that an idle call made from within Act cannot run it a second
            // time.
            done = true;
            Act();
            return true;
        });
        const TModalResult result = form->ShowModal();
        // The handler refers to locals of this method and must be gone before they are.
        app.backend().SetIdleHandler(nullptr);
        return result;
    }

    static void QueueKey(wm::BYTE vk, const std::string& text = {}) {
        // The character text goes with the press alone; the release carries none.
        wm::KeyInput(vk, true, text);
        wm::KeyInput(vk, false);
    }
};

TEST_F(StdCtrlsFormTest, ButtonsEndTheModalLoopWithTheirModalResult) {
    struct Case {
        const char* what;
        const char* focus;
        wm::BYTE key; // queued with its character text, unless the case clicks
        const char* text;
        const char* click; // the control clicked instead
        TModalResult expected;
        // What the form's handlers write, in order: the click, if OnClick runs, then the close.
        Lines log;
    };
    const Case cases[] = {
        {"Enter in an edit field presses the default button",
         "NameEdit",
         wm::VK_RETURN,
         "",
         nullptr,
         mrOk,
         {"click OkButton", "close Question"}},
        {"Escape presses the cancel button",
         "NameEdit",
         wm::VK_ESCAPE,
         "",
         nullptr,
         mrCancel,
         {"click CancelButton", "close Question"}},
        {"Enter on a focused button presses that button, not the default one",
         "RetryButton",
         wm::VK_RETURN,
         "",
         nullptr,
         mrRetry,
         {"click RetryButton", "close Question"}},
        {"a button's accelerator character, typed where characters are not wanted",
         "OkButton",
         'R',
         "r",
         nullptr,
         mrRetry,
         {"click RetryButton", "close Question"}},
        {"a click", "NameEdit", 0, "", "CancelButton", mrCancel, {"click CancelButton", "close Question"}},
        {"a Close bit button closes the form, its OnClick not run",
         "NameEdit",
         0,
         "",
         "CloseButton",
         mrCancel,
         {"close Question"}},
    };
    for (const Case& c : cases) {
        // The log outlives a single form, so each case starts by emptying it.
        Log().clear();
        TTestForm* form = TTestForm::Make(application, kQuestion);
        const TModalResult result = RunModal(form, [&] {
            Find<TWinControl>(form, c.focus)->SetFocus();
            if (c.click)
                queueClick(Find<TWinControl>(form, c.click)->Handle(), {5, 5});
            else
                QueueKey(c.key, c.text);
        });
        EXPECT_EQ(result, c.expected) << c.what;
        // Compared before the form is freed, so that nothing logged while freeing can count.
        EXPECT_EQ(Log(), c.log) << c.what;
        Free(form);
    }
}

TEST_F(StdCtrlsFormTest, EnterInAMemoThatWantsItBreaksTheLine) {
    TTestForm* form = TTestForm::Make(application, kQuestion);
    auto* notes = Find<TMemo>(form, "Notes");
    // Without this, Enter would go to the default button and end the loop with mrOk.
    notes->SetWantReturns(true);
    // Counts the idle calls: each step queues its input only after the loop has used up the input
    // of the step before.
    int step = 0;
    app.backend().SetIdleHandler([&] {
        switch (step++) {
        case 0:
            notes->SetFocus();
            QueueKey('A', "a");
            QueueKey(wm::VK_RETURN);
            QueueKey('B', "b");
            return true;
        case 1:
            // The typing is over; Escape from the edit field now ends the loop through
            // CancelButton.
            Find<TEdit>(form, "NameEdit")->SetFocus();
            QueueKey(wm::VK_ESCAPE);
            return true;
        default:
            // Ends the loop should the keys have gone astray.
            form->SetModalResult(mrAbort);
            return true;
        }
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
    app.backend().SetIdleHandler(nullptr);
    // Each line's text is followed by CR LF, the last one included: one Enter between "a" and "b"
    // gives two lines and two line ends.
    EXPECT_EQ(notes->Lines()->Text(), "a\r\nb\r\n");
    EXPECT_EQ(Log(), (Lines{"click CancelButton", "close Question"})) << "Enter stayed in the memo";
}

} // namespace
} // namespace formtest
