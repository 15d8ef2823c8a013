// TLMDButtonControl (LMDButtonControl.h): settings, the glyph strip, the layout and painting, the focus mark, the
// hot look, the pressed flag and taking the focus by a click.
#include "controls/LMDButtonControl.h"

#include "controls/LMD3DCaption.h"
#include "controls/LMDCustomImageList.h"
#include "controls/LMDGlyphTextLayout.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"

using namespace vcl;
using gdi::TRect;

// ---- life --------------------------------------------------------------------------------------------------------

TLMDButtonControl::TLMDButtonControl(TComponent* AOwner)
    : TLMDCustomPanel(AOwner), alignment_(new TLMDGlyphTextLayout), font3D_(new TLMD3DCaption) {
    // The control takes no children and fills its whole area itself (csOpaque). Without
    // csDoubleClicks a quick second press is treated as another press, which suits a control that
    // toggles.
    TControlStyle style = ControlStyle();
    style.Include(csSetCaption);
    style.Include(csOpaque);
    style.Exclude(csAcceptsControls);
    style.Exclude(csDoubleClicks);
    SetControlStyle(style);
    SetParentColor(true);
    // Space and a caption's letter act on a focused box; an input method would take them into a composition.
    SetImeMode(imDisable);
    SetBounds(Left(), Top(), 105, 17);
    alignment_->SetSpacing(4);
    // The handlers are connected last, so that the spacing set above does not reach GetChange
    // while the control is still being built.
    font3D_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    alignment_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
}

// Both handlers capture this; they are cut before the members go, so that no late notice calls
// into a half-destroyed control.
TLMDButtonControl::~TLMDButtonControl() {
    alignment_->OnChange = nullptr;
    font3D_->OnChange = nullptr;
}

void TLMDButtonControl::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_SETFOCUS, &TLMDButtonControl::WMSetFocus);
    p.Message(wm::WM_KILLFOCUS, &TLMDButtonControl::WMKillFocus);
    p.Message(wm::WM_SIZE, &TLMDButtonControl::WMSize);
    p.Message(wm::WM_LBUTTONDOWN, &TLMDButtonControl::WMLButtonDown);
    // The second press of a double click takes the same path as a single one, including the step
    // that fetches the focus.
    p.Message(wm::WM_LBUTTONDBLCLK, &TLMDButtonControl::WMLButtonDown);
    p.Message(CM_ENABLEDCHANGED, &TLMDButtonControl::CMEnabledChanged);
    p.Message(CM_FONTCHANGED, &TLMDButtonControl::CMFontChanged);
    p.Message(CM_TEXTCHANGED, &TLMDButtonControl::CMTextChanged);
}

// Descendants pass the names they want published. A name not known here is handed to the panel's
// Publish by itself, so a list may mix properties of both classes. The three switches share
// GetBool and SetBool and are told apart by their index; a new one needs a case in both.
void TLMDButtonControl::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    using C = TLMDButtonControl;
    for (std::string_view name : Names) {
        if (name == "Alignment")
            p.Prop("Alignment", &C::Alignment, &C::SetAlignment);
        else if (name == "AutoSize")
            p.Prop("AutoSize", &C::GetBool, &C::SetBool, AutoSizeIndex).Default(false);
        else if (name == "GlyphTransparent")
            p.Prop("GlyphTransparent", &C::GetBool, &C::SetBool, GlyphTransparentIndex).Default(false);
        else if (name == "GlyphFlat")
            p.Prop("GlyphFlat", &C::GetBool, &C::SetBool, GlyphFlatIndex).Default(false);
        else if (name == "DownGlyph")
            p.Prop("DownGlyph", &C::DownGlyph, &C::SetDownGlyph).Default(false);
        else if (name == "FocusColor")
            p.Prop("FocusColor", &C::FocusColor, &C::SetFocusColor).Default(gdi::clGray).Idents(ColorIdents());
        else if (name == "FocusStyle")
            p.Prop("FocusStyle", &C::FocusStyle, &C::SetFocusStyle).Default(fcText);
        else if (name == "Font3D")
            p.Prop("Font3D", &C::Font3D, &C::SetFont3D);
        else if (name == "GlyphSize")
            p.Prop("GlyphSize", &C::GlyphSize, &C::SetGlyphSize).Default(13);
        else if (name == "GlyphTransparentColor")
            p.Prop("GlyphTransparentColor", &C::GlyphTransparentColor, &C::SetTransparentColor)
                .Default(gdi::clOlive)
                .Idents(ColorIdents());
        else if (name == "ReadOnly")
            p.Prop("ReadOnly", &C::ReadOnly, &C::SetReadOnly).Default(false);
        else if (name == "UseBitmap")
            p.Prop("UseBitmap", &C::UseBitmap, &C::SetUseBitmap).Default(false);
        else if (name == "UseFocusColor")
            p.Prop("UseFocusColor", &C::UseFocusColor, &C::SetUseFocusColor).Default(false);
        else
            TLMDCustomPanel::Publish(p, {name});
    }
}

// ---- settings ----------------------------------------------------------------------------------------------------

void TLMDButtonControl::SetAlignment(TLMDGlyphTextLayout* Value) {
    // The value is copied into the object the control owns; the pointer is not taken over, so the
    // OnChange connected in the constructor stays in place and the caller keeps its own object.
    alignment_->Assign(Value);
}

void TLMDButtonControl::SetFont3D(TLMD3DCaption* Value) {
    font3D_->Assign(Value);
}

// GlyphFlat has no case of its own and is answered by the default branch, as in SetBool.
bool TLMDButtonControl::GetBool(int Index) const {
    switch (Index) {
    case AutoSizeIndex: return autoSize_;
    case GlyphTransparentIndex: return glyphTransparent_;
    default: return glyphFlat_;
    }
}

void TLMDButtonControl::SetBool(int Index, bool Value) {
    if (GetBool(Index) == Value) return;
    switch (Index) {
    case AutoSizeIndex:
        autoSize_ = Value;
        // Switching AutoSize on fits the control at once; switching it off leaves the present
        // size, because CorrectBounds then returns immediately.
        CorrectBounds();
        break;
    case GlyphTransparentIndex:
        glyphTransparent_ = Value;
        // Transparency changes how the glyph is drawn but not how much room it takes, so a repaint
        // is enough and the bounds are left alone.
        Invalidate();
        break;
    default:
        glyphFlat_ = Value;
        // The flat look is a flag given to the frame drawing in MakeStandardStrip; an image from
        // the image list is not affected by it.
        if (UsesStandardGlyph()) {
            CreateGlyph();
            GetChange(nullptr);
        }
        break;
    }
}

void TLMDButtonControl::SetFocusStyle(TLMDGlyphTextFocusStyle Value) {
    if (focusStyle_ == Value) return;
    focusStyle_ = Value;
    // The focus mark is drawn just while the control has the focus; without it the new style shows
    // at the next paint that needs it. The two setters below follow the same rule.
    if (Focused()) GetChange(nullptr);
}

void TLMDButtonControl::SetFocusColor(gdi::TColor Value) {
    if (focusColor_ == Value) return;
    focusColor_ = Value;
    if (Focused()) GetChange(nullptr);
}

void TLMDButtonControl::SetUseFocusColor(bool Value) {
    if (useFocusColor_ == Value) return;
    useFocusColor_ = Value;
    if (Focused()) GetChange(nullptr);
}

// Sizes the cells of the standard glyph. With a valid image from the image list the value is
// merely kept, and takes effect when the control falls back to the standard glyph.
void TLMDButtonControl::SetGlyphSize(uint8_t Value) {
    if (glyphSize_ == Value) return;
    glyphSize_ = Value;
    if (UsesStandardGlyph()) {
        CreateGlyph();
        GetChange(nullptr);
    }
}

void TLMDButtonControl::SetTransparentColor(gdi::TColor Value) {
    if (glyphTransparentColor_ == Value) return;
    glyphTransparentColor_ = Value;
    GetChange(nullptr);
}

// ---- changes -----------------------------------------------------------------------------------------------------

void TLMDButtonControl::GetChange(TObject*) {
    if (IsLoadingOrGoing()) return;
    CorrectBounds();
    if (!paintSuppressed_) Paint();
}

// The list may have gained or lost the image in use, so the choice between image and standard
// glyph is made again before the control is measured and painted.
void TLMDButtonControl::GetIMLChange(TObject*) {
    CreateGlyph();
    GetChange(nullptr);
}

void TLMDButtonControl::Changed() {
    Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this));
}

// UsesStandardGlyph is asked first because it also establishes that there is an image list with a
// valid item to take the palette from.
gdi::HPALETTE TLMDButtonControl::GetPalette() {
    return UsesStandardGlyph() ? nullptr : ImageList()->Palette(ListIndex());
}

void TLMDButtonControl::Loaded() {
    // The inherited call must come first: it ends the loading state, and CorrectBounds does
    // nothing while csLoading is set. The canvas needs the loaded font before the caption is
    // measured.
    TLMDCustomPanel::Loaded();
    Canvas()->SetFont(Font());
    CorrectBounds();
}

// The inherited handler runs first so that Enabled has settled when DrawItem chooses between the
// enabled and the disabled text style.
void TLMDButtonControl::CMEnabledChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    GetChange(nullptr);
}

void TLMDButtonControl::CMFontChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    GetChange(nullptr);
}

void TLMDButtonControl::CMTextChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    DoTxtChange();
    Invalidate();
}

// Paints but does not call CorrectBounds. CorrectBounds itself sets the bounds and so can lead
// here; fitting again from this point would make the two call each other.
void TLMDButtonControl::WMSize(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    Paint();
}

void TLMDButtonControl::DoFlatChanged() {
    Invalidate();
}

// The strip is dropped before the inherited call, so that a repaint made by it builds a new strip
// under the new theme instead of using the old images.
void TLMDButtonControl::DoThemeChanged() {
    RemoveGlyph();
    TLMDCustomPanel::DoThemeChanged();
}

// ---- the glyph strip ---------------------------------------------------------------------------------------------

bool TLMDButtonControl::UsesStandardGlyph() {
    // IMLEmpty comes first and guards the use of ImageList() after it. An index that points to no
    // item also falls back to the standard glyph.
    return IMLEmpty() || !ImageList()->IsValidItem(ListIndex(), ImageIndex());
}

// Builds the strip of glyph images, side by side in cells of cellWidth_, from the image list or
// through CreateStandardGlyph. A strip lives briefly: DrawItem and DrawGlyph make one when there
// is none and release it when they finish, so each draw sees the current settings. Code that needs
// strip_ must therefore call this first.
void TLMDButtonControl::CreateGlyph() {
    RemoveGlyph();
    if (!UsesStandardGlyph()) {
        strip_ = std::make_unique<TBitmap>();
        ImageList()->GetBitmapItem(ListIndex(), ImageIndex(), strip_.get());
        standardStrip_ = false;
        cellWidth_ = ImageCellWidth(strip_->Width());
        return;
    }
    standardStrip_ = true;
    CreateStandardGlyph();
}

void TLMDButtonControl::RemoveGlyph() {
    strip_.reset();
}

// Draws one square cell per state with the system's button frames. A flat control gets the whole
// row twice, with equal images in both halves. With a glyph size of 13 and four states, a flat
// control's strip is 4 * 13 * 2 = 104 pixels wide, and state 2 of the second row is cell 1 * 4 + 2
// = 6, at x = 78.
void TLMDButtonControl::MakeStandardStrip(std::span<const unsigned> CellStates) {
    const int S = glyphSize_, passes = Flat() ? 2 : 1, count = static_cast<int>(CellStates.size());
    strip_ = std::make_unique<TBitmap>(count * S * passes, S, pf24bit);
    TCanvas* c = strip_->Canvas();
    c->Brush()->SetStyle(bsSolid);
    // The ground is the transparent colour itself, so that whatever the frames leave uncovered
    // drops out when the glyph is drawn transparently.
    c->Brush()->SetColor(glyphTransparentColor_);
    c->FillRect({0, 0, strip_->Width(), strip_->Height()});
    c->Brush()->SetStyle(bsClear);
    c->Pen()->SetStyle(psClear);
    const unsigned flat = glyphFlat_ ? gdi::DFCS_FLAT : 0u;
    for (int pass = 0; pass < passes; ++pass)
        for (int k = 0; k < count; ++k) {
            TRect cell = gdi::Bounds((pass * count + k) * S, 0, S, S);
            gdi::DrawFrameControl(c->Handle(), &cell, gdi::DFC_BUTTON, CellStates[static_cast<size_t>(k)] | flat);
        }
    cellWidth_ = S;
}

// Cell 2 of a strip with 13 pixel cells is {26, 0, 39, 13}. Without a strip the cell is taken to
// be square.
TRect TLMDButtonControl::CellRect(int Index) const {
    const int height = strip_ ? strip_->Height() : cellWidth_;
    return {Index * cellWidth_, 0, (Index + 1) * cellWidth_, height};
}

// ---- painting ----------------------------------------------------------------------------------------------------

void TLMDButtonControl::Paint() {
    // Changes may arrive before the control has a window; there is nothing to paint on then, and
    // painting must not be what creates the window.
    if (HandleAllocated()) PaintToControl(0);
}

// Paints the whole control: straight onto its canvas, or with UseBitmap into a buffer that is
// copied over in one step, so that the cleared background is not seen before the glyph and
// caption. StateOverride goes through to GetGlyphNumber; an ordinary paint passes 0.
void TLMDButtonControl::PaintToControl(int StateOverride) {
    TRect glyph;
    if (!useBitmap_) {
        FillControl();
        DrawItem(Canvas(), true, glyph, StateOverride);
        return;
    }
    TBitmap buffer(Width(), Height(), pf24bit);
    TCanvas* c = buffer.Canvas();
    const TRect all{0, 0, Width(), Height()};
    // The buffer starts without defined content, so it has to be covered completely: by the
    // backdrop when that can be drawn, otherwise by the control's colour.
    if (!(CheckOptimized() && BackDrawArea(c, all, {0, 0}, 0))) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect(all);
    }
    DrawItem(c, true, glyph, StateOverride);
    Canvas()->Draw(0, 0, &buffer);
}

// Keeps one pixel free at the left edge: a client area of {0, 0, 105, 17} gives {1, 0, 105, 17}.
TRect TLMDButtonControl::LayoutTarget() {
    TRect target = ClientRect();
    ++target.Left;
    return target;
}

// Serves both painting and measuring. With Draw off, dtCalculate replaces the focus style and no
// focus mark is drawn. GlyphRect is used in both directions: it goes into DrawFace as the glyph's
// cell in the strip and comes back as the area of the laid-out content, from which CorrectBounds
// takes the size and the focus mark its place.
void TLMDButtonControl::DrawItem(TCanvas* Canvas, bool Draw, TRect& GlyphRect, int StateOverride) {
    // Asked first: the client area of a control without a window makes the window, which paints at once (and
    // frees the strip at its end).
    const TRect target = LayoutTarget();
    Canvas->Brush()->SetColor(Color());
    Canvas->SetFont(Font());
    // A strip that a setter has just built is used as it is; otherwise one is made now. It must
    // exist before CellRect, which reads the cell width and the strip's height.
    if (!strip_) CreateGlyph();
    GlyphRect = CellRect(GetGlyphNumber(StateOverride));
    TLMDDrawTextStyles styles{Enabled() ? dtEnabled : dtDisabled, dt3DDisabled};
    if (Draw)
        styles += LMDConvertFocusStyle(focusStyle_);
    else
        styles += dtCalculate;
    DrawFace(Canvas, target, GlyphRect, styles);
    if (Draw && Focused() && focusStyle_ != fcNone) {
        Canvas->Brush()->SetStyle(bsSolid);
        // The rectangle returned by DrawFace already depends on the focus style passed in;
        // fcControl is the exception and takes the client area instead.
        TRect focus = focusStyle_ == fcControl ? ClientRect() : GlyphRect;
        AdjustFocusRect(focus);
        DrawFocus(Canvas, focus);
    }
    // Measuring releases the strip too, so the paint that follows a CorrectBounds builds its own.
    RemoveGlyph();
}

// Lays out, and unless dtCalculate is set draws, the glyph and the caption. The resulting
// rectangles are kept in rects_, because DrawGlyph and GetFocusRect later need the places without
// a new layout.
void TLMDButtonControl::DrawFace(TCanvas* Canvas, const TRect& Target, TRect& GlyphRect, TLMDDrawTextStyles Styles) {
    rects_ = LMDDrawTextAndGlyphExt(Canvas, Caption(), font3D_.get(), Target, strip_ ? strip_->Canvas() : nullptr,
                                    GlyphRect, nullptr, glyphTransparentColor_, alignment_.get(), true, true,
                                    glyphTransparent_, Styles, DrawTextBiDiModeFlags(0));
}

// Redraws the glyph alone, at the place the last layout gave it, which spares the caption when
// just the glyph's look changes. A null canvas stands for the control's own and requires a window.
// Before the first layout the rectangle is empty and nothing is drawn.
void TLMDButtonControl::DrawGlyph(TCanvas* Canvas) {
    if (!Canvas) {
        if (!HandleAllocated()) return;
        Canvas = this->Canvas();
    }
    const TRect area = rects_.GlyphRect;
    if (gdi::IsRectEmpty(area)) return;
    // The old glyph has to be wiped first; a transparent one would otherwise be drawn over the
    // remains of the previous image.
    if (!(CheckOptimized() && BackDrawArea(Canvas, area, {0, 0}, 0))) {
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(Color());
        Canvas->FillRect(area);
    }
    if (!strip_) CreateGlyph();
    LMDBmpDrawExt(Canvas, area, strip_->Canvas(), CellRect(GetGlyphNumber(0)),
                  glyphTransparent_ ? LMD_BMP_TRANSPARENT : 0u, glyphTransparentColor_, nullptr, nullptr);
    // With fcGlyph the focus mark lies around the glyph and may have been wiped with the
    // background, so it is drawn again.
    if (focusStyle_ == fcGlyph && Focused()) DrawFocus(Canvas, GetFocusRect());
    RemoveGlyph();
}

// Uses the standard focus rectangle, or with UseFocusColor a dotted one in FocusColor.
void TLMDButtonControl::DrawFocus(TCanvas* Canvas, const TRect& Rect) {
    if (!useFocusColor_) {
        Canvas->DrawFocusRect(Rect);
        return;
    }
    Canvas->Pen()->SetColor(focusColor_);
    Canvas->Pen()->SetStyle(psDot);
    Canvas->Pen()->SetWidth(1);
    // An empty brush keeps Rectangle from filling the caption or glyph it surrounds.
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Rectangle(Rect);
    // The canvas is shared with later drawing, which would otherwise get dotted lines.
    Canvas->Pen()->SetStyle(psSolid);
}

// Reads the rectangles of the last layout, so it is meaningful after DrawFace has run. Styles
// other than text and glyph get the area of the whole block.
TRect TLMDButtonControl::GetFocusRect() const {
    switch (focusStyle_) {
    case fcText: return rects_.TextRect;
    case fcGlyph: return rects_.GlyphRect;
    default: return rects_.AllRect;
    }
}

// Fits the control to its content by a measuring pass of DrawItem. Does nothing without AutoSize
// or while loading, which lets callers use it unconditionally.
void TLMDButtonControl::CorrectBounds() {
    if (!autoSize_ || ComponentState().Contains(csLoading)) return;
    // The block is measured from the top-left corner, without telling anyone of the layout's passing change.
    TNotifyEvent notice = alignment_->OnChange;
    // With the handler left in place, the SetAlignment below would reach GetChange, which calls
    // CorrectBounds again, and so on without end.
    alignment_->OnChange = nullptr;
    const TLMDAlignment alignment = alignment_->Alignment();
    alignment_->SetAlignment(agTopLeft);
    TRect block;
    DrawItem(Canvas(), false, block, 0);
    alignment_->SetAlignment(alignment);
    alignment_->OnChange = notice;
    // The block was laid out from the top-left corner, so its right and bottom edges are the width
    // and height needed. The position stays as it is.
    SetBounds(Left(), Top(), block.Right, block.Bottom);
}

// ---- the action --------------------------------------------------------------------------------------------------

TControlActionLinkClass TLMDButtonControl::GetActionLinkClass() {
    return ActionLinkClassOf<TLMDButtonActionLink>();
}

// With CheckDefaults set, a control that is already checked keeps its state; otherwise it takes
// over the action's. A sender that is no TCustomAction has no checked state to offer and ends
// here.
void TLMDButtonControl::ActionChange(TObject* Sender, bool CheckDefaults) {
    TLMDCustomPanel::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action || (CheckDefaults && GetChecked())) return;
    // Linking an action does not execute it: a radio button's SetChecked would otherwise click, and the click is
    // the action's.
    SetCheckedUnclicked(action->Checked());
}

// A state that comes from the action is not stored with the form; without a link, or once the two
// states differ, the control's own value has to be.
bool TLMDButtonControl::IsCheckedStored() const {
    TControlActionLink* link = ActionLink();
    return !link || !link->IsCheckedLinked();
}

// The guard's earlier value is put back instead of false, because the call may come from inside a
// press that has set the guard itself and still relies on it. The same holds when SetChecked
// throws.
void TLMDButtonControl::SetCheckedUnclicked(bool Value) {
    const bool guarded = clickFocusGuard_;
    clickFocusGuard_ = true;
    try {
        SetChecked(Value);
    } catch (...) {
        clickFocusGuard_ = guarded;
        throw;
    }
    clickFocusGuard_ = guarded;
}

void TLMDButtonActionLink::AssignClient(TObject* AClient) {
    TWinControlActionLink::AssignClient(AClient);
    // Null for a client of another class; IsCheckedLinked tests for that before the pointer is
    // used.
    ButtonClient = dynamic_cast<TLMDButtonControl*>(AClient);
}

// The link counts as long as both states agree. When the action is unchecked and the button was
// checked by itself, this is false: SetChecked then leaves the button alone and IsCheckedStored
// reports its value as one to store.
bool TLMDButtonActionLink::IsCheckedLinked() {
    return TWinControlActionLink::IsCheckedLinked() && ButtonClient &&
           ButtonClient->GetChecked() == CustomAction()->Checked();
}

void TLMDButtonActionLink::SetChecked(bool Value) {
    // Compares with the action's present state, so a new value gets through to the button when the
    // action calls its links before it stores that value itself.
    if (IsCheckedLinked()) ButtonClient->SetCheckedUnclicked(Value);
}

// ---- focus, mouse ------------------------------------------------------------------------------------------------

void TLMDButtonControl::WMSetFocus(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // The focus mark is part of DrawItem and depends on Focused, so gaining or losing the focus
    // needs a full repaint.
    Repaint();
}

void TLMDButtonControl::WMKillFocus(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    Repaint();
}

void TLMDButtonControl::DoExit() {
    TLMDCustomPanel::DoExit();
    Repaint();
}

// A press on a control without the focus first gives it the focus, with the guard set so that taking the focus is
// not taken for a click; when the focus did not come (a handler kept it elsewhere) the press goes no further.
void TLMDButtonControl::WMLButtonDown(TMessage& Message) {
    // In a form designer, and with the focus already here, the press goes straight on to the
    // inherited handler.
    if (!ComponentState().Contains(csDesigning) && !Focused()) {
        clickFocusGuard_ = true;
        if (HandleAllocated()) wm::SetFocus(Handle());
        // Cleared before the press is passed on, so that the inherited handling runs without the
        // guard and the press can count as a click.
        clickFocusGuard_ = false;
        if (!Focused()) return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

// The hot look concerns the glyph of a flat control, so just the glyph is redrawn. A focused
// control is left as it is. The inherited call comes first, so that its mouse state is up to date
// when the glyph number is chosen.
void TLMDButtonControl::MouseEnter() {
    TLMDCustomPanel::MouseEnter();
    if (Flat() && !Focused()) DrawGlyph(nullptr);
}

void TLMDButtonControl::MouseExit() {
    TLMDCustomPanel::MouseExit();
    if (Flat() && !Focused()) DrawGlyph(nullptr);
}

void TLMDButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TLMDCustomPanel::MouseDown(Button, Shift, X, Y);
    // Set after the inherited call, so code that runs inside it, such as an OnMouseDown handler,
    // still sees the state from before the press.
    if (Button == mbLeft) pressed_ = true;
}

void TLMDButtonControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TLMDCustomPanel::MouseUp(Button, Shift, X, Y);
    // Likewise cleared last: during the inherited call the button still counts as pressed.
    if (Button == mbLeft) pressed_ = false;
}
