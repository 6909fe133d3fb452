// The mini trade on the simulated broker (a stock and a futures account) and
// the simulated exchange's quotes: the host's mini order dialogs and panels,
// its caption rules, the quote tab's settings file, the quote window's
// symbol traffic with the order side, an order sent through the host, and
// the key relay and deal tables.
#include "trade/mini/keymsgrelay.h"
#include "trade/mini/miniquotesearch.h"
#include "trade/mini/minitradedlg.h"
#include "trade/mini/minitradequotetab.h"
#include "trade/mini/minitradelistwnd.h"
#include "trade/mini/minitradequotewnd.h"
#include "trade/mini/mttickwnds.h"
#include "trade/mini/quotecellorder.h"
#include "chart/toolyvaluewnd.h"
#include "dizi/dadizazoraveriv.h"
#include "dizi/qvcolortabctrl.h"
#include "dizi/qviconbutton.h"
#include "qvtitle/qvtitle.h"
#include "qvtitle/titledlg.h"
#include "dizi/qvtwostatebtn.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/related/tickbenchmark.h"
#include "common/symbol/quotetitleref.h"
#include "panes/quotelist/quotegridwnd.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/reports/quickreportmodedata.h"
#include "trade/reports/quickreportpane.h"

#include "app/framemgr/framemgr.h"
#include "app/managers/mgrvd.h"
#include "app/managers/qvcmgr.h"
#include "common/base/qvcpathmgr.h"
#include "app/startup/sorvikapp.h"
#include "broker_env.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/stock/quotecheck.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolcombo.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpedit.h"
#include "pane_test_env.h"
#include "zirevu/exchauth.h"
#include "qvcommon/qvcommon.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvs/qvsapi.h"
#include "qvsymbol/qvsymbol.h"
#include "quote/vdapi.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"
#include "qvtrade/orderutil.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "sim/exchange.h"
#include "simbroker/store.h"
#include "stock/stock_books.h"
#include "win32/commctrl.h"
#include "win32/files.h"
#include "win32/fileapi.h"
#include "win32/msgbox.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kDate = sorvik::test::kSimDate;
const char* kStockAccount = "9800061";
const char* kFutAccount = "F900061";

class MiniTestApp : public CSorvikApp {
public:
    MiniTestApp() {
        SetRegistryKey("Velmora\\MiniTradeTest");
        m_pszProfileName = "SORVIKTEST";
    }
};

class MiniTradeEnv : public sorvik::test::BrokerEnv {
public:
    MiniTradeEnv()
        : BrokerEnv({
              .login = "M123456789",
              .password = "mini-Pw-2260",
              .customer = "林迷你",
              .accounts = {{kStockAccount, "S"}, {kFutAccount, "F"}},
              .marketMs = sim::ExchangeMs(kDate, 10 * 3600),
          }) {}
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};

protected:
    void StartQuotes() override {
        sorvik::res::InstallResourceLoaders();
        win32::Clock::SetTestTime(clock.NowMs() * 1000);
        ASSERT_TRUE(sorvik::test::StartSimQuotes(kDate, kDate, &clock, &sorvik::test::RelayQuoteToStockMgr, nullptr));
    }
    void StopQuotes() override {
        sorvik::test::StopSimQuotes();
        win32::Clock::ClearTestTime();
    }
};

MiniTradeEnv* g_env = sorvik::test::AddBrokerEnv<MiniTradeEnv>();

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string SettingsPath() { return win32::NativePath(minitrade::GetMiniTradeQuotePath().GetString()); }

void WriteSettings(const std::string& text) {
    std::ofstream out(SettingsPath(), std::ios::binary | std::ios::trunc);
    out << text;
}

std::string PicturePath(const char* name) {
    const char* dir = std::getenv("SORVIK_PICS");
    return std::string(dir ? dir : g_env->home->str()) + "/" + name;
}

// A window that records the messages a relay hands it.
class Target : public CWnd {
public:
    std::vector<std::pair<UINT, WPARAM>> seen;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_COMMAND ||
            message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == 0x605)
            seen.emplace_back(message, wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class MiniTrade : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<MiniTestApp>();
        // The program sets the font manager's faces up as it starts.
        if (g_pFontMgr->GetTextFace().IsEmpty()) g_pFontMgr->Init();
        ASSERT_TRUE(GetQvcPathMgr().Init());
        win32::CreateFolders(std::string(GetQvcPathMgr().GetUserDataDir()));
        // Each test starts from the default settings file.
        std::remove(SettingsPath().c_str());
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        auto answer = [this](const auto& e) {
            boxes.push_back(e.text);
            return (e.type & MB_YESNO) == MB_YESNO ? IDYES : IDOK;
        };
        winBoxes.Install(win32ui::SetMessageBoxResponder, answer);
        qvBoxes.Install(qvSetMessageResponder, answer);
        // The quick reports of the quote tabs, as the frame manager registers them.
        RegisterQuickReportTabs();
        // The frame manager is the host's parent, as in the program.
        fm = new CFrameMgr;
        ASSERT_TRUE(fm->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        fmHwnd = fm->m_hWnd;
        ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), "target", WS_POPUP, CRect(100, 100, 900, 700), nullptr, 0));
        stockHost = std::make_unique<CWnd>();
        ASSERT_TRUE(stockHost->CreateEx(0, nullptr, "StockHost", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        stocks = new CStockMgr;
        g_pStockMgr = stocks;
        ASSERT_TRUE(stocks->CreateNotifyWnd(stockHost.get()));
        stocks->SetUserDataFolder(g_env->home->str().c_str());
        ASSERT_TRUE(stocks->Init());
        GetMgrVD()->SetConnState(2);
    }
    void TearDown() override {
        host.reset();
        win32ui::PumpPendingMessages();
        if (g_pStockMgr == stocks && stocks) {
            g_pStockMgr = nullptr;
            stocks->Fini();
            delete stocks;
        }
        stocks = nullptr;
        if (stockHost && stockHost->GetSafeHwnd()) stockHost->DestroyWindow();
        stockHost.reset();
        target.DestroyWindow();
        if (::IsWindow(fmHwnd)) ::DestroyWindow(fmHwnd);
        win32ui::PumpPendingMessages();
        GetMgrVD()->SetConnState(5);
        QVSetReportConfigUtil(nullptr);
        app.reset();
    }
    // The active service's configuration for the market fields of orders,
    // as the frame manager sets it up.
    void UseServiceConfig() {
        IActReportConfig* config = configs.Lookup(sorvik::test::kTradeService);
        ASSERT_NE(config, nullptr);
        QVSetReportConfigUtil(config);
    }
    CMiniTradeDlg& MakeHost() {
        host = std::make_unique<CMiniTradeDlg>();
        EXPECT_TRUE(host->CreateHost(fm));
        host->SetOrderTarget(&target);
        win32ui::PumpPendingMessages();
        return *host;
    }
    CMiniTradeQuoteWnd* QuoteWnd() {
        return dynamic_cast<CMiniTradeQuoteWnd*>(host->GetRightTab().GetContentOfKind(1));
    }
    CMiniTradeBase* MiniOf(int deal) {
        for (CMiniTradeBase* d : host->GetTradeDialogs())
            if (d->GetDeal() == deal) return d;
        return nullptr;
    }
    static std::string FieldText(CMiniTradeBase* dlg, int id) {
        CString t;
        dlg->GetBar().GetDlgItemText(id, t);
        return t.GetString();
    }
    CRect Window() const {
        CRect rc;
        host->GetWindowRect(&rc);
        return rc;
    }

    std::unique_ptr<MiniTestApp> app;
    CTradeSvcConfigCache configs;
    CFrameMgr* fm = nullptr;
    HWND fmHwnd = nullptr;
    CWnd target;
    std::unique_ptr<CWnd> stockHost;
    CStockMgr* stocks = nullptr;
    std::unique_ptr<CMiniTradeDlg> host;
    std::vector<CString> boxes;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> winBoxes;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes;
};

// ---- tables ----

TEST(MiniTradeTables, SymbolKindsMapToDealKinds) {
    struct Case {
        int kind, sub, deal;
    };
    for (const Case& c : {Case{1, 0, 0}, Case{6, 0, 1}, Case{6, 1, 6}, Case{9, 2, 2}, Case{12, 0, 5}, Case{16, 0, 4},
                          Case{2, 0, 99}, Case{7, 0, 99}})
        EXPECT_EQ(minitrade::SymbolKindToTradeType(c.kind, c.sub), c.deal) << c.kind << "/" << c.sub;
    // The support bits and tab captions of the seven kinds; anything else has neither.
    const int bits[] = {1, 2, 4, 8, 16, 32, 2};
    const UINT captions[] = {62640, 62641, 62643, 62644, 62646, 62645, 62642};
    for (int d = 0; d < 7; ++d) {
        EXPECT_EQ(minitrade::DealSupportBit(d), bits[d]);
        EXPECT_EQ(minitrade::DealCaptionId(d), captions[d]);
    }
    EXPECT_EQ(minitrade::DealSupportBit(7), 0);
    EXPECT_EQ(minitrade::DealCaptionId(-1), 0u);
    EXPECT_EQ((std::array<int, 7>{0, 1, 2, 6, 3, 5, 4}), minitrade::DefaultDealOrder());
}

TEST(MiniTradeTables, OrderPriceFallsBackToReferenceThenMissing) {
    struct Case {
        const char *f48, *f6;
        double price;
    };
    for (const Case& c : {Case{"612.5", "600", 612.5}, Case{"--", "600", 600.0}, Case{"--", "--", -2147483648.0},
                          Case{"abc", "600", 0.0}})
        EXPECT_DOUBLE_EQ(CMiniTradeQuoteWnd::OrderPriceOfTexts(c.f48, c.f6), c.price) << c.f48 << " " << c.f6;
}

// A quote cell's order takes the cell's price, else the last price, else the
// reference price; none when all three show "--" or nothing.
TEST(MiniTradeTables, AQuoteCellsPriceFallsBackToTheLastThenTheReferencePrice) {
    struct Case {
        const char *cell, *last, *reference;
        double price;   // 0: no price
    };
    for (const Case& c : {Case{"612.5", "600", "590", 612.5}, Case{"--", "600", "590", 600.0},
                          Case{"--", "--", "590", 590.0}, Case{" -- ", "", "590", 590.0}, Case{"--", "--", "--", 0.0},
                          Case{"", "", "", 0.0}}) {
        const VTPrice price = CQuoteCellOrder::PriceOfTexts(c.cell, c.last, c.reference);
        SCOPED_TRACE(std::string(c.cell) + "|" + c.last + "|" + c.reference);
        if (c.price == 0.0)
            EXPECT_TRUE(price.IsZero());
        else
            EXPECT_DOUBLE_EQ(price.ToDouble(), c.price);
    }
}

// The quote strip's status mark is drawn in a font 2 pixels lower than the
// font of the name (or the face's next lower cell), for a Latin face (whose
// cell is taller than its character height) as for a Chinese one; without a
// font there is none.
TEST(MiniTradeTables, QuoteStripMarkFontIsTwoPixelsLower) {
    struct Case {
        const char* face;
        int height;
    };
    const Case cases[] = {{"Arial", -14}, {"Arial", -20}, {"細明體", -14}, {"細明體", -18}};
    for (const Case& c : cases) {
        CFont name;
        ASSERT_TRUE(name.CreateFont(c.height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, c.face));
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CSelectFont guard(&dc, &name);
        TEXTMETRIC before{};
        ASSERT_TRUE(dc.GetTextMetrics(&before));
        CFont mark;
        ASSERT_TRUE(CMiniQuoteSearchWnd::MakeMarkFont(&dc, mark)) << c.face << " " << c.height;
        guard.SetFont(&mark);
        TEXTMETRIC after{};
        ASSERT_TRUE(dc.GetTextMetrics(&after));
        // A face whose cells step by more than a pixel takes the next lower one.
        EXPECT_LE(after.tmHeight, before.tmHeight - 2) << c.face << " " << c.height;
        EXPECT_GE(after.tmHeight, before.tmHeight - 3) << c.face << " " << c.height;
    }
    CFont none;
    EXPECT_FALSE(CMiniQuoteSearchWnd::MakeMarkFont(nullptr, none));
}

// The font guard: what each sequence leaves selected in the DC, and that a
// guard without a DC, or whose DC has gone, selects nothing.
TEST(MiniTradeTables, FontGuardPutsTheFontBeforeItBack) {
    CFont a, b;
    ASSERT_TRUE(a.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
    ASSERT_TRUE(b.CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    const auto current = [&dc] { return dc.GetCurrentFont() ? dc.GetCurrentFont()->GetSafeHandle() : nullptr; };
    const HGDIOBJ before = current();
    {
        CSelectFont guard(&dc, &a);
        EXPECT_EQ(current(), a.GetSafeHandle());
    }
    EXPECT_EQ(current(), before) << "restored at the end";
    {
        CSelectFont guard(&dc, nullptr);
        EXPECT_EQ(current(), before) << "no font, nothing selected";
        guard.SetFont(&a);
        EXPECT_EQ(current(), a.GetSafeHandle());
    }
    EXPECT_EQ(current(), before);
    {
        CSelectFont guard(&dc, &a);
        guard.SetFont(&b);
        EXPECT_EQ(current(), b.GetSafeHandle());
    }
    EXPECT_EQ(current(), before) << "the font before the guard, not the first one";
    {
        CSelectFont guard(&dc, &a);
        guard.SetFont(nullptr);
        EXPECT_EQ(current(), before) << "a null font restores at once";
        dc.SelectObject(&b);
    }
    EXPECT_EQ(current(), b.GetSafeHandle()) << "nothing left to restore";
    dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(before)));
    {
        CSelectFont guard(nullptr, &a);
        guard.SetFont(&b);
    }
    EXPECT_EQ(current(), before) << "no DC, nothing done";
    {
        CSelectFont guard(&dc, &a);
        dc.DeleteDC();
    }
    EXPECT_EQ(dc.GetSafeHdc(), nullptr) << "a released DC is left alone";
}

TEST(MiniTradeTables, TimeAndSalesWheelTurnsWholePages) {
    struct Case {
        short delta;
        int code;
    };
    for (const Case& c : {Case{120, SB_PAGEUP}, Case{240, SB_PAGEUP}, Case{-360, SB_PAGEDOWN}, Case{60, -1}, Case{0, -1},
                          Case{-130, -1}})
        EXPECT_EQ(CMTTickTSWnd::WheelPageCode(c.delta), c.code) << c.delta;
}

TEST_F(MiniTrade, KeyRelayForwardsKeysAndClicksToItsTarget) {
    Target t;
    ASSERT_TRUE(t.CreateEx(0, AfxRegisterWndClass(0), "t", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    struct Case {
        UINT message;
        WPARAM wParam;
        int result;
        UINT seenMessage;   // 0: nothing reaches the target
        WPARAM seenParam;
    };
    const Case cases[] = {
        {WM_KEYDOWN, VK_F5, CKeyMsgRelay::kTranslate, 0x605, 0},
        {WM_KEYDOWN, 'A', CKeyMsgRelay::kForwarded, WM_KEYDOWN, 'A'},
        {WM_KEYUP, 'A', CKeyMsgRelay::kForwarded, WM_KEYUP, 'A'},
        {WM_CHAR, 'a', CKeyMsgRelay::kForwarded, WM_CHAR, 'a'},
        {WM_SYSKEYDOWN, VK_F10, CKeyMsgRelay::kEaten, WM_COMMAND, 6206},
        {WM_SYSKEYDOWN, 'X', CKeyMsgRelay::kTranslate, 0, 0},
        {WM_LBUTTONDOWN, 0, CKeyMsgRelay::kTranslate, WM_LBUTTONDOWN, 0},
        {WM_RBUTTONUP, 0, CKeyMsgRelay::kEaten, WM_RBUTTONUP, 0},
        {WM_MOUSEMOVE, 0, CKeyMsgRelay::kTranslate, 0, 0},
    };
    for (const Case& c : cases) {
        t.seen.clear();
        MSG msg{};
        msg.hwnd = t.m_hWnd;
        msg.message = c.message;
        msg.wParam = c.wParam;
        EXPECT_EQ(CKeyMsgRelay(&t).Relay(&msg), c.result) << std::hex << c.message;
        if (c.seenMessage) {
            ASSERT_EQ(t.seen.size(), 1u) << std::hex << c.message;
            EXPECT_EQ(t.seen[0].first, c.seenMessage);
            EXPECT_EQ(t.seen[0].second, c.seenParam);
        } else {
            EXPECT_TRUE(t.seen.empty()) << std::hex << c.message;
        }
    }
    t.DestroyWindow();
}

// The mini edition's quote table: no market toggle, no drawing tools (the
// arrow cursor), and presses and keys go to default handling.
TEST_F(MiniTrade, TheMiniQuoteTableHasNoToggleAndNoDrawingTools) {
    Target host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "h", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    auto* table = new CMTTickQuoteWnd;
    ASSERT_TRUE(table->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 1));
    table->CreateToggleButtons();
    EXPECT_EQ(table->GetToggleButton(0), nullptr);
    EXPECT_EQ(table->GetToggleButton(1), nullptr);
    EXPECT_EQ(table->OnToolMouse(WM_MOUSEMOVE, 0, 5, 5), 0);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_KEYDOWN})
        EXPECT_EQ(table->SendMessage(message, 0, MAKELPARAM(5, 5)), 0) << std::hex << message;
    // A quote notification with no symbol behind the table changes nothing.
    table->OnVDDataNotify(VDS_QUOTE, 0, TRUE);
    EXPECT_TRUE(table->GetExcludedTicks().empty());
    table->DestroyWindow();
    delete table;
    host.DestroyWindow();
}

// ---- the settings file ----

TEST_F(MiniTrade, SettingsFileIsReplacedWhenMissingOldOrUnreadable) {
    const int screen = g_pFontMgr ? g_pFontMgr->GetScreenDefaultFontSize() : 16;
    struct Case {
        const char* text;   // null: no file
        bool replaced;
        int fontSize;
    };
    const Case cases[] = {
        {nullptr, true, screen},
        {"<?xml version='1.0'?><Mode Version='109' MiniTradeFontSize='11'><TickQuote MiniTradeSyn='0'/></Mode>", true, screen},
        {"<?xml version='1.0'?><Mode MiniTradeFontSize='11'/>", true, screen},
        {"<not xml", true, screen},
        {"<?xml version='1.0'?><Other Version='116'/>", true, screen},
        {"<?xml version='1.0'?><Mode Version='110' MiniTradeFontSize='11'/>", false, 11},
    };
    for (const Case& c : cases) {
        std::remove(SettingsPath().c_str());
        if (c.text) WriteSettings(c.text);
        CMiniTradeQuoteTab tab;
        EXPECT_EQ(tab.GetFontSize(), c.fontSize) << (c.text ? c.text : "(none)");
        const std::string now = ReadFile(SettingsPath());
        EXPECT_EQ(now.find("Version='116'") != std::string::npos, c.replaced) << now;
        EXPECT_TRUE(tab.GetSettingsDocument().HasDocument());
    }
}

TEST_F(MiniTrade, WithoutASettingsFileTheTabWorksOnItsDefaults) {
    // A folder where the file should be: it can be neither read nor written.
    std::remove(SettingsPath().c_str());
    ASSERT_TRUE(win32::CreateFolders(SettingsPath()));
    {
        CMiniTradeQuoteTab tab;
        EXPECT_FALSE(tab.GetSettingsDocument().HasDocument());
        EXPECT_EQ(tab.GetFontSize(), g_pFontMgr->GetScreenDefaultFontSize());
        EXPECT_TRUE(tab.GetSyncSymbol());
        EXPECT_FALSE(tab.SetSyncSymbol(FALSE));
        ASSERT_TRUE(tab.Create(WS_CHILD, CRect(0, 0, 100, 100), fm, 6946));
        // A font size is still kept and told to the pages, with nothing saved.
        struct SizeSink : CWnd {
            LPARAM size = 0;
            LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
                if (message == WM_MT_FONT_SIZE) size = lParam;
                return CWnd::WindowProc(message, wParam, lParam);
            }
        } child;
        ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 10, 10), &tab, 1));
        tab.SendMessage(WM_MT_FONT_SIZE, 0, 18);
        EXPECT_EQ(tab.GetFontSize(), 18);
        EXPECT_EQ(child.size, 18);
        child.DestroyWindow();
        tab.DestroyWindow();
    }
    std::filesystem::remove(SettingsPath());
}

TEST_F(MiniTrade, SyncSwitchAndFontSizeAreSavedAtOnce) {
    // Version 110 without TickQuote: synchronisation defaults to on and a
    // toggle has nowhere to go on disk.
    const std::string bare = "<?xml version='1.0'?><Mode Version='110' MiniTradeFontSize='12'/>";
    WriteSettings(bare);
    {
        CMiniTradeQuoteTab tab;
        EXPECT_TRUE(tab.GetSyncSymbol());
        EXPECT_FALSE(tab.SetSyncSymbol(FALSE));
        EXPECT_EQ(ReadFile(SettingsPath()), bare);
    }
    std::remove(SettingsPath().c_str());
    CMiniTradeQuoteTab tab;
    ASSERT_TRUE(tab.Create(WS_CHILD, CRect(0, 0, 100, 100), fm, 6946));
    EXPECT_TRUE(tab.SetSyncSymbol(FALSE));
    EXPECT_NE(ReadFile(SettingsPath()).find("MiniTradeSyn=\"0\""), std::string::npos) << ReadFile(SettingsPath());
    // The same size still saves the file (and tells the pages).
    const int size = tab.GetFontSize();
    std::remove(SettingsPath().c_str());
    tab.SendMessage(WM_MT_FONT_SIZE, 0, size);
    EXPECT_NE(ReadFile(SettingsPath()).find("MiniTradeFontSize=\"" + std::to_string(size) + "\""), std::string::npos);
    tab.SendMessage(WM_MT_FONT_SIZE, 0, 18);
    EXPECT_EQ(tab.GetFontSize(), 18);
    EXPECT_NE(ReadFile(SettingsPath()).find("MiniTradeFontSize=\"18\""), std::string::npos);
    tab.DestroyWindow();
}

// ---- the host ----

TEST_F(MiniTrade, HostHasOneTabPerDealKindTheAccountsTrade) {
    CMiniTradeDlg& dlg = MakeHost();
    // Stock and futures accounts: stock, futures, options; the two-leg kinds
    // have no mini dialog.
    std::vector<int> deals;
    for (int i = 0; i < dlg.GetLeftTab().GetItemCount(); ++i) deals.push_back(dlg.GetLeftTab().GetMiniDialog(i)->GetDeal());
    EXPECT_EQ(deals, (std::vector<int>{0, 1, 2}));
    CString caption = dlg.GetLeftTab().GetItem(0)->GetCaption();
    EXPECT_EQ(std::string(caption.GetString()), "台股");
    int widest = 0;
    for (CMiniTradeBase* d : dlg.GetTradeDialogs()) {
        CRect rc;
        d->GetClientRect(&rc);
        widest = std::max<int>(widest, rc.Width());
        EXPECT_TRUE(d->IsDealEnabled()) << "logged in: entry enabled";
        // A child of its tab, made from its own template (not the order
        // basket's dialog, a captioned pop-up).
        EXPECT_TRUE(d->GetStyle() & WS_CHILD) << d->GetDeal();
        EXPECT_FALSE(d->GetStyle() & WS_CAPTION) << d->GetDeal();
    }
    EXPECT_EQ(dlg.GetLeftWidth(), widest);
    CRect client;
    dlg.GetClientRect(&client);
    EXPECT_EQ(client.Width(), widest) << "the host is as wide as its widest mini dialog";
    // The quote tabs: the quote page, the two list pages (the user's groups,
    // the trading service's lists) and the two quick reports (stock orders,
    // stock fills).
    std::vector<int> kinds;
    for (int i = 0; i < dlg.GetRightTab().GetItemCount(); ++i) kinds.push_back(dlg.GetRightTab().GetTabPage(i)->GetKind());
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_NE(QuoteWnd(), nullptr);
    for (int kind : {4, 5}) {
        auto* report = dynamic_cast<CQuickReportWnd*>(dlg.GetRightTab().GetContentOfKind(kind));
        ASSERT_NE(report, nullptr) << kind;
        EXPECT_EQ(report->GetDlgCtrlID(), kind == 4 ? 25192 : 25193);
        ASSERT_NE(report->GetQuickReportModeData(), nullptr);
        EXPECT_EQ(report->GetQuickReportModeData()->GetLayout(), kind == 4 ? 0 : 1);
    }
    EXPECT_TRUE(dlg.IsTopMostOn());
    EXPECT_TRUE(dlg.GetExStyle() & WS_EX_TOPMOST);
    // Both tab strips: property-page tabs on top in the program's button faces.
    for (CXTPTabControl* tab : {static_cast<CXTPTabControl*>(&dlg.GetLeftTab()), static_cast<CXTPTabControl*>(&dlg.GetRightTab())}) {
        CXTPTabPaintManager* paint = tab->GetPaintManager();
        ASSERT_NE(paint, nullptr);
        EXPECT_EQ(paint->GetAppearance(), xtpTabAppearancePropertyPage2003);
        EXPECT_EQ(paint->GetPosition(), xtpTabPositionTop);
        CXTPTabPaintManagerColorSet* colors = paint->GetColorSet();
        ASSERT_NE(colors, nullptr);
        EXPECT_EQ(colors->m_clrButtonNormal.GetValue(), DAdiZazoraVeriv::clrBack2);
        EXPECT_EQ(colors->m_clrButtonPressed.GetValue(), DAdiZazoraVeriv::clrBackPushed2);
        EXPECT_EQ(colors->m_clrButtonHighlighted.GetValue(), DAdiZazoraVeriv::clrBackHilite2);
        EXPECT_EQ(colors->m_clrButtonSelected.GetValue(), DAdiZazoraVeriv::clrChecked2);
    }
}

TEST_F(MiniTrade, QuotePanelTogglesWidthOnlyAndTheLastPanelStays) {
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    const CRect start = Window();
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    const CRect shown = Window();
    EXPECT_TRUE(dlg.IsRightShown());
    EXPECT_EQ(shown.Width(), start.Width() + dlg.GetRightWidth());
    EXPECT_EQ(shown.Height(), start.Height());
    EXPECT_TRUE(dlg.GetRightTab().IsWindowVisible());
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    EXPECT_EQ(Window(), start) << "two toggles give the starting size and place back";
    // Hiding the only shown panel is refused with a message.
    boxes.clear();
    EXPECT_FALSE(dlg.TogglePanel(TRUE));
    EXPECT_TRUE(dlg.IsLeftShown());
    ASSERT_EQ(boxes.size(), 1u);
    CString refusal;
    refusal.LoadString(63006);
    EXPECT_EQ(boxes[0], refusal);
    // With both shown the left one may go; the host shrinks to the right one.
    EXPECT_TRUE(dlg.TogglePanel(FALSE));
    EXPECT_TRUE(dlg.TogglePanel(TRUE));
    EXPECT_FALSE(dlg.IsLeftShown());
    EXPECT_FALSE(dlg.GetLeftTab().IsWindowVisible());
    EXPECT_EQ(Window().Width(), dlg.GetRightWidth() + dlg.FrameWidth());
    // The quote panel, now the only one shown, does not go on 0x57C either.
    const CRect rightOnly = Window();
    boxes.clear();
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    EXPECT_TRUE(dlg.IsRightShown());
    EXPECT_TRUE(dlg.GetRightTab().IsWindowVisible());
    EXPECT_EQ(Window(), rightOnly);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], refusal);
}

TEST_F(MiniTrade, HostIsSizedOnlySidewaysAndOnlyWithTheQuotePanel) {
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    const CRect w = Window();
    auto hit = [&](int x, int y) { return dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(x, y)); };
    const CPoint topEdge(w.CenterPoint().x, w.top + 1), bottomEdge(w.CenterPoint().x, w.bottom - 1);
    const CPoint rightEdge(w.right - 1, w.CenterPoint().y);
    EXPECT_EQ(hit(topEdge.x, topEdge.y), HTNOWHERE);
    EXPECT_EQ(hit(bottomEdge.x, bottomEdge.y), HTNOWHERE);
    EXPECT_EQ(hit(rightEdge.x, rightEdge.y), HTNOWHERE) << "no sideways sizing without the quote panel";
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    const CRect w2 = Window();
    EXPECT_EQ(hit(w2.right - 1, w2.CenterPoint().y), HTRIGHT);
    EXPECT_EQ(hit(w2.CenterPoint().x, w2.bottom - 1), HTNOWHERE);
}

namespace {
int g_appearanceNotices = 0;
WNDPROC g_contentProc = nullptr;
LRESULT CALLBACK CountAppearanceNotices(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MT_APPEARANCE) ++g_appearanceNotices;
    return ::CallWindowProc(g_contentProc, h, message, wParam, lParam);
}
} // namespace

// The floating host sits in no main frame: a colour-preset change reaches
// it through the frame manager, and it passes it on to its panels.
TEST_F(MiniTrade, TheColourChangeReachesTheFloatingHostsPanels) {
    fm->ToggleMiniTrade(&target);
    CMiniTradeDlg* dlg = fm->GetMiniTradeDlg();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->IsWindowVisible());
    CMiniTradeBaseWnd* quote = dlg->GetRightTab().GetContentOfKind(1);
    ASSERT_TRUE(quote && quote->GetSafeHwnd());
    g_appearanceNotices = 0;
    g_contentProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(quote->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountAppearanceNotices)));
    fm->SendToMessageWindows(WM_MT_APPEARANCE);
    EXPECT_EQ(g_appearanceNotices, 1);
    ::SetWindowLongPtr(quote->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_contentProc));
    fm->DestroyMiniTrade();
}

TEST_F(MiniTrade, MinimiseAndCloseHideTheHostAndTheCommandShowsItAgain) {
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    ASSERT_TRUE(dlg.IsWindowVisible());
    dlg.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_FALSE(dlg.IsIconic());
    dlg.Toggle(&target);
    EXPECT_TRUE(dlg.IsWindowVisible());
    // Centred on the frame that asked.
    EXPECT_EQ(Window().CenterPoint().x, CRect(100, 100, 900, 700).CenterPoint().x);
    dlg.Toggle(&target);
    EXPECT_FALSE(dlg.IsWindowVisible());
    // An order with no order target ends (hides) the host.
    dlg.Toggle(&target);
    dlg.SetOrderTarget(nullptr);
    COrder order;
    EXPECT_EQ(dlg.SendMessage(WM_MT_TRADE_CONTEXT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&order)), 0);
    EXPECT_FALSE(dlg.IsWindowVisible());
    // The pin: a click turns always-on-top off and the system menu follows.
    dlg.SetOrderTarget(&target);
    dlg.Toggle(&target);
    CRect pin = dlg.GetPinRect();
    ASSERT_FALSE(pin.IsRectEmpty());
    const CRect wr = Window();
    const CPoint p(wr.left + pin.CenterPoint().x, wr.top + pin.CenterPoint().y);
    dlg.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(p.x, p.y));
    EXPECT_FALSE(dlg.IsTopMostOn());
    EXPECT_FALSE(dlg.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_FALSE(dlg.GetSystemMenu(FALSE)->GetMenuState(16, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(dlg.GetMenuRect().IsRectEmpty());
    EXPECT_LT(dlg.GetMenuRect().right, pin.left);
    // The caption draws the menu button's picture into its rectangle, the
    // pin's cell into its own, and nothing else.
    CClientDC screen(&dlg);
    CDC mem;
    CBitmap bitmap;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, wr.Width(), wr.Height()));
    CBitmap* old = mem.SelectObject(&bitmap);
    const COLORREF white = RGB(255, 255, 255), face = RGB(0x00, 0x54, 0x99);
    mem.FillSolidRect(0, 0, wr.Width(), wr.Height(), white);
    dlg.DrawMenuButton(&mem);
    const CRect menu = dlg.GetMenuRect();
    EXPECT_EQ(mem.GetPixel(menu.left, menu.top), face);
    EXPECT_EQ(mem.GetPixel(menu.right - 1, menu.top), face);
    EXPECT_EQ(mem.GetPixel(menu.left - 1, menu.top), white);
    EXPECT_EQ(mem.GetPixel(pin.left, pin.top), white) << "the pin is not the menu button's";
    mem.SelectObject(old);
}

TEST_F(MiniTrade, OrderOfAKindWithoutATabChangesNothing) {
    CMiniTradeDlg& dlg = MakeHost();
    dlg.GetLeftTab().SetCurSel(1);
    COrder overseas;
    overseas.DealType = VT_DEAL_OVERSEAS;
    overseas.StockID = "0005.HK";
    EXPECT_TRUE(dlg.SelectDealKind(&overseas, 0));
    EXPECT_EQ(dlg.GetLeftTab().GetCurSel(), 1);
    EXPECT_FALSE(dlg.SelectDealKind(nullptr, 0));
    COrder stock;
    stock.DealType = VT_DEAL_STOCK;
    stock.ID = "2330";
    stock.StockID = "2330.TW";
    dlg.SendMessage(WM_MT_TRADE_CONTEXT, static_cast<WPARAM>(-11), reinterpret_cast<LPARAM>(&stock));
    EXPECT_EQ(dlg.GetLeftTab().GetCurSel(), 0);
    EXPECT_EQ(FieldText(MiniOf(0), IDC_VTBAR_SYMBOL), "2330");
}

// An order the host is handed (a quote cell's) goes into its kind's mini
// dialog with the price options of its market rule: a floating price goes
// onto the tick, a price in the market's decimals stays, no price leaves the
// field empty.
TEST_F(MiniTrade, AHandedOrderTakesThePriceOptionsOfItsMarketRule) {
    CMiniTradeDlg& dlg = MakeHost();
    COrder o;
    o.DealType = VT_DEAL_STOCK;
    o.ID = "2330";
    o.StockID = "2330.TW";
    o.BS = VT_BS_BUY;
    o.Price = VTPrice::FromDouble(590.375);   // more decimals than the market's
    const VTPriceRule rule = CTradeUtility::GetPriceRule(o);
    const std::string onTick = CTradeUtility::PriceOnTick(o, rule).Text(rule.decimals);
    ASSERT_NE(onTick, "590.375");
    dlg.OnOrder(&o);
    EXPECT_EQ(dlg.GetLeftTab().GetCurSel(), 0);
    EXPECT_EQ(FieldText(MiniOf(0), IDC_VTBAR_PRICE), onTick) << "onto the tick";
    ASSERT_TRUE(VTPrice::FromText("588.00", &o.Price));
    dlg.OnOrder(&o);
    EXPECT_EQ(FieldText(MiniOf(0), IDC_VTBAR_PRICE), "588.00");
    o.Price = VTPrice();
    dlg.OnOrder(&o);
    EXPECT_EQ(FieldText(MiniOf(0), IDC_VTBAR_PRICE), "") << "no price";
}

// ---- the quote window ----

// A click on a quote cell: the bid and ask cells take the customer's
// price-side rule, other price cells the context's default side; the odd-lot
// cells give odd-lot orders; the order being entered lends its volume to an
// order of the same symbol and side; cells that are no price, a market the
// service does not trade and a quote connection that is down give nothing.
TEST_F(MiniTrade, AQuoteCellGivesItsOrderByTheSideRule) {
    struct Context : CTradeCtxBase {
        std::vector<COrder> taken;
        const COrder* current = nullptr;
        const COrder* GetCurrentOrder() override { return current; }
        void OnOrder(COrder* order) override { taken.push_back(*order); }
    } ctx;
    UseServiceConfig();
    CStockKey* raw = nullptr;
    ASSERT_TRUE(stocks->NewStockKey("2330.TW", &raw, 1));
    std::unique_ptr<CStockKey> key(raw);
    key->UpdateQuote();
    struct Case {
        int field;
        char side;
        int tt;
    } const cases[] = {
        {6, COrderUtil::GetTradeSetBS(VT_DEAL_STOCK, VT_BS_BUY), CQuoteCellOrder::kOpenTradeType},
        {27, COrderUtil::GetTradeSetBS(VT_DEAL_STOCK, VT_BS_SELL), CQuoteCellOrder::kOpenTradeType},
        {44, VT_BS_NONE, CQuoteCellOrder::kOpenTradeType},
        {227, COrderUtil::GetTradeSetBS(VT_DEAL_STOCK, VT_BS_SELL), VT_TT_ODDLOT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        EXPECT_TRUE(CQuoteCellOrder(&ctx).MakeOrder(key.get(), c.field, TRUE)) << "the cursor";
        EXPECT_EQ(::GetCursor(), ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(999))) << "the order cursor";
        EXPECT_TRUE(ctx.taken.empty()) << "a check builds nothing";
        ASSERT_TRUE(CQuoteCellOrder(&ctx).MakeOrder(key.get(), c.field, FALSE));
        ASSERT_EQ(ctx.taken.size(), 1u);
        const COrder& o = ctx.taken[0];
        EXPECT_EQ(o.BS, c.side);
        EXPECT_EQ(o.TT, c.tt);
        EXPECT_EQ(o.StockID, "2330.TW");
        EXPECT_EQ(o.ID, "2330");
        EXPECT_EQ(o.Cond, VT_COND_ROD);
        EXPECT_EQ(o.OT, -1);
        EXPECT_EQ(o.Offset, VT_OFFSET_AUTO);
        EXPECT_EQ(o.MarketNo, -1) << "no market of the service's list";
        EXPECT_FALSE(o.Price.IsZero()) << "the cell's price, or the last one";
        ctx.taken.clear();
    }
    COrder entering;
    entering.StockID = "2330.TW";
    entering.BS = VT_BS_NONE;
    entering.Vol = 5;
    ctx.current = &entering;
    ASSERT_TRUE(CQuoteCellOrder(&ctx).MakeOrder(key.get(), 44, FALSE));
    EXPECT_EQ(ctx.taken.back().Vol, 5);
    // Only the same symbol (in any case), the same second leg and the same
    // side lend a volume, and only one above 0.
    struct VolumeCase {
        const char* stock;
        const char* leg2;
        char side;
        int vol;
        int expected;
    } const volumes[] = {
        {"2330.tw", "", VT_BS_NONE, 5, 5},      {"2330.TW", "", VT_BS_BUY, 5, 0},
        {"2317.TW", "", VT_BS_NONE, 5, 0},      {"2330.TW", "2317.TW", VT_BS_NONE, 5, 0},
        {"2330.TW", "", VT_BS_NONE, 0, 0},
    };
    for (const VolumeCase& v : volumes) {
        SCOPED_TRACE(std::string(v.stock) + "/" + v.leg2 + "/" + v.side + "/" + std::to_string(v.vol));
        entering.StockID = v.stock;
        entering.Leg2StockID = v.leg2;
        entering.BS = v.side;
        entering.Vol = v.vol;
        ctx.taken.clear();
        ASSERT_TRUE(CQuoteCellOrder(&ctx).MakeOrder(key.get(), 44, FALSE));
        EXPECT_EQ(ctx.taken.back().Vol, v.expected);
    }
    ctx.current = nullptr;
    ctx.taken.clear();
    EXPECT_FALSE(CQuoteCellOrder(&ctx).MakeOrder(key.get(), 12, FALSE)) << "no price cell";
    EXPECT_FALSE(CQuoteCellOrder(nullptr).MakeOrder(key.get(), 6, TRUE)) << "no context";
    GetMgrVD()->SetConnState(0);
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    EXPECT_FALSE(CQuoteCellOrder(&ctx).MakeOrder(key.get(), 6, TRUE)) << "quotes down";
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW)) << "the cursor stays";
    GetMgrVD()->SetConnState(2);
    EXPECT_TRUE(ctx.taken.empty());
}

// The market test and the product test ask the context's own service: a
// market its list names (byte for byte) or a domestic one, and a symbol type
// its product bits hold; a context of a service that lists nothing trades
// only domestic symbols, and a mask without futures refuses a futures cell.
TEST_F(MiniTrade, AQuoteCellAsksTheContextsServiceForMarketAndProduct) {
    struct Context : CTradeCtxBase {
        CString tsid = sorvik::test::kTradeService;
        std::vector<COrder> taken;
        CString GetTSID() override { return tsid; }
        void OnOrder(COrder* order) override { taken.push_back(*order); }
    } ctx;
    UseServiceConfig();
    struct MarketCase {
        const char* tsid;
        const char* id;
        BOOL supported;
    } const markets[] = {
        {sorvik::test::kTradeService, "0005.HK", TRUE}, {sorvik::test::kTradeService, "0005.hk", FALSE},
        {sorvik::test::kTradeService, "2330.TW", TRUE}, {sorvik::test::kTradeService, "AAPL.JP", FALSE},
        {sorvik::test::kTradeService, "2330", FALSE},   {"nosuch", "0005.HK", FALSE},
        {"nosuch", "2330.TW", TRUE},
    };
    for (const MarketCase& c : markets) {
        ctx.tsid = c.tsid;
        EXPECT_EQ(ctx.IsSupportedMarket(c.id), c.supported) << c.tsid << " " << c.id;
    }
    ctx.tsid = sorvik::test::kTradeService;

    CDealMgr* mgr = DealMgr();
    ASSERT_NE(mgr, nullptr);
    const char* tsid = sorvik::test::kTradeService;
    int saved = 0;
    VTGetTSServiceType(tsid, &saved);
    struct TypeCase {
        int mask, symbolType;
        BOOL supported;
    } const types[] = {
        {0, 1, TRUE},     {0, 6, TRUE},      {0, 2, FALSE}, {0x40, 9, TRUE}, {1, 1, TRUE},  {1, 6, FALSE},
        {1 | 2, 6, TRUE}, {4, 9, TRUE},      {16, 16, TRUE}, {32, 12, TRUE}, {1, 12, FALSE}, {0x41, 16, FALSE},
    };
    for (const TypeCase& c : types) {
        ASSERT_TRUE(VTSetTSServiceType(tsid, c.mask));
        EXPECT_EQ(mgr->IsSupportedTradeSymbolType(tsid, c.symbolType), c.supported) << c.mask << "/" << c.symbolType;
    }
    // A stock-only service: a futures cell is no order and keeps the cursor.
    CStockKey* raw = nullptr;
    ASSERT_TRUE(stocks->NewStockKey("TX00.TF", &raw, 1));
    std::unique_ptr<CStockKey> month(raw);
    month->UpdateQuote();
    ASSERT_TRUE(VTSetTSServiceType(tsid, 1));
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    EXPECT_FALSE(CQuoteCellOrder(&ctx).MakeOrder(month.get(), 48, TRUE));
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));
    EXPECT_FALSE(CQuoteCellOrder(&ctx).MakeOrder(month.get(), 48, FALSE));
    EXPECT_TRUE(ctx.taken.empty());
    ASSERT_TRUE(VTSetTSServiceType(tsid, 1 | 2));
    EXPECT_TRUE(CQuoteCellOrder(&ctx).MakeOrder(month.get(), 48, FALSE));
    ASSERT_EQ(ctx.taken.size(), 1u);
    EXPECT_EQ(ctx.taken[0].StockID, month->GetReadID()) << "the id the quote service reads";
    VTSetTSServiceType(tsid, saved);
}

// An order of a cell other than the odd-lot ones leaves its trade type open:
// an overseas symbol takes its market's (the service's market list, with the
// market's name and number); a stock reaches the host's stock dialog, whose
// bar keeps the kind it shows, and the broker gets the bar's kind, while an
// odd-lot cell switches the bar to odd lots.
TEST_F(MiniTrade, AnOrderWithAnOpenTradeTypeReachesTheBarAndTheBroker) {
    struct Context : CTradeCtxBase {
        std::vector<COrder> taken;
        void OnOrder(COrder* order) override { taken.push_back(*order); }
    } ctx;
    UseServiceConfig();
    CStockKey* rawHK = nullptr;
    ASSERT_TRUE(stocks->NewStockKey("0005.HK", &rawHK, 1));
    std::unique_ptr<CStockKey> hk(rawHK);
    hk->UpdateQuote();
    ASSERT_TRUE(CQuoteCellOrder(&ctx).MakeOrder(hk.get(), 48, FALSE));
    ASSERT_EQ(ctx.taken.size(), 1u);
    EXPECT_EQ(ctx.taken[0].DealType, VT_DEAL_OVERSEAS);
    EXPECT_EQ(ctx.taken[0].ID, "0005");
    EXPECT_EQ(ctx.taken[0].MarketName, "香港");
    EXPECT_EQ(ctx.taken[0].MarketNo, 1);
    EXPECT_EQ(ctx.taken[0].TT, 0) << "the Hong Kong market's trade type";
    EXPECT_EQ(CTradeUtility::OverseasMarket(ctx.taken[0]), "HK");
    // A continuous month trades as the contract the quote service names.
    CStockKey* rawMonth = nullptr;
    ASSERT_TRUE(stocks->NewStockKey("TX00.TF", &rawMonth, 1));
    std::unique_ptr<CStockKey> month(rawMonth);
    month->UpdateQuote();
    char contract[32] = {};
    ASSERT_TRUE(VDGetTradeID("TX00.TF", contract, sizeof contract));
    ASSERT_STRNE(contract, "TX00");
    ASSERT_TRUE(CQuoteCellOrder(&ctx).MakeOrder(month.get(), 48, FALSE));
    ASSERT_EQ(ctx.taken.size(), 2u);
    EXPECT_EQ(ctx.taken[1].DealType, VT_DEAL_FUTURE);
    EXPECT_EQ(ctx.taken[1].ID, contract);
    EXPECT_EQ(ctx.taken[1].StockID, month->GetReadID()) << "the contract month the quote service reads";
    EXPECT_NE(month->GetReadID(), "TX00.TF");
    EXPECT_EQ(ctx.taken[1].TT, CQuoteCellOrder::kOpenTradeType) << "no market of the list";

    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    CMiniTradeBase* stock = MiniOf(0);
    ASSERT_NE(stock, nullptr);
    CStockKey* raw = nullptr;
    ASSERT_TRUE(stocks->NewStockKey("2330.TW", &raw, 1));
    std::unique_ptr<CStockKey> key(raw);
    key->UpdateQuote();
    auto fromCell = [&](int field) {
        dlg.GetLeftTab().SetCurSel(1);
        stock->GetBar().SetDlgItemText(IDC_VTBAR_SYMBOL, "");
        EXPECT_TRUE(CQuoteCellOrder(&dlg).MakeOrder(key.get(), field, FALSE));
        EXPECT_EQ(dlg.GetLeftTab().GetCurSel(), 0) << "the stock dialog's tab";
        EXPECT_EQ(FieldText(stock, IDC_VTBAR_SYMBOL), "2330");
        const COrder shown = stock->GetBar().GetOrder();
        EXPECT_EQ(shown.BS, COrderUtil::GetTradeSetBS(VT_DEAL_STOCK, VT_BS_BUY));
        EXPECT_FALSE(shown.Price.IsZero());
        return shown;
    };
    COrder order = fromCell(6);
    EXPECT_EQ(order.TT, VT_TT_CASH) << "the bar's kind";
    stock->GetBar().SetDlgItemText(IDC_VTBAR_QTY, "1");
    order = stock->GetBar().GetOrder();
    ASSERT_FALSE(order.Account.IsEmpty());
    ASSERT_EQ(order.Vol, 1000);
    const size_t before = sim::stock::Orders(g_env->Broker().Store(), {kStockAccount}).size();
    EXPECT_NE(stock->SendMessage(WM_MT_TRADE_CONTEXT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&order)), 0);
    win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000);
    win32ui::PumpPendingMessages();
    const auto books = sim::stock::Orders(g_env->Broker().Store(), {kStockAccount});
    ASSERT_EQ(books.size(), before + 1);
    EXPECT_EQ(books.back().stockId, "2330");
    EXPECT_EQ(books.back().tt, "0") << "whole lots, never the open trade type";
    EXPECT_EQ(books.back().price, order.Price.Micros() / (VTPrice::kScale / sim::kPriceScale));
    // An odd-lot cell switches the bar to odd lots; an open trade type then
    // leaves them.
    EXPECT_EQ(fromCell(226).TT, VT_TT_ODDLOT);
    EXPECT_EQ(fromCell(6).TT, VT_TT_ODDLOT);
}

// As the customer reaches it: a double click on a price cell of the quote
// page's quote table puts the cell's order into the stock dialog's bar.
TEST_F(MiniTrade, ADoubleClickOnAQuoteTablePriceCellFillsTheBar) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteWnd* quote = QuoteWnd();
    ASSERT_NE(quote, nullptr);
    quote->ToggleSync();
    ASSERT_FALSE(quote->IsSyncOn()) << "the pick itself fills nothing";
    ASSERT_TRUE(quote->SetSymbol("2330.TW"));
    ASSERT_NE(quote->GetContainer(), nullptr);
    quote->GetContainer()->SelectTab(1);
    win32ui::PumpPendingMessages();
    auto* table = dynamic_cast<CMTTickQuoteWnd*>(quote->GetContainer()->GetSlotWindow(1));
    ASSERT_NE(table, nullptr);
    CMiniTradeBase* stock = MiniOf(0);
    stock->GetBar().SetDlgItemText(IDC_VTBAR_SYMBOL, "");
    CRect client;
    table->GetClientRect(&client);
    CPoint cell(-1, -1);
    for (int y = client.top; y < client.bottom && cell.x < 0; y += 2)
        for (int x = client.left; x < client.right; x += 4)
            if (const int f = table->HitTest(CPoint(x, y)); f == 6 || f == 48) {
                cell = CPoint(x, y);
                break;
            }
    ASSERT_GE(cell.x, 0) << "the table shows the reference or the last price";
    table->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(cell.x, cell.y));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(FieldText(stock, IDC_VTBAR_SYMBOL), "2330");
    EXPECT_FALSE(FieldText(stock, IDC_VTBAR_PRICE).empty());
    EXPECT_EQ(stock->GetBar().GetOrder().TT, VT_TT_CASH) << "the bar's kind";
    if (std::getenv("SORVIK_PICS")) {
        dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), PicturePath("mini-trade-cell-order.png").c_str()));
    }
    quote->ToggleSync();
}

// The time-and-sales tab's order button works here, with no tick pane
// above: a press turns the list's order and the setting over, and the
// button's check and tip follow.
TEST_F(MiniTrade, TheTimeAndSalesOrderButtonTurnsTheListOver) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteWnd* quote = QuoteWnd();
    ASSERT_NE(quote, nullptr);
    ASSERT_TRUE(quote->SetSymbol("2330.TW"));
    ASSERT_TRUE(quote->GetContainer()->ShowTab(2));
    win32ui::PumpPendingMessages();
    auto* ts = dynamic_cast<CMTTickTSWnd*>(quote->GetContainer()->GetSlotWindow(2));
    ASSERT_TRUE(ts && ts->IsWindowVisible());
    CQVTwoStateBtn* button = ts->GetOrderButton();
    ASSERT_TRUE(button && button->GetSafeHwnd());
    CTickModeData* data = quote->GetModeData();
    ASSERT_NE(data, nullptr);
    for (int press = 0; press < 2; ++press) {
        const int before = data->GetLatestAtTop() ? 1 : 0;
        button->SendMessage(BM_CLICK, 0, 0);
        win32ui::PumpPendingMessages();
        const int after = data->GetLatestAtTop() ? 1 : 0;
        EXPECT_EQ(after, 1 - before) << "press " << press;
        EXPECT_EQ(ts->IsLatestAtTop() ? 1 : 0, after);
        EXPECT_EQ(static_cast<int>(button->SendMessage(BM_GETCHECK)), 1 - after) << "the check is the flag's opposite";
    }
}

// The time-and-sales tab follows the quote window's symbol: a new symbol
// brings that symbol's trades into the list, as building it anew would.
TEST_F(MiniTrade, TheTimeAndSalesTabListsTheNewSymbolsTrades) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteWnd* quote = QuoteWnd();
    ASSERT_NE(quote, nullptr);
    ASSERT_TRUE(quote->SetSymbol("2330.TW"));
    ASSERT_TRUE(quote->GetContainer()->ShowTab(2));
    win32ui::PumpPendingMessages();
    auto* ts = dynamic_cast<CMTTickTSWnd*>(quote->GetContainer()->GetSlotWindow(2));
    ASSERT_TRUE(ts && ts->IsWindowVisible());
    const std::vector<int> first = ts->GetRows().GetRows();
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(quote->SetSymbol("1101.TW"));
    win32ui::PumpPendingMessages();
    const std::vector<int> shown = ts->GetRows().GetRows();
    ts->OnSymbolChanged();
    EXPECT_EQ(shown, ts->GetRows().GetRows()) << "the rows of the symbol shown";
    EXPECT_NE(shown, first);
}

// How many pixels of a strip's tab list differ from its background.
int PaintedStripPixels(CQVColorTabCtrl& strip) {
    CRect rect;
    strip.GetClientRect(&rect);
    CClientDC screen(&strip);
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(&screen) || !bitmap.CreateCompatibleBitmap(&screen, rect.Width(), rect.Height())) return -1;
    CBitmap* old = mem.SelectObject(&bitmap);
    const COLORREF under = strip.GetSchemeColor(CQVColorTabCtrl::kColorBack);
    mem.FillSolidRect(&rect, under);
    strip.DrawTabList(&mem, rect);
    int painted = 0;
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x) painted += mem.GetPixel(x, y) != under ? 1 : 0;
    mem.SelectObject(old);
    return painted;
}

// The quote window's tick tabs take no drawing tools, the K tab leaves the
// mouse to default handling, and its frequency commands store a new
// frequency and leave the one shown alone.
TEST_F(MiniTrade, TheTickTabsTakeNoToolsAndTheKTabSwitchesFrequency) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteWnd* quote = QuoteWnd();
    ASSERT_NE(quote, nullptr);
    ASSERT_TRUE(quote->SetSymbol("2330.TW"));
    CMTTabContainerWnd* box = quote->GetContainer();
    ASSERT_TRUE(box->ShowTab(3));
    win32ui::PumpPendingMessages();
    auto* k = dynamic_cast<CMTTickKWnd*>(box->GetSlotWindow(3));
    ASSERT_TRUE(k && k->IsWindowVisible());
    EXPECT_EQ(box->GetToolMgr(), nullptr);
    EXPECT_EQ(box->GetParentWnd(), nullptr);
    EXPECT_FALSE(box->CanUseTool(-1));
    EXPECT_EQ(k->GetToolMgr(), nullptr);
    EXPECT_FALSE(k->CanUseTool(-1));
    for (int slot : {0, 2}) {
        ASSERT_TRUE(box->ShowTab(slot));
        win32ui::PumpPendingMessages();
        auto* child = box->GetSlotWindow(slot);
        ASSERT_TRUE(child && child->GetSafeHwnd()) << slot;
        EXPECT_FALSE(child->CanUseTool(-1)) << slot;
    }
    EXPECT_EQ(box->GetSlotWindow(2)->GetToolMgr(), nullptr);
    ASSERT_TRUE(box->ShowTab(3));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(k->OnToolMouse(WM_MOUSEMOVE, 0, 5, 5), FALSE);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(k->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(40, 40)), 0);
    EXPECT_EQ(k->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(40, 40)), 0);

    CTickModeData* data = quote->GetModeData();
    CStockKey* key = k->GetStockKey();
    ASSERT_TRUE(data && key);
    const int shown = CTickKWnd::GetChartFreq(key, data);
    const int storedBefore = data->GetFreqType();
    k->SendMessage(WM_COMMAND, tickkfreq::CommandOf(shown), 0);
    EXPECT_EQ(data->GetFreqType(), storedBefore) << "the frequency shown changes nothing";
    UINT other = 0;
    for (UINT id = CTickKWnd::kFirstFreqCmd + 1; id <= CTickKWnd::kLastFreqCmd && !other; ++id) {
        const int f = tickkfreq::FromCommand(id);
        if (f != 0 && f != shown && !tickkfreq::IsAdjustDWM(f)) other = id;
    }
    ASSERT_NE(other, 0u);
    k->SendMessage(WM_COMMAND, other, 0);
    EXPECT_EQ(data->GetFreqType(), tickkfreq::FromCommand(other));
    EXPECT_EQ(CTickKWnd::GetChartFreq(key, data), tickkfreq::FromCommand(other));
    data->SetFreqType(storedBefore);
}

// Which slots a tab shows in each layout, an index outside 0-3 changing
// nothing; the font commands step the settings' size.
TEST_F(MiniTrade, TheTabContainerShowsTheSlotsOfItsLayout) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteWnd* quote = QuoteWnd();
    ASSERT_NE(quote, nullptr);
    CMTTabContainerWnd* box = quote->GetContainer();
    CTickModeData* data = quote->GetModeData();
    ASSERT_TRUE(box && data);
    const int layout = data->GetLayout();
    struct Case {
        int layout, tab;
        const char* shown;   // slots 0-3, '1' shown
    };
    const Case cases[] = {{1, 0, "1000"}, {1, 2, "0010"}, {1, 3, "0001"},
                          {2, 0, "1100"}, {2, 2, "1001"}, {2, 1, "1010"}};
    for (const Case& c : cases) {
        data->SetLayout(c.layout);
        EXPECT_EQ(box->SelectTab(c.tab), 1);
        EXPECT_EQ(box->GetCurrentTab(), c.tab);
        for (int i = 0; i < CMTTabContainerWnd::kSlots; ++i)
            EXPECT_EQ(box->IsSlotHidden(i) ? '0' : '1', c.shown[i]) << "layout " << c.layout << " tab " << c.tab << " slot " << i;
    }
    for (int bad : {-1, 4}) {
        EXPECT_EQ(box->SelectTab(bad), 0);
        EXPECT_EQ(box->GetCurrentTab(), 1) << "unchanged";
    }
    data->SetLayout(layout);
    ASSERT_TRUE(box->ShowTab(1));
    box->SendMessage(WM_COMMAND, 6107, 0);
    const int size = data->GetFontSize();
    box->SendMessage(WM_COMMAND, 6105, 0);
    EXPECT_GT(data->GetFontSize(), size);
    box->SendMessage(WM_COMMAND, 6106, 0);
    EXPECT_EQ(data->GetFontSize(), size);
}

// A strip at the bottom opens its tags downwards; an area too low for it
// while shown drops the strip and the tabs' windows, which come back once
// there is room.
TEST_F(MiniTrade, TheTabStripAtTheBottomTakesTheBottomTags) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteWnd* quote = QuoteWnd();
    ASSERT_NE(quote, nullptr);
    ASSERT_TRUE(quote->SetSymbol("2330.TW"));
    CMTTabContainerWnd* box = quote->GetContainer();
    CTickModeData* data = quote->GetModeData();
    ASSERT_TRUE(box && data && (box->GetStyle() & WS_VISIBLE));
    const int align = data->GetTabAlignType();
    ASSERT_EQ(align, 2) << "the quote window keeps its tabs at the bottom";
    ASSERT_TRUE(box->GetStrip()->GetSafeHwnd());
    EXPECT_GT(PaintedStripPixels(*box->GetStrip()), 0) << "the first strip's tags are painted";
    CRect rc;
    box->GetWindowRect(&rc);
    box->GetParent()->ScreenToClient(&rc);
    data->SetTabAlignType(2);
    box->MoveWindow(rc.left, rc.top, rc.Width(), 15, TRUE);
    EXPECT_FALSE(box->GetStrip()->GetSafeHwnd()) << "no room for the strip";
    for (int i = 0; i < CMTTabContainerWnd::kSlots; ++i) EXPECT_EQ(box->GetSlotWindow(i), nullptr) << i;
    box->MoveWindow(&rc, TRUE);
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(box->GetStrip()->GetSafeHwnd());
    CColorSet* colours = box->GetColorScheme();
    const int style = colours ? colours->GetStyle() : 0;
    EXPECT_EQ(box->GetStrip()->GetTagIndex(), style + 6 * 2 - 6);
    EXPECT_GT(PaintedStripPixels(*box->GetStrip()), 0) << "the tags of that style are painted";
    CRect strip;
    box->GetStrip()->GetWindowRect(&strip);
    box->ScreenToClient(&strip);
    EXPECT_EQ(strip.bottom, rc.Height() - 1) << "the strip sits at the bottom";
    const int cur = box->GetCurrentTab();
    auto* shown = box->GetSlotWindow(cur);
    ASSERT_TRUE(shown && shown->GetSafeHwnd() && (shown->GetStyle() & WS_VISIBLE)) << "the tab's window is back";
    data->SetTabAlignType(align);
}

// The chart tab takes the symbol's benchmark lists as a tick pane does and
// draws the checked ones of the list in use; hidden benchmarks draw none.
TEST_F(MiniTrade, TheChartTabLoadsTheSymbolsBenchmarks) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteWnd* quote = QuoteWnd();
    ASSERT_NE(quote, nullptr);
    CTickModeData* data = quote->GetModeData();
    ASSERT_NE(data, nullptr);
    data->SetShowBenchmark(true);
    ASSERT_TRUE(quote->SetSymbol("2330.TW"));
    ASSERT_TRUE(quote->GetContainer()->ShowTab(0));
    win32ui::PumpPendingMessages();
    auto* chart = dynamic_cast<CMTTickChartWnd*>(quote->GetContainer()->GetSlotWindow(0));
    ASSERT_TRUE(chart && chart->IsWindowVisible());
    CStockKey* key = quote->GetStockKey();
    ASSERT_NE(key, nullptr);
    CTickBenchmarkList indexes(0), related(1);
    indexes.LoadCandidates(key, g_pStockMgr);
    related.LoadCandidates(key, g_pStockMgr);
    ASSERT_GT(indexes.GetCount(), 0) << "the symbol has benchmark indexes";
    ASSERT_TRUE(data->GetBenchmarkList(0) && data->GetBenchmarkList(1));
    EXPECT_EQ(data->GetBenchmarkList(0)->GetCount(), indexes.GetCount());
    EXPECT_EQ(data->GetBenchmarkList(1)->GetCount(), related.GetCount());
    EXPECT_EQ(data->GetBenchmarkListIndex(), related.GetCount() > 0 ? 1 : 0)
        << "without related symbols the index list is in use";
    const CTickBenchmarkList* inUse = data->GetBenchmarkList(data->GetBenchmarkListIndex());
    EXPECT_EQ(chart->GetBenchmarkCount(), inUse->GetCheckedCount());
    EXPECT_GT(chart->GetBenchmarkCount(), 0);

    data->SetShowBenchmark(false);
    chart->OnDataReload();
    EXPECT_EQ(chart->GetBenchmarkCount(), 0);

    // Another tab hides the chart with its time and value windows.
    for (CWnd* label : {static_cast<CWnd*>(chart->GetTimeValueWnd()), static_cast<CWnd*>(chart->GetValueWnd())}) {
        ASSERT_TRUE(label && label->GetSafeHwnd());
        label->ShowWindow(SW_SHOW);
    }
    ASSERT_TRUE(quote->GetContainer()->ShowTab(1));
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(chart->GetStyle() & WS_VISIBLE);
    for (CWnd* label : {static_cast<CWnd*>(chart->GetTimeValueWnd()), static_cast<CWnd*>(chart->GetValueWnd())})
        EXPECT_FALSE(label->GetStyle() & WS_VISIBLE);
}

TEST_F(MiniTrade, PickingASymbolPreparesABuyOrderForItsMiniDialog) {
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteWnd* quote = QuoteWnd();
    ASSERT_NE(quote, nullptr);
    ASSERT_TRUE(quote->IsSyncOn());
    dlg.GetLeftTab().SetCurSel(1);
    ASSERT_TRUE(quote->SetSymbol("2330.TW"));
    ASSERT_NE(quote->GetStockKey(), nullptr);
    EXPECT_EQ(std::string(quote->GetStockKey()->GetID()), "2330.TW");
    EXPECT_EQ(dlg.GetLeftTab().GetCurSel(), 0) << "the stock dialog's tab";
    CMiniTradeBase* stock = MiniOf(0);
    EXPECT_EQ(FieldText(stock, IDC_VTBAR_SYMBOL), "2330");
    EXPECT_EQ(stock->GetBar().GetUiBS(), VT_BS_BUY);
    CString last;
    quote->GetStockKey()->GetFieldString(48, last);
    EXPECT_DOUBLE_EQ(std::atof(FieldText(stock, IDC_VTBAR_PRICE).c_str()), std::atof(last.GetString()));
    EXPECT_EQ(std::string(quote->GetStrip()->GetSymbolText()), "2330.TW");
    // With synchronisation off a pick sends nothing.
    quote->ToggleSync();
    EXPECT_FALSE(quote->IsSyncOn());
    dlg.GetLeftTab().SetCurSel(1);
    ASSERT_TRUE(quote->SetSymbol("2317.TW"));
    EXPECT_EQ(dlg.GetLeftTab().GetCurSel(), 1);
    EXPECT_EQ(FieldText(stock, IDC_VTBAR_SYMBOL), "2330");
    quote->ToggleSync();
}

// The buy order of a picked symbol is checked against the active trading
// service (its markets and the symbol types it places), takes the market
// fields of the service's configuration with the trade type left to the
// market, and a calendar spread goes as its two months; the trade side's
// spread comes back to the quote under the spread's own id.
TEST_F(MiniTrade, TheQuoteOrderFollowsTheServiceAndASpreadTradesAsItsTwoMonths) {
    CMiniTradeDlg& dlg = MakeHost();
    UseServiceConfig();
    CMiniTradeQuoteWnd* quote = QuoteWnd();
    ASSERT_NE(quote, nullptr);
    const char* tsid = sorvik::test::kTradeService;
    int saved = 0;
    VTGetTSServiceType(tsid, &saved);
    struct Case {
        int serviceType;
        const char* symbol;
        BOOL made;
        int deal;
        const char* leg1;
        const char* leg2;
        int marketNo;
    } const cases[] = {
        {0, "2330.TW", TRUE, VT_DEAL_STOCK, "2330.TW", "", -1},
        {0, "0005.HK", TRUE, VT_DEAL_OVERSEAS, "0005.HK", "", 1},
        {0, "TXFF4/G4.TF", TRUE, VT_DEAL_FUTURE_COMBO, "TXFF4.TF", "TXFG4.TF", -1},
        {1, "2330.TW", TRUE, VT_DEAL_STOCK, "2330.TW", "", -1},
        {1, "TXFF4/G4.TF", FALSE, 0, "", "", 0},   // a stock-only service places no futures
        {1 | 2, "TXFF4/G4.TF", TRUE, VT_DEAL_FUTURE_COMBO, "TXFF4.TF", "TXFG4.TF", -1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(VTSetTSServiceType(tsid, c.serviceType));
        ASSERT_TRUE(quote->SwitchSymbol(c.symbol)) << c.symbol;
        COrder order;
        ASSERT_EQ(quote->PrepareQuoteOrder(order), c.made) << c.serviceType << " " << c.symbol;
        if (!c.made) continue;
        EXPECT_EQ(order.DealType, c.deal) << c.symbol;
        EXPECT_EQ(std::string(order.StockID), c.leg1) << c.symbol;
        EXPECT_EQ(std::string(order.Leg2StockID), c.leg2) << c.symbol;
        EXPECT_EQ(order.BS, VT_BS_BUY);
        EXPECT_EQ(order.OT, -1);
        EXPECT_EQ(order.Cond, VT_COND_ROD);
        EXPECT_EQ(order.MarketNo, c.marketNo) << c.symbol;
        // The overseas market names its trade type; elsewhere the bar's kind stays.
        EXPECT_EQ(order.TT, c.deal == VT_DEAL_OVERSEAS ? 0 : static_cast<int>(VT_TT_NONE)) << c.symbol;
    }
    VTSetTSServiceType(tsid, saved);

    // The futures dialog's spread shows the spread's quote.
    COrder spread;
    spread.DealType = VT_DEAL_FUTURE_COMBO;
    spread.StockID = "TXFF4.TF";
    spread.Leg2StockID = "TXFG4.TF";
    ASSERT_TRUE(quote->SwitchSymbol("2330.TW"));
    ASSERT_FALSE(quote->IsSkippingNextSync());
    dlg.GetRightTab().SendMessage(WM_MT_SYNC_SYMBOL, 0, reinterpret_cast<LPARAM>(&spread));
    ASSERT_NE(quote->GetStockKey(), nullptr);
    EXPECT_EQ(std::string(quote->GetStockKey()->GetID()), "TXFF4/G4.TF");
    // Two months that form no spread leave the quote where it is.
    spread.Leg2StockID = "MXFG4.TF";
    EXPECT_FALSE(quote->OnSyncSymbol(&spread));
    EXPECT_EQ(std::string(quote->GetStockKey()->GetID()), "TXFF4/G4.TF");
}

// The embedded form of the quick-report pane takes a trading-service login
// change from the notice's record, and routes a symbol to the mini dialog of
// its kind when an account of that kind trades it (futures accounts trade
// options too).
TEST_F(MiniTrade, TheEmbeddedFormFollowsTheLoginNoticeAndRoutesOptionSymbols) {
    auto report = std::make_unique<CMiniTradeDlgReport>(&target, VT_DEAL_STOCK);
    ASSERT_TRUE(report->Create(&target));
    win32ui::PumpPendingMessages();
    ASSERT_FALSE(report->GetTradeDialogs().empty());
    for (CMiniTradeBase* d : report->GetTradeDialogs()) EXPECT_TRUE(d->IsDealEnabled()) << d->GetDeal();
    char record[512] = {};
    std::strncpy(record, sorvik::test::kTradeService, 31);
    for (std::int32_t loggedIn : {0, 1}) {
        std::memcpy(record + 32, &loggedIn, sizeof loggedIn);
        // As the session service's notice reaches it: through the stock manager.
        ASSERT_NE(g_pStockMgr, nullptr);
        ::SendMessage(g_pStockMgr->GetSafeHwnd(), 0x46E, 8, reinterpret_cast<LPARAM>(record));
        for (CMiniTradeBase* d : report->GetTradeDialogs())
            EXPECT_EQ(d->IsDealEnabled(), loggedIn != 0) << "logged in " << loggedIn << ", kind " << d->GetDeal();
    }
    // Symbol texts take the symbol table's form first; one it does not hold is not routed.
    EXPECT_TRUE(report->OnSymbol("TXO18000F4.TF"));
    ASSERT_NE(report->GetTab().GetMiniDialog(report->GetTab().GetCurSel()), nullptr);
    EXPECT_EQ(report->GetTab().GetMiniDialog(report->GetTab().GetCurSel())->GetDeal(), VT_DEAL_OPTION);
    EXPECT_TRUE(report->OnSymbol("2330"));
    CMiniTradeBase* stock = report->GetTab().GetMiniDialog(report->GetTab().GetCurSel());
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->GetDeal(), VT_DEAL_STOCK);
    EXPECT_EQ(std::string(stock->GetCurSymbol()), "2330.TW") << "the table's form of the id";
    EXPECT_FALSE(report->OnSymbol("NOSUCH")) << "not in the symbol table";
    EXPECT_TRUE(report->OnSymbol("TXO18000F4.TF"));
    CMiniTradeBase* current = report->GetTab().GetMiniDialog(report->GetTab().GetCurSel());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetDeal(), VT_DEAL_OPTION);
    EXPECT_TRUE(report->OnSymbol("2330.TW"));
    EXPECT_EQ(report->GetTab().GetMiniDialog(report->GetTab().GetCurSel())->GetDeal(), VT_DEAL_STOCK);
    EXPECT_FALSE(report->OnSymbol("0005.HK")) << "no overseas account";
    EXPECT_FALSE(report->OnSymbol(""));
    report->DestroyWindow();
}

// The quote page's symbol box is the searching box on its own kit bar: its
// execute notice reaches the page, and its ">" entry sets the page's own
// full-search flag (not the main frame's), which sends the next run to the
// complete symbol search once.
TEST_F(MiniTrade, TheSymbolBoxSearchesAndKeepsItsOwnFullSearchFlag) {
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteWnd* quote = QuoteWnd();
    ASSERT_NE(quote, nullptr);
    auto* page = dynamic_cast<CMiniTradeQuoteDlg*>(quote->GetParent());
    ASSERT_NE(page, nullptr);
    CGLNSymbolComboBox* box = page->GetSymbolBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetID(), static_cast<int>(CMiniTradeQuoteDlg::kIdSymbolBox));
    EXPECT_EQ(box->GetDropDownItemCount(), 20);
    EXPECT_TRUE(box->GetBeginGroup());
    EXPECT_STREQ(box->GetCaption().GetString(), CStrUtil::LoadResourceString(5012).GetString());
    ASSERT_NE(page->GetSymbolEdit(), nullptr);
    EXPECT_NE(dynamic_cast<CGLNSymbolEdit*>(page->GetSymbolEdit()), nullptr);
    int kind = 0;
    EXPECT_EQ(box->FindOwner(&kind), page);
    EXPECT_EQ(kind, 2);
    // Typed text and the box's own run (Enter, a chosen entry) show the symbol.
    ASSERT_TRUE(page->SetSymbolText("2317.TW"));
    box->OnExecute();
    win32ui::PumpPendingMessages();
    ASSERT_NE(quote->GetStockKey(), nullptr);
    EXPECT_EQ(std::string(quote->GetStockKey()->GetID()), "2317.TW");
    // A click opens the searching drop-down, which finds its box.
    bool dropped = false;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        auto* list = dynamic_cast<CGLNSymbolComboBoxList*>(popup);
        dropped = list && list->FindCombo() == box;
        if (list && std::getenv("SORVIK_PICS"))
            win32ui::RenderWindowToPng(popup->GetSafeHwnd(), PicturePath("mini-trade-symbol-dropdown.png").c_str());
        return 0;
    });
    ASSERT_TRUE(page->SetSymbolText("23"));
    box->OnClick(FALSE);
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_TRUE(dropped);
    // ">" asks for the complete search: the next run opens the search dialog.
    int dialogs = 0;
    {
        sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                ++dialogs;
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
            });
        box->RequestFullSearch();
        EXPECT_TRUE(page->IsFullSearchNext());
        ASSERT_TRUE(page->SetSymbolText("2330"));
        EXPECT_TRUE(page->RunCommand(CMiniTradeQuoteDlg::kIdSymbolBox));
        EXPECT_EQ(dialogs, 1);
        EXPECT_FALSE(page->IsFullSearchNext());
        // Once only: the next run resolves the text again.
        ASSERT_TRUE(page->SetSymbolText("2330.TW"));
        EXPECT_TRUE(page->RunCommand(CMiniTradeQuoteDlg::kIdSymbolBox));
        EXPECT_EQ(dialogs, 1);
    }
    EXPECT_EQ(std::string(quote->GetStockKey()->GetID()), "2330.TW");
}

TEST_F(MiniTrade, EachQuoteTabIsAPageOfItsKindsClass) {
    CMiniTradeDlg& dlg = MakeHost();
    CMiniTradeQuoteTab& tab = dlg.GetRightTab();
    const CRuntimeClass* classes[] = {RUNTIME_CLASS(CMiniTradeQuoteDlg), RUNTIME_CLASS(CMiniTradeUDQuoteDlg),
                                      RUNTIME_CLASS(CMiniTradeTSQuoteDlg), RUNTIME_CLASS(CMiniTradeQuickReportDlg),
                                      RUNTIME_CLASS(CMiniTradeQuickReportDlg)};
    for (int kind = 1; kind <= 5; ++kind) {
        CMiniTradeTabQuoteBase* page = tab.GetTabPage(tab.FindTabByKind(kind));
        ASSERT_NE(page, nullptr) << kind;
        EXPECT_TRUE(page->IsKindOf(classes[kind - 1])) << kind;
        EXPECT_EQ(page->GetContent(), tab.GetContentOfKind(kind)) << kind;
    }
    EXPECT_EQ(minitrade::CreateQuoteTabDialog(&tab, 6), nullptr);
}

TEST_F(MiniTrade, TheQuotePagesStripButtonsAndEnterReachTheQuote) {
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteWnd* quote = QuoteWnd();
    ASSERT_NE(quote, nullptr);
    auto* page = dynamic_cast<CMiniTradeQuoteDlg*>(quote->GetParent());
    ASSERT_NE(page, nullptr);
    CMiniTradeQuoteTab& tab = dlg.GetRightTab();
    auto click = [&](UINT id) {
        CQVIconButton* button = page->GetButton(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_TRUE(button->IsWindowEnabled()) << id;
        button->SendMessage(BM_CLICK, 0, 0);
        win32ui::PumpPendingMessages();
    };
    // Go to the symbol in the box.
    ASSERT_TRUE(page->SetSymbolText(" 2317.TW "));
    click(CMiniTradeQuoteDlg::kIdGo);
    ASSERT_NE(quote->GetStockKey(), nullptr);
    EXPECT_EQ(std::string(quote->GetStockKey()->GetID()), "2317.TW");
    // Synchronisation off and on again, saved each time.
    ASSERT_TRUE(tab.GetSyncSymbol());
    click(CMiniTradeQuoteDlg::kIdSync);
    EXPECT_FALSE(tab.GetSyncSymbol());
    EXPECT_NE(ReadFile(SettingsPath()).find("MiniTradeSyn=\"0\""), std::string::npos);
    click(CMiniTradeQuoteDlg::kIdSync);
    EXPECT_TRUE(tab.GetSyncSymbol());
    EXPECT_NE(ReadFile(SettingsPath()).find("MiniTradeSyn=\"1\""), std::string::npos);
    // One step larger, then back: the tab control and the file follow.
    const int size = tab.GetFontSize();
    click(CMiniTradeQuoteDlg::kIdFontUp);
    EXPECT_GT(tab.GetFontSize(), size);
    EXPECT_NE(ReadFile(SettingsPath()).find("MiniTradeFontSize=\"" + std::to_string(tab.GetFontSize()) + "\""),
              std::string::npos);
    click(CMiniTradeQuoteDlg::kIdFontDown);
    EXPECT_EQ(tab.GetFontSize(), size);
    // Enter in the box shows the symbol and keeps the text selected.
    CWnd* edit = page->GetSymbolEdit();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(page->SetSymbolText("2330.TW"));
    edit->SetFocus();
    MSG msg{};
    msg.hwnd = edit->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(page->GetSafeHwnd(), &msg));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(std::string(quote->GetStockKey()->GetID()), "2330.TW");
    EXPECT_EQ(std::string(page->GetSymbolText().GetString()), "2330.TW");
    DWORD from = 1, to = 0;
    edit->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, static_cast<DWORD>(page->GetSymbolText().GetLength()));
    EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
    EXPECT_TRUE(page->IsWindowVisible());
    // Typed on the keyboard: the keys reach the box, Enter shows the symbol.
    ASSERT_TRUE(page->SetSymbolText(""));
    edit->SetFocus();
    for (const char* key : {"2", "3", "1", "7"}) {
        win32ui::SimulateKey(edit->GetSafeHwnd(), static_cast<UINT>(key[0]), true, 0, key);
        win32ui::SimulateKey(edit->GetSafeHwnd(), static_cast<UINT>(key[0]), false, 0);
    }
    win32ui::PumpPendingMessages();
    EXPECT_EQ(std::string(page->GetSymbolText().GetString()), "2317");
    win32ui::SimulateKey(edit->GetSafeHwnd(), VK_RETURN, true, 0);
    win32ui::SimulateKey(edit->GetSafeHwnd(), VK_RETURN, false, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(std::string(quote->GetStockKey()->GetID()), "2317.TW");
    EXPECT_TRUE(page->IsWindowVisible());
}

TEST_F(MiniTrade, AClickOnAQuickReportTabTellsTheReportItIsShown) {
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    win32ui::PumpPendingMessages();
    CMiniTradeQuoteTab& tab = dlg.GetRightTab();
    CMiniTradeBaseWnd* report = tab.GetContentOfKind(4);
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(report->IsQuickReport());
    auto shownPosted = [&] {
        bool posted = false;
        MSG msg{};
        while (::PeekMessage(&msg, report->GetSafeHwnd(), WM_MT_REPORT_SHOWN, WM_MT_REPORT_SHOWN, PM_REMOVE))
            posted = posted || (msg.wParam == 0 && msg.lParam == 0);
        return posted;
    };
    auto clickTab = [&](int kind) {
        const CRect rc = tab.GetItem(tab.FindTabByKind(kind))->GetRect();
        tab.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y));
        tab.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y));
    };
    shownPosted();
    clickTab(1);
    EXPECT_FALSE(shownPosted());
    clickTab(4);
    EXPECT_EQ(tab.GetCurSel(), tab.FindTabByKind(4));
    EXPECT_TRUE(shownPosted());
    EXPECT_TRUE(report->IsWindowVisible());
}

TEST_F(MiniTrade, KeysTypedIntoAKitEditOnAPageAreLeftToTheEdit) {
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteWnd* quote = QuoteWnd();
    ASSERT_NE(quote, nullptr);
    auto* page = dynamic_cast<CMiniTradeTabQuoteBase*>(quote->GetParent());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsWindowVisible());
    // A button that Alt+K would press, a kit edit and a plain edit.
    CButton button;
    ASSERT_TRUE(button.Create("&K", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(0, 30, 40, 50), page, 4001));
    CXTPEdit kitEdit;
    ASSERT_TRUE(kitEdit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(50, 30, 120, 50), page, 4002));
    CEdit plainEdit;
    ASSERT_TRUE(plainEdit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(130, 30, 200, 50), page, 4003));
    button.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    struct Case {
        CWnd* focus;
        UINT message;
        WPARAM key;
        BOOL translated;
    };
    const Case cases[] = {
        {&kitEdit, WM_SYSKEYDOWN, 'K', FALSE},    // the edit's, not the page's shortcut
        {&plainEdit, WM_SYSKEYDOWN, 'K', TRUE},   // elsewhere the page's shortcut runs
        {&kitEdit, WM_KEYDOWN, VK_RETURN, TRUE},  // Enter is eaten everywhere
        {&kitEdit, WM_KEYDOWN, VK_TAB, TRUE},     // Tab still moves on
    };
    for (const Case& c : cases) {
        c.focus->SetFocus();
        ASSERT_EQ(::GetFocus(), c.focus->GetSafeHwnd());
        MSG msg{};
        msg.hwnd = c.focus->GetSafeHwnd();
        msg.message = c.message;
        msg.wParam = c.key;
        EXPECT_EQ(CWnd::WalkPreTranslateTree(page->GetSafeHwnd(), &msg), c.translated) << c.message << " " << c.key;
    }
    plainEdit.DestroyWindow();
    kitEdit.DestroyWindow();
    button.DestroyWindow();
}

TEST_F(MiniTrade, TheTradeSidesEchoIsSkippedOnceAfterAPick) {
    CMiniTradeDlg& dlg = MakeHost();
    CMiniTradeQuoteWnd* quote = QuoteWnd();
    ASSERT_NE(quote, nullptr);
    quote->SendMessage(WM_MT_GO_SYMBOL, 0, reinterpret_cast<LPARAM>("2330.TW"));
    ASSERT_NE(quote->GetStockKey(), nullptr);
    COrder echo;
    echo.DealType = VT_DEAL_STOCK;
    echo.StockID = "2317.TW";
    dlg.GetRightTab().SendMessage(WM_MT_SYNC_SYMBOL, 0, reinterpret_cast<LPARAM>(&echo));
    EXPECT_EQ(std::string(quote->GetStockKey()->GetID()), "2330.TW") << "the echo of the own order";
    dlg.GetRightTab().SendMessage(WM_MT_SYNC_SYMBOL, 0, reinterpret_cast<LPARAM>(&echo));
    EXPECT_EQ(std::string(quote->GetStockKey()->GetID()), "2317.TW");
    // An unknown symbol leaves the shown one.
    echo.StockID = "ZZZZ.TW";
    dlg.GetRightTab().SendMessage(WM_MT_SYNC_SYMBOL, 0, reinterpret_cast<LPARAM>(&echo));
    EXPECT_EQ(std::string(quote->GetStockKey()->GetID()), "2317.TW");
    // A mini dialog's tab click brings its symbol to the quote.
    echo.StockID = "2330.TW";
    echo.ID = "2330";
    ASSERT_TRUE(MiniOf(0)->OrderToDlg(&echo, 0));
    dlg.GetLeftTab().SetCurSel(1);
    dlg.GetLeftTab().OnItemClick(dlg.GetLeftTab().GetItem(0));
    EXPECT_EQ(std::string(quote->GetStockKey()->GetID()), "2330.TW");
}

// With synchronisation off the trade side's symbol leaves the quote where it
// is; an option combination whose symbol has neither a related symbol nor a
// spot symbol leaves it too. A kind-6 notice for a symbol of the active
// benchmark list counts for the quote (the strip repaints), one for another
// symbol does not, nor a benchmark's while benchmarks are hidden.
TEST_F(MiniTrade, TheQuoteFollowsOnlyWithSyncAndCountsItsBenchmarksNotices) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteWnd* quote = QuoteWnd();
    ASSERT_NE(quote, nullptr);
    ASSERT_TRUE(quote->SwitchSymbol("2330.TW"));
    COrder order;
    order.DealType = VT_DEAL_STOCK;
    order.StockID = "2317.TW";
    quote->ToggleSync();
    ASSERT_FALSE(quote->IsSyncOn());
    dlg.GetRightTab().SendMessage(WM_MT_SYNC_SYMBOL, 0, reinterpret_cast<LPARAM>(&order));
    EXPECT_EQ(std::string(quote->GetStockKey()->GetID()), "2330.TW") << "synchronisation off";
    EXPECT_FALSE(quote->OnSyncSymbol(&order));
    quote->ToggleSync();
    ASSERT_TRUE(quote->IsSyncOn());
    // A combination's symbol with a related symbol shows the first of them.
    order.DealType = VT_DEAL_OPTION_COMBO;
    CStringArray related;
    ASSERT_TRUE(g_pStockMgr->GetRelationIDs("2317.TW", 3, related) && related.GetSize() > 0);
    EXPECT_TRUE(quote->OnSyncSymbol(&order));
    EXPECT_EQ(std::string(quote->GetStockKey()->GetID()), std::string(related.GetAt(0)));
    ASSERT_TRUE(quote->SwitchSymbol("2330.TW"));
    order.StockID = "TXO18000F4.TF";
    EXPECT_FALSE(quote->OnSyncSymbol(&order));
    EXPECT_EQ(std::string(quote->GetStockKey()->GetID()), "2330.TW") << "no quotable symbol";
    order.DealType = VT_DEAL_STOCK;
    order.StockID = "2317.TW";
    EXPECT_TRUE(quote->OnSyncSymbol(&order));
    EXPECT_EQ(std::string(quote->GetStockKey()->GetID()), "2317.TW");

    CTickModeData* data = quote->GetModeData();
    data->SetShowBenchmark(true);
    ASSERT_TRUE(quote->SwitchSymbol("2330.TW"));
    ASSERT_TRUE(quote->GetContainer()->ShowTab(0));
    win32ui::PumpPendingMessages();
    const CTickBenchmarkList* list = data->GetBenchmarkList(data->GetBenchmarkListIndex());
    ASSERT_TRUE(list && !list->GetItems().empty());
    const CString benchmark = list->GetItems().front().symbolId;
    ASSERT_NE(benchmark.CompareNoCase("2330.TW"), 0);
    CMiniQuoteSearchWnd* strip = quote->GetStrip();
    ASSERT_TRUE(strip && strip->IsWindowVisible());
    auto repaints = [&](const char* symbol) {
        strip->UpdateWindow();
        strip->ValidateRect(nullptr);
        VDSSymbolRecord record{};
        std::strncpy(record.symbol, symbol, sizeof record.symbol - 1);
        quote->SendMessage(0x464, 6, reinterpret_cast<LPARAM>(&record));
        CRect dirty;
        return strip->GetUpdateRect(&dirty) && !dirty.IsRectEmpty();
    };
    EXPECT_TRUE(repaints("2330.tw")) << "the shown symbol, in any case";
    EXPECT_TRUE(repaints(benchmark.GetString())) << benchmark.GetString();
    EXPECT_FALSE(repaints("2317.TW"));
    data->SetShowBenchmark(false);
    EXPECT_FALSE(repaints(benchmark.GetString())) << "benchmarks hidden";
}

// The tool of the tip window shown now (its window and id); a null window
// when no tip is shown.
std::pair<HWND, UINT_PTR> ShownTipTool() {
    HWND found = nullptr;
    ::EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            char cls[64] = "";
            ::GetClassName(w, cls, sizeof cls);
            if (std::string(cls) == TOOLTIPS_CLASS && ::IsWindowVisible(w)) *reinterpret_cast<HWND*>(lp) = w;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    if (!found || !::SendMessage(found, TTM_GETCURRENTTOOL, 0, reinterpret_cast<LPARAM>(&ti))) return {nullptr, 0};
    return {ti.hwnd, ti.uId};
}

// The strip offers a tip over the symbol's status mark and nowhere else;
// without a mark it offers none.
TEST_F(MiniTrade, TheQuoteStripTipsOnlyOverTheStatusMark) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteWnd* quote = QuoteWnd();
    ASSERT_TRUE(quote->SetSymbol("2330.TW"));
    CMiniQuoteSearchWnd* strip = quote->GetStrip();
    ASSERT_TRUE(strip && strip->GetSafeHwnd());
    auto* store = const_cast<qv::SymbolData*>(quote->GetStockKey()->GetData());
    ASSERT_NE(store, nullptr);
    const std::string scratch = PicturePath("strip-tip-scratch.png");
    auto paint = [&] {
        strip->Invalidate();
        ASSERT_TRUE(win32ui::RenderWindowToPng(strip->GetSafeHwnd(), scratch.c_str()));
    };
    CRect rc;
    strip->GetWindowRect(&rc);
    strip->SetWindowPos(nullptr, 0, 0, 640, rc.Height(), SWP_NOMOVE | SWP_NOZORDER);

    store->SetField(5, 50);   // a status with a mark
    paint();
    const CRect mark = strip->GetStatusMarkRect();
    ASSERT_FALSE(mark.IsRectEmpty());
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    EXPECT_NE(strip->OnToolHitTest(mark.CenterPoint(), &ti), -1);
    EXPECT_EQ(ti.hwnd, strip->GetSafeHwnd());
    EXPECT_EQ(ti.uId, static_cast<UINT_PTR>(-1));
    EXPECT_EQ(CRect(ti.rect), mark);
    EXPECT_EQ(strip->OnToolHitTest(CPoint(mark.right + 200, mark.CenterPoint().y), nullptr), -1);
    CString expected;
    ASSERT_TRUE(GetStatusMarkTip(50, quote->GetStockKey()->GetField(12), expected));
    ASSERT_FALSE(expected.IsEmpty());
    TOOLTIPTEXTA narrow{};
    narrow.hdr.hwndFrom = nullptr;
    narrow.hdr.idFrom = static_cast<UINT_PTR>(-1);
    narrow.hdr.code = TTN_NEEDTEXTA;
    EXPECT_EQ(strip->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&narrow)), 0);
    EXPECT_STREQ(narrow.szText, expected.Left(80).GetString());
    TOOLTIPTEXTW wide{};
    wide.hdr.idFrom = static_cast<UINT_PTR>(-1);
    wide.hdr.code = TTN_NEEDTEXTW;
    strip->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&wide));
    EXPECT_NE(wide.szText[0], 0);

    // The mouse over the mark shows the mark's tip; beside the mark there is none.
    const CPoint over = mark.CenterPoint();
    ASSERT_TRUE(win32ui::SimulateMouse(strip->GetSafeHwnd(), WM_MOUSEMOVE, over.x, over.y, 0));
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return ShownTipTool().first != nullptr; }, 3000));
    EXPECT_EQ(ShownTipTool(), std::make_pair(strip->GetSafeHwnd(), static_cast<UINT_PTR>(-1)));
    win32ui::SimulateMouse(strip->GetSafeHwnd(), WM_MOUSEMOVE, mark.right + 200, over.y, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(ShownTipTool().first, nullptr);

    store->SetField(5, '0');   // no mark
    paint();
    std::remove(scratch.c_str());
    EXPECT_TRUE(strip->GetStatusMarkRect().IsRectEmpty());
    EXPECT_EQ(strip->OnToolHitTest(mark.CenterPoint(), nullptr), -1);
}

TEST_F(MiniTrade, TheQuoteStripLeavesOutWholeItemsThatDoNotFit) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteWnd* quote = QuoteWnd();
    ASSERT_TRUE(quote->SetSymbol("2330.TW"));
    CMiniQuoteSearchWnd* strip = quote->GetStrip();
    const std::string scratch = PicturePath("strip-scratch.png");
    auto paint = [&] {
        strip->Invalidate();
        ASSERT_TRUE(win32ui::RenderWindowToPng(strip->GetSafeHwnd(), scratch.c_str()));
    };
    CRect rc;
    strip->GetWindowRect(&rc);
    strip->SetWindowPos(nullptr, 0, 0, 640, rc.Height(), SWP_NOMOVE | SWP_NOZORDER);
    paint();
    EXPECT_EQ(strip->GetDrawnItems(), (std::vector<int>{2, 48, 78, 79, 52}));
    strip->SetHiddenFields({78});
    paint();
    EXPECT_EQ(strip->GetDrawnItems(), (std::vector<int>{2, 48, 79, 52}));
    strip->SetHiddenFields({});
    strip->SetWindowPos(nullptr, 0, 0, 110, rc.Height(), SWP_NOMOVE | SWP_NOZORDER);
    paint();
    std::remove(scratch.c_str());
    const std::vector<int> narrow = strip->GetDrawnItems();
    ASSERT_FALSE(narrow.empty());
    EXPECT_LT(narrow.size(), 5u);
    EXPECT_EQ(narrow.front(), 2);
}

// However narrow the strip, the items shown are the first ones in order: an
// item that does not fit (the name after its status mark too) ends the row,
// and no later, shorter item takes its place.
TEST_F(MiniTrade, TheQuoteStripEndsTheRowAtTheFirstItemThatDoesNotFit) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteWnd* quote = QuoteWnd();
    ASSERT_TRUE(quote->SetSymbol("2330.TW"));
    CMiniQuoteSearchWnd* strip = quote->GetStrip();
    ASSERT_TRUE(strip && strip->GetSafeHwnd());
    auto* store = const_cast<qv::SymbolData*>(quote->GetStockKey()->GetData());
    ASSERT_NE(store, nullptr);
    store->SetField(5, 50);   // a status with a mark before the name
    CRect rc;
    strip->GetWindowRect(&rc);
    auto paintAt = [&](int width) {
        strip->SetWindowPos(nullptr, 0, 0, width, rc.Height(), SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_EQ(strip->SendMessage(0x605), 1);
    };
    paintAt(640);
    ASSERT_EQ(strip->GetDrawnItems(), (std::vector<int>{2, 48, 78, 79, 52}));
    const CRect mark = strip->GetStatusMarkRect();
    ASSERT_FALSE(mark.IsRectEmpty());

    // Room for the mark but not for the name: the row ends at the name.
    paintAt(mark.right + 2 + 3);
    EXPECT_TRUE(strip->GetDrawnItems().empty());
    EXPECT_EQ(strip->GetStatusMarkRect(), mark) << "the mark drawn keeps its tip";

    // No trade yet: the price's "--" is shorter than the name.
    store->SetField(48, 0);
    const std::vector<int> order{2, 48, 78, 79, 52};
    for (int width = 12; width <= 640; width += 3) {
        paintAt(width);
        const std::vector<int>& drawn = strip->GetDrawnItems();
        ASSERT_LE(drawn.size(), order.size());
        EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), order.begin())) << "width " << width;
    }
}

// The item texts and values: a price of 0 shows "--"; a status-price stock
// takes fields 468, 479, 480 and 470; other fields give nothing.
TEST_F(MiniTrade, TheQuoteStripItemsTakeTheirFields) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteWnd* quote = QuoteWnd();
    ASSERT_TRUE(quote->SetSymbol("2330.TW"));
    CMiniQuoteSearchWnd* strip = quote->GetStrip();
    CStockKey* key = quote->GetStockKey();
    auto* store = const_cast<qv::SymbolData*>(key->GetData());
    ASSERT_NE(store, nullptr);
    CString text;
    store->SetField(48, 0);
    EXPECT_EQ(strip->GetFieldText(48, text), 0);
    EXPECT_EQ(std::string(text), "--");
    EXPECT_EQ(strip->GetFieldText(7, text), CMiniQuoteSearchWnd::kMissing);
    EXPECT_TRUE(text.IsEmpty());

    store->SetField(5, '4');
    store->SetField(467, 59000);
    ASSERT_TRUE(UsesStatusPriceField(key));
    const struct {
        int item, field, value;
    } cases[] = {{48, 468, 59500}, {78, 479, 500}, {79, 480, 85}, {52, 470, 321}};
    for (const auto& c : cases) {
        store->SetField(c.field, c.value);
        EXPECT_EQ(strip->GetFieldText(c.item, text), c.value) << c.item;
        EXPECT_FALSE(text.IsEmpty()) << c.item;
        EXPECT_NE(std::string(text), "--") << c.item;
    }
}

// A price at the upper limit stands on a box of colour 31, one at the lower
// limit on a box of colour 33, any other price on neither; end-of-day data
// in trading time marks the price "e" whatever the symbol's status.
TEST_F(MiniTrade, TheQuoteStripBoxesALimitPriceAndMarksEndOfDayData) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteWnd* quote = QuoteWnd();
    ASSERT_TRUE(quote->SetSymbol("2330.TW"));
    CMiniQuoteSearchWnd* strip = quote->GetStrip();
    ASSERT_TRUE(strip && strip->GetSafeHwnd());
    CColorSet* colours = quote->GetColorSet();
    ASSERT_NE(colours, nullptr);
    auto* store = const_cast<qv::SymbolData*>(quote->GetStockKey()->GetData());
    ASSERT_NE(store, nullptr);
    CRect rc;
    strip->GetWindowRect(&rc);
    strip->SetWindowPos(nullptr, 0, 0, 640, rc.Height(), SWP_NOMOVE | SWP_NOZORDER);
    store->SetField(5, 0);   // no status mark
    store->SetField(6, 64300);
    store->SetField(10, 70700);
    store->SetField(11, 57900);
    // The pixels of a colour in the strip's picture, painted at once.
    auto pixels = [&](int entry) {
        EXPECT_EQ(strip->SendMessage(0x605), 1);
        CRect client;
        strip->GetClientRect(&client);
        CDC* mem = quote->GetMemDC(client.Width(), client.Height(), FALSE);
        if (!mem) return -1;
        const COLORREF colour = colours->GetColor(entry);
        int n = 0;
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x) n += mem->GetPixel(x, y) == colour ? 1 : 0;
        return n;
    };
    const struct {
        int price;
        bool upBox, downBox;
    } cases[] = {{70700, true, false}, {57900, false, true}, {64500, false, false}};
    for (const auto& c : cases) {
        store->SetField(48, c.price);
        const int up = pixels(31), down = pixels(33);
        ASSERT_GE(up, 0);
        ASSERT_EQ(strip->GetDrawnItems(), (std::vector<int>{2, 48, 78, 79, 52}));
        // A box takes the price's whole height over its width: far more
        // pixels than any text of the strip in the same colour.
        const int box = 10 * (rc.Height() - 4);
        EXPECT_EQ(up >= box, c.upBox) << c.price << ": " << up;
        EXPECT_EQ(down >= box, c.downBox) << c.price << ": " << down;
    }

    // End-of-day data in trading time marks the price "e" (colour 546)
    // before the status's own marker ("*", colour 474, for status '4').
    ASSERT_NE(colours->GetColor(546), colours->GetColor(474));
    store->SetField(48, 64500);
    store->SetField(5, '4');
    store->SetField(714, CExchAuthUtil::kEndOfDay);
    EXPECT_GT(pixels(546), 0);
    const int starWithEod = pixels(474);
    store->SetField(714, 0);
    EXPECT_EQ(pixels(546), 0);
    EXPECT_GT(pixels(474), starWithEod) << "the status's marker";
}

// A halted or suspended symbol's name stands on a box; the schemes give the
// box the name's colour, so the name is written on it in the background
// colour and can be read.
TEST_F(MiniTrade, TheQuoteStripNameOnItsStatusBoxCanBeRead) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteWnd* quote = QuoteWnd();
    ASSERT_TRUE(quote->SetSymbol("2330.TW"));
    CMiniQuoteSearchWnd* strip = quote->GetStrip();
    ASSERT_TRUE(strip && strip->GetSafeHwnd());
    CColorSet* colours = quote->GetColorSet();
    ASSERT_NE(colours, nullptr);
    auto* store = const_cast<qv::SymbolData*>(quote->GetStockKey()->GetData());
    ASSERT_NE(store, nullptr);
    CRect rc;
    strip->GetWindowRect(&rc);
    strip->SetWindowPos(nullptr, 0, 0, 640, rc.Height(), SWP_NOMOVE | SWP_NOZORDER);
    for (const auto& [status, entry] : {std::pair{'2', 468}, std::pair{'3', 471}}) {
        store->SetField(5, status);
        ASSERT_EQ(strip->SendMessage(0x605), 1);
        CRect client;
        strip->GetClientRect(&client);
        CDC* mem = quote->GetMemDC(client.Width(), client.Height(), FALSE);
        ASSERT_NE(mem, nullptr);
        const COLORREF box = colours->GetColor(entry);
        const int from = strip->GetStatusMarkRect().IsRectEmpty() ? 2 : strip->GetStatusMarkRect().right + 1;
        // The box's columns: those whose top row inside the strip is the box.
        int boxColumns = 0, textPixels = 0;
        for (int x = from; x < client.Width() - 2; ++x) {
            if (mem->GetPixel(x, 2) != box) continue;
            ++boxColumns;
            for (int y = 2; y < client.Height() - 2; ++y) textPixels += mem->GetPixel(x, y) != box ? 1 : 0;
        }
        EXPECT_GT(boxColumns, 10) << status;
        EXPECT_GT(textPixels, 20) << status << ": the name on its box";
    }
}

TEST_F(MiniTrade, AnOrderFromAMiniDialogIsConfirmedAndReachesTheBroker) {
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    CMiniTradeBase* stock = MiniOf(0);
    ASSERT_NE(stock, nullptr);
    COrder order = stock->GetBar().GetOrder();
    order.ID = "2330";
    order.StockID = "2330.TW";
    order.BS = VT_BS_BUY;
    order.Vol = 1000;
    order.Price = VTPrice::FromScaled(59000, 2);
    ASSERT_FALSE(order.Account.IsEmpty());
    const size_t before = sim::stock::Orders(g_env->Broker().Store(), {kStockAccount}).size();
    boxes.clear();
    // As the bar hands it on: to its dialog, which gives it to the host.
    EXPECT_NE(stock->SendMessage(WM_MT_TRADE_CONTEXT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&order)), 0);
    EXPECT_FALSE(boxes.empty()) << "the customer confirms first";
    win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000);
    win32ui::PumpPendingMessages();
    const auto books = sim::stock::Orders(g_env->Broker().Store(), {kStockAccount});
    ASSERT_EQ(books.size(), before + 1);
    EXPECT_EQ(books.back().price, 590 * sim::kPriceScale);
}

TEST_F(MiniTrade, Pictures) {
    // A working order for the quick report's tab.
    COrder o;
    o.TSID = sorvik::test::kTradeService;
    o.Account = kStockAccount;
    o.ID = "2330";
    o.BS = VT_BS_BUY;
    o.Vol = 2000;
    ASSERT_TRUE(VTPrice::FromText("636.00", &o.Price));
    ASSERT_FALSE(g_env->PlaceNew(o).OrderNo.IsEmpty());
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        sorvik::test::TestColorScheme scheme;
        CMiniTradeDlg& dlg = MakeHost();
        dlg.Toggle(&target);
        dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
        CMiniTradeQuoteWnd* quote = QuoteWnd();
        ASSERT_NE(quote, nullptr);
        ASSERT_TRUE(quote->SetSymbol("2330.TW"));
        win32ui::PumpPendingMessages();
        const bool tw = edition == sorvik::res::Edition::Traditional;
        EXPECT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), PicturePath(tw ? "mini-trade.png" : "mini-trade-cn.png").c_str()));
        // The quick report of the stock orders, queried when its tab is shown.
        const int reportTab = dlg.GetRightTab().FindTabByKind(4);
        ASSERT_GE(reportTab, 0);
        dlg.GetRightTab().SetCurSel(reportTab);
        auto* report = dynamic_cast<CQuickReportWnd*>(dlg.GetRightTab().GetContentOfKind(4));
        ASSERT_NE(report, nullptr);
        report->PostMessage(WM_MT_REPORT_SHOWN, 0, 0);
        CQuickReportCore* core = report->GetPane()->GetCore().get();
        // The request goes through the tab window to its pane before the query starts.
        win32ui::PumpPendingMessages();
        win32ui::PumpPendingMessages();
        win32ui::PumpMessagesUntil([core] { win32ui::PumpPendingMessages(); return !core->IsQueryRunning(); }, 20000);
        EXPECT_TRUE(win32ui::RenderWindowToPng(
            dlg.GetSafeHwnd(), PicturePath(tw ? "mini-trade-report.png" : "mini-trade-report-cn.png").c_str()));
        dlg.GetRightTab().SetCurSel(0);
        // The other tick windows of the quote, in both editions.
        const char* names[] = {"mini-trade-chart", nullptr, "mini-trade-ts", "mini-trade-k"};
        for (int tab : {0, 2, 3}) {
            ASSERT_TRUE(quote->GetContainer()->ShowTab(tab));
            EXPECT_FALSE(quote->GetContainer()->IsSlotHidden(tab));
            win32ui::PumpPendingMessages();
            const std::string name = std::string(names[tab]) + (tw ? ".png" : "-cn.png");
            EXPECT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), PicturePath(name.c_str()).c_str()));
        }
        host.reset();
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

} // namespace

namespace {

// ---- the list tabs ----

TEST_F(MiniTrade, ListTabsOfferTheUsersGroupsAndTheServicesLists) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteTab& tab = dlg.GetRightTab();
    ASSERT_EQ(tab.GetItemCount(), 5);
    auto* user = dynamic_cast<CMiniTradeUDQuoteWnd*>(tab.GetContentOfKind(2));
    auto* service = dynamic_cast<CMiniTradeTSQuoteWnd*>(tab.GetContentOfKind(3));
    ASSERT_NE(user, nullptr);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(dynamic_cast<CMiniTradeTSQuoteWnd*>(user), nullptr);
    EXPECT_EQ(user->GetColumnEditMode(), 0);
    EXPECT_EQ(service->GetColumnEditMode(), 1);
    CQVSymbolListMgr* lists = g_pStockMgr->GetSymbolListMgr();
    ASSERT_NE(lists, nullptr);
    EXPECT_EQ(user->GetGroupCombo()->GetCount(), lists->GetQVSymbolListCount(1));
    EXPECT_EQ(service->GetGroupCombo()->GetCount(), lists->GetQVSymbolListCount(6));
    // The chooser shows the grid's list, whose rows are the list's symbols.
    CString chosen;
    user->GetGroupCombo()->GetLBText(user->GetGroupCombo()->GetCurSel(), chosen);
    CString shown;
    ASSERT_TRUE(lists->GetQVSymbolListName(user->GetModeData()->GetListID(0)->GetID(), shown, 1));
    EXPECT_EQ(chosen, shown);
    EXPECT_FALSE(user->GetPane()->GetRows().empty());
    // The grid shows no title row; a locked list keeps the chooser visible but disabled.
    EXPECT_EQ(user->GetPane()->GetQuoteModeData()->GetShowTitle(), 0);
    user->GetModeData()->SetLockSymbol(1);
    user->FillGroupCombo();
    EXPECT_TRUE(user->GetGroupCombo()->IsWindowVisible() || !user->IsWindowVisible());
    EXPECT_FALSE(user->GetGroupCombo()->IsWindowEnabled());
    user->GetModeData()->SetLockSymbol(0);
    user->FillGroupCombo();
    EXPECT_TRUE(user->GetGroupCombo()->IsWindowEnabled());
    // A symbol opened from the grid shows in the quote tab.
    tab.SetCurSel(tab.FindTabByKind(2));
    ASSERT_TRUE(user->GetPane()->OpenSymbol("2317.TW"));
    EXPECT_EQ(tab.GetCurSel(), tab.FindTabByKind(1));
    ASSERT_NE(QuoteWnd()->GetStockKey(), nullptr);
    EXPECT_EQ(std::string(QuoteWnd()->GetStockKey()->GetID()), "2317.TW");
    // Font steps go through the tab control, which keeps the size in the file.
    const int before = tab.GetFontSize();
    user->FontStep(CMiniTradeUDQuoteWnd::kCmdFontUp);
    EXPECT_EQ(tab.GetFontSize(), user->GetModeData()->GetFontSize());
    EXPECT_NE(tab.GetFontSize(), before);
    tab.SetCurSel(tab.FindTabByKind(2));
    // The grid's rows come with their quotes.
    const CString first = user->GetPane()->GetRows().front().text;
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] {
        CStockKey* key = user->GetPane()->GetPoolKey(first);
        return key && key->IsQuoteValid();
    }, 10000));
    win32ui::PumpPendingMessages();
    user->GetPane()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Outside a page the grid's symbol names are still links under the pointer.
    CQuoteGridWnd* grid = user->GetPane()->GetGridCount() > 0 ? user->GetPane()->GetGrid(0) : nullptr;
    ASSERT_NE(grid, nullptr);
    RECT cell{};
    ASSERT_TRUE(grid->GetCellRect(0, 0, &cell));
    CPoint link(-1, (cell.top + cell.bottom) / 2);
    for (int x = cell.left; x < cell.right && link.x < 0; ++x)
        if (grid->HitTestLinkText(0, 0, CPoint(x, link.y))) link.x = x + 1;
    ASSERT_GE(link.x, 0);
    grid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(link.x, link.y));
    EXPECT_EQ(grid->GetHoverColumn(), 0);
    EXPECT_EQ(grid->GetHoverRow(), grid->GetTopRow());
    grid->SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), PicturePath("mini-trade-list.png").c_str()));
    tab.SetCurSel(tab.FindTabByKind(3));
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), PicturePath("mini-trade-service.png").c_str()));
}

// The list tab's tool strip, used by its buttons: the column button fits the
// grid's columns to their texts (its tip says so in both editions), and a
// font step past the largest size keeps the size.
TEST_F(MiniTrade, TheListStripFitsTheColumnsAndStopsAtTheLargestFont) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteTab& tab = dlg.GetRightTab();
    auto* user = dynamic_cast<CMiniTradeUDQuoteWnd*>(tab.GetContentOfKind(2));
    ASSERT_NE(user, nullptr);
    tab.SetCurSel(tab.FindTabByKind(2));
    win32ui::PumpPendingMessages();
    ASSERT_FALSE(user->GetPane()->GetRows().empty());
    CWnd* strip = user->GetDlgItem(AFX_IDW_TOOLBAR);
    ASSERT_NE(strip, nullptr);
    CWnd* fit = strip->GetDlgItem(CMiniTradeUDQuoteWnd::kCmdStart);
    ASSERT_NE(fit, nullptr);
    std::string tw, cn;
    ASSERT_TRUE(sorvik::res::FindString(sorvik::res::Edition::Traditional, CMiniTradeUDQuoteWnd::kCmdStart, tw));
    ASSERT_TRUE(sorvik::res::FindString(sorvik::res::Edition::Simplified, CMiniTradeUDQuoteWnd::kCmdStart, cn));
    EXPECT_EQ(tw, "調整欄寬");
    EXPECT_EQ(cn, "调整栏宽");
    fit->SendMessage(BM_CLICK, 0, 0);
    CUIntArray& widths = user->GetModeData()->GetColumnWidths();
    ASSERT_GT(widths.GetSize(), 0);
    for (INT_PTR i = 0; i < widths.GetSize(); ++i) widths[i] = 3;
    fit->SendMessage(BM_CLICK, 0, 0);
    EXPECT_GT(widths[0], 3u) << "the symbol column takes its texts' width";

    for (int i = 0; i < 30; ++i) user->FontStep(CMiniTradeUDQuoteWnd::kCmdFontUp);
    const int largest = user->GetModeData()->GetFontSize();
    CRect before;
    user->GetPane()->GetWindowRect(&before);
    user->FontStep(CMiniTradeUDQuoteWnd::kCmdFontUp);
    CRect after;
    user->GetPane()->GetWindowRect(&after);
    EXPECT_EQ(user->GetModeData()->GetFontSize(), largest);
    EXPECT_EQ(tab.GetFontSize(), largest);
    EXPECT_EQ(before, after);
}

// A click on a list strip's larger or smaller font button goes through the
// tab control: the other list tab, the quote tab and the settings file all
// take the new size.
TEST_F(MiniTrade, TheListFontButtonsStepEveryPageAndTheFile) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteTab& tab = dlg.GetRightTab();
    auto* user = dynamic_cast<CMiniTradeUDQuoteWnd*>(tab.GetContentOfKind(2));
    auto* service = dynamic_cast<CMiniTradeUDQuoteWnd*>(tab.GetContentOfKind(3));
    ASSERT_NE(user, nullptr);
    ASSERT_NE(service, nullptr);
    ASSERT_NE(QuoteWnd(), nullptr);
    tab.SetCurSel(tab.FindTabByKind(2));
    win32ui::PumpPendingMessages();
    const int start = tab.GetFontSize();
    struct Step {
        int slot;
        UINT id;
    };
    for (const Step step : {Step{3, CMiniTradeUDQuoteWnd::kCmdFontUp}, Step{4, CMiniTradeUDQuoteWnd::kCmdFontDown}}) {
        SCOPED_TRACE(step.id);
        CQVIconButton* button = user->GetToolBar()->GetButton(step.slot);
        ASSERT_NE(button, nullptr);
        ASSERT_EQ(static_cast<UINT>(button->GetDlgCtrlID()), step.id);
        const int was = tab.GetFontSize();
        button->SendMessage(BM_CLICK, 0, 0);
        win32ui::PumpPendingMessages();
        const int size = user->GetModeData()->GetFontSize();
        EXPECT_NE(size, was);
        EXPECT_EQ(tab.GetFontSize(), size);
        EXPECT_EQ(service->GetModeData()->GetFontSize(), size);
        EXPECT_EQ(QuoteWnd()->GetModeData()->GetFontSize(), size);
        EXPECT_NE(ReadFile(SettingsPath()).find("MiniTradeFontSize=\"" + std::to_string(size) + "\""), std::string::npos)
            << ReadFile(SettingsPath());
    }
    EXPECT_EQ(tab.GetFontSize(), start) << "one step up and one down";
}

// Both list tabs' strips hold the group chooser and the icon buttons as
// their own children: buttons in slots 0, 1, 3, 4 and 6 with their
// commands, none in slots 2 and 5, left to right after the chooser; the
// chooser's list is never under 156 pixels wide.
TEST_F(MiniTrade, TheListStripsHoldTheChooserAndTheirButtons) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteTab& tab = dlg.GetRightTab();
    for (const int kind : {2, 3}) {
        SCOPED_TRACE(kind);
        auto* list = dynamic_cast<CMiniTradeUDQuoteWnd*>(tab.GetContentOfKind(kind));
        ASSERT_NE(list, nullptr);
        tab.SetCurSel(tab.FindTabByKind(kind));
        win32ui::PumpPendingMessages();
        auto* strip = dynamic_cast<CMiniTradeListToolBar*>(list->GetDlgItem(AFX_IDW_TOOLBAR));
        ASSERT_NE(strip, nullptr);
        ASSERT_EQ(list->GetToolBar(), strip);
        CComboBox* combo = list->GetGroupCombo();
        ASSERT_TRUE(combo && combo->GetSafeHwnd());
        EXPECT_EQ(combo->GetParent(), strip);
        EXPECT_EQ(combo->GetDlgCtrlID(), static_cast<int>(CMiniTradeUDQuoteWnd::kGroupCombo));
        CRect box;
        combo->GetWindowRect(&box);
        strip->ScreenToClient(&box);
        EXPECT_EQ(box.top, 2) << "on its item, deflated by 2";
        EXPECT_EQ(box.Width(), CMiniTradeListToolBar::kComboWidth);
        const int drop = static_cast<int>(combo->SendMessage(CB_GETDROPPEDWIDTH, 0, 0));
        EXPECT_GE(drop, 156) << "the widest name, at least 150, plus 6";
        const struct {
            int slot;
            UINT id;
        } buttons[] = {{0, CMiniTradeUDQuoteWnd::kCmdColumns}, {1, CMiniTradeUDQuoteWnd::kCmdGroup},
                       {3, CMiniTradeUDQuoteWnd::kCmdFontUp},  {4, CMiniTradeUDQuoteWnd::kCmdFontDown},
                       {6, CMiniTradeUDQuoteWnd::kCmdStart}};
        int lastX = box.right;
        for (const auto& b : buttons) {
            SCOPED_TRACE(b.slot);
            CQVIconButton* button = strip->GetButton(b.slot);
            ASSERT_TRUE(button && button->GetSafeHwnd());
            EXPECT_EQ(button->GetParent(), strip);
            EXPECT_EQ(button->GetDlgCtrlID(), static_cast<int>(b.id));
            CRect at;
            button->GetWindowRect(&at);
            strip->ScreenToClient(&at);
            EXPECT_GE(at.left, lastX) << "left to right, clear of the chooser";
            lastX = at.right;
        }
        EXPECT_EQ(strip->GetButton(2), nullptr);
        EXPECT_EQ(strip->GetButton(5), nullptr);
        EXPECT_EQ(strip->GetButton(7), nullptr);
    }
}

// The column button of a list tab opens the column editor on the list
// windows' own set, made from the columns the grid shows: a cancel leaves
// no set behind, an edit is kept and the grid shows its columns.
TEST_F(MiniTrade, TheListColumnButtonEditsTheListsOwnColumns) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteTab& tab = dlg.GetRightTab();
    auto* user = dynamic_cast<CMiniTradeUDQuoteWnd*>(tab.GetContentOfKind(2));
    ASSERT_NE(user, nullptr);
    tab.SetCurSel(tab.FindTabByKind(2));
    win32ui::PumpPendingMessages();
    RODIvuviRer* titles = g_pStockMgr->GetTitleMgr();
    ASSERT_NE(titles, nullptr);
    const CString own = user->GetModeData()->GetTitleListID();
    titles->RemoveTitle(own);
    CQuoteTitleRef* shown = user->GetPane()->GetTitleRef();
    ASSERT_NE(shown, nullptr);
    const int columns = shown->GetFieldCount();
    ASSERT_GT(columns, 2);
    CQVIconButton* button = user->GetToolBar()->GetButton(0);
    ASSERT_NE(button, nullptr);

    std::vector<std::string> listed;
    auto listColumns = [&](HWND editor) {
        listed.clear();
        const int n = static_cast<int>(::SendDlgItemMessage(editor, qvtitle::kEditColumns, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[256] = {};
            ::SendDlgItemMessage(editor, qvtitle::kEditColumns, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            listed.emplace_back(text);
        }
    };
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        EXPECT_EQ(ev.templateId, qvtitle::kEditDialog);
        listColumns(ev.hDlg);
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    button->SendMessage(BM_CLICK, 0, 0);
    EXPECT_EQ(static_cast<int>(listed.size()), columns) << "the grid's columns";
    EXPECT_EQ(titles->GetTitle(own, FALSE), nullptr) << "nothing left behind";

    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        listColumns(ev.hDlg);
        ::SendDlgItemMessage(ev.hDlg, qvtitle::kEditColumns, LB_SETCURSEL, static_cast<WPARAM>(listed.size() - 1), 0);
        win32ui::ClickDlgItem(ev.hDlg, qvtitle::kEditRemove);
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    button->SendMessage(BM_CLICK, 0, 0);
    win32ui::SetDialogResponder(nullptr);
    win32ui::PumpPendingMessages();
    CQVTitle* kept = titles->GetTitle(own, FALSE);
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->IsSystemTitle());
    EXPECT_EQ(kept->GetCount(), columns - 1);
    shown = user->GetPane()->GetTitleRef();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetID(), own);
    EXPECT_EQ(shown->GetFieldCount(), columns - 1) << "the grid shows the edited set";
    titles->RemoveTitle(own);
    titles->SaveTitleList();
}

// The group button of both list tabs opens the editor of the user's lists
// (the service's own lists are not the user's to edit).
TEST_F(MiniTrade, TheListGroupButtonOpensTheListEditorInBothTabs) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteTab& tab = dlg.GetRightTab();
    for (const int kind : {2, 3}) {
        SCOPED_TRACE(kind);
        auto* list = dynamic_cast<CMiniTradeUDQuoteWnd*>(tab.GetContentOfKind(kind));
        ASSERT_NE(list, nullptr);
        tab.SetCurSel(tab.FindTabByKind(kind));
        win32ui::PumpPendingMessages();
        UINT shown = 0;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            shown = ev.templateId;
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        });
        list->GetToolBar()->GetButton(1)->SendMessage(BM_CLICK, 0, 0);
        win32ui::SetDialogResponder(nullptr);
        EXPECT_EQ(shown, 9104u) << "the user's list editor";
    }
}

// A group chosen in the list tab's chooser (its list dropped and an item
// taken) becomes the grid's list, and the grid shows its symbols.
TEST_F(MiniTrade, AGroupChosenInTheListTabFillsTheGrid) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteTab& tab = dlg.GetRightTab();
    auto* user = dynamic_cast<CMiniTradeUDQuoteWnd*>(tab.GetContentOfKind(2));
    ASSERT_NE(user, nullptr);
    tab.SetCurSel(tab.FindTabByKind(2));
    win32ui::PumpPendingMessages();
    CQVSymbolListMgr* lists = g_pStockMgr->GetSymbolListMgr();
    ASSERT_TRUE(lists->AddSymbolList("MTPICK", LISTTYPE_USER, "挑選", "1101.TW,2317.TW", 0));
    CComboBox* combo = user->GetGroupCombo();
    CWnd* strip = combo->GetParent();
    const LPARAM from = reinterpret_cast<LPARAM>(combo->GetSafeHwnd());
    strip->SendMessage(WM_COMMAND, MAKEWPARAM(CMiniTradeUDQuoteWnd::kGroupCombo, CBN_DROPDOWN), from);
    const int item = combo->FindStringExact(-1, "挑選");
    ASSERT_GE(item, 0) << "the new group is offered when the list drops";
    combo->SetCurSel(item);
    strip->SendMessage(WM_COMMAND, MAKEWPARAM(CMiniTradeUDQuoteWnd::kGroupCombo, CBN_SELENDOK), from);
    win32ui::PumpPendingMessages();
    ASSERT_NE(user->GetModeData()->GetListID(0), nullptr);
    EXPECT_EQ(std::string(user->GetModeData()->GetListID(0)->GetID()), "MTPICK");
    std::vector<std::string> rows;
    for (const QuoteRowEntry& row : user->GetPane()->GetRows())
        if (!row.text.IsEmpty()) rows.emplace_back(row.text.GetString());
    EXPECT_EQ(rows, (std::vector<std::string>{"1101.TW", "2317.TW"}));
    EXPECT_EQ(std::string(user->GetModeData()->GetActiveSymbolID().GetString()), "1101.TW")
        << "the group's first symbol is the grid's";
    // A group without symbols leaves the grid empty and sends it no symbol.
    ASSERT_TRUE(lists->AddSymbolList("MTNONE", LISTTYPE_USER, "空白", "", 0));
    strip->SendMessage(WM_COMMAND, MAKEWPARAM(CMiniTradeUDQuoteWnd::kGroupCombo, CBN_DROPDOWN), from);
    const int empty = combo->FindStringExact(-1, "空白");
    ASSERT_GE(empty, 0);
    combo->SetCurSel(empty);
    strip->SendMessage(WM_COMMAND, MAKEWPARAM(CMiniTradeUDQuoteWnd::kGroupCombo, CBN_SELENDOK), from);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(std::string(user->GetModeData()->GetListID(0)->GetID()), "MTNONE");
    int symbols = 0;
    for (const QuoteRowEntry& row : user->GetPane()->GetRows())
        if (!row.text.IsEmpty()) ++symbols;
    EXPECT_EQ(symbols, 0);
    EXPECT_EQ(std::string(user->GetModeData()->GetActiveSymbolID().GetString()), "1101.TW")
        << "no symbol sent: the last one stays";
    EXPECT_TRUE(lists->RemoveSymbolList("MTNONE", LISTTYPE_USER));
    EXPECT_TRUE(lists->RemoveSymbolList("MTPICK", LISTTYPE_USER));
}

// The holdings the trading service publishes for an account reach the
// service tab: the login service's holdings change (as the session manager
// relays it) makes the stock manager build the account's list, and the tab's
// chooser and grid follow it with live quotes; a later change replaces the
// rows.
// A row activated in a list tab prepares its symbol's order for the mini
// dialog of its deal kind; with the quote service down nothing is sent.
TEST_F(MiniTrade, AnActivatedListRowGoesToItsMiniDialog) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteTab& tab = dlg.GetRightTab();
    auto* user = dynamic_cast<CMiniTradeUDQuoteWnd*>(tab.GetContentOfKind(2));
    ASSERT_NE(user, nullptr);
    tab.SetCurSel(tab.FindTabByKind(2));
    win32ui::PumpPendingMessages();
    CString symbol;
    for (const QuoteRowEntry& row : user->GetPane()->GetRows())
        if (row.listIndex >= 0 && row.listIndex < 10000 && row.text.Right(3) == ".TW") {
            symbol = row.text;
            break;
        }
    ASSERT_FALSE(symbol.IsEmpty()) << "the list holds a Taiwan stock";
    CMiniTradeBase* stock = MiniOf(0);
    stock->GetBar().SetDlgItemText(IDC_VTBAR_SYMBOL, "");

    GetMgrVD()->SetConnState(5);
    EXPECT_FALSE(user->GetPane()->ActivateSymbol(symbol, 1));
    EXPECT_EQ(FieldText(stock, IDC_VTBAR_SYMBOL), "") << "nothing without the quote service";
    GetMgrVD()->SetConnState(2);
    EXPECT_FALSE(user->GetPane()->ActivateSymbol("NOSUCH.TW", 1));
    // An index the grid holds is not traded: no order reaches a dialog.
    ASSERT_TRUE(user->GetPane()->GetPool()->AddPoolStockKey("TSE.TW"));
    ASSERT_NE(user->GetPane()->GetPoolKey("TSE.TW"), nullptr);
    EXPECT_FALSE(user->GetPane()->ActivateSymbol("TSE.TW", 1));
    EXPECT_EQ(FieldText(stock, IDC_VTBAR_SYMBOL), "") << "an index gives no order";
    // A calendar spread goes as its two months.
    ASSERT_TRUE(user->GetPane()->GetPool()->AddPoolStockKey("TXFF4/G4.TF"));
    EXPECT_TRUE(user->GetPane()->ActivateSymbol("TXFF4/G4.TF", 1));
    win32ui::PumpPendingMessages();

    // The user clicks a row of the grid other than the selected one.
    CQuotePaneWnd* pane = user->GetPane();
    ASSERT_GT(pane->GetGridCount(), 0);
    CQuoteGridWnd* grid = pane->GetGrid(0);
    ASSERT_TRUE(grid && grid->GetSafeHwnd());
    CRect client;
    grid->GetClientRect(&client);
    CPoint at(-1, -1);
    CString clicked;
    for (int y = client.top; y < client.bottom && at.x < 0; y += 2) {
        int row = -1, column = -1;
        if (!grid->HitTest(CPoint(client.left + 4, y), &row, &column, nullptr) || row < 0) continue;
        if (row == pane->GetSelectedRow()) continue;
        const CString s = pane->GetRows().size() > static_cast<size_t>(row) ? pane->GetRows()[static_cast<size_t>(row)].text : CString();
        if (s.Right(3) != ".TW") continue;
        at = CPoint(client.left + 4, y);
        clicked = s;
    }
    ASSERT_GE(at.x, 0) << "a Taiwan stock row to click";
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(FieldText(stock, IDC_VTBAR_SYMBOL), std::string(clicked.Left(clicked.GetLength() - 3).GetString()));
    EXPECT_EQ(dlg.GetLeftTab().GetCurSel(), 0) << "the stock dialog's tab";

    // An id in the short form is taken in the symbol table's form.
    stock->GetBar().SetDlgItemText(IDC_VTBAR_SYMBOL, "");
    const CString shortId = symbol.Left(symbol.GetLength() - 3);
    EXPECT_TRUE(pane->ActivateSymbol(shortId, 1));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(FieldText(stock, IDC_VTBAR_SYMBOL), std::string(shortId.GetString()));
}

// A header click in a list tab sorts by the column's field, one way and
// then the other (never back to unsorted); the column right after the
// fields sorts by the message code 1000 and any further one does nothing.
TEST_F(MiniTrade, AListHeaderClickSortsOneWayOrTheOther) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteTab& tab = dlg.GetRightTab();
    auto* user = dynamic_cast<CMiniTradeUDQuoteWnd*>(tab.GetContentOfKind(2));
    ASSERT_NE(user, nullptr);
    tab.SetCurSel(tab.FindTabByKind(2));
    win32ui::PumpPendingMessages();
    CMiniTradeQuotePaneWnd* pane = user->GetPane();
    ASSERT_TRUE(pane && pane->GetTitleRef() && pane->GetGridCount() > 0);
    CQuoteGridWnd* grid = pane->GetGrid(0);
    const int fields = pane->GetTitleRef()->GetFieldCount();
    ASSERT_GT(fields, 0);
    pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_FALSE(pane->IsFirstPaintDue()) << "the first paint fitted the columns";
    auto click = [&](int column) {
        GRIDNOTIFY record{grid->GetSafeHwnd(), static_cast<UINT_PTR>(grid->GetDlgCtrlID()), static_cast<UINT>(column)};
        pane->SendMessage(WM_NOTIFY, GN_HEADERCLICK, reinterpret_cast<LPARAM>(&record));
        win32ui::PumpPendingMessages();
    };
    const int field = grid->GetColumnField(0);
    ASSERT_GT(field, 0);
    struct Step {
        int column, sortField, sortState;
    } const steps[] = {{0, field, 1}, {0, field, 2}, {0, field, 1}, {fields, 1000, 1}, {fields + 1, 1000, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.column);
        click(s.column);
        EXPECT_EQ(pane->GetSortField(), s.sortField);
        EXPECT_EQ(pane->GetSortState(), s.sortState);
    }
    EXPECT_FALSE(pane->IsAutoSortTimerRunning()) << "no automatic sort follows";
    // A price column reorders the rows once the quotes of every row are in.
    const CString top = pane->GetRows().front().text;
    click(2);
    for (int i = 0; i < 20 && pane->GetRows().front().text == top; ++i) {
        VDPump();
        win32ui::PumpPendingMessages();
    }
    EXPECT_NE(pane->GetRows().front().text, top) << "the rows in the column's order";
    if (std::getenv("SORVIK_PICS")) {
        dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), PicturePath("mini-trade-list-sorted.png").c_str()));
    }
}

// A double click on a price cell of a list tab's grid, as the message loop
// delivers it, gives the cell's order to the mini dialog of its kind.
TEST_F(MiniTrade, ADoubleClickOnAListPriceCellFillsTheBar) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteTab& tab = dlg.GetRightTab();
    auto* user = dynamic_cast<CMiniTradeUDQuoteWnd*>(tab.GetContentOfKind(2));
    ASSERT_NE(user, nullptr);
    tab.SetCurSel(tab.FindTabByKind(2));
    win32ui::PumpPendingMessages();
    CMiniTradeQuotePaneWnd* pane = user->GetPane();
    ASSERT_TRUE(pane && pane->GetGridCount() > 0);
    CQuoteGridWnd* grid = pane->GetGrid(0);
    CMiniTradeBase* stock = MiniOf(0);
    stock->GetBar().SetDlgItemText(IDC_VTBAR_SYMBOL, "");
    CRect client;
    grid->GetClientRect(&client);
    CPoint cell(-1, -1);
    CString symbol;
    for (int y = client.top; y < client.bottom && cell.x < 0; y += 2)
        for (int x = client.left; x < client.right; x += 4) {
            int row = -1, column = -1;
            if (!grid->HitTest(CPoint(x, y), &row, &column, nullptr) || row < 0) continue;
            const size_t r = static_cast<size_t>(row);
            const CString s = r < pane->GetRows().size() ? pane->GetRows()[r].text : CString();
            if (s.Right(3) != ".TW" || !CQuoteCellOrder::IsTradableField(grid->GetColumnField(column))) continue;
            cell = CPoint(x, y);
            symbol = s;
            break;
        }
    ASSERT_GE(cell.x, 0) << "a Taiwan stock's price cell";
    grid->PostMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(cell.x, cell.y));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(FieldText(stock, IDC_VTBAR_SYMBOL), std::string(symbol.Left(symbol.GetLength() - 3).GetString()));
    EXPECT_FALSE(FieldText(stock, IDC_VTBAR_PRICE).empty());
}

// A user list added, told by the login service in any case of its text,
// shows in the list tab's chooser at once; a scroll by the user gives the
// grid the focus, the automatic paging does not.
TEST_F(MiniTrade, AListTabFollowsNewListsAndUserScrolls) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteTab& tab = dlg.GetRightTab();
    auto* user = dynamic_cast<CMiniTradeUDQuoteWnd*>(tab.GetContentOfKind(2));
    ASSERT_NE(user, nullptr);
    tab.SetCurSel(tab.FindTabByKind(2));
    win32ui::PumpPendingMessages();
    CQVSymbolListMgr* lists = g_pStockMgr->GetSymbolListMgr();
    const int before = user->GetGroupCombo()->GetCount();
    auto dropWidth = [&] { return static_cast<int>(user->GetGroupCombo()->SendMessage(CB_GETDROPPEDWIDTH, 0, 0)); };
    EXPECT_GE(dropWidth(), 156) << "never narrower than 150, plus 6";
    ASSERT_TRUE(lists->AddSymbolList("MTNEW1", LISTTYPE_USER, "短線操作與隔日沖觀察名單（半導體、電子零組件、航運）", "2330.TW", 0));
    char record[160] = {};
    const int32_t event = 4;
    std::memcpy(record + 72, &event, sizeof event);
    std::strcpy(record + 76, "listcntchange");
    user->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(record));
    EXPECT_EQ(user->GetGroupCombo()->GetCount(), before + 1);
    EXPECT_GT(dropWidth(), 150) << "as wide as the longest name";
    EXPECT_TRUE(lists->RemoveSymbolList("MTNEW1", LISTTYPE_USER));
    user->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(record));
    EXPECT_EQ(user->GetGroupCombo()->GetCount(), before);
    EXPECT_GE(dropWidth(), 150);

    CMiniTradeQuotePaneWnd* pane = user->GetPane();
    user->GetGroupCombo()->SetFocus();
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(CWnd::GetFocus(), user->GetGroupCombo()) << "paging by the timer";
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), reinterpret_cast<LPARAM>(pane->GetSafeHwnd()));
    EXPECT_EQ(CWnd::GetFocus(), pane) << "a scroll by the user";
}

// Each load of the grid's list shows in the chooser: a list switched to
// from elsewhere is the one selected, and a shown list that is removed
// gives way to the list the grid loads instead, also when the change is not
// announced as a change of the lists' count.
TEST_F(MiniTrade, AListTabsChooserFollowsEveryLoadOfItsList) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteTab& tab = dlg.GetRightTab();
    auto* user = dynamic_cast<CMiniTradeUDQuoteWnd*>(tab.GetContentOfKind(2));
    ASSERT_NE(user, nullptr);
    tab.SetCurSel(tab.FindTabByKind(2));
    win32ui::PumpPendingMessages();
    CQVSymbolListMgr* lists = g_pStockMgr->GetSymbolListMgr();
    CComboBox* combo = user->GetGroupCombo();
    CMiniTradeQuotePaneWnd* pane = user->GetPane();
    const int before = combo->GetCount();
    ASSERT_TRUE(lists->AddSymbolList("MTGONE", LISTTYPE_USER, "暫存名單", "1101.TW,2317.TW", 0));
    CListID gone(LISTTYPE_USER, "MTGONE");
    pane->SendMessage(0x602, reinterpret_cast<WPARAM>(&gone), 0);
    auto shown = [&] {
        CString text;
        if (combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), text);
        return std::string(text.GetString());
    };
    EXPECT_EQ(combo->GetCount(), before + 1) << "the new list is offered";
    EXPECT_EQ(shown(), "暫存名單");

    EXPECT_TRUE(lists->RemoveSymbolList("MTGONE", LISTTYPE_USER));
    char record[160] = {};
    const int32_t event = 4;
    std::memcpy(record + 72, &event, sizeof event);
    user->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(record));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(combo->GetCount(), before);
    EXPECT_EQ(combo->FindStringExact(-1, "暫存名單"), CB_ERR);
    ASSERT_NE(user->GetModeData()->GetListID(0), nullptr);
    CString name;
    lists->GetQVSymbolListName(user->GetModeData()->GetListID(0)->GetID(), name, LISTTYPE_USER);
    EXPECT_EQ(shown(), std::string(name.GetString())) << "the chooser shows the list the grid holds";

    CString caption = "x";
    pane->GetPaneTitle(&caption, TRUE);
    EXPECT_TRUE(caption.IsEmpty()) << "the grid shows no title";
}

// A list grid whose parent is no list window has no settings and no page:
// it paints nothing and lets timers, notifications, clicks and symbols go.
TEST_F(MiniTrade, AListGridOutsideAListWindowDoesNothing) {
    sorvik::test::TestColorScheme scheme;
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "h", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    CMiniTradeQuotePaneWnd pane;
    ASSERT_TRUE(pane.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host,
                            CMiniTradeQuotePaneWnd::kPaneId));
    pane.InitialUpdate();
    EXPECT_EQ(pane.GetQuoteModeData(), nullptr);
    EXPECT_EQ(pane.GetPageView(), nullptr);
    pane.Invalidate(FALSE);
    pane.UpdateWindow();
    EXPECT_FALSE(pane.IsFirstPaintDue());
    pane.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(280, 190));
    for (UINT_PTR id : {1, 5, 6, 7, 8, 9, 8060, 8061}) pane.SendMessage(WM_TIMER, id, 0);
    std::vector<char> record(256, 0);
    const int32_t event = 4;
    std::memcpy(record.data() + 72, &event, sizeof event);
    std::strcpy(record.data() + 76, "ListCntChange");
    pane.SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(record.data()));
    pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    pane.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    GetMgrVD()->SetConnState(2);
    EXPECT_FALSE(pane.ActivateSymbol("2330.TW", 1));
    EXPECT_FALSE(pane.OpenSymbol("2330.TW"));
    win32ui::PumpPendingMessages();
    pane.DestroyWindow();
    host.DestroyWindow();
}

// The list grid lives in a tab, not a page: its paging timer runs while
// the tab is hidden, and the automatic-sort timers only end themselves.
TEST_F(MiniTrade, AListGridPagesOnItsTimerOutsideAPage) {
    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteTab& tab = dlg.GetRightTab();
    auto* user = dynamic_cast<CMiniTradeUDQuoteWnd*>(tab.GetContentOfKind(2));
    ASSERT_NE(user, nullptr);
    tab.SetCurSel(tab.FindTabByKind(2));
    win32ui::PumpPendingMessages();
    CMiniTradeQuotePaneWnd* pane = user->GetPane();
    CRect rc;
    pane->GetClientRect(&rc);
    pane->MoveWindow(0, 30, rc.Width(), 70, TRUE);
    ASSERT_FALSE(pane->RowsFit()) << "more rows than the grid shows";
    tab.SetCurSel(tab.FindTabByKind(1));
    win32ui::PumpPendingMessages();
    pane->SetSubscribed(FALSE);
    user->GetModeData()->SetCycleMode(1);
    ASSERT_EQ(pane->GetTopRow(), 0);
    pane->SendMessage(WM_TIMER, CQuotePaneWnd::kCycleTimer, 0);
    EXPECT_GT(pane->GetTopRow(), 0) << "paged down while hidden";
    user->GetModeData()->SetCycleMode(0);
    for (UINT_PTR id : {CQuotePaneWnd::kAutoSortStartTimer, CQuotePaneWnd::kAutoSortTimer}) {
        pane->SendMessage(WM_TIMER, id, 0);
        EXPECT_FALSE(pane->IsAutoSortTimerRunning());
    }
}

TEST_F(MiniTrade, ServiceTabListsTheHeldSymbolsOfAnAccount) {
    std::vector<std::string> held;
    for (const sim::stock::Holding& h : sim::stock::Holdings(g_env->Broker().Store(), {kStockAccount}))
        if (std::find(held.begin(), held.end(), h.stockId) == held.end()) held.push_back(h.stockId);
    ASSERT_GE(held.size(), 2u) << "the broker's books hold stocks for the account";
    std::string joined;
    for (const std::string& id : held) joined += (joined.empty() ? "" : ",") + id;

    sorvik::test::TestColorScheme scheme;
    CMiniTradeDlg& dlg = MakeHost();
    dlg.Toggle(&target);
    dlg.SendMessage(WM_MT_TOGGLE_QUOTE_PANEL);
    CMiniTradeQuoteTab& tab = dlg.GetRightTab();
    auto* service = dynamic_cast<CMiniTradeTSQuoteWnd*>(tab.GetContentOfKind(3));
    ASSERT_NE(service, nullptr);
    tab.SetCurSel(tab.FindTabByKind(3));
    win32ui::PumpPendingMessages();
    const int groupsBefore = service->GetGroupCombo()->GetCount();

    auto publish = [&](const std::string& text) {
        ASSERT_TRUE(QVSSetAccountHolding(sorvik::test::kTradeService, kStockAccount, 1, text.c_str()));
        char record[512] = {};
        std::snprintf(record, 32, "%s", sorvik::test::kTradeService);
        std::snprintf(record + 32, 32, "%s", kStockAccount);
        const int32_t type = 1;
        std::memcpy(record + 64, &type, sizeof type);
        RelayToStockMgr(WM_QVS_NOTIFY, QVS_NOTIFY_HOLDING, reinterpret_cast<LPARAM>(record));
    };
    auto rowCodes = [&] {
        std::vector<std::string> codes;
        for (const QuoteRowEntry& row : service->GetPane()->GetRows()) {
            if (row.listIndex < 0 || row.listIndex >= 10000) continue;
            const std::string id = row.text.GetString();
            codes.push_back(id.substr(0, id.find('.')));
        }
        return codes;
    };
    publish(joined);
    ASSERT_EQ(service->GetGroupCombo()->GetCount(), groupsBefore + 1);
    CString chosen;
    service->GetGroupCombo()->GetLBText(service->GetGroupCombo()->GetCurSel(), chosen);
    EXPECT_EQ(chosen, CString("庫存 ") + kStockAccount);
    EXPECT_EQ(rowCodes(), held);
    const CString first = service->GetPane()->GetRows().front().text;
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] {
        CStockKey* key = service->GetPane()->GetPoolKey(first);
        return key && key->IsQuoteValid();
    }, 10000));
    win32ui::PumpPendingMessages();
    service->GetPane()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), PicturePath("mini-trade-holdings.png").c_str()));

    // The account sold all but its first stock.
    publish(held.front());
    EXPECT_EQ(service->GetGroupCombo()->GetCount(), groupsBefore + 1);
    EXPECT_EQ(rowCodes(), std::vector<std::string>{held.front()});
}

} // namespace
