// The strategy tracking view on the trade page's option strategy group: the
// tree is built from the strategy history (records that cannot be tracked
// leave it), each strategy's profit and loss follows its legs' prices and is
// coloured against its limits, the row commands delete, edit and send the
// legs to the order entry, and the total window compares the strategies'
// volumes with the account's open interest.
#include "trade/strategy/strategytrack.h"

#include "trade/orderentry/datview.h"
#include "trade/connection/tradepanes.h"
#include "trade/strategy/strategyanalysis.h"
#include "trade/strategy/strategydeal.h"
#include "trade/strategy/strategyhistory.h"

#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportpaintmanager.h"
#include "kit/xtpreportrecorditem.h"
#include "kit/xtpreportrow.h"
#include "qvcommon/qvcommon.h"
#include "qvreport/datreportctrl.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/optchain.h"
#include "qvtrade/stockmgr.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "broker_env.h"
#include "scoped_responder.h"
#include "simbroker/broker.h"
#include "futures/futures_books.h"
#include "win32/afxwin.h"
#include "win32/dlgtemplate.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* kService = sorvik::test::kTradeService;
const char* kFutAccount = "F900052";

class TrackEnv : public sorvik::test::BrokerEnv {
public:
    TrackEnv()
        : BrokerEnv({
              .login = "E223456781",
              .password = "track-Pw-7731",
              .customer = "林追蹤",
              .accounts = {{"9800052", "S"}, {kFutAccount, "F"}},
              .listedSymbols = true,
          }) {}
    void SetUp() override {
        AfxSetDialogTemplateLoader(&sorvik_dialog_template);
        sorvik::res::InstallResourceLoaders();
        BrokerEnv::SetUp();
    }
    void TearDown() override {
        BrokerEnv::TearDown();
        AfxSetDialogTemplateLoader(nullptr);
    }

protected:
    void PrepareTrade() override { ASSERT_TRUE(StockMgr()->LoadChains("TSE.TW")); }
};

TrackEnv* g_env = sorvik::test::AddBrokerEnv<TrackEnv>();

CString Str(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

void Picture(CWnd* wnd, const char* name) {
    const char* folder = std::getenv("SORVIK_PICS");
    const std::string path = (folder ? std::string(folder) : g_env->home->str()) + "/" + name;
    EXPECT_TRUE(win32ui::RenderWindowToPng(wnd->GetSafeHwnd(), path.c_str())) << path;
}

// Two calls of the near month around the index.
struct Calls {
    CString low, high;
};
Calls NearCalls() {
    Calls c;
    CStrikeMonth* chain = CStockMgr2::arrOption.LookupFromTargetID("TXO");
    COptSymbolList* near = chain ? chain->GetMonthList(0) : nullptr;
    if (!near || !near->GetHead())
        return c;
    std::vector<CString> ids;
    for (COptSymbolList::Node* n = near->GetHead(); n; n = n->next)
        if (n->info->call)
            ids.push_back(n->info->id);
    if (ids.size() >= 2) {
        c.low = ids[ids.size() / 2 - 1];
        c.high = ids[ids.size() / 2];
    }
    return c;
}

// The index futures' near month.
CString NearFutures() {
    for (int i = 0; i < CStockMgr2::arrFutures.GetCount(); ++i) {
        CStrikeMonth* chain = CStockMgr2::arrFutures.GetAt(i);
        if (!chain || chain->product.CompareNoCase("TXF") != 0)
            continue;
        if (CSymbolInfoFutOpt* near = chain->GetFutures(0))
            return near->id;
    }
    return "";
}

// The broker lists a contract of the quote layer at its current price.
void ListContract(const CString& symbol) {
    sim::futures::FuturesBooks books(g_env->Broker().Store());
    char code[64] = {};
    ASSERT_TRUE(VDGetTradeID(symbol, code, sizeof code));
    StockMgr()->AddPoolStockKey(symbol);
    VTPrice price;
    StockMgr()->GetPriceNow(symbol, &price);
    CString name;
    if (CStockKey* key = StockMgr()->GetPoolStockKey(symbol))
        name = key->GetName();
    StockMgr()->DelPoolStockKey(symbol);
    sim::futures::Contract c;
    c.commId = code;
    c.name = name.IsEmpty() ? code : name.GetString();
    c.productType = "1";
    c.refPrice = std::llround(std::max(price.ToDouble(), 1.0) * sim::kPriceScale);
    c.multiplier = 50;
    c.marginCents = 3500000;
    c.keepCents = 2700000;
    const sim::futures::FuturesBooks::Listing listed = books.ListContracts({c});
    ASSERT_TRUE(listed.ok && listed.refused.empty());
}

class HostFrame : public CFrameWnd {
protected:
    LRESULT OnJump(WPARAM, LPARAM lParam) {
        delete reinterpret_cast<COrder*>(lParam);
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HostFrame, CFrameWnd)
    ON_MESSAGE(WM_MAINFRAME_TRADEJUMP, OnJump)
END_MESSAGE_MAP()

double PriceOf(const CString& symbol) {
    StockMgr()->AddPoolStockKey(symbol);
    VTPrice p;
    StockMgr()->GetPriceNow(symbol, &p);
    StockMgr()->DelPoolStockKey(symbol);
    return p.ToDouble();
}

class StrategyTrack : public ::testing::Test {
protected:
    void SetUp() override {
        auto answer = [this](const auto& e) {
            boxTexts_.push_back(e.text);
            if (duringBox_)
                duringBox_();
            return (e.type & MB_YESNO) == MB_YESNO ? answer_ : IDOK;
        };
        boxes_.Install(win32ui::SetMessageBoxResponder, answer);
        qvBoxes_.Install(qvSetMessageResponder, answer);
        calls_ = NearCalls();
        ASSERT_FALSE(calls_.low.IsEmpty());
        futures_ = NearFutures();
        ASSERT_FALSE(futures_.IsEmpty());
        // A spread of two calls (bought low, sold high) with a profit target,
        // a futures position with a loss limit, and a stock the view cannot track.
        auto spread = std::make_unique<CStrategyRecord>(20261218, 1000.0, 0.0);
        spread->AddUnit(calls_.low, 1, 10.0);
        spread->AddUnit(calls_.high, -1, 5.0);
        spreadKey_ = history_.Add(std::move(spread));
        auto futures = std::make_unique<CStrategyRecord>(20261219, 0.0, 500.0);
        futures->AddUnit(futures_, -2, PriceOf(futures_) + 3);
        futuresKey_ = history_.Add(std::move(futures));
        auto stock = std::make_unique<CStrategyRecord>(20261219, 0.0, 0.0);
        stock->AddUnit("2330.TW", 1, 500.0);
        history_.Add(std::move(stock));

        frame_ = new HostFrame;
        ASSERT_TRUE(frame_->Create(nullptr, "trade", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1280, 760)));
        CTradePanes* panes = CTradePanes::Of(frame_, TRUE);
        ASSERT_NE(panes, nullptr);
        ASSERT_TRUE(panes->ActivateTradePane(CTradePanes::kFirstPaneId));
        page_ = new CDatView;
        CRect rc;
        frame_->GetClientRect(&rc);
        ASSERT_TRUE(page_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rc, frame_, AFX_IDW_PANE_FIRST, nullptr));
        page_->SendMessage(WM_INITIALUPDATE);
        win32ui::PumpPendingMessages();
        // The option strategy group: the order entry on tab 0, the tracking view on tab 1.
        ASSERT_TRUE(page_->SwitchGroup(3));
        win32ui::PumpPendingMessages();
        page_->SendMessage(WM_DATVIEW_SELECTTAB, 0, 1);
        win32ui::PumpPendingMessages();
        page_->GetTab().SetCurSel(1);
        page_->OnActivateTab();
        win32ui::PumpPendingMessages();
        view_ = dynamic_cast<CViewStrategyTrack*>(page_->GetView(1));
        ASSERT_NE(view_, nullptr);
        view_->SetStrategyHistory(&history_);
        ASSERT_TRUE(view_->Reload());
        Settle();
    }
    void TearDown() override {
        Settle();
        if (frame_ && ::IsWindow(frame_->GetSafeHwnd()))
            frame_->DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    void Settle() {
        win32ui::PumpMessagesUntil([this] { return view_ == nullptr || view_->GetPendingCount() == 0; }, 20000);
        win32ui::PumpPendingMessages();
    }
    CTrackDetailRec* Row(int i) { return view_->GetStrategyRow(i); }
    static double Number(CXTPReportRecord* row, int column) {
        auto* item = row ? dynamic_cast<CXTPReportRecordItemNumber*>(row->GetItem(column)) : nullptr;
        return item ? item->GetValue() : std::nan("");
    }
    int AnalysisLegs() { return view_->GetAnalysisPane()->GetModel().GetLegCount(); }

    HostFrame* frame_ = nullptr;
    CDatView* page_ = nullptr;
    CViewStrategyTrack* view_ = nullptr;
    CStrategyHistory history_;
    CString spreadKey_, futuresKey_, futures_;
    Calls calls_;
    int answer_ = IDYES;
    std::vector<std::string> boxTexts_;
    std::function<void()> duringBox_; // runs while a message box is open
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes_;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes_;
};

TEST_F(StrategyTrack, TheTreeShowsTheTrackableStrategiesWithTheirProfitAndLoss) {
    EXPECT_EQ(history_.GetCount(), 2) << "the stock's record cannot be tracked and leaves the history";
    ASSERT_EQ(view_->GetStrategyCount(), 2);
    CTrackDetailRec* spread = Row(0);
    CTrackDetailRec* futures = Row(1);
    ASSERT_TRUE(spread && futures && spread->GetStrategy() && futures->GetStrategy());
    EXPECT_EQ(spread->GetStrategy()->key, spreadKey_);
    ASSERT_TRUE(spread->HasChildren());
    ASSERT_EQ(spread->GetChilds()->GetCount(), 1);
    EXPECT_FALSE(futures->HasChildren() && futures->GetChilds()->GetCount() > 0);

    // Dates, signed volumes and the symbols.
    EXPECT_EQ(spread->GetItem(STRATEGYTRACK_COL_DATE)->GetCaption(nullptr), "2026/12/18");
    EXPECT_EQ(Number(spread, STRATEGYTRACK_COL_VOL), 1);
    EXPECT_EQ(Number(spread->GetLegRow(0), STRATEGYTRACK_COL_VOL), -1);
    EXPECT_EQ(Number(futures, STRATEGYTRACK_COL_VOL), -2);
    EXPECT_EQ(spread->GetStrategy()->legs[0].BS, VT_BS_SELL);
    EXPECT_EQ(spread->GetStrategy()->DealType, VT_DEAL_OPTION);
    EXPECT_EQ(futures->GetStrategy()->DealType, VT_DEAL_FUTURE);

    // Profit and loss: point value x (now - entry) x signed volume, per leg.
    const CTrackedStrategy& s = *spread->GetStrategy();
    const double low = PriceOf(calls_.low), high = PriceOf(calls_.high);
    const double pvLow = GetContractPointValue(s), pvHigh = GetContractPointValue(s.legs[0]);
    EXPECT_NEAR(CalcStrategyProfitLoss(s), pvLow * (low - 10.0) - pvHigh * (high - 5.0), 1e-6);
    EXPECT_NEAR(Number(spread, STRATEGYTRACK_COL_PL), CalcStrategyProfitLoss(s), 1e-6);
    const double pvFut = GetContractPointValue(*futures->GetStrategy());
    EXPECT_NEAR(Number(futures, STRATEGYTRACK_COL_PL), pvFut * -3.0 * -2.0, 1e-6);
    EXPECT_NEAR(CalcTotalProfitLoss(view_), CalcStrategyProfitLoss(s) + pvFut * 6.0, 1e-6);
    EXPECT_NE(view_->GetDetailWnd()->GetTotalText(), "--");

    // Every leg's price reads as the quote layer writes it.
    CString text;
    VTPrice now;
    StockMgr()->GetPriceNow(calls_.high, &now, &text);
    ASSERT_FALSE(text.IsEmpty());
    EXPECT_EQ(spread->GetLegRow(0)->GetItem(STRATEGYTRACK_COL_PRICE)->GetCaption(nullptr), text);

    // Every ticked strategy's legs are in the payoff analysis.
    EXPECT_EQ(AnalysisLegs(), 3);
    Picture(frame_, "strategy-track.png");
}

// A relayed trade notification reaches the shown tracking view: one without
// a record queries again (0x563 posted), one of another service does not.
TEST_F(StrategyTrack, TradeNotificationsQueryTheShownViewAgain) {
    MSG msg{};
    auto requeryPosted = [&] {
        const BOOL found = ::PeekMessage(&msg, view_->GetSafeHwnd(), WM_TRADEVIEW_REQUERY, WM_TRADEVIEW_REQUERY, PM_REMOVE);
        while (::PeekMessage(&msg, view_->GetSafeHwnd(), WM_TRADEVIEW_REQUERY, WM_TRADEVIEW_REQUERY, PM_REMOVE)) {}
        return found != FALSE;
    };
    requeryPosted();
    unsigned char notice[384] = {};
    std::memcpy(notice, "another", 7);
    std::memcpy(notice + 32, "9800031", 7);
    view_->SendMessage(WM_VT_TRADE_NOTIFY, 5, reinterpret_cast<LPARAM>(notice));
    EXPECT_FALSE(requeryPosted()) << "another service's notice";
    view_->SendMessage(WM_VT_TRADE_NOTIFY, 5, 0);
    EXPECT_TRUE(requeryPosted()) << "a notice without a record";
}

TEST_F(StrategyTrack, ALegsQuoteMovesItsRowAndTheStrategysProfitNotTheFirstLegsPrice) {
    CTrackDetailRec* row = Row(0);
    CTrackedStrategy& s = *row->GetStrategy();
    // Prices that differ from the quotes: only the quoted leg takes its quote.
    s.PriceNow = VTPrice::FromDouble(1.0);
    s.legs[0].PriceNow = VTPrice::FromDouble(2.0);
    ASSERT_TRUE(view_->UpdateTreePrices(calls_.high));
    const double high = PriceOf(calls_.high);
    EXPECT_DOUBLE_EQ(s.PriceNow.ToDouble(), 1.0);
    EXPECT_DOUBLE_EQ(s.legs[0].PriceNow.ToDouble(), high);
    EXPECT_DOUBLE_EQ(Number(row->GetLegRow(0), STRATEGYTRACK_COL_PRICE), high);
    const double expected = GetContractPointValue(s) * (1.0 - 10.0) - GetContractPointValue(s.legs[0]) * (high - 5.0);
    EXPECT_NEAR(s.profitLoss, expected, 1e-6);
    EXPECT_NEAR(Number(row, STRATEGYTRACK_COL_PL), expected, 1e-6);
    // A symbol no row holds changes nothing.
    EXPECT_FALSE(view_->UpdateTreePrices("2330.TW"));
}

// Subscribing gives the pool's count of the symbol's holders; a row's price
// counts as live when its symbol was pooled already, and a leg that was not
// waits for its first quote, which then reaches the analysis.
TEST_F(StrategyTrack, ALegsPriceIsLiveWhenItsSymbolWasPooledAlready) {
    EXPECT_EQ(SubscribeLegSymbol(view_, ""), 0);
    EXPECT_EQ(SubscribeLegSymbol(view_, "NOPE.XX"), 0);
    const int before = StockMgr()->GetStockKeyRefCount(calls_.high);
    EXPECT_EQ(SubscribeLegSymbol(view_, calls_.high), before + 1);
    StockMgr()->DelPoolStockKey(calls_.high);

    // Nothing but the tree holds the strategies' symbols: no price is live yet.
    view_->GetTotalWnd()->ClearRows();
    ASSERT_TRUE(view_->Reload());
    ASSERT_EQ(StockMgr()->GetStockKeyRefCount(calls_.high), 1);
    ASSERT_EQ(StockMgr()->GetStockKeyRefCount(futures_), 1);
    EXPECT_FALSE(Row(0)->GetLegRow(0)->m_bPriceSeen);
    EXPECT_FALSE(Row(1)->m_bPriceSeen);

    // Another holder had the sold call and the futures already.
    StockMgr()->AddPoolStockKey(calls_.high);
    StockMgr()->AddPoolStockKey(futures_);
    view_->GetTotalWnd()->ClearRows();
    ASSERT_TRUE(view_->Reload());
    EXPECT_TRUE(Row(0)->GetLegRow(0)->m_bPriceSeen);
    EXPECT_TRUE(Row(1)->m_bPriceSeen);
    StockMgr()->DelPoolStockKey(calls_.high);
    StockMgr()->DelPoolStockKey(futures_);

    // The first quote of a leg not yet live marks it and moves the payoff.
    view_->GetTotalWnd()->ClearRows();
    ASSERT_TRUE(view_->Reload());
    ASSERT_FALSE(Row(0)->GetLegRow(0)->m_bPriceSeen);
    ASSERT_TRUE(view_->UpdateTreePrices(calls_.high));
    EXPECT_TRUE(Row(0)->GetLegRow(0)->m_bPriceSeen);
}

// A tree that refuses the row (one in virtual mode) leaves the strategy
// out: nothing is added, and its legs' quotes are given back.
TEST_F(StrategyTrack, AStrategyTheTreeRefusesIsFreedWithItsSubscriptions) {
    const CStrategyRecord* record = history_.FindByKey(futuresKey_);
    ASSERT_NE(record, nullptr);
    view_->ClearRows();
    view_->GetTotalWnd()->ClearRows();
    const int before = StockMgr()->GetStockKeyRefCount(futures_);
    view_->GetTree().SetVirtualMode(new CXTPReportRecord, 0);
    EXPECT_FALSE(AddTrackedStrategy(view_, *record));
    EXPECT_EQ(StockMgr()->GetStockKeyRefCount(futures_), before);
    EXPECT_EQ(AnalysisLegs(), 0);
    view_->GetTree().SetVirtualMode(nullptr, 0);
    ASSERT_TRUE(view_->Reload());
    EXPECT_EQ(view_->GetStrategyCount(), 2);
}

// Quote notifications move the prices for the quote and tick kinds (4 to 6)
// only; a quote-only or data notification of the same symbol leaves them.
TEST_F(StrategyTrack, OnlyQuoteAndTickNotificationsMoveThePrices) {
    CTrackedStrategy& s = *Row(0)->GetStrategy();
    char record[64] = {};
    std::strncpy(record, calls_.high.GetString(), 19);
    const double high = PriceOf(calls_.high);
    ASSERT_NE(high, 2.0);
    struct Case {
        WPARAM kind;
        bool moves;
    } cases[] = {{VDS_QUOTE, false}, {VDS_DB_DATA, false}, {VDS_BAR_DATA, false},
                 {VDS_QUOTE_TICK, true}, {VDS_TICK, true}, {VDS_TICK_RELOAD, true}};
    for (const Case& c : cases) {
        s.legs[0].PriceNow = VTPrice::FromDouble(2.0);
        view_->SendMessage(WM_VT_QUOTE_NOTIFY, c.kind, reinterpret_cast<LPARAM>(record));
        EXPECT_DOUBLE_EQ(s.legs[0].PriceNow.ToDouble(), c.moves ? high : 2.0) << "kind " << c.kind;
    }
}

TEST_F(StrategyTrack, TheRowsDeleteButtonAsksAndDeletesAfterTheClick) {
    CDatReportCtrl& tree = view_->GetTree();
    DAT_NM_REPORTACTION nm{};
    nm.item.hdr.hwndFrom = tree.GetSafeHwnd();
    nm.item.hdr.idFrom = kTitleReportGridId;
    nm.item.hdr.code = DAT_NM_ACTIONCLICK;
    nm.item.pRow = tree.GetRows()->GetAt(2);
    ASSERT_NE(nm.item.pRow, nullptr);
    ASSERT_EQ(nm.item.pRow->GetRecord(), Row(1));
    nm.item.pColumn = tree.GetColumns()->Find(STRATEGYTRACK_COL_DELETE);
    nm.nActionID = STRATEGYTRACK_ACTION_DELETE;
    EXPECT_EQ(view_->SendMessage(WM_NOTIFY, kTitleReportGridId, reinterpret_cast<LPARAM>(&nm)), 1);
    EXPECT_EQ(view_->GetStrategyCount(), 2) << "not inside the click";
    win32ui::PumpPendingMessages();
    EXPECT_EQ(view_->GetStrategyCount(), 1);
    EXPECT_EQ(history_.FindByKey(futuresKey_), nullptr);
    EXPECT_NE(history_.FindByKey(spreadKey_), nullptr);
}

TEST_F(StrategyTrack, ProfitAndLossColoursAndStatusFollowTheLimits) {
    const COLORREF def = static_cast<COLORREF>(-1), white = RGB(255, 255, 255);
    struct Case {
        double T, L, P;
        COLORREF text, back;
        CString status;
    } cases[] = {
        {1000, 0, 1000, white, RGB(255, 0, 0), Str(63693) + "1000"},
        {1000, 0, 800, white, RGB(254, 194, 194), Str(63693) + "1000"},
        {1000, 0, 799, def, def, ""},
        {0, 500, -400, white, RGB(187, 255, 187), Str(63694) + "500"},
        {0, 500, -500, white, RGB(0, 128, 0), Str(63694) + "500"},
        {0, 500, -399, def, def, ""},
        {0, 0, -100000, def, def, Str(63692)},
    };
    for (const Case& c : cases) {
        CXTPReportRecordItemNumber number(c.P);
        CXTPReportRecordItemText status;
        SetProfitLossColors(&number, c.T, c.L, c.P);
        FormatLimitStatus(&status, c.T, c.L, c.P);
        EXPECT_EQ(number.GetTextColor(), c.text) << c.T << " " << c.L << " " << c.P;
        EXPECT_EQ(number.GetBackgroundColor(), c.back) << c.T << " " << c.L << " " << c.P;
        EXPECT_EQ(status.GetValue(), c.status) << c.T << " " << c.L << " " << c.P;
    }
    SetProfitLossColors(nullptr, 1, 1, 1);
    FormatLimitStatus(nullptr, 1, 1, 1);

    // The status texts, with a four-digit limit, fit the tree's column in
    // the report's own font.
    CDatReportCtrl* tree = view_->GetReport();
    ASSERT_TRUE(tree && tree->GetColumns() && tree->GetPaintManager());
    CXTPReportColumn* column = tree->GetColumns()->Find(STRATEGYTRACK_COL_STATUS);
    ASSERT_NE(column, nullptr);
    CClientDC dc(tree);
    CFont* old = dc.SelectObject(tree->GetPaintManager()->GetTextFont());
    for (UINT id : {63692u, 63693u, 63694u}) {
        const CString text = Str(id) + (id == 63692u ? "" : "5000");
        EXPECT_LE(dc.GetTextExtent(text).cx + 8, column->GetWidth()) << text.GetString();
    }
    dc.SelectObject(old);
}

TEST_F(StrategyTrack, UntickedStrategiesLeaveTheAnalysisAndComeBack) {
    ASSERT_EQ(AnalysisLegs(), 3);
    // A click on the check column's header clears every strategy, the next
    // one ticks them all again.
    CDatReportCtrl& tree = view_->GetTree();
    CXTPReportColumn* check = tree.GetColumns()->Find(STRATEGYTRACK_COL_CHECK);
    tree.SendMessageToParent(nullptr, nullptr, check, NM_CLICK, nullptr);
    EXPECT_EQ(AnalysisLegs(), 0);
    EXPECT_FALSE(Row(0)->IsRowChecked());
    tree.SendMessageToParent(nullptr, nullptr, check, NM_CLICK, nullptr);
    EXPECT_EQ(AnalysisLegs(), 3);
    EXPECT_TRUE(Row(1)->IsRowChecked());
    // One strategy's own box.
    CXTPReportRow* first = tree.GetRows()->GetAt(0);
    ASSERT_NE(first, nullptr);
    Row(0)->GetItem(STRATEGYTRACK_COL_CHECK)->SetChecked(FALSE);
    tree.SendMessageToParent(first, Row(0)->GetItem(STRATEGYTRACK_COL_CHECK), check, XTP_NM_REPORT_CHECKED, nullptr);
    EXPECT_EQ(AnalysisLegs(), 1) << "the spread's two legs left";
    // Command 203 ticks every strategy.
    view_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STRATEGYTRACK_CHECK_ALL, BN_CLICKED), 0);
    EXPECT_EQ(AnalysisLegs(), 3);
}

// The tree as the user reaches it: real presses on the check column's
// header, on a strategy's box and on its row buttons.
TEST_F(StrategyTrack, TheTreesHeaderBoxesAndButtonsAnswerTheMouse) {
    CDatReportCtrl& tree = view_->GetTree();
    tree.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    auto click = [&tree](CPoint pt) {
        tree.ClientToScreen(&pt);
        win32ui::SimulateScreenMouse(WM_LBUTTONDOWN, pt.x, pt.y, MK_LBUTTON);
        win32ui::PumpPendingMessages();
        win32ui::SimulateScreenMouse(WM_LBUTTONUP, pt.x, pt.y);
        win32ui::PumpPendingMessages();
    };
    auto cell = [&tree](int row, int column) {
        CXTPReportRow* r = tree.GetRows()->GetAt(row);
        return r ? r->GetItemRect(r->GetRecord()->GetItem(column)) : CRect();
    };
    ASSERT_EQ(AnalysisLegs(), 3);
    CXTPReportColumn* check = tree.GetColumns()->Find(STRATEGYTRACK_COL_CHECK);
    ASSERT_NE(check, nullptr);
    click(check->GetRect().CenterPoint());
    EXPECT_FALSE(Row(0)->IsRowChecked());
    EXPECT_FALSE(Row(1)->IsRowChecked());
    EXPECT_EQ(AnalysisLegs(), 0);
    // With nothing ticked, the title's send and delete buttons only say so.
    for (int button : {1, 2, 3}) {
        boxTexts_.clear();
        CButton& b = view_->GetDetailWnd()->GetButton(button);
        ASSERT_TRUE(b.IsWindowVisible());
        CRect r;
        b.GetWindowRect(&r);
        win32ui::SimulateScreenMouse(WM_LBUTTONDOWN, r.CenterPoint().x, r.CenterPoint().y, MK_LBUTTON);
        win32ui::PumpPendingMessages();
        win32ui::SimulateScreenMouse(WM_LBUTTONUP, r.CenterPoint().x, r.CenterPoint().y);
        win32ui::PumpPendingMessages();
        ASSERT_EQ(boxTexts_.size(), 1u) << button;
        EXPECT_EQ(boxTexts_[0], Str(37462).GetString());
    }
    EXPECT_EQ(view_->GetStrategyCount(), 2);
    click(check->GetRect().CenterPoint());
    EXPECT_TRUE(Row(0)->IsRowChecked());
    EXPECT_EQ(AnalysisLegs(), 3);

    // The futures strategy's own box (its row is the third: the spread's leg
    // row comes between).
    ASSERT_EQ(tree.GetRows()->GetAt(2)->GetRecord(), Row(1));
    const CRect box = cell(2, STRATEGYTRACK_COL_CHECK);
    ASSERT_FALSE(box.IsRectEmpty());
    click(box.CenterPoint());
    EXPECT_FALSE(Row(1)->IsRowChecked());
    EXPECT_EQ(AnalysisLegs(), 2) << "the futures leg left the analysis";

    // The spread's reverse button sends its legs, sides swapped.
    click(cell(0, STRATEGYTRACK_COL_REVERSE).CenterPoint());
    auto* deal = dynamic_cast<CViewStrategyDeal*>(page_->GetView(0));
    ASSERT_NE(deal, nullptr);
    ASSERT_EQ(deal->GetLegCount(), 2);
    EXPECT_EQ(deal->GetLeg(0)->GetOrder()->BS, VT_BS_SELL);

    // The delete button asks, and the strategy goes after the click.
    answer_ = IDYES;
    boxTexts_.clear();
    page_->GetTab().SetCurSel(1);
    page_->OnActivateTab();
    win32ui::PumpPendingMessages();
    tree.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    click(cell(2, STRATEGYTRACK_COL_DELETE).CenterPoint());
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(boxTexts_[0], Str(63678).GetString());
    EXPECT_EQ(view_->GetStrategyCount(), 1);
    EXPECT_EQ(history_.FindByKey(futuresKey_), nullptr);
}

TEST_F(StrategyTrack, DeletingAsksAndTakesTheStrategyOutOfTheHistory) {
    answer_ = IDNO;
    EXPECT_FALSE(view_->DeleteStrategy(Row(1)));
    EXPECT_EQ(view_->GetStrategyCount(), 2);
    answer_ = IDYES;
    boxTexts_.clear();
    EXPECT_TRUE(view_->DeleteStrategy(Row(1)));
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(boxTexts_[0], Str(63678).GetString());
    EXPECT_EQ(view_->GetStrategyCount(), 1);
    EXPECT_EQ(history_.FindByKey(futuresKey_), nullptr);
    EXPECT_EQ(AnalysisLegs(), 2);
    EXPECT_TRUE(view_->DeleteStrategy(Row(0)));
    EXPECT_EQ(view_->GetStrategyCount(), 0);
    EXPECT_EQ(history_.GetCount(), 0);
    EXPECT_EQ(AnalysisLegs(), 0);
    EXPECT_EQ(view_->GetDetailWnd()->GetTotalText(), "--");
}

TEST_F(StrategyTrack, LegsGoToTheOrderEntryAsTheyAreOrReversed) {
    auto* deal = dynamic_cast<CViewStrategyDeal*>(page_->GetView(0));
    ASSERT_TRUE(view_->SendLegsToOrderEntry(*Row(0)->GetStrategy(), TRUE));
    win32ui::PumpPendingMessages();
    if (!deal)
        deal = dynamic_cast<CViewStrategyDeal*>(page_->GetView(0));
    ASSERT_NE(deal, nullptr);
    ASSERT_EQ(deal->GetLegCount(), 2);
    EXPECT_EQ(deal->GetLeg(0)->GetOrder()->StockID, calls_.low);
    EXPECT_EQ(deal->GetLeg(0)->GetOrder()->BS, VT_BS_SELL) << "reversed";
    EXPECT_EQ(deal->GetLeg(1)->GetOrder()->BS, VT_BS_BUY);

    // A leg without a side is not reversed: nothing goes.
    CTrackedStrategy odd = *Row(0)->GetStrategy();
    odd.legs[0].BS = VT_BS_NONE;
    EXPECT_FALSE(view_->SendLegsToOrderEntry(odd, TRUE));
}

TEST_F(StrategyTrack, AnEditChangesTheRowAndTheHistoryRecord) {
    CTrackDetailRec* row = Row(0);
    CTrackedStrategy edited = *row->GetStrategy();
    CStrategyRecordEditRec rec(&edited);
    CStrategyRecordEditSetting page(kStrategyRecordEditTemplate, edited);
    // Both are run-time classes, found by name like the program's other pages.
    EXPECT_TRUE(page.IsKindOf(RUNTIME_CLASS(CPropertyPage)));
    EXPECT_STREQ(page.GetRuntimeClass()->m_lpszClassName, "CStrategyRecordEditSetting");
    EXPECT_TRUE(rec.IsKindOf(RUNTIME_CLASS(CStockTradeRec)));
    // Typed values: a negative volume sells, 0 keeps the side, a fraction is cut.
    page.CommitCell(&rec, 2, -2);
    EXPECT_EQ(edited.BS, VT_BS_SELL);
    EXPECT_EQ(edited.Vol, 2);
    page.CommitCell(&rec, 2, 0);
    EXPECT_EQ(edited.BS, VT_BS_SELL);
    EXPECT_EQ(edited.Vol, 0);
    page.CommitCell(&rec, 2, 3.7);
    EXPECT_EQ(edited.BS, VT_BS_BUY);
    EXPECT_EQ(edited.Vol, 3);
    page.CommitCell(&rec, 1, -4);
    EXPECT_DOUBLE_EQ(edited.Price.ToDouble(), 10.0) << "no negative entry price";
    page.CommitCell(&rec, 1, 12.5);
    EXPECT_DOUBLE_EQ(edited.Price.ToDouble(), 12.5);
    // What the copy cannot take, the cell does not keep: it shows the copy.
    auto* priceCell = dynamic_cast<CXTPReportRecordItemText*>(rec.GetItem(1));
    auto* volCell = dynamic_cast<CXTPReportRecordItemText*>(rec.GetItem(2));
    ASSERT_TRUE(priceCell && volCell);
    struct Typed {
        int column;
        double value;
        const char *price, *vol;
    } typed[] = {{1, std::nan(""), "12.50", "3"}, {2, std::nan(""), "12.50", "3"}, {1, -1, "12.50", "3"}};
    for (const Typed& t : typed) {
        (t.column == 1 ? priceCell : volCell)->SetValue("abc");
        page.CommitCell(&rec, t.column, t.value);
        EXPECT_STREQ(priceCell->GetValue().GetString(), t.price) << t.column;
        EXPECT_STREQ(volCell->GetValue().GetString(), t.vol) << t.column;
    }
    EXPECT_DOUBLE_EQ(edited.Price.ToDouble(), 12.5);
    EXPECT_EQ(edited.Vol, 3);

    edited.profitTarget = 2000;
    edited.lossLimit = 300;
    ASSERT_TRUE(view_->ApplyRecordEdit(row, edited));
    CStrategyRecord* record = history_.FindByKey(spreadKey_);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetUnit(0)->m_volume, 3);
    EXPECT_DOUBLE_EQ(record->GetUnit(0)->m_price, 12.5);
    double t = 0, l = 0;
    record->GetLimits(t, l);
    EXPECT_EQ(t, 2000);
    EXPECT_EQ(l, 300);
    EXPECT_EQ(Number(row, STRATEGYTRACK_COL_VOL), 3);
    EXPECT_EQ(AnalysisLegs(), 3) << "the edited legs replace the old ones";
    EXPECT_FALSE(CViewStrategyTrack::IsAllZero(row));

    // All volumes 0: the strategy stays (when kept) with no profit or loss.
    edited.Vol = 0;
    edited.legs[0].Vol = 0;
    ASSERT_TRUE(view_->ApplyRecordEdit(row, edited));
    EXPECT_TRUE(CViewStrategyTrack::IsAllZero(row));
    EXPECT_EQ(Number(row, STRATEGYTRACK_COL_PL), 0);
    EXPECT_EQ(record->GetUnit(1)->m_volume, 0);

    // An edit of another shape does not fit the record.
    edited.legs.push_back(edited.legs[0]);
    EXPECT_FALSE(view_->ApplyRecordEdit(row, edited));
}

TEST_F(StrategyTrack, TheEditPageRefusesLimitsOutOfRange) {
    CPropertySheet sheet(Str(63676), view_);
    CStrategyRecordEditSetting page(kStrategyRecordEditTemplate, *Row(0)->GetStrategy());
    sheet.AddPage(&page);
    sheet.SetWizardMode();
    ASSERT_TRUE(sheet.Create(view_));
    win32ui::PumpPendingMessages();
    ASSERT_NE(page.GetReport(), nullptr);
    EXPECT_EQ(page.GetProfitTarget(), 1000);
    CWnd* profit = page.GetDlgItem(1121);
    CWnd* loss = page.GetDlgItem(1122);
    ASSERT_TRUE(profit && loss);
    Picture(&sheet, "strategy-record-edit.png");

    struct Case {
        CWnd* box;
        const char* text;
        BOOL ok;
    } cases[] = {{profit, "100000001", FALSE}, {loss, "", FALSE}, {profit, "1500", TRUE}, {loss, "800", TRUE}};
    for (const Case& c : cases) {
        boxTexts_.clear();
        c.box->SetWindowText(c.text);
        EXPECT_EQ(page.CommitLimit(static_cast<UINT>(c.box->GetDlgCtrlID()), TRUE), c.ok) << c.text;
        EXPECT_EQ(boxTexts_.size(), c.ok ? 0u : 1u) << c.text;
        if (!c.ok)
            EXPECT_NE(boxTexts_[0].find("100000000"), std::string::npos) << boxTexts_[0];
    }
    EXPECT_EQ(page.GetEditedOrder().profitTarget, 1500);
    EXPECT_EQ(page.GetEditedOrder().lossLimit, 800);
    sheet.DestroyWindow();
}

// The user's way through the edit page: leaving a limit box keeps a good
// value and tells a wrong one (the box keeps the focus and the old limit
// stays); Enter in a box with a wrong value moves on and tells it; a typed
// leg volume reaches the copy through the grid's edit.
TEST_F(StrategyTrack, TheEditPageTakesWhatTheUserTypes) {
    CPropertySheet sheet(Str(63676), view_);
    const CTrackedStrategy& original = *Row(0)->GetStrategy();
    CStrategyRecordEditSetting page(kStrategyRecordEditTemplate, original);
    sheet.AddPage(&page);
    sheet.SetWizardMode();
    ASSERT_TRUE(sheet.Create(view_));
    win32ui::PumpPendingMessages();
    CWnd* profit = page.GetDlgItem(1121);
    CWnd* loss = page.GetDlgItem(1122);
    ASSERT_TRUE(profit && loss && page.GetReport());
    boxTexts_.clear();

    profit->SetFocus();
    profit->SetWindowText("2500");
    loss->SetFocus();
    win32ui::PumpPendingMessages();
    EXPECT_EQ(page.GetEditedOrder().profitTarget, 2500);
    EXPECT_TRUE(boxTexts_.empty());

    const double lossBefore = page.GetEditedOrder().lossLimit;
    loss->SetWindowText("100000001");
    profit->SetFocus();
    win32ui::PumpPendingMessages();
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_NE(boxTexts_[0].find("100000000"), std::string::npos) << boxTexts_[0];
    ASSERT_NE(CWnd::GetFocus(), nullptr);
    EXPECT_EQ(CWnd::GetFocus()->GetSafeHwnd(), loss->GetSafeHwnd()) << "the focus goes back";
    EXPECT_EQ(page.GetEditedOrder().lossLimit, lossBefore);
    EXPECT_EQ(page.GetEditedOrder().profitTarget, 2500);

    boxTexts_.clear();
    loss->SetWindowText("");
    ASSERT_TRUE(win32ui::SimulateKey(loss->GetSafeHwnd(), VK_RETURN, true));
    win32ui::SimulateKey(loss->GetSafeHwnd(), VK_RETURN, false);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(sheet.GetSafeHwnd()) << "the key does not finish the sheet";
    EXPECT_EQ(boxTexts_.size(), 1u) << "an empty box is not 0";
    EXPECT_EQ(page.GetEditedOrder().lossLimit, lossBefore);
    ASSERT_NE(CWnd::GetFocus(), nullptr);
    EXPECT_EQ(CWnd::GetFocus()->GetSafeHwnd(), loss->GetSafeHwnd()) << "the box keeps the focus";

    // The user mends the box and goes on to the grid.
    boxTexts_.clear();
    loss->SetWindowText("800");

    // The first leg's volume typed as -3 in the grid: sold, 3 lots.
    CDatReportCtrl* grid = page.GetReport();
    grid->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CXTPReportRow* first = grid->GetRows()->GetAt(0);
    ASSERT_NE(first, nullptr);
    const CPoint pt = first->GetItemRect(first->GetRecord()->GetItem(2)).CenterPoint();
    for (int click = 0; click < 2; ++click) {
        grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        win32ui::PumpPendingMessages();
    }
    CEdit* edit = grid->GetInplaceEdit();
    ASSERT_TRUE(edit && edit->IsWindowVisible());
    edit->SetWindowText(original.BS == VT_BS_SELL ? "3" : "-3");
    grid->EndEditItem(TRUE);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(page.GetEditedOrder().BS, original.BS == VT_BS_SELL ? VT_BS_BUY : VT_BS_SELL);
    EXPECT_EQ(page.GetEditedOrder().Vol, 3);
    EXPECT_EQ(page.GetEditedOrder().lossLimit, 800);
    EXPECT_TRUE(boxTexts_.empty());
    EXPECT_EQ(Row(0)->GetStrategy()->Vol, original.Vol) << "the row's own strategy is untouched";
    sheet.DestroyWindow();
}

// A limit typed into its box and then Finish clicked straight away: the
// value reaches the copy the view reads back.
TEST_F(StrategyTrack, FinishClickedRightAfterTypingKeepsTheLimit) {
    CPropertySheet sheet(Str(63676), view_);
    CStrategyRecordEditSetting page(kStrategyRecordEditTemplate, *Row(0)->GetStrategy());
    sheet.AddPage(&page);
    sheet.SetWizardMode();
    ASSERT_TRUE(sheet.Create(view_));
    win32ui::PumpPendingMessages();
    CWnd* profit = page.GetDlgItem(1121);
    CWnd* finish = sheet.GetDlgItem(ID_WIZFINISH);
    ASSERT_TRUE(profit && finish);
    ASSERT_TRUE(finish->IsWindowVisible());
    boxTexts_.clear();
    profit->SetFocus();
    profit->SetWindowText("3000");
    CRect r;
    finish->GetWindowRect(&r);
    win32ui::SimulateScreenMouse(WM_LBUTTONDOWN, r.CenterPoint().x, r.CenterPoint().y, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(CWnd::GetFocus(), finish) << "the press takes the focus from the box";
    win32ui::SimulateScreenMouse(WM_LBUTTONUP, r.CenterPoint().x, r.CenterPoint().y);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(boxTexts_.empty());
    EXPECT_EQ(page.GetEditedOrder().profitTarget, 3000);
    EXPECT_FALSE(sheet.GetSafeHwnd()) << "Finish ended the sheet";
    if (sheet.GetSafeHwnd())
        sheet.DestroyWindow();
}
// Enter in a limit box with a good value keeps it in the copy without a
// message, and the key goes on to the sheet, whose Finish ends it.
TEST_F(StrategyTrack, EnterInALimitBoxWithAGoodValueKeepsItAndFinishes) {
    for (UINT id : {1121u, 1122u}) {
        CPropertySheet sheet(Str(63676), view_);
        CStrategyRecordEditSetting page(kStrategyRecordEditTemplate, *Row(0)->GetStrategy());
        sheet.AddPage(&page);
        sheet.SetWizardMode();
        ASSERT_TRUE(sheet.Create(view_));
        win32ui::PumpPendingMessages();
        CWnd* box = page.GetDlgItem(static_cast<int>(id));
        ASSERT_NE(box, nullptr);
        boxTexts_.clear();
        box->SetFocus();
        box->SetWindowText("4200");
        ASSERT_TRUE(win32ui::SimulateKey(box->GetSafeHwnd(), VK_RETURN, true));
        if (sheet.GetSafeHwnd())
            win32ui::SimulateKey(box->GetSafeHwnd(), VK_RETURN, false);
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(boxTexts_.empty()) << id;
        EXPECT_EQ(id == 1121u ? page.GetEditedOrder().profitTarget : page.GetEditedOrder().lossLimit, 4200) << id;
        EXPECT_FALSE(sheet.GetSafeHwnd()) << "the key reached the sheet's Finish " << id;
        if (sheet.GetSafeHwnd())
            sheet.DestroyWindow();
    }
}

TEST_F(StrategyTrack, TheTotalComparesTheStrategiesWithTheOpenInterest) {
    ASSERT_NE(view_->GetSelectedAccount(), nullptr);
    EXPECT_EQ(view_->GetSelectedAccount()->account, kFutAccount);
    view_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STRATEGYTRACK_QUERY, BN_CLICKED), 0);
    Settle();
    CDatReportCtrl* total = view_->GetTotalWnd()->GetReport();
    ASSERT_NE(total, nullptr);
    CXTPReportRecords* rows = total->GetRecords();
    ASSERT_EQ(rows->GetCount(), 3) << "one row per symbol and side of the strategies";
    for (int i = 0; i < rows->GetCount(); ++i) {
        auto* row = dynamic_cast<CStockTradeRec*>(rows->GetAt(i));
        ASSERT_TRUE(row && row->GetOrder());
        const auto* p = static_cast<const CTrackedStrategy*>(row->GetOrder());
        // The account holds none of them: more in strategies than held.
        EXPECT_EQ(p->Vol, 0);
        EXPECT_GT(p->strategyVol, 0);
        EXPECT_EQ(row->GetItem(1)->GetBackgroundColor(), RGB(245, 251, 183));
        EXPECT_EQ(row->GetItem(2)->GetBackgroundColor(), RGB(245, 251, 183));
        if (p->StockID == futures_)
            EXPECT_EQ(Number(row, 1), -2);
    }
    // The account box and the query button end above the report.
    CRect report, box, query;
    total->GetWindowRect(&report);
    view_->GetTotalWnd()->GetDlgItem(kTradeViewAccountId)->GetWindowRect(&box);
    view_->GetTotalWnd()->GetDlgItem(IDC_STRATEGYTRACK_QUERY)->GetWindowRect(&query);
    EXPECT_LE(box.bottom, report.top);
    EXPECT_LE(query.bottom, report.top);
    Picture(view_->GetTotalWnd(), "strategy-track-total.png");
}

TEST_F(StrategyTrack, HeldPositionsMeetTheStrategiesOfTheirSymbolAndSide) {
    // The spread is bought through the order entry and filled: the account
    // holds what the strategy holds.
    ListContract(calls_.low);
    ListContract(calls_.high);
    ASSERT_TRUE(view_->SendLegsToOrderEntry(*Row(0)->GetStrategy(), FALSE));
    win32ui::PumpPendingMessages();
    auto* deal = dynamic_cast<CViewStrategyDeal*>(page_->GetView(0));
    ASSERT_NE(deal, nullptr);
    ASSERT_EQ(deal->GetLegCount(), 2);
    deal->SetStrategyHistory(&history_);
    ASSERT_TRUE(deal->SendCheckedOrders());
    win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000);
    win32ui::PumpPendingMessages();
    sim::futures::FuturesBooks books(g_env->Broker().Store());
    const std::vector<sim::futures::Order> orders = books.Orders(kFutAccount, "", "");
    ASSERT_EQ(orders.size(), 2u);
    for (const auto& o : orders)
        ASSERT_TRUE(books.AddFill(o.orderNo, 1, o.side == "B" ? "10" : "5").ok());
    // Sending kept the sent spread as one strategy (its legs came as one
    // strategy): three records now.
    ASSERT_EQ(history_.GetCount(), 3);
    EXPECT_EQ(history_.GetAt(2)->GetUnitCount(), 2);
    page_->GetTab().SetCurSel(1);
    page_->OnActivateTab();
    win32ui::PumpPendingMessages();
    view_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STRATEGYTRACK_QUERY, BN_CLICKED), 0);
    Settle();
    CXTPReportRecords* rows = view_->GetTotalWnd()->GetReport()->GetRecords();
    ASSERT_EQ(rows->GetCount(), 3);
    int matched = 0;
    for (int i = 0; i < rows->GetCount(); ++i) {
        auto* row = dynamic_cast<CStockTradeRec*>(rows->GetAt(i));
        const auto* p = static_cast<const CTrackedStrategy*>(row->GetOrder());
        if (p->StockID != calls_.low && p->StockID != calls_.high)
            continue;
        ++matched;
        // Two strategies hold one lot each; the account one: more in strategies.
        EXPECT_EQ(p->Vol, 1) << p->StockID.GetString();
        EXPECT_EQ(p->strategyVol, 2) << p->StockID.GetString();
        EXPECT_EQ(row->GetItem(1)->GetBackgroundColor(), RGB(245, 251, 183));
        EXPECT_EQ(Number(row, 2), p->StockID == calls_.low ? 1 : -1);
    }
    EXPECT_EQ(matched, 2);
}

} // namespace

// The account box follows the trade connection: only futures and options
// accounts, emptied with the total when the connection goes, the remembered
// account chosen again when it comes back; a choice queries again.
TEST_F(StrategyTrack, TheAccountBoxFollowsTheConnection) {
    CComboBox* box = dynamic_cast<CComboBox*>(view_->GetTotalWnd()->GetDlgItem(kTradeViewAccountId));
    if (!box)
        box = dynamic_cast<CComboBox*>(view_->GetDlgItem(kTradeViewAccountId));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetCount(), 1) << "the stock account 9800052 is not offered";
    view_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STRATEGYTRACK_QUERY, BN_CLICKED), 0);
    Settle();
    CDatReportCtrl* total = view_->GetTotalWnd()->GetReport();
    ASSERT_NE(total, nullptr);
    ASSERT_GT(total->GetRecords()->GetCount(), 0);

    view_->EnableDeal(kService, FALSE);
    EXPECT_EQ(box->GetCount(), 0);
    EXPECT_EQ(box->GetCurSel(), -1);
    EXPECT_EQ(total->GetRecords()->GetCount(), 0) << "the total's rows went with the connection";

    CDealMgr::strAccLastTradeIDFutOpt = kFutAccount;
    view_->EnableDeal(kService, TRUE);
    ASSERT_EQ(box->GetCount(), 1);
    ASSERT_NE(view_->GetSelectedAccount(), nullptr);
    EXPECT_EQ(view_->GetSelectedAccount()->account, kFutAccount);

    // Choosing the account remembers it and queries the open interest again.
    CDealMgr::strAccLastTradeIDFutOpt = "";
    box->SetCurSel(0);
    view_->SendMessage(WM_COMMAND, MAKEWPARAM(kTradeViewAccountId, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
    EXPECT_EQ(CDealMgr::strAccLastTradeIDFutOpt, kFutAccount);
    EXPECT_EQ(total->GetRecords()->GetCount(), 0) << "not answered yet";
    win32ui::PumpPendingMessages();
    Settle();
    EXPECT_GT(total->GetRecords()->GetCount(), 0) << "queried again";
}

// The open-interest query asks for the service's trading day as yyyymmdd:
// the date record holds the local midnight of that day as a time value.
TEST_F(StrategyTrack, TheOpenInterestQueryAsksForTheTradingDayAsADate) {
    struct Case {
        int year, month, day;
    } cases[] = {{2026, 3, 17}, {2026, 12, 31}, {2027, 1, 4}};
    for (const Case& c : cases) {
        std::tm day{};
        day.tm_year = c.year - 1900;
        day.tm_mon = c.month - 1;
        day.tm_mday = c.day;
        day.tm_isdst = -1;
        const int ymd = c.year * 10000 + c.month * 100 + c.day;
        const QVS_TDATE record{static_cast<LONG>(std::mktime(&day)), ymd, 0};
        ASSERT_TRUE(QVSSetTDate("TrackDateTS", 4, &record));
        EXPECT_EQ(CViewStrategyTrack::QueryTradeDate("TrackDateTS"), ymd);
    }
    // A service with no date record: the server's trading day, else today.
    QVS_TDATE server{};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int today = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    const int expected = QVSGetTDate("TrackNoDateTS", -1, &server) && server.Date > 0 ? static_cast<int>(server.Value)
                                                                                      : today;
    EXPECT_EQ(CViewStrategyTrack::QueryTradeDate("TrackNoDateTS"), expected);
    EXPECT_GT(expected, 19000101);
}

// The row's edit button as the user goes through it: the page opens on a
// copy, every volume set to 0 and Finish; No keeps the strategy at zero,
// Yes to the same question takes it out of the tree and the history.
TEST_F(StrategyTrack, TheEditButtonAsksWhetherAZeroStrategyGoes) {
    CDatReportCtrl& tree = view_->GetTree();
    auto press = [&]() {
        DAT_NM_REPORTACTION nm{};
        nm.item.hdr.hwndFrom = tree.GetSafeHwnd();
        nm.item.hdr.idFrom = kTitleReportGridId;
        nm.item.hdr.code = DAT_NM_ACTIONCLICK;
        nm.item.pRow = tree.GetRows()->GetAt(0);
        nm.item.pColumn = tree.GetColumns()->Find(STRATEGYTRACK_COL_EDIT);
        nm.nActionID = STRATEGYTRACK_ACTION_EDIT;
        return view_->SendMessage(WM_NOTIFY, kTitleReportGridId, reinterpret_cast<LPARAM>(&nm));
    };
    int opened = 0;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<CPropertySheet*>(ev.dialog);
        auto* page = sheet ? dynamic_cast<CStrategyRecordEditSetting*>(sheet->GetActivePage()) : nullptr;
        if (!page || !page->GetReport()) {
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
            return;
        }
        ++opened;
        CXTPReportRows* rows = page->GetReport()->GetRows();
        for (int i = 0; i < rows->GetCount(); ++i)
            if (auto* rec = dynamic_cast<CStockTradeRec*>(rows->GetAt(i)->GetRecord()))
                page->CommitCell(rec, 2, 0);
        win32ui::ClickDlgItem(ev.hDlg, ID_WIZFINISH);
    });
    answer_ = IDNO;
    boxTexts_.clear();
    EXPECT_EQ(press(), 1);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(boxTexts_[0], Str(63679).GetString());
    ASSERT_EQ(view_->GetStrategyCount(), 2) << "kept";
    EXPECT_TRUE(CViewStrategyTrack::IsAllZero(Row(0)));
    EXPECT_EQ(Number(Row(0), STRATEGYTRACK_COL_PL), 0);
    CStrategyRecord* record = history_.FindByKey(spreadKey_);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetUnit(0)->m_volume, 0);
    EXPECT_EQ(record->GetUnit(1)->m_volume, 0);

    answer_ = IDYES;
    boxTexts_.clear();
    EXPECT_EQ(press(), 1);
    win32ui::PumpPendingMessages();
    win32ui::SetDialogResponder(nullptr);
    EXPECT_EQ(opened, 2);
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(view_->GetStrategyCount(), 1);
    EXPECT_EQ(history_.FindByKey(spreadKey_), nullptr);
    EXPECT_NE(history_.FindByKey(futuresKey_), nullptr);
    EXPECT_EQ(AnalysisLegs(), 1) << "the futures strategy alone";
}

// A detail window too low for its title band leaves the tree no room; grown
// again, the tree takes the room between the title and the total bands.
TEST_F(StrategyTrack, ADetailWindowTooLowForItsTitleLeavesTheTreeNoRoomUntilItGrows) {
    CStrategyTrackDetail* detail = view_->GetDetailWnd();
    CDatReportCtrl* tree = view_->GetReport();
    ASSERT_TRUE(detail && detail->GetSafeHwnd() && tree && tree->GetSafeHwnd());
    CRect was;
    detail->GetWindowRect(&was);
    view_->ScreenToClient(&was);
    auto resize = [&](int cx, int cy) {
        detail->SetWindowPos(nullptr, was.left, was.top, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
        win32ui::PumpPendingMessages();
    };
    auto treeSize = [&] {
        CRect rc;
        tree->GetWindowRect(&rc);
        return rc.Size();
    };
    resize(400, 8);
    EXPECT_TRUE(detail->GetTreeRect().IsRectEmpty());
    EXPECT_EQ(treeSize(), CSize(0, 0));

    resize(400, 300);
    const CRect room = detail->GetTreeRect();
    EXPECT_FALSE(room.IsRectEmpty());
    EXPECT_EQ(room.left, 5);
    EXPECT_EQ(room.right, 395);
    EXPECT_GT(room.top, 2) << "below the title band";
    EXPECT_LT(room.bottom, 298) << "above the total band";
    EXPECT_EQ(treeSize(), room.Size());
    resize(was.Width(), was.Height());
}

// The total rows' quantity cells: signed by the side, coloured by which of
// the strategies' volume and the open interest is larger; a price update
// moves only the rows of its symbol, and one for a symbol no row shows
// changes nothing.
TEST_F(StrategyTrack, TotalRowsSignAndColourTheVolumesAndTakeOnlyTheirOwnPrices) {
    CStrategyTrackTotal* total = view_->GetTotalWnd();
    ASSERT_TRUE(total->ClearRows());
    CString other;
    for (COptSymbolList::Node* n = CStockMgr2::arrOption.LookupFromTargetID("TXO")->GetMonthList(0)->GetHead(); n;
         n = n->next)
        if (n->info->id != calls_.low && n->info->id != calls_.high) {
            other = n->info->id;
            break;
        }
    ASSERT_FALSE(other.IsEmpty());
    StockMgr()->AddPoolStockKey(other);

    struct Case { char side; std::int64_t held, open; COLORREF back; double heldCell, openCell; };
    const Case cases[] = {
        {'B', 2, 0, RGB(245, 251, 183), 2, 0},
        {'S', 1, 3, RGB(182, 252, 184), -1, -3},
        {'B', 2, 2, XTP_REPORT_COLOR_DEFAULT, 2, 2},
    };
    for (const Case& c : cases) {
        CTrackedStrategy p;
        p.StockID = calls_.low;
        p.BS = c.side == 'S' ? VT_BS_SELL : VT_BS_BUY;
        p.Vol = c.open;
        p.strategyVol = c.held;
        StockMgr()->AddPoolStockKey(p.StockID);
        ASSERT_TRUE(total->AddRow(p, "12.5"));
    }
    total->Repopulate();
    CXTPReportRecords* rows = total->GetReport()->GetRecords();
    ASSERT_EQ(rows->GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        CXTPReportRecord* row = rows->GetAt(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(Number(row, 1), c.heldCell);
        EXPECT_EQ(Number(row, 2), c.openCell);
        EXPECT_EQ(row->GetItem(1)->GetBackgroundColor(), c.back);
        EXPECT_EQ(row->GetItem(2)->GetBackgroundColor(), c.back);
        EXPECT_EQ(row->GetItem(3)->GetCaption(nullptr), "12.5");
    }

    EXPECT_FALSE(total->UpdatePrices(other)) << "no row shows it";
    EXPECT_FALSE(total->UpdatePrices(""));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows->GetAt(i)->GetItem(3)->GetCaption(nullptr), "12.5") << i;

    CString text;
    VTPrice now;
    StockMgr()->GetPriceNow(calls_.low, &now, &text);
    ASSERT_FALSE(text.IsEmpty());
    EXPECT_TRUE(total->UpdatePrices(calls_.low));
    for (int i = 0; i < 3; ++i) {
        auto* row = dynamic_cast<CStockTradeRec*>(rows->GetAt(i));
        ASSERT_TRUE(row && row->GetOrder());
        EXPECT_EQ(row->GetItem(3)->GetCaption(nullptr), text) << i;
        EXPECT_EQ(Number(row, 3), now.ToDouble()) << i;
        EXPECT_EQ(row->GetOrder()->PriceNow.ToDouble(), now.ToDouble()) << i;
    }
    // Cleared, the report shows no rows and paints before it is filled again.
    EXPECT_TRUE(total->ClearRows());
    EXPECT_EQ(rows->GetCount(), 0);
    EXPECT_EQ(total->GetReport()->GetRows()->GetCount(), 0);
    total->GetReport()->RedrawControl();
    total->GetReport()->UpdateWindow();
    win32ui::PumpPendingMessages();
    StockMgr()->DelPoolStockKey(other);
}

// The title's commands act on every ticked strategy at once: the send
// buttons hand all their legs to the order entry in one list, the delete
// button asks, takes out the ticked ones only and tells the page that the
// history changed.
TEST_F(StrategyTrack, TheTitlesCommandsActOnEveryTickedStrategy) {
    HWND page = page_->GetSafeHwnd();
    // The list the view posts to the page, taken before the page sees it.
    auto takeLegs = [page](WPARAM& tab) {
        MSG msg{};
        std::vector<COrder> legs;
        if (::PeekMessage(&msg, page, WM_DATVIEW_STRATEGYORDERS, WM_DATVIEW_STRATEGYORDERS, PM_REMOVE)) {
            std::unique_ptr<std::vector<COrder>> list(reinterpret_cast<std::vector<COrder>*>(msg.lParam));
            tab = msg.wParam;
            if (list)
                legs = *list;
        }
        return legs;
    };
    auto refreshPosted = [page] {
        MSG msg{};
        const BOOL found = ::PeekMessage(&msg, page, WM_DATVIEW_STRATEGYREFRESH, WM_DATVIEW_STRATEGYREFRESH, PM_REMOVE);
        return found && msg.wParam == static_cast<WPARAM>(-1) && msg.lParam == 0;
    };
    WPARAM tab = 99;
    view_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STRATEGYTRACK_SEND_REVERSED, BN_CLICKED), 0);
    std::vector<COrder> legs = takeLegs(tab);
    ASSERT_EQ(legs.size(), 3u) << "both strategies' legs in one list";
    EXPECT_EQ(tab, 0u) << "the order entry's tab";
    EXPECT_EQ(legs[0].StockID, calls_.low);
    EXPECT_EQ(legs[0].BS, VT_BS_SELL);
    EXPECT_EQ(legs[1].StockID, calls_.high);
    EXPECT_EQ(legs[1].BS, VT_BS_BUY);
    EXPECT_EQ(legs[2].StockID, futures_);
    EXPECT_EQ(legs[2].BS, VT_BS_BUY);
    // A strategy's later legs go on with its first, so that the order entry
    // keeps them as one strategy.
    EXPECT_FALSE(legs[0].OrderFlags & kStrategyOrderContinues);
    EXPECT_TRUE(legs[1].OrderFlags & kStrategyOrderContinues);
    EXPECT_FALSE(legs[2].OrderFlags & kStrategyOrderContinues);

    // Only the ticked futures strategy goes, as it is.
    CDatReportCtrl& tree = view_->GetTree();
    CXTPReportColumn* check = tree.GetColumns()->Find(STRATEGYTRACK_COL_CHECK);
    Row(0)->GetItem(STRATEGYTRACK_COL_CHECK)->SetChecked(FALSE);
    tree.SendMessageToParent(tree.GetRows()->GetAt(0), Row(0)->GetItem(STRATEGYTRACK_COL_CHECK), check,
                             XTP_NM_REPORT_CHECKED, nullptr);
    view_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STRATEGYTRACK_SEND, BN_CLICKED), 0);
    legs = takeLegs(tab);
    ASSERT_EQ(legs.size(), 1u);
    EXPECT_EQ(legs[0].StockID, futures_);
    EXPECT_EQ(legs[0].BS, VT_BS_SELL);

    // Deleting: No keeps everything and tells nobody; Yes takes out the
    // ticked strategy only.
    answer_ = IDNO;
    boxTexts_.clear();
    view_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STRATEGYTRACK_DELETE, BN_CLICKED), 0);
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(boxTexts_[0], Str(63678).GetString());
    EXPECT_EQ(view_->GetStrategyCount(), 2);
    EXPECT_FALSE(refreshPosted());
    answer_ = IDYES;
    view_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STRATEGYTRACK_DELETE, BN_CLICKED), 0);
    ASSERT_EQ(view_->GetStrategyCount(), 1);
    EXPECT_EQ(Row(0)->GetStrategy()->key, spreadKey_);
    EXPECT_EQ(history_.FindByKey(futuresKey_), nullptr);
    ASSERT_EQ(history_.GetCount(), 1);
    EXPECT_EQ(AnalysisLegs(), 0) << "the spread stays unticked";
    EXPECT_TRUE(refreshPosted());
}

// Untrackable records side by side all leave the history at a reload, each
// one checked after the one before it went.
TEST_F(StrategyTrack, AReloadDropsUntrackableRecordsSideBySide) {
    for (const char* stock : {"2330.TW", "2317.TW"}) {
        auto record = std::make_unique<CStrategyRecord>(20261220, 0.0, 0.0);
        record->AddUnit(stock, 1, 100.0);
        history_.Add(std::move(record));
    }
    auto futures = std::make_unique<CStrategyRecord>(20261221, 0.0, 0.0);
    futures->AddUnit(futures_, 1, PriceOf(futures_));
    const CString kept = history_.Add(std::move(futures));
    ASSERT_EQ(history_.GetCount(), 5);
    ASSERT_TRUE(view_->Reload());
    ASSERT_EQ(history_.GetCount(), 3);
    EXPECT_EQ(history_.GetAt(2)->GetKey(), kept);
    EXPECT_EQ(view_->GetStrategyCount(), 3);
}

// The history can be read again while a question or the edit page is open
// (a login reloads every tracking view): the answer then acts on the rebuilt
// tree, on the strategies the user chose.
TEST_F(StrategyTrack, AnAnswerGivenAfterTheTreeWasRebuiltActsOnTheChosenStrategies) {
    duringBox_ = [this] { view_->Reload(); };
    answer_ = IDYES;
    ASSERT_TRUE(view_->DeleteStrategy(Row(1)));
    ASSERT_EQ(view_->GetStrategyCount(), 1);
    EXPECT_EQ(Row(0)->GetStrategy()->key, spreadKey_);
    EXPECT_EQ(history_.FindByKey(futuresKey_), nullptr);

    // Command 202 deletes what was ticked when it was asked, though the
    // rebuilt tree ticks every strategy again.
    auto futures = std::make_unique<CStrategyRecord>(20261221, 0.0, 0.0);
    futures->AddUnit(futures_, 1, PriceOf(futures_));
    const CString added = history_.Add(std::move(futures));
    ASSERT_TRUE(view_->Reload());
    ASSERT_EQ(view_->GetStrategyCount(), 2);
    view_->SetAllChecks(FALSE);
    view_->FindStrategyRow(added)->SetRowChecked(TRUE);
    view_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STRATEGYTRACK_DELETE, BN_CLICKED), 0);
    ASSERT_EQ(view_->GetStrategyCount(), 1);
    EXPECT_EQ(Row(0)->GetStrategy()->key, spreadKey_);
    EXPECT_EQ(history_.FindByKey(added), nullptr);

    // The edit page: the edit goes to the strategy's rebuilt row and record.
    duringBox_ = nullptr;
    win32ui::SetDialogResponder([this](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<CPropertySheet*>(ev.dialog);
        auto* page = sheet ? dynamic_cast<CStrategyRecordEditSetting*>(sheet->GetActivePage()) : nullptr;
        if (!page || !page->GetReport()) {
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
            return;
        }
        if (auto* rec = dynamic_cast<CStockTradeRec*>(page->GetReport()->GetRows()->GetAt(0)->GetRecord()))
            page->CommitCell(rec, 2, 3);
        view_->Reload();
        win32ui::ClickDlgItem(ev.hDlg, ID_WIZFINISH);
    });
    EXPECT_TRUE(view_->EditStrategy(Row(0)));
    win32ui::SetDialogResponder(nullptr);
    ASSERT_EQ(view_->GetStrategyCount(), 1);
    EXPECT_EQ(Number(Row(0), STRATEGYTRACK_COL_VOL), 3);
    ASSERT_NE(history_.FindByKey(spreadKey_), nullptr);
    EXPECT_EQ(history_.FindByKey(spreadKey_)->GetUnit(0)->m_volume, 3);
}

// The total window's own controls, used as a trader uses them: a click on its
// query button queries the open interest, and choosing the account in its box
// with the keyboard remembers the account and queries again.
TEST_F(StrategyTrack, TheTotalWindowsQueryButtonAndAccountBoxReachTheView) {
    CStrategyTrackTotal* totalWnd = view_->GetTotalWnd();
    CDatReportCtrl* total = totalWnd->GetReport();
    ASSERT_NE(total, nullptr);
    ASSERT_TRUE(totalWnd->ClearRows());
    totalWnd->Repopulate();
    ASSERT_EQ(total->GetRecords()->GetCount(), 0);

    CButton& query = totalWnd->GetQueryButton();
    ASSERT_TRUE(query.IsWindowVisible());
    CRect r;
    query.GetWindowRect(&r);
    win32ui::SimulateScreenMouse(WM_LBUTTONDOWN, r.CenterPoint().x, r.CenterPoint().y, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    win32ui::SimulateScreenMouse(WM_LBUTTONUP, r.CenterPoint().x, r.CenterPoint().y);
    win32ui::PumpPendingMessages();
    Settle();
    EXPECT_EQ(total->GetRecords()->GetCount(), 3) << "the click queried the open interest";

    auto* box = static_cast<CComboBox*>(totalWnd->GetDlgItem(kTradeViewAccountId));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetCount(), 1);
    box->SetCurSel(-1);
    CDealMgr::strAccLastTradeIDFutOpt = "";
    ASSERT_TRUE(totalWnd->ClearRows());
    totalWnd->Repopulate();
    box->SetFocus();
    win32ui::SimulateKey(box->GetSafeHwnd(), VK_DOWN, true);
    win32ui::SimulateKey(box->GetSafeHwnd(), VK_DOWN, false);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(box->GetCurSel(), 0);
    EXPECT_EQ(CDealMgr::strAccLastTradeIDFutOpt, kFutAccount) << "the choice reached the view";
    Settle();
    win32ui::PumpPendingMessages();
    Settle();
    EXPECT_EQ(total->GetRecords()->GetCount(), 3) << "queried again for the chosen account";
}
