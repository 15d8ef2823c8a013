// Tables of the parsed-text model: preparing the grid, grouping spans, column and row sizes, drawing (see
// LMDTable.h).
#include "controls/LMDTable.h"

#include "controls/LMDWriter.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

// Lays out and draws the tables of the parsed-text model, working on a tree of table, rows and
// cells. Prepare has to come first: it pads the rows to a full grid, links each spanning cell to
// the cells it covers and creates the column and row parameters. CalcClientRect then goes through
// UpdateTableSize, which finds the least column widths, shares out the available width and lastly
// derives the row heights, as heights depend on the widths. Cells take their sizes from those
// shared parameters, and TLMDTable::Render sizes the table, then the cells, before drawing row by
// row.
TLMDParaAlign StrToLMDParaAlign(std::string_view S) {
    const std::string s = rtl::UpperCase(S);
    if (s == "RIGHT") return paRight;
    if (s == "CENTER") return paCenter;
    if (s == "JUSTIFY") return paJustify;
    return paLeft;
}

// Case does not matter. An unknown or empty word gives vaNone, which TLMDCell::Render places at
// the top just like vaTop.
TLMDVAlign StrToLMDVAlign(std::string_view S) {
    const std::string s = rtl::UpperCase(S);
    if (s == "TOP") return vaTop;
    if (s == "MIDDLE") return vaMiddle;
    if (s == "BOTTOM") return vaBottom;
    return vaNone;
}

namespace {

// The reverse of StrToLMDParaAlign, needed because TLMDCell::Render hands a paragraph its
// alignment as a word.
const char* Table_AlignWord(TLMDParaAlign align) {
    switch (align) {
    case paRight: return "RIGHT";
    case paCenter: return "CENTER";
    case paJustify: return "JUSTIFY";
    default: return "LEFT";
    }
}

// The gap between a cell's edge and its contents.
int Table_FrameExtra(const TLMDTable& t) {
    // Counts both sides at once: a FrameWidth of 1 and a Border of 2 give 6. The cell padding is
    // not included, so callers add it themselves.
    return 2 * (t.FrameWidth + t.Border);
}

} // namespace

// ---- TLMDCell ------------------------------------------------------------------------------------------------------

TLMDCell::TLMDCell(TLMDParsedTextList* AParent, int AWidthSpec, int AHeightSpec, int ARowSpan, int AColSpan,
                   TLMDParaAlign AHAlign, TLMDVAlign AVAlign, gdi::TColor ABgColor)
    : TLMDParsedTextList(AParent), RowSpan(ARowSpan), ColSpan(AColSpan), HAlign(AHAlign), VAlign(AVAlign),
      BgColor(ABgColor), WidthSpec(AWidthSpec), HeightSpec(AHeightSpec) {}

// A cell's parent is its row and the row's parent is the table. The result is null for a cell
// without a parent or whose grandparent is no table, so callers test it.
TLMDTable* TLMDCell::Table() const {
    return Parent ? dynamic_cast<TLMDTable*>(Parent->Parent) : nullptr;
}

// Sets both ends of the link, the owner's list and the covered cell's back pointer. It does not
// detach the cell from an earlier owner, which is why Group calls UnGroup first.
void TLMDCell::GroupCell(TLMDCell* Cell) {
    group_.push_back(Cell);
    Cell->groupOwner_ = this;
}

// Dissolves the links in both directions: the cells this one covers are released, recursively, and
// then the cell leaves its own owner's list.
void TLMDCell::UnGroup() {
    std::vector<TLMDCell*> covered;
    // The list is moved out before the walk, so nothing the recursive calls do can change the
    // vector being iterated.
    covered.swap(group_);
    for (TLMDCell* c : covered) {
        if (c->groupOwner_ == this) c->groupOwner_ = nullptr;
        c->UnGroup();
    }
    if (groupOwner_) {
        // Only this cell leaves. The owner keeps the other cells it covers.
        auto& siblings = groupOwner_->group_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        groupOwner_ = nullptr;
    }
}

// Lays out each child in a rectangle one pixel wide with wrapping on, so the width that comes back
// is what the child cannot go below. The widest child decides. Padding, frame and border are left
// out here and added per column in CalcColumnsMinWidth.
void TLMDCell::CalcMinWidth(vcl::TCanvas* Canvas, vcl::TFont* Font) {
    needsMeasure_ = true;
    MinWidth = MaxWidth = 1;
    int widest = 0;
    for (TLMDBaseText* child : Items()) {
        child->GetClientRect(Canvas, {0, 0, 1, 10000}, Font, false, true);
        widest = std::max(widest, child->Width);
    }
    // An empty cell, or one whose children have no width, still counts as 1.
    if (!Items().empty()) MinWidth = widest == 0 ? 1 : widest;
}

// Reads the final column widths, so it must run after RecalcColumnsWidth, and uses Col, which
// Prepare records.
void TLMDCell::CalcMinHeight(vcl::TCanvas* Canvas, vcl::TFont* Font) {
    needsMeasure_ = true;
    MinHeight = 1;
    if (Items().empty()) return;
    // The width the contents will be drawn in: the spanned columns and the spacing between them, less the padding,
    // frame and border on both sides (measured any wider, the contents wrap into more lines when drawn than the
    // row was made high for, and the last lines are cut off).
    int w = 0;
    if (TLMDTable* t = Table()) {
        // A span running past the last column is cut to the columns that exist. Three columns of
        // 50 with spacing 2, padding 3, no frame and a border of 1 leave 150 + 4 - 8 = 146 for the
        // contents.
        const int spanned = std::min(ColSpan, t->GetColumnCount() - Col);
        for (int c = Col; c < Col + spanned; ++c) w += t->GetColumnParam(c)->Width;
        w += std::max(spanned - 1, 0) * t->CellSpacing;
        w -= 2 * (std::max(t->CellPadding, 0) + t->FrameWidth + t->Border);
        w = std::max(w, 1);
    }
    int h = 0;
    for (TLMDBaseText* child : Items()) {
        child->GetClientRect(Canvas, {0, 0, w, 10000}, Font, false, true);
        // The 2 pixels after each child are the same gap that Render leaves; the two must stay
        // equal or the row height no longer fits what is drawn.
        h += child->Height + 2;
    }
    MinHeight = h == 0 ? 1 : h;
}

// A cell's size comes from the grid and not from its contents, so the rectangle and font passed in
// play no part. The column and row parameters must already be computed.
void TLMDCell::CalcClientRect(vcl::TCanvas*, const gdi::TRect&, vcl::TFont*, bool, bool) {
    TLMDTable* t = Table();
    int w = 0, h = 0;
    // A group owner covers all its columns and rows plus the spacing between them: columns of 50
    // and 60 with spacing 2 make 112. A covered cell falls into the other branch and keeps the
    // size of its own position, which TLMDTable::Render uses to step past it.
    if (t && !group_.empty()) {
        for (int c = Col; c < Col + ColSpan && c < t->GetColumnCount(); ++c) w += t->GetColumnParam(c)->Width;
        for (int r = Row; r < Row + RowSpan && r < t->GetRowCount(); ++r)
            if (TLMDRowParam* p = t->GetRowParam(r)) h += p->Height;
        w += (ColSpan - 1) * t->CellSpacing;
        h += (RowSpan - 1) * t->CellSpacing;
    } else if (t) {
        if (TLMDColumnParam* p = t->GetColumnParam(Col)) w = p->Width;
        if (TLMDRowParam* p = t->GetRowParam(Row)) h = p->Height;
    }
    Width = CellWidth = w;
    Height = CellHeight = h;
    needsMeasure_ = false;
}

// Draws in the order background, children, border. The children are measured twice: once to learn
// their total height for the vertical alignment, then again at the place where they are drawn.
void TLMDCell::Render(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, vcl::TFont* Font,
                      gdi::TColor Color, bool SingleLine, bool WordWrap, bool WhiteOut) {
    TLMDTable* t = Table();
    const int padding = t ? std::max(t->CellPadding, 0) : 0;
    const int g = padding + (t ? t->FrameWidth + t->Border : 0);
    const int L = Rect.Left + Point.X, T = Rect.Top + Point.Y;
    // The drawn area is cut to what is left of Rect beyond Point, so a cell larger than the room
    // does not paint outside it.
    const int visW = std::min(Width, Rect.Width() - Point.X), visH = std::min(Height, Rect.Height() - Point.Y);
    const gdi::TRect visible{L, T, L + visW, T + visH};
    gdi::TColor b = BgColor;
    if (b == gdi::clDefault && t) b = t->BgColor;
    Canvas->Brush()->SetColor(WhiteOut ? gdi::clWhite : b == gdi::clDefault ? Color : b);
    // When neither the cell nor its table has a colour nothing is filled, and what is already on
    // the canvas shows through.
    if (b != gdi::clDefault) Canvas->FillRect(visible);

    // The cell's alignment replaces that of its tables and paragraphs. It must be set before the
    // children are measured and before PlacementInList reads the nested table's HAlign.
    for (TLMDBaseText* child : Items()) {
        if (auto* table = dynamic_cast<TLMDTable*>(child)) table->HAlign = HAlign;
        if (auto* paragraph = dynamic_cast<TLMDParagraph*>(child)) paragraph->SetAlignText(Table_AlignWord(HAlign));
    }
    // The contents' height, for the vertical placement.
    int h = 0;
    for (TLMDBaseText* child : Items()) {
        child->GetClientRect(Canvas, {L + g, T + g + h, L + Width - g, T + Height - g}, Font, SingleLine, WordWrap);
        // Capping the sum at the inner height keeps the offset below from turning negative, so
        // contents that are too tall start at the top edge instead of above it.
        h = std::min(h + child->Height + 2, visH - 2 * g);
    }
    int v = 0;
    // With a visible height of 100, g = 5 and contents of 30, the inner height is 90: the middle
    // offset is 30 and the bottom offset 60. Any other alignment leaves 0.
    if (VAlign == vaMiddle)
        v = LMDTextRound((visH - 2 * g - h) / 2.0);
    else if (VAlign == vaBottom)
        v = visH - 2 * g - h;
    // Children get the cell's background as their colour (the caller's where the cell has none).
    const gdi::TColor childColor = b == gdi::clDefault ? Color : b;
    int y = 0;
    for (TLMDBaseText* child : Items()) {
        const gdi::TRect r{L + g, T + g + y + v, L + Width - g, T + Height - g};
        child->GetClientRect(Canvas, r, Font, SingleLine, WordWrap);
        // Only nested tables are shifted sideways here; paragraphs received their alignment as
        // text above.
        const int dx = dynamic_cast<TLMDTable*>(child) ? child->PlacementInList(r, {0, 0}, 0).X : 0;
        child->Render(Canvas, r, {dx, 0}, Font, childColor, SingleLine, WordWrap, WhiteOut);
        // Positions are kept relative to the cell's corner, without the canvas offset in L and T.
        child->Left = g + dx;
        child->Top = g + y + v;
        y += child->Height + 2;
    }
    if (t && t->Border > 0) {
        // The pen and the brush style are saved and put back, as the canvas is shared with
        // whatever is drawn next. The clear brush makes Rectangle draw an outline only, so the
        // contents already drawn stay visible.
        vcl::TPen pen;
        pen.Assign(Canvas->Pen());
        const vcl::TBrushStyle brush = Canvas->Brush()->Style();
        Canvas->Pen()->SetWidth(t->Border);
        Canvas->Brush()->SetStyle(vcl::bsClear);
        Canvas->Rectangle(visible);
        Canvas->Brush()->SetStyle(brush);
        Canvas->Pen()->Assign(&pen);
    }
}

// Writes the requested width and height, not the computed ones, so the stored markup does not
// depend on the width the table was last laid out for.
void TLMDCell::Store(TLMDWriter* Writer) {
    Writer->WriteOpenTableData(WidthSpec, HeightSpec, RowSpan, ColSpan, HAlign, VAlign, BgColor);
    StoreChildren(Writer);
    Writer->WriteCloseTableData();
}

// Source must be a TLMDCell, since the cast is unchecked. The group links are not copied, as they
// point to cells of the source table; TLMDTable::CopyFrom rebuilds them.
void TLMDCell::CopyFrom(const TLMDBaseText& Source) {
    TLMDParsedTextList::CopyFrom(Source);
    const auto& s = static_cast<const TLMDCell&>(Source);
    needsMeasure_ = s.needsMeasure_;
    Row = s.Row;
    Col = s.Col;
    RowSpan = s.RowSpan;
    ColSpan = s.ColSpan;
    HAlign = s.HAlign;
    VAlign = s.VAlign;
    BgColor = s.BgColor;
    WidthSpec = s.WidthSpec;
    HeightSpec = s.HeightSpec;
    MinWidth = s.MinWidth;
    MaxWidth = s.MaxWidth;
    MinHeight = s.MinHeight;
    AdvWidth = s.AdvWidth;
    CellWidth = s.CellWidth;
    CellHeight = s.CellHeight;
    Width = s.Width;
    Height = s.Height;
}

// ---- TLMDTableRow --------------------------------------------------------------------------------------------------

int TLMDTableRow::GetCellCount() const {
    return static_cast<int>(cells_.Of(*this).size());
}

TLMDCell* TLMDTableRow::GetCell(int Index) const {
    const auto& cells = cells_.Of(*this);
    return Index >= 0 && Index < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(Index)] : nullptr;
}

// Puts a new cell in front of the one at Index, pushing that one and those after it to the right.
// Past the end, the row is filled with new cells until Index exists: a row of two cells asked for
// index 4 gains three, and the last is returned.
TLMDCell* TLMDTableRow::InsertCell(int Index) {
    if (Index < 0) Index = 0;
    if (TLMDCell* before = GetCell(Index)) {
        auto* cell = new TLMDCell(this);
        // InsertSubItem counts subitems while Index counts cells, so the position is looked up
        // through the cell itself.
        InsertSubItem(IndexOfSubItem(before), cell);
        return cell;
    }
    TLMDCell* cell = nullptr;
    while (GetCellCount() <= Index) cell = static_cast<TLMDCell*>(AddSubitem(new TLMDCell(this)));
    return cell;
}

void TLMDTableRow::Store(TLMDWriter* Writer) {
    Writer->WriteOpenTableRow();
    StoreChildren(Writer);
    Writer->WriteCloseTableRow();
}

void TLMDTableRow::CopyFrom(const TLMDBaseText& Source) {
    TLMDParsedTextList::CopyFrom(Source);
    const auto& s = static_cast<const TLMDTableRow&>(Source);
    RowHeight = s.RowHeight;
    RowVAlign = s.RowVAlign;
}

// ---- TLMDTable: the grid -------------------------------------------------------------------------------------------

int TLMDTable::GetRowCount() const {
    return static_cast<int>(tableRows_.Of(*this).size());
}

TLMDTableRow* TLMDTable::GetRow(int Index) const {
    const auto& rows = tableRows_.Of(*this);
    return Index >= 0 && Index < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(Index)] : nullptr;
}

// Also null where a row is shorter than the grid, so loops over the grid test each result.
TLMDCell* TLMDTable::Cell(int Row, int Col) const {
    if (Row < 0 || Col < 0 || Row >= GetRowCount() || Col >= GetColumnCount()) return nullptr;
    TLMDTableRow* row = GetRow(Row);
    return row ? row->GetCell(Col) : nullptr;
}

TLMDColumnParam* TLMDTable::GetColumnParam(int Index) const {
    return Index >= 0 && Index < GetColumnCount() ? columns_[static_cast<size_t>(Index)].get() : nullptr;
}

TLMDRowParam* TLMDTable::GetRowParam(int Index) const {
    return Index >= 0 && Index < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(Index)].get() : nullptr;
}

// The parameters are owned here and replaced, so pointers obtained earlier from GetColumnParam or
// GetRowParam are no longer valid afterwards.
void TLMDTable::ResetParams(int Columns, int Rows) {
    columns_.clear();
    rows_.clear();
    for (int i = 0; i < Columns; ++i) columns_.push_back(std::make_unique<TLMDColumnParam>());
    for (int i = 0; i < Rows; ++i) rows_.push_back(std::make_unique<TLMDRowParam>());
}

// Turns rows as parsed into a full rectangular grid. Step 3 inserts placeholders for the spans
// each time it runs, so the rows must not hold them yet.
void TLMDTable::Prepare() {
    // 1. The column count: a row's spans plus those of earlier rows' cells reaching down into it (what reaches
    //    down is added where it starts to reach and taken off where it stops, so every cell is looked at once).
    const int rowCount = GetRowCount();
    int a = 0;
    // One slot more than there are rows, so that a span reaching the end has a place for its
    // removal. In a table of three rows, a cell in row 0 with RowSpan 2 and ColSpan 3 adds 3 at
    // index 1 and takes it off at index 2, so only row 1 counts it.
    std::vector<int64_t> reachingChange(static_cast<size_t>(rowCount) + 1, 0);
    int64_t reaching = 0;
    for (int r = 0; r < rowCount; ++r) {
        reaching += reachingChange[static_cast<size_t>(r)];
        int64_t n = reaching;
        TLMDTableRow* row = GetRow(r);
        for (int c = 0; c < row->GetCellCount(); ++c) {
            TLMDCell* cell = row->GetCell(c);
            n += cell->ColSpan;
            if (cell->RowSpan > 1 && r + 1 < rowCount) {
                reachingChange[static_cast<size_t>(r) + 1] += cell->ColSpan;
                reachingChange[static_cast<size_t>(std::min<int64_t>(int64_t{r} + cell->RowSpan, rowCount))] -=
                    cell->ColSpan;
            }
        }
        // The sum is kept in 64 bits and capped, as large spans could overflow an int.
        a = std::max(a, static_cast<int>(std::min<int64_t>(n, INT32_MAX)));
    }
    // 2. The row count: rows that spans reach are appended.
    int b = rowCount;
    for (int r = 0; r < rowCount; ++r) {
        TLMDTableRow* row = GetRow(r);
        // A cell in row 1 with RowSpan 3 needs rows 1 to 3, so a table of two rows grows to four.
        for (int c = 0; c < row->GetCellCount(); ++c) b = std::max(b, r + row->GetCell(c)->RowSpan);
    }
    for (int r = rowCount; r < b; ++r) AddSubitem(new TLMDTableRow(this));
    // 3. Every position holds a cell: missing ones are filled, and the positions a span covers get placeholders.
    for (int i = 0; i < b; ++i) {
        // The walk goes left to right and top to bottom, so the placeholders of an earlier span
        // are in place before their position is reached. A row of A with ColSpan 2 followed by B
        // becomes A, placeholder, B, and B moves to column 2.
        for (int j = 0; j < a; ++j) {
            TLMDTableRow* row = GetRow(i);
            TLMDCell* cell = row->GetCell(j);
            if (!cell) {
                row->InsertCell(j);
                continue;
            }
            // Spans below 1 are treated as 1, so every cell takes up at least its own position.
            const int rs = std::max(cell->RowSpan, 1), cs = std::max(cell->ColSpan, 1);
            for (int l = i; l < i + rs && l < b; ++l)
                for (int k = j; k < j + cs; ++k)
                    if (l != i || k != j) GetRow(l)->InsertCell(k);
        }
    }
    // 4. Fresh parameters.
    ResetParams(a, b);
    // Forgets the cached measurements, so the next UpdateTableSize measures the columns and shares
    // out the width anew.
    minWidthsKnown_ = false;
    currentWidth_ = 0;
    // 5. The spans grouped, the positions recorded.
    for (int j = 0; j < b; ++j)
        for (int k = 0; k < a; ++k) {
            TLMDCell* cell = Cell(j, k);
            if (!cell) continue;
            // Owners come before the cells they cover in this order, so a cell that already has an
            // owner is skipped. Group returns at once for a cell that spans only itself.
            if (!cell->GroupOwner()) Group(j, k, j + cell->RowSpan - 1, k + cell->ColSpan - 1);
            cell->Row = j;
            cell->Col = k;
        }
}

// Makes the cell at the top left the owner of the rectangle, with all four bounds inclusive. A
// rectangle that leaves the grid, is reversed or holds a single cell is refused as a whole and not
// trimmed. ResetParams must have run, because the bounds are checked against the parameters.
void TLMDTable::Group(int Top, int Left, int Bottom, int Right) {
    const int rows = std::min(GetRowCount(), static_cast<int>(rows_.size())), cols = GetColumnCount();
    if (Top < 0 || Left < 0 || Top >= rows || Bottom >= rows || Left >= cols || Right >= cols) return;
    if (Bottom < Top || Right < Left || (Top == Bottom && Left == Right)) return;
    TLMDCell* owner = Cell(Top, Left);
    // Checked before anything is changed, so a refused call leaves the spans and groups as they
    // were.
    for (int r = Top; r <= Bottom; ++r)
        for (int c = Left; c <= Right; ++c)
            if (!Cell(r, c)) return; // a grid with holes: nothing to group
    owner->ColSpan = Right - Left + 1;
    owner->RowSpan = Bottom - Top + 1;
    for (int r = Top; r <= Bottom; ++r)
        for (int c = Left; c <= Right; ++c) {
            // Climbs to the outermost owner and dissolves that group, including cells of it
            // outside the new rectangle. Otherwise a cell could stay in the list of two owners.
            TLMDCell* root = Cell(r, c);
            while (root->GroupOwner()) root = root->GroupOwner();
            root->UnGroup();
        }
    for (int r = Top; r <= Bottom; ++r)
        for (int c = Left; c <= Right; ++c)
            if (r != Top || c != Left) owner->GroupCell(Cell(r, c));
}

// ---- TLMDTable: sizes ----------------------------------------------------------------------------------------------

void TLMDTable::CalcColumnsMinWidth(vcl::TCanvas* Canvas, vcl::TFont* Font) {
    // Rows without a parameter of their own are left out, as rows_ is indexed by row below.
    const int rows = std::min(GetRowCount(), static_cast<int>(rows_.size())), cols = GetColumnCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TLMDCell* cell = Cell(r, c)) cell->CalcMinWidth(Canvas, Font);
    totalMinWidth_ = 0;
    // Goes from right to left so that the further columns of a spanning cell already have their
    // widths. Only what they lack is added to the column where the cell starts: a cell needing 100
    // over two columns, the right one being 60, asks 40 of the left one.
    for (int c = cols - 1; c >= 0; --c) {
        TLMDColumnParam* col = columns_[static_cast<size_t>(c)].get();
        col->MinWidth = 0;
        for (int r = 0; r < rows; ++r) {
            TLMDCell* cell = Cell(r, c);
            if (!cell) continue;
            int together = 0;
            for (int k = c; k < c + cell->ColSpan && k < cols; ++k)
                together += columns_[static_cast<size_t>(k)]->MinWidth;
            if (cell->MinWidth > together) col->MinWidth += cell->MinWidth - together;
        }
        // Added after the loop over the rows, once per column, because the cells' minimum widths
        // cover their contents alone.
        col->MinWidth += Table_FrameExtra(*this) + (CellPadding > 0 ? 2 * CellPadding : 0);
        totalMinWidth_ += col->MinWidth;
    }
    minWidthsKnown_ = true;
}

// A WidthSpec above 0 is in pixels, from -100 to -1 a percentage, 0 automatic, and below -100 a
// weighted share. With W = 400 and cells of 100, -50 and 0, the first gets 100, the second half of
// the remaining 300, and the third the last 150.
void TLMDTable::CalcAdvisedWidths(int W) {
    const int rows = std::min(GetRowCount(), static_cast<int>(rows_.size())), cols = GetColumnCount();
    // Per row: pixel requests first, then percentages of what is left, then the rest by weight.
    for (int r = 0; r < rows; ++r) {
        int room = W;
        for (int c = 0; c < cols; ++c) {
            TLMDCell* cell = Cell(r, c);
            if (!cell) continue;
            cell->AdvWidth = 0;
            if (cell->WidthSpec > 0) {
                cell->AdvWidth = std::min(cell->WidthSpec, room);
                room -= cell->AdvWidth;
            }
        }
        int used = 0;
        for (int c = 0; c < cols; ++c) {
            TLMDCell* cell = Cell(r, c);
            if (cell && cell->WidthSpec >= -100 && cell->WidthSpec < 0) {
                cell->AdvWidth = LMDTextRound(room * -cell->WidthSpec / 100.0);
                used += cell->AdvWidth;
            }
        }
        // Percentages may add up to more than the room; the rest is then 0 and not negative.
        const int q = std::max(room - used, 0);
        auto weightOf = [](const TLMDCell* cell) {
            if (!cell) return 0;
            if (cell->GroupOwner()) return 1; // covered
            if (cell->WidthSpec == 0) return cell->Group().empty() ? 1 : cell->ColSpan;
            if (cell->WidthSpec < -100) return 100 - cell->WidthSpec;
            return 0;
        };
        int total = 0;
        for (int c = 0; c < cols; ++c) total += weightOf(Cell(r, c));
        // No cell in this row takes a share of the rest, and dividing by the total would fail.
        if (total == 0) continue;
        for (int c = 0; c < cols; ++c) {
            TLMDCell* cell = Cell(r, c);
            const int weight = weightOf(cell);
            if (!cell) continue;
            if (weight > 0 && !cell->GroupOwner()) cell->AdvWidth = LMDTextRound(double(q) * weight / total);
        }
    }
    // Per column.
    std::vector<bool> allAuto(static_cast<size_t>(cols), true);
    for (int c = 0; c < cols; ++c) {
        TLMDColumnParam* col = columns_[static_cast<size_t>(c)].get();
        int greatest = 0;
        for (int r = 0; r < rows; ++r) {
            TLMDCell* cell = Cell(r, c);
            if (!cell) continue;
            // A column counts as automatic only if no cell in it has a width request or belongs to
            // a group. Other columns start at 0 and take the widest request of their ungrouped
            // cells; grouped cells are dealt with in the next step.
            if (cell->InGroup() || cell->WidthSpec != 0) allAuto[static_cast<size_t>(c)] = false;
            greatest = std::max(greatest, cell->AdvWidth);
        }
        col->AdvWidth = allAuto[static_cast<size_t>(c)] ? greatest : 0;
        for (int r = 0; r < rows; ++r) {
            TLMDCell* cell = Cell(r, c);
            if (cell && !cell->InGroup() && cell->WidthSpec != 0)
                col->AdvWidth = std::max(col->AdvWidth, cell->AdvWidth);
        }
    }
    // Group owners share what their columns lack.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            TLMDCell* owner = Cell(r, c);
            if (!owner || owner->Group().empty()) continue;
            const int last = std::min(c + owner->ColSpan, cols);
            int sum = 0, zeros = 0;
            for (int k = c; k < last; ++k) {
                sum += columns_[static_cast<size_t>(k)]->AdvWidth;
                zeros += columns_[static_cast<size_t>(k)]->AdvWidth == 0;
            }
            // Columns still at 0 take the whole shortfall, otherwise it is spread evenly. An owner
            // of 300 over columns of 100, 0 and 0 gives 100 to each empty one; over 100 and 100 it
            // adds 50 to each.
            const int shortfall = owner->AdvWidth - sum;
            if (shortfall <= 0 || last <= c) continue;
            for (int k = c; k < last; ++k) {
                TLMDColumnParam* col = columns_[static_cast<size_t>(k)].get();
                if (zeros == 0)
                    col->AdvWidth += LMDTextRound(double(shortfall) / (last - c));
                else if (col->AdvWidth == 0)
                    col->AdvWidth = LMDTextRound(double(shortfall) / zeros);
            }
        }
    // What the columns still lack of W goes to the all-auto columns, else to the last one.
    int sum = 0;
    for (const auto& col : columns_) sum += col->AdvWidth;
    if (sum < W && cols > 0) {
        const int autos = static_cast<int>(std::count(allAuto.begin(), allAuto.end(), true));
        if (autos > 0) {
            // With W = 400, a sum of 340 and two automatic columns, each gains 30. Rounding can
            // miss W by a little, which RecalcColumnsWidth evens out.
            const int share = LMDTextRound(double(W - sum) / autos);
            for (int c = 0; c < cols; ++c)
                if (allAuto[static_cast<size_t>(c)]) columns_[static_cast<size_t>(c)]->AdvWidth += share;
        } else {
            columns_.back()->AdvWidth += W - sum;
        }
    }
}

// Gives every column its minimum, then grants the advised widths from left to right while spare
// room lasts. With W = 300, minimums of 50 and advised widths of 180, 120 and 0, the spare 150
// gives the first column 180, the second gets the remaining 20 and ends at 70, and the third stays
// at 50. It needs totalMinWidth_ from CalcColumnsMinWidth.
void TLMDTable::RecalcColumnsWidth(int W) {
    for (auto& col : columns_) col->Width = col->AdvWidth = 0;
    CalcAdvisedWidths(W);
    int spare = std::max(W - totalMinWidth_, 0);
    for (auto& col : columns_) {
        col->Width = col->MinWidth;
        const int excess = col->AdvWidth - col->MinWidth;
        if (excess > 0) {
            if (excess <= spare) {
                col->Width = col->AdvWidth;
                spare -= excess;
            } else {
                col->Width = col->MinWidth + spare;
                spare = 0;
            }
        }
    }
    if (spare > 0 && !columns_.empty()) columns_.back()->Width += spare;
    // One gap per column, matching Render, which leaves the spacing before each cell and none
    // after the last.
    tableWidth_ = GetColumnCount() * CellSpacing;
    for (const auto& col : columns_) tableWidth_ += col->Width;
}

void TLMDTable::CalcRowsHeight(vcl::TCanvas* Canvas, vcl::TFont* Font) {
    const int rows = std::min(GetRowCount(), static_cast<int>(rows_.size())), cols = GetColumnCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TLMDCell* cell = Cell(r, c)) cell->CalcMinHeight(Canvas, Font);
    // Per row, covering what the cells' minimum heights leave out.
    const int extra = Table_FrameExtra(*this) + (CellPadding > 0 ? 2 * CellPadding + 9 : 0);
    tableHeight_ = rows * CellSpacing;
    // Works from the bottom up for the same reason the columns go from right to left: a cell of
    // height 80 over two rows, the lower one being 30, needs only 50 from the upper row.
    for (int r = rows - 1; r >= 0; --r) {
        TLMDRowParam* row = rows_[static_cast<size_t>(r)].get();
        row->Height = 0;
        // Requested heights go in first, so they count towards what a cell needs. Zero and
        // negative requests have no effect.
        for (int c = 0; c < cols; ++c)
            if (TLMDCell* cell = Cell(r, c)) row->Height = std::max(row->Height, cell->HeightSpec);
        for (int c = 0; c < cols; ++c) {
            TLMDCell* cell = Cell(r, c);
            if (!cell) continue;
            int together = 0;
            for (int l = r; l < r + cell->RowSpan && l < rows; ++l) together += rows_[static_cast<size_t>(l)]->Height;
            if (cell->MinHeight > together) row->Height += cell->MinHeight - together;
        }
        row->Height += extra;
        tableHeight_ += row->Height;
    }
}

void TLMDTable::UpdateTableSize(vcl::TCanvas* Canvas, const gdi::TRect& Rect, vcl::TFont* Font) {
    if (!minWidthsKnown_) CalcColumnsMinWidth(Canvas, Font);
    // In a rectangle 401 wide, a WidthSpec of -50 gives 200. A pixel width larger than the room is
    // passed over and the table takes the full room.
    int a = Rect.Width() - 1;
    if (WidthSpec >= -100 && WidthSpec < 0)
        a = LMDTextRound(-WidthSpec * a / 100.0);
    else if (WidthSpec > 0 && WidthSpec <= a)
        a = WidthSpec;
    // The table is never narrower than its columns' minimums, even if it then sticks out of Rect.
    a = std::max(a, totalMinWidth_);
    // An unchanged width keeps the earlier column widths and row heights, which saves measuring
    // every cell on each call.
    if (a == currentWidth_) return;
    currentWidth_ = a;
    RecalcColumnsWidth(a);
    CalcRowsHeight(Canvas, Font);
}

void TLMDTable::CalcClientRect(vcl::TCanvas* Canvas, const gdi::TRect& Rect, vcl::TFont* Font, bool, bool) {
    // Without a prepared grid the table takes no room.
    if (GetColumnCount() == 0 || GetRowCount() == 0 || rows_.empty()) {
        Width = Height = 0;
        return;
    }
    UpdateTableSize(Canvas, Rect, Font);
    Width = tableWidth_;
    Height = tableHeight_;
}

// Works out the shift from the free room: a table 300 wide in a rectangle of 400 moves by 50 when
// centred and by 100 when right-aligned. Width and Height must be current, so the table has to be
// measured first.
gdi::TPoint TLMDTable::PlacementInList(const gdi::TRect& Rect, const gdi::TPoint& Point, int Y) const {
    const int freeWidth = Rect.Width() - Point.X - Width;
    int dx = 0;
    if (HAlign == paRight)
        dx = freeWidth;
    else if (HAlign == paCenter)
        dx = LMDTextRound(freeWidth / 2.0);
    const int freeHeight = Rect.Height() - Point.Y - Y - Height;
    int dy = 0;
    if (VAlign == vaMiddle)
        dy = LMDTextRound(freeHeight / 2.0);
    else if (VAlign == vaBottom)
        dy = freeHeight;
    // A table larger than the room stays at the left and top edge.
    return {std::max(dx, 0), std::max(dy, 0)};
}

void TLMDTable::Render(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, vcl::TFont* Font,
                       gdi::TColor Color, bool SingleLine, bool WordWrap, bool WhiteOut) {
    const int rows = std::min(GetRowCount(), static_cast<int>(rows_.size())), cols = GetColumnCount();
    if (rows == 0 || cols == 0) return;
    // The table comes before its cells, as they read their sizes from the column and row
    // parameters set here.
    GetClientRect(Canvas, Rect, Font, SingleLine, WordWrap);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (TLMDCell* cell = Cell(r, c)) cell->GetClientRect(Canvas, Rect, Font, SingleLine, WordWrap);
    // The horizontal placement is the parent's (PlacementInList): shifting here as well would move a centred
    // table by three quarters of the free room, and its position would no longer match what hit tests see.
    const int dx = 0;
    int y = 0;
    for (int r = 0; r < rows; ++r) {
        TLMDTableRow* row = GetRow(r);
        int x = 0;
        for (int c = 0; c < cols;) {
            TLMDCell* cell = Cell(r, c);
            if (!cell) break; // a row with holes ends where they begin
            if (cell->GroupOwner()) {
                x += cell->Width + CellSpacing; // covered: drawn by its owner
                ++c;
                continue;
            }
            cell->Render(Canvas, Rect, {dx + x + Point.X + CellSpacing, Point.Y + y + CellSpacing}, Font, Color,
                         SingleLine, WordWrap, WhiteOut);
            // Left is relative to the table, while the vertical offset sits in the row's Top, so
            // the cell's own Top stays 0.
            cell->Left = dx + x + CellSpacing;
            cell->Top = 0;
            x += cell->Width + CellSpacing;
            // An owner's width already includes the columns it spans and the gaps between them, so
            // x and c move on together. With columns of 50 and 60 and spacing 2, x grows by 112 +
            // 2, the same as 52 + 62.
            c += cell->Group().empty() ? 1 : std::max(cell->ColSpan, 1);
        }
        row->Left = 0;
        row->Top = y + CellSpacing;
        y += rows_[static_cast<size_t>(r)]->Height + CellSpacing;
    }
}

void TLMDTable::Store(TLMDWriter* Writer) {
    Writer->WriteOpenTable(WidthSpec, HAlign, VAlign, CellSpacing, CellPadding, Border, BgColor);
    StoreChildren(Writer);
    Writer->WriteCloseTable();
}

// Takes over the computed sizes along with the settings, so the copy need not be measured again at
// the same width.
void TLMDTable::CopyFrom(const TLMDBaseText& Source) {
    TLMDParsedTextList::CopyFrom(Source);
    const auto& s = static_cast<const TLMDTable&>(Source);
    WidthSpec = s.WidthSpec;
    HAlign = s.HAlign;
    VAlign = s.VAlign;
    CellSpacing = s.CellSpacing;
    CellPadding = s.CellPadding;
    Border = s.Border;
    BgColor = s.BgColor;
    FrameWidth = s.FrameWidth;
    minWidthsKnown_ = s.minWidthsKnown_;
    totalMinWidth_ = s.totalMinWidth_;
    currentWidth_ = s.currentWidth_;
    tableWidth_ = s.tableWidth_;
    tableHeight_ = s.tableHeight_;
    columns_.clear();
    rows_.clear();
    for (const auto& c : s.columns_)
        columns_.push_back(std::make_unique<TLMDColumnParam>(c->Width, c->MinWidth, c->AdvWidth));
    for (const auto& r : s.rows_) rows_.push_back(std::make_unique<TLMDRowParam>(r->Height));
    // The groups are rebuilt last, between the copy's own cells. Group checks its bounds against
    // the columns and rows, so these must have been copied before.
    for (int r = 0; r < s.GetRowCount(); ++r)
        for (int c = 0; c < s.GetColumnCount(); ++c) {
            TLMDCell* owner = s.Cell(r, c);
            if (owner && !owner->Group().empty()) Group(r, c, r + owner->RowSpan - 1, c + owner->ColSpan - 1);
        }
}
