// The key state and TranslateMessage: what a key types, from the backend's text for the key or the US layout; the
// start and the completion of the input method's compositions.
#include "platform/wm/Input.h"

#include "platform/wm/InputRecord.h"
#include "platform/wm/Queue.h"

#include <cstring>
#include <vector>

namespace wm {

using namespace detail;

namespace {

// Bit 0x80 of a key's byte means down and becomes the sign bit of the result, so callers can test
// for a value below 0 as the list box does; bit 0x01 is the toggle. A byte of 0x81 gives 0x8001. A
// code outside 0..255 answers 0 instead of reading past the table.
short Keyboard_StateOf(const BYTE* keys, int vk) {
    if (vk < 0 || vk > 255) return 0;
    short v = 0;
    if (keys[vk] & 0x80) v = static_cast<short>(0x8000);
    if (keys[vk] & 0x01) v = static_cast<short>(v | 0x0001);
    return v;
}

// Does no range check: the index has to be 0..255, which a BYTE or a VK_ constant meets.
bool Keyboard_Down(const BYTE* keys, int vk) {
    return (keys[vk] & 0x80) != 0;
}

// The code points of a UTF-8 text (a broken sequence gives nothing from there on).
std::vector<uint32_t> Keyboard_CodePoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length of the sequence; 0 marks a byte that
        // can't start one, such as a stray continuation byte.
        int n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (!n || i + static_cast<size_t>(n) > text.size()) break;
        // The mask drops the length bits and each further byte adds six. The bytes E2 82 AC start
        // as 0x2, grow to 0x82 and end as 0x20AC.
        uint32_t cp = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

// What a key types on the US layout with the given key state; 0 when nothing.
uint32_t Keyboard_UsCharacter(BYTE vk, const BYTE* keys) {
    const bool shift = Keyboard_Down(keys, VK_SHIFT), ctrl = Keyboard_Down(keys, VK_CONTROL),
               alt = Keyboard_Down(keys, VK_MENU);
    // Caps Lock counts by its toggle bit, not by whether the key is held.
    const bool caps = (keys[VK_CAPITAL] & 0x01) != 0;
    if (ctrl && alt) return 0; // the layout has nothing on AltGr
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives 1 to 26: Ctrl+C is 'C' - 'A' + 1 = 3.
        if (ctrl) return static_cast<uint32_t>(vk - 'A' + 1);
        // Shift and Caps Lock cancel each other out, so both together give the small letter.
        return (shift != caps) ? vk : static_cast<uint32_t>(vk - 'A' + 'a');
    }
    if (vk >= '0' && vk <= '9') {
        if (ctrl) return 0;
        // Indexed by the digit, hence ')' for 0 comes first; Shift+2 finds '@'.
        static const char shifted[] = ")!@#$%^&*(";
        return shift ? static_cast<uint32_t>(shifted[vk - '0']) : vk;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return ctrl ? 0 : static_cast<uint32_t>('0' + vk - VK_NUMPAD0);
    struct Oem {
        BYTE vk;
        // A control value of 0 means that the key types nothing with Ctrl; 27 to 29 carry on after
        // the 26 of Ctrl+Z.
        char plain, shifted, control;
    };
    static const Oem oem[] = {
        {VK_OEM_1, ';', ':', 0},     {VK_OEM_PLUS, '=', '+', 0},   {VK_OEM_COMMA, ',', '<', 0},
        {VK_OEM_MINUS, '-', '_', 0}, {VK_OEM_PERIOD, '.', '>', 0}, {VK_OEM_2, '/', '?', 0},
        {VK_OEM_3, '`', '~', 0},     {VK_OEM_4, '[', '{', 27},     {VK_OEM_5, '\\', '|', 28},
        {VK_OEM_6, ']', '}', 29},    {VK_OEM_7, '\'', '"', 0},     {VK_MULTIPLY, '*', '*', 0},
        {VK_ADD, '+', '+', 0},       {VK_SUBTRACT, '-', '-', 0},   {VK_DECIMAL, '.', '.', 0},
        {VK_DIVIDE, '/', '/', 0},
    };
    // Ctrl wins over Shift, and a key found here returns even when its answer is 0.
    for (const Oem& o : oem)
        if (o.vk == vk) return static_cast<uint32_t>(ctrl ? o.control : shift ? o.shifted : o.plain);
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return ctrl ? 10u : 13u;
    case VK_BACK: return ctrl ? 127u : 8u;
    case VK_TAB: return ctrl ? 0u : 9u;
    case VK_ESCAPE: return 27;
    case VK_CANCEL: return ctrl ? 3u : 0u;
    default: return 0;
    }
}

} // namespace

// Answers from the state as of the input the loop has taken, so a handler sees the keys as they
// were for its message even when later input is already waiting.
short GetKeyState(int vk) {
    return Keyboard_StateOf(In().syncKeys, vk);
}

short GetAsyncKeyState(int vk) {
    return Keyboard_StateOf(In().asyncKeys, vk);
}

bool GetKeyboardState(BYTE* state256) {
    if (!state256) return false;
    std::memcpy(state256, In().syncKeys, 256);
    return true;
}

// Changes both tables so that the two key queries agree on the toggle; the down bit stays as it
// was.
void SetKeyToggle(BYTE vk, bool on) {
    InputState& s = In();
    for (BYTE* keys : {s.syncKeys, s.asyncKeys}) keys[vk] = static_cast<BYTE>((keys[vk] & ~0x01) | (on ? 1 : 0));
}

// The result says whether this was a key message, not whether a character came of it: a key
// release answers true and posts nothing.
bool TranslateMessage(const MSG* msg) {
    if (!msg) return false;
    const UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN) return m == WM_KEYUP || m == WM_SYSKEYUP;
    const BYTE vk = static_cast<BYTE>(msg->wParam);
    InputState& s = In();
    const UINT charMsg = m == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    std::vector<uint32_t> chars;
    // The backend's text counts for the key as it was pressed; Ctrl turns letters into control characters as
    // everywhere.
    const std::string& text = s.keyText[vk];
    // Without a stored text, with Ctrl held, or when the key is no longer down in the loop's
    // state, the US layout decides.
    if (!text.empty() && Keyboard_Down(s.syncKeys, vk) && !Keyboard_Down(s.syncKeys, VK_CONTROL))
        chars = Keyboard_CodePoints(text);
    else if (uint32_t c = Keyboard_UsCharacter(vk, s.syncKeys))
        chars.push_back(c);
    // One message per code point, whole in wParam and not split into UTF-16 units; each carries
    // the key press's lParam.
    for (uint32_t c : chars) PostMessage(msg->hwnd, charMsg, c, msg->lParam);
    return true;
}

void InputMethodComposing(bool Started) {
    if (const HWND focus = In().focus)
        PostMessage(focus, Started ? WM_IME_STARTCOMPOSITION : WM_IME_ENDCOMPOSITION, 0, 0);
}

// The backend is asked by top-level window, but the characters go to the given window. Without
// composed text no message is sent, not even the one that ends the composition.
void CompleteComposition(HWND hwnd) {
    Window* w = Lookup(hwnd);
    Window* top = w ? TopLevelOf(w) : nullptr;
    if (!top) return;
    const std::string text = B().CompleteComposition(top->handle);
    if (text.empty()) return;
    // Sent rather than posted, so the window has handled the whole text before this function
    // returns.
    for (uint32_t c : Keyboard_CodePoints(text)) SendMessage(hwnd, WM_CHAR, c, 1);
    SendMessage(hwnd, WM_IME_ENDCOMPOSITION, 0, 0);
}

} // namespace wm
