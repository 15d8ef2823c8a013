// The library's status bar: a bevelled panel (TLMDCustomBevelPanel) that draws its own row of panels, or one text
// across the bar (SimplePanel), a size grip at its right end, and keeps the left ControlGap pixels of the labels on
// it free (TLMDCustomStatusBar::GetControlGap, which the labels ask).
//
// The panels (TLMDStatusPanel, in Panels): each starts Left pixels after the previous one's nominal Size and is Size
// pixels wide (the last one, with AutoSizeLastPanel, reaches the bar's right end); it shows its Text (spText), what
// OnOwnerDrawPanel draws (spOwnerDraw), or a child panel of the bar's own that holds controls (spPanel,
// TLMDStatusCustomPanel). A click on a panel reports its index through OnPanelClick. In the older layout
// (OldStyle, the default of a new bar) the row is not drawn and clicks are not reported; the grip then sits inside
// the bar's frame and the rest of the bar is one pixel in.
//
// The size grip (SizeGrip) sizes the form the bar is on, as the platform's status bar does: a press on it starts
// sizing the form by its bottom-right corner. It shows unless the bar's form is maximised.
//
// The child panels are stored in descriptions as components of the bar, each with the identifier of the panel it
// belongs to ("BarPanelId", in the panel item and in the child), so that reading them back links each to its panel.
#pragma once

#include "controls/LMDCustomBevelPanel.h"
#include "controls/LMDCustomPanel.h"
#include "controls/LMDGraph.h"

class TLMD3DCaption;
class TLMDBevel;
class TLMDStatusBar;

VCL_ENUM(TLMDStatusPanelStyle, spText, spOwnerDraw, spPanel)

// The child panel of an spPanel panel.
class TLMDStatusCustomPanel : public TLMDCustomPanel {
    VCL_CLASS(TLMDStatusCustomPanel, TLMDCustomPanel)
public:
    explicit TLMDStatusCustomPanel(vcl::TComponent* AOwner) : TLMDCustomPanel(AOwner) {}
    static void DescribeClass(vcl::TClassBuilder& p);

    // The identifier of the bar's panel this one belongs to.
    int BarPanelId = 0;

    // Once read, takes its place in the bar's panel of its identifier (a child that panel had before is freed).
    void ReadState(vcl::TReader& Reader) override;

protected:
    void DefineProperties(vcl::TFiler& Filer) override;
};

class TLMDStatusPanel : public vcl::TCollectionItem {
    VCL_CLASS(TLMDStatusPanel, vcl::TCollectionItem)
public:
    explicit TLMDStatusPanel(vcl::TCollection* Collection);
    ~TLMDStatusPanel() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    void Assign(vcl::TPersistent* Source) override;

    // The setters of Style, Text, Alignment, Bevel, Font and Font3D repaint this panel only; those of Size and Left
    // the whole bar. Changes made inside Bevel, Font or Font3D themselves are not reported.
    TLMDStatusPanelStyle Style() const { return style_; }
    // Leaving spPanel frees the child panel; entering it (outside loading) makes one, invisible, on the bar.
    void SetStyle(TLMDStatusPanelStyle Value);
    const std::string& Text() const { return text_; }
    void SetText(const std::string& Value);
    TLMDAlignment Alignment() const { return alignment_; }
    void SetAlignment(TLMDAlignment Value);
    int Size() const { return size_; }
    void SetSize(int Value);
    int Left() const { return left_; }
    void SetLeft(int Value);
    TLMDBevel* Bevel() const { return bevel_.get(); }
    void SetBevel(TLMDBevel* Value);
    vcl::TFont* Font() const { return font_.get(); }
    void SetFont(vcl::TFont* Value);
    TLMD3DCaption* Font3D() const { return font3D_.get(); }
    void SetFont3D(TLMD3DCaption* Value);

    int BarPanelId() const { return barPanelId_; }
    // The child panel of an spPanel panel, or nullptr.
    TLMDStatusCustomPanel* Panel() const { return panel_; }
    // The bar the panel belongs to, or nullptr.
    TLMDStatusBar* Bar() const;

protected:
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    friend class TLMDStatusBar;
    friend class TLMDStatusCustomPanel;

    TLMDStatusPanelStyle style_ = spText;
    std::string text_;
    TLMDAlignment alignment_ = agTopLeft;
    int size_ = 50;
    int left_ = 3;
    vcl::TObjectPtr<TLMDBevel> bevel_;
    std::unique_ptr<vcl::TFont> font_;
    vcl::TObjectPtr<TLMD3DCaption> font3D_;
    int barPanelId_ = 0;
    TLMDStatusCustomPanel* panel_ = nullptr;
};

class TLMDStatusPanels : public vcl::TCollection {
    VCL_CLASS(TLMDStatusPanels, vcl::TCollection)
public:
    explicit TLMDStatusPanels(TLMDStatusBar* StatusBar);
    TLMDStatusPanel* Add() { return static_cast<TLMDStatusPanel*>(TCollection::Add()); }
    TLMDStatusPanel* GetItem(int Index) const { return Item<TLMDStatusPanel>(Index); }
    void SetItem(int Index, TLMDStatusPanel* Value) { TCollection::SetItem(Index, Value); }
    TPersistent* GetOwner() const override;
    TLMDStatusBar* Bar() const { return bar_; }

protected:
    // One panel repaints that panel; none invalidates the bar.
    void Update(vcl::TCollectionItem* Item) override;

private:
    TLMDStatusBar* bar_;
};

class TLMDCustomStatusBar : public TLMDCustomBevelPanel {
    VCL_CLASS(TLMDCustomStatusBar, TLMDCustomBevelPanel)
public:
    explicit TLMDCustomStatusBar(vcl::TComponent* AOwner) : TLMDCustomBevelPanel(AOwner) {}
    // The pixels the labels on the bar keep free at the left of their text.
    virtual int GetControlGap() { return 0; }
};

using TLMDOnPanelClick = vcl::TEvent<void(vcl::TObject* Sender, int Nr)>;
using TLMDOwnerDrawPanel = vcl::TEvent<void(vcl::TObject* Sender, int Nr, gdi::TRect aRect, vcl::TCanvas* Canvas)>;

class TLMDStatusBar : public TLMDCustomStatusBar {
    VCL_CLASS(TLMDStatusBar, TLMDCustomStatusBar)
public:
    // At the bottom of its parent, 19 pixels high, ControlGap 3; registers TLMDStatusCustomPanel for descriptions.
    explicit TLMDStatusBar(vcl::TComponent* AOwner);
    ~TLMDStatusBar() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    TLMDStatusPanels* Panels() const { return panels_.get(); }
    // Copies the panels and invalidates.
    void SetPanels(TLMDStatusPanels* Value);
    // Index 0 SimplePanel, 1 SizeGrip, 2 OldStyle, 3 AutoSizeLastPanel; a changed value is stored and repainted.
    bool GetBoolean(int Index) const;
    void SetBoolean(int Index, bool Value);
    bool SimplePanel() const { return simplePanel_; }
    bool SizeGrip() const { return sizeGrip_; }
    bool OldStyle() const { return oldStyle_; }
    bool AutoSizeLastPanel() const { return autoSizeLastPanel_; }
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(const std::string& Value);
    // Placement of SimpleText.
    TLMDAlignment Alignment() const { return alignment_; }
    void SetAlignment(TLMDAlignment Value);
    TLMD3DCaption* Font3D() const { return font3D_.get(); }
    void SetFont3D(TLMD3DCaption* Value);
    int ControlGap() const { return controlGap_; }
    // A changed gap refits every label on the bar at once.
    void SetGap(int Value);
    int GetControlGap() override { return controlGap_; }

    // The identifier of a panel's new child panel: one more than the bar's controls, or, when another panel has that
    // one already (a child freed since), one more than the highest in use.
    int NewBarPanelId(const TLMDStatusPanel* For) const;
    // Repaints one panel; the last one repaints the whole bar. Nothing in the older layout or the simple mode.
    void UpdatePanel(int Index);
    // Where the panels lie: the client area inside the bevel (older layout: also less the grip, one pixel in).
    gdi::TRect PanelArea();
    // The cell a panel is painted in (its bevel included); empty for a bad index.
    gdi::TRect PanelRect(int Index);
    // The panel painted at a client point; -1 when the point is on none.
    int PanelAt(gdi::TPoint Point);
    // The size grip's square (client coordinates); empty while none shows.
    gdi::TRect GripRect();

    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    TLMDOnPanelClick OnPanelClick;
    TLMDOwnerDrawPanel OnOwnerDrawPanel;

protected:
    void AlignControls(vcl::TControl* AControl, gdi::TRect& Rect) override;
    void CreateParams(vcl::TCreateParams& Params) override;
    void Paint() override;
    // Paints a panel into its cell; Opaque fills an spText panel's inside with the bar's colour first.
    void PaintPanel(int Index, const gdi::TRect& Cell, bool FullWidth, bool Opaque);
    // The grip in the square whose bottom-right corner is at (Right, Bottom).
    void PaintGrip(int Right, int Bottom);

    void WMLButtonDown(vcl::TMessage& Message);
    void WMSize(vcl::TMessage& Message);
    void WMNCHitTest(vcl::TMessage& Message);
    void WMNCLButtonDown(vcl::TMessage& Message);

private:
    // The grip shows in the newer layout: the bar's owner is a form that is not maximised.
    bool GripShows();

    std::unique_ptr<TLMDStatusPanels> panels_;
    bool simplePanel_ = false;
    std::string simpleText_;
    bool sizeGrip_ = true;
    bool oldStyle_ = true;
    bool autoSizeLastPanel_ = true;
    TLMDAlignment alignment_ = agTopLeft;
    int controlGap_ = 3;
    vcl::TObjectPtr<TLMD3DCaption> font3D_;
};

// The platform's status-bar window class, and the styles the bar adds to it.
inline constexpr const char* STATUSCLASSNAME = "msctls_statusbar32";
inline constexpr wm::DWORD SBARS_SIZEGRIP = 0x0100;
inline constexpr wm::DWORD CCS_TOP = 0x0001;
