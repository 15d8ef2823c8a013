// The bars of a main window, drawn by us in the classic look: the status bar (panels or one simple text, a size
// grip), the tool bar with its buttons (flat or raised, captions below or right of the glyphs, separators, check
// buttons) and the cool bar whose bands hold tool bars and other controls.
//
// TStatusBar shows its Panels side by side, each Width pixels wide and two pixels after the one before it; the last
// one reaches the bar's right end (less the size grip). Each panel is framed as its Bevel says and shows its Text,
// or what OnDrawPanel draws (psOwnerDraw). SimplePanel shows SimpleText across the whole bar instead. The size grip
// (SizeGrip) shows at the bottom-right corner when the bar sits on a form the user can size and the form is not
// maximised; a press on it sizes that form by its bottom-right corner.
// Unlike panels, the bar does not take child controls (csAcceptsControls is not in its style).
//
// Tool buttons are graphic controls of their tool bar, which places them in one row in their order, each as wide as
// the bar's ButtonWidth (separators keep their own width) and as high as its ButtonHeight. A button shows its
// caption when the bar's ShowCaptions is set, right of its glyph when the bar's List is set. A flat bar's buttons
// show no border until the pointer is over them (raised) or they are pressed or down (sunken). A button's glyph is the
// picture at its ImageIndex in the bar's Images (drawn embossed while the button is disabled): left of the caption in
// a List bar, above it otherwise.
//
// Not here: the page control (PageControl.h).
//
// Sources: ComCtrls_MonthCal.cpp (the month calendar).
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/rtl/DateTime.h"

#include <string>

namespace vcl {

VCL_ENUM(TEdgeBorder, ebLeft, ebTop, ebRight, ebBottom)
using TEdgeBorders = rtl::TSet<TEdgeBorder>;
VCL_ENUM(TEdgeStyle, esNone, esRaised, esLowered)

// The edges a bar draws inside its bounds, as the tool bar and the cool bar declare them: the sides that have one,
// and the style of the inner and the outer line (the bar keeps edgeBorders_, edgeInner_ and edgeOuter_).
#define VCL_EDGE_PROPERTIES                                                                                            \
    TEdgeBorders EdgeBorders() const {                                                                                 \
        return edgeBorders_;                                                                                           \
    }                                                                                                                  \
    void SetEdgeBorders(TEdgeBorders Value);                                                                           \
    TEdgeStyle EdgeInner() const {                                                                                     \
        return edgeInner_;                                                                                             \
    }                                                                                                                  \
    void SetEdgeInner(TEdgeStyle Value);                                                                               \
    TEdgeStyle EdgeOuter() const {                                                                                     \
        return edgeOuter_;                                                                                             \
    }                                                                                                                  \
    void SetEdgeOuter(TEdgeStyle Value);

// ---- the status bar -------------------------------------------------------------------------------------------------

VCL_ENUM(TStatusPanelStyle, psText, psOwnerDraw)
VCL_ENUM(TStatusPanelBevel, pbNone, pbLowered, pbRaised)

class TStatusBar;

class TStatusPanel : public TCollectionItem {
    VCL_CLASS(TStatusPanel, TCollectionItem)
public:
    explicit TStatusPanel(TCollection* Collection) : TCollectionItem(Collection) {}
    static void DescribeClass(TClassBuilder& p);
    void Assign(TPersistent* Source) override;

    const std::string& Text() const { return text_; }
    void SetText(const std::string& Value);
    int Width() const { return width_; }
    void SetWidth(int Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    TStatusPanelBevel Bevel() const { return bevel_; }
    void SetBevel(TStatusPanelBevel Value);
    TStatusPanelStyle Style() const { return style_; }
    void SetStyle(TStatusPanelStyle Value);
    std::string GetDisplayName() const override { return text_.empty() ? ClassName() : text_; }

private:
    std::string text_;
    int width_ = 50;
    TAlignment alignment_ = taLeftJustify;
    TStatusPanelBevel bevel_ = pbLowered;
    TStatusPanelStyle style_ = psText;
};

class TStatusPanels : public TCollection {
    VCL_CLASS(TStatusPanels, TCollection)
public:
    explicit TStatusPanels(TStatusBar* StatusBar);
    TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
    TStatusPanel* Items(int Index) const { return Item<TStatusPanel>(Index); }
    TPersistent* GetOwner() const override;

protected:
    void Update(TCollectionItem* Item) override;

private:
    TStatusBar* bar_;
};

using TDrawPanelEvent = TEvent<void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

class TStatusBar : public TCustomControl {
    VCL_CLASS(TStatusBar, TCustomControl)
public:
    // At the bottom of its parent, 19 pixels high, in the button face's colour.
    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;
    static void DescribeClass(TClassBuilder& p);

    TStatusPanels* Panels() const { return panels_.get(); }
    void SetPanels(TStatusPanels* Value);
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool Value);
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(const std::string& Value);
    bool SizeGrip() const { return sizeGrip_; }
    void SetSizeGrip(bool Value);

    // The cell a panel is drawn in (its frame included); empty for a bad index or in the simple mode.
    TRect PanelRect(int Index);
    // The size grip's square (client coordinates); empty while none shows.
    TRect GripRect();

    // Draws a psOwnerDraw panel; the bar's Canvas is set up for it, Rect is the inside of the panel's frame.
    TDrawPanelEvent OnDrawPanel;

protected:
    void Paint() override;
    void WMNCHitTest(TMessage& Message);
    void WMNCLButtonDown(TMessage& Message);
    void WMSize(TMessage& Message);

private:
    // The right end the panels reach: the client width, less the grip when one shows.
    int PanelsRight();
    void DrawCell(const TRect& Cell, TStatusPanelBevel Bevel, const std::string& Text, TAlignment Alignment,
                  TStatusPanel* OwnerDrawn);

    std::unique_ptr<TStatusPanels> panels_;
    bool simplePanel_ = false;
    std::string simpleText_;
    bool sizeGrip_ = true;
};

// ---- the tool bar ---------------------------------------------------------------------------------------------------

class TToolBar;

VCL_ENUM(TToolButtonStyle, tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider)

class TToolButton : public TGraphicControl {
    VCL_CLASS(TToolButton, TGraphicControl)
public:
    explicit TToolButton(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle Value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value);
    // A check button that is down (or a button held down from code).
    bool Down() const { return down_; }
    void SetDown(bool Value);
    // Check buttons of a group (adjacent grouped buttons) are down one at a time; AllowAllUp lets the last go up.
    bool Grouped() const { return grouped_; }
    void SetGrouped(bool Value) { grouped_ = Value; }
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool Value) { allowAllUp_ = Value; }
    // The tool bar the button is on, or nullptr.
    TToolBar* ToolBar() const;
    // Whether the pointer is over it (a flat bar raises such a button) and whether it is pressed now.
    bool Hot() const { return hot_; }
    bool Pressed() const { return pressed_; }

    // A check button toggles, then OnClick (from code too, whether or not the button is enabled).
    void Click() override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CMTextChanged(TMessage& Message);
    void CMVisibleChanged(TMessage& Message);

private:
    void Changed();
    TToolButtonStyle style_ = tbsButton;
    int imageIndex_ = -1;
    bool down_ = false;
    bool grouped_ = false;
    bool allowAllUp_ = false;
    bool hot_ = false;
    bool pressed_ = false; // the left button went down on it and is held
    bool mouseIn_ = false; // the pointer is inside while the button is held
};

class TToolBar : public TCustomControl {
    VCL_CLASS(TToolBar, TCustomControl)
public:
    explicit TToolBar(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int Value);
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonHeight(int Value);
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    bool List() const { return list_; }
    void SetList(bool Value);
    bool ShowCaptions() const { return showCaptions_; }
    void SetShowCaptions(bool Value);
    int Indent() const { return indent_; }
    void SetIndent(int Value);
    VCL_EDGE_PROPERTIES
    // The buttons' glyphs; the buttons redraw when the list changes, and the bar forgets a list that goes.
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* Value);
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The tool buttons in their order.
    int ButtonCount() const;
    TToolButton* Buttons(int Index) const;

    // Places the buttons (the bar calls it when anything that sizes them changes).
    void ArrangeButtons();

protected:
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void AdjustClientRect(TRect& Rect) override;
    void Paint() override;

private:
    friend class TToolButton;
    void ImageListChange(TObject* Sender);
    void InvalidateButtons();

    TCustomImageList* images_ = nullptr;
    TObjectPtr<TChangeLink> imageLink_{new TChangeLink};
    int buttonWidth_ = 23;
    int buttonHeight_ = 22;
    bool flat_ = false;
    bool list_ = false;
    bool showCaptions_ = false;
    int indent_ = 0;
    TEdgeBorders edgeBorders_{ebTop};
    TEdgeStyle edgeInner_ = esRaised;
    TEdgeStyle edgeOuter_ = esLowered;
    bool arranging_ = false;
};

// ---- the cool bar ---------------------------------------------------------------------------------------------------

class TCoolBar;

class TCoolBand : public TCollectionItem {
    VCL_CLASS(TCoolBand, TCollectionItem)
public:
    explicit TCoolBand(TCollection* Collection) : TCollectionItem(Collection) {}
    ~TCoolBand() override;
    static void DescribeClass(TClassBuilder& p);

    // The control the band holds (a tool bar); the band keeps it placed inside itself.
    TWinControl* Control() const { return control_; }
    void SetControl(TWinControl* Value);
    // The band begins a new row.
    bool Break() const { return break_; }
    void SetBreak(bool Value);
    // No gripper: the user cannot move or size the band.
    bool FixedSize() const { return fixedSize_; }
    void SetFixedSize(bool Value);
    int MinHeight() const { return minHeight_; }
    void SetMinHeight(int Value);
    int MinWidth() const { return minWidth_; }
    void SetMinWidth(int Value);
    const std::string& Text() const { return text_; }
    void SetText(const std::string& Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    // The band's width; the last band of a row reaches to the bar's right end.
    int Width() const { return width_; }
    void SetWidth(int Value);

    TCoolBar* CoolBar() const;
    void ControlGone() { control_ = nullptr; }

private:
    TWinControl* control_ = nullptr;
    bool break_ = true;
    bool fixedSize_ = false;
    int minHeight_ = 25;
    int minWidth_ = 0;
    std::string text_;
    bool visible_ = true;
    int width_ = 0;
};

class TCoolBands : public TCollection {
    VCL_CLASS(TCoolBands, TCollection)
public:
    explicit TCoolBands(TCoolBar* CoolBar);
    TCoolBand* Add() { return static_cast<TCoolBand*>(TCollection::Add()); }
    TCoolBand* Items(int Index) const { return Item<TCoolBand>(Index); }
    // The band that holds Control, or nullptr.
    TCoolBand* FindBand(const TControl* Control) const;
    TPersistent* GetOwner() const override;
    TCoolBar* CoolBar() const { return coolBar_; }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TCoolBar* coolBar_;
};

class TCoolBar : public TCustomControl {
    VCL_CLASS(TCoolBar, TCustomControl)
public:
    explicit TCoolBar(TComponent* AOwner);
    ~TCoolBar() override;
    static void DescribeClass(TClassBuilder& p);

    TCoolBands* Bands() const { return bands_.get(); }
    void SetBands(TCoolBands* Value) { bands_->Assign(Value); }
    // The bar's height follows its rows.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    // Etched lines between the bands.
    TBorderStyle BandBorderStyle() const { return bandBorderStyle_; }
    void SetBandBorderStyle(TBorderStyle Value);
    VCL_EDGE_PROPERTIES
    bool FixedOrder = false;
    bool ShowText = true;

    // Where a band lies (client coordinates; empty for a hidden band).
    TRect BandRect(int Index);
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Paint() override;
    void Loaded() override;

private:
    friend class TCoolBand;
    friend class TCoolBands;
    struct Layout {
        std::vector<TRect> bands; // per band (empty when hidden)
        int height = 0;           // of everything, edges included
    };
    Layout ComputeLayout();
    void BandsChanged();
    // What the edges take from each side.
    TRect EdgeRect();

    std::unique_ptr<TCoolBands> bands_;
    bool autoSize_ = false;
    TBorderStyle bandBorderStyle_ = bsSingle;
    TEdgeBorders edgeBorders_{ebLeft, ebTop, ebRight, ebBottom};
    TEdgeStyle edgeInner_ = esRaised;
    TEdgeStyle edgeOuter_ = esLowered;
    bool arranging_ = false;
};

// ---- the month calendar -------------------------------------------------------------------------------------------

// A month calendar on the window layer's month-calendar control (wm/MonthCal.h). Date is the selected day (a whole
// day; a time of day given is dropped); setting it from code turns the page and fires nothing. The user's changes
// (a click on a day, the arrow buttons, the keys) set Date and fire OnClick (Click). AutoSize keeps the control at the
// size that shows the whole month.
class TMonthCalendar : public TWinControl {
    VCL_CLASS(TMonthCalendar, TWinControl)
public:
    explicit TMonthCalendar(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    rtl::TDateTime Date() const { return date_; }
    void SetDate(rtl::TDateTime Value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    // The size that shows the whole month (MCM_GETMINREQRECT), with the frame.
    virtual bool CanAutoSize(int& NewWidth, int& NewHeight);

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void CNNotify(TMessage& Message);
    void CMFontChanged(TMessage& Message);

private:
    void MonthCalendar_AdjustSize();
    rtl::TDateTime date_ = 0;
    bool autoSize_ = false;
};

} // namespace vcl
