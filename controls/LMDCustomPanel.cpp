// TLMDCustomPanel (LMDCustomPanel.h).
#include "controls/LMDCustomPanel.h"

#include "controls/LMDBitmapEffectObject.h"
#include "platform/vcl/Cursors.h"
#include "platform/wm/Messages.h"

using namespace vcl;

// Gives the panel a background by copying the area it covers from the picture behind it.
// BackBitmap supplies the picture and BackMapPoint turns client points into picture points;
// BackDrawArea uses both, and runs the area through the background effect when that is on and not
// passed on. Resizing drops the effect's buffer, and moving can refresh the background.
TLMDCustomPanel::TLMDCustomPanel(TComponent* AOwner) : TLMDCustomControl(AOwner) {
    SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks, csReplicatable});
    SetColor(gdi::clBtnFace);
}

void TLMDCustomPanel::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_SIZE, &TLMDCustomPanel::WMSize);
    p.Message(wm::WM_MOVE, &TLMDCustomPanel::WMMove);
}

// Color is published here and not by the base so that its default matches the clBtnFace set in the
// constructor; the two must change together.
void TLMDCustomPanel::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    for (std::string_view name : Names) {
        if (name == "Locked")
            p.Prop("Locked", &TLMDCustomPanel::Locked).Default(false);
        else if (name == "Color")
            p.Prop("Color", &TControl::Color, &TControl::SetColor)
                .Default(gdi::clBtnFace)
                .Stored(&TControl::IsColorStored)
                .Idents(ColorIdents());
        else
            TLMDCustomControl::Publish(p, {name});
    }
}

void TLMDCustomPanel::WMSize(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // The buffered effect result was made for the old size.
    GetBackFX()->DestroyBuffer();
}

void TLMDCustomPanel::WMMove(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // After a move the panel lies over another part of the picture.
    if (CheckOptimized()) BackUpdate();
}

bool TLMDCustomPanel::BackBitmapCheck() {
    return LMDBackBitmapCheck(this);
}

// The format is changed on the very bitmap the base returns, not on a copy.
TBitmap* TLMDCustomPanel::BackBitmap() {
    TBitmap* back = TLMDCustomControl::BackBitmap();
    if (back && BackBitmapCheck() && GetBackFX()->Enabled()) back->SetPixelFormat(pf24bit);
    return back;
}

gdi::TPoint TLMDCustomPanel::BackMapPoint(const gdi::TPoint& Point) {
    if (!BackBitmapCheck()) return Point;
    gdi::TPoint p = LMDBackMapPoint(this, Point);
    // Division toward zero, as the border is taken to be as wide on both sides.
    if (Width() != ClientWidth()) p.X += (Width() - ClientWidth()) / 2;
    if (Height() != ClientHeight()) p.Y += (Height() - ClientHeight()) / 2;
    return p;
}

bool TLMDCustomPanel::BackDrawArea(TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, uint16_t) {
    const TComponentState s = ComponentState();
    if (s.Contains(csLoading) || s.Contains(csDestroying)) return false;
    TBitmap* back = BackBitmap();
    if (!back) return false;
    const gdi::TPoint origin = BackMapPoint({0, 0});
    const gdi::TRect area = gdi::Bounds(origin.X, origin.Y, ClientWidth(), ClientHeight());
    gdi::TRect source = Rect;
    // From here source is in picture coordinates: with origin (10, 20) and Point (0, 0), a Rect
    // from (5, 5) to (15, 15) reads from (15, 25) to (25, 35).
    gdi::OffsetRect(source, Point.X + origin.X, Point.Y + origin.Y);
    TLMDBitmapEffectObject* fx = GetBackFX();
    if (fx->Enabled() && !PassBackFX()) {
        // The effect works on the panel's area of the picture (or gives its cached result); the part asked for is
        // taken from that.
        gdi::OffsetRect(source, -origin.X, -origin.Y);
        // The work bitmap starts at the panel's own corner, so the origin just added to source had
        // to come off again.
        TBitmap work(area.Width() + 2, area.Height() + 2, pf24bit);
        fx->DrawCutRect2(back, area, &work, {0, 0, area.Width(), area.Height()});
        Canvas->CopyRect(Rect, work.Canvas(), source);
    } else {
        Canvas->CopyRect(Rect, back->Canvas(), source);
    }
    return true;
}
