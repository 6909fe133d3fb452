// The tick-by-tick tables of the tick pane (kinds 45 and 46): their rules,
// and the tables on the simulated market's futures and indexes.
#include "tick_pane_fixture.h"

#include "app/startup/sorvikapp.h"
#include "dizi/qvtwostatebtn.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "panes/tick/lists/tickhttablewnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "resources/strings.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <set>
#include <string>

using namespace ticktest;

namespace {

using Base = CTickHTTableBase;
using HTC = CTickHTCTableWnd;
using HTS = CTickHTSTableWnd;

// A control shown by its own window, whether or not its parents are shown.
bool Shown(CWnd* w) { return w && w->GetSafeHwnd() && (w->GetStyle() & WS_VISIBLE) != 0; }

// Paints a child at once, as its window's paint does.
void Paint(CTickChildWnd* w) {
    CClientDC dc(w);
    w->OnDraw(&dc);
}

TEST(TickTableRules, ColumnGapsAreHeldAndCentreNothingWithOneColumn) {
    const struct {
        int body, sum, count, low, high, gap;
    } cases[] = {
        {400, 100, 5, 0, 70, 70},    // room to spare: at most 70
        {400, 300, 5, 0, 70, 25},
        {200, 300, 5, 0, 70, 0},     // too narrow: no gap
        {200, 300, 5, 10, 70, 10},   // the trade table keeps 10
        {400, 100, 1, 10, 70, 0},    // one column has no gap
    };
    for (const auto& c : cases)
        EXPECT_EQ(Base::ColumnGap(c.body, c.sum, c.count, c.low, c.high), c.gap) << c.body << " " << c.sum;
}

TEST(TickTableRules, ScrollPositionsByReason) {
    const struct {
        int reason, pos, oldPage, page, lastRow, oldLast;
        BOOL hadRange, top;
        int want;
    } cases[] = {
        {1, 5, 10, 10, 99, 50, TRUE, FALSE, 90},   // a new symbol shows the newest rows
        {1, 5, 10, 10, 99, 50, TRUE, TRUE, 0},     // ... which are at the top
        {3, 41, 10, 10, 99, 50, TRUE, FALSE, 90},  // the view followed the newest rows
        {3, 20, 10, 10, 99, 50, TRUE, FALSE, 20},  // a view scrolled back stays
        {4, 20, 10, 30, 99, 99, TRUE, FALSE, 20},  // ... also when the view grows
        {3, 0, 10, 10, 99, 50, TRUE, TRUE, 0},     // newest at top, at the top: stays there
        {3, 0, 0, 10, 99, -1, FALSE, FALSE, 90},   // no range before: the newest rows
        {6, 0, 10, 10, 99, 99, TRUE, FALSE, 90},   // turned over from the first row
        {6, 30, 10, 10, 99, 99, TRUE, FALSE, 30},
        {6, 90, 10, 10, 99, 99, TRUE, TRUE, 0},    // from the newest rows to the top
    };
    for (const auto& c : cases)
        EXPECT_EQ(Base::ScrollPositionFor(c.reason, c.pos, c.oldPage, c.page, c.lastRow, c.oldLast, c.hadRange, c.top),
                  c.want)
            << "reason " << c.reason << " pos " << c.pos;
}

TEST(TickTableRules, VisibleRowsRunBothWays) {
    const struct {
        int rows, pos, page;
        BOOL scrolled, top;
        int first, last;
    } cases[] = {
        {0, 0, 0, FALSE, FALSE, -1, -1}, {5, 0, 0, FALSE, FALSE, 0, 4},  {5, 0, 0, FALSE, TRUE, 4, 0},
        {100, 10, 20, TRUE, FALSE, 10, 29}, {100, 0, 20, TRUE, TRUE, 99, 80}, {100, 85, 20, TRUE, TRUE, 19, 0},
    };
    for (const auto& c : cases) {
        int first = 0, last = 0;
        Base::VisibleRange(c.rows, c.pos, c.page, c.scrolled, c.top, first, last);
        EXPECT_EQ(first, c.first) << c.rows << " " << c.pos;
        EXPECT_EQ(last, c.last) << c.rows << " " << c.pos;
    }
}

TEST(TickTableRules, OrderTableKindsColumnsAndBands) {
    EXPECT_EQ(HTC::TickKindOf(1), TICK_HT_BEST);
    EXPECT_EQ(HTC::TickKindOf(4), TICK_HT_FILLS);
    EXPECT_EQ(HTC::TickKindOf(0), 0);
    EXPECT_TRUE(HTC::ColumnsOf(5).empty());
    EXPECT_EQ(HTC::ColumnsOf(2), (std::vector<int>{47, 1, 49, 50, 48, 51}));
    EXPECT_EQ(HTC::ColumnsOf(3), (std::vector<int>{1, 71, 48, 51}));
    // a run keeps its band across two loads
    EXPECT_EQ(HTC::BandsOf({7, 7, 8, 9, 9}, 7, false), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(HTC::BandsOf({9, 10}, 9, false), (std::vector<bool>{false, true}));
}

TEST(TickTableRules, TradeTableColumnsBySymbolType) {
    const struct {
        int type;
        std::vector<int> cols;
    } cases[] = {
        {1, {47, 49, 50, 48, 51, 52}}, {6, {47, 49, 50, 48, 51, 52}}, {2, {47, 48, 51, 52}},
        {7, {47, 48}},                 {17, {47, 49, 50, 99}},        {30, {47, 49, 50, 51, 52}},
    };
    for (const auto& c : cases) EXPECT_EQ(HTS::ColumnsOfGroup(HTS::SymbolGroupOf(c.type)), c.cols) << c.type;
    EXPECT_EQ(HTS::TitleOf(FID_PRICE, 2), 39004u);
    EXPECT_EQ(HTS::TitleOf(FID_PRICE, 1), 39001u);
    for (auto [style, picture] : {std::pair{-1, 0}, {0, 0}, {2, 2}, {5, 5}, {6, 3}, {9, 3}})
        EXPECT_EQ(HTS::PictureStyle(style), picture) << style;
}

TEST(TickTableRules, SummaryStatistics) {
    const struct {
        int id, v40, v41, v42, v43;
        const char* text;
        int colour;
    } cases[] = {
        {40, 0, 5, 1, 1, "0", 28},         {42, 1, 5, QV_MISSING, 1, "--", 27},
        {115, 30, 5, 10, 5, "+20", 28},    {116, 30, 5, 10, 8, "-3", 29},     {115, 10, 5, 10, 5, "0", 21},
        {117, 10, 4, 1, 1, "2.50", 28},    {117, 10, 0, 1, 1, "--", 27},      {118, 10, 1, 9, 4, "2.25", 29},
        {120, 10, 0, 9, 4, "--", 27},      {120, 10, 4, 5, 2, "0", 21},       {120, 12, 4, 5, 2, "+0.50", 28},
        {120, 10, 4, 6, 2, "-0.50", 29},
    };
    for (const auto& c : cases) {
        const HTS::StatText s = HTS::Statistic(c.id, c.v40, c.v41, c.v42, c.v43);
        EXPECT_STREQ(s.text.GetString(), c.text) << c.id;
        EXPECT_EQ(s.colour, c.colour) << c.id;
    }
}

TEST(TickTableRules, SummaryLayoutsFitTheView) {
    // room for bars: the gap spreads what is left
    int wide[6] = {40, 60, 30, 30, 60, 40};
    int gap = 0;
    EXPECT_TRUE(HTS::FitWide(wide, 400, gap));
    EXPECT_EQ(wide[1], 60);
    EXPECT_EQ(gap, (400 - 260 - 20) / 3);
    // too narrow for bars of 20 pixels
    int narrowView[6] = {40, 60, 30, 30, 60, 40};
    EXPECT_FALSE(HTS::FitWide(narrowView, 200, gap));
    // the narrow layout: every column the widest when there is room ...
    int four[4] = {30, 40, 40, 30};
    HTS::FitNarrow(four, 200, gap);
    EXPECT_EQ(four[0], 40);
    EXPECT_EQ(gap, 13);
    // ... shared when there is less: the wide ones keep theirs
    int shared[4] = {20, 60, 20, 20};
    HTS::FitNarrow(shared, 150, gap);
    EXPECT_EQ(shared[1], 60);
    EXPECT_EQ(shared[0], (150 - 15 - 60) / 3);
}

// The order table's kind is kept with the page: written when it is not 0.
TEST(TickTableRules, OrderTableKindIsSavedWithThePane) {
    sorvik::test::TempHome home;
    CTickModeData data;
    data.SetHTType(3);
    CXmlDoc out;
    ASSERT_TRUE(out.LoadString("<Mode/>"));
    IAttrSetPtr writer;
    writer.Attach(CXmlAttrSet::Create(out.GetRoot(), TRUE));
    ASSERT_TRUE(data.Save(writer, 111));
    const CString xml = writer->GetXml();
    EXPECT_GE(xml.Find(" HTType="), 0) << xml.GetString();
    CXmlDoc in;
    ASSERT_TRUE(in.LoadString(xml));
    IAttrSetPtr reader;
    reader.Attach(CXmlAttrSet::Create(in.GetRoot(), FALSE));
    CTickModeData back;
    ASSERT_TRUE(back.Load(reader, 111));
    EXPECT_EQ(back.GetHTType(), 3);
}

// A tick pane on the simulated market, with the application's
// EditSystemPage switch.
class TickTables : public TickPaneFixture {
protected:
    void SetUp() override {
        TickPaneFixture::SetUp();
        app.Settings().nEditSystemPage = 1;
    }
    CSorvikApp app;
};

TEST_F(TickTables, TradeTableListsTheTradesAndSummarisesTheBook) {
    auto* w = dynamic_cast<HTS*>(ShowSubKind("TX00.TF", HTS::kKind));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetSafeHwnd(), nullptr);
    Run(60);
    EXPECT_EQ(w->GetViewMode(), 0);
    EXPECT_TRUE(Shown(w->GetSummaryButton()));
    EXPECT_FALSE(Shown(w->GetToggleButton()));
    SavePanePicture("tick-hts-summary.png");
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    w->Invalidate(FALSE);
    SavePanePicture("tick-hts-summary-cn.png");
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);

    w->GetListButton()->SendMessage(BM_CLICK, 0, 0);
    EXPECT_EQ(w->GetViewMode(), 1);
    CStockKey* key = w->GetStockKey();
    const int trades = key->GetTickCurrentIndex(TICK_HT_TRADES);
    ASSERT_GT(trades, 0);
    EXPECT_EQ(w->GetRowCount(), trades);
    Run(30);
    EXPECT_EQ(w->GetRowCount(), key->GetTickCurrentIndex(TICK_HT_TRADES)) << "new trades are appended";
    EXPECT_TRUE(w->IsScrollInUse());
    int first = 0, last = 0;
    w->GetVisibleRange(first, last);
    EXPECT_EQ(last, w->GetRowCount() - 1) << "the view follows the newest trades";
    // the pane's page keys page the list back and forth
    pane->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    w->GetVisibleRange(first, last);
    EXPECT_LT(last, w->GetRowCount() - 1);
    pane->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    pane->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    w->GetVisibleRange(first, last);
    EXPECT_EQ(last, w->GetRowCount() - 1);
    SavePanePicture("tick-hts-list.png");
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    w->Invalidate(FALSE);
    SavePanePicture("tick-hts-list-cn.png");
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);

    // turned over: the newest trade at the top, saved in the settings
    CTickModeData* data = pane->GetTickModeData(1);
    const int before = data->GetLatestAtTop();
    w->GetToggleButton()->SendMessage(BM_CLICK, 0, 0);
    EXPECT_NE(data->GetLatestAtTop(), before);
    w->GetVisibleRange(first, last);
    EXPECT_EQ(first, w->GetRowCount() - 1);
    // a tick the pane names scrolls into view
    w->SyncToTickIndex(0);
    w->GetVisibleRange(first, last);
    EXPECT_EQ(last, 0);
    // a symbol table the pane's key does not claim leaves the list alone
    w->UpdateWindow();
    w->OnVDDataNotify(VDS_SYMBOL_TABLE, 0, FALSE);
    CRect pending;
    EXPECT_FALSE(w->GetUpdateRect(&pending)) << "nothing to repaint";
    // back to the summary: the rows stay
    const int rows = w->GetRowCount();
    w->GetSummaryButton()->SendMessage(BM_CLICK, 0, 0);
    EXPECT_EQ(w->GetViewMode(), 0);
    EXPECT_EQ(w->GetRowCount(), rows);
}

TEST_F(TickTables, WithoutEditSystemPageTheTablesOnlyShowTheNotice) {
    app.Settings().nEditSystemPage = 0;
    auto* w = dynamic_cast<HTS*>(ShowSubKind("TX00.TF", HTS::kKind));
    ASSERT_NE(w, nullptr);
    Run(10);
    SavePanePicture("tick-hts-off.png");
    Paint(w);
    EXPECT_FALSE(Shown(w->GetSummaryButton()));
    EXPECT_FALSE(Shown(w->GetListButton()));
    EXPECT_FALSE(Shown(w->GetToggleButton()));
}

// The order table's four kinds on a future, and the best prices of an
// index's members.
struct OrderCase {
    const char* symbol;
    int htType;
    const char* picture;
};
class OrderTable : public TickTables, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OrderTable, ListsItsKindsTicks) {
    const OrderCase& c = GetParam();
    auto* w = dynamic_cast<HTC*>(ShowSubKind(c.symbol, HTC::kKind));
    ASSERT_NE(w, nullptr);
    pane->GetTickModeData(1)->SetHTType(c.htType);
    w->OnShowChild(TRUE);
    Run(60);
    CStockKey* key = w->GetStockKey();
    const int kind = HTC::TickKindOf(c.htType);
    ASSERT_GT(key->GetTickCurrentIndex(kind), 0);
    EXPECT_EQ(w->GetRowCount(), key->GetTickCurrentIndex(kind));
    EXPECT_EQ(Shown(w->GetToggleButton()), c.htType == 2 || c.htType == 4);
    if (c.htType == 3 || c.htType == 4) {
        // rows of one price level or order share a band; the next one turns it
        for (int r = 1; r < w->GetRowCount(); ++r) {
            const bool same = key->GetTickField(kind, r, FID_ORDER_SEQ) == key->GetTickField(kind, r - 1, FID_ORDER_SEQ);
            ASSERT_EQ(w->GetRowBand(r) == w->GetRowBand(r - 1), same) << r;
        }
    }
    SavePanePicture(c.picture);
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    w->Invalidate(FALSE);
    SavePanePicture((std::string("cn-") + c.picture).c_str());
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    Paint(w);
    if (c.htType == 4) {
        EXPECT_TRUE(w->HasMark()) << "a minute of futures trades holds an order at the market";
    }
    // The toggle turns the list over for kinds 2 and 4, saved in the settings.
    if (Shown(w->GetToggleButton())) {
        CTickModeData* data = pane->GetTickModeData(1);
        const int before = data->GetLatestAtTop();
        w->GetToggleButton()->SendMessage(BM_CLICK, 0, 0);
        EXPECT_NE(data->GetLatestAtTop(), before);
        int first = 0, last = 0;
        w->GetVisibleRange(first, last);
        EXPECT_EQ(first, data->GetLatestAtTop() ? w->GetRowCount() - 1 : std::min(first, last));
        w->GetToggleButton()->SendMessage(BM_CLICK, 0, 0);
        EXPECT_EQ(data->GetLatestAtTop(), before);
    }
    // The pane's picture of the table: the rows, and the toggle at its place.
    CRect client;
    w->GetClientRect(&client);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr));
    CBitmap* prev = dc.SelectObject(&bmp);
    w->DrawToDC(&dc, 1);
    const COLORREF back = w->GetColorScheme()->GetColor(20);
    auto drawnIn = [&](const CRect& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += dc.GetPixel(x, y) != back;
        return n;
    };
    EXPECT_GT(drawnIn(w->GetBodyRect()), 0) << "the rows are in the picture";
    if (Shown(w->GetToggleButton())) {
        CRect toggle;
        w->GetToggleButton()->GetWindowRect(&toggle);
        w->ScreenToClient(&toggle);
        EXPECT_GT(drawnIn(toggle), 0) << "the toggle is in the picture";
    }
    dc.SelectObject(prev);
}

// The table's kind is chosen from its right-click menu and kept in the
// pane's settings.
TEST_F(TickTables, OrderTableKindIsChosenFromItsMenu) {
    app.Settings().nEditSystemPage = 0;
    auto* w = dynamic_cast<HTC*>(ShowSubKind("TX00.TF", HTC::kKind));
    ASSERT_NE(w, nullptr);
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_EQ(data->GetHTType(), 0);
    Run(30);
    struct Item {
        UINT id;
        CString caption;
        BOOL checked;
    };
    std::vector<Item> items;
    UINT choose = HTC::kKindCmdFirst + 4;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* bar) {
        items.clear();
        for (int i = 0; i < bar->GetControlCount(); ++i) {
            CXTPControl* c = bar->GetControl(i);
            items.push_back({static_cast<UINT>(c->GetID()), c->GetCaption(), c->GetChecked()});
        }
        return static_cast<int>(choose);
    });
    // a right click in the table
    CRect r;
    w->GetClientRect(&r);
    const CPoint at = r.CenterPoint();
    w->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    w->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    ASSERT_EQ(items.size(), 5u);
    for (int type = 0; type <= 4; ++type) {
        const Item& it = items[static_cast<size_t>(type)];
        EXPECT_EQ(it.id, HTC::kKindCmdFirst + static_cast<UINT>(type));
        EXPECT_STREQ(it.caption.GetString(), CStrUtil::LoadResourceString(HTC::KindChoiceTitle(type)).GetString());
        EXPECT_FALSE(it.caption.IsEmpty()) << type;
        EXPECT_EQ(it.checked != FALSE, type == 0) << type;
    }
    // the fills: saved in the settings, loaded at once, with the toggle
    EXPECT_EQ(data->GetHTType(), 4);
    CStockKey* key = w->GetStockKey();
    EXPECT_EQ(w->GetRowCount(), key->GetTickCurrentIndex(TICK_HT_FILLS));
    EXPECT_GT(w->GetRowCount(), 0);
    EXPECT_TRUE(Shown(w->GetToggleButton()));
    Paint(w);
    SavePanePicture("tick-htc-chosen-fills.png");
    // the best prices from the keyboard's menu key: the title strip, no toggle
    choose = HTC::kKindCmdFirst + 1;
    w->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w->GetSafeHwnd()), MAKELPARAM(-1, -1));
    EXPECT_TRUE(items[4].checked);
    EXPECT_EQ(data->GetHTType(), 1);
    EXPECT_FALSE(Shown(w->GetToggleButton()));
    EXPECT_GT(w->GetBodyRect().top, 32) << "the rows start below the title strip";
    // back to none: the notice again, without the toggle
    choose = HTC::kKindCmdFirst;
    w->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w->GetSafeHwnd()), MAKELPARAM(-1, -1));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(data->GetHTType(), 0);
    EXPECT_EQ(w->GetRowCount(), 0);
    Paint(w);
    SavePanePicture("tick-htc-off.png");
    EXPECT_FALSE(Shown(w->GetToggleButton()));
    // the same choice by command, as the menu sends it
    w->SendMessage(WM_COMMAND, HTC::kKindCmdFirst + 2, 0);
    EXPECT_EQ(data->GetHTType(), 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OrderTable,
                         ::testing::Values(OrderCase{"TW50.TW", 1, "tick-htc-best.png"},
                                           OrderCase{"TX00.TF", 2, "tick-htc-trades.png"},
                                           OrderCase{"TX00.TF", 3, "tick-htc-orders.png"},
                                           OrderCase{"TX00.TF", 4, "tick-htc-fills.png"}));

} // namespace
