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

// A key while a drag runs: Escape cancels it; every key is the drag's (true) while it runs.
bool DragKeyDown(const TMessage& Message);
// A control goes away: a drag it is the target of forgets it, a drag it is the source of ends.
void DragControlDestroyed(TControl* Control);

} // namespace vcl::detail
