// The grid's text writers and title tree: where a cell text lands (left, right, centred, wrapped, turned upright,
// shortened with "..."), the multi-level title tree built from "|"-separated captions, the word splitting under it,
// the 3D frame rule per cell and the colour lightening.
#include "GridTestSupport.h"

#include "platform/gdi/Font.h"
#include "platform/gdi/testing/PixelGrid.h"

#include <gtest/gtest.h>

namespace {

using gdi::TRect;
using gridtest::GridTest;

const gdi::testing::Legend kTextColors{{gdi::clWhite, '.'}, {gdi::clBlack, '#'}, {gdi::clYellow, 'y'}};

// A white bitmap whose canvas writes black test-font text (6 pixels a character, glyph boxes in columns 1..4 and
// rows 2..9 of each 13-pixel cell) on a yellow brush.
struct TextPicture {
    TextPicture(int W, int H) : bmp(W, H) {
        TCanvas()->Brush()->SetColor(gdi::clWhite);
        TCanvas()->FillRect({0, 0, W, H});
        TCanvas()->Font()->SetName(gdi::kTestFontName);
        TCanvas()->Font()->SetHeight(-13);
        TCanvas()->Font()->SetColor(gdi::clBlack);
        TCanvas()->Brush()->SetColor(gdi::clYellow);
    }
    vcl::TCanvas* TCanvas() { return bmp.Canvas(); }
    std::string Text(const TRect& R) { return gdi::testing::RenderGrid(*bmp.Handle(), R, kTextColors); }
    vcl::TBitmap bmp;
};

// The first and last column holding ink ('#') in the rows of a picture; -1 when none.
std::pair<int, int> InkColumns(const std::string& Picture) {
    int first = -1, last = -1;
    size_t start = 0;
    while (start < Picture.size()) {
        const size_t end = Picture.find('\n', start);
        for (size_t i = start; i < end; ++i)
            if (Picture[i] == '#') {
                const int x = static_cast<int>(i - start);
                if (first < 0 || x < first) first = x;
                last = std::max(last, x);
            }
        start = end + 1;
    }
    return {first, last};
}

} // namespace

TEST(CellText, SingleLinesLandByAlignment) {
    // "AB" is 12 pixels wide; a glyph's ink starts 1 pixel into its cell.
    struct Case {
        vcl::TAlignment Alignment;
        int DX;
        int FirstInk;
    } cases[] = {
        {vcl::taLeftJustify, 2, 10 + 2 + 1},
        {vcl::taRightJustify, 2, 50 - 12 - 3 + 1}, // 3 pixels before the right edge, whatever DX
        {vcl::taRightJustify, 9, 50 - 12 - 3 + 1},
        {vcl::taCenter, 2, 10 + (40 - 12) / 2 + 1},
    };
    for (const Case& c : cases) {
        TextPicture p(60, 20);
        WriteTextEh(p.TCanvas(), {10, 2, 50, 18}, true, c.DX, 1, "AB", c.Alignment, vcl::tlTop, false, false, 0, 0,
                    false);
        const std::string picture = p.Text({0, 0, 60, 20});
        EXPECT_EQ(InkColumns(picture).first, c.FirstInk) << int(c.Alignment) << " dx " << c.DX;
        // The writer fills its rectangle with the brush and nothing outside it.
        EXPECT_EQ(p.Text({10, 2, 11, 3}), "y\n");
        EXPECT_EQ(p.Text({9, 2, 10, 3}), ".\n");
        EXPECT_EQ(p.Text({50, 2, 51, 3}), ".\n");
    }
}

TEST(CellText, EndEllipsisShortensWhatDoesNotFit) {
    TextPicture p(60, 20);
    EXPECT_EQ(MinimizeText("ABCDEFGH", p.TCanvas(), 30), "AB...");
    EXPECT_EQ(MinimizeText("ABCDE", p.TCanvas(), 30), "ABCDE");
    EXPECT_EQ(MinimizeText("ABCDEFGH", p.TCanvas(), 5), "...");
    EXPECT_EQ(MinimizeText("", p.TCanvas(), 0), "");
    // A character of several bytes is never cut in two.
    EXPECT_EQ(MinimizeText("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", p.TCanvas(), 30), "\xC3\xA9\xC3\xA9...");
    WriteTextEh(p.TCanvas(), {0, 0, 32, 13}, true, 2, 0, "ABCDEFGH", vcl::taLeftJustify, vcl::tlTop, false, true, 0, 0,
                false);
    // "AB..." written at x = 2: five glyphs, the last ending at 2 + 30 - 2.
    EXPECT_EQ(InkColumns(p.Text({0, 0, 60, 13})), std::make_pair(3, 30));
}

TEST(CellText, WrappedTextBreaksIntoLinesInsideTheCell) {
    TextPicture p(40, 40);
    WriteTextEh(p.TCanvas(), {0, 0, 30, 40}, true, 2, 2, "AB CD", vcl::taLeftJustify, vcl::tlTop, true, false, 0, 0,
                false);
    // Two lines of two glyphs, 13 pixels apart, from (2, 2); the cell is filled around them.
    const std::string firstLine = p.Text({0, 4, 30, 5}), secondLine = p.Text({0, 17, 30, 18});
    EXPECT_EQ(firstLine, "yyy####yy####yyyyyyyyyyyyyyyyy\n");
    EXPECT_EQ(secondLine, "yyy####yy####yyyyyyyyyyyyyyyyy\n");
    EXPECT_EQ(p.Text({30, 4, 31, 5}), ".\n");
}

TEST(CellText, VerticalTextRunsUpTheCell) {
    TextPicture p(20, 40);
    const int extent = WriteTextVerticalEh(p.TCanvas(), {0, 0, 20, 40}, true, 2, 2, "ABC", vcl::taLeftJustify,
                                           vcl::tlBottom, false, true);
    EXPECT_EQ(extent, 18);
    EXPECT_EQ(p.Text({0, 0, 20, 40}).find('y'), std::string::npos) << "calculating draws nothing";
    WriteTextVerticalEh(p.TCanvas(), {0, 0, 20, 40}, true, 2, 2, "ABC", vcl::taLeftJustify, vcl::tlBottom, false,
                        false);
    // Turned glyphs: ink across at most one glyph's height, along the text's 18 pixels up from the bottom.
    const std::string picture = p.Text({0, 0, 20, 40});
    const auto [left, right] = InkColumns(picture);
    EXPECT_GE(left, 2);
    EXPECT_LE(right - left, 12);
    const size_t firstInkRow = picture.find('#') / 21, lastInkRow = picture.rfind('#') / 21;
    EXPECT_GE(firstInkRow, 40u - 2 - 18);
    EXPECT_LE(lastInkRow, 40u - 2);
}

TEST(HeadTree, WordsAreRunsBetweenDelimiters) {
    EXPECT_EQ(ExtractWord(1, "|A||x", "|"), "A");
    EXPECT_EQ(ExtractWord(2, "|A||x", "|"), "x");
    EXPECT_EQ(WordPosition(2, "|A||x", "|"), 5);
    EXPECT_EQ(WordPosition(3, "|A||x", "|"), 0);
    EXPECT_EQ(ExtractWord(3, "A|x", "|"), "");
    int pos = 0;
    EXPECT_EQ(ExtractWordPos(2, "Sales|Q1", "|", pos), "Q1");
    EXPECT_EQ(pos, 7);
}

TEST(HeadTree, NodesOutsideTheTreeAreRefused) {
    THeadTreeNode root, other;
    THeadTreeNode* a = root.AddChild(&root, "a", 10, 20);
    THeadTreeNode* b = root.Add(a, "b", 10, 20);
    EXPECT_EQ(a->Next, b);
    EXPECT_EQ(b->Next, a);
    EXPECT_TRUE(root.Find(b));
    THeadTreeNode* foreign = other.AddChild(&other, "f", 1, 1);
    EXPECT_FALSE(root.Find(foreign));
    try {
        root.Add(foreign, "x", 1, 1);
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Node not in Tree");
    }
    EXPECT_THROW(root.AddChild(foreign, "x", 1, 1), rtl::Exception);
    EXPECT_THROW(root.Union(foreign, foreign, 20, "x"), rtl::Exception);
}

class HeadTreeOfGrid : public GridTest {
protected:
    // Persistent columns with these captions and widths; the tree built from them.
    THeadTreeNode* Build(std::vector<std::pair<std::string, int>> captions) {
        for (auto& [caption, width] : captions) {
            TColumnEh* column = grid->Columns()->Add();
            column->Title()->SetCaption(caption);
            column->SetWidth(width);
        }
        grid->HeadTree()->CreateFieldTree(grid.get());
        return grid->HeadTree();
    }
    // The tree as text: "text(width,height)[children]" for each child of the root, in order.
    static std::string Shape(THeadTreeNode* Node) {
        std::string s;
        THeadTreeNode* first = Node->Child;
        if (!first) return s;
        THeadTreeNode* n = first;
        do {
            if (!s.empty()) s += " ";
            s += n->Text + "(" + std::to_string(n->Width) + "," + std::to_string(n->Height) + ")";
            if (n->Child) s += "[" + Shape(n) + "]";
            n = n->Next;
        } while (n != first);
        return s;
    }
};

TEST_F(HeadTreeOfGrid, AdjacentCaptionsShareTheirFirstWords) {
    // Heights: L is the title row's height at the time of the build; each level takes 20 off the leaves below it.
    struct Case {
        std::vector<std::pair<std::string, int>> Captions;
        std::string Shape;
    } cases[] = {
        {{{"A|x", 64}, {"A|y", 80}, {"B", 30}}, "A(145,20)[x(64,L-20) y(80,L-20)] B(30,L)"},
        {{{"A|B|x", 10}, {"A|B|y", 10}}, "A(21,20)[B(21,20)[x(10,L-40) y(10,L-40)]]"},
        // Only adjacent columns join.
        {{{"A|x", 10}, {"C", 10}, {"A|y", 10}}, "A(10,20)[x(10,L-20)] C(10,L) A(10,20)[y(10,L-20)]"},
        {{{"|A||x", 10}}, "A(10,20)[x(10,L-20)]"},
    };
    for (const Case& c : cases) {
        grid->Columns()->Clear();
        const std::string shape = Shape(Build(c.Captions));
        std::string expected = c.Shape;
        const int h = grid->RowHeights(0);
        for (auto [from, to] : {std::pair{"L-40", h - 40}, std::pair{"L-20", h - 20}, std::pair{"L", h}})
            for (size_t at; (at = expected.find(from)) != std::string::npos;)
                expected.replace(at, std::string(from).size(), std::to_string(to));
        EXPECT_EQ(shape, expected);
        EXPECT_EQ(grid->LeafFieldArr().size(), c.Captions.size());
        EXPECT_EQ(grid->LeafFieldArr().back()->Column, grid->Columns()->GetColumn(grid->Columns()->Count() - 1));
    }
}

TEST_F(HeadTreeOfGrid, CaptionsThatCrossGroupsRaiseAndLeaveTheLevelsWhole) {
    try {
        Build({{"A|B|x", 10}, {"A|C|y", 10}, {"C|z", 10}});
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "ATo not in level");
    }
    // The groups made before the refused join are still whole rings.
    const std::vector<THeadTreeNode*>& leaves = grid->LeafFieldArr();
    ASSERT_EQ(leaves.size(), 3u);
    EXPECT_EQ(leaves[2]->Host, grid->HeadTree());
    EXPECT_EQ(leaves[1]->Host->Text, "A");
    int count = 0;
    grid->HeadTree()->DoForAllNode([&](THeadTreeNode*) { ++count; });
    EXPECT_EQ(count, 5); // A, B, x, y, and z
}

TEST_F(HeadTreeOfGrid, HiddenColumnsTakeNoWidthInTheirGroup) {
    THeadTreeNode* root = Build({{"G|a", 40}, {"G|b", 50}});
    grid->Columns()->GetColumn(1)->SetVisible(false);
    root->CreateFieldTree(grid.get());
    EXPECT_EQ(root->Child->Width, 40);
}

TEST_F(GridTest, ThreeDFramesFollowTheOptions) {
    OpenTable("ldData", "Frames", "A char(4), B char(4)", {{"1", "2"}, {"3", "4"}});
    const vcl::TGridDrawState fixed{vcl::gdFixed};
    struct Case {
        TDBGridEhOptions Options;
        int Col, Row;
        vcl::TGridDrawState State;
        bool Expected;
    } cases[] = {
        {{dghFixed3D}, 0, 0, fixed, true}, // the corner
        {{dghFixed3D}, 1, 0, fixed, true}, // a title
        {{dghFixed3D}, 0, 1, fixed, true}, // the indicator
        {{dghFixed3D}, 1, 1, {}, false},   // a record cell
        {{dghData3D}, 1, 1, {}, true},       {{dghData3D}, 1, 0, fixed, false},
        {{dghFrozen3D}, 1, 1, fixed, true}, // a frozen record cell
        {{dghFrozen3D}, 1, 0, fixed, false}, {{}, 0, 0, fixed, false},
    };
    for (const Case& c : cases) {
        grid->SetOptionsEh(c.Options);
        EXPECT_EQ(grid->CellHave3DRect(c.Col, c.Row, {}, c.State), c.Expected) << c.Col << "," << c.Row;
    }
    // With the filter row (raw row 1): its cells of filterable columns never have a frame, the others keep theirs.
    grid->STFilter()->SetVisible(true);
    grid->Columns()->GetColumn(1)->STFilter()->SetVisible(false);
    const TDBGridEhOptions all{dghFixed3D, dghFrozen3D, dghData3D};
    const Case filterRow[] = {
        {all, 1, 1, fixed, false}, {all, 1, 1, {}, false}, // A takes a condition
        {all, 2, 1, fixed, true},                          // B does not
        {all, 0, 1, fixed, true},                          // the indicator
        {all, 1, 0, fixed, true},                          // the title above
    };
    for (const Case& c : filterRow) {
        grid->SetOptionsEh(c.Options);
        EXPECT_EQ(grid->CellHave3DRect(c.Col, c.Row, {}, c.State), c.Expected)
            << "filter row " << c.Col << "," << c.Row;
    }
}

TEST(ColourLightening, EachPartGrowsByItsShareUpToWhite) {
    EXPECT_EQ(LightenColorByDivisor(gdi::clBlack, 8), gdi::clBlack);
    EXPECT_EQ(LightenColorByDivisor(gdi::RGB(240, 16, 100), 8), gdi::RGB(255, 18, 112));
    EXPECT_EQ(LightenColorByDivisor(gdi::clBtnFace, 8), gdi::RGB(0xD4 + 0xD4 / 8, 0xD0 + 0xD0 / 8, 0xC8 + 0xC8 / 8));
}
