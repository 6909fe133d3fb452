// Layout of the spread quote grid's header groups.
#include "panes/option/optionspreadgrid.h"

#include <algorithm>

namespace spreadgrid {

// Works out where the header of a column grid puts its title cells and group rectangles. The band
// height is computed first, because the caller stores it in the column boxes and hands it back to
// the group layout, which derives the height of one header row from it. The group layout then
// joins the shown columns of each group into one rectangle, and for kind 2 fits that rectangle to
// the group's minimum width. Widening changes the column boxes in place, so groups are taken in
// vector order and a later group starts from the positions that earlier ones left.
int HeaderBandHeight(int textHeight, const std::vector<CSpreadLayoutRecord>& groups, int headerRows) {
    int h = textHeight + 6;
    for (const CSpreadLayoutRecord& g : groups) h = std::max(h, g.minHeight);
    return h * headerRows;
}

namespace {

bool Valid(const std::vector<CSpreadColumnBox>& columns, int c) {
    return c >= 0 && c < static_cast<int>(columns.size());
}

// Widens the group's columns by minWidth - present width, moving the later
// columns right, then clips everything from the group on to the band.
void Widen(std::vector<CSpreadColumnBox>& columns, const CSpreadLayoutRecord& g, int extra, int clientRight) {
    const int n = static_cast<int>(g.columns.size());
    // Equal whole-pixel share for each column: 60 extra over 3 columns gives 20 each.
    const int step = n > 0 ? extra / n : 0;
    if (step < 1) return;
    int remaining = extra;
    for (int k = 0; k < n; ++k) {
        const int c = g.columns[static_cast<size_t>(k)];
        if (!Valid(columns, c)) continue;
        const int s = std::min(step, remaining);
        remaining -= s;
        columns[static_cast<size_t>(c)].rect.right += s;
        columns[static_cast<size_t>(c)].header.right += s;
        // Later columns of the group slide by this column's share: with shares of 20 the third
        // column grows by 20 and has moved by 40.
        for (int j = k + 1; j < n; ++j) {
            const int d = g.columns[static_cast<size_t>(j)];
            if (!Valid(columns, d)) continue;
            columns[static_cast<size_t>(d)].rect.OffsetRect(s, 0);
            columns[static_cast<size_t>(d)].header.OffsetRect(s, 0);
        }
    }
    const int first = g.columns.front(), last = g.columns.back();
    if (last >= 199) return;
    for (int c = last + 1; c < static_cast<int>(columns.size()); ++c) {
        columns[static_cast<size_t>(c)].rect.OffsetRect(extra, 0);
        columns[static_cast<size_t>(c)].header.OffsetRect(extra, 0);
    }
    for (int c = std::max(first, 0); c < static_cast<int>(columns.size()); ++c) {
        CSpreadColumnBox& box = columns[static_cast<size_t>(c)];
        // A column pushed wholly past the edge is hidden here, so groups laid out after this one
        // leave it out of their sums.
        if (box.rect.left >= clientRight || box.rect.right <= 0) {
            box.shown = false;
            continue;
        }
        box.rect.left = std::max<int>(box.rect.left, 0);
        box.rect.right = std::min<int>(box.rect.right, clientRight);
        box.header.left = std::max<int>(box.header.left, 0);
        box.header.right = std::min<int>(box.header.right, clientRight);
    }
}

}  // namespace

void LayoutHeaderGroups(std::vector<CSpreadColumnBox>& columns, std::vector<CSpreadLayoutRecord>& groups,
                        int clientRight, int bandHeight, int headerRows) {
    if (headerRows < 1) headerRows = 1;
    // A band of 44 with 2 rows gives (44 - 2 + 1) / 2 = 21.
    const int rowHeight = (bandHeight - headerRows + 1) / headerRows;
    for (CSpreadLayoutRecord& g : groups) {
        g.rect.SetRectEmpty();
        if (g.columns.empty() || !Valid(columns, g.columns.front())) continue;
        int width = 0, left = 0;
        bool first = true;
        for (int c : g.columns) {
            if (!Valid(columns, c) || !columns[static_cast<size_t>(c)].shown) continue;
            CSpreadColumnBox& box = columns[static_cast<size_t>(c)];
            // A group scrolled partly out of the grid starts at its first column on show.
            if (first) left = box.rect.left;
            first = false;
            width += box.rect.Width();
            // Puts the title in the lowest header row: bottom 44 less row height 21 gives top 23,
            // which leaves the space above to the captions.
            box.header.top = std::max<int>(0, box.header.bottom - rowHeight);
        }
        if (width <= 0) continue;
        CRect r(left, 0, left + width, 0);
        if (g.kind == 2) {
            // A group that runs past the right edge is cut there and not widened.
            const bool beyond = r.right > clientRight;
            if (beyond) r.right = std::max<int>(clientRight, r.left);
            if (r.Width() < g.minWidth) {
                if (!beyond) {
                    Widen(columns, g, g.minWidth - r.Width(), clientRight);
                    r.right = r.left + g.minWidth;
                }
            } else if (g.minWidth > 0) {
                // Only the group rectangle shrinks, centred over its columns: width 100 with
                // minimum 60 moves left by 20.
                r.left += (r.Width() - g.minWidth) / 2;
                r.right = r.left + g.minWidth;
            }
        }
        if (r.Width() <= 0) {
            g.rect.SetRectEmpty();
            continue;
        }
        r.top = std::max(0, rowHeight * g.headerRow);
        r.bottom = r.top + rowHeight;
        g.rect = r;
    }
}

}  // namespace spreadgrid
