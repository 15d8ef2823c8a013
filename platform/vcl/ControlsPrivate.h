// Private to the control classes: what their source files share.
#pragma once

#include "platform/vcl/Controls.h"

namespace vcl::detail {

// A control goes away: the mouse and capture records forget it.
void ControlDestroyed(TControl* Control);

// The graphic control that has the mouse captured through its parent's window, or nullptr.
TControl* CaptureControl();

// After a window handled a mouse message: works out the control under the mouse and tells the one it left
// (CM_MOUSELEAVE) and the one it entered (CM_MOUSEENTER).
void MouseMessageHandled(TWinControl* Receiver, const TMessage& Message);

} // namespace vcl::detail
