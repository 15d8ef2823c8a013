// The framework's glyph buttons: TSpeedButton (a windowless button, flat or raised, that can stay down alone or as
// one of a group) and TBitBtn (a push button with a glyph, owner-drawn on the window layer's "BUTTON" class).
//
// A glyph bitmap holds up to four images side by side (NumGlyphs): up, disabled, down, and down-and-stuck (a speed
// button held down in its group). A missing disabled image is the up image embossed; other missing images are the up
// image. The glyph's bottom-left pixel is its transparent colour. Layout places the glyph to the left, right, top
// or bottom of the caption; Margin (-1: centred) is the distance from the edge to the glyph, Spacing (-1: spread
// evenly) the distance between glyph and caption.
#pragma once

#include "platform/vcl/StdCtrls.h"

#include <memory>

namespace vcl {

class TButtonGlyph;

// A button's look while painted. Scoped: the component library has enumerators of these names of its own.
enum class TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
VCL_ENUM_NAMES(TButtonState, bsUp, bsDisabled, bsDown, bsExclusive)
VCL_ENUM(TButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom)
VCL_ENUM(TButtonStyle, bsAutoDetect, bsWin31, bsNew)
VCL_ENUM(TBitBtnKind, bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll)
using TNumGlyphs = int;

// The glyph and its layout, as both glyph buttons declare them (the button's TButtonGlyph keeps them; a change
// repaints): Glyph and NumGlyphs, Layout, Margin and Spacing as described above (a Margin below -1 is refused).
#define VCL_BUTTON_GLYPH_PROPERTIES                                                                                    \
    TBitmap* Glyph() const;                                                                                            \
    void SetGlyph(TBitmap* Value);                                                                                     \
    TButtonLayout Layout() const;                                                                                      \
    void SetLayout(TButtonLayout Value);                                                                               \
    int Margin() const;                                                                                                \
    void SetMargin(int Value);                                                                                         \
    TNumGlyphs NumGlyphs() const;                                                                                      \
    void SetNumGlyphs(TNumGlyphs Value);                                                                               \
    int Spacing() const;                                                                                               \
    void SetSpacing(int Value);

// ---- speed button --------------------------------------------------------------------------------------------------

// Clicked when the left button is released over it. With a GroupIndex it stays down when clicked: the other speed
// buttons of its parent with the same GroupIndex come up, and a click on the down button brings it up only with
// AllowAllUp. A flat button shows its edge only while the mouse is over it (or while it is down).
class TSpeedButton : public TGraphicControl {
    VCL_CLASS(TSpeedButton, TGraphicControl)
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;
    static void DescribeClass(TClassBuilder& p);

    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool Value);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int Value);
    bool Down() const { return down_; }
    void SetDown(bool Value);
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    VCL_BUTTON_GLYPH_PROPERTIES
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    // The look of the last paint.
    TButtonState State() const { return state_; }
    void Loaded() override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CMButtonPressed(TMessage& Message);
    void CMDialogChar(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CMTextChanged(TMessage& Message);

private:
    void UpdateExclusive();
    std::unique_ptr<TButtonGlyph> glyph_;
    TButtonState state_ = TButtonState::bsUp;
    bool allowAllUp_ = false;
    int groupIndex_ = 0;
    bool down_ = false;
    bool dragging_ = false;
    bool flat_ = false;
    bool mouseInControl_ = false;
    bool transparent_ = true;
};

// ---- bit button ----------------------------------------------------------------------------------------------------

// A TButton drawn by the framework: the classic face, the default frame while it takes Enter, the glyph and the
// caption, the focus rectangle. Kind gives the standard captions, modal results and Default/Cancel of the usual
// dialog buttons.
class TBitBtn : public TButton {
    VCL_CLASS(TBitBtn, TButton)
public:
    explicit TBitBtn(TComponent* AOwner);
    ~TBitBtn() override;
    static void DescribeClass(TClassBuilder& p);

    VCL_BUTTON_GLYPH_PROPERTIES
    TBitBtnKind Kind() const { return kind_; }
    void SetKind(TBitBtnKind Value);
    TButtonStyle Style() const { return style_; }
    void SetStyle(TButtonStyle Value);
    // A Close button closes its form (its OnClick runs only without one); the others click as buttons do.
    void Click() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void SetButtonStyle(bool ADefault) override;
    void CNDrawItem(TMessage& Message);
    void CNMeasureItem(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void WMLButtonDblClk(TMessage& Message);

private:
    std::unique_ptr<TButtonGlyph> glyph_;
    TBitBtnKind kind_ = bkCustom;
    TButtonStyle style_ = bsAutoDetect;
    bool isFocused_ = false; // takes Enter for the form (the framework's active button)
};

} // namespace vcl
