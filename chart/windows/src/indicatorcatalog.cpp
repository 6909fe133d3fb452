// The indicator catalogue: five fixed tables of (indicator id, second id,
// name string id).
#include "chart/indicatorcatalog.h"

#include "resources/strings.h"

#include <vector>

namespace {

struct Row {
    int id;
    int second;
    unsigned name;
};

// Appends n rows whose three numbers rise together by one, so a jump in one of them needs a new
// call. Run(t, 1021, 8821, 44195, 5) gives ids 1021 to 1025 with names 44195 to 44199.
void Run(std::vector<Row>& out, int firstId, int firstSecond, unsigned firstName, int n)
{
    for (int i = 0; i < n; ++i)
        out.push_back({firstId + i, firstSecond + i, firstName + static_cast<unsigned>(i)});
}

// The table is built afresh on each call, and the order of the pushes is the index that callers
// pass in. An unknown code gives an empty table, so every index then fails the range checks of the
// lookups.
std::vector<Row> Table(int code)
{
    std::vector<Row> t;
    switch (code) {
    case 1000:
        Run(t, 1001, 8801, 44101, 20);
        Run(t, 1021, 8821, 44195, 5);
        Run(t, 1026, 8826, 44201, 4);
        Run(t, 1030, 8830, 44230, 2);
        Run(t, 1032, 8832, 44262, 2);
        break;
    case 2000:
        Run(t, 2001, 8851, 44122, 6);
        t.push_back({2007, 8857, 44192});
        Run(t, 2008, 8858, 44205, 3);
        Run(t, 2011, 8861, 44209, 7);
        break;
    case 0:
        Run(t, 1, 8651, 44129, 9);
        Run(t, 12, 8662, 44140, 10);
        Run(t, 27, 8677, 44155, 4);
        Run(t, 36, 8686, 44164, 5);
        Run(t, 41, 8691, 44218, 3);
        Run(t, 44, 8694, 44222, 2);
        t.push_back({46, 8696, 44225});
        break;
    case 100:
        // The low ids of this table and of 200 fill the gaps that table 0 leaves: 10, 11, 22 to
        // 26, 34 and 35 here, 31 to 33 there.
        Run(t, 10, 8660, 44138, 2);
        Run(t, 22, 8672, 44150, 5);
        Run(t, 34, 8684, 44162, 2);
        t.push_back({101, 8721, 44183});
        t.push_back({103, 8723, 44185});
        Run(t, 105, 8725, 44187, 3);
        break;
    case 200:
        Run(t, 31, 8681, 44159, 3);
        Run(t, 201, 8751, 44169, 13);
        Run(t, 214, 8764, 44232, 4);
        Run(t, 218, 8768, 44243, 8);
        // Ids 226 to 231 are pushed singly because their name ids do not rise in step: 226 and 227
        // have theirs crossed, and so have 230 and 231.
        t.push_back({226, 8776, 44252});
        t.push_back({227, 8777, 44251});
        t.push_back({228, 8778, 44253});
        t.push_back({229, 8779, 44254});
        t.push_back({230, 8780, 44256});
        t.push_back({231, 8781, 44255});
        Run(t, 232, 8782, 44257, 5);
        break;
    default:
        break;
    }
    return t;
}

} // namespace

int GetIndicatorCategoryPos(int code)
{
    switch (code) {
    case 1000: return 0;
    case 2000: return 1;
    case 0: return 2;
    case 100: return 3;
    case 200: return 4;
    // One past the last position: the count lookup turns it into 0 and the name lookup skips it.
    default: return 5;
    }
}

int GetIndicatorCategoryCount(int pos)
{
    // Each count must equal the number of rows Table builds for that position, for example 20 + 5
    // + 4 + 2 + 2 = 33 for code 1000. Change both together.
    static constexpr int kCounts[] = {33, 17, 34, 14, 39};
    return pos >= 0 && pos < 5 ? kCounts[pos] : 0;
}

IndicatorCategoryInfo GetIndicatorCategory(int code)
{
    static constexpr unsigned kNames[] = {44100, 44121, 44128, 44190, 44191};
    IndicatorCategoryInfo info;
    const int pos = GetIndicatorCategoryPos(code);
    info.count = GetIndicatorCategoryCount(pos);
    if (pos < 5)
        info.name = CStrUtil::LoadResourceString(kNames[pos]);
    return info;
}

unsigned GetIndicatorNameId(int code, int index)
{
    const std::vector<Row> t = Table(code);
    // An index outside the table gives 0 here, and an entry left at its defaults in
    // GetIndicatorEntry.
    if (index < 0 || static_cast<size_t>(index) >= t.size())
        return 0;
    return t[static_cast<size_t>(index)].name;
}

IndicatorEntry GetIndicatorEntry(int code, int index)
{
    IndicatorEntry e;
    const std::vector<Row> t = Table(code);
    if (index < 0 || static_cast<size_t>(index) >= t.size())
        return e;
    const Row& r = t[static_cast<size_t>(index)];
    e.id = r.id;
    e.secondId = r.second;
    e.name = CStrUtil::LoadResourceString(r.name);
    return e;
}
