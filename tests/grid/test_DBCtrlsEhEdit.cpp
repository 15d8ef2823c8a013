// The data-aware edit on real SQLite tables: an independent edit keeping its own value, a bound edit showing its
// field, editing and posting the record, Escape, a value the field refuses, a missing field, MaxLength from the
// field, OnUpdateData, several fields at once, the in-place holder (a refused one leaves the edit as it was), Enter
// and line feeds, the rectangles and heights, and the pixels of an unfocused right-aligned number.
#include "DBEditFormTest.h"

#include "grid/DBCtrlsEh.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/testing/PixelGrid.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Input.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using gdi::TRect;

// A holder of an in-place edit that logs what it sees and can block messages or refuse modification.
class TEditHolderEh : public vcl::TCustomControl, public IInplaceEditHolderEh {
    VCL_CLASS(TEditHolderEh, vcl::TCustomControl)
public:
    using vcl::TCustomControl::TCustomControl;
    bool CanModify = true;
    uint32_t BlockedMessage = 0;
    gdi::TPoint PressPos{-100, -100};
    long PressTime = 0;
    std::vector<uint32_t> Seen;

    bool InplaceEditCanModify(vcl::TWinControl*) override { return CanModify; }
    void GetMouseDownInfo(gdi::TPoint& Pos, long& Time) override {
        Pos = PressPos;
        Time = PressTime;
    }
    void InplaceEditWndProc(vcl::TWinControl*, vcl::TMessage& Message) override {
        Seen.push_back(Message.Msg);
        if (Message.Msg == BlockedMessage) Message.Result = 1;
    }
    void InplaceEditKeyDown(vcl::TWinControl*, uint16_t&, vcl::TShiftState) override {}
    void InplaceEditKeyPress(vcl::TWinControl*, char32_t& Key) override {
        if (Key == 'q') Key = 0;
    }
    void InplaceEditKeyUp(vcl::TWinControl*, uint16_t&, vcl::TShiftState) override {}
};

class DBEditTest : public gridtest::DBEditFormTest {
protected:
    void SetUp() override {
        DBEditFormTest::SetUp();
        form->SetBounds(0, 0, 300, 160);
        edit = MakeEdit(8, 8);
        other = MakeEdit(8, 48);
    }

    TDBEditEh* MakeEdit(int Left, int Top) {
        auto* e = new TDBEditEh(form);
        e->SetParent(form);
        e->Font()->SetName(gdi::kTestFontName);
        e->Font()->SetHeight(-13);
        e->SetBounds(Left, Top, 160, 24);
        return e;
    }

    // A table of players with a name and a score, shown in the form.
    db::TQuery& OpenPlayers() {
        db::TQuery& q = OpenTable("ldData", "Players", "Name char(20), Score integer, Nick char(30)",
                                  {{"Ann", "12", "a"}, {"Bob", "7", "b"}});
        return q;
    }
    void Focus(vcl::TWinControl* Control) {
        Control->SetFocus();
        app->pump();
    }
    bool WindowReadOnly(vcl::TWinControl* Control) {
        return (wm::GetWindowLong(Control->Handle(), wm::GWL_STYLE) & wm::ES_READONLY) != 0;
    }
    std::string WindowText(vcl::TWinControl* Control) {
        char buffer[256] = {};
        wm::GetWindowText(Control->Handle(), buffer, sizeof buffer);
        return buffer;
    }

    TDBEditEh* edit = nullptr;
    TDBEditEh* other = nullptr;
    wm::testing::InputInjector& input() { return *injector; }
};

TEST_F(DBEditTest, AnIndependentEditKeepsWhatWasTypedAsItsValue) {
    ShowForm();
    EXPECT_TRUE(edit->DataIndepended());
    EXPECT_TRUE(rtl::VarIsNull(edit->DataLink()->DataIndependentValue()));
    Focus(edit);
    EXPECT_TRUE(WindowReadOnly(edit)); // until the first key starts the editing
    input().type("abc");
    EXPECT_FALSE(WindowReadOnly(edit));
    EXPECT_EQ(edit->Text(), "abc");
    Focus(other);
    EXPECT_EQ(rtl::VarToStr(edit->DataLink()->DataIndependentValue()), "abc");
    EXPECT_EQ(rtl::VarType(edit->Value()), rtl::varString);
    EXPECT_EQ(rtl::VarToStr(edit->Value()), "abc");

    edit->SetValue(rtl::Variant(42));
    EXPECT_EQ(edit->Text(), "42");
    edit->SetValue(rtl::VarArrayOf({1, 2})); // an array shows as nothing
    EXPECT_EQ(edit->Text(), "");
}

TEST_F(DBEditTest, ABoundEditShowsItsFieldAndPostsWhatWasTyped) {
    db::TQuery& q = OpenPlayers();
    edit->SetDataSource(source.get());
    edit->SetDataField("Name");
    ShowForm();
    EXPECT_FALSE(edit->DataIndepended());
    EXPECT_EQ(edit->Text(), "Ann");
    EXPECT_TRUE(WindowReadOnly(edit)); // an idle bound edit
    EXPECT_EQ(q.State(), db::dsBrowse);

    Focus(edit);
    input().tap(wm::VK_END);
    input().type("ie");
    EXPECT_EQ(q.State(), db::dsEdit);
    EXPECT_FALSE(WindowReadOnly(edit));
    EXPECT_EQ(edit->Text(), "Annie");
    q.Post();
    EXPECT_EQ(ReadAll(q), (dbtest::Rows{{"Annie", "12", "a"}, {"Bob", "7", "b"}}));

    // The edit follows the cursor.
    q.First();
    q.Next();
    app->pump();
    EXPECT_EQ(edit->Text(), "Bob");
}

TEST_F(DBEditTest, EscapeGivesBackTheFieldsValueAndIsNotPassedOn) {
    db::TQuery& q = OpenPlayers();
    edit->SetDataSource(source.get());
    edit->SetDataField("Name");
    ShowForm();
    Focus(edit);
    input().tap(wm::VK_END);
    input().type("xyz");
    EXPECT_EQ(edit->Text(), "Annxyz");
    input().tap(wm::VK_ESCAPE);
    EXPECT_EQ(edit->Text(), "Ann");
    EXPECT_EQ(edit->SelLength(), 3); // all selected
    q.Post();
    EXPECT_EQ(q.FieldByName("Name")->AsString(), "Ann");
}

TEST_F(DBEditTest, AValueTheFieldRefusesRaisesAndShowsTheFieldAgain) {
    db::TQuery& q = OpenPlayers();
    edit->SetDataSource(source.get());
    edit->SetDataField("Score");
    ShowForm();
    EXPECT_THROW(edit->SetText("twelve"), rtl::EConvertError);
    EXPECT_EQ(edit->Text(), "12");
    q.Cancel();
    EXPECT_EQ(ReadAll(q), (dbtest::Rows{{"Ann", "12", "a"}, {"Bob", "7", "b"}}));
    q.First();

    // Typed into the window, the refused text stops the post; the record keeps its value.
    Focus(edit);
    input().tap(wm::VK_END);
    EXPECT_EQ(q.State(), db::dsBrowse);
    input().type("x"); // a letter is no valid character of a number field: dropped
    EXPECT_EQ(edit->Text(), "12");
    input().type("5");
    EXPECT_EQ(edit->Text(), "125");
    q.Post();
    EXPECT_EQ(q.FieldByName("Score")->AsInteger(), 125);
}

TEST_F(DBEditTest, BindingAFieldTheDatasetLacksRaisesNotFound) {
    db::TQuery& q = OpenPlayers();
    edit->SetDataSource(source.get());
    try {
        edit->SetDataField("Missing");
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Field 'Missing' not found"), std::string::npos) << e.what();
    }
    // Neither bound nor independent: text from code is not written anywhere.
    edit->SetText("lost");
    EXPECT_EQ(edit->Text(), "");
    // The refused name is not kept: the edit stays on the field it had, and the dataset opens again as before.
    edit->SetDataField("Name");
    EXPECT_THROW(edit->SetDataField("Missing"), rtl::Exception);
    EXPECT_EQ(edit->DataField(), "Name");
    EXPECT_EQ(edit->Text(), "Ann");
    q.Close();
    EXPECT_NO_THROW(q.Open());
    EXPECT_EQ(edit->Text(), "Ann");
}

// Moved from one open dataset to another, the edit shows and writes the new dataset's field, not the old one's.
TEST_F(DBEditTest, MovedToAnotherOpenSourceTheEditTakesThatSourcesField) {
    db::TQuery& players = OpenPlayers();
    Exec("ldData", {"create table Coaches (Name char(20))"});
    db::TQuery coaches;
    coaches.DatabaseName = "ldData";
    coaches.RequestLive = true;
    coaches.SQL().Add("select * from Coaches");
    coaches.Open();
    AppendRows(coaches, {{"Cleo"}});
    coaches.First();
    vcl::TObjectPtr<db::TDataSource> coachSource(new db::TDataSource(nullptr));
    coachSource->SetDataSet(&coaches);
    edit->SetDataSource(source.get());
    edit->SetDataField("Name");
    ASSERT_EQ(edit->Text(), "Ann");

    edit->SetDataSource(coachSource.get());
    ASSERT_NE(edit->Field(), nullptr);
    EXPECT_EQ(edit->Field()->DataSet(), &coaches);
    EXPECT_EQ(edit->Text(), "Cleo");
    edit->SetText("Cy");
    EXPECT_EQ(coaches.FieldByName("Name")->AsString(), "Cy");
    EXPECT_EQ(players.State(), db::dsBrowse);
    EXPECT_EQ(players.FieldByName("Name")->AsString(), "Ann");
    coaches.Cancel();
    edit->SetDataSource(nullptr);
}

TEST_F(DBEditTest, MaxLengthFollowsTheStringFieldsSize) {
    OpenPlayers();
    edit->SetDataSource(source.get());
    edit->SetDataField("Name");
    EXPECT_EQ(edit->MaxLength(), 20);
    edit->SetDataField("Nick");
    EXPECT_EQ(edit->MaxLength(), 30);
    edit->SetMaxLength(5); // set by hand: kept for a field of another size
    edit->SetDataField("Name");
    EXPECT_EQ(edit->MaxLength(), 5);
}

// What a bound edit takes from its field (alignment, mask, text; the number edit's format, currency and limits) is
// not written into a form: read back, it would be taken as set by hand, stop following the field, and the stale text
// would be written into the field.
TEST_F(DBEditTest, AFormStoresWhatWasSetAndNothingTheFieldGives) {
    db::TQuery& q = OpenPlayers();
    auto* players = new db::TDataSource(form);
    players->SetName("Players1");
    players->SetDataSet(&q);
    edit->SetName("Name1");
    edit->SetDataSource(players);
    edit->SetDataField("Name");
    auto* score = new TDBNumberEditEh(form);
    score->SetName("Score1");
    score->SetParent(form);
    score->SetDataSource(players);
    score->SetDataField("Score");
    other->SetName("Free1");
    other->SetText("typed");
    other->SetAlignment(vcl::taCenter);
    ASSERT_EQ(edit->Text(), "Ann");

    const std::string text = vcl::WriteComponentDescription(form);
    auto section = [&](const std::string& name) {
        const size_t begin = text.find("object " + name + ":");
        return begin == std::string::npos ? std::string() : text.substr(begin, text.find("\n  end", begin) - begin);
    };
    const std::string name1 = section("Name1"), score1 = section("Score1"), free1 = section("Free1");
    ASSERT_FALSE(name1.empty()) << text;
    ASSERT_FALSE(score1.empty()) << text;
    for (const char* property : {"Alignment =", "EditMask =", "Text ="})
        EXPECT_EQ(name1.find(property), std::string::npos) << property << "\n" << name1;
    for (const char* property : {"Alignment =", "currency =", "DisplayFormat =", "MaxValue =", "MinValue ="})
        EXPECT_EQ(score1.find(property), std::string::npos) << property << "\n" << score1;
    EXPECT_NE(free1.find("Text = 'typed'"), std::string::npos) << free1;
    EXPECT_NE(free1.find("Alignment = taCenter"), std::string::npos) << free1;

    // Set by hand, the number edit's own settings are written.
    score->SetDisplayFormat("0.0");
    score->SetMaxValue(99);
    const std::string again = vcl::WriteComponentDescription(form);
    EXPECT_NE(again.find("DisplayFormat = '0.0'"), std::string::npos) << again;
    EXPECT_NE(again.find("MaxValue = 99"), std::string::npos) << again;
    EXPECT_EQ(again.find("MinValue ="), std::string::npos) << again;
}

TEST_F(DBEditTest, OnUpdateDataCanKeepTheFieldAsItWas) {
    db::TQuery& q = OpenPlayers();
    edit->SetDataSource(source.get());
    edit->SetDataField("Name");
    int calls = 0;
    bool handle = true;
    edit->OnUpdateData = [&](vcl::TObject*, bool& Handled) {
        ++calls;
        Handled = handle;
    };
    edit->SetText("Zed");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(q.FieldByName("Name")->AsString(), "Ann");
    // The post asks again; handled again, the field still keeps its value.
    q.Post();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ReadAll(q)[0][0], "Ann");
    q.First();
    handle = false;
    edit->SetText("Zed");
    EXPECT_EQ(q.FieldByName("Name")->AsString(), "Zed");
    q.Post();
    EXPECT_EQ(ReadAll(q)[0][0], "Zed");
}

TEST_F(DBEditTest, AMultiFieldLinkWritesAnArrayIntoItsFieldsAndNullClearsThem) {
    db::TQuery& q = OpenPlayers();
    edit->DataLink()->SetMultiFields(true);
    edit->SetDataSource(source.get());
    edit->SetDataField("Name;Nick");
    ASSERT_EQ(edit->DataLink()->FieldsCount(), 2);
    q.Edit();
    edit->DataLink()->SetValue(rtl::VarArrayOf({"Cy", "c"}));
    EXPECT_EQ(q.FieldByName("Name")->AsString(), "Cy");
    EXPECT_EQ(q.FieldByName("Nick")->AsString(), "c");
    // A short array writes nothing at all.
    EXPECT_THROW(edit->DataLink()->SetValue(rtl::VarArrayOf({"Dee"})), rtl::EVariantBadIndexError);
    EXPECT_EQ(q.FieldByName("Name")->AsString(), "Cy");
    // Nor does one whose second part the field refuses: the name written first is taken back.
    edit->SetDataField("Name;Score");
    EXPECT_THROW(edit->DataLink()->SetValue(rtl::VarArrayOf({"Dee", "many"})), rtl::Exception);
    EXPECT_EQ(q.FieldByName("Name")->AsString(), "Cy");
    EXPECT_EQ(q.FieldByName("Score")->AsInteger(), 12);
    edit->SetDataField("Name;Nick");
    edit->DataLink()->SetValue(rtl::Null());
    EXPECT_TRUE(q.FieldByName("Name")->IsNull());
    EXPECT_TRUE(q.FieldByName("Nick")->IsNull());
    q.Cancel();
}

TEST_F(DBEditTest, AHolderWithoutTheInterfaceIsRefusedAndTheEditStaysAsItWas) {
    auto* panel = new vcl::TPanel(form);
    panel->SetParent(form);
    ShowForm();
    try {
        edit->SetInplaceEditHolder(panel);
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "InplaceEditHolder have to support IInplaceEditHolderEh interface");
    }
    EXPECT_FALSE(edit->InplaceMode());
    EXPECT_EQ(edit->InplaceEditHolder(), nullptr);
    // The edit goes on working.
    Focus(edit);
    input().type("ok");
    EXPECT_EQ(edit->Text(), "ok");
}

TEST_F(DBEditTest, AHolderSeesMessagesFirstAndDecidesOnModifying) {
    auto* holder = new TEditHolderEh(form);
    holder->SetParent(form);
    holder->SetBounds(0, 80, 200, 60);
    ShowForm();
    edit->SetParent(holder);
    edit->SetInplaceEditHolder(holder);
    EXPECT_TRUE(edit->InplaceMode());
    edit->Move({10, 10, 110, 30});
    app->pump();
    EXPECT_TRUE(edit->Visible());
    EXPECT_EQ(edit->Left(), 10);
    EXPECT_EQ(edit->Width(), 100);
    holder->SetFocus();
    app->pump();
    edit->SetFocus();
    app->pump();
    EXPECT_EQ(wm::GetFocus(), edit->Handle());
    EXPECT_EQ(form->ActiveControl(), holder); // the form keeps the holder active

    input().type("aqb"); // the holder swallows "q"
    EXPECT_EQ(edit->Text(), "ab");
    holder->BlockedMessage = wm::WM_CHAR;
    input().type("c");
    EXPECT_EQ(edit->Text(), "ab");
    holder->BlockedMessage = 0;

    holder->CanModify = false;
    edit->SetReadOnly(true);
    edit->SetReadOnly(false);
    EXPECT_TRUE(WindowReadOnly(edit));

    // A press in the edit right after one in the holder makes a double click.
    holder->Seen.clear();
    holder->PressPos = input().screenPoint(edit->Handle(), {5, 5});
    holder->PressTime = static_cast<long>(wm::GetTickCount());
    input().click(edit->Handle(), {5, 5});
    EXPECT_NE(std::find(holder->Seen.begin(), holder->Seen.end(), wm::WM_LBUTTONDOWN), holder->Seen.end());
    // The holder saw the press before the edit turned it into a double click.
    EXPECT_EQ(edit->SelLength(), 2) << "a double click selects the word";

    edit->Move({0, 0, 0, 0}); // an empty rectangle hides
    app->pump();
    EXPECT_FALSE(edit->Visible());
    EXPECT_EQ(wm::GetFocus(), holder->Handle());
}

// A holder that goes before the edit takes the in-place mode with it: the edit must not hand its next message to a
// holder that is gone.
TEST_F(DBEditTest, AHolderThatIsFreedLeavesTheEditOnItsOwn) {
    auto* holder = new TEditHolderEh(form);
    holder->SetParent(form);
    holder->SetBounds(0, 80, 200, 60);
    ShowForm();
    edit->SetInplaceEditHolder(holder);
    ASSERT_TRUE(edit->InplaceMode());
    vcl::Free(holder);
    EXPECT_FALSE(edit->InplaceMode());
    EXPECT_EQ(edit->InplaceEditHolder(), nullptr);
    Focus(edit);
    input().type("ok");
    EXPECT_EQ(edit->Text(), "ok");
}

TEST_F(DBEditTest, EnterAndLineFeedsAreNotTypedUnlessWanted) {
    ShowForm();
    Focus(edit);
    input().type("a\nb");
    EXPECT_EQ(edit->Text(), "ab");
    edit->SetWantReturns(true);
    input().type("\n");
    EXPECT_NE(edit->Text(), "ab");
}

TEST_F(DBEditTest, RectanglesLeaveRoomForTheImage) {
    vcl::TImageList images(nullptr);
    images.SetWidth(16);
    images.SetHeight(16);
    edit->EditImage()->SetImages(&images);
    edit->EditImage()->SetVisible(true);
    ShowForm();
    const int w = edit->ClientWidth(), h = edit->ClientHeight();
    EXPECT_EQ(edit->ImageWidth(), 20);
    EXPECT_EQ(edit->ImageRect(), (TRect{0, 0, 20, h}));
    EXPECT_EQ(edit->EditRect(), (TRect{20, 0, w - 1, h}));
    EXPECT_EQ(edit->ButtonRect(), (TRect{w, 0, w, h})); // no buttons
    edit->EditImage()->SetWidth(30);
    app->pump();
    EXPECT_EQ(edit->ImageWidth(), 34);
    edit->EditImage()->SetImages(nullptr);
}

TEST_F(DBEditTest, AutoHeightIsTheFontOrTheImageWithTheBorderAllowance) {
    struct Case {
        bool flat, ctl3d;
        int allowance;
    } cases[] = {{false, true, 8}, {true, true, 6}, {true, false, 4}, {false, false, 6}};
    ShowForm();
    for (const Case& c : cases) {
        edit->SetFlat(c.flat);
        edit->SetCtl3D(c.ctl3d);
        edit->Font()->SetHeight(-12);
        edit->Font()->SetHeight(-13);
        gdi::TEXTMETRIC tm{};
        wm::HDC dc = wm::GetDC(nullptr);
        gdi::HGDIOBJ old = gdi::SelectObject(dc, edit->Font()->Handle());
        gdi::GetTextMetrics(dc, &tm);
        gdi::SelectObject(dc, old);
        wm::ReleaseDC(nullptr, dc);
        EXPECT_EQ(edit->Height(), c.allowance + tm.tmHeight) << "flat " << c.flat << " ctl3d " << c.ctl3d;
    }
}

TEST_F(DBEditTest, AnUnfocusedNumberIsPaintedRightAlignedAndEditedLeftAligned) {
    OpenPlayers();
    edit->SetDataSource(source.get());
    edit->SetDataField("Score");
    ShowForm();
    Focus(other); // the form gave the focus to the edit, its first control, as it showed
    EXPECT_EQ(edit->Alignment(), vcl::taRightJustify);
    gdi::Bitmap& surface = *app->surface(form->Handle());
    // The column of the leftmost and rightmost text pixels of the edit's client area.
    auto textColumns = [&] {
        const gdi::TPoint origin = edit->ClientToScreen({0, 0});
        wm::TRect window{};
        wm::GetWindowRect(form->Handle(), &window);
        int first = -1, last = -1;
        for (int x = 0; x < edit->ClientWidth(); ++x)
            for (int y = 0; y < edit->ClientHeight(); ++y)
                if (surface.GetPixel(origin.X - window.Left + x, origin.Y - window.Top + y) ==
                    gdi::ColorToRGB(gdi::clBlack)) {
                    if (first < 0) first = x;
                    last = x;
                }
        return std::pair{first, last};
    };
    auto [left, right] = textColumns();
    EXPECT_GT(left, edit->ClientWidth() / 2);
    EXPECT_GE(right, edit->ClientWidth() - 8);

    const gdi::TPoint origin = edit->ClientToScreen({0, 0});
    wm::TRect window{};
    wm::GetWindowRect(form->Handle(), &window);
    const TRect r = gdi::Bounds(origin.X - window.Left - 2, origin.Y - window.Top - 2, edit->Width(), edit->Height());
    gdi::Bitmap part(r.Width() * 2, r.Height() * 2, 32);
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x) part.SetPixel(x, y, surface.GetPixel(r.Left + x / 2, r.Top + y / 2));
    gdi::testing::SaveTestPng(part, "dbedit_number_unfocused");

    Focus(edit);
    edit->Deselect();
    app->pump();
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x) part.SetPixel(x, y, surface.GetPixel(r.Left + x / 2, r.Top + y / 2));
    gdi::testing::SaveTestPng(part, "dbedit_number_focused");
    auto [focusedLeft, focusedRight] = textColumns();
    EXPECT_LT(focusedLeft, 6);
    EXPECT_LT(focusedRight, edit->ClientWidth() / 2);
}

} // namespace
