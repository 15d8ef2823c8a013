// The clipboard of the window layer on the headless backend: registered names, the open/empty/put/close cycle and
// its errors, all formats handed over at once, and the two text formats offered as each other.
#include "WmTestSupport.h"

#include "platform/wm/Clipboard.h"

namespace wm_test {
namespace {

// Builds the bytes of a CF_UNICODETEXT block: two per unit, low byte first, with a closing zero
// unit. For example u"a\tb" becomes the 8 bytes 61 00 09 00 62 00 00 00.
std::string Units(std::u16string text) {
    std::string out;
    text.push_back(u'\0');
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

TEST_F(WmTest, RegisteredFormatsKeepTheirNumberForTheWholeRunWhateverTheCase) {
    const UINT csv = RegisterClipboardFormat("Csv");
    EXPECT_GE(csv, kFirstRegisteredFormat);
    EXPECT_EQ(RegisterClipboardFormat("CSV"), csv);
    EXPECT_NE(RegisterClipboardFormat("Rich Text Format"), csv);
    EXPECT_EQ(GetClipboardFormatName(csv), "Csv") << "the name as first registered";
    // Three bytes hold two characters and the closing zero. The result counts the characters
    // without the zero.
    char buffer[3];
    EXPECT_EQ(GetClipboardFormatName(csv, buffer, sizeof buffer), 2);
    EXPECT_STREQ(buffer, "Cs");
    EXPECT_EQ(GetClipboardFormatName(CF_TEXT), "");
    // Zero means failure. It cannot be a format, since EnumClipboardFormats uses it as both start
    // and end.
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
    EXPECT_EQ(RegisterClipboardFormat(nullptr), 0u);
    // A new layer (Shutdown, Initialize) keeps the numbers units registered when they started.
    Shutdown();
    Initialize(app.backend());
    EXPECT_EQ(RegisterClipboardFormat("csv"), csv);
}

TEST_F(WmTest, AllFormatsReachTheDesktopTogetherWhenTheClipboardIsClosed) {
    HWND owner = Make("owner", WS_POPUP);
    const UINT csv = RegisterClipboardFormat("Csv"), dbif = RegisterClipboardFormat("VCLDBIF");
    // The explicit lengths here and below keep the zeros inside the data; a plain literal would
    // end at the first one.
    app.backend().SetClipboard({{CF_TEXT, {}, std::string("old\0", 4)}});
    // Taken after the content is set up, so the later checks count only what this test hands over.
    const int writes = app.backend().ClipboardWrites();

    ASSERT_TRUE(OpenClipboard(owner));
    EXPECT_FALSE(OpenClipboard(owner)) << "open already";
    EXPECT_FALSE(SetClipboardData(CF_TEXT, "x")) << "not emptied yet";
    EXPECT_EQ(GetClipboardData(CF_TEXT), std::string("old\0", 4)) << "the desktop's content until emptied";
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_TRUE(SetClipboardData(CF_TEXT, std::string("a\tb\0", 4)));
    EXPECT_TRUE(SetClipboardData(csv, std::string("\"a\";\"b\"\0", 8)));
    EXPECT_TRUE(SetClipboardData(dbif, std::string("\x01\x00\x02", 3)));
    // The format keeps a single entry, which is why the desktop receives three formats after four
    // successful puts.
    EXPECT_TRUE(SetClipboardData(dbif, std::string("\x07", 1))) << "a second block replaces the first";
    EXPECT_FALSE(SetClipboardData(0xFFF0, "x")) << "a number nobody registered";
    EXPECT_EQ(app.backend().ClipboardWrites(), writes) << "nothing reaches the desktop before closing";
    EXPECT_EQ(GetClipboardData(csv), std::string("\"a\";\"b\"\0", 8)) << "the opener reads what it put";
    ASSERT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    // The error comes from the second close, which found nothing open.
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);

    EXPECT_EQ(app.backend().ClipboardWrites(), writes + 1) << "one hand-over with every format";
    const auto& put = app.backend().Clipboard();
    ASSERT_EQ(put.size(), 3u);
    EXPECT_EQ(put[0].Format, CF_TEXT);
    EXPECT_EQ(put[1].Name, "Csv");
    EXPECT_EQ(put[2].Data, std::string("\x07", 1));
    EXPECT_EQ(GetClipboardOwner(), owner);

    // Read back: the formats in order, Unicode text offered from the text.
    EXPECT_TRUE(IsClipboardFormatAvailable(csv));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormat("Rich Text Format")));
    // Three formats were put, and the fourth is CF_UNICODETEXT, offered because CF_TEXT is there.
    EXPECT_EQ(CountClipboardFormats(), 4);
    EXPECT_EQ(GetClipboardData(CF_TEXT), std::nullopt) << "not open";
    ASSERT_TRUE(OpenClipboard(nullptr));
    std::vector<UINT> order;
    // Each number found is passed back to get the next, and 0 ends the walk. Formats come in the
    // order they were put, with the converted one last.
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) order.push_back(f);
    EXPECT_EQ(order, (std::vector<UINT>{CF_TEXT, csv, dbif, CF_UNICODETEXT}));
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), Units(u"a\tb"));
    EXPECT_TRUE(CloseClipboard());

    // Opened and closed without emptying: the content stays as it was.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(CloseClipboard());
    // Without EmptyClipboard, closing hands nothing over, so the count has not moved.
    EXPECT_EQ(app.backend().ClipboardWrites(), writes + 1);
}

TEST_F(WmTest, TheTextFormatsAreConvertedIntoEachOther) {
    struct Case {
        const char* what;
        std::string utf8;     // CF_TEXT as put or as offered
        std::u16string utf16; // CF_UNICODETEXT as put or as offered
        // Chooses the direction: one text column is what gets put, the other what must be read
        // back.
        bool fromText;        // the program put CF_TEXT (else CF_UNICODETEXT)
    };
    // The lengths include the closing zero: h, a two-byte and a three-byte character and the zero
    // make 7. Each byte that starts no valid character turns into its own U+FFFD, and a lone
    // surrogate turns into the three bytes EF BF BD.
    const Case cases[] = {
        {"ASCII with a tab", std::string("a\tb\0", 4), u"a\tb", true},
        {"two- and three-byte characters", std::string("h\xC3\xA9\xE2\x82\xAC\0", 7), u"h\u00E9\u20AC", true},
        {"a character beyond 16 bits", std::string("\xF0\x9F\x98\x80\0", 5), u"\U0001F600", true},
        {"bytes that start no character", std::string("a\xFF\xC3\0", 4), u"a\uFFFD\uFFFD", true},
        {"text ends at its zero", std::string("ab\0cd", 5), u"ab", true},
        {"Unicode to UTF-8", std::string("x\xC3\xA9\0", 4), u"x\u00E9", false},
        {"a lone surrogate", std::string("\xEF\xBF\xBDz\0", 5), std::u16string(u"\xD800z"), false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        // Clears the previous case; otherwise its format could remain and be read in place of a
        // converted one.
        EmptyClipboard();
        if (c.fromText)
            SetClipboardData(CF_TEXT, c.utf8);
        else
            SetClipboardData(CF_UNICODETEXT, Units(c.utf16));
        // Closing and opening again makes the read go through the handed-over content, not through
        // what the opener still holds.
        CloseClipboard();
        ASSERT_TRUE(OpenClipboard(nullptr));
        if (c.fromText) {
            // Only the other format was put, so this answer can come only from conversion.
            EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), Units(c.utf16)) << c.what;
        } else {
            EXPECT_EQ(GetClipboardData(CF_TEXT), c.utf8) << c.what;
        }
        CloseClipboard();
    }
}

} // namespace
} // namespace wm_test
