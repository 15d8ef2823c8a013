// The style of the HTML parser: fifteen stacks holding the font, colour, 3D-text and link attributes in force while a
// document is parsed. Element actions push a level at a start tag and pop it at the end tag (or when the element
// fails); every text piece the parser makes is stamped with the levels on top (SetStyle). Each getter answers a
// fixed value while its stack is empty; an integer stack answers it also while its empty marker (-10000) is on top.
#pragma once

#include "controls/LMDParserStack.h"
#include "controls/LMDText.h"

#include <string>

class TLMDHTMLStyle : public vcl::TObject {
    VCL_CLASS(TLMDHTMLStyle, vcl::TObject)
public:
    TLMDHTMLStyle() = default;

    void OpenFontFaceArea(const std::string& Value) { fontFace_.Push(Value); }
    void CloseFontFaceArea() { fontFace_.Pop(); }
    void OpenFontSizeArea(const std::string& Value) { fontSize_.Push(Value); }
    void CloseFontSizeArea() { fontSize_.Pop(); }
    void OpenBaseFontSizeArea(const std::string& Value) { baseFontSize_.Push(Value); }
    void CloseBaseFontSizeArea() { baseFontSize_.Pop(); }
    void OpenBaseFontFaceArea(const std::string& Value) { baseFontFace_.Push(Value); }
    void CloseBaseFontFaceArea() { baseFontFace_.Pop(); }
    void OpenBaseFontColorArea(gdi::TColor Value) { baseFontColor_.Push(static_cast<int32_t>(Value)); }
    void CloseBaseFontColorArea() { baseFontColor_.Pop(); }
    void OpenFontColorArea(gdi::TColor Value) { fontColor_.Push(static_cast<int32_t>(Value)); }
    void CloseFontColorArea() { fontColor_.Pop(); }
    void OpenFontStyleArea(vcl::TFontStyles Value) { fontStyle_.Push(Value); }
    void CloseFontStyleArea() { fontStyle_.Pop(); }
    void OpenShadowColorArea(gdi::TColor Value) { shadowColor_.Push(static_cast<int32_t>(Value)); }
    void CloseShadowColorArea() { shadowColor_.Pop(); }
    void OpenShadowDepthArea(uint8_t Value) { shadowDepth_.Push(Value); }
    void CloseShadowDepthArea() { shadowDepth_.Pop(); }
    void OpenLightColorArea(gdi::TColor Value) { lightColor_.Push(static_cast<int32_t>(Value)); }
    void CloseLightColorArea() { lightColor_.Pop(); }
    void OpenLightDepthArea(uint8_t Value) { lightDepth_.Push(Value); }
    void CloseLightDepthArea() { lightDepth_.Pop(); }
    void OpenTextStyleArea(TLMDTextStyle Value) { textStyle_.Push(static_cast<int32_t>(Value) & 0x7F); }
    void CloseTextStyleArea() { textStyle_.Pop(); }
    void OpenSubscriptStyleArea(TLMDSubscriptStyle Value) { subscriptStyle_.Push(static_cast<int32_t>(Value) & 0x7F); }
    void CloseSubscriptStyleArea() { subscriptStyle_.Pop(); }
    void OpenLinkArea() { link_.Push(1); }
    void CloseLinkArea() { link_.Pop(); }
    void OpenHREFArea(const std::string& Value) { href_.Push(Value); }
    void CloseHREFArea() { href_.Pop(); }

    // The texts are read in place: each stays until its stack changes.
    const std::string& GetFontFace() const { return fontFace_.Top(); }
    const std::string& GetFontSize() const { return fontSize_.Top(); }
    // "10" while nothing is pushed.
    const std::string& GetBaseFontSize() const;
    const std::string& GetBaseFontFace() const { return baseFontFace_.Top(); }
    gdi::TColor GetBaseFontColor() const { return Style_Int(baseFontColor_, gdi::clDefault); }
    gdi::TColor GetFontColor() const { return Style_Int(fontColor_, gdi::clDefault); }
    vcl::TFontStyles GetFontStyle() const { return fontStyle_.Top(); }
    gdi::TColor GetShadowColor() const { return Style_Int(shadowColor_, gdi::clBtnShadow); }
    uint8_t GetShadowDepth() const { return static_cast<uint8_t>(Style_Int(shadowDepth_, 1)); }
    gdi::TColor GetLightColor() const { return Style_Int(lightColor_, gdi::clBtnHighlight); }
    uint8_t GetLightDepth() const { return static_cast<uint8_t>(Style_Int(lightDepth_, 1)); }
    TLMDTextStyle GetTextStyle() const { return static_cast<TLMDTextStyle>(Style_Int(textStyle_, tsNormal)); }
    TLMDSubscriptStyle GetSubscriptStyle() const {
        return static_cast<TLMDSubscriptStyle>(Style_Int(subscriptStyle_, ssNone));
    }
    int GetLink() const { return Style_Int(link_, 0); }
    const std::string& GetHREF() const { return href_.Top(); }

    // Stamps the piece with the levels in force.
    void SetStyle(TLMDText* Piece) const;
    // Stamps the piece with what SetStyle stamped on Source.
    static void CopyStyle(const TLMDText& Source, TLMDText* Piece);
    // Empties all fifteen stacks.
    void Clear();

private:
    static int32_t Style_Int(const TLMDIntegerStack& Stack, int32_t Empty) {
        const int32_t v = Stack.Top();
        return v == TLMDIntegerStack::EmptyValue ? Empty : v;
    }

    TLMDStringStack fontFace_, fontSize_, baseFontSize_, baseFontFace_;
    TLMDIntegerStack baseFontColor_, fontColor_;
    TLMDFontStyleStack fontStyle_;
    TLMDIntegerStack shadowColor_, shadowDepth_, lightColor_, lightDepth_, textStyle_, subscriptStyle_, link_;
    TLMDStringStack href_;
};
