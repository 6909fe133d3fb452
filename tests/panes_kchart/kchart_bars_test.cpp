// The K-line pane's three newest bars and its special lists on the simulated
// market: a day chart at 10:00 ends in a bar made from the quote; a week
// chart merges the quote into the week's history bar; minute charts end in
// the minute records; the period rules; a special list chosen for the pane
// gives its members (the day's gainers), steps through them and follows
// their pseudo-symbol as the market moves.
#include "chart/duelchartwnd.h"
#include "chart/kchartengine.h"
#include "chart/kchartmodedata.h"
#include "chart/tachartwnd.h"
#include "chart/taobj.h"
#include "chart/tatlbobj.h"
#include "chart/tlbchartwnd.h"
#include "common/base/sysparam.h"
#include "common/stock/pseudosymbollist.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "pane_fixtures.h"
#include "panes/kchart/kchartpanewnd.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "panes/kchart/inspwnd.h"
#include "panes/kchart/kchartmodesheet.h"
#include "qvsymbol/qvsymbol.h"
#include "qvsymbolui/qvsymbolui.h"
#include "resources/ui.h"
#include "win32/commctrl.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <strings.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using sorvik::test::PaneFrameFixture;

class KChartBars : public PaneFrameFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PaneFrameFixture::SetUp());
        sorvik::res::InstallResourceLoaders();
    }

    CKChartPaneWnd* MakeChart(const char* symbol, int freq, CListID list = CListID()) {
        auto* data = new CKChartModeData;
        data->SetInit(1);
        data->SetSymbol(symbol, TRUE, FALSE);
        data->SetFreq(freq);
        if (list.GetType() != 0 || !list.GetID().IsEmpty()) data->SetListID(list);
        data->Normalize();
        return MakePane<CKChartPaneWnd>(10, data, 800, 480, "K-line pane");
    }

    static std::string Shown(CKChartPaneWnd* pane) {
        CString symbol;
        pane->GetChartModeData()->GetSymbol(symbol);
        return symbol.GetString();
    }
};

TEST(KChartPeriods, NewPeriodsByFrequency) {
    const struct {
        int last, trading, freq;
        BOOL newPeriod;
    } cases[] = {
        {0, 20240605, 9, TRUE},            // no bar yet
        {20240605, 0, 9, FALSE},           // no trade date
        {20240605, 19700101, 9, TRUE},
        {19700101, 20240605, 9, FALSE},
        {20240603, 20240605, 9, FALSE},    // Monday and Wednesday of one week
        {20240602, 20240608, 12, FALSE},   // Sunday to Saturday
        {20240601, 20240603, 9, TRUE},     // Saturday, then the next Monday
        {20240531, 20240605, 9, TRUE},
        {20240503, 20240605, 10, TRUE},
        {20240603, 20240628, 13, FALSE},
        {20240628, 20240701, 14, TRUE},
        {20240628, 20240628, 15, FALSE},
        {20231229, 20240102, 16, TRUE},
        {20240605, 20240606, 8, TRUE},     // other frequencies: always new
    };
    for (const auto& c : cases)
        EXPECT_EQ(CKChartPaneWnd::IsNewPeriod(c.last, c.trading, c.freq), c.newPeriod)
            << c.last << " " << c.trading << " " << c.freq;
}

// At 10:00 the day's history bar does not exist yet: the last bar is made
// from the quote (date and second date today, time 0), the two before it are
// the newest history bars.
TEST_F(KChartBars, ADayChartEndsInTheQuotesBar) {
    CKChartPaneWnd* pane = MakeChart("2330.TW", 8);
    ASSERT_NE(pane, nullptr);
    CStockKey* key = pane->GetStockKey();
    ASSERT_NE(key, nullptr);
    ASSERT_NE(pane->GetQuoteBars(), nullptr);
    const QVHistData* bars = pane->GetQuoteBars();
    const int today = key->GetTradingDate();
    EXPECT_EQ(bars[2].tradeDate, today);
    EXPECT_EQ(bars[2].date, today);
    EXPECT_EQ(bars[2].time, 0);
    EXPECT_EQ(bars[2].open, key->GetField(FID_OPEN));
    EXPECT_EQ(bars[2].high, key->GetField(FID_HIGH));
    EXPECT_EQ(bars[2].low, key->GetField(FID_LOW));
    EXPECT_EQ(bars[2].close, key->GetField(FID_PRICE));
    EXPECT_DOUBLE_EQ(bars[2].volume, static_cast<double>(key->GetField(FID_TOTAL_VOLUME)) *
                                         std::max(1, key->GetField(FID_VOLUME_UNIT)));
    EXPECT_GT(bars[1].tradeDate, 0);
    EXPECT_LT(bars[1].tradeDate, today) << "the newest history bar";
    EXPECT_LT(bars[0].tradeDate, bars[1].tradeDate);

    // The market moves: the trades renew the last bar.
    Run(300, 5);
    EXPECT_EQ(bars[2].close, key->GetField(FID_PRICE));
    EXPECT_EQ(bars[2].high, key->GetField(FID_HIGH));
}

// A week chart in the week of its newest history bar merges the quote into
// that bar: a high at least the quote's, the quote's last price as close.
TEST_F(KChartBars, AWeekChartMergesTheQuoteIntoItsWeek) {
    CKChartPaneWnd* pane = MakeChart("2330.TW", 9);
    ASSERT_NE(pane, nullptr);
    CStockKey* key = pane->GetStockKey();
    ASSERT_NE(key, nullptr);
    const QVHistData* bars = pane->GetQuoteBars();
    ASSERT_NE(bars, nullptr);
    const int ack = key->GetHistAckDate(9);
    const int today = key->GetTradingDate();
    ASSERT_GT(bars[2].tradeDate, 0);
    if (CKChartPaneWnd::IsNewPeriod(ack, today, 9)) {
        EXPECT_EQ(bars[2].tradeDate, today) << "a new week: a bar of its own";
    } else {
        EXPECT_LE(bars[2].tradeDate, today);
        EXPECT_GE(bars[2].high, key->GetField(FID_HIGH));
        EXPECT_LE(bars[2].low, key->GetField(FID_LOW));
    }
    EXPECT_EQ(bars[2].close, key->GetField(FID_PRICE));
}

// A five-minute chart ends in the minute records of the day.
TEST_F(KChartBars, AMinuteChartEndsInTheDaysMinutes) {
    CKChartPaneWnd* pane = MakeChart("2330.TW", 3);
    ASSERT_NE(pane, nullptr);
    CStockKey* key = pane->GetStockKey();
    ASSERT_NE(key, nullptr);
    const QVHistData* bars = pane->GetQuoteBars();
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars[2].tradeDate, key->GetTradingDate());
    EXPECT_GE(bars[2].time, 90000);
    EXPECT_LE(bars[2].time, 100000);
    EXPECT_GE(bars[2].high, bars[2].low);
    EXPECT_GT(bars[2].close, 0);
    EXPECT_LT(bars[1].time, bars[2].time);
}

// With ShowTSEKData a listed stock's day to year bars come from the
// alternative series; other symbols and frequencies keep theirs.
TEST_F(KChartBars, TheAlternativeSeriesForListedStocks) {
    CKChartPaneWnd* pane = MakeChart("2330.TW", 8);
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(g_pSysParam, nullptr);
    CStockKey stock, index;
    ASSERT_TRUE(stock.Setup("2330.TW"));
    ASSERT_TRUE(index.Setup("TSE.TW"));
    const BYTE saved = g_pSysParam->GetShowTSEKData();
    g_pSysParam->SetShowTSEKData(1);
    const int plain[] = {8, 9, 10, 14, 15, 16};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(CKChartPaneWnd::MapFrequency(&stock, plain[i]), 24 + i) << plain[i];
        EXPECT_EQ(CKChartPaneWnd::MapFrequency(&index, plain[i]), plain[i]) << plain[i];
    }
    EXPECT_EQ(CKChartPaneWnd::MapFrequency(&stock, 3), 3);
    EXPECT_EQ(CKChartPaneWnd::MapFrequency(&stock, 11), 11);
    g_pSysParam->SetShowTSEKData(0);
    EXPECT_EQ(CKChartPaneWnd::MapFrequency(&stock, 8), 8);
    g_pSysParam->SetShowTSEKData(saved);
}

// The chart windows load their bars as the pane does: with ShowTSEKData a
// listed stock's K-line and three-line-break charts ask for the alternative
// series, and for the plain one again once it is off.
TEST_F(KChartBars, ChartsLoadTheAlternativeSeriesWithThePane) {
    ASSERT_NE(g_pSysParam, nullptr);
    const BYTE saved = g_pSysParam->GetShowTSEKData();
    g_pSysParam->SetShowTSEKData(1);
    CKChartPaneWnd* pane = MakeChart("2330.TW", 8);
    ASSERT_NE(pane, nullptr);
    CStockKey* key = pane->GetStockKey();
    ASSERT_NE(key, nullptr);
    auto* kline = dynamic_cast<CTAChartWnd*>(pane->GetChartWnd());
    ASSERT_NE(kline, nullptr);
    EXPECT_EQ(kline->GetEngine()->GetHistFrequency(key, 8), 24);
    EXPECT_EQ(kline->GetEngine()->GetHistFrequency(key, 16), 29);
    ASSERT_NE(kline->GetEngine()->GetPriceSeries(), nullptr);
    EXPECT_GT(kline->GetEngine()->GetPriceSeries()->GetVisibleEnd(), 1) << "the alternative day bars are shown";

    CKChartModeData edited(*pane->GetChartModeData());
    edited.SetMainChartType(6);
    pane->ApplyModeData(&edited);
    auto* tlb = dynamic_cast<CTLBChartWnd*>(pane->GetChartWnd());
    ASSERT_NE(tlb, nullptr);
    EXPECT_EQ(tlb->GetEngine()->GetHistFrequency(key, 9), 25);

    g_pSysParam->SetShowTSEKData(0);
    tlb->LoadChart(key, 8, FALSE);
    EXPECT_EQ(tlb->GetEngine()->GetHistFrequency(key, 9), 9);
    g_pSysParam->SetShowTSEKData(saved);
}

// A quarter bar made from the quote: a date after the newest history bar's
// stays; the newest history bar's own date, while that bar is not of the
// trade date, moves to the next quarter's end.
TEST_F(KChartBars, AQuarterBarIsDatedAtItsPeriodsEnd) {
    CKChartPaneWnd* pane = MakeChart("2330.TW", 14);
    ASSERT_NE(pane, nullptr);
    CStockKey* key = pane->GetStockKey();
    ASSERT_NE(key, nullptr);
    int n = 0;
    std::unique_ptr<QVHistData[]> newest(key->GetNewKData(14, -1, 0, 0, 1, TRUE, TRUE, &n));
    ASSERT_TRUE(newest && n > 0);
    const int last = newest[n - 1].tradeDate;
    QVHistData later{};
    later.tradeDate = later.date = 20991231;
    pane->SetPeriodEndDate(key, &later);
    EXPECT_EQ(later.tradeDate, 20991231);
    EXPECT_EQ(later.date, 20991231);
    if (!pane->IsLastBarCurrent(key)) {
        QVHistData same{};
        same.tradeDate = same.date = last;
        pane->SetPeriodEndDate(key, &same);
        int month = last / 100 % 100 + 3, year = last / 10000;
        if (month > 12) {
            month = 3;
            ++year;
        }
        EXPECT_EQ(same.tradeDate / 100, year * 100 + month) << last;
        EXPECT_EQ(same.date, same.tradeDate);
    }
}

// Without a key or settings nothing is rebuilt.
TEST_F(KChartBars, NothingIsBuiltWithoutAKey) {
    CKChartPaneWnd* pane = MakeChart("2330.TW", 8);
    ASSERT_NE(pane, nullptr);
    QVHistData bars[3] = {};
    bars[0].close = 7;
    EXPECT_EQ(pane->AddKChartQuoteData(nullptr, bars, -1), 0);
    EXPECT_EQ(bars[0].close, 7) << "the buffer keeps its content";
    EXPECT_EQ(pane->AddKChartQuoteData(pane->GetStockKey(), nullptr, -1), 0);
    EXPECT_EQ(pane->AddKChartQuoteData(pane->GetStockKey(), bars, 0), 1) << "date 0 is the newest data";
}

// A special list chosen for the pane: its members are the day's gainers; the
// pane steps through them from the first and keeps its table of them.
TEST_F(KChartBars, ASpecialListGivesThePaneTheDaysGainers) {
    CKChartPaneWnd* pane = MakeChart("2330.TW", 8);
    ASSERT_NE(pane, nullptr);
    CListID special(LISTTYPE_SPECIAL, "SPC01");
    EXPECT_EQ(pane->SendMessage(kMsgPaneSymbolList, reinterpret_cast<WPARAM>(&special), 0), 1);
    auto* list = dynamic_cast<CSpecialList*>(pane->GetWatchList());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(pane->GetChartModeData()->GetWatchListID().GetType(), LISTTYPE_SPECIAL);
    const int count = list->GetCount();
    ASSERT_GT(count, 1);
    EXPECT_EQ(pane->GetSpecialListTable().GetCount(), count);
    const std::vector<CString> members = pane->GetWatchListSymbols();
    ASSERT_EQ(static_cast<int>(members.size()), count);
    // Gainers first: the change ratios fall along the list.
    int previous = INT32_MAX;
    for (const CString& id : members) {
        CStockKey key;
        ASSERT_TRUE(key.Setup(id));
        key.UpdateQuote();
        const int ratio = key.GetField(FID_CHANGE_RATIO);
        EXPECT_LE(ratio, previous) << id.GetString();
        previous = ratio;
    }
    // 2330.TW may be among them; the step goes to the member after it, or
    // to the first.
    const std::string before = Shown(pane);
    pane->SendMessage(WM_COMMAND, 6205, 0);
    const CString expected = CKChartPaneWnd::NeighbourOf(members, CString(before.c_str()), TRUE);
    EXPECT_EQ(Shown(pane), std::string(expected.GetString()));
    EXPECT_EQ(std::string(pane->GetStockKey()->GetID()), Shown(pane)) << "the key follows";

    // The market moves an hour: the pseudo-symbol's rows renew the members,
    // the pane's table follows them.
    Run(3600, 10);
    list = dynamic_cast<CSpecialList*>(pane->GetWatchList());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(pane->GetSpecialListTable().GetCount(), list->GetCount());
    for (int i = 0; i < list->GetCount(); ++i) {
        CString id;
        list->GetSymbolIdString(i, id, FALSE);
        EXPECT_EQ(pane->GetSpecialListTable().LookupFirst(id), i) << id.GetString();
    }
}

// The user's road: the settings sheet's list chooser offers the special
// lists (kind 特殊); the one chosen becomes the pane's watch list, whose
// first member the next step shows.
TEST_F(KChartBars, TheSettingsSheetsListChooserOffersTheSpecialLists) {
    CKChartPaneWnd* pane = MakeChart("2330.TW", 8);
    ASSERT_NE(pane, nullptr);
    std::vector<std::string> specials;
    bool picked = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        if (auto* sheet = dynamic_cast<CKChartModeSheet*>(ev.dialog)) {
            HWND general = sheet->GetGeneralPage().m_hWnd;
            if (general) win32ui::ClickDlgItem(general, 1102);
            win32ui::ClickDlgItem(ev.hDlg, IDOK);
            return;
        }
        HWND list = ::GetDlgItem(ev.hDlg, qvsymbolui::kSelectList);
        if (!list) {
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
            return;
        }
        const int n = static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        int pick = -1;
        for (int r = 0; r < n; ++r) {
            char kind[64] = {}, name[128] = {};
            LVITEM item{};
            item.pszText = kind;
            item.cchTextMax = sizeof kind;
            ::SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
            item.iSubItem = 1;
            item.pszText = name;
            item.cchTextMax = sizeof name;
            ::SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
            if (std::string(kind) != "特殊") continue;
            specials.emplace_back(name);
            if (pick < 0) pick = r;
        }
        if (pick < 0) {
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
            return;
        }
        LVITEM st{};
        st.stateMask = st.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(pick), reinterpret_cast<LPARAM>(&st));
        ::SendMessage(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(pick), FALSE);
        SavePicture(ev.hDlg, "kchart-special-lists.png");
        picked = true;
        win32ui::SimulateKey(list, VK_RETURN, true);
        win32ui::SimulateKey(list, VK_RETURN, false);
        win32ui::PumpPendingMessages();
    });
    pane->SendMessage(WM_COMMAND, 6115, 0);
    win32ui::SetDialogResponder(nullptr);
    ASSERT_TRUE(picked);
    EXPECT_EQ(specials, (std::vector<std::string>{"漲幅前二十名", "跌幅前二十名", "成交量前二十名"}));
    EXPECT_EQ(pane->GetChartModeData()->GetWatchListID().GetType(), LISTTYPE_SPECIAL);
    auto* list = dynamic_cast<CSpecialList*>(pane->GetWatchList());
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetCount(), 0);
    const std::vector<CString> members = pane->GetWatchListSymbols();
    const std::string before = Shown(pane);
    pane->SendMessage(WM_COMMAND, 6205, 0);
    EXPECT_EQ(Shown(pane), std::string(CKChartPaneWnd::NeighbourOf(members, CString(before.c_str()), TRUE)));
    // The panel shows the member the pane stepped to.
    ASSERT_NE(pane->GetInspectWnd(), nullptr);
    const auto& groups = pane->GetInspectWnd()->GetGroups();
    ASSERT_FALSE(groups.empty());
    ASSERT_FALSE(groups[0].Items.empty());
    const CString name = pane->GetStockKey()->GetName();
    ASSERT_FALSE(name.IsEmpty());
    EXPECT_NE(groups[0].Items[0].Label.Find(name), -1) << groups[0].Items[0].Label.GetString();
    if (hostHwnd) ::ShowWindow(hostHwnd, SW_SHOW);
    pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    SavePicture(pane->GetSafeHwnd(), "kchart-special-list-pane.png");
}

} // namespace

namespace {

// What reached a window through the stock manager: the kinds and the symbol
// ids of the quote notifications (empty for a record of no symbol).
struct ReachedNotice {
    WPARAM kind;
    std::string id;
};
std::vector<ReachedNotice>* g_paneNotices = nullptr;
WNDPROC g_paneProc = nullptr;

ReachedNotice NoticeOf(WPARAM kind, LPARAM record) {
    ReachedNotice n{kind, {}};
    if (record && QVIsSymbolNotify(static_cast<int>(kind))) {
        const char* rec = reinterpret_cast<const char*>(record);
        n.id.assign(rec, strnlen(rec, 19));
    }
    return n;
}

LRESULT CALLBACK RecordPaneNotice(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QUOTE_NOTIFY && g_paneNotices) g_paneNotices->push_back(NoticeOf(wp, lp));
    return ::CallWindowProc(g_paneProc, h, msg, wp, lp);
}

std::vector<ReachedNotice>* g_bareNotices = nullptr;
LRESULT CALLBACK RecordBareNotice(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QUOTE_NOTIFY && g_bareNotices) g_bareNotices->push_back(NoticeOf(wp, lp));
    return ::DefWindowProc(h, msg, wp, lp);
}

} // namespace

// The pane's pool is added to the stock manager for its window while all
// the pane acts on comes through its key: with a K-line, bar or line chart
// and a plain watch list. The two-symbol chart (its second key) and a
// special watch list (its pseudo-symbol) take every notification again;
// a K-line chart brings the pool back.
TEST_F(KChartBars, ThePoolFiltersTheRelayWhileThePaneFollowsItsKeyAlone) {
    CKChartPaneWnd* pane = MakeChart("2330.TW", 8);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->IsNotifyPoolBound());
    EXPECT_NE(pane->GetQuotePool().GetRelay(), nullptr);

    pane->SendMessage(WM_COMMAND, 8609, 0);   // the two-symbol comparison
    ASSERT_NE(pane->GetChartWnd(), nullptr);
    ASSERT_TRUE(pane->GetChartWnd()->IsKindOf(RUNTIME_CLASS(CDuelChartWnd)));
    EXPECT_FALSE(pane->IsNotifyPoolBound());
    EXPECT_EQ(pane->GetQuotePool().GetRelay(), nullptr);
    pane->SendMessage(WM_COMMAND, 8607, 0);   // bars: a K-line window again
    ASSERT_TRUE(pane->GetChartWnd()->IsKindOf(RUNTIME_CLASS(CTAChartWnd)));
    EXPECT_TRUE(pane->IsNotifyPoolBound());
    EXPECT_NE(pane->GetQuotePool().GetRelay(), nullptr);

    CListID special(LISTTYPE_SPECIAL, "SPC01");
    EXPECT_EQ(pane->SendMessage(kMsgPaneSymbolList, reinterpret_cast<WPARAM>(&special), 0), 1);
    ASSERT_NE(dynamic_cast<CSpecialList*>(pane->GetWatchList()), nullptr);
    EXPECT_FALSE(pane->IsNotifyPoolBound());
    EXPECT_EQ(pane->GetQuotePool().GetRelay(), nullptr);

    // Gone with its window: the relay goes on without it.
    pane->SendMessage(WM_COMMAND, 6205, 0);
    frame->DestroyWindow();
    frame = nullptr;
    Run(30, 5);
}

// Opted in, the pane still takes every notification of its symbol and every
// one of no symbol, as a window without a pool does; another symbol's
// quotes and ticks pass it by. What it shows is what a fresh key of its
// symbol reads after the same minutes (the trade time and price), and its
// newest bars are those its key gives at that time, on day and minute charts.
TEST_F(KChartBars, AnOptedInPaneTakesEveryNotificationOfItsSymbolAndShowsTheSame) {
    CKChartPaneWnd* pane = MakeChart("2330.TW", 8);
    ASSERT_NE(pane, nullptr);
    CStockKey other;   // another symbol the service sends all the while
    ASSERT_TRUE(other.Setup("2317.TW"));
    other.UpdateTick(1, 0, 0);
    for (const int freq : {8, 3}) {
        SCOPED_TRACE(freq);
        if (pane->GetChartFreq() != freq) {
            CKChartModeData edited(*pane->GetChartModeData());
            edited.SetFreq(freq);
            pane->ApplyModeData(&edited);
            ASSERT_EQ(pane->GetChartFreq(), freq);
        }
        ASSERT_TRUE(pane->IsNotifyPoolBound());

        static bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = RecordBareNotice;
            wc.lpszClassName = "KChartBarsOpenWindow";
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        HWND open = CreateWindowEx(0, "KChartBarsOpenWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                   nullptr);
        ASSERT_TRUE(open);
        mgr->AddNotifyWnd(open);
        std::vector<ReachedNotice> paneGot, openGot;
        g_paneNotices = &paneGot;
        g_bareNotices = &openGot;
        g_paneProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(pane->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordPaneNotice)));

        Run(600, 5);

        ::SetWindowLongPtr(pane->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_paneProc));
        g_paneNotices = g_bareNotices = nullptr;
        mgr->RemoveNotifyWnd(open);
        ::DestroyWindow(open);

        auto isSymbol = [](const ReachedNotice& n) { return !n.id.empty(); };
        auto named = [](const std::vector<ReachedNotice>& v, const char* id) {
            std::vector<WPARAM> kinds;
            for (const ReachedNotice& n : v)
                if (strcasecmp(n.id.c_str(), id) == 0) kinds.push_back(n.kind);
            return kinds;
        };
        auto others = [&](const std::vector<ReachedNotice>& v) {
            std::vector<WPARAM> kinds;
            for (const ReachedNotice& n : v)
                if (!isSymbol(n)) kinds.push_back(n.kind);
            return kinds;
        };
        ASSERT_FALSE(named(openGot, "2330.TW").empty());
        ASSERT_FALSE(named(openGot, "2317.TW").empty()) << "the other symbol was relayed";
        EXPECT_EQ(named(paneGot, "2330.TW"), named(openGot, "2330.TW")) << "every notification of its symbol";
        EXPECT_EQ(others(paneGot), others(openGot)) << "every notification of no symbol";
        EXPECT_TRUE(named(paneGot, "2317.TW").empty()) << "none of the other symbol";

        CStockKey fresh;
        ASSERT_TRUE(fresh.Setup("2330.TW"));
        fresh.UpdateQuote();
        CStockKey* key = pane->GetStockKey();
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->GetField(FID_TIME), fresh.GetField(FID_TIME));
        EXPECT_EQ(key->GetField(FID_PRICE), fresh.GetField(FID_PRICE));
        QVHistData expected[CKChartPaneWnd::kQuoteBarCount]{};
        // the bars the pane's key gives now: the pane is not behind them
        ASSERT_EQ(pane->AddKChartQuoteData(key, expected, -1), 1);
        const QVHistData* bars = pane->GetQuoteBars();
        ASSERT_NE(bars, nullptr);
        for (int i = 0; i < CKChartPaneWnd::kQuoteBarCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(bars[i].date, expected[i].date);
            EXPECT_EQ(bars[i].time, expected[i].time);
            EXPECT_EQ(bars[i].high, expected[i].high);
            EXPECT_EQ(bars[i].low, expected[i].low);
            EXPECT_EQ(bars[i].close, expected[i].close);
        }
    }
}

namespace {

// The panel's groups as texts, one line an item.
std::vector<std::string> PanelTexts(const CInspectWnd* panel) {
    std::vector<std::string> out;
    for (const InspectGroup& g : panel->GetGroups())
        for (const InspectItem& item : g.Items)
            out.push_back(std::to_string(g.Id) + "|" + item.Label.GetString() + "|" + item.Value.GetString() + "|" +
                          std::to_string(item.Color) + "|" + item.Mark.GetString());
    return out;
}

} // namespace

// As the market moves, the panel beside the chart shows after every step
// what building its values anew shows (the newest bar's prices, its
// indicators), on day and minute charts; a bar inspected with the mouse
// gives way to the newest bar at the next notification, as before.
TEST_F(KChartBars, TheInspectPanelShowsWhatAFreshBuildShowsAsTheMarketMoves) {
    auto* data = new CKChartModeData;
    data->SetInit(1);
    data->SetSymbol("2330.TW", TRUE, FALSE);
    data->SetFreq(8);
    data->SetFixedShowInspectWnd(1);
    data->Normalize();
    auto* pane = MakePane<CKChartPaneWnd>(10, data, 800, 480, "K-line pane");
    ASSERT_NE(pane, nullptr);
    for (const int freq : {8, 3}) {
        SCOPED_TRACE(freq);
        if (pane->GetChartFreq() != freq) {
            CKChartModeData edited(*pane->GetChartModeData());
            edited.SetFreq(freq);
            pane->ApplyModeData(&edited);
            ASSERT_EQ(pane->GetChartFreq(), freq);
        }
        CInspectWnd* panel = pane->GetInspectWnd();
        ASSERT_TRUE(panel && (panel->GetStyle() & WS_VISIBLE));
        auto* chart = dynamic_cast<CTAChartWnd*>(pane->GetChartWnd());
        ASSERT_NE(chart, nullptr);
        std::vector<std::vector<std::string>> seen;
        for (int step = 0; step < 24; ++step) {
            SCOPED_TRACE(step);
            Run(20, 5);
            const std::vector<std::string> shown = PanelTexts(panel);
            ASSERT_FALSE(shown.empty());
            pane->UpdateInspectPanel();   // built anew
            EXPECT_EQ(shown, PanelTexts(panel));
            if (seen.empty() || seen.back() != shown) seen.push_back(shown);
        }
        EXPECT_GT(seen.size(), 1u) << "the panel follows the market";

        const std::vector<std::string> newest = PanelTexts(panel);
        const RECT a = chart->GetAreaRect(0);
        ASSERT_TRUE(pane->InspectAt(POINT{(a.left + a.right) / 2, (a.top + a.bottom) / 2}));
        ASSERT_NE(PanelTexts(panel), newest) << "an older bar inspected";
        Run(20, 5);
        const std::vector<std::string> after = PanelTexts(panel);
        pane->UpdateInspectPanel();
        EXPECT_EQ(after, PanelTexts(panel)) << "the newest bar again";
    }
}

// The pane's frequency is the one a chart model given its record answers,
// for every frequency the record may hold, with and without the key.
TEST_F(KChartBars, ThePanesFrequencyIsTheChartModelsForEveryFrequency) {
    CKChartPaneWnd* pane = MakeChart("2330.TW", 8);
    ASSERT_NE(pane, nullptr);
    CStockKey* key = pane->GetStockKey();
    ASSERT_NE(key, nullptr);
    for (int freq = 0; freq <= 30; ++freq) {
        SCOPED_TRACE(freq);
        CKChartModeData* data = pane->GetChartModeData();
        data->SetFreq(freq);
        for (CStockKey* k : {key, static_cast<CStockKey*>(nullptr)}) {
            CTAObj model;
            model.SetModeData(data);
            KChartSettings chart;
            FillEngineChartSettings(*data, data->GetFreqType(), chart);
            model.SetChartSettings(chart);
            EXPECT_EQ(pane->GetFrequency(k), model.GetFrequency(k));
        }
    }
}
