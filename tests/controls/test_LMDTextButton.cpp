// The text object and the text button: parsing the caption (an empty one, access-key ampersands, a variable the
// plain-text parser leaves alone), the parser chosen by class name, the layout of caption, glyph and arrow, drawing
// enabled and disabled, links under the mouse, and the memory stream parsing reads.
#include "ButtonTestSupport.h"

#include "controls/LMDButtonLayout.h"
#include "controls/LMDFXCaption.h"
#include "controls/LMDPlainTextLex.h"
#include "controls/LMDText.h"
#include "platform/gdi/testing/Png.h"

#include <functional>

namespace choice_test {
namespace {

using gdi::testing::Legend;

// The form text gives Caption before TextSettings.ParserClass, so a caption parsed as soon as it
// is read would not yet know its parser. The tests also lean on the width of 75 and on OnClick,
// whose handler writes "click T" to the log.
const std::string kTextButtons = ButtonForm(400, 200, R"(  object T: TLMDTextButton
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Caption = 'Goto Drawings(&G)'
    ButtonStyle = ubsDelphi
    CtlXP = False
    TextSettings.ParserClass = 'TLMDPlainTextParser'
    OnClick = Clicked
  end
)");

// The texts of the document's pieces, paragraph by paragraph ("|" between pieces, "/" between paragraphs).
std::string TextButton_Pieces(TLMDParsedTextList* Document) {
    // A missing document gives a text of its own, because a document whose pieces are all empty
    // gives "" and the two must not compare equal.
    if (!Document) return "<none>";
    std::string out;
    for (int i = 0; i < Document->GetCount(); ++i) {
        if (i) out += "/";
        // Document and paragraph are both lists of sub-items. The cast picks out the lists;
        // anything else at this level adds no text, but its slash is already written, so later
        // paragraphs keep their place.
        auto* para = dynamic_cast<TLMDParsedTextList*>(Document->GetSubItem(i));
        if (!para) continue;
        for (int k = 0; k < para->GetCount(); ++k) {
            if (k) out += "|";
            // A piece that is not text adds nothing between its bars: text a, some other piece,
            // text b comes out as "a||b".
            if (auto* text = dynamic_cast<TLMDText*>(para->GetSubItem(k))) out += text->Text;
        }
    }
    return out;
}

class TextButtonTest : public ButtonTest {
public:
    // Null until ShowTextButtons has run, so a test calls that before it touches t. A further call
    // sets t again, and a pointer saved from before should not be used after it.
    TLMDTextButton* t = nullptr;
    void ShowTextButtons() { t = ShowButton<TLMDTextButton>(kTextButtons, "T"); }
};

TEST_F(TextButtonTest, TheCaptionIsParsedAfterLoadingAndAgainWhenItChanges) {
    ShowTextButtons();
    // The name was read from the form text, so this shows that loading has finished before the
    // document is looked at.
    EXPECT_EQ(t->TextSettings()->ParserClass(), "TLMDPlainTextParser");
    // The access key is a piece of its own (drawn underlined); the ampersand is gone.
    EXPECT_EQ(TextButton_Pieces(t->TextSettings()->Document()), "Goto |Drawings(|G|)");
    t->SetText("Next");
    EXPECT_EQ(TextButton_Pieces(t->TextSettings()->Document()), "Next");
    // An empty caption is one paragraph with one empty piece.
    t->SetText("");
    // An ASSERT, because the next line dereferences the document.
    ASSERT_NE(t->TextSettings()->Document(), nullptr);
    // The count is checked apart from the text, since TextButton_Pieces returns "" for a document
    // with no paragraphs as well as for one empty paragraph.
    EXPECT_EQ(t->TextSettings()->Document()->GetCount(), 1);
    EXPECT_EQ(TextButton_Pieces(t->TextSettings()->Document()), "");
    // The plain text knows no variables: the button's OnGetVariable is never asked.
    bool asked = false;
    // The handler leaves two traces if it is ever called: the flag is set, and the X it returns
    // could turn up in the text.
    t->OnGetVariable = [&](vcl::TObject*, const std::string&) {
        asked = true;
        return std::string("X");
    };
    t->SetText("~~NAME");
    // Painting gets its chance to ask for the variable too, not just parsing.
    t->Repaint();
    EXPECT_EQ(TextButton_Pieces(t->TextSettings()->Document()), "~~NAME");
    EXPECT_FALSE(asked);
}

TEST_F(TextButtonTest, TheAccessKeyAfterTheAmpersandClicksTheButton) {
    ShowTextButtons();
    // VK_MENU is the Alt key. The G comes from the "(&G)" of the caption in the form text, so the
    // test fails if that caption changes its key.
    input.chord({wm::VK_MENU, 'G'});
    app.pump();
    EXPECT_EQ(Log(), Lines{"click T"});
}

TEST_F(TextButtonTest, AmpersandsMarkTheUnderlinedKeyAndTwoOfThemDrawOne) {
    ShowTextButtons();
    struct Case {
        const char* caption;
        // Written as TextButton_Pieces returns it, with a space kept at the end of the piece
        // before it: "No key" gives "No |key".
        const char* pieces;     // "|" between pieces
        // One mark for each piece, so its length is the number of pieces: "Ok(|Y|)" has three and
        // needs "-u-".
        const char* underlined; // 'u' for an underlined piece, '-' for a plain one
    };
    // Ampersands are taken in pairs from the left: in "a&&&b" the first two give a plain one and
    // the third marks the b. One at the very end has nothing to mark and stays as text. In the
    // case with accented letters the key is a two-byte UTF-8 character, and both bytes must land
    // in the underlined piece.
    const Case cases[] = {
        {"Ok(&Y)", "Ok(|Y|)", "-u-"}, {"&Select", "S|elect", "u-"}, {"Save && Close", "Save |& |Close", "---"},
        {"a&&&b", "a&|b", "-u"},      {"Tail&", "Tail&", "-"},      {"&\xc3\xa9t\xc3\xa9", "\xc3\xa9|t\xc3\xa9", "u-"},
        {"No key", "No |key", "--"},
    };
    for (const Case& c : cases) {
        t->SetText(c.caption);
        TLMDParsedTextList* doc = t->TextSettings()->Document();
        EXPECT_EQ(TextButton_Pieces(doc), c.pieces) << c.caption;
        std::string marks;
        // None of these captions has a line break, so the first paragraph holds all the pieces.
        auto* para = dynamic_cast<TLMDParsedTextList*>(doc->GetSubItem(0));
        // If the cast gave null, the loop does not run and marks stays empty, so the comparison
        // below fails instead of the test crashing.
        for (int k = 0; para && k < para->GetCount(); ++k)
            if (auto* text = dynamic_cast<TLMDText*>(para->GetSubItem(k)))
                marks += text->Style.Contains(vcl::fsUnderline) ? 'u' : '-';
        EXPECT_EQ(marks, c.underlined) << c.caption;
    }
}

TEST_F(TextButtonTest, TheAccessKeyIsDrawnUnderlinedInPlaceOfTheAmpersand) {
    ShowTextButtons();
    // The caption gets a colour of its own, so that the box of the maroon pixels is the box of the
    // drawn caption.
    t->Font()->SetColor(gdi::clMaroon);
    t->SetWidth(120);
    t->SetText("AB");
    app.pump();
    const gdi::TRect plain = BoxOf(t, gdi::clMaroon);
    t->SetText("A&B");
    app.pump();
    const gdi::TRect marked = BoxOf(t, gdi::clMaroon);
    SavePng(t, "text_button_access_key", 4);
    // With an empty box the pixel loops below would run zero times and pass without having looked
    // at anything.
    ASSERT_FALSE(gdi::IsRectEmpty(plain));
    // No ampersand is drawn: the letters stand where they stand without it, and the underline adds rows below
    // them, under the key letter's advance (which may pass its last pixel by the letter gap).
    EXPECT_EQ(marked.Left, plain.Left);
    EXPECT_LE(marked.Right - plain.Right, 1);
    EXPECT_GT(marked.Bottom, plain.Bottom);
    // The two letters are solid blocks of equal width with a gap of two columns between them. For
    // a box from 10 to 20 the middle is 15: columns 14 and 15 are the gap, 10 to 13 and 16 to 19
    // the letters.
    const int middle = (plain.Left + plain.Right) / 2;
    for (int y = plain.Top; y < plain.Bottom; ++y)
        for (int x = plain.Left; x < plain.Right; ++x)
            ASSERT_EQ(PixelAt(t, {x, y}) == gdi::ColorToRGB(gdi::clMaroon), x != middle - 1 && x != middle)
                << x << "," << y;
    // The underline lies under the key letter (the right half) only.
    for (int y = plain.Bottom; y < marked.Bottom; ++y)
        for (int x = plain.Left; x < marked.Right; ++x)
            if (PixelAt(t, {x, y}) == gdi::ColorToRGB(gdi::clMaroon)) {
                // Column middle itself is allowed, although it belongs to the gap, because the
                // underline spans the whole advance of the key letter and not just its pixels.
                EXPECT_GE(x, middle) << x << "," << y;
            }
    // The loop above would also pass with no maroon pixel below the letters, so this one asks for
    // at least one in the lowest row under the key letter.
    bool underlined = false;
    for (int x = middle + 1; x < plain.Right; ++x)
        underlined |= PixelAt(t, {x, marked.Bottom - 1}) == gdi::ColorToRGB(gdi::clMaroon);
    EXPECT_TRUE(underlined);
}

TEST_F(TextButtonTest, ChoosingTheParserByClassNameKeepsOrIgnoresWhatItShould) {
    ShowTextButtons();
    // The pointer is kept so that the checks can compare identity: a new parser of the same class
    // would have the same name but another address.
    TLMDParser* parser = t->TextSettings()->Parser();
    t->TextSettings()->SetParserClass("tlmdplaintextparser");
    EXPECT_EQ(t->TextSettings()->Parser(), parser) << "the same class in any case keeps the instance";
    t->TextSettings()->SetParserClass("TNoSuchParser");
    EXPECT_EQ(t->TextSettings()->Parser(), parser) << "an unknown name changes nothing";
    // The name comes back in the spelling of the class, not in the lower case it was last
    // successfully set with.
    EXPECT_EQ(t->TextSettings()->ParserClass(), "TLMDPlainTextParser");
}

TEST_F(TextButtonTest, WithoutADocumentNothingIsDrawnAndTheSizeIsTenByTen) {
    // Parse is never called on this object, so it has no document.
    TLMDTextObject text;
    vcl::TBitmap bmp(40, 20, vcl::pf24bit);
    bmp.Canvas()->Brush()->SetColor(gdi::clWhite);
    bmp.Canvas()->FillRect({0, 0, 40, 20});
    vcl::TFont font;
    font.SetName("Test Box");
    text.Render(bmp.Canvas(), {0, 0, 40, 20}, {0, 0}, &font, gdi::clWhite, false, true);
    // The size falls back to 10 by 10 at the corner of the rectangle, neither empty nor the full
    // 40 by 20.
    EXPECT_EQ(text.GetClientRect(bmp.Canvas(), {0, 0, 40, 20}, &font, false, true), (gdi::TRect{0, 0, 10, 10}));
    TLMDButtonLayout layout;
    // There is no glyph canvas either and the glyph rectangle is empty, so the layout has nothing
    // to place and the block stays all zero.
    EXPECT_EQ(text.Render(bmp.Canvas(), nullptr, &font, {0, 0, 40, 20}, nullptr, {0, 0, 0, 0}, gdi::clWhite,
                          gdi::clWhite, &layout, false, true, true, {dtEnabled})
                  .All,
              (gdi::TRect{0, 0, 0, 0}));
    // One check after both Render calls: neither may have changed a pixel of the white ground.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(bmp.Handle()->GetPixel(x, y), gdi::ColorToRGB(gdi::clWhite));
}

TEST_F(TextButtonTest, AnEnhancedExtrusionBlendsBetweenTheResolvedSystemColours) {
    TLMDTextObject text;
    text.Parse("A\n");
    vcl::TBitmap bmp(40, 20, vcl::pf24bit);
    bmp.Canvas()->Brush()->SetColor(gdi::clWhite);
    bmp.Canvas()->FillRect({0, 0, 40, 20});
    vcl::TFont font;
    font.SetName("Test Box");
    font.SetColor(gdi::clBlack);
    TLMD3DCaption effect;
    effect.SetStyle(tdExtrudeEnh);
    effect.SetDepth(1, 2); // shadow clBtnShadow (128,128,128) to light clBtnHighlight (255,255,255)
    text.Render3D(bmp.Canvas(), {0, 0, 40, 20}, {0, 0}, &font, gdi::clWhite, true, false, &effect, {dtEnabled});
    // The first copy is step 1 of 2 of the blend; a blend of the system colours' raw values would be a dark red.
    int black = 0, blend = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const gdi::COLORREF c = bmp.Handle()->GetPixel(x, y);
            black += c == gdi::ColorToRGB(gdi::clBlack);
            // Halfway from 128 to 255 is 128 + 127 * 1 / 2 = 191 in whole numbers. The far end of
            // the blend, 255, is white like the ground and could not be told from it, so only the
            // halfway colour is counted.
            blend += c == gdi::RGB(191, 191, 191);
            // Only three exact colours may appear, so a smoothed letter edge or a wrong blend step
            // fails here with its position.
            if (c != gdi::ColorToRGB(gdi::clBlack) && c != gdi::RGB(191, 191, 191)) {
                ASSERT_EQ(c, gdi::ColorToRGB(gdi::clWhite)) << x << "," << y;
            }
        }
    EXPECT_GT(black, 0) << "the face";
    EXPECT_GT(blend, 0) << "the extruded copy";
}

TEST_F(TextButtonTest, CalculatingLaysOutCaptionGlyphAndArrowWithoutDrawing) {
    TLMDTextObject text;
    text.Parse("AB\n");
    vcl::TBitmap bmp(100, 40, vcl::pf24bit);
    bmp.Canvas()->Brush()->SetColor(gdi::clWhite);
    bmp.Canvas()->FillRect({0, 0, 100, 40});
    vcl::TFont font;
    font.SetName("Test Box");
    vcl::TBitmap glyph(10, 8, vcl::pf24bit);
    TLMDButtonLayout layout;
    layout.SetArrow(true);
    struct Case {
        TLMDTextArrange arrange;
        TLMDArrowPosition arrow;
    };
    // Measured once in the same rectangle and with the same font, as the width each arrangement
    // must give the text.
    const gdi::TRect size = text.GetClientRect(bmp.Canvas(), {0, 0, 100, 40}, &font, false, true);
    for (Case c : {Case{taLeft, apRightText}, Case{taRight, apRightText}, Case{taTop, apLeftGlyph},
                   Case{taBottom, apRightGlyph}}) {
        SCOPED_TRACE(static_cast<int>(c.arrange));
        layout.SetAlignText2Glyph(c.arrange);
        layout.SetArrowPosition(c.arrow);
        // dtCalculate makes the drawing call return its boxes without painting; the loop at the
        // end of the test checks that the bitmap is still white.
        TLMDTextLayoutResult r =
            text.Render(bmp.Canvas(), nullptr, &font, {0, 0, 100, 40}, glyph.Canvas(), {0, 0, 10, 8}, gdi::clWhite,
                        gdi::clWhite, &layout, false, true, true, {dtEnabled, dtCalculate});
        // The block is centred in the rectangle.
        EXPECT_LE(std::abs(r.All.Left + r.All.Right - 100), 1) << r.All.Left << ".." << r.All.Right;
        // The tolerance of one is for odd sizes: a block 11 high in 40 can lie from 14 to 25, and
        // 14 + 25 is 39.
        EXPECT_LE(std::abs(r.All.Top + r.All.Bottom - 40), 1) << r.All.Top << ".." << r.All.Bottom;
        EXPECT_EQ(r.Text.Width(), size.Width()) << "the text keeps its width";
        EXPECT_EQ(r.Glyph.Width(), 10);
        const bool sideBySide = c.arrange == taLeft || c.arrange == taRight;
        // IntersectRect needs a place for the overlap; only its result is used.
        gdi::TRect common;
        if (sideBySide) {
            EXPECT_FALSE(gdi::IntersectRect(common, r.Text, r.Glyph)) << "side by side";
        }
        // The arrangement names the side on which the text stands: taLeft puts the text left of
        // the glyph, taTop puts it above.
        if (c.arrange == taLeft) {
            EXPECT_LE(r.Text.Right, r.Glyph.Left) << "the glyph after the text";
        }
        if (c.arrange == taRight) {
            EXPECT_LE(r.Glyph.Right, r.Text.Left) << "the text after the glyph";
        }
        if (c.arrange == taTop) {
            EXPECT_LE(r.Text.Bottom, r.Glyph.Top) << "the glyph under the text";
        }
        if (c.arrange == taBottom) {
            EXPECT_LE(r.Glyph.Bottom, r.Text.Top) << "the text under the glyph";
        }
    }
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(bmp.Handle()->GetPixel(x, y), gdi::ColorToRGB(gdi::clWhite));
}

TEST_F(TextButtonTest, AnEnabledCaptionIsDrawnOnceInTheFontColourADisabledOneSunkenAndGrey) {
    ShowTextButtons();
    t->SetText("AB");
    t->Font()->SetColor(gdi::clMaroon);
    app.pump();
    const gdi::TRect maroon = BoxOf(t, gdi::clMaroon);
    EXPECT_FALSE(gdi::IsRectEmpty(maroon));
    EXPECT_TRUE(gdi::IsRectEmpty(BoxOf(t, gdi::clGrayText)));
    // Centred in the face.
    EXPECT_LE(std::abs((maroon.Left + maroon.Right) - t->Width()), 3) << maroon.Left << ".." << maroon.Right;

    t->SetEnabled(false);
    app.pump();
    EXPECT_TRUE(gdi::IsRectEmpty(BoxOf(t, gdi::clMaroon)));
    const gdi::TRect grey = BoxOf(t, gdi::clGrayText);
    const gdi::TRect light = BoxOf(t, gdi::clBtnHighlight);
    ASSERT_FALSE(gdi::IsRectEmpty(grey));
    // The light copy lies one pixel right of and below the grey face (the frame's highlight is outside the box).
    EXPECT_EQ(grey.Right + 1, light.Right);
    // Only right and bottom edges are compared, because the grey face is drawn over the light copy
    // and may cover part of its left and top.
    EXPECT_EQ(grey.Bottom + 1, light.Bottom);
}

TEST_F(TextButtonTest, ACaptionWiderThanTheFaceWrapsBetweenWords) {
    ShowTextButtons();
    t->SetText("AAAA BBBB CCCC");
    t->Font()->SetColor(gdi::clMaroon);
    // Wide enough for all three words, so the first box measures the height of a single line.
    t->SetWidth(200);
    app.pump();
    const gdi::TRect oneLine = BoxOf(t, gdi::clMaroon);
    t->SetWidth(40);
    t->SetHeight(60);
    app.pump();
    const gdi::TRect wrapped = BoxOf(t, gdi::clMaroon);
    EXPECT_GT(wrapped.Height(), 2 * oneLine.Height()) << "three lines";
    // A letter advances by 6 and its last 2 columns are gap, so four letters cover 4 * 6 - 2 = 22
    // pixels. A narrower box would mean a word was split.
    EXPECT_GE(wrapped.Width(), 4 * 6 - 2) << "a word stays whole";
    // Two words on one line would need at least 8 * 6 - 2 = 46 pixels even without the space, so
    // this limit also shows that each line holds one word.
    EXPECT_LE(wrapped.Width(), 36);
}

TEST_F(TextButtonTest, TheGlyphOfTheStateIsDrawnBesideTheCaption) {
    ShowTextButtons();
    vcl::TBitmap picture(8, 8, vcl::pf24bit);
    picture.Canvas()->Brush()->SetColor(gdi::clOlive);
    picture.Canvas()->FillRect({0, 0, 8, 8});
    picture.Canvas()->Brush()->SetColor(gdi::clBlue);
    // This leaves an olive rim one pixel wide around a blue square of 6 by 6. The rim covers all
    // four corners and stands for the transparent colour.
    picture.Canvas()->FillRect({1, 1, 7, 7});
    t->SetGlyph(&picture);
    t->SetText("A");
    app.pump();
    const gdi::TRect blue = BoxOf(t, gdi::clBlue);
    EXPECT_EQ(blue.Width(), 6);
    EXPECT_EQ(blue.Height(), 6);
    EXPECT_TRUE(gdi::IsRectEmpty(BoxOf(t, gdi::clOlive))) << "the transparent colour shows the face";
    // Disabled: the derived disabled image, no blue.
    t->SetEnabled(false);
    app.pump();
    EXPECT_TRUE(gdi::IsRectEmpty(BoxOf(t, gdi::clBlue)));
}

// A parser of one paragraph whose only piece is a link to "target".
class TextButton_LinkParser : public TLMDParser {
    // Gives the class the name under which SetParserClass finds it once it is registered.
    VCL_CLASS(TextButton_LinkParser, TLMDParser)
public:
    TextButton_LinkParser() : TLMDParser(LexClassOf<TLMDPlainTextLex>()) {}
    TLMDLexClass GetLexClass() const override { return LexClassOf<TLMDPlainTextLex>(); }
    // The stream is not read, so whatever text is parsed the document is the same. A document
    // reading "LINK" therefore proves that this parser made it.
    TLMDParsedTextList* Parse(rtl::TStream&, const TLMDGraphicErrorEvent&, const TLMDGetVariableEvent&,
                              const TLMDEmbdControlEvent&, const TLMDRepeatEvent&) override {
        auto* root = new TLMDParsedTextList(nullptr);
        // Each node is told its parent when it is made and is then also added to that parent's
        // list. Both steps are needed for the tree to be walked from the root.
        auto* para = new TLMDParagraph(root);
        root->AddSubitem(para);
        auto* text = new TLMDText("LINK", para);
        text->IsLink = true;
        // The link differs from the visible "LINK", so the click test can tell which of the two
        // reaches the handler.
        text->Link = "target";
        para->AddSubitem(text);
        return root;
    }
};

TEST_F(TextButtonTest, ALinkUnderTheMouseShowsTheHandAndClicksThrough) {
    // Registration comes before SetParserClass, which ignores a name it does not know. It outlasts
    // the objects of the test, hence the UnregisterParser at the end; the checks in between are
    // EXPECTs, so that a failed one does not skip it.
    RegisterParser(ParserClassOf<TextButton_LinkParser>(), {"LNK"}, false);
    ShowTextButtons();
    TLMDTextObject text(t, t);
    text.SetParserClass("TextButton_LinkParser");
    text.Parse("x");
    std::vector<std::string> clicked;
    text.OnLinkClick = [&](vcl::TMouseButton, vcl::TShiftState, const std::string& link) { clicked.push_back(link); };
    vcl::TFont font;
    font.SetName("Test Box");
    vcl::TBitmap bmp(75, 25, vcl::pf24bit);
    // Drawn from the corner (0, 0), the four letters lie over (2, 2) but end far short of (70,
    // 20), the two points used below.
    text.Render(bmp.Canvas(), {0, 0, 75, 25}, {0, 0}, &font, gdi::clWhite, false, true);
    text.MouseMove(t, {}, 2, 2, false, true, &font, bmp.Canvas());
    EXPECT_EQ(t->Cursor(), vcl::crHandPoint);
    text.MouseDown(t, vcl::mbLeft, {}, 2, 2, false, true, &font, bmp.Canvas());
    EXPECT_EQ(clicked, std::vector<std::string>{"target"});
    // Leaving the link must give the cursor back, and the press that follows must not add a second
    // entry.
    text.MouseMove(t, {}, 70, 20, false, true, &font, bmp.Canvas());
    EXPECT_EQ(t->Cursor(), vcl::crDefault);
    text.MouseDown(t, vcl::mbLeft, {}, 70, 20, false, true, &font, bmp.Canvas());
    EXPECT_EQ(clicked.size(), 1u);
    UnregisterParser(ParserClassOf<TextButton_LinkParser>());
}

TEST_F(TextButtonTest, TheCaptionEffectDrawsItsLightAndShadowCopiesWhereTheStyleSays) {
    struct Case {
        TLMDThreeDStyle style;
        // The sign gives the side, plus for right and minus for left. The size is the depth set
        // below, 1 for the light copy and 2 for the shadow.
        int light, shadow; // offset of the copy's pixels from the face's, 0 for none
    };
    const Case cases[] = {
        {tdNone, 0, 0},   {tdSunken, 1, 0},        {tdRaised, -1, 0},
        {tdShadow, 0, 2}, {tdSunkenShadow, 1, -2}, {tdRaisedShadow, -1, 2},
    };
    // The offset of one colour's pixels from the face's: from the right edges when they lie right of the face, else
    // from the left edges (a copy drawn first is partly covered by the face).
    auto offset = [](const gdi::TRect& copy, const gdi::TRect& face) {
        // A colour that was not drawn counts as offset 0, which is how the table writes a copy the
        // style does not have.
        if (gdi::IsRectEmpty(copy)) return 0;
        // Against a face from 10 to 20, a copy from 11 to 21 gives 21 - 20 = 1 and one from 9 to
        // 19 gives -1. The left edges decide only when the right ones are equal.
        return copy.Right != face.Right ? copy.Right - face.Right : copy.Left - face.Left;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        // Run again for every case, so that t and all its settings start afresh and nothing
        // carries over from the style before.
        ShowTextButtons();
        t->SetText("HH");
        t->Font()->SetColor(gdi::clRed);
        // Index 0 is the light copy and index 1 the shadow, for the colours and the depths alike.
        t->FontFX()->SetColor(0, gdi::clYellow);
        t->FontFX()->SetColor(1, gdi::clBlue);
        t->FontFX()->SetDepth(0, 1);
        t->FontFX()->SetDepth(1, 2);
        t->FontFX()->SetStyle(c.style);
        app.pump();
        const gdi::TRect face = BoxOf(t, gdi::clRed);
        ASSERT_FALSE(gdi::IsRectEmpty(face));
        EXPECT_EQ(offset(BoxOf(t, gdi::clYellow), face), c.light);
        EXPECT_EQ(offset(BoxOf(t, gdi::clBlue), face), c.shadow);
    }
}

TEST_F(TextButtonTest, ATurnedCaptionIsDrawnTurnedFromItsStartPoint) {
    ShowTextButtons();
    t->SetBounds(100, 8, 60, 90); // clear of the check box
    t->SetText("HH HH");
    t->Font()->SetColor(gdi::clRed);
    app.pump();
    const gdi::TRect flat = BoxOf(t, gdi::clRed);
    // The comparisons below swap width and height, which would prove nothing for a caption as high
    // as it is wide.
    ASSERT_GT(flat.Width(), flat.Height());
    struct Case {
        // The text turns about its start point and so leaves its unturned box; the position moves
        // the start to bring it back over the button. At 180 degrees the line runs to the left, so
        // it starts 30 to the right and 13 down.
        int angle, posX, posY;
    } cases[] = {{90, 0, 0}, {270, 10, 0}, {180, 30, 13}}; // from the corner of the caption's unturned box
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        t->FontFX()->SetAngle(c.angle);
        t->FontFX()->SetPosXY(c.posX, c.posY);
        app.pump();
        const gdi::TRect turned = BoxOf(t, gdi::clRed);
        ASSERT_FALSE(gdi::IsRectEmpty(turned)) << "drawn, not clipped away";
        // A half turn keeps width and height, a quarter turn exchanges them.
        if (c.angle == 180) {
            EXPECT_EQ(turned.Width(), flat.Width()) << "both words, upside down on one line";
            EXPECT_EQ(turned.Height(), flat.Height());
        } else {
            EXPECT_EQ(turned.Height(), flat.Width()) << "both words, one above the other along the turned line";
            EXPECT_EQ(turned.Width(), flat.Height());
        }
        {
            gdi::Bitmap picture(t->Width() * 4, t->Height() * 4, 32);
            const gdi::TRect r = InSurface(t);
            for (int y = 0; y < picture.Height(); ++y)
                for (int x = 0; x < picture.Width(); ++x)
                    picture.SetPixel(x, y, surface().GetPixel(r.Left + x / 4, r.Top + y / 4));
            // The angle is part of the name, so the three pictures do not overwrite each other.
            gdi::testing::SaveTestPng(picture, "text_button_turned_caption_" + std::to_string(c.angle));
        }
    }
}

TEST_F(TextButtonTest, ANewParserParsesTheCaptionAgainAndAssigningCopiesTheParserAndTheArrow) {
    RegisterParser(ParserClassOf<TextButton_LinkParser>(), {"LNK"}, false);
    ShowTextButtons();
    TLMDTextObject settings;
    settings.SetParserClass("TextButton_LinkParser");
    settings.SetArrowEnabled(false);
    t->SetTextSettings(&settings);
    EXPECT_EQ(t->TextSettings()->ParserClass(), "TextButton_LinkParser");
    EXPECT_FALSE(t->TextSettings()->ArrowEnabled());
    // Nobody sets the caption again and settings never parsed anything, so this text can only come
    // from the button parsing its caption anew.
    EXPECT_EQ(TextButton_Pieces(t->TextSettings()->Document()), "LINK") << "the caption parsed by the new parser";
    UnregisterParser(ParserClassOf<TextButton_LinkParser>());

    // Lines of a string list are parsed as one text.
    TLMDTextObject lines;
    rtl::TStringList list{"one", "two"};
    lines.Parse(list);
    // Just the seven characters of "one/two" are compared; what the end of the last line may add
    // to the document is left open.
    EXPECT_EQ(TextButton_Pieces(lines.Document()).substr(0, 7), "one/two");
}

TEST(LMDMemoryStream, ReadsAtMostTheBytesLeftAndNothingPastTheEnd) {
    const std::string text = "abcdef";
    TLMDMemoryStream stream;
    stream.SetPointer(text.data(), static_cast<int64_t>(text.size()));
    // Eight bytes, so that the request for 8 below fits even if the stream were to deliver all of
    // them.
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_EQ(stream.Read(buffer, 8), 2) << "only what is left";
    // The second read starts again at the front of the buffer, which now holds "efcd", so only the
    // two bytes it reported are compared.
    EXPECT_EQ(std::string(buffer, 2), "ef");
    EXPECT_EQ(stream.Read(buffer, 1), 0) << "at the end";
    // Two back from the end of six bytes is position 4, the e.
    EXPECT_EQ(stream.Seek(-2, rtl::TSeekOrigin::soEnd), 4);
    EXPECT_EQ(stream.Read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], 'e');
    // The read before left the position at 5, and 5 - 10 is -5: Seek does not stop at the start,
    // so Read has to refuse a negative position itself.
    EXPECT_EQ(stream.Seek(-10, rtl::TSeekOrigin::soCurrent), -5);
    EXPECT_EQ(stream.Read(buffer, 1), 0) << "before the start";
    // Nothing is accepted for writing, and the last check shows that the source text was not
    // changed.
    EXPECT_EQ(stream.Write("x", 1), 0);
    EXPECT_EQ(text, "abcdef");
}

} // namespace
} // namespace choice_test
