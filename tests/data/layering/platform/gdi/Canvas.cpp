// Fixture of the layering check: the canvas includes a Qt header.
#include "platform/gdi/Canvas.h"
#include "platform/rtl/SysUtils.h"
#include <QImage>
#include <vector>
