/*
 * Works out, from plain values and without touching a window, which sub-modes a tick pane may show
 * and where its parts go. BuildAllowedKinds makes an ordered list of kinds, ResolveSubMode settles
 * on one of them, and NextRotationKind steps through a list. ArrangeLayout turns the client
 * rectangle and measured sizes into title, band, tab strip and up to three positions, with
 * SplitLength dividing the lengths. Nothing is remembered here between calls.
 */
#include "panes/tick/pane/tickpanerules.h"
#include "common/menu/menuconfig_text.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace tickpane {

// Keeps the order and any duplicates. An empty or unreadable piece becomes 0, so "3,,7" gives 3,
// 0, 7; BuildAllowedKinds drops the 0 later. Null or empty text gives an empty list.
std::vector<UINT> ParseTickModeText(const char* text, bool hasFeatureBS) {
    std::vector<UINT> kinds;
    if (!text || !*text) return kinds;
    const std::string all(text);
    size_t start = 0;
    for (;;) {
        const size_t comma = all.find(',', start);
        const std::string piece = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const int kind = std::atoi(piece.c_str());
        if (kind != kFeatureBSKind || hasFeatureBS) kinds.push_back(static_cast<UINT>(kind));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return kinds;
}

int LayoutDefaultKind(int layout) {
    if (layout == 1) return kTickChartKind;
    if (layout == 2 || layout == 3) return kQuoteTableKind;
    return kTradeListKind;
}

namespace {

void RemoveFirst(std::vector<UINT>& list, UINT kind) {
    auto it = std::find(list.begin(), list.end(), kind);
    if (it != list.end()) list.erase(it);
}

bool IsRestrictedKind(int kind) { return kind == 3 || kind == 4 || kind == 7 || kind == 30; }

} // namespace

// Ids rise from 39050 for kinds below 50 and fall from 39049 for the rest, so the two ranges do
// not meet: kind 3 gives 39053, kind 50 gives 39049 and kind 51 gives 39048.
UINT KindCaptionId(int kind) {
    return kind >= 50 ? 39099u - static_cast<UINT>(kind) : 39050u + static_cast<UINT>(kind);
}

// A request takes the place of the configured text; the two are not merged. The order matters,
// because ResolveSubMode falls back on the first entry.
std::vector<UINT> BuildAllowedKinds(const SubModeInput& in, const KindAvailable& available) {
    std::vector<UINT> allowed;
    auto offer = [&](UINT k) {
        if (k >= 1 && static_cast<int>(k) <= kKindCount && available(static_cast<int>(k))) allowed.push_back(k);
    };
    if (in.hasMenuConfig) {
        std::vector<UINT> candidate =
            in.requested.empty() ? ParseTickModeText(in.tickModeText, in.hasFeatureBS) : in.requested;
        if (in.layout == 2 || in.layout == 3) {
            RemoveFirst(candidate, kTickChartKind);
        } else if (in.layout == 4 || in.layout == 5) {
            RemoveFirst(candidate, kTickChartKind);
            RemoveFirst(candidate, kQuoteTableKind);
        }
        // Taking kinds out for the layout can empty the list: layout 2 with only kTickChartKind
        // requested ends up with kQuoteTableKind.
        if (candidate.empty()) candidate.push_back(static_cast<UINT>(LayoutDefaultKind(in.layout)));
        if (in.hasKey) {
            if (!in.symbolKnown) {
                // For an unknown symbol the candidates are ignored and only this kind is offered.
                offer(kQuickWatchKind);
            } else {
                for (UINT k : candidate)
                    if (!in.restricted || !IsRestrictedKind(static_cast<int>(k))) offer(k);
            }
        }
    }
    // Reached without a menu configuration or key, or when every candidate was turned down. The
    // list can still come back empty if the default kind is not available.
    if (allowed.empty()) {
        int kind = LayoutDefaultKind(in.layout);
        if (kind == kTradeListKind && in.restricted) kind = kQuickWatchKind;
        if (available(kind)) allowed.push_back(static_cast<UINT>(kind));
    }
    return allowed;
}

// Takes the wanted kind if it is allowed, else the first allowed one, else the layout's default. A
// kind of 0 or less means no wish.
int ResolveSubMode(int kind, int layout, const std::vector<UINT>& allowed, bool restricted) {
    int answer;
    if (kind > 0 && std::find(allowed.begin(), allowed.end(), static_cast<UINT>(kind)) != allowed.end())
        answer = kind;
    else if (!allowed.empty())
        answer = static_cast<int>(allowed.front());
    else
        answer = LayoutDefaultKind(layout);
    // Checked last so that it covers all three sources: a wanted 7 that is in the list still
    // becomes kQuickWatchKind when restricted.
    if (restricted && IsRestrictedKind(answer)) answer = kQuickWatchKind;
    return answer;
}

// Returns where the first part ends; secondExact says the second part gets exactly its size. For
// length 100, sizes 30 and 40 give 50, 70 and 20 give 70, and 20 and 70 give 30 with the flag set.
Split SplitLength(int length, int first, int second) {
    const int half = length / 2;
    if (first <= half && second <= half) return {half, false};
    if (length >= first + second) {
        if (first > half) return {first, false};
        return {length - second, true};
    }
    // Here the sizes do not fit together. If both exceed half they shrink in proportion: 80 and 60
    // in 100 give 80 * 100 / 140 = 57. The product is taken in long long so that it cannot
    // overflow int.
    if (first > half && second > half) {
        const long long scaled = static_cast<long long>(first) * length / (first + second);
        return {static_cast<int>(scaled), false};
    }
    // Only one part is over half, and the smaller one keeps its size: 90 and 30 in 100 give 70
    // with the flag set.
    if (first > half) return {length - second, true};
    return {first, false};
}

// Differs from SplitLength only when both parts fit in half: 30 and 40 in 100 give 30, not 50, so
// the spare length goes to the second part.
Split SplitLengthFirstFits(int length, int first, int second) {
    const int half = length / 2;
    if (first <= half && second <= half) return {first, false};
    return SplitLength(length, first, second);
}

namespace {

// Takes the title strip and the group band off the top of `area` (which spans
// the title's width) and returns the title.
CRect TakeTitleAndBand(const LayoutInput& in, CRect& area, LayoutResult& out) {
    CRect title;
    if (in.showTitle) {
        title = CRect(area.left, area.top, area.right, area.top + in.metrics.titleHeight);
        area.top = title.bottom;
    }
    // The band stands 4 below the top and leaves 2 under it, so a band height of 20 moves area.top
    // down by 26.
    if (in.showGroupBand) {
        out.groupBand = CRect(area.left + 2, area.top + 4, area.right - 2, area.top + 4 + in.metrics.groupBandHeight);
        area.top = out.groupBand.bottom + 2;
    }
    return title;
}

// Cuts the tab strip from the sub-mode area (top or bottom by the alignment).
void CutTabStrip(const LayoutInput& in, CRect& area, LayoutResult& out) {
    // An alignment other than 1 or 2 cuts nothing, even when the strip is in use.
    if (!in.tabStripUsed) return;
    if (in.tabAlignType == 1) {
        out.tabStrip = CRect(area.left, area.top, area.right, area.top + kTabStripHeight);
        area.top += kTabStripHeight;
    } else if (in.tabAlignType == 2) {
        out.tabStrip = CRect(area.left, area.bottom - kTabStripHeight, area.right, area.bottom);
        area.bottom -= kTabStripHeight;
    }
}

void Clamp(CRect& r) {
    if (r.bottom < r.top) r.bottom = r.top;
    if (r.right < r.left) r.right = r.left;
}

} // namespace

// Without a key the result stays as LayoutResult starts out, and so do the parts a layout does not
// use.
LayoutResult ArrangeLayout(const LayoutInput& in) {
    LayoutResult out;
    if (!in.hasKey) return out;
    const CRect client = in.client;
    const LayoutMetrics& m = in.metrics;
    switch (in.layout) {
    case 1: {
        CRect area = client;
        out.title = TakeTitleAndBand(in, area, out);
        CutTabStrip(in, area, out);
        out.position[0] = area;
        break;
    }
    case 2: {
        const int need = (in.showTitle ? m.titleHeight : 0) + (in.tabStripUsed ? kTabStripHeight : 0);
        // Too short for the title and tab strip: nothing is placed at all, not even the title.
        if (client.Height() < need) return out;
        CRect area = client;
        if (in.showTitle) {
            out.title = CRect(area.left, area.top, area.right, area.top + m.titleHeight);
            area.top = out.title.bottom;
        }
        // The split is measured from above the group band, so the band takes its height from the
        // first part only.
        const int below = area.top;
        const int length = area.Height();
        const Split split = SplitLength(length, length / 2, m.quoteAreaHeight);
        if (in.showGroupBand) {
            out.groupBand = CRect(area.left + 2, area.top + 4, area.right - 2, area.top + 4 + m.groupBandHeight);
            area.top = out.groupBand.bottom + 2;
        }
        CRect first(area.left, area.top, area.right, below + split.boundary);
        CRect second(area.left, first.bottom + 10, area.right, area.bottom);
        // The second part is set from the bottom with its full height, and the gap of 10 comes out
        // of the first.
        if (split.secondExact) {
            second.top = area.bottom - m.quoteAreaHeight;
            first.bottom = second.top - 10;
        }
        CutTabStrip(in, second, out);
        out.position[0] = first;
        out.position[1] = second;
        break;
    }
    case 3:
    case 4: {
        const int width = client.Width();
        const int side = in.layout == 3 ? m.sideColumnWidth : std::max(m.sideColumnWidth, m.sideTableWidth);
        const int middle = client.left + SplitLength(width, width / 2, side).boundary;
        CRect left(client.left, client.top, middle, client.bottom);
        out.title = TakeTitleAndBand(in, left, out);
        out.position[0] = left;
        CRect right(middle, client.top, client.right, client.bottom);
        if (in.layout == 3) {
            CutTabStrip(in, right, out);
            out.position[1] = right;
            break;
        }
        // The gap is two thirds of a text line, 12 for a height of 18. It is taken off before the
        // split, so the two parts share only what is left.
        const int gap = 2 * m.textLineHeight / 3;
        const int length = right.Height() - gap;
        const Split split = SplitLengthFirstFits(length, m.quoteAreaHeight, m.extraLinesHeight);
        CRect table(right.left, right.top, right.right, right.top + split.boundary);
        CRect sub(right.left, table.bottom + gap, right.right, right.bottom);
        if (split.secondExact) {
            sub.top = right.bottom - m.extraLinesHeight;
            table.bottom = sub.top - gap;
        }
        CutTabStrip(in, sub, out);
        out.position[1] = table;
        out.position[2] = sub;
        break;
    }
    case 5: {
        CRect area = client;
        out.title = TakeTitleAndBand(in, area, out);
        const int length = area.Height();
        const Split split =
            SplitLength(length, length / 2, std::max(m.quoteAreaHeight, m.extraLinesHeight));
        out.position[0] = CRect(area.left, area.top, area.right, area.top + split.boundary);
        // The two lower parts share this rectangle side by side, without a gap.
        const CRect lower(area.left, out.position[0].bottom, area.right, area.bottom);
        const Split across = SplitLength(lower.Width(), m.sideColumnWidth, m.sideTableWidth);
        out.position[1] = CRect(lower.left, lower.top, lower.left + across.boundary, lower.bottom);
        CRect sub(out.position[1].right, lower.top, lower.right, lower.bottom);
        CutTabStrip(in, sub, out);
        out.position[2] = sub;
        break;
    }
    default:
        break;
    }
    // A client too small for its parts can turn a rectangle inside out; such a one becomes empty
    // here.
    for (CRect& r : out.position) Clamp(r);
    return out;
}

// Gives the kind after current and wraps at the end: in {2, 5, 9}, 5 leads to 9 and 9 to 2. A
// current kind not in the list continues after the last smaller entry, so 6 also leads to 9. An
// empty list gives 0.
int NextRotationKind(const std::vector<UINT>& kinds, int current) {
    const int n = static_cast<int>(kinds.size());
    if (n == 0) return 0;
    int b = -1;
    for (int i = 0; i < n && b < 0; ++i)
        if (static_cast<int>(kinds[static_cast<size_t>(i)]) == current) b = i;
    if (b < 0) {
        b = 0;
        for (int i = 0; i < n; ++i)
            if (static_cast<int>(kinds[static_cast<size_t>(i)]) < current) b = i;
    }
    return static_cast<int>(kinds[static_cast<size_t>((b + 1) % n)]);
}

bool IsProfileUrlPattern(const CString& pattern) { return menutext::CountFormatCodes(pattern, "sdd") == 3; }

} // namespace tickpane
