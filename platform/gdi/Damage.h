// The damage record of a surface: which rectangles drawing has changed since the record was last taken. A
// top-level window's surface keeps one (Bitmap::TrackDamage), so that every write through any device context (in
// WM_PAINT or outside it: hover feedback, XOR lines, carets) reaches the screen: the window layer takes the record
// and tells the backend to present those rectangles.
//
// Writes arrive as row spans in surface coordinates. Neighbouring writes grow one open rectangle; a write away from
// it closes it and opens the next. The record stays small: past a limit its rectangles fold into their bounding box
// (presenting a few pixels more than needed is harmless, missing one is not).
#pragma once

#include "platform/gdi/Types.h"

#include <vector>

namespace gdi {

class DamageRecord {
public:
    // Pixels [x0, x1) of row y changed.
    void AddSpan(int y, int x0, int x1) {
        if (x1 > x0) Add(TRect{x0, y, x1, y + 1});
    }
    void Add(const TRect& r);

    bool IsEmpty() const { return closed_.empty() && IsRectEmpty(open_); }
    // The changed area as disjoint rectangles, top to bottom.
    std::vector<TRect> Rects() const;
    TRect Box() const;
    // Rects(), and the record starts empty again.
    std::vector<TRect> Take();
    void Clear();

    // Rectangles kept before they fold into one.
    static constexpr size_t kMaxRects = 64;

private:
    TRect open_;
    std::vector<TRect> closed_;
};

} // namespace gdi
