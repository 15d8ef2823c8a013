// Fixture of the layering check: the grid uses the main window.
#include "controls/LMDLabel.h"
#include "platform/db/DB.h"
#include "shell/U_FrmMain.h"
