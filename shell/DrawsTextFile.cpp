// The draws text file (see DrawsTextFile.h).
#include "shell/DrawsTextFile.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

namespace {

// The tokens of a trimmed line, split at every single blank: two blanks in a row give an empty token. Tokens is
// filled anew (kept from line to line, so that a file of millions of lines costs no allocation a line).
void DrawsTextFile_SplitAtBlanks(std::string_view line, std::vector<std::string_view>& tokens) {
    tokens.clear();
    size_t start = 0;
    while (true) {
        size_t blank = line.find(' ', start);
        if (blank == std::string_view::npos) {
            tokens.push_back(line.substr(start));
            return;
        }
        tokens.push_back(line.substr(start, blank - start));
        start = blank + 1;
    }
}

// The line without the control characters and blanks around it, as rtl::Trim cuts them.
std::string_view DrawsTextFile_TrimmedLine(std::string_view line) {
    while (!line.empty() && static_cast<unsigned char>(line.front()) <= ' ') line.remove_prefix(1);
    while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ') line.remove_suffix(1);
    return line;
}

} // namespace

std::string DrawNumberText(std::string_view token, int maxNumber) {
    if (token.empty() || token.size() > 2) return {};
    for (char c : token)
        if (c < '0' || c > '9') return {};
    int value = token.size() == 1 ? token[0] - '0' : (token[0] - '0') * 10 + (token[1] - '0');
    if (value < 1 || value > maxNumber) return {};
    return token.size() == 1 ? "0" + std::string(token) : std::string(token);
}

bool TryDrawDate(std::string_view token, rtl::TDateTime& date) {
    if (!rtl::TryStrToDate(token, date)) return false;
    int year, month, day;
    rtl::DecodeDate(date, year, month, day);
    return year >= 1900 && year <= 9999;
}

std::string FormatDrawLine(const std::vector<std::string>& fieldTexts) {
    std::string line;
    for (const auto& text : fieldTexts) {
        line += text;
        line += ' ';
    }
    return line;
}

bool ForEachDrawLine(std::string_view text, int numberFields, int maxNumber, TDrawsTextError& error,
                     const std::function<void(const TDrawLine&)>& visit) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    TDrawLine draw;
    draw.Numbers.resize(static_cast<size_t>(std::max(numberFields, 0)));
    std::vector<std::string_view> tokens;
    int index = 0;
    // Lines end at CR LF, LF or CR alone, as the framework's string lists split them; the file is walked in place, so
    // a file of millions of blank lines costs nothing beyond its own text.
    for (size_t at = 0; at < text.size(); ++index) {
        // A plain scan: find_first_of asks its set of two characters once for every byte.
        size_t end = at;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        const std::string_view raw = text.substr(at, end - at);
        at = end + 1;
        if (end < text.size() && text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;

        const std::string_view line = DrawsTextFile_TrimmedLine(raw);
        if (line.empty()) continue;
        auto fail = [&](std::string reason) {
            error = {index + 1, std::move(reason)};
            return false;
        };
        DrawsTextFile_SplitAtBlanks(line, tokens);
        if (!TryDrawDate(tokens[0], draw.Date))
            return fail(rtl::Format(rtl::msg::SInvalidDate, rtl::ShortenedInput(tokens[0])));
        int numbers = static_cast<int>(tokens.size()) - 1;
        draw.IgnoredTexts = false;
        if (numbers > numberFields) {
            for (size_t k = static_cast<size_t>(numberFields) + 1; k < tokens.size(); ++k)
                if (!tokens[k].empty()) draw.IgnoredTexts = true;
            numbers = numberFields;
        }
        for (std::string& number : draw.Numbers) number.clear();
        for (int k = 0; k < numbers; ++k) {
            std::string_view token = tokens[static_cast<size_t>(k) + 1];
            if (token.empty()) continue;
            draw.Numbers[static_cast<size_t>(k)] = DrawNumberText(token, maxNumber);
            if (draw.Numbers[static_cast<size_t>(k)].empty())
                return fail(rtl::Format("'%s' is not a number from 1 to %d", rtl::ShortenedInput(token), maxNumber));
        }
        if (visit) visit(draw);
    }
    return true;
}

bool ParseDrawsText(std::string_view text, int numberFields, int maxNumber, std::vector<TDrawLine>& draws,
                    TDrawsTextError& error) {
    draws.clear();
    std::vector<TDrawLine> read;
    if (!ForEachDrawLine(text, numberFields, maxNumber, error, [&](const TDrawLine& draw) { read.push_back(draw); }))
        return false;
    draws = std::move(read);
    return true;
}
