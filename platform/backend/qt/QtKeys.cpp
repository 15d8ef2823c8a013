// Qt's keys as the layer's virtual keys, and the system cursors as Qt's shapes.
#include "platform/backend/qt/QtPrivate.h"

#include <QKeyEvent>

#include <unordered_map>

namespace backend {

namespace {

// X key codes of the right-hand modifiers (evdev numbering + 8), which the platform calls extended keys.
constexpr quint32 QtKeys_RightControl = 105;
constexpr quint32 QtKeys_RightAlt = 108;
// The platform's spare key for a character key the US layout does not have (VK_OEM_8).
constexpr wm::BYTE QtKeys_OtherCharacterKey = 0xDF;

const std::unordered_map<int, wm::BYTE>& QtKeys_KeyTable() {
    static const std::unordered_map<int, wm::BYTE> table = {
        {Qt::Key_Backspace, wm::VK_BACK},
        {Qt::Key_Tab, wm::VK_TAB},
        {Qt::Key_Backtab, wm::VK_TAB},
        {Qt::Key_Clear, wm::VK_CLEAR},
        {Qt::Key_Return, wm::VK_RETURN},
        {Qt::Key_Enter, wm::VK_RETURN},
        {Qt::Key_Shift, wm::VK_SHIFT},
        {Qt::Key_Control, wm::VK_CONTROL},
        {Qt::Key_Alt, wm::VK_MENU},
        {Qt::Key_AltGr, wm::VK_MENU},
        {Qt::Key_Pause, wm::VK_PAUSE},
        {Qt::Key_CapsLock, wm::VK_CAPITAL},
        {Qt::Key_Escape, wm::VK_ESCAPE},
        {Qt::Key_Space, wm::VK_SPACE},
        {Qt::Key_PageUp, wm::VK_PRIOR},
        {Qt::Key_PageDown, wm::VK_NEXT},
        {Qt::Key_End, wm::VK_END},
        {Qt::Key_Home, wm::VK_HOME},
        {Qt::Key_Left, wm::VK_LEFT},
        {Qt::Key_Up, wm::VK_UP},
        {Qt::Key_Right, wm::VK_RIGHT},
        {Qt::Key_Down, wm::VK_DOWN},
        {Qt::Key_Select, wm::VK_SELECT},
        {Qt::Key_Print, wm::VK_SNAPSHOT},
        {Qt::Key_Insert, wm::VK_INSERT},
        {Qt::Key_Delete, wm::VK_DELETE},
        {Qt::Key_Help, wm::VK_HELP},
        {Qt::Key_Meta, wm::VK_LWIN},
        {Qt::Key_Super_L, wm::VK_LWIN},
        {Qt::Key_Super_R, wm::VK_RWIN},
        {Qt::Key_Menu, wm::VK_APPS},
        {Qt::Key_NumLock, wm::VK_NUMLOCK},
        {Qt::Key_ScrollLock, wm::VK_SCROLL},
        {Qt::Key_Semicolon, wm::VK_OEM_1},
        {Qt::Key_Colon, wm::VK_OEM_1},
        {Qt::Key_Equal, wm::VK_OEM_PLUS},
        {Qt::Key_Plus, wm::VK_OEM_PLUS},
        {Qt::Key_Comma, wm::VK_OEM_COMMA},
        {Qt::Key_Less, wm::VK_OEM_COMMA},
        {Qt::Key_Minus, wm::VK_OEM_MINUS},
        {Qt::Key_Underscore, wm::VK_OEM_MINUS},
        {Qt::Key_Period, wm::VK_OEM_PERIOD},
        {Qt::Key_Greater, wm::VK_OEM_PERIOD},
        {Qt::Key_Slash, wm::VK_OEM_2},
        {Qt::Key_Question, wm::VK_OEM_2},
        {Qt::Key_QuoteLeft, wm::VK_OEM_3},
        {Qt::Key_AsciiTilde, wm::VK_OEM_3},
        {Qt::Key_BracketLeft, wm::VK_OEM_4},
        {Qt::Key_BraceLeft, wm::VK_OEM_4},
        {Qt::Key_Backslash, wm::VK_OEM_5},
        {Qt::Key_Bar, wm::VK_OEM_5},
        {Qt::Key_BracketRight, wm::VK_OEM_6},
        {Qt::Key_BraceRight, wm::VK_OEM_6},
        {Qt::Key_Apostrophe, wm::VK_OEM_7},
        {Qt::Key_QuoteDbl, wm::VK_OEM_7},
        // Shifted digits of the US layout are their digit keys.
        {Qt::Key_Exclam, '1'},
        {Qt::Key_At, '2'},
        {Qt::Key_NumberSign, '3'},
        {Qt::Key_Dollar, '4'},
        {Qt::Key_Percent, '5'},
        {Qt::Key_AsciiCircum, '6'},
        {Qt::Key_Ampersand, '7'},
        {Qt::Key_Asterisk, '8'},
        {Qt::Key_ParenLeft, '9'},
        {Qt::Key_ParenRight, '0'},
    };
    return table;
}

// The number pad: with Num Lock its digits and operators, without it the movement keys (which Qt reports as such).
wm::BYTE QtKeys_KeypadKey(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<wm::BYTE>(wm::VK_NUMPAD0 + (key - Qt::Key_0));
    switch (key) {
    case Qt::Key_Asterisk: return wm::VK_MULTIPLY;
    case Qt::Key_Plus: return wm::VK_ADD;
    case Qt::Key_Minus: return wm::VK_SUBTRACT;
    case Qt::Key_Period:
    case Qt::Key_Comma: return wm::VK_DECIMAL;
    case Qt::Key_Slash: return wm::VK_DIVIDE;
    default: return 0;
    }
}

} // namespace

VirtualKey VirtualKeyOf(const QKeyEvent& e) {
    const int key = e.key();
    VirtualKey v;
    const bool keypad = (e.modifiers() & Qt::KeypadModifier) != 0;
    if (keypad) {
        if (wm::BYTE k = QtKeys_KeypadKey(key)) {
            v.vk = k;
            v.extended = k == wm::VK_DIVIDE;
            return v;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        v.vk = static_cast<wm::BYTE>('A' + (key - Qt::Key_A));
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        v.vk = static_cast<wm::BYTE>('0' + (key - Qt::Key_0));
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        v.vk = static_cast<wm::BYTE>(wm::VK_F1 + (key - Qt::Key_F1));
    } else if (auto it = QtKeys_KeyTable().find(key); it != QtKeys_KeyTable().end()) {
        v.vk = it->second;
    } else if (!e.text().isEmpty()) {
        // A letter of another layout: the key by what it types, where that is a letter or digit of ours.
        // Any other character key still types its text (through the layer's WM_CHAR).
        const QChar c = e.text().at(0).toUpper();
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            v.vk = static_cast<wm::BYTE>(c.toLatin1());
        else if (c.unicode() >= 0x20)
            v.vk = QtKeys_OtherCharacterKey;
    }
    switch (v.vk) {
    case wm::VK_CONTROL: v.extended = e.nativeScanCode() == QtKeys_RightControl; break;
    case wm::VK_MENU: v.extended = key == Qt::Key_AltGr || e.nativeScanCode() == QtKeys_RightAlt; break;
    case wm::VK_RETURN: v.extended = keypad; break;
    case wm::VK_PRIOR:
    case wm::VK_NEXT:
    case wm::VK_END:
    case wm::VK_HOME:
    case wm::VK_LEFT:
    case wm::VK_UP:
    case wm::VK_RIGHT:
    case wm::VK_DOWN:
    case wm::VK_INSERT:
    case wm::VK_DELETE: v.extended = !keypad; break;
    case wm::VK_LWIN:
    case wm::VK_RWIN:
    case wm::VK_APPS:
    case wm::VK_NUMLOCK: v.extended = true; break;
    default: break;
    }
    return v;
}

Qt::CursorShape CursorShapeOf(int systemId) {
    switch (systemId) {
    case 32513: return Qt::IBeamCursor;        // IDC_IBEAM
    case 32514: return Qt::WaitCursor;         // IDC_WAIT
    case 32515: return Qt::CrossCursor;        // IDC_CROSS
    case 32516: return Qt::UpArrowCursor;      // IDC_UPARROW
    case 32642: return Qt::SizeFDiagCursor;    // IDC_SIZENWSE
    case 32643: return Qt::SizeBDiagCursor;    // IDC_SIZENESW
    case 32644: return Qt::SizeHorCursor;      // IDC_SIZEWE
    case 32645: return Qt::SizeVerCursor;      // IDC_SIZENS
    case 32646: return Qt::SizeAllCursor;      // IDC_SIZEALL
    case 32648: return Qt::ForbiddenCursor;    // IDC_NO
    case 32649: return Qt::PointingHandCursor; // IDC_HAND
    case 32650: return Qt::BusyCursor;         // IDC_APPSTARTING
    case 32651: return Qt::WhatsThisCursor;    // IDC_HELP
    default: return Qt::ArrowCursor;           // IDC_ARROW, and cursors of the program's own
    }
}

} // namespace backend
