// The report colour table: for each group of colour ids the runs of ids that
// share one light and one dark colour. An id of a group that no run names is
// red in both sets; an id outside every group is the colour of id 1.
#include "trade/acct/acctcolors.h"

#include <algorithm>
#include <array>

namespace {

// Answers a colour id and a light or dark flag with one colour from constant tables. IsGroupedId
// first separates ids that belong to a report from the gaps between the groups, then LookupColor
// finds the run holding the id by binary search. That search relies on kRuns staying sorted, so a
// new run has to go in at its place by id. Group ranges and runs are kept apart, so a new id needs
// an entry in both tables.
struct ColorRun {
    // Both ends are inclusive: {21, 23} covers 21, 22 and 23, and a run for a single id repeats
    // it, as in {7, 7}.
    short first;
    short last;
    // Returned when LookupColor is called with dark false; the next field answers for dark true.
    COLORREF light;
    COLORREF dark;
};

// Inclusive at both ends like ColorRun, but without colours: it only says which ids belong to a
// report.
struct IdRange {
    short first;
    short last;
};

// Besides its many runs, this is the answer LookupColor gives when a grouped id is found in no
// run.
constexpr COLORREF kRed = RGB(255, 0, 0);
// Black and white are both the run of id 1 and the fixed answer for ids outside the groups. They
// are written separately, so a new colour for id 1 has to be repeated in LookupColor to keep the
// two equal.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The ranges of the groups, in id order.
constexpr std::array<IdRange, 12> kGroups{{{1, 4},
                                           {7, 41},
                                           {44, 62},
                                           {65, 98},
                                           {101, 112},
                                           {115, 126},
                                           {129, 147},
                                           {150, 166},
                                           {169, 202},
                                           {205, 226},
                                           {229, 253},
                                           {256, 270}}};

// Colours that recur across the groups.
constexpr COLORREF kCyanL = RGB(62, 188, 239), kCyanD = RGB(0, 254, 255);
// Constants without an L or D ending may stand on either side of a run. Blue is on both sides at
// id 207, but is paired with kPink at id 9 and with kCyanD at id 12.
constexpr COLORREF kBlue = RGB(0, 0, 255), kPink = RGB(255, 162, 252);
// Two light line colours share one dark colour: ids 15 and 16 differ in the light set and look the
// same in the dark one.
constexpr COLORREF kLine1L = RGB(235, 235, 235), kLine2L = RGB(195, 217, 231), kLineD = RGB(54, 54, 54);
// Serves both sets: it is the light colour of id 17 and the dark colour of ids 19 and 20. Changing
// it for one set changes the other too.
constexpr COLORREF kDim = RGB(36, 36, 36);
constexpr COLORREF kGridL = RGB(194, 194, 194), kGridD = RGB(85, 85, 85);
// Used only as a light colour, with kDim as its dark partner. Id 20 pairs them, next to kWhite and
// kDim for id 19, so the two row backgrounds alternate in the light set and are equal in the dark
// set.
constexpr COLORREF kBackL = RGB(241, 242, 242);
// Ids 196 and 197 part this pair and cross it with red: 196 is green in the light set and red in
// the dark one, 197 the other way round.
constexpr COLORREF kGreenL = RGB(0, 140, 0), kGreenD = RGB(0, 196, 0);
// These two occur only together, magenta for the light set and orange for the dark set.
constexpr COLORREF kMagentaL = RGB(255, 0, 255), kOrangeD = RGB(247, 142, 28);
// kSkyD has the same value as kCyanL, yet they are separate constants on opposite sides of a run.
// Id 144 is the one place where kSkyL has another dark partner, a literal that differs from kCyanD
// by one step of green.
constexpr COLORREF kSkyL = RGB(0, 144, 213), kSkyD = RGB(62, 188, 239);
// Used by ids 34 and 195 only, both with kPink as the dark colour. Id 34 colours the state cell of
// a pending order in CMatchSortRec.
constexpr COLORREF kTealL = RGB(61, 183, 180);
// Often the same in both sets, as at id 104, but paired with kPink at ids 129, 150, 166 and 169.
constexpr COLORREF kRoyal = RGB(51, 102, 255);

// Runs sorted by their first id; runs never overlap.
constexpr ColorRun kRuns[] = {
    // every report
    {1, 1, kBlack, kWhite},
    {2, 2, kBackL, kDim},
    {3, 3, kRed, kRed},
    {4, 4, RGB(0, 192, 0), RGB(0, 192, 0)},
    // stock fills by order
    {7, 7, kRed, kRed},
    {8, 8, kCyanL, kCyanD},
    {9, 9, kBlue, kPink},
    {10, 10, kCyanL, kCyanD},
    {11, 11, kRed, kPink},
    {12, 12, kBlue, kCyanD},
    {13, 13, kRed, kPink},
    {14, 14, kBlue, kCyanD},
    {15, 15, kLine1L, kLineD},
    {16, 16, kLine2L, kLineD},
    {17, 17, kDim, kWhite},
    {18, 18, kGridL, kGridD},
    {19, 19, kWhite, kDim},
    {20, 20, kBackL, kDim},
    {21, 23, kGreenL, kGreenD},
    {24, 24, kMagentaL, kOrangeD},
    {25, 25, kGreenL, kGreenD},
    {26, 26, kRed, kRed},
    {27, 27, kSkyL, kSkyD},
    {28, 28, kRed, kRed},
    {29, 29, kMagentaL, kOrangeD},
    {30, 30, kGreenL, kGreenD},
    {31, 31, kRed, kRed},
    {32, 32, kSkyL, kSkyD},
    {33, 33, kGreenL, kGreenD},
    {34, 34, kTealL, kPink},
    {35, 36, kRed, kRed},
    {37, 37, kGreenL, kGreenD},
    {38, 38, kSkyL, kSkyD},
    {39, 39, kRed, kRed},
    {40, 40, kDim, kWhite},
    {41, 41, kGreenL, kGreenD},
    // stock fill query
    {44, 44, kRed, kRed},
    {45, 45, kCyanL, kCyanD},
    {46, 46, kBlue, kPink},
    {47, 47, kCyanL, kCyanD},
    {48, 48, kRed, kPink},
    {49, 49, kBlue, kCyanD},
    {50, 50, kRed, kPink},
    {51, 51, kBlue, kCyanD},
    {52, 52, kLine1L, kLineD},
    {53, 53, kLine2L, kLineD},
    {54, 54, kDim, kWhite},
    {55, 55, kGridL, kGridD},
    {56, 56, kWhite, kDim},
    {57, 57, kBackL, kDim},
    {58, 58, kRed, kRed},
    {59, 59, kSkyL, kSkyD},
    {60, 60, kRed, kRed},
    {61, 61, kDim, kWhite},
    {62, 62, kGreenL, kGreenD},
    // merged stock fills
    {65, 65, kRed, kRed},
    {66, 66, kCyanL, kCyanD},
    {67, 67, kBlue, kPink},
    {68, 68, kCyanL, kCyanD},
    {69, 69, kRed, kPink},
    {70, 70, kBlue, kCyanD},
    {71, 71, kRed, kPink},
    {72, 72, kBlue, kCyanD},
    {73, 73, kLine1L, kLineD},
    {74, 74, kLine2L, kLineD},
    {75, 75, kDim, kWhite},
    {76, 76, kGridL, kGridD},
    {77, 77, kWhite, kDim},
    {78, 78, kBackL, kDim},
    {79, 80, kGreenL, kGreenD},
    {81, 81, kMagentaL, kOrangeD},
    {82, 82, kGreenL, kGreenD},
    {83, 83, kRed, kRed},
    {84, 84, kSkyL, kSkyD},
    {85, 85, kGreenL, kGreenD},
    {86, 86, kMagentaL, kOrangeD},
    {87, 87, kGreenL, kGreenD},
    {88, 88, kRed, kRed},
    {89, 89, kSkyL, kSkyD},
    {90, 90, kGreenL, kGreenD},
    {91, 91, kSkyL, kSkyD},
    {92, 92, kRed, kRed},
    {93, 93, kGreenL, kGreenD},
    {94, 94, kRed, kRed},
    {95, 95, kGreenL, kGreenD},
    {96, 96, kRed, kRed},
    {97, 98, kGreenL, kGreenD},
    // stock fill window grids
    {101, 102, kGreenL, kGreenD},
    {103, 103, kRed, kRed},
    {104, 104, kRoyal, kRoyal},
    {105, 105, kRed, kRed},
    {106, 108, kRoyal, kRoyal},
    {109, 109, kRed, kRed},
    {110, 110, kGreenL, kGreenD},
    {111, 111, kDim, kWhite},
    {112, 112, kGreenL, kGreenD},
    {115, 116, kGreenL, kGreenD},
    {117, 117, kRed, kRed},
    {118, 118, kRoyal, kRoyal},
    {119, 119, kRed, kRed},
    {120, 122, kRoyal, kRoyal},
    {123, 123, kRed, kRed},
    {124, 124, kGreenL, kGreenD},
    {125, 125, kDim, kWhite},
    {126, 126, kGreenL, kGreenD},
    // inventory
    {129, 129, kRoyal, kPink},
    {130, 130, kRed, kRed},
    {131, 131, kCyanL, kCyanD},
    {132, 132, kBlue, kPink},
    {133, 133, kCyanL, kCyanD},
    {134, 134, kRed, kPink},
    {135, 135, kBlue, kCyanD},
    {136, 136, kRed, kPink},
    {137, 137, kBlue, kCyanD},
    {138, 138, kLine1L, kLineD},
    {139, 139, kLine2L, kLineD},
    {140, 140, kDim, kWhite},
    {141, 141, kGridL, kGridD},
    {142, 142, kWhite, kDim},
    {143, 143, kBackL, kDim},
    {144, 144, kSkyL, RGB(0, 255, 255)},
    {145, 145, kRed, kRed},
    {146, 146, kDim, kWhite},
    {147, 147, kGreenL, kGreenD},
    // margin and finance
    {150, 150, kRoyal, kPink},
    {151, 151, kRed, kRed},
    {152, 152, kCyanL, kCyanD},
    {153, 153, kBlue, kPink},
    {154, 154, kCyanL, kCyanD},
    {155, 155, kRed, kPink},
    {156, 156, kBlue, kCyanD},
    {157, 157, kRed, kPink},
    {158, 158, kBlue, kCyanD},
    {159, 159, kLine1L, kLineD},
    {160, 160, kLine2L, kLineD},
    {161, 161, kDim, kWhite},
    {162, 162, kGridL, kGridD},
    {163, 163, kWhite, kDim},
    {164, 164, kBackL, kDim},
    {165, 165, kRed, kRed},
    {166, 166, kRoyal, kPink},
    // futures and options fills
    {169, 169, kRoyal, kPink},
    {170, 170, kRed, kPink},
    {171, 171, kBlue, kCyanD},
    {172, 172, kLine1L, kLineD},
    {173, 173, kLine2L, kLineD},
    {174, 174, kDim, kWhite},
    {175, 175, kGridL, kGridD},
    {176, 176, kWhite, kDim},
    {177, 177, kBackL, kDim},
    {178, 180, kGreenL, kGreenD},
    {181, 181, kMagentaL, kOrangeD},
    {182, 182, kGreenL, kGreenD},
    {183, 183, kRed, kRed},
    {184, 184, kSkyL, kSkyD},
    {185, 185, kMagentaL, kOrangeD},
    {186, 186, kGreenL, kGreenD},
    {187, 187, kRed, kRed},
    {188, 188, kSkyL, kSkyD},
    {189, 189, kRed, kRed},
    {190, 190, kMagentaL, kOrangeD},
    {191, 191, kGreenL, kGreenD},
    {192, 192, kRed, kRed},
    {193, 193, kSkyL, kSkyD},
    {194, 194, kGreenL, kGreenD},
    {195, 195, kTealL, kPink},
    {196, 196, kGreenL, kRed},
    {197, 197, kRed, kGreenD},
    {198, 198, kGreenL, kPink},
    {199, 199, kSkyL, kSkyD},
    {200, 200, kRed, kRed},
    {201, 201, kDim, kWhite},
    {202, 202, kGreenL, kGreenD},
    // open interest
    {205, 206, kBlack, kWhite},
    {207, 207, kBlue, kBlue},
    {208, 208, kRed, kPink},
    {209, 209, kBlue, kCyanD},
    {210, 211, kGreenL, kGreenD},
    {212, 212, kRed, kRed},
    {213, 213, kRoyal, kRoyal},
    {214, 214, kGreenL, kGreenD},
    {215, 215, kRed, kRed},
    {216, 216, kRoyal, kRoyal},
    {217, 217, kRed, kRed},
    {218, 218, kRoyal, kRoyal},
    {219, 219, kRed, kRed},
    {220, 220, kGreenL, kGreenD},
    {221, 221, kDim, kWhite},
    {222, 223, kGreenL, kGreenD},
    {224, 224, kRed, kRed},
    {225, 225, kGreenL, kGreenD},
    {226, 226, kDim, kWhite},
    {229, 230, kBlack, kWhite},
    {231, 231, kBlue, kBlue},
    {232, 232, kRed, kRed},
    {233, 233, kBlue, kBlue},
    {234, 235, kGreenL, kGreenD},
    {236, 236, kRed, kRed},
    {237, 237, kRoyal, kRoyal},
    {238, 241, kGreenL, kGreenD},
    {242, 242, kRed, kRed},
    {243, 243, kRoyal, kRoyal},
    {244, 244, kRed, kRed},
    {245, 245, kRoyal, kRoyal},
    {246, 246, kRed, kRed},
    {247, 247, kGreenL, kGreenD},
    {248, 248, kDim, kWhite},
    {249, 250, kGreenL, kGreenD},
    {251, 251, kRed, kRed},
    {252, 252, kGreenL, kGreenD},
    {253, 253, kDim, kWhite},
    {256, 257, kBlack, kWhite},
    {258, 258, kBlue, kBlue},
    {259, 259, kRed, kPink},
    {260, 260, kBlue, kCyanD},
    {261, 264, kGreenL, kGreenD},
    {265, 265, kRed, kRed},
    {266, 266, kRoyal, kRoyal},
    {267, 267, kGreenL, kGreenD},
    {268, 268, kRoyal, kRoyal},
    {269, 269, kRed, kRed},
    {270, 270, kRoyal, kRoyal},
};

} // namespace

bool CMatchColorSet::IsGroupedId(int colorId) {
    // Both ends belong to the group. Id 41 lies in {7, 41} and gives true; 42 and 43 fall between
    // that group and {44, 62} and give false, as do 0, negative ids and ids above 270.
    for (const IdRange& g : kGroups)
        if (g.first <= colorId && colorId <= g.last) return true;
    return false;
}

COLORREF CMatchColorSet::LookupColor(int colorId, bool dark) {
    // This test has to come before the search. Id 42 would otherwise land on the run of 41, fail
    // its upper end and come out red instead of black or white.
    if (!IsGroupedId(colorId)) return dark ? kWhite : kBlack;
    const auto* end = std::end(kRuns);
    // upper_bound finds the first run that starts after the id, so the only run that can hold it
    // is the one before. For id 22 the search stops at the run of 24, and one step back is {21,
    // 23}.
    const auto* it = std::upper_bound(std::begin(kRuns), end, colorId,
                                      [](int id, const ColorRun& run) { return id < run.first; });
    // Guards the step back from the start of the table. Grouped ids and runs both start at 1, so
    // with these tables the test holds for every grouped id.
    if (it != std::begin(kRuns)) {
        const ColorRun& run = *(it - 1);
        // The run found starts at or before the id but may end before it, so the upper end still
        // has to be checked.
        if (colorId <= run.last) return dark ? run.dark : run.light;
    }
    // The runs listed above cover every group without a hole, so this answer comes into play only
    // when a group is widened or a run removed without adjusting the other table.
    return kRed;
}
