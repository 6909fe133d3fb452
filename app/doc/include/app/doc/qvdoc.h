#pragma once
// The document behind every MDI child frame of a main frame. What it holds
// follows the kind of its address (CPageUrl):
//   1 "page"                 a page set read from a page file, the packed
//                            system store or the temporary-file store
//   2 "http", 7 "http2"      a web address (browser view)
//   3 "module"               a module number (0, 2-16, 18-23)
//   4 "ohttp", 5 "ohttps"    nothing (opened in the desktop browser)
//   6 "http-F10"             a web address (profile view)
//
// Page, layout and link documents are XML files (roots <Page/>, <Layout/>,
// <Link/>) after the edition's declaration line; every save writes a new file
// and renames it over the old one, so a failed save keeps the old file.
// Failures return FALSE and leave a common-library error code (qvGetErrCode).
//
// The parts below the application reach it as IPageDocument
// (pages/view/pagedocument.h), IDocumentPanes (common/frame/documentpanes.h)
// and, while its view prints, IViewPrintHost (pages/view/viewprinthost.h).
#include "app/doc/childframe.h"
#include "common/frame/documentpanes.h"
#include "pages/view/pagedocument.h"
#include "pages/view/viewprinthost.h"
#include "win32/afxwin.h"

#include <memory>
#include <string>

class CPageUrl;
class CPageSetRecord;
class CPageRecord;
class CPageLayout;
class CNavHistory;
class CChildViewWnd;
class CArchive;
class CXmlDoc;
namespace msxml { class IXMLDOMElementPtr; }

class CqvDoc : public CDocument, public IPageDocument, public IDocumentPanes, public IViewPrintHost {
    DECLARE_DYNCREATE(CqvDoc)
public:
    CqvDoc();
    ~CqvDoc() override;

    // ---- CDocument
    void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE) override;
    BOOL IsModified() override;
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCSTR lpszPathName) override;
    void OnCloseDocument() override;
    BOOL SaveModified() override;
    BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE) override;
    BOOL DoFileSave() override;

    // Writes the page document into the temporary-file store under `path`
    // (replacing what the store holds for it); the page is then unmodified
    // and its address is the page `path`, which opens from the store. FALSE
    // with error 35061 when the page cannot be written or stored.
    virtual BOOL SaveToTempStore(LPCSTR path);
    // Before another address opens in this document: auto-saves and lets the
    // history keep the page as it is now.
    virtual BOOL SaveHistoryState();
    // SaveToTempStore under the wait cursor, for a page document with a page set.
    virtual BOOL SaveToTempStoreWait(LPCSTR path);

    CDocument* AsDocument() override { return this; }

    // ---- contents
    int GetKind() const override;
    BOOL IsPageDoc() const override { return GetKind() == 1; }
    BOOL IsWebDoc() const override;  // kinds 2, 6, 7
    BOOL IsModuleDoc() const override { return GetKind() == 3; }
    // A page document without an address (an empty page).
    BOOL IsBlankPage() const { return IsPageDoc() && GetAddress().IsEmpty(); }
    int GetModuleNo() const override { return m_nModule; }
    CRuntimeClass* GetModuleViewClass() const override { return GetModuleViewClass(m_nModule); }
    BOOL IsHelp() const override { return m_bHelp; }
    void SetHelp(BOOL bHelp) override { m_bHelp = bHelp; }
    const CString& GetWebAddress() const { return m_strWebAddress; }
    CPageSetRecord* GetPageSet() const override { return m_pPageSet; }
    CPageRecord* GetPageInfo() const override;
    BOOL ActivePaneHasMode(int mode) const override;
    CString GetAddress() const override;
    CPageUrl GetPageUrl() const override;
    CString GetUrlText() const override;
    BOOL IsSystemPage() const;
    int GetModifiedLevel() const override { return m_nModified; }
    CNavHistory& GetHistory() override { return *m_pHistory; }
    // Puts back the address and level a save changed (the history keeps the
    // page in a file of its own while the document keeps its address).
    void RestoreAddress(const CPageUrl& url, int nLevel) override;
    // The address a web page view reports for the page it shows; the web
    // address follows it (scheme, address and query).
    void SetPageUrl(const CPageUrl& url) override;

    // Level 0 unchanged, 1 changed (saved unasked on close), 2 changed
    // (asked on close). Raises the level unless forced.
    BOOL SetPageModified(int nLevel, BOOL bRefresh, BOOL bForce) override;
    BOOL ReplaceWithPageSet(const CPageSetRecord& pageSet);
    BOOL CanSavePage() const;
    BOOL AutoSave();
    void GoHome(BOOL bResetHistory, BOOL bAutoSave);

    // ---- frames
    CChildFrame* GetChildFrame() const override;
    // The main frame of the document's child frame (CChildFrame::GetMainFrame).
    CMDIFrameWnd* GetMainFrame() const;
    CWnd* GetMainFrameWnd() const override;
    CChildViewWnd* GetViewWindow() const override;
    IPageDocument* OpenInMainFrame(LPCSTR address, int nFlags) override;

    // ---- what the view asks while it prints (IViewPrintHost)
    int GetMainFrameLayoutMode() const override;
    void SetMainFramePreviewState(BOOL bLeaving) override;
    void SetAppMainWndOverride(CWnd* pWnd) override;
    CString GetLastDirectory() const override;
    void SetLastDirectory(const CString& folder) override;

    // ---- history and recent pages
    BOOL AddToRecent() override;
    BOOL PushToHistory() override;
    void PushHistoryIfNew();
    void SetTitleText(LPCSTR lpszText) override;
    void UpdateTitleFromAddress() override;

    // ---- layout and link documents
    BOOL SaveLink(LPCSTR lpszPath) override;
    BOOL SaveLayout(LPCSTR lpszPath);
    // Reads a link file's address; FALSE with error 35052 for a file that does not parse.
    static BOOL ReadLinkFile(LPCSTR lpszPath, CString& strAddress);

    static CRuntimeClass* GetModuleViewClass(int nModule);
    static BOOL IsValidModuleID(int nModule);
    // "http://" + address canonicalises and cracks as a web address of at
    // most 2047 characters.
    static BOOL IsValidWebAddress(const CString& address);
    static CString GetModuleTitle(int nModule);
    static CString EmptyModuleAddress();
    static CString EmptyPageAddress();
    // The packed-store file shown on a main frame of that width for a page
    // address asking to fit the monitor: "_800" up to 800 pixels, "_1024" up
    // to 1024, the name itself when wider (or when the width is unknown).
    static CString FitMonitorName(const CString& name, int nWidth);
    // The page-open token sent with the page-open request.
    static void SetPageOpenToken(LPCSTR token);

    // The XML text of a page set's page document root; FALSE (error 35061) when
    // the set refuses to write.
    static BOOL WritePageXml(const CPageSetRecord& pageSet, CString& xml);
    // Reads a page document into a new page set record (a page of the packed
    // system store is read without its checksum test); FALSE with error 35054
    // and the reason when the set refuses it.
    static BOOL ReadPageSet(const CXmlDoc& xml, BOOL fromStore, std::unique_ptr<CPageSetRecord>& out);
    BOOL LoadPageSet(const CXmlDoc& xml, BOOL fromStore, std::unique_ptr<CPageSetRecord>& out) override {
        return ReadPageSet(xml, fromStore, out);
    }
    // The file form of a document root: declaration line, root, line feed, in
    // the edition's code page.
    static std::string FileBytes(const CString& xml);

    // ---- commands
    void OnFileSave();
    void OnFileSaveAs();
    void OnSaveLayout();
    void OnUpdateSavePage(CCmdUI* pCmdUI);
    void OnUpdateSaveLayout(CCmdUI* pCmdUI);
    void OnGoBack();
    void OnGoForward();
    void OnUpdateGoBack(CCmdUI* pCmdUI);
    void OnUpdateGoForward(CCmdUI* pCmdUI);
    void OnGoBackSteps(UINT nID);
    void OnGoForwardSteps(UINT nID);
    void OnPageOpenRequest();
    // 6015 and 6019: pages or symbol lists exported into a bundle file.
    void OnExportPages();
    void OnExportSymbolLists();
    // Tool-tip texts of the page's link (5062), zoom (5063) and lock (5064)
    // indicators and of control 5073.
    BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    // The string of a control's tool tip, 0 for controls not answered.
    UINT ToolTipStringOf(UINT nControl) const;

protected:
    BOOL OpenPageAddress(const CPageUrl& url);
    BOOL OpenWebAddress(const CPageUrl& url);
    BOOL OpenModuleAddress(const CPageUrl& url);
    BOOL SaveSystemPageToStore();
    // Writes the file form of `xml` to the path by write-then-rename; sets the
    // error on failure.
    static BOOL WriteDocumentFile(LPCSTR lpszPath, const CString& xml, int nErrOther);
    // The same with the file bytes made and the path resolved already
    // (`lpszPath` names the file in the error); empty bytes are refused.
    static BOOL WriteFileBytes(LPCSTR lpszPath, const std::string& resolved, const std::string& bytes, int nErrOther);
    BOOL AskToSave();
    void SwitchToOwnScreen();

    std::unique_ptr<CNavHistory> m_pHistory;
    std::unique_ptr<CPageUrl> m_pUrl;
    int m_nModified = 0;
    CPageSetRecord* m_pPageSet = nullptr;
    CPageSetRecord* m_pPrevPageSet = nullptr;
    CString m_strWebAddress;
    int m_nModule = 0;
    BOOL m_bHelp = FALSE;

    DECLARE_MESSAGE_MAP()
};
