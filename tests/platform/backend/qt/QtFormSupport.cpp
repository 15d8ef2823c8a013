// Forms in Qt's windows (QtFormSupport.h).
#include "QtFormSupport.h"

#include "platform/rtl/SysUtils.h"

#include <chrono>

namespace qt_test {

// The layer, a member, already exists when this body runs, so the application is created on top of
// it. The log is shared between tests and starts empty for each.
QtFormTest::QtFormTest() {
    formtest::RegisterTestClasses();
    ctltest::Log().clear();
    application = new vcl::TApplication(nullptr);
    application->SetTitle("Morvenna");
}

// Frees the application while the layer is still there, as members are destroyed only after this
// body.
QtFormTest::~QtFormTest() {
    vcl::Free(application);
}

void QtFormTest::pump() {
    qt::Pump([this] { application->ProcessMessages(); });
}

// The condition is tested after each pump and before the time, so it gets at least one try even
// with ms at 0. The limit is measured in real time and can be overrun by the last short wait.
bool QtFormTest::runUntil(const std::function<bool()>& done, int ms) {
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    };
    for (;;) {
        pump();
        if (done()) return true;
        if (elapsed() > ms) return false;
        // A short wait in Qt's loop, as the application's idle time does.
        layer.backend.WaitForEvents(layer.backend.GetClock().Now() + 10);
    }
}

// Call it before the modal loop starts. The watch ends when the loop has come and gone, or after
// ms milliseconds; only in the second case can the form still be modal and be aborted. The form is
// held by plain pointer and must live until the watch ends.
void QtFormTest::endModalAfter(vcl::TCustomForm* form, int ms) {
    const auto start = std::chrono::steady_clock::now();
    // Tells a form that is not modal yet from one whose loop is over. It is shared because the
    // lambda's own copies are constant.
    auto seen = std::make_shared<bool>(false);
    qt::When(
        [form, start, ms, seen] {
            if (form->Modal())
                *seen = true;
            else if (*seen)
                return true;
            return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(ms);
        },
        [form] {
            if (!form->Modal()) return;
            form->SetModalResult(vcl::mrAbort);
            // The loop waits for a message before it looks at the result again.
            PostMessage(form->Handle(), WM_NULL, 0, 0);
        });
}

namespace {

constexpr const char* kFrame = R"(object Frame: TTestForm
  Left = %d
  Top = %d
  Width = 640
  Height = 480
  Caption = 'Morvenna'
  FormStyle = fsMDIForm
  object Bar: TTestPanel
    Align = alTop
    Height = 33
    object Open: TTestButton
      Left = 4
      Top = 4
      Caption = 'Open'
      OnClick = ButtonClick
    end
  end
end
)";

// The name goes in three times, so "One" also makes OneNote and OneButton, which tests can look up
// with find.
constexpr const char* kChild = R"(object %s: TTestForm
  Left = %d
  Top = %d
  Width = 280
  Height = 200
  Caption = '%s'
  FormStyle = fsMDIChild
  Position = poDesigned
  Color = clBtnFace
  Visible = True
  OnActivate = FormActivate
  OnDeactivate = FormDeactivate
  OnCloseQuery = FormCloseQuery
  object %sNote: TTestPanel
    Left = 8
    Top = 8
    Width = 200
    Height = 60
    Color = clWindow
    ParentColor = False
    Framed = True
    Caption = '%s'
  end
  object %sButton: TTestButton
    Left = 8
    Top = 80
    Caption = 'Details'
    OnClick = ButtonClick
  end
end
)";

} // namespace

// The description must be set before CreateForm, which is given nothing but the variable to fill.
// The log is cleared last, so a test does not see the activations caused by the set-up.
void QtFormTest::makeMdiForm(int left, int top) {
    TTestForm::SetNextDescription(rtl::Format(kFrame, left, top));
    application->CreateForm(frame);
    frame->Show();
    one = TTestForm::Make(frame, rtl::Format(kChild, "One", 10, 10, "Draws", "One", "Draws of the game", "One"));
    two = TTestForm::Make(frame, rtl::Format(kChild, "Two", 320, 100, "Tickets", "Two", "Tickets to check", "Two"));
    ASSERT_TRUE(qt::WaitShown(frame->Handle()));
    pump();
    ctltest::Log().clear();
}

TTestForm* QtFormTest::makeForm(const std::string& description) {
    return TTestForm::Make(application, description);
}

// The extra text goes in unchanged before the closing end, so it has to be whole lines of a
// description.
TTestForm* QtFormTest::showForm(const std::string& name, int left, int top, int width, int height,
                                const std::string& border, const std::string& extra) {
    TTestForm* form = makeForm(rtl::Format(R"(object %s: TTestForm
  Left = %d
  Top = %d
  ClientWidth = %d
  ClientHeight = %d
  BorderStyle = %s
  Caption = '%s'
%s
end
)",
                                           name, left, top, width, height, border, name, extra));
    form->Show();
    // EXPECT, because ASSERT returns without a value and cannot be used in a function that returns
    // the form.
    EXPECT_TRUE(qt::WaitShown(form->Handle())) << name;
    pump();
    return form;
}

TPoint ScreenPointOf(vcl::TWinControl* control, TPoint client) {
    return ScreenPoint(control->Handle(), client);
}

void ExpectShownAsDrawn(vcl::TForm* form, const gdi::Bitmap& shown, std::initializer_list<TPoint> points) {
    const TPoint clientAt = form->ClientToScreen({0, 0});
    const TRect window = WindowRectOf(form->Handle());
    const gdi::Bitmap* surface = qt::Surface(form->Handle());
    ASSERT_NE(surface, nullptr);
    // The grabbed picture starts at the client area, the surface at the window's corner. With the
    // window at 100,50 and the client origin at 104,73, point 10,10 is compared with surface pixel
    // 14,33.
    const int sx = clientAt.X - window.Left, sy = clientAt.Y - window.Top;
    for (TPoint p : points)
        EXPECT_EQ(shown.GetPixel(p.X, p.Y), surface->GetPixel(sx + p.X, sy + p.Y)) << p.X << "," << p.Y;
}

// The child's pixels are read from the frame's surface, so the point is moved by the distance
// between the two windows: with the frame at 40,30 and the child at 60,100, point 5,5 is read at
// 25,75.
gdi::COLORREF FramePixel(vcl::TForm* frame, vcl::TForm* child, TPoint p) {
    const TRect outer = WindowRectOf(frame->Handle()), inner = WindowRectOf(child->Handle());
    return qt::Surface(frame->Handle())->GetPixel(inner.Left - outer.Left + p.X, inner.Top - outer.Top + p.Y);
}

TPoint CaptionPoint(vcl::TForm* child) {
    const TRect window = WindowRectOf(child->Handle()), client = ClientRectOf(child->Handle());
    // Takes the left and right borders as equally wide: a window of 280 with a client area of 272
    // gives 4.
    const int border = (window.Width() - client.Width()) / 2;
    const TPoint origin = ScreenPoint(child->Handle(), {0, 0});
    // Four pixels above the client area lies the lower part of the caption bar, and x is the first
    // column inside the left border.
    return {border, origin.Y - window.Top - 4};
}

} // namespace qt_test
