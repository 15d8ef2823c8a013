// Item buffers and the buffer stream (see LMDBuffer.h).
#include "controls/LMDBuffer.h"

#include "controls/LMDStreamUtils.h"
#include "platform/rtl/Classes.h"

#include <cstdlib>
#include <cstring>

namespace {
// 22 characters; the stream counts the closing zero byte as well, hence the + 1 when the length is
// written and 23 in the stream.
constexpr std::string_view kBuffer_Header = "@LMDBufferStream-V0.1@";
}

// ---- TLMDBuffer ----------------------------------------------------------------------------------------------------

void TLMDBuffer::SetItemLimit(int Value) {
    // A limit of 0 would make even an empty buffer count as full, and a circular Put would then
    // ask DropOldest for a node that does not exist.
    if (Value == 0 || Value < -1) throw rtl::EInvalidArgument(rtl::Format("%d is not a valid item limit", Value));
    itemLimit_ = Value;
}

// The size starts at 0, so a handler that leaves it alone reports an empty item. The cast is
// needed because the event takes a non-const sender.
int TLMDBuffer::GetItemSize(TNode Node) const {
    int size = 0;
    if (OnItemSize) OnItemSize(const_cast<TLMDBuffer*>(this), GetItem(Node), size);
    return size;
}

void TLMDBuffer::clearItem(void* Item) {
    if (OnItemDestroy)
        OnItemDestroy(this, Item);
    else
        std::free(Item);
}

// Items go out from the oldest, so that LoadFromStream, which puts them in reading order, ends
// with the same item on top.
void TLMDBuffer::SaveToStream(rtl::TStream& Stream) const {
    stWriteInteger(Stream, static_cast<int32_t>(kBuffer_Header.size() + 1));
    Stream.WriteBuffer(kBuffer_Header.data(), static_cast<int64_t>(kBuffer_Header.size()));
    stWriteByte(Stream, 0);
    TNode node = nullptr;
    for (FirstNode(node); !EOFBuffer(node); NextNode(node)) {
        void* item = GetItem(node);
        // A null item and a negative answer from the event are both written as size 0 without
        // bytes; either comes back from a load as a null item.
        int size = item ? std::max(GetItemSize(node), 0) : 0;
        stWriteInteger(Stream, size);
        Stream.WriteBuffer(item, size);
    }
}

void TLMDBuffer::LoadFromStream(rtl::TStream& Stream) {
    auto remaining = [&Stream] { return Stream.Size() - Stream.Position(); };
    int32_t headerLength = stReadInteger(Stream);
    if (headerLength < 0 || headerLength > remaining()) throw rtl::EReadError(rtl::msg::SReadError);
    std::string header(static_cast<size_t>(headerLength), '\0');
    Stream.ReadBuffer(header.data(), headerLength);
    // The text ends at its first zero byte; a block without one is no header of ours.
    const size_t zero = header.find('\0');
    // Tested before Clear, so that a foreign stream costs the buffer nothing. The stream's
    // position has moved past the block by then.
    if (zero == std::string::npos || std::string_view(header).substr(0, zero) != kBuffer_Header) return;
    Clear();
    // There is no item count in the stream: items are read up to its end, so nothing else may
    // follow them.
    while (Stream.Position() < Stream.Size()) {
        int32_t size = stReadInteger(Stream);
        if (size < 0 || size > remaining()) throw rtl::EReadError(rtl::msg::SReadError);
        void* item = nullptr;
        if (size > 0) {
            item = std::malloc(static_cast<size_t>(size));
            if (!item) throw rtl::EOutOfMemory("Out of memory");
            // Until Put accepts it the block belongs to this routine, which must free it when the
            // read fails.
            try {
                Stream.ReadBuffer(item, size);
            } catch (...) {
                std::free(item);
                throw;
            }
        }
        // A full buffer that refuses the item must not lose the block.
        if (!Put(item) && item) clearItem(item);
    }
}

void TLMDBuffer::LoadFromFile(std::string_view FileName) {
    rtl::TFileStream stream(FileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
    LoadFromStream(stream);
}

// The whole stream is built in memory first, so an exception from OnItemSize leaves an existing
// file untouched.
void TLMDBuffer::SaveToFile(std::string_view FileName) const {
    rtl::TMemoryStream stream;
    SaveToStream(stream);
    stream.SaveToFile(FileName);
}

// ---- TLMDDynLIFOBuffer ---------------------------------------------------------------------------------------------

TLMDDynLIFOBuffer::~TLMDDynLIFOBuffer() {
    // The items must go here: the base class has no access to the nodes, while its OnItemDestroy
    // is still alive at this point.
    Clear();
}

void TLMDDynLIFOBuffer::FirstNode(TNode& N) const {
    N = bottom_;
}

void TLMDDynLIFOBuffer::NextNode(TNode& N) const {
    if (N) N = static_cast<Node*>(N)->Newer;
}

void* TLMDDynLIFOBuffer::GetItem(TNode N) const {
    return N ? static_cast<Node*>(N)->Item : nullptr;
}

bool TLMDDynLIFOBuffer::EOFBuffer(TNode N) const {
    return N == nullptr;
}

bool TLMDDynLIFOBuffer::isEmpty() const {
    return top_ == nullptr;
}

bool TLMDDynLIFOBuffer::isFull() const {
    // Greater-or-equal, because SetItemLimit may set a limit below the number of items already
    // held.
    return ItemLimit() != -1 && itemCount_ >= ItemLimit();
}

// Needs at least one item. The node is unlinked and the count lowered before clearItem, so a
// handler of OnItemDestroy finds the list consistent.
void TLMDDynLIFOBuffer::DropOldest() {
    Node* oldest = bottom_;
    bottom_ = oldest->Newer;
    if (bottom_)
        bottom_->Older = nullptr;
    else
        top_ = nullptr;
    void* item = oldest->Item;
    delete oldest;
    --itemCount_;
    if (item) clearItem(item);
}

// With a limit of 3 and A, B, C held, a circular Put(D) disposes of A and leaves B, C, D, with D
// on top.
bool TLMDDynLIFOBuffer::Put(void* Item) {
    if (isFull()) {
        if (!Circular) return false;
        if (ItemLimit() == 1)
            Clear();
        else
            DropOldest();
    }
    Node* node = new Node{Item, top_, nullptr};
    if (top_)
        top_->Newer = node;
    else
        bottom_ = node;
    top_ = node;
    ++itemCount_;
    return true;
}

// A stored null item also comes back as nullptr; isEmpty beforehand tells the two cases apart. No
// OnItemDestroy is sent, since the item now belongs to the caller.
void* TLMDDynLIFOBuffer::Get() {
    if (isEmpty()) return nullptr;
    Node* node = top_;
    top_ = node->Older;
    if (top_)
        top_->Newer = nullptr;
    else
        bottom_ = nullptr;
    void* item = node->Item;
    delete node;
    --itemCount_;
    return item;
}

void TLMDDynLIFOBuffer::Clear() {
    while (top_) {
        Node* node = top_;
        top_ = node->Older;
        void* item = node->Item;
        delete node;
        if (item) clearItem(item);
    }
    bottom_ = nullptr;
    itemCount_ = 0;
}
