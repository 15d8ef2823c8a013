// The meter base (LMDBaseMeter.h): the two views of the value, the redraw threshold, the bar's rectangle by direction
// and the two-colour caption.
#include "controls/LMDBaseMeter.h"

#include "controls/LMD3DCaption.h"
#include "controls/LMDBevel.h"
#include "controls/Lmdutils.h"
#include "platform/gdi/Draw.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Messages.h"

#include <cmath>
#include <cstdlib>

using namespace vcl;

namespace {

// Under the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Meter_Nearest(double V) {
    return static_cast<int>(std::nearbyint(V));
}

} // namespace

// The effect object reports its changes through a handler that captures this meter, so the
// destructor has to detach it. Without csSetCaption the caption does not follow the control's
// name.
TLMDBaseMeter::TLMDBaseMeter(TComponent* AOwner) : TLMDGraphicControl(AOwner), font3D_(new TLMD3DCaption) {
    font3D_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    DisableTransMode();
    TControlStyle style = ControlStyle();
    style.Exclude(csSetCaption);
    style.Include(csReplicatable);
    SetControlStyle(style);
    Bevel()->BeginUpdate();
    Bevel()->SetBevelStyleOuter(bvLowered);
    Bevel()->EndUpdate(false);
    SetBounds(Left(), Top(), 80, 20);
}

TLMDBaseMeter::~TLMDBaseMeter() {
    // Detached before the members and base classes are destroyed, so that no late change calls
    // into a meter that is half gone.
    font3D_->OnChange = nullptr;
}

void TLMDBaseMeter::DescribeClass(TClassBuilder& p) {
    p.Message(CM_TEXTCHANGED, &TLMDBaseMeter::CMTextChanged);
}

// Works by name like the other controls' Publish: unknown names go to the base class, and each
// Default must equal the field's initial value, since streaming omits values at their default.
void TLMDBaseMeter::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    using C = TLMDBaseMeter;
    for (std::string_view name : Names) {
        if (name == "Alignment")
            p.Prop("Alignment", &C::Alignment, &C::SetAlignment).Default(taCenter);
        else if (name == "Delta")
            p.Prop("Delta", &C::Delta, &C::SetDelta).Default(1);
        else if (name == "Direction")
            p.Prop("Direction", &C::Direction, &C::SetDirection).Default(mdHorizontal);
        else if (name == "Font3D")
            p.Prop("Font3D", &C::Font3D, &C::Set3DCaption);
        else if (name == "MaxValue")
            p.Prop("MaxValue", &C::MaxValue, &C::SetMaxValue).Default(100);
        else if (name == "MinValue")
            p.Prop("MinValue", &C::MinValue, &C::SetMinValue).Default(0);
        else if (name == "OptionsText")
            p.Prop("OptionsText", &C::OptionsText, &C::SetTextOptions).Default(toNoText);
        else if (name == "Position")
            p.Prop("Position", &C::Position, &C::SetPercentValue).Default(0);
        else if (name == "Step")
            p.Prop("Step", &C::Step, &C::SetStep).Default(10);
        else if (name == "UseFontColor")
            p.Prop("UseFontColor", &C::UseFontColor, &C::SetUseFontColor).Default(false);
        else if (name == "UserValue")
            p.Prop("UserValue", &C::UserValue, &C::SetUserValue).Default(0);
        else
            TLMDGraphicControl::Publish(p, {name});
    }
}

// ---- settings -----------------------------------------------------------------------------------------------------

void TLMDBaseMeter::Set3DCaption(TLMD3DCaption* Value) {
    // The meter keeps its own object with its change handler; the passed pointer is not stored.
    font3D_->Assign(Value);
}

void TLMDBaseMeter::SetAlignment(TAlignment Value) {
    if (alignment_ == Value) return;
    alignment_ = Value;
    // Invalidates instead of calling Draw: the percentage has not moved, so Draw would skip the
    // redraw. The other appearance setters do the same.
    InvalidateControl();
}

void TLMDBaseMeter::SetDirection(TLMDMeterDirection Value) {
    if (direction_ == Value) return;
    direction_ = Value;
    InvalidateControl();
}

void TLMDBaseMeter::SetTextOptions(TLMDMeterTextOptions Value) {
    if (optionsText_ == Value) return;
    optionsText_ = Value;
    InvalidateControl();
}

void TLMDBaseMeter::SetUseFontColor(bool Value) {
    if (useFontColor_ == Value) return;
    useFontColor_ = Value;
    InvalidateControl();
}

void TLMDBaseMeter::SetDelta(int Value) {
    // The lower limit of 1 keeps the threshold in Meter_Draw meaningful: with 0 every call would
    // count as a move.
    delta_ = std::clamp(Value, 1, 255);
}

// The new value may cross the other bound, and the two then swap roles. From 0..100, a maximum of
// -50 gives the range -50..0; a UserValue of 30 lies outside, moves to 0, and Position becomes
// 100.
void TLMDBaseMeter::SetMaxValue(int Value) {
    // Refusing a value equal to either bound keeps the range from becoming empty.
    if (Value == maxValue_ || Value == minValue_) return;
    const int other = minValue_;
    minValue_ = std::min(Value, other);
    maxValue_ = std::max(Value, other);
    if (userValue_ < minValue_ || userValue_ > maxValue_) userValue_ = maxValue_;
    // UserValue is the fixed side when the range changes; Position is derived from it.
    Synchronize(false);
    InvalidateControl();
}

// Mirrors SetMaxValue. From 0..100, a minimum of 150 gives the range 100..150, and a UserValue of
// 30 moves to 100, which is Position 0.
void TLMDBaseMeter::SetMinValue(int Value) {
    if (Value == minValue_ || Value == maxValue_) return;
    const int other = maxValue_;
    minValue_ = std::min(Value, other);
    maxValue_ = std::max(Value, other);
    if (userValue_ < minValue_ || userValue_ > maxValue_) userValue_ = minValue_;
    Synchronize(false);
    InvalidateControl();
}

void TLMDBaseMeter::SetPercentValue(int Value) {
    Value = std::clamp(Value, 0, 100);
    if (Value == position_) return;
    position_ = Value;
    // Position keeps the value set, even where UserValue has to be rounded: 30 in the range 0..7
    // gives 2.1, so UserValue 2, and Position stays 30.
    Synchronize(true);
    Draw();
}

void TLMDBaseMeter::SetUserValue(int Value) {
    // A value outside the range is dropped, not clamped.
    if (Value == userValue_ || Value < minValue_ || Value > maxValue_) return;
    userValue_ = Value;
    Synchronize(false);
    // Often draws nothing: in the range 0..1000, going from 500 to 504 leaves Position at 50.
    Draw();
}

// Writes the fields directly rather than through the setters, which would call back here. The
// subtraction is done in double because the distance between two int bounds can exceed an int.
void TLMDBaseMeter::Synchronize(bool FromPosition) {
    if (FromPosition)
        userValue_ = minValue_ + Meter_Nearest(position_ * 0.01 * (static_cast<double>(maxValue_) - minValue_));
    else
        position_ = GetPercentValue(userValue_);
}

int TLMDBaseMeter::GetPercentValue(int Value) const {
    const double range = static_cast<double>(maxValue_) - minValue_;
    // Guards the division below.
    if (range == 0) return 0;
    // Example: 100 in the range 50..250 is 50 of 200, so 25. Values outside the range end at 0 or
    // 100.
    return std::clamp(Meter_Nearest((Value - static_cast<double>(minValue_)) / range * 100), 0, 100);
}

// Cuts off fractions, so 33 percent of 76 pixels is 25, and never exceeds Length, even for a
// percentage above 100.
int TLMDBaseMeter::GetExtend(int Percent, int Length) {
    return std::min(Length, static_cast<int>(Percent * 0.01 * Length));
}

// Stops at the top: 95 plus 10 gives 100. As UserValue stays put, a later Synchronize(false)
// derives Position from it again.
void TLMDBaseMeter::Add(int N) {
    if (N == 0) return;
    position_ = std::min(position_ + N, 100);
    Draw();
}

void TLMDBaseMeter::Sub(int N) {
    if (N == 0) return;
    position_ = std::max(position_ - N, 0);
    // Reaching 0 draws even when the step is smaller than Delta.
    Draw();
}

void TLMDBaseMeter::CMTextChanged(TMessage&) {
    InvalidateControl();
}

// ---- drawing ------------------------------------------------------------------------------------------------------

void TLMDBaseMeter::Paint() {
    // Properties may still be arriving, so nothing is drawn until loading is over.
    if (ComponentState().Contains(csLoading)) return;
    // A paint restores what was covered: it always draws, whatever Delta is.
    Meter_Draw(!CorrectBounds());
}

void TLMDBaseMeter::Draw() {
    Meter_Draw(false);
}

void TLMDBaseMeter::Meter_Draw(bool Always) {
    // Keeps a draw that is triggered from within a draw, for instance by DrawBar, from nesting.
    if (Drawing) return;
    const int v = GetDrawValue();
    // Compares with the value drawn last, not the one set last, so small steps add up. With Delta
    // 5 and 40 on screen, 44 is skipped and 45 drawn; the ends 0 and 100 show after any movement,
    // otherwise a meter could stop at 98.
    const bool moved = std::abs(v - lastDrawn_) >= delta_ || (v != lastDrawn_ && (v == 0 || v == 100));
    if (!Always && !moved) return;
    // Outside a paint the meter draws straight onto its parent; without a window to draw on, the next paint will.
    if (!Parent() || !Parent()->HandleAllocated() || !Visible()) return;
    Drawing = true;
    try {
        // The picture is built off screen and copied in one go, which avoids flicker between
        // background, bar and text.
        TBitmap bmp;
        LMDBmpCreateFromRect(&bmp, ClientRect(), Color());
        TCanvas* c = bmp.Canvas();
        const gdi::TRect R = Bevel()->PaintBevel(c, ClientRect(), false);
        // Bar and rest start as the whole inner rectangle and are cut at one shared edge, so they
        // cover it without gap or overlap. With R from 2 to 78 and v 50, the extent is 38:
        // horizontally the bar is 2..40 and the rest 40..78; reversed, the bar is 40..78.
        gdi::TRect bar = R, rest = R;
        switch (direction_) {
        case mdHorizontal:
            bar.Right = R.Left + GetExtend(v, R.Width());
            rest.Left = bar.Right;
            break;
        case mdVertical:
            bar.Bottom = R.Top + GetExtend(v, R.Height());
            rest.Top = bar.Bottom;
            break;
        case mdHorizontalReverse:
            bar.Left = R.Right - GetExtend(v, R.Width());
            rest.Right = bar.Left;
            break;
        case mdVerticalReverse:
            bar.Top = R.Bottom - GetExtend(v, R.Height());
            rest.Bottom = bar.Top;
            break;
        }
        DrawBar(c, bar, rest, R);
        Canvas()->Draw(0, 0, &bmp);
    } catch (...) {
        // Without this reset, one failed draw would block all later ones. The value counts as
        // drawn, so Draw does not retry until it moves again; a paint still does.
        Drawing = false;
        lastDrawn_ = v;
        throw;
    }
    Drawing = false;
    lastDrawn_ = v;
}

void TLMDBaseMeter::DrawCaption(TCanvas* Canvas, const gdi::TRect& Bar, const gdi::TRect& Rest, const gdi::TRect& Whole,
                                bool UseSecondColor, gdi::TColor SecondColor) {
    if (optionsText_ == toNoText) return;
    // Uses GetDrawValue, as the bar does, so the number and the bar agree when a descendant
    // overrides it.
    const std::string text = optionsText_ == toCaption ? Caption() : rtl::Format("%d%%", GetDrawValue());
    Canvas->SetFont(Font());
    // A clear brush keeps the text from painting a box over the bar.
    Canvas->Brush()->SetStyle(bsClear);
    unsigned format = gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_NOPREFIX | DrawTextBiDiModeFlagsReadingOnly();
    format |= alignment_ == taLeftJustify    ? gdi::DT_LEFT
              : alignment_ == taRightJustify ? gdi::DT_RIGHT
                                             : gdi::DT_CENTER;
    const TLMDDrawTextStyles state{Enabled() ? dtEnabled : dtDisabled};
    const gdi::TColor fontColor = Font()->Color();
    if (useFontColor_) {
        LMDDrawTextExt(Canvas, text, font3D_.get(), Whole, format, state, nullptr);
        return;
    }
    // The same text is drawn twice at the same place, clipped first to the bar and then to the
    // rest, so a letter crossing the edge changes colour exactly there. Both passes must use Whole
    // for the layout, or the halves would not line up.
    Canvas->Font()->SetColor(Color());
    LMDDrawTextExt(Canvas, text, font3D_.get(), Whole, format, state + dtClip, &Bar);
    Canvas->Font()->SetColor(UseSecondColor ? SecondColor : fontColor);
    LMDDrawTextExt(Canvas, text, font3D_.get(), Whole, format, state + dtClip, &Rest);
    // Leaves the canvas with the font's own colour for whatever is drawn next.
    Canvas->Font()->SetColor(fontColor);
}
