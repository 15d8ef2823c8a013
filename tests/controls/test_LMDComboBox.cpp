// The library's combo box: the framework's events on the user's choices (click, change, then select) and none from
// code, the list dropping down with twenty rows of bold items, the MRU section, the hand-over of the focus after a
// choice, the incremental search, the edit part's clicks, the border, the drop-down width, and the drag properties
// and events (through a description, and a control dragged onto the box).
#include "ChoiceControlsTestSupport.h"

#include "controls/LMDApplication.h"
#include "controls/LMDComboBox.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Input.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

#include <functional>

namespace choice_test {
namespace {

using gdi::testing::Legend;

// A form with the box From (its settings as lines of a description, then its items and handlers) and a check box to
// hand the focus to.
std::string BoxForm(std::string_view Settings, const Lines& Items) {
    std::string d = R"(object F: TChoiceForm
  Width = 300
  Height = 200
  Font.Name = 'Test Box'
  object From: TLMDComboBox
    Left = 8
    Top = 8
    Width = 120
)";
    d += Settings;
    d += "    Items = (";
    for (const std::string& item : Items) d += "\n        '" + item + "'";
    d += R"()
    OnChange = Changed
    OnClick = Clicked
    OnDropDown = DroppedDown
    OnEditClick = EditClicked
    OnSelect = Selected
  end
  object Other: TLMDCheckBox
    Left = 8
    Top = 60
    Caption = 'Other'
  end
end
)";
    return d;
}

// A drop-down list of thirty items in a bold font, twenty shown at once.
std::string ThirtyItems() {
    Lines items;
    for (int i = 1; i <= 30; ++i) items.push_back((i < 10 ? "Item 0" : "Item ") + std::to_string(i));
    return BoxForm(R"(    Style = csDropDownList
    DropDownCount = 20
    Font.Name = 'Test Box'
    Font.Style = [fsBold]
    ParentFont = False
)",
                   items);
}

class ComboBoxTest : public ChoiceTest {
public:
    ComboBoxTest() { RegisterClasses<TLMDComboBox>(); }
    TLMDComboBox* box = nullptr;
    void ShowBox(const std::string& Description = ThirtyItems()) {
        Show(Description);
        box = Find<TLMDComboBox>("From");
    }
    int ItemHeight() { return static_cast<int>(wm::SendMessage(box->ListHandle(), wm::LB_GETITEMHEIGHT, 0, 0)); }
    // A click on item Index of the dropped-down list (scrolled to show the selection at its top).
    void ClickItem(int Index) {
        gdi::TRect r;
        wm::SendMessage(box->ListHandle(), wm::LB_GETITEMRECT, static_cast<WPARAM>(Index),
                        reinterpret_cast<LPARAM>(&r));
        input.click(box->ListHandle(), {r.Left + 5, (r.Top + r.Bottom) / 2});
    }
    // The user's choice of an item with the mouse: the list dropped down by a click on the box, then the item.
    void Choose(int Index) {
        input.click(box->Handle(), {box->Width() - 8, 5});
        ClickItem(Index);
    }
    Lines Items() {
        Lines items;
        for (int i = 0; i < box->Items()->Count(); ++i) items.push_back(box->Items()->Get(i));
        return items;
    }
};

TEST_F(ComboBoxTest, TheUsersChoiceFiresClickChangeAndSelectAndCodeFiresNothing) {
    struct Case {
        const char* name;
        std::function<void(ComboBoxTest&)> act;
        Lines log;
        int index;
        const char* text;
    };
    auto key = [](wm::BYTE vk) { return [vk](ComboBoxTest& t) { t.input.tap(vk); }; };
    const Lines chosen{"click From", "change From", "select From"};
    const Case cases[] = {
        {"ItemIndex from code", [](ComboBoxTest& t) { t.box->SetItemIndex(5); }, {}, 5, "Item 06"},
        {"no item from code", [](ComboBoxTest& t) { t.box->SetItemIndex(-1); }, {}, -1, ""},
        {"an index with no item", [](ComboBoxTest& t) { t.box->SetItemIndex(30); }, {}, -1, ""},
        {"Down", key(wm::VK_DOWN), chosen, 3, "Item 04"},
        {"Up", key(wm::VK_UP), chosen, 1, "Item 02"},
        {"Page Down", key(wm::VK_NEXT), chosen, 21, "Item 22"},
        {"End", key(wm::VK_END), chosen, 29, "Item 30"},
        {"a click on a row of the list",
         [](ComboBoxTest& t) {
             t.input.click(t.box->Handle(), {10, 5});
             t.ClickItem(7);
         },
         {"drop-down From", "click From", "change From", "select From"},
         7,
         "Item 08"},
        {"Escape closes the list without a choice",
         [](ComboBoxTest& t) {
             t.input.chord({wm::VK_MENU, wm::VK_DOWN});
             t.input.tap(wm::VK_ESCAPE);
         },
         {"drop-down From"},
         2,
         "Item 03"},
        {"the row it has",
         [](ComboBoxTest& t) {
             t.input.click(t.box->Handle(), {10, 5});
             t.ClickItem(2);
         },
         {"drop-down From"},
         2,
         "Item 03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowBox();
        box->SetItemIndex(2);
        box->SetFocus();
        app.pump();
        Log().clear();
        c.act(*this);
        EXPECT_EQ(Log(), c.log);
        EXPECT_EQ(box->ItemIndex(), c.index);
        EXPECT_EQ(box->Text(), c.text);
        EXPECT_FALSE(box->DroppedDown());
    }
}

TEST_F(ComboBoxTest, TheListDropsDownWithTwentyRowsOfBoldItems) {
    ShowBox();
    box->SetItemIndex(0);
    input.click(box->Handle(), {10, 5});
    ASSERT_TRUE(box->DroppedDown());
    gdi::TRect list;
    wm::GetClientRect(box->ListHandle(), &list);
    const int row = ItemHeight();
    EXPECT_EQ(list.Height(), 20 * row) << "twenty rows";
    EXPECT_EQ(static_cast<int>(wm::SendMessage(box->ListHandle(), wm::LB_GETCOUNT, 0, 0)), 30);
    // Row 1 ("Item 02"): bold letters of the test font, five pixels of ink in seven.
    gdi::Bitmap* popup = app.surface(box->ListHandle());
    ASSERT_NE(popup, nullptr);
    gdi::TRect r;
    wm::GetWindowRect(box->ListHandle(), &r);
    const wm::TPoint origin = wm::testing::InputInjector::screenPoint(box->ListHandle(), {0, 0});
    const int x = origin.X - r.Left, y = origin.Y - r.Top + row + row / 2;
    const std::string line =
        gdi::testing::RenderGrid(*popup, gdi::Bounds(x, y, 24, 1), {{gdi::clWindowText, 'K'}, {gdi::clWindow, '.'}});
    EXPECT_EQ(line, "...KKKKK..KKKKK..KKKKK..\n");
    gdi::testing::SaveTestPng(*popup, "lmd_combo_dropped_list");
    SavePng(form(), "lmd_combo_form", 2);
    ClickItem(4);
    EXPECT_EQ(box->Text(), "Item 05");
}

// A short unsorted list in a box of the given style and settings.
std::string SmallBox(std::string_view Style, std::string_view Settings) {
    return BoxForm("    Style = " + std::string(Style) + "\n" + std::string(Settings), {"A", "B", "C", "D", "E"});
}

TEST_F(ComboBoxTest, TheMRUSectionCopiesTheLatestChoicesToTheTop) {
    struct Case {
        const char* name;
        int mruMax;
        std::vector<int> choices; // indexes clicked one after the other
        std::function<void(TLMDComboBox*)> then;
        Lines items;
        int index;
    };
    const Case cases[] = {
        {"two choices", 2, {2, 4}, nullptr, {"D", "C", "A", "B", "C", "D", "E"}, 0},
        {"a third drops the oldest copy", 2, {2, 4, 6}, nullptr, {"E", "D", "A", "B", "C", "D", "E"}, 0},
        {"a choice equal to a copy selects the copy", 2, {2, 4, 4}, nullptr, {"D", "C", "A", "B", "C", "D", "E"}, 1},
        {"the same item again", 5, {2, 3}, nullptr, {"C", "A", "B", "C", "D", "E"}, 0},
        {"MRUList off removes the copies",
         5,
         {0, 2},
         [](TLMDComboBox* b) { b->SetBoolean(1, false); },
         {"A", "B", "C", "D", "E"},
         -1},
        {"MRUMax lowered drops the oldest copies",
         5,
         {0, 2, 4, 6},
         [](TLMDComboBox* b) { b->SetInteger(1, 2); },
         {"D", "C", "A", "B", "C", "D", "E"},
         0},
        {"MRUMax 0 keeps no copy", 0, {2, 3}, nullptr, {"A", "B", "C", "D", "E"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowBox(SmallBox("csDropDownList", "    MRUList = True\n    MRUMax = " + std::to_string(c.mruMax) + "\n"));
        ASSERT_EQ(box->Style(), csOwnerDrawFixed) << "the MRU section needs owner drawing";
        for (int i : c.choices) {
            Log().clear();
            Choose(i);
            EXPECT_EQ(Log(), (Lines{"drop-down From", "click From", "change From", "select From"}));
        }
        if (c.then) c.then(box);
        EXPECT_EQ(Items(), c.items);
        EXPECT_EQ(box->MRUCount(), static_cast<int>(c.items.size()) - 5);
        EXPECT_EQ(box->ItemIndex(), c.index);
    }
}

TEST_F(ComboBoxTest, TheDroppedDownListDrawsALineUnderTheMRUSection) {
    ShowBox(SmallBox("csDropDownList", "    MRUList = True\n    ItemHeight = 16\n"));
    Choose(2);
    Choose(4); // D, C | A, B, C, D, E
    input.click(box->Handle(), {box->Width() - 8, 5});
    ASSERT_TRUE(box->DroppedDown());
    gdi::Bitmap* popup = app.surface(box->ListHandle());
    ASSERT_NE(popup, nullptr);
    gdi::TRect item; // the last copy, item 1
    wm::SendMessage(box->ListHandle(), wm::LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    gdi::TRect r;
    wm::GetWindowRect(box->ListHandle(), &r);
    const wm::TPoint origin = wm::testing::InputInjector::screenPoint(box->ListHandle(), {0, 0});
    const int x = origin.X - r.Left + 30, y = origin.Y - r.Top;
    auto column = [&](int Top) {
        return gdi::testing::RenderGrid(*popup, gdi::Bounds(x, y + Top, 1, 4),
                                        {{gdi::clBlack, 'K'}, {gdi::clWindow, '.'}, {gdi::clHighlight, 'H'}});
    };
    EXPECT_EQ(column(item.Bottom - 4), ".\nK\n.\nK\n") << "two lines at the bottom of the last copy";
    wm::SendMessage(box->ListHandle(), wm::LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(column(item.Bottom - 4), ".\n.\n.\n.\n") << "none under the items below";
    gdi::testing::SaveTestPng(*popup, "lmd_combo_mru_list");
    input.tap(wm::VK_ESCAPE);
}

TEST_F(ComboBoxTest, TheSearchCompletesTheTypedTextAfterAPause) {
    struct Case {
        const char* name;
        bool search;
        bool global;
        std::function<void(ComboBoxTest&)> keys;
        int pause;        // milliseconds after the last key
        const char* text; // then
        int selStart, selLength;
    };
    auto typeMa = [](ComboBoxTest& t) { t.input.type("Ma"); };
    const Case cases[] = {
        {"not before the interval", true, false, typeMa, 1400, "Ma", 2, 0},
        {"after the interval", true, false, typeMa, 1500, "Mars", 2, 2},
        {"on the shared timer pool", true, true, typeMa, 1500, "Mars", 2, 2},
        {"Backspace waits a second longer", true, false,
         [](ComboBoxTest& t) {
             t.input.type("May");
             t.input.tap(wm::VK_BACK);
         },
         1500, "Ma", 2, 0},
        {"and then completes", true, false,
         [](ComboBoxTest& t) {
             t.input.type("May");
             t.input.tap(wm::VK_BACK);
         },
         2500, "Mars", 2, 2},
        {"a key below 32 stops the search", true, false,
         [](ComboBoxTest& t) {
             t.input.type("Ma");
             t.input.tap(wm::VK_SHIFT);
         },
         3000, "Ma", 2, 0},
        {"no item starts with the text", true, false, [](ComboBoxTest& t) { t.input.type("Mo"); }, 3000, "Mo", 2, 0},
        {"Search off", false, false, typeMa, 3000, "Ma", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowBox(BoxForm(std::string("    Search = ") + (c.search ? "True" : "False") +
                            "\n    UseGlobalTimer = " + (c.global ? "True" : "False") + "\n",
                        {"May", "Mars"}));
        if (c.search) {
            EXPECT_EQ(Items(), (Lines{"Mars", "May"})) << "Search sorts the items";
        }
        box->SetFocus();
        app.pump();
        c.keys(*this);
        app.advance(c.pause);
        EXPECT_EQ(box->Text(), c.text);
        EXPECT_EQ(box->SelStart(), c.selStart);
        EXPECT_EQ(box->SelLength(), c.selLength);
    }
}

// Switching the search on sorts the items it completes from; switching it off leaves their order alone.
TEST_F(ComboBoxTest, SwitchingTheSearchOnSortsTheItemsAndSwitchingItOffKeepsTheirOrder) {
    ShowBox(SmallBox("csDropDown", ""));
    box->Items()->Clear();
    box->Items()->Add("b");
    box->Items()->Add("a");
    box->SetSearch(true);
    EXPECT_TRUE(box->Sorted());
    EXPECT_EQ(Items(), (Lines{"a", "b"}));
    box->SetSorted(false);
    box->Items()->Add("0");
    box->SetSearch(false);
    EXPECT_FALSE(box->Sorted());
    EXPECT_EQ(Items(), (Lines{"a", "b", "0"}));
}

TEST_F(ComboBoxTest, AChoiceHandsTheFocusToFocusControlButBrowsingKeepsIt) {
    struct Case {
        const char* name;
        std::function<void(ComboBoxTest&)> act;
        const char* focused; // the name of the control with the focus then
        int index;
    };
    const Case cases[] = {
        {"a letter", [](ComboBoxTest& t) { t.input.type("c"); }, "Other", 2},
        {"Enter", [](ComboBoxTest& t) { t.input.tap(wm::VK_RETURN); }, "Other", 0},
        {"Down", [](ComboBoxTest& t) { t.input.tap(wm::VK_DOWN); }, "From", 1},
        {"Page Down", [](ComboBoxTest& t) { t.input.tap(wm::VK_NEXT); }, "From", 4},
        {"Down, then a letter",
         [](ComboBoxTest& t) {
             t.input.tap(wm::VK_DOWN);
             t.input.type("d");
         },
         "Other", 3},
        {"FocusControl freed",
         [](ComboBoxTest& t) {
             Free(t.Find<TLMDCheckBox>("Other"));
             EXPECT_EQ(t.box->FocusControl(), nullptr);
             t.input.type("c");
         },
         "From", 2},
        // The control on another form gets the real focus, its form activated, not a message that only says so.
        {"FocusControl on another form",
         [](ComboBoxTest& t) {
             TChoiceForm* far = TChoiceForm::Make(R"(object G: TChoiceForm
  Left = 320
  Width = 200
  Height = 100
  object Far: TLMDCheckBox
    Left = 8
    Top = 8
    Caption = 'Far'
  end
end
)");
             far->Show();
             t.app.pump();
             t.box->SetFocusControl(dynamic_cast<TWinControl*>(far->FindComponent("Far")));
             wm::SetActiveWindow(t.form()->Handle());
             t.box->SetFocus();
             t.app.pump();
             t.input.type("c");
             t.app.pump();
             EXPECT_EQ(wm::GetActiveWindow(), far->Handle());
             EXPECT_FALSE(t.box->EditFocused());
         },
         "Far", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowBox(SmallBox("csDropDownList", "    FocusControl = Other\n"));
        ASSERT_EQ(box->FocusControl(), Find<TLMDCheckBox>("Other"));
        box->SetItemIndex(0);
        box->SetFocus();
        app.pump();
        c.act(*this);
        app.pump();
        auto* focused = dynamic_cast<TComponent*>(FindControl(wm::GetFocus()));
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->Name(), c.focused);
        EXPECT_EQ(box->ItemIndex(), c.index);
    }
}

TEST_F(ComboBoxTest, APressInTheEditPartFiresOnEditClick) {
    ShowBox(SmallBox("csDropDown", ""));
    ASSERT_NE(box->EditHandle(), nullptr);
    input.click(box->EditHandle(), {3, 3});
    EXPECT_EQ(Log(), (Lines{"edit-click From"}));
    EXPECT_TRUE(box->EditFocused());
    Log().clear();
    input.click(box->Handle(), {box->Width() - 8, 5}); // the button
    input.tap(wm::VK_ESCAPE);
    EXPECT_EQ(Log(), Lines{"drop-down From"});
}

TEST_F(ComboBoxTest, DropDownWidthSetsTheListsWidth) {
    for (int width : {0, 200, 60}) {
        SCOPED_TRACE(width);
        ShowBox(SmallBox("csDropDownList", "    DropDownWidth = " + std::to_string(width) + "\n"));
        box->SetInteger(0, width); // and once more from code, posted
        app.pump();
        input.click(box->Handle(), {box->Width() - 8, 5});
        ASSERT_TRUE(box->DroppedDown());
        gdi::TRect list;
        wm::GetWindowRect(box->ListHandle(), &list);
        EXPECT_EQ(list.Width(), std::max(width, box->Width()));
        input.tap(wm::VK_ESCAPE);
    }
}

TEST_F(ComboBoxTest, TheBorderIsSunkenUnlessFlatAndIdle) {
    // The top left corner: the sunken edge's shadow and the frame, or two rings of the face colour and one of the
    // window's.
    const Legend colours{
        {gdi::clBtnShadow, 'S'}, {gdi::clWindowFrame, 'F'}, {gdi::clBtnFace, '-'}, {gdi::clWindow, '.'}};
    const std::string sunken = "SSS\nSFF\nSF.\n";
    const std::string flat = "---\n---\n--.\n";
    struct Case {
        const char* name;
        bool flat;
        std::function<void(ComboBoxTest&)> act;
        const std::string& corner;
    };
    const Case cases[] = {
        {"idle", false, nullptr, sunken},
        {"flat and idle", true, nullptr, flat},
        {"flat under the mouse", true,
         [](ComboBoxTest& t) {
             t.input.moveTo(t.box->Handle(), {20, 5});
         },
         sunken},
        {"flat with the focus", true, [](ComboBoxTest& t) { t.box->SetFocus(); }, sunken},
        {"flat, the mouse gone", true,
         [](ComboBoxTest& t) {
             t.input.moveTo(t.box->Handle(), {20, 5});
             t.input.moveTo(t.form()->Handle(), {250, 150});
         },
         flat},
        {"flat, the focus gone", true,
         [](ComboBoxTest& t) {
             t.box->SetFocus();
             t.Find<TLMDCheckBox>("Other")->SetFocus();
         },
         flat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowBox(SmallBox("csDropDownList", c.flat ? "    Flat = True\n" : ""));
        input.moveTo(form()->Handle(), {250, 150});
        // The form gave the box, its first control, the focus as it showed: each case starts with it elsewhere.
        Find<TLMDCheckBox>("Other")->SetFocus();
        if (c.act) c.act(*this);
        app.pump();
        const gdi::TRect corner = gdi::Bounds(0, 0, 3, 3);
        EXPECT_EQ(Grid(box, colours, &corner), c.corner);
    }
    SavePng(box, "lmd_combo_flat", 3);
}

// The drag properties and events go into a description and come back from it (the events as the form's handlers);
// left at their defaults, none of them is written.
TEST_F(ComboBoxTest, TheDragPropertiesAndEventsTravelThroughADescription) {
    const Lines drag = {"DragCursor = crHandPoint", "DragKind = dkDock",        "DragMode = dmAutomatic",
                        "OnDragDrop = DroppedOn",   "OnDragOver = DraggedOver", "OnEndDrag = DragEnded",
                        "OnStartDrag = DragStarted"};
    std::string settings;
    for (const std::string& line : drag) settings += "    " + line + "\n";
    ShowBox(SmallBox("csDropDown", settings));
    EXPECT_EQ(box->DragCursor, crHandPoint);
    EXPECT_EQ(box->DragKind, dkDock);
    EXPECT_EQ(box->DragMode(), dmAutomatic);
    const std::string written = WriteComponentDescription(form());
    for (const std::string& line : drag) EXPECT_NE(written.find(line + "\n"), std::string::npos) << line;

    ShowBox(written);
    EXPECT_EQ(WriteComponentDescription(form()), written);
    // The events read back are the form's handlers: the box dragged onto itself runs all four (as a plain drag: a
    // dock drag tells of its start and end by the dock events).
    box->DragKind = dkDrag;
    input.moveTo(box->Handle(), {10, 5});
    box->BeginDrag(true);
    box->EndDrag(true);
    EXPECT_EQ(Log(), (Lines{"start-drag From", "drag-enter From 10,5 from From", "drop From 10,5 from From",
                            "end-drag From 10,5 on From"}));

    ShowBox(SmallBox("csDropDown", ""));
    const std::string plain = WriteComponentDescription(form());
    for (const char* name :
         {"DragCursor", "DragKind", "DragMode", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnStartDrag"})
        EXPECT_EQ(plain.find(name), std::string::npos) << name;
}

// Another control dragged onto the box: over the edit part as over the button, the target is the box, asked in its
// own client coordinates, and it takes the drop.
TEST_F(ComboBoxTest, AControlDraggedOntoTheBoxIsOfferedToItAndDroppedThere) {
    ShowBox(SmallBox("csDropDown", "    OnDragDrop = DroppedOn\n    OnDragOver = DraggedOver\n"));
    ASSERT_NE(box->EditHandle(), nullptr);
    auto* other = Find<TLMDCheckBox>("Other");
    other->OnEndDrag = [f = form()](TObject* Sender, TObject* Target, int X, int Y) {
        f->DragEnded(Sender, Target, X, Y);
    };
    // A point of the edit part in the box's client coordinates.
    TPoint inEdit{3, 3};
    wm::ClientToScreen(box->EditHandle(), &inEdit);
    wm::ScreenToClient(box->Handle(), &inEdit);
    const std::string edit = std::to_string(inEdit.X) + "," + std::to_string(inEdit.Y);
    const std::string button = std::to_string(box->Width() - 8) + ",5";

    input.moveTo(other->Handle(), {5, 5});
    input.press();
    other->BeginDrag(true);
    input.moveTo(box->EditHandle(), {3, 3});
    input.moveTo(box->Handle(), {box->Width() - 8, 5});
    input.release();
    EXPECT_EQ(Log(), (Lines{"drag-enter From " + edit + " from Other", "drag-move From " + button + " from Other",
                            "drop From " + button + " from Other", "end-drag Other " + button + " on From"}));
    EXPECT_FALSE(other->Dragging());
    EXPECT_EQ(wm::GetCapture(), nullptr);
}

} // namespace
} // namespace choice_test
