// The multi-level title tree of the grid (see DBGridEh.h) and the small decoration services its painting uses: the
// 3D frame rule per cell, the cell edge, the right-to-left aware text and button writers, the flat border and the
// focus-row rule.
//
// The tree is rebuilt from the column captions at every layout. Captions are paths of words separated by "|";
// adjacent columns whose captions start with the same word share a node, level by level. Each level takes 20 pixels
// off the leaves' height; Union keeps the tree unchanged when it refuses a join.
// Not here: the text writers (DBGridEh_Text.cpp), the cell painting (DBGridEh_Paint.cpp).
#include "grid/DBGridEh.h"

#include "platform/gdi/Draw.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"

#include <algorithm>

using namespace vcl;
using gdi::TRect;

namespace {

constexpr int kTree_GroupHeight = 20;
const char* const kTree_NodeNotInTree = "Node not in Tree";
const char* const kTree_ToNotInLevel = "ATo not in level";

bool Tree_IsDelim(char C, std::string_view Delims) {
    return Delims.find(C) != std::string_view::npos;
}

// The byte range [Start, End) of the N-th word; Start is npos when there is none.
std::pair<size_t, size_t> Tree_Word(int N, std::string_view S, std::string_view Delims) {
    size_t i = 0;
    int count = 0;
    while (i < S.size()) {
        while (i < S.size() && Tree_IsDelim(S[i], Delims)) ++i;
        if (i >= S.size()) break;
        const size_t start = i;
        while (i < S.size() && !Tree_IsDelim(S[i], Delims)) ++i;
        if (++count == N) return {start, i};
    }
    return {std::string_view::npos, std::string_view::npos};
}

} // namespace

// ---- word splitting ------------------------------------------------------------------------------------------------

int WordPosition(int N, std::string_view S, std::string_view WordDelims) {
    const auto [start, end] = Tree_Word(N, S, WordDelims);
    return start == std::string_view::npos ? 0 : static_cast<int>(start) + 1;
}

std::string ExtractWord(int N, std::string_view S, std::string_view WordDelims) {
    const auto [start, end] = Tree_Word(N, S, WordDelims);
    return start == std::string_view::npos ? std::string() : std::string(S.substr(start, end - start));
}

std::string ExtractWordPos(int N, std::string_view S, std::string_view WordDelims, int& Pos) {
    Pos = WordPosition(N, S, WordDelims);
    return ExtractWord(N, S, WordDelims);
}

// ---- THeadTreeNode -------------------------------------------------------------------------------------------------

THeadTreeNode::THeadTreeNode(const std::string& AText, int AWidth, int AHeight)
    : Text(AText), Width(AWidth), Height(AHeight) {}

THeadTreeNode::~THeadTreeNode() {
    if (!Host) FreeAllChild();
}

bool THeadTreeNode::Find(const THeadTreeNode* ANode) const {
    const THeadTreeNode* n = this;
    do {
        if (n == ANode) return true;
        if (n->Child && n->Child->Find(ANode)) return true;
        n = n->Next;
    } while (n != this);
    return false;
}

THeadTreeNode* THeadTreeNode::Add(THeadTreeNode* AAfter, const std::string& AText, int AWidth, int AHeight) {
    if (!AAfter || !Find(AAfter)) throw rtl::Exception(kTree_NodeNotInTree);
    auto* node = new THeadTreeNode(AText, AWidth, AHeight);
    node->Host = AAfter->Host;
    node->Next = AAfter->Next;
    AAfter->Next = node;
    return node;
}

THeadTreeNode* THeadTreeNode::AddChild(THeadTreeNode* ANode, const std::string& AText, int AWidth, int AHeight) {
    if (!ANode || !Find(ANode)) throw rtl::Exception(kTree_NodeNotInTree);
    auto* node = new THeadTreeNode(AText, AWidth, AHeight);
    node->Host = ANode;
    if (!ANode->Child) {
        ANode->Child = node;
        return node;
    }
    THeadTreeNode* last = ANode->Child;
    while (last->Next != ANode->Child) last = last->Next;
    last->Next = node;
    node->Next = ANode->Child;
    return node;
}

void THeadTreeNode::FreeAllChild() {
    THeadTreeNode* first = Child;
    if (!first) return;
    Child = nullptr;
    THeadTreeNode* n = first;
    do {
        THeadTreeNode* next = n->Next;
        n->FreeAllChild();
        delete n;
        n = next;
    } while (n != first);
}

void THeadTreeNode::DoForAllNode(const std::function<void(THeadTreeNode*)>& Proc) {
    THeadTreeNode* first = Child;
    if (!first) return;
    THeadTreeNode* n = first;
    do {
        Proc(n);
        n->DoForAllNode(Proc);
        n = n->Next;
    } while (n != first);
}

THeadTreeNode* THeadTreeNode::Tree_Prior(THeadTreeNode* ANode) const {
    THeadTreeNode* n = ANode;
    while (n->Next != ANode) n = n->Next;
    return n;
}

void THeadTreeNode::Union(THeadTreeNode* AFrom, THeadTreeNode* ATo, int AHeight, const std::string& AText) {
    if (!AFrom || !Find(AFrom)) throw rtl::Exception(kTree_NodeNotInTree);
    THeadTreeNode* host = AFrom->Host;
    THeadTreeNode* firstChild = host ? host->Child : AFrom;
    for (THeadTreeNode* n = AFrom; n != ATo;) {
        n = n->Next;
        if (n == firstChild && n != ATo) throw rtl::Exception(kTree_ToNotInLevel);
    }
    // The new node goes after ATo, then takes the place of the run in the ring.
    auto* group = new THeadTreeNode(AText, 0, AHeight);
    group->Host = host;
    group->VLineWidth = ATo->VLineWidth;
    group->Next = ATo->Next;
    ATo->Next = group;
    THeadTreeNode* prior = Tree_Prior(AFrom);
    prior->Next = group;
    group->Child = AFrom;
    if (host && host->Child == AFrom) host->Child = group;
    int sum = 0;
    for (THeadTreeNode* n = AFrom;; n = n->Next) {
        n->Height -= AHeight;
        n->Host = group;
        sum += n->Width + group->VLineWidth;
        if (n == ATo) break;
    }
    ATo->Next = AFrom;
    group->Width = sum >= 1 ? sum - group->VLineWidth : sum;
}

void THeadTreeNode::CreateFieldTree(TCustomDBGridEh* AGrid) {
    FreeAllChild();
    std::vector<THeadTreeNode*>& leaves = AGrid->LeafFieldArr();
    leaves.clear();
    TDBGridColumnsEh* columns = AGrid->Columns();
    const bool colLines = AGrid->Options().Contains(dgColLines);
    const int rowHeight = AGrid->RowCount() > 0 ? AGrid->RowHeights(0) : 0;
    for (int i = 0; i < columns->Count(); ++i) {
        TColumnEh* column = columns->GetColumn(i);
        const int width = column->Visible() ? column->Width() : (colLines ? -1 : 0);
        THeadTreeNode* leaf = AddChild(this, column->Title()->Caption(), width, rowHeight);
        leaf->Column = column;
        leaf->WIndent = column->Title()->SortMarker() != smNoneEh ? 16 : 0;
        leaf->VLineWidth = colLines ? 1 : 0;
        leaves.push_back(leaf);
    }
    // Join runs of adjacent leaves by their first word until nothing more joins.
    const std::string_view delims = "|";
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < leaves.size(); ++i) {
            const int second = WordPosition(2, leaves[i]->Text, delims);
            if (second == 0) continue;
            const std::string word = ExtractWord(1, leaves[i]->Text, delims);
            size_t last = i;
            while (last + 1 < leaves.size() && ExtractWord(1, leaves[last + 1]->Text, delims) == word) ++last;
            // Every leaf of the run, the last one included, loses the first word of the first leaf and the
            // delimiters after it.
            for (size_t k = i; k <= last; ++k) {
                const size_t cut = std::min(leaves[k]->Text.size(), static_cast<size_t>(second - 1));
                leaves[k]->Text.erase(0, cut);
            }
            THeadTreeNode* from = leaves[i];
            THeadTreeNode* to = leaves[last];
            Union(from, to, kTree_GroupHeight, word);
            joined = true;
            break;
        }
    }
}

// ---- cell decoration -----------------------------------------------------------------------------------------------

bool TCustomDBGridEh::CellHave3DRect(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
    (void)ARect;
    const int d = ACol - indicatorOffset_;
    const int r = ARow - titleOffset_;
    const int filler = RowCount() - footerRowCount_ - 1 - titleOffset_;
    const bool fixed = AState.Contains(gdFixed);
    const bool footers = footerRowCount_ > 0;
    // The filter row's cells of filterable columns are flat: they look like the fields they are.
    if (r == -1 && GetSubTitleRows() > 0 && CanFilterCol(d)) return false;
    if (optionsEh_.Contains(dghFixed3D) && fixed && (!footers || r != filler) && (d < 0 || r < 0)) return true;
    if (optionsEh_.Contains(dghFooter3D) && footers && r > filler) return true;
    if (optionsEh_.Contains(dghData3D) && !fixed && (!footers || r <= filler)) return true;
    if (optionsEh_.Contains(dghFixed3D) && (optionsEh_.Contains(dghData3D) || optionsEh_.Contains(dghFrozen3D)) &&
        footers && r == filler && d < 0)
        return true;
    return optionsEh_.Contains(dghFrozen3D) && fixed && d >= 0 && r >= 0;
}

void TCustomDBGridEh::DrawEdgeEh(TCanvas* ACanvas, TRect ARect, bool IsRightSide, bool IsLeftSide, bool Pressed1,
                                 bool Pressed2) {
    const gdi::UINT edge = (Pressed1 || Pressed2) ? gdi::BDR_SUNKENINNER : gdi::BDR_RAISEDINNER;
    gdi::HDC dc = ACanvas->Handle();
    if (flat_ && UseRightToLeftAlignment()) {
        // The cell lies mirrored: the bottom line in the cell's colour, the edge on the (shown) left side for the
        // right-side flag, the top edge, and for the left-side flag a line in the cell's colour down the right side.
        ACanvas->Pen()->SetColor(ACanvas->Brush()->Color());
        ACanvas->Pen()->SetWidth(1);
        ACanvas->Pen()->SetStyle(psSolid);
        ACanvas->MoveTo(ARect.Left, ARect.Bottom - 1);
        ACanvas->LineTo(ARect.Right, ARect.Bottom - 1);
        TRect r = ARect;
        if (IsRightSide) gdi::DrawEdge(dc, &r, edge, gdi::BF_LEFT);
        r = ARect;
        gdi::DrawEdge(dc, &r, edge, gdi::BF_TOP);
        if (IsLeftSide) {
            ACanvas->MoveTo(ARect.Right - 1, ARect.Top);
            ACanvas->LineTo(ARect.Right - 1, ARect.Bottom);
        }
        return;
    }
    // Cells of a right-to-left grid lie mirrored: so do their sides.
    if (UseRightToLeftAlignment()) std::swap(IsRightSide, IsLeftSide);
    if (!flat_) {
        if (IsRightSide && IsLeftSide) {
            gdi::DrawEdge(dc, &ARect, edge, gdi::BF_RECT);
            return;
        }
        TRect r = ARect;
        gdi::DrawEdge(dc, &r, edge, gdi::BF_TOP | (IsLeftSide ? gdi::BF_LEFT : 0u));
        r = ARect;
        gdi::DrawEdge(dc, &r, edge, gdi::BF_BOTTOM | (IsRightSide ? gdi::BF_RIGHT : 0u));
        return;
    }
    // Flat: the bottom (and right) side in the cell's own colour, the light or dark edge only on top (and left).
    ACanvas->Pen()->SetColor(ACanvas->Brush()->Color());
    ACanvas->Pen()->SetWidth(1);
    ACanvas->Pen()->SetStyle(psSolid);
    if (IsRightSide) {
        const gdi::TPoint line[3] = {
            {ARect.Left, ARect.Bottom - 1}, {ARect.Right - 1, ARect.Bottom - 1}, {ARect.Right - 1, ARect.Top - 1}};
        ACanvas->Polyline(line);
    } else {
        ACanvas->MoveTo(ARect.Left, ARect.Bottom - 1);
        ACanvas->LineTo(ARect.Right, ARect.Bottom - 1);
    }
    TRect r = ARect;
    gdi::DrawEdge(ACanvas->Handle(), &r, edge, gdi::BF_TOP | (IsLeftSide ? gdi::BF_LEFT : 0u));
}

void TCustomDBGridEh::WriteCellText(TCanvas* ACanvas, TRect ARect, bool FillRect, int DX, int DY,
                                    const std::string& Text, TAlignment Alignment, TTextLayout Layout, bool MultyL,
                                    bool EndEllipsis, int LeftMarg, int RightMarg) {
    if (UseRightToLeftAlignment()) {
        // The cell is already mirrored; the text keeps its reading order and hugs the mirrored side.
        if (Alignment == taLeftJustify)
            Alignment = taRightJustify;
        else if (Alignment == taRightJustify)
            Alignment = taLeftJustify;
        std::swap(LeftMarg, RightMarg);
    }
    WriteTextEh(ACanvas, ARect, FillRect, DX, DY, Text, Alignment, Layout, MultyL, EndEllipsis, LeftMarg, RightMarg,
                UseRightToLeftAlignment());
}

void TCustomDBGridEh::PaintButtonControl(gdi::HDC DC, TRect ARect, gdi::TColor ParentColor,
                                         TDrawButtonControlStyleEh Style, int DownButton, bool Flat, bool Active,
                                         bool Enabled, TCheckBoxState State) {
    PaintButtonControlEh(DC, ARect, ParentColor, Style, DownButton, Flat, Active, Enabled, State);
}

void TCustomDBGridEh::SetUseRightToLeftAlignment(bool Value) {
    SetBiDiMode(Value ? bdRightToLeft : bdLeftToRight);
}

bool TCustomDBGridEh::CanDrawFocusRowRect() {
    return !IsDesigning() && options_.Contains(dgRowSelect) && DefaultDrawing() && Focused();
}

// ---- the flat border -----------------------------------------------------------------------------------------------

void TCustomDBGridEh::CreateParams(TCreateParams& Params) {
    TCustomGrid::CreateParams(Params);
    // The vertical bar stands for the records, not for the grid's rows: the grid sets it itself.
    if (vertScrollBar_ && vertScrollBar_->Visible() && !vertScrollBar_->ExtScrollBar()) Params.Style |= wm::WS_VSCROLL;
    flatBorderWidth_ = 0;
    if (flat_ && Ctl3D()) {
        Params.Style &= ~wm::WS_BORDER;
        Params.ExStyle &= ~wm::WS_EX_CLIENTEDGE;
        flatBorderWidth_ = BorderStyle() == bsSingle ? 1 : 0;
    }
}

void TCustomDBGridEh::WMNCCalcSize(TMessage& Message) {
    DispatchFrom(ClassOf<TCustomGrid>(), Message);
    if (flatBorderWidth_ == 0) return;
    if (auto* client = reinterpret_cast<TRect*>(Message.LParam))
        gdi::InflateRect(*client, -flatBorderWidth_, -flatBorderWidth_);
}

void TCustomDBGridEh::WMNCPaint(TMessage& Message) {
    DispatchFrom(ClassOf<TCustomGrid>(), Message);
    DrawBorder();
}

void TCustomDBGridEh::DrawBorder() {
    if (!flat_ || BorderStyle() != bsSingle || !Ctl3D() || !HandleAllocated()) return;
    gdi::HDC dc = wm::GetWindowDC(Handle());
    if (!dc) return;
    TRect r{0, 0, Width(), Height()};
    gdi::DrawEdge(dc, &r, gdi::BDR_SUNKENOUTER, gdi::BF_RECT);
    wm::ReleaseDC(Handle(), dc);
}
