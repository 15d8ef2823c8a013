// The theme manager (see LMDXPThemeManager.h).
#include "controls/LMDXPThemeManager.h"

#include "controls/LMDApplication.h"
#include "platform/wm/Messages.h"

void TLMDXPThemeManager::WndProc(wm::TMessage& Message) {
    if (Message.Msg == wm::WM_CREATE) {
        LMDApplication->InitXPSupport();
    } else if (Message.Msg == wm::WM_THEMECHANGED && LMDApplication->GetUseXPThemes()) {
        LMDApplication->SetXPThemeSupport(false);
        LMDApplication->SetXPThemeSupport(true);
    }
}

TLMDXPThemeManager& LMDXPThemeManager() {
    // Left to the process at the end, as the application object is.
    static TLMDXPThemeManager* manager = new TLMDXPThemeManager(nullptr);
    return *manager;
}
