// The framework's status bar that holds child controls: labels and boxes placed on it at design time or by code
// live on the bar (its window clips them, and tabbing enters them) as on a panel. Everything else is the framework
// status bar's.
#pragma once

#include "platform/vcl/ComCtrls.h"

class TALStatusBar : public vcl::TStatusBar {
    VCL_CLASS(TALStatusBar, vcl::TStatusBar)
public:
    explicit TALStatusBar(vcl::TComponent* AOwner);
};
