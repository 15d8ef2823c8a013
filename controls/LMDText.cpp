// The node contract of the parsed-text model and its core nodes: the stacking list, the paragraph with its line
// breaking, text pieces with their 3D passes, rules and line breaks (see LMDText.h). Lists, images and repeats are in
// LMDText_Lists.cpp.
#include "controls/LMDText.h"

#include "controls/LMDTextHeap.h"
#include "controls/LMDWriter.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <mutex>
#include <numbers>
#include <vector>

// A bare "~~" counts as a variable too, one with an empty name. The size test comes first so that
// a shorter text is never indexed.
bool IsVariable(std::string_view S) {
    return S.size() >= 2 && S[0] == '~' && S[1] == '~';
}

// The first two characters are cut off unseen, so callers test IsVariable first: "~~name" asks the
// event for "NAME", and "~~" asks for the empty name.
std::string GetVariable(vcl::TObject* Sender, std::string_view S, const TLMDGetVariableEvent& OnGetVariable) {
    if (!OnGetVariable.Assigned()) return {};
    return OnGetVariable(Sender, rtl::UpperCase(S.size() > 2 ? S.substr(2) : std::string_view()));
}

// 2.5 gives 2 and 3.5 gives 4. The result must fit an int, since the cast does not check the
// range.
int LMDTextRound(double Value) {
    return static_cast<int>(std::nearbyint(Value)); // the default rounding mode: halves to even
}

namespace {

// Replaces a variable attribute text by its value.
void Text_Resolve(vcl::TObject* Sender, std::string& S, const TLMDGetVariableEvent& OnGetVariable) {
    // With no event assigned the text becomes empty. The value is taken as it comes: one that
    // itself begins with "~~" is not looked up again in this pass.
    if (IsVariable(S)) S = GetVariable(Sender, S, OnGetVariable);
}

} // namespace

// ---- TLMDBaseText --------------------------------------------------------------------------------------------------

void* TLMDBaseText::operator new(std::size_t Size) {
    // Derived classes inherit this pair, so Size is that of the node class being created, not of
    // TLMDBaseText.
    return TLMDTextHeap::Allocate(Size);
}

void TLMDBaseText::operator delete(void* Block) noexcept {
    TLMDTextHeap::Free(Block);
}

namespace {

// The cheap comparisons stand before the name, which is compared without case. Colour is no part
// of the key: it does not change a size, so a recoloured font does not cause a new measuring.
bool MeasureKey_Is(const TLMDBaseText::MeasureKey& Key, vcl::TFont* Font, bool SingleLine, bool WordWrap) {
    return Key.SingleLine == SingleLine && Key.WordWrap == WordWrap && Key.FontSize == Font->Size() &&
           Key.FontStyle == Font->Style() && rtl::SameText(Key.FontName, Font->Name());
}

// The one kept key equal to the font and flags. Keys are never freed: nodes of any thread may point to them.
const TLMDBaseText::MeasureKey* MeasureKey_Of(vcl::TFont* Font, bool SingleLine, bool WordWrap) {
    // A hit here needs no lock: a key is filled in before it is published and not changed
    // afterwards.
    thread_local const TLMDBaseText::MeasureKey* last = nullptr; // measuring goes through many nodes with one font
    if (last && MeasureKey_Is(*last, Font, SingleLine, WordWrap)) return last;
    static std::mutex lock;
    // Created with new and never deleted, so the keys outlive any node that is freed late, at
    // program end. The vector holds pointers, so its growth moves those and leaves the keys where
    // they are.
    static auto* keys = new std::vector<std::unique_ptr<TLMDBaseText::MeasureKey>>;
    std::lock_guard<std::mutex> guard(lock);
    for (const auto& key : *keys)
        if (MeasureKey_Is(*key, Font, SingleLine, WordWrap)) return last = key.get();
    auto key = std::make_unique<TLMDBaseText::MeasureKey>();
    key->FontName = rtl::UpperCase(Font->Name());
    key->FontSize = Font->Size();
    key->FontStyle = Font->Style();
    key->SingleLine = SingleLine;
    key->WordWrap = WordWrap;
    keys->push_back(std::move(key));
    return last = keys->back().get();
}

} // namespace

bool TLMDBaseText::NeedReCalcClientRect(vcl::TCanvas*, const gdi::TRect&, vcl::TFont* Font, bool SingleLine,
                                        bool WordWrap) {
    // The key is the font the node is measured with. Its style belongs to the key too: a bold font measures wider.
    if (measuredWith_ && MeasureKey_Is(*measuredWith_, Font, SingleLine, WordWrap)) return false;
    // Answering true already records the key, so the caller must measure right away: a second call
    // with the same font and flags answers false. Rect is not looked at here; nodes whose size
    // depends on it override this method.
    measuredWith_ = MeasureKey_Of(Font, SingleLine, WordWrap);
    return true;
}

gdi::TRect TLMDBaseText::GetClientRect(vcl::TCanvas* Canvas, const gdi::TRect& Rect, vcl::TFont* Font, bool SingleLine,
                                       bool WordWrap) {
    // Both calls are virtual, so a class decides for itself when its cached Width and Height still
    // hold and how they are found.
    if (NeedReCalcClientRect(Canvas, Rect, Font, SingleLine, WordWrap))
        CalcClientRect(Canvas, Rect, Font, SingleLine, WordWrap);
    return {0, 0, Width, Height};
}

TLMDBaseText* TLMDBaseText::CheckMousePos(const gdi::TPoint& Point, vcl::TCanvas* Canvas, const gdi::TRect& Rect,
                                          vcl::TFont* Font, bool SingleLine, bool WordWrap) {
    gdi::TRect r = GetClientRect(Canvas, Rect, Font, SingleLine, WordWrap);
    // Each node stores its place relative to its parent, so adding Left and Top from this node up
    // to the root turns the rectangle into root coordinates. A piece at Left 30 in a paragraph at
    // Top 40 is tested from (30, 40). The places are those written by the last drawing; before the
    // first one they are 0.
    for (const TLMDBaseText* n = this; n; n = n->Parent) {
        r.Left += n->Left;
        r.Right += n->Left;
        r.Top += n->Top;
        r.Bottom += n->Top;
    }
    const bool inside = Point.X >= r.Left && Point.X <= r.Right && Point.Y >= r.Top && Point.Y <= r.Bottom;
    return inside ? this : nullptr;
}

TLMDBaseText* TLMDBaseText::Clone() const {
    // The copy names the same parent but is not in that parent's list: whoever calls Clone must
    // insert it or free it. CopyFrom is virtual and fills in each class's fields in turn; if it
    // throws, the partly filled copy is freed here.
    TLMDBaseText* copy = NewOfClass(Parent);
    try {
        copy->CopyFrom(*this);
    } catch (...) {
        delete copy;
        throw;
    }
    return copy;
}

// End of the CopyFrom chain. Position, size and measuring key are not copied, so a clone starts
// unmeasured and at (0, 0).
void TLMDBaseText::CopyFrom(const TLMDBaseText&) {}

void TLMDBaseText::ApplyVariables(const TLMDGetVariableEvent&) {}

void TLMDBaseText::Chop() {
    // The node must leave the list before it is freed, or the parent would keep a dangling pointer
    // and free it a second time in Clear. The caller must not touch the node afterwards.
    if (Parent) Parent->ExtractSubItem(this);
    delete this;
}

gdi::TPoint TLMDBaseText::PlacementInList(const gdi::TRect&, const gdi::TPoint&, int) const {
    return {0, 0};
}

// ---- TLMDParsedTextList --------------------------------------------------------------------------------------------

TLMDParsedTextList::~TLMDParsedTextList() {
    Clear();
}

TLMDBaseText* TLMDParsedTextList::AddSubitem(TLMDBaseText* Item) {
    // A paragraph gathers its words one by one: room for a few at once spares the first small regrowths.
    if (items_.capacity() == 0) items_.reserve(8);
    // The item's Parent is not set here: the caller creates the item with this list as parent, or
    // sets it as CopyFrom does. The rearrangement count stays as it is on purpose, since
    // TLMDChildIndex picks up appended children by scanning on from where it stopped.
    items_.push_back(Item);
    return Item;
}

TLMDBaseText* TLMDParsedTextList::InsertSubItem(int Index, TLMDBaseText* Item) {
    // Index may equal the count, which puts the item at the end. Even that raises the
    // rearrangement count and so makes an index of the children start afresh.
    if (Index < 0 || Index > GetCount()) throw rtl::EListError(rtl::Format(rtl::msg::SListIndexError, Index));
    items_.insert(items_.begin() + Index, Item);
    ++rearrangements_;
    return Item;
}

void TLMDParsedTextList::SetSubitem(int Index, TLMDBaseText* Item) {
    if (Index < 0 || Index >= GetCount()) throw rtl::EListError(rtl::Format(rtl::msg::SListIndexError, Index));
    // The old entry is neither freed nor returned, so a caller that still needs it must fetch it
    // with GetSubItem beforehand.
    items_[static_cast<size_t>(Index)] = Item;
    ++rearrangements_;
}

TLMDBaseText* TLMDParsedTextList::GetSubItem(int Index) const {
    if (Index < 0 || Index >= GetCount()) throw rtl::EListError(rtl::Format(rtl::msg::SListIndexError, Index));
    return items_[static_cast<size_t>(Index)];
}

void TLMDParsedTextList::Clear() {
    std::vector<TLMDBaseText*> items;
    // The entries are moved out before any is freed, so a child's destructor that reaches back to
    // this list finds it empty instead of meeting pointers to freed siblings.
    items.swap(items_);
    ++rearrangements_;
    for (TLMDBaseText* item : items) delete item;
}

TLMDBaseText* TLMDParsedTextList::ExtractSubItem(TLMDBaseText* Item) {
    // Mostly the child added last is taken out (an implied paragraph given up, a piece rolled back): it is looked at
    // first, so that a list of many children is not walked over each time.
    auto it = !items_.empty() && items_.back() == Item ? std::prev(items_.end())
                                                       : std::find(items_.begin(), items_.end(), Item);
    if (it == items_.end()) return nullptr;
    // The order of the others is kept. The item's Parent still points to this list, and from here
    // on the caller owns the item.
    items_.erase(it);
    ++rearrangements_;
    return Item;
}

int TLMDParsedTextList::IndexOfSubItem(const TLMDBaseText* Item) const {
    auto it = std::find(items_.begin(), items_.end(), Item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

bool TLMDParsedTextList::NeedReCalcClientRect(vcl::TCanvas* Canvas, const gdi::TRect& Rect, vcl::TFont* Font,
                                              bool SingleLine, bool WordWrap) {
    // The base is asked first and in every case, so that the font and flags are recorded even when
    // the rectangle alone would force a new measuring.
    bool need = TLMDBaseText::NeedReCalcClientRect(Canvas, Rect, Font, SingleLine, WordWrap);
    const int w = Rect.Width(), h = Rect.Height();
    // Wrapping depends on the rectangle, so the cached size serves only a rectangle that matches
    // it: with Width 100, widths 100 and 101 may reuse it, 99 and 102 may not. Width is the extent
    // of the contents, so a list clearly narrower than its rectangle is measured again on each
    // call.
    if (w != Width && w != Width + 1) need = true;
    if (h != Height && h != Height + 1) need = true;
    return need;
}

void TLMDParsedTextList::CalcClientRect(vcl::TCanvas* Canvas, const gdi::TRect& Rect, vcl::TFont* Font, bool SingleLine,
                                        bool WordWrap) {
    int width = 0, height = 0, y = 0;
    for (TLMDBaseText* child : items_) {
        child->GetClientRect(Canvas, Rect, Font, SingleLine, WordWrap);
        width = std::max(width, child->Left + child->Width);
        // The height is taken before the gap is added, so no gap counts after the last child:
        // heights 10 and 20 give 10, then 12 + 20 = 32.
        if (child->Height > 0) height = std::max(height, y + child->Height);
        // A child without height that is not hidden markup, such as an empty paragraph, still
        // moves the next one down by the gap of 2. Render must apply the same rule, or the drawing
        // would not match the measured height.
        if (child->Height > 0 || !child->IsHiddenMarkup()) y += child->Height + 2;
    }
    Width = width;
    Height = height;
}

void TLMDParsedTextList::Render(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point,
                                vcl::TFont* Font, gdi::TColor Color, bool SingleLine, bool WordWrap, bool WhiteOut) {
    int y = 0;
    for (TLMDBaseText* child : items_) {
        // The child's Height is needed below to place the next one, and PlacementInList may depend
        // on the size, so measuring comes before both.
        child->GetClientRect(Canvas, Rect, Font, SingleLine, WordWrap);
        const gdi::TPoint shift = child->PlacementInList(Rect, Point, y);
        child->Render(Canvas, Rect, {Point.X + shift.X, Point.Y + y + shift.Y}, Font, Color, SingleLine, WordWrap,
                      WhiteOut);
        // Relative to this list, without Point: CheckMousePos adds up these values along the
        // parents.
        child->Left = shift.X;
        child->Top = y + shift.Y;
        if (child->Height == 0 && child->IsHiddenMarkup()) continue;
        y += child->Height + 2;
        // Children from here on are not drawn and keep the Left and Top of an earlier drawing.
        if (Point.Y + y > Rect.Bottom) break;
    }
}

TLMDBaseText* TLMDParsedTextList::CheckMousePos(const gdi::TPoint& Point, vcl::TCanvas* Canvas, const gdi::TRect& Rect,
                                                vcl::TFont* Font, bool SingleLine, bool WordWrap) {
    // A point outside the list's own rectangle ends the search for the whole subtree. A point
    // inside it that meets no child gives nullptr: this method does not answer with the list
    // itself. Edges belong to both neighbours, so on a shared edge the earlier child wins.
    if (!TLMDBaseText::CheckMousePos(Point, Canvas, Rect, Font, SingleLine, WordWrap)) return nullptr;
    for (TLMDBaseText* child : items_)
        if (TLMDBaseText* hit = child->CheckMousePos(Point, Canvas, Rect, Font, SingleLine, WordWrap)) return hit;
    return nullptr;
}

void TLMDParsedTextList::ApplyVariables(const TLMDGetVariableEvent& OnGetVariable) {
    // By index, reading the list afresh each time: a repeat replaces its own entry and frees itself while we walk.
    for (size_t i = 0; i < items_.size(); ++i) items_[i]->ApplyVariables(OnGetVariable);
}

bool TLMDParsedTextList::IsHiddenMarkup() const {
    // The emptiness test is needed because all_of is true for no elements: an empty list is not
    // hidden markup and keeps its gap.
    return !items_.empty() &&
           std::all_of(items_.begin(), items_.end(), [](const TLMDBaseText* child) { return child->IsHiddenMarkup(); });
}

void TLMDParsedTextList::StoreChildren(TLMDWriter* Writer) {
    for (TLMDBaseText* child : items_) child->Store(Writer);
}

void TLMDParsedTextList::Store(TLMDWriter* Writer) {
    if (!Parent) Writer->WriteDocumentStart();
    StoreChildren(Writer);
    if (!Parent) Writer->WriteDocumentEnd();
}

void TLMDParsedTextList::CopyFrom(const TLMDBaseText& Source) {
    TLMDBaseText::CopyFrom(Source);
    // The cast relies on Source being of this class or one derived from it, which Clone ensures by
    // creating the copy with NewOfClass.
    for (const TLMDBaseText* child : static_cast<const TLMDParsedTextList&>(Source).items_) {
        TLMDBaseText* copy = child->Clone();
        // Clone leaves the child pointing to the source list. Without this line hit-testing would
        // add up the wrong ancestors and Chop would look for the child in the wrong list.
        copy->Parent = this;
        AddSubitem(copy);
    }
}

// ---- TLMDParagraph -------------------------------------------------------------------------------------------------

TLMDParagraph::TLMDParagraph(TLMDParsedTextList* AParent, std::string_view AAlign)
    : TLMDParsedTextList(AParent), align_(rtl::UpperCase(AAlign)) {}

void TLMDParagraph::SetAlignText(std::string_view Value) {
    // Stored in upper case, since GetAlign compares exactly; the name of a variable is raised with
    // it.
    align_ = rtl::UpperCase(Value);
}

TLMDParaAlign TLMDParagraph::GetAlign() const {
    // Walk asks for the alignment before anything else, so an unresolved variable raises on
    // measuring as well as on drawing: ApplyVariables has to run first. For "~~SIDE" the message
    // reads "Unresolved variable~~SIDE".
    if (IsVariable(align_)) throw rtl::Exception(::msg::SLMDUnresolvedVariable + align_);
    if (align_ == "RIGHT") return paRight;
    if (align_ == "CENTER") return paCenter;
    if (align_ == "JUSTIFY") return paJustify;
    return paLeft;
}

// What only drawing needs; a null pointer to it tells Walk to measure.
struct TLMDParagraph::DrawArgs {
    gdi::TPoint Point;
    gdi::TColor Color;
    bool WhiteOut;
};

namespace {

// A measured child waiting in the current line. The node stays owned by the paragraph.
struct Paragraph_Piece {
    TLMDBaseText* Node;
    int Width, Height;
};

// In a rectangle of 200 a line of 80 starts at 120 when right-aligned and at 60 when centred. A
// line wider than the rectangle gets a negative offset there: 240 in 200 gives -40 and -20.
int Paragraph_Offset(TLMDParaAlign align, int rectWidth, int lineWidth) {
    switch (align) {
    case paRight: return rectWidth - lineWidth;
    case paCenter: return (rectWidth - lineWidth) / 2;
    default: return 0; // justified text is laid out as left-aligned text
    }
}

bool Paragraph_IsBlankPiece(const TLMDBaseText* node) {
    auto* text = dynamic_cast<const TLMDText*>(node);
    // Exactly one space: a text of two spaces counts as visible content when lines are ended.
    return text && text->Text == " ";
}

// A paragraph, list, table or tree inside a paragraph (a quotation's paragraphs, those of a font around a page's
// text): it stands on lines of its own, as it would in a list. A repeat lays out its copies in the line.
bool Paragraph_IsBlock(const TLMDBaseText* node) {
    // A repeat is itself a parsed-text list, so it has to be excluded by name.
    return dynamic_cast<const TLMDParsedTextList*>(node) && !dynamic_cast<const TLMDRepeat*>(node);
}

} // namespace

// Measuring and drawing walk the pieces the same way; Draw is nullptr when only measuring.
void TLMDParagraph::Walk(vcl::TCanvas* Canvas, const gdi::TRect& Rect, vcl::TFont* Font, bool SingleLine, bool WordWrap,
                         const DrawArgs* Draw) {
    // Pieces are gathered in line until a break, a block or a lack of room ends it; only then is
    // the line's height known and its pieces can be placed. Measuring and drawing must make the
    // same decisions, so both go through this one loop.
    const int rw = Rect.Width();
    const bool wrap = !SingleLine && WordWrap;
    const TLMDParaAlign align = GetAlign();
    std::vector<Paragraph_Piece> line;
    // w and h are the size of the line being gathered, y the height of the lines already ended,
    // greatest the furthest right edge of any of them.
    int w = 0, h = 0, y = 0, greatest = 0;
    // The space before the next line: a block is set apart from the lines around it as a list sets its children.
    int gap = 0;
    // blank holds while the line has nothing but single spaces; such a line is not drawn, and it
    // counts towards the height only when a line break ends it.
    bool blank = true, stopped = false;

    // Ends the line of these pieces: counts it (width and height) and, when drawing, draws it.
    auto endLine = [&](const std::vector<Paragraph_Piece>& pieces, int lw, int lh, bool drawn) {
        // The gap is spent only when another line really follows, so none is left at the end of
        // the paragraph.
        y += gap;
        gap = 0;
        const int a = Paragraph_Offset(align, rw, lw);
        // The offset is included, so the width runs from the rectangle's left edge: a centred line
        // of 80 in 200 reaches 60 + 80 = 140.
        greatest = std::max(greatest, lw + a);
        if (Draw && drawn) {
            int x = 0;
            for (const Paragraph_Piece& p : pieces) {
                p.Node->Render(Canvas, Rect, {Draw->Point.X + a + x, Draw->Point.Y + y + lh - p.Height}, Font,
                               Draw->Color, SingleLine, WordWrap, Draw->WhiteOut);
                p.Node->Left = a + x;
                p.Node->Top = y + lh - p.Height;
                x += p.Width;
            }
        }
        y += lh;
        // Only drawing stops early; measuring has to reach the last piece, or Height would be cut
        // short.
        if (Draw && Rect.Top + Draw->Point.Y + y > Rect.Bottom) stopped = true;
    };
    auto reset = [&] {
        line.clear();
        w = h = 0;
        blank = true;
    };

    for (TLMDBaseText* item : Items()) {
        if (stopped) break;
        if (dynamic_cast<TLMDLineBreak*>(item)) {
            // A line without height, as between two breaks in a row, gets the height of "W". The
            // paragraph's font is set first because the canvas may still hold that of the last
            // piece.
            if (h == 0) {
                Canvas->SetFont(Font);
                h = Canvas->TextHeight("W");
            }
            endLine(line, w, h, !blank);
            // Without word wrap, lines ended by a break count for no more than the rectangle's
            // width, however far they run.
            if (!WordWrap) greatest = std::min(greatest, rw);
            reset();
            continue;
        }
        item->GetClientRect(Canvas, Rect, Font, SingleLine, WordWrap);
        const Paragraph_Piece piece{item, item->Width, item->Height};
        if (Paragraph_IsBlock(item)) {
            // Skipped before the current line is ended, so the text on both sides of hidden markup
            // stays in one line.
            if (piece.Height == 0 && item->IsHiddenMarkup()) continue;
            if (!blank && w > 0) endLine(line, w, h, true);
            reset();
            if (stopped) break;
            // A block at the very top gets no gap. A line of 16, a block of 30 and another line of
            // 16 make 16 + 2 + 30 + 2 + 16 = 66.
            if (y > 0) gap = 2;
            endLine({piece}, piece.Width, piece.Height, true);
            gap = 2;
            continue;
        }
        // The comparison is strict: with 100 available and 60 used, a piece of 40 goes to the next
        // line, and a piece of exactly 100 counts as too wide for any line.
        if (!wrap || (piece.Width < rw && w + piece.Width < rw)) {
            // the piece joins the line
        } else if (piece.Width < rw) {
            // the line ends before this piece, which starts the next line
            if (!blank) endLine(line, w, h, true);
            // Spaces gathered without any visible piece are dropped here and add no height.
            reset();
            if (stopped) break;
        } else {
            // too wide for any line: a line of its own
            if (!blank && w > 0) endLine(line, w, h, true);
            reset();
            if (stopped) break;
            // The piece is not broken and may reach beyond the rectangle. In a rectangle one pixel
            // wide each piece that has a width comes here, so a left-aligned paragraph then
            // measures as its widest piece plus one.
            endLine({piece}, piece.Width, piece.Height, true);
            continue;
        }
        line.push_back(piece);
        w += piece.Width;
        h = std::max(h, piece.Height);
        blank = blank && Paragraph_IsBlankPiece(item);
    }
    // Trailing spaces alone make no last line, and a break at the very end adds no empty line
    // after its own.
    if (!stopped && !blank && w > 0) endLine(line, w, h, true);
    if (!Draw) {
        // The extra pixel goes with the strict comparison above: a line of 99 gives Width 100, and
        // in a rectangle of 100 that line still fits. Drawing leaves the size alone, since it may
        // have stopped before the end.
        Width = greatest + 1;
        Height = y;
    }
}

void TLMDParagraph::CalcClientRect(vcl::TCanvas* Canvas, const gdi::TRect& Rect, vcl::TFont* Font, bool SingleLine,
                                   bool WordWrap) {
    Walk(Canvas, Rect, Font, SingleLine, WordWrap, nullptr);
}

void TLMDParagraph::Render(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, vcl::TFont* Font,
                           gdi::TColor Color, bool SingleLine, bool WordWrap, bool WhiteOut) {
    const DrawArgs draw{Point, Color, WhiteOut};
    Walk(Canvas, Rect, Font, SingleLine, WordWrap, &draw);
}

void TLMDParagraph::ApplyVariables(const TLMDGetVariableEvent& OnGetVariable) {
    TLMDParsedTextList::ApplyVariables(OnGetVariable);
    if (IsVariable(align_)) align_ = rtl::UpperCase(GetVariable(this, align_, OnGetVariable));
}

void TLMDParagraph::Store(TLMDWriter* Writer) {
    // An empty paragraph leaves no trace in the output.
    if (GetCount() == 0) return;
    Writer->WriteOpenParagraph();
    StoreChildren(Writer);
    Writer->WriteCloseParagraph();
}

void TLMDParagraph::CopyFrom(const TLMDBaseText& Source) {
    TLMDParsedTextList::CopyFrom(Source);
    align_ = static_cast<const TLMDParagraph&>(Source).align_;
}

// ---- TLMDPieceOfText -----------------------------------------------------------------------------------------------

void TLMDPieceOfText::ApplyVariables(const TLMDGetVariableEvent& OnGetVariable) {
    // Resolved even when IsLink is false.
    Text_Resolve(this, Link, OnGetVariable);
}

void TLMDPieceOfText::CopyFrom(const TLMDBaseText& Source) {
    TLMDBaseText::CopyFrom(Source);
    const auto& s = static_cast<const TLMDPieceOfText&>(Source);
    IsLink = s.IsLink;
    Link = s.Link;
}

// StoreItself is a plain function pointer, so the lambdas passed in cannot capture; that is why
// they are handed the piece and the writer.
void TLMDPieceOfText::StoreLinked(TLMDWriter* Writer, void (*StoreItself)(TLMDPieceOfText&, TLMDWriter*)) {
    if (IsLink) Writer->WriteOpenLink(Link);
    StoreItself(*this, Writer);
    if (IsLink) Writer->WriteCloseLink();
}

// ---- TLMDText ------------------------------------------------------------------------------------------------------

bool TLMDText::IsEmpty(std::string_view S) {
    return S.find_first_not_of(' ') == std::string_view::npos;
}

void TLMDText::SetupFont(vcl::TCanvas* Canvas, vcl::TFont* Font) const {
    vcl::TFont* f = Canvas->Font();
    // The canvas's font is changed in place. Starting from a full Assign wipes out what the
    // previous piece left there.
    f->Assign(Font);
    if (!FontName.empty()) f->SetName(FontName);
    // Styles are only added: a piece cannot take away the bold of the font it is given.
    if (!Style.Empty()) f->SetStyle(f->Style() + Style);
    if (Color != gdi::clDefault) f->SetColor(Color);
    if (!FontSize.empty()) f->SetSize(rtl::StrToInt(FontSize));
    if (IsLink) {
        // A link with a colour of its own keeps it; the underline is added in either case.
        if (Color == gdi::clDefault) f->SetColor(gdi::clNavy);
        f->SetStyle(f->Style() + vcl::fsUnderline);
    }
}

void TLMDText::CalcClientRect(vcl::TCanvas* Canvas, const gdi::TRect&, vcl::TFont* Font, bool, bool) {
    // The rectangle is ignored, as a text is never broken inside: wrapping happens between pieces.
    // A subscript or superscript is measured at full size although it is drawn at half.
    SetupFont(Canvas, Font);
    const gdi::TSize size = Canvas->TextExtent(Text);
    Width = size.cx;
    Height = size.cy;
}

void TLMDText::Render(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, vcl::TFont* Font,
                      gdi::TColor Color, bool, bool, bool WhiteOut) {
    SetupFont(Canvas, Font);
    vcl::TFont* f = Canvas->Font();
    // Taken at full size, before the font is halved, because lowering a subscript needs both
    // heights.
    const int th = Canvas->TextHeight(Text);
    if (Subscript != ::ssNone) f->SetSize(f->Size() / 2);
    // A clear brush leaves the background alone, so the passes below can overlap without erasing
    // one another.
    Canvas->Brush()->SetStyle(vcl::bsClear);
    if (WhiteOut) f->SetColor(gdi::clWhite);
    const gdi::TColor c = f->Color();
    int x = Rect.Left + Point.X;
    int y = Rect.Top + Point.Y;
    // Lowers the small text to the bottom of the full height: 16 against 8 moves it down by 8. A
    // superscript stays at the top.
    if (Subscript == ssSubscript) y += th - Canvas->TextHeight(Text);
    // A turned font (a turned caption) lays the pieces out unturned from Rect's corner, where the text starts, and
    // turns their places about that corner; Rect no longer holds them, so they are not clipped to it.
    const int turn = f->Orientation() % 3600;
    if (turn != 0) {
        // Orientation counts tenths of a degree, so 1800 is half a turn. At 900 a piece 30 to the
        // right of the corner lands 30 above it, and the text runs upwards.
        const double a = turn * std::numbers::pi / 1800.0;
        const double dx = x - Rect.Left, dy = y - Rect.Top;
        x = Rect.Left + static_cast<int>(std::lround(dx * std::cos(a) + dy * std::sin(a)));
        y = Rect.Top + static_cast<int>(std::lround(dy * std::cos(a) - dx * std::sin(a)));
    } else if (x >= Rect.Right || y >= Rect.Bottom) {
        return;
    }
    const int ld = LightDepth, sd = ShadowDepth;
    auto pass = [&](gdi::TColor colour, int px, int py) {
        f->SetColor(colour);
        if (turn != 0)
            Canvas->TextOut(px, py, Text);
        else
            Canvas->TextRect(Rect, px, py, Text);
    };
    // Later passes cover earlier ones, so the face of the text comes last in each style.
    switch (TextStyle) {
    case tsNormal: pass(c, x, y); break;
    case tsSunken:
        pass(LightColor, x + ld, y + ld);
        pass(c, x, y);
        break;
    case tsRaised:
        pass(LightColor, x - ld, y - ld);
        pass(c, x, y);
        break;
    // Color is the argument of Render here, which hides the piece's own field of that name. With
    // both depths 1 the shadow lies at 0, the light at 2 and the face at 1; the raised style swaps
    // shadow and light.
    case tsPColorSunken:
        pass(ShadowColor, x, y);
        pass(LightColor, x + ld + sd, y + ld + sd);
        pass(Color, x + sd, y + sd);
        break;
    case tsPColorRaised:
        pass(ShadowColor, x + ld + sd, y + ld + sd);
        pass(LightColor, x, y);
        pass(Color, x + ld, y + ld);
        break;
    }
    f->SetColor(c);
}

void TLMDText::ApplyVariables(const TLMDGetVariableEvent& OnGetVariable) {
    TLMDPieceOfText::ApplyVariables(OnGetVariable);
    Text_Resolve(this, FontName, OnGetVariable);
    Text_Resolve(this, FontSize, OnGetVariable);
    Text_Resolve(this, Text, OnGetVariable);
    // The measuring key covers only font and flags, so without this a changed text would keep its
    // old size.
    InvalidateMeasure();
}

void TLMDText::Store(TLMDWriter* Writer) {
    if (Text.empty()) return;
    // Any number of spaces is written as a single one, without link or attributes.
    if (IsEmpty(Text)) {
        Writer->Write(" ");
        return;
    }
    Writer->WriteText(Text, IsLink, Link, FontName, FontSize, Color, Style, Subscript, TextStyle, LightColor,
                      LightDepth, ShadowColor, ShadowDepth);
}

void TLMDText::CopyFrom(const TLMDBaseText& Source) {
    TLMDPieceOfText::CopyFrom(Source);
    const auto& s = static_cast<const TLMDText&>(Source);
    Text = s.Text;
    Subscript = s.Subscript;
    FontName = s.FontName;
    Color = s.Color;
    ShadowColor = s.ShadowColor;
    ShadowDepth = s.ShadowDepth;
    LightColor = s.LightColor;
    LightDepth = s.LightDepth;
    TextStyle = s.TextStyle;
    FontSize = s.FontSize;
    Style = s.Style;
}

// ---- TLMDLine and TLMDLineBreak ------------------------------------------------------------------------------------

void TLMDLine::CalcClientRect(vcl::TCanvas*, const gdi::TRect& Rect, vcl::TFont*, bool, bool) {
    // The full width makes the rule too wide to share a line, so a wrapping paragraph gives it a
    // line of its own.
    Width = Rect.Width();
    Height = 8;
}

void TLMDLine::Render(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, vcl::TFont*,
                      gdi::TColor Color, bool, bool, bool WhiteOut) {
    Canvas->Brush()->SetColor(WhiteOut ? gdi::clWhite : Color);
    // The middle of the 8 pixels that CalcClientRect reserves.
    const int y = Rect.Top + Point.Y + 4;
    Canvas->MoveTo(Rect.Left + Point.X, y);
    Canvas->LineTo(Rect.Right, y);
}

void TLMDLine::Store(TLMDWriter* Writer) {
    StoreLinked(Writer, [](TLMDPieceOfText&, TLMDWriter* w) { w->WriteHLine(); });
}

void TLMDLineBreak::Store(TLMDWriter* Writer) {
    StoreLinked(Writer, [](TLMDPieceOfText&, TLMDWriter* w) { w->WriteLineBreak(); });
}
