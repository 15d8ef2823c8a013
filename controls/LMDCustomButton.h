// TLMDCustomButton: the library's windowed push button. The framework's push button switched to owner drawing keeps
// the keyboard and dialog behaviour (Default, Cancel, ModalResult, focus, access key, Space); the library paints the
// face in one of the fourteen button looks, the glyph image of the face state (TLMDGlyph, shared strips) and the
// caption with its 3D effect and glyph-text layout. On top: an optional drop-down menu, a click repeated while the
// left button is held (RepeatedClick), hot tracking with mouse enter and exit events, a glyph taken from an image
// list, an action or one of the built-in glyph kinds, and the older stored style properties.
//
// Painting: the "BUTTON" window asks its parent to draw it (WM_DRAWITEM), the parent hands the request back here
// (CN_DRAWITEM); DrawItem draws the face and calls DrawCaptionAndGlyph, the hook a descendant replaces (the text
// button draws its caption through a text object).
//
// This platform has no theme library: the themed face is never taken (UseXP is false), so CtlXP only says what a
// description stored.
//
// Not here: the dock button and the text button (their own units), the face drawing (Lmdutils.h).
#pragma once

#include "controls/ImageListLink.h"
#include "controls/IntfLMDBackground.h"
#include "controls/IntfLMDThemes.h"
#include "controls/LMDBase.h"
#include "controls/LMDButtonBase.h"
#include "platform/vcl/StdCtrls.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace vcl {
class TPopupMenu;
}
namespace wm {
struct DRAWITEMSTRUCT;
}

class TLMDButtonLayout;
class TLMDFxCaption;
class TLMDGlyph;
class TLMDTimer;
class TLMDCustomImageList;

class TLMDCustomButton : public vcl::TButton, public ILMDThemes, public ILMDBackground {
    VCL_CLASS(TLMDCustomButton, vcl::TButton)
public:
    // 75 x 25, ubsWin40, CtlXP, UseCaption, HideHint; no repeat (delay 500, interval 100), no menu, no image list.
    explicit TLMDCustomButton(vcl::TComponent* AOwner);
    ~TLMDCustomButton() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // The properties a descendant publishes, by name: the framework's, plus DropDownMenu, DropDownIndent,
    // DropDownRight, OnDropDown and GlyphKind.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    // ---- settings (each setter acts only on a changed value unless said otherwise)
    TLMDButtonLayout* ButtonLayout() const { return buttonLayout_.get(); }
    // Copies the values in.
    void SetButtonLayout(TLMDButtonLayout* Value);
    TLMDFxCaption* FontFX() const { return fontFX_.get(); }
    void SetFontFX(TLMDFxCaption* Value);
    TLMDUserButtonStyle ButtonStyle() const { return buttonStyle_; }
    // The explorer-like looks (ubsFlatUnColored, ubsNavigator, ubsExplorer) show the glyph grey until hot.
    void SetExtStyle(TLMDUserButtonStyle Value);
    // The older style property: its ordinal taken as a TLMDUserButtonStyle.
    void SetStyle(TLMDNormalButtonStyle Value);
    // The glyph's picture (the Glyph property).
    vcl::TBitmap* Glyph() const;
    // Unlinks an image list first (unless loading); the bitmap is copied.
    void SetGlyph(vcl::TBitmap* Value);
    TLMDNumGlyphs NumGlyphs() const;
    void SetNumGlyphs(TLMDNumGlyphs Value);
    TLMDGlyphKind GlyphKind() const { return glyphKind_; }
    // A built-in kind is fetched at the next paint; gkCustom takes the image list's picture again.
    void SetGlyphKind(TLMDGlyphKind Value);
    TLMDCustomImageList* ImageList() const { return imageLink_.List(); }
    void SetImageList(TLMDCustomImageList* Value) { imageLink_.SetList(Value); }
    // Index 0 ImageIndex, 1 ListIndex; negative values are ignored.
    int GetIndex(int Index) const { return Index == 0 ? imageLink_.ImageIndex() : imageLink_.ListIndex(); }
    void SetIndex(int Index, int Value) { imageLink_.SetIndex(Index, Value); }
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool Value);
    bool UseCaption() const { return useCaption_; }
    void SetUseCaption(bool Value);
    bool HideHint() const { return hideHint_; }
    void SetHideHint(bool Value) { hideHint_ = Value; }
    bool RepeatedClick() const { return repeatedClick_; }
    void SetRepeatedClick(bool Value) { repeatedClick_ = Value; }
    uint16_t RepeatingDelay() const { return repeatingDelay_; }
    void SetRepeatingDelay(uint16_t Value) { repeatingDelay_ = Value; }
    uint16_t RepeatingInterval() const { return repeatingInterval_; }
    void SetRepeatingInterval(uint16_t Value) { repeatingInterval_ = Value; }
    bool UseGlobalTimer() const { return useGlobalTimer_; }
    void SetUseGlobalTimer(bool Value) { useGlobalTimer_ = Value; }
    vcl::TPopupMenu* DropDownMenu() const { return dropDownMenu_; }
    void SetDropDown(vcl::TPopupMenu* Value);
    int DropDownIndent() const { return dropDownIndent_; }
    void SetDropDownIndent(int Value) { dropDownIndent_ = Value; }
    bool DropDownRight() const { return dropDownRight_; }
    void SetDropDownRight(bool Value) { dropDownRight_ = Value; }
    bool CtlXP() const { return ctlXP_; }

    // ---- ILMDThemes
    bool GetCtlXP() override { return ctlXP_; }
    void SetCtlXP(bool Value) override;
    bool ControlSupportsXP() override { return true; }

    // ---- state
    // The face state of the last paint.
    TLMDButtonState GetState() const { return state_; }
    bool MouseAbove() const { return mouseAbove_; }
    // The drop-down menu is open.
    bool Dropped() const { return dropped_; }
    // The caption, or the empty text without UseCaption.
    std::string GetCaption();
    // The themed face would be drawn: never on this platform.
    bool UseXP();
    // No image list, or it has no picture at (ListIndex, ImageIndex).
    bool IMLEmpty() const { return imageLink_.Empty(); }
    // The glyph with its per-state images (what a descendant draws from).
    TLMDGlyph* GlyphObject() const { return glyph_.get(); }
    // A repeat timer runs (from a repeating press to the release, hiding or destruction).
    bool Repeating() const { return repeatTimer_ != nullptr; }

    // ---- operations
    // With a drop-down menu (and none open): OnClick alone, then the menu; otherwise the framework's click (modal
    // result, action, OnClick). It does not look at Enabled: the program clicks buttons from code.
    void Click() override;
    // Opens the drop-down menu below the button (or right of it) and returns when it closes.
    void DropDown();
    void FreeTimer();
    // The built-in picture of GlyphKind becomes the glyph.
    void RequestDefaultGlyph();

    vcl::TNotifyEvent OnDropDown;
    vcl::TNotifyEvent OnMouseEnter;
    vcl::TNotifyEvent OnMouseExit;

    // ---- ILMDBackground
    vcl::TBitmap* BackBitmap() override;
    bool BackBitmapCheck() override;
    // Copies the part of the parent's background picture under the rectangle onto it.
    bool BackDrawArea(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, uint16_t Flags) override;
    // The explorer looks and the themed face paint the background behind themselves.
    bool isTransparentSet() override;
    gdi::TPoint BackMapPoint(const gdi::TPoint& Point) override;
    gdi::HPALETTE BackBitmapPalette() override;
    void BackUpdate() override { Invalidate(); }
    vcl::TControl* BackControl(int) override { return nullptr; }
    int BackControlCount() override { return 0; }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
    virtual void DoThemeChanged() { Invalidate(); }
    // The position (bcPos) or the size (bcSize) changed; nothing here.
    virtual void BoundsChange(TLMDBoundsChangeStates) {}
    // Draws what is inside the face: the caption and the state's glyph image in R (the content rectangle of the
    // face, moved by one pixel when pressed); the canvas holds the button's font. Flags: the text flags of the
    // bidirectional-text rule.
    virtual void DrawCaptionAndGlyph(vcl::TCanvas* Canvas, const gdi::TRect& R, unsigned Flags);
    virtual void DrawItem(const wm::DRAWITEMSTRUCT& DrawItemStruct);
    // Each repeat: the later repeats come at RepeatingInterval, and the button clicks.
    virtual void DoRepeatedClick();
    // A setting, the font, the caption effect, the glyph or the layout changed.
    virtual void GetChange(vcl::TObject* Sender);
    // The image list changed or another picture of it was chosen.
    void GetIMLChange(vcl::TObject* Sender);
    void ExecuteRepeatedClick(vcl::TObject* Sender);
    // The button's canvas: bound to a device context only while a paint request is served.
    vcl::TCanvas* ButtonCanvas() const { return canvas_.get(); }
    bool IsLoading() const;

    void CreateParams(vcl::TCreateParams& Params) override;
    void SetButtonStyle(bool ADefault) override;
    void DefineProperties(vcl::TFiler& Filer) override;
    void Loaded() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
    void ActionChange(vcl::TObject* Sender, bool CheckDefaults) override;

    void CNDrawItem(vcl::TMessage& Message);
    void CNMeasureItem(vcl::TMessage& Message);
    void CMMouseEnter(vcl::TMessage& Message);
    void CMMouseLeave(vcl::TMessage& Message);
    void CMEnabledChanged(vcl::TMessage& Message);
    void CMFontChanged(vcl::TMessage& Message);
    void CMVisibleChanged(vcl::TMessage& Message);
    void CMLMDThemeChanged(vcl::TMessage& Message);
    void WMLButtonDown(vcl::TMessage& Message);
    void WMLButtonUp(vcl::TMessage& Message);
    void WMLButtonDblClk(vcl::TMessage& Message);
    void WMEraseBkgnd(vcl::TMessage& Message);

private:
    bool GlyphStored() const;
    bool ImageListStored() const { return imageLink_.Stored(); }

    std::unique_ptr<TLMDButtonLayout> buttonLayout_;
    std::unique_ptr<vcl::TCanvas> canvas_;
    vcl::TPopupMenu* dropDownMenu_ = nullptr;
    int dropDownIndent_ = 0;
    bool dropDownRight_ = false;
    bool dropped_ = false;
    std::unique_ptr<TLMDFxCaption> fontFX_;
    bool active_ = false;
    bool mouseAbove_ = false;
    bool multiLine_ = false;
    bool repeatedClick_ = false;
    uint16_t repeatingDelay_ = 500;
    uint16_t repeatingInterval_ = 100;
    TLMDButtonState state_ = bsUp;
    TLMDUserButtonStyle buttonStyle_ = ubsWin40;
    vcl::TObjectPtr<TLMDTimer> repeatTimer_;
    bool hideHint_ = true;
    bool useCaption_ = true;
    bool ctlXP_ = true;
    bool useGlobalTimer_ = false;
    std::unique_ptr<TLMDGlyph> glyph_;
    TLMDGlyphKind glyphKind_ = gkCustom;
    ImageListLink imageLink_{*this};
};

// The push button as placed on forms: the custom button with its drop-down properties published.
class TLMDButton : public TLMDCustomButton {
    VCL_CLASS(TLMDButton, TLMDCustomButton)
public:
    using TLMDCustomButton::TLMDCustomButton;
    static void DescribeClass(vcl::TClassBuilder& p);
};
