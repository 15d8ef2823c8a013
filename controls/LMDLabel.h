// The label of the program's windows: TLMDCustomLabel draws its caption with a caption effect that may turn the text
// (FontFX, TLMDFxCaption) inside an optional bevel frame; TLMDLabel publishes it with its caption and the twinkle.
//
// A turned caption needs a TrueType font: while the effect has an angle and the font is not one, a change of the
// font turns the text back to angle 0, and a change of the effect makes the font the library's default TrueType
// font (LMD_DEFAULTFONT).
#pragma once

#include "controls/LMDBaseLabel.h"

class TLMDBevel;
class TLMDFxCaption;

class TLMDCustomLabel : public TLMDBaseLabel {
    VCL_CLASS(TLMDCustomLabel, TLMDBaseLabel)
public:
    explicit TLMDCustomLabel(vcl::TComponent* AOwner);
    ~TLMDCustomLabel() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // TLMDBaseLabel::Publish plus Bevel and FontFX.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    TLMDBevel* Bevel() const { return bevel_.get(); }
    void SetBevel(TLMDBevel* Value);
    TLMDFxCaption* FontFX() const { return fontFX_.get(); }
    void SetFontFx(TLMDFxCaption* Value);
    // The pixels the bevel takes on each side.
    int GetBevelExtend() const;

    // With Transparent: no text and no bevel to show.
    bool GetEmpty() override;
    void FontChange(vcl::TObject* Sender) override;
    // With AutoSize (not while loading): the size of the text with its effect and the bevel, wider by the status
    // bar's control gap; the position stays.
    void CorrectBounds() override;

protected:
    void Paint() override;
    void CMFontChanged(vcl::TMessage& Message);

private:
    vcl::TObjectPtr<TLMDBevel> bevel_;
    vcl::TObjectPtr<TLMDFxCaption> fontFX_;
    bool correcting_ = false; // measuring a turned text moves the effect's position, which reports a change
};

class TLMDLabel : public TLMDCustomLabel {
    VCL_CLASS(TLMDLabel, TLMDCustomLabel)
public:
    explicit TLMDLabel(vcl::TComponent* AOwner) : TLMDCustomLabel(AOwner) {}
    static void DescribeClass(vcl::TClassBuilder& p);
};
