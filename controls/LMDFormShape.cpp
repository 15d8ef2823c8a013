// The form shape: re-shaping on size changes, background painting, dragging by the client area and the background
// offered to transparent controls. The shapes themselves are LMDRegion.cpp's.
#include "controls/LMDFormShape.h"

#include "controls/LMDBase.h"
#include "controls/LMDBmp.h"
#include "controls/LMDCustomImageList.h"
#include "controls/LMDFillObject.h"
#include "platform/gdi/Dc.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Window.h"

using gdi::TRect;

namespace {

// The frame size (x, y) and caption height of a form of this border style.
struct FormShape_Metrics {
    // fx and fy are for one side, so a form's width contains 2 * fx; the caption height c counts
    // once.
    int fx = 0, fy = 0, c = 0;
};

FormShape_Metrics FormShape_MetricsOf(vcl::TFormBorderStyle Style, bool Designing) {
    FormShape_Metrics m;
    if (Style == vcl::bsSizeable || Style == vcl::bsSizeToolWin) {
        m.fx = gdi::GetSystemMetrics(gdi::SM_CXFRAME);
        m.fy = gdi::GetSystemMetrics(gdi::SM_CYFRAME);
    } else {
        m.fx = m.fy = gdi::GetSystemMetrics(gdi::SM_CXDLGFRAME);
    }
    switch (Style) {
    case vcl::bsSingle:
    case vcl::bsSizeable:
    case vcl::bsDialog: m.c = gdi::GetSystemMetrics(gdi::SM_CYCAPTION); break;
    case vcl::bsToolWindow:
    case vcl::bsSizeToolWin: m.c = gdi::GetSystemMetrics(gdi::SM_CYSMCAPTION); break;
    case vcl::bsNone: m.c = 0; break;
    }
    // A borderless form has no frame at run time. While designing it keeps the dialog frame's
    // size, and only its caption is 0.
    if (Style == vcl::bsNone && !Designing) m.fx = m.fy = 0;
    return m;
}

void FormShape_Combine(gdi::Region& A, const gdi::Region& B, int Op) {
    // The result is built in a separate region, as A is itself one of the sources.
    gdi::Region r;
    r.Combine(A, B, Op);
    A = r;
}

} // namespace

TLMDFormShape::TLMDFormShape(vcl::TComponent* AOwner)
    : TLMDWndProcComponent(AOwner), region_(new TLMDBorderRegion), fill_(new TLMDFillObject),
      work_(std::make_unique<vcl::TBitmap>()), images_(*this) {
    // The check for a second shape on the same owner is made while designing; at run time none is
    // made.
    if (ComponentState().Contains(vcl::csDesigning) && LMDCheckForSameClass(AOwner, ClassType(), false))
        throw LMDEOneInstError(ClassName(), 0);
    auto change = [this](vcl::TObject* Sender) { GetChange(Sender); };
    region_->OnChange = change;
    region_->SetOwnerWindow(dynamic_cast<vcl::TWinControl*>(AOwner));
    // Set before OnChange is attached, so the constructor raises no change for it.
    fill_->SetFillStyle(sfNone);
    fill_->OnChange = change;
    images_.OnChange = change;
}

TLMDFormShape::~TLMDFormShape() {
    // The handlers are detached first, since SetList(nullptr) could otherwise report a change and
    // reshape the form from the destructor.
    images_.OnChange = nullptr;
    images_.SetList(nullptr);
    fill_->OnChange = nullptr;
    region_->OnChange = nullptr;
}

void TLMDFormShape::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("Region", &TLMDFormShape::Region, &TLMDFormShape::SetRegion);
    // The numbers are positions in flags_: 0 is read by ReRegion for the caption, 1 by the hit
    // test, 2 by the painting and the background methods.
    p.Prop("ShowFormCaption", &TLMDFormShape::GetBoolean, &TLMDFormShape::SetBoolean, 0).Default(true);
    p.Prop("FormDragable", &TLMDFormShape::GetBoolean, &TLMDFormShape::SetBoolean, 1).Default(true);
    p.Prop("UseRgnBitmap", &TLMDFormShape::GetBoolean, &TLMDFormShape::SetBoolean, 2).Default(true);
    p.Prop("FillObject", &TLMDFormShape::FillObject, &TLMDFormShape::SetFillObject);
    p.Prop("ImageList", &TLMDFormShape::ImageList, &TLMDFormShape::SetImageList)
        .Stored(&TLMDFormShape::ImageListStored);
    p.Prop("ListIndex", &TLMDFormShape::GetInteger, &TLMDFormShape::SetInteger, 0).Default(0);
    p.Prop("ImageIndex", &TLMDFormShape::GetInteger, &TLMDFormShape::SetInteger, 1).Default(0);
}

void TLMDFormShape::DefineProperties(vcl::TFiler& Filer) {
    TLMDWndProcComponent::DefineProperties(Filer);
    images_.DefineProperties(Filer);
}

void TLMDFormShape::SetFillObject(TLMDFillObject* Value) {
    // The values are copied and the shape's own fill object stays, with its OnChange handler.
    fill_->Assign(Value);
}

void TLMDFormShape::SetBoolean(int Index, bool Value) {
    if (Index < 0 || Index > 2 || flags_[Index] == Value) return;
    flags_[Index] = Value;
    ReRegion();
}

void TLMDFormShape::SetInteger(int Index, int Value) {
    // The numbering is reversed on the way: property index 0, ListIndex, is passed on as 1, and
    // ImageIndex as 0.
    images_.SetIndex(Index == 0 ? 1 : 0, Value);
}

void TLMDFormShape::GetChange(vcl::TObject* Sender) {
    TLMDWndProcComponent::GetChange(Sender);
    // While loading, the parts arrive one by one and Loaded shapes the form once at the end; while
    // destroying, the form may be going too.
    if (ComponentState().Contains(vcl::csLoading) || ComponentState().Contains(vcl::csDestroying)) return;
    ReRegion();
    if (vcl::TCustomForm* form = FormShape_Form(); form && form->HandleAllocated())
        wm::InvalidateRect(form->Handle(), nullptr, true);
}

vcl::TCustomForm* TLMDFormShape::FormShape_Form() const {
    // Null when the owner is no form, which callers have to test.
    return dynamic_cast<vcl::TCustomForm*>(Owner());
}

bool TLMDFormShape::FormShape_Designing() const {
    return ComponentState().Contains(vcl::csDesigning);
}

void TLMDFormShape::Loaded() {
    // The inherited call must come first: it ends the loading state, during which ReRegion returns
    // without doing anything.
    TLMDWndProcComponent::Loaded();
    if (Enabled()) ReRegion();
}

void TLMDFormShape::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    TLMDWndProcComponent::Notification(AComponent, Operation);
    // Lets the image link drop a list that is being freed elsewhere.
    if (Operation == vcl::opRemove) images_.Removed(AComponent);
}

void TLMDFormShape::ReRegion() {
    // reshaping_ stops a loop: SetBounds below sends WM_SIZE, whose handler calls ReRegion again.
    if (ComponentState().Contains(vcl::csLoading) || reshaping_) return;
    vcl::TCustomForm* form = FormShape_Form();
    // Without a window there is nothing to shape, and none is created just for this.
    if (!form || !form->HandleAllocated()) return;
    const wm::HWND h = form->Handle();
    // 1. Minimized or not; the frame and caption of the border style.
    const bool minimized = (wm::GetWindowLong(h, wm::GWL_STYLE) & wm::WS_MINIMIZE) != 0;
    reshaping_ = true;
    const FormShape_Metrics m = FormShape_MetricsOf(form->BorderStyle(), FormShape_Designing());
    const TLMDRgnShadow& shadow = *region_->Shadow();
    const int depth = shadow.Style() != hssNone ? shadow.Depth() : 0;
    // 2. A bitmap shape sizes the form to its bitmap (with the shadow, when there is one).
    vcl::TBitmap* mask = region_->Mask()->BorderBmp();
    // With a mask of 200 x 100, a shadow depth of 4, a frame of 4 and a caption of 20, the form
    // becomes 212 x 132: 200 + 4 + 8 and 100 + 8 + 20 + 4.
    if (!minimized && region_->Shape() == rsBitmap && !mask->Empty())
        form->SetBounds(form->Left(), form->Top(), mask->Width() + depth + 2 * m.fx,
                        mask->Height() + 2 * m.fy + m.c + depth);
    // 3. The client rectangle, grown by 1.
    const int fw = form->Width(), fh = form->Height();
    // Read after SetBounds, so the sizes are the new ones. These are client coordinates: a form of
    // 212 x 132 with frame 4 and caption 20 gives {-1, -1, 205, 105}.
    const TRect r{-1, -1, fw - 2 * m.fx + 1, fh - 2 * m.fy - m.c + 1};
    // The top strip in window coordinates, across the full width: the upper frame and the caption,
    // {0, 0, 212, 24} in the same example.
    const gdi::Region band(TRect{0, 0, fw, m.c + m.fy});
    std::unique_ptr<gdi::Region> result;
    if (minimized) {
        // 4. Only the caption.
        region_->CreateSpecialRectRgn({0, 0, fw, m.c + m.fy});
        result = std::make_unique<gdi::Region>(*region_->NewRegion());
    } else {
        // 5. The shape in window coordinates, its shadow, and the caption band kept or cut.
        borderRect_ = r;
        region_->CreateRegion(r);
        if (gdi::HRGN made = region_->NewRegion()) {
            // A copy, because the moves and combinations below must not alter the region that
            // region_ keeps.
            result = std::make_unique<gdi::Region>(*made);
            // From client to window coordinates, which SetWindowRgn expects: right by the frame,
            // down by frame and caption.
            result->Offset(m.fx, m.c + m.fy);
            if (depth) {
                // The shadow area is the same shape moved right and down by the depth, joined to
                // the original. This makes room for the shadow that PaintRegionShape draws.
                gdi::Region moved = *result;
                moved.Offset(depth, depth);
                FormShape_Combine(*result, moved, gdi::RGN_OR);
            }
            // A borderless form at run time has an empty band, so cutting it off changes nothing
            // there.
            const bool keepCaption = (flags_[0] && form->BorderStyle() != vcl::bsNone) || FormShape_Designing();
            FormShape_Combine(*result, band, keepCaption ? gdi::RGN_OR : gdi::RGN_DIFF);
        }
    }
    // 6. The window takes it; a shape without data (no region) leaves the window its rectangle.
    if (!FormShape_Designing()) {
        wm::SetWindowRgn(h, nullptr, false);
        saved_.reset();
        if (result) {
            // The window owns the region handed to SetWindowRgn, so the component keeps a copy of
            // its own and passes another one.
            saved_ = std::make_unique<gdi::Region>(*result);
            wm::SetWindowRgn(h, new gdi::Region(*result), true);
        }
    }
    // 7.
    captionHeight_ = m.c;
    reshaping_ = false;
}

void TLMDFormShape::SetRegionShape(gdi::HRGN Rgn) {
    region_->SetUserRgn(Rgn);
    ReRegion();
}

void TLMDFormShape::SetPolygonShape(const gdi::TPoint* Points, int Count) {
    region_->SetUserPolygonRgn(Points, Count);
    ReRegion();
}

void TLMDFormShape::SetBitmapShape(vcl::TBitmap* Bitmap, gdi::TColor Color) {
    if (!Bitmap || Bitmap->Empty()) return;
    // Switched off while the shape is exchanged and on again before the new region is set, so the
    // form is not shaped from a half-made state.
    SetEnabled(false);
    std::unique_ptr<gdi::Region> colour(LMDBmpCreateRgn(Bitmap, Color));
    // The shape starts as the bitmap's rectangle less one pixel on each side, {1, 1, 99, 49} for
    // 100 x 50. The pixels of Color are then cut out; without such a region the rectangle stays.
    gdi::Region shape(TRect{1, 1, Bitmap->Width() - 1, Bitmap->Height() - 1});
    if (colour) FormShape_Combine(shape, *colour, gdi::RGN_DIFF);
    if (region_->Shape() != rsUserRegion) {
        // Changing the shape kind would raise a change and reshape the form from the previous user
        // region, so the handler is off until the new region is ready to follow.
        region_->OnChange = nullptr;
        region_->SetShape(rsUserRegion);
        region_->OnChange = [this](vcl::TObject* Sender) { GetChange(Sender); };
    }
    SetEnabled(true);
    SetRegionShape(&shape);
    if (ValidOwner()) {
        // Painted at once on the form's own canvas; the invalidation then has the controls redrawn
        // over it.
        PaintBorder(nullptr);
        if (vcl::TCustomForm* form = FormShape_Form()) form->Invalidate();
    }
}

void TLMDFormShape::PaintBorder(gdi::HDC DC) {
    vcl::TCustomForm* form = FormShape_Form();
    if (!form) return;
    vcl::TCanvas own;
    vcl::TCanvas* canvas = form->Canvas();
    // A given DC is wrapped in a temporary canvas. It belongs to the caller, so it is taken off
    // again at the end, before that canvas is destroyed.
    if (DC) {
        own.SetHandle(DC);
        canvas = &own;
    }
    const TRect r{0, 0, form->ClientWidth(), form->ClientHeight()};
    // The mask comes before the fill. BackBitmap chooses in the same order, or transparent
    // controls would show another picture than the form.
    if (flags_[2] && region_->Shape() == rsBitmap) {
        // 1. The mask: outlined at design time, drawn at run time.
        if (FormShape_Designing()) {
            if (!region_->Mask()->RegionData().empty()) {
                std::unique_ptr<gdi::Region> data(gdi::ExtCreateRegion(region_->Mask()->RegionData()));
                if (data) {
                    const TRect clip = canvas->ClipRect();
                    data->Offset(0, -clip.Top);
                    gdi::FrameRgn(canvas->Handle(), data.get(), canvas->Brush()->Handle(), 1, 1);
                }
            }
        } else {
            canvas->Draw(0, 0, region_->Mask()->BorderBmp());
        }
    } else if (fill_->Style() != sfNone) {
        // 2. The fill, painted into the work bitmap first.
        work_->SetSize(r.Width(), r.Height());
        if (fill_->Style() == sfBitmapList && !images_.Empty()) {
            vcl::TBitmap picture;
            // Fetched at each painting, so a changed list or index shows with the next one.
            images_.List()->GetBitmapItem(images_.ListIndex(), images_.ImageIndex(), &picture);
            fill_->SetListBitmap(&picture);
        }
        fill_->FillCanvas(work_->Canvas(), r, gdi::clWhite);
        if (!FormShape_Designing()) canvas->Draw(0, 0, work_.get());
    }
    // 3. The shape's border and shadow.
    region_->PaintRegionShape(canvas, r);
    if (DC) own.SetHandle(nullptr);
}

void TLMDFormShape::WndProc(wm::TMessage& Message) {
    switch (Message.Msg) {
    case wm::WM_SIZE: {
        // The form has to take its new size first, since ReRegion computes from its width and
        // height. BackUpdate follows last, when the shape is settled.
        TLMDWndProcComponent::WndProc(Message);
        ReRegion();
        if (vcl::TCustomForm* form = FormShape_Form(); form && form->HandleAllocated())
            wm::InvalidateRect(form->Handle(), nullptr, true);
        BackUpdate();
        break;
    }
    case wm::WM_ERASEBKGND:
        // The usual erasing is left out when a fill or a bitmap shape paints the area anyway,
        // which avoids flicker.
        if (fill_->Style() == sfNone && region_->Shape() != rsBitmap) TLMDWndProcComponent::WndProc(Message);
        PaintBorder(reinterpret_cast<gdi::HDC>(Message.WParam));
        // Nonzero tells Windows that the background is erased.
        Message.Result = 1;
        break;
    case wm::WM_NCHITTEST: {
        TLMDWndProcComponent::WndProc(Message);
        vcl::TCustomForm* form = FormShape_Form();
        // A client point reported as caption makes Windows drag the form. With the right button
        // down the true answer stays.
        if (flags_[1] && form && Message.Result == wm::HTCLIENT && !rightButton_) {
            // Each half is sign-extended, as screen coordinates can be negative on a monitor left
            // of or above the main one: 0xFFF6 means -10, not 65526.
            const gdi::TPoint screen{static_cast<int16_t>(Message.LParam & 0xFFFF),
                                     static_cast<int16_t>((Message.LParam >> 16) & 0xFFFF)};
            // A windowed child answers its own hit tests; a graphic control under the point keeps its clicks.
            if (!form->ControlAtPos(form->ScreenToClient(screen), false, false)) Message.Result = wm::HTCAPTION;
        }
        break;
    }
    case wm::WM_NCRBUTTONDOWN:
        TLMDWndProcComponent::WndProc(Message);
        // As the client area answers as caption, a right click there arrives as a non-client
        // message. The flag switches that answer off until the button is released.
        rightButton_ = true;
        break;
    case wm::WM_NCRBUTTONUP:
    // A lost capture also clears the flag, because the release may then go to another window and
    // dragging would stay off.
    case wm::WM_CAPTURECHANGED:
        TLMDWndProcComponent::WndProc(Message);
        rightButton_ = false;
        break;
    default: TLMDWndProcComponent::WndProc(Message); break;
    }
}

// ---- the background --------------------------------------------------------------------------------------------

vcl::TBitmap* TLMDFormShape::BackBitmap() {
    if (flags_[2] && region_->Shape() == rsBitmap) return region_->Mask()->BorderBmp();
    if (fill_->Style() != sfNone) return work_.get();
    return nullptr;
}

bool TLMDFormShape::BackBitmapCheck() {
    if (flags_[2] && region_->Shape() == rsBitmap) return true;
    // While designing, the fill is not drawn on the form, so it is not offered to the controls
    // either.
    if (fill_->Style() == sfNone || FormShape_Designing()) return false;
    // The work bitmap is empty until the first painting has filled it.
    return !work_->Empty();
}

gdi::HPALETTE TLMDFormShape::BackBitmapPalette() {
    if (!BackBitmapCheck()) return nullptr;
    vcl::TBitmap* b = BackBitmap();
    return b ? b->Palette() : nullptr;
}

bool TLMDFormShape::BackDrawArea(vcl::TCanvas* Canvas, const TRect& Rect, const gdi::TPoint& Point,
                                 uint16_t /*Flags*/) {
    // False means that nothing was drawn and the caller has to paint its background itself.
    if (!BackBitmapCheck()) return false;
    vcl::TBitmap* b = BackBitmap();
    if (!b) return false;
    // Point is the place of Rect's corner within the background. For Rect {0, 0, 100, 20} and
    // Point {40, 30} the part {40, 30, 140, 50} is copied, at its own size.
    Canvas->CopyRect(Rect, b->Canvas(), {Point.X, Point.Y, Point.X + Rect.Width(), Point.Y + Rect.Height()});
    return true;
}

void TLMDFormShape::BackUpdate() {
    if (auto* form = FormShape_Form()) LMDBackUpdate(this, form);
}
