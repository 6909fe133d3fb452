#pragma once
// The background search behind the symbol boxes that search while the user
// types. A request carries the typed text and the services it needs, runs
// once on a worker of the program's thread pool, asks the quote service for
// symbols that fit the text, keeps those whose code, exchange and name hold
// the typed code and exchange, and posts the ids to its window as a
// CSymbolSearchResult in WM_SYMBOLSEARCH_RESULT (wParam; the window owns it).
#include "win32/afxcoll.h"
#include "win32/afxwin.h"
#include "win32/cstring.h"

#include <cstdint>

#define WM_SYMBOLSEARCH_RESULT 1609

class CQVSymbolListMgr;
class CSymbolTableMgr;

class CSymbolSearchResult {
public:
    virtual ~CSymbolSearchResult() = default;
    CString m_strText;       // the text searched for
    CStringArray m_ids;      // exchange by exchange, by code within each
};

class CSymbolSearchRequest {
public:
    // The user value the owners submit requests to the pool with.
    static constexpr uintptr_t kPoolValue = 100;

    CSymbolSearchRequest() = default;
    CSymbolSearchRequest(CWnd* target, const CString& text, CQVSymbolListMgr* listMgr, CSymbolTableMgr* table,
                         int limit);
    CSymbolSearchRequest(const CSymbolSearchRequest& other);
    CSymbolSearchRequest& operator=(const CSymbolSearchRequest& other);
    virtual ~CSymbolSearchRequest();

    // Exchange ids joined by "," (empty: the symbol-list manager's order).
    void SetExchangeOrder(const CString& text) { m_strExchOrder = text; }
    // Exchange parts joined by "," (empty: every exchange).
    void SetAllowedExchanges(const CString& text) { m_strAllowed = text; }
    const CString& GetText() const { return m_strText; }

    // Searches and posts the result (an empty one when the services are
    // missing, the exchange is not allowed or the text is a lone ".").
    // FALSE when the services were missing.
    virtual BOOL Run();
    // The pool's callback: runs the request at `request` unless the services
    // it was made with are closed (then it posts an empty result); FALSE for
    // none or a closed one.
    static BOOL RunFromPool(uintptr_t value, uintptr_t request);
    // Submits the request to the program's pool (user value 100).
    BOOL Submit();
    // Forgets the window: once this returns the request posts nothing more,
    // so a window that goes away calls it for its requests and then empties
    // its queue of the results already posted.
    void DetachTarget();

    // The split of a symbol text into its code and exchange part ("2330.TW"
    // -> "2330", "TW"), at the last "." after the first character; without
    // one the code is the text and the exchange part empty.
    static void Split(const CString& text, CString* code, CString* exchange);

private:
    // The ids of the records that hold the key, ordered by code.
    void Filter(const CString& source, void* records, int count, CStringArray* ids) const;
    void Post(const CStringArray& ids);
    void ReleaseBuffer();

    CString m_strText;
    void* m_pBuffer = nullptr;
    int m_nCount = 0;
    CQVSymbolListMgr* m_pListMgr = nullptr;
    CSymbolTableMgr* m_pTable = nullptr;
    // The window's handle, not its object: a window gone before the search
    // ends is then only a failed post.
    HWND m_hTarget = nullptr;
    int m_nLimit = 0;
    CString m_strExchOrder;
    CString m_strAllowed;
    // The services' lifetime the request was made in (see
    // CloseSymbolSearches): a request of an earlier one never searches.
    unsigned m_nLifetime = 0;
};

// Ends the searches of the services about to be freed: waits for the
// searches running now, and every request made before the call posts an
// empty result without searching when a worker takes it. The stock manager
// calls it before it frees the symbol list and table the requests point at.
void CloseSymbolSearches();

// Deletes the results still queued for a window that is being destroyed
// (its WM_DESTROY): they own their ids and would be lost with the window.
void DiscardQueuedSearchResults(HWND window);

// The match text of a symbol id: code, exchange and name ("%s%s%s") when the
// name is known, else code and exchange; the id itself without an exchange
// part. Upper case.
CString SymbolMatchText(const CString& id);
// The search key of a typed text: code and exchange part, upper case; empty
// without a symbol table (everything matches).
CString SymbolSearchKey(const CString& text, const CSymbolTableMgr* table);
// Orders ids by their code part, ignoring case (equal codes keep their order).
void SortSymbolIdsByCode(CStringArray& ids);
// Appends the ids of `ids` to `out` in the order of their codes (the code as
// the symbol table splits the id, else the text before its last "."),
// ignoring case; FALSE (nothing appended) when `ids` is empty or memory runs
// out.
BOOL SortSymbolIdsByCode(const CStringArray& ids, CStringArray& out);
