// Trees of the parsed-text model: stacking and indenting, the data and item views, copying and writing.
#include "TextModelTestSupport.h"
#include "controls/LMDTree.h"

#include <gtest/gtest.h>

using controls_test::AddParagraph;
using controls_test::RecordingWriter;
using controls_test::TextPage;

TEST(LMDTree, StacksChildrenAndIndentsNestedTrees) {
    TLMDParsedTextList root(nullptr);
    // The second argument makes this the tree itself. Without it the same class stands for an
    // item, which Store later writes as OpenTreeItem instead of OpenTree.
    auto* tree = static_cast<TLMDTree*>(root.AddSubitem(new TLMDTree(&root, true)));
    AddParagraph(tree, "top");                                                 // 18 + 1 wide
    auto* item = static_cast<TLMDTree*>(tree->AddSubitem(new TLMDTree(tree))); // an item
    AddParagraph(item, "child words");                                         // 66 + 1 wide
    auto* nested = static_cast<TLMDTree*>(item->AddSubitem(new TLMDTree(item)));
    // The indent moves child trees, not the tree that carries it. This one has no child tree, so
    // "x" stays at 20 across; the value is checked again in the copy.
    nested->Indent = 4;
    AddParagraph(nested, "x");

    TextPage page(120, 80);
    const gdi::TRect rect{0, 0, 120, 80};
    tree->GetClientRect(page.c(), rect, &page.font, false, true);
    // The item comes to 15 + 17 = 32, and the whole tree to 15 + 32 + 2 = 49.
    EXPECT_EQ(item->Height, 15 + 17); // two children (the nested tree 13 + 2), 2 after each
    EXPECT_EQ(tree->Height, 15 + item->Height + 2);
    EXPECT_EQ(tree->Width, 10 + 67); // the item's widest child, indented
    root.Render(page.c(), rect, {0, 0}, &page.font, gdi::clWhite, false, true, false);
    EXPECT_EQ(item->Left, 10);
    EXPECT_EQ(item->Top, 15);
    // Left and Top count from the parent. The nested tree is at 10 and 15 inside an item that is
    // itself at 10 and 15, so on the page it starts at 20 and 30, and the point {22, 33} falls on
    // its "x".
    EXPECT_EQ(nested->Left, 10);
    EXPECT_EQ(nested->Top, 15);
    // "x" is drawn at 10 + 10 across and 15 + 15 down.
    EXPECT_EQ(page.Row(15 + 15 + 2, 20, 26), ".KKKK.");
    TLMDBaseText* hit = root.CheckMousePos({22, 33}, page.c(), rect, &page.font, false, true);
    ASSERT_NE(dynamic_cast<TLMDText*>(hit), nullptr);
    EXPECT_EQ(static_cast<TLMDText*>(hit)->Text, "x");

    // Child trees are items and other children are data, each numbered on its own. An index past
    // the end gives null.
    EXPECT_EQ(tree->GetItemCount(), 1);
    EXPECT_EQ(tree->GetItem(0), item);
    EXPECT_EQ(tree->GetDataCount(), 1);
    EXPECT_EQ(tree->GetData(1), nullptr);
    EXPECT_EQ(item->GetDataCount(), 1);
    EXPECT_EQ(item->GetItemCount(), 1);

    std::unique_ptr<TLMDBaseText> copy(tree->Clone());
    auto* t = static_cast<TLMDTree*>(copy.get());
    EXPECT_TRUE(t->IsTree);
    EXPECT_EQ(static_cast<TLMDTree*>(t->GetItem(0)->GetItem(0))->Indent, 4);

    RecordingWriter w;
    tree->Store(&w);
    EXPECT_EQ(w.Calls, (std::vector<std::string>{"OpenTree", "OpenParagraph", "Text('top')", "CloseParagraph",
                                                 "OpenTreeItem", "OpenParagraph", "Text('child ')", "Text('words')",
                                                 "CloseParagraph", "OpenTreeItem", "OpenParagraph", "Text('x')",
                                                 "CloseParagraph", "CloseTreeItem", "CloseTreeItem", "CloseTree"}));
}
