// What the data-aware edits share beyond their own rules, on real SQLite tables: a refused key beeps (the null
// backend keeps the beeps), every typed character is asked of the field whole, OnKeyPress hears the keys an edit
// handles itself (the date edit's separator, a key-mode combo box, a list-only lookup combo, the number edit's
// refusals), the whole character of a key press, the wheel while a calculator or a calendar is open and over an edit
// without the focus, a field's
// alignment reaching the number edit's window, actions reaching the data link, and the published properties of the
// edits, the check box and the calculator read from a form description and written back.
#include "DBEditFormTest.h"

#include "grid/CalculatorEh.h"
#include "grid/DBCtrlsEh.h"
#include "grid/DBGridEhInplace.h"
#include "grid/DBLookupEh.h"
#include "platform/gdi/Font.h"
#include "platform/rtl/CaseFold.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Input.h"
#include "platform/wm/MonthCal.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class DBEditKeysTest : public gridtest::DBEditFormTest {
protected:
    void SetUp() override {
        DBEditFormTest::SetUp();
        form->SetBounds(0, 0, 360, 300);
        other = Place(new TDBEditEh(form), 240);
    }
    template <class T> T* Place(T* Control, int Top = 8) {
        Control->SetParent(form);
        Control->Font()->SetName(gdi::kTestFontName);
        Control->Font()->SetHeight(-13);
        Control->SetBounds(8, Top, 180, 24);
        return Control;
    }
    // Every character OnKeyPress of Edit hears, as text; Swallow is kept from the edit.
    void Listen(TCustomDBEditEh* Edit, char32_t Swallow = 0) {
        Edit->OnKeyPress = [this, Swallow](vcl::TObject*, char32_t& Key) {
            heard += rtl::Utf8Char(Key);
            if (Key == Swallow) Key = 0;
        };
    }
    std::vector<wm::UINT> Beeps() { return app->backend().Beeps(); }

    TDBEditEh* other = nullptr;
    std::string heard;
};

TEST_F(DBEditKeysTest, AKeyTheFieldRefusesBeepsAndIsDroppedAfterOnKeyPressHeardIt) {
    db::TQuery& q = OpenTable("ldData", "Scores", "Name char(10), Score integer", {{"Ann", "12"}});
    auto* edit = Place(new TDBEditEh(form));
    edit->SetDataSource(source.get());
    edit->SetDataField("Score");
    Listen(edit);
    ShowForm(edit);
    injector->tap(wm::VK_END);
    injector->type("x5");
    EXPECT_EQ(edit->Text(), "125");
    EXPECT_EQ(heard, "x5");
    EXPECT_EQ(Beeps(), std::vector<wm::UINT>{0});
    q.Cancel();

    // The number edit beeps through the same rule when bound; independent, it drops the key without a sound.
    auto* number = Place(new TDBNumberEditEh(form), 40);
    Listen(number);
    number->SetFocus();
    app->pump();
    app->backend().ClearBeeps();
    heard.clear();
    injector->type("x7");
    EXPECT_EQ(number->Text(), "7");
    EXPECT_EQ(heard, "x7");
    EXPECT_TRUE(Beeps().empty());
    number->SetDataSource(source.get());
    number->SetDataField("Score");
    number->SetFocus();
    app->pump();
    injector->type("x");
    EXPECT_EQ(Beeps(), std::vector<wm::UINT>{0});
}

// Every character typed into a bound edit is asked of its field whole, as the keyboard layout types it: the number
// and date fields take only some ASCII characters (an accented or a CJK letter beeps as a Latin one does, instead of
// failing the value when the edit is left), a text field takes every character.
TEST_F(DBEditKeysTest, EveryTypedCharacterIsAskedOfTheFieldWhole) {
    db::TQuery& q = OpenTable("ldData", "Kinds", "Count integer, Amount float, Drawn date, Name char(20)",
                              {{"12", "2", "", "Ann"}});
    auto* edit = Place(new TDBEditEh(form));
    edit->SetDataSource(source.get());
    ShowForm(edit);
    struct Character {
        const char* name;
        std::string text; // UTF-8
        wm::BYTE vk;      // the key that types it
    };
    const Character digit{"digit", "7", '7'}, latin{"Latin letter", "x", 'X'}, accented{"accented", "\xc3\xa9", 'E'},
        cjk{"CJK", "\xe4\xb8\xad", 'Z'};
    struct Case {
        const char* field;
        Character typed;
        bool accepted;
    } cases[] = {
        {"Count", digit, true},  {"Count", latin, false},  {"Count", accented, false},  {"Count", cjk, false},
        {"Amount", digit, true}, {"Amount", latin, false}, {"Amount", accented, false}, {"Amount", cjk, false},
        {"Drawn", digit, true},  {"Drawn", latin, false},  {"Drawn", accented, false},  {"Drawn", cjk, false},
        {"Name", digit, true},   {"Name", latin, true},    {"Name", accented, true},    {"Name", cjk, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + ", " + c.typed.name);
        q.Cancel();
        edit->SetDataField(c.field);
        edit->SetFocus();
        app->pump();
        injector->tap(wm::VK_END);
        const std::string before = edit->Text();
        app->backend().ClearBeeps();
        injector->keyDown(c.typed.vk, c.typed.text);
        injector->keyUp(c.typed.vk);
        if (c.accepted) {
            EXPECT_EQ(edit->Text(), before + c.typed.text);
            EXPECT_TRUE(Beeps().empty());
        } else {
            EXPECT_EQ(edit->Text(), before);
            EXPECT_EQ(Beeps(), std::vector<wm::UINT>{0});
        }
    }
    q.Cancel();
}

// The keys an edit uses for itself (a jump, a search) are heard first, and OnKeyPress can keep them from the edit.
TEST_F(DBEditKeysTest, OnKeyPressHearsTheKeysTheEditsHandleThemselvesAndCanKeepThem) {
    Exec("ldData", {"create table Fruits (Id integer, Name char(20))"});
    db::TQuery fruits;
    fruits.DatabaseName = "ldData";
    fruits.RequestLive = true;
    fruits.SQL().Add("select * from Fruits");
    fruits.Open();
    AppendRows(fruits, {{"1", "Apple"}, {"2", "Banana"}});
    vcl::TObjectPtr<db::TDataSource> fruitsSource(new db::TDataSource(nullptr));
    fruitsSource->SetDataSet(&fruits);

    auto* date = Place(new TDBDateTimeEditEh(form));
    date->SetValue(rtl::Variant::FromDate(rtl::EncodeDate(2026, 3, 18)));
    auto* combo = Place(new TDBComboBoxEh(form), 40);
    combo->Items()->SetText("Apple\nBanana");
    combo->KeyItems()->SetText("A\nB");
    auto* lookup = Place(new TDBLookupComboboxEh(form), 72);
    lookup->SetListSource(fruitsSource.get());
    lookup->SetKeyField("Id");
    lookup->SetListField("Name");
    lookup->SetStyle(csDropDownListEh);
    auto* number = Place(new TDBNumberEditEh(form), 104);
    number->SetMinValue(0);
    number->SetMaxValue(10);
    ShowForm();

    const std::string separator(1, rtl::FormatSettings().DateSeparator);
    struct Case {
        const char* name;
        TCustomDBEditEh* edit;
        std::string key;
        std::function<bool()> used; // whether the edit acted on the key
    } cases[] = {
        {"date separator", date, separator, [&] { return date->SelStart() == 3 && date->SelLength() == 2; }},
        {"key-mode combo", combo, "b", [&] { return VarEquals(combo->Value(), rtl::Variant("B")); }},
        {"list-only lookup", lookup, "b", [&] { return VarEquals(lookup->KeyValue(), rtl::Variant(2)); }},
        {"refused number", number, "x", [&] { return !number->Text().empty(); }},
    };
    for (const Case& c : cases) {
        for (const bool keep : {false, true}) {
            Listen(c.edit, keep ? static_cast<char32_t>(c.key[0]) : 0);
            c.edit->SetFocus();
            app->pump();
            c.edit->SetSelStart(0);
            c.edit->SetSelLength(0);
            heard.clear();
            injector->type(c.key);
            EXPECT_EQ(heard, c.key) << c.name;
            if (keep) {
                EXPECT_FALSE(c.used()) << c.name << " kept by OnKeyPress";
            } else if (c.edit != number) {
                EXPECT_TRUE(c.used()) << c.name;
            }
            if (c.edit == combo) combo->SetValue(rtl::Null());
            if (c.edit == lookup) lookup->SetKeyValue(rtl::Null());
        }
    }
    EXPECT_TRUE(Beeps().empty()); // nothing here is bound
    vcl::FreeAndNil(form);
}

TEST_F(DBEditKeysTest, TheCompleteKeyPressIsTheWholeCharacter) {
    auto* edit = Place(new TDBEditEh(form));
    std::string during;
    edit->OnKeyPress = [&](vcl::TObject*, char32_t&) { during = edit->GetCompleteKeyPress(); };
    ShowForm(edit);
    wm::SendMessage(edit->Handle(), wm::WM_CHAR, 0xE9, 0); // é
    EXPECT_EQ(during, "\xC3\xA9");
    EXPECT_EQ(edit->GetCompleteKeyPress(), "");
    EXPECT_EQ(edit->Text(), "\xC3\xA9");
}

// An edit whose value the wheel steps steps it only while it has the focus: turned over another edit the wheel goes
// on to the parent, and that edit's value stays.
TEST_F(DBEditKeysTest, OnlyTheFocusedEditStepsItsValueByTheWheel) {
    auto* number = Place(new TDBNumberEditEh(form));
    auto* date = Place(new TDBDateTimeEditEh(form), 40);
    auto* combo = Place(new TDBComboBoxEh(form), 80);
    number->SetValue(rtl::Variant(5));
    date->SetValue(rtl::Variant::FromDate(rtl::EncodeDate(2026, 3, 18)));
    for (const char* item : {"one", "two", "three"}) combo->Items()->Add(item);
    combo->SetText("two");
    ShowForm(other);
    struct Case {
        const char* name;
        TCustomDBEditEh* edit;
        std::string stepped; // the text after a notch towards the user with the focus
    };
    const Case cases[] = {{"number", number, "4"}, {"date", date, ""}, {"combo box", combo, "three"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        other->SetFocus();
        app->pump();
        const std::string before = c.edit->Text();
        injector->moveTo(c.edit->Handle(), {20, 10});
        injector->wheel(-120);
        EXPECT_EQ(c.edit->Text(), before) << "stepped without the focus";
        c.edit->SetFocus();
        app->pump();
        injector->wheel(-120);
        if (!c.stepped.empty())
            EXPECT_EQ(c.edit->Text(), c.stepped);
        else
            EXPECT_NE(c.edit->Text(), before) << "not stepped with the focus";
    }
}

// With a drop-down open the wheel turns the drop-down, not the value behind it.
TEST_F(DBEditKeysTest, TheWheelGoesToTheOpenCalculatorAndTheOpenCalendar) {
    auto* number = Place(new TDBNumberEditEh(form));
    auto* date = Place(new TDBDateTimeEditEh(form), 40);
    date->SetValue(rtl::Variant::FromDate(rtl::EncodeDate(2026, 3, 18)));
    ShowForm(number);
    injector->type("5");
    number->DropDown();
    ASSERT_TRUE(number->CalculatorDroppedDown());
    injector->moveTo(number->Handle(), {20, 10});
    injector->wheel(120);
    EXPECT_EQ(number->Value().AsDouble(), 5);
    EXPECT_EQ(number->GetDropDownCalculator()->DisplayText(), "6");
    injector->tap(wm::VK_RETURN);
    EXPECT_FALSE(number->CalculatorDroppedDown());
    EXPECT_EQ(number->Value().AsDouble(), 6);
    // Closed, the wheel steps the edit again.
    injector->wheel(120);
    EXPECT_EQ(number->Value().AsDouble(), 7);

    date->SetFocus();
    app->pump();
    const std::string shown = date->Text();
    date->SetSelStart(0);
    date->DropDown();
    ASSERT_TRUE(date->CalendarDroppedDown());
    injector->moveTo(date->Handle(), {20, 10});
    injector->wheel(-120); // towards the user: a day later
    EXPECT_EQ(date->Text(), shown);
    wm::SYSTEMTIME st{};
    wm::SendMessage(date->GetDropDownCalendar()->Handle(), wm::MCM_GETCURSEL, 0, reinterpret_cast<wm::LPARAM>(&st));
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 19);
    injector->tap(wm::VK_RETURN);
    EXPECT_EQ(date->Value().AsDateTime(), rtl::EncodeDate(2026, 3, 19));
    // A typed "(" (the code of Down) belongs to the edit, not to the open calendar.
    date->DropDown();
    heard.clear();
    Listen(date);
    injector->type("(");
    EXPECT_EQ(heard, "(");
    wm::SendMessage(date->GetDropDownCalendar()->Handle(), wm::MCM_GETCURSEL, 0, reinterpret_cast<wm::LPARAM>(&st));
    EXPECT_EQ(st.wDay, 19);
    date->CloseUp(false);
}

// The focused text is aligned by the window's style: a bound field's alignment needs a new window.
TEST_F(DBEditKeysTest, ABoundFieldsAlignmentReachesTheNumberEditsWindow) {
    db::TQuery& q = OpenTable("ldData", "Scores", "Name char(10), Score integer", {{"Ann", "12"}});
    auto* number = Place(new TDBNumberEditEh(form));
    ShowForm(number);
    auto style = [&] { return wm::GetWindowLong(number->Handle(), wm::GWL_STYLE) & (wm::ES_CENTER | wm::ES_RIGHT); };
    EXPECT_EQ(style(), wm::ES_RIGHT);
    q.FieldByName("Score")->SetAlignment(db::taCenter);
    number->SetDataSource(source.get());
    number->SetDataField("Score");
    EXPECT_EQ(number->Alignment(), vcl::taCenter);
    EXPECT_EQ(style(), wm::ES_CENTER);
    EXPECT_EQ(number->Text(), "12");
}

class TRecordingActionEh : public vcl::TBasicAction {
    VCL_CLASS(TRecordingActionEh, vcl::TBasicAction)
public:
    using vcl::TBasicAction::TBasicAction;
    bool HandlesTarget(vcl::TObject* Target) override { return dynamic_cast<db::TDataSource*>(Target) != nullptr; }
    void ExecuteTarget(vcl::TObject* Target) override { executed.push_back(Target); }
    void UpdateTarget(vcl::TObject* Target) override { updated.push_back(Target); }
    std::vector<vcl::TObject*> executed, updated;
};

TEST_F(DBEditKeysTest, ADatasetActionReachesTheSourceThroughTheEditsAndTheCheckBoxsLink) {
    OpenTable("ldData", "Scores", "Name char(10), Score integer", {{"Ann", "12"}});
    auto* edit = Place(new TDBEditEh(form));
    auto* box = Place(new TDBCheckBoxEh(form), 40);
    vcl::TObjectPtr<TRecordingActionEh> action(new TRecordingActionEh(nullptr));
    // Unbound, nothing takes the action.
    EXPECT_FALSE(edit->ExecuteAction(action.get()));
    EXPECT_FALSE(box->UpdateAction(action.get()));
    edit->SetDataSource(source.get());
    box->SetDataSource(source.get());
    EXPECT_TRUE(edit->ExecuteAction(action.get()));
    EXPECT_TRUE(edit->UpdateAction(action.get()));
    EXPECT_TRUE(box->ExecuteAction(action.get()));
    EXPECT_TRUE(box->UpdateAction(action.get()));
    const std::vector<vcl::TObject*> twice{source.get(), source.get()};
    EXPECT_EQ(action->executed, twice);
    EXPECT_EQ(action->updated, twice);
}

class TPublishedEditsForm : public vcl::TForm {
    VCL_CLASS(TPublishedEditsForm, vcl::TForm)
public:
    using vcl::TForm::TForm;
    static void DescribeClass(vcl::TClassBuilder& p) {
        VCL_METHODS(p, TPublishedEditsForm, BoxEnter, BoxExit, BoxKeyDown, BoxKeyPress, BoxKeyUp);
    }
    void BoxEnter(vcl::TObject*) { heard.push_back("enter"); }
    void BoxExit(vcl::TObject*) { heard.push_back("exit"); }
    void BoxKeyDown(vcl::TObject*, uint16_t&, vcl::TShiftState) { heard.push_back("down"); }
    void BoxKeyPress(vcl::TObject*, char32_t&) { heard.push_back("press"); }
    void BoxKeyUp(vcl::TObject*, uint16_t&, vcl::TShiftState) { heard.push_back("up"); }
    std::vector<std::string> heard;
};

TEST_F(DBEditKeysTest, ThePublishedPropertiesOfTheEditsTheBoxAndTheCalculatorReadAndWriteBack) {
    vcl::RegisterClasses<TPublishedEditsForm, TDBEditEh, TDBNumberEditEh, TDBCheckBoxEh, TCalculatorEh>();
    vcl::TObjectPtr<TPublishedEditsForm> edits(new TPublishedEditsForm(nullptr));
    vcl::ReadComponentDescription(edits.get(), R"(object PublishedEditsForm: TPublishedEditsForm
  object Edit1: TDBEditEh
    MRUList.Active = True
    MRUList.Limit = 5
    PasswordChar = '*'
  end
  object Number1: TDBNumberEditEh
    MRUList.Active = True
    MRUList.Items = (
      '12'
      '7')
    PasswordChar = '#'
  end
  object Box1: TDBCheckBoxEh
    Caption = 'Played'
    DragCursor = crHandPoint
    DragKind = dkDrag
    DragMode = dmAutomatic
    OnEnter = BoxEnter
    OnExit = BoxExit
    OnKeyDown = BoxKeyDown
    OnKeyPress = BoxKeyPress
    OnKeyUp = BoxKeyUp
  end
  object Calc1: TCalculatorEh
    BorderStyle = bsSingle
    Color = clYellow
    Font.Height = -13
    OldCreateOrder = True
    PixelsPerInch = 96
  end
end
)",
                                  "published edits");
    auto* edit = static_cast<TDBEditEh*>(edits->FindComponent("Edit1"));
    auto* number = static_cast<TDBNumberEditEh*>(edits->FindComponent("Number1"));
    auto* box = static_cast<TDBCheckBoxEh*>(edits->FindComponent("Box1"));
    auto* calc = static_cast<TCalculatorEh*>(edits->FindComponent("Calc1"));
    ASSERT_TRUE(edit && number && box && calc);
    EXPECT_TRUE(edit->MRUList()->Active());
    EXPECT_EQ(edit->MRUList()->Limit(), 5);
    EXPECT_EQ(edit->PasswordChar(), '*');
    EXPECT_TRUE(number->MRUList()->Active());
    EXPECT_EQ(number->MRUList()->Items()->Count(), 2);
    EXPECT_EQ(number->PasswordChar(), '#');
    EXPECT_EQ(box->DragMode(), vcl::dmAutomatic);
    EXPECT_EQ(calc->BorderStyle(), vcl::bsSingle);
    EXPECT_EQ(calc->Color(), gdi::clYellow);
    EXPECT_EQ(calc->Font()->Height(), -13);
    EXPECT_EQ(calc->PixelsPerInch(), 96);
    // The calculator read its own description before the form's: its buttons are there, its name is the form's.
    EXPECT_NE(calc->ButtonOfTag(23), nullptr);
    EXPECT_EQ(calc->Name(), "Calc1");

    // The box's events are the form's methods.
    edits->SetBounds(0, 0, 300, 200);
    box->SetBounds(8, 8, 120, 20);
    edit->SetBounds(8, 40, 120, 24);
    edits->Show();
    app->pump();
    wm::SetActiveWindow(edits->Handle());
    box->SetFocus();
    app->pump();
    injector->type("a");
    edit->SetFocus();
    app->pump();
    EXPECT_EQ(edits->heard, (std::vector<std::string>{"enter", "down", "press", "up", "exit"}));

    const std::string text = vcl::WriteComponentDescription(edits.get());
    for (const char* written :
         {"MRUList.Active = True", "MRUList.Limit = 5", "PasswordChar = '*'", "PasswordChar = '#'",
          "DragCursor = crHandPoint", "DragMode = dmAutomatic", "OnEnter = BoxEnter", "OnExit = BoxExit",
          "OnKeyDown = BoxKeyDown", "OnKeyPress = BoxKeyPress", "OnKeyUp = BoxKeyUp", "BorderStyle = bsSingle",
          "Color = clYellow", "PixelsPerInch = 96", "TextHeight = "})
        EXPECT_NE(text.find(written), std::string::npos) << written << "\n" << text;
    // Not stored: the client size (the description's layout gives it) and the option that changes nothing.
    for (const char* unwritten : {"ClientWidth", "ClientHeight", "OldCreateOrder", "DragKind"})
        EXPECT_EQ(text.find(unwritten), std::string::npos) << unwritten << "\n" << text;
}

} // namespace
