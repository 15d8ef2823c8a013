// Trees of the parsed-text model (see LMDTree.h).
#include "controls/LMDTree.h"

#include "controls/LMDWriter.h"

#include <algorithm>

namespace {

// Measures, draws, stores and indexes the children of a tree node. Measuring and drawing share one
// layout rule, a running y that grows by each child's height plus 2, so a change to one must be
// made in the other too. Child trees and items are both indented; the lookups tell them apart by
// IsTree.
bool Tree_IsItem(const TLMDBaseText* node) {
    auto* tree = dynamic_cast<const TLMDTree*>(node);
    return tree && !tree->IsTree;
}

} // namespace

void TLMDTree::CalcClientRect(vcl::TCanvas* Canvas, const gdi::TRect& Rect, vcl::TFont* Font, bool SingleLine,
                              bool WordWrap) {
    // The gap is added after the last child too: heights 20 and 30 give 20 + 2 + 30 + 2 = 54.
    int width = 0, y = 0;
    for (TLMDBaseText* child : Items()) {
        if (dynamic_cast<TLMDTree*>(child)) {
            // The child gets less width by Indent, and Indent is added back to its width below, so
            // the widest line is measured from this node's left edge.
            child->GetClientRect(Canvas, {0, 0, Rect.Width() - Indent, Rect.Height() - y}, Font, SingleLine, WordWrap);
            width = std::max(width, child->Width + Indent);
        } else {
            child->GetClientRect(Canvas, {0, 0, Rect.Width(), Rect.Height() - y}, Font, SingleLine, WordWrap);
            width = std::max(width, child->Width);
        }
        y += child->Height + 2;
    }
    Width = width;
    Height = y;
}

void TLMDTree::Render(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, vcl::TFont* Font,
                      gdi::TColor Color, bool SingleLine, bool WordWrap, bool WhiteOut) {
    Canvas->Brush()->SetColor(WhiteOut ? gdi::clWhite : Color);
    int y = 0;
    for (TLMDBaseText* child : Items()) {
        const int indent = dynamic_cast<TLMDTree*>(child) ? Indent : 0;
        const gdi::TRect r{Rect.Left + Point.X + indent, Rect.Top + Point.Y + y, Rect.Right, Rect.Bottom};
        // Measured again for the rectangle drawn into, since the alignment and the step to the
        // next child depend on the child's size.
        child->GetClientRect(Canvas, r, Font, SingleLine, WordWrap);
        const int dx = child->PlacementInList(r, {0, 0}, 0).X; // a table's alignment across
        child->Render(Canvas, r, {dx, 0}, Font, Color, SingleLine, WordWrap, WhiteOut);
        // Left and Top are kept relative to this node, without Rect and Point.
        child->Left = indent + dx;
        child->Top = y;
        y += child->Height + 2;
        if (y > Rect.Bottom) break;
    }
}

void TLMDTree::Store(TLMDWriter* Writer) {
    if (IsTree)
        Writer->WriteOpenTree();
    else
        Writer->WriterOpenTreeItem();
    StoreChildren(Writer);
    if (IsTree)
        Writer->WriteCloseTree();
    else
        Writer->WriterCloseTreeItem();
}

int TLMDTree::GetDataCount() const {
    return static_cast<int>(std::count_if(Items().begin(), Items().end(), [](auto* n) { return !Tree_IsItem(n); }));
}

TLMDBaseText* TLMDTree::GetData(int Index) const {
    // Index drops only at a child that counts. With an item, a text and a tree, GetData(1) passes
    // the item, takes 1 to 0 at the text and returns the tree. A negative or too large index gives
    // nullptr.
    for (TLMDBaseText* child : Items())
        if (!Tree_IsItem(child) && Index-- == 0) return child;
    return nullptr;
}

int TLMDTree::GetItemCount() const {
    return static_cast<int>(std::count_if(Items().begin(), Items().end(), Tree_IsItem));
}

TLMDTree* TLMDTree::GetItem(int Index) const {
    for (TLMDBaseText* child : Items())
        if (Tree_IsItem(child) && Index-- == 0) return static_cast<TLMDTree*>(child);
    return nullptr;
}

void TLMDTree::CopyFrom(const TLMDBaseText& Source) {
    TLMDParsedTextList::CopyFrom(Source);
    // The cast is unchecked: Source must be a TLMDTree.
    const auto& s = static_cast<const TLMDTree&>(Source);
    Indent = s.Indent;
    IsTree = s.IsTree;
}
