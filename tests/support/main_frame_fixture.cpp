/*
 * Brings up the program with one main frame on a simulated exchange for a test, then takes it down
 * again. SetUp builds the application, fonts and test time first, then the frame manager, the
 * quote service, the stock manager that notifies the frame manager, and last the main frame. A
 * failed assertion leaves SetUp early, so TearDown tests the handles and pointers SetUp may not
 * have reached. OpenPageFile and OnePanePage share a page's XML: the first writes the opening tag,
 * the second everything after it.
 */
#include "main_frame_fixture.h"

#include "app/doc/pagedoctemplate.h"
#include "app/doc/qvdoc.h"
#include "app/mainframe/menuconfigservices.h"
#include "chart/toolmgr.h"
#include "common/menu/menuconfig.h"
#include "common/paint/fontmgr.h"
#include "pages/records/pagesetrecord.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/wndtest.h"

#include <fstream>
#include <vector>

namespace sorvik::test {

MainFrameTestApp::MainFrameTestApp(const char* registryKey) {
    SetRegistryKey(registryKey);
    m_pszProfileName = "SORVIKTEST";
}

MainFrameFixture::MainFrameFixture(const char* registryKey, int startSecond)
    : clock(sim::ExchangeMs(kSimDate, startSecond)), registryKey_(registryKey) {}

void MainFrameFixture::SetUp() {
    RegisterProgramMenuServices();
    win32ui::EnsureTestApplication();
    res::SelectEdition(res::Edition::Traditional);
    res::InstallResourceLoaders();
    ASSERT_TRUE(scheme.ok());
    app = std::make_unique<MainFrameTestApp>(registryKey_);
    GetMenuConfig()->Load();
    g_pFontMgr->Init();
    // The market clock counts milliseconds and the test time microseconds, hence the factor of
    // 1000.
    win32::Clock::SetTestTime(clock.NowMs() * 1000);
    mgr = new CFrameMgr;
    ASSERT_TRUE(mgr->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    mgrHwnd = mgr->m_hWnd;
    app->m_pMainWnd = mgr;
    ASSERT_TRUE(StartSimQuotes(kSimDate, kSimDate, &clock, &RelayQuoteToStockMgr, nullptr));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(stocks, mgr, home.str().c_str()));
    ASSERT_TRUE(mgr->CreateMainFrames(1, 0));
    main = mgr->GetMainFrame(0);
    ASSERT_TRUE(main);
    ASSERT_TRUE(main->GetToolMgr());
    win32ui::PumpPendingMessages();
}

void MainFrameFixture::TearDown() {
    if (CToolMgr* tools = main ? main->GetToolMgr() : nullptr) tools->SetCurrentTool(0);
    if (::IsWindow(mgrHwnd)) {
        mgr->SetClosing(TRUE);
        // Handles are collected before the first WM_CLOSE, because closing a frame may change the
        // manager's list, and a handle can still be tested once its frame is gone.
        std::vector<HWND> frames;
        for (int i = 0; i < mgr->GetMainFrameCount(); ++i) frames.push_back(mgr->GetMainFrame(i)->m_hWnd);
        for (HWND h : frames)
            if (::IsWindow(h)) ::SendMessage(h, WM_CLOSE, 0, 0);
    }
    win32ui::PumpPendingMessages();
    // The frame manager ends the stock manager when its last main frame
    // closes; one still there is ended here.
    if (stocks && g_pStockMgr == stocks) {
        // Cleared before Fini so that nothing run during the shutdown finds the manager through
        // the global.
        g_pStockMgr = nullptr;
        stocks->Fini();
        delete stocks;
    }
    stocks = nullptr;
    if (::IsWindow(mgrHwnd)) ::DestroyWindow(mgrHwnd);
    win32ui::PumpPendingMessages();
    StopSimQuotes();
    win32::Clock::ClearTestTime();
    if (app) app->m_pMainWnd = nullptr;
    GetMenuConfig()->Clear();
    app.reset();
}

CqvDoc* MainFrameFixture::OpenPageFile(const std::string& body, const char* name) {
    // The tag is left open so that CheckSum can be added after the sum is taken. The sum covers
    // the tag without that attribute, closed by ">", plus the body; the XML declaration and the
    // final newline stay outside it.
    const std::string head = "<Page Version=\"116\" PageNo=\"1\" Active=\"0\"";
    const CString sum = ComputePageCheckSum(CString((head + ">" + body).c_str()));
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + head + " CheckSum=\"" +
                            std::string(sum.GetString()) + "\">" + body + "\n";
    const std::string path = (home.path() / name).string();
    // The temporary stream closes at the end of this statement, so the file is complete before
    // OpenPage reads it.
    std::ofstream(path, std::ios::binary) << xml;
    return main->GetPageTemplate()->OpenPage(("page://" + path).c_str(), 0, 0);
}

// The pane's rectangle is inset by one on each side: 800 by 600 gives Size="800,600" and
// Rect="1,1,799,599".
std::string MainFrameFixture::OnePanePage(int mode, int width, int height) {
    const std::string w = std::to_string(width), h = std::to_string(height);
    return "<Pages Index=\"0\"><Param Size=\"" + w + "," + h +
           "\" Active=\"0\" PaneNo=\"1\" Zoom=\"0\" Inherit=\"0\"/>"
           "<PageRule/><Pane Index=\"0\" ModeNo=\"1\" Active=\"0\"><Modes Index=\"0\"><Param Rect=\"1,1," +
           std::to_string(width - 1) + "," + std::to_string(height - 1) + "\" Mode=\"" + std::to_string(mode) +
           "\" SyncID=\"-1\"/></Modes></Pane></Pages></Page>";
}

} // namespace sorvik::test
