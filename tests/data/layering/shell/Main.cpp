// Fixture of the layering check: a window (Main.form beside it) uses the grid, allowed, and the tests, not.
#include "grid/DBGridEh.h"
#include "numbers/U_filter.h"
#include "tests/support/TestSupport.h"
