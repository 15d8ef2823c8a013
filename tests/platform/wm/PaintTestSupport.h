// Shared by the painting tests: windows that paint their client area in one colour each, a record of who painted
// what, and pixel pictures of top-level surfaces.
#pragma once

#include "WmTestSupport.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/testing/PixelGrid.h"
#include "platform/gdi/testing/Png.h"

#include <map>
#include <string>
#include <vector>

namespace wm_test {

using gdi::COLORREF;
using gdi::RGB;

inline constexpr COLORREF kParent = RGB(200, 200, 200);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kGreen = RGB(0, 255, 0);

// Letters of the pictures: '.' is a surface pixel nobody painted (black), 'P' the parent, 'A'/'B'/'C' children.
inline const gdi::testing::Legend kLetters{{gdi::clBlack, '.'},        {gdi::TColor(kParent), 'P'},
                                           {gdi::TColor(kRed), 'A'},   {gdi::TColor(kBlue), 'B'},
                                           {gdi::TColor(kGreen), 'C'}, {gdi::clWhite, 'W'}};

class PaintTest : public WmTest {
protected:
    PaintTest() {
        paintProc_ = MakeWndProc([this](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg != WM_PAINT) return DefWindowProc(h, msg, w, l);
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            gdi::HBRUSH brush = gdi::CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtr(h, GWL_USERDATA)));
            gdi::FillRect(dc, ClientRect(h), brush);
            gdi::DeleteObject(brush);
            painted.push_back(names_[h]);
            paintRects.push_back(ps.rcPaint);
            EndPaint(h, &ps);
            return 0;
        });
        spy.registerClass("Painted", paintProc_);
    }
    ~PaintTest() override { FreeObjectInstance(paintProc_); }

    // A window of the class "Painted" that fills its client area with Color when it paints.
    HWND MakePainted(const char* name, COLORREF color, DWORD style, HWND parent, TRect rect, DWORD exStyle = 0) {
        HWND h = CreateWindowEx(exStyle, "Painted", name, style, rect.Left, rect.Top, rect.Width(), rect.Height(),
                                parent, nullptr, nullptr, nullptr);
        EXPECT_NE(h, nullptr) << name;
        SetWindowLongPtr(h, GWL_USERDATA, static_cast<LONG_PTR>(color));
        names_[h] = name;
        return h;
    }

    // Paints everything that waits and forgets who painted.
    void Settle() {
        app.pump();
        painted.clear();
        paintRects.clear();
    }

    gdi::Bitmap& Surface(HWND top) {
        gdi::Bitmap* s = app.surface(top);
        EXPECT_NE(s, nullptr);
        return *s;
    }

    // Blackens the whole surface, so that a picture shows what was painted afterwards.
    void Blacken(HWND top) { Surface(top).Fill(0); }

    std::vector<std::string> painted; // names in paint order
    std::vector<TRect> paintRects;    // each paint's rcPaint

private:
    WNDPROC paintProc_;
    std::map<HWND, std::string> names_;
};

inline TRect UpdateRect(HWND h) {
    TRect r;
    GetUpdateRect(h, &r, false);
    return r;
}

} // namespace wm_test
