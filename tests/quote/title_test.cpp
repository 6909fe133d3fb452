// The title library: field names, groups and column sets.
#include "qvtitle/qvtitle.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

TEST(TitleLibrary, FieldNamesAndGroups) {
    RODIvuviRer mgr;
    // Without a folder there are no user sets to read, yet the field names and groups must still
    // be there.
    ASSERT_TRUE(mgr.Init(nullptr));
    char buf[64];
    ASSERT_TRUE(mgr.GetFieldName(48, buf, sizeof buf));
    EXPECT_STRNE(buf, "");
    // The buffer still holds the name of field 48 at this point, so finding it empty afterwards
    // shows that a failed look-up clears it.
    EXPECT_FALSE(mgr.GetFieldName(4, buf, sizeof buf)) << "an id without a name";
    EXPECT_STREQ(buf, "");
    // A size of 4 leaves three bytes for text and one for the end. A character that needs more
    // bytes than are left is dropped whole.
    ASSERT_TRUE(mgr.GetFieldName(2, buf, 4));
    EXPECT_LE(std::strlen(buf), 3u) << "a short buffer never gets a cut character";
    EXPECT_GE(mgr.GetFieldCount(), 714);
    std::vector<QVFieldGroup> groups;
    ASSERT_TRUE(mgr.GetFieldGroupNames(groups));
    ASSERT_GE(groups.size(), 4u);
    CUIntArray fids;
    ASSERT_TRUE(mgr.GetFieldGroupContent(4, fids));
    bool hasBid1 = false;
    for (INT_PTR i = 0; i < fids.GetSize(); ++i) hasBid1 |= fids[i] == 17;
    EXPECT_TRUE(hasBid1);
}

TEST(TitleLibrary, ColumnSetsRoundTrip) {
    sorvik::test::TempHome home;
    std::string folder = home.str();
    {
        RODIvuviRer mgr;
        ASSERT_TRUE(mgr.Init(folder.c_str()));
        // The number of sets before any user set exists; the count after adding one is compared
        // with it.
        int system = mgr.GetCount();
        ASSERT_GT(system, 0);
        ASSERT_TRUE(mgr.GetDefault()->IsSystemTitle());
        // A slash puts several fields into one column, so this text makes four columns. The third
        // holds 48 and 78, and a 0 marks the end of its fields.
        ASSERT_TRUE(mgr.AddNewTitle("U001", "我的欄位", 5, "1,2,48/78,52"));
        EXPECT_FALSE(mgr.AddNewTitle("U001", "again", 5, "1")) << "ids are unique";
        // None of the three entries is a field: "x" is not a number, the second is empty, and 0 is
        // no field id. With nothing left, the set is refused.
        EXPECT_FALSE(mgr.AddNewTitle("U002", "empty", 5, "x,,0")) << "a set needs a field";
        CQVTitle* t = mgr.GetTitle("U001", FALSE);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetCount(), 4);
        QVTitleField f;
        ASSERT_TRUE(t->GetTitleField(2, &f));
        EXPECT_EQ(f.fid[0], 48);
        EXPECT_EQ(f.fid[1], 78);
        EXPECT_EQ(f.fid[2], 0);
        EXPECT_EQ(t->GetFieldList(), "1,2,48/78,52");
        EXPECT_FALSE(t->ChangeTitleField("")) << "nothing valid: unchanged";
        EXPECT_EQ(t->GetCount(), 4);
        ASSERT_TRUE(t->ChangeTitleField("1,2,48,49,50"));
        ASSERT_TRUE(mgr.SaveTitleList());
        EXPECT_TRUE(std::filesystem::exists(folder + "/TitleList.xml"));
        EXPECT_EQ(mgr.GetCount(), system + 1);
    }
    RODIvuviRer again;
    ASSERT_TRUE(again.Init(folder.c_str()));
    CQVTitle* t = again.GetTitle("U001", FALSE);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetName(), "我的欄位");
    EXPECT_EQ(t->GetCycleTime(), 5);
    EXPECT_EQ(t->GetFieldList(), "1,2,48,49,50");
    EXPECT_FALSE(t->IsSystemTitle());
    CQVTitle* copy = nullptr;
    // This form of GetTitle hands out a copy that the caller deletes, whereas the pointer got by
    // id stays with the manager and must not be deleted. User sets come last, so the saved one is
    // at GetCount() - 1.
    ASSERT_TRUE(again.GetTitle(again.GetCount() - 1, &copy));
    EXPECT_FALSE(*copy != *t);
    delete copy;
}

TEST(TitleLibrary, TheSystemStoresSetsComeAfterTheBuiltInOnesAndAreNotSaved) {
    sorvik::test::TempHome home;
    std::string folder = home.str();
    RODIvuviRer mgr;
    ASSERT_TRUE(mgr.Init(folder.c_str()));
    const int builtIn = mgr.GetCount();
    ASSERT_TRUE(mgr.AddNewTitle("U001", "mine", 5, "1,2"));
    ASSERT_TRUE(mgr.SaveTitleList());
    // One bad text does not spoil the call: the three that are not XML, have no ID or have no
    // fields are skipped, and the result is still true.
    ASSERT_TRUE(mgr.SetSystemSets({
        R"(<?xml version="1.0" encoding="UTF-8"?><TitleList ID="SYS_TF_FUT" Name="期貨報價" CycleTime="10" Value="1,2,48,78,79,49,50,51,52,184"/>)",
        "not xml",
        R"(<TitleList Name="no id" Value="1,2"/>)",
        R"(<TitleList ID="SYS_EMPTY" Name="no fields" Value=""/>)",
    }));
    ASSERT_EQ(mgr.GetCount(), builtIn + 2) << "one good system set and the user's";
    CQVTitle* set = mgr.GetTitle("SYS_TF_FUT", FALSE);
    ASSERT_NE(set, nullptr);
    // The order is built-in sets, then system sets, then the user's. The system set therefore
    // takes index builtIn and pushes U001, though added earlier, to builtIn + 1.
    EXPECT_EQ(mgr.GetTitle(builtIn), set);
    EXPECT_TRUE(set->IsSystemTitle());
    EXPECT_EQ(set->GetCount(), 10);
    EXPECT_EQ(set->GetName(), "期貨報價");
    EXPECT_EQ(mgr.GetDefault()->GetID(), "S001") << "the default stays the first built-in set";
    ASSERT_TRUE(mgr.Update());
    EXPECT_NE(mgr.GetTitle("SYS_TF_FUT", FALSE), nullptr) << "kept when the sets are read again";
    // This second save runs while the system set is loaded; the one before it could not show
    // whether system sets are kept out of the file.
    ASSERT_TRUE(mgr.SaveTitleList());
    RODIvuviRer again;
    ASSERT_TRUE(again.Init(folder.c_str()));
    EXPECT_EQ(again.GetTitle("SYS_TF_FUT", FALSE), nullptr) << "never written among the user's sets";
    EXPECT_NE(again.GetTitle("U001", FALSE), nullptr);
}

} // namespace
