// Fixture of the layering check: a backend uses the framework classes above the window layer.
#include "platform/wm/Window.h"
#include "platform/vcl/Forms.h"
