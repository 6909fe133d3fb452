#pragma once
// The program's quote and symbol service object.
//
// CStockMgr is a hidden child window of the frame manager (id 1001, the
// notify window) plus the CStockMgrBase interface. The service managers hand
// the notify window to their libraries, which deliver five notification
// messages to it; each is handled by the stock manager's own services first
// and then sent, synchronously and in registration order, to every window that
// registered with AddNotifyWnd, and finally to the quote data library's entry
// (qvStockVDSDataNotify).
//
// One object exists for the whole program, reached through g_pStockMgr. The
// managers reach it through RelayToStockMgr, which drops a notification once
// the stock manager is gone (its window destroyed or the object deleted).
#include "qvnotice/qvnotice.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "win32/afxcoll.h"
#include "win32/afxwin.h"
#include "win32/cstring.h"

#include <memory>
#include <vector>

class CAutoPlayListStore;
class CStockkeyPoolMgr;
class CListID;
class CQuoteTitleRef;
class CQVSymbolListMgr;
class CStockAttr;
class CStockKey;
class CStockList;
class CSymbolTableMgr;
class RODIvuviRer;
class CColorSet;
class CNewsCage;
class CNewsFilterList;
class CNewsTitleList;
class CStockNewsList;
struct QVNewsHeadline;
struct QVS_AUTHINFO;

// The five relayed notifications: WM_QUOTE_NOTIFY (1124, qvstock/qvdefs.h),
// the session library's (1134), and the message and account-query
// services' WM_MSG_NOTIFY, WM_QUERY_NOTIFY and WM_MSG_DIRECT_NOTIFY
// (1144, 1154, 1164, qvnotice/qvnotice.h).
#define WM_SESSION_NOTIFY WM_QVS_NOTIFY

// Control id of the notify window under the frame manager.
inline constexpr UINT IDC_STOCKMGR_NOTIFY = 1001;

// What panes, dialogs and the mini-mode library reach through the stock
// manager, in the interface's slot order. (The news operations are the stock
// manager's own, below.)
class CStockMgrBase {
public:
    virtual ~CStockMgrBase() = default;
    virtual CColorSet* GetColorSet() = 0;
    virtual BOOL AddNotifyWnd(HWND hWnd) = 0;
    virtual BOOL RemoveNotifyWnd(HWND hWnd) = 0;
    virtual BOOL LookUpSymbolGetValue(int field, const char* symbol, const char* second, long* out) = 0;
    virtual BOOL LookUpSymbolGetString(int field, const char* symbol, const char* second, CString& out) = 0;
    virtual BOOL IsSymbolExchAuthorized(const char* symbol, BOOL* authorized) = 0;
    virtual BOOL NewStockKey(const char* symbol, CStockKey** out, int flags) = 0;
    virtual CString HandleDefaultExchangeSymbol(const char* symbol) = 0;
    virtual CQVSymbolListMgr* GetSymbolListMgr() = 0;
    virtual CSymbolTableMgr* GetSymbolTableMgr() = 0;
    virtual RODIvuviRer* GetTitleMgr() = 0;
    virtual BOOL GetValidListID(CQVSymbolListMgr* listMgr, CListID* listId, BOOL flag) = 0;
    virtual BOOL AddSymbolList(const CListID* listId) = 0;
    virtual BOOL CreateStockList(CListID* listId, CStockList** out, BOOL fallback) = 0;
    virtual BOOL HasTitle(const char* titleId) = 0;
    virtual BOOL GetDefaultTitleID(CString& titleId) = 0;
    virtual BOOL GetDefaultListID(CQVSymbolListMgr* listMgr, CListID* listId, BOOL flag) = 0;
    virtual BOOL GetDefaultGroupListID(CQVSymbolListMgr* listMgr, CListID* listId, BOOL flag) = 0;
    virtual BOOL LookUpSymbolGetInt(int field, const char* symbol, const char* second, int* out) = 0;
    virtual BOOL CreateTitleRefByName(const char* name, CQuoteTitleRef** out, BOOL byName) = 0;
    virtual BOOL CreateTitleRefByIndex(int index, CQuoteTitleRef** out) = 0;
    virtual BOOL GetValidSymbolID(CString& symbol, CListID* listId) = 0;
};

class CStockMgr : public CWnd, public CStockMgrBase {
public:
    CStockMgr();
    ~CStockMgr() override;
    CStockMgr(const CStockMgr&) = delete;
    CStockMgr& operator=(const CStockMgr&) = delete;

    // Creates the notify window: child 1001 of `parent`, hidden, empty rectangle.
    BOOL CreateNotifyWnd(CWnd* parent);
    // Creates the services and reads the login service's HTML host and user
    // id (empty before the first login). Returns 1.
    BOOL Init();
    // Symbol-list and title managers for the user data folder (also at login).
    BOOL InitManagers();
    // Frees the services and destroys the window; may be called more than once.
    void Fini();

    // ---- CStockMgrBase ----
    CColorSet* GetColorSet() override { return m_pColorSet; }
    BOOL AddNotifyWnd(HWND hWnd) override;
    BOOL RemoveNotifyWnd(HWND hWnd) override;
    CQVSymbolListMgr* GetSymbolListMgr() override { return m_pSymbolListMgr; }
    CSymbolTableMgr* GetSymbolTableMgr() override;
    RODIvuviRer* GetTitleMgr() override { return m_pTitleMgr; }
    // The auto-play lists (null before Init and after Fini).
    CAutoPlayListStore* GetAutoPlayStore() const { return m_pAutoPlayStore; }

    // ---- symbol table (forwarded to the symbol-table manager; 0 without it) ----
    BOOL LookUpSymbolGetValue(int field, const char* symbol, const char* second, long* out) override;
    BOOL LookUpSymbolGetString(int field, const char* symbol, const char* second, CString& out) override;
    BOOL LookUpSymbolGetInt(int field, const char* symbol, const char* second, int* out) override;
    BOOL LookUpNameGetSymbolID(const char* name, CString& symbol);
    // A text of a symbol from the symbol table; kind 112 with an empty text
    // gives the symbol's market code ("TW" for a listed Taiwan symbol).
    // FALSE (and `out` empty) for an unknown symbol or without a table.
    BOOL LookUpSymbolText(int kind, const char* symbol, const char* text, CString& out);
    // The symbol id completed with the default exchange ("2330" -> "2330.TW");
    // the text unchanged when no exchange completes it, empty without a table.
    CString HandleDefaultExchangeSymbol(const char* symbol) override;

    // ---- exchange rights (each returns 1 and sets the flag) ----
    BOOL IsExchAuthorized(const char* exchCode, BOOL* authorized);
    // Comma-separated codes: 1 when any is authorised; an empty text gives 0.
    BOOL IsAnyExchAuthorized(const char* exchCodes, BOOL* authorized);
    BOOL IsSymbolExchAuthorized(const char* symbol, BOOL* authorized) override;

    // ---- quote keys ----
    // A new subscribed key of a symbol; the caller owns it (deleted when `out`
    // is null). 0 for an empty or unknown symbol.
    BOOL NewStockKey(const char* symbol, CStockKey** out, int flags) override;
    // The same for a fixed page ("0100.HK"): a key set up on the page.
    BOOL NewFixPageStockKey(const char* page, CStockKey** out);

    // ---- list ids ----
    BOOL GetValidListID(CQVSymbolListMgr* listMgr, CListID* listId, BOOL flag) override;
    BOOL GetDefaultListID(CQVSymbolListMgr* listMgr, CListID* listId, BOOL flag) override;
    // The first sub-group with symbols of the top groups of group type 1, as
    // a type-2 id of the sub-group. 0 (id unchanged) when there is none.
    BOOL GetDefaultGroupListID(CQVSymbolListMgr* listMgr, CListID* listId, BOOL flag) override;
    // The first symbol of a usable list: the given one, else the default list,
    // else the default group; "TSE.TW" when none has a symbol.
    BOOL GetValidSymbolID(CString& symbol, CListID* listId) override;
    BOOL AddSymbolList(const CListID* listId) override;

    // ---- stock lists ----
    // Makes and sets up the list of a list id (type 0-7), following the
    // redirections of a list that falls back to the default group. The caller
    // holds the list (count 1) and lets it go with Release.
    BOOL CreateStockList(CListID* listId, CStockList** out, BOOL fallback) override;
    // The user list "ID_<n>" (no redirection followed).
    virtual BOOL CreateNumberedList(int number, CStockList** out, BOOL fallback);
    // Benchmark (market and industry index) and related-symbol lists of a symbol.
    BOOL CreateBenchmarkList(const CStockAttr* attr, CStockList** out);
    BOOL CreateRelationList(const CStockAttr* attr, int kind, CStockList** out);
    // The list of the symbols related to a key by a relation kind (7: the
    // other listings of the symbol); the caller lets it go with Release.
    BOOL GetRelatedList(const CStockAttr* key, int kind, CStockList** out) { return CreateRelationList(key, kind, out); }
    BOOL GetBenchmarkSymbol(const char* symbol, CString& benchmark);
    // Ids related to a symbol by kind 1-7 (blank fields skipped).
    BOOL GetRelationIDs(const char* symbol, int kind, CStringArray& ids);

    // ---- column sets ----
    BOOL HasTitle(const char* titleId) override;
    BOOL GetDefaultTitleID(CString& titleId) override;
    // A column-set reference of the title manager, the set chosen by id (by
    // name with `byName`) or by index; the caller owns it. 0 when there is no
    // notify window or title manager, or no set (not even the default) to hold.
    BOOL CreateTitleRefByName(const char* name, CQuoteTitleRef** out, BOOL byName) override;
    BOOL CreateTitleRefByIndex(int index, CQuoteTitleRef** out) override;

    // ---- information table 17 (option and futures products) ----
    BOOL FindInfoRow(const char* key, CStringArray& row);
    BOOL GetInfoPairs(CStringArray& first, CStringArray& second);
    BOOL GetInfoThirdFields(const char* key, CStringArray& out);
    BOOL GetInfoItems(const char* key1, const char* key2, CStringArray& third, CStringArray& fourth);

    // ---- news (each answers 0 or does nothing without the news service) ----
    // The news service, created by Init and deleted by Fini.
    CNewsCage* GetNewsCage() const { return m_pNewsCage; }
    // A new empty headline list bound to the news service; the caller owns it
    // (Release).
    BOOL CreateNewsTitleList(CNewsTitleList** out);
    CNewsTitleList* NewNewsTitleList();
    // Fills a filter list with the providers the user may see and every
    // category; NewNewsFilterList makes a filled one (null when it cannot).
    BOOL FillNewsFilterList(CNewsFilterList* list);
    CNewsFilterList* NewNewsFilterList();
    BOOL GetNewsDetail(const QVNewsHeadline* record, CString* text, CString* extra);
    // The latest headline day over all providers as "%08d" (yyyymmdd), and
    // the earliest day of the provider whose headlines reach that day; FALSE
    // and an empty text when there is none.
    BOOL GetNewsLatestDay(CString& text);
    BOOL GetNewsEarliestDay(CString& text);
    // The news service's CNewsCage::GetOldestDate; FALSE without one.
    BOOL GetNewsOldestDate(CString& text);
    void SyncNews();
    // The news service drops every stored headline.
    void ClearNews();
    // The quote service's news of a symbol from a start date (yyyymmdd) over
    // `days` days, handed to the caller (who owns it); FALSE and none when
    // the id or the date is empty, the count is not positive or the service
    // gives no handle or no records.
    BOOL QueryStockNews(const char* symbol, const char* start, int days, CStockNewsList** out);
    void RemoveProviderNews(const char* providerCode);
    void AddNews(const char* providerCode);
    void RemoveNews(const char* providerCode);

    void SetColorSet(CColorSet* colorSet) { m_pColorSet = colorSet; }

    // Sends one notification to every registered window, then to the quote
    // data library's entry. Returns 1.
    LRESULT SendNotifyWndMsg(UINT message, WPARAM wParam, LPARAM lParam);

    // The five notification handlers (the notify window's whole message map).
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnSessionNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgServiceNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnQueryNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgDirectNotify(WPARAM wParam, LPARAM lParam);

    // ---- login and service events ----
    BOOL RebuildAuthorisedExchanges();
    BOOL LoadTradeSources();
    void PrepareSystemFiles();
    void RegisterSpreadsheetAddIn();
    // Trade name of a trade id: kind 0 stock, 1 futures.
    BOOL GetTradeSourceName(int kind, const char* tradeId, CString& name) const;
    // The user's login-right record of an exchange code, or null.
    const QVS_AUTHINFO* GetExchangeRight(const char* exchCode) const;
    int GetAuthorisedExchangeCount() const { return static_cast<int>(m_authExch.size()); }

    BOOL IsLogin() const;
    // The account-query login record of the session service: the user id and,
    // for kind 0, the branch code, else the first account of that kind.
    // FALSE without a record, when `loggedIn` is set and the session is not
    // logged in, or when no account has the kind (the account is emptied).
    BOOL GetQueryAccount(CString& account, CString& userId, int kind, BOOL loggedIn) const;
    // The program-wide account filter of the report windows: FALSE while it
    // is switched off; TRUE when no account is chosen or the account is
    // among the chosen ones.
    BOOL IsAccountSelected(const CString& account) const;
    // Switches the filter and sets its accounts; a text shorter than 7
    // characters with a non-zero number enters as its 7-digit form.
    void SetAccountFilter(BOOL on, const CStringArray& accounts);
    // Chooses the filter's accounts from source 1, the account-query
    // service's sales authorisation of the user (a user who is not a sales
    // user switches the filter off), or source 0, the account list of the
    // login's account-query record, and registers each chosen account at
    // the account-query service. Nothing changes when no account could be
    // had. Returns 1.
    BOOL RefreshSalesAccounts(int source);
    // The report streams of accounts at the message service under the
    // message id of an account-query kind (entry `kind` of the login record):
    // each added account subscribed, each removed one released; accounts in
    // both lists are left alone, empty texts skipped. FALSE without a message
    // id for the kind.
    BOOL SubscribeAccountReports(const CStringArray* added, const CStringArray* removed, int kind, BOOL loggedIn);
    CString GetHtmlServer() const { return m_htmlServer; }
    void SetHtmlServer(const char* host) { m_htmlServer = host ? host : ""; }
    CString GetUserID() const { return m_userId; }
    BOOL IsConnected() const { return m_connected != 0; }
    void SetConnected(BOOL connected) { m_connected = connected ? 1 : 0; }

    // Registered windows in order (diagnostics and tests).
    int GetNotifyWndCount() const;

    // A window whose symbol notifications (the quote kinds that carry a
    // symbol id, QVIsSymbolNotify) all go through its key pools: once a pool
    // of a window is added here, the relay hands such a notification to the
    // window only while one of its added pools holds the symbol (ids compare
    // without regard to case), and every other notification as before. The
    // pool tells the manager of the keys it takes in and lets go, as it
    // does, so a pool changed by a window served earlier in the same relay
    // is asked as it stands when its window's turn comes; a pool that ends
    // takes its ids with it. FALSE for a null pool or one already added for
    // another window or to another relay; TRUE when it is already there.
    BOOL AddNotifyPool(HWND hWnd, CStockkeyPoolMgr* pool);
    // The pool's window takes the symbol notifications of other symbols
    // again once it has no added pool left. FALSE when it was not added.
    BOOL RemoveNotifyPool(CStockkeyPoolMgr* pool);

    // The date (yyyymmdd) and time (hhmmss) of a moment in local time.
    static void SplitLocalTime(long long seconds, int* date, int* time);
    // The server date and time last passed on by quote kind 38 (0 before).
    int GetLastServerDate() const { return m_serverDate; }
    int GetLastServerTime() const { return m_serverTime; }

    // The user data folder used by the symbol-list and title managers, the
    // system files and the spreadsheet add-in. Given by the start-up (from
    // the path manager) before Init; empty keeps those services off.
    void SetUserDataFolder(const char* folder) { m_userDataFolder = folder ? folder : ""; }
    const CString& GetUserDataFolder() const { return m_userDataFolder; }
    // The user folder (Page, Layout, Favorite, Recent and Data are made
    // under it at login).
    void SetUserFolder(const char* folder) { m_userFolder = folder ? folder : ""; }
    // Install folder (source of the system files) and region ("TW", "CN").
    void SetInstallFolder(const char* folder) { m_installFolder = folder ? folder : ""; }
    void SetRegion(const char* region) { m_region = region ? region : ""; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    void OnLogin();
    void OnLogout();
    void OnServiceMessage(int type, const char* text);
    // A trade account's holdings changed: the record holds the trading
    // service's id (32 bytes at 0), the account (32 bytes at 32) and the
    // account type (32-bit at 64).
    void OnHoldingsChanged(const char* record);
    // A trading service logged in or out: the record holds the service's id
    // (32 bytes at 0) and the logged-in flag (32-bit at 32).
    void OnTradeServiceLogin(const char* record);
    // The session's connection dropped: the frame manager's quote status
    // takes its lost form and the connection shows as disconnected.
    void OnConnectionDropped();
    // The system parameters' real-time sorting right, from the user's
    // interface functions.
    void ApplyRealtimeSortRight();
    // Every main frame takes the font faces and bar settings of the system
    // parameters just read (CMainFrame::ApplySystemFonts).
    void ApplySystemFontsToFrames();
    // Every main frame shows the account-query screen's tab and opens its
    // page for the user's account-query mode.
    void RefreshQueryAccountViews();
    void ClearAuthorisedExchanges();
    void OnServerTime();

    // A registered window. An entry removed while a relay runs is only marked
    // and taken out when the outermost relay ends, so that no window moves
    // under a running relay.
    struct NotifyEntry {
        HWND hWnd = nullptr;
        bool removed = false;
    };
    std::vector<NotifyEntry> m_notifyList;
    int m_relayDepth = 0;
    bool m_listHasRemoved = false;
    // The ids of the added pools by window, and for each id the positions
    // in m_notifyList of the windows that hold it (stockmgr.cpp).
    struct PoolFilter;
    std::unique_ptr<PoolFilter> m_pools;
    void RelayToHolders(UINT message, WPARAM wParam, LPARAM lParam, size_t count);

    CQVSymbolListMgr* m_pSymbolListMgr = nullptr;
    CNewsCage* m_pNewsCage = nullptr;
    RODIvuviRer* m_pTitleMgr = nullptr;
    CAutoPlayListStore* m_pAutoPlayStore = nullptr;
    CString m_htmlServer;
    CString m_userId;
    // The user's extra features given to the symbol-list manager at login.
    CString m_extraFeatures;
    CMapStringToString m_tradeSources[2];
    std::vector<std::pair<CString, QVS_AUTHINFO*>> m_authExch;
    CColorSet* m_pColorSet = nullptr;
    int m_connected = 0;
    int m_accountFilterOn = 1;
    CStringArray m_selectedAccounts;
    int m_serverDate = 0;
    int m_serverTime = 0;

    CString m_userDataFolder;
    CString m_userFolder;
    CString m_installFolder;
    CString m_region = "TW";
};

// The program's one stock manager (null before start-up and after deletion).
extern CStockMgr* g_pStockMgr;

// Sends a notification to the stock manager's notify window and returns the
// result; 0 (dropped) when there is no stock manager or its window is gone.
LRESULT RelayToStockMgr(UINT message, WPARAM wParam, LPARAM lParam);

// Account-query mode of the logged-in user, set at login from the login
// service's account-query record: 0 none, 4 kind 1, 2 kind 3, 1 other kinds.
int GetAccountQueryMode();

// The symbol id in the symbol table's own form ("2330" -> "2330.TW"); FALSE
// (and the id unchanged) for an empty id, one the table does not hold, or
// without a stock manager.
BOOL NormalizeSymbolID(CStockMgrBase* mgr, CString& symbol);
