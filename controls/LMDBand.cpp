// The token band (see LMDBand.h).
#include "controls/LMDBand.h"

void TLMDTokenBand::Add(TLMDToken* Token) {
    if (Token) tokens_.push_back(Token);
}

void TLMDTokenBand::Insert(TLMDToken* Token) {
    if (!Token) return;
    if (index_ == BofIndex) {
        tokens_.insert(tokens_.begin(), Token);
    } else if (index_ == EofIndex || index_ >= Count()) {
        tokens_.push_back(Token);
        index_ = Count() - 1;
    } else {
        tokens_.insert(tokens_.begin() + index_, Token);
    }
}

TLMDToken* TLMDTokenBand::Remove() {
    if (index_ < 0 || index_ >= Count()) {
        index_ = EofIndex;
        return nullptr;
    }
    TLMDToken* token = tokens_[static_cast<size_t>(index_)];
    tokens_.erase(tokens_.begin() + index_);
    if (index_ >= Count()) index_ = EofIndex;
    return token;
}

void TLMDTokenBand::Next() {
    if (tokens_.empty() || index_ == EofIndex) return;
    if (index_ >= Count() - 1)
        index_ = EofIndex;
    else
        ++index_;
}

void TLMDTokenBand::Prev() {
    if (tokens_.empty() || index_ == BofIndex) return;
    if (index_ == EofIndex)
        index_ = Count() - 1;
    else
        --index_;
}

void TLMDTokenBand::First() {
    if (!tokens_.empty()) index_ = 0;
}

void TLMDTokenBand::Last() {
    if (!tokens_.empty()) index_ = Count() - 1;
}

TLMDToken* TLMDTokenBand::GetItem(int Index) const {
    if (Index < 0 || Index >= Count()) return nullptr;
    return tokens_[static_cast<size_t>(Index)];
}

void TLMDTokenBand::Clear() {
    for (TLMDToken* t : tokens_) delete t;
    tokens_.clear();
    index_ = BofIndex;
}

void TLMDTokenBand::SetIndex(int Value) {
    index_ = Value == BofIndex || (Value >= 0 && Value < Count()) ? Value : EofIndex;
}
