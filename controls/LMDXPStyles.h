// The binding of the platform's visual-styles library, which draws the themed look. The binding looks the library
// up once, by name, before anything asks for it; this platform offers no such library, so XPThemesAvailable stays
// false, every entry point stays empty, and every control draws its classic look. Callers never call an entry point
// without asking TLMDApplication::GetUseXPThemes (which includes XPThemesAvailable) first.
#pragma once

#include "platform/gdi/Dc.h"
#include "platform/wm/Types.h"

#include <cstdint>

// A theme's data handle.
using HTHEME = void*;

// The part-size requests of GetThemePartSize.
enum TLMDThemeSize { tsMin, tsTrue, tsDraw };

// True when the visual-styles library was bound ("UxTheme.dll").
extern bool XPThemesAvailable;

// The entry points, named as the library names them; all empty when XPThemesAvailable is false.
extern int32_t (*CloseThemeData)(HTHEME theme);
extern int32_t (*DrawThemeBackground)(HTHEME theme, gdi::HDC dc, int part, int state, const gdi::TRect* rect,
                                      const gdi::TRect* clip);
extern int32_t (*DrawThemeEdge)(HTHEME theme, gdi::HDC dc, int part, int state, const gdi::TRect* dest, unsigned edge,
                                unsigned flags, gdi::TRect* content);
extern int32_t (*DrawThemeIcon)(HTHEME theme, gdi::HDC dc, int part, int state, const gdi::TRect* rect, void* imageList,
                                int imageIndex);
extern int32_t (*DrawThemeParentBackground)(wm::HWND window, gdi::HDC dc, const gdi::TRect* rect);
extern int32_t (*DrawThemeText)(HTHEME theme, gdi::HDC dc, int part, int state, const char* text, int count,
                                uint32_t flags, uint32_t flags2, const gdi::TRect* rect);
extern int32_t (*EnableThemeDialogTexture)(wm::HWND window, uint32_t flags);
extern int32_t (*EnableTheming)(bool enable);
extern int32_t (*GetCurrentThemeName)(char* fileName, int maxFileName, char* colorName, int maxColorName,
                                      char* sizeName, int maxSizeName);
extern int32_t (*GetThemeBackgroundContentRect)(HTHEME theme, gdi::HDC dc, int part, int state,
                                                const gdi::TRect* bounding, gdi::TRect* content);
extern int32_t (*GetThemeBackgroundExtend)(HTHEME theme, gdi::HDC dc, int part, int state, const gdi::TRect* content,
                                           gdi::TRect* extent);
extern int32_t (*GetThemeBool)(HTHEME theme, int part, int state, int prop, bool* value);
extern int32_t (*GetThemeColor)(HTHEME theme, int part, int state, int prop, gdi::COLORREF* value);
extern int32_t (*GetThemeEnumValue)(HTHEME theme, int part, int state, int prop, int* value);
extern int32_t (*GetThemeFilename)(HTHEME theme, int part, int state, int prop, char* fileName, int maxChars);
extern int32_t (*GetThemeFont)(HTHEME theme, gdi::HDC dc, int part, int state, int prop, gdi::LOGFONT* font);
extern int32_t (*GetThemeInt)(HTHEME theme, int part, int state, int prop, int* value);
extern int32_t (*GetThemeMetric)(HTHEME theme, gdi::HDC dc, int part, int state, int prop, int* value);
extern int32_t (*GetThemePartSize)(HTHEME theme, gdi::HDC dc, int part, int state, const gdi::TRect* rect,
                                   TLMDThemeSize size, gdi::TSize* result);
extern int32_t (*GetThemePosition)(HTHEME theme, int part, int state, int prop, gdi::TPoint* point);
extern int32_t (*GetThemeRect)(HTHEME theme, int part, int state, int prop, gdi::TRect* rect);
extern int32_t (*GetThemeString)(HTHEME theme, int part, int state, int prop, char* buffer, int maxChars);
extern bool (*GetThemeSysBool)(HTHEME theme, int boolId);
extern gdi::COLORREF (*GetThemeSysColor)(HTHEME theme, int colorId);
extern gdi::HBRUSH (*GetThemeSysColorBrush)(HTHEME theme, int colorId);
extern HTHEME (*GetWindowTheme)(wm::HWND window);
extern bool (*IsAppThemed)();
extern bool (*IsThemeActive)();
extern bool (*IsThemeBackgroundPartiallyTransparent)(HTHEME theme, int part, int state);
extern bool (*IsThemeDialogTextureEnabled)(wm::HWND window);
extern bool (*IsThemePartDefined)(HTHEME theme, int part, int state);
extern HTHEME (*OpenThemeData)(wm::HWND window, const char* classList);
extern void (*SetThemeAppProperties)(uint32_t flags);
extern int32_t (*SetWindowTheme)(wm::HWND window, const char* subAppName, const char* subIdList);
