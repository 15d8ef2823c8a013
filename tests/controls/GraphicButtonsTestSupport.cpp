// The fixture of the windowless-button, dock-button and navigator tests (GraphicButtonsTestSupport.h).
#include "GraphicButtonsTestSupport.h"

#include "ControlBasesTestSupport.h"
#include "controls/LMDSpeedButton.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Window.h"

namespace buttons_test {

// Makes a form from a description, works its buttons with mouse input and collects what their
// handlers hear. Each handler passes its sender to one note function, which adds a line to the
// single static log. That log outlives a test, so both the fixture's constructor and Show empty
// it. Mouse and picture methods take points in a control's own coordinates and need the form to be
// shown first.
Lines& Log() {
    static Lines log;
    return log;
}

namespace {

// A null sender is logged as "nil", and an object that is not a component, and so has no name, as
// "?".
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

// Listing the handlers here lets a form description attach them to events by name.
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

ButtonsTest::ButtonsTest() : FormFixture("Buttons") {
    // Must come before a description is read, because its object lines name these classes.
    RegisterClasses<TButtonsForm, TLoggedPopupMenu, TLMDSpeedButton>();
    Log().clear();
    // Keys take the program's road: dialog keys and characters go to the control and its form before dispatch.
    app.setMessageFilter([](wm::MSG& msg) { return IsKeyMsg(msg); });
}

TButtonsForm* ButtonsTest::Show(std::string_view Description) {
    ShowForm(Description);
    ActivateForm();
    // Cleared last, because showing and activating the form can already fire handlers.
    Log().clear();
    return form();
}

gdi::TRect ButtonsTest::InSurface(TControl* Control) {
    // The form's client area starts at its frame; the surface holds the whole window.
    const gdi::TPoint screen = Control->ClientToScreen({0, 0});
    // Both points are on the screen, so their difference is the place in the window: a control at
    // 52,70 in a window at 40,40 gives 12,30.
    wm::TRect window{};
    wm::GetWindowRect(form()->Handle(), &window);
    return gdi::Bounds(screen.X - window.Left, screen.Y - window.Top, Control->Width(), Control->Height());
}

std::string ButtonsTest::Grid(TControl* Control, const gdi::testing::Legend& Legend, const gdi::TRect* Rect) {
    gdi::TRect r = InSurface(Control);
    // Rect is moved, not clipped: for a control at 12,30 the part {2, 3, 10, 9} becomes 8 x 6
    // pixels at 14,33.
    if (Rect) r = gdi::Bounds(r.Left + Rect->Left, r.Top + Rect->Top, Rect->Width(), Rect->Height());
    return gdi::testing::RenderGrid(surface(), r, Legend);
}

void ButtonsTest::SavePng(TControl* Control, std::string_view Name, int Scale) {
    bases_test::SaveAreaPng(surface(), InSurface(Control), Name, Scale);
}

void ButtonsTest::MoveTo(TControl* Control, gdi::TPoint Client) {
    const gdi::TPoint p = Control->ClientToScreen(Client);
    input.moveTo({p.X, p.Y});
}

// Leaves the button down, so a test can look at the pressed state; ClickAt adds the release.
void ButtonsTest::PressAt(TControl* Control, gdi::TPoint Client) {
    MoveTo(Control, Client);
    input.press();
}

void ButtonsTest::ClickAt(TControl* Control, gdi::TPoint Client) {
    PressAt(Control, Client);
    input.release();
}

void ButtonsTest::MoveAway() {
    // Two pixels inside the bottom right corner of the client area, so the mouse is still over the
    // form; a test's form must keep that corner free of buttons.
    const gdi::TPoint p = form()->ClientToScreen({form()->ClientWidth() - 2, form()->ClientHeight() - 2});
    input.moveTo({p.X, p.Y});
}

} // namespace buttons_test
