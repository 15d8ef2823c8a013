// Rule texts from the filter panel and from .Flt files: both parsers either refuse a text with a conversion error or
// give the shape the rule tests rely on (the tail last, two lists on every paired line), and the rule tests and the
// rule editors' load and compose never fail on what they get.
#include "numbers/RuleText.h"
#include "numbers/U_filter.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

const int kRuleTextFuzz_Ticket[] = {5, 8, 12, 20, 33, 41};

void RuleTextFuzz_CheckPaired(std::string_view text) {
    try {
        PairedRules rules = ParsePairedSpec(text);
        if (rules.empty() || rules.back().size() != 1) std::abort();
        for (size_t i = 0; i + 1 < rules.size(); ++i)
            if (rules[i].size() != 2) std::abort();
        CheckNumberGroups(kRuleTextFuzz_Ticket, rules);
        CheckPositionSum(kRuleTextFuzz_Ticket, rules);
    } catch (const rtl::EConvertError&) {
    }
}

void RuleTextFuzz_CheckList(std::string_view text) {
    try {
        ListRules rules = ParseListSpec(text);
        if (rules.empty() || rules.size() > 101) std::abort();
        CheckMustContain(kRuleTextFuzz_Ticket, rules);
    } catch (const rtl::EConvertError&) {
    }
}

void RuleTextFuzz_CheckEditor(std::string_view text) {
    RuleEditorState state = LoadSpec(text);
    std::string memo;
    for (const auto& line : state.Lines) memo += line + "\r\n";
    try {
        auto composed = ComposeRuleText(memo, state.OrChecked, state.PermitText.value_or(""));
        if (composed && composed->find(";;") != std::string::npos) std::abort();
    } catch (const rtl::EUserMessage&) {
    }
    // The text typed into the memo as it stands: whatever the user types, no line of the rule is dropped.
    auto typed = ComposeRuleText(text, false, "");
    if (typed && typed->find(";;") != std::string::npos) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    RuleTextFuzz_CheckPaired(RuleTextWithoutPermit(text));
    RuleTextFuzz_CheckList(RuleTextWithoutPermit(text));
    RuleTextFuzz_CheckEditor(text);
    return 0;
}
