// The symbol box of the running terminal, as a user uses it: the program
// starts offscreen on the simulated market as sorvikhld does and logs the
// default user in; on a screen, 2330 is typed into the symbol box of the main
// tool bar and its 確定 button is clicked. The first picture of the main
// window that follows (one pass of the event loop, what the window system was
// given) must show every pane of the page drawn: its title, labels and
// figures, not a black area waiting for a layout or for its data. On 市場總覽
// the active pane takes the symbol; on 期貨選擇權 the symbol's page opens in
// place of the screen's page, whose tab takes the page's name, and going back
// brings the screen's page and its tab's name back.
#include "app/doc/qvdoc.h"
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "app/mainframe/mainstatusbar.h"
#include "app/mainframe/screentabs.h"
#include "app/managers/qvcmgr.h"
#include "app/simmarket/simmarket.h"
#include "app/startup/sorvikapp.h"
#include "common/base/appwnd.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/panewnd.h"
#include "pages/view/qvview.h"
#include "qvcommon/qvcommon.h"
#include "resources/ui.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include "offscreen_program.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class EntryApp : public CSorvikApp {
public:
    BOOL InitInstance() override;
};
EntryApp theApp;

std::string g_pictures;

struct Case {
    int screen;
    const char* name;
    bool opensPage;   // the symbol's page replaces the screen's page
};
const Case kCases[] = {
    {0, "market-overview", false},
    {2, "futures-options", true},
};

struct Result {
    std::string name;
    std::vector<std::string> failures;
};
std::vector<Result> g_results;
bool g_loggedIn = false;
bool g_done = false;

CPageViewWnd* ActivePage(CMainFrame* frame) {
    CWnd* view = frame->GetActiveViewWnd();
    if (auto* page = dynamic_cast<CPageViewWnd*>(view)) return page;
    if (auto* qv = dynamic_cast<CqvView*>(view)) return dynamic_cast<CPageViewWnd*>(qv->GetChildWnd());
    return nullptr;
}

BOOL CALLBACK CollectPanes(HWND h, LPARAM out) {
    if (::IsWindowVisible(h) && dynamic_cast<CPaneWnd*>(CWnd::FromHandlePermanent(h)))
        reinterpret_cast<std::vector<HWND>*>(out)->push_back(h);
    return TRUE;
}
std::vector<HWND> VisiblePanes(CMainFrame* frame) {
    std::vector<HWND> panes;
    if (CPageViewWnd* page = ActivePage(frame)) ::EnumChildWindows(page->m_hWnd, CollectPanes, reinterpret_cast<LPARAM>(&panes));
    return panes;
}

// What the window system shows of the main window now: the picture its
// window last handed over, without painting anything first.
QImage Shown(CMainFrame* frame) {
    CRect r;
    frame->GetWindowRect(&r);
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->isExposed() && w->geometry() == QRect(r.left, r.top, r.Width(), r.Height()))
            return QGuiApplication::primaryScreen()->grabWindow(w->winId()).toImage();
    return QImage();
}

// The share of a pane's pixels that are not (nearly) black: a pane drawn
// shows its title, grid lines, labels and figures on its black ground.
double LitShare(const QImage& image, HWND pane, HWND frame) {
    CRect r, f;
    ::GetWindowRect(pane, &r);
    ::GetWindowRect(frame, &f);
    r.OffsetRect(-f.left, -f.top);
    long total = 0, lit = 0;
    for (int y = std::max(0L, static_cast<long>(r.top)); y < std::min<long>(r.bottom, image.height()); y += 2)
        for (int x = std::max(0L, static_cast<long>(r.left)); x < std::min<long>(r.right, image.width()); x += 2) {
            ++total;
            const QRgb p = image.pixel(x, y);
            if (qRed(p) + qGreen(p) + qBlue(p) > 60) ++lit;
        }
    return total ? static_cast<double>(lit) / static_cast<double>(total) : 0.0;
}
constexpr double kDrawnShare = 0.03;   // a drawn pane lights 8-20 % of its pixels

// Every visible pane of the active page drawn in the picture; the panes
// that are not, for the report.
std::vector<std::string> BlackPanes(CMainFrame* frame, const QImage& image) {
    std::vector<std::string> black;
    const std::vector<HWND> panes = VisiblePanes(frame);
    if (panes.empty()) black.push_back("no pane shown");
    for (HWND h : panes) {
        CRect r;
        ::GetWindowRect(h, &r);
        const double share = LitShare(image, h, frame->m_hWnd);
        if (r.IsRectEmpty() || share < kDrawnShare)
            black.push_back(std::string(CWnd::FromHandlePermanent(h)->GetRuntimeClass()->m_lpszClassName) + " " +
                            std::to_string(r.Width()) + "x" + std::to_string(r.Height()) + " lit " +
                            std::to_string(share));
    }
    return black;
}

std::string TabCaption(CMainFrame* frame, int screen) {
    CScreenTabCtrl& tabs = frame->GetStatusBar()->GetScreenTabs();
    for (int i = 0; i < tabs.GetEntryCount(); ++i)
        if (tabs.GetEntry(i).screen == screen) return tabs.GetItem(i)->GetCaption().GetString();
    return std::string();
}
std::string DocTitle(CMainFrame* frame) {
    CqvDoc* doc = frame->GetActiveDoc();
    return doc ? std::string(doc->GetTitle().GetString()) : std::string();
}

void Save(const QImage& image, const std::string& tag) {
    if (!image.isNull()) image.save(QString::fromStdString(g_pictures + "/" + tag + ".png"));
}

void RunCase(CMainFrame* frame, const Case& c) {
    Result result{c.name, {}};
    auto fail = [&](const std::string& what) { result.failures.push_back(what); };
    frame->SendMessage(WM_COMMAND, 9450 + c.screen, 0);
    // The screen's page, drawn, with its quotes.
    win32ui::PumpMessagesUntil([&] { return frame->GetActiveScreen() == c.screen && ActivePage(frame) &&
                                            BlackPanes(frame, Shown(frame)).empty(); },
                               15000);
    win32ui::PumpMessagesUntil([] { return false; }, 500);
    CPageViewWnd* before = ActivePage(frame);
    const std::string ownTitle = DocTitle(frame);
    const std::vector<std::string> otherTabs = {TabCaption(frame, 0), TabCaption(frame, 1), TabCaption(frame, 2)};
    if (!before) fail("the screen shows no page");

    // 2330 typed into the box, then its 確定 button clicked.
    CXTPToolBar* bar = frame->GetToolBar(CMainFrame::kEasyBar);
    auto* box = bar ? dynamic_cast<CXTPControlComboBox*>(bar->GetControls()->FindControl(CMainFrame::kSymbolComboEnter))
                    : nullptr;
    CXTPControl* enter = bar ? bar->GetControls()->FindControl(CMainFrame::kSymbolEditEnter) : nullptr;
    CWnd* edit = box ? box->GetEditCtrl() : nullptr;
    if (!edit || !enter) {
        fail("no symbol box with its 確定 button on the main tool bar");
        g_results.push_back(result);
        return;
    }
    box->SetEditText("");
    edit->SetFocus();
    for (const char* key : {"2", "3", "3", "0"}) {
        win32ui::SimulateKey(edit->m_hWnd, static_cast<UINT>(key[0]), true, 0, key);
        win32ui::SimulateKey(edit->m_hWnd, static_cast<UINT>(key[0]), false);
        win32ui::PumpPendingMessages();
    }
    const CPoint p = enter->GetRect().CenterPoint();
    win32ui::SimulateMouse(bar->GetSafeHwnd(), WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    win32ui::SimulateMouse(bar->GetSafeHwnd(), WM_LBUTTONUP, p.x, p.y, 0);
    // One pass of the event loop: what the user sees next.
    win32ui::PumpPendingMessages();
    const QImage first = Shown(frame);
    Save(first, std::string("entry-") + c.name);
    if (first.isNull()) fail("no picture of the main window");
    for (const std::string& pane : BlackPanes(frame, first)) fail("black in the first picture: " + pane);

    const bool newPage = ActivePage(frame) != before;
    if (newPage != c.opensPage) fail(newPage ? "a page opened" : "no page opened");
    if (frame->GetActivePageSymbol().Find("2330") != 0)
        fail("the active pane shows " + std::string(frame->GetActivePageSymbol().GetString()) + ", not 2330");
    // The other screens' tabs keep their names; the screen's own tab names
    // its page.
    for (int screen = 0; screen <= 2; ++screen)
        if (screen != c.screen && TabCaption(frame, screen) != otherTabs[static_cast<size_t>(screen)])
            fail("the tab of screen " + std::to_string(screen) + " became " + TabCaption(frame, screen));
    if (TabCaption(frame, c.screen) != DocTitle(frame))
        fail("the screen's tab reads " + TabCaption(frame, c.screen) + ", its page " + DocTitle(frame));
    if (c.opensPage) {
        // Back: the screen's own page and its tab's name.
        frame->SendMessage(WM_COMMAND, 6201, 0);
        win32ui::PumpMessagesUntil([&] { return DocTitle(frame) == ownTitle; }, 10000);
        if (DocTitle(frame) != ownTitle || TabCaption(frame, c.screen) != ownTitle)
            fail("back shows " + DocTitle(frame) + " under the tab " + TabCaption(frame, c.screen) + ", not " + ownTitle);
    }
    g_results.push_back(result);
}

BOOL EntryApp::InitInstance() {
    const BOOL ok = CSorvikApp::InitInstance();
    if (ok)
        sorvik::test::WalkOnceLoggedIn([](bool loggedIn) {
            g_loggedIn = loggedIn;
            if (loggedIn)
                for (const Case& c : kCases) RunCase(GetFrameMgr()->GetMainFrame(0), c);
            g_done = true;
        });
    return ok;
}

TEST(SymbolEntry, TheFirstPictureAfterOKShowsThePanesDrawn) {
    sorvik::test::TempHome home;
    sorvik::test::OffscreenProgram program(home);
    // Questions (the helper program's installation, the logout) are declined.
    win32ui::SetMessageBoxResponder([](const win32ui::MessageBoxEvent&) { return IDCANCEL; });
    qvSetMessageResponder([](const QvMessageBox&) { return IDCANCEL; });
    win32ui::SetDialogResponder([](const win32ui::DialogEvent& e) { win32ui::ClickDlgItem(e.hDlg, IDCANCEL); });

    const char* wanted = std::getenv("SORVIK_REACH_PICTURES");
    g_pictures = wanted && *wanted ? wanted : (home.path() / "pictures").string();
    std::filesystem::create_directories(g_pictures);

    program.Run();

    ASSERT_TRUE(g_done) << "the program closed before the symbol was entered";
    ASSERT_TRUE(g_loggedIn) << "no login within 90 s";
    ASSERT_EQ(g_results.size(), std::size(kCases));
    for (const Result& r : g_results) {
        std::string all;
        for (const std::string& f : r.failures) all += "  " + f + "\n";
        EXPECT_TRUE(r.failures.empty()) << r.name << ":\n" << all;
    }
}

} // namespace
