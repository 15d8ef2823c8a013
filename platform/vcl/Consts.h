// The framework's own texts that code loads by number (rtl::LoadStr): the numbers are the framework's, so a text
// quoted by number elsewhere ("resource string 64962") is found under that number.
// Including this header registers the table.
#pragma once

namespace vcl {

inline constexpr int SUnknown = 64900;              // "(Unknown)"
inline constexpr int SNoTimers = 64962;             // "Not enough timers available"
inline constexpr int SInvalidBitmap = 64995;        // "Bitmap image is not valid"
inline constexpr int SListIndexError = 65137;       // "List index out of bounds (%d)"
inline constexpr int SDeleteRecordQuestion = 65393; // "Delete record?"

// Registers the table; calling it again changes nothing.
bool RegisterFrameworkResourceStrings();
inline const bool FrameworkResourceStringsRegistered = RegisterFrameworkResourceStrings();

} // namespace vcl
