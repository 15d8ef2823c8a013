// The masked edit: the edit-mask language (FormatMaskText, the edit text and Text of a mask, validation), typing
// and deleting over literal positions with the keys, the clipboard, ValidateEdit's error, and its pixels.
#include "StdCtrlsTestSupport.h"

#include "platform/gdi/testing/PixelGrid.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Mask.h"

namespace ctltest {
namespace {

// ---- the mask language ---------------------------------------------------------------------------------------

TEST(FormatMaskText, LaysValuesOutOverTheMask) {
    struct Case {
        const char* mask;
        const char* value;
        const char* text;
    } cases[] = {
        {"", "abc", "abc"},
        {"000;0;_", "12", "12 "},
        {"(999) 000-0000;0;_", "5551234567", "(555) 123-4567"},
        {"(999) 000-0000;0;_", "555", "(555)    -    "},
        {"(999) 000-0000;1;_", "(555) 123-4567", "(555) 123-4567"},
        {"(999) 000-0000;1;_", "(555) 123", "(555) 123-    "},
        {"99/99/0000;1;_", "3/7/2024", "3 /7 /2024"},
        {"(999) 000-0000", "(555) 123-4567", "(555) 123-4567"}, // literals saved when the field is absent
        {"!99/99/0000;1;_", "3/7/2024", " 3/ 7/2024"},          // right-aligned: blanks lead in each part
        {"99/99/0000;1;_", "12/31/2024", "12/31/2024"},
        {"99/99/0000;0;_", "12312024", "12/31/2024"},
        {"!999;0;_", "7", "  7"},
        {"00:00;0;*", "1230", "12:30"}, // ":" is the locale's time separator
        {"\\A\\;0;0;_", "5", "A;5"},    // escaped literals, an escaped field separator
        {">LL<ll;0;_", "abCD", "abCD"}, // FormatMaskText converts no case
        {"0_0;0;_", "12", "1 2"},       // "_" is a literal blank
        {"000;0;_", "12345", "123"},    // what does not fit is dropped
        {"CC:CC;0;_", "a：b", "a :b "}, // a character beyond ASCII takes no input position
    };
    for (const auto& c : cases) EXPECT_EQ(FormatMaskText(c.mask, c.value), c.text) << c.mask << " with " << c.value;
}

TEST(EditMaskLayout, ReadsTheThreeFieldsAndTheDirectives) {
    EditMaskLayout plain("000");
    EXPECT_TRUE(plain.SaveLiterals());
    EXPECT_EQ(plain.Blank(), '_');
    EditMaskLayout options("!>L0;0;*");
    EXPECT_FALSE(options.SaveLiterals());
    EXPECT_EQ(options.Blank(), '*');
    EXPECT_TRUE(options.RightAligned());
    EXPECT_EQ(options.Positions().size(), 2u);
    EXPECT_EQ(EditMaskLayout("0;1;").Blank(), '_'); // an empty blank field keeps the default
    EXPECT_TRUE(EditMaskLayout("0;x;_").SaveLiterals());
    EXPECT_TRUE(EditMaskLayout("").Empty());
    EXPECT_TRUE(EditMaskLayout(";0;_").Empty());
    // Multi-byte literals take their bytes in the edit text.
    EditMaskLayout wide("0：0");
    EXPECT_EQ(wide.TextLength(), 5u);
    EXPECT_EQ(wide.OffsetOf(2), 4u);
    EXPECT_EQ(wide.PositionAt(2), 1u);
    EXPECT_EQ(wide.Format("12", false, '_'), "1：2");
}

TEST(EditMaskLayout, StripsLiteralsAndTrailingBlanks) {
    struct Case {
        const char* mask;
        const char* editText;
        const char* stripped;
    } cases[] = {
        {"(999) 000-0000;0;_", "(555) 12_-____", "55512"},
        {"(999) 000-0000;0;_", "(5_5) 12_-____", "5 512"},
        {"!999;0;_", "__7", "7"},
        {"000;0;*", "1**", "1"},
        {"000;0;_", "___", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(EditMaskLayout(c.mask).Strip(c.editText), c.stripped) << c.mask;
}

TEST(EditMaskLayout, FindsTheFirstPositionTheMaskRefuses) {
    struct Case {
        const char* mask;
        const char* editText;
        int bad;
    } cases[] = {
        {"000;0;_", "123", -1},   {"000;0;_", "12_", 2}, // a required digit missing
        {"999;0;_", "1__", -1},                          // optional ones may stay blank
        {"999;0;_", "1 2", -1},   {"000;0;_", "1a3", 1}, // set through the edit text, not typed
        {"LLaa;0;_", "ab1_", -1}, {"LLaa;0;_", "a1__", 1},   {"AA;0;_", "a_", 1},
        {"CC;0;_", "$_", 1},      {"cc;0;_", "__", -1},      {"###;0;_", "+1_", -1},
        {"###;0;_", "x__", 0},    {"99/99;1;_", "12-34", 2}, // a literal overwritten
        {"(000);0;_", "(12", 3},                             // too short: the rest is blank
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditMaskLayout(c.mask).FirstInvalid(c.editText), c.bad) << c.mask << " " << c.editText;
}

TEST(EditMaskLayout, AcceptsCharactersByKindAndTurnsTheirCase) {
    EditMaskLayout layout(">L<l<>L0#9AaCc");
    struct Case {
        size_t pos;
        char typed;
        bool ok;
        char stored;
    } cases[] = {
        {0, 'a', true, 'A'},  {1, 'B', true, 'b'}, {2, 'x', true, 'x'}, {2, '1', false, '1'}, {3, '7', true, '7'},
        {3, 'x', false, 'x'}, {4, '-', true, '-'}, {4, '+', true, '+'}, {5, '+', false, '+'}, {6, '1', true, '1'},
        {6, '!', false, '!'}, {7, 'z', true, 'z'}, {8, '!', true, '!'}, {9, ' ', true, ' '},
    };
    for (const auto& c : cases) {
        char ch = c.typed;
        EXPECT_EQ(layout.Accepts(c.pos, ch), c.ok) << c.pos << " " << c.typed;
        if (c.ok) {
            EXPECT_EQ(ch, c.stored);
        }
    }
}

// ---- the control ------------------------------------------------------------------------------------------------

constexpr std::string_view kMaskForm = R"(object Root: TTestRoot
  Left = 40
  Top = 40
  Width = 300
  Height = 120
  Font.Name = 'Test Box'
  object Phone: TMaskEdit
    Left = 8
    Top = 8
    Width = 160
    EditMask = '(999) 000-0000;0;_'
    OnChange = Changed
  end
  object Date1: TMaskEdit
    Left = 8
    Top = 40
    Width = 160
    EditMask = '!99/99/0000;1;_'
    Text = '3/7/2024'
  end
  object Code: TMaskEdit
    Left = 8
    Top = 72
    Width = 160
    EditMask = '>LL-000;1;*'
  end
  object Plain: TEdit
    Left = 180
    Top = 8
    Width = 100
  end
end
)";

class MaskEditTest : public StdCtrlsTest {
protected:
    MaskEditTest() { RegisterClasses<TMaskEdit>(); }
    TMaskEdit* Edit(const std::string& name) { return Find<TMaskEdit>(name); }
    // Focuses the edit and puts the cursor on its first position.
    TMaskEdit* Start(const std::string& name) {
        TMaskEdit* e = Edit(name);
        e->SetFocus();
        input.tap(wm::VK_HOME);
        Log().clear();
        return e;
    }
};

TEST_F(MaskEditTest, LoadsWithTheMaskLaidOut) {
    Show(kMaskForm);
    EXPECT_EQ(Edit("Phone")->EditText(), "(___) ___-____");
    EXPECT_EQ(Edit("Phone")->Text(), "");
    EXPECT_EQ(Edit("Phone")->MaxLength(), 0);
    EXPECT_EQ(Edit("Date1")->EditText(), "_3/_7/2024"); // right-aligned
    EXPECT_EQ(Edit("Date1")->Text(), " 3/ 7/2024");
    EXPECT_EQ(Edit("Code")->EditText(), "**-***");
    EXPECT_EQ(Edit("Code")->Text(), "  -   ");
}

TEST_F(MaskEditTest, TypedKeysFillInputPositionsAndStepOverLiterals) {
    Show(kMaskForm);
    struct Case {
        const char* name;
        std::string keys;
        const char* editText;
        const char* text;
    } cases[] = {
        {"Phone", "5551234567", "(555) 123-4567", "5551234567"},
        {"Phone", "555x1", "(555) 1__-____", "5551"},     // a refused key leaves everything as it was
        {"Phone", "55)1", "(55_) 1__-____", "55 1"},      // a literal typed moves past where it stands
        {"Phone", "55-12", "(55_) ___-12__", "55    12"}, // a literal further on: the cursor jumps past it
        {"Phone", "5551234567890", "(555) 123-4567", "5551234567"},
        {"Code", "ab123", "AB-123", "AB-123"}, // upper case by the mask
        {"Code", "1ab", "AB-***", "AB-   "},
    };
    for (const auto& c : cases) {
        TMaskEdit* e = Start(c.name);
        e->SetText("");
        e->SetSelStart(0);
        input.tap(wm::VK_HOME);
        input.type(c.keys);
        EXPECT_EQ(e->EditText(), c.editText) << c.name << " typing " << c.keys;
        EXPECT_EQ(e->Text(), c.text) << c.name << " typing " << c.keys;
    }
}

TEST_F(MaskEditTest, EachTypedCharacterIsOneChangeAndTheCursorSelectsTheNextPosition) {
    Show(kMaskForm);
    TMaskEdit* e = Start("Phone");
    input.type("12");
    EXPECT_EQ(Events(), (Lines{"change Phone", "change Phone"}));
    EXPECT_EQ(e->SelStart(), 3);
    EXPECT_EQ(e->SelLength(), 1);
    input.type("3");
    EXPECT_EQ(e->SelStart(), 6); // past ") "
    EXPECT_TRUE(e->Modified());
}

TEST_F(MaskEditTest, DeleteAndBackspaceBlankWithoutShifting) {
    Show(kMaskForm);
    TMaskEdit* e = Start("Phone");
    input.type("5551234567");
    // Backspace at the end blanks the last digit, again the one before it.
    input.tap(wm::VK_BACK);
    input.tap(wm::VK_BACK);
    EXPECT_EQ(e->EditText(), "(555) 123-45__");
    // Backspace right after a literal steps over it.
    input.tap(wm::VK_HOME);
    for (int i = 0; i < 3; ++i) input.tap(wm::VK_RIGHT);
    EXPECT_EQ(e->SelStart(), 6);
    input.tap(wm::VK_BACK);
    EXPECT_EQ(e->EditText(), "(55_) 123-45__");
    // Delete blanks the position under the cursor and stays.
    input.tap(wm::VK_HOME);
    input.tap(wm::VK_DELETE);
    EXPECT_EQ(e->EditText(), "(_5_) 123-45__");
    EXPECT_EQ(e->SelStart(), 1);
    // A selection over several positions blanks them all, literals staying.
    e->SetSelStart(2);
    e->SetSelLength(8);
    input.tap(wm::VK_DELETE);
    EXPECT_EQ(e->EditText(), "(___) ___-45__");
    EXPECT_EQ(e->Text(), "      45");
}

TEST_F(MaskEditTest, TypingOverASelectionBlanksItFirst) {
    Show(kMaskForm);
    TMaskEdit* e = Start("Phone");
    input.type("5551234567");
    e->SelectAll();
    input.type("9");
    EXPECT_EQ(e->EditText(), "(9__) ___-____");
}

TEST_F(MaskEditTest, EscapeAbandonsTheChangesSinceTheFieldGotTheFocus) {
    Show(kMaskForm);
    Edit("Phone")->SetText("5551234567");
    TMaskEdit* e = Start("Phone");
    input.type("99");
    EXPECT_EQ(e->EditText(), "(995) 123-4567");
    input.tap(wm::VK_ESCAPE);
    EXPECT_EQ(e->EditText(), "(555) 123-4567");
    EXPECT_FALSE(e->Modified());
}

TEST_F(MaskEditTest, PasteTypesTheClipboardThroughTheMaskAndCutBlanks) {
    Show(kMaskForm);
    TMaskEdit* e = Start("Phone");
    Clipboard()->SetAsText("555 12x34");
    input.chord({wm::VK_CONTROL, 'V'});
    EXPECT_EQ(e->EditText(), "(555) 123-4___");
    e->SetSelStart(1);
    e->SetSelLength(3);
    input.chord({wm::VK_CONTROL, 'X'});
    EXPECT_EQ(Clipboard()->AsText(), "555");
    EXPECT_EQ(e->EditText(), "(___) 123-4___");
}

TEST_F(MaskEditTest, ValidateEditRaisesForAnIncompleteChangedTextAndMarksThePosition) {
    Show(kMaskForm);
    TMaskEdit* e = Start("Phone");
    e->ValidateEdit(); // unchanged: nothing to check
    input.type("555123");
    try {
        e->ValidateEdit();
        FAIL() << "no error";
    } catch (const EDBEditError& err) {
        EXPECT_EQ(err.Message, "Invalid input value.  Use escape key to abandon changes");
    }
    EXPECT_EQ(e->SelStart(), 10); // the first missing digit
    EXPECT_EQ(e->SelLength(), 1);
    input.type("4567");
    EXPECT_NO_THROW(e->ValidateEdit());
}

TEST_F(MaskEditTest, LeavingAnIncompleteFieldRaisesAndKeepsTheFocus) {
    Show(kMaskForm);
    TMaskEdit* e = Start("Phone");
    input.type("55");
    std::vector<std::string> shown;
    SetHandleExceptionProc([&](TObject*) {
        try {
            throw;
        } catch (const rtl::Exception& ex) {
            shown.push_back(ex.Message);
        }
    });
    Find<TEdit>("Plain")->SetFocus();
    SetHandleExceptionProc(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{SMaskEditErr}));
    EXPECT_EQ(root()->FocusedControl(), e);
    EXPECT_EQ(e->EditText(), "(55_) ___-____");
}

TEST_F(MaskEditTest, ANewMaskKeepsTheTypedCharacters) {
    Show(kMaskForm);
    TMaskEdit* e = Edit("Phone");
    e->SetText("5551234567");
    e->SetEditMask("000-000-0000;1;_");
    EXPECT_EQ(e->EditText(), "555-123-4567");
    EXPECT_EQ(e->Text(), "555-123-4567");
    e->SetEditMask("");
    EXPECT_EQ(e->Text(), "555-123-4567");
    e->SetText("abc");
    EXPECT_EQ(e->EditText(), "abc");
    e->SetEditMask("000;0;_");
    EXPECT_EQ(e->EditText(), "abc"); // kept as typed; validation tells it is wrong
    EXPECT_EQ(EditMaskLayout("000;0;_").FirstInvalid(e->EditText()), 0);
}

TEST_F(MaskEditTest, SettingTheEditTextKeepsTheLayout) {
    Show(kMaskForm);
    TMaskEdit* e = Edit("Phone");
    e->SetEditText("(12");
    EXPECT_EQ(e->EditText(), "(12_) ___-____");
    e->SetEditText("(123) 456-78901234");
    EXPECT_EQ(e->EditText(), "(123) 456-7890");
}

// A picture for a person to look at (build/tests/platform/vcl/png/MaskEdit.png): three masked edits in a readable
// font, one focused with the typing cursor on its next position.
TEST_F(MaskEditTest, SavesAPictureOfMaskedEdits) {
    std::string form(kMaskForm);
    form.replace(form.find("'Test Box'"), 10, "'Arial'");
    Show(form);
    TMaskEdit* e = Start("Phone");
    input.type("555123");
    app.pump();
    gdi::testing::SaveTestPng(*surface(), "MaskEdit");
    // The position under the cursor is drawn selected (the highlight colour) inside the focused field, and only
    // there: the other fields show no selection.
    auto highlighted = [&](TControl* c) {
        int count = 0;
        for (int x = c->Left(); x < c->Left() + c->Width(); ++x)
            for (int y = c->Top(); y < c->Top() + c->Height(); ++y)
                count += surface()->GetPixel(x, y) == gdi::ColorToRGB(gdi::clHighlight) ? 1 : 0;
        return count;
    };
    EXPECT_GT(highlighted(e), 20);
    EXPECT_EQ(highlighted(Edit("Date1")), 0);
    EXPECT_EQ(highlighted(Edit("Code")), 0);
}

} // namespace
} // namespace ctltest
