// The docking of a dock button: what makes a push button keep itself beside another windowed control (below, left,
// right or above it) and follow that control's moves, sizes, showing, hiding, enabling and the re-creation of its
// window. The button owns one DockButtonHook; the hook subclasses the docked control's window with a procedure of
// its own that first passes each message on, then reacts to it. A control carries at most one dock button: docking a
// second one raises the dock error.
//
// The button tells the hook of its own events: its window was made (ButtonWindowCreated), its bounds changed
// (ButtonBoundsChanged), a component it linked is going (ComponentRemoved) and the re-dock message arrived (ReDock).
// A dock button with no control is a plain push button: the hook then does nothing at all.
#pragma once

#include "controls/LMDBase.h"
#include "platform/vcl/Controls.h"
#include "platform/wm/Types.h"

#include <cstdint>

// Posted to the button when its control's window was destroyed: the button makes its window again and docks anew.
inline constexpr uint32_t CM_LMDREDOCK = vcl::CM_BASE + 102; // 45158
// Sent to a control's window: a dock button hooked to it answers with itself, any other window with 0.
inline constexpr uint32_t CM_LMDDOCKQUERY = vcl::CM_BASE + 210; // 45266

class DockButtonHook {
public:
    explicit DockButtonHook(vcl::TWinControl& Button);
    // Unhooks, forgets the control and releases the procedure.
    ~DockButtonHook();
    DockButtonHook(const DockButtonHook&) = delete;
    DockButtonHook& operator=(const DockButtonHook&) = delete;

    vcl::TWinControl* Control() const { return control_; }
    // Docks to the control (nullptr: none). A control that answers the dock query with another button is refused
    // with the dock error, and the hook is left without a control.
    void SetControl(vcl::TWinControl* Value);
    // Index 0 AdjustDockedSize, 1 Docked, 2 ReflectOwnChanges.
    bool GetBoolean(int Index) const;
    void SetBoolean(int Index, bool Value);
    bool AdjustDockedSize() const { return adjustDockedSize_; }
    bool Docked() const { return docked_; }
    bool ReflectOwnChanges() const { return reflectOwnChanges_; }
    int Margin() const { return margin_; }
    void SetMargin(int Value);
    TLMDDockPosition Position() const { return position_; }
    void SetPosition(TLMDDockPosition Value);
    // Docked and a control.
    bool HasControl() const { return docked_ && control_; }
    // Whether the control's window runs through this hook now.
    bool Hooked() const { return saved_ != nullptr || hookedWindow_ != nullptr; }

    void DockControl();
    void InitWndProc();
    void RestoreWndProc();
    // The button beside the control.
    void AdjustToControl();
    // The control beside the button (the button was moved or sized).
    void AdjustToButton();

    // ---- the button's events
    void ButtonWindowCreated() { InitWndProc(); }
    void ButtonBoundsChanged();
    void ComponentRemoved(vcl::TComponent* AComponent);
    // The re-dock message: the button's window is made again, which hooks the control's new window.
    void ReDock();

private:
    void OwnWndProc(wm::TMessage& Message);
    bool ControlAligned() const;
    bool ButtonGoing() const;

    vcl::TWinControl& button_;
    bool adjustDockedSize_ = true;
    bool adjusting_ = false;
    bool docked_ = true;
    bool unhooking_ = false;
    bool reflectOwnChanges_ = true;
    vcl::TWinControl* control_ = nullptr;
    TLMDDockPosition position_ = dpRight;
    int margin_ = 1;
    wm::WNDPROC stub_ = nullptr;
    wm::WNDPROC saved_ = nullptr;
    wm::HWND hookedWindow_ = nullptr;
};
