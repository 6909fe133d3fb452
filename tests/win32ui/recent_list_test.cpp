// The most-recently-used list: order, saving in the profile, the menu.
#include "ui_fixture.h"

#include "win32/afxadv.h"

#include "test_home.h"

namespace {

// The registry key chooses where the application's profile is kept, which the list's saving and
// GetProfileString both use.
class ListApp : public CWinApp {
public:
    ListApp() : CWinApp("SorvikTest") { SetRegistryKey("Velmora\\Sorvik"); }
};

// Copies each slot, used or not: GetSize is the list's capacity, so unused slots come out as empty
// strings at the end.
std::vector<std::string> Names(const CRecentFileList& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.GetSize(); ++i) out.emplace_back(static_cast<LPCSTR>(l[i]));
    return out;
}

struct AddCase {
    const char* name;
    std::vector<const char*> added;
    std::vector<std::string> expected;  // a list of 3
};

// In AgainMovesUp the first three names give 1101, 2317, 2330. Adding "2330.tw" matches the last
// without regard to case, so it moves to the top in its new spelling and nothing is dropped.
const AddCase kAdds[] = {
    {"NewestFirst", {"2330.TW", "2317.TW"}, {"2317.TW", "2330.TW", ""}},
    {"AgainMovesUp", {"2330.TW", "2317.TW", "1101.TW", "2330.tw"}, {"2330.tw", "1101.TW", "2317.TW"}},
    {"FullListDropsTheOldest", {"A", "B", "C", "D"}, {"D", "C", "B"}},
    {"EmptyIgnored", {"A", ""}, {"A", "", ""}},
};

class RecentAddTest : public UiTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(RecentAddTest, OrderAfterAdding) {
    CRecentFileList list(1, "SorvikSymbolEntry", "SorvikSymbol #%d", 3, 30);
    for (const char* n : GetParam().added) list.Add(n);
    EXPECT_EQ(Names(list), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Adds, RecentAddTest, ::testing::ValuesIn(kAdds),
                         [](const ::testing::TestParamInfo<AddCase>& i) { return std::string(i.param.name); });

TEST_F(UiTest, RecentListIsSavedInTheProfileAndShownInTheMenu) {
    sorvik::test::TempHome home;
    ListApp app;
    {
        // The block ends this list's life before the next one reads, so the names can come back
        // only through the profile.
        CRecentFileList list(1, "SorvikSymbolEntry", "SorvikSymbol #%d", 4, 30);
        list.Add("2330.TW");
        list.Add("6505.TW");
        list.WriteList();
    }
    // Entries are numbered from 1, newest first.
    EXPECT_EQ(app.GetProfileString("SorvikSymbolEntry", "SorvikSymbol #1"), "6505.TW");
    EXPECT_EQ(app.GetProfileString("SorvikSymbolEntry", "SorvikSymbol #2"), "2330.TW");
    CRecentFileList again(1, "SorvikSymbolEntry", "SorvikSymbol #%d", 4, 30);
    again.ReadList();
    EXPECT_EQ(Names(again), (std::vector<std::string>{"6505.TW", "2330.TW", "", ""}));
    again.Remove(0);
    EXPECT_EQ(Names(again), (std::vector<std::string>{"2330.TW", "", "", ""}));

    // The menu item stands for the list: "&1 ..." items with ids from its own.
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 100, "最近商品");
    menu.AppendMenu(MF_STRING, 200, "結束");
    // Long enough to be cut. It becomes entry 1 and pushes 2330.TW to entry 2.
    again.Add("台積電 2330 一個很長很長的名稱會被截短顯示");
    CCmdUI ui;
    ui.m_pMenu = &menu;
    ui.m_nID = 100;
    ui.m_nIndex = 0;
    ui.m_nIndexMax = 2;
    again.UpdateMenu(&ui);
    // The placeholder gives way to two names and the last item stays: 2 - 1 + 2 = 3.
    ASSERT_EQ(menu.GetMenuItemCount(), 3);
    EXPECT_EQ(menu.GetMenuItemID(0), 100u);
    EXPECT_EQ(menu.GetMenuItemID(1), 101u);
    CString first, second;
    menu.GetMenuString(0, first, MF_BYPOSITION);
    menu.GetMenuString(1, second, MF_BYPOSITION);
    EXPECT_EQ(std::string(second), "&2 2330.TW");
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(std::string(first).rfind("&1 ...", 0), 0u);
    // 3 for "&1 ", 30 for the display limit given to the list and 2 to spare.
    EXPECT_LE(first.GetLength(), 3 + 30 + 2);
    menu.DestroyMenu();
}

} // namespace
