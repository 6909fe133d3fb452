// The main frame, the page file and the test panes of the frame tests.
#include "frame_fixture.h"
#include "app/mainframe/menuconfigservices.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"

namespace panetest {

// Builds the program's main frame around a test, opens a generated page in it and takes it all
// down again. SetUp must finish before OpenPage, which writes a page file, lets the frame's own
// template load it and then gives each pane record test settings. Messages to a pane and direct
// reads by a test meet in those settings, and DrawBackground paints the symbol found there.
// TearDown works from window handles, because the objects behind them may already be gone.
IMPLEMENT_DYNCREATE(CSymbolPane, CPaneWnd)

BEGIN_MESSAGE_MAP(CSymbolPane, CPaneWnd)
    ON_MESSAGE(kMsgPaneSymbol, OnSymbol)
    ON_MESSAGE(kMsgPaneSymbolList, OnList)
END_MESSAGE_MAP()

void CSymbolPane::DrawBackground(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CColorSet* scheme = GetColorSetOfWnd(this);
    // Without a colour scheme the pane falls back to white text on black, so it can still paint.
    pDC->FillSolidRect(&client, scheme ? scheme->GetColor(20) : RGB(0, 0, 0));
    CString symbol;
    if (CModeData* data = GetCurrentModeData())
        data->GetSymbol(symbol);
    CString title;
    GetCaption(&title, FALSE);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(scheme ? scheme->GetColor(21) : RGB(255, 255, 255));
    pDC->TextOut(8, 8, title + "  " + symbol);
}

void PageFrameTest::SetUp()
{
    RegisterProgramMenuServices();
    win32ui::EnsureTestApplication();
    home = std::make_unique<sorvik::test::TempHome>();
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    sorvik::res::InstallResourceLoaders();
    app = std::make_unique<FrameTestApp>();
    GetMenuConfig()->Load();
    // The font factory takes the edition's default faces, as at start-up.
    g_pFontMgr->Init();
    // Boxes shown through this responder are answered OK at once and their text is kept in asked,
    // so no test waits for a user.
    responder.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
        asked.emplace_back(box.text);
        return IDOK;
    });
    // The page view is found by its class name.
    ASSERT_TRUE(RUNTIME_CLASS(CPageViewWnd));
    // The classes must be set before a page is opened, because the panes are made while it loads.
    CPaneFrame::SetPaneClassOf(12, RUNTIME_CLASS(CSymbolPane));
    CPaneFrame::SetPaneClassOf(13, RUNTIME_CLASS(CSymbolPane));
    // The frame manager deletes the stock manager when it goes.
    g_pStockMgr = new CStockMgr;
    mgr = new CFrameMgr;
    ASSERT_TRUE(mgr->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    mgrHwnd = mgr->m_hWnd;
    app->m_pMainWnd = mgr;
    ASSERT_TRUE(mgr->CreateMainFrames(1, 0));
    frame = mgr->GetMainFrame(0);
    win32ui::PumpPendingMessages();
}

void PageFrameTest::TearDown()
{
    // A handle can be tested after its window is gone, the pointer mgr cannot. The handle is also
    // still null if SetUp stopped early, and this block is then skipped.
    if (::IsWindow(mgrHwnd)) {
        mgr->SetClosing(TRUE);
        // The handles are copied first, since closing a frame may change the manager's list during
        // the walk.
        std::vector<HWND> frames;
        for (int i = 0; i < mgr->GetMainFrameCount(); ++i)
            frames.push_back(mgr->GetMainFrame(i)->m_hWnd);
        for (HWND h : frames)
            if (::IsWindow(h))
                ::SendMessage(h, WM_CLOSE, 0, 0);
    }
    win32ui::PumpPendingMessages();
    if (::IsWindow(mgrHwnd))
        ::DestroyWindow(mgrHwnd);
    win32ui::PumpPendingMessages();
    delete g_pStockMgr;
    g_pStockMgr = nullptr;
    CPaneFrame::SetPaneClassOf(12, nullptr);
    CPaneFrame::SetPaneClassOf(13, nullptr);
    // The responder's lambda holds this fixture, so it must be taken out before the fixture ends.
    responder.Restore();
    app->m_pMainWnd = nullptr;
    GetMenuConfig()->Clear();
    app.reset();
    home.reset();
}

std::string PageFrameTest::Path(const std::string& name) const { return (home->path() / name).string(); }

void PageFrameTest::OpenPage(const std::vector<AreaSpec>& areas, int activeArea)
{
    // The page's layout has a 1-pixel border and 2-pixel bars between areas.
    const int count = static_cast<int>(areas.size());
    // The list must not be empty, as count is the divisor. Three areas give (800 - 2 - 4) / 3 =
    // 264, so they span 1 to 265, 267 to 531 and 533 to 797.
    const int width = (800 - 2 - 2 * (count - 1)) / count;
    std::string body = "<Pages Index=\"0\"><Param Size=\"800,600\" Active=\"" + std::to_string(activeArea) +
                       "\" PaneNo=\"" + std::to_string(areas.size()) + "\" Zoom=\"0\" Inherit=\"0\"/><PageRule/>";
    for (size_t a = 0; a < areas.size(); ++a) {
        const AreaSpec& area = areas[a];
        const int left = 1 + static_cast<int>(a) * (width + 2);
        const std::string rect = std::to_string(left) + ",1," + std::to_string(left + width) + ",599";
        body += "<Pane Index=\"" + std::to_string(a) + "\" ModeNo=\"" + std::to_string(area.tabs.size()) +
                "\" Active=\"" + std::to_string(area.active) + "\"" + (area.multiSync ? " MultiSync=\"1\"" : "") +
                " RotateTime=\"3\">";
        for (size_t t = 0; t < area.tabs.size(); ++t) {
            const auto [mode, sync] = area.tabs[t];
            body += "<Modes Index=\"" + std::to_string(t) + "\"><Param Rect=\"" + rect + "\" Mode=\"" +
                    std::to_string(mode) + "\" SyncID=\"" + std::to_string(sync) + "\"/><Mode Index=\"" +
                    std::to_string(mode) + "\" Init=\"1\"/></Modes>";
        }
        body += "</Pane>";
    }
    body += "</Pages></Page>";
    // The head stays without its closing bracket so that the sum is taken over the text without
    // the CheckSum attribute, which is put in afterwards.
    const std::string head = "<Page Version=\"116\" PageNo=\"1\" Active=\"0\" RotateTimer=\"3\"";
    const CString sum = ComputePageCheckSum(CString((head + ">" + body).c_str()));
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + head + " CheckSum=\"" +
                            std::string(sum.GetString()) + "\">" + body + "\n";
    const std::string path = Path("frame page.xml");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // template reads it.
    std::ofstream(path, std::ios::binary) << xml;

    // The test settings replace the stored ones before the panes are made.
    doc = frame->GetPageTemplate()->OpenPage(("page://" + path).c_str(), 0, 0);
    ASSERT_TRUE(doc) << qvGetErrText();
    view = dynamic_cast<CPageViewWnd*>(doc->GetViewWindow());
    ASSERT_TRUE(view);
    win32ui::PumpPendingMessages();
    CPageRecord* page = doc->GetPageInfo();
    ASSERT_TRUE(page);
    ASSERT_EQ(view->GetFrameCount(), static_cast<int>(areas.size()));
    for (size_t a = 0; a < areas.size(); ++a)
        for (size_t t = 0; t < areas[a].tabs.size(); ++t) {
            CPaneRecord* record = Frame(static_cast<int>(a))->GetPaneRecordAt(static_cast<int>(t));
            ASSERT_TRUE(record);
            // The settings are handed to the record and not deleted here. Tab 1 of area 1 starts
            // with "OLD11".
            auto* data = new CTestModeData(record->GetModeNo());
            data->SetInit(1);
            data->symbol.Format("OLD%d%d", static_cast<int>(a), static_cast<int>(t));
            record->AddModeData(data, record->GetModeNo());
        }
}

} // namespace panetest
