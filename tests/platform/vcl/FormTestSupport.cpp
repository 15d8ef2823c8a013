// The form test fixture (FormTestSupport.h).
#include "FormTestSupport.h"

#include "platform/gdi/Draw.h"
#include "platform/vcl/Streaming.h"

namespace formtest {

namespace {

// Lets a form load itself from text while it is being constructed, and sets up the application
// object and button that form tests work with. The text waits in one static string, filled by Make
// or SetNextDescription and taken by the next TTestForm constructor, since that constructor
// receives nothing but an owner. Events bound in the description reach the form's handlers, which
// log first and then answer from public fields such as CanClose or raise when Throw names them.
// The fixture registers the classes and clears the shared log before it creates the application.
std::string& PendingDescription() {
    static std::string text;
    return text;
}

std::string NameOf(TObject* o) {
    // A null Sender or one that is not a component fails the cast and is logged as "?", so these
    // handlers can take any object.
    auto* c = dynamic_cast<TComponent*>(o);
    return c ? c->Name() : std::string("?");
}

void Note(const std::string& what, TObject* o) {
    Log().push_back(what + " " + NameOf(o));
}

} // namespace

// ---- TTestForm ---------------------------------------------------------------------------------------------------

TTestForm::TTestForm(TComponent* AOwner) : TForm(AOwner) {
    if (!PendingDescription().empty()) {
        const std::string text = PendingDescription();
        // The text is copied and cleared before reading, so neither a form made during the reading
        // nor one made after a failed reading loads it again.
        PendingDescription().clear();
        ReadComponentDescription(this, text, "test form");
    }
}

void TTestForm::SetNextDescription(std::string_view Description) {
    PendingDescription() = std::string(Description);
}

TTestForm* TTestForm::Make(TComponent* Owner, std::string_view Description) {
    // This replaces any text still waiting from SetNextDescription.
    PendingDescription() = std::string(Description);
    return New<TTestForm>(Owner);
}

void TTestForm::DescribeClass(TClassBuilder& p) {
    VCL_METHODS(p, TTestForm, FormCreate, FormShow, FormHide, FormActivate, FormDeactivate, FormClose, FormCloseQuery,
                FormDestroy, FormKeyDown, SheetShow, SheetHide, PageChanging, PageChange, ButtonClick, ScrolledTimer);
}

void TTestForm::FormCreate(TObject* Sender) {
    Note("create", Sender);
    // The entry is written before the exception, so the log shows that the handler ran even when
    // it raises. The other raising handlers keep this order.
    if (Throw == "create") throw rtl::Exception("Create failed");
}
void TTestForm::FormShow(TObject* Sender) {
    Note("show", Sender);
    if (Throw == "show") throw rtl::Exception("Show failed");
}
void TTestForm::FormHide(TObject* Sender) {
    Note("hide", Sender);
}
void TTestForm::FormActivate(TObject* Sender) {
    Note("activate", Sender);
}
void TTestForm::FormDeactivate(TObject* Sender) {
    Note("deactivate", Sender);
}
void TTestForm::FormClose(TObject* Sender, TCloseAction& Action) {
    Note("close", Sender);
    // Whatever action the framework proposed is overwritten, with caHide unless the test chose
    // another.
    Action = CloseAction;
}
void TTestForm::FormCloseQuery(TObject* Sender, bool& Allow) {
    Note("close-query", Sender);
    Allow = CanClose;
}
void TTestForm::FormDestroy(TObject* Sender) {
    Note("destroy", Sender);
}
void TTestForm::FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState) {
    Note("key " + std::to_string(Key), Sender);
    // A key set to 0 counts as used up. 'Y' is key code 89, so a form named Form1 logs "key 89
    // Form1" and then swallows the key.
    if (Key == 'Y') Key = 0;
}
void TTestForm::SheetShow(TObject* Sender) {
    Note("sheet-show", Sender);
    if (Throw == "sheet-show") throw rtl::Exception("Sheet failed");
}
void TTestForm::SheetHide(TObject* Sender) {
    Note("sheet-hide", Sender);
}
void TTestForm::PageChanging(TObject* Sender, bool& AllowChange) {
    Note("changing", Sender);
    AllowChange = AllowPageChange;
}
void TTestForm::PageChange(TObject* Sender) {
    Note("change", Sender);
}
void TTestForm::ButtonClick(TObject* Sender) {
    Note("click", Sender);
    if (Throw == "click") throw rtl::Exception("Click failed");
    // Calling an empty std::function throws, hence the test. With Throw set to "click" this line
    // is not reached.
    if (OnButton) OnButton(Sender);
}
void TTestForm::ScrolledTimer(TObject* Sender) {
    Note("timer", Sender);
}

// ---- TTestButton -------------------------------------------------------------------------------------------------

TTestButton::TTestButton(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
}

void TTestButton::DescribeClass(TClassBuilder& p) {
    Publish(p, {"Caption", "Enabled", "ShowHint", "Visible", "TabOrder", "TabStop", "OnClick", "OnEnter", "OnExit",
                "OnKeyDown"});
    p.Prop("ModalResult", &TTestButton::ModalResult).Default(0);
    p.Prop("Cancel", &TTestButton::Cancel).Default(false);
    p.Message(CM_DIALOGKEY, &TTestButton::CMDialogKey);
}

void TTestButton::CMDialogKey(TMessage& Message) {
    // A disabled or hidden Cancel button leaves Escape to the base class; otherwise Result 1
    // reports the key as handled.
    if (Cancel && Message.WParam == wm::VK_ESCAPE && Enabled() && Visible()) {
        Click();
        Message.Result = 1;
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TTestButton::Click() {
    // The result is set before the inherited Click, so an OnClick handler can still change it. A
    // button left at mrNone writes that value too, replacing a result set earlier.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(ModalResult);
    TCustomControl::Click();
}

void TTestButton::Paint() {
    TRect r = ClientRect();
    gdi::FillRect(Canvas()->Handle(), r, gdi::GetSysColorBrush(gdi::COLOR_3DFACE));
    // Without BF_ADJUST, DrawEdge leaves r unchanged, so the caption below is centred in the whole
    // client area.
    gdi::DrawEdge(Canvas()->Handle(), &r, gdi::EDGE_RAISED, gdi::BF_RECT);
    if (const std::string caption = Caption(); !caption.empty()) {
        Canvas()->SetFont(Font());
        gdi::SetBkMode(Canvas()->Handle(), gdi::TRANSPARENT);
        gdi::DrawText(Canvas()->Handle(), caption, &r, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    }
}

// ---- the fixture -------------------------------------------------------------------------------------------------

void RegisterTestClasses() {
    RegisterClasses<TTestForm, TTestButton, ctltest::TTestPanel, ctltest::TTestEdit, ctltest::TTestShape, TScrollBox,
                    TPageControl, TTabSheet, TTimer>();
}

FormTest::FormTest() {
    RegisterTestClasses();
    Log().clear();
    application = new TApplication(nullptr);
    application->SetTitle("Forms");
}

FormTest::~FormTest() {
    // This runs before the input and app members are destroyed, so the application's windows can
    // still reach the window layer.
    Free(application);
}

void FormTest::queueClick(HWND hwnd, TPoint client) {
    // The point is converted now, not when the loop takes the click; a window that moves in
    // between is clicked at its old place.
    const TPoint at = wm::testing::InputInjector::screenPoint(hwnd, client);
    wm::MouseInput(wm::MouseAction::Move, at);
    wm::MouseInput(wm::MouseAction::LeftDown, at);
    wm::MouseInput(wm::MouseAction::LeftUp, at);
}

Lines FormTest::boxes() const {
    Lines out;
    // app is const inside this const method, and the cast allows the call to backend(); the list
    // is only read.
    for (const auto& shown : const_cast<wm::testing::HeadlessApp&>(app).backend().Shown())
        out.push_back(shown.Caption + ": " + shown.Text);
    return out;
}

} // namespace formtest
