// The spin button (LMDSpinButton.h): regions, the strip of state cells, press, repeat and release.
#include "controls/LMDSpinButton.h"

#include "controls/LMDApplication.h"
#include "controls/LMDXPStyles.h"
#include "controls/Lmdutils.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/Messages.h"

#include <algorithm>
#include <cmath>

using namespace vcl;

namespace {

constexpr std::array<TLMDSingleSpinButton, 4> SpinButton_Order{sbUp, sbDown, sbLeft, sbRight};
constexpr int SpinButton_MaxCell = 512;

// The integer nearest to V, a half going to the even one.
int SpinButton_Nearest(double V) {
    return static_cast<int>(std::nearbyint(V));
}

bool SpinButton_IsPair(TLMDSpinButtons Parts) {
    return Parts == TLMDSpinButtons{sbUp, sbDown};
}

bool SpinButton_IsSingle(TLMDSpinButtons Parts) {
    int n = 0;
    for (TLMDSingleSpinButton b : SpinButton_Order) n += Parts.Contains(b) ? 1 : 0;
    return n == 1;
}

} // namespace

// ---- life ---------------------------------------------------------------------------------------------------------

TLMDSpinButton::TLMDSpinButton(TComponent* AOwner)
    : TLMDGraphicControl(AOwner), states_bitmap_(std::make_unique<TBitmap>()) {
    SetCtlXP(true);
    SetBounds(Left(), Top(), 20, 20);
}

TLMDSpinButton::~TLMDSpinButton() {
    FreeRegions();
    RemoveTimer();
}

void TLMDSpinButton::DescribeClass(TClassBuilder& p) {
    p.Message(CM_ENABLEDCHANGED, &TLMDSpinButton::CMEnabledChanged);
    p.Message(CM_MOUSELEAVE, &TLMDSpinButton::CMMouseLeave);
}

// ---- settings -----------------------------------------------------------------------------------------------------

void TLMDSpinButton::SetBtns(TLMDSpinButtons Value) {
    if (btns_ == Value) return;
    btns_ = Value;
    Repaint();
}

void TLMDSpinButton::SetSkew(bool Value) {
    if (skew_ == Value) return;
    skew_ = Value;
    if (!ComponentState().Contains(csLoading)) Repaint();
}

void TLMDSpinButton::SetDown(TLMDSpinButtonState Value) {
    if (down_ == Value) return;
    down_ = Value;
    Repaint();
}

bool TLMDSpinButton::SpinButton_Diagonal() {
    return SpinButton_IsPair(btns_) && skew_ && !UseXP();
}

bool TLMDSpinButton::SimpleMode() {
    return SpinButton_IsPair(btns_) && (UseXP() || (style_ == seSpinEdit && !skew_));
}

vcl::TNotifyEvent& TLMDSpinButton::SpinButton_Handler(TLMDSingleSpinButton Part) {
    switch (Part) {
    case sbUp: return OnUpClick;
    case sbDown: return OnDownClick;
    case sbLeft: return OnLeftClick;
    default: return OnRightClick;
    }
}

// ---- mouse --------------------------------------------------------------------------------------------------------

bool TLMDSpinButton::checkRgn(gdi::HRGN Region, TLMDButtonPartState& State, int X, int Y, TShiftState Shift) {
    const TLMDButtonPartState old = State;
    if (!Enabled())
        State = bpsDisabled;
    else if (!Region)
        return false;
    else if (gdi::PtInRegion(Region, X + Left(), Y + Top()))
        State = Shift.Contains(ssLeft) ? bpsPressed : bpsHot;
    else
        State = bpsNormal;
    return State != old;
}

bool TLMDSpinButton::SpinButton_UpdateStates(int X, int Y, TShiftState Shift) {
    bool changed = false;
    for (TLMDSingleSpinButton b : SpinButton_Order)
        if (checkRgn(regions_[b], states_[b], X, Y, Shift)) changed = true;
    return changed;
}

void TLMDSpinButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TLMDGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled()) return;
    pressing_ = true;
    // A press is always a click of the part under it, even when that part still looked pressed.
    for (TLMDSingleSpinButton b : SpinButton_Order) {
        if (states_[b] == bpsPressed) states_[b] = bpsHot;
        if (checkRgn(regions_[b], states_[b], X, Y, Shift) && states_[b] == bpsPressed) {
            if (TNotifyEvent handler = SpinButton_Handler(b)) handler(this);
        }
    }
    AddTimer();
    if (timer_) timer_->SetInterval(repeatInterval_ + 200);
    Paint();
}

void TLMDSpinButton::MouseMove(TShiftState Shift, int X, int Y) {
    TLMDGraphicControl::MouseMove(Shift, X, Y);
    if (SpinButton_UpdateStates(X, Y, Shift)) Paint();
}

void TLMDSpinButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TLMDGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!pressing_) return;
    pressing_ = false;
    // The repeat ends wherever the button is released, and the pressed look goes with it: a part left pressed would
    // take the next press for no change and swallow its click.
    RemoveTimer();
    if (gdi::PtInRect(ClientRect(), gdi::TPoint{X, Y})) down_ = sbUpper;
    SpinButton_UpdateStates(X, Y, Shift - ssLeft);
    Paint();
}

void TLMDSpinButton::MouseLeave() {
    MouseMove(TShiftState{}, -1, -1);
}

// The mouse went from the button straight out of its owner: the owner hears nothing of it, so the button drops its
// hot look itself.
void TLMDSpinButton::CMMouseLeave(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (!pressing_) MouseLeave();
}

void TLMDSpinButton::CMEnabledChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    states_.fill(Enabled() ? bpsNormal : bpsDisabled);
    Paint();
}

// ---- repeat -------------------------------------------------------------------------------------------------------

void TLMDSpinButton::AddTimer() {
    if (timer_) return;
    timer_ = std::make_unique<TLMDTimer>(repeatInterval_ + 200, TNotifyEvent(this, &TLMDSpinButton::TimerExpired), true,
                                         globalTimer_);
}

void TLMDSpinButton::RemoveTimer() {
    if (!timer_) return;
    timer_->SetEnabled(false);
    timer_.reset();
}

void TLMDSpinButton::TimerExpired(TObject*) {
    // The first repeat comes Interval + 200 ms after the press, the others every Interval ms.
    if (timer_) timer_->SetInterval(repeatInterval_);
    if (!MouseCapture()) return;
    static constexpr std::array<TLMDSingleSpinButton, 4> order{sbUp, sbDown, sbRight, sbLeft};
    try {
        for (TLMDSingleSpinButton b : order)
            if (states_[b] == bpsPressed)
                if (TNotifyEvent handler = SpinButton_Handler(b)) handler(this);
    } catch (...) {
        RemoveTimer();
        throw;
    }
}

// ---- painting -----------------------------------------------------------------------------------------------------

void TLMDSpinButton::FreeRegions() {
    for (gdi::HRGN& r : regions_) {
        if (r) gdi::DeleteObject(r);
        r = nullptr;
    }
}

void TLMDSpinButton::SpinButton_MakeRegions() {
    const int w = Width(), h = Height();
    if (SpinButton_IsSingle(btns_)) {
        for (TLMDSingleSpinButton b : SpinButton_Order)
            if (btns_.Contains(b)) regions_[b] = gdi::CreateRectRgn(0, 0, w, h);
    } else if (SpinButton_IsPair(btns_)) {
        if (!SpinButton_Diagonal()) {
            const int half = h / 2 + h % 2;
            regions_[sbUp] = gdi::CreateRectRgn(0, 0, w, half);
            regions_[sbDown] = gdi::CreateRectRgn(0, half, w, h);
        } else {
            const gdi::TPoint up[] = {{0, h}, {w, 0}, {0, 0}};
            const gdi::TPoint down[] = {{0, h}, {w, h}, {w, 0}};
            regions_[sbUp] = gdi::CreatePolygonRgn(up, 3, gdi::ALTERNATE);
            regions_[sbDown] = gdi::CreatePolygonRgn(down, 3, gdi::ALTERNATE);
        }
    }
    for (gdi::HRGN r : regions_)
        if (r) gdi::OffsetRgn(r, Left(), Top());
}

void TLMDSpinButton::CreateStates() {
    FreeRegions();
    int count = 0;
    for (TLMDSingleSpinButton b : SpinButton_Order) count += btns_.Contains(b) ? 1 : 0;
    // The cells are stretched into the parts' boxes: a button of a hostile size gets cells of a sane one.
    cellWidth_ = std::clamp(Width(), 0, SpinButton_MaxCell);
    cellHeight_ = std::clamp(Height(), 0, SpinButton_MaxCell);
    states_bitmap_->SetSize(std::max(count * 4 * cellWidth_, 1), std::max(cellHeight_, 1));
    SpinButton_MakeRegions();
    if (style_ == seSpinScrollBar && UseXP() && SpinButton_DrawThemedArrows()) return;
    if (SimpleMode()) {
        SpinButton_DrawSimple();
        return;
    }
    int k = 0;
    for (TLMDSingleSpinButton b : SpinButton_Order)
        if (btns_.Contains(b)) DrawState(b, k++);
}

// The scroll-bar arrows in the themed look: the theme's arrow button, whose states come in fours (normal, hot,
// pressed, disabled) for up, down, left and right. Each part's four cells as high as the pair's simple look takes or
// as the control. False (nothing drawn) when the theme cannot be had, so that the classic look is drawn instead.
bool TLMDSpinButton::SpinButton_DrawThemedArrows() {
    TWinControl* parent = Parent();
    if (!parent || !OpenThemeData || !DrawThemeBackground || !CloseThemeData) return false;
    HTHEME theme = OpenThemeData(parent->Handle(), "SCROLLBAR");
    if (!theme) return false;
    const int w = cellWidth_, h = SimpleMode() ? cellHeight_ / 2 : cellHeight_;
    states_bitmap_->SetHeight(std::max(h, 1));
    TCanvas* c = states_bitmap_->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect({0, 0, states_bitmap_->Width(), states_bitmap_->Height()});
    int k = 0;
    for (TLMDSingleSpinButton b : SpinButton_Order) {
        if (!btns_.Contains(b)) continue;
        for (int s = bpsNormal; s <= bpsDisabled; ++s) {
            const int x = (4 * k + s) * w;
            const gdi::TRect r{x, 0, x + w, h};
            DrawThemeBackground(theme, c->Handle(), 1, 4 * static_cast<int>(b) + s + 1, &r, nullptr);
        }
        ++k;
    }
    CloseThemeData(theme);
    return true;
}

// The pair in the simple look: up cells in the left half of the strip, down cells in the right half, each half as
// high as the control.
void TLMDSpinButton::SpinButton_DrawSimple() {
    const int w = cellWidth_, h = cellHeight_ / 2;
    states_bitmap_->SetHeight(std::max(h, 1));
    TCanvas* c = states_bitmap_->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect({0, 0, states_bitmap_->Width(), states_bitmap_->Height()});
    for (int part = 0; part < 2; ++part) {
        for (int s = bpsNormal; s <= bpsDisabled; ++s) {
            const int x = (4 * part + s) * w;
            gdi::TRect r{x, 0, x + w, h};
            if (s == bpsPressed) {
                gdi::DrawEdge(c->Handle(), &r, gdi::BDR_SUNKENOUTER, gdi::BF_RECT);
                gdi::DrawEdge(c->Handle(), &r, gdi::BDR_SUNKENINNER, gdi::BF_LEFT | gdi::BF_TOP);
            } else {
                gdi::DrawEdge(c->Handle(), &r, gdi::BDR_RAISEDOUTER, gdi::BF_RECT | gdi::BF_SOFT | gdi::BF_ADJUST);
                gdi::DrawEdge(c->Handle(), &r, gdi::BDR_RAISEDINNER, gdi::BF_RIGHT | gdi::BF_BOTTOM);
            }
            const int ax = x + w / 2 - 1 - part;
            const int ay = h / 2 - 2;
            const gdi::TColor colour = s == bpsHot ? hotColor_ : gdi::clBlack;
            LMDDrawTriangle(c, ax, ay, 3, colour, part == 1, s != bpsDisabled);
        }
    }
}

void TLMDSpinButton::DrawState(TLMDSingleSpinButton Part, int Cell) {
    const int W = cellWidth_, H = cellHeight_;
    TBitmap bmp;
    bmp.SetSize(std::max(W, 1), std::max(H, 1));
    TCanvas* c = bmp.Canvas();
    const bool pair = SpinButton_IsPair(btns_);
    for (int s = bpsNormal; s <= bpsDisabled; ++s) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect({0, 0, W, H});
        // 1. the frame
        gdi::TRect R = style_ == seSpinScrollBar ? gdi::TRect{0, 0, W, H - 1} : gdi::TRect{0, 0, W - 1, H - 1};
        const gdi::TRect outer = R;
        gdi::TRect framed = R;
        LMDDrawStdFrame(c, framed, s == bpsPressed ? lsLowered : frameStyle_, 0);
        R = outer;
        const double dw = R.Width(), dh = R.Height();
        // 2. the arrow colour
        const gdi::TColor colour = s == bpsHot ? hotColor_ : s == bpsDisabled ? gdi::RGB(128, 128, 128) : gdi::clBlack;
        const bool enabled = s != bpsDisabled;
        // 3. the arrow of the part
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetWidth(1);
        if (pair && skew_) {
            if (Part == sbUp) {
                LMDDrawTriangle(c, SpinButton_Nearest(dw / 4 - 2) + R.Left, SpinButton_Nearest(dh / 4 - 2) + R.Top, 3,
                                colour, false, enabled);
                if (s == bpsPressed) {
                    c->Pen()->SetColor(gdi::RGB(128, 128, 128));
                    c->MoveTo(R.Right - 1, R.Top);
                    c->LineTo(R.Left, R.Bottom - 1);
                }
                c->Pen()->SetColor(s == bpsPressed ? gdi::clWhite : gdi::RGB(192, 192, 192));
                c->MoveTo(R.Right - 1, R.Top);
                c->LineTo(R.Left - 1, R.Bottom);
            } else {
                LMDDrawTriangle(c, SpinButton_Nearest(3 * dw / 4 - 2) + R.Left,
                                SpinButton_Nearest(3 * dh / 4 - 2) + R.Top, 3, colour, true, enabled);
                c->Pen()->SetColor(s == bpsPressed ? gdi::RGB(128, 128, 128) : gdi::clWhite);
                c->MoveTo(R.Right, R.Top - 1);
                c->LineTo(R.Left - 1, R.Bottom);
                if (s == bpsPressed) {
                    c->Pen()->SetColor(gdi::RGB(192, 192, 192));
                    c->MoveTo(R.Right, R.Top);
                    c->LineTo(R.Left, R.Bottom);
                }
            }
        } else if (!pair) {
            switch (Part) {
            case sbUp:
                LMDDrawTriangle(c, SpinButton_Nearest(dw / 2 - 2) + R.Left, SpinButton_Nearest(dh / 2 - 2) + R.Top, 3,
                                colour, false, enabled);
                break;
            case sbDown:
                LMDDrawTriangle(c, SpinButton_Nearest(dw / 2 - 3) + R.Left, SpinButton_Nearest(dh / 2 - 2) + R.Top, 3,
                                colour, true, enabled);
                break;
            case sbLeft:
            case sbRight: {
                const int y = SpinButton_Nearest(dh / 2 - 1) + R.Top;
                const int x =
                    Part == sbLeft ? SpinButton_Nearest(dw / 2 - 2) + R.Left : SpinButton_Nearest(dw / 2) + R.Left;
                const int d = Part == sbLeft ? 2 : -2;
                const gdi::TPoint pts[] = {{x, y}, {x + d, y - 2}, {x + d, y + 2}, {x, y}};
                c->Pen()->SetColor(colour);
                c->Brush()->SetColor(colour);
                c->Polyline(pts);
                c->FloodFill(x + d / 2, y, colour, fsBorder);
                break;
            }
            }
        }
        // 4. into the strip
        const int x = (s + 4 * Cell) * W;
        states_bitmap_->Canvas()->CopyRect({x, 0, x + W, H}, c, {0, 0, W, H});
    }
}

void TLMDSpinButton::Paint() {
    TWinControl* parent = Parent();
    if (!parent || !parent->Showing()) return;
    if (parent->ComponentState() * TComponentState{csLoading, csReading, csDestroying} != TComponentState{}) return;
    if (ComponentState().Contains(csDestroying)) return;
    if (!Enabled() && !ComponentState().Contains(csDesigning)) pressing_ = false;
    CreateStates();
    const bool simple = SimpleMode();
    int k = 0;
    for (TLMDSingleSpinButton b : SpinButton_Order) {
        if (!btns_.Contains(b)) continue;
        const int cell = 4 * k++ + states_[b];
        if (!regions_[b]) continue;
        gdi::TRect box{};
        gdi::GetRgnBox(regions_[b], &box);
        box = gdi::TRect{box.Left - Left(), box.Top - Top(), box.Right - Left(), box.Bottom - Top()};
        if (simple) {
            const int h = cellHeight_ / 2;
            const int x = (b == sbUp ? states_[b] : 4 + states_[b]) * cellWidth_;
            Canvas()->CopyRect(box, states_bitmap_->Canvas(), {x, 0, x + cellWidth_, h});
            continue;
        }
        // The two triangles of the diagonal pair each take the whole cell. Their regions' boxes can be a pixel short
        // of the control (the upper one ends before the last row and column), and a cell stretched into such a box
        // would lose a row and a column of its frame, arrow and diagonal.
        if (SpinButton_Diagonal()) box = {0, 0, Width(), Height()};
        TBitmap cellBmp;
        cellBmp.SetSize(std::max(cellWidth_, 1), std::max(cellHeight_, 1));
        const int x = cell * cellWidth_;
        cellBmp.Canvas()->CopyRect({0, 0, cellWidth_, cellHeight_}, states_bitmap_->Canvas(),
                                   {x, 0, x + cellWidth_, cellHeight_});
        // The part's region clips the stretched cell; the clip the canvas had (the control, the paint) stays.
        const gdi::HDC dc = Canvas()->Handle();
        const int saved = gdi::SaveDC(dc);
        gdi::ExtSelectClipRgn(dc, regions_[b], gdi::RGN_AND);
        Canvas()->StretchDraw(box, &cellBmp);
        gdi::RestoreDC(dc, saved);
    }
}
