// Tables of the parsed-text model: an HTML-like grid of rows and cells with row and column spans, built by the markup
// parsers (rows and cells added with AddSubitem, attribute fields set directly, then Prepare once the last cell is
// in). The table measures itself from its cells' contents: minimum widths (the widest word), requested widths
// (pixels or percent), advised widths shared by weight, and row heights; it draws cells with background, padding and
// borders.
//
// Column minimums are computed once per table; the columns are distributed again only when the width available to
// the table changes. Sizes are pixels.
#pragma once

#include "controls/LMDText.h"

#include <memory>
#include <vector>

enum TLMDVAlign { vaTop, vaMiddle, vaBottom, vaNone };

// "LEFT", "RIGHT", "CENTER", "JUSTIFY" without case; anything else paLeft.
TLMDParaAlign StrToLMDParaAlign(std::string_view S);
// "TOP", "MIDDLE", "BOTTOM" without case; anything else vaNone.
TLMDVAlign StrToLMDVAlign(std::string_view S);

class TLMDTable;

class TLMDColumnParam : public vcl::TObject {
    VCL_CLASS(TLMDColumnParam, vcl::TObject)
public:
    TLMDColumnParam() = default;
    TLMDColumnParam(int AWidth, int AMinWidth, int AAdvWidth)
        : Width(AWidth), MinWidth(AMinWidth), AdvWidth(AAdvWidth) {}
    int Width = 0, MinWidth = 0, AdvWidth = 0;
};

class TLMDRowParam : public vcl::TObject {
    VCL_CLASS(TLMDRowParam, vcl::TObject)
public:
    TLMDRowParam() = default;
    explicit TLMDRowParam(int AHeight) : Height(AHeight) {}
    int Height = 0;
};

class TLMDCell : public TLMDParsedTextList {
    VCL_CLASS(TLMDCell, TLMDParsedTextList)
    LMD_TEXT_NODE(TLMDCell)
public:
    explicit TLMDCell(TLMDParsedTextList* AParent) : TLMDParsedTextList(AParent) {}
    // Leaves its group: a cell freed on its own leaves no pointer to it behind.
    ~TLMDCell() override { UnGroup(); }
    TLMDCell(TLMDParsedTextList* AParent, int AWidthSpec, int AHeightSpec, int ARowSpan, int AColSpan,
             TLMDParaAlign AHAlign, TLMDVAlign AVAlign, gdi::TColor ABgColor);

    bool NeedReCalcClientRect(vcl::TCanvas*, const gdi::TRect&, vcl::TFont*, bool, bool) override {
        return needsMeasure_;
    }
    // The size of its column and row; a group owner's spans its columns and rows with the spacing between them.
    LMD_TEXT_NODE_LAYOUT
    void Store(TLMDWriter* Writer) override;

    // The row's table (its parent's parent), or nullptr.
    TLMDTable* Table() const;
    bool InGroup() const { return groupOwner_ || !group_.empty(); }
    // Covers the cell: adds it to the group and becomes its owner.
    void GroupCell(TLMDCell* Cell);
    // Ungroups every covered cell (recursively), empties the group and drops its own owner.
    void UnGroup();
    TLMDCell* GroupOwner() const { return groupOwner_; }
    const std::vector<TLMDCell*>& Group() const { return group_; }
    int GetMinWidth() const { return MinWidth; }
    // The widest child measured with wrapping in one pixel (so the widest word); at least 1.
    void CalcMinWidth(vcl::TCanvas* Canvas, vcl::TFont* Font);
    // The children's heights (each + 2) wrapped in the width of the columns the cell spans; at least 1.
    void CalcMinHeight(vcl::TCanvas* Canvas, vcl::TFont* Font);

    int Row = 0, Col = 0;
    int RowSpan = 1, ColSpan = 1;
    TLMDParaAlign HAlign = paLeft;
    TLMDVAlign VAlign = vaMiddle;
    gdi::TColor BgColor = gdi::clDefault;
    int WidthSpec = 0; // -100..-1 percent, above 0 pixels, 0 none
    int HeightSpec = 10;
    int MinWidth = 0, MaxWidth = 1, MinHeight = 0, AdvWidth = 0, CellWidth = 0, CellHeight = 0;

protected:
    void CopyFrom(const TLMDBaseText& Source) override;

private:
    bool needsMeasure_ = true;
    std::vector<TLMDCell*> group_;
    TLMDCell* groupOwner_ = nullptr;
};

// The children of one class of a list, in order, found without walking the list on every look-up: appended
// children are added to the index as they come, any other change of the list rebuilds it. Tables look their rows
// and cells up by position all the time, so that a grid is prepared and measured in time proportional to its cells.
template <class T> class TLMDChildIndex {
public:
    const std::vector<T*>& Of(const TLMDParsedTextList& List) const {
        if (rearrangements_ != List.Rearrangements() || scanned_ > List.GetCount()) {
            children_.clear();
            scanned_ = 0;
            rearrangements_ = List.Rearrangements();
        }
        for (; scanned_ < List.GetCount(); ++scanned_)
            if (auto* child = dynamic_cast<T*>(List.GetSubItem(scanned_))) children_.push_back(child);
        return children_;
    }

private:
    mutable std::vector<T*> children_;
    mutable int scanned_ = 0;
    mutable uint64_t rearrangements_ = 0;
};

// A row measures and draws as a plain list; parsers copy RowHeight and RowVAlign into each new cell of the row.
class TLMDTableRow : public TLMDParsedTextList {
    VCL_CLASS(TLMDTableRow, TLMDParsedTextList)
    LMD_TEXT_NODE(TLMDTableRow)
public:
    explicit TLMDTableRow(TLMDParsedTextList* AParent, int ARowHeight = 13)
        : TLMDParsedTextList(AParent), RowHeight(ARowHeight) {}
    void Store(TLMDWriter* Writer) override;
    int GetCellCount() const;
    // The Index-th cell child, or nullptr.
    TLMDCell* GetCell(int Index) const;
    // A new empty cell before the Index-th cell; past the end, empty cells are appended until that index exists.
    TLMDCell* InsertCell(int Index);
    int RowHeight;
    TLMDVAlign RowVAlign = vaNone;

protected:
    void CopyFrom(const TLMDBaseText& Source) override;

private:
    TLMDChildIndex<TLMDCell> cells_;
};

class TLMDTable : public TLMDParsedTextList {
    VCL_CLASS(TLMDTable, TLMDParsedTextList)
    LMD_TEXT_NODE(TLMDTable)
public:
    explicit TLMDTable(TLMDParsedTextList* AParent) : TLMDParsedTextList(AParent) {}

    bool NeedReCalcClientRect(vcl::TCanvas*, const gdi::TRect&, vcl::TFont*, bool, bool) override { return true; }
    LMD_TEXT_NODE_LAYOUT
    void Store(TLMDWriter* Writer) override;
    // Where a parent places the table: across by HAlign, and (in a stacking list) down by VAlign. The table itself
    // draws its cells from the point it is given.
    gdi::TPoint PlacementInList(const gdi::TRect& Rect, const gdi::TPoint& Point, int Y) const override;

    // Makes the grid whole: every row as many cells as there are columns, a placeholder cell wherever a span
    // covers a position, the spans grouped, each cell's Row and Col set.
    void Prepare();
    int GetRowCount() const;
    int GetColumnCount() const { return static_cast<int>(columns_.size()); }
    TLMDTableRow* GetRow(int Index) const;
    // nullptr outside the grid.
    TLMDCell* Cell(int Row, int Col) const;
    TLMDColumnParam* GetColumnParam(int Index) const;
    TLMDRowParam* GetRowParam(int Index) const;
    // Makes the cell at (Top, Left) cover the rectangle; nothing for a rectangle outside the grid or of one cell.
    void Group(int Top, int Left, int Bottom, int Right);

    int WidthSpec = -100;
    TLMDParaAlign HAlign = paCenter;
    TLMDVAlign VAlign = vaNone;
    int CellSpacing = 0, CellPadding = 0, Border = 0;
    gdi::TColor BgColor = gdi::clDefault;
    int FrameWidth = 1;

    int TotalMinWidth() const { return totalMinWidth_; }
    int CurrentWidth() const { return currentWidth_; }

protected:
    void CopyFrom(const TLMDBaseText& Source) override;

private:
    friend class TLMDCell;
    void CalcColumnsMinWidth(vcl::TCanvas* Canvas, vcl::TFont* Font);
    void CalcAdvisedWidths(int W);
    void RecalcColumnsWidth(int W);
    void CalcRowsHeight(vcl::TCanvas* Canvas, vcl::TFont* Font);
    void UpdateTableSize(vcl::TCanvas* Canvas, const gdi::TRect& Rect, vcl::TFont* Font);
    void ResetParams(int Columns, int Rows);

    TLMDChildIndex<TLMDTableRow> tableRows_;
    std::vector<std::unique_ptr<TLMDColumnParam>> columns_;
    std::vector<std::unique_ptr<TLMDRowParam>> rows_;
    bool minWidthsKnown_ = false;
    int totalMinWidth_ = 0, currentWidth_ = 0, tableWidth_ = 0, tableHeight_ = 0;
};
