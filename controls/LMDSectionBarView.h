// TLMDSectionBarView: the window of one section of a section bar. It lists the section's items as rows of equal
// height (a picture from the large or small image list and a caption), scrolls them smoothly, tracks the item under
// the mouse with its hint, keeps at most one item down, and lets the user drag items within the view or into
// another section's view (with auto-scroll near the top and bottom). Every item event goes to the section's
// collection through the hooks the section sets, and from there to the bar.
//
// Colours, spacings and the selection style come from the bar's theme, which the view reaches through the bar its
// panel sits on (ILMDBarParentControlInterface); without a bar the item height is 1 and nothing is painted or
// scrolled.
//
// Scrolling animates on a 1 ms timer (10 ms at the fastest on the window layer), ScrollStep pixels a tick, so the
// message loop keeps running meanwhile; a new scroll, or any layout change, first completes the one running.
#pragma once

#include "controls/LMDSectionBarModel.h"
#include "platform/vcl/Timer.h"

#include <memory>

class TLMDSectionBarView : public vcl::TCustomControl {
    VCL_CLASS(TLMDSectionBarView, vcl::TCustomControl)
public:
    explicit TLMDSectionBarView(vcl::TComponent* AOwner);
    ~TLMDSectionBarView() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // ---- contents and settings
    TLMDSectionBarItems* Items() const { return items_.get(); }
    void SetItems(TLMDSectionBarItems* Value);
    // The items' collection, made for the section that owns it (called once by the section).
    void MakeItems(vcl::TPersistent* Section);
    vcl::TCustomImageList* SmallImages() const { return smallImages_; }
    vcl::TCustomImageList* LargeImages() const { return largeImages_; }
    void SetSmallImages(vcl::TCustomImageList* Value);
    void SetLargeImages(vcl::TCustomImageList* Value);
    vcl::TCustomImageList* GetImageList() const;
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value) { readOnly_ = Value; }
    TLMDSectionBarViewStyle ViewStyle() const { return viewStyle_; }
    void SetViewStyle(TLMDSectionBarViewStyle Value);
    bool AllowDown() const { return allowDown_; }
    void SetAllowDown(bool Value);
    TLMDSectionBarTheme* Theme() const;
    ILMDBarParentControlInterface* BarInterface() const;

    // ---- layout
    int GetItemsHeight() const;
    void RealignItems();
    gdi::TRect GetRawItemRect(TLMDSectionBarItem* Item) const;
    gdi::TRect GetItemRect(TLMDSectionBarItem* Item) const;
    gdi::TRect GetImageRect(TLMDSectionBarItem* Item) const;
    gdi::TRect GetCaptionRect(TLMDSectionBarItem* Item) const;
    gdi::TRect GrowItemRect(TLMDSectionBarItem* Item) const;
    TLMDSectionBarItem* GetItemAtPos(int X, int Y) const;
    bool IsItemVisible(TLMDSectionBarItem* Item) const;
    int ScrollOffset() const { return offset_; }
    int TotalHeight() const { return totalHeight_; }

    // ---- painting
    void MinimumUpdate();
    void UpdateItems(TLMDSectionBarItem* Item, TLMDSectionBarUpdateKind Kind);
    void SelectItemImmediatly(TLMDSectionBarItem* Item, bool Pressed);
    void DrawItem(TLMDSectionBarItem* Item);
    // Paints the whole view into a DC of the view's client size (the bar's sliding pictures).
    void PaintTo(gdi::HDC DC);

    // ---- scrolling
    void Scroll(int Delta, bool Animate);
    // A running animated scroll is completed at once.
    void FinishScroll();
    bool Scrolling() const { return scrolling_; }
    void OnUpScrollButton();
    void OnDownScrollButton();
    void CheckScrollVisible();
    void ScrollInView(TLMDSectionBarItem* Item);
    int GetScrollChange(bool Up) const;
    bool UpScrollVisible() const { return upVisible_; }
    bool DownScrollVisible() const { return downVisible_; }

    // ---- items
    TLMDSectionBarItem* HotItem() const { return hotItem_; }
    TLMDSectionBarItem* PressedItem() const { return pressedItem_; }
    TLMDSectionBarItem* GetPressed() const;
    void SetPressed(TLMDSectionBarItem* Item);
    void CheckDownItem(TLMDSectionBarItem* Item);
    int DropIndex() const { return dropIndex_; }
    bool Dragging() const { return dragging_; }
    bool GetDropPosition(int X, int Y, gdi::TRect& Rect, int& Index) const;
    bool CanDropItem(int X, int Y) const;
    // An item that goes away is forgotten as the hot, pressed or dragged item.
    void ForgetItem(TLMDSectionBarItem* Item);

    // ---- drag target side
    void DragOver(vcl::TObject* Source, int X, int Y, vcl::TDragState State, bool& Accept) override;
    void Click() override;

    // ---- hooks the section sets
    vcl::TEvent<void(TLMDSectionBarView* View, TLMDSectionBarItemEventType Kind, TLMDSectionBarItem* Item)> OnItemEvent;
    vcl::TEvent<void(TLMDSectionBarView* View, vcl::TCanvas* Canvas, gdi::TRect Rect, TLMDSectionBarItem* Item,
                     bool& Done)>
        OnDrawItemHook;
    vcl::TEvent<void(TLMDSectionBarView* View, vcl::TCanvas* Canvas, gdi::TRect Rect, bool& Done)> OnDrawBackgroundHook;
    vcl::TEvent<void(TLMDSectionBarView* View, vcl::TObject* Source, int X, int Y, vcl::TDragState State, bool& Accept)>
        OnDragOverHook;

protected:
    void Paint() override;
    void Resize() override;
    void DoSelect();
    void DoSelectItem(TLMDSectionBarItem* Item);
    void DoUnSelectItem(TLMDSectionBarItem* Item);
    void DoUnPressItem(TLMDSectionBarItem* Item);
    void DoItemClick();
    void DrawBackground();
    void DrawItems();
    void DrawSelectedFrame(TLMDSectionBarItem* Item, gdi::TColor TopLeftColor, gdi::TColor BottomRightColor);
    void CheckMousePos(int X, int Y, bool Force);
    void DragMove(int X, int Y);
    bool DragNotifyControl(vcl::TControl* Control, int X, int Y);
    // The end of an item drag: clears the drop mark; only another view (or this one) as Target takes the item.
    void DoEndDrag(vcl::TObject* Target, int X, int Y) override;

    void WMMouseMove(vcl::TMessage& Message);
    void WMLButtonDown(vcl::TMessage& Message);
    void WMLButtonUp(vcl::TMessage& Message);
    void WMRButtonMessage(vcl::TMessage& Message);
    void WMEraseBkgnd(vcl::TMessage& Message);
    void CMMouseLeave(vcl::TMessage& Message);
    void CMVisibleChanged(vcl::TMessage& Message);
    void CMFontChanged(vcl::TMessage& Message);

private:
    friend class TLMDCustomSectionBar;
    gdi::TRect C() const;
    int TextHeight() const;
    void ImageListChange(vcl::TObject* Sender);
    void OnDragTimer(vcl::TObject* Sender);
    void OnScrollTimer(vcl::TObject* Sender);
    void ScrollBy(int Pixels);
    void SetDropIndex(int Index);
    void InvalidateFrame(TLMDSectionBarItem* Item);

    bool scrolling_ = false;
    std::unique_ptr<vcl::TTimer> timer_;
    std::unique_ptr<vcl::TTimer> scrollTimer_;
    int scrollRemaining_ = 0;
    gdi::TPoint mousePos_;
    int dropIndex_ = -1;
    TLMDSectionBarItem* pressedItem_ = nullptr;
    vcl::TControl* dragTarget_ = nullptr;
    gdi::TPoint downPos_;
    bool leftDown_ = false;
    bool dragging_ = false;
    int offset_ = 0;
    int listTop_ = 0;
    int clientHeight_ = 0;
    int totalHeight_ = 0;
    std::unique_ptr<TLMDSectionBarItems> items_;
    std::unique_ptr<vcl::TChangeLink> smallLink_;
    std::unique_ptr<vcl::TChangeLink> largeLink_;
    vcl::TCustomImageList* smallImages_ = nullptr;
    bool readOnly_ = false;
    vcl::TCustomImageList* largeImages_ = nullptr;
    TLMDSectionBarViewStyle viewStyle_ = lvsLargeImages;
    TLMDSectionBarItem* hotItem_ = nullptr;
    bool allowDown_ = false;
    bool upVisible_ = false;
    bool downVisible_ = false;
    // The item being dragged (this view's pressed item, or another view's while it drags over this one).
    TLMDSectionBarItem* dragItem_ = nullptr;
};
