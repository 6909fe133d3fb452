// The trade pane mode (5) on the simulated broker: hidden while the active
// trading service has no account that supports it, offered once the
// customer's overseas account is there (bit 0x10 of the service's account
// kinds), and then chosen from an area's mode menu in a main frame, in both
// editions.
#include "pages/view/qvview.h"
#include "app/mainframe/menuconfigservices.h"
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "common/menu/menuconfig.h"
#include "common/base/qvcpathmgr.h"
#include "app/startup/sorvikapp.h"
#include "broker_env.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "logged_in_session.h"
#include "common/menu/modehidden.h"
#include "pages/dialogs/newpagedlg.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/paneservices.h"
#include "panes/timesales/timesalespanewnd.h"
#include "qvcommon/qvcommon.h"
#include "qvtrade/dealmgr.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "win32/afxdlgs.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Two groups of tests share one simulated broker that starts without a login. The plain test
// compares the account kinds with the hidden state of the mode before and after EnsureLoggedIn, so
// it needs to run while the service still has no accounts. The fixture logs in, builds an
// application, a frame manager and one main frame for each edition, and answers dialogs and
// message boxes through responders. Its test drives the windows by messages; popup responders read
// each menu and return the item to choose.
constexpr int kTradePaneMode = 5;
const char* kService = sorvik::test::kTradeService;

// No login happens here, because the first step of the plain test needs a service without
// accounts. EnsureLoggedIn does it later.
sorvik::test::BrokerEnv* g_env = sorvik::test::AddBrokerEnv(sorvik::test::BrokerEnv::Options{
    .login = "K123456785",
    .password = "mode-Pw-5150",
    .customer = "林海外",
    .accounts = {{"9800085", "S"}, {"H800085", "HK"}},
    .productMask = 1 | 2 | 4 | 8 | 16,
    .logIn = false,
});

// Can be called again by each test and edition: once the overseas bit is there it returns at once,
// without a second login. False means no deal manager or a failed login.
bool EnsureLoggedIn() {
    CDealMgr* deal = DealMgr();
    if (!deal) return false;
    if (deal->GetAccountSupportTrade(kService) & 0x10) return true;
    HWND owner = g_env->NewResultsWindow();
    // The window is handed to the login as its owner, so it is destroyed only after LogIn has
    // returned.
    const bool in = g_env->LogIn(owner);
    ::DestroyWindow(owner);
    return in;
}

TEST(TradePaneMode, OfferedOnceTheActiveServicesAccountsSupportIt) {
    CDealMgr* deal = DealMgr();
    ASSERT_NE(deal, nullptr);
    // IsModeHidden is given no service, so its answer can be compared with the account kinds of
    // kService only while that is the active one.
    ASSERT_EQ(deal->GetActServiceTSID(), CString(kService));
    struct Step {
        const char* when;
        bool logIn;
        bool hidden;
    } const steps[] = {
        {"before the login the service has no accounts", false, true},
        {"the customer's overseas account", true, false},
    };
    // The order of the steps matters: nothing here logs out, so the step without accounts has to
    // come first.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.when);
        if (s.logIn) {
            ASSERT_TRUE(EnsureLoggedIn());
        }
        // With no accounts the kinds are 0, and (0 & 0x10) == 0 gives hidden; a value of 0x10
        // gives offered.
        EXPECT_EQ((deal->GetAccountSupportTrade(kService) & 0x10) == 0, s.hidden);
        EXPECT_EQ(IsModeHidden(kTradePaneMode) != FALSE, s.hidden);
        // The other rules stay as they were.
        EXPECT_FALSE(IsModeHidden(16));
        // Expected hidden in both steps, which shows that the login does not simply uncover every
        // mode.
        EXPECT_TRUE(IsModeHidden(17));
        EXPECT_FALSE(IsModeHidden(4));
    }
}

// Keeps the profile settings of these tests under a registry key of their own.
class ModeMenuApp : public CSorvikApp {
public:
    ModeMenuApp() {
        SetRegistryKey("Velmora\\TradePaneModeTest");
        m_pszProfileName = "SORVIKTEST";
    }
};

class TradePaneModeMenu : public ::testing::TestWithParam<sorvik::res::Edition> {
    // As the first member it is constructed before the others and destroyed after them, so it
    // spans SetUp and TearDown.
    sorvik::test::LoggedInSession loggedIn_;

protected:
    void SetUp() override {
        RegisterProgramMenuServices();
        // Without the account the mode would stay hidden and the menu could not offer it.
        ASSERT_TRUE(EnsureLoggedIn());
        // The edition is chosen before the menu configuration is loaded and before a window is
        // created, so that both are made under the tested edition.
        sorvik::res::SelectEdition(GetParam());
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(GetQvcPathMgr().Init());
        app = std::make_unique<ModeMenuApp>();
        GetMenuConfig()->Load();
        // A generic lambda, because the two responders pass different argument types. Both kinds
        // of box get IDOK instead of waiting for a user.
        auto answer = [](const auto&) { return IDOK; };
        winBoxes.Install(win32ui::SetMessageBoxResponder, answer);
        qvBoxes.Install(qvSetMessageResponder, answer);
        // The new page is taken as offered; a mode's wizard finishes on the
        // settings it opens with; anything else is cancelled.
        dialogs.Install(win32ui::SetDialogResponder, [](const win32ui::DialogEvent& e) {
            if (e.templateId == kNewPageDialog) {
                win32ui::ClickDlgItem(e.hDlg, IDOK);
                return;
            }
            // The wizard is recognised by a template id of 0. This check has to stand before the
            // fallback below, which would cancel the wizard and leave the mode unchanged.
            if (e.templateId == 0) {
                // The mode's wizard: on through its two pages (display,
                // fields), then Finish.
                win32ui::ClickDlgItem(e.hDlg, ID_WIZNEXT);
                win32ui::ClickDlgItem(e.hDlg, ID_WIZNEXT);
                win32ui::ClickDlgItem(e.hDlg, ID_WIZFINISH);
                return;
            }
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        fm = new CFrameMgr;
        ASSERT_TRUE(fm->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        // The handle is kept beside the pointer so that TearDown can ask whether the window still
        // exists without touching the object.
        fmHwnd = fm->m_hWnd;
        app->m_pMainWnd = fm;
        ASSERT_TRUE(fm->CreateMainFrames(1, 0));
        frame = fm->GetMainFrame(0);
        ASSERT_NE(frame, nullptr);
        frame->ShowWindow(SW_SHOW);
        frame->MoveWindow(0, 0, 1100, 700);
        // Messages left over from creating, showing and sizing the frame are handled before the
        // test sends its own.
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        // The test's popup responders capture its local variables by reference, and those are gone
        // by now, even when an assertion ended the test early.
        xtpkit::SetPopupBarResponder(nullptr);
        if (::IsWindow(fmHwnd)) {
            fm->SetClosing(TRUE);
            std::vector<HWND> frames;
            // All handles are collected before the first close, since closing a frame may change
            // the count and shift the indexes.
            for (int i = 0; i < fm->GetMainFrameCount(); ++i) frames.push_back(fm->GetMainFrame(i)->m_hWnd);
            for (HWND h : frames)
                if (::IsWindow(h)) ::SendMessage(h, WM_CLOSE, 0, 0);
        }
        win32ui::PumpPendingMessages();
        // Closing the frames may already have ended the manager's window, so it is checked again
        // after the messages are pumped.
        if (::IsWindow(fmHwnd)) ::DestroyWindow(fmHwnd);
        win32ui::PumpPendingMessages();
        dialogs.Restore();
        app->m_pMainWnd = nullptr;
        GetMenuConfig()->Clear();
        app.reset();
        // Later tests in the same program would otherwise start in the Simplified edition.
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    }
    // The active view is either the page itself or a CqvView that holds the page as its child. Any
    // other view, or none, gives null.
    CPageViewWnd* ActivePage() {
        CWnd* view = frame->GetActiveViewWnd();
        if (auto* page = dynamic_cast<CPageViewWnd*>(view)) return page;
        if (auto* qv = dynamic_cast<CqvView*>(view)) return dynamic_cast<CPageViewWnd*>(qv->GetChildWnd());
        return nullptr;
    }
    // Does nothing and returns an empty string unless SORVIK_PICTURES names a folder and there is
    // a window. The edition's tag keeps the two runs from overwriting each other:
    // "trade-pane-opened" becomes trade-pane-opened-tw.png or trade-pane-opened-cn.png.
    std::string Picture(CWnd* wnd, const std::string& name) {
        const char* folder = std::getenv("SORVIK_PICTURES");
        if (!folder || !*folder || !wnd) return std::string();
        std::filesystem::create_directories(folder);
        const std::string tag = GetParam() == sorvik::res::Edition::Traditional ? "tw" : "cn";
        const std::string path = std::string(folder) + "/" + name + "-" + tag + ".png";
        EXPECT_TRUE(win32ui::RenderWindowToPng(wnd->m_hWnd, path.c_str()));
        return path;
    }

    std::unique_ptr<ModeMenuApp> app;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> winBoxes;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs;
    CFrameMgr* fm = nullptr;
    HWND fmHwnd = nullptr;
    CMainFrame* frame = nullptr;
};

// A right click on a new page's pane opens the mode menu, which offers the
// trade pane; choosing it makes the area's pane a time-and-sales pane.
TEST_P(TradePaneModeMenu, TheAreasModeMenuOffersAndOpensIt) {
    frame->SendMessage(WM_COMMAND, kCmdNewPage, 0);
    win32ui::PumpPendingMessages();
    CPageViewWnd* page = ActivePage();
    ASSERT_NE(page, nullptr) << "a new page of the user's own";
    CPaneWnd* first = page->GetActivePane();
    ASSERT_NE(first, nullptr);
    CPaneFrame* area = first->GetPaneFrame();
    ASSERT_NE(area, nullptr);
    // A mode's menu command is the base id plus its mode number, here kMenuPaneModes + 5.
    const UINT item = kMenuPaneModes + kTradePaneMode;
    bool offered = false;
    std::string menuText;
    // Stands in for the user's pick: the value returned is the chosen command, and 0 chooses
    // nothing. What the assertions need is copied to locals while the popup exists.
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        CXTPControl* control = popup->FindControl(static_cast<int>(item));
        offered = control != nullptr;
        if (control) {
            // Only highlights the item for the picture; the choice itself is made by the return
            // value.
            popup->SetSelected(control->GetIndex());
            menuText = control->GetCaption().GetString();
        }
        popup->UpdateWindow();
        Picture(popup, "mode-menu-trade-pane");
        return offered ? static_cast<int>(item) : 0;
    });
    CRect place;
    // WM_CONTEXTMENU carries screen coordinates, which GetWindowRect supplies. A pane at (100,
    // 200) is clicked at (140, 240).
    first->GetWindowRect(&place);
    first->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(first->m_hWnd),
                       MAKELPARAM(place.left + 40, place.top + 40));
    win32ui::PumpPendingMessages();
    xtpkit::SetPopupBarResponder(nullptr);
    ASSERT_TRUE(offered) << "the mode menu offers the trade pane";
    // The expected name is loaded under the running edition, so one check serves both.
    EXPECT_EQ(menuText, CStrUtil::LoadResourceString(kStrModeNameFirst + kTradePaneMode).str());
    // The condition is never true, so messages are pumped for the whole time limit while the new
    // pane settles.
    win32ui::PumpMessagesUntil([] { return false; }, 200);
    CPaneRecord* record = area->GetActivePaneRecord();
    ASSERT_NE(record, nullptr);

    EXPECT_EQ(record->GetModeNo(), kTradePaneMode);
    // The record proves only the mode number; the cast proves that the window behind it has the
    // right class. The pane is asked of the area again, as the earlier pointer belongs to the time
    // before the change.
    auto* pane = dynamic_cast<RAZPaneWnd*>(area->GetActivePane());
    ASSERT_NE(pane, nullptr) << "the area shows the time-and-sales pane";
    EXPECT_TRUE(pane->IsWindowVisible());
    pane->Invalidate(FALSE);
    win32ui::PumpPendingMessages();
    area->UpdateWindow();
    Picture(area, "trade-pane-opened");

    // Its own right-click menu: title, grid count, ticker speed, the
    // grids/ticker switch, fonts and settings.
    std::set<int> items;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        // Held in a std::function because the lambda calls itself for submenus. A submenu adds the
        // ids of its entries but not its own, and a null control list ends the loop at once.
        std::function<void(CXTPControls*)> collect = [&](CXTPControls* controls) {
            for (int i = 0; controls && i < controls->GetCount(); ++i) {
                CXTPControl* control = controls->GetAt(i);
                if (auto* sub = dynamic_cast<CXTPControlPopup*>(control); sub && sub->GetCommandBar())
                    collect(sub->GetCommandBar()->GetControls());
                else if (control && control->GetID() > 0)
                    items.insert(control->GetID());
            }
        };
        collect(popup->GetControls());
        Picture(popup, "timesales-pane-menu");
        // Nothing is chosen; the menu is only read.
        return 0;
    });
    pane->GetWindowRect(&place);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd),
                      MAKELPARAM(place.left + 40, place.top + 40));
    win32ui::PumpPendingMessages();
    xtpkit::SetPopupBarResponder(nullptr);
    // Only missing ids fail the test; further items in the menu are accepted.
    for (int id : {7502, 9003, 9004, 9005, 9006, 9007, 9016, 9008, 9009, 9010, 9015, 6105, 6106, 6107, 6115})
        EXPECT_TRUE(items.count(id)) << "item " << id;

    // The settings sheet from that menu's item: Cancel keeps the pane.
    int sheets = 0;
    // Replaces the fixture's responder for this step, so that the sheet can be counted and
    // pictured before it is cancelled.
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        ++sheets;
        Picture(CWnd::FromHandle(e.hDlg), "timesales-sheet");
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    pane->SendMessage(WM_COMMAND, 6115, 0);
    win32ui::SetDialogResponder(nullptr);
    // Exactly one sheet is expected: 0 would mean that the command opened nothing.
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(area->GetActivePane(), pane);
}

INSTANTIATE_TEST_SUITE_P(Editions, TradePaneModeMenu,
                         ::testing::Values(sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified),
                         [](const auto& info) {
                             // The returned text becomes the last part of the test's name, so it
                             // has to be unique and free of spaces.
                             return info.param == sorvik::res::Edition::Traditional ? std::string("Traditional")
                                                                                    : std::string("Simplified");
                         });

} // namespace
