// Helpers that several windows share (see Generalunit.h).
#include "shell/Generalunit.h"

#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Desktop.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/Graphics.h"

#include <algorithm>

// Answers path and screen queries, reads number lines of fixed length and resets a canvas before
// printing. For a ticket file, FirstLineLength gives the record length and ParseNumberLine turns
// one record's text into integers in a vector the caller owns. A token it refuses goes to
// Generalunit_TokenError, which quotes it in the exception and does not return.
std::string GetAppPath() {
    return rtl::ApplicationDir();
}

std::string GetScreenResolution() {
    const rtl::TScreenSize size = rtl::PrimaryScreenSize();
    return rtl::IntToStr(size.Width) + "*" + rtl::IntToStr(size.Height);
}

std::string RemoveSpaces(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(result), [](char c) { return c != ' '; });
    return result;
}

int FirstLineLength(std::string_view fileName) {
    // A line of 15 numbers takes 3 * 15 + 4 = 49 bytes and fits; one of 16 takes 52, so its line
    // feed is not seen and the result is 0.
    const std::string head = rtl::ReadFileHead(fileName, 51);
    for (size_t i = 0; i < head.size(); ++i) {
        if (head[i] == '\0') return 0;
        // The index counts from 0, the result from 1: a line of six numbers has its line feed at
        // index 21 and gives 22.
        if (head[i] == '\n') return static_cast<int>(i) + 1;
    }
    return 0;
}

namespace {

bool Generalunit_EndsLine(char c) {
    return c == '\n' || c == '\0';
}
bool Generalunit_EndsToken(char c) {
    return c == ' ' || c == '\r';
}

// The refused token: from its first byte to the next separator or the end of what may be read.
[[noreturn]] void Generalunit_TokenError(const char* text, int start, int length) {
    int end = start;
    const int far = start + static_cast<int>(rtl::QuotedInputBytes) + 1; // enough to show that it goes on
    while (end < length && end < far && !Generalunit_EndsLine(text[end]) && !Generalunit_EndsToken(text[end])) ++end;
    std::string_view token(text + start, static_cast<size_t>(end - start));
    throw rtl::EConvertError(rtl::Format(rtl::msg::SInvalidInteger, rtl::ShortenedInput(token)));
}

} // namespace

void ParseNumberLine(const char* text, int length, std::vector<int>& numbers) {
    numbers.clear();
    constexpr int kTokenBytes = 3;
    int tokenStart = 0, tokenLength = 0, tokenValue = 0;
    int previous = 0;
    // A separate flag is needed because 0 is also a value that a token can have.
    bool hasPrevious = false;
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        // A token still open at the line feed is dropped: "05 12" and a line feed give only 5.
        if (Generalunit_EndsLine(c)) return;
        if (Generalunit_EndsToken(c)) {
            if (tokenLength > 0) {
                previous = tokenValue;
                hasPrevious = true;
            } else if (!hasPrevious) {
                Generalunit_TokenError(text, i, length);
            }
            // "05 12 " followed by CR gives 5, 12 and 12: the CR closes an empty token, which
            // repeats the 12.
            numbers.push_back(previous);
            tokenLength = tokenValue = 0;
            tokenStart = i + 1;
            continue;
        }
        // The length test comes before the digit is added, so tokenValue stays at 999 or less and
        // cannot overflow. Values appended before the error remain in numbers.
        if (c < '0' || c > '9' || tokenLength == kTokenBytes) Generalunit_TokenError(text, tokenStart, length);
        tokenValue = tokenValue * 10 + (c - '0');
        ++tokenLength;
    }
}

void StartPrintCanvas(vcl::TCanvas& Canvas, const std::string& FontName, int FontSize) {
    vcl::TFont& font = *Canvas.Font();
    font.SetName(FontName);
    font.SetSize(FontSize);
    font.SetColor(gdi::clBlack);
    font.SetStyle({});
    Canvas.Brush()->SetColor(gdi::clWhite);
    Canvas.Brush()->SetStyle(vcl::bsSolid);
    Canvas.Pen()->SetColor(gdi::clBlack);
    Canvas.Pen()->SetStyle(vcl::psSolid);
    Canvas.Pen()->SetWidth(1);
    // Copy mode draws in the pen's own colour; another mode left behind would mix it with what is
    // already on the page.
    Canvas.Pen()->SetMode(vcl::pmCopy);
}
