// The number edit and the calculator on the headless window layer and a real SQLite table: typing with thousands
// grouping, the key filter against the limits and decimals, stepping with the keys, a bound float field shown through
// its display format and posted, the calculator control's buttons, and the calculator dropped down from the edit
// (opened without taking the focus, typed into, closed accepting or not, its error value not taken) with a PNG of it
// open.
#include "DBEditFormTest.h"

#include "grid/CalculatorEh.h"
#include "grid/DBCtrlsEh.h"
#include "grid/DBGridEhInplace.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Input.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class DBNumberEditTest : public gridtest::DBEditFormTest {
protected:
    void SetUp() override {
        DBEditFormTest::SetUp();
        edit = PlaceEdits<TDBNumberEditEh>(240, other);
    }
    void ShowAndFocus() { ShowForm(edit); }
    double ValueOf() { return edit->Value().AsDouble(); }

    TDBNumberEditEh* edit = nullptr;
    TDBEditEh* other = nullptr;
};

TEST_F(DBNumberEditTest, TypingGroupsThousandsAndKeepsTheCaretAtTheEnd) {
    edit->SetDisplayFormat(",0.00");
    ShowAndFocus();
    EXPECT_EQ(edit->EditFormat(), ",0.00");
    injector->type("1234567");
    EXPECT_EQ(edit->EditText(), "1,234,567");
    EXPECT_EQ(edit->SelStart(), 9);
    EXPECT_DOUBLE_EQ(ValueOf(), 1234567);
    // Backspace steps over a separator instead of deleting it.
    injector->tap(wm::VK_LEFT);
    injector->tap(wm::VK_LEFT);
    injector->tap(wm::VK_LEFT);
    injector->tap(wm::VK_BACK);
    EXPECT_EQ(edit->EditText(), "1,234,567");
    EXPECT_EQ(edit->SelStart(), 5);
    // Unfocused, the display format shows it.
    other->SetFocus();
    app->pump();
    EXPECT_EQ(edit->EditText(), "1,234,567.00");
}

TEST_F(DBNumberEditTest, TheKeyFilterKeepsTheTextANumberWithinTheLimits) {
    edit->SetMinValue(0);
    edit->SetMaxValue(100);
    ShowAndFocus();
    injector->type("-"); // a lone minus is 0 ...
    EXPECT_EQ(edit->EditText(), "-");
    EXPECT_DOUBLE_EQ(ValueOf(), 0);
    injector->type("1"); // ... but no negative number can be made of it
    EXPECT_EQ(edit->EditText(), "-");
    injector->tap(wm::VK_BACK);
    injector->type("150");
    EXPECT_EQ(edit->EditText(), "150");
    EXPECT_DOUBLE_EQ(ValueOf(), 100); // clamped value, typed text kept
    injector->type("x.125");
    EXPECT_EQ(edit->EditText(), "150.12"); // letters dropped, a third decimal refused
    EXPECT_DOUBLE_EQ(ValueOf(), 100);
}

TEST_F(DBNumberEditTest, UpAndDownStepAndBothStartFromTheIncrementOnNull) {
    ShowAndFocus();
    EXPECT_TRUE(rtl::VarIsNull(edit->Value()));
    injector->tap(wm::VK_DOWN);
    EXPECT_DOUBLE_EQ(ValueOf(), 1);
    injector->tap(wm::VK_UP);
    injector->tap(wm::VK_UP);
    EXPECT_DOUBLE_EQ(ValueOf(), 3);
    edit->SetIncrement(0.5);
    injector->tap(wm::VK_DOWN);
    EXPECT_DOUBLE_EQ(ValueOf(), 2.5);
    edit->SetIncrement(0);
    injector->tap(wm::VK_DOWN);
    EXPECT_DOUBLE_EQ(ValueOf(), 2.5);
}

TEST_F(DBNumberEditTest, ABoundFloatFieldShowsItsFormatAndPostsTheValue) {
    db::TQuery& q = OpenTable("ldData", "Prizes", "Name char(10), Amount float", {{"Jackpot", "1234.5"}});
    auto* amount = dynamic_cast<db::TFloatField*>(q.FieldByName("Amount"));
    ASSERT_NE(amount, nullptr);
    amount->SetDisplayFormat("#,##0.00");
    edit->SetDataSource(source.get());
    edit->SetDataField("Amount");
    EXPECT_EQ(edit->EditText(), "1,234.50");
    EXPECT_EQ(edit->Alignment(), vcl::taRightJustify);
    ShowAndFocus();
    EXPECT_EQ(edit->EditText(), "1,234.50"); // the edit format: the display format's digits and separators
    edit->SelectAll();
    injector->type("99.75");
    EXPECT_EQ(q.State(), db::dsEdit);
    other->SetFocus(); // leaving writes the record's field
    app->pump();
    q.Post();
    EXPECT_DOUBLE_EQ(q.FieldByName("Amount")->AsFloat(), 99.75);
    EXPECT_THROW(edit->SetText("lots"), rtl::EConvertError);
    EXPECT_DOUBLE_EQ(q.FieldByName("Amount")->AsFloat(), 99.75);
}

TEST(CalculatorControl, ButtonsSendTheirKeysAndTheEqualButtonShowsAPendingOperation) {
    wm::testing::HeadlessApp app;
    auto* application = new vcl::TApplication(nullptr);
    auto* calc = new TCalculatorEh(nullptr);
    auto click = [&](int tag) { static_cast<vcl::TControl*>(calc->ButtonOfTag(tag))->Click(); };
    EXPECT_EQ(calc->TextBox->Caption(), "0");
    click(14); // 2
    click(22); // +
    EXPECT_EQ(calc->spEqual->Caption(), "Ok");
    click(15); // 3
    EXPECT_EQ(calc->spEqual->Caption(), "=");
    click(23); // =
    EXPECT_EQ(calc->TextBox->Caption(), "5");
    EXPECT_EQ(calc->spEqual->Caption(), "Ok");
    click(17); // 1/x
    EXPECT_EQ(calc->TextBox->Caption(), "0.2");
    calc->ProcessKey('/');
    calc->ProcessKey('0');
    calc->ProcessKey('=');
    EXPECT_EQ(calc->TextBox->Caption(), "Error");
    click(19); // 0: locked
    EXPECT_EQ(calc->TextBox->Caption(), "Error");
    click(6); // C
    EXPECT_EQ(calc->TextBox->Caption(), "0");
    EXPECT_EQ(calc->Width(), 184);
    EXPECT_EQ(calc->Height(), 127);
    vcl::Free(calc);
    vcl::Free(application);
}

// The layout the calculator's description gives: each button's caption sends its key, the buttons lie inside the
// client area without overlapping, except "Cancel", which lies under "C" and is never seen.
TEST(CalculatorControl, ItsDescriptionLaysOutTheButtonsAndEachSendsTheKeyOfItsCaption) {
    wm::testing::HeadlessApp app;
    auto* application = new vcl::TApplication(nullptr);
    auto* calc = new TCalculatorEh(nullptr);
    EXPECT_EQ(calc->Name(), "");
    EXPECT_EQ(calc->DesignClientWidth(), 184);
    EXPECT_EQ(calc->DesignClientHeight(), 127);
    EXPECT_EQ(calc->Color(), gdi::clBtnFace);
    EXPECT_EQ(calc->SpeedButton24->Caption(), "Cancel");
    std::vector<TSpeedButtonEh*> buttons;
    for (int tag = 1; tag <= 23; ++tag) {
        TSpeedButtonEh* b = calc->ButtonOfTag(tag);
        ASSERT_NE(b, nullptr) << tag;
        buttons.push_back(b);
        const std::string caption = b->Caption();
        const char expected = caption == "sqrt"     ? 'S'
                              : caption == "Cancel" ? 'A'
                              : caption == "1/x"    ? 'R'
                              : caption == "<-"     ? '\b'
                              : caption == "+/-"    ? 'I'
                              : caption == "Ok"     ? '='
                                                    : caption[0];
        EXPECT_EQ(CalculatorKeyOfTag(tag), expected) << b->Name();
        EXPECT_EQ(b->Style(), ebsGlyphEh) << b->Name();
        EXPECT_TRUE(b->Flat()) << b->Name();
        const bool red = caption == "/" || caption == "C" || caption == "*" || caption == "Cancel" || caption == "-" ||
                         caption == "<-" || caption == "+" || caption == "Ok";
        EXPECT_EQ(b->Font()->Color(), red ? gdi::clRed : gdi::clBlue) << b->Name();
        EXPECT_GE(b->Left(), 0);
        EXPECT_LE(b->Left() + b->Width(), 184) << b->Name();
        EXPECT_LE(b->Top() + b->Height(), 127) << b->Name();
    }
    auto overlap = [](vcl::TControl* a, vcl::TControl* b) {
        return a->Left() < b->Left() + b->Width() && b->Left() < a->Left() + a->Width() &&
               a->Top() < b->Top() + b->Height() && b->Top() < a->Top() + a->Height();
    };
    TSpeedButtonEh* cancel = calc->SpeedButton24;
    TSpeedButtonEh* clear = calc->SpeedButton23;
    EXPECT_TRUE(cancel->Left() >= clear->Left() && cancel->Top() >= clear->Top() &&
                cancel->Left() + cancel->Width() <= clear->Left() + clear->Width() &&
                cancel->Top() + cancel->Height() <= clear->Top() + clear->Height());
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j)
            if (buttons[i] != cancel && buttons[j] != cancel) {
                EXPECT_FALSE(overlap(buttons[i], buttons[j])) << buttons[i]->Name() << " " << buttons[j]->Name();
            }
    vcl::Free(calc);
    vcl::Free(application);
}

// A description drawn for another text height than the calculator's font has here is scaled to it: the buttons and
// the display grow with the text. Drawn for 10 pixels, the calculator's 13 pixels give 13/10 of every size.
TEST_F(DBNumberEditTest, ACalculatorDescribedForAnotherTextHeightIsScaledToItsFont) {
    std::string text(CalculatorDescriptionEh());
    const size_t at = text.find("TextHeight = 13");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 15, "TextHeight = 10");
    struct Restore {
        ~Restore() {
            vcl::RegisterComponentDescription("TCalculatorEh", CalculatorDescriptionEh(), "CalculatorEh.form");
        }
    } restore;
    vcl::RegisterComponentDescription("TCalculatorEh", text, "scaled calculator");
    ShowAndFocus();
    edit->DropDown();
    TPopupCalculatorEh* calc = edit->GetDropDownCalculator();
    const int th = calc->GetTextHeight();
    ASSERT_EQ(th, 13);
    auto scaled = [&](int v) { return gdi::MulDiv(v, th, 10); };
    EXPECT_EQ(calc->DesignClientWidth(), scaled(184));
    EXPECT_EQ(calc->DesignClientHeight(), scaled(127));
    EXPECT_EQ(calc->ClientWidth(), scaled(184));
    TSpeedButtonEh* ok = calc->spEqual;
    EXPECT_EQ(ok->Left(), scaled(122));
    EXPECT_EQ(ok->Top(), scaled(101));
    EXPECT_EQ(ok->Width(), scaled(56));
    EXPECT_EQ(calc->Panel1->Width(), scaled(171));
    EXPECT_EQ(calc->TextBox->Width(), scaled(166));

    // The pixels: the display is white out to its scaled right edge, the "Ok" button is button face at its scaled
    // place, and both lie beyond where the unscaled layout ends.
    app->pump();
    gdi::Bitmap* surface = app->surface(calc->Handle());
    ASSERT_NE(surface, nullptr);
    const int border = calc->BorderWidth();
    const gdi::TRect panel{calc->Panel1->Left(), calc->Panel1->Top(), calc->Panel1->Left() + calc->Panel1->Width(),
                           calc->Panel1->Top() + calc->Panel1->Height()};
    EXPECT_GT(panel.Right, 184);
    EXPECT_EQ(surface->GetPixel(border + panel.Right - 4, border + panel.Top + 4),
              gdi::ColorToRGB(gdi::clHighlightText));
    EXPECT_EQ(surface->GetPixel(border + ok->Left() + ok->Width() - 4, border + ok->Top() + ok->Height() - 4),
              gdi::ColorToRGB(gdi::clBtnFace));
    gdi::testing::SaveTestPng(*surface, "dbnumberedit_calculator_scaled");
    edit->CloseUp(false);
}

TEST_F(DBNumberEditTest, TheCalculatorDropsDownWithoutTakingTheFocusAndHandsItsValueBack) {
    edit->EditButton()->SetVisible(true);
    ShowAndFocus();
    injector->type("2");
    TEditButtonControlEh* button = edit->EditButtonControls().at(0).EditButtonControl;
    injector->click(edit->Handle(), {button->Left() + 3, 5});
    ASSERT_TRUE(edit->CalculatorDroppedDown());
    TPopupCalculatorEh* calc = edit->GetDropDownCalculator();
    EXPECT_TRUE(wm::IsWindowVisible(calc->Handle()));
    EXPECT_EQ(wm::GetFocus(), edit->Handle());
    EXPECT_EQ(calc->TextBox->Caption(), "2");
    // Under the edit's outer rectangle, left-aligned.
    const gdi::TPoint below = form->ClientToScreen({edit->Left(), edit->Top() + edit->Height()});
    wm::TRect r{};
    wm::GetWindowRect(calc->Handle(), &r);
    EXPECT_EQ(r.Left, below.X);
    EXPECT_EQ(r.Top, below.Y);

    // Keys go to the calculator; a click on its button does not take the focus either.
    injector->type("*3");
    injector->click(calc->Handle(), {calc->spEqual->Left() + 5, calc->spEqual->Top() + 5});
    EXPECT_EQ(calc->TextBox->Caption(), "6");
    EXPECT_EQ(wm::GetFocus(), edit->Handle());

    gdi::Bitmap* surface = app->surface(calc->Handle());
    ASSERT_NE(surface, nullptr);
    gdi::Bitmap part(surface->Width() * 2, surface->Height() * 2, 32);
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x) part.SetPixel(x, y, surface->GetPixel(x / 2, y / 2));
    gdi::testing::SaveTestPng(part, "dbnumberedit_calculator");

    injector->tap(wm::VK_RETURN); // "Ok": closes accepting
    EXPECT_FALSE(edit->CalculatorDroppedDown());
    EXPECT_FALSE(wm::IsWindowVisible(calc->Handle()));
    EXPECT_DOUBLE_EQ(ValueOf(), 6);

    // Alt+Down, the built-in button's shortcut, opens it again; Escape closes without taking the value.
    injector->chord({wm::VK_MENU, wm::VK_DOWN});
    ASSERT_TRUE(edit->CalculatorDroppedDown());
    injector->type("9");
    injector->tap(wm::VK_ESCAPE);
    EXPECT_FALSE(edit->CalculatorDroppedDown());
    EXPECT_DOUBLE_EQ(ValueOf(), 6);
}

// In its error state the pop-up's value is an error value of code -1, which no number can be read from and which the
// edit does not take when the pop-up closes accepting.
TEST_F(DBNumberEditTest, TheCalculatorsErrorStateIsAnErrorValueTheEditDoesNotTake) {
    ShowAndFocus();
    injector->type("4");
    edit->DropDown();
    ASSERT_TRUE(edit->CalculatorDroppedDown());
    TPopupCalculatorEh* calc = edit->GetDropDownCalculator();
    auto* popup = static_cast<IPopupCalculatorEh*>(calc);
    EXPECT_EQ(rtl::VarType(popup->GetValue()), rtl::varDouble);
    injector->type("/0=");
    ASSERT_EQ(calc->TextBox->Caption(), "Error");
    const rtl::Variant value = popup->GetValue();
    EXPECT_EQ(rtl::VarType(value), rtl::varError);
    EXPECT_EQ(value.ErrorCode(), -1);
    EXPECT_THROW(value.AsDouble(), rtl::EVariantTypeCastError);
    edit->CloseUp(true);
    EXPECT_FALSE(edit->CalculatorDroppedDown());
    EXPECT_DOUBLE_EQ(ValueOf(), 4);
}

} // namespace

namespace {

// The close-up rules of the drop-downs side by side: the calculator closes on a cancel-mode notice from its own edit,
// the calendar (like the lists) does not; a notice from a child of the edit or from the drop-down keeps either open,
// one from another control closes either.
TEST_F(DBNumberEditTest, TheCalculatorAloneClosesOnItsOwnEditsCancelModeNotice) {
    edit->EditButton()->SetVisible(true);
    auto* date = new TDBDateTimeEditEh(form);
    date->SetParent(form);
    date->SetBounds(8, 100, 160, 24);
    ShowAndFocus();
    TEditButtonControlEh* button = edit->EditButtonControls().at(0).EditButtonControl;
    auto notice = [](vcl::TWinControl* To, vcl::TControl* Sender) {
        To->Perform(vcl::CM_CANCELMODE, 0, reinterpret_cast<wm::LPARAM>(Sender));
    };
    struct Case {
        const char* Sender;
        bool CalculatorStays, CalendarStays;
    } cases[] = {{"edit", false, true}, {"button", true, true}, {"drop-down", true, true}, {"other", false, false}};
    for (const Case& c : cases) {
        edit->DropDown();
        ASSERT_TRUE(edit->CalculatorDroppedDown());
        vcl::TControl* senders[] = {edit, button, edit->GetDropDownCalculator(), other};
        notice(edit, senders[&c - cases]);
        EXPECT_EQ(edit->CalculatorDroppedDown(), c.CalculatorStays) << c.Sender;
        edit->CloseUp(false);

        date->DropDown();
        ASSERT_TRUE(date->CalendarDroppedDown());
        vcl::TControl* dateSenders[] = {date, date->EditButtonControls().at(0).EditButtonControl,
                                        date->GetDropDownCalendar(), other};
        notice(date, dateSenders[&c - cases]);
        EXPECT_EQ(date->CalendarDroppedDown(), c.CalendarStays) << c.Sender;
        date->CloseUp(false);
    }
}

} // namespace
