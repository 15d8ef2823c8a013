// TLMDWndProcComponent: the base of non-visual components that watch the messages of their owner form. While
// enabled it subclasses the owner's window (on an MDI frame, the MDI client window) with its own WndProc, which
// descendants override to look at the messages before they call the inherited WndProc to pass them on to the
// window's previous procedure. It can also hook the application's main window (AppWndProc); that switch is set only
// by a form description.
//
// Hooked by Loaded, or by Enabled becoming true, once the owner has a window; unhooked (the previous procedure put
// back) when disabled, by SilentRemove and when freed. Once the hooked window gets WM_DESTROY the component passes
// nothing more on but the window's last message, WM_NCDESTROY (the window is going); an MDI child's hook is taken
// off at once instead.
//
// Hooks chain: each passes messages on to the procedure it replaced. A hook that comes off while another one was put
// on the window after it cannot leave the chain without cutting that one out, so its procedure stays in the window's
// chain and passes every message straight on.
#pragma once

#include "controls/LMDCustomComponent.h"
#include "platform/wm/Types.h"

#include <cstdint>
#include <memory>

class TLMDWndProcComponent : public TLMDCustomComponent {
    VCL_CLASS(TLMDWndProcComponent, TLMDCustomComponent)
public:
    explicit TLMDWndProcComponent(vcl::TComponent* AOwner);
    // Puts the previous window procedure back.
    ~TLMDWndProcComponent() override;
    // Publishes Enabled.
    static void DescribeClass(vcl::TClassBuilder& p);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    bool DesignEnabled() const { return designEnabled_; }
    void SetDesignEnabled(bool Value);
    bool HandleApp() const { return handleApp_; }
    // Stored only while loading or designing.
    void SetHandleApp(bool Value);

    // The owner (the form).
    vcl::TComponent* GetOwnerForm() const { return Owner(); }
    // The window the hook sits on: the owner's (made on demand), an MDI frame's client window, or none (no owner,
    // no windowed owner, or a window that could not be made).
    wm::HWND GetOwnerHandle();
    // The owner has a window, and this component is neither loading nor being freed.
    bool ValidOwner() const;
    // The window's procedure is ours.
    bool Hooked() const { return static_cast<bool>(savedProc_); }

    // Unhooks and disables the component.
    void SilentRemove();

    void Loaded() override;

protected:
    // The application's main window's messages (with HandleApp): true when handled. The base handles all.
    virtual bool AppWndProc(wm::TMessage& Message);
    // Hooks when enabled and not hooked yet.
    virtual void Init();
    virtual void RestoreState();
    // The hooked window's messages: dropped once the window is being destroyed (but for WM_NCDESTROY), else passed
    // on to the previous procedure (whose answer becomes the message's).
    virtual void WndProc(wm::TMessage& Message);
    virtual void DesignEnabledChanged();
    virtual void EnabledChanged() {}

    // Subclasses the owner's window; false when there is none, when hooked already, or at design time without the
    // design switch. A framework error while hooking undoes what was done.
    bool NewWndProc();
    // Puts the previous procedure back (when the hooked window still exists) and forgets the hook.
    bool RestoreWndProc();

    // 0: the owner is no MDI form; 1: an MDI child; 2: an MDI frame.
    uint8_t MDIKind() const { return mdiKind_; }

private:
    bool enabled_ = true;
    bool designEnabled_ = false;
    bool handleApp_ = false;
    bool appHooked_ = false;
    bool silent_ = false;
    uint8_t mdiKind_ = 0;
    struct Link; // what the window's procedure made for this component calls
    std::shared_ptr<Link> link_;
    wm::WNDPROC instance_;
    wm::WNDPROC savedProc_;
    wm::HWND hooked_ = nullptr; // the window the saved procedure belongs to
    bool destroying_ = false;
    bool mdiClient_ = false; // never set: an MDI frame's hook always goes on its client window
};
