// The indicator catalogue: every row of the five categories (indicator id,
// second id, name string id), the display order of the categories, and the
// empty answers outside them.
#include "chart/indicatorcatalog.h"
#include "resources/strings.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// One expected catalogue row. The name is kept as a string resource id, so a test can compare the
// id itself and also the text loaded from it.
struct Row {
    int id;
    int second;
    unsigned name;
};

// Appends n rows in which all three numbers step by one: Run(t, 36, 8686, 44164, 5) adds
// 36/8686/44164 up to 40/8690/44168. It appends to what t already holds, so the order of calls is
// the order of the rows.
void Run(std::vector<Row>& t, int id, int second, unsigned name, int n) {
    for (int i = 0; i < n; ++i) t.push_back({id + i, second + i, name + static_cast<unsigned>(i)});
}

// The rows as the menus list them, written out run by run.
std::vector<Row> Expected(int code) {
    std::vector<Row> t;
    switch (code) {
    case 1000:
        Run(t, 1001, 8801, 44101, 20);
        // These name ids have gaps and must be listed, while both other ids still follow the row
        // index. The size is read before the push: with 20 rows in, the first is 1021/8821/44195,
        // and the 33rd and last is 1033/8833/44263.
        for (unsigned name : {44195u, 44196u, 44197u, 44198u, 44199u, 44201u, 44202u, 44203u, 44204u, 44230u, 44231u,
                              44262u, 44263u})
            t.push_back({1001 + static_cast<int>(t.size()), 8801 + static_cast<int>(t.size()), name});
        break;
    case 2000:
        Run(t, 2001, 8851, 44122, 6);
        for (unsigned name : {44192u, 44205u, 44206u, 44207u, 44209u, 44210u, 44211u, 44212u, 44213u, 44214u, 44215u})
            t.push_back({2001 + static_cast<int>(t.size()), 8851 + static_cast<int>(t.size()), name});
        break;
    case 0:
        // The ids left out between these runs (10, 11, 22 to 26 and 31 to 35) are listed under
        // categories 100 and 200 instead.
        Run(t, 1, 8651, 44129, 9);
        Run(t, 12, 8662, 44140, 10);
        Run(t, 27, 8677, 44155, 4);
        Run(t, 36, 8686, 44164, 5);
        Run(t, 41, 8691, 44218, 3);
        t.push_back({44, 8694, 44222});
        t.push_back({45, 8695, 44223});
        t.push_back({46, 8696, 44225});
        break;
    case 100:
        Run(t, 10, 8660, 44138, 2);
        Run(t, 22, 8672, 44150, 5);
        Run(t, 34, 8684, 44162, 2);
        t.push_back({101, 8721, 44183});
        t.push_back({103, 8723, 44185});
        Run(t, 105, 8725, 44187, 3);
        break;
    case 200:
        // These three rows come before id 201, which is why the loop further down counts from 198:
        // with 28 rows in, it starts at 198 + 28 = 226.
        Run(t, 31, 8681, 44159, 3);
        Run(t, 201, 8751, 44169, 13);
        Run(t, 214, 8764, 44232, 4);
        Run(t, 218, 8768, 44243, 8);
        // Two pairs take their names in crossed order.
        for (unsigned name : {44252u, 44251u, 44253u, 44254u, 44256u, 44255u})
            t.push_back({198 + static_cast<int>(t.size()), 8748 + static_cast<int>(t.size()), name});
        // Carries on from 231, the loop's last id, and brings the table to 39 rows.
        Run(t, 232, 8782, 44257, 5);
        break;
    default:
        break;
    }
    return t;
}

TEST(IndicatorCatalogue, EveryRowOfEveryCategory) {
    const int codes[] = {1000, 2000, 0, 100, 200};
    const int counts[] = {33, 17, 34, 14, 39};
    const unsigned names[] = {44100, 44121, 44128, 44190, 44191};
    for (int pos = 0; pos < 5; ++pos) {
        const int code = codes[pos];
        const std::vector<Row> rows = Expected(code);
        // Must stop the test on a mismatch, because the loop below indexes rows up to counts[pos].
        ASSERT_EQ(static_cast<int>(rows.size()), counts[pos]) << "the test's own table of " << code;
        EXPECT_EQ(GetIndicatorCategoryPos(code), pos);
        EXPECT_EQ(GetIndicatorCategoryCount(pos), counts[pos]);
        const IndicatorCategoryInfo info = GetIndicatorCategory(code);
        EXPECT_EQ(info.count, counts[pos]);
        EXPECT_EQ(info.name, CStrUtil::LoadResourceString(names[pos]));
        // The comparison above would also hold if both strings were empty, so the text is checked
        // on its own.
        EXPECT_FALSE(info.name.IsEmpty()) << code;
        for (int i = 0; i < counts[pos]; ++i) {
            const Row& want = rows[static_cast<size_t>(i)];
            const IndicatorEntry e = GetIndicatorEntry(code, i);
            EXPECT_EQ(e.id, want.id) << code << " index " << i;
            EXPECT_EQ(e.secondId, want.second) << code << " index " << i;
            EXPECT_EQ(GetIndicatorNameId(code, i), want.name) << code << " index " << i;
            EXPECT_EQ(e.name, CStrUtil::LoadResourceString(want.name)) << code << " index " << i;
            EXPECT_FALSE(e.name.IsEmpty()) << code << " index " << i << " string " << want.name;
        }
        // One past the end is the empty entry.
        const IndicatorEntry past = GetIndicatorEntry(code, counts[pos]);
        EXPECT_EQ(past.id, 0);
        EXPECT_EQ(past.secondId, 0);
        EXPECT_TRUE(past.name.IsEmpty());
    }
}

TEST(IndicatorCatalogue, EdgesAndCodesThatAreNoCategory) {
    const IndicatorEntry last = GetIndicatorEntry(1000, 32);
    EXPECT_EQ(last.id, 1033);
    EXPECT_EQ(last.secondId, 8833);
    EXPECT_EQ(last.name, CStrUtil::LoadResourceString(44263));
    // Index 38 is the last of the 39 rows; 39 is already outside.
    EXPECT_EQ(GetIndicatorEntry(200, 38).id, 236);
    EXPECT_EQ(GetIndicatorEntry(200, 39).id, 0);
    // In turn: an unknown code, a negative index, a number that is neither a category code nor a
    // valid position, and the index just past the last row.
    for (auto [code, index] : {std::pair{300, 0}, std::pair{0, -1}, std::pair{5, 0}, std::pair{1000, 33}}) {
        const IndicatorEntry e = GetIndicatorEntry(code, index);
        EXPECT_EQ(e.id, 0) << code << "/" << index;
        EXPECT_EQ(e.secondId, 0) << code << "/" << index;
        EXPECT_TRUE(e.name.IsEmpty()) << code << "/" << index;
    }
    EXPECT_EQ(GetIndicatorCategory(2000).count, 17);
    const IndicatorCategoryInfo none = GetIndicatorCategory(5);
    EXPECT_EQ(none.count, 0);
    EXPECT_TRUE(none.name.IsEmpty());
    // An unknown code gives the position after the last category, 5, and the count at that
    // position is 0.
    EXPECT_EQ(GetIndicatorCategoryPos(300), 5);
    EXPECT_EQ(GetIndicatorCategoryCount(5), 0);
    EXPECT_EQ(GetIndicatorCategoryCount(-1), 0);
}

} // namespace
