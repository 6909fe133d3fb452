#pragma once
// The rules of the tick pane that need no window: which sub-mode kinds the
// pane offers for a symbol and a layout, which kind takes the sub-mode place,
// how a length is split between two children, and where each child, the tab
// strip and the title go in each of the five layouts.
//
// The tick pane (CTickPaneWnd) gathers the inputs from its settings record,
// its stock key and its children and applies the results; tests drive these
// functions directly with tables of cases.
#include "win32/afxwin.h"

#include <array>
#include <functional>
#include <vector>

namespace tickpane {

// Child kinds 1..57; kind 1 is the tick chart, 2 the quote table, 3 the
// time-and-sales list, 27 the quick-watch page, 50 the order queues, 51 to 54
// the exchange rankings (total orders, industry turnover, single and
// accumulated order cancellations), 55 the single bid/ask orders, 56 the
// extended quote table, 57 the ten best bid/ask levels.
inline constexpr int kKindCount = 57;
inline constexpr int kTickChartKind = 1;
inline constexpr int kQuoteTableKind = 2;
inline constexpr int kTradeListKind = 3;
inline constexpr int kQuickWatchKind = 27;
// The kind that needs the "BS" entry in the user's feature list.
inline constexpr int kFeatureBSKind = 44;
inline constexpr int kTabStripHeight = 18;
inline constexpr int kPositionCount = 8;

// The string id of a kind's tab text: 39050 + kind for kinds 1..49, 39099 -
// kind from kind 50 on (39049 for 50, 39048 for 51, ...).
UINT KindCaptionId(int kind);

// Parses a "TickMode" text ("1,2,3"): each comma-separated piece as a decimal
// number (atoi); kind 44 is dropped unless hasFeatureBS.
std::vector<UINT> ParseTickModeText(const char* text, bool hasFeatureBS);

// The default kind of a layout: 1 in layout 1, 2 in layouts 2 and 3, 3 in
// layouts 4 and 5.
int LayoutDefaultKind(int layout);

struct SubModeInput {
    std::vector<UINT> requested;   // the record's active rotation list
    bool hasMenuConfig = true;     // without it the text is not used at all
    CString tickModeText;          // the "TickMode" text for the symbol ("1,2,3" by default)
    bool hasFeatureBS = false;
    int layout = 4;                // the saved layout (the temporary one suspended)
    bool hasKey = false;
    bool symbolKnown = true;       // the symbol service knows the key's symbol
    bool restricted = false;       // type 16 on exchange 7 without real-time right for exchange 7
};

// Whether a kind has a child object that is available for the current symbol.
using KindAvailable = std::function<bool(int kind)>;

// The allowed sub-mode kinds, in tab order.
std::vector<UINT> BuildAllowedKinds(const SubModeInput& in, const KindAvailable& available);

// The kind that takes the sub-mode place for `kind` in `layout`: kind itself
// when allowed, else the first allowed kind or the layout's default; a
// restricted symbol never gets 3, 4, 7 or 30 (27 instead).
int ResolveSubMode(int kind, int layout, const std::vector<UINT>& allowed, bool restricted);

// The kind the sub-mode rotation shows after `current`: the next entry of
// `kinds` (wrapping); from a kind that is not listed, the entry after the
// last listed kind below it (after the first when none is below). 0 for an
// empty list.
int NextRotationKind(const std::vector<UINT>& kinds, int current);

// Where a length L is split between a first part of preferred extent A and a
// second of preferred extent B; secondExact tells that the second part got
// exactly B.
struct Split {
    int boundary = 0;
    bool secondExact = false;
};
Split SplitLength(int length, int first, int second);
// The variant of the right column of layout 4: when both preferred extents
// fit in half, the first part gets exactly its own.
Split SplitLengthFirstFits(int length, int first, int second);

// Measures the layouts combine (asked of the tick chart child's object).
struct LayoutMetrics {
    int titleHeight = 0;       // used when showTitle
    int groupBandHeight = 0;   // used when showGroupBand
    int quoteAreaHeight = 5;
    int sideColumnWidth = 0;
    int sideTableWidth = 0;
    int extraLinesHeight = 0;
    int textLineHeight = 0;    // the text font's line height (layout 4's gap)
};

struct LayoutInput {
    CRect client;
    int layout = 4;
    bool hasKey = true;
    bool showTitle = true;
    bool showGroupBand = false;   // ShowGroupInfo on and the symbol has groups
    bool tabStripUsed = false;    // ShowTab on, more than one tab, not full-screen bare
    int tabAlignType = 2;         // 1 top, 2 bottom of the sub-mode area
    LayoutMetrics metrics;
};

struct LayoutResult {
    std::array<CRect, 3> position{};   // rectangles of positions 0..2 (empty when unused)
    CRect tabStrip;                     // empty: the strip is hidden
    CRect title;                        // the title strip (empty when not shown)
    CRect groupBand;                    // empty: the band is hidden
};

LayoutResult ArrangeLayout(const LayoutInput& in);

// Whether a page address pattern asks for exactly a text and two numbers,
// in that order ("%s", then "%d" twice; "%%" is a plain percent sign): the
// only form the symbol's profile address may be formatted with.
bool IsProfileUrlPattern(const CString& pattern);

} // namespace tickpane
