// Page view: commands on whole page tabs (insert, delete, tab strip, next
// tab, the shared symbol) and page rotation.
#include "pages/view/pageviewwnd.h"

#include "pages/modes/modedata.h"
#include "pages/records/pagelayout.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/pagesplitwnd.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/panewnd.h"

#include "pages/dialogs/tabdialogs.h"

#include "common/base/appwnd.h"
#include "common/frame/framemgrservices.h"
#include "common/frame/framepages.h"
#include "pages/dialogs/pagefiledlg.h"
#include "pages/records/pageurl.h"
#include "common/base/appservices.h"
#include "pages/dialogs/rotatetimedlg.h"
#include "pages/view/pagedocument.h"
#include "pages/view/qvview.h"
#include "dizi/multidoctabctrl.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvrcfile/qvrcfile.h"
#include "kit/xtpcommandbars.h"
#include "win32/files.h"
#include "win32/menu.h"
#include "win32/msgbox.h"
#include "zirevu/dbchecker.h"
#include "zirevu/xmldoc.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include "win32/preview.h"

namespace {

// Untitled names tried for a new tab before giving up on a free one.
constexpr int kMaxNameTries = 9999;

// The store mark serves three tests here. A link address with the page scheme in front of it names
// a page in the packed store, a store name that lacks the mark gets it put in front, and a path
// whose collapsed macros show it counts as a store path.
constexpr char kStoreMark[] = "[SORVIK.RCFILE]";
constexpr char kStorePageScheme[] = "page://[SORVIK.RCFILE]";
constexpr char kPageScheme[] = "page://";

// Compares upper-case copies, so neither argument changes. The part may stand anywhere in the
// text: ".qal" is found in "C:\p\Main.QAL".
bool ContainsNoCase(const CString& text, const char* part)
{
    CString upper = text;
    upper.MakeUpper();
    CString p = part;
    p.MakeUpper();
    return upper.Find(p) >= 0;
}

// An id that cannot be loaded gives an empty text; ShowTabMenu turns such an entry into a
// separator.
CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// Reads a whole file; its error recorded (35052 with the reason) on failure.
BOOL ReadPageBytes(const CString& path, std::string& bytes)
{
    std::string error;
    // The resolved path is used for the read alone. The text recorded on failure keeps the path as
    // the caller gave it, followed by the reason, as in "Main.qap: reason".
    if (win32::ReadWholeFile(win32::ResolvePath(path.GetString()), bytes, &error))
        return TRUE;
    CString text;
    text.Format("%s: %s", path.GetString(), error.c_str());
    qvSetErrText(35052, text);
    return FALSE;
}

// The name is recorded with the error, so the message shown later tells which source could not be
// parsed: the file path or the name in the store.
BOOL ParsePageBytes(const std::string& bytes, const CString& name, CXmlDoc& xml)
{
    if (xml.LoadBytes(bytes))
        return TRUE;
    _qvSetErrCode(35052, name);
    return FALSE;
}

// The page the bytes of `path` give: a page file's own, or for a link file
// (".qal") the page it names, from a file or from the packed system store.
BOOL LoadPageBytes(const CString& path, const std::string& bytes, CXmlDoc& xml, BOOL* fromStore)
{
    // The flag is optional. It starts as FALSE and turns TRUE at the very end, after a store page
    // has been parsed, so a failed load does not leave it set.
    if (fromStore)
        *fromStore = FALSE;
    if (!ContainsNoCase(path, ".qal"))
        return ParsePageBytes(bytes, path, xml);
    CXmlDoc link;
    CString address;
    if (!link.LoadBytes(bytes) || !IPageDocument::ReadLinkAddress(link.GetRoot(), address) || address.IsEmpty()) {
        // An error recorded by a lower call is kept, since it tells more than the general 35052.
        // This depends on InsertTabsFromFile clearing the code before it loads; an old code would
        // hide the fallback.
        if (qvGetErrCode() == 0)
            _qvSetErrCode(35052, path);
        return FALSE;
    }
    if (!ContainsNoCase(address, kStorePageScheme)) {
        if (const IAppServices* app = GetAppServices())
            address = app->ExpandUrlMacros(address);
        if (address.Left(static_cast<int>(std::strlen(kPageScheme))).CompareNoCase(kPageScheme) == 0)
            address = address.Mid(static_cast<int>(std::strlen(kPageScheme)));
        std::string page;
        return ReadPageBytes(address, page) && ParsePageBytes(page, address, xml);
    }
    CPageUrl url;
    if (!url.Parse(address)) {
        _qvSetErrCode(35051, address);
        return FALSE;
    }
    CString name = url.GetAddress();
    // "Main.qap" becomes the mark, a backslash and "Main.qap"; a name that already holds the mark
    // is left alone.
    if (!ContainsNoCase(name, kStoreMark))
        name = CString(kStoreMark) + "\\" + name;
    std::string page;
    // The load can fail by its result or by an exception. Both end as a recorded error and FALSE,
    // so no exception of the store reader passes out to the command.
    try {
        if (!qvRcLoadFile(name, page)) {
            _qvSetErrCode(35059, name);
            return FALSE;
        }
    } catch (...) {
        _qvSetErrCode(20003);
        return FALSE;
    }
    if (!ParsePageBytes(page, name, xml))
        return FALSE;
    if (fromStore)
        *fromStore = TRUE;
    return TRUE;
}

} // namespace

// Gate for the tab commands and their update handlers. A rotating page refuses edits, so the
// rotation timer does not move the current tab while such a command has its dialog open. TRUE also
// implies that there is a page set, which the update handlers count on when they read it after
// this test.
BOOL CPageViewWnd::CanEditTabs() const
{
    CPageSetRecord* set = GetPageSetRecord();
    return set && !set->IsSystem() && !set->IsLocked() && !set->m_nRotate;
}

// Needed beside SetPanesActive, which starts area rotation but does not end it. Call it for the
// old tab before leaving that tab. A tab out of range has no split, and the loop then does not
// run.
void CPageViewWnd::StopAreaRotation(int tab)
{
    CPageSplitWnd* split = GetSplit(tab);
    for (int i = 0; split && i < split->GetAreaCount(); ++i)
        if (auto* frame = dynamic_cast<CPaneFrame*>(split->GetAreaWnd(i)))
            frame->SetTabRotation(FALSE);
}

// ------------------------------------------------------------------ insert

BOOL CPageViewWnd::InsertEmptyTab()
{
    IPageDocument* doc = GetDocument();
    CPageSetRecord* set = GetPageSetRecord();
    if (!doc || !set || set->m_nTabCount >= kMaxPageTabs)
        return FALSE;
    // The new page has one pane, hence the 1; a nonzero answer refuses the tab.
    if (set->CheckPaneLimit(1))
        return FALSE;
    // The new tab goes to the right of the current one, so the current index must name a real
    // split: with a = 2 the tab gets place 3.
    const int a = m_nCurrentTab;
    if (a < 0 || a >= static_cast<int>(m_splits.size()))
        return FALSE;
    // Titles are drawn until one is not yet used in the set. If no try succeeds, the last title is
    // taken as it is.
    CString name;
    for (int tries = 0; tries < kMaxNameTries; ++tries) {
        name = IPageDocument::NextUntitledTitle();
        if (!set->HasPageName(name))
            break;
    }
    // The unique_ptr holds the split until it moves into m_splits, so the early returns below also
    // remove its window. The window starts hidden and without size; RecalcLayout and ShowWindow
    // give it both later.
    auto split = std::unique_ptr<CPageSplitWnd>(
        dynamic_cast<CPageSplitWnd*>(RUNTIME_CLASS(CPageSplitWnd)->CreateObject()));
    if (!split || !split->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), this, static_cast<UINT>(a + 1)))
        return FALSE;
    // One pane over the whole 1000 by 1000 layout, so the page starts as a single area that fills
    // its split.
    CPageLayout layout;
    layout.SetSize(1000, 1000);
    layout.SetPaneCount(1);
    layout.SetPaneRect(0, CRect(0, 0, 1000, 1000));
    auto* page = new CPageRecord;
    page->InitFromLayout(layout);
    page->SetName(name);
    // Read before InsertPage, so that the one-tab test further down sees the count from before the
    // insertion.
    const int tabsBefore = set->m_nTabCount;
    StopAreaRotation(a);
    // Works on the split of m_nCurrentTab, so it has to run before that index moves on.
    SetPanesActive(FALSE);
    if (!set->InsertPage(a, page)) {
        // Refused by the record: the page stays as it was.
        delete page;
        // Subscribes the panes again and restarts the area rotation stopped above. A refused page
        // still belongs to this method, hence the delete; an accepted one belongs to the set.
        SetPanesActive(TRUE);
        return FALSE;
    }
    page->StopFontStorage();
    if (m_pActiveFrame)
        m_pActiveFrame->SetActive(FALSE);
    m_splits[static_cast<size_t>(a)]->ShowWindow(SW_HIDE);
    // The view owns the split from here on. Split, page record and strip item of a tab are looked
    // up by one index, so all three must be inserted at a + 1.
    m_splits.insert(m_splits.begin() + a + 1, split.release());
    set->m_nActive = a + 1;
    m_nCurrentTab = a + 1;
    m_splits[static_cast<size_t>(a + 1)]->ShowWindow(SW_SHOW);
    // A single tab may have its strip hidden. With the second tab it is switched on, because
    // OnShowTabs does not toggle the strip of a page with several tabs.
    if (tabsBefore == 1)
        set->m_nShowTab = 1;
    CRect client;
    GetClientRect(&client);
    // Must come before BuildTab: it sets the strip rectangle, from which GetSplitRect derives the
    // place where the areas are created.
    RecalcLayout(client.Width(), client.Height());
    BuildTab(a + 1);
    SetPanesActive(TRUE);
    if (m_pTabStrip && m_pTabStrip->GetSafeHwnd()) {
        m_pTabStrip->InsertItem(a + 1, name);
        m_pTabStrip->SetCurSel(a + 1);
        m_pTabStrip->RecalcLayout();
    }
    if (CWnd* parent = GetParent()) {
        CRect rc;
        parent->GetClientRect(&rc);
        // Posted, so the parent lays itself out after this command has ended. It gets its own
        // present client size, which triggers the layout without a real change of size.
        parent->PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
    }
    doc->SetPageModified(2, TRUE, FALSE);
    return TRUE;
}

// ------------------------------------------------------------------ insert from a file

CString CPageViewWnd::MakeUniqueTabName(const CString& name) const
{
    // A free name comes back unchanged. If "Chart" is taken, "Chart(1)", "Chart(2)" and so on are
    // tried, and the last candidate is returned if none is free. Each inserted page joins the set
    // before the next name is made, so two tabs called "Chart" in one file also end up with
    // different names.
    CPageSetRecord* set = GetPageSetRecord();
    if (!set || !set->HasPageName(name))
        return name;
    CString candidate;
    for (int n = 1; n <= kMaxNameTries; ++n) {
        candidate.Format("%s(%d)", name.GetString(), n);
        if (!set->HasPageName(candidate))
            return candidate;
    }
    return candidate;
}

BOOL CPageViewWnd::InsertTabsFromFileDialog()
{
    CPageSetRecord* set = GetPageSetRecord();
    if (!set || set->m_nTabCount >= kMaxPageTabs)
        return FALSE;
    // Checked before the dialog opens and held until the method returns, so it spans the insertion
    // as well.
    CSingleDBChecker guard;
    if (!guard.Check(this))
        return FALSE;
    COpenPageDlg dialog(this);
    if (RunModalDialog(&dialog) != IDOK)
        return FALSE;
    return InsertTabsFromFile(dialog.GetPagePath());
}

// Reading, parsing and the limit tests come first and leave the open page alone; the first change
// to it is the hiding of the old split. The new tabs follow the current one in file order, and the
// first of them is shown. TRUE means that at least one tab was inserted.
BOOL CPageViewWnd::InsertTabsFromFile(const CString& path)
{
    IPageDocument* doc = GetDocument();
    CPageSetRecord* set = GetPageSetRecord();
    if (!doc || !set || path.IsEmpty())
        return FALSE;
    // Clears an earlier error, because the tests for code 0 below take it to mean that no call has
    // recorded a reason yet.
    qvResetErrCode();
    auto* main = dynamic_cast<IFramePages*>(GetMainFrame());
    auto showError = [&]() {
        if (main)
            main->ShowLastError(35042, path);
        else {
            CString text;
            text.Format(LoadText(35042), path.GetString(), qvGetErrText().c_str());
            ShowMessageStr(this, text);
        }
    };
    // A file that cannot be opened ends the command with only the recorded
    // error.
    std::string bytes;
    if (!ReadPageBytes(path, bytes))
        return FALSE;
    CXmlDoc xml;
    BOOL fromStore = FALSE;
    if (!LoadPageBytes(path, bytes, xml, &fromStore)) {
        showError();
        return FALSE;
    }
    // A plain path can still lead into the store. Its macros are collapsed and the result is
    // searched for the store mark, and LoadPageSet is told the outcome.
    if (!fromStore && path.Find("://") < 0)
        if (const IAppServices* app = GetAppServices())
            fromStore = app->CollapseUrlMacros(path).Find(kStoreMark) >= 0;
    // The file is read into a set of its own, so a failed load leaves the open set unchanged.
    std::unique_ptr<CPageSetRecord> read;
    if (!doc->LoadPageSet(xml, fromStore, read) || !read) {
        if (qvGetErrCode() == 0)
            _qvSetErrCode(35054);
        showError();
        return FALSE;
    }
    // Too many panes refuse the whole file, whereas too many tabs can be answered with a partial
    // insertion below.
    if (set->GetPaneCount() + read->GetPaneCount() > kMaxPagePanes) {
        CString text;
        text.Format(LoadText(35092), kMaxPagePanes);
        ShowMessageStr(this, text);
        return FALSE;
    }
    const int oldCount = set->m_nTabCount;
    const int fileTabs = read->GetPageCount();
    // Yes goes on with as many tabs as fit. If the limit were 10 and 8 tabs were open, the loop
    // would take file tabs 0 and 1, because f + 8 must stay below 10.
    if (oldCount + fileTabs > kMaxPageTabs) {
        CString text;
        text.Format(LoadText(35089), kMaxPageTabs);
        if (ShowMessageStr(this, text, MB_YESNO) != IDYES)
            return FALSE;
    }
    const int old = m_nCurrentTab;
    if (old < 0 || old >= static_cast<int>(m_splits.size()) || fileTabs == 0)
        return FALSE;
    // The file's own name names a single unnamed tab.
    CString fileName = path;
    for (const char sep : {'\\', '/'})
        if (const int at = fileName.ReverseFind(sep); at >= 0)
            fileName = fileName.Mid(at + 1);
    // The ending is searched in a lower-case copy and cut from the original: "Main.QAP" is found
    // at 4 and becomes "Main" with its case kept.
    for (const char* ending : {".qap", ".qal"})
        if (const int at = [&] {
                CString lower = fileName;
                lower.MakeLower();
                return lower.Find(ending);
            }();
            at >= 0)
            fileName = fileName.Left(at);

    // These steps run while m_nCurrentTab still names the old tab, because SetPanesActive finds
    // its split through that index.
    m_splits[static_cast<size_t>(old)]->ShowWindow(SW_HIDE);
    StopAreaRotation(old);
    SetPanesActive(FALSE);
    if (m_pActiveFrame)
        m_pActiveFrame->SetActive(FALSE);
    int inserted = 0;
    // inserted counts apart from f, so an empty slot in the file's set leaves no gap. With old = 2
    // and file tab 1 missing, file tabs 0 and 2 land at places 3 and 4.
    for (int f = 0; f < fileTabs && f + oldCount < kMaxPageTabs; ++f) {
        CPageRecord* page = read->GetPage(f);
        if (!page)
            continue;
        CString name = page->GetName();
        if (name.IsEmpty() && fileTabs == 1)
            name = fileName;
        name = MakeUniqueTabName(name);
        auto split = std::unique_ptr<CPageSplitWnd>(
            dynamic_cast<CPageSplitWnd*>(RUNTIME_CLASS(CPageSplitWnd)->CreateObject()));
        // A split that cannot be created ends the loop. The tabs inserted so far stay, and the
        // remaining pages stay with the file's set.
        if (!split || !split->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), this, static_cast<UINT>(f)))
            break;
        // The record moves from the file's set into the page.
        read->m_pages[static_cast<size_t>(f)] = nullptr;
        page->SetName(name);
        set->InsertPageAt(old + 1 + inserted, page);
        m_splits.insert(m_splits.begin() + old + 1 + inserted, split.release());
        if (m_pTabStrip && m_pTabStrip->GetSafeHwnd())
            m_pTabStrip->InsertItem(old + 1 + inserted, name);
        ++inserted;
    }
    // Drops the slots emptied above, so the file's set holds just the pages that did not move when
    // it is destroyed.
    read->m_pages.erase(std::remove(read->m_pages.begin(), read->m_pages.end(), nullptr), read->m_pages.end());
    // Taken from the splits, since the view needs one split for each counted tab; BuildPage
    // refuses to work if the numbers differ.
    set->m_nTabCount = static_cast<int>(m_splits.size());
    const int shown = inserted > 0 ? old + 1 : old;
    set->m_nActive = shown;
    m_nCurrentTab = shown;
    if (oldCount == 1 && set->m_nTabCount > 1)
        set->m_nShowTab = 1;
    CRect client;
    GetClientRect(&client);
    RecalcLayout(client.Width(), client.Height());
    CPageSplitWnd* split = m_splits[static_cast<size_t>(shown)];
    // If nothing was inserted, the old tab comes back, which already has its areas; without this
    // test they would be created a second time.
    if (!split->IsBuilt())
        BuildTab(shown);
    split->ShowWindow(SW_SHOW);
    SetPanesActive(TRUE);
    if (m_pTabStrip && m_pTabStrip->GetSafeHwnd()) {
        m_pTabStrip->SetCurSel(shown);
        m_pTabStrip->RecalcLayout();
    }
    if (CWnd* parent = GetParent()) {
        CRect rc;
        parent->GetClientRect(&rc);
        parent->PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
        parent->Invalidate();
    }
    doc->SetPageModified(2, TRUE, FALSE);
    return inserted > 0;
}

// ------------------------------------------------------------------ delete

BOOL CPageViewWnd::DeleteCurrentTab(BOOL ask)
{
    IPageDocument* doc = GetDocument();
    CPageSetRecord* set = GetPageSetRecord();
    if (!doc || !set)
        return FALSE;
    // The question carries its own caption (59011), as the shared-symbol
    // question does.
    if (ask && ::MessageBox(GetSafeHwnd(), LoadText(59010), LoadText(59011), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return FALSE;
    const int a = m_nCurrentTab;
    if (set->m_nTabCount <= 1 || !set->GetPage(a) || a < 0 || a >= static_cast<int>(m_splits.size()))
        return FALSE;
    StopAreaRotation(a);
    SetPanesActive(FALSE);
    CPageSplitWnd* split = m_splits[static_cast<size_t>(a)];
    // Cleared before the windows go, so OnFrameDestroyed ignores the frames of this split and the
    // view keeps no pointer to a destroyed frame.
    m_pActiveFrame = nullptr;
    split->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    split->DestroyWindow();
    delete split;
    m_splits.erase(m_splits.begin() + a);
    // The left neighbour is shown next: 2 after deleting 3, and 0 after deleting 1 or 0. At least
    // one split remains, so the index fits the shortened vector.
    const int next = a <= 1 ? 0 : a - 1;
    set->RemovePage(a);
    set->m_nActive = next;
    set->m_nTabCount = static_cast<int>(m_splits.size());
    m_nCurrentTab = next;
    if (m_pTabStrip && m_pTabStrip->GetSafeHwnd())
        m_pTabStrip->DeleteItem(a);
    // -1 tells SwitchTab that there is no old split left to hide. The call must follow the updates
    // above, as SwitchTab checks the new index against both the tab count and the vector.
    SwitchTab(-1, next);
    if (m_pTabStrip && m_pTabStrip->GetSafeHwnd()) {
        m_pTabStrip->SetCurSel(next);
        m_pTabStrip->RecalcLayout();
    }
    // One tab left: the strip goes (only a one-tab page can hide it).
    if (set->m_nTabCount == 1 && set->m_nShowTab)
        ToggleTabStrip();
    doc->SetPageModified(2, TRUE, FALSE);
    return TRUE;
}

// ------------------------------------------------------------------ strip, next, rotation

void CPageViewWnd::ToggleTabStrip()
{
    CPageSetRecord* set = GetPageSetRecord();
    if (!set)
        return;
    // RecalcLayout turns the flag into the strip's rectangle; in full screen mode the strip stays
    // away whatever the flag says.
    set->m_nShowTab = set->m_nShowTab ? 0 : 1;
    CRect client;
    GetClientRect(&client);
    RecalcLayout(client.Width(), client.Height());
    if (CWnd* parent = GetParent()) {
        CRect rc;
        parent->GetClientRect(&rc);
        parent->PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
    }
}

// Serves the next-tab command and the rotation timer alike. It therefore does not ask CanEditTabs,
// which refuses while the page rotates.
BOOL CPageViewWnd::ShowNextTab()
{
    CPageSetRecord* set = GetPageSetRecord();
    if (auto* main = dynamic_cast<IFramePages*>(GetMainFrame())) {
        // While a page is previewed the frame's active view is the preview.
        CWnd* activeView = main->GetActiveViewWnd();
        auto* active = dynamic_cast<CqvView*>(activeView);
        if (dynamic_cast<CPreviewView*>(activeView) || (active && active->IsInPreview()))
            return FALSE;
    }
    if (!set || set->m_nTabCount <= 1 || !set->GetPage(m_nCurrentTab))
        return FALSE;
    const int from = m_nCurrentTab;
    // Wraps at the end: three tabs are shown in the order 0, 1, 2, 0.
    const int to = from + 1 >= set->m_nTabCount ? 0 : from + 1;
    if (!GetSplit(to))
        return FALSE;
    StopAreaRotation(from);
    if (!SwitchTab(from, to))
        return FALSE;
    if (IPageDocument* doc = GetDocument())
        doc->SetPageModified(2, TRUE, FALSE);
    return TRUE;
}

// Called once the page is built and again after the rotation dialog. SetTimer with the same id
// replaces a running timer, so a new interval counts from now; 30 seconds give 30000 milliseconds.
// Rotation off or an interval of 0 removes the timer.
void CPageViewWnd::RestartPageRotation()
{
    CPageSetRecord* set = GetPageSetRecord();
    if (!GetSafeHwnd())
        return;
    if (set && set->m_nRotate && set->m_nRotateTimer > 0)
        SetTimer(kPageRotateTimer, static_cast<UINT>(set->m_nRotateTimer) * 1000u, nullptr);
    else
        KillTimer(kPageRotateTimer);
}

void CPageViewWnd::OnTimer(UINT_PTR id)
{
    if (id == kPageRotateTimer)
        ShowNextTab();
}

// ------------------------------------------------------------------ names and order

BOOL CPageViewWnd::IsNameRejected(const CString& name, BOOL paneTabs)
{
    // TRUE means that the name cannot be used. For an empty name or a page name already in the set
    // the user has then been told why. For pane tabs the active area decides, and without one the
    // name is accepted.
    if (name.IsEmpty()) {
        ShowMessageId(this, 59326);
        return TRUE;
    }
    if (paneTabs)
        return m_pActiveFrame && m_pActiveFrame->IsPaneNameUsed(name, FALSE);
    CPageSetRecord* set = GetPageSetRecord();
    if (set && set->HasPageName(name)) {
        ShowMessageId(this, 59325);
        return TRUE;
    }
    return FALSE;
}

BOOL CPageViewWnd::RenameCurrentTab()
{
    CPageRecord* page = GetPageRecord();
    IPageDocument* doc = GetDocument();
    if (!page || !doc)
        return FALSE;
    CSingleDBChecker guard;
    if (!guard.Check(this))
        return FALSE;
    CNameDlg dialog(page->GetName(), this, this);
    if (RunModalDialog(&dialog) != IDOK)
        return FALSE;
    page->SetName(dialog.GetName());
    if (m_pTabStrip && m_pTabStrip->GetSafeHwnd()) {
        m_pTabStrip->SetItemText(m_nCurrentTab, dialog.GetName());
        m_pTabStrip->RecalcLayout();
    }
    doc->SetPageModified(2, TRUE, FALSE);
    return TRUE;
}

// order[j] is the old index of the tab that goes to place j, and names[j] is its name there. With
// {2, 0, 1} old tab 2 comes first, and if tab 0 was current, current becomes 1. Nothing changes
// unless both lists match the splits and the records in number.
BOOL CPageViewWnd::ApplyTabOrder(const std::vector<CString>& names, const std::vector<int>& order)
{
    CPageSetRecord* set = GetPageSetRecord();
    const size_t count = m_splits.size();
    if (!set || names.size() != count || order.size() != count || static_cast<size_t>(set->GetPageCount()) != count)
        return FALSE;
    // The order must name every old tab exactly once.
    std::vector<bool> seen(count, false);
    // A repeated index would put one page and split in two places and lose another, and the
    // splits' later deletion would meet the same object twice.
    for (int old : order) {
        if (old < 0 || static_cast<size_t>(old) >= count || seen[static_cast<size_t>(old)])
            return FALSE;
        seen[static_cast<size_t>(old)] = true;
    }
    int current = m_nCurrentTab;
    // The new order is collected apart, because the loop still looks up pages and splits by their
    // old index; writing in place would overwrite entries not read yet.
    std::vector<CPageRecord*> pages(count);
    std::vector<CPageSplitWnd*> splits(count);
    for (size_t j = 0; j < count; ++j) {
        const int old = order[j];
        CPageRecord* page = set->GetPage(old);
        if (names[j] != page->GetName())
            page->SetName(names[j]);
        if (old == m_nCurrentTab)
            current = static_cast<int>(j);
        if (m_pTabStrip && m_pTabStrip->GetSafeHwnd())
            m_pTabStrip->SetItemText(static_cast<int>(j), names[j]);
        pages[j] = page;
        splits[j] = m_splits[static_cast<size_t>(old)];
    }
    if (m_pTabStrip && m_pTabStrip->GetSafeHwnd())
        m_pTabStrip->SetCurSel(current);
    // The records change places without being deleted.
    for (size_t j = 0; j < count; ++j)
        set->m_pages[j] = pages[j];
    m_splits = std::move(splits);
    // The shown split is the same window under a new index, so nothing has to be hidden or built.
    m_nCurrentTab = current;
    set->m_nActive = current;
    if (m_pTabStrip && m_pTabStrip->GetSafeHwnd())
        m_pTabStrip->RecalcLayout();
    return TRUE;
}

BOOL CPageViewWnd::ArrangeTabs()
{
    CPageSetRecord* set = GetPageSetRecord();
    if (!set || m_splits.size() <= 1)
        return FALSE;
    std::vector<CString> names;
    std::vector<int> order;
    // Starts from the present order, so names[i] and order[i] describe tab i. After OK the two
    // vectors go to ApplyTabOrder, which checks them again.
    for (int i = 0; i < set->GetPageCount(); ++i) {
        names.push_back(set->GetPage(i)->GetName());
        order.push_back(i);
    }
    CSingleDBChecker guard;
    if (!guard.Check(this))
        return FALSE;
    CArrangeTabsDlg dialog(names, order, this);
    dialog.SetCurrentTab(m_nCurrentTab);
    if (RunModalDialog(&dialog) != IDOK)
        return FALSE;
    return ApplyTabOrder(names, order);
}

BOOL CPageViewWnd::EditPageRotation()
{
    CPageSetRecord* set = GetPageSetRecord();
    if (!set)
        return FALSE;
    CSingleDBChecker guard;
    if (!guard.Check(this))
        return FALSE;
    CRotateTimeDlg dialog(this, set->m_nRotate, set->m_nRotateTimer);
    if (RunModalDialog(&dialog) != IDOK)
        return FALSE;
    set->m_nRotate = dialog.GetRotate() ? 1 : 0;
    set->m_nRotateTimer = dialog.GetSeconds();
    RestartPageRotation();
    return TRUE;
}

// ------------------------------------------------------------------ tab menu

void CPageViewWnd::ShowTabMenu(CPoint clientPoint)
{
    if (!m_pTabStrip || !m_pTabStrip->GetSafeHwnd())
        return;
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    const int tabs = m_pTabStrip->GetItemCount();
    // Tab items have the ids 1 to tabs, because 0 is what the menu returns when nothing is chosen.
    // The choice is tested against this range first, so command ids must lie above the number of
    // tabs.
    for (int i = 0; i < tabs; ++i)
        menu.AppendMenu(MF_STRING | (i == m_nCurrentTab ? MF_CHECKED : 0), static_cast<UINT>(i + 1),
                        m_pTabStrip->GetItemText(i));
    menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCSTR>(nullptr));
    CPageSetRecord* set = GetPageSetRecord();
    IFrameMgrServices* mgr = GetFrameMgrServices();
    if (set && !(mgr && mgr->IsSimpleMode())) {
        struct Entry {
            UINT text;
            UINT command;
        };
        static constexpr Entry kEntries[] = {
            {59331, kCmdPageInsertTab}, {59332, kCmdPageInsertFileTabs}, {59322, kCmdPageArrangeTabs},
            {59333, kCmdPageDeleteTab}, {59324, kCmdPageRenameTab}, {59330, 0},
            {59334, kCmdPageShowTabs},  {59330, 0},          {59320, kCmdPageSyncSymbol},
            {59330, 0},                 {59336, kCmdPageRotation},
        };
        // Together these are the conditions of CanEditTabs. They are kept apart because the
        // rotation entry needs the lock without the rotating state.
        const bool system = set->IsSystem() != 0;
        const bool busy = set->IsLocked() || set->m_nRotate;
        const int count = set->m_nTabCount;
        for (const Entry& e : kEntries) {
            const CString text = LoadText(e.text);
            if (text.IsEmpty() || e.command == 0) {
                menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCSTR>(nullptr));
                continue;
            }
            bool disabled = false;
            bool checked = false;
            switch (e.command) {
            case kCmdPageInsertTab:
                disabled = system || count >= kMaxPageTabs || busy;
                break;
            case kCmdPageInsertFileTabs:
                disabled = system || count >= kMaxPageTabs || busy;
                break;
            case kCmdPageArrangeTabs:
            case kCmdPageDeleteTab:
                disabled = system || count <= 1 || busy;
                break;
            case kCmdPageShowTabs:
                checked = set->m_nShowTab != 0;
                disabled = system || count > 1 || busy;
                break;
            case kCmdPageSyncSymbol:
                checked = set->m_nSyncSymbol != 0;
                disabled = system || busy;
                break;
            case kCmdPageRenameTab:
                disabled = system || busy;
                break;
            case kCmdPageRotation:
                // busy is not used here, so the entry stays available while the page rotates; its
                // dialog is where rotation is switched off.
                disabled = system || set->IsLocked() || count <= 1;
                break;
            default:
                break;
            }
            menu.AppendMenu(MF_STRING | (disabled ? MF_GRAYED : 0) | (checked ? MF_CHECKED : 0), e.command, text);
        }
    }
    CPoint screen = clientPoint;
    ClientToScreen(&screen);
    // TPM_RETURNCMD gives the choice back instead of sending it, so the code below can tell tab
    // items from commands and send the command itself.
    const UINT id = CXTPCommandBars::TrackPopupMenu(&menu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, screen.x,
                                                    screen.y, this);
    menu.DestroyMenu();
    // The menu runs its own message loop, during which the view's window may have been destroyed.
    if (id == 0 || !::IsWindow(m_hWnd))
        return;
    if (id <= static_cast<UINT>(tabs)) {
        const int tab = static_cast<int>(id) - 1;
        if (tab == m_nCurrentTab)
            return;
        const int old = m_nCurrentTab;
        // The strip must be set before the message goes out, because OnTabSelChanged reads the new
        // tab from the strip and falls back on wParam if the strip has no window. Item id 3
        // selects tab 2.
        m_pTabStrip->SetCurSel(tab);
        SendMessage(CMultiDocTabCtrl::kTabSelChanged, static_cast<WPARAM>(tab), static_cast<LPARAM>(old));
        return;
    }
    SendMessage(WM_COMMAND, id, 0);
}

LRESULT CPageViewWnd::OnTabContextMenu(WPARAM wParam, LPARAM)
{
    // wParam is the address of a point in the view's client coordinates. It is read during the
    // call, so the message has to be sent, not posted, if the point is a local variable of the
    // sender.
    const auto* point = reinterpret_cast<const POINT*>(wParam);
    if (point)
        ShowTabMenu(CPoint(point->x, point->y));
    return 0;
}

// ------------------------------------------------------------------ shared symbol

BOOL CPageViewWnd::ToggleSyncSymbol(BOOL ask)
{
    CPageSetRecord* set = GetPageSetRecord();
    if (!set)
        return FALSE;
    const BOOL on = set->m_nSyncSymbol ? FALSE : TRUE;
    if (ask) {
        // Switching on: 59007 under 59006; switching off: 59009 under 59008.
        const CString text = LoadText(on ? 59007 : 59009);
        const CString caption = LoadText(on ? 59006 : 59008);
        if (::MessageBox(GetSafeHwnd(), text, caption, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return FALSE;
    }
    // Set before the symbol goes out, so code that reads the flag while handling the message sees
    // the new state.
    set->m_nSyncSymbol = on;
    if (on) {
        CPaneWnd* pane = GetActivePane();
        CString symbol;
        if (pane && !pane->GetSymbolID(symbol))
            if (CModeData* data = pane->GetCurrentModeData())
                data->GetSymbol(symbol);
        // Sent, not posted: the message carries a pointer into the local string, which must live
        // until the handler returns.
        if (pane && !symbol.IsEmpty())
            SendMessage(kMsgPageSymbol, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
    }
    return TRUE;
}

// ------------------------------------------------------------------ command handlers

void CPageViewWnd::OnInsertTab()
{
    // The handlers test the state themselves, since a command can arrive without passing an update
    // handler, as the SendMessage in ShowTabMenu does.
    if (CanEditTabs())
        InsertEmptyTab();
}

void CPageViewWnd::OnInsertFileTabs()
{
    if (CanEditTabs())
        InsertTabsFromFileDialog();
}

void CPageViewWnd::OnDeleteTab()
{
    if (CanEditTabs())
        DeleteCurrentTab(TRUE);
}

void CPageViewWnd::OnShowTabs()
{
    // Only a page of one tab switches its strip (a page of several always
    // shows it), as the update handler offers.
    if (CanEditTabs() && m_splits.size() == 1)
        ToggleTabStrip();
}

void CPageViewWnd::OnSyncSymbol()
{
    if (CanEditTabs())
        ToggleSyncSymbol(TRUE);
}

void CPageViewWnd::OnNextTab() { ShowNextTab(); }

void CPageViewWnd::OnArrangeTabs()
{
    if (CanEditTabs())
        ArrangeTabs();
}

void CPageViewWnd::OnRenameTab()
{
    if (CanEditTabs())
        RenameCurrentTab();
}

// The tests of CanEditTabs without the one for rotation, so a rotating page can still open the
// dialog and be stopped. A single tab has nothing to rotate to.
void CPageViewWnd::OnRotation()
{
    CPageSetRecord* set = GetPageSetRecord();
    if (set && !set->IsSystem() && !set->IsLocked() && set->m_nTabCount > 1)
        EditPageRotation();
}

void CPageViewWnd::OnUpdateArrangeTabs(CCmdUI* pCmdUI) { pCmdUI->Enable(CanEditTabs() && m_splits.size() != 1); }

void CPageViewWnd::OnUpdateRenameTab(CCmdUI* pCmdUI) { pCmdUI->Enable(CanEditTabs()); }

void CPageViewWnd::OnUpdateRotation(CCmdUI* pCmdUI)
{
    CPageSetRecord* set = GetPageSetRecord();
    pCmdUI->Enable(set && !set->IsSystem() && !set->IsLocked() && set->m_nTabCount > 1);
}

void CPageViewWnd::OnUpdateInsertTab(CCmdUI* pCmdUI)
{
    CPageSetRecord* set = GetPageSetRecord();
    pCmdUI->Enable(CanEditTabs() && set->m_nTabCount < kMaxPageTabs);
}

void CPageViewWnd::OnUpdateInsertFileTabs(CCmdUI* pCmdUI)
{
    CPageSetRecord* set = GetPageSetRecord();
    pCmdUI->Enable(CanEditTabs() && set->m_nTabCount < kMaxPageTabs);
}

void CPageViewWnd::OnUpdateDeleteTab(CCmdUI* pCmdUI) { pCmdUI->Enable(CanEditTabs() && m_splits.size() != 1); }

void CPageViewWnd::OnUpdateShowTabs(CCmdUI* pCmdUI)
{
    CPageSetRecord* set = GetPageSetRecord();
    pCmdUI->Enable(CanEditTabs() && m_splits.size() == 1);
    pCmdUI->SetCheck(set && set->m_nShowTab ? 1 : 0);
}

void CPageViewWnd::OnUpdateSyncSymbol(CCmdUI* pCmdUI)
{
    CPageSetRecord* set = GetPageSetRecord();
    pCmdUI->Enable(CanEditTabs());
    pCmdUI->SetCheck(set && set->m_nSyncSymbol ? 1 : 0);
}
