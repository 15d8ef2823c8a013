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

} // namespace
} // namespace choice_test
