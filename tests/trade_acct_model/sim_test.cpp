// The record model on the simulated broker: orders placed through the
// trading library (libtshld.so) come back as the account's stock stream of
// the message server, read into the model from its continuation mark; their
// statuses, lots, fill lines, fees per fill price and the sell tax; a margin
// buy and a futures fill come back as account-query answers. The quote
// service on the simulated exchange gives the trading units, symbol ids,
// price texts and limit prices.
#include "acct_records.h"
#include "common/stock/stockmgr.h"
#include "dizi/feespec.h"
#include "futures/futures_books.h"
#include "qvlog/qvlog.h"
#include "qvquery/torapi.h"
#include "qvstock/stockkey.h"
#include "qvstock/store.h"
#include "qvtrademsg/vtmsg.h"
#include "quote/vdapi.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "simbroker/broker.h"
#include "simbroker/page.h"
#include "simnotice/notice_server.h"
#include "simquery/query_server.h"
#include "stock/stock_books.h"
#include "test_home.h"
#include "trade/acct/acctanswers.h"
#include "trade/acct/acctformat.h"
#include "trade/acct/acctrecord.h"
#include "trade/acct/acctstats.h"
#include "tshost.h"
#include "win32/afxwin.h"
#include "win32/winuser.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One login owns both the stock and the futures account. Orders are placed with the login
// password, while account queries are verified with a separate password that SetUp registers for
// the stock account.
const char* kLogin = "S120000001";
const char* kLoginPassword = "tw-Login-77";
const char* kAccount = "9800001";
const char* kFutAccount = "F900001";
const char* kQueryPassword = "qry-Pw-42";
// The simulated exchange and the fixture's clock both start from this day, so orders and quotes
// agree on the date.
constexpr int kQuoteDate = 20240605;

// One window message kept raw, since the meaning of wp and lp depends on msg. For WM_MSG_NOTIFY
// they are the event kind and the number that fetches its record; for WM_QUERY_NOTIFY they are the
// result and the query handle.
struct Received {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};
// The inbox shared by the window procedure, which appends, and the fixture. Dispatch takes
// messages out of it; WaitStatus and WaitQuery just look, so a message they matched stays and can
// match again.
std::vector<Received> g_got;

// Only records the three notifications. The work is done later, in Dispatch or the wait helpers,
// so nothing re-enters the model from inside the window procedure.
LRESULT CALLBACK ListenProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MSG_NOTIFY || msg == WM_MSG_DIRECT_NOTIFY || msg == WM_QUERY_NOTIFY) {
        g_got.push_back({msg, wp, lp});
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// Quote notifications are dropped: the tests call VDPump themselves and then read the stock key or
// the symbol table.
void QuoteRelay(void*, UINT, WPARAM, LPARAM) {}

// Fills a fixed-size field of a query parameter. The size comes from the array type, the rest is
// zeroed and at most N - 1 bytes are copied, so the text stays terminated: a char[8] keeps seven
// bytes and a null.
template <std::size_t N>
void CopyText(char (&dst)[N], const std::string& s) {
    std::memset(dst, 0, N);
    std::memcpy(dst, s.data(), std::min(s.size(), N - 1));
}

// Runs the quote client, broker, notice server and query server in one process. Both servers read
// the broker's store, so an order written there can come back as a stream push or a query answer,
// and one hidden window receives the messages of both channels.
class AcctSim : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        QVLogInit((home.str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, 0);
        // the quote service and the stock manager: trading units, symbol ids
        ASSERT_TRUE(notify.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
        // The exchange and the clock are in place before VDInit, so the quote client starts on the
        // simulated day.
        sim::SetQuoteExchange(kQuoteDate, kQuoteDate);
        VDSetClock(&clock);
        VDSetNotifyCallback(&QuoteRelay, nullptr);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
        mgr = new CStockMgr();
        // The limit tests reach the symbol table through this global, not through the fixture's
        // member; the last test clears it to show that.
        g_pStockMgr = mgr;
        ASSERT_TRUE(mgr->CreateNotifyWnd(&notify));
        mgr->SetUserDataFolder(home.str().c_str());
        ASSERT_TRUE(mgr->Init());
        VDPump();

        sim::BrokerOptions bo;
        bo.dbPath = home.str() + "/books.db";
        bo.clock = &clock;  // the orders meet the market the quotes show
        bo.matchPeriodMs = 0;
        broker = std::make_unique<sim::SimBroker>(bo);
        std::string error;
        ASSERT_TRUE(broker->Start(&error)) << error;
        ASSERT_TRUE(broker->Store().AddUser(kLogin, kLoginPassword, "張台股"));
        ASSERT_TRUE(broker->Store().AddAccount({kAccount, kLogin, "S", "張台股"}));
        ASSERT_TRUE(broker->Store().AddAccount({kFutAccount, kLogin, "F", "張台股"}));
        sim::NoticeOptions no;
        // A plain pointer into the broker's store: the broker has to outlive this server, and the
        // query server below, which also points at the notice server.
        no.books = &broker->Store();
        // Has to match the key given to VDMsgSetAuth further down.
        no.authKey = "vd-key-1";
        no.pollMs = 50;
        notices = std::make_unique<sim::NoticeServer>(no);
        ASSERT_TRUE(notices->Start(&error)) << error;
        sim::QueryOptions qo;
        qo.books = &broker->Store();
        qo.notices = notices.get();
        qo.pageBase = "http://127.0.0.1:1/service";
        queries = std::make_unique<sim::QueryServer>(qo);
        ASSERT_TRUE(queries->Start(&error)) << error;
        ASSERT_TRUE(queries->SetQueryPassword(kAccount, kQueryPassword));

        WNDCLASS wc{};
        wc.lpfnWndProc = ListenProc;
        wc.lpszClassName = "AcctModelListen";
        RegisterClass(&wc);
        // A message-only window: it is never shown and gets just what is sent or posted to it. The
        // same handle goes to VTMInit and qvQueryProxyInit, so both kinds of notification land in
        // one inbox.
        wnd = CreateWindowEx(0, "AcctModelListen", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(wnd);
        ASSERT_TRUE(VTMInit(wnd));
        VDMsgSetAuth("vd-key-1");
        ASSERT_TRUE(TORInit(nullptr, "", "", ""));
        ASSERT_TRUE(qvQueryProxyInit(wnd, 1, "test", ""));
        // The address is known only from the running query server, so this connect has to follow
        // its Start.
        ASSERT_TRUE(TORConnect(queries->Host().c_str(), "TDS"));
        // Drops whatever arrived during set-up, so that a test's waits see its own messages.
        g_got.clear();
    }
    // Undoes SetUp from the client side inwards: the channels close while their window and servers
    // still exist, then the servers go before the store they point into.
    void TearDown() override {
        // The fee and tax specs are set through free functions and do not die with the fixture, so
        // a test's rates are replaced here before the next test runs.
        SetupFeeSpec("");
        SetupTaxSpec("");
        TORDisConnect();
        TORFini();
        VDMsgShutdown();
        DestroyWindow(wnd);
        queries.reset();
        notices.reset();
        broker.reset();
        // If SetUp stopped before the manager was made, mgr is still null and the delete does
        // nothing.
        if (g_pStockMgr == mgr)
            delete mgr;
        g_pStockMgr = nullptr;
        VDFini();
        VDSetNotifyCallback(nullptr, nullptr);
        // The clock is a member of this fixture, so the quote service must let go of its address
        // before the fixture is destroyed.
        VDSetClock(nullptr);
        // The stock manager was attached to this window, so the window goes after it.
        notify.DestroyWindow();
        QVLogFini();
    }

    // Returns true once the connected status has arrived, not merely when the connect was
    // accepted. SetUp leaves this to the tests because one of them first needs a send without a
    // channel.
    bool ConnectChannel() {
        if (!VDMsgAddConnectInfo("TOR1", "127.0.0.1", "127.0.0.1", notices->Port()) ||
            !VDMsgConnect("TOR1", MSG_CONN_QUERY))
            return false;
        return WaitStatus(MSGS_CONNECTED);
    }
    // Pumps messages for up to 20 seconds until a status record with this code is in the inbox.
    // Entries from index `from` on count, including ones that came before the call. It does not
    // dispatch, so data pushes arriving meanwhile stay queued for the next PumpUntil.
    bool WaitStatus(int code, std::size_t from = 0) {
        return win32ui::PumpMessagesUntil([&] {
            for (std::size_t i = from; i < g_got.size(); ++i) {
                MsgNotifyRecord rec{};
                const auto& r = g_got[i];
                if (r.msg == WM_MSG_NOTIFY && r.wp == MSGN_STATUS &&
                    VTMGetNotify(static_cast<UINT>(r.lp), &rec) == MSGN_STATUS) {
                    int status;
                    // The status is an int at byte 276 of the record; memcpy reads it without
                    // relying on the buffer's alignment.
                    std::memcpy(&status, rec.bytes + 276, 4);
                    if (status == code)
                        return true;
                }
            }
            return false;
        }, 20000);
    }
    // What a report window does with the relayed 1144 and 1164: pushes of
    // its stream and answers of its query go to the reader.
    void Dispatch(CReportNoticeQuery& q, CReportRecordModel& m) {
        std::vector<Received> got;
        // Swapping first means a message that arrives during handling goes to the fresh inbox and
        // cannot upset this loop. Status and query messages are put back at the end for the wait
        // helpers.
        got.swap(g_got);
        for (const auto& r : got) {
            if (r.msg == WM_MSG_NOTIFY && r.wp != MSGN_STATUS) {
                MsgNotifyRecord rec{};
                int kind = VTMGetNotify(static_cast<UINT>(r.lp), &rec);
                if (kind < 0)
                    continue;
                // The stream id takes the first 9 bytes and the key the next 17. strnlen stops at
                // the field's end, so a field filled without a null is not read into its
                // neighbour.
                std::string id(reinterpret_cast<const char*>(rec.bytes), strnlen(reinterpret_cast<const char*>(rec.bytes), 9));
                std::string key(reinterpret_cast<const char*>(rec.bytes + 9),
                                strnlen(reinterpret_cast<const char*>(rec.bytes + 9), 17));
                // Counts just the pushes that started a query. One for another stream, or one that
                // comes while a query is running, returns false.
                if (q.OnNoticePush(kind, id.c_str(), key.c_str(), m))
                    ++sent;
            } else if (r.msg == WM_MSG_DIRECT_NOTIFY) {
                bool loaded = false;
                // The return value says the reader took the answer; `loaded` says whether its
                // records reached the model. A taken answer that was not loaded counts as failed.
                if (q.OnNoticeAnswer(r.wp, r.lp, m, &loaded))
                    ++(loaded ? answered : failed);
            } else {
                g_got.push_back(r);
            }
        }
    }
    // Dispatches before each test of the condition, so `done` sees the model after the messages
    // received so far. Returns false when the time runs out.
    bool PumpUntil(CReportNoticeQuery& q, CReportRecordModel& m, const std::function<bool()>& done, int ms = 20000) {
        return win32ui::PumpMessagesUntil([&] {
            Dispatch(q, m);
            return done();
        }, ms);
    }
    // Places one order for 2330 and returns its number. Side 1 buys and 2 sells, and the quantity
    // counts lots, so "2" becomes 2,000 shares.
    std::string Place(const std::string& tt, const std::string& side, const std::string& qty,
                      const std::string& priceType, const std::string& price) {
        // The trading library is loaded with the first order and reused for later ones; a test
        // that places none never loads it.
        if (!ts.Service()) {
            std::string error;
            // EXPECT is used because gtest's ASSERT macros return without a value, which does not
            // compile in a function returning a string.
            EXPECT_TRUE(ts.Load(TSHLD_LIBRARY_PATH, &error)) << error;
            EXPECT_EQ(ts.Service()->Init(broker->SetupXml(1, 10).c_str()), 1);
            ts.Service()->SetProductMask(1 | 2 | 4 | 8);
        }
        RAZTextList account = tshost::MakeAccount(kLogin, kLoginPassword);
        auto r = ts.Request(2, 1, &account, {{kAccount, tt, "0", side, "2330", qty, priceType, price, "", "C-1"}});
        EXPECT_EQ(r.outcome, RAZ_OUTCOME_OK) << r.xml.str();
        // The number is read from the broker's store as its last order, which holds because the
        // tests place orders one at a time. An empty store gives an empty string.
        auto orders = sim::stock::Orders(broker->Store(), {kAccount});
        return orders.empty() ? std::string() : orders.back().orderNo;
    }
    // The model's AuthNo is matched against the last five characters of the broker's number:
    // "A0001234" becomes "01234", and a shorter number is returned whole.
    static std::string Last5(const std::string& no) { return no.size() > 5 ? no.substr(no.size() - 5) : no; }
    // Verifies the stock account with its query password and returns the server's status, or -1 if
    // the request was refused, the wait failed or no result could be fetched.
    int VerifyQueryId() {
        TORParamVerify v{};
        CopyText(v.userId, kLogin);
        CopyText(v.queryId, kAccount);
        CopyText(v.loginName, kLogin);
        CopyText(v.password, kQueryPassword);
        DWORD h = 0;
        if (!TORVerify(&v, &h) || WaitQuery(h) != 0)
            return -1;
        ITORVerify* a = nullptr;
        // The status is copied out before the handle is released, since the result is reached
        // through that handle.
        int status = TORGetInterfaceVerify(h, &a) && a ? a->GetResult()->status : -1;
        TORRelease(h);
        return status;
    }
    // Waits for the notification of this handle and returns its result. 0 is success; -1 means
    // nothing came within 15 seconds. Matching on the handle keeps answers of other queries in the
    // inbox apart.
    int WaitQuery(DWORD handle) {
        int wp = -1;
        win32ui::PumpMessagesUntil([&] {
            for (const auto& r : g_got)
                if (r.msg == WM_QUERY_NOTIFY && static_cast<DWORD>(r.lp) == handle) {
                    wp = static_cast<int>(r.wp);
                    return true;
                }
            return false;
        }, 15000);
        return wp;
    }

    // Declared first and therefore destroyed last: the log, the user data and the broker's
    // database live in this folder.
    sorvik::test::TempHome home;
    // Ten in the morning, 36,000 seconds into the day, when the Taiwan market is open. Tests move
    // the time on with Advance.
    sim::ManualClock clock{sim::ExchangeMs(kQuoteDate, 10 * 3600)};
    CWnd notify;
    CStockMgr* mgr = nullptr;
    std::unique_ptr<sim::SimBroker> broker;
    std::unique_ptr<sim::NoticeServer> notices;
    std::unique_ptr<sim::QueryServer> queries;
    tshost::TSHost ts;
    HWND wnd = nullptr;
    // Running totals kept by Dispatch for one test; a step that cares about a single answer
    // compares with the value taken before it.
    int sent = 0, answered = 0, failed = 0;
};

// Follows three orders from the trading library to the model, then checks the order rows, the
// display line and the totals. The amounts are chosen so that figures by fills and by orders
// differ.
TEST_F(AcctSim, OrdersPlacedThroughTheTradePathBecomeOrdersWithFillsFeesAndTax) {
    // A rate of 0.1425% with a minimum of 20 per fee; the expected values below use the same two
    // numbers.
    ASSERT_GT(SetupFeeSpec("FeeRate=0.001425,20"), 0);
    ASSERT_GT(SetupTaxSpec("TaxRate=0.003"), 0);
    ASSERT_TRUE(ConnectChannel());
    // Subscribes to the account's stream, which needs the open channel. The pushes it brings are
    // what make the reader send queries.
    ASSERT_TRUE(VTAddMsg("TS", kAccount, 0));
    CReportRecordModel model;
    CReportNoticeQuery q(0);
    ASSERT_TRUE(q.SetStream("TS", kAccount));

    // two lots bought at two prices, one sold, one cancelled unfilled (the
    // limits away from the book: the orders rest until filled here)
    const std::string buy = Place("0", "1", "2", "L", "460");
    // Two fills at different prices on one order give it two fill rows and make its filled amount
    // differ from its limit amount.
    ASSERT_TRUE(sim::stock::FillOrder(broker->Store(), buy, 1000, "455.5").Ok());
    ASSERT_TRUE(sim::stock::FillOrder(broker->Store(), buy, 1000, "460").Ok());
    const std::string sell = Place("0", "2", "1", "L", "490");
    ASSERT_TRUE(sim::stock::FillOrder(broker->Store(), sell, 1000, "490").Ok());
    const std::string gone = Place("0", "1", "1", "L", "450");
    ASSERT_TRUE(sim::stock::CancelOrder(broker->Store(), {kAccount}, gone, "").Ok());

    // Waiting for the query to end as well matters: a push during a running query is not sent, so
    // the later checks need an idle reader.
    ASSERT_TRUE(PumpUntil(q, model, [&] { return model.StockRecords.size() >= 7 && !q.IsOutstanding(); }))
        << model.StockRecords.size() << " records, " << sent << " queries sent";
    EXPECT_EQ(model.StockRecords.size(), 7u) << "three orders, three fills, one cancel";
    EXPECT_GT(answered, 0);
    MsgContinueMark mark;
    model.GetMark(0, mark);
    EXPECT_GT(mark.Values[1], 0) << "the mark follows the stream";

    // Groups the seven stream records into one row per order number, with the fills attached to
    // their order.
    AuthArrangeList* list = model.ArrangeByAuthNo(3, false, false);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 3u);
    // Returns pointers into the list, so they are good only while the model leaves that list as it
    // is.
    auto find = [&](const std::string& no) -> const AuthArrangeData* {
        for (const auto& a : *list)
            if (a.Order.AuthNo == Last5(no).c_str())
                return &a;
        return nullptr;
    };
    const AuthArrangeData* b = find(buy);
    const AuthArrangeData* s = find(sell);
    const AuthArrangeData* c = find(gone);
    ASSERT_TRUE(b && s && c);
    EXPECT_EQ(b->Order.Status, 502);
    EXPECT_EQ(b->Order.Qty, 2000) << "two lots of 1,000 shares";
    EXPECT_EQ(b->Order.FilledQty, 2000);
    ASSERT_EQ(b->GetFillRowCount(), 2);
    EXPECT_EQ(s->Order.Status, 502);
    EXPECT_EQ(s->Order.Side, 'S');
    EXPECT_EQ(c->Order.Status, 0);
    // The cancel took the whole unfilled quantity, so the row shows 0 and not the 1,000 shares
    // ordered.
    EXPECT_EQ(c->Order.Qty, 0);
    AuthMatchData line;
    // The first fill goes on the line itself and each further one into SubLines, so two fills give
    // one sub-line.
    ASSERT_TRUE(CReportRecordModel::MakeDisplayRecord(*b, line));
    EXPECT_EQ(line.Symbol, "2330.TW") << "the quote service's id";
    EXPECT_DOUBLE_EQ(line.FillPrice, 455.5);
    EXPECT_EQ(line.FillAmount, 455500);
    ASSERT_EQ(line.SubLines.size(), 1u);
    EXPECT_DOUBLE_EQ(line.SubLines[0].FillPrice, 460.0);

    BSStatisticsData st;
    ASSERT_TRUE(model.CalcBSStatistics(st));
    // Cut to whole dollars, then raised to the minimum: 455,500 gives 649.0875 and so 649, while
    // 10,000 would give 14 and be charged 20.
    auto fee = [](double amount) { return std::max(20.0, std::trunc(amount * 0.001425)); };
    EXPECT_DOUBLE_EQ(st.BuyByFills, 915500.0);
    EXPECT_DOUBLE_EQ(st.SellByFills, 490000.0);
    // The fee is worked out per fill price and then added: 649 + 655 + 698 = 2,002. Rounding the
    // sum instead could give another total.
    EXPECT_DOUBLE_EQ(st.FeeByFills, fee(455500) + fee(460000) + fee(490000));
    // By orders the buy counts as 2,000 shares at its limit of 460, which is 920,000, against the
    // 915,500 really filled.
    EXPECT_DOUBLE_EQ(st.FeeByOrders, fee(920000) + fee(490000));
    // Tax falls on the 490,000 sold; the buys add nothing.
    EXPECT_DOUBLE_EQ(st.TaxByFills, std::trunc(490000 * 0.003));
    EXPECT_DOUBLE_EQ(st.TaxByOrders, std::trunc(490000 * 0.003));

    // a repeated push adds no record
    ASSERT_TRUE(q.OnNoticePush(MSGN_ROWS, "TS", kAccount, model));
    // The query started by the repeated push has to finish first; counting earlier would pass
    // before its answer could add anything.
    ASSERT_TRUE(PumpUntil(q, model, [&] { return !q.IsOutstanding(); }));
    EXPECT_EQ(model.StockRecords.size(), 7u);
    EXPECT_FALSE(q.OnNoticePush(MSGN_ROWS, "TS", "9800002", model)) << "another account's stream";
    // starting again reads the whole stream once
    ASSERT_TRUE(q.Requery(model));
    // Requery empties the model at once, so the seven records counted next come from the new
    // reading.
    EXPECT_TRUE(model.StockRecords.empty());
    ASSERT_TRUE(PumpUntil(q, model, [&] { return !q.IsOutstanding(); }));
    EXPECT_EQ(model.StockRecords.size(), 7u);
}

// Checks that the reader never gets stuck: a refused send, a busy moment and a broken answer each
// leave it able to query on a later push.
TEST_F(AcctSim, ARefusedQueryOrAFailedAnswerLetsTheNextPushSendAgain) {
    CReportRecordModel model;
    CReportNoticeQuery q(0);
    ASSERT_TRUE(q.SetStream("TS", kAccount));
    // The id is too long and is refused. The stream set before stays in force, as the pushes for
    // it below show.
    EXPECT_FALSE(q.SetStream("TOOLONGID", kAccount));
    // no channel: the send is refused and nothing stays outstanding
    EXPECT_FALSE(q.OnNoticePush(MSGN_ROWS, "TS", kAccount, model));
    // If this stayed set after a refused send, no answer would come to clear it and later pushes
    // would be turned away.
    EXPECT_FALSE(q.IsOutstanding());
    EXPECT_EQ(q.GetHandle(), 0u);

    ASSERT_TRUE(ConnectChannel());
    ASSERT_TRUE(VTAddMsg("TS", kAccount, 0));
    Place("0", "1", "1", "L", "460");
    ASSERT_TRUE(PumpUntil(q, model, [&] { return model.StockRecords.size() == 1 && !q.IsOutstanding(); }));
    EXPECT_FALSE(q.OnNoticePush(MSGN_ROW, "TS", "9999999", model)) << "another stream";
    EXPECT_FALSE(q.OnNoticePush(MSGN_STATUS, "TS", kAccount, model)) << "not a data event";
    // This query stays outstanding through the checks below because no messages are pumped until
    // the wait, so its answer cannot be dispatched.
    EXPECT_TRUE(q.OnNoticePush(MSGN_ROW, "TS", kAccount, model));
    // while one runs, a push only takes the model's latest mark into the key
    MsgContinueMark held;
    model.GetMark(0, held);
    MsgContinueMark later = held;
    // A made-up mark, five past the real one, makes it visible whether the running query's
    // parameter was refreshed.
    later.Values[1] += 5;
    model.SetMark(later, 0);
    EXPECT_FALSE(q.OnNoticePush(MSGN_ROW, "TS", kAccount, model)) << "one query outstanding at a time";
    EXPECT_EQ(q.GetParam().mark[1], later.Values[1]);
    // The true mark goes back before the next query; reading on from the made-up one could skip
    // the next order's record.
    model.SetMark(held, 0);
    ASSERT_TRUE(PumpUntil(q, model, [&] { return !q.IsOutstanding(); }));

    // the server goes away in the middle of the next answer
    notices->CloseMidNextAnswer();
    const int failedBefore = failed;
    ASSERT_TRUE(q.OnNoticePush(MSGN_ROWS, "TS", kAccount, model));
    // Compares with the earlier count, so just a failure from this answer satisfies the wait.
    ASSERT_TRUE(PumpUntil(q, model, [&] { return failed > failedBefore; })) << "the answer fails";
    EXPECT_FALSE(q.IsOutstanding());
    EXPECT_EQ(q.GetHandle(), 0u);
    // the channel comes back: the next push sends again and loads what is new
    ASSERT_TRUE(WaitStatus(MSGS_RECONNECTED));
    // The mark still stands after the first record, so only this order is new and the total
    // becomes two.
    Place("0", "1", "1", "L", "459");
    ASSERT_TRUE(PumpUntil(q, model, [&] { return model.StockRecords.size() == 2 && !q.IsOutstanding(); }))
        << model.StockRecords.size();
}

// Covers records that arrive by request instead of by stream: one query brings the margin details,
// the open futures positions and the account summary, and each is loaded into the model by its own
// method.
TEST_F(AcctSim, AMarginBuyAndAFuturesFillComeBackAsAnswers) {
    Place("2", "1", "1", "M", "0");  // margin purchase, filled at once at the book's ask
    // Opened on the broker's own store, so the query server finds this position without any
    // hand-over.
    sim::futures::FuturesBooks books(broker->Store());
    ASSERT_TRUE(books.SetCash(kFutAccount, 100000000));
    sim::futures::FuturesBooks::NewOrder o;
    o.accountId = kFutAccount;
    o.commId = "TXFF4";
    o.side = "B";
    o.priceType = "L";
    o.price = "17400";
    o.quantity = "1";
    o.cond = "R";
    o.offset = "0";
    o.orderType = "0";
    sim::futures::Order placed;
    auto out = books.PlaceOrder(o, &placed);
    ASSERT_TRUE(out.ok()) << out.code << " " << out.message;
    // One contract filled at a single price, which is why the average checked later is exactly
    // 17,400.
    ASSERT_TRUE(books.AddFill(placed.orderNo, 1, 17400).ok());
    ASSERT_EQ(VerifyQueryId(), TOR_STATUS_OK);

    TORParamQueryTDF param{};
    CopyText(param.userId, kLogin);
    // The query names the stock account, yet the answer also holds the futures position, whose
    // account belongs to the same login.
    CopyText(param.queryId, kAccount);
    // Three codes in one request; the answer carries a separate item for each, fetched by its
    // code.
    CopyText(param.codes, "F023,Q030,Q011");
    DWORD h = 0;
    // The call returns only a handle. The answer is ready when WM_QUERY_NOTIFY brings that handle
    // back with result 0.
    ASSERT_TRUE(TORQueryTDF(&param, &h));
    ASSERT_EQ(WaitQuery(h), 0);
    ITORTDF* answer = nullptr;
    ASSERT_TRUE(TORGetInterfaceQueryTDF(h, &answer));
    ASSERT_EQ(answer->GetStatus(), TOR_STATUS_OK);
    // Copies one item's records into a single block of length times count bytes. Results go out
    // through references because ASSERT needs a void function; a failure here ends the lambda but
    // not the test. An item with no records is accepted without a read.
    auto read = [&](const char* code, std::string& recs, int& length, int& count) {
        ITORTDFItem* item = nullptr;
        ASSERT_TRUE(answer->GetItem(code, &item)) << code;
        length = item->GetRecordLength();
        count = item->GetRecordCount();
        recs.assign(static_cast<std::size_t>(length) * static_cast<std::size_t>(count), '\0');
        ASSERT_TRUE(count == 0 || item->ReadRecords(recs.data())) << code;
    };
    CReportRecordModel model;
    std::string recs;
    int length = 0, count = 0;
    read("F023", recs, length, count);
    // The record length goes along with the data, so the model can hold it against the layout it
    // expects.
    ASSERT_EQ(model.LoadFinanceDetails(recs.data(), count, "F023", length), 1);
    const FinanceDetailList& fin = model.GetSortedFinanceDetails();
    // the books open with a margin position of 2317; sorted by symbol
    ASSERT_EQ(fin.size(), 2u);
    EXPECT_EQ(fin[0]->Symbol, "2317");
    EXPECT_EQ(fin[1]->Symbol, "2330");
    EXPECT_EQ(fin[1]->CreditKind, 5) << "a margin purchase";
    EXPECT_EQ(fin[1]->Qty, 1000u);
    EXPECT_GT(fin[1]->Amount1, 0);

    read("Q030", recs, length, count);
    ASSERT_EQ(model.LoadOIRecords(OI_HOLD, recs.data(), count, length), 1);
    ASSERT_EQ(model.GetOIHold().size(), 1u);
    const FXOPTOIPair& oi = *model.GetOIHold()[0];
    EXPECT_EQ(oi.First->Symbol, "TXFF4");
    EXPECT_EQ(oi.First->Market, 1);
    EXPECT_EQ(oi.First->Side, 'B');
    EXPECT_EQ(oi.First->Qty2, 1);
    EXPECT_DOUBLE_EQ(oi.First->Value2, 17400.0) << "the average price";
    // A plain futures position has one leg, so the second half of the pair stays empty.
    EXPECT_FALSE(oi.Second);

    read("Q011", recs, length, count);
    ASSERT_GE(count, 1);
    ASSERT_EQ(model.SetSummaryValues(recs.data(), GetSummaryType("Q011"), length), 1);
    EXPECT_GT(model.QuerySummary.QueryValue1 + model.QuerySummary.QueryValue2, 0) << "equity and cash of the account";
    // an answer shorter than its layout is refused
    EXPECT_EQ(model.SetSummaryValues(recs.data(), SUMMARY_Q011, length - 8), 0);
    TORRelease(h);
}

// Checks price conversion, the limit tests and the text helpers against a live key, taking the
// expected values from the key itself where the market decides them.
TEST_F(AcctSim, PricesAndLimitsOnTheQuoteServiceSymbols) {
    CStockKey* key = nullptr;
    ASSERT_TRUE(mgr->NewStockKey("2330.TW", &key, 0));
    // The key belongs to the caller from here on, so it is freed even when an ASSERT leaves the
    // test early.
    std::unique_ptr<CStockKey> owned(key);
    // Moves the exchange on one second per turn, five at most, until the quote has arrived.
    for (int i = 0; i < 5 && !key->IsQuoteValid(); ++i) {
        clock.Advance(1000);
        VDPump();
    }
    ASSERT_TRUE(key->IsQuoteValid());
    // The cases below depend on two decimals, where one unit is 0.01.
    ASSERT_EQ(key->GetDecimalPt(), 2);
    struct Case {
        double value;
        int units;
    };
    // Halves round away from zero: 12.345 is 1,234.5 units and becomes 1235, its negative becomes
    // -1235, and 0.005 becomes 1, while 12.344 drops to 1234.
    const Case cases[] = {{12.345, 1235}, {-12.345, -1235}, {0, 0}, {12.344, 1234}, {580, 58000}, {0.005, 1}};
    for (const auto& c : cases) {
        CString want;
        // The expected text comes from the key's own formatting of the units, so FormatPrice has
        // to agree with what the quote service shows.
        key->GetPriceString(c.units, want, 0);
        EXPECT_EQ(FormatPrice(c.value, key, "%.2f"), want) << c.value;
        EXPECT_DOUBLE_EQ(RoundPriceUnits(key, c.value), c.units) << c.value;
    }
    EXPECT_DOUBLE_EQ(UnitsToPrice(key, 1235), 12.35);

    const int up = key->GetField(10), down = key->GetField(11), last = key->GetField(48);
    // Without this check the missing marker would be taken for a price and the cases below would
    // be built from it.
    ASSERT_NE(up, QuoteValueText::kMissing);
    ASSERT_NE(down, QuoteValueText::kMissing);
    struct Limit {
        int units;
        bool atUp, atDown;
    };
    // Each limit is tried exactly and one unit inside, so a comparison that is off by a single
    // unit shows up.
    const Limit limits[] = {{up, true, false}, {up - 1, false, false}, {down, false, true}, {down + 1, false, false}};
    for (const auto& l : limits) {
        EXPECT_EQ(IsPriceAtLimitUp(key, UnitsToPrice(key, l.units)), l.atUp) << l.units;
        EXPECT_EQ(IsPriceAtLimitDown(key, UnitsToPrice(key, l.units)), l.atDown) << l.units;
    }
    // The simulated last price may or may not sit at a limit, so the expectation is computed from
    // it.
    EXPECT_EQ(IsAtLimitUp(key), last == up);
    EXPECT_EQ(IsAtLimitDown(key), last == down);

    QuoteValueText t = GetLastPriceText(key);
    EXPECT_EQ(t.Value, last);
    EXPECT_FALSE(t.Text.IsEmpty());
    EXPECT_FALSE(GetVolumeText(key).Text.IsEmpty());
    // A null key is allowed and gives the placeholder text from the resources.
    EXPECT_EQ(GetLastPriceText(nullptr).Text, CStrUtil::LoadResourceString(39118));
    // A bare code gains its market suffix when the symbol is known; an unknown one comes back
    // unchanged.
    EXPECT_EQ(GetQuoteSymbolID("2330"), "2330.TW");
    EXPECT_EQ(GetQuoteSymbolID("NOSUCH"), "NOSUCH");
    EXPECT_FALSE(IsSymbolType6(key));
    // The second argument makes the difference: 0 gives lots of 1,000 shares, 1 counts single
    // shares.
    EXPECT_EQ(CReportRecordModel::GetLotSize(0, 0, "2330"), 1000);
    EXPECT_EQ(CReportRecordModel::GetLotSize(0, 1, "2330"), 1);
    // whole lots in shares; a quantity whose shares pass what a report holds is no record
    accttest::StockRec rec;
    rec.qty = 3;
    AuthMatchData d;
    std::string text = rec.str();
    ASSERT_TRUE(CReportRecordModel::DecodeMessageRecord(text.data(), 128, d));
    EXPECT_EQ(d.Qty, 3000);
    // As shares this is 99,999,999,000, far past the 2,147,483,647 of a signed 32-bit number, so
    // decoding has to fail instead of wrapping.
    rec.qty = 99999999;
    text = rec.str();
    EXPECT_FALSE(CReportRecordModel::DecodeMessageRecord(text.data(), 128, d));
}

// A key of a listed stock whose day's quote has not come: no quote fields.
class QuotelessKey : public CStockKey {
public:
    explicit QuotelessKey(const char* id) {
        qv::SymbolStatic st;
        st.id = id;
        // The code is the part before the dot, "2330" for "2330.TW". Without a dot, find returns
        // npos and the whole id is kept.
        st.code = std::string(id).substr(0, std::string(id).find('.'));
        st.symbolType = 1;
        st.decimals = 2;
        m_data = std::make_shared<qv::SymbolData>(st);
        // Sends the limit tests down their other path, since the key has no quote fields to read.
        m_data->quoteValid = false;
    }
};

TEST_F(AcctSim, LimitTestsWithoutAQuoteAskTheSymbolTable) {
    // the limits come from the symbol table's day limits
    QuotelessKey key("2330.TW");
    ASSERT_FALSE(key.IsQuoteValid());
    CSymbolTableMgr* table = mgr->GetSymbolTableMgr();
    ASSERT_TRUE(table);
    long up = 0, down = 0;
    // The first lookup only tells whether the symbol is already in the table. It is added if not,
    // and the lookups after that must succeed.
    if (!table->LookUpSymbolGetValue(170, "2330.TW", "", &up))
        ASSERT_TRUE(table->AddSymbols(-1, "2330.TW", 1));
    ASSERT_TRUE(table->LookUpSymbolGetValue(170, "2330.TW", "", &up));
    ASSERT_TRUE(table->LookUpSymbolGetValue(171, "2330.TW", "", &down));
    ASSERT_GT(up, down);
    // The table gives whole units, and the key's two decimals turn them into a price.
    const double upPrice = UnitsToPrice(&key, static_cast<int>(up));
    const double downPrice = UnitsToPrice(&key, static_cast<int>(down));
    EXPECT_TRUE(IsPriceAtLimitUp(&key, upPrice));
    EXPECT_FALSE(IsPriceAtLimitDown(&key, upPrice));
    EXPECT_TRUE(IsPriceAtLimitDown(&key, downPrice));
    EXPECT_FALSE(IsPriceAtLimitUp(&key, UnitsToPrice(&key, static_cast<int>(up) - 1)));
    EXPECT_FALSE(IsAtLimitUp(&key)) << "no last price to test";
    EXPECT_EQ(GetChangeText(&key).Text, CStrUtil::LoadResourceString(39118));
    EXPECT_EQ(GetChangeRatioText(&key).Value, QuoteValueText::kMissing);
    EXPECT_EQ(GetVolumeText(&key).Value, QuoteValueText::kMissing);
    // without the stock manager's symbol table there is no limit to meet
    g_pStockMgr = nullptr;
    // Both prices were at their limits a moment ago, so false here can only come from the missing
    // manager.
    EXPECT_FALSE(IsPriceAtLimitUp(&key, upPrice));
    EXPECT_FALSE(IsPriceAtLimitDown(&key, downPrice));
    // Put back because TearDown deletes the manager only while the global still points to it. The
    // checks in between are EXPECTs, so a failure cannot skip this line.
    g_pStockMgr = mgr;
}

} // namespace
