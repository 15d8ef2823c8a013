// Rule editor text composition (see RuleText.h).
#include "numbers/RuleText.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"

namespace {

// A plain message box carries the application's title.
[[noreturn]] void RuleText_PermitFormatError() {
    throw rtl::EUserMessage("Morvenna", PermitWrongFormatError);
}

} // namespace

RuleEditorState LoadSpec(std::string_view ruleText) {
    RuleEditorState state;
    if (rtl::Trim(ruleText).empty()) return state;

    std::string_view rest = ruleText;
    for (auto semicolon = rest.find(';'); semicolon != std::string_view::npos; semicolon = rest.find(';')) {
        state.Lines.emplace_back(rest.substr(0, semicolon));
        rest.remove_prefix(semicolon + 1);
    }
    if (auto colon = rest.find(':'); colon != std::string_view::npos) rest.remove_prefix(colon + 1);

    if (rest == "**") {
        state.PermitText = "";
        return state;
    }
    if (auto bar = rest.find('|'); bar != std::string_view::npos) rest.remove_prefix(bar + 1);
    state.OrChecked = true;
    state.PermitEnabled = true;
    state.PermitText = std::string(rest);
    return state;
}

std::optional<std::string> ComposeRuleText(std::string_view memoText, bool orChecked, std::string_view permitText) {
    const std::string permit = rtl::Trim(permitText);
    int permitted = 0;
    if (orChecked && !rtl::TryStrToInt(permit, permitted)) RuleText_PermitFormatError();

    // An empty line would end the rule where the parser reads it, and drop every line after it; blank lines are
    // therefore not written, and L counts what is. A ";" typed in a memo line ends a rule line as well (the editor
    // shows the pieces as lines the next time), so each piece is a line of its own and "1=5;" adds no empty one.
    rtl::TStringList memo;
    memo.SetText(memoText);
    std::string text;
    int lines = 0;
    for (int i = 0; i < memo.Count(); ++i) {
        const std::string memoLine = memo[i];
        std::string_view rest = memoLine;
        for (;;) {
            const size_t semicolon = rest.find(';');
            std::string line = rtl::Trim(rest.substr(0, semicolon));
            if (!line.empty()) {
                text += line + ";";
                ++lines;
            }
            if (semicolon == std::string_view::npos) break;
            rest.remove_prefix(semicolon + 1);
        }
    }
    if (lines == 0) return std::nullopt;

    text += ":";
    if (!orChecked) return text + "**";

    // Counts below 0 could never be parsed back, so more wrong lines than lines is refused like a malformed count.
    if (permitted < 0 || permitted > lines) RuleText_PermitFormatError();
    std::string counts;
    for (int k = 0; k <= permitted; ++k) counts += (k ? " " : "") + rtl::IntToStr(lines - k);
    return text + counts + "|" + permit;
}
