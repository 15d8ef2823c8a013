// The framework's standard controls: TGroupBox and TLabel (drawn by the framework), and the controls built on the
// window layer's standard classes (StdControls.h), which they take over with CreateSubClass: TEdit and TMemo
// ("EDIT"), TComboBox ("COMBOBOX"), TButton, TCheckBox and TRadioButton ("BUTTON"), TListBox ("LISTBOX").
//
// Events, as the framework raises them:
//   - setting Text fires OnChange (an edit field's EN_CHANGE, or CM_TEXTCHANGED without a window or in a memo);
//     typing fires it for every change;
//   - setting a check box's Checked (State) fires OnClick, as does setting a radio button's Checked to true;
//   - setting ItemIndex (of a list or combo box) fires nothing; the user's choice fires OnClick then OnChange (combo
//     box) or OnClick (list box);
//   - nothing fires while a description loads.
// The window class tells its parent window what happened (WM_COMMAND, WM_DRAWITEM ...), and the parent control hands
// the notification back to this control as a CN_ message.
//
// Items and selections outlive the window: a list or combo box whose window goes (RecreateWnd, hiding its form)
// keeps its items, their objects and the selection, and gives them to the new window.
//
// Not here: panels, bevels, splitters and images (ExtCtrls.h), glyph buttons (Buttons.h), the check list box
// (CheckLst.h).
//
// Sources: StdCtrls_Edit.cpp (edits and memos), StdCtrls_Lists.cpp (list and combo boxes), StdCtrls_ScrollBar.cpp (the
// scroll-bar control).
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h" // TScrollBarKind

#include <memory>
#include <string>
#include <string_view>

namespace vcl {

class TCustomListBox;
class TCustomComboBox;
class TCustomMemo;

VCL_ENUM(TTextLayout, tlTop, tlCenter, tlBottom)
VCL_ENUM(TEditCharCase, ecNormal, ecUpperCase, ecLowerCase)
VCL_ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth)
VCL_ENUM(TComboBoxStyle, csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable)
VCL_ENUM(TListBoxStyle, lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable)
VCL_ENUM(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed)
// The state a click gives a check box in State: unchecked, then grayed where AllowGrayed (else checked), then
// checked, then unchecked again.
TCheckBoxState ToggledState(TCheckBoxState State, bool AllowGrayed);
// Member i is the window layer's ODS_ bit i.
VCL_ENUM(TOwnerDrawStateFlag, odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive,
         odNoAccel, odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit)
using TOwnerDrawState = rtl::TSet<TOwnerDrawStateFlag>;

using TDrawItemEvent = TEvent<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = TEvent<void(TWinControl* Control, int Index, int& Height)>;

// True when Str marks VK as its accelerator ("&Save" for S or s).
bool IsAccel(char32_t VK, std::string_view Str);

// The selection of a control's edit text (an edit field's, a combo box's edit part's), in bytes of the text.
#define VCL_TEXT_SELECTION_PROPERTIES                                                                                  \
    int SelStart();                                                                                                    \
    void SetSelStart(int Value);                                                                                       \
    int SelLength();                                                                                                   \
    void SetSelLength(int Value);                                                                                      \
    std::string SelText();                                                                                             \
    void SetSelText(const std::string& Value);

// ---- group box -----------------------------------------------------------------------------------------------------

// A frame with a caption that holds other controls; its accelerator focuses the first of them.
class TCustomGroupBox : public TCustomControl {
    VCL_CLASS(TCustomGroupBox, TCustomControl)
public:
    explicit TCustomGroupBox(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

protected:
    void AdjustClientRect(TRect& Rect) override;
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void CMDialogChar(TMessage& Message);
    void CMTextChanged(TMessage& Message);
    void CMCtl3DChanged(TMessage& Message);
    void WMSize(TMessage& Message);
};

class TGroupBox : public TCustomGroupBox {
    VCL_CLASS(TGroupBox, TCustomGroupBox)
public:
    using TCustomGroupBox::TCustomGroupBox;
    static void DescribeClass(TClassBuilder& p);
};

// ---- label ---------------------------------------------------------------------------------------------------------

// A caption drawn on its parent. AutoSize fits the control to its text (keeping the right edge of a right-aligned
// label); its accelerator focuses FocusControl.
class TCustomLabel : public TGraphicControl {
    VCL_CLASS(TCustomLabel, TGraphicControl)
public:
    explicit TCustomLabel(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* Value);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout Value);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool Value);
    bool Transparent() const { return !ControlStyle().Contains(csOpaque); }
    void SetTransparent(bool Value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value);

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    // Fits the bounds to the text when AutoSize is set (not while reading).
    virtual void AdjustBounds();
    // Draws (or with DT_CALCRECT measures) the caption into Rect with the flags.
    virtual void DoDrawText(TRect& Rect, unsigned Flags);
    virtual std::string GetLabelText();
    void Paint() override;
    void CMTextChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMDialogChar(TMessage& Message);

private:
    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    TWinControl* focusControl_ = nullptr;
    TTextLayout layout_ = tlTop;
    bool showAccelChar_ = true;
    bool wordWrap_ = false;
};

class TLabel : public TCustomLabel {
    VCL_CLASS(TLabel, TCustomLabel)
public:
    using TCustomLabel::TCustomLabel;
    static void DescribeClass(TClassBuilder& p);
};

// ---- edit fields ---------------------------------------------------------------------------------------------------

class TCustomEdit : public TWinControl {
    VCL_CLASS(TCustomEdit, TWinControl)
public:
    explicit TCustomEdit(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool Value) { autoSelect_ = Value; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase Value);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool Value);
    // 0: no limit. Limits what the user types, not what code sets.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int Value);
    bool OEMConvert() const { return oemConvert_; }
    void SetOEMConvert(bool Value);
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char Value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value);

    bool Modified();
    void SetModified(bool Value);
    bool CanUndo();
    VCL_TEXT_SELECTION_PROPERTIES

    void Clear();
    void ClearSelection();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Undo();
    void ClearUndo();
    void SelectAll();

    TNotifyEvent OnChange;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    virtual void Change();
    void DoEnter() override;
    // The height of one line of the font with the border (AutoSize with a single border).
    void AdjustHeight();
    void CNCommand(TMessage& Message);
    void CMTextChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMCtl3DChanged(TMessage& Message);
    bool IsMultiLine();

private:
    void UpdateHeight();
    bool autoSelect_ = true;
    bool autoSize_ = true;
    TBorderStyle borderStyle_ = bsSingle;
    TEditCharCase charCase_ = ecNormal;
    bool hideSelection_ = true;
    int maxLength_ = 0;
    bool oemConvert_ = false;
    char passwordChar_ = '\0';
    bool readOnly_ = false;
};

class TEdit : public TCustomEdit {
    VCL_CLASS(TEdit, TCustomEdit)
public:
    using TCustomEdit::TCustomEdit;
    static void DescribeClass(TClassBuilder& p);
};

// A multi-line edit field. Lines are the text's lines as separated by line breaks (a wrapped line stays one line),
// so that saving Lines gives back the text typed.
class TCustomMemo : public TCustomEdit {
    VCL_CLASS(TCustomMemo, TCustomEdit)
public:
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;
    static void DescribeClass(TClassBuilder& p);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    rtl::TStrings* Lines() const { return lines_.get(); }
    void SetLines(rtl::TStrings* Value);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle Value);
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool Value) { wantReturns_ = Value; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool Value) { wantTabs_ = Value; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value);

protected:
    TAlignment GetControlsAlignment() const override { return alignment_; }
    void CreateParams(TCreateParams& Params) override;
    void KeyPress(char32_t& Key) override;
    void WMGetDlgCode(TMessage& Message);

private:
    std::unique_ptr<rtl::TStrings> lines_;
    TAlignment alignment_ = taLeftJustify;
    TScrollStyle scrollBars_ = ssNone;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
    bool wordWrap_ = true;
};

class TMemo : public TCustomMemo {
    VCL_CLASS(TMemo, TCustomMemo)
public:
    using TCustomMemo::TCustomMemo;
    static void DescribeClass(TClassBuilder& p);
};

// ---- combo box -----------------------------------------------------------------------------------------------------

// The window layer's combo box with the framework's handling. Its edit part and list are subclassed: their messages
// pass ComboWndProc first (keys fire the combo box's key events, the mouse its mouse events, focus enters the combo
// box), and a descendant may override ComboWndProc to see them too.
class TCustomComboBox : public TWinControl {
    VCL_CLASS(TCustomComboBox, TWinControl)
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;
    static void DescribeClass(TClassBuilder& p);

    TComboBoxStyle Style() const { return style_; }
    virtual void SetStyle(TComboBoxStyle Value);
    rtl::TStrings* Items() const { return items_.get(); }
    void SetItems(rtl::TStrings* Value);
    // -1 for none. Setting it fires nothing.
    int ItemIndex();
    void SetItemIndex(int Value);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int Value);
    int ItemHeight();
    void SetItemHeight(int Value);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int Value);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool Value);
    bool DroppedDown();
    void SetDroppedDown(bool Value);
    VCL_TEXT_SELECTION_PROPERTIES
    TCanvas* Canvas() const { return canvas_.get(); }
    HWND EditHandle() const { return editHandle_; }
    HWND ListHandle() const { return listHandle_; }

    // The focus is in the combo box or its edit part.
    bool Focused() override;
    void Clear();
    void SelectAll();

    TNotifyEvent OnChange;
    TDrawItemEvent OnDrawItem;
    TNotifyEvent OnDropDown;
    TMeasureItemEvent OnMeasureItem;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void WndProc(TMessage& Message) override;
    virtual void ComboWndProc(TMessage& Message, HWND ComboWnd, wm::WNDPROC ComboProc);
    virtual void Change();
    virtual void DropDown();
    // Draws an owner-drawn item on Canvas (the highlight colours set when it is selected): OnDrawItem, or the
    // rectangle filled and the item's text.
    virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    void CNCommand(TMessage& Message);
    void CNDrawItem(TMessage& Message);
    void CNMeasureItem(TMessage& Message);

private:
    friend class TComboBoxStrings;
    void EditWndProc(TMessage& Message);
    void ListWndProc(TMessage& Message);
    bool ComboMouse(TMessage& Message, HWND ComboWnd);

    TComboBoxStyle style_ = csDropDown;
    std::unique_ptr<rtl::TStrings> items_;
    std::unique_ptr<rtl::TStringList> saveItems_; // the items while there is no window
    int saveIndex_ = -1;
    int dropDownCount_ = 8;
    int itemHeight_ = 16;
    int maxLength_ = 0;
    bool sorted_ = false;
    std::unique_ptr<TControlCanvas> canvas_;
    HWND editHandle_ = nullptr;
    HWND listHandle_ = nullptr;
    wm::WNDPROC editInstance_, listInstance_;
    wm::WNDPROC defEditProc_, defListProc_;
};

class TComboBox : public TCustomComboBox {
    VCL_CLASS(TComboBox, TCustomComboBox)
public:
    using TCustomComboBox::TCustomComboBox;
    static void DescribeClass(TClassBuilder& p);
};

// ---- buttons -------------------------------------------------------------------------------------------------------

// The base of the controls on the "BUTTON" class. A click that only moves the focus onto the button (a radio
// button that gets the focus reports a click) is not one: the framework gives the focus first with clicks disabled.
class TButtonControl : public TWinControl {
    VCL_CLASS(TButtonControl, TWinControl)
public:
    explicit TButtonControl(TComponent* AOwner);

protected:
    virtual bool GetChecked() { return false; }
    virtual void SetChecked(bool) {}
    bool ClicksDisabled() const { return clicksDisabled_; }
    void SetClicksDisabled(bool Value) { clicksDisabled_ = Value; }
    void WndProc(TMessage& Message) override;
    void CNCtlColorStatic(TMessage& Message);
    // A box with a caption (check box, radio button; they publish Alignment): the side of the box the caption
    // stands on, and the window's parameters for a box of the button style Kind with the caption on that side.
    TLeftRight Alignment() const { return alignment_; }
    void SetAlignment(TLeftRight Value);
    void CreateBoxParams(TCreateParams& Params, DWORD Kind);

private:
    bool clicksDisabled_ = false;
    TLeftRight alignment_ = taRightJustify;
};

class TButton : public TButtonControl {
    VCL_CLASS(TButton, TButtonControl)
public:
    explicit TButton(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    bool Cancel() const { return cancel_; }
    void SetCancel(bool Value) { cancel_ = Value; }
    bool Default() const { return default_; }
    void SetDefault(bool Value);
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }
    // Gives the form the button's ModalResult (which ends a modal form's loop unless mrNone), then runs OnClick.
    void Click() override;

protected:
    // The button takes Enter for the form while Active (it is the default or has the focus): a plain button shows
    // it with the default frame, an owner-drawn one repaints.
    virtual void SetButtonStyle(bool ADefault);
    bool Active() const { return active_; }
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void CNCommand(TMessage& Message);
    void CMDialogKey(TMessage& Message);
    void CMDialogChar(TMessage& Message);
    void CMFocusChanged(TMessage& Message);

private:
    bool cancel_ = false;
    bool default_ = false;
    bool active_ = false;
    TModalResult modalResult_ = mrNone;
};

class TCustomCheckBox : public TButtonControl {
    VCL_CLASS(TCustomCheckBox, TButtonControl)
public:
    explicit TCustomCheckBox(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    using TButtonControl::Alignment;
    using TButtonControl::SetAlignment;
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool Value) { allowGrayed_ = Value; }
    TCheckBoxState State() const { return state_; }
    // A change fires OnClick.
    void SetState(TCheckBoxState Value);
    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool Value) override { SetState(Value ? cbChecked : cbUnchecked); }

protected:
    bool GetChecked() override { return Checked(); }
    // The user's click: unchecked -> checked (or grayed with AllowGrayed) -> unchecked.
    virtual void Toggle();
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void CNCommand(TMessage& Message);
    void CMDialogChar(TMessage& Message);

private:
    bool allowGrayed_ = false;
    TCheckBoxState state_ = cbUnchecked;
};

class TCheckBox : public TCustomCheckBox {
    VCL_CLASS(TCheckBox, TCustomCheckBox)
public:
    using TCustomCheckBox::TCustomCheckBox;
    static void DescribeClass(TClassBuilder& p);
};

// Checking a radio button unchecks the radio buttons beside it (same parent) and fires its OnClick.
class TRadioButton : public TButtonControl {
    VCL_CLASS(TRadioButton, TButtonControl)
public:
    explicit TRadioButton(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    using TButtonControl::Alignment;
    using TButtonControl::SetAlignment;
    bool Checked() const { return checked_; }
    void SetChecked(bool Value) override;

protected:
    bool GetChecked() override { return checked_; }
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void CNCommand(TMessage& Message);
    void CMDialogChar(TMessage& Message);

private:
    bool checked_ = false;
};

// ---- list box ------------------------------------------------------------------------------------------------------

class TCustomListBox : public TWinControl {
    VCL_CLASS(TCustomListBox, TWinControl)
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;
    static void DescribeClass(TClassBuilder& p);

    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    TCanvas* Canvas() const { return canvas_.get(); }
    bool ExtendedSelect() const { return extendedSelect_; }
    void SetExtendedSelect(bool Value);
    bool IntegralHeight() const { return integralHeight_; }
    void SetIntegralHeight(bool Value);
    int ItemHeight();
    void SetItemHeight(int Value);
    // -1 for none; in a multiple-selection list the item with the focus rectangle. Setting it fires nothing.
    int ItemIndex();
    void SetItemIndex(int Value);
    rtl::TStrings* Items() const { return items_.get(); }
    void SetItems(rtl::TStrings* Value);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool Value);
    int SelCount();
    bool Selected(int Index);
    void SetSelected(int Index, bool Value);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool Value);
    TListBoxStyle Style() const { return style_; }
    void SetStyle(TListBoxStyle Value);
    int TopIndex();
    void SetTopIndex(int Value);

    void Clear();
    // The item at a client point: with Existing, -1 where no item is; otherwise the nearest item (Count past the
    // last).
    int ItemAtPos(TPoint Pos, bool Existing);
    TRect ItemRect(int Index);

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    // An item's value (the object of Items); a descendant may keep its own data there and the user's value in it.
    virtual LRESULT GetItemData(int Index);
    virtual void SetItemData(int Index, LRESULT AData);
    // The list's own value of an item, whatever a descendant makes of it.
    LRESULT InternalGetItemData(int Index);
    void InternalSetItemData(int Index, LRESULT AData);
    virtual void DeleteString(int Index);
    // Takes an item out without a descendant's clean-up of its data (Items.Put moves the data to the new text).
    void DeleteStringKeepingData(int Index);
    virtual void ResetContent();
    void CNCommand(TMessage& Message);
    void CNDrawItem(TMessage& Message);
    void CNMeasureItem(TMessage& Message);

private:
    friend class TListBoxStrings;
    std::unique_ptr<rtl::TStrings> items_;
    std::unique_ptr<rtl::TStringList> saveItems_;
    std::vector<bool> saveSelected_;
    int saveIndex_ = -1;
    int saveTop_ = 0;
    std::unique_ptr<TControlCanvas> canvas_;
    TBorderStyle borderStyle_ = bsSingle;
    bool extendedSelect_ = true;
    bool integralHeight_ = false;
    int itemHeight_ = 16;
    bool multiSelect_ = false;
    bool sorted_ = false;
    TListBoxStyle style_ = lbStandard;
};

class TListBox : public TCustomListBox {
    VCL_CLASS(TListBox, TCustomListBox)
public:
    using TCustomListBox::TCustomListBox;
    static void DescribeClass(TClassBuilder& p);
};

// ---- scroll bar ----------------------------------------------------------------------------------------------------

VCL_ENUM(TScrollCode, scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll)
using TScrollEvent = TEvent<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

namespace msg {
inline constexpr const char* SScrollBarRange = "Scrollbar property out of range";
} // namespace msg

// A scroll-bar control: the user's arrows, page clicks and thumb move Position by SmallChange, LargeChange or to the
// thumb (OnScroll may change where it goes), between Min and Max - PageSize + 1 (Max with no page); every change of
// Position fires OnChange. A range with Max below Min, a page beyond it, or a position outside it from code raises
// EInvalidOperation "Scrollbar property out of range".
class TScrollBar : public TWinControl {
    VCL_CLASS(TScrollBar, TWinControl)
public:
    explicit TScrollBar(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    TScrollBarKind Kind() const { return kind_; }
    void SetKind(TScrollBarKind Value);
    int Min() const { return min_; }
    void SetMin(int Value) { SetParams(position_, Value, max_); }
    int Max() const { return max_; }
    void SetMax(int Value) { SetParams(position_, min_, Value); }
    int Position() const { return position_; }
    void SetPosition(int Value) { SetParams(Value, min_, max_); }
    int PageSize() const { return pageSize_; }
    void SetPageSize(int Value);
    int SmallChange() const { return smallChange_; }
    void SetSmallChange(int Value) { smallChange_ = Value; }
    int LargeChange() const { return largeChange_; }
    void SetLargeChange(int Value) { largeChange_ = Value; }
    void SetParams(int APosition, int AMin, int AMax);

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    virtual void Change();
    virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);
    void CNHScroll(TMessage& Message);
    void CNVScroll(TMessage& Message);

private:
    void ScrollBar_DoScroll(TMessage& Message);
    void ScrollBar_Apply();
    TScrollBarKind kind_ = sbHorizontal;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int pageSize_ = 0;
    int smallChange_ = 1;
    int largeChange_ = 1;
};

} // namespace vcl
