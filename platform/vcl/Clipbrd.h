// The clipboard object (Clipboard()): text and blocks of any format, several formats put at once between Open and
// Close, over the window layer's clipboard (platform/wm/Clipboard.h).
//
// Open and Close nest: the clipboard stays open until the last Close, and the first format put after the outermost
// Open empties it, so everything put inside one Open/Close reaches other programs together. Each call that needs the
// clipboard open opens it around itself when the caller did not. A clipboard that another opener holds raises
// EClipboardException "Cannot open clipboard".
//
// Text is UTF-8 (CF_TEXT); blocks are the memory blocks of rtl/GlobalMemory.h: SetAsHandle takes the block (the
// clipboard owns it from then on, also when handing it over fails), GetAsHandle lends one that stays valid until this
// object empties or fills the clipboard (asked again for the same bytes, it lends the same block).
#pragma once

#include "platform/rtl/GlobalMemory.h"
#include "platform/vcl/Classes.h"
#include "platform/wm/Types.h"

#include <string>
#include <utility>
#include <vector>

namespace vcl {

using wm::UINT;

class EClipboardException : public rtl::Exception {
    using rtl::Exception::Exception;
};

namespace msg {
inline constexpr const char* SCannotOpenClipboard = "Cannot open clipboard";
inline constexpr const char* SClipboardFormatError = "The clipboard takes no format %d";
} // namespace msg

class TClipboard : public TPersistent {
    VCL_CLASS(TClipboard, TPersistent)
public:
    TClipboard() = default;
    ~TClipboard() override;

    void Open();
    void Close();
    // Empties the clipboard (opening it around the call when needed).
    void Clear();

    // The text on the clipboard (empty when there is none); setting it replaces the whole clipboard.
    std::string AsText();
    void SetAsText(const std::string& Value);
    // Text into a buffer of Size bytes (zero-terminated, cut at a character boundary); returns the bytes copied.
    int GetTextBuf(char* Buffer, int BufSize);
    void SetTextBuf(const char* Buffer);

    bool HasFormat(UINT Format);
    int FormatCount();
    // The formats on the clipboard in the order they were put; "List index out of bounds (%d)" for a bad index.
    UINT Formats(int Index);

    // Puts a block under a format; the clipboard owns the block from now on.
    void SetAsHandle(UINT Format, rtl::HGLOBAL Value);
    // Puts bytes under a format, as SetAsHandle does with a block holding them; the bytes are taken over, not copied
    // (a large copy puts them there without a block in between).
    void SetBuffer(UINT Format, std::string Buffer);
    // A block holding the format's bytes, or null when the format is not there; the clipboard keeps owning it.
    rtl::HGLOBAL GetAsHandle(UINT Format);

protected:
    // Empties the clipboard before the first format of an Open/Close is put.
    void Adding();

private:
    void FreeLent();
    int openRefCount_ = 0;
    bool emptied_ = false;
    std::vector<std::pair<UINT, rtl::HGLOBAL>> lent_; // blocks GetAsHandle lent, freed when the content changes
};

// The program's clipboard object (made on first use).
TClipboard* Clipboard();
// Replaces it (the old one is freed; nullptr: a new one is made on next use); returns the new one.
TClipboard* SetClipboard(TClipboard* NewClipboard);

} // namespace vcl
