// The status bar that holds child controls (ALStatusBar.h).
#include "controls/ALStatusBar.h"

using namespace vcl;

TALStatusBar::TALStatusBar(TComponent* AOwner) : TStatusBar(AOwner) {
    SetControlStyle(ControlStyle() + csAcceptsControls);
}
