// Per-state glyph images of the library's buttons. TLMDGlyph turns one user bitmap (a strip of up to five images
// in face-state order: up, disabled, mouse-over, option-set, down) into one image per face state, building each on
// first use and deriving the missing ones (grey, disabled). The images of all glyphs live in shared strips, one
// TLMDGlyphList per cell size, held by the process-wide LMDGlyphCache: a form of a hundred equal buttons keeps its
// images in a few bitmaps.
//
// Lifetimes: a glyph list lives while a glyph holds a cell in it (the glyph that releases the last cell frees it);
// the cache lives from the first glyph's construction until a glyph's destructor finds it empty. A freed cell is
// reused by the next image of that size; strips never shrink. Everything here belongs to the UI thread.
#pragma once

#include "controls/LMDButtonBase.h"
#include "controls/LMDGraph.h"
#include "controls/LMDImageList.h"
#include "platform/gdi/Types.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

class TLMD3DCaption;
class TLMDGlyphTextLayout;
namespace vcl {
class TCustomAction;
}

// One strip of equally sized cells with a mask, and the set of the cells in use.
class TLMDGlyphList : public TLMDImageListItem {
    VCL_CLASS(TLMDGlyphList, TLMDImageListItem)
public:
    TLMDGlyphList(int AWidth, int AHeight);

    // The number of live cells.
    int Count() const { return count_; }
    // The lowest free cell, marked used; the strip gains an empty cell when all are used.
    int AllocateIndex();
    int Add(vcl::TBitmap* Image, vcl::TBitmap* Mask);
    int AddMasked(vcl::TBitmap* Image, gdi::TColor TransparentColor);
    // Frees a live cell; any other index does nothing.
    void Delete(int Index);

private:
    std::vector<bool> used_;
    int count_ = 0;
};

// The glyph lists of all glyphs, at most one per cell size.
class TLMDGlyphCache : public vcl::TObject {
    VCL_CLASS(TLMDGlyphCache, vcl::TObject)
public:
    TLMDGlyphCache() = default;
    ~TLMDGlyphCache() override;

    // The list of that cell size, made (masked) when there is none.
    TLMDGlyphList* GetList(int AWidth, int AHeight);
    // Frees the list when no cell of it is live any more.
    void FreeList(TLMDGlyphList* List);
    bool Empty() const { return lists_.empty(); }
    int ListCount() const { return static_cast<int>(lists_.size()); }

private:
    std::vector<vcl::TObjectPtr<TLMDGlyphList>> lists_;
};

// The process-wide cache: nil while no glyph exists.
extern TLMDGlyphCache* LMDGlyphCache;

class TLMDGlyph : public vcl::TObject {
    VCL_CLASS(TLMDGlyph, vcl::TObject)
public:
    TLMDGlyph();
    ~TLMDGlyph() override;

    // The user's bitmap (the buttons' Glyph property). Changing it releases the images and fires OnChange.
    vcl::TBitmap* Glyph() const { return picture_.get(); }
    // Copies the bitmap (nil empties the glyph). A strip of square images sets the image count from its width: a
    // width of n times the height gives n images for n up to 5 and one image beyond; any other width keeps it.
    void SetGlyph(vcl::TBitmap* Value);
    TLMDNumGlyphs NumGlyphs() const { return numGlyphs_; }
    // 0 is ignored.
    void SetNumGlyphs(TLMDNumGlyphs Value);
    TLMDGlyphStyle Style() const { return style_; }
    void SetStyle(TLMDGlyphStyle Value);
    gdi::TColor TransparentColor() const { return transparentColor_; }
    TLMDGlyphList* GlyphList() const { return glyphList_; }

    // A button's glyph following its action: the glyph takes the action's picture when its list has that index
    // (sized to the list, on clFuchsia, the picture at (0, 0)); otherwise the glyph is cleared. While the action is
    // still loading, a glyph that holds a picture is left alone.
    void FollowAction(vcl::TCustomAction* Action);
    // Releases every image built so far.
    void Init();
    // The cell of the state's image in GlyphList, built on first use; -1 without a glyph.
    int GetButtonGlyph(TLMDButtonState State);
    // The state's image (without its mask) at the size of one image; the target is left alone without a glyph.
    void GetStateBitmap(TLMDButtonState State, vcl::TBitmap* Bitmap);
    // The caption and the state's image laid out together; without a glyph the caption alone.
    void DrawButtonGlyphAndText(vcl::TCanvas* Canvas, std::string_view Caption, TLMD3DCaption* Effect,
                                const gdi::TRect& R, TLMDButtonState State, TLMDGlyphTextLayout* Layout,
                                TLMDDrawTextStyles Styles, bool MultiLine, unsigned Format);

    vcl::TNotifyEvent OnChange;

private:
    void GetGlyphChange(vcl::TObject* Sender);

    std::unique_ptr<vcl::TBitmap> picture_;
    std::array<int, kLMDButtonStateCount> cells_;
    TLMDGlyphList* glyphList_ = nullptr;
    TLMDNumGlyphs numGlyphs_ = 1;
    TLMDGlyphStyle style_ = gsStandard;
    gdi::TColor transparentColor_ = gdi::clDefault;
};
