// The damage record (Damage.h).
#include "platform/gdi/Damage.h"

#include "platform/gdi/Region.h"

namespace gdi {

namespace {

// Overlapping or sharing an edge: the two grow into one rectangle without taking in far-away pixels.
bool Damage_Touch(const TRect& a, const TRect& b) {
    // Right and Bottom are exclusive, so equal edges mean neighbours: the row spans with Top 5,
    // Bottom 6 and Top 6, Bottom 7 meet at 6 and merge.
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

TRect Damage_Union(const TRect& a, const TRect& b) {
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

} // namespace

void DamageRecord::Add(const TRect& r) {
    if (IsRectEmpty(r)) return;
    if (IsRectEmpty(open_)) {
        open_ = r;
        return;
    }
    if (Damage_Touch(open_, r)) {
        open_ = Damage_Union(open_, r);
        return;
    }
    for (TRect& c : closed_) {
        if (!Damage_Touch(c, r)) continue;
        c = Damage_Union(c, r);
        // The grown rectangle becomes the open one, so the next write is tested against it first.
        // The former open rectangle takes its slot, which leaves the number of closed ones
        // unchanged.
        std::swap(c, open_);
        return;
    }
    closed_.push_back(open_);
    open_ = r;
    if (closed_.size() >= kMaxRects) {
        // Box() must run before closed_ is cleared, or the older rectangles would be lost.
        open_ = Box();
        closed_.clear();
    }
}

TRect DamageRecord::Box() const {
    TRect box = open_;
    for (const TRect& c : closed_) box = IsRectEmpty(box) ? c : Damage_Union(box, c);
    return box;
}

std::vector<TRect> DamageRecord::Rects() const {
    if (closed_.empty()) return IsRectEmpty(open_) ? std::vector<TRect>{} : std::vector<TRect>{open_};
    // Rectangles that grew separately may overlap by now; the union counts shared pixels once and
    // so yields disjoint rectangles.
    Region all(open_);
    for (const TRect& c : closed_) {
        Region sum;
        sum.Combine(all, Region(c), RGN_OR);
        all = sum;
    }
    return all.Rects();
}

std::vector<TRect> DamageRecord::Take() {
    std::vector<TRect> rects = Rects();
    Clear();
    return rects;
}

void DamageRecord::Clear() {
    open_ = {};
    closed_.clear();
}

} // namespace gdi
