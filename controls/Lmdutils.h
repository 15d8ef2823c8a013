// Stand-alone routines of the library: here the text forms of fonts, points and rectangles (the INI and registry
// storage stores those values through them), lists of custom colours in an INI file or registry key, splitting a
// separated text, and the divisors of a number. The drawing routines of the unit follow in their own files.
//
// Text forms use the list separator ",": a point is "X,Y", a rectangle "Left,Top,Right,Bottom", a font
// "Name,Size,Colour,Bold,Italic,Underline,StrikeOut" with the colour's name or number and "1"/"0" flags
// ("Arial,10,clWindowText,1,0,0,0").
#pragma once

#include "platform/gdi/Types.h"
#include "platform/vcl/Graphics.h"

#include <string>
#include <string_view>

namespace rtl {
class TCustomIniFile;
class TStrings;
} // namespace rtl

// Clears the list and adds the items; every separator closes an item (which may be empty), the text after the last
// one is added when not empty. A missing list or an empty text changes nothing.
void LMDParseToStrList(std::string_view Text, char Separator, rtl::TStrings* List);

std::string LMDRectToString(const gdi::TRect& R);
std::string LMDPointToString(const gdi::TPoint& P);
std::string LMDFontToString(const vcl::TFont& Font);
// (0,0,0,0) unless the text has exactly four items; items that are no integer count as 0.
gdi::TRect LMDStringToRect(std::string_view Text);
// (0,0) unless the text has a separator that is neither its first nor its last character; blanks around the
// numbers do not count, and a part that is no integer counts as 0.
gdi::TPoint LMDStringToPoint(std::string_view Text);
// Sets the font from a text of exactly seven items (nothing otherwise): a size that is no integer counts as 10; a
// colour that is neither a name nor a number, or a style item that is no integer, raises rtl::EConvertError with
// the items before it already applied.
void LMDStringToFont(std::string_view Text, vcl::TFont& Font);

// The section's Name=Value lines into the list (cleared first), and back: each line holding "=" is written as the
// value of its name. INI objects other than INI files and registry-INI objects are ignored.
void LMDLoadCustomColorList(rtl::TCustomIniFile* IniFile, const std::string& Section, rtl::TStrings& List);
void LMDSaveCustomColorList(rtl::TCustomIniFile* IniFile, const std::string& Section, const rtl::TStrings& List);
void LMDLoadCustomColorFromIniFile(const std::string& FileName, const std::string& Section, rtl::TStrings& List);
void LMDSaveCustomColorToIniFile(const std::string& FileName, const std::string& Section, const rtl::TStrings& List);

// The divisors of N in ascending order (12 gives 1, 2, 3, 4, 6, 12); as the routine always has, 0 and 1 give none.
void LMDGetDivider(rtl::TStrings& List, int N);
