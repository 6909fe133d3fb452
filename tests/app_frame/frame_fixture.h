#pragma once
// A frame manager window with one main frame made the way the program makes
// them (CFrameMgr::CreateMainFrames), in a fresh home folder, with message
// boxes answered by the test.
#include "app/framemgr/framemgr.h"
#include "app/mainframe/menuconfigservices.h"
#include "app/mainframe/mainframe.h"
#include "common/menu/menuconfig.h"
#include "app/startup/sorvikapp.h"
#include "qvcommon/qvcommon.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace frametest {

class FrameTestApp : public CSorvikApp {
public:
    FrameTestApp() {
        SetRegistryKey("Velmora\\FrameTest");
        m_pszProfileName = "SORVIKTEST";
    }
};

struct AskedBox {
    std::string text;
    UINT type = 0;
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProgramMenuServices();
        win32ui::EnsureTestApplication();
        home = std::make_unique<sorvik::test::TempHome>();
        sorvik::res::SelectEdition(edition);
        sorvik::res::InstallResourceLoaders();
        app = std::make_unique<FrameTestApp>();
        // Logged in, with exchange rights: every command of the frame runs
        // (the command gate's tests change this).
        QVSSetConnState(2);
        QVSSetUserInfo(0, "1");
        GetMenuConfig()->Load();
        responder.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            asked.push_back({box.text, box.type});
            return answer;
        });
        mgr = new CFrameMgr;
        ASSERT_TRUE(mgr->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        mgrHwnd = mgr->m_hWnd;
        app->m_pMainWnd = mgr;
        ASSERT_TRUE(mgr->CreateMainFrames(1, 0));
        ASSERT_EQ(mgr->GetMainFrameCount(), 1);
        frame = mgr->GetMainFrame(0);
        hFrame = frame->m_hWnd;
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        if (::IsWindow(mgrHwnd)) {
            // Every frame still open goes the way the program's close takes them.
            mgr->SetClosing(TRUE);
            std::vector<HWND> frames;
            for (int i = 0; i < mgr->GetMainFrameCount(); ++i) frames.push_back(mgr->GetMainFrame(i)->m_hWnd);
            for (HWND h : frames)
                if (::IsWindow(h)) ::SendMessage(h, WM_CLOSE, 0, 0);
        }
        win32ui::PumpPendingMessages();
        if (::IsWindow(mgrHwnd)) ::DestroyWindow(mgrHwnd);
        win32ui::PumpPendingMessages();
        responder.Restore();
        QVSSetConnState(0);
        QVSSetUserInfo(0, "");
        app->m_pMainWnd = nullptr;
        GetMenuConfig()->Clear();
        app.reset();
        home.reset();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    }
    sorvik::res::Edition edition = sorvik::res::Edition::Traditional;
    std::unique_ptr<sorvik::test::TempHome> home;
    std::unique_ptr<FrameTestApp> app;
    sorvik::test::ScopedResponder<QvMessageResponder> responder;
    std::vector<AskedBox> asked;
    int answer = IDNO;
    CFrameMgr* mgr = nullptr;
    HWND mgrHwnd = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
};

} // namespace frametest
