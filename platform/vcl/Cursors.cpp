// Cursor names.
#include "platform/vcl/Cursors.h"

#include "platform/wm/Input.h"

#include <limits>
#include <map>

namespace vcl {

namespace {
// crSizeAll and crSize are both -22, so the number alone cannot tell them apart. crSizeAll stands
// first, and a search by number that takes the first match writes that name; keep this order.
const TIdentMapEntry Cursors_Table[] = {
    {crDefault, "crDefault"},
    {crArrow, "crArrow"},
    {crCross, "crCross"},
    {crIBeam, "crIBeam"},
    {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},
    {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},
    {crHourGlass, "crHourGlass"},
    {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},
    {crHSplit, "crHSplit"},
    {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"},
    {crSQLWait, "crSQLWait"},
    {crNo, "crNo"},
    {crAppStart, "crAppStart"},
    {crHelp, "crHelp"},
    {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
    {crNone, "crNone"},
    {crSize, "crSize"},
};
} // namespace

TIdentMap CursorIdents() {
    return Cursors_Table;
}

bool CursorToIdent(int Cursor, std::string& Ident) {
    return IntToIdent(Cursor, Ident, Cursors_Table);
}

// Cursor is written only when the name is found. The cast loses nothing, because the values in the
// table are all small cursor numbers.
bool IdentToCursor(std::string_view Ident, int& Cursor) {
    int64_t v;
    if (!IdentToInt(Ident, v, Cursors_Table)) return false;
    Cursor = static_cast<int>(v);
    return true;
}

std::string CursorToString(TCursor Cursor) {
    std::string name;
    return CursorToIdent(Cursor, name) ? name : std::to_string(Cursor);
}

// The name is tried first, then the number: "crHandPoint" and " -21 " both give -21.
TCursor StringToCursor(std::string_view S) {
    std::string text = rtl::Trim(S);
    int cursor;
    if (IdentToCursor(text, cursor)) return static_cast<TCursor>(cursor);
    int v = rtl::StrToInt(text);
    // TCursor has 16 bits, so the cast below would turn 40000 into -25536. Such a number raises
    // the error instead, quoting the text as it was passed in, before trimming.
    if (v < std::numeric_limits<TCursor>::min() || v > std::numeric_limits<TCursor>::max())
        throw rtl::EConvertError(rtl::Format(rtl::msg::SInvalidInteger, std::string(S)));
    return static_cast<TCursor>(v);
}

namespace {

// The system cursor that shows a cursor number (the framework's own pictures for dragging and splitting are the
// nearest system ones); crNone shows none.
wm::HCURSOR Cursors_SystemCursorHandle(TCursor cursor) {
    // Numbers without a case of their own keep the arrow, among them crDefault, crDrag,
    // crMultiDrag and positive numbers nobody registered.
    const char* id = wm::IDC_ARROW;
    switch (cursor) {
    case crNone: return nullptr;
    case crCross: id = wm::IDC_CROSS; break;
    case crIBeam: id = wm::IDC_IBEAM; break;
    case crSizeNESW: id = wm::IDC_SIZENESW; break;
    case crSizeNS:
    // crVSplit belongs to a bar that moves up and down, hence the north-south arrows; crHSplit
    // below gets the west-east ones.
    case crVSplit: id = wm::IDC_SIZENS; break;
    case crSizeNWSE: id = wm::IDC_SIZENWSE; break;
    case crSizeWE:
    case crHSplit: id = wm::IDC_SIZEWE; break;
    case crUpArrow: id = wm::IDC_UPARROW; break;
    case crHourGlass:
    case crSQLWait: id = wm::IDC_WAIT; break;
    case crNoDrop:
    case crNo: id = wm::IDC_NO; break;
    case crAppStart: id = wm::IDC_APPSTARTING; break;
    case crHelp: id = wm::IDC_HELP; break;
    case crHandPoint: id = wm::IDC_HAND; break;
    case crSizeAll: id = wm::IDC_SIZEALL; break;
    default: break;
    }
    return wm::LoadCursor(nullptr, id);
}

// The map is built on first use, so a registration made while other static objects are being
// constructed still finds it ready.
std::map<TCursor, wm::HCURSOR>& Cursors_Registered() {
    static std::map<TCursor, wm::HCURSOR> cursors;
    return cursors;
}

TCursor Cursors_ScreenCursor = crDefault;

} // namespace

// Registrations are looked up first, so a handle registered under a built-in number, even crNone,
// replaces the system's picture.
wm::HCURSOR CursorHandle(TCursor Cursor) {
    auto it = Cursors_Registered().find(Cursor);
    if (it != Cursors_Registered().end()) return it->second;
    return Cursors_SystemCursorHandle(Cursor);
}

// A later handle for the same number replaces the earlier one. The map holds bare handles and
// destroys none, so replacing or erasing an entry leaves the old cursor to whoever made it.
void RegisterCursor(TCursor Cursor, wm::HCURSOR Handle) {
    if (Handle)
        Cursors_Registered()[Cursor] = Handle;
    else
        Cursors_Registered().erase(Cursor);
}

TCursor ScreenCursor() {
    return Cursors_ScreenCursor;
}

// This only stores the number; no cursor is changed on screen here.
void SetScreenCursor(TCursor Cursor) {
    Cursors_ScreenCursor = Cursor;
}

} // namespace vcl
