// Container items, containers, their streams and files, and single-item reads (see LMDCustomContainer.h).
#include "controls/LMDCustomContainer.h"

#include "controls/LMDStreamUtils.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Streaming.h"

#include <algorithm>
#include <memory>

namespace {

// Keeps an ordered list of owned items and moves it between memory, form descriptions, streams and
// files. The container owns its items as components and keeps their order in items_; edits of the
// list end in Change, while a changed item reports through Update. Reading builds new items aside,
// fills them through their virtual ReadData and then puts them in place of the old ones. Writing
// can add a table of item positions, which the functions at the end use to load one item without
// the others.
constexpr std::array<std::string_view, 6> kContainer_ContainerSuffixes{"iml", "bml", "wvl", "sll", "gll", "rtl"};
constexpr std::array<std::string_view, 6> kContainer_ItemSuffixes{"iml", "bmp", "wav", "txt", "*", "rtf"};

int64_t Container_Remaining(rtl::TStream& stream) {
    return stream.Size() - stream.Position();
}

[[noreturn]] void Container_ReadError() {
    throw rtl::EReadError(rtl::msg::SReadError);
}

std::string Container_Suffix(std::string_view suffix, bool withDot) {
    if (suffix.empty()) return {};
    return withDot ? "." + std::string(suffix) : std::string(suffix);
}

// Up to 9 bytes from the stream's position: what a file holds where its identifier should be.
std::string Container_ReadIdentBytes(rtl::TStream& stream) {
    std::string bytes(9, '\0');
    // Cuts the buffer to the bytes really read, so a short file gives a short text that matches no
    // identifier. A negative result counts as 0 instead of turning into a huge size.
    bytes.resize(static_cast<size_t>(std::max<int64_t>(0, stream.Read(bytes.data(), 9))));
    return bytes;
}

std::string Container_FileOpenError(const std::string& fileName, const std::string& what) {
    return rtl::Format(rtl::msg::SFOpenError, rtl::ShownName(fileName)) + ": " + what;
}

} // namespace

void LMDListIndexError(int Index) {
    throw rtl::EListError(rtl::Format(rtl::msg::SListIndexError, Index));
}

std::string LMDListIdentBytes(uint8_t ListType) {
    if (ListType >= LMDListIdents.size()) return {};
    return std::string(1, '\x08') + std::string(LMDListIdents[ListType]);
}

std::string LMDICGetSuffix(uint8_t ListType, bool WithDot) {
    return ListType < kContainer_ContainerSuffixes.size()
               ? Container_Suffix(kContainer_ContainerSuffixes[ListType], WithDot)
               : std::string();
}

std::string LMDICGetItemSuffix(uint8_t ListType, bool WithDot) {
    return ListType < kContainer_ItemSuffixes.size() ? Container_Suffix(kContainer_ItemSuffixes[ListType], WithDot)
                                                     : std::string();
}

// ---- TLMDListItem --------------------------------------------------------------------------------------------------

TLMDListItem::TLMDListItem(vcl::TComponent* AOwner) : TLMDCustomComponent(AOwner) {}

// Virtual, so that an item class can add its own bits; WriteStd writes whatever the override
// returns.
uint8_t TLMDListItem::WriteFlag() const {
    uint8_t flags = 0;
    if (!description_.empty()) flags |= LMD_LIF_DESCRIPTION;
    if (ident_ != 0) flags |= LMD_LIF_IDENT;
    if (compressed_) flags |= LMD_LIF_COMPRESSED;
    return flags;
}

TLMDCustomContainer* TLMDListItem::Container() const {
    // The owner may be something other than a container, or nothing at all; the cast then gives
    // nullptr and the callers do without a container.
    return dynamic_cast<TLMDCustomContainer*>(Owner());
}

int TLMDListItem::GetIndex() const {
    TLMDCustomContainer* container = Container();
    return container ? container->IndexOf(this) : -1;
}

void TLMDListItem::AssignStd(const TLMDListItem* Source) {
    if (!Source) return;
    compressed_ = Source->compressed_;
    description_ = Source->description_;
    ident_ = Source->ident_;
}

uint8_t TLMDListItem::ReadStd(rtl::TStream& Stream) {
    const uint8_t flags = stReadByte(Stream);
    compressed_ = (flags & LMD_LIF_COMPRESSED) != 0;
    // Fields follow in the order description, identifier, and only when their bit is set. An
    // absent field is reset, so nothing of the item's former header survives.
    description_ = (flags & LMD_LIF_DESCRIPTION) ? stReadString(Stream) : std::string();
    // Four bytes are consumed but only the low 16 bits kept: 65537 is read as 1.
    ident_ = (flags & LMD_LIF_IDENT) ? static_cast<uint16_t>(stReadInteger(Stream)) : 0;
    return flags;
}

void TLMDListItem::WriteStd(rtl::TStream& Stream) {
    // The flags are taken once and decide what follows, so the byte and the fields after it agree.
    // An empty description or an identifier of 0 takes no space.
    const uint8_t flags = WriteFlag();
    stWriteByte(Stream, flags);
    if (flags & LMD_LIF_DESCRIPTION) stWriteString(Stream, description_);
    if (flags & LMD_LIF_IDENT) stWriteInteger(Stream, ident_);
}

void TLMDListItem::ReadState(vcl::TReader& Reader) {
    TLMDCustomComponent::ReadState(Reader);
    // Joins the list at its end, so items keep the order in which the description holds them.
    if (auto* container = dynamic_cast<TLMDCustomContainer*>(Reader.Parent)) container->Add(this);
}

void TLMDListItem::Change() {
    TLMDCustomComponent::Change();
    if (TLMDCustomContainer* container = Container()) container->Update(this);
}

void TLMDListItem::DefineInternal(vcl::TFiler& Filer) {
    Filer.DefineBinaryProperty(
        "Internal", [this](rtl::TStream& s) { ReadData(s); }, [this](rtl::TStream& s) { WriteData(s); }, true);
}

// ---- TLMDCustomContainer -------------------------------------------------------------------------------------------

TLMDCustomContainer::TLMDCustomContainer(vcl::TComponent* AOwner) : TLMDBaseController(AOwner) {}

TLMDCustomContainer::~TLMDCustomContainer() {
    std::vector<TLMDListItem*> items;
    // The list is emptied before the items are freed: Notification erases from items_ when an item
    // goes, which would upset a loop running over that same vector.
    items.swap(items_);
    for (auto it = items.rbegin(); it != items.rend(); ++it) vcl::Free(*it);
}

void TLMDCustomContainer::SetItemClass(vcl::TClass ItemClass, uint8_t ListType) {
    // Shared by all containers, one flag per list type: only the first class given for a type is
    // registered here, and types above 5 are not registered at all.
    static std::array<bool, 6> registered{};
    itemClass_ = ItemClass;
    listType_ = ListType;
    if (ItemClass && ListType < registered.size() && !registered[ListType]) {
        registered[ListType] = true;
        vcl::RegisterClass(ItemClass);
    }
}

TLMDListItem* TLMDCustomContainer::NewItem() {
    if (!itemClass_) throw rtl::EInvalidOperation("The list " + ClassName() + " holds no items of its own");
    // The container is already the owner here, so an item is freed with it even if it never
    // reaches the list.
    vcl::TComponent* component = itemClass_->CreateComponent(this);
    auto* item = dynamic_cast<TLMDListItem*>(component);
    if (!item) {
        // A component of the wrong kind would otherwise stay behind as an owned component that is
        // in no list.
        vcl::Free(component);
        throw rtl::EInvalidOperation("The item class of " + ClassName() + " is no list item");
    }
    return item;
}

void TLMDCustomContainer::Append(TLMDListItem* Item, int Index) {
    // Items from NewItem are owned already; only one that came from elsewhere has to be taken
    // over.
    if (Item->Owner() != this) InsertComponent(Item);
    items_.insert(items_.begin() + Index, Item);
}

void TLMDCustomContainer::Assign(vcl::TPersistent* Source) {
    auto* source = dynamic_cast<TLMDCustomContainer*>(Source);
    // Assigning a container to itself must stop here, since Clear would free the very items to be
    // copied.
    if (source == this) return;
    // The source has to be of this object's actual class or a descendant; anything else, nullptr
    // included, is left to the base class.
    if (source && source->InheritsFrom(ClassType())) {
        BeginUpdate();
        try {
            Clear();
            AssignSettings(source);
            AddList(source);
        } catch (...) {
            // Closes the update on failure too, or later changes would stay silent. The old items
            // are gone by then, and those copied so far remain.
            EndUpdate(true);
            throw;
        }
        EndUpdate(true);
        return;
    }
    TLMDBaseController::Assign(Source);
}

void TLMDCustomContainer::AssignSettings(TLMDCustomContainer* Source) {
    defaultCompressed_ = Source->defaultCompressed_;
}

int TLMDCustomContainer::GetCount() const {
    return static_cast<int>(items_.size());
}

bool TLMDCustomContainer::GetEmpty() const {
    return GetCount() == 0;
}

TLMDListItem* TLMDCustomContainer::GetItem(int Index) const {
    return ItemAt(Index);
}

TLMDListItem* TLMDCustomContainer::ItemAt(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(items_.size())) LMDListIndexError(Index);
    return items_[static_cast<size_t>(Index)];
}

// Goes through the virtual GetCount and GetItem, so a list that overrides them is searched by its
// own entries, not by items_.
TLMDListItem* TLMDCustomContainer::GetItemByName(std::string_view Text) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetItem(i)->Description() == Text) return GetItem(i);
    return nullptr;
}

int TLMDCustomContainer::IndexOf(const TLMDListItem* Item) const {
    auto it = std::find(items_.begin(), items_.end(), Item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

int TLMDCustomContainer::Add(TLMDListItem* Item) {
    Append(Item ? Item : NewItem(), static_cast<int>(items_.size()));
    Change();
    return static_cast<int>(items_.size()) - 1;
}

void TLMDCustomContainer::Insert(int Index, TLMDListItem* Item) {
    // An index equal to the count is allowed and appends: with 3 items, 0 to 3 are valid.
    if (Index < 0 || Index > static_cast<int>(items_.size())) LMDListIndexError(Index);
    Append(Item ? Item : NewItem(), Index);
    Change();
}

void TLMDCustomContainer::Delete(int Index) {
    TLMDListItem* item = ItemAt(Index);
    // Taken out of the list before it is freed, so that code running during the destruction no
    // longer finds it there.
    items_.erase(items_.begin() + Index);
    vcl::Free(item);
    Change();
}

void TLMDCustomContainer::Clear() {
    std::vector<TLMDListItem*> items;
    // Swapped out first for the same reason as in the destructor; the notice follows once the list
    // is empty and the items are gone.
    items.swap(items_);
    for (auto it = items.rbegin(); it != items.rend(); ++it) vcl::Free(*it);
    Change();
}

void TLMDCustomContainer::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    TLMDListItem* item = ItemAt(CurIndex);
    if (NewIndex < 0 || NewIndex >= static_cast<int>(items_.size())) LMDListIndexError(NewIndex);
    items_.erase(items_.begin() + CurIndex);
    // NewIndex is the final position, counted after the removal: moving 0 to 2 in A B C D gives B
    // C A D.
    items_.insert(items_.begin() + NewIndex, item);
    Change();
}

void TLMDCustomContainer::AddList(TLMDCustomContainer* Source) {
    if (!Source) return;
    // A container that copies itself copies the items it had when it began. Only items the source owns are
    // copied (the graphic list keeps its pictures elsewhere).
    const int count = static_cast<int>(Source->items_.size());
    for (int i = 0; i < count; ++i) {
        TLMDListItem* item = NewItem();
        // Listed before its content is copied, so an item whose Assign fails still belongs to the
        // list.
        Append(item, static_cast<int>(items_.size()));
        // Looked up by index on each pass: when a container copies itself, the insertion above may
        // move the vector's storage and would invalidate an iterator.
        item->Assign(Source->ItemAt(i));
    }
    Change();
}

void TLMDCustomContainer::Update(TLMDListItem* Item) {
    // Does not ask IsUpdating, so a single item's notice also arrives between BeginUpdate and
    // EndUpdate.
    if (OnChange) OnChange(Item);
}

void TLMDCustomContainer::SetPrefix(TLMDPathPrefix Value) {
    if (Value == prefix_) return;
    prefix_ = Value;
    Change();
}

void TLMDCustomContainer::SetSource(uint8_t Value) {
    if (Value == source_) return;
    // During loading the items may already hold data read from the description, which must not be
    // dropped when the property arrives.
    if (!ComponentState().Contains(vcl::csLoading))
        for (TLMDListItem* item : items_) item->FreeData();
    source_ = Value;
    Change();
}

void TLMDCustomContainer::WriteData(rtl::TStream& Stream, bool Indexed) {
    // The container's own items: lists that keep their entries elsewhere (the graphic list) write none.
    const int count = static_cast<int>(items_.size());
    stWriteInteger(Stream, count);
    if (!Indexed) {
        for (TLMDListItem* item : items_) item->SaveToStream(Stream);
        return;
    }
    if (count == 0) return;
    // The table is written once the items are, at the place kept for it.
    const int64_t table = Stream.Position();
    // Leaves four bytes per item free. In a file with 2 items the count ends at 13, so the table
    // takes 13 to 20 and the first item starts at 21; if it is 10 bytes long, the table will hold
    // 21 and 31.
    Stream.SetPosition(table + 4 * int64_t{count});
    std::vector<int32_t> positions;
    positions.reserve(static_cast<size_t>(count));
    for (TLMDListItem* item : items_) {
        positions.push_back(static_cast<int32_t>(Stream.Position()));
        item->SaveToStream(Stream);
    }
    const int64_t end = Stream.Position();
    Stream.SetPosition(table);
    for (int32_t p : positions) stWriteInteger(Stream, p);
    // Back behind the last item, so that whatever the caller writes next does not overwrite the
    // data blocks.
    Stream.SetPosition(end);
}

void TLMDCustomContainer::ReadData(rtl::TStream& Stream, bool Indexed) {
    BeginUpdate();
    // The items are read aside and take the place of the old ones only once all of them were read: a damaged stream
    // leaves the list as it was.
    std::vector<TLMDListItem*> read;
    try {
        const int32_t count = stReadInteger(Stream);
        // Every item takes at least its flags byte, and the table four bytes an item.
        const int64_t least = int64_t{count} * (Indexed ? 5 : 1);
        // For 10 items in the indexed form at least 50 bytes must remain, 40 of table and 10 of
        // flags. The 64-bit product cannot overflow, and the check has to come before the reserve
        // below.
        if (count < 0 || least > Container_Remaining(Stream)) Container_ReadError();
        if (count > 0 && !itemClass_) Container_ReadError();
        // A whole read takes the items one after another and does not need the positions.
        if (Indexed && count > 0) Stream.Seek(4 * int64_t{count}, rtl::TSeekOrigin::soCurrent);
        read.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            // Recorded before it is loaded, so that the handler below also frees the item whose
            // data failed.
            read.push_back(NewItem());
            read.back()->LoadFromStream(Stream);
        }
    } catch (...) {
        // The new items are owned by the container but not in items_, so they have to be freed
        // here by hand.
        for (auto it = read.rbegin(); it != read.rend(); ++it) vcl::Free(*it);
        EndUpdate(true);
        throw;
    }
    // Frees only what is in items_; the items just read are untouched and take over the empty
    // list.
    Clear();
    items_ = std::move(read);
    EndUpdate(true);
}

void TLMDCustomContainer::SaveToFile(const std::string& FileName) {
    // Built in memory first, so an error while an item is written leaves an existing file alone.
    // The identifier goes in before WriteData, which makes the table's positions count from the
    // start of the file.
    rtl::TMemoryStream stream;
    stream.WriteString(LMDListIdentBytes(listType_));
    WriteData(stream, true);
    stream.SaveToFile(FileName);
}

void TLMDCustomContainer::LoadFromFile(const std::string& FileName) {
    rtl::TFileStream stream(FileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
    // The comparison covers the length byte and all 8 characters, and leaves the stream at the
    // count, where ReadData expects it.
    if (Container_ReadIdentBytes(stream) != LMDListIdentBytes(listType_))
        throw rtl::EFOpenError(Container_FileOpenError(FileName, ClassName()));
    ReadData(stream, true);
}

void TLMDCustomContainer::GetChildren(const vcl::TGetChildProc& Proc, vcl::TComponent*) {
    // Hands out the container's own items in list order, the order in which ReadState adds them
    // again.
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) Proc(items_[static_cast<size_t>(i)]);
}

vcl::TComponent* TLMDCustomContainer::GetChildOwner() {
    // Makes the container, not the form, the owner of items read from a description;
    // TLMDListItem::Container depends on that.
    return this;
}

void TLMDCustomContainer::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    TLMDBaseController::Notification(AComponent, Operation);
    // Compares pointers only, so any component may be passed; one that is not in the list changes
    // nothing.
    if (Operation == vcl::opRemove) items_.erase(std::remove(items_.begin(), items_.end(), AComponent), items_.end());
}

// ---- single items --------------------------------------------------------------------------------------------------

uint8_t LMDListGetFileType(const std::string& FileName, int& Count, TLMDOffsetList* Offsets) {
    Count = -1;
    uint8_t type = LMD_LT_UNKNOWN;
    rtl::TFileStream stream(FileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
    const std::string ident = Container_ReadIdentBytes(stream);
    for (uint8_t t = 0; t < LMDListIdents.size(); ++t)
        if (ident == LMDListIdentBytes(t)) {
            type = t;
            break;
        }
    // The count is read for unknown files too, where it is merely the four bytes after the first
    // nine. A file of a known type that ends before it is an error.
    if (Container_Remaining(stream) >= 4) {
        Count = stReadInteger(stream);
    } else if (type != LMD_LT_UNKNOWN) {
        Container_ReadError();
    }
    if (type != LMD_LT_UNKNOWN && Offsets) {
        // Checked before the reserve: a count of 100 needs 400 more bytes in the file. For an
        // unknown type the caller's list is left as it was.
        if (Count < 0 || 4 * int64_t{Count} > Container_Remaining(stream)) Container_ReadError();
        Offsets->clear();
        Offsets->reserve(static_cast<size_t>(Count));
        for (int i = 0; i < Count; ++i) Offsets->push_back(stReadInteger(stream));
    }
    return type;
}

bool LMDListGetItemFromStream(rtl::TStream& Stream, const TLMDOffsetList* Offsets, int Index, TLMDListItem* Item) {
    if (!Offsets) return false;
    if (Index < 0 || Index >= static_cast<int>(Offsets->size())) LMDListIndexError(Index);
    const int32_t at = (*Offsets)[static_cast<size_t>(Index)];
    // Offsets come from a file or from the caller, so each is checked against the stream before
    // use; one equal to the size has no flags byte left to read.
    if (at < 0 || at >= Stream.Size()) Container_ReadError();
    Stream.SetPosition(at);
    // Without an item the stream is only placed at the start of the data block, and the result is
    // still true.
    if (Item) Item->LoadFromStream(Stream);
    return true;
}

bool LMDListGetItemFromFile(const std::string& FileName, uint8_t ListType, const TLMDOffsetList* Offsets, int Index,
                            TLMDListItem* Item) {
    TLMDOffsetList own;
    // Only this branch compares ListType with the file. A caller that passes offsets, say to read
    // several items with one table, gets no check of the identifier.
    if (!Offsets) {
        int count = 0;
        if (LMDListGetFileType(FileName, count, &own) != ListType)
            throw rtl::EFOpenError(Container_FileOpenError(FileName, rtl::ShownName(FileName)));
        Offsets = &own;
    }
    // The file is opened anew; the stream that read the table was closed when LMDListGetFileType
    // returned.
    rtl::TFileStream stream(FileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
    return LMDListGetItemFromStream(stream, Offsets, Index, Item);
}
