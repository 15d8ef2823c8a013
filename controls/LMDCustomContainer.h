// Containers: non-visual components that own an ordered list of items (strip images, bitmaps, wave sounds, string
// lists), stream them in form descriptions and in container streams and files of their own, and tell linked controls
// of every change (they are controllers, LMDBaseController.h). The concrete lists are TLMDImageList, TLMDBitmapList,
// TLMDWaveList and TLMDStringList; this unit holds the item and container bases, the stream and file layouts, and the
// readers of one item of a container file.
//
// Container stream (32-bit little-endian integers):
//   count N | offset table (indexed form, only when N > 0): N absolute stream positions | N item data blocks
// The table holds positions in the stream being written (in a file, after the 9-byte identifier), so that one item
// can be read without the others; a reader of the whole stream skips it.
// Item data block: a flags byte (bit 0 compressed, bit 1 description follows, bit 2 identifier follows, bit 3 the
// item has data; bits 4-7 belong to the item class), the description (a length byte and the text), the identifier
// (4 bytes, read back into 16 bits), then the item class's payload.
// Container file: the list type's identifier as 9 bytes (a length byte 8 and "LMDIML30" ...), then the indexed
// container stream.
//
// Reading is checked: a count or offset that the rest of the stream cannot hold is a read error raised before
// anything is allocated for it, so that a damaged or hostile file never makes the program allocate or loop without
// end; and a stream that cannot be read whole leaves the container with the items it had.
#pragma once

#include "controls/LMDBaseController.h"
#include "controls/LMDCustomComponent.h"
#include "controls/LMDProcs.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {
class TStream;
}
namespace vcl {
class TReader;
class TWriter;
} // namespace vcl

class TLMDCustomContainer;

// ---- list types ----------------------------------------------------------------------------------------------------

// The list type of a container class: selects its file identifier and file-name suffixes.
enum : uint8_t {
    LMD_LT_IMAGELIST = 0,
    LMD_LT_BITMAPLIST = 1,
    LMD_LT_WAVELIST = 2,
    LMD_LT_STRINGLIST = 3,
    LMD_LT_GLYPHLIST = 4,
    LMD_LT_RICHTEXTLIST = 5,
    LMD_LT_UNKNOWN = 6, // a file whose identifier matches none of the six
};
inline constexpr std::array<std::string_view, 6> LMDListIdents{"LMDIML30", "LMDBML30", "LMDWVL30",
                                                               "LMDSLL30", "LMDGLL50", "LMDRTL50"};
// The 9 bytes of a list type's identifier in a file: the length byte 8 and the 8 characters.
std::string LMDListIdentBytes(uint8_t ListType);

// The container suffix ("iml", "bml", "wvl", "sll", "gll", "rtl") and the item suffix ("iml", "bmp", "wav", "txt",
// "*", "rtf") of a list type, with "." in front when WithDot; a type above 5 gives an empty text.
std::string LMDICGetSuffix(uint8_t ListType, bool WithDot);
std::string LMDICGetItemSuffix(uint8_t ListType, bool WithDot);

// ---- items ---------------------------------------------------------------------------------------------------------

// Bits of an item's flags byte.
enum : uint8_t {
    LMD_LIF_COMPRESSED = 0x01,
    LMD_LIF_DESCRIPTION = 0x02,
    LMD_LIF_IDENT = 0x04,
    LMD_LIF_DATA = 0x08,
    LMD_LIF_MONO = 0x10, // the pixel format bits of the picture items
    LMD_LIF_4BIT = 0x20,
    LMD_LIF_8BIT = 0x40,
};

// An item of a container: a component owned by its container (a container item read from a description adds itself
// to the container it is read into). The base holds what every item has: a description, an identifier for external
// sources and the compressed flag; the item classes add their data.
// The data block of an item class that holds data: read, written, and its flag bits (see TLMDListItem).
#define LMD_LIST_ITEM_DATA                                                                                             \
    void ReadData(rtl::TStream& Stream) override;                                                                      \
    void WriteData(rtl::TStream& Stream) override;                                                                     \
    uint8_t WriteFlag() const override;

class TLMDListItem : public TLMDCustomComponent {
    VCL_CLASS(TLMDListItem, TLMDCustomComponent)
public:
    explicit TLMDListItem(vcl::TComponent* AOwner);

    const std::string& Description() const { return description_; }
    void SetDescription(const std::string& Value) { description_ = Value; }
    uint16_t Ident() const { return ident_; }
    void SetIdent(uint16_t Value) { ident_ = Value; }
    bool Compressed() const { return compressed_; }
    void SetCompressed(bool Value) { compressed_ = Value; }

    // What the item classes add; the base holds no data.
    virtual void FreeData() {}
    virtual bool GetEmpty() const { return false; }
    virtual void ReadData(rtl::TStream&) {}
    virtual void WriteData(rtl::TStream&) {}
    // The flags byte: bit 1 with a description, bit 2 with an identifier other than 0, bit 0 when compressed.
    virtual uint8_t WriteFlag() const;

    // The container that owns the item, or nullptr.
    TLMDCustomContainer* Container() const;
    // The item's position in its container, -1 without one.
    int GetIndex() const;
    // Copies the compressed flag, the description and the identifier.
    void AssignStd(const TLMDListItem* Source);
    // The standard header: ReadStd takes the compressed flag, the description and the identifier and returns the
    // flags byte for the item class.
    uint8_t ReadStd(rtl::TStream& Stream);
    void WriteStd(rtl::TStream& Stream);
    void LoadFromStream(rtl::TStream& Stream) { ReadData(Stream); }
    void SaveToStream(rtl::TStream& Stream) { WriteData(Stream); }

    void ReadState(vcl::TReader& Reader) override;
    // The item's own notice, then the container's Update with the item.
    void Change() override;

protected:
    // The binary property "Internal" of the item classes: the item's data block, always written.
    void DefineInternal(vcl::TFiler& Filer);
    // Runs Read (an item class's ReadData); when it fails, the description, identifier and compressed flag that
    // ReadStd took are put back, so that a refused block changes nothing of the item.
    template <class Read> void KeepStdOnFailure(Read&& read) {
        const std::string description = description_;
        const uint16_t ident = ident_;
        const bool compressed = compressed_;
        try {
            read();
        } catch (...) {
            description_ = description;
            ident_ = ident;
            compressed_ = compressed;
            throw;
        }
    }

private:
    std::string description_;
    uint16_t ident_ = 0;
    bool compressed_ = false;
};

// ---- containers ----------------------------------------------------------------------------------------------------

class TLMDCustomContainer : public TLMDBaseController {
    VCL_CLASS(TLMDCustomContainer, TLMDBaseController)
public:
    explicit TLMDCustomContainer(vcl::TComponent* AOwner);
    // Frees the items.
    ~TLMDCustomContainer() override;

    // From a container of this class or a descendant: its items (copies) and DefaultCompressed, with one notice.
    void Assign(vcl::TPersistent* Source) override;

    virtual int GetCount() const;
    virtual bool GetEmpty() const;
    // rtl::EListError "List index out of bounds (%d)" for a bad index.
    virtual TLMDListItem* GetItem(int Index) const;
    // The container stream (see the top of this file) in its plain or indexed form. Reading replaces the items, with
    // one notice, only when every item was read; otherwise the error leaves the items as they were.
    virtual void ReadData(rtl::TStream& Stream, bool Indexed);
    virtual void WriteData(rtl::TStream& Stream, bool Indexed);

    int Count() const { return GetCount(); }
    // The first item whose description equals the text exactly, or nullptr.
    TLMDListItem* GetItemByName(std::string_view Text) const;
    int IndexOf(const TLMDListItem* Item) const;
    // Appends Item (nullptr: a new item of the item class); the container becomes its owner. Returns its index.
    int Add(TLMDListItem* Item = nullptr);
    void Insert(int Index, TLMDListItem* Item = nullptr);
    // Frees the item.
    void Delete(int Index);
    void Clear();
    void Move(int CurIndex, int NewIndex);
    // A copy of every item of the other container, appended; one notice.
    void AddList(TLMDCustomContainer* Source);
    // Tells the container's OnChange that one item changed (Sender is the item; the links are not called).
    void Update(TLMDListItem* Item);

    bool DefaultCompressed() const { return defaultCompressed_; }
    void SetDefaultCompressed(bool Value) { defaultCompressed_ = Value; }
    TLMDPathPrefix Prefix() const { return prefix_; }
    void SetPrefix(TLMDPathPrefix Value);
    // Where the items take their data from (only the bitmap list reads it: 0 the item's own data, 1 an item of a
    // container file, 2 a program resource, 3 a code module, 4 one picture file per item). A change drops every
    // item's data (unless loading), so that the items load it again from the new source.
    uint8_t Source() const { return source_; }
    void SetSource(uint8_t Value);
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& Value) { fileName_ = Value; }
    uint8_t ListType() const { return listType_; }
    vcl::TClass ItemClass() const { return itemClass_; }

    void LoadFromStream(rtl::TStream& Stream) { ReadData(Stream, false); }
    void SaveToStream(rtl::TStream& Stream) { WriteData(Stream, false); }
    // The container file: the identifier, then the indexed stream.
    void SaveToFile(const std::string& FileName);
    // A file with another identifier raises rtl::EFOpenError "Cannot open file <name>: <class name>" and leaves the
    // items as they are.
    void LoadFromFile(const std::string& FileName);

    void GetChildren(const vcl::TGetChildProc& Proc, vcl::TComponent* Root) override;
    vcl::TComponent* GetChildOwner() override;
    // An item freed elsewhere leaves the list.
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

protected:
    // What Assign copies besides the items (a source of this class or a descendant).
    virtual void AssignSettings(TLMDCustomContainer* Source);
    // Fixes the class of new items and the list type; registers the item class with the class registry the first
    // time a list of that type is made, so that the form loader can create items by class name.
    void SetItemClass(vcl::TClass ItemClass, uint8_t ListType);
    // A new item of the item class, owned by the container and not yet in the list.
    TLMDListItem* NewItem();

private:
    void Append(TLMDListItem* Item, int Index);
    // The container's own item at the index (the list error for a bad one).
    TLMDListItem* ItemAt(int Index) const;

    bool defaultCompressed_ = false;
    TLMDPathPrefix prefix_ = ppProgram;
    uint8_t source_ = 0;
    std::string fileName_;
    std::vector<TLMDListItem*> items_;
    vcl::TClass itemClass_ = nullptr;
    uint8_t listType_ = LMD_LT_IMAGELIST;
};

// ---- single items of container files -------------------------------------------------------------------------------

using TLMDOffsetList = std::vector<int32_t>;

// The list type of a file by its identifier (LMD_LT_UNKNOWN for none of the six) and the count that follows it (-1
// when the file is too short to hold one). With a known type and an offset list, the list receives the offset table;
// a count or table that the file cannot hold raises rtl::EReadError.
uint8_t LMDListGetFileType(const std::string& FileName, int& Count, TLMDOffsetList* Offsets);
// Reads the item at offset Index of the list: false without a list; rtl::EListError for a bad index, rtl::EReadError
// for an offset outside the stream.
bool LMDListGetItemFromStream(rtl::TStream& Stream, const TLMDOffsetList* Offsets, int Index, TLMDListItem* Item);
// Reads one item of a container file. Without an offset list the file's own table is read, and a file of another
// type raises rtl::EFOpenError "Cannot open file <name>: <name>".
bool LMDListGetItemFromFile(const std::string& FileName, uint8_t ListType, const TLMDOffsetList* Offsets, int Index,
                            TLMDListItem* Item);

// The framework's list error "List index out of bounds (%d)".
[[noreturn]] void LMDListIndexError(int Index);
