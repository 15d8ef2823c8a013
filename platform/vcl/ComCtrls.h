// The framework's status bar: a row of panels along the bottom of a form, drawn in the classic look.
//
// TStatusBar shows its Panels side by side, each Width pixels wide and two pixels after the one before it; the last
// one reaches the bar's right end (less the size grip). Each panel is framed as its Bevel says and shows its Text,
// or what OnDrawPanel draws (psOwnerDraw). SimplePanel shows SimpleText across the whole bar instead. The size grip
// (SizeGrip) shows at the bottom-right corner when the bar sits on a form the user can size and the form is not
// maximised; a press on it sizes that form by its bottom-right corner.
//
// Unlike panels, the bar does not take child controls (csAcceptsControls is not in its style).
#pragma once

#include "platform/vcl/Controls.h"

#include <memory>
#include <string>

namespace vcl {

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

} // namespace vcl
