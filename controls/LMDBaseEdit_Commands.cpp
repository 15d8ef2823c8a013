// TLMDBaseEdit's input side: the key command table, typing, the mouse (caret placement, drag selection with
// auto-scroll, moving a selection by dragging it, word selection by double-click), the built-in right-button menu,
// the clipboard, word navigation, search and replace, and the answers to the edit and text messages (LMDBaseEdit.h).
//
// Every change of the text goes through SetSelText and every caret move through SetCursorPos(...), so undo, the
// length limit, ReadOnly and the events hold for all of them.
#include "controls/LMDBaseEdit.h"

#include "controls/LMDApplication.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/Clipboard.h"
#include "platform/wm/Dialogs.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/StdControls.h"

#include <algorithm>
#include <cstring>
#include <span>

using namespace vcl;

namespace {

// The prompts in use until LMDSetEditPrompts installs others; it also stands in whenever null is
// passed there, so Edit_Prompts is never null and the search code calls it unchecked.
LMDEditPrompts Edit_DefaultPrompts;
LMDEditPrompts* Edit_Prompts = &Edit_DefaultPrompts;

// The coordinates are signed: during a drag the mouse can be left of or above the client area, and
// then they are negative.
gdi::TPoint Edit_MessagePoint(LPARAM lParam) {
    return {wm::GET_X_LPARAM(lParam), wm::GET_Y_LPARAM(lParam)};
}

// The code points of a text, each ASCII letter in upper case unless CaseSensitive.
std::u32string Edit_Folded(const std::string& S, bool CaseSensitive) {
    // Going through TLMDEditText gives one output element per character position, so position i of
    // the text is index i - 1 of the result. Edit_SearchFrom relies on this to turn matches in the
    // folded copy into positions in the real text.
    TLMDEditText t;
    t.SetText(S);
    std::u32string out;
    for (int i = 1; i <= t.GetLength(); ++i) {
        char32_t c = t.CharAt(i);
        // 'a' - 'A' is 32, so 'a' (97) becomes 'A' (65). Letters outside ASCII stay as they are
        // and match only in the same case.
        if (!CaseSensitive && c >= 'a' && c <= 'z') c -= 'a' - 'A';
        out += c;
    }
    return out;
}

} // namespace

// ---- prompts ------------------------------------------------------------------------------------------------------

bool LMDEditPrompts::Restart(TWinControl* Edit, const std::string& Text) {
    // An edit without a window handle gets an ownerless box; asking Handle() only after
    // HandleAllocated() avoids creating the window just for the prompt.
    const wm::HWND owner = Edit && Edit->HandleAllocated() ? Edit->Handle() : nullptr;
    return wm::MessageBox(owner, Text.c_str(), edit_msg::SSearch, wm::MB_YESNO | wm::MB_ICONQUESTION) == wm::IDYES;
}

// Asks about the match that is currently selected. WithAll decides whether the fourth button is
// offered, by making the span cover four answers or only the first three.
TLMDReplaceAnswer LMDEditPrompts::ConfirmReplace(TWinControl* Edit, bool WithAll) {
    const wm::HWND owner = Edit && Edit->HandleAllocated() ? Edit->Handle() : nullptr;
    static constexpr int kAnswers[] = {wm::IDYES, wm::IDNO, wm::IDCANCEL, wm::IDALL};
    const std::span<const int> answers(kAnswers, WithAll ? 4 : 3);
    switch (wm::QuestionBox(owner, edit_msg::SReplace, edit_msg::SReplace, wm::MB_ICONQUESTION, answers, wm::IDYES)) {
    case wm::IDYES: return TLMDReplaceAnswer::Yes;
    case wm::IDNO: return TLMDReplaceAnswer::No;
    case wm::IDALL: return TLMDReplaceAnswer::All;
    // Any other result, such as closing the box, counts as Cancel and so stops the whole replace
    // run.
    default: return TLMDReplaceAnswer::Cancel;
    }
}

// Installs the prompts for all edits and returns the previous ones, or null if the default was
// active. Passing that result back later restores the earlier state. Only the pointer is stored,
// so the object stays the caller's and must live as long as it is installed.
LMDEditPrompts* LMDSetEditPrompts(LMDEditPrompts* Prompts) {
    LMDEditPrompts* old = Edit_Prompts == &Edit_DefaultPrompts ? nullptr : Edit_Prompts;
    Edit_Prompts = Prompts ? Prompts : &Edit_DefaultPrompts;
    return old;
}

// ---- keys ---------------------------------------------------------------------------------------------------------

namespace {

// Copies the three modifier keys into the application-wide edit mode, which the caret code
// consults. It starts from the current mode so that emInsert, toggled by the Insert key, survives.
void Edit_TakeModifiers(TShiftState Shift) {
    TLMDEditModes mode = LMDApplication->EditMode();
    Shift.Contains(ssAlt) ? mode.Include(emAlt) : mode.Exclude(emAlt);
    Shift.Contains(ssCtrl) ? mode.Include(emCtrl) : mode.Exclude(emCtrl);
    Shift.Contains(ssShift) ? mode.Include(emShift) : mode.Exclude(emShift);
    LMDApplication->SetEditMode(mode);
}

} // namespace

// The inherited call comes first so that a key handler can change the key or set it to 0, which
// GetCommandKey then ignores. The modifiers must be stored before the command runs, because a
// caret move with Shift held extends the selection.
void TLMDBaseEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
    TLMDCustomBevelPanel::KeyDown(Key, Shift);
    Edit_TakeModifiers(Shift);
    GetCommandKey(Key, Shift);
}

void TLMDBaseEdit::KeyUp(uint16_t& Key, TShiftState Shift) {
    TLMDCustomBevelPanel::KeyUp(Key, Shift);
    Edit_TakeModifiers(Shift);
}

// Carries out the editing command of a key. Setting Key to 0 marks it as used up; this is done for
// the Ctrl letter commands, while the navigation keys keep their value. The selection length is
// noted at the start so that the redraw at the end happens only if a command changed it.
void TLMDBaseEdit::GetCommandKey(uint16_t& Key, TShiftState Shift) {
    if (!Enabled() || Key == 0) return;
    const int before = SelLength();
    const bool ctrl = Shift.Contains(ssCtrl);
    const int caret = CursorPos(), length = GetLength();
    switch (Key) {
    case wm::VK_BACK:
        if (!editable_ || ReadOnly() || SelStart() < 1) break;
        // Nothing stands before the caret at the start of the text, so there is nothing to delete.
        if (caret == 1 && SelStart() == 1 && SelLength() == 0) break;
        if (SelLength() == 0 || BackOneMore()) {
            // Without a selection, the character before the caret is selected first and then
            // deleted like any other selection: with the caret at 4, the range becomes start 3,
            // length 1.
            text_.SetSelStart(caret - 1);
            text_.SetSelLength(SelLength() + 1);
        }
        SetSelText("");
        break;
    case wm::VK_RETURN:
        // Moves the focus on as the dialog manager's WM_NEXTDLGCTL (0, 0) does.
        if (tabOnEnter_ && !ctrl)
            if (TCustomForm* form = GetParentForm(this)) form->SelectNext(this, true, true);
        break;
    // Drops the selection through the engine directly, leaving the caret where it is.
    case wm::VK_ESCAPE: text_.SetSelLength(0); break;
    case wm::VK_END: GotoParaEnd(); break;
    case wm::VK_HOME:
        if (ctrl)
            SetCursorPos(1);
        else
            GotoParaStart();
        break;
    case wm::VK_LEFT:
        if (caret > 1) {
            // A line break is two characters but one caret step. In "ab\r\nc" with the caret at 5,
            // character 4 is '\n', so the caret goes to 3, before the '\r', and never between the
            // two.
            SetCursorPos(text_.CharAt(caret - 1) == '\n' ? caret - 2 : caret - 1);
            if (ctrl) GotoPrevWord();
        }
        break;
    case wm::VK_RIGHT:
        // The caret may stand at length + 1, after the last character; from there it cannot go
        // further, and the key only drops a selection when Shift is up.
        if (caret <= length) {
            const int p = caret + 1;
            // The mirror of the step left: in "ab\r\nc" the caret goes from 3 over both break
            // characters to 5.
            SetCursorPos(text_.CharAt(p) == '\n' ? p + 1 : p);
            // The single step has already been made, so GotoNextWord starts from the new position.
            // This is what lets repeated Ctrl+Right get past the delimiter where the last jump
            // stopped.
            if (ctrl) GotoNextWord();
        } else if (!Shift.Contains(ssShift)) {
            text_.SetSelLength(0);
        }
        break;
    case wm::VK_INSERT:
        if (Shift.Contains(ssShift) && editable_) {
            PasteFromClipboard();
        } else if (ctrl) {
            CopyToClipboard();
        } else if (!Shift.Contains(ssAlt)) {
            TLMDEditModes mode = LMDApplication->EditMode();
            // Insert alone toggles the insert mode. The mode belongs to the application, so the
            // change applies to other edits as well.
            mode.Contains(emInsert) ? mode.Exclude(emInsert) : mode.Include(emInsert);
            LMDApplication->SetEditMode(mode);
        }
        break;
    case wm::VK_DELETE:
        if (!editable_) break;
        if (Shift.Contains(ssShift)) {
            CutToClipboard();
        } else if (!ReadOnly() && length > 0) {
            // Without a selection the character after the caret is taken, so both cases end in the
            // same SetSelText call.
            if (SelLength() == 0) text_.SetSelLength(1);
            SetSelText("");
        }
        break;
    case 'A':
        // The plain letter is left alone here: it reaches the text through WMChar.
        if (!ctrl) break;
        SelectAll();
        Key = 0;
        break;
    case 'C':
        if (!ctrl) break;
        CopyToClipboard();
        Key = 0;
        break;
    case 'V':
        if (!ctrl || !editable_) break;
        PasteFromClipboard();
        Key = 0;
        break;
    case 'X':
        if (!ctrl || !editable_) break;
        CutToClipboard();
        Key = 0;
        break;
    default: break;
    }
    Edit_RedrawIfSelChanged(before);
}

// Compares lengths only, so the caller must read SelLength before doing anything that may alter
// the selection.
void TLMDBaseEdit::Edit_RedrawIfSelChanged(int Before) {
    if (SelLength() != Before) DrawText(CursorPos());
}

void TLMDBaseEdit::WMChar(TMessage& Message) {
    if (!editable_) return;
    // OnKeyPress runs first and may change the character or drop it (0). It may also move the focus: the
    // character still goes into this edit, which received it.
    if (DoKeyPress(Message)) return;
    const auto key = static_cast<char32_t>(Message.WParam);
    // Control codes are not text. Backspace and Enter arrive here as 8 and 13 after KeyDown has
    // already dealt with them, and Ctrl+letter arrives as 1 to 26.
    if (key < 32 || key == 127) return;
    std::string s = LMDEditChar(key);
    if (charCase_ == ecUpperCase) s = rtl::UpperCase(s);
    if (charCase_ == ecLowerCase) s = rtl::LowerCase(s);
    // Marks the insertion as typed for the engine; the flag must cover this one call only, since
    // pasted and replaced text goes through the same SetSelText.
    text_.Typing = true;
    SetSelText(s);
    text_.Typing = false;
}

void TLMDBaseEdit::WMGetDlgCode(TMessage& Message) {
    DefaultHandler(Message);
    // Added to the default answer, not put in its place. Without these bits a dialog would use the
    // arrow keys to move the focus instead of passing them on.
    Message.Result |= wm::DLGC_WANTARROWS | wm::DLGC_WANTCHARS;
}

// ---- the mouse ----------------------------------------------------------------------------------------------------

void TLMDBaseEdit::WMLButtonDown(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (!Enabled()) return;
    leftButtonDown_ = true;
    lastMouse_ = Edit_MessagePoint(Message.LParam);
    if (!Focused() && CanFocus()) SetFocus();
    DoLeftMouseBtn();
    if (!timer_)
        timer_ = std::make_unique<TLMDTimer>(200, TNotifyEvent(this, &TLMDBaseEdit::DoOnTimer), true, useGlobalTimer_);
}

// Runs for the press and again on each timer tick, using the last known mouse point. The test
// against the selection must come before SetCursorPos, which may change the selection.
void TLMDBaseEdit::DoLeftMouseBtn() {
    const int before = SelLength();
    const int pos = CalcMousePos(lastMouse_);
    // Both comparisons are strict: with start 3 and length 4, positions 4 to 6 begin a move, while
    // 3 and 7 are edges. A drag selection keeps its caret on an edge, so a tick during it does not
    // turn into a move. The MovingSelection test keeps later ticks from saving crDrag as the
    // cursor to restore.
    if (SelStart() < pos && pos < SelStart() + SelLength() && !text_.MovingSelection) {
        savedCursor_ = Screen ? Screen->Cursor() : crDefault;
        if (Screen) Screen->SetCursor(crDrag);
        text_.MovingSelection = true;
    }
    SetCursorPos(pos);
    Edit_RedrawIfSelChanged(before);
}

void TLMDBaseEdit::DoOnTimer(TObject*) {
    // With no selection there is nothing to extend or move, so a plain long press does nothing.
    if (SelLength() == 0) return;
    text_.MouseExtending = true;
    DoLeftMouseBtn();
    text_.MouseExtending = false;
}

void TLMDBaseEdit::WMMouseMove(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (!Enabled()) return;
    lastMouse_ = Edit_MessagePoint(Message.LParam);
    // An exact comparison, not a bit test: moves with Ctrl, Shift or another button held carry
    // further bits and do not drag.
    if (Message.WParam != wm::MK_LBUTTON) return;
    const int caret = CursorPos();
    // Tells the engine to extend the selection to the new caret. It is reset right after the move
    // so that later caret moves by key or code are not taken for drags.
    text_.MouseExtending = SelectionEnabled();
    SetCursorPos(CalcMousePos(lastMouse_));
    text_.MouseExtending = false;
    if (CursorPos() != caret) DrawText(CursorPos());
}

void TLMDBaseEdit::WMLButtonUp(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // The timer goes first, so no tick can move the caret again while the drop is being carried
    // out.
    FreeTimer();
    leftButtonDown_ = false;
    if (!text_.MovingSelection) return;
    if (Screen) Screen->SetCursor(savedCursor_);
    // Cleared before Edit_EndMove, whose caret moves and insertion are ordinary ones.
    text_.MovingSelection = false;
    Edit_EndMove();
}

// Drops the dragged selection at the caret by cutting it and inserting it again. In "abcdef" with
// "bc" selected (start 2, length 2) and the caret at 6, the cut leaves "adef", the target becomes
// 6 - 2 = 4, and the insertion gives "adebcf".
void TLMDBaseEdit::Edit_EndMove() {
    int b = CursorPos(), s = SelStart(), n = SelLength();
    // A drop inside the selection or on its edge moves nothing: it acts as a plain click, leaving
    // the caret there and no selection.
    if (b >= s && b <= s + n) {
        text_.SetSelLength(0);
        text_.SetSelStart(CursorPos());
        DrawText(-1);
        return;
    }
    // What is cut is what goes back in: a line break at an edge of the selection moves whole.
    if (n > 0 && text_.CharAt(s + n - 1) == '\r' && text_.CharAt(s + n) == '\n') ++n;
    // A selection that begins with '\n' also takes the '\r' before it: start 4, length 2 becomes
    // start 3, length 3.
    if (text_.CharAt(s) == '\n' && text_.CharAt(s - 1) == '\r') --s, ++n;
    text_.SetSelStart(s);
    text_.SetSelLength(n);
    const std::string moved = GetSelText();
    const int lengthBefore = GetLength();
    SetSelText("");
    if (GetLength() == lengthBefore) return; // refused (read-only): nothing moves
    // The target was measured before the cut; if it lay behind the selection, it slides left by
    // the number of characters removed, counted in characters and not bytes.
    if (b > s) b -= LMDEditCharCount(moved);
    // A target between '\r' and '\n' would split the line break, so it moves in front of the pair.
    if (text_.CharAt(b) == '\n') --b;
    SetCursorPos(b);
    // With Shift held the caret move above extends; the text goes in at b whatever the modifiers.
    text_.SetSelStart(CursorPos());
    text_.SetSelLength(0);
    SetSelText(moved);
    DrawText(b);
    SetCursorPos(b);
}

void TLMDBaseEdit::WMLButtonDblClk(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (!Enabled() || !SelectionEnabled()) return;
    BeginUpdate();
    SelectCurrentWord();
    EndUpdate(true);
    DrawText(CursorPos());
}

void TLMDBaseEdit::WMRButtonUp(TMessage& Message) {
    if (!Enabled()) return;
    // A menu assigned to the control takes precedence and is shown by the inherited handler; only
    // without one is the built-in menu made.
    if (PopupMenu()) {
        DispatchFrom(ClassOf<inherited>(), Message);
        return;
    }
    std::unique_ptr<TPopupMenu> menu(MakeEditMenu());
    const gdi::TPoint pt = ClientToScreen(Edit_MessagePoint(Message.LParam));
    menu->PopupComponent = this;
    menu->Popup(pt.X, pt.Y);
    // Handles queued messages while the menu still exists, so that a posted menu choice reaches
    // its OnClick before the unique_ptr deletes the menu at the end of the scope.
    if (Application) Application->ProcessMessages();
}

// Builds a new menu that the caller owns; the items belong to the menu and are freed with it. The
// enabled states are taken once, at this moment, so the menu has to be built afresh each time it
// is shown. Its handlers point to this edit, which must outlive it.
TPopupMenu* TLMDBaseEdit::MakeEditMenu() {
    auto* menu = new TPopupMenu(nullptr);
    const bool selected = SelLength() > 0;
    bool clipboardText = false;
    try {
        clipboardText = Clipboard()->HasFormat(wm::CF_TEXT);
    } catch (const EClipboardException&) {
        // Another program holds the clipboard: Paste stays off.
    }
    const struct {
        const char* caption;
        bool enabled;
        void (TLMDBaseEdit::*action)(TObject*);
    } items[] = {
        {edit_msg::SUndo, CanUndo(), &TLMDBaseEdit::DoUndo},
        {cLineCaption, true, nullptr},
        // A box that takes no typing (a choice-only list) takes no edits from the menu either.
        {edit_msg::SCut, selected && !ReadOnly() && editable_, &TLMDBaseEdit::DoCut},
        {edit_msg::SCopy, selected, &TLMDBaseEdit::DoCopy},
        {edit_msg::SPaste, clipboardText && !ReadOnly() && editable_, &TLMDBaseEdit::DoPaste},
        {edit_msg::SDelete, selected && editable_, &TLMDBaseEdit::DoClear},
        {cLineCaption, true, nullptr},
        {edit_msg::SSelectAll, GetLength() > 0, &TLMDBaseEdit::DoSelectAll},
    };
    for (const auto& i : items) {
        auto* item = new TMenuItem(menu);
        item->SetCaption(i.caption);
        item->SetEnabled(i.enabled);
        // The separators have no action, so they get no handler.
        if (i.action) item->OnClick = TNotifyEvent(this, i.action);
        menu->Items()->Add(item);
    }
    return menu;
}

void TLMDBaseEdit::CMMouseEnter(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (ComponentState().Contains(csDesigning)) return;
    if (focusOnMouseAbove_ && Enabled()) {
        if (!Focused() && CanFocus()) SetFocus();
    } else if (UseXP() && Flat()) {
        Invalidate();
    }
}

void TLMDBaseEdit::CMMouseLeave(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (!ComponentState().Contains(csDesigning) && UseXP() && Flat()) DrawText(-1);
}

void TLMDBaseEdit::FreeTimer() {
    if (!timer_) return;
    // The handler is detached before the timer is destroyed, so no tick can reach the edit during
    // the teardown. Calling this without a timer is allowed, as happens on a button release
    // without a press.
    timer_->OnTimer = nullptr;
    timer_.reset();
}

// ---- the clipboard ------------------------------------------------------------------------------------------------

void TLMDBaseEdit::CopyToClipboard() {
    if (AllowCopyPaste()) Clipboard()->SetAsText(GetSelText());
}

void TLMDBaseEdit::CutToClipboard() {
    if (!AllowCopyPaste()) return;
    CopyToClipboard();
    // Removing the text is left to SetSelText, so in a read-only edit a cut only copies.
    SetSelText("");
}

void TLMDBaseEdit::PasteFromClipboard() {
    if (AllowCopyPaste()) SetSelText(Clipboard()->AsText());
}

// ---- words --------------------------------------------------------------------------------------------------------

void TLMDBaseEdit::GotoParaStart() {
    int p = CursorPos();
    while (p > 1 && text_.CharAt(p - 1) != '\n') --p;
    // Stops right after the previous '\n' or at 1: in "ab\r\ncd" the caret goes from 6 to 5.
    // GotoParaEnd is the counterpart and stops before the '\r', so from 1 it goes to 3.
    SetCursorPos(p);
}

void TLMDBaseEdit::GotoParaEnd() {
    int p = CursorPos();
    while (p <= GetLength() && text_.CharAt(p) != '\r') ++p;
    SetCursorPos(p);
}

// Skips at most one delimiter and then runs to the end of the word. In "ab cd", with the space as
// delimiter, 1 leads to 3 and 3 leads to 6, which is one past the last character.
void TLMDBaseEdit::GotoNextWord() {
    int p = CursorPos();
    const int n = GetLength();
    if (IsDelimiter(text_.CharAt(p)) && p < n) ++p;
    while (p <= n && !IsDelimiter(text_.CharAt(p))) ++p;
    SetCursorPos(p);
}

// Stops on the delimiter before the word, not on its first letter: in "ab cd" position 5 leads to
// 3. At the start of the text it stops at 1.
void TLMDBaseEdit::GotoPrevWord() {
    int p = CursorPos();
    if (IsDelimiter(text_.CharAt(p)) && p > 1) --p;
    while (p > 1 && !IsDelimiter(text_.CharAt(p))) --p;
    SetCursorPos(p);
}

namespace {

// The word around the caret: its start and length (the rule of SelectCurrentWord).
std::pair<int, int> Edit_CurrentWord(const TLMDEditText& t, const TLMDBaseEdit& e) {
    const int caret = t.CursorPos();
    int i = caret;
    // A caret just behind a word still means that word: in "ab cd" position 3 is the space, so the
    // scan starts at 2 and the result is start 1, length 2.
    if (e.IsDelimiter(t.CharAt(caret))) --i;
    while (i > 1 && !e.IsDelimiter(t.CharAt(i))) --i;
    // The left scan stops on the delimiter, so the word starts one further on, unless the scan ran
    // to the start of the text. For "ab cd" and caret 5, i stops at 3 and j at 6, giving start 4,
    // length 2.
    const int start = i == 1 ? i : i + 1;
    int j = caret;
    while (j < t.GetLength() + 1 && !e.IsDelimiter(t.CharAt(j))) ++j;
    return {start, j - start};
}

} // namespace

void TLMDBaseEdit::SelectCurrentWord() {
    if (GetLength() == 0) return;
    const auto [start, length] = Edit_CurrentWord(text_, *this);
    text_.SetSelStart(start);
    text_.SetSelLength(length);
}

std::string TLMDBaseEdit::GetCurrentWord() const {
    if (GetLength() == 0) return {};
    const auto [start, length] = Edit_CurrentWord(text_, *this);
    return Copy(start, length);
}

void TLMDBaseEdit::SelectRightWord() {
    const int caret = CursorPos();
    int j = caret;
    while (j <= GetLength() && !IsDelimiter(text_.CharAt(j))) ++j;
    text_.SetSelStart(caret);
    SetSelLength(j - caret);
}

// Selects only the part of the word before the caret: in "ab cd" with the caret at 5, that is
// start 4, length 1. SelectRightWord does the same for the part from the caret on.
void TLMDBaseEdit::SelectLeftWord() {
    const int caret = CursorPos();
    int i = caret - 1;
    while (i >= 1 && !IsDelimiter(text_.CharAt(i))) --i;
    text_.SetSelStart(i + 1);
    SetSelLength(caret - (i + 1));
}

int TLMDBaseEdit::CountWords() const {
    // Runs of characters between delimiters.
    int words = 0;
    bool inWord = false;
    for (int i = 1; i <= GetLength(); ++i) {
        const bool delimiter = IsDelimiter(text_.CharAt(i));
        // A word is counted at its first character, so several delimiters in a row do not add to
        // the count.
        if (!delimiter && !inWord) ++words;
        inWord = !delimiter;
    }
    return words;
}

// ---- search and replace -------------------------------------------------------------------------------------------

bool TLMDBaseEdit::Search(const std::string& Text, TLMDSearchStart Start, bool CaseSensitive, bool WholeWord,
                          TLMDSearchDirection Direction) {
    const int from = Start == stTop ? 1 : Start == stBottom ? GetLength() : CursorPos();
    return Edit_SearchFrom(Text, from, CaseSensitive, WholeWord, Direction);
}

// Selects the next match from From and returns true, or asks whether to go on from the other end.
// The loop ends only with a match or a refusal from Restart, so a pattern that does not occur
// brings the question again after each full pass.
bool TLMDBaseEdit::Edit_SearchFrom(const std::string& Text, int From, bool CaseSensitive, bool WholeWord,
                                   TLMDSearchDirection Direction) {
    const int length = GetLength();
    const std::u32string pattern = Edit_Folded(Text, CaseSensitive);
    if (length == 0 || pattern.empty()) return false;
    const std::u32string text = Edit_Folded(text_.Text(), CaseSensitive);
    const auto n = static_cast<int>(pattern.size());
    // A whole word stands between delimiters or the ends of the text.
    const auto whole = [&](int m) {
        // The delimiters are looked up in the real text, at positions found in the folded copy;
        // this works because folding keeps the number of characters.
        return (m == 1 || IsDelimiter(text_.CharAt(m - 1))) &&
               (m + n - 1 == length || IsDelimiter(text_.CharAt(m + n)));
    };
    int e = From;
    for (;;) {
        if (Direction == sdDown) {
            // Window [e - n, e - 1] once e has moved past its last character.
            for (e = std::max(e, 1); e <= length; ++e) {
                // Going down, e is the last character of the window and m its first. Searching
                // "ab" in "abcab" from 2, e = 2 gives m = 1, which lies before From and is
                // skipped; e = 5 gives m = 4, the match.
                const int m = e - n + 1;
                if (m < From || m < 1) continue;
                if (text.compare(static_cast<size_t>(m - 1), static_cast<size_t>(n), pattern) == 0 &&
                    (!WholeWord || whole(m))) {
                    // The caret moves come before the selection is set, because a caret move can
                    // change the selection. The caret ends up behind the match.
                    SetCursorPos(m);
                    SetCursorPos(e + 1);
                    text_.SetSelStart(m);
                    SetSelLength(n);
                    return true;
                }
            }
            if (!Edit_Prompts->Restart(this, edit_msg::SRestartFromTop)) return false;
            // The second pass covers the whole text, including the part before the original start.
            From = e = 1;
        } else {
            // Going up, e is the first character of the window. In "abcab" from 5, e = 4 is the
            // first place where "ab" fits; a next search from 3 passes over it and finds the match
            // at 1.
            for (e = std::min(e, length); e >= 1; --e) {
                // The window ends at or before the character the scan started from.
                if (e + n - 1 > From || e + n - 1 > length) continue;
                if (text.compare(static_cast<size_t>(e - 1), static_cast<size_t>(n), pattern) == 0 &&
                    (!WholeWord || whole(e))) {
                    SetCursorPos(e);
                    SetCursorPos(e - 1);
                    text_.SetSelStart(e);
                    SetSelLength(n);
                    return true;
                }
            }
            if (!Edit_Prompts->Restart(this, edit_msg::SRestartFromBottom)) return false;
            From = e = length;
        }
    }
}

bool TLMDBaseEdit::SearchAndReplace(const std::string& Text, const std::string& NewText, TLMDSearchStart Start,
                                    bool CaseSensitive, bool WholeWord, TLMDSearchDirection Direction, bool Confirm,
                                    bool ReplaceAll) {
    // A new text that is not allowed is refused before anything is searched, selected or asked.
    if (!AllowedOperation(NewText)) return false;
    bool result = false;
    int from = Start == stTop ? 1 : Start == stBottom ? GetLength() : CursorPos();
    while (Edit_SearchFrom(Text, from, CaseSensitive, WholeWord, Direction)) {
        const int m = SelStart();
        // Where the next search starts: after the match, or before it going up.
        from = Direction == sdDown ? m + SelLength() : m - 1;
        bool replace = true;
        if (Confirm) {
            switch (Edit_Prompts->ConfirmReplace(this, !ReplaceAll)) {
            case TLMDReplaceAnswer::Cancel: return false;
            case TLMDReplaceAnswer::No: replace = false; break;
            case TLMDReplaceAnswer::All:
                if (!ReplaceAll) replace = false;
                ReplaceAll = true;
                break;
            case TLMDReplaceAnswer::Yes: break;
            }
        }
        if (replace) {
            const std::string before = text_.Text();
            SetSelText(NewText);
            // Comparing the whole text shows whether the replacement took effect; a read-only edit
            // or an equal new text does not make the result true.
            if (text_.Text() != before) {
                result = true;
                // The replacement is never searched again, so a new text holding the pattern cannot loop.
                if (Direction == sdDown) from = m + LMDEditCharCount(LMDEditValidUtf8(NewText));
            }
        }
        // Without ReplaceAll one call handles a single match, even if the user answered No to it.
        if (!ReplaceAll) break;
        text_.SetSelLength(0);
    }
    return result;
}

// ---- messages -----------------------------------------------------------------------------------------------------

void TLMDBaseEdit::WMClipboard(TMessage& Message) {
    // Copying is always allowed; the messages that change the text leave a box that takes no typing as it is.
    switch (Message.Msg) {
    case wm::WM_CUT:
        if (editable_) CutToClipboard();
        break;
    case wm::WM_COPY: CopyToClipboard(); break;
    case wm::WM_PASTE:
        if (editable_) PasteFromClipboard();
        break;
    default:
        // Every other message routed to this handler deletes the selection, so a further clipboard
        // message needs its own case.
        if (editable_) SetSelText("");
        break;
    }
}

void TLMDBaseEdit::WMGetTextLength(TMessage& Message) {
    Message.Result = GetLength();
}

void TLMDBaseEdit::WMSetText(TMessage& Message) {
    DefaultHandler(Message);
    SetNewText();
    GetChange(nullptr);
}

void TLMDBaseEdit::WMGetText(TMessage& Message) {
    DefaultHandler(Message);
    GetNewText();
}

// Positions in the messages count characters from 0 (the engine's from 1).
void TLMDBaseEdit::EMMessage(TMessage& Message) {
    const auto w = static_cast<int>(Message.WParam);
    Message.Result = 0;
    switch (Message.Msg) {
    case wm::EM_GETSEL: {
        // The end is exclusive: SelStart 3 with length 3 is reported as 2 and 5.
        const int start = SelStart() - 1, end = SelStart() + SelLength() - 1;
        if (auto* p = reinterpret_cast<wm::DWORD*>(Message.WParam)) *p = static_cast<wm::DWORD>(start);
        if (auto* p = reinterpret_cast<wm::DWORD*>(Message.LParam)) *p = static_cast<wm::DWORD>(end);
        // The result packs start and end into 16 bits each, so larger positions are complete only
        // in the values written through the pointers, which may be null.
        Message.Result =
            static_cast<LRESULT>((static_cast<uint32_t>(end) & 0xFFFF) << 16 | (static_cast<uint32_t>(start) & 0xFFFF));
        break;
    }
    case wm::EM_SETSEL: {
        const auto end = static_cast<int>(Message.LParam);
        if (w == -1) {
            SetSelLength(0);
        } else if (w == 0 && end == -1) {
            SelectAll();
        } else {
            // The caret move sets SelStart, which the length is then computed from: for 2 and 5
            // the caret goes to 3, and 5 - 3 + 1 = 3 characters are selected.
            SetCursorPos(w + 1);
            SetSelLength(end - SelStart() + 1);
        }
        break;
    }
    case wm::EM_REPLACESEL:
        SetSelText(Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "");
        // WParam 0 means the replacement shall not be undoable, so the undo history is dropped
        // after it.
        if (w == 0) ClearUndo();
        break;
    case wm::EM_CANUNDO: Message.Result = CanUndo(); break;
    case wm::EM_UNDO:
        Undo();
        Message.Result = CanUndo();
        break;
    case wm::EM_EMPTYUNDOBUFFER: text_.ClearUndoList(); break;
    case wm::EM_GETLIMITTEXT: Message.Result = MaxLength(); break;
    case wm::EM_LIMITTEXT: SetMaxLength(w); break;
    case wm::EM_GETMODIFY: Message.Result = Modified(); break;
    case wm::EM_SETMODIFY: SetModified(w != 0); break;
    case wm::EM_SETREADONLY:
        SetReadOnly(w != 0);
        Message.Result = 1;
        break;
    case wm::EM_GETLINE: {
        // The buffer's first 16-bit word is its size in bytes; whole characters that fit are copied (no
        // terminating zero) and their bytes counted.
        auto* buffer = reinterpret_cast<char*>(Message.LParam);
        if (!buffer) break;
        uint16_t size;
        // The size must be read before the text is copied over it; memcpy is used because the
        // buffer need not be aligned for a 16-bit value.
        std::memcpy(&size, buffer, sizeof size);
        const std::string& t = text_.Text();
        // The cut may fall inside a UTF-8 sequence, so it is moved back to the start of that
        // character. For "aé" (3 bytes) and size 2, byte 2 is a continuation byte, so n becomes 1
        // and only "a" is copied.
        size_t n = std::min<size_t>(size, t.size());
        while (n > 0 && n < t.size() && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
        std::memcpy(buffer, t.data(), n);
        Message.Result = static_cast<LRESULT>(n);
        break;
    }
    // Line messages treat the whole text as one line, whatever line breaks it holds, which is why
    // the line count is the constant 1.
    case wm::EM_LINELENGTH: Message.Result = GetLength(); break;
    case wm::EM_GETLINECOUNT: Message.Result = 1; break;
    case wm::EM_GETRECT:
        if (auto* r = reinterpret_cast<gdi::TRect*>(Message.LParam)) *r = textRect_;
        break;
    case wm::EM_POSFROMCHAR:
        // The x of a character is the width of the text before it, shifted by the left edge and
        // the scrolling; an index of 0 therefore measures an empty text. The y is 0.
        if (auto* p = reinterpret_cast<gdi::TPoint*>(Message.WParam))
            *p = {RowWidth(Copy(1, static_cast<int>(Message.LParam))) + textRect_.Left - scrollOffset_, 0};
        break;
    case wm::EM_CHARFROMPOS: {
        const auto l = static_cast<uint32_t>(Message.LParam);
        // The low word (x) goes to CalcMouseRow and its answer back into the low word; the high
        // word (y) goes to CalcMouseCol and back into the high word.
        const auto row = static_cast<uint32_t>(CalcMouseRow(static_cast<int>(l & 0xFFFF)));
        const auto col = static_cast<uint32_t>(CalcMouseCol(static_cast<int>(l >> 16)));
        Message.Result = static_cast<LRESULT>((col & 0xFFFF) << 16 | (row & 0xFFFF));
        break;
    }
    default: break; // answered 0, or ignored
    }
}
