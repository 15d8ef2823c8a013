// The shape control (TShape, ExtCtrls.h): a rectangle, rounded rectangle or ellipse in its pen and brush.
#include "platform/vcl/ExtCtrls.h"

#include <algorithm>

namespace vcl {

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>()) {
    // csReplicatable is added to the style set by the base constructor, so the flags already in it
    // stay.
    SetControlStyle(ControlStyle() + csReplicatable);
    SetBounds(Left(), Top(), 65, 65);
    // SetPen and SetBrush assign into these two objects and leave the objects themselves in place,
    // so the handlers hooked here go on serving.
    pen_->OnChange = TNotifyEvent(this, &TShape::StyleChanged);
    brush_->OnChange = TNotifyEvent(this, &TShape::StyleChanged);
}

TShape::~TShape() = default;

void TShape::StyleChanged(TObject* /*Sender*/) {
    Invalidate();
}

void TShape::SetShape(TShapeType Value) {
    if (Value == shape_) return;
    shape_ = Value;
    Invalidate();
}

void TShape::Paint() {
    TCanvas* c = Canvas();
    c->SetPen(pen_.get());
    c->SetBrush(brush_.get());
    // The pen's middle runs on the control's edge less half its width, so a wide pen stays inside.
    const int penWidth = pen_->Width();
    // A 65-pixel control with a pen of 1 gives x = 0, w = 65; a pen of 3 gives x = 1, w = 63, so
    // the right edge is passed as 64. A pen of 0 would give w = 66, hence the step back to 65
    // below.
    int x = penWidth / 2, y = x;
    int w = Width() - penWidth + 1, h = Height() - penWidth + 1;
    if (penWidth == 0) {
        --w;
        --h;
    }
    // In a 65 by 41 control with a pen of 1, side is 41 and a circle moves to x = 12. RoundRect
    // takes its corner size from side too, so both directions round alike.
    const int side = std::min(w, h);
    if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
        x += (w - side) / 2;
        y += (h - side) / 2;
        w = h = side;
    }
    switch (shape_) {
    case stRectangle:
    case stSquare: c->Rectangle(x, y, x + w, y + h); break;
    case stRoundRect:
    case stRoundSquare: c->RoundRect(x, y, x + w, y + h, side / 4, side / 4); break;
    case stEllipse:
    case stCircle: c->Ellipse(x, y, x + w, y + h); break;
    }
}

void TShape::DescribeClass(TClassBuilder& p) {
    Publish(p, {"Align", "Anchors"});
    p.Prop("Brush", &TShape::Brush, &TShape::SetBrush);
    Publish(p, {"DragCursor", "DragKind", "DragMode", "Enabled", "Constraints", "ParentShowHint"});
    p.Prop("Pen", &TShape::Pen, &TShape::SetPen);
    // Has to match the initial value of shape_ in the header; change the two together.
    p.Prop("Shape", &TShape::Shape, &TShape::SetShape).Default(stRectangle);
    Publish(p, {"ShowHint", "Visible", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnMouseDown", "OnMouseMove",
                "OnMouseUp", "OnStartDrag"});
}

} // namespace vcl
