// The stock manager's relay: registration, the order in which windows get a
// notification, windows that go away, notifications that are dropped, and
// relays after the stock manager is gone.
#include "common/stock/stockmgr.h"
#include "qvstock/qvstock.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

// Every notification a recording window receives, as (window, message, kind).
struct Received {
    // The lParam is not recorded, so comparisons cover the window, message and kind only.
    HWND hWnd;
    UINT message;
    WPARAM kind;
    // The defaulted comparison lets EXPECT_EQ match a whole vector of records at once, order
    // included.
    bool operator==(const Received&) const = default;
};
// All recording windows append to this one list, so it also holds the order in which different
// windows were reached.
std::vector<Received> g_received;
// What a window does while it handles a relayed notification.
std::map<HWND, std::function<void()>> g_onReceive;

// The window procedure answers every message in the notification range with 0 and passes the rest
// to the default handling. The record is written before the window's callback runs, so a window
// that unregisters itself in the callback still appears in the list.
LRESULT CALLBACK RecordProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg >= WM_QUOTE_NOTIFY && msg <= WM_MSG_DIRECT_NOTIFY) {
        g_received.push_back({h, msg, wp});
        if (auto it = g_onReceive.find(h); it != g_onReceive.end()) it->second();
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// Gives each test its own manager with a notify window under a hidden frame. A test registers
// windows from NewWindow, sends through RelayToStockMgr and then reads g_received.
class StockMgrRelay : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordProc;
        wc.lpszClassName = "StockMgrRelayTest";
        // The result is not checked, so a class still registered from an earlier test does not
        // stop the setup.
        RegisterClass(&wc);
        ASSERT_TRUE(parent_.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
        mgr_ = new CStockMgr();
        // RelayToStockMgr takes no manager argument; the tests rely on this global naming the
        // current one.
        g_pStockMgr = mgr_;
        ASSERT_TRUE(mgr_->CreateNotifyWnd(&parent_));
        g_received.clear();
        g_onReceive.clear();
    }
    void TearDown() override {
        // A test that deletes the manager itself must set mgr_ to null, which makes this delete do
        // nothing. The manager goes first, while its registered windows and the frame still exist.
        delete mgr_;
        for (HWND h : windows_)
            if (IsWindow(h)) DestroyWindow(h);
        parent_.DestroyWindow();
        g_onReceive.clear();
    }
    // Makes a message-only window, which is never shown and gets only what is sent to it. The
    // handle is remembered so that TearDown can destroy it.
    HWND NewWindow() {
        HWND h = CreateWindowEx(0, "StockMgrRelayTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        windows_.push_back(h);
        return h;
    }
    // Reduces the records to the window handles, for tests that care only about who was reached
    // and in what sequence.
    std::vector<HWND> Order() const {
        std::vector<HWND> out;
        for (const Received& r : g_received) out.push_back(r.hWnd);
        return out;
    }
    // A quote notification (kind 3, a quote) through the notify window.
    LRESULT SendQuote() { return RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_QUOTE, 0); }

    CWnd parent_;
    CStockMgr* mgr_ = nullptr;
    std::vector<HWND> windows_;
};

TEST_F(StockMgrRelay, RegisteringTwiceKeepsOneEntryAndUnregisteringTwiceFindsItOnce) {
    HWND a = NewWindow();
    EXPECT_TRUE(mgr_->AddNotifyWnd(a));
    EXPECT_FALSE(mgr_->AddNotifyWnd(a));
    EXPECT_TRUE(mgr_->AddNotifyWnd(nullptr)) << "a null handle is accepted like any other";
    // The two entries are a and the null handle; the refused second registration of a added
    // nothing.
    EXPECT_EQ(mgr_->GetNotifyWndCount(), 2);
    EXPECT_TRUE(mgr_->RemoveNotifyWnd(a));
    EXPECT_FALSE(mgr_->RemoveNotifyWnd(a));
    EXPECT_EQ(mgr_->GetNotifyWndCount(), 1);
}

TEST_F(StockMgrRelay, WindowsGetEachNotificationInRegistrationOrder) {
    HWND a = NewWindow(), b = NewWindow(), c = NewWindow();
    for (HWND h : {a, b, c}) mgr_->AddNotifyWnd(h);
    // A relay answers 1 when the notification was passed on; the dropped ones further down answer
    // 0.
    EXPECT_EQ(SendQuote(), 1);
    EXPECT_EQ(Order(), (std::vector<HWND>{a, b, c}));

    // unregistering and registering again moves a window to the end
    mgr_->RemoveNotifyWnd(a);
    // Removing a leaves b, c, and adding it again appends it, which gives b, c, a.
    mgr_->AddNotifyWnd(a);
    g_received.clear();
    SendQuote();
    EXPECT_EQ(Order(), (std::vector<HWND>{b, c, a}));
}

TEST_F(StockMgrRelay, EveryNotificationMessageIsRelayedUnchanged) {
    HWND a = NewWindow();
    mgr_->AddNotifyWnd(a);
    // The table is both input and expected result: every row names window a, so the recorded list
    // must equal it row for row.
    const std::vector<Received> sent = {
        {a, WM_QUOTE_NOTIFY, VDS_TICK},
        {a, WM_SESSION_NOTIFY, 2},
        {a, WM_MSG_NOTIFY, 0},
        {a, WM_QUERY_NOTIFY, 7},
        {a, WM_MSG_DIRECT_NOTIFY, 0},
    };
    for (const Received& r : sent) EXPECT_EQ(RelayToStockMgr(r.message, r.kind, 0), 1) << r.message;
    EXPECT_EQ(g_received, sent);
}

TEST_F(StockMgrRelay, ADestroyedWindowIsSkippedAndStaysRegistered) {
    HWND a = NewWindow(), b = NewWindow();
    mgr_->AddNotifyWnd(a);
    mgr_->AddNotifyWnd(b);
    DestroyWindow(a);
    SendQuote();
    EXPECT_EQ(Order(), (std::vector<HWND>{b}));
    // Destroying a window does not unregister it. The count stays 2 although only b was reached,
    // so an owner has to call RemoveNotifyWnd itself.
    EXPECT_EQ(mgr_->GetNotifyWndCount(), 2);
}

TEST_F(StockMgrRelay, WindowsThatRegisterOrUnregisterDuringARelay) {
    HWND a = NewWindow(), b = NewWindow(), c = NewWindow(), late = NewWindow();
    for (HWND h : {a, b, c}) mgr_->AddNotifyWnd(h);
    // a unregisters itself and b, and registers a newcomer
    g_onReceive[a] = [&] {
        // These calls change the list a, b, c to c, late while the relay is still at a. The
        // running relay must then pass over b, must not lose c although two entries before it
        // vanished, and must not reach late.
        mgr_->RemoveNotifyWnd(a);
        mgr_->RemoveNotifyWnd(b);
        mgr_->AddNotifyWnd(late);
    };
    SendQuote();
    EXPECT_EQ(Order(), (std::vector<HWND>{a, c})) << "b went away, the newcomer waits for the next relay";
    g_onReceive.clear();
    g_received.clear();
    SendQuote();
    EXPECT_EQ(Order(), (std::vector<HWND>{c, late}));
    EXPECT_EQ(mgr_->GetNotifyWndCount(), 2);
}

TEST_F(StockMgrRelay, WithNoWindowANotificationStillReachesTheQuoteDataLibrary) {
    // Only the difference is checked, because earlier relays in the same process may already have
    // raised the count.
    const long long before = qvStockNotifyCount();
    EXPECT_EQ(SendQuote(), 1);
    EXPECT_EQ(qvStockNotifyCount(), before + 1);
}

TEST_F(StockMgrRelay, OnlyQuoteNotificationsReachTheQuoteDataLibrary) {
    // an account-query request that timed out (kind 3, lParam its handle)
    // or came back unreadable (kind 4) shares its numbers with the quote
    // kinds: the quote data library must not read the handle as a quote
    HWND a = NewWindow();
    mgr_->AddNotifyWnd(a);
    const long long before = qvStockNotifyCount();
    const struct {
        UINT message;
        WPARAM kind;
    } others[] = {{WM_QUERY_NOTIFY, 3}, {WM_QUERY_NOTIFY, 4}, {WM_QUERY_NOTIFY, 11},
                  {WM_MSG_DIRECT_NOTIFY, 3}};
    g_received.clear();
    // The lParam 7 is a plain number and not the address of a quote, so a library that took it for
    // one would read through a bad pointer.
    for (const auto& o : others) EXPECT_EQ(RelayToStockMgr(o.message, o.kind, 7), 1) << o.message << ":" << o.kind;
    EXPECT_EQ(qvStockNotifyCount(), before);
    EXPECT_EQ(g_received.size(), sizeof others / sizeof others[0]) << "every one still reaches the windows";
}

// Quote notifications that the stock manager acts on before the relay.
struct QuoteCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters
    // and digits.
    const char* name;
    WPARAM kind;
    int state;          // connection state for kind 0
    int connectedBefore;
    // 1 when the notification went on to the windows, 0 when it was dropped.
    LRESULT result;
    bool relayed;
    int connectedAfter;
};

// The relay fixture already derives from testing::Test, so only the parameter interface is added;
// a second Test base would make the class ambiguous.
class StockMgrQuoteKinds : public StockMgrRelay, public ::testing::WithParamInterface<QuoteCase> {};

TEST_P(StockMgrQuoteKinds, ActsThenRelaysOrDrops) {
    const QuoteCase& c = GetParam();
    HWND a = NewWindow();
    mgr_->AddNotifyWnd(a);
    // The flag is set beforehand so that a "down" state has something to clear and a failed pull
    // has something to keep.
    mgr_->SetConnected(c.connectedBefore);
    // The state travels as a pointer to a 32-bit integer in lParam. The local variable outlives
    // the call that reads it.
    int32_t state = c.state;
    EXPECT_EQ(RelayToStockMgr(WM_QUOTE_NOTIFY, c.kind, reinterpret_cast<LPARAM>(&state)), c.result);
    EXPECT_EQ(g_received.size(), c.relayed ? 1u : 0u);
    EXPECT_EQ(mgr_->IsConnected(), c.connectedAfter);
}

// States 100, 106 and 108 turn the flag from 0 to 1, 101 and 107 turn it from 1 to 0, and 102
// leaves it at 1; all of these are still relayed. Kinds 16 and 18 answer 0 and reach no window
// when there is no news service.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StockMgrQuoteKinds,
    ::testing::Values(QuoteCase{"Up", 0, 100, 0, 1, true, 1}, QuoteCase{"UpPulling", 0, 106, 0, 1, true, 1},
                      QuoteCase{"UpHttp", 0, 108, 0, 1, true, 1}, QuoteCase{"Down", 0, 101, 1, 1, true, 0},
                      QuoteCase{"DownPulling", 0, 107, 1, 1, true, 0},
                      QuoteCase{"PullFailedKeepsFlag", 0, 102, 1, 1, true, 1},
                      QuoteCase{"NewsSyncWithoutNewsService", 16, 0, 0, 0, false, 0},
                      QuoteCase{"HeadlineWithoutNewsService", 18, 0, 0, 0, false, 0},
                      QuoteCase{"QuoteIsRelayed", 3, 0, 0, 1, true, 0},
                      QuoteCase{"TradeInfoIsRelayed", 31, 0, 0, 1, true, 0}),
    [](const ::testing::TestParamInfo<QuoteCase>& info) { return std::string(info.param.name); });

TEST_F(StockMgrRelay, RelaysAfterTheStockManagerIsGoneAreDropped) {
    HWND a = NewWindow();
    mgr_->AddNotifyWnd(a);
    // Fini takes away the notify window while the manager object, and the registration of a, still
    // exist. The two stages of going away are therefore checked separately.
    mgr_->Fini();
    EXPECT_EQ(SendQuote(), 0) << "the notify window is gone";
    delete mgr_;
    // Keeps TearDown from deleting the manager a second time.
    mgr_ = nullptr;
    EXPECT_EQ(g_pStockMgr, nullptr);
    EXPECT_EQ(SendQuote(), 0) << "the stock manager is gone";
    EXPECT_EQ(RelayToStockMgr(WM_SESSION_NOTIFY, 3, 0), 0);
    EXPECT_TRUE(g_received.empty());
}

} // namespace

namespace {

TEST(StockMgrInit, BeforeAnyLoginTheServicesComeUpWithEmptyTexts) {
    win32ui::EnsureTestApplication();
    sorvik::test::TempHome home;
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    {
        // The inner block ends the manager's life before its parent frame is destroyed below.
        CStockMgr mgr;
        ASSERT_TRUE(mgr.CreateNotifyWnd(&frame));
        // The list manager exists only between Init and Fini: null here, set after Init and null
        // again after Fini.
        EXPECT_EQ(mgr.GetSymbolListMgr(), nullptr);
        EXPECT_TRUE(mgr.Init()) << "a first start has no HTML host or user id yet";
        EXPECT_NE(mgr.GetSymbolListMgr(), nullptr);
        EXPECT_NE(mgr.GetSymbolTableMgr(), nullptr);
        EXPECT_NE(mgr.GetTitleMgr(), nullptr);
        EXPECT_TRUE(mgr.GetHtmlServer().IsEmpty());
        EXPECT_TRUE(mgr.GetUserID().IsEmpty());
        mgr.Fini();
        EXPECT_EQ(mgr.GetSymbolListMgr(), nullptr);
        EXPECT_FALSE(::IsWindow(mgr.GetSafeHwnd()));
        mgr.Fini();  // a second time is harmless
    }
    frame.DestroyWindow();
}

} // namespace
