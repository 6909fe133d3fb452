#pragma once
// A main frame of the frame manager on the simulated market (the quote
// service driven by a test clock, its notifications relayed by the stock
// manager), in which the module views open from their addresses; message
// boxes are answered by the test and recorded.
#include "logged_in_session.h"
#include "app/mainframe/menuconfigservices.h"
#include "app/doc/pagedoctemplate.h"
#include "app/doc/qvdoc.h"
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "common/menu/menuconfig.h"
#include "app/startup/sorvikapp.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarscontrols.h"
#include "pane_test_env.h"
#include "quote/vdapi.h"
#include "qvcommon/qvcommon.h"
#include "qvrcfile/qvrcfile.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace viewtest {

inline constexpr int kDate = 20240605;

class ViewTestApp : public CSorvikApp {
public:
    ViewTestApp() {
        SetRegistryKey("Velmora\\ModuleViewTest");
        m_pszProfileName = "SORVIKTEST";
    }
};

class ModuleViewTest : public ::testing::Test {
    // Commands of the main frame run only for a logged-in user.
    sorvik::test::LoggedInSession loggedIn_;

protected:
    void SetUp() override {
        RegisterProgramMenuServices();
        win32ui::EnsureTestApplication();
        home = std::make_unique<sorvik::test::TempHome>();
        sorvik::res::SelectEdition(edition);
        sorvik::res::InstallResourceLoaders();
        app = std::make_unique<ViewTestApp>();
        GetMenuConfig()->Load();
        // The faces the program's settings give the font manager.
        faces[0] = g_pFontMgr->GetTextFace();
        faces[1] = g_pFontMgr->GetDigitFace();
        g_pFontMgr->SetTextFace(CStrUtil::LoadResourceString(36021));
        g_pFontMgr->SetDigitFace(CStrUtil::LoadResourceString(36022));
        responder.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            asked.push_back(box.text);
            return IDOK;
        });
        win32::Clock::SetTestTime(clock.NowMs() * 1000);
        frames = new CFrameMgr;
        ASSERT_TRUE(frames->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        framesHwnd = frames->m_hWnd;
        app->m_pMainWnd = frames;
        ASSERT_TRUE(sorvik::test::InitSimQuotes(kDate, kDate, &clock, &sorvik::test::RelayQuoteToStockMgr, nullptr));
        ASSERT_NO_FATAL_FAILURE(sorvik::test::StartStockMgr(mgr, frames, home->str().c_str()));
        ASSERT_TRUE(sorvik::test::ConnectSimQuotes());
        // The packed store of the program's system pages, with the user's
        // copies in the home folder.
        ASSERT_TRUE(qvRCSetPath((home->str() + "/User/Data").c_str()));
        ASSERT_TRUE(qvRCFileInit(edition == sorvik::res::Edition::Simplified ? "CN" : "TW")) << qvRcGetLastError();
        ASSERT_TRUE(frames->CreateMainFrames(1, 0));
        frame = frames->GetMainFrame(0);
        ASSERT_NE(frame, nullptr);
        frame->MoveWindow(0, 0, 1200, 800, FALSE);
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        if (::IsWindow(framesHwnd)) {
            frames->SetClosing(TRUE);
            std::vector<HWND> open;
            for (int i = 0; i < frames->GetMainFrameCount(); ++i) open.push_back(frames->GetMainFrame(i)->m_hWnd);
            for (HWND h : open)
                if (::IsWindow(h)) ::SendMessage(h, WM_CLOSE, 0, 0);
        }
        win32ui::PumpPendingMessages();
        if (::IsWindow(framesHwnd)) ::DestroyWindow(framesHwnd);
        win32ui::PumpPendingMessages();
        if (mgr && g_pStockMgr == mgr) {
            g_pStockMgr = nullptr;
            mgr->Fini();
            delete mgr;
        }
        mgr = nullptr;
        win32ui::PumpPendingMessages();
        qvRCFileFini();
        sorvik::test::StopSimQuotes();
        win32::Clock::ClearTestTime();
        responder.Restore();
        if (app) app->m_pMainWnd = nullptr;
        GetMenuConfig()->Clear();
        g_pFontMgr->SetTextFace(faces[0]);
        g_pFontMgr->SetDigitFace(faces[1]);
        app.reset();
        home.reset();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    }
    // Opens an address as the menus do; the active document's view window.
    template <class View>
    View* Open(const char* address) {
        frame->ExecuteUrl(address, 0);
        win32ui::PumpPendingMessages();
        CqvDoc* doc = frame->GetActiveDoc();
        return doc ? dynamic_cast<View*>(doc->GetViewWindow()) : nullptr;
    }
    // Moves the market on and delivers what the service announces.
    void Run(int seconds) {
        clock.Advance(static_cast<int64_t>(seconds) * 1000);
        VDPump();
        win32ui::PumpPendingMessages();
    }
    static std::string PictureFolder() {
        const char* dir = std::getenv("SORVIK_PICS");
        return dir && *dir ? dir : "";
    }

    sorvik::res::Edition edition = sorvik::res::Edition::Traditional;
    std::unique_ptr<sorvik::test::TempHome> home;
    std::unique_ptr<ViewTestApp> app;
    sorvik::test::ScopedResponder<QvMessageResponder> responder;
    std::vector<std::string> asked;
    CString faces[2];
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    CFrameMgr* frames = nullptr;
    HWND framesHwnd = nullptr;
    CStockMgr* mgr = nullptr;
    CMainFrame* frame = nullptr;
};

// The control of a command anywhere in a bar and its pop-ups.
inline CXTPControl* FindMenuCommand(CXTPCommandBar* bar, int id) {
    if (!bar) return nullptr;
    for (int i = 0; i < bar->GetControlCount(); ++i) {
        CXTPControl* c = bar->GetControl(i);
        if (!c) continue;
        if (c->GetID() == id) return c;
        if (auto* popup = dynamic_cast<CXTPControlPopup*>(c))
            if (CXTPControl* found = FindMenuCommand(popup->GetCommandBar(), id)) return found;
    }
    return nullptr;
}

} // namespace viewtest
