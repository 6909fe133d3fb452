#pragma once
// The tick pane title's quote line: which of its five items find room.
//
// The items are given room in priority order price (48), change (78),
// volume (52), change in percent (79), time (47); the first that would reach
// past the right edge ends the measuring, so no item of lower priority shows
// even where it would fit. The kept items are drawn in display order time,
// price, change, change in percent, volume.

namespace tickpane {

inline constexpr int kTitleItemCount = 5;
inline constexpr int kTitleItemPriority[kTitleItemCount] = {48, 78, 52, 79, 47};
inline constexpr int kTitleItemOrder[kTitleItemCount] = {47, 48, 78, 79, 52};

// The number of items, counted in priority order, that fit from x to right;
// widths are given in priority order.
inline int FitTitleItems(const int (&widths)[kTitleItemCount], int x, int right) {
    int kept = 0;
    for (int w : widths) {
        if (x + w > right) break;
        x += w;
        ++kept;
    }
    return kept;
}

} // namespace tickpane
