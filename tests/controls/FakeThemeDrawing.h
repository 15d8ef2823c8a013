// A stand-in for the visual-styles library while it lives: themes available and active, and a theme for every
// class asked that draws each part in plain colours of its own and notes what it was asked to draw (class, part,
// state, rectangle). The scroll-bar parts look like a themed bar: a pale track, bluish arrow buttons with a dark
// arrow, a bluish thumb with a darker frame, and a striped gripper; each of them lighter when hot, darker when
// pressed and grey when disabled.
#pragma once

#include "controls/LMDXPStyles.h"
#include "platform/gdi/Dc.h"

#include <set>
#include <string>
#include <vector>

namespace controls_test {

class FakeThemeDrawing {
public:
    struct Call {
        std::string themeClass;
        int part, state;
        gdi::TRect rect;
    };

    FakeThemeDrawing()
        : available_(XPThemesAvailable), active_(IsThemeActive), open_(OpenThemeData), close_(CloseThemeData),
          draw_(DrawThemeBackground) {
        Calls().clear();
        XPThemesAvailable = true;
        IsThemeActive = +[] { return true; };
        OpenThemeData = +[](wm::HWND, const char* ClassList) -> HTHEME {
            // The handle is the interned class name, so that drawing knows which class it draws.
            return const_cast<std::string*>(&*Classes().insert(ClassList).first);
        };
        CloseThemeData = +[](HTHEME) -> int32_t { return 0; };
        DrawThemeBackground =
            +[](HTHEME Theme, gdi::HDC Dc, int Part, int State, const gdi::TRect* Rect, const gdi::TRect*) -> int32_t {
            const std::string& themeClass = *static_cast<std::string*>(Theme);
            Calls().push_back({themeClass, Part, State, *Rect});
            if (themeClass == "SCROLLBAR") DrawScrollBarPart(Dc, Part, State, *Rect);
            return 0;
        };
    }
    ~FakeThemeDrawing() {
        XPThemesAvailable = available_;
        IsThemeActive = active_;
        OpenThemeData = open_;
        CloseThemeData = close_;
        DrawThemeBackground = draw_;
    }
    FakeThemeDrawing(const FakeThemeDrawing&) = delete;
    FakeThemeDrawing& operator=(const FakeThemeDrawing&) = delete;

    static std::vector<Call>& Calls() {
        static std::vector<Call> calls;
        return calls;
    }

    // The colours the parts are drawn in. State 1 normal, 2 hot, 3 pressed, 4 disabled (arrow buttons: the state
    // within each group of four).
    static gdi::COLORREF TrackColour(int State) {
        return State == 4 ? gdi::RGB(244, 244, 244) : gdi::RGB(236, 240, 250);
    }
    static gdi::COLORREF FaceColour(int State) {
        switch ((State - 1) % 4) {
        case 1: return gdi::RGB(196, 214, 255);
        case 2: return gdi::RGB(128, 156, 230);
        case 3: return gdi::RGB(222, 222, 222);
        default: return gdi::RGB(172, 194, 244);
        }
    }
    static gdi::COLORREF FrameColour() { return gdi::RGB(88, 110, 170); }
    static gdi::COLORREF GripColour() { return gdi::RGB(238, 243, 255); }
    static gdi::COLORREF ArrowColour(int State) {
        return (State - 1) % 4 == 3 ? gdi::RGB(160, 160, 160) : gdi::RGB(40, 56, 110);
    }

private:
    static std::set<std::string>& Classes() {
        static std::set<std::string> classes;
        return classes;
    }

    static void Fill(gdi::HDC Dc, const gdi::TRect& R, gdi::COLORREF Colour) {
        gdi::HBRUSH brush = gdi::CreateSolidBrush(Colour);
        gdi::FillRect(Dc, R, brush);
        gdi::DeleteObject(brush);
    }
    static void Frame(gdi::HDC Dc, const gdi::TRect& R, gdi::COLORREF Colour) {
        gdi::HBRUSH brush = gdi::CreateSolidBrush(Colour);
        gdi::FrameRect(Dc, R, brush);
        gdi::DeleteObject(brush);
    }

    // Parts: 1 arrow button, 2/3 thumb, 4/6 track, 8/9 gripper (horizontal/vertical).
    static void DrawScrollBarPart(gdi::HDC Dc, int Part, int State, const gdi::TRect& R) {
        switch (Part) {
        case 4:
        case 6: Fill(Dc, R, TrackColour(State)); break;
        case 2:
        case 3:
            Fill(Dc, R, FaceColour(State));
            Frame(Dc, R, FrameColour());
            break;
        case 8:
        case 9:
            // Stripes across the thumb, every other line.
            for (int i = Part == 8 ? R.Left : R.Top; i < (Part == 8 ? R.Right : R.Bottom); i += 2)
                Fill(Dc, Part == 8 ? gdi::TRect{i, R.Top, i + 1, R.Bottom} : gdi::TRect{R.Left, i, R.Right, i + 1},
                     GripColour());
            break;
        case 1: {
            Fill(Dc, R, FaceColour(State));
            Frame(Dc, R, FrameColour());
            // A small arrow in the middle: up, down, left or right by the group of four.
            const int direction = (State - 1) / 4;
            const int cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2;
            for (int i = 0; i < 4; ++i) {
                gdi::TRect line;
                switch (direction) {
                case 0: line = {cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i}; break;
                case 1: line = {cx - i, cy + 1 - i, cx + i + 1, cy + 2 - i}; break;
                case 2: line = {cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1}; break;
                default: line = {cx + 1 - i, cy - i, cx + 2 - i, cy + i + 1}; break;
                }
                Fill(Dc, line, ArrowColour(State));
            }
            break;
        }
        default: break;
        }
    }

    bool available_;
    bool (*active_)();
    HTHEME (*open_)(wm::HWND, const char*);
    int32_t (*close_)(HTHEME);
    int32_t (*draw_)(HTHEME, gdi::HDC, int, int, const gdi::TRect*, const gdi::TRect*);
};

} // namespace controls_test
