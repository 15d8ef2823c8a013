// The list combo box (LMDListComboBox.h): its list, opening, accepting and cancelling, stepping, and the look of the
// choice-only style.
#include "controls/LMDListComboBox.h"

#include "controls/LMDCaret.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"

using namespace vcl;

// ---- the list -----------------------------------------------------------------------------------------------------

TListBoxHack::TListBoxHack(TComponent* AOwner, TLMDCustomListComboBox* Combo) : TListBox(AOwner), combo_(Combo) {
    // The floating window draws the one-pixel border round the list; the list is no stop of the form's Tab order
    // (it is inside the box, and the box keeps the focus while it is open).
    SetBorderStyle(bsNone);
    SetTabStop(false);
}

void TListBoxHack::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_MOUSEMOVE, &TListBoxHack::WMMouseMove);
    p.Message(wm::WM_LBUTTONDOWN, &TListBoxHack::WMLButtonDown);
}

void TListBoxHack::WMMouseMove(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    const TPoint p{wm::GET_X_LPARAM(Message.LParam), wm::GET_Y_LPARAM(Message.LParam)};
    const int i = ItemAtPos(p, true);
    // Pointing at a row highlights it without a button press. The text of the box stays as it is
    // until Accept, and the test spares setting the same row again for each small move.
    if (i != ItemIndex()) SetItemIndex(i);
}

void TListBoxHack::WMLButtonDown(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    const TPoint p{wm::GET_X_LPARAM(Message.LParam), wm::GET_Y_LPARAM(Message.LParam)};
    const int i = ItemAtPos(p, true);
    SetItemIndex(i);
    // While the list is not dropped down, a press only moves the highlight.
    if (!combo_->Dropped()) return;
    if (i >= 0) {
        combo_->Close(true);
        return;
    }
    // The margin below the last row holds no choice: a press there leaves the text as it was.
    combo_->Close(false);
    combo_->ClearJustClosed();
}

// ---- the combo box ------------------------------------------------------------------------------------------------

TLMDCustomListComboBox::TLMDCustomListComboBox(TComponent* AOwner) : TLMDCustomExtCombo(AOwner) {
    // Called from this constructor because virtual calls reach this class's overrides, such as
    // CreateControl, only once the base constructors are done.
    CreateAndSetup();
    // A box made in code gets no Loaded: without this its empty mask would revert every choice to ''.
    TLMDCustomListComboBox::Init();
}

void TLMDCustomListComboBox::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    using C = TLMDCustomListComboBox;
    // Names not handled here go on to the base one at a time, which keeps the order of the list. A
    // Default value is left out when a form is saved, so it must agree with the member's initial
    // value.
    for (std::string_view name : Names) {
        if (name == "Items")
            p.Prop("Items", &C::GetItems, &C::SetItems);
        else if (name == "Style")
            p.Prop("Style", &C::Style, &C::SetDropDownStyle).Default(lmd_list_combo::csDropDown);
        else if (name == "DropDownWidth")
            p.Prop("DropDownWidth", &C::DropDownWidth, &C::SetDropDownWidth).Default(0);
        else if (name == "DropDownCount")
            p.Prop("DropDownCount", &C::DropDownCount, &C::SetDropDownCount).Default(8);
        else
            TLMDCustomExtCombo::Publish(p, {name});
    }
}

void TLMDListComboBox::DescribeClass(TClassBuilder& p) {
    LMDEditPublished::Publish<TLMDListComboBox>(p, LMDEditPublished::Settings);
    Publish(p, {"CharCase", "Font3D", "AutoSize"});
    LMDEditPublished::Publish<TLMDListComboBox>(p, LMDEditPublished::CustomButtons);
    Publish(p, {"Items", "Style", "DropDownWidth", "DropDownCount", "Text", "OnBtnClick", "OnDropDown"});
    LMDEditPublished::Publish<TLMDListComboBox>(p, LMDEditPublished::Events);
}

TLMDLabeledListComboBox::TLMDLabeledListComboBox(TComponent* AOwner) : TLMDListComboBox(AOwner) {
    SetHasLabel(true);
}

void TLMDLabeledListComboBox::DescribeClass(TClassBuilder& p) {
    Publish(p, {"LabelPosition", "LabelSpacing", "LabelSync", "EditLabel"});
}

void TLMDCustomListComboBox::Loaded() {
    TLMDCustomExtCombo::Loaded();
    // Properties read from a form arrive after the constructor and may have set another mask type,
    // so it is reset once more.
    Init();
}

// A list combo box's text is never tested against a mask or a number type.
void TLMDCustomListComboBox::Init() {
    SetMaskType(meNone);
}

TWinControl* TLMDCustomListComboBox::CreateControl() {
    // The first argument makes the box the list's owner, the second is the box that the list's
    // mouse handling closes.
    list_ = new TListBoxHack(this, this);
    return list_;
}

void TLMDCustomListComboBox::ModifyControl() {
    // Applies a sort setting that SetSorted may have stored before the list existed.
    list_->SetSorted(sorted_);
}

rtl::TStrings* TLMDCustomListComboBox::GetItems() const {
    return list_->Items();
}

void TLMDCustomListComboBox::SetItems(rtl::TStrings* Value) {
    // The strings are copied into the list's own object, which GetItems hands out directly; null
    // leaves the items unchanged.
    if (Value) list_->Items()->Assign(*Value);
}

void TLMDCustomListComboBox::SetSorted(bool Value) {
    sorted_ = Value;
    if (list_) list_->SetSorted(Value);
}

void TLMDCustomListComboBox::SetDropDownStyle(TLMDDropDownStyle Value) {
    if (style_ == Value) return;
    style_ = Value;
    if (Value == lmd_list_combo::csDropDown) {
        SetEditable(true);
        // The two branches mirror each other: the caret is allowed before it is enabled, and
        // disabled before it is disallowed. It is enabled only with the focus, since an unfocused
        // box shows no caret.
        Caret()->SetAllowed(true);
        if (Focused()) Caret()->Enable();
    } else {
        SetEditable(false);
        Caret()->Disable();
        Caret()->SetAllowed(false);
    }
    Invalidate();
}

void TLMDCustomListComboBox::SetItemIndex(int I) {
    list_->SetItemIndex(I);
    // A choice made in code takes the same path as one made by the user: the text changes and
    // OnAccept fires. An index of -1 empties the text.
    Accept();
}

void TLMDCustomListComboBox::SelectItem(const std::string& Text) {
    // A text that is not in the list selects nothing and empties the box: with the items Red and
    // Green, asking for Blue gives index -1, and Accept then sets an empty text.
    list_->SetItemIndex(list_->Items()->IndexOf(Text));
    Accept();
}

bool TLMDCustomListComboBox::NoneSelected() const {
    return list_->ItemIndex() == -1;
}

std::string TLMDCustomListComboBox::GetSelectedText() const {
    const int i = list_->ItemIndex();
    return i < 0 || i >= list_->Items()->Count() ? std::string() : list_->Items()->Strings(i);
}

// ---- opening, accepting, cancelling -------------------------------------------------------------------------------

void TLMDCustomListComboBox::BeforeDropDown() {
    // Kept for Cancel, so it must be taken before anything done in the open list can change the
    // text.
    savedText_ = Text();
}

void TLMDCustomListComboBox::ReModifyControl() {
    const int count = list_->Items()->Count();
    // With DropDownCount 8 and a text height of 13, three items give 3 * 13 + 4 = 43 pixels and
    // twenty give 8 * 13 + 4 = 108. The font is set first because the row height is measured with
    // it.
    const int rows = std::min(dropDownCount_, count);
    Canvas()->SetFont(Font());
    list_->SetHeight(rows * Canvas()->TextHeight("Wq") + 4);
    // A DropDownWidth of 0, or an empty list, makes the list as wide as the box.
    list_->SetWidth(DropDownWidth() > 0 && count > 0 ? DropDownWidth() : Width());
}

void TLMDCustomListComboBox::DisplayControl() {
    SelectAll();
    // Opens with the row equal to the current text highlighted, or with none when the text is not
    // among the items.
    list_->SetItemIndex(list_->Items()->IndexOf(Text()));
}

void TLMDCustomListComboBox::Accept() {
    // Stored before the text is set and OnAccept is called, so a handler already sees the new
    // index.
    acceptedIndex_ = list_->ItemIndex();
    SetText(GetSelectedText());
    if (OnAccept) OnAccept(this);
}

void TLMDCustomListComboBox::Cancel() {
    // Only the text goes back; the highlighted row stays where it was, and OnAccept is not called.
    SetText(savedText_);
}

// ---- keys, wheel and mouse ----------------------------------------------------------------------------------------

void TLMDCustomListComboBox::ListCombo_SyncSelection() {
    // With the list closed, its row can lag behind the text, for example after Cancel, so it is
    // looked up again. In an open list the highlight is the user's own place and must be left
    // alone.
    if (!Dropped()) list_->SetItemIndex(list_->Items()->IndexOf(Text()));
}

void TLMDCustomListComboBox::ListCombo_Step(int Delta) {
    ListCombo_SyncSelection();
    const int i = list_->ItemIndex();
    const int next = i + Delta;
    // The tests suit steps of one. With five items, row 4 cannot go down and row 0 cannot go up.
    // When no row matches (-1), a step down reaches row 0 and a step up does nothing; an empty
    // list stops both, as -1 >= -1.
    if (Delta > 0 ? i >= list_->Items()->Count() - 1 : i <= 0) return;
    list_->SetItemIndex(next);
    // A closed box takes each step as a choice at once; an open list only moves its highlight
    // until it is accepted.
    if (!Dropped()) Accept();
}

void TLMDCustomListComboBox::DoDownKey() {
    ListCombo_Step(1);
}

void TLMDCustomListComboBox::DoUpKey() {
    ListCombo_Step(-1);
}

bool TLMDCustomListComboBox::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    if (TLMDCustomExtCombo::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // The box with the focus steps, the wheel turned over another passes on to its parent. An item a notch: a touch
    // pad's finer turns add up to one, instead of stepping an item each.
    if (!Focused()) return false;
    // Counts toward zero from either side: -2 runs DoDownKey twice, 2 runs DoUpKey twice. The
    // remainder of a notch stays in wheelLeft_ for the next turn.
    for (int steps = wm::WheelLines(wheelLeft_, WheelDelta, 1); steps != 0; steps += steps > 0 ? -1 : 1) {
        if (steps > 0)
            DoUpKey();
        else
            DoDownKey();
    }
    // Answered even when no full notch was reached or the list is at its end, so a focused box
    // does not pass the turn on.
    return true;
}

void TLMDCustomListComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Read before the inherited handling, which may close the list: otherwise a press meant to
    // close it would open it again. Only the choice-only style opens from here.
    const bool wasOpen = Dropped();
    TLMDCustomExtCombo::MouseDown(Button, Shift, X, Y);
    if (!wasOpen && style_ == lmd_list_combo::csDropDownList) DoDropDownClick(nullptr);
}

// ---- the choice-only look -----------------------------------------------------------------------------------------

bool TLMDCustomListComboBox::RedrawOnExit() {
    // The choice-only style shows the focus by its background (DrawSpecialTextBackground), so it
    // must be repainted when the focus leaves, and likewise when it enters.
    return style_ == lmd_list_combo::csDropDownList || TLMDCustomExtCombo::RedrawOnExit();
}

bool TLMDCustomListComboBox::RedrawOnEnter() {
    return style_ == lmd_list_combo::csDropDownList || TLMDCustomExtCombo::RedrawOnEnter();
}

void TLMDCustomListComboBox::ModifyTextRect(gdi::TRect& Rect) {
    TLMDCustomExtCombo::ModifyTextRect(Rect);
    // One pixel less on each side, on top of the base's own margins: 0, 0, 100, 20 becomes 1, 1,
    // 99, 19.
    if (style_ == lmd_list_combo::csDropDownList)
        Rect = gdi::TRect{Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1};
}

void TLMDCustomListComboBox::DrawSpecialTextBackground(TCanvas* Canvas, const gdi::TRect& Rect) {
    // The grey bar and focus frame stand in for the caret, which this style disables, so they
    // appear only with the focus.
    if (style_ != lmd_list_combo::csDropDownList || !Focused()) return;
    const gdi::TRect r{Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1};
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(gdi::RGB(192, 192, 192));
    Canvas->FillRect(r);
    // Drawn after the fill, which would otherwise cover the frame.
    Canvas->DrawFocusRect(r);
}
