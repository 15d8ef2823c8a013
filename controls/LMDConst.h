// The library's constants that every unit shares: its resource-string table (texts by number, loaded with
// rtl::LoadStr at the moment of use: 65168 "CPU Speed", 65184 to 65231 the system-information captions, 65248
// "Invalid owner (<>TForm) or second instance on a form", 65305 "On", 65306 "Off" ...) and the numbers of its own
// component messages.
// Including this header registers the table, so a unit that loads one of these texts only needs the include.
#pragma once

// ---- resource strings --------------------------------------------------------------------------------------------

// Registers the library's 121 texts (numbers 65168 to 65311); calling it again changes nothing.
bool RegisterLMDResourceStrings();
inline const bool LMDResourceStringsRegistered = RegisterLMDResourceStrings();

// ---- component messages ------------------------------------------------------------------------------------------

// Numbered from the framework's component-message base (45056 = 0xB000). The messages of the option-set groups
// (45080) and of the dock buttons (45158, 45266) belong to those controls' units.
inline constexpr unsigned CM_TRANSPARENTCHANGED = 45261;
inline constexpr unsigned CM_LMDBACKCHANGED = 45262;
inline constexpr unsigned CM_LMDAFTERENTER = 45263;
inline constexpr unsigned CM_LMDAFTEREXIT = 45264;
inline constexpr unsigned CM_LMDBEVELCHANGED = 45265;
inline constexpr unsigned CM_LMDSCROLLBOXSCROLLEVENT = 45268;
inline constexpr unsigned CM_LMDTHEMECHANGED = 45270;
inline constexpr unsigned CM_LMDBOUNDLABELCHANGE = 45273;
