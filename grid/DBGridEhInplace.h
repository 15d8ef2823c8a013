// The grid's in-place cell editor: a plain edit for most cells, with a strip of buttons at its right edge (the default
// button of the cell's edit style and the column's own edit buttons) and a drop-down for the columns that have one (a
// month calendar for dates, a list of the column's pick-list values), an up/down button that steps the value, and an
// ellipsis button that hands the click to the grid.
//
// The editor never writes plain text into the dataset itself: it keeps the grid's EditText, which the grid writes
// into the field when the data link posts (TCustomDBGridEh::UpdateData). A date picked in the calendar is written at
// once through the column.
//
// The drop-downs are top-level tool windows that never take the focus: the editor keeps the keys and forwards the
// navigation keys to the open drop-down; Enter closes it taking its value, Escape closes it without.
#pragma once

#include "grid/DBGridEh.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <memory>

class TDBGridInplaceEdit;
class TPopupDataGridEh;
class TPopupCalculatorEh;

VCL_ENUM(TInplaceEditStyleEh, esPlain, esEllipsisButton, esPickListBox, esLookupGrid, esCalendar, esSpin,
         esDropDownButton)

// The edit style a column's cells get: the button style when set, else by the field (a date gets the calendar, a
// pick list its list box, a lookup field its lookup grid) as long as the column can be changed.
TInplaceEditStyleEh ColumnEditStyle(TColumnEh* Column);

// The drop-down month calendar: a popup that closes its owner's drop-down when a day is clicked (taking it), on
// Enter (taking it) or Escape, on a press outside it and when it loses the focus; the wheel moves the day, a day a
// notch (finer turns adding up).
class TPopupMonthCalendarEh : public vcl::TMonthCalendar {
    VCL_CLASS(TPopupMonthCalendarEh, vcl::TMonthCalendar)
public:
    explicit TPopupMonthCalendarEh(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);
    // The close-up message to its own window (WParam: accept); the owner closes when it comes.
    void PostCloseUp(bool Accept);
    bool CanFocus() override { return false; }
    int BorderWidth() const { return Ctl3D() ? 2 : 0; }
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;

protected:
    void CreateParams(vcl::TCreateParams& Params) override;
    void CreateWnd() override;
    void WndProc(vcl::TMessage& Message) override;
    void KeyDown(uint16_t& Key, vcl::TShiftState Shift) override;
    void WMCloseUpEh(vcl::TMessage& Message);
    void WMGetDlgCodeEh(vcl::TMessage& Message);
    void WMNCCalcSizeEh(vcl::TMessage& Message);
    void WMNCPaintEh(vcl::TMessage& Message);
    void CMCtl3DChangedEh(vcl::TMessage& Message);
    virtual void DrawBorder();

private:
    IComboEditEh* PopupCalendar_Owner() const;
    int wheelLeft_ = 0; // turns of the wheel that have not made a day yet (wm::WheelLines)
};

// The drop-down of an edit's recent texts: a popup list box with a vertical scroll bar of its own (a child window at
// its right edge, shown only while there are more items than rows), moved along with the list.
class TMRUListboxEh : public TPopupListboxEh {
    VCL_CLASS(TMRUListboxEh, TPopupListboxEh)
public:
    explicit TMRUListboxEh(vcl::TComponent* AOwner);
    ~TMRUListboxEh() override;
    // The list an edit drops its recent texts down in: owned by and parented to Edit, hidden, flat, sorted, and
    // OnMouseUp (a release on it chooses) set.
    static TMRUListboxEh* CreateForEdit(vcl::TWinControl* Edit, const vcl::TMouseEvent& OnMouseUp);
    // Range, position and page of the bar from the items and the top row; hides it when everything fits.
    void UpdateScrollBar();
    // The bar to the list's right edge, over the whole client height.
    void UpdateScrollBarPos();
    vcl::TScrollBar* ScrollBar() const { return scrollBar_; }
    int VisibleRows();

protected:
    void CreateParams(vcl::TCreateParams& Params) override;
    void WndProc(vcl::TMessage& Message) override;

private:
    void MRUListbox_ScrollBarWndProc(vcl::TMessage& Message);
    vcl::TScrollBar* scrollBar_ = nullptr;
    wm::TWndMethod scrollBarWndProc_;
    bool scrollBarLock_ = false;
};

class TDBGridInplaceEdit : public vcl::TInplaceEdit, public IComboEditEh {
    VCL_CLASS(TDBGridInplaceEdit, vcl::TInplaceEdit)
public:
    explicit TDBGridInplaceEdit(vcl::TComponent* AOwner);
    ~TDBGridInplaceEdit() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    TCustomDBGridEh* DBGrid() const;
    void UpdateContents() override;
    TInplaceEditStyleEh EditStyle() const { return editStyle_; }
    void SetEditStyle(TInplaceEditStyleEh Value);
    // Opens the drop-down of the style (only from a closed state).
    void DropDown();
    void CloseUp(bool Accept) override;
    // The default button was pressed: the spin steps the value (down when IsDownButton), the others drop down.
    void ButtonDown(bool IsDownButton);
    void ButtonUp();
    bool ListVisible() const { return listVisible_; }
    bool DroppedDown() const { return droppedDown_; }
    // The open (or last) drop-down, nullptr for a style without one.
    vcl::TWinControl* ActiveList() const { return activeList_; }
    TPopupMonthCalendarEh* Calendar();
    TPopupListboxEh* PickList();
    // The drop-down of a lookup column: the rows of the lookup dataset, the key of the record chosen.
    TPopupDataGridEh* LookupList();
    // The drop-down of a number column with a drop-down button: the calculator, which takes the typed keys.
    TPopupCalculatorEh* DropDownCalculator();
    // The button strip at the editor's right edge (left in right-to-left mode): element 0 the default button of the
    // edit style (hidden on a plain cell), element i the column's edit button i-1, each with its separator.
    const TEditButtonControlList& EditButtonControls() const { return editButtonControlList_; }
    TEditButtonControlEh* Button() const;
    int ButtonsWidth() const { return buttonsWidth_; }
    int ButtonHeight() const { return buttonHeight_; }
    bool WordWrap() const { return wordWrap_; }
    // Set while the grid refreshes the editor: closing then only releases the button.
    bool CloseLock = false;
    void BoundsChanged() override;

    // ---- the recent-text list ----
    // The current column's list (nullptr off a column).
    TMRUListEh* MRUList() const;
    // The drop-down of the recent texts (made on first use, shared by every column).
    TMRUListboxEh* MRUListControl();
    bool MRUListDroppedDown() const { return mruDroppedDown_; }
    // Whether an item fits the typed text by the column's case rule (then the list's OnFilterItem, with the column
    // as Sender). The drop-down itself matches with the list's own rule.
    virtual void FilterMRUItem(const std::string& AText, bool& Accept);
    // Closes the recent-text list, taking the chosen text into the cell when Accept.
    void MRUListCloseUp(bool Accept);

protected:
    // The strip's buttons: made by CreateEditButtonControl, their presses, clicks and moves handled here.
    virtual TEditButtonControlEh* CreateEditButtonControl();
    virtual void EditButtonClick(vcl::TObject* Sender);
    virtual void EditButtonDown(vcl::TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled);
    virtual void EditButtonMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    virtual void EditButtonMouseUp(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X,
                                   int Y);
    void DefaultHandler(vcl::TMessage& Message) override;
    void CreateParams(vcl::TCreateParams& Params) override;
    void KeyDown(uint16_t& Key, vcl::TShiftState Shift) override;
    void KeyUp(uint16_t& Key, vcl::TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;
    void WndProc(vcl::TMessage& Message) override;
    // A paste into a lookup or key pick-list cell is taken as typed text: completed to a text of the list.
    void WMPaste(vcl::TMessage& Message);
    void DblClick() override;
    // The column's lookup grid went: the editor forgets it.
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

private:
    friend class TCustomDBGridEh;
    // Gives the hosted lookup grid back to its column (unparented, no source, no close-up handler).
    void Inplace_ReleaseLookupList();
    bool Inplace_HandleListKey(vcl::TMessage& Message);
    void Inplace_OpenFindDialog(TCustomDBGridEh* Grid);
    void Inplace_StepValue(double Step);
    void Inplace_PlaceDropDown(vcl::TWinControl* List);
    void Inplace_ListMouseUp(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    bool Inplace_CompleteTyped(char32_t Key);
    // What a lookup or key pick-list cell makes of a text the user typed or pasted (Candidate: the text before the
    // caret with what came in, or the whole text around a paste).
    struct Inplace_ListMatch {
        bool Taken = false; // the cell takes a text: a list text that begins with Candidate, or Candidate
        bool Found = false; // a list text begins with Candidate
        std::string Text;   // the text the cell shows
        rtl::Variant Key;   // the lookup record's key (Null when the text is none of the list's)
        int PickIndex = -1; // the pick-list line
    };
    Inplace_ListMatch Inplace_MatchLookup(TColumnEh* Column, const std::string& Candidate);
    Inplace_ListMatch Inplace_MatchPickList(TColumnEh* Column, const std::string& Candidate, bool KeyList);
    // Shows a match in the cell (the completed rest selected from CaretAt, or the caret there) and hands its text and
    // key to the grid; the open list follows.
    void Inplace_TakeListMatch(const Inplace_ListMatch& Match, size_t CaretAt);
    // The grid's recorded focus state follows the editor's focus.
    void Inplace_FocusChanged();
    TInplaceEditStyleEh editStyle_ = esPlain;
    vcl::TWinControl* activeList_ = nullptr;
    vcl::TObjectPtr<TPopupMonthCalendarEh> calendar_;
    vcl::TObjectPtr<TPopupListboxEh> pickList_;
    TPopupDataGridEh* lookupList_ = nullptr; // the current lookup column's (free notification)
    vcl::TObjectPtr<TPopupCalculatorEh> calculator_;
    bool Inplace_CalculatorShows() const;
    std::unique_ptr<db::TDataSource> lookupSource_;
    void Inplace_DropDownLookup(TColumnEh* Column);
    void Inplace_CloseUpLookup(TColumnEh* Column, bool Accept);
    // The text of the row the open lookup list stands on; false when it stands on none.
    bool Inplace_LookupListText(TColumnEh* Column, std::string& Text);
    // The button strip.
    void UpdateEditButtonControlList();
    TColumnEh* Inplace_Column() const;
    gdi::TRect Inplace_StripRect() const;
    // The special row's shortcut on a lookup cell, then the column's edit buttons' shortcuts: true when taken.
    bool Inplace_ShortCutKey(uint16_t Key, vcl::TShiftState Shift, TColumnEh* Column);
    void Inplace_TraceMouseMoveForPopupList(TEditButtonControlEh* Control, int X, int Y);
    // Delete and Backspace on a lookup or key pick-list column, and the special row's shortcut.
    bool Inplace_ListColumnKey(uint16_t& Key, vcl::TShiftState Shift, TColumnEh* Column);
    void Inplace_RelocateList(TColumnEh* Column);
    TEditButtonControlList editButtonControlList_;
    int buttonsWidth_ = 0;
    int buttonHeight_ = 0;
    bool noClickCloseUp_ = false;
    bool listVisible_ = false;
    bool droppedDown_ = false;
    // The user moved columns of the lookup grid since it dropped down: on close the column's special row takes the
    // grid's special-row texts, which moved with the columns.
    bool listColumnsMoved_ = false;
    bool wordWrap_ = false;
    bool readOnlyFromCellParams_ = false;

    virtual TMRUListboxEh* CreateMRUListControl();
    virtual void MRUListControlResized(vcl::TObject* Sender);
    // The grid's word that the user changed the text; the list follows once the message is handled.
    virtual void UserChange();
    void InplaceMRU_Update();
    void InplaceMRU_ListMouseUp(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    bool InplaceMRU_HandleKey(vcl::TMessage& Message);
    // The editor's own message handling, after which a change the user made to the text is answered.
    void InplaceMRU_WatchMessage(vcl::TMessage& Message);
    vcl::TObjectPtr<TMRUListboxEh> mruListControl_;
    bool mruDroppedDown_ = false;
    TUserTextChangeEh userTextChange_;
};

// The window in which the grid shows a cut-off text in full over its cell: the hint's data is the cell's font.
class TToolTipsWindow : public vcl::THintWindow {
    VCL_CLASS(TToolTipsWindow, vcl::THintWindow)
public:
    explicit TToolTipsWindow(vcl::TComponent* AOwner);
    gdi::TRect CalcHintRect(int MaxWidth, const std::string& AHint, void* AData = nullptr) override;
};

// The size-grip message a drop-down gets when it is placed (WParam: where it went from its owner).
inline constexpr unsigned kWMSizeGripChangePosition = 0x0400 + 100;
// The close-up message the calendar posts to itself (WParam: accept).
inline constexpr unsigned kWMCloseUpEh = 0x0400 + 101;
