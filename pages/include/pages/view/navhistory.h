#pragma once
// The browser-like history of one document window: back, forward and the
// lists of the main frame's back and forward menus. An entry keeps the
// address, the title, the document's change level and, for a page left with
// changes, a temporary file with the page as it was left.
#include "win32/afxwin.h"

#include <memory>
#include <vector>

class IPageDocument;
class CPageUrl;

class CNavHistoryItem {
public:
    CNavHistoryItem();
    virtual ~CNavHistoryItem();
    CPageUrl GetTarget() const;
    CString GetTitle() const { return m_strTitle; }
    const CString& GetTempFile() const { return m_strTempFile; }
    int GetChangeLevel() const { return m_nChangeLevel; }
    // The state text a module view gave when the entry was left (empty when
    // none).
    const CString& GetViewState() const { return m_strViewState; }

    std::unique_ptr<CPageUrl> m_pTarget;
    CString m_strTitle;
    int m_nChangeLevel = 0;
    CString m_strTempFile;
    CString m_strViewState;
};

class CNavHistory {
public:
    CNavHistory();
    ~CNavHistory();
    CNavHistory(const CNavHistory&) = delete;
    CNavHistory& operator=(const CNavHistory&) = delete;

    BOOL Init(IPageDocument* pDoc, int nCapacity, int nListLimit);
    BOOL AddDocument(IPageDocument* pDoc);
    BOOL UpdateCurrent(IPageDocument* pDoc);
    BOOL SaveState(IPageDocument* pDoc);
    BOOL GoBack() { return Go(-1); }
    BOOL GoForward() { return Go(1); }
    BOOL Go(int nDelta);
    BOOL CanGoBack() const { return CanStep(-1); }
    BOOL CanGoForward() const { return CanStep(1); }
    BOOL CanStep(int nDelta) const;
    int GetBackList(std::vector<CNavHistoryItem*>& out) const;
    int GetForwardList(std::vector<CNavHistoryItem*>& out) const;
    CNavHistoryItem* GetCurrent() const;
    CNavHistoryItem* GetNavigatingItem() const;
    BOOL IsCurrent(IPageDocument* pDoc) const;
    BOOL RemoveAt(int nSlot);
    void Clear();
    int GetCurrentIndex() const { return m_nCurrent; }
    int GetCapacity() const { return static_cast<int>(m_entries.size()); }

    // Opens an entry in the document's main frame; replaceable in tests of
    // the history alone.
    using Opener = BOOL (*)(IPageDocument* pDoc, CNavHistoryItem* pItem);
    static void SetOpener(Opener opener);
    // Told the path of every temporary page file an entry drops, after the
    // file is deleted, so that a stored copy of it goes too (the program's
    // temporary-file store); null: nothing is told.
    using TempFileDropped = void (*)(const CString& path);
    static void SetTempFileDropped(TempFileDropped dropped);

private:
    BOOL IsOpening(IPageDocument* pDoc) const;
    IPageDocument* m_pDoc = nullptr;
    std::vector<CNavHistoryItem*> m_entries;
    int m_nCurrent = -1;
    int m_nListLimit = 10;
    int m_nNavigating = -1;
};
