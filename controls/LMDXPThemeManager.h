// TLMDXPThemeManager: the component that follows the platform's theme changes. It has no owner form, so it never
// hooks a window, and its WndProc is not called while the program runs: the program's theme state is the
// application object's (TLMDApplication::InitXPSupport at its start is not needed, since every decision asks
// GetUseXPThemes).
#pragma once

#include "controls/LMDWndProcComponent.h"

class TLMDXPThemeManager : public TLMDWndProcComponent {
    VCL_CLASS(TLMDXPThemeManager, TLMDWndProcComponent)
public:
    using TLMDWndProcComponent::TLMDWndProcComponent;

protected:
    // WM_CREATE: the application object takes the platform's theme support; WM_THEMECHANGED: the application's
    // themed look is switched off and on again, so that every window hears of the new theme. Nothing is passed on.
    void WndProc(wm::TMessage& Message) override;
};

// The one theme manager, made without owner on first use and kept until the program ends.
TLMDXPThemeManager& LMDXPThemeManager();
