// The clipboard: data in several formats at once, shared with other programs through the backend.
//
// A writer opens the clipboard, empties it (which makes it the owner of what follows), puts one block of bytes per
// format and closes it: the formats reach the desktop together when the clipboard is closed, so other programs see
// either the old content or all of the new one. A reader opens it and takes the formats it knows. Formats are the
// standard ones below or numbers handed out by RegisterClipboardFormat for a name (0xC000 and up; the same name,
// without regard to case, gives the same number for the whole run).
//
// The text formats hold their terminating zero: CF_TEXT UTF-8 bytes, CF_UNICODETEXT UTF-16 units (little-endian).
// Either one is offered as the other as well when only one was put.
#pragma once

#include "platform/wm/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace wm {

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_UNICODETEXT = 13;
// Registered formats are numbered from here on.
inline constexpr UINT kFirstRegisteredFormat = 0xC000;

inline constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

// 0 for a missing or empty name, or when the numbers are used up.
UINT RegisterClipboardFormat(const char* name);
// The name of a registered format; empty (and 0) for a standard or unknown one.
std::string GetClipboardFormatName(UINT format);
int GetClipboardFormatName(UINT format, char* buffer, int maxCount);

// False while it is open already (also by the same caller).
bool OpenClipboard(HWND owner);
// Hands what was put since EmptyClipboard to the desktop, all formats at once. False when it was not open.
bool CloseClipboard();
// Drops the content; the opener owns the clipboard from now on. False when it is not open.
bool EmptyClipboard();
// Puts a format's bytes (a second block for one format replaces the first). False when the clipboard is not open
// or was not emptied since it was opened.
bool SetClipboardData(UINT format, std::string data);
// A format's bytes as they are on the clipboard now (what this opener put, once emptied); nothing when the format
// is not there or the clipboard is not open.
std::optional<std::string> GetClipboardData(UINT format);
bool IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
// The formats there, one after the other: 0 gives the first, the last gives 0.
UINT EnumClipboardFormats(UINT format);
HWND GetClipboardOwner();

// One format on the clipboard as the backend exchanges it: the number, the name of a registered format (empty for a
// standard one) and the bytes.
struct ClipboardItem {
    UINT Format = 0;
    std::string Name;
    std::string Data;
};

} // namespace wm
