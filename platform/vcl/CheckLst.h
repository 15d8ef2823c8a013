// The check list box: a list box whose items each carry a check box (unchecked, checked, or grayed with
// AllowGrayed) and can be disabled. A click on an item's check box, or the space bar on the selected item, changes
// its check and fires OnClickCheck; Checked[] and State[] set from code fire nothing.
//
// Each item's check, enabled state and value (Items.Objects) travel together in the item's data, so they follow the
// item when the list sorts or its window is made again.
#pragma once

#include "platform/vcl/StdCtrls.h"

#include <memory>
#include <unordered_map>

namespace vcl {

class TCheckListBox : public TCustomListBox {
    VCL_CLASS(TCheckListBox, TCustomListBox)
public:
    explicit TCheckListBox(TComponent* AOwner);
    ~TCheckListBox() override;
    static void DescribeClass(TClassBuilder& p);

    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool Value) { allowGrayed_ = Value; }
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    bool Checked(int Index);
    void SetChecked(int Index, bool Value);
    TCheckBoxState State(int Index);
    void SetState(int Index, TCheckBoxState Value);
    bool ItemEnabled(int Index);
    void SetItemEnabled(int Index, bool Value);

    TNotifyEvent OnClickCheck;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
    LRESULT GetItemData(int Index) override;
    void SetItemData(int Index, LRESULT AData) override;
    void DeleteString(int Index) override;
    void ResetContent() override;
    void KeyPress(char32_t& Key) override;
    virtual void ClickCheck();
    void CNDrawItem(TMessage& Message);
    void WMLButtonDown(TMessage& Message);
    void CMFontChanged(TMessage& Message);

private:
    struct ItemData {
        TCheckBoxState state = cbUnchecked;
        bool enabled = true;
        LRESULT value = 0;
    };
    // The item's data, made when Create is set (null otherwise for an item that has none yet).
    ItemData* DataOf(int Index, bool Create);
    void ToggleClickCheck(int Index);
    void InvalidateCheck(int Index);
    void ResetItemHeight();

    std::unordered_map<ItemData*, std::unique_ptr<ItemData>> owned_;
    bool allowGrayed_ = false;
    bool flat_ = true;
};

} // namespace vcl
