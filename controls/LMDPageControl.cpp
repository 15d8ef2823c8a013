// The library's page control and tab sheet (LMDPageControl.h).
#include "controls/LMDPageControl.h"

#include "controls/LMDApplication.h"
#include "controls/LMDXPStyles.h"
#include "platform/wm/Messages.h"

using namespace vcl;

namespace {

// The form loader finds the sheets a description names by their class name.
const bool PageControl_Registered = (RegisterClasses<TLMDTabSheet>(), true);

} // namespace

TLMDPageControl::TLMDPageControl(TComponent* AOwner) : TPageControl(AOwner) {}

TLMDTabSheet::TLMDTabSheet(TComponent* AOwner) : TTabSheet(AOwner) {
    static_cast<void>(PageControl_Registered);
}

void TLMDTabSheet::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_ERASEBKGND, &TLMDTabSheet::WMEraseBkgnd);
    p.Message(wm::WM_THEMECHANGED, &TLMDTabSheet::WMThemeChanged);
}

void TLMDTabSheet::WMEraseBkgnd(TMessage& Message) {
    // What the themes allow (GetUseXPThemes), not the application's bare switch, which stays on where there is no
    // theme library: a sheet that asked the switch would leave its background unerased.
    if (LMDApplication->GetUseXPThemes()) {
        if (DrawThemeParentBackground)
            DrawThemeParentBackground(Handle(), reinterpret_cast<gdi::HDC>(Message.WParam), nullptr);
        Message.Result = 1;
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TLMDTabSheet::WMThemeChanged(TMessage& Message) {
    DefaultHandler(Message);
    Invalidate();
}
