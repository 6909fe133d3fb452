/*
 * Turns the extra values carried by the bars into up to four indicator lines, driven by a table
 * with one row per id. Calculate looks up the row, fills the scratch columns m_col by the row's
 * form and ends in WritePoints, which copies them into m_values with the bars' dates. The naming,
 * drawing and formatting methods look up the same row, so much of an id's behaviour is changed
 * there, while a few ids are handled by number in the methods. The year forms also need the
 * owner's price series for the window.
 */
#include "chart/taindserver.h"

#include "chart/tadataseries.h"
#include "chart/taindvolume.h"
#include "chart/taobj.h"
#include "common/symbol/symbolinput.h"
#include "common/paint/texthelpers.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// How an id turns the extra values of its bars into lines.
enum class Form {
    Copy,        // the extra values of `src`, dated bars only
    NonZero,     // extra value src[0] where it is not 0.0
    Change,      // x(src[0]) and its change, the first change blank (1, 2)
    Change31,    // x0 and its change, the first change the value itself
    Scaled9,     // the mean of x0 and x1 and both, in percent
    Scaled28,    // x0 in percent
    Ratio11,     // x0 / x1 in percent
    PairDiff,    // x0, x1 and x0 - x1 (22, 26)
    PairDiff27,  // as PairDiff, no difference on bar 0
    WindowRatio, // window sum of x0 over window sum of x1 (24)
    WindowDiff,  // window sum of x0 less window sum of x1 (25)
    YearToDate5, // ids 5-8: the year's running total of x0 (index) or x1, beside x0
    YearToDate,  // ids 6-8 up to the window end
    YearToDate12,// x3 and x0 from the year start to the window end
    YearTotal23, // the year's running total of x0 - x1 to the window end
    Pair,        // the extra values src[0] and src[1] and their difference
    Compared37,  // close, open, high and low of another symbol (0.0: no value)
    DatedOnly,   // x0, x1 and x2 into the points of dated bars; the others left as aligned
};

// How the lines are named.
enum class Names { One, Listed, Numbered, YearToDate, WithPeriod, Caption, Code };

struct Row {
    int id;
    int kind;
    Form form;
    // Read by Copy, NonZero, Change and Pair. The other forms take fixed extra values, whatever
    // stands here.
    int src[3];          // extra value per line (-1: the line is 0.0)
    Names names;
    unsigned name[3];    // line names (One: name[0] for every line)
    int text;            // value text: 0 whole, 1 "%.2f", 2 "%.4f", 3 percent of a fraction, 4 as 3 with 0 no
                         // value, 5 whole lots (contracts)
};

constexpr int N = -1;

// The order is free, as RowOf scans the ids. An id without a row is no server id and Calculate
// refuses it, even if InspectNameId has a name for it, as for 45, 48, 54, 214 and 218.
const Row kRows[] = {
    {1, 15, Form::Change, {0, N, N}, Names::Listed, {44129, 41151, 0}, 0},
    {2, 15, Form::Change, {1, N, N}, Names::Listed, {44130, 41151, 0}, 0},
    {3, 1, Form::Copy, {2, N, N}, Names::One, {44131, 0, 0}, 1},
    {4, 1, Form::Copy, {3, N, N}, Names::One, {44132, 0, 0}, 0},
    {5, 15, Form::YearToDate5, {N, N, N}, Names::YearToDate, {44133, 0, 0}, 0},
    {6, 15, Form::YearToDate, {N, N, N}, Names::YearToDate, {44134, 0, 0}, 0},
    {7, 15, Form::YearToDate, {N, N, N}, Names::YearToDate, {44135, 0, 0}, 0},
    {8, 15, Form::YearToDate, {N, N, N}, Names::YearToDate, {44136, 0, 0}, 0},
    {9, 3, Form::Scaled9, {N, N, N}, Names::Numbered, {41144, 0, 0}, 1},
    {10, 6, Form::Copy, {0, 1, 2}, Names::Listed, {41156, 41157, 41158}, 0},
    {11, 10, Form::Ratio11, {N, N, N}, Names::One, {44139, 0, 0}, 1},
    {12, 15, Form::YearToDate12, {N, N, N}, Names::YearToDate, {44140, 0, 0}, 0},
    {13, 1, Form::Copy, {0, N, N}, Names::One, {44141, 0, 0}, 0},
    {22, 16, Form::PairDiff, {N, N, N}, Names::Listed, {41163, 41164, 41152}, 0},
    {23, 1, Form::YearTotal23, {N, N, N}, Names::One, {44151, 0, 0}, 0},
    {24, 1, Form::WindowRatio, {N, N, N}, Names::One, {44152, 0, 0}, 1},
    {25, 1, Form::WindowDiff, {N, N, N}, Names::One, {44153, 0, 0}, 0},
    {26, 16, Form::PairDiff, {N, N, N}, Names::Listed, {39247, 39248, 41152}, 0},
    {27, 14, Form::PairDiff27, {N, N, N}, Names::Listed, {40018, 40020, 41152}, 0},
    {28, 1, Form::Scaled28, {N, N, N}, Names::One, {44156, 0, 0}, 1},
    {29, 1, Form::Copy, {0, N, N}, Names::One, {44157, 0, 0}, 1},
    {30, 1, Form::Copy, {1, N, N}, Names::One, {44158, 0, 0}, 1},
    {31, 15, Form::Change31, {N, N, N}, Names::Listed, {44159, 41166, 0}, 0},
    {34, 1, Form::Copy, {0, N, N}, Names::One, {44162, 0, 0}, 1},
    {35, 1, Form::Copy, {1, N, N}, Names::One, {44163, 0, 0}, 1},
    {36, 1, Form::Copy, {0, N, N}, Names::One, {44164, 0, 0}, 1},
    {38, 1, Form::NonZero, {0, N, N}, Names::Code, {44166, 0, 0}, 1},
    {39, 1, Form::NonZero, {0, N, N}, Names::Code, {44167, 0, 0}, 1},
    {40, 1, Form::NonZero, {0, N, N}, Names::Code, {44168, 0, 0}, 1},
    {46, 1, Form::NonZero, {0, N, N}, Names::Code, {44225, 0, 0}, 1},
    {41, 1, Form::NonZero, {2, N, N}, Names::One, {44218, 0, 0}, 1},
    {42, 1, Form::NonZero, {2, N, N}, Names::One, {44219, 0, 0}, 1},
    {43, 1, Form::NonZero, {2, N, N}, Names::One, {44220, 0, 0}, 1},
    {37, 1, Form::Compared37, {N, N, N}, Names::Caption, {44165, 0, 0}, 1},
    {44, 1, Form::Copy, {0, N, N}, Names::One, {44222, 0, 0}, 1},
    {47, 3, Form::DatedOnly, {0, 1, 2}, Names::Listed, {43379, 43380, 43381}, 0},
    {49, 15, Form::Copy, {1, 0, N}, Names::Listed, {43383, 43384, 0}, 0},
    {50, 15, Form::Copy, {1, 0, N}, Names::Listed, {43385, 43386, 0}, 0},
    {51, 15, Form::Copy, {1, 0, N}, Names::Listed, {43387, 43388, 0}, 0},
    {52, 19, Form::Copy, {0, 1, 2}, Names::Listed, {43389, 43390, 43391}, 0},
    {53, 19, Form::Copy, {0, 1, 2}, Names::Listed, {43392, 43393, 43394}, 0},
    {201, 1, Form::Copy, {0, N, N}, Names::One, {44169, 0, 0}, 1},
    {202, 1, Form::Copy, {0, N, N}, Names::One, {44170, 0, 0}, 3},
    {203, 1, Form::Copy, {0, N, N}, Names::One, {44171, 0, 0}, 2},
    {204, 1, Form::Copy, {0, N, N}, Names::One, {44172, 0, 0}, 2},
    {205, 1, Form::Copy, {0, N, N}, Names::One, {44173, 0, 0}, 2},
    {206, 1, Form::Copy, {0, N, N}, Names::One, {44174, 0, 0}, 2},
    {207, 1, Form::Copy, {0, N, N}, Names::One, {44175, 0, 0}, 2},
    {208, 1, Form::Copy, {0, N, N}, Names::One, {44176, 0, 0}, 1},
    {209, 1, Form::Copy, {0, N, N}, Names::One, {44177, 0, 0}, 3},
    {210, 1, Form::Copy, {0, N, N}, Names::One, {44178, 0, 0}, 4},
    {211, 1, Form::Copy, {0, N, N}, Names::One, {44179, 0, 0}, 4},
    {212, 1, Form::Copy, {0, N, N}, Names::One, {44180, 0, 0}, 2},
    {213, 1, Form::Copy, {0, N, N}, Names::One, {44181, 0, 0}, 2},
    {215, 13, Form::Pair, {0, 1, N}, Names::Listed, {43370, 43371, 43372}, 0},
    {216, 13, Form::Pair, {0, 1, N}, Names::Listed, {43373, 43374, 43375}, 0},
    {217, 13, Form::Pair, {0, 1, N}, Names::Listed, {43376, 43377, 43378}, 0},
    {219, 13, Form::Pair, {0, 1, N}, Names::Listed, {44264, 44265, 44266}, 5},
    {220, 13, Form::Pair, {0, 1, N}, Names::Listed, {44267, 44268, 44269}, 5},
    {221, 13, Form::Pair, {0, 1, N}, Names::Listed, {44270, 44271, 44272}, 5},
    {222, 13, Form::Pair, {0, 1, N}, Names::Listed, {44273, 44274, 44275}, 5},
    {223, 13, Form::Pair, {0, 1, N}, Names::Listed, {44276, 44277, 44278}, 5},
    {224, 13, Form::Pair, {0, 1, N}, Names::Listed, {44279, 44280, 44281}, 5},
    {233, 13, Form::Pair, {2, 3, N}, Names::Listed, {44254, 44256, 43395}, 5},
    {234, 13, Form::Pair, {2, 3, N}, Names::Listed, {44255, 44257, 43396}, 5},
    {235, 13, Form::Pair, {0, 1, N}, Names::Listed, {44250, 44252, 43397}, 5},
    {236, 13, Form::Pair, {0, 1, N}, Names::Listed, {44251, 44253, 43398}, 5},
    {225, 1, Form::Copy, {0, N, N}, Names::One, {44250, 0, 0}, 5},
    {226, 1, Form::Copy, {1, N, N}, Names::One, {44252, 0, 0}, 5},
    {227, 1, Form::Copy, {0, N, N}, Names::One, {44251, 0, 0}, 5},
    {228, 1, Form::Copy, {1, N, N}, Names::One, {44253, 0, 0}, 5},
    {229, 1, Form::Copy, {2, N, N}, Names::One, {44254, 0, 0}, 5},
    {230, 1, Form::Copy, {3, N, N}, Names::One, {44256, 0, 0}, 5},
    {231, 1, Form::Copy, {2, N, N}, Names::One, {44255, 0, 0}, 5},
    {232, 1, Form::Copy, {3, N, N}, Names::One, {44257, 0, 0}, 5},
};

// Answers a pointer into the constant table, or null for an unknown id, which the callers have to
// test.
const Row* RowOf(int id) {
    for (const Row& r : kRows)
        if (r.id == id) return &r;
    return nullptr;
}

// A weaker test than TAIsValidDate: it just asks for a date other than 0. The forms in Calculate
// differ in which of the two they use.
bool Dated(const TAKData& b) { return b.date != 0; }

// Ids 1 and 2 blank their first change; 22 reports 420 bars as its period.
TAIndicatorParam Prepared(TAIndicatorParam p) {
    // The option values (201-213) and the positions (215-236) read one
    // bar: a period stored in the settings does not apply to them.
    const bool oneBar = (p.id >= 201 && p.id <= 213) || (p.id >= 215 && p.id <= 236 && p.id != 218);
    // For ids 1 and 2 the 1 written here is also the number of changes that Calculate blanks at
    // the first dated bar. The list may arrive empty, so an entry is made before it is written.
    if (p.id == 1 || p.id == 2 || p.id == 22 || oneBar) {
        if (p.params.empty()) p.params.push_back(0);
        p.params[0] = p.id == 22 ? 420 : 1;
    }
    return p;
}

} // namespace

bool CTAIndServer::IsServerId(int id) { return RowOf(id) != nullptr; }

// The parameters are adjusted before the base class takes them, so a stored period does not get
// past Prepared.
CTAIndServer::CTAIndServer(const TAIndicatorParam& param, CTAObj* owner) : CTAIndicator(Prepared(param), owner) {}

// Index of the first bar of the year in view, where the running totals begin. The year comes from
// the first valid date at or after the window's start, not from the newest bar, so scrolling to
// another year moves the start. Answers 0, the first bar, when no year can be found.
int CTAIndServer::GetYearStartIndex(const std::vector<TAKData>& bars, int count) const {
    auto price = m_pOwner ? m_pOwner->GetPriceSeries() : nullptr;
    count = std::min(count, static_cast<int>(bars.size()));
    const int ref = price ? price->GetWindowStart() : 0;
    if (count <= 0 || ref < 0 || ref >= count) return 0;
    int year = 0;
    for (int i = ref; i < count && year == 0; ++i)
        if (TAIsValidDate(bars[static_cast<size_t>(i)].date)) year = bars[static_cast<size_t>(i)].date / 10000;
    if (year == 0) return 0;
    // Dates are whole numbers of the form yyyymmdd: 20240315 / 10000 is 2024, and January 1st of
    // it is 20240101. If that day has no bar, the next dated bar serves.
    const int jan1 = year * 10000 + 101;
    // The search runs from the oldest bar, as the year may begin before the window.
    for (int i = 0; i < count; ++i)
        if (TAIsValidDate(bars[static_cast<size_t>(i)].date) && bars[static_cast<size_t>(i)].date >= jan1) return i;
    return 0;
}

// Copies the three scratch columns over the values of the points, then sets their dates. The m_col
// vectors must hold count entries and the columns of m_values must have room for as many, since
// std::copy checks neither.
void CTAIndServer::WritePoints(const std::vector<TAKData>& bars, int count, bool datedOnly) {
    m_values.EnsureSlots(3);
    for (unsigned k = 0; k < 3; ++k) {
        double* out = m_values.Column(k);
        const double* in = m_col[k].data();
        std::copy(in, in + count, out);
    }
    // A point takes its bar's date and no time of day (a server record is
    // one per day); the dated-only reading leaves undated points as aligned.
    for (int i = 0; i < count && i < GetPointCount(); ++i) {
        const TAKData& b = bars[static_cast<size_t>(i)];
        if (!datedOnly || Dated(b)) m_values.SetDateTime(static_cast<size_t>(i), b.date, 0);
    }
}

// Single ids come from the switch, runs of ids from an offset: 7 gives 44135, 203 gives 44171, 220
// gives 44245 and 234 gives 44259. The answer 0 means that there is no name.
unsigned CTAIndServer::InspectNameId(int id) {
    // Margin to code series (1-40) are named 44129 on by id.
    if (id >= 1 && id <= 40) return 44128u + static_cast<unsigned>(id);
    switch (id) {
    case 41: return 44218;
    case 42: return 44219;
    case 43: return 44220;
    case 44: return 44222;
    case 45: return 44223;
    case 46: return 44225;
    case 54: return 63724;
    case 214: return 44232;
    case 215: return 44233;
    case 216: return 44234;
    case 217: return 44235;
    case 218: return 44243;
    default: break;
    }
    if (id >= 47 && id <= 53) return 44236u + static_cast<unsigned>(id - 47);
    if (id >= 201 && id <= 213) return 44169u + static_cast<unsigned>(id - 201);
    if (id >= 219 && id <= 224) return 44244u + static_cast<unsigned>(id - 219);
    if (id >= 233 && id <= 236) return 44258u + static_cast<unsigned>(id - 233);
    // 225-232: the name of the value shown.
    if (const Row* row = RowOf(id)) return row->name[0];
    return 0;
}

// Takes the base class and goes by the id alone, so it can serve other indicator classes too.
int CTAIndServer::WriteInspectEntryOf(const CTAIndicator& ind, CString** cursor) {
    return WriteInspectEntry(ind, cursor, TAResText(InspectNameId(ind.GetId())));
}

// Fills m_col by the row's form and hands it to WritePoints. An unknown id, no bars, or a needed
// but absent price series answers FALSE with the points untouched. A missing value makes a gap,
// which is how forms such as Copy and Pair treat undated bars.
BOOL CTAIndServer::Calculate(CStockKey*, const std::vector<TAKData>* bars, int barCount, int, int) {
    const Row* row = RowOf(GetId());
    if (!row || !bars || bars->empty()) return FALSE;
    const int n = std::min(barCount, static_cast<int>(bars->size()));
    if (n <= 0) return FALSE;
    const std::vector<TAKData>& b = *bars;
    const size_t un = static_cast<size_t>(n);
    // Lines that a form does not fill stay at 0.0, which is a value and not a gap; forms that want
    // a gap there have to write kTAMissing themselves.
    for (auto& c : m_col) c.assign(un, 0.0);
    std::vector<double>& L0 = m_col[0];
    std::vector<double>& L1 = m_col[1];
    std::vector<double>& L2 = m_col[2];

    auto price = m_pOwner ? m_pOwner->GetPriceSeries() : nullptr;
    const bool needsWindow = row->form == Form::YearToDate5 || row->form == Form::YearToDate ||
                             row->form == Form::YearToDate12 || row->form == Form::YearTotal23;
    // The year forms find their start and end through the window, so they cannot run without the
    // price series.
    if (needsWindow && !price) return FALSE;
    // One past the last visible bar, held within the bars present.
    const int end = price ? std::clamp(price->GetVisibleEnd(), 0, n) : n;

    switch (row->form) {
    case Form::Copy:
        if (GetId() >= 225) {
            // One of the four values; the other lines stay empty.
            std::fill(L1.begin(), L1.end(), kTAMissing);
            std::fill(L2.begin(), L2.end(), kTAMissing);
        }
        for (size_t i = 0; i < un; ++i)
            for (int k = 0; k < 3; ++k)
                if (row->src[k] >= 0)
                    m_col[k][i] = Dated(b[i]) ? b[i].GetExtra(static_cast<unsigned>(row->src[k])) : kTAMissing;
        break;
    case Form::NonZero:
        for (size_t i = 0; i < un; ++i) {
            // For these ids an extra value of 0.0 means that there is none, so it becomes a gap
            // instead of pulling the line down to zero.
            const double x = b[i].GetExtra(static_cast<unsigned>(row->src[0]));
            L0[i] = Dated(b[i]) && x != 0.0 ? x : kTAMissing;
        }
        break;
    case Form::Change: {
        // The first dated bar is remembered for the blanking after the loop. This matters when bar
        // 0 is dated: the loop gives it no change, and it would show 0.0. Values 100, 130, 120
        // give the changes missing, 30 and -10.
        int firstDated = -1;
        for (size_t i = 0; i < un; ++i) {
            if (!Dated(b[i])) {
                L0[i] = L1[i] = kTAMissing;
                continue;
            }
            if (firstDated < 0) firstDated = static_cast<int>(i);
            L0[i] = b[i].GetExtra(static_cast<unsigned>(row->src[0]));
            // A change needs both neighbours, so the bar after an undated one has none either.
            if (i > 0) L1[i] = L0[i - 1] != kTAMissing && L0[i] != kTAMissing ? L0[i] - L0[i - 1] : kTAMissing;
        }
        // The first dated bar has no change to show.
        for (int j = 0; firstDated >= 0 && j < GetParam(0) && firstDated + j < n; ++j)
            L1[static_cast<size_t>(firstDated + j)] = kTAMissing;
        break;
    }
    case Form::Change31:
        for (size_t i = 0; i < un; ++i) {
            if (!Dated(b[i])) {
                L0[i] = L1[i] = kTAMissing;
                continue;
            }
            L0[i] = b[i].GetExtra(0);
            // Bar 0 has nothing before it and shows its own value as its change: values 100 and
            // 130 give the changes 100 and 30.
            if (i == 0) L1[i] = L0[i];
            else if (L0[i - 1] != kTAMissing && L0[i] != kTAMissing) L1[i] = L0[i] - L0[i - 1];
        }
        break;
    case Form::Scaled9:
        for (size_t i = 0; i < un; ++i) {
            if (!Dated(b[i])) {
                L0[i] = L1[i] = L2[i] = kTAMissing;
                continue;
            }
            const double x0 = b[i].GetExtra(0), x1 = b[i].GetExtra(1);
            // The factor 50 takes the mean and turns it into percent in one step: 0.6 and 0.2 give
            // 40, then 60 and 20 for the two parts.
            L0[i] = (x1 + x0) * 50.0;
            L1[i] = x0 * 100.0;
            L2[i] = x1 * 100.0;
        }
        break;
    case Form::Scaled28:
        for (size_t i = 0; i < un; ++i) L0[i] = Dated(b[i]) ? b[i].GetExtra(0) * 100.0 : kTAMissing;
        break;
    case Form::Ratio11:
        for (size_t i = 0; i < un; ++i) {
            const double x0 = b[i].GetExtra(0), x1 = b[i].GetExtra(1);
            // Both values have to be present and other than 0, which also rules out a division by
            // 0. 30 over 120 gives 25.
            L0[i] = x0 != 0.0 && x1 != 0.0 && x0 != kTAMissing && x1 != kTAMissing ? x0 / x1 * 100.0 : kTAMissing;
        }
        break;
    case Form::PairDiff:
    case Form::PairDiff27:
        for (size_t i = 0; i < un; ++i) {
            if (!Dated(b[i])) {
                L0[i] = L1[i] = L2[i] = kTAMissing;
                continue;
            }
            L0[i] = b[i].GetExtra(0);
            L1[i] = b[i].GetExtra(1);
            // Bar 0 of id 27 shows a difference of 0.0, whatever its two values are.
            L2[i] = row->form == Form::PairDiff27 && i == 0 ? 0.0 : L0[i] - L1[i];
        }
        break;
    case Form::WindowRatio:
    case Form::WindowDiff: {
        // Parameter 0 is the window length, so there is nothing to compute from an empty list.
        if (m_param.params.empty()) return FALSE;
        const int w = GetParam(0);
        // Running window sums: each bar adds its values and drops those of
        // the bar leaving the window.
        double a = 0.0, c = 0.0;
        int firstDated = -1;
        for (int i = 0; i < n; ++i) {
            const TAKData& bar = b[static_cast<size_t>(i)];
            // Undated bars are added too, so that what leaves the window later matches what went
            // in. A length of 0 or less leaves both sums at 0.0.
            if (w > 0) {
                a += bar.GetExtra(0);
                c += bar.GetExtra(1);
                // With w = 3, bar 3 adds its own values and drops those of bar 0.
                if (i >= w) {
                    a -= b[static_cast<size_t>(i - w)].GetExtra(0);
                    c -= b[static_cast<size_t>(i - w)].GetExtra(1);
                }
            }
            double& r = L0[static_cast<size_t>(i)];
            if (Dated(bar) && firstDated < 0) firstDated = i;
            // Before w bars have passed, the sum covers less than a full window and is not shown:
            // with w = 3, bars 0 and 1 are missing.
            if (!Dated(bar) || i < w - 1) {
                r = kTAMissing;
                continue;
            }
            if (row->form == Form::WindowDiff) r = a - c;
            else r = c != 0.0 ? a / c : kTAMissing;   // no ratio over an empty divisor
        }
        // Windows that reach back before the first dated bar are blanked as well. With w = 3 and
        // the first date at bar 4, bars 4 and 5 go missing and bar 6 is the first that can show a
        // value.
        for (int j = 0; firstDated >= 0 && firstDated + j < n && j < w - 1; ++j)
            L0[static_cast<size_t>(firstDated + j)] = kTAMissing;
        break;
    }
    case Form::Compared37: {
        // WritePoints carries three columns, so the fourth line is written straight into m_values.
        // Its pointer is taken after EnsureSlots has provided the fourth column.
        m_values.EnsureSlots(4);
        double* l3 = m_values.Column(3);
        for (size_t i = 0; i < un; ++i) {
            double v[4];
            for (unsigned k = 0; k < 4; ++k) {
                const double x = b[i].GetExtra(k);
                v[k] = Dated(b[i]) && x != 0.0 ? x : kTAMissing;
            }
            L0[i] = v[0];
            L1[i] = v[1];
            L2[i] = v[2];
            l3[i] = v[3];
        }
        break;
    }
    case Form::DatedOnly:
        // Undated bars keep what the alignment put in their points.
        for (size_t i = 0; i < un; ++i) {
            if (Dated(b[i])) {
                for (unsigned k = 0; k < 3; ++k) m_col[k][i] = b[i].GetExtra(k);
                continue;
            }
            // WritePoints overwrites whole columns, so the present value of an undated bar is read
            // back here and later written again unchanged.
            for (unsigned k = 0; k < 3; ++k) m_col[k][i] = GetValue(static_cast<int>(i), static_cast<int>(k));
        }
        break;
    case Form::Pair:
        for (size_t i = 0; i < un; ++i) {
            const bool dated = Dated(b[i]);
            L0[i] = dated ? b[i].GetExtra(static_cast<unsigned>(row->src[0])) : kTAMissing;
            L1[i] = dated ? b[i].GetExtra(static_cast<unsigned>(row->src[1])) : kTAMissing;
            // The difference is missing as soon as one side is, since the marker is a number and
            // would otherwise be subtracted like one.
            L2[i] = L0[i] != kTAMissing && L1[i] != kTAMissing ? L0[i] - L1[i] : kTAMissing;
        }
        break;
    case Form::YearToDate5:
    case Form::YearToDate:
    case Form::YearToDate12:
    case Form::YearTotal23: {
        // The loop over the year does not visit the bars before its start or past its end, so they
        // are set to missing beforehand.
        std::fill(L0.begin(), L0.end(), kTAMissing);
        std::fill(L1.begin(), L1.end(), kTAMissing);
        const bool accumulate = m_param.symbolType == 2;
        if ((row->form == Form::YearToDate5 || row->form == Form::YearToDate) && !accumulate) {
            for (size_t i = 0; i < un; ++i) {
                const bool counts = row->form == Form::YearToDate5 ? TAIsValidDate(b[i].date) : Dated(b[i]);
                if (!counts) continue;
                L0[i] = b[i].GetExtra(1);
                L1[i] = b[i].GetExtra(0);
            }
            // This leaves the outer switch, so the totals below are skipped but WritePoints still
            // runs.
            break;
        }
        const int s = GetYearStartIndex(b, n);
        // Id 5 goes on to the newest bar; the others stop at the last visible one, so their lines
        // end with the window.
        const int e = row->form == Form::YearToDate5 ? n : end;
        // Bars that do not count leave the total as it is. Extra values 5, 7 and -2 give the
        // totals 5, 12 and 10.
        double total = 0.0;
        bool started = false;
        for (int i = s; i < e; ++i) {
            const TAKData& bar = b[static_cast<size_t>(i)];
            const bool counts = row->form == Form::YearToDate5 ? TAIsValidDate(bar.date) : Dated(bar);
            if (!counts) continue;
            const size_t u = static_cast<size_t>(i);
            switch (row->form) {
            case Form::YearToDate12:
                // Id 12 adds nothing up: it shows two extra values as they are and shares just the
                // range of bars with the totals.
                L0[u] = bar.GetExtra(3);
                L1[u] = bar.GetExtra(0);
                break;
            case Form::YearTotal23:
                // The bar's two values enter as their difference: 8 and 3, then 2 and 6, give the
                // totals 5 and 1.
                total = (started ? total : 0.0) + bar.GetExtra(0) - bar.GetExtra(1);
                L0[u] = total;
                break;
            default:
                total = (started ? total : 0.0) + bar.GetExtra(0);
                L0[u] = total;
                L1[u] = bar.GetExtra(0);
                break;
            }
            started = true;
        }
        // This form shows one line, so the other two are made gaps.
        if (row->form == Form::YearTotal23) std::fill(L2.begin(), L2.end(), kTAMissing);
        if (row->form == Form::YearTotal23) std::fill(L1.begin(), L1.end(), kTAMissing);
        break;
    }
    }
    WritePoints(b, n, row->form == Form::DatedOnly);
    return TRUE;
}

// Ids 6, 7, 8 and 12 report a year of daily bars. Id 5 does so for symbol type 2, where Calculate
// builds a running total, and otherwise reads each bar by itself and reports 1.
int CTAIndServer::GetPeriod() const {
    switch (GetId()) {
    case 5: return m_param.symbolType == 2 ? 365 : 1;
    case 6: case 7: case 8: case 12: return 365;
    case 23: return 500;
    default: return CTAIndicator::GetPeriod();
    }
}

CString CTAIndServer::GetLineName(int line) const {
    const Row* row = RowOf(GetId());
    if (!row || line < 0) return CString();
    switch (row->names) {
    case Names::One: return TAResText(row->name[0]);
    case Names::Numbered: return TAResText(row->name[0] + static_cast<unsigned>(line));
    case Names::Listed: {
        const int count = row->name[2] ? 3 : 2;
        return line < count ? TAResText(row->name[line]) : CString();
    }
    case Names::WithPeriod: {
        if (line > 1) return CString();
        if (line == 0) return TAResText(row->name[0]);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%d", TAResText(row->name[1]).GetString(), GetParam(0));
        return CString(buf);
    }
    case Names::Caption: {
        // The compared symbol (the text before the first comma) by name and
        // code; as candles each line names its price after it.
        const CString text = GetParamText();
        const int comma = text.Find(',');
        // A parameter text of AB,1 gives the symbol AB; without a comma the symbol is empty.
        const CString id = comma >= 0 ? text.Left(comma) : CString();
        return GetSymbolCaption(id, CString(), TRUE, FALSE);
    }
    case Names::Code: {
        // The code's name in the stock library's info table of type 8.
        CString name;
        // The whole parameter text is the code here, with no comma to split at.
        GetInfoNameByCode(&name, GetParamText(), 8);
        return name;
    }
    case Names::YearToDate:
        if (line == 0) return TAResText(row->name[0]) + TAResText(m_param.symbolType == 2 ? 41155 : 41153);
        if (line == 1) return TAResText(41154);
        return CString();
    }
    return CString();
}

CString CTAIndServer::GetShortLineName(int line) const {
    const Row* row = RowOf(GetId());
    if (!row || row->names != Names::YearToDate) return GetLineName(line);
    if (line == 0) return TAResText(m_param.symbolType == 2 ? 41155 : 41153);
    if (line == 1) return TAResText(41154);
    return CString();
}

int CTAIndServer::GetDrawKind() const {
    // Id 37 picks its kind by parameter 0: a 2 gives kind 20, anything else kind 1. The kind in
    // its row is not read.
    if (GetId() == 37) return GetParam(0) == 2 ? 20 : 1;
    const Row* row = RowOf(GetId());
    return row ? row->kind : 0;
}

COLORREF CTAIndServer::GetLineColor(int line) const {
    // These two ids have a fixed colour for each of their three lines; other ids keep the base
    // class's choice.
    if (GetId() == 22 || GetId() == 26) {
        switch (line) {
        case 0: return GetColor(265);
        case 1: return GetColor(266);
        case 2: return GetColor(264);
        default: return GetColor(21);
        }
    }
    return CTAIndicator::GetLineColor(line);
}

int CTAIndServer::AllowsScaleBelowZero(CStockAttr*) const { return GetId() == 36 ? 1 : 0; }

CString CTAIndServer::FormatValue(double v, int line, int) const {
    // This test comes first, as the missing marker is itself a number and would be printed as one.
    if (!IsValidValue(v, line)) return TAResText(41169);
    const Row* row = RowOf(GetId());
    const int text = row ? row->text : 0;
    // Text kind 4 also treats 0.0 as no value, although it has passed the test above.
    if (text == 4 && v == 0.0) return TAResText(41169);
    char buf[64];
    switch (text) {
    case 1: std::snprintf(buf, sizeof buf, "%.2f", v); break;
    case 2: std::snprintf(buf, sizeof buf, "%.4f", v); break;
    // The value is stored as a fraction: 0.1234 prints as 12.34, with its unit left to
    // GetUnitText. Kind 5 has no case of its own and prints whole, like kind 0.
    case 3: case 4: std::snprintf(buf, sizeof buf, "%.2f", v * 100.0); break;
    default: std::snprintf(buf, sizeof buf, "%.0f", v); break;
    }
    return CString(buf);
}

CString CTAIndServer::GetUnitText(int line) const {
    const Row* row = RowOf(GetId());
    // Kinds 3 and 4 share a unit, since FormatValue multiplies both by 100. A new text kind needs
    // a look at both methods.
    if (row && (row->text == 3 || row->text == 4)) return TAResText(41063);
    if (row && row->text == 5) return TAResText(41061);
    return CTAIndicator::GetUnitText(line);
}

