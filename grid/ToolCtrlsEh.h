// The grid library's tool unit, the part the grid's model needs: the special row of lookup lists (TSpecRowEh: one
// extra row above the data that stands for one key value, typically Null) and the helpers that compare and store
// key values (VarEquals, GetFieldsProperty, DataSetSetFieldValues). A key value is one variant for one key field or a
// variant array for several; several field names stand in one text separated by ";".
//
// Also the button painter every edit button and in-cell check box goes through (PaintButtonControlEh, with its
// process-wide cache of pre-drawn buttons) and the small geometry helpers beside it (ToolCtrlsEh_Buttons.cpp).
// Then the edit buttons the library's edits own (TEditButtonEh items shown by TEditButtonControlEh speed buttons)
// and the rule that places a drop-down beside its owner (AlignDropDownWindowRect, ToolCtrlsEh_EditButtons.cpp).
//
// Sources: ToolCtrlsEh.cpp, ToolCtrlsEh_Buttons.cpp (the button painter), ToolCtrlsEh_EditButtons.cpp (edit buttons),
// ToolCtrlsEh_MRU.cpp (the recent-text list and its list box), ToolCtrlsEh_ListBox.cpp (the drop-down list box),
// ToolCtrlsEh_SizeGrip.cpp (the drop-downs' size grip).
#pragma once

#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Interfaces.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timer.h"
#include "platform/wm/Messages.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The settings of a lookup list's special row. The owner (a column, a drop-down box or a lookup grid) is what
// GetOwner answers; an owner that is a control lends the row its colour and font until the row sets its own.
class TSpecRowEh : public vcl::TPersistent {
    VCL_CLASS(TSpecRowEh, vcl::TPersistent)
public:
    explicit TSpecRowEh(vcl::TPersistent* AOwner);
    ~TSpecRowEh() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    void Assign(vcl::TPersistent* Source) override;
    vcl::TPersistent* GetOwner() const override { return owner_; }

    // "a;b" gives the cells a and b; a quoted text ("x;y") is one cell without its quotes, two quotes inside stand
    // for one; leading control characters are skipped and a trailing ";" adds no empty cell.
    const std::string& CellsText() const { return cellsText_; }
    void SetCellsText(const std::string& Value);
    // The cell of that index; empty outside the cells.
    std::string GetCellText(int Index) const;
    int CellCount() const { return cells_.Count(); }

    // The row's own colour once set; otherwise the owner control's colour (clWindow without one).
    gdi::TColor Color() const;
    void SetColor(gdi::TColor Value);
    bool ColorAssigned() const { return colorAssigned_; }
    // The row's own font once set; otherwise the owner's font, copied in without marking it set.
    vcl::TFont* Font();
    void SetFont(vcl::TFont* Value);
    bool FontAssigned() const { return fontAssigned_; }
    // The key in the owner's edit that chooses the special row (Alt+Del).
    vcl::TShortCut ShortCut = vcl::scAlt | 0x2E;
    // Whether the row also stands for a key the list does not hold (not only for its own Value).
    bool ShowIfNotInKeyList() const { return showIfNotInKeyList_; }
    void SetShowIfNotInKeyList(bool Value);
    // The key value the row stands for: one variant, or an array for several key fields.
    const rtl::Variant& Value() const { return value_; }
    void SetValue(const rtl::Variant& Value);
    // A hidden row stands for nothing: the list shows only its records.
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    // Set by a lookup grid while the special row is its chosen row.
    bool Selected = false;

    // Visible and standing for that key value.
    bool LocateKey(const rtl::Variant& KeyValue) const;

    // Notifications are held while an update runs; EndUpdate sends one.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    // What the owner hears of every change.
    vcl::TNotifyEvent OnChanged;

protected:
    gdi::TColor DefaultColor() const;
    vcl::TFont* DefaultFont() const;
    void Changed();

private:
    void SpecRow_FontChanged(vcl::TObject* Sender);
    void SpecRow_SplitCells();

    vcl::TPersistent* owner_;
    std::string cellsText_;
    rtl::TStringList cells_;
    gdi::TColor color_ = gdi::clWindow;
    std::unique_ptr<vcl::TFont> font_;
    bool colorAssigned_ = false;
    bool fontAssigned_ = false;
    bool showIfNotInKeyList_ = true;
    rtl::Variant value_ = rtl::Null();
    bool visible_ = false;
    int updateCount_ = 0;
};

using TFieldsArrEh = std::vector<db::TField*>;

// Whether two key values are the same: a plain value and an array never are; two arrays when their bounds and every
// element match; Unassigned equals only Unassigned, Null equals Null. Values that cannot be compared are not equal
// (no error).
bool VarEquals(const rtl::Variant& V1, const rtl::Variant& V2);

// The fields named in a ";" list, in order, added to List when one is given; a name the dataset lacks raises
// EDatabaseError "Field '%s' not found" naming Control.
void GetFieldsProperty(std::vector<db::TField*>* List, db::TDataSet* DataSet, vcl::TComponent* Control,
                       std::string_view FieldNames);
TFieldsArrEh GetFieldsProperty(db::TDataSet* DataSet, vcl::TComponent* Control, std::string_view FieldNames);

// Writes a key value into the named fields of the dataset's record being edited: Null clears every named field,
// anything else is the dataset's field-values assignment (a variant array for several names).
void DataSetSetFieldValues(db::TDataSet* DataSet, std::string_view Fields, const rtl::Variant& Value);

// ---- button drawing ------------------------------------------------------------------------------------------------

// What PaintButtonControlEh draws, and what an edit button shows.
VCL_ENUM(TDrawButtonControlStyleEh, bcsDropDownEh, bcsEllipsisEh, bcsUpDownEh, bcsCheckboxEh, bcsPlusEh, bcsMinusEh)
VCL_ENUM(TEditButtonStyleEh, ebsDropDownEh, ebsEllipsisEh, ebsGlyphEh, ebsUpDownEh, ebsPlusEh, ebsMinusEh)

// The fixed table from an edit button's style to the drawing style (a glyph button maps to the up/down style but is
// painted as a speed button, never through PaintButtonControlEh).
TDrawButtonControlStyleEh EditButtonDrawStyle(TEditButtonStyleEh Style);

// When set (the default), buttons are drawn once per size and state into a cached bitmap and copied from there.
extern bool UseButtonsBitmapCache;
// The size of one glyph of the system's check-box sheet.
extern int DefaultCheckBoxWidth;
extern int DefaultCheckBoxHeight;
// The default width of a flat edit button (GetDefaultFlatButtonWidth once the window layer runs; see
// ToolCtrlsEhUnitStart).
extern int FlatButtonWidth;
// Computes FlatButtonWidth from the screen's font; the grid unit's start calls it (again after a font change is
// harmless).
void ToolCtrlsEhUnitStart();

// Draws a button of the style into the rectangle of any DC. DownButton 0 draws it released; for the up/down style 1
// presses the upper half and 2 the lower one, for the others any non-zero value presses the whole button. State
// matters only for check boxes. ParentColor fills what lies around a flat button.
void PaintButtonControlEh(gdi::HDC DC, gdi::TRect ARect, gdi::TColor ParentColor, TDrawButtonControlStyleEh Style,
                          int DownButton, bool Flat, bool Active, bool Enabled, vcl::TCheckBoxState State);
// Frees every cached button (the edits and the grid call it when the system colours change).
void ClearButtonsBitmapCache();
// How many buttons the cache holds.
int ButtonsBitmapCacheCount();

// Where a check box of the default size goes in a cell: as large as the cell allows, placed by the alignment and
// layout when the cell is larger.
gdi::TRect AdjustCheckBoxRect(gdi::TRect ClientRect, vcl::TAlignment Alignment, vcl::TTextLayout Layout);
// Draws one image of the list centred in the rectangle (clipped to it when larger); Selected blends it with the
// highlight colour. An index outside the list draws nothing.
void DrawImage(gdi::HDC DC, gdi::TRect ARect, vcl::TCustomImageList* Images, int ImageIndex, bool Selected);
// Two thirds of the screen font's height, made odd, at most the width of a vertical scroll bar.
int GetDefaultFlatButtonWidth();
// Whether a second press at NewPos, Interval ms after one at OldPos, makes a double click.
bool IsDoubleClickMessage(gdi::TPoint OldPos, gdi::TPoint NewPos, long Interval);

// ---- drop-downs ----------------------------------------------------------------------------------------------------

// What an edit with a drop-down offers the pop-ups that cannot see its class (the calendar, the calculator): closing
// the drop-down, taking its value when Accept.
class IComboEditEh : public vcl::IInterface {
public:
    static constexpr vcl::TGUID IID = vcl::StringToGUID("{B64255B5-386A-4524-8BC7-7F49DDB410F4}");
    virtual void CloseUp(bool Accept) = 0;
};

namespace vcl {
class TShape;
}

// ---- edit buttons --------------------------------------------------------------------------------------------------

using TButtonClickEventEh = vcl::TEvent<void(vcl::TObject* Sender, bool& Handled)>;
using TButtonDownEventEh = vcl::TEvent<void(vcl::TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled)>;

class TEditButtonControlEh;

// One button of an edit: what it shows and what a press or click does. An item of the edit's EditButtons, or the
// edit's main button made with the edit as its control. Changing what shows tells the edit (OnInternalChange) or
// else the collection.
class TEditButtonEh : public vcl::TCollectionItem {
    VCL_CLASS(TEditButtonEh, vcl::TCollectionItem)
public:
    explicit TEditButtonEh(vcl::TCollection* Collection);
    TEditButtonEh(vcl::TWinControl* EditControl, bool AVisible = false);
    ~TEditButtonEh() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    void Assign(vcl::TPersistent* Source) override;

    vcl::TPopupMenu* DropdownMenu() const { return dropdownMenu_; }
    void SetDropdownMenu(vcl::TPopupMenu* Value) { dropdownMenu_ = Value; }
    vcl::TBitmap* Glyph() const { return glyph_.get(); }
    void SetGlyph(vcl::TBitmap* Value);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value);
    int NumGlyphs() const { return numGlyphs_; }
    // Clamped to 1..4.
    void SetNumGlyphs(int Value);
    // Presses and clicks the button from the edit (0: none).
    vcl::TShortCut ShortCut = 0;
    TEditButtonStyleEh Style() const { return style_; }
    void SetStyle(TEditButtonStyleEh Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    // In pixels; 0 gives the edit's default button width.
    int Width() const { return width_; }
    void SetWidth(int Value);
    // A click; setting Handled stops the edit's own action for the button.
    TButtonClickEventEh OnClick;
    // A press (TopButton: the upper half of an up/down button); AutoRepeat asks for repeated presses while held,
    // Handled stops the edit's own action (the button's drop-down menu).
    TButtonDownEventEh OnDown;

    // The edit of a main button; none for an item of EditButtons.
    vcl::TWinControl* EditControl() const { return editControl_; }
    // A new button control owned by and parented to the edit (width 10, height 17; the edit lays it out).
    virtual TEditButtonControlEh* CreateEditButtonControl();
    vcl::TNotifyEvent OnInternalChange;

protected:
    void Changed();

private:
    vcl::TWinControl* editControl_ = nullptr;
    vcl::TPopupMenu* dropdownMenu_ = nullptr;
    std::unique_ptr<vcl::TBitmap> glyph_;
    std::string hint_;
    int numGlyphs_ = 1;
    TEditButtonStyleEh style_ = ebsDropDownEh;
    bool visible_ = false;
    int width_ = 0;
};

// The built-in button of a drop-down edit: Alt+Down presses it.
class TDropDownEditButtonEh : public TEditButtonEh {
    VCL_CLASS(TDropDownEditButtonEh, TEditButtonEh)
public:
    explicit TDropDownEditButtonEh(vcl::TCollection* Collection);
    TDropDownEditButtonEh(vcl::TWinControl* EditControl, bool AVisible = false);
};

// A button that starts visible (the items of EditButtons, the date-time and combo edits' main button).
class TVisibleEditButtonEh : public TEditButtonEh {
    VCL_CLASS(TVisibleEditButtonEh, TEditButtonEh)
public:
    explicit TVisibleEditButtonEh(vcl::TCollection* Collection);
    explicit TVisibleEditButtonEh(vcl::TWinControl* EditControl);
    // Visible, declared visible: only a hidden one is written.
    static void DescribeClass(vcl::TClassBuilder& p);
};

// An edit's extra buttons (EditButtons), items of the class given; the owner is the edit or the grid column.
class TEditButtonsEh : public vcl::TCollection {
    VCL_CLASS(TEditButtonsEh, vcl::TCollection)
public:
    TEditButtonsEh(vcl::TPersistent* Owner, vcl::TClass EditButtonClass);
    vcl::TPersistent* GetOwner() const override { return owner_; }
    TEditButtonEh* GetEditButton(int Index) const { return Item<TEditButtonEh>(Index); }
    void SetEditButton(int Index, TEditButtonEh* Value) { SetItem(Index, Value); }
    TEditButtonEh* Add() { return static_cast<TEditButtonEh*>(vcl::TCollection::Add()); }
    // Hears which button changed (nullptr: the whole collection).
    vcl::TNotifyEvent OnChangedEventHandler;

protected:
    void Update(vcl::TCollectionItem* Item) override;

private:
    vcl::TPersistent* owner_;
};

// The speed button that shows an edit button: drawn by PaintButtonControlEh (a glyph button as a speed button),
// pressed in halves for the up/down style, repeating its press while held.
class TEditButtonControlEh : public vcl::TSpeedButton {
    VCL_CLASS(TEditButtonControlEh, vcl::TSpeedButton)
public:
    explicit TEditButtonControlEh(vcl::TComponent* AOwner);
    ~TEditButtonControlEh() override;
    // A button control of an edit's row: owned by and parented to Edit, opaque, 10 x 17 until the edit lays it out.
    static TEditButtonControlEh* CreateForEdit(vcl::TWinControl* Edit);

    // Drawn in the active look: the edit's border is active (focused or under the pointer), a grid cell's always.
    bool Active() const { return active_; }
    void SetActive(bool Value);
    TEditButtonStyleEh Style() const { return style_; }
    void SetStyle(TEditButtonStyleEh Value);
    // The pressed part: 0 none, 1 the whole button or the upper half, 2 the lower half.
    int ButtonNum() const { return buttonNum_; }
    // The look the edit forces (a button shown pressed while its drop-down is open).
    void SetState(vcl::TButtonState NewState, bool IsActive, int ButtonNum);
    vcl::TButtonState EditState() const;
    void SetWidthNoNotify(int AWidth) { SetBounds(Left(), Top(), AWidth, Height()); }
    // Holds the button down (its drop-down is open) until released with false.
    void SetAlwaysDown(bool Value);
    // Tells OnDown of a press; AutoRepeat comes back set when the press is to repeat while held.
    void EditButtonDown(bool TopButton, bool& AutoRepeat);
    // Which part the pointer at (X, Y) presses (ButtonNum).
    void UpdateDownButtonNum(int X, int Y);
    // The repeat timer, made on first use and owned by the button; ResetTimer (re)starts it at Interval ms.
    vcl::TTimer* GetTimer();
    void ResetTimer(unsigned Interval);
    bool TimerRunning() const { return timer_ && timer_->Enabled(); }
    TButtonDownEventEh OnDown;

protected:
    void Paint() override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void Click() override;
    void TimerEvent(vcl::TObject* Sender);

private:
    bool IsPressedState() const;
    bool active_ = false;
    bool alwaysDown_ = false;
    int buttonNum_ = 0;
    bool noClick_ = false;
    bool releasedByDrag_ = false;
    bool forced_ = false;
    vcl::TButtonState forcedState_ = vcl::TButtonState::bsUp;
    TEditButtonStyleEh style_ = ebsDropDownEh;
    vcl::TTimer* timer_ = nullptr;
};

// The edit-button control with Active and Style published, for form descriptions (the calculator's buttons).
class TSpeedButtonEh : public TEditButtonControlEh {
    VCL_CLASS(TSpeedButtonEh, TEditButtonControlEh)
public:
    using TEditButtonControlEh::TEditButtonControlEh;
    static void DescribeClass(vcl::TClassBuilder& p);
};

// One button of an edit's row with the line that separates it from its neighbour.
struct TEditButtonControlLineRec {
    vcl::TShape* ButtonLine = nullptr;
    TEditButtonControlEh* EditButtonControl = nullptr;
};
using TEditButtonControlList = std::vector<TEditButtonControlLineRec>;

// Places an edit's button strip, sized already, along its outer edge (the right edge, the left one for right-to-left)
// from the last button in to the first, which stands next to the text, each button followed inwards by its line, all
// Height high; the result is the strip's width.
int PlaceEditButtonControls(const TEditButtonControlList& List, int OuterEdge, int Height, bool RightToLeft);
// Grows or shrinks an edit's button row to Count entries: a new entry is a control from CreateControl and a line
// owned by and parented to Owner; a removed one is hidden and freed.
void ResizeEditButtonControlList(TEditButtonControlList& List, size_t Count, vcl::TWinControl* Owner,
                                 const std::function<TEditButtonControlEh*()>& CreateControl);
// One entry of the row: the control shows Button (its style, glyph, glyph count and hint; none: the caller set
// them), Width pixels wide while Visible, else 0; the line beside it is one pixel wide on a flat row where the button
// shows, else hidden.
void SetEditButtonControlLook(const TEditButtonControlLineRec& Rec, TEditButtonEh* Button, bool Visible, int Width,
                              bool Flat);

// ---- placing drop-downs --------------------------------------------------------------------------------------------

VCL_ENUM(TDropDownAlign, daLeft, daRight, daCenter)
// The side a drop-down opened on, as the placing tells its size grip: the grip goes to the corner away from the owner.
enum TSizeGripChangePosition { sgcpToLeft, sgcpToRight, sgcpToTop, sgcpToBottom };
// Sent to a drop-down being placed (WParam a TSizeGripChangePosition): its size grip moves away from the owner.
inline constexpr uint32_t CM_SETSIZEGRIPCHANGEPOSITION = 0x0400 + 100;

// Places a drop-down beside a master rectangle (screen coordinates) on the work area of the nearest monitor: below,
// or above when it fits only there or neither way with more room above, cut to the room; aligned left, right or
// centred and kept on the work area. Returns the drop-down's screen position; the caller moves and shows it.
gdi::TPoint AlignDropDownWindowRect(gdi::TRect MasterAbsRect, vcl::TWinControl* DropDownWin, TDropDownAlign Align);
gdi::TPoint AlignDropDownWindow(vcl::TWinControl* MasterWin, vcl::TWinControl* DropDownWin, TDropDownAlign Align);

// A drop-down that draws a border of its own: after WM_NCCALCSIZE's default handling, its client area is inset by
// Border pixels a side (the message's rectangle, in either form of the message).
void InsetDropDownClientEh(vcl::TMessage& Message, int Border);
// Its two-pixel border: a raised outer and, a pixel inside it, a raised inner edge round the window.
void DrawRaisedDropDownBorderEh(wm::HWND Wnd);

// ---- the size grip of a drop-down ----------------------------------------------------------------------------------

VCL_ENUM(TSizeGripPostion, sgpTopLeft, sgpTopRight, sgpBottomRight, sgpBottomLeft)

// The grip in a corner of a drop-down (its parent) that resizes it when dragged: a small square, or the triangle of
// it toward the corner, painted as ridges. It stays pinned to its corner; the drop-down moves it to another corner
// (ChangePosition) when it opens on another side of its owner, and the drag always moves the edges that meet at the
// grip's corner, never beyond the work area.
class TSizeGripEh : public vcl::TCustomControl {
    VCL_CLASS(TSizeGripEh, vcl::TCustomControl)
public:
    explicit TSizeGripEh(vcl::TComponent* AOwner);
    TSizeGripPostion Position() const { return position_; }
    void SetPosition(TSizeGripPostion Value);
    bool TriangleWindow() const { return triangleWindow_; }
    void SetTriangleWindow(bool Value);
    // Moves the grip into its corner of the parent's client area.
    void UpdatePosition();
    void ChangePosition(TSizeGripChangePosition NewPosition);
    // Whether its window shows, and showing or hiding it: the control's own Visible stays as it is.
    bool GetVisible() const;
    void SetVisible(bool Value);
    // Called after a drag changed the parent's client size.
    vcl::TNotifyEvent OnParentResized;
    virtual void ParentResized();

protected:
    void CreateWnd() override;
    void Paint() override;
    void WndProc(vcl::TMessage& Message) override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;

private:
    void SizeGrip_UpdateWindowRegion();
    void SizeGrip_ResizeParent(gdi::TPoint ScreenPoint);

    gdi::TPoint initScreenMousePos_;
    bool internalMove_ = false;
    gdi::TPoint oldMousePos_;
    int parentClientWidth_ = 0, parentClientHeight_ = 0, parentWidth_ = 0, parentHeight_ = 0;
    TSizeGripPostion position_ = sgpBottomRight;
    bool triangleWindow_ = true;
    bool windowShown_ = true;
};

// ---- the drop-down list box ----------------------------------------------------------------------------------------

// A drop-down list of texts that never takes the focus: incremental search (typed letters within 2 seconds select the
// first item that begins with them), hot tracking (the item under the pointer becomes current), a wheel that scrolls
// one row a notch (finer turns adding up), whole rows only, and, with an image list, the image of each item's index
// before its text (after it, right to left). With Ctl3D its frame is its own, two pixels wide and raised; without,
// the window's plain line. It is told it has the focus once its window is made, so its current item shows the focus
// rectangle.
class TPopupListboxEh : public vcl::TCustomListBox {
    VCL_CLASS(TPopupListboxEh, vcl::TCustomListBox)
public:
    explicit TPopupListboxEh(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);
    // Height of max(Rows, 1) items plus the border.
    void SetRowCount(int Rows);
    int RowCount() const { return rowCount_; }
    int GetTextHeight();
    // The frame's height: what the window's style adds around its client area, and the frame of its own.
    int GetBorderSize();
    // The width of the frame of its own on each side: 2 with Ctl3D, else none.
    int BorderWidth() const { return borderWidth_; }
    // A size the list is about to take, kept at least SM_CXVSCROLL by SM_CYVSCROLL (not while it is read or
    // destroyed); the answer is whether it takes the size so adjusted.
    bool CheckNewSize(int& NewWidth, int& NewHeight);
    bool CanFocus() override { return false; }
    // The incremental search's text (at most 32 characters).
    const std::string& SearchText() const { return searchText_; }
    // Set on every size change; the owner clears it to learn that the user resized the list.
    bool SizeGripResized = false;
    // The grip in the list's corner (hidden until the owner shows it).
    TSizeGripEh* SizeGrip() const { return sizeGrip_; }
    // Not owned; none draws the texts alone.
    vcl::TCustomImageList* ImageList() const { return images_; }
    void SetImageList(vcl::TCustomImageList* Value);
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void KeyPress(char32_t& Key) override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

protected:
    void CreateParams(vcl::TCreateParams& Params) override;
    void CreateWnd() override;
    void DrawItem(int Index, gdi::TRect Rect, vcl::TOwnerDrawState State) override;
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(vcl::TShiftState Shift, int WheelDelta, gdi::TPoint MousePos) override;
    bool DoMouseWheelDown(vcl::TShiftState Shift, gdi::TPoint MousePos) override;
    bool DoMouseWheelUp(vcl::TShiftState Shift, gdi::TPoint MousePos) override;
    void WndProc(vcl::TMessage& Message) override;
    void PopupList_CNDrawItem(vcl::TMessage& Message);
    void PopupList_WMNCCalcSize(vcl::TMessage& Message);
    void PopupList_WMNCPaint(vcl::TMessage& Message);
    void PopupList_CMCtl3DChanged(vcl::TMessage& Message);
    // The frame of its own: a raised outer edge and, a pixel inside it, a raised inner edge.
    virtual void DrawBorder();

private:
    int wheelLeft_ = 0; // turns of the wheel that have not made a row yet (wm::WheelLines)
    TSizeGripEh* sizeGrip_ = nullptr;
    vcl::TCustomImageList* images_ = nullptr;
    int borderWidth_ = 2;
    int rowCount_ = 1;
    gdi::TPoint lastMouse_{-1, -1};
    std::string searchText_;
    uint32_t searchTick_ = 0;
};

// ---- the recent-text list ------------------------------------------------------------------------------------------

using TSetDropDownEventEh = vcl::TEvent<void(vcl::TObject* Sender)>;
using TSetCloseUpEventEh = vcl::TEvent<void(vcl::TObject* Sender, bool Accept)>;
using TFilterMRUItemEventEh = vcl::TEvent<void(vcl::TObject* Sender, bool& Accept)>;

// Tells the changes the user makes to an edit's text from those the program makes, and holds a change back until the
// message that made it is done with: the edit's change notification comes in the middle of that message, when the
// text and the caret are not yet where they end up. Texts the program sets arrive as WM_SETTEXT.
class TUserTextChangeEh {
public:
    // The edit's own handling of a message, counted. True once the outermost message is done and the user changed
    // the text meanwhile: the change is to be answered now (and is forgotten).
    template <class Handler> bool Handle(unsigned Msg, Handler&& HandleMessage) {
        const int setText = Msg == wm::WM_SETTEXT ? 1 : 0;
        {
            struct Depth {
                TUserTextChangeEh& watch;
                int setText;
                ~Depth() {
                    --watch.messages_;
                    watch.setTexts_ -= setText;
                }
            } depth{*this, setText};
            ++messages_;
            setTexts_ += setText;
            HandleMessage();
        }
        if (!changed_ || messages_ > 0) return false;
        changed_ = false;
        return true;
    }
    // The edit reports a change of its text: the user's when it comes while a message other than WM_SETTEXT is
    // handled.
    void TextChanged() {
        if (messages_ > 0 && setTexts_ == 0) changed_ = true;
    }

private:
    int messages_ = 0;
    int setTexts_ = 0;
    bool changed_ = false;
};

// Whether a message is a press, release or double click of the left, right or middle mouse button.
bool IsMouseButtonMessage(unsigned Msg);

// What a key message means to an edit whose recent-text list is open. Page keys, Up and Down (without Alt) and
// Ctrl+Home/End move in the list (the message is sent on to it: Moved); Enter and Escape close it, taking the
// character they make with them so that Escape does not also undo the edit (Accept / Cancel). Every other character
// is typed into the edit: the codes of the navigation keys are also those of "!", "\"", "#", "$", "&" and "(".
enum class TMRUListKeyEh { None, Moved, Accept, Cancel };
TMRUListKeyEh MRUListKeyAction(vcl::TMessage& Message, vcl::TWinControl* ListControl, wm::HWND Edit);
// Offers a wheel turn that reached an edit (CM_MOUSEWHEEL) to its open drop-down Control first, as WM_MOUSEWHEEL to
// the drop-down's window; true when the drop-down used it (Message.Result is then its answer).
bool OfferMouseWheelEh(vcl::TMessage& Message, vcl::TWinControl* Control);
// The wheel (CM_MOUSEWHEEL) of an edit whose recent-text list is open scrolls the list: true when the list took it.
bool MRUListMouseWheel(vcl::TMessage& Message, vcl::TWinControl* ListControl);

// The texts recently entered into an edit (or a grid column): the newest at the end, at most Limit of them. Texts
// are compared without regard to letter case unless CaseSensitive. The owning edit shows the entries that begin with
// its text in a drop-down (OnSetDropDown / OnSetCloseUp are how the list asks it to open and close that drop-down).
class TMRUListEh : public vcl::TPersistent {
    VCL_CLASS(TMRUListEh, vcl::TPersistent)
public:
    explicit TMRUListEh(vcl::TPersistent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);
    vcl::TPersistent* GetOwner() const override { return owner_; }
    // Copies Active, Items, Limit, Rows and CaseSensitive (AutoAdd stays as it is).
    void Assign(vcl::TPersistent* Source) override;

    // A text of blanks only is not added; an entry already there moves to the end, keeping its own spelling.
    void Add(const std::string& Text);
    // The items that begin with Mask, oldest first, into Target (OnFilterItem may change each verdict). False when
    // a key press waiting in the queue cut the walk short (checked every 100 items), so a long list never holds up
    // typing.
    bool FilterItemsTo(rtl::TStrings& Target, const std::string& Mask);
    // The same walk with the owner's own rule for each item in place of the prefix rule and OnFilterItem (an edit
    // whose text holds placeholders matches its own way).
    bool FilterItemsTo(rtl::TStrings& Target, const std::function<bool(const std::string& Item)>& ItemFilter);
    // Whether Item begins with Mask under the list's case rule.
    bool ItemMatches(const std::string& Item, const std::string& Mask) const;
    // Drops the oldest entries beyond Limit.
    void UpdateLimit();
    // Asks the owning edit to open (OnSetDropDown) or close (OnSetCloseUp) its drop-down of the list.
    virtual void DropDown();
    virtual void CloseUp(bool Accept);

    bool Active() const { return active_; }
    void SetActive(bool Value);
    bool AutoAdd() const { return autoAdd_; }
    void SetAutoAdd(bool Value) { autoAdd_ = Value; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool Value) { caseSensitive_ = Value; }
    rtl::TStrings* Items() const { return items_.get(); }
    void SetItems(rtl::TStrings* Value);
    // The most entries kept; lowering it drops the oldest at once.
    int Limit() const { return limit_; }
    void SetLimit(int Value);
    // The most rows the drop-down shows at once.
    int Rows() const { return rows_; }
    void SetRows(int Value) { rows_ = Value; }
    // The width the user gave the drop-down by resizing it (0: never resized).
    int Width = 0;
    // Set by the owning edit while its drop-down is open.
    bool DroppedDown = false;
    // Whether FilterItemsTo gives way to a waiting key press.
    bool CancelIfKeyInQueue = true;

    vcl::TNotifyEvent OnActiveChanged;
    TFilterMRUItemEventEh OnFilterItem;
    TSetCloseUpEventEh OnSetCloseUp;
    TSetDropDownEventEh OnSetDropDown;

private:
    vcl::TPersistent* owner_;
    bool active_ = false;
    bool autoAdd_ = true;
    bool caseSensitive_ = false;
    std::unique_ptr<rtl::TStringList> items_;
    int limit_ = 100;
    int rows_ = 7;
};

class TMRUListboxEh;
namespace vcl {
class TCustomMaskEdit;
}

// Drops the recent texts of Mru that fit the edit's text down in List, under the edit's text rectangle, without
// taking the focus: Accept decides which texts fit (without it, those that begin with the edit's text under
// FilterItemsTo's rule). The first drop-down takes the edit's colour and font, sizes the list to at most Mru's Rows
// and as wide as the text or the width the user gave it with the grip (OnGripResized hears the grip), and sets
// Mru.DroppedDown. An open list (DroppedDown) is only fitted to the texts and moved. CloseUp is called when the open
// list has no text left or a waiting key cut the filling short (the list is built again for the text that key
// makes). True while the list shows.
// Hides an edit's open recent-text List without activating anything: a window holding the mouse capture is told to
// let go, and the focus goes back to Edit when the list had it.
void HideMRUListEh(vcl::TWinControl* List, vcl::TWinControl* Edit);
bool DropDownMRUListEh(TMRUListEh& Mru, TMRUListboxEh& List, vcl::TCustomMaskEdit& Edit, bool DroppedDown,
                       const std::function<bool(const std::string& Item)>& Accept, const std::function<void()>& CloseUp,
                       const vcl::TNotifyEvent& OnGripResized);
