// Trees of the parsed-text model: a node whose children stack top to bottom with 2 pixels after each, nested trees
// indented by Indent. A TLMDTree with IsTree true is a tree; one with IsTree false is an item of a tree.
#pragma once

#include "controls/LMDText.h"

class TLMDTree : public TLMDParsedTextList {
    VCL_CLASS(TLMDTree, TLMDParsedTextList)
    LMD_TEXT_NODE(TLMDTree)
public:
    explicit TLMDTree(TLMDParsedTextList* AParent, bool AIsTree = false)
        : TLMDParsedTextList(AParent), IsTree(AIsTree) {}

    bool NeedReCalcClientRect(vcl::TCanvas*, const gdi::TRect&, vcl::TFont*, bool, bool) override { return true; }
    LMD_TEXT_NODE_LAYOUT
    void Store(TLMDWriter* Writer) override;

    // Data: the children that are not tree nodes, and the trees; items: the tree-node children that are items.
    int GetDataCount() const;
    TLMDBaseText* GetData(int Index) const;
    int GetItemCount() const;
    TLMDTree* GetItem(int Index) const;

    int Indent = 10;
    bool IsTree;

protected:
    void CopyFrom(const TLMDBaseText& Source) override;
};
