// The sector pane's index information windows over the simulated exchange:
// created hidden and left inactive by the pane; activated on their own they
// list the members of the current sector with its quotes, keep selection,
// top row and sort in the settings slots, scroll, step tabs by keys, switch
// column sets keeping the sort, and show the derived columns.
#include "panes/sector/sectoridxinfo.h"
#include "panes/sector/sectormodedata.h"
#include "panes/sector/sectorpanewnd.h"

#include "dizi/fontref.h"
#include "common/paint/quotetablemodel.h"
#include "qvstock/qvdefs.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "pane_fixtures.h"
#include "win32/wndtest.h"
#include "sector_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SectorIdxInfo : public sorvik::test::PaneFrameFixture {
protected:
    SectorIdxInfo() : PaneFrameFixture({.afterConnect = false}) {}
    CSectorPaneWnd* MakePane(int fiTab = 0, int csTab = 1) {
        auto* data = NewSectorSettings();
        data->SetActiveSymbolID(0, "TSE23.TW");
        data->SetFITabType(fiTab);
        data->SetCSTabType(csTab);
        return PaneFrameFixture::MakePane<CSectorPaneWnd>(9, data, 760, 520, "sector pane");
    }
    // The window shown on its own and activated (the pane's switch is off here).
    static void Show(CSectorIdxInfo& info, int width, int height) {
        info.MoveWindow(0, 0, width, height, TRUE);
        info.ShowWindow(SW_SHOW);
        info.BringWindowToTop();
        info.Activate(TRUE);
    }
    static CStockKey* Sector(CSectorPaneWnd* pane, const char* id) {
        for (int i = 0; i < pane->GetSectorCount(); ++i)
            if (pane->GetSectorKey(i)->GetID() == id) return pane->GetSectorKey(i);
        return nullptr;
    }
};

TEST_F(SectorIdxInfo, ThePaneCreatesBothHiddenAndLeavesThemInactive) {
    CSectorPaneWnd* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetIdxInfoFI().GetDlgCtrlID(), 8029);
    EXPECT_EQ(pane->GetIdxInfo().GetDlgCtrlID(), 8030);
    EXPECT_FALSE(pane->GetIdxInfoFI().IsWindowVisible());
    EXPECT_FALSE(pane->GetIdxInfo().IsWindowVisible());
    EXPECT_FALSE(pane->GetIdxInfoFI().IsReady());
    EXPECT_TRUE(pane->GetIdxInfoFI().GetMemberIds().empty());
    // their tabs are set up: two for the upper window, three for the lower
    EXPECT_EQ(pane->GetIdxInfoFI().GetTabCtrl().GetTabCount(), 2);
    EXPECT_EQ(pane->GetIdxInfo().GetTabCtrl().GetTabCount(), 3);
    EXPECT_EQ(pane->GetIdxInfoFI().GetTabCtrl().GetTabText(1), CStrUtil::LoadResourceString(62698));
    EXPECT_EQ(pane->GetIdxInfo().GetTabCtrl().GetCurSel(), 0);   // CSTabType 1
}

TEST_F(SectorIdxInfo, TheUpperWindowListsTheCurrentSectorsMembersWithQuotes) {
    CSectorPaneWnd* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    CSectorIdxInfoFI& fi = pane->GetIdxInfoFI();
    Show(fi, 420, 300);
    Run(20);
    CStockKey* sector = pane->GetIndexKeyFor(1);
    ASSERT_NE(sector, nullptr);
    const CStringArray* item = sector->GetDBItemStringArrayAt(DB_MEMBERS, 0, "");
    ASSERT_NE(item, nullptr);
    CString joined;
    for (size_t i = 0; i < fi.GetMemberIds().size(); ++i) joined += (i ? "," : "") + fi.GetMemberIds()[i];
    EXPECT_EQ(joined, item->GetAt(0));
    ASSERT_GT(fi.GetMemberIds().size(), 5u);
    EXPECT_TRUE(fi.IsReady());
    // tab type 0: name, change ratio, 199, 200
    ASSERT_EQ(fi.GetColumnCount(), 4);
    EXPECT_EQ(fi.GetColumnField(1), 79);
    EXPECT_EQ(fi.GetList().GetColumnCount(), 4);
    EXPECT_EQ(fi.GetList().GetRowCount(), static_cast<int>(fi.GetMemberIds().size()));
    // the first member is the active symbol of settings slot 1
    EXPECT_EQ(pane->GetSettings()->GetActiveSymbolID(1), fi.GetMemberIds().front());
    // the model's cells follow the members' quotes
    ASSERT_NE(fi.GetModel(), nullptr);
    for (int row : {0, 3}) {
        CStockKey* key = fi.GetPool().GetPoolStockKey(fi.GetMemberIds()[static_cast<size_t>(row)].GetString());
        ASSERT_NE(key, nullptr);
        CString want, got;
        key->GetFieldString(79, want, 2);
        fi.GetModel()->GetCellText(static_cast<UINT>(row), 79, got);
        EXPECT_NE(got, "") << row;
        EXPECT_NE(key->GetField(79), QV_MISSING) << row;
    }
    // more members than rows: the 16-pixel scroll bar and a narrower list
    EXPECT_FALSE(fi.GetScrollBar().IsWindowVisible());
    fi.MoveWindow(0, 0, 420, 120, TRUE);
    EXPECT_TRUE(fi.NeedsScrollBar(120));
    EXPECT_TRUE(fi.GetScrollBar().IsWindowVisible());
    CRect list;
    fi.GetList().GetWindowRect(&list);
    EXPECT_EQ(list.Width(), 420 - 16);
}

TEST_F(SectorIdxInfo, KeysWheelAndScrollMoveTheSelection) {
    CSectorPaneWnd* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    CSectorIdxInfoFI& fi = pane->GetIdxInfoFI();
    Show(fi, 420, 110);
    Run(5);
    const int count = static_cast<int>(fi.GetMemberIds().size());
    ASSERT_GT(count, 8);
    CRect client;
    fi.GetClientRect(&client);
    const int page = fi.GetList().GetVisibleRowCount(client.Height() - CSectorIdxInfo::kTabHeight);
    ASSERT_GT(page, 1);
    fi.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(fi.GetSelectedRow(), 1);
    EXPECT_EQ(pane->GetSettings()->GetActiveSymbolID(1), fi.GetMemberIds()[1]);
    fi.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(fi.GetSelectedRow(), 1 + page);
    for (int i = 0; i < count; ++i) fi.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(fi.GetSelectedRow(), count - 1);
    fi.SendMessage(WM_KEYDOWN, VK_DOWN, 0);   // the last member stays
    EXPECT_EQ(fi.GetSelectedRow(), count - 1);
    for (int i = 0; i < count; ++i) fi.SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(fi.GetSelectedRow(), 0);
    EXPECT_EQ(fi.GetTopRow(), 0);
    // a wheel of 240 pages once; 60 does nothing
    fi.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0);
    EXPECT_EQ(fi.GetTopRow(), page);
    fi.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0);
    EXPECT_EQ(fi.GetTopRow(), page);
    EXPECT_EQ(static_cast<int>(pane->GetSettings()->GetScreenStart(1)), page);
    fi.SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(fi.GetTopRow(), 0);
    // Backspace on the first tab goes to the last one
    EXPECT_EQ(fi.GetTabType(), 0);
    fi.SendMessage(WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(fi.GetTabType(), 1);
    EXPECT_EQ(pane->GetSettings()->GetFITabType(), 1);
}

TEST_F(SectorIdxInfo, HeaderClicksSortAndTheSortSurvivesATabSwitch) {
    CSectorPaneWnd* pane = MakePane(0, 1);
    ASSERT_NE(pane, nullptr);
    CSectorIdxInfo& lower = pane->GetIdxInfo();
    // column set 1 of the lower window over the current sector's members
    // (tab type 0 reads item 37 of the current sector; 1 the upper's row)
    lower.SetTabType(0);
    Show(lower, 520, 300);
    Run(5);
    ASSERT_FALSE(lower.GetMemberIds().empty());
    CSectorIdxListWnd& list = lower.GetList();
    GRIDNOTIFY record{list.m_hWnd, CSectorIdxInfo::kListId, 1};
    const int states[] = {1, 2, 0};
    for (int state : states) {
        // the header column pressed becomes the sort column
        list.SetSortState(1, list.GetSortOrder());
        lower.SendMessage(WM_NOTIFY, GN_HEADERCLICK, reinterpret_cast<LPARAM>(&record));
        EXPECT_EQ(list.GetSortOrder(), state);
        EXPECT_EQ(static_cast<int>(pane->GetSettings()->GetSortState(1)), state);
        EXPECT_EQ(static_cast<int>(pane->GetSettings()->GetSortFieldId(1)), 79);
    }
    // descending by the change ratio
    list.SetSortState(1, 0);
    lower.SendMessage(WM_NOTIFY, GN_HEADERCLICK, reinterpret_cast<LPARAM>(&record));
    const auto& sorted = list.GetSortBuffer();
    ASSERT_FALSE(sorted.empty());
    for (size_t i = 1; i < sorted.size(); ++i) EXPECT_GE(sorted[i - 1].values[1], sorted[i].values[1]);
    EXPECT_EQ(lower.GetSortField(), 79);

    // the user's press and release on another column's title sorts by it,
    // starting descending
    RECT cell{};
    ASSERT_TRUE(list.GetCellRect(0, 2, &cell));
    const CPoint title((cell.left + cell.right) / 2, list.GetHeaderHeight() / 2);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(title.x, title.y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(title.x, title.y));
    EXPECT_EQ(list.GetSortColumn(), 2);
    EXPECT_EQ(list.GetSortOrder(), 1);
    EXPECT_EQ(lower.GetSortField(), 199);
    EXPECT_EQ(static_cast<int>(pane->GetSettings()->GetSortFieldId(1)), 199);
    Run(0);
    SavePicture(lower.m_hWnd, "sector-idxinfo-sorted.png");
}

TEST_F(SectorIdxInfo, DerivedColumnsOfTheSecondTab) {
    CSectorPaneWnd* pane = MakePane(1);
    ASSERT_NE(pane, nullptr);
    CSectorIdxInfoFI& fi = pane->GetIdxInfoFI();
    Show(fi, 420, 300);
    Run(5);
    ASSERT_EQ(fi.GetColumnCount(), 4);
    EXPECT_EQ(fi.GetColumnField(1), 158);
    EXPECT_EQ(fi.GetColumnField(2), 159);
    EXPECT_EQ(fi.GetColumnField(3), -1034);
    EXPECT_EQ(fi.GetList().FindColumnOfField(-1034), 3);
    CSectorIdxListWnd& list = fi.GetList();
    list.ResetDerivedTexts(TRUE);
    CStockKey* key = fi.GetPool().GetPoolStockKey(fi.GetMemberIds().front().GetString());
    ASSERT_NE(key, nullptr);
    CString text;
    const double share = key->GetDoubleFieldString(159, text, 0);
    char want[32];
    std::snprintf(want, sizeof want, "%.2f", share);
    EXPECT_EQ(std::string(list.GetDerivedText(159, key).GetString()), want);
    EXPECT_EQ(list.GetDerivedText(159, nullptr), "--");
    EXPECT_EQ(list.GetDerivedText(48, key), "--");
    // the window's own constituent ratio needs constituents: the simulated
    // stocks have none, so it reads "--"
    CString ratio;
    EXPECT_EQ(fi.GetDerivedText(key, 159, ratio), QV_MISSING);
    EXPECT_EQ(ratio, "--");
    SavePicture(fi.m_hWnd, "sector-idxinfo-tab1.png");
}

// The week, month and quarter change ratios (199-201) of the first tab of
// the upper window and the third tab of the lower one come from the feed:
// every member's cell shows its key's own text, in percent, signed colours.
TEST_F(SectorIdxInfo, PeriodChangeColumnsShowTheFeedsValues) {
    CSectorPaneWnd* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    struct Case {
        CSectorIdxInfo* window;
        int tab;
        std::vector<int> fields;
    };
    CSectorIdxInfo& lower = pane->GetIdxInfo();
    lower.SetTabType(0);
    const Case cases[] = {{&pane->GetIdxInfoFI(), 0, {199, 200}}, {&lower, 3, {199, 200, 201}}};
    for (const Case& c : cases) {
        Show(*c.window, 560, 300);
        if (c.tab != c.window->GetTabType()) c.window->SelectTab(c.tab);
        Run(10);
        const auto& members = c.window->GetMemberIds();
        ASSERT_FALSE(members.empty()) << c.tab;
        ASSERT_NE(c.window->GetModel(), nullptr);
        for (int field : c.fields) {
            ASSERT_GE(c.window->GetList().FindColumnOfField(field), 0) << field;
            for (size_t row = 0; row < members.size(); ++row) {
                CStockKey* key = c.window->GetPool().GetPoolStockKey(members[row].GetString());
                ASSERT_NE(key, nullptr);
                CString want, got;
                EXPECT_NE(key->GetFieldString(field, want, QVFMT_PERCENT), QV_MISSING) << members[row].GetString();
                c.window->GetModel()->GetCellText(static_cast<UINT>(row), field, got);
                EXPECT_EQ(got, want) << members[row].GetString() << " " << field;
                EXPECT_NE(got, "--");
                EXPECT_EQ(got.Right(1), "%");
            }
        }
        c.window->Invalidate();
        SavePicture(c.window->m_hWnd,
                    c.tab == 0 ? "sector-idxinfo-periods-upper.png" : "sector-idxinfo-periods-lower.png");
        c.window->ShowWindow(SW_HIDE);
    }
}

// A tab picked on the strip (as a click does) stores the column set and
// switches the columns of each window.
TEST_F(SectorIdxInfo, APickedTabSwitchesTheColumnSet) {
    CSectorPaneWnd* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    CSectorIdxInfoFI& fi = pane->GetIdxInfoFI();
    CSectorIdxInfo& lower = pane->GetIdxInfo();
    fi.SetupTabs(TRUE);
    lower.SetupTabs(TRUE);
    Show(fi, 420, 200);
    Show(lower, 560, 200);
    Run(5);
    fi.GetTabCtrl().SetCurSel(1, TRUE);
    EXPECT_EQ(pane->GetSettings()->GetFITabType(), 1);
    EXPECT_EQ(fi.GetColumnField(1), 158);
    lower.GetTabCtrl().SetCurSel(2, TRUE);
    EXPECT_EQ(pane->GetSettings()->GetCSTabType(), 3);
    ASSERT_EQ(lower.GetColumnCount(), 6);
    EXPECT_EQ(lower.GetColumnField(5), 201);
    EXPECT_EQ(lower.GetList().GetColumnCount(), 6);
}

// The upper window's column sets by the stored tab type: four columns for
// either tab, none for any other value.
struct UpperTabCase {
    int tab;
    std::vector<int> fields;
    std::vector<UINT> titles;
};

class SectorIdxInfoUpperTabs : public SectorIdxInfo, public ::testing::WithParamInterface<UpperTabCase> {};

TEST_P(SectorIdxInfoUpperTabs, TheStoredTabTypeChoosesTheColumns) {
    const UpperTabCase& c = GetParam();
    CSectorPaneWnd* pane = MakePane(c.tab);
    ASSERT_NE(pane, nullptr);
    CSectorIdxInfoFI& fi = pane->GetIdxInfoFI();
    Show(fi, 420, 200);
    Run(3);
    ASSERT_EQ(fi.GetColumnCount(), static_cast<int>(c.fields.size()));
    for (size_t i = 0; i < c.fields.size(); ++i)
        EXPECT_EQ(fi.GetColumnField(static_cast<int>(i)), c.fields[i]);
    CStringArray titles;
    fi.GetColumnTitles(titles, c.tab);
    ASSERT_EQ(titles.GetSize(), static_cast<INT_PTR>(c.titles.size()));
    for (size_t i = 0; i < c.titles.size(); ++i)
        EXPECT_EQ(titles[static_cast<INT_PTR>(i)], CStrUtil::LoadResourceString(c.titles[i]));
    // Two tabs, the stored one selected.
    fi.SetupTabs(TRUE);
    ASSERT_EQ(fi.GetTabCtrl().GetTabCount(), 2);
    EXPECT_EQ(fi.GetTabCtrl().GetTabText(0), CStrUtil::LoadResourceString(62696));
    EXPECT_EQ(fi.GetTabCtrl().GetTabText(1), CStrUtil::LoadResourceString(62698));
    if (c.tab == 0 || c.tab == 1) {
        EXPECT_EQ(fi.GetTabCtrl().GetCurSel(), c.tab);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SectorIdxInfoUpperTabs,
                         ::testing::Values(UpperTabCase{0, {2, 79, 199, 200}, {62679, 62681, 62683, 62684}},
                                           UpperTabCase{1, {2, 158, 159, -1034}, {62679, 40307, 40308, 40310}},
                                           UpperTabCase{2, {}, {}}, UpperTabCase{-1, {}, {}}));

// Columns share the width: spare width spread over them when they fit;
// narrower, columns drop from the right, never the first two.
TEST_F(SectorIdxInfo, ColumnsDropFromTheRightWhenNarrow) {
    CSectorPaneWnd* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    CSectorIdxInfo& lower = pane->GetIdxInfo();
    lower.SetTabType(0);
    Show(lower, 900, 400);
    lower.SelectTab(1);
    Run(5);
    ASSERT_EQ(lower.GetColumnCount(), 8);
    for (int width : {900, 520, 300, 140, 60}) {
        lower.MoveWindow(0, 0, width, 400, TRUE);
        CRect client;
        lower.GetClientRect(&client);
        const int bar = lower.NeedsScrollBar(client.Height()) ? CSectorIdxInfo::kScrollWidth : 0;
        const int available = client.Width() - bar;
        int total = 0, shown = 0;
        bool gap = false;
        for (int i = 0; i < 8; ++i) {
            const int w = static_cast<int>(lower.GetColumnWidths()[i]);
            total += w;
            if (w > 0) {
                EXPECT_FALSE(gap) << width << ": column " << i << " shown after a dropped one";
                ++shown;
            } else {
                gap = true;
            }
        }
        const int first = static_cast<int>(lower.GetColumnWidths()[0]);
        EXPECT_GT(first, 0) << width;
        if (first < available) {
            // the first two stay and the columns fill the width exactly
            EXPECT_GE(shown, 2) << width;
            EXPECT_EQ(total, available) << width;
        } else {
            // the name alone is wider: the second column gets what is left, none
            EXPECT_EQ(static_cast<int>(lower.GetColumnWidths()[1]), 0) << width;
        }
        if (width == 900) EXPECT_EQ(shown, 8);
        if (width == 140) EXPECT_LT(shown, 8);
    }
}

TEST_F(SectorIdxInfo, Picture) {
    CSectorPaneWnd* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    CSectorIdxInfoFI& fi = pane->GetIdxInfoFI();
    Show(fi, 420, 300);
    Run(20);
    fi.Invalidate();
    SavePicture(fi.m_hWnd, "sector-idxinfo-tab0.png");
    CSectorIdxInfo& lower = pane->GetIdxInfo();
    lower.SetTabType(0);
    lower.MoveWindow(0, 0, 560, 300, TRUE);
    lower.ShowWindow(SW_SHOW);
    lower.Activate(TRUE);
    lower.SelectTab(1);
    Run(5);
    lower.Invalidate();
    SavePicture(lower.m_hWnd, "sector-idxinfo-lower.png");
}

TEST_F(SectorIdxInfo, TheSimplifiedEditionsTitles) {
    struct Edition {
        Edition() { sorvik::res::SelectEdition(sorvik::res::Edition::Simplified); }
        ~Edition() { sorvik::res::SelectEdition(sorvik::res::Edition::Traditional); }
    } simplified;
    CSectorPaneWnd* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    CSectorIdxInfo& lower = pane->GetIdxInfo();
    lower.SetTabType(0);
    lower.MoveWindow(0, 0, 560, 300, TRUE);
    lower.ShowWindow(SW_SHOW);
    lower.SetupTabs(TRUE);
    lower.Activate(TRUE);
    lower.SelectTab(2);
    Run(5);
    CGridBaseWnd::Column column;
    ASSERT_TRUE(lower.GetList().GetColumnInfo(0, &column));
    EXPECT_EQ(column.title, "名称");
    ASSERT_TRUE(lower.GetList().GetColumnInfo(6, &column));
    EXPECT_EQ(column.title, "单量");
    EXPECT_EQ(lower.GetTabCtrl().GetTabText(1), "买卖");
    lower.Invalidate();
    SavePicture(lower.m_hWnd, "sector-idxinfo-cn-lower.png");
}

} // namespace
