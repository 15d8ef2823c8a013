// The binding of the visual-styles library (see LMDXPStyles.h).
#include "controls/LMDXPStyles.h"

namespace {

// The platform has no module loader for Windows libraries and no visual-styles library: the look-up by name
// ("UxTheme.dll") finds nothing, so the binding stays unbound. (Loading a file of that name from the search path
// would run foreign code; the binding never tries.)
bool XPStyles_BindThemeLibrary() {
    return false;
}

} // namespace

bool XPThemesAvailable = XPStyles_BindThemeLibrary();

decltype(CloseThemeData) CloseThemeData = nullptr;
decltype(DrawThemeBackground) DrawThemeBackground = nullptr;
decltype(DrawThemeEdge) DrawThemeEdge = nullptr;
decltype(DrawThemeIcon) DrawThemeIcon = nullptr;
decltype(DrawThemeParentBackground) DrawThemeParentBackground = nullptr;
decltype(DrawThemeText) DrawThemeText = nullptr;
decltype(EnableThemeDialogTexture) EnableThemeDialogTexture = nullptr;
decltype(EnableTheming) EnableTheming = nullptr;
decltype(GetCurrentThemeName) GetCurrentThemeName = nullptr;
decltype(GetThemeBackgroundContentRect) GetThemeBackgroundContentRect = nullptr;
decltype(GetThemeBackgroundExtend) GetThemeBackgroundExtend = nullptr;
decltype(GetThemeBool) GetThemeBool = nullptr;
decltype(GetThemeColor) GetThemeColor = nullptr;
decltype(GetThemeEnumValue) GetThemeEnumValue = nullptr;
decltype(GetThemeFilename) GetThemeFilename = nullptr;
decltype(GetThemeFont) GetThemeFont = nullptr;
decltype(GetThemeInt) GetThemeInt = nullptr;
decltype(GetThemeMetric) GetThemeMetric = nullptr;
decltype(GetThemePartSize) GetThemePartSize = nullptr;
decltype(GetThemePosition) GetThemePosition = nullptr;
decltype(GetThemeRect) GetThemeRect = nullptr;
decltype(GetThemeString) GetThemeString = nullptr;
decltype(GetThemeSysBool) GetThemeSysBool = nullptr;
decltype(GetThemeSysColor) GetThemeSysColor = nullptr;
decltype(GetThemeSysColorBrush) GetThemeSysColorBrush = nullptr;
decltype(GetWindowTheme) GetWindowTheme = nullptr;
decltype(IsAppThemed) IsAppThemed = nullptr;
decltype(IsThemeActive) IsThemeActive = nullptr;
decltype(IsThemeBackgroundPartiallyTransparent) IsThemeBackgroundPartiallyTransparent = nullptr;
decltype(IsThemeDialogTextureEnabled) IsThemeDialogTextureEnabled = nullptr;
decltype(IsThemePartDefined) IsThemePartDefined = nullptr;
decltype(OpenThemeData) OpenThemeData = nullptr;
decltype(SetThemeAppProperties) SetThemeAppProperties = nullptr;
decltype(SetWindowTheme) SetWindowTheme = nullptr;
