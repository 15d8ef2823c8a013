// Lists with bullets or numbers, images loaded from files, and repeats that expand into copies of their children
// (see LMDText.h); and the hidden-markup node (LMDHiddenText.h).
#include "controls/LMDHiddenText.h"
#include "controls/LMDText.h"
#include "controls/LMDWriter.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <memory>

// ---- TLMDList ------------------------------------------------------------------------------------------------------

namespace {

// The strip at the left that holds the bullet or number. CalcClientRect and Render both take it
// off the room of an item, so the measured and the drawn wrapping agree.
constexpr int kLists_ListIndent = 20;

// Gives nullptr for a child of any other type; measuring and drawing skip such children.
lmdtext::TLMDListItem* List_Item(TLMDBaseText* node) {
    return dynamic_cast<lmdtext::TLMDListItem*>(node);
}

// Measures with the font the canvas holds at the moment, so the list's font has to be set first.
// The result also serves as the height of an item that measures 0.
int List_LineHeight(vcl::TCanvas* canvas) {
    return canvas->TextHeight("W");
}

} // namespace

// Tells Render where the bullet goes: 13 puts it beside the item's first line, 0 on a line of its
// own above the content. Hidden nodes and empty paragraphs are passed over, since they show
// nothing. The first child left decides: a text or a filled paragraph gives 13, anything else,
// such as an image, 0. An item with nothing to show gives 13.
int TLMDList::GetBulletOffset(int Index) const {
    auto* item = dynamic_cast<const TLMDParsedTextList*>(GetSubItem(Index));
    if (!item) return 13;
    for (int i = 0; i < item->GetCount(); ++i) {
        const TLMDBaseText* child = item->GetSubItem(i);
        if (dynamic_cast<const TLMDHiddenText*>(child)) continue;
        auto* paragraph = dynamic_cast<const TLMDParagraph*>(child);
        if (paragraph && paragraph->GetCount() == 0) continue;
        return dynamic_cast<const TLMDText*>(child) || paragraph ? 13 : 0;
    }
    return 13;
}

// Stacks the items below each other with a gap of 2 after each, the last included. Heights of 16
// and 0 with a line height of 14 give 18 + 16 = 34. The width is that of the widest item plus the
// indent.
void TLMDList::CalcClientRect(vcl::TCanvas* Canvas, const gdi::TRect& Rect, vcl::TFont* Font, bool SingleLine,
                              bool WordWrap) {
    Canvas->SetFont(Font);
    const int lineHeight = List_LineHeight(Canvas);
    int width = 0, y = 0;
    for (TLMDBaseText* child : Items()) {
        lmdtext::TLMDListItem* item = List_Item(child);
        if (!item) continue;
        // Measuring comes first because it updates the item's Width and Height, which the next
        // lines read.
        item->GetClientRect(Canvas, {Rect.Left + kLists_ListIndent, Rect.Top + y, Rect.Right, Rect.Bottom}, Font,
                            SingleLine, WordWrap);
        width = std::max(width, item->Width);
        y += (item->Height > 0 ? item->Height : lineHeight) + 2;
    }
    Width = width + kLists_ListIndent;
    Height = y;
}

// Draws bullet and item in turn while y runs down from the list's top, and stops at the first one
// that no longer fits. Each item is measured again just before it is drawn, so its size matches
// the rectangle it gets here.
void TLMDList::Render(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, vcl::TFont* Font,
                      gdi::TColor Color, bool SingleLine, bool WordWrap, bool WhiteOut) {
    Canvas->SetFont(Font);
    const int lineHeight = List_LineHeight(Canvas);
    const int top = Rect.Top + Point.Y, bx = Rect.Left + Point.X + 2;
    int y = 0, n = 0;
    bool complete = true;
    const auto& items = Items();
    for (size_t i = 0; i < items.size(); ++i) {
        lmdtext::TLMDListItem* item = List_Item(items[i]);
        if (!item) continue;
        // n counts only real list items, so a skipped child leaves no gap in the numbers; i still
        // counts every child, as GetBulletOffset needs.
        ++n;
        if (WhiteOut) Canvas->Font()->SetColor(gdi::clWhite);
        // Not even one line fits any more. The loop ends, and complete keeps the partial y from
        // becoming the list's height.
        if (top + y + lineHeight > Rect.Bottom) {
            complete = false;
            break;
        }
        const int o = GetBulletOffset(static_cast<int>(i));
        if (ListType == ltOrdered) {
            // Numbers are drawn black, plain and in size 10 whatever the list's font is, so the
            // canvas font is saved and put back before the item is drawn.
            vcl::TFont saved;
            saved.Assign(Canvas->Font());
            Canvas->Font()->SetColor(gdi::clBlack);
            Canvas->Font()->SetSize(10);
            Canvas->Font()->SetStyle({});
            const std::string number = std::to_string(n) + ".";
            const int nh = Canvas->TextHeight(number);
            // Beside text, with top + y = 100 and a number 16 high, this gives 100 + 13 - 16 + 3 =
            // 100. On a line of its own the number sits at the bottom: a line height of 20 gives
            // 104.
            const int ty = o != 0 ? top + y + o - nh + 3 : top + y + lineHeight - nh;
            const vcl::TBrushStyle brush = Canvas->Brush()->Style();
            // Keeps the number from painting a filled box behind itself; the former style is put
            // back after it.
            Canvas->Brush()->SetStyle(vcl::bsClear);
            Canvas->TextOut(bx, ty, number);
            Canvas->Brush()->SetStyle(brush);
            Canvas->Font()->Assign(&saved);
        } else {
            vcl::TBrush brush;
            vcl::TPen pen;
            brush.Assign(Canvas->Brush());
            pen.Assign(Canvas->Pen());
            Canvas->Brush()->SetColor(gdi::clBlack);
            Canvas->Brush()->SetStyle(vcl::bsSolid);
            Canvas->Pen()->SetColor(gdi::clBlack);
            Canvas->Pen()->SetStyle(vcl::psSolid);
            // The dot is 6 by 6. With a line height of 16 it starts 4 right of bx, and 13 / 2 = 6
            // below the item's top, or 3 below when it has its own line.
            const int left = bx + lineHeight / 4, btop = top + y + (o != 0 ? o / 2 : 3);
            Canvas->Ellipse(left, btop, left + 6, btop + 6);
            Canvas->Brush()->Assign(&brush);
            Canvas->Pen()->Assign(&pen);
        }
        // The bullet took a line for itself, so the item starts one line lower.
        if (o == 0) {
            y += lineHeight;
            if (y > Rect.Bottom) {
                complete = false;
                break;
            }
        }
        const gdi::TRect itemRect{Rect.Left + Point.X + kLists_ListIndent, top + y, Rect.Right, Rect.Bottom};
        // itemRect already includes Point, which is why the item is then drawn at (0, 0); passing
        // Point again would move it twice.
        item->GetClientRect(Canvas, itemRect, Font, SingleLine, WordWrap);
        item->Render(Canvas, itemRect, {0, 0}, Font, Color, SingleLine, WordWrap, WhiteOut);
        // Left and Top are kept relative to the list, not to the canvas.
        item->Left = kLists_ListIndent;
        item->Top = y;
        y += (item->Height > 0 ? item->Height : lineHeight) + 2;
        if (y > Rect.Height()) {
            complete = false;
            break;
        }
    }
    // A list cut off at the bottom keeps the height it had before, since y covers only the items
    // drawn so far.
    if (complete) Height = y;
}

// The bullet is written before its item, between the opening and the closing of the list. The
// index given to the writer starts at 0.
void TLMDList::Store(TLMDWriter* Writer) {
    Writer->WriteOpenList(ListType);
    const auto& items = Items();
    for (size_t i = 0; i < items.size(); ++i) {
        Writer->WriterListBullet(ListType, static_cast<int>(i));
        items[i]->Store(Writer);
    }
    Writer->WriteCloseList(ListType);
}

// The cast is unchecked: Source must be a TLMDList.
void TLMDList::CopyFrom(const TLMDBaseText& Source) {
    TLMDParsedTextList::CopyFrom(Source);
    ListType = static_cast<const TLMDList&>(Source).ListType;
}

// ---- TLMDRepeat ----------------------------------------------------------------------------------------------------

int TLMDRepeat::GetRepeatCount() const {
    // A count that is no number gives 1, so the children appear once: "3" gives 3, "abc" gives 1.
    // "0" or a negative number passes through, and the loop in ApplyVariables then makes no
    // copies.
    int n = 1;
    return rtl::TryStrToInt(count_, n) ? n : 1;
}

// Replaces the repeat by a list of copies of its children, one set for each pass. Unless it is a
// root or missing from its parent's list, the node deletes itself at the end, so a caller must not
// touch it afterwards and a loop over the parent's children must allow for the changed entry.
void TLMDRepeat::ApplyVariables(const TLMDGetVariableEvent& OnGetVariable) {
    // Held by a unique_ptr, so the copies are freed if a handler raises or no place is found for
    // them.
    auto copies = std::make_unique<TLMDParsedTextList>(Parent);
    if (IsVariable(count_)) count_ = GetVariable(this, count_, OnGetVariable);
    const int count = GetRepeatCount();
    for (int k = 0; k < count; ++k) {
        // Called before the children of pass k are copied and filled, so that its handler can set
        // up the values that their variables then ask for.
        OnRepeat(this, k);
        for (TLMDBaseText* child : Items()) {
            // Variables are filled in the copy only. The original keeps its variable names, so the
            // next pass can get other values.
            TLMDBaseText* copy = child->Clone();
            copy->Parent = copies.get();
            // The copy is in the list before its variables are applied: a repeat inside a repeat then finds its
            // own entry there and takes it over.
            copies->AddSubitem(copy);
            copy->ApplyVariables(OnGetVariable);
        }
    }
    if (!Parent) {
        // A document root has no entry to hand over: it keeps the copies as its children, expanded once for all.
        Clear();
        // Takes the first copy each time, which keeps the order. Each one is taken out of the
        // temporary list first, so that it does not go down with that list at the end.
        while (copies->GetCount() > 0) {
            TLMDBaseText* copy = copies->ExtractSubItem(copies->GetSubItem(0));
            copy->Parent = this;
            AddSubitem(copy);
        }
        // Applying variables again then yields each child once: two children repeated 3 times give
        // 6, and a second call leaves 6, not 18.
        count_ = "1";
        OnRepeat = nullptr;
        return;
    }
    TLMDParsedTextList* parent = Parent;
    const int index = parent->IndexOfSubItem(this);
    if (index < 0) {
        // Not (or no longer) in its parent's list: nothing to take the place of; the copies are dropped.
        return;
    }
    // The parent takes over the list of copies at the very place of the repeat, so the nodes
    // around it keep their order. This node is only replaced there, not freed; that happens last.
    parent->SetSubitem(index, copies.release());
    while (parent->ExtractSubItem(this)) {
        // any further entry of the same node goes too: one node has one place
    }
    // Needs a node made with new, and no member may be used after it.
    delete this;
}

void TLMDRepeat::CopyFrom(const TLMDBaseText& Source) {
    TLMDParsedTextList::CopyFrom(Source);
    const auto& s = static_cast<const TLMDRepeat&>(Source);
    // The count is copied as text, so a variable not yet filled in is looked up by each copy for
    // itself.
    count_ = s.count_;
    OnRepeat = s.OnRepeat;
}

// ---- TLMDImage -----------------------------------------------------------------------------------------------------

namespace {
// The largest width or height an image is laid out with: far beyond any screen, yet lines and pages of such pieces
// still add up within an int. A width or height near the integer limits, or below zero, is held to 0 .. this (0: the
// picture's own size).
constexpr int kImage_MaxSide = 32767;
// Text that is no number counts as 0. "-5" gives 0 as well, and "40000" is cut to 32767.
int Image_Side(const std::string& Text) {
    return std::clamp(rtl::StrToIntDef(Text, 0), 0, kImage_MaxSide);
}
} // namespace

TLMDImage::TLMDImage(TLMDParsedTextList* AParent) : TLMDPieceOfText(AParent), Picture(new vcl::TPicture) {}

// Loads the picture at once when Src names a file. An empty source, a variable or an address with
// "://" is not loaded here; OnGraphicError can supply such a picture when the image is measured.
TLMDImage::TLMDImage(TLMDParsedTextList* AParent, const std::string& ASrc, const std::string& AWidth,
                     const std::string& AHeight, const std::string& AImageIndex, TLMDGraphicErrorEvent AOnGraphicError)
    : TLMDImage(AParent) {
    Src = ASrc;
    ImageWidth = AWidth;
    ImageHeight = AHeight;
    ImageIndex = AImageIndex;
    OnGraphicError = std::move(AOnGraphicError);
    if (!IsVariable(Src) && !Src.empty() && Src.find("://") == std::string::npos) {
        // Sources written with either folder delimiter name the same file here.
        std::string fileName = Src;
        std::replace(fileName.begin(), fileName.end(), '\\', '/');
        // A missing or broken file must not stop the making of the whole document, so the error is
        // kept as text and goes no further.
        try {
            Picture->LoadFromFile(fileName);
        } catch (const std::exception& e) {
            // The node shows its placeholder; the reason stays readable.
            loadError_ = e.what();
            // Drops whatever the failed load may have left, so that HasGraphic is false.
            Picture->Assign(nullptr);
        }
    }
    // Has to follow the load, as the picture's own size fills in what was not given. With no
    // picture this stores "0", which later stands for the picture's own size or the placeholder's.
    if (ImageWidth.empty()) ImageWidth = std::to_string(Picture->Width());
    if (ImageHeight.empty()) ImageHeight = std::to_string(Picture->Height());
}

TLMDImage::~TLMDImage() {
    // The node owns its picture, made in the first constructor.
    delete Picture;
}

int TLMDImage::GetWidth() const {
    return Image_Side(ImageWidth);
}

int TLMDImage::GetHeight() const {
    return Image_Side(ImageHeight);
}

int TLMDImage::GetImageIndex() const {
    return rtl::StrToIntDef(ImageIndex, 0);
}

bool TLMDImage::HasGraphic() const {
    return Picture->Graphic() != nullptr;
}

void TLMDImage::CalcClientRect(vcl::TCanvas*, const gdi::TRect&, vcl::TFont*, bool, bool) {
    // Asked at each measuring as long as there is no graphic. The handler receives Picture and may
    // fill it, which is why HasGraphic is tested anew below.
    if (!HasGraphic() && OnGraphicError.Assigned()) OnGraphicError(this, Picture, Src, GetImageIndex());
    const int w = GetWidth(), h = GetHeight();
    if (HasGraphic()) {
        // Each side is chosen alone, without keeping the proportions: a 640 by 480 picture with a
        // width of 100 and no height is laid out as 100 by 480. Without a graphic, a side not
        // given becomes 24.
        Width = w != 0 ? w : std::min(Picture->Width(), kImage_MaxSide);
        Height = h != 0 ? h : std::min(Picture->Height(), kImage_MaxSide);
    } else {
        Width = w != 0 ? w : 24;
        Height = h != 0 ? h : 24;
    }
}

void TLMDImage::Render(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, vcl::TFont*, gdi::TColor,
                       bool, bool, bool WhiteOut) {
    const int l = Rect.Left + Point.X, t = Rect.Top + Point.Y;
    // Uses the Width and Height of the last measuring, so CalcClientRect has to run before this.
    const gdi::TRect r{l, t, l + Width, t + Height};
    // Covers the image's place with white instead of drawing it.
    if (WhiteOut) {
        Canvas->Brush()->SetStyle(vcl::bsSolid);
        Canvas->Brush()->SetColor(gdi::clWhite);
        Canvas->FillRect(r);
        return;
    }
    vcl::TGraphic* graphic = Picture->Graphic();
    // The placeholder is a dotted grey frame with a red x. Pen and font colour are put back, so
    // the pieces drawn after it do not inherit them.
    if (!graphic || graphic->Empty()) {
        vcl::TPen pen;
        pen.Assign(Canvas->Pen());
        Canvas->Pen()->SetStyle(vcl::psDot);
        Canvas->Pen()->SetColor(gdi::clGray);
        Canvas->Brush()->SetStyle(vcl::bsClear);
        Canvas->Rectangle(r);
        Canvas->Pen()->Assign(&pen);
        const gdi::TColor colour = Canvas->Font()->Color();
        Canvas->Font()->SetColor(gdi::clRed);
        Canvas->TextOut(l + 4, t + 2, "x");
        Canvas->Font()->SetColor(colour);
        return;
    }
    graphic->SetTransparent(true);
    Canvas->StretchDraw(r, graphic);
}

// The picture is not loaded again for a source filled in here; CalcClientRect passes the new Src
// to OnGraphicError while there is no graphic.
void TLMDImage::ApplyVariables(const TLMDGetVariableEvent& OnGetVariable) {
    TLMDPieceOfText::ApplyVariables(OnGetVariable);
    for (std::string* s : {&Src, &ImageIndex, &ImageHeight, &ImageWidth})
        if (IsVariable(*s)) *s = GetVariable(this, *s, OnGetVariable);
}

void TLMDImage::Store(TLMDWriter* Writer) {
    StoreLinked(Writer, [](TLMDPieceOfText& self, TLMDWriter* w) {
        auto& image = static_cast<TLMDImage&>(self);
        // Writes the sizes as numbers held to the allowed range, not as the stored text; a side
        // that is no number is written as 0.
        w->WriteImage(image.Src, image.GetWidth(), image.GetHeight());
    });
}

void TLMDImage::CopyFrom(const TLMDBaseText& Source) {
    TLMDPieceOfText::CopyFrom(Source);
    const auto& s = static_cast<const TLMDImage&>(Source);
    // Source and sizes are copied as text, so the variables in them can still be filled in
    // separately for each copy.
    Src = s.Src;
    ImageIndex = s.ImageIndex;
    ImageHeight = s.ImageHeight;
    ImageWidth = s.ImageWidth;
    OnGraphicError = s.OnGraphicError;
}

// ---- TLMDHiddenText ------------------------------------------------------------------------------------------------

void TLMDHiddenText::Store(TLMDWriter* Writer) {
    // The kept markup goes to the writer as it stands; the node stores no position or style for
    // it.
    Writer->Write(Text);
}

void TLMDHiddenText::CopyFrom(const TLMDBaseText& Source) {
    TLMDBaseText::CopyFrom(Source);
    Text = static_cast<const TLMDHiddenText&>(Source).Text;
}
