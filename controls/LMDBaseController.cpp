// Change links and controllers (see LMDBaseController.h).
#include "controls/LMDBaseController.h"

#include <algorithm>

TLMDChangeLink::~TLMDChangeLink() {
    if (sender_) sender_->UnRegisterChanges(this);
}

void TLMDChangeLink::Change() {
    if (OnChange) OnChange(sender_);
}

TLMDBaseController::TLMDBaseController(vcl::TComponent* AOwner) : TLMDCustomComponent(AOwner) {
    vcl::TComponentStyle style = ComponentStyle();
    style.Exclude(vcl::csInheritable);
    SetComponentStyle(style);
}

TLMDBaseController::~TLMDBaseController() {
    while (!clients_.empty()) {
        clients_.back()->sender_ = nullptr;
        clients_.pop_back();
    }
}

void TLMDBaseController::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("OnChange", &TLMDBaseController::OnChange);
}

void TLMDBaseController::RegisterChanges(TLMDChangeLink* Value) {
    if (!Value) return;
    Value->sender_ = this;
    clients_.push_back(Value);
}

void TLMDBaseController::UnRegisterChanges(TLMDChangeLink* Value) {
    auto it = std::find(clients_.begin(), clients_.end(), Value);
    if (it == clients_.end()) return;
    clients_.erase(it);
    // A link registered twice keeps its sender while an entry is left, so that freeing it removes that entry too.
    if (std::find(clients_.begin(), clients_.end(), Value) == clients_.end()) Value->sender_ = nullptr;
}

void TLMDBaseController::Change() {
    if (IsUpdating() || ComponentState().Contains(vcl::csLoading)) return;
    TLMDCustomComponent::Change();
    // A handler may unregister links (or free its control): the list is read afresh at every step.
    for (size_t i = 0; i < clients_.size(); ++i) clients_[i]->Change();
}
