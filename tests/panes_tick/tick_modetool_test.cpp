// The tick mode's tool strip on the simulated market: each button's menu
// shows the setting's value checked and stores another choice with one
// notice; the symbol typed in its bar; its place in the mode tool table; the
// buttons after the bar; the picture.
#include "tick_pane_fixture.h"

#include "common/stock/stockmgr.h"
#include "common/symbol/symboleditbar.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "panes/tick/pane/tickmodetooldlg.h"
#include "resources/ui.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace ticktest;

namespace {

// A parent that counts the strip's notices.
class CStripParent : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MODETOOL_CHANGED) {
            ++changed;
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int changed = 0;
};

class TickModeTool : public TickPaneFixture {
protected:
    void SetUp() override {
        TickPaneFixture::SetUp();
        sorvik::res::InstallResourceLoaders();
        mgr = std::make_unique<CStockMgr>();
        mgr->SetUserDataFolder(home.path().string().c_str());
        ASSERT_TRUE(mgr->Init());
        g_pStockMgr = mgr.get();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "strip host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                    CRect(0, 0, 640, 60), nullptr, 0));
        strip = std::make_unique<CTickModeToolDlg>();
        ASSERT_TRUE(strip->CreateDlg(&parent));
        CTickModeData record;
        record.SetSymbol("2330.TW", TRUE, FALSE);
        record.SetYScale(1);
        record.SetYLabel(1);
        record.SetShowTitle(1);
        record.SetShowBenchmark(false);
        strip->SetModeData(&record);
        strip->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 24));
    }
    void TearDown() override {
        xtpkit::SetPopupBarResponder(nullptr);
        strip.reset();
        if (parent.GetSafeHwnd()) parent.DestroyWindow();
        g_pStockMgr = nullptr;
        if (mgr) mgr->Fini();
        TickPaneFixture::TearDown();
    }
    CTickModeData& Record() { return *static_cast<CTickModeData*>(strip->GetModeData()); }

    std::unique_ptr<CStockMgr> mgr;
    CStripParent parent;
    std::unique_ptr<CTickModeToolDlg> strip;
};

TEST(TickModeToolClass, TheTickModeHasItsStrip) { EXPECT_EQ(GetModeToolClass(1), RUNTIME_CLASS(CTickModeToolDlg)); }

struct MenuCase {
    const char* name;
    UINT button;
    UINT chosen;          // the item the user picks (0: none)
    UINT checkedBefore;   // the item shown checked
    int notices;
};

class TickModeToolMenus : public TickModeTool, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(TickModeToolMenus, TheCheckedItemIsTheValueAndAnotherChoiceIsStoredOnce) {
    const MenuCase& c = GetParam();
    UINT checked = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        for (int i = 0; i < popup->GetControlCount(); ++i)
            if (CXTPControl* item = popup->GetControl(i); item && item->GetChecked())
                checked = static_cast<UINT>(item->GetID());
        return static_cast<int>(c.chosen);
    });
    strip->SendMessage(WM_COMMAND, c.button, 0);
    EXPECT_EQ(checked, c.checkedBefore);
    EXPECT_EQ(parent.changed, c.notices);
    const bool stored = c.notices > 0;
    switch (c.button) {
    case 742: EXPECT_EQ(Record().GetYLabel(), stored ? static_cast<int>(c.chosen) - 2 : 1); break;
    case 743: EXPECT_EQ(Record().GetYScale(), stored ? static_cast<int>(c.chosen) - 4 : 1); break;
    case 744: EXPECT_EQ(Record().GetShowTitle() != 0, stored ? c.chosen == 10 : true); break;
    case 745: EXPECT_EQ(Record().GetShowBenchmark(), stored ? c.chosen == 12 : false); break;
    default: break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, TickModeToolMenus,
    ::testing::Values(MenuCase{"ScaleThree", 743, 7, 5, 1}, MenuCase{"ScaleAgain", 743, 5, 5, 0},
                      MenuCase{"ScaleDismissed", 743, 0, 5, 0}, MenuCase{"LabelChange", 742, 4, 3, 1},
                      MenuCase{"TitleOff", 744, 11, 10, 1}, MenuCase{"BenchmarkOn", 745, 12, 13, 1},
                      MenuCase{"BenchmarkOffAgain", 745, 13, 13, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TickModeTool, WithoutAMainFrameTheInspectorButtonShowsNoMenu) {
    int shown = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) {
        ++shown;
        return 1;
    });
    strip->SendMessage(WM_COMMAND, 741, 0);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(parent.changed, 0);
}

// A typed symbol is looked up: the same symbol in other letters and an
// unknown text change nothing; another symbol is stored with one notice.
TEST_F(TickModeTool, TheSymbolTypedInTheBarBecomesTheRecordsOnce) {
    CQVSymbolEditToolBar* bar = strip->GetSymbolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetSymbolText(), "2330.TW");
    struct Case {
        const char* typed;
        const char* symbol;
        int notices;
    };
    const Case cases[] = {{"2330.tw", "2330.TW", 0}, {"NOSUCH.ZZ", "2330.TW", 0}, {"2317", "2317.TW", 1}};
    for (const Case& c : cases) {
        bar->SetSymbolText(c.typed);
        strip->OnSymbolEntered(nullptr, nullptr);
        CString symbol;
        Record().GetSymbol(symbol);
        EXPECT_EQ(symbol, c.symbol) << c.typed;
        EXPECT_EQ(parent.changed, c.notices) << c.typed;
    }
}

TEST_F(TickModeTool, TheButtonsFollowTheSymbolBar) {
    CQVSymbolEditToolBar* bar = strip->GetSymbolBar();
    ASSERT_TRUE(bar && bar->GetSafeHwnd());
    CRect barRect, first;
    bar->GetWindowRect(&barRect);
    strip->ScreenToClient(&barRect);
    strip->GetButton(741)->GetWindowRect(&first);
    strip->ScreenToClient(&first);
    EXPECT_GE(first.left, barRect.right) << "the first button starts after the bar";
    EXPECT_EQ(first.top, 0);
    EXPECT_EQ(first.bottom, 24);
    EXPECT_FALSE(strip->GetDlgItem(CTickModeToolDlg::kPlaceholder)->IsWindowVisible());
    // The row moves as one: the buttons keep the template's even spacing.
    CRect second;
    strip->GetButton(742)->GetWindowRect(&second);
    strip->ScreenToClient(&second);
    const int spacing = second.left - first.left;
    for (int id = 742; id <= 745; ++id) {
        CRect r, before;
        strip->GetButton(id)->GetWindowRect(&r);
        strip->GetButton(id - 1)->GetWindowRect(&before);
        EXPECT_GE(r.left, before.right) << id;
        EXPECT_EQ(r.left - before.left, spacing) << id;
    }
    // Printed into a DC the strip shows its bar and buttons on its background.
    CClientDC screen(&parent);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 600, 24));
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, 600, 24, RGB(1, 2, 3));
    strip->PrintToDC(&mem, 1);
    int background = 0, drawn = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 600; ++x) {
            const COLORREF p = mem.GetPixel(x, y);
            if (p == strip->GetBackColor()) ++background;
            else if (p != RGB(1, 2, 3)) ++drawn;
        }
    mem.SelectObject(old);
    EXPECT_GT(background, 0);
    EXPECT_GT(drawn, 0);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        parent.ShowWindow(SW_SHOWNA);
        strip->MoveWindow(0, 0, 600, 24, TRUE);
        strip->ShowWindow(SW_SHOWNA);
        strip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(strip->m_hWnd, (std::string(dir) + "/tick-mode-strip.png").c_str()));
    }
}

} // namespace
