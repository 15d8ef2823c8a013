// The token band: every token of a document in stream order, with a current index that the grammar engine moves
// freely back and forth. The index is a position in the band, or -1 before the first token (Bof) or -2 past the
// last one (Eof). The band owns its tokens; Remove hands one back to the caller.
//
// The grammar engine inserts and removes tokens where it stands, deep inside a band of a large document, and mostly
// moves forward: the band keeps a gap of free slots at the place of the last change, so such a change moves only the
// tokens between it and the one before, not every token behind it.
#pragma once

#include "controls/LMDLex.h"

#include <vector>

class TLMDTokenBand : public vcl::TObject {
    VCL_CLASS(TLMDTokenBand, vcl::TObject)
public:
    static constexpr int BofIndex = -1;
    static constexpr int EofIndex = -2;

    TLMDTokenBand() = default;
    ~TLMDTokenBand() override { Clear(); }

    // Appends (nothing for no token); the index stays.
    void Add(TLMDToken* Token);
    // Before the first token: inserted at 0, the index stays before it. Past the end: appended and current.
    // Otherwise inserted at the index, so it becomes current and the former current token follows it.
    void Insert(TLMDToken* Token);
    // Takes the current token out (the caller owns it) and returns it; the index then names the following token, or
    // Eof when none follows. Outside the band: nothing is taken and the index becomes Eof.
    TLMDToken* Remove();
    void Next();
    void Prev();
    void First();
    void Last();
    // nullptr before the first or past the last token.
    TLMDToken* GetCurrent() const { return index_ < 0 ? nullptr : At(index_); }
    // nullptr at or beyond the count (and for negative indexes).
    TLMDToken* GetItem(int Index) const;
    bool Eof() const { return index_ == EofIndex; }
    bool Bof() const { return index_ == BofIndex; }
    // Frees every token; the index goes before the first.
    void Clear();

    int Count() const { return static_cast<int>(tokens_.size() - gapLength_); }
    int Index() const { return index_; }
    // Sets the index directly (rollback of the grammar engine); anything outside the band means Eof, except -1.
    void SetIndex(int Value);

    // The tokens themselves in order, for the passes that rewrite the whole band at load time.
    std::vector<TLMDToken*>& Tokens();

private:
    TLMDToken* At(int Index) const {
        const size_t i = static_cast<size_t>(Index);
        return tokens_[i < gapStart_ ? i : i + gapLength_];
    }
    // Puts the gap before the token at Index (Count: at the end), at least one slot wide.
    void OpenGapAt(int Index);

    // The tokens, with gapLength_ free slots from gapStart_ on (none: gapStart_ means nothing).
    std::vector<TLMDToken*> tokens_;
    size_t gapStart_ = 0;
    size_t gapLength_ = 0;
    int index_ = BofIndex;
};
