// TLMDCustomComboBox: the framework's combo box with the library's additions: a border painted over the window's own
// (sunken, or in the flat look plain while the box is idle), a most-recently-used section at the top of the list
// (copies of the items chosen last), an incremental search that completes the typed text to the first item starting
// with it once the user pauses, a hand-over of the focus to another control after a choice, the drop-down list's
// width, and the events OnSelect (after every choice) and OnEditClick (a press in the edit part).
//
// Events keep the framework's order: the user's choice fires OnClick, OnChange, then OnSelect; ItemIndex set from
// code fires nothing. Choices made with Page Up, Page Down or the arrow keys while the list is closed only browse:
// they never move the focus away.
//
// The edit part of a box with one (csDropDown) is a child window that the framework subclasses; ComboWndProc sees its
// messages to follow its focus and its clicks. TLMDComboBox (LMDComboBox.h) publishes the class.
#pragma once

#include "platform/vcl/StdCtrls.h"

#include <cstdint>
#include <memory>

class TLMDTimer;

class TLMDCustomComboBox : public vcl::TCustomComboBox {
    VCL_CLASS(TLMDCustomComboBox, vcl::TCustomComboBox)
public:
    explicit TLMDCustomComboBox(vcl::TComponent* AOwner);
    ~TLMDCustomComboBox() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // Index 0 Flat (a change repaints the border), 1 MRUList (off: the copies go; on: the style becomes
    // csOwnerDrawFixed; from a description, once it is loaded, unless its style is owner-drawn already).
    bool GetBoolean(int Index) const { return Index == 0 ? flat_ : mruList_; }
    void SetBoolean(int Index, bool Value);
    bool Flat() const { return flat_; }
    bool MRUList() const { return mruList_; }
    // Index 0 DropDownWidth (pixels of the dropped-down list, 0 the box's own width), 1 MRUMax (copies kept at the
    // most; lowering it below the present count drops the oldest copies, those at the end of the section).
    int GetInteger(int Index) const { return Index == 0 ? dropDownWidth_ : mruMax_; }
    void SetInteger(int Index, int Value);
    int DropDownWidth() const { return dropDownWidth_; }
    int MRUMax() const { return mruMax_; }
    // The copies at the top of Items.
    int MRUCount() const { return mruCount_; }
    bool isMRUItem(int Index) const { return Index < mruCount_; }
    // Incremental search; switching it on sorts the items.
    bool Search() const { return search_; }
    void SetSearch(bool Value);
    // Milliseconds of pause before the search runs (the timer takes the low 16 bits).
    int Interval() const { return interval_; }
    void SetInterval(int Value) { interval_ = Value; }
    bool UseGlobalTimer() const { return useGlobalTimer_; }
    void SetUseGlobalTimer(bool Value) { useGlobalTimer_ = Value; }
    // The control that takes the focus after a choice (not after browsing with the keys), or nullptr.
    using vcl::TCustomComboBox::FocusControl; // moving the focus to a control, as any windowed control does
    vcl::TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(vcl::TWinControl* Value);
    // The search timer, while there is one.
    TLMDTimer* SearchTimer() const { return timer_.get(); }
    // The edit part has the focus; the mouse is over the box.
    bool EditFocused() const { return editFocused_; }
    bool MouseInside() const { return mouseInside_; }

    void Loaded() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    // The border over the whole window: the plain flat one while the box is idle with Flat (or being left), else
    // the sunken one.
    void RepaintBorder();

    vcl::TNotifyEvent OnEditClick;
    vcl::TNotifyEvent OnSelect;

protected:
    // Fires OnSelect.
    virtual void DoSelect();
    void CreateWnd() override;
    void ComboWndProc(vcl::TMessage& Message, wm::HWND ComboWnd, wm::WNDPROC ComboProc) override;
    void DrawItem(int Index, vcl::TRect Rect, vcl::TOwnerDrawState State) override;
    void MeasureItem(int Index, int& Height) override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void KeyDown(uint16_t& Key, vcl::TShiftState Shift) override;
    // The window of the top control above FocusControl (its parent window when it has one).
    wm::HWND GetTopParentHandleFocusCtrl();
    void CreateTimer();
    void FreeTimer();
    // The search: completes the text to the first item starting with it, the completed part selected.
    void DoTimerEvent(vcl::TObject* Sender);

    void CNCommand(vcl::TMessage& Message);
    void CMMouseEnter(vcl::TMessage& Message);
    void CMMouseLeave(vcl::TMessage& Message);
    void CMEnter(vcl::TMessage& Message);
    void CMExit(vcl::TMessage& Message);
    void WMPaint(vcl::TMessage& Message);
    void WMThemeChanged(vcl::TMessage& Message);

private:
    // A line under the last copy of the MRU section in the dropped-down list.
    void PaintSeparatorLine(const vcl::TRect& Rect, int Index, vcl::TOwnerDrawState State);
    // The MRU section after a choice: an equal copy is selected (false: nothing more follows the choice), else the
    // choice is copied to the top.
    bool UpdateMRU();
    // Gives FocusControl the focus when it can take it.
    void HandOverFocus();
    // The border redrawn as the box is left; the search timer goes with Search on.
    void ExitCtrl();

    std::unique_ptr<TLMDTimer> timer_;
    bool editFocused_ = false;
    bool keyboardSelection_ = false;
    bool search_ = false;
    bool mouseInside_ = false;
    bool exiting_ = false;
    bool flat_ = false;
    int dropDownWidth_ = 0;
    int interval_ = 1500;
    vcl::TWinControl* focusControl_ = nullptr;
    int mruCount_ = 0;
    int mruMax_ = 5;
    bool mruList_ = false;
    bool useGlobalTimer_ = false;
};
