// The layouts of the report bodies as their users meet them: the stacked
// splitter dragged to the bottom again and again keeps the fills caption
// clear of the fills grid, grids take the places of their placeholders, and
// the quick report's tool row keeps its gaps, squeezes the account box when
// the pane narrows and puts its tools on a second line when even that is not
// enough.
#include "qvreport/qvreport.h"
#include "qvreport/stocktraderec.h"
#include "qvtrade/order.h"
#include "resources/strings.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportrecord.h"
#include "kit/xtpreportrecorditem.h"
#include "kit/xtpreportrow.h"
#include "resources/ui.h"
#include "trade/reports/quickreportcore.h"
#include "trade/reports/quickreportmodedata.h"
#include "trade/reports/quickreportpane.h"
#include "trade/reports/reportcolumns.h"
#include "trade/reports/reportmodedata.h"
#include "trade/reports/tradereportcore.h"
#include "trade/reports/tradereportdlg.h"
#include "win32/afxwin.h"
#include "win32/ctrl.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

CRect ChildRect(CWnd& host, int id) {
    CRect rc;
    CWnd* w = host.GetDlgItem(id);
    if (!w)
        return rc;
    w->GetWindowRect(&rc);
    host.ScreenToClient(&rc);
    return rc;
}

TEST(ReportLayoutStackedDrag, TheCaptionBandKeepsItsHeightDragAfterDrag) {
    win32ui::EnsureTestApplication();
    qvReportInit();
    CTradeReportModeData mode;
    mode.SetLayout(1);
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 700, 500)));
    CTradeReportCore& core = *dlg.GetCore();
    CRect client;
    dlg.GetClientRect(&client);
    const int band = CTradeReportLayoutStyle::kLabelBand;
    for (int drag = 0; drag < 3; ++drag) {
        const CRect split = core.GetSplitterRect();
        ASSERT_TRUE(core.OnLButtonDown(CPoint(50, split.top + 1))) << drag;
        EXPECT_TRUE(core.OnMouseMove(CPoint(50, client.bottom + 40)));
        EXPECT_EQ(core.GetSplitterRect().top, client.bottom - band) << "drag " << drag << " stops a band above the bottom";
        EXPECT_TRUE(core.OnLButtonUp(CPoint(50, client.bottom)));
    }
    // Back up: the caption sits in a full band above the fills grid.
    ASSERT_TRUE(core.OnLButtonDown(CPoint(50, core.GetSplitterRect().top + 1)));
    EXPECT_TRUE(core.OnMouseMove(CPoint(50, 300)));
    EXPECT_TRUE(core.OnLButtonUp(CPoint(50, 300)));
    const CRect label = ChildRect(dlg, IDC_REPORT_FILLS_LABEL);
    EXPECT_GE(label.top, 305);
    EXPECT_LE(label.bottom, core.GetFillsRect().top) << "the fills grid stays below the caption";
    EXPECT_EQ(core.GetFillsRect().top, 300 + 5 + band + 1);
    // The settings hold the place at once; a resize keeps the proportion.
    EXPECT_DOUBLE_EQ(mode.GetPaneRatioY(), 300.0 / client.Height());
    dlg.MoveWindow(0, 0, 700, 700);
    dlg.GetClientRect(&client);
    EXPECT_EQ(core.GetSplitterRect().top, static_cast<int>(client.Height() * mode.GetPaneRatioY()));
    EXPECT_LE(ChildRect(dlg, IDC_REPORT_FILLS_LABEL).bottom, core.GetFillsRect().top);
    dlg.DestroyWindow();
}

TEST(ReportLayoutPlaceholders, AGridWithoutAWindowTakesItsPlaceholdersPlace) {
    win32ui::EnsureTestApplication();
    qvReportInit();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 600, 400), nullptr, 0));
    // The host as a dialog template leaves it: two placeholders, no grids.
    auto* orders = new CStatic;
    auto* fills = new CStatic;
    ASSERT_TRUE(orders->Create("", WS_CHILD | WS_VISIBLE, CRect(10, 40, 300, 200), &host, IDC_REPORT_ORDERS));
    ASSERT_TRUE(fills->Create("", WS_CHILD | WS_VISIBLE, CRect(310, 40, 590, 200), &host, IDC_REPORT_FILLS));
    CTradeReportModeData mode;
    mode.SetLayout(2);
    {
        CTradeReportCore core(&host, &mode);
        core.CreateLayoutStyles();
        core.GetLayoutStyle()->Rebuild();
        ASSERT_TRUE(core.GetOrdersGrid().GetSafeHwnd());
        ASSERT_TRUE(core.GetFillsGrid().GetSafeHwnd());
        EXPECT_EQ(host.GetDlgItem(IDC_REPORT_ORDERS)->GetSafeHwnd(), core.GetOrdersGrid().GetSafeHwnd())
            << "the placeholder is gone";
        EXPECT_EQ(ChildRect(host, IDC_REPORT_ORDERS), CRect(10, 40, 300, 200));
        EXPECT_EQ(ChildRect(host, IDC_REPORT_FILLS), CRect(310, 40, 590, 200));
        EXPECT_NE(core.GetOrdersGrid().GetCustomHeader(), nullptr) << "a sorting header";
        // Grids that exist are left alone.
        const HWND made = core.GetOrdersGrid().GetSafeHwnd();
        core.GetLayoutStyle()->Rebuild();
        EXPECT_EQ(core.GetOrdersGrid().GetSafeHwnd(), made);
        core.GetOrdersGrid().DestroyWindow();
        core.GetFillsGrid().DestroyWindow();
    }
    delete orders;
    delete fills;
    host.DestroyWindow();
}

// The window that owns a quick report's settings, as the mode-15 pane does.
class QuickOwner : public CWnd, public IQuickReportOwner {
public:
    CQuickReportModeData data;
    CQuickReportModeData* GetQuickReportModeData() override { return &data; }
};

class QuickLayout : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        qvReportInit();
    }
    void TearDown() override {
        if (pane_)
            pane_->DestroyWindow();
        pane_.reset();
        owner_.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    void Open(int kind) {
        owner_.data.SetLayout(kind);
        ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                    CRect(0, 0, 700, 240), nullptr, 0));
        pane_ = std::make_unique<CQuickReportPane>(nullptr);
        ASSERT_TRUE(pane_->Create(&owner_));
        pane_->ShowWindow(SW_SHOW);
        core_ = pane_->GetCore().get();
        Resize(700);
    }
    void Resize(int width) {
        owner_.MoveWindow(0, 0, width, 240);
        pane_->MoveWindow(0, 0, width, 240);
        win32ui::PumpPendingMessages();
    }
    CRect At(int id) { return ChildRect(*pane_, id); }
    void Picture(const char* name) {
        const char* dir = std::getenv("SORVIK_PICS");
        if (!dir || !*dir)
            return;
        std::filesystem::create_directories(dir);
        owner_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(owner_.GetSafeHwnd(), (std::string(dir) + "/" + name).c_str()));
    }
    QuickOwner owner_;
    std::unique_ptr<CQuickReportPane> pane_;
    CQuickReportCore* core_ = nullptr;
};

TEST_F(QuickLayout, TheToolRowKeepsItsGapsAndItsOrder) {
    Open(0);
    const CRect account = At(IDC_REPORT_ACCOUNT), query = At(IDC_REPORT_QUERY), check = At(IDC_REPORT_CHECK_MENU),
                cancel = At(IDC_REPORT_CANCEL_CHECKED), bell = At(IDC_REPORT_NOTIFY_ICON),
                form = At(IDC_QUICKREPORT_FORM);
    EXPECT_EQ(account.left, 5);
    EXPECT_EQ(account.Width(), 212) << "the account box takes the room up to its widest";
    EXPECT_EQ(query.left, account.right + 5);
    EXPECT_EQ(check.left, query.right + 5);
    EXPECT_EQ(cancel.left, check.right + 5);
    EXPECT_EQ(bell.left, cancel.right + 5) << "the indicator sits in the row, not over the form toggle";
    EXPECT_EQ(form.left, bell.right + 5);
    EXPECT_EQ(At(IDC_QUICKREPORT_ORDERS).top, CQuickReportGridLayoutStyle::kToolHeight - 4 + 2)
        << "the grid below the tallest tool and its margins";
    Picture("quick-layout-wide.png");
}

TEST_F(QuickLayout, ANarrowPaneSqueezesTheAccountBoxThenWrapsTheTools) {
    Open(0);
    Resize(440);
    const CRect account = At(IDC_REPORT_ACCOUNT), form = At(IDC_QUICKREPORT_FORM);
    EXPECT_EQ(account.Width(), 200) << "the account box gives up what the row lacks";
    EXPECT_EQ(form.top, account.top) << "one line while the tools fit";
    EXPECT_LE(form.right, 440);
    Picture("quick-layout-narrow.png");

    Resize(300);
    const CRect account2 = At(IDC_REPORT_ACCOUNT), form2 = At(IDC_QUICKREPORT_FORM);
    EXPECT_GE(account2.Width(), 176) << "never narrower than it is made: the account stays readable";
    EXPECT_GT(form2.top, account2.top) << "the tools go on a second line";
    EXPECT_LE(form2.right, 300);
    EXPECT_LE(At(IDC_REPORT_QUERY).right, 300);
    EXPECT_GE(At(IDC_QUICKREPORT_ORDERS).top, form2.bottom) << "the grid below the last line";
    Picture("quick-layout-wrapped.png");

    Resize(700);
    EXPECT_EQ(At(IDC_REPORT_ACCOUNT).Width(), 212) << "wide again: the box grows back";
    EXPECT_EQ(At(IDC_QUICKREPORT_FORM).top, At(IDC_REPORT_ACCOUNT).top);
}

TEST_F(QuickLayout, AFillsKindShowsTheFillsGridWithoutTheCheckButtons) {
    Open(1);
    EXPECT_TRUE(core_->GetFillsGrid().IsWindowVisible());
    EXPECT_FALSE(core_->GetOrdersGrid().IsWindowVisible());
    EXPECT_FALSE(core_->GetCheckMenuButton().IsWindowVisible());
    EXPECT_FALSE(core_->GetCancelCheckedButton().IsWindowVisible());
    EXPECT_EQ(At(IDC_REPORT_QUERY).left, At(IDC_REPORT_ACCOUNT).right + 5);
    EXPECT_GT(At(IDC_QUICKREPORT_FILLS).Height(), 100);
    // The kind's grid by market: only a fills kind of that market shows fills.
    const struct {
        int market, kind;
        bool fills;
    } cases[] = {{0, 1, true}, {0, 16, true}, {0, 10, false}, {0, 2, false}, {1, 12, true}, {1, 18, true},
                 {1, 1, false}, {2, 10, true}, {2, 17, true},  {2, 14, false}, {2, 12, false}};
    for (const auto& c : cases)
        EXPECT_EQ(CQuickReportGridLayoutStyle::ShowsFillsIn(c.market, c.kind), c.fills) << c.market << "/" << c.kind;
}

TEST_F(QuickLayout, TheFormToggleRebuildsTheRowWithoutShowingTheIndicatorForOneAccount) {
    Open(0);
    core_->ReloadAccounts("", FALSE);   // a customer without accounts
    EXPECT_FALSE(At(IDC_REPORT_NOTIFY_ICON).IsRectEmpty());
    EXPECT_FALSE(pane_->GetDlgItem(IDC_REPORT_NOTIFY_ICON)->IsWindowVisible()) << "no accounts: no indicator";
    core_->ToggleForm();
    win32ui::PumpPendingMessages();
    EXPECT_EQ(owner_.data.GetLayout(), 2);
    EXPECT_FALSE(pane_->GetDlgItem(IDC_REPORT_NOTIFY_ICON)->IsWindowVisible());
    EXPECT_TRUE(core_->GetCheckMenuButton().IsWindowVisible());
    CQuickReportLayoutStyle* style = core_->GetLayoutStyle();
    ASSERT_NE(style, nullptr);
    EXPECT_TRUE(style->LoadPaneRatio()) << "no splitter: nothing to load";
    EXPECT_TRUE(style->SavePaneRatio());
    EXPECT_FALSE(style->OnLButtonDown(0, CPoint(10, 10)));
}

// The quick style's first set-up empties its grids as the core does: a grid
// holding rows of records loses them and the orders they were given (the
// address checker sees an order left behind), a virtual one its rows, and
// each header forgets its sort.
TEST_F(QuickLayout, TheFirstSetUpEmptiesAGridHoldingRecordsWithTheirOrders) {
    Open(0);
    CDatReportCtrl& grid = core_->GetOrdersGrid();
    grid.SetVirtualMode(nullptr, 0);
    for (int i = 0; i < 2; ++i) {
        auto* order = new COrder;
        order->ID = "2330";
        auto* rec = new CStockTradeRec(FALSE, nullptr, order, nullptr);
        rec->AddItem(new CXTPReportRecordItem);
        grid.AddRecord(rec);
    }
    grid.Populate();
    ASSERT_EQ(grid.GetRows()->GetCount(), 2);
    CQuickReportLayoutStyle* style = core_->GetLayoutStyle();
    ASSERT_NE(style, nullptr);
    style->Initialize();
    EXPECT_EQ(grid.GetRecords()->GetCount(), 0) << "the records go with their orders";
    EXPECT_EQ(grid.GetRows()->GetCount(), 0);
    EXPECT_FALSE(grid.IsVirtualMode());
    EXPECT_EQ(core_->GetFillsGrid().GetRows()->GetCount(), 0);
}

// The report starts in a market whose radio button the rows leave enabled:
// a disabled stock or futures button makes it overseas, a disabled overseas
// button stock (the last disabled one decides); with none disabled the
// market shown before stays. The market's grids are built for it.
TEST(ReportLayoutStart, TheStartMarketIsOneWhoseButtonTheRowsLeaveOn) {
    win32ui::EnsureTestApplication();
    qvReportInit();
    CTradeReportModeData mode;
    mode.SetLayout(0);
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 800, 400)));
    CTradeReportCore& core = *dlg.GetCore();
    CTradeReportLayoutStyle* style = core.GetLayoutStyle();
    ASSERT_NE(style, nullptr);
    const struct {
        bool stock, futures, overseas;
        int before, market;
    } cases[] = {
        {true, true, false, 1, 0},   // the rows as built
        {true, false, true, 0, 2},
        {false, true, true, 1, 2},
        {true, true, true, 1, 1},
        {false, false, false, 1, 0},
    };
    for (const auto& c : cases) {
        const bool on[3] = {c.stock, c.futures, c.overseas};
        for (int i = 0; i < 3; ++i) {
            CCtrlLayoutItem item = core.GetCtrlLayout().FindItem(IDC_REPORT_MARKET_STOCK + i);
            ASSERT_EQ(item.GetID(), static_cast<int>(IDC_REPORT_MARKET_STOCK + i));
            item.SetEnabled(on[i]);
            core.GetCtrlLayout().UpdateItem(item);
            dlg.GetDlgItem(IDC_REPORT_MARKET_STOCK + i)->EnableWindow(TRUE);
        }
        core.SetShownMarket(c.before);
        core.SetChosenMarket(c.before);
        style->Initialize();
        SCOPED_TRACE(testing::Message() << c.stock << c.futures << c.overseas << " before " << c.before);
        EXPECT_EQ(core.GetShownMarket(), c.market);
        EXPECT_EQ(core.GetChosenMarket(), c.market);
        int columns = 0;
        TradeReportColumns(c.market, REPORT_GRID_ORDERS, &columns);
        EXPECT_EQ(core.GetOrdersGrid().GetColumns()->GetCount(), columns) << "the market's grids";
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dlg.GetDlgItem(IDC_REPORT_MARKET_STOCK + i)->IsWindowEnabled() != FALSE, on[i]) << i;
    }
    dlg.DestroyWindow();
}

// Without settings a splitter has no ratio to load or keep: the side-by-side
// and stacked styles say so, the single style has none to speak of.
TEST(ReportLayoutRatio, WithoutSettingsTheRatioCallsFail) {
    CWnd host;
    CTradeReportCore core(&host, nullptr);
    CTradeReportSideBySideLayoutStyle side(&core);
    CTradeReportStackedLayoutStyle stacked(&core);
    CTradeReportSingleLayoutStyle single(&core);
    EXPECT_FALSE(side.LoadPaneRatio());
    EXPECT_FALSE(side.SavePaneRatio());
    EXPECT_FALSE(stacked.LoadPaneRatio());
    EXPECT_FALSE(stacked.SavePaneRatio());
    EXPECT_TRUE(single.LoadPaneRatio());
    EXPECT_TRUE(single.SavePaneRatio());
}

} // namespace
