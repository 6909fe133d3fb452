// Benchmark lists of a tick pane: the list type, its store in a symbol's
// stock data, the candidates of the simulated market, and the dialog.
#include "tick_pane_fixture.h"

#include "common/stock/stockmgr.h"
#include "panes/tick/related/tickbenchmark.h"
#include "qvcommon/qvcommon.h"
#include "qvstock/stockkey.h"
#include "scoped_responder.h"
#include "win32/commctrl.h"
#include "win32/dlg.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace ticktest;

namespace {

std::string Items(const CTickBenchmarkList& list)
{
    std::string out;
    for (int i = 0; i < list.GetCount(); ++i)
        out += (i ? "," : "") + std::string(list.GetSymbolAt(i).GetString()) + (list.IsCheckedAt(i) ? "+" : "-");
    return out;
}

CTickBenchmarkList ListOf(int kind, const std::vector<std::pair<const char*, bool>>& items)
{
    CTickBenchmarkList list(kind);
    for (const auto& [id, checked] : items)
        list.GetItems().push_back({id, checked});
    return list;
}

TEST(TickBenchmarkList, CustomSlotsGrowOnlyWithinFive)
{
    CTickBenchmarkList list(0);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCustomCount(), 5);
    EXPECT_EQ(list.GetCheckedCustomCount(), 0);
    list.SetCustomSymbolAt(7, "2330.TW");
    list.SetCustomCheckedAt(-1, true);
    EXPECT_EQ(list.GetCheckedCustomCount(), 0);
    list.GetCustomItems().resize(1);
    list.SetCustomSymbolAt(3, "2317.TW");
    EXPECT_EQ(list.GetCustomCount(), 4);
    EXPECT_EQ(list.GetCustomSymbolAt(3), "2317.TW");
    EXPECT_TRUE(list.GetCustomSymbolAt(9).IsEmpty());
    EXPECT_FALSE(list.IsCustomCheckedAt(9));
}

TEST(TickBenchmarkList, CheckMarksFollowTheSameSymbolOfTheSameKind)
{
    const CTickBenchmarkList source = ListOf(0, {{"TSE.TW", false}, {"TSE24.TW", true}});
    CTickBenchmarkList target = ListOf(0, {{"tse.tw", true}, {"TSE24.TW", false}, {"OTC.TW", true}});
    ASSERT_TRUE(source.CopyCheckedTo(&target));
    EXPECT_EQ(Items(target), "tse.tw+,TSE24.TW+,OTC.TW+") << "ids differing in case do not match";
    CTickBenchmarkList other = ListOf(1, {{"TSE24.TW", false}});
    EXPECT_FALSE(source.CopyCheckedTo(&other));
    EXPECT_EQ(Items(other), "TSE24.TW-");
    EXPECT_FALSE(source.CopyCheckedTo(nullptr));
}

class TickBenchmarkStore : public TickPaneFixture {};

TEST_F(TickBenchmarkStore, AListRoundTripsThroughTheSymbolsStockData)
{
    CStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound());
    CTickBenchmarkList list = ListOf(0, {{"A", true}, {"B", false}, {"C", true}});
    list.SetCustomSymbolAt(1, "2317.TW");
    list.SetCustomCheckedAt(1, true);
    list.SaveToKey(&key);
    list.SaveCustom(&key);
    int kind = -1;
    ASSERT_TRUE(key.fnStockDataGetInt(kBenchmarkList0Key, kind));
    EXPECT_EQ(kind, 0);
    ASSERT_EQ(key.fnStockDataGetSizeOfIntArray(kBenchmarkList0Key), 3);
    int flag = -1;
    ASSERT_TRUE(key.fnStockDataGetIntFromArray(kBenchmarkList0Key, 1, flag));
    EXPECT_EQ(flag, 0);

    CTickBenchmarkList back(0);
    back.LoadFromKey(&key);
    EXPECT_EQ(Items(back), "A+,B-,C+");
    EXPECT_EQ(back.GetCustomSymbolAt(1), "2317.TW");
    EXPECT_TRUE(back.IsCustomCheckedAt(1));
    // A flag other than 1 reads as unchecked; a list of the other kind has
    // its own store.
    key.fnStockDataRemoveIntArray(kBenchmarkList0Key);
    for (int f : {1, 2, 1})
        key.fnStockDataArrayAddInt(kBenchmarkList0Key, f);
    back.LoadFromKey(&key);
    EXPECT_EQ(Items(back), "A+,B-,C+");
    CTickBenchmarkList related(1);
    related.LoadFromKey(&key);
    EXPECT_EQ(related.GetCount(), 0);
    // No key: nothing happens.
    list.SaveToKey(nullptr);
    related.LoadFromKey(nullptr);
    EXPECT_EQ(related.GetCount(), 0);
}

TEST_F(TickBenchmarkStore, CandidatesOfTheSimulatedMarketKeepTheUsersChecks)
{
    CStockMgr mgr;
    mgr.SetUserDataFolder(home.path().string().c_str());
    ASSERT_TRUE(mgr.Init());
    g_pStockMgr = &mgr;
    CStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound());
    // The market index is checked by the service's flag, the industry index not.
    CTickBenchmarkList indexes(0);
    indexes.LoadCandidates(&key, &mgr);
    ASSERT_EQ(indexes.GetCount(), 2);
    EXPECT_EQ(indexes.GetSymbolAt(0), "TSE.TW");
    EXPECT_TRUE(indexes.IsCheckedAt(0));
    EXPECT_FALSE(indexes.IsCheckedAt(1));
    // Related symbols are all checked.
    CTickBenchmarkList related(1);
    related.LoadCandidates(&key, &mgr);
    for (int i = 0; i < related.GetCount(); ++i)
        EXPECT_TRUE(related.IsCheckedAt(i)) << i;

    // The pane refreshes both lists with the symbol and keeps the stored
    // check marks of the user.
    ASSERT_TRUE(MakePane("2330.TW", 4, false));
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_TRUE(data);
    pane->LoadBenchmarkLists(data, pane->GetStockKey(), TRUE);
    ASSERT_EQ(data->GetBenchmarkList(0)->GetCount(), 2);
    data->GetBenchmarkList(0)->SetCheckedAt(0, false);
    data->GetBenchmarkList(0)->SetCheckedAt(1, true);
    data->GetBenchmarkList(0)->SaveToKey(pane->GetStockKey());
    pane->LoadBenchmarkLists(data, pane->GetStockKey(), TRUE);
    EXPECT_EQ(Items(*data->GetBenchmarkList(0)), Items(ListOf(0, {{"TSE.TW", false}, {indexes.GetSymbolAt(1), true}})));
    EXPECT_EQ(data->GetBenchmarkListIndex(), related.GetCount() ? 1 : 0);
    // A copied record copies its lists.
    CTickModeData copy(*data);
    copy.GetBenchmarkList(0)->SetCheckedAt(0, true);
    EXPECT_FALSE(data->GetBenchmarkList(0)->IsCheckedAt(0));
    TearDownPane();
    g_pStockMgr = nullptr;
    mgr.Fini();
}

TEST_F(TickBenchmarkStore, TheDialogRefusesNothingCheckedAndSwitchesLists)
{
    const CTickBenchmarkList list0 = ListOf(0, {{"TSE.TW", false}, {"TSE24.TW", false}});
    const CTickBenchmarkList list1 = ListOf(1, {{"2317.TW", true}});
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0));
    std::vector<std::string> messages;
    sorvik::test::ScopedResponder boxes(qvSetMessageResponder, [&](const QvMessageBox& box) {
        messages.push_back(box.text);
        return IDOK;
    });
    bool listTookRows = false;
    int round = 0;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            if (round++)
                return;
            if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
                win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/dialog_353.png").c_str());
            // Nothing checked in list 0: OK is refused.
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            // Switching to list 1 hides the custom rows; its list is checked.
            ::SendDlgItemMessage(e.hDlg, 1275, CB_SETCURSEL, 1, 0);
            ::SendMessage(e.hDlg, WM_COMMAND, MAKEWPARAM(1275, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(::GetDlgItem(e.hDlg, 1275)));
            listTookRows = !::IsWindowVisible(::GetDlgItem(e.hDlg, 1122));
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
    CTickBenchmarkDlg dialog(true, 0, &list0, &list1, &parent);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(messages.size(), 1u) << "the refusal of nothing checked";
    EXPECT_TRUE(listTookRows);
    EXPECT_EQ(dialog.GetListIndex(), 1);
    EXPECT_TRUE(dialog.GetShowBenchmark());
    EXPECT_EQ(Items(*dialog.GetList(1)), "2317.TW+");
    parent.DestroyWindow();
}

} // namespace
