// The symbol menus of the panes' titles in a main frame on the simulated
// market: the symbol page's tick pane and K-line chart pane, and a tick pane
// of the split page view. A right click on the symbol's caption opens the
// frame's menu of the symbol with adding it to a list and sending its code;
// adding to a list, chosen there, comes back to the pane and opens the list
// dialog. Pictures of the menus in both editions.
#include "frame_fixture.h"
#include "../common_grid/quote_market.h"

#include "pages/view/qvview.h"
#include "app/mainframe/splitpageview.h"
#include "common/base/qvcpathmgr.h"
#include "chart/kchartmodedata.h"
#include "common/symbol/symbolcombo.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneframe.h"
#include "pages/view/paneservices.h"
#include "panes/kchart/kchartpanewnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvrcfile/qvrcfile.h"
#include "win32/dlg.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace frametest {
namespace {

class TitleSymbolMenu : public FrameTest {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        marketHome = std::make_unique<sorvik::test::TempHome>();
        market = std::make_unique<quotemarket::QuoteMarket>(marketHome->str() + "/market");
        ASSERT_TRUE(market->ok) << market->failure;
        FrameTest::SetUp();
        ASSERT_TRUE(market->mgr->CreateNotifyWnd(mgr));
        ASSERT_TRUE(GetQvcPathMgr().Init());
        ASSERT_TRUE(qvRCSetPath(GetQvcPathMgr().GetUserDataDir()));
        ASSERT_TRUE(qvRCFileInit("TW")) << qvRcGetLastError();
    }
    void TearDown() override {
        xtpkit::SetPopupBarResponder(nullptr);
        win32ui::SetDialogResponder(nullptr);
        FrameTest::TearDown();
        qvRCFileFini();
        if (market && g_pStockMgr != market->mgr) market->mgr = nullptr;
        market.reset();
        marketHome.reset();
    }
    // The page of a system page file, shown at a size a trader uses.
    CPageViewWnd* Open(const char* file) {
        const CString url = app->ExpandUrlMacros(CString("page://[SORVIK.RCFILE]\\Quote\\") + file);
        EXPECT_TRUE(frame->ExecuteUrl(url, 0)) << url.GetString() << (asked.empty() ? "" : asked[0].text);
        frame->ShowWindow(SW_RESTORE);
        frame->MoveWindow(0, 0, 1280, 760);
        frame->RecalcLayout();
        win32ui::PumpPendingMessages();
        auto* view = dynamic_cast<CqvView*>(frame->GetActiveViewWnd());
        auto* page = view ? dynamic_cast<CPageViewWnd*>(view->GetChildWnd()) : nullptr;
        if (page) page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return page;
    }
    template <class Pane>
    static Pane* PaneOf(CPageViewWnd* page, int area) {
        CPaneFrame* f = page ? page->GetFrame(area) : nullptr;
        return f ? dynamic_cast<Pane*>(f->GetActivePaneWnd()) : nullptr;
    }
    // The ids of the next pop-up; its picture to `picture` when named.
    void Watch(UINT choose, const std::string& picture = "") {
        menus = 0;
        ids.clear();
        xtpkit::SetPopupBarResponder([this, choose, picture](CXTPPopupBar* bar) {
            ++menus;
            for (int i = 0; i < bar->GetControlCount(); ++i) ids.insert(static_cast<UINT>(bar->GetControl(i)->GetID()));
            if (!picture.empty()) {
                bar->UpdateWindow();
                const char* dir = std::getenv("SORVIK_FRAME_PICTURES");
                const std::string path =
                    (std::filesystem::path(dir ? dir : home->str()) / (picture + ".png")).string();
                EXPECT_TRUE(win32ui::RenderWindowToPng(bar->GetSafeHwnd(), path.c_str())) << path;
            }
            return static_cast<int>(choose);
        });
    }
    void WatchDialogs() {
        dialogs = 0;
        win32ui::SetDialogResponder([this](const win32ui::DialogEvent& e) {
            ++dialogs;
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
    }
    // The menu holds items of the frame's menu of the symbol.
    bool HasFrameItems() const {
        for (UINT id : ids)
            if (id >= 3501 && id <= 4000) return true;
        return false;
    }
    static void RightClick(CWnd* wnd, CPoint screen) {
        wnd->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd->GetSafeHwnd()), MAKELPARAM(screen.x, screen.y));
    }
    static CPoint TickCaption(CTickPaneWnd* tick) {
        CPoint p = tick->GetTitleRect(tick->GetTickModeData(1)->GetLayout(), TRUE).CenterPoint();
        tick->ClientToScreen(&p);
        return p;
    }
    // The edit window of the frame's symbol box.
    CWnd* FrameSymbolEdit() const {
        for (int i = 0; i < CMainFrame::kToolBarCount; ++i) {
            CXTPToolBar* bar = frame->GetToolBar(i);
            CXTPControl* control =
                bar ? bar->FindControl(xtpControlError, CMainFrame::kSymbolComboEnter, FALSE, TRUE) : nullptr;
            auto* combo = dynamic_cast<CXTPControlComboBox*>(control);
            if (!combo) continue;
            if (CWnd* edit = combo->GetEditCtrl(); edit && edit->GetSafeHwnd()) return edit;
        }
        return nullptr;
    }
    std::string Edition() const { return edition == sorvik::res::Edition::Traditional ? "tw" : "cn"; }

    // The symbol page's two panes: the menus' items, pictures, and adding to
    // a list chosen from each.
    void CheckSymbolPage() {
        CPageViewWnd* page = Open("Symbol.qvp");
        ASSERT_NE(page, nullptr);
        auto* tick = PaneOf<CTickPaneWnd>(page, 0);
        auto* kline = PaneOf<CKChartPaneWnd>(page, 1);
        ASSERT_TRUE(tick && tick->GetStockKey());
        ASSERT_TRUE(kline && kline->GetStockKey());

        Watch(0, "title-symbolmenu-tick-" + Edition());
        RightClick(tick, TickCaption(tick));
        ASSERT_EQ(menus, 1);
        EXPECT_TRUE(HasFrameItems()) << "the frame's menu of the symbol";
        EXPECT_EQ(ids.count(6118), 1u);
        EXPECT_EQ(ids.count(kCmdPaneSymbolId), 1u);
        WatchDialogs();
        Watch(6118);
        RightClick(tick, TickCaption(tick));
        EXPECT_EQ(dialogs, 1) << "adding to a list came back to the tick pane";

        const CRect caption = kline->TitleSymbolRect(CKChartPaneWnd::kMainTitleSymbol);
        ASSERT_FALSE(caption.IsRectEmpty());
        // A search the frame's symbol box has pending stops with the menu.
        CWnd* box = FrameSymbolEdit();
        ASSERT_NE(box, nullptr);
        box->SetTimer(CGLNSymbolEdit::kSearchTimer, CGLNSymbolEdit::kSearchMs, nullptr);
        Watch(0, "title-symbolmenu-kline-" + Edition());
        RightClick(kline, caption.CenterPoint());
        ASSERT_EQ(menus, 1);
        EXPECT_FALSE(box->KillTimer(CGLNSymbolEdit::kSearchTimer)) << "the box's search was stopped";
        EXPECT_TRUE(HasFrameItems());
        EXPECT_EQ(ids.count(6118), 1u);
        EXPECT_EQ(ids.count(kCmdPaneSymbolId), 1u);
        WatchDialogs();
        Watch(6118);
        RightClick(kline, caption.CenterPoint());
        EXPECT_EQ(dialogs, 1) << "adding to a list came back to the K-line pane";

        // The two-symbol chart's compare caption: the compare symbol's menu
        // with choosing another compare symbol, which opens the search.
        CKChartModeData edited(*kline->GetChartModeData());
        edited.SetMainChartType(4);
        edited.SetCompareSymbol("2317.TW");
        kline->ApplyModeData(&edited);
        kline->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const CRect compare = kline->TitleSymbolRect(CKChartPaneWnd::kCompareTitleSymbol);
        ASSERT_FALSE(compare.IsRectEmpty());
        Watch(0, "title-symbolmenu-compare-" + Edition());
        RightClick(kline, compare.CenterPoint());
        ASSERT_EQ(menus, 1);
        EXPECT_TRUE(HasFrameItems());
        EXPECT_EQ(ids.count(8641), 1u);
        EXPECT_EQ(ids.count(6118), 0u);
        EXPECT_EQ(ids.count(kCmdPaneSymbolId), 1u);
        WatchDialogs();
        Watch(8641);
        RightClick(kline, compare.CenterPoint());
        EXPECT_EQ(dialogs, 1) << "the symbol search for another compare symbol";
    }

    std::unique_ptr<sorvik::test::TempHome> marketHome;
    std::unique_ptr<quotemarket::QuoteMarket> market;
    int menus = 0;
    int dialogs = 0;
    std::set<UINT> ids;
};

class TitleSymbolMenuSimplified : public TitleSymbolMenu {
protected:
    TitleSymbolMenuSimplified() { edition = sorvik::res::Edition::Simplified; }
};

TEST_F(TitleSymbolMenu, OnTheSymbolPage) { CheckSymbolPage(); }

TEST_F(TitleSymbolMenuSimplified, OnTheSymbolPage) { CheckSymbolPage(); }

// A right click on a tick pane of the split page view reaches the view: on
// the symbol's caption it opens the symbol's menu instead of the view's.
TEST_F(TitleSymbolMenu, OnATickPaneOfTheSplitPageView) {
    auto* view = dynamic_cast<CSplitPageView*>(Open("MultiSymbol.qvp"));
    ASSERT_NE(view, nullptr);
    CTickPaneWnd* tick = nullptr;
    for (int a = 0; a < view->GetFrameCount() && !tick; ++a)
        if (auto* t = PaneOf<CTickPaneWnd>(view, a);
            t && t->GetStockKey() && !t->GetTitleRect(t->GetTickModeData(1)->GetLayout(), TRUE).IsRectEmpty())
            tick = t;
    ASSERT_NE(tick, nullptr) << "a tick pane with a title";
    auto click = [&](CPoint screen) {
        CPoint client = screen;
        tick->ScreenToClient(&client);
        MSG up{tick->m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(client.x, client.y)};
        EXPECT_TRUE(view->PreTranslateMessage(&up));
    };
    WatchDialogs();
    Watch(6118);
    click(TickCaption(tick));
    ASSERT_EQ(menus, 1);
    EXPECT_TRUE(HasFrameItems());
    EXPECT_EQ(ids.count(6118), 1u);
    EXPECT_EQ(ids.count(6115), 0u) << "not the view's menu";
    EXPECT_EQ(dialogs, 1) << "adding to a list came back to the pane";

    // Below the title: the view's menu.
    CRect r;
    tick->GetWindowRect(&r);
    Watch(0);
    click(r.CenterPoint());
    ASSERT_EQ(menus, 1);
    EXPECT_EQ(ids.count(6118), 0u);
}

} // namespace
} // namespace frametest
