// The draws text file (see DrawsTextFile.h).
#include "shell/DrawsTextFile.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

namespace {

// The tokens of a trimmed line, split at every single blank: two blanks in a row give an empty token.
std::vector<std::string_view> SplitAtBlanks(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t start = 0;
    while (true) {
        size_t blank = line.find(' ', start);
        if (blank == std::string_view::npos) {
            tokens.push_back(line.substr(start));
            return tokens;
        }
        tokens.push_back(line.substr(start, blank - start));
        start = blank + 1;
    }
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

bool ParseDrawsText(std::string_view text, int numberFields, int maxNumber, std::vector<TDrawLine>& draws,
                    TDrawsTextError& error) {
    draws.clear();
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    rtl::TStringList lines;
    lines.SetText(text);
    std::vector<TDrawLine> read;
    auto fail = [&](int index, std::string reason) {
        error = {index + 1, std::move(reason)};
        return false;
    };
    for (int i = 0; i < lines.Count(); ++i) {
        std::string line = rtl::Trim(lines[i]);
        if (line.empty()) continue;
        auto tokens = SplitAtBlanks(line);
        TDrawLine draw;
        if (!TryDrawDate(tokens[0], draw.Date))
            return fail(i, rtl::Format(rtl::msg::SInvalidDate, rtl::ShortenedInput(tokens[0])));
        int numbers = static_cast<int>(tokens.size()) - 1;
        if (numbers > numberFields)
            return fail(i,
                        rtl::Format("the line holds %d numbers, a drawing of this game has %d", numbers, numberFields));
        draw.Numbers.assign(numberFields, std::string());
        for (int k = 0; k < numbers; ++k) {
            std::string_view token = tokens[k + 1];
            if (token.empty()) continue;
            draw.Numbers[k] = DrawNumberText(token, maxNumber);
            if (draw.Numbers[k].empty())
                return fail(i, rtl::Format("'%s' is not a number from 1 to %d", rtl::ShortenedInput(token), maxNumber));
        }
        read.push_back(std::move(draw));
    }
    draws = std::move(read);
    return true;
}
