// The fixture of the form, application, scroll-box, page-control and timer tests: a headless window layer with an
// application object, a test form class whose published handlers log what happens ("<what> <name>" into
// ctltest::Log()), and a button that sets its form's ModalResult when clicked, as the framework's buttons do.
#pragma once

#include "ControlTestSupport.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/Timer.h"
#include "platform/backend/null/testing/InputInjector.h"

#include <string>
#include <string_view>

namespace formtest {

using namespace vcl;
using ctltest::Lines;
using ctltest::Log;

// A form that loads the description given to Make (or none) and logs its events. CloseAction and CanClose are what
// its OnClose and OnCloseQuery handlers answer; Throw names a handler that raises (by its log word: "show",
// "sheet-show", "create", "click").
class TTestForm : public TForm {
    VCL_CLASS(TTestForm, TForm)
public:
    explicit TTestForm(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    // Makes a form of this class from Description (owned by Owner) the way the program makes forms.
    static TTestForm* Make(TComponent* Owner, std::string_view Description);
    // The description the next form of this class loads (for Application->CreateForm).
    static void SetNextDescription(std::string_view Description);

    TCloseAction CloseAction = caHide;
    bool CanClose = true;
    std::string Throw;
    // Run by the buttons' OnClick handler after it logged.
    std::function<void(TObject*)> OnButton;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormCloseQuery(TObject* Sender, bool& Allow);
    void FormDestroy(TObject* Sender);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void SheetShow(TObject* Sender);
    void SheetHide(TObject* Sender);
    void PageChanging(TObject* Sender, bool& AllowChange);
    void PageChange(TObject* Sender);
    void ButtonClick(TObject* Sender);
    void ScrolledTimer(TObject* Sender);

    bool AllowPageChange = true;
};

// A push button: a click sets the form's ModalResult to its own and runs OnClick; a Cancel button is clicked by
// Escape among the form's dialog keys.
class TTestButton : public TCustomControl {
    VCL_CLASS(TTestButton, TCustomControl)
public:
    explicit TTestButton(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);
    TModalResult ModalResult = mrNone;
    bool Cancel = false;
    void Click() override;

protected:
    void Paint() override;
    void CMDialogKey(TMessage& Message);
};

// Registers the classes the tests' descriptions name (the test form and button, the test controls, the scroll box,
// the page control and its sheets, the timer).
void RegisterTestClasses();

class FormTest : public ::testing::Test {
protected:
    FormTest();
    ~FormTest() override;

    wm::testing::HeadlessApp app;
    wm::testing::InputInjector input{app};
    TApplication* application = nullptr;

    // A click on a window's client point that waits in the input queue for the loop (a modal one) to take it.
    void queueClick(HWND hwnd, TPoint client);
    // The messages boxes shown so far, as "caption: text".
    Lines boxes() const;
};

} // namespace formtest
