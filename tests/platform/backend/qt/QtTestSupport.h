// Shared by the tests of the Qt backend: the window layer on the Qt backend for one test, a spy on the class
// "Spied", and windows of classes with handlers of the test.
#pragma once

#include "platform/backend/qt/QtBackend.h"
#include "platform/backend/qt/testing/QtTestDriver.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/wm/Backend.h"
#include "platform/wm/Wm.h"
#include "platform/wm/testing/MessageSpy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qt_test {

using namespace wm;
using Lines = std::vector<std::string>;
namespace qt = backend::qttest;

// The layer on the Qt backend, for as long as the object lives.
class QtLayer {
public:
    QtLayer() { Initialize(backend); }
    ~QtLayer() { Shutdown(); }
    backend::QtBackend backend;
};

class QtTest : public ::testing::Test {
protected:
    QtTest() {
        spy.registerClass("Spied");
        paintProc_ = MakeWndProc([](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg != WM_PAINT) return DefWindowProc(h, msg, w, l);
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            gdi::HBRUSH brush = gdi::CreateSolidBrush(static_cast<gdi::COLORREF>(GetWindowLongPtr(h, GWL_USERDATA)));
            TRect client;
            GetClientRect(h, &client);
            gdi::FillRect(dc, client, brush);
            gdi::DeleteObject(brush);
            EndPaint(h, &ps);
            return 0;
        });
        spy.registerClass("Painted", paintProc_);
    }
    ~QtTest() override {
        for (WNDPROC p : handlers_) FreeObjectInstance(p);
        FreeObjectInstance(paintProc_);
    }

    // A window of the class "Painted", which fills its client area with Colour when it paints.
    HWND MakePainted(const char* name, gdi::COLORREF colour, DWORD style, HWND parent, TRect rect, DWORD exStyle = 0) {
        HWND h = CreateWindowEx(exStyle, "Painted", name, style & ~WS_VISIBLE, rect.Left, rect.Top, rect.Width(),
                                rect.Height(), parent, nullptr, nullptr, nullptr);
        EXPECT_NE(h, nullptr) << name;
        SetWindowLongPtr(h, GWL_USERDATA, static_cast<LONG_PTR>(colour));
        if (style & WS_VISIBLE) ShowWindow(h, SW_SHOWNA);
        return h;
    }

    // A window of the spied class; Rect in the parent's client coordinates (the screen's for top-level windows).
    HWND Make(const char* name, DWORD style, HWND parent = nullptr, TRect rect = {10, 20, 110, 70}, DWORD exStyle = 0) {
        HWND h = CreateWindowEx(exStyle, "Spied", name, style, rect.Left, rect.Top, rect.Width(), rect.Height(), parent,
                                nullptr, nullptr, nullptr);
        EXPECT_NE(h, nullptr) << name;
        return h;
    }

    // A window of a class of its own whose messages (recorded by the spy) go to Handler.
    HWND MakeHandled(const char* name, BoundWndProc handler, DWORD style, HWND parent = nullptr,
                     TRect rect = {0, 0, 100, 50}, UINT classStyle = 0) {
        std::string cls = "Handled" + std::to_string(handlers_.size());
        handlers_.push_back(MakeWndProc(std::move(handler)));
        spy.registerClass(cls.c_str(), handlers_.back(), classStyle);
        HWND h = CreateWindowEx(0, cls.c_str(), name, style, rect.Left, rect.Top, rect.Width(), rect.Height(), parent,
                                nullptr, nullptr, nullptr);
        EXPECT_NE(h, nullptr) << name;
        return h;
    }

    QtLayer layer;
    wm::testing::MessageSpy spy;

private:
    std::vector<WNDPROC> handlers_;
    WNDPROC paintProc_;
};

inline TRect WindowRectOf(HWND h) {
    TRect r;
    GetWindowRect(h, &r);
    return r;
}

inline TRect ClientRectOf(HWND h) {
    TRect r;
    GetClientRect(h, &r);
    return r;
}

// The screen point of a point in a window's client area.
inline TPoint ScreenPoint(HWND h, TPoint client) {
    ClientToScreen(h, &client);
    return client;
}

// Fills a rectangle of a surface with one colour.
inline void FillSurface(gdi::Bitmap& s, const TRect& r, gdi::COLORREF colour) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) s.SetPixel(x, y, colour);
}

// The first pixel where two bitmaps differ ("" when they are equal), for a message a person can read.
inline std::string FirstDifference(const gdi::Bitmap& a, const gdi::Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return "sizes " + std::to_string(a.Width()) + "x" + std::to_string(a.Height()) + " and " +
               std::to_string(b.Width()) + "x" + std::to_string(b.Height());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return {};
}

// The part of a bitmap in a rectangle.
inline gdi::Bitmap Crop(const gdi::Bitmap& from, const TRect& r) {
    gdi::Bitmap out(r.Width(), r.Height(), 32);
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) out.SetPixel(x, y, from.GetPixel(r.Left + x, r.Top + y));
    return out;
}

} // namespace qt_test
