// TLMDBoundLabel: the caption a labeled edit creates, owns and keeps beside itself (above, below, left or right of
// it, at a fixed spacing; the edit places it, LMDBaseEdit_Label.cpp). The label is a sub-component named "SubLabel",
// so a form description sets its properties through the edit ("EditLabel.Caption = 'Name'"); its place is the
// edit's to decide, so Left, Top, Anchors and Constraints are published read-only. A change of its size tells the
// edit, which places it again.
#pragma once

#include "controls/LMDSimpleLabel.h"

class TLMDBoundLabel : public TLMDCustomSimpleLabel {
    VCL_CLASS(TLMDBoundLabel, TLMDCustomSimpleLabel)
public:
    explicit TLMDBoundLabel(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);

    // FocusControl is not the owning edit (only then is it stored).
    bool IsNotParent() const;
    // Set the size; unless AutoSize is on or the label is loading, the owning edit places the label again.
    void SetWidth(int Value);
    void SetHeight(int Value);
    // The simple label's automatic size; then, unless loading, the owning edit (once it has a window) places the
    // label again.
    void CorrectBounds() override;

private:
    void BoundLabel_TellOwner(bool NeedWindow);
};
