// The trade dates and holdings kept current by a service's worker, against
// the simulated broker through the real libtshld.so; the store's rules for
// the dates it is given; the start-up dialog that loads the trading services.
#include "trade/connection/holdinghandler.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradedates.h"
#include "trade/connection/tradestartdlg.h"
#include "trade/connection/tradesvcloginreg.h"
#include "trade/connection/tradesvcqvc2.h"

#include "app/managers/qvcmgr.h"
#include "info/usersettings.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvlog/qvlogfile.h"
#include "qvs/qvsapi.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "sim/exchange.h"
#include "simbroker/broker.h"
#include "simbroker/page.h"
#include "stock/stock_books.h"
#include "test_home.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "win32/winuser.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>

namespace {

const char* kService = "tshld";
const char* kLogin = "D123456789";
const char* kPassword = "dates-Pw-5521";
const char* kStockAccount = "9800031";
const char* kFutAccount = "F900031";

// The broker's calendar page, counting its calls.
std::atomic<int> g_dateCalls{0};
sim::BrokerPageFn g_datePage = nullptr;
sim::BrokerAnswer CountDates(sim::BrokerCall& call) {
    ++g_dateCalls;
    return g_datePage(call);
}

class DatesEnv : public ::testing::Environment {
public:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        home = std::make_unique<sorvik::test::TempHome>();
        ASSERT_TRUE(QVLogInit((home->str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, QVLOG_OPT_SYNC_ERRORS));
        broker = std::make_unique<sim::SimBroker>();
        std::string error;
        ASSERT_TRUE(broker->Start(&error)) << error;
        sim::BrokerStore& s = broker->Store();
        ASSERT_TRUE(s.AddUser(kLogin, kPassword, "陳日期"));
        ASSERT_TRUE(s.AddAccount({kStockAccount, kLogin, "S", "陳日期"}));
        ASSERT_TRUE(s.AddAccount({kFutAccount, kLogin, "F", "陳日期"}));
        std::size_t count = 0;
        const sim::BrokerPageInfo* pages = sim::BrokerPages(&count);
        for (std::size_t i = 0; i < count; ++i)
            if (std::strcmp(pages[i].page, "etdate.aspx") == 0)
                g_datePage = pages[i].fn;
        ASSERT_NE(g_datePage, nullptr);
        broker->SetPage({"etdate.aspx", true, CountDates});
        QVS_TSINFO ts{};
        std::strcpy(ts.ID, kService);
        std::strcpy(ts.Name, "豪利達證券");
        ASSERT_TRUE(QVSAddTS(&ts));
        ASSERT_TRUE(VTInit(nullptr, "", TSHLD_LIBRARY_DIR, nullptr));
        CTradeSvcLoginEntry::SetUIDFolder((home->str() + "/program/USER/UID").c_str());
        // The program's registry, through which the trade connection reaches
        // the session settings and the managers.
        GetQvcMgr();
    }
    void TearDown() override {
        broker->Stop();
        broker.reset();
        QVLogFini();
        home.reset();
    }
    std::unique_ptr<sorvik::test::TempHome> home;
    std::unique_ptr<sim::SimBroker> broker;
};

DatesEnv* g_env = static_cast<DatesEnv*>(::testing::AddGlobalTestEnvironment(new DatesEnv));
sim::SimBroker& Broker() { return *g_env->broker; }

long long Now() { return static_cast<long long>(std::time(nullptr)); }

bool Until(const std::function<bool()>& done, int ms = 10000) {
    for (int i = 0; i < ms / 10 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

std::string LogText() {
    QVLogFlush();
    CQVLog probe;
    std::string text;
    qvlog::ReadAllText(probe.GetFilePath(), text);
    return text;
}

int Ymd(const std::string& text) { return std::atoi(text.c_str()); }

// The instant a date begins on the broker's clock (Taiwan time), in seconds.
long long BrokerMidnight(int date) { return sim::ExchangeMs(date, 0) / 1000; }

// The broker's calendar of today: previous, current and next weekday.
struct Calendar {
    int last, today, next;
};
Calendar BrokerCalendar() {
    const int today = Ymd(sim::BrokerToday());
    auto weekday = [](int from, int step) {
        std::tm t{};
        t.tm_year = from / 10000 - 1900;
        t.tm_mon = from / 100 % 100 - 1;
        t.tm_mday = from % 100;
        t.tm_hour = 12;
        do {
            t.tm_mday += step;
            std::mktime(&t);
        } while (t.tm_wday == 0 || t.tm_wday == 6);
        return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
    };
    return {weekday(today, -1), today, weekday(today, 1)};
}

class Dates : public ::testing::Test {
protected:
    void SetUp() override {
        Broker().ClearFaults();
        qvBoxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDOK, &texts));
        CUserSettings* s = GetUserSettingStore();
        s->Name(kLogin);
        s->TradeLogin().TradePWD = kPassword;
        ASSERT_TRUE(mgr.InitPos(nullptr));
        ASSERT_GE(mgr.GetServiceCount(), 1);
        ITSObject* obj = nullptr;
        ASSERT_TRUE(VTPGetTSObject(kService, &obj, nullptr)) << VTPGetLastLoadError();
        ITSConfig* config = nullptr;
        ASSERT_TRUE(obj->GetConfig(&config));
        ASSERT_EQ(config->SetInitData(Broker().SetupXml(1, 10).c_str()), 1);
        config->SetProductMask(1 | 2 | 4 | 8);
        config->Release();
        obj->Release();
    }
    void TearDown() override {
        if (mgr.GetConnState() != 0)
            mgr.Connect(0, 0, &silent);
        mgr.TermPre();
        mgr.DestroyWindow();
        GetTradeSvcLoginRegistry().RemoveAll();
    }
    void Login() {
        g_dateCalls = 0;
        ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
        svc = mgr.GetService(0);
        ASSERT_NE(svc, nullptr);
        worker = svc->GetWorker();
        ASSERT_NE(worker, nullptr);
    }
    std::vector<std::string> texts;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes;
    CMgrVT2 mgr;
    int silent = 1;
    CTradeSvcQvc2* svc = nullptr;
    std::shared_ptr<CTradeSvcQvc2::Worker> worker;
};

// The login's answer brings the broker's calendar: stored by trade-date type,
// published to the session, and not asked again when the worker starts.
TEST_F(Dates, TheLoginsDatesAreStoredAndPublished) {
    ASSERT_NO_FATAL_FAILURE(Login());
    const Calendar cal = BrokerCalendar();
    EXPECT_EQ(g_dateCalls.load(), 1);   // the login's own calendar query
    struct Expect {
        int type, accountType;
    };
    for (const Expect& e : {Expect{0, 1}, Expect{3, 2}}) {
        CTradeDateRecord r;
        ASSERT_TRUE(svc->GetTradeDates()->GetTDate(e.type, &r)) << e.type;
        EXPECT_EQ(r.tdate.date, cal.today);
        EXPECT_EQ(r.tdate.dateNext, cal.next);
        EXPECT_EQ(r.tdate.dateLast, cal.last);
        EXPECT_EQ(r.tdate.accountType, e.accountType);
        // The next trade date takes effect at the broker's midnight (Taiwan
        // time, on the local clock the broker's whole-second time apart);
        // asked again in 30 minutes.
        EXPECT_NEAR(r.localAdjust, BrokerMidnight(cal.next), 2);
        EXPECT_GE(r.nextCheck, Now() + 1790);
        QVS_TDATE published{};
        ASSERT_TRUE(QVSGetTDate(kService, e.type, &published));
        EXPECT_EQ(published.Date, CTradeDates::LocalMidnight(cal.today));
        EXPECT_EQ(published.Value, cal.today);
        EXPECT_EQ(published.Last, CTradeDates::LocalMidnight(cal.last));
    }
    // The worker knows the dates: its first pass asks only for holdings.
    ASSERT_TRUE(Until([&] { return worker->holdingPasses.load() >= 1; }));
    EXPECT_EQ(worker->tdateQueries.load(), 0);
    EXPECT_EQ(g_dateCalls.load(), 1);
    EXPECT_NE(LogText().find("Handle Trade Date..."), std::string::npos);
}

// A date that comes due makes the worker ask the broker again for the dates of
// its account type: when its next trade date takes effect (the next date is
// published first) and when its next check comes.
struct DueCase {
    const char* name;
    bool adjust;   // the next adjust time reached (else the next check)
};
class DueDates : public Dates, public ::testing::WithParamInterface<DueCase> {};

TEST_P(DueDates, ADueDateIsAskedForAgain) {
    ASSERT_NO_FATAL_FAILURE(Login());
    ASSERT_TRUE(Until([&] { return worker->holdingPasses.load() >= 1; }));
    const Calendar cal = BrokerCalendar();
    std::shared_ptr<CTradeDates> dates = svc->GetTradeDates();
    const int before = g_dateCalls.load();
    auto expiries = [] {
        const std::string text = LogText();
        int n = 0;
        for (size_t at = text.find("NextAdjust Expire: Type=0"); at != std::string::npos;
             at = text.find("NextAdjust Expire: Type=0", at + 1))
            ++n;
        return n;
    };
    const int expiredBefore = expiries();
    if (GetParam().adjust) {
        // The broker said the next date begins now.
        VTP_TDATE due{cal.today, cal.today, static_cast<int>(Now()), cal.next, cal.next, cal.last, 1};
        ASSERT_EQ(dates->SetTDate(0, due, 0), 1);
    } else {
        dates->SetNextCheck(1, Now());
    }
    ASSERT_TRUE(Until([&] { return worker->tdatePasses.load() >= 1; }));
    EXPECT_EQ(worker->tdateQueries.load(), 1);
    EXPECT_EQ(g_dateCalls.load(), before + 1);
    // The broker's answer is stored again, the type asked again in 30 minutes;
    // the futures dates were not asked.
    CTradeDateRecord stock, fut;
    ASSERT_TRUE(dates->GetTDate(0, &stock));
    EXPECT_NEAR(stock.localAdjust, BrokerMidnight(cal.next), 2);
    EXPECT_GE(stock.nextCheck, Now() + 1790);
    ASSERT_TRUE(dates->GetTDate(3, &fut));
    EXPECT_EQ(fut.tdate.date, cal.today);
    EXPECT_EQ(expiries() - expiredBefore, GetParam().adjust ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Dates, DueDates,
                         ::testing::Values(DueCase{"NextDateTakesEffect", true}, DueCase{"NextCheckCame", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The trade-date signal (a changed system clock) asks for every account type.
TEST_F(Dates, TheTradeDateSignalAsksForEveryAccountType) {
    ASSERT_NO_FATAL_FAILURE(Login());
    ASSERT_TRUE(Until([&] { return worker->holdingPasses.load() >= 1; }));
    const int before = g_dateCalls.load();
    mgr.RequestTradeDateCheck(kService);
    ASSERT_TRUE(Until([&] { return worker->tdatePasses.load() >= 1; }));
    EXPECT_EQ(worker->tdateQueries.load(), 2);   // stock and futures
    EXPECT_EQ(g_dateCalls.load(), before + 2);
}

// A calendar the broker cannot answer is asked again within a minute; the
// dates stored before stay.
TEST_F(Dates, AFailedQueryKeepsTheDatesAndIsRetriedSoon) {
    ASSERT_NO_FATAL_FAILURE(Login());
    ASSERT_TRUE(Until([&] { return worker->holdingPasses.load() >= 1; }));
    Broker().SetFault("etdate.aspx", {sim::BrokerFault::Http500, 0});
    mgr.RequestTradeDateCheck(kService);
    ASSERT_TRUE(Until([&] { return worker->tdatePasses.load() >= 1; }));
    CTradeDateRecord r;
    ASSERT_TRUE(svc->GetTradeDates()->GetTDate(0, &r));
    EXPECT_EQ(r.tdate.date, BrokerCalendar().today);
    EXPECT_LT(r.nextCheck, Now() + 60);
    Broker().ClearFaults();
}

// The holdings are queried again when the worker's refresh time comes.
TEST_F(Dates, HoldingsAreRefreshedWhenTheirTimeComes) {
    ASSERT_NO_FATAL_FAILURE(Login());
    std::string expected;
    for (const sim::stock::Holding& h : sim::stock::Holdings(Broker().Store(), {kStockAccount}))
        if (("," + expected + ",").find("," + h.stockId + ",") == std::string::npos)
            expected += (expected.empty() ? "" : ",") + h.stockId;
    ASSERT_TRUE(Until([&] { return worker->holdingPasses.load() >= 1; }));
    EXPECT_GE(worker->nextRefresh.load(), Now() + 1790);   // the pass went well: 30 minutes
    ASSERT_TRUE(QVSSetAccountHolding(kService, kStockAccount, 1, "stale"));
    worker->nextRefresh = Now() - 1;
    ASSERT_TRUE(Until([&] { return worker->holdingPasses.load() >= 2; }));
    CString text;
    ASSERT_TRUE(QVSGetAccountHolding(kService, kStockAccount, 1, text));
    EXPECT_EQ(std::string(text.GetString()), expected);
    EXPECT_GE(worker->nextRefresh.load(), Now() + 1790);
}

// The store's rules for the dates it is given.
// A holdings answer over a list of items (symbol legs).
class ListedHoldings : public ITSResultHolding {
public:
    explicit ListedHoldings(std::vector<std::vector<const char*>> items) : items_(std::move(items)) {}
    long AddRef() override { return 1; }
    long Release() override { return 1; }
    int GetCount() override { return static_cast<int>(items_.size()); }
    const char* GetSymbol(int index, int leg) override {
        return leg < static_cast<int>(items_[index].size()) ? items_[index][leg] : "";
    }

private:
    std::vector<std::vector<const char*>> items_;
};

TEST(HoldingHandlers, EachHeldSymbolIsPublishedOnceInAnswerOrder) {
    const struct {
        const char* name;
        std::vector<std::vector<const char*>> items;
        int legs;
        const char* text;
    } cases[] = {
        {"Stocks", {{"2330  "}, {"2317"}, {"  "}}, 1, "2330,2317"},
        {"NoHoldings", {}, 1, ""},
        {"FuturesBothLegs", {{"TXFA7", "TXFB7"}, {"MXFA7", ""}}, 2, "TXFA7,TXFB7,MXFA7"},
        {"EqualLegsAndRepeats", {{"TXFA7", "TXFA7"}, {"TXFB7", "TXFA7"}}, 2, "TXFA7,TXFB7"},
    };
    for (const auto& c : cases) {
        ListedHoldings answer(c.items);
        EXPECT_EQ(std::string(CHoldingHanlder::JoinSymbols(&answer, c.legs).GetString()), c.text) << c.name;
    }
}

TEST(HoldingHandlers, EachAccountTypeHasItsKind) {
    const struct {
        int type;
        bool stock, futures, overseas;
    } cases[] = {{1, true, false, false}, {2, false, true, false}, {3, false, false, true}, {4, false, false, false}};
    for (const auto& c : cases) {
        VTP_ACCOUNT_INFO account{};
        account.type = c.type;
        std::unique_ptr<CHoldingHanlder> h = CHoldingHanlder::Create(nullptr, account);
        EXPECT_EQ(dynamic_cast<CHoldingHanlderStock*>(h.get()) != nullptr, c.stock) << c.type;
        EXPECT_EQ(dynamic_cast<CHoldingHanlderTFX*>(h.get()) != nullptr, c.futures) << c.type;
        EXPECT_EQ(dynamic_cast<CHoldingHanlderHK*>(h.get()) != nullptr, c.overseas) << c.type;
        // Without a worker there is nothing to ask.
        if (h)
            EXPECT_EQ(h->Update(), 0) << c.type;
    }
}

TEST(DateStore, EntriesThatAreNotDatesAreRejectedWhole) {
    struct Case {
        const char* name;
        VTP_TDATE entry;
        int stored;
    };
    const Case cases[] = {
        {"a valid entry", {20261218, 20261218, 1900000000, 20261221, 20261221, 20261217, 1}, 1},
        {"date 0 is skipped", {0, 0, 1900000000, 20261221, 20261221, 20261217, 1}, 0},
        {"next date 0", {20261218, 20261218, 1900000000, 0, 0, 20261217, 1}, 0},
        {"last date 0", {20261218, 20261218, 1900000000, 20261221, 20261221, 0, 1}, 0},
        {"a day the month lacks", {20261231, 20261231, 1900000000, 20270231, 20270231, 20261230, 1}, 0},
        {"before 1970", {19691231, 19691231, 1900000000, 20261221, 20261221, 20261217, 1}, 0},
    };
    for (const Case& c : cases) {
        CTradeDates store("tsdates");
        EXPECT_EQ(store.SetTDate(5, c.entry, 0), c.stored) << c.name;
        EXPECT_EQ(store.GetTDate(5, nullptr), c.stored ? TRUE : FALSE) << c.name;
    }
}

TEST(DateStore, AMissingAdjustTimeFallsWithinAMinuteAndTheOffsetApplies) {
    CTradeDates store("tsdates");
    const long long now = Now();
    ASSERT_EQ(store.SetTDate(0, {20261218, 20261218, 0, 20261221, 20261221, 20261217, 1}, 300), 1);
    CTradeDateRecord r;
    ASSERT_TRUE(store.GetTDate(0, &r));
    EXPECT_GE(r.localAdjust, now);
    EXPECT_LT(r.localAdjust, now + 61);
    // The broker's clock 300 s behind: its adjust time moves 300 s on.
    ASSERT_EQ(store.SetTDate(3, {20261218, 20261218, 1900000000, 20261221, 20261221, 20261217, 2}, 300), 1);
    ASSERT_TRUE(store.GetTDate(3, &r));
    EXPECT_EQ(r.localAdjust, 1900000300);
    ASSERT_EQ(store.SetAccTDate(2, {20261218, 0, 2}, 0), 1);
    CAccTradeDateRecord a;
    ASSERT_TRUE(store.GetAccTDate(2, &a));
    EXPECT_LT(a.localAdjust, now + 61);
    EXPECT_EQ(store.SetAccTDate(2, {20261299, 1900000000, 2}, 0), 0);
}

TEST(DateStore, ADueDateIsPublishedAndNamesItsAccountType) {
    CTradeDates store("tsdates");
    ASSERT_EQ(store.SetTDate(3, {20261218, 20261218, 1900000000, 20261221, 20261221, 20261217, 2}, 0), 1);
    int type = -1;
    // A date never checked is due at once.
    ASSERT_EQ(store.CheckNextTDate(1800000000, type), 1);
    EXPECT_EQ(type, 2);
    store.SetNextCheck(-1, 1900005000);
    EXPECT_EQ(store.CheckNextTDate(1800000000, type), 0);
    // The next trade date takes effect: published as the current one.
    ASSERT_EQ(store.CheckNextTDate(1900000000, type), 1);
    EXPECT_EQ(type, 2);
    QVS_TDATE published{};
    ASSERT_TRUE(QVSGetTDate("tsdates", 3, &published));
    EXPECT_EQ(published.Value, 20261221);
    EXPECT_EQ(published.Date, CTradeDates::LocalMidnight(20261221));
    CTradeDateRecord r;
    ASSERT_TRUE(store.GetTDate(3, &r));
    EXPECT_GE(r.localAdjust, 1900000000);
    EXPECT_LT(r.localAdjust, 1900000060);
    // An account type's date that changes names the account type to ask.
    CTradeDates accounts("tsdates");
    ASSERT_EQ(accounts.SetAccTDate(1, {20261218, 1900000000, 1}, 0), 1);
    type = -1;
    EXPECT_EQ(accounts.CheckNextTDate(1800000000, type), 0);
    ASSERT_EQ(accounts.CheckNextTDate(1900000000, type), 1);
    EXPECT_EQ(type, 1);
}

// ---- the start-up dialog -------------------------------------------------------

// The dialog as the customer sees it: loading, then (with failures) the list
// and its buttons.
struct StartSeen {
    bool listed = false;
    CString text;
    int labelHeight = 0, dialogHeight = 0;
};

void WaitForList(HWND hDlg, CTradeStartDlg* dlg) {
    win32ui::PumpMessagesUntil(
        [&] { return dlg->IsEnded() || ::IsWindowVisible(::GetDlgItem(hDlg, IDRETRY)); }, 20000);
}

TEST(StartDialog, LoadsEveryServiceOrListsTheFailedOnesWithTheirReason) {
    CMgrVT2 mgr;
    ASSERT_TRUE(mgr.InitPos(nullptr));
    ASSERT_EQ(mgr.GetServiceCount(), 1);
    int seen = 0;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        ++seen;
        auto* dlg = dynamic_cast<CTradeStartDlg*>(e.dialog);
        ASSERT_NE(dlg, nullptr);
        win32ui::PumpMessagesUntil([&] { return dlg->IsEnded() != FALSE; }, 20000);
    });
    {
        CTradeStartDlg dlg(&mgr);
        EXPECT_EQ(dlg.DoModal(), IDYES);
        EXPECT_EQ(dlg.GetLoadedCount(), 1);
        EXPECT_TRUE(dlg.GetText().IsEmpty());
    }
    win32ui::SetDialogResponder({});
    mgr.TermPre();
    mgr.DestroyWindow();

    // Two more services whose libraries are missing.
    for (const char* id : {"tsnolib", "tsnolib2"}) {
        QVS_TSINFO ts{};
        std::strcpy(ts.ID, id);
        std::strcpy(ts.Name, id);
        ASSERT_TRUE(QVSAddTS(&ts));
    }
    CMgrVT2 more;
    ASSERT_TRUE(more.InitPos(nullptr));
    ASSERT_EQ(more.GetServiceCount(), 3);
    CString reason;
    reason.LoadString(37366);
    std::vector<StartSeen> passes;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        auto* dlg = dynamic_cast<CTradeStartDlg*>(e.dialog);
        ASSERT_NE(dlg, nullptr);
        CRect first;
        ::GetWindowRect(::GetDlgItem(e.hDlg, 1151), &first);
        CRect firstDialog;
        ::GetWindowRect(e.hDlg, &firstDialog);
        for (int pass = 0; pass < 2; ++pass) {
            WaitForList(e.hDlg, dlg);
            StartSeen s;
            s.listed = ::IsWindowVisible(::GetDlgItem(e.hDlg, IDRETRY)) && ::IsWindowEnabled(::GetDlgItem(e.hDlg, IDOK));
            s.text = dlg->GetText();
            CRect label, dialog;
            ::GetWindowRect(::GetDlgItem(e.hDlg, 1151), &label);
            ::GetWindowRect(e.hDlg, &dialog);
            s.labelHeight = label.Height() - first.Height();
            s.dialogHeight = dialog.Height() - firstDialog.Height();
            passes.push_back(s);
            if (pass == 0) {
                if (const char* dir = std::getenv("SORVIK_TRADESTART_PNG"))
                    win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/tradestart.png").c_str());
                win32ui::ClickDlgItem(e.hDlg, IDRETRY);
                EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(e.hDlg, IDOK)));   // hidden while it loads again
            }
        }
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    CTradeStartDlg dlg(&more);
    // One service loaded: going on ends with IDYES.
    EXPECT_EQ(dlg.DoModal(), IDYES);
    win32ui::SetDialogResponder({});
    ASSERT_EQ(passes.size(), 2u);
    for (const StartSeen& s : passes) {
        EXPECT_TRUE(s.listed);
        const std::string text = s.text.GetString();
        for (const char* id : {"tsnolib", "tsnolib2"}) {
            EXPECT_NE(text.find(std::string(id) + " " + reason.GetString() + "\n[TS02] - lib" + id + ".so"),
                      std::string::npos)
                << text;
        }
        EXPECT_EQ(text.find("tshld"), std::string::npos);
        EXPECT_EQ(text.find(TSHLD_LIBRARY_DIR), std::string::npos) << "no folder in the customer's words";
        // Two failed services: one more label height, the dialog as much taller.
        EXPECT_GT(s.labelHeight, 0);
        EXPECT_EQ(s.dialogHeight, s.labelHeight);
    }
    EXPECT_EQ(dlg.GetLoadedCount(), 1);
    more.TermPre();
    more.DestroyWindow();
}

} // namespace
