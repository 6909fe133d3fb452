// The column-set reference over a title manager with two sets of the user.
#include "common/symbol/quotetitleref.h"
#include "qvtitle/qvtitle.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TitleRefTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mgr.Init(home.str().c_str()));
        ASSERT_GT(mgr.GetCount(), 0);   // the system sets
        // In the field text a comma starts a new column and a slash a new row within it:
        // "5,6/7,12" is 5, then 6 over 7, then 12.
        ASSERT_TRUE(mgr.AddNewTitle("U1", "Stacked", 5, "5,6/7,12"));
        ASSERT_TRUE(mgr.AddNewTitle("U2", "Three", 10, "48/78/52"));
        // The two added sets stand last: U1 at the count minus 2 and U2 right after it.
        userIndex = mgr.GetCount() - 2;
    }
    sorvik::test::TempHome home;
    RODIvuviRer mgr;
    int userIndex = 0;
};

TEST_F(TitleRefTest, StackedRowsAndFieldsOfTheColumns) {
    CQuoteTitleRef ref(nullptr, &mgr);
    ASSERT_TRUE(ref.SelectByName("U1"));
    EXPECT_EQ(std::string(ref.GetID()), "U1");
    EXPECT_EQ(ref.GetFieldCount(), 3);
    EXPECT_EQ(ref.GetCycleTime(), 5);
    // The tallest column decides: 6/7 has two rows, the others one.
    EXPECT_EQ(ref.GetRowCount(), 2);
    struct Case {
        int row, column, field;
    };
    // A row below the end of a short column gives that column's last field, so row 2 of column 0
    // is still 5 and of column 1 is 7. A negative row or column, or a column past the last, gives
    // 0.
    const Case cases[] = {
        {0, 0, 5}, {2, 0, 5}, {1, 1, 7}, {2, 1, 7}, {0, 1, 6}, {-1, 0, 0}, {0, 3, 0}, {0, -1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ref.GetFieldID(c.row, c.column), c.field) << c.row << "," << c.column;
    // TRUE finds the set by its name; its id is U2.
    ASSERT_TRUE(ref.SelectByName("Three", TRUE));
    EXPECT_EQ(ref.GetRowCount(), 3);
    EXPECT_EQ(ref.GetFieldID(2, 0), 52);
    char name[64] = {};
    EXPECT_GT(ref.GetFieldName(0, 0, name, sizeof name), 0);
    EXPECT_EQ(std::string(name), std::string(mgr.GetFieldName(48)));
    EXPECT_EQ(ref.GetFieldName(-1, 0, name, sizeof name), 0);
}

TEST_F(TitleRefTest, HasFieldMatchesWholeIdsOnly) {
    CQuoteTitleRef ref(nullptr, &mgr);
    ASSERT_TRUE(ref.SelectByName("U1"));
    EXPECT_TRUE(ref.HasField(12));
    EXPECT_TRUE(ref.HasField(7));
    EXPECT_FALSE(ref.HasField(1));   // only 12 holds a 1
    EXPECT_FALSE(ref.HasField(2));
    // 0 is what GetFieldID returns for no field, so it must not count as one.
    EXPECT_FALSE(ref.HasField(0));
    EXPECT_FALSE(ref.HasField(-5));
}

// An index past the end or an unknown name still selects something, the default set. Without a
// manager there is no default, so selecting fails and the queries answer 0 or FALSE.
TEST_F(TitleRefTest, MissingSetsFallBackToTheDefault) {
    CQuoteTitleRef ref(nullptr, &mgr);
    ASSERT_TRUE(ref.SelectByIndex(mgr.GetCount() + 3));
    EXPECT_EQ(ref.GetID(), mgr.GetDefault()->GetID());
    ASSERT_TRUE(ref.SelectByName("nothing"));
    EXPECT_EQ(ref.GetID(), mgr.GetDefault()->GetID());
    ASSERT_TRUE(ref.SelectByIndex(userIndex + 1));
    EXPECT_EQ(std::string(ref.GetID()), "U2");
    CQuoteTitleRef none(nullptr, nullptr);
    EXPECT_FALSE(none.SelectByIndex(0));
    EXPECT_EQ(none.GetFieldCount(), 0);
    EXPECT_EQ(none.GetRowCount(), 0);
    EXPECT_EQ(none.GetFieldID(0, 0), 0);
    EXPECT_FALSE(none.HasField(5));
}

TEST_F(TitleRefTest, ChangesOfTheManagersSetAreReported) {
    CQuoteTitleRef ref(nullptr, &mgr);
    ASSERT_TRUE(ref.SelectByName("U1"));
    // Preset to TRUE to show that CheckChanged clears both flags itself. It returns TRUE when the
    // set is unchanged.
    BOOL cycle = TRUE, fields = TRUE;
    EXPECT_TRUE(ref.CheckChanged(&cycle, &fields));
    EXPECT_FALSE(cycle);
    EXPECT_FALSE(fields);

    // A copy: the manager's set changes when ReplaceTitle hands the edited one back.
    CQVTitle edited(*mgr.GetTitle("U1", FALSE));
    edited.SetCycleTime(30);
    ASSERT_TRUE(mgr.ReplaceTitle(edited));
    EXPECT_FALSE(ref.CheckChanged(&cycle, &fields));
    EXPECT_TRUE(cycle);
    EXPECT_FALSE(fields);

    ASSERT_TRUE(edited.ChangeTitleField("5,6/8,12"));
    ASSERT_TRUE(mgr.ReplaceTitle(edited));
    EXPECT_FALSE(ref.CheckChanged(&cycle, &fields));
    EXPECT_TRUE(fields);

    ASSERT_TRUE(mgr.RemoveTitle("U1"));
    // A removed set returns FALSE with both flags clear, so a caller has to look at the result as
    // well as the flags.
    EXPECT_FALSE(ref.CheckChanged(&cycle, &fields));
    EXPECT_FALSE(cycle);
    EXPECT_FALSE(fields);
}

} // namespace
