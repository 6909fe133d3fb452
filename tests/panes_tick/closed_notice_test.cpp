// The tick chart's closed-market notices: the end-of-day notice with its link
// to the US-market companion program, the closed-market notice, and none.
#include "tick_pane_fixture.h"

#include "app/framemgr/companionbridge.h"
#include "app/framemgr/framemgr.h"
#include "common/controls/linklabel.h"
#include "panes/tick/chart/tickchartwnd.h"
#include "qvs/qvsapi.h"
#include "resources/ui.h"
#include "zirevu/exchauth.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace ticktest;

namespace {

// The login's rights: with or without the US-market right (function 12).
const char kWithUSRight[] = "<Result><Data><ExchAuth><Exch ID=\"1\" RealExch=\"TW\"/>"
                            "<Exch ID=\"12\" RealExch=\"US\"/></ExchAuth></Data></Result>";
const char kWithoutUSRight[] = "<Result><Data><ExchAuth><Exch ID=\"1\" RealExch=\"TW\"/></ExchAuth></Data></Result>";

// The program object, whose main window is the frame manager.
class NoticeApp : public CWinApp {};

void SetCompanionPath(const std::string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Sorvik\\SORVIKUS", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, "FullPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                  static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

class ClosedNotice : public TickPaneFixture {
protected:
    void SetUp() override {
        TickPaneFixture::SetUp();
        sorvik::res::InstallResourceLoaders();
        if (!AfxGetApp()) app_ = std::make_unique<NoticeApp>();
    }
    void TearDown() override {
        CExchAuthUtil::ClearRights();
        QVSDefaultLogin("<Result><Data/></Result>");
        RemoveFrameMgr();
        TickPaneFixture::TearDown();
        app_.reset();
    }
    // A frame manager with its companion bridge as the program's main window.
    CTarvelUSNamedPipeMgr* AddFrameMgr() {
        mgr_ = new CFrameMgr;
        if (!mgr_->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr)) return nullptr;
        mgr_->CreateCompanionBridge();
        previousMain_ = AfxGetApp()->m_pMainWnd;
        AfxGetApp()->m_pMainWnd = mgr_;
        return mgr_->GetCompanionBridge();
    }
    void RemoveFrameMgr() {
        if (!mgr_) return;
        AfxGetApp()->m_pMainWnd = previousMain_;
        if (mgr_->m_hWnd) mgr_->DestroyWindow();
        mgr_ = nullptr;
    }
    // An installed companion that writes down its first argument, a login
    // with the US-market right and an enabled bridge; the path of the file
    // that the companion writes (empty when the bridge is missing).
    std::string StandInCompanion() {
        const std::string program = (home.path() / "sorvikus").string();
        std::ofstream(program) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        SetCompanionPath(program);
        if (!QVSDefaultLogin(kWithUSRight)) return std::string();
        CTarvelUSNamedPipeMgr* bridge = AddFrameMgr();
        if (!bridge) return std::string();
        bridge->SetEnabled(TRUE);
        return program + ".args";
    }
    CTickChartWnd* ChartOn(const char* symbol) {
        if (!MakePane(symbol, 2, false)) return nullptr;
        return dynamic_cast<CTickChartWnd*>(pane->GetChild(tickpane::kTickChartKind));
    }

    std::unique_ptr<CWinApp> app_;
    CFrameMgr* mgr_ = nullptr;
    CWnd* previousMain_ = nullptr;
};

TEST_F(ClosedNotice, EndOfDayClosedAndOpenMarkets) {
    const struct {
        const char* name;
        const char* symbol;
        int entitlement;      // the right set on the symbol's exchange; -1 none
        bool bridge;
        const char* login;
        bool drawn, link;
    } cases[] = {
        {"end of day, Hong Kong, US right", "0700.HK", CExchAuthUtil::kEndOfDay, true, kWithUSRight, true, true},
        {"end of day, Hong Kong, no US right", "0700.HK", CExchAuthUtil::kEndOfDay, true, kWithoutUSRight, true,
         false},
        {"end of day, Taiwan, US right", "2330.TW", CExchAuthUtil::kEndOfDay, true, kWithUSRight, true, false},
        {"end of day without the bridge", "0700.HK", CExchAuthUtil::kEndOfDay, false, kWithUSRight, false, false},
        {"closed Taiwan market in trading time", "2330.TW", CExchAuthUtil::kNoRight, true, kWithUSRight, true,
         false},
        {"open Hong Kong market", "0700.HK", -1, true, kWithUSRight, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QVSDefaultLogin(c.login));
        if (c.bridge) ASSERT_NE(AddFrameMgr(), nullptr);
        CTickChartWnd* chart = ChartOn(c.symbol);
        ASSERT_NE(chart, nullptr);
        Run(5);
        CStockKey* key = chart->GetStockKey();
        ASSERT_NE(key, nullptr);
        if (c.entitlement >= 0) {
            CExchAuthUtil::Right right;
            right.entitlement = c.entitlement;
            CExchAuthUtil::SetRight(key->GetExchID(), right);
        }
        CClientDC dc(chart);
        EXPECT_EQ(chart->DrawClosedNotice(&dc, key) != FALSE, c.drawn);
        CLinkLabel* link = chart->GetNoticeLink();
        ASSERT_EQ(link != nullptr, c.link);
        if (link) {
            CString text;
            text.LoadString(64619);
            EXPECT_EQ(link->GetText(), text);
            EXPECT_TRUE(link->IsLinkMode());
            EXPECT_EQ(link->GetDlgCtrlID(), 0x473);
            EXPECT_EQ(link->GetParent(), chart);
            // The label lies under the centre line, centred, its text whole.
            CRect client, place;
            chart->GetClientRect(&client);
            link->GetWindowRect(&place);
            chart->ScreenToClient(&place);
            EXPECT_GT(place.top, client.CenterPoint().y);
            EXPECT_LE(std::abs(place.CenterPoint().x - client.CenterPoint().x), 1);
            EXPECT_GT(place.Height(), 8);
            EXPECT_GT(place.Width(), 8);
            // Once the market is open again the link goes.
            CExchAuthUtil::ClearRights();
            EXPECT_FALSE(chart->DrawClosedNotice(&dc, key));
            EXPECT_EQ(chart->GetNoticeLink(), nullptr);
        }
        CExchAuthUtil::ClearRights();
        TearDownPane();
        RemoveFrameMgr();
    }
}

// A click on the link asks the companion program for the tick view of the
// pane's symbol: an installed companion that is not running is started with
// that request.
TEST_F(ClosedNotice, TheLinkOpensTheTickViewInTheCompanion) {
    const std::string args = StandInCompanion();
    ASSERT_FALSE(args.empty());
    CTickChartWnd* chart = ChartOn("0700.HK");
    ASSERT_NE(chart, nullptr);
    Run(5);
    CExchAuthUtil::Right right;
    right.entitlement = CExchAuthUtil::kEndOfDay;
    CExchAuthUtil::SetRight(12, right);
    host.ShowWindow(SW_SHOW);
    chart->InvalidateRect(nullptr, FALSE);
    chart->UpdateWindow();
    CLinkLabel* link = chart->GetNoticeLink();
    ASSERT_NE(link, nullptr);
    SavePanePicture("tick-chart-end-of-day-link.png");
    link->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return std::filesystem::exists(args); }, 20000));
    std::string param;
    std::getline(std::ifstream(args), param);
    EXPECT_NE(param.find("\"Action\":\"exectick?0700.HK\""), std::string::npos) << param;
    // Without a stock key nothing is asked for.
    EXPECT_EQ(chart->OnExecTickLink(0, 0), 0);
}

// The pane's commands 8041 and 8042 (the companion items of its menu) open
// the pane's symbol in the companion: here by starting it with the action.
TEST_F(ClosedNotice, ThePanesCompanionCommandsSendItsSymbol) {
    const std::string args = StandInCompanion();
    ASSERT_FALSE(args.empty());
    ASSERT_NE(ChartOn("0700.HK"), nullptr);
    Run(5);
    struct Case {
        UINT command;
        const char* action;
    } cases[] = {{8042, "\"Action\":\"execk?0700.HK\""}, {8041, "\"Action\":\"exectick?0700.HK\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::filesystem::remove(args);
        pane->SendMessage(WM_COMMAND, c.command, 0);
        ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return std::filesystem::exists(args); }, 20000));
        std::string param;
        std::getline(std::ifstream(args), param);
        EXPECT_NE(param.find(c.action), std::string::npos) << param;
    }
}

} // namespace
