// The clipboard object (Clipbrd.h).
#include "platform/vcl/Clipbrd.h"

#include "platform/wm/Clipboard.h"
#include "platform/wm/Window.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace vcl {

namespace {

// Opens the clipboard for one call unless the caller holds it open.
class Clipboard_OpenScope {
public:
    // When Open throws, the scope was not fully built, so the destructor does not run and the open
    // count stays balanced.
    explicit Clipboard_OpenScope(TClipboard& c) : c_(c) { c_.Open(); }
    ~Clipboard_OpenScope() { c_.Close(); }
    Clipboard_OpenScope(const Clipboard_OpenScope&) = delete;
    Clipboard_OpenScope& operator=(const Clipboard_OpenScope&) = delete;

private:
    TClipboard& c_;
};

std::unique_ptr<TClipboard, TFreeObject>& Clipboard_Instance() {
    static std::unique_ptr<TClipboard, TFreeObject> instance;
    return instance;
}

} // namespace

TClipboard::~TClipboard() {
    if (openRefCount_ > 0) {
        // Forcing the count to one makes the single Close below release the clipboard however many
        // Opens were still pending.
        openRefCount_ = 1;
        Close();
    }
    FreeLent();
}

// The count goes up after wm::OpenClipboard has succeeded, so a failed Open needs no matching
// Close. Nested calls just raise the count and leave emptied_ as it is.
void TClipboard::Open() {
    if (openRefCount_ == 0) {
        if (!wm::OpenClipboard(nullptr)) throw EClipboardException(msg::SCannotOpenClipboard);
        emptied_ = false;
    }
    ++openRefCount_;
}

void TClipboard::Close() {
    // A surplus Close is ignored and cannot push the count below zero.
    if (openRefCount_ == 0) return;
    if (--openRefCount_ == 0) wm::CloseClipboard();
}

// With the caller holding the clipboard open, SetAsText followed by SetBuffer clears once: the
// second call finds emptied_ set and keeps the text beside the new format. Without a caller's
// Open, each put is an outermost Open of its own and replaces everything.
void TClipboard::Adding() {
    if (openRefCount_ > 0 && !emptied_) {
        Clear();
        emptied_ = true;
    }
}

void TClipboard::Clear() {
    Clipboard_OpenScope open(*this);
    wm::EmptyClipboard();
    emptied_ = true;
    // The lent blocks mirror content that is gone now, so handles got from GetAsHandle are invalid
    // after this.
    FreeLent();
}

std::string TClipboard::AsText() {
    Clipboard_OpenScope open(*this);
    std::string text = wm::GetClipboardData(wm::CF_TEXT).value_or(std::string());
    // The text ends at its terminating zero.
    if (auto zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
    return text;
}

void TClipboard::SetAsText(const std::string& Value) {
    SetTextBuf(Value.c_str());
}

int TClipboard::GetTextBuf(char* Buffer, int BufSize) {
    if (!Buffer || BufSize <= 0) return 0;
    return static_cast<int>(wm::CopyWindowText(AsText(), Buffer, static_cast<size_t>(BufSize)));
}

void TClipboard::SetTextBuf(const char* Buffer) {
    Clipboard_OpenScope open(*this);
    Adding();
    std::string text = Buffer ? Buffer : "";
    // The zero is stored with the text: "abc" goes in as 4 bytes, and AsText cuts at the zero when
    // reading back.
    text.push_back('\0');
    wm::SetClipboardData(wm::CF_TEXT, std::move(text));
}

bool TClipboard::HasFormat(UINT Format) {
    return wm::IsClipboardFormatAvailable(Format);
}

int TClipboard::FormatCount() {
    return wm::CountClipboardFormats();
}

UINT TClipboard::Formats(int Index) {
    Clipboard_OpenScope open(*this);
    UINT f = 0;
    // Enumeration starts from 0 and passes each format back in to get the next, so Index 2 takes
    // three calls. A negative Index skips the loop, and a 0 on the way means the list ended early;
    // both raise below.
    for (int i = 0; Index >= 0 && i <= Index; ++i) {
        f = wm::EnumClipboardFormats(f);
        if (f == 0) break;
    }
    if (Index < 0 || f == 0) throw rtl::EListError(rtl::Format(rtl::msg::SListIndexError, Index));
    return f;
}

void TClipboard::SetAsHandle(UINT Format, rtl::HGLOBAL Value) {
    // The clipboard owns the block whatever happens.
    struct Owned {
        rtl::HGLOBAL h;
        ~Owned() { rtl::GlobalFree(h); }
    } owned{Value};
    const size_t size = rtl::GlobalSize(Value);
    std::string bytes(size, '\0');
    if (size) {
        const void* p = rtl::GlobalLock(Value);
        if (p) std::memcpy(bytes.data(), p, size);
        rtl::GlobalUnlock(Value);
    }
    SetBuffer(Format, std::move(bytes));
}

void TClipboard::SetBuffer(UINT Format, std::string Buffer) {
    Clipboard_OpenScope open(*this);
    Adding();
    if (!wm::SetClipboardData(Format, std::move(Buffer)))
        throw EClipboardException(rtl::Format(msg::SClipboardFormatError, Format));
}

rtl::HGLOBAL TClipboard::GetAsHandle(UINT Format) {
    Clipboard_OpenScope open(*this);
    std::optional<std::string> bytes = wm::GetClipboardData(Format);
    if (!bytes) return nullptr;
    // The block lent before for these bytes, if any.
    for (auto [format, block] : lent_) {
        if (format != Format || rtl::GlobalSize(block) != bytes->size()) continue;
        const void* p = rtl::GlobalLock(block);
        const bool same = bytes->empty() || std::memcmp(p, bytes->data(), bytes->size()) == 0;
        rtl::GlobalUnlock(block);
        if (same) return block;
    }
    rtl::HGLOBAL h = rtl::GlobalAlloc(rtl::GMEM_MOVEABLE, bytes->size());
    if (!h) return nullptr;
    if (!bytes->empty()) {
        std::memcpy(rtl::GlobalLock(h), bytes->data(), bytes->size());
        rtl::GlobalUnlock(h);
    }
    // Recorded so that FreeLent can free the block and a later call for the same bytes can find
    // it.
    lent_.emplace_back(Format, h);
    return h;
}

void TClipboard::FreeLent() {
    for (auto [format, block] : lent_) rtl::GlobalFree(block);
    lent_.clear();
}

TClipboard* Clipboard() {
    auto& instance = Clipboard_Instance();
    if (!instance) instance.reset(new TClipboard());
    return instance.get();
}

// A null NewClipboard frees the old object, and the call to Clipboard() makes its successor at
// once, so the result is not null.
TClipboard* SetClipboard(TClipboard* NewClipboard) {
    Clipboard_Instance().reset(NewClipboard);
    return Clipboard();
}

} // namespace vcl
