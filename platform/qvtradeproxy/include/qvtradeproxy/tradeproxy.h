#pragma once
// The trade-service proxy (qvTradeProxy2) and the service calls of the trade
// library (qvTradeObj).
//
// The proxy loads the trading-service library of each service of the session's
// trading-service list ("lib<id>.so" in the folder given to VTInit), takes its
// one service object and hands it out as an ITSObject. Requests made from an
// ITSObject run on worker threads: `ITSRequest::Call` returns at once and the
// answer is posted to the window of the notify record (message and lParam as
// given), or the event of a tracker record is set. Nothing here waits on the
// network on the caller's thread, except the synchronous VTPGet_* calls.
//
// Every object is reference counted: what a call hands out carries one
// reference for the caller, who gives it back with Release.
#include "win32/types.h"

#include <cstddef>
#include <string>
#include <vector>

// ---- records ------------------------------------------------------------------

// One trading service of the session (288 bytes).
struct VTP_TSINFO {
    char id[32];
    char name[256];
};
static_assert(sizeof(VTP_TSINFO) == 288);

// Where a finished request is reported: PostMessage(hWnd, msg, 0, lParam).
// With hWnd null and msg 0, lParam is an event handle that is set instead.
struct VTP_NOTIFYPARAM {
    HWND hWnd;
    UINT msg;
    LPARAM lParam;
};

// Account kinds of VTP_ACCOUNT_INFO::type.
enum : int {
    VTP_ACC_ALL = 0,
    VTP_ACC_STOCK = 1,
    VTP_ACC_FUTOPT = 2,
    VTP_ACC_OVERSEAS = 3,
    VTP_ACC_STOCK2 = 4,
};

#pragma pack(push, 4)
// An account of a trading service (4,464 bytes).
struct VTP_ACCOUNT_INFO {
    int type;                 // 0
    char tradeId[32];         // 4: the account number
    char tradeKey[800];       // 36
    char uid[256];            // 836: the login that owns the account
    char displayUid[256];     // 1092
    char password[256];       // 1348
    int changePassword;       // 1604
    int credit;               // 1608
    char cid;                 // 1612: the kind character the record was built with ('5': a query view's)
    char reservedPad[3];      // 1613
    char ssid[64];            // 1616: the trading service the record was built for
    char reserved[1480];      // 1680
    int messageFlag;          // 3160
    char message[1036];       // 3164
    int webLogin;             // 4200: the broker's overseas web page takes the account's login
    char further[260];        // 4204
};
#pragma pack(pop)
static_assert(sizeof(VTP_ACCOUNT_INFO) == 4464);
static_assert(offsetof(VTP_ACCOUNT_INFO, webLogin) == 4200);
static_assert(offsetof(VTP_ACCOUNT_INFO, uid) == 836);
static_assert(offsetof(VTP_ACCOUNT_INFO, password) == 1348);
static_assert(offsetof(VTP_ACCOUNT_INFO, messageFlag) == 3160);
static_assert(offsetof(VTP_ACCOUNT_INFO, ssid) == 1616);

#pragma pack(push, 4)
// The certificate a login's accounts of one kind sign with, as the broker's
// login answer names it (2,224 bytes; texts zero-terminated UTF-8). A
// certificate is identified by "signer-signerKey-classId".
struct VTP_CAINFO {
    int type;                 // 0: the account kind (VTP_ACC_*)
    int require;              // 4: non-zero when the broker requires the certificate
    char classId[128];        // 8: the certificate component (VTPGetCAObject)
    char param[256];          // 136: the component's parameter text
    char signer[512];         // 392: the customer's id or the certificate's serial
    char signerKey[256];      // 904
    char message[512];        // 1160: a notice (HTML) to show after login
    char signText[256];       // 1672: the text to sign after login
    int signMode;             // 1928: 0 or 1 when the text is to be signed
    char reserved[255];       // 1932
    char extra[33];           // 2187: "1": no state check; "2": no certificate button
    int extraValue;           // 2220
};
#pragma pack(pop)
static_assert(sizeof(VTP_CAINFO) == 2224);
static_assert(offsetof(VTP_CAINFO, param) == 136);
static_assert(offsetof(VTP_CAINFO, signer) == 392);
static_assert(offsetof(VTP_CAINFO, signerKey) == 904);
static_assert(offsetof(VTP_CAINFO, message) == 1160);
static_assert(offsetof(VTP_CAINFO, signText) == 1672);
static_assert(offsetof(VTP_CAINFO, signMode) == 1928);
static_assert(offsetof(VTP_CAINFO, extra) == 2187);
static_assert(offsetof(VTP_CAINFO, extraValue) == 2220);

// One message source of a trading service: a channel of the trade-message
// library and the stream it carries. The caller zeroes the record and presets
// the channel to -1; texts are zero-terminated within their width.
struct VTP_MSGSOURCE {
    int channel;              // 0: channel number, -1 when none
    char origin[32];          // 4
    char account[512];        // 36
    char label[288];          // 548
    char textA[512];          // 836
    char textB[264];          // 1348
    char address[512];        // 1612
    int port;                 // 2124
    char msgId[128];          // 2128: empty: not a source
    char msgKey[128];         // 2256
    char extra[2080];         // 2384
};
static_assert(sizeof(VTP_MSGSOURCE) == 4464);
static_assert(offsetof(VTP_MSGSOURCE, port) == 2124);
static_assert(offsetof(VTP_MSGSOURCE, extra) == 2384);

// The quote account information of a login answer: what the program needs
// to log in to the session and quote servers by its trade login (texts
// zero-terminated UTF-8). No password is carried: the session login uses the
// trade login's own credentials.
struct VTP_QUOTEACC_INFO {
    char quoteUserId[64];     // the session login id; empty: no exchange right
    char server[4][256];      // the quote servers ("host:port"), empty ones unused
    short serverFlag;         // the quote servers' kind (kept as given)
    char rightText[512];      // the rights the broker grants ("Exch:1,2;News:1")
    char pullFreq[32];        // the quote pull frequency
    char userName[256];       // the customer's name as the broker shows it
};

// A broker or branch record of a service's configuration (297 bytes): code,
// name and market letters, each a zero-terminated text. A record whose first
// byte is 0 is empty.
struct VTP_BRANCH_INFO {
    char code[32];
    char name[256];
    char market[9];
};
static_assert(sizeof(VTP_BRANCH_INFO) == 297);

// The order-type setting of a service's configuration: whether it is set
// and the broker's kind of margin business (2: the broker runs its own
// margin accounts; otherwise margin goes through an agency).
struct VTP_ORDERTYPE_SETTING {
    int set;
    int marginKind;
};

// The trade server of a service's configuration (64 bytes): its host and the
// path of its pages, each a zero-terminated text.
struct VTP_SERVER_INFO {
    char server[32];
    char path[32];
};
static_assert(sizeof(VTP_SERVER_INFO) == 64);

#pragma pack(push, 4)
// The login request (564 bytes).
struct VTP_LOGIN_INFO {
    int silent;
    int loginType;          // 0-4, 9 or 10
    char userId[32];
    char loginId[256];
    char password[256];
    int multiMarket;
    int userLevel;
    int settleType;
};
// The logout request (552 bytes).
struct VTP_LOGOUT_INFO {
    int silent;
    int loginType;
    char userId[32];
    char loginId[256];
    char uid[256];
};
#pragma pack(pop)
static_assert(sizeof(VTP_LOGIN_INFO) == 564);
static_assert(sizeof(VTP_LOGOUT_INFO) == 552);

// The order and fill queries of the day: the trading date (yyyymmdd), the
// trade type and the quiet flag (a query the user did not ask for).
struct VTP_QUERY_INFO {
    int date;
    int tradeType;
    int quiet;
};
struct VTP_TFX_QUERY_INFO {
    int kind;
    int tradeType;
    int quiet;
};

// The holdings queries: a stock account's current holdings and a futures and
// options account's open positions (the date of the record is not sent: the
// service answers for its trading day).
struct VTP_QUERY_INFO2 {
    int date;
    int quiet;
};
struct VTP_TFX_QUERYOI_INFO {
    int date;
    int kind;
    int quiet;
    int reserved;
};

// ---- one order and its fills ----------------------------------------------------
//
// The key records of the single-order look-ups (VTPGet_*QueryOrderMatch*).
// `kind` 1 asks for the order, 2 for the order and its fills; `value`,
// `value1` and `value2` are kept as the caller gives them. Texts are
// zero-terminated; an empty key text does not take part in the look-up.

// An order named by its order id.
struct VTP_QUERYOID_INFO {
    int value;
    char oid[32];
    int kind;
};
struct VTP_TFX_QUERYOID_INFO {
    int value;
    char oid[32];
    int kind;
};
// An order named by its order number and order id (at least one of them).
struct VTP_QUERYORDERNO_INFO {
    int value;
    char orderNo[20];
    char oid[32];
    int kind;
    int value1;
    int value2;
};
// The futures and options form (88 bytes); the second key is the service's
// and not read by it.
struct VTP_TFX_QUERYORDERNO_INFO {
    int value;
    char orderNo[20];
    char key2[20];
    char oid[32];
    int kind;
    int value1;
    int value2;
};
static_assert(sizeof(VTP_QUERYOID_INFO) == 40);
static_assert(sizeof(VTP_QUERYORDERNO_INFO) == 68);
static_assert(sizeof(VTP_TFX_QUERYORDERNO_INFO) == 88);

// ---- trade dates ---------------------------------------------------------------
//
// The broker's trading calendar, by trade-date type: 0 Taiwan stock (the
// stock accounts, account type 1), 3 futures and options (account type 2),
// 100 overseas (account type 3). Dates are yyyymmdd; times seconds since
// 1970 on the broker's clock.

// The trade-date query: the calendar of one account type's markets (0: all).
struct VTP_TDATE_Param {
    int accountType;
};
// One trade date (28 bytes).
struct VTP_TDATE {
    int date;            // the current trade date
    int dateValue;       // the value going with it (the date itself)
    int nextAdjust;      // when the next trade date takes effect (0: not known)
    int dateNext;        // the next trade date
    int nextValue;       // the value going with it
    int dateLast;        // the previous trade date
    int accountType;     // the account type the date belongs to
};
static_assert(sizeof(VTP_TDATE) == 28);
struct VTP_TDATE_ENTRY {
    int type;            // the trade-date type
    VTP_TDATE date;
};
// The trade date of an account type.
struct VTP_ACCTDATE {
    int date;            // yyyymmdd
    int nextAdjust;      // when it changes (0: not known)
    int value;           // the account type to query again when it changes
};
struct VTP_ACCTDATE_ENTRY {
    int accountType;
    VTP_ACCTDATE date;
};
// A trade-date answer: the broker's time when it answered (0: not known),
// the dates by trade-date type (one entry per type, the first row of the
// broker's answer for it) and by account type.
struct VTP_TDATE_RESULT {
    long serverTime = 0;
    std::vector<VTP_TDATE_ENTRY> dates;
    std::vector<VTP_ACCTDATE_ENTRY> accountDates;
};

// ---- objects ------------------------------------------------------------------

class RAZRecord;   // the service's typed records (tsapi/tsobject.h)

class ITSUnknown {
public:
    virtual long AddRef() = 0;
    virtual long Release() = 0;

protected:
    ~ITSUnknown() = default;
};

// Settings of a service object.
class ITSConfig : public ITSUnknown {
public:
    // Hands the set-up text (servers, time-outs, switches) to the service;
    // non-zero when the service took it.
    virtual int SetInitData(const char* setupXml) = 0;
    // The broker's code and name (UTF-8); 0 when the buffer is too small.
    virtual int GetBrokerID(char* buffer, int size) = 0;
    virtual int GetBrokerName(char* buffer, int size) = 0;
    // Configuration text `index` of the service (null when there is none).
    virtual const char* GetConfigText(int index) = 0;
    virtual void SetProductMask(int mask) = 0;
    virtual int GetProductMask() = 0;
    // Reads the service's configuration texts (trade layout, colour set,
    // trade book, trade view set) so that GetConfigText gives them; non-zero
    // when done.
    virtual int LoadConfigTexts() = 0;
    // The login-id kinds the service accepts, as bits: 1 national id, 2
    // account number (with a branch), 4 futures account, 8 general id. The
    // set-up text's <LoginIDTypes> gives them; 1 when it names none.
    virtual int GetIDTypes() = 0;
    // The broker record (its code and name); 0 when the service names none.
    virtual int GetBrokerRecord(VTP_BRANCH_INFO* broker) = 0;
    // The branches of the set-up text (<Branches><Branch Code= Name=
    // Market=/>...), in their order.
    virtual int GetBranchCount() = 0;
    virtual int GetBranch(int index, VTP_BRANCH_INFO* branch) = 0;
    // The order-type setting: the set-up text's <MarginKind> (2 when the
    // text names none). 1 when filled.
    virtual int GetOrderTypeSetting(VTP_ORDERTYPE_SETTING* setting) = 0;
    // The broker's home page (the set-up text's <ServicePage>) into buffer;
    // 0 when there is none or it does not fit.
    virtual int GetServicePage(char* buffer, int size) {
        (void)buffer, (void)size;
        return 0;
    }
    // The broker logo as the service hands it out: its encoded picture (the
    // bytes stay the service's). 0 when the service has no logo.
    virtual int GetBrokerLogoPicture(const unsigned char** data, size_t* size) {
        (void)data, (void)size;
        return 0;
    }
    // The element `name` of the set-up text (a child of its root), as XML
    // with its own tags ("<name>...</name>"), into buffer; 0 when there is no
    // such element, the name is not an element name or it does not fit.
    virtual int GetConfigItem(const char* name, char* buffer, int size) {
        (void)name, (void)buffer, (void)size;
        return 0;
    }
    // The service's trade server: host and path of the set-up text's
    // <StockServerForTrade> (else <StockServer>). 0 when the set-up text
    // names none or either of them does not fit its field.
    virtual int GetServerInfo(VTP_SERVER_INFO* info) {
        (void)info;
        return 0;
    }
};

// The answer of one request.
class ITSResult : public ITSUnknown {
public:
    virtual int GetResultCode() = 0;           // 0 success
    virtual const char* GetErrorCode() = 0;    // the service's error code text
    virtual const char* GetDescription() = 0;  // the message text
    // The answer's typed records (the service's order, fill and position
    // records; see tsapi/tsobject.h) and the result XML.
    virtual int GetRecordCount() = 0;
    virtual const void* GetRecord(int index) = 0;
    virtual const char* GetResultXml() = 0;
};

// The further values a caller hands to a call of the trade library with a
// request (VTPCreateTSParam): numbered options (0 until set) and field
// texts in the order they were added.
class ITSParam : public ITSUnknown {
public:
    virtual int GetCount() = 0;
    // Field `index`; null beyond the end.
    virtual const char* GetField(int index) = 0;
    // Appends a field (null: an empty one); its index.
    virtual int AddField(const char* text) = 0;
    virtual void SetOption(int index, int value) = 0;
    virtual int GetOption(int index) = 0;
};

// One request, made by a VTPRequest_* call.
class ITSRequest : public ITSUnknown {
public:
    // The account the request acts for (a copy is kept); negative on failure.
    virtual int SetAccountInfo(const VTP_ACCOUNT_INFO* account) = 0;
    // Starts the request on a worker thread; 0 started, negative when it
    // cannot start (-1 no notify record, -2 already started).
    virtual int Call(const VTP_NOTIFYPARAM* notify) = 0;
    // Starts the request with nobody to tell.
    virtual int CallNoWait() = 0;
    // The caller no longer wants the answer: nothing is posted. What has
    // already been sent is not taken back (an order stays sent).
    virtual void Cancel() = 0;
    virtual int IsPending() = 0;
    // The answer, with a reference for the caller; 0 while there is none.
    virtual int GetResult(ITSResult** result) = 0;
    virtual const char* GetErrorText() = 0;
    virtual int GetErrorNo() = 0;
    // What the request carries, for diagnostics: its accounts (their
    // password and trade key blanked) and its further values as a parameter
    // list (with a reference for the caller; a value that is a credential of
    // the request reads "********"). 0 when there is none.
    virtual int GetAccCount() { return 0; }
    virtual int GetAccount(int index, VTP_ACCOUNT_INFO* account) {
        (void)index, (void)account;
        return 0;
    }
    virtual int GetParam(ITSParam** param) {
        if (param)
            *param = nullptr;
        return 0;
    }
    // Signing, before Call: the text the certificate signs.
    virtual int SetSignText(const char* text) {
        (void)text;
        return -1;
    }
    // Signs the sign text with the certificate `signer` through `plugin`
    // (an ICAPlugin of VTPGetCAObject), which asks the customer for the
    // certificate password; the signature goes with the request as its
    // certificate texts. 0 done; negative on failure, GetErrorText words it.
    virtual int Sign(void* plugin, const char* signer, const char* signerKey, const char* classId,
                     const char* extra) {
        (void)plugin, (void)signer, (void)signerKey, (void)classId, (void)extra;
        return -1;
    }
};

// The service object of one trading service.
class ITSObject : public ITSUnknown {
public:
    virtual int GetConfig(ITSConfig** config) = 0;
    virtual void SetState(int state) = 0;
    virtual int GetState() = 0;
    // The login whose credentials go with every request.
    virtual void SetLoginInfo(const char* loginId, const char* password) = 0;
    virtual void ClearAccounts() = 0;
    virtual int AddAccount(const VTP_ACCOUNT_INFO* account) = 0;
    // Replaces the account of the same kind and number; 0 when there is none.
    virtual int UpdateAccount(const VTP_ACCOUNT_INFO* account) = 0;
    virtual int GetAccCount() = 0;
    // Account `index` into `account`; 0 when there is none.
    virtual int GetAccount(int index, VTP_ACCOUNT_INFO* account) = 0;
    virtual const char* GetID() = 0;
    // The certificate records of the logins (ClearAccounts forgets them
    // too). AddCAInfo replaces the record of the same login and account
    // kind. GetCAInfo gives the record of an account kind: of login `uid`
    // when given, else the first of that kind; 0 when there is none.
    virtual int AddCAInfo(const VTP_CAINFO* info, const char* uid) {
        (void)info, (void)uid;
        return 0;
    }
    virtual int GetCAInfo(int accountType, VTP_CAINFO* info, const char* uid) {
        (void)accountType, (void)info, (void)uid;
        return 0;
    }
    // The service's message sources (VTP_MSGSOURCE); GetMsgSource fills
    // source `index` and gives 0 when there is none.
    virtual int GetMsgSourceCount() { return 0; }
    virtual int GetMsgSource(int index, VTP_MSGSOURCE* source) {
        (void)index, (void)source;
        return 0;
    }
};

// The answer of a login.
class ITSResultLogin : public ITSUnknown {
public:
    virtual int GetLoginCode() = 0;            // 0: logged in
    virtual const char* GetErrorCode() = 0;
    virtual const char* GetDescription() = 0;
    virtual long GetServerTime() = 0;          // seconds since 1970, 0 when unknown
    virtual const char* GetTradeID() = 0;
    virtual int GetAccCount() = 0;
    virtual int GetAccount(int index, VTP_ACCOUNT_INFO* account) = 0;
    virtual int IsTestAccount() = 0;
    // The certificate records of the answer, one per account kind.
    virtual int GetCACount() { return 0; }
    virtual int GetCAInfo(int index, VTP_CAINFO* info) {
        (void)index, (void)info;
        return 0;
    }
    // The authentication key of the login's UID (never logged); empty when
    // the answer has none.
    virtual const char* GetAuthKey() { return ""; }
    // The report token of this login (never logged): presented to the
    // message service, it opens the order and fill reports of the login's
    // accounts; empty when the answer has none.
    virtual const char* GetReportToken() { return ""; }
    // The web-trade token of this login (never logged, never put into an
    // address): it signs the customer's values for the broker's web trade
    // pages; empty when the broker runs no web trading.
    virtual const char* GetWebTradeToken() { return ""; }
    // The session extras of the answer ("<key>value</key>" texts): kind 0 the
    // extra text, 1 the trade extra text, 2 the user extra text; null when
    // the answer does not carry that kind.
    virtual const char* GetExtraText(int kind) {
        (void)kind;
        return nullptr;
    }
    // The notice the broker announces with the login: kind 0 the page's
    // address, 1 its cookie text; null when the answer has none.
    virtual const char* GetNotice(int kind) {
        (void)kind;
        return nullptr;
    }
    // The update value of the answer: the broker's version data, an XML
    // document "Data" with a section per application (Version, Lang, Url,
    // Note); empty when the answer carries none. A login refused with code 17
    // (the program must be updated) carries it too.
    virtual const char* GetUpdateValue() { return ""; }
    // The quote account information; 0 when the answer has none.
    virtual int GetQuoteAccInfo(VTP_QUOTEACC_INFO* info) {
        (void)info;
        return 0;
    }
    // The trade dates the proxy read for the login (by trade-date type).
    virtual int GetTDateCount() { return 0; }
    virtual int GetTDate(int index, VTP_TDATE_ENTRY* entry) {
        (void)index, (void)entry;
        return 0;
    }
};

// A typed list of an answer: its records in the answer's order (null records
// left out). The records belong to the list; they live while it does.
class ITSResultList : public ITSUnknown {
public:
    virtual int GetCount() = 0;
    virtual const RAZRecord* GetRecord(int index) = 0;
};
// The held symbols of a holdings answer, item by item in the answer's order.
class ITSResultHolding : public ITSUnknown {
public:
    virtual int GetCount() = 0;
    // Symbol `leg` of item `index` (leg 1: the second symbol of a two-leg
    // futures or options position); empty when the item has none.
    virtual const char* GetSymbol(int index, int leg) = 0;
};

// The answer of a single-order look-up: the order's record as the day's
// order query gives it, and its fills as the day's fill query gives them
// (none unless the key record's kind asked for them). The records live while
// this object does.
class ITSResultOrderMatch : public ITSUnknown {
public:
    virtual const RAZRecord* GetOrder() = 0;
    virtual int GetMatchCount() = 0;
    virtual const RAZRecord* GetMatch(int index) = 0;
};

using ITSResultQueryOrder = ITSResultList;
using ITSResultTFXQueryOrder = ITSResultList;
using ITSResultQueryMatch = ITSResultList;
using ITSResultTFXQueryMatch = ITSResultList;
// The overseas lists hold the overseas service's own records: an order of 38
// texts, a fill of 34, a position of 21 (COrder::ImportHK* reads them).
using ITSResultHKQueryOrder = ITSResultList;
using ITSResultHKQueryMatch = ITSResultList;
using ITSResultHKHolding = ITSResultList;
// The stock holdings of a stock account (one TSPositionRecord per stock) and
// the open positions of a futures and options account (one
// TSFutPositionRecord per position), as the wide holdings pages give them.
using ITSResultQueryHolding = ITSResultList;
using ITSResultTFXQueryOI = ITSResultList;

// ---- calls ----------------------------------------------------------------------

// The trade library: `libraryDir` is the folder of the trading-service
// libraries (empty: "lib" beside the program's folder, then the program's folder).
BOOL VTInit(HINSTANCE instance, const char* appDir, const char* libraryDir, void* reserved);
BOOL VTFini();
// Keeps a service's trade date of a trade-date type (yyyymmdd) and publishes
// it to the session (QVS_TDATE: the date's local midnight, the date, and the
// local midnight of the date kept before it as the last trade date, 0 when
// none).
BOOL VTSetTDate(const char* tsId, int type, long tdate);
// Forgets what the trade library keeps of a service (at its logout): the
// trade dates it was given and the trade notifications not yet fetched.
// FALSE for an id that is not valid.
BOOL VTClearAllCache(const char* tsId);
BOOL VTGetTSServiceType(const char* tsId, int* type);
BOOL VTSetTSServiceType(const char* tsId, int type);

// The proxy. Requests name their own targets; `notifyWnd` receives the trade
// notifications (VTP_WM_TRADE_NOTIFY, below). VTPFini forgets it.
BOOL VTPInit(HWND notifyWnd, const char* text, int option);
BOOL VTPFini();

int VTPGetTSCount();
BOOL VTPGetTSInfo(int index, VTP_TSINFO* info);
// The service object of a service id (one reference for the caller). Loading
// happens on the caller's thread and does not touch the network.
BOOL VTPGetTSObject(const char* tsId, ITSObject** object, const VTP_NOTIFYPARAM* notify);
// The certificate plug-in of a class id (an ICAPlugin of qvcert/caplugin.h,
// one reference for the caller); 0 and a null plug-in for a class id that is
// not a certificate component of this system.
BOOL VTPGetCAObject(const char* classId, void** plugin);
// Why the last VTPGetTSObject of this thread failed.
const char* VTPGetLastLoadError();
// The reason of the last failed VTPGetTSObject of this thread: its kind
// (VTP_LOADERR_*), a short code and the words of the failure. FALSE when the
// last call did not fail.
enum : int {
    VTP_LOADERR_NOT_LISTED = 1,   // the session does not list the service (or its id is not valid)
    VTP_LOADERR_NO_LIBRARY = 2,   // the service's library is missing or cannot be loaded
    VTP_LOADERR_NO_OBJECT = 4,    // the library gave no service object
    VTP_LOADERR_BAD_LIBRARY = 3,  // the library lacks the service's entry point
};
BOOL VTGetLastError(int* type, std::string* code, std::string* text);

// Requests. Each creates a request with one reference for the caller.
// An empty parameter object (one reference for the caller).
BOOL VTPCreateTSParam(ITSParam** param);

BOOL VTPRequest_Login(ITSObject* object, ITSRequest** request, const VTP_LOGIN_INFO* info);
BOOL VTPRequest_Logout(ITSObject* object, ITSRequest** request, const VTP_LOGOUT_INFO* info);
// A request of the service's (type, sub-command) with its items: orders,
// changes and cancels of every market go through this one.
using VTPRows = std::vector<std::vector<std::string>>;
BOOL VTPRequest_Service(ITSObject* object, ITSRequest** request, int type, int subCmd, const VTPRows& rows);

BOOL VTPResult_Login(ITSResult* result, ITSResultLogin** login);

// The certificate sign check: the broker checks a signature made with the
// customer's certificate (give the request the text with SetSignText, sign it
// with Sign, then Call).
struct VTP_CASIGNCHECK {
    char signer[256];      // the certificate (serial or the customer's id)
    char signText[256];    // the text to sign
};
struct VTP_CASIGNCHECK_RESULT {
    int ok;                // 1 when the broker accepted the signature
    char code[32];         // the broker's code ("0" accepted)
    char message[256];     // the broker's words
    char serial[64];       // the certificate the broker saw
};
BOOL VTPRequest_CASignCheck(ITSObject* object, ITSRequest** request, const VTP_CASIGNCHECK* info);
// The broker's verdict of a sign check that was answered; 0 for a failed call.
BOOL VTPResult_CASignCheck(ITSResult* result, VTP_CASIGNCHECK_RESULT* answer);

#pragma pack(push, 4)
// The password change of a login (808 bytes; texts zero-terminated UTF-8).
// The login whose password changes is `account` (the service's main login
// when empty); the old password proves it to the broker as the credentials of
// that one request. The object's own credentials take the new password once
// the broker has changed it.
struct VTP_CHANGEPWD_INFO {
    int type;                 // 0, or 10 for a professional login
    char id[32];              // 4: the caller's ID (may be empty)
    char account[256];        // 36: the login whose password changes
    char oldPassword[256];    // 292
    char newPassword[256];    // 548
    int accountFlag;          // 804: the account's flag (1 when there is none)
};
#pragma pack(pop)
static_assert(sizeof(VTP_CHANGEPWD_INFO) == 808);
static_assert(offsetof(VTP_CHANGEPWD_INFO, oldPassword) == 292);
static_assert(offsetof(VTP_CHANGEPWD_INFO, accountFlag) == 804);
struct VTP_CHANGEPWD_RESULT {
    int ok;                   // 1 when the broker changed the password
    char code[32];            // the broker's code ("0" changed)
    char message[256];        // the broker's words
};
// A password change (type 1, sub-command 12 of the service: "eChangePwd.aspx");
// FALSE for a type-10 record without an account or a record without a new
// password. The passwords are not kept beyond the request.
BOOL VTPRequest_ChangePwd(ITSObject* object, ITSRequest** request, const VTP_CHANGEPWD_INFO* info);
// The broker's verdict of an answered change; FALSE for a failed call (the
// code and message of the failure are filled).
BOOL VTPResult_ChangePwd(ITSResult* result, VTP_CHANGEPWD_RESULT* answer);

// The day's orders and fills of the stock and the futures and options markets
// (the date of the record is not sent: the service answers for its trading day).
BOOL VTPRequest_QueryAll(ITSObject* object, ITSRequest** request, const VTP_QUERY_INFO* info);
BOOL VTPRequest_QueryMatch(ITSObject* object, ITSRequest** request, const VTP_QUERY_INFO* info);
BOOL VTPRequest_TFXQueryAll(ITSObject* object, ITSRequest** request, const VTP_TFX_QUERY_INFO* info);
BOOL VTPRequest_TFXQueryMatch(ITSObject* object, ITSRequest** request, const VTP_TFX_QUERY_INFO* info);
// The day's whole trade of an account at once (its orders, fills and, for
// stock, holdings in one answer: the stock service's "eQueryTrade.aspx", type
// 2, sub-command 22; the futures service's "efQueryTrade.aspx", type 4,
// sub-command 30); the request's account block names the account. The
// answer's records are the result's (ITSResult::GetRecord).
BOOL VTPRequest_QueryTrade(ITSObject* object, ITSRequest** request);
BOOL VTPRequest_TFX_QueryTrade(ITSObject* object, ITSRequest** request);
// The typed list of a successful answer (`filter` must be null); 0 for a failed one.
BOOL VTPResult_QueryAll(ITSResult* result, ITSResultQueryOrder** list, const void* filter = nullptr);
BOOL VTPResult_QueryMatch(ITSResult* result, ITSResultQueryMatch** list, const void* filter = nullptr);
BOOL VTPResult_TFXQueryAll(ITSResult* result, ITSResultTFXQueryOrder** list, const void* filter = nullptr);
BOOL VTPResult_TFXQueryMatch(ITSResult* result, ITSResultTFXQueryMatch** list, const void* filter = nullptr);

// One order of an account and its fills, at once (the caller's thread waits
// for the broker): the stock service's and the futures and options service's
// day's orders (and, for kind 2, fills) read for `account` and kept to the
// order the key names. TRUE with a result (one reference for the caller)
// when the account's order was found; FALSE with a null result when the key
// is empty, the broker answers with an error (VTPGetLastMatchError) or no
// order of the account has that key.
BOOL VTPGet_QueryOrderMatch(ITSObject* object, const VTP_ACCOUNT_INFO* account, const VTP_QUERYOID_INFO* key,
                            ITSResultOrderMatch** result);
BOOL VTPGet_QueryOrderMatch2(ITSObject* object, const VTP_ACCOUNT_INFO* account, const VTP_QUERYORDERNO_INFO* key,
                             ITSResultOrderMatch** result);
BOOL VTPGet_TFXQueryOrderMatch(ITSObject* object, const VTP_ACCOUNT_INFO* account,
                               const VTP_TFX_QUERYOID_INFO* key, ITSResultOrderMatch** result);
BOOL VTPGet_TFXQueryOrderMatch2(ITSObject* object, const VTP_ACCOUNT_INFO* account,
                                const VTP_TFX_QUERYORDERNO_INFO* key, ITSResultOrderMatch** result);
// Why the last VTPGet_*QueryOrderMatch* of this thread failed: the broker's
// result code (0: it answered, the order was not found or the key was empty).
int VTPGetLastMatchError();

// The day's overseas orders and fills (the overseas service answers for its
// trading day; the request's account block names the overseas account).
BOOL VTPRequest_HKQueryMergeOrder(ITSObject* object, ITSRequest** request, const VTP_QUERY_INFO* info);
BOOL VTPRequest_HKQueryMatch(ITSObject* object, ITSRequest** request, const VTP_QUERY_INFO* info);
// The typed list of a successful answer; 0 for a failed one.
BOOL VTPResult_HKQueryMergeOrder(ITSResult* result, ITSResultHKQueryOrder** list);
BOOL VTPResult_HKQueryMatch(ITSResult* result, ITSResultHKQueryMatch** list);
// The current positions of an overseas account, one record per stock.
BOOL VTPRequest_HKQueryHolding(ITSObject* object, ITSRequest** request, const VTP_QUERY_INFO2* info);
BOOL VTPResult_HKQueryHolding(ITSResult* result, ITSResultHKHolding** holding);

// The holdings of a stock account and the open positions of a futures and
// options account; their results as held symbols (0 for a failed answer).
BOOL VTPRequest_QueryMyHolding(ITSObject* object, ITSRequest** request, const VTP_QUERY_INFO2* info);
BOOL VTPRequest_TFXQueryMyOI(ITSObject* object, ITSRequest** request, const VTP_TFX_QUERYOI_INFO* info);
BOOL VTPResult_QueryMyHolding(ITSResult* result, ITSResultHolding** holding);
BOOL VTPResult_TFXQueryMyOI(ITSResult* result, ITSResultHolding** holding);
// The whole holding records: a stock account's holdings (the stock service's
// wide current-position page, type 2, 6) and a futures and options account's
// open positions (the futures service's wide position page, type 4, 7). OI
// lists single positions and OI2 the combination positions; the service's
// page answers both, the caller keeps the positions of its query type.
BOOL VTPRequest_QueryHolding(ITSObject* object, ITSRequest** request, const VTP_QUERY_INFO2* info);
BOOL VTPRequest_TFXQueryOI(ITSObject* object, ITSRequest** request, const VTP_TFX_QUERYOI_INFO* info);
BOOL VTPRequest_TFXQueryOI2(ITSObject* object, ITSRequest** request, const VTP_TFX_QUERYOI_INFO* info);
// The typed list of a successful answer (`filter` must be null); 0 for a failed one.
BOOL VTPResult_QueryHolding(ITSResult* result, ITSResultQueryHolding** list, const void* filter = nullptr);
BOOL VTPResult_TFXQueryOI(ITSResult* result, ITSResultTFXQueryOI** list, const void* filter = nullptr);
// The open positions of a futures and options account asked for and read on
// the caller's thread (the answer as VTPRequest_TFXQueryOI's, for
// VTPResult_TFXQueryOI); FALSE when the service cannot be asked.
BOOL VTPGet_TFXQueryOI(ITSObject* object, const VTP_ACCOUNT_INFO* account, const VTP_TFX_QUERYOI_INFO* info,
                       ITSResult** result);
BOOL VTPResult_TFXQueryOI2(ITSResult* result, ITSResultTFXQueryOI** list, const void* filter = nullptr);
// The futures trading privileges of a futures account in one settlement
// currency: the broker's statement as an HTML text (type 4, sub-command 47).
struct VTP_TFX_QUERYPrivilege_INFO {
    int date;            // yyyymmdd
    char currency[8];    // the currency code (at most five characters, zero-filled)
    int flag;            // 1
};
class ITSResultTFXQueryPrivilege : public ITSUnknown {
public:
    virtual const char* GetHtmlText() = 0;
};
// FALSE for a currency that is not one to five capital letters.
BOOL VTPRequest_TFXQueryPrivilege(ITSObject* object, ITSRequest** request, const VTP_TFX_QUERYPrivilege_INFO* info);
BOOL VTPResult_TFXQueryPrivilege(ITSResult* result, ITSResultTFXQueryPrivilege** privilege);
// The held symbols of an overseas account (its current positions).
BOOL VTPRequest_QueryHKMyHolding(ITSObject* object, ITSRequest** request, const VTP_QUERY_INFO2* info);
BOOL VTPResult_QueryHKMyHolding(ITSResult* result, ITSResultHolding** holding);

// The trading calendar of an account type's markets (type 2, sub-command 61
// of the service: "etdate.aspx"); its answer as trade dates (0 for a failed
// answer).
BOOL VTPRequest_TDate(ITSObject* object, ITSRequest** request, const VTP_TDATE_Param* param);
BOOL VTPResult_TDate(ITSResult* result, VTP_TDATE_RESULT* tdate);

// ---- trade notifications ---------------------------------------------------------
//
// When an order operation of a service (a new order, a change or a cancel,
// sent as a service request) has been taken by the broker, the proxy keeps
// one notification record per order and posts VTP_WM_TRADE_NOTIFY to the
// window given to VTPInit: wParam the record's length, lParam its id. The
// window fetches the record with VTGetNotify (once; a record not fetched
// within a minute, or beyond the last 256, is freed). Records of a login
// that logs out are dropped. The record carries its kind (byte 68), which the
// trade connection hands to the windows it relays the record to.
inline constexpr UINT VTP_WM_TRADE_NOTIFY = 0x496;

// Notification kinds: one order of a stock or futures and options account
// (the account kind tells which; the windows look that order up by its
// keys), or an order of an overseas account (the windows read the day's
// overseas orders again).
enum : int {
    VTP_NOTIFY_OVERSEAS_ORDER = 3,
    VTP_NOTIFY_ONE_ORDER = 5,
};
// What happened to the order (VTP_TRADE_NOTIFY::action).
enum : int {
    VTP_NOTIFY_ACT_NEW = 1,
    VTP_NOTIFY_ACT_CANCEL = 2,
    VTP_NOTIFY_ACT_CHANGE_VOL = 3,     // quantity cut (an overseas cancel cuts it all)
    VTP_NOTIFY_ACT_CHANGE_PRICE = 6,
};

// A notification record (384 bytes; texts zero-terminated UTF-8).
struct VTP_TRADE_NOTIFY {
    char tsid[32];       // 0: the service
    char account[32];    // 32: the account number
    int accountKind;     // 64: VTP_ACC_*
    int kind;            // 68: VTP_NOTIFY_*
    int value;           // 72: the order's trading date (yyyymmdd; 0 when not known)
    char orderNo[20];    // 76: the broker's order number
    char key2[20];       // 96: a second key (not used by this service)
    char oid[32];        // 116: the order id
    int fillFlag;        // 148: 1 when the order has fills
    int fillValue1;      // 152
    int fillValue2;      // 156
    int reserved;        // 160
    int action;          // 164: VTP_NOTIFY_ACT_*
    char tail[384 - 168];
};
static_assert(sizeof(VTP_TRADE_NOTIFY) == 384);
static_assert(offsetof(VTP_TRADE_NOTIFY, value) == 72);
static_assert(offsetof(VTP_TRADE_NOTIFY, orderNo) == 76);
static_assert(offsetof(VTP_TRADE_NOTIFY, oid) == 116);
static_assert(offsetof(VTP_TRADE_NOTIFY, fillFlag) == 148);
static_assert(offsetof(VTP_TRADE_NOTIFY, action) == 164);

// Copies notification `id` into `buffer`, whose room in bytes `*length`
// gives on entry, and sets `*length` to the record's length; the record is
// then gone. FALSE with `*length` 0 for an id the proxy no longer has (or a
// buffer too small for the record).
BOOL VTGetNotify(LPARAM id, void* buffer, int* length);
