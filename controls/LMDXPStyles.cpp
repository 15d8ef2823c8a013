// The binding of the visual-styles library (see LMDXPStyles.h).
#include "controls/LMDXPStyles.h"

namespace {

// The platform has no module loader for Windows libraries and no visual-styles library: the look-up by name
// ("UxTheme.dll") finds nothing, so the binding stays unbound. (Loading a file of that name from the search path
// would run foreign code; the binding never tries.)
bool BindThemeLibrary() {
    return false;
}

} // namespace

bool XPThemesAvailable = BindThemeLibrary();

int32_t (*CloseThemeData)(HTHEME theme) = nullptr;
int32_t (*DrawThemeBackground)(HTHEME theme, gdi::HDC dc, int part, int state, const gdi::TRect* rect,
                               const gdi::TRect* clip) = nullptr;
int32_t (*DrawThemeEdge)(HTHEME theme, gdi::HDC dc, int part, int state, const gdi::TRect* dest, unsigned edge,
                         unsigned flags, gdi::TRect* content) = nullptr;
int32_t (*DrawThemeIcon)(HTHEME theme, gdi::HDC dc, int part, int state, const gdi::TRect* rect, void* imageList,
                         int imageIndex) = nullptr;
int32_t (*DrawThemeParentBackground)(wm::HWND window, gdi::HDC dc, const gdi::TRect* rect) = nullptr;
int32_t (*DrawThemeText)(HTHEME theme, gdi::HDC dc, int part, int state, const char* text, int count, uint32_t flags,
                         uint32_t flags2, const gdi::TRect* rect) = nullptr;
int32_t (*EnableThemeDialogTexture)(wm::HWND window, uint32_t flags) = nullptr;
int32_t (*EnableTheming)(bool enable) = nullptr;
int32_t (*GetCurrentThemeName)(char* fileName, int maxFileName, char* colorName, int maxColorName, char* sizeName,
                               int maxSizeName) = nullptr;
int32_t (*GetThemeBackgroundContentRect)(HTHEME theme, gdi::HDC dc, int part, int state, const gdi::TRect* bounding,
                                         gdi::TRect* content) = nullptr;
int32_t (*GetThemeBackgroundExtend)(HTHEME theme, gdi::HDC dc, int part, int state, const gdi::TRect* content,
                                    gdi::TRect* extent) = nullptr;
int32_t (*GetThemeBool)(HTHEME theme, int part, int state, int prop, bool* value) = nullptr;
int32_t (*GetThemeColor)(HTHEME theme, int part, int state, int prop, gdi::COLORREF* value) = nullptr;
int32_t (*GetThemeEnumValue)(HTHEME theme, int part, int state, int prop, int* value) = nullptr;
int32_t (*GetThemeFilename)(HTHEME theme, int part, int state, int prop, char* fileName, int maxChars) = nullptr;
int32_t (*GetThemeFont)(HTHEME theme, gdi::HDC dc, int part, int state, int prop, gdi::LOGFONT* font) = nullptr;
int32_t (*GetThemeInt)(HTHEME theme, int part, int state, int prop, int* value) = nullptr;
int32_t (*GetThemeMetric)(HTHEME theme, gdi::HDC dc, int part, int state, int prop, int* value) = nullptr;
int32_t (*GetThemePartSize)(HTHEME theme, gdi::HDC dc, int part, int state, const gdi::TRect* rect, TLMDThemeSize size,
                            gdi::TSize* result) = nullptr;
int32_t (*GetThemePosition)(HTHEME theme, int part, int state, int prop, gdi::TPoint* point) = nullptr;
int32_t (*GetThemeRect)(HTHEME theme, int part, int state, int prop, gdi::TRect* rect) = nullptr;
int32_t (*GetThemeString)(HTHEME theme, int part, int state, int prop, char* buffer, int maxChars) = nullptr;
bool (*GetThemeSysBool)(HTHEME theme, int boolId) = nullptr;
gdi::COLORREF (*GetThemeSysColor)(HTHEME theme, int colorId) = nullptr;
gdi::HBRUSH (*GetThemeSysColorBrush)(HTHEME theme, int colorId) = nullptr;
HTHEME (*GetWindowTheme)(wm::HWND window) = nullptr;
bool (*IsAppThemed)() = nullptr;
bool (*IsThemeActive)() = nullptr;
bool (*IsThemeBackgroundPartiallyTransparent)(HTHEME theme, int part, int state) = nullptr;
bool (*IsThemeDialogTextureEnabled)(wm::HWND window) = nullptr;
bool (*IsThemePartDefined)(HTHEME theme, int part, int state) = nullptr;
HTHEME (*OpenThemeData)(wm::HWND window, const char* classList) = nullptr;
void (*SetThemeAppProperties)(uint32_t flags) = nullptr;
int32_t (*SetWindowTheme)(wm::HWND window, const char* subAppName, const char* subIdList) = nullptr;
