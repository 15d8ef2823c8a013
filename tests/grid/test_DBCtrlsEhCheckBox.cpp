// The check box edit on real SQLite tables: the state it reads from a Boolean field, from a text field through its
// value lists and from its own value; the click cycle with and without AllowGrayed; what it posts; OnUpdateData; a
// read-only link; Escape; its pixels (flat and raised, checked and grayed) with a PNG; and the input method it switches
// off in a Chinese, Japanese or Korean session.
#include "DBEditFormTest.h"

#include "grid/DBCtrlsEh.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Input.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

class DBCheckBoxTest : public gridtest::DBEditFormTest {
protected:
    void SetUp() override {
        DBEditFormTest::SetUp();
        form->SetBounds(0, 0, 260, 120);
        box = new TDBCheckBoxEh(form);
        box->SetParent(form);
        box->SetBounds(8, 8, 120, 20);
        box->Font()->SetName(gdi::kTestFontName);
        box->Font()->SetHeight(-13);
        box->SetCaption("Played");
        other = new TDBCheckBoxEh(form);
        other->SetParent(form);
        other->SetBounds(8, 40, 120, 20);
    }
    void ClickBox() { injector->click(box->Handle(), {5, box->Height() / 2}); }

    // Games with a Boolean flag and a text flag.
    db::TQuery& OpenGames() {
        return OpenTable("ldData", "Games", "Name char(10), Active boolean, Flag char(5)",
                         {{"A", "True", "yes"}, {"B", "False", "0"}, {"C", "", "maybe"}, {"D", "True", ""}});
    }

    TDBCheckBoxEh* box = nullptr;
    TDBCheckBoxEh* other = nullptr;
};

TEST_F(DBCheckBoxTest, ReadsItsStateFromTheField) {
    db::TQuery& q = OpenGames();
    box->SetDataSource(source.get());
    box->SetValueChecked("Y;Yes;1");
    box->SetValueUnchecked("N;No;0");
    struct Case {
        const char* field;
        vcl::TCheckBoxState states[4]; // rows A..D
    } cases[] = {
        {"Active", {vcl::cbChecked, vcl::cbUnchecked, vcl::cbGrayed, vcl::cbChecked}},
        {"Flag", {vcl::cbChecked, vcl::cbUnchecked, vcl::cbGrayed, vcl::cbGrayed}},
    };
    for (const Case& c : cases) {
        box->SetDataField(c.field);
        q.First();
        for (int row = 0; row < 4; ++row, q.Next()) EXPECT_EQ(box->State(), c.states[row]) << c.field << " row " << row;
    }
}

TEST_F(DBCheckBoxTest, ClicksCycleTheStatesAndAllowGrayedAddsTheThirdOne) {
    ShowForm();
    struct Case {
        bool allowGrayed;
        vcl::TCheckBoxState start;
        vcl::TCheckBoxState after[3];
    } cases[] = {
        {false, vcl::cbUnchecked, {vcl::cbChecked, vcl::cbUnchecked, vcl::cbChecked}},
        {false, vcl::cbGrayed, {vcl::cbChecked, vcl::cbUnchecked, vcl::cbChecked}},
        {true, vcl::cbUnchecked, {vcl::cbGrayed, vcl::cbChecked, vcl::cbUnchecked}},
    };
    for (const Case& c : cases) {
        box->SetAllowGrayed(c.allowGrayed);
        box->SetState(c.start);
        for (vcl::TCheckBoxState expected : c.after) {
            ClickBox();
            EXPECT_EQ(box->State(), expected) << "AllowGrayed " << c.allowGrayed << " from " << c.start;
        }
    }
}

TEST_F(DBCheckBoxTest, AnIndependentBoxPostsABooleanOrNullIntoItsValue) {
    ShowForm();
    EXPECT_EQ(box->State(), vcl::cbUnchecked); // a new box
    box->SetAllowGrayed(true);
    box->SetFocus();
    app->pump();
    struct Step {
        vcl::TCheckBoxState state;
        const char* value;
    } steps[] = {{vcl::cbGrayed, "Null"}, {vcl::cbChecked, "True"}, {vcl::cbUnchecked, "False"}};
    for (const Step& s : steps) {
        ClickBox();
        EXPECT_EQ(box->State(), s.state);
        box->DataLink()->UpdateRecord();
        const rtl::Variant& v = box->DataLink()->DataIndependentValue();
        EXPECT_EQ(rtl::VarIsNull(v) ? std::string("Null") : rtl::VarToStr(v), s.value);
    }
    // Leaving the box writes too.
    ClickBox();
    other->SetFocus();
    app->pump();
    EXPECT_TRUE(rtl::VarIsNull(box->DataLink()->DataIndependentValue()));
}

TEST_F(DBCheckBoxTest, CheckingPostsTheFirstEntryOfTheListOrTheBoolean) {
    db::TQuery& q = OpenGames();
    box->SetDataSource(source.get());
    box->SetValueChecked("Y;Yes;1");
    box->SetValueUnchecked("N;No;0");
    box->SetDataField("Flag");
    ShowForm();
    q.Next(); // B: "0", unchecked
    box->SetFocus();
    app->pump();
    ClickBox();
    EXPECT_EQ(q.State(), db::dsEdit);
    q.Post();
    EXPECT_EQ(q.FieldByName("Flag")->AsString(), "Y");

    box->SetDataField("Active");
    box->SetChecked(true); // from code: written at once
    EXPECT_TRUE(q.FieldByName("Active")->AsBoolean());
    box->SetAllowGrayed(true);
    box->SetState(vcl::cbGrayed);
    EXPECT_TRUE(q.FieldByName("Active")->IsNull());
    q.Post();
    EXPECT_EQ(ReadAll(q)[1], (std::vector<std::string>{"B", "", "Y"}));
}

TEST_F(DBCheckBoxTest, AReadOnlyLinkIgnoresClicksAndEscapeGivesTheFieldBack) {
    db::TQuery& q = OpenGames();
    box->SetDataSource(source.get());
    box->SetDataField("Active");
    ShowForm();
    box->SetReadOnly(true);
    ClickBox();
    EXPECT_EQ(box->State(), vcl::cbChecked);
    EXPECT_EQ(q.State(), db::dsBrowse);

    box->SetReadOnly(false);
    ClickBox();
    EXPECT_EQ(box->State(), vcl::cbUnchecked);
    injector->tap(wm::VK_ESCAPE);
    EXPECT_EQ(box->State(), vcl::cbChecked);
    // The space bar toggles on release.
    injector->keyDown(wm::VK_SPACE);
    EXPECT_EQ(box->State(), vcl::cbChecked);
    injector->keyUp(wm::VK_SPACE);
    EXPECT_EQ(box->State(), vcl::cbUnchecked);
    q.Cancel();
}

// OnUpdateData may write the state itself (Handled) and keep the field as it was; a state it sets from code while it
// runs is not written again on its own.
TEST_F(DBCheckBoxTest, OnUpdateDataCanKeepTheFieldAsItWas) {
    db::TQuery& q = OpenGames();
    box->SetDataSource(source.get());
    box->SetDataField("Active");
    ASSERT_EQ(box->State(), vcl::cbChecked); // row A
    int calls = 0;
    bool handle = true, setInside = false;
    box->OnUpdateData = [&](vcl::TObject* Sender, bool& Handled) {
        ++calls;
        EXPECT_EQ(Sender, box);
        if (setInside) {
            setInside = false;
            box->SetState(vcl::cbChecked);
        }
        Handled = handle;
    };
    box->SetChecked(false);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(q.FieldByName("Active")->AsBoolean());
    handle = false;
    box->SetChecked(false);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(q.FieldByName("Active")->AsBoolean());
    setInside = true;
    box->SetChecked(false);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(q.FieldByName("Active")->AsBoolean());
    q.Cancel();
}

// A form stores the state of an independent box only, and the value lists only when changed: a bound box's state
// read back from a form would be written into the field of whatever record is current.
TEST_F(DBCheckBoxTest, AFormStoresTheStateOfAnIndependentBoxOnly) {
    db::TQuery& q = OpenGames();
    auto* games = new db::TDataSource(form);
    games->SetName("Games1");
    games->SetDataSet(&q);
    box->SetName("Bound1");
    box->SetDataSource(games);
    box->SetDataField("Active");
    ASSERT_EQ(box->State(), vcl::cbChecked);
    other->SetName("Free1");
    other->SetAllowGrayed(true);
    other->SetState(vcl::cbGrayed);
    other->SetValueChecked("Y");

    const std::string text = vcl::WriteComponentDescription(form);
    auto section = [&](const std::string& name) {
        const size_t begin = text.find("object " + name + ":");
        return begin == std::string::npos ? std::string() : text.substr(begin, text.find("\n  end", begin) - begin);
    };
    const std::string bound = section("Bound1"), free = section("Free1");
    ASSERT_FALSE(bound.empty()) << text;
    for (const char* property : {"Checked =", "State =", "ValueChecked =", "ValueUnchecked ="})
        EXPECT_EQ(bound.find(property), std::string::npos) << property << "\n" << bound;
    EXPECT_NE(free.find("State = cbGrayed"), std::string::npos) << free;
    EXPECT_NE(free.find("ValueChecked = 'Y'"), std::string::npos) << free;
    EXPECT_EQ(free.find(" Checked ="), std::string::npos) << free; // State says it
}

TEST_F(DBCheckBoxTest, PaintsTheBoxBesideItsCaption) {
    ShowForm();
    gdi::Bitmap& surface = *app->surface(form->Handle());
    const gdi::TPoint origin = box->ClientToScreen({0, 0});
    wm::TRect window{};
    wm::GetWindowRect(form->Handle(), &window);
    auto pixel = [&](int x, int y) { return surface.GetPixel(origin.X - window.Left + x, origin.Y - window.Top + y); };
    const gdi::TRect r = AdjustCheckBoxRect(box->GetClientRect(), vcl::taLeftJustify, vcl::tlCenter);
    auto blackInBox = [&] {
        int n = 0;
        for (int y = r.Top + 2; y < r.Bottom - 2; ++y)
            for (int x = r.Left + 2; x < r.Right - 2; ++x) n += pixel(x, y) == gdi::ColorToRGB(gdi::clBlack);
        return n;
    };
    EXPECT_EQ(blackInBox(), 0);
    box->SetChecked(true);
    app->pump();
    EXPECT_GT(blackInBox(), 4); // the check mark
    // The caption starts five pixels right of the box.
    bool caption = false;
    for (int y = 0; y < box->Height(); ++y)
        for (int x = r.Right + 5; x < r.Right + 9; ++x) caption |= pixel(x, y) == gdi::ColorToRGB(gdi::clBlack);
    for (int y = 0; y < box->Height(); ++y) EXPECT_NE(pixel(r.Right + 3, y), gdi::ColorToRGB(gdi::clBlack));
    EXPECT_TRUE(caption);

    gdi::Bitmap part(box->Width() * 3, box->Height() * 3, 32);
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x) part.SetPixel(x, y, pixel(x / 3, y / 3));
    gdi::testing::SaveTestPng(part, "dbcheckbox_checked");
}

TEST_F(DBCheckBoxTest, AnAmpersandInTheCaptionUnderlinesItsKeyInsteadOfShowing) {
    // The same caption with and without its accelerator mark: the marked one adds only the underline below the text.
    box->SetCaption("Pl&ayed");
    other->SetCaption("Played");
    other->Font()->Assign(box->Font());
    ShowForm();
    gdi::Bitmap& surface = *app->surface(form->Handle());
    wm::TRect window{};
    wm::GetWindowRect(form->Handle(), &window);
    auto darkColumns = [&](TDBCheckBoxEh* b, int& lowest) {
        const gdi::TPoint origin = b->ClientToScreen({0, 0});
        std::vector<bool> columns;
        lowest = -1;
        for (int x = 0; x < b->Width(); ++x) {
            bool dark = false;
            for (int y = 0; y < b->Height(); ++y)
                if (surface.GetPixel(origin.X - window.Left + x, origin.Y - window.Top + y) ==
                    gdi::ColorToRGB(gdi::clBlack)) {
                    dark = true;
                    lowest = std::max(lowest, y);
                }
            columns.push_back(dark);
        }
        return columns;
    };
    int lowestMarked = 0, lowestPlain = 0;
    const std::vector<bool> marked = darkColumns(box, lowestMarked), plain = darkColumns(other, lowestPlain);
    EXPECT_EQ(std::find(marked.rbegin(), marked.rend(), true) - marked.rbegin(),
              std::find(plain.rbegin(), plain.rend(), true) - plain.rbegin())
        << "the text ends where the unmarked one does: no ampersand is drawn";
    EXPECT_GT(lowestMarked, lowestPlain) << "the underline of the accelerator";
}

// The session's locale variables for a scope: set as given (an empty value unsets), put back afterwards.
class TSessionLocale {
public:
    TSessionLocale(const char* All, const char* CType, const char* Lang) {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        Set("LC_ALL", All);
        Set("LC_CTYPE", CType);
        Set("LANG", Lang);
    }
    ~TSessionLocale() {
        for (const auto& [name, value] : saved_) Set(name, value ? value->c_str() : "");
    }

private:
    static void Set(const char* Name, const char* Value) {
        if (*Value)
            setenv(Name, Value, 1);
        else
            unsetenv(Name);
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Nothing is typed into a check box: in a session whose locale is Chinese, Japanese or Korean a new box switches the
// input method off (LC_ALL before LC_CTYPE before LANG); elsewhere it leaves it as every control has it.
TEST_F(DBCheckBoxTest, AnEastAsianSessionsInputMethodIsOffInANewBox) {
    const struct Case {
        const char* all;
        const char* ctype;
        const char* lang;
        bool off;
    } cases[] = {
        {"", "", "ja_JP.UTF-8", true},
        {"", "", "zh_TW", true},
        {"", "", "ko_KR.EUC-KR", true},
        {"", "", "zh@pinyin", true},
        {"", "", "de_DE.UTF-8", false},
        {"", "", "C", false},
        {"", "", "", false},
        {"", "ja_JP.UTF-8", "en_US.UTF-8", true},
        {"en_GB.UTF-8", "ko_KR", "ja_JP", false},
        {"zh_CN", "", "en_US", true},
        {"", "", "jam_JM", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.all) + " / " + c.ctype + " / " + c.lang);
        TSessionLocale session(c.all, c.ctype, c.lang);
        vcl::TObjectPtr<TDBCheckBoxEh> fresh(new TDBCheckBoxEh(nullptr));
        fresh->SetParent(form);
        EXPECT_EQ(fresh->ImeMode(), c.off ? vcl::imDisable : vcl::imDontCare);
        EXPECT_EQ(wm::WindowInputMethodEnabled(fresh->Handle()), !c.off);
    }
}

} // namespace
