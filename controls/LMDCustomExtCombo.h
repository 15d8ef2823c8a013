// TLMDCustomExtCombo: the base of every masked edit with a drop-down part. Its first custom button is an arrow; the
// arrow, F4, Alt+Down and the Down key open a control of the descendant's choosing (a list in TLMDCustomListComboBox)
// in a floating window under the edit (above it when the screen ends below). Enter accepts; Escape, Ctrl+C, a press on
// the edit, a press elsewhere on the form, focus loss or a second press of the arrow cancel.
//
// While it is open the control's window is a child of the desktop: a topmost tool window that never takes the
// activation, so the form stays active and the edit keeps the focus and the keyboard; keys and characters the edit
// receives are passed on to it. Between openings it stays hidden; it is made at the first opening (or by the
// descendant's constructor) and freed with the edit.
//
// Closing gives the focus back to the edit, except when the list closes because the edit is losing the focus: the
// focus then goes where the user sent it.
#pragma once

#include "controls/LMDCustomMaskEdit.h"

class TLMDCustomExtCombo : public TLMDCustomMaskEdit {
    VCL_CLASS(TLMDCustomExtCombo, TLMDCustomMaskEdit)
public:
    explicit TLMDCustomExtCombo(vcl::TComponent* AOwner);
    ~TLMDCustomExtCombo() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // TLMDCustomMaskEdit::Publish with CustomButtonsStyle defaulting to ubsCombo, plus OnDropDown.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    bool Dropped() const { return dropped_; }
    int DropDownWidth() const { return dropDownWidth_; }
    void SetDropDownWidth(int Value) { dropDownWidth_ = Value; }
    // When set, the Down key calls DoDownKey instead of opening.
    bool DownKeyMode() const { return downKeyMode_; }
    void SetDownKeyMode(bool Value) { downKeyMode_ = Value; }

    // Opens the drop-down (or closes it when it is open).
    virtual void Open();
    // The arrow's click: opens, or closes an open drop-down by cancelling. After a press of the arrow closed the
    // drop-down, the click of that same press only clears the mark.
    void DoDropDownClick(vcl::TObject* Sender);
    // Closes the drop-down with Accept or Cancel; nothing when it is closed.
    void Close(bool Accept);
    // The drop-down control (nullptr before it is made).
    virtual vcl::TWinControl* GetControl() { return control_; }

    vcl::TNotifyEvent OnDropDown;

protected:
    // Makes the drop-down control (the descendant's).
    virtual vcl::TWinControl* CreateControl() = 0;
    // After the control was made.
    virtual void ModifyControl() {}
    // Before each later opening.
    virtual void ReModifyControl() {}
    virtual bool CanDropDown() { return true; }
    // After the control was shown.
    virtual void DisplayControl() {}
    virtual void BeforeDropDown() {}
    virtual void Cancel() {}
    virtual void Accept() {}
    virtual void Init() {}
    virtual void DoDownKey() {}
    virtual void DoUpKey() {}
    // Fires OnDropDown.
    virtual void DropDown();
    // Makes the control, hidden, as a child of the edit.
    void CreateAndSetup();
    void DoBtnMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    void SetDropped(bool Value) { dropped_ = Value; }
    // The mark left by a cancelling close: the next arrow click only clears it.
    void ClearJustClosed() { justClosed_ = false; }

    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void DoThemeChanged() override;

    void WMKeyDown(vcl::TMessage& Message);
    void WMSysKeyDown(vcl::TMessage& Message);
    void WMChar(vcl::TMessage& Message);
    void WMKillFocus(vcl::TMessage& Message);
    void CMCancelMode(vcl::TMessage& Message);
    void WMCancelMode(vcl::TMessage& Message);
    void WMGetDlgCode(vcl::TMessage& Message);

private:
    // The control's window, shown as a topmost tool window at the screen point.
    void ExtCombo_ShowFloating(const gdi::TPoint& At);
    vcl::TControl* ExtCombo_ArrowButton() const;

    bool justClosed_ = false;
    bool dropped_ = false;
    int dropDownWidth_ = 0;
    bool downKeyMode_ = false;
    bool losingFocus_ = false;
    vcl::TWinControl* control_ = nullptr;
};
