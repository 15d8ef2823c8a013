// Private to the window layer: the table behind window handles and window-procedure values. A value is
// (generation << 32) | (slot + 1) with a generation from 1: a slot freed and used again gets the next generation,
// so no value is made twice within a run, a stale value finds nothing, and no value is small enough to be taken for
// 0 or one of the special handles (HWND_BOTTOM is 1).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace wm::detail {

template <class T> class SlotTable {
public:
    // Stores the item under a value never made before.
    uint64_t Add(std::unique_ptr<T> item) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        slots_[index].item = std::move(item);
        return Value(index);
    }

    // The item behind a value, or nullptr for a stale or unknown one.
    T* Find(uint64_t value) const {
        const auto low = static_cast<uint32_t>(value & 0xFFFFFFFFu);
        if (low == 0 || low > slots_.size()) return nullptr;
        const Slot& s = slots_[low - 1];
        return s.generation == static_cast<uint32_t>(value >> 32) ? s.item.get() : nullptr;
    }

    // Makes the value stale at once; the item stays in its slot until Release.
    void Retire(uint64_t value) {
        if (!Find(value)) return;
        uint32_t& generation = slots_[IndexOf(value)].generation;
        if (++generation == 0) generation = 1;
    }

    // Frees a retired item's slot for reuse and hands the item back, to die when the caller lets it go (so that
    // whatever its destruction does meets a consistent table).
    std::unique_ptr<T> Release(uint32_t index) {
        std::unique_ptr<T> item = std::move(slots_[index].item);
        free_.push_back(index);
        return item;
    }

    static uint32_t IndexOf(uint64_t value) { return static_cast<uint32_t>(value & 0xFFFFFFFFu) - 1; }

    // Every item still in the table (retired ones included), in slot order.
    template <class F> void ForEach(F f) const {
        for (const Slot& s : slots_)
            if (s.item) f(*s.item);
    }

private:
    struct Slot {
        uint32_t generation = 1;
        std::unique_ptr<T> item;
    };
    uint64_t Value(uint32_t index) const {
        return (static_cast<uint64_t>(slots_[index].generation) << 32) | (static_cast<uint64_t>(index) + 1);
    }

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

} // namespace wm::detail
