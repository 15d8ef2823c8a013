// Resources embedded in the program: strings by number and the program's version record.
// Resource strings: texts the program and its libraries load by number. Each library
// registers its own table once (a static registration in the unit that owns the table); LoadStr then finds a text
// by its number whichever table holds it. Bitmaps by number live with the drawing layer (platform/gdi/Resources.h).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace rtl {

struct TResourceString {
    int Id;
    const char* Text;
};

// Adds a table. Registering the same table again changes nothing; a number that another table already holds raises
// EInvalidOperation "Resource string %d registered twice", so two libraries can never shadow each other's texts.
// Returns true, so that a unit can register its table in the initialiser of a static.
bool RegisterResourceStrings(std::span<const TResourceString> table);

// The text of that number; an empty text for a number no table holds (as the platform's string loader gives).
std::string LoadStr(int id);
// As LoadStr; false for a number no table holds.
bool FindResourceString(int id, std::string& text);

// The program's version record: its file version (four 16-bit parts a.b.c.d), the language and code-page pairs it
// offers, and per pair (written as eight upper-case hexadecimal digits, "040904E4") the named texts: "CompanyName",
// "ProductName", "ProductVersion", "LegalCopyright", "LegalTradeMarks", "FileDescription", "Comments".
struct TVersionResource {
    std::array<uint16_t, 4> FileVersion{};
    std::vector<std::pair<uint16_t, uint16_t>> Translations;
    std::map<std::string, std::map<std::string, std::string>> StringTables;
};

// The program sets its record once at start-up; nullptr (the default) means the program has none.
void SetVersionResource(const TVersionResource* record);
const TVersionResource* VersionResource();

} // namespace rtl
