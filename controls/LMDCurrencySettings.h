// TLMDCurrencySettings: how a masked edit of currency type shows and reads money amounts: the symbol, the layouts of
// positive and negative amounts, the digits after the decimal separator, the group size and both separators. It
// follows the locale (cmSystem, read through LMDGetLocalInfo) or keeps values of its own (cmUser).
//
// Amounts travel as 64-bit integers scaled by 10000 (four fixed decimals). In a layout "1,1" stands for the number
// and "¤" for the symbol; every other character stands as it is. The number is cut to the decimals, never rounded.
#pragma once

#include "controls/LMDObject.h"

#include <cstdint>
#include <string>

VCL_ENUM(TLMDCurrencyMode, cmSystem, cmUser)

// The layouts by the locale's currency modes (16 negative, 4 positive); nothing for another mode.
const char* LMDNegativeCurrencyLayout(int Mode);
const char* LMDPositiveCurrencyLayout(int Mode);

// The text of the amount V / 10000 in the layout for its sign.
std::string LMDCurrToStr(int64_t V, const std::string& Symbol, const std::string& PositiveFormat,
                         const std::string& NegativeFormat, char DecimalSeparator, char ThousandSeparator, int Decimals,
                         int GroupSize);

class TLMDCurrencySettings : public TLMDObject {
    VCL_CLASS(TLMDCurrencySettings, TLMDObject)
public:
    TLMDCurrencySettings();
    static void DescribeClass(vcl::TClassBuilder& p);
    // From other currency settings: the mode, and under cmUser the symbol, decimals, separators and layouts (the
    // group size stays).
    void Assign(vcl::TPersistent* Source) override;

    TLMDCurrencyMode SystemDefaults() const { return mode_; }
    // Switching to cmSystem reads the locale again.
    void SetSystemDefaults(TLMDCurrencyMode Value);
    // 0 PositiveFormatStr, 1 NegativeFormatStr, 2 Symbol.
    const std::string& GetString(int Index) const;
    void SetString(int Index, const std::string& Value);
    const std::string& PositiveFormatStr() const { return positive_; }
    const std::string& NegativeFormatStr() const { return negative_; }
    const std::string& Symbol() const { return symbol_; }
    int GroupSize() const { return groupSize_; }
    void SetGroupSize(int Value) { groupSize_ = static_cast<uint8_t>(Value); }
    int Decimals() const { return decimals_; }
    void SetDecimals(int Value) { decimals_ = static_cast<uint8_t>(Value); }
    char ThousandSeparator() const { return thousandSeparator_; }
    void SetThousandSeparator(char Value) { thousandSeparator_ = Value; }
    char DecimalSeparator() const { return decimalSeparator_; }
    void SetDecimalSeparator(char Value) { decimalSeparator_ = Value; }

    // Reads the symbol, layouts, group size, decimals and separators from the locale. A locale value that is no
    // number raises the framework's conversion error.
    void LoadDefaults();

    std::string toStr(int64_t V) const;
    // The amount x 10000 of a text: the symbol's first occurrence removed, then digits and the own decimal separator
    // read; a minus sign, or brackets when the negative layout has them, make it negative. An empty or unreadable
    // text reads 0.
    int64_t toCur(const std::string& Text) const;
    // The character position of the number in the layout for V's sign; 0 when it has none.
    int firstDigitPos(int64_t V) const;

private:
    TLMDCurrencyMode mode_ = cmSystem;
    std::string positive_, negative_, symbol_;
    uint8_t groupSize_ = 3, decimals_ = 2;
    char thousandSeparator_ = ',', decimalSeparator_ = '.';
};
