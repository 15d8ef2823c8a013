// Fixture of the layering check: the data access layer uses the chart beside it.
#include "platform/vcl/Classes.h"
#include "platform/chart/Chart.h"
#include <sqlite3.h>
