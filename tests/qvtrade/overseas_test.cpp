// Overseas orders through the deal manager against the simulated broker:
// placed, reduced, repriced and cancelled on the overseas service of the real
// libtshld.so; bad ones refused before they leave.
#include "qvtrade/dealmgr.h"
#include "qvtrade/gtcsetting.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/ordermodify.h"
#include "qvtrade/tradebar.h"

#include "overseas/overseas_books.h"
#include "kit/xtppropexchange.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "simbroker/broker.h"
#include "test_home.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "win32/winuser.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* kService = "tshld";
const char* kLogin = "H123456780";
const char* kPassword = "hk-Pw-2468";
const char* kHKAccount = "HK00031";

// Answers land here in arrival order. The vector is shared by the whole run, so a test must clear
// it before sending; otherwise an answer from an earlier order would satisfy the next wait at
// once.
std::vector<VTOrderResult> g_got;

// Window procedure of the test windows. The message carries only a pointer to the result, so the
// result is copied into g_got and can still be read after the handler has returned.
LRESULT CALLBACK OwnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_VT_ORDER_RESULT) {
        g_got.push_back(*reinterpret_cast<const VTOrderResult*>(lp));
        return 0;
    }
    // A login answer is turned into an order result with sendId -1, so the fixture can wait for a
    // login on the same vector as for orders.
    if (msg == WM_VT_LOGIN_RESULT) {
        VTOrderResult r;
        r.code = reinterpret_cast<const VTLoginResult*>(lp)->code;
        r.sendId = -1;
        g_got.push_back(r);
        return 0;
    }
    // No test sends this message itself. An order that arrives with wp -1 is copied, because the
    // list wants a non-const pointer, and is sent with h as the window for the answers, so those
    // reach g_got too. The reply is nonzero only if SendOrder succeeded and at least one order
    // left.
    if (msg == WM_VT_TRADE_CONTEXT && static_cast<int>(wp) == -1) {
        COrder copy = *reinterpret_cast<const COrder*>(lp);
        COrderArray list;
        list.Add(&copy);
        int sent = 0;
        return DealMgr()->SendOrder(list, AUTH_NEW, &sent, h, nullptr, FALSE) && sent;
    }
    return DefWindowProc(h, msg, wp, lp);
}

class OverseasEnv : public ::testing::Environment {
public:
    // One setup for the whole run. The broker has to be running with its user, account and balance
    // before any test logs in, and the service must be registered and both libraries initialised
    // before the deal manager is created.
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        home = std::make_unique<sorvik::test::TempHome>();
        broker = std::make_unique<sim::SimBroker>();
        std::string error;
        ASSERT_TRUE(broker->Start(&error)) << error;
        sim::BrokerStore& s = broker->Store();
        ASSERT_TRUE(s.AddUser(kLogin, kPassword, "何海外"));
        ASSERT_TRUE(s.AddAccount({kHKAccount, kLogin, "HK", "何海外"}));
        ASSERT_TRUE(sim::overseas::OverseasBooks(s).SetBalance(kHKAccount, "HKD", 100000000));
        // Zeroed first, so the fields that are not filled in below hold zero.
        QVS_TSINFO ts{};
        std::strcpy(ts.ID, kService);
        std::strcpy(ts.Name, "豪利達證券");
        ASSERT_TRUE(QVSAddTS(&ts));
        ASSERT_TRUE(VTInit(nullptr, "", TSHLD_LIBRARY_DIR, nullptr));
        ASSERT_TRUE(VTPInit(nullptr, "", 1));
        WNDCLASS wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "OverseasTestOwner";
        // Registered once per process; the fixture's hidden owner and the bar tests' visible
        // parents are all windows of this class and so share OwnerProc.
        RegisterClass(&wc);
        ASSERT_NE(CDealMgr::Create(), nullptr);
    }
    // Undone in the reverse order of SetUp: the manager goes first, then the library, and the
    // broker stops only when neither is left to use it.
    void TearDown() override {
        CDealMgr::Destroy();
        VTPFini();
        broker->Stop();
        broker.reset();
        home.reset();
    }
    std::unique_ptr<sorvik::test::TempHome> home;
    std::unique_ptr<sim::SimBroker> broker;
};

// Runs during static initialisation, so the environment is registered before the tests start.
// GoogleTest owns the object and deletes it; the pointer is kept only so that tests can reach the
// broker.
OverseasEnv* g_env = static_cast<OverseasEnv*>(::testing::AddGlobalTestEnvironment(new OverseasEnv));

// Turns text into a price. It uses EXPECT because an ASSERT cannot stand in a function that
// returns a value; a text that does not parse is reported and the caller still gets a price
// object.
VTPrice P(const char* text) {
    VTPrice p;
    EXPECT_TRUE(VTPrice::FromText(text, &p)) << text;
    return p;
}

// Gives each test a fresh owner window and an empty g_got, while the login, the broker and its
// books carry over from one test to the next. Tests therefore look for their own order numbers and
// compare request counts, and do not assume an empty broker.
class Overseas : public ::testing::Test {
protected:
    void SetUp() override {
        // Answers each message box with OK and keeps its text. Refusal tests count these texts,
        // and the tests of accepted orders check that there are none.
        boxes_.Install(win32ui::SetMessageBoxResponder, [this](const win32ui::MessageBoxEvent& e) {
            boxTexts_.push_back(e.text);
            return IDOK;
        });
        owner = CreateWindowEx(0, "OverseasTestOwner", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(owner);
        mgr = DealMgr();
        ITSConfig* config = mgr->GetConfigObject(kService);
        ASSERT_NE(config, nullptr);
        ASSERT_EQ(config->SetInitData(g_env->broker->SetupXml(1, 10).c_str()), 1);
        // The mask must include 16, the bit the tests below read as support for overseas trading.
        config->SetProductMask(1 | 2 | 4 | 8 | 16);
        // Only the first test to get here logs in; later ones find the session ready, since
        // TearDown leaves it open.
        if (mgr->TradeConnState(kService) != VT_CONN_READY) {
            g_got.clear();
            ASSERT_TRUE(mgr->Login(kService, kLogin, kPassword, owner));
            ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return !g_got.empty(); }, 20000));
            ASSERT_EQ(g_got.front().code, 0);
        }
        // Drops the login answer, which would otherwise be read as the answer to the test's first
        // order.
        g_got.clear();
    }
    void TearDown() override { DestroyWindow(owner); }

    // Sends one order and waits for its answer. g_got is emptied before the send, so the first
    // entry belongs to this order. If nothing arrives in time the wait is reported as a failure
    // and an empty result is returned instead of reading front() of an empty vector.
    VTOrderResult Send(COrder& o, int option) {
        COrderArray list;
        list.Add(&o);
        g_got.clear();
        int sent = -1;
        EXPECT_NE(mgr->SendOrder(list, option, &sent, owner, nullptr, FALSE), 0);
        EXPECT_TRUE(win32ui::PumpMessagesUntil([] { return !g_got.empty(); }, 20000));
        return g_got.empty() ? VTOrderResult{} : g_got.front();
    }
    // A valid order for a test to spoil or vary in one respect. The default price fits the 0.2
    // step: 378.2 / 0.2 = 1891 exactly.
    COrder HKOrder(const char* price = "378.2", std::int64_t shares = 300) {
        COrder o;
        o.TSID = kService;
        o.Account = kHKAccount;
        o.DealType = VT_DEAL_OVERSEAS;
        o.Exchange = "HK";
        o.ID = "0700";
        o.BS = VT_BS_BUY;
        o.Vol = shares;
        o.Price = P(price);
        return o;
    }
    // Looks up an order in the broker's own books, independently of what the client was told. The
    // result is a copy taken at that moment, so it must be fetched again after each change; an
    // unknown number gives a default-constructed order.
    sim::overseas::Order Book(const CString& orderNo) {
        for (const auto& o : sim::overseas::OverseasBooks(g_env->broker->Store()).Orders(kHKAccount, "", ""))
            if (o.orderNo == orderNo.str())
                return o;
        return {};
    }

    HWND owner = nullptr;
    CDealMgr* mgr = nullptr;
    std::vector<std::string> boxTexts_;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes_;
};

TEST_F(Overseas, AnOrderPlacedReducedRepricedAndCancelled) {
    // Only the overseas bit is tested here; other bits may be set as well.
    EXPECT_EQ(mgr->GetAccountSupportTrade(kService) & 16, 16);
    COrder o = HKOrder();
    VTOrderResult placed = Send(o, AUTH_NEW);
    ASSERT_EQ(placed.code, 0) << placed.message.GetString();
    ASSERT_FALSE(placed.order.OrderNo.IsEmpty()) << "the order number comes back";
    ASSERT_FALSE(placed.order.OID.IsEmpty());
    sim::overseas::Order booked = Book(placed.order.OrderNo);
    EXPECT_EQ(booked.stockId, "0700");
    EXPECT_EQ(booked.quantity, 300);
    EXPECT_EQ(booked.cid, o.CID.str());

    // The change dialog keeps 100 shares; the broker takes the rest off.
    COrder working = placed.order;
    // NewVol is the quantity to keep, not the quantity to take off: 100 out of 300 removes 200,
    // which is why the book must show 100 remaining.
    working.NewVol = 100;
    VTOrderResult cut = Send(working, AUTH_CHANGE_VOL);
    ASSERT_EQ(cut.code, 0) << cut.message.GetString();
    EXPECT_EQ(Book(placed.order.OrderNo).Remaining(), 100);

    // This starts from the answer to the placing, which was copied before the reduction, so the
    // later state is filled in by hand: 300 ordered less 200 cancelled leaves the 100 shares still
    // working.
    COrder reprice = placed.order;
    reprice.Vol = 300;
    reprice.CancelVol = 200;
    reprice.Price = P("377.8");
    VTOrderResult repriced = Send(reprice, AUTH_CHANGE_PRICE);
    ASSERT_EQ(repriced.code, 0) << repriced.message.GetString();

    // Copied from the repriced order, so the cancel carries the reduced quantity and the new
    // price. The book is still looked up under the first order number, which has to survive all
    // three changes.
    COrder cancel = reprice;
    VTOrderResult cancelled = Send(cancel, AUTH_CANCEL);
    ASSERT_EQ(cancelled.code, 0) << cancelled.message.GetString();
    EXPECT_EQ(Book(placed.order.OrderNo).Remaining(), 0);
    EXPECT_TRUE(boxTexts_.empty());
}

// Several overseas orders of one account leave as one multi-order; each
// gets its own answer with its order number, an item the broker refuses its
// own words.
TEST_F(Overseas, SeveralOrdersLeaveAsOneMultiOrder) {
    // The list below holds addresses of these elements, so the vector must not grow or shrink
    // until the answers have been compared.
    std::vector<COrder> orders = {HKOrder("378.2", 100), HKOrder("378.0", 200), HKOrder("377.8", 300)};
    orders[1].ID = "ZZZZ9";   // not traded by the broker
    COrderArray list;
    for (COrder& o : orders)
        list.Add(&o);
    // Taken just before the send, so the check for requests + 1 shows that three orders cost one
    // request.
    const size_t requests = g_env->broker->RequestCount();
    g_got.clear();
    int sent = -1;
    ASSERT_NE(mgr->SendOrder(list, AUTH_NEW, &sent, owner, nullptr, FALSE), 0);
    EXPECT_EQ(sent, 3);
    // Waiting for a non-empty vector would not do here: three answers are due and all three are
    // read below.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_got.size() >= 3; }, 20000));
    EXPECT_EQ(g_env->broker->RequestCount(), requests + 1);
    // p0 carries the number of items in the multi-order, as text; the multi-cancel below uses it
    // the same way.
    EXPECT_EQ(g_env->broker->LastParams("eHKMultiOrder.aspx")["p0"], "3");
    std::vector<COrder> placed;
    for (size_t i = 0; i < 3; ++i) {
        const VTOrderResult& r = g_got[i];
        // Answers are expected in the order the items were listed, and the CID ties each one to
        // the order it was sent for.
        EXPECT_EQ(r.order.CID, orders[i].CID);
        // The refused item fails alone. It is skipped here, so placed ends up with two orders,
        // those for 100 and 300 shares.
        if (i == 1) {
            EXPECT_NE(r.code, 0);
            EXPECT_FALSE(r.message.IsEmpty());
            continue;
        }
        ASSERT_EQ(r.code, 0) << r.message.GetString();
        ASSERT_FALSE(r.order.OrderNo.IsEmpty());
        EXPECT_FALSE(r.order.OID.IsEmpty());
        sim::overseas::Order booked = Book(r.order.OrderNo);
        EXPECT_EQ(booked.quantity, orders[i].Vol);
        EXPECT_EQ(booked.cid, orders[i].CID.str());
        placed.push_back(r.order);
    }
    // Both working orders cancelled in one request.
    COrderArray cancels;
    // Addresses are taken only now that placed is complete; a later push_back could move the
    // elements and leave the list with dangling pointers.
    for (COrder& o : placed)
        cancels.Add(&o);
    g_got.clear();
    ASSERT_NE(mgr->SendOrder(cancels, AUTH_CANCEL, &sent, owner, nullptr, FALSE), 0);
    EXPECT_EQ(sent, 2);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_got.size() >= 2; }, 20000));
    EXPECT_EQ(g_env->broker->LastParams("eHKMultiCancelOrder.aspx")["p0"], "2");
    // The same index is used for g_got and placed, so this also checks that cancel answers come
    // back in list order.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(g_got[i].code, 0) << g_got[i].message.GetString();
        EXPECT_EQ(g_got[i].order.OrderNo, placed[i].OrderNo) << "a cancel keeps the order's number";
        EXPECT_EQ(Book(placed[i].OrderNo).Remaining(), 0);
    }
    EXPECT_TRUE(boxTexts_.empty());
}

// A day `days` from today, yyyymmdd.
long DayFromToday(int days) {
    std::time_t t = std::time(nullptr) + static_cast<std::time_t>(days) * 86400;
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_year counts from 1900 and tm_mon from 0. For 5 January 2027 they are 127 and 0, giving
    // 20270000 + 100 + 5 = 20270105.
    return (tm.tm_year + 1900) * 10000L + (tm.tm_mon + 1) * 100L + tm.tm_mday;
}

// A pre-order waits at the broker for the open and is taken back through the
// pre-order page; a good-till order carries its last day to the broker.
TEST_F(Overseas, PreOrdersAndGoodTillDates) {
    COrder pre = HKOrder("378.2", 100);
    pre.OT = VT_OT_PREORDER;
    VTOrderResult placed = Send(pre, AUTH_NEW);
    ASSERT_EQ(placed.code, 0) << placed.message.GetString();
    sim::overseas::Order booked = Book(placed.order.OrderNo);
    EXPECT_TRUE(booked.IsPreOrder());
    EXPECT_EQ(booked.state, sim::overseas::kStateWaiting);
    // A pre-order has no last day, so the broker must not have been given one.
    EXPECT_EQ(booked.gtcDate, "");
    // The order from the answer is sent back, not the one the test built, because only the answer
    // has the order number that the cancel page receives in p4.
    VTOrderResult back = Send(placed.order, AUTH_CANCEL);
    ASSERT_EQ(back.code, 0) << back.message.GetString();
    EXPECT_EQ(g_env->broker->LastParams("eHKCancelPreDelete.aspx")["p4"], placed.order.OrderNo.str());
    EXPECT_EQ(Book(placed.order.OrderNo).Remaining(), 0);

    const long until = DayFromToday(30);
    COrder gtc = HKOrder("378.0", 200);
    gtc.TT = VT_TT_GTC;
    // The last day travels as a yyyymmdd number and the broker stores the same digits as text,
    // hence the to_string in the comparison.
    gtc.GTCParam2 = until;
    VTOrderResult good = Send(gtc, AUTH_NEW);
    ASSERT_EQ(good.code, 0) << good.message.GetString();
    EXPECT_EQ(Book(good.order.OrderNo).gtcDate, std::to_string(until));
    EXPECT_FALSE(Book(good.order.OrderNo).IsPreOrder());

    // Good-till dates that are no day, or a day already gone, never leave.
    const size_t requests = g_env->broker->RequestCount();
    // In turn: month 13 with day 32, 29 February in a year that is no leap year, a real day that
    // is three days gone, zero, and the constant for no date.
    for (long bad : {20261332L, 20250229L, DayFromToday(-3), 0L, static_cast<long>(VT_GTC_NO_DATE)}) {
        SCOPED_TRACE(bad);
        // Price and quantity are valid, so only the date can be the reason for the refusal, and
        // exactly one box must name it.
        COrder o = HKOrder("378.0", 100);
        o.TT = VT_TT_GTC;
        o.GTCParam2 = bad;
        COrderArray list;
        list.Add(&o);
        int sent = -1;
        boxTexts_.clear();
        EXPECT_EQ(mgr->SendOrder(list, AUTH_NEW, &sent, owner, nullptr, FALSE), 0);
        ASSERT_EQ(boxTexts_.size(), 1u);
        EXPECT_NE(boxTexts_[0].find("有效日期錯誤"), std::string::npos) << boxTexts_[0];
    }
    EXPECT_EQ(g_env->broker->RequestCount(), requests);
}

// One overseas query through the proxy: the list of its answer (null when
// the answer failed); `account` set names the account the query is for.
template <class MakeRequest, class MakeList>
ITSResultList* HKQuery(ITSObject* obj, HWND owner, MakeRequest request, MakeList list, const char* account = nullptr) {
    ITSRequest* req = nullptr;
    EXPECT_TRUE(request(obj, &req));
    if (!req)
        return nullptr;
    // The holding query is asked for one account, so its details are built and attached before
    // Call; the order and fill queries pass no account.
    if (account) {
        VTP_ACCOUNT_INFO info{};
        EXPECT_TRUE(DealMgr()->BuildRequestAccInfo(obj, &info, account, "", '5', -1));
        EXPECT_GE(req->SetAccountInfo(&info), 0);
    }
    VTP_NOTIFYPARAM np{owner, WM_APP + 39, 7};
    EXPECT_EQ(req->Call(&np), 0);
    // Completion is detected by polling IsPending while messages are pumped, not by catching the
    // notification named in np.
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return !req->IsPending(); }, 20000));
    ITSResult* result = nullptr;
    ITSResultList* out = nullptr;
    if (req->GetResult(&result) && result) {
        EXPECT_EQ(result->GetResultCode(), 0) << result->GetDescription();
        // Whatever the callable may have written to out is discarded when it reports failure, so
        // the caller sees either a usable list or null.
        if (!list(result, &out))
            out = nullptr;
        // The result and the request are released before the list is handed back, so the list has
        // to stay usable without them.
        result->Release();
    }
    req->Release();
    return out;
}

// The day's overseas orders, fills and positions as the broker answers them,
// read back into order records.
TEST_F(Overseas, TheDaysOrdersFillsAndPositionsAreReadBack) {
    COrder first = HKOrder("378.2", 300);
    VTOrderResult plain = Send(first, AUTH_NEW);
    ASSERT_EQ(plain.code, 0) << plain.message.GetString();
    // The fill is written straight into the broker's books: 100 of the 300 shares, so the order
    // should read back as Vol 300 with MatchVol 100.
    ASSERT_TRUE(sim::overseas::OverseasBooks(g_env->broker->Store())
                    .AddFill(plain.order.OrderNo.str(), 100, "378.2")
                    .ok());
    const long until = DayFromToday(20);
    COrder gtc = HKOrder("377.8", 200);
    gtc.TT = VT_TT_GTC;
    gtc.GTCParam2 = until;
    VTOrderResult good = Send(gtc, AUTH_NEW);
    ASSERT_EQ(good.code, 0) << good.message.GetString();
    // The good-till order is cancelled whole, so that the query has to show a CancelVol of 200 out
    // of 200.
    COrder cancel = good.order;
    VTOrderResult gone = Send(cancel, AUTH_CANCEL);
    ASSERT_EQ(gone.code, 0) << gone.message.GetString();

    ITSObject* obj = mgr->GetTSObject(kService);
    ASSERT_NE(obj, nullptr);
    VTP_QUERY_INFO info{0, 99, 1};
    ITSResultList* orders = HKQuery(
        obj, owner, [&](ITSObject* o, ITSRequest** r) { return VTPRequest_HKQueryMergeOrder(o, r, &info); },
        [](ITSResult* r, ITSResultList** l) { return VTPResult_HKQueryMergeOrder(r, l); });
    ASSERT_NE(orders, nullptr);
    const COrder* seenPlain = nullptr;
    const COrder* seenGtc = nullptr;
    // Sized in full beforehand, because seenPlain and seenGtc point into it and a reallocation
    // would invalidate them.
    std::vector<COrder> read(static_cast<size_t>(orders->GetCount()));
    for (int i = 0; i < orders->GetCount(); ++i) {
        COrder& o = read[static_cast<size_t>(i)];
        ASSERT_TRUE(o.ImportHKQueryResData(orders->GetRecord(i)));
        // Each wrong reader is tried on a temporary, so the record just read into o stays
        // untouched.
        EXPECT_FALSE(COrder().ImportHKMatchResData(orders->GetRecord(i))) << "an order is no fill";
        EXPECT_FALSE(COrder().ImportQueryResData(orders->GetRecord(i))) << "nor a stock order";
        // The list may also hold orders of other tests, as the broker lives for the whole run, so
        // the two wanted ones are picked by number.
        if (o.OrderNo == plain.order.OrderNo)
            seenPlain = &o;
        if (o.OrderNo == good.order.OrderNo)
            seenGtc = &o;
    }
    orders->Release();
    // Both pointers are dereferenced below, so the test must stop here if either order was not
    // listed.
    ASSERT_TRUE(seenPlain && seenGtc);
    EXPECT_EQ(seenPlain->Account, CString(kHKAccount));
    EXPECT_EQ(seenPlain->DealType, VT_DEAL_OVERSEAS);
    EXPECT_EQ(seenPlain->Exchange, CString("HK"));
    EXPECT_EQ(seenPlain->ID, CString("0700"));
    EXPECT_EQ(seenPlain->BS, VT_BS_BUY);
    EXPECT_EQ(seenPlain->PT, VT_PT_LIMIT);
    EXPECT_EQ(seenPlain->Price, P("378.2"));
    EXPECT_EQ(seenPlain->Vol, 300);
    EXPECT_EQ(seenPlain->MatchVol, 100);
    EXPECT_EQ(seenPlain->CancelVol, 0);
    EXPECT_EQ(seenPlain->OID, plain.order.OID);
    EXPECT_GT(seenPlain->OrderTime, 0);
    EXPECT_NE(seenPlain->TT, VT_TT_GTC);
    EXPECT_EQ(seenGtc->TT, VT_TT_GTC);
    EXPECT_EQ(seenGtc->GTCParam2, until);
    EXPECT_EQ(seenGtc->Vol, 200);
    EXPECT_EQ(seenGtc->CancelVol, 200) << "the cancelled order shows what was taken off";
    EXPECT_FALSE(seenGtc->StatusText.IsEmpty());

    ITSResultList* fills = HKQuery(
        obj, owner, [&](ITSObject* o, ITSRequest** r) { return VTPRequest_HKQueryMatch(o, r, &info); },
        [](ITSResult* r, ITSResultList** l) { return VTPResult_HKQueryMatch(r, l); });
    ASSERT_NE(fills, nullptr);
    // Only this test adds a fill to the books, hence exactly one.
    ASSERT_EQ(fills->GetCount(), 1);
    COrder fill;
    ASSERT_TRUE(fill.ImportHKMatchResData(fills->GetRecord(0)));
    EXPECT_FALSE(COrder().ImportHKQueryResData(fills->GetRecord(0))) << "a fill is no order";
    fills->Release();
    EXPECT_EQ(fill.OrderNo, plain.order.OrderNo);
    // In a fill record Vol is the size of the fill, not of the order: 100 here, although the order
    // was for 300.
    EXPECT_EQ(fill.Vol, 100);
    EXPECT_EQ(fill.MatchVol, 100);
    EXPECT_EQ(fill.Price, P("378.2"));
    EXPECT_EQ(fill.Exchange, CString("HK"));
    EXPECT_EQ(fill.Account, CString(kHKAccount));
    EXPECT_GT(fill.TradeTime, 0);
    EXPECT_TRUE(fill.OrderFlags & VT_FLAG_FILL_REPORT);

    VTP_QUERY_INFO2 info2{0, 1};
    ITSResultList* held = HKQuery(
        obj, owner, [&](ITSObject* o, ITSRequest** r) { return VTPRequest_HKQueryHolding(o, r, &info2); },
        [](ITSResult* r, ITSResultList** l) { return VTPResult_HKQueryHolding(r, l); }, kHKAccount);
    ASSERT_NE(held, nullptr);
    // The expected figures come from the broker's books and not from constants, so the check holds
    // whatever other tests have left in the account.
    const auto positions = sim::overseas::OverseasBooks(g_env->broker->Store()).Positions(kHKAccount);
    ASSERT_EQ(held->GetCount(), static_cast<int>(positions.size()));
    bool found = false;
    for (int i = 0; i < held->GetCount(); ++i) {
        COrder h;
        ASSERT_TRUE(h.ImportHKHoldingRec(held->GetRecord(i)));
        EXPECT_FALSE(COrder().ImportHKQueryResData(held->GetRecord(i)));
        if (h.ID != "0700")
            continue;
        found = true;
        const auto& p = *std::find_if(positions.begin(), positions.end(),
                                      [](const auto& x) { return x.stockId == "0700"; });
        EXPECT_EQ(h.Exchange, CString("HK"));
        EXPECT_EQ(h.DealType, VT_DEAL_OVERSEAS);
        // The slots checked here are: 0 quantity held, 1 held less what is tied up in open sells,
        // 2 bought today, 3 on open sells, 4 sold today, and 7 the quantity at the start of the
        // day. Slot 7 is worked backwards: 100 held, all bought today and none sold, gives 100 -
        // 100 + 0 = 0.
        EXPECT_EQ(h.HoldingValue[0], p.quantity);
        EXPECT_EQ(h.HoldingValue[1], p.quantity - p.onOpenSells);
        EXPECT_EQ(h.HoldingValue[2], p.boughtToday);
        EXPECT_EQ(h.HoldingValue[3], p.onOpenSells);
        EXPECT_EQ(h.HoldingValue[4], p.soldToday);
        EXPECT_EQ(h.HoldingValue[7], p.quantity - p.boughtToday + p.soldToday);
        // At least the 100 shares filled above must be there.
        EXPECT_GE(h.HoldingValue[0], 100);
    }
    held->Release();
    EXPECT_TRUE(found);
    // A null record is refused with FALSE by all three overseas readers, so callers may pass on
    // what they got without a check of their own.
    EXPECT_FALSE(COrder().ImportHKHoldingRec(nullptr));
    EXPECT_FALSE(COrder().ImportHKMatchResData(nullptr));
    EXPECT_FALSE(COrder().ImportHKQueryResData(nullptr));
    // A failed answer gives no list.
    ITSResultList* none = nullptr;
    EXPECT_FALSE(VTPResult_HKQueryMatch(nullptr, &none));
    EXPECT_EQ(none, nullptr);
}

TEST_F(Overseas, BadOverseasOrdersAreRefusedBeforeTheyLeave) {
    size_t requests = g_env->broker->RequestCount();
    // 378.1 / 0.2 = 1890.5, so the price lies between two steps.
    COrder offTick = HKOrder("378.1");   // HK steps of 0.2 between 200 and 500
    COrder noQty = HKOrder("378.2", 0);
    COrder badMarket = HKOrder();
    badMarket.Exchange = "../x";
    // Each order has one fault and is valid otherwise, so each must raise exactly one box and
    // SendOrder must return 0.
    for (COrder* o : {&offTick, &noQty, &badMarket}) {
        COrderArray list;
        list.Add(o);
        int sent = -1;
        boxTexts_.clear();
        EXPECT_EQ(mgr->SendOrder(list, AUTH_NEW, &sent, owner, nullptr, FALSE), 0);
        EXPECT_EQ(boxTexts_.size(), 1u) << o->Price.Text() << " " << o->Vol << " " << o->Exchange.GetString();
    }
    EXPECT_EQ(g_env->broker->RequestCount(), requests);
    // A US price in cents has no HK steps.
    COrder us = HKOrder("190.25", 1);
    us.Exchange = "US";
    us.ID = "AAPL";
    EXPECT_EQ(CTradeUtility::CheckOrder(us, CTradeUtility::GetPriceRule(us)), VT_CHECK_OK);
    us.Price = P("190.255");
    EXPECT_EQ(CTradeUtility::CheckOrder(us, CTradeUtility::GetPriceRule(us)), VT_CHECK_BAD_DECIMALS);
}

TEST_F(Overseas, TheBarEntersAnOverseasOrder) {
    // The bar's parent is a window of the test class, so OwnerProc serves it as well and the
    // answers to the bar's orders reach g_got.
    HWND view = CreateWindowEx(0, "OverseasTestOwner", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 660, 120, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_TRUE(view);
    CTradeBar bar;
    ASSERT_TRUE(bar.SetupMarketInfo(mgr, kService));
    EXPECT_EQ(bar.GetSupportTrade(), 16) << "the login has only an overseas account";
    EXPECT_EQ(bar.GetTrade(), VT_DEAL_OVERSEAS);
    ASSERT_TRUE(bar.TradeBarCreate(CWnd::FromHandle(view)));
    // Without a stock account the bar must refuse the switch and stay on overseas trading.
    EXPECT_FALSE(bar.ChangeTrade(VT_DEAL_STOCK));
    HWND b = bar.GetSafeHwnd();
    ::CheckRadioButton(b, IDC_VTBAR_BUY, IDC_VTBAR_SELL, IDC_VTBAR_SELL);
    ::CheckRadioButton(b, IDC_VTBAR_BUY, IDC_VTBAR_SELL, IDC_VTBAR_BUY);
    ::SetDlgItemText(b, IDC_VTBAR_SYMBOL, "0388");
    ::SetDlgItemText(b, IDC_VTBAR_QTY, "100");
    ::SetDlgItemText(b, IDC_VTBAR_PRICE, "279.8");
    // Account and exchange were never typed in; the bar has to supply them from the login and its
    // own default market.
    COrder o = bar.GetOrder();
    EXPECT_EQ(o.Account, kHKAccount);
    EXPECT_EQ(o.Exchange, "HK");
    EXPECT_EQ(o.Vol, 100) << "shares";
    char unit[32] = {};
    ::GetDlgItemText(b, IDC_VTBAR_UNIT, unit, sizeof unit);
    EXPECT_STREQ(unit, "股");
    // A picture is written only when the environment variable names a directory; otherwise this
    // does nothing.
    if (const char* dir = std::getenv("SORVIK_TRADEBAR_PICTURE"))
        win32ui::RenderWindowToPng(view, (std::string(dir) + "/tradebar-overseas.png").c_str());
    g_got.clear();
    ::SendMessage(b, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return !g_got.empty(); }, 20000));
    ASSERT_EQ(g_got.front().code, 0) << g_got.front().message.GetString();
    // The answer gives only the number; stock, quantity and side are then read from the broker's
    // books, which shows what really got there.
    sim::overseas::Order booked = Book(g_got.front().order.OrderNo);
    EXPECT_EQ(booked.stockId, "0388");
    EXPECT_EQ(booked.quantity, 100);
    EXPECT_EQ(booked.side, "B");

    // Its settings keep the overseas account.
    CXTPPropExchangeXMLNode layout(FALSE, nullptr, "TradeBar");
    bar.DoPropExchange(&layout);
    EXPECT_NE(layout.GetXML().Find(kHKAccount), -1);
    // The bar goes before its parent: destroying the parent first would take the child window away
    // under the bar object.
    bar.DestroyWindow();
    DestroyWindow(view);
}

// An order that names its market only in its quote id (a quote cell's order
// of an open trade type: bare trade id, no exchange) loads into the bar on
// that market, and the broker gets the market.
TEST_F(Overseas, AnOrderWithoutExchangeLoadsOnTheMarketOfItsQuoteId) {
    HWND view = CreateWindowEx(0, "OverseasTestOwner", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 660, 120, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_TRUE(view);
    CTradeBar bar;
    ASSERT_TRUE(bar.SetupMarketInfo(mgr, kService));
    ASSERT_TRUE(bar.TradeBarCreate(CWnd::FromHandle(view)));
    // Exchange is deliberately left unset: the suffix of StockID is the only place that names the
    // market.
    COrder cell;
    cell.DealType = VT_DEAL_OVERSEAS;
    cell.ID = "AAPL";
    cell.StockID = "AAPL.US";
    cell.TT = VT_TT_NONE;
    cell.OT = -1;
    cell.BS = VT_BS_BUY;
    cell.Price = P("190");
    EXPECT_EQ(CTradeUtility::OverseasMarket(cell), "US");
    ASSERT_TRUE(bar.LoadOrder(&cell, 1, 0));
    ::SetDlgItemText(bar.GetSafeHwnd(), IDC_VTBAR_QTY, "10");
    const COrder shown = bar.GetOrder();
    // Loading must have filled in the exchange, since the order shown by the bar is the one that
    // gets sent.
    EXPECT_EQ(shown.Exchange, "US");
    EXPECT_EQ(shown.ID, "AAPL");
    EXPECT_EQ(shown.Vol, 10);
    g_got.clear();
    ::SendMessage(bar.GetSafeHwnd(), WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return !g_got.empty(); }, 20000));
    ASSERT_EQ(g_got.front().code, 0) << g_got.front().message.GetString();
    const sim::overseas::Order booked = Book(g_got.front().order.OrderNo);
    EXPECT_EQ(booked.stockId, "AAPL");
    // The broker's tt field holds the market, so this shows that US went out with the order and
    // not just onto the screen.
    EXPECT_EQ(booked.tt, "US");
    // ID stays AAPL throughout, so the answer can come only from StockID: 0005.HK gives HK, and an
    // empty one falls back to HK.
    COrder hk = cell;
    hk.StockID = "0005.HK";
    EXPECT_EQ(CTradeUtility::OverseasMarket(hk), "HK");
    hk.StockID.Empty();
    EXPECT_EQ(CTradeUtility::OverseasMarket(hk), "HK") << "no market named";
    bar.DestroyWindow();
    DestroyWindow(view);
}

// Needs neither a login nor a window, so it does without the fixture. Rules 0 to 2 have words and
// others give an empty text.
TEST(GoodTill, RulesAndDatesAreWorded) {
    const struct {
        int rule;
        const char* words;
    } rules[] = {{0, "當日有效"}, {1, "長效至指定日"}, {2, "長效至取消"}, {3, ""}, {-1, ""}};
    for (const auto& r : rules)
        EXPECT_EQ(CTradeFormatUtil::FormatGTCRule(r.rule), CString(r.words)) << r.rule;
    const struct {
        const char* text;
        long date;
    } dates[] = {{"2027/1/5", 20270105},  {" 2027-01-05 ", 20270105}, {"20270105", 20270105},
                 {"2028/2/29", 20280229}, {"2027/2/29", 0},           {"2027/13/1", 0},
                 {"2027/1", 0},           {"2027/1/5/3", 0},          {"2027/1/5x", 0},
                 {"abc", 0},              {"", 0},                    {"99999999", 0},
                 {"202701051", 0},        {"12027/1/5", 0}};
    for (const auto& d : dates)
        EXPECT_EQ(CGTCSettingDlg::ParseDate(d.text), d.date) << d.text;
}

// The good-till setting: what the customer picks and types goes into the
// order; a date that is no day, or one gone, keeps the dialog up; Cancel
// leaves the order as it was.
TEST_F(Overseas, TheGoodTillSettingTakesARuleADateAPriceAndAQuantity) {
    const long until = DayFromToday(14);
    CString untilText;
    // Splits the number into parts: 20270105 / 10000 = 2027, 20270105 / 100 % 100 = 1 and 20270105
    // % 100 = 5, written 2027/1/5 without leading zeros.
    untilText.Format("%ld/%ld/%ld", until / 10000, until / 100 % 100, until % 100);
    // Chooses a combo entry by its item data, so the order of the list does not matter.
    // CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand; without it the
    // dialog would not enable or disable the fields that depend on the choice.
    auto pick = [](HWND dlg, int id, int value) {
        HWND c = ::GetDlgItem(dlg, id);
        for (int i = 0; i < static_cast<int>(::SendMessage(c, CB_GETCOUNT, 0, 0)); ++i)
            if (static_cast<int>(::SendMessage(c, CB_GETITEMDATA, i, 0)) == value)
                ::SendMessage(c, CB_SETCURSEL, i, 0);
        ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(c));
    };
    // Filled from inside the responder and checked after the dialog has closed. The first entry is
    // the state for a day order, the second after the date rule is picked.
    std::vector<bool> dateEnabled;
    std::string summary;
    // The responder drives the open dialog and captures locals by reference, so it has to be
    // removed again before they go out of scope.
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        char buf[256] = {};
        ::GetDlgItemText(ev.hDlg, IDC_VTGTC_SUMMARY, buf, sizeof buf);
        summary = buf;
        dateEnabled.push_back(::IsWindowEnabled(::GetDlgItem(ev.hDlg, IDC_VTGTC_DATE)));
        pick(ev.hDlg, IDC_VTGTC_RULE, VT_GTC_RULE_DATE);
        dateEnabled.push_back(::IsWindowEnabled(::GetDlgItem(ev.hDlg, IDC_VTGTC_DATE)));
        ::SetDlgItemText(ev.hDlg, IDC_VTGTC_PRICE, "377.6");
        ::SetDlgItemText(ev.hDlg, IDC_VTGTC_QTY, "400");
        // OK is pressed once per date. 30 February and the day before yesterday each raise a box
        // and leave the dialog open; the third is valid and closes it. That is why two boxes are
        // expected, not three.
        for (CString date : {CString("2027/2/30"), CString(std::to_string(DayFromToday(-2)).c_str()), untilText}) {
            ::SetDlgItemText(ev.hDlg, IDC_VTGTC_DATE, date);
            win32ui::ClickDlgItem(ev.hDlg, IDOK);
        }
        if (const char* dir = std::getenv("SORVIK_TRADEBAR_PICTURE"))
            win32ui::RenderWindowToPng(ev.hDlg, (std::string(dir) + "/gtcsetting.png").c_str());
    });
    COrder o = HKOrder("378.2", 300);
    boxTexts_.clear();
    // Returns 1 when the setting was accepted and written into the order, 0 when it was not.
    EXPECT_EQ(CDealMgr::GTCSettingDlg(&o, nullptr), 1);
    win32ui::SetDialogResponder(nullptr);
    EXPECT_NE(summary.find("0700 (HK)"), std::string::npos) << summary;
    EXPECT_EQ(dateEnabled, (std::vector<bool>{false, true})) << "the date only for an order good till a date";
    ASSERT_EQ(boxTexts_.size(), 2u);
    for (const std::string& t : boxTexts_)
        EXPECT_NE(t.find("有效日期錯誤"), std::string::npos) << t;
    EXPECT_EQ(o.TT, VT_TT_GTC);
    EXPECT_EQ(o.GTCRule, 1);
    EXPECT_EQ(o.GTCParam2, until);
    EXPECT_EQ(o.Price, P("377.6"));
    EXPECT_EQ(o.Vol, 400);

    // Back to a day order at the market; then a cancelled dialog changes nothing.
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        char date[32] = {};
        ::GetDlgItemText(ev.hDlg, IDC_VTGTC_DATE, date, sizeof date);
        EXPECT_EQ(CString(date), untilText) << "the order's date is shown";
        pick(ev.hDlg, IDC_VTGTC_RULE, VT_GTC_RULE_DAY);
        pick(ev.hDlg, IDC_VTGTC_PRICETYPE, VT_PT_MARKET);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(ev.hDlg, IDC_VTGTC_PRICE)));
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    EXPECT_EQ(CDealMgr::GTCSettingDlg(&o, nullptr), 1);
    EXPECT_NE(o.TT, VT_TT_GTC);
    // Back on the day rule the order no longer has a last day, which reads as 0.
    EXPECT_EQ(o.GoodTillDate(), 0);
    EXPECT_EQ(o.PT, VT_PT_MARKET);
    // A market order has no price, so the 377.6 set before must be gone and not just ignored.
    EXPECT_TRUE(o.Price.IsZero());
    // A copy, taken so that the quantity typed before Cancel can be shown not to have reached the
    // order.
    const COrder before = o;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        ::SetDlgItemText(ev.hDlg, IDC_VTGTC_QTY, "9");
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    EXPECT_EQ(CDealMgr::GTCSettingDlg(&o, nullptr), 0);
    win32ui::SetDialogResponder(nullptr);
    EXPECT_EQ(o.Vol, before.Vol);
    COrder stock;
    EXPECT_EQ(CDealMgr::GTCSettingDlg(&stock, nullptr), 0) << "only overseas orders are good till a date";
}

// The bar's good-till button: the setting goes with the orders the bar sends.
TEST_F(Overseas, TheBarSendsAnOrderGoodTillADate) {
    HWND view = CreateWindowEx(0, "OverseasTestOwner", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 660, 120, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_TRUE(view);
    CTradeBar bar;
    ASSERT_TRUE(bar.SetupMarketInfo(mgr, kService));
    ASSERT_TRUE(bar.TradeBarCreate(CWnd::FromHandle(view)));
    HWND b = bar.GetSafeHwnd();
    // For an overseas account the good-till button is offered and the conditional one is hidden.
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(b, IDC_VTBAR_GTC)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(b, IDC_VTBAR_COND)));
    ::SetDlgItemText(b, IDC_VTBAR_SYMBOL, "0700");
    ::SetDlgItemText(b, IDC_VTBAR_QTY, "100");
    ::SetDlgItemText(b, IDC_VTBAR_PRICE, "378.2");
    const long until = DayFromToday(9);
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        // Here the rule is chosen by position: entry 1 must be the one good till a date, which the
        // status text below confirms.
        HWND rule = ::GetDlgItem(ev.hDlg, IDC_VTGTC_RULE);
        ::SendMessage(rule, CB_SETCURSEL, 1, 0);
        ::SendMessage(ev.hDlg, WM_COMMAND, MAKEWPARAM(IDC_VTGTC_RULE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(rule));
        ::SetDlgItemText(ev.hDlg, IDC_VTGTC_DATE, std::to_string(until).c_str());
        ::SetDlgItemText(ev.hDlg, IDC_VTGTC_QTY, "200");
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    // The click returns only after the responder has closed the dialog, so the bar can be read
    // straight away.
    win32ui::ClickDlgItem(b, IDC_VTBAR_GTC);
    win32ui::SetDialogResponder(nullptr);
    char text[128] = {};
    ::GetDlgItemText(b, IDC_VTBAR_QTY, text, sizeof text);
    // The quantity went in as 100 and was changed to 200 in the dialog, so the bar's own field
    // must have been rewritten.
    EXPECT_STREQ(text, "200") << "the bar shows what the setting changed";
    ::GetDlgItemText(b, IDC_VTBAR_STATUS, text, sizeof text);
    EXPECT_NE(std::string(text).find("長效至指定日"), std::string::npos) << text;
    if (const char* dir = std::getenv("SORVIK_TRADEBAR_PICTURE"))
        win32ui::RenderWindowToPng(view, (std::string(dir) + "/tradebar-goodtill.png").c_str());
    g_got.clear();
    ::SendMessage(b, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return !g_got.empty(); }, 20000));
    ASSERT_EQ(g_got.front().code, 0) << g_got.front().message.GetString();
    sim::overseas::Order booked = Book(g_got.front().order.OrderNo);
    // Date and quantity both come from the dialog and must survive the way through the bar to the
    // broker's books.
    EXPECT_EQ(booked.gtcDate, std::to_string(until));
    EXPECT_EQ(booked.quantity, 200);
    bar.DestroyWindow();
    DestroyWindow(view);
}

} // namespace
