// The text object, the memory stream over a text and the loading string list (LMDTextObject.h).
#include "controls/LMDTextObject.h"

#include "controls/LMDButtonLayout.h"
#include "controls/LMDFXCaption.h"
#include "controls/LMDText.h"
#include "controls/Lmdutils.h"
#include "controls/Lmdutils_Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <optional>
#include <vector>

using namespace vcl;
using gdi::TPoint;
using gdi::TRect;

// ---- TLMDTextObject ----------------------------------------------------------------------------------------------

TLMDTextObject::TLMDTextObject() : parser_(DefaultParserClass()->Create()) {}

// Delegates first, so the default parser is already in place when the controls are stored. Both
// are plain pointers that this object never deletes; Parse hands them to each document it makes,
// so they have to outlive their use there.
TLMDTextObject::TLMDTextObject(TControl* AControl, TWinControl* AWinControl) : TLMDTextObject() {
    ownerControl_ = AControl;
    parentWindow_ = AWinControl;
}

TLMDTextObject::~TLMDTextObject() = default;

void TLMDTextObject::DescribeClass(TClassBuilder& p) {
    p.Prop("ParserClass", &TLMDTextObject::ParserClass, &TLMDTextObject::SetParserClass);
}

// Only the parser class and the arrow switch travel; the document, the offset and the events of
// this object stay as they are. SetParserClass comes first and may call Change, so whoever hears
// of it then still sees the old arrow switch. A source of another type is left to the base class.
void TLMDTextObject::Assign(TPersistent* Source) {
    if (auto* other = dynamic_cast<TLMDTextObject*>(Source)) {
        SetParserClass(other->ParserClass());
        arrowEnabled_ = other->arrowEnabled_;
        return;
    }
    TLMDObject::Assign(Source);
}

std::string TLMDTextObject::ParserClass() const {
    return parser_ ? std::string(parser_->ClassName()) : std::string();
}

void TLMDTextObject::SetParserClass(const std::string& Value) {
    // The same class name in another case keeps the present parser object and raises no Change.
    if (parser_ && rtl::SameText(parser_->ClassName(), Value)) return;
    TLMDParserClass found = FindParserClass(Value);
    if (!found) return;
    parser_.reset(found->Create());
    // The document of the former parser stays until the next Parse. Change is called only when it
    // holds something, since an empty one would gain nothing from another parse.
    if (document_ && document_->GetCount() > 0) Change();
}

// Reads from the stream's current position, not from its start. The old document goes before the
// parser runs, so a parser that raises leaves no document behind and DoAfterParse is not reached.
// With nothing left to read, the parser is not called at all, yet both hooks still run.
void TLMDTextObject::Parse(rtl::TStream& Stream) {
    DoBeforeParse();
    document_.reset();
    if (Stream.Position() < Stream.Size()) {
        document_.reset(parser_->Parse(Stream, OnGraphicError, OnGetVariable, OnEmbdControl, OnRepeat));
        if (document_) {
            document_->ParentWindow = parentWindow_;
            document_->OwnerControl = ownerControl_;
        }
    }
    DoAfterParse();
}

// The stream reads the characters of S in place, so S has to stay alive and unchanged until the
// call returns.
void TLMDTextObject::Parse(std::string_view S) {
    TLMDMemoryStream stream;
    stream.SetPointer(S.data(), static_cast<int64_t>(S.size()));
    Parse(stream);
}

void TLMDTextObject::Parse(rtl::TStrings& Strings) {
    rtl::TMemoryStream stream;
    Strings.SaveToStream(stream);
    // Saving leaves the position at the end of the stream; without this step Parse would find
    // Position equal to Size and take the strings for an empty text.
    stream.SetPosition(0);
    Parse(stream);
}

void TLMDTextObject::Render(TCanvas* Canvas, const TRect& Rect, const TPoint& Point, TFont* Font, gdi::TColor Color,
                            bool SingleLine, bool WordWrap) {
    // Kept even when there is no document to draw, because LinkAt subtracts this point from every
    // mouse position.
    offset_ = Point;
    if (document_) document_->Render(Canvas, Rect, Point, Font, Color, SingleLine, WordWrap, false);
}

void TLMDTextObject::Render(const TRect&, TFont*, gdi::TColor, bool, bool) {
    offset_ = {0, 0};
}

void TLMDTextObject::ParseAndRender(std::string_view S, TCanvas* Canvas, const TRect& Rect, const TPoint& Point,
                                    TFont* Font, gdi::TColor Color, bool SingleLine, bool WordWrap) {
    Parse(S);
    Render(Canvas, Rect, Point, Font, Color, SingleLine, WordWrap);
}

TRect TLMDTextObject::GetClientRect(TCanvas* Canvas, const TRect& Rect, TFont* Font, bool SingleLine, bool WordWrap) {
    if (!document_) return {0, 0, 10, 10};
    return document_->GetClientRect(Canvas, Rect, Font, SingleLine, WordWrap);
}

// Draws the document once for each pass of a plan computed from the caption, or as a single
// stroked outline. The font is copied first, since the passes change its colour and a turned text
// its orientation; the caller's font stays untouched.
void TLMDTextObject::Render3D(TCanvas* Canvas, const TRect& Rect, const TPoint& Point, TFont* Font, gdi::TColor Color,
                              bool SingleLine, bool WordWrap, TLMD3DCaption* Caption, TLMDDrawTextStyles Flags) {
    offset_ = Point;
    if (!document_ || gdi::IsRectEmpty(Rect)) return;
    TFont f;
    f.Assign(Font);
    if (!Caption) {
        document_->Render(Canvas, Rect, Point, &f, Color, SingleLine, WordWrap, false);
        return;
    }
    auto* fx = dynamic_cast<TLMDFxCaption*>(Caption);
    // 0 is a caption without position or angle, 1 an effect caption that is not turned, 2 one that
    // is turned. fx is nullptr in mode 0, so the lines below may use it only in the other two.
    const int mode = !fx ? 0 : fx->Angle() == 0 ? 1 : 2;
    // Held in an optional so that the clipping starts only with dtClip but then lasts until the
    // function is left, by an exception too.
    std::optional<LMDClipScope> clip;
    if (Flags.Contains(dtClip)) clip.emplace(Canvas->Handle(), Rect);

    const TLMD3DTextPlan plan = LMD3DTextPlan(*Caption, Flags, Canvas->Font()->Color(), Canvas->Brush()->Color());
    const TLMDThreeDStyle style = plan.style;

    // The orientation counts in tenths of a degree: an angle of 45 becomes 450.
    if (mode == 2) f.SetOrientation(fx->Angle() * 10);
    // An effect's position moves only the left and top edges, so the box shrinks: Rect (0, 0, 100,
    // 20) with PosX 10 and PosY 2 gives (10, 2, 100, 20), 90 wide.
    TRect q = mode == 0 ? Rect : TRect{Rect.Left + fx->PosX(), Rect.Top + fx->PosY(), Rect.Right, Rect.Bottom};
    // A turned text is laid out as the unturned one, in a box of the same size at its start point, and turned
    // about that point (LMDText.cpp): cut to what is left of Rect past the start, its lines would wrap or vanish.
    if (mode == 2) q = gdi::Bounds(q.Left, q.Top, Rect.Width(), Rect.Height());
    const int tracing = Caption->Tracing();
    // The extra spacing is a state of the device context, not of the font, and would widen
    // whatever is drawn on this canvas later. Each way out below therefore sets it back to 0.
    if (tracing != 0) gdi::SetTextCharacterExtra(Canvas->Handle(), tracing);
    gdi::OffsetRect(q, plan.start.X, plan.start.Y);
    q.Right -= plan.reduce;

    // With a solid brush the text background of a later pass would paint over the passes before
    // it.
    Canvas->Brush()->SetStyle(bsClear);
    // q is captured by reference and keeps its moves, so dx and dy count from the pass before and
    // not from the start: two passes with dx 1 draw at 1 and then at 2.
    auto draw = [&](const TLMD3DTextPass& p) {
        f.SetColor(p.color);
        // A turned text moves only its start: its box stays where the text begins.
        if (mode == 2) {
            q.Left += p.dx;
            q.Top += p.dy;
        } else {
            gdi::OffsetRect(q, p.dx, p.dy);
        }
        document_->Render(Canvas, q, Point, &f, Color, SingleLine, WordWrap, false);
    };
    try {
        if (style == tdOutline) {
            gdi::HDC dc = Canvas->Handle();
            // Between BeginPath and EndPath the text is recorded as a path instead of painted. One
            // pass is enough for its shape, and the colour comes from the pen that strokes it
            // afterwards; the plan must hold at least one pass here.
            gdi::BeginPath(dc);
            draw(plan.passes.front());
            gdi::EndPath(dc);
            gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, Caption->ShadowDepth(), gdi::ColorToRGB(plan.face));
            gdi::HGDIOBJ old = gdi::SelectObject(dc, pen);
            gdi::StrokePath(dc);
            // The old pen goes back first, because a pen still selected into a device context
            // cannot be deleted.
            gdi::SelectObject(dc, old);
            gdi::DeleteObject(pen);
        } else {
            for (const TLMD3DTextPass& p : plan.passes) draw(p);
        }
    } catch (...) {
        if (tracing != 0) gdi::SetTextCharacterExtra(Canvas->Handle(), 0);
        throw;
    }
    if (tracing != 0) gdi::SetTextCharacterExtra(Canvas->Handle(), 0);
}

// Text, glyph and arrow are first measured at the origin, then put side by side in a block W. The
// block is aligned in Rect, and only at the end are the parts moved to their final places. Without
// a document or a layout the result is four empty rectangles.
TLMDTextLayoutResult TLMDTextObject::Render(TCanvas* Canvas, TLMD3DCaption* Caption, TFont* Font, const TRect& Rect,
                                            TCanvas* GlyphCanvas, const TRect& GlyphRect, gdi::TColor Color,
                                            gdi::TColor TransparentColor, TLMDGlyphTextLayout* Layout, bool SingleLine,
                                            bool WordWrap, bool TransparentGlyph, TLMDDrawTextStyles Flags) {
    TLMDTextLayoutResult result{};
    if (!document_ || !Layout) return result;
    auto* buttonLayout = dynamic_cast<TLMDButtonLayout*>(Layout);
    // 1. The arrow's box.
    const bool arrow = buttonLayout && buttonLayout->Arrow();
    const int arrowSize = arrow ? buttonLayout->ArrowSize() : 0;
    const int arrowIndent = arrow ? buttonLayout->ArrowIndent() : 0;
    const TLMDArrowPosition arrowAt = arrow ? buttonLayout->ArrowPosition() : apRightText;
    // The indent counts as part of the arrow's width: size 8 and indent 4 give (0, 0, 12, 8).
    TRect A = arrow ? TRect{0, 0, arrowSize + arrowIndent, arrowSize} : TRect{0, 0, 0, 0};
    const bool arrowAtText = arrow && (arrowAt == apRightText || arrowAt == apLeftText);
    const bool arrowAtGlyph = arrow && !arrowAtText;
    // 2. The glyph's box.
    TRect G{0, 0, 0, 0};
    // The box starts at (1, 1), so its right and bottom edges lie one past the glyph's size: a 16
    // by 16 glyph gives (1, 1, 17, 17). The sums below use these edges, not the width.
    if (GlyphCanvas) G = gdi::Bounds(1, 1, GlyphRect.Width(), GlyphRect.Height());
    if (arrowAtGlyph) G.Right += A.Right;
    // 3., 4. The text's box, grown by the effect's depths and the arrow beside it.
    if (Caption && Caption->Tracing() != 0) gdi::SetTextCharacterExtra(Canvas->Handle(), Caption->Tracing());
    TRect T = GetClientRect(Canvas, Rect, Font, SingleLine, WordWrap);
    const int grow = LMDEffectDepth(Caption);
    T.Right += grow;
    T.Bottom += grow;
    // Room for the arrow is added to its neighbour now, so the block is aligned with the arrow
    // included; placeArrow takes it away again.
    if (arrowAtText) T.Right += A.Right;
    // 5., 6. The whole block and the places of text and glyph in it.
    TRect W = T;
    const int spacing = Layout->Spacing();
    // The value names the side of the glyph on which the text stands. With taLeft, a text 40 wide,
    // a glyph edge at 17 and a spacing of 4, the block is 61 wide and the glyph moves right by 44.
    switch (Layout->AlignText2Glyph()) {
    case taLeft:
        W.Right = T.Right + G.Right + spacing;
        W.Bottom = std::max(T.Bottom, G.Bottom);
        gdi::OffsetRect(G, T.Right + spacing, 0);
        break;
    case taRight:
        W.Right = T.Right + G.Right + spacing;
        W.Bottom = std::max(T.Bottom, G.Bottom);
        gdi::OffsetRect(T, G.Right + spacing, 0);
        break;
    case taTop:
        W.Bottom = T.Bottom + G.Bottom + spacing;
        W.Right = std::max(T.Right, G.Right);
        // The glyph is centred on the text's width: a text 60 wide and a glyph edge at 17 move it
        // right by 43 / 2 = 21.
        gdi::OffsetRect(G, (T.Right - G.Right) / 2, T.Bottom + spacing);
        break;
    case taBottom:
        W.Bottom = T.Bottom + G.Bottom + spacing;
        W.Right = std::max(T.Right, G.Right);
        gdi::OffsetRect(T, 0, G.Bottom + spacing);
        gdi::OffsetRect(G, (T.Right - G.Right) / 2, 0);
        break;
    default: break;
    }
    // 7. The block placed in the rectangle.
    W = LMDAlignRect(Layout->Alignment(), W, Rect);
    // 8. The arrow beside the text or the glyph.
    auto placeArrow = [&](TRect& beside) {
        beside.Right -= A.Width();
        const int middle = beside.Top + (beside.Bottom - beside.Top) / 2;
        if (arrowAt == apRightText || arrowAt == apRightGlyph) {
            A = gdi::Bounds(beside.Right, middle, A.Width(), A.Height());
            A.Left += arrowIndent;
        } else {
            gdi::OffsetRect(beside, A.Right, 0);
            A = gdi::Bounds(0, middle, A.Width(), A.Height());
        }
    };
    if (arrowAtText) placeArrow(T);
    if (arrowAtGlyph) placeArrow(G);
    // 9. Everything moved into the block and by the offsets.
    const int dx = W.Left + Layout->OffsetX(), dy = W.Top + Layout->OffsetY();
    gdi::OffsetRect(T, dx, dy);
    gdi::OffsetRect(G, dx, dy);
    gdi::OffsetRect(A, dx, dy);
    // The block keeps its left and top and grows by the offsets, so with positive offsets it still
    // covers the moved parts.
    W.Right += Layout->OffsetX();
    W.Bottom += Layout->OffsetY();
    // 10. Drawing.
    if (!Flags.Contains(dtCalculate)) {
        // This extra pixel is also in the returned text box, but not when dtCalculate only asks
        // for the layout.
        T.Right += 1;
        // Passing (0, 0) also resets the stored offset, so a later LinkAt takes mouse positions
        // unshifted.
        Render3D(Canvas, T, {0, 0}, Font, Color, SingleLine, WordWrap, Caption, Flags);
        if (GlyphCanvas) {
            if (TransparentGlyph)
                LMDBmpDrawExt(Canvas, G, GlyphCanvas, GlyphRect, LMD_BMP_TRANSPARENT, TransparentColor, nullptr,
                              nullptr);
            else
                LMDBmpDrawExt(Canvas, G, GlyphCanvas, GlyphRect, 0, Color, nullptr, nullptr);
        }
        // A.Top is the middle line, so half the size is taken off: a middle of 8 and a size of 8
        // start the triangle at 4.
        if (arrow)
            LMDDrawTriangle(Canvas, A.Left, A.Top - arrowSize / 2, arrowSize, buttonLayout->ArrowColor(), true,
                            arrowEnabled_);
    }
    // Render3D resets the spacing itself, but it does not run with dtCalculate.
    if (Caption && Caption->Tracing() != 0) gdi::SetTextCharacterExtra(Canvas->Handle(), 0);
    result = {W, T, G, A};
    return result;
}

// Link is written only when the result is true. The document is laid out again for the test, so
// font, SingleLine and WordWrap should be those of the drawing, or the pieces are sought in other
// places. A point (25, 12) with an offset of (20, 10) is looked up at (5, 2).
bool TLMDTextObject::LinkAt(TControl* Control, int X, int Y, bool SingleLine, bool WordWrap, TFont* Font,
                            TCanvas* Canvas, std::string& Link) {
    if (!document_ || !Control) return false;
    TLMDBaseText* hit = document_->CheckMousePos({X - offset_.X, Y - offset_.Y}, Canvas, Control->ClientRect(), Font,
                                                 SingleLine, WordWrap);
    auto* piece = dynamic_cast<TLMDPieceOfText*>(hit);
    if (!piece || !piece->IsLink) return false;
    Link = piece->Link;
    return true;
}

void TLMDTextObject::MouseDown(TControl* Control, TMouseButton Button, TShiftState Shift, int X, int Y, bool SingleLine,
                               bool WordWrap, TFont* Font, TCanvas* Canvas) {
    std::string link;
    if (LinkAt(Control, X, Y, SingleLine, WordWrap, Font, Canvas, link)) DoLinkClick(Button, Shift, link);
}

void TLMDTextObject::MouseMove(TControl* Control, TShiftState, int X, int Y, bool SingleLine, bool WordWrap,
                               TFont* Font, TCanvas* Canvas) {
    // Without a document the control's cursor is left alone instead of being set to the default.
    if (!document_ || !Control) return;
    std::string link;
    Control->SetCursor(LinkAt(Control, X, Y, SingleLine, WordWrap, Font, Canvas, link) ? crHandPoint : crDefault);
}

void TLMDTextObject::DoLinkClick(TMouseButton Button, TShiftState Shift, const std::string& LinkText) {
    OnLinkClick(Button, Shift, LinkText);
}

// ---- TLMDMemoryStream --------------------------------------------------------------------------------------------

void TLMDMemoryStream::SetPointer(const char* Memory, int64_t Size) {
    memory_ = Memory;
    size_ = Size;
}

int64_t TLMDMemoryStream::Read(void* Buffer, int64_t Count) {
    // Never past the end: a read at the end (or before the start) moves nothing.
    if (!memory_ || Count <= 0 || position_ < 0 || position_ >= size_) return 0;
    // With size 10 and position 7, a Count of 5 moves 3 bytes.
    const int64_t n = std::min(Count, size_ - position_);
    std::copy_n(memory_ + position_, n, static_cast<char*>(Buffer));
    position_ += n;
    return n;
}

// The position is not held to the text: a place before the start or past the end is kept and
// returned, and Read then gives 0. soEnd adds the offset, so -3 in a text of 10 bytes leads to 7.
int64_t TLMDMemoryStream::Seek(int64_t Offset, rtl::TSeekOrigin Origin) {
    switch (Origin) {
    case rtl::TSeekOrigin::soBeginning: position_ = Offset; break;
    case rtl::TSeekOrigin::soCurrent: position_ += Offset; break;
    case rtl::TSeekOrigin::soEnd: position_ = size_ + Offset; break;
    }
    return position_;
}

// ---- TLMDStrings -------------------------------------------------------------------------------------------------

void TLMDStrings::LoadFromStream(rtl::TStream& Stream) {
    // Set before the base class loads, so that code called during the load can ask Loading. An
    // exception clears it as well; otherwise the list would seem to load forever.
    loading_ = true;
    try {
        rtl::TStringList::LoadFromStream(Stream);
    } catch (...) {
        loading_ = false;
        throw;
    }
    loading_ = false;
}
