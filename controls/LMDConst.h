// The library's constants that every unit shares: its resource-string table (texts by number, loaded with
// rtl::LoadStr at the moment of use: 65168 "CPU Speed", 65184 to 65231 the system-information captions, 65248
// "Invalid owner (<>TForm) or second instance on a form", 65305 "On", 65306 "Off" ...) and the numbers of its own
// component messages.
// Including this header registers the table, so a unit that loads one of these texts only needs the include.
#pragma once

#include "platform/vcl/Messages.h"

#include <cstdint>

// ---- resource strings --------------------------------------------------------------------------------------------

// Registers the library's 121 texts (numbers 65168 to 65311); calling it again changes nothing.
bool RegisterLMDResourceStrings();
inline const bool LMDResourceStringsRegistered = RegisterLMDResourceStrings();

// ---- component messages ------------------------------------------------------------------------------------------

// Numbered above the framework's component messages (platform/vcl/Messages.h), whose CM_BUTTONPRESSED (45080) the
// library's option-set groups also use. The dock buttons' messages (45158, 45266) belong to their unit.
inline constexpr uint32_t CM_TRANSPARENTCHANGED = vcl::CM_BASE + 205;      // 45261
inline constexpr uint32_t CM_LMDBACKCHANGED = vcl::CM_BASE + 206;          // 45262
inline constexpr uint32_t CM_LMDAFTERENTER = vcl::CM_BASE + 207;           // 45263
inline constexpr uint32_t CM_LMDAFTEREXIT = vcl::CM_BASE + 208;            // 45264
inline constexpr uint32_t CM_LMDBEVELCHANGED = vcl::CM_BASE + 209;         // 45265
inline constexpr uint32_t CM_LMDSCROLLBOXSCROLLEVENT = vcl::CM_BASE + 212; // 45268
inline constexpr uint32_t CM_LMDTHEMECHANGED = vcl::CM_BASE + 214;         // 45270
inline constexpr uint32_t CM_LMDBOUNDLABELCHANGE = vcl::CM_BASE + 217;     // 45273
