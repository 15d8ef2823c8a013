// The edit engine's sub-label (LMDBaseEdit.h): the bound label an edit makes, owns and keeps on one side of itself,
// and what the edit passes on to it (parent, visibility, enabling, a renamed caption at design time). The label's own
// class is in LMDBoundLabel.cpp.
#include "controls/LMDBaseEdit.h"

#include "controls/LMDBoundLabel.h"
#include "controls/LMDConst.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Streaming.h"

using namespace vcl;

void TLMDBaseEdit::SetHasLabel(bool Value) {
    if (Value == (editLabel_ != nullptr)) return;
    if (!Value) {
        TLMDBoundLabel* label = editLabel_;
        editLabel_ = nullptr;
        Free(label);
        return;
    }
    editLabel_ = new TLMDBoundLabel(this);
    editLabel_->FreeNotification(this);
    editLabel_->SetControl(this);
    if (Parent()) {
        editLabel_->SetParent(Parent());
        PlaceEditLabel();
    }
}

void TLMDBaseEdit::SetLabelPosition(TLabelPosition Value) {
    if (!editLabel_) return;
    labelPosition_ = Value;
    PlaceEditLabel();
}

void TLMDBaseEdit::SetLabelSpacing(int Value) {
    labelSpacing_ = Value;
    PlaceEditLabel();
}

void TLMDBaseEdit::SetLabelSync(bool Value) {
    if (labelSync_ == Value) return;
    labelSync_ = Value;
    if (Value && editLabel_ && editLabel_->AutoSize()) editLabel_->SetAutoSize(false);
    PlaceEditLabel();
}

void TLMDBaseEdit::PlaceEditLabel() {
    if (!editLabel_ || placingLabel_) return;
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return;
    // The label's own size changes below would ask for another placement.
    placingLabel_ = true;
    int w = editLabel_->Width(), h = editLabel_->Height();
    int x = Left(), y = Top();
    switch (labelPosition_) {
    case lpAbove:
        y = Top() - h - labelSpacing_;
        if (labelSync_) w = Width();
        break;
    case lpBelow:
        y = Top() + Height() + labelSpacing_;
        if (labelSync_) w = Width();
        break;
    case lpLeft:
        x = Left() - w - labelSpacing_;
        if (labelSync_) h = Height();
        break;
    case lpRight:
        x = Left() + Width() + labelSpacing_;
        if (labelSync_) h = Height();
        break;
    }
    editLabel_->SetBounds(x, y, w, h);
    placingLabel_ = false;
}

void TLMDBaseEdit::SetParent(TWinControl* AParent) {
    TLMDCustomBevelPanel::SetParent(AParent);
    if (!editLabel_) return;
    editLabel_->SetParent(AParent);
    editLabel_->SetVisible(true);
}

void TLMDBaseEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TLMDCustomBevelPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
    PlaceEditLabel();
}

void TLMDBaseEdit::SetName(const std::string& NewName) {
    // A caption the user has not touched follows the edit's name while the form is designed.
    if (editLabel_ && ComponentState().Contains(csDesigning) &&
        (editLabel_->Caption().empty() || rtl::SameText(editLabel_->Caption(), Name())))
        editLabel_->SetCaption(NewName);
    TLMDCustomBevelPanel::SetName(NewName);
}

void TLMDBaseEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TLMDCustomBevelPanel::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == editLabel_) editLabel_ = nullptr;
}

void TLMDBaseEdit::CMVisibleChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (editLabel_) editLabel_->SetVisible(Visible());
}

void TLMDBaseEdit::CMBiDiModeChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (editLabel_) editLabel_->SetBiDiMode(BiDiMode());
}

void TLMDBaseEdit::CMBoundLabelChange(TMessage&) {
    PlaceEditLabel();
}

void TLMDBaseEdit::DefineProperties(TFiler& Filer) {
    TLMDCustomBevelPanel::DefineProperties(Filer);
    if (!editLabel_) return;
    // Earlier descriptions kept the label's properties as a block of their own: a property list in the binary
    // encoding, read into the label that exists. Nothing is written under that name.
    Filer.DefineBinaryProperty(
        "SubLabel",
        [this](rtl::TStream& Stream) {
            TReader reader(Stream);
            while (!reader.EndOfList()) reader.ReadProperty(editLabel_);
            reader.ReadListEnd();
        },
        nullptr, false);
}
