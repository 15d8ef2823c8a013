// TLMDCustomComponent: the base of the library's non-visual components (INI control, timer pool, controllers,
// containers ...), with the change protocol of the settings objects (LMDObject.h) and the component's own switch
// for the themed look. TLMDCollection names the library's collection base.
#pragma once

#include "platform/vcl/Classes.h"

class TLMDCustomComponent : public vcl::TComponent {
    VCL_CLASS(TLMDCustomComponent, vcl::TComponent)
public:
    explicit TLMDCustomComponent(vcl::TComponent* AOwner);

    virtual void Change();
    // Components point the OnChange of the settings objects they own here.
    virtual void GetChange(vcl::TObject* Sender);
    void BeginUpdate();
    void EndUpdate(bool DoChange);
    // Between BeginUpdate and EndUpdate.
    bool IsUpdating() const { return updating_; }

    bool CtlXP() const { return ctlXP_; }
    // Stores a different value and then calls DoThemeChange; an equal value does nothing.
    void SetCtlXP(bool Value);
    // True only when the application allows themes (TLMDApplication::GetUseXPThemes), the theme library was bound
    // and CtlXP is set, asked in that order. Without a theme library it is always false.
    bool UseXP() const;

protected:
    // Descendants react to a change of the theme switch; nothing in the base.
    virtual void DoThemeChange() {}

    vcl::TNotifyEvent OnChange;

private:
    bool ctlXP_ = true;
    bool updating_ = false;
};

class TLMDCollection : public vcl::TOwnedCollection {
    VCL_CLASS(TLMDCollection, vcl::TOwnedCollection)
public:
    using vcl::TOwnedCollection::TOwnedCollection;
};
