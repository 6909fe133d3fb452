// The notices that the price-volume windows draw in place of their rows: the
// after-hours notice with the link to the US-market companion program, the
// closed-market notice, and none while the market is open.
#include "tick_pane_fixture.h"

#include "app/framemgr/companionbridge.h"
#include "app/framemgr/framemgr.h"
#include "common/controls/linklabel.h"
#include "panes/tick/stats/pvhanalysiswnd.h"
#include "panes/tick/stats/tickpvhwnd.h"
#include "qvs/qvsapi.h"
#include "resources/ui.h"
#include "zirevu/exchauth.h"

#include <memory>

using namespace ticktest;

namespace {

const char kPvhLoginWithUS[] = "<Result><Data><ExchAuth><Exch ID=\"1\" RealExch=\"TW\"/>"
                               "<Exch ID=\"12\" RealExch=\"US\"/></ExchAuth></Data></Result>";
const char kPvhLoginWithoutUS[] = "<Result><Data><ExchAuth><Exch ID=\"1\" RealExch=\"TW\"/></ExchAuth></Data></Result>";

class PvhNoticeApp : public CWinApp {};

class PvhNotice : public TickPaneFixture {
protected:
    void SetUp() override {
        TickPaneFixture::SetUp();
        sorvik::res::InstallResourceLoaders();
        if (!AfxGetApp()) app_ = std::make_unique<PvhNoticeApp>();
    }
    void TearDown() override {
        CExchAuthUtil::ClearRights();
        QVSDefaultLogin("<Result><Data/></Result>");
        RemoveFrameMgr();
        TickPaneFixture::TearDown();
        app_.reset();
    }
    void AddFrameMgr() {
        mgr_ = new CFrameMgr;
        ASSERT_TRUE(mgr_->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
        mgr_->CreateCompanionBridge();
        previousMain_ = AfxGetApp()->m_pMainWnd;
        AfxGetApp()->m_pMainWnd = mgr_;
    }
    void RemoveFrameMgr() {
        if (!mgr_) return;
        AfxGetApp()->m_pMainWnd = previousMain_;
        if (mgr_->m_hWnd) mgr_->DestroyWindow();
        mgr_ = nullptr;
    }
    // Paints the child as the screen does.
    void PaintNow(CWnd* w) {
        host.ShowWindow(SW_SHOW);
        w->InvalidateRect(nullptr, FALSE);
        w->UpdateWindow();
    }

    std::unique_ptr<CWinApp> app_;
    CFrameMgr* mgr_ = nullptr;
    CWnd* previousMain_ = nullptr;
};

TEST_F(PvhNotice, AfterHoursLinkAndClosedMarket) {
    const struct {
        const char* name;
        const char* symbol;
        int kind;
        int entitlement;    // -1: the market is open
        bool bridge;
        const char* login;
        bool noticed, link;
    } cases[] = {
        {"table, after hours, Hong Kong, US right", "0700.HK", 4, CExchAuthUtil::kEndOfDay, true, kPvhLoginWithUS,
         true, true},
        {"chart, after hours, Hong Kong, no US right", "0700.HK", 5, CExchAuthUtil::kEndOfDay, true,
         kPvhLoginWithoutUS, true, false},
        {"table, after hours, Taiwan", "2330.TW", 4, CExchAuthUtil::kEndOfDay, true, kPvhLoginWithUS, true, false},
        {"table, after hours without the bridge", "0700.HK", 4, CExchAuthUtil::kEndOfDay, false, kPvhLoginWithUS,
         false, false},
        {"volume table, closed market", "2330.TW", 21, CExchAuthUtil::kNoRight, true, kPvhLoginWithUS, true, false},
        {"analysis, after hours, Hong Kong", "0700.HK", 37, CExchAuthUtil::kEndOfDay, true, kPvhLoginWithUS, true,
         true},
        {"analysis, closed market", "2330.TW", 37, CExchAuthUtil::kNoRight, true, kPvhLoginWithUS, true, false},
        {"table, open market", "0700.HK", 4, -1, true, kPvhLoginWithUS, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QVSDefaultLogin(c.login));
        if (c.bridge) AddFrameMgr();
        CTickChildWnd* w = ShowSubKind(c.symbol, c.kind);
        ASSERT_NE(w, nullptr);
        Run(5);
        CStockKey* key = w->GetStockKey();
        ASSERT_NE(key, nullptr);
        if (c.entitlement >= 0) {
            CExchAuthUtil::Right right;
            right.entitlement = c.entitlement;
            CExchAuthUtil::SetRight(key->GetExchID(), right);
        }
        if (auto* analysis = dynamic_cast<CPVHAnalysisWnd*>(w))
            EXPECT_EQ(analysis->IsEntitlementNoticeShown() != FALSE, c.noticed);
        PaintNow(w);
        CLinkLabel* link = w->GetNoticeLink();
        ASSERT_EQ(link != nullptr, c.link);
        if (link) {
            CString text;
            text.LoadString(64619);
            EXPECT_EQ(link->GetText(), text);
            EXPECT_EQ(link->GetParent(), w);
            // Under the notice's line, centred.
            CRect client, place;
            w->GetClientRect(&client);
            link->GetWindowRect(&place);
            w->ScreenToClient(&place);
            EXPECT_GE(place.top, client.CenterPoint().y);
            EXPECT_LE(std::abs(place.CenterPoint().x - client.CenterPoint().x), 1);
            EXPECT_GT(place.Width(), 8);
            if (c.kind == 4) SavePanePicture("tick-pvh-table-after-hours.png");
            // Once the market is open again the notice and its link go.
            CExchAuthUtil::ClearRights();
            PaintNow(w);
            EXPECT_EQ(w->GetNoticeLink(), nullptr);
        } else if (c.noticed && c.kind == 21) {
            SavePanePicture("tick-pvh-volume-order-closed.png");
        }
        CExchAuthUtil::ClearRights();
        TearDownPane();
        RemoveFrameMgr();
    }
}

} // namespace
