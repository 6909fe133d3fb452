// The floating symbol window of mini mode: where it opens, how it fades, its
// caption, and the way there from the mini window on the simulated market.
#include "app/framemgr/framemgr.h"
#include "app/framemgr/minichartpopup.h"
#include "dizi/qvcolortabctrl.h"
#include "panes/tick/quote/tickquotelayout.h"
#include "qvtrade/order.h"
#include "trade/mini/minitradedlg.h"
#include "app/mainframe/mainframe.h"
#include "app/managers/mgrvd.h"
#include "app/managers/qvcmgr.h"
#include "main_frame_fixture.h"
#include "pane_test_env.h"
#include "pages/view/paneservices.h"
#include "qvminiapp/miniwnd.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(FloatingSymbolPlace, KeptOnTheMonitorAndBesideTheMiniWindow) {
    const CRect monitor(0, 0, 1280, 1024);
    const CSize size(300, 200);
    struct Case {
        CPoint anchor;
        CRect mini;
        int placement;
        CRect expected;
    } cases[] = {
        // Inside the monitor and away from the mini window: at the anchor.
        {{100, 100}, CRect(), 0, CRect(100, 100, 400, 300)},
        // The bottom right corner: above and left of the anchor, 16 pixels off.
        {{1270, 1010}, CRect(), 0, CRect(1270 - 300 - 16, 1010 - 200 - 16, 1270 - 16, 1010 - 16)},
        // Cut at the top: down to the monitor's top.
        {{100, -50}, CRect(), 0, CRect(100, 0, 400, 200)},
        // Too low to go above the anchor's gap: top 16.
        {{100, 150}, CRect(), 0, CRect(100, 150, 400, 350)},
        // Over the mini window: right of it, left of it, or where there is room.
        {{500, 100}, CRect(450, 80, 690, 300), 1, CRect(690, 100, 990, 300)},
        {{500, 100}, CRect(450, 80, 690, 300), 2, CRect(150, 100, 450, 300)},
        {{500, 100}, CRect(450, 80, 690, 300), 0, CRect(150, 100, 450, 300)},
        {{200, 100}, CRect(150, 80, 390, 300), 0, CRect(390, 100, 690, 300)},
    };
    for (const Case& c : cases) {
        const CRect got = CFrameMgr::PlaceFloatingRect(c.anchor, size, monitor, c.mini, c.placement);
        EXPECT_EQ(got, c.expected) << c.anchor.x << "," << c.anchor.y << " placement " << c.placement;
    }
    // A tall window low on a short monitor would go above 0: it stops at 16.
    const CRect low = CFrameMgr::PlaceFloatingRect(CPoint(10, 100), CSize(50, 150), CRect(0, 0, 800, 200), CRect(), 0);
    EXPECT_EQ(low, CRect(10, 16, 60, 166));
}

TEST(FloatingSymbolFade, LevelsStepToTheLimitAndBack) {
    struct Step {
        bool overPopup, overMini;
        int level;
        bool changed;
        int alpha;
    } steps[] = {
        {false, false, 1, true, 229}, {false, false, 2, true, 204}, {false, false, 3, true, 178},
        {false, false, 3, false, 178},   // at the limit: nothing more
        {false, true, 3, false, 178},    // over the mini window: kept
        {true, false, 2, true, 204},     {true, false, 1, true, 229}, {true, false, 0, true, 255},
        {true, false, 0, false, 255},    // opaque: nothing more
    };
    int level = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(CMiniChartPopupDlg::StepFadeLevel(level, 3, s.overPopup, s.overMini), s.changed);
        EXPECT_EQ(level, s.level);
        EXPECT_EQ(CMiniChartPopupDlg::AlphaOfFadeLevel(level), s.alpha);
    }
    EXPECT_EQ(CMiniChartPopupDlg::AlphaOfFadeLevel(5), 127);
    EXPECT_EQ(CMiniChartPopupDlg::AlphaOfFadeLevel(9), 25);
    EXPECT_EQ(CMiniChartPopupDlg::AlphaOfFadeLevel(10), 0);
}

TEST(FloatingSymbolCaption, NameAndCodeWithoutItsSuffix) {
    struct Case {
        const char *code, *name, *caption;
    } cases[] = {
        {"2330.TW", "冠霖半導體", "冠霖半導體(2330)"},
        {"TXF.1.TF", "", "TXF.1.TF(TXF.1)"},   // no name: the code, then the code up to its last "."
        {"TSE", "", "TSE(TSE)"},               // no point: the code twice
        {"AT&T.US", "AT&T", "AT&T(AT&T)"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CMiniChartPopupDlg::MakeCaption(c.code, c.name).GetString(), c.caption) << c.code;
}

TEST(FloatingSymbolQuoteTable, RowsAndValueWidths) {
    EXPECT_EQ(CMiniTarvelQuoteWnd::TableRows(-1), 3);
    EXPECT_EQ(CMiniTarvelQuoteWnd::TableRows(42), 3);
    EXPECT_EQ(CMiniTarvelQuoteWnd::TableRows(1), tickquote::MainLayoutTable().counts[1][0] / 2);
    struct Case {
        int total;
        std::vector<int> widths, after;
    } const cases[] = {
        {100, {10, 20, 10, 20}, {10, 40, 10, 40}},
        {61, {10, 20, 10, 20}, {10, 20, 10, 20}},    // a share of 0 changes nothing
        {50, {10, 20, 10, 20}, {10, 20, 10, 20}},    // nothing left over
        {101, {10, 20, 10, 20, 5, 5}, {10, 30, 10, 30, 5, 15}},
    };
    for (const Case& c : cases) {
        std::vector<int> w = c.widths;
        CMiniTarvelQuoteWnd::DistributeWidths(c.total, w.data(), static_cast<int>(w.size()));
        EXPECT_EQ(w, c.after) << c.total;
    }
}

// The container makes its pages by their run-time classes, and the mini-trade
// code asks the pages by theirs: each class is found by its name, makes its
// own kind of window and counts as the mini-trade window it derives from.
TEST(FloatingSymbolWindows, MadeByNameAndKindOfTheirBases) {
    struct Case {
        const char* name;
        CRuntimeClass* self;
        CRuntimeClass* base;
    } const cases[] = {
        {"CMiniTarvelTickChartWnd", RUNTIME_CLASS(CMiniTarvelTickChartWnd), RUNTIME_CLASS(CMTTickChartWnd)},
        {"CMiniTarvelQuoteWnd", RUNTIME_CLASS(CMiniTarvelQuoteWnd), RUNTIME_CLASS(CMTTickQuoteWnd)},
        {"CMiniTarvelChartWnd", RUNTIME_CLASS(CMiniTarvelChartWnd), RUNTIME_CLASS(CTickPaneWnd)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CRuntimeClass::FromName(c.name), c.self) << c.name;
        EXPECT_TRUE(c.self->IsDerivedFrom(c.base)) << c.name;
        std::unique_ptr<CObject> made(CRuntimeClass::CreateObject(c.name));
        ASSERT_TRUE(made) << c.name;
        EXPECT_EQ(made->GetRuntimeClass(), c.self) << c.name;
        EXPECT_TRUE(made->IsKindOf(c.base)) << c.name;
    }
    EXPECT_TRUE(RUNTIME_CLASS(CMiniTarvelTickChartWnd)->IsDerivedFrom(RUNTIME_CLASS(CTickChartWnd)));
    EXPECT_TRUE(RUNTIME_CLASS(CMiniTarvelQuoteWnd)->IsDerivedFrom(RUNTIME_CLASS(CTickQuoteWnd)));
}

TEST(FloatingSymbolChart, PriceLabelColours) {
    const int none = static_cast<int>(0x80000000u);
    struct Case {
        int price, ref;
        const char* text;
        bool upSet, downSet;
        int textEntry, boxEntry;
        const char* shown;
    } const cases[] = {
        {11000, 10000, "110.00", true, true, 347, 31, "110.00"},   // limit up
        {11000, 11500, "110.00", true, true, 347, 31, "110.00"},   // limit up below the reference
        {9000, 10000, "90.00", true, true, 348, 33, "90.00"},      // limit down
        {11000, 10000, "110.00", false, true, 28, 0, "110.00"},    // no limit up: by the reference
        {10100, 10000, "101.00", true, true, 28, 0, "101.00"},
        {9900, 10000, "99.00", true, true, 29, 0, "99.00"},
        {10000, 10000, "100.00", true, true, 27, 0, "100.00"},
        {0, 10000, "0.00", true, true, 27, 0, "0.00"},
        {none, 10000, "", true, true, 27, 0, "--"},
        {10100, 0, "101.00", true, true, 27, 0, "101.00"},          // no reference
        {10100, none, "101.00", true, true, 27, 0, "101.00"},
    };
    for (const Case& c : cases) {
        CString text = c.text;
        int fg = 22, box = -1;
        CMiniTarvelTickChartWnd::PriceLabelColors(c.price, c.ref, c.upSet, "110.00", c.downSet, "90.00", text, fg,
                                                  box);
        EXPECT_EQ(fg, c.textEntry) << c.price << " " << c.text;
        EXPECT_EQ(box, c.boxEntry) << c.price << " " << c.text;
        EXPECT_STREQ(text.GetString(), c.shown);
    }
}

// A frame manager with one main frame on the simulated market, in mini mode.
class FloatingSymbolWindow : public sorvik::test::MainFrameFixture {
protected:
    FloatingSymbolWindow() : MainFrameFixture("Velmora\\MiniChartTest", 10 * 3600) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainFrameFixture::SetUp());
        GetMgrVD()->SetConnState(3);
        mgr->SendMessage(WM_COMMAND, CFrameMgr::kCmdMiniMode, 0);
        mini = mgr->GetMiniWindow();
        ASSERT_TRUE(mini && mini->IsShown());
    }

    void TearDown() override {
        GetMgrVD()->SetConnState(5);
        MainFrameFixture::TearDown();
    }

    // The user clicks row `row` of the mini window.
    void ClickMiniRow(int row) {
        win32ui::SimulateMouse(mini->GetHwnd(), WM_LBUTTONDOWN, 40, 20 + row * 20 + 10, MK_LBUTTON);
        win32ui::PumpPendingMessages();
    }
    void RunMarket(int seconds) {
        clock.Advance(static_cast<int64_t>(seconds) * 1000);
        VDPump();
        win32ui::PumpMessagesUntil([] { return false; }, 50);
    }

    IMiniTarvel* mini = nullptr;
};

TEST_F(FloatingSymbolWindow, MiniRowOpensTheSymbolBesideTheMiniWindow) {
    EXPECT_EQ(mgr->GetFloatingSymbolWindow(), nullptr) << "made on the first show request";
    ClickMiniRow(1);
    CMiniChartPopupDlg* popup = mgr->GetFloatingSymbolWindow();
    ASSERT_TRUE(popup && popup->GetSafeHwnd());
    EXPECT_TRUE(popup->IsWindowVisible());
    EXPECT_TRUE(popup->GetExStyle() & WS_EX_TOPMOST);
    EXPECT_EQ(popup->GetParent(), mgr);
    // The mini window's second row is the OTC index.
    ASSERT_TRUE(popup->GetChart());
    EXPECT_STREQ(popup->GetChart()->GetSymbol().GetString(), "OTC.TW");
    const std::string caption = popup->GetCaption().GetString();
    EXPECT_EQ(caption.substr(caption.size() - 5), "(OTC)") << caption;
    EXPECT_EQ(popup->GetFadeLimit(), 3);
    EXPECT_EQ(popup->GetAlpha(), 255);
    CRect miniRect, popupRect, overlap;
    ::GetWindowRect(mini->GetHwnd(), &miniRect);
    popup->GetWindowRect(&popupRect);
    EXPECT_FALSE(overlap.IntersectRect(&miniRect, &popupRect)) << "beside the mini window";

    RunMarket(60);
    // The client holds one tab container without a tab strip: the mini tick
    // chart over the mini quote table, both of the symbol.
    CMTTabContainerWnd* box = popup->GetChart()->GetContainer();
    ASSERT_TRUE(box && box->GetSafeHwnd());
    EXPECT_EQ(box->GetDlgCtrlID(), 1001);
    EXPECT_EQ(box->GetParent(), popup->GetChart());
    EXPECT_EQ(box->GetCurrentTab(), 0);
    EXPECT_EQ(box->GetStrip()->GetSafeHwnd(), nullptr) << "no tab strip";
    auto* chart = dynamic_cast<CMiniTarvelTickChartWnd*>(box->GetSlotWindow(0));
    auto* table = dynamic_cast<CMiniTarvelQuoteWnd*>(box->GetSlotWindow(1));
    ASSERT_TRUE(chart && chart->GetSafeHwnd() && table && table->GetSafeHwnd());
    EXPECT_TRUE(chart->IsWindowVisible());
    EXPECT_TRUE(table->IsWindowVisible());
    EXPECT_EQ(chart->GetStockKey(), popup->GetChart()->GetKey());
    EXPECT_EQ(table->GetStockKey(), popup->GetChart()->GetKey());
    EXPECT_EQ(chart->GetHostModeData(), popup->GetChart()->GetTickModeData(1));
    EXPECT_EQ(popup->GetChart()->GetTickModeData(1)->GetLayout(), 2);
    EXPECT_EQ(popup->GetChart()->GetTickModeData(1)->GetVolume(), 3) << "volume in the price area";
    CRect boxRect, paneRect, chartRect, tableRect;
    box->GetWindowRect(&boxRect);
    popup->GetChart()->GetWindowRect(&paneRect);
    EXPECT_EQ(boxRect, paneRect) << "the container fills the pane";
    chart->GetWindowRect(&chartRect);
    table->GetWindowRect(&tableRect);
    EXPECT_GT(chartRect.Height(), 0);
    EXPECT_GT(tableRect.Height(), 0);
    EXPECT_EQ(tableRect.top - chartRect.bottom, CMTTabContainerWnd::kLowerGap) << "chart over table";
    popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const char* folder = std::getenv("SORVIK_FRAME_PICTURES");
    const std::string picture =
        (std::filesystem::path(folder ? folder : home.str()) / "mini-floating-symbol.png").string();
    EXPECT_TRUE(win32ui::RenderWindowToPng(popup->GetSafeHwnd(), picture.c_str()));
    // The quote strip over the chart shows the symbol's quote; its name is
    // the caption's.
    ASSERT_TRUE(popup->GetStrip());
    // The strip (1002) and the container (1001) are made with one style.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    EXPECT_EQ(popup->GetStrip()->GetDlgCtrlID(), 1002);
    EXPECT_EQ(popup->GetStrip()->GetStyle() & style, style);
    EXPECT_EQ(box->GetStyle() & style, style);
    EXPECT_STREQ(popup->GetStrip()->GetSymbolText().GetString(), "OTC.TW");
    const std::vector<int>& drawn = popup->GetStrip()->GetDrawnItems();
    EXPECT_GE(drawn.size(), 3u);
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), 2), drawn.end()) << "no name item";

    // Away from both windows it fades, and the mini window fades with it.
    popup->RunFadeStep(CPoint(popupRect.right + 400, popupRect.bottom + 400));
    EXPECT_EQ(popup->GetAlpha(), 229);
    EXPECT_EQ(mini->GetTransparency(), 229);
    popup->RunFadeStep(popupRect.CenterPoint());
    EXPECT_EQ(popup->GetAlpha(), 255);

    // Another row switches the symbol in place.
    ClickMiniRow(0);
    EXPECT_STREQ(popup->GetChart()->GetSymbol().GetString(), "TSE.TW");
    EXPECT_EQ(mgr->GetFloatingSymbolWindow(), popup) << "one window for the program's life";

    // An order started in the pop-up goes to the floating order window.
    COrder order;
    order.SymbolCode = "2330.TW";
    EXPECT_EQ(popup->SendMessage(CMiniChartPopupDlg::kMsgTradeContext, static_cast<WPARAM>(-11), 0), 0);
    EXPECT_EQ(popup->SendMessage(CMiniChartPopupDlg::kMsgTradeContext, static_cast<WPARAM>(-3),
                                 reinterpret_cast<LPARAM>(&order)), 0);
    EXPECT_EQ(mgr->GetMiniTradeDlg(), nullptr);
    EXPECT_EQ(popup->SendMessage(CMiniChartPopupDlg::kMsgTradeContext, static_cast<WPARAM>(-11),
                                 reinterpret_cast<LPARAM>(&order)), 1);
    EXPECT_NE(mgr->GetMiniTradeDlg(), nullptr);

    // The close button hides it and gives the focus back to the mini
    // window, which keeps standing in.
    ::SetFocus(popup->GetSafeHwnd());
    ASSERT_NE(::GetFocus(), mini->GetHwnd());
    const CPoint close = popup->GetCloseRect().CenterPoint();
    // The button is hot only while the cursor is over it, also when the
    // cursor leaves the window straight from it.
    win32ui::SimulateMouse(popup->GetSafeHwnd(), WM_MOUSEMOVE, close.x, close.y);
    EXPECT_TRUE(popup->IsCloseHot());
    win32ui::SimulateMouse(popup->GetSafeHwnd(), WM_MOUSEMOVE, close.x - 30, close.y);
    EXPECT_FALSE(popup->IsCloseHot());
    win32ui::SimulateMouse(popup->GetSafeHwnd(), WM_MOUSEMOVE, close.x, close.y);
    ASSERT_TRUE(popup->IsCloseHot());
    popup->SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(popup->IsCloseHot());
    win32ui::SimulateMouse(popup->GetSafeHwnd(), WM_LBUTTONDOWN, close.x, close.y, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(popup->IsWindowVisible());
    EXPECT_TRUE(mini->IsShown());
    EXPECT_EQ(::GetFocus(), mini->GetHwnd()) << "the focus goes back to the mini window";
}

// The stock manager relays every symbol's quote notices: only those about
// the pop-up's own symbol repaint its caption (status and limits).
TEST_F(FloatingSymbolWindow, OnlyNoticesOfItsOwnSymbolRepaintTheCaption) {
    ClickMiniRow(0);
    CMiniChartPopupDlg* popup = mgr->GetFloatingSymbolWindow();
    ASSERT_TRUE(popup && popup->IsWindowVisible() && popup->GetChart() && popup->GetChart()->GetKey());
    const CString own = popup->GetChart()->GetKey()->GetID();
    // A quote record starts with the symbol id, 20 characters.
    auto record = [](const char* id) {
        std::vector<char> bytes(64, '\0');
        std::snprintf(bytes.data(), 20, "%s", id);
        return bytes;
    };
    auto captionWaits = [&] {
        CRect update;
        return popup->GetUpdateRect(&update) != FALSE && update.top < CMiniChartPopupDlg::kFrame + CMiniChartPopupDlg::kCaption;
    };
    std::vector<char> other = record("OTC.TW"), mine = record(own.GetString());
    ASSERT_STRNE(own.GetString(), "OTC.TW");
    for (WPARAM kind : {WPARAM{4}, WPARAM{5}}) {
        // A new symbol forgets the last status, so its first notice counts.
        popup->SetSymbol(own);
        popup->UpdateWindow();
        ASSERT_FALSE(captionWaits()) << kind;
        popup->SendMessage(WM_QUOTE_NOTIFY, kind, reinterpret_cast<LPARAM>(other.data()));
        EXPECT_FALSE(captionWaits()) << "another symbol's notice, kind " << kind;
        popup->SendMessage(WM_QUOTE_NOTIFY, kind, reinterpret_cast<LPARAM>(mine.data()));
        EXPECT_TRUE(captionWaits()) << "its own symbol's notice, kind " << kind;
        popup->UpdateWindow();
        popup->SendMessage(WM_QUOTE_NOTIFY, kind, reinterpret_cast<LPARAM>(mine.data()));
        EXPECT_FALSE(captionWaits()) << "nothing changed, kind " << kind;
    }
}

// A window inside the pop-up that counts the refresh message (0x605).
class RefreshRecorder : public CWnd {
public:
    int refreshes = 0;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        if (message == 0x605) ++refreshes;
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
};

// F5 in the pop-up, and the refresh message sent to it, reach every window
// inside it; Enter leaves it open.
TEST_F(FloatingSymbolWindow, F5RefreshesEveryWindowInsideAndEnterKeepsItOpen) {
    ClickMiniRow(0);
    CMiniChartPopupDlg* popup = mgr->GetFloatingSymbolWindow();
    ASSERT_TRUE(popup && popup->IsWindowVisible() && popup->GetChart());
    CMTTabContainerWnd* box = popup->GetChart()->GetContainer();
    ASSERT_TRUE(box && box->GetSafeHwnd());
    RefreshRecorder inside;
    ASSERT_TRUE(inside.Create(nullptr, "inside", WS_CHILD, CRect(0, 0, 1, 1), box, 4243));
    MSG key{};
    key.hwnd = popup->GetChart()->GetSafeHwnd();
    key.message = WM_KEYDOWN;
    key.wParam = VK_F5;
    popup->PreTranslateMessage(&key);
    EXPECT_EQ(inside.refreshes, 1);
    key.wParam = VK_F6;
    popup->PreTranslateMessage(&key);
    EXPECT_EQ(inside.refreshes, 1) << "other keys refresh nothing";
    popup->SendMessage(0x605, 0, 0);
    EXPECT_EQ(inside.refreshes, 2);
    inside.DestroyWindow();
    // The chart and the table are repainted before the refresh returns.
    for (int slot : {0, 1}) {
        CTickChildWnd* page = box->GetSlotWindow(slot);
        ASSERT_TRUE(page && page->IsWindowVisible()) << slot;
        page->Invalidate(FALSE);
        popup->SendMessage(0x605, 0, 0);
        EXPECT_FALSE(page->GetUpdateRect(nullptr)) << "slot " << slot << " waits to be painted";
    }

    popup->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(popup->IsWindowVisible()) << "Enter does not close it";
}

// Without a colour scheme the pane paints nothing of its own: the shared
// off-screen picture (another window's) does not reach the screen. With
// the scheme it paints its gradient.
TEST_F(FloatingSymbolWindow, WithoutASchemeThePanePaintsNothing) {
    CMiniChartPopupDlg popup(mgr);
    ASSERT_TRUE(popup.Create(mgr));
    CMiniTarvelChartWnd* pane = popup.GetChart();
    ASSERT_TRUE(pane && pane->GetColorScheme() == nullptr);
    popup.SetWindowPos(&CWnd::wndTopMost, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The container would cover the pane's own painting.
    ASSERT_TRUE(pane->GetContainer());
    pane->GetContainer()->ShowWindow(SW_HIDE);
    CRect client;
    pane->GetClientRect(&client);
    ASSERT_GT(client.Width(), 4);
    ASSERT_GT(client.Height(), 4);
    const COLORREF foreign = RGB(1, 2, 3);
    const auto centre = [&] {
        const std::string png = (std::filesystem::path(home.str()) / "mini-pane-scheme.png").string();
        pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        if (!win32ui::RenderWindowToPng(pane->GetSafeHwnd(), png.c_str())) return QColor();
        const QImage image(QString::fromStdString(png));
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    };
    CDC* shared = GetSharedMemDC(client.Width(), client.Height());
    ASSERT_TRUE(shared);
    shared->FillSolidRect(&client, foreign);
    const QColor bare = centre();
    ASSERT_TRUE(bare.isValid());
    EXPECT_FALSE(bare.red() == 1 && bare.green() == 2 && bare.blue() == 3) << "another window's picture copied";
    popup.SetColorScheme(main->GetColorSet());
    ASSERT_TRUE(pane->GetColorScheme());
    shared = GetSharedMemDC(client.Width(), client.Height());
    ASSERT_TRUE(shared);
    shared->FillSolidRect(&client, foreign);
    const QColor painted = centre();
    ASSERT_TRUE(painted.isValid());
    EXPECT_FALSE(painted.red() == 1 && painted.green() == 2 && painted.blue() == 3) << "the gradient is painted";
    popup.DestroyWindow();
}

// The chart's price-axis labels stand on the gradient, without boxes of the
// window colour (entry 20) behind their texts; the labels are there.
TEST_F(FloatingSymbolWindow, TheChartsLabelsStandOnTheGradient) {
    ClickMiniRow(1);
    CMiniChartPopupDlg* popup = mgr->GetFloatingSymbolWindow();
    ASSERT_TRUE(popup && popup->IsWindowVisible() && popup->GetChart());
    RunMarket(60);
    CColorSet* scheme = popup->GetChart()->GetColorScheme();
    ASSERT_TRUE(scheme);
    ASSERT_NE(scheme->GetColor(20), scheme->GetColor(435));
    CMTTabContainerWnd* box = popup->GetChart()->GetContainer();
    ASSERT_TRUE(box);
    auto* chart = dynamic_cast<CMiniTarvelTickChartWnd*>(box->GetSlotWindow(0));
    ASSERT_TRUE(chart && chart->GetSafeHwnd());
    CRect client;
    chart->GetClientRect(&client);
    ASSERT_GT(client.Width(), 100);
    CClientDC screen(chart);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
    CBitmap* old = dc.SelectObject(&bitmap);
    chart->OnDraw(&dc);
    // The price labels fill the left column of the chart (left of the axis
    // and its marks), each in a rising, falling or level colour.
    const COLORREF window = scheme->GetColor(20);
    int boxed = 0, labelled = 0;
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width() / 6; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            if (c == window) ++boxed;
            for (int entry : {27, 28, 29})
                if (c == scheme->GetColor(entry)) ++labelled;
        }
    dc.SelectObject(old);
    EXPECT_GT(labelled, 50) << "the price labels are drawn";
    EXPECT_EQ(boxed, 0) << "no label box of the window colour";
}

// The quote table paints nothing at all, not even its background, while its
// pane has no symbol yet; once the pane is ready it paints its gradient.
TEST_F(FloatingSymbolWindow, TheTablePaintsNothingBeforeItsPaneIsReady) {
    CMiniChartPopupDlg popup(mgr);
    ASSERT_TRUE(popup.Create(mgr));
    ASSERT_TRUE(popup.GetChart());
    popup.SetColorScheme(main->GetColorSet());
    ASSERT_FALSE(popup.GetChart()->IsPaneReady());
    CMiniTarvelQuoteWnd table;
    ASSERT_TRUE(table.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 60), popup.GetChart(), 4244));
    CClientDC screen(&table);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 120, 60));
    CBitmap* old = dc.SelectObject(&bitmap);
    const COLORREF before = RGB(1, 2, 3);
    dc.FillSolidRect(0, 0, 120, 60, before);
    table.OnDraw(&dc);
    EXPECT_EQ(dc.GetPixel(60, 30), before) << "painted before the pane was ready";
    popup.SetSymbol("2330.TW");
    ASSERT_TRUE(popup.GetChart()->IsPaneReady());
    table.OnDraw(&dc);
    EXPECT_NE(dc.GetPixel(60, 30), before) << "nothing painted once ready";
    dc.SelectObject(old);
    table.DestroyWindow();
    popup.DestroyWindow();
}

// A pop-up whose quote strip cannot be made.
class PopupWithoutStrip : public CMiniChartPopupDlg {
public:
    using CMiniChartPopupDlg::CMiniChartPopupDlg;

protected:
    BOOL CreateQuoteStrip() override { return FALSE; }
};

// Without its quote strip the chart is not kept: the pop-up shows an empty
// client, and its caption, fading and close button work as usual. With the
// strip, the strip is child 1002 over the chart.
TEST_F(FloatingSymbolWindow, WithoutItsChartThePopupHasAnEmptyClient) {
    PopupWithoutStrip broken(mgr);
    ASSERT_TRUE(broken.Create(mgr));
    ASSERT_NE(broken.GetSafeHwnd(), nullptr);
    EXPECT_EQ(broken.GetChart(), nullptr);
    EXPECT_EQ(broken.GetStrip(), nullptr);
    EXPECT_EQ(broken.GetDlgItem(CMiniChartPopupDlg::kChartId), nullptr) << "no chart window left behind";
    broken.SetColorScheme(main->GetColorSet());
    broken.SetSymbol("2330.TW");
    const std::string caption = broken.GetCaption().GetString();
    EXPECT_EQ(caption.substr(caption.size() - 6), "(2330)") << caption;
    broken.SetWindowPos(&CWnd::wndTopMost, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ASSERT_TRUE(broken.IsWindowVisible());
    broken.SetFadeLimit(3);
    CRect rect;
    broken.GetWindowRect(&rect);
    broken.RunFadeStep(CPoint(rect.right + 400, rect.bottom + 400));
    EXPECT_EQ(broken.GetAlpha(), 229);
    EXPECT_EQ(mini->GetTransparency(), 229);
    broken.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const char* folder = std::getenv("SORVIK_FRAME_PICTURES");
    const std::string picture =
        (std::filesystem::path(folder ? folder : home.str()) / "mini-floating-symbol-empty.png").string();
    EXPECT_TRUE(win32ui::RenderWindowToPng(broken.GetSafeHwnd(), picture.c_str()));
    const CPoint close = broken.GetCloseRect().CenterPoint();
    win32ui::SimulateMouse(broken.GetSafeHwnd(), WM_LBUTTONDOWN, close.x, close.y, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(broken.IsWindowVisible());
    broken.DestroyWindow();

    CMiniChartPopupDlg whole(mgr);
    ASSERT_TRUE(whole.Create(mgr));
    ASSERT_TRUE(whole.GetStrip() && whole.GetChart());
    EXPECT_EQ(whole.GetStrip()->GetDlgCtrlID(), 1002);
    CRect strip, chart;
    whole.GetStrip()->GetWindowRect(&strip);
    whole.GetChart()->GetWindowRect(&chart);
    EXPECT_LE(strip.bottom, chart.top);
    whole.DestroyWindow();
}

// The mouse resting on the close button shows its tip, string 63106; the
// tip goes when the mouse moves on to the chart.
TEST_F(FloatingSymbolWindow, TheCloseButtonHasItsTip) {
    ClickMiniRow(0);
    CMiniChartPopupDlg* popup = mgr->GetFloatingSymbolWindow();
    ASSERT_TRUE(popup && popup->IsWindowVisible());
    struct Search {
        HWND owner;
        HWND found;
    } search{popup->GetSafeHwnd(), nullptr};
    ::EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            char cls[64] = "";
            ::GetClassName(w, cls, sizeof(cls));
            if (std::string(cls) == TOOLTIPS_CLASS && ::GetWindow(w, GW_OWNER) == s->owner) s->found = w;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    const HWND tip = search.found;
    ASSERT_NE(tip, nullptr) << "the pop-up owns a tip window";
    ::SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 20);
    const auto visible = [tip] { return (::GetWindowLongPtr(tip, GWL_STYLE) & WS_VISIBLE) != 0; };
    const CPoint close = popup->GetCloseRect().CenterPoint();
    win32ui::SimulateMouse(popup->GetSafeHwnd(), WM_MOUSEMOVE, close.x, close.y);
    ASSERT_TRUE(win32ui::PumpMessagesUntil(visible)) << "the tip shows over the close button";
    char text[80] = "";
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = popup->GetSafeHwnd();
    ti.uId = 1;
    ti.lpszText = text;
    ::SendMessage(tip, TTM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(text, CStrUtil::LoadResourceString(63106).GetString());
    EXPECT_STRNE(text, "");
    win32ui::SimulateMouse(popup->GetSafeHwnd(), WM_MOUSEMOVE, close.x - 60, close.y + 80);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(visible());
}

// A symbol with a status mark and a status background whose caption is too
// long for its room: the text and its background end before the close
// button, which stays whole; the mark stands at the caption's left.
TEST_F(FloatingSymbolWindow, ALongCaptionsStatusBackgroundStopsBeforeTheCloseButton) {
    ClickMiniRow(0);
    CMiniChartPopupDlg* popup = mgr->GetFloatingSymbolWindow();
    ASSERT_TRUE(popup && popup->IsWindowVisible() && popup->GetChart() && popup->GetChart()->GetKey());
    CColorSet* scheme = popup->GetColorScheme();
    ASSERT_TRUE(scheme);
    auto* store = const_cast<qv::SymbolData*>(popup->GetChart()->GetKey()->GetData());
    ASSERT_NE(store, nullptr);
    const int status = store->Field(5), second = store->Field(12);
    store->SetField(5, 10);    // a status with a background
    store->SetField(12, 49);   // and a mark
    CRect was;
    popup->GetWindowRect(&was);
    popup->SetWindowPos(nullptr, 0, 0, 110, was.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client;
    popup->GetClientRect(&client);
    CClientDC screen(popup);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
    CBitmap* old = dc.SelectObject(&bitmap);
    popup->DrawFrame(&dc, client);
    const COLORREF back = scheme->GetColor(CLR_STATUS10_BACK);
    const CRect close = popup->GetCloseRect();
    ASSERT_GT(close.left, 2 * CMiniChartPopupDlg::kFrame + 3 + 20);
    int underText = 0, overClose = 0;
    for (int y = close.top; y < close.bottom; ++y) {
        for (int x = 2 * CMiniChartPopupDlg::kFrame + 3 + 20; x < close.left; ++x) underText += dc.GetPixel(x, y) == back;
        for (int x = close.left; x < close.right; ++x) overClose += dc.GetPixel(x, y) == back;
    }
    dc.SelectObject(old);
    EXPECT_GT(underText, 0) << "the caption has its status background";
    EXPECT_EQ(overClose, 0) << "the background covers the close button";
    const char* folder = std::getenv("SORVIK_FRAME_PICTURES");
    const std::string picture =
        (std::filesystem::path(folder ? folder : home.str()) / "mini-floating-symbol-status.png").string();
    popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(win32ui::RenderWindowToPng(popup->GetSafeHwnd(), picture.c_str()));
    store->SetField(5, status);
    store->SetField(12, second);
    popup->SetWindowPos(nullptr, 0, 0, was.Width(), was.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A drag by the caption moves the pop-up and marks it moved by the user; a
// press in the chart below does not drag.
TEST_F(FloatingSymbolWindow, DraggingTheCaptionMovesItAndMarksItMoved) {
    ClickMiniRow(0);
    CMiniChartPopupDlg* popup = mgr->GetFloatingSymbolWindow();
    ASSERT_TRUE(popup && popup->IsWindowVisible());
    popup->m_bMovedByUser = FALSE;
    CRect before, after;
    popup->GetWindowRect(&before);
    const HWND wnd = popup->GetSafeHwnd();
    const int y = CMiniChartPopupDlg::kFrame + CMiniChartPopupDlg::kCaption / 2;
    win32ui::SimulateMouse(wnd, WM_LBUTTONDOWN, 30, y, MK_LBUTTON);
    win32ui::SimulateMouse(wnd, WM_MOUSEMOVE, 60, y + 20, MK_LBUTTON);
    win32ui::SimulateMouse(wnd, WM_LBUTTONUP, 60, y + 20);
    win32ui::PumpPendingMessages();
    popup->GetWindowRect(&after);
    EXPECT_EQ(after.TopLeft(), before.TopLeft() + CPoint(30, 20));
    EXPECT_TRUE(popup->m_bMovedByUser);
    EXPECT_NE(::GetCapture(), wnd);
    EXPECT_TRUE(popup->IsWindowVisible());
}

// The mini-trade window asked for without a frame goes to the first main
// frame: centred over it, shown and hidden in turn.
TEST_F(FloatingSymbolWindow, MiniTradeWithoutAFrameTakesTheFirstMainFrame) {
    main->SetWindowPos(nullptr, 0, 0, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    CRect frameRect;
    main->GetWindowRect(&frameRect);
    for (bool shown : {true, false, true}) {
        mgr->ToggleMiniTrade(nullptr);
        CMiniTradeDlg* dlg = mgr->GetMiniTradeDlg();
        ASSERT_TRUE(dlg && dlg->GetSafeHwnd());
        EXPECT_EQ(dlg->IsWindowVisible() != FALSE, shown);
        EXPECT_EQ(dlg->GetOwner(), main);
        CRect r;
        dlg->GetWindowRect(&r);
        EXPECT_LE(std::abs(r.CenterPoint().x - frameRect.CenterPoint().x), 1) << shown;
        EXPECT_LE(std::abs(r.CenterPoint().y - frameRect.CenterPoint().y), 1) << shown;
    }
}

TEST_F(FloatingSymbolWindow, LeavingMiniModeHidesItAndOutsideCodesSwitchTheState) {
    ClickMiniRow(0);
    CMiniChartPopupDlg* popup = mgr->GetFloatingSymbolWindow();
    ASSERT_TRUE(popup && popup->IsWindowVisible());
    mgr->SendMessage(WM_COMMAND, CFrameMgr::kCmdMiniMode, 0);
    EXPECT_EQ(mgr->GetMiniMode(), 0);
    EXPECT_FALSE(popup->IsWindowVisible());
    EXPECT_TRUE(main->IsWindowVisible());

    // Requests of the other actions: update the fade limit, query, apply.
    mFloatingSymbolRequest request;
    request.action = mFloatingSymbolRequest::kUpdate;
    request.fadeLimit = 5;
    EXPECT_EQ(main->SendMessage(kMsgMiniOutsideCommand, kMiniCmdFloatingSymbol, reinterpret_cast<LPARAM>(&request)), 1);
    EXPECT_EQ(popup->GetFadeLimit(), 5);
    request.action = mFloatingSymbolRequest::kQuery;
    EXPECT_EQ(mgr->ShowFloatingSymbol(request), 1);
    EXPECT_FALSE(popup->IsWindowVisible());
    // The mini window's own transparency changed: the pop-up takes it, the
    // level and the limit, without telling the mini window back.
    const int miniAlpha = mini->GetTransparency();
    request.action = mFloatingSymbolRequest::kApply;
    request.alpha = 178;
    request.fadeLevel = 3;
    request.fadeLimit = 4;
    EXPECT_EQ(main->SendMessage(kMsgMiniOutsideCommand, kMiniCmdFloatingSymbol, reinterpret_cast<LPARAM>(&request)), 1);
    EXPECT_EQ(popup->GetAlpha(), 178);
    EXPECT_EQ(popup->m_nFadeLevel, 3);
    EXPECT_EQ(popup->GetFadeLimit(), 4);
    EXPECT_TRUE(popup->IsFading());
    EXPECT_EQ(mini->GetTransparency(), miniAlpha) << "silent";
    EXPECT_FALSE(popup->IsWindowVisible());

    // Codes 1 and 5 of the frame's outside commands: hidden, then normal.
    struct Code {
        WPARAM code;
        int state;
    } codes[] = {{1, 2}, {5, 0}};
    for (const Code& c : codes) {
        EXPECT_EQ(main->SendMessage(kMsgMiniOutsideCommand, c.code, 0), 1);
        EXPECT_EQ(mgr->GetMiniMode(), c.state) << c.code;
    }
    EXPECT_TRUE(main->IsWindowVisible());
}

} // namespace
