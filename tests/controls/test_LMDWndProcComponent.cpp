// The window-procedure hook component: subclassing its owner's window, passing messages on, restoring the previous
// procedure when disabled, removed or freed, and the theme manager that never hooks.
#include "ControlsTestSupport.h"
#include "controls/LMDWndProcComponent.h"
#include "controls/LMDXPThemeManager.h"
#include "platform/vcl/Controls.h"
#include "platform/wm/Wm.h"
#include "platform/backend/null/testing/HeadlessApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using wm::UINT;

// Sends messages to hooked windows and checks who saw them, who answered and which procedure the
// window has afterwards. A probe message first meets the hook, which records it and then either
// answers 7 itself or hands it down to the owner, which counts it and answers 42. The first
// fixture does this with a bare top-level control, the second with forms, MDI windows and the
// application's window. A hook made in code has no description to finish loading it, so the
// fixtures' helpers call Loaded, and a test must read the original procedure before that.
inline constexpr UINT WM_PROBE = wm::WM_APP + 7;

// A top-level owner that answers WM_PROBE with 42.
class TOwnerWindow : public vcl::TWinControl {
    VCL_CLASS(TOwnerWindow, vcl::TWinControl)
public:
    using vcl::TWinControl::TWinControl;
    // Counts only the probes that got past the hooks. The owner outlives the rounds of a looping
    // test, so each round has to set this back to 0.
    int probes = 0;

protected:
    void CreateParams(vcl::TCreateParams& Params) override {
        vcl::TWinControl::CreateParams(Params);
        // Replaces the whole style instead of adding to it: the base asks for a child window, and
        // this control has no parent to put one in. It has to follow the base call, which fills
        // Params.
        Params.Style = wm::WS_POPUP;
    }
    void WndProc(vcl::TMessage& Message) override {
        if (Message.Msg == WM_PROBE) {
            ++probes;
            Message.Result = 42;
            return;
        }
        vcl::TWinControl::WndProc(Message);
    }
};

// A hook that notes the messages it sees and swallows WM_PROBE when told to.
class THook : public TLMDWndProcComponent {
    VCL_CLASS(THook, TLMDWndProcComponent)
public:
    using TLMDWndProcComponent::AppWndProc;
    using TLMDWndProcComponent::TLMDWndProcComponent;
    std::vector<UINT> seen;
    bool swallow = false;
    wm::HWND probeOnDestroy = nullptr; // sent WM_PROBE once its WM_DESTROY has passed

protected:
    void WndProc(wm::TMessage& Message) override {
        // Noted before the swallow test and before passing on, so kept messages are listed too, in
        // order of arrival.
        seen.push_back(Message.Msg);
        if (swallow && Message.Msg == WM_PROBE) {
            Message.Result = 7;
            return;
        }
        TLMDWndProcComponent::WndProc(Message);
        // The window still exists during WM_DESTROY, so this probe is sent after the hook has
        // dealt with that message but before WM_NCDESTROY.
        if (Message.Msg == wm::WM_DESTROY && probeOnDestroy) wm::SendMessage(probeOnDestroy, WM_PROBE, 0, 0);
    }
};

struct HookTest : ::testing::Test {
    HookTest() : owner(new TOwnerWindow(nullptr)) { window = owner->Handle(); }
    // Frees with the owner any hook a test has left in place, since the hooks are its owned
    // components.
    ~HookTest() override { vcl::Free(owner); }
    // Gives the procedure now on top of the window's chain; comparing it with one saved earlier
    // tells whether a hook has been put on top or taken off.
    wm::WNDPROC Proc() const { return wm::WNDPROC(wm::GetWindowLongPtr(window, wm::GWL_WNDPROC)); }
    THook* NewHook() {
        auto* hook = new THook(owner);
        hook->Loaded();
        return hook;
    }

    // Declared first so that the headless platform is up before the owner makes its window, and
    // goes down only after the destructor has freed it.
    wm::testing::HeadlessApp app;
    TOwnerWindow* owner;
    wm::HWND window = nullptr;
};

TEST_F(HookTest, SubclassesTheOwnersWindowAndPassesMessagesOn) {
    const wm::WNDPROC original = Proc();
    THook* hook = NewHook();
    EXPECT_TRUE(hook->Hooked());
    EXPECT_NE(Proc(), original);
    EXPECT_EQ(wm::SendMessage(window, WM_PROBE, 0, 0), 42) << "the owner's answer comes back";
    EXPECT_EQ(owner->probes, 1);
    EXPECT_EQ(hook->seen, (std::vector<UINT>{WM_PROBE}));

    hook->swallow = true;
    EXPECT_EQ(wm::SendMessage(window, WM_PROBE, 0, 0), 7);
    EXPECT_EQ(owner->probes, 1) << "a message the hook keeps does not reach the owner";

    vcl::Free(hook);
    EXPECT_EQ(Proc(), original) << "freed: the previous procedure is back";
    EXPECT_EQ(wm::SendMessage(window, WM_PROBE, 0, 0), 42);
}

TEST_F(HookTest, EnablingTwiceHooksOnceAndDisablingRestores) {
    const wm::WNDPROC original = Proc();
    THook* hook = NewHook();
    const wm::WNDPROC hooked = Proc();
    // The hook is already enabled and in place, so this must not subclass again.
    hook->SetEnabled(true);
    EXPECT_EQ(Proc(), hooked);
    hook->SetEnabled(false);
    EXPECT_EQ(Proc(), original);
    hook->SetEnabled(true);
    hook->SetEnabled(true);
    EXPECT_TRUE(hook->Hooked());
    wm::SendMessage(window, WM_PROBE, 0, 0);
    EXPECT_EQ(hook->seen.size(), 1u) << "one hook in the chain";
    EXPECT_EQ(owner->probes, 1);

    hook->SilentRemove();
    EXPECT_FALSE(hook->Enabled());
    EXPECT_EQ(Proc(), original);
}

TEST_F(HookTest, TwoHooksChainAndComeOffInAnyOrder) {
    // Taken off last first, the chain is gone entirely.
    const wm::WNDPROC original = Proc();
    THook* earlier = NewHook();
    THook* later = NewHook();
    vcl::Free(later);
    vcl::Free(earlier);
    EXPECT_EQ(Proc(), original);

    // Each round sends three probes: with both hooks on, with one gone and with none, hence 3 at
    // the owner and 2 at the hook that stays. Freeing the first hook leaves the second above it in
    // the chain, so here the answers are checked, not the procedure.
    for (bool lastFirst : {true, false}) {
        THook* first = NewHook();
        THook* second = NewHook();
        EXPECT_EQ(wm::SendMessage(window, WM_PROBE, 0, 0), 42);
        EXPECT_EQ(first->seen.size(), 1u);
        EXPECT_EQ(second->seen.size(), 1u);
        THook* going = lastFirst ? second : first;
        THook* staying = lastFirst ? first : second;
        vcl::Free(going);
        EXPECT_EQ(wm::SendMessage(window, WM_PROBE, 0, 0), 42) << (lastFirst ? "last first" : "first first");
        EXPECT_EQ(staying->seen.size(), 2u) << "the other hook stays in the chain";
        vcl::Free(staying);
        EXPECT_EQ(wm::SendMessage(window, WM_PROBE, 0, 0), 42) << "the owner still answers";
        EXPECT_EQ(owner->probes, 3);
        owner->probes = 0;
    }
}

TEST_F(HookTest, AfterTheWindowsDestructionOnlyItsLastMessageIsPassedOn) {
    // The window goes by its control's doing, or by the window layer's alone (as when a window it belongs to goes).
    for (bool byTheLayer : {false, true}) {
        // In the second round this is the window made at the end of the first; the fixture's own
        // handle is stale by then, so Proc() is not used here.
        const wm::HWND old = owner->Handle();
        THook* hook = NewHook();
        hook->probeOnDestroy = old;
        if (byTheLayer)
            wm::DestroyWindow(old);
        else
            owner->DestroyHandle();
        EXPECT_FALSE(wm::IsWindow(old));
        ASSERT_FALSE(hook->seen.empty());
        EXPECT_EQ(hook->seen.front(), wm::WM_DESTROY);
        EXPECT_EQ(owner->probes, 0) << "a message to the dying window stops at the hook";
        EXPECT_EQ(hook->seen.back(), wm::WM_NCDESTROY);
        EXPECT_FALSE(owner->HandleAllocated()) << "the last message reached the control, which forgot its window";

        // The owner's new window works without the hook, which stays on the old one until it is freed.
        const wm::HWND again = owner->Handle();
        EXPECT_EQ(wm::SendMessage(again, WM_PROBE, 0, 0), 42) << (byTheLayer ? "by the layer" : "by the control");
        EXPECT_TRUE(hook->Hooked());
        // Freeing the hook now, with its window gone, must not disturb the new window; the next
        // probe shows that.
        vcl::Free(hook);
        EXPECT_EQ(wm::SendMessage(again, WM_PROBE, 0, 0), 42);
        owner->probes = 0;
    }
}

TEST_F(HookTest, NothingIsHookedWithoutAnOwnerWindowOrAtDesignTime) {
    THook orphan(nullptr);
    orphan.Loaded();
    // A hook starts out enabled, so it is switched off first to make the second call a real change
    // that tries to hook again.
    orphan.SetEnabled(false);
    orphan.SetEnabled(true);
    EXPECT_FALSE(orphan.Hooked());
    EXPECT_EQ(orphan.GetOwnerHandle(), nullptr);
    EXPECT_FALSE(orphan.ValidOwner());

    auto* designed = new THook(owner);
    // Set before Loaded, which would otherwise hook at once as at run time.
    designed->SetDesigning(true);
    designed->Loaded();
    EXPECT_FALSE(designed->Hooked()) << "design time needs the design switch";
    designed->SetDesignEnabled(true);
    EXPECT_TRUE(designed->Hooked());
    designed->SetDesignEnabled(false);
    EXPECT_FALSE(designed->Hooked());
    EXPECT_TRUE(designed->ValidOwner());
}

TEST_F(HookTest, TheApplicationSwitchIsSetOnlyByADescription) {
    THook* hook = NewHook();
    hook->SetHandleApp(true);
    EXPECT_FALSE(hook->HandleApp()) << "ignored at run time";
    // The setter takes a value only in design state, so the same call that was ignored above now
    // works.
    hook->SetDesigning(true);
    hook->SetHandleApp(true);
    EXPECT_TRUE(hook->HandleApp());
    wm::TMessage m;
    EXPECT_TRUE(hook->AppWndProc(m)) << "the base handles every message";
}

// The theme manager's window procedure, which a test reaches directly.
class TThemeManagerProbe : public TLMDXPThemeManager {
    VCL_CLASS(TThemeManagerProbe, TLMDXPThemeManager)
public:
    using TLMDXPThemeManager::TLMDXPThemeManager;
    using TLMDXPThemeManager::WndProc;
};

TEST(TLMDXPThemeManager, HasNoOwnerAndNeverHooks) {
    controls_test::TempAppDir app;
    TLMDXPThemeManager& manager = LMDXPThemeManager();
    EXPECT_EQ(&manager, &LMDXPThemeManager());
    EXPECT_EQ(manager.Owner(), nullptr);
    manager.Loaded();
    EXPECT_FALSE(manager.Hooked());

    // Without theme support a new window takes the switch down, and a theme change changes nothing.
    TThemeManagerProbe probe(nullptr);
    wm::TMessage themeChanged{wm::WM_THEMECHANGED, 0, 0, 0};
    // Sent before WM_CREATE because that message clears the switch: in the other order the check
    // that it is still on would fail.
    probe.WndProc(themeChanged);
    EXPECT_TRUE(LMDApplication->UseXPThemes());
    wm::TMessage create{wm::WM_CREATE, 0, 0, 0};
    probe.WndProc(create);
    EXPECT_FALSE(LMDApplication->UseXPThemes());
}

} // namespace

namespace {

using controls_test::FrameworkApp;

struct FormHookTest : ::testing::Test {
    static wm::WNDPROC ProcOf(wm::HWND h) { return wm::WNDPROC(wm::GetWindowLongPtr(h, wm::GWL_WNDPROC)); }
    THook* Hook(vcl::TComponent* owner) {
        auto* hook = new THook(owner);
        hook->Loaded();
        return hook;
    }
    // The main form, made an MDI frame with its window (and so its client window).
    vcl::TForm* MdiFrame() {
        vcl::TForm* frame = nullptr;
        framework.application->CreateForm(frame);
        frame->SetFormStyle(vcl::fsMDIForm);
        // Comes after the style, so that the window is made as an MDI frame and ClientHandle has
        // something to return.
        frame->HandleNeeded();
        return frame;
    }
    FrameworkApp framework;
};

TEST_F(FormHookTest, SubclassesItsFormAndRestoresItOnDisableAndDestroy) {
    vcl::TForm* form = nullptr;
    framework.application->CreateForm(form);
    const wm::HWND window = form->Handle();
    const wm::WNDPROC original = ProcOf(window);
    THook* hook = Hook(form);
    EXPECT_EQ(hook->GetOwnerForm(), form);
    EXPECT_EQ(hook->GetOwnerHandle(), window);
    EXPECT_NE(ProcOf(window), original);
    wm::SendMessage(window, wm::WM_SETTEXT, 0, reinterpret_cast<wm::LPARAM>("Draws"));
    EXPECT_EQ(hook->seen, (std::vector<UINT>{wm::WM_SETTEXT})) << "the form's messages pass the hook";
    EXPECT_EQ(form->Caption(), "Draws") << "and reach the form";
    hook->SetEnabled(false);
    EXPECT_EQ(ProcOf(window), original);
    hook->SetEnabled(true);
    EXPECT_NE(ProcOf(window), original);
    vcl::Free(hook);
    EXPECT_EQ(ProcOf(window), original);
}

TEST_F(FormHookTest, OnAnMdiFrameTheHookSitsOnTheClientWindow) {
    vcl::TForm* frame = MdiFrame();
    const wm::HWND client = frame->ClientHandle();
    ASSERT_NE(client, nullptr);
    const wm::WNDPROC frameProc = ProcOf(frame->Handle());
    const wm::WNDPROC clientProc = ProcOf(client);
    THook* hook = Hook(frame);
    EXPECT_EQ(hook->GetOwnerHandle(), client);
    EXPECT_EQ(ProcOf(frame->Handle()), frameProc);
    EXPECT_NE(ProcOf(client), clientProc);
    vcl::Free(hook);
    EXPECT_EQ(ProcOf(client), clientProc);
}

TEST_F(FormHookTest, AnMdiChildsHookComesOffWhenItsWindowIsDestroyed) {
    vcl::TForm* frame = MdiFrame();
    auto* child = vcl::New<vcl::TForm>(frame);
    child->SetFormStyle(vcl::fsMDIChild);
    const wm::HWND window = child->Handle();
    THook* hook = Hook(child);
    // Without this the later check for an unhooked state could pass on a hook that was never in
    // place.
    ASSERT_TRUE(hook->Hooked());
    child->DestroyHandle();
    EXPECT_FALSE(hook->Hooked()) << "taken off at WM_DESTROY";
    ASSERT_FALSE(hook->seen.empty());
    // With the bare control above the hook stays on through WM_NCDESTROY; for an MDI child its
    // record ends at WM_DESTROY.
    EXPECT_EQ(hook->seen.back(), wm::WM_DESTROY) << "and nothing after it reaches the hook";
    EXPECT_FALSE(wm::IsWindow(window));
}

// A hook of the application's window as well, which notes what it sees there and lets it through.
class TAppHook : public THook {
    VCL_CLASS(TAppHook, THook)
public:
    using THook::THook;
    std::vector<UINT> app;

protected:
    bool AppWndProc(wm::TMessage& Message) override {
        app.push_back(Message.Msg);
        // False lets the message go on, while the base's answer of true counts it as handled.
        return false;
    }
};

TEST_F(FormHookTest, TheApplicationWindowIsHookedWhenADescriptionAsksForIt) {
    vcl::TForm* form = nullptr;
    framework.application->CreateForm(form);
    auto* hook = new TAppHook(form);
    // HandleApp can be set only in design state, but Loaded does not hook in that state without
    // the design switch, so the state is on just around the setter.
    hook->SetDesigning(true);
    hook->SetHandleApp(true); // as a description sets it
    hook->SetDesigning(false);
    hook->Loaded();
    const wm::HWND appWindow = framework.application->Handle();
    wm::SendMessage(appWindow, WM_PROBE, 0, 0);
    EXPECT_EQ(hook->app, (std::vector<UINT>{WM_PROBE}));
    hook->SetEnabled(false);
    wm::SendMessage(appWindow, WM_PROBE, 0, 0);
    EXPECT_EQ(hook->app.size(), 1u) << "unhooked with the form's window";
}

} // namespace
