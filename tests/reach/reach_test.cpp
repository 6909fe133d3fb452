// What a user can reach in the running terminal: the program starts offscreen
// on the simulated market as sorvikhld does, logs the default user in, and
// then every item of the main frame's menu bar and tool bars is sent as the
// user's click would send it. Each must be followed by something the user
// sees: a dialog, a message box, a file or print dialog, a pop-up menu, a new
// window, or a change of the frame's windows or of a bar item's state. What
// opened is closed again before the next item.
//
// Items whose window is not there yet are listed in kMissing, each with what it
// is to open; an item of that table that starts to work fails too, so that the
// table is kept to what is really missing. Items that end the session or the
// program are in kLeftAlone with the reason, and are checked for a handler only.
//
// No text a user sees keeps a placeholder ("%1", "%s", "%d", ...): the
// windows that come up (their captions, labels, list and combo items, every
// page of a settings sheet) and the messages. A new user's first start asks
// nothing: no dialog or message comes up before the walk.
//
// The edition follows the environment (LANG): ctest runs the program once in
// each edition.
#include "pages/view/qvview.h"
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "app/simmarket/simmarket.h"
#include "common/base/appwnd.h"
#include "app/managers/qvcmgr.h"
#include "app/startup/sorvikapp.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarscontrols.h"
#include "pages/modes/modeclasstable.h"
#include "common/menu/modehidden.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/paneservices.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/unassignedpanewnd.h"
#include "pages/modes/multichartmodedata.h"
#include "panes/multichart/multichartpanewnd.h"
#include "panes/bidask/bidaskpanewnd.h"
#include "panes/quotelist/quotegridwnd.h"
#include "panes/quotelist/quotepanewnd.h"
#include "panes/tick/pane/tickchildwnd.h"
#include "common/symbol/listgroupselector.h"
#include "common/controls/qvtoolbar.h"
#include "panes/tick/info/tickhtmlsink.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanerules.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "trade/orderentry/tradepage.h"
#include "web/qvhtmlctrl.h"
#include "panes/user/userpanesheet.h"
#include "panes/user/userpanewnd.h"
#include "win32/afxdlgs.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "win32/preview.h"
#include "win32/print.h"
#include "win32/process.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/tradecenter.h"
#include "win32/wndtest.h"

#include "keyboard.h"
#include "offscreen_program.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Commands a user has, whose window is still to be built: id and what it is
// to open.
struct Missing {
    int id;
    const char* opens;
};
const std::vector<Missing> kMissing = {
};

// Pane modes whose pane is still to be built: mode and what it is to show
// (mode 0, which is no mode, keeps the table from being empty: every mode
// that is to have a pane has one).
const Missing kMissingModes[] = {
    {0, ""},
};
// Pane modes that have a settings record but never a pane window, with why.
// The trade pane (mode 17) keeps its settings record only so that a page
// that names it still reads and saves whole: the program makes no pane of
// it, and no mode menu, tool bar box or page wizard offers it (the
// availability rule hides it from every user).
const Missing kModesWithoutPane[] = {
    {17, "交易 (trade pane): settings record only, no pane window; never offered"},
};
// Child kinds of the tick pane whose window is still to be built (kind 0,
// which is no kind, keeps the table from being empty: every kind is built).
const Missing kMissingKinds[] = {
    {0, ""},
};

// Commands that end what the walk stands on (the program, the session, the
// frame): their handler must exist; they are not sent.
struct LeftAlone {
    int id;
    const char* why;
};
const LeftAlone kLeftAlone[] = {
    {57665, "closes the program"},
    {1942, "closes the program (FrameMgrClose tests)"},
    {1941, "logs the session out, which the rest of the walk stands on"},
    {6447, "closes the frame in full-screen mode (ScreenModeTest.FullScreenModesHideTheBarsAndComeBackAsTheyWere)"},
    {6266, "puts the main windows away for the mini window (FrameMgrFrames.HotKeysSwitchMiniModeAndTheHiddenState)"},
    {6267, "hides every window of the program until its hot key (FrameMgrFrames.HotKeysSwitchMiniModeAndTheHiddenState)"},
    // The spreadsheet exports open the workbook they wrote in the desktop's
    // spreadsheet program, outside the terminal.
    {6427, "opens the quote sheet in the spreadsheet program (ExportOnMarket.EachCommandWritesItsWorkbook)"},
    {6428, "opens the index's daily bars in the spreadsheet program (ExportOnMarket.EachCommandWritesItsWorkbook)"},
    {6429, "opens the index's minute bars in the spreadsheet program (ExportOnMarket.EachCommandWritesItsWorkbook)"},
    {26047, "opens the sector sheet in the spreadsheet program (ExportOnMarket.EachCommandWritesItsWorkbook)"},
    // The grid count is enabled for any active pane and changes quote-list
    // and time-and-sales panes only; the start page's panes are tick panes.
    {9661, "sets a quote list's grids side by side (PaneSettingsCommandTest.GridCountIsCheckedAndSetForQuoteListsAndTimeAndSalesOnly)"},
    {9662, "sets a quote list's grids side by side (PaneSettingsCommandTest.GridCountIsCheckedAndSetForQuoteListsAndTimeAndSalesOnly)"},
    {9663, "sets a quote list's grids side by side (PaneSettingsCommandTest.GridCountIsCheckedAndSetForQuoteListsAndTimeAndSalesOnly)"},
    {9664, "sets a quote list's grids side by side (PaneSettingsCommandTest.GridCountIsCheckedAndSetForQuoteListsAndTimeAndSalesOnly)"},
    {9665, "sets a quote list's grids side by side (PaneSettingsCommandTest.GridCountIsCheckedAndSetForQuoteListsAndTimeAndSalesOnly)"},
};

// Commands that show something only after another has changed the state they
// return to (the default font size after a larger one): on their second try
// the other is sent first, as a user would.
struct SetUpFirst {
    int id;
    int first;
};
const SetUpFirst kSetUpFirst[] = {
    {6107, 6105},   // default font size, after a larger one
};
int SetUpCommand(int id) {
    for (const SetUpFirst& s : kSetUpFirst)
        if (s.id == id) return s.first;
    return 0;
}

struct Item {
    std::string path;
    int id = 0;
};

// The state the frame's command routing gives an item (as a menu shows it).
class StateUI : public CCmdUI {
public:
    void Enable(BOOL on) override { enabled = on != FALSE; }
    void SetCheck(int check) override { checked = check; }
    void SetRadio(BOOL on) override { checked = on ? 1 : 0; }
    void SetText(LPCSTR t) override { text = t ? t : ""; }
    bool enabled = true;
    int checked = 0;
    std::string text;
};
StateUI ItemState(CMainFrame* frame, int id) {
    StateUI ui;
    ui.m_nID = static_cast<UINT>(id);
    ui.DoUpdate(frame, TRUE);
    return ui;
}

// What came up while one command ran.
struct Seen {
    std::vector<std::string> what;
    void Add(const std::string& s) { what.push_back(s); }
};
Seen* g_seen = nullptr;

// What the desktop's browser was asked to open (the broker's web function
// pages): the address without its query, which holds the broker's ticket.
bool RecordDesktopLaunch(const std::vector<std::string>& argv) {
    const std::string address = argv.empty() ? std::string() : argv.back();
    if (g_seen) g_seen->Add("the desktop's browser opens " + address.substr(0, address.find('?')));
    return true;
}

class ReachApp : public CSorvikApp {
public:
    BOOL InitInstance() override;
};
ReachApp theApp;

const Missing* FindIn(const Missing* table, size_t n, int id) {
    for (size_t i = 0; i < n; ++i)
        if (table[i].id == id) return &table[i];
    return nullptr;
}

struct Outcome {
    std::vector<std::string> failures;      // items with no handler or no visible answer
    std::vector<std::string> answered;      // "path (id): what came up", for the log
    std::vector<std::string> greyed;        // items the frame does not offer now
    std::vector<std::string> nowWorking;    // entries of the missing tables that work now
    std::vector<std::string> modeFailures;  // pane modes that show no pane of theirs
    std::vector<std::string> kindFailures;  // tick child kinds that show no window of theirs
    std::vector<std::string> notOffered;    // modes this user may not choose, kinds not offered
    std::vector<std::string> placeholders;  // shown texts with a placeholder left in them
    std::vector<std::string> atStart;       // what came up at the first start, before the walk
    int modes = 0;
    int kinds = 0;
    int pages = 0;
    int walked = 0;
    bool loggedIn = false;
    bool done = false;
};
Outcome g_outcome;

// "%1", "%2", ... or a C format ("%s", "%d", "%5.2f") left in a text; a per
// cent sign after a number ("5%") or in an address ("%20") is not one.
bool HasPlaceholder(const std::string& text) {
    static const std::regex mark(R"(%(\d|[-+ #0]*\d*(\.\d+)?(l|ll|h)?[sdiuxXfc]))");
    return text.find("://") == std::string::npos && std::regex_search(text, mark);
}
// Where a shown text was seen, for the failures.
std::string g_where;
int g_textsChecked = 0;
void CheckShown(const std::string& text, const char* kind) {
    if (!text.empty()) ++g_textsChecked;
    if (HasPlaceholder(text)) g_outcome.placeholders.push_back(g_where + ": " + kind + " \"" + text + "\"");
}
BOOL CALLBACK CheckWindowTexts(HWND h, LPARAM) {
    if (!::IsWindowVisible(h)) return TRUE;
    char cls[32] = "";
    ::GetClassName(h, cls, sizeof cls);
    const std::string kind = cls;
    // What the user types is the user's own.
    if (kind == "Edit") return TRUE;
    char text[512] = "";
    ::GetWindowText(h, text, sizeof text);
    CheckShown(text, "text");
    if (kind == "ListBox") {
        const int n = static_cast<int>(::SendMessage(h, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n && i < 500; ++i) {
            const int length = static_cast<int>(::SendMessage(h, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
            if (length <= 0 || length > 4000) continue;
            std::string item(static_cast<size_t>(length) + 1, '\0');
            ::SendMessage(h, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
            CheckShown(item.c_str(), "list item");
        }
    } else if (kind == "ComboBox") {
        const int n = static_cast<int>(::SendMessage(h, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n && i < 500; ++i) {
            const int length = static_cast<int>(::SendMessage(h, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
            if (length <= 0 || length > 4000) continue;
            std::string item(static_cast<size_t>(length) + 1, '\0');
            ::SendMessage(h, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
            CheckShown(item.c_str(), "combo item");
        }
    }
    return TRUE;
}
// The texts of a window and its visible children.
void CheckTextsOf(HWND top) {
    CheckWindowTexts(top, 0);
    ::EnumChildWindows(top, CheckWindowTexts, 0);
}
// A dialog as it comes up; a settings sheet page by page.
void CheckDialogTexts(const win32ui::DialogEvent& e) {
    const std::string where = g_where;
    g_where += " / dialog " + std::to_string(e.templateId);
    if (auto* sheet = dynamic_cast<CPropertySheet*>(e.dialog)) {
        const int active = sheet->GetActiveIndex();
        for (int page = 0; page < sheet->GetPageCount(); ++page) {
            sheet->SetActivePage(page);
            win32ui::PumpPendingMessages();
            CheckTextsOf(e.hDlg);
        }
        sheet->SetActivePage(active);
    } else {
        CheckTextsOf(e.hDlg);
    }
    g_where = where;
}

void Walk(CXTPCommandBar* bar, const std::string& path, std::vector<Item>& items) {
    if (!bar) return;
    for (int i = 0; i < bar->GetControlCount(); ++i) {
        CXTPControl* c = bar->GetControl(i);
        if (!c || !c->IsVisible()) continue;
        const std::string here = path + "/" + std::string(c->GetCaption().GetString());
        if (auto* popup = dynamic_cast<CXTPControlPopup*>(c)) {
            if (CXTPCommandBar* sub = popup->GetCommandBar()) {
                Walk(sub, here, items);
                continue;
            }
        }
        // Fields on a bar (a symbol box, a list) are typed into, not clicked;
        // a label is read.
        if (dynamic_cast<CXTPControlEdit*>(c) || dynamic_cast<CXTPControlComboBox*>(c) ||
            dynamic_cast<CXTPControlLabel*>(c))
            continue;
        if (c->GetID() <= 0) continue;
        items.push_back({here, c->GetID()});
    }
}

// The visible windows of the process: handle, placement and the bars' item
// states, as one text to compare before and after a command.
std::set<HWND> g_noisy;
BOOL CALLBACK AddChild(HWND h, LPARAM lp) {
    auto* out = reinterpret_cast<std::string*>(lp);
    if (!::IsWindowVisible(h)) return TRUE;
    RECT r{};
    ::GetWindowRect(h, &r);
    char line[96];
    std::snprintf(line, sizeof line, " %p:%d,%d,%d,%d", static_cast<void*>(h), static_cast<int>(r.left),
                  static_cast<int>(r.top), static_cast<int>(r.right), static_cast<int>(r.bottom));
    *out += line;
    // The texts of the fields (a side, a price, a caption), except those that
    // change by themselves (clocks, quotes), found before the walk; and the
    // check state of the buttons (a side chosen by its radio button).
    if (!g_noisy.count(h)) {
        char text[128] = "";
        ::GetWindowText(h, text, sizeof text);
        *out += std::string("=") + text;
    }
    char cls[32] = "";
    if (::GetClassName(h, cls, sizeof cls) && std::string(cls) == "Button")
        *out += "#" + std::to_string(static_cast<long>(::SendMessage(h, BM_GETCHECK, 0, 0)));
    return TRUE;
}
BOOL CALLBACK AddTop(HWND h, LPARAM lp) {
    auto* out = reinterpret_cast<std::string*>(lp);
    if (!::IsWindowVisible(h)) return TRUE;
    AddChild(h, lp);
    char title[256] = "";
    ::GetWindowText(h, title, sizeof title);
    *out += std::string("[") + title + "]";
    ::EnumChildWindows(h, AddChild, lp);
    *out += "\n";
    return TRUE;
}
std::set<HWND> g_tops;
BOOL CALLBACK CollectTop(HWND h, LPARAM) {
    if (::IsWindowVisible(h)) g_tops.insert(h);
    return TRUE;
}
std::set<HWND> VisibleTops() {
    g_tops.clear();
    ::EnumWindows(CollectTop, 0);
    return g_tops;
}

std::map<HWND, std::string> g_texts;
BOOL CALLBACK CollectText(HWND h, LPARAM) {
    char text[128] = "";
    ::GetWindowText(h, text, sizeof text);
    g_texts[h] = text;
    ::EnumChildWindows(h, CollectText, 0);
    return TRUE;
}
// Windows whose text changes while nobody does anything.
void FindNoisyWindows() {
    for (int round = 0; round < 4; ++round) {
        g_texts.clear();
        ::EnumWindows(CollectText, 0);
        const std::map<HWND, std::string> before = g_texts;
        win32ui::PumpMessagesUntil([] { return false; }, 600);
        g_texts.clear();
        ::EnumWindows(CollectText, 0);
        for (const auto& [h, text] : g_texts) {
            auto it = before.find(h);
            if (it == before.end() || it->second != text) g_noisy.insert(h);
        }
    }
}

void BarStates(CXTPCommandBar* bar, std::string& out) {
    if (!bar) return;
    for (int i = 0; i < bar->GetControlCount(); ++i) {
        CXTPControl* c = bar->GetControl(i);
        if (!c) continue;
        out += c->GetChecked() ? 'x' : '.';
        out += c->GetEnabled() ? 'e' : '-';
        if (auto* popup = dynamic_cast<CXTPControlPopup*>(c)) BarStates(popup->GetCommandBar(), out);
    }
}

std::string Snapshot(CMainFrame* frame, const std::vector<Item>& items) {
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    std::string s;
    ::EnumWindows(AddTop, reinterpret_cast<LPARAM>(&s));
    // The window the keyboard goes to (a field to fill next).
    char focus[32];
    std::snprintf(focus, sizeof focus, " focus %p", static_cast<void*>(::GetFocus()));
    s += focus;
    BarStates(frame->GetCommandBars()->GetMenuBar(), s);
    for (int i = 0; i < CMainFrame::kToolBarCount; ++i) BarStates(frame->GetToolBar(i), s);
    // Checks, radio marks and texts of every item (a colour scheme, a toggle).
    for (const Item& item : items) {
        const StateUI ui = ItemState(frame, item.id);
        s += std::to_string(ui.checked) + (ui.enabled ? "e" : "-") + ui.text + ";";
    }
    return s;
}

const char* LeftAloneReason(int id) {
    for (const LeftAlone& l : kLeftAlone)
        if (l.id == id) return l.why;
    return nullptr;
}
const Missing* FindMissing(int id) {
    for (const Missing& m : kMissing)
        if (m.id == id) return &m;
    return nullptr;
}

// The page shown in the frame's active view, or null.
CPageViewWnd* ActivePage(CMainFrame* frame) {
    CWnd* view = frame->GetActiveViewWnd();
    if (auto* page = dynamic_cast<CPageViewWnd*>(view)) return page;
    if (auto* qv = dynamic_cast<CqvView*>(view)) return dynamic_cast<CPageViewWnd*>(qv->GetChildWnd());
    return nullptr;
}

// The module view (no page view) the frame's active document view hosts, or null.
CChildViewWnd* ActiveModuleView(CMainFrame* frame) {
    auto* qv = dynamic_cast<CqvView*>(frame->GetActiveViewWnd());
    CChildViewWnd* child = qv ? qv->GetChildWnd() : nullptr;
    return child && !dynamic_cast<CPageViewWnd*>(child) ? child : nullptr;
}

std::string g_pictureFolder;
constexpr const char* kTickSymbol = "2330.TW";
// Whether a picture shows more than a blank area: it holds at least three
// colours (a background, a frame edge and some text or lines).
bool HasSeveralColours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) {
            colours.insert(image.pixel(x, y));
            if (colours.size() >= 3) return true;
        }
    return false;
}

bool DrawsSomething(HWND h, const std::string& tag) {
    const std::string path = g_pictureFolder + "/" + tag + ".png";
    if (!win32ui::RenderWindowToPng(h, path.c_str())) return false;
    QImage image(QString::fromStdString(path));
    return !image.isNull() && HasSeveralColours(image);
}

// The first browser control under a window (the page a child shows is drawn
// by the browser, not into the window's own picture); null when none.
CQVHtmlCtrl* BrowserUnder(HWND h) {
    CQVHtmlCtrl* found = nullptr;
    EnumChildWindows(
        h,
        [](HWND child, LPARAM out) -> BOOL {
            auto* ctrl = dynamic_cast<CQVHtmlCtrl*>(CWnd::FromHandlePermanent(child));
            if (!ctrl) return TRUE;
            *reinterpret_cast<CQVHtmlCtrl**>(out) = ctrl;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// A child that shows a web page draws something once its page has come
// (within 15 s).
bool PageDrawsSomething(CQVHtmlCtrl* browser, const std::string& tag) {
    const std::string path = g_pictureFolder + "/" + tag + "-page.png";
    bool drawn = false;
    win32ui::PumpMessagesUntil(
        [&] {
            drawn = browser->SaveViewToImage(path.c_str()) && HasSeveralColours(QImage(QString::fromStdString(path)));
            return drawn;
        },
        15000);
    return drawn;
}

// A tick child that borrows the pane's browser view: the site's page of its
// kind for the pane's symbol (not the site's "no such page"), drawn.
bool SitePageDrawsSomething(CTickHtmlSinkBaseWnd* child, const std::string& tag) {
    CTickHtmlSink* sink = child->GetSink();
    CQVHtmlCtrl* ctrl = sink && sink->GetParent() == child ? sink->GetHtmlCtrl() : nullptr;
    if (!ctrl) return false;
    // The view is shared by the kinds: the wait is for this kind's own page,
    // not the one the kind before left complete.
    CString kind;
    kind.Format("kind=%d&", CTickHtmlSinkBaseWnd::HtmlKindOf(child->GetDlgCtrlID()));
    win32ui::PumpMessagesUntil(
        [&] { return ctrl->IsDocumentComplete() && ctrl->GetLocationURL().Find("/tick/tickpage.aspx?" + kind) >= 0; },
        10000);
    const CString location = ctrl->GetLocationURL();
    if (location.Find("/tick/tickpage.aspx?" + kind) < 0 || location.Find(CString("symbol=") + kTickSymbol) < 0 ||
        ctrl->GetHtmltagContent("title") == "查無資料")
        return false;
    return PageDrawsSomething(ctrl, tag);
}

// The address the user pane's settings sheet takes (then OK) while set.
const char* g_userPaneAddress = nullptr;

// The user pane opens on an empty page (about:blank): as a user gives it a
// page, its settings sheet takes an address of the site; the page it then
// shows is drawn.
bool UserPaneDrawsItsPage(CUserPaneWnd* pane, const std::string& tag) {
    CQVHtmlCtrl* ctrl = BrowserUnder(pane->m_hWnd);
    if (!ctrl) return false;
    const std::string page = std::string("/SORVIKWeb/f10/profile.aspx?symbol=") + kTickSymbol;
    const std::string address = "http://[SORVIK.HTMLSERVER]" + page;
    g_userPaneAddress = address.c_str();
    pane->SendMessage(WM_COMMAND, 6115, 0);
    g_userPaneAddress = nullptr;
    win32ui::PumpMessagesUntil(
        [&] { return ctrl->IsDocumentComplete() && ctrl->GetLocationURL().Find(page.c_str()) >= 0; }, 10000);
    return ctrl->GetLocationURL().Find(page.c_str()) >= 0 && PageDrawsSomething(ctrl, tag);
}

// The new-page dialog's OK (its first layout) while set.
bool g_acceptNewPage = false;
// The page wizard of a mode (the area's mode menu) finished as it opens while set.
bool g_finishWizard = false;
bool g_wizardShown = false;
constexpr UINT kNewPageDialog = 201;
constexpr UINT kCmdNewPage = 6001;

void MakeOwnPage(CMainFrame* frame) {
    g_acceptNewPage = true;
    frame->SendMessage(WM_COMMAND, kCmdNewPage, 0);
    g_acceptNewPage = false;
    win32ui::PumpPendingMessages();
}


// Every pane mode on an area of a page of the user's own, as the area's mode
// menu chooses it; then every child kind of a tick pane.
void WalkKinds(CTickPaneWnd* tick) {
    if (!tick->GetStockKey()) {
        g_outcome.kindFailures.push_back(std::string("the tick pane took no symbol from ") + kTickSymbol);
        return;
    }
    // Every kind with a window of its own in the pane's rotation list, as the
    // rotation page of the pane's settings puts them there.
    CUIntArray built;
    for (int kind = 1; kind <= tickpane::kKindCount; ++kind)
        if (CRuntimeClass* cls = tick->GetChildClass(kind); cls && cls != RUNTIME_CLASS(CTickPendingChildWnd))
            built.Add(static_cast<UINT>(kind));
    if (CTickModeData* data = tick->GetTickModeData(1)) data->SetSelectRotatePaneIDs(built);
    tick->UpdateTabCtrl();
    for (int kind = 1; kind <= tickpane::kKindCount; ++kind) {
        const Missing* missing = FindIn(kMissingKinds, std::size(kMissingKinds), kind);
        CRuntimeClass* cls = tick->GetChildClass(kind);
        const bool pending = !cls || cls == RUNTIME_CLASS(CTickPendingChildWnd);
        if (pending) {
            if (!missing) g_outcome.kindFailures.push_back("kind " + std::to_string(kind) + ": no window of its own");
            continue;
        }
        if (missing) g_outcome.nowWorking.push_back("tick kind " + std::to_string(kind) + " shows " + missing->opens);
        if (tick->FindAllowedKind(kind) < 0) {
            g_outcome.notOffered.push_back("tick kind " + std::to_string(kind) + " (not offered for this symbol)");
            continue;
        }
        ++g_outcome.kinds;
        tick->ShowKindAtSubModePosition(kind);
        win32ui::PumpMessagesUntil([] { return false; }, 100);
        CTickChildWnd* child = tick->GetChild(kind);
        if (!child || !child->GetSafeHwnd() || !child->IsWindowVisible() || !child->IsAvailable())
            g_outcome.kindFailures.push_back("kind " + std::to_string(kind) + ": not shown when chosen");
        else if (auto* web = dynamic_cast<CTickHtmlSinkBaseWnd*>(child)) {
            if (!SitePageDrawsSomething(web, "kind-" + std::to_string(kind)))
                g_outcome.kindFailures.push_back("kind " + std::to_string(kind) + ": its page draws nothing");
        } else if (CQVHtmlCtrl* browser = BrowserUnder(child->m_hWnd)) {
            if (!PageDrawsSomething(browser, "kind-" + std::to_string(kind)))
                g_outcome.kindFailures.push_back("kind " + std::to_string(kind) + ": its page draws nothing");
        } else if (!DrawsSomething(child->m_hWnd, "kind-" + std::to_string(kind)))
            g_outcome.kindFailures.push_back("kind " + std::to_string(kind) + ": draws nothing");
    }
}

// The bid/ask pane's right-click menu, owned by the main frame, offers its
// title switch enabled: the frame's routing reaches the pane.
bool BidAskMenuIsLive(CBidAskPaneWnd* pane) {
    bool found = false, live = false;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        if (CXTPControl* title = popup->FindControl(xtpControlError, CBidAskPaneWnd::kCmdToggleTitle, FALSE, TRUE)) {
            found = true;
            live = title->GetEnabled() != FALSE;
        }
        return 0;
    });
    CRect r;
    pane->GetWindowRect(&r);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
    xtpkit::SetPopupBarResponder([](CXTPPopupBar*) {
        if (g_seen) g_seen->Add("pop-up bar");
        return 0;
    });
    return found && live;
}

// The area the modes were walked on (null when there was none).
// A list chosen in the multi-chart's settings shows in the list selector of
// the main frame's bars.
bool ListReachesTheBars(CMainFrame* frame, CMultiChartPaneWnd* pane) {
    CMultiChartModeData* current = pane->GetMultiChartModeData();
    if (!current) return false;
    CMultiChartModeData edited;
    edited.Assign(*current);
    edited = *current;
    CListID group(LISTTYPE_GROUP, "TSE,TSE23");
    edited.SetListID(group);
    pane->ApplySettings(current, edited);
    win32ui::PumpPendingMessages();
    for (int i = 0; i < CMainFrame::kToolBarCount; ++i) {
        auto* bar = dynamic_cast<CQVToolBar*>(frame->GetToolBar(i));
        CSymbolListGroupSelector* selector = bar ? bar->GetGroupSelector() : nullptr;
        if (!selector) continue;
        CListID shown;
        selector->GetSelectedListID(shown);
        return shown == group;
    }
    return false;
}

CPaneFrame* WalkModes(CMainFrame* frame) {
    MakeOwnPage(frame);
    CPageViewWnd* page = ActivePage(frame);
    CPaneWnd* first = page ? page->GetActivePane() : nullptr;
    CPaneFrame* area = first ? first->GetPaneFrame() : nullptr;
    if (!area) {
        g_outcome.modeFailures.push_back("no area on a new page of the user's own");
        return nullptr;
    }
    const HWND hArea = area->m_hWnd;
    CTickPaneWnd* tick = nullptr;
    for (int mode = 1; mode <= kMaxPaneMode; ++mode) {
        const std::string tag = "mode " + std::to_string(mode);
        const Missing* missing = FindIn(kMissingModes, std::size(kMissingModes), mode);
        const Missing* paneless = FindIn(kModesWithoutPane, std::size(kModesWithoutPane), mode);
        CRuntimeClass* cls = area->PaneClassOf(mode);
        if (paneless) {
            // Nothing may offer a mode whose pane is never made.
            if (cls) g_outcome.modeFailures.push_back(tag + ": has a pane window, though it is to have none");
            if (!IsModeHidden(mode)) g_outcome.modeFailures.push_back(tag + ": offered to the user, though it has no pane");
            if (CPaneWnd* shown = area->GetActivePane()) {
                std::unique_ptr<CMenu> menu(shown->BuildModeMenu());
                for (int i = 0; menu && i < menu->GetMenuItemCount(); ++i)
                    if (menu->GetMenuItemID(i) == kMenuPaneModes + static_cast<UINT>(mode))
                        g_outcome.modeFailures.push_back(tag + ": listed in the area's mode menu, though it has no pane");
            }
            if (CModeClassTable::GetClass(mode) == nullptr)
                g_outcome.modeFailures.push_back(tag + ": lost its settings record");
            g_outcome.notOffered.push_back(tag + " (" + paneless->opens + ")");
            continue;
        }
        if (!cls) {
            if (!missing) g_outcome.modeFailures.push_back(tag + ": no pane of its own");
            continue;
        }
        if (missing) g_outcome.nowWorking.push_back(tag + " shows " + missing->opens);
        if (IsModeHidden(mode)) {
            g_outcome.notOffered.push_back(tag + " (hidden from this user)");
            continue;
        }
        ++g_outcome.modes;
        g_finishWizard = true;
        g_wizardShown = false;
        area->SendMessage(WM_COMMAND, kMenuPaneModes + static_cast<UINT>(mode), 0);
        g_finishWizard = false;
        win32ui::PumpPendingMessages();
        if (::IsWindow(hArea) && area->GetActivePaneRecord() && area->GetActivePaneRecord()->GetModeNo() != mode) {
            // The wizard's Finish did not take the settings as they open (a
            // mode that asks for a symbol first): the area's direct choice
            // of the mode, as the wizard's own Finish ends.
            g_outcome.notOffered.push_back(tag + std::string(g_wizardShown ? " (its wizard" : " (no wizard") +
                                           " did not finish on the settings it opens with; chosen directly)");
            area->SendMessage(WM_COMMAND, kCmdFrameSelectModeFirst - 1 + static_cast<UINT>(mode), 0);
        }
        win32ui::PumpMessagesUntil([] { return false; }, 150);
        if (!::IsWindow(hArea)) {
            g_outcome.modeFailures.push_back(tag + ": the area went");
            return nullptr;
        }
        CPaneWnd* pane = area->GetActivePane();
        if (!pane || !pane->GetSafeHwnd() || pane->IsKindOf(RUNTIME_CLASS(CUnassignedPaneWnd)) || !pane->IsKindOf(cls))
            g_outcome.modeFailures.push_back(tag + ": the area shows no pane of the mode");
        else if (auto* user = dynamic_cast<CUserPaneWnd*>(pane)) {
            if (!UserPaneDrawsItsPage(user, "mode-" + std::to_string(mode)))
                g_outcome.modeFailures.push_back(tag + ": the address typed into its settings shows no page");
        } else if (!DrawsSomething(pane->m_hWnd, "mode-" + std::to_string(mode)))
            g_outcome.modeFailures.push_back(tag + ": its pane draws nothing");
        else if (auto* multi = dynamic_cast<CMultiChartPaneWnd*>(pane); multi && !ListReachesTheBars(frame, multi))
            g_outcome.modeFailures.push_back(tag + ": the list chosen in its settings does not show in the bars");
        else if (auto* bidask = dynamic_cast<CBidAskPaneWnd*>(pane); bidask && !BidAskMenuIsLive(bidask))
            g_outcome.modeFailures.push_back(tag + ": its right-click menu offers no live title switch");
        else if (auto* t = dynamic_cast<CTickPaneWnd*>(pane); t && !tick) {
            // The kinds a symbol offers: a listed stock, as typed into the pane.
            t->SetSymbol(kTickSymbol, TRUE, TRUE);
            win32ui::PumpMessagesUntil([] { return false; }, 300);
            WalkKinds(t);
            tick = t;
        }
    }
    return area;
}

constexpr int kKLineChartMode = 10;
constexpr int kQueryScreen = 3;   // the account-query screen; the screens past the three standard ones start here

Seen g_startSeen;   // what the responders saw from the start to the walk

// The symbol the active page's active pane shows, empty when none.
std::string ActiveSymbol(CMainFrame* frame) {
    CPageViewWnd* page = ActivePage(frame);
    CPaneFrame* area = page ? page->GetActiveFrame() : nullptr;
    CPaneWnd* pane = area ? area->GetActivePaneWnd() : nullptr;
    CString id;
    return pane && pane->GetSymbolID(id) ? std::string(id.GetString()) : std::string();
}

BOOL CALLBACK FindQuotePane(HWND h, LPARAM lp) {
    auto* found = reinterpret_cast<CQuotePaneWnd**>(lp);
    if (auto* pane = dynamic_cast<CQuotePaneWnd*>(CWnd::FromHandlePermanent(h)); pane && ::IsWindowVisible(h)) {
        *found = pane;
        return FALSE;
    }
    return TRUE;
}

// A symbol opens as a user opens one: the code typed on the page and Enter
// show it on the page; a double click on a quote list's row (a cell that
// opens no order entry) opens the row's symbol on its first page.
void OpenSymbolsAsAUserDoes(CMainFrame* frame) {
    const int screen = frame->GetActiveScreen();
    if (CPageViewWnd* page = ActivePage(frame)) page->SetFocus();
    win32ui::PumpPendingMessages();
    if (!sorvik::test::TypeText("2330") || !sorvik::test::PressKey(VK_RETURN))
        g_outcome.failures.push_back("typing a code: no window has the keyboard");
    else if (!win32ui::PumpMessagesUntil([&] { return ActiveSymbol(frame) == "2330.TW"; }, 10000))
        g_outcome.failures.push_back("2330 and Enter typed on the page: the page shows \"" + ActiveSymbol(frame) + "\"");

    // The first common page: the Taiwan stock quote lists.
    frame->SendMessage(WM_COMMAND, CMainFrame::kCmdCommonPageFirst, 0);
    win32ui::PumpMessagesUntil([] { return false; }, 300);
    CQuotePaneWnd* list = nullptr;
    if (CPageViewWnd* page = ActivePage(frame)) ::EnumChildWindows(page->m_hWnd, FindQuotePane, reinterpret_cast<LPARAM>(&list));
    CQuoteGridWnd* grid = list && list->GetGridCount() > 0 ? list->GetGrid(0) : nullptr;
    // The second row's volume cell.
    int column = -1;
    for (int c = 0; grid && c < 64 && column < 0; ++c)
        if (grid->GetColumnField(c) == 52) column = c;
    RECT cell{};
    if (column < 0 || !grid->GetCellRect(1, column, &cell)) {
        std::string fields;
        for (int c = 0; grid && c < 16; ++c) fields += " " + std::to_string(grid->GetColumnField(c));
        g_outcome.failures.push_back("no quote list with a volume column on the quote screen (list " +
                                     std::to_string(list != nullptr) + ", grid " + std::to_string(grid != nullptr) +
                                     ", fields" + fields + ")");
    } else {
        CPageViewWnd* before = ActivePage(frame);
        const CPoint at = CRect(cell).CenterPoint();
        win32ui::SimulateMouse(grid->m_hWnd, WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
        win32ui::SimulateMouse(grid->m_hWnd, WM_LBUTTONUP, at.x, at.y);
        win32ui::PumpPendingMessages();
        // The first press selects the row.
        const std::string symbol = list->SymbolOfRow(list->GetCurRow()).GetString();
        win32ui::SimulateMouse(grid->m_hWnd, WM_LBUTTONDBLCLK, at.x, at.y, MK_LBUTTON);
        win32ui::SimulateMouse(grid->m_hWnd, WM_LBUTTONUP, at.x, at.y);
        if (!win32ui::PumpMessagesUntil(
                [&] { return !symbol.empty() && ActivePage(frame) != before && ActiveSymbol(frame) == symbol; }, 10000))
            g_outcome.failures.push_back("a double click on the quote list's row of " + symbol +
                                         ": the active page shows \"" + ActiveSymbol(frame) + "\"");
    }
    frame->ActivateScreen(screen, TRUE, FALSE);
    win32ui::PumpPendingMessages();
}

void RunWalk() {
    // A new user's first start, up to the settled main window: nothing asked.
    g_seen = nullptr;
    g_outcome.atStart = g_startSeen.what;
    g_where = "the main window at the first start";
    for (HWND h : VisibleTops()) CheckTextsOf(h);
    CFrameMgr* mgr = GetFrameMgr();
    CMainFrame* frame = mgr ? mgr->GetMainFrame(0) : nullptr;
    if (!frame) {
        g_outcome.failures.push_back("no main frame after the login");
        return;
    }
    // The main window takes the user's input: nothing holds it disabled, and
    // a window that came up by itself (the broker's notice) has not taken
    // the keyboard from it.
    if (!frame->IsWindowEnabled()) g_outcome.atStart.push_back("the main window is disabled");
    if (HWND active = ::GetActiveWindow(); active && active != frame->m_hWnd) {
        char title[256] = "";
        ::GetWindowText(active, title, sizeof title);
        g_outcome.atStart.push_back(std::string("the active window is \"") + title + "\", not the main window");
    }
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    FindNoisyWindows();
    OpenSymbolsAsAUserDoes(frame);
    // The simulated broker has an account-query service: once connected the
    // menu bar carries its pop-up, each item a report of the sales menu.
    CXTPMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
    auto* query = dynamic_cast<CXTPControlPopup*>(menuBar->FindControl(7006));
    if (!query || !query->GetCommandBar() || query->GetCommandBar()->GetControlCount() < 3 ||
        query->GetCommandBar()->GetControl(0)->GetID() != 6275)
        g_outcome.failures.push_back("menu: no account-query pop-up with the reports after the login");
    else {
        // Its picture, opened from the menu bar as a user opens it.
        frame->SendMessage(WM_COMMAND, 6225, 0);
        frame->RecalcLayout();
        win32ui::PumpPendingMessages();
        bool drawn = false;
        xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
            popup->UpdateWindow();
            drawn = DrawsSomething(popup->GetSafeHwnd(), "menu-7006");
            return 0;
        });
        const CPoint p = query->GetRect().CenterPoint();
        win32ui::SimulateMouse(menuBar->GetSafeHwnd(), WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
        win32ui::PumpPendingMessages();
        // The walk's own answer again: a pop-up bar an item opens is what
        // the user sees.
        xtpkit::SetPopupBarResponder([](CXTPPopupBar*) {
            if (g_seen) g_seen->Add("pop-up bar");
            return 0;
        });
        frame->SendMessage(WM_COMMAND, 6226, 0);
        if (!drawn) g_outcome.failures.push_back("menu: the account-query pop-up does not open");
    }
    std::vector<Item> items;
    Walk(menuBar, "menu", items);
    for (int i = 0; i < CMainFrame::kToolBarCount; ++i) {
        if (CXTPToolBar* bar = frame->GetToolBar(i)) Walk(bar, "bar" + std::to_string(i), items);
    }
    // Each command once, in the order a user meets them.
    std::set<int> seenIds;
    std::vector<Item> unique;
    for (const Item& item : items)
        if (seenIds.insert(item.id).second) unique.push_back(item);
    const HWND hFrame = frame->m_hWnd;
    auto name = [](const Item& item) { return item.path + " (" + std::to_string(item.id) + ")"; };
    // Sends one item; what a user saw, empty when nothing.
    auto send = [&](const Item& item) {
        const std::set<HWND> topsBefore = VisibleTops();
        CPageViewWnd* viewBefore = ActivePage(frame);
        CChildViewWnd* moduleBefore = ActiveModuleView(frame);
        const int screenBefore = frame->GetActiveScreen();
        const std::string before = Snapshot(frame, unique);
        Seen seen;
        g_seen = &seen;
        g_where = name(item);
        frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(item.id), 0);
        win32ui::PumpMessagesUntil([] { return false; }, 150);
        // A question to the broker (a web function) until its answer.
        win32ui::PumpMessagesUntil([] { return !DealMgr() || DealMgr()->GetTradeCenter()->GetWebFuncPending() == 0; },
                                   20000);
        const std::string after = ::IsWindow(hFrame) ? Snapshot(frame, unique) : std::string();
        g_seen = nullptr;
        // Windows that came up and stayed (floating and modeless windows).
        for (HWND h : VisibleTops())
            if (!topsBefore.count(h) && h != hFrame) {
                char title[256] = "";
                ::GetWindowText(h, title, sizeof title);
                seen.Add(std::string("window \"") + title + "\"");
                CheckTextsOf(h);
                ::SendMessage(h, WM_CLOSE, 0, 0);
            }
        if (seen.what.empty() && before != after) seen.Add("the frame changed");
        // An item that brought a screen past the standard ones up (a trade
        // menu's view on the trade page, an account report on the
        // account-query screen): the walk goes on from the screen it was on.
        if (::IsWindow(hFrame) && frame->GetActiveScreen() != screenBefore &&
            frame->GetActiveScreen() >= kQueryScreen && screenBefore < kQueryScreen)
            frame->ActivateScreen(screenBefore, TRUE, FALSE);
        // A command that brought another page up: the page must draw.
        if (::IsWindow(hFrame)) {
            CPageViewWnd* view = ActivePage(frame);
            if (view && view != viewBefore) {
                ++g_outcome.pages;
                if (!DrawsSomething(view->m_hWnd, "page-" + std::to_string(item.id)))
                    g_outcome.failures.push_back(name(item) + ": the page it opens draws nothing");
            }
        }
        // A command that brought a module view up (a module address of the
        // menu configuration): the view, or the page its browser shows, must draw.
        if (::IsWindow(hFrame)) {
            CChildViewWnd* module = ActiveModuleView(frame);
            if (module && module != moduleBefore) {
                const std::string tag = "module-" + std::to_string(item.id);
                CQVHtmlCtrl* browser = BrowserUnder(module->m_hWnd);
                const bool drawn = browser && (browser->GetStyle() & WS_VISIBLE) ? PageDrawsSomething(browser, tag)
                                                                                 : DrawsSomething(module->m_hWnd, tag);
                if (!drawn) g_outcome.failures.push_back(name(item) + ": the module view it opens draws nothing");
            }
        }
        // A print preview takes the page's place until its close button.
        if (::IsWindow(hFrame))
            if (auto* preview = dynamic_cast<CPreviewView*>(frame->GetActiveViewWnd()))
                preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
        win32ui::PumpPendingMessages();
        std::string all;
        for (const std::string& w : seen.what) all += (all.empty() ? "" : "; ") + w;
        return all;
    };
    std::vector<Item> silent, greyed;
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<Item> round = pass == 0 ? unique : silent;
        silent.clear();
        for (const Item& item : round) {
            if (!::IsWindow(hFrame)) {
                g_outcome.failures.push_back("the main frame went before " + item.path);
                return;
            }
            if (pass == 0) {
                // A page's own commands are offered on a page of the user's
                // own: one is made, as a user would, when the page shown is
                // a built-in one.
                if (!ItemState(frame, item.id).enabled) MakeOwnPage(frame);
                if (!ItemState(frame, item.id).enabled) {
                    greyed.push_back(item);
                    continue;
                }
                AFX_CMDHANDLERINFO info{};
                if (!frame->OnCmdMsg(static_cast<UINT>(item.id), CN_COMMAND, nullptr, &info)) {
                    g_outcome.failures.push_back(name(item) + ": offered, with no handler");
                    continue;
                }
                if (LeftAloneReason(item.id)) continue;
                ++g_outcome.walked;
            } else if (!ItemState(frame, item.id).enabled) {
                g_outcome.greyed.push_back(name(item) + " (after the others)");
                continue;
            } else if (const int first = SetUpCommand(item.id)) {
                frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(first), 0);
                win32ui::PumpMessagesUntil([] { return false; }, 150);
            }
            const std::string all = send(item);
            const Missing* missing = FindMissing(item.id);
            if (all.empty()) {
                // A radio item already chosen, a page already shown: tried
                // again once the other items have run.
                if (pass == 0) silent.push_back(item);
                else if (!missing) g_outcome.failures.push_back(name(item) + ": nothing a user can see follows");
                continue;
            }
            if (missing) g_outcome.nowWorking.push_back(name(item) + " opens " + missing->opens);
            g_outcome.answered.push_back(name(item) + ": " + all);
        }
    }
    // Items greyed on the pages walked so far (a chart's drawing tools, the
    // area's tool strip) are tried again with a K-line chart active on a page
    // of the user's own.
    CPaneFrame* area = WalkModes(frame);
    if (area && ::IsWindow(area->m_hWnd)) {
        area->SendMessage(WM_COMMAND, kCmdFrameSelectModeFirst - 1 + kKLineChartMode, 0);
        if (CPaneWnd* pane = area->GetActivePane()) pane->SetFocus();
        win32ui::PumpMessagesUntil([] { return false; }, 300);
    }
    // As above, an item already chosen (the select tool) is tried again after
    // the others.
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<Item> round = pass == 0 ? greyed : silent;
        silent.clear();
        for (const Item& item : round) {
            if (!::IsWindow(hFrame)) return;
            if (!ItemState(frame, item.id).enabled) {
                g_outcome.greyed.push_back(name(item));
                continue;
            }
            if (pass == 0) {
                AFX_CMDHANDLERINFO info{};
                if (!frame->OnCmdMsg(static_cast<UINT>(item.id), CN_COMMAND, nullptr, &info)) {
                    g_outcome.failures.push_back(name(item) + ": offered, with no handler");
                    continue;
                }
                if (LeftAloneReason(item.id)) continue;
                ++g_outcome.walked;
            } else if (const int first = SetUpCommand(item.id)) {
                frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(first), 0);
                win32ui::PumpMessagesUntil([] { return false; }, 150);
            }
            const std::string all = send(item);
            if (!all.empty()) g_outcome.answered.push_back(name(item) + " (on a K-line chart): " + all);
            else if (pass == 0) silent.push_back(item);
            else g_outcome.failures.push_back(name(item) + ": nothing a user can see follows (on a K-line chart)");
        }
    }
}

BOOL ReachApp::InitInstance() {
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

TEST(Reach, EveryMenuAndToolBarItemShowsSomething) {
    sorvik::test::TempHome home;
    sorvik::test::OffscreenProgram program(home);

    // Every modal window is answered with a cancel and noted.
    win32ui::SetDialogResponder([](const win32ui::DialogEvent& e) {
        CheckDialogTexts(e);
        if (g_finishWizard) {
            g_wizardShown = true;
            win32ui::ClickDlgItem(e.hDlg, ID_WIZFINISH);
            return;
        }
        if (auto* sheet = dynamic_cast<CUserPaneModeSheet*>(e.dialog); sheet && g_userPaneAddress) {
            sheet->GetLinkPage().GetAddressEdit().SetWindowText(g_userPaneAddress);
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            return;
        }
        if (g_acceptNewPage && e.templateId == kNewPageDialog) {
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            return;
        }
        if (g_seen) g_seen->Add("dialog \"" + e.caption + "\" (" + std::to_string(e.templateId) + ")");
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    win32ui::SetMessageBoxResponder([](const win32ui::MessageBoxEvent& e) {
        if (g_seen) g_seen->Add("message \"" + e.text + "\"");
        CheckShown(e.text, "message");
        CheckShown(e.caption, "message caption");
        return IDCANCEL;
    });
    qvSetMessageResponder([](const QvMessageBox& box) {
        if (g_seen) g_seen->Add("message \"" + box.text + "\"");
        CheckShown(box.text, "message");
        return IDCANCEL;
    });
    win32ui::SetFileDialogResponder([](win32ui::FileDialogEvent& e) {
        if (g_seen) g_seen->Add("file dialog \"" + e.title + "\"");
        return IDCANCEL;
    });
    win32::print::SetPrintDlgResponder([](PRINTDLG&) {
        if (g_seen) g_seen->Add("print dialog");
        return FALSE;
    });
    win32ui::SetPopupMenuResponder([](HMENU) -> UINT {
        if (g_seen) g_seen->Add("pop-up menu");
        return 0;
    });
    xtpkit::SetPopupBarResponder([](CXTPPopupBar*) {
        if (g_seen) g_seen->Add("pop-up bar");
        return 0;
    });

    win32::SetShellLauncher(RecordDesktopLaunch);

    const char* wanted = std::getenv("SORVIK_REACH_PICTURES");
    g_pictureFolder = wanted && *wanted ? wanted : (home.path() / "pictures").string();
    std::filesystem::create_directories(g_pictureFolder);

    g_where = "the first start";
    g_seen = &g_startSeen;
    program.Run();

    ASSERT_TRUE(g_outcome.done) << "the program closed before the walk";
    ASSERT_TRUE(g_outcome.loggedIn) << "no login within 90 s";
    std::printf("%d items sent\n%s", g_outcome.walked, Join(g_outcome.answered).c_str());
    if (!g_outcome.greyed.empty()) std::printf("greyed now:\n%s", Join(g_outcome.greyed).c_str());
    std::printf("%d pages drawn, %d pane modes, %d tick child kinds\n", g_outcome.pages, g_outcome.modes,
                g_outcome.kinds);
    if (!g_outcome.notOffered.empty()) std::printf("not offered:\n%s", Join(g_outcome.notOffered).c_str());
    EXPECT_GT(g_outcome.walked, 40);
    EXPECT_GT(g_outcome.modes, 5);
    EXPECT_GT(g_outcome.kinds, 3);
    EXPECT_TRUE(g_outcome.modeFailures.empty()) << Join(g_outcome.modeFailures);
    EXPECT_TRUE(g_outcome.kindFailures.empty()) << Join(g_outcome.kindFailures);
    EXPECT_TRUE(g_outcome.failures.empty()) << Join(g_outcome.failures);
    EXPECT_TRUE(g_outcome.atStart.empty()) << "a new user's first start asks:\n" << Join(g_outcome.atStart);
    std::printf("%d shown texts checked for placeholders\n", g_textsChecked);
    EXPECT_GT(g_textsChecked, 1000);
    EXPECT_TRUE(g_outcome.placeholders.empty()) << "placeholders left in shown texts:\n"
                                                << Join(g_outcome.placeholders);
    EXPECT_TRUE(g_outcome.nowWorking.empty()) << "built now, to come out of the missing table:\n"
                                              << Join(g_outcome.nowWorking);
}

} // namespace
