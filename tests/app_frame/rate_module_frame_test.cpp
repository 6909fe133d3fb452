// The bills-rate modules opened from their module addresses in a main frame:
// the address's symbol chooses the tenor, a chosen tenor goes back into the
// address.
#include "frame_fixture.h"

#include "app/doc/pagedoctemplate.h"
#include "chart/toolmgr.h"
#include "pages/records/pageurl.h"
#include "app/doc/qvdoc.h"
#include "common/paint/dccopy.h"
#include "pages/view/qvview.h"
#include "common/stock/stockmgr.h"
#include "panes/tick/chart/tickchartchequerate.h"
#include "panes/tick/chart/tickchartmodule.h"
#include "simweb/website.h"
#include "web/qvhtmlctrl.h"
#include "web/websettings.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <type_traits>
#include <vector>
#include <memory>
#include <string>

using namespace frametest;

namespace {

template <class View>
View* OpenModule(CMainFrame* frame, const char* address) {
    CqvDoc* doc = frame->GetPageTemplate()->OpenPage(address, 0, 0);
    win32ui::PumpPendingMessages();
    return doc ? dynamic_cast<View*>(doc->GetViewWindow()) : nullptr;
}

std::string Symbol(CTickChartBaseModuleWnd* view) {
    CString s;
    view->GetViewSymbol(s);
    return s.GetString();
}

TEST_F(FrameTest, RateModulesTakeTheirTenorFromTheAddressAndWriteItBack) {
    struct Case {
        const char* address;
        const char* symbol;
        int selected;
    } acc[] = {
        {"module://21", "ri01.TW", 0},             // no parameters: the first tenor's default text
        {"module://21? RI09.tw ", "RI09.tw", 3},   // blanks go, any letter case
        {"module://21?2330.TW", "2330.TW", CbtnWnd::kNoSelection},
    };
    for (const Case& c : acc) {
        SCOPED_TRACE(c.address);
        auto* view = OpenModule<CTickChartChequeAccRateBaseModuleWnd>(frame, c.address);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Symbol(view), c.symbol);
        EXPECT_EQ(view->GetTenorBar().GetSelectedIndex(), c.selected);
    }
    // The tenor module switches to the table's text of the address's tenor.
    auto* tenor = OpenModule<CTickChartChequeSymbolRateBaseModuleWnd>(frame, "module://20?RIT06.TW");
    ASSERT_NE(tenor, nullptr);
    EXPECT_EQ(Symbol(tenor), "rit06.tw");
    EXPECT_EQ(tenor->GetTenorBar().GetChoice(), 2);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        frame->ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(hFrame, (std::string(dir) + "/rate_module_frame.png").c_str());
    }
    // A chosen tenor is kept in the address, for a reopened module.
    auto* acc21 = OpenModule<CTickChartChequeAccRateBaseModuleWnd>(frame, "module://21");
    ASSERT_NE(acc21, nullptr);
    acc21->GetTenorBar().GetButton(4).SendMessage(BM_CLICK, 0, 0);
    EXPECT_EQ(Symbol(acc21), "ri12.tw");
    EXPECT_STREQ(acc21->GetDocument()->GetPageUrl().GetUrl().GetString(), "module://21?ri12.tw");
}

// The bills-deal module: its selection comes back with its address and goes
// into it when the panel sends a new one; the address's selection is no
// symbol.
TEST_F(FrameTest, ChequeRateModuleKeepsItsSelectionInTheAddress) {
    sim::HttpServer site;
    simweb::WebSite pages(site);
    ASSERT_TRUE(site.Start());
    const std::string host = "127.0.0.1:" + std::to_string(site.Port());
    web::SetTrustedHosts({host});
    // The stock manager names the web server to the panel; the frame
    // manager ends it with itself.
    if (!g_pStockMgr) g_pStockMgr = new CStockMgr;
    g_pStockMgr->SetHtmlServer(host.c_str());
    struct Case {
        const char* address;
        const char* params;
        int low, high;
        std::array<int, 2> classes;
    } cases[] = {
        {"module://18", "10,1,30-1,2,3,4-1,2", 1, 30, {1, 1}},
        {"module://18?5,1,60-1,2-1", "5,1,60-1,2-1", 1, 60, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        auto* view = OpenModule<CTickChartChequeRateBaseModuleWnd>(frame, c.address);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Symbol(view), "SIRQ.TW");
        EXPECT_EQ(std::string(view->GetPanel().GetParamText().GetString()), c.params);
        EXPECT_EQ(view->GetSelection().low, c.low);
        EXPECT_EQ(view->GetSelection().high, c.high);
        EXPECT_EQ(view->GetSelection().classes, c.classes);
    }
    auto* view = OpenModule<CTickChartChequeRateBaseModuleWnd>(frame, "module://18");
    ASSERT_NE(view, nullptr);
    CString first = "10,1,90", second = "1", third = "1,2";
    view->GetPanel().SetParamsFromPage(first, second, third);
    EXPECT_STREQ(view->GetDocument()->GetPageUrl().GetUrl().GetString(), "module://18?10,1,90-1-1,2");
    EXPECT_EQ(view->GetSelection().kinds, (std::array<int, 5>{1, 0, 0, 0, 0}));
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        CQVHtmlCtrl* ctrl = view->GetPanel().GetHtmlCtrl();
        view->GetPanel().Load();
        win32ui::PumpMessagesUntil([&] { return ctrl->IsDocumentComplete(); }, 30000);
        win32ui::PumpMessagesUntil([] { return false; }, 500);
        frame->ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
        const std::string whole = std::string(dir) + "/chequerate_frame.png", page = std::string(dir) + "/chequerate_panel.png";
        ASSERT_TRUE(win32ui::RenderWindowToPng(hFrame, whole.c_str()));
        ASSERT_TRUE(ctrl->SaveViewToImage(page.c_str()));
        QImage out(QString::fromStdString(whole));
        QPainter p(&out);
        CRect rc;
        ctrl->GetWindowRect(&rc);
        CWnd::FromHandle(hFrame)->ScreenToClient(&rc);
        p.drawImage(rc.left, rc.top, QImage(QString::fromStdString(page)));
        p.end();
        out.save(QString::fromStdString(whole));
    }
    g_pStockMgr->SetHtmlServer("");
    site.Stop();
}

// Printed while the view previews, the strips above the rate charts copy
// themselves tile by tile through device-independent bits; the page gets
// the same picture as a direct copy gives.
std::vector<COLORREF> PrintedStrip(CWnd& strip, const std::function<void(CDC*)>& print) {
    CRect client;
    strip.GetClientRect(&client);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(&client, RGB(1, 2, 3));
    print(&dc);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x) pixels.push_back(dc.GetPixel(x, y));
    dc.SelectObject(old);
    return pixels;
}

template <class View, class Strip>
void ExpectTiledWhilePreviewed(CMainFrame* frame, const char* address, Strip& (View::*bar)()) {
    SCOPED_TRACE(address);
    auto* module = OpenModule<View>(frame, address);
    ASSERT_NE(module, nullptr);
    frame->ShowWindow(SW_SHOW);
    win32ui::PumpPendingMessages();
    Strip& strip = (module->*bar)();
    auto print = [&strip](CDC* dc) {
        if constexpr (std::is_same_v<Strip, CCtrlWnd>) strip.PrintTo(dc);
        else strip.RenderTo(dc);
    };
    EXPECT_EQ(GetActiveViewPrintState(&strip), 0);
    const std::vector<COLORREF> direct = PrintedStrip(strip, print);
    ASSERT_FALSE(direct.empty());
    EXPECT_NE(std::count(direct.begin(), direct.end(), RGB(1, 2, 3)), static_cast<long>(direct.size()));
    auto* view = dynamic_cast<CqvView*>(frame->GetActiveViewWnd());
    ASSERT_NE(view, nullptr);
    view->SendMessage(WM_COMMAND, 6007, 0);  // print preview
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(view->IsInPreview());
    EXPECT_NE(GetActiveViewPrintState(&strip), 0);
    const std::vector<COLORREF> tiled = PrintedStrip(strip, print);
    EXPECT_EQ(tiled, direct);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        CRect client;
        strip.GetClientRect(&client);
        QImage picture(client.Width(), client.Height(), QImage::Format_RGB32);
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x) {
                const COLORREF c = tiled[static_cast<size_t>(y * client.Width() + x)];
                picture.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
        picture.save(QString::fromStdString(std::string(dir) + "/printed_strip_2" + address[10] + ".png"));
        win32ui::RenderWindowToPng(frame->GetSafeHwnd(),
                                   (std::string(dir) + "/previewed_rate_2" + address[10] + ".png").c_str());
    }
    frame->SendMessage(WM_COMMAND, CMainFrame::kCmdEscape, 0);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(view->IsInPreview());
    EXPECT_EQ(GetActiveViewPrintState(&strip), 0);
}

TEST_F(FrameTest, RateStripsCopyTileByTileWhileTheirViewIsPreviewed) {
    ExpectTiledWhilePreviewed(frame, "module://20?RIT06.TW", &CTickChartChequeSymbolRateBaseModuleWnd::GetTenorBar);
    ExpectTiledWhilePreviewed(frame, "module://21", &CTickChartChequeAccRateBaseModuleWnd::GetTenorBar);
}

} // namespace

namespace {

// The drawing-tool commands reach a module's chart through its view: the
// tick chart takes the data inspector and refuses the line tools (the
// current tool stays); choosing the current tool again, or the pointer,
// gives the pointer back; the chart shown again starts with the pointer.
TEST_F(FrameTest, ModuleViewsChooseTheDrawingToolsOfTheirChart) {
    auto* view = OpenModule<CTickChartChequeSymbolRateBaseModuleWnd>(frame, "module://20");
    ASSERT_NE(view, nullptr);
    CToolMgr* tools = frame->GetToolMgr();
    ASSERT_NE(tools, nullptr);
    CTickChartWnd* chart = view->GetPane().GetChart();
    ASSERT_TRUE(chart && chart->GetSafeHwnd());
    ASSERT_EQ(view->GetPane().GetToolTarget(), chart);
    const auto command = [&](UINT id) {
        view->SendMessage(WM_COMMAND, id, 0);
        win32ui::PumpPendingMessages();
        return tools->GetCurrentToolID();
    };
    EXPECT_EQ(command(7151), 0) << "a line tool is refused";
    EXPECT_EQ(command(7150 + 13), 13) << "the data inspector";
    EXPECT_EQ(command(7151), 13) << "refused: the inspector stays";
    EXPECT_EQ(command(7150 + 13), 0) << "chosen again: the pointer";
    EXPECT_EQ(command(7150 + 13), 13);
    EXPECT_EQ(command(7150), 0) << "the pointer command";
    EXPECT_EQ(command(7150 + 13), 13);
    chart->ShowWindow(SW_HIDE);
    chart->ShowWindow(SW_SHOW);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(tools->GetCurrentToolID(), 0) << "a chart shown again starts with the pointer";
}

} // namespace
