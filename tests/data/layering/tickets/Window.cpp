// A window (Window.form beside it): it may include the grid.
#include "grid/DBGridEh.h"
