// The window-procedure hook component (see LMDWndProcComponent.h).
#include "controls/LMDWndProcComponent.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Procedures.h"
#include "platform/wm/Window.h"

// The component while it is hooked; afterwards the procedure it replaced, for a procedure that had to stay in the
// window's chain.
struct TLMDWndProcComponent::Link {
    TLMDWndProcComponent* component;
    wm::HWND window;
    // Null until the swap in NewWndProc has returned the previous procedure.
    wm::WNDPROC saved;
};

TLMDWndProcComponent::TLMDWndProcComponent(vcl::TComponent* AOwner) : TLMDCustomComponent(AOwner) {
    // The MDI role is read once, here; an owner that is null or no form leaves it at 0.
    if (auto* form = dynamic_cast<vcl::TCustomForm*>(AOwner)) {
        if (form->FormStyle() == vcl::fsMDIChild)
            mdiKind_ = 1;
        else if (form->FormStyle() == vcl::fsMDIForm)
            mdiKind_ = 2;
    }
}

TLMDWndProcComponent::~TLMDWndProcComponent() {
    RestoreWndProc();
}

void TLMDWndProcComponent::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("Enabled", &TLMDWndProcComponent::Enabled, &TLMDWndProcComponent::SetEnabled).Default(true);
}

void TLMDWndProcComponent::SetEnabled(bool Value) {
    if (Value == enabled_) return;
    // Stored before Init runs, because Init does nothing while enabled_ is false.
    enabled_ = Value;
    if (!ComponentState().Contains(vcl::csDesigning)) {
        if (Value)
            Init();
        else
            RestoreState();
    }
    EnabledChanged();
}

void TLMDWndProcComponent::SetDesignEnabled(bool Value) {
    if (Value == designEnabled_) return;
    // Stored first, since NewWndProc refuses to hook at design time while this is false.
    designEnabled_ = Value;
    if (ComponentState().Contains(vcl::csDesigning)) {
        if (Value)
            Init();
        else
            RestoreState();
    }
    DesignEnabledChanged();
}

void TLMDWndProcComponent::DesignEnabledChanged() {
    if (ComponentState().Contains(vcl::csDesigning) && !designEnabled_) RestoreWndProc();
}

void TLMDWndProcComponent::SetHandleApp(bool Value) {
    const vcl::TComponentState state = ComponentState();
    if (state.Contains(vcl::csDesigning) || state.Contains(vcl::csLoading)) handleApp_ = Value;
}

wm::HWND TLMDWndProcComponent::GetOwnerHandle() {
    auto* owner = dynamic_cast<vcl::TWinControl*>(Owner());
    if (!owner) return nullptr;
    try {
        // An MDI frame's client window is made with the frame's.
        const wm::HWND window = owner->Handle();
        auto* form = dynamic_cast<vcl::TCustomForm*>(owner);
        if (mdiKind_ == 2 && !mdiClient_ && form) return form->ClientHandle();
        return window;
    } catch (const std::exception&) {
        // A window that cannot be made counts as no window, so NewWndProc returns false instead of
        // raising.
        return nullptr;
    }
}

bool TLMDWndProcComponent::ValidOwner() const {
    auto* owner = dynamic_cast<vcl::TWinControl*>(Owner());
    const vcl::TComponentState state = ComponentState();
    // HandleAllocated only asks whether a window exists, whereas GetOwnerHandle makes one.
    return owner && owner->HandleAllocated() && !state.Contains(vcl::csLoading) && !state.Contains(vcl::csDestroying);
}

void TLMDWndProcComponent::Init() {
    // A procedure left behind in the chain also leaves instance_ null, so enabling again installs
    // a new one rather than reviving the old.
    if (enabled_ && !instance_) NewWndProc();
}

void TLMDWndProcComponent::RestoreState() {
    RestoreWndProc();
}

void TLMDWndProcComponent::Loaded() {
    TLMDCustomComponent::Loaded();
    if (!ComponentState().Contains(vcl::csDesigning) || designEnabled_) Init();
}

bool TLMDWndProcComponent::NewWndProc() {
    // Hooking twice would save this component's own procedure as the previous one, and passing a
    // message on would then call itself without end.
    if (savedProc_ || (ComponentState().Contains(vcl::csDesigning) && !designEnabled_)) return false;
    const wm::HWND window = GetOwnerHandle();
    if (!window) return false;
    try {
        destroying_ = false;
        if (handleApp_ && vcl::Application) {
            vcl::Application->HookMainWindow(vcl::TWindowHook(this, &TLMDWndProcComponent::AppWndProc));
            // Set only after the hook call has returned, so that RestoreWndProc removes just what
            // was added.
            appHooked_ = true;
        }
        link_ = std::make_shared<Link>(Link{this, window, nullptr});
        // The lambda holds its own reference to the link, so a procedure that stays in the
        // window's chain can still read the link after the component is gone.
        instance_ = wm::MakeObjectInstance([link = link_](wm::TMessage& m) {
            if (link->component)
                link->component->WndProc(m);
            else
                m.Result = wm::CallWindowProc(link->saved, link->window, m.Msg, m.WParam, m.LParam);
        });
        hooked_ = window;
        savedProc_ = wm::WNDPROC(wm::SetWindowLongPtr(window, wm::GWL_WNDPROC, static_cast<wm::LONG_PTR>(instance_)));
        link_->saved = savedProc_;
        return true;
    } catch (const rtl::Exception&) {
        // If the failure came before the swap, savedProc_ is still null: the window is left alone
        // and only the instance, link and application hook are undone.
        RestoreWndProc();
        return false;
    }
}

// Each step checks its own field, so a repeated call, such as the destructor's after disabling,
// finds nothing left to undo.
bool TLMDWndProcComponent::RestoreWndProc() {
    if (savedProc_ && wm::IsWindow(hooked_)) {
        // Say the window's own procedure is A, this one B and a later one C: the window now holds
        // C, and writing A back would cut C out.
        if (wm::WNDPROC(wm::GetWindowLongPtr(hooked_, wm::GWL_WNDPROC)) == instance_) {
            wm::SetWindowLongPtr(hooked_, wm::GWL_WNDPROC, static_cast<wm::LONG_PTR>(savedProc_));
        } else {
            // Another procedure went on the window after this one and calls it: this one stays (not freed) and
            // passes everything on.
            instance_ = nullptr;
        }
    }
    // Cleared before the reset, which drops only this component's reference; a procedure still in
    // the chain sees the null and forwards to the saved one.
    if (link_) link_->component = nullptr;
    link_.reset();
    // Null here makes Hooked false and lets NewWndProc hook again.
    savedProc_ = nullptr;
    hooked_ = nullptr;
    if (instance_) wm::FreeObjectInstance(instance_);
    instance_ = nullptr;
    if (appHooked_ && vcl::Application)
        vcl::Application->UnhookMainWindow(vcl::TWindowHook(this, &TLMDWndProcComponent::AppWndProc));
    appHooked_ = false;
    silent_ = false;
    destroying_ = false;
    return true;
}

void TLMDWndProcComponent::SilentRemove() {
    silent_ = true;
    // Called directly because SetEnabled returns early when already disabled and does not unhook
    // at design time.
    RestoreWndProc();
    SetEnabled(false);
}

bool TLMDWndProcComponent::AppWndProc(wm::TMessage&) {
    return true;
}

void TLMDWndProcComponent::WndProc(wm::TMessage& Message) {
    // A window being destroyed hears nothing more through the hook but its last message, with which its own
    // procedure lets go of it (a control forgets its window there, whoever destroyed it).
    if (destroying_ && Message.Msg != wm::WM_NCDESTROY) return;
    if (Message.Msg == wm::WM_DESTROY) {
        // Set after the test above, so for other than MDI children WM_DESTROY itself still reaches
        // the previous procedure; a later WM_SIZE would be dropped, and WM_NCDESTROY goes through.
        destroying_ = true;
        if (mdiKind_ == 1) {
            RestoreWndProc();
            return;
        }
    }
    Message.Result = wm::CallWindowProc(savedProc_, hooked_, Message.Msg, Message.WParam, Message.LParam);
}
