// An engine (no Engine.form beside it) that includes the grid and a window's header; Window.cpp, a window, may.
#include "grid/DBGridEh.h"
#include "tickets/Window.h"
