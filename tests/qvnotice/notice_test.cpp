// The message service against the simulated message server: a listening
// window gets pushed rows through 1144 as the message manager reads them,
// stream queries continue from their mark, the broker's orders and fills
// become stock records, and bad server input ends in a status, never a crash.
#include "raw_peer.h"

#include "qvlog/qvlog.h"
#include "qvnotice/msgengine.h"
#include "qvnotice/msgwire.h"
#include "qvnotice/qvnotice.h"
#include "qvtrademsg/vtmsg.h"
#include "simbroker/broker.h"
#include "simbroker/page.h"
#include "simnotice/notice_server.h"
#include "futures/futures_books.h"
#include "stock/stock_books.h"
#include "test_home.h"
#include "win32/wndtest.h"
#include "win32/winerror.h"
#include "win32/winuser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Received {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};
std::vector<Received> g_got;

LRESULT CALLBACK ListenProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MSG_NOTIFY || msg == WM_MSG_DIRECT_NOTIFY) {
        g_got.push_back({msg, wp, lp});
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

std::string Text(const unsigned char* p, std::size_t width) { return qvmsg::GetText(p, width); }
int IntAt(const MsgNotifyRecord& r, int at) {
    int v;
    std::memcpy(&v, r.bytes + at, 4);
    return v;
}

class Notice : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        broker = std::make_unique<sim::SimBroker>();
        std::string error;
        ASSERT_TRUE(broker->Start(&error)) << error;
        ASSERT_TRUE(broker->Store().AddUser("S120000001", "pw-Notice-1", "張台股"));
        ASSERT_TRUE(broker->Store().AddAccount({"9800001", "S120000001", "S", "張台股"}));
        ASSERT_TRUE(broker->Store().AddAccount({"F900001", "S120000001", "F", "張台股"}));
        sim::NoticeOptions o;
        o.books = &broker->Store();
        o.authKey = "vd-key-1";
        o.pollMs = 50;
        server = std::make_unique<sim::NoticeServer>(o);
        ASSERT_TRUE(server->Start(&error)) << error;
        WNDCLASS wc{};
        wc.lpfnWndProc = ListenProc;
        wc.lpszClassName = "MsgListenTest";
        RegisterClass(&wc);
        wnd = CreateWindowEx(0, "MsgListenTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(wnd);
        ASSERT_TRUE(VTMInit(wnd));
        VDMsgSetAuth("vd-key-1");
        g_got.clear();
    }
    void TearDown() override {
        VDMsgShutdown();
        DestroyWindow(wnd);
        server.reset();
        broker.reset();
    }

    // The status codes the channel reported so far, in order.
    std::vector<int> Statuses(const std::string& key) {
        std::vector<int> out;
        for (const auto& r : g_got) {
            MsgNotifyRecord rec{};
            if (r.msg == WM_MSG_NOTIFY && r.wp == MSGN_STATUS &&
                VTMGetNotify(static_cast<UINT>(r.lp), &rec) == MSGN_STATUS && Text(rec.bytes, 276) == key)
                out.push_back(IntAt(rec, 276));
        }
        return out;
    }
    // Generous: a reconnection under a loaded machine can take seconds; a
    // passing wait ends as soon as the status arrives.
    bool WaitStatus(const std::string& key, int code, int ms = 20000) {
        return win32ui::PumpMessagesUntil([&] {
            auto s = Statuses(key);
            return std::find(s.begin(), s.end(), code) != s.end();
        }, ms);
    }
    void ConnectQueryChannel() {
        ASSERT_TRUE(VDMsgAddConnectInfo("TOR1", "127.0.0.1", "127.0.0.1", server->Port()));
        ASSERT_TRUE(VDMsgConnect("TOR1", MSG_CONN_QUERY));
        ASSERT_TRUE(WaitStatus("TOR1", MSGS_CONNECTED));
    }
    // What the message manager does with 1144 kinds 2 and 3: the rows named
    // by the record, read from the symbol.
    std::vector<std::string> RowsNotified(const std::string& id, const std::string& key) {
        std::vector<std::string> rows;
        void* sym = VTGetMsgSymbol(id.c_str(), key.c_str());
        if (!sym)
            return rows;
        for (const auto& r : g_got) {
            MsgNotifyRecord rec{};
            if (r.msg != WM_MSG_NOTIFY || (r.wp != MSGN_ROW && r.wp != MSGN_ROWS))
                continue;
            int kind = VTMGetNotify(static_cast<UINT>(r.lp), &rec);
            if (kind != static_cast<int>(r.wp) || Text(rec.bytes, 9) != id || Text(rec.bytes + 9, 17) != key)
                continue;
            int index = IntAt(rec, 28);
            int count = kind == MSGN_ROW ? 1 : IntAt(rec, 32);
            char* block = nullptr;
            int size = 0, n = 0;
            if (!VTGetMsgSymbolData(sym, index, count, &block, &size, &n))
                continue;
            // rows are placed by index: a stream sent again overwrites what is there
            if (rows.size() < static_cast<std::size_t>(index - 1 + n))
                rows.resize(static_cast<std::size_t>(index - 1 + n));
            for (int i = 0; i < n; ++i)
                rows[static_cast<std::size_t>(index - 1 + i)] = std::string(block + i * size, strnlen(block + i * size, size));
            VTFreeMsgSymbolData(block);
        }
        VTReleaseMsgSymbol(sym);
        return rows;
    }

    std::unique_ptr<sim::SimBroker> broker;
    std::unique_ptr<sim::NoticeServer> server;
    HWND wnd = nullptr;
    sorvik::test::TempHome home;
};

TEST_F(Notice, PushedNoticeReachesTheListeningWindow) {
    ConnectQueryChannel();
    server->PushNotice("早盤公告一");
    ASSERT_TRUE(VTAddMsg("BN", "ALL", 0));
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return RowsNotified("BN", "ALL").size() == 1; }));
    server->PushNotice("系統維護通知");
    server->PushNews("台股收盤上漲");  // another stream: not subscribed here
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return RowsNotified("BN", "ALL").size() == 2; }));
    EXPECT_EQ(RowsNotified("BN", "ALL"), (std::vector<std::string>{"早盤公告一", "系統維護通知"}));
    void* sym = VTGetMsgSymbol("BN", "ALL");
    ASSERT_TRUE(sym);
    EXPECT_EQ(VTGetMsgSymbolCount(sym), 2);
    MsgHeader h{};
    ASSERT_TRUE(VTGetMsgSymbolHeader(sym, &h));
    EXPECT_EQ(h.lastSeq, 2);
    EXPECT_EQ(h.tradeDate, std::atoi(sim::BrokerToday().c_str()));
    VTReleaseMsgSymbol(sym);
    EXPECT_EQ(VTGetMsgSymbol("NEWS", "ALL"), nullptr);
}

// The program's own channel presents the key at its hello (here a key given
// after the start) and counts as verified from then on: strangers' hundreds
// of connections that only open, say a hello without the key (refused) or
// trickle one, never take its place; its rows keep coming.
TEST_F(Notice, TheProgramsChannelKeepsItsPlaceThroughAFloodOfUnverifiedHellos) {
    server->SetAuthKey("vd-key-2");
    VDMsgSetAuth("vd-key-2");
    ConnectQueryChannel();
    ASSERT_TRUE(VTAddMsg("BN", "ALL", 0));
    server->PushNotice("開盤前公告");
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return RowsNotified("BN", "ALL").size() == 1; }));

    rawpeer::Strangers strangers;
    strangers.Open(qvmsg::Frame{'H', {"", "TOR1", "", "0"}}, server->Port(), 300, 64);
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(strangers.Trickle(), 0);
    EXPECT_LE(server->Connections(), 256);
    const auto start = std::chrono::steady_clock::now();
    server->PushNotice("盤中公告");
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return RowsNotified("BN", "ALL").size() == 2; }, 2000));
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(ms, 2000);
    std::printf("the program's channel got its row in %lld ms among %zu strangers' connections\n",
                static_cast<long long>(ms), strangers.idle.size() + strangers.trickling.size());
    EXPECT_EQ(Statuses("TOR1"), std::vector<int>{MSGS_CONNECTED}) << "never lost, never connected again";
}

TEST_F(Notice, ChannelsOfTradingServicesCarryTheSameStreams) {
    ASSERT_TRUE(VTMsgConnect(0, "TSMSG", "127.0.0.1", server->Port(), 0, "A", "9800001", "B", "TS1", 1));
    ASSERT_TRUE(WaitStatus("TSMSG", MSGS_CONNECTED));
    ASSERT_TRUE(VTAddMsg("NEWS", "ALL", 1));
    server->PushNews("台股收盤上漲");
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return RowsNotified("NEWS", "ALL").size() == 1; }));
    ASSERT_TRUE(VTMsgDisconnect("TSMSG", 1));
    EXPECT_TRUE(WaitStatus("TSMSG", MSGS_CLOSED));
    EXPECT_FALSE(VTMsgDisconnect("TSMSG", 1)) << "already closed";
}

TEST_F(Notice, SubscriptionsAreCountedAndNamesAreChecked) {
    struct Case {
        const char* id;
        const char* key;
        bool ok;
    };
    const Case cases[] = {
        {"BN", "ALL", true},           {"", "ALL", false},           {"BN", "", false},
        {"123456789", "ALL", false},   {"12345678", "ALL", true},    {"BN", "12345678901234567", false},
        {"BN", "1234567890123456", true},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(VTAddMsg(c.id, c.key, 0) != 0, c.ok) << c.id << "/" << c.key;
        EXPECT_EQ(GetLastError(), c.ok ? 0u : static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.id << "/" << c.key;
    }
    ASSERT_TRUE(VTAddMsg("BN", "ALL", 0));  // a second user
    EXPECT_TRUE(VTRemoveMsg("BN", "ALL"));
    EXPECT_NE(VTGetMsgSymbol("BN", "ALL"), nullptr) << "one user is left";
    void* held = VTGetMsgSymbol("BN", "ALL");
    EXPECT_TRUE(VTRemoveMsg("BN", "ALL"));
    EXPECT_FALSE(VTRemoveMsg("BN", "ALL")) << "nobody is left";
    EXPECT_EQ(VTGetMsgSymbol("BN", "ALL"), nullptr);
    EXPECT_EQ(VTGetMsgSymbolCount(held), 0) << "a held handle stays readable";
    VTReleaseMsgSymbol(held);
    VTReleaseMsgSymbol(held);  // a second release of the same handle changes nothing
    VTReleaseMsgSymbol(reinterpret_cast<void*>(0x1234));
    char* block = reinterpret_cast<char*>(1);
    int size = 0, n = 0;
    EXPECT_FALSE(VTGetMsgSymbolData(reinterpret_cast<void*>(0x1234), 1, 1, &block, &size, &n));
}

TEST_F(Notice, QueriesContinueFromTheirMark) {
    ConnectQueryChannel();
    for (const char* t : {"one", "two", "three"})
        server->Push("TQ", "9800001", t);
    MSGParamQuery q{};
    std::strcpy(q.msgId, "TQ");
    std::strcpy(q.msgKey, "9800001");
    auto ask = [&](MSGParamQuery& param, std::vector<std::string>& rows, char& kind) {
        DWORD h = 0;
        g_got.clear();
        if (!VDMQuery(&param, &h) || h == 0)
            return false;
        if (!win32ui::PumpMessagesUntil([&] {
                for (const auto& r : g_got)
                    if (r.msg == WM_MSG_DIRECT_NOTIFY && r.wp == 0 && static_cast<DWORD>(r.lp) == h)
                        return true;
                return false;
            }))
            return false;
        IMSGData* a = nullptr;
        if (!VDMGetInterfaceQuery(h, &a) || !a || a->GetStatus() != 0)
            return false;
        kind = a->GetKind();
        std::string buf(static_cast<std::size_t>(a->GetCount() * a->GetLength()), '\0');
        if (!a->ReadRecords(buf.data()))
            return false;
        rows.clear();
        for (int i = 0; i < a->GetCount(); ++i)
            rows.push_back(std::string(buf.data() + i * a->GetLength(), strnlen(buf.data() + i * a->GetLength(), a->GetLength())));
        const MsgHeader* head = a->GetHeader();
        if (head) {
            param.mark[0] = head->tradeDate;
            param.mark[1] = head->lastSeq;
            param.mark[2] = a->GetMark3();
        }
        return VDMRelease(h) != 0;
    };
    std::vector<std::string> rows;
    char kind = 0;
    ASSERT_TRUE(ask(q, rows, kind));
    EXPECT_EQ(kind, '1') << "a zero mark gets everything";
    EXPECT_EQ(rows, (std::vector<std::string>{"one", "two", "three"}));
    server->Push("TQ", "9800001", "four");
    ASSERT_TRUE(ask(q, rows, kind));
    EXPECT_EQ(kind, '0');
    EXPECT_EQ(rows, (std::vector<std::string>{"four"}));
    server->RestartStream("TQ", "9800001");
    server->Push("TQ", "9800001", "new day");
    ASSERT_TRUE(ask(q, rows, kind));
    EXPECT_EQ(kind, '1') << "another generation starts over";
    EXPECT_EQ(rows, (std::vector<std::string>{"new day"}));

    // cancelled and released handles
    DWORD h = 0;
    ASSERT_TRUE(VDMQuery(&q, &h));
    EXPECT_TRUE(VDMCancel(h));
    win32ui::PumpMessagesUntil([] { return false; }, 200);
    IMSGData* a = nullptr;
    EXPECT_FALSE(VDMGetInterfaceQuery(h, &a));
    EXPECT_TRUE(VDMRelease(h));
    EXPECT_FALSE(VDMRelease(h));
    EXPECT_FALSE(VDMCancel(h));
    MSGParamQuery bad{};
    std::memset(bad.msgId, 'X', sizeof bad.msgId);  // no terminator within its width
    std::strcpy(bad.msgKey, "9800001");
    EXPECT_FALSE(VDMQuery(&bad, &h));
    EXPECT_EQ(h, 0u);
    EXPECT_FALSE(VDMQuery(nullptr, &h));
}

TEST_F(Notice, OrdersAndFillsOfTheBooksBecomeStockRecords) {
    ConnectQueryChannel();
    ASSERT_TRUE(VTAddMsg("TS", "9800001", 0));
    sim::stock::OrderRequest r;
    r.account = "9800001";
    r.tt = "0";
    r.ot = "0";
    r.side = "B";
    r.stockId = "2330";
    r.quantity = "3";
    r.priceType = "L";
    r.price = "1";  // far below the market: rests
    auto placed = sim::stock::PlaceOrder(broker->Store(), r);
    ASSERT_TRUE(placed.Ok()) << placed.message;
    ASSERT_TRUE(sim::stock::FillOrder(broker->Store(), placed.order.orderNo, 1000, 1.0).Ok());
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return RowsNotified("TS", "9800001").size() == 2; }))
        << server->Rows("TS", "9800001").size() << " rows on the server, "
        << sim::stock::Orders(broker->Store(), {"9800001"}).size() << " orders";
    auto rows = RowsNotified("TS", "9800001");
    ASSERT_EQ(rows[0].size(), 128u);
    std::string no = placed.order.orderNo.substr(placed.order.orderNo.size() - 5);
    // The order and its fill, found by their event codes.
    const std::string& order = rows[0].substr(0, 4) == "1001" ? rows[0] : rows[1];
    const std::string& fill = rows[0].substr(0, 4) == "1001" ? rows[1] : rows[0];
    // layout, event, account, order number, trade class, credit, side, symbol, price, quantity
    EXPECT_EQ(order.substr(0, 33), "1001" "9800001" + no + "0 B2330  00000100");
    EXPECT_EQ(order.substr(33, 16), "0000000300000000");
    EXPECT_EQ(fill.substr(0, 4), "1088");
    EXPECT_EQ(fill.substr(25, 24), "000001000000000100000001") << "price, filled units, filled total";
    EXPECT_EQ(order.substr(55, 8), sim::BrokerToday());
    // each row carries its place in the stream
    EXPECT_EQ(rows[0].substr(69, 8), "00000001");
    EXPECT_EQ(rows[1].substr(69, 8), "00000002");
}

TEST_F(Notice, FuturesOrdersAndFillsBecomeFuturesRecords) {
    ConnectQueryChannel();
    ASSERT_TRUE(VTAddMsg("TF", "F900001", 0));
    sim::futures::FuturesBooks books(broker->Store());
    ASSERT_TRUE(books.SetCash("F900001", 100000000));
    sim::futures::FuturesBooks::NewOrder o;
    o.accountId = "F900001";
    o.commId = "TXFF4";
    o.side = "S";
    o.priceType = "L";
    o.price = "17600";  // above the market: a sell rests
    o.quantity = "2";
    o.cond = "R";
    o.offset = "0";
    o.orderType = "0";
    sim::futures::Order placed;
    auto out = books.PlaceOrder(o, &placed);
    ASSERT_TRUE(out.ok()) << out.code << " " << out.message;
    ASSERT_TRUE(books.AddFill(placed.orderNo, 1, 17600).ok());
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return RowsNotified("TF", "F900001").size() == 2; }))
        << server->Rows("TF", "F900001").size() << " rows on the server";
    auto rows = RowsNotified("TF", "F900001");
    std::string no = placed.orderNo.substr(placed.orderNo.size() - 5);
    // The order and its fill, found by their event codes.
    const std::string& order = rows[0].substr(3, 2) == "01" ? rows[0] : rows[1];
    const std::string& fill = rows[0].substr(3, 2) == "01" ? rows[1] : rows[0];
    // layout, product, event, account, order number, side, price type, offset, condition, symbol, side, price
    EXPECT_EQ(order.substr(0, 42), "11F01F900001" + no + "S000TXFF4     S0017600000");
    EXPECT_EQ(order.substr(63, 8), "00020000");
    EXPECT_EQ(fill.substr(3, 2), "88");
    EXPECT_EQ(fill.substr(63, 8), "00010001") << "one contract filled, one filled in all";
    // each row carries its place in the stream
    EXPECT_EQ(rows[0].substr(86, 8), "00000001");
    EXPECT_EQ(rows[1].substr(86, 8), "00000002");
}

// The report stream of an account: what happens after the subscription
// comes as message instances, one broker report text each (an order taken,
// then its fill, of a stock and of a futures account); what was there before
// is not reported.
TEST_F(Notice, OrderEventsAfterTheSubscriptionComeAsReports) {
    ConnectQueryChannel();
    sim::stock::OrderRequest r;
    r.account = "9800001";
    r.tt = "0";
    r.ot = "0";
    r.side = "B";
    r.stockId = "2330";
    r.quantity = "3";
    r.priceType = "L";
    r.price = "1";  // far below the market: rests
    ASSERT_TRUE(sim::stock::PlaceOrder(broker->Store(), r).Ok()) << "an order before the subscription";
    ASSERT_TRUE(VTAddMsg("TR", "9800001", 0));
    ASSERT_TRUE(VTAddMsg("TR", "F900001", 0));
    ASSERT_TRUE(win32ui::PumpMessagesUntil(
        [&] { return server->Subscribers("TR", "9800001") == 1 && server->Subscribers("TR", "F900001") == 1; }));
    server->PollBooks();
    auto placed = sim::stock::PlaceOrder(broker->Store(), r);
    ASSERT_TRUE(placed.Ok()) << placed.message;
    ASSERT_TRUE(sim::stock::FillOrder(broker->Store(), placed.order.orderNo, 3000, 1.0).Ok());
    sim::futures::FuturesBooks books(broker->Store());
    ASSERT_TRUE(books.SetCash("F900001", 100000000));
    sim::futures::FuturesBooks::NewOrder f;
    f.accountId = "F900001";
    f.commId = "TXFF4";
    f.side = "S";
    f.priceType = "L";
    f.price = "17600";
    f.quantity = "2";
    f.cond = "R";
    f.offset = "0";
    f.orderType = "0";
    sim::futures::Order fut;
    ASSERT_TRUE(books.PlaceOrder(f, &fut).ok());
    ASSERT_TRUE(books.AddFill(fut.orderNo, 1, 17600).ok());
    server->PollBooks();
    auto reports = [&](const std::string& key) {
        std::vector<std::string> out;
        for (const auto& g : g_got) {
            MsgNotifyRecord rec{};
            if (g.msg == WM_MSG_NOTIFY && g.wp == MSGN_INSTANCE &&
                VTMGetNotify(static_cast<UINT>(g.lp), &rec) == MSGN_INSTANCE && Text(rec.bytes + 9, 17) == key)
                out.push_back(Text(rec.bytes + 26, sizeof rec.bytes - 26));
        }
        return out;
    };
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return reports("9800001").size() >= 2 && reports("F900001").size() >= 2; }));
    const auto stock = reports("9800001");
    ASSERT_EQ(stock.size(), 2u) << "the order before the subscription is not reported";
    const std::string no = placed.order.orderNo.substr(placed.order.orderNo.size() - 5);
    // type, status, order number, trade type, order type, symbol, price, price type, side, quantity
    EXPECT_EQ(stock[0].substr(0, 4), "0330");
    EXPECT_EQ(stock[0].substr(15, 31), no + " 02330  000001000B00000003");
    EXPECT_EQ(stock[0].substr(54, 8), sim::BrokerToday());
    EXPECT_EQ(stock[1].substr(0, 4), "0380") << "wholly filled";
    EXPECT_EQ(stock[1].substr(38, 8), "00000003");
    const auto futures = reports("F900001");
    ASSERT_EQ(futures.size(), 2u);
    const std::string fno = fut.orderNo.substr(fut.orderNo.size() - 5);
    // type, product, status, order number, side, price type, condition, offset, symbol, side, price
    EXPECT_EQ(futures[0].substr(0, 49), "04F30" + std::string(14, ' ') + fno + "SLR0TXFF4     S0017600000");
    EXPECT_EQ(futures[1].substr(0, 5), "04F50") << "one of two contracts filled";
    EXPECT_EQ(futures[1].substr(70, 4), "0001");
}

TEST_F(Notice, RowsThatDoNotFollowAskForTheStreamAgain) {
    ConnectQueryChannel();
    ASSERT_TRUE(VTAddMsg("BN", "ALL", 0));
    server->PushNotice("first");
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return RowsNotified("BN", "ALL").size() == 1; }));
    // row 10 of the same day and generation, while one row is held
    server->SendRaw(qvmsg::EncodeFrame('R', {"BN", "ALL", "1", sim::BrokerToday(), "10", "late"}));
    server->PushNotice("second");
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return RowsNotified("BN", "ALL").size() == 2; }));
    void* sym = VTGetMsgSymbol("BN", "ALL");
    EXPECT_EQ(VTGetMsgSymbolCount(sym), 2) << "the stray row was not placed";
    VTReleaseMsgSymbol(sym);
    EXPECT_EQ(RowsNotified("BN", "ALL"), (std::vector<std::string>{"first", "second"}));
}

TEST_F(Notice, ServerFaultsEndInAStatus) {
    ConnectQueryChannel();
    ASSERT_TRUE(VTAddMsg("BN", "ALL", 0));
    struct Case {
        const char* what;
        std::string bytes;
        int status;
    };
    std::string huge = "\xff\xff\xff\x7f";
    std::string fieldTooLong = std::string("\x06\x00\x00\x00", 4) + "R" + std::string("\x40\x00\x00\x00", 4) + "x";
    std::string badRows = qvmsg::EncodeFrame('R', {"BN", "ALL", "x", "1", "1", "row"});
    std::string unknownOp = qvmsg::EncodeFrame('Z', {});
    std::string truncated = qvmsg::EncodeFrame('R', {"BN", "ALL", "1", "1", "1", "row"}).substr(0, 12);
    const Case cases[] = {
        {"frame length out of range", huge, MSGS_BAD_DATA},
        {"field longer than its frame", fieldTooLong, MSGS_BAD_DATA},
        {"rows with a bad number", badRows, MSGS_BAD_DATA},
        {"unknown operation", unknownOp, MSGS_BAD_DATA},
        {"closed in the middle of a frame", truncated, MSGS_LOST},
    };
    std::uint64_t taken = 0;
    for (const auto& c : cases) {
        // The client reports its reconnection when its connect completes,
        // which can be before the server has taken the new connection in or
        // has seen the old one end (bytes sent or a drop made then would
        // reach no one), and before its subscription is answered (rows sent
        // then would follow the bytes and change what they are).
        ASSERT_TRUE(win32ui::PumpMessagesUntil(
            [&] {
                return server->AcceptedConnections() > taken && server->Connections() == 1 &&
                       server->Subscribers("BN", "ALL") == 1;
            },
            20000))
            << c.what;
        taken = server->AcceptedConnections();
        g_got.clear();
        server->SendRaw(c.bytes);
        if (c.status == MSGS_LOST)
            server->DropConnections();
        EXPECT_TRUE(WaitStatus("TOR1", c.status)) << c.what;
        EXPECT_TRUE(WaitStatus("TOR1", MSGS_RECONNECTED)) << c.what << ": the channel comes back";
    }
    // after all that the stream still works
    g_got.clear();
    server->PushNotice("still here");
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] {
        auto rows = RowsNotified("BN", "ALL");
        return !rows.empty() && rows.back() == "still here";
    }));
}

TEST_F(Notice, QueryAnswerCutShortFailsWithAStatus) {
    ConnectQueryChannel();
    server->Push("TQ", "9800001", "one");
    MSGParamQuery q{};
    std::strcpy(q.msgId, "TQ");
    std::strcpy(q.msgKey, "9800001");
    server->CloseMidNextAnswer();
    DWORD h = 0;
    g_got.clear();
    ASSERT_TRUE(VDMQuery(&q, &h));
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] {
        for (const auto& r : g_got)
            if (r.msg == WM_MSG_DIRECT_NOTIFY && r.wp == 0 && static_cast<DWORD>(r.lp) == h)
                return true;
        return false;
    }));
    IMSGData* a = nullptr;
    ASSERT_TRUE(VDMGetInterfaceQuery(h, &a));
    EXPECT_NE(a->GetStatus(), 0);
    EXPECT_EQ(a->GetHeader(), nullptr);
    EXPECT_EQ(a->GetCount(), 0);
    char buf[8];
    EXPECT_FALSE(a->ReadRecords(buf));
    EXPECT_TRUE(VDMRelease(h));
    EXPECT_TRUE(WaitStatus("TOR1", MSGS_LOST));
    EXPECT_TRUE(WaitStatus("TOR1", MSGS_RECONNECTED));

    server->Stop();
    EXPECT_TRUE(WaitStatus("TOR1", MSGS_NO_SERVER));
    EXPECT_FALSE(VDMQuery(&q, &h)) << "no channel is up";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_FOUND));
}

TEST_F(Notice, WrongKeyIsRefusedAndUnknownChannelsFail) {
    VDMsgSetAuth("not-the-key");
    ASSERT_TRUE(VDMsgAddConnectInfo("TOR1", "127.0.0.1", "", server->Port()));
    ASSERT_TRUE(VDMsgConnect("TOR1", MSG_CONN_QUERY));
    EXPECT_TRUE(WaitStatus("TOR1", MSGS_REFUSED));
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] {
        for (const auto& r : g_got) {
            MsgNotifyRecord rec{};
            if (r.msg == WM_MSG_NOTIFY && r.wp == MSGN_DOWN &&
                VTMGetNotify(static_cast<UINT>(r.lp), &rec) == MSGN_DOWN && Text(rec.bytes, 276) == "TOR1")
                return true;
        }
        return false;
    })) << "the channel is not tried again and says so";
    EXPECT_FALSE(VDMsgConnect("NOPE", MSG_CONN_QUERY));
    EXPECT_FALSE(VDMsgAddConnectInfo("X", "127.0.0.1", "", 0));
    EXPECT_FALSE(VDMsgAddConnectInfo("X", "127.0.0.1", "", 70000));
    EXPECT_TRUE(VDMsgRemoveConnectInfo("TOR1"));
    EXPECT_FALSE(VDMsgRemoveConnectInfo("TOR1"));
    ASSERT_TRUE(VDMsgAddConnectInfo("HOST", "not-an-address", "", 1));
    ASSERT_TRUE(VDMsgConnect("HOST", MSG_CONN_QUERY));
    EXPECT_TRUE(WaitStatus("HOST", MSGS_NO_SERVER));
}

} // namespace

namespace {

TEST_F(Notice, NoKeyIsWrittenInClear) {
    ASSERT_TRUE(QVLogInit((home.str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, 0));
    VDMsgSetAuth("not-the-key");
    ASSERT_TRUE(VDMsgAddConnectInfo("BAD", "127.0.0.1", "", server->Port()));
    ASSERT_TRUE(VDMsgConnect("BAD", MSG_CONN_QUERY));
    ASSERT_TRUE(WaitStatus("BAD", MSGS_REFUSED));
    VDMsgSetAuth("vd-key-1");
    ConnectQueryChannel();
    server->SendRaw(qvmsg::EncodeFrame('Z', {}));
    ASSERT_TRUE(WaitStatus("TOR1", MSGS_BAD_DATA));
    VDMsgShutdown();
    QVLogFini();
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home.path())) {
        if (!e.is_regular_file())
            continue;
        ++files;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        for (const char* secret : {"vd-key-1", "not-the-key", "pw-Notice-1"})
            EXPECT_EQ(ss.str().find(secret), std::string::npos) << secret << " in " << e.path();
    }
    EXPECT_GT(files, 0) << "the log was written";
}

} // namespace
