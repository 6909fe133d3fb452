// No value is cut to its tail: the program starts offscreen on the simulated
// market as sorvikhld does, logs the default user in, opens every page built
// into the program (the packed store's pages and templates of the edition)
// and then every pane mode on an area of a page of the user's own, each at
// the default font, and paints them with the window layer's text recorder on.
// Every text drawn into a bounded cell (DrawText's rectangle, ExtTextOut's
// clipping rectangle) must fit its cell: a right-aligned number too wide
// shows only its last digits, a shortened text shows "...", and either
// fails, listed with its page, pane, window, the room it had and the width
// it needed. The market's clock stands in the afternoon session, when the
// day's figures are widest.
//
// kAllowed names the windows whose painting clips on purpose, each with why;
// kStillCut those that are still to be mended.
// The edition follows the environment (LANG): ctest runs the program once in
// each edition.
#include "app/framemgr/framemgr.h"
#include "app/managers/qvcmgr.h"
#include "app/mainframe/mainframe.h"
#include "app/simmarket/simmarket.h"
#include "app/startup/sorvikapp.h"
#include "common/base/appwnd.h"
#include "common/menu/modehidden.h"
#include "kit/xtpcommandbars.h"
#include "market/exchangetime.h"
#include "pages/modes/modeclasstable.h"
#include "pages/records/panerecord.h"
#include "pages/view/paneframe.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneservices.h"
#include "pages/view/panewnd.h"
#include "pages/view/qvview.h"
#include "pages/view/unassignedpanewnd.h"
#include "qvcommon/qvcommon.h"
#include "qvrcfile/qvrcfile.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/afxdlgs.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "win32/print.h"
#include "win32/process.h"
#include "win32/wndtest.h"

#include "offscreen_program.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Windows whose painting clips texts on purpose, by run-time class name.
struct Allowed {
    const char* window;
    const char* why;
};
const Allowed kAllowed[] = {
    {"", ""},   // keeps the table from being empty
};
// Windows that still cut texts, each with what is to be mended; an entry
// whose window cuts nothing any more fails too, so that the table is kept to
// what is really still cut.
const Allowed kStillCut[] = {
    {"", ""},   // keeps the table from being empty
};

const char* FindIn(const Allowed* table, size_t n, const std::string& window) {
    for (size_t i = 0; i < n; ++i)
        if (*table[i].window && window == table[i].window) return table[i].why;
    return nullptr;
}
const char* AllowedWhy(const std::string& window) { return FindIn(kAllowed, std::size(kAllowed), window); }
const char* StillCutWhat(const std::string& window) { return FindIn(kStillCut, std::size(kStillCut), window); }

struct Outcome {
    std::vector<std::string> cut;        // texts that do not fit their cells
    std::vector<std::string> problems;   // pages or modes that could not be shown
    std::set<std::string> allowed;       // windows of kAllowed that clipped, for the log
    std::set<std::string> stillCut;      // windows of kStillCut that cut a text
    std::vector<std::string> stillCutLines;   // their texts, for the log
    int pages = 0;
    int modes = 0;
    int texts = 0;                       // bounded texts looked at
    bool loggedIn = false;
    bool done = false;
};
Outcome g_outcome;

const char* ClassOf(HWND h) {
    CWnd* w = CWnd::FromHandlePermanent(h);
    return w ? w->GetRuntimeClass()->m_lpszClassName : "?";
}

// The pane a window belongs to (itself or an ancestor), or null.
CPaneWnd* PaneOf(HWND h) {
    for (; h; h = ::GetParent(h))
        if (auto* pane = dynamic_cast<CPaneWnd*>(CWnd::FromHandlePermanent(h))) return pane;
    return nullptr;
}

std::string PaneName(CPaneWnd* pane) {
    if (!pane) return "no pane";
    std::string s = pane->GetRuntimeClass()->m_lpszClassName;
    if (CPaneRecord* record = pane->GetPaneRecord()) s += " mode " + std::to_string(record->GetModeNo());
    CString symbol;
    if (pane->GetSymbolID(symbol) && !symbol.IsEmpty()) s += std::string(" ") + symbol.GetString();
    return s;
}

std::string g_pictureFolder;

// Paints `h` and every window under it anew with the recorder on; each text
// drawn into a cell it does not fit is a failure of `where`.
void CheckTexts(HWND h, const std::string& where) {
    ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    std::vector<win32ui::DrawnText> drawn;
    win32ui::SetTextRecorder([&](const win32ui::DrawnText& d) { drawn.push_back(d); });
    std::string tag = where;
    for (char& c : tag)
        if (c == '\\' || c == '/' || c == ' ') c = '-';
    win32ui::RenderWindowToPng(h, (g_pictureFolder + "/" + tag + ".png").c_str());
    win32ui::SetTextRecorder({});
    std::set<std::string> seen;
    for (const win32ui::DrawnText& d : drawn) {
        if (!d.bounded || d.text.empty()) continue;
        const int room = d.cell.right - d.cell.left;
        if (room <= 0 || d.cell.bottom <= d.cell.top) continue;   // a cell with no room draws nothing
        ++g_outcome.texts;
        const bool tail = d.extent.left < d.cell.left || d.extent.right > d.cell.right;
        const bool dots = d.ellipsis || d.text.rfind("...", 0) == 0;
        if (!tail && !dots) continue;
        const std::string window = ClassOf(d.window);
        if (AllowedWhy(window)) {
            g_outcome.allowed.insert(window);
            continue;
        }
        char line[512];
        std::snprintf(line, sizeof line, "%s, %s, %s: \"%s\"%s in %d px, needs %d px", where.c_str(),
                      PaneName(PaneOf(d.window)).c_str(), window.c_str(), d.text.c_str(),
                      dots ? " (shortened)" : "", room, static_cast<int>(d.extent.right - d.extent.left));
        if (!seen.insert(line).second) continue;
        if (StillCutWhat(window)) {
            g_outcome.stillCut.insert(window);
            g_outcome.stillCutLines.push_back(line);
        } else {
            g_outcome.cut.push_back(line);
        }
    }
}

// The page shown in the frame's active view, or null.
CPageViewWnd* ActivePage(CMainFrame* frame) {
    CWnd* view = frame->GetActiveViewWnd();
    if (auto* page = dynamic_cast<CPageViewWnd*>(view)) return page;
    if (auto* qv = dynamic_cast<CqvView*>(view)) return dynamic_cast<CPageViewWnd*>(qv->GetChildWnd());
    return nullptr;
}

// Lets the quotes of what was opened come: the messages of a while, shorter
// for a page seen before at another size, whose quotes are in already.
void Settle(bool seenBefore = false) { win32ui::PumpMessagesUntil([] { return false; }, seenBefore ? 500 : 1500); }

// The main frame as the screen gave it (an empty size), or at `size`.
void SizeFrame(CMainFrame* frame, CSize size) {
    static CRect given;
    if (given.IsRectEmpty()) frame->GetWindowRect(&given);
    frame->ShowWindow(SW_RESTORE);
    const CRect r = size.cx > 0 ? CRect(CPoint(0, 0), size) : given;
    frame->MoveWindow(r.left, r.top, r.Width(), r.Height(), TRUE);
    frame->RecalcLayout();
    win32ui::PumpPendingMessages();
}

void CheckBuiltInPages(CMainFrame* frame, CSize size) {
    SizeFrame(frame, size);
    const std::string region = IsTraditionChinese() ? "TW" : "CN";
    for (const qvrc::Entry& e : qvrc::BuiltInEntries()) {
        if (e.title || (!e.region.empty() && e.region != region)) continue;
        const std::string& n = e.name;
        const bool page = n.size() > 4 && (n.ends_with(".qvp") || n.ends_with(".qvs"));
        if (!page) continue;
        const std::string url = "page://[SORVIK.RCFILE]\\" + n;
        frame->ExecuteUrl(url.c_str());
        static std::set<std::string> seen;
        Settle(!seen.insert(n).second);
        CPageViewWnd* view = ActivePage(frame);
        if (!view) {
            g_outcome.problems.push_back(n + ": no page view opens");
            continue;
        }
        ++g_outcome.pages;
        CheckTexts(view->m_hWnd, n + (size.cx > 0 ? " at " + std::to_string(size.cx) + " x " + std::to_string(size.cy) : ""));
    }
}

constexpr UINT kNewPageDialog = 201;
constexpr UINT kCmdNewPage = 6001;
bool g_acceptNewPage = false;
bool g_finishWizard = false;

void CheckModes(CMainFrame* frame) {
    g_acceptNewPage = true;
    frame->SendMessage(WM_COMMAND, kCmdNewPage, 0);
    g_acceptNewPage = false;
    win32ui::PumpPendingMessages();
    CPageViewWnd* page = ActivePage(frame);
    CPaneWnd* first = page ? page->GetActivePane() : nullptr;
    CPaneFrame* area = first ? first->GetPaneFrame() : nullptr;
    if (!area) {
        g_outcome.problems.push_back("no area on a new page of the user's own");
        return;
    }
    const HWND hArea = area->m_hWnd;
    for (int mode = 1; mode <= kMaxPaneMode; ++mode) {
        if (!area->PaneClassOf(mode) || IsModeHidden(mode)) continue;
        g_finishWizard = true;
        area->SendMessage(WM_COMMAND, kMenuPaneModes + static_cast<UINT>(mode), 0);
        g_finishWizard = false;
        win32ui::PumpPendingMessages();
        if (!::IsWindow(hArea)) {
            g_outcome.problems.push_back("mode " + std::to_string(mode) + ": the area went");
            return;
        }
        if (area->GetActivePaneRecord() && area->GetActivePaneRecord()->GetModeNo() != mode)
            area->SendMessage(WM_COMMAND, kCmdFrameSelectModeFirst - 1 + static_cast<UINT>(mode), 0);
        Settle();
        CPaneWnd* pane = area->GetActivePane();
        if (!pane || !pane->GetSafeHwnd() || pane->IsKindOf(RUNTIME_CLASS(CUnassignedPaneWnd))) {
            g_outcome.problems.push_back("mode " + std::to_string(mode) + ": the area shows no pane of the mode");
            continue;
        }
        ++g_outcome.modes;
        CheckTexts(hArea, "mode " + std::to_string(mode));
    }
}

void RunWalk() {
    CFrameMgr* mgr = GetFrameMgr();
    CMainFrame* frame = mgr ? mgr->GetMainFrame(0) : nullptr;
    if (!frame) {
        g_outcome.problems.push_back("no main frame after the login");
        return;
    }
    // As the screen gives the frame, and on the screens of a laptop and of
    // a small office monitor; the second edition, whose texts are as wide as
    // the first's, on the narrowest of them only.
    std::vector<CSize> sizes = {CSize(0, 0), CSize(1366, 768)};
    if (IsTraditionChinese()) sizes.push_back(CSize(1280, 1024));
    for (CSize size : sizes) CheckBuiltInPages(frame, size);
    CheckModes(frame);
}

class TextFitApp : public CSorvikApp {
public:
    BOOL InitInstance() override;
};
TextFitApp theApp;

BOOL TextFitApp::InitInstance() {
    const BOOL ok = CSorvikApp::InitInstance();
    if (ok)
        sorvik::test::WalkOnceLoggedIn([](bool loggedIn) {
            g_outcome.loggedIn = loggedIn;
            if (loggedIn) RunWalk();
            g_outcome.done = true;
        });
    return ok;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += "  " + l + "\n";
    return s;
}

TEST(TextFit, EveryBuiltInPageAndPaneModeShowsItsTextsWhole) {
    sorvik::test::TempHome home;
    sorvik::test::OffscreenProgram program(home);

    // Every modal window is answered with a cancel, but the new page's
    // dialog and the mode wizards, which are accepted as they open.
    win32ui::SetDialogResponder([](const win32ui::DialogEvent& e) {
        if (g_finishWizard) {
            win32ui::ClickDlgItem(e.hDlg, ID_WIZFINISH);
            return;
        }
        if (g_acceptNewPage && e.templateId == kNewPageDialog) {
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            return;
        }
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    win32ui::SetMessageBoxResponder([](const win32ui::MessageBoxEvent&) { return IDCANCEL; });
    qvSetMessageResponder([](const QvMessageBox&) { return IDCANCEL; });
    win32ui::SetFileDialogResponder([](win32ui::FileDialogEvent&) { return IDCANCEL; });
    win32::print::SetPrintDlgResponder([](PRINTDLG&) { return FALSE; });
    win32ui::SetPopupMenuResponder([](HMENU) -> UINT { return 0; });
    xtpkit::SetPopupBarResponder([](CXTPPopupBar*) { return 0; });
    win32::SetShellLauncher([](const std::vector<std::string>&) { return true; });

    const char* wanted = std::getenv("SORVIK_TEXTFIT_PICTURES");
    g_pictureFolder = wanted && *wanted ? wanted : (home.path() / "pictures").string();
    std::filesystem::create_directories(g_pictureFolder);

    // The market at 13:20 of the last weekday, whatever the hour of the run:
    // the day's figures are nearly whole, as wide as they grow.
    const int64_t now = market::WallClock().NowMs();
    int date = market::DateOfMs(now);
    while (market::Weekday(date) == 0 || market::Weekday(date) == 6) date = market::AddDays(date, -1);
    static market::WallClock afternoon(market::ExchangeMs(date, 13 * 3600 + 20 * 60) - now);
    VDSetClock(&afternoon);

    program.Run();

    ASSERT_TRUE(g_outcome.done) << "the program closed before the walk";
    ASSERT_TRUE(g_outcome.loggedIn) << "no login within 90 s";
    std::printf("%d pages, %d pane modes, %d texts in cells\n", g_outcome.pages, g_outcome.modes, g_outcome.texts);
    for (const std::string& w : g_outcome.allowed) std::printf("clips on purpose: %s (%s)\n", w.c_str(), AllowedWhy(w));
    std::printf("still to mend:\n%s", Join(g_outcome.stillCutLines).c_str());
    std::vector<std::string> whole;
    for (const Allowed& a : kStillCut)
        if (*a.window && !g_outcome.stillCut.count(a.window)) whole.push_back(std::string(a.window) + ": " + a.why);
    EXPECT_TRUE(whole.empty()) << "no cut text any more, to come out of the table:\n" << Join(whole);
    EXPECT_GE(g_outcome.pages, 24);
    EXPECT_GT(g_outcome.modes, 5);
    EXPECT_GT(g_outcome.texts, 500);
    EXPECT_TRUE(g_outcome.problems.empty()) << Join(g_outcome.problems);
    EXPECT_TRUE(g_outcome.cut.empty()) << g_outcome.cut.size() << " texts do not fit their cells:\n"
                                       << Join(g_outcome.cut);
}

} // namespace
