// Fixture of the layering check: the library uses the grid and a test helper.
#include "platform/vcl/Controls.h"
#include "grid/DBGridEh.h"
#include "platform/backend/null/testing/HeadlessApp.h"
