// The text side of the three rule editors (Number Groups, Must Contain Numbers, Sum (Specify Position)): a stored
// rule text split into the editor's memo lines and OR setting, and those joined back into a rule text on Save.
// No window here: the dialogs hand in their controls' texts and show what comes out.
//
// The stored form: each rule line followed by ";", then ":" and the tail: "**" when every line must hold, or with the
// OR setting on and N permitted wrong lines the accepted counts L, L-1, ..., L-N, then "|" and N
// ("1-3=15 21 23;1=7 8;:2 1|1"). The N after "|" only restores the editor; the parsers never see it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What LoadSpec sets in the editor.
struct RuleEditorState {
    std::vector<std::string> Lines;        // the memo lines, as stored (not trimmed)
    bool OrChecked = false;                // "Use Logical Condition 'OR'"
    bool PermitEnabled = false;            // the permitted-wrong spin edit
    std::optional<std::string> PermitText; // its new text; none leaves the edit's text as it is
};

// Splits a stored rule text. An empty (or blank) text gives no lines with OR off; the tail "**" gives OR off and an
// empty permit text; any other tail gives OR on with the text after its first "|" (the whole tail without one).
RuleEditorState LoadSpec(std::string_view ruleText);

// The rule text Save writes, from the memo's text and the OR controls. A ";" inside a memo line splits it into two
// rule lines; blank lines are left out, and L counts the lines written. Returns nothing when the memo holds no rule
// line: the editor then closes and writes nothing. With OR on, the trimmed permit text must be a whole number from 0 to
// L; otherwise rtl::EUserMessage "Permit wrong: Format error!" is raised and nothing is written.
std::optional<std::string> ComposeRuleText(std::string_view memoText, bool orChecked, std::string_view permitText);

// The message of a permitted-wrong text that is no whole number or out of range.
inline constexpr const char* PermitWrongFormatError = "Permit wrong: Format error!";
