// The page control and its tab sheets: a row of classic tabs (raised tabs over a raised panel; the selected one
// stands out and joins the panel) and the pages below, one of which shows at a time.
//
// Selection:
// - ActivePageIndex is -1 while no page is selected; setting it (or ActivePage) to a page shows that page and hides
//   the one before (the new page shows first, and during its OnShow ActivePage still names the page before); an
//   index outside 0 .. PageCount - 1 selects no page. Selecting from code fires neither OnChanging nor OnChange. A
//   page selected inside the new page's OnShow wins: it alone shows.
// - A user's choice (a click on a tab, Ctrl+Tab, the arrow keys on the focused tabs, SelectNextPage) asks
//   OnChanging first (AllowChange false keeps the page) and fires OnChange after the page changed.
// - A sheet's OnShow runs each time the sheet becomes the showing page (a selection while the control shows, or the
//   control itself showing with the sheet selected, as when its form is first shown); OnHide when it stops showing.
//   An exception escaping them is shown by the application's exception display, and the sheet still shows.
// - Freeing the selected sheet selects the next one with a visible tab.
//
// Not done: tabs at the sides or the bottom, images on tabs, hot tracking; a multi-line control wraps its tabs into
// rows in order (the row of the selected tab is not moved next to the pages).
#pragma once

#include "platform/vcl/Controls.h"

#include <vector>

namespace vcl {

class TPageControl;

class TTabSheet : public TWinControl {
    VCL_CLASS(TTabSheet, TWinControl)
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    static void DescribeClass(TClassBuilder& p);

    TPageControl* PageControl() const { return pageControl_; }
    // Moves the sheet to another page control (nullptr: to none); the sheet's parent follows.
    void SetPageControl(TPageControl* Value);
    // The sheet's place among its page control's pages (-1 without one).
    int PageIndex() const;
    void SetPageIndex(int Value);
    // The sheet's place among the visible tabs (-1 when its tab is hidden or it has no page control).
    int TabIndex() const;
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool Value);
    int ImageIndex = 0;

    void SetParent(TWinControl* AParent) override;

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

protected:
    virtual void DoShow();
    virtual void DoHide();
    void CMShowingChanged(TMessage& Message);
    void CMTextChanged(TMessage& Message);

private:
    friend class TPageControl;
    TPageControl* pageControl_ = nullptr;
    bool tabVisible_ = true;
};

using TTabChangingEvent = TEvent<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TCustomControl {
    VCL_CLASS(TPageControl, TCustomControl)
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;
    static void DescribeClass(TClassBuilder& p);

    int PageCount() const { return static_cast<int>(pages_.size()); }
    // "List index out of bounds (%d)" for a bad index.
    TTabSheet* Pages(int Index) const;
    TTabSheet* ActivePage() const { return activePage_; }
    // A sheet of another page control is ignored.
    void SetActivePage(TTabSheet* Page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int Value);
    // The active page's place among the visible tabs (-1 when none).
    int TabIndex() const;
    // The page after (before) Current in page order, wrapping around; with CheckTabVisible only pages whose tab
    // shows count. Current itself when it is the only one; nullptr when there is none.
    TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible);
    // A user's step to the next (previous) page: OnChanging, the page, OnChange.
    void SelectNextPage(bool GoForward, bool CheckTabVisible = true);

    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool Value);
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int Value);
    int TabHeight() const { return tabHeight_; }
    void SetTabHeight(int Value);

    // Where the tabs are (client coordinates), in page order; an empty rectangle for a page whose tab is hidden.
    std::vector<TRect> TabRects();
    // The page whose tab is at a client point, or nullptr.
    TTabSheet* PageAt(TPoint Point);
    // The area the pages fill.
    TRect DisplayRect();

    void ShowControl(TControl* AControl) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

protected:
    void AdjustClientRect(TRect& Rect) override;
    void Paint() override;
    virtual bool CanChange();
    virtual void Change();
    void WMLButtonDown(TMessage& Message);
    void WMKeyDown(TMessage& Message);
    void WMGetDlgCode(TMessage& Message);
    void CMDialogKey(TMessage& Message);
    void CMFontChanged(TMessage& Message);

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    void ChangeActivePage(TTabSheet* Page);
    void TabsChanged();
    int RowHeight();

    std::vector<TTabSheet*> pages_;
    TTabSheet* activePage_ = nullptr;
    unsigned changes_ = 0; // selections begun, so that one made inside another's OnShow is noticed
    bool multiLine_ = false;
    int tabWidth_ = 0;
    int tabHeight_ = 0;
};

} // namespace vcl
