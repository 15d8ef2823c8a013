// The library's push button: its face in every state and look, the keyboard (Space, Enter for the default button,
// Escape for the cancel button, access keys) and the mouse (press, drag out and back, release outside, hot tracking),
// repeated clicks on the fake clock, the drop-down menu, glyphs from image lists and built-in kinds, the glyph strip
// two buttons share, and the older stored style properties.
#include "ButtonTestSupport.h"

#include "controls/LMDButtonLayout.h"
#include "controls/LMDGlyph.h"
#include "controls/LMDFXCaption.h"
#include "controls/Lmdutils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ImgList.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Menus.h"
#include "platform/wm/Input.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Queue.h"

#include <functional>

namespace choice_test {
namespace {

using gdi::testing::Legend;

// Three buttons and a check box to hold the focus: B plain, D the default button, C the cancel button.
const std::string kButtons = ButtonForm(400, 200, R"(  object B: TLMDButton
    Left = 8
    Top = 8
    Width = 100
    Caption = 'Load Tickets(&L)'
    OnClick = Clicked
    OnMouseEnter = Entered
    OnMouseExit = Exited
  end
  object D: TLMDButton
    Left = 120
    Top = 8
    Caption = 'OK'
    Default = True
    OnClick = Clicked
  end
  object C: TLMDButton
    Left = 200
    Top = 8
    Caption = 'Cancel'
    Cancel = True
    OnClick = Clicked
  end
)");

// A small captionless button for the face pictures.
const std::string kSmall = ButtonForm(200, 100, R"(  object S: TLMDButton
    Left = 8
    Top = 8
    Width = 14
    Height = 10
  end
)");

// The clicks of the log, without the mouse's enter and exit.
Lines Clicks() {
    Lines clicks;
    for (const std::string& line : Log())
        if (line.rfind("click", 0) == 0) clicks.push_back(line);
    return clicks;
}

class LMDButtonTest : public ButtonTest {
public:
    TLMDButton* b = nullptr;
    void ShowButtons() { b = ShowButton<TLMDButton>(kButtons, "B"); }
    void MoveOff() {
        input.moveTo(form()->Handle(), {390, 190});
        app.pump();
    }
};

// ---- faces -------------------------------------------------------------------------------------------------------

// How a state is reached on the small button S (E holds the focus unless the state says otherwise).
struct FaceState {
    const char* name;
    std::function<void(LMDButtonTest&, TLMDButton*)> enter;
    TLMDButtonState state;
};

const FaceState kFaceStates[] = {
    {"up", [](LMDButtonTest&, TLMDButton*) {}, bsUp},
    {"hot",
     [](LMDButtonTest& t, TLMDButton* s) {
         t.input.moveTo(s->Handle(), {5, 5});
     },
     bsMouseOver},
    {"down",
     [](LMDButtonTest& t, TLMDButton* s) {
         t.input.moveTo(s->Handle(), {5, 5});
         t.input.press();
     },
     bsDown},
    {"disabled", [](LMDButtonTest&, TLMDButton* s) { s->SetEnabled(false); }, bsDisabledUp},
    {"default", [](LMDButtonTest&, TLMDButton* s) { s->SetDefault(true); }, bsUp},
    {"focused", [](LMDButtonTest&, TLMDButton* s) { s->SetFocus(); }, bsUp},
};

// The face the button should show: the face routine on a bitmap with the state and flags the situation gives; its
// pixels row by row.
std::vector<gdi::COLORREF> ExpectedFace(TLMDButton* Button, TLMDUserButtonStyle Style, const FaceState& S) {
    vcl::TBitmap bmp(14, 10, vcl::pf24bit);
    gdi::TRect r{0, 0, 14, 10};
    bmp.Canvas()->Brush()->SetColor(gdi::clBtnFace);
    bmp.Canvas()->FillRect(r);
    unsigned flags = LMD_FACE_WIN31CORNERS;
    const std::string name = S.name;
    // A press takes the focus, and the focused button is the one Enter presses.
    if (name == "default" || name == "focused" || name == "down") flags |= LMD_FACE_ACTIVE;
    if (name == "focused" || name == "down") flags |= LMD_FACE_FOCUS;
    const bool hot = name == "hot" || name == "down";
    if (hot) flags |= LMD_FACE_HOT;
    LMDDrawBtnFaceExt(Button, bmp.Canvas(), hot, r, Style, S.state, flags, gdi::clBtnFace);
    std::vector<gdi::COLORREF> pixels;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 14; ++x) pixels.push_back(bmp.Handle()->GetPixel(x, y));
    return pixels;
}

TEST_F(LMDButtonTest, EveryLookShowsTheFaceOfItsStateUpHotDownDisabledDefaultAndFocused) {
    // A gallery of the faces for a person to look at: a row per look, a column per state, each pixel 4 x 4.
    constexpr int scale = 4, cellW = 14 * scale + 8, cellH = 10 * scale + 8;
    gdi::Bitmap gallery(6 * cellW, 14 * cellH, 24);
    gallery.Fill(gdi::clWhite);
    for (int style = ubsWin31; style <= ubsWin40Ext; ++style) {
        for (const FaceState& s : kFaceStates) {
            SCOPED_TRACE(std::string(EnumTypeInfo(static_cast<TLMDUserButtonStyle*>(nullptr)).NameOf(style)) + " " +
                         s.name);
            Show(kSmall);
            auto* button = Find<TLMDButton>("S");
            button->SetExtStyle(static_cast<TLMDUserButtonStyle>(style));
            Find<TLMDCheckBox>("E")->SetFocus();
            app.pump();
            s.enter(*this, button);
            app.pump();
            EXPECT_EQ(button->GetState(), s.state);
            std::vector<gdi::COLORREF> shown;
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 14; ++x) shown.push_back(PixelAt(button, {x, y}));
            const int column = static_cast<int>(&s - kFaceStates);
            for (int y = 0; y < 10 * scale; ++y)
                for (int x = 0; x < 14 * scale; ++x)
                    gallery.SetPixel(column * cellW + 4 + x, style * cellH + 4 + y,
                                     shown[static_cast<size_t>((y / scale) * 14 + x / scale)]);
            // The combo look adds its arrow to the face: its own test.
            if (style != ubsCombo) {
                EXPECT_EQ(shown, ExpectedFace(button, static_cast<TLMDUserButtonStyle>(style), s))
                    << Grid(button, kFaceLegend);
            }
            input.release();
            MoveOff();
        }
    }
    gdi::testing::SaveTestPng(gallery, "lmd_button_faces");
}

TEST_F(LMDButtonTest, TheProgramsLookInItsSixStates) {
    struct Case {
        const char* name;
        std::string picture;
    };
    // clang-format off
    // Up, hot and disabled show one raised face (the look tracks no hot state and the button has no caption to grey);
    // the default button and the focused one both wear the black frame and the focus mark.
    const std::string raised =
        "KKKKKKKKKKKKKK\n"
        "KWWWWWWWWWWWSK\n"
        "KW..........SK\n"
        "KW..........SK\n"
        "KW..........SK\n"
        "KW..........SK\n"
        "KW..........SK\n"
        "KW..........SK\n"
        "KSSSSSSSSSSSSK\n"
        "KKKKKKKKKKKKKK\n";
    const std::string framed =
        "DDDDDDDDDDDDDD\n"
        "DKKKKKKKKKKKKD\n"
        "DKWWWWWWWWWSKD\n"
        "DKW........SKD\n"
        "DKW.f.f.f..SKD\n"
        "DKW..f.f.f.SKD\n"
        "DKW........SKD\n"
        "DKSSSSSSSSSSKD\n"
        "DKKKKKKKKKKKKD\n"
        "DDDDDDDDDDDDDD\n";
    const Case cases[] = {
        {"up", raised},
        {"hot", raised},
        {"down",
         "KKKKKKKKKKKKKK\n"
         "KSSSSSSSSSSSSK\n"
         "KS...........K\n"
         "KS...........K\n"
         "KS..f.f.f....K\n"
         "KS...f.f.f...K\n"
         "KS...........K\n"
         "KS...........K\n"
         "KS...........K\n"
         "KKKKKKKKKKKKKK\n"},
        {"disabled", raised},
        {"default", framed},
        {"focused", framed},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(kSmall);
        auto* button = Find<TLMDButton>("S");
        button->SetExtStyle(ubsDelphi);
        Find<TLMDCheckBox>("E")->SetFocus();
        app.pump();
        for (const FaceState& s : kFaceStates)
            if (std::string(s.name) == c.name) s.enter(*this, button);
        app.pump();
        EXPECT_EQ(Grid(button, kFaceLegend), c.picture);
        input.release();
        MoveOff();
    }
}

TEST_F(LMDButtonTest, TheComboLookShowsOnlyItsArrowHighlightedWhileHot) {
    ShowButtons();
    b->SetExtStyle(ubsCombo);
    app.pump();
    // Inside the frame: the face, and the arrow of size 4 (7 + 5 + 3 + 1 pixels); no caption.
    const Legend arrows{{gdi::clBtnFace, '.'}, {gdi::clBlack, 'K'}, {gdi::clHighlight, 'h'}};
    const gdi::TRect inside{2, 2, b->Width() - 2, b->Height() - 2};
    auto count = [&](char letter) {
        const std::string g = Grid(b, arrows, &inside);
        return std::count(g.begin(), g.end(), letter);
    };
    EXPECT_EQ(count('K'), 16) << Grid(b, arrows, &inside);
    EXPECT_EQ(count('?'), 0) << Grid(b, arrows, &inside);
    input.moveTo(b->Handle(), {10, 10});
    app.pump();
    EXPECT_EQ(count('h'), 16) << Grid(b, arrows, &inside);
    EXPECT_EQ(count('K'), 0);
}

// ---- keyboard ----------------------------------------------------------------------------------------------------

TEST_F(LMDButtonTest, SpaceEnterEscapeAndTheAccessKeyClickTheirButtons) {
    struct Case {
        const char* name;
        std::function<void(LMDButtonTest&)> act;
        Lines log;
    };
    const Case cases[] = {
        {"space on the focused button",
         [](LMDButtonTest& t) {
             t.b->SetFocus();
             t.app.pump();
             t.input.tap(wm::VK_SPACE);
         },
         {"click B"}},
        {"enter with the focus on a box clicks the default button",
         [](LMDButtonTest& t) { t.input.tap(wm::VK_RETURN); },
         {"click D"}},
        {"enter on a focused button clicks that one",
         [](LMDButtonTest& t) {
             t.b->SetFocus();
             t.app.pump();
             t.input.tap(wm::VK_RETURN);
         },
         {"click B"}},
        {"escape clicks the cancel button", [](LMDButtonTest& t) { t.input.tap(wm::VK_ESCAPE); }, {"click C"}},
        {"the access key",
         [](LMDButtonTest& t) {
             t.input.chord({wm::VK_MENU, 'L'});
         },
         {"click B"}},
        {"a disabled button takes no key",
         [](LMDButtonTest& t) {
             t.Find<TLMDButton>("D")->SetEnabled(false);
             t.input.tap(wm::VK_RETURN);
             t.input.chord({wm::VK_MENU, 'L'});
         },
         {"click B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowButtons();
        c.act(*this);
        app.pump();
        EXPECT_EQ(Log(), c.log);
    }
}

TEST_F(LMDButtonTest, ClickFromCodeIgnoresEnabledAndGivesTheFormItsModalResult) {
    ShowButtons();
    b->SetEnabled(false);
    b->SetModalResult(mrOk);
    b->Click();
    EXPECT_EQ(Log(), Lines{"click B"});
    EXPECT_EQ(form()->ModalResult(), mrOk);
}

// ---- mouse -------------------------------------------------------------------------------------------------------

TEST_F(LMDButtonTest, APressClicksWhereItIsReleasedOnTheButton) {
    struct Case {
        const char* name;
        std::vector<wm::TPoint> path; // where the pointer goes while the button is held, after the press at (10, 10)
        Lines log;
    };
    const Case cases[] = {
        {"press and release", {}, {"click B"}},
        {"drag out and release outside", {{10, 40}}, {}},
        {"drag out and back", {{10, 40}, {20, 12}}, {"click B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowButtons();
        input.moveTo(b->Handle(), {10, 10});
        input.press();
        app.pump();
        EXPECT_EQ(b->GetState(), bsDown);
        for (wm::TPoint p : c.path) {
            input.moveTo(b->Handle(), p);
            app.pump();
        }
        input.release();
        app.pump();
        EXPECT_EQ(Clicks(), c.log);
    }
}

TEST_F(LMDButtonTest, HotTrackingEntersOnlyFromTheUpStateAndAlwaysExits) {
    ShowButtons();
    input.moveTo(b->Handle(), {10, 10});
    app.pump();
    EXPECT_TRUE(b->MouseAbove());
    EXPECT_EQ(b->GetState(), bsMouseOver);
    MoveOff();
    EXPECT_FALSE(b->MouseAbove());
    EXPECT_EQ(b->GetState(), bsUp);
    EXPECT_EQ(Log(), (Lines{"enter B", "exit B"}));

    // A button held down with the space bar was last painted down: no enter, but the exit.
    Log().clear();
    b->SetFocus();
    input.keyDown(wm::VK_SPACE);
    app.pump();
    EXPECT_EQ(b->GetState(), bsDown);
    input.moveTo(b->Handle(), {10, 10});
    app.pump();
    EXPECT_TRUE(b->MouseAbove());
    MoveOff();
    EXPECT_EQ(Log(), Lines{"exit B"});
    input.keyUp(wm::VK_SPACE);
}

// ---- repeated clicks ---------------------------------------------------------------------------------------------

TEST_F(LMDButtonTest, HeldWithRepeatedClickItClicksAfterTheDelayThenAtTheIntervalOnlyWhileThePointerIsOnIt) {
    ShowButtons();
    b->SetRepeatedClick(true);
    input.moveTo(b->Handle(), {10, 10});
    input.press();
    app.pump();
    app.advance(499);
    EXPECT_TRUE(Clicks().empty());
    app.advance(1);
    EXPECT_EQ(Clicks().size(), 1u) << "the first repeat at 500 ms";
    app.advance(500);
    EXPECT_EQ(Clicks().size(), 6u) << "then one every 100 ms";

    // Off the button nothing repeats; back on it the repeats go on.
    input.moveTo(b->Handle(), {10, 60});
    app.pump();
    app.advance(300);
    EXPECT_EQ(Clicks().size(), 6u);
    input.moveTo(b->Handle(), {10, 10});
    app.pump();
    app.advance(200);
    EXPECT_EQ(Clicks().size(), 8u);

    input.release();
    app.pump();
    EXPECT_EQ(Clicks().size(), 9u) << "the release over the button is one more click";
    EXPECT_FALSE(b->Repeating());
    app.advance(1000);
    EXPECT_EQ(Clicks().size(), 9u);
}

TEST_F(LMDButtonTest, HidingARepeatingButtonStopsTheRepeats) {
    ShowButtons();
    b->SetRepeatedClick(true);
    input.moveTo(b->Handle(), {10, 10});
    input.press();
    app.advance(600);
    const size_t clicks = Clicks().size();
    EXPECT_EQ(clicks, 2u);
    b->Hide();
    app.advance(1000);
    EXPECT_EQ(Clicks().size(), clicks);
    EXPECT_FALSE(b->Repeating());
    EXPECT_FALSE(b->MouseAbove());
    input.release();
}

// ---- drop-down menu ----------------------------------------------------------------------------------------------

// Records where it was asked to pop up, instead of running a menu.
class RecordingMenu : public vcl::TPopupMenu {
public:
    using vcl::TPopupMenu::TPopupMenu;
    void Popup(int X, int Y) override { Log().push_back("popup " + std::to_string(X) + "," + std::to_string(Y)); }
};

TEST_F(LMDButtonTest, WithADropDownMenuAClickRunsOnClickThenOpensTheMenuWithoutTheModalResult) {
    struct Case {
        bool right;
        wm::TPoint at; // in the button's client coordinates
    };
    for (const Case& c : {Case{false, {5, 25}}, Case{true, {100, 5}}}) {
        SCOPED_TRACE(c.right ? "right" : "below");
        ShowButtons();
        auto* menu = new RecordingMenu(form());
        b->SetDropDown(menu);
        b->SetDropDownIndent(5);
        b->SetDropDownRight(c.right);
        b->SetModalResult(mrOk);
        b->OnDropDown = [](vcl::TObject*) { Log().push_back("drop-down"); };
        ClickAt(b, {10, 10});
        app.pump();
        const wm::TPoint screen = b->ClientToScreen(c.at);
        std::erase(Log(), "enter B");
        EXPECT_EQ(Log(), (Lines{"click B", "drop-down",
                                "popup " + std::to_string(screen.X) + "," + std::to_string(screen.Y)}));
        EXPECT_EQ(form()->ModalResult(), mrNone);
        EXPECT_FALSE(b->Dropped());
        EXPECT_EQ(wm::SendMessage(b->Handle(), wm::BM_GETSTATE, 0, 0) & wm::BST_PUSHED, 0) << "the pushed look goes";
        EXPECT_EQ(b->GetState(), bsMouseOver) << "painted again under the pointer";
        // The menu goes: the button forgets it and clicks as any button again.
        delete menu;
        EXPECT_EQ(b->DropDownMenu(), nullptr);
        Log().clear();
        b->Click();
        EXPECT_EQ(Log(), Lines{"click B"});
        EXPECT_EQ(form()->ModalResult(), mrOk);
    }
}

// ---- glyphs ------------------------------------------------------------------------------------------------------

TEST_F(LMDButtonTest, AGlyphKindShowsItsBuiltInPictureAfterTheFirstPaintUnlessAPictureIsStored) {
    ShowButtons();
    b->SetGlyphKind(gkFile);
    EXPECT_TRUE(b->Glyph()->Empty());
    b->Repaint();
    app.pump();
    vcl::TBitmap file;
    LMDGetGlyphKind(&file, gkFile);
    ASSERT_EQ(b->Glyph()->Width(), 13);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(b->Glyph()->Handle()->GetPixel(x, y), file.Handle()->GetPixel(x, y)) << x << "," << y;

    // A stored picture stays.
    vcl::TBitmap own(8, 8, vcl::pf24bit);
    own.Canvas()->Brush()->SetColor(gdi::clRed);
    own.Canvas()->FillRect({0, 0, 8, 8});
    b->SetGlyph(&own);
    b->Repaint();
    app.pump();
    EXPECT_EQ(b->Glyph()->Width(), 8);
}

TEST_F(LMDButtonTest, TheGlyphComesFromTheImageListUntilAGlyphIsAssigned) {
    ShowButtons();
    TLMDImageList* list = MakeStrip(form(), 4, 8);
    b->SetImageList(list);
    b->SetIndex(0, 0);
    app.pump();
    ASSERT_FALSE(b->Glyph()->Empty());
    EXPECT_EQ(b->Glyph()->Handle()->GetPixel(1, 1), gdi::ColorToRGB(CellColor(0)));
    vcl::TBitmap own(8, 8, vcl::pf24bit);
    b->SetGlyph(&own);
    EXPECT_EQ(b->ImageList(), nullptr) << "assigning a glyph unlinks the list";
    // A list that goes is unlinked too.
    b->SetImageList(list);
    delete list;
    EXPECT_EQ(b->ImageList(), nullptr);
}

TEST_F(LMDButtonTest, TwoButtonsShareOneGlyphStripWhichGoesWithTheLastOfThem) {
    ShowButtons();
    auto* d = Find<TLMDButton>("D");
    vcl::TBitmap picture(16, 16, vcl::pf24bit);
    picture.Canvas()->Brush()->SetColor(gdi::clBlue);
    picture.Canvas()->FillRect({2, 2, 14, 14});
    b->SetGlyph(&picture);
    d->SetGlyph(&picture);
    b->Repaint();
    d->Repaint();
    d->SetEnabled(false);
    d->Repaint();
    ASSERT_NE(b->GlyphObject()->GlyphList(), nullptr);
    EXPECT_EQ(b->GlyphObject()->GlyphList(), d->GlyphObject()->GlyphList());
    EXPECT_EQ(b->GlyphObject()->GlyphList()->Count(), 3) << "up of B, up and disabled of D";

    TLMDGlyphList* shared = d->GlyphObject()->GlyphList();
    delete b;
    EXPECT_EQ(shared->Count(), 2);
    EXPECT_EQ(d->GlyphObject()->GlyphList(), shared);
    d->Repaint();
    EXPECT_EQ(PixelAt(d, {d->Width() / 2, d->Height() / 2}) != 0, true);
    delete d;
    EXPECT_EQ(LMDGlyphCache == nullptr || LMDGlyphCache->ListCount() == 0, true);
}

TEST_F(LMDButtonTest, AnActionWithAPictureGivesTheGlyphItsImage) {
    ShowButtons();
    vcl::TBitmap red(8, 8, vcl::pf24bit);
    red.Canvas()->Brush()->SetColor(gdi::clRed);
    red.Canvas()->FillRect({0, 0, 8, 8});
    const bases_test::PicturedAction pictured = bases_test::MakePicturedAction(form(), red);
    auto* images = pictured.images;
    auto* actions = pictured.actions;
    b->SetAction(pictured.action);
    ASSERT_EQ(b->Glyph()->Width(), 8);
    EXPECT_EQ(b->Glyph()->Handle()->GetPixel(4, 4), gdi::ColorToRGB(gdi::clRed));

    // A second pictured action brings its own picture, and setting it again keeps it.
    vcl::TAction* second = bases_test::MakeOneColourAction(form(), gdi::clBlue);
    for (int time = 1; time <= 2; ++time) {
        b->SetAction(second);
        ASSERT_FALSE(b->Glyph()->Empty()) << "set " << time << " times";
        EXPECT_EQ(b->Glyph()->Handle()->GetPixel(4, 4), gdi::ColorToRGB(gdi::clBlue)) << "set " << time << " times";
    }

    // Another action without a picture clears the glyph; a list that goes leaves the action list without images.
    auto* plain = new vcl::TAction(form());
    plain->SetActionList(actions);
    b->SetAction(plain);
    EXPECT_TRUE(b->Glyph()->Empty());
    delete images;
    EXPECT_EQ(actions->Images(), nullptr);
}

TEST_F(LMDButtonTest, ACaptionThatTurnsNeedsAnOutlineFont) {
    ShowButtons();
    // "MS Sans Serif" is no outline font: a turned caption effect puts the library's default font in its place.
    b->Font()->SetName("MS Sans Serif");
    b->FontFX()->SetAngle(90);
    EXPECT_EQ(b->Font()->Name(), LMD_DEFAULTFONT);
    EXPECT_EQ(b->FontFX()->Angle(), 90);
    EXPECT_FALSE(b->ParentFont());
    // Taking a font that cannot turn while the effect turns drops the turn.
    b->Font()->SetName("MS Sans Serif");
    EXPECT_EQ(b->FontFX()->Angle(), 0);
}

TEST_F(LMDButtonTest, TheExplorerLooksShowTheGlyphGreyUntilTheMouseIsOverIt) {
    struct Case {
        TLMDUserButtonStyle style;
        bool greyWhenUp;
    };
    for (Case c : {Case{ubsExplorer, true}, Case{ubsNavigator, true}, Case{ubsFlatUnColored, true},
                   Case{ubsDelphi, false}, Case{ubsFlat, false}}) {
        SCOPED_TRACE(EnumTypeInfo(static_cast<TLMDUserButtonStyle*>(nullptr)).NameOf(c.style));
        ShowButtons();
        vcl::TBitmap picture(8, 8, vcl::pf24bit);
        picture.Canvas()->Brush()->SetColor(gdi::clOlive);
        picture.Canvas()->FillRect({0, 0, 8, 8});
        picture.Canvas()->Brush()->SetColor(gdi::clRed);
        picture.Canvas()->FillRect({1, 1, 7, 7});
        b->SetGlyph(&picture);
        b->SetUseCaption(false);
        b->SetExtStyle(c.style);
        app.pump();
        auto red = [&] {
            const std::string g = Grid(b, Legend{{gdi::clRed, 'r'}});
            return std::count(g.begin(), g.end(), 'r');
        };
        EXPECT_EQ(red(), c.greyWhenUp ? 0 : 36) << "up";
        input.moveTo(b->Handle(), {3, 3});
        app.pump();
        EXPECT_EQ(red(), 36) << "hot";
        MoveOff();
    }
}

// ---- stored forms ------------------------------------------------------------------------------------------------

TEST_F(LMDButtonTest, OlderStoredStylesReadAsTheirLooks) {
    struct Case {
        const char* line;
        TLMDUserButtonStyle style;
        bool ctlXP;
    };
    const Case cases[] = {
        {"Style = nbsAutoDetect", ubsWin40, false}, {"Style = nbsWin31", ubsWin40, false},
        {"Style = nbsWin40", ubsDelphi, false},     {"ExtStyle = ubsWinXPTool", ubsExplorer, true},
        {"ExtStyle = ubsFlat", ubsFlat, false},     {"ButtonStyle = ubsDelphi", ubsDelphi, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Show(std::string("object F: TChoiceForm\n  object X: TLMDButton\n    CtlXP = False\n    ") + c.line +
             "\n  end\nend\n");
        auto* x = Find<TLMDButton>("X");
        EXPECT_EQ(x->ButtonStyle(), c.style);
        EXPECT_EQ(x->CtlXP(), c.ctlXP);
    }
}

} // namespace
} // namespace choice_test
