// Unicode simple case folding: one folded character for each character (the text's byte length may change), the
// characters whose full folding is longer folding simply, invalid bytes kept; and the prefix and equality tests the
// searches build on, which count the prefix in characters.
#include "platform/rtl/CaseFold.h"

#include <gtest/gtest.h>

namespace {

TEST(CaseFold, EachCharacterFoldsToOneCharacter) {
    struct Case {
        const char* text;
        const char* folded;
    };
    const Case cases[] = {
        {"Lotto 6/49", "lotto 6/49"},
        {"\xC3\x89"
         "clair",
         "\xC3\xA9"
         "clair"},                                                // Éclair
        {"\xCE\xA3\xCE\xA3\xCF\x82", "\xCF\x83\xCF\x83\xCF\x83"}, // ΣΣς: the final sigma folds too
        {"\xC5\xBF", "s"},                                        // the long s: two bytes fold to one
        {"\xE2\x84\xAA", "k"},                                    // the Kelvin sign: three bytes to one
        {"\xC3\x9F", "\xC3\x9F"},                                 // sharp s stays one character
        {"\xE1\xBA\x9E", "\xC3\x9F"},                             // the capital sharp s folds to it
        {"\xC4\xB0", "\xC4\xB0"},                                 // the capital I with a dot keeps itself
        {"\xD0\x96\xD0\xB8\xD0\xB7", "\xD0\xB6\xD0\xB8\xD0\xB7"}, // Жиз
        {"\xEA\xAD\xB0", "\xE1\x8E\xA0"},                         // Cherokee: the small letter folds to the capital
        {"a\xFF"
         "B\xC3",
         "a\xFF"
         "b\xC3"}, // bytes that start no character are kept
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rtl::FoldCase(c.text), c.folded) << c.text;
        EXPECT_EQ(rtl::Utf8CharCount(rtl::FoldCase(c.text)), rtl::Utf8CharCount(c.text)) << c.text;
    }
}

TEST(CaseFold, PrefixesAreCountedInCharacters) {
    EXPECT_EQ(rtl::Utf8CharCount("\xC3\x89"
                                 "clair"),
              6u);
    EXPECT_EQ(rtl::Utf8Prefix("\xC3\x89"
                              "clair",
                              2),
              "\xC3\x89"
              "c");
    EXPECT_EQ(rtl::Utf8Prefix("ab", 5), "ab");
    struct Case {
        const char* text;
        const char* prefix;
        bool starts;
    };
    const Case cases[] = {
        {"\xC3\x89"
         "clair",
         "\xC3\xA9", true}, // é finds Éclair
        {"\xC3\x89"
         "clair",
         "\xC3\xA9"
         "C",
         true},
        {"\xC3\x89"
         "clair",
         "e", false},
        {"Kelvin",
         "\xE2\x84\xAA"
         "e",
         true}, // a three-byte prefix character against a one-byte one
        {"\xC5\xBF"
         "tar",
         "ST", true}, // and a two-byte text character against a one-byte one
        {"abc", "", true},
        {"ab", "abc", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtl::StartsWithFolded(c.text, c.prefix), c.starts) << c.text << " " << c.prefix;
    EXPECT_TRUE(rtl::SameTextFolded("\xC3\x89LAN", "\xC3\xA9lan"));
    EXPECT_FALSE(rtl::SameTextFolded("\xC3\x89lan", "Elan"));
}

} // namespace
