// The application object on the UI thread: InitInstance builds a hidden
// frame-manager window with a class of its own and hidden manager child
// windows; another thread finds it by class name and talks to it with
// WM_COPYDATA and posted messages; Run runs Qt's loop with idle processing
// until the main window goes; profile settings go to the registry.
#include "test_home.h"
#include "ui_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr UINT WM_NEW_FRAME = 0x784;
const char* kMgrClass = "SORVIKFrameMgrTEST01";

class CTestFrameMgr : public CFrameWnd {
public:
    Recorder* rec = nullptr;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
        WNDCLASS wc;
        if (!::GetClassInfo(AfxGetInstanceHandle(), cs.lpszClass, &wc)) return FALSE;
        wc.lpszClassName = kMgrClass;
        if (!AfxRegisterClass(&wc)) return FALSE;
        cs.lpszClass = kMgrClass;
        return TRUE;
    }
    BOOL OnCopyData(CWnd*, COPYDATASTRUCT* cds) {
        rec->Add(std::string(static_cast<const char*>(cds->lpData), cds->cbData));
        return TRUE;
    }
    LRESULT OnNewFrame(WPARAM, LPARAM) {
        rec->Add("new-frame");
        PostMessage(WM_CLOSE);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrameMgr, CFrameWnd)
    ON_WM_COPYDATA()
    ON_MESSAGE(WM_NEW_FRAME, OnNewFrame)
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    Recorder rec;
    int idles = 0;
    std::atomic<bool> idleSeen{false};
    std::vector<int> managerIds;
    std::thread client;
    CTestApp() : CWinApp("SorvikTest") {}
    BOOL InitInstance() override {
        SetRegistryKey("Velmora\\Sorvik");
        auto* mgr = new CTestFrameMgr;
        mgr->rec = &rec;
        if (!mgr->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr)) return FALSE;
        for (int i = 0; i < 3; ++i) {
            auto* m = new CWnd;
            if (!m->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), mgr, static_cast<UINT>(i + 1))) return FALSE;
            managerIds.push_back(m->GetDlgCtrlID());
            managers.emplace_back(m);
        }
        m_pMainWnd = mgr;
        client = std::thread([this] {
            // The loop goes idle once before the program is asked anything,
            // however busy the machine is.
            for (int i = 0; i < 2000 && !idleSeen; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            HWND target = ::FindWindow(kMgrClass, nullptr);
            std::string text = "ShellCmd:x,tick,2330.TW,";
            COPYDATASTRUCT cds{0, static_cast<DWORD>(text.size()), text.data()};
            ::SendMessage(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
            ::PostMessage(target, WM_NEW_FRAME, 0, 0);
        });
        return TRUE;
    }
    BOOL OnIdle(LONG count) override {
        ++idles;
        idleSeen = true;
        return CWinApp::OnIdle(count);
    }
    int ExitInstance() override {
        client.join();
        return CWinApp::ExitInstance() + 100;
    }
    std::vector<std::unique_ptr<CWnd>> managers;
};

} // namespace

class App : public UiTest {
protected:
    sorvik::test::TempHome home;
};

TEST_F(App, RunsTheLoopUntilTheMainWindowIsDestroyed) {
    CTestApp app;
    char arg0[] = "sorvik";
    char* argv[] = {arg0, nullptr};
    int code = AfxWinMain(1, argv);
    EXPECT_EQ(code, 100);  // quit code 0 from the main window's end, plus ExitInstance's 100
    EXPECT_EQ(app.rec.Joined(), "ShellCmd:x,tick,2330.TW,,new-frame");
    EXPECT_EQ(app.managerIds, (std::vector<int>{1, 2, 3}));
    EXPECT_GT(app.idles, 0);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    for (auto& m : app.managers) EXPECT_EQ(m->m_hWnd, nullptr);  // destroyed with their parent
    EXPECT_EQ(::FindWindow(kMgrClass, nullptr), nullptr);

    // Profile settings go to the application's registry key.
    EXPECT_TRUE(app.WriteProfileInt("Setting", "ProcessPriority", 128));
    EXPECT_EQ(app.GetProfileInt("Setting", "ProcessPriority", 0), 128u);
    EXPECT_TRUE(app.WriteProfileString("Settings", "LastServer", "host-2"));
    EXPECT_EQ(app.GetProfileString("Settings", "LastServer"), "host-2");
    EXPECT_EQ(app.GetProfileString("Settings", "Missing", "dflt"), "dflt");
    EXPECT_STREQ(app.m_pszRegistryKey, "Velmora\\Sorvik");
    EXPECT_STREQ(app.m_pszProfileName, "SorvikTest");
}
