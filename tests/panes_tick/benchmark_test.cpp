// Benchmark lists of a tick pane: the list type, its store in a symbol's
// stock data, the candidates of the simulated market, and the dialog.
#include "tick_pane_fixture.h"

#include "common/stock/stockmgr.h"
#include "panes/tick/related/tickbenchmark.h"
#include "qvcommon/qvcommon.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "win32/commctrl.h"
#include "win32/dlg.h"

#include <algorithm>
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

// The stored lists' key texts are resource strings, the same in both
// editions and distinct, so a symbol's lists survive a change of language.
TEST(TickBenchmarkList, KeyTextsAreTheSameInBothEditions)
{
    std::vector<std::string> seen;
    for (UINT id : {kBenchmarkIndexKey, kBenchmarkList0Key, kBenchmarkList1Key, kBenchmarkCustomKey}) {
        std::string tw, cn;
        ASSERT_TRUE(sorvik::res::FindString(sorvik::res::Edition::Traditional, id, tw)) << id;
        ASSERT_TRUE(sorvik::res::FindString(sorvik::res::Edition::Simplified, id, cn)) << id;
        EXPECT_EQ(tw, cn) << id;
        EXPECT_FALSE(tw.empty()) << id;
        EXPECT_EQ(std::find(seen.begin(), seen.end(), tw), seen.end()) << id;
        seen.push_back(tw);
    }
    EXPECT_TRUE(CTickBenchmarkList::KeyTextOfKind(2).IsEmpty());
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
    // Stored under the text of string 39115 (the same text in both editions).
    const CString list0Key = BenchmarkKeyText(kBenchmarkList0Key);
    EXPECT_EQ(list0Key, "TickBenchmark0");
    int kind = -1;
    ASSERT_TRUE(key.fnStockDataGetInt(list0Key, kind));
    EXPECT_EQ(kind, 0);
    ASSERT_EQ(key.fnStockDataGetSizeOfIntArray(list0Key), 3);
    int flag = -1;
    ASSERT_TRUE(key.fnStockDataGetIntFromArray(list0Key, 1, flag));
    EXPECT_EQ(flag, 0);

    CTickBenchmarkList back(0);
    back.LoadFromKey(&key);
    EXPECT_EQ(Items(back), "A+,B-,C+");
    EXPECT_EQ(back.GetCustomSymbolAt(1), "2317.TW");
    EXPECT_TRUE(back.IsCustomCheckedAt(1));
    // A flag other than 1 reads as unchecked; a list of the other kind has
    // its own store.
    key.fnStockDataRemoveIntArray(list0Key);
    for (int f : {1, 2, 1})
        key.fnStockDataArrayAddInt(list0Key, f);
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

// The custom rows: a row that gets its first symbol is checked, a symbol that
// another row shows is refused with 63723 (also on OK, which then stays
// open), an emptied unchecked row is cleared; with list 1 shown the check
// list takes the rows' place, and switching back restores the template's.
TEST_F(TickBenchmarkStore, CustomRowsResolveTheirSymbolsOnce)
{
    CStockMgr mgr;
    mgr.SetUserDataFolder(home.path().string().c_str());
    ASSERT_TRUE(mgr.Init());
    g_pStockMgr = &mgr;
    const CTickBenchmarkList list0 = ListOf(0, {{"TSE.TW", false}});
    const CTickBenchmarkList list1 = ListOf(1, {{"2317.TW", true}});
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0));
    std::vector<std::string> messages;
    sorvik::test::ScopedResponder boxes(qvSetMessageResponder, [&](const QvMessageBox& box) {
        messages.push_back(box.text);
        return IDOK;
    });
    auto rectOf = [](HWND dlg, int id) {
        RECT r{};
        ::GetWindowRect(::GetDlgItem(dlg, id), &r);
        ::MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
        return CRect(r);
    };
    auto text = [](HWND dlg, int id) {
        char buffer[128] = {};
        ::GetWindowText(::GetDlgItem(dlg, id), buffer, sizeof buffer);
        return std::string(buffer);
    };
    auto checked = [](HWND dlg, int id) { return ::SendDlgItemMessage(dlg, id, BM_GETCHECK, 0, 0) == BST_CHECKED; };
    std::string firstRow;
    bool firstChecked = false, duplicateRefused = false, okStayedOpen = false;
    CRect templateList, movedList, restoredList, label, label2;
    int round = 0;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            if (round++)
                return;
            HWND dlg = e.hDlg;
            templateList = rectOf(dlg, 1225);
            label = rectOf(dlg, 1151);
            label2 = rectOf(dlg, 1152);
            // Row 0 takes its first symbol when its edit loses the focus.
            ::SetWindowText(::GetDlgItem(dlg, 1122), "2330.TW");
            ::SetFocus(::GetDlgItem(dlg, 1122));
            ::SendMessage(dlg, CTickBenchmarkDlg::kMsgResolveRow, 0, 0);
            firstRow = text(dlg, 1122);
            firstChecked = checked(dlg, 1199);
            // Row 1 names the same symbol: refused, the row stays unresolved.
            ::SetWindowText(::GetDlgItem(dlg, 1123), "2330.TW");
            ::SetFocus(::GetDlgItem(dlg, 1123));
            ::SendMessage(dlg, CTickBenchmarkDlg::kMsgResolveRow, 1, 0);
            duplicateRefused = messages.size() == 1 && !checked(dlg, 1200);
            // OK resolves the focused row first and stays open on the refusal.
            win32ui::ClickDlgItem(dlg, IDOK);
            okStayedOpen = ::IsWindow(dlg) && ::IsWindowVisible(dlg) && messages.size() == 2;
            // List 1 shown: the list takes the custom rows' area; back again.
            ::SendDlgItemMessage(dlg, 1275, CB_SETCURSEL, 1, 0);
            ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(1275, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(dlg, 1275)));
            movedList = rectOf(dlg, 1225);
            ::SendDlgItemMessage(dlg, 1275, CB_SETCURSEL, 0, 0);
            ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(1275, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(dlg, 1275)));
            restoredList = rectOf(dlg, 1225);
            if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
                win32ui::RenderWindowToPng(dlg, (std::string(dir) + "/dialog_353_rows.png").c_str());
            // Emptied and unchecked, row 1 is cleared; OK then closes.
            ::SetWindowText(::GetDlgItem(dlg, 1123), "");
            ::SetFocus(::GetDlgItem(dlg, 1123));
            win32ui::ClickDlgItem(dlg, IDOK);
        });
    CTickBenchmarkDlg dialog(true, 0, &list0, &list1, &parent);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(firstRow.rfind("2330 ", 0), 0u) << firstRow;
    EXPECT_TRUE(firstChecked);
    EXPECT_TRUE(duplicateRefused);
    EXPECT_TRUE(okStayedOpen);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(movedList.left, label.left);
    EXPECT_EQ(movedList.top, label2.top);
    EXPECT_EQ(movedList.bottom, label.bottom);
    EXPECT_EQ(restoredList, templateList);
    const CTickBenchmarkList* custom = dialog.GetList(0);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetCustomSymbolAt(0), "2330.TW");
    EXPECT_TRUE(custom->IsCustomCheckedAt(0));
    EXPECT_TRUE(custom->GetCustomSymbolAt(1).IsEmpty());
    EXPECT_FALSE(custom->IsCustomCheckedAt(1));
    parent.DestroyWindow();
    g_pStockMgr = nullptr;
    mgr.Fini();
}

// Stored custom slots fill their rows when the dialog starts: a known symbol
// shows its code without the default exchange and its name, with the slot's
// check; a symbol the symbol lists do not know leaves its row empty and
// unchecked; OK keeps both slots as they were.
TEST_F(TickBenchmarkStore, StoredCustomRowsFillTheirRows)
{
    CStockMgr mgr;
    mgr.SetUserDataFolder(home.path().string().c_str());
    ASSERT_TRUE(mgr.Init());
    g_pStockMgr = &mgr;
    CTickBenchmarkList list0 = ListOf(0, {{"TSE.TW", true}});
    list0.SetCustomSymbolAt(0, "2330.TW");
    list0.SetCustomCheckedAt(0, true);
    list0.SetCustomSymbolAt(2, "NOSUCH.TW");
    list0.SetCustomCheckedAt(2, true);
    const CTickBenchmarkList list1 = ListOf(1, {{"2317.TW", true}});
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0));
    std::string rows[3];
    bool checks[3] = {};
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            for (int i = 0; i < 3; ++i) {
                char buffer[128] = {};
                ::GetWindowText(::GetDlgItem(e.hDlg, 1122 + i), buffer, sizeof buffer);
                rows[i] = buffer;
                checks[i] = ::SendDlgItemMessage(e.hDlg, 1199 + i, BM_GETCHECK, 0, 0) == BST_CHECKED;
            }
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
    CTickBenchmarkDlg dialog(true, 0, &list0, &list1, &parent);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(rows[0].rfind("2330 ", 0), 0u) << rows[0];
    EXPECT_GT(rows[0].size(), 5u) << "the symbol's name follows its code";
    EXPECT_TRUE(checks[0]);
    EXPECT_EQ(rows[1], "");
    EXPECT_FALSE(checks[1]);
    EXPECT_EQ(rows[2], "") << "a symbol the lists do not know";
    EXPECT_FALSE(checks[2]);
    const CTickBenchmarkList* result = dialog.GetList(0);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetCustomSymbolAt(0), "2330.TW");
    EXPECT_TRUE(result->IsCustomCheckedAt(0));
    EXPECT_TRUE(result->GetCustomSymbolAt(2).IsEmpty()) << "the unknown symbol's row was empty";
    parent.DestroyWindow();
    g_pStockMgr = nullptr;
    mgr.Fini();
}

} // namespace
