// TLMDCustomListComboBox: the drop-down edit with a list of strings. The edit shows the chosen string; the arrow, F4,
// Alt+Down, the Down key, or (in the choice-only style) a click anywhere on the box open the list; a click on a row,
// or Enter on the row the mouse or the keys selected, accepts it; Escape or a press elsewhere puts the text back. While
// the list is closed, Up, Down and the mouse wheel (while the box has the focus) step through the items and accept each
// step. TLMDListComboBox publishes it; TLMDLabeledListComboBox adds a bound label.
//
// The strings live only in the list box's Items. Setting the text from code does not change the list's selection:
// the keys and the wheel step from the item the edit shows.
#pragma once

#include "controls/LMDCustomExtCombo.h"
#include "platform/vcl/StdCtrls.h"

namespace lmd_list_combo {
VCL_ENUM(TLMDDropDownStyle, csDropDown, csDropDownList)
}
using lmd_list_combo::TLMDDropDownStyle;

class TLMDCustomListComboBox;

// The list of a list combo box: the selection follows the mouse, and a press on a row accepts it.
class TListBoxHack : public vcl::TListBox {
    VCL_CLASS(TListBoxHack, vcl::TListBox)
public:
    TListBoxHack(vcl::TComponent* AOwner, TLMDCustomListComboBox* Combo);
    static void DescribeClass(vcl::TClassBuilder& p);

protected:
    void WMMouseMove(vcl::TMessage& Message);
    void WMLButtonDown(vcl::TMessage& Message);

private:
    TLMDCustomListComboBox* combo_;
};

class TLMDCustomListComboBox : public TLMDCustomExtCombo {
    VCL_CLASS(TLMDCustomListComboBox, TLMDCustomExtCombo)
public:
    // DropDownCount 8, csDropDown; the list exists, hidden, from the start.
    explicit TLMDCustomListComboBox(vcl::TComponent* AOwner);
    // TLMDCustomExtCombo::Publish plus Items, Style, DropDownWidth, DropDownCount.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    vcl::TListBox* GetListBox() const { return list_; }
    rtl::TStrings* GetItems() const;
    void SetItems(rtl::TStrings* Value);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int Value) { dropDownCount_ = Value; }
    bool Sorted() const { return sorted_; }
    void SetSorted(bool Value);
    TLMDDropDownStyle Style() const { return style_; }
    void SetDropDownStyle(TLMDDropDownStyle Value);
    // The list's selection := I, then Accept.
    void SetItemIndex(int I);
    // The list's selection := the index of Text (-1 when absent), then Accept.
    void SelectItem(const std::string& Text);
    bool NoneSelected() const;
    std::string GetSelectedText() const;
    // The list index the latest acceptance took; -1 before any.
    int AcceptedIndex() const { return acceptedIndex_; }

    vcl::TWinControl* GetControl() override { return list_; }
    void Loaded() override;

    // Called after every acceptance.
    vcl::TNotifyEvent OnAccept;

protected:
    vcl::TWinControl* CreateControl() override;
    void ModifyControl() override;
    void ReModifyControl() override;
    void DisplayControl() override;
    void BeforeDropDown() override;
    void Cancel() override;
    void Accept() override;
    void Init() override;
    void DoDownKey() override;
    void DoUpKey() override;
    bool DoMouseWheel(vcl::TShiftState Shift, int WheelDelta, vcl::TPoint MousePos) override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

    bool RedrawOnExit() override;
    bool RedrawOnEnter() override;
    void ModifyTextRect(gdi::TRect& Rect) override;
    void DrawSpecialTextBackground(vcl::TCanvas* Canvas, const gdi::TRect& Rect) override;

private:
    friend class TListBoxHack;
    // Closed: the list's selection moves to the item the edit shows (keys and wheel step from there).
    void ListCombo_SyncSelection();
    // One row up (-1) or down (+1), accepted when the list is closed; nothing at either end.
    void ListCombo_Step(int Delta);

    std::string savedText_;
    int acceptedIndex_ = -1;
    int wheelLeft_ = 0; // turns of the wheel that have not made an item yet (wm::WheelLines)
    int dropDownCount_ = 8;
    bool sorted_ = false;
    TLMDDropDownStyle style_ = lmd_list_combo::csDropDown;
    TListBoxHack* list_ = nullptr;
};

class TLMDListComboBox : public TLMDCustomListComboBox {
    VCL_CLASS(TLMDListComboBox, TLMDCustomListComboBox)
public:
    using TLMDCustomListComboBox::TLMDCustomListComboBox;
    static void DescribeClass(vcl::TClassBuilder& p);
};

// The list combo box with a bound label (made with the box).
class TLMDLabeledListComboBox : public TLMDListComboBox {
    VCL_CLASS(TLMDLabeledListComboBox, TLMDListComboBox)
public:
    explicit TLMDLabeledListComboBox(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);
};
