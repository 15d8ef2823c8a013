// TLMDButtonControl: the common base of the library's check box and radio button, windowed controls drawn entirely
// by the library: a glyph (the box or the circle) and the caption, arranged by a glyph-text layout (Alignment), the
// caption with a 3D effect (Font3D), a focus mark on the text, the glyph or the whole control, and flat and
// transparent looks.
//
// The glyph comes from a strip of cells, one per state, each state with an enabled and a disabled cell: the
// platform's standard check and radio pictures (drawn by the descendant's CreateStandardGlyph), or a bitmap item of
// the linked image list. The strip lives only for one paint, layout calculation or glyph redraw: every one of them
// makes it again and frees it at its end. The layout rectangles of the last paint (LayoutRects) tell where glyph and
// text are, for redrawing the glyph alone and for the focus mark.
//
// An action linked to the control gives it its Checked as well as the framework's values (TLMDButtonActionLink).
//
// This platform has no theme library: the themed look is never used, so the glyph always comes from a strip.
//
// Not here: the check logic (LMDCustomCheckBox.h) and the exclusive checking of radio buttons (LMDRadioButton.h).
#pragma once

#include "controls/IntfLMDFaceControllerEditable.h"
#include "controls/IntfLMDFaceControllerPressable.h"
#include "controls/LMDCustomPanel.h"
#include "controls/LMDGraph.h"
#include "controls/Lmdutils.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

class TLMD3DCaption;
class TLMDGlyphTextLayout;
class TLMDButtonActionLink;

class TLMDButtonControl : public TLMDCustomPanel,
                          public ILMDFaceControllerPressable,
                          public ILMDFaceControllerEditable {
    VCL_CLASS(TLMDButtonControl, TLMDCustomPanel)
public:
    // 105 x 17, the parent's colour, no child controls, no double clicks; Alignment.Spacing 4, GlyphSize 13.
    explicit TLMDButtonControl(vcl::TComponent* AOwner);
    ~TLMDButtonControl() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // TLMDCustomPanel::Publish plus the settings below by name: Alignment AutoSize DownGlyph FocusColor FocusStyle
    // Font3D GlyphFlat GlyphSize GlyphTransparent GlyphTransparentColor ReadOnly UseBitmap UseFocusColor; CtlXP,
    // ParentColor and Color with their defaults.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    // ---- settings (each setter acts only on a changed value)
    TLMDGlyphTextLayout* Alignment() const { return alignment_.get(); }
    // Copies the values in.
    void SetAlignment(TLMDGlyphTextLayout* Value);
    TLMD3DCaption* Font3D() const { return font3D_.get(); }
    void SetFont3D(TLMD3DCaption* Value);
    // AutoSize (then CorrectBounds), GlyphTransparent (then invalidates), GlyphFlat (then, for the standard strip,
    // CreateGlyph and GetChange).
    static constexpr int AutoSizeIndex = 0, GlyphTransparentIndex = 1, GlyphFlatIndex = 2;
    bool GetBool(int Index) const;
    void SetBool(int Index, bool Value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value) { SetBool(AutoSizeIndex, Value); }
    bool GlyphTransparent() const { return glyphTransparent_; }
    void SetGlyphTransparent(bool Value) { SetBool(GlyphTransparentIndex, Value); }
    bool GlyphFlat() const { return glyphFlat_; }
    void SetGlyphFlat(bool Value) { SetBool(GlyphFlatIndex, Value); }
    // An image-list strip holds a set of pressed cells.
    bool DownGlyph() const { return downGlyph_; }
    void SetDownGlyph(bool Value) { downGlyph_ = Value; }
    // Paint through an off-screen bitmap.
    bool UseBitmap() const { return useBitmap_; }
    void SetUseBitmap(bool Value) { useBitmap_ = Value; }
    // The focus settings repaint (GetChange) when the control has the focus.
    TLMDGlyphTextFocusStyle FocusStyle() const { return focusStyle_; }
    void SetFocusStyle(TLMDGlyphTextFocusStyle Value);
    gdi::TColor FocusColor() const { return focusColor_; }
    void SetFocusColor(gdi::TColor Value);
    bool UseFocusColor() const { return useFocusColor_; }
    void SetUseFocusColor(bool Value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value) { readOnly_ = Value; }
    // Pixels of a standard cell; for the standard strip CreateGlyph and GetChange.
    uint8_t GlyphSize() const { return glyphSize_; }
    void SetGlyphSize(uint8_t Value);
    // The background of the standard strip and the transparent colour of glyphs; GetChange.
    gdi::TColor GlyphTransparentColor() const { return glyphTransparentColor_; }
    void SetTransparentColor(gdi::TColor Value);
    // True: GetChange no longer paints.
    void UpDateNow(bool Value) { paintSuppressed_ = Value; }

    // The left button is held on the control.
    bool Pressed() const { return pressed_; }
    // Where the last paint put glyph and text.
    const TLMDGlyphTextRects& LayoutRects() const { return rects_; }
    // The glyph strip (only during a paint or a layout calculation) and the width of one of its cells.
    vcl::TBitmap* GlyphStrip() const { return strip_.get(); }
    int CellWidth() const { return cellWidth_; }

    // ---- the face controller's questions
    bool fcGetModified() override { return false; }
    bool fcGetReadOnly() override { return readOnly_; }
    bool fcGetInvalidData() override { return false; }
    bool fcGetPressed() override { return pressed_; }

    virtual bool GetChecked() { return false; }
    virtual void SetChecked(bool) {}
    // Not ReadOnly.
    virtual bool CanModify() { return !readOnly_; }
    // DownGlyph.
    virtual bool HasDown() { return downGlyph_; }

    // Nothing while loading; CorrectBounds, then paints unless UpDateNow suppressed it.
    void GetChange(vcl::TObject* Sender) override;
    // The image list's palette for ListIndex; none for the standard strip.
    gdi::HPALETTE GetPalette() override;
    // The font goes to the canvas, then CorrectBounds.
    void Loaded() override;

    // Published by the check box.
    vcl::TNotifyEvent OnChange;

    // ---- the action
    // The framework's values of a custom action, then its Checked (with CheckDefaults not when the control is
    // checked already). Taking the action's state is no click: a radio button checked by it runs no OnClick.
    void ActionChange(vcl::TObject* Sender, bool CheckDefaults) override;
    // Checked goes into a description only while no action carries it.
    bool IsCheckedStored() const;

    // ---- painting
    // PaintToControl with no state override, when the window exists.
    void Paint() override;
    // Fills the background and draws the item, directly or (UseBitmap) through an off-screen bitmap. A state
    // override above 0 draws that state instead of the control's own (the radio button's).
    void PaintToControl(int StateOverride);
    // Lays out (Draw off: only calculates) caption and glyph in the client area; GlyphRect receives the rectangle
    // the layout returned (the focus rectangle; with Draw off the block's extent). The strip is freed at the end.
    virtual void DrawItem(vcl::TCanvas* Canvas, bool Draw, gdi::TRect& GlyphRect, int StateOverride);
    // Redraws only the glyph's area of the last paint on the canvas (nullptr: the control's own).
    virtual void DrawGlyph(vcl::TCanvas* Canvas);
    // A dotted rectangle in FocusColor with UseFocusColor, else the platform's focus rectangle.
    void DrawFocus(vcl::TCanvas* Canvas, const gdi::TRect& Rect);
    // The layout rectangle FocusStyle names: the text for fcText, the glyph for fcGlyph, otherwise both.
    gdi::TRect GetFocusRect() const;
    // Makes the strip: the image list's bitmap item when there is a valid one, else the standard pictures.
    virtual void CreateGlyph();
    void RemoveGlyph();
    // With AutoSize (not while loading): the control's size becomes that of the glyph-and-text block laid out from
    // the top-left corner.
    virtual void CorrectBounds();

protected:
    // The standard pictures into the strip (nothing here).
    virtual void CreateStandardGlyph() {}
    // The standard strip: the cells for the frame-control states given (DFC_BUTTON, flat with GlyphFlat), each
    // GlyphSize wide, on GlyphTransparentColor; with Flat the same cells once more behind them.
    void MakeStandardStrip(std::span<const unsigned> CellStates);
    // The width of one cell of an image-list strip.
    virtual int ImageCellWidth(int StripWidth) = 0;
    // The strip cell that shows the control's present state.
    virtual int GetGlyphNumber(int StateOverride) = 0;
    // The strip in use holds the standard pictures.
    bool StandardStrip() const { return standardStrip_; }
    // The image list has no valid bitmap item for the control, so the strip is the standard one.
    bool UsesStandardGlyph();
    // The cell's rectangle in the strip.
    gdi::TRect CellRect(int Index) const;
    // The layout call: LMDDrawTextAndGlyphExt with the caption, the strip's cell G and the layout; stores the
    // rectangles it returns.
    virtual void DrawFace(vcl::TCanvas* Canvas, const gdi::TRect& Target, gdi::TRect& GlyphRect,
                          TLMDDrawTextStyles Styles);
    // The area the layout arranges glyph and caption in (the client area without its leftmost column).
    virtual gdi::TRect LayoutTarget();
    // A last adjustment of the focus rectangle before it is drawn.
    virtual void AdjustFocusRect(gdi::TRect&) {}
    // The caption changed.
    virtual void DoTxtChange() {}
    // The linked image list changed: CreateGlyph, then GetChange.
    void GetIMLChange(vcl::TObject* Sender) override;
    // CM_CHANGED with the control, as the framework's controls tell of a changed value.
    void Changed();
    // A TLMDButtonActionLink.
    vcl::TControlActionLinkClass GetActionLinkClass() override;
    // Set while the control takes the focus because of a click, and while it is checked for an action.
    bool ClickFocusGuard() const { return clickFocusGuard_; }
    void SetClickFocusGuard(bool Value) { clickFocusGuard_ = Value; }

    void DoExit() override;
    void DoThemeChanged() override;
    // The strip's cells depend on Flat: the control paints again.
    void DoFlatChanged() override;
    void MouseEnter() override;
    void MouseExit() override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

    void WMSetFocus(vcl::TMessage& Message);
    void WMKillFocus(vcl::TMessage& Message);
    void WMSize(vcl::TMessage& Message);
    void WMLButtonDown(vcl::TMessage& Message);
    void CMEnabledChanged(vcl::TMessage& Message);
    void CMFontChanged(vcl::TMessage& Message);
    void CMTextChanged(vcl::TMessage& Message);

private:
    friend class TLMDButtonActionLink;
    // SetChecked with the click-focus guard set, so that the change is not taken for the user's click.
    void SetCheckedUnclicked(bool Value);

    vcl::TObjectPtr<TLMDGlyphTextLayout> alignment_;
    bool downGlyph_ = false;
    bool pressed_ = false;
    bool autoSize_ = false;
    bool useBitmap_ = false;
    bool clickFocusGuard_ = false;
    bool glyphFlat_ = false;
    vcl::TObjectPtr<TLMD3DCaption> font3D_;
    TLMDGlyphTextFocusStyle focusStyle_ = fcText;
    gdi::TColor focusColor_ = gdi::clGray;
    bool useFocusColor_ = false;
    bool readOnly_ = false;
    std::unique_ptr<vcl::TBitmap> strip_;
    bool standardStrip_ = true;
    int cellWidth_ = 0;
    uint8_t glyphSize_ = 13;
    gdi::TColor glyphTransparentColor_ = gdi::clOlive;
    bool paintSuppressed_ = false;
    bool glyphTransparent_ = false;
    TLMDGlyphTextRects rects_;
};

// The link of a check box or radio button to its action: the action's Checked reaches the control while the control
// shows the action's value, set as ActionChange sets it (no click).
class TLMDButtonActionLink : public vcl::TWinControlActionLink {
    VCL_CLASS(TLMDButtonActionLink, vcl::TWinControlActionLink)
public:
    explicit TLMDButtonActionLink(vcl::TObject* AClient) : vcl::TWinControlActionLink(AClient) {
        AssignClient(AClient);
    }
    bool IsCheckedLinked() override;
    void SetChecked(bool Value) override;

protected:
    void AssignClient(vcl::TObject* AClient) override;
    TLMDButtonControl* ButtonClient = nullptr;
};
