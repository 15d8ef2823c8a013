// Cursor names.
#include "platform/vcl/Cursors.h"

#include <limits>

namespace vcl {

namespace {
const TIdentMapEntry kCursors[] = {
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
    return kCursors;
}

bool CursorToIdent(int Cursor, std::string& Ident) {
    return IntToIdent(Cursor, Ident, kCursors);
}

bool IdentToCursor(std::string_view Ident, int& Cursor) {
    int64_t v;
    if (!IdentToInt(Ident, v, kCursors)) return false;
    Cursor = static_cast<int>(v);
    return true;
}

std::string CursorToString(TCursor Cursor) {
    std::string name;
    return CursorToIdent(Cursor, name) ? name : std::to_string(Cursor);
}

TCursor StringToCursor(std::string_view S) {
    std::string text = rtl::Trim(S);
    int cursor;
    if (IdentToCursor(text, cursor)) return static_cast<TCursor>(cursor);
    int v = rtl::StrToInt(text);
    if (v < std::numeric_limits<TCursor>::min() || v > std::numeric_limits<TCursor>::max())
        throw rtl::EConvertError(rtl::Format(rtl::msg::SInvalidInteger, std::string(S)));
    return static_cast<TCursor>(v);
}

} // namespace vcl
