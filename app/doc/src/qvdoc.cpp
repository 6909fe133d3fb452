// Page document: opening addresses, the modified level, titles and history.
#include "app/doc/qvdoc.h"
#include "info/tempfilestore.h"

#include "app/doc/childframe.h"
#include "pages/view/childviewwnd.h"
#include "common/menu/menuconfig.h"
#include "pages/records/pageurl.h"
#include "pages/view/qvview.h"
#include "common/base/appservices.h"
#include "info/fixviewwnd.h"
#include "info/televiewwnd.h"
#include "info/baseattrview.h"
#include "info/linkview.h"
#include "pages/dialogs/exportdlgs.h"
#include "pages/view/navhistory.h"
#include "pages/view/navigationview.h"
#include "pages/records/pagelayout.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/records/panerecord.h"
#include "common/base/sysparam.h"
#include "panes/quotelist/fxtablewnd.h"
#include "panes/tick/hk/hkmoduleview.h"
#include "panes/tick/chart/tickchartchequerate.h"
#include "panes/tick/chart/tickchartmodule.h"
#include "panes/tick/lists/ticktsmodule.h"
#include "trade/acct/acctcompositeview.h"
#include "trade/acct/acctloginview.h"
#include "trade/acct/acctqueryviews.h"
#include "trade/orderentry/tradeviewwnd.h"

#include "inet/wininet.h"
#include "msxml/com.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvrcfile/qvrcfile.h"
#include "qvs/qvsapi.h"
#include "win32/commctrl.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include "mainframeof.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// Turns an address into the contents of the document and keeps the modified level, title and
// history in step with it. OnOpenDocument parses the text into a local address and hands it to a
// page, web or module opener. These openers do their checks and reading first and call
// DeleteContents last, so a refused address leaves the former page set in place. Once an opener
// has succeeded, m_pUrl takes the new address and the history is told. The title follows
// separately through SetPathName, which reads m_pUrl and therefore has to run after it is set.
IMPLEMENT_DYNCREATE(CqvDoc, CDocument)

namespace {

// May stand at the end or in the middle of an address. OnOpenDocument cuts it out before parsing
// and keeps its presence in m_bHelp.
constexpr const char* kHelpMarker = ";TarvelHELP";
// An address carrying this marker is opened without adding a history entry.
constexpr const char* kReplaceCurNav = ";ReplaceCurNav";
// Addresses that begin with this text, in upper or lower case, are read through qvRcLoadFile
// instead of from a file path.
constexpr const char* kStorePrefix = "[SORVIK.RCFILE]";
constexpr int kHistoryCapacity = 100;
constexpr int kHistoryListLimit = 10;

// The wait cursor for a scope.
struct WaitCursor {
    // Ending the cursor in the destructor covers the early returns of OnOpenDocument; the target
    // has to outlive the scope.
    explicit WaitCursor(CCmdTarget* target) : target(target) { target->BeginWaitCursor(); }
    ~WaitCursor() { target->EndWaitCursor(); }
    CCmdTarget* target;
};

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

CQVLog& DocLog()
{
    // Built on first use and shared by all documents.
    static CQVLog log("CqvDoc");
    return log;
}

// The file error as the common library's error: the system's text with the path.
void SetFileError(LPCSTR path, int osError)
{
    // An error number of 0 is replaced by EIO, so a failure is never reported with the text for
    // success. Path "a.pag" with ENOENT gives "a.pag: No such file or directory".
    CString text;
    text.Format("%s: %s", path ? path : "", std::strerror(osError ? osError : EIO));
    qvSetErrText(osError ? osError : EIO, text);
}

BOOL StartsWithNoCase(const CString& text, LPCSTR prefix)
{
    // The length is tested first, so a text shorter than the prefix fails without a comparison.
    // With the 15 characters of kStorePrefix, "[SORVIK" is refused at once.
    const size_t n = std::strlen(prefix);
    return text.GetLength() >= static_cast<int>(n) && text.Left(static_cast<int>(n)).CompareNoCase(prefix) == 0;
}

} // namespace

// The two step ranges carry the number of steps in the command id, so their bounds must match the
// bases subtracted in OnGoBackSteps (6300) and OnGoForwardSteps (6350). Save and Save As share one
// update handler, and the narrow and wide tooltip requests share OnToolTipText, which tells them
// apart by the notification code.
BEGIN_MESSAGE_MAP(CqvDoc, CDocument)
    ON_COMMAND(6003, OnFileSave)
    ON_UPDATE_COMMAND_UI(6003, OnUpdateSavePage)
    ON_COMMAND(6004, OnFileSaveAs)
    ON_UPDATE_COMMAND_UI(6004, OnUpdateSavePage)
    ON_COMMAND(6005, OnSaveLayout)
    ON_UPDATE_COMMAND_UI(6005, OnUpdateSaveLayout)
    ON_COMMAND(6201, OnGoBack)
    ON_UPDATE_COMMAND_UI(6201, OnUpdateGoBack)
    ON_COMMAND(6202, OnGoForward)
    ON_UPDATE_COMMAND_UI(6202, OnUpdateGoForward)
    ON_COMMAND_RANGE(6301, 6350, OnGoBackSteps)
    ON_COMMAND_RANGE(6351, 6399, OnGoForwardSteps)
    ON_COMMAND(6484, OnPageOpenRequest)
    ON_COMMAND(kCmdExportPages, OnExportPages)
    ON_COMMAND(kCmdExportSymbolLists, OnExportSymbolLists)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

void CqvDoc::OnExportPages() { RunPageExport(GetMainFrame()); }
void CqvDoc::OnExportSymbolLists() { RunSymbolListExport(GetMainFrame()); }

CqvDoc::CqvDoc() : m_pHistory(std::make_unique<CNavHistory>()), m_pUrl(std::make_unique<CPageUrl>())
{
    m_pHistory->Init(this, kHistoryCapacity, kHistoryListLimit);
    // A temporary page a history entry drops leaves the temporary-file store too.
    CNavHistory::SetTempFileDropped(
        [](const CString& path) {
            // The hook belongs to the history class, not to this document's history. It captures
            // nothing, so it stays valid after this document is gone, and a later document
            // installing it again changes nothing.
            SaveTempFileToSQLite& store = SaveTempFileToSQLite::GetInstance();
            if (store.DatabaseExists())
                store.EraseFile(path.GetString());
        });
}

CqvDoc::~CqvDoc()
{
    // The history was given a pointer to this document, so it is cleared while the page sets still
    // exist.
    m_pHistory->Clear();
    // The document owns the current and the previous page set through raw pointers; either may be
    // null here.
    delete m_pPageSet;
    delete m_pPrevPageSet;
}

// ------------------------------------------------------------------ contents

int CqvDoc::GetKind() const { return m_pUrl->GetKind(); }

BOOL CqvDoc::IsWebDoc() const
{
    // The three kinds listed here are the ones OnOpenDocument sends to OpenWebAddress. A new web
    // kind has to be added in both places.
    const int kind = GetKind();
    return kind == URL_HTTP || kind == URL_HTTP_F10 || kind == URL_HTTP2;
}

CPageRecord* CqvDoc::GetPageInfo() const { return m_pPageSet ? m_pPageSet->GetCurrentPage() : nullptr; }
CString CqvDoc::GetAddress() const { return m_pUrl->GetAddress(); }
CPageUrl CqvDoc::GetPageUrl() const { return *m_pUrl; }
CString CqvDoc::GetUrlText() const { return m_pUrl->GetUrl(); }

// The mark sits on the page set, not on the single page, so it holds for the whole set. Without a
// page set the answer is FALSE.
BOOL CqvDoc::IsSystemPage() const
{
    return IsPageDoc() && m_pPageSet && m_pPageSet->m_nSystem != 0;
}

// Puts an address and its level back as a pair. The level is stored as given, without the rules of
// SetPageModified, and the page set and m_strWebAddress are not touched.
void CqvDoc::RestoreAddress(const CPageUrl& url, int nLevel)
{
    *m_pUrl = url;
    m_nModified = nLevel;
}

// Changes the address without loading anything. For a web address m_strWebAddress is rebuilt too,
// so that the two agree: address "host/a" with query "x=1" becomes the scheme text followed by
// "://host/a?x=1". For other kinds m_strWebAddress keeps its value.
void CqvDoc::SetPageUrl(const CPageUrl& url)
{
    *m_pUrl = url;
    if (IsWebDoc()) {
        m_strWebAddress = GetUrlSchemeText(url.GetKind()) + "://" + url.GetAddress();
        if (!url.GetQuery().IsEmpty())
            m_strWebAddress += "?" + url.GetQuery();
    }
}

BOOL CqvDoc::IsModified() { return CDocument::IsModified(); }
// Deliberately does nothing: the state that decides about saving is the level in m_nModified,
// which SetPageModified changes and SaveModified reads.
void CqvDoc::SetModifiedFlag(BOOL) {}

// Clears the address and contents but leaves m_nModified alone, so callers reset the level
// themselves. They also set m_nModule, m_strWebAddress or m_pPageSet after this call, since it
// would wipe them.
void CqvDoc::DeleteContents()
{
    m_pUrl->Reset();
    // The child windows are told before the page set is moved away, so m_pPageSet still points to
    // the page they show.
    for (CView* view : m_viewList)
        if (auto* qv = dynamic_cast<CqvView*>(view))
            if (CChildViewWnd* child = qv->GetChildWnd())
                child->OnDocumentClearing(TRUE);
    // The outgoing set lives on for one more round, so pointers into it stay valid until the next
    // clearing. With sets A, B and C opened in turn, opening B moves A to m_pPrevPageSet, and
    // opening C deletes A and keeps B.
    delete m_pPrevPageSet;
    m_pPrevPageSet = m_pPageSet;
    m_pPageSet = nullptr;
    m_strWebAddress.Empty();
    m_nModule = 0;
}

// The level normally only rises: at 2, a call with 1 leaves 2, while the same call with bForce
// gives 1. Level 0 resets it in either case. Without a page set or a current page nothing changes
// and the result is FALSE.
BOOL CqvDoc::SetPageModified(int nLevel, BOOL bRefresh, BOOL bForce)
{
    if (!m_pPageSet || !GetPageInfo())
        return FALSE;
    // A system page is held at 0 whatever level is asked for, unless qvRcIsLoadFromRC() says
    // otherwise.
    if (nLevel == 0 || (IsSystemPage() && !qvRcIsLoadFromRC()))
        m_nModified = 0;
    else if (bForce)
        m_nModified = nLevel;
    else if (nLevel > m_nModified)
        m_nModified = nLevel;
    if (bRefresh)
        UpdateFrameCounts();
    return TRUE;
}

// System pages are refused outright. Another page may be saved if its content text is empty, or if
// the application allows editing system pages; without application services only the empty content
// counts.
BOOL CqvDoc::CanSavePage() const
{
    if (!IsPageDoc() || IsSystemPage())
        return FALSE;
    const CPageRecord* page = GetPageInfo();
    if (!page)
        return FALSE;
    const IAppServices* app = GetAppServices();
    return (app && app->GetEditSystemPage()) || page->GetContent().IsEmpty();
}

// -------------------------------------------------------------------- frames

CChildFrame* CqvDoc::GetChildFrame() const
{
    // The first view stands for the document. Before a view exists there is no frame, and
    // everything that goes through GetMainFrame gets null.
    if (m_viewList.empty() || !m_viewList.front())
        return nullptr;
    return dynamic_cast<CChildFrame*>(m_viewList.front()->GetParentFrame());
}

BOOL CqvDoc::ActivePaneHasMode(int mode) const
{
    CPageRecord* page = GetPageInfo();
    // The pane is looked up in the page's active area; a missing page or pane counts as not having
    // the mode.
    CPaneRecord* pane = page ? page->GetActivePaneRecord(page->GetActiveArea()) : nullptr;
    return pane && pane->GetModeNo() == mode;
}

// Null while the document has no view inside a CChildFrame, so callers test the result or the
// interface they obtain from it.
CMDIFrameWnd* CqvDoc::GetMainFrame() const
{
    CChildFrame* frame = GetChildFrame();
    return frame ? frame->GetMainFrame() : nullptr;
}

CWnd* CqvDoc::GetMainFrameWnd() const { return GetMainFrame(); }

IPageDocument* CqvDoc::OpenInMainFrame(LPCSTR address, int nFlags)
{
    IFramePages* main = FramePages(GetMainFrame());
    // Null comes back both without a main frame and when what was opened is not an IPageDocument.
    return main ? dynamic_cast<IPageDocument*>(main->OpenAddressAsDocument(address, nFlags)) : nullptr;
}

int CqvDoc::GetMainFrameLayoutMode() const
{
    const IFrameBars* main = FrameBars(GetMainFrame());
    // -1 means there is no main frame to ask.
    return main ? main->GetLayoutMode() : -1;
}

void CqvDoc::SetMainFramePreviewState(BOOL bLeaving)
{
    if (IDocMainFrame* main = DocFrame(GetMainFrame()))
        main->SetPrintPreviewState(bLeaving);
}

void CqvDoc::SetAppMainWndOverride(CWnd* pWnd)
{
    if (IAppServices* app = GetAppServices())
        app->SetMainWndOverride(pWnd);
}

CString CqvDoc::GetLastDirectory() const
{
    // The folder of the last saved picture, else the user's home folder.
    const char* home = std::getenv("HOME");
    // getenv returns null for an unset variable, and an empty HOME is treated the same way, giving
    // an empty folder.
    const CString fallback = home && *home ? home : "";
    // The application object is asked for only when application services exist; otherwise the
    // fallback is returned and no setting is read.
    CWinApp* app = GetAppServices() ? AfxGetApp() : nullptr;
    return app ? app->GetProfileString("Setting", "LastDirectory", fallback) : fallback;
}

void CqvDoc::SetLastDirectory(const CString& folder)
{
    if (CWinApp* app = GetAppServices() ? AfxGetApp() : nullptr)
        app->WriteProfileString("Setting", "LastDirectory", folder);
}

CChildViewWnd* CqvDoc::GetViewWindow() const
{
    if (m_viewList.empty())
        return nullptr;
    // The cast gives null when the first view is not a CqvView, so callers must expect null even
    // when views exist.
    auto* view = dynamic_cast<CqvView*>(m_viewList.front());
    return view ? view->GetChildWnd() : nullptr;
}

// ------------------------------------------------------------------- opening

BOOL CqvDoc::OnOpenDocument(LPCSTR lpszPathName)
{
    WaitCursor wait(this);
    CString text = lpszPathName ? lpszPathName : "";
    const int help = text.Find(kHelpMarker);
    m_bHelp = help >= 0;
    // Only the marker itself is removed, so "a.pag;TarvelHELP" is parsed as "a.pag".
    if (help >= 0)
        text.Delete(help, static_cast<int>(std::strlen(kHelpMarker)));
    if (IFramePages* main = FramePages(GetMainFrame()))
        main->StopActivityAnimation();

    // Parsed into a local object so that m_pUrl keeps the old address until the opener has
    // succeeded.
    CPageUrl url;
    if (!url.Parse(text)) {
        _qvSetErrCode(kErrDocAddress, text);
        return FALSE;
    }
    // Noted before the opener runs, because DeleteContents resets both the address and m_nModule.
    // -1 stands for a document that is not a module.
    const int oldModule = IsModuleDoc() ? m_nModule : -1;
    BOOL ok = FALSE;
    switch (url.GetKind()) {
    case URL_PAGE: ok = OpenPageAddress(url); break;
    case URL_HTTP:
    case URL_HTTP_F10:
    case URL_HTTP2: ok = OpenWebAddress(url); break;
    case URL_MODULE: ok = OpenModuleAddress(url); break;
    case URL_OHTTP:
    case URL_OHTTPS: ok = TRUE; break;
    default: _qvSetErrCode(kErrDocAddress, text); break;
    }
    if (!ok)
        return FALSE;

    *m_pUrl = url;
    // Every open starts unmodified, web and module views too (they hold no
    // page set, so SetPageModified would leave the level of the page before).
    m_nModified = 0;
    SetPageModified(0, FALSE, FALSE);
    const int newModule = url.GetKind() == URL_MODULE ? m_nModule : -1;
    // The bar changes only on entering or leaving module 23: going from 7 to 23 hides it, from 23
    // to a page shows it, and 7 to 8 or 23 to 23 leaves it alone.
    if (newModule != oldModule && (newModule == 23 || oldModule == 23))
        if (IDocMainFrame* main = DocFrame(GetMainFrame()))
            main->SetTradeViewBarHidden(newModule == 23);
    // Module 0 shows only the background and gets no history entry.
    if (!(IsModuleDoc() && m_nModule == 0)) {
        CString full = url.GetUrl();
        const int at = full.Find(kReplaceCurNav);
        if (at >= 0) {
            // The marker is cut from the address text and the rest parsed again, so the stored
            // address no longer carries it.
            full.Delete(at, static_cast<int>(std::strlen(kReplaceCurNav)));
            m_pUrl->Parse(full);
        } else {
            m_pHistory->AddDocument(this);
        }
    }
    return TRUE;
}

BOOL CqvDoc::IsValidWebAddress(const CString& address)
{
    const CString text = "http://" + address;
    if (address.IsEmpty() || text.GetLength() > 2047)
        return FALSE;
    // Escaping can turn one character into three, as a space becomes %20. The longest accepted
    // text then needs 6141 bytes, which fits into these 8192.
    char canonical[4 * 2048] = {};
    DWORD size = sizeof canonical;
    if (!InternetCanonicalizeUrl(text, canonical, &size, ICU_BROWSER_MODE))
        return FALSE;
    // Escaping cracks into buffers of the parts.
    std::string scheme(64, '\0'), host(sizeof canonical, '\0'), path(sizeof canonical, '\0'),
        extra(sizeof canonical, '\0');
    // Each part asked for gets a buffer and its size. The parts left at null and zero, such as
    // user name and password, are not returned.
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszScheme = scheme.data();
    parts.dwSchemeLength = static_cast<DWORD>(scheme.size());
    parts.lpszHostName = host.data();
    parts.dwHostNameLength = static_cast<DWORD>(host.size());
    parts.lpszUrlPath = path.data();
    parts.dwUrlPathLength = static_cast<DWORD>(path.size());
    parts.lpszExtraInfo = extra.data();
    parts.dwExtraInfoLength = static_cast<DWORD>(extra.size());
    // The parts themselves are thrown away; only whether the address can be split matters.
    return InternetCrackUrl(canonical, 0, ICU_ESCAPE, &parts);
}

BOOL CqvDoc::OpenWebAddress(const CPageUrl& url)
{
    const CString address = url.GetAddress();
    if (!IsValidWebAddress(address)) {
        _qvSetErrCode(kErrDocWebAddress, url.GetUrl());
        return FALSE;
    }
    // The screen the page shows on: its frame's, else the main frame's current one.
    const CChildFrame* frame = GetChildFrame();
    const IFramePages* main = FramePages(GetMainFrame());
    int screen = frame ? frame->GetScreenNo() : -1;
    if (screen < 0 && main)
        screen = main->GetCurrentScreen();
    // Screens 5 to 7 show web pages without a login. The others need one, and so does the value -1
    // left when neither a frame nor a main frame is there.
    if (!(screen >= 5 && screen <= 7) && !QVSIsLogin()) {
        _qvSetErrCode(kErrDocNotLoggedIn);
        return FALSE;
    }
    DeleteContents();
    // Set after DeleteContents, which empties it.
    m_strWebAddress = GetUrlSchemeText(url.GetKind()) + "://" + address;
    if (!url.GetQuery().IsEmpty())
        m_strWebAddress += "?" + url.GetQuery();
    return TRUE;
}

BOOL CqvDoc::OpenModuleAddress(const CPageUrl& url)
{
    const CString address = url.GetAddress();
    int module = 0;
    // An empty address has no digits and is refused like one with a letter in it.
    BOOL digits = !address.IsEmpty();
    for (int i = 0; i < address.GetLength() && digits; ++i) {
        const char c = address[i];
        if (c < '0' || c > '9')
            digits = FALSE;
        else if (module < 1000)
            module = module * 10 + (c - '0');
    }
    if (!digits) {
        DocLog().Write(8, "ParseModuleID() fail, sPath = %s, nModuleID = %d", address.GetString(), module);
        _qvSetErrCode(kErrDocModule);
        return FALSE;
    }
    if (!IsValidModuleID(module)) {
        DocLog().Write(8, "IsValidModuleID() fail, nModuleID = %d", module);
        _qvSetErrCode(kErrDocModule);
        return FALSE;
    }
    // Every valid module is authorised; a refusal would set kErrDocModuleAuth.
    DeleteContents();
    // DeleteContents sets the module to 0, so the new number has to come after it.
    m_nModule = module;
    return TRUE;
}

// Builds the set on the side and moves it to the caller only when loading succeeded; on failure
// the error is already set and the output is unchanged.
BOOL CqvDoc::ReadPageSet(const CXmlDoc& xml, BOOL fromStore, std::unique_ptr<CPageSetRecord>& out)
{
    // The false argument makes the pointer take over the reference that Create returns instead of
    // adding another.
    IAttrSetPtr root(CXmlAttrSet::Create(xml.GetRoot(), FALSE), false);
    auto set = std::make_unique<CPageSetRecord>();
    const IAppServices* app = GetAppServices();
    // The check is on unless the application settings turn it off.
    const BOOL check = app ? app->GetSettings().nCheckSanity != 0 : TRUE;
    if (!root || !set->Load(root, fromStore, check)) {
        const CString reason = set->GetLoadErrorText();
        DocLog().Write(64, "page set refused: %s", reason.GetString());
        _qvSetErrCode(kErrDocPageSet, reason);
        return FALSE;
    }
    out = std::move(set);
    return TRUE;
}

// The source is chosen in a fixed order: an empty address gives an empty page set, the store
// prefix leads to the resource store, then the temporary-file store is tried, and last the disk. A
// page staged under a path therefore wins over a file at that path.
BOOL CqvDoc::OpenPageAddress(const CPageUrl& url)
{
    const CString address = url.GetAddress();
    std::unique_ptr<CPageSetRecord> read;
    if (address.IsEmpty()) {
        read = std::make_unique<CPageSetRecord>();
    } else if (StartsWithNoCase(address, kStorePrefix)) {
        CString name = address.Mid(static_cast<int>(std::strlen(kStorePrefix)));
        // One leading separator is dropped, so the name after the prefix may be written with or
        // without it.
        if (!name.IsEmpty() && (name[0] == '\\' || name[0] == '/'))
            name = name.Mid(1);
        // The width used is that of the main window, not of the monitor. Without a main window it
        // stays 0 and the name is left as it is.
        if (url.GetQuery().Find("FitMonitor") >= 0) {
            int width = 0;
            if (CMDIFrameWnd* main = GetMainFrame()) {
                CRect rc;
                main->GetWindowRect(&rc);
                width = rc.Width();
            }
            name = FitMonitorName(name, width);
        }
        std::string bytes;
        if (!qvRcLoadFile(name, bytes)) {
            _qvSetErrCode(kErrDocSysFile, name);
            return FALSE;
        }
        CXmlDoc probe;
        if (!probe.LoadBytes(bytes)) {
            // A stored file that does not parse is reset by its name, yet this open still fails
            // and is not tried again.
            qvRcDoResetSysFileByName(name);
            _qvSetErrCode(kErrDocXml, name);
            return FALSE;
        }
        if (!ReadPageSet(probe, TRUE, read))
            return FALSE;
    } else if (std::string staged; SaveTempFileToSQLite::GetInstance().LoadFile(address.GetString(), staged)) {
        // A page staged in the temporary-file store is read from there.
        CXmlDoc xml;
        if (!xml.LoadBytes(staged)) {
            DocLog().Write(8, "CqvDoc::OnOpenDocument xmlDoc parser fail : %s", address.GetString());
            _qvSetErrCode(kErrDocXml, address);
            return FALSE;
        }
        if (!ReadPageSet(xml, FALSE, read))
            return FALSE;
    } else {
        std::string bytes, error;
        const std::string path = win32::ResolvePath(std::string(address.GetString()));
        if (!win32::ReadWholeFile(path, bytes, &error)) {
            // Copied at once, because the logging that follows may change errno.
            const int osError = errno;
            DocLog().Write(64, "file open error: %s errorcode:%s", address.GetString(), error.c_str());
            SetFileError(address, osError);
            DocLog().Write(64, "LoadFile() fail");
            return FALSE;
        }
        CXmlDoc xml;
        if (!xml.LoadBytes(bytes)) {
            DocLog().Write(64, "xmlDoc.LoadFile() fail");
            _qvSetErrCode(kErrDocXml, address);
            return FALSE;
        }
        if (!ReadPageSet(xml, FALSE, read))
            return FALSE;
    }
    DeleteContents();
    // From here the raw member owns the set. DeleteContents must come first, as it moves the old
    // pointer to m_pPrevPageSet; the other order would clear away the new page.
    m_pPageSet = read.release();
    return TRUE;
}

BOOL CqvDoc::OnNewDocument()
{
    try {
        if (IFramePages* main = FramePages(GetMainFrame()))
            main->StopActivityAnimation();
        CPageLayout layout;
        // A pending layout decides the panes of the new page; without one it gets a single pane of
        // 1000 by 1000.
        if (!CPageLayout::Pending().IsEmpty())
            layout = CPageLayout::Pending();
        else
            layout.SetSinglePane(1000, 1000);
        auto* page = new CPageRecord;
        page->InitFromLayout(layout);
        auto* set = new CPageSetRecord;
        set->AddPage(-1, page);
        set->m_nActive = 0;

        DeleteContents();
        SetTitle(NextUntitledTitle());
        SetPageModified(0, TRUE, FALSE);
        m_pPageSet = set;
        m_nModified = 0;  // the new page starts unmodified, whatever the page before was
        m_pPageSet->m_nShowTab = g_pSysParam ? g_pSysParam->GetSingleBigTab() : 0;
        // The empty address marks a page that has no file yet: DoSave then asks for a path and
        // AutoSave leaves the page alone.
        m_pUrl->Set(URL_PAGE, CString());
        m_bHelp = FALSE;
        // Added last, when the address, title and page set are those of the new page.
        m_pHistory->AddDocument(this);
        return TRUE;
    } catch (...) {
        return FALSE;
    }
}

// The copy is made before DeleteContents, so the argument may even be a set that this call
// deletes.
BOOL CqvDoc::ReplaceWithPageSet(const CPageSetRecord& pageSet)
{
    auto* copy = new (std::nothrow) CPageSetRecord(pageSet);
    if (!copy) {
        _qvSetErrCode(kErrDocException);
        return FALSE;
    }
    DeleteContents();
    m_pPageSet = copy;
    // SetPageModified does nothing without a page set, so the copy has to be in place first.
    SetPageModified(0, TRUE, FALSE);
    m_pUrl->Set(URL_PAGE, CString());
    m_pHistory->AddDocument(this);
    return TRUE;
}

// ------------------------------------------------------------ titles, history

CString CqvDoc::FitMonitorName(const CString& name, int nWidth)
{
    // Picks the variant of a page by width: 800 gives "_800", 801 and 1024 give "_1024", while
    // 1280 or an unknown width of 0 keeps the plain name.
    if (nWidth > 0 && nWidth <= 800)
        return name + "_800";
    if (nWidth > 800 && nWidth <= 1024)
        return name + "_1024";
    return name;
}

// The path passed in is ignored. The title comes from m_pUrl, which must already hold the new
// address, and without bAddToMRU the call has no effect.
void CqvDoc::SetPathName(LPCSTR, BOOL bAddToMRU)
{
    if (!bAddToMRU)
        return;
    UpdateTitleFromAddress();
    AddToRecent();
}

// Tries the configured description first and falls back step by step. A page looks under its full
// address, then under the address without the query, then uses its file name, then an untitled
// name.
void CqvDoc::UpdateTitleFromAddress()
{
    CMenuConfig* config = GetMenuConfig();
    // Reports FALSE for a missing configuration or an empty key, which sends the caller to its
    // next fallback.
    auto lookup = [config](const CString& key, CString& title) {
        return config && !key.IsEmpty() && config->LookupAddressDesc(key, title);
    };
    CString title;
    if (IsPageDoc()) {
        CString text = m_pUrl->GetUrl();
        // A question mark with nothing after it is dropped, so that the key matches an entry
        // written without it.
        if (!text.IsEmpty() && text[text.GetLength() - 1] == '?')
            text = text.Left(text.GetLength() - 1);
        const CString address = m_pUrl->GetAddress();
        if (!lookup(text, title)) {
            if (address.IsEmpty()) {
                title = NextUntitledTitle();
            } else if (!lookup(address, title)) {
                CString file = address;
                // Takes the later of the two separators, so mixed paths work too:
                // "C:\pages/my.list.pag" gives "my.list.pag", and cutting at the last dot gives
                // "my.list".
                const int slash = std::max(file.ReverseFind('\\'), file.ReverseFind('/'));
                if (slash >= 0)
                    file = file.Mid(slash + 1);
                const int dot = file.ReverseFind('.');
                // A dot in first place is kept, so ".pag" does not end up as an empty title.
                if (dot > 0)
                    file = file.Left(dot);
                title = file.IsEmpty() ? NextUntitledTitle() : file;
            }
        }
    } else if (IsWebDoc()) {
        title = LoadText(40000);
    } else if (IsModuleDoc()) {
        if (!lookup(m_pUrl->GetUrl(), title))
            title = GetModuleTitle(m_nModule);
    }
    SetTitle(title);
    // The history entry carries the title too. The blank module has no entry of its own, and
    // updating here would touch that of another page.
    if (!(IsModuleDoc() && m_nModule == 0))
        m_pHistory->UpdateCurrent(this);
}

// Sets a title from outside and passes it on to the current history entry, except for the blank
// module.
void CqvDoc::SetTitleText(LPCSTR lpszText)
{
    SetTitle(lpszText);
    if (!(IsModuleDoc() && m_nModule == 0))
        m_pHistory->UpdateCurrent(this);
}

// Updates the current history entry and lists the page as recent only if that worked. Addresses
// containing "QuentaWeb" anywhere are left out, here and in PushToHistory.
BOOL CqvDoc::AddToRecent()
{
    if (m_pUrl->GetUrl().Find("QuentaWeb") >= 0)
        return FALSE;
    if (!m_pHistory->UpdateCurrent(this))
        return FALSE;
    if (IDocMainFrame* frame = DocFrame(GetMainFrame()))
        frame->AddRecentPage(this);
    return TRUE;
}

BOOL CqvDoc::PushToHistory()
{
    if (m_pUrl->GetUrl().Find("QuentaWeb") >= 0)
        return FALSE;
    // Unlike AddToRecent this adds a new entry instead of updating the current one.
    if (!m_pHistory->AddDocument(this))
        return FALSE;
    // A page the web view went to is a recent page too.
    if (IDocMainFrame* frame = DocFrame(GetMainFrame()))
        frame->AddRecentPage(this);
    return TRUE;
}

void CqvDoc::PushHistoryIfNew()
{
    // Only pages without an address are added, and only when the current entry is not already this
    // document, which avoids a duplicate.
    if (IsPageDoc() && GetAddress().IsEmpty() && !m_pHistory->IsCurrent(this))
        m_pHistory->AddDocument(this);
}

BOOL CqvDoc::SaveHistoryState()
{
    if (!m_pHistory->IsCurrent(this))
        return FALSE;
    // Saving comes first so that the state is recorded after the address and level have settled; a
    // page that AutoSave skips is recorded all the same.
    AutoSave();
    return m_pHistory->SaveState(this);
}

// ------------------------------------------------------------------ modules

BOOL CqvDoc::IsValidModuleID(int nModule)
{
    // 1 and 17 are gaps. The numbers accepted here are exactly those with a class in
    // GetModuleViewClass, so the two have to change together.
    return nModule == 0 || (nModule >= 2 && nModule <= 16) || (nModule >= 18 && nModule <= 23);
}

CString CqvDoc::GetModuleTitle(int nModule)
{
    static const struct { int module; UINT id; } kTitles[] = {
        {0, 47291}, {7, 42067}, {14, 42163}, {16, 37001}, {18, 42180}, {19, 42190}, {20, 42181}, {21, 42182},
    };
    for (const auto& t : kTitles)
        if (t.module == nModule)
            return LoadText(t.id);
    // A module outside the table gets an empty title.
    return CString();
}

CRuntimeClass* CqvDoc::GetModuleViewClass(int module)
{
    // The module view classes live with their own subsystems; a module
    // without one (yet) shows no window. Naming the class links it into the
    // program.
    switch (module) {
    case 0: return RUNTIME_CLASS(CNullViewWnd);  // nothing but the background
    case 2: return RUNTIME_CLASS(CFixViewWnd);  // a fixed page of the quote service
    case 3: return RUNTIME_CLASS(CTeleViewWnd);  // the Hong Kong market's numbered information pages
    case 4: return RUNTIME_CLASS(CLinkViewWnd);  // the entries of one group of the symbol lists
    case 5: return RUNTIME_CLASS(CNavigationViewWnd);  // the links of one group of the address configuration
    case 15: return RUNTIME_CLASS(CNavigationWnd);
    case 6: return RUNTIME_CLASS(CFXTableViewWnd);  // the foreign-exchange cross-rate table
    case 7: return RUNTIME_CLASS(CBaseAttrViewWnd);  // one symbol's basic attributes
    case 8: return RUNTIME_CLASS(CReportView);  // the day's stock orders and fills
    case 9: return RUNTIME_CLASS(CReportStoreQueryView);  // the stock inventory
    case 10: return RUNTIME_CLASS(CReportFinanceQueryView);  // the margin and short-sale positions
    case 11: return RUNTIME_CLASS(CReportMatchViewFX);  // the day's futures and options orders and fills
    case 12: return RUNTIME_CLASS(CReportFXOPTOI);  // the futures and options open interest
    case 13: return RUNTIME_CLASS(CReportTransQuery);  // the transaction history
    case 14: return RUNTIME_CLASS(CLoginChDataView);  // the change of the account-query password
    case 16: return RUNTIME_CLASS(CHKModuleViewWnd);  // one Hong Kong stock's market windows
    case 18: return RUNTIME_CLASS(CTickChartChequeRateBaseModuleWnd);  // the bills market's deals
    case 19: return RUNTIME_CLASS(CTickTSBaseModuleWnd);  // one symbol's trades, filtered by the bills deals' page
    case 20: return RUNTIME_CLASS(CTickChartChequeSymbolRateBaseModuleWnd);  // the bills market's tenor trade rates
    case 21: return RUNTIME_CLASS(CTickChartChequeAccRateBaseModuleWnd);  // the accumulated tenor rates
    case 22: return RUNTIME_CLASS(CFixViewExWnd);  // a fixed page whose scripts reach the page host
    case 23: return RUNTIME_CLASS(CTradeViewWnd);  // one trade view set of the trading service
    default: return nullptr;
    }
}

CString CqvDoc::EmptyModuleAddress() { return BuildUrlText(URL_MODULE, "0", CString()); }
CString CqvDoc::EmptyPageAddress() { return BuildUrlText(URL_PAGE, CString(), CString()); }
