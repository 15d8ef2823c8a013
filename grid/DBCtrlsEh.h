// The data-aware editors of the grid library. This header starts with the number edit's text and value rules
// (TDBNumberEditRulesEh): how a typed text becomes a value, which keys may change it, how its limits and decimal
// places apply, how thousands separators are put in while typing and how a display format yields the edit format.
// The rules know no window and no dataset; the number edit holds one and asks it. Then the check box edit's rules
// for fields that are not Boolean (TDBCheckBoxRulesEh): which field texts mean checked or unchecked and what a
// checked or unchecked box writes. The edits themselves are not here.
#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/vcl/StdCtrls.h"

#include <optional>
#include <string>
#include <string_view>

class TDBNumberEditRulesEh {
public:
    // The locale gives the decimal and thousands separators; it must outlive the rules.
    explicit TDBNumberEditRulesEh(const rtl::TFormatSettings& settings = rtl::FormatSettings());

    // Decimals a value keeps and a typed text may hold; above 37 nothing is rounded.
    unsigned DecimalPlaces = 2;
    // The limits as stored. Equal limits mean none; a minimum above the maximum means only the minimum when the
    // maximum is 0, only the maximum when the minimum is 0, and none otherwise.
    double MinValue = 0;
    double MaxValue = 0;
    // The focused text's format (a display format reduced to "#", ",", "." and "0"); a "," in it groups thousands
    // while the user types.
    std::string EditFormat;
    // 0 disables stepping.
    double Increment = 1;

    // Limits, then rounding to DecimalPlaces (half to even on the scaled value: 0.125 -> 0.12, 0.375 -> 0.38).
    double CheckValue(double value) const;
    // A typed text as StrToFloat reads it: blanks trimmed, thousands separators removed, "." and "," both taken as
    // the decimal point unless the locale uses one of them otherwise.
    std::string TextToValText(std::string_view text) const;
    // The text with thousands separators put in again (when EditFormat groups them); "" and "-" stay as they are.
    std::string ReformatEditText(std::string_view text) const;
    // The caret after a reformat keeps its distance from the end of the text.
    static int CaretAfterReformat(std::string_view oldText, int oldCaret, std::string_view newText);
    // Whether typing key over the selection [selStart, selStart + selLength) of text leaves an acceptable text:
    // a number (or a lone sign) with at most DecimalPlaces decimals, not negative when the limits forbid it.
    bool IsValidChar(std::string_view text, int selStart, int selLength, char key) const;
    // The value of a typed text: nullopt for an empty text, 0 for a lone sign, else the number within the limits
    // and decimals. A text that is no number raises the conversion error.
    std::optional<double> ValueFromText(std::string_view text) const;
    // Up/Down, the wheel and the up/down button: the value one Increment up or down (Increment itself from no
    // value, whichever the direction), within the limits; the value unchanged when Increment is 0.
    std::optional<double> SteppedValue(std::optional<double> value, bool increase) const;

    // The value's unfocused text: through the display format, else as currency, else plainly.
    std::string FormatDisplayText(double value, std::string_view displayFormat, bool currency) const;
    // The focused text of a value: the edit format, reformatted.
    std::string FormatEditText(double value) const;
    // The edit format for a display format, or for currency without one (",#." and the locale's currency decimals).
    std::string EditFormatFor(std::string_view displayFormat, bool currency) const;
    static std::string DisplayFormatToEditFormat(std::string_view format);

private:
    const rtl::TFormatSettings& FSettings;
};

// A check box bound to a field that is not Boolean reads and writes it through two value lists, ValueChecked and
// ValueUnchecked: entries separated by ";" ("Y;Yes;1"), blanks around an entry ignored, compared without regard to
// case. Clicking cycles as vcl::ToggledState says.
struct TDBCheckBoxRulesEh {
    static bool ValueMatch(std::string_view list, std::string_view text);
    // The first entry of a list: what a checked (or unchecked) box writes into the field.
    static std::string FirstValue(std::string_view list);
    // A text in ValueChecked is checked, else one in ValueUnchecked unchecked, anything else grayed.
    static vcl::TCheckBoxState StateOfText(std::string_view text, std::string_view valueChecked,
                                           std::string_view valueUnchecked);
    // The text a checked or unchecked box posts (a grayed one posts no text but Null).
    static std::string PostText(vcl::TCheckBoxState state, std::string_view valueChecked,
                                std::string_view valueUnchecked);
};
