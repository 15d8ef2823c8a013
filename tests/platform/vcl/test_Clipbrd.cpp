// The clipboard object: several formats put inside one Open/Close reach the desktop together and come back, text
// both ways, blocks handed over and lent, registered formats by name, and a clipboard someone else holds.
#include "ControlTestSupport.h"

#include "platform/vcl/Clipbrd.h"
#include "platform/wm/Clipboard.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ctltest {
namespace {

// Drives the clipboard object against the test backend, whose write count and stored entries show
// what actually reached the desktop and when. Block packs bytes into a global memory block to hand
// over, and Bytes copies a lent block back out without freeing it. Handing a block to SetAsHandle
// gives it away, while one from GetAsHandle stays the clipboard's, so the tests free neither.
rtl::HGLOBAL Block(std::string_view bytes) {
    rtl::HGLOBAL h = rtl::GlobalAlloc(rtl::GHND | rtl::GMEM_DDESHARE, bytes.size());
    // An empty view may carry a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty()) std::memcpy(rtl::GlobalLock(h), bytes.data(), bytes.size());
    rtl::GlobalUnlock(h);
    return h;
}

// The length comes from GlobalSize and not from a terminator, so embedded zero bytes survive the
// copy.
std::string Bytes(rtl::HGLOBAL h) {
    const auto* p = static_cast<const char*>(rtl::GlobalLock(h));
    std::string out(p, rtl::GlobalSize(h));
    rtl::GlobalUnlock(h);
    return out;
}

class ClipboardTest : public ControlTest {
protected:
    // Runs before the ControlTest part is destroyed, so the clipboard object is dealt with while
    // the base's members still exist.
    ~ClipboardTest() override { SetClipboard(nullptr); }
};

// A grid's copy: text, a registered "Csv" and a registered binary format, put inside one Open/Close.
TEST_F(ClipboardTest, ThreeFormatsGoTogetherAndComeBack) {
    const UINT csv = wm::RegisterClipboardFormat("Csv");
    const UINT vcldbif = wm::RegisterClipboardFormat("VCLDBIF");
    EXPECT_EQ(wm::RegisterClipboardFormat("csv"), csv) << "the same name, the same number";
    // The explicit length keeps the bytes after the embedded zero: 7 letters and 4 more bytes make
    // 11.
    const std::string binary("VCLDBIF\0\x01\x02\xFF", 11);

    TClipboard* c = Clipboard();
    c->SetAsText("old");
    const int writesBefore = app.backend().ClipboardWrites();
    c->Open();
    c->SetAsText("1\t2\t3\r\n");
    c->SetAsHandle(csv, Block("\"1\",\"2\",\"3\"\r\n"));
    c->SetAsHandle(vcldbif, Block(binary));
    EXPECT_EQ(app.backend().ClipboardWrites(), writesBefore) << "nothing reaches the desktop before Close";
    c->Close();
    EXPECT_EQ(app.backend().ClipboardWrites(), writesBefore + 1) << "all formats at once";
    // Three entries are stored in the order they were put; the fourth format listed further down,
    // Unicode text, is offered without an entry of its own.
    ASSERT_EQ(app.backend().Clipboard().size(), 3u);
    EXPECT_EQ(app.backend().Clipboard()[1].Name, "Csv");

    EXPECT_TRUE(c->HasFormat(csv));
    EXPECT_TRUE(c->HasFormat(vcldbif));
    EXPECT_TRUE(c->HasFormat(wm::CF_TEXT));
    EXPECT_EQ(c->AsText(), "1\t2\t3\r\n");
    c->Open();
    rtl::HGLOBAL back = c->GetAsHandle(vcldbif);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Bytes(back), binary) << "every byte, the zero ones too";
    EXPECT_EQ(c->GetAsHandle(vcldbif), back) << "the same block for the same bytes";
    EXPECT_EQ(Bytes(c->GetAsHandle(csv)), "\"1\",\"2\",\"3\"\r\n");
    EXPECT_EQ(c->GetAsHandle(wm::RegisterClipboardFormat("Rich Text Format")), nullptr);
    std::vector<UINT> formats;
    for (int i = 0; i < c->FormatCount(); ++i) formats.push_back(c->Formats(i));
    EXPECT_EQ(formats, (std::vector<UINT>{wm::CF_TEXT, csv, vcldbif, wm::CF_UNICODETEXT}))
        << "the text is offered as Unicode text as well";
    EXPECT_THROW(c->Formats(4), rtl::EListError);
    c->Close();
    EXPECT_EQ(Bytes(back), binary) << "lent until the clipboard's content changes";

    // Setting text alone replaces everything.
    c->SetAsText("only");
    EXPECT_FALSE(c->HasFormat(csv));
    // The handle is dead from here on: only its size is asked for, and it must not be locked
    // again.
    EXPECT_EQ(rtl::GlobalSize(back), 0u) << "the lent block went with the content";
}

TEST_F(ClipboardTest, TextWithoutItsZeroAndIntoBuffers) {
    TClipboard* c = Clipboard();
    c->Clear();
    EXPECT_EQ(c->AsText(), "");
    EXPECT_FALSE(c->HasFormat(wm::CF_TEXT));
    c->SetAsText("Grüße");
    EXPECT_EQ(c->AsText(), "Grüße");
    // In UTF-8 the text takes 7 bytes, two each for ü and ß, and the zero makes 8.
    EXPECT_EQ(app.backend().Clipboard()[0].Data, std::string("Grüße\0", 8)) << "the text format holds its zero";
    char buffer[4];
    // Four bytes leave room for three and the zero; the third would be the first half of ü, so 2
    // is returned.
    EXPECT_EQ(c->GetTextBuf(buffer, sizeof buffer), 2);
    EXPECT_STREQ(buffer, "Gr") << "never cut inside a character";
    c->SetTextBuf(nullptr);
    EXPECT_EQ(c->AsText(), "");
    // Another program's Unicode text reads as text.
    app.backend().SetClipboard({{wm::CF_UNICODETEXT, "", std::string("h\0i\0\0\0", 6)}});
    EXPECT_EQ(c->AsText(), "hi");
}

TEST_F(ClipboardTest, ABlockIsTheClipboardsAlsoWhenItCannotBePutAndAClipboardHeldElsewhereFails) {
    TClipboard* c = Clipboard();
    rtl::HGLOBAL h = Block("x");
    // The number is 0xFFFF, the top of the range for registered formats.
    EXPECT_THROW(c->SetAsHandle(0xC000 + 0x3FFF, h), EClipboardException) << "a format nobody registered";
    EXPECT_EQ(rtl::GlobalSize(h), 0u) << "freed all the same";

    // Opened below the clipboard object, with no window, to play the other holder.
    ASSERT_TRUE(wm::OpenClipboard(nullptr));
    EXPECT_THROW(c->SetAsText("busy"), EClipboardException);
    try {
        c->Open();
    } catch (const EClipboardException& e) {
        EXPECT_STREQ(e.what(), "Cannot open clipboard");
    }
    wm::CloseClipboard();
    c->SetAsText("free again");
    EXPECT_EQ(c->AsText(), "free again");
}

} // namespace
} // namespace ctltest
