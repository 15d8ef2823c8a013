// The framework's panels, bevels, splitters and images: TPanel (a container with raised or lowered bevels and a
// centred caption), TBevel (a frame or a line in the classic 3-D colours), TSplitter (a bar the user drags to size
// the control aligned beside it) and TImage (a picture, BMP or JPEG, placed, centred or stretched).
//
// Not here: the standard controls (StdCtrls.h), glyph buttons (Buttons.h).
//
// Sources: ExtCtrls_Shape.cpp (the shape control).
#pragma once

#include "platform/vcl/Controls.h"

#include <algorithm>
#include <memory>

namespace vcl {

VCL_ENUM(TBevelStyle, bsLowered, bsRaised)
VCL_ENUM(TBevelShape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer)
VCL_ENUM(TResizeStyle, rsNone, rsLine, rsUpdate, rsPattern)

using TSplitterCanResizeEvent = TEvent<void(TObject* Sender, int& NewSize, bool& Accept)>;

// Draws Width one-pixel rings inside Rect, the top and left sides in TopColor, the bottom and right sides in
// BottomColor, and leaves Rect inside them.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);

// ---- panel ---------------------------------------------------------------------------------------------------------

class TCustomPanel : public TCustomControl {
    VCL_CLASS(TCustomPanel, TCustomControl)
public:
    explicit TCustomPanel(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    TPanelBevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(TPanelBevel Value);
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel Value);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int Value);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    bool FullRepaint() const { return fullRepaint_; }
    void SetFullRepaint(bool Value) { fullRepaint_ = Value; }
    bool Locked() const { return locked_; }
    void SetLocked(bool Value) { locked_ = Value; }

protected:
    void AdjustClientRect(TRect& Rect) override;
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void CMTextChanged(TMessage& Message);
    void CMCtl3DChanged(TMessage& Message);
    void WMWindowPosChanged(TMessage& Message);

private:
    void BevelChanged();
    TAlignment alignment_ = taCenter;
    TPanelBevel bevelInner_ = TPanelBevel::bvNone;
    TPanelBevel bevelOuter_ = TPanelBevel::bvRaised;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    TBorderStyle borderStyle_ = bsNone;
    bool fullRepaint_ = true;
    bool locked_ = false;
};

class TPanel : public TCustomPanel {
    VCL_CLASS(TPanel, TCustomPanel)
public:
    using TCustomPanel::TCustomPanel;
    static void DescribeClass(TClassBuilder& p);
};

// ---- bevel ---------------------------------------------------------------------------------------------------------

class TBevel : public TGraphicControl {
    VCL_CLASS(TBevel, TGraphicControl)
public:
    explicit TBevel(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape Value);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle Value);

protected:
    void Paint() override;

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

// ---- splitter ------------------------------------------------------------------------------------------------------

// A bar aligned to a side of its parent. Dragging it sizes the control aligned to the same side just before it (for
// alLeft, the one whose right edge touches the splitter): never below MinSize (with AutoSnap, dragging below snaps
// the control to nothing), never so far that the rest of the parent keeps less than MinSize. While dragging,
// rsPattern and rsLine show where the bar would go (inverted, so that drawing it again removes it), rsUpdate sizes
// the control as the mouse moves. OnCanResize may refuse or change a size; OnMoved follows the change.
class TSplitter : public TGraphicControl {
    VCL_CLASS(TSplitter, TGraphicControl)
public:
    explicit TSplitter(TComponent* AOwner);
    ~TSplitter() override;
    static void DescribeClass(TClassBuilder& p);

    bool AutoSnap() const { return autoSnap_; }
    void SetAutoSnap(bool Value) { autoSnap_ = Value; }
    bool Beveled() const { return beveled_; }
    void SetBeveled(bool Value);
    int MinSize() const { return minSize_; }
    void SetMinSize(int Value) { minSize_ = std::max(1, Value); }
    TResizeStyle ResizeStyle() const { return resizeStyle_; }
    void SetResizeStyle(TResizeStyle Value) { resizeStyle_ = Value; }

    TSplitterCanResizeEvent OnCanResize;
    TNotifyEvent OnMoved;
    TNotifyEvent OnPaint;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void WMCancelMode(TMessage& Message);

private:
    TControl* FindSizedControl();
    bool Horizontal() const; // a bar across the parent (alTop, alBottom): it moves up and down
    int MaxSize();
    // The control's size for a pointer at client point (X, Y); false when the resize is refused.
    bool NewSizeAt(int X, int Y, int& Size);
    void DrawLine();
    void ApplySize(TControl* Sized, int Size);
    void StopDragging();

    bool autoSnap_ = true;
    bool beveled_ = false;
    int minSize_ = 30;
    TResizeStyle resizeStyle_ = rsPattern;
    TControl* control_ = nullptr; // the control being sized while dragging
    TPoint downPos_;
    int oldSize_ = 0;
    int newSize_ = 0;
    int maxSize_ = 0;
    bool lineVisible_ = false;
    int lineAt_ = 0; // where the shown line is, in the parent's client coordinates (left or top edge)
};

// ---- image ---------------------------------------------------------------------------------------------------------

// A picture at the top-left corner, centred (Center) or stretched to the control (Stretch). AutoSize fits the
// control to the picture. An image that covers the whole control is opaque: the parent paints nothing beneath it.
class TImage : public TGraphicControl {
    VCL_CLASS(TImage, TGraphicControl)
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;
    static void DescribeClass(TClassBuilder& p);

    TPicture* Picture() const { return picture_.get(); }
    void SetPicture(TPicture* Value) { picture_->Assign(Value); }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    bool Center() const { return center_; }
    void SetCenter(bool Value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool Value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    // The picture's bitmap canvas (an empty picture becomes a bitmap of the control's size); EInvalidOperation
    // "Can only modify an image if it contains a bitmap" for another kind of picture.
    TCanvas* Canvas();
    // Where the picture is drawn, in client coordinates.
    TRect DestRect();

protected:
    void Paint() override;

private:
    void PictureChanged();
    std::unique_ptr<TPicture> picture_;
    bool autoSize_ = false;
    bool center_ = false;
    bool stretch_ = false;
    bool transparent_ = false;
};

// ---- shape ---------------------------------------------------------------------------------------------------------

VCL_ENUM(TShapeType, stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle)

// A rectangle, square, rounded one, ellipse or circle drawn with its Pen and filled with its Brush; the square and
// circle kinds stand centred in the control at the smaller of its sides. A change of the pen or brush repaints it.
class TShape : public TGraphicControl {
    VCL_CLASS(TShape, TGraphicControl)
public:
    explicit TShape(TComponent* AOwner);
    ~TShape() override;
    static void DescribeClass(TClassBuilder& p);

    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType Value);
    TPen* Pen() const { return pen_.get(); }
    void SetPen(TPen* Value) { pen_->Assign(Value); }
    TBrush* Brush() const { return brush_.get(); }
    void SetBrush(TBrush* Value) { brush_->Assign(Value); }
    void StyleChanged(TObject* Sender);

protected:
    void Paint() override;

private:
    TShapeType shape_ = stRectangle;
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
};

} // namespace vcl
