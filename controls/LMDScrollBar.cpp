// The owner-drawn scroll bar: numbers and their clamping, the layout of buttons and thumb, painting, the repeat on
// the track, dragging the thumb, keys and focus; and its settings object.
#include "controls/LMDScrollBar.h"

#include "controls/LMDApplication.h"
#include "controls/LMDBevel.h"
#include "controls/LMDFillObject.h"
#include "controls/LMDSpinButton.h"
#include "controls/LMDXPStyles.h"
#include "platform/gdi/Dc.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Messages.h"

#include <algorithm>
#include <cmath>

using gdi::TRect;
using namespace vcl;

namespace {

int ScrollBar_Round(double V) {
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(V));
}

// The pixels the thumb can travel; a track no longer than the thumb still counts one, so that a bar squeezed below
// its thumb neither turns its arithmetic round nor moves the thumb over the first button.
int ScrollBar_Travel(int TrackLength, int ThumbLength) {
    return std::max(1, TrackLength - ThumbLength);
}

} // namespace

// ---- the thumb -----------------------------------------------------------------------------------------------------

TLMDScrollBarThumb::TLMDScrollBarThumb(TComponent* AOwner) : TLMDCustomPanelFill(AOwner) {
    // The bar is the tab stop; the thumb inside it must not be a second one.
    SetTabStop(false);
    TControlStyle style = ControlStyle();
    style.Exclude(csAcceptsControls);
    style.Exclude(csSetCaption);
    SetControlStyle(style);
}

void TLMDScrollBarThumb::DescribeClass(TClassBuilder& p) {
    p.Message(CM_MOUSEENTER, &TLMDScrollBarThumb::CMMouseEnter);
    p.Message(CM_MOUSELEAVE, &TLMDScrollBarThumb::CMMouseLeave);
}

TLMDScrollBar* TLMDScrollBarThumb::Bar() const {
    // Null while the thumb has no parent or stands on some other control, which is why the callers
    // test the result.
    return dynamic_cast<TLMDScrollBar*>(Parent());
}

int TLMDScrollBarThumb::ThemeState() {
    TLMDScrollBar* bar = Bar();
    // Disabled wins over pressed, and pressed over hot. A disabled bar also makes its thumb look
    // disabled, though the thumb's own Enabled may still be true.
    if (!Enabled() || (bar && !bar->Enabled())) return 4;
    return pressed_ ? 3 : hot_ ? 2 : 1;
}

bool TLMDScrollBarThumb::ScrollBarThumb_PaintThemed(TLMDScrollBar* Bar) {
    // The theme functions are pointers that may be null. A false result here or below sends Paint
    // on to the thumb's own drawing.
    if (!OpenThemeData || !DrawThemeBackground || !CloseThemeData) return false;
    HTHEME theme = OpenThemeData(Bar->Handle(), "SCROLLBAR");
    if (!theme) return false;
    const bool vertical = Bar->Kind() == skVertical;
    const int state = ThemeState();
    const gdi::HDC dc = Canvas()->Handle();
    const TRect whole = ClientRect();
    DrawThemeBackground(theme, dc, vertical ? 3 : 2, state, &whole, nullptr);
    // The grip goes on after the thumb's body, or the body would cover it.
    const TRect grip = TLMDScrollBar::GripperRect(whole.Width(), whole.Height());
    DrawThemeBackground(theme, dc, vertical ? 9 : 8, state, &grip, nullptr);
    CloseThemeData(theme);
    return true;
}

// Flag is hot_ or pressed_, passed by reference so that both share the test for a real change and
// the repaint.
void TLMDScrollBarThumb::ScrollBarThumb_SetState(bool& Flag, bool Value) {
    if (Flag == Value) return;
    Flag = Value;
    // Only the themed look shows the hot and pressed states.
    if (TLMDScrollBar* bar = Bar(); bar && bar->UseXP()) Invalidate();
}

std::unique_ptr<TBitmap> TLMDScrollBarThumb::CreateGripBmp(TLMDScrollBarKind Kind) {
    // The band is what five lines take with one-pixel gaps: (5 - 1) * 2 + 1 = 9. A vertical bar
    // thus gets a grip 12 wide and 9 high, a horizontal one 9 wide and 12 high.
    constexpr int lines = 5, pitch = 2, length = 12, band = (lines - 1) * pitch + 1;
    const bool vertical = Kind == skVertical;
    auto grip = std::make_unique<TBitmap>(vertical ? length : band, vertical ? band : length, pf24bit);
    TCanvas* c = grip->Canvas();
    c->Brush()->SetColor(gdi::clWhite);
    c->FillRect({0, 0, grip->Width(), grip->Height()});
    c->Brush()->SetColor(gdi::TColor(0x808080));
    for (int k = 0; k < lines; ++k)
        c->FillRect(vertical ? TRect{0, k * pitch, length, k * pitch + 1} : TRect{k * pitch, 0, k * pitch + 1, length});
    // White is the see-through colour, so the thumb's face shows between the grey lines. The vcl::
    // prefix is needed because the thumb modes have a global tmFixed too.
    grip->SetTransparentMode(vcl::tmFixed);
    grip->SetTransparentColor(gdi::clWhite);
    grip->SetTransparent(true);
    return grip;
}

void TLMDScrollBarThumb::ScrollBarThumb_PaintGrip(TLMDScrollBar* Bar) {
    // The grip is kept between paints and made again only when the bar's direction has changed.
    if (!grip_ || gripKind_ != Bar->Kind()) {
        grip_ = CreateGripBmp(Bar->Kind());
        gripKind_ = Bar->Kind();
    }
    const TRect inside = BeveledRect();
    // A thumb too small for the whole grip shows none, rather than one that runs over its bevel.
    if (inside.Width() < grip_->Width() || inside.Height() < grip_->Height()) return;
    Canvas()->Draw(inside.Left + (inside.Width() - grip_->Width()) / 2,
                   inside.Top + (inside.Height() - grip_->Height()) / 2, grip_.get());
}

void TLMDScrollBarThumb::Paint() {
    // When the themed drawing succeeds it is the whole picture: neither panel, grip nor focus mark
    // follows.
    if (TLMDScrollBar* bar = Bar(); bar && bar->UseXP() && ScrollBarThumb_PaintThemed(bar)) return;
    TLMDCustomPanelFill::Paint();
    if (TLMDScrollBar* bar = Bar()) ScrollBarThumb_PaintGrip(bar);
    if (!FocusMark || Width() < 3 || Height() < 3) return;
    // The focus mark: the bar's hatch over the thumb less 3 pixels each way, from (1, 1).
    if (TLMDScrollBar* bar = Bar()) {
        gdi::HBRUSH hatch = gdi::CreatePatternBrush(bar->HatchBitmap()->Handle());
        const TRect r{1, 1, Width() - 2, Height() - 2};
        Canvas()->Refresh(); // the canvas's own objects back, so that the brush put back below exists
        gdi::HDC dc = Canvas()->Handle();
        // R2_MASKPEN combines brush and screen with AND, so the white pixels of the hatch leave
        // the thumb as it is and the others darken it with the bar's colour.
        const int old = gdi::SetROP2(dc, gdi::R2_MASKPEN);
        gdi::HGDIOBJ was = gdi::SelectObject(dc, hatch);
        gdi::Region area(r);
        gdi::PaintRgn(dc, &area);
        // The previous brush and drawing mode go back before the hatch is deleted, as GDI does not
        // delete a brush that is still selected into a device context.
        gdi::SelectObject(dc, was);
        gdi::SetROP2(dc, old);
        gdi::DeleteObject(hatch);
    }
}

void TLMDScrollBarThumb::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TLMDCustomPanelFill::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft) ScrollBarThumb_SetState(pressed_, true);
    // The bar gets the point in its own coordinates. The thumb moves during a drag, so a point
    // relative to the thumb would shift under a pointer that stands still.
    if (TLMDScrollBar* bar = Bar()) bar->ThumbMouseDown(Button, X + Left(), Y + Top());
}

void TLMDScrollBarThumb::MouseMove(TShiftState Shift, int X, int Y) {
    TLMDCustomPanelFill::MouseMove(Shift, X, Y);
    if (TLMDScrollBar* bar = Bar()) bar->ThumbMouseMove(Shift, X + Left(), Y + Top());
}

void TLMDScrollBarThumb::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TLMDCustomPanelFill::MouseUp(Button, Shift, X, Y);
    // Cleared before the bar is told, so the pressed look ends even when the bar has no drag to
    // finish.
    if (Button == mbLeft) ScrollBarThumb_SetState(pressed_, false);
    if (TLMDScrollBar* bar = Bar()) bar->ThumbMouseUp(Button, X + Left(), Y + Top());
}

void TLMDScrollBarThumb::CMMouseEnter(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    ScrollBarThumb_SetState(hot_, true);
}

void TLMDScrollBarThumb::CMMouseLeave(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    ScrollBarThumb_SetState(hot_, false);
}

// ---- the bar -------------------------------------------------------------------------------------------------------

TLMDScrollBar::TLMDScrollBar(TComponent* AOwner)
    : TLMDCustomBevelPanel(AOwner), back_(new TLMDFillObject), thumbBevel_(new TLMDBevel) {
    SetTabStop(true);
    TControlStyle style = ControlStyle();
    style.Exclude(csAcceptsControls);
    style.Exclude(csSetCaption);
    SetControlStyle(style);
    Bevel()->SetMode(bmCustom);
    Bevel()->SetBevelStyleOuter(bvNone);
    Bevel()->SetBevelStyleInner(bvNone);
    back_->SetFillStyle(sfBrush);
    // The track's fill changes nothing but the picture, so a repaint is enough. The thumb's bevel
    // below needs SetButtons, which hands it on to the thumb.
    back_->OnChange = [this](TObject*) { Invalidate(); };
    thumbBevel_->SetMode(bmCustom);
    thumbBevel_->SetBevelStyleOuter(bvRaised);
    thumbBevel_->OnChange = [this](TObject*) { SetButtons(); };
    ScrollBar_MakeHatch();
    // The bar is passed as owner, which in the VCL means it frees its parts; the pointers kept
    // here are plain references.
    dec_ = new TLMDSpinButton(this);
    inc_ = new TLMDSpinButton(this);
    for (TLMDSpinButton* b : {dec_, inc_}) {
        b->SetParent(this);
        b->SetStyle(seSpinScrollBar);
    }
    // Up and left share one handler, as down and right do below. SetButtons can therefore switch
    // the arrows with Kind without touching the events.
    dec_->OnUpClick = dec_->OnLeftClick = TNotifyEvent(this, &TLMDScrollBar::DoDec);
    inc_->OnDownClick = inc_->OnRightClick = TNotifyEvent(this, &TLMDScrollBar::DoInc);
    thumb_ = new TLMDScrollBarThumb(this);
    thumb_->SetParent(this);
    SetBounds(Left(), Top(), 121, 16);
    SetButtons();
}

TLMDScrollBar::~TLMDScrollBar() {
    // The timer's event points at this bar, so the timer goes before the rest of the bar is taken
    // down.
    RemoveTimer();
}

void TLMDScrollBar::DescribeClass(TClassBuilder& p) {
    TLMDCustomBevelPanel::Publish(p, {"Bevel", "Color", "Enabled", "Visible", "TabStop", "TabOrder"});
    // The numbers share one getter and one setter, told apart by the index. In the VCL a default
    // does not set the property, it decides what is left out when saving, so it has to agree with
    // the bar's starting value.
    p.Prop("Min", &TLMDScrollBar::GetInteger, &TLMDScrollBar::SetInteger, MinIndex).Default(0);
    p.Prop("Max", &TLMDScrollBar::GetInteger, &TLMDScrollBar::SetInteger, MaxIndex).Default(100);
    p.Prop("Position", &TLMDScrollBar::GetInteger, &TLMDScrollBar::SetInteger, PositionIndex).Default(0);
    p.Prop("SmallChange", &TLMDScrollBar::GetInteger, &TLMDScrollBar::SetInteger, SmallChangeIndex).Default(1);
    p.Prop("LargeChange", &TLMDScrollBar::GetInteger, &TLMDScrollBar::SetInteger, LargeChangeIndex).Default(10);
    p.Prop("ThumbLength", &TLMDScrollBar::GetInteger, &TLMDScrollBar::SetInteger, ThumbLengthIndex).Default(16);
    p.Prop("ButtonWidth", &TLMDScrollBar::GetInteger, &TLMDScrollBar::SetInteger, ButtonWidthIndex).Default(16);
    // The global tmFixed is the thumb mode; vcl::tmFixed, also visible here, belongs to bitmaps.
    p.Prop("ThumbMode", &TLMDScrollBar::ThumbMode, &TLMDScrollBar::SetThumbMode).Default(::tmFixed);
    p.Prop("Kind", &TLMDScrollBar::Kind, &TLMDScrollBar::SetKind).Default(skHorizontal);
    p.Prop("BackStyle", &TLMDScrollBar::BackStyle, &TLMDScrollBar::SetBackStyle).Default(bsDefault);
    p.Prop("Back", &TLMDScrollBar::Back, &TLMDScrollBar::SetBack);
    p.Prop("ThumbFlat", &TLMDScrollBar::ThumbFlat, &TLMDScrollBar::SetThumbFlat).Default(false);
    p.Prop("ThumbColor", &TLMDScrollBar::ThumbColor, &TLMDScrollBar::SetThumbColor)
        .Default(gdi::clBtnFace)
        .Idents(ColorIdents());
    p.Prop("ThumbBevel", &TLMDScrollBar::ThumbBevel, &TLMDScrollBar::SetThumbBevel);
    p.Prop("ThumbCursor", &TLMDScrollBar::ThumbCursor, &TLMDScrollBar::SetThumbCursor).Default(0);
    p.Prop("AllowMousePos", &TLMDScrollBar::AllowMousePos, &TLMDScrollBar::SetAllowMousePos).Default(true);
    p.Prop("HideFocus", &TLMDScrollBar::HideFocus, &TLMDScrollBar::SetHideFocus).Default(false);
    p.Prop("UseGlobalTimer", &TLMDScrollBar::UseGlobalTimer, &TLMDScrollBar::SetUseGlobalTimer).Default(false);
    p.Prop("OnScroll", &TLMDScrollBar::OnScroll);
    p.Message(wm::WM_GETDLGCODE, &TLMDScrollBar::WMGetDlgCode);
    p.Message(wm::WM_SETFOCUS, &TLMDScrollBar::WMSetFocus);
    p.Message(wm::WM_KILLFOCUS, &TLMDScrollBar::WMKillFocus);
    p.Message(CM_ENABLEDCHANGED, &TLMDScrollBar::CMEnabledChanged);
    p.Message(CM_MOUSELEAVE, &TLMDScrollBar::CMMouseLeave);
    p.Message(CM_COLORCHANGED, &TLMDScrollBar::CMColorChanged);
}

void TLMDScrollBar::ScrollBar_MakeHatch() {
    // An 8 by 8 checkerboard: pixels whose x + y is odd take the bar's colour and the others are
    // white. It serves as the track's pattern and as the thumb's focus mark, and holds the colour
    // of the moment it was made.
    hatch_ = std::make_unique<TBitmap>(8, 8, pf24bit);
    const gdi::COLORREF back = gdi::ColorToRGB(Color());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            hatch_->Handle()->SetPixel(x, y, (x + y) % 2 ? back : gdi::ColorToRGB(gdi::clWhite));
}

int TLMDScrollBar::GetInteger(int Index) const {
    switch (Index) {
    case MinIndex: return min_;
    case MaxIndex: return max_;
    case PositionIndex: return position_;
    case SmallChangeIndex: return smallChange_;
    case LargeChangeIndex: return largeChange_;
    case ThumbLengthIndex: return thumbLength_;
    case ButtonWidthIndex: return buttonWidth_;
    default: return 0;
    }
}

void TLMDScrollBar::SetInteger(int Index, int Value) {
    // The values are compared before and after, since clamping can turn a new value into no change
    // at all: Position 150 on a bar already at its Max of 100 lays out nothing.
    const int before[7] = {min_, max_, position_, smallChange_, largeChange_, thumbLength_, buttonWidth_};
    switch (Index) {
    case MinIndex:
        // The setter keeps min_ <= position_ <= max_. A bound stops at the other one instead of
        // pushing it: with Max 100, Min 200 becomes 100. To move the range to 200..300, set Max
        // first.
        min_ = std::min(Value, max_);
        position_ = std::max(position_, min_);
        break;
    case MaxIndex:
        max_ = std::max(Value, min_);
        position_ = std::min(position_, max_);
        break;
    case PositionIndex: position_ = std::clamp(Value, min_, max_); break;
    case SmallChangeIndex: smallChange_ = Value; break;
    case LargeChangeIndex: largeChange_ = Value; break;
    case ThumbLengthIndex:
        // In tmAuto the length belongs to SetButtons, which works it out at each layout, so a
        // value from outside is dropped.
        if (thumbMode_ == ::tmFixed) thumbLength_ = Value;
        break;
    case ButtonWidthIndex: buttonWidth_ = Value; break;
    default: return;
    }
    const int after[7] = {min_, max_, position_, smallChange_, largeChange_, thumbLength_, buttonWidth_};
    if (!std::equal(std::begin(before), std::end(before), std::begin(after))) SetButtons();
}

void TLMDScrollBar::SetThumbMode(TLMDThumbMode Value) {
    if (Value == thumbMode_) return;
    // On leaving tmAuto the last computed length stays as the fixed one until ThumbLength is set.
    thumbMode_ = Value;
    SetButtons();
}

void TLMDScrollBar::SetKind(TLMDScrollBarKind Value) {
    if (Value == kind_) return;
    kind_ = Value;
    // Turning the bar in the designer swaps width and height. During loading the stored bounds
    // apply, and at run time the size is left to the host.
    if (ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading))
        SetBounds(Left(), Top(), Height(), Width());
    SetButtons();
    Invalidate();
}

void TLMDScrollBar::SetBackStyle(TLMDBackStyle Value) {
    if (Value == backStyle_) return;
    backStyle_ = Value;
    Invalidate();
}

void TLMDScrollBar::SetBack(TLMDFillObject* Value) {
    // The bar keeps its own fill object and its OnChange handler; Value is just the source for
    // Assign.
    back_->Assign(Value);
}

void TLMDScrollBar::SetThumbFlat(bool Value) {
    if (Value == thumbFlat_) return;
    thumbFlat_ = Value;
    SetButtons();
}

void TLMDScrollBar::SetThumbColor(gdi::TColor Value) {
    if (Value == thumbColor_) return;
    thumbColor_ = Value;
    SetButtons();
}

void TLMDScrollBar::SetThumbBevel(TLMDBevel* Value) {
    thumbBevel_->Assign(Value);
}

void TLMDScrollBar::SetThumbCursor(TCursor Value) {
    if (Value == thumbCursor_) return;
    thumbCursor_ = Value;
    SetButtons();
}

void TLMDScrollBar::SetHideFocus(bool Value) {
    if (Value == hideFocus_) return;
    hideFocus_ = Value;
    // The focus mark is decided in the layout, so hiding it takes effect through SetButtons.
    SetButtons();
}

void TLMDScrollBar::SetCanBeFocused(bool Value) {
    // Also read by ScrollBar_Focus and WMSetFocus: without it a click no longer takes the focus.
    canBeFocused_ = Value;
    SetTabStop(Value);
    thumb_->SetTabStop(false);
}

TRect TLMDScrollBar::TrackRect() {
    return BeveledRect();
}

int TLMDScrollBar::TrackLength() {
    const TRect t = TrackRect();
    // Negative when the bar is shorter than its two buttons; ScrollBar_Travel takes care of that
    // for the callers that divide by it.
    return (kind_ == skHorizontal ? t.Width() : t.Height()) - 2 * buttonWidth_;
}

int TLMDScrollBar::ThumbOffset() {
    const int L = TrackLength();
    double s = 1;
    // s is the number of positions per pixel. With a track of 89, a thumb of 16 and a range of
    // 0..100 the travel is 73 and s about 1.37, so position 10 lies at pixel 7 and position 100 at
    // 73. An empty range keeps s at 1 and gives offset 0.
    if (max_ > min_) s = static_cast<double>(max_ - min_) / ScrollBar_Travel(L, thumbLength_);
    if (s == 0) s = 1;
    return ScrollBar_Round((position_ - min_) / s);
}

void TLMDScrollBar::SetButtons() {
    // Laid out once the bar stands on a parent (its parts' windows need one).
    if (!dec_ || !inc_ || !thumb_ || layingOut_ || IsUpdating() || !Parent()) return;
    // Stops a call that comes back in while the parts are being moved and restyled. It is cleared
    // at the end, so an early return added in between would switch the layout off for good.
    layingOut_ = true;
    // 1. The thumb's look.
    thumb_->SetFlat(thumbFlat_);
    // The thumb has a bevel of its own; the bar's thumbBevel_ is the master and is written over it
    // at each layout.
    thumb_->Bevel()->Assign(thumbBevel_.get());
    thumb_->FillObject()->SetFillStyle(sfBrush);
    thumb_->FillObject()->Brush()->SetColor(thumbColor_);
    thumb_->SetColor(thumbColor_);
    thumb_->SetCursor(thumbCursor_);
    // 2. The buttons at the ends.
    const TRect t = TrackRect();
    if (kind_ == skVertical) {
        dec_->SetBtns(TLMDSpinButtons{sbUp});
        inc_->SetBtns(TLMDSpinButtons{sbDown});
        // The button starts a pixel below the edge and ends where the track begins. On a bar 100
        // high with 16-pixel buttons and no bevel: first button 1 to 16, track 16 to 84, second
        // button 85 to 100.
        dec_->SetBounds(t.Left, t.Top + 1, t.Width(), buttonWidth_ - 1);
        inc_->SetBounds(t.Left, t.Bottom - buttonWidth_ + 1, t.Width(), buttonWidth_ - 1);
    } else {
        dec_->SetBtns(TLMDSpinButtons{sbLeft});
        inc_->SetBtns(TLMDSpinButtons{sbRight});
        dec_->SetBounds(t.Left, t.Top, buttonWidth_, t.Height() + 1);
        inc_->SetBounds(t.Right - buttonWidth_, t.Top, buttonWidth_, t.Height() + 1);
    }
    // 3. The thumb's length.
    const int L = TrackLength();
    // Makes one position one pixel where there is room: a track of 150 and a range of 100 give a
    // thumb of 50 with 100 pixels to travel. A track of 89 would give -11, so the minimum of 8
    // applies.
    if (thumbMode_ == ::tmAuto) thumbLength_ = std::max(L - (max_ - min_), 8);
    // 4. The thumb after the first button, across the whole track.
    const int offset = ThumbOffset();
    if (kind_ == skVertical)
        thumb_->SetBounds(t.Left, t.Top + buttonWidth_ + offset, t.Width(), thumbLength_);
    else
        thumb_->SetBounds(t.Left + buttonWidth_ + offset, t.Top, thumbLength_, t.Height());
    // 5. The focus mark (not in the system look).
    const bool mark = Focused() && !hideFocus_ && !UseXP();
    // Paint calls this method too, so the thumb is invalidated only when the mark changes;
    // otherwise each paint of the bar would ask for another of the thumb.
    if (thumb_->FocusMark != mark) {
        thumb_->FocusMark = mark;
        thumb_->Invalidate();
    }
    layingOut_ = false;
}

void TLMDScrollBar::Loaded() {
    TLMDCustomBevelPanel::Loaded();
    // Properties and size have now been read, so the themed track is drawn with their final
    // values.
    RefreshBackground();
    SetButtons();
}

void TLMDScrollBar::SetParent(TWinControl* AParent) {
    TLMDCustomBevelPanel::SetParent(AParent);
    // Calls made before there was a parent were dropped by SetButtons, so this is where the first
    // layout can happen.
    SetButtons();
}

void TLMDScrollBar::Resize() {
    TLMDCustomBevelPanel::Resize();
    SetButtons();
}

void TLMDScrollBar::Paint() {
    TLMDCustomBevelPanel::Paint();
    const TRect t = TrackRect();
    if (!Transparent()) {
        // A user fill goes before the system look, and the hatch is what remains when there is no
        // themed track. A transparent bar draws none of the three.
        if (backStyle_ == bsUser) {
            back_->FillCanvas(Canvas(), t, Color());
        } else if (ScrollBar_ThemedTrack()) {
            // The themed picture is as large as the whole bar and starts at its corner, so the
            // same rectangle serves as source and target.
            Canvas()->CopyRect(t, themedBack_->Canvas(), t);
        } else {
            gdi::HBRUSH hatch = gdi::CreatePatternBrush(hatch_->Handle());
            gdi::FillRect(Canvas()->Handle(), t, hatch);
            gdi::DeleteObject(hatch);
        }
    }
    SetButtons();
}

// ---- the system look ---------------------------------------------------------------------------------------------

TRect TLMDScrollBar::GripperRect(int Width, int Height) {
    const int cx = Width / 2, cy = Height / 2;
    // A 4 by 4 square in the middle, stretched to 8 in each direction that measures at least 9. A
    // 16 by 16 thumb gets 4..12 both ways; one 8 wide keeps a grip 4 wide.
    TRect r{cx - 2, cy - 2, cx + 2, cy + 2};
    if (Width - 4 >= 5) r.Left -= 2, r.Right += 2;
    if (Height - 4 >= 5) r.Top -= 2, r.Bottom += 2;
    return r;
}

void TLMDScrollBar::RefreshBackground() {
    // Dropped first, so that any return below leaves no picture and Paint falls back to the hatch
    // instead of showing an old one.
    themedBack_.reset();
    // Drawn once the bar has its window; a paint before that draws it when it is needed.
    if (!UseXP() || !HandleAllocated() || !OpenThemeData || !DrawThemeBackground || !CloseThemeData) return;
    HTHEME theme = OpenThemeData(Handle(), "SCROLLBAR");
    if (!theme) return;
    // A bar squeezed to nothing still gets a bitmap of one pixel. ScrollBar_ThemedTrack compares
    // with the same lower limit; without it such a picture would look stale at each paint.
    auto back = std::make_unique<TBitmap>(std::max(Width(), 1), std::max(Height(), 1), pf24bit);
    const TRect r{0, 0, back->Width(), back->Height()};
    DrawThemeBackground(theme, back->Canvas()->Handle(), kind_ == skVertical ? 6 : 4, Enabled() ? 1 : 4, &r, nullptr);
    CloseThemeData(theme);
    // Kind and enabled state are noted with the picture, because ScrollBar_ThemedTrack uses them
    // to see that it is out of date.
    themedKind_ = kind_;
    themedEnabled_ = Enabled();
    themedBack_ = std::move(back);
}

bool TLMDScrollBar::ScrollBar_ThemedTrack() {
    if (!UseXP()) return false;
    if (!themedBack_ || themedBack_->Width() != std::max(Width(), 1) ||
        themedBack_->Height() != std::max(Height(), 1) || themedKind_ != kind_ || themedEnabled_ != Enabled())
        RefreshBackground();
    // Null also after a refresh when the theme could not be opened; the caller then draws the
    // hatch.
    return themedBack_ != nullptr;
}

void TLMDScrollBar::DoThemeChanged() {
    // Only a bar whose window draws the frame needs a new window for it.
    if (Bevel()->Mode() == bmWindows) TLMDCustomBevelPanel::DoThemeChanged();
    for (TLMDSpinButton* b : {dec_, inc_})
        if (b) b->SetCtlXP(CtlXP());
    // Asked for outright: size, direction and enabled state may all be unchanged under a new
    // theme, so the check at painting would keep the old picture.
    RefreshBackground();
    SetButtons();
    Invalidate();
    if (thumb_) thumb_->Invalidate();
}

// ---- events --------------------------------------------------------------------------------------------------------

void TLMDScrollBar::ExecuteEvent(TScrollCode Code) {
    // The host is called twice, first with scEndScroll and then with Code. It may change pos in
    // either call, and SetPosition clamps what comes back.
    if (!OnScroll) return;
    int pos = position_;
    OnScroll(this, scEndScroll, pos);
    SetPosition(pos);
    // Read again, so that the second call starts from the position the first one really led to.
    pos = position_;
    OnScroll(this, Code, pos);
    SetPosition(pos);
}

void TLMDScrollBar::ScrollBar_Fire(TScrollCode Code) {
    if (!OnScroll) return;
    // One event instead of the two of ExecuteEvent; used for dragging, the page keys and the
    // reports at the ends.
    int pos = position_;
    OnScroll(this, Code, pos);
    SetPosition(pos);
}

void TLMDScrollBar::ScrollBar_ReportEnds() {
    // With an empty range both ends coincide and scTop alone is reported.
    if (position_ == min_)
        ScrollBar_Fire(scTop);
    else if (position_ == max_)
        ScrollBar_Fire(scBottom);
}

void TLMDScrollBar::ScrollBar_Focus() {
    // CanFocus is asked first because in the VCL SetFocus on a hidden or disabled control raises
    // an exception.
    if (canBeFocused_ && CanFocus() && !Focused()) SetFocus();
}

void TLMDScrollBar::DoDec(TObject*) {
    ScrollBar_Focus();
    // At the end the step is dropped without an event, though the focus has been taken. A step
    // that would overshoot is cut by SetPosition: from 3 with a change of 10 the bar goes to Min
    // 0.
    if (position_ == min_) return;
    SetPosition(position_ - smallChange_);
    ExecuteEvent(scLineDown);
}

void TLMDScrollBar::DoInc(TObject*) {
    ScrollBar_Focus();
    if (position_ == max_) return;
    SetPosition(position_ + smallChange_);
    ExecuteEvent(scLineUp);
}

// ---- the mouse -----------------------------------------------------------------------------------------------------

void TLMDScrollBar::ScrollBar_Flash(const TRect& R) {
    // Empty when the thumb touches the button on that side.
    if (R.Width() <= 0 || R.Height() <= 0) return;
    Canvas()->Brush()->SetColor(gdi::clBlack);
    Canvas()->FillRect(R);
    // Repaint draws at once, so the black part shows only for the moment between the two.
    Repaint();
}

void TLMDScrollBar::ScrollBar_TrackPress(int X, int Y) {
    // Serves the first press and each tick of the repeat. It works along the bar's axis, and
    // compares with where the thumb stands now, since the steps before may have moved it.
    const int at = ScrollBar_Along(X, Y);
    const TRect t = TrackRect();
    const bool vertical = kind_ == skVertical;
    const int trackStart = (vertical ? t.Top : t.Left) + buttonWidth_;
    const int trackEnd = (vertical ? t.Bottom : t.Right) - buttonWidth_;
    const int thumbStart = vertical ? thumb_->Top() : thumb_->Left();
    const int thumbEnd = thumbStart + thumbLength_;
    // Points over the buttons are ignored. trackEnd itself no longer belongs to the track: with a
    // bar 121 wide and 16-pixel buttons, 16 to 104 count.
    if (at < trackStart || at >= trackEnd) return;
    if (at >= thumbStart && at < thumbEnd) {
        RemoveTimer(); // the thumb has reached the pointer
        return;
    }
    if (at < thumbStart) {
        // Drawn before the position changes, as the rectangle is measured from the thumb's present
        // place.
        ScrollBar_Flash(vertical ? TRect{t.Left, trackStart, t.Right, thumbStart}
                                 : TRect{trackStart, t.Top, thumbStart, t.Bottom});
        SetPosition(position_ - largeChange_);
        ExecuteEvent(scPageDown);
    } else {
        ScrollBar_Flash(vertical ? TRect{t.Left, thumbEnd, t.Right, trackEnd}
                                 : TRect{thumbEnd, t.Top, trackEnd, t.Bottom});
        SetPosition(position_ + largeChange_);
        ExecuteEvent(scPageUp);
    }
    // Comes after the page event, whose handler may have moved the position away from the end or
    // onto it.
    ScrollBar_ReportEnds();
}

void TLMDScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TLMDCustomBevelPanel::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    lastMouse_ = {X, Y};
    // The timer must exist before the press is handled: ScrollBar_TrackPress may remove it, and in
    // the other order the repeat would be started after that.
    EnableTimer();
    ScrollBar_TrackPress(X, Y);
}

// The repeat steps towards where the pointer is now, not where it was pressed.
void TLMDScrollBar::MouseMove(TShiftState Shift, int X, int Y) {
    TLMDCustomBevelPanel::MouseMove(Shift, X, Y);
    // Followed only while a repeat is running with the left button down, so ordinary moves do not
    // disturb the point.
    if (timer_ && Shift.Contains(ssLeft)) lastMouse_ = {X, Y};
}

void TLMDScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TLMDCustomBevelPanel::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft) RemoveTimer();
}

void TLMDScrollBar::EnableTimer() {
    // A running timer is kept as it is. useGlobalTimer_ is read when a new one is made.
    if (!timer_)
        timer_ = std::make_unique<TLMDTimer>(100, TNotifyEvent(this, &TLMDScrollBar::ScrollBar_Timer), true,
                                             useGlobalTimer_);
}

void TLMDScrollBar::RemoveTimer() {
    timer_.reset();
}

void TLMDScrollBar::ScrollBar_Timer(TObject*) {
    ScrollBar_TrackPress(lastMouse_.X, lastMouse_.Y);
}

void TLMDScrollBar::ThumbMouseDown(TMouseButton Button, int X, int Y) {
    // A press on the thumb ends any repeat still running on the track, for whichever button it
    // was.
    RemoveTimer();
    if (Button != mbLeft) return;
    ScrollBar_Focus();
    // Without AllowMousePos no drag begins, but the press still takes the focus and reports the
    // ends.
    if (allowMousePos_) {
        dragging_ = true;
        dragFrom_ = ScrollBar_Along(X, Y);
        dragPosition_ = position_;
    }
    // A press on the thumb is a press on the bar: at an end the host hears so, as after a press on the track.
    ScrollBar_ReportEnds();
}

// The position follows the pointer from where the drag began, so that slow moves of a pixel at a time add up
// instead of each rounding to nothing.
void TLMDScrollBar::ThumbMouseMove(TShiftState Shift, int X, int Y) {
    if (!dragging_ || !Shift.Contains(ssLeft)) return;
    const int L = TrackLength();
    // Positions per pixel, as in ThumbOffset. With a track of 89, a thumb of 16 and a range of 100
    // it is 100 / 73: three pixels make 4.1, so a drag begun at 10 stands at 14. A thumb that
    // fills the track moves one position per pixel.
    const double perPixel =
        L <= thumbLength_ ? 1.0 : static_cast<double>(max_ - min_) / ScrollBar_Travel(L, thumbLength_);
    const int target = dragPosition_ + ScrollBar_Round(perPixel * (ScrollBar_Along(X, Y) - dragFrom_));
    // The clamped target is compared, so pulling on past an end sends no further events. Nor do
    // moves too small to reach the next position.
    if (std::clamp(target, min_, max_) == position_) return;
    SetPosition(target);
    ScrollBar_Fire(scTrack);
    ScrollBar_ReportEnds();
}

void TLMDScrollBar::ThumbMouseUp(TMouseButton Button, int, int) {
    // Releases that end no drag are silent; this is the case when AllowMousePos is off.
    if (Button != mbLeft || !dragging_) return;
    dragging_ = false;
    // The closing event comes once per drag, after the scTrack events sent on the way.
    ScrollBar_Fire(scPosition);
}

void TLMDScrollBar::CMMouseLeave(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // Passed on to both buttons, which are told in this way that the pointer has left the bar.
    dec_->MouseLeave();
    inc_->MouseLeave();
}

void TLMDScrollBar::CMColorChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // The hatch contains the bar's colour, so it has to be made anew before the repaint uses it.
    ScrollBar_MakeHatch();
    Invalidate();
}

// ---- keys and focus ------------------------------------------------------------------------------------------------

void TLMDScrollBar::WMGetDlgCode(TMessage& Message) {
    DefaultHandler(Message);
    // Added to the default answer. Without DLGC_WANTARROWS a dialog would use the arrow keys to
    // move between controls, and KeyDown would not see them.
    Message.Result |= wm::DLGC_WANTARROWS | wm::DLGC_WANTCHARS;
}

void TLMDScrollBar::KeyDown(uint16_t& Key, TShiftState Shift) {
    TLMDCustomBevelPanel::KeyDown(Key, Shift);
    switch (Key) {
    case wm::VK_PRIOR:
        // The page keys move and report once, and without the flash that a press on the track
        // gives.
        SetPosition(position_ - largeChange_);
        ScrollBar_Fire(scPageDown);
        break;
    case wm::VK_NEXT:
        SetPosition(position_ + largeChange_);
        ScrollBar_Fire(scPageUp);
        break;
    case wm::VK_LEFT:
    // Both pairs of arrows work whatever the bar's direction. DoDec and DoInc do the step, so keys
    // and buttons behave alike.
    case wm::VK_UP: DoDec(this); break;
    case wm::VK_RIGHT:
    case wm::VK_DOWN: DoInc(this); break;
    // Leaves the method, so a key the bar does not use causes no report at an end.
    default: return;
    }
    // Runs even when DoDec or DoInc had nothing to do: an arrow pressed at the end still reports
    // scTop or scBottom.
    ScrollBar_ReportEnds();
}

void TLMDScrollBar::WMSetFocus(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // After the inherited handling, so that Focused, which the layout asks for the mark, already
    // gives the new state.
    if (canBeFocused_ && !ComponentState().Contains(csLoading)) SetButtons();
}

void TLMDScrollBar::WMKillFocus(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // Without the condition of WMSetFocus, so the mark also goes when the bar lost its right to
    // the focus in the meantime.
    SetButtons();
}

void TLMDScrollBar::CMEnabledChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // A disabled bar shows no thumb at all, just its track and the disabled buttons.
    thumb_->SetVisible(Enabled());
    dec_->SetEnabled(Enabled());
    inc_->SetEnabled(Enabled());
}

// ---- the settings object -------------------------------------------------------------------------------------------

TLMDScrollBarObject::TLMDScrollBarObject() : back_(new TLMDFillObject), bevel_(new TLMDBevel) {
    back_->SetFillStyle(sfBrush);
    // Set before the handlers are attached below, so that building the object reports no change.
    back_->Brush()->SetColor(gdi::clBlue);
    back_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    bevel_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
}

TLMDScrollBarObject::~TLMDScrollBarObject() {
    // The handlers hold this object, and the two parts are destroyed after this body has run; cut
    // off here, they can no longer call back into it.
    back_->OnChange = nullptr;
    bevel_->OnChange = nullptr;
}

void TLMDScrollBarObject::DescribeClass(TClassBuilder& p) {
    p.Prop("Back", &TLMDScrollBarObject::Back, &TLMDScrollBarObject::SetBack);
    p.Prop("Color", &TLMDScrollBarObject::GetColor, &TLMDScrollBarObject::SetColor, 0)
        .Default(gdi::clBtnFace)
        .Idents(ColorIdents());
    p.Prop("ThumbColor", &TLMDScrollBarObject::GetColor, &TLMDScrollBarObject::SetColor, 1)
        .Default(gdi::clBtnFace)
        .Idents(ColorIdents());
    p.Prop("Cursor", &TLMDScrollBarObject::Cursor, &TLMDScrollBarObject::SetCursor).Default(0);
    p.Prop("Bevel", &TLMDScrollBarObject::Bevel, &TLMDScrollBarObject::SetBevel);
    // The index is the place in ints_, as it is in bools_ for the switches below.
    // AssignToScrollBar reads the same places by number, so a renumbering has to be done in both.
    p.Prop("ButtonWidth", &TLMDScrollBarObject::GetInteger, &TLMDScrollBarObject::SetInteger, 0).Default(16);
    p.Prop("SmallChange", &TLMDScrollBarObject::GetInteger, &TLMDScrollBarObject::SetInteger, 1).Default(1);
    p.Prop("LargeChange", &TLMDScrollBarObject::GetInteger, &TLMDScrollBarObject::SetInteger, 2).Default(10);
    p.Prop("Transparent", &TLMDScrollBarObject::GetBoolean, &TLMDScrollBarObject::SetBoolean, 0).Default(false);
    p.Prop("Ctl3D", &TLMDScrollBarObject::GetBoolean, &TLMDScrollBarObject::SetBoolean, 1).Default(true);
    p.Prop("ParentCtl3D", &TLMDScrollBarObject::GetBoolean, &TLMDScrollBarObject::SetBoolean, 2).Default(true);
    p.Prop("AllowMousePos", &TLMDScrollBarObject::GetBoolean, &TLMDScrollBarObject::SetBoolean, 3).Default(true);
    p.Prop("BackStyle", &TLMDScrollBarObject::BackStyle, &TLMDScrollBarObject::SetBackStyle).Default(bsDefault);
    p.Prop("OnChange", &TLMDScrollBarObject::OnChange);
}

void TLMDScrollBarObject::SetBack(TLMDFillObject* Value) {
    back_->Assign(Value);
}
void TLMDScrollBarObject::SetBevel(TLMDBevel* Value) {
    bevel_->Assign(Value);
}

void TLMDScrollBarObject::SetColor(int Index, gdi::TColor Value) {
    // Index 0 is the bar's colour; any other index means the thumb's.
    gdi::TColor& c = Index == 0 ? color_ : thumbColor_;
    if (c == Value) return;
    c = Value;
    Change();
}

void TLMDScrollBarObject::SetCursor(TCursor Value) {
    if (cursor_ == Value) return;
    cursor_ = Value;
    Change();
}

void TLMDScrollBarObject::SetInteger(int Index, int Value) {
    // An index outside the array is ignored, and the range is tested before the element is read.
    // An equal value reports no change.
    if (Index < 0 || Index > 2 || ints_[Index] == Value) return;
    ints_[Index] = Value;
    Change();
}

void TLMDScrollBarObject::SetBoolean(int Index, bool Value) {
    if (Index < 0 || Index > 3 || bools_[Index] == Value) return;
    bools_[Index] = Value;
    Change();
}

void TLMDScrollBarObject::SetBackStyle(TLMDBackStyle Value) {
    if (backStyle_ == Value) return;
    backStyle_ = Value;
    Change();
}

void TLMDScrollBarObject::Assign(TPersistent* Source) {
    if (Source == this) return; // nothing to copy, nothing to tell the host
    if (auto* s = dynamic_cast<TLMDScrollBarObject*>(Source)) {
        // The plain values below are written straight to the fields, past the setters, so they do
        // not report a change one by one.
        BeginUpdate();
        back_->Assign(s->back_.get());
        bevel_->Assign(s->bevel_.get());
        color_ = s->color_;
        thumbColor_ = s->thumbColor_;
        for (int i = 0; i < 3; ++i) ints_[i] = s->ints_[i];
        for (int i = 0; i < 4; ++i) bools_[i] = s->bools_[i];
        backStyle_ = s->backStyle_;
        EndUpdate(true);
        return;
    }
    // A source of another class is left to the inherited method.
    TLMDObject::Assign(Source);
}

void TLMDScrollBarObject::AssignToScrollBar(TLMDScrollBar* Bar) {
    if (!Bar) return;
    Bar->SetBack(back_.get());
    Bar->SetBevel(bevel_.get());
    Bar->SetTransparent(bools_[0]);
    Bar->SetCtl3D(bools_[1]);
    // Has to follow SetCtl3D: in the VCL setting Ctl3D turns ParentCtl3D off, so in the other
    // order a stored true would be lost.
    Bar->SetParentCtl3D(bools_[2]);
    // The numbers go through the bar's own setters, so the bar lays itself out again where one
    // differs.
    Bar->SetButtonWidth(ints_[0]);
    Bar->SetSmallChange(ints_[1]);
    Bar->SetLargeChange(ints_[2]);
    Bar->SetAllowMousePos(bools_[3]);
    Bar->SetBackStyle(backStyle_);
    Bar->SetColor(color_);
    Bar->SetThumbColor(thumbColor_);
}
