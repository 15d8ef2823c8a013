// Forms in Qt's windows: the layer on the Qt backend with an application object and the form tests' classes; Qt's
// events and the layer's queue handled through the application's loop (so that keys take the forms' shortcuts and
// dialog keys first, as in the program); and an MDI frame with two children, made from descriptions.
#pragma once

#include "QtTestSupport.h"
#include "tests/platform/vcl/FormTestSupport.h"

#include <functional>
#include <string>

namespace qt_test {

using formtest::TTestButton;
using formtest::TTestForm;

class QtFormTest : public ::testing::Test {
protected:
    QtFormTest();
    ~QtFormTest() override;

    // Qt's events and the application's loop without waiting, until neither has anything left.
    void pump();
    // The application's loop, waiting in Qt's, until Done holds (Ms milliseconds at most); false on time-out.
    bool runUntil(const std::function<bool()>& done, int ms = qt::kPatienceMs);
    // Ends Form's modal loop with mrAbort when it still runs after Ms milliseconds (less than qt::kPatienceMs, for
    // which the test driver looks): a test that went wrong fails instead of waiting for a user.
    void endModalAfter(vcl::TCustomForm* form, int ms = qt::kPatienceMs / 2);

    // The MDI frame "Morvenna" (the main form; frame->Left and Top as given) with a bar holding the button Open, and
    // its children One (left) and Two (right, made last: the active one), each with a framed note and a button
    // (OneButton, TwoButton). Waits until the frame is shown.
    void makeMdiForm(int left = 40, int top = 30);
    // A form owned by the application from a description (its class TTestForm).
    TTestForm* makeForm(const std::string& description);
    // A form owned by the application named Name (its caption too) at Left, Top with a client area of Width x Height
    // in the border style named; Extra is more of its description (properties, controls). Shown and waited for.
    TTestForm* showForm(const std::string& name, int left, int top, int width, int height, const std::string& border,
                        const std::string& extra = {});
    template <class T> T* find(vcl::TComponent* owner, const std::string& name) {
        auto* c = dynamic_cast<T*>(owner->FindComponent(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    QtLayer layer;
    vcl::TApplication* application = nullptr;
    TTestForm* frame = nullptr;
    TTestForm* one = nullptr;
    TTestForm* two = nullptr;
};

// The screen point of a point in a control's client area.
TPoint ScreenPointOf(vcl::TWinControl* control, TPoint client);
// Expects the grabbed client area of Form (Shown) to hold at each client point what the layer drew there.
void ExpectShownAsDrawn(vcl::TForm* form, const gdi::Bitmap& shown, std::initializer_list<TPoint> points);
// The pixel of the frame's surface at a point of a child form's window (window coordinates).
gdi::COLORREF FramePixel(vcl::TForm* frame, vcl::TForm* child, TPoint p);
// A point on a child form's caption bar, just inside its frame (window coordinates): the caption's colour.
TPoint CaptionPoint(vcl::TForm* child);

} // namespace qt_test
