// Cursor numbers (TCursor) and their names: what descriptions store for a cursor property declared with
// .Idents(CursorIdents()) ("Cursor = crHandPoint"). Negative numbers are the system's cursors; a program may
// register cursors of its own under positive numbers.
#pragma once

#include "platform/vcl/System.h"
#include "platform/wm/Types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vcl {

using TCursor = int16_t;

inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;
inline constexpr TCursor crSize = crSizeAll; // the older name, read but never written

TIdentMap CursorIdents();
bool CursorToIdent(int Cursor, std::string& Ident);
bool IdentToCursor(std::string_view Ident, int& Cursor);
// The name, else the number in decimal.
std::string CursorToString(TCursor Cursor);
// A name, else a decimal number in the cursor range; anything else raises EConvertError
// "'%s' is not a valid integer value".
TCursor StringToCursor(std::string_view S);

// Cursors by number: the cursor registered for a number (a program registers its own under positive numbers; a
// built-in number may be given another picture), else the system cursor that shows a built-in number (the
// framework's own pictures for dragging and splitting are the nearest system ones), else the arrow; crNone shows
// none. Registering a null handle drops the registration.
wm::HCURSOR CursorHandle(TCursor Cursor);
void RegisterCursor(TCursor Cursor, wm::HCURSOR Handle);
// The screen cursor: crDefault lets each control show its own; any other number shows over every window of the
// program (an hourglass during a long operation).
TCursor ScreenCursor();
void SetScreenCursor(TCursor Cursor);

} // namespace vcl
