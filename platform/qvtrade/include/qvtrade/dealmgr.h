#pragma once
// The deal manager of the trade library (qvTrade): the session's trading
// services, the active one, their logins and connection states, their
// accounts, the order settings, and SendOrder, through which every order,
// change and cancel of the program leaves.
//
// Everything here runs on the user-interface thread. Requests go through the
// trade-service proxy, which runs them on worker threads; their answers come
// back to the manager's own message window and are handed on to the window
// that asked, as a sent message, while that window exists:
//
//   WM_VT_ORDER_RESULT  wParam: the send id, lParam: const VTOrderResult*
//   WM_VT_LOGIN_RESULT  wParam: 0,           lParam: const VTLoginResult*
//   WM_VT_SENT_ORDERS   wParam: VT_SENT_NEW or VT_SENT_CHANGE,
//                       lParam: const COrderArray* (the answered orders)
//
// The notice of sent orders follows the last answer of one SendOrder call:
// every answered order of the call, as answered; a refused order, or one
// whose answer was lost, carries VT_FLAG_SEND_FAILED and a negative
// ReportCode. Orders of requests dropped at a logout are not in it; a call
// of which nothing was answered sends no notice.
//
// The record lives for the call only; the receiver copies what it keeps.
// An order is sent once: a request whose answer is lost (time-out, cut
// connection) is reported as such and never sent again; whether the broker
// booked it is found by querying the day's orders.
#include "qvtrade/order.h"
#include "win32/afxcoll.h"
#include "qvtrade/tradeconfig.h"
#include "qvtrade/orderutil.h"
#include "qvtradeproxy/tradeproxy.h"

#include <memory>
#include <string>
#include <vector>

class CWnd;
class ICAPlugin;

class CTradeCenter;
class IAccountMaintenance;
class IAccountMgr;

inline constexpr UINT WM_VT_ORDER_RESULT = 0x8A31;
inline constexpr UINT WM_VT_LOGIN_RESULT = 0x8A32;
// The trade library's report message (the trade center's WM_VT_TRADE_REPORT).
inline constexpr UINT WM_VT_SENT_ORDERS = 0x536;
enum : int {
    VT_SENT_NEW = 101,      // answers to new orders (AUTH_NEW)
    VT_SENT_CHANGE = 102,   // answers to changes and cancels
};

// Connection states of CDealMgr::TradeConnState.
enum : int {
    VT_CONN_NONE = 0,
    VT_CONN_LOGGING_IN = 1,
    VT_CONN_READY = 2,
};

// Result codes of VTOrderResult::code besides the broker's own.
enum : int {
    VT_RESULT_OK = 0,
    VT_RESULT_NO_ANSWER = 8101,   // the answer never came: the order's fate is unknown
};

// The answer to one order of a SendOrder call.
struct VTOrderResult {
    int sendId = 0;          // the id SendOrder gave the order
    int option = 0;          // AUTH_OPTION of the call
    int code = 0;            // 0 done; otherwise the service's or broker's code
    bool answerLost = false; // no answer came: query the day's orders before acting again
    CString errorCode;       // the broker's error code text ("E13")
    CString message;         // the broker's or the service's words
    COrder order;            // the order as sent, with what the broker answered
                             // (order number, order id, trading date)
};

// The answer to a login.
struct VTLoginResult {
    CString tsid;
    int code = 0;            // 0 logged in
    CString message;
    int accounts = 0;        // accounts the login brought
};

// What the good-till check of an overseas order (CDealMgr::CheckGTCRule)
// looks at: the order's side, rule, price type, time, date, quantity, prices
// and trading date, and the symbol's reference price when the quote pool has
// the symbol (0 when not).
struct CheckGTCData {
    char BS = 0;
    int GTCRule = 0;
    int PT = VT_PT_LIMIT;
    bool bType10 = false;              // the order's price type is 10 (passed as PT 0)
    long GTCParam1 = VT_GTC_NO_TIME;   // hhmmss
    long GTCParam2 = VT_GTC_NO_DATE;   // yyyymmdd
    std::int64_t Volume = 0;
    VTPrice Price;
    VTPrice GTCPrice;
    double RefPrice = 0;
    long TDate = 0;                    // the order's trading date; 0: today
};

// An account of a trading service.
struct AccInfo {
    int kind = 0;            // 1 stock, 2 futures and options, 3 overseas
    CString account;         // account number
    CString text2;           // display text (the account holder's name)
    CString text3;           // second text (the login that owns it)
    CString text4;
    CString uid;             // the login that owns it
};

// A trading service as the library keeps it.
class CTradeServiceDat {
public:
    CString id;
    CString name;
    int GetAccCount() const { return static_cast<int>(accounts_.size()); }
    const AccInfo* GetAccount(int index) const;
    // The first account of a kind; null when there is none.
    const AccInfo* FindAccount(int kind, const char* account = nullptr) const;
    // Bits 1 stock, 2 futures and options, 16 overseas of the accounts held.
    int GetAccountKinds() const;

private:
    friend class CDealMgr;
    std::vector<AccInfo> accounts_;
};

// What the customer allows to be ordered from this program, per market: a
// flag word of switches, the limits and choices of the switches that have
// them, and for stocks the blocked and the allowed products (trade ids, at
// most kMaxProducts each, a product never in both).
class CTradeSafeSetting {
public:
    // Stock switches, and the extra bits of the credit and kind switches.
    enum : int {
        kStockMaxLots = 0x1,       // lots of one order at most stockLimitA (1-499)
        kStockMaxAmount = 0x2,     // price times shares at most stockLimitB ten-thousands (1-999)
        kStockCredit = 0x4,        // the credit trades of stockExtra refused
        kStockKinds = 0x8,         // the order kinds of stockExtra refused
        kStockBlocked = 0x10,      // the blocked products refused
        kStockAllowedOnly = 0x20,  // only the allowed products
    };
    enum : int { kNoMargin = 0x1, kNoShort = 0x2, kNoOddLot = 0x4, kNoStockMarket = 0x8 };
    // Futures and options switches, and the extra bits of the product switch.
    enum : int { kFutMaxLots = 0x1, kFutNoMarket = 0x2, kFutProducts = 0x4 };
    enum : int { kNoFutures = 0x1, kNoOptions = 0x2 };
    // The overseas switch; hkMode 0 limit orders only, 1 sell orders only.
    enum : int { kHKRestrict = 0x1 };
    static constexpr int kMaxProducts = 20;

    virtual ~CTradeSafeSetting() = default;

    int stockFlags = 0;
    int futFlags = 0;
    int hkFlags = 0;
    int stockLimitA = 0;
    int futLimit = 0;
    int stockLimitB = 0;
    int hkMode = 0;
    int stockExtra = 0;
    int futExtra = 0;

    void GetArNoProd(CStringArray& list) const;
    void SetArNoProd(const CStringArray& list);
    void GetArUseProd(CStringArray& list) const;
    void SetArUseProd(const CStringArray& list);
    const std::vector<CString>& NoProducts() const { return noProd_; }
    const std::vector<CString>& UseProducts() const { return useProd_; }

    // 0 when a new order may be sent; else the id of the message that says
    // which switch refuses it (`why`: its text, with the limit it names).
    UINT Check(const COrder& order, CString* why = nullptr) const;

private:
    std::vector<CString> noProd_;
    std::vector<CString> useProd_;
};

// The order entry's settings of one setting type (0 stocks, 1 and 6
// futures, 2 options, 4 overseas, 5 stocks of the second kind): the
// price-side rule, 0, 1 or 2.
class CTPSettingType {
public:
    int GetRTBSType() const { return m_nRTBSType; }
    void SetRTBSType(int rule) { m_nRTBSType = rule >= 0 && rule <= 2 ? rule : 0; }

private:
    int m_nRTBSType = 0;
};

// Order settings: one flag word per market (stock, futures and options,
// overseas) and the route value. Bit 0x001 or 0x400 of a word asks for a
// confirmation before an order of that market is sent.
class CTradePriceSetting {
public:
    enum : int { kStockWord = 0, kFutOptWord = 1, kOverseasWord = 2 };
    enum : DWORD { kConfirm = 0x001, kConfirm2 = 0x400 };
    int route = 0;
    DWORD words[3] = {kConfirm2, kConfirm2, kConfirm2};
    CTradeSafeSetting safe;
    static constexpr int kSettingTypes = 7;
    // The settings of a setting type (0-6), null for another.
    CTPSettingType* GetTPSettingType(int type) {
        return type >= 0 && type < kSettingTypes ? &types[type] : nullptr;
    }
    int GetTradeBarPaneType() const { return tradeBarPaneType; }
    void SetTradeBarPaneType(int type) { tradeBarPaneType = type; }
    // Whether a symbol chosen in the main window's symbol box is also put
    // into the current order pane (off unless the customer turns it on).
    BOOL GetPriceToOrder() const { return priceToOrder ? TRUE : FALSE; }
    void SetPriceToOrder(BOOL on) { priceToOrder = on ? 1 : 0; }
    CTPSettingType types[kSettingTypes];
    int tradeBarPaneType = 0;
    int priceToOrder = 0;
    // The open/close code a futures or options order started from a quote
    // takes: with kUseOffset in `flags`, kDayTrade in `kinds` gives day trade
    // (VT_OFFSET_DAYTRADE), else kAuto gives automatic (VT_OFFSET_AUTO).
    struct OpenCloseDefault {
        enum : DWORD { kUseOffset = 0x4 };
        enum : DWORD { kDayTrade = 0x1, kAuto = 0x2 };
        DWORD flags = 0;
        DWORD kinds = 0;
    } openClose;
    // The open/close code of the record; -1 when it sets none.
    int DefaultOffset() const;
    // The word of an order's market kind (0 and 5 stock, 1-3 and 6 futures
    // and options, 4 overseas).
    DWORD WordOfDeal(int deal) const;
    bool ConfirmFor(int deal) const { return (WordOfDeal(deal) & (kConfirm | kConfirm2)) != 0; }
    // Reads and writes the settings file ("key=value" lines); a missing file
    // leaves the defaults. Writing replaces the file whole or not at all.
    bool Load(const std::string& path);
    bool Save(const std::string& path, std::string* error = nullptr) const;
};

// Five numbers of a broker's trade bar for one market kind; the preset
// values stand when the broker names none.
struct TradeBarSetting {
    int value[5] = {99, 15, 7, 1, 1};
};

class CDealMgr {
public:
    // Creates the one manager (a second call returns the same one) with the
    // session's trading services from the proxy. Call after VTInit/VTPInit.
    static CDealMgr* Create();
    // Cancels what is outstanding, gives back the services and destroys the manager.
    static void Destroy();

    // ---- services
    int GetServiceCount() const;
    CString GetServiceID(int index) const;
    // The id of the service at `index`; empty when out of range.
    CString Index2TSID(int index) const { return GetServiceID(index); }
    CString GetActServiceTSID() const;
    BOOL SetActService(int index);
    // The service object (borrowed; valid until Destroy), loading the
    // service's library the first time; null when it cannot be loaded.
    ITSObject* GetTSObject(const char* tsid = nullptr);
    // The service's settings object (borrowed); null as GetTSObject.
    ITSConfig* GetConfigObject(const char* tsid = nullptr);
    CTradeServiceDat* GetTradeService(const char* tsid = nullptr);
    // VT_CONN_NONE, VT_CONN_LOGGING_IN or VT_CONN_READY.
    int TradeConnState(const char* tsid = nullptr) const;
    // Bits 1 stock, 2 futures and options, 16 overseas.
    int GetAccountSupportTrade(const char* tsid = nullptr) const;
    // The product kinds the service's accounts can trade: bits 1 stock,
    // 2 futures, 4 options, 8 option combinations, 16 overseas.
    int GetSupportTrade(const char* tsid = nullptr) const;

    // ---- the service's presentation lists (qvtrade/tradeconfig.h), read
    // afresh from its trade layout on each call. FALSE (outputs emptied) for
    // an unknown service or a layout that does not parse; a layout without
    // the lists gives empty ones.
    BOOL GetActReportInfoList(const char* tsid, CActReportInfoLists& lists);
    BOOL GetSupportMarket(const char* tsid, std::vector<CMarketInfo>& markets);
    // Whether the service places orders of quote symbols of a symbol type (1
    // stock, 6 futures, 9 options, 12 emerging stock, 16 overseas): its
    // product mask (VTGetTSServiceType) has the type's bit; a service that
    // names no product bits trades every type the library places. FALSE for any
    // other type.
    BOOL IsSupportedTradeSymbolType(const char* tsid, int symbolType) const;
    BOOL GetSupportCurrency(const char* tsid, std::vector<CCurrencyInfo>& currencies);
    BOOL GetSupportExchange(const char* tsid, std::vector<CExchangeInfo>& exchanges);
    BOOL GetTradeDefaultSetting(const char* tsid, TradeDefaultSetting& setting);
    // The open/close codes an order of a market kind may carry, in the order
    // they are offered (automatic, open, close for the futures and options
    // kinds 1, 2, 3 and 6); empty for the other kinds. The day-trade code is
    // shown in reports only: the services take no order with it.
    static std::vector<int> GetOffSetAry(int deal);
    // The broker's default trade settings of the active service (its flag
    // byte is the first value's low byte).
    BOOL GetTradeDefault(TradeDefaultSetting& setting) { return GetTradeDefaultSetting(GetActServiceTSID(), setting); }
    BOOL GetViewSetting(const char* tsid, std::map<WORD, ViewSetting>& settings);
    BOOL GetExtraConfig(const char* tsid, std::map<CString, CString>& extra);
    BOOL GetSourceList(const char* tsid, CSourceLists& sources);
    BOOL GetActionList(const char* tsid, std::map<int, CString>& actions);
    BOOL GetPwdSetting(const char* tsid, int& first, int& second);
    // One of the broker's HTML messages of a service (the login notice
    // 10002 "LoginDBMessage", the start message 10001 "StartMessage", ...):
    // the page address or the HTML text to show and the size the broker
    // asks for (0: the caller's). FALSE when the service has no such message.
    BOOL GetHtmlTextMessage(const char* tsid, int number, const char* key, CString& url, CString& text, int& width,
                            int& height);
    // The footer strip a trade view of a footer number shows for a service
    // (the "Footer" entries of the broker's "Footers" list): its page address
    // and its HTML text. FALSE when the service has no such footer.
    BOOL GetFooter(const char* tsid, DWORD footerId, CString& url, CString& text);
    // The height of that footer for the active service; 0 without one.
    int GetFooterHeight(DWORD footerId);
    // The broker's trade-bar setting of a market kind (6: futures and
    // options), the "TradeBarSetting" entries of its "TradeBarSettings" list:
    // five numbers, of which the fourth asks a limit-price FOK order and the
    // fifth a limit-price IOC order to be turned into ROD (not 0: turn).
    // FALSE, the record left as it was, when the service has no entry of
    // five numbers for the kind.
    BOOL GetTradeBarSetting(const char* tsid, int marketKind, TradeBarSetting& setting);
    // The order in which the broker wants the market kinds' order entries
    // offered (the layout's "TradeBarSeq" attribute "Value": market kinds
    // 0-6, comma-separated). FALSE, `kinds` emptied, when the service's
    // layout names none or the text is not a list of distinct kinds 0-6.
    BOOL GetTradeBarSeq(const char* tsid, std::vector<int>& kinds);
    static BOOL ParseTradeBarSeq(const char* text, std::vector<int>& kinds);
    // "BrokerID" and "BrokerName" of the service's settings object.
    BOOL GetBrokerInfo(const char* tsid, std::map<CString, CString>& info);
    // The service's home view group: the "GroupDoc" element of the lists'
    // "HomeLayout" as XML text (its "DefaultHome" says whether the trade
    // page opens on it); empty when the layout has none.
    CString GetHomeLayout(const char* tsid);
    // The order-entry surface of a service's trade pane: 1 when the broker
    // takes orders on its web trade page (the layout's "GroupDocs"
    // attribute "TradeBarType"), 0 for the program's order bar.
    int GetTradeBarType(const char* tsid);
    // The certificate setting the broker asks its certificate plug-in to
    // check with (the layout's "CASetting" attribute "Value", e.g. the days
    // before the end that count as near it). FALSE, `value` unchanged, when
    // the service's layout has none.
    BOOL GetCASetting(const char* tsid, int& value);
    // The broker's own report program of a service: a file name in the
    // program folder (the layout's "TradeExe" attribute "Name"); empty when
    // the layout names none.
    CString GetTradeExe(const char* tsid);

    // ---- login
    // Starts the login of a service; the answer goes to `notify` as
    // WM_VT_LOGIN_RESULT. FALSE when it cannot start (unknown service, a
    // login already running, empty login id).
    BOOL Login(const char* tsid, const char* loginId, const char* password, HWND notify);
    // Forgets the login, its accounts and credentials; outstanding answers
    // of the service are dropped.
    BOOL Logout(const char* tsid);
    // Takes over a login the trade connection made on the service's object:
    // the object's accounts become the service's and the service is ready.
    // FALSE for an unknown service or one without an object.
    BOOL AdoptLogin(const char* tsid, const char* loginId);
    // The trade connection logged the service out: its accounts and login
    // are forgotten and outstanding answers dropped, without a request.
    BOOL ForgetLogin(const char* tsid);
    // Reads the accounts of a logged-in service again from its service
    // object (further logins add theirs); `reserved` is 0. FALSE for a
    // service that is not logged in.
    BOOL UpdateAccount(const char* tsid, int reserved = 0);

    // ---- signed orders
    // The certificate that signs the orders of the service's accounts whose
    // kinds (VTP_ACC_*) are in `kindMask` (bit 1 << kind): a certificate
    // plug-in of VTPGetCAObject (the manager takes a reference) and the
    // signer (the certificate's serial or its CN). Each signature asks the
    // customer for the certificate password; an order that cannot be signed
    // does not leave. A null plug-in or empty signer stops signing. A logout
    // forgets the signer. FALSE for an unknown service.
    BOOL SetOrderSigner(const char* tsid, ICAPlugin* plugin, const char* signer, int kindMask);
    // Whether the orders of the service's accounts of `kind` are signed.
    BOOL IsOrderSigned(const char* tsid, int kind) const;
    // The text a certificate signs for an order: the order's fields as they
    // go to the broker, joined with '|'.
    static CString OrderSignText(const VTPRows& rows);

    // ---- accounts
    // Fills an account block of the service for a request: the account of
    // `account` (any kind when `kind` is -1), its owner's login and kind.
    BOOL BuildRequestAccInfo(ITSObject* object, VTP_ACCOUNT_INFO* info, const char* account, const char* account2,
                             char kindChar, int kind);
    // Words of a result code.
    static BOOL XferErrorCode(int code, CString& text);
    // The date type of a trade type for the service's trading dates
    // (VTSetTDate): 1 stock, 2 futures and options, 3 overseas.
    // The trade-date type whose date an order of this trade type is booked on, as the trading
    // service keys its dates: 0 stock, 3 futures and options, 100 overseas.
    static int ConvertTT2TDateType(int tt) {
        switch (COrderUtil::Transform(tt)) {
        case 2: return 3;
        case 3: return 100;
        default: return tt >= 100 ? 100 : 0;
        }
    }

    // ---- accounts the trade views last used (kept for the program's run)
    // The account last chosen in a view's account selector.
    static inline CString strAccLastTradeID;
    static inline CString strAccLastTradeIDFutOpt;
    // The account a querying view opens on, by kind: stock, futures and
    // options, overseas.
    static inline CString strViewAccLastTradeID;
    static inline CString strViewAccLastTradeIDFutOpt;
    static inline CString strViewAccLastTradeIDHK;
    // The customer's credit type the change dialogs are given (0 cash).
    int GetCreditType() const { return creditType_; }
    void SetCreditType(int type) { creditType_ = type; }

    // The good-till setting of an overseas order (CGTCSettingDlg, modal
    // with `parent` as owner): 1 when the customer confirmed and the order
    // holds the new values, 0 when cancelled or for an order of another market.
    static int GTCSettingDlg(COrder* order, CWnd* parent);
    // The good-till rule of an overseas order good till a date (TT
    // VT_TT_GTC): VT_CHECK_OK, or the check code of the first thing the
    // overseas service would not take, its words shown on `owner` when given.
    // Refused: a side other than buy or sell; a rule other than "till a date"
    // (the day rule is no good-till order, "till cancelled" is not offered);
    // a date that is no day of the calendar or lies before the trading date;
    // a time that is neither "none" nor a time of day; a price type other
    // than limit or market (type 10 among them); a limit without a price
    // above 0; a trigger price (the service's orders carry none); a
    // quantity of 0 or of a million shares or more.
    static int CheckGTCRule(const CheckGTCData& data, HWND owner = nullptr);

    // ---- orders
    CTradePriceSetting* GetTradeSetting() { return &setting_; }
    // Reads the settings of the user's file (kept as the file SaveTradeSetting
    // writes); a missing file leaves the defaults. FALSE when it cannot be read.
    BOOL LoadTradeSetting(const char* path);
    // Writes the settings to the file of the last LoadTradeSetting; FALSE
    // without one or when it cannot be written.
    BOOL SaveTradeSetting();
    // The confirmation flag of a list as the senders compute it.
    BOOL NeedConfirm(const COrderArray& orders) const;
    // Sets an order's trading date: the service's published date (VTSetTDate),
    // else today's.
    void GetOrderTDate(COrder& order) const;
    // Sends a list of orders (AUTH_OPTION `option`). Each order is checked
    // first; one refused order stops the whole list before anything leaves
    // (its words are shown on `owner`). With `confirm` the customer is asked
    // first. A new order without a client reference gets one (CID). Several
    // new orders, or cancels, of one account and market leave as one
    // multi-item request. Returns non-zero when requests were started; *sent
    // is the number of orders they carry and each order's answer (with its
    // own send id, in the list's order) arrives at `owner` as
    // WM_VT_ORDER_RESULT; after the call's last answer `owner` gets
    // WM_VT_SENT_ORDERS with all of them. An order that
    // still has a request running is refused, as is a new order whose client
    // reference has already left (a new order is sent once; to place another,
    // make a new record) and anything for a service that is not logged in.
    int SendOrder(COrderArray& orders, int option, int* sent, HWND owner, HWND frame, BOOL confirm);
    // Drops the answers of every running request (what was sent stays sent);
    // a request still running keeps its order from a second action until it ends.
    void CancelRequest();
    // Number of requests still running.
    int GetPendingCount() const;
    // The trade centre (the day's orders and fills kept for chart marks).
    CTradeCenter* GetTradeCenter() const;

    // The send id of an order currently running, 0 when there is none.
    int FindPending(const COrder& order) const;

    // ---- account maintenance
    // The window that maintains the login's accounts (qvtrade/accountstore.h);
    // it stays set across managers. Null: none.
    static void SetAccountMaintenance(IAccountMaintenance* maintenance);
    // Opens that window for `frame`. FALSE without one or when it does not open.
    BOOL SetMaintAcct(CWnd* frame);
    // The program's multi-account store, which the library asks for the
    // default account of a market and the list of login UIDs; it stays set
    // across managers. Null: none.
    static void SetAccMgrIF(IAccountMgr* accounts);
    static IAccountMgr* GetAccMgrIF();

    // When set, the automatic query after a service check is skipped.
    int bDelayQuery = 0;
    DWORD dwResetFlag = 0;

    CDealMgr(const CDealMgr&) = delete;
    CDealMgr& operator=(const CDealMgr&) = delete;

    struct Impl;

private:
    CDealMgr();
    ~CDealMgr();
    static LRESULT CALLBACK WndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
    std::unique_ptr<Impl> impl_;
    CTradePriceSetting setting_;
    std::string settingPath_;
    int creditType_ = 0;
};

// The one deal manager, or null before CDealMgr::Create (callers then skip trading).
CDealMgr* DealMgr();
