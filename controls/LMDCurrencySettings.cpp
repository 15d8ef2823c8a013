// The currency settings of the masked edit (LMDCurrencySettings.h).
#include "controls/LMDCurrencySettings.h"

#include "controls/LMDBaseEdit.h"
#include "controls/LMDDateFormat.h"
#include "controls/LMDSysInfo.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

#include <array>

namespace {

// The mark can take more than one byte (two in UTF-8), so the code that scans a layout moves on by
// the mark's size() and not by 1.
constexpr std::string_view Currency_SymbolMark = "¤";
constexpr std::string_view Currency_NumberMark = "1,1";

// "¤" is the symbol's mark, "1,1" the number's.
constexpr std::array<const char*, 16> Currency_Negative{"(¤1,1)", "-¤1,1",  "¤-1,1",   "¤1,1-",  "(1,1¤)", "-1,1¤",
                                                        "1,1-¤",  "1,1¤-",  "-1,1 ¤",  "-¤ 1,1", "1,1 ¤-", "¤ 1,1-",
                                                        "¤ -1,1", "1,1- ¤", "(¤ 1,1)", "(1,1 ¤)"};
// A layout's position in these two tables is its mode number, so the order must stay as it is:
// negative mode 8 is "-1,1 ¤" and positive mode 3 is "1,1 ¤".
constexpr std::array<const char*, 4> Currency_Positive{"¤1,1", "1,1¤", "¤ 1,1", "1,1 ¤"};

// The number of the amount: cut (not rounded) to Decimals after the own separator, padded with zeros, grouped;
// without its sign.
std::string Currency_Number(int64_t V, char DecimalSeparator, char ThousandSeparator, int Decimals, int GroupSize) {
    // The amount's shortest exact decimal text (a double would round amounts of more than 15 digits).
    rtl::TFormatSettings fs = LMDFormatSettings();
    // The point is fixed here so that the search below finds it whatever the locale uses. The
    // caller's separator replaces it later.
    fs.DecimalSeparator = '.';
    std::string s = rtl::CurrToStr(rtl::Currency::FromRaw(V), fs);
    if (!s.empty() && s[0] == '-') s.erase(0, 1);
    size_t dot = s.find('.');
    if (dot != std::string::npos) {
        // With two decimals, 1234.5678 becomes "1234.56", and 1.999 becomes "1.99".
        if (s.size() - dot - 1 > static_cast<size_t>(Decimals)) s.resize(dot + 1 + Decimals);
        s[dot] = DecimalSeparator;
    }
    const size_t digits = dot == std::string::npos ? 0 : s.size() - dot - 1;
    if (digits < static_cast<size_t>(Decimals)) {
        if (dot == std::string::npos) {
            // A whole amount has no separator yet. dot is set to the old end of the text, so the
            // grouping below still knows where the whole part stops: "5" becomes "5.00" with dot
            // at 1.
            dot = s.size();
            s += DecimalSeparator;
        }
        s.append(static_cast<size_t>(Decimals) - digits, '0');
    }
    if (GroupSize > 0) {
        const size_t whole = dot == std::string::npos ? s.size() : dot;
        std::string grouped;
        for (size_t i = 0; i < whole; ++i) {
            // The digits still to come decide where a separator goes. For "1234567" in groups of
            // 3, one is put before index 1 (6 left) and one before index 4 (3 left), giving
            // "1,234,567". The test i > 0 prevents a leading separator, as in "123". A group size
            // of 0 skips the grouping.
            if (i > 0 && (whole - i) % static_cast<size_t>(GroupSize) == 0) grouped += ThousandSeparator;
            grouped += s[i];
        }
        s = grouped + s.substr(whole);
    }
    return s;
}

int Currency_StrToInt(int Index) {
    // A text that is not a number raises an exception, which the constructor of
    // TLMDCurrencySettings catches.
    return rtl::StrToInt(LMDGetLocalInfo(Index));
}

} // namespace

const char* LMDNegativeCurrencyLayout(int Mode) {
    // A mode outside the table gives nullptr, and LoadDefaults then keeps the layout it already
    // has.
    return Mode >= 0 && Mode < static_cast<int>(Currency_Negative.size()) ? Currency_Negative[Mode] : nullptr;
}

const char* LMDPositiveCurrencyLayout(int Mode) {
    return Mode >= 0 && Mode < static_cast<int>(Currency_Positive.size()) ? Currency_Positive[Mode] : nullptr;
}

std::string LMDCurrToStr(int64_t V, const std::string& Symbol, const std::string& PositiveFormat,
                         const std::string& NegativeFormat, char DecimalSeparator, char ThousandSeparator, int Decimals,
                         int GroupSize) {
    // Zero uses the positive layout. The number carries no sign, so a minus or brackets come from
    // the layout alone: -12.5 with "$", "(¤1,1)" and two decimals gives "($12.50)".
    const std::string& layout = V >= 0 ? PositiveFormat : NegativeFormat;
    const std::string number = Currency_Number(V, DecimalSeparator, ThousandSeparator, Decimals, GroupSize);
    std::string out;
    // The layout is scanned once from left to right, and inserted text is not scanned again. A
    // symbol that happens to contain "1,1" therefore stays as it is.
    for (size_t i = 0; i < layout.size();) {
        const std::string_view rest = std::string_view(layout).substr(i);
        if (rest.starts_with(Currency_NumberMark)) {
            out += number;
            i += Currency_NumberMark.size();
        } else if (rest.starts_with(Currency_SymbolMark)) {
            out += Symbol;
            i += Currency_SymbolMark.size();
        } else {
            out += layout[i++];
        }
    }
    return out;
}

// ---- settings -----------------------------------------------------------------------------------------------------

TLMDCurrencySettings::TLMDCurrencySettings() {
    // A locale that cannot be read leaves the en-US values: the edit that owns these settings must still come up.
    positive_ = Currency_Positive[0];
    negative_ = Currency_Negative[0];
    symbol_ = "$";
    // LoadDefaults fills the fields one after another. If it fails part-way, those already read
    // keep the locale's values and the others stay as they were.
    try {
        LoadDefaults();
    } catch (const rtl::Exception&) {
    }
}

void TLMDCurrencySettings::DescribeClass(vcl::TClassBuilder& p) {
    using C = TLMDCurrencySettings;
    p.Prop("SystemDefaults", &C::SystemDefaults, &C::SetSystemDefaults);
    // The three strings share one getter and one setter, told apart by the last argument: 0
    // positive layout, 1 negative layout, 2 symbol.
    p.Prop("PositiveFormatStr", &C::GetString, &C::SetString, 0);
    p.Prop("NegativeFormatStr", &C::GetString, &C::SetString, 1);
    p.Prop("Symbol", &C::GetString, &C::SetString, 2);
}

void TLMDCurrencySettings::Assign(vcl::TPersistent* Source) {
    if (auto* s = dynamic_cast<TLMDCurrencySettings*>(Source)) {
        SetSystemDefaults(s->mode_);
        // The values are copied only in user mode. In system mode they come from the locale, which
        // SetSystemDefaults loads when the mode changes.
        if (mode_ == cmUser) {
            symbol_ = s->symbol_;
            decimals_ = s->decimals_;
            decimalSeparator_ = s->decimalSeparator_;
            thousandSeparator_ = s->thousandSeparator_;
            positive_ = s->positive_;
            negative_ = s->negative_;
        }
        return;
    }
    TLMDObject::Assign(Source);
}

void TLMDCurrencySettings::SetSystemDefaults(TLMDCurrencyMode Value) {
    if (Value == mode_) return;
    mode_ = Value;
    // Switching to the system mode overwrites the user's values. Switching to the user mode keeps
    // the current ones as a starting point.
    if (mode_ == cmSystem) LoadDefaults();
}

const std::string& TLMDCurrencySettings::GetString(int Index) const {
    switch (Index) {
    case 0: return positive_;
    case 1: return negative_;
    default: return symbol_;
    }
}

void TLMDCurrencySettings::SetString(int Index, const std::string& Value) {
    std::string* field = Index == 0 ? &positive_ : Index == 1 ? &negative_ : Index == 2 ? &symbol_ : nullptr;
    // An unknown index or an equal value ends here without a Change. GetString differs: it answers
    // an unknown index with the symbol.
    if (!field || *field == Value) return;
    *field = Value;
    Change();
}

void TLMDCurrencySettings::LoadDefaults() {
    symbol_ = LMDGetLocalInfo(13);
    if (const char* layout = LMDNegativeCurrencyLayout(Currency_StrToInt(8))) negative_ = layout;
    if (const char* layout = LMDPositiveCurrencyLayout(Currency_StrToInt(2))) positive_ = layout;
    const std::string grouping = LMDGetLocalInfo(20);
    // Only the size before the first semicolon counts: "3;0" gives 3, and so does "3;2;0". Without
    // a semicolon, find returns npos and the whole text is converted.
    groupSize_ = static_cast<uint8_t>(rtl::StrToInt(grouping.substr(0, grouping.find(';'))));
    decimals_ = static_cast<uint8_t>(Currency_StrToInt(1));
    // Only the first char is kept, and an empty text leaves the separator as it was.
    if (const std::string s = LMDGetLocalInfo(15); !s.empty()) decimalSeparator_ = s[0];
    if (const std::string s = LMDGetLocalInfo(21); !s.empty()) thousandSeparator_ = s[0];
}

std::string TLMDCurrencySettings::toStr(int64_t V) const {
    return LMDCurrToStr(V, symbol_, positive_, negative_, decimalSeparator_, thousandSeparator_, decimals_, groupSize_);
}

int64_t TLMDCurrencySettings::toCur(const std::string& Text) const {
    std::string s = Text;
    // The symbol goes first, because its own characters could be taken for part of the amount: the
    // point in "kr." would count as a decimal separator where that is the point.
    if (!symbol_.empty())
        if (const size_t at = s.find(symbol_); at != std::string::npos) s.erase(at, symbol_.size());
    // The sign: a minus sign anywhere, or the brackets of a negative layout that has them. The text this object
    // writes for a negative amount must read back negative, or an edit that rebuilds its text from the amount would
    // turn "($12.50)" into "$12.50".
    const bool brackets = negative_.find('(') != std::string::npos && s.find('(') != std::string::npos;
    // A minus counts wherever it stands, which covers layouts such as "1,1-¤". Brackets count only
    // if the negative layout uses them: with "-¤1,1", the text "(5)" reads as 5.
    std::string number = s.find('-') != std::string::npos || brackets ? "-" : "";
    // Characters other than digits and the decimal separator are dropped, thousand separators
    // among them. With "$" and the layout "(¤1,1)", "($1,234.50)" becomes "-1234.50".
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            number += s[i];
        else if (s[i] == decimalSeparator_)
            number += '.';
    }
    rtl::TFormatSettings fs = LMDFormatSettings();
    fs.DecimalSeparator = '.';
    rtl::Currency value;
    // A text that cannot be converted, for example one with two decimal separators, gives 0 and
    // raises nothing.
    return rtl::TryStrToCurr(number, value, fs) ? value.Raw : 0;
}

int TLMDCurrencySettings::firstDigitPos(int64_t V) const {
    const std::string& layout = V >= 0 ? positive_ : negative_;
    const size_t at = layout.find('1');
    // The result counts from 1 and is measured in characters, not bytes, as "¤" may take several
    // bytes. In "(¤1,1)" two characters precede the number, so the result is 3, the place of the 1
    // in "($12.50)". A layout without a number gives 0.
    return at == std::string::npos ? 0 : LMDEditCharCount(std::string_view(layout).substr(0, at)) + 1;
}
