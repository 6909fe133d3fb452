// Alerts evaluated on the simulated exchange's quotes under a test clock.
#include "qvalert/alertmgr.h"
#include "qvalert/symbolalertdata.h"

#include "../quote/quote_fixture.h"
#include "win32/wndtest.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using quotetest::QuoteFixture;

// Turns a price in its smallest units into the text an alert takes. The fraction is padded to its
// full width: 60005 with 2 decimals gives 600 and 5, written "600.05" and not "600.5". Expects
// units of 0 or more, since the remainder of a negative number would bring its own sign into the
// fraction.
std::string PriceText(long long units, int decimals) {
    long long scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    char buf[40];
    if (decimals == 0) std::snprintf(buf, sizeof buf, "%lld", units);
    else std::snprintf(buf, sizeof buf, "%lld.%0*lld", units / scale, decimals, units % scale);
    return buf;
}

// A file that can't be opened gives an empty string, so a test that looks for content fails on its
// own comparison.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Joins the simulated quotes to an alert manager. prices and volumes get one entry for each second
// stepped, at the same index, and keep growing over several Step calls until a test clears them.
class AlertFixture : public QuoteFixture {
protected:
    std::string Folder() const { return (home.path() / "Data").string(); }
    // Advances one second at a time, handing every notification to the manager
    // and recording the observed price and volume after each step.
    void Step(CQvAlertMgr& mgr, const char* symbol, int seconds) {
        // A key of the test's own: what it observes is independent of the keys the manager holds
        // for its alerts.
        CStockKey watch(symbol);
        for (int i = 0; i < seconds; ++i) {
            Run(1);
            // Delivered second by second, not in one batch at the end, so the manager's evaluation
            // keeps pace with the prices recorded here and a crossing falls between the same two
            // prices.
            Deliver(mgr);
            prices.push_back(watch.GetField(FID_PRICE));
            volumes.push_back(watch.GetField(FID_TOTAL_VOLUME));
        }
        // Runs once, after the last delivery; the tests read the history only after this call.
        mgr.AlertIdleProc();
    }
    // Hands the collected notifications' records to the manager.
    void Deliver(CQvAlertMgr& mgr) {
        for (const auto& n : notes) {
            void* rec = nullptr;
            int code = 0;
            if (VDGetNotify(n.handle, &rec, &code, static_cast<WPARAM>(n.kind)) && rec)
                mgr.OnVDSDataNotify(static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(rec));
        }
        // Each handle is handed over once; without this the next second would deliver the old
        // notifications again.
        notes.clear();
    }
    std::vector<int> prices;
    std::vector<long long> volumes;
};

TEST(AlertParse, ScaledValues) {
    // The value is the number times ten to the decimals: "600.5" with 2 gives 60050 and "0.05"
    // gives 5. Spaces around the number are allowed; a digit more than the decimals hold, a sign,
    // a letter, a second point or no digit at all is refused, not rounded or cut.
    struct Case { const char* text; int decimals; bool ok; long long value; };
    const Case cases[] = {
        {"600", 2, true, 60000}, {"600.5", 2, true, 60050}, {" 12.34 ", 2, true, 1234},
        {"0.05", 2, true, 5}, {"1.234", 2, false, 0}, {"", 2, false, 0}, {".", 2, false, 0},
        {"1.2.3", 2, false, 0}, {"-5", 2, false, 0}, {"12a", 0, false, 0}, {"12000", 0, true, 12000},
    };
    for (const Case& c : cases) {
        long long v = -1;
        EXPECT_EQ(QvAlertParseScaled(c.text, c.decimals, &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST_F(AlertFixture, PriceAndVolumeAlertsFireOnceWhenTheQuoteGetsThere) {
    CQvAlertMgr mgr(true);
    ASSERT_EQ(mgr.Init(Folder().c_str(), "test", nullptr, ""), 1);
    CStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound());
    const int dec = key.GetDecimalPt();
    const int start = key.GetField(FID_PRICE);
    const long long startVol = key.GetField(FID_TOTAL_VOLUME);
    ASSERT_NE(start, QV_MISSING);

    // Learn where the price goes in the next ten minutes on a second clock, then
    // set alerts on that path and replay the same minutes.
    std::vector<int> path;
    std::vector<long long> vols;
    {
        // An exchange of its own with the fixture's seed and date yields the same tape, so the
        // future can be read without moving the service's clock.
        sim::Exchange ex(quotetest::kSeed, quotetest::kDate);
        auto tape = ex.Tape(ex.Find("2330.TW"), quotetest::kDate);
        ASSERT_TRUE(tape);
        long long v = 0;
        int last = start;
        size_t t = 0;
        for (int s = 1; s <= 600; ++s) {
            // t is kept across the seconds, so each trade is taken once. The first round also runs
            // through the trades up to 10:00:00: they set the last price but add no volume,
            // because startVol already holds it. A trade at 36000 changes only last; one at 36001
            // changes both.
            for (; t < tape->trades.size() && tape->trades[t].secs <= 10 * 3600 + s; ++t) {
                last = tape->trades[t].price;
                if (tape->trades[t].secs > 10 * 3600) v += tape->trades[t].volume;
            }
            path.push_back(last);
            vols.push_back(startVol + v);
        }
    }
    const int hi = *std::max_element(path.begin(), path.end());
    const int lo = *std::min_element(path.begin(), path.end());
    ASSERT_LT(lo, hi) << "the price moves in ten minutes";
    // A crossing needs a level on the other side of the start. With a path from 59900 to 60100, a
    // start of 60000 crosses 60100 going up; a start of 60100 can't, so 59900 is taken, crossed
    // going down.
    const int cross = start < hi ? hi : lo;   // reached from the start: crossed

    // The alerts come in pairs: one exactly at the furthest point the path reaches, or at a volume
    // passed on the way, and one a single unit beyond that must stay silent.
    struct Case { int kind, code; long long value; bool fires; };
    const Case cases[] = {
        {ALERT_PRICE, 0, hi, true},  {ALERT_PRICE, 0, hi + 1, false},
        {ALERT_PRICE, 1, lo, true},  {ALERT_PRICE, 1, lo - 1, false},
        {ALERT_PRICE, 2, cross, true}, {ALERT_PRICE, 2, hi + 1, false},
        {ALERT_VOLUME, 0, vols[300], true}, {ALERT_VOLUME, 0, vols.back() + 1, false},
    };
    for (const Case& c : cases) {
        QvAlertItem item;
        item.kind = c.kind;
        item.code = c.code;
        item.value = c.kind == ALERT_PRICE ? PriceText(c.value, dec) : std::to_string(c.value);
        // The id is given in lower case on purpose; the hits are expected to carry "2330.TW".
        ASSERT_TRUE(mgr.AddAlert("2330.tw", item)) << item.value;
    }

    // how often each case should fire over a run of observed prices and volumes
    auto expectFired = [&](int before, const std::vector<int>& ps, const std::vector<long long>& vs, const char* phase) {
        std::vector<QvAlertHit> hits = mgr.GetAlertHistory();
        for (const Case& c : cases) {
            bool want = false;
            // before is the price ahead of the first entry, so a crossing in the very first second
            // counts. For a level of 60100, a move from 60000 to 60200 is a crossing although
            // 60100 was never seen; a move that starts at 60100 is not.
            int prev = before;
            for (size_t i = 0; i < ps.size(); ++i) {
                if (c.kind == ALERT_VOLUME) want |= vs[i] >= c.value;
                else if (c.code == 0) want |= ps[i] >= c.value;
                else if (c.code == 1) want |= ps[i] <= c.value;
                else want |= (prev < c.value && ps[i] >= c.value) || (prev > c.value && ps[i] <= c.value);
                prev = ps[i];
            }
            std::string value = c.kind == ALERT_PRICE ? PriceText(c.value, dec) : std::to_string(c.value);
            auto n = std::count_if(hits.begin(), hits.end(), [&](const QvAlertHit& h) {
                return h.kind == c.kind && h.code == c.code && h.value == value;
            });
            // At most one hit for each alert, however many seconds meet its condition. The value
            // text is part of the match, which keeps the alerts at hi and hi + 1 apart.
            EXPECT_EQ(n, want ? 1 : 0) << phase << " " << c.kind << "/" << c.code << " " << value;
        }
    };

    Step(mgr, "2330.TW", 600);
    // The expectations below are worked out from path, so they mean something only if the service
    // showed these very prices.
    ASSERT_EQ(prices, path) << "the replay follows the tape";
    ASSERT_EQ(volumes, vols);
    expectFired(start, path, vols, "day");
    for (const QvAlertHit& h : mgr.GetAlertHistory()) {
        EXPECT_EQ(h.symbol, "2330.TW");
        EXPECT_EQ(h.date, quotetest::kDate);
        if (h.kind == ALERT_VOLUME) {
            // One trade can carry the total past the level, so the volume at the hit may be
            // larger. The two price checks below are exact because the path has nothing beyond hi
            // or lo.
            EXPECT_GE(h.volume, vols[300]);
        }
        if (h.kind == ALERT_PRICE && h.code == 0) {
            EXPECT_EQ(h.price, hi);
        }
        if (h.kind == ALERT_PRICE && h.code == 1) {
            EXPECT_EQ(h.price, lo);
        }
    }
    for (const Case& c : cases) {
        if (c.kind != ALERT_PRICE) continue;
        // Checks the fires column, which the counting above doesn't use, against the path itself.
        bool reached = c.code == 0 ? hi >= c.value : c.code == 1 ? lo <= c.value : c.value == cross;
        EXPECT_EQ(reached, c.fires) << "the table agrees with the path";
    }

    // a new day clears the marks: each alert may fire again
    ASSERT_TRUE(InitTarvelSymbolAlertData(&mgr));
    ITarvelSymbolAlertData* data = GetITarvelSymbolAlertDataHandle();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetAlertMgr(), &mgr);
    // Reset lets the alerts fire again, but the earlier hits would still be counted, so the
    // history is cleared as well.
    data->Reset();
    mgr.ClearAlertHistory();
    // Taken before the list is emptied: it is the price the first crossing of the new phase is
    // measured from.
    const int last = prices.back();
    prices.clear();
    volumes.clear();
    Step(mgr, "2330.TW", 60);
    expectFired(last, prices, volumes, "after reset");
    EXPECT_FALSE(mgr.GetAlertHistory().empty()) << "the volume level is still passed";
    LogoutTarvelSymbolAlertData();
    EXPECT_EQ(GetITarvelSymbolAlertData(), nullptr);
    FiniTarvelSymbolAlertData();
}

TEST_F(AlertFixture, LimitAlertFiresWhenATradeHitsTheLimit) {
    // find a stock whose day reaches a limit, and the first trade there
    sim::Exchange ex(quotetest::kSeed, quotetest::kDate);
    std::string id;
    int when = -1, code = -1;
    for (int i = 0; i < ex.Count() && id.empty(); ++i) {
        const sim::Instrument& in = ex.At(i);
        if (in.kind != sim::Kind::Stock || !in.hasLimits) continue;
        auto tape = ex.Tape(i, quotetest::kDate);
        if (!tape) continue;
        for (const sim::Trade& t : tape->trades) {
            // Leaves out the first minute, so that the clock can be set 30 seconds ahead of the
            // trade and still be after 9:00.
            if (t.secs < 9 * 3600 + 60) continue;
            if (t.price == tape->limitUp || t.price == tape->limitDown) {
                id = in.id;
                when = t.secs;
                code = t.price == tape->limitUp ? 0 : 1;
                break;
            }
        }
    }
    ASSERT_FALSE(id.empty()) << "the simulated day has a stock at a limit";
    // For a trade at 36000 the clock starts at 35970; 29 steps end at 35999, one second short of
    // it, and 2 more end at 36001, just past it.
    clock.Set(sim::ExchangeMs(quotetest::kDate, when - 30));
    VDPump();
    // What the jump in time produced is dropped here, before the manager exists, so that only the
    // stepped seconds can raise an alert.
    notes.clear();

    CQvAlertMgr mgr;
    ASSERT_EQ(mgr.Init(Folder().c_str(), "test", nullptr, ""), 1);
    QvAlertItem at, other;
    at.kind = other.kind = ALERT_LIMIT;
    at.code = code;
    // The opposite limit is watched too and must stay silent, which the single hit below confirms.
    other.code = 1 - code;
    ASSERT_TRUE(mgr.AddAlert(id, at));
    ASSERT_TRUE(mgr.AddAlert(id, other));
    Step(mgr, id.c_str(), 29);
    EXPECT_TRUE(mgr.GetAlertHistory().empty()) << "not before the trade";
    Step(mgr, id.c_str(), 2);
    auto hits = mgr.GetAlertHistory();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].code, code);
    EXPECT_EQ(hits[0].symbol, id);
}

TEST_F(AlertFixture, AlertListIsSavedAndReadBack) {
    {
        // This manager ends with the block, so the second one can know the alerts only from the
        // file.
        CQvAlertMgr mgr;
        ASSERT_EQ(mgr.Init(Folder().c_str(), "test", nullptr, ""), 1);
        QvAlertItem price{ALERT_PRICE, 2, "600.5", true, false};
        QvAlertItem vol{ALERT_VOLUME, 0, "5000", false, false};
        ASSERT_TRUE(mgr.AddAlert("2330.TW", price));
        ASSERT_TRUE(mgr.AddAlert("2317.TW", vol));
        // refused: bad value, kind, code, unknown symbol
        EXPECT_FALSE(mgr.AddAlert("2330.TW", {ALERT_PRICE, 0, "abc", true, false}));
        EXPECT_FALSE(mgr.AddAlert("2330.TW", {7, 0, "1", true, false}));
        EXPECT_FALSE(mgr.AddAlert("2330.TW", {ALERT_PRICE, 3, "1", true, false}));
        // The item itself is a good one, so the unknown symbol is the only ground for refusing it.
        EXPECT_FALSE(mgr.AddAlert("NOSUCH.TW", price));
        EXPECT_FALSE(mgr.RemoveAlert("2330.TW", 5));
    }
    std::string xml = ReadFile(home.path() / "Data" / "AlertList.xml");
    EXPECT_NE(xml.find("<Symbol ID=\"2330.TW\">"), std::string::npos) << xml;
    // The value is saved as the text that was entered, not scaled, and the kind as its number: a
    // price alert is 48, a volume alert 49. Renumbering the kinds would change the meaning of
    // lists already saved.
    EXPECT_NE(xml.find("Kind=\"48\" Code=\"2\" Value=\"600.5\" Active=\"1\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("Kind=\"49\" Code=\"0\" Value=\"5000\" Active=\"0\""), std::string::npos) << xml;

    CQvAlertMgr mgr;
    ASSERT_EQ(mgr.Init(Folder().c_str(), "test", nullptr, ""), 1);
    {
        CAlertWLockGuard lock(mgr);
        ASSERT_EQ(mgr.AlertMap().size(), 2u);
        const QvAlertList& l = mgr.AlertMap().at("2330.TW");
        ASSERT_EQ(l.items.size(), 1u);
        EXPECT_EQ(l.items[0].value, "600.5");
        EXPECT_NE(l.key, nullptr) << "subscribed at Init";
        EXPECT_FALSE(mgr.AlertMap().at("2317.TW").items[0].active);
    }
    // an outside change is taken by AlertParamUpdate; the dropped symbol goes
    ASSERT_TRUE(mgr.RemoveAlert("2317.TW", 0));
    {
        std::ofstream out(home.path() / "Data" / "AlertList.xml");
        out << "<AlertList><Symbol ID='2330.TW'><Alert Kind='48' Code='0' Value='700'/>"
               "<Alert Kind='48' Code='0' Value='x'/></Symbol><Symbol ID='2317.TW'>"
               "<Alert Kind='50' Code='1' Value=''/></Symbol></AlertList>";
    }
    ASSERT_TRUE(mgr.AlertParamUpdate());
    CAlertWLockGuard lock(mgr);
    ASSERT_EQ(mgr.AlertMap().size(), 2u);
    // The file replaces the list in memory: had the 600.5 alert been kept beside the 700 one,
    // there would be two.
    EXPECT_EQ(mgr.AlertMap().at("2330.TW").items.size(), 1u) << "the damaged entry is skipped";
    EXPECT_NE(mgr.AlertMap().at("2317.TW").key, nullptr) << "a new symbol gets its key";
}

TEST_F(AlertFixture, DamagedFileIsReportedAndKept) {
    std::filesystem::create_directories(home.path() / "Data");
    const std::string junk = "<AlertList><Symbol";
    { std::ofstream(home.path() / "Data" / "AlertList.xml") << junk; }
    CQvAlertMgr mgr;
    // A list that can't be parsed makes Init return 0 with an error text, and the file must stay
    // as it was: saving an empty list over it would lose the user's alerts.
    EXPECT_EQ(mgr.Init(Folder().c_str(), "test", nullptr, ""), 0);
    EXPECT_FALSE(mgr.GetLastError().empty());
    EXPECT_EQ(ReadFile(home.path() / "Data" / "AlertList.xml"), junk);
}

TEST_F(AlertFixture, WriteLockIsReentrantAndExcludesOtherThreads) {
    CQvAlertMgr mgr;
    ASSERT_EQ(mgr.Init(Folder().c_str(), "test", nullptr, ""), 1);
    ASSERT_TRUE(mgr.AddAlert("2330.TW", {ALERT_PRICE, 0, "1", true, false}));
    mgr.AlertWLock();
    mgr.AlertWLock();   // the same thread again, as a relayed notification does
    // notifications evaluated while the lock is held on this thread
    Run(5);
    // The manager evaluates these on the thread that already holds the lock twice; a lock that
    // isn't reentrant would hang here.
    Deliver(mgr);
    std::atomic<bool> otherGot{false};
    std::thread other([&] {
        mgr.AlertWLock();
        otherGot = true;
        mgr.AlertWUnlock();
    });
    // The yields give the other thread time to get in if the lock let it. A lock that works passes
    // whatever the scheduling, since the flag can't be set before the second unlock.
    for (int i = 0; i < 1000; ++i) std::this_thread::yield();
    EXPECT_FALSE(otherGot) << "held twice by this thread";
    mgr.AlertWUnlock();
    for (int i = 0; i < 1000; ++i) std::this_thread::yield();
    EXPECT_FALSE(otherGot) << "still held once";
    mgr.AlertWUnlock();
    // The join comes before the last check, so the other thread has surely had its turn; if one
    // unlock didn't count, the test would hang here.
    other.join();
    EXPECT_TRUE(otherGot);
    mgr.AlertIdleProc();
    EXPECT_EQ(mgr.GetAlertHistory().size(), 1u) << "any price is at or above 1";
}

LRESULT CALLBACK PlainProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(h, msg, wp, lp); }

// Stands in for the program that opens a symbol. Each call is kept as one text such as
// "2317.TW/0", so a single comparison covers symbol, mode and order.
class CRecordingHistHost : public IAlertHistHost {
public:
    std::vector<std::string> opened;
    BOOL PostSymbol(const char* symbol, int mode) override {
        opened.push_back(std::string(symbol) + "/" + std::to_string(mode));
        return TRUE;
    }
};

// After a login the alerts come from the account's own folder; the day's
// raised alerts stay, and a row of the history (newest first) opens its
// symbol through the registered program only.
TEST_F(AlertFixture, AccountFolderAlertsAndHistoryRowsOpenTheirSymbol) {
    const std::filesystem::path own = home.path() / "Acct" / "Data";
    std::filesystem::create_directories(own);
    { std::ofstream(own / "AlertList.xml") << "<AlertList><Symbol ID='2317.TW'><Alert Kind='48' Code='0' Value='1'/></Symbol></AlertList>"; }
    CQvAlertMgr mgr(true);
    ASSERT_EQ(mgr.Init(Folder().c_str(), "test", nullptr, ""), 1);
    ASSERT_TRUE(mgr.AddAlert("2330.TW", {ALERT_PRICE, 0, "1", true, false}));
    Step(mgr, "2330.TW", 5);
    ASSERT_EQ(mgr.GetAlertHistory().size(), 1u);

    EXPECT_TRUE(mgr.ResetFolder((own.string() + "/").c_str(), "/snd/"));
    // The folder was passed with a slash at its end and comes back without it, so the call further
    // down with the plain path is recognised as the same folder.
    EXPECT_EQ(mgr.GetDataFolder(), own.string());
    EXPECT_EQ(mgr.GetSoundFolder(), "/snd/");
    {
        CAlertWLockGuard lock(mgr);
        // Only the account's symbol is left; the 2330.TW alert belonged to the folder before.
        ASSERT_EQ(mgr.AlertMap().size(), 1u);
        EXPECT_NE(mgr.AlertMap().at("2317.TW").key, nullptr) << "subscribed anew";
    }
    EXPECT_TRUE(mgr.ResetFolder(own.string().c_str(), nullptr)) << "the folder in use: nothing";
    Step(mgr, "2317.TW", 5);
    ASSERT_EQ(mgr.GetAlertHistory().size(), 2u) << "the day's history stays";

    CRecordingHistHost host, other;
    EXPECT_FALSE(mgr.OpenHistorySymbol(0)) << "no program registered";
    mgr.AddAlertHistDlg(&host);
    // Removing a host that isn't the registered one changes nothing: the rows below still open
    // through the first.
    mgr.RemoveAlertHistDlg(&other);
    EXPECT_TRUE(mgr.OpenHistorySymbol(0));
    EXPECT_TRUE(mgr.OpenHistorySymbol(1));
    EXPECT_FALSE(mgr.OpenHistorySymbol(2));
    EXPECT_FALSE(mgr.OpenHistorySymbol(-1));
    // Row 0 is the later hit, 2317.TW, and row 1 the earlier 2330.TW. The calls with 2 and -1 are
    // outside the two rows and left no entry.
    EXPECT_EQ(host.opened, (std::vector<std::string>{"2317.TW/0", "2330.TW/0"}));
    mgr.RemoveAlertHistDlg(&host);
    EXPECT_EQ(mgr.GetAlertHistHost(), nullptr);
}

TEST_F(AlertFixture, RaisedAlertsArePostedToTheParentAtIdle) {
    win32ui::EnsureTestApplication();
    // A static, so the class is registered once in the process; registering the same name again
    // would fail and return 0 when the test is repeated.
    static ATOM cls = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = "AlertTestParent";
        return RegisterClass(&wc);
    }();
    ASSERT_NE(cls, 0);
    HWND parent = CreateWindowEx(0, "AlertTestParent", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    {
        auto mgr = std::make_unique<CQvAlertMgr>(true);
        ASSERT_EQ(mgr->Init(Folder().c_str(), "test", parent, ""), 1);
        ASSERT_TRUE(mgr->AddAlert("2330.TW", {ALERT_PRICE, 0, "1", true, false}));
        // Together with the alert above, at or over 1, this one is met by any ordinary price, so
        // both fire in the same round.
        ASSERT_TRUE(mgr->AddAlert("2330.TW", {ALERT_PRICE, 1, "99999", true, false}));
        for (bool shown : {false, true}) {
            mgr->SetShowAletMsg(shown);
            // Lets both alerts fire again in the second round while the history stays, which is
            // why four hits are expected after the loop.
            mgr->ResetDay();
            Run(5);
            Deliver(*mgr);
            mgr->AlertIdleProc();
            MSG msg{};
            // Takes the message straight from the queue, so the window procedure never sees it.
            // The filter admits this one message and ignores others for the window.
            bool posted = PeekMessage(&msg, parent, WM_QVALERT_RAISED, WM_QVALERT_RAISED, PM_REMOVE);
            EXPECT_EQ(posted, shown);
            if (posted) {
                EXPECT_EQ(msg.wParam, 2u) << "both alerts";
            }
        }
        EXPECT_EQ(mgr->GetAlertHistory().size(), 4u);
        ASSERT_TRUE(InitTarvelSymbolAlertData(mgr.get()));
        // The manager is ended while the alert data still refers to it; the data must go with it
        // instead of keeping a dead pointer.
        mgr.reset();
        EXPECT_EQ(GetITarvelSymbolAlertData(), nullptr) << "the manager's end drops the data";
    }
    // Destroyed only after the manager, which was given this window as the target of its messages.
    DestroyWindow(parent);
}

} // namespace
