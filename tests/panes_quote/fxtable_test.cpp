// The foreign-exchange cross-rate table: the cross-rate model over the
// simulated exchange's currency quotes, and the table window on the list of
// the system XML (drawn, scrolled, flashing a changed rate).
#include "quotepane_fixture.h"

#include "pages/records/pageurl.h"
#include "app/doc/qvdoc.h"
#include "panes/quotelist/fxtablemodel.h"
#include "common/base/appwnd.h"
#include "common/menu/menuconfig.h"
#include "common/paint/colorset.h"
#include "common/menu/modulemap.h"
#include "common/stock/stockmgr.h"
#include "panes/quotelist/fxtablewnd.h"
#include "qvstock/stockkey.h"
#include "win32/dlg.h"
#include "win32/timeutil.h"

#include <cstdlib>
#include <memory>

namespace panetest {
namespace {

using FXTable = QuotePaneFixture;

// The mid price is the average of the texts of fields 49 and 50, so 1.24 and 1.26 give 1.25. It
// reads the same strings the table shows rather than calling the model, which keeps the expected
// values independent of it. An empty text counts as 0 in atof, and the key must not be null.
double Mid(CStockKey* key) {
    CString bid, ask;
    key->GetFieldString(49, bid);
    key->GetFieldString(50, ask);
    return (std::atof(bid) + std::atof(ask)) * 0.5;
}

CString Four(double v) {
    CString t;
    t.Format("%.4f", v);
    return t;
}

// The text starts as "unset", so a call that leaves its output alone can be told from one that
// writes "--" or an empty string.
CString Cell(const CFXTableModel& model, int r, int c) {
    CString text = "unset";
    model.GetCellText(r, c, text);
    return text;
}

// Two parallel lists: owned deletes the keys at the end of the test, while stores holds the same
// pointers without owning them. A null id still adds an entry to both, so later symbols keep their
// positions.
struct Keys {
    std::vector<std::unique_ptr<CStockKey>> owned;
    CFXTableModel::Stores stores;
    void Add(const char* id) {
        CStockKey* key = nullptr;
        if (id) g_pStockMgr->NewStockKey(id, &key, 0);
        owned.emplace_back(key);
        stores.push_back(key);
    }
};

TEST_F(FXTable, TheModelRatesEveryPairOfCurrenciesFromTheMidPrices) {
    Keys keys;
    keys.Add("TWD.FX");
    keys.Add("EUR.FX");
    keys.Add(nullptr);   // a symbol without a store
    keys.Add("JPY.FX");
    ASSERT_NE(keys.stores[0], nullptr);
    ASSERT_NE(keys.stores[1], nullptr);
    const double twd = Mid(keys.stores[0]), eur = Mid(keys.stores[1]);
    ASSERT_GT(twd, 0);
    ASSERT_GT(eur, 0);
    // A null store is accepted and gives the no-value number instead of a price.
    EXPECT_EQ(CFXTableModel::GetMidPrice(nullptr), -2147483648.0);

    CFXTableModel model;
    model.Build(&keys.stores, {"t", "f", "t", "x"}, 5);
    struct Case {
        int r, c;
        CString text;
    };
    // Both rates are units per one of the base currency. With mids of 32 and 1.25, rate1 is 32 and
    // rate2 is 0.8, so cell (1,2) is 0.8 / 32 = "0.0250" and cell (2,1) is 32 / 0.8 = "40.0000".
    // The symbol without a store gives "--" even on its diagonal, and the flag "x" puts the plain
    // mid in both directions.
    const double rate1 = twd, rate2 = 1.0 / eur;
    const Case cases[] = {
        {0, 0, "1.0000"},          {0, 1, Four(twd)},          {1, 0, Four(1.0 / twd)},
        {0, 2, Four(1.0 / eur)},   {2, 0, Four(eur)},          {1, 2, Four(rate2 / rate1)},
        {2, 1, Four(rate1 / rate2)}, {3, 3, "--"},             {0, 3, "--"},
        {3, 1, "--"},              {0, 4, Four(Mid(keys.stores[3]))}, {4, 0, Four(Mid(keys.stores[3]))},
    };
    for (const Case& c : cases) EXPECT_EQ(Cell(model, c.r, c.c), c.text) << c.r << "," << c.c;
    EXPECT_EQ(Cell(model, 5, 0), "unset") << "no row at the count";
    // The output parameter needs an lvalue, which the dereferenced temporary supplies; it lives
    // until the end of the statement. Here the return value is checked, not the text.
    EXPECT_EQ(model.GetCellText(5, 0, *std::make_unique<CString>()), -2147483648.0);

    // An update that changes no four-decimal text marks nothing.
    EXPECT_EQ(model.UpdateSymbol(keys.stores, 1, {"t", "f", "t", "x"}), 1);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(model.IsCellChanged(r, c), 0);

    // The direction of TWD turned: its row and column change and are marked
    // to flash a second from now; the rest stays.
    const std::time_t before = CTime::GetCurrentTime().GetTime();
    // The 1 is the line in the table, while the flag that turned is entry 0 of the list. TWD now
    // counts as 1 / mid, which alters its pairs with the base currency and with EUR but not cell
    // (0,2), where it has no part.
    model.UpdateSymbol(keys.stores, 1, {"f", "f", "t", "x"});
    EXPECT_EQ(Cell(model, 0, 1), Four(1.0 / twd));
    EXPECT_EQ(model.IsCellChanged(0, 1), 1);
    EXPECT_EQ(model.IsCellChanged(1, 0), 1);
    EXPECT_EQ(model.IsCellChanged(1, 2), 1);
    EXPECT_EQ(model.IsCellChanged(2, 1), 1);
    EXPECT_EQ(model.IsCellChanged(1, 1), 0) << "the diagonal stays 1";
    EXPECT_EQ(model.IsCellChanged(0, 2), 0);
    const std::time_t expiry = model.GetCellExpiry(0, 1).GetTime();
    // The clock may pass into a new second during the update, so the expiry is held between a
    // reading taken before it and one taken after, each plus one second.
    EXPECT_GE(expiry, before + 1);
    EXPECT_LE(expiry, CTime::GetCurrentTime().GetTime() + 1);
    model.ClearCellChanged(0, 1);
    EXPECT_EQ(model.IsCellChanged(0, 1), 0);

    // A reset blanks even the diagonal, which otherwise reads "1.0000". After Clear the model is
    // no longer built, yet asking about a cell is still allowed and answers 0.
    model.ResetAll();
    EXPECT_EQ(Cell(model, 0, 0), "--");
    model.Clear();
    EXPECT_FALSE(model.IsBuilt());
    EXPECT_EQ(model.IsCellChanged(0, 0), 0);

    CFXTableModel single;
    // The count decides the size, not the stores: four entries are passed, but a count of 1 leaves
    // just the base currency and needs no flags.
    single.Build(&keys.stores, {}, 1);
    EXPECT_EQ(Cell(single, 0, 0), "1.0000") << "a list of no symbols";
}

TEST_F(FXTable, TheWindowShowsTheConfiguredCurrenciesScrollsAndFlashesChanges) {
    ASSERT_NE(g_pMenuConfig, nullptr);
    CModuleGroup group;
    CModuleMap* map = g_pMenuConfig->GetUrlMap(1600);
    if (!map || !map->GetGroup(1600, group)) {
        ASSERT_TRUE(g_pMenuConfig->Load());
        // The map is fetched again because the pointer from before the load may be null or lack
        // the group.
        map = g_pMenuConfig->GetUrlMap(1600);
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->GetGroup(1600, group));
    }
    ASSERT_EQ(group.m_items.size(), 6u);
    EXPECT_EQ(CqvDoc::GetModuleViewClass(6), RUNTIME_CLASS(CFXTableViewWnd)) << "module://6?<list> opens the table";
    CPageUrl address;
    ASSERT_TRUE(address.Parse("module://6?1600"));
    EXPECT_EQ(address.GetQuery(), "1600") << "the view's list number";

    CFXTableWnd table;
    // The list number goes in before the window is created, since the currencies and their
    // directions are expected right after Create.
    table.SetListNumber(1600);
    ASSERT_TRUE(table.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 420), host, 5000));
    EXPECT_EQ(table.GetCurrencyCount(), 6);
    EXPECT_EQ(table.GetDirections()[2], "f") << "EUR.FX is quoted in dollars";
    EXPECT_FALSE(table.IsVScrollShown());
    EXPECT_FALSE(table.IsHScrollShown());
    CString text;
    table.GetModel()->GetCellText(0, 1, text);
    // Cell (0,1) equals the plain mid only because the first currency is not inverted.
    EXPECT_EQ(text, Four(Mid(table.GetKeys()[0])));
    {
        // Without bars their strips are background like the rest.
        host->ShowWindow(SW_SHOW);
        // A child of a hidden window is not painted, so the host is shown first. The repaint must
        // be finished before the pixels are read below.
        table.Invalidate(FALSE);
        win32ui::PumpPendingMessages();
        table.UpdateWindow();
        CClientDC dc(&table);
        const COLORREF back = GetColorSetOfWnd(&table)->GetColor(20);
        EXPECT_EQ(dc.GetPixel(900 - 8, 100), back) << "the right strip";
        EXPECT_EQ(dc.GetPixel(450, 420 - 8), back) << "the bottom strip";
        if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
            win32ui::RenderWindowToPng(table.m_hWnd, (std::string(dir) + "/fx_table.png").c_str());
        host->ShowWindow(SW_HIDE);
    }

    // Narrower than the table: both bars, the font as it was.
    const int width = table.GetColumnWidth();
    table.MoveWindow(0, 0, 300, 200, TRUE);
    EXPECT_TRUE(table.IsVScrollShown());
    EXPECT_TRUE(table.IsHScrollShown());
    EXPECT_EQ(table.GetColumnWidth(), width);
    table.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(table.GetFirstRow(), 1);
    table.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    table.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    table.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_LE(table.GetFirstRow(), 6) << "never beyond the last page";
    EXPECT_TRUE(table.GetCellRect(0, 1).IsRectEmpty()) << "the base currency's line is scrolled away";
    // SB_LINEDOWN has the same value as SB_LINERIGHT, so this moves one column to the right.
    table.SendMessage(WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(table.GetFirstCol(), 1);

    // Larger font: wider columns.
    const int size = table.GetFonts().GetSize();
    // Command 6105 enlarges the font and 6107 undoes that step, which must bring back exactly the
    // first column width.
    table.SendMessage(WM_COMMAND, 6105, 0);
    EXPECT_GT(table.GetFonts().GetSize(), size);
    EXPECT_GT(table.GetColumnWidth(), width);
    table.SendMessage(WM_COMMAND, 6107, 0);
    EXPECT_EQ(table.GetColumnWidth(), width);

    // Quotes move: a rate that changes flashes.
    table.MoveWindow(0, 0, 900, 420, TRUE);
    // The marks are polled after each step because a flash ends by itself; looking only once at
    // the end could miss it. The loop stops at the first marked cell and gives up after 120 steps.
    bool flashed = false;
    for (int s = 0; s < 120 && !flashed; ++s) {
        Run(1);
        for (int r = 0; r <= 6 && !flashed; ++r)
            for (int c = 0; c <= 6 && !flashed; ++c) flashed = table.GetModel()->IsCellChanged(r, c) != 0;
    }
    ASSERT_TRUE(flashed) << "the simulated currencies trade";
    table.GetModel()->GetCellText(0, 1, text);
    EXPECT_EQ(text, Four(Mid(table.GetKeys()[0])));
    table.DestroyWindow();
}

TEST_F(FXTable, AChangedRateFlashesUntilItsChangeIsMoreThanASecondOld) {
    ASSERT_NE(g_pMenuConfig, nullptr);
    CModuleGroup group;
    CModuleMap* map = g_pMenuConfig->GetUrlMap(1600);
    if (!map || !map->GetGroup(1600, group)) ASSERT_TRUE(g_pMenuConfig->Load());
    CFXTableWnd table;
    table.SetListNumber(1600);
    ASSERT_TRUE(table.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 420), host, 5000));
    ASSERT_GE(table.GetCurrencyCount(), 2);
    // A change at 0.8 s past a whole second: the direction of the first
    // symbol turns, so its row and column change.
    const int64_t second = 1893456000LL * 1000000;
    // The clock is fixed before the update because the model takes the expiry from the current
    // time. The value is in microseconds.
    win32::Clock::SetTestTime(second + 800000);
    std::vector<CString> turned = table.GetDirections();
    turned[0] = turned[0] == "f" ? "t" : "f";
    table.GetModel()->UpdateSymbol(table.GetKeys(), 1, turned);
    ASSERT_EQ(table.GetModel()->IsCellChanged(0, 1), 1);
    struct Tick {
        int64_t micros;
        bool flashing;
    };
    // Ticks every half second: in the next whole second the change is not
    // more than one second old (still flashing); from the second after, it is.
    for (const Tick& t : {Tick{1300000, true}, Tick{1800000, true}, Tick{2300000, false}}) {
        // CTime keeps whole seconds, so the change at 0.8 s counts as second 0 and expires at
        // second 1. The ticks at 1.3 and 1.8 both read as second 1, which is not past it; 2.3
        // reads as second 2 and ends the flash.
        win32::Clock::SetTestTime(second + t.micros);
        table.EndFlashes();
        EXPECT_EQ(table.GetModel()->IsCellChanged(0, 1) != 0, t.flashing) << t.micros;
        EXPECT_EQ(table.GetModel()->IsCellChanged(1, 0) != 0, t.flashing) << t.micros;
    }
    // The test time is static and would otherwise stay fixed for the tests that follow.
    win32::Clock::ClearTestTime();
    table.DestroyWindow();
}

} // namespace
} // namespace panetest
