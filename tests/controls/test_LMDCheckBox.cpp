// The library's check box: its events from code and from the user, the cell of its glyph strip for each state, its
// pictures in every state, the focus mark, AutoSize, and the class the program finds its boxes by.
#include "ChoiceControlsTestSupport.h"

#include "controls/LMDGlyphTextLayout.h"
#include "controls/LMDImageList.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Input.h"

#include <functional>

namespace choice_test {
namespace {

using gdi::testing::Legend;

// Two boxes and an edit-less neighbour to move the focus to, in the test font.
const std::string kBoxes = ChoiceForm(300, 200, R"(  object C: TLMDCheckBox
    Left = 8
    Top = 8
    Width = 80
    Caption = '&Filter'
    OnChange = Changed
    OnClick = Clicked
  end
  object Next: TLMDCheckBox
    Left = 8
    Top = 40
    Width = 80
    Caption = 'Next'
    OnChange = Changed
    OnClick = Clicked
  end
)");

// Keeps the box under test at hand for the case tables. Its members are public because the tables'
// functions reach them through a CheckBoxTest reference, and a test class derived from this one
// may not use protected members that way.
class CheckBoxTest : public ChoiceTest {
public:
    TLMDCheckBox* box = nullptr;
    // Called anew for each case, so that no state, focus or setting carries over. The pointer is
    // looked up again each time because Show makes the form from its description.
    void ShowBoxes() {
        Show(kBoxes);
        box = Find<TLMDCheckBox>("C");
    }
};

TEST_F(CheckBoxTest, CodeSettingCheckedOrStateFiresOnChangeButNeverOnClick) {
    struct Case {
        const char* name;
        std::function<void(TLMDCheckBox*)> before;
        std::function<void(TLMDCheckBox*)> act;
        Lines log;
        TCheckBoxState state;
    };
    // Serves as the preparation in some cases and as the act in others. Used as both, it sets the
    // value the box already has, and the log must stay empty.
    const auto check = [](TLMDCheckBox* b) { b->SetChecked(true); };
    const Case cases[] = {
        {"checked from code", nullptr, check, {"change C"}, cbChecked},
        {"unchecked from code", check, [](TLMDCheckBox* b) { b->SetChecked(false); }, {"change C"}, cbUnchecked},
        {"the value it has", check, check, {}, cbChecked},
        {"grayed through State", nullptr, [](TLMDCheckBox* b) { b->SetState(cbGrayed); }, {"change C"}, cbGrayed},
        {"checked on a grayed box", [](TLMDCheckBox* b) { b->SetState(cbGrayed); }, check, {"change C"}, cbChecked},
        {"read-only boxes take code", [](TLMDCheckBox* b) { b->SetReadOnly(true); }, check, {"change C"}, cbChecked},
        {"disabled boxes take code", [](TLMDCheckBox* b) { b->SetEnabled(false); }, check, {"change C"}, cbChecked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowBoxes();
        if (c.before) c.before(box);
        // The preparation may itself fire OnChange, so its lines are dropped before the act.
        Log().clear();
        c.act(box);
        // Pending messages are handled first, so an event that came late would be seen too.
        app.pump();
        EXPECT_EQ(Log(), c.log);
        EXPECT_EQ(box->State(), c.state);
        // A grayed box counts as not checked: Checked holds for cbChecked alone.
        EXPECT_EQ(box->Checked(), c.state == cbChecked);
    }
}

TEST_F(CheckBoxTest, TheUsersClickSpaceAndAcceleratorToggle) {
    struct Case {
        const char* name;
        std::function<void(TLMDCheckBox*)> before;
        std::function<void(CheckBoxTest&)> act;
        Lines log;
        TCheckBoxState state;
        const char* focused; // the name of the control with the focus afterwards
    };
    auto click = [](CheckBoxTest& t) { t.ClickAt(t.box, {4, 8}); };
    // Wraps an act so that the box has the focus first. The log is cleared after that, which keeps
    // events of the focus change out of the expected lines. The inner function copies f, because
    // it is called long after focusThen has returned.
    auto focusThen = [](std::function<void(CheckBoxTest&)> f) {
        return [f](CheckBoxTest& t) {
            t.box->SetFocus();
            t.app.pump();
            Log().clear();
            f(t);
        };
    };
    auto space = [](CheckBoxTest& t) { t.input.tap(wm::VK_SPACE); };
    // Alt with F, the letter marked in the caption '&Filter'.
    auto accelerator = [](CheckBoxTest& t) { t.input.chord({wm::VK_MENU, 'F'}); };
    auto readOnly = [](TLMDCheckBox* b) { b->SetReadOnly(true); };
    // A mouse click logs the change first and then the click, while Space and the accelerator log
    // a change without a click. ReadOnly stops the change, so a mouse click on such a box still
    // logs its click and the keys log nothing. Down and Right move the focus to the next box and
    // leave the state alone.
    const Case cases[] = {
        {"a click on a box without the focus", nullptr, click, {"change C", "click C"}, cbChecked, "C"},
        {"a click on the focused box", nullptr, focusThen(click), {"change C", "click C"}, cbChecked, "C"},
        {"a click on the caption",
         nullptr,
         [](CheckBoxTest& t) {
             // This is to the right of the 13 pixel glyph, so it shows that the caption reacts as
             // the glyph does.
             t.ClickAt(t.box, {30, 8});
         },
         {"change C", "click C"},
         cbChecked,
         "C"},
        {"a click on a checked box",
         [](TLMDCheckBox* b) { b->SetChecked(true); },
         click,
         {"change C", "click C"},
         cbUnchecked,
         "C"},
        {"Space", nullptr, focusThen(space), {"change C"}, cbChecked, "C"},
        {"Space twice",
         nullptr,
         focusThen([space](CheckBoxTest& t) { space(t), space(t); }),
         {"change C", "change C"},
         cbUnchecked,
         "C"},
        {"the accelerator", nullptr, accelerator, {"change C"}, cbChecked, "C"},
        {"Down moves on",
         nullptr,
         focusThen([](CheckBoxTest& t) { t.input.tap(wm::VK_DOWN); }),
         {},
         cbUnchecked,
         "Next"},
        {"Right moves on",
         nullptr,
         focusThen([](CheckBoxTest& t) { t.input.tap(wm::VK_RIGHT); }),
         {},
         cbUnchecked,
         "Next"},
        {"a read-only box still clicks", readOnly, click, {"click C"}, cbUnchecked, "C"},
        {"a read-only box ignores Space", readOnly, focusThen(space), {}, cbUnchecked, "C"},
        // The accelerator respects ReadOnly as clicks and Space do.
        {"a read-only box ignores its accelerator", readOnly, accelerator, {}, cbUnchecked, "C"},
        {"a disabled box takes no click", [](TLMDCheckBox* b) { b->SetEnabled(false); }, click, {}, cbUnchecked, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowBoxes();
        if (c.before) c.before(box);
        Log().clear();
        c.act(*this);
        EXPECT_EQ(Log(), c.log);
        EXPECT_EQ(box->State(), c.state);
        TWinControl* focused = form()->ActiveControl();
        // The disabled box leaves the form without an active control, and the null pointer is
        // compared as an empty name.
        EXPECT_EQ(focused ? focused->Name() : std::string(), c.focused);
    }
}

TEST_F(CheckBoxTest, WithAllowGrayedFourClicksGoThroughGrayedAndChecked) {
    ShowBoxes();
    box->SetAllowGrayed(true);
    // The box starts unchecked, so the order is grayed, checked, unchecked. The fourth click shows
    // that the round begins again.
    const TCheckBoxState expected[] = {cbGrayed, cbChecked, cbUnchecked, cbGrayed};
    for (TCheckBoxState state : expected) {
        Log().clear();
        ClickAt(box, {4, 8});
        EXPECT_EQ(Log(), (Lines{"change C", "click C"}));
        EXPECT_EQ(box->State(), state);
        EXPECT_EQ(box->Checked(), state == cbChecked);
    }
}

// A descendant the program does not count as one of its check boxes.
class TOtherCheckBox : public TLMDCheckBox {
    // Gives the class its own name at run time, which the search by class name below depends on.
    VCL_CLASS(TOtherCheckBox, TLMDCheckBox)
public:
    using TLMDCheckBox::TLMDCheckBox;
};

TEST_F(CheckBoxTest, ABoxLoadedCheckedFiresNothingAndTheProgramFindsItByItsExactClassName) {
    Show(R"(object F: TChoiceForm
  object A: TLMDCheckBox
    Tag = 301
    Checked = True
    OnChange = Changed
    OnClick = Clicked
  end
  object B: TLMDCheckBox
    Tag = 302
    State = cbGrayed
    OnChange = Changed
  end
end
)");
    // The box is made in code, owned by the form and therefore listed among its components, though
    // the description knows nothing of it.
    auto* other = new TOtherCheckBox(form());
    other->SetName("Other");
    other->Tag = 303;
    other->SetParent(form());
    EXPECT_EQ(Find<TLMDCheckBox>("A")->State(), cbChecked);
    EXPECT_EQ(Find<TLMDCheckBox>("B")->State(), cbGrayed);
    Lines found;
    // The search compares the exact class name and not the type. TOtherCheckBox is a TLMDCheckBox
    // by inheritance and would pass a cast, but its Tag of 303 must not turn up in the result.
    for (int i = 0; i < form()->ComponentCount(); ++i)
        if (TComponent* c = form()->Components(i); c->ClassName() == "TLMDCheckBox")
            found.push_back(c->Name() + " " + std::to_string(c->Tag));
    EXPECT_EQ(found, (Lines{"A 301", "B 302"}));
    EXPECT_EQ(other->ClassName(), "TOtherCheckBox");
    // The handler is called directly with no sender and must log that instead of reading a name
    // through the null pointer.
    form()->Changed(nullptr);
    // The test does not clear the log after Show, so this single line also shows that loading
    // Checked and State fired nothing.
    EXPECT_EQ(Log(), (Lines{"change nil"})) << "the program's handlers take a call without a sender";
}

// A box linked to a checked action whose handler logs "click <action>".
constexpr std::string_view kActionBox = R"(object F: TChoiceForm
  Font.Name = 'Test Box'
  object Actions: TActionList
    object Filter: TAction
      Caption = 'Filter'
      Checked = True
      OnExecute = Clicked
    end
  end
  object C: TLMDCheckBox
    Left = 8
    Top = 8
    Action = Filter
    OnChange = Changed
  end
end
)";

TEST_F(CheckBoxTest, ALinkedActionGivesItsCheckedStateWhichIsNotStoredWithTheBox) {
    // The reader finds classes by name, so the action classes have to be registered before the
    // description is loaded.
    RegisterClasses<TActionList, TAction>();
    Show(kActionBox);
    box = Find<TLMDCheckBox>("C");
    auto* action = Find<TAction>("Filter");
    EXPECT_EQ(box->Caption(), "Filter");
    EXPECT_TRUE(box->Checked()) << "the action's Checked";
    const std::string written = WriteComponentDescription(form());
    const size_t block = written.find("object C: TLMDCheckBox");
    // The search is confined to the text between the box's header and its own end. The action's
    // Checked line is indented deeper and contains the same four blanks and word, so a search of
    // the whole text would find that one.
    EXPECT_EQ(written.substr(block, written.find("\n  end", block) - block).find("    Checked"), std::string::npos)
        << "the action carries it, so the box's own is not written\n"
        << written;

    // The action passes its new state on to the box, which reports it as a change. No click is
    // logged, since nothing was executed.
    action->SetChecked(false);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(Log(), (Lines{"change C"})) << "a change, not a click";

    Log().clear();
    // The click turns the box from unchecked to checked and then runs the action, whose handler
    // logs the action's name as the sender. The action's own Checked stays False, so box and
    // action now differ.
    ClickAt(box, {4, 8});
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(Log(), (Lines{"change C", "click Filter"})) << "the click executes the action";
    EXPECT_FALSE(action->Checked());
    // Here the whole text can be searched: the action is unchecked by now, so a line with True can
    // come only from the box.
    EXPECT_NE(WriteComponentDescription(form()).find("    Checked = True\n"), std::string::npos)
        << "the box no longer shows the action's value: its own is written";
}

// A box dragged automatically onto a radio button that takes it; both have their drag settings and events from the
// description, and write them back.
const std::string kDrag = ChoiceForm(300, 200, R"(  object C: TLMDCheckBox
    Left = 8
    Top = 8
    DragCursor = crHandPoint
    DragMode = dmAutomatic
    OnChange = Changed
    OnEndDrag = DragEnded
    OnStartDrag = DragStarted
  end
  object R: TLMDRadioButton
    Left = 8
    Top = 40
    DragKind = dkDock
    OnDragDrop = DroppedOn
    OnDragOver = DraggedOver
  end
)");

TEST_F(CheckBoxTest, ABoxDraggedOntoARadioButtonIsDroppedThereWithoutAClick) {
    Show(kDrag);
    const std::string written = WriteComponentDescription(form());
    // Each line must be present after loading and writing, which shows that the drag settings and
    // event names survive the round trip.
    for (const char* line :
         {"    DragCursor = crHandPoint\n", "    DragMode = dmAutomatic\n", "    OnEndDrag = DragEnded\n",
          "    OnStartDrag = DragStarted\n", "    DragKind = dkDock\n", "    OnDragDrop = DroppedOn\n",
          "    OnDragOver = DraggedOver\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line;
    box = Find<TLMDCheckBox>("C");
    auto* radio = Find<TLMDRadioButton>("R");
    // With DragMode set to dmAutomatic the press itself begins the drag, and no code has to start
    // it. The button must stay down until the pointer is over the radio button, since the release
    // is what drops the box there.
    input.moveTo(box->Handle(), {4, 8});
    input.press();
    input.moveTo(radio->Handle(), {20, 6});
    input.release();
    // The start comes first, then entering the target, the drop and the end. The positions are in
    // the radio button's own coordinates, the 20 and 6 the pointer was moved to.
    EXPECT_EQ(Log(), (Lines{"start-drag C", "drag-enter R 20,6 from C", "drop R 20,6 from C", "end-drag C 20,6 on R"}));
    EXPECT_EQ(box->State(), cbUnchecked) << "the press began a drag, not a click";
    EXPECT_FALSE(radio->Checked());
}

TEST_F(CheckBoxTest, EachStateShowsItsCellOfAnImageListStrip) {
    struct Case {
        const char* name;
        int cells; // in the strip
        std::function<void(TLMDCheckBox*)> set;
        std::function<void(CheckBoxTest&)> act;
        int shown;
    };
    auto state = [](TCheckBoxState s) { return [s](TLMDCheckBox* b) { b->SetState(s); }; };
    auto disabled = [](TCheckBoxState s) {
        return [s](TLMDCheckBox* b) {
            b->SetState(s);
            b->SetEnabled(false);
        };
    };
    auto flatChecked = [](TLMDCheckBox* b) {
        b->SetFlat(true);
        b->SetChecked(true);
    };
    auto focus = [](CheckBoxTest& t) { t.box->SetFocus(); };
    // The form gives its first box the focus when it shows: idle means the focus went to the other one.
    auto idle = [](CheckBoxTest& t) { t.Find<TLMDCheckBox>("Next")->SetFocus(); };
    // Pressed on the box: it takes the focus and the mouse is over it; the picture is taken before the release.
    auto press = [](CheckBoxTest& t) {
        t.input.moveTo(t.box->Handle(), {4, 8});
        t.input.press();
        t.box->Repaint();
    };
    // Each state has two cells, enabled and then disabled, in the order unchecked, checked,
    // grayed: disabled checked is 2 + 1 = 3. Flat boxes and pressed cells each add a block of six.
    // A flat idle checked box shows 6 + 2 = 8, as does a pressed one that is not flat, and a flat
    // pressed one shows 12 + 2 = 14. Under the mouse or with the focus, a flat box uses the first
    // block.
    const Case cases[] = {
        {"unchecked", 6, state(cbUnchecked), nullptr, 0},
        {"checked", 6, state(cbChecked), nullptr, 2},
        {"grayed", 6, state(cbGrayed), nullptr, 4},
        {"disabled unchecked", 6, disabled(cbUnchecked), nullptr, 1},
        {"disabled checked", 6, disabled(cbChecked), nullptr, 3},
        {"disabled grayed", 6, disabled(cbGrayed), nullptr, 5},
        {"grayed with two states in the strip shows checked", 4,
         [](TLMDCheckBox* b) {
             // With two states the strip has four cells and none for grayed, so the box falls back
             // to the checked cell 2 instead of going beyond the strip with 4.
             b->SetNumGlyphs(2);
             b->SetState(cbGrayed);
         },
         nullptr, 2},
        {"flat and idle", 12, flatChecked, idle, 8},
        {"flat and focused", 12, flatChecked, focus, 2},
        {"flat under the mouse", 12, flatChecked,
         [](CheckBoxTest& t) {
             // The mouse hovers without pressing, and the repaint brings the box's picture up to
             // date with that.
             t.input.moveTo(t.box->Handle(), {4, 8});
             t.box->Repaint();
         },
         2},
        {"pressed with pressed cells", 12,
         [](TLMDCheckBox* b) {
             b->SetDownGlyph(true);
             b->SetChecked(true);
         },
         press, 8},
        {"pressed with pressed cells, flat", 18,
         [flatChecked](TLMDCheckBox* b) {
             b->SetDownGlyph(true);
             flatChecked(b);
         },
         press, 14},
        {"pressed without pressed cells", 6, state(cbChecked), press, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowBoxes();
        // The strip must have as many cells as the case's settings call for, since the cell number
        // is counted through the blocks. Each cell is 4 wide.
        box->SetImageList(MakeStrip(form(), c.cells, 4));
        c.set(box);
        if (c.act) c.act(*this);
        app.pump();
        EXPECT_EQ(ShownCell(box), c.shown);
        // The glyph takes the width of one cell, not of the strip and not the 13 of the standard
        // picture.
        EXPECT_EQ(box->LayoutRects().GlyphRect.Width(), 4);
        // The pressing cases leave the button down, and without this the next case would begin
        // with it held.
        input.release();
    }
}

// The block of glyph (13), spacing (4) and text (6 a letter, and a margin of 2) is laid out from (1, 1), the text
// wrapped at the present width; the size is its right and bottom edges grown by two (the layout's measuring frame).
TEST_F(CheckBoxTest, AutoSizeFitsTheBoxToGlyphAndTextWhenASettingChanges) {
    Show(R"(object F: TChoiceForm
  Font.Name = 'Test Box'
  object A: TLMDCheckBox
    Left = 8
    Top = 8
    Width = 200
    Height = 40
    AutoSize = True
    Caption = 'Test'
  end
end
)");
    auto* a = Find<TLMDCheckBox>("A");
    // The width is 47 and the height 18, the text being four letters of 6.
    EXPECT_EQ(a->BoundsRect(), gdi::Bounds(8, 8, 1 + 1 + 13 + 4 + 4 * 6 + 2 + 2, 1 + 13 + 2 + 2)) << "when loaded";
    a->SetCaption("Longer text");
    app.pump();
    EXPECT_EQ(a->BoundsRect(), gdi::Bounds(8, 8, 47, 18)) << "a caption alone does not resize";
    // The text is wrapped for the present width of 47, which has no room for the 66 of "Longer
    // text". The longer word then sets the width, 59 with its six letters, and the two lines of 13
    // set the height of 31.
    a->SetTransparentColor(gdi::clRed);
    EXPECT_EQ(a->BoundsRect(), gdi::Bounds(8, 8, 1 + 1 + 13 + 4 + 6 * 6 + 2 + 2, 1 + 2 * 13 + 2 + 2))
        << "the next change of a setting does: \"Longer\" and \"text\" on two lines";
    a->SetGlyphSize(16);
    // The glyph grows from 13 to 16, so the width goes from 59 to 62. The height stays at 31,
    // because the two lines of text are still taller than the glyph.
    EXPECT_EQ(a->BoundsRect(), gdi::Bounds(8, 8, 62, 31));
    // Index 0 of SetBool is AutoSize. The same kind of change that resized the box above must now
    // leave the width of 30 alone.
    a->SetBool(0, false);
    a->SetWidth(30);
    a->SetTransparentColor(gdi::clOlive);
    EXPECT_EQ(a->Width(), 30) << "without AutoSize the size stays";
}

TEST_F(CheckBoxTest, AnImageWithoutAnItemGivesTheStandardPicture) {
    ShowBoxes();
    box->SetImageList(MakeStrip(form(), 6, 4));
    // The list stays linked but has no item with this number, so the box must draw its standard
    // picture instead of nothing.
    box->SetIndex(0, 3);
    app.pump();
    // The value -1 stands for no cell of the strip, and the glyph is back to its standard width of
    // 13 instead of 4.
    EXPECT_EQ(ShownCell(box), -1);
    EXPECT_EQ(box->LayoutRects().GlyphRect.Width(), 13);
    EXPECT_EQ(PixelAt(box, {7, 8}), gdi::ColorToRGB(gdi::clWindow)) << "the inside of the standard box";
}

} // namespace
} // namespace choice_test
