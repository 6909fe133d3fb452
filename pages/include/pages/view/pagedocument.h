#pragma once
// What the page view, the panes, the view windows, the information views and
// the trade windows ask of the document behind a child frame (a page set, a
// web address or a module number, see CqvDoc): its address and records, its
// modified level, titles and history, its child frame and main frame. The
// page, layout and link documents' file forms that every document shares are
// static members here too.
//
// CqvDoc (app/doc) implements it; a view or view window finds it from its
// document (PageDocumentOf), a main frame's active one through its active MDI
// child (GetActivePageDocument).
#include "pages/records/pageurl.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <memory>

class CChildViewWnd;
class CDocument;
class CNavHistory;
class CPageLayout;
class CPageRecord;
class CPageSetRecord;
class CRuntimeClass;
class CWnd;
class CXmlDoc;
class IPageChildFrame;
namespace msxml { class IXMLDOMElementPtr; }

// Error codes left by the documents.
enum : int {
    kErrDocException = 20003,
    kErrDocSave = 35043,
    kErrDocLayoutSave = 35045,
    kErrDocAddress = 35051,
    kErrDocXml = 35052,
    kErrDocPageSet = 35054,
    kErrDocLayout = 35055,
    kErrDocModule = 35057,
    kErrDocWebAddress = 35058,
    kErrDocSysFile = 35059,
    kErrDocNotLoggedIn = 35060,
    kErrDocPageWrite = 35061,
    kErrDocLinkWrite = 35062,
    kErrDocLayoutWrite = 35063,
    kErrDocModuleAuth = 35081,
};

class IPageDocument {
public:
    // The document as the framework's document (title, template, saving).
    virtual CDocument* AsDocument() = 0;

    // ---- contents (kinds as CPageUrl's: 1 page, 2/6/7 web, 3 module)
    virtual int GetKind() const = 0;
    virtual BOOL IsPageDoc() const = 0;
    virtual BOOL IsWebDoc() const = 0;
    virtual BOOL IsModuleDoc() const = 0;
    virtual int GetModuleNo() const = 0;
    // Whether the page goes with the side pane shown (its address carried
    // ";TarvelHELP", or the pane was shown with it since).
    virtual BOOL IsHelp() const { return FALSE; }
    virtual void SetHelp(BOOL bHelp) { (void)bHelp; }
    // The window class of the module document's view window, null for a
    // module without one.
    virtual CRuntimeClass* GetModuleViewClass() const = 0;
    virtual CPageSetRecord* GetPageSet() const = 0;
    virtual CPageRecord* GetPageInfo() const = 0;
    virtual CString GetAddress() const = 0;
    virtual CPageUrl GetPageUrl() const = 0;
    virtual CString GetUrlText() const = 0;
    // The address a web page view reports for the page it shows.
    virtual void SetPageUrl(const CPageUrl& url) = 0;
    // Puts back the address and level a save changed.
    virtual void RestoreAddress(const CPageUrl& url, int nLevel) = 0;
    // Level 0 unchanged, 1 changed (saved unasked on close), 2 changed
    // (asked on close). Raises the level unless forced.
    virtual BOOL SetPageModified(int nLevel, BOOL bRefresh, BOOL bForce) = 0;
    virtual int GetModifiedLevel() const = 0;
    // Reads a page document as this document reads its own pages (the
    // checksum test as the start-up settings ask); FALSE with error 35054
    // and the reason when the set refuses it.
    virtual BOOL LoadPageSet(const CXmlDoc& xml, BOOL fromStore, std::unique_ptr<CPageSetRecord>& out) = 0;

    // ---- frames
    virtual IPageChildFrame* GetChildFrame() const = 0;
    // The main frame of the document's child frame, or null.
    virtual CWnd* GetMainFrameWnd() const = 0;
    virtual CChildViewWnd* GetViewWindow() const = 0;
    // Opens an address in the document's main frame (CMainFrame's
    // OpenUrlAsDocument); the document that shows it, or null.
    virtual IPageDocument* OpenInMainFrame(LPCSTR address, int nFlags) = 0;

    // ---- history, recent pages, titles, links
    virtual CNavHistory& GetHistory() = 0;
    virtual BOOL AddToRecent() = 0;
    virtual BOOL PushToHistory() = 0;
    virtual void SetTitleText(LPCSTR lpszText) = 0;
    virtual void UpdateTitleFromAddress() = 0;
    virtual BOOL SaveLink(LPCSTR lpszPath) = 0;

    // ---- the documents' file forms
    static BOOL ReadLayoutFile(LPCSTR lpszPath, CPageLayout& layout);
    static BOOL ReadLayoutFromStore(LPCSTR lpszName, CPageLayout& layout);
    static BOOL DrawLayoutFile(LPCSTR lpszPath, HDC hDC, int left, int top, int right, int bottom);
    static BOOL DrawLayoutFromStore(LPCSTR lpszName, HDC hDC, int left, int top, int right, int bottom);
    static BOOL ReadLinkAddress(const msxml::IXMLDOMElementPtr& root, CString& strAddress);
    // Takes the item holding `key` out of a ';'-separated query; returns its value.
    static CString TakeParameter(LPCSTR key, CString& query);
    // Untitled titles ("Untitled1"...), counting up to 9999.
    static CString NextUntitledTitle();

protected:
    ~IPageDocument() = default;
};

// The page document behind a framework document, or null.
IPageDocument* PageDocumentOf(CDocument* pDoc);
// The document of a main frame's active MDI child, when it is a page
// document; null without one.
IPageDocument* GetActivePageDocument(CWnd* pMainFrame);
