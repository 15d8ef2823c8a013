// The fixture of the windowless-button, dock-button and navigator tests (GraphicButtonsTestSupport.h).
#include "GraphicButtonsTestSupport.h"

#include "controls/LMDSpeedButton.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Window.h"

namespace buttons_test {

Lines& Log() {
    static Lines log;
    return log;
}

namespace {

void ButtonsLog_Note(const std::string& what, TObject* o) {
    auto* c = dynamic_cast<TComponent*>(o);
    Log().push_back(what + " " + (c ? c->Name() : std::string(o ? "?" : "nil")));
}

} // namespace

TButtonsForm::TButtonsForm(TComponent* AOwner) : TForm(AOwner) {}

TButtonsForm* TButtonsForm::Make(std::string_view Description) {
    auto* form = New<TButtonsForm>(Application);
    ReadComponentDescription(form, Description, "test form");
    return form;
}

void TButtonsForm::DescribeClass(TClassBuilder& p) {
    VCL_METHODS(p, TButtonsForm, Clicked, DroppedDown, Entered, Exited, DoubleClicked);
}

void TButtonsForm::Clicked(TObject* Sender) {
    ButtonsLog_Note("click", Sender);
}
void TButtonsForm::DroppedDown(TObject* Sender) {
    ButtonsLog_Note("drop-down", Sender);
}
void TButtonsForm::Entered(TObject* Sender) {
    ButtonsLog_Note("enter", Sender);
}
void TButtonsForm::Exited(TObject* Sender) {
    ButtonsLog_Note("exit", Sender);
}
void TButtonsForm::DoubleClicked(TObject* Sender) {
    ButtonsLog_Note("dblclick", Sender);
}

void TLoggedPopupMenu::Popup(int X, int Y) {
    Log().push_back("popup " + std::to_string(X) + "," + std::to_string(Y));
}

ButtonsTest::ButtonsTest() {
    RegisterClasses<TButtonsForm, TLoggedPopupMenu, TLMDSpeedButton>();
    Log().clear();
    application = new TApplication(nullptr);
    application->SetTitle("Buttons");
    app.setMessageFilter([](wm::MSG& msg) { return IsKeyMsg(msg); });
}

ButtonsTest::~ButtonsTest() {
    Free(form_);
    Free(application);
}

TButtonsForm* ButtonsTest::Show(std::string_view Description) {
    Free(form_);
    form_ = TButtonsForm::Make(Description);
    form_->Show();
    app.pump();
    wm::SetActiveWindow(form_->Handle());
    app.pump();
    Log().clear();
    return form_;
}

gdi::Bitmap& ButtonsTest::surface() {
    gdi::Bitmap* s = app.surface(form_->Handle());
    EXPECT_NE(s, nullptr);
    return *s;
}

gdi::TRect ButtonsTest::InSurface(TControl* Control) {
    // The form's client area starts at its frame; the surface holds the whole window.
    const gdi::TPoint screen = Control->ClientToScreen({0, 0});
    wm::TRect window{};
    wm::GetWindowRect(form_->Handle(), &window);
    return gdi::Bounds(screen.X - window.Left, screen.Y - window.Top, Control->Width(), Control->Height());
}

std::string ButtonsTest::Grid(TControl* Control, const gdi::testing::Legend& Legend, const gdi::TRect* Rect) {
    gdi::TRect r = InSurface(Control);
    if (Rect) r = gdi::Bounds(r.Left + Rect->Left, r.Top + Rect->Top, Rect->Width(), Rect->Height());
    return gdi::testing::RenderGrid(surface(), r, Legend);
}

void ButtonsTest::SavePng(TControl* Control, std::string_view Name, int Scale) {
    const gdi::TRect r = InSurface(Control);
    gdi::Bitmap part(r.Width() * Scale, r.Height() * Scale, 32);
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x)
            part.SetPixel(x, y, surface().GetPixel(r.Left + x / Scale, r.Top + y / Scale));
    gdi::testing::SaveTestPng(part, Name);
}

void ButtonsTest::MoveTo(TControl* Control, gdi::TPoint Client) {
    const gdi::TPoint p = Control->ClientToScreen(Client);
    input.moveTo({p.X, p.Y});
}

void ButtonsTest::PressAt(TControl* Control, gdi::TPoint Client) {
    MoveTo(Control, Client);
    input.press();
}

void ButtonsTest::ClickAt(TControl* Control, gdi::TPoint Client) {
    PressAt(Control, Client);
    input.release();
}

void ButtonsTest::MoveAway() {
    const gdi::TPoint p = form_->ClientToScreen({form_->ClientWidth() - 2, form_->ClientHeight() - 2});
    input.moveTo({p.X, p.Y});
}

} // namespace buttons_test
