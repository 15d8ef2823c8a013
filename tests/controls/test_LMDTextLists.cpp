// Lists, images and repeats of the parsed-text model: bullets and numbers, bullets on a line of their own, images
// from good, missing and damaged files, the placeholder, repeats expanding (nested ones too), copying and writing.
#include "TextModelTestSupport.h"
#include "controls/LMDHiddenText.h"
#include "controls/LMDTable.h"
#include "controls/LMDText.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/Files.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

using controls_test::AddParagraph;
using controls_test::Outline;
using controls_test::RecordingWriter;
using controls_test::TextPage;

namespace {

// A list of items, each a paragraph of the text.
TLMDList* AddList(TLMDParsedTextList* parent, TLMDListType type, std::initializer_list<const char*> items) {
    // AddSubitem hands back the object it was given under a base type, so the cast merely restores
    // the type just created. An empty items argument gives a list without children, which the
    // table test below fills by hand.
    auto* list = static_cast<TLMDList*>(parent->AddSubitem(new TLMDList(parent, type)));
    for (const char* text : items)
        AddParagraph(static_cast<TLMDParsedTextList*>(list->AddSubitem(new lmdtext::TLMDListItem(list))), text);
    return list;
}

} // namespace

TEST(LMDList, BulletsAndNumbersStandBesideTheirItems) {
    {
        TLMDParsedTextList root(nullptr);
        TLMDList* list = AddList(&root, ltUnordered, {"ab", "cd"});
        TextPage page(40, 40);
        root.Render(page.c(), {0, 0, 40, 40}, {0, 0}, &page.font, gdi::clWhite, false, true, false);
        // Discs of 6 at 2 + 13 div 4 across, 13 div 2 below each item's top; items 20 pixels in.
        EXPECT_EQ(page.Row(9, 0, 32), ".....KKKKKK..........KKKK..KKKK.");
        EXPECT_EQ(page.Row(15 + 9, 0, 12), ".....KKKKKK.");
        EXPECT_EQ(list->GetSubItem(1)->Top, 15);
        EXPECT_EQ(list->GetSubItem(1)->Left, 20);
        EXPECT_EQ(list->Height, 30);
        // Width is read after a measuring pass of its own: "ab" takes 2 * 6 + 1 = 13 pixels, and
        // the 20 by which the items are set in come on top.
        list->GetClientRect(page.c(), {0, 0, 40, 40}, &page.font, false, true);
        EXPECT_EQ(list->Width, 13 + 20);
    }
    {
        // Only items are numbered; the number "1." stands 3 pixels below the item's first line.
        TLMDParsedTextList root(nullptr);
        TLMDList* list = AddList(&root, ltOrdered, {"ab"});
        // This paragraph goes straight into the list, with no item around it. It gets neither a
        // number nor any height: the number of "cd" is still looked for at 15 + 8, not a line
        // further down.
        AddParagraph(list, "skipped");
        AddParagraph(static_cast<TLMDParsedTextList*>(list->AddSubitem(new lmdtext::TLMDListItem(list))), "cd");
        TextPage page(40, 40);
        root.Render(page.c(), {0, 0, 40, 40}, {0, 0}, &page.font, gdi::clWhite, false, true, false);
        EXPECT_EQ(page.Row(8, 0, 32), "...KKKK..KKKK........KKKK..KKKK.");
        EXPECT_EQ(page.Row(15 + 8, 0, 14), "...KKKK..KKKK.");
        EXPECT_EQ(page.c()->Font()->Size(), 8); // the number's font is put back
        gdi::testing::SaveTestPng(page.pixels(), "LMDList_Numbers");
        // RecordingWriter keeps the calls that Store makes as text, so their order can be checked:
        // the list is opened first, the first bullet comes before the content of its item, and the
        // list is closed last.
        RecordingWriter w;
        list->Store(&w);
        EXPECT_EQ(w.Calls.front(), "OpenList(1)");
        EXPECT_EQ(w.Calls[1], "ListBullet(1,0)");
        EXPECT_EQ(w.Calls.back(), "CloseList(1)");
    }
}

// GetBulletOffset goes through an item's children for the first one that shows something, passing
// over hidden text and empty paragraphs. If that is a table the answer is 0, and the item moves
// down by one line of 13 to leave room for its bullet. If nothing is found the answer is 13, and
// the item still takes a line so that its bullet has a place.
TEST(LMDList, AnItemThatStartsWithATablePutsItsBulletOnALineOfItsOwn) {
    TLMDParsedTextList root(nullptr);
    TLMDList* list = AddList(&root, ltUnordered, {});
    auto* first = static_cast<lmdtext::TLMDListItem*>(list->AddSubitem(new lmdtext::TLMDListItem(list)));
    first->AddSubitem(new TLMDHiddenText(first, "<!-- -->")); // skipped
    first->AddSubitem(new TLMDParagraph(first));              // empty: skipped
    auto* table = static_cast<TLMDTable*>(first->AddSubitem(new TLMDTable(first)));
    auto* row = static_cast<TLMDTableRow*>(table->AddSubitem(new TLMDTableRow(table)));
    AddParagraph(static_cast<TLMDCell*>(row->AddSubitem(new TLMDCell(row))), "t");
    // The table is put together by hand, so the test makes this call itself, once the row and its
    // cell are in and before anything is measured.
    table->Prepare();
    auto* second = static_cast<lmdtext::TLMDListItem*>(list->AddSubitem(new lmdtext::TLMDListItem(list)));
    second->AddSubitem(new TLMDHiddenText(second, "x"));
    auto* empty = static_cast<lmdtext::TLMDListItem*>(list->AddSubitem(new lmdtext::TLMDListItem(list)));
    EXPECT_EQ(list->GetBulletOffset(0), 0);
    EXPECT_EQ(list->GetBulletOffset(1), 13); // the scan runs out
    EXPECT_EQ(list->GetBulletOffset(2), 13); // no children
    TextPage page(80, 100);
    root.Render(page.c(), {0, 0, 80, 100}, {0, 0}, &page.font, gdi::clWhite, false, true, false);
    EXPECT_EQ(first->Top, 13);
    EXPECT_EQ(page.Row(3 + 3, 0, 12), ".....KKKKKK."); // the disc at 3 below the top
    EXPECT_EQ(empty->Top, second->Top + 13 + 2);       // an empty item takes a line
}

TEST(LMDImage, PicturesFromFilesAndThePlaceholder) {
    testing_support::TempDir dir;
    const std::string good = dir.Path() + "/dot.bmp";
    {
        vcl::TBitmap bmp(5, 4, vcl::pf24bit);
        bmp.Canvas()->Brush()->SetColor(gdi::clBlue);
        bmp.Canvas()->FillRect({0, 0, 5, 4});
        // A picture of solid blue would have a blue corner, and blue would then be the transparent
        // colour. With this one pixel white, the blue stays visible for the row check further
        // down.
        bmp.Canvas()->SetPixels(0, 3, gdi::clWhite); // the transparent colour: the bottom-left pixel
        bmp.SaveToFile(good);
    }
    const std::string damaged = dir.Path() + "/bad.bmp";
    std::ofstream(damaged) << "BM this is no bitmap";
    struct Case {
        std::string src, width, height;
        int w, h;
        bool loaded;
        bool error; // a load error is kept
    };
    // A given width or height replaces that measure alone: "10" turns 5 x 4 into 10 x 4 without
    // scaling the height. Text that is no number, such as "x", counts as not given, and without a
    // picture an open measure becomes 24. An error is kept for the missing and the damaged file; a
    // web address, an unresolved "~~" name and an empty source load nothing but leave no error.
    const Case cases[] = {
        {good, "", "", 5, 4, true, false},
        {good, "10", "", 10, 4, true, false},
        {dir.Path() + "/missing.bmp", "", "", 24, 24, false, true},
        {damaged, "", "", 24, 24, false, true},
        {damaged, "30", "x", 30, 24, false, true},
        {"http://example/a.bmp", "", "", 24, 24, false, false},
        {"~~PIC", "", "", 24, 24, false, false},
        {"", "", "", 24, 24, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src + " " + c.width + "x" + c.height);
        // Loading happens in the constructor, which is why Graphic and LoadError can be checked
        // before anything is measured. The last argument is the host's handler; with none given,
        // nothing can supply a picture later and the placeholder stays.
        TLMDImage image(nullptr, c.src, c.width, c.height, "", nullptr);
        EXPECT_EQ(image.Picture->Graphic() != nullptr, c.loaded);
        EXPECT_EQ(!image.LoadError().empty(), c.error) << image.LoadError();
        TextPage page(40, 40);
        EXPECT_EQ(image.GetClientRect(page.c(), {0, 0, 40, 40}, &page.font, false, true), (gdi::TRect{0, 0, c.w, c.h}));
        image.Render(page.c(), {0, 0, 40, 40}, {1, 1}, &page.font, gdi::clWhite, false, true, false);
        if (c.loaded) {
            // The picture is drawn at {1, 1}, so column 0 stays blank and page row 2 is the
            // picture's second row. The white corner pixel lies in its last row, page row 4, and
            // does not disturb the check.
            EXPECT_EQ(page.Row(2, 0, 3), ".bb");
        } else {
            // A dotted grey frame and a red "x" at 4 across and 2 down.
            const std::string top = page.Row(1).substr(1, 24);
            // The frame's top edge runs along page row 1 from column 1 to 24. Finding both grey
            // and blank pixels there tells a dotted line from a solid or a missing one, without
            // depending on where the dots begin.
            EXPECT_NE(top.find('g'), std::string::npos);
            EXPECT_NE(top.find('.'), std::string::npos);
            // Column 1 holds a dot of the frame's left edge. The "x" starts at 1 + 4 = 5 and its
            // block begins one pixel further in, so red covers columns 6 to 9.
            EXPECT_EQ(page.Row(1 + 2 + 5, 0, 11), ".g....rrrr.");
        }
    }
    // Backslashes in a source name the same file.
    std::string windowsStyle = good;
    std::replace(windowsStyle.begin(), windowsStyle.end(), '/', '\\');
    TLMDImage again(nullptr, windowsStyle, "", "", "", nullptr);
    // 5 is the width of the stored picture. Had the file not been found, the placeholder's 24
    // would come back instead.
    EXPECT_EQ(again.GetWidth(), 5);
}

TEST(LMDImage, TheHostFillsAMissingPictureAndWhiteOutDrawsAWhiteBox) {
    std::vector<std::string> asked;
    // The source is still a variable here, so the constructor has no file to load. ApplyVariables
    // drops the "~~", looks up PIC and puts the answer into Src. The measuring that follows finds
    // no picture and asks the handler, passing the resolved name and the index text "7" as a
    // number.
    TLMDImage image(nullptr, "~~PIC", "", "", "7",
                    [&](vcl::TObject*, vcl::TPicture* picture, const std::string& name, int index) {
                        asked.push_back(name + "#" + std::to_string(index));
                        // This bitmap is gone when the handler returns, so the picture has to take
                        // a copy through Assign and must not hold on to its address.
                        vcl::TBitmap bmp(3, 2, vcl::pf24bit);
                        picture->Assign(&bmp);
                    });
    image.ApplyVariables([](vcl::TObject*, const std::string& name) { return name == "PIC" ? "pic.bmp" : ""; });
    EXPECT_EQ(image.Src, "pic.bmp");
    TextPage page(10, 10);
    image.GetClientRect(page.c(), {0, 0, 10, 10}, &page.font, false, true);
    EXPECT_EQ(asked, (std::vector<std::string>{"pic.bmp#7"}));
    EXPECT_EQ(image.Width, 3);
    EXPECT_EQ(image.Height, 2);
    image.GetClientRect(page.c(), {0, 0, 10, 10}, &page.font, false, true);
    EXPECT_EQ(asked.size(), 1u); // filled once

    // A white box would not show on a white page, hence the black one. Row 1 is the second and
    // last row of the 3 x 2 picture: three white pixels, then the black of the page, so the box is
    // exactly as wide as the picture.
    TextPage black(10, 10);
    black.c()->Brush()->SetColor(gdi::clBlack);
    black.c()->FillRect({0, 0, 10, 10});
    image.Render(black.c(), {0, 0, 10, 10}, {0, 0}, &black.font, gdi::clWhite, false, true, true);
    EXPECT_EQ(black.Row(1, 0, 4), "...K");

    // Clone leaves its result to the caller to free. The source and the index text are carried
    // over, the picture is not.
    std::unique_ptr<TLMDBaseText> copy(image.Clone());
    auto* c = static_cast<TLMDImage*>(copy.get());
    EXPECT_EQ(c->Src, "pic.bmp");
    EXPECT_EQ(c->ImageIndex, "7");
    EXPECT_EQ(c->Picture->Graphic(), nullptr); // a picture of its own, empty

    image.IsLink = true;
    image.Link = "big.htm";
    RecordingWriter w;
    image.Store(&w);
    EXPECT_EQ(w.Calls, (std::vector<std::string>{"OpenLink(big.htm)", "Image(pic.bmp,0,0)", "CloseLink"}));
}

TEST(LMDRepeat, ExpandsIntoCopiesOfItsChildren) {
    struct Case {
        const char* count;
        const char* outline;
        std::vector<int> passes;
    };
    // A count that is no number means one pass. Zero and negative counts leave an empty list where
    // the repeat was, so the paragraph after it keeps its index.
    const Case cases[] = {
        {"3", "[TLMDParsedTextList: [P: '0'] [P: '1'] [P: '2']]", {0, 1, 2}},
        {"x", "[TLMDParsedTextList: [P: '0']]", {0}},
        {"0", "[TLMDParsedTextList]", {}},
        {"-2", "[TLMDParsedTextList]", {}},
        {"~~N", "[TLMDParsedTextList: [P: '0'] [P: '1']]", {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        TLMDParsedTextList root(nullptr);
        AddParagraph(&root, "before");
        std::vector<int> passes;
        // Text resolved before the pass handler has run would show up as '-1'. The handler stores
        // the pass number first and the variables of that copy are resolved next, which is how the
        // one "~~k" turns into 0, 1 and 2.
        int pass = -1;
        auto* repeat = static_cast<TLMDRepeat*>(
            root.AddSubitem(new TLMDRepeat(&root, c.count, [&](vcl::TObject*, int n) { passes.push_back(pass = n); })));
        AddParagraph(repeat, "~~k");
        AddParagraph(&root, "after");
        root.ApplyVariables([&](vcl::TObject*, const std::string& name) {
            return name == "N" ? std::string("2") : std::to_string(pass);
        });
        EXPECT_EQ(Outline(&root), "[P: 'before'] " + std::string(c.outline) + " [P: 'after']");
        EXPECT_EQ(passes, c.passes);
        // A plain list has taken the repeat's place at index 1 and must point back to the root.
        // For the same reason the repeat pointer is not used after ApplyVariables.
        EXPECT_EQ(root.GetSubItem(1)->Parent, &root);
    }
}

TEST(LMDRepeat, ARepeatNestedInARepeatExpandsInsideEachCopy) {
    TLMDParsedTextList root(nullptr);
    std::vector<std::string> passes;
    auto* outer = static_cast<TLMDRepeat*>(root.AddSubitem(
        new TLMDRepeat(&root, "2", [&](vcl::TObject*, int n) { passes.push_back("outer" + std::to_string(n)); })));
    AddParagraph(outer, "a");
    // The inner repeat is copied along with its count text and its handler, and expands inside the
    // copy it belongs to. Its handler therefore runs from 0 again in the second outer pass, giving
    // outer0, inner0, inner1, outer1, inner0, inner1.
    auto* inner = static_cast<TLMDRepeat*>(outer->AddSubitem(new TLMDRepeat(
        outer, "~~INNER", [&](vcl::TObject*, int n) { passes.push_back("inner" + std::to_string(n)); })));
    AddParagraph(inner, "b");
    root.ApplyVariables([](vcl::TObject*, const std::string&) { return std::string("2"); });
    EXPECT_EQ(Outline(&root), "[TLMDParsedTextList: [P: 'a'] [TLMDParsedTextList: [P: 'b'] [P: 'b']] [P: 'a'] "
                              "[TLMDParsedTextList: [P: 'b'] [P: 'b']]]");
    EXPECT_EQ(passes, (std::vector<std::string>{"outer0", "inner0", "inner1", "outer1", "inner0", "inner1"}));
    auto* copies = static_cast<TLMDParsedTextList*>(root.GetSubItem(0));
    auto* innerCopies = static_cast<TLMDParsedTextList*>(copies->GetSubItem(1));
    EXPECT_EQ(innerCopies->Parent, copies);
    EXPECT_EQ(innerCopies->GetSubItem(0)->Parent, innerCopies);
    // The expanded document lays out like any other.
    TextPage page(60, 80);
    // Six paragraphs of 15 pixels, less the gap of 2 after the last, make 88. The nested lists add
    // no height of their own.
    EXPECT_EQ(root.GetClientRect(page.c(), {0, 0, 60, 80}, &page.font, false, true).Bottom, 6 * 15 - 2);
}

TEST(LMDRepeat, ARepeatWithoutAParentKeepsItsCopies) {
    // With no parent to hold an expanded list, the copies go back into the repeat itself and its
    // count drops to 1. With the count still at 2, another ApplyVariables would turn the two
    // paragraphs into four. A clone takes over the lowered count.
    TLMDRepeat repeat(nullptr, "2");
    AddParagraph(&repeat, "~~w");
    repeat.ApplyVariables([](vcl::TObject*, const std::string&) { return std::string("z"); });
    EXPECT_EQ(Outline(&repeat), "[R: [P: 'z'] [P: 'z']]");
    EXPECT_EQ(repeat.GetSubItem(1)->Parent, &repeat);
    EXPECT_EQ(repeat.GetRepeatCount(), 1);
    std::unique_ptr<TLMDBaseText> copy(repeat.Clone());
    EXPECT_EQ(static_cast<TLMDRepeat*>(copy.get())->CountText(), "1");
}

TEST(LMDList, APictureForAPerson) {
    TLMDParsedTextList root(nullptr);
    AddParagraph(&root, "Picked numbers", "center");
    AddList(&root, ltUnordered, {"Hot numbers come often", "Cold numbers come seldom"});
    AddList(&root, ltOrdered, {"Pick six numbers", "Filter the tickets", "Check them against a drawing"});
    auto* p = AddParagraph(&root, "A missing picture: ");
    p->AddSubitem(new TLMDImage(p, "no/such/picture.bmp", "", "", "", nullptr));
    // Text in a real font gives no pixel rows that could be written down beforehand, so the page
    // is saved as a picture to look at. The one check left is the order down the page: the
    // paragraph at index 3 lies below the numbered list at index 2.
    controls_test::Paper page(240, 170, gdi::clWhite);
    vcl::TFont font;
    font.SetName("Arial");
    font.SetSize(10);
    root.Render(page.c(), {0, 0, 240, 170}, {0, 0}, &font, gdi::clWhite, false, true, false);
    gdi::testing::SaveTestPng(page.pixels(), "LMDText_Document");
    EXPECT_GT(root.GetSubItem(3)->Top, root.GetSubItem(2)->Top);
}
