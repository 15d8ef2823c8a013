// Fixture of the layering check: the string helpers reach up to the class model.
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/System.h"
