// How a control hears of changes of a non-visual component it links to (an image list, a container, a face
// controller): the control owns a TLMDChangeLink whose OnChange is its handler and registers it with the component, a
// TLMDBaseController; every Change of the controller then calls every registered link, in the order of registering.
//
// A link is not a component and the controller does not own it. Whichever goes first leaves the other sound: a
// link unregisters itself when it is freed, and a controller that is freed leaves its links without a sender
// (without calling them). A client that needs to know whether its controller still exists asks its link's Sender.
#pragma once

#include "controls/LMDCustomComponent.h"

#include <vector>

class TLMDBaseController;

class TLMDChangeLink : public vcl::TObject {
    VCL_CLASS(TLMDChangeLink, vcl::TObject)
public:
    TLMDChangeLink() = default;
    // Unregisters from the sender, if there is one.
    ~TLMDChangeLink() override;

    // Calls OnChange with the sender, when OnChange is assigned.
    virtual void Change();

    // The controller the link is registered with, or nullptr.
    TLMDBaseController* Sender() const { return sender_; }
    vcl::TNotifyEvent OnChange;

private:
    friend class TLMDBaseController;
    TLMDBaseController* sender_ = nullptr;
};

class TLMDBaseController : public TLMDCustomComponent {
    VCL_CLASS(TLMDBaseController, TLMDCustomComponent)
public:
    // Controllers are never inherited by descriptions of derived forms (csInheritable is not in their style).
    explicit TLMDBaseController(vcl::TComponent* AOwner);
    // Every link, the last registered first, is left without a sender; none is called.
    ~TLMDBaseController() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // Appends the link (the same link may be registered twice); nullptr is ignored.
    void RegisterChanges(TLMDChangeLink* Value);
    // Removes the first entry of the link; a link that is not registered changes nothing.
    void UnRegisterChanges(TLMDChangeLink* Value);
    int ClientCount() const { return static_cast<int>(clients_.size()); }

    // Nothing while updating or loading; otherwise OnChange, then every link in the order of registering.
    void Change() override;

    using TLMDCustomComponent::OnChange;

private:
    std::vector<TLMDChangeLink*> clients_;
};
