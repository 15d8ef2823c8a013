// A piece of formatted text that hosts a live control (the "INPUT" and "CONTROL" tags of HTML captions): the control
// is made from the class registry by class name when the piece is first measured or drawn, sized from the piece's
// width and height texts (or the class's defaults), placed where the piece is drawn and shown. Only control classes
// are made: a document names the class, and it must not be able to create any other kind of object.
//
// The control is owned by the owner control found above the piece (or by the piece when there is none) and is a
// child of the window control found above it; the piece hears when something else frees the control first.
#pragma once

#include "controls/LMDText.h"

#include <string>

class TLMDEmbdControlLink;

class TLMDEmbdControl : public TLMDPieceOfText {
    VCL_CLASS(TLMDEmbdControl, TLMDPieceOfText)
    LMD_TEXT_NODE(TLMDEmbdControl)
public:
    explicit TLMDEmbdControl(TLMDParsedTextList* AParent);
    TLMDEmbdControl(TLMDParsedTextList* AParent, const std::string& AClassName, const std::string& AName,
                    const std::string& AWidth, const std::string& AHeight, TLMDEmbdControlEvent AOnEmbdControl);
    ~TLMDEmbdControl() override;

    bool NeedReCalcClientRect(vcl::TCanvas*, const gdi::TRect&, vcl::TFont*, bool, bool) override { return true; }
    // CalcClientRect makes the control when needed; the piece takes its size (0 x 0 without one). Render moves the
    // control to the point and shows it; without a control it fills the piece's rectangle.
    LMD_TEXT_NODE_LAYOUT
    void Store(TLMDWriter* Writer) override;

    // The texts as numbers: 1 for an empty text, and for one that is no number from 0 to 32767 (the class's
    // default size then applies).
    int GetWidth() const;
    int GetHeight() const;
    // The window control recorded on the piece or on the nearest container above it that has one.
    vcl::TWinControl* GetParentControl() const;
    // The owner control found the same way; kept once found.
    vcl::TControl* GetOwnerControl();
    // Makes the control once (see the top of this file).
    void CreateControl();
    void SetControlSize();
    // Places the control at the point, taken in the owner control's client coordinates.
    void SetControlPos(int X, int Y);

    vcl::TControl* Control() const { return control_; }

    std::string HeightText, WidthText, ControlClassName, ControlName, Caption;
    TLMDEmbdControlEvent OnEmbdControl;

protected:
    void CopyFrom(const TLMDBaseText& Source) override;

private:
    friend class TLMDEmbdControlLink;
    vcl::TControl* control_ = nullptr;
    vcl::TControl* owner_ = nullptr;
    TLMDEmbdControlLink* link_ = nullptr;
};
