// The deal manager end to end: the session's services, a login with its
// accounts, stock and futures orders placed, changed and cancelled through
// CDealMgr::SendOrder with the answers arriving at a window as messages,
// against the simulated broker through the proxy and the real libtshld.so.
#include "qvtrade/dealmgr.h"
#include "qvtrade/servertime.h"
#include "qvtrade/layout.h"
#include "qvtrade/ordermodify.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/tradecenter.h"
#include "qvtrade/tradebar.h"
#include "qvtrade/tradebarlayout.h"
#include "qvtrade/tradecontext.h"

#include "futures/futures_books.h"
#include "qvs/qvsapi.h"
#include "kit/xtppropexchange.h"
#include "kit/xtpreportrecorditem.h"
#include "qvreport/datreportcol.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "sim/exchange.h"
#include "simbroker/broker.h"
#include "stock/stock_books.h"
#include "test_home.h"
#include "win32/afxdlgs.h"
#include "win32/dlg.h"
#include "win32/menu.h"
#include "qvtrade/gtcsetting.h"
#include "win32/msgbox.h"
#include "win32/winuser.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <set>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

// This id ties the set-up together: DealEnv registers it, SetTimeout configures it, LogIn logs in
// to it and the order builders put it into TSID. An order with another TSID would address a
// service that was not logged in here.
const char* kService = "tshld";
const char* kLogin = "B123456780";
const char* kPassword = "deal-Pw-57";
// The two accounts are stored with kinds "S" and "F". StockOrder uses the first and OptionOrder
// the second, and the book helpers look orders up by the same two, so an order placed on another
// account would not be found by them.
const char* kStockAccount = "9800021";
const char* kFutAccount = "F900021";

// What the test window received.
struct Got {
    // msg tells which of the other members is filled: order and wp for WM_VT_ORDER_RESULT, login
    // for WM_VT_LOGIN_RESULT, sentList and wp for WM_VT_SENT_ORDERS. For kQueryDone just msg is
    // set. Members that do not belong to msg keep their defaults, so a test must know what it
    // waited for before it reads one.
    UINT msg = 0;
    WPARAM wp = 0;
    VTOrderResult order;
    VTLoginResult login;
    std::vector<COrder> sentList;   // WM_VT_SENT_ORDERS
};
// Messages are kept in the order they arrive. Tests clear the list before an action and then pump
// until it is no longer empty, so an entry left from an earlier step would end the wait too soon.
// Clearing also ends the life of any reference or pointer into the list.
std::vector<Got> g_got;
// DayOrders gives this number to the trade library as the message for a finished query. It lies in
// the range from 0x8000 that Windows leaves to applications, and OwnerProc records its arrival so
// that the pump can stop.
constexpr UINT kQueryDone = 0x8B00;

// Runs inside the message pump and copies what lParam points to, so that a test can look at the
// result after the handler has returned, whatever the sender then does with its own object.
// ViewProc passes its remaining messages here too, which is why answers to the bars' orders land
// in the same list.
LRESULT CALLBACK OwnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kQueryDone) {
        Got g;
        g.msg = msg;
        g_got.push_back(g);
        return 0;
    }
    if (msg == WM_VT_ORDER_RESULT) {
        Got g;
        g.msg = msg;
        g.wp = wp;
        g.order = *reinterpret_cast<const VTOrderResult*>(lp);
        g_got.push_back(g);
        return 0;
    }
    if (msg == WM_VT_SENT_ORDERS) {
        Got g;
        g.msg = msg;
        g.wp = wp;
        // A null list is tolerated: the notice is still recorded, with an empty sentList. The
        // orders are copied by value because the array holds pointers to objects this window does
        // not own.
        if (const auto* list = reinterpret_cast<const COrderArray*>(lp))
            for (INT_PTR i = 0; i < list->GetSize(); ++i)
                g.sentList.push_back(*list->GetAt(i));
        g_got.push_back(g);
        return 1;
    }
    if (msg == WM_VT_LOGIN_RESULT) {
        Got g;
        g.msg = msg;
        g.login = *reinterpret_cast<const VTLoginResult*>(lp);
        g_got.push_back(g);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// googletest runs this set-up once for the whole program, not once for a test. The broker's books,
// the deal manager and the login therefore carry over from test to test, which is why tests
// compare the size of the books with a count taken beforehand and do not expect empty books.
class DealEnv : public ::testing::Environment {
public:
    // The steps build on each other: the broker runs and knows the user and both accounts before
    // the service is registered, the two libraries are initialised after that, and the deal
    // manager comes last. An ASSERT leaves the function at the first failure, so later steps can
    // rely on the earlier ones.
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        home = std::make_unique<sorvik::test::TempHome>();
        sim::BrokerOptions options;
        // The broker is given the address of this object's own clock and not a copy, so the clock
        // has to outlive it. Time in the simulated market is therefore the fixed moment set below
        // and does not depend on when the tests run.
        options.clock = &clock;
        options.matchPeriodMs = 0;
        broker = std::make_unique<sim::SimBroker>(options);
        std::string error;
        ASSERT_TRUE(broker->Start(&error)) << error;
        sim::BrokerStore& s = broker->Store();
        ASSERT_TRUE(s.AddUser(kLogin, kPassword, "陳交易"));
        ASSERT_TRUE(s.AddAccount({kStockAccount, kLogin, "S", "陳交易"}));
        ASSERT_TRUE(s.AddAccount({kFutAccount, kLogin, "F", "陳交易"}));
        // The structure is zeroed first, so fields that are not copied in below are zero when it
        // is registered.
        QVS_TSINFO ts{};
        std::strcpy(ts.ID, kService);
        std::strcpy(ts.Name, "豪利達證券");
        ASSERT_TRUE(QVSAddTS(&ts));
        ASSERT_TRUE(VTInit(nullptr, "", TSHLD_LIBRARY_DIR, nullptr));
        ASSERT_TRUE(VTPInit(nullptr, "", 1));
        WNDCLASS wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "DealMgrTestOwner";
        RegisterClass(&wc);
        ASSERT_NE(CDealMgr::Create(), nullptr);
    }
    // Takes things down in the opposite order to SetUp: the manager first, then the trade library,
    // then the broker they talk to, and at the end the temporary home. Broker() must not be used
    // after the reset here.
    void TearDown() override {
        CDealMgr::Destroy();
        VTPFini();
        broker->Stop();
        broker.reset();
        home.reset();
    }
    std::unique_ptr<sorvik::test::TempHome> home;
    // The market's clock: a Monday morning in continuous trading (Taiwan
    // time), 2330 bid 610 and offered at 611, so that the tests' buys of it
    // at 578-590 rest until changed, cancelled or filled here.
    sim::ManualClock clock{sim::ExchangeMs(20260518, 10 * 3600)};
    // Declared after clock, so the language destroys the broker first even if TearDown did not run
    // to its end; the pointer it was given in SetUp stays valid as long as it exists.
    std::unique_ptr<sim::SimBroker> broker;
};

// googletest takes ownership of the environment, so nothing here deletes it. The pointer is set
// during static initialisation, while the members home and broker are filled later, in SetUp.
DealEnv* g_env = static_cast<DealEnv*>(::testing::AddGlobalTestEnvironment(new DealEnv));
sim::SimBroker& Broker() { return *g_env->broker; }

// Uses EXPECT because a function that returns a value cannot contain an ASSERT. A text that does
// not parse marks the test as failed, and the test goes on with whatever p then holds.
VTPrice P(const char* text) {
    VTPrice p;
    EXPECT_TRUE(VTPrice::FromText(text, &p)) << text;
    return p;
}

// Gives each test a window of its own, empty message records and a service that is logged in with
// a known time-out. What tests do to the broker's books stays; what they do to faults, time-out
// and login is put right by the next SetUp.
class Deal : public ::testing::Test {
protected:
    void SetUp() override {
        // A fault set by an earlier test stays in the shared broker until it is cleared, and
        // several tests end without clearing theirs.
        Broker().ClearFaults();
        g_got.clear();
        // Stands in for the customer at message boxes, which would otherwise block the test. The
        // text is recorded first. A box with Yes and No gets confirmAnswer_, another one gets OK:
        // type 0x24, a question icon with MB_YESNO (0x4), leaves 0x4 after the mask and counts as
        // a question.
        boxes_.Install(win32ui::SetMessageBoxResponder, [this](const win32ui::MessageBoxEvent& e) {
            boxTexts_.push_back(e.text);
            return (e.type & MB_YESNO) == MB_YESNO ? confirmAnswer_ : IDOK;
        });
        // A message-only window is enough to receive answers: it has no place on the screen and
        // takes part in no focus change. It is new for each test, so answers addressed to the
        // window of an earlier test do not reach this one.
        owner = CreateWindowEx(0, "DealMgrTestOwner", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(owner);
        mgr = DealMgr();
        ASSERT_NE(mgr, nullptr);
        // Tests shorten the time-out to 1 or 5 seconds, so it is set again here, and before the
        // login so that the login runs under the same limit.
        SetTimeout(10);
        // The login is made for the first test and after a test that left the service in another
        // state. Other tests find the connection ready and reuse it.
        if (mgr->TradeConnState(kService) != VT_CONN_READY) {
            ASSERT_EQ(LogIn().code, 0);
        }
        // LogIn leaves its own result in the list. Without this second clear a test that waits for
        // the first message would take the login result for its answer.
        g_got.clear();
    }
    void TearDown() override {
        // owner is still null when SetUp stopped before creating the window; IsWindow then answers
        // false and nothing is destroyed.
        if (IsWindow(owner))
            DestroyWindow(owner);
    }
    // Writes the time-out into the service's configuration by handing it a complete set-up text
    // from the broker, followed by the product mask. The mask 1 | 2 | 4 | 8 is 15, the value the
    // layout test reads back as the supported markets. A failed ASSERT here leaves this helper but
    // not the test that called it.
    void SetTimeout(int seconds) {
        ITSConfig* config = mgr->GetConfigObject(kService);
        ASSERT_NE(config, nullptr);
        ASSERT_EQ(config->SetInitData(Broker().SetupXml(1, seconds).c_str()), 1);
        config->SetProductMask(1 | 2 | 4 | 8);
    }

    // Login returns while the attempt is still running: the state is VT_CONN_LOGGING_IN and the
    // outcome comes later as a message to owner. The helper pumps until then. It checks that an
    // answer came, not that it was a success, so a test can pass a wrong password and look at the
    // code itself.
    VTLoginResult LogIn(const char* password = kPassword) {
        g_got.clear();
        EXPECT_TRUE(mgr->Login(kService, kLogin, password, owner));
        EXPECT_EQ(mgr->TradeConnState(kService), VT_CONN_LOGGING_IN);
        bool came = win32ui::PumpMessagesUntil([] { return !g_got.empty(); }, 20000);
        EXPECT_TRUE(came);
        // If nothing came within the 20 seconds the check above has already failed the test, and
        // an empty result is returned so that front() is not called on an empty list.
        return came ? g_got.front().login : VTLoginResult{};
    }

    // Sends one order and waits for its answer at the window.
    VTOrderResult Send(COrder& o, int option, BOOL confirm = FALSE) {
        // The array holds the address of the caller's order, and SendOrder writes into it:
        // afterwards o.CID is the client reference under which the order can be found at the
        // broker. That is why o is taken by reference and must live until the answer has come.
        COrderArray list;
        list.Add(&o);
        g_got.clear();
        // Starts at -1, a value no count can have, so a call that leaves the counter untouched
        // fails the check below as well.
        int sent = -1;
        EXPECT_NE(mgr->SendOrder(list, option, &sent, owner, nullptr, confirm), 0);
        EXPECT_EQ(sent, 1);
        EXPECT_TRUE(win32ui::PumpMessagesUntil([] { return !g_got.empty(); }, 20000));
        if (g_got.empty())
            return {};
        // The first message has to be the order's answer. The notice of sent orders comes after
        // the answers, so reading front() keeps the two apart.
        EXPECT_EQ(g_got.front().msg, WM_VT_ORDER_RESULT);
        return g_got.front().order;
    }

    // A buy of 2330 for 2000 shares, which is two lots of 1000. The default price of 590 is below
    // the bid of 610, so the order rests in the book and can be changed or cancelled afterwards.
    // Quantities here are in shares, unlike the bar's field, which takes lots.
    COrder StockOrder(const char* price = "590", std::int64_t shares = 2000) {
        COrder o;
        o.TSID = kService;
        o.Account = kStockAccount;
        o.ID = "2330";
        o.BS = VT_BS_BUY;
        o.Vol = shares;
        o.Price = P(price);
        return o;
    }
    // Three contracts at 100. Deal type, trade type and account have to agree on the futures and
    // options market; a test that turns this into a futures order changes DealType and TT together
    // with the symbol.
    COrder OptionOrder() {
        COrder o;
        o.TSID = kService;
        o.Account = kFutAccount;
        o.DealType = VT_DEAL_OPTION;
        o.TT = VT_TT_OPTION;
        o.ID = "TXO16000E6";
        o.BS = VT_BS_BUY;
        o.Vol = 3;
        o.Price = P("100");
        return o;
    }

    // The day's orders of the service as the trade library reads them.
    std::vector<COrder> DayOrders(bool futures, bool fills = false) {
        // Builds a query for one market, starts it, pumps until kQueryDone arrives and turns each
        // record of the result into an order. The four combinations of market and orders or fills
        // differ in the request, the result reader and the import method, and these three must be
        // chosen alike.
        std::vector<COrder> out;
        ITSObject* obj = mgr->GetTSObject(kService);
        ITSRequest* req = nullptr;
        VTP_QUERY_INFO stock{0, 4, 1};
        VTP_TFX_QUERY_INFO fut{1, 8, 1};
        if (fills)
            EXPECT_TRUE(futures ? VTPRequest_TFXQueryMatch(obj, &req, &fut) : VTPRequest_QueryMatch(obj, &req, &stock));
        else
            EXPECT_TRUE(futures ? VTPRequest_TFXQueryAll(obj, &req, &fut) : VTPRequest_QueryAll(obj, &req, &stock));
        // Without a request object there is nothing to call or to release; the failed check above
        // has already marked the test.
        if (!req)
            return out;
        VTP_NOTIFYPARAM np{owner, kQueryDone, 5};
        // This clears the shared message list before the query and once more after it. A caller
        // that still needs an earlier answer must hold a copy of it; a reference to g_got.front()
        // does not survive this function.
        g_got.clear();
        EXPECT_EQ(req->Call(&np), 0);
        EXPECT_TRUE(win32ui::PumpMessagesUntil([] { return !g_got.empty(); }, 20000));
        g_got.clear();
        ITSResult* result = nullptr;
        ITSResultList* list = nullptr;
        // The second call runs only if the first delivered a result, and list is used below only
        // if both succeeded.
        bool listed = req->GetResult(&result) &&
                      (fills ? (futures ? VTPResult_TFXQueryMatch(result, &list) : VTPResult_QueryMatch(result, &list))
                             : (futures ? VTPResult_TFXQueryAll(result, &list) : VTPResult_QueryAll(result, &list)));
        if (listed) {
            for (int i = 0; i < list->GetCount(); ++i) {
                COrder o;
                const RAZRecord* rec = list->GetRecord(i);
                // A record that the import method does not accept is left out, so the returned
                // vector can be shorter than the broker's list.
                bool read = fills ? (futures ? o.ImportFutOptQueryMatchData(rec) : o.ImportMatchResData(rec))
                                  : (futures ? o.ImportQueryFutOptData(rec) : o.ImportQueryResData(rec));
                if (read)
                    out.push_back(o);
            }
            // The objects are released from the inside out: the list, then the result it came
            // from, then the request. The orders in out are copies and stay valid.
            list->Release();
        }
        if (result)
            result->Release();
        req->Release();
        return out;
    }
    // Finds an order by its client reference and returns null if there is none. The pointer points
    // into the caller's vector, so the vector has to be a named variable; the result of DayOrders
    // passed in directly would be gone before the pointer is used.
    static const COrder* ByCid(const std::vector<COrder>& orders, const CString& cid) {
        for (const COrder& o : orders)
            if (o.CID == cid)
                return &o;
        return nullptr;
    }

    // Reads the broker's store anew at each call, so it can serve as the condition of a message
    // pump that waits for a booking.
    std::vector<sim::stock::Order> StockBooks() { return sim::stock::Orders(Broker().Store(), {kStockAccount}); }
    // Returns a copy of the booked order. If the number is unknown the copy is an empty one, so a
    // comparison with a default value alone would not prove that the order exists. A state read
    // before a change has to be fetched again to see the change.
    sim::stock::Order StockBook(const CString& orderNo) {
        for (const auto& o : StockBooks())
            if (o.orderNo == orderNo.str())
                return o;
        return {};
    }
    // The counterpart of StockBook for the futures account, with the same empty order for a number
    // that is not found.
    sim::futures::Order FutBook(const CString& orderNo) {
        sim::futures::FuturesBooks books(Broker().Store());
        for (const auto& o : books.Orders(kFutAccount, "", ""))
            if (o.orderNo == orderNo.str())
                return o;
        return {};
    }

    HWND owner = nullptr;
    CDealMgr* mgr = nullptr;
    // Yes by default. It matters only to boxes that ask a question, and the responder reads it
    // when the box appears, so a test can change it between two sends.
    int confirmAnswer_ = IDYES;
    std::vector<std::string> boxTexts_;
    // Declared last, so it is destroyed first, while boxTexts_ and confirmAnswer_, which its
    // lambda reaches through this, still exist.
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes_;
};

TEST_F(Deal, TheSessionsServiceIsActiveWithTheLoginsAccounts) {
    EXPECT_EQ(mgr->GetServiceCount(), 1);
    EXPECT_EQ(mgr->GetActServiceTSID(), kService);
    EXPECT_EQ(mgr->TradeConnState(), VT_CONN_READY);
    // The mask is 1 | 2, not the 15 set as product mask in SetTimeout: this call reports the
    // markets for which the login has accounts, one for stocks and one for futures and options.
    EXPECT_EQ(mgr->GetAccountSupportTrade(kService), 1 | 2);
    CTradeServiceDat* ts = mgr->GetTradeService(kService);
    ASSERT_NE(ts, nullptr);
    EXPECT_EQ(ts->name, "豪利達證券");
    ASSERT_EQ(ts->GetAccCount(), 2);
    const AccInfo* stock = ts->FindAccount(VTP_ACC_STOCK);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->account, kStockAccount);
    EXPECT_EQ(stock->text2, "陳交易");
    EXPECT_EQ(stock->uid, kLogin);
    VTP_ACCOUNT_INFO info{};
    // Given just an account number, the manager finds the kind and the user id it belongs to. No
    // password is passed in, and the check below expects the field to stay empty.
    ASSERT_TRUE(mgr->BuildRequestAccInfo(mgr->GetTSObject(), &info, kFutAccount, nullptr, '5', -1));
    EXPECT_EQ(info.type, VTP_ACC_FUTOPT);
    EXPECT_STREQ(info.uid, kLogin);
    EXPECT_EQ(info.password[0], '\0');
    EXPECT_EQ(info.cid, '5') << "the kind character it was built with";
    EXPECT_STREQ(info.ssid, kService) << "the service it was built for";
    EXPECT_FALSE(mgr->BuildRequestAccInfo(mgr->GetTSObject(), &info, "0000000", nullptr, '5', -1));
    EXPECT_EQ(mgr->GetTradeService("nosuch"), nullptr);
    // With one service registered, 1 names no service and the active one stays as it is.
    EXPECT_FALSE(mgr->SetActService(1));
}

TEST_F(Deal, StockOrderPlacedChangedAndCancelled) {
    COrder o = StockOrder();
    // The books still hold the orders of earlier tests, so the count is compared with this
    // starting value.
    size_t before = StockBooks().size();
    VTOrderResult placed = Send(o, AUTH_NEW);
    ASSERT_EQ(placed.code, 0) << placed.message.GetString();
    EXPECT_EQ(placed.option, AUTH_NEW);
    EXPECT_FALSE(placed.order.OrderNo.IsEmpty());
    EXPECT_FALSE(placed.order.OID.IsEmpty());
    ASSERT_EQ(StockBooks().size(), before + 1);
    sim::stock::Order booked = StockBook(placed.order.OrderNo);
    // The simulated books keep prices as whole numbers multiplied by kPriceScale, so the
    // comparison with 590 is exact and free of rounding.
    EXPECT_EQ(booked.qOriginal, 2000);
    EXPECT_EQ(booked.price, 590 * sim::kPriceScale);
    EXPECT_EQ(booked.cid, o.CID.str()) << "the client reference given to the order went with it";

    // Changes start from the answered order and not from o: its OrderNo and OID are what names the
    // order at the broker.
    COrder change = placed.order;
    // NewVol is the quantity that shall remain, not the amount to take off, and it is in shares:
    // from 2000 shares the order goes to 1000. A value equal to the old quantity would be refused
    // as no cut.
    change.NewVol = 1000;
    VTOrderResult cut = Send(change, AUTH_CHANGE_VOL);
    ASSERT_EQ(cut.code, 0) << cut.message.GetString();
    EXPECT_EQ(StockBook(placed.order.OrderNo).qCurrent, 1000);

    // Taken from placed.order again, which still shows 2000 shares at 590. The broker finds the
    // order by its number, so the earlier cut does not have to be copied into it.
    COrder reprice = placed.order;
    reprice.Price = P("585");
    VTOrderResult repriced = Send(reprice, AUTH_CHANGE_PRICE);
    ASSERT_EQ(repriced.code, 0) << repriced.message.GetString();
    EXPECT_EQ(StockBook(placed.order.OrderNo).price, 585 * sim::kPriceScale);

    VTOrderResult cancelled = Send(placed.order, AUTH_CANCEL);
    ASSERT_EQ(cancelled.code, 0) << cancelled.message.GetString();
    EXPECT_EQ(StockBook(placed.order.OrderNo).qCurrent, 0);
    EXPECT_FALSE(StockBook(placed.order.OrderNo).Open());
    // The sends were made with confirm FALSE and nothing was refused, so neither a question nor an
    // error box may have appeared.
    EXPECT_TRUE(boxTexts_.empty());
}

TEST_F(Deal, OptionOrderPlacedReducedAndCancelled) {
    COrder o = OptionOrder();
    VTOrderResult placed = Send(o, AUTH_NEW);
    ASSERT_EQ(placed.code, 0) << placed.message.GetString();
    ASSERT_FALSE(placed.order.OrderNo.IsEmpty());
    sim::futures::Order booked = FutBook(placed.order.OrderNo);
    EXPECT_EQ(booked.quantity, 3);
    EXPECT_EQ(booked.price, 100 * sim::kPriceScale);
    EXPECT_EQ(booked.commId, "TXO16000E6");

    COrder change = placed.order;
    // As with shares, NewVol is what remains: three contracts become two, and Current() reports
    // the two.
    change.NewVol = 2;
    VTOrderResult cut = Send(change, AUTH_CHANGE_VOL);
    ASSERT_EQ(cut.code, 0) << cut.message.GetString();
    EXPECT_EQ(FutBook(placed.order.OrderNo).Current(), 2);

    VTOrderResult cancelled = Send(placed.order, AUTH_CANCEL);
    ASSERT_EQ(cancelled.code, 0) << cancelled.message.GetString();
    EXPECT_EQ(FutBook(placed.order.OrderNo).Current(), 0);
}

// A futures spread leaves as one order of the spread contract its months form
// (no second commodity), at the spread's price, which may be below zero; read
// back, the order holds its two months again, the far one on its side. Legs
// that form no spread are refused before anything is sent.
TEST_F(Deal, AFuturesSpreadLeavesAsOneContractAndReadsBackAsItsMonths) {
    COrder o;
    o.TSID = kService;
    o.Account = kFutAccount;
    o.DealType = VT_DEAL_FUTURE_COMBO;
    o.TT = VT_TT_FUTURE_COMBO;
    o.ID = "TXFE6";
    o.Leg2ID = "TXFF6";
    o.BS = VT_BS_BUY;
    // The near month TXFE6 is sold and the far month TXFF6 bought. The side of the whole spread is
    // that of the far month, so BS is buy, and the broker has to book side B.
    o.Leg1BS = VT_BS_SELL;
    o.Leg2BS = VT_BS_BUY;
    o.Vol = 2;
    o.Price = VTPrice::FromDouble(-300);
    // The reference is chosen here so that the order can be picked out of the day's orders by it
    // later on.
    o.CID = "spread-1";
    VTOrderResult placed = Send(o, AUTH_NEW);
    ASSERT_EQ(placed.code, 0) << placed.message.GetString();
    // p2 carries the one spread contract and p9, the field for a second commodity, stays empty.
    // The last request of the page is kept by the broker, so this has to be read before another
    // order goes to it.
    EXPECT_EQ(Broker().LastParams("efOrder.aspx")["p2"], "TXFE6/F6");
    EXPECT_EQ(Broker().LastParams("efOrder.aspx")["p9"], "");
    sim::futures::Order booked = FutBook(placed.order.OrderNo);
    EXPECT_EQ(booked.commId, "TXFE6/F6");
    EXPECT_TRUE(booked.commId2.empty());
    EXPECT_EQ(booked.productType, "3");
    EXPECT_EQ(booked.side, "B");
    EXPECT_EQ(booked.price, -300 * sim::kPriceScale);

    std::vector<COrder> fut = DayOrders(true);
    const COrder* back = ByCid(fut, "spread-1");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->DealType, VT_DEAL_FUTURE_COMBO);
    EXPECT_EQ(back->ID, "TXFE6");
    EXPECT_EQ(back->Leg2ID, "TXFF6");
    EXPECT_EQ(back->BS, VT_BS_BUY);
    EXPECT_EQ(back->Leg1BS, VT_BS_SELL);
    EXPECT_EQ(back->Leg2BS, VT_BS_BUY);
    EXPECT_EQ(back->Price, VTPrice::FromDouble(-300));
    EXPECT_EQ(back->SymbolCode, "TXFE6/F6") << "the broker's one contract";
    EXPECT_TRUE(back->IsSpreadContract());
    EXPECT_EQ(CTradeFormatUtil::FormatFutOpt2FootToOne(back->ID, back->Leg2ID, 1), "TXFE6/F6");

    // Two spreads of one account leave as one multi-item request, each item
    // one spread contract.
    COrder a = o, b = o;
    // Both copies carry the reference of the order already sent. With new references they are
    // orders of their own.
    a.CID = "spread-3";
    b.CID = "spread-4";
    // The opposite spread: both legs change sides together with BS, and the price is above zero
    // this time. One request therefore carries two items that differ in side and sign.
    b.BS = VT_BS_SELL;
    b.Leg1BS = VT_BS_BUY;
    b.Leg2BS = VT_BS_SELL;
    b.Price = VTPrice::FromDouble(300);
    COrderArray pair;
    pair.Add(&a);
    pair.Add(&b);
    g_got.clear();
    int both = -1;
    ASSERT_NE(mgr->SendOrder(pair, AUTH_NEW, &both, owner, nullptr, FALSE), 0);
    EXPECT_EQ(both, 2);
    // Each order is answered by a message of its own, so the wait is for two entries and not for
    // the first one.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_got.size() >= 2; }, 20000));
    EXPECT_EQ(Broker().LastParams("efMultiOrder.aspx")["p0"], "2");
    for (size_t i = 0; i < 2; ++i) {
        const VTOrderResult& r = g_got[i].order;
        ASSERT_EQ(r.code, 0) << r.message.GetString();
        const sim::futures::Order item = FutBook(r.order.OrderNo);
        EXPECT_EQ(item.commId, "TXFE6/F6");
        EXPECT_TRUE(item.commId2.empty());
        // Item 0 was the buying spread and item 1 the selling one, so a mix-up of the two inside
        // the shared request would show here.
        EXPECT_EQ(item.side, i == 0 ? "B" : "S");
    }

    // TXFE6 and MXFF6 belong to different products, so they form no spread contract.
    COrder twoProducts = o;
    twoProducts.Leg2ID = "MXFF6";
    twoProducts.CID = "spread-2";
    // The broker's request count is taken first. Comparing it afterwards proves that the refusal
    // was made on this side and not by the broker.
    const size_t requests = Broker().RequestCount();
    boxTexts_.clear();
    COrderArray list;
    list.Add(&twoProducts);
    int sent = -1;
    EXPECT_EQ(mgr->SendOrder(list, AUTH_NEW, &sent, owner, nullptr, FALSE), 0);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(boxTexts_.size(), 1u) << "the customer is told";
    EXPECT_EQ(Broker().RequestCount(), requests) << "nothing sent";
}

// Several new orders or cancels of one account and market leave as one
// multi-item request; every order still gets its own answer at the window,
// and an item the broker refuses does not stop the others.
TEST_F(Deal, SeveralOrdersLeaveAsOneMultiItemRequest) {
    // Stocks and futures go to pages of their own, and new orders and cancels again to different
    // ones; the page name is also what the broker's last parameters are looked up by.
    struct Case {
        bool futures;
        const char* newPage;
        const char* cancelPage;
    };
    for (const Case& c : {Case{false, "eMultiOrder.aspx", "eMultiCancelOrder.aspx"},
                          Case{true, "efMultiOrder.aspx", "efMultiCancelOrder.aspx"}}) {
        SCOPED_TRACE(c.newPage);
        std::vector<COrder> orders;
        // The stock prices also choose the option prices, by their third digit: "590" gives 100,
        // "589" gives 99 and "588" gives 98. The three orders of a list thus differ in price, and
        // the booked price tells which item became which order.
        for (const char* price : {"590", "589", "588"}) {
            orders.push_back(c.futures ? OptionOrder() : StockOrder(price, 1000));
            if (c.futures)
                orders.back().Price = P(price[2] == '0' ? "100" : price[2] == '9' ? "99" : "98");
        }
        // The broker does not trade this symbol: its item alone is refused.
        orders[1].ID = c.futures ? "ZZO17500F4" : "9999";
        // The array points into the vector, so orders must not grow or move from here until the
        // answers have been checked.
        COrderArray list;
        for (COrder& o : orders)
            list.Add(&o);
        const size_t requests = Broker().RequestCount();
        g_got.clear();
        int sent = -1;
        ASSERT_NE(mgr->SendOrder(list, AUTH_NEW, &sent, owner, nullptr, FALSE), 0);
        EXPECT_EQ(sent, 3);
        ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_got.size() >= 3; }, 20000));
        EXPECT_EQ(Broker().RequestCount(), requests + 1) << "one request for the list";
        EXPECT_EQ(Broker().LastParams(c.newPage)["p0"], "3");
        std::set<int> ids;
        std::vector<COrder> placed;
        for (size_t i = 0; i < 3; ++i) {
            const VTOrderResult& r = g_got[i].order;
            // Send ids are collected in a set: if two orders shared one, the set would hold fewer
            // than three.
            ids.insert(r.sendId);
            EXPECT_EQ(r.order.CID, orders[i].CID) << "answers come in the list's order";
            if (i == 1) {
                EXPECT_NE(r.code, 0);
                // A refusal is an answer. The item is marked with a code and a message, but not as
                // lost, because it is known that the broker did not take it.
                EXPECT_FALSE(r.answerLost);
                EXPECT_FALSE(r.message.IsEmpty());
                continue;
            }
            ASSERT_EQ(r.code, 0) << r.message.GetString();
            ASSERT_FALSE(r.order.OrderNo.IsEmpty());
            // The answered orders at positions 0 and 2 are copied out of the message list, because
            // the clear before the cancels removes the originals.
            placed.push_back(r.order);
            if (c.futures)
                EXPECT_EQ(FutBook(r.order.OrderNo).price, (i == 0 ? 100 : 98) * sim::kPriceScale);
            else
                EXPECT_EQ(StockBook(r.order.OrderNo).price, (i == 0 ? 590 : 588) * sim::kPriceScale);
        }
        EXPECT_EQ(ids.size(), 3u) << "each order has its own send id";

        // Both working orders cancelled in one request.
        COrderArray cancels;
        for (COrder& o : placed)
            cancels.Add(&o);
        g_got.clear();
        ASSERT_NE(mgr->SendOrder(cancels, AUTH_CANCEL, &sent, owner, nullptr, FALSE), 0);
        EXPECT_EQ(sent, 2);
        ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_got.size() >= 2; }, 20000));
        EXPECT_EQ(Broker().LastParams(c.cancelPage)["p0"], "2");
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(g_got[i].order.code, 0) << g_got[i].order.message.GetString();
            if (c.futures)
                EXPECT_EQ(FutBook(placed[i].OrderNo).Current(), 0);
            else
                EXPECT_FALSE(StockBook(placed[i].OrderNo).Open());
        }
    }
    EXPECT_TRUE(boxTexts_.empty());
}

// An emerging-market order leaves in shares under the broker's emerging trade
// type and names its counterparty dealer, alone or in a list; the broker
// refuses one without a dealer it knows.
TEST_F(Deal, AnEmergingOrderLeavesWithItsDealer) {
    // The name is taken from the simulated exchange's own list, so the test does not depend on a
    // particular dealer code.
    const std::string dealer = sim::Exchange::DealerNames().front().first;
    // Starts from a stock order and changes what makes it an emerging one: deal type, symbol and
    // dealer. The account stays the stock account.
    auto emerging = [&](std::int64_t shares, const char* code) {
        COrder o = StockOrder("30", shares);
        o.DealType = VT_DEAL_EMERGING;
        o.ID = "6411";
        o.DealerCode = code;
        return o;
    };
    struct Case {
        std::int64_t shares;
        std::string code;
        bool placed;
    };
    // 500 and 2000 shares stand for less than a lot and for whole lots; either has to leave as the
    // plain number of shares. Each size is tried with a known dealer and with one that must be
    // refused, once empty and once unknown.
    for (const Case& c : {Case{500, dealer, true}, Case{2000, dealer, true}, Case{500, "", false},
                          Case{2000, "ZZ99", false}}) {
        SCOPED_TRACE(std::to_string(c.shares) + " " + c.code);
        COrder o = emerging(c.shares, c.code.c_str());
        VTOrderResult r = Send(o, AUTH_NEW);
        // Refused orders reach the broker too, so the parameters can be checked before the outcome
        // is looked at. at() throws if a parameter was not sent, which fails the test.
        const auto sent = Broker().LastParams("eOrder.aspx");
        EXPECT_EQ(sent.at("p1"), "5");
        EXPECT_EQ(sent.at("p5"), std::to_string(c.shares)) << "in shares";
        EXPECT_EQ(sent.at("p10"), c.code);
        if (!c.placed) {
            EXPECT_NE(r.code, 0);
            // The refusal has to speak of the recommending dealer, so that an order turned down
            // for another reason does not pass for the expected case.
            EXPECT_NE(r.message.Find("推薦證券商"), -1) << r.message.GetString();
            continue;
        }
        ASSERT_EQ(r.code, 0) << r.message.GetString();
        sim::stock::Order booked = StockBook(r.order.OrderNo);
        EXPECT_EQ(booked.tt, "5");
        EXPECT_EQ(booked.qOriginal, c.shares);
        EXPECT_EQ(booked.promoteBroker, dealer);
        EXPECT_EQ(Send(r.order, AUTH_CANCEL).code, 0);
    }

    // Two orders of one account go as one list, each with its dealer.
    std::vector<COrder> orders{emerging(300, dealer.c_str()), emerging(1000, dealer.c_str())};
    // The second order names the last dealer of the list instead of the first, so a request that
    // wrote one dealer into both items would be noticed.
    orders[1].DealerCode = sim::Exchange::DealerNames().back().first.c_str();
    COrderArray list;
    for (COrder& o : orders)
        list.Add(&o);
    g_got.clear();
    int sent = -1;
    ASSERT_NE(mgr->SendOrder(list, AUTH_NEW, &sent, owner, nullptr, FALSE), 0);
    EXPECT_EQ(sent, 2);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_got.size() >= 2; }, 20000));
    for (size_t i = 0; i < 2; ++i) {
        const VTOrderResult& r = g_got[i].order;
        ASSERT_EQ(r.code, 0) << r.message.GetString();
        sim::stock::Order booked = StockBook(r.order.OrderNo);
        EXPECT_EQ(booked.qOriginal, orders[i].Vol);
        EXPECT_EQ(booked.promoteBroker, orders[i].DealerCode.str());
    }
    EXPECT_TRUE(boxTexts_.empty());
}

// After the last answer of one call the window gets every answered order of
// it at once: a refused one (or one whose answer was lost) marked as not sent.
TEST_F(Deal, TheNoticeOfSentOrdersFollowsTheCallsLastAnswer) {
    std::vector<COrder> orders;
    for (const char* price : {"583", "582", "581"})
        orders.push_back(StockOrder(price, 1000));
    orders[1].ID = "9999";   // the broker does not trade it
    COrderArray list;
    for (COrder& o : orders)
        list.Add(&o);
    // Returns a pointer into g_got, or null while the notice has not come. It is called anew after
    // each pump, since a clear or a further message can invalidate an older pointer. The cast
    // gives both returns the same type, which a lambda without a declared return type needs.
    auto notice = [] {
        for (const Got& g : g_got)
            if (g.msg == WM_VT_SENT_ORDERS)
                return &g;
        return static_cast<const Got*>(nullptr);
    };
    g_got.clear();
    int sent = -1;
    ASSERT_NE(mgr->SendOrder(list, AUTH_NEW, &sent, owner, nullptr, FALSE), 0);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return notice() != nullptr; }, 20000));
    // Three orders give four messages: one answer each and one notice, which must be the last.
    ASSERT_EQ(g_got.size(), 4u) << "three answers, then the notice";
    EXPECT_EQ(g_got.back().msg, static_cast<UINT>(WM_VT_SENT_ORDERS));
    const Got& n = *notice();
    EXPECT_EQ(n.wp, static_cast<WPARAM>(VT_SENT_NEW));
    ASSERT_EQ(n.sentList.size(), 3u);
    std::vector<COrder> placed;
    for (size_t i = 0; i < 3; ++i) {
        const COrder& o = n.sentList[i];
        EXPECT_EQ(o.CID, orders[i].CID);
        // For the refused order the flag, a negative ReportCode and the missing order number go
        // together; for the two others none of the three holds.
        const bool failed = (o.OrderFlags & VT_FLAG_SEND_FAILED) != 0;
        EXPECT_EQ(failed, i == 1);
        EXPECT_EQ(o.ReportCode < 0, i == 1);
        EXPECT_EQ(o.OrderNo.IsEmpty(), i == 1);
        if (i != 1)
            placed.push_back(o);
    }
    // Their cancels: the notice of changes and cancels.
    COrderArray cancels;
    for (COrder& o : placed)
        cancels.Add(&o);
    g_got.clear();
    ASSERT_NE(mgr->SendOrder(cancels, AUTH_CANCEL, &sent, owner, nullptr, FALSE), 0);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return notice() != nullptr; }, 20000));
    // The kind of notice is in wParam: the cancels are reported as VT_SENT_CHANGE, while the new
    // orders above came as VT_SENT_NEW.
    EXPECT_EQ(notice()->wp, static_cast<WPARAM>(VT_SENT_CHANGE));
    ASSERT_EQ(notice()->sentList.size(), 2u);
    for (const COrder& o : notice()->sentList)
        EXPECT_FALSE(o.OrderFlags & VT_FLAG_SEND_FAILED);
    // An order whose answer is lost is not counted as sent.
    Broker().SetFault("eOrder.aspx", {sim::BrokerFault::AnswerLost, 0});
    // The broker books such an order though its answer does not arrive. The notice can still mark
    // just what is known here, so the flag means not confirmed as sent and is no proof that the
    // broker has nothing.
    COrder lost = StockOrder("580");
    COrderArray one;
    one.Add(&lost);
    g_got.clear();
    ASSERT_NE(mgr->SendOrder(one, AUTH_NEW, &sent, owner, nullptr, FALSE), 0);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return notice() != nullptr; }, 20000));
    ASSERT_EQ(notice()->sentList.size(), 1u);
    EXPECT_TRUE(notice()->sentList[0].OrderFlags & VT_FLAG_SEND_FAILED);
    Broker().ClearFaults();
    EXPECT_TRUE(boxTexts_.empty());
}

// The good-till rule of an overseas order good till a date.
TEST(GTCRule, WhatTheOverseasServiceDoesNotTakeIsRefused) {
    // A complete order that passes the check. Each case below changes one thing in a copy of it,
    // so the code returned can be traced to that change.
    CheckGTCData good;
    good.BS = VT_BS_BUY;
    good.GTCRule = VT_GTC_RULE_DATE;
    good.PT = VT_PT_LIMIT;
    good.GTCParam2 = 20260529;
    good.TDate = 20260518;
    good.Volume = 100;
    good.Price = P("182.5");
    good.RefPrice = 180;
    EXPECT_EQ(CDealMgr::CheckGTCRule(good), VT_CHECK_OK);
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(CheckGTCData&);
        int code;
    };
    // Dates are written as YYYYMMDD and compared with TDate: 20260431 names a day April does not
    // have, and 20260515 lies before the trading day 20260518. The time 246000 reads as hour 24,
    // minute 60. A price is required for a limit order, and a trigger price is refused even next
    // to a valid limit.
    const Case cases[] = {
        {"no side", [](CheckGTCData& d) { d.BS = 'N'; }, VT_CHECK_BAD_SIDE},
        {"day rule", [](CheckGTCData& d) { d.GTCRule = VT_GTC_RULE_DAY; }, VT_CHECK_BAD_GTC_DATE},
        {"till cancelled", [](CheckGTCData& d) { d.GTCRule = VT_GTC_RULE_CANCEL; }, VT_CHECK_BAD_GTC_DATE},
        {"no date", [](CheckGTCData& d) { d.GTCParam2 = VT_GTC_NO_DATE; }, VT_CHECK_BAD_GTC_DATE},
        {"31 April", [](CheckGTCData& d) { d.GTCParam2 = 20260431; }, VT_CHECK_BAD_GTC_DATE},
        {"before the trading day", [](CheckGTCData& d) { d.GTCParam2 = 20260515; }, VT_CHECK_BAD_GTC_DATE},
        {"bad time", [](CheckGTCData& d) { d.GTCParam1 = 246000; }, VT_CHECK_BAD_GTC_DATE},
        {"type 10", [](CheckGTCData& d) { d.bType10 = true; }, VT_CHECK_BAD_PRICE_TYPE},
        {"other type", [](CheckGTCData& d) { d.PT = 7; }, VT_CHECK_BAD_PRICE_TYPE},
        {"limit without price", [](CheckGTCData& d) { d.Price = VTPrice(); }, VT_CHECK_NO_PRICE},
        {"trigger price", [](CheckGTCData& d) { d.GTCPrice = P("170"); }, VT_CHECK_BAD_PRICE_TYPE},
        {"no quantity", [](CheckGTCData& d) { d.Volume = 0; }, VT_CHECK_NO_QUANTITY},
        {"a million shares", [](CheckGTCData& d) { d.Volume = 1000000; }, VT_CHECK_TOO_MANY},
    };
    for (const Case& c : cases) {
        // Begins from the valid order each time, so the change of one case does not carry over
        // into the next.
        CheckGTCData d = good;
        c.change(d);
        EXPECT_EQ(CDealMgr::CheckGTCRule(d), c.code) << c.what;
    }
    // Taken: a market order, a time of day, the trading day itself.
    CheckGTCData d = good;
    // A market order passes with an empty price, although the same empty price is refused for a
    // limit order. The last date allowed equals TDate, which shows that the comparison with the
    // trading day includes the day itself.
    d.PT = VT_PT_MARKET;
    d.Price = VTPrice();
    d.GTCParam1 = 133000;
    d.GTCParam2 = d.TDate;
    EXPECT_EQ(CDealMgr::CheckGTCRule(d), VT_CHECK_OK);
}

// The confirmation names the account each order leaves from (once for a run
// of orders of one account) and each order's quantity with its unit and its
// trade kind; nothing leaves when the customer says no.
TEST_F(Deal, TheConfirmationNamesAccountUnitAndKind) {
    // Four orders that differ in how the quantity is worded: 3000 shares become 3 lots, 25 odd-lot
    // shares and 500 emerging shares stay shares, and the option's 3 are contracts.
    COrder stock = StockOrder("588", 3000);
    COrder odd = StockOrder("588", 25);
    odd.TT = VT_TT_ODDLOT;
    COrder option = OptionOrder();
    option.Offset = VT_OFFSET_OPEN;
    COrder emerging = StockOrder("30", 500);
    emerging.DealType = VT_DEAL_EMERGING;
    emerging.ID = "6411";
    COrderArray list;
    list.Add(&stock);
    list.Add(&odd);
    list.Add(&emerging);
    list.Add(&option);
    // The answer is no, so the test reads the text of the question without placing anything.
    confirmAnswer_ = IDNO;
    int sent = -1;
    EXPECT_EQ(mgr->SendOrder(list, AUTH_NEW, &sent, owner, nullptr, TRUE), 0);
    ASSERT_EQ(boxTexts_.size(), 1u);
    const std::string& text = boxTexts_[0];
    const std::string expected[] = {
        std::string("\n帳號：") + kStockAccount + " 陳交易\n下單 買 2330 588.00 3張 限價 ROD（現股）",
        "\n下單 買 2330 588.00 25股 限價 ROD（零股）",
        std::string("\n帳號：") + kFutAccount + " 陳交易\n下單 買 TXO16000E6 100.0 3口 限價 ROD（新倉）",
        "\n下單 買 6411 30.00 500股 限價 ROD",
    };
    // The lines are looked for one by one, and a mismatch prints the whole text. The leading line
    // break in each expected line ties it to the start of a line.
    for (const std::string& line : expected)
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
    // The first and the last place where the account appears are the same, so it appears once,
    // although three orders leave from it.
    EXPECT_EQ(text.find("帳號：" + std::string(kStockAccount)), text.rfind("帳號：" + std::string(kStockAccount)))
        << "one account line for the three stock orders";
    EXPECT_EQ(sent, 0);
}

TEST_F(Deal, TheCustomerConfirmsBeforeAnythingLeaves) {
    size_t before = StockBooks().size();
    COrder o = StockOrder("588");
    COrderArray list;
    list.Add(&o);
    confirmAnswer_ = IDNO;
    int sent = -1;
    EXPECT_EQ(mgr->SendOrder(list, AUTH_NEW, &sent, owner, nullptr, TRUE), 0);
    EXPECT_EQ(sent, 0);
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_NE(boxTexts_[0].find("確定送出以下委託"), std::string::npos) << boxTexts_[0];
    EXPECT_NE(boxTexts_[0].find("買 2330 588.00 2"), std::string::npos) << boxTexts_[0];
    // A condition that stays false keeps the pump running for the full 100 ms. This gives an order
    // that had left by mistake the time to reach the books before they are counted.
    win32ui::PumpMessagesUntil([] { return false; }, 100);
    EXPECT_EQ(StockBooks().size(), before);

    confirmAnswer_ = IDYES;
    // The same order goes out now: a question answered with no leaves no trace in it that would
    // make it count as sent.
    EXPECT_EQ(Send(o, AUTH_NEW, TRUE).code, 0);
    EXPECT_EQ(StockBooks().size(), before + 1);

    // The settings decide the flag the senders pass.
    CTradePriceSetting* setting = mgr->GetTradeSetting();
    // Stocks are set to need no question and futures and options to need one. The list with the
    // stock order alone gives no; adding one option order turns the answer to yes for the whole
    // list.
    setting->words[CTradePriceSetting::kStockWord] = 0;
    setting->words[CTradePriceSetting::kFutOptWord] = CTradePriceSetting::kConfirm;
    EXPECT_FALSE(mgr->NeedConfirm(list));
    COrder fut = OptionOrder();
    list.Add(&fut);
    EXPECT_TRUE(mgr->NeedConfirm(list));
}

TEST_F(Deal, ABadPriceOrQuantityIsRefusedBeforeItLeaves) {
    struct Case {
        const char* name;
        COrder order;
        int option;
        const char* words;
    };
    // 590.5 falls between two prices at this level, where the step is 1.00, and 1500 shares are
    // one and a half lots.
    COrder offTick = StockOrder("590.5");
    COrder partLot = StockOrder("590", 1500);
    COrder optionOffTick = OptionOrder();
    optionOffTick.Price = P("100.5");
    // An order that has not been placed has no number, so there is nothing at the broker that a
    // change could name.
    COrder noOrderNo = StockOrder();
    noOrderNo.NewVol = 1000;
    // Number and id are filled in so that the check gets as far as the quantity: 2000 asked for
    // against 2000 ordered cuts nothing.
    COrder notLess = StockOrder();
    notLess.OrderNo = "X0001";
    notLess.OID = "1";
    notLess.NewVol = 2000;
    COrder noSend = StockOrder();
    noSend.OrderFlags = VT_FLAG_NO_SEND;
    const Case cases[] = {
        {"off tick", offTick, AUTH_NEW, "價格不符升降單位"},
        {"part of a lot", partLot, AUTH_NEW, "整股委託數量須為整張"},
        {"option off tick", optionOffTick, AUTH_NEW, "價格不符升降單位"},
        {"change without order number", noOrderNo, AUTH_CHANGE_VOL, "未指定委託書號"},
        {"change that does not cut", notLess, AUTH_CHANGE_VOL, "改量後的數量須小於"},
        {"may not be sent", noSend, AUTH_NEW, "此筆委託不可送出"},
        {"unknown action", StockOrder(), 6, "不支援的委託動作"},
    };
    size_t before = StockBooks().size();
    size_t requests = Broker().RequestCount();
    for (const Case& c : cases) {
        boxTexts_.clear();
        COrder o = c.order;
        // This order has a valid price as well as a number, an id and a smaller new quantity, so
        // it passes as a new order and as a quantity change alike. The single box must then come
        // from the order next to it.
        COrder good = StockOrder("589");
        good.OrderNo = "G0001";
        good.OID = "9";
        good.NewVol = 1000;
        COrderArray list;
        list.Add(&good);   // one refused order stops the whole list
        list.Add(&o);
        int sent = -1;
        EXPECT_EQ(mgr->SendOrder(list, c.option, &sent, owner, nullptr, FALSE), 0) << c.name;
        EXPECT_EQ(sent, 0) << c.name;
        ASSERT_EQ(boxTexts_.size(), 1u) << c.name;
        EXPECT_NE(boxTexts_[0].find(c.words), std::string::npos) << c.name << ": " << boxTexts_[0];
    }
    // Time for a wrongly sent request to arrive; the checks for unchanged counts mean something
    // only after it.
    win32ui::PumpMessagesUntil([] { return false; }, 100);
    EXPECT_EQ(Broker().RequestCount(), requests) << "nothing reached the broker";
    EXPECT_EQ(StockBooks().size(), before);
    EXPECT_TRUE(g_got.empty());
    EXPECT_EQ(mgr->GetPendingCount(), 0);
}

TEST_F(Deal, AnOrderWhoseAnswerIsLostIsReportedAndNotSentAgain) {
    SetTimeout(10);
    // The broker takes and books the order but its answer does not come back, so the sender cannot
    // tell whether the order exists.
    Broker().SetFault("eOrder.aspx", {sim::BrokerFault::AnswerLost, 0});
    size_t before = StockBooks().size();
    COrder o = StockOrder("587");
    VTOrderResult r = Send(o, AUTH_NEW);
    // The result is an error, but answerLost sets it apart from a refusal. There is no order
    // number, and the client reference is what remains to find the order by.
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.answerLost) << r.code << " " << r.message.GetString();
    EXPECT_TRUE(r.order.OrderNo.IsEmpty());
    EXPECT_EQ(r.order.CID, o.CID);
    // The broker booked it once, and nothing sends it again.
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return StockBooks().size() > before; }, 10000));
    // Here the pump is expected to run out: for half a second no second booking may appear.
    EXPECT_FALSE(win32ui::PumpMessagesUntil([&] { return StockBooks().size() > before + 1; }, 500));
    EXPECT_EQ(StockBooks().back().cid, o.CID.str());
    EXPECT_EQ(mgr->GetPendingCount(), 0);
    // The same record again is refused: it would be a second order.
    Broker().ClearFaults();
    // The broker would now answer normally, so the refusal that follows comes from the manager
    // recognising the order as already sent.
    boxTexts_.clear();
    COrderArray again;
    again.Add(&o);
    int sent = -1;
    EXPECT_EQ(mgr->SendOrder(again, AUTH_NEW, &sent, owner, nullptr, FALSE), 0);
    EXPECT_EQ(sent, 0);
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_NE(boxTexts_[0].find("已送出過"), std::string::npos) << boxTexts_[0];
    win32ui::PumpMessagesUntil([] { return false; }, 200);
    EXPECT_EQ(StockBooks().size(), before + 1);
    // The query of the day's orders finds it by the client reference.
    std::vector<COrder> day = DayOrders(false);
    const COrder* found = ByCid(day, o.CID);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->OrderNo.str(), StockBooks().back().orderNo);
    EXPECT_EQ(found->Price, P("587"));
}

TEST_F(Deal, TheDaysOrdersReadBackIntoOrders) {
    COrder s = StockOrder("582", 2000);
    VTOrderResult placed = Send(s, AUTH_NEW);
    ASSERT_EQ(placed.code, 0) << placed.message.GetString();
    COrder f = OptionOrder();
    // The option order is sent with the automatic open or close code.
    f.Offset = VT_OFFSET_AUTO;
    VTOrderResult placedF = Send(f, AUTH_NEW);
    ASSERT_EQ(placedF.code, 0) << placedF.message.GetString();

    // Kept in a variable because a points into it; the futures list below is a vector of its own
    // for the same reason.
    std::vector<COrder> stock = DayOrders(false);
    const COrder* a = ByCid(stock, s.CID);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->DealType, VT_DEAL_STOCK);
    EXPECT_EQ(a->Account, kStockAccount);
    EXPECT_EQ(a->ID, "2330");
    EXPECT_EQ(a->BS, VT_BS_BUY);
    EXPECT_EQ(a->Vol, 2000);
    // The order came back with 2000 shares and a unit of 1000, so the quantity is still in shares
    // and the unit says how many make a lot.
    EXPECT_EQ(a->GetVolUnit(), 1000);
    EXPECT_EQ(a->Price, P("582"));
    EXPECT_EQ(a->OrderNo, placed.order.OrderNo);
    EXPECT_EQ(a->OID, placed.order.OID);
    EXPECT_EQ(a->TDate, placed.order.TDate);

    std::vector<COrder> fut = DayOrders(true);
    const COrder* b = ByCid(fut, f.CID);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->DealType, VT_DEAL_OPTION);
    EXPECT_EQ(b->Account, kFutAccount);
    EXPECT_EQ(b->ID, "TXO16000E6");
    EXPECT_EQ(b->BS, VT_BS_BUY);
    EXPECT_EQ(b->Vol, 3);
    EXPECT_EQ(b->Price, P("100"));
    EXPECT_EQ(b->Cond, VT_COND_ROD);
    EXPECT_EQ(b->OrderNo, placedF.order.OrderNo);
    // An order read back can be cancelled as it is.
    COrder again = *b;
    // Sending goes by the service id in the order, so it is set on the copy before the cancel; the
    // cancel itself needs nothing typed in by hand, as number and id came from the query.
    again.TSID = kService;
    ASSERT_EQ(Send(again, AUTH_CANCEL).code, 0);
    EXPECT_EQ(FutBook(b->OrderNo).Current(), 0);

    COrder none;
    // A null record is refused with false, which DayOrders relies on when it skips records that
    // cannot be read.
    EXPECT_FALSE(none.ImportQueryResData(nullptr));
    EXPECT_FALSE(none.ImportQueryFutOptData(nullptr));
}

TEST_F(Deal, ASecondActionDuringASendIsRefused) {
    // The time-out of 1 second ends before the broker's delay of 1500 ms: the sender gives up
    // first and the order is booked about half a second later.
    SetTimeout(1);
    Broker().SetFault("eOrder.aspx", {sim::BrokerFault::Delay, 1500});
    size_t before = StockBooks().size();
    COrder o = StockOrder("586");
    COrderArray list;
    list.Add(&o);
    int sent = 0;
    ASSERT_NE(mgr->SendOrder(list, AUTH_NEW, &sent, owner, nullptr, FALSE), 0);
    // The reference is already there when SendOrder returns, before any answer. It is what the
    // order is recognised by while its request runs.
    ASSERT_FALSE(o.CID.IsEmpty());
    EXPECT_NE(mgr->FindPending(o), 0);
    // The same order again while its request runs: refused, nothing sent.
    EXPECT_EQ(mgr->SendOrder(list, AUTH_NEW, &sent, owner, nullptr, FALSE), 0);
    EXPECT_EQ(sent, 0);
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_NE(boxTexts_[0].find("仍在傳送中"), std::string::npos);
    // The time-out is reported, the late order is booked once.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return !g_got.empty(); }, 20000));
    // The time-out counts as a lost answer and not as a refusal, since the broker may still book
    // the order, and here it does.
    EXPECT_TRUE(g_got.front().order.answerLost);
    EXPECT_NE(g_got.front().order.message.Find("1 秒內未收到完整回應"), -1) << g_got.front().order.message.GetString();
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return StockBooks().size() > before; }, 10000));
    // The wait of 1700 ms is longer than the broker's delay of 1500 ms, so a second request sent
    // at the time-out would have been booked within it.
    EXPECT_FALSE(win32ui::PumpMessagesUntil([&] { return StockBooks().size() > before + 1; }, 1700));
    EXPECT_EQ(mgr->FindPending(o), 0);
}

TEST_F(Deal, AnAnswerForAWindowThatHasGoneIsDropped) {
    // The window has the same class as owner, so its messages would be recorded in g_got as well,
    // and an empty list proves that none was delivered.
    HWND gone = CreateWindowEx(0, "DealMgrTestOwner", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    COrder o = StockOrder("584");
    COrderArray list;
    list.Add(&o);
    size_t before = StockBooks().size();
    int sent = 0;
    ASSERT_NE(mgr->SendOrder(list, AUTH_NEW, &sent, gone, nullptr, FALSE), 0);
    // Destroyed before any message is pumped, so the answer cannot have reached the window
    // earlier.
    DestroyWindow(gone);
    // There is no message to wait for, so the end of the request is seen by the number of pending
    // orders falling to zero.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return mgr->GetPendingCount() == 0; }, 20000));
    win32ui::PumpMessagesUntil([] { return false; }, 100);
    EXPECT_TRUE(g_got.empty());
    EXPECT_EQ(StockBooks().size(), before + 1) << "what was sent stays sent";
}

TEST_F(Deal, AfterLogoutNothingIsSent) {
    ASSERT_TRUE(mgr->Logout(kService));
    EXPECT_EQ(mgr->TradeConnState(kService), VT_CONN_NONE);
    // The logout removes the accounts from the service while the service itself stays registered,
    // so GetTradeService still finds it.
    EXPECT_EQ(mgr->GetTradeService(kService)->GetAccCount(), 0);
    size_t requests = Broker().RequestCount();
    COrder o = StockOrder();
    COrderArray list;
    list.Add(&o);
    int sent = -1;
    EXPECT_EQ(mgr->SendOrder(list, AUTH_NEW, &sent, owner, nullptr, FALSE), 0);
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_NE(boxTexts_[0].find("尚未登入"), std::string::npos);
    EXPECT_EQ(Broker().RequestCount(), requests);

    // After a failed login the state has to fall back to not connected and must not stay at
    // logging in, or the next attempt could not be told from one that is running.
    VTLoginResult wrong = LogIn("wrong-pw");
    EXPECT_NE(wrong.code, 0);
    EXPECT_EQ(mgr->TradeConnState(kService), VT_CONN_NONE);
    // Shows that the failed attempt does not stand in the way of a correct one, and gives the
    // service back connected.
    VTLoginResult right = LogIn();
    EXPECT_EQ(right.code, 0);
    EXPECT_EQ(right.accounts, 2);
    EXPECT_EQ(mgr->TradeConnState(kService), VT_CONN_READY);
}

TEST_F(Deal, SettingsAreWrittenWholeAndReadBack) {
    // The file lies in the temporary home, so the tests leave no settings behind on the machine.
    std::string path = (g_env->home->path() / "tradeset.ini").string();
    CTradePriceSetting a;
    a.route = 2;
    a.words[CTradePriceSetting::kFutOptWord] = 0x401;
    a.SetPriceToOrder(TRUE);
    std::string error;
    ASSERT_TRUE(a.Save(path, &error)) << error;
    CTradePriceSetting b;
    ASSERT_TRUE(b.Load(path));
    EXPECT_EQ(b.route, 2);
    EXPECT_EQ(b.words[CTradePriceSetting::kFutOptWord], 0x401u);
    // The stock word was not set before saving, so it must come back with the value a new object
    // has.
    EXPECT_EQ(b.words[CTradePriceSetting::kStockWord], CTradePriceSetting::kConfirm2);
    EXPECT_TRUE(b.ConfirmFor(VT_DEAL_FUTURE_COMBO));
    EXPECT_TRUE(b.GetPriceToOrder());
    EXPECT_FALSE(CTradePriceSetting().GetPriceToOrder()) << "off unless turned on";
    // A missing file is reported by false and not treated as a set of defaults.
    EXPECT_FALSE(CTradePriceSetting().Load(path + ".missing"));
}

// The default open/close code of the trade settings: set only with the
// record's use bit, day trade before automatic; kept across a save.
TEST_F(Deal, TheDefaultOpenCloseCodeIsKeptAndRead) {
    struct Case {
        DWORD flags, kinds;
        int offset;
    };
    // Bit 0x4 of flags says the default is in use; without it kinds is ignored, as in {0x3, 0x2}.
    // In kinds, bit 0x1 means day trade and 0x2 automatic: 0x3 has both and gives day trade, 0x2
    // gives automatic, and 0x0 gives -1, no default, even with the use bit set. The extra bit in
    // 0x5 changes nothing.
    const Case cases[] = {
        {0x0, 0x3, -1}, {0x4, 0x0, -1}, {0x4, 0x1, VT_OFFSET_DAYTRADE}, {0x4, 0x3, VT_OFFSET_DAYTRADE},
        {0x4, 0x2, VT_OFFSET_AUTO}, {0x5, 0x2, VT_OFFSET_AUTO}, {0x3, 0x2, -1},
    };
    const std::string path = (g_env->home->path() / "tradeset-offset.ini").string();
    for (const Case& c : cases) {
        CTradePriceSetting a;
        a.openClose.flags = c.flags;
        a.openClose.kinds = c.kinds;
        EXPECT_EQ(a.DefaultOffset(), c.offset) << c.flags << "/" << c.kinds;
        ASSERT_TRUE(a.Save(path));
        CTradePriceSetting b;
        ASSERT_TRUE(b.Load(path));
        // The raw words are compared after loading, not just the code derived from them: several
        // pairs give -1, and a loss in the file would not show in the code alone.
        EXPECT_EQ(b.openClose.flags, c.flags);
        EXPECT_EQ(b.openClose.kinds, c.kinds);
    }
}

// The quote side an order's price comes from under each market's price-side
// rule: 0 the other side, 1 the order's own side, 2 the last trade.
TEST_F(Deal, ThePriceSideRuleNamesTheQuoteSide) {
    CTradePriceSetting* setting = mgr->GetTradeSetting();
    // The settings object belongs to the manager, which outlives the test, so a copy is kept and
    // written back at the end.
    const CTradePriceSetting saved = *setting;
    struct Case {
        int deal, rule;
        char bs, side;
    };
    const Case cases[] = {
        {VT_DEAL_STOCK, 0, 'B', 'S'},  {VT_DEAL_STOCK, 0, 'S', 'B'},  {VT_DEAL_STOCK, 1, 'B', 'B'},
        {VT_DEAL_STOCK, 1, 'S', 'S'},  {VT_DEAL_STOCK, 2, 'B', 'N'},  {VT_DEAL_FUTURE, 1, 'S', 'S'},
        {VT_DEAL_OPTION, 2, 'S', 'N'}, {VT_DEAL_OVERSEAS, 0, 'B', 'S'}, {VT_DEAL_STOCK, 1, 'N', 'N'},
    };
    for (const Case& c : cases) {
        // Every other market is given a different rule, the next one modulo 3: with rule 2 under
        // test the others get 0. If the lookup used the wrong market's rule, a wrong side would
        // come out.
        for (int t = 0; t < CTradePriceSetting::kSettingTypes; ++t)
            setting->GetTPSettingType(t)->SetRTBSType(t == c.deal ? c.rule : (c.rule + 1) % 3);
        // Rule 0 turns a buy into the selling side and rule 1 keeps it. Under rule 2 the result is
        // 'N', and an order without a side gives 'N' under rule 1 as well.
        EXPECT_EQ(COrderUtil::GetTradeSetBS(c.deal, c.bs), c.side) << c.deal << " " << c.rule << " " << c.bs;
    }
    // A deal kind without settings of its own takes rule 0.
    EXPECT_EQ(COrderUtil::GetTradeSetBS(9, 'B'), 'S');
    *setting = saved;
}

// Orders the bar handed to its view; while g_sentFromBar is not negative the
// view counts them there and sends nothing.
int g_sentFromBar = -1;

// The bar's requests to its main frame as the view received them (the view
// owns what they carry).
struct FrameRequest {
    // code decides what is filled: the trade group request brings a record, the others an order.
    // order may also be null, as for the futures login, which carries nothing.
    int code = 0;
    std::unique_ptr<COrder> order;
    TradeContextGroupRecord record;
};
std::vector<FrameRequest> g_requests;
// What the view answers the bar's basket request (0: it has no basket).
LRESULT g_basketAnswer = 1;

// A trade view's part: the bar's orders are sent through the deal manager.
LRESULT CALLBACK ViewProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // The codes are signed numbers carried in the unsigned wParam, hence the casts. The frame's
    // requests lie at or below VT_CTX_TRADE_GROUP, so the code -1 for an order and the basket's
    // code pass this test and are handled further down.
    if (msg == WM_VT_TRADE_CONTEXT && static_cast<int>(wp) <= VT_CTX_TRADE_GROUP) {
        FrameRequest got;
        got.code = static_cast<int>(wp);
        if (got.code == VT_CTX_TRADE_GROUP) {
            // Takes over the record the bar allocated: its content is copied, and the object is
            // deleted at the end of the block. Reading it through a plain pointer would leak it.
            std::unique_ptr<TradeContextGroupRecord> record(reinterpret_cast<TradeContextGroupRecord*>(lp));
            got.record = *record;
        } else {
            // Ownership passes to the request entry, which deletes the order when the list is
            // cleared.
            got.order.reset(reinterpret_cast<COrder*>(lp));
        }
        g_requests.push_back(std::move(got));
        return 1;
    }
    if (msg == WM_VT_TRADE_CONTEXT && static_cast<int>(wp) == VT_CTX_BASKET_ORDER) {
        // The bar keeps the order it hands to the basket: the view copies it.
        FrameRequest got;
        got.code = VT_CTX_BASKET_ORDER;
        got.order = std::make_unique<COrder>(*reinterpret_cast<const COrder*>(lp));
        g_requests.push_back(std::move(got));
        return g_basketAnswer;
    }
    // Counting mode: the order is noted and 0 is returned, which tells the bar that it did not
    // leave. The order is still the bar's, so nothing is freed.
    if (msg == WM_VT_TRADE_CONTEXT && static_cast<int>(wp) == -1 && g_sentFromBar >= 0) {
        ++g_sentFromBar;
        return 0;
    }
    if (msg == WM_VT_TRADE_CONTEXT && static_cast<int>(wp) == -1) {
        // A copy is sent because SendOrder writes into the order it is given, while the one in
        // lParam belongs to the bar and is const here.
        COrder copy = *reinterpret_cast<const COrder*>(lp);
        COrderArray list;
        list.Add(&copy);
        int sent = 0;
        // Passing h as the owner brings the answers back to this window, where the last line hands
        // them to OwnerProc. The result is nonzero only if SendOrder accepted the list and at
        // least one order was sent.
        return DealMgr()->SendOrder(list, AUTH_NEW, &sent, h, nullptr, FALSE) && sent;
    }
    return OwnerProc(h, msg, wp, lp);
}

// Adds a visible parent window and a trade bar to the logged-in session. The view plays the host:
// it receives the bar's orders and requests and passes them on, so a key press in a field leads
// through ViewProc and the deal manager to the broker's books.
class Bar : public Deal {
protected:
    void SetUp() override {
        Deal::SetUp();
        // SetUp runs for each test, but a window class can be registered just once under its name
        // in a process, so a static flag remembers it.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = ViewProc;
            wc.lpszClassName = "TradeBarTestView";
            RegisterClass(&wc);
            registered = true;
        }
        // A real, visible window, unlike the message-only owner: the tests move the keyboard focus
        // between the fields, and this works only in a window that can be activated.
        view = CreateWindowEx(0, "TradeBarTestView", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 660, 120, nullptr, nullptr,
                              nullptr, nullptr);
        ASSERT_TRUE(view);
        bar.SetTrade(VT_DEAL_STOCK);
        ASSERT_TRUE(bar.TradeBarCreate(CWnd::FromHandle(view)));
        ::SetForegroundWindow(view);
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        // The bar's window goes before its parent, while the C++ object still exists, and the base
        // class is taken down last.
        bar.DestroyWindow();
        DestroyWindow(view);
        Deal::TearDown();
    }
    HWND Field(int id) { return ::GetDlgItem(bar.GetSafeHwnd(), id); }
    // Types a text into a field as keys.
    void Type(int id, const char* text) {
        // Sets the focus first and then sends each character as a key going down and up, so the
        // field sees what it would see from a keyboard. The text is added to what the field
        // already holds.
        HWND f = Field(id);
        ::SetFocus(f);
        win32ui::PumpPendingMessages();
        for (const char* c = text; *c; ++c) {
            char one[2] = {*c, 0};
            // For letters and digits the virtual key code equals the upper-case ASCII code. The
            // point needs the exception below, because its ASCII code 0x2E is the code of the
            // Delete key.
            UINT vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(*c)));
            if (*c == '.')
                vk = VK_DECIMAL;
            ASSERT_TRUE(win32ui::SimulateKey(f, vk, true, 0, one));
            win32ui::SimulateKey(f, vk, false, 0, one);
        }
        win32ui::PumpPendingMessages();
    }
    // Sends one key without changing the focus beforehand, so checks of where the focus went
    // afterwards are not disturbed. A test that needs the focus in the field sets it itself.
    void Key(int id, UINT vk) {
        HWND f = Field(id);
        ASSERT_TRUE(win32ui::SimulateKey(f, vk, true));
        win32ui::SimulateKey(f, vk, false);
        win32ui::PumpPendingMessages();
    }
    CString Text(int id) {
        char buf[256] = {};
        ::GetWindowText(Field(id), buf, sizeof buf);
        return buf;
    }
    HWND view = nullptr;
    CTradeBar bar;
};

TEST_F(Bar, AnOrderEnteredFromTheKeyboardIsSent) {
    size_t before = StockBooks().size();
    Type(IDC_VTBAR_SYMBOL, "2330");
    EXPECT_EQ(Text(IDC_VTBAR_SYMBOL), "2330");
    Key(IDC_VTBAR_SYMBOL, VK_TAB);
    EXPECT_EQ(::GetFocus(), Field(IDC_VTBAR_KIND)) << "Tab moves to the next field";
    // The bar's quantity is in lots: 3 is expected to leave as 3000 shares.
    Type(IDC_VTBAR_QTY, "3");
    Type(IDC_VTBAR_PRICE, "583.00");
    // A picture is drawn only if the environment variable names a directory; the test's result
    // does not depend on it.
    if (const char* dir = std::getenv("SORVIK_TRADEBAR_PICTURE")) {
        win32ui::RenderWindowToPng(view, (std::string(dir) + "/tradebar-stock.png").c_str());
    }
    g_got.clear();
    Key(IDC_VTBAR_PRICE, VK_RETURN);
    // The answer comes to the view's window and from there into g_got, since ViewProc named that
    // window as the owner.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return !g_got.empty(); }, 20000));
    const VTOrderResult& r = g_got.front().order;
    ASSERT_EQ(r.code, 0) << r.message.GetString();
    EXPECT_EQ(r.order.Vol, 3000);
    EXPECT_EQ(r.order.BS, VT_BS_BUY);
    EXPECT_EQ(r.order.Account, kStockAccount);
    ASSERT_EQ(StockBooks().size(), before + 1);
    EXPECT_EQ(StockBook(r.order.OrderNo).price, 583 * sim::kPriceScale);
    EXPECT_EQ(StockBook(r.order.OrderNo).qOriginal, 3000);
    EXPECT_EQ(Text(IDC_VTBAR_STATUS), "委託已送出，等待回報");
}

// The bar waits for the broker's report of the order it sent: a trade
// notification of that order (as the stock manager relays it) puts the
// order's state into the status line; one of another account, or of an
// order that is not the bar's, leaves it waiting.
TEST_F(Bar, TheReportOfTheSentOrderReplacesTheWaitingText) {
    Type(IDC_VTBAR_SYMBOL, "2330");
    Type(IDC_VTBAR_QTY, "1");
    Type(IDC_VTBAR_PRICE, "612.00");   // above the ask of 611: filled at once
    g_got.clear();
    Key(IDC_VTBAR_PRICE, VK_RETURN);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return !g_got.empty(); }, 20000));
    // A copy and not a reference, because the later Send clears the message list.
    const VTOrderResult r = g_got.front().order;
    ASSERT_EQ(r.code, 0) << r.message.GetString();
    ASSERT_EQ(StockBook(r.order.OrderNo).state, "80") << "filled";
    EXPECT_EQ(Text(IDC_VTBAR_STATUS), "委託已送出，等待回報");

    // Builds a notification as it would come from the trade library. The structure is zeroed and
    // one byte fewer than the field is copied, so the texts stay terminated. SendMessage returns
    // after the bar has handled it, so passing the address of a local variable is in order and the
    // status can be read at once.
    auto notice = [&](const char* account, const CString& orderNo) {
        VTP_TRADE_NOTIFY n{};
        std::strncpy(n.tsid, kService, sizeof n.tsid - 1);
        std::strncpy(n.account, account, sizeof n.account - 1);
        n.accountKind = VTP_ACC_STOCK;
        n.kind = VTP_NOTIFY_ONE_ORDER;
        n.action = VTP_NOTIFY_ACT_NEW;
        std::strncpy(n.orderNo, orderNo.GetString(), sizeof n.orderNo - 1);
        ::SendMessage(bar.GetSafeHwnd(), WM_VT_TRADE_NOTIFY, static_cast<WPARAM>(n.kind), reinterpret_cast<LPARAM>(&n));
    };
    // The order number is right and the account is not, so a bar that compared just the number
    // would react here.
    notice(kFutAccount, r.order.OrderNo);
    EXPECT_EQ(Text(IDC_VTBAR_STATUS), "委託已送出，等待回報") << "another account";
    // An order of the same account sent past the bar, at 578 and therefore resting. Its notice
    // differs from the bar's own order in the number alone.
    COrder resting = StockOrder("578", 1000);
    VTOrderResult other = Send(resting, AUTH_NEW);
    ASSERT_EQ(other.code, 0);
    notice(kStockAccount, other.order.OrderNo);
    EXPECT_EQ(Text(IDC_VTBAR_STATUS), "委託已送出，等待回報") << "an order the bar did not send";
    notice(kStockAccount, r.order.OrderNo);
    EXPECT_EQ(Text(IDC_VTBAR_STATUS), "全部成交") << "the order's state, from its report";
}

// Once an order has left, the entry empties what the customer's after-order
// options of the market name; an order that did not leave keeps every field.
TEST_F(Bar, AfterAnOrderLeavesTheEntryEmptiesWhatTheOptionsName) {
    CTradePriceSetting* setting = mgr->GetTradeSetting();
    const CTradePriceSetting saved = *setting;
    struct Case {
        DWORD stockWord;
        bool leaves;
        const char *symbol, *qty, *price;   // what the fields hold afterwards
    };
    // The bits of the stock word name what is emptied: 0x2 the price, 0x100 the quantity, 0x200
    // the symbol, and together all three. The same bits have no effect in the case where the order
    // does not leave. Where 0x800 is set and the broker names nothing, the 0x100 next to it still
    // empties the quantity.
    const Case cases[] = {
        {0x0, true, "2330", "1", "578.00"},
        {0x2, true, "2330", "1", ""},
        {0x100, true, "2330", "", "578.00"},
        {0x200, true, "", "1", "578.00"},
        {0x2 | 0x100 | 0x200, true, "", "", ""},
        {0x2 | 0x100 | 0x200, false, "2330", "1", "578.00"},
        // Marked to follow the broker, who names no defaults: its own bits.
        {0x800 | 0x100, true, "2330", "", "578.00"},
    };
    TradeDefaultSetting defaults;
    ASSERT_TRUE(mgr->GetTradeDefault(defaults));
    // A precondition of the last case: if the broker did name defaults, the result would come from
    // those and not from the word's own bits.
    ASSERT_EQ(defaults.Values[0] & 0xFF, 0) << "the service's broker names no after-order defaults";
    for (const Case& c : cases) {
        setting->words[CTradePriceSetting::kStockWord] = c.stockWord;
        // The futures and options word asks to empty everything. If the bar read this word for a
        // stock order, the cases that keep a field would fail.
        setting->words[CTradePriceSetting::kFutOptWord] = 0x2 | 0x100 | 0x200;   // another market's word
        // Esc empties the fields left from the case before; Type adds to the text, so leftovers
        // would mix with the new entry.
        Key(IDC_VTBAR_SYMBOL, VK_ESCAPE);
        Type(IDC_VTBAR_SYMBOL, "2330");
        Type(IDC_VTBAR_QTY, "1");
        Type(IDC_VTBAR_PRICE, "578.00");   // below the bid: rests
        g_got.clear();
        // With -1 the view really sends the order; with 0 it counts it and answers that it was not
        // sent, which is how the case of an order that does not leave is made.
        g_sentFromBar = c.leaves ? -1 : 0;
        Key(IDC_VTBAR_PRICE, VK_RETURN);
        if (c.leaves) {
            ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return !g_got.empty(); }, 20000)) << c.stockWord;
            EXPECT_EQ(g_got.front().order.code, 0) << c.stockWord;
        } else {
            EXPECT_EQ(g_sentFromBar, 1) << "handed on, not sent";
        }
        // Back to sending before the checks, so a later case or test does not find the view still
        // in counting mode.
        g_sentFromBar = -1;
        EXPECT_EQ(Text(IDC_VTBAR_SYMBOL), c.symbol) << c.stockWord << " " << c.leaves;
        EXPECT_EQ(Text(IDC_VTBAR_QTY), c.qty) << c.stockWord << " " << c.leaves;
        EXPECT_EQ(Text(IDC_VTBAR_PRICE), c.price) << c.stockWord << " " << c.leaves;
        if (c.leaves && (c.stockWord & 0x200))
            EXPECT_EQ(Text(IDC_VTBAR_QUOTE), "") << "no name beside an emptied symbol";
        if (const char* dir = std::getenv("SORVIK_TRADEBAR_PICTURE"); dir && c.leaves && c.stockWord == 0x100)
            win32ui::RenderWindowToPng(view, (std::string(dir) + "/tradebar-after-order.png").c_str());
    }
    *setting = saved;
}

// Enter goes on from field to field as an order is filled in and sends only
// from the price (or the quantity of a market order) or the send button; in
// the symbol field it first checks the symbol.
TEST_F(Bar, EnterMovesThroughTheFieldsAndSendsFromThePrice) {
    size_t requests = Broker().RequestCount();
    struct Case {
        int field;
        const char* symbol;
        int priceType;
        int focusAfter;   // 0: the order is handed on to be sent
        const char* status;
    };
    // Enter moves symbol to quantity to price and sends from the price. With a market order there
    // is no price to enter, so the quantity field sends. An empty or badly formed symbol keeps the
    // focus where it is and is explained in the status line.
    const Case cases[] = {
        {IDC_VTBAR_SYMBOL, "2330", VT_PT_LIMIT, IDC_VTBAR_QTY, ""},
        {IDC_VTBAR_SYMBOL, "", VT_PT_LIMIT, IDC_VTBAR_SYMBOL, "未指定商品或商品代碼錯誤"},
        {IDC_VTBAR_SYMBOL, "23;30", VT_PT_LIMIT, IDC_VTBAR_SYMBOL, "未指定商品或商品代碼錯誤"},
        {IDC_VTBAR_QTY, "2330", VT_PT_LIMIT, IDC_VTBAR_PRICE, ""},
        {IDC_VTBAR_ACCOUNT, "2330", VT_PT_LIMIT, IDC_VTBAR_BUY, ""},
        {IDC_VTBAR_KIND, "2330", VT_PT_LIMIT, IDC_VTBAR_QTY, ""},
        {IDC_VTBAR_QTY, "2330", VT_PT_MARKET, 0, nullptr},
        {IDC_VTBAR_PRICE, "2330", VT_PT_LIMIT, 0, nullptr},
    };
    for (const Case& c : cases) {
        Key(IDC_VTBAR_SYMBOL, VK_ESCAPE);
        ::SetWindowText(Field(IDC_VTBAR_SYMBOL), c.symbol);
        ::SetWindowText(Field(IDC_VTBAR_QTY), "1");
        ::SetWindowText(Field(IDC_VTBAR_PRICE), c.priceType == VT_PT_LIMIT ? "578" : "");
        // The entry of the drop-down list is found by the value stored with it and not by its
        // position, so the test does not depend on the order of the entries.
        HWND type = Field(IDC_VTBAR_PRICETYPE);
        for (int i = 0; i < static_cast<int>(::SendMessage(type, CB_GETCOUNT, 0, 0)); ++i)
            if (::SendMessage(type, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == c.priceType)
                ::SendMessage(type, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        ::SetFocus(Field(c.field));
        win32ui::PumpPendingMessages();
        // Set to 0 for each case: the view then counts orders and sends none. A 1 afterwards means
        // that Enter handed on one order, a 0 that it just moved the focus.
        g_sentFromBar = 0;
        Key(c.field, VK_RETURN);
        if (c.focusAfter) {
            EXPECT_EQ(::GetFocus(), Field(c.focusAfter)) << c.field << " " << c.symbol;
            EXPECT_EQ(Text(IDC_VTBAR_STATUS), c.status) << c.field << " " << c.symbol;
            EXPECT_EQ(g_sentFromBar, 0) << c.field << " " << c.symbol;
        } else {
            EXPECT_EQ(g_sentFromBar, 1) << c.field << " " << c.priceType;
        }
    }
    g_sentFromBar = -1;
    // The test's view answers the bar without sending.
    EXPECT_EQ(Broker().RequestCount(), requests);
}

// After its report the bar follows its order: a fill made at the exchange,
// announced by a notice of the account that names the order in the broker's
// own way, shows the order's new state; once nothing is left working the bar
// follows it no longer.
TEST_F(Bar, AFillAtTheExchangeReplacesTheOrdersState) {
    Type(IDC_VTBAR_SYMBOL, "2330");
    Type(IDC_VTBAR_QTY, "2");
    Type(IDC_VTBAR_PRICE, "580.00");   // below the bid of 610: rests
    g_got.clear();
    Key(IDC_VTBAR_PRICE, VK_RETURN);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return !g_got.empty(); }, 20000));
    const VTOrderResult r = g_got.front().order;
    ASSERT_EQ(r.code, 0) << r.message.GetString();
    // Like the notice of the report test, with a flag that tells whether a fill is announced.
    auto notice = [&](const CString& orderNo, int fill) {
        VTP_TRADE_NOTIFY n{};
        std::strncpy(n.tsid, kService, sizeof n.tsid - 1);
        std::strncpy(n.account, kStockAccount, sizeof n.account - 1);
        n.accountKind = VTP_ACC_STOCK;
        n.kind = VTP_NOTIFY_ONE_ORDER;
        n.action = VTP_NOTIFY_ACT_NEW;
        n.fillFlag = fill;
        std::strncpy(n.orderNo, orderNo.GetString(), sizeof n.orderNo - 1);
        ::SendMessage(bar.GetSafeHwnd(), WM_VT_TRADE_NOTIFY, static_cast<WPARAM>(n.kind), reinterpret_cast<LPARAM>(&n));
    };
    // The first notice gives the order's report and ends the waiting. The bar must keep following
    // the order after it, or the fills below would go unnoticed.
    notice(r.order.OrderNo, 0);
    const CString resting = Text(IDC_VTBAR_STATUS);
    EXPECT_NE(resting, "委託已送出，等待回報") << "the order's report came";
    // The last five characters stand for the broker's short form of the number. The bar has to
    // recognise its order by these as well as by the full number.
    const CString shortNo = r.order.OrderNo.Right(5);
    // Fills 1000 of the 2000 shares directly in the broker's books, without the manager knowing.
    // The notice that follows carries no state, so the text must come from what the bar then reads
    // for the order.
    ASSERT_TRUE(sim::stock::FillOrder(Broker().Store(), r.order.OrderNo.GetString(), 1000, "580").Ok());
    notice(shortNo, 1);
    EXPECT_EQ(Text(IDC_VTBAR_STATUS), "部分成交") << "one of two lots filled at the exchange";
    ASSERT_TRUE(sim::stock::FillOrder(Broker().Store(), r.order.OrderNo.GetString(), 1000, "580").Ok());
    notice(shortNo, 1);
    EXPECT_EQ(Text(IDC_VTBAR_STATUS), "全部成交");
    ::SetWindowText(Field(IDC_VTBAR_STATUS), "");
    // The status line was emptied just before. As the order is completely filled, a further notice
    // for it must not write anything there.
    notice(shortNo, 1);
    EXPECT_EQ(Text(IDC_VTBAR_STATUS), "") << "a filled order is followed no longer";
}

TEST_F(Bar, ABadEntryIsWordedAndNotSent) {
    size_t requests = Broker().RequestCount();
    Type(IDC_VTBAR_SYMBOL, "2330");
    Type(IDC_VTBAR_QTY, "1");
    // 583.3 is refused because the price step at this level is 1.00. The entry keeps its values
    // and the focus stays on the price to be corrected.
    Type(IDC_VTBAR_PRICE, "583.3");
    Key(IDC_VTBAR_PRICE, VK_RETURN);
    EXPECT_EQ(Text(IDC_VTBAR_STATUS), "價格不符升降單位");
    EXPECT_EQ(::GetFocus(), Field(IDC_VTBAR_PRICE));
    // Esc empties the entry.
    Key(IDC_VTBAR_PRICE, VK_ESCAPE);
    EXPECT_EQ(Text(IDC_VTBAR_PRICE), "");
    EXPECT_EQ(Text(IDC_VTBAR_SYMBOL), "");
    Key(IDC_VTBAR_SYMBOL, VK_RETURN);
    EXPECT_EQ(Text(IDC_VTBAR_STATUS), "未指定商品或商品代碼錯誤");
    // Disabled order entry sends nothing.
    bar.EnableDeal(kService, FALSE, 0);
    Type(IDC_VTBAR_SYMBOL, "2330");
    Type(IDC_VTBAR_QTY, "1");
    Type(IDC_VTBAR_PRICE, "583");
    Key(IDC_VTBAR_PRICE, VK_RETURN);
    EXPECT_EQ(Text(IDC_VTBAR_STATUS), "下單功能已停用");
    // Gives a request sent by mistake time to arrive before the counts are compared.
    win32ui::PumpMessagesUntil([] { return false; }, 100);
    EXPECT_EQ(Broker().RequestCount(), requests);
    EXPECT_TRUE(g_got.empty());
}

TEST_F(Bar, FuturesEntryAndALoadedOrder) {
    ASSERT_TRUE(bar.ChangeTrade(VT_DEAL_OPTION));
    EXPECT_EQ(Text(IDC_VTBAR_UNIT), "口");
    EXPECT_TRUE(::IsWindowVisible(Field(IDC_VTBAR_COND)));
    EXPECT_FALSE(::IsWindowVisible(Field(IDC_VTBAR_GTC))) << "good-till is for overseas orders";
    COrder o = OptionOrder();
    o.BS = VT_BS_SELL;
    o.Cond = VT_COND_IOC;
    o.Price = P("102");
    // Loads the order into the fields; GetOrder further down builds a new order from those fields.
    // Comparing the two shows that side, condition, quantity and price survive the way through the
    // entry.
    ASSERT_TRUE(bar.GetActiveTradeDlgInterface()->LoadOrder(&o, 1, 0));
    EXPECT_EQ(Text(IDC_VTBAR_SYMBOL), "TXO16000E6");
    EXPECT_EQ(Text(IDC_VTBAR_QTY), "3");
    EXPECT_EQ(Text(IDC_VTBAR_PRICE), "102.0");
    COrder back = bar.GetOrder();
    EXPECT_EQ(back.DealType, VT_DEAL_OPTION);
    EXPECT_EQ(back.BS, VT_BS_SELL);
    EXPECT_EQ(back.Cond, VT_COND_IOC);
    EXPECT_EQ(back.Account, kFutAccount);
    EXPECT_EQ(back.Vol, 3);
    EXPECT_EQ(back.Price, P("102"));
    if (const char* dir = std::getenv("SORVIK_TRADEBAR_PICTURE")) {
        win32ui::RenderWindowToPng(view, (std::string(dir) + "/tradebar-option.png").c_str());
    }
    g_got.clear();
    // Enter sends the loaded order as if it had been typed.
    Key(IDC_VTBAR_PRICE, VK_RETURN);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return !g_got.empty(); }, 20000));
    const VTOrderResult& r = g_got.front().order;
    ASSERT_EQ(r.code, 0) << r.message.GetString();
    EXPECT_EQ(FutBook(r.order.OrderNo).quantity, 3);
    EXPECT_EQ(FutBook(r.order.OrderNo).side, "S");
    // Bit 1 alone stands for stocks; bit 2 is the one for futures and options, so the change to
    // futures has to be refused.
    bar.SetSupportTrade(1);
    EXPECT_FALSE(bar.ChangeTrade(VT_DEAL_FUTURE)) << "futures are not supported now";
}

// The bar's requests to its main frame go to its window only once a host
// turns them on: a symbol Enter checked goes to the page, the right-click
// menu asks for quota details, the trade page's views of the bar's market
// and, on futures and options, their login.
TEST_F(Bar, TheRequestsToTheFrameLeaveOnlyWhenTurnedOn) {
    // The list is global and may hold requests from an earlier test.
    g_requests.clear();
    ::SetWindowText(Field(IDC_VTBAR_SYMBOL), "2330");
    ::SetFocus(Field(IDC_VTBAR_SYMBOL));
    Key(IDC_VTBAR_SYMBOL, VK_RETURN);
    EXPECT_FALSE(bar.SendFrameRequest(VT_CTX_QUOTA_DETAIL));
    EXPECT_TRUE(g_requests.empty()) << "off by default";

    bar.EnableFrameRequests(TRUE);
    ::SetFocus(Field(IDC_VTBAR_SYMBOL));
    Key(IDC_VTBAR_SYMBOL, VK_RETURN);
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0].code, VT_CTX_PAGE_SYMBOL);
    // The pointer is declared as COrder, so the cast shows whether the object sent is really of
    // the derived type that carries extra properties.
    auto* carried = dynamic_cast<CTradeContextOrder*>(g_requests[0].order.get());
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->ID, CString("2330"));
    EXPECT_EQ(carried->properties[CTradeContextOrder::kSymbolInputKey], 0) << "the page only, no order from it";
    EXPECT_EQ(::GetFocus(), Field(IDC_VTBAR_QTY)) << "the entry goes on";
    ::SetWindowText(Field(IDC_VTBAR_SYMBOL), "");
    ::SetFocus(Field(IDC_VTBAR_SYMBOL));
    Key(IDC_VTBAR_SYMBOL, VK_RETURN);
    EXPECT_EQ(g_requests.size(), 1u) << "no symbol, nothing sent";

    // The right-click menu: stock offers no futures login.
    std::vector<CString> items;
    // Stands in for the customer at the popup menu: it notes the items and returns the id of the
    // chosen one. Separators have no text and are left out. The lambda uses the local items, so it
    // has to be removed before the test ends.
    win32ui::SetPopupMenuResponder([&](HMENU menu) -> UINT {
        items.clear();
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            if (*text) items.push_back(text);
        }
        return ::GetMenuItemID(menu, 0);   // the quota details
    });
    ::SetWindowText(Field(IDC_VTBAR_SYMBOL), "2330");
    bar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar.GetSafeHwnd()), MAKELPARAM(10, 10));
    win32ui::SetPopupMenuResponder(nullptr);
    // Exactly three items for a stock bar. The futures login is missing here and is also refused
    // when it is asked for directly below.
    EXPECT_EQ(items, (std::vector<CString>{CStrUtil::LoadResourceString(57821), CStrUtil::LoadResourceString(57822),
                                           CStrUtil::LoadResourceString(57823)}));
    ASSERT_EQ(g_requests.size(), 2u);
    EXPECT_EQ(g_requests[1].code, VT_CTX_QUOTA_DETAIL);
    ASSERT_NE(g_requests[1].order, nullptr);
    EXPECT_EQ(g_requests[1].order->Account, CString(kStockAccount));
    EXPECT_EQ(g_requests[1].order->ID, CString("2330"));

    EXPECT_FALSE(bar.SendFrameRequest(VT_CTX_FUTOPT_LOGIN)) << "stock";
    ASSERT_TRUE(bar.SendFrameRequest(VT_CTX_TRADE_GROUP, 1));
    ASSERT_EQ(g_requests.size(), 3u);
    EXPECT_EQ(g_requests[2].record.kind, VT_DEAL_STOCK);
    EXPECT_EQ(g_requests[2].record.value, 1) << "the track view: the service is connected";
    // The request refused a moment ago for stocks is allowed once the bar is on futures, so it
    // depends on the bar's present market.
    ASSERT_TRUE(bar.ChangeTrade(VT_DEAL_FUTURE));
    EXPECT_TRUE(bar.SendFrameRequest(VT_CTX_FUTOPT_LOGIN));
    ASSERT_EQ(g_requests.size(), 4u);
    EXPECT_EQ(g_requests[3].code, VT_CTX_FUTOPT_LOGIN);
    EXPECT_EQ(g_requests[3].order, nullptr);
    g_requests.clear();
}

// The change dialogs: what the customer types goes into the order, the order
// is changed at the broker; a value that would be refused keeps the dialog up.
TEST_F(Deal, TheChangeDialogsTakeANewQuantityOrPrice) {
    COrder o = StockOrder("581", 3000);
    VTOrderResult placed = Send(o, AUTH_NEW);
    ASSERT_EQ(placed.code, 0) << placed.message.GetString();
    COrder working = placed.order;

    std::vector<std::string> summaries;
    // Makes a responder for one dialog. The typed values and the button are captured by value, as
    // the returned lambda outlives this call; summaries is captured by reference and must outlive
    // the dialog.
    auto answer = [&](std::vector<const char*> typed, int finalButton) {
        return [&summaries, typed, finalButton](const win32ui::DialogEvent& ev) {
            char buf[512] = {};
            ::GetDlgItemText(ev.hDlg, IDC_VTMOD_SUMMARY, buf, sizeof buf);
            summaries.push_back(buf);
            if (const char* dir = std::getenv("SORVIK_TRADEBAR_PICTURE")) {
                std::string png = std::string(dir) + "/ordermodify-" + std::to_string(summaries.size()) + ".png";
                win32ui::RenderWindowToPng(ev.hDlg, png.c_str());
            }
            // Each value is typed and confirmed in turn. A refused value leaves the dialog open,
            // so the next one goes into the same dialog; the last one has to be acceptable, or the
            // dialog would not close.
            for (const char* t : typed) {
                ::SetDlgItemText(ev.hDlg, IDC_VTMOD_NEW, t);
                win32ui::ClickDlgItem(ev.hDlg, IDOK);
            }
            if (typed.empty())
                win32ui::ClickDlgItem(ev.hDlg, finalButton);
        };
    };
    // Quantity: 3 lots is not a cut, 0 is not a quantity, 1 lot is taken.
    boxTexts_.clear();
    {
        win32ui::SetDialogResponder(answer({"3", "0", "1"}, IDCANCEL));
        // The last argument chooses what is changed: 0 the quantity here, 1 the price further
        // down.
        COrderModify3 dlg(&working, nullptr, 0);
        dlg.SetCreditType(0);
        EXPECT_EQ(qvDoModal(&dlg, 0, 1, 0), IDOK);
        win32ui::SetDialogResponder(nullptr);
    }
    // Two boxes for the two refused values: 3 lots equal the current quantity, and 0 is no
    // quantity. One summary shows that the dialog was opened once and stayed up in between.
    ASSERT_EQ(boxTexts_.size(), 2u);
    EXPECT_NE(boxTexts_[0].find("改量後的數量須小於"), std::string::npos) << boxTexts_[0];
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_NE(summaries[0].find("買 2330"), std::string::npos) << summaries[0];
    EXPECT_NE(summaries[0].find("目前數量 3 張"), std::string::npos) << summaries[0];
    EXPECT_NE(summaries[0].find("委託價格 581.00"), std::string::npos) << summaries[0];
    // One lot typed in becomes 1000 shares in the order. The dialog only fills in the order; the
    // change is made by the Send that follows.
    EXPECT_EQ(working.NewVol, 1000);
    ASSERT_EQ(Send(working, AUTH_CHANGE_VOL).code, 0);
    EXPECT_EQ(StockBook(working.OrderNo).qCurrent, 1000);

    // Price: off the tick is refused, 579 taken.
    boxTexts_.clear();
    {
        win32ui::SetDialogResponder(answer({"579.3", "579"}, IDCANCEL));
        COrderModify3 dlg(&working, nullptr, 1);
        EXPECT_EQ(qvDoModal(&dlg), IDOK);
        win32ui::SetDialogResponder(nullptr);
    }
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_NE(boxTexts_[0].find("價格不符升降單位"), std::string::npos);
    EXPECT_EQ(working.Price, P("579"));
    ASSERT_EQ(Send(working, AUTH_CHANGE_PRICE).code, 0);
    EXPECT_EQ(StockBook(working.OrderNo).price, 579 * sim::kPriceScale);

    // Cancelled: the order is left as it was.
    COrder before = working;
    {
        win32ui::SetDialogResponder(answer({}, IDCANCEL));
        // This dialog takes the choice between price and quantity from a static member, so it has
        // to be set before the object is made. With 0 the dialog changes the price.
        COrderModifyFutOpt::m_nModifyType = 0;
        COrder fut = OptionOrder();
        COrderModifyFutOpt dlg(&fut, nullptr);
        EXPECT_TRUE(dlg.ChangesPrice());
        EXPECT_EQ(qvDoModal(&dlg), IDCANCEL);
        EXPECT_EQ(fut.Price, P("100"));
        win32ui::SetDialogResponder(nullptr);
    }
    EXPECT_EQ(working.Price, before.Price);
    EXPECT_NE(summaries.back().find("TXO16000E6"), std::string::npos) << summaries.back();
}

TEST_F(Deal, TheOverseasChangeDialogTakesShares) {
    COrder hk;
    hk.TSID = kService;
    hk.DealType = VT_DEAL_OVERSEAS;
    hk.ID = "00700";
    hk.BS = VT_BS_SELL;
    hk.OrderNo = "H0001";
    // 2000 ordered and 500 filled leave 1500 working. The summary has to show these 1500, and a
    // new quantity is measured against them and not against the 2000.
    hk.Vol = 2000;
    hk.MatchVol = 500;
    hk.Price = P("312.4");
    std::string summary;
    boxTexts_.clear();
    win32ui::SetDialogResponder([&summary](const win32ui::DialogEvent& ev) {
        char buf[512] = {};
        ::GetDlgItemText(ev.hDlg, IDC_VTMOD_SUMMARY, buf, sizeof buf);
        summary = buf;
        // 1500 is refused because it takes nothing off what is left, and the dialog stays open.
        // 600 is accepted and stays 600 in the order, since this market is entered in shares and
        // not in lots.
        for (const char* t : {"1500", "600"}) {
            ::SetDlgItemText(ev.hDlg, IDC_VTMOD_NEW, t);
            win32ui::ClickDlgItem(ev.hDlg, IDOK);
        }
    });
    COrderModify dlg(&hk, nullptr);
    EXPECT_FALSE(dlg.ChangesPrice());
    EXPECT_EQ(qvDoModal(&dlg, 0, 1, 0), IDOK);
    win32ui::SetDialogResponder(nullptr);
    // 1500 shares are left: keeping 1500 is no cut; 600 is taken as shares.
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(hk.NewVol, 600);
    EXPECT_NE(summary.find("目前數量 1500 股"), std::string::npos) << summary;
}

TEST_F(Deal, ARefusedChangeComesBackWithTheBrokersWords) {
    COrder o = StockOrder("588", 2000);
    VTOrderResult placed = Send(o, AUTH_NEW);
    ASSERT_EQ(placed.code, 0) << placed.message.GetString();
    // The order is cancelled first, so the changes below pass the checks on this side, having
    // number and id, and are turned down by the broker.
    ASSERT_EQ(Send(placed.order, AUTH_CANCEL).code, 0);

    COrder reprice = placed.order;
    reprice.Price = P("587");
    VTOrderResult refused = Send(reprice, AUTH_CHANGE_PRICE);
    EXPECT_NE(refused.code, 0);
    // The answer did arrive, so it must not be marked as lost, although the code is an error as
    // well.
    EXPECT_FALSE(refused.answerLost) << "the broker answered: the order's fate is known; " << refused.code << " "
                                     << refused.errorCode.GetString() << " " << refused.message.GetString();
    EXPECT_EQ(refused.errorCode, "E32");
    EXPECT_EQ(refused.message, "委託已無法改單");
    EXPECT_EQ(StockBook(placed.order.OrderNo).price, 588 * sim::kPriceScale);

    COrder cut = placed.order;
    cut.NewVol = 1000;
    VTOrderResult refusedCut = Send(cut, AUTH_CHANGE_VOL);
    EXPECT_EQ(refusedCut.errorCode, "E32");
    EXPECT_EQ(refusedCut.message, "委託已無法改單");
}

TEST_F(Deal, TheBrokersLayoutMenuAndViewSets) {
    EXPECT_EQ(mgr->GetSupportTrade(kService), 1 | 2 | 4 | 8);
    CString layout = CLayoutBuilder::GetLayoutXML(kService);
    ASSERT_FALSE(layout.IsEmpty());
    CString menu = CLayoutBuilder::GetMenuXML(0, kService);
    ASSERT_FALSE(menu.IsEmpty()) << layout.GetLength();
    // TRUE opens the node for reading, and the name must match the root of the text.
    CXTPPropExchangeXMLNode px(TRUE, nullptr, "TradeMenu2007");
    ASSERT_TRUE(px.LoadFromString(menu)) << menu.GetString();
    CXTPPropExchangeEnumeratorPtr items(px.GetEnumerator("MenuItem"));
    POSITION pos = items->GetPosition();
    std::vector<std::string> texts;
    // GetNext returns the present item and moves pos on; pos becomes null after the last one,
    // which ends the loop.
    while (pos) {
        CXTPPropExchangeSection item(items->GetNext(pos));
        CString text;
        PX_String(&item, "Text", text, "");
        texts.push_back(text.str());
    }
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "下單");

    CString viewSet = CLayoutBuilder::GetTradeViewSetXML(kService);
    EXPECT_NE(viewSet.Find("TradeViewSet"), -1);
    EXPECT_NE(CLayoutBuilder::GetTradeBookXML(kService).Find("ID='513'"), -1);
    EXPECT_TRUE(CLayoutBuilder::GetMenuXML(0, "nosuch").IsEmpty());

    CDatAppProp prop;
    ASSERT_TRUE(prop.InitAppData(mgr->GetSupportTrade(kService), kService));
    // The layout type is the mask of supported markets passed in: 1 + 2 + 4 + 8 = 15.
    EXPECT_EQ(prop.GetLayoutType(), 15);
    CString handler;
    PX_String(&prop, "ClassBarLayoutHandler", handler, "");
    EXPECT_EQ(handler, "CTradeBarLayout");
    EXPECT_TRUE(prop.IsSectionExists("TradeBar"));
    int groups = 0;
    CXTPPropExchangeEnumeratorPtr docs(prop.GetEnumerator("GroupDoc"));
    // The loop's own step counts the groups, so the number is complete when pos has run out.
    for (POSITION p = docs->GetPosition(); p; ++groups) {
        CXTPPropExchangeSection g(docs->GetNext(p));
        DWORD id = 0;
        PX_DWord(&g, "ID", id, 0);
        EXPECT_GE(id, 500u);
    }
    EXPECT_EQ(groups, 4) << "stocks, futures and options, overseas, option strategies";
    CDatAppProp none;
    EXPECT_FALSE(none.InitAppData(1, "nosuch"));
}

TEST_F(Deal, AnOrdersTradingDateIsTheServicesPublishedOne) {
    COrder overseas;
    overseas.TSID = kService;
    overseas.TT = 100;
    // Each market's orders take the date the service publishes under its trade-date type.
    const std::pair<int, int> types[] = {{VT_TT_CASH, 0}, {VT_TT_ODDLOT, 0}, {VT_TT_SHORT, 0},
                                         {VT_TT_FUTURE, 3}, {VT_TT_OPTION, 3}, {VT_TT_FUTURE_COMBO, 3},
                                         {100, 100},        {VT_TT_GTC, 100}, {199, 100}};
    for (auto [tt, type] : types)
        EXPECT_EQ(CDealMgr::ConvertTT2TDateType(tt), type) << tt;
    // The two market types are given different dates, so an overseas order that took the date of
    // type 3 would show 20261215 and not 20261216.
    ASSERT_TRUE(VTSetTDate(kService, 3, 20261215));
    ASSERT_TRUE(VTSetTDate(kService, 100, 20261216));
    mgr->GetOrderTDate(overseas);
    EXPECT_EQ(overseas.TDate, 20261216);
    // Nothing published for the market: today.
    COrder none;
    none.TSID = "nosuch";
    mgr->GetOrderTDate(none);
    // The expected date is worked out independently as one number YYYYMMDD. tm_year counts from
    // 1900 and tm_mon from 0: 18 May 2026 gives 126 and 4, so 20260000 + 500 + 18 = 20260518.
    time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    long today = (local.tm_year + 1900) * 10000L + (local.tm_mon + 1) * 100L + local.tm_mday;
    EXPECT_EQ(none.TDate, today);
    // Once the server's clock is known, "today" is the server's day, not the
    // machine's; moments that are none are refused and change nothing.
    ASSERT_TRUE(VTSetServerTime(20300102, 101010));
    // One moment for each way of being wrong: month 13, day 0, hour 24, minute 60, a negative time
    // and a date of zero. The date read afterwards is still the one set before, so a refused call
    // leaves the clock as it was.
    for (auto [date, time] : {std::pair{20301302, 101010}, {20300100, 101010}, {20300102, 241010},
                              {20300102, 106010}, {20300102, -1}, {0, 0}})
        EXPECT_FALSE(VTSetServerTime(date, time)) << date << " " << time;
    mgr->GetOrderTDate(none);
    EXPECT_EQ(none.TDate, 20300102);
    // The server clock is shared by the whole process, so it is reset here; the date falls back to
    // the machine's day.
    VTResetServerTime();
    mgr->GetOrderTDate(none);
    EXPECT_EQ(none.TDate, today);
    mgr->SetCreditType(2);
    EXPECT_EQ(mgr->GetCreditType(), 2);
    mgr->SetCreditType(0);
}

TEST_F(Deal, CancelledAnswersGoNowhereAndTheOrderStaysGuarded) {
    SetTimeout(5);
    // The delay of 600 ms is well below the time-out of 5 seconds, so the broker's answer does
    // come. What is tested is that a cancelled request ignores it.
    Broker().SetFault("eOrder.aspx", {sim::BrokerFault::Delay, 600});
    size_t before = StockBooks().size();
    COrder o = StockOrder("578");
    COrderArray list;
    list.Add(&o);
    int sent = 0;
    ASSERT_NE(mgr->SendOrder(list, AUTH_NEW, &sent, owner, nullptr, FALSE), 0);
    // Gives up the answer and not the order: the request is already on its way, and the broker
    // books it.
    mgr->CancelRequest();
    // The order stays pending until its request ends. Without this guard the customer could send
    // the same order a second time while the first is still running.
    EXPECT_NE(mgr->FindPending(o), 0) << "still on its way";
    EXPECT_EQ(mgr->SendOrder(list, AUTH_NEW, &sent, owner, nullptr, FALSE), 0);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return mgr->GetPendingCount() == 0; }, 20000));
    win32ui::PumpMessagesUntil([] { return false; }, 100);
    EXPECT_TRUE(g_got.empty());
    EXPECT_EQ(StockBooks().size(), before + 1);
}

TEST_F(Deal, TheDaysFillsReadBackIntoOrders) {
    COrder s = StockOrder("590", 1000);
    // A market order in another stock, so that it fills at once and does not disturb the resting
    // orders in 2330. A market order carries no price, which is why it is emptied.
    s.ID = "1101";
    s.PT = VT_PT_MARKET;
    s.Price = VTPrice();
    VTOrderResult placed = Send(s, AUTH_NEW);
    ASSERT_EQ(placed.code, 0) << placed.message.GetString();
    // Turns the option order into a futures order; deal type, trade type and symbol change
    // together because they have to name the same market.
    COrder f = OptionOrder();
    f.DealType = VT_DEAL_FUTURE;
    f.TT = VT_TT_FUTURE;
    f.ID = "TXFF6";
    f.PT = VT_PT_MARKET;
    f.Cond = VT_COND_IOC;
    f.Price = VTPrice();
    f.Vol = 1;
    VTOrderResult placedF = Send(f, AUTH_NEW);
    ASSERT_EQ(placedF.code, 0) << placedF.message.GetString();

    std::vector<COrder> fills = DayOrders(false, true);
    const COrder* a = ByCid(fills, s.CID);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->ID, "1101");
    EXPECT_EQ(a->OrderNo, placed.order.OrderNo);
    EXPECT_EQ(a->MatchVol, 1000) << "shares";
    // The order was sent without a price, so a value above zero must be the price of the fill.
    EXPECT_GT(a->Price.Micros(), 0);
    EXPECT_TRUE(a->OrderFlags & VT_FLAG_FILL_REPORT);
    // The fill's time as the broker books it: the market's clock, Taiwan time.
    std::tm filled{};
    const time_t tradeTime = a->TradeTime;
    ASSERT_TRUE(localtime_r(&tradeTime, &filled));
    char when[32];
    std::strftime(when, sizeof when, "%Y%m%d %H%M%S", &filled);
    EXPECT_STREQ(when, "20260518 100000");

    std::vector<COrder> futFills = DayOrders(true, true);
    const COrder* b = ByCid(futFills, f.CID);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->DealType, VT_DEAL_FUTURE);
    EXPECT_EQ(b->ID, "TXFF6");
    EXPECT_EQ(b->MatchVol, 1);
    EXPECT_EQ(b->OrderNo, placedF.order.OrderNo);
    EXPECT_GT(b->Price.Micros(), 0);

    // The trade centre keeps them for the charts.
    COrderArray set;
    for (const COrder& o : fills)
        set.Add(const_cast<COrder*>(&o));
    ASSERT_TRUE(mgr->GetTradeCenter()->SetQueryData(1, set, kService));
    COrderArray got;
    EXPECT_GE(mgr->GetTradeCenter()->GetQueryData(got, "", VT_DEAL_STOCK, 1, "1101"), 1);
    // The orders returned in got belong to the caller and are deleted here. Those in set are not,
    // since they live in the vector.
    CTradeUtility::DeleteOrderArray(got);
    COrderArray none;
    mgr->GetTradeCenter()->SetQueryData(1, none, kService);
}

// The order-type and trade-type choices of a drop-list column, as the
// broker's configuration gives its margin business.
TEST_F(Deal, OrderTypeChoicesFollowTheBrokersMarginKind) {
    ITSConfig* config = mgr->GetConfigObject(kService);
    ASSERT_NE(config, nullptr);
    // Reads the list as pairs of stored value and text, so a comparison checks the values, the
    // words and their order at once.
    auto choices = [](CDatRepColOT& col) {
        std::vector<std::pair<int, std::string>> out;
        CXTPReportRecordItemConstraints* list = col.GetEditOptions()->GetConstraints();
        for (int i = 0; i < list->GetCount(); ++i)
            out.emplace_back(static_cast<int>(list->GetAt(i)->m_dwData), list->GetAt(i)->m_strConstraint.GetString());
        return out;
    };
    auto text = [](UINT id) { return std::string(CStrUtil::LoadResourceString(id).GetString()); };
    struct Case {
        const char* marginKind;   // null: the set-up text names none
        BOOL credit;
        std::vector<std::pair<int, std::string>> expected;
    };
    // Kind "2" and a text without a kind offer the same five values 0 to 4, so 2 acts as the
    // default. Kind "1" offers 0, 5 and 6. Without credit just value 0 remains, whatever the kind.
    const Case cases[] = {
        {"2", TRUE, {{0, text(37153)}, {1, text(37154)}, {2, text(37155)}, {3, text(37156)}, {4, text(37157)}}},
        {nullptr, TRUE, {{0, text(37153)}, {1, text(37154)}, {2, text(37155)}, {3, text(37156)}, {4, text(37157)}}},
        {"1", TRUE, {{0, text(37153)}, {5, text(37158)}, {6, text(37159)}}},
        {"1", FALSE, {{0, text(37153)}}},
    };
    for (const Case& c : cases) {
        // The margin kind is put into the broker's normal set-up text just before its closing tag.
        // rfind takes the last such tag, so the new element lands inside the root.
        std::string xml = Broker().SetupXml(1, 10);
        if (c.marginKind)
            xml.insert(xml.rfind("</TSInitData>"), std::string("<MarginKind>") + c.marginKind + "</MarginKind>");
        ASSERT_EQ(config->SetInitData(xml.c_str()), 1);
        CDatRepColOT col;
        col.Init(4, "", 60, 0, -1, FALSE, DT_CENTER, TRUE, TRUE, FALSE);
        // A choice planted beforehand. If setting the choices added to the list and did not
        // replace it, this one would still be there in the comparison.
        col.AddChoice("old", 99);
        col.SetOTChoices(c.credit, config);
        EXPECT_EQ(choices(col), c.expected) << (c.marginKind ? c.marginKind : "none") << " " << c.credit;
    }
    CDatRepColOT col;
    col.Init(3, "", 60, 0, -1, FALSE, DT_CENTER, TRUE, TRUE, FALSE);
    col.AddChoice("old", 99);
    // With credit and no configuration the kind cannot be known, so the list is emptied and
    // nothing is offered.
    col.SetOTChoices(TRUE, nullptr);
    EXPECT_TRUE(choices(col).empty());
    // Cash trading is offered even when the service has no settings object.
    col.SetOTChoices(FALSE, nullptr);
    EXPECT_EQ(choices(col), (std::vector<std::pair<int, std::string>>{{0, text(37153)}}));
    col.SetTTChoices();
    EXPECT_EQ(choices(col), (std::vector<std::pair<int, std::string>>{{0, text(37145)}, {2, text(37147)}, {1, text(37146)}}));
    for (const auto& [value, words] : choices(col))
        EXPECT_FALSE(words.empty()) << value;
    // Writes the normal set-up text back, without the margin kind added above.
    SetTimeout(10);
}

// 加入下單匣 in the right-click menu hands the order entered to the host as
// the basket's code, only once the host turns it on; the bar keeps its order
// and says it was added; without a symbol nothing goes and the entry says why.
TEST_F(Bar, TheBasketItemHandsTheOrderEnteredToTheHost) {
    g_requests.clear();
    ::SetWindowText(Field(IDC_VTBAR_SYMBOL), "2330");
    ::SetWindowText(Field(IDC_VTBAR_QTY), "2");
    ::SetWindowText(Field(IDC_VTBAR_PRICE), "581");
    EXPECT_FALSE(bar.SendFrameRequest(VT_CTX_BASKET_ORDER));
    EXPECT_TRUE(g_requests.empty()) << "off by default";

    bar.EnableBasketRequests(TRUE);
    std::vector<CString> items;
    // Opens the context menu and picks the item at the given position. items is refilled each
    // time, and the responder is removed straight away because it refers to local variables.
    auto pick = [&](int position) {
        win32ui::SetPopupMenuResponder([&items, position](HMENU menu) -> UINT {
            items.clear();
            for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
                char text[64] = {};
                ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
                if (*text) items.push_back(text);
            }
            return ::GetMenuItemID(menu, position);
        });
        bar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar.GetSafeHwnd()), MAKELPARAM(10, 10));
        win32ui::SetPopupMenuResponder(nullptr);
    };
    pick(0);
    // The basket has a switch of its own: with the frame's requests still off, its item is the one
    // item in the menu.
    EXPECT_EQ(items, std::vector<CString>{CStrUtil::LoadResourceString(57825)}) << "the frame's requests stay off";
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0].code, VT_CTX_BASKET_ORDER);
    ASSERT_NE(g_requests[0].order, nullptr);
    // The order handed over is built from the fields in the same way as one to be sent, with the
    // account filled in and 2 lots turned into 2000 shares.
    EXPECT_EQ(g_requests[0].order->ID, CString("2330"));
    EXPECT_EQ(g_requests[0].order->Account, CString(kStockAccount));
    EXPECT_EQ(g_requests[0].order->DealType, VT_DEAL_STOCK);
    EXPECT_EQ(g_requests[0].order->Vol, 2000) << "two lots";
    EXPECT_EQ(g_requests[0].order->Price, P("581"));
    EXPECT_EQ(Text(IDC_VTBAR_STATUS), CStrUtil::LoadResourceString(57826));
    EXPECT_EQ(Text(IDC_VTBAR_SYMBOL), CString("2330")) << "nothing left the entry";

    // With the frame's requests as well, the basket comes first.
    bar.EnableFrameRequests(TRUE);
    pick(0);
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0], CStrUtil::LoadResourceString(57825));
    EXPECT_EQ(items[1], CStrUtil::LoadResourceString(57821));
    EXPECT_EQ(g_requests.size(), 2u);

    // A host with no basket answers 0: the entry says the order was not added.
    g_basketAnswer = 0;
    // The call fails because the host answered 0, yet the request did reach it, as the count of 3
    // below shows. This differs from the empty symbol further down, where the host is not asked at
    // all.
    EXPECT_FALSE(bar.SendFrameRequest(VT_CTX_BASKET_ORDER));
    // Set back at once, as the answer is global and the next basket test would otherwise be
    // refused.
    g_basketAnswer = 1;
    EXPECT_EQ(g_requests.size(), 3u);
    EXPECT_EQ(Text(IDC_VTBAR_STATUS), CStrUtil::LoadResourceString(57827));

    ::SetWindowText(Field(IDC_VTBAR_SYMBOL), "");
    EXPECT_FALSE(bar.SendFrameRequest(VT_CTX_BASKET_ORDER));
    EXPECT_EQ(g_requests.size(), 3u) << "no symbol, nothing sent";
    EXPECT_EQ(Text(IDC_VTBAR_STATUS), COrderUtil::OrderCheckErrorString(VT_CHECK_NO_SYMBOL));
    bar.EnableBasketRequests(FALSE);
    bar.EnableFrameRequests(FALSE);
    g_requests.clear();
}

TEST_F(Bar, MarketInfoAndTheBarsOwnSettings) {
    // A missing manager and an unknown service are both refused, and the call after them still
    // succeeds.
    EXPECT_FALSE(bar.SetupMarketInfo(nullptr, kService));
    EXPECT_FALSE(bar.SetupMarketInfo(mgr, "nosuch"));
    ASSERT_TRUE(bar.SetupMarketInfo(mgr, kService));
    EXPECT_EQ(bar.GetSupportTrade(), 1 | 2) << "the markets of the login's accounts";
    EXPECT_EQ(bar.GetOrder().Account, kStockAccount);

    // Futures, market price, IOC: stored in the bar's section of the layout.
    ASSERT_TRUE(bar.ChangeTrade(VT_DEAL_FUTURE));
    // Chooses an entry by its stored value. CB_SETCURSEL sends no selection message to the parent,
    // so the bar has to read the field itself when it is asked for its order or its settings.
    auto choose = [&](int id, int value) {
        HWND c = Field(id);
        for (int i = 0; i < static_cast<int>(::SendMessage(c, CB_GETCOUNT, 0, 0)); ++i)
            if (static_cast<int>(::SendMessage(c, CB_GETITEMDATA, i, 0)) == value)
                ::SendMessage(c, CB_SETCURSEL, i, 0);
    };
    choose(IDC_VTBAR_PRICETYPE, VT_PT_MARKET);
    choose(IDC_VTBAR_COND, VT_COND_IOC);
    // FALSE opens the node for writing. The same DoPropExchange writes or reads depending on this
    // flag, so saving and loading handle the same set of values.
    CXTPPropExchangeXMLNode layout(FALSE, nullptr, "TradeBar");
    bar.DoPropExchange(&layout);
    CString xml = layout.GetXML();
    EXPECT_NE(xml.Find(kFutAccount), -1) << xml.GetString();

    // A new bar takes them back.
    CTradeBar again;
    // The second bar starts on stocks, so the futures market, the account and the choices found
    // later can have come just from the loaded text.
    again.SetTrade(VT_DEAL_STOCK);
    ASSERT_TRUE(again.TradeBarCreate(CWnd::FromHandle(view)));
    ASSERT_TRUE(again.SetupMarketInfo(mgr, kService));
    CXTPPropExchangeXMLNode load(TRUE, nullptr, "TradeBar");
    ASSERT_TRUE(load.LoadFromString(xml));
    again.DoPropExchange(&load);
    EXPECT_EQ(again.GetTrade(), VT_DEAL_FUTURE);
    COrder o = again.GetOrder();
    EXPECT_EQ(o.Account, kFutAccount);
    EXPECT_EQ(o.PT, VT_PT_MARKET);
    EXPECT_EQ(o.Cond, VT_COND_IOC);
    again.DestroyWindow();

    // Settings naming an account the service does not have keep the first one.
    CXTPPropExchangeXMLNode foreign(TRUE, nullptr, "TradeBar");
    // The text asks for stocks with an account that the login does not have. The market is taken
    // over, while the unknown account is replaced by the service's own.
    ASSERT_TRUE(foreign.LoadFromString("<TradeBar Deal=\"0\" StockAccount=\"9999999\"/>"));
    bar.DoPropExchange(&foreign);
    EXPECT_EQ(bar.GetTrade(), VT_DEAL_STOCK);
    EXPECT_EQ(bar.GetOrder().Account, kStockAccount);
}

TEST_F(Bar, TheLayoutHandlerStretchesTheBarToItsWidth) {
    CRect before;
    ::GetWindowRect(Field(IDOK), &before);
    bar.SetLayoutHandler(new CTradeBarLayout, kService);
    CRect client;
    bar.GetClientRect(&client);
    // The width grows by 200 and the height stays, so the checks below are about the distribution
    // of the extra width.
    bar.SetWindowPos(nullptr, 0, 0, client.Width() + 200, client.Height(), SWP_NOMOVE | SWP_NOZORDER);
    win32ui::PumpPendingMessages();
    bar.GetClientRect(&client);
    auto rect = [&](int id) {
        CRect r;
        ::GetWindowRect(Field(id), &r);
        bar.ScreenToClient(&r);
        return r;
    };
    const CRect status = rect(IDC_VTBAR_STATUS), send = rect(IDOK), symbol = rect(IDC_VTBAR_SYMBOL),
                kind = rect(IDC_VTBAR_KIND);
    // The send button ends as far from the right edge as the status line starts from the left one,
    // so both margins are equal; it keeps its width and is moved, not stretched.
    EXPECT_EQ(send.right, client.right - status.left);
    EXPECT_EQ(status.right, send.right);
    EXPECT_EQ(send.Width(), before.Width());
    EXPECT_EQ(kind.right, send.right);
    EXPECT_LT(symbol.right, kind.left);
    EXPECT_GT(symbol.right + 150, kind.left);   // the symbol took the room
}

// The keyboard bar in a pane of its own; its orders go to a window it is
// told (not its parent).
class KBBar : public Bar {
protected:
    // Bar::SetUp runs first because its view is needed as the receiver of this bar's orders.
    void SetUp() override {
        Bar::SetUp();
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = "KBBarTestPane";
            RegisterClass(&wc);
            registered = true;
        }
        pane = CreateWindowEx(0, "KBBarTestPane", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 140, 160, nullptr, nullptr,
                              nullptr, nullptr);
        ASSERT_TRUE(pane);
        kb.SetTrade(VT_DEAL_STOCK);
        ASSERT_TRUE(kb.TradeBarCreate(CWnd::FromHandle(pane), 11074));
        ASSERT_TRUE(kb.Init());
        // The pane uses DefWindowProc and would ignore an order sent to it. Naming the view here
        // brings orders to ViewProc, which passes them to the deal manager.
        kb.SetNotifyWnd(view);
        kb.EnableDeal(kService, TRUE, 0);
        ::SetForegroundWindow(pane);
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        // The keyboard bar goes first, then its pane, and then the base class destroys the view
        // the bar was pointed at.
        kb.DestroyWindow();
        DestroyWindow(pane);
        Bar::TearDown();
    }
    HWND KField(int id) { return ::GetDlgItem(kb.GetSafeHwnd(), id); }
    void KType(int id, const char* text) {
        HWND f = KField(id);
        ::SetFocus(f);
        win32ui::PumpPendingMessages();
        for (const char* c = text; *c; ++c) {
            char one[2] = {*c, 0};
            UINT vk = *c == '.' ? VK_DECIMAL : static_cast<UINT>(std::toupper(static_cast<unsigned char>(*c)));
            ASSERT_TRUE(win32ui::SimulateKey(f, vk, true, 0, one));
            win32ui::SimulateKey(f, vk, false, 0, one);
        }
        win32ui::PumpPendingMessages();
    }
    // Unlike Key of the base class, this one sets the focus to the field first, so each key goes
    // to the named field wherever the focus was left.
    void KKey(int id, UINT vk) {
        HWND f = KField(id);
        ::SetFocus(f);
        ASSERT_TRUE(win32ui::SimulateKey(f, vk, true));
        win32ui::SimulateKey(f, vk, false);
        win32ui::PumpPendingMessages();
    }
    CString KText(int id) {
        char buf[256] = {};
        ::GetWindowText(KField(id), buf, sizeof buf);
        return buf;
    }
    HWND pane = nullptr;
    CKBTradeBar kb;
};

TEST_F(KBBar, AnOrderTypedWithTheKeysReachesTheBrokerOnce) {
    KType(IDC_VTBAR_SYMBOL, "2330");
    // F2 sets the side to sell and F1 back to buy, from whichever field has the focus.
    KKey(IDC_VTBAR_SYMBOL, VK_F2);
    EXPECT_EQ(kb.GetUiBS(), VT_BS_SELL);
    KType(IDC_VTBAR_QTY, "2");
    KType(IDC_VTBAR_PRICE, "583.00");
    // Up and Down step by the tick of the price's band (1.00 from 500 to 1,000).
    KKey(IDC_VTBAR_PRICE, VK_UP);
    // One step up from 583.00 is 584.00, and two steps down from there give 582.00, the price the
    // broker must have booked at the end.
    EXPECT_EQ(KText(IDC_VTBAR_PRICE), "584.00");
    KKey(IDC_VTBAR_PRICE, VK_DOWN);
    KKey(IDC_VTBAR_PRICE, VK_DOWN);
    EXPECT_EQ(KText(IDC_VTBAR_PRICE), "582.00");
    if (const char* dir = std::getenv("SORVIK_TRADEBAR_PICTURE"))
        win32ui::RenderWindowToPng(kb.GetSafeHwnd(), (std::string(dir) + "/kbtradebar.png").c_str());
    const size_t before = StockBooks().size();
    g_got.clear();
    KKey(IDC_VTBAR_PRICE, VK_RETURN);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return !g_got.empty(); }, 20000));
    const VTOrderResult& r = g_got.front().order;
    ASSERT_EQ(r.code, 0) << r.message.GetString();
    ASSERT_EQ(StockBooks().size(), before + 1);
    EXPECT_EQ(StockBook(r.order.OrderNo).price, 582 * sim::kPriceScale);
    EXPECT_EQ(StockBook(r.order.OrderNo).qOriginal, 2000);
    EXPECT_EQ(StockBook(r.order.OrderNo).side, "S");
    KKey(IDC_VTBAR_PRICE, VK_F1);
    EXPECT_EQ(kb.GetUiBS(), VT_BS_BUY);
}

// The price options of an order handed to an order entry: a price with the
// market's decimals is kept, a floating one with more goes to the tick on
// the customer's side, a market
// order has none, and a service not connected is marked; the bar shows the
// price so and says when it cannot send yet.
TEST_F(KBBar, ThePriceOptionsPutAQuotesPriceOnTheTick) {
    struct Case {
        char side;
        int pt;
        const char* price;
        int state;
        int options;
        const char* shown;
    };
    // Two decimals are kept even off the step, as 583.5 shows. With more, a buy goes down and a
    // sell up: 583.404 becomes 583.00 or 584.00. Below 50 the step is 0.05, so 49.981 becomes
    // 49.95 for a buy; without a side the nearer step wins, and 50.00 is 0.019 away against 0.031.
    const Case cases[] = {
        {VT_BS_BUY, VT_PT_LIMIT, "583", VT_CONN_READY, VT_PRICEOPT_KEEP, "583.00"},
        {VT_BS_BUY, VT_PT_LIMIT, "583.5", VT_CONN_READY, VT_PRICEOPT_KEEP, "583.50"},   // the check judges it
        {VT_BS_BUY, VT_PT_LIMIT, "583.404", VT_CONN_READY, VT_PRICEOPT_ROUND, "583.00"},
        {VT_BS_SELL, VT_PT_LIMIT, "583.404", VT_CONN_READY, VT_PRICEOPT_ROUND, "584.00"},
        {VT_BS_BUY, VT_PT_LIMIT, "49.981", VT_CONN_READY, VT_PRICEOPT_ROUND, "49.95"},
        {VT_BS_NONE, VT_PT_LIMIT, "49.981", VT_CONN_READY, VT_PRICEOPT_ROUND, "50.00"},
        {VT_BS_BUY, VT_PT_MARKET, "583", VT_CONN_READY, VT_PRICEOPT_NONE, ""},
        {VT_BS_BUY, VT_PT_LIMIT, "583", VT_CONN_NONE, VT_PRICEOPT_KEEP | VT_PRICEOPT_OFFLINE, "583.00"},
    };
    for (const Case& c : cases) {
        COrder o;
        o.DealType = VT_DEAL_STOCK;
        o.ID = "2330";
        o.BS = c.side;
        o.PT = c.pt;
        ASSERT_TRUE(VTPrice::FromText(c.price, &o.Price));
        int options = -1;
        // The options come from the order and the connection state passed in, so the offline case
        // needs no logout. They are then handed to the bar, which applies them when it shows the
        // price.
        ASSERT_TRUE(CTradeUtility::GetPriceRuleOpt(o, c.state, &options));
        EXPECT_EQ(options, c.options) << c.price << " " << c.side;
        ASSERT_TRUE(kb.Order2Ui(&o, 1, options));
        if (c.pt == VT_PT_LIMIT)
            EXPECT_EQ(KText(IDC_VTBAR_PRICE), c.shown) << c.price << " " << c.side;
        CString missing;
        missing.LoadString(57801);
        // Compares two truth values: the bar must show the not-connected text exactly when the
        // offline option is set, and must not keep it from an earlier case.
        EXPECT_EQ(KText(IDC_VTBAR_STATUS) == missing, (c.options & VT_PRICEOPT_OFFLINE) != 0) << c.price;
    }
    // Without a place to put the options the call fails.
    EXPECT_FALSE(CTradeUtility::GetPriceRuleOpt(COrder(), VT_CONN_READY, nullptr));
}

TEST_F(KBBar, TheColumnFitsItsPaneAndTakesSingleLegOrders) {
    ASSERT_NE(dynamic_cast<CKBTradeBarLayout*>(kb.GetLayoutHandler()), nullptr);
    CRect client;
    kb.GetClientRect(&client);
    // The bar takes the smallest size its layout allows, in width as well as in height, since the
    // pane is a narrow column.
    const SIZE least = kb.GetLayoutHandler()->GetMinSize(&kb);
    EXPECT_EQ(client.Width(), least.cx);
    EXPECT_EQ(client.Height(), least.cy);
    // Every shown field lies inside the bar; the single-line fields do not overlap.
    std::vector<CRect> lines;
    for (int id : {static_cast<int>(IDC_VTBAR_BUY), static_cast<int>(IDC_VTBAR_SELL), static_cast<int>(IDC_VTBAR_SYMBOL), static_cast<int>(IDC_VTBAR_QTY), static_cast<int>(IDC_VTBAR_PRICE), static_cast<int>(IDOK),
                   static_cast<int>(IDC_VTBAR_STATUS)}) {
        CRect r;
        ::GetWindowRect(KField(id), &r);
        kb.ScreenToClient(&r);
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom) << id;
        // Each new field is compared with those already accepted, so every pair in the list is
        // checked once.
        for (const CRect& other : lines) {
            CRect both;
            EXPECT_FALSE(both.IntersectRect(&r, &other)) << id;
        }
        lines.push_back(r);
    }
    EXPECT_FALSE(::IsWindowVisible(KField(IDC_VTBAR_SYMBOL_LABEL)));
    struct Case {
        int deal;
        int support;
        BOOL taken;
    };
    // Support bit 1 admits stocks and emerging stocks, bit 2 futures and options. Combinations and
    // overseas orders are refused even with both bits set, as the column has room for one leg
    // only.
    for (const Case& c : {Case{VT_DEAL_STOCK, 3, TRUE}, Case{VT_DEAL_EMERGING, 1, TRUE}, Case{VT_DEAL_FUTURE, 3, TRUE},
                          Case{VT_DEAL_OPTION, 2, TRUE}, Case{VT_DEAL_OPTION, 1, FALSE}, Case{VT_DEAL_STOCK, 2, FALSE},
                          Case{VT_DEAL_OPTION_COMBO, 3, FALSE}, Case{VT_DEAL_FUTURE_COMBO, 3, FALSE},
                          Case{VT_DEAL_OVERSEAS, 3, FALSE}}) {
        kb.SetSupportTrade(c.support);
        EXPECT_EQ(kb.IsSupportedTradeDealType(c.deal), c.taken) << c.deal << " " << c.support;
    }
    // The last case left the mask at 3 already; it is set here so that the refusal of the
    // combination below does not depend on the table.
    kb.SetSupportTrade(3);
    COrder combo = OptionOrder();
    combo.DealType = VT_DEAL_OPTION_COMBO;
    EXPECT_FALSE(kb.Order2Ui(&combo, 1, 0));
    COrder o = OptionOrder();
    ASSERT_TRUE(kb.ChangeTrade(VT_DEAL_OPTION));
    ASSERT_TRUE(kb.Order2Ui(&o, 1, 0));
    EXPECT_EQ(KText(IDC_VTBAR_SYMBOL), "TXO16000E6");
    EXPECT_EQ(kb.GetUiBS(), VT_BS_BUY);
    // A bar for futures and options alone starts on futures.
    CKBTradeBar fut;
    // Set before the bar is created, so that Init finds a mask without stocks and has to choose
    // futures as the market to start with.
    fut.SetSupportTrade(2);
    ASSERT_TRUE(fut.TradeBarCreate(CWnd::FromHandle(pane)));
    ASSERT_TRUE(fut.Init());
    EXPECT_EQ(fut.GetTrade(), VT_DEAL_FUTURE);
    fut.DestroyWindow();
}

} // namespace
