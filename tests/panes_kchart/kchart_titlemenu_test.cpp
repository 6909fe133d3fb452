// The K-line chart pane's right click by where it lands: the symbol menu on
// the main symbol's caption, the compare symbol's menu on the compare
// caption of the two-symbol chart, the chart menu (8580) elsewhere; and the
// items chosen from the symbol menus run.
#include "chart/duelchartwnd.h"
#include "chart/kchartmodedata.h"
#include "chart/tabasewnd.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/paneservices.h"
#include "panes/kchart/kchartpanewnd.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "sim/exchange.h"
#include "pane_test_env.h"
#include "test_home.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

constexpr uint64_t kTitleMenuSeed = 20240611;
// Used for both the quotes and the fixture's clock, so the two agree on the trading day.
constexpr int kTitleMenuDate = 20240605;

enum Menu { kChartMenu, kMainSymbol, kCompareSymbol };

// Compares presence with expectation for each id, so an item that should be missing is checked
// too. For kMainSymbol, 6118 and kCmdPaneSymbolId must be there while 8641 and 8559 must not.
void ExpectMenu(const std::set<UINT>& ids, Menu menu) {
    EXPECT_EQ(ids.count(6118) == 1, menu == kMainSymbol) << "add to a list";
    EXPECT_EQ(ids.count(8641) == 1, menu == kCompareSymbol) << "another compare symbol";
    EXPECT_EQ(ids.count(kCmdPaneSymbolId) == 1, menu != kChartMenu) << "send the code";
    EXPECT_EQ(ids.count(8559) == 1, menu == kChartMenu) << "the chart menu's export";
}

// Builds a host window holding a frame with one chart pane over simulated quotes. A test calls
// MakePane, then Watch, then RightClick, and reads what the pop-up responder stored in the fields.
class KChartTitleMenu : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scheme.ok());
        // The font manager is global, so it is initialised just when no face is set yet, not again
        // for every test.
        if (g_pFontMgr->GetTextFace().IsEmpty()) g_pFontMgr->Init();
        ASSERT_TRUE(sorvik::test::StartSimQuotes(kTitleMenuSeed, kTitleMenuDate, &clock, nullptr, nullptr));
        // The symbol lists behind adding to a list and the symbol search.
        mgr = std::make_unique<CStockMgr>();
        mgr->SetUserDataFolder(home.path().string().c_str());
        ASSERT_TRUE(mgr->Init());
        // The global only borrows the manager that mgr owns; TearDown clears it before the manager
        // goes.
        g_pStockMgr = mgr.get();
    }

    // The order matters: first the responders that capture this fixture, then the windows, then
    // the records they use, and last the manager and quotes. The clock is a member, so the quote
    // side must let go of it before the fixture is destroyed.
    void TearDown() override {
        xtpkit::SetPopupBarResponder(nullptr);
        win32ui::SetDialogResponder(nullptr);
        // A frame that has a window is ended through DestroyWindow and not deleted here; one whose
        // creation failed is deleted by hand.
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        else delete frame;
        frame = nullptr;
        pane = nullptr;
        if (host.GetSafeHwnd()) host.DestroyWindow();
        // The list holds the same raw pointer as record, so it is emptied before the record is
        // deleted.
        records.clear();
        delete record;
        record = nullptr;
        g_pStockMgr = nullptr;
        mgr->Fini();
        mgr.reset();
        VDFini();
        VDSetClock(nullptr);
        VDSetNotifyCallback(nullptr, nullptr);
    }

    // A frame with one K-line pane on a day chart of `symbol` (chart type
    // `type`, compared with `compare` when given), painted.
    CKChartPaneWnd* MakePane(const char* symbol, int type = 1, const char* compare = nullptr) {
        host.CreateEx(0, AfxRegisterWndClass(0), "K-line title menu test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                      CRect(0, 0, 800, 520), nullptr, 0);
        record = new CPaneRecord;
        record->SetModeNo(10);
        auto* data = new CKChartModeData;
        data->SetInit(1);
        data->SetSymbol(symbol, TRUE, FALSE);
        data->Normalize();
        data->SetMainChartType(type);
        if (compare) data->SetCompareSymbol(compare);
        record->AddModeData(data, 10);
        records.push_back(record);
        frame = new CPaneFrame;
        CRect client;
        host.GetClientRect(&client);
        // The frame gets the address of the records member, so the list has to outlive the frame.
        // On failure the objects made so far are left for TearDown.
        if (!frame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, &host, 1, &records))
            return nullptr;
        pane = dynamic_cast<CKChartPaneWnd*>(frame->GetPaneWnd(0));
        if (!pane) return nullptr;
        CRect inside;
        frame->GetClientRect(&inside);
        pane->MoveWindow(&inside, TRUE);
        pane->ShowWindow(SW_SHOW);
        if (!pane->IsReady()) pane->InitialUpdate();
        // Windows sends WM_SIZE only when a size changes, so it is sent explicitly to have the
        // pane lay itself out at its final size even if MoveWindow changed nothing.
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(inside.Width(), inside.Height()));
        host.ShowWindow(SW_SHOWNA);
        // RDW_UPDATENOW paints before the call returns, so the caption rectangles are read after a
        // paint.
        host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return pane;
    }

    // The ids of the menu the next pop-up shows (answering `choose`).
    void Watch(UINT choose = 0) {
        menus = 0;
        ids.clear();
        xtpkit::SetPopupBarResponder([this, choose](CXTPPopupBar* bar) {
            ++menus;
            // Sampled while the menu is up; after the click returns, the mark is expected to be
            // off again.
            open = pane->IsTitleMenuOpen() != FALSE;
            CRect r;
            bar->GetWindowRect(&r);
            at = r.TopLeft();
            for (int i = 0; i < bar->GetControlCount(); ++i) ids.insert(static_cast<UINT>(bar->GetControl(i)->GetID()));
            return static_cast<int>(choose);
        });
    }
    // Dialogs that come up are counted by template and cancelled.
    void WatchDialogs() {
        dialogs.clear();
        // Cancelling from the responder keeps a modal dialog from holding up the test.
        win32ui::SetDialogResponder([this](const win32ui::DialogEvent& e) {
            dialogs.push_back(e.templateId);
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
    }
    // Takes screen coordinates, as WM_CONTEXTMENU carries them. SendMessage returns after the pane
    // has handled the click, so the stored results can be checked at once.
    void RightClick(CPoint screen) {
        pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->GetChartWnd()->GetSafeHwnd()),
                          MAKELPARAM(screen.x, screen.y));
    }
    void CheckClicks(int type, const char* compareSymbol);
    // The middle of a chart area in screen coordinates. An area from 10 to 210 across and 20 to
    // 120 down gives (110, 70) in the chart window, which is then converted.
    CPoint AreaPoint(int area) {
        RECT r{};
        pane->GetChartWnd()->GetChartAreaRect(area, &r);
        CPoint p((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        pane->GetChartWnd()->ClientToScreen(&p);
        return p;
    }

    sorvik::test::TempHome home;
    // 11 * 3600 is 39600 seconds, putting the clock at 11:00 on the chosen day.
    sim::ManualClock clock{sim::ExchangeMs(kTitleMenuDate, 11 * 3600)};
    sorvik::test::TestColorScheme scheme;
    std::unique_ptr<CStockMgr> mgr;
    CWnd host;
    // These are raw pointers that TearDown releases; pane belongs to the frame and is only set to
    // null there.
    CPaneFrame* frame = nullptr;
    CPaneRecord* record = nullptr;
    CPaneRecordList records;
    CKChartPaneWnd* pane = nullptr;
    int menus = 0;
    bool open = false;
    CPoint at;
    std::set<UINT> ids;
    std::vector<UINT> dialogs;
};

// Right clicks on the captions, right of them and on the chart; the compare
// caption only with a compare symbol.
void KChartTitleMenu::CheckClicks(int type, const char* compareSymbol) {
    ASSERT_TRUE(MakePane("2330.TW", type, compareSymbol));
    // The caption rectangle is already in screen coordinates: its centre goes to RightClick
    // unconverted, and its corner is compared with the menu's window position.
    const CRect main = pane->TitleSymbolRect(CKChartPaneWnd::kMainTitleSymbol);
    ASSERT_FALSE(main.IsRectEmpty());
    struct Click {
        const char* where;
        CPoint point;
        Menu menu;
    };
    std::vector<Click> clicks = {{"the main caption", main.CenterPoint(), kMainSymbol},
                                 {"the title right of the caption", CPoint(main.right + 30, main.CenterPoint().y), kChartMenu},
                                 {"the chart", AreaPoint(0), kChartMenu}};
    const CRect compare = pane->TitleSymbolRect(CKChartPaneWnd::kCompareTitleSymbol);
    EXPECT_EQ(compare.IsRectEmpty(), compareSymbol == nullptr) << "only the two-symbol chart has a compare caption";
    // Without a compare symbol the rectangle is empty and has no point to click, so three clicks
    // are tried instead of four.
    if (compareSymbol) clicks.push_back({"the compare caption", compare.CenterPoint(), kCompareSymbol});
    for (const Click& k : clicks) {
        SCOPED_TRACE(k.where);
        Watch();
        RightClick(k.point);
        ASSERT_EQ(menus, 1);
        ExpectMenu(ids, k.menu);
        // The mark is expected for the main symbol's menu alone; the compare symbol's menu must
        // leave it off too.
        EXPECT_EQ(open, k.menu == kMainSymbol) << "the menu-open mark";
        EXPECT_FALSE(pane->IsTitleMenuOpen());
        if (k.menu != kChartMenu) {
            const CRect caption = k.menu == kMainSymbol ? main : compare;
            EXPECT_EQ(at, CPoint(caption.left, caption.bottom)) << "opens at the caption's bottom-left corner";
        }
    }
}

TEST_F(KChartTitleMenu, OnTheKLineChart) { CheckClicks(1, nullptr); }

TEST_F(KChartTitleMenu, OnTheTwoSymbolChart) { CheckClicks(4, "2317.TW"); }

// Adding to a list from the main caption's menu opens the list dialog;
// choosing another compare symbol from the compare caption's menu opens the
// symbol search; the chart menu's commands still run.
TEST_F(KChartTitleMenu, TheChosenItemsRun) {
    ASSERT_TRUE(MakePane("2330.TW", 4, "2317.TW"));
    WatchDialogs();
    Watch(6118);
    RightClick(pane->TitleSymbolRect(CKChartPaneWnd::kMainTitleSymbol).CenterPoint());
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(dialogs.size(), 1u) << "the add-to-list dialog";
    // Emptied so that the next size check counts only the symbol search.
    dialogs.clear();
    Watch(8641);
    RightClick(pane->TitleSymbolRect(CKChartPaneWnd::kCompareTitleSymbol).CenterPoint());
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(dialogs.size(), 1u) << "the symbol search";
    CString compare;
    EXPECT_TRUE(pane->GetChartModeData()->GetCompareSymbol(compare));
    EXPECT_EQ(compare, "2317.TW") << "cancelled: the compare symbol stays";

    const int title = pane->GetChartModeData()->GetShowTitle();
    // The command's effect is seen in the chart's title setting, which must differ from the value
    // read before the click.
    Watch(7502);
    RightClick(AreaPoint(0));
    EXPECT_NE(pane->GetChartModeData()->GetShowTitle(), title);
}

} // namespace
