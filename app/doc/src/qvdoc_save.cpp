// Page document: saving pages, layouts and links, the close question, the
// document's commands.
#include "app/doc/qvdoc.h"
#include "info/tempfilestore.h"

#include "app/doc/childframe.h"
#include "common/base/appwnd.h"
#include "common/frame/companionbridge.h"
#include "common/frame/framemgrservices.h"
#include "pages/records/pageurl.h"
#include "common/base/qvcpathmgr.h"
#include "pages/view/qvview.h"
#include "pages/view/navhistory.h"
#include "pages/records/pagelayout.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/records/panerecord.h"
#include "pages/dialogs/savepagedlg.h"
#include "common/base/sysparam.h"

#include "msxml/com.h"
#include "qvcommon/qvcommon.h"
#include "qvrcfile/qvrcfile.h"
#include "qvs/qvsapi.h"
#include "win32/commctrl.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "win32/preview.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include "mainframeof.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// Must equal the prefix that OpenPageAddress looks for, because StoreName cuts it off by length
// alone.
constexpr const char* kStorePrefix = "[SORVIK.RCFILE]";
CString g_pageOpenToken;

BOOL AutoSavePageOn()
{
    // Without system parameters automatic saving counts as on.
    return g_pSysParam ? g_pSysParam->GetAutoSavePage() != 0 : TRUE;
}

// A root element of a new document made for writing.
struct NewRoot {
    // If the root text does not parse, set stays null, which is why users of this type test it
    // before writing.
    explicit NewRoot(LPCSTR rootText)
    {
        if (doc.LoadString(rootText))
            set = IAttrSetPtr(CXmlAttrSet::Create(doc.GetRoot(), TRUE), false);
    }
    // Declared before set, so it is destroyed after it and the attribute set never outlives its
    // document.
    CXmlDoc doc;
    IAttrSetPtr set;
};

// Expects an address that starts with the prefix and does not check it. "[SORVIK.RCFILE]\a.pag"
// gives "a.pag", and so does the form without the separator.
CString StoreName(const CString& address)
{
    CString name = address.Mid(static_cast<int>(std::strlen(kStorePrefix)));
    if (!name.IsEmpty() && (name[0] == '\\' || name[0] == '/'))
        name = name.Mid(1);
    return name;
}

} // namespace

void CqvDoc::SetPageOpenToken(LPCSTR token) { g_pageOpenToken = token ? token : ""; }

// ------------------------------------------------------------- file writing

std::string CqvDoc::FileBytes(const CString& xml)
{
    // The declaration names the same code page the text is converted to below; changing one
    // without the other would make files that are read back wrongly.
    const CString text = CXmlWriter::Declaration(CP_ACP) + "\n" + xml + "\n";
    std::string bytes;
    // Empty bytes are the sign of a failed conversion, and the callers treat them as an error.
    if (!win32::FromUtf8(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())), CP_ACP, bytes))
        bytes.clear();
    return bytes;
}

// The path is passed on twice: as given for the error text, and resolved for the writing.
BOOL CqvDoc::WriteDocumentFile(LPCSTR lpszPath, const CString& xml, int nErrOther)
{
    return WriteFileBytes(lpszPath, win32::ResolvePath(lpszPath), FileBytes(xml), nErrOther);
}

BOOL CqvDoc::WriteFileBytes(LPCSTR lpszPath, const std::string& resolved, const std::string& bytes, int nErrOther)
{
    // Stops here so that a failed conversion cannot replace a good file with an empty one.
    if (bytes.empty()) {
        _qvSetErrCode(nErrOther, lpszPath);
        return FALSE;
    }
    std::string error;
    if (!win32::AtomicSave(resolved, bytes, &error)) {
        CString text;
        text.Format("%s: %s", lpszPath, error.c_str());
        qvSetErrText(nErrOther, text);
        return FALSE;
    }
    return TRUE;
}

// The output is assigned only on success; on failure the error is set and the caller's text is
// unchanged.
BOOL CqvDoc::WritePageXml(const CPageSetRecord& pageSet, CString& xml)
{
    NewRoot root("<Page/>");
    if (!root.set || !pageSet.Save(root.set)) {
        _qvSetErrCode(kErrDocPageWrite);
        return FALSE;
    }
    xml = root.set->GetXml();
    return TRUE;
}

// ------------------------------------------------------------------- pages

BOOL CqvDoc::OnSaveDocument(LPCSTR lpszPathName)
{
    if (!IsPageDoc() || !m_pPageSet || !lpszPathName || !*lpszPathName)
        return FALSE;
    CString xml;
    if (!WritePageXml(*m_pPageSet, xml) || !WriteDocumentFile(lpszPathName, xml, kErrDocPageWrite))
        return FALSE;
    // The level drops and the address changes only after the file is written, so a failed save
    // leaves the page modified and under its old address.
    SetPageModified(0, FALSE, FALSE);
    m_pUrl->Set(URL_PAGE, lpszPathName);
    return TRUE;
}

// A page without an address passes an empty path, which makes DoSave ask for a file.
BOOL CqvDoc::DoFileSave()
{
    if (!IsPageDoc())
        return FALSE;
    return DoSave(GetAddress(), TRUE);
}

// With bReplace a successful save also renews the title and the recent list. SetPathName can work
// from m_pUrl there because OnSaveDocument has already stored the new path in it.
BOOL CqvDoc::DoSave(LPCSTR lpszPathName, BOOL bReplace)
{
    if (!IsPageDoc() || !m_pPageSet)
        return FALSE;
    CString path = lpszPathName ? lpszPathName : "";
    const int oldSystem = m_pPageSet->m_nSystem;
    if (path.IsEmpty()) {
        // The user picks the file; a page saved as a system page is locked.
        CSavePageDlg dialog(GetMainFrame(), GetAddress());  // proposes the page's file
        // Cancelling leaves before anything on the page set is changed.
        if (dialog.DoModal() != IDOK)
            return FALSE;
        path = dialog.GetPath();
        const int system = dialog.GetSystemPageFlag();
        // These marks are set before OnSaveDocument, since that call writes the page set. A page
        // saved as an ordinary one loses its system number and its lock.
        m_pPageSet->m_bSaveAsSystem = system ? TRUE : FALSE;
        m_pPageSet->m_nLock = system ? 1 : 0;
        m_pPageSet->m_nSystem = system ? m_pPageSet->m_nSystem : 0;
    }
    BeginWaitCursor();
    // Clears an earlier error, so that what ShowLastError finds below comes from this save.
    qvResetErrCode();
    const BOOL saved = OnSaveDocument(path);
    EndWaitCursor();
    if (saved) {
        if (bReplace)
            SetPathName(path, TRUE);
        return TRUE;
    }
    m_pPageSet->m_nSystem = oldSystem;
    if (IFramePages* main = FramePages(GetMainFrame()))
        main->ShowLastError(kErrDocSave, path);
    return FALSE;
}

// Stores the same bytes a file would get, under the path as key. OpenPageAddress looks in this
// store before the disk, so the page is found again under that path.
BOOL CqvDoc::SaveToTempStore(LPCSTR path)
{
    if (!IsPageDoc())
        return FALSE;
    CString xml;
    std::string bytes;
    // A missing path, a missing page set and a failed write all leave bytes empty, so a single
    // test below handles them.
    if (path && *path && m_pPageSet && WritePageXml(*m_pPageSet, xml))
        bytes = FileBytes(xml);
    if (bytes.empty() || !SaveTempFileToSQLite::GetInstance().Store(path, bytes)) {
        _qvSetErrCode(kErrDocPageWrite, path ? path : "");
        return FALSE;
    }
    SetPageModified(0, FALSE, FALSE);
    m_pUrl->Set(URL_PAGE, path);
    return TRUE;
}

BOOL CqvDoc::SaveToTempStoreWait(LPCSTR path)
{
    if (!IsPageDoc() || !m_pPageSet)
        return FALSE;
    BeginWaitCursor();
    const BOOL saved = SaveToTempStore(path);
    EndWaitCursor();
    return saved;
}

BOOL CqvDoc::SaveSystemPageToStore()
{
    // An unchanged page has nothing to store, and FALSE here does not mean an error.
    if (m_nModified == 0 || !m_pPageSet)
        return FALSE;
    CString xml;
    if (!WritePageXml(*m_pPageSet, xml))
        return FALSE;
    // A system page is stored without its zoomed panes.
    xml.Replace(" Zoom=\"1\"", "");
    const std::string bytes = FileBytes(xml);
    SetPageModified(0, FALSE, FALSE);
    if (GetQvcPathMgr().IsInit())
        qvRCSetPath(GetQvcPathMgr().GetUserDataDir());
    return qvRcSaveSysFile(StoreName(GetAddress()), bytes.data(), bytes.size());
}

// Pages without an address are skipped, as saving them would open the file dialog. A system page
// goes to the resource store and any other page to its own file; web and module documents are left
// alone.
BOOL CqvDoc::AutoSave()
{
    if (!AutoSavePageOn() || (IsPageDoc() && GetAddress().IsEmpty()))
        return FALSE;
    if (!IsPageDoc())
        return FALSE;
    if (IsSystemPage())
        return SaveSystemPageToStore();
    return DoFileSave();
}

// ---------------------------------------------------------------- closing

void CqvDoc::SwitchToOwnScreen()
{
    // While the program closes, the screens switch without redrawing.
    IDocMainFrame* main = DocFrame(GetMainFrame());
    CChildFrame* frame = GetChildFrame();
    const IFrameMgrServices* mgr = GetFrameMgrServices();
    // Without a frame manager the program counts as not closing, so the switch is drawn.
    if (main && frame)
        main->ShowDocumentScreen(frame->GetScreenNo(), !(mgr && mgr->IsClosing()), TRUE);
}

// The result says whether closing may go on: No gives TRUE, Cancel gives FALSE, and Yes gives the
// result of the save, so a failed or cancelled save keeps the page open.
BOOL CqvDoc::AskToSave()
{
    // Brings the page's screen forward first, so the question appears over the page it is about.
    SwitchToOwnScreen();
    CMDIFrameWnd* main = GetMainFrame();
    CString name = GetAddress();
    if (name.IsEmpty())
        name = GetTitle();
    if (name.IsEmpty())
        name = NextUntitledTitle();
    CString format;
    format.LoadString(61699);
    // A resource text that is missing or has no place for the name is replaced by the built-in
    // sentence.
    if (format.Find("%s") < 0)
        format = "Save changes to %s?";
    CString text;
    text.Format(format.GetString(), name.GetString());
    switch (ShowMessageStr(main, text, MB_YESNOCANCEL)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

// The framework asks this before it closes a document, and FALSE stops the closing. Web and module
// documents have nothing to save and pass at once.
BOOL CqvDoc::SaveModified()
{
    if (IsWebDoc() || IsModuleDoc())
        return TRUE;
    if (!m_pPageSet || !GetPageInfo())
        return FALSE;
    if (GetAddress().IsEmpty()) {
        // A page that was never given a file is asked about only if it holds something and is not
        // a system page.
        if (m_pPageSet->AllPagesEmpty() || m_pPageSet->m_nSystem)
            return TRUE;
        return AskToSave();
    }
    if (IsSystemPage()) {
        AutoSave();
        return TRUE;
    }
    // Level 0 needs nothing. Level 1 is saved without a question, and a failed save stops the
    // closing. From level 2 on the automatic saving setting decides between saving and asking.
    switch (m_nModified) {
    case 0: return TRUE;
    case 1: {
        SwitchToOwnScreen();
        return DoFileSave();
    }
    default:
        if (AutoSavePageOn()) {
            AutoSave();
            return TRUE;
        }
        return AskToSave();
    }
}

void CqvDoc::OnCloseDocument() { CDocument::OnCloseDocument(); }

// ---------------------------------------------------------------- layouts

BOOL CqvDoc::SaveLayout(LPCSTR lpszPath)
{
    const CPageRecord* page = GetPageInfo();
    if (!IsPageDoc() || !page || !lpszPath || !*lpszPath)
        return FALSE;
    // The layout is taken from the current page only, not from the whole page set.
    CPageLayout layout;
    layout.FromPageRecord(*page);
    NewRoot root("<Layout/>");
    if (!root.set || !layout.Write(root.set)) {
        _qvSetErrCode(kErrDocLayoutWrite, lpszPath);
        return FALSE;
    }
    return WriteDocumentFile(lpszPath, root.set->GetXml(), kErrDocLayoutWrite);
}

// ------------------------------------------------------------------ links

BOOL CqvDoc::SaveLink(LPCSTR lpszPath)
{
    // A link holds nothing but an address, so a document without a kind and a page without a file
    // have nothing to link to.
    if (GetKind() == URL_NONE || (IsPageDoc() && GetAddress().IsEmpty()) || !lpszPath || !*lpszPath)
        return FALSE;
    NewRoot root("<Link/>");
    if (!root.set || !m_pUrl->Save(root.set)) {
        _qvSetErrCode(kErrDocLinkWrite, lpszPath);
        return FALSE;
    }
    const CString xml = root.set->GetXml();
    // A link already on disk as it would be written is only marked as used
    // now (the recent folder drops its least recently used links first):
    // writing the same bytes again would only wait for the disk.
    const std::string path = win32::ResolvePath(lpszPath);
    const std::string bytes = FileBytes(xml);
    std::string existing;
    // The tests run in this order because each relies on the one before. The null times set the
    // file's access and modification time to now; if a step fails, the link is written normally
    // below.
    if (!bytes.empty() && win32::ReadWholeFile(path, existing) && existing == bytes &&
        ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0) == 0)
        return TRUE;
    return WriteFileBytes(lpszPath, path, bytes, kErrDocLinkWrite);
}

BOOL CqvDoc::ReadLinkFile(LPCSTR lpszPath, CString& strAddress)
{
    std::string bytes, error;
    // The null test comes first, so ResolvePath is never called without a path; the error text
    // then has an empty name.
    if (!lpszPath || !win32::ReadWholeFile(win32::ResolvePath(lpszPath), bytes, &error)) {
        CString text;
        text.Format("%s: %s", lpszPath ? lpszPath : "", error.c_str());
        qvSetErrText(kErrDocXml, text);
        return FALSE;
    }
    CXmlDoc doc;
    if (!doc.LoadBytes(bytes)) {
        _qvSetErrCode(kErrDocXml, lpszPath);
        return FALSE;
    }
    return ReadLinkAddress(doc.GetRoot(), strAddress);
}

// --------------------------------------------------------------- commands

void CqvDoc::OnFileSave()
{
    if (!IsPageDoc())
        return;
    // A system page is kept in the resource store, not in a file. With automatic saving off, the
    // user is asked for a file instead.
    if (IsSystemPage()) {
        if (AutoSavePageOn())
            AutoSave();
        else
            OnFileSaveAs();
        return;
    }
    DoFileSave();
}

// The null path makes DoSave show the dialog even when the page already has a file.
void CqvDoc::OnFileSaveAs() { DoSave(nullptr, TRUE); }

void CqvDoc::OnUpdateSavePage(CCmdUI* pCmdUI) { pCmdUI->Enable(CanSavePage()); }
void CqvDoc::OnUpdateSaveLayout(CCmdUI* pCmdUI) { pCmdUI->Enable(IsPageDoc()); }

void CqvDoc::OnSaveLayout()
{
    if (!IsPageDoc())
        return;
    CSaveLayoutDlg dialog(GetMainFrame());
    if (dialog.DoModal() != IDOK)
        return;
    // Clears an older error so that the message below belongs to this layout.
    qvResetErrCode();
    if (!SaveLayout(dialog.GetPath()))
        if (IFramePages* main = FramePages(GetMainFrame()))
            main->ShowLastError(kErrDocLayoutSave, dialog.GetPath());
}

namespace {
// Going back or forward is held off on screen 3 and during a print preview. Without a main frame
// nothing is blocked.
BOOL HistoryBlocked(CqvDoc* doc)
{
    CMDIFrameWnd* main = doc->GetMainFrame();
    IFramePages* pages = FramePages(main);
    if (!pages)
        return FALSE;
    if (pages->GetCurrentScreen() == 3)
        return TRUE;
    // While a page is previewed its frame's active view is the preview.
    CFrameWnd* active = main->GetActiveFrame();
    CView* shown = active ? active->GetActiveView() : nullptr;
    if (dynamic_cast<CPreviewView*>(shown))
        return TRUE;
    // A null view passes through the cast as null, so a frame with no active view does not block.
    auto* view = dynamic_cast<CqvView*>(shown);
    return view && view->IsInPreview();
}
} // namespace

void CqvDoc::OnGoBack()
{
    if (!HistoryBlocked(this))
        m_pHistory->GoBack();
}

void CqvDoc::OnGoForward()
{
    if (!HistoryBlocked(this))
        m_pHistory->GoForward();
}

void CqvDoc::OnUpdateGoBack(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pHistory->CanGoBack()); }
void CqvDoc::OnUpdateGoForward(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pHistory->CanGoForward()); }

void CqvDoc::OnGoBackSteps(UINT nID)
{
    // Command 6301 means one step back and 6350 means fifty. The history counts backward steps as
    // negative, and CanStep refuses a step beyond its entries.
    const int steps = static_cast<int>(nID) - 6300;
    if (m_pHistory->CanStep(-steps))
        m_pHistory->Go(-steps);
}

void CqvDoc::OnGoForwardSteps(UINT nID)
{
    // Command 6351 means one step forward and 6399 means forty-nine.
    const int steps = static_cast<int>(nID) - 6350;
    if (m_pHistory->CanStep(steps))
        m_pHistory->Go(steps);
}

void CqvDoc::OnPageOpenRequest()
{
    // A logged-in session hands the request to the companion program; the
    // page then goes home.
    IFrameMgrServices* mgr = GetFrameMgrServices();
    ICompanionBridge* bridge = mgr ? mgr->GetCompanion() : nullptr;
    if (bridge && QVSIsLogin()) bridge->SendPageOpenRequest();
    // Saves the page automatically and keeps the history, so the user can still go back to it.
    GoHome(FALSE, TRUE);
}

// Gives the id of the tip's text for the present state of the control, so the tip changes with
// pane, zoom and lock. 0 means there is no tip here.
UINT CqvDoc::ToolTipStringOf(UINT nControl) const
{
    const CPageRecord* page = GetPageInfo();
    switch (nControl) {
    case 5062: {
        const CPaneRecord* pane = page ? page->GetActivePaneRecord(page->GetActiveArea()) : nullptr;
        // A sync id of 0 is already a valid one; a negative id or a missing pane selects the
        // second text.
        return pane && pane->GetSyncID() >= 0 ? 43771 : 43772;
    }
    case 5063: return page && page->GetZoom() ? 43773 : 43774;
    case 5064: return m_pPageSet && m_pPageSet->m_nLock ? 43775 : 43776;
    case 5073: return 5073;
    default: return 0;
    }
}

BOOL CqvDoc::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    if (!pNMHDR)
        return FALSE;
    auto* a = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
    UINT control = static_cast<UINT>(pNMHDR->idFrom);
    if (a->uFlags & TTF_IDISHWND)
        control = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(pNMHDR->idFrom)));
    const UINT id = ToolTipStringOf(control);
    // FALSE leaves the request unhandled, so that another handler may answer it.
    if (id == 0)
        return FALSE;
    CString text;
    text.LoadString(id);
    const std::string_view utf8(text.GetString(), static_cast<size_t>(text.GetLength()));
    if (pNMHDR->code == TTN_NEEDTEXTW) {
        auto* w = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
        const std::u16string wide = win32::Utf8ToUtf16(utf8);
        // Leaves one element free for the closing zero: a buffer of 80 takes at most 79 units of
        // the text.
        const size_t n = std::min(wide.size(), std::size(w->szText) - 1);
        std::copy_n(wide.data(), n, w->szText);
        w->szText[n] = 0;
    } else {
        // Cut on a character boundary so the buffer holds whole characters.
        const size_t n = win32::EncodedBoundary(utf8, CP_UTF8, sizeof a->szText - 1);
        std::memcpy(a->szText, utf8.data(), n);
        a->szText[n] = 0;
    }
    if (pResult)
        *pResult = 0;
    ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOOWNERZORDER);
    return TRUE;
}

// Saves first, while the page is still open, then leads the current screen to its home address.
// Which way is taken depends on the screen number.
void CqvDoc::GoHome(BOOL bResetHistory, BOOL bAutoSave)
{
    if (bAutoSave)
        AutoSave();
    // Done before the home address is executed; clearing later could drop the entry which that
    // opening adds.
    if (bResetHistory)
        m_pHistory->Clear();
    CMDIFrameWnd* frame = GetMainFrame();
    IDocMainFrame* main = DocFrame(frame);
    IFramePages* pages = FramePages(frame);
    if (!main || !pages)
        return;
    const int screen = pages->GetCurrentScreen();
    if (screen == 3) {
        main->OpenExtraScreenHomePage(3);
        return;
    }
    // These screens stay where they are, though the saving and clearing above have been done for
    // them as well.
    if (screen >= 4 && screen <= 7)
        return;
    CString title;
    CString url = main->GetScreenHomeUrl(screen, title);
    // A screen without a home address opens an empty page.
    if (url.IsEmpty())
        url = EmptyPageAddress();
    pages->ExecuteUrl(url);
}
