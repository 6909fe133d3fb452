// The strategy order-entry view on the trade page: legs arrive from strategy
// packs (0x560) and orders (0x563), the analysis panes show their payoff, the
// send button places each ticked leg once after the confirmation, the order
// report lists the orders and the strategy history keeps the strategy.
#include "trade/strategy/strategydeal.h"

#include "trade/orderentry/datview.h"
#include "trade/strategy/strategyanalysis.h"
#include "trade/strategy/strategyhistory.h"
#include "trade/strategy/strategykchart.h"
#include "chart/taobj.h"
#include "trade/views/tradegroupdoc.h"
#include "trade/connection/tradepanes.h"
#include "trade/reports/tradereportcore.h"
#include "trade/reports/tradereportdlg.h"
#include "trade/reports/reportcontroller.h"
#include "trade/reports/reportmodedata.h"

#include "common/base/qvcpathmgr.h"
#include "kit/xtppropexchange.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportpaintmanager.h"
#include "kit/xtpreportrow.h"
#include "qvcommon/qvcommon.h"
#include "qvreport/qvreport.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/optchain.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/strategypack.h"
#include "qvtradeproxy/tradeproxy.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "broker_env.h"
#include "scoped_responder.h"
#include "simbroker/broker.h"
#include "futures/futures_books.h"
#include "qvtrade/symboldlg.h"
#include "win32/afxdlgs.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"
#include "win32/dlgtemplate.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* kService = sorvik::test::kTradeService;
// The customer holds one account of each kind, stock and futures, so the tests can tell whether
// the view picks the futures one and leaves the stock account out of its selector.
const char* kStockAccount = "9800041";
const char* kFutAccount = "F900041";

// The program's form templates (the view's is 421), and the quote layer's
// option chains of the index.
class DealEnv : public sorvik::test::BrokerEnv {
public:
    DealEnv()
        : BrokerEnv({
              .login = "D323456782",
              .password = "deal-Pw-5521",
              .customer = "吳策略",
              .accounts = {{kStockAccount, "S"}, {kFutAccount, "F"}},
              .listedSymbols = true,
          }) {}
    // The template and resource loaders are installed before the base set-up, and the template
    // loader is taken out again after the base tear-down, so forms can be built for as long as the
    // broker environment stands. The edition is chosen last: rfind with position 0 can match at
    // the start alone, so "zh_CN.UTF-8" selects the simplified edition and "zh_TW.UTF-8" does not.
    void SetUp() override {
        AfxSetDialogTemplateLoader(&sorvik_dialog_template);
        // The program's bitmaps (the K chart's frequency button).
        sorvik::res::InstallResourceLoaders();
        BrokerEnv::SetUp();
        // A run under a simplified-Chinese locale takes that edition.
        if (const char* lang = std::getenv("LANG"); lang && std::string(lang).rfind("zh_CN", 0) == 0)
            sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    }
    void TearDown() override {
        BrokerEnv::TearDown();
        AfxSetDialogTemplateLoader(nullptr);
    }

protected:
    // NearCalls and NearIndexFutures search the quote layer's chains, and the fixture cannot pick
    // its two calls without them, so the chains are loaded once for the environment and not per
    // test.
    void PrepareTrade() override { ASSERT_TRUE(StockMgr()->LoadChains("TSE.TW")); }
};

// Registered while the namespace's variables are initialised, so before main runs. The one broker
// behind it is shared by the tests below, and orders placed by one test are still in the books for
// the next; that is why tests compare order counts with a value taken beforehand.
DealEnv* g_env = sorvik::test::AddBrokerEnv<DealEnv>();

sim::SimBroker& Broker() { return g_env->Broker(); }

CString Str(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// The trade page's frame: it takes the jumps the page asks for and deletes
// the orders they carry, as a main frame does.
class HostFrame : public CFrameWnd {
public:
    int jumps = 0;

protected:
    // The order travels as a bare pointer in lParam and belongs to the receiver from then on, so
    // it is deleted here; deleting a null pointer does nothing. The reply of 1 tells the sender
    // that the jump was taken.
    LRESULT OnJump(WPARAM, LPARAM lParam) {
        delete reinterpret_cast<COrder*>(lParam);
        ++jumps;
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

// Without this entry the jump would fall through to the default handling and the order in its
// lParam would not be freed.
BEGIN_MESSAGE_MAP(HostFrame, CFrameWnd)
    ON_MESSAGE(WM_MAINFRAME_TRADEJUMP, OnJump)
END_MESSAGE_MAP()

// Sets an attribute of view element i of a group in the trade layout store
// (of the group itself for a negative i).
void SetViewAttr(CXTPPropExchange* store, DWORD group, int view, const char* name, const char* value) {
    // A property exchange either reads or writes, depending on its loading flag. The store starts
    // in reading mode so that the groups can be enumerated and their IDs read; the group or view
    // element found is then switched to writing on its own.
    store->SetLoading(TRUE);
    CXTPPropExchangeEnumeratorPtr groups(store->GetEnumerator("GroupDoc"));
    POSITION pos = groups->GetPosition(0, TRUE);
    while (pos) {
        // GetNext hands over a new exchange object for each group, so it is held in a unique_ptr
        // and freed on the continue and return paths alike.
        std::unique_ptr<CXTPPropExchange> g(groups->GetNext(pos));
        DWORD id = 0;
        // A group without an ID reads as 0, the default given here, and so does not match a real
        // group number such as 500.
        PX_DWord(g.get(), "ID", id, 0);
        if (id != group)
            continue;
        // From here PX_String must store the value. With the flag still set to loading it would
        // read the old text into v and leave the layout as it was.
        g->SetLoading(FALSE);
        if (view < 0) {
            CString v = value;
            PX_String(g.get(), name, v);
            return;
        }
        std::unique_ptr<CXTPPropExchange> at(g->GetSection(CTradeGroupDoc::ViewElementName(view)));
        at->SetLoading(FALSE);
        // Compact mode makes the XML node store the value as an attribute of the view element
        // instead of a child element.
        if (auto* node = dynamic_cast<CXTPPropExchangeXMLNode*>(at.get()))
            node->SetCompactMode(TRUE);
        CString v = value;
        PX_String(at.get(), name, v);
        return;
    }
    // Reached when no group has the wanted ID. FAIL records a fatal failure but returns from this
    // helper alone, so the caller carries on with the layout unchanged.
    FAIL() << "no group " << group;
}

// The near month's call at the strike closest to the index, and the call
// `above` points higher.
struct Calls {
    CSymbolInfoFutOpt* low = nullptr;
    CSymbolInfoFutOpt* high = nullptr;
};
// Finds the call nearest to the index in the first listed month, then fetches that strike and the
// one `above` points higher. With the index at 17234 and strikes 17200 and 17300, the distances
// are 34 and 66, so NearCalls(100) gives the 17200 and 17300 calls. Both pointers stay null when
// the chain or the index price is missing. They point into the chain and are not to be deleted.
Calls NearCalls(int above) {
    Calls c;
    CStrikeMonth* chain = CStockMgr2::arrOption.LookupFromTargetID("TXO");
    COptSymbolList* near = chain ? chain->GetMonthList(0) : nullptr;
    VTPrice index;
    // The index has to be in the stock manager's pool before its price is asked for, so the order
    // of these conditions matters; the evaluation stops at the first one that fails.
    if (!near || !StockMgr()->AddPoolStockKey("TSE.TW") || !StockMgr()->GetPriceNow("TSE.TW", &index))
        return c;
    // The price was copied into `index`, so the pool entry is needed no longer.
    StockMgr()->DelPoolStockKey("TSE.TW");
    double best = 1e18, strike = 0;
    for (COptSymbolList::Node* n = near->GetHead(); n; n = n->next) {
        const double k = CStockMgr2::Str2Dbl(n->info->strike);
        // Puts share the month list with the calls and are skipped. The comparison is strict, so
        // of two strikes equally far from the index the one met first wins.
        if (n->info->call && std::fabs(k - index.ToDouble()) < best) {
            best = std::fabs(k - index.ToDouble());
            strike = k;
        }
    }
    c.low = near->GetOptSymbolInfo(strike, TRUE);
    c.high = near->GetOptSymbolInfo(strike + above, TRUE);
    return c;
}

// The broker lists a contract of the quote layer (its books hold only a few
// contracts of their own), at the quote's current price.
void ListContract(const CSymbolInfoFutOpt& info) {
    // Makes one contract known to the broker, which the tests that place orders need first. The
    // fixture's calls come from the quote layer. Several tests list the same two contracts with
    // the shared broker, so a repeated listing must also come back ok with nothing refused.
    sim::futures::FuturesBooks books(Broker().Store());
    char code[64] = {};
    // The quote layer and the broker name a contract differently. VDGetTradeID gives the broker's
    // code, and the tests use the same conversion to recognise their orders in the books.
    ASSERT_TRUE(VDGetTradeID(info.id, code, sizeof code));
    StockMgr()->AddPoolStockKey(info.id);
    VTPrice price;
    StockMgr()->GetPriceNow(info.id, &price);
    StockMgr()->DelPoolStockKey(info.id);
    sim::futures::Contract c;
    c.commId = code;
    c.name = info.name.str();
    c.productType = "1";
    // Prices in the books are whole numbers scaled by kPriceScale, so the product is rounded. A
    // quote below one point is listed at 1.0, which keeps the reference price above zero: a call
    // quoted at 0.5 gets 1.0 * kPriceScale.
    c.refPrice = std::llround(std::max(price.ToDouble(), 1.0) * sim::kPriceScale);
    // The same 50 per point that the payoff checks multiply by.
    c.multiplier = 50;
    // Margins are in hundredths: 3500000 stands for 35,000, and the 2700000 below for 27,000.
    c.marginCents = 3500000;
    c.keepCents = 2700000;
    const sim::futures::FuturesBooks::Listing listed = books.ListContracts({c});
    ASSERT_TRUE(listed.ok && listed.refused.empty());
}

// Reads the store anew on each call, so the result includes orders accepted since the last one. It
// also holds the orders of earlier tests; callers take the size before they act and look at the
// difference.
std::vector<sim::futures::Order> FutBooks() {
    sim::futures::FuturesBooks books(Broker().Store());
    return books.Orders(kFutAccount, "", "");
}

class StrategyDeal : public ::testing::Test {
protected:
    void SetUp() override {
        // Answers both kinds of message box and notes each text in boxTexts_. It is generic
        // because the two responders pass different event types. MB_YESNO is 4, so a box of type
        // MB_YESNO | MB_ICONQUESTION (0x24) masks to 4 and is answered with yes, while a plain
        // MB_OK box (0) gets OK.
        auto answer = [this](const auto& e) {
            boxTexts_.push_back(e.text);
            return (e.type & MB_YESNO) == MB_YESNO ? IDYES : IDOK;
        };
        boxes_.Install(win32ui::SetMessageBoxResponder, answer);
        qvBoxes_.Install(qvSetMessageResponder, answer);
        // Allocated with new and not deleted by the fixture: a frame window deletes itself when
        // its window is destroyed.
        frame_ = new HostFrame;
        ASSERT_TRUE(frame_->Create(nullptr, "trade", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1100, 640)));
        // The trade pane is activated and its layout edited before the page is created, because
        // the page builds its tabs from that layout. Set afterwards, the class name would come too
        // late for tab 1 to become the strategy view.
        CTradePanes* panes = CTradePanes::Of(frame_, TRUE);
        ASSERT_NE(panes, nullptr);
        ASSERT_TRUE(panes->ActivateTradePane(CTradePanes::kFirstPaneId));
        CTradePaneContext* store = GetTradePaneContext(frame_, "");
        ASSERT_NE(store, nullptr);
        // The strategy order-entry view on the second tab of the first group.
        SetViewAttr(store, 500, 1, "Class", "CViewStrategyDeal");
        SetViewAttr(store, 500, 1, "Description", "策略下單");
        // The group's tracking target: its first tab stands in for one.
        SetViewAttr(store, 500, -1, "TrackView", "500,0");
        page_ = new CDatView;
        CRect rc;
        frame_->GetClientRect(&rc);
        ASSERT_TRUE(page_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rc, frame_, AFX_IDW_PANE_FIRST, nullptr));
        // The message normally comes from the frame when it loads its views. This page is created
        // by hand, so the test sends it.
        page_->SendMessage(WM_INITIALUPDATE);
        win32ui::PumpPendingMessages();
        // Group 0 is opened first and its second tab selected after that, with the queue emptied
        // between the steps so that work posted by one is done before the next begins.
        ASSERT_TRUE(page_->SwitchGroup(0));
        win32ui::PumpPendingMessages();
        page_->SendMessage(WM_DATVIEW_SELECTTAB, 0, 1);
        win32ui::PumpPendingMessages();
        // The cast proves that the class name written into the layout produced this view type; any
        // other view on the tab gives null and ends the set-up.
        view_ = dynamic_cast<CViewStrategyDeal*>(page_->GetView(1));
        ASSERT_NE(view_, nullptr);
        // The view writes to the fixture's own history, so a test starts with no records. The view
        // holds a bare pointer to it, which works because TearDown destroys the window before the
        // fixture's members go.
        view_->SetStrategyHistory(&history_);
        // Two calls 100 points apart; the payoff checks of the spread rely on that distance.
        calls_ = NearCalls(100);
        ASSERT_NE(calls_.low, nullptr);
        ASSERT_NE(calls_.high, nullptr);
    }
    // Outstanding orders are settled while the view still exists to receive their answers, and the
    // windows go after that. The guard covers a set-up that ended early and the test that destroys
    // the frame itself and clears the pointer.
    void TearDown() override {
        Settle();
        if (frame_ && ::IsWindow(frame_->GetSafeHwnd()))
            frame_->DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    // Runs the message loop until the deal manager waits for no more answers, for at most 20
    // seconds. The result of the wait is not reported, so a timeout shows in the checks that
    // follow. The last pump handles messages the final answer has posted.
    void Settle() {
        win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000);
        win32ui::PumpPendingMessages();
    }
    // The two legs of a bull call spread, as the strategy cards hand them over.
    void SendSpread(int tab = 1) {
        // The vector and its pack are made with new and passed to the page by the message, which
        // takes them over. The order of the two Add calls is the order of the rows: leg 0 is the
        // bought lower call, leg 1 the sold higher call, and the tests count on it.
        auto* packs = new CStrategyPackVector;
        auto* pack = new CStrategyPack;
        pack->Add(calls_.low, VT_BS_BUY);
        pack->Add(calls_.high, VT_BS_SELL);
        pack->m_strText = "spread-1";
        packs->Add(pack);
        EXPECT_EQ(page_->SendMessage(WM_DATVIEW_STRATEGYPACKS, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(packs)), 1);
        win32ui::PumpPendingMessages();
    }
    // Gives the row's own order, or null when there is no such row. Writing through the pointer,
    // as in Leg(1)->Vol = 3, changes the leg at once but skips the cell and its change handling.
    COrder* Leg(int i) { return view_->GetLeg(i) ? view_->GetLeg(i)->GetOrder() : nullptr; }
    // Sends the parent the notice a report grid gives after a cell event, so a test can put text
    // into a cell and let the view react without opening an editor. The row must already be in the
    // populated grid.
    void Notify(int row, int column, UINT code) {
        CDatReportCtrl& grid = view_->GetGrid();
        CXTPReportRow* r = grid.GetRows()->GetAt(row);
        ASSERT_NE(r, nullptr);
        grid.SendMessageToParent(r, r->GetRecord()->GetItem(column), grid.GetColumns()->Find(column), code, nullptr);
    }
    // Calls the view's command handler with the message a clicked button would send, leaving the
    // button's own window out. Tests that are about the real button send BM_CLICK to it instead.
    void Press(UINT id) {
        view_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(view_->GetSafeHwnd(), static_cast<int>(id))));
    }

    HostFrame* frame_ = nullptr;
    CDatView* page_ = nullptr;
    CViewStrategyDeal* view_ = nullptr;
    CStrategyHistory history_;
    Calls calls_;
    // Texts of both kinds of box, in the order shown. Tests clear it just before the action whose
    // messages they count.
    std::vector<std::string> boxTexts_;
    // The responders hold a lambda that writes to boxTexts_. Members are destroyed in reverse
    // order, so declaring them after it takes the responders out while the vector still exists.
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes_;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes_;
};

TEST_F(StrategyDeal, ASpreadFromTheCardsIsAnalysedSentOnceReportedAndKept) {
    ListContract(*calls_.low);
    ListContract(*calls_.high);
    // The difference from this count, and not the count itself, shows what the send below has
    // placed.
    const size_t before = FutBooks().size();
    SendSpread();
    ASSERT_EQ(view_->GetLegCount(), 2);
    // Both pointers lead into grid rows. They are read before the send and not after it, since
    // accepted legs leave the grid together with their orders.
    COrder* buy = Leg(0);
    COrder* sell = Leg(1);
    ASSERT_TRUE(buy && sell);
    EXPECT_EQ(buy->StockID, calls_.low->id);
    EXPECT_EQ(buy->BS, VT_BS_BUY);
    EXPECT_EQ(sell->StockID, calls_.high->id);
    EXPECT_EQ(sell->BS, VT_BS_SELL);
    EXPECT_EQ(buy->Vol, 1);
    EXPECT_EQ(sell->Vol, 1);
    EXPECT_EQ(buy->DealType, VT_DEAL_OPTION);
    // The order prices are the quotes' own prices.
    VTPrice low, high;
    ASSERT_TRUE(StockMgr()->GetPriceNow(calls_.low->id, &low));
    ASSERT_TRUE(StockMgr()->GetPriceNow(calls_.high->id, &high));
    EXPECT_EQ(buy->Price, low);
    EXPECT_EQ(sell->Price, high);
    // A call with the lower strike is worth more, so the spread costs money. The loss and gain
    // expected below hold for a positive debit.
    ASSERT_GT(low.ToDouble(), high.ToDouble());

    // The panes show the spread at expiry: the debit is the most it loses,
    // the strikes' distance less the debit the most it earns (50 per point).
    CStrategyAnalysisDlg* pane = view_->GetAnalysisPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetModel().GetLegCount(), 2);
    // With prices of 150 and 100 the debit is 50: the worst result is -50 * 50 = -2500, and the
    // best is (100 - 50) * 50 = 2500.
    const double debit = low.ToDouble() - high.ToDouble();
    const CStrategySeries& total = pane->GetModel().m_total;
    ASSERT_GT(total.GetCount(), 0);
    // The payoff is flat below the lower strike and above the higher one, and its extremes lie on
    // those flats. The scan therefore finds the exact values if the series reaches past both
    // strikes. The start values are so far out that the first point replaces them.
    double worst = 1e18, best = -1e18;
    for (int i = 0; i < total.GetCount(); ++i) {
        worst = std::min(worst, total.GetAt(i)->value);
        best = std::max(best, total.GetAt(i)->value);
    }
    EXPECT_NEAR(worst, -debit * 50, 1e-6);
    EXPECT_NEAR(best, (100 - debit) * 50, 1e-6);
    EXPECT_FALSE(view_->GetStatPane()->GetCell(0, 1).IsEmpty());

    // The futures and options account is chosen.
    const AccInfo* account = view_->GetSelectedAccount();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->account, kFutAccount);

    {
        // SORVIK_PICS names a folder for the pictures; without it they go to the test's home
        // directory. The check is that the window can be rendered, not what the picture looks
        // like.
        const char* folder = std::getenv("SORVIK_PICS");
        const std::string path = (folder ? std::string(folder) : g_env->home->str()) + "/strategy-deal.png";
        EXPECT_TRUE(win32ui::RenderWindowToPng(frame_->GetSafeHwnd(), path.c_str()));
    }

    boxTexts_.clear();
    Press(IDC_STRATEGYDEAL_SEND);
    ASSERT_EQ(boxTexts_.size(), 1u) << "the confirmation the order settings ask for";
    EXPECT_NE(boxTexts_[0].find(Str(57803).GetString()), std::string::npos) << boxTexts_[0];
    // Sending returns before the broker has answered. The legs go as their answers arrive, so the
    // test has to keep the message loop running.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([this] { return view_->GetLegCount() == 0; }, 20000))
        << "accepted legs leave the grid";
    Settle();

    // Each leg reached the broker once.
    const std::vector<sim::futures::Order> books = FutBooks();
    // Exactly two more: a leg sent twice would give three, and a lost one would give one.
    ASSERT_EQ(books.size(), before + 2);
    // New orders stand at the end of the list, so the part after `before` is what this send
    // placed.
    std::vector<sim::futures::Order> placed(books.begin() + static_cast<long>(before), books.end());
    char lowCode[64] = {}, highCode[64] = {};
    VDGetTradeID(calls_.low->id, lowCode, sizeof lowCode);
    VDGetTradeID(calls_.high->id, highCode, sizeof highCode);
    int seenLow = 0, seenHigh = 0;
    // The two orders may stand in either order, so they are recognised by code and side and
    // counted.
    for (const auto& o : placed) {
        EXPECT_EQ(o.quantity, 1);
        if (o.commId == lowCode && o.side == "B")
            ++seenLow;
        if (o.commId == highCode && o.side == "S")
            ++seenHigh;
    }
    EXPECT_EQ(seenLow, 1);
    EXPECT_EQ(seenHigh, 1);

    // The history holds the strategy: one record, volumes 1 and -1.
    ASSERT_EQ(history_.GetCount(), 1);
    CStrategyRecord* record = history_.GetAt(0);
    // A record has no side field to check here: the sign of the volume carries it, plus for bought
    // and minus for sold.
    ASSERT_EQ(record->GetUnitCount(), 2);
    EXPECT_EQ(record->GetUnit(0)->m_volume, 1);
    EXPECT_EQ(record->GetUnit(1)->m_volume, -1);
    EXPECT_DOUBLE_EQ(record->GetUnit(0)->m_price, low.ToDouble());
    // Save is given the full file name but Load below only the folder, so the file must bear
    // kFileName to be found again.
    const std::string file = g_env->home->str() + "/" + CStrategyHistory::kFileName;
    ASSERT_TRUE(history_.Save(file.c_str()));
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Vol='1'"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("Vol='-1'"), std::string::npos) << text.str();
    CStrategyHistory reread;
    ASSERT_TRUE(reread.Load(g_env->home->str().c_str()));
    EXPECT_EQ(reread.GetCount(), 1);

    // The order report lists both orders.
    CTradeReportModeData mode;
    mode.SetLayout(2);
    // The dialog keeps a pointer to `mode`, which is declared first and so outlives it.
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 1200, 520)));
    CTradeReportCore* core = dlg.GetCore().get();
    core->ReloadAccounts(kService, TRUE);
    // Used as the condition of two waits. It pumps first, because answers arrive as messages, and
    // then asks for both: no query running and no answer still awaited.
    auto settled = [core] {
        win32ui::PumpPendingMessages();
        return !core->IsQueryRunning() && core->GetWaitingAnswers() == 0;
    };
    ASSERT_TRUE(win32ui::PumpMessagesUntil(settled, 20000));
    // The market is chosen before the query starts, so that the query covers futures and options,
    // where the placed orders are.
    core->OnMarketButton(REPORT_MARKET_FUTOPT);
    core->OnCommand(IDC_REPORT_QUERY, BN_CLICKED);
    ASSERT_TRUE(win32ui::PumpMessagesUntil(settled, 20000));
    CTradeReportController* orders = core->GetOrdersController();
    // The report may list orders of earlier tests too, so each placed number is looked for and the
    // total is not compared. A row can come without a value, hence the test of v before its order
    // is read.
    for (const auto& o : placed) {
        bool listed = false;
        for (int i = 0; i < orders->GetRowCount(); ++i)
            if (auto v = orders->GetRowValue(i); v && v->order->OrderNo == o.orderNo.c_str())
                listed = true;
        EXPECT_TRUE(listed) << o.orderNo;
    }
    dlg.DestroyWindow();
}

// The notices of sent orders the strategy view is sent.
HWND g_noticeView = nullptr;
// Kept at namespace scope because a Windows hook is a plain function and cannot capture the test's
// locals.
std::vector<WPARAM> g_notices;
HHOOK g_noticeHook = nullptr;
// A WH_CALLWNDPROC hook sees messages sent with SendMessage before the window gets them; posted
// ones do not pass through it. It notes the wParam of the notices for the watched view and hands
// each call on, so the view still receives the message.
LRESULT CALLBACK WatchSentNotices(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && lParam) {
        const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (cwp->hwnd == g_noticeView && cwp->message == WM_VT_SENT_ORDERS)
            g_notices.push_back(cwp->wParam);
    }
    return CallNextHookEx(g_noticeHook, code, wParam, lParam);
}

// After the legs' answers the view also gets the notice of the sent orders;
// the legs its answers removed are not removed a second time.
TEST_F(StrategyDeal, TheNoticeOfSentLegsFollowsTheirAnswers) {
    ListContract(*calls_.low);
    ListContract(*calls_.high);
    SendSpread();
    ASSERT_EQ(view_->GetLegCount(), 2);
    const size_t before = FutBooks().size();
    // The view and the empty list are set before the hook goes in, so the first call already
    // filters correctly.
    g_noticeView = view_->GetSafeHwnd();
    g_notices.clear();
    g_noticeHook = SetWindowsHookEx(WH_CALLWNDPROC, WatchSentNotices, nullptr, 0);
    ASSERT_NE(g_noticeHook, nullptr);
    ASSERT_TRUE(view_->SendCheckedOrders());
    // The hook stays in until the answers are settled, because the notice follows them.
    Settle();
    // Removed before the checks, so that a failing one cannot leave the hook in place for the
    // tests that follow.
    UnhookWindowsHookEx(g_noticeHook);
    g_noticeHook = nullptr;
    EXPECT_EQ(FutBooks().size(), before + 2);
    // One notice for the whole send, although it carried two legs.
    ASSERT_EQ(g_notices.size(), 1u);
    EXPECT_EQ(g_notices[0], static_cast<WPARAM>(VT_SENT_NEW));
    EXPECT_EQ(view_->GetLegCount(), 0);
}

TEST_F(StrategyDeal, KeptLegsStayAndASecondSendPlacesNewOrders) {
    ListContract(*calls_.low);
    ListContract(*calls_.high);
    // Set before the send, so the answers find the switch on and leave the legs in place.
    view_->GetKeepCheck().SetCheck(BST_CHECKED);
    SendSpread();
    ASSERT_EQ(view_->GetLegCount(), 2);
    const size_t before = FutBooks().size();
    ASSERT_TRUE(view_->SendCheckedOrders());
    Settle();
    ASSERT_EQ(FutBooks().size(), before + 2);
    ASSERT_EQ(view_->GetLegCount(), 2) << "kept";
    EXPECT_TRUE(Leg(0)->CID.IsEmpty()) << "a kept leg is a prepared order again";
    EXPECT_TRUE(Leg(0)->OrderNo.IsEmpty());
    // Resetting a kept leg clears its broker numbers but not its strategy mark, so the next send
    // still treats it as a strategy leg.
    EXPECT_NE(Leg(0)->OrderFlags & VT_FLAG_STRATEGY, 0);
    ASSERT_TRUE(view_->SendCheckedOrders());
    Settle();
    // Two sends of two legs. The second must place new orders, not repeat or change the first
    // pair.
    EXPECT_EQ(FutBooks().size(), before + 4);
    EXPECT_EQ(history_.GetCount(), 2) << "each send keeps its strategy";
}

TEST_F(StrategyDeal, ALegTheBrokerRefusesStaysInTheGrid) {
    // A put bought without the money for its premium: the broker refuses it.
    sim::futures::FuturesBooks books(Broker().Store());
    ASSERT_TRUE(books.MoneyOf(kFutAccount));
    // The account is shared with later tests, so its cash is remembered and put back below.
    const std::int64_t cash = books.MoneyOf(kFutAccount)->cashCents;
    ASSERT_TRUE(books.SetCash(kFutAccount, 0));
    CSymbolInfoFutOpt* info = nullptr;
    // Looks up the call's own chain and entry, then takes the put (FALSE) with the same year,
    // month and strike. That put certainly belongs to a listed month.
    CStrikeMonth* chain = CStockMgr2::arrOption.GetStrikeMonth(calls_.low->id, &info);
    ASSERT_TRUE(chain && info);
    CSymbolInfoFutOpt* put = chain->GetStrikeListOnMonth(info->year, info->month)->GetOptSymbolInfo(info->strike, FALSE);
    ASSERT_NE(put, nullptr);
    auto* packs = new CStrategyPackVector;
    auto* pack = new CStrategyPack;
    pack->Add(put, VT_BS_BUY);
    packs->Add(pack);
    page_->SendMessage(WM_DATVIEW_STRATEGYPACKS, 1, reinterpret_cast<LPARAM>(packs));
    ASSERT_EQ(view_->GetLegCount(), 1);
    const size_t before = FutBooks().size();
    boxTexts_.clear();
    // TRUE means that the order went out. The broker's refusal comes later, as an answer, during
    // Settle.
    ASSERT_TRUE(view_->SendCheckedOrders());
    Settle();
    EXPECT_EQ(FutBooks().size(), before);
    EXPECT_EQ(boxTexts_.size(), 2u) << "the confirmation and the broker's refusal";
    // Done ahead of the fatal check on the next line, which would otherwise end the test with the
    // account still empty.
    EXPECT_TRUE(books.SetCash(kFutAccount, cash));
    ASSERT_EQ(view_->GetLegCount(), 1) << "a refused leg is not lost";
    // With the number cleared, the refused leg is a prepared order again and can be sent once
    // more.
    EXPECT_TRUE(Leg(0)->CID.IsEmpty());
}

TEST_F(StrategyDeal, DealingOffEmptiesTheGridAndTheAccounts) {
    SendSpread();
    ASSERT_EQ(view_->GetLegCount(), 2);
    CWnd* send = view_->GetDlgItem(IDC_STRATEGYDEAL_SEND);
    ASSERT_NE(send, nullptr);
    EXPECT_TRUE(send->IsWindowEnabled());
    // Switching dealing off takes the legs out of the grid and the analysis as well as closing the
    // send button, so no leg stays behind for an account that can no longer deal.
    view_->EnableDeal(kService, FALSE);
    EXPECT_EQ(view_->GetLegCount(), 0);
    EXPECT_EQ(view_->GetAnalysisPane()->GetModel().GetLegCount(), 0);
    EXPECT_EQ(view_->GetAccountSelector().GetCount(), 0);
    EXPECT_FALSE(send->IsWindowEnabled());
    view_->EnableDeal(kService, TRUE);
    ASSERT_EQ(view_->GetAccountSelector().GetCount(), 1) << "only the futures and options account";
    ASSERT_NE(view_->GetSelectedAccount(), nullptr);
    EXPECT_EQ(view_->GetSelectedAccount()->account, kFutAccount);
    EXPECT_TRUE(send->IsWindowEnabled());
}

TEST_F(StrategyDeal, NothingTickedOrNoSideSendsNothing) {
    SendSpread();
    const size_t before = FutBooks().size();
    view_->CheckAllLegs(FALSE);
    EXPECT_EQ(view_->GetAnalysisPane()->GetModel().GetLegCount(), 0) << "unticked legs leave the analysis";
    // Receives the string id of the reason when a send is turned down: 37462 when no leg is
    // ticked, 37453 when a ticked leg has no side.
    UINT failed = 0;
    EXPECT_FALSE(view_->SendCheckedOrders(&failed));
    EXPECT_EQ(failed, 37462u);
    view_->CheckAllLegs(TRUE);
    EXPECT_EQ(view_->GetAnalysisPane()->GetModel().GetLegCount(), 2);
    // Written straight into the order, since the point is what the send does with a leg that has
    // no side.
    Leg(1)->BS = VT_BS_NONE;
    EXPECT_FALSE(view_->SendCheckedOrders(&failed));
    EXPECT_EQ(failed, 37453u);
    // Waits before counting, so that an order sent by mistake would have reached the books.
    Settle();
    EXPECT_EQ(FutBooks().size(), before);
    EXPECT_EQ(history_.GetCount(), 0);
}

TEST_F(StrategyDeal, TypedVolumesStayWholeFromOneToAThousand) {
    SendSpread();
    struct Case {
        const char* typed;
        std::int64_t volume;
        bool refused;
    };
    // The cases run in this order on one leg, and some rest on the one before. "0" and "-5" are
    // raised to 1 and "5000" is cut to 1000. "2.5" is refused with a message and leaves the 7
    // typed before it; "abc" leaves it too, but without a message.
    const Case cases[] = {
        {"3", 3, false}, {"0", 1, false},    {"-5", 1, false}, {"5000", 1000, false},
        {"7", 7, false}, {"2.5", 7, true},   {"abc", 7, false}, {"1000", 1000, false},
    };
    CStrategyDealRec* row = view_->GetLeg(0);
    for (const Case& c : cases) {
        boxTexts_.clear();
        // Puts the text into the cell as an editor would; the notice after it makes the view take
        // the cell's value into the order.
        row->VolItem()->OnEditChanged(nullptr, c.typed);
        Notify(0, STRATEGYDEAL_COL_VOL, XTP_NM_REPORT_VALUECHANGED);
        EXPECT_EQ(Leg(0)->Vol, c.volume) << c.typed;
        EXPECT_EQ(row->VolItem()->GetValue(), static_cast<double>(c.volume)) << c.typed;
        EXPECT_EQ(boxTexts_.size(), c.refused ? 1u : 0u) << c.typed;
    }
    // The analysis follows the volume: the spread's worst case scales with it.
    Leg(1)->Vol = 1000;
    // After the table and the line above, both legs stand at 1000. Times three stays at the limit,
    // while a multiplier of 1 brings both back to 1 and does not leave them as they are.
    view_->MultiplyVolumes(3);
    EXPECT_EQ(Leg(0)->Vol, 1000) << "never above 1000";
    view_->MultiplyVolumes(1);
    EXPECT_EQ(Leg(0)->Vol, 1);
    EXPECT_EQ(Leg(1)->Vol, 1);
}

TEST_F(StrategyDeal, TypedStepsAreCheckedAsTheyAreTyped) {
    CStrategyStatDlg* stat = view_->GetStatPane();
    ASSERT_NE(stat, nullptr);
    // The kept text carries over from case to case. "0" is raised to 0.5 and "25" cut to 20.
    // "1.25" is not taken, so the 20 from the case before remains; "4.5" shows that half steps are
    // accepted.
    const std::pair<const char*, const char*> cases[] = {
        {"3", "3"}, {"0", "0.5"}, {"25", "20"}, {"1.25", "20"}, {"4.5", "4.5"},
    };
    for (const auto& [typed, kept] : cases)
        EXPECT_EQ(stat->OnStepTextChanged(typed), kept) << typed;
}

TEST_F(StrategyDeal, OnlyIndexOptionsAndFuturesBecomeLegs) {
    // A leg must be a tradable contract: the index itself, the bare product name TXO and an
    // unknown symbol fail as the stock does.
    const std::pair<CString, bool> symbols[] = {
        {calls_.low->id, true}, {"TX00.TF", true},  {"MTX00.TF", true}, {"2330.TW", false},
        {"TSE.TW", false},      {"TXO", false},     {"NOSUCH.TF", false},
    };
    for (const auto& [symbol, ok] : symbols)
        EXPECT_EQ(CViewStrategyDeal::IsStrategySymbol(symbol) != FALSE, ok) << symbol.GetString();

    // A pack naming a stock among its legs gives legs only for the options.
    CSymbolInfoFutOpt stock;
    // A local object is enough, because SendMessage returns after the page has handled the pack.
    stock.id = "2330.TW";
    stock.name = "台積電";
    stock.symbolType = 9;
    auto* packs = new CStrategyPackVector;
    auto* pack = new CStrategyPack;
    pack->Add(calls_.low, VT_BS_BUY);
    pack->Add(&stock, VT_BS_SELL);
    packs->Add(pack);
    boxTexts_.clear();
    page_->SendMessage(WM_DATVIEW_STRATEGYPACKS, 1, reinterpret_cast<LPARAM>(packs));
    EXPECT_EQ(view_->GetLegCount(), 1);
    EXPECT_TRUE(boxTexts_.empty()) << "a refused symbol makes no message";
}

TEST_F(StrategyDeal, OrdersFromTheTrackingViewShareAGroupPerOrder) {
    // Handed to the page by the message below and not freed here. The three orders cover the three
    // ways to make legs: a combination splits into two, the futures order gives one, and the
    // marked third order adds one to the futures strategy.
    auto* orders = new std::vector<COrder>(3);
    COrder& combo = (*orders)[0];
    combo.DealType = VT_DEAL_OPTION_COMBO;
    combo.StockID = calls_.low->id;
    combo.Leg1BS = VT_BS_BUY;
    combo.Leg2StockID = calls_.high->id;
    combo.Leg2BS = VT_BS_SELL;
    combo.Vol = 2;
    COrder& fut = (*orders)[1];
    fut.DealType = VT_DEAL_FUTURE;
    fut.StockID = "TX00.TF";
    fut.BS = VT_BS_SELL;
    fut.Vol = 3;
    // A further leg of the futures strategy (a strategy of more legs than
    // one order holds, as the tracking view sends it).
    COrder& more = (*orders)[2];
    more.DealType = VT_DEAL_OPTION;
    more.StockID = calls_.high->id;
    more.BS = VT_BS_BUY;
    more.Vol = 1;
    // Makes this order join the group of the order before it; without the mark it would begin a
    // strategy of its own.
    more.OrderFlags |= kStrategyOrderContinues;
    SendSpread();
    ASSERT_EQ(view_->GetLegCount(), 2);
    page_->SendMessage(WM_DATVIEW_STRATEGYORDERS, 1, reinterpret_cast<LPARAM>(orders));
    // Two legs were there, the combination adds two, the futures order one and its continuation
    // one. Rows 2 and 3 are the combination, rows 4 and 5 the futures strategy.
    ASSERT_EQ(view_->GetLegCount(), 6);
    EXPECT_EQ(view_->GetLeg(4)->m_strGroupKey, view_->GetLeg(5)->m_strGroupKey);
    EXPECT_FALSE(view_->GetLeg(0)->CheckItem()->IsChecked()) << "the legs there before are unticked";
    EXPECT_EQ(view_->GetLeg(2)->m_strGroupKey, view_->GetLeg(3)->m_strGroupKey);
    EXPECT_NE(view_->GetLeg(2)->m_strGroupKey, view_->GetLeg(4)->m_strGroupKey);
    EXPECT_EQ(Leg(3)->BS, VT_BS_SELL);
    // Both legs of a combination take its volume of 2.
    EXPECT_EQ(Leg(3)->Vol, 2);
    EXPECT_EQ(Leg(4)->DealType, VT_DEAL_FUTURE);
    EXPECT_EQ(Leg(4)->Vol, 3);
    // The group key joins the legs of a strategy, while the unique key tells single legs apart,
    // even within a group.
    EXPECT_NE(view_->GetLeg(2)->m_strUniqueKey, view_->GetLeg(3)->m_strUniqueKey);

    // Kept by strategy: one record per order, its legs together.
    ASSERT_TRUE(view_->SaveToHistory());
    ASSERT_EQ(history_.GetCount(), 2);
    EXPECT_EQ(history_.GetAt(0)->GetUnitCount(), 2);
    EXPECT_EQ(history_.GetAt(0)->GetUnit(1)->m_volume, -2);
    EXPECT_EQ(history_.GetAt(1)->GetUnitCount(), 2);
    EXPECT_EQ(history_.GetAt(1)->GetUnit(0)->m_volume, -3);
    EXPECT_EQ(history_.GetAt(1)->GetUnit(1)->m_volume, 1);

    // The ticked legs go after the question.
    boxTexts_.clear();
    // Four ticked legs go and the two unticked ones of the first spread stay.
    Press(IDC_STRATEGYDEAL_DELETE);
    EXPECT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(view_->GetLegCount(), 2);
}

TEST_F(StrategyDeal, TheRowButtonDeletesItsLegAfterTheQuestion) {
    SendSpread();
    // Copied before the deletion, since the remaining leg moves up to index 0.
    const CString kept = Leg(1)->StockID;
    CDatReportCtrl& grid = view_->GetGrid();
    // Rows get their rectangles when the grid is drawn, so it is redrawn before the place of the
    // button is asked for.
    grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CXTPReportRow* r = grid.GetRows()->GetAt(0);
    ASSERT_NE(r, nullptr);
    const CPoint pt = r->GetItemRect(r->GetRecord()->GetItem(STRATEGYDEAL_COL_ACTION)).CenterPoint();
    boxTexts_.clear();
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    win32ui::PumpPendingMessages();
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(boxTexts_[0], Str(37463).GetString());
    ASSERT_EQ(view_->GetLegCount(), 1);
    EXPECT_EQ(Leg(0)->StockID, kept);
    EXPECT_EQ(view_->GetAnalysisPane()->GetModel().GetLegCount(), 1);
}

// A leg keeps its delete button when its cells are built again: after a
// strike shift, and for a leg taken from a kept order.
TEST_F(StrategyDeal, ShiftedAndKeptLegsKeepTheirDeleteButton) {
    SendSpread();
    ASSERT_EQ(view_->GetLegCount(), 2);
    COrder kept = *Leg(1);
    // The copy would otherwise still point to the row of the leg it was taken from.
    kept.Row = nullptr;
    // Both cases that rebuild the cells are prepared here: the shift for the two legs in the grid,
    // and the third leg made from the copied order.
    ASSERT_TRUE(view_->ShiftStrikes(TRUE));
    ASSERT_TRUE(view_->AddLegOrder(kept, "group"));
    ASSERT_EQ(view_->GetLegCount(), 3);
    CDatReportCtrl& grid = view_->GetGrid();
    if (const char* folder = std::getenv("SORVIK_PICS")) {
        grid.Populate();
        EXPECT_TRUE(win32ui::RenderWindowToPng(frame_->GetSafeHwnd(), (std::string(folder) + "/strategy-deal-rebuilt.png").c_str()));
    }
    // Deletes the first row until none is left, so each of the three legs in turn is checked at
    // index 0. The expected counts run 2, 1, 0.
    for (int n = 3; n > 0; --n) {
        auto* button = dynamic_cast<CDatRecItemButton*>(view_->GetLeg(0)->GetItem(STRATEGYDEAL_COL_ACTION));
        ASSERT_NE(button, nullptr) << n;
        ASSERT_NE(button->GetActions()->Find(DAT_ACTION_DELETE), nullptr) << n;
        // The button of the first row, as the customer presses it.
        grid.Populate();
        grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        CXTPReportRow* r = grid.GetRows()->GetAt(0);
        ASSERT_NE(r, nullptr);
        const CPoint pt = r->GetItemRect(r->GetRecord()->GetItem(STRATEGYDEAL_COL_ACTION)).CenterPoint();
        boxTexts_.clear();
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        win32ui::PumpPendingMessages();
        ASSERT_EQ(boxTexts_.size(), 1u) << n;
        EXPECT_EQ(boxTexts_[0], Str(37463).GetString());
        EXPECT_EQ(view_->GetLegCount(), n - 1);
    }
    EXPECT_EQ(view_->GetAnalysisPane()->GetModel().GetLegCount(), 0);
}

// Space ticks the focused leg in or out of the analysis (once, not again by
// the grid), the check column's header clears and ticks every leg in turn,
// and Delete takes the focused leg away without a question.
TEST_F(StrategyDeal, KeysAndTheCheckHeaderTickAndDeleteLegs) {
    SendSpread();
    ASSERT_EQ(view_->GetLegCount(), 2);
    CDatReportCtrl& grid = view_->GetGrid();
    grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const int analysed = view_->GetAnalysisPane()->GetModel().GetLegCount();
    ASSERT_EQ(analysed, 2);
    auto press = [&](UINT key) {
        win32ui::SimulateKey(grid.m_hWnd, key, true);
        win32ui::SimulateKey(grid.m_hWnd, key, false);
        win32ui::PumpPendingMessages();
    };
    auto click = [&](CPoint pt) {
        win32ui::SimulateMouse(grid.m_hWnd, WM_LBUTTONDOWN, pt.x, pt.y, MK_LBUTTON);
        win32ui::SimulateMouse(grid.m_hWnd, WM_LBUTTONUP, pt.x, pt.y, 0);
        win32ui::PumpPendingMessages();
    };
    // Keys go to the grid's focused row, so both the window and the row need the focus before the
    // first key.
    grid.SetFocus();
    grid.SetFocusedRow(grid.GetRows()->GetAt(0));
    press(VK_SPACE);
    // A key handled by both the view and the grid would toggle twice and leave the leg ticked,
    // which this check would show.
    EXPECT_FALSE(view_->GetLeg(0)->CheckItem()->IsChecked());
    EXPECT_EQ(view_->GetAnalysisPane()->GetModel().GetLegCount(), 1);
    press(VK_SPACE);
    EXPECT_TRUE(view_->GetLeg(0)->CheckItem()->IsChecked());
    EXPECT_EQ(view_->GetAnalysisPane()->GetModel().GetLegCount(), 2);

    CXTPReportColumn* check = grid.GetColumns()->Find(STRATEGYDEAL_COL_CHECK);
    ASSERT_NE(check, nullptr);
    // An empty rectangle would mean that the header is not laid out yet and the clicks below would
    // miss it.
    ASSERT_FALSE(check->GetRect().IsRectEmpty());
    click(check->GetRect().CenterPoint());
    ASSERT_EQ(view_->GetLegCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(view_->GetLeg(i)->CheckItem()->IsChecked()) << i;
    EXPECT_EQ(view_->GetAnalysisPane()->GetModel().GetLegCount(), 0);
    click(check->GetRect().CenterPoint());
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(view_->GetLeg(i)->CheckItem()->IsChecked()) << i;
    EXPECT_EQ(view_->GetAnalysisPane()->GetModel().GetLegCount(), 2);

    // The header clicks came in between, so the focused row is asked for and not assumed to be row
    // 0.
    CXTPReportRow* focused = grid.GetFocusedRow();
    ASSERT_NE(focused, nullptr);
    // The text is copied because the key deletes the row and its order.
    const CString gone = static_cast<CStrategyDealRec*>(focused->GetRecord())->GetOrder()->StockID;
    boxTexts_.clear();
    press(VK_DELETE);
    ASSERT_EQ(view_->GetLegCount(), 1);
    EXPECT_NE(Leg(0)->StockID, gone);
    EXPECT_TRUE(boxTexts_.empty()) << "the key asks no question";
    EXPECT_EQ(view_->GetAnalysisPane()->GetModel().GetLegCount(), 1);
}

TEST_F(StrategyDeal, MarketLegsTakeNoRod) {
    SendSpread();
    // A market order carries no price and may not rest in the book, so the leg's price goes to
    // zero and its order type from ROD to IOC. FOK is allowed as well, as the next step shows.
    EXPECT_TRUE(view_->SetAllPriceKind(TRUE));
    EXPECT_EQ(Leg(0)->PT, VT_PT_MARKET);
    EXPECT_EQ(Leg(0)->Cond, VT_COND_IOC);
    EXPECT_TRUE(Leg(0)->Price.IsZero());
    view_->SetAllOrderType(VT_COND_FOK);
    EXPECT_EQ(Leg(1)->Cond, VT_COND_FOK);
    EXPECT_TRUE(view_->SetAllPriceKind(FALSE));
    EXPECT_EQ(Leg(0)->PT, VT_PT_LIMIT);
    // Going back to limit restores ROD even after FOK was set, and fills the price again.
    EXPECT_EQ(Leg(0)->Cond, VT_COND_ROD);
    EXPECT_FALSE(Leg(0)->Price.IsZero());
}

// The price-kind menu of button 753: "limit all" keeps the price the customer
// typed on a limit leg (it only returns its order type to ROD) and gives a
// market leg the current price; "market all" puts every leg at market.
TEST_F(StrategyDeal, ThePriceMenuKeepsTypedLimitPrices) {
    SendSpread();
    ASSERT_FALSE(Leg(0)->PriceNow.IsZero());
    CStrategyDealRec* row = view_->GetLeg(0);
    // A price other than the current one, taken from the leg's own tick table so that the view has
    // no cause to round it.
    const double typed = row->GetTableValue(-3, 1, 0, Leg(0)->PriceNow.ToDouble());
    ASSERT_GT(typed, 0.0);
    CString text;
    // %g writes up to six significant digits, so a price such as 152.5 comes back from the text
    // unchanged and can be compared exactly below.
    text.Format("%g", typed);
    row->PriceItem()->OnEditChanged(nullptr, text);
    Notify(0, STRATEGYDEAL_COL_PRICE, XTP_NM_REPORT_VALUECHANGED);
    ASSERT_EQ(Leg(0)->Price.ToDouble(), typed);
    // Gives "limit all" something to reset on a leg that is already at limit. The next line puts
    // the other leg at market, so one menu choice meets both cases.
    Leg(0)->Cond = VT_COND_FOK;
    view_->SetLegPriceKind(view_->GetLeg(1), TRUE);
    ASSERT_EQ(Leg(1)->PT, VT_PT_MARKET);

    std::vector<std::string> texts;
    UINT choice = IDC_STRATEGYDEAL_LIMIT_ALL;
    // Takes the menu responder out on every way out of the test, including a failed assertion.
    // Declared after `texts` and `choice`, it is destroyed before them, so the lambda is gone
    // while its references still hold.
    struct MenuGone {
        ~MenuGone() { win32ui::SetPopupMenuResponder(nullptr); }
    } menuGone;
    // Stands in for the customer: it notes the menu's captions and answers with `choice`. That is
    // captured by reference, so setting it to "market all" later changes the answer without
    // installing a new responder.
    win32ui::SetPopupMenuResponder([&](HMENU m) -> UINT {
        texts.clear();
        for (int i = 0; i < ::GetMenuItemCount(m); ++i) {
            char buf[64] = {};
            ::GetMenuString(m, static_cast<UINT>(i), buf, sizeof(buf), MF_BYPOSITION);
            texts.emplace_back(buf);
        }
        return choice;
    });
    Press(IDC_STRATEGYDEAL_PRICE_MENU);
    CString limitAll, marketAll, rod, ioc, fok;
    limitAll.LoadString(37494);
    marketAll.LoadString(37495);
    rod.LoadString(37279);
    ioc.LoadString(37283);
    fok.LoadString(37282);
    // The empty text in the middle is the separator between the price kinds and the order types.
    const std::vector<std::string> expected = {limitAll.GetString(), marketAll.GetString(), "", rod.GetString(),
                                               ioc.GetString(), fok.GetString()};
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(Leg(0)->PT, VT_PT_LIMIT);
    EXPECT_EQ(Leg(0)->Price.ToDouble(), typed) << "the typed limit price stays";
    EXPECT_EQ(view_->GetLeg(0)->PriceItem()->GetValue(), typed);
    EXPECT_EQ(Leg(0)->Cond, VT_COND_ROD);
    EXPECT_EQ(Leg(1)->PT, VT_PT_LIMIT);
    EXPECT_EQ(Leg(1)->Price, Leg(1)->PriceNow) << "a market leg takes the current price";
    EXPECT_EQ(Leg(1)->Cond, VT_COND_ROD);

    choice = IDC_STRATEGYDEAL_MARKET_ALL;
    Press(IDC_STRATEGYDEAL_PRICE_MENU);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Leg(i)->PT, VT_PT_MARKET) << i;
        EXPECT_EQ(Leg(i)->Cond, VT_COND_IOC) << i;
    }
}

TEST_F(StrategyDeal, StrikesShiftUntilALegReachesTheEdge) {
    SendSpread();
    const CString before = Leg(0)->StockID;
    ASSERT_TRUE(view_->ShiftStrikes(TRUE));
    EXPECT_NE(Leg(0)->StockID, before);
    EXPECT_EQ(view_->GetAnalysisPane()->GetModel().GetLegCount(), 2);
    ASSERT_TRUE(view_->ShiftStrikes(FALSE));
    EXPECT_EQ(Leg(0)->StockID, before);
    int moves = 0;
    // Counts shifts until one is refused. The limit of 200 ends the loop should the edge not be
    // noticed, and the check after it tells the two endings apart.
    while (view_->ShiftStrikes(TRUE) && moves < 200)
        ++moves;
    EXPECT_LT(moves, 200);
    const CString top = Leg(1)->StockID;
    EXPECT_FALSE(view_->ShiftStrikes(TRUE)) << "the upper leg sits at the last strike";
    // A refused shift leaves the leg on the contract it had.
    EXPECT_EQ(Leg(1)->StockID, top);
}

// The index's K chart fills the left column under the statistics pane, beside
// the analysis pane, keeps its place when the view is resized, and leaves the
// trade library's stock manager with the view.
TEST_F(StrategyDeal, TheKChartSitsUnderTheStatisticsPaneAndGoesWithTheView) {
    CStrategyKChart* chart = view_->GetKChartPane();
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(::IsWindow(chart->GetSafeHwnd()));
    EXPECT_EQ(chart->GetDlgCtrlID(), static_cast<int>(CStrategyKChart::kChildId));
    EXPECT_EQ(chart->GetParent(), view_);
    EXPECT_NE(StockMgr()->GetPoolStockKey(CStrategyKChart::kSymbol), nullptr) << "the chart pools the index";

    // The panes are compared in the view's client coordinates, so the place of the frame on the
    // screen does not matter.
    auto rectOf = [this](CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        view_->ScreenToClient(&r);
        return r;
    };
    // The second size is narrower but taller than the first, so width and height are both seen to
    // change.
    for (CSize size : {CSize(1100, 640), CSize(900, 760)}) {
        SCOPED_TRACE(size.cx);
        frame_->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
        win32ui::PumpPendingMessages();
        const CRect stat = rectOf(view_->GetStatPane());
        const CRect analysis = rectOf(view_->GetAnalysisPane());
        const CRect k = rectOf(chart);
        EXPECT_GT(stat.Height(), 0);
        EXPECT_GT(k.Height(), stat.Height() / 4) << "the chart has room for its bars";
        EXPECT_EQ(k.left, stat.left);
        EXPECT_EQ(k.right, stat.right);
        // The edges must meet exactly, with neither a gap nor an overlap. The chart starts where
        // the statistics pane ends and closes level with the analysis pane beside it.
        EXPECT_EQ(k.top, stat.bottom);
        EXPECT_EQ(k.bottom, analysis.bottom);
        EXPECT_EQ(stat.top, analysis.top);
        EXPECT_EQ(k.right, analysis.left);
        EXPECT_GT(chart->GetCapacity(), 0);
        EXPECT_GT(chart->GetEngine()->GetTotalBarCount(), 0) << "the chart loaded the index's bars";
    }

    // The view with two legs, on a page of a usual size.
    frame_->SetWindowPos(nullptr, 0, 0, 1100, 820, SWP_NOZORDER | SWP_NOMOVE);
    SendSpread();
    win32ui::PumpPendingMessages();
    {
        const char* folder = std::getenv("SORVIK_PICS");
        const std::string path = (folder ? std::string(folder) : g_env->home->str()) + "/strategy-deal-kchart.png";
        EXPECT_TRUE(win32ui::RenderWindowToPng(frame_->GetSafeHwnd(), path.c_str()));
    }

    // The window objects go with the frame, so the bare handle is saved for the checks after the
    // destruction.
    const HWND chartWnd = chart->GetSafeHwnd();
    frame_->DestroyWindow();   // the frame deletes itself
    // Keeps TearDown from touching the deleted frame.
    frame_ = nullptr;
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(::IsWindow(chartWnd));
    // Removing a window that is not on the list returns FALSE, so this shows that the chart had
    // already signed off by itself.
    EXPECT_FALSE(StockMgr()->RemoveNotifyWnd(chartWnd)) << "the chart left the stock manager's list";
}


TEST_F(StrategyDeal, TheCommandButtonsAreKitButtonsWithAFocusMark) {
    const UINT ids[] = {740, 741, 742, 743, 744, 750, 751, 752, 757, 758, 759, 753, 755};
    for (UINT id : ids) {
        SCOPED_TRACE(id);
        CXTButton* button = view_->GetCommandButton(id);
        ASSERT_NE(button, nullptr);
        // The same handle means that the button object took over the control of the form and did
        // not create a second one.
        EXPECT_EQ(button->GetSafeHwnd(), ::GetDlgItem(view_->GetSafeHwnd(), static_cast<int>(id))) << "bound to the form's control";
        EXPECT_EQ(button->GetXButtonStyle(), static_cast<DWORD>(BS_XT_WINXP_COMPAT | BS_XT_SHOWFOCUS));
    }
    EXPECT_EQ(view_->GetCommandButton(730), nullptr) << "the keep box is a check box of its own";
    // A real click on the check-all button still reaches the view.
    SendSpread();
    view_->CheckAllLegs(FALSE);
    // Goes through the button's own window, which then sends the command to the view. Press would
    // skip that part.
    view_->GetCommandButton(750)->SendMessage(BM_CLICK, 0, 0);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(view_->GetLegCount(), 2);
    EXPECT_TRUE(view_->GetLeg(0)->CheckItem()->IsChecked());
    EXPECT_TRUE(view_->GetLeg(1)->CheckItem()->IsChecked());
    const char* folder = std::getenv("SORVIK_PICS");
    const std::string path = (folder ? std::string(folder) : g_env->home->str()) + "/strategy-deal-buttons.png";
    EXPECT_TRUE(win32ui::RenderWindowToPng(frame_->GetSafeHwnd(), path.c_str()));
}

TEST_F(StrategyDeal, EveryColumnCaptionFitsItsColumn) {
    CDatReportCtrl& grid = view_->GetGrid();
    CXTPReportColumns* columns = grid.GetColumns();
    ASSERT_EQ(columns->GetCount(), STRATEGYDEAL_COL_COUNT);
    // Indexed by column number, as Find(i) is below, so the order of this list must follow the
    // STRATEGYDEAL_COL_ values.
    const int widths[STRATEGYDEAL_COL_COUNT] = {36, 38, 100, 180, 64, 64, 110, 204, 60, 60};
    CClientDC dc(&grid);
    // Text is measured with the font of the captions, as another font would give other widths. The
    // old font is selected back at the end, because the device context must not keep the grid's
    // font.
    CFont* old = dc.SelectObject(grid.GetPaintManager()->GetCaptionFont());
    for (int i = 0; i < STRATEGYDEAL_COL_COUNT; ++i) {
        CXTPReportColumn* column = columns->Find(i);
        ASSERT_NE(column, nullptr);
        SCOPED_TRACE(column->GetCaption().GetString());
        EXPECT_FALSE(column->GetCaption().IsEmpty());
        EXPECT_EQ(column->GetWidth(), widths[i]);
        // The header keeps 5 pixels on either side and one for its line; a
        // picture takes its width and 4 more.
        int room = column->GetWidth() - 11;
        // The first column is 36 wide, which leaves 36 - 11 = 25 pixels. A picture of 16 pixels
        // would take 20 of them and leave 5 for the text.
        if (column->GetIconID() != XTP_REPORT_NOICON && grid.GetIcon(column->GetIconID()))
            room -= grid.GetIconSize().cx + 4;
        EXPECT_LE(dc.GetTextExtent(column->GetCaption()).cx, room);
    }
    dc.SelectObject(old);
}

// ---- pickers, order files and the open interest ------------------------------------------

// The near month of the index futures.
CSymbolInfoFutOpt* NearIndexFutures() {
    // The first chain with the product TXF, compared without regard to case. Gaps in the list are
    // skipped, and null is returned when there is no such chain.
    for (int i = 0; i < CStockMgr2::arrFutures.GetCount(); ++i)
        if (CStrikeMonth* chain = CStockMgr2::arrFutures.GetAt(i); chain && chain->product.CompareNoCase("TXF") == 0)
            return chain->GetFutures(0);
    return nullptr;
}

TEST_F(StrategyDeal, ThePickersAddTheChosenContractOnTheChosenSide) {
    CSymbolInfoFutOpt* futures = NearIndexFutures();
    ASSERT_NE(futures, nullptr);
    // `legs` is the row count after the case. It builds up over the table, because the legs of
    // earlier cases stay; the cancelled case leaves it at 3.
    struct Case { UINT button; int deal; const CSymbolInfoFutOpt* contract; bool ok; bool sell; int legs; };
    const Case cases[] = {
        {IDC_STRATEGYDEAL_PICK_OPTION, VT_DEAL_OPTION, calls_.low, true, false, 1},
        {IDC_STRATEGYDEAL_PICK_OPTION, VT_DEAL_OPTION, calls_.high, true, true, 2},   // a sold call
        {IDC_STRATEGYDEAL_PICK_FUTURE, VT_DEAL_FUTURE, futures, true, true, 3},       // a sold futures
        {IDC_STRATEGYDEAL_PICK_OPTION, VT_DEAL_OPTION, calls_.high, false, false, 3},  // cancelled
    };
    for (const Case& c : cases) {
        // Runs while the picker is open. The dialog is modal, so Press returns after this has
        // clicked OK or Cancel.
        auto act = [&](const win32ui::DialogEvent& e) {
            // The side is offered, starting with buy.
            const HWND side = ::GetDlgItem(e.hDlg, IDC_VTSYM_SIDE1);
            ASSERT_NE(side, nullptr);
            EXPECT_TRUE(::IsWindowVisible(side));
            ASSERT_EQ(::SendMessage(side, CB_GETCOUNT, 0, 0), 2);
            EXPECT_EQ(::SendMessage(side, CB_GETCURSEL, 0, 0), 0);
            if (!c.ok) {
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
                return;
            }
            char code[64] = {};
            ASSERT_TRUE(VDGetTradeID(c.contract->id, code, sizeof code));
            ::SetDlgItemText(e.hDlg, IDC_VTSYM_EDIT1, code);
            // The typed code filters the dialog's list. The same search is repeated here to learn
            // at which position the wanted contract stands, so that line can be selected.
            const std::vector<CSymbolInfoFutOpt> listed = FindTradeContracts(c.deal, code);
            const auto at = std::find_if(listed.begin(), listed.end(),
                                         [&](const CSymbolInfoFutOpt& x) { return x.id == c.contract->id; });
            ASSERT_NE(at, listed.end());
            ::SendMessage(::GetDlgItem(e.hDlg, IDC_VTSYM_LIST1), LB_SETCURSEL, static_cast<WPARAM>(at - listed.begin()), 0);
            ::SendMessage(side, CB_SETCURSEL, c.sell ? 1 : 0, 0);
            if (const char* folder = std::getenv("SORVIK_PICS"); folder && c.sell && c.deal == VT_DEAL_OPTION)
                EXPECT_TRUE(win32ui::RenderWindowToPng(e.hDlg, (std::string(folder) + "/strategy-deal-picker.png").c_str()));
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        };
        {
            // Installed for one press only, since `act` refers to the case of the current round.
            sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, act);
            Press(c.button);
        }
        ASSERT_EQ(view_->GetLegCount(), c.legs) << c.contract->id.GetString();
        if (c.ok) {
            COrder* leg = Leg(c.legs - 1);
            EXPECT_EQ(leg->StockID, c.contract->id);
            EXPECT_EQ(leg->BS, c.sell ? VT_BS_SELL : VT_BS_BUY);
            EXPECT_EQ(leg->Vol, 1);
            EXPECT_EQ(leg->DealType, c.deal);
            // The order and the cell hold the side separately, so both are checked.
            EXPECT_EQ(static_cast<char>(view_->GetLeg(c.legs - 1)->SideItem()->GetSelItemData()), leg->BS)
                << "the side cell shows the chosen side";
            CStockKey* key = StockMgr()->GetPoolStockKey(leg->StockID);
            ASSERT_NE(key, nullptr);
            EXPECT_GT(key->GetDBItemCount(2), 0) << "the leg's stored data is loaded";
        }
    }
    EXPECT_EQ(view_->GetAnalysisPane()->GetModel().GetLegCount(), 3);
}

TEST_F(StrategyDeal, TheSaveButtonKeepsTheTickedLegsWithoutSending) {
    const HWND button = ::GetDlgItem(view_->GetSafeHwnd(), IDC_STRATEGYDEAL_TO_HISTORY);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(::IsWindowVisible(button));
    EXPECT_TRUE(::IsWindowEnabled(button));
    // On the keep box's line, clear of it and of the grid.
    CRect own, keep, grid;
    ::GetWindowRect(button, &own);
    ::GetWindowRect(::GetDlgItem(view_->GetSafeHwnd(), IDC_STRATEGYDEAL_KEEP), &keep);
    view_->GetGrid().GetWindowRect(&grid);
    CRect overlap;
    // IntersectRect returns zero when the two rectangles share no area.
    EXPECT_FALSE(overlap.IntersectRect(&own, &keep));
    EXPECT_LE(own.bottom, grid.top);

    // Nothing ticked: the message, nothing kept.
    SendSpread();
    view_->CheckAllLegs(FALSE);
    boxTexts_.clear();
    ::SendMessage(button, BM_CLICK, 0, 0);
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(boxTexts_[0], Str(37462).GetString());
    EXPECT_EQ(history_.GetCount(), 0);

    // The ticked spread: one record of its two legs, nothing sent, the legs stay.
    view_->CheckAllLegs(TRUE);
    // The page must start on the strategy tab, or the switch to tab 0 checked below would prove
    // nothing.
    ASSERT_EQ(page_->GetTab().GetCurSel(), 1);
    const size_t before = FutBooks().size();
    ::SendMessage(button, BM_CLICK, 0, 0);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(history_.GetCount(), 1);
    const CStrategyRecord* record = history_.GetAt(0);
    ASSERT_EQ(record->GetUnitCount(), 2);
    EXPECT_EQ(record->GetUnit(0)->m_productId, calls_.low->id);
    EXPECT_EQ(record->GetUnit(0)->m_volume, 1);
    EXPECT_EQ(record->GetUnit(1)->m_volume, -1);
    EXPECT_EQ(view_->GetLegCount(), 2);
    EXPECT_EQ(page_->GetTab().GetCurSel(), 0) << "the page shows its tracking view";
    Settle();
    EXPECT_EQ(FutBooks().size(), before) << "keeping a strategy sends no order";
}

TEST_F(StrategyDeal, OrderFilesKeepTheLegsAndLeaveOtherOrdersOut) {
    SendSpread();
    ASSERT_EQ(view_->GetLegCount(), 2);
    // Values other than the defaults of a new leg, so that the loaded legs show whether the file
    // carries them.
    Leg(1)->Vol = 3;
    Leg(1)->Cond = VT_COND_IOC;
    const CString path = (g_env->home->str() + "/spread.xml").c_str();
    ASSERT_TRUE(view_->SaveOrderFile(path));
    std::ifstream in(path.GetString());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("encoding=\"big5\""), std::string::npos) << text.str().substr(0, 80);
    EXPECT_NE(text.str().find("KstOrdersFile"), std::string::npos);

    // A row that holds no order is not written.
    {
        CStrategyDealRec* row = view_->GetLeg(0);
        COrder* order = row->GetOrder();
        // The order is lifted out of its row for the save and put back before the result is
        // checked, so the row has it again even if the check fails.
        row->SetOrder(nullptr);
        const CString one = (g_env->home->str() + "/one.xml").c_str();
        const BOOL saved = view_->SaveOrderFile(one);
        row->SetOrder(order);
        ASSERT_TRUE(saved);
        std::ifstream file(one.GetString());
        std::stringstream written;
        written << file.rdbuf();
        size_t entries = 0;
        // Binding the temporary to a const reference keeps it alive to the end of the block.
        const std::string& xml = written.str();
        // The search for "<Order" also finds the enclosing "<Orders" element. Comparing seven
        // characters leaves that one out, so single entries are counted: the leg without an order
        // is missing and one remains.
        for (size_t at = xml.find("<Order"); at != std::string::npos; at = xml.find("<Order", at + 1))
            if (xml.compare(at, 7, "<Orders") != 0)
                ++entries;
        EXPECT_EQ(entries, 1u) << written.str();
    }

    // Loaded twice: the legs twice, each with a key of its own.
    view_->ClearLegs();
    boxTexts_.clear();
    ASSERT_TRUE(view_->LoadOrderFile(path));
    ASSERT_TRUE(view_->LoadOrderFile(path));
    EXPECT_TRUE(boxTexts_.empty());
    ASSERT_EQ(view_->GetLegCount(), 4);
    std::set<std::string> keys;
    for (int i = 0; i < 4; ++i)
        keys.insert(view_->GetLeg(i)->m_strUniqueKey.GetString());
    EXPECT_EQ(keys.size(), 4u);
    // Each load appended a pair, so the pairs begin at rows 0 and 2. The volume and order type set
    // before saving must be on the second leg of both.
    for (int i : {0, 2}) {
        EXPECT_EQ(Leg(i)->StockID, calls_.low->id);
        EXPECT_EQ(Leg(i)->BS, VT_BS_BUY);
        EXPECT_EQ(Leg(i + 1)->StockID, calls_.high->id);
        EXPECT_EQ(Leg(i + 1)->BS, VT_BS_SELL);
        EXPECT_EQ(Leg(i + 1)->Vol, 3);
        EXPECT_EQ(Leg(i + 1)->Cond, VT_COND_IOC);
        // The two legs are still one strategy.
        EXPECT_FALSE(view_->GetLeg(i)->m_strGroupKey.IsEmpty());
        EXPECT_EQ(view_->GetLeg(i)->m_strGroupKey, view_->GetLeg(i + 1)->m_strGroupKey);
    }

    // A stock order and an order that is no leg of this view stay out; the
    // message comes once.
    const CString other = (g_env->home->str() + "/other.xml").c_str();
    {
        std::ofstream out(other.GetString());
        // One order fails for each reason: the first is marked as a leg but is a stock, the second
        // is an index option without the mark. The third has both and is taken. BS holds the
        // character code of the side, 66 for 'B' and 83 for 'S'.
        out << "<?xml version=\"1.0\" encoding=\"big5\"?>\n<KstOrdersFile><Orders>"
            << "<Order Deal=\"0\" StockID=\"2330.TW\" ID=\"2330\" BS=\"66\" Vol=\"1\" StrategyLeg=\"1\"/>"
            << "<Order Deal=\"2\" StockID=\"" << calls_.low->id.GetString() << "\" BS=\"66\" Vol=\"1\"/>"
            << "<Order Deal=\"2\" StockID=\"" << calls_.high->id.GetString() << "\" BS=\"83\" Vol=\"2\" StrategyLeg=\"1\"/>"
            << "</Orders></KstOrdersFile>\n";
    }
    boxTexts_.clear();
    EXPECT_TRUE(view_->LoadOrderFile(other));
    // Four legs from the two loads plus one.
    EXPECT_EQ(view_->GetLegCount(), 5) << "only the marked index option";
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_NE(boxTexts_[0].find(Str(IDS_STRATEGYDEAL_FILE_SKIPPED).GetString()), std::string::npos);
    boxTexts_.clear();
    // A missing file gives FALSE and one message, and leaves the legs in the grid alone.
    EXPECT_FALSE(view_->LoadOrderFile((g_env->home->str() + "/none.xml").c_str()));
    EXPECT_EQ(boxTexts_.size(), 1u) << "a file that does not read";
    EXPECT_EQ(view_->GetLegCount(), 5);

    // The file buttons ask for the file in the strategy folder.
    std::string asked;
    // Stands in for the file dialog: it notes the folder the dialog was opened in and answers with
    // the file saved above, whose two legs bring the count from 5 to 7.
    auto files = [&](win32ui::FileDialogEvent& e) {
        asked = e.initialDir;
        e.files = {path.GetString()};
        return IDOK;
    };
    {
        sorvik::test::ScopedResponder<win32ui::FileDialogResponder> dialog(win32ui::SetFileDialogResponder, files);
        Press(IDC_STRATEGYDEAL_LOAD);
    }
    EXPECT_NE(asked.find("Strategy"), std::string::npos) << asked;
    EXPECT_EQ(view_->GetLegCount(), 7);
}

TEST_F(StrategyDeal, TheViewSettingsKeepTheKeepSwitchAndTheLegsOfEachStrategy) {
    SendSpread();
    ASSERT_EQ(view_->GetLegCount(), 2);
    Leg(1)->Vol = 4;
    const CString group = view_->GetLeg(0)->m_strGroupKey;
    // Both keys are noted before the legs are cleared, to compare them with those of the restored
    // legs.
    const CString firstKey = view_->GetLeg(0)->m_strUniqueKey;
    ASSERT_FALSE(group.IsEmpty());
    view_->SetKeepLegs(TRUE);
    // FALSE makes an exchange that stores; the one read back further down is made with TRUE.
    // DoPropExchange serves both directions and goes by this flag.
    CXTPPropExchangeXMLNode out(FALSE, nullptr, "View-0");
    view_->DoPropExchange(&out);
    const CString saved = out.GetXML();
    EXPECT_NE(std::string(saved.GetString()).find("<KeepOrder>1</KeepOrder>"), std::string::npos) << saved.GetString();

    view_->ClearLegs();
    // The switch is turned off and the legs are cleared, so what is found after loading can have
    // come from the settings alone.
    view_->SetKeepLegs(FALSE);
    CXTPPropExchangeXMLNode in(TRUE, nullptr, "View-0");
    ASSERT_TRUE(in.LoadFromString(saved));
    boxTexts_.clear();
    view_->DoPropExchange(&in);
    EXPECT_TRUE(boxTexts_.empty());
    EXPECT_TRUE(view_->IsKeepLegs());
    EXPECT_EQ(view_->GetKeepCheck().GetCheck(), BST_CHECKED);
    ASSERT_EQ(view_->GetLegCount(), 2);
    EXPECT_EQ(Leg(0)->StockID, calls_.low->id);
    EXPECT_EQ(Leg(1)->BS, VT_BS_SELL);
    EXPECT_EQ(Leg(1)->Vol, 4);
    // Both legs come back as the one strategy they were, under new order keys.
    EXPECT_EQ(view_->GetLeg(0)->m_strGroupKey, group);
    EXPECT_EQ(view_->GetLeg(1)->m_strGroupKey, group);
    EXPECT_NE(view_->GetLeg(0)->m_strUniqueKey, firstKey);

    // Settings that hold no switch turn it off.
    CXTPPropExchangeXMLNode bare(TRUE, nullptr, "View-0");
    // The node holds a section but no KeepOrder, and the switch is on from the load before, so a
    // default that is not applied would show.
    ASSERT_TRUE(bare.LoadFromString("<View-0><UserUI/></View-0>"));
    view_->DoPropExchange(&bare);
    EXPECT_FALSE(view_->IsKeepLegs());
    EXPECT_EQ(view_->GetKeepCheck().GetCheck(), BST_UNCHECKED);
}

TEST_F(StrategyDeal, TheOpenInterestBecomesLegsOfItsTotalVolume) {
    ListContract(*calls_.low);
    ListContract(*calls_.high);
    // The spread bought twice and filled: two positions of each leg (other
    // tests of this account may hold more of the same).
    const size_t start = FutBooks().size();
    for (int round = 0; round < 2; ++round) {
        SendSpread();
        // The confirmation is answered with yes by the fixture. Each round sends two legs, which
        // makes the four orders expected below.
        Press(IDC_STRATEGYDEAL_SEND);
        Settle();
    }
    sim::futures::FuturesBooks books(Broker().Store());
    const std::vector<sim::futures::Order> orders = books.Orders(kFutAccount, "", "");
    ASSERT_EQ(orders.size(), start + 4);
    for (size_t i = start; i < orders.size(); ++i) {
        const auto& o = orders[i];
        // The simulated market may already have filled some orders. A further fill is added just
        // where volume is still open, one lot each, as each order is for one.
        if (o.matched >= o.Current())
            continue;   // the market filled it already
        const sim::futures::Outcome filled = books.AddFill(o.orderNo, 1, o.side == "B" ? "10" : "5");
        ASSERT_TRUE(filled.ok()) << o.orderNo << " " << o.commId << " " << o.state << " " << o.matched << "/"
                                 << o.quantity << " " << filled.message;
    }
    view_->ClearLegs();
    SendSpread();   // legs in the grid give way to the open interest
    const size_t before = FutBooks().size();
    // Emptied first, so that the account found there afterwards must have been put there by the
    // query's answer.
    CDealMgr::strAccLastTradeIDFutOpt = "";
    Press(IDC_STRATEGYDEAL_QUERY_OI);
    // The view counts its own open queries; the deal manager's count, which Settle watches, is not
    // asked here.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([this] { return view_->GetPendingCount() == 0; }, 20000));
    win32ui::PumpPendingMessages();
    // The answer is taken as the chosen account's, which the trade library
    // remembers as the last futures account.
    ASSERT_NE(view_->GetSelectedAccount(), nullptr);
    EXPECT_EQ(CDealMgr::strAccLastTradeIDFutOpt, view_->GetSelectedAccount()->account);
    // One leg per symbol and side, of the positions' total volume.
    std::set<std::string> seen;
    int spreadLegs = 0;
    for (int i = 0; i < view_->GetLegCount(); ++i) {
        const COrder* leg = Leg(i);
        // The key is the symbol followed by the side's character. insert reports false for a key
        // already present, so two rows for the same symbol and side fail here.
        EXPECT_TRUE(seen.insert(std::string(leg->StockID.GetString()) + static_cast<char>(leg->BS)).second)
            << leg->StockID.GetString();
        if ((leg->StockID == calls_.low->id && leg->BS == VT_BS_BUY) ||
            (leg->StockID == calls_.high->id && leg->BS == VT_BS_SELL)) {
            ++spreadLegs;
            // Two fills of one lot add up to at least 2. It is not compared for equality, since
            // earlier tests may have left positions in the same contract.
            EXPECT_GE(leg->Vol, 2) << "two positions, one leg";
        }
    }
    EXPECT_EQ(spreadLegs, 2);
    EXPECT_EQ(FutBooks().size(), before) << "the legs are not sent by the query";
}


TEST_F(StrategyDeal, TheSymbolButtonPicksAnotherContractForTheLeg) {
    SendSpread();
    ASSERT_EQ(view_->GetLegCount(), 2);
    COrder* leg = Leg(0);
    ASSERT_EQ(leg->StockID, calls_.low->id);
    // Makes a dialog responder that picks the given contract, or cancels when it is null. The
    // inner lambda copies the pointer, because the parameter is gone once pick has returned.
    auto pick = [&](const CSymbolInfoFutOpt* contract) {
        return [contract](const win32ui::DialogEvent& e) {
            // Adding a leg offers the side in the same dialog. A change of contract must not, or
            // the leg could turn from bought to sold.
            EXPECT_EQ(::GetDlgItem(e.hDlg, IDC_VTSYM_SIDE1), nullptr) << "the leg keeps its side";
            if (!contract) {
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
                return;
            }
            char code[64] = {};
            ASSERT_TRUE(VDGetTradeID(contract->id, code, sizeof code));
            ::SetDlgItemText(e.hDlg, IDC_VTSYM_EDIT1, code);
            const std::vector<CSymbolInfoFutOpt> listed = FindTradeContracts(VT_DEAL_OPTION, code);
            const auto at = std::find_if(listed.begin(), listed.end(),
                                         [&](const CSymbolInfoFutOpt& x) { return x.id == contract->id; });
            ASSERT_NE(at, listed.end());
            ::SendMessage(::GetDlgItem(e.hDlg, IDC_VTSYM_LIST1), LB_SETCURSEL, static_cast<WPARAM>(at - listed.begin()), 0);
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        };
    };
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, pick(nullptr));
        EXPECT_FALSE(view_->ChangeLegContract(view_->GetLeg(0)));
    }
    EXPECT_EQ(Leg(0)->StockID, calls_.low->id) << "cancelled";
    // A strike 200 points above the nearest one, so the new contract differs from both legs in the
    // grid.
    const Calls wider = NearCalls(200);
    ASSERT_NE(wider.high, nullptr);
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(win32ui::SetDialogResponder, pick(wider.high));
        // The cell's button, as the customer presses it.
        CDatReportCtrl& grid = view_->GetGrid();
        grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        CXTPReportRow* r = grid.GetRows()->GetAt(0);
        ASSERT_NE(r, nullptr);
        const CRect cell = r->GetItemRect(r->GetRecord()->GetItem(STRATEGYDEAL_COL_SYMBOL));
        // Only part of the symbol cell is the button, so its rectangle is asked for; a click
        // elsewhere in the cell would not open the picker.
        const CPoint pt = CDatRecItemSymbolSearch::ButtonRect(cell).CenterPoint();
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        win32ui::PumpPendingMessages();
    }
    ASSERT_EQ(view_->GetLegCount(), 2);
    EXPECT_EQ(Leg(0)->StockID, wider.high->id);
    EXPECT_EQ(Leg(0)->BS, VT_BS_BUY) << "the side stays";
    VTPrice now;
    ASSERT_TRUE(StockMgr()->GetPriceNow(wider.high->id, &now));
    EXPECT_EQ(Leg(0)->Price, now);
    // The leg was replaced in place: still two legs in the analysis, not three.
    EXPECT_EQ(view_->GetAnalysisPane()->GetModel().GetLegCount(), 2);
}

} // namespace

// A leg's cells are edited in place as a customer does it: a second click on
// the focused cell opens its list. The volume and price lists also take
// typing: the volume list offers the usual lots and a typed volume is kept to
// 1..1000; the price list offers the prices around the leg's price by its own
// tick table (options by the option ticks, futures by whole points), and a
// chosen or typed price becomes the leg's limit price. The side, order type
// and offset are picked from their lists, and a market leg is not offered ROD.
TEST_F(StrategyDeal, TheLegCellsAreEditedInPlaceWithListsThatFitTheLeg) {
    SendSpread();
    // An option leg and a futures leg (the test host's grid shows two rows).
    view_->DeleteLeg(view_->GetLeg(1));
    ASSERT_TRUE(view_->AddLeg("TX00.TF", "", VT_BS_BUY, FALSE, 1, ""));
    view_->GetGrid().Populate();
    win32ui::PumpPendingMessages();
    ASSERT_EQ(view_->GetLegCount(), 2);
    CDatReportCtrl& grid = view_->GetGrid();
    // The first redraw gives the rows their places, and the second follows the scrolling, which
    // moves them. The rectangle is read after that.
    auto click = [&](int row, int column) {
        grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        CXTPReportRow* r = grid.GetRows()->GetAt(row);
        ASSERT_NE(r, nullptr);
        // The test host's grid shows about two rows.
        grid.EnsureVisible(r);
        grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        CRect cell = r->GetItemRect(r->GetRecord()->GetItem(column));
        // Left of the price cell's price-kind button.
        const CPoint pt(cell.left + cell.Width() / 4, cell.CenterPoint().y);
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        win32ui::PumpPendingMessages();
    };
    // The first click focuses the cell and the second opens its editor. The list belongs to the
    // grid and lasts for one edit, so it is fetched again for each cell.
    auto open = [&](int row, int column) -> CComboBox* {
        click(row, column);
        click(row, column);
        return grid.GetInplaceList();
    };
    auto type = [](HWND h, const std::string& text) {
        for (const char k : text) {
            const char t[2] = {k, 0};
            // Digits have the same value as character and as key code, but '.' is 46, which as a
            // key code is Delete. The period therefore needs its own code.
            const UINT vk = k == '.' ? VK_OEM_PERIOD : static_cast<UINT>(k);
            win32ui::SimulateKey(h, vk, true, 0, t);
            win32ui::SimulateKey(h, vk, false, 0, t);
        }
        // Return ends the edit and makes the cell take the typed text.
        win32ui::SimulateKey(h, VK_RETURN, true, 0, "\r");
        win32ui::SimulateKey(h, VK_RETURN, false, 0, "\r");
        win32ui::PumpPendingMessages();
    };
    // The list entries as numbers, in the order shown, so that steps and ends can be compared.
    auto choices = [](CComboBox* list) {
        std::vector<double> v;
        for (int i = 0; i < list->GetCount(); ++i) {
            CString t;
            list->GetLBText(i, t);
            v.push_back(std::atof(t.GetString()));
        }
        return v;
    };

    // Volume: the lots, and typing.
    CComboBox* list = open(0, STRATEGYDEAL_COL_VOL);
    ASSERT_NE(list, nullptr) << "the volume cell opens its list";
    // The low two bits hold the kind of combo box: 2 is a list with an edit field, 3 a list to
    // pick from.
    EXPECT_EQ(list->GetStyle() & 3u, static_cast<DWORD>(CBS_DROPDOWN)) << "a list that takes typing";
    EXPECT_GT(list->GetCount(), 1);
    list->ShowDropDown(FALSE);
    // The editor opens with the current volume in it; emptied first, the typed digits are the
    // whole text.
    list->SetWindowText("");
    type(list->m_hWnd, "5000");
    EXPECT_FALSE(grid.IsEditMode());
    EXPECT_EQ(Leg(0)->Vol, 1000) << "a typed volume stays at most 1000";
    list = open(0, STRATEGYDEAL_COL_VOL);
    ASSERT_NE(list, nullptr);
    list->ShowDropDown(FALSE);
    list->SetWindowText("");
    type(list->m_hWnd, "7");
    EXPECT_EQ(Leg(0)->Vol, 7);

    // Price of an option leg: option ticks around its price.
    struct Case {
        int row;
        bool option;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.option ? "option" : "futures");
        const double before = Leg(c.row)->Price.ToDouble();
        ASSERT_GT(before, 0);
        list = open(c.row, STRATEGYDEAL_COL_PRICE);
        ASSERT_NE(list, nullptr) << "the price cell opens its list";
        EXPECT_EQ(list->GetStyle() & 3u, static_cast<DWORD>(CBS_DROPDOWN));
        if (const char* dir = std::getenv("SORVIK_PICS"))
            EXPECT_TRUE(win32ui::RenderWindowToPng(
                frame_->GetSafeHwnd(), (std::string(dir) + "/deal-price-list-" + std::to_string(c.row) + ".png").c_str()));
        const std::vector<double> v = choices(list);
        ASSERT_GE(v.size(), 11u);
        // The list runs from the highest price down, with the leg's price between its two ends.
        EXPECT_GT(v.front(), before);
        EXPECT_LT(v.back(), before);
        for (size_t i = 1; i < v.size(); ++i) {
            const double step = v[i - 1] - v[i];
            EXPECT_GT(step, 0) << i;
            // Futures steps are compared throughout. For options a step of one point is expected
            // where both neighbours lie from 50 to 500: 51 to 50 is checked, and 50 to 49.5 is
            // passed over.
            if (!c.option)
                EXPECT_DOUBLE_EQ(step, 1.0) << "futures step by whole points";
            else if (v[i] >= 50 && v[i - 1] <= 500)
                EXPECT_DOUBLE_EQ(step, 1.0) << "options from 50 to 500 step by a point";
        }
        // The highest choice becomes the leg's limit price.
        list->SetCurSel(0);
        // Selecting an entry by message does not stand for a typed or confirmed choice, so the
        // text is set as well and the edit closed with TRUE, which accepts it.
        list->SetWindowText(CString(std::to_string(v.front()).c_str()));
        grid.EndEditItem(TRUE);
        win32ui::PumpPendingMessages();
        EXPECT_DOUBLE_EQ(Leg(c.row)->Price.ToDouble(), v.front());
        EXPECT_EQ(Leg(c.row)->PT, VT_PT_LIMIT);
    }
    // A typed price too.
    const double typed = Leg(1)->Price.ToDouble() + 3;
    list = open(1, STRATEGYDEAL_COL_PRICE);
    ASSERT_NE(list, nullptr);
    list->ShowDropDown(FALSE);
    list->SetWindowText("");
    // A futures price is a whole number of points, so it is typed without decimals.
    type(list->m_hWnd, std::to_string(static_cast<long long>(typed)));
    EXPECT_DOUBLE_EQ(Leg(1)->Price.ToDouble(), typed);

    // The choice cells open pick-only lists: the side and the order type.
    struct Pick {
        int column;
        UINT text;
    };
    const CString open0 = CTradeFormatUtil::FormatFutOptTypeString(VT_OFFSET_OPEN);
    // A zero text means that the entry is found in another way: the offset by its formatted name,
    // the side by its position, where 1 is the second entry, sell.
    for (const Pick& p : {Pick{STRATEGYDEAL_COL_SIDE, 0}, Pick{STRATEGYDEAL_COL_COND, 37283}, Pick{STRATEGYDEAL_COL_OFFSET, 0}}) {
        list = open(0, p.column);
        ASSERT_NE(list, nullptr) << p.column;
        EXPECT_EQ(list->GetStyle() & 3u, static_cast<DWORD>(CBS_DROPDOWNLIST)) << p.column;
        const int at = p.text ? list->FindStringExact(-1, Str(p.text))
                       : p.column == STRATEGYDEAL_COL_OFFSET ? list->FindStringExact(-1, open0) : 1;
        ASSERT_GE(at, 0) << p.column;
        if (p.column == STRATEGYDEAL_COL_COND)
            EXPECT_EQ(list->GetCount(), 3) << "a limit leg is offered ROD, IOC and FOK";
        list->SetCurSel(at);
        // SetCurSel sends no notice to the parent, so the message that follows a customer's choice
        // is sent by hand; it is what closes the editor and changes the leg.
        grid.SendMessage(WM_COMMAND, MAKEWPARAM(list->GetDlgCtrlID(), CBN_SELENDOK), reinterpret_cast<LPARAM>(list->m_hWnd));
        win32ui::PumpPendingMessages();
        EXPECT_FALSE(grid.IsEditMode());
    }
    EXPECT_EQ(Leg(0)->BS, VT_BS_SELL) << "the second side is sell";
    EXPECT_EQ(Leg(0)->Cond, VT_COND_IOC);
    EXPECT_EQ(Leg(0)->Offset, VT_OFFSET_OPEN) << "the offset list";

    // A market leg is not offered ROD.
    view_->SetAllPriceKind(TRUE);
    win32ui::PumpPendingMessages();
    list = open(0, STRATEGYDEAL_COL_COND);
    ASSERT_NE(list, nullptr);
    // ROD is gone from the three choices of a limit leg, leaving IOC and FOK.
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->FindStringExact(-1, Str(37279)), CB_ERR);
    // FALSE drops the edit, so the test ends with no editor open and the leg unchanged.
    grid.EndEditItem(FALSE);
}
