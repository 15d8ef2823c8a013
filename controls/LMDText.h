// The parsed-text model: the document that parsers build from a caption and text objects measure, draw and hit-test.
// A document is a root TLMDParsedTextList (no parent) of paragraphs, lists, tables and trees; its leaves are text
// pieces, images, horizontal rules and line breaks. A list node owns its sub-items.
//
// Every node measures itself against a rectangle and a font (caching its size), draws itself at a point inside a
// clipping rectangle, can copy itself, can replace "~~NAME" variables by the values an event supplies, and can
// write itself to a writer. Positions (Left, Top) are relative to the parent's origin and written by the parent
// while it draws. The three flags travel unchanged down the tree: lines wrap only when SingleLine is false and
// WordWrap is true; WhiteOut draws everything in white.
//
// This unit also holds the lists, images and repeats (LMDText_Lists.cpp). Tables and trees are in LMDTable.h and
// LMDTree.h; the hidden-markup node in LMDHiddenText.h.
#pragma once

#include "controls/LMDParser.h"
#include "platform/gdi/Types.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/System.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {
class TControl;
class TWinControl;
} // namespace vcl

class TLMDWriter;
class TLMDParsedTextList;

namespace msg {
inline constexpr const char* SLMDUnresolvedVariable = "Unresolved variable";
} // namespace msg

enum TLMDParaAlign { paLeft, paRight, paCenter, paJustify };
enum TLMDTextStyle : uint8_t { tsNormal, tsSunken, tsRaised, tsPColorSunken, tsPColorRaised };
enum TLMDSubscriptStyle : uint8_t { ssNone, ssSubscript, ssSuperscript };
enum TLMDListType { ltUnordered, ltOrdered };

// True when S begins with "~~".
bool IsVariable(std::string_view S);
// Empty without an event; otherwise the event's value for the upper-cased name after the "~~".
std::string GetVariable(vcl::TObject* Sender, std::string_view S, const TLMDGetVariableEvent& OnGetVariable);
// Rounds to the nearest integer, halves to the even neighbour (the layout's rounding).
int LMDTextRound(double Value);

// Each node class says how to make a new node of its own class under a parent (what Clone starts from).
#define LMD_TEXT_NODE(Type)                                                                                            \
protected:                                                                                                             \
    TLMDBaseText* NewOfClass(TLMDParsedTextList* AParent) const override {                                             \
        return new Type(AParent);                                                                                      \
    }                                                                                                                  \
                                                                                                                       \
private:

// The measuring and drawing a node class of its own declares (see TLMDBaseText for what they do).
#define LMD_TEXT_NODE_LAYOUT                                                                                           \
    void CalcClientRect(vcl::TCanvas* Canvas, const gdi::TRect& Rect, vcl::TFont* Font, bool SingleLine,               \
                        bool WordWrap) override;                                                                       \
    void Render(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, vcl::TFont* Font,              \
                gdi::TColor Color, bool SingleLine, bool WordWrap, bool WhiteOut) override;

class TLMDBaseText : public vcl::TObject {
    VCL_CLASS(TLMDBaseText, vcl::TObject)
public:
    explicit TLMDBaseText(TLMDParsedTextList* AParent) : Parent(AParent) {}

    // Nodes are cut from chunks of the model's own heap (LMDTextHeap.h), a chunk going back when its last block is
    // freed: a document of many words is built and freed without a trip to the general heap for each node.
    static void* operator new(std::size_t Size);
    static void operator delete(void* Block) noexcept;

    // False only when the flags and the font's name (without case), size and style equal those of the last
    // measuring; otherwise records them and answers true.
    virtual bool NeedReCalcClientRect(vcl::TCanvas* Canvas, const gdi::TRect& Rect, vcl::TFont* Font, bool SingleLine,
                                      bool WordWrap);
    // Sets Width and Height.
    virtual void CalcClientRect(vcl::TCanvas* Canvas, const gdi::TRect& Rect, vcl::TFont* Font, bool SingleLine,
                                bool WordWrap) = 0;
    // Draws at Point, relative to Rect's top-left corner, clipped to Rect.
    virtual void Render(vcl::TCanvas* Canvas, const gdi::TRect& Rect, const gdi::TPoint& Point, vcl::TFont* Font,
                        gdi::TColor Color, bool SingleLine, bool WordWrap, bool WhiteOut) = 0;
    // The node under the point (in the root's coordinates, edges included), or nullptr.
    virtual TLMDBaseText* CheckMousePos(const gdi::TPoint& Point, vcl::TCanvas* Canvas, const gdi::TRect& Rect,
                                        vcl::TFont* Font, bool SingleLine, bool WordWrap);
    // A new node of the same class with the same parent and the same contents (sub-items cloned).
    virtual TLMDBaseText* Clone() const;
    virtual void ApplyVariables(const TLMDGetVariableEvent& OnGetVariable);
    virtual void Store(TLMDWriter* Writer) = 0;

    // Measures when the cache says so; (0, 0, Width, Height).
    gdi::TRect GetClientRect(vcl::TCanvas* Canvas, const gdi::TRect& Rect, vcl::TFont* Font, bool SingleLine,
                             bool WordWrap);
    // Removes the node from its parent and frees it.
    void Chop();
    // The shift a parent list gives this node when it stacks it in Rect below Y (only tables move).
    virtual gdi::TPoint PlacementInList(const gdi::TRect& Rect, const gdi::TPoint& Point, int Y) const;
    // Markup kept without showing it (LMDHiddenText.h), or a list that holds nothing else: where a list stacks its
    // children, such a node without height takes no place and no gap.
    virtual bool IsHiddenMarkup() const { return false; }

    int Left = 0, Top = 0;
    TLMDParsedTextList* Parent;
    int Width = 0, Height = 0;

protected:
    virtual TLMDBaseText* NewOfClass(TLMDParsedTextList* AParent) const = 0;
    // Copies this class's own fields from Source (each class calls its base first).
    virtual void CopyFrom(const TLMDBaseText& Source);
    // Forgets the cached measurement.
    void InvalidateMeasure() { measuredWith_ = nullptr; }

public:
    // What a node was last measured with. A program meets few of them, so each is kept once for every node, and a
    // node (a document has one per word and blank) holds only a pointer to it.
    struct MeasureKey {
        std::string FontName; // upper-cased: names compare without case
        int FontSize = 0;
        vcl::TFontStyles FontStyle;
        bool SingleLine = false, WordWrap = false;
    };

private:
    const MeasureKey* measuredWith_ = nullptr; // nullptr until measured
};

// Children stacked top to bottom with 2 pixels between them (hidden markup without height takes no place).
class TLMDParsedTextList : public TLMDBaseText {
    VCL_CLASS(TLMDParsedTextList, TLMDBaseText)
    LMD_TEXT_NODE(TLMDParsedTextList)
public:
    explicit TLMDParsedTextList(TLMDParsedTextList* AParent) : TLMDBaseText(AParent) {}
    ~TLMDParsedTextList() override;

    // Also true when the rectangle's width is neither Width nor Width + 1, or its height neither Height nor
    // Height + 1.
    bool NeedReCalcClientRect(vcl::TCanvas* Canvas, const gdi::TRect& Rect, vcl::TFont* Font, bool SingleLine,
                              bool WordWrap) override;
    LMD_TEXT_NODE_LAYOUT
    TLMDBaseText* CheckMousePos(const gdi::TPoint& Point, vcl::TCanvas* Canvas, const gdi::TRect& Rect,
                                vcl::TFont* Font, bool SingleLine, bool WordWrap) override;
    // Children in order; a repeat among them replaces itself by its copies while the walk goes on.
    void ApplyVariables(const TLMDGetVariableEvent& OnGetVariable) override;
    // A root writes the document start and end around its children.
    void Store(TLMDWriter* Writer) override;
    // It holds something, and nothing but hidden markup (a page's comment in an implied paragraph).
    bool IsHiddenMarkup() const override;

    // The list takes ownership of what it holds.
    TLMDBaseText* AddSubitem(TLMDBaseText* Item);
    TLMDBaseText* InsertSubItem(int Index, TLMDBaseText* Item);
    // Replaces the entry without freeing the old one (the caller takes it back).
    void SetSubitem(int Index, TLMDBaseText* Item);
    // Raises EListError "List index out of bounds (%d)" for an index outside the list.
    TLMDBaseText* GetSubItem(int Index) const;
    int GetCount() const { return static_cast<int>(items_.size()); }
    void Clear();
    // Takes the entry out of the list without freeing it; nullptr when the item is not in the list.
    TLMDBaseText* ExtractSubItem(TLMDBaseText* Item);
    int IndexOfSubItem(const TLMDBaseText* Item) const;
    // Counts the changes other than appending (inserting, replacing, taking out, clearing): an index of the
    // children that is only ever extended at the end stays valid while this count stands still.
    uint64_t Rearrangements() const { return rearrangements_; }

    // Where embedded controls of the document live: the nearest list up the tree that names them (a text object
    // sets them on its document's root).
    vcl::TWinControl* ParentWindow = nullptr;
    vcl::TControl* OwnerControl = nullptr;

protected:
    void CopyFrom(const TLMDBaseText& Source) override;
    // Writes the children in order.
    void StoreChildren(TLMDWriter* Writer);
    const std::vector<TLMDBaseText*>& Items() const { return items_; }

private:
    std::vector<TLMDBaseText*> items_;
    uint64_t rearrangements_ = 0;
};

// One paragraph: its pieces laid out in lines, broken at line breaks and (when wrapping) where a piece does not fit.
class TLMDParagraph : public TLMDParsedTextList {
    VCL_CLASS(TLMDParagraph, TLMDParsedTextList)
    LMD_TEXT_NODE(TLMDParagraph)
public:
    explicit TLMDParagraph(TLMDParsedTextList* AParent, std::string_view AAlign = {});
    LMD_TEXT_NODE_LAYOUT
    void ApplyVariables(const TLMDGetVariableEvent& OnGetVariable) override;
    void Store(TLMDWriter* Writer) override;
    // "LEFT", "RIGHT", "CENTER", "JUSTIFY" (anything else left); raises Exception "Unresolved variable" + the text
    // when the alignment is still a variable.
    TLMDParaAlign GetAlign() const;
    const std::string& AlignText() const { return align_; }
    void SetAlignText(std::string_view Value);

protected:
    void CopyFrom(const TLMDBaseText& Source) override;

private:
    struct DrawArgs;
    void Walk(vcl::TCanvas* Canvas, const gdi::TRect& Rect, vcl::TFont* Font, bool SingleLine, bool WordWrap,
              const DrawArgs* Draw);
    std::string align_;
};

class TLMDPieceOfText : public TLMDBaseText {
    VCL_CLASS(TLMDPieceOfText, TLMDBaseText)
public:
    explicit TLMDPieceOfText(TLMDParsedTextList* AParent) : TLMDBaseText(AParent) {}
    void ApplyVariables(const TLMDGetVariableEvent& OnGetVariable) override;
    bool IsLink = false;
    std::string Link;

protected:
    void CopyFrom(const TLMDBaseText& Source) override;
    void StoreLinked(TLMDWriter* Writer, void (*StoreItself)(TLMDPieceOfText&, TLMDWriter*));
};

// A run of characters with its attributes; empty attribute texts and clDefault keep the font's values.
class TLMDText : public TLMDPieceOfText {
    VCL_CLASS(TLMDText, TLMDPieceOfText)
    LMD_TEXT_NODE(TLMDText)
public:
    explicit TLMDText(TLMDParsedTextList* AParent) : TLMDPieceOfText(AParent) {}
    TLMDText(std::string AText, TLMDParsedTextList* AParent) : TLMDPieceOfText(AParent), Text(std::move(AText)) {}

    LMD_TEXT_NODE_LAYOUT
    void ApplyVariables(const TLMDGetVariableEvent& OnGetVariable) override;
    void Store(TLMDWriter* Writer) override;
    virtual std::string GetText() const { return Text; }
    // True for a text of spaces only (and the empty text).
    static bool IsEmpty(std::string_view S);

    // (The members are ordered so that a piece, of which a document has one per word and blank, stays small.)
    std::string Text;
    std::string FontName;
    std::string FontSize; // decimal points; a text that is no integer raises EConvertError when measured or drawn
    vcl::TFontStyles Style;
    gdi::TColor Color = gdi::clDefault;
    gdi::TColor ShadowColor = gdi::clBtnShadow;
    gdi::TColor LightColor = gdi::clBtnHighlight;
    TLMDSubscriptStyle Subscript = ::ssNone;
    TLMDTextStyle TextStyle = tsNormal;
    uint8_t ShadowDepth = 1;
    uint8_t LightDepth = 1;

protected:
    void CopyFrom(const TLMDBaseText& Source) override;

private:
    // The canvas font: Font, then the piece's own name, style, colour and size; a link is navy and underlined.
    void SetupFont(vcl::TCanvas* Canvas, vcl::TFont* Font) const;
};

// A horizontal rule across the rectangle.
class TLMDLine : public TLMDPieceOfText {
    VCL_CLASS(TLMDLine, TLMDPieceOfText)
    LMD_TEXT_NODE(TLMDLine)
public:
    explicit TLMDLine(TLMDParsedTextList* AParent) : TLMDPieceOfText(AParent) {}
    bool NeedReCalcClientRect(vcl::TCanvas*, const gdi::TRect&, vcl::TFont*, bool, bool) override { return true; }
    LMD_TEXT_NODE_LAYOUT
    void Store(TLMDWriter* Writer) override;
};

// A forced line end inside a paragraph.
class TLMDLineBreak : public TLMDPieceOfText {
    VCL_CLASS(TLMDLineBreak, TLMDPieceOfText)
    LMD_TEXT_NODE(TLMDLineBreak)
public:
    explicit TLMDLineBreak(TLMDParsedTextList* AParent) : TLMDPieceOfText(AParent) {}
    bool NeedReCalcClientRect(vcl::TCanvas*, const gdi::TRect&, vcl::TFont*, bool, bool) override { return true; }
    void CalcClientRect(vcl::TCanvas*, const gdi::TRect&, vcl::TFont*, bool, bool) override { Width = Height = 0; }
    void Render(vcl::TCanvas*, const gdi::TRect&, const gdi::TPoint&, vcl::TFont*, gdi::TColor, bool, bool,
                bool) override {}
    void Store(TLMDWriter* Writer) override;
};

// ---- lists, images and repeats (LMDText_Lists.cpp) -----------------------------------------------------------------

// A bulleted or numbered list; only its TLMDListItem children are items (others are skipped). Items are indented by
// 20 pixels; bullets are 6-pixel discs, numbers "1.", "2.", ...
class TLMDList : public TLMDParsedTextList {
    VCL_CLASS(TLMDList, TLMDParsedTextList)
    LMD_TEXT_NODE(TLMDList)
public:
    explicit TLMDList(TLMDParsedTextList* AParent, TLMDListType AListType = ltUnordered)
        : TLMDParsedTextList(AParent), ListType(AListType) {}
    LMD_TEXT_NODE_LAYOUT
    void Store(TLMDWriter* Writer) override;
    // For the child at Index: 13 when its bullet stands on the item's first line, 0 when it goes on a line of its
    // own (the item starts with something other than text or a paragraph).
    int GetBulletOffset(int Index) const;
    TLMDListType ListType;

protected:
    void CopyFrom(const TLMDBaseText& Source) override;
};

// The container unit has a class of this name too (a stored list entry); this one lives in a namespace of its own
// so that the two never meet in one program's type table.
namespace lmdtext {
class TLMDListItem : public TLMDParsedTextList {
    VCL_CLASS(TLMDListItem, TLMDParsedTextList)
    LMD_TEXT_NODE(TLMDListItem)
public:
    explicit TLMDListItem(TLMDParsedTextList* AParent) : TLMDParsedTextList(AParent) {}
};
} // namespace lmdtext

// A template whose children are copied Count times when variables are applied: the repeat then takes the copies'
// place in its parent and frees itself. Until then it measures and draws as a plain list.
class TLMDRepeat : public TLMDParsedTextList {
    VCL_CLASS(TLMDRepeat, TLMDParsedTextList)
    LMD_TEXT_NODE(TLMDRepeat)
public:
    explicit TLMDRepeat(TLMDParsedTextList* AParent, std::string_view ACount = "1", TLMDRepeatEvent AOnRepeat = nullptr)
        : TLMDParsedTextList(AParent), count_(ACount), OnRepeat(std::move(AOnRepeat)) {}
    // Expands the repeat. With a parent, the repeat is freed before this returns: the caller must not touch it
    // again. A repeat without a parent (a document root) keeps the copies as its own children instead.
    void ApplyVariables(const TLMDGetVariableEvent& OnGetVariable) override;
    // The count text as an integer; 1 when it is not one.
    int GetRepeatCount() const;
    const std::string& CountText() const { return count_; }
    void SetCountText(std::string_view Value) { count_ = Value; }

protected:
    void CopyFrom(const TLMDBaseText& Source) override;

private:
    std::string count_;

public:
    TLMDRepeatEvent OnRepeat;
};

// A picture from a file (or from the host through OnGraphicError). A picture that cannot be loaded leaves Picture
// empty and the node draws a placeholder: a dotted grey frame with a red "x".
class TLMDImage : public TLMDPieceOfText {
    VCL_CLASS(TLMDImage, TLMDPieceOfText)
    LMD_TEXT_NODE(TLMDImage)
public:
    explicit TLMDImage(TLMDParsedTextList* AParent);
    // Loads the picture from ASrc unless it is empty, a variable or an address ("://"); an empty width or height
    // text becomes the picture's (0 when nothing was loaded).
    TLMDImage(TLMDParsedTextList* AParent, const std::string& ASrc, const std::string& AWidth,
              const std::string& AHeight, const std::string& AImageIndex, TLMDGraphicErrorEvent AOnGraphicError);
    ~TLMDImage() override;

    bool NeedReCalcClientRect(vcl::TCanvas*, const gdi::TRect&, vcl::TFont*, bool, bool) override { return true; }
    LMD_TEXT_NODE_LAYOUT
    void ApplyVariables(const TLMDGetVariableEvent& OnGetVariable) override;
    void Store(TLMDWriter* Writer) override;
    // The texts as integers; 0 when a text is no integer.
    int GetWidth() const;
    int GetHeight() const;
    int GetImageIndex() const;
    // Why the picture of Src could not be loaded (the loader's message); empty when it loaded or was not tried.
    const std::string& LoadError() const { return loadError_; }

    std::string Src, ImageIndex, ImageHeight, ImageWidth;
    vcl::TPicture* Picture;
    TLMDGraphicErrorEvent OnGraphicError;

protected:
    void CopyFrom(const TLMDBaseText& Source) override;

private:
    bool HasGraphic() const;
    std::string loadError_;
};
