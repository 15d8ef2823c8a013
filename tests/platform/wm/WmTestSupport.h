// Shared by the window-layer tests: a headless application with a spy on the class "Spied", whose windows are
// recorded from their first message on and handled by DefWindowProc.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/wm/Backend.h"
#include "platform/wm/Wm.h"
#include "platform/backend/null/testing/HeadlessApp.h"
#include "platform/wm/testing/MessageSpy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wm_test {

using namespace wm;
using Lines = std::vector<std::string>;

class WmTest : public ::testing::Test {
protected:
    WmTest() { spy.registerClass("Spied"); }
    // Handlers may hold references to the test's locals: they are cut off before the windows are destroyed.
    ~WmTest() override {
        for (WNDPROC p : handlers_) FreeObjectInstance(p);
    }

    // A window of a class of its own whose messages (recorded by the spy) go to Handler.
    HWND MakeHandled(const char* name, BoundWndProc handler, DWORD style = WS_POPUP | WS_VISIBLE, HWND parent = nullptr,
                     TRect rect = {0, 0, 100, 50}) {
        std::string cls = "Handled" + std::to_string(handlers_.size());
        handlers_.push_back(MakeWndProc(std::move(handler)));
        spy.registerClass(cls.c_str(), handlers_.back());
        HWND h = CreateWindowEx(0, cls.c_str(), name, style, rect.Left, rect.Top, rect.Width(), rect.Height(), parent,
                                nullptr, nullptr, nullptr);
        EXPECT_NE(h, nullptr) << name;
        return h;
    }

    // A window of the spied class; Rect in the parent's client coordinates.
    HWND Make(const char* name, DWORD style, HWND parent = nullptr, TRect rect = {10, 20, 110, 70}, DWORD exStyle = 0,
              int id = 0) {
        HWND h = CreateWindowEx(exStyle, "Spied", name, style, rect.Left, rect.Top, rect.Width(), rect.Height(), parent,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
        EXPECT_NE(h, nullptr) << name;
        return h;
    }

    // The recorded messages of one kind, in order.
    std::vector<wm::testing::MessageSpy::Entry> Only(UINT msg) const {
        std::vector<wm::testing::MessageSpy::Entry> out;
        for (const auto& e : spy.entries())
            if (e.message == msg) out.push_back(e);
        return out;
    }

    wm::testing::HeadlessApp app;
    wm::testing::MessageSpy spy;

private:
    std::vector<WNDPROC> handlers_;
};

inline TRect WindowRect(HWND h) {
    TRect r;
    GetWindowRect(h, &r);
    return r;
}

// A copy of a surface with each pixel made Scale x Scale, for pictures a person looks at.
inline gdi::Bitmap Enlarged(const gdi::Bitmap& from, int scale) {
    gdi::Bitmap big(from.Width() * scale, from.Height() * scale, 32);
    for (int y = 0; y < big.Height(); ++y)
        for (int x = 0; x < big.Width(); ++x) big.SetPixel(x, y, from.GetPixel(x / scale, y / scale));
    return big;
}

inline TRect ClientRect(HWND h) {
    TRect r;
    GetClientRect(h, &r);
    return r;
}

} // namespace wm_test
