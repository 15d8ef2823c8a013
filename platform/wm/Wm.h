// The window layer in one include: types and numbers, windows, painting, procedures, the queue and timers, dialogs,
// the clipboard and printing.
// Backends include Backend.h as well.
#pragma once

#include "platform/wm/Caret.h"
#include "platform/wm/Clipboard.h"
#include "platform/wm/Dialogs.h"
#include "platform/wm/Input.h"
#include "platform/wm/Mdi.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Printing.h"
#include "platform/wm/Procedures.h"
#include "platform/wm/Queue.h"
#include "platform/wm/ScrollBar.h"
#include "platform/wm/Snapshot.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/SystemMenu.h"
#include "platform/wm/Types.h"
#include "platform/wm/Window.h"
