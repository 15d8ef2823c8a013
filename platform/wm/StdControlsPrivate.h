// Private to the standard control classes (StdControls.h): the state each class keeps in the window record, and the
// drawing and notification helpers they share.
#pragma once

#include "platform/gdi/Dc.h"
#include "platform/wm/Procedures.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"
#include "platform/wm/WindowRecord.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace wm::detail {

using gdi::COLORREF;

// The state of a control class's window, or null when the window has none of that class (a procedure called on a
// window it did not make). The caller holds it for the length of the message, so a handler that destroys the
// window does not free it underneath.
template <class T> std::shared_ptr<T> DataOf(HWND hwnd) {
    Window* w = Lookup(hwnd);
    return w ? std::dynamic_pointer_cast<T>(w->controlData) : nullptr;
}

template <class T> std::shared_ptr<T> AttachData(HWND hwnd) {
    Window* w = Lookup(hwnd);
    if (!w) return nullptr;
    auto data = std::make_shared<T>();
    w->controlData = data;
    return data;
}

DWORD StyleOf(HWND hwnd);
// The control's identifier (its GWL_ID).
int ControlId(HWND hwnd);

// WM_COMMAND with the control's identifier and the code, sent to the window the control reports to (its parent).
void Notify(HWND to, HWND control, int id, WORD code);
inline void NotifyParent(HWND control, WORD code) {
    Notify(GetParent(control), control, ControlId(control), code);
}

// Sends WM_CTLCOLOR<kind> to Parent for the control, which sets the DC's colours; the brush to fill with (the
// system's when the answer is none).
gdi::HBRUSH ControlColors(HWND parent, HWND control, UINT msg, HDC dc);

// The font a control draws with until WM_SETFONT gives it one, and the height of a font's lines.
gdi::HFONT DefaultControlFont();
int FontLineHeight(gdi::HFONT font);

// WM_PAINT (into BeginPaint's DC) and WM_PRINTCLIENT (into the DC it brings) through one painter, with the DC's
// state put back afterwards.
LRESULT PaintMessage(HWND hwnd, UINT msg, WPARAM wParam, const std::function<void(HDC)>& paint);

// Text of a disabled control in the classic look: the highlight colour one pixel down and right, the shadow colour
// over it.
void DrawDisabledText(HDC dc, std::string_view text, TRect rect, UINT format);

// The clipboard's text for cutting, copying and pasting in edit fields (nothing when it holds no text, or when the
// clipboard is open elsewhere).
std::optional<std::string> ClipboardText(HWND owner);
void SetClipboardText(HWND owner, const std::string& text);

// The length in bytes of the UTF-8 character that starts at Text[Pos] (1 for a stray byte), and the start of the
// character before Pos.
size_t CharLength(std::string_view text, size_t pos);
size_t PrevCharStart(std::string_view text, size_t pos);

// Registered by Initialize.
void RegisterButtonClass();
void RegisterEditClass();
void RegisterListBoxClasses();
void RegisterComboBoxClass();
void RegisterMonthCalClass();

// The list box procedure (the combo box drives its list through it).
LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace wm::detail
