// The runtime's core: the exception hierarchy with the framework's messages, Format, the string helpers in the
// 1-based semantics the program counts in, and integer/float conversion.
// Dates live in DateTime.h, files and folders in Files.h, string lists and streams in Classes.h.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rtl {

// ---- exceptions ------------------------------------------------------------------------------------------------

// Root of every error the program and its libraries raise; Message is the text the exception display shows.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }
    std::string Message;
};

// The silent exception: ends the current command without any display.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};
[[noreturn]] void Abort();

class EConvertError : public Exception {
    using Exception::Exception;
};
class EInOutError : public Exception {
    using Exception::Exception;
};
class EOSError : public Exception {
    using Exception::Exception;
};
class EOutOfMemory : public Exception {
    using Exception::Exception;
};
class EListError : public Exception {
    using Exception::Exception;
};
class EStringListError : public Exception {
    using Exception::Exception;
};
class EStreamError : public Exception {
    using Exception::Exception;
};
class EFileStreamError : public EStreamError {
    using EStreamError::EStreamError;
};
class EFCreateError : public EFileStreamError {
    using EFileStreamError::EFileStreamError;
};
class EFOpenError : public EFileStreamError {
    using EFileStreamError::EFileStreamError;
};
class EReadError : public EStreamError {
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
    using EStreamError::EStreamError;
};
class EInvalidOperation : public Exception {
    using Exception::Exception;
};
class EInvalidArgument : public Exception {
    using Exception::Exception;
};
// A call of an operation that a base class only declares.
class EAbstractError : public Exception {
    using Exception::Exception;
};

// The framework's message texts, used exactly.
namespace msg {
inline constexpr const char* SInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* SInvalidFloat = "'%s' is not a valid floating point value";
inline constexpr const char* SInvalidDate = "'%s' is not a valid date";
inline constexpr const char* SInvalidTime = "'%s' is not a valid time";
inline constexpr const char* SDateEncodeError = "Invalid argument to date encode";
inline constexpr const char* SListIndexError = "List index out of bounds (%d)";
inline constexpr const char* SAbstractError = "Abstract Error";
inline constexpr const char* SDuplicateString = "String list does not allow duplicates";
inline constexpr const char* SSortedListError = "Operation not allowed on sorted string list";
inline constexpr const char* SFCreateError = "Cannot create file %s";
inline constexpr const char* SFOpenError = "Cannot open file %s";
inline constexpr const char* SReadError = "Stream read error";
inline constexpr const char* SWriteError = "Stream write error";
inline constexpr const char* SMemoryStreamError = "Out of memory while expanding memory stream";
// The file errors with the file and the system's reason: a full disk or a read-only folder says so.
inline constexpr const char* SFCreateErrorEx = "Cannot create file \"%s\". %s";
inline constexpr const char* SFOpenErrorEx = "Cannot open file \"%s\". %s";
inline constexpr const char* SFWriteErrorEx = "Stream write error: the file \"%s\" could not be written. %s";
} // namespace msg

// The system's text for an error number ("No space left on device"), with a full stop.
std::string SysErrorMessage(int errorCode);

// ---- Format ----------------------------------------------------------------------------------------------------

// One argument of Format: an integer, a float or a text.
using FormatArg = std::variant<int64_t, double, std::string>;

struct FormatArgs {
    FormatArgs() = default;
    template <class... T> FormatArgs(const T&... values) { (Add(values), ...); }
    void Add(int v) { Items.emplace_back(int64_t{v}); }
    void Add(unsigned v) { Items.emplace_back(int64_t{v}); }
    void Add(long v) { Items.emplace_back(int64_t{v}); }
    void Add(unsigned long v) { Items.emplace_back(static_cast<int64_t>(v)); }
    void Add(long long v) { Items.emplace_back(int64_t{v}); }
    void Add(unsigned long long v) { Items.emplace_back(static_cast<int64_t>(v)); }
    void Add(double v) { Items.emplace_back(v); }
    void Add(float v) { Items.emplace_back(double{v}); }
    void Add(const char* v) { Items.emplace_back(std::string(v)); }
    void Add(std::string_view v) { Items.emplace_back(std::string(v)); }
    void Add(const std::string& v) { Items.emplace_back(v); }
    void Add(char v) { Items.emplace_back(std::string(1, v)); }
    // A pointer, for %p.
    void Add(const void* v) { Items.emplace_back(static_cast<int64_t>(reinterpret_cast<uintptr_t>(v))); }
    std::vector<FormatArg> Items;
};

// The framework's Format: %s %d %u %x %X %f %e %g %n %m (money) %p %%, with "-", width and ".precision". %p writes
// a pointer (or an integer) as upper-case hexadecimal digits, two for each byte of a pointer.
// A directive whose argument is missing or of the wrong kind raises EConvertError.
std::string FormatV(std::string_view format, const FormatArgs& args);
template <class... T> std::string Format(std::string_view format, const T&... values) {
    return FormatV(format, FormatArgs(values...));
}

// ---- strings (1-based, byte-wise; the program's texts are ASCII where it counts positions) ---------------------

// Position of the first Sub in S counting from 1, 0 when absent (also for an empty Sub).
int Pos(std::string_view sub, std::string_view s);
// Count characters from the 1-based Index; out-of-range parts are clipped, never an error.
std::string Copy(std::string_view s, int index, int count);
void Delete(std::string& s, int index, int count);
void Insert(std::string_view sub, std::string& s, int index);
inline int Length(std::string_view s) {
    return static_cast<int>(s.size());
}

// Trim removes every character up to and including the blank (control characters too) at both ends.
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string UpperCase(std::string_view s); // ASCII letters only
std::string LowerCase(std::string_view s);
int CompareStr(std::string_view a, std::string_view b);  // <0, 0, >0, case-sensitive
int CompareText(std::string_view a, std::string_view b); // ASCII case-blind
bool SameText(std::string_view a, std::string_view b);
std::string StringOfChar(char c, int count);
std::string QuotedStr(std::string_view s);
// Input quoted in a message, cut to a readable length: texts longer than MaxBytes keep their first MaxBytes bytes
// (never half a UTF-8 character) followed by "...". A 10 MB token in a file never becomes a 10 MB message. Control
// bytes but the tab (a NUL among them, which would end the message) and bytes of no UTF-8 character show as "\xNN";
// the characters that turn the direction of the text around, that break the line (U+2028, U+2029) or that show as
// nothing (every format character and every default-ignorable one of Unicode: U+061C, U+200B, U+200E, U+202E, U+FEFF,
// the tag characters U+E0001 and U+E0020 to U+E007F, variation selectors...) and the C1 controls (U+0080 to U+009F) as
// "U+NNNN". The joiners U+200C and U+200D show as they are between letters, where scripts need them.
inline constexpr size_t QuotedInputBytes = 40;
std::string ShortenedInput(std::string_view s, size_t maxBytes = QuotedInputBytes);
// A name quoted in a message (a file's or a folder's, a game's title, a catalogue entry): shown whole, with what
// ShortenedInput escapes escaped as it does, so that a name cannot turn the rest of its message around, break its line
// or hide a part of itself. Ordinary names (blanks, accented letters, other scripts) show as they are.
std::string ShownName(std::string_view s);

enum TReplaceFlags : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern, unsigned flags);

// ---- numbers -----------------------------------------------------------------------------------------------------

std::string IntToStr(int64_t value);
std::string IntToHex(int64_t value, int digits);

// Accepts optional blanks around an optional sign and decimal digits (leading zeros allowed) that fit in 32 bits;
// any other text raises EConvertError "'<text>' is not a valid integer value".
int StrToInt(std::string_view s);
int64_t StrToInt64(std::string_view s);
int StrToIntDef(std::string_view s, int defaultValue);
bool TryStrToInt(std::string_view s, int& value);
bool TryStrToInt64(std::string_view s, int64_t& value);

// Floats use "." as decimal separator (the fixed locale).
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
std::string FloatToStr(double value); // 15 significant digits, general form
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
// Format patterns of the form "0.00", "#,##0.0", "0.###", "0%" and "0.00E+00".
std::string FormatFloat(std::string_view pattern, double value);
double StrToFloat(std::string_view s);
bool TryStrToFloat(std::string_view s, double& value);

// ---- the session's locale ------------------------------------------------------------------------------------------

// Whether the session's locale (LC_ALL, else LC_CTYPE, else LANG, the first one set) is Chinese, Japanese or Korean:
// the languages whose text an input method composes. Read at each call. The program's own formats keep the fixed
// en-US table whatever the session says.
bool SysLocaleFarEast();

} // namespace rtl
