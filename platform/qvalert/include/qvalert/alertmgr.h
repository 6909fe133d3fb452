#pragma once
// The alert manager: the user's alerts per symbol (AlertList.xml in the user's
// data folder), evaluated on every quote notification, and the alerts raised.
#include "qvstock/stockkey.h"
#include "win32/winuser.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

// Alert kinds and their condition codes.
enum QvAlertKind {
    ALERT_PRICE = 48,    // codes: 0 at or above, 1 at or below, 2 crosses the value (either way)
    ALERT_VOLUME = 49,   // code 0: the day's total volume reaches the value
    ALERT_LIMIT = 50,    // codes: 0 trades at the up limit, 1 at the down limit (value unused)
};

struct QvAlertItem {
    int kind = ALERT_PRICE;
    int code = 0;
    std::string value;   // as the user typed it: a price ("600.5") or a volume ("12000")
    bool active = true;
    bool fired = false;  // raised today; cleared at the start of each day
};

struct QvAlertList {
    std::string symbol;
    std::vector<QvAlertItem> items;
    CStockKey* key = nullptr;      // the manager's key of the symbol (GetNewStockKey)
    int lastPrice = QV_MISSING;    // price at the previous evaluation, for crossings
};

// One alert raised.
struct QvAlertHit {
    std::string symbol;
    int kind = 0;
    int code = 0;
    std::string value;
    int date = 0;            // trading date (yyyymmdd)
    int time = 0;            // seconds after midnight of the trade that raised it
    int price = QV_MISSING;  // in the symbol's price units
    long long volume = 0;    // the day's total volume then
};

class CAlertHistDlg;

// The program behind the alert history window: a double click on a raised
// alert opens its symbol through it (mode 0, the symbol's default page).
class IAlertHistHost {
public:
    virtual ~IAlertHistHost() = default;
    virtual BOOL PostSymbol(const char* symbol, int mode) = 0;
};

class IAlertMgr {
public:
    virtual ~IAlertMgr() = default;
};

class CQvAlertMgr : public IAlertMgr {
public:
    explicit CQvAlertMgr(bool bMain = false);
    ~CQvAlertMgr() override;
    CQvAlertMgr(const CQvAlertMgr&) = delete;
    CQvAlertMgr& operator=(const CQvAlertMgr&) = delete;

    // Reads <dataFolder>/AlertList.xml (no file: no alerts) and subscribes the
    // symbols. Returns 1, or 0 when the file cannot be read (it is then left
    // untouched until alerts are changed).
    int Init(const char* dataFolder, const char* appId, HWND parent, const char* soundFolder);
    void Fini();
    // The account's own folders after a login: the alerts are read again from
    // <dataFolder>/AlertList.xml (the symbols subscribed anew); the raised
    // alerts of the day stay. Nothing for the folder in use. FALSE when the
    // file cannot be read.
    BOOL ResetFolder(const char* dataFolder, const char* soundFolder);
    const std::string& GetDataFolder() const { return m_folder; }
    const std::string& GetSoundFolder() const { return m_soundFolder; }

    // A quote notification (kind and the record VDGetNotify gives): evaluates the alerts of its symbol. Returns 1 when
    // an alert was raised.
    LRESULT OnVDSDataNotify(WPARAM kind, LPARAM data);
    // Keyboard messages of the alert history window (Tab, Enter, Escape):
    // TRUE when the window took the message.
    BOOL FilterAlertMsg(MSG* msg);
    BOOL AlertHistPreTranslateMessage(MSG* msg) { return FilterAlertMsg(msg); }
    // Moves the alerts raised since the last call into the history and, when
    // messages are shown and a parent window is known, posts
    // WM_QVALERT_RAISED (count in wParam) to it.
    void AlertIdleProc();

    // The write lock of the alert map; the holding thread may take it again.
    void AlertWLock();
    void AlertWUnlock();
    // Symbol id to alert list; read or change only under AlertWLock.
    std::map<std::string, QvAlertList>& AlertMap() { return m_map; }

    // Subscribes a key for every symbol of the map that has none. Returns the
    // number of keys made.
    int GetNewStockKey();
    // Reloads AlertList.xml; keys of symbols no longer listed are dropped.
    BOOL AlertParamUpdate();

    // Changing alerts (each saves AlertList.xml). FALSE for a bad symbol, kind,
    // code or value.
    BOOL AddAlert(const std::string& symbol, const QvAlertItem& item);
    BOOL RemoveAlert(const std::string& symbol, int index);
    BOOL SetAlertActive(const std::string& symbol, int index, bool active);

    // Clears the raised marks for a new trading day.
    void ResetDay();

    std::vector<QvAlertHit> GetAlertHistory() const;
    void ClearAlertHistory();
    void SetShowAletMsg(BOOL show) { m_showMsg = show; }
    BOOL GetShowAletMsg() const { return m_showMsg; }
    const std::string& GetLastError() const { return m_error; }
    std::string GetAlertListPath() const;

    IAlertMgr* getAlertMgr() { return this; }

    // ---- windows ----
    // The alert set-up dialog: every alert with its symbol, condition and
    // state; alerts added (symbol, condition, value), deleted and switched on
    // or off, each change saved at once. `symbol` (a code or id) is filled in
    // for a new alert. `dataFolder` and `flag` are accepted for callers that
    // pass them (the manager keeps its own folder). TRUE when an alert was
    // changed; FALSE without a manager.
    static BOOL SetupAlert(const char* dataFolder, CQvAlertMgr* mgr, const char* symbol, HWND owner, int flag);
    // Shows the alert history window (made on first use, owned by `owner`):
    // the alerts raised today, newest first, kept up to date by
    // AlertIdleProc. FALSE without a manager or when the window cannot be made.
    static BOOL AlertHistory(const char* userFolder, CQvAlertMgr* mgr, HWND owner, int flag);
    // With the switch on, AlertIdleProc shows the history window itself when
    // alerts are raised (owned by the parent window given to Init).
    void SetShowAlertHistDlg(BOOL show) { m_showHist = show != FALSE; }
    BOOL GetShowAlertHistDlg() const { return m_showHist; }
    // The history window, null before it is made; hiding it keeps it.
    HWND GetAlertHistWnd() const;
    void CloseAlertHistory();
    // The program that opens the symbols of the history window (one at a
    // time; removing another than the one registered does nothing).
    void AddAlertHistDlg(IAlertHistHost* host);
    void RemoveAlertHistDlg(IAlertHistHost* host);
    IAlertHistHost* GetAlertHistHost() const { return m_histHost; }
    // A double click on row `row` of the history window (newest first): the
    // alert's symbol goes to the host. FALSE without a host or such a row.
    BOOL OpenHistorySymbol(int row);

    // ---- order entry
    // The trade request of an alert: order entry for the symbol (its id),
    // given the quote field the alert watched (48, the trade price, for a
    // price alert) and a price in the symbol's price units (QV_MISSING for
    // none). The program behind the manager opens it; this manager opens
    // nothing and returns FALSE.
    virtual BOOL OnTradeRequest(const char* symbol, int field, int price);
    // The order button of the history window for row `row` (newest first):
    // a price alert asks with the price it was raised at, the others
    // without a price. FALSE without such a row or when nothing opened.
    BOOL RequestHistoryTrade(int row);

private:
    bool Load(std::map<std::string, QvAlertList>& out);
    bool Save();
    bool Evaluate(QvAlertList& list);
    bool ShowHistoryWindow(HWND owner);
    void RefreshHistoryWindow();

    mutable std::recursive_mutex m_lock;
    std::map<std::string, QvAlertList> m_map;
    std::unordered_map<const CStockKey*, QvAlertList*> m_byKey;
    std::unique_ptr<CStockkeyPoolMgr> m_pool;
    std::vector<QvAlertHit> m_pending;
    std::vector<QvAlertHit> m_history;
    std::string m_folder;
    std::string m_soundFolder;
    std::string m_error;
    HWND m_parent = nullptr;
    BOOL m_showMsg = TRUE;
    bool m_main = false;
    bool m_showHist = false;
    CAlertHistDlg* m_histDlg = nullptr;   // the history window (alerthist.cpp)
    IAlertHistHost* m_histHost = nullptr;
};

// Posted to the parent window by AlertIdleProc.
inline constexpr UINT WM_QVALERT_RAISED = WM_APP + 0x1A1;

// Holds the alert map's write lock for a scope.
class CAlertWLockGuard {
public:
    explicit CAlertWLockGuard(CQvAlertMgr& mgr) : m_mgr(mgr) { m_mgr.AlertWLock(); }
    ~CAlertWLockGuard() { m_mgr.AlertWUnlock(); }
    CAlertWLockGuard(const CAlertWLockGuard&) = delete;
    CAlertWLockGuard& operator=(const CAlertWLockGuard&) = delete;
private:
    CQvAlertMgr& m_mgr;
};

// Parses a decimal text into price units of the given number of decimals
// ("600.5" with 2 gives 60050). FALSE for anything else or more decimals.
bool QvAlertParseScaled(const std::string& text, int decimals, long long* out);
