// The masked edit (LMDCustomMaskEdit.h): the class, the number, money and time types, typed reads and writes, the
// suffix, the stored "DateTime" value, and the number routines. The mask language lives in LMDCustomMaskEdit_Mask.cpp
// and the date mode in LMDCustomMaskEdit_Date.cpp.
#include "controls/LMDCustomMaskEdit.h"

#include "controls/LMDApplication.h"
#include "platform/rtl/FormatNumbers.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Clipboard.h"
#include "platform/wm/Input.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Messages.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace vcl;

namespace {

// The value of a digit character in bases up to 36 (either case); -1 for another character.
int MaskEdit_DigitValue(char32_t C) {
    if (C >= '0' && C <= '9') return static_cast<int>(C - '0');
    if (C >= 'A' && C <= 'Z') return static_cast<int>(C - 'A') + 10;
    if (C >= 'a' && C <= 'z') return static_cast<int>(C - 'a') + 10;
    return -1;
}

// The -1 for a character that is no digit fails the first test, a digit too large for the base the
// second: '8' is refused in base 8, 'F' is taken in base 16.
bool MaskEdit_IsBaseDigit(char32_t C, int Base) {
    const int d = MaskEdit_DigitValue(C);
    return d >= 0 && d < Base;
}

[[noreturn]] void MaskEdit_NotAnInteger(std::string_view Text) {
    throw rtl::EConvertError(rtl::Format(rtl::msg::SInvalidInteger, std::string(Text)));
}

int64_t MaskEdit_Clamp64(double X) {
    // Converting a double outside the 64-bit range is undefined in C++, so the ends are caught
    // first. NaN needs its own test because it fails both comparisons. The upper constant is 2^63
    // as a double, the first value that no longer fits.
    if (std::isnan(X)) return 0;
    if (X >= 9223372036854775807.0) return INT64_MAX;
    if (X <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(X);
}

// The digits of a value with a fraction in a base: the whole part, then up to 15 fraction digits, no trailing zeros.
std::string MaskEdit_FloatToBase(double X, int Base, char DecimalSeparator) {
    // The sign is put aside and added at the end. In base 16, 10.625 gives the whole part "A" and
    // then 0.625 * 16 = 10, again "A", so the result is "A.A".
    const bool negative = X < 0;
    X = std::fabs(X);
    double whole = std::floor(X);
    double fraction = X - whole;
    std::string s = LMDGetBaseString(Base, MaskEdit_Clamp64(whole));
    std::string digits;
    for (int i = 0; i < 15 && fraction > 0; ++i) {
        fraction *= Base;
        const int d = static_cast<int>(std::floor(fraction));
        fraction -= d;
        digits += d < 10 ? static_cast<char>('0' + d) : static_cast<char>('A' + d - 10);
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (!digits.empty()) s += DecimalSeparator + digits;
    // A tiny negative value can lose all its digits; it then reads "0" and not "-0".
    return negative && s != "0" ? "-" + s : s;
}

int MaskEdit_Count(std::string_view S, char C) {
    return static_cast<int>(std::count(S.begin(), S.end(), C));
}

} // namespace

// ---- number routines ----------------------------------------------------------------------------------------------

int64_t LMDGetDecimalValue(int Base, std::string_view Text) {
    // Base 10 follows the rules of rtl::StrToInt64. In the other bases below, an empty text or a
    // lone minus gives 0, and any character that is no digit of the base raises EConvertError.
    if (Base == 10) return rtl::StrToInt64(Text);
    std::string_view s = Text;
    const bool negative = !s.empty() && s.front() == '-';
    if (negative) s.remove_prefix(1);
    // Summed as the magnitude: a negative value reaches one further than a positive one.
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    uint64_t sum = 0;
    for (char c : s) {
        const int d = MaskEdit_DigitValue(static_cast<unsigned char>(c));
        if (d < 0 || d >= Base) MaskEdit_NotAnInteger(Text);
        // The bound is tested before multiplying, since the product itself could overflow. In base
        // 16 "7FFFFFFFFFFFFFFF" is the largest positive text and "8000000000000000" raises, while
        // the same digits behind a minus pass.
        if (sum > (limit - static_cast<uint64_t>(d)) / static_cast<uint64_t>(Base)) MaskEdit_NotAnInteger(Text);
        sum = sum * static_cast<uint64_t>(Base) + static_cast<uint64_t>(d);
    }
    if (!negative) return static_cast<int64_t>(sum);
    // The magnitude 2^63 has no positive counterpart in int64_t, so it is answered directly
    // instead of being negated.
    return sum == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t>(sum);
}

double LMDGetDecimalFloatValue(int Base, std::string_view Text, char DecimalSeparator) {
    std::string s(Text);
    // Texts in the middle of typing are accepted: an empty text and "-" read as 0, and "-.5"
    // becomes "-0.5".
    if (s.empty() || s == "-") s = "0";
    if (s.size() > 1 && s[0] == '-' && s[1] == DecimalSeparator) s.insert(1, "0");
    const size_t dot = s.find(DecimalSeparator);
    const std::string whole = s.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    // The sign is taken from the text, because the whole part of "-0.5" converts to 0 and loses
    // it.
    const bool negative = !whole.empty() && whole[0] == '-';
    const double value = whole.empty() || whole == "-" ? 0.0 : static_cast<double>(LMDGetDecimalValue(Base, whole));
    // The fraction's digits as one integer over base^n: one rounding instead of one per digit. Digits past the 18th
    // change nothing a double can hold.
    uint64_t numerator = 0;
    double denominator = 1;
    for (size_t i = 0; i < fraction.size(); ++i) {
        const int d = MaskEdit_DigitValue(static_cast<unsigned char>(fraction[i]));
        if (d < 0 || d >= Base) throw rtl::EConvertError(rtl::Format(rtl::msg::SInvalidFloat, std::string(Text)));
        // In base 10 this takes 18 digits and skips the rest. The first 12 are taken in any base:
        // 36^12 is about 4.7e18 and still fits 64 bits. Skipped digits have already been tested,
        // so a wrong character far back still raises.
        if (i >= 12 && denominator * Base > 1e18) continue;
        numerator = numerator * static_cast<uint64_t>(Base) + static_cast<uint64_t>(d);
        denominator *= Base;
    }
    const double part = static_cast<double>(numerator) / denominator;
    // The fraction has to move away from zero: "-1.5" is -1 - 0.5. In base 16 "1.8" is 1 + 8/16 =
    // 1.5.
    return negative ? value - part : value + part;
}

double LMDGetDecimalFloatValue(int Base, std::string_view Text) {
    return LMDGetDecimalFloatValue(Base, Text, LMDFormatSettings().DecimalSeparator);
}

std::string LMDGetBaseString(int Base, int64_t N) {
    if (N == 0) return "0";
    Base = std::clamp(Base, 2, 36);
    // Negating in unsigned arithmetic also works for INT64_MIN, whose magnitude does not fit
    // int64_t.
    uint64_t magnitude = N < 0 ? ~static_cast<uint64_t>(N) + 1 : static_cast<uint64_t>(N);
    std::string digits;
    while (magnitude > 0) {
        const int d = static_cast<int>(magnitude % static_cast<uint64_t>(Base));
        digits += d < 10 ? static_cast<char>('0' + d) : static_cast<char>('A' + d - 10);
        magnitude /= static_cast<uint64_t>(Base);
    }
    // The digits were collected lowest first, so the sign goes on last and the reversal brings it
    // to the front: -255 in base 16 is collected as "FF-" and comes out as "-FF".
    if (N < 0) digits += '-';
    std::reverse(digits.begin(), digits.end());
    return digits;
}

double LMDIntPower(double X, int N) {
    // An exponent of 0 or below leaves the loop unentered and gives 1.
    double r = 1;
    for (int i = 0; i < N; ++i) r *= X;
    return r;
}

std::string LMDClearTS(std::string_view Text) {
    // This is the separator of the shared format settings, not the one of the currency settings.
    // With ',' as the separator, "1,234.5" becomes "1234.5".
    const char ts = LMDFormatSettings().ThousandSeparator;
    std::string out;
    for (char c : Text)
        if (c != ts) out += c;
    return out;
}

// ---- life ---------------------------------------------------------------------------------------------------------

TLMDCustomMaskEdit::TLMDCustomMaskEdit(TComponent* AOwner)
    : TLMDCustomEdit(AOwner), decimalSeparator_(LMDFormatSettings().DecimalSeparator), dateFormat_(new TLMDDateFormat),
      currency_(new TLMDCurrencySettings) {
    dateFormat_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    dateFormat_->OnFormatChange = TNotifyEvent(this, &TLMDCustomMaskEdit::DateFormatChange);
    dateFormat_->OnFormatChanged = TNotifyEvent(this, &TLMDCustomMaskEdit::DateFormatChanged);
    currency_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
}

TLMDCustomMaskEdit::~TLMDCustomMaskEdit() {
    // The handlers set in the constructor hold this edit, so they are taken off before its parts
    // are destroyed.
    dateFormat_->OnChange = nullptr;
    dateFormat_->OnFormatChange = nullptr;
    dateFormat_->OnFormatChanged = nullptr;
    currency_->OnChange = nullptr;
}

void TLMDCustomMaskEdit::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_CHAR, &TLMDCustomMaskEdit::WMChar);
    p.Message(wm::WM_KILLFOCUS, &TLMDCustomMaskEdit::WMKillFocus);
    p.Message(wm::WM_SETFOCUS, &TLMDCustomMaskEdit::WMSetFocus);
    // This event is registered for the class itself, while the properties in Publish appear only
    // where a descendant names them.
    p.Prop("OnValidationError", &TLMDCustomMaskEdit::OnValidationError);
}

void TLMDCustomMaskEdit::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    using C = TLMDCustomMaskEdit;
    for (std::string_view name : Names) {
        if (name == "MaskType") {
            p.Prop("MaskType", &C::MaskType, &C::SetMaskType).Default(meMask);
        } else if (name == "Mask") {
            p.Prop("Mask", &C::Mask, &C::SetMask);
        } else if (name == "NumberBase") {
            p.Prop("NumberBase", &C::NumberBase, &C::SetNumberBase).Default(10);
        } else if (name == "BlankChar") {
            p.Prop<C>(
                 "BlankChar", [](const C& e) { return LMDEditChar(e.BlankChar()); },
                 [](C& e, const std::string& v) {
                     // The property is text in the stream, but only its first character counts; an
                     // empty text leaves the present blank character. Going through TLMDEditText
                     // counts characters and not bytes.
                     TLMDEditText t;
                     t.SetText(v);
                     if (t.GetLength() > 0) e.SetBlankChar(t.CharAt(1));
                 })
                .Default(std::string("_"));
        } else if (name == "Decimals") {
            p.Prop<C>(
                 "Decimals", [](const C& e) { return e.Decimals(); }, [](C& e, int v) { e.SetDecimals(v); })
                .Default(1);
        } else if (name == "DateFormat") {
            p.Prop("DateFormat", &C::DateFormat, &C::SetDateFormat);
        } else if (name == "CurrencySettings") {
            p.Prop("CurrencySettings", &C::CurrencySettings, &C::SetCurSet);
        } else if (name == "Suffix") {
            p.Prop("Suffix", &C::Suffix, &C::SetSuffix);
        } else if (name == "OnUserRule") {
            p.Prop("OnUserRule", &C::OnUserRule);
        } else {
            TLMDCustomEdit::Publish(p, {name});
        }
    }
}

void TLMDCustomMaskEdit::GetChange(TObject* Sender) {
    TLMDBaseEdit::GetChange(Sender);
}

void TLMDCustomMaskEdit::DoValidationError() {
    OnValidationError(this);
}

void TLMDCustomMaskEdit::Loaded() {
    TLMDCustomEdit::Loaded();
    const bool floatType = maskType_ == meFloat || maskType_ == meFloatFixed || maskType_ == meFloatNumber;
    if (floatType && !mask_.empty()) {
        // A text that does not read as a number gets its first character that is no digit of the base (up to the
        // second-last one) replaced by the decimal separator.
        const std::string pure = GetPureText();
        bool reads = true;
        try {
            // The value is thrown away; only whether the text can be read matters. With '.' as the
            // decimal separator, "12;5" does not read and is turned into "12.5" below.
            LMDGetDecimalFloatValue(numberBase_, LMDClearTS(pure), decimalSeparator_);
        } catch (const rtl::Exception&) {
            reads = false;
        }
        if (!reads && pure.size() >= 2) {
            std::string repaired = pure;
            for (size_t i = 0; i + 1 < repaired.size(); ++i) {
                if (!MaskEdit_IsBaseDigit(static_cast<unsigned char>(repaired[i]), numberBase_)) {
                    repaired[i] = decimalSeparator_;
                    break;
                }
            }
            SetText(repaired + GetSuffix());
        }
    }
    // A mask edit starts from the bare mask after loading, whatever text was set before.
    if (maskType_ == meMask) SetText(literalChars());
    if (maskType_ == meDate) {
        dateKeys_ = 0;
        dateMonth_ = 0;
        // SetMaskType switches selecting on again when the edit leaves the date type.
        SetSelectionEnabled(false);
    }
    if (currency_->SystemDefaults() == cmSystem) {
        try {
            // The amount has to be read while the old settings still describe the text, and is
            // written again with the new ones. When the text cannot be read, toCur raises before
            // LoadDefaults, so settings and text both stay as they are.
            const int64_t amount = currency_->toCur(GetPureText());
            currency_->LoadDefaults();
            if (maskType_ == meCurrency) SetText(currency_->toStr(amount));
        } catch (const rtl::Exception&) {
        }
    }
}

// ---- settings -----------------------------------------------------------------------------------------------------

void TLMDCustomMaskEdit::SetMaskType(TLMDMaskType Value) {
    if (Value == maskType_) return;
    maskType_ = Value;
    if (Value != meDate) SetSelectionEnabled(true);
    // A conversion that fails here is reported through DoValidationError and not raised to the
    // caller; maskType_ already holds the new type then.
    try {
        switch (Value) {
        case meFloatFixed:
            // The fixed, number and currency types are decimal only: the base is put back to 10
            // here, and SetNumberBase refuses to change it while one of them is set. The old text
            // is replaced by a formatted zero.
            numberBase_ = 10;
            SetText(MaskEdit_FloatText(0, rtl::ffFixed) + GetSuffix());
            break;
        case meFloatNumber:
            numberBase_ = 10;
            SetText(MaskEdit_FloatText(0, rtl::ffNumber) + GetSuffix());
            break;
        case meCurrency:
            numberBase_ = 10;
            SetText(currency_->toStr(0));
            break;
        case meDate: MaskEdit_SetDateType(); break;
        case meTime: {
            rtl::TDateTime t = 0;
            const std::string pure = GetPureText();
            // A text that already reads as a time is kept. One that does not is reported and
            // replaced by the present time, and an empty text takes the present time without a
            // report.
            if (!pure.empty() && !rtl::TryStrToTime(pure, t, LMDFormatSettings())) DoValidationError();
            if (pure.empty() || !rtl::TryStrToTime(pure, t, LMDFormatSettings()))
                SetText(rtl::FormatDateTime(LMDFormatSettings().LongTimeFormat, LMDNow(), LMDFormatSettings()));
            break;
        }
        case meMask: SetText(literalChars()); break;
        case meInteger:
        case meWord:
        case meFloat: SetText("0" + GetSuffix()); break;
        case meNone: break;
        }
    } catch (const rtl::Exception&) {
        DoValidationError();
    }
}

void TLMDCustomMaskEdit::SetMask(const std::string& Value) {
    if (Value == mask_) return;
    // The positions are worked out before mask_ changes, so an exception from reading them leaves
    // the old mask in place.
    positions_ = MaskEdit_ReadPositions(Value);
    mask_ = Value;
    if (maskType_ == meMask) SetText(literalChars());
}

void TLMDCustomMaskEdit::SetNumberBase(TLMDNumberBase Value) {
    if (maskType_ == meFloatFixed || maskType_ == meFloatNumber || maskType_ == meCurrency) return;
    // Values outside the range are moved to its ends: 1 becomes 2, 40 becomes 36. The text is not
    // rewritten, so "10" entered in base 10 reads as 16 once the base is 16.
    numberBase_ = std::clamp(Value, 2, 36);
}

void TLMDCustomMaskEdit::SetBlankChar(char32_t Value) {
    if (Value == blankChar_ || Value == 0) return;
    const char32_t old = blankChar_;
    // The new character has to be in place before the text is touched, because the ChangedText
    // call at the end checks the text against the mask with it.
    blankChar_ = Value;
    if (maskType_ == meMask) {
        // The blanks of the text take the new character, so that the text still fits the mask.
        std::string s;
        const std::u32string chars = LMDEditChars(Model().Text());
        for (size_t i = 0; i < chars.size(); ++i) {
            // A literal of the mask that happens to equal the old blank character is no blank and
            // stays. isLiteral counts from 1, the loop from 0.
            const char32_t c = chars[i];
            s += LMDEditChar(c == old && !isLiteral(static_cast<int>(i) + 1) ? Value : c);
        }
        // A quiet assignment skips the mask check and holds back the change events; ChangedText(1)
        // below then does both once.
        MaskEdit_Assign(s, true);
    }
    ChangedText(1);
}

void TLMDCustomMaskEdit::SetInteger(int Index, int Value) {
    if (Index != DecimalsIndex) {
        TLMDBaseEdit::SetInteger(Index, Value);
        return;
    }
    // The edit and its currency settings share one number of decimals, held between 0 and 18.
    // ChangedText then formats the number and currency types again with it.
    decimals_ = std::clamp(Value, 0, 18);
    currency_->SetDecimals(decimals_);
    ChangedText(1);
}

void TLMDCustomMaskEdit::SetDouble(int Index, double Value) {
    // Index 1 is the lower limit and 2 the upper. The limit not being set gives way, so that they
    // never cross: with 0 and 10, a new minimum of 20 makes both 20.
    if (Index == 1) {
        minimum_ = Value;
        if (minimum_ > maximum_) maximum_ = Value;
    } else if (Index == 2) {
        maximum_ = Value;
        if (maximum_ < minimum_) minimum_ = Value;
    }
}

// ---- suffix and text ----------------------------------------------------------------------------------------------

std::string TLMDCustomMaskEdit::GetSuffix() const {
    // The types listed show no suffix, but suffix_ keeps its value and appears again when a type
    // that uses it sets its text.
    switch (maskType_) {
    case meCurrency:
    case meDate:
    case meTime:
    case meMask: return {};
    default: return suffix_;
    }
}

int TLMDCustomMaskEdit::PureLength() const {
    // Lengths are counted in characters, not bytes: "12 kg" with the suffix " kg" has 5 - 3 = 2. A
    // text shorter than the suffix gives 0 and not a negative length.
    return std::max(0, GetLength() - LMDEditCharCount(GetSuffix()));
}

std::string TLMDCustomMaskEdit::GetPureText() const {
    return Copy(1, PureLength());
}

void TLMDCustomMaskEdit::SetSuffix(const std::string& Value) {
    // The number must be read before suffix_ changes, since GetPureText cuts off as many
    // characters as the current suffix has. With a shorter new suffix, part of the old one would
    // stay in the number.
    const std::string pure = GetPureText();
    suffix_ = Value;
    SetText(pure + GetSuffix());
}

void TLMDCustomMaskEdit::SetText(const std::string& Value) {
    // ChangedText puts this text back when the mask refuses the new one.
    previousText_ = Text();
    TLMDCustomEdit::SetText(Value);
}

void TLMDCustomMaskEdit::MaskEdit_Assign(const std::string& S, bool Quiet) {
    // The old flags are kept and restored, so that an assignment inside another one does not end
    // the outer one's state. While assigning_ is set, ChangedText skips the formatting for the
    // type, which would otherwise call itself again through MaskEdit_Normalize.
    const bool assigning = assigning_, quiet = quiet_;
    assigning_ = true;
    quiet_ = Quiet;
    // The base's SetText is called and not the edit's own, so previousText_ is not overwritten.
    TLMDCustomEdit::SetText(S);
    assigning_ = assigning;
    quiet_ = quiet;
}

std::string TLMDCustomMaskEdit::MaskEdit_FloatText(double X, rtl::TFloatFormat Format) const {
    // A copy is changed, so the edit's own decimal separator does not leak into the shared
    // settings; the thousand separator still comes from those. 15 is the number of decimal digits
    // a double holds reliably.
    rtl::TFormatSettings fs = LMDFormatSettings();
    fs.DecimalSeparator = decimalSeparator_;
    return rtl::FloatToStrF(X, Format, 15, decimals_, fs);
}

// ---- typed reads and writes ---------------------------------------------------------------------------------------

int64_t TLMDCustomMaskEdit::MaskEdit_ReadInteger() {
    const std::string pure = GetPureText();
    // An empty field counts as 0 and is no error; only a text that cannot be read is reported.
    if (pure.empty()) return 0;
    try {
        return LMDGetDecimalValue(numberBase_, pure);
    } catch (const rtl::Exception&) {
        DoValidationError();
        return 0;
    }
}

int32_t TLMDCustomMaskEdit::AsInteger() {
    // The typed reads tell two failures apart: the wrong mask type is the caller's mistake and
    // raises, while a text that does not convert is the user's, so it goes to DoValidationError
    // and a substitute value is returned.
    if (maskType_ != meInteger) throw ELMDWrongDataType("No integer entered");
    const int64_t v = MaskEdit_ReadInteger();
    // A number beyond 32 bits must not wrap into an unrelated one.
    if (v > INT32_MAX || v < INT32_MIN) {
        DoValidationError();
        return v > 0 ? INT32_MAX : INT32_MIN;
    }
    return static_cast<int32_t>(v);
}

uint32_t TLMDCustomMaskEdit::AsCardinal() {
    if (maskType_ != meWord) throw ELMDWrongDataType("No word entered");
    const int64_t v = MaskEdit_ReadInteger();
    // The comparison is made in 64 bits. A number too large gives UINT32_MAX and a negative one 0,
    // each after a report.
    if (v > UINT32_MAX || v < 0) {
        DoValidationError();
        return v > 0 ? UINT32_MAX : 0;
    }
    return static_cast<uint32_t>(v);
}

int64_t TLMDCustomMaskEdit::AsInt64() {
    if (maskType_ != meInteger) throw ELMDWrongDataType("No integer entered");
    return MaskEdit_ReadInteger();
}

double TLMDCustomMaskEdit::AsFloat() {
    if (maskType_ != meFloat && maskType_ != meFloatFixed && maskType_ != meFloatNumber)
        throw ELMDWrongDataType("No float entered");
    // The meFloatNumber type shows thousand separators, which the number routine would refuse.
    const std::string pure = LMDClearTS(GetPureText());
    if (pure.empty()) return 0;
    try {
        return LMDGetDecimalFloatValue(numberBase_, pure, decimalSeparator_);
    } catch (const rtl::Exception&) {
        DoValidationError();
        return 0;
    }
}

rtl::TDateTime TLMDCustomMaskEdit::AsDate() {
    if (maskType_ != meDate) throw ELMDWrongDataType("No date entered");
    const std::string pure = GetPureText();
    if (pure.empty()) return 0;
    try {
        return dateFormat_->StrToDate(pure);
    } catch (const rtl::Exception&) {
        DoValidationError();
        return 0;
    }
}

rtl::TDateTime TLMDCustomMaskEdit::AsTime() {
    if (maskType_ != meTime) throw ELMDWrongDataType("No time entered");
    const std::string pure = GetPureText();
    rtl::TDateTime t = 0;
    if (pure.empty()) return 0;
    if (!rtl::TryStrToTime(pure, t, LMDFormatSettings())) {
        DoValidationError();
        return 0;
    }
    return t;
}

rtl::Currency TLMDCustomMaskEdit::AsCurrency() {
    // Raw counts ten-thousandths, so 1.5 is 15000. Unlike the other typed reads, this one tests no
    // mask type and lets an exception from toCur go on to the caller.
    return rtl::Currency::FromRaw(currency_->toCur(GetPureText()));
}

void TLMDCustomMaskEdit::SetValue(double X) {
    std::string s;
    switch (maskType_) {
    // The fraction is cut off, not rounded: 2.9 gives "2". The word type below has no sign and
    // shows the magnitude, so -5 gives "5".
    case meInteger: s = LMDGetBaseString(numberBase_, MaskEdit_Clamp64(X)); break;
    case meWord: s = LMDGetBaseString(numberBase_, MaskEdit_Clamp64(std::fabs(X))); break;
    case meFloat:
        if (numberBase_ == 10) {
            rtl::TFormatSettings fs = LMDFormatSettings();
            fs.DecimalSeparator = decimalSeparator_;
            s = rtl::FloatToStr(X, fs);
        } else {
            s = MaskEdit_FloatToBase(X, numberBase_, decimalSeparator_);
        }
        break;
    case meFloatFixed: s = MaskEdit_FloatText(X, rtl::ffFixed); break;
    case meFloatNumber: s = MaskEdit_FloatText(X, rtl::ffNumber); break;
    // Rounding comes first because the product may fall just below the whole number of
    // ten-thousandths, and a plain cut would then lose one.
    case meCurrency: s = currency_->toStr(MaskEdit_Clamp64(std::nearbyint(X * 10000))); break;
    case meDate: s = dateFormat_->GetDTEditString(X); break;
    case meTime: s = rtl::FormatDateTime(LMDFormatSettings().LongTimeFormat, X, LMDFormatSettings()); break;
    // A mask or plain text has no form for a number, so the text stays as it is.
    case meMask:
    case meNone: return;
    }
    SetText(s + GetSuffix());
}

void TLMDCustomMaskEdit::CheckNumberRange() {
    // A lone minus has to be allowed while a negative number is being typed. When the edit loses
    // the focus it is removed, and only the suffix remains.
    if (GetPureText() == "-") SetText(GetSuffix());
}

// ---- the stored value ---------------------------------------------------------------------------------------------

void TLMDCustomMaskEdit::DefineProperties(TFiler& Filer) {
    TLMDCustomEdit::DefineProperties(Filer);
    const auto read = [this](TReader& r) {
        // The number is read before the type is looked at, so that it is used up even for types
        // that make nothing of it; otherwise the reader would go on from the wrong place in the
        // stream.
        const double x = r.ReadFloat();
        rtl::TFormatSettings fs = LMDFormatSettings();
        fs.DecimalSeparator = decimalSeparator_;
        switch (maskType_) {
        case meFloat:
        case meFloatFixed:
        // The plain form is enough here, since SetText leads to ChangedText, which formats the
        // fixed and number types.
        case meFloatNumber: SetText(rtl::FloatToStr(x, fs) + GetSuffix()); break;
        case meCurrency: SetText(currency_->toStr(MaskEdit_Clamp64(std::nearbyint(x * 10000)))); break;
        case meDate: SetText(dateFormat_->DateToStr(x)); break;
        case meTime: SetText(rtl::FormatDateTime(fs.LongTimeFormat, x, fs)); break;
        default: break;
        }
    };
    const auto write = [this](TWriter& w) {
        double x = 0;
        const std::string pure = GetPureText();
        try {
            switch (maskType_) {
            case meFloat:
            case meFloatFixed:
            case meFloatNumber:
                if (!pure.empty()) x = LMDGetDecimalFloatValue(numberBase_, LMDClearTS(pure), decimalSeparator_);
                break;
            // The reverse of the reading side: the stream holds the amount itself, while toCur
            // gives ten-thousandths.
            case meCurrency: x = static_cast<double>(currency_->toCur(pure)) / 10000; break;
            case meDate:
                if (!pure.empty()) x = dateFormat_->StrToDate(pure);
                break;
            case meTime: rtl::TryStrToTime(pure, x, LMDFormatSettings()); break;
            default: break;
            }
        } catch (const rtl::Exception&) {
            // A text that cannot be read is stored as 0, so that it does not stop the form from
            // being saved.
            x = 0;
        }
        w.WriteFloat(x);
    };
    // The last argument says that there is always something to store, so the value is written even
    // when it is 0.
    Filer.DefineProperty("DateTime", read, write, true);
}

// ---- typing -------------------------------------------------------------------------------------------------------

bool TLMDCustomMaskEdit::MaskEdit_NumberKey(char32_t& C) {
    const std::string pure = GetPureText();
    const size_t minus = pure.find('-');
    const int caret = CursorPos();
    // A selection that starts at the first character will be replaced by the key, so a minus
    // standing there no longer counts as an obstacle.
    const bool overFirst = SelStart() == 1 && SelLength() > 0;
    const bool atMinus = Model().CharAt(caret) == '-';
    if (MaskEdit_IsBaseDigit(C, numberBase_)) {
        // C is a reference: WMChar puts the capital back into the message, and the typed digits
        // match those LMDGetBaseString writes.
        if (C >= 'a' && C <= 'z') C -= 'a' - 'A';
        // A digit typed with the caret directly in front of the minus would land before the sign,
        // so it is refused.
        if (maskType_ == meInteger) return !atMinus;
        if (maskType_ == meWord) return true;
        return !atMinus || overFirst;
    }
    if (maskType_ == meWord) return false;
    if (C == '-') return (caret == 1 && minus == std::string::npos) || overFirst;
    if (maskType_ == meInteger || C != static_cast<unsigned char>(decimalSeparator_)) return false;
    // find counts bytes from 0 and the caret counts characters from 1. In "12.5" the separator is
    // at 2, so a second one moves the caret to 2 + 2 = 4, in front of the 5. A first separator is
    // refused in front of the minus: in "-5" it needs the caret at 2 or later.
    const size_t dot = pure.find(decimalSeparator_);
    if (dot == std::string::npos) return minus == std::string::npos || static_cast<int>(minus) + 1 < caret;
    // A second separator is not typed: the caret goes behind the one there is.
    SetCursorPos(LMDEditCharCount(std::string_view(pure).substr(0, dot)) + 2);
    return false;
}

bool TLMDCustomMaskEdit::MaskEdit_CurrencyKey(char32_t C) {
    // Other characters are let through, because MaskEdit_Normalize afterwards writes the text
    // again from its amount.
    if (C != static_cast<unsigned char>(currency_->DecimalSeparator())) return true;
    const std::string text = Text();
    const size_t at = text.find(currency_->DecimalSeparator());
    const int pos = at == std::string::npos ? 0 : LMDEditCharCount(std::string_view(text).substr(0, at)) + 1;
    // With a selection, the separator is taken only when the selection covers the one already
    // there or ends directly before it. Without one in the text pos is 0 and the key is refused.
    if (SelLength() > 0) return pos > 0 && SelStart() <= pos && pos <= SelStart() + SelLength();
    if (pos > 0) {
        // The separator there goes, and the typed one goes in at the caret.
        int caret = CursorPos();
        std::string s = text;
        s.erase(at, 1);
        // Taking out a character before the caret moves the rest one to the left. In "1234.50"
        // with the caret at 3, the separator lies behind it, so the caret stays and the key makes
        // "12.3450".
        if (pos < caret) --caret;
        // The text without its separator is a passing state; a quiet assignment keeps it from
        // being formatted or announced as a far larger amount.
        MaskEdit_Assign(s, true);
        SetCursorPos(caret);
    }
    return true;
}

void TLMDCustomMaskEdit::WMChar(TMessage& Message) {
    if (!Editable()) return;
    auto c = static_cast<char32_t>(Message.WParam);
    // Keys in a mask work on one place at a time, so a longer selection is reduced to its first
    // character.
    if (maskType_ == meMask && SelLength() > 1) SetSelLength(1);
    // Behind the suffix nothing is typed.
    if (!GetSuffix().empty() && CursorPos() > PureLength() + 1) return;
    // Backspace, Enter, Escape and the other control characters are no text, so they skip the
    // checks of the types and go straight to the inherited handler.
    if (c < 32 || c == 127 || maskType_ == meNone) {
        DispatchFrom(ClassOf<inherited>(), Message);
        return;
    }
    bool accepted = false;
    switch (maskType_) {
    // The date and mask types handle the whole message in their own methods and do not come back
    // to the common part below.
    case meDate: MaskEdit_DateKey(Message); return;
    case meMask: MaskEdit_MaskKey(Message); return;
    case meCurrency: accepted = MaskEdit_CurrencyKey(c); break;
    case meTime:
        accepted = (c >= '0' && c <= '9') || c == static_cast<unsigned char>(LMDFormatSettings().TimeSeparator);
        break;
    default: accepted = MaskEdit_NumberKey(c); break;
    }
    if (!accepted) {
        // A refused key still goes through DoKeyPress, but not to the inherited handler.
        DoKeyPress(Message);
        return;
    }
    Message.WParam = static_cast<WPARAM>(c);
    DispatchFrom(ClassOf<inherited>(), Message);
}

bool TLMDCustomMaskEdit::MaskEdit_InsertRefused(int Position, const std::string& S) {
    // Both insertion and pasting ask here. Types without a case of their own accept any text at
    // this point and leave it to ChangedText.
    if (S.empty()) return false;
    const std::string pure = GetPureText();
    switch (maskType_) {
    case meInteger: {
        const std::string_view digits = S[0] == '-' ? std::string_view(S).substr(1) : std::string_view(S);
        // S is not empty, so no digits means a lone "-". It is refused when the number already has
        // a minus, unless the selection that starts at the first character replaces it.
        if (digits.empty())
            return S != "-" || (!pure.empty() && pure[0] == '-' && !(SelStart() == 1 && SelLength() > 0));
        for (char c : digits)
            if (!MaskEdit_IsBaseDigit(static_cast<unsigned char>(c), numberBase_)) return true;
        return S[0] == '-' && !pure.empty() && pure[0] == '-' && !(SelStart() == 1 && SelLength() > 0);
    }
    case meWord:
        for (char c : S)
            if (!MaskEdit_IsBaseDigit(static_cast<unsigned char>(c), numberBase_)) return true;
        return false;
    case meFloat: {
        for (size_t i = 0; i < S.size(); ++i) {
            const char c = S[i];
            if (c == '-' && i != 0) return true;
            if (c != '-' && c != decimalSeparator_ && !MaskEdit_IsBaseDigit(static_cast<unsigned char>(c), numberBase_))
                return true;
        }
        // A minus can only go to the front, so the selection or caret must be at position 1.
        if (S[0] == '-' && SelStart() > 1) return true;
        // A separator or sign the rest of the text already has is refused; what the insertion replaces does not
        // count.
        const std::string rest = Copy(1, SelStart() - 1) + Copy(SelStart() + SelLength(), GetLength());
        // In "1.5" with ".5" selected, inserting ".7" leaves "1" as the rest and is accepted; with
        // nothing selected the same text is refused.
        if (S.find(decimalSeparator_) != std::string::npos && rest.find(decimalSeparator_) != std::string::npos)
            return true;
        return S[0] == '-' && rest.find('-') != std::string::npos;
    }
    case meMask: {
        // The whole text is built as it would look afterwards and then checked. When nothing is
        // selected, insert mode removes nothing and overwrite mode removes as many characters as
        // come in: "9" over the start of "12-34" gives "92-34".
        const int removed = SelLength() > 0                                 ? SelLength()
                            : LMDApplication->EditMode().Contains(emInsert) ? 0
                                                                            : LMDEditCharCount(S);
        return !checkText(Copy(1, Position - 1) + S + Copy(Position + removed, GetLength()));
    }
    default: return false;
    }
}

void TLMDCustomMaskEdit::HandleInsertText(int Position, std::string& S) {
    TLMDCustomEdit::HandleInsertText(Position, S);
    // S is passed by reference, so emptying it leaves nothing to insert. The check comes after the
    // base's handler, which may have changed S.
    if (MaskEdit_InsertRefused(Position, S)) S.clear();
}

// ---- after a change -----------------------------------------------------------------------------------------------

int TLMDCustomMaskEdit::MaskEdit_SeparatorsBeforeCaret() const {
    const char ts = maskType_ == meCurrency ? currency_->ThousandSeparator() : LMDFormatSettings().ThousandSeparator;
    return MaskEdit_Count(Copy(1, CursorPos() - 1), ts);
}

void TLMDCustomMaskEdit::BeforeChangeText() {
    TLMDCustomEdit::BeforeChangeText();
    // Both values describe the state before the change: ChangedText returns to previousText_ when
    // the mask refuses the result, and FinishedSetSelText compares separatorsBefore_ with the new
    // count to move the caret.
    previousText_ = Text();
    separatorsBefore_ = MaskEdit_SeparatorsBeforeCaret();
}

void TLMDCustomMaskEdit::MaskEdit_Normalize() {
    const std::string pure = GetPureText();
    std::string formatted;
    if (maskType_ == meCurrency) {
        formatted = currency_->toStr(AsCurrency().Raw);
    } else {
        // The text is turned into a number and back, which brings in the missing parts: with 2
        // decimals and ',' for thousands, "1234.5" becomes "1,234.50" in the meFloatNumber type.
        formatted = MaskEdit_FloatText(AsFloat(), maskType_ == meFloatFixed ? rtl::ffFixed : rtl::ffNumber);
    }
    // A formatted text can be longer than the typed one, so MaxLength has to be applied again; the
    // cut counts characters.
    if (MaxLength() > 0 && LMDEditCharCount(formatted) > MaxLength()) {
        TLMDEditText cut;
        cut.SetText(formatted);
        formatted = cut.Copy(1, MaxLength());
    }
    // A minus sign the user typed stays, so that "-" alone reads "-0.0" and the digits can follow.
    if (maskType_ != meCurrency && !pure.empty() && pure[0] == '-' && formatted[0] != '-') formatted = "-" + formatted;
    if (formatted != pure) MaskEdit_Assign(formatted + GetSuffix(), true);
}

void TLMDCustomMaskEdit::ChangedText(int Position) {
    // The change comes from MaskEdit_Assign, whose text is already in its final form, so only the
    // base's work is left.
    if (assigning_) {
        if (quiet_ && !IsUpdating()) {
            // The display text follows; drawing and the change events wait for the change being handled.
            BeginUpdate();
            TLMDCustomEdit::ChangedText(Position);
            EndUpdate(false);
        } else {
            TLMDCustomEdit::ChangedText(Position);
        }
        return;
    }
    switch (maskType_) {
    case meFloatFixed:
    case meFloatNumber:
    case meCurrency: MaskEdit_Normalize(); break;
    case meDate: MaskEdit_DateChanged(); break;
    case meMask:
        // previousText_ was stored by BeforeChangeText or SetText, so a text that breaks the mask
        // is undone as a whole.
        if (!checkText(Text())) MaskEdit_Assign(previousText_, true);
        break;
    default: break;
    }
    // The base comes last, so that it announces the corrected text and not the raw one.
    TLMDCustomEdit::ChangedText(Position);
}

void TLMDCustomMaskEdit::FinishedSetSelText() {
    TLMDCustomEdit::FinishedSetSelText();
    // While a key is typed the caret moves without its selection: both are set.
    const auto moveTo = [this](int Position) {
        SetCursorPos(Position);
        SetSelStart(CursorPos());
        SetSelLength(0);
    };
    if (maskType_ == meCurrency) {
        // Formatting may leave the caret in front of the amount's digits; the next one would then
        // be typed at the wrong end, so the caret goes one place behind the position found.
        const int first = currency_->firstDigitPos(AsCurrency().Raw);
        if (first >= CursorPos()) moveTo(first + 1);
    }
    if (maskType_ == meFloatNumber || maskType_ == meCurrency) {
        // Typing 4 behind "123" puts the caret at 5, and formatting makes "1,234". One separator
        // now stands before the caret where there was none, so it moves to 6, behind the 4 again.
        const int now = MaskEdit_SeparatorsBeforeCaret();
        if (now > separatorsBefore_) moveTo(CursorPos() + now - separatorsBefore_);
    }
}

// ---- keys, clipboard, wheel and focus -----------------------------------------------------------------------------

void TLMDCustomMaskEdit::MaskEdit_TrimSelectionToPureText() {
    const int pure = PureLength();
    // With all of "12 kg" selected, the selection ends at 5 and is cut to the 2 characters of the
    // number. One that starts inside the suffix becomes empty.
    if (SelLength() > 0 && SelStart() + SelLength() - 1 > pure) SetSelLength(std::max(0, pure - SelStart() + 1));
}

void TLMDCustomMaskEdit::GetCommandKey(uint16_t& Key, TShiftState Shift) {
    if (!Enabled()) return;
    const bool plain = !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
    switch (Key) {
    case wm::VK_BACK:
    case wm::VK_DELETE:
        if (Key == wm::VK_DELETE && !plain) break; // Shift+Delete cuts, Ctrl+Delete is the engine's
        MaskEdit_TrimSelectionToPureText();
        if (maskType_ == meMask) {
            // A mask text must keep its length, so the characters are blanked out and not removed,
            // and the base never sees the key.
            if (Editable() && !ReadOnly()) MaskEdit_BlankOut(Key == wm::VK_BACK);
            return;
        }
        if (maskType_ == meDate) return;
        // The suffix is no part of the number: with no selection, the keys never take its characters.
        if (SelLength() == 0 && !GetSuffix().empty()) {
            // In "12 kg", Backspace at position 3 takes the 2, and at 4 it would take the suffix's
            // blank. Delete works to the right of the caret and so stops one place earlier, at 3.
            if (Key == wm::VK_BACK && CursorPos() > PureLength() + 1) return;
            if (Key == wm::VK_DELETE && CursorPos() > PureLength()) return;
        }
        break;
    case wm::VK_HOME:
    case wm::VK_END:
        if (maskType_ == meDate) return;
        break;
    case wm::VK_UP:
    case wm::VK_DOWN:
        // Outside the date type these two keys end here without effect and do not reach the base.
        if (maskType_ == meDate && !ReadOnly()) ToDate(Key == wm::VK_UP ? 1 : -1);
        return;
    case wm::VK_LEFT:
    case wm::VK_RIGHT:
        if (maskType_ == meDate) {
            // The part the caret moves to is selected (CursorPosChanged).
            dateKeys_ = 0;
            SetCursorPos(Key == wm::VK_LEFT ? PrevEditChar() : NextEditChar());
            return;
        }
        break;
    default: break;
    }
    TLMDCustomEdit::GetCommandKey(Key, Shift);
}

void TLMDCustomMaskEdit::CutToClipboard() {
    // A selection that reaches into the suffix is not cut at all, whereas Delete first trims it to
    // the number.
    if (SelStart() + SelLength() - 1 > PureLength()) return;
    TLMDCustomEdit::CutToClipboard();
}

void TLMDCustomMaskEdit::PasteFromClipboard() {
    if (SelStart() + SelLength() - 1 > PureLength()) return;
    // A text the type refuses leaves the selection as it is (the engine would take the selection away for nothing).
    if (Clipboard()->HasFormat(wm::CF_TEXT) && MaskEdit_InsertRefused(SelStart(), Clipboard()->AsText())) return;
    TLMDCustomEdit::PasteFromClipboard();
}

bool TLMDCustomMaskEdit::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    const bool result = TLMDCustomEdit::DoMouseWheel(Shift, WheelDelta, MousePos);
    // A date part steps once a notch: a touch pad's finer turns add up to one, instead of stepping each. Only the
    // edit with the focus steps: the wheel turned over another passes on to its parent.
    if (maskType_ == meDate && !ReadOnly() && Focused()) {
        // wheelLeft_ keeps the part of a notch left over for the next message. The count may have
        // either sign and runs towards 0, so -2 steps the date down twice.
        for (int steps = wm::WheelLines(wheelLeft_, WheelDelta, 1); steps != 0; steps += steps > 0 ? -1 : 1)
            ToDate(steps > 0 ? 1 : -1);
    }
    return result;
}

void TLMDCustomMaskEdit::WMSetFocus(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (maskType_ == meDate) MaskEdit_DateEnter();
}

void TLMDCustomMaskEdit::WMKillFocus(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // An edit that is being destroyed, or can no longer take the focus, must not call it back in
    // the cases below.
    const bool canReturn = !ComponentState().Contains(csDestroying) && CanFocus();
    switch (maskType_) {
    case meDate: MaskEdit_DateLeave(); break;
    case meTime: {
        rtl::TDateTime t = 0;
        const std::string pure = GetPureText();
        // An empty time may be left; one that cannot be read is reported and the focus returns, so
        // the user stays until it is corrected or removed.
        if (!pure.empty() && !rtl::TryStrToTime(pure, t, LMDFormatSettings())) {
            DoValidationError();
            if (canReturn) SetFocus();
        }
        break;
    }
    case meMask:
        // A position above 0 brings the focus back with that one character selected, ready to be
        // typed over. Nothing is reported here, unlike for a wrong time.
        if (const int p = NeededEntered(Text()); p > 0 && canReturn) {
            SetFocus();
            SetCursorPos(p);
            SetSelLength(1);
        }
        break;
    default: CheckNumberRange(); break;
    }
}
