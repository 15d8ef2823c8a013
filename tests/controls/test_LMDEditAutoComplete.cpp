// Auto-completion of a single-line edit: completion inside the text while typing (with and without regard to case,
// the completed tail replaced by the next letter and taken by Backspace), adding unknown texts on Enter and on leaving
// (refused or changed by OnAdd, nothing for a text the list holds), and the pop-up list: a top-level window under the
// edit that does not take the focus, eight rows at most, walked by Up and Down, taken by Enter or a click, closed by
// Escape and focus loss with the typed text back, and closed when nothing matches. The link goes when the
// component does; an edit freed with its pop-up open takes the pop-up with it. The string list's index survives a
// description whichever of the two comes first.
#include "EditTestSupport.h"

#include "controls/LMDCustomEdit.h"
#include "controls/LMDEditAutoComplete.h"
#include "controls/LMDStringList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Window.h"

#include <memory>
#include <string>
#include <utility>

namespace bases_test {
namespace {

class AutoCompleteTest : public EditTest {
protected:
    // The components are created after the form because it owns them. One string list is added at
    // once, since List() reads item 0 and Candidates() fills it.
    AutoCompleteTest() {
        RegisterClasses<TLMDEdit>();
        Show("object F: TBasesForm\n  Left = 40\n  Top = 40\n  Width = 300\n  Height = 120\n"
             "  Font.Name = 'Test Box'\n"
             "  object E: TLMDEdit\n    Left = 8\n    Top = 8\n    Width = 150\n    TabOrder = 0\n  end\n"
             "  object Other: TLMDEdit\n    Left = 8\n    Top = 60\n    TabOrder = 1\n  end\nend\n");
        e = Find<TLMDEdit>("E");
        other = Find<TLMDEdit>("Other");
        strings = new TLMDStringList(form());
        strings->Add();
        completion = new TLMDEditAutoComplete(form());
        completion->SetStringList(strings);
        e->SetAutoComplete(completion);
    }
    void Candidates(std::initializer_list<const char*> Lines) {
        for (const char* s : Lines) List()->Add(s);
    }
    rtl::TStrings* List() { return strings->Items(0)->GetList(); }
    // Null while no pop-up is open. The tests ask for it anew after each key instead of keeping
    // the pointer, because typing can close the list.
    TListBox* Popup() { return completion->PopupList(); }
    // Measures with the canvas of a one-pixel bitmap: nothing is drawn, only the font assigned to
    // it counts.
    static int TextHeightIn(TFont* Font) {
        TBitmap measure(1, 1);
        measure.Canvas()->Font()->Assign(Font);
        return measure.Canvas()->TextHeight("a1");
    }
    // Gives an empty vector when no pop-up is open, so that a comparison fails instead of
    // crashing.
    std::vector<std::string> PopupItems() {
        std::vector<std::string> out;
        for (int i = 0; Popup() && i < Popup()->Items()->Count(); ++i) out.push_back(Popup()->Items()->Get(i));
        return out;
    }

    TLMDEdit* e = nullptr;
    TLMDEdit* other = nullptr;
    TLMDStringList* strings = nullptr;
    TLMDEditAutoComplete* completion = nullptr;
};

TEST_F(AutoCompleteTest, TypingCompletesFromTheListAndTheNextLetterReplacesTheCompletedTail) {
    Candidates({"banana", "apple", "apricot"});
    completion->SetMode({amText});
    Focus(e);
    Type("a");
    // State reads text, caret, selection start and selection length, with positions counted from
    // 1. After "a" the caret stands before the second letter and the four letters "pple" are
    // selected, ready to be overwritten.
    EXPECT_EQ(State(e), "apple|2|2|4");
    Type("p");
    // The typed "p" replaced the selected "pple", which left "ap", and that was completed again.
    EXPECT_EQ(State(e), "apple|3|3|3") << "the last three letters selected";
    Type("r");
    // "apr" no longer fits apple, so the completion changes to the other candidate, with "icot"
    // selected.
    EXPECT_EQ(State(e), "apricot|4|4|4");
    Type("x");
    EXPECT_EQ(State(e), "aprx|5|5|0") << "nothing starts so";
    // Backspace takes a completed tail with the character before it; the rest completes again.
    e->SetText("");
    Type("ap");
    // Before this key the text is "apple" with "ple" selected. Removing only the selection would
    // leave "ap", which would complete straight back to the same state, and Backspace would seem
    // to do nothing. Taking the "p" too leaves "a".
    Tap(wm::VK_BACK);
    EXPECT_EQ(State(e), "apple|2|2|4");
    // Switched off, it completes nothing.
    completion->SetEnabled(false);
    e->SetText("");
    Type("ap");
    EXPECT_EQ(State(e), "ap|3|3|0");
}

TEST_F(AutoCompleteTest, WithoutRegardToCaseTheCandidateIsWrittenAsTheListWritesIt) {
    Candidates({"apple"});
    completion->SetMode({amText});
    Focus(e);
    Type("AP");
    EXPECT_EQ(State(e), "AP|3|3|0") << "case-sensitive by default";
    completion->SetCaseSensitive(false);
    e->SetText("");
    Type("AP");
    // After "A" the text is already "apple" with four letters selected; "P" then makes "aP", which
    // is again replaced by the list's spelling.
    EXPECT_EQ(State(e), "apple|3|3|3");
}

TEST_F(AutoCompleteTest, UnknownTextsAreAddedOnEnterAndOnLeavingAsOnAddSays) {
    Candidates({"apple"});
    completion->SetCaseSensitive(false);
    std::vector<std::string> offered;
    // The handler gets text and flag by reference: clearing add refuses the text, and changing
    // text changes what is stored. It records the text first, so offered holds it as it was typed.
    completion->OnAdd = [&](TObject*, TLMDBaseEdit* edit, std::string& text, bool& add, TLMDAutoCompleteSource&) {
        offered.push_back(text + (edit == e ? "" : " (another edit)"));
        if (text == "refused") add = false;
        if (text == "lower") text = "LOWER";
    };
    Focus(e);
    Type("cherry");
    Tap(wm::VK_RETURN);
    EXPECT_TRUE(offered.empty()) << "not asked to add on Enter";
    completion->SetAddUnknownOn({aaControlReturn});
    // The text is still "cherry", so only the new setting makes this Enter differ from the one
    // before.
    Tap(wm::VK_RETURN);
    e->SetText("APPLE");
    Tap(wm::VK_RETURN);
    e->SetText("refused");
    Tap(wm::VK_RETURN);
    EXPECT_EQ(offered, (std::vector<std::string>{"cherry", "refused"})) << "APPLE is held (case ignored)";
    completion->SetAddUnknownOn({aaControlExit});
    e->SetText("lower");
    Focus(other);
    // The three are apple, cherry and LOWER: "refused" was offered but not stored, and APPLE was
    // not even offered.
    EXPECT_EQ(List()->Count(), 3);
    EXPECT_EQ(List()->Get(1), "cherry");
    EXPECT_EQ(List()->Get(2), "LOWER");
}

TEST_F(AutoCompleteTest, ThePopupListsTheMatchesUnderTheEditWithoutTakingTheFocus) {
    Candidates({"a9", "a3", "b1", "a1", "a5", "a2", "a8", "a7", "a6", "a4", "ab"});
    completion->SetMode({amPopup});
    Focus(e);
    Type("a");
    ASSERT_NE(Popup(), nullptr);
    // The list shows the matches in sorted order, not in the order they were added, and leaves out
    // b1.
    EXPECT_EQ(PopupItems(), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "ab"}));
    const wm::HWND list = Popup()->Handle();
    EXPECT_EQ(wm::GetAncestor(list, wm::GA_PARENT), wm::GetDesktopWindow()) << "a top-level window";
    EXPECT_TRUE(wm::GetWindowLongPtr(list, wm::GWL_EXSTYLE) & wm::WS_EX_TOOLWINDOW);
    EXPECT_TRUE(wm::IsWindowVisible(list));
    gdi::TRect r;
    wm::GetWindowRect(list, &r);
    const wm::TPoint under = e->ClientToScreen({0, e->Height()});
    // The window starts at the edit's lower left corner and has its width. Ten candidates match,
    // but the height is that of eight rows plus 5 pixels.
    EXPECT_EQ(r, gdi::Bounds(under.X, under.Y, e->Width(), TextHeightIn(Popup()->Font()) * 8 + 5))
        << "eight rows of ten";
    EXPECT_TRUE(e->Focused());
    EXPECT_EQ(e->GetText(), "a") << "the pop-up alone completes nothing in the text";

    Type("b");
    EXPECT_EQ(Popup(), nullptr) << "a single candidate that is the text";
    // Back to "a", which has ten matches again, so the list must reopen after it was closed.
    Tap(wm::VK_BACK);
    ASSERT_NE(Popup(), nullptr);
    Type("x");
    EXPECT_EQ(Popup(), nullptr) << "nothing matches";
    Tap(wm::VK_BACK);
    // The first Backspace turned "ax" into "a"; this one empties the text, and an empty text must
    // not list everything.
    Tap(wm::VK_BACK);
    EXPECT_EQ(Popup(), nullptr) << "no text";
}

TEST_F(AutoCompleteTest, ThePopupsRowsAreAsHighAsTheFirstCandidatesTextNotTheListsItems) {
    Candidates({"x1", "x11", "x12"});
    completion->SetMode({amPopup});
    Focus(e);
    Type("x");
    ASSERT_NE(Popup(), nullptr);
    Popup()->SetStyle(lbOwnerDrawFixed); // a list whose rows keep the height they are given
    Popup()->SetItemHeight(40);
    // If both heights were equal, the check at the end could not tell which of them the pop-up was
    // sized by.
    ASSERT_NE(TextHeightIn(Popup()->Font()), Popup()->ItemHeight());
    // "x1" is itself a candidate, but x11 and x12 match too, so the list stays open with three
    // rows. It closes only when the sole match is the text itself.
    Type("1");
    ASSERT_NE(Popup(), nullptr);
    gdi::TRect r;
    wm::GetWindowRect(Popup()->Handle(), &r);
    // Rows of the item height set above would make the window 40 * 3 + 5 = 125 high.
    EXPECT_EQ(r.Height(), TextHeightIn(Popup()->Font()) * 3 + 5);
}

TEST_F(AutoCompleteTest, UpDownWalkThePopupEnterTakesACandidateAndEscapeOrLeavingRestoresTheTypedText) {
    Candidates({"cat", "car", "cab"});
    completion->SetMode({amPopup});
    Focus(e);
    Type("ca");
    // The rows are cab, car, cat. The first Down goes to row 0 and writes that candidate into the
    // edit, while the typed "ca" has to be remembered for Escape and focus loss.
    Tap(wm::VK_DOWN);
    EXPECT_EQ(State(e), "cab|4|1|3") << "the first candidate, all of it selected";
    Tap(wm::VK_DOWN);
    Tap(wm::VK_DOWN);
    // The second and third Down reached car and cat; this one finds no further row and must
    // neither wrap around nor clear the choice.
    Tap(wm::VK_DOWN);
    EXPECT_EQ(e->GetText(), "cat") << "not past the last";
    Tap(wm::VK_UP);
    EXPECT_EQ(e->GetText(), "car");
    EXPECT_EQ(Popup()->ItemIndex(), 1);
    Tap(wm::VK_RETURN);
    // Enter leaves the text as the walk wrote it and closes the list.
    EXPECT_EQ(State(e), "car|4|1|3");
    EXPECT_EQ(Popup(), nullptr);

    e->SetText("");
    Type("ca");
    Tap(wm::VK_DOWN);
    Tap(wm::VK_ESCAPE);
    // The typed text comes back selected as a whole, from position 1 over two letters, with the
    // caret behind it.
    EXPECT_EQ(State(e), "ca|3|1|2") << "the typed text back, selected";
    EXPECT_EQ(Popup(), nullptr);

    e->SetText("");
    Type("ca");
    Tap(wm::VK_DOWN);
    // Leaving without Enter counts as giving up: "cab", written by Down, must not stay in the
    // edit.
    Focus(other);
    EXPECT_EQ(e->GetText(), "ca");
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(AutoCompleteTest, AClickOnACandidateTakesItAndTheFocusStaysInTheEdit) {
    Candidates({"cat", "car", "cab"});
    completion->SetMode({amPopup});
    Focus(e);
    Type("ca");
    ASSERT_NE(Popup(), nullptr);
    // Row 2 is cat, because the rows are sorted and counted from 0. The click goes to the middle
    // of the row's height.
    const gdi::TRect item = Popup()->ItemRect(2);
    input.click(Popup()->Handle(), {item.Left + 5, (item.Top + item.Bottom) / 2});
    app.pump();
    EXPECT_EQ(State(e), "cat|4|1|3");
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(e->Focused());
    Type("s");
    // The taken candidate is left fully selected, so the next letter overwrites all of it.
    EXPECT_EQ(e->GetText(), "s") << "typing replaces the taken candidate";
}

TEST_F(AutoCompleteTest, TheLinkGoesWithTheComponentAndAnEditFreedWithItsPopupTakesThePopup) {
    Candidates({"cat", "car"});
    completion->SetMode({amPopup});
    Focus(e);
    Type("c");
    ASSERT_NE(Popup(), nullptr);
    Free(e);
    // The component outlives the edit here, so it must forget both the list and the edit it
    // belonged to; otherwise it would hold pointers to freed objects.
    EXPECT_EQ(completion->PopupList(), nullptr);
    EXPECT_EQ(completion->PopupEdit(), nullptr);

    // The same component then serves a second edit, which shows that the freed one left nothing
    // behind that blocks it.
    other->SetAutoComplete(completion);
    Focus(other);
    Type("c");
    ASSERT_NE(Popup(), nullptr);
    Free(completion);
    EXPECT_EQ(other->AutoComplete(), nullptr);
    // Typing runs through the edit's completion link, so this would fail if the link still pointed
    // to the freed component.
    Type("a");
    EXPECT_EQ(other->GetText(), "ca");
}

// ---- loading ------------------------------------------------------------------------------------------------------

// A root that writes the components it owns, as a data module does.
class TCompletionHolder : public TComponent {
    VCL_CLASS(TCompletionHolder, TComponent)
public:
    explicit TCompletionHolder(TComponent* AOwner) : TComponent(AOwner) {}
    // Children are handed over in the order they were created, so creating the list before or
    // after the component decides which comes first in the description.
    void GetChildren(const TGetChildProc& Proc, TComponent*) override {
        for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
    }
};

// The index of the string list survives a description, whether the list comes before or after the component there;
// an index beyond the list's string lists comes back inside it.
TEST(AutoCompleteLoading, TheStringListIndexSurvivesTheDescriptionInEitherOrder) {
    // Reading a description back creates objects by class name, so the root's class has to be
    // registered as well.
    RegisterClasses<TCompletionHolder, TLMDStringList, TLMDEditAutoComplete>();
    for (const bool listFirst : {true, false}) {
        SCOPED_TRACE(listFirst ? "list first" : "list last");
        // The root owns the list and the component and frees them at the end of each pass.
        std::unique_ptr<TCompletionHolder> root(new TCompletionHolder(nullptr));
        root->SetName("Holder");
        TLMDStringList* list = nullptr;
        const auto makeList = [&] {
            list = new TLMDStringList(root.get());
            list->SetName("Words");
            for (int i = 0; i < 3; ++i) list->Add();
        };
        if (listFirst) makeList();
        auto* completion = new TLMDEditAutoComplete(root.get());
        completion->SetName("Completion");
        if (!listFirst) makeList();
        completion->SetStringList(list);
        // The last valid index, as three string lists give 0 to 2. It differs from 0, so a lost
        // index would show.
        completion->SetStrListIndex(2);
        const std::string description = WriteComponentDescription(root.get());
        ASSERT_NE(description.find("StringListIndex = 2"), std::string::npos) << description;
        // Makes sure the pass really tests its order. With the list last, the index is read before
        // the list it refers to, and must not be cut down or dropped for want of it.
        ASSERT_EQ(description.find("object Words") < description.find("object Completion"), listFirst);

        // An index of 7 comes back as 2, the highest that three string lists allow.
        for (const auto& [written, expected] : {std::pair<std::string, int>{"StringListIndex = 2", 2},
                                                std::pair<std::string, int>{"StringListIndex = 7", 2}}) {
            std::string text = description;
            // The length to replace is taken from the new text, which works because both strings
            // are equally long. A two-digit index would also eat the character after the number.
            text.replace(text.find("StringListIndex = 2"), written.size(), written);
            std::unique_ptr<TComponent> back(ReadComponentDescription(nullptr, text, "test"));
            auto* read = dynamic_cast<TLMDEditAutoComplete*>(back->FindComponent("Completion"));
            ASSERT_NE(read, nullptr);
            // The link must lead to the list in the tree just read, not to the one in the original
            // root, which is still alive.
            EXPECT_EQ(read->StringList(), back->FindComponent("Words"));
            EXPECT_EQ(read->StringListIndex(), expected) << written;
        }
    }
}

} // namespace
} // namespace bases_test
