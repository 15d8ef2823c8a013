// A text button whose caption is HTML: the text object finds the HTML parser through the registry by its class name
// (or by the extension "HTML"), and the face shows the caption's bold black and red words.
#include "ButtonTestSupport.h"

#include "controls/LMDHTMLParser.h"
#include "controls/LMDText.h"

namespace choice_test {
namespace {

const std::string kHTMLButton = ChoiceForm(200, 80, R"(  object T: TLMDTextButton
    Left = 8
    Top = 8
    Width = 120
    Height = 30
    Caption = '<b>Go</b> <font color=red>on</font>'
    ButtonStyle = ubsDelphi
    CtlXP = False
    TextSettings.ParserClass = 'TLMDHTMLParser'
  end
)");

class HTMLTextButtonTest : public ButtonTest {};

TEST_F(HTMLTextButtonTest, TheRegistryFindsTheHTMLParser) {
    EXPECT_EQ(GetParser("HTML"), ParserClassOf<TLMDHTMLParser>());
    EXPECT_EQ(GetParser("htm"), ParserClassOf<TLMDHTMLParser>());
    EXPECT_EQ(FindParserClass("tlmdhtmlparser"), ParserClassOf<TLMDHTMLParser>());
}

TEST_F(HTMLTextButtonTest, TheFaceShowsTheCaptionsMarkup) {
    Show(kHTMLButton);
    auto* t = Find<TLMDTextButton>("T");
    ASSERT_EQ(t->TextSettings()->ParserClass(), "TLMDHTMLParser");
    TLMDParsedTextList* doc = t->TextSettings()->Document();
    ASSERT_NE(doc, nullptr);
    auto* paragraph = dynamic_cast<TLMDParagraph*>(doc->GetSubItem(0));
    ASSERT_NE(paragraph, nullptr);
    TLMDText *go = nullptr, *on = nullptr;
    std::string pieces;
    for (int i = 0; i < paragraph->GetCount(); ++i)
        if (auto* text = dynamic_cast<TLMDText*>(paragraph->GetSubItem(i))) {
            pieces += "'" + text->Text + "'";
            if (text->Text == "Go") go = text;
            if (text->Text == "on") on = text;
        }
    ASSERT_NE(go, nullptr) << pieces;
    ASSERT_NE(on, nullptr) << pieces;
    EXPECT_TRUE(go->Style.Contains(vcl::fsBold));
    EXPECT_EQ(on->Text, "on");
    EXPECT_EQ(on->Color, gdi::clRed);
    SavePng(t, "html_text_button", 4);
    // The black word stands left of the red one, both on the face's middle line.
    const gdi::TRect black = BoxOf(t, gdi::clBlack), red = BoxOf(t, gdi::clRed);
    EXPECT_GT(black.Width(), 0);
    EXPECT_GT(red.Width(), 0);
    EXPECT_LT(black.Right, red.Left);
    EXPECT_LT(std::abs((black.Top + black.Bottom) - (red.Top + red.Bottom)), 4);
}

// A caption written by hand: a "<" in its text and a font around two paragraphs that leaves out their end tags. The
// black line stands above the red paragraphs, which stand one below the other.
TEST_F(HTMLTextButtonTest, TheFaceShowsAHandWrittenCaptionLineByLine) {
    Show(ChoiceForm(200, 160, R"(  object T: TLMDTextButton
    Left = 8
    Top = 8
    Width = 160
    Height = 90
    Caption = '<p>if a < b</p><font color=red><p>one<p>two</font>'
    ButtonStyle = ubsDelphi
    CtlXP = False
    TextSettings.ParserClass = 'TLMDHTMLParser'
  end
)"));
    auto* t = Find<TLMDTextButton>("T");
    SavePng(t, "html_text_button_hand_written", 4);
    const gdi::TRect black = BoxOf(t, gdi::clBlack), red = BoxOf(t, gdi::clRed);
    ASSERT_GT(black.Width(), 0);
    ASSERT_GT(red.Width(), 0);
    EXPECT_LE(black.Bottom, red.Top) << "the black line stands above the red ones";
    // The rows of the face that hold red: two runs, one for each paragraph.
    int runs = 0;
    bool in = false;
    for (int y = red.Top; y < red.Bottom; ++y) {
        bool any = false;
        for (int x = red.Left; x < red.Right && !any; ++x) any = PixelAt(t, {x, y}) == gdi::ColorToRGB(gdi::clRed);
        runs += any && !in;
        in = any;
    }
    EXPECT_EQ(runs, 2);
    // "if a < b" stands whole on its line, half as wide again as "one" at the least.
    EXPECT_GT(black.Width(), 3 * (red.Width()) / 2);
}

} // namespace
} // namespace choice_test
