// What the tests of the library's controls in a real window share: the Qt backend on an X server of its own (Xvfb,
// with a window manager that frames windows) with the framework's application object, and the client area of a form
// as the display shows it and as the window layer drew it.
#pragma once

#include "platform/backend/qt/QtBackend.h"
#include "platform/backend/qt/testing/QtTestDriver.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Backend.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

namespace xvfb_test {

namespace qt = backend::qttest;

// The part of a bitmap in a rectangle.
inline gdi::Bitmap Crop(const gdi::Bitmap& from, const gdi::TRect& r) {
    gdi::Bitmap out(r.Width(), r.Height(), 32);
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) out.SetPixel(x, y, from.GetPixel(r.Left + x, r.Top + y));
    return out;
}

// How many pixels of two bitmaps of one size differ; -1 for bitmaps of different sizes.
inline int Differences(const gdi::Bitmap& a, const gdi::Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
}

// The form's client area in the coordinates of its window (and of the surface the layer draws the window on).
inline gdi::TRect ClientInWindow(vcl::TCustomForm* form) {
    gdi::TRect window;
    wm::GetWindowRect(form->Handle(), &window);
    const wm::TPoint origin = form->ClientToScreen({0, 0});
    return gdi::Bounds(origin.X - window.Left, origin.Y - window.Top, form->ClientWidth(), form->ClientHeight());
}

// The client area of the form as the layer's surface holds it.
inline gdi::Bitmap Drawn(vcl::TCustomForm* form) {
    return Crop(*qt::Surface(form->Handle()), ClientInWindow(form));
}

// The Qt backend installed as the window layer's, and an application object, for the life of the test; the form
// the test makes is freed with it. The test's own fixture registers the classes its descriptions name.
template <class Form> class XvfbTest : public ::testing::Test {
protected:
    XvfbTest() {
        EXPECT_EQ(qt::PlatformName(), "xcb") << "this test needs the X server Xvfb gives it";
        EXPECT_TRUE(qt::WaitForWindowManager()) << "and a window manager for the desktop's frames";
        wm::Initialize(backend);
        // The real pointer on the bare desktop: the window manager gives the keyboard to the window the pointer
        // enters, which would take the activation from a form the test shows.
        wm::SetCursorPos(1020, 760);
        application = new vcl::TApplication(nullptr);
    }
    ~XvfbTest() override {
        vcl::Free(form);
        vcl::Free(application);
        wm::Shutdown();
    }

    // The form's component of that name, as T.
    template <class T> T* Find(const char* name) {
        auto* c = dynamic_cast<T*>(form->FindComponent(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // A click of the left button at a client point of the control, through the display.
    void ClickOn(vcl::TControl* Control, wm::TPoint Client) {
        qt::Click(Control->ClientToScreen(Client));
        qt::Pump();
    }

    backend::QtBackend backend;
    vcl::TApplication* application = nullptr;
    Form* form = nullptr;
};

} // namespace xvfb_test
