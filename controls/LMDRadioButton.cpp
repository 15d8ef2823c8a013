// TLMDRadioButton (LMDRadioButton.h): exclusive checking among the parent's radio buttons, checking on entry, and the
// cell of the glyph strip each state shows.
#include "controls/LMDRadioButton.h"

#include "platform/gdi/Draw.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/StdCtrls.h"

#include <array>

using namespace vcl;

// Keeps the radio buttons of one parent exclusive and picks the glyph cell for the current state.
// SetChecked is the centre: a click, entry by focus and the Checked property all end there, and it
// stores the state, clears the siblings and then raises the click. Click sets a guard round its
// own call of SetChecked, so that the handler does not run twice. An accelerator merely moves the
// focus and leaves the checking to DoEnter. The remaining overrides describe the glyph strip and
// place the focus mark.
TLMDRadioButton::TLMDRadioButton(TComponent* AOwner) : TLMDButtonControl(AOwner) {
    SetControlStyle(ControlStyle() + csDoubleClicks);
    SetGlyphTransparent(true);
}

void TLMDRadioButton::DescribeClass(TClassBuilder& p) {
    p.Message(CM_DIALOGCHAR, &TLMDRadioButton::CMDialogChar);
    using C = TLMDRadioButton;
    Publish(p, {"Action",   "Alignment",   "Anchors",   "AutoSize",  "BackFX",     "Caption",
                "Color",    "Constraints", "Ctl3D",     "CtlXP",     "DownGlyph",  "DragCursor",
                "DragKind", "DragMode",    "Enabled",   "Flat",      "FocusColor", "FocusStyle",
                "Font",     "Font3D",      "GlyphFlat", "GlyphSize", "BiDiMode",   "ParentBiDiMode"});
    // Declared here and not through Publish because its default is true, matching what the
    // constructor sets.
    p.Prop("GlyphTransparent", &C::GetBool, &C::SetBool, GlyphTransparentIndex).Default(true);
    Publish(p, {"GlyphTransparentColor", "ImageList", "ImageIndex", "ListIndex", "ParentColor", "ParentCtl3D",
                "ParentFont", "ParentShowHint", "PopupMenu", "ReadOnly", "ShowHint", "TabOrder", "TabStop",
                "Transparent", "UseBitmap", "UseFocusColor", "Visible"});
    p.Prop<C>(
         "Checked", [](const C& c) { return c.Checked(); }, [](C& c, bool v) { c.SetChecked(v); })
        .Default(false)
        .Stored(&C::IsCheckedStored);
    Publish(p, {"OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown",
                "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseEnter", "OnMouseExit", "OnMouseMove", "OnMouseUp",
                "OnStartDrag", "OnEndDock", "OnStartDock", "HelpContext"});
}

// ---- checking ----------------------------------------------------------------------------------------------------

bool TLMDRadioButton::isSibling(TControl* Control) {
    // The cast gives null for a null control or another class, so both answer false; classes
    // derived from this one count as siblings.
    return Control != this && dynamic_cast<TLMDRadioButton*>(Control) != nullptr;
}

void TLMDRadioButton::SetChecked(bool Value) {
    if (checked_ == Value) return;
    // Stored before Click runs: Click tests checked_ and, finding it true, goes straight to the
    // inherited click without entering SetChecked again.
    checked_ = Value;
    if (Value) {
        // A sibling gets false, which skips this block, so it just redraws: no recursion and no
        // click of its own. A button without a parent changes itself alone.
        if (TWinControl* parent = Parent())
            for (int i = 0; i < parent->ControlCount(); ++i)
                if (TControl* c = parent->Controls(i); isSibling(c))
                    static_cast<TLMDRadioButton*>(c)->SetChecked(false);
        if (!ClickFocusGuard()) Click();
    }
    DrawGlyph(nullptr);
}

void TLMDRadioButton::Click() {
    if (!checked_ && CanModify()) {
        // With the guard up, SetChecked leaves out its own Click, and the inherited call below
        // raises the event once.
        SetClickFocusGuard(true);
        SetChecked(true);
        SetClickFocusGuard(false);
    }
    TLMDButtonControl::Click();
}

void TLMDRadioButton::DoEnter() {
    TLMDButtonControl::DoEnter();
    if (!checked_ && CanModify()) SetChecked(true);
    // Painted even if the check did not change, because the cell of a flat button depends on the
    // focus.
    Paint();
}

void TLMDRadioButton::CMDialogChar(TMessage& Message) {
    if (IsAccel(static_cast<char32_t>(Message.WParam), Caption()) && CanFocus()) {
        SetFocus();
        // A result of 1 marks the key as handled; other characters go on to the inherited
        // handlers.
        Message.Result = 1;
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

// ---- the glyph and its layout ------------------------------------------------------------------------------------

void TLMDRadioButton::CreateStandardGlyph() {
    using namespace gdi;
    // The order is fixed by GetGlyphNumber: add 2 for checked and 1 for disabled.
    static constexpr std::array<unsigned, 4> cells{
        DFCS_BUTTONRADIO,
        DFCS_BUTTONRADIO | DFCS_INACTIVE,
        DFCS_BUTTONRADIO | DFCS_CHECKED,
        DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_INACTIVE,
    };
    MakeStandardStrip(cells);
}

int TLMDRadioButton::ImageCellWidth(int StripWidth) {
    return StripWidth / (Flat() ? 8 : 4);
}

int TLMDRadioButton::GetGlyphNumber(int StateOverride) {
    // An override of 1, 2 or 3 starts at cell 0, 2 or 4; 0 or less uses the current state. Checked
    // and disabled gives 2 + 1 = 3.
    int n = StateOverride > 0 ? 2 * (StateOverride - 1) : checked_ ? 2 : 0;
    if (!Enabled()) ++n;
    // Pressed cells follow the normal ones: a checked, enabled button takes 6, or 10 with Flat.
    if (Pressed() && !StandardStrip() && HasDown()) return n + (Flat() ? 8 : 4);
    // A flat button at rest uses the second four cells, so checked and disabled becomes 7.
    if (Flat() && !MouseAbove() && !Focused()) n += 4;
    return n;
}

gdi::TRect TLMDRadioButton::LayoutTarget() {
    gdi::TRect target = TLMDButtonControl::LayoutTarget();
    --target.Right;
    return target;
}

// The focus mark goes round the text or the glyph as laid out.
void TLMDRadioButton::DrawFace(TCanvas* Canvas, const gdi::TRect& Target, gdi::TRect& GlyphRect,
                               TLMDDrawTextStyles Styles) {
    TLMDButtonControl::DrawFace(Canvas, Target, GlyphRect, Styles);
    if (Styles.Contains(dtCalculate)) return;
    if (Styles.Contains(dtRectText)) GlyphRect = LayoutRects().TextRect;
    // Tested last, so the glyph's rectangle wins if both styles are present.
    if (Styles.Contains(dtRectGlyph)) GlyphRect = LayoutRects().GlyphRect;
}

void TLMDRadioButton::AdjustFocusRect(gdi::TRect& Rect) {
    if (FocusStyle() != fcText) return;
    // Moves the mark without resizing it; a Top of 0 becomes -1 and is put back to 0, which costs
    // one row of height. Left is not limited.
    gdi::OffsetRect(Rect, -2, -1);
    if (Rect.Top < 0) Rect.Top = 0;
}
