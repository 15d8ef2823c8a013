// What the standard control classes share (StdControlsPrivate.h): notifications, colours from the parent, the
// default font, disabled text, the clipboard's text and UTF-8 stepping.
#include "platform/wm/StdControlsPrivate.h"

#include "platform/gdi/Draw.h"
#include "platform/wm/Clipboard.h"
#include "platform/wm/Paint.h"

namespace wm::detail {

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
}

int ControlId(HWND hwnd) {
    return static_cast<int>(GetWindowLongPtr(hwnd, GWL_ID));
}

void Notify(HWND to, HWND control, int id, WORD code) {
    if (to) SendMessage(to, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

gdi::HBRUSH ControlColors(HWND parent, HWND control, UINT msg, HDC dc) {
    LRESULT answer = 0;
    if (parent) answer = SendMessage(parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    if (!answer) answer = DefWindowProc(control, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    return reinterpret_cast<gdi::HBRUSH>(answer);
}

gdi::HFONT DefaultControlFont() {
    return static_cast<gdi::HFONT>(gdi::GetStockObject(gdi::DEFAULT_GUI_FONT));
}

int FontLineHeight(gdi::HFONT font) {
    HDC dc = gdi::CreateCompatibleDC(nullptr);
    gdi::SelectObject(dc, font ? font : DefaultControlFont());
    gdi::TEXTMETRIC tm;
    gdi::GetTextMetrics(dc, &tm);
    gdi::DeleteDC(dc);
    return tm.tmHeight;
}

LRESULT PaintMessage(HWND hwnd, UINT msg, WPARAM wParam, const std::function<void(HDC)>& paint) {
    // A WM_PAINT that brings a DC (a control painting itself through its class's painting) draws into that DC, as
    // the system's controls do; only one without begins and ends a paint of its own.
    PAINTSTRUCT ps;
    const bool own = msg == WM_PAINT && wParam == 0;
    HDC dc = own ? BeginPaint(hwnd, &ps) : reinterpret_cast<HDC>(wParam);
    if (dc) {
        const int saved = gdi::SaveDC(dc);
        paint(dc);
        gdi::RestoreDC(dc, saved);
    }
    if (own) EndPaint(hwnd, &ps);
    return 0;
}

void DrawDisabledText(HDC dc, std::string_view text, TRect rect, UINT format) {
    const int mode = gdi::SetBkMode(dc, gdi::TRANSPARENT);
    const COLORREF color = gdi::GetTextColor(dc);
    TRect shifted = rect;
    gdi::OffsetRect(shifted, 1, 1);
    gdi::SetTextColor(dc, gdi::GetSysColor(gdi::COLOR_3DHILIGHT));
    gdi::DrawText(dc, text, &shifted, format);
    gdi::SetTextColor(dc, gdi::GetSysColor(gdi::COLOR_3DSHADOW));
    gdi::DrawText(dc, text, &rect, format);
    gdi::SetTextColor(dc, color);
    gdi::SetBkMode(dc, mode);
}

std::optional<std::string> ClipboardText(HWND owner) {
    if (!OpenClipboard(owner)) return std::nullopt;
    std::optional<std::string> text = GetClipboardData(CF_TEXT);
    CloseClipboard();
    // The text format holds its terminating zero.
    if (text) text->resize(std::string_view(text->c_str()).size());
    return text;
}

void SetClipboardText(HWND owner, const std::string& text) {
    if (!OpenClipboard(owner)) return;
    EmptyClipboard();
    SetClipboardData(CF_TEXT, text + '\0');
    CloseClipboard();
}

size_t CharLength(std::string_view text, size_t pos) {
    if (pos >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[pos]);
    size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    // A cut-off or malformed sequence counts byte by byte.
    for (size_t i = 1; i < n; ++i)
        if (pos + i >= text.size() || (static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 1;
    return n;
}

size_t PrevCharStart(std::string_view text, size_t pos) {
    if (pos == 0) return 0;
    pos = std::min(pos, text.size());
    size_t start = pos - 1;
    for (size_t back = 0; back < 3 && start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80; ++back)
        --start;
    return start + CharLength(text, start) == pos ? start : pos - 1;
}

} // namespace wm::detail
