// The single-line edit: a pick-field form like the ticket window's driven by typed keys (two-digit fields that move
// on at the second digit, Enter as Tab, red under the mouse), password display, sideways scrolling of a long
// condition text with the caret at both ends (also aligned right or centred, and back to the alignment once the text
// fits), point-to-position on the fixed test font and on a proportional font, the caret of a right-aligned empty edit,
// auto size, the custom-button strip, and pictures of the looks.
#include "EditTestSupport.h"

#include "controls/LMD3DCaption.h"
#include "controls/LMDCustomEdit.h"
#include "controls/LMDSpecialButton.h"
#include "controls/LMDSpeedButton.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Caret.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/StdControls.h"

#include <functional>

namespace bases_test {
namespace {

class CustomEditTest : public EditTest {
protected:
    CustomEditTest() { RegisterClasses<TLMDEdit>(); }

    // A form with edits E1 .. En (Extra lines go into every edit), 120 pixels wide, in a row.
    void ShowForm(int Count, const std::string& Extra = "", int Width = 120) {
        std::string d =
            "object F: TBasesForm\n  Left = 40\n  Top = 40\n  Width = " + std::to_string(Count * (Width + 10) + 20) +
            "\n  Height = 80\n  Font.Name = 'Test Box'\n";
        for (int i = 1; i <= Count; ++i) {
            d += "  object E" + std::to_string(i) +
                 ": TLMDEdit\n    Left = " + std::to_string(8 + (i - 1) * (Width + 10)) +
                 "\n    Top = 8\n    Width = " + std::to_string(Width) +
                 "\n    Height = 21\n    TabOrder = " + std::to_string(i - 1) + "\n" + Extra + "  end\n";
        }
        d += "end\n";
        Show(d);
        edits.clear();
        for (int i = 1; i <= Count; ++i) edits.push_back(Find<TLMDEdit>("E" + std::to_string(i)));
    }
    TLMDEdit* E(int I) { return edits[I - 1]; }
    wm::TPoint Caret() {
        wm::TPoint p{};
        wm::GetCaretPos(&p);
        return p;
    }
    // The character position a click at client x of an edit gives.
    int ClickAt(TLMDEdit* Edit, int X) {
        app.advance(1000); // no double-click with the click before
        input.click(Edit->Handle(), {X, Edit->Height() / 2});
        app.pump();
        return Edit->CursorPos();
    }

    std::vector<TLMDEdit*> edits;
};

TEST_F(CustomEditTest, APickFieldFormMovesOnAtTheSecondDigitTakesEnterAsTabAndTurnsRedUnderTheMouse) {
    ShowForm(3, "    MaxLength = 2\n    Font.Style = [fsBold]\n    Font3D.Style = tdSunken\n");
    for (TLMDEdit* e : edits) {
        EXPECT_EQ(e->ClassName(), "TLMDEdit");
        e->OnKeyPress = [this, e](TObject*, char32_t& key) {
            if (key >= '0' && key <= '9' && e->GetLength() == 1) form()->SelectNext(e, true, true);
        };
        e->OnKeyDown = [this, e](TObject*, uint16_t& key, TShiftState) {
            if (key == wm::VK_RETURN) {
                key = 0;
                form()->SelectNext(e, true, true);
            }
        };
        e->OnMouseEnter = [e](TObject*) { e->Font()->SetColor(gdi::clRed); };
        e->OnMouseExit = [e](TObject*) { e->Font()->SetColor(gdi::clWindowText); };
    }
    Focus(E(1));
    Type("42");
    EXPECT_EQ(E(1)->GetText(), "42") << "the second digit goes into the field it was typed in";
    EXPECT_TRUE(E(2)->Focused());
    Type("7");
    Tap(wm::VK_RETURN);
    EXPECT_EQ(E(2)->GetText(), "7");
    EXPECT_TRUE(E(3)->Focused());
    Type("123");
    EXPECT_EQ(E(3)->GetText(), "12") << "MaxLength 2";

    input.moveTo(E(2)->Handle(), {5, 5});
    app.pump();
    EXPECT_EQ(E(2)->Font()->Color(), gdi::clRed);
    input.moveTo(E(3)->Handle(), {5, 5});
    app.pump();
    EXPECT_EQ(E(2)->Font()->Color(), gdi::clWindowText);
    EXPECT_EQ(E(3)->Font()->Color(), gdi::clRed);

    // The program selects the two digits of a field it fills.
    E(1)->SetText("17");
    E(1)->SetInteger(2, 2);
    EXPECT_EQ(E(1)->GetSelText(), "17");
}

TEST_F(CustomEditTest, APasswordEditShowsItsCharacterKeepsTheTextAndRefusesTheClipboard) {
    ShowForm(1, "    PasswordChar = '*'\n");
    E(1)->SetText("abcd");
    EXPECT_EQ(E(1)->DisplayText(), "****");
    EXPECT_EQ(E(1)->GetText(), "abcd");
    EXPECT_EQ(E(1)->Perform(wm::EM_GETPASSWORDCHAR, 0, 0), '*');
    Clipboard()->SetAsText("keep");
    Focus(E(1));
    E(1)->SelectAll();
    Chord({wm::VK_CONTROL, 'C'});
    Chord({wm::VK_CONTROL, 'X'});
    EXPECT_EQ(Clipboard()->AsText(), "keep");
    EXPECT_EQ(E(1)->GetText(), "abcd");
    Chord({wm::VK_CONTROL, 'V'});
    EXPECT_EQ(E(1)->GetText(), "abcd");
    E(1)->Perform(wm::EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_EQ(E(1)->DisplayText(), "abcd");
}

TEST_F(CustomEditTest, ThePasswordCharacterGoesThroughADescriptionAsItself) {
    struct Case {
        const char* stored; // as the description holds it
        char32_t shown;
        const char* written;
    } cases[] = {
        {"'*'", U'*', "PasswordChar = '*'"},
        {"#9679", U'\u25CF', "PasswordChar = '\u25CF'"},
        {"'\u00B7'", U'\u00B7', "PasswordChar = '\u00B7'"},
        {"#0", 0, "PasswordChar = #0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ShowForm(1, std::string("    PasswordChar = ") + c.stored + "\n");
        EXPECT_EQ(E(1)->PasswordChar(), c.shown);
        const std::string written = WriteComponentDescription(form());
        EXPECT_NE(written.find(c.written), std::string::npos) << written;
        Show(written);
        EXPECT_EQ(Find<TLMDEdit>("E1")->PasswordChar(), c.shown) << "read back";
    }
}

TEST_F(CustomEditTest, ALongConditionScrollsToKeepTheCaretInsideTheTextAtBothEnds) {
    ShowForm(1, "    MaxLength = 102400\n");
    TLMDEdit* e = E(1);
    const gdi::TRect t = e->TextRect();
    e->SetText(std::string(200, 'x'));
    Focus(e);
    EXPECT_EQ(e->ScrollOffset(), 0);
    Tap(wm::VK_END);
    EXPECT_GT(e->ScrollOffset(), 0);
    EXPECT_GE(Caret().X, t.Left);
    EXPECT_LE(Caret().X, t.Right + 1);
    // Typing at the end keeps the caret inside.
    Type("yz");
    EXPECT_LE(Caret().X, t.Right + 1);
    EXPECT_GE(Caret().X, t.Left);
    Tap(wm::VK_HOME);
    EXPECT_EQ(e->ScrollOffset(), 0);
    EXPECT_EQ(Caret().X, t.Left);
    // Typing past the right edge of an empty field scrolls it too.
    e->SetText("");
    Type(std::string(40, 'a'));
    EXPECT_GT(e->ScrollOffset(), 0);
    EXPECT_LE(Caret().X, t.Right + 1);
}

TEST_F(CustomEditTest, ALongTextAlignedRightOrCentredCanBeReadFromItsStart) {
    // Wider than the edit, the text scrolls as a left-aligned one does: Home shows its first character with the caret
    // inside, as the left-aligned E1 shows it, and a click finds the character it shows.
    ShowForm(4, "    MaxLength = 102400\n");
    E(2)->SetAlignment(taRightJustify);
    E(3)->SetAlignment(taCenter);
    std::string text;
    for (int i = 0; i < 20; ++i) text += "0123456789";
    const gdi::TRect t = E(1)->TextRect();
    for (int i : {1, 2, 3}) E(i)->SetText(text);
    for (int i : {2, 3}) {
        SCOPED_TRACE(i == 2 ? "right" : "centred");
        TLMDEdit* e = E(i);
        Focus(e);
        Tap(wm::VK_END);
        EXPECT_GE(Caret().X, t.Left);
        EXPECT_LE(Caret().X, t.Right + 1);
        Tap(wm::VK_HOME);
        EXPECT_EQ(Caret().X, t.Left);
        EXPECT_EQ(ClickAt(e, t.Left + 6 + 4), 3) << "on the right half of the second character";
        Focus(E(4));
        e->Repaint();
        E(1)->Repaint();
        const gdi::TRect a = WindowInSurface(E(1)), b = WindowInSurface(e);
        int differences = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                differences += surface().GetPixel(a.Left + x, a.Top + y) != surface().GetPixel(b.Left + x, b.Top + y);
        EXPECT_EQ(differences, 0);
    }
}

TEST_F(CustomEditTest, AnAlignedTextThatFitsAgainStandsWhereItsAlignmentPutsItWithTheCaretAtIt) {
    // Wider than the edit, a right-aligned or centred text scrolls; once an edit makes it fit again, it goes back to
    // its alignment, unscrolled: it is drawn there, the caret stands after its last character and a click on its
    // second character's right half puts the caret after that character. E2, below, takes the focus for the picture.
    std::string digits;
    for (int i = 0; i < 20; ++i) digits += "0123456789";
    struct Case {
        const char* name;
        std::string text;           // before
        std::function<void()> edit; // run with the caret at the end
        const char* after;
    };
    const Case cases[] = {
        {"typing over a selection", digits,
         [this] {
             Chord({wm::VK_CONTROL, 'A'});
             Type("42");
         },
         "42"},
        {"backspace", digits.substr(0, 25),
         [this] {
             for (int i = 0; i < 15; ++i) Tap(wm::VK_BACK);
         },
         "0123456789"},
        {"paste over a selection", digits,
         [this] {
             Clipboard()->SetAsText("4711");
             Chord({wm::VK_CONTROL, 'A'});
             Chord({wm::VK_CONTROL, 'V'});
         },
         "4711"},
        {"undo", "0123456789",
         [this] {
             Clipboard()->SetAsText(std::string(20, '7'));
             Chord({wm::VK_CONTROL, 'V'});
             E(1)->Undo();
         },
         "0123456789"},
        {"a wider edit", digits.substr(0, 25), [this] { E(1)->SetWidth(200); }, "0123456789012345678901234"},
    };
    for (TAlignment alignment : {taRightJustify, taCenter})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(alignment == taCenter ? "centred, " : "right, ") + c.name);
            ShowForm(2, "    MaxLength = 102400\n");
            E(2)->SetTop(40);
            TLMDEdit* e = E(1);
            e->SetAlignment(alignment);
            e->SetText(c.text);
            Focus(e);
            Tap(wm::VK_END);
            c.edit();
            app.pump();
            ASSERT_EQ(e->GetText(), c.after);
            const gdi::TRect t = e->TextRect();
            const int w = 6 * static_cast<int>(std::string(c.after).size());
            const int left = alignment == taRightJustify ? t.Right - w : t.Left + (t.Width() - w) / 2;
            EXPECT_EQ(e->ScrollOffset(), 0);
            EXPECT_EQ(Caret().X, left + w);
            EXPECT_EQ(ClickAt(e, left + 6 + 4), 3);
            // A character of the test font inks columns 1..4 of its 6.
            Focus(E(2));
            e->Repaint();
            const gdi::TRect window = WindowInSurface(e);
            const int border = (e->Width() - e->ClientWidth()) / 2;
            int first = INT32_MAX, last = INT32_MIN;
            for (int y = t.Top; y < t.Bottom; ++y)
                for (int x = 0; x < e->ClientWidth(); ++x)
                    if (surface().GetPixel(window.Left + border + x, window.Top + border + y) !=
                        gdi::ColorToRGB(gdi::clWindow)) {
                        first = std::min(first, x);
                        last = std::max(last, x);
                    }
            EXPECT_EQ(first, left + 1);
            EXPECT_EQ(last, left + w - 2);
        }
}

TEST_F(CustomEditTest, ALongTextScrolledFarShowsTheSameAsAShortOneAtTheSamePlaceOfItsPattern) {
    // A long text draws only the characters that show; the picture must not differ from drawing them all. The
    // pattern repeats every 10 characters (60 pixels of the test font), so both edits show the same pixels. A third
    // edit holds the focus, so that neither of the two shows it.
    ShowForm(3, "    MaxLength = 102400\n");
    Focus(E(3));
    std::string pattern = "0123456789", longText, shortText;
    for (int i = 0; i < 1000; ++i) longText += pattern;
    for (int i = 0; i < 20; ++i) shortText += pattern;
    E(1)->SetText(longText);
    E(2)->SetText(shortText);
    for (int shift : {0, 1, 3, 5}) {
        E(1)->SetScrollOffset(60 * 900 + shift);
        E(2)->SetScrollOffset(60 + shift);
        E(1)->Repaint();
        E(2)->Repaint();
        const gdi::TRect a = WindowInSurface(E(1)), b = WindowInSurface(E(2));
        int differences = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                differences += surface().GetPixel(a.Left + x, a.Top + y) != surface().GetPixel(b.Left + x, b.Top + y);
        EXPECT_EQ(differences, 0) << "shift " << shift;
    }
}

TEST_F(CustomEditTest, ANewTextSetWhileScrolledAndUnfocusedIsShownFromItsStart) {
    ShowForm(2, "    MaxLength = 102400\n");
    Focus(E(1));
    E(1)->SetText(std::string(200, 'x'));
    Tap(wm::VK_END);
    ASSERT_GT(E(1)->ScrollOffset(), 0);
    Focus(E(2));
    E(1)->SetText("short");
    EXPECT_EQ(E(1)->ScrollOffset(), 0) << "an offset of the old text would draw the new one out of sight";
}

TEST_F(CustomEditTest, AClickPutsTheCaretBeforeTheCharacterWhoseMiddleItReaches) {
    ShowForm(1);
    TLMDEdit* e = E(1);
    e->SetText("abcd");
    Focus(e);
    const int L = e->TextRect().Left;
    struct Case {
        int x, pos;
    } cases[] = {{0, 1}, {L + 2, 1}, {L + 4, 2}, {L + 6 + 4, 3}, {L + 23, 5}, {e->Width() - 3, 5}};
    for (const Case& c : cases) EXPECT_EQ(ClickAt(e, c.x), c.pos) << "x " << c.x;
}

TEST_F(CustomEditTest, AClickOnAProportionalFontFindsTheCharacterByItsOwnWidth) {
    ShowForm(1, "    ParentFont = False\n    Font.Name = 'Liberation Sans'\n    Font.Height = -16\n", 200);
    TLMDEdit* e = E(1);
    e->SetText("iWiW");
    Focus(e);
    const int L = e->TextRect().Left;
    const int wi = e->RowWidth("i"), wW = e->RowWidth("W");
    ASSERT_GT(wW, wi + 4) << "the font must be proportional for this test";
    // Just right of the middle of the first W: after it; just left of it: before it.
    const int middle = L + wi + wW - wW / 2;
    EXPECT_EQ(ClickAt(e, middle + 1), 3);
    EXPECT_EQ(ClickAt(e, middle - 1), 2);
    // On the right half of the second i.
    EXPECT_EQ(ClickAt(e, L + e->RowWidth("iWi") - 1), 4);
}

TEST_F(CustomEditTest, CaretOfAnEmptyRightAlignedEditAndUpDownAsLeftRight) {
    ShowForm(2, "    Alignment = taRightJustify\n");
    Focus(E(1));
    EXPECT_EQ(Caret().X, E(1)->TextRect().Right + 1);
    Type("12");
    Tap(wm::VK_UP);
    EXPECT_EQ(E(1)->CursorPos(), 2);
    Tap(wm::VK_DOWN);
    EXPECT_EQ(E(1)->CursorPos(), 3);
    EXPECT_EQ(Caret().X, E(1)->TextRect().Right) << "after the text that ends at the right";
}

TEST_F(CustomEditTest, AutoSizeFollowsTheFontsRowHeight) {
    ShowForm(1);
    TLMDEdit* e = E(1);
    e->SetHeight(40);
    e->SetAutoSize(true);
    // The test font's row is 13 high: 13 * 5 / 4 + 5.
    EXPECT_EQ(e->Height(), 21);
    e->SetParentFont(false);
    e->Font()->SetName("Liberation Sans");
    e->Font()->SetHeight(-26);
    EXPECT_EQ(e->Height(), e->RowHeight("Qp") * 5 / 4 + 5);
    EXPECT_GT(e->Height(), 21);
}

TEST_F(CustomEditTest, CustomButtonsSitRightOfTheTextInsideTheBorderAndReportTheirClicks) {
    ShowForm(2);
    TLMDEdit* e = E(1);
    const gdi::TRect plain = e->TextRect();
    TLMDSpecialButton* first = e->CustomButtons()->Add();
    TLMDSpecialButton* second = e->CustomButtons()->Add();
    app.pump(); // the posted relayout
    EXPECT_EQ(e->TextRect().Width(), plain.Width() - 32);
    const gdi::TRect paint = e->PaintRect();
    for (int i = 0; i < 2; ++i) {
        TLMDSpeedButton* b = e->CustomButtons()->GetItem(i)->Button();
        EXPECT_EQ(b->Parent(), e);
        EXPECT_EQ(b->Left(), paint.Right + 1 + 16 * i);
        EXPECT_EQ(b->Width(), 16);
        EXPECT_EQ(b->Height(), paint.Height());
        EXPECT_LE(b->Left() + b->Width(), e->InnerRect().Right) << "inside the border";
        EXPECT_EQ(b->ButtonStyle(), ubsIntegrated);
    }
    EXPECT_EQ(second->Button()->Tag, 1);
    Log().clear();
    first->OnClick = [](TObject*, int index) { Log().push_back("item " + std::to_string(index)); };
    second->OnClick = [](TObject*, int index) { Log().push_back("item " + std::to_string(index)); };
    e->OnBtnClick = [second](TObject*, TObject* btn, int index) {
        Log().push_back("edit " + std::to_string(index) + (btn == second->Button() ? " button" : " other"));
    };
    TLMDSpeedButton* b = second->Button();
    input.click(e->Handle(), {b->Left() + 8, b->Top() + 8});
    app.pump();
    EXPECT_EQ(Log(), (Lines{"item 1", "edit 1 button"}));
    Log().clear();
    e->BtnClick(0);
    e->BtnClick(2);
    e->BtnClick(-1);
    EXPECT_EQ(Log(), (Lines{"item 0", "edit 0 other"}));
}

TEST_F(CustomEditTest, AnOlderDescriptionsCustomButtonStyleGivesTheStyleAndTheFirstButtonsThemeSwitch) {
    struct Case {
        const char* stored;
        TLMDUserButtonStyle style;
        bool firstXP;
    } cases[] = {{"ubsWinXP", ubsWin40, true}, {"ubsFlat", ubsFlat, false}, {"ubsWinXPCombo", ubsCombo, true}};
    for (const Case& c : cases) {
        ShowForm(1, "    CustomButtons = <\n      item\n      end\n      item\n      end>\n    CustomButtonStyle = " +
                        std::string(c.stored) + "\n");
        EXPECT_EQ(E(1)->CustomButtonsStyle(), c.style) << c.stored;
        EXPECT_EQ(E(1)->CustomButtons()->GetItem(0)->CtlXP(), c.firstXP) << c.stored;
        EXPECT_FALSE(E(1)->CustomButtons()->GetItem(1)->CtlXP()) << c.stored;
        const std::string written = WriteComponentDescription(form());
        EXPECT_EQ(written.find("CustomButtonStyle "), std::string::npos) << "read, never written";
    }
}

TEST_F(CustomEditTest, PicturesOfTheLooks) {
    ShowForm(4, "    MaxLength = 102400\n", 90);
    E(1)->SetText("42");
    E(1)->Font3D()->SetStyle(tdSunken);
    E(1)->Font()->SetStyle({fsBold});
    E(2)->SetPasswordChar('*');
    E(2)->SetText("secret");
    E(3)->CustomButtons()->Add()->SetCaption("x");
    E(3)->SetText("with button");
    E(4)->SetText("a selected part");
    Focus(E(4));
    E(4)->SetSelStart(3);
    E(4)->SetSelLength(8);
    app.pump();
    // The selection is filled in the highlight colour from the left of its first character.
    const gdi::TRect r = InSurface(E(4));
    const int border = (E(4)->Width() - E(4)->ClientWidth()) / 2;
    const int x = r.Left + border + E(4)->TextRect().Left + 2 * 6, y = r.Top + border + E(4)->TextRect().Top + 1;
    EXPECT_EQ(surface().GetPixel(x + 1, y), gdi::ColorToRGB(E(4)->HighlightBack()));
    EXPECT_EQ(surface().GetPixel(x - 2, y), gdi::ColorToRGB(gdi::clWindow));
    SavePng(form(), "custom_edit_looks", 3);
}

} // namespace
} // namespace bases_test
