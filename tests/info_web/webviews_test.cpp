// The web page views in the running terminal: the program starts offscreen on
// the simulated market as sorvikhld does and logs the default user in; then a
// company profile and two web pages open in the main frame the way a menu
// item's address opens them.
#include "app/doc/qvdoc.h"
#include "pages/view/qvview.h"
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "app/simmarket/simmarket.h"
#include "common/base/appwnd.h"
#include "app/managers/qvcmgr.h"
#include "app/startup/sorvikapp.h"
#include "app/mainframe/timesectionbar.h"
#include "app/mainframe/noticebar.h"
#include "trade/sidepane/sidepanepages.h"
#include "trade/sidepane/tarveldockmanager.h"
#include "trade/sidepane/tarvelpane.h"
#include "info/f10profileview.h"
#include "info/htmlviewwnd.h"
#include "qvcommon/qvcommon.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "simweb/website.h"
#include "web/qvhtmlctrl.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "win32/process.h"
#include "win32/wndtest.h"
#include "win32/registry.h"
#include "win32/preview.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "qvsymbol/qvsymbol.h"
#include "qvsymbolui/qvsymbolui.h"
#include "zirevu/dbchecker.h"
#include "common/stock/stockmgr.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The checks fill this record while the program runs, and the test compares it once AfxWinMain has
// returned. Many defaults are values the expectations reject, such as noticeAgain = true or
// webNavigations = -1, so a check that was skipped shows up as a failure.
struct Outcome {
    // Set at the end of the timer's run even when no login came, so that done and loggedIn
    // together tell a program that ended early from one that could not log in.
    bool done = false;
    bool loggedIn = false;
    std::string profileClass, profileTitle, profileLocation, profileList, profileKey, profileDocUrl;
    std::string webClass, webTitle, newsTitle;
    bool webReused = false;
    // Filled only when the news page opened in the same view object as the page before it;
    // otherwise it stays -1.
    int webNavigations = -1;
    bool picture = false;
    bool periodShown = false;
    bool periodDocked = false;
    std::string periodCaption, periodAddress;
    bool noticeShown = false, noticeAgain = true;
    std::string noticeAddress, noticeTitle;
    // A symbol typed into the main frame's symbol entry over a web page.
    bool profileTakes = false, webTakesKnown = false, webTakesUnknown = true;
    std::string profileTypedSymbol;
    std::string addListChosen;   // the list the add dialog opened on (6123 over a profile)
    // Next and previous symbol (6205, 6204) sent to the main frame over a
    // profile: the symbol shown after each and whether the document's
    // address holds it.
    std::string stepList;
    std::vector<std::string> stepped;
    // One text per command, such as "6113 off"; a "-" in place of on or off means no handler
    // answered.
    std::vector<std::string> profileCommandStates;
    LRESULT profileColorsResult = -1, profileRefreshResult = -1;
    bool profileKeptAfterRefresh = false;
    // Runs parallel to stepped: entry i says whether the document's address held the symbol of
    // step i together with a list.
    std::vector<bool> steppedInAddress;
    // The session's notification 0x46E over a profile: result and whether
    // the page was loaded again, per record of the table.
    std::vector<std::string> loginResults;
    // The page's own navigation reported to the profile (NavigateDocument).
    bool navigatedTaken = false, blankTaken = true;
    std::string navigatedDocUrl, navigatedTitle, navigatedExpected;
    std::string openedUrl;   // a page's OpenUrl with the symbol placeholder
    // The quote strip's height at the default font, after 字型放大 (6105)
    // twice, and after 預設字型大小 (6107).
    int stripHeights[3] = {};
    // The page host operations of the profile view.
    int menusForUnknown = -1;
    std::vector<std::string> symbolMenu;
    std::string groups, groupsTwice, groupsExpected;
    std::vector<std::string> displayNames;
    std::string searchWhileOpen;
    bool baseStyleBeforeMode = false, profileStyleAlways = false, baseStyleInMode = false;
    int styleResults[3] = {};
    // One answer per path, in the order the paths are tried.
    std::vector<int> registry;
    bool profileAvailable = false, indexAvailable = true, otherCodeTaken = true;
    std::vector<std::string> quickCodeMessages;
    std::string hongKongModule;
    std::vector<std::string> pageValues;
    int printPainted = 0;
    bool printTopLeftWhite = false;
    // The page's own quote calls on the web page view.
    std::string pageQuotes, pageQuotesExpected, pageTicks;
    bool pageQuotesReleased = false;
    // The holdings call reached the active trading service's login.
    bool holdingsAnswered = false;
    // The page's side menu in the frame's side pane, and a menu item run.
    bool menuShown = false, menuItemRan = false;
    bool pageGoesWithPane = false, paneKeepsKeys = false;
    std::vector<std::string> secondContents;   // the side pane's item code after each second content
} g_outcome;

// The test sets it before the program starts, and the checks write their PNG files there.
std::string g_pictureFolder;

// Gives null when there is no active view or it is of another class, since dynamic_cast passes a
// null pointer through. Callers have to test the result.
CqvView* ActiveView(CMainFrame* frame)
{
    return dynamic_cast<CqvView*>(frame->GetActiveViewWnd());
}

// Without a document the title is empty, so the waits that compare titles simply stay false until
// a page has opened.
CString ActiveTitle(CMainFrame* frame)
{
    CqvDoc* doc = frame->GetActiveDoc();
    return doc ? doc->GetTitle() : CString();
}

// The broker's notice after the trade login: the notice window shows its
// page; ticked and closed, the same notice does not show again.
void CheckNotice(CMainFrame* frame)
{
    CNoticeBar* notice = frame->GetNoticeWindow();
    if (!notice)
        return;
    // The wait may also end by its time limit, so the state is asked again afterwards instead of
    // being taken for granted.
    win32ui::PumpMessagesUntil([&] { return notice->IsShown(); }, 30000);
    g_outcome.noticeShown = notice->IsShown();
    if (!g_outcome.noticeShown)
        return;
    g_outcome.noticeAddress = notice->GetShownAddress().GetString();
    // Both conditions are needed: the title is read next, and a complete document may not have
    // reported its name yet.
    win32ui::PumpMessagesUntil([&] { return notice->GetHtmlCtrl()->IsDocumentComplete() &&
                                            !notice->GetHtmlCtrl()->GetLocationName().IsEmpty(); }, 30000);
    g_outcome.noticeTitle = notice->GetHtmlCtrl()->GetLocationName().GetString();
    // The condition is never true, so this handles messages for the full second and gives the page
    // time to paint before the pictures are taken.
    win32ui::PumpMessagesUntil([] { return false; }, 1000);
    win32ui::RenderWindowToPng(notice->GetDockFrame()->m_hWnd,
                               (std::filesystem::path(g_pictureFolder) / "notice.png").string().c_str());
    notice->GetHtmlCtrl()->SaveViewToImage((std::filesystem::path(g_pictureFolder) / "notice-page.png").string().c_str());
    // The tick has to be in place before the close message, because the pair of them is what
    // should keep this notice away.
    notice->GetCheckBox().SetCheck(BST_CHECKED);
    notice->GetDockFrame()->SendMessage(WM_CLOSE);
    // The start step runs once more to give the notice a second chance to show. SendMessage
    // returns after the handler has finished, so IsShown can be asked at once.
    frame->SendMessage(CMainFrame::kMsgStartStep, 0, 0);
    g_outcome.noticeAgain = notice->IsShown();
}

// The profile's commands as the main frame's menus and bars ask for their
// state: its own handlers answer before the frame's.
void CheckProfileCommands(CMainFrame* frame, CF10ProfileView* profile)
{
    // Stands for a menu item during the frame's update routing. The override only records the
    // answer and does not call the base, as no menu or control is attached to it.
    struct Probe : CCmdUI {
        bool enabled = false;
        bool seen = false;
        void Enable(BOOL on) override
        {
            enabled = on != FALSE;
            // Kept apart from enabled, so that a command switched off differs from one that nobody
            // handled.
            seen = true;
        }
    };
    // A new probe per command, so no answer is carried over from the command before.
    for (UINT id : {6113u, 6117u, 6118u, 6204u, 6205u, 6107u}) {
        Probe probe;
        probe.m_nID = id;
        // This is the route the frame's menus use for their state. It runs synchronously, so the
        // probe holds the answer when the call returns.
        frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        g_outcome.profileCommandStates.push_back(std::to_string(id) + (probe.seen ? (probe.enabled ? " on" : " off") : " -"));
    }
    // The colour scheme's change and the refresh key (F5) answer 0; after the
    // refresh the profile keeps its symbol's quote.
    g_outcome.profileColorsResult = profile->SendMessage(CHtmlViewWnd::kMsgColors, 0, 0);
    g_outcome.profileRefreshResult = profile->SendMessage(CHtmlViewWnd::kMsgRefresh, 0, 0);
    // The key is tested for null before its id is compared with the current symbol; a refresh that
    // dropped the quote gives false rather than a crash.
    g_outcome.profileKeptAfterRefresh = profile->GetKey() && profile->GetKey()->GetID() == profile->GetCurrentSymbol();
}

// The page host operations as a page of the profile calls them: the symbol
// menu, the user's groups, display names, the search behind the one-dialog
// gate, the style text, the registry check; then the profile's availability
// and the quick code 999.
void CheckPageHost(CMainFrame* frame, CF10ProfileView* profile)
{
    std::vector<std::vector<std::string>> menus;
    // Answers each popup in place of a user and notes its captions. It refers to the local menus
    // vector, so it must be taken out again before this function returns.
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        std::vector<std::string> texts;
        for (int i = 0; i < popup->GetControlCount(); ++i)
            texts.push_back(popup->GetControl(i)->GetCaption().GetString());
        menus.push_back(texts);
        win32ui::RenderWindowToPng(popup->GetSafeHwnd(),
                                   (std::filesystem::path(g_pictureFolder) / "page-symbolmenu.png").string().c_str());
        return 0;
    });
    CString unknown = "NOSUCH.TW", empty, known = "2330.TW";
    profile->ShowSymbolMenu(unknown);
    profile->ShowSymbolMenu(empty);
    // Counted before the known symbol is tried: 0 means that neither the unknown nor the empty
    // symbol brought up a popup.
    g_outcome.menusForUnknown = static_cast<int>(menus.size());
    profile->ShowSymbolMenu(known);
    // With no menu, or more than one, symbolMenu stays empty and the search for the expected item
    // fails.
    if (menus.size() == 1)
        g_outcome.symbolMenu = menus[0];
    xtpkit::SetPopupBarResponder(nullptr);

    CQVSymbolListMgr* lists = g_pStockMgr->GetSymbolListMgr();
    lists->AddSymbolList("PH1", LISTTYPE_USER, "電子", "2330.TW,2317.TW", 0);
    lists->AddSymbolList("PH2", LISTTYPE_USER, "金融", "2882.TW", 0);
    const int count = lists->GetQVSymbolListCount(LISTTYPE_USER);
    // The expected text is built from the store, because the user may have further lists besides
    // these two. Items are "name:ids" joined by ";", for instance 電子:2330.TW,2317.TW;金融:2882.TW.
    for (int i = 0; i < count; ++i) {
        QVSymbolListInfo info{};
        CString ids;
        if (lists->GetQVSymbolListInfo(i, &info, LISTTYPE_USER) && lists->GetSymbolList(info.id, ids, LISTTYPE_USER))
            g_outcome.groupsExpected += std::string(info.name) + ":" + ids.GetString() + (i + 1 < count ? ";" : "");
    }
    CString unused, groups;
    profile->GetSymbolGroups(unused, groups);
    g_outcome.groups = groups.GetString();
    // The same string goes in again without being cleared; the two texts are expected back to
    // back, with no ";" between them.
    profile->GetSymbolGroups(unused, groups);
    g_outcome.groupsTwice = groups.GetString();
    // The four ids give displayNames[0] to [3] in this order. The preset "before" shows where the
    // call left the output untouched.
    for (const char* id : {"2330.TW", "NOSUCH.TW", "2330", ""}) {
        CString symbol = id, display = "before";
        profile->GetSymbolDisplayName(symbol, display);
        g_outcome.displayNames.push_back(display.GetString());
    }
    {
        // The inner block keeps the checker alive during QuerySymbol and destroys it before the
        // checks that follow.
        CSingleDBChecker open;
        open.Check(frame);
        CString query = "2330", a2, a3, out = "kept";
        profile->QuerySymbol(query, a2, a3, out);
        g_outcome.searchWhileOpen = out.GetString();
    }

    // Shared values 0-2 and named values are kept apart by their kind.
    CString first = "a", second = "b", third = "c", named = "1", value = "n1", read;
    profile->SetSharedValues(first, second, third);
    profile->GetSharedValue(1, read);
    g_outcome.pageValues.push_back(read.GetString());
    // Nothing has been stored under this name yet, and read still holds b from the call before, so
    // an empty result shows that the call clears its output.
    profile->GetNamedValue(named, read);
    g_outcome.pageValues.push_back(read.GetString());
    profile->SetNamedValue(named, value);
    profile->GetNamedValue(named, read);
    g_outcome.pageValues.push_back(read.GetString());
    profile->GetSharedValue(1, read);
    g_outcome.pageValues.push_back(read.GetString());
    // Index 5 lies outside the three shared values and has to give an empty text, again over an
    // output that held b.
    profile->GetSharedValue(5, read);
    g_outcome.pageValues.push_back(read.GetString());

    CString css = "CSSTYPE", parameter, a3, out = "caller";
    // The class name in the call bypasses the override, so the web page view's own answer is
    // tested on the profile object. This must happen before SetStyleMode below, since the mode
    // changes that answer.
    profile->CHtmlViewWnd::GetEnvValue(css, parameter, a3, out);
    g_outcome.baseStyleBeforeMode = out == "caller";
    out = "caller";
    // The same question through the profile's own version, still before style mode is on: it must
    // already return the style text. The text is also required to be non-empty, as two empty texts
    // would compare equal.
    profile->GetEnvValue(css, parameter, a3, out);
    g_outcome.profileStyleAlways = !out.IsEmpty() && out == profile->GetStyleText();
    CString one = "1", zero = "0", two = "2";
    g_outcome.styleResults[0] = profile->SetStyleMode(one, one);
    g_outcome.styleResults[1] = profile->SetStyleMode(zero, two) * (profile->IsStyleMode() ? -1 : 1);
    g_outcome.styleResults[2] = profile->SetStyleMode(zero, one) * (profile->IsStyleMode() ? 1 : -1);
    out = "caller";
    // Asked again with the mode switched on; the answer that left "caller" in place earlier must
    // now be the style text.
    profile->CHtmlViewWnd::GetEnvValue(css, parameter, a3, out);
    g_outcome.baseStyleInMode = out == profile->GetStyleText();

    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Velmora\\PageHostTest", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                       nullptr) == ERROR_SUCCESS) {
        const char value[] = "1";
        // A REG_SZ value is stored with its closing zero, which sizeof counts here: two bytes for
        // "1".
        RegSetValueEx(key, "Installed", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
        RegCloseKey(key);
    }
    // The last part of a path is the value name and the first the root key. Only the first path
    // names a value created above; the others lack the value, the value name, the subkey, the
    // right root, any root, or everything.
    for (const char* path : {"HKEY_CURRENT_USER\\Software\\Velmora\\PageHostTest\\Installed",
                             "HKEY_CURRENT_USER\\Software\\Velmora\\PageHostTest\\Missing",
                             "HKEY_CURRENT_USER\\Software\\Velmora\\PageHostTest\\",
                             "HKEY_CURRENT_USER\\Installed",
                             "HKEY_CLASSES_ROOT\\Software\\Velmora\\PageHostTest\\Installed",
                             "\\Software\\Velmora\\PageHostTest\\Installed", ""}) {
        CString text = path;
        // Preset to 7, which is neither possible answer, so a 0 in the result shows that the call
        // wrote it.
        int exists = 7;
        profile->RegistryValueExists(text, &exists);
        g_outcome.registry.push_back(exists);
    }

    // Printed all pages: the strip and the page, scaled and placed on the sheet.
    {
        CClientDC screen(profile);
        CDC dc;
        CBitmap sheet;
        dc.CreateCompatibleDC(&screen);
        // Made from the screen's DC on purpose: a new memory DC holds a one-pixel monochrome
        // bitmap, and a bitmap compatible with it would be monochrome too.
        sheet.CreateCompatibleBitmap(&screen, 2480, 3508);
        CBitmap* old = dc.SelectObject(&sheet);
        // The contents of a new bitmap are not defined. The white ground is what the count of
        // painted points and the test of the corner are measured against.
        dc.FillSolidRect(0, 0, 2480, 3508, RGB(255, 255, 255));
        CPrintInfo info;
        info.SetMaxPage(1);
        info.m_nCurPage = 1;
        profile->PrintContent(&dc, 1, 0, &info);
        int painted = 0;
        // Looks at every 16th point in both directions, 155 by 220 or 34100 points, instead of
        // some 8.7 million slow GetPixel calls.
        for (int y = 0; y < 3508; y += 16)
            for (int x = 0; x < 2480; x += 16)
                painted += dc.GetPixel(x, y) != RGB(255, 255, 255) ? 1 : 0;
        g_outcome.printPainted = painted;
        g_outcome.printTopLeftWhite = dc.GetPixel(2, 2) == RGB(255, 255, 255);
        // The sheet has to leave the DC before it is saved and destroyed, as GDI does not delete a
        // bitmap that is still selected.
        dc.SelectObject(old);
        win32ui::SaveBitmapToPng(static_cast<HBITMAP>(sheet.GetSafeHandle()),
                                 (std::filesystem::path(g_pictureFolder) / "profileview-print.png").string().c_str());
    }
    g_outcome.profileAvailable = profile->IsProfileAvailable();
    g_outcome.otherCodeTaken = profile->OnSymbolEntry("*998", FALSE) != FALSE;
    // Collects the texts shown for the quick code 999, of which exactly one is expected. It is
    // installed after *998 was tried, so the list belongs to 999 alone.
    qvSetMessageResponder([](const QvMessageBox& box) {
        g_outcome.quickCodeMessages.push_back(box.text);
        return IDOK;
    });
    profile->OnSymbolEntry("*999", FALSE);
    // Puts back the silent cancel answer that the test installed, so later message boxes do not
    // end up in the list.
    qvSetMessageResponder([](const QvMessageBox&) { return IDCANCEL; });
}

// The profile of an index and of a Hong Kong symbol: the index offers none;
// the quick code 999 over the Hong Kong one opens its module with the
// address's list.
// The active view's profile view once the active document's address holds
// the text (null when none comes in time).
CF10ProfileView* ProfileShowing(CMainFrame* frame, const char* text)
{
    // View and document are fetched anew at each call, because either may change while messages
    // are being handled.
    auto showing = [&]() -> CF10ProfileView* {
        CqvView* view = ActiveView(frame);
        CqvDoc* doc = frame->GetActiveDoc();
        // The address is tested as well as the class, since a profile opened earlier may still be
        // the active view and would otherwise be returned at once.
        if (!view || !doc || doc->GetUrlText().Find(text) < 0)
            return nullptr;
        return dynamic_cast<CF10ProfileView*>(view->GetChildWnd());
    };
    win32ui::PumpMessagesUntil([&] { return showing() != nullptr; }, 5000);
    // Asked once more after the wait, so the caller gets the view of this moment, or null if the
    // time ran out.
    return showing();
}

void CheckProfileKinds(CMainFrame* frame, const std::string& host)
{
    frame->ExecuteUrl(("http-F10://" + host + "/SORVIKWeb/f10/profile.aspx?@symbolid=TSE.TW|AL000134.TW&@funcid=0001").c_str());
    ProfileShowing(frame, "TSE.TW");
    CqvView* view = ActiveView(frame);
    auto* index = view ? dynamic_cast<CF10ProfileView*>(view->GetChildWnd()) : nullptr;
    // A missing view or a profile without a key counts as available, which the test rejects. Only
    // a real profile that answers no can give the expected false.
    g_outcome.indexAvailable = !index || !index->GetKey() || index->IsProfileAvailable();
    frame->ExecuteUrl(("http-F10://" + host + "/SORVIKWeb/f10/profile.aspx?@symbolid=0005.HK|2,HK&@funcid=0001").c_str());
    CF10ProfileView* hk = ProfileShowing(frame, "0005.HK");
    if (!hk)
        return;
    hk->OnSymbolEntry("*999", FALSE);
    win32ui::PumpMessagesUntil([&] {
        CqvDoc* doc = frame->GetActiveDoc();
        return doc && doc->GetUrlText().Find("module://") == 0;
    }, 5000);
    // Read even when the wait ran out, so that a failure message shows the address that was there
    // instead.
    if (CqvDoc* doc = frame->GetActiveDoc())
        g_outcome.hongKongModule = doc->GetUrlText().GetString();
}

// The next and previous symbol commands of the main frame's menu step a
// profile through its address's list, wrapping at both ends.
void CheckStepping(CMainFrame* frame, const std::string& host)
{
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!lists || !lists->AddSymbolList("WSTEP", LISTTYPE_USER, "步進", "2330.TW,2317.TW,2882.TW", 0))
        return;
    frame->ExecuteUrl(("http-F10://" + host + "/SORVIKWeb/f10/profile.aspx?@symbolid=2882.TW|1,WSTEP&@funcid=0001").c_str());
    CF10ProfileView* profile = ProfileShowing(frame, "2882.TW");
    if (profile) {
        g_outcome.stepList = CF10ProfileView::ProfileListId().GetString();
        // The profile opens on the last of three symbols. Forward wraps to 2330.TW, back wraps to
        // 2882.TW, back again gives 2317.TW and forward 2882.TW. The walk ends where it began, and
        // the checks below rely on 2882.TW being current.
        for (UINT command : {6205u, 6204u, 6204u, 6205u}) {
            frame->SendMessage(WM_COMMAND, command, 0);
            // Lets anything the command posted be handled before the symbol and the address are
            // read.
            win32ui::PumpPendingMessages();
            const CString symbol = profile->GetCurrentSymbol();
            g_outcome.stepped.push_back(symbol.GetString());
            CqvDoc* doc = frame->GetActiveDoc();
            // The closing "|" in the searched text makes sure that the address kept a list behind
            // the new symbol, not just the symbol.
            g_outcome.steppedInAddress.push_back(doc && !symbol.IsEmpty() &&
                                                 doc->GetUrlText().Find("@symbolid=" + symbol + "|") >= 0);
        }
        // The font-size items of the menu bar resize the strip to its font.
        auto stripHeight = [&] {
            // A new CRect is all zeros, so a missing strip has the height 0 and fails the test for
            // more than 6.
            CRect rect;
            if (CWnd* strip = profile->GetDlgItem(CF10ProfileView::kStripId))
                strip->GetWindowRect(&rect);
            return rect.Height();
        };
        g_outcome.stripHeights[0] = stripHeight();
        frame->SendMessage(WM_COMMAND, 6105, 0);
        frame->SendMessage(WM_COMMAND, 6105, 0);
        // Leaves half a second for layout and painting before the larger strip is measured and
        // photographed.
        win32ui::PumpMessagesUntil([] { return false; }, 500);
        g_outcome.stripHeights[1] = stripHeight();
        win32ui::RenderWindowToPng(frame->m_hWnd,
                                   (std::filesystem::path(g_pictureFolder) / "profileview-large.png").string().c_str());
        frame->SendMessage(WM_COMMAND, 6107, 0);
        // Measured without handling further messages, so the return to the default size has to
        // happen within the command itself.
        g_outcome.stripHeights[2] = stripHeight();
        // Only kind 3 with 18 at byte 72 and a text at byte 76 that begins
        // with 2 or 3 loads the page again; a number read gives 1.
        struct LoginCase {
            WPARAM kind;
            int32_t code;
            const char* text;
        };
        for (const LoginCase& c : {LoginCase{3, 18, "2 ready"}, LoginCase{3, 18, "3"}, LoginCase{3, 18, "5"},
                                   LoginCase{3, 18, "ok"}, LoginCase{3, 18, ""}, LoginCase{3, 17, "2"},
                                   LoginCase{2, 18, "2"}}) {
            // Zeroed for each case, so no text of an earlier one remains and the copied text is
            // always closed. At most 60 bytes go in from offset 76, ending at 136 of 160.
            char record[160] = {};
            std::memcpy(record + 72, &c.code, sizeof c.code);
            std::strncpy(record + 76, c.text, 60);
            // The counter is compared right after the message, so a load counts only if the
            // handler itself started it.
            const int before = profile->GetNavigationCount();
            const LRESULT result = profile->SendMessage(CHtmlViewWnd::kMsgLoginResult, c.kind,
                                                        reinterpret_cast<LPARAM>(record));
            g_outcome.loginResults.push_back(std::to_string(result) +
                                             (profile->GetNavigationCount() > before ? " loaded" : ""));
        }
        // A page of the profile's site reported as navigated: the document
        // keeps the profile form of the address, with the profile list.
        CString blank = "about:blank";
        // The refused address comes first; the document's address and title read below then come
        // from the accepted one.
        g_outcome.blankTaken = profile->NavigateDocument(blank, TRUE, TRUE) != FALSE;
        const CString next = ("http://" + host + "/SORVIKWeb/f10/profile.aspx?@symbolid=2317.TW&@funcid=0001").c_str();
        g_outcome.navigatedTaken = profile->NavigateDocument(next, TRUE, TRUE) != FALSE;
        // The reported address has no list. The expected one takes "1,WSTEP" from the shared
        // profile list, puts it behind the symbol and changes http to http-F10.
        g_outcome.navigatedExpected =
            "http-F10://" + host + "/SORVIKWeb/f10/profile.aspx?@symbolid=2317.TW|1,WSTEP&@funcid=0001";
        if (CqvDoc* doc = frame->GetActiveDoc()) {
            g_outcome.navigatedDocUrl = doc->GetUrlText().GetString();
            g_outcome.navigatedTitle = doc->GetTitle().GetString();
        }
        // A page opens an address of the current symbol.
        CString open = ("http-F10://" + host + "/SORVIKWeb/f10/profile.aspx?@symbolid=[SORVIK.SYMBOL]&@funcid=0001").c_str();
        profile->OpenUrl(open);
        // After the navigation above the document's address holds 2317.TW, while the profile's
        // symbol is still 2882.TW. Finding 2882.TW therefore proves that the placeholder was
        // filled in and the new address opened.
        if (ProfileShowing(frame, "@symbolid=2882.TW"))
            g_outcome.openedUrl = frame->GetActiveDoc()->GetUrlText().GetString();
    }
    // Removed only after the last use, as stepping looks its symbols up in this list.
    lists->RemoveSymbolList("WSTEP", LISTTYPE_USER);
}

// Adding the profile's symbol to a list opens the add dialog on the profile
// list when that is one of the user's lists.
void CheckAddToList(CF10ProfileView* profile)
{
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    // Two lists are made and the later one is wanted, so a dialog that merely opened on the first
    // of them would not pass.
    if (!lists || !lists->AddSymbolList("WLONG", LISTTYPE_USER, "長線", "", 0) ||
        !lists->AddSymbolList("WSHORT", LISTTYPE_USER, "短線", "", 0))
        return;
    // A copy, not a reference: the id is shared by the profile views and is put back once the
    // dialog has been checked.
    const CString kept = CF10ProfileView::ProfileListId();
    CF10ProfileView::ProfileListId() = "1,WSHORT";
    // Has to be installed before the command is sent, because SendMessage does not return until
    // the command's handler has finished with the dialog.
    win32ui::SetDialogResponder([](const win32ui::DialogEvent& e) {
        HWND box = ::GetDlgItem(e.hDlg, qvsymbolui::kAddList);
        const int sel = static_cast<int>(::SendMessage(box, LB_GETCURSEL, 0, 0));
        char text[128] = {};
        // Without a selection LB_GETCURSEL gives -1. The text then stays empty and the comparison
        // with the expected list fails.
        if (sel >= 0) ::SendMessage(box, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
        g_outcome.addListChosen = text;
        // Cancel closes the dialog without adding the symbol, so both lists can be removed
        // unchanged.
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    profile->SendMessage(WM_COMMAND, 6123, 0);
    win32ui::SetDialogResponder(nullptr);
    CF10ProfileView::ProfileListId() = kept;
    lists->RemoveSymbolList("WLONG", LISTTYPE_USER);
    lists->RemoveSymbolList("WSHORT", LISTTYPE_USER);
}

// Runs inside the timer callback and handles messages itself while it waits. The parts share one
// main frame and each address replaces what is active, so their order matters and views are
// fetched again after an address is opened. An early return leaves the remaining results at their
// defaults.
void RunChecks()
{
    CMainFrame* frame = GetFrameMgr()->GetMainFrame(0);
    const std::string host = CSimMarket::Get().GetWebAddress().GetString();
    CheckNotice(frame);
    // The title takes the code without its exchange: 2330.TW appears as (2330).
    const CString profileTitle = CStrUtil::LoadResourceString(58401) + "(2330)";

    // The company profile of 2330.TW, with a symbol list in its address.
    frame->ExecuteUrl(
        ("http-F10://" + host + "/SORVIKWeb/f10/profile.aspx?@symbolid=2330.TW|AL000134.TW&@funcid=0001").c_str());
    win32ui::PumpMessagesUntil([&] { return ActiveTitle(frame) == profileTitle; }, 60000);
    CqvView* view = ActiveView(frame);
    auto* profile = view ? dynamic_cast<CF10ProfileView*>(view->GetChildWnd()) : nullptr;
    // The class name is noted even when the cast to the profile failed, so a wrong kind of view is
    // named in the failure.
    g_outcome.profileClass = view && view->GetChildWnd() ? view->GetChildWnd()->GetRuntimeClass()->m_lpszClassName : "";
    g_outcome.profileTitle = ActiveTitle(frame).GetString();
    g_outcome.profileList = CF10ProfileView::ProfileListId().GetString();
    if (profile) {
        g_outcome.profileLocation = profile->GetHtmlCtrl()->GetLocationURL().GetString();
        g_outcome.profileKey = profile->GetKey() ? profile->GetKey()->GetID().GetString() : "";
        g_outcome.profileDocUrl = frame->GetActiveDoc()->GetUrlText().GetString();
        win32ui::PumpMessagesUntil([] { return false; }, 1500);   // the page lays itself out
        const std::string png = (std::filesystem::path(g_pictureFolder) / "profileview.png").string();
        g_outcome.picture = win32ui::RenderWindowToPng(frame->m_hWnd, png.c_str());
        // The page itself, as the browser shows it.
        profile->GetHtmlCtrl()->SaveViewToImage(
            (std::filesystem::path(g_pictureFolder) / "profileview-page.png").string().c_str());
        // These three checks work on the profile while it still shows 2330.TW; the typed symbol
        // below changes it and therefore comes last.
        CheckPageHost(frame, profile);
        CheckAddToList(profile);
        CheckProfileCommands(frame, profile);
        // A symbol typed over the profile shows that symbol's profile.
        g_outcome.profileTakes = view->CanTakeSymbol("2317.TW", 0) != FALSE;
        frame->DispatchSymbolToView("2317.TW", FALSE);
        g_outcome.profileTypedSymbol = profile->GetCurrentSymbol().GetString();
    }

    CheckProfileKinds(frame, host);
    CheckStepping(frame, host);

    // A web page of the maker's site takes its title from the page.
    frame->ExecuteUrl(("http://" + host + simweb::WebSite::kUserCenterPath).c_str());
    // Either spelling is accepted, as the page may come in traditional or simplified Chinese.
    win32ui::PumpMessagesUntil([&] { return ActiveTitle(frame) == "會員中心" || ActiveTitle(frame) == "会员中心"; },
                               60000);
    view = ActiveView(frame);
    // The profile view is derived from this class, so the cast alone would accept a profile too;
    // the class name noted below tells them apart.
    auto* web = view ? dynamic_cast<CHtmlViewWnd*>(view->GetChildWnd()) : nullptr;
    g_outcome.webClass = view && view->GetChildWnd() ? view->GetChildWnd()->GetRuntimeClass()->m_lpszClassName : "";
    g_outcome.webTitle = ActiveTitle(frame).GetString();
    if (web) {
        g_outcome.webTakesKnown = view->CanTakeSymbol("2330.TW", 0) != FALSE;
        g_outcome.webTakesUnknown = view->CanTakeSymbol("NOSUCH.XX", 0) != FALSE;
        const std::string png = (std::filesystem::path(g_pictureFolder) / "htmlview.png").string();
        win32ui::RenderWindowToPng(frame->m_hWnd, png.c_str());
        // The page subscribes quotes and a tick stream and reads them back
        // through its host, as the maker's quote pages do.
        CString answer;
        // The script runs in the page and hands back one text: the number returned by the
        // subscription, a bar, and the JSON the host wrote into o.value.
        web->GetHtmlCtrl()->ExecScript(
            "(function(){ var n = window.external.SubscribeQuotes('2330.TW,2317.TW'); var o = {};"
            " window.external.ReadQuoteJSON('{\"ReadQuote\":{\"IDS\":\"2330.TW\",\"Field\":\"F48\"}}', o);"
            " return n + '|' + o.value; })()",
            &answer);
        g_outcome.pageQuotes = answer.GetString();
        CString price;
        // The expected price is read from the quote store under the same field 48, because the
        // simulated market sets it and the test cannot name it.
        CStaticKey::GetFieldString("2330.TW", 48, price);
        g_outcome.pageQuotesExpected = "1|{\"2330.TW\":[\"" + std::string(price.GetString()) + "\"]}";
        // The tick stream is added and then read in one script, beginning at 0 and asking for one
        // record with field 48.
        web->GetHtmlCtrl()->ExecScript(
            "(function(){ var n = window.external.AddTickJSON('{\"r\":{\"IDS\":\"2330.TW\",\"TID\":1}}');"
            " var o = {}; window.external.ReadTickJSON("
            "'{\"r\":{\"IDS\":\"2330.TW\",\"TID\":1,\"Start\":0,\"Cnt\":1,\"Field\":[48]}}', o);"
            " return n + '|' + o.value; })()",
            &answer);
        g_outcome.pageTicks = answer.GetString();
        web->GetHtmlCtrl()->ExecScript("window.external.ReleaseQuotes(); 1");
        // o.value starts as 'none', so any other text, even an empty one, shows that the host
        // answered the call.
        web->GetHtmlCtrl()->ExecScript("(function(){ var o = {value: 'none'}; window.external.GetAccountHoldings('', o); return o.value; })()", &answer);
        g_outcome.holdingsAnswered = answer != "none";
        // Releasing must drop the quote list alone: the one tick symbol added above has to be
        // still counted.
        g_outcome.pageQuotesReleased = !web->HasQuoteList() && web->GetTickSymbolCount() == 1;
    }

    // The next web address of the document re-uses the same browser view.
    frame->ExecuteUrl(("http://" + host + simweb::WebSite::NewsDetailPath(1)).c_str());
    win32ui::PumpMessagesUntil([&] { return ActiveTitle(frame).Find("冠霖半導體") >= 0; }, 60000);
    view = ActiveView(frame);
    g_outcome.newsTitle = ActiveTitle(frame).GetString();
    // The old pointer is compared first and used only when it is still the view's child; a view
    // replaced in the meantime is not touched.
    g_outcome.webReused = web && view && view->GetChildWnd() == web;
    if (g_outcome.webReused)
        g_outcome.webNavigations = web->GetNavigationCount();

    // The time-section tool's period of a chart: its page in the floating
    // window, shown once the page names its caption.
    auto* period = dynamic_cast<CTimeSectionBar*>(frame->GetWebBar());
    if (!period)
        return;
    ShowIntervalWebPage(frame->GetWebBar(), "2330.TW", "2026-01-05", "2026-05-29");
    CWnd* floating = period->GetParentFrame();
    g_outcome.periodDocked = dynamic_cast<CQvDockFrame*>(floating) != nullptr;
    // The window stays hidden until its page has named a caption, so its visibility also tells
    // that the caption can be read.
    win32ui::PumpMessagesUntil([&] { return floating && floating->IsWindowVisible(); }, 60000);
    g_outcome.periodShown = floating && floating->IsWindowVisible();
    if (floating) {
        CString caption;
        floating->GetWindowText(caption);
        g_outcome.periodCaption = caption.GetString();
        win32ui::PumpMessagesUntil([] { return false; }, 1000);
        win32ui::RenderWindowToPng(floating->m_hWnd,
                                   (std::filesystem::path(g_pictureFolder) / "timesection.png").string().c_str());
        period->GetHtmlCtrl()->SaveViewToImage(
            (std::filesystem::path(g_pictureFolder) / "timesection-page.png").string().c_str());
    }
    g_outcome.periodAddress = period->GetLastAddress().GetString();

    // A page gives its side menu: the frame's side pane shows it; an item of
    // the menu (a page path of the HTML server) runs in the page's view.
    frame->ExecuteUrl(("http://" + host + simweb::WebSite::kUserCenterPath).c_str());
    win32ui::PumpMessagesUntil([&] { return ActiveTitle(frame) == "會員中心" || ActiveTitle(frame) == "会员中心"; },
                               60000);
    // Fetched again rather than kept from above, since the news page may have been shown by
    // another view.
    view = ActiveView(frame);
    web = view ? dynamic_cast<CHtmlViewWnd*>(view->GetChildWnd()) : nullptr;
    if (!web)
        return;
    // The substitution names a text that the menu does not hold, so the item's address stays as
    // written. The final 1 gives the script a plain result.
    web->GetHtmlCtrl()->ExecScript(
        "window.external.SetMenuSubstitutions('[NONE]$');"
        " window.external.SetMenuContent('<Menu><PopupMenu Text=\"\u8aaa\u660e\"><MenuItem Text=\"\u8aaa\u660e\""
        " Url=\"/SORVIKWeb/help/index.htm\" Code=\"1\"/></PopupMenu></Menu>'); 1");
    win32ui::PumpMessagesUntil([&] { return frame->IsHelpPaneShown() != FALSE; }, 5000);
    g_outcome.menuShown = frame->IsHelpPaneShown() != FALSE;
    g_outcome.pageGoesWithPane = web->GetDocument() && web->GetDocument()->IsHelp();
    // Without this the picture would show the pane before its first layout.
    win32ui::PumpPendingMessages();   // the shown pane laid out and painted
    win32ui::RenderWindowToPng(frame->m_hWnd,
                               (std::filesystem::path(g_pictureFolder) / "htmlview-menu.png").string().c_str());
    const CString item = simweb::WebSite::kHelpPath;
    // The message carries the address of a local string. That is sound because SendMessage returns
    // after the handler is done; a posted message would arrive with the string possibly gone.
    frame->SendMessage(0x5C8, reinterpret_cast<WPARAM>(&item), 1);
    // Asked directly after the item has run, before the wait for its page handles further
    // messages.
    g_outcome.paneKeepsKeys = frame->GetSidePaneManager() && frame->GetSidePaneManager()->IsFocusAllowed();
    win32ui::PumpMessagesUntil([&] { return ActiveTitle(frame) == "使用說明" || ActiveTitle(frame) == "使用说明"; },
                               30000);
    view = ActiveView(frame);
    // The title shows that the help page opened, and the pointer that it did so in the page's own
    // view and not in a new one.
    g_outcome.menuItemRan = (ActiveTitle(frame) == "使用說明" || ActiveTitle(frame) == "使用说明") && view &&
                            view->GetChildWnd() == web;

    // The page's second side-pane content reaches the pane, an empty one too.
    CTarvelPaneDlg* pane = frame->GetSidePaneManager() ? frame->GetSidePaneManager()->GetDialog() : nullptr;
    auto* help = pane ? dynamic_cast<CHelpMenuPage*>(pane->GetPage(CTarvelPaneDlg::kPageHelp)) : nullptr;
    if (!help || view->GetChildWnd() != web)
        return;
    // The order matters: the empty text comes second and has to clear the 7. The other way round,
    // an ignored empty text would go unnoticed.
    for (const char* text : {"7", ""}) {
        web->GetHtmlCtrl()->ExecScript((std::string("window.external.SetMenuSecondContent('") + text + "'); 1").c_str());
        g_outcome.secondContents.push_back(help->GetCurrentCode().GetString());
    }
}

// Called every 250 ms until the login is three seconds old or 90 seconds have passed since the
// first call. A login seen at second 10 starts the checks at about second 13. They run once, and
// then the program is closed.
void CALLBACK CheckTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    static DWORD start = ::GetTickCount();
    static DWORD loggedInAt = 0;
    static bool running = false;
    // RunChecks handles messages while it waits, so a timer message already in the queue could
    // enter here again in the middle of the checks.
    if (running)
        return;
    CFrameMgr* mgr = GetFrameMgr();
    const bool loggedIn = GetPrimaryConnState() == FRAMEMGR_LOGGED_IN && mgr && mgr->GetMainFrame(0);
    const DWORD now = ::GetTickCount();
    // Keeps the time of the first login seen; 0 stands for none yet.
    if (loggedIn && !loggedInAt)
        loggedInAt = now;
    // Unsigned subtraction gives the right span even when the tick count wraps to 0 between the
    // two readings.
    if (!(loggedInAt && now - loggedInAt >= 3000) && now - start < 90000)
        return;
    running = true;
    ::KillTimer(nullptr, id);
    // Holds the state at this moment, not the fact that a login was once seen: a connection lost
    // again counts as not logged in.
    g_outcome.loggedIn = loggedIn;
    if (loggedIn)
        RunChecks();
    g_outcome.done = true;
    // Posted, not sent, so that this callback returns before the program starts to shut down.
    if (GetFrameMgr() && GetFrameMgr()->m_hWnd)
        GetFrameMgr()->PostMessage(WM_CLOSE);
}

// The real program with one addition, a timer; the checks thus run on the program's own message
// loop.
class WebViewsApp : public CSorvikApp {
public:
    BOOL InitInstance() override
    {
        // The base class goes first because the checks need the frames it creates. After a failed
        // start no timer is set, and done stays false.
        const BOOL ok = CSorvikApp::InitInstance();
        if (ok)
            ::SetTimer(nullptr, 0, 250, &CheckTimer);
        return ok;
    }
};
// An MFC application object registers itself when constructed, and AfxWinMain runs the registered
// one. It therefore has to be a global that exists before the test starts.
WebViewsApp theApp;

// A single run of the program feeds all expectations below, which is why they stand in one test:
// first the surroundings are prepared, then the program runs to its end, then its record is
// compared.
TEST(WebViews, ProfileAndWebPagesInTheMainFrame)
{
    sorvik::test::TempHome home;
    const std::filesystem::path runtime = home.path() / "run";
    std::filesystem::create_directories(runtime);
    // A runtime directory must belong to its user alone, with no access for others, as the XDG
    // rules ask.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const char* wanted = std::getenv("SORVIK_WEBVIEW_PICTURES");
    // An unset or empty variable means the temporary home; otherwise the pictures go to the named
    // folder.
    g_pictureFolder = wanted && *wanted ? wanted : home.path().string();

    // argv needs writable characters, which literals do not give. The strings are locals of the
    // test and so live until the program has ended.
    std::string prog = "sorvikhld", offscreen = "--offscreen";
    char* argv[] = {prog.data(), offscreen.data(), nullptr};
    // The simulated market takes its own options out first, and the count it returns is the one
    // passed on to the program.
    int argc = CSimMarket::Get().TakeOptions(2, argv, true);
    CSimMarket::Get().SetPicturePath("");
    sorvik::res::InstallResourceLoaders();
    // Nobody can press a button offscreen, so both kinds of message box are answered with cancel.
    // This has to be set up before the program starts, as a box may appear during the start.
    win32ui::SetMessageBoxResponder([](const win32ui::MessageBoxEvent&) { return IDCANCEL; });
    qvSetMessageResponder([](const QvMessageBox&) { return IDCANCEL; });
    win32::SetCommandLine(argc, argv);
    // Returns after the timer's checks have closed the program, so nothing writes to g_outcome
    // while it is compared below.
    AfxWinMain(argc, argv);

    // Both are asserts, since without a finished run and a login the values below would be mere
    // defaults.
    ASSERT_TRUE(g_outcome.done);
    ASSERT_TRUE(g_outcome.loggedIn) << "no login within 90 s";
    EXPECT_EQ(g_outcome.profileClass, "CF10ProfileView");
    EXPECT_EQ(g_outcome.profileTitle, std::string(CStrUtil::LoadResourceString(58401)) + "(2330)");
    EXPECT_EQ(g_outcome.profileList, "AL000134.TW") << "the address's list is the profile list";
    EXPECT_EQ(g_outcome.profileKey, "2330.TW");
    EXPECT_NE(g_outcome.profileLocation.find("/SORVIKWeb/f10/profile.aspx?@symbolid=2330.TW&@funcid=0001"),
              std::string::npos)
        << "the browser gets the http form without the list: " << g_outcome.profileLocation;
    // rfind with position 0 looks at the start only, so the result 0 means that the address begins
    // with this text.
    EXPECT_EQ(g_outcome.profileDocUrl.rfind("http-F10://", 0), 0u) << g_outcome.profileDocUrl;
    EXPECT_NE(g_outcome.profileDocUrl.find("|AL000134.TW"), std::string::npos) << g_outcome.profileDocUrl;
    EXPECT_TRUE(g_outcome.picture);
    EXPECT_TRUE(g_outcome.profileTakes) << "the profile takes any typed symbol";
    EXPECT_EQ(g_outcome.profileTypedSymbol, "2317.TW");
    EXPECT_EQ(g_outcome.addListChosen, "短線") << "the add dialog opens on the profile list";
    EXPECT_EQ(g_outcome.menusForUnknown, 0) << "no menu for a symbol the store does not know";
    EXPECT_NE(std::find(g_outcome.symbolMenu.begin(), g_outcome.symbolMenu.end(), "個股基本資料"),
              g_outcome.symbolMenu.end())
        << "the symbol kind's configured items";
    // Searched as a part, because the text also holds any other lists of the user; the exact
    // comparison is the one with the text built from the store.
    EXPECT_NE(g_outcome.groupsExpected.find("電子:2330.TW,2317.TW;金融:2882.TW"), std::string::npos)
        << g_outcome.groupsExpected;
    EXPECT_EQ(g_outcome.groups, g_outcome.groupsExpected);
    EXPECT_EQ(g_outcome.groupsTwice, g_outcome.groupsExpected + g_outcome.groupsExpected)
        << "the text is not emptied first";
    ASSERT_EQ(g_outcome.displayNames.size(), 4u);
    EXPECT_EQ(g_outcome.displayNames[0], "2330 冠霖半導體");
    EXPECT_EQ(g_outcome.displayNames[1], "NOSUCH.TW") << "no name: the id itself";
    EXPECT_EQ(g_outcome.displayNames[2], "before") << "no exchange in the id: left alone";
    EXPECT_EQ(g_outcome.displayNames[3], "before");
    EXPECT_EQ(g_outcome.pageValues, (std::vector<std::string>{"b", "", "n1", "b", ""}));
    EXPECT_EQ(g_outcome.searchWhileOpen, "kept") << "no search while another dialog is open";
    EXPECT_TRUE(g_outcome.baseStyleBeforeMode) << "the web page view answers the style only in style mode";
    EXPECT_TRUE(g_outcome.profileStyleAlways);
    EXPECT_EQ(g_outcome.styleResults[0], 1);
    EXPECT_EQ(g_outcome.styleResults[1], 2) << "0, 2 is no style mode";
    EXPECT_EQ(g_outcome.styleResults[2], 1);
    EXPECT_TRUE(g_outcome.baseStyleInMode);
    EXPECT_EQ(g_outcome.registry, (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_GT(g_outcome.printPainted, 0) << "the printed profile shows its strip and page";
    EXPECT_TRUE(g_outcome.printTopLeftWhite) << "all pages print below the top margin";
    EXPECT_TRUE(g_outcome.profileAvailable);
    EXPECT_FALSE(g_outcome.otherCodeTaken) << "other quick codes are not the profile's";
    EXPECT_EQ(g_outcome.quickCodeMessages, (std::vector<std::string>{CStrUtil::LoadResourceString(35082).GetString()}));
    EXPECT_FALSE(g_outcome.indexAvailable) << "an index offers no company profile";
    EXPECT_EQ(g_outcome.hongKongModule, "module://16?0005.HK|2,HK");
    EXPECT_EQ(g_outcome.profileCommandStates,
              (std::vector<std::string>{"6113 off", "6117 off", "6118 on", "6204 on", "6205 on", "6107 on"}));
    EXPECT_EQ(g_outcome.profileColorsResult, 0);
    EXPECT_EQ(g_outcome.profileRefreshResult, 0);
    EXPECT_TRUE(g_outcome.profileKeptAfterRefresh);
    EXPECT_EQ(g_outcome.stepList, "1,WSTEP");
    EXPECT_EQ(g_outcome.stepped, (std::vector<std::string>{"2330.TW", "2882.TW", "2317.TW", "2882.TW"}))
        << "forward from the last symbol gives the first, backward from the first the last";
    EXPECT_EQ(g_outcome.steppedInAddress, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(g_outcome.loginResults,
              (std::vector<std::string>{"1 loaded", "1 loaded", "1", "0", "0", "0", "0"}));
    EXPECT_FALSE(g_outcome.blankTaken) << "only addresses of the profile form are taken";
    EXPECT_TRUE(g_outcome.navigatedTaken);
    EXPECT_EQ(g_outcome.navigatedDocUrl, g_outcome.navigatedExpected);
    EXPECT_EQ(g_outcome.navigatedTitle, std::string(CStrUtil::LoadResourceString(40000)));
    EXPECT_GT(g_outcome.stripHeights[0], 6);
    EXPECT_GT(g_outcome.stripHeights[1], g_outcome.stripHeights[0]) << "a larger font gives a taller strip";
    EXPECT_EQ(g_outcome.stripHeights[2], g_outcome.stripHeights[0]);
    EXPECT_NE(g_outcome.openedUrl.find("?@symbolid=2882.TW"), std::string::npos)
        << "the page's address takes the profile's symbol: " << g_outcome.openedUrl;
    EXPECT_TRUE(g_outcome.webTakesKnown);
    EXPECT_FALSE(g_outcome.webTakesUnknown) << "a web page takes only symbols the quote store knows";
    EXPECT_EQ(g_outcome.webClass, "CHtmlViewWnd");
    EXPECT_TRUE(g_outcome.webTitle == "會員中心" || g_outcome.webTitle == "会员中心") << g_outcome.webTitle;
    EXPECT_EQ(g_outcome.newsTitle, "冠霖半導體第三季營收創新高，先進製程需求強勁");   // the simulated 2330
    EXPECT_EQ(g_outcome.pageQuotes, g_outcome.pageQuotesExpected) << "the page's quote read";
    // Only the beginning is compared, as the value of the tick changes from run to run.
    EXPECT_EQ(g_outcome.pageTicks.rfind("1|[{\"0\":[\"", 0), 0u) << g_outcome.pageTicks;
    EXPECT_TRUE(g_outcome.holdingsAnswered) << "the holdings of the logged-in trading account are asked for";
    EXPECT_TRUE(g_outcome.pageQuotesReleased) << "the page releases its quote list and keeps its tick stream";
    EXPECT_TRUE(g_outcome.menuShown) << "the page's side menu shows in the side pane";
    EXPECT_TRUE(g_outcome.menuItemRan) << "the menu's item opens its page in the same view";
    EXPECT_TRUE(g_outcome.pageGoesWithPane) << "the page's side-pane flag follows the shown pane";
    EXPECT_TRUE(g_outcome.paneKeepsKeys) << "the pane whose item navigates keeps the keys";
    EXPECT_EQ(g_outcome.secondContents, (std::vector<std::string>{"7", ""})) << "an empty second content empties the pane's";
    EXPECT_TRUE(g_outcome.webReused);
    EXPECT_EQ(g_outcome.webNavigations, 1);
    EXPECT_TRUE(g_outcome.noticeShown) << "the broker's notice after the trade login";
    // The port is left out because it is not fixed in the test; the path is checked separately.
    EXPECT_NE(g_outcome.noticeAddress.find("http://127.0.0.1:"), std::string::npos) << g_outcome.noticeAddress;
    EXPECT_NE(g_outcome.noticeAddress.find(simweb::WebSite::NoticePath(1)), std::string::npos) << g_outcome.noticeAddress;
    EXPECT_EQ(g_outcome.noticeTitle, "系統維護公告");
    EXPECT_FALSE(g_outcome.noticeAgain) << "ticked and closed, the same notice stays away";
    EXPECT_TRUE(g_outcome.periodShown);
    EXPECT_TRUE(g_outcome.periodDocked) << "the time-section window floats in the program's dock frame";
    EXPECT_EQ(g_outcome.periodCaption, "冠霖半導體(2330) 區間資訊 2026-01-05 ~ 2026-05-29");
    EXPECT_NE(g_outcome.periodAddress.find(simweb::WebSite::PeriodPath("2330.TW", "2026-01-05", "2026-05-29")),
              std::string::npos)
        << g_outcome.periodAddress;
}

TEST(TimeSectionAddress, DatesAndFeatures)
{
    // DATE1 stands twice in this template, and both places have to be filled.
    EXPECT_STREQ(CTimeSectionBar::BuildAddress("", "http://h/p?s=1&a=[SORVIK.DATE1]&b=[SORVIK.DATE2]&c=[SORVIK.DATE1]",
                                               "2026-01-05", "2026-05-29"),
                 "http://h/p?s=1&a=2026-01-05&b=2026-05-29&c=2026-01-05");
    EXPECT_STREQ(CTimeSectionBar::BuildAddress("", "http://h/p?a=[SORVIK.DATE1]", "2026-01-05", "2026-05-29"),
                 "http://h/p?a=2026-01-05")
        << "a template without the second date gets only the first";
    EXPECT_STREQ(CTimeSectionBar::WithFeatures("http://h/p?x=1", "A,B"), "http://h/p?x=1&Features=A,B");
}

TEST(TimeSectionAddress, HistoryExemptHost)
{
    struct Case {
        const char* address;
        const char* host;
        const char* ip;
        DWORD flags;
    } cases[] = {
        {"http://h.example/p?a=1", "", "", 2},                   // no host set: never a history entry
        {"http://h.example/p?a=1", "  ", "", 2},
        {"http://h.example/p?a=1", "h.example", "", 0},          // the exempt host's pages keep their history
        {"HTTP://H.EXAMPLE/p", "h.example", "", 0},
        {"http://other.example/p?u=h.example", "h.example", "", 2},   // only the host part counts
        {"http://h.example.other/p", "h.example", "", 2},
        {"http://user@h.example:8080/p", "h.example", "", 0},
        {"http://10.1.2.3/x.htm", "h.example", "10.1.2.3", 0},   // its IPv4 address
        {"http://110.1.2.34/x.htm", "h.example", "10.1.2.3", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTimeSectionBar::NavigationFlags(c.address, c.host, c.ip), c.flags) << c.address << " | " << c.host;
}

} // namespace
