// TLMDCustomCheckBox (LMDCustomCheckBox.h): the three states, toggling by click, Space and accelerator, and the
// cell of the glyph strip each state shows.
#include "controls/LMDCustomCheckBox.h"

#include "platform/gdi/Draw.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/Input.h"

#include <algorithm>
#include <array>

using namespace vcl;

TLMDCustomCheckBox::TLMDCustomCheckBox(TComponent* AOwner) : TLMDButtonControl(AOwner) {
    SetTabStop(true);
}

void TLMDCustomCheckBox::DescribeClass(TClassBuilder& p) {
    p.Message(CM_DIALOGCHAR, &TLMDCustomCheckBox::CMDialogChar);
}

// Names are handled one at a time; one without a branch here goes to the base class's Publish as a
// list of one.
void TLMDCustomCheckBox::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    using C = TLMDCustomCheckBox;
    for (std::string_view name : Names) {
        if (name == "AllowGrayed")
            p.Prop("AllowGrayed", &C::AllowGrayed, &C::SetAllowGrayed).Default(false);
        else if (name == "Checked")
            p.Prop<C>(
                 "Checked", [](const C& c) { return c.State() == cbChecked; }, [](C& c, bool v) { c.SetChecked(v); })
                .Default(false)
                .Stored(&C::IsCheckedStored);
        else if (name == "GlyphNumber")
            p.Prop("GlyphNumber", &C::GlyphNumber, &C::SetNumGlyphs).Default(3);
        else if (name == "OnChange")
            p.Prop("OnChange", &C::OnChange);
        else if (name == "State")
            p.Prop("State", &C::State, &C::SetState).Default(cbUnchecked);
        else if (name == "TabStop")
            p.Prop("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
        else
            TLMDButtonControl::Publish(p, {name});
    }
}

// ---- the state ---------------------------------------------------------------------------------------------------

void TLMDCustomCheckBox::SetState(TCheckBoxState Value) {
    if (state_ == Value) return;
    state_ = Value;
    DrawGlyph(nullptr);
    if (!ComponentState().Contains(csLoading)) OnChange(this);
}

void TLMDCustomCheckBox::SetChecked(bool Value) {
    // Grayed reads as not checked here, so false leaves a grayed box grayed and true makes it
    // checked.
    if (Value == GetChecked()) return;
    SetState(Value ? cbChecked : cbUnchecked);
    Changed();
}

void TLMDCustomCheckBox::Toggle() {
    SetState(ToggledState(state_, allowGrayed_));
}

void TLMDCustomCheckBox::Click() {
    // The state changes before Changed and the inherited click, so an OnClick handler reads the
    // new one; a read-only box still gets both calls.
    if (!ReadOnly()) Toggle();
    Changed();
    TLMDButtonControl::Click();
}

void TLMDCustomCheckBox::KeyDown(uint16_t& Key, TShiftState Shift) {
    TLMDButtonControl::KeyDown(Key, Shift);
    // Toggle is called rather than Click, which keeps OnClick silent. Key is passed by reference,
    // so the inherited call may have altered it before this test.
    if (Key == wm::VK_SPACE && !ReadOnly() && Focused()) Toggle();
}

// A read-only box keeps its state here too, as it does for clicks and Space.
void TLMDCustomCheckBox::CMDialogChar(TMessage& Message) {
    if (IsAccel(static_cast<char32_t>(Message.WParam), Caption()) && CanFocus()) {
        SetFocus();
        // Focus handlers can move the focus on, so it is checked again before the toggle. The key
        // counts as handled even when the state stays.
        if (Focused() && !ReadOnly()) Toggle();
        Message.Result = 1;
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TLMDCustomCheckBox::DoEnter() {
    TLMDButtonControl::DoEnter();
    Paint();
}

// ---- the glyph ---------------------------------------------------------------------------------------------------

void TLMDCustomCheckBox::SetNumGlyphs(uint8_t Value) {
    // Zero would make ImageCellWidth divide by zero and GetGlyphNumber start from cell -2.
    if (Value == 0) Value = 1;
    if (glyphNumber_ == Value) return;
    glyphNumber_ = Value;
    GetIMLChange(nullptr);
}

int TLMDCustomCheckBox::GetNumGlyphs() {
    return StandardStrip() ? 3 : glyphNumber_;
}

void TLMDCustomCheckBox::CreateStandardGlyph() {
    using namespace gdi;
    // The order must match GetGlyphNumber, which takes twice the state, plus one when disabled:
    // checked and disabled is 2 * 1 + 1 = 3, the fourth entry.
    static constexpr std::array<unsigned, 6> cells{
        DFCS_BUTTONCHECK,
        DFCS_BUTTONCHECK | DFCS_INACTIVE,
        DFCS_BUTTONCHECK | DFCS_CHECKED,
        DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE,
        DFCS_BUTTONCHECK | DFCS_BUTTON3STATE | DFCS_CHECKED,
        DFCS_BUTTONCHECK | DFCS_BUTTON3STATE | DFCS_CHECKED | DFCS_INACTIVE,
    };
    MakeStandardStrip(cells);
}

// An enabled and a disabled cell per state; pressed cells (DownGlyph) and the flat look's cells (Flat) each add a
// set of the same size.
int TLMDCustomCheckBox::ImageCellWidth(int StripWidth) {
    // With GlyphNumber 3 a 216-pixel strip gives 216 / 6 = 36; pressed and flat cells together
    // make three sets, so a cell is 12 wide, or 18 with just one of them.
    int width = StripWidth / (2 * glyphNumber_);
    if (DownGlyph() && Flat())
        width /= 3;
    else if (DownGlyph() || Flat())
        width /= 2;
    return width;
}

int TLMDCustomCheckBox::GetGlyphNumber(int) {
    const TCheckBoxState shown = ControlState().Contains(csPaintCopy) ? GetFieldState() : state_;
    // A state beyond the strip falls back to its last one: with two states, grayed (2) uses index
    // 1, the checked cells.
    int n = 2 * std::min(static_cast<int>(shown), GetNumGlyphs() - 1);
    if (!Enabled()) ++n;
    // On a flat strip the pressed set follows the idle set, hence 12 instead of 6: enabled and
    // checked is cell 2, pressed 8, and pressed on a hot flat box 14.
    if (Pressed() && !StandardStrip() && HasDown()) {
        n += 6;
        if (Flat()) n += 6;
    }
    if (Flat() && !MouseAbove() && !Focused()) n += 6;
    return n;
}
