// String helpers, coded strings and the two encodings of stored values.
#include "controls/LMDStrings.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(LMDStrings, FillingTrimmingAndBlanks) {
    EXPECT_EQ(LMDAddZeroL("42", 5), "00042");
    // The width is a minimum: a text that is already longer comes back whole.
    EXPECT_EQ(LMDAddSpaceR("abcdef", 3), "abcdef");
    EXPECT_EQ(LMDAddCharR("ab", 4, '.'), "ab..");
    EXPECT_EQ(LMDAddSpaceL("ab", 4), "  ab");
    EXPECT_EQ(LMDAddZeroR("7", 3), "700");
    EXPECT_EQ(LMDFillString(-2, 'x'), "");
    EXPECT_EQ(LMDSpace(3), "   ");
    EXPECT_TRUE(LMDEmpty("   "));
    EXPECT_TRUE(LMDEmpty(""));
    // Blanks alone count as empty; a tab does not, although trimming removes it.
    EXPECT_FALSE(LMDEmpty("\t"));
    EXPECT_EQ(LMDTrim(std::string("\t a b\r\n", 7)), "a b");
    EXPECT_EQ(LMDTrimL("  a "), "a ");
    EXPECT_EQ(LMDTrimR("  a "), "  a");
}

TEST(LMDStrings, SearchingAndPaths) {
    EXPECT_EQ(LMDCount("a;b;;c", ';'), 3);
    // Positions count from 1, which leaves 0 to mean that nothing was found.
    EXPECT_EQ(LMDBackPos('/', "a/b/c"), 4);
    EXPECT_EQ(LMDBackPos('/', ""), 0);
    EXPECT_EQ(LMDReplaceChar("a.b.c", '.', ','), "a,b,c");
    EXPECT_EQ(LMDGetFirstString("key=value", '='), "key");
    EXPECT_EQ(LMDGetFirstString("novalue", '='), "novalue");
    // The split is at the first separator, so later ones stay in the second part. Without a
    // separator both functions return the whole text.
    EXPECT_EQ(LMDGetSecondString("key=a=b", '='), "a=b");
    EXPECT_EQ(LMDGetSecondString("novalue", '='), "novalue");
    // The second part is cut to 255 characters.
    EXPECT_EQ(LMDGetSecondString("k=" + std::string(300, 'v'), '=').size(), 255u);
    EXPECT_EQ(LMDScanToNumber("abc7x9"), 4);
    EXPECT_EQ(LMDScanToNumber("\xE2\x80\x93x"), 0); // the bytes of a multi-byte character are never digits
    EXPECT_EQ(LMDSlashAdd(""), "/");
    EXPECT_EQ(LMDSlashAdd("  "), "  /");
    EXPECT_EQ(LMDSlashAdd("/opt/app/"), "/opt/app/");
    EXPECT_EQ(LMDSlashAdd("/opt/app"), "/opt/app/");
    // One slash is taken off, not the whole run at the end.
    EXPECT_EQ(LMDSlashRemove("/opt/app//"), "/opt/app/");
    EXPECT_EQ(LMDSlashRemove(""), "");
}

TEST(LMDStrings, CodedStrings) {
    EXPECT_EQ(LMDGetCodedCount("a;;b", ';'), 3);
    // An empty text has no items, while a text without a separator has one.
    EXPECT_EQ(LMDGetCodedCount("", ';'), 0);
    EXPECT_EQ(LMDGetCodedCount("a", ';'), 1);
    // Item indexes count from 0, unlike the character positions above. An index past the end gives
    // an empty text, the same answer as for an empty item.
    EXPECT_EQ(LMDGetCodedString("a;;b", ';', 1), "");
    EXPECT_EQ(LMDGetCodedString("a;;b", ';', 2), "b");
    EXPECT_EQ(LMDGetCodedString("a;b", ';', 5), "");
    EXPECT_EQ(LMDGetCodedInt("1;;-7", ';', 2), -7);
    // An empty item reads as -1, so it cannot be told from a stored -1; an item that is no number
    // raises an error.
    EXPECT_EQ(LMDGetCodedInt("1;;-7", ';', 1), -1);
    EXPECT_THROW(LMDGetCodedInt("1;x", ';', 1), rtl::EConvertError);
    EXPECT_EQ(LMDCodeString({"a", "", "c"}, ';'), "a;;c");
    EXPECT_EQ(LMDCodeInt({1, -2, 30}, ','), "1,-2,30");

    // Writing past the last item adds separators until the index exists. "a;b" has items 0 and 1,
    // so index 3 yields an empty item 2 and then X. An index inside the text replaces that item
    // and leaves its neighbours as they are.
    struct Case {
        const char* text;
        int index;
        const char* result;
    } cases[] = {
        {"a;b", 3, "a;b;;X"}, {"a;b", 0, "X;b"}, {"", 0, "X"},   {"a;b;c", 1, "a;X;c"},
        {"a;;c", 1, "a;X;c"}, {"a;", 1, "a;X"},  {"", 2, ";;X"}, {"a;b;c", 2, "a;b;X"},
    };
    for (const Case& c : cases) {
        std::string s = c.text;
        LMDSetCodedString(s, "X", ';', c.index);
        EXPECT_EQ(s, c.result) << c.text << " / " << c.index;
    }
}

TEST(LMDEncode, RestoresEveryTextWithTheSameKeyAndKeepsTheLength) {
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        // Lengths from 0 to 39 and arbitrary bytes include the empty text and allow embedded zero
        // bytes, so the result must be handled by its length.
        std::string text(random() % 40, '\0');
        for (char& c : text) c = static_cast<char>(random());
        uint32_t key = random();
        std::string scrambled = LMDEncode(text, key);
        EXPECT_EQ(scrambled.size(), text.size());
        EXPECT_EQ(LMDDecode(scrambled, key), text);
    }
    // Only the key's low 16 bits count, and the first byte is the text's first byte xor the key's high byte.
    EXPECT_EQ(LMDEncode("secret", 0x12345), LMDEncode("secret", 0x2345));
    // 29347 >> 8 is 0x72, and 0x41 ^ 0x72 gives 0x33.
    EXPECT_EQ(static_cast<uint8_t>(LMDEncode("A", 29347)[0]), 0x41 ^ (29347 >> 8));
    EXPECT_NE(LMDDecode(LMDEncode("secret", 1), 2), "secret");
}

TEST(LMDEncode64, WritesTheLengthAndPrintableGroups) {
    // Three bytes are split into four values of six bits, high bits first, and each is added to
    // '0'. 61 62 63 gives 24, 22, 9 and 35, hence H, F, 9 and S.
    EXPECT_EQ(LMDEncode64("abc"), "3:HF9S");
    // Even an empty text carries one group; the length 0 in front makes the reader drop it.
    EXPECT_EQ(LMDEncode64(""), "0:8200");
    EXPECT_EQ(LMDEncode64("abcd").size(), 2u + 8u);
    struct Case {
        const char* encoded;
        std::string decoded;
    } cases[] = {
        {"3:HF9S", "abc"},   {"0:8200", ""},
        {"1:HF9S", "a"},     {"10:HF9S", "abc"}, // a length beyond the decoded bytes gives only the decoded bytes
        {"-3:HF9S", ""},                         // a negative length gives nothing
        {"3:HF9SHF", "abc"},                     // a group cut short is not read
        {"3:", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LMDDecode64(c.encoded), c.decoded) << c.encoded;
    EXPECT_THROW(LMDDecode64("x:HF9S"), rtl::EConvertError);
    EXPECT_THROW(LMDDecode64("HF9S"), rtl::EConvertError);

    std::mt19937 random(11);
    for (int round = 0; round < 50; ++round) {
        std::string text(random() % 20, '\0');
        for (char& c : text) c = static_cast<char>(random());
        std::string encoded = LMDEncode64(text);
        std::string groups = encoded.substr(encoded.find(':') + 1);
        // Six bits reach 63, and '0' + 63 is 'o'.
        for (char c : groups) EXPECT_TRUE(c >= '0' && c <= 'o') << static_cast<int>(c);
        EXPECT_EQ(LMDDecode64(encoded), text);
    }
}

} // namespace
