// Fixture of the layering check: the program uses the grid (allowed) and the tests (not).
#include "grid/DBGridEh.h"
#include "numbers/U_filter.h"
#include "tests/support/TestSupport.h"
