// TLMDCaret: the caret settings of a windowed control (the edit engine owns one per edit): its shape (a line, a
// block, an underline, an overline or a picture), its size and its blink rate. It creates, shows, hides and destroys
// the window layer's caret for its owner window. No setter rebuilds the caret: a change shows at the next BuildCaret
// (the owner's next focus).
//
// The blink rate: while a caret of this kind is shown, the window layer's caret blink time (one for the whole
// program) is its BlinkRate; when it goes (Disable, DestroyCaret, destruction), the blink time goes back to what it
// was before any of these carets took it over. Handing the caret from one edit to another keeps that first value, so
// an edit made or focused while another one's caret shows never takes the other's rate for the program's own.
#pragma once

#include "controls/LMDBaseController.h"
#include "controls/LMDObject.h"
#include "platform/vcl/Graphics.h"

#include <cstdint>
#include <memory>

class TLMDCustomControl;
class TLMDCustomImageList;

VCL_ENUM(TLMDCaretStyles, csDefault, csBlock, csUnder, csOver, csBitmap, csUnderBlock)
VCL_ENUM(TLMDCaretBitmap, cbBmpSize, cbTile, cbStretch)

class TLMDCaret : public TLMDObject {
    VCL_CLASS(TLMDCaret, TLMDObject)
public:
    explicit TLMDCaret(TLMDCustomControl* Owner);
    ~TLMDCaret() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // From another caret: blink rate, size and style (not the picture, the image list or the bitmap mode).
    void Assign(vcl::TPersistent* Source) override;

    uint16_t BlinkRate() const { return blinkRate_; }
    void SetBlinkRate(uint16_t Value) { blinkRate_ = Value; }
    TLMDCaretStyles Style() const { return style_; }
    void SetStyle(TLMDCaretStyles Value) { style_ = Value; }
    // Index 0 Width, 1 Height, 2 ImageIndex, 3 ListIndex, 4 the font height (the line of csDefault; the edit sets
    // it to its row height).
    uint16_t GetWord(int Index) const;
    void SetWord(int Index, uint16_t Value);
    uint16_t Width() const { return width_; }
    uint16_t Height() const { return height_; }
    uint16_t ImageIndex() const { return imageIndex_; }
    uint16_t ListIndex() const { return listIndex_; }
    uint16_t FontHeight() const { return fontHeight_; }
    TLMDCaretBitmap CaretBmpMode() const { return bmpMode_; }
    void SetCaretBmpMode(TLMDCaretBitmap Value) { bmpMode_ = Value; }
    vcl::TBitmap* Bitmap() const { return bitmap_.get(); }
    // Copies the picture.
    void SetBitmap(vcl::TBitmap* Value);
    // The list is linked, not owned; nullptr once it is freed.
    TLMDCustomImageList* ImageList() const;
    void SetImageList(TLMDCustomImageList* Value);
    // Bitmap takes the picture (ListIndex, ImageIndex) of the image list (emptied without one); the list's change
    // notice.
    void GetIMLChange(vcl::TObject* Sender);
    // A stored pair of integers, index 0 and 1; other indexes read 0 and write nothing.
    int GetPos(int Index) const;
    void SetPos(int Index, int Value);

    // Cleared: Enable does nothing (a list combo box's list-only style).
    bool Allowed() const { return allowed_; }
    void SetAllowed(bool Value) { allowed_ = Value; }
    bool Built() const { return built_; }
    // Set by Enable, cleared by Disable: the owner places the caret only while set.
    bool Shown() const { return shown_; }
    // The blink time to put back when the caret goes.
    uint16_t OldBlinkRate() const { return oldBlinkRate_; }

    // Creates the window layer's caret for the owner window by Style and sets the blink time to BlinkRate.
    void BuildCaret();
    // Shows the caret (building it on the first call) with this caret's blink time; nothing at design time or when
    // not allowed.
    void Enable();
    // Hides the caret and puts the old blink time back.
    void Disable();
    // Puts the old blink time back and destroys the window layer's caret, when this caret built it and the owner has
    // a window.
    void DestroyCaret();

private:
    void Caret_TakeBlinkTime();
    void Caret_RestoreBlinkTime();

    TLMDCustomControl* owner_;
    vcl::TObjectPtr<vcl::TBitmap> image_;
    vcl::TObjectPtr<vcl::TBitmap> bitmap_{new vcl::TBitmap};
    vcl::TObjectPtr<TLMDChangeLink> link_{new TLMDChangeLink};
    TLMDCustomImageList* imageList_ = nullptr;
    uint16_t fontHeight_ = 0;
    uint16_t oldBlinkRate_;
    uint16_t width_ = 2, height_ = 10;
    uint16_t imageIndex_ = 0, listIndex_ = 0;
    uint16_t blinkRate_;
    TLMDCaretStyles style_ = csDefault;
    int pos_[2] = {0, 0};
    bool allowed_ = true;
    bool built_ = false;
    bool shown_ = false;
    TLMDCaretBitmap bmpMode_ = cbBmpSize;
};
