// TLMDObject: the base of the library's settings objects (bevel, fill, gradient, caption effects, layouts, caret,
// buffers ...). A settings object is owned by a control or component, streamed as a nested property of it, and
// tells its owner of every change through OnChange.
//
// The change protocol: the owner creates the object in its constructor and points OnChange at its own change
// handler; a property setter compares, stores and calls Change, which calls OnChange with the object as Sender
// unless an update is in progress. BeginUpdate/EndUpdate(true) groups several changes into one notice. The update
// state is a flag, not a counter: a second BeginUpdate changes nothing and the first EndUpdate ends the update, and
// changes made inside an update that ends with EndUpdate(false) are never announced.
#pragma once

#include "platform/vcl/Classes.h"

#include <string>

class TLMDObject : public vcl::TPersistent {
    VCL_CLASS(TLMDObject, vcl::TPersistent)
public:
    TLMDObject() = default;

    vcl::TNotifyEvent OnChange;

    // Calls OnChange with this object unless updating.
    virtual void Change();
    // A change handler for nested settings objects: passes their change on as this object's change.
    virtual void GetChange(vcl::TObject* Sender);
    void BeginUpdate();
    void EndUpdate(bool DoChange);
    // A short summary of the settings for design tools, such as "{bmWindows}"; empty in the base.
    virtual std::string GetSetStr() const;

private:
    bool updating_ = false;
};
