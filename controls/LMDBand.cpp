// The token band (see LMDBand.h).
#include "controls/LMDBand.h"

#include <algorithm>
#include <cstring>

// Moves only the tokens between the old and the new gap position. With a gap of 4 at 10, opening
// at 6 shifts slots 6 to 9 up to 10 to 13; opening at 12 shifts slots 14 and 15 down to 10 and 11.
// Ranges may overlap, hence memmove. Pointers left behind in the gap are stale, and At skips them.
void TLMDTokenBand::OpenGapAt(int Index) {
    const size_t at = static_cast<size_t>(Index);
    if (gapLength_ == 0) {
        // A new gap: an eighth of the band, so that its cost is shared by as many changes.
        const size_t length = std::max<size_t>(64, tokens_.size() / 8);
        tokens_.insert(tokens_.begin() + static_cast<std::ptrdiff_t>(at), length, nullptr);
        gapStart_ = at;
        gapLength_ = length;
        return;
    }
    TLMDToken** data = tokens_.data();
    if (at < gapStart_)
        std::memmove(data + at + gapLength_, data + at, (gapStart_ - at) * sizeof(TLMDToken*));
    else if (at > gapStart_)
        std::memmove(data + gapStart_, data + gapStart_ + gapLength_, (at - gapStart_) * sizeof(TLMDToken*));
    gapStart_ = at;
}

std::vector<TLMDToken*>& TLMDTokenBand::Tokens() {
    if (gapLength_ > 0) {
        // With the gap at the end, cutting the vector at gapStart_ drops just the free slots, and
        // the caller sees plain token order. index_ stays valid because it never counts the gap.
        OpenGapAt(Count());
        tokens_.resize(gapStart_);
        gapLength_ = 0;
    }
    return tokens_;
}

void TLMDTokenBand::Add(TLMDToken* Token) {
    if (!Token) return;
    if (gapLength_ == 0) {
        tokens_.push_back(Token);
        return;
    }
    OpenGapAt(Count());
    tokens_[gapStart_++] = Token;
    --gapLength_;
}

void TLMDTokenBand::Insert(TLMDToken* Token) {
    if (!Token) return;
    int at;
    if (index_ == BofIndex) {
        at = 0;
    } else if (index_ == EofIndex || index_ >= Count()) {
        at = Count();
        // Count() is the position the new token is about to take, so it becomes current.
        index_ = at;
    } else {
        at = index_;
    }
    OpenGapAt(at);
    tokens_[gapStart_++] = Token;
    --gapLength_;
}

TLMDToken* TLMDTokenBand::Remove() {
    if (index_ < 0 || index_ >= Count()) {
        index_ = EofIndex;
        return nullptr;
    }
    TLMDToken* token = At(index_);
    // The gap is put before the token and then takes its slot as well.
    if (gapLength_ == 0) {
        tokens_.erase(tokens_.begin() + index_);
    } else {
        OpenGapAt(index_);
        // The removed token sits in the first slot behind the gap: with a gap of 2 at 3, token 3
        // is in slot 5, and the gap then covers 3 to 5.
        tokens_[gapStart_ + gapLength_] = nullptr;
        ++gapLength_;
    }
    if (index_ >= Count()) index_ = EofIndex;
    return token;
}

void TLMDTokenBand::Next() {
    if (Count() == 0 || index_ == EofIndex) return;
    // From Bof this compares -1 with Count() - 1, so a filled band steps on to 0.
    if (index_ >= Count() - 1)
        index_ = EofIndex;
    else
        ++index_;
}

void TLMDTokenBand::Prev() {
    if (Count() == 0 || index_ == BofIndex) return;
    if (index_ == EofIndex)
        index_ = Count() - 1;
    else
        --index_;
}

void TLMDTokenBand::First() {
    if (Count() > 0) index_ = 0;
}

void TLMDTokenBand::Last() {
    if (Count() > 0) index_ = Count() - 1;
}

TLMDToken* TLMDTokenBand::GetItem(int Index) const {
    if (Index < 0 || Index >= Count()) return nullptr;
    return At(Index);
}

void TLMDTokenBand::Clear() {
    // At needs the gap fields, so the tokens are freed before those are reset.
    for (int i = 0; i < Count(); ++i) delete At(i);
    tokens_.clear();
    gapStart_ = gapLength_ = 0;
    index_ = BofIndex;
}

void TLMDTokenBand::SetIndex(int Value) {
    index_ = Value == BofIndex || (Value >= 0 && Value < Count()) ? Value : EofIndex;
}
