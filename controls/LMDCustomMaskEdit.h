// TLMDCustomMaskEdit: the single-line edit as a typed input field. By its mask type it takes only the characters of
// an integer or a word in a number base from 2 to 36, a float (plain, fixed or with thousand separators), a money
// amount, a date, a time or a character mask, or any text; it reads the text as a value and writes values as text,
// keeps an optional suffix behind the text, and reports input it cannot read through OnValidationError. The spin
// edits, the drop-down edits and the list combo box are built on it.
//
// Files: the class, the number types, typed reads and the number routines here (LMDCustomMaskEdit.cpp); the mask
// language with its typing and deleting (LMDCustomMaskEdit_Mask.cpp); the date mode (LMDCustomMaskEdit_Date.cpp).
// The date and money texts come from the owned TLMDDateFormat and TLMDCurrencySettings.
//
// The mask language: a mask is a row of positions; each is one class character, optionally after "!" (the position
// must be filled before the field is left), or a backslash and a literal character:
//   a lower-case letter  A upper-case letter  b any letter  c letter or digit  0 digit  9 digit 1 to 9
//   8 digit or blank  1 "0" or "1"  v "+" or "-"  # digit or sign  * digit 1 to 9 or sign  r what OnUserRule allows
// Any other character keeps the class of the position before it (at the first position it has none). BlankChar is
// allowed at every input position; the empty form of a mask shows the literals and BlankChar elsewhere.
//
// Typing into a mask overwrites the character at the caret, in this edit only: the application's insert mode, which
// every edit shares, is left as it is.
#pragma once

#include "controls/LMDCurrencySettings.h"
#include "controls/LMDCustomEdit.h"
#include "controls/LMDDateFormat.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/SysUtils.h"

#include <cstdint>
#include <string>
#include <string_view>

VCL_ENUM(TLMDMaskType, meInteger, meWord, meFloat, meFloatFixed, meFloatNumber, meCurrency, meDate, meTime, meMask,
         meNone)
using TLMDNumberBase = int; // 2 to 36

// A typed read of the wrong kind ("No integer entered" ...).
class ELMDWrongDataType : public rtl::Exception {
    using rtl::Exception::Exception;
};

// Decides a position of class "r": Ok starts false; C is the character, At its position.
using TLMDOnUserRule = vcl::TEvent<void(vcl::TObject* Sender, bool& Ok, char32_t C, int At)>;

// ---- number routines
// The integer of a text in a base. Base 10 is the framework's conversion. Other bases read digits 0-9 and letters
// (either case) worth their place; a leading "-" negates. A character that is no digit of the base, and a value
// beyond 64 bits, raise EConvertError.
int64_t LMDGetDecimalValue(int Base, std::string_view Text);
// The value of a text with a fraction after DecimalSeparator in a base; "" and "-" read 0, "-.5" reads -0.5.
double LMDGetDecimalFloatValue(int Base, std::string_view Text, char DecimalSeparator);
double LMDGetDecimalFloatValue(int Base, std::string_view Text);
// The digits of N in a base (upper-case letters past 9), "-" in front when negative.
std::string LMDGetBaseString(int Base, int64_t N);
// X to the power N >= 0 by repeated multiplication.
double LMDIntPower(double X, int N);
// The text without the locale's thousand separator.
std::string LMDClearTS(std::string_view Text);
// A mask of the framework's mask edit as a mask of this language.
std::string convertVCLMask2LMDMask(std::string_view Mask);

class TLMDCustomMaskEdit : public TLMDCustomEdit {
    VCL_CLASS(TLMDCustomMaskEdit, TLMDCustomEdit)
public:
    explicit TLMDCustomMaskEdit(vcl::TComponent* AOwner);
    ~TLMDCustomMaskEdit() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // TLMDCustomEdit::Publish's names plus MaskType, Mask, NumberBase, BlankChar, Decimals, DateFormat,
    // CurrencySettings, Suffix and OnUserRule.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    // ---- settings
    TLMDMaskType MaskType() const { return maskType_; }
    // On a change the text takes the type's form: "0" for the integer and plain float types, 0 in the fixed or
    // number format, the money text of 0, today (a date text that cannot be read becomes today, with a validation
    // error), the time now likewise, the empty form of the mask; meNone keeps the text.
    virtual void SetMaskType(TLMDMaskType Value);
    const std::string& Mask() const { return mask_; }
    void SetMask(const std::string& Value);
    TLMDNumberBase NumberBase() const { return numberBase_; }
    // Ignored for the fixed, number and currency types; kept within 2 to 36.
    void SetNumberBase(TLMDNumberBase Value);
    char32_t BlankChar() const { return blankChar_; }
    void SetBlankChar(char32_t Value);
    int Decimals() const { return decimals_; }
    void SetDecimals(int Value) { SetInteger(DecimalsIndex, Value); }
    // Here index 0 is Decimals, not the edit's MaxLength.
    static constexpr int DecimalsIndex = 0;
    // Decimals (copied into the currency settings too); then the text's change handling again. Other
    // indexes: the edit engine's.
    void SetInteger(int Index, int Value);
    // 1 the minimum, 2 the maximum; a minimum above the maximum raises the maximum, and the other way round.
    void SetDouble(int Index, double Value);
    double GetDouble(int Index) const { return Index == 1 ? minimum_ : Index == 2 ? maximum_ : 0; }
    double MinValue() const { return minimum_; }
    double MaxValue() const { return maximum_; }
    TLMDDateFormat* DateFormat() const { return dateFormat_.get(); }
    void SetDateFormat(TLMDDateFormat* Value) { dateFormat_->Assign(Value); }
    TLMDCurrencySettings* CurrencySettings() const { return currency_.get(); }
    void SetCurSet(TLMDCurrencySettings* Value) { currency_->Assign(Value); }
    // The decimal separator typing takes (the locale's when the edit was made).
    char DecimalSeparator() const { return decimalSeparator_; }

    // ---- suffix and text
    // Suffix, but empty for the currency, date, time and mask types.
    std::string GetSuffix() const;
    const std::string& Suffix() const { return suffix_; }
    // The text becomes the pure text followed by the new suffix.
    void SetSuffix(const std::string& Value);
    // The text without as many characters at its end as the suffix has.
    std::string GetPureText() const;
    int PureLength() const;
    void SetTextWithSuffix(const std::string& S) { SetText(S + GetSuffix()); }
    std::string AsString() const { return GetPureText(); }

    // ---- typed reads: an empty text reads 0; a text that does not read fires DoValidationError and reads 0 (an
    // integer beyond 32 bits reads as the nearest 32-bit value, also with the error); a read of another type raises
    // ELMDWrongDataType.
    int32_t AsInteger();
    uint32_t AsCardinal();
    int64_t AsInt64();
    double AsFloat();
    rtl::TDateTime AsDate();
    rtl::TDateTime AsTime();
    // Any type: the money value of the text.
    rtl::Currency AsCurrency();
    // Writes the value in the type's form, with the suffix; the mask and meNone types ignore it.
    void SetValue(double X);
    // A text of "-" alone becomes empty. The range is the spin edits' to hold.
    virtual void CheckNumberRange();
    bool NoDateTime() const { return maskType_ != meDate && maskType_ != meTime; }

    // ---- the mask (positions from 1)
    std::string literalChars() const;
    // The class character of the position, 0 for a literal or a position without class, -1 beyond the mask.
    int inputCharsAllowedAt(int Position) const;
    // The mask character of the position (the literal itself for a literal); 0 beyond the mask.
    char32_t getCharAt(int Position) const;
    bool isLiteral(int Position) const;
    bool RealCharAllowedAt(int Position, char32_t C);
    // RealCharAllowedAt, or C is BlankChar at an input position.
    bool CharAllowedAt(int Position, char32_t C);
    // No longer than the empty form and every position allowed.
    bool checkText(const std::string& Text);
    // The first required position whose character its class does not allow (BlankChar included); 0 when none.
    int NeededEntered(const std::string& Text);
    // The date mode's part navigation, or the caret moved past literals of the mask; 1 for other types.
    int NextEditChar();
    int PrevEditChar();

    // Fires OnValidationError.
    virtual void DoValidationError();

    // The text as it was is kept: a mask puts it back when the new one does not fit.
    void SetText(const std::string& Value) override;
    void GetCommandKey(uint16_t& Key, vcl::TShiftState Shift) override;
    void CutToClipboard() override;
    void PasteFromClipboard() override;
    void Loaded() override;
    bool DoMouseWheel(vcl::TShiftState Shift, int WheelDelta, vcl::TPoint MousePos) override;

    TLMDOnUserRule OnUserRule;
    vcl::TNotifyEvent OnValidationError;

    // ---- the date mode (LMDCustomMaskEdit_Date.cpp)
    // Steps the part at the caret by Delta days, months or years (the weekday part not).
    void ToDate(int Delta);

protected:
    void DefineProperties(vcl::TFiler& Filer) override;
    void GetChange(vcl::TObject* Sender) override;
    int CalcMousePos(const gdi::TPoint& Point) override;
    void CursorPosChanged() override;
    void ChangedText(int Position) override;
    void BeforeChangeText() override;
    void FinishedSetSelText() override;
    void HandleInsertText(int Position, std::string& S) override;

    void WMChar(vcl::TMessage& Message);
    void WMKillFocus(vcl::TMessage& Message);
    void WMSetFocus(vcl::TMessage& Message);

    // The date format's hooks (nothing to do).
    void DateFormatChange(vcl::TObject*) {}
    void DateFormatChanged(vcl::TObject*) {}

    // Replaces the text without the change handling of this class running on it (the engine's runs unless Quiet).
    void MaskEdit_Assign(const std::string& S, bool Quiet);

private:
    struct MaskPosition {
        char32_t Char = 0;  // the mask character (the literal for a literal)
        char32_t Class = 0; // the class character; 0: a literal (or no class)
        char32_t Only = 0;  // with OnlyOne: the one character taken (a literal, or a position after one)
        bool OnlyOne = false;
        bool Literal = false, Required = false;
    };
    // The positions of the mask, read once whenever the mask changes: every question about a position is answered
    // from them without reading the mask again.
    const std::vector<MaskPosition>& MaskEdit_Positions() const { return positions_; }
    static std::vector<MaskPosition> MaskEdit_ReadPositions(const std::string& Mask);
    bool MaskEdit_ClassAllows(char32_t Class, char32_t C, int At);
    // Typing rules per type: whether C goes in (it may be changed, as a digit to upper case).
    bool MaskEdit_NumberKey(char32_t& C);
    bool MaskEdit_CurrencyKey(char32_t C);
    void MaskEdit_MaskKey(vcl::TMessage& Message);
    void MaskEdit_Normalize();
    // Whether inserting S at Position over the selection breaks the type's rules.
    bool MaskEdit_InsertRefused(int Position, const std::string& S);
    // The pure text read as an integer: the validation error and 0 when it does not read.
    int64_t MaskEdit_ReadInteger();
    int MaskEdit_SeparatorsBeforeCaret() const;
    std::string MaskEdit_FloatText(double X, rtl::TFloatFormat Format) const;
    void MaskEdit_TrimSelectionToPureText();
    // The mask's Backspace and Delete: the selection (or the one position) back to the empty form.
    void MaskEdit_BlankOut(bool Back);
    // The date mode (LMDCustomMaskEdit_Date.cpp).
    void MaskEdit_SetDateType();
    void MaskEdit_DateKey(vcl::TMessage& Message);
    void MaskEdit_DateChanged();
    void MaskEdit_DateEnter();
    void MaskEdit_DateLeave();
    void MaskEdit_DateNextPart();

    std::string suffix_;
    std::string previousText_;
    std::string mask_;
    int wheelLeft_ = 0;                   // turns of the wheel that have not made a date step yet (wm::WheelLines)
    std::vector<MaskPosition> positions_; // mask_ read
    TLMDNumberBase numberBase_ = 10;
    char decimalSeparator_ = '.';
    char32_t blankChar_ = '_';
    int decimals_ = 1;
    vcl::TObjectPtr<TLMDDateFormat> dateFormat_;
    vcl::TObjectPtr<TLMDCurrencySettings> currency_;
    int separatorsBefore_ = 0;
    int dateKeys_ = 0;  // keys taken in the date part since the caret last moved by part
    int dateMonth_ = 0; // the month number typed so far into a month-name part
    double minimum_ = -1, maximum_ = -1;
    TLMDMaskType maskType_ = meMask;
    bool assigning_ = false; // MaskEdit_Assign is replacing the text
    bool quiet_ = false;     // ... and the engine's change handling stays out
    bool stepping_ = false;  // the date mode moves the caret itself
};
