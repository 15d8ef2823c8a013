// Item buffers: TLMDBuffer, an abstract store of opaque items (blocks of raw memory) with a persistent form, the
// buffer stream; TLMDDynLIFOBuffer, a last-in-first-out stack with an optional item limit in which the oldest item
// gives way when the stack is full. The edit engine keeps its undo and redo histories in two of them.
//
// Ownership: an item put into a buffer belongs to it until Get hands it back. Items the buffer still holds are
// disposed of on Clear, on destruction and when the oldest gives way: through OnItemDestroy when assigned, otherwise
// by releasing the block with std::free (so blocks put into a buffer without that event come from std::malloc, as
// the blocks LoadFromStream makes do). A null item is never released.
//
// The buffer stream (32-bit little-endian integers): the header length 23, "@LMDBufferStream-V0.1@" and a zero
// byte, then per item from the oldest its size (as OnItemSize reports it, 0 without the event) and its bytes.
#pragma once

#include "controls/LMDObject.h"

#include <string_view>

namespace rtl {
class TStream;
}

using TLMDDestroyItemEvent = vcl::TEvent<void(vcl::TObject* Sender, void* Item)>;
using TLMDGetItemSizeEvent = vcl::TEvent<void(vcl::TObject* Sender, void* Item, int& Size)>;

class TLMDBuffer : public TLMDObject {
    VCL_CLASS(TLMDBuffer, TLMDObject)
public:
    // A node walks the items from the oldest; nullptr marks the end.
    using TNode = void*;

    virtual void FirstNode(TNode& Node) const = 0;
    virtual void NextNode(TNode& Node) const = 0;
    virtual void* GetItem(TNode Node) const = 0;
    virtual bool EOFBuffer(TNode Node) const = 0;
    virtual bool isEmpty() const = 0;
    virtual bool isFull() const = 0;
    // Stores the item; false when the buffer refused it (it then stays the caller's).
    virtual bool Put(void* Item) = 0;
    // The newest item, handed back to the caller; nullptr when empty.
    virtual void* Get() = 0;
    virtual void Clear() = 0;

    // Reads a buffer stream: a stream whose header text differs is ignored and the buffer keeps its items;
    // otherwise the buffer is cleared and the stream's items are put in order. A size that the rest of the stream
    // cannot hold raises rtl::EReadError before anything is allocated; the items read before it stay.
    virtual void LoadFromStream(rtl::TStream& Stream);
    virtual void SaveToStream(rtl::TStream& Stream) const;
    void LoadFromFile(std::string_view FileName); // EFOpenError for a missing file
    void SaveToFile(std::string_view FileName) const;

    // OnItemSize's answer for the node's item; 0 without the event.
    int GetItemSize(TNode Node) const;
    // Disposes of one item the way the buffer does.
    void clearItem(void* Item);

    // A counter of their own (no notice is sent, nothing in the buffer reads it); never below 0.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate() {
        if (updateCount_ > 0) --updateCount_;
    }
    bool Updating() const { return updateCount_ > 0; }

    // -1 means no limit; otherwise at least 1 (other values raise rtl::EInvalidArgument).
    int ItemLimit() const { return itemLimit_; }
    void SetItemLimit(int Value);
    int ItemCount() const { return itemCount_; }

    TLMDDestroyItemEvent OnItemDestroy;
    TLMDGetItemSizeEvent OnItemSize;

protected:
    int itemCount_ = 0;

private:
    int updateCount_ = 0;
    int itemLimit_ = -1;
};

class TLMDDynLIFOBuffer : public TLMDBuffer {
    VCL_CLASS(TLMDDynLIFOBuffer, TLMDBuffer)
public:
    TLMDDynLIFOBuffer() = default;
    ~TLMDDynLIFOBuffer() override;

    void FirstNode(TNode& Node) const override;
    void NextNode(TNode& Node) const override;
    void* GetItem(TNode Node) const override;
    bool EOFBuffer(TNode Node) const override;
    bool isEmpty() const override;
    bool isFull() const override;
    // When full: a circular buffer drops its oldest item first (with a limit of 1 it clears), another refuses.
    bool Put(void* Item) override;
    void* Get() override;
    void Clear() override;

    bool Circular = true;

private:
    // Each node links to the next older one; the newer link makes walking from the oldest linear.
    struct Node {
        void* Item;
        Node* Older;
        Node* Newer;
    };
    void DropOldest();
    Node* top_ = nullptr;
    Node* bottom_ = nullptr;
};
