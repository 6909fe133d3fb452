// The trade connection (CMgrVT) and its manager (CMgrVT2): connect and
// disconnect, login and logout, further login IDs, password change and
// certificates (CMgrVT); the manager window, its lifecycle, the lookups it
// answers and the trade notification relay (CMgrVT2).
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradeconncmds.h"
#include "trade/connection/tradepanes.h"

#include "common/base/appwnd.h"
#include "common/frame/framebars.h"
#include "common/frame/framemgrservices.h"
#include "common/frame/framestatusbar.h"
#include "trade/connection/changepwddlg.h"
#include "common/managers/messagemanager.h"
#include "common/managers/sessionmanager.h"
#include "common/managers/quotemanager.h"
#include "common/base/appservices.h"
#include "common/managers/managerregistry.h"
#include "common/base/qvcpathmgr.h"
#include "common/stock/stockmgr.h"
#include "info/usersettings.h"
#include "qvcertui/cadialogs.h"
#include "qvcert/caplugin.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvnotice/qvnotice.h"
#include "qvs/qvsapi.h"
#include "qvtrade/dealmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "trade/connection/accountmgr.h"
#include "trade/connection/actreportnotify.h"
#include "trade/connection/tradeframeservices.h"
#include "trade/connection/loginhldtradedlg.h"
#include "trade/connection/logintradewebdlg.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/connection/relogindlg.h"
#include "trade/connection/tradequerydlg.h"
#include "qvtrade/stockmgr.h"
#include "trade/connection/tradesvcloginreg.h"
#include "trade/connection/tradesvcqvc2.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "zirevu/dbchecker.h"
#include "zirevu/regconfig.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <set>

namespace {

CQVLog g_log("CMgrVT2");
constexpr int kLogError = 8;
constexpr int kLogLogin = 64;

constexpr UINT kStrLogoutAsk = 37024;
constexpr UINT kStrMenuLogin = 37057;
constexpr UINT kStrMenuLogout = 37058;
constexpr UINT kStrServiceFails = 37060;
constexpr UINT kStrErrTemplate = 37061;
constexpr UINT kStrErrCodeCaption = 37438;
constexpr UINT kStrErrMsgCaption = 37439;
constexpr UINT kStrWaitTimeout = 37062;
constexpr UINT kStrWaitAborted = 37063;
constexpr UINT kStrReloginOtherUID = 38971;
constexpr UINT kStrChangePwdTemplate = 37195;
constexpr UINT kStrErrCodeLabel = 37438;
constexpr UINT kStrErrDescLabel = 37439;
constexpr UINT kStrChangePwdDropped = 47776;
// This is the login kind as the user settings store it in TradeMethod. LoginTypeOfMethod turns it
// into login type 10 for the proxy, so the two numbers must not be mixed up when comparing.
constexpr int kTradeMethodPro = 16;

// The user level of qv.ini ([User] UserLevel, default 0) that a trade login
// request carries.
int QvIniUserLevel() {
    // Without application services the level is 0, the same value as the setting's default, so a
    // login request can still be built.
    IAppServices* app = GetAppServices();
    return app ? app->GetSettings().nUserLevel : 0;
}
// A ChangePwd type. It takes the old password from TradeProPWD, insists on an account text, and
// matches accounts by trade ID where the other types match by UID.
constexpr int kChangePwdTypePro = 10;
constexpr UINT kStrDataSetChanged = 59347;
constexpr UINT kStrDefaultDataSet = 10018;
// One limit shared by the three waiting paths: RequestLogin, SignCheck and CallAndWait. Changing
// it for logins also changes how long a password change or a signature check may take.
constexpr int kLoginWaitSeconds = 120;
constexpr UINT kStrCAStateOK = 38236;
constexpr UINT kStrCAStateNearEnd = 38237;
constexpr UINT kStrCAStateExpired = 38238;
constexpr UINT kStrCAStateNotFound = 38239;
constexpr UINT kStrCAStateError = 38240;
constexpr UINT kStrCAAccountLabel = 47802;
// The signature check's failures.
constexpr UINT kStrSignNoRequest = 37211;
constexpr UINT kStrSignNoPlugin = 37212;
constexpr UINT kStrSignPluginInit = 37213;
constexpr UINT kStrSignFailed = 37214;
constexpr UINT kStrSignNoCall = 37215;
constexpr UINT kStrSignTimedOut = 37216;
constexpr UINT kStrSignAborted = 37217;
constexpr UINT kStrSignNoResult = 37218;
constexpr UINT kStrSignNoAnswer = 37219;
constexpr UINT kStrSignTemplate = 37222;
constexpr UINT kStrCAEndLabel = 37104;
// The certificate setting sent to the plug-in when the broker gives none: a
// certificate within this many days of its end is reported as near it.
constexpr int kCANearEndDays = 14;

// Taking the array by reference lets the compiler supply the field's size, so the limit follows
// the structure if a field is resized. A plain char pointer does not compile here.
template <std::size_t N>
void Put(char (&dst)[N], const CString& s) {
    win32::CopyUtf8Field(dst, N, s.GetString());
}

// Null counts as empty text, so callers can hand over a result getter's pointer directly and need
// just one IsEmpty test for null, empty and blank answers.
CString Trimmed(const char* text) {
    CString s(text ? text : "");
    s.Trim();
    return s;
}

// One right list of the broker's right text ("Exch:1,2;News:1"): the list
// named `name` (exact, spaces around the parts ignored) and its number of
// entries; empty with 0 when the text does not name it.
CString RightListOf(const char* rightText, const CString& name, int* count) {
    *count = 0;
    const CString text(rightText ? rightText : "");
    int start = 0;
    // For "Exch:1,2;News:1" the first part ends at 8 and the second runs from 9 to the length, 15.
    // Start then becomes 16 and the loop ends. Asked for "Exch", the function returns "1,2" with a
    // count of 2.
    while (start <= text.GetLength()) {
        int end = text.Find(';', start);
        if (end < 0)
            end = text.GetLength();
        CString part = text.Mid(start, end - start);
        // The start moves on before the tests below, because they skip a part with continue. Moved
        // to the end of the loop body, a part without a colon would be read again without end.
        start = end + 1;
        const int colon = part.Find(':');
        if (colon < 0)
            continue;
        CString key = part.Left(colon), list = part.Mid(colon + 1);
        key.Trim();
        list.Trim();
        // A part such as ":1" has an empty key and would match an empty name, so an empty name is
        // refused here and yields an empty list.
        if (key != name || name.IsEmpty())
            continue;
        CString joined;
        int from = 0;
        while (from <= list.GetLength()) {
            int comma = list.Find(',', from);
            if (comma < 0)
                comma = list.GetLength();
            CString item = list.Mid(from, comma - from);
            // As with the outer loop, the position advances before the empty-entry test can skip
            // the rest of the body.
            from = comma + 1;
            item.Trim();
            // Blank entries are neither joined nor counted: "1, ,2" gives "1,2" with a count of 2,
            // so the count agrees with the returned text.
            if (item.IsEmpty())
                continue;
            if (!joined.IsEmpty())
                joined += ",";
            joined += item;
            ++*count;
        }
        // The first part with the name wins. A later part that repeats the name is not merged in.
        return joined;
    }
    return CString();
}

// Releases a proxy object at the end of a scope.
template <class T>
struct Held {
    // The address of this pointer is passed to proxy calls that fill it, and the destructor gives
    // the object back on whichever return path is taken. A Held must stay the one holder of its
    // pointer, since a copy would release it a second time.
    T* p = nullptr;
    ~Held() {
        if (p)
            p->Release();
    }
};

CString TradePassword() { return CMgrVT::GetTradePassword(); }

// The proxy's login type of the user's login kind.
int LoginTypeOfMethod(int method) {
    // The user's kinds 1, 2, 4, 8 and 16 become proxy types 0, 1, 2, 9 and 10. Kind 1 has no case
    // of its own: it shares the default with unset or unknown kinds, which therefore log in as
    // type 0.
    switch (method) {
    case 2: return 1;
    case 4: return 2;
    case 8: return 9;
    case 16: return 10;
    default: return 0;
    }
}

int TradeMethod() {
    CUserSettings* s = GetUserSettingStore();
    return s ? s->TradeLogin().TradeMethod : 0;
}

CString UserID() {
    CUserSettings* s = GetUserSettingStore();
    return s ? s->Name() : CString();
}

// The login ID sent for a login of `loginType`: an account-number login (1
// stock, 2 futures and options) names its branch when the user's branch
// (TradeBID) is one of the service's branches of that market ("branch-
// account"); every other login sends the ID as it is.
CString LoginIDOfType(ITSObject* obj, int loginType, const CString& id) {
    CUserSettings* us = GetUserSettingStore();
    // Everything that can rule out a branch prefix without the proxy is tested first, so the
    // service configuration is fetched just for account-number logins with a branch and an ID.
    if ((loginType != 1 && loginType != 2) || !us || us->TradeLogin().TradeBID.IsEmpty() || id.IsEmpty())
        return id;
    ITSConfig* config = nullptr;
    if (!obj || !obj->GetConfig(&config) || !config)
        return id;
    const CString branch = us->TradeLogin().TradeBID;
    const CString market = loginType == 1 ? "S" : "F";
    BOOL found = FALSE;
    // The search stops at the first branch that matches in both code and market. The same code
    // listed for the other market does not count, so a stock login cannot take a futures branch.
    for (int i = 0; !found && i < config->GetBranchCount(); ++i) {
        VTP_BRANCH_INFO b{};
        if (!config->GetBranch(i, &b))
            continue;
        // The proxy fills fixed-size fields. The last byte is forced to zero so that the
        // comparisons below cannot run past a field that is completely full.
        b.code[sizeof b.code - 1] = 0;
        b.market[sizeof b.market - 1] = 0;
        found = branch == b.code && market == b.market;
    }
    config->Release();
    // With branch "A1" and ID "1234567" the result is "A1-1234567" if the service lists A1 for
    // this market, otherwise the bare "1234567".
    return found ? branch + "-" + id : id;
}

}  // namespace

// The first three messages come back to this window from its own work: the proxy reports a
// finished request, SetupCA posts the certificate notice, and the password code posts the change
// notice. Posting lets the login call return before a dialog opens.
BEGIN_MESSAGE_MAP(CMgrVT2, CMgrBase)
    ON_MESSAGE(CMgrVT2::WM_VT_REQUEST_DONE, OnRequestDone)
    ON_MESSAGE(CMgrVT2::WM_VT_CA_NOTICE, OnCANotice)
    ON_MESSAGE(CMgrVT2::WM_VT_CHANGE_PWD, OnChangePwdNotice)
    ON_MESSAGE(WM_VT_TRADE_NOTIFY, OnTradeNotify)
END_MESSAGE_MAP()

namespace {
// The program's trade connection manager (GetMgrVT2).
CMgrVT2* g_mgrVT2 = nullptr;
} // namespace

CMgrVT2* GetMgrVT2() { return g_mgrVT2; }

// The pointer is stored without taking ownership. GetMgrVT2 keeps returning it until another value
// or null is set, so it has to be replaced before the manager goes away.
void SetMgrVT2(CMgrVT2* pMgr) { g_mgrVT2 = pMgr; }

CMgrVT2::CMgrVT2() { m_strName = "MgrVT2"; }

// Covers a manager that is destroyed without having gone through TermPre. The tracker is closed
// before the services are freed, the same order TermPre uses.
CMgrVT2::~CMgrVT2() {
    m_tracker.Fini();
    m_services.clear();
}

// Each login kind has its own stored ID. An unknown kind or a missing settings store gives an
// empty string, which HandleConn answers by logging in with the user name instead.
CString CMgrVT::GetTradeIDOfMethod() {
    CUserSettings* s = GetUserSettingStore();
    if (!s)
        return CString();
    const CTradeLoginSettings& t = s->TradeLogin();
    switch (t.TradeMethod) {
    case 1: return t.TradePID;
    case 2: return t.TradeIVACNO;
    case 4: return t.TradeFOID;
    case 8: return t.TradeGenID;
    case 16: return t.TradeProID;
    default: return CString();
    }
}

CString CMgrVT::GetTradePassword() {
    CUserSettings* s = GetUserSettingStore();
    if (!s)
        return CString();
    // The broker's trade login shares the session's credentials when no
    // separate trade password is kept.
    const CString pwd = s->TradeLoginPassword();
    return pwd.IsEmpty() ? s->Password() : pwd;
}

// Types 4 and 10 return their own stored password even when it is empty, without falling back to
// the shared one. LoginTypeOfMethod does not produce type 4, so that branch serves callers who
// name the login type themselves.
CString CMgrVT::GetLoginPassword(int loginType) {
    CUserSettings* s = GetUserSettingStore();
    if (s && loginType == 4)
        return s->TradeLogin().TradeFutOptPass;
    if (s && loginType == 10)
        return s->TradeLogin().TradeProPWD;
    return GetTradePassword();
}

// ---- passes ----------------------------------------------------------------------

int CMgrVT2::InitPre(int* pContinue) {
    CTimeCostLog cost("MgrVT InitPre");
    // The base pass runs first and its failure is returned untouched. VTInit here is undone by
    // VTFini in TermPos, so it encloses the VTPInit and VTPFini pair of the second pass and of
    // TermPre.
    int ok = CMgrBase::InitPre(pContinue);
    // The trading-service libraries are looked for beside the program.
    if (ok && !VTInit(nullptr, "", "", nullptr)) {
        g_log.Write(kLogError, "CMgrVT::InitPre() VTInit fails.");
        return 0;
    }
    return ok;
}

int CMgrVT2::InitPos(CWnd* pParent) {
    CTimeCostLog cost("MgrVT InitPos");
    if (!CMgrBase::InitPos(pParent))
        return 0;
    // The proxy is given this manager's window handle, so the base pass above must have succeeded
    // before this call.
    if (!VTPInit(m_hWnd, "", 1)) {
        g_log.Write(kLogError, "CMgrVT::InitPos() VTPInit fails.");
        return 0;
    }
    // Set directly after VTPInit, so that TermPre closes the proxy even if one of the later steps
    // makes this pass fail. LoadServices also refuses to run until it is set.
    m_bProxyUp = TRUE;
    if (!m_tracker.Init(this, 1)) {
        g_log.Write(kLogError, "CMgrVT::InitPos() Tracker Init fails.");
        return 0;
    }
    // The services are loaded before the deal manager is created below, because the deal manager
    // takes over the proxy's services at the moment it is made.
    LoadServices();
    // The customer's multi-account store, filled at each main login: the
    // frame manager's; made here only when no frame manager made one.
    if (!GetAccountMgr()) {
        SetAccountMgr(std::make_unique<CAccountMgr>());
        // Remembers who made the store. TermPre saves and frees it just in this case and otherwise
        // leaves the frame manager's store alone.
        m_bOwnAccountStore = TRUE;
    }
    // The trade library's deal manager works on the same service objects;
    // it takes over each login this manager makes, and maintains the
    // login's accounts in this connection's multi-account dialog.
    CDealMgr::Create();
    CDealMgr::SetAccountMaintenance(GetTradeConnAccountMaintenance());
    CDealMgr::SetAccMgrIF(GetAccountMgr());
    // The trade library's stock manager hands quotes and trade notifications
    // on to the trade windows registered with it.
    if (!StockMgr()) {
        CStockMgr2* stocks = CStockMgr2::Create(m_hWnd, 0);
        // Marks the stock manager as this object's to destroy. One that existed beforehand is
        // still registered for notifications below, but TermPre does not destroy it.
        m_bOwnStockMgr = stocks != nullptr;
        if (stocks && !stocks->Init(GetQvAppId()))
            g_log.Write(kLogError, "CMgrVT::InitPos() the stock manager's pool is not up.");
    }
    if (CStockMgr2* stocks = StockMgr()) {
        // Registration comes before the quote relay is joined. A null handle is refused by
        // RegisterNotifyWnd, so a stock manager without a window simply receives no trade
        // notifications.
        RegisterNotifyWnd(WM_VT_TRADE_NOTIFY, stocks->GetSafeHwnd());
        JoinQuoteRelay();
    }
    // The broker's order and fill reports of the message service, read and
    // announced to the trade windows: by the frame manager's report window,
    // or by one of this manager's own when the frame manager has none.
    ITradeFrameServices* frames = GetTradeFrameServices();
    CActReportNotifyWnd* framesReports = frames ? frames->GetActReportNotifyWnd() : nullptr;
    if (!m_pActReport && !(framesReports && framesReports->GetSafeHwnd())) {
        m_pActReport = std::make_unique<CActReportNotifyWnd>();
        if (!m_pActReport->CreateNotifyWnd(this)) {
            g_log.Write(kLogError, "CMgrVT::InitPos() the report window was not created.");
            // The failed window object is dropped so that GetActReportWnd does not return it and
            // looks to the frame manager instead. The pass itself still succeeds without a report
            // window.
            m_pActReport.reset();
        }
    }
    return 1;
}

// This manager's own report window goes first. Otherwise the frame manager's is returned, or null
// when there are no frame services, so callers must test the result.
CActReportNotifyWnd* CMgrVT::GetActReportWnd() const {
    if (m_pActReport)
        return m_pActReport.get();
    ITradeFrameServices* frames = GetTradeFrameServices();
    return frames ? frames->GetActReportNotifyWnd() : nullptr;
}

BOOL CMgrVT2::JoinQuoteRelay() {
    // The program's quote relay sends every quote notification on to the
    // windows registered with it; the trade library's stock manager is one of
    // them: it updates its pool and tells the trade windows. The relay sends
    // on the thread of its own window, so the trade library's window must
    // belong to that thread (the thread of the managers' second pass, which
    // also makes the relay's window when it does not exist yet).
    CStockMgr* relay = g_pStockMgr;
    CStockMgr2* stocks = StockMgr();
    HWND wnd = stocks ? stocks->GetSafeHwnd() : nullptr;
    if (!relay || !wnd || !::IsWindow(wnd))
        return FALSE;
    HWND relayWnd = relay->GetSafeHwnd();
    const DWORD relayThread =
        relayWnd && ::IsWindow(relayWnd) ? ::GetWindowThreadProcessId(relayWnd, nullptr) : ::GetCurrentThreadId();
    if (::GetWindowThreadProcessId(wnd, nullptr) != relayThread) {
        g_log.Write(kLogError, "CMgrVT::JoinQuoteRelay() the trade stock manager belongs to another thread.");
        return FALSE;
    }
    relay->AddNotifyWnd(wnd);   // FALSE when it is registered already
    return TRUE;
}

void CMgrVT2::LeaveQuoteRelay() {
    if (CStockMgr2* stocks = StockMgr(); stocks && g_pStockMgr)
        g_pStockMgr->RemoveNotifyWnd(stocks->GetSafeHwnd());
}

// Accepts one message number and returns FALSE for others or for a null window. Registering a
// window twice succeeds but keeps a single entry, so a window is not told twice about one
// notification.
BOOL CMgrVT2::RegisterNotifyWnd(UINT message, HWND wnd) {
    if (message != WM_VT_TRADE_NOTIFY || !wnd)
        return FALSE;
    if (std::find(m_notifyWnds.begin(), m_notifyWnds.end(), wnd) == m_notifyWnds.end())
        m_notifyWnds.push_back(wnd);
    return TRUE;
}

void CMgrVT2::RelayTradeNotify(UINT message, WPARAM wParam, const void* record) {
    if (message != WM_VT_TRADE_NOTIFY)
        return;
    // By position, the count read afresh: a receiver may list another window
    // meanwhile (it is appended and gets the record too); the list is never
    // shortened, and nothing is allocated per notification.
    for (size_t i = 0; i < m_notifyWnds.size(); ++i) {
        HWND wnd = m_notifyWnds[i];
        // A window destroyed since it registered stays in the list and is passed over here.
        // SendMessage returns after the receiver is done, which matters because the record lies on
        // OnTradeNotify's stack: a receiver that needs it longer has to copy it, and a posted
        // message would point at dead memory.
        if (wnd && ::IsWindow(wnd))
            ::SendMessage(wnd, message, wParam, reinterpret_cast<LPARAM>(record));
    }
}

LRESULT CMgrVT2::OnTradeNotify(WPARAM wParam, LPARAM lParam) {
    // The proxy announces a record by its length and id; one it no longer
    // has, or of another length, is dropped. The windows get the record's
    // kind, which is what they tell the notifications apart by.
    alignas(VTP_TRADE_NOTIFY) unsigned char record[sizeof(VTP_TRADE_NOTIFY)];
    // The length goes in as the buffer's capacity and comes back as the record's real size. It
    // must equal the announced wParam, so a record that was replaced by one of another size is not
    // relayed.
    int length = static_cast<int>(sizeof record);
    if (!VTGetNotify(lParam, record, &length) || length != static_cast<int>(wParam))
        return 0;
    const auto* notice = reinterpret_cast<const VTP_TRADE_NOTIFY*>(record);
    // The meaning of wParam changes here. On arrival it is the record's length; the relayed
    // message carries the record's kind.
    RelayTradeNotify(WM_VT_TRADE_NOTIFY, static_cast<WPARAM>(notice->kind), record);
    return 0;
}

// May be called again at a later time: services already known are skipped and new ones are
// appended, so existing indexes keep their meaning. It returns the number of services now held, or
// 0 while the proxy is not up.
int CMgrVT2::LoadServices() {
    if (!m_bProxyUp)
        return 0;
    CTradeSvcLoginRegistry& reg = GetTradeSvcLoginRegistry();
    const int count = VTPGetTSCount();
    for (int i = 0; i < count; ++i) {
        VTP_TSINFO info{};
        if (!VTPGetTSInfo(i, &info)) {
            g_log.Write(kLogError, "CMgrVT::InitPos() VTPGetTSInfo fails. Index=%d", i);
            // One unreadable entry is logged and left out, and the others are still loaded.
            // Service indexes here can therefore differ from the proxy's own numbering.
            continue;
        }
        CString id(info.id), name(info.name);
        if (FindService(id))
            continue;
        m_services.push_back(std::make_unique<CTradeSvcQvc2>(id, name));
        reg.AddEntry(id);
        reg.SetServiceName(id, name);
        // The session already lists the services the proxy reads back.
    }
    // The deal manager takes the proxy's services when it is made: one made
    // before the session listed them is made again, while none of its
    // services is logged in (nothing is lost).
    if (CDealMgr* deal = DealMgr(); deal && deal->GetServiceCount() < count) {
        // If the proxy has 3 services and the deal manager knows 1, it is rebuilt, provided none
        // of the services it knows has a connection state. With one in use it is left as it is,
        // because destroying it would lose that login's data.
        bool busy = false;
        for (int i = 0; i < deal->GetServiceCount(); ++i)
            busy = busy || deal->TradeConnState(deal->GetServiceID(i)) != VT_CONN_NONE;
        if (!busy) {
            CDealMgr::Destroy();
            CDealMgr::Create();
        }
    }
    return GetServiceCount();
}

int CMgrVT2::TermPre() {
    CTimeCostLog cost("MgrVT TermPre");
    // The tracker ends first, before the objects that requests work with are taken apart below.
    m_tracker.Fini();
    // The certificate message dialogs are modeless, so their windows may still be open. They are
    // destroyed before the map frees the dialog objects behind them.
    for (auto& [key, dlg] : m_caMsgDlgs)
        if (dlg && dlg->GetSafeHwnd())
            dlg->DestroyWindow();
    m_caMsgDlgs.clear();
    // A store made here is saved once more and goes; a store that failed
    // its check is not signed anew. The frame manager's stays with it.
    CDealMgr::SetAccMgrIF(nullptr);
    if (m_bOwnAccountStore) {
        // The flag is cleared before the store is taken, so a repeated call does not try to save
        // and free it again. TakeAccountMgr hands over ownership, and the local pointer frees the
        // store when the if statement ends.
        m_bOwnAccountStore = FALSE;
        if (std::unique_ptr<CAccountMgr> store = TakeAccountMgr();
            store && !store->GetPath().IsEmpty() && store->GetErrorCode() == 0)
            store->Save();
    }
    m_pActReport.reset();
    CDealMgr::Destroy();
    if (m_bOwnStockMgr) {
        // Leaving the relay needs the stock manager's window handle, so it must happen before
        // Destroy. The notify list is emptied for the same reason: nothing may be relayed to a
        // window that is about to go.
        LeaveQuoteRelay();
        m_notifyWnds.clear();
        CStockMgr2::Destroy();
        m_bOwnStockMgr = FALSE;
    }
    m_services.clear();   // each stops its worker
    // The proxy closes after the services have been freed, since they hold its service objects.
    // The flag keeps VTPFini from running when VTPInit did not succeed or when the proxy was
    // closed earlier.
    if (m_bProxyUp)
        VTPFini();
    m_bProxyUp = FALSE;
    return CMgrBase::TermPre();
}

int CMgrVT2::TermPos() {
    CTimeCostLog cost("MgrVT TermPos");
    // Closes what InitPre opened. It belongs in this last pass because TermPre still uses the
    // libraries while it frees services and shuts the proxy down.
    VTFini();
    return CMgrBase::TermPos();
}

int CMgrVT2::Connect(int on, int mode) {
    // The value is never read; the code that receives the pointer tests it just for null. A
    // non-null pointer means silent, and its target lives long enough because the call finishes
    // before this function returns.
    int silent = 1;
    return Connect(0, on, mode ? &silent : nullptr);
}

int CMgrVT2::GetConnState() { return TradeConnState(0); }

// The manager's own connection state is that of service 0. With force at 0, setting the state it
// already has does nothing.
void CMgrVT2::SetConnState(int state) { SetTradeConnState(0, state, 0); }

// The number in lParam is the one GetNotifyParam stored, so it finds the matching wait in the
// tracker. The request's outcome is not in the message: the waiting code reads it from the request
// object.
LRESULT CMgrVT2::OnRequestDone(WPARAM, LPARAM lParam) {
    m_tracker.Complete(static_cast<int>(lParam), CRequestTracker::kDone);
    return 0;
}

// Ties a request to its answer: the proxy gets this window, the message and the tracker number,
// and OnRequestDone receives that number back in lParam. The number must come from the tracker's
// Begin before the request is called.
VTP_NOTIFYPARAM CMgrVT::GetNotifyParam(int request) const {
    VTP_NOTIFYPARAM p{};
    p.hWnd = m_hWnd;
    p.msg = WM_VT_REQUEST_DONE;
    p.lParam = request;
    return p;
}

// ---- lookups ----------------------------------------------------------------------

CTradeSvcQvc2* CMgrVT::GetService(int index) const {
    // The range test also accepts the -1 of a failed FindServiceIndex, so lookups by ID can be
    // chained without a check in between and end in null for an unknown service.
    if (index < 0 || index >= GetServiceCount())
        return nullptr;
    return m_services[static_cast<size_t>(index)].get();
}

CTradeSvcQvc2* CMgrVT::FindService(const CString& id) const { return GetService(FindServiceIndex(id)); }

// The comparison is exact, including case. The result is a position in m_services, or -1 when the
// ID is unknown.
int CMgrVT2::FindServiceIndex(const CString& id) const {
    for (int i = 0; i < GetServiceCount(); ++i)
        if (m_services[static_cast<size_t>(i)]->ServiceID() == id)
            return i;
    return -1;
}

CString CMgrVT::GetTSID(int index) const {
    CTradeSvcQvc2* s = GetService(index);
    return s ? s->ServiceID() : CString();
}

CString CMgrVT2::GetServiceLoginID(int index, const CString& value) {
    CTradeSvcQvc2* s = GetService(index);
    return s ? s->LoginID(value) : CString();
}

ITSObject* CMgrVT::GetServiceObject(int index) const {
    CTradeSvcQvc2* s = GetService(index);
    return s ? s->GetTSObject() : nullptr;
}

ITSObject* CMgrVT::GetServiceObjectByID(const CString& id) const { return GetServiceObject(FindServiceIndex(id)); }

// A missing service or service object reads as 0, the same as a disconnected one. Callers that
// must tell the two apart have to look up the service first.
int CMgrVT::TradeConnState(int index) const {
    ITSObject* obj = GetServiceObject(index);
    return obj ? obj->GetState() : 0;
}

void CMgrVT::SetTradeConnState(int index, int state, int force) {
    ITSObject* obj = GetServiceObject(index);
    // Repeating the current state is ignored, so the followers below are not told twice.
    // ReloginService passes force, because its service is already in state 2 and the new login
    // still has to reach them.
    if (!obj || (obj->GetState() == state && !force))
        return;
    // The object's state changes before the others are told, so code that reads the state while
    // handling the news already sees the new value.
    obj->SetState(state);
    if (UsesTradeLogin())
        QVSSetConnState(state);
    // The trade library and the trade pages follow the connection.
    if (CTradeSvcQvc2* s = GetService(index)) {
        const CString tsid = s->ServiceID();
        if (CDealMgr* deal = DealMgr()) {
            // In state 2 the certificates are set up after the deal manager has accepted the
            // login; if it refuses, SetupCA is not run. In state 0 the login is forgotten. Other
            // states leave the deal manager alone.
            if (state == 2 && deal->AdoptLogin(tsid, s->LoginID()))
                SetupCA(index);
            else if (state == 0)
                deal->ForgetLogin(tsid);
        }
        if (state == 2 || state == 0)
            CTradePanes::NotifyTradeConnState(tsid, state, 0);
    }
    // The main frames' trade indicator: on while connected.
    if (IFrameMgrServices* frames = GetFrameMgrServices()) {
        for (int i = 0; i < frames->GetMainFrameCount(); ++i) {
            auto* frame = dynamic_cast<IFrameBars*>(frames->GetMainFrameWnd(i));
            // The indicator knows two values: 1 for connection state 2, and 2 for every other
            // state.
            if (frame && frame->GetStatusBarWnd())
                dynamic_cast<IFrameStatusBar*>(frame->GetStatusBarWnd())->SetTradeState(state == 2 ? 1 : 2);
        }
    }
}

int CMgrVT::SetProcTradeData(int index, int start) {
    CTradeSvcQvc2* s = GetService(index);
    if (!s)
        return 0;
    return start ? s->StartProcTradeData(this) : s->StopProcTradeData(this);
}

void CMgrVT2::RequestAccountRefreshAt(int index, int accountType) {
    if (CTradeSvcQvc2* s = GetService(index)) {
        // The mark goes in before the signal. The other way round, the woken worker could look for
        // marked holdings before there are some and go back to sleep.
        s->MarkHoldingsForRefresh(accountType);
        s->SignalRefresh();
    }
}

int CMgrVT::RequestAccountRefresh(const CString& id, int accountType) {
    // An empty ID addresses every service and counts as found even if none is loaded. A named ID
    // that matches nothing makes the function return 0.
    BOOL found = id.IsEmpty();
    for (int i = 0; i < GetServiceCount(); ++i)
        if (id.IsEmpty() || GetTSID(i) == id) {
            RequestAccountRefreshAt(i, accountType);
            found = TRUE;
        }
    return found ? 1 : 0;
}

void CMgrVT2::RequestTradeDateCheck(const CString& id) {
    // An empty ID signals every loaded service; an unknown one signals none, and the caller is not
    // told. GetService cannot return null here because the index stays below the count.
    for (int i = 0; i < GetServiceCount(); ++i)
        if (id.IsEmpty() || GetTSID(i) == id)
            GetService(i)->SignalTradeDateCheck();
}

void CMgrVT2::RefreshServiceNames() {
    for (auto& s : m_services) {
        // The registry keeps its own copy of the name, so it is updated right after the service
        // has read its new one.
        s->RefreshServiceName();
        GetTradeSvcLoginRegistry().SetServiceName(s->ServiceID(), s->DisplayName());
    }
}

BOOL CMgrVT2::BuildServiceMenu(CMenu* pMenu) {
    if (!pMenu)
        return FALSE;
    const CString login = CStrUtil::LoadResourceString(kStrMenuLogin);
    const CString logout = CStrUtil::LoadResourceString(kStrMenuLogout);
    for (int k = 0; k < GetServiceCount(); ++k) {
        CTradeSvcQvc2* s = GetService(k);
        CMenu popup;
        popup.CreatePopupMenu();
        // The service at position 2 gets 1952 for login and 1977 for logout. The two ranges lie 25
        // apart, so the numbers are distinct for up to 25 services; a command handler must use the
        // same bases.
        s->m_nMenuCmd1 = 1950 + k;
        s->m_nMenuCmd2 = 1975 + k;
        popup.AppendMenu(MF_STRING, static_cast<UINT_PTR>(s->m_nMenuCmd1), login.GetString());
        popup.AppendMenu(MF_STRING, static_cast<UINT_PTR>(s->m_nMenuCmd2), logout.GetString());
        // Detach hands the submenu to the parent menu. Without it, the CMenu destructor would
        // destroy the submenu at the end of this loop pass and leave the parent with a dead
        // handle.
        pMenu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), s->DisplayName().GetString());
    }
    return TRUE;
}

// ---- connect and disconnect -------------------------------------------------------

int CMgrVT::Connect(int index, int connect, void* param) {
    // Both directions share one shape: the login or logout itself first, and the data worker, the
    // message service and the caches just if that succeeded. A refused or cancelled attempt
    // returns 0 and leaves those as they were.
    if (!GetService(index))
        return 0;
    const int result = connect ? DoTradeConnect(index, param) : DoTradeDisconnect(index, param);
    if (!result)
        return 0;
    SetProcTradeData(index, connect);
    // The message service carries the service's order and fill reports to the
    // program's stock manager, which hands them to the report windows.
    IMessageManager* msg = GetMessageMgr();
    if (connect) {
        if (msg) {
            // The stock manager's window is registered before the message service connects, so
            // that reports arriving right after the connection have a receiver.
            if (g_pStockMgr && g_pStockMgr->GetSafeHwnd())
                msg->RegisterNotifyWnd(WM_MSG_NOTIFY, g_pStockMgr->GetSafeHwnd());
            msg->Connect(1, index);
            SubscribeReports(msg, index, TRUE);
        }
    } else {
        // The stock manager stays registered: the account-query channels
        // still bring it their reports.
        if (msg) {
            // The report streams are released while the message service is still connected for
            // this service, the reverse of the order used when connecting.
            SubscribeReports(msg, index, FALSE);
            msg->Connect(0, index);
        }
        // The trade library forgets what it kept of the service's login.
        if (!VTClearAllCache(GetTSID(index).GetString()))
            g_log.Write(kLogError, "CMgrVT::Connect() VTClearAllCache fail.");
        // The accounts are emptied last, because the logout steps before this one, such as
        // ResetCA, still walk through them.
        if (ITSObject* obj = GetServiceObject(index))
            obj->ClearAccounts();
    }
    // A silent login reaches the password change the broker demands as the
    // login dialogs do when they finish: the password dialog, or a new login
    // for further UIDs that must change theirs.
    if (connect && param)
        CheckChangePwdAccounts(index, 0, nullptr);
    return result;
}

// Hands a login's report token to the message library and notes the UID so SubscribeReports can
// withdraw it at logout. A new token for a known UID replaces the old one without a second entry.
// The index test matters because HandleConnUID passes FindServiceIndex's result, which may be -1.
void CMgrVT::PresentReportToken(int index, const CString& uid, const char* token) {
    if (index < 0 || uid.IsEmpty() || !token || !*token)
        return;
    VDMsgSetLoginToken(uid, token);
    std::vector<CString>& logins = m_reportLogins[index];
    if (std::find(logins.begin(), logins.end(), uid) == logins.end())
        logins.push_back(uid);
}

// The held streams are released before the list is built again, so the call can be repeated
// whenever the accounts change, as ReloginService and SwitchUID do, without piling up references.
// The message manager must not be null; the callers test it.
void CMgrVT::SubscribeReports(IMessageManager* msg, int index, BOOL on) {
    std::vector<CString>& held = m_reportStreams[index];
    for (const CString& account : held)
        msg->ReleaseMsgRef(kReportStream, account);
    held.clear();
    if (!on) {
        // The logins' report tokens are withdrawn with their streams.
        for (const CString& uid : m_reportLogins[index])
            VDMsgSetLoginToken(uid, nullptr);
        m_reportLogins.erase(index);
        return;
    }
    // Each Taiwan account's order and fill reports, read by the report
    // window (CActReportNotifyWnd) as they come.
    CDealMgr* deal = DealMgr();
    CTradeServiceDat* ts = deal ? deal->GetTradeService(GetTSID(index)) : nullptr;
    for (int i = 0; ts && i < ts->GetAccCount(); ++i) {
        const AccInfo* a = ts->GetAccount(i);
        // Just stock and futures and options accounts have reports that are followed. Accounts of
        // another kind, or without a number, are skipped.
        if (!a || a->account.IsEmpty() || (a->kind != VTP_ACC_STOCK && a->kind != VTP_ACC_FUTOPT))
            continue;
        // An account enters the held list when its stream was accepted. A refused one is logged
        // and left out, so that a later pass does not release a reference that was not taken.
        if (msg->AddMsgRef(kReportStream, a->account, index))
            held.push_back(a->account);
        else
            g_log.Write(kLogError, "CMgrVT::Connect() the reports of %s are not followed.", a->account.GetString());
    }
}

int CMgrVT::DoTradeConnect(int index, void* param) {
    CTradeSvcQvc2* s = GetService(index);
    if (!s)
        return 0;
    // Error text and login code start empty, so what a caller reads after a failure belongs to
    // this attempt. DoTradeConnectByUser relies on it when it looks for code 17.
    m_strLastError.Empty();
    m_nLoginCode = 0;
    g_log.Write(kLogLogin, "** Login ** VT DoTradeConnect: %s", param ? "Silence Mode" : "UserAction Mode");
    if (!param)
        return DoTradeConnectByUser(index);
    if (!s->InitTSObject(this)) {
        SetLastErrorPos(__FILE__, __LINE__);
        return 0;
    }
    // The two -1 arguments let HandleConn work out the login type and the silent flag from the
    // user's settings.
    if (!HandleConn(index, m_hWnd, 1, -1, -1))
        return 0;
    // When the trade login also carries the program's session, the silent path ends by starting
    // the session login and does not set the connected state itself. Without a session it sets
    // state 2 here.
    if (UsesTradeLogin())
        return StartSessionLogin(index);
    SetTradeConnState(index, 2, 0);
    return 1;
}

int CMgrVT::DoTradeDisconnect(int index, void* silent) {
    CTradeSvcQvc2* s = GetService(index);
    if (!s)
        return 0;
    // The question is asked for a connected service in a logout the user started. A silent logout,
    // or one of a service that is not connected, goes straight to HandleDisconn.
    if (!silent && TradeConnState(index) != 0) {
        CString text = CStrUtil::LoadResourceString(kStrLogoutAsk);
        if (!UsesTradeLogin()) {
            CString q;
            q.Format("%s\n%s", s->DisplayName().GetString(), text.GetString());
            text = q;
        }
        // Without frame services the question cannot be asked, and the logout is given up instead
        // of going ahead unconfirmed.
        IFrameMgrServices* frames = GetFrameMgrServices();
        if (!frames)
            return 0;
        // Logging out to log in again (the re-login flag) asks nothing.
        if (!frames->GetReloginFlag() &&
            ShowTopMostMessage(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return 0;
    }
    return HandleDisconn(index);
}

int CMgrVT::DoTradeConnectByUser(int index) {
    CTradeSvcQvc2* s = GetService(index);
    IFrameMgrServices* frames = GetFrameMgrServices();
    ISessionManager* session = GetSessionMgr();
    const bool loginDialogOpen = session && session->IsLoginDialogOpen();
    // One login dialog at a time: the session's dialog, either trade login dialog, or a service
    // that is not in state 0 ends the attempt without a message.
    if (!s || !frames || !frames->GetFrameMgrWnd()->GetSafeHwnd() || loginDialogOpen || CLoginTrade2Dlg::IsOpen() ||
        CLoginTradeWebDlg::IsOpen() || TradeConnState(index) != 0)
        return 0;
    // A login dialog the frame manager runs comes to the front instead.
    if (frames->IsLoginDialogUp(TRUE))
        return 0;
    CString title;
    title.Format("%s(%s)\n", s->DisplayName().GetString(), s->ServiceID().GetString());
    const CString failText = title + CStrUtil::LoadResourceString(kStrServiceFails);
    if (!s->InitTSObject(this)) {
        g_log.Write(kLogError, "CMgrVT::DoTradeConnect() InitTSObject fail.");
        ShowTopMostMessage(failText, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    ITSObject* obj = s->GetTSObject();
    if (!obj) {
        g_log.Write(kLogError, "CMgrVT::DoTradeConnect() GetTSObject fail.");
        ShowTopMostMessage(failText, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // The configuration is handed to the dialogs as a plain pointer. The holder is declared in
    // this scope so that it outlives the modal dialogs that use it.
    Held<ITSConfig> config;
    if (!obj->GetConfig(&config.p) || !config.p) {
        g_log.Write(kLogError, "CMgrVT::DoTradeConnect() GetConfig fail.");
        ShowTopMostMessage(failText, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    CWnd* mainFrame = frames->FindActiveMainFrameWnd();
    if (!mainFrame && frames->GetMainFrameCount() > 0)
        mainFrame = frames->GetMainFrameWnd(0);
    // The checker is a local of the function and so lives until the chosen login dialog has
    // closed. The attempt ends quietly when its check fails.
    CSingleDBChecker gate;
    if (!gate.Check(mainFrame))
        return 0;
    // A broker whose customers log in on its web login page (its "LoginDB"
    // page), or a launch from the broker's web page: the web trade login.
    CString loginPage;
    CTradeSvcConfig* svcConfig = GetTradeSvcConfig(s->ServiceID());
    // The web dialog is taken when the service names a login page or the configuration carries a
    // launch mark. In the second case the page address handed over may be empty.
    if (svcConfig && ((svcConfig->GetActionUrl(0, loginPage) && !loginPage.IsEmpty()) || svcConfig->HasLaunchMark())) {
        CLoginTradeWebDlg web(this, mainFrame);
        web.SetService(index, config.p);
        web.SetUrl(loginPage);
        if (frames->DoModalTracked(&web) == IDOK) {
            RunPostLoginQuery(mainFrame);
            return 1;
        }
        return 0;
    }
    CLoginHLDTradeDlg dlg(this, mainFrame);
    dlg.SetService(index, config.p);
    if (dlg.DoModal() == IDOK) {
        RunPostLoginQuery(mainFrame);
        return 1;
    }
    // HandleConnResult sets code 17 together with the broker's reason. It is looked at after the
    // dialog closed without success, so the version page does not open over the login dialog.
    if (m_nLoginCode == 17) {
        g_log.Write(kLogLogin, "CMgrVT::DoTradeConnect() Login Force Update: %s", m_strForceUpdate.GetString());
        // The program is too old for the broker: the reason, and the way to
        // the versions.
        if (IFrameMgrServices* frameMgr = GetFrameMgrServices(); frameMgr && frameMgr->GetFrameMgrWnd()->GetSafeHwnd())
            frameMgr->ShowLoginFailure();
    }
    return 0;
}

int CMgrVT::RunPostLoginQuery(CWnd* pOwner, const CString& uid) {
    // A test account may log in without accounts, so there is nothing to query. HandleConnResult
    // sets this flag at each login that gets as far as the accounts.
    if (m_bTestAccount)
        return 0;
    CTradeQueryDlg dlg(pOwner);
    dlg.SetUidFilter(uid);
    const int result = static_cast<int>(dlg.DoModal());
    // The hold on queries is lifted once the dialog has closed, whatever its result. The message
    // below then makes the trade windows query again; it is posted, so this function does not wait
    // for them.
    if (CDealMgr* deal = DealMgr())
        deal->bDelayQuery = 0;
    // The trade windows query again, now that the library has the day's fills.
    if (CStockMgr2* stocks = StockMgr(); stocks && stocks->GetSafeHwnd())
        ::PostMessage(stocks->GetSafeHwnd(), WM_VT_REQUERY, 0, 0);
    return result;
}

void CMgrVT::SetLastErrorPos(const char* file, int line, UINT templateId) {
    // Keeps the part after the last slash: "/a/b/login.cpp" with position 42 becomes
    // "login.cpp(42)" under the built-in format. The resource template, when there is one, must
    // take a string and then an integer in that order.
    const char* base = std::strrchr(file, '/');
    CString tmpl = CStrUtil::LoadResourceString(templateId ? templateId : kStrErrTemplate);
    m_strLastError.Format(tmpl.IsEmpty() ? "%s(%d)" : tmpl.GetString(), base ? base + 1 : file, line);
}

// One complete login of a service: build the request from the user's settings, send it and wait,
// then work through the answer. A loginType or silent of -1 means derive it. firstLogin 0 marks a
// re-login, which must come back with the same UID.
int CMgrVT::HandleConn(int index, HWND owner, int firstLogin, int loginType, int silent) {
    CTradeSvcQvc2* s = GetService(index);
    ITSObject* obj = s ? s->GetTSObject() : nullptr;
    if (!obj) {
        SetLastErrorPos(__FILE__, __LINE__);
        return 0;
    }
    if (loginType == -1)
        loginType = LoginTypeOfMethod(TradeMethod());
    // The types that may be sent are 0 to 4, 9 and 10. This also catches a wrong value from a
    // caller that named the type itself.
    if (!(loginType >= 0 && loginType <= 4) && loginType != 9 && loginType != 10) {
        SetLastErrorPos(__FILE__, __LINE__);
        return 0;
    }
    VTP_LOGIN_INFO info{};
    // By default the login is not silent when it also opens the session, since HandleConnResult
    // sets up the session just for a login that is not silent.
    info.silent = silent != -1 ? silent : (UsesTradeLogin() ? 0 : 1);
    info.loginType = loginType;
    const CString user = UserID();
    const CString loginId = GetTradeIDOfMethod();
    Put(info.userId, user);
    // Without an ID for the chosen login kind the user name is sent. An ID from the settings may
    // still gain its branch prefix in LoginIDOfType.
    Put(info.loginId, loginId.IsEmpty() ? user : LoginIDOfType(obj, loginType, loginId));
    CString password = GetLoginPassword(loginType);
    CUserSettings* us = GetUserSettingStore();
    // All three must hold: the launch mode, a token, and the ID the web page supplied. The login
    // then goes out as type 0 with that ID and token, replacing the ID, type and password filled
    // in above.
    if (m_bLaunchLogin && us && !us->TradeLogin().LaunchToken.IsEmpty() && !us->LoginID().IsEmpty()) {
        // The web login page proved the customer: its launch token stands in
        // for the password (never logged).
        info.loginType = 0;
        Put(info.loginId, us->LoginID());
        password = us->TradeLogin().LaunchToken;
    }
    Put(info.password, password);
    info.multiMarket = 0;
    info.userLevel = QvIniUserLevel();
    info.settleType = 1;
    {
        // The defaults set before this, 0 for multi-market and 1 for settlement, stand unless the
        // registry has a value. The block closes the key before the long wait for the broker.
        CQvcRegMgr reg(KEY_READ);
        DWORD v = 0;
        if (reg.GetProfileDword("Settings", "UseMultiMarket", &v))
            info.multiMarket = static_cast<int>(v);
        if (reg.GetProfileDword("Settings", "SettleType", &v))
            info.settleType = static_cast<int>(v);
    }
    Held<ITSResultLogin> login;
    const int sent = RequestLogin(obj, info, "CMgrVT::HandleConn()", &login.p);
    // The password copy in the request record is cleared before the outcome is tested, so the
    // failing path clears it as well.
    std::memset(info.password, 0, sizeof info.password);
    if (!sent)
        return 0;
    // The answer's accounts and credentials take the password this login sent.
    m_strSentPassword = password;
    password.Empty();
    const int done = HandleConnResult(index, login.p, info.silent, owner, firstLogin);
    // The member is needed just while HandleConnResult runs. Left filled, a later answer would be
    // stored with this login's password instead of falling back to the shared one.
    m_strSentPassword.Empty();
    return done;
}

// Sends a login and waits for its answer. On 1 the caller owns the object in out and has to
// release it; on 0 out is null and the last error is filled. A login code inside the answer is the
// caller's to judge.
int CMgrVT::RequestLogin(ITSObject* obj, const VTP_LOGIN_INFO& info, const char* where, ITSResultLogin** out) {
    *out = nullptr;
    Held<ITSRequest> request;
    const BOOL made = VTPRequest_Login(obj, &request.p, &info);
    if (!made || !request.p) {
        g_log.Write(kLogError, "%s VTPRequest_Login fail.", where);
        SetLastErrorPos(__FILE__, __LINE__);
        return 0;
    }
    // The number is drawn before the call because the completion message may arrive as soon as the
    // request is out, and it must find a number the tracker knows.
    const int number = m_tracker.Begin();
    VTP_NOTIFYPARAM notify = GetNotifyParam(number);
    const int called = request.p->Call(&notify);
    if (called < 0) {
        g_log.Write(kLogError, "%s Call fail.%d", where, called);
        // The request did not go out, so no completion message will follow. The number is
        // completed here as aborted and collected with a wait of zero, so that it does not remain
        // pending.
        m_tracker.Complete(number, CRequestTracker::kAborted);
        m_tracker.Wait(number, 0);
        SetLastErrorPos(__FILE__, __LINE__);
        return 0;
    }
    int status = 0;
    if (!m_tracker.Wait(number, kLoginWaitSeconds, &status) || status != 0) {
        // A wait that fails without giving a status is treated as a timeout, so that the user gets
        // the timeout text and not a bare source position.
        if (status == 0)
            status = CRequestTracker::kTimedOut;
        // The request is cancelled before its holder releases it on return, because the proxy
        // could still be working on it with this window as the receiver.
        request.p->Cancel();
        g_log.Write(kLogError, "%s RequestTracker.Wait return %d", where, status);
        if (status == CRequestTracker::kTimedOut)
            m_strLastError = CStrUtil::LoadResourceString(kStrWaitTimeout);
        else if (status == CRequestTracker::kAborted)
            m_strLastError = CStrUtil::LoadResourceString(kStrWaitAborted);
        else
            SetLastErrorPos(__FILE__, __LINE__);
        return 0;
    }
    Held<ITSResult> result;
    if (!request.p->GetResult(&result.p) || !result.p) {
        g_log.Write(kLogError, "%s GetResult fail.", where);
        SetLastErrorPos(__FILE__, __LINE__);
        return 0;
    }
    const int code = result.p->GetResultCode();
    if (code != 0) {
        g_log.Write(kLogError, "%s GetResultCode() is %d", where, code);
        CString text;
        const char* desc = result.p->GetDescription();
        const char* err = result.p->GetErrorCode();
        // These codes are grouped as having no usable answer. They lead to the general service
        // text, unless the answer has words of its own, which are looked at first.
        const bool noAnswer = code == VT_RESULT_NO_ANSWER || code == 8000 || code == 8100 || code == 8200;
        const bool brokerWords = (desc && *desc) || (err && *err);
        // The text in where is more than a log prefix: this exact string selects the captioned
        // two-line form for a further UID. Renaming it at the call in HandleConnUID would silently
        // bring back the one-line form "message(code)".
        if (std::strcmp(where, "CMgrVT::HandleConnUID()") == 0 && brokerWords) {
            // A further UID's refusal: the code and the message of the broker
            // (or of the trading service when it got no readable answer), each
            // captioned; the trade library's words for a code speak of orders.
            text.Format("%s:%s\n%s:%s", CStrUtil::LoadResourceString(kStrErrCodeCaption).GetString(), err ? err : "",
                        CStrUtil::LoadResourceString(kStrErrMsgCaption).GetString(), desc ? desc : "");
        } else if (desc && *desc) {
            // The broker's own words for its refusal.
            text.Format("%s(%s)", desc, err ? err : "");
        } else if (noAnswer) {
            // The broker was not reached or gave no readable answer: the
            // trade library's words for these speak of orders.
            text = CStrUtil::LoadResourceString(kStrServiceFails);
        } else if (!CDealMgr::XferErrorCode(code, text) && err && *err) {
            text.Format("(%s)", err);
        }
        m_strLastError = text;
        // Guarantees a reason for the dialogs: when neither the broker nor the trade library has
        // words for the code, the source position is given.
        if (m_strLastError.IsEmpty())
            SetLastErrorPos(__FILE__, __LINE__);
        return 0;
    }
    if (!VTPResult_Login(result.p, out) || !*out) {
        g_log.Write(kLogError, "%s VTPResult_Login fail.", where);
        SetLastErrorPos(__FILE__, __LINE__);
        return 0;
    }
    return 1;
}

// Turns an accepted answer into program state: the service's UID, its accounts, the registry
// entry, certificates, tokens and notices. Much of it applies to the main UID alone, so each such
// step compares the UID. Steps that can refuse the login come before accounts are changed.
int CMgrVT::HandleConnResult(int index, ITSResultLogin* result, int silent, HWND owner, int firstLogin) {
    g_log.Write(kLogLogin, "Login Result:");
    CTradeSvcQvc2* s = GetService(index);
    ITSObject* obj = s ? s->GetTSObject() : nullptr;
    if (!obj || !result) {
        SetLastErrorPos(__FILE__, __LINE__);
        return 0;
    }
    m_nLoginCode = result->GetLoginCode();
    if (m_nLoginCode != 0) {
        const char* err = result->GetErrorCode();
        const char* desc = result->GetDescription();
        // The broker's code is text. Atoi gives 0 for a missing or non-numeric one, so 0 here does
        // not prove that there was no error.
        m_nLoginErrNo = std::atoi(err ? err : "");
        g_log.Write(kLogError, "CMgrVT::HandleConnResult() Login fail:LoginCode=%d ErrCode=%s Desc=%s", m_nLoginCode,
                    err ? err : "", desc ? desc : "");
        m_strLastError.Empty();
        if ((desc && *desc) || (err && *err))
            m_strLastError.Format("%s(%s)", desc ? desc : "", err ? err : "");
        // The broker demands a newer program. The reason is kept for DoTradeConnect, and the
        // answer's version data is applied if the frame window exists; the login still counts as
        // failed.
        if (m_nLoginCode == 17) {
            g_log.Write(kLogLogin, "CMgrVT::HandleConnResult() Login Force Update");
            m_strForceUpdate = desc ? desc : "";
            // The answer's version data mark the applications to update.
            if (IFrameMgrServices* frameMgr = GetFrameMgrServices(); frameMgr && frameMgr->GetFrameMgrWnd()->GetSafeHwnd())
                frameMgr->ApplyVersionData(CString(result->GetUpdateValue()));
        }
        return 0;
    }
    const long serverTime = result->GetServerTime();
    if (serverTime > 0) {
        time_t t = static_cast<time_t>(serverTime);
        struct tm lt{};
        localtime_r(&t, &lt);
        g_log.Write(kLogLogin, "Server time: %04d%02d%02d %02d%02d%02d", lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday,
                    lt.tm_hour, lt.tm_min, lt.tm_sec);
    }
    const CString uid = Trimmed(result->GetTradeID());
    if (uid.IsEmpty()) {
        g_log.Write(kLogError, "CMgrVT::HandleConnResult() GetTradeID is empty.");
        SetLastErrorPos(__FILE__, __LINE__);
        return 0;
    }
    // This test has to come before the service's login ID is replaced below, since it compares
    // with the old one. A first login may bring any UID.
    if (!firstLogin && s->LoginID() != uid) {
        // The broker now holds a login of another UID for this object: log
        // that one out again and keep the service's own.
        SendLogoutRequest(index, uid);
        m_strLastError = CStrUtil::LoadResourceString(kStrReloginOtherUID);
        qvShowMessage(owner, kStrReloginOtherUID, MB_OK | MB_ICONEXCLAMATION);
        g_log.Write(kLogError, "CMgrVT::HandleConnResult() Relogin different UID account.");
        return 0;
    }
    g_log.Write(kLogLogin, "Trade UID: %s", uid.GetString());
    s->LoginID(uid);

    const int count = result->GetAccCount();
    // A test account passes even with no accounts, while a normal login without accounts is
    // refused. RunPostLoginQuery reads the same flag later.
    m_bTestAccount = result->IsTestAccount() ? TRUE : FALSE;
    if (m_bTestAccount) {
        g_log.Write(kLogLogin, "Test Account !!");
    } else if (count < 1) {
        g_log.Write(kLogError, "CMgrVT::HandleConnResult() GetAccCount return 0.");
        SetLastErrorPos(__FILE__, __LINE__);
        return 0;
    }

    CTradeSvcLoginRegistry& reg = GetTradeSvcLoginRegistry();
    const CString tsid = s->ServiceID();
    reg.AddEntry(tsid);
    CTradeSvcLoginEntry* entry = reg.FindByServiceID(tsid);
    // The first UID logged in for a service becomes its main UID and the current one. Later logins
    // find an entry with UIDs and leave that choice as it is.
    if (entry->GetUIDCount() == 0) {
        g_log.Write(kLogLogin, "Primary UID: %s", uid.GetString());
        entry->MainUID(uid);
        entry->SetCurrentUID(uid);
    }
    // The password this login really sent is preferred, because it can be a launch token or a
    // type's own password. The shared trade password stands in when none was noted.
    const CString password = m_strSentPassword.IsEmpty() ? TradePassword() : m_strSentPassword;
    obj->SetLoginInfo(uid.GetString(), password.GetString());
    // A first login starts from an empty account list. A re-login keeps the list, updates the
    // accounts the answer repeats, and collects their IDs for the dialogs.
    if (firstLogin) {
        obj->ClearAccounts();
        m_bReloggedOn = FALSE;
        m_reloggedAccounts.clear();
    } else {
        // A re-login: the accounts it brings are listed for the login dialogs.
        m_reloggedAccounts.clear();
        m_bReloggedOn = TRUE;
    }

    std::vector<CString> accountIds;
    for (int i = 0; i < count; ++i) {
        VTP_ACCOUNT_INFO acc{};
        if (!result->GetAccount(i, &acc))
            continue;
        // Such an entry carries a message for the customer instead of an account. It is
        // terminated, shown and cleared, and does not reach the account lists.
        if (acc.messageFlag) {
            acc.message[sizeof acc.message - 1] = 0;
            qvShowMessageStr(owner, acc.message, MB_OK | MB_ICONINFORMATION);
            std::memset(&acc, 0, sizeof acc);
            continue;
        }
        // The proxy's account needs the password, the registry's must not have it. Hence the
        // order: fill it in, give the record to the proxy, wipe the field, then pass the record to
        // the registry.
        win32::CopyUtf8Field(acc.password, sizeof acc.password, password.GetString());
        // Updating is tried first, so an account that a re-login brings again is refreshed; just
        // an unknown one is added.
        if (!obj->UpdateAccount(&acc))
            obj->AddAccount(&acc);
        // The registry keeps no password.
        std::memset(acc.password, 0, sizeof acc.password);
        entry->AddAccount(acc);
        g_log.Write(kLogLogin, "[Account] UID:%s TradeID:%s ChangePwd:%d Credit:%d", acc.uid, acc.tradeId,
                    acc.changePassword, acc.credit);
        accountIds.push_back(CString(acc.tradeId));
        if (m_bReloggedOn)
            m_reloggedAccounts.insert(CString(acc.tradeId));
        std::memset(&acc, 0, sizeof acc);
    }
    // The customer's further UIDs of this main UID; a stored UID takes the
    // login's accounts (known ones keep their use flag).
    // A re-login of a connected service: the trade library takes its accounts again.
    if (CDealMgr* deal = DealMgr())
        deal->UpdateAccount(deal->GetActServiceTSID(), 0);
    // The user's order and trade-safety settings of the trade library.
    if (CDealMgr* deal = DealMgr(); deal && entry->MainUID() == uid)
        deal->LoadTradeSetting(
            win32::NativePath((GetQvcPathMgr().GetUserDataDir() + "\\TradePriceSetting.txt").GetString()).c_str());
    if (CAccountMgr* store = GetAccountMgr()) {
        // The store file is read for the main UID. A login of another UID must not read it again,
        // as that would replace what is held in memory.
        if (entry->MainUID() == uid)
            store->LoadFor(GetQvcPathMgr().GetUserDataDir(), tsid);
        if (store->FindUIDItem(uid))
            store->RebuildAccounts(uid, accountIds);
    }
    // The UID's authentication key (never logged), then its certificates.
    if (const char* key = result->GetAuthKey(); key && *key)
        entry->SetAuthKey(uid, key);
    PresentReportToken(index, uid, result->GetReportToken());
    // A broker that runs web trading signs the customer's values for its web
    // trade pages with the login's web-trade token (memory only, never logged).
    if (const char* web = result->GetWebTradeToken(); web && *web && entry->MainUID() == uid)
        if (CUserSettings* us = GetUserSettingStore())
            us->TradeLogin().LaunchToken = web;
    // The old records go before the new ones are added, so a repeated login does not list the
    // UID's certificates twice.
    entry->ClearCARecords(uid);
    // The certificates the broker names for the login's accounts, kept with
    // the service object for the certificate set-up (SetupCA).
    for (int i = 0; i < result->GetCACount(); ++i) {
        VTP_CAINFO ca{};
        if (!result->GetCAInfo(i, &ca))
            continue;
        obj->AddCAInfo(&ca, uid.GetString());
        // The whole record is kept as raw bytes and SwitchUID copies it back later. This works
        // while VTP_CAINFO is a plain structure without pointers, and SwitchUID compares the size
        // before using it.
        entry->AddCARecord(uid, std::string(reinterpret_cast<const char*>(&ca), sizeof ca));
        g_log.Write(kLogLogin, "[CA] Type:%d Require:%d CLSID:%s Param:%s Msg:%s InitSignString:%s", ca.type,
                    ca.require, ca.classId, ca.param, ca.message, ca.signText);
        g_log.Write(kLogLogin, "Signer: %s", ca.signer);
        std::memset(&ca, 0, sizeof ca);
    }
    // The broker's notice of this login, shown by the main frames after it.
    if (entry->MainUID() == uid) {
        const char* notice = result->GetNotice(0);
        const char* cookie = result->GetNotice(1);
        m_strNotice = notice ? notice : "";
        m_strNoticeCookie = cookie ? cookie : "";
    }
    // Version data that a successful login's answer carries mark the
    // applications that have an update.
    if (const char* update = result->GetUpdateValue(); update && *update && entry->MainUID() == uid)
        if (IFrameMgrServices* frameMgr = GetFrameMgrServices(); frameMgr && frameMgr->GetFrameMgrWnd()->GetSafeHwnd())
            frameMgr->ApplyVersionData(CString(update));
    // The session extras the answer carries (an answer without them leaves
    // the session's as they are).
    if (const char* extra = result->GetExtraText(0))
        QVSSetExtra(extra);
    if (const char* extra = result->GetExtraText(1))
        QVSSetTradeExtra(extra);
    if (entry->MainUID() == uid) {
        char value[1024] = {};
        if (QVSGetTradeExtraValue("", "MultiUID", value, sizeof value))
            entry->SetMultiUID(std::atoi(value));
        entry->LoadOrSave(1);
    }
    entry->SetLoggedIn(uid, 1);
    // The login the broker's web pages are signed in with (memory only),
    // silent logins too.
    if (CUserSettings* us = GetUserSettingStore(); us && entry->MainUID() == uid) {
        us->LoginID(uid);
        us->LoginPassword(password);
    }
    s->StoreLoginTDates(result);
    g_log.Write(kLogLogin, "Handle Trade Date...");
    // A silent login ends here with the trade side complete. Any other goes on to the session's
    // servers, rights and data set, and can still fail there.
    if (silent)
        return 1;
    return SetupSessionFromLogin(index, result, owner);
}

int CMgrVT::SetupSessionFromLogin(int index, ITSResultLogin* result, HWND owner) {
    CTradeSvcQvc2* s = GetService(index);
    if (!s || !result) {
        SetLastErrorPos(__FILE__, __LINE__);
        return 0;
    }
    const CString uid = s->LoginID();
    VTP_QUOTEACC_INFO quote{};
    if (!result->GetQuoteAccInfo(&quote)) {
        g_log.Write(kLogError, "CMgrVT::HandleConnResult() GetQuoteAccInfo Failed.");
        SetLastErrorPos(__FILE__, __LINE__);
        return 0;
    }
    // An answer without a quote user has no quote rights to build a session on. The customer gets
    // the session's own text for missing rights, not a source position.
    if (Trimmed(quote.quoteUserId).IsEmpty()) {
        g_log.Write(kLogError, "CMgrVT::HandleConnResult() %s(TradeUID:%s) has not any exchange right.",
                    quote.userName, uid.GetString());
        m_strLastError = CStrUtil::LoadResourceString(ISessionManager::LoginErrorTextId(QVS_RESULT_NO_RIGHT));
        return 0;
    }
    if (const char* extra = result->GetExtraText(2))
        QVSSetUserExtra(extra);
    IQuoteManager* vd = GetQuoteMgr();
    ISessionManager* qvs = GetSessionMgr();
    // The broker's quote servers for the quote manager until the session
    // names its own.
    if (QVS_VDSINFO* rec = vd ? vd->GetServerInfo() : nullptr) {
        // The four server fields are filled in the order of quote.server. The size of the first is
        // used as the limit for all, so they have to stay equally large.
        char* const fields[4] = {rec->HTMLServer, rec->DBServer, rec->RTServer, rec->RTServerPull};
        for (int i = 0; i < 4; ++i)
            win32::CopyUtf8Field(fields[i], sizeof rec->HTMLServer, quote.server[i]);
        rec->RTPort = static_cast<WORD>(quote.serverFlag);
    }
    // The login the broker's web pages are signed in with.
    if (CUserSettings* us = GetUserSettingStore()) {
        us->LoginID(uid);
        us->LoginPassword(TradePassword());
    }
    {
        CQvcRegMgr reg(KEY_WRITE);
        // Records which settlement type this login was sent with, beside the setting itself, which
        // the user may change afterwards. The default of 1 is the same one HandleConn uses.
        DWORD settle = 1;
        CQvcRegMgr(KEY_READ).GetProfileDword("Settings", "SettleType", &settle);
        reg.WriteProfileDword("Settings", "SettleTypeLogin", settle);
    }
    // The rights the broker grants: exchanges, news and this application.
    if (qvs) {
        // Each list is cut out of one text, such as "Exch:1,2;News:1". A name the text lacks is
        // stored as an empty list with 0 entries, which also clears what an earlier login granted.
        const CString names[3] = {"Exch", "News", GetQvAppId()};
        for (const CString& name : names) {
            int n = 0;
            const CString list = RightListOf(quote.rightText, name, &n);
            qvs->SetTradeRightList(name, list, n);
        }
        qvs->SetTradeRightText(quote.rightText);
    }
    if (CUserSettings* us = GetUserSettingStore()) {
        VDSetAuth(us->Key(), us->ExchID(), us->NewsID(), us->AppID());
        VDMsgSetAuth(us->Key());
    }
    char value[1024] = {};
    if (vd && QVSGetUserExtraValue("", "RTVer", value, sizeof value) && value[0])
        vd->SetRTVersion(std::atoi(value));
    // The frame manager's message page.
    std::memset(value, 0, sizeof value);
    if (QVSGetUserExtraValue("", "MsgWebUrl", value, sizeof value) && value[0])
        if (ITradeFrameServices* frames = GetTradeFrameServices())
            frames->SetMessagePageUrl(value);
    std::memset(value, 0, sizeof value);
    // The session's frequency text takes precedence, and the one in the login answer is the
    // fallback when the session has none or an empty one.
    if (!QVSGetUserExtraValue("", "ExchPullFreq", value, sizeof value) || !value[0])
        win32::CopyUtf8Field(value, sizeof value, quote.pullFreq);
    g_log.Write(kLogLogin, "ExchPullFreq: %s", value);
    if (vd && value[0])
        if (CUserSettings* us = GetUserSettingStore())
            vd->SetPullFrequencies(us->ExchID(), value);
    // The data set of the login: a change needs the quote library's refresh
    // to begin before the new one is stored.
    std::memset(value, 0, sizeof value);
    QVSGetUserExtraValue("", "DataSet", value, sizeof value);
    CUserSettings* user = GetUserSettingStore();
    const CString auth = user ? user->Key() : CString();
    // Once the set-up has failed, the flag short-circuits this test: ApplyDataSet is not tried
    // again and each further login that comes this far fails with the same message.
    if (m_bSessionSetupFailed || !ApplyDataSet(value, quote.server[0], auth)) {
        // Recorded for the rest of the run; the customer is told each time.
        m_bSessionSetupFailed = TRUE;
        m_nLoginErrNo = -1;
        m_strLastError = CStrUtil::LoadResourceString(kStrDataSetChanged);
        qvShowMessage(owner, kStrDataSetChanged, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    return 1;
}

int CMgrVT::StartSessionLogin(int index) {
    CTradeSvcQvc2* s = GetService(index);
    ISessionManager* qvs = GetSessionMgr();
    if (!s || !qvs) {
        SetLastErrorPos(__FILE__, __LINE__);
        return 0;
    }
    const CString password = TradePassword();
    // This starts the session login with the UID that HandleConn has just stored in the service,
    // so it must run after HandleConn. A return of 1 means started, not finished.
    if (!qvs->HandleConn(s->LoginID(), password, nullptr, s->ServiceID())) {
        g_log.Write(kLogError, "CMgrVT::DoTradeConnect() session login did not start.");
        m_strLastError = qvs->GetLastErrorText();
        if (m_strLastError.IsEmpty())
            SetLastErrorPos(__FILE__, __LINE__);
        return 0;
    }
    return 1;
}

int CMgrVT::ApplyDataSet(const CString& dataSetIn, const CString& quoteServer, const CString& auth) {
    // The built-in default replaces an empty name on both sides, here and for the stored value.
    // With nothing named and nothing stored the two are equal, so no refresh is begun and the
    // default is written.
    CString dataSet = dataSetIn.IsEmpty() ? CStrUtil::LoadResourceString(kStrDefaultDataSet) : dataSetIn;
    CString stored;
    {
        CQvcRegMgr reader(KEY_READ);
        reader.GetProfileString("Settings", "DataSet", stored);
    }
    if (stored.IsEmpty())
        stored = CStrUtil::LoadResourceString(kStrDefaultDataSet);
    // The refresh comes before the write. If it cannot begin, the old name stays stored, and the
    // next login sees the difference again and retries.
    if (dataSet != stored &&
        !VDRefreshBegin(quoteServer.GetString(), auth.GetString(), dataSet.GetString())) {
        // The stored data set stays the one whose data the program holds.
        g_log.Write(kLogError, "CMgrVT::ApplyDataSet() VDRefreshBegin fails.");
        m_nLoginErrNo = -1;
        return 0;
    }
    CQvcRegMgr writer(KEY_WRITE);
    writer.WriteProfileString("Settings", "DataSet", dataSet.GetString());
    return 1;
}

namespace {

// A certificate as the broker names it: "signer-signerKey-classId".
CString CAKey(const VTP_CAINFO& ca) {
    // The text identifies a certificate in the sets below. Accounts that share signer, key and
    // class give the same text and are handled as one certificate.
    CString key;
    key.Format("%s-%s-%s", ca.signer, ca.signerKey, ca.classId);
    return key;
}

// The broker asks the customer to sign its text with the certificate.
bool CANeedsSignature(const VTP_CAINFO& ca) {
    // All of it must hold: the certificate is required, signer and text are present, and the mode
    // is 0 or 1. Another mode does not bring up the signing dialog.
    return ca.require && ca.signer[0] && ca.signText[0] && (ca.signMode == 0 || ca.signMode == 1);
}

// The bit of an account kind in the trade library's signed kinds (the
// second stock kind signs as stock).
int CAKindBit(int accountType) {
    const int kind = accountType == VTP_ACC_STOCK2 ? VTP_ACC_STOCK : accountType;
    // Kind 3 gives 1 << 3, which is 8. Kinds of 0 or less and from 31 up give 0, meaning no kind,
    // which also keeps the shift inside a signed int.
    return kind > 0 && kind < 31 ? 1 << kind : 0;
}

// The state of a certificate through its plug-in (command 4) and, for one
// near or past its end, the end date (the second text of command 5).
int QueryCAState(ICAPlugin* plugin, const VTP_CAINFO& ca, int setting, CString* endDate) {
    VTP_CACOMMAND cmd{};
    cmd.command = VT_CA_CMD_STATE;
    win32::CopyUtf8Field(cmd.text1, sizeof cmd.text1, ca.signer);
    win32::CopyUtf8Field(cmd.text2, sizeof cmd.text2, ca.signerKey);
    // The value field works both ways: it carries the near-end setting into the plug-in and holds
    // the certificate's state after Execute.
    cmd.value = setting;
    if (!plugin->Execute(&cmd))
        return VT_CA_STATE_ERROR;
    const int state = cmd.value;
    if (state == VT_CA_STATE_NEAR_END || state == VT_CA_STATE_EXPIRED) {
        VTP_CACOMMAND detail{};
        detail.command = VT_CA_CMD_DETAIL;
        win32::CopyUtf8Field(detail.text1, sizeof detail.text1, ca.signer);
        // The date is taken just when the detail command reports 1. Otherwise endDate stays empty,
        // and the state itself is still returned.
        if (plugin->Execute(&detail) && detail.value == 1)
            *endDate = detail.text2;
    }
    return state;
}

// Of two certificate states the one that matters more to the customer.
int WorseCAState(int a, int b) {
    // Severity is ranked separately so that nothing depends on the order of the constants. Near
    // end (2) against not found (4) gives not found; on equal rank the first argument stays, and
    // an unknown state ranks 0.
    auto rank = [](int s) {
        switch (s) {
        case VT_CA_STATE_OK: return 1;
        case VT_CA_STATE_NEAR_END: return 2;
        case VT_CA_STATE_EXPIRED: return 3;
        case VT_CA_STATE_NOT_FOUND: return 4;
        case VT_CA_STATE_ERROR: return 5;
        default: return 0;
        }
    };
    return rank(b) > rank(a) ? b : a;
}

} // namespace

// Runs after the deal manager has adopted a login. It chooses the certificate that signs orders,
// shows the broker's messages, asks for signatures through a posted notice and finally checks the
// states. The return is a certificate state, or 1 when no certificate is required.
int CMgrVT::SetupCA(int index) {
    CTradeSvcQvc2* s = GetService(index);
    CDealMgr* deal = DealMgr();
    ITSObject* obj = GetServiceObject(index);
    if (!s || !deal || !obj)
        return VT_CA_STATE_ERROR;
    const CString tsid = s->ServiceID();
    // The certificates live in the user's own folder.
    if (qvcert::GetCertStoreFolder().empty())
        qvcert::SetCertStoreFolder((GetQvcPathMgr().GetUserDataDir() + "/certs").GetString());
    // The previous signer is removed first. If this login has no signing certificate or the
    // plug-in fails, no older certificate stays in place to sign its orders.
    deal->SetOrderSigner(tsid, nullptr, nullptr, 0);

    bool needSign = false;
    bool needCheck = false;
    // The first required certificate signs the orders of the account kinds
    // it serves.
    VTP_CAINFO signer{};
    CString signerKey;
    int signKinds = 0;
    std::set<CString> seen;
    const int accounts = obj->GetAccCount();
    for (int i = 0; i < accounts; ++i) {
        VTP_ACCOUNT_INFO account{};
        // The type is preset to -1 so that a record the proxy leaves partly filled does not pass
        // for a valid kind 0.
        account.type = -1;
        if (!obj->GetAccount(i, &account)) {
            g_log.Write(kLogError, "SetupCA() Get Account Info Fail");
            continue;
        }
        std::memset(account.password, 0, sizeof account.password);
        VTP_CAINFO ca{};
        if (!obj->GetCAInfo(account.type, &ca, account.uid)) {
            g_log.Write(kLogError, "SetupCA() Get CAInfo Info Fail");
            continue;
        }
        const CString key = CAKey(ca);
        if (ca.require && ca.signer[0]) {
            // The first required certificate with a signer becomes the signing one. Others are
            // logged further down but do not replace it.
            if (signerKey.IsEmpty()) {
                signer = ca;
                signerKey = key;
            }
            // Account kinds are collected as bits: kinds 1 and 2 under the same certificate give 2
            // | 4, which is 6. Kinds served by another certificate are left out.
            if (key == signerKey)
                signKinds |= CAKindBit(account.type);
            else
                g_log.Write(kLogLogin, "[CA] Type:%d signs with a second certificate; its orders go unsigned",
                            account.type);
        }
        // Placed after the kinds are collected on purpose. A second account with the same
        // certificate must still add its kind above, while the message and the signature test
        // below happen once per certificate.
        if (!seen.insert(key).second)
            continue;
        if (ca.message[0])
            ShowCAMessage(account.type, CString(account.uid), ca.message);
        if (ca.require) {
            needCheck = true;
            if (CANeedsSignature(ca))
                needSign = true;
        }
        std::memset(ca.signerKey, 0, sizeof ca.signerKey);
    }

    if (signKinds) {
        void* raw = nullptr;
        if (VTPGetCAObject(signer.classId, &raw) && raw) {
            auto* plugin = static_cast<ICAPlugin*>(raw);
            if (plugin->Init(signer.param))
                deal->SetOrderSigner(tsid, plugin, signer.signer, signKinds);
            else
                g_log.Write(kLogError, "CMgrVT::SetupCA() ICAPlugin init fail.");
            plugin->Release();
        } else {
            g_log.Write(kLogError, "CMgrVT::SetupCA() VTPGetCAObject fail.");
        }
    }
    std::memset(signer.signerKey, 0, sizeof signer.signerKey);
    // The high word 1 marks the notice and the low word holds the index, so service 2 sends
    // 0x10002. OnCANotice takes it apart. It is posted so that the signing dialog opens after the
    // login call has finished.
    if (needSign && m_hWnd)
        PostMessage(WM_VT_CA_NOTICE, 0x10000 + static_cast<WPARAM>(index), 0);
    return needCheck ? CheckServiceCA(tsid, -1) : 1;
}

void CMgrVT::ShowCAMessage(int accountType, const CString& uid, const char* html) {
    CString key;
    // One dialog per account kind and UID, for example "2-ABC". A repeated message for the same
    // pair changes the text of the existing dialog and does not open another.
    key.Format("%d-%s", accountType, uid.GetString());
    std::unique_ptr<CDialog>& slot = m_caMsgDlgs[key];
    if (!slot)
        slot = std::make_unique<CCAMsgDlg>(nullptr);
    auto* dlg = static_cast<CCAMsgDlg*>(slot.get());
    dlg->SetHtml(html);
    // The dialog is modeless, so Create returns at once and the object has to live on in the map
    // until TermPre. If creation fails the slot stays, and the next message tries again.
    if (!dlg->GetSafeHwnd() && !dlg->Create(CCAMsgDlg::IDD, nullptr)) {
        g_log.Write(kLogError, "CMgrVT::SetupCA() certificate message dialog fail.");
        return;
    }
    dlg->ShowWindow(SW_SHOW);
}

CDialog* CMgrVT::GetCAMessageDialog(int accountType, const CString& uid) const {
    CString key;
    key.Format("%d-%s", accountType, uid.GetString());
    // Uses find because the subscript operator would insert an empty slot for an unknown key,
    // which is not possible in a const method anyway.
    auto it = m_caMsgDlgs.find(key);
    return it == m_caMsgDlgs.end() ? nullptr : it->second.get();
}

LRESULT CMgrVT2::OnCANotice(WPARAM wParam, LPARAM) {
    if (HIWORD(wParam) != 1)
        return 0;
    const int index = LOWORD(wParam);
    ITSObject* obj = GetServiceObject(index);
    CTradeSvcQvc2* s = GetService(index);
    if (!obj || !s)
        return 0;
    CWnd* mainFrame = nullptr;
    if (IFrameMgrServices* frames = GetFrameMgrServices()) {
        mainFrame = frames->FindActiveMainFrameWnd();
        if (!mainFrame && frames->GetMainFrameCount() > 0)
            mainFrame = frames->GetMainFrameWnd(0);
    }
    CCASignDlg dlg(mainFrame);
    dlg.SetServiceObject(obj);
    dlg.SetServiceID(s->ServiceID().GetString());
    // Each certificate is checked by this manager's signature check; a
    // check that failed or that the broker refused lists the last error (the
    // broker's words on an accepted signature are no failure).
    dlg.SetSignCheck(
        [this, obj](const VTP_CAINFO& ca) {
            // SignCheck returns 1 as soon as an answer was read, even a refusal, so the broker's
            // verdict has to be asked for separately. An empty text tells the dialog that the
            // certificate passed.
            if (SignCheck(obj, ca) && WasSignAccepted())
                return CString();
            CString failure = GetLastErrorText();
            if (failure.IsEmpty()) {
                const CString tmpl = CStrUtil::LoadResourceString(kStrSignTemplate);
                failure.Format(tmpl.Find("%s") >= 0 ? tmpl.GetString() : "%s", "");
            }
            return failure;
        },
        [this] {
            // Lets the dialog break off a check that is waiting for the broker. With nothing
            // pending the tracker is left alone.
            if (GetTracker().GetPendingCount() > 0)
                GetTracker().Abort(1);
        });
    qvDoModal(&dlg);
    return 1;
}

int CMgrVT::CheckCAStatus(int accountType) {
    CDealMgr* deal = DealMgr();
    return deal ? CheckServiceCA(deal->GetActServiceTSID(), accountType) : VT_CA_STATE_ERROR;
}

// Asks the plug-in about the certificates of one account kind, or of all kinds when accountType is
// negative. It tells the customer about each and returns the most serious state. The texts shown
// are also gathered in m_strCAStatus. With nothing to check the result is 1.
int CMgrVT::CheckServiceCA(const CString& tsid, int accountType) {
    m_strCAStatus.Empty();
    ITSObject* obj = GetServiceObjectByID(tsid);
    if (!obj)
        return VT_CA_STATE_ERROR;
    // The broker's certificate setting for the plug-in's check, else the
    // days before the end that count as near it.
    int setting = kCANearEndDays;
    if (CDealMgr* deal = DealMgr())
        deal->GetCASetting(tsid, setting);
    int worst = 1;
    std::set<CString> seen;
    const int accounts = obj->GetAccCount();
    for (int i = 0; i < accounts; ++i) {
        VTP_ACCOUNT_INFO account{};
        account.type = -1;
        if (!obj->GetAccount(i, &account))
            continue;
        std::memset(account.password, 0, sizeof account.password);
        if (accountType >= 0 && account.type != accountType)
            continue;
        VTP_CAINFO ca{};
        if (!obj->GetCAInfo(account.type, &ca, account.uid))
            continue;
        const bool first = seen.insert(CAKey(ca)).second;
        // A certificate shared by several accounts is checked for the first of them. One whose
        // extra field is "1" is not checked at all, and neither affects the result.
        if (!first || CString(ca.extra).CompareNoCase("1") == 0) {
            std::memset(ca.signerKey, 0, sizeof ca.signerKey);
            continue;
        }
        void* raw = nullptr;
        if (!VTPGetCAObject(ca.classId, &raw) || !raw) {
            g_log.Write(kLogError, "CMgrVT::CheckCAStatus() VTPGetCAObject fail.");
            std::memset(ca.signerKey, 0, sizeof ca.signerKey);
            continue;
        }
        auto* plugin = static_cast<ICAPlugin*>(raw);
        CString endDate;
        const int state = plugin->Init(ca.param) ? QueryCAState(plugin, ca, setting, &endDate) : VT_CA_STATE_ERROR;
        plugin->Release();
        std::memset(ca.signerKey, 0, sizeof ca.signerKey);
        g_log.Write(kLogLogin, "[CA] Signer:%s State:%d End:%s", ca.signer, state, endDate.GetString());
        UINT stateText = 0;
        switch (state) {
        case VT_CA_STATE_OK: stateText = kStrCAStateOK; break;
        case VT_CA_STATE_NEAR_END: stateText = kStrCAStateNearEnd; break;
        case VT_CA_STATE_EXPIRED: stateText = kStrCAStateExpired; break;
        case VT_CA_STATE_NOT_FOUND: stateText = kStrCAStateNotFound; break;
        case VT_CA_STATE_ERROR: stateText = kStrCAStateError; break;
        // This continue belongs to the for loop, not the switch. A state without a text is logged
        // above but is neither shown nor counted in the result.
        default: continue;
        }
        // While the result still has its starting value 1, the state found is taken as it is. From
        // then on WorseCAState decides, so a good certificate does not hide an earlier bad one.
        worst = worst == 1 ? state : WorseCAState(worst, state);
        const CString display = account.displayUid[0] ? CString(account.displayUid) : CString(account.uid);
        CString text;
        text.Format("%s\n\n%s: %s(%s)", CStrUtil::LoadResourceString(stateText).GetString(),
                    CStrUtil::LoadResourceString(kStrCAAccountLabel).GetString(), display.GetString(), account.uid);
        if (state == VT_CA_STATE_NEAR_END || state == VT_CA_STATE_EXPIRED) {
            CString line;
            line.Format("\n\n%s: %s", CStrUtil::LoadResourceString(kStrCAEndLabel).GetString(), endDate.GetString());
            text += line;
        }
        if (!m_strCAStatus.IsEmpty())
            m_strCAStatus += "\n\n";
        m_strCAStatus += text;
        // A message box appears for each certificate checked, including those in order. Valid and
        // nearly ended ones get the information icon, the rest the warning icon.
        qvShowMessageStr(nullptr, text, MB_OK | (state == VT_CA_STATE_OK || state == VT_CA_STATE_NEAR_END
                                                     ? MB_ICONINFORMATION
                                                     : MB_ICONEXCLAMATION));
    }
    return worst;
}

void CMgrVT::ResetCA(int index) {
    CTradeSvcQvc2* s = GetService(index);
    if (!s)
        return;
    // The deal manager lets go of the signing plug-in before the plug-ins are reset below, so that
    // no order is signed with a certificate whose plug-in has been cleared.
    if (CDealMgr* deal = DealMgr())
        deal->SetOrderSigner(s->ServiceID(), nullptr, nullptr, 0);
    ITSObject* obj = GetServiceObject(index);
    if (!obj)
        return;
    std::set<CString> seen;
    for (int i = 0; i < obj->GetAccCount(); ++i) {
        VTP_ACCOUNT_INFO account{};
        account.type = -1;
        if (!obj->GetAccount(i, &account)) {
            g_log.Write(kLogError, "ResetCA() Get Account Info Fail");
            continue;
        }
        std::memset(account.password, 0, sizeof account.password);
        VTP_CAINFO ca{};
        if (!obj->GetCAInfo(account.type, &ca, account.uid)) {
            g_log.Write(kLogError, "ResetCA() Get CAInfo Info Fail");
            continue;
        }
        // Accounts that share a certificate reset its plug-in once. The set compares full keys, so
        // two certificates of the same plug-in class both count and the plug-in is then reset
        // twice.
        if (seen.insert(CAKey(ca)).second) {
            void* raw = nullptr;
            if (VTPGetCAObject(ca.classId, &raw) && raw) {
                auto* plugin = static_cast<ICAPlugin*>(raw);
                plugin->Reset();
                plugin->Release();
            }
        }
        std::memset(ca.signerKey, 0, sizeof ca.signerKey);
    }
}

// ---- further UIDs -----------------------------------------------------------------

int CMgrVT::HandleConnUID(const CString& serviceId, const CString& uid, const CString& password, HWND owner,
                           int addToService, int verifyOnly) {
    (void)owner;
    // Logs a further UID in on an existing service object without touching the service's own login
    // ID or connection state. The login is sent silently as type 0, so the branch and login kind
    // settings do not apply.
    ITSObject* obj = GetServiceObjectByID(serviceId);
    if (!obj) {
        SetLastErrorPos(__FILE__, __LINE__);
        return 0;
    }
    VTP_LOGIN_INFO info{};
    info.silent = 1;
    info.loginType = 0;
    Put(info.loginId, uid);
    Put(info.password, password);
    info.userLevel = QvIniUserLevel();
    {
        CQvcRegMgr reg(KEY_READ);
        DWORD v = 0;
        if (reg.GetProfileDword("Settings", "UseMultiMarket", &v))
            info.multiMarket = static_cast<int>(v);
    }
    Held<ITSResultLogin> login;
    const int sent = RequestLogin(obj, info, "CMgrVT::HandleConnUID()", &login.p);
    std::memset(info.password, 0, sizeof info.password);
    if (!sent)
        return 0;
    ITSResultLogin* result = login.p;
    if (const int code = result->GetLoginCode(); code != 0) {
        const char* err = result->GetErrorCode();
        const char* desc = result->GetDescription();
        g_log.Write(kLogError, "CMgrVT::HandleConnUID() Login fail:LoginCode=%d ErrCode=%s Desc=%s", code,
                    err ? err : "", desc ? desc : "");
        m_strLastError.Empty();
        if ((desc && *desc) || (err && *err))
            m_strLastError.Format("%s(%s)", desc ? desc : "", err ? err : "");
        else
            SetLastErrorPos(__FILE__, __LINE__);
        return 0;
    }
    const CString tradeId = Trimmed(result->GetTradeID());
    if (tradeId.IsEmpty()) {
        g_log.Write(kLogError, "CMgrVT::HandleConnUID() GetTradeID is empty.");
        SetLastErrorPos(__FILE__, __LINE__);
        return 0;
    }
    const int count = result->GetAccCount();
    if (count < 1) {
        g_log.Write(kLogError, "CMgrVT::HandleConnUID() GetAccCount return 0.");
        SetLastErrorPos(__FILE__, __LINE__);
        return 0;
    }
    // A pure password check is complete once the broker has accepted the login and named accounts.
    // Leaving here keeps the registry, the account list and the tokens unchanged.
    if (verifyOnly)
        return 1;
    CTradeSvcLoginRegistry& reg = GetTradeSvcLoginRegistry();
    reg.AddEntry(serviceId);
    CTradeSvcLoginEntry* entry = reg.FindByServiceID(serviceId);
    for (int i = 0; i < count; ++i) {
        VTP_ACCOUNT_INFO acc{};
        if (!result->GetAccount(i, &acc))
            continue;
        // An account without a UID is given the one that logged in, because the registry files
        // accounts under their UID.
        if (!acc.uid[0])
            win32::CopyUtf8Field(acc.uid, sizeof acc.uid, uid.GetString());
        // With addToService the accounts join the service object right away. Without it they are
        // kept in the registry alone, from where SwitchUID can bring them in later.
        if (addToService) {
            win32::CopyUtf8Field(acc.password, sizeof acc.password, password.GetString());
            if (!obj->UpdateAccount(&acc))
                obj->AddAccount(&acc);
        }
        // The registry keeps no password.
        std::memset(acc.password, 0, sizeof acc.password);
        entry->AddAccount(acc);
        std::memset(&acc, 0, sizeof acc);
    }
    entry->AddUID(uid, uid);
    if (const char* key = result->GetAuthKey(); key && *key)
        entry->SetAuthKey(uid, key);
    if (!verifyOnly)
        PresentReportToken(FindServiceIndex(serviceId), uid, result->GetReportToken());
    entry->ClearCARecords(uid);
    for (int i = 0; i < result->GetCACount(); ++i) {
        VTP_CAINFO ca{};
        if (!result->GetCAInfo(i, &ca))
            continue;
        obj->AddCAInfo(&ca, uid.GetString());
        entry->AddCARecord(uid, std::string(reinterpret_cast<const char*>(&ca), sizeof ca));
        g_log.Write(kLogLogin, "[CA] Type:%d Require:%d CLSID:%s Param:%s Msg:%s InitSignString:%s", ca.type,
                    ca.require, ca.classId, ca.param, ca.message, ca.signText);
        g_log.Write(kLogLogin, "Signer: %s", ca.signer);
        std::memset(&ca, 0, sizeof ca);
    }
    entry->SetLoggedIn(uid, 1);
    // The trade windows list the further UID's accounts too.
    if (addToService)
        if (CDealMgr* deal = DealMgr())
            deal->UpdateAccount(serviceId);
    return 1;
}

int CMgrVT::HandleDisconnUID(const CString& serviceId, const CString& uid, HWND owner) {
    (void)owner;
    const int index = FindServiceIndex(serviceId);
    if (!GetServiceObject(index))
        return 0;
    // The broker is asked first. If the request cannot be sent, the UID stays logged in here too,
    // with its token and registry state intact.
    if (!SendLogoutRequest(index, uid))
        return 0;
    std::vector<CString>& logins = m_reportLogins[index];
    if (auto it = std::find(logins.begin(), logins.end(), uid); it != logins.end()) {
        // The token is withdrawn if PresentReportToken had listed this UID for the service, and
        // the list entry goes with it, so a later SubscribeReports does not withdraw it again.
        VDMsgSetLoginToken(uid, nullptr);
        logins.erase(it);
    }
    if (CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(serviceId)) {
        entry->SetLoggedIn(uid, 0);
        entry->ClearUID(uid, FALSE);
    }
    return 1;
}

int CMgrVT::VerifyUID(const CString& serviceId, const CString& uid, const CString& password, HWND owner) {
    if (FindServiceIndex(serviceId) < 0)
        return 0;
    m_strLastError.Empty();
    // The last argument makes HandleConnUID stop after the answer is accepted. The 1 for adding
    // accounts therefore has no effect in this call.
    return HandleConnUID(serviceId, uid, password, owner, 1, 1);
}

int CMgrVT::ConnectUID(const CString& serviceId, const CString& uid, const CString& password, HWND owner,
                        int connect) {
    m_strLastError.Empty();
    if (!connect)
        return HandleDisconnUID(serviceId, uid, owner);
    // A password that was supplied is tried once and its refusal returned to the caller. Just a
    // UID without one enters the asking loop below.
    if (!password.IsEmpty())
        return HandleConnUID(serviceId, uid, password, owner, 0, 0);
    // No password stored for the UID: ask for it until the login succeeds or
    // the customer cancels; each refusal is shown before asking again.
    IFrameMgrServices* frames = GetFrameMgrServices();
    int result = 0;
    for (;;) {
        // A new dialog is made for each attempt, so a refused password is not carried over into
        // the next one.
        CUIDPassDlg dlg(owner ? CWnd::FromHandle(owner) : nullptr);
        dlg.SetUID(uid);
        const INT_PTR answer = frames ? frames->DoModalTracked(&dlg) : dlg.DoModal();
        if (answer != IDOK)
            break;
        m_strLastError.Empty();
        result = HandleConnUID(serviceId, uid, dlg.GetPassword(), owner, 0, 0);
        if (result)
            break;
        if (!m_strLastError.IsEmpty())
            qvShowMessageStr(owner, m_strLastError, MB_OK | MB_ICONEXCLAMATION);
    }
    return result;
}

// Changes the active UID without a new login: the accounts and certificates saved in the registry
// at that UID's login replace those in the service object. An unknown UID returns 0 before
// anything is changed.
int CMgrVT::SwitchUID(const CString& serviceId, const CString& uid) {
    const int index = FindServiceIndex(serviceId);
    CTradeSvcQvc2* s = GetService(index);
    ITSObject* obj = GetServiceObject(index);
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(serviceId);
    CTradeSvcUIDEntry* target = entry ? entry->FindUID(uid) : nullptr;
    if (!s || !obj || !target)
        return 0;
    IMessageManager* msg = GetMessageMgr();
    // The message service leaves the service's streams while it switches.
    if (msg)
        msg->SetServiceMsgConnection(serviceId, uid, 1);
    // Trade data processing stops before the account list is emptied and starts again once the new
    // UID has been queried, so it does not work on a half-filled list.
    s->StopProcTradeData(this);
    obj->ClearAccounts();
    for (const auto& a : target->m_accounts)
        if (a)
            obj->AddAccount(a.get());
    for (const std::string& record : target->m_caRecords) {
        VTP_CAINFO ca{};
        // Records are raw copies of the structure. One of another size cannot be a whole
        // VTP_CAINFO and is skipped before the copy.
        if (record.size() != sizeof ca)
            continue;
        std::memcpy(&ca, record.data(), sizeof ca);
        obj->AddCAInfo(&ca, uid.GetString());
        std::memset(&ca, 0, sizeof ca);
    }
    entry->SetCurrentUID(target->m_strUID);
    g_log.Write(kLogLogin, "CMgrVT::SwitchUID() %s: %s", serviceId.GetString(), target->m_strUID.GetString());
    // The trade windows list the UID's accounts, whose reports are followed.
    if (CDealMgr* deal = DealMgr())
        deal->UpdateAccount(serviceId);
    IFrameMgrServices* frames = GetFrameMgrServices();
    // The query is limited to the new UID, and it runs while processing and the message streams
    // are still held back, so its fills are in place before live reports arrive.
    RunPostLoginQuery(frames ? frames->FindActiveMainFrameWnd() : nullptr, target->m_strUID);
    s->StartProcTradeData(this);
    if (msg) {
        // The streams follow the deal manager's account list, so this has to come after
        // UpdateAccount above. The switch mark on the message service is taken back afterwards.
        SubscribeReports(msg, index, TRUE);
        msg->SetServiceMsgConnection(serviceId, uid, 0);
    }
    return 1;
}

int CMgrVT::ReloginService(const CString& serviceId, int index, CWnd* owner, int loginType) {
    const int found = FindServiceIndex(serviceId);
    if (found < 0)
        return 0;
    (void)index;
    m_strLastError.Empty();
    // The 0 marks a re-login, so the answer must carry the service's present UID and the account
    // list is kept. The final 1 makes it silent, which leaves the session as it is.
    if (!HandleConn(found, owner ? owner->GetSafeHwnd() : nullptr, 0, loginType, 1))
        return 0;
    CTradeSvcQvc2* s = GetService(found);
    // Processing is restarted so that it works with the new login. The streams are then renewed,
    // since the account list may have changed.
    s->StopProcTradeData(this);
    s->StartProcTradeData(this);
    if (IMessageManager* msg = GetMessageMgr()) {
        msg->ReconnectService(serviceId);
        SubscribeReports(msg, found, TRUE);
    }
    // Forced, because the state is 2 already and the call would otherwise return at once, and
    // neither the deal manager nor the certificate set-up would see the new login.
    SetTradeConnState(found, 2, 1);
    return 1;
}

int CMgrVT2::LoginOtherAccount() { return RunOtherAccountLogin(FALSE); }

int CMgrVT2::LoginOtherAccountPrompt() { return RunOtherAccountLogin(TRUE); }

int CMgrVT2::RunOtherAccountLogin(BOOL prompt) {
    IFrameMgrServices* frames = GetFrameMgrServices();
    CWnd* mainFrame = frames ? frames->FindActiveMainFrameWnd() : nullptr;
    if (!mainFrame && frames && frames->GetMainFrameCount() > 0)
        mainFrame = frames->GetMainFrameWnd(0);
    CSingleDBChecker gate;
    if (!gate.Check(mainFrame))
        return 0;
    CDealMgr* deal = DealMgr();
    const CString tsid = deal ? deal->GetActServiceTSID() : CString();
    ITSObject* obj = deal ? deal->GetTSObject(tsid.GetString()) : nullptr;
    Held<ITSConfig> config;
    if (!obj || !obj->GetConfig(&config.p) || !config.p) {
        g_log.Write(kLogError, "CMgrVT2::LoginOtherAccount GetConfig fail.");
        ShowTopMostMessage(CStrUtil::LoadResourceString(kStrServiceFails), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    INT_PTR result = IDCANCEL;
    // The two dialogs serve the same purpose: the prompt form starts from the user's login ID,
    // while the other needs the service's configuration and index. An answer other than IDOK ends
    // the call without a password check.
    if (prompt) {
        CFutOptPassDlg dlg(this, mainFrame);
        CUserSettings* us = GetUserSettingStore();
        dlg.SetLoginID(us ? us->LoginID() : CString());
        dlg.SetServiceID(tsid);
        result = dlg.DoModal();
    } else {
        RAZReLoginDlg dlg(this, mainFrame);
        dlg.SetService(FindServiceIndex(tsid), config.p, tsid);
        result = dlg.DoModal();
    }
    if (result != IDOK)
        return 0;
    // The account of the new login: the branch's account ("branch-number")
    // or the number alone, as the broker names it.
    const CString id = GetTradeIDOfMethod();
    CUserSettings* us = GetUserSettingStore();
    // With branch "A1" and ID "1234567" both "A1-1234567" and "1234567" are accepted below, since
    // the broker may list the account either way.
    const CString branchId = us && !us->TradeLogin().TradeBID.IsEmpty() ? us->TradeLogin().TradeBID + "-" + id : id;
    ITSObject* service0 = GetServiceObject(0);
    VTP_ACCOUNT_INFO account{};
    BOOL matched = FALSE;
    // The loop ends at the first match, which leaves that account in the variable for the call
    // below. An empty ID matches nothing.
    for (int i = 0, n = service0 ? service0->GetAccCount() : 0; i < n && !matched && !id.IsEmpty(); ++i) {
        if (!service0->GetAccount(i, &account))
            continue;
        std::memset(account.password, 0, sizeof account.password);
        matched = branchId == account.tradeId || id == account.tradeId;
    }
    // Just the account that logged in is examined for a demanded password change. With no match
    // null is passed, and CheckChangePwdAccounts then posts no dialog for it.
    CheckChangePwdAccounts(0, 1, matched ? &account : nullptr);
    return 1;
}

// The order matters: certificates are reset while the account list is still there, the logout is
// sent while the service still knows its login ID, and the registry entry is cleared last.
int CMgrVT::HandleDisconn(int index) {
    CTradeSvcQvc2* s = GetService(index);
    ResetCA(index);
    if (UsesTradeLogin())
        if (ISessionManager* qvs = GetSessionMgr())
            qvs->Connect(0, 1);
    SetTradeConnState(index, 0, 0);
    // The result is not used. The local logout is completed even if the broker cannot be told, so
    // a broken connection does not keep the user logged in here.
    SendLogoutRequest(index);
    if (s) {
        CTradeSvcLoginRegistry& reg = GetTradeSvcLoginRegistry();
        if (CTradeSvcLoginEntry* entry = reg.FindByServiceID(s->ServiceID())) {
            entry->SetLoggedIn(s->LoginID(), 0);
            // The entry is handed to LoadOrSave while it still has its content; ClearAll on the
            // next line empties it.
            entry->LoadOrSave(0);
            entry->ClearAll(TRUE);
        }
    }
    return 1;
}

int CMgrVT::SendLogoutRequest(int index) {
    CTradeSvcQvc2* s = GetService(index);
    return s ? SendLogoutRequest(index, s->LoginID()) : 0;
}

int CMgrVT::SendLogoutRequest(int index, const CString& uid) {
    ITSObject* obj = GetServiceObject(index);
    if (!obj)
        return 0;
    VTP_LOGOUT_INFO info{};
    info.silent = UsesTradeLogin() ? 0 : 1;
    info.loginType = 0;
    Put(info.userId, UserID());
    Put(info.loginId, uid);
    // The separate UID field is filled just for a login that carried the session; a silent logout
    // sends the login ID alone.
    if (!info.silent)
        Put(info.uid, uid);
    Held<ITSRequest> request;
    if (!VTPRequest_Logout(obj, &request.p, &info) || !request.p) {
        g_log.Write(kLogError, "CMgrVT::SendLogoutRequest() VTPRequest_Logout fail.");
        return 0;
    }
    // Nobody waits for the answer, so no tracker number is drawn. A return of 1 means the request
    // was handed over, not that the broker confirmed the logout.
    const int r = request.p->CallNoWait();
    if (r < 0) {
        g_log.Write(kLogError, "CMgrVT::SendLogoutRequest() CallNoWait fail.%d", r);
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Password change

int CMgrVT::CallAndWait(ITSRequest* request, const char* where, UINT templateId, ITSResult** out) {
    *out = nullptr;
    // The same send-and-wait pattern as RequestLogin, ending with the raw result object, which the
    // caller has to release. Result codes are not looked at here, so a refusal by the broker also
    // returns 1.
    const int number = m_tracker.Begin();
    VTP_NOTIFYPARAM notify = GetNotifyParam(number);
    const int called = request->Call(&notify);
    if (called < 0) {
        g_log.Write(kLogError, "%s Call fail.%d", where, called);
        m_tracker.Complete(number, CRequestTracker::kAborted);
        m_tracker.Wait(number, 0);
        SetLastErrorPos(__FILE__, __LINE__, templateId);
        return 0;
    }
    int status = 0;
    if (!m_tracker.Wait(number, kLoginWaitSeconds, &status)) {
        request->Cancel();
        g_log.Write(kLogError, "%s RequestTracker.Wait fails.", where);
        SetLastErrorPos(__FILE__, __LINE__, templateId);
        return 0;
    }
    if (status != 0) {
        request->Cancel();
        g_log.Write(kLogError, "%s RequestTracker.Wait return %d", where, status);
        if (status == CRequestTracker::kTimedOut)
            m_strLastError = CStrUtil::LoadResourceString(kStrWaitTimeout);
        else if (status == CRequestTracker::kAborted)
            m_strLastError = CStrUtil::LoadResourceString(kStrWaitAborted);
        else
            SetLastErrorPos(__FILE__, __LINE__, templateId);
        return 0;
    }
    if (!request->GetResult(out) || !*out) {
        g_log.Write(kLogError, "%s GetResult fail.", where);
        SetLastErrorPos(__FILE__, __LINE__, templateId);
        return 0;
    }
    return 1;
}

// The return value and the verdict are separate. It returns 1 when the broker's answer could be
// read, and m_bSignAccepted tells whether the signature was accepted. A 0 means that signing,
// sending or reading failed, with the reason in the last error.
int CMgrVT::SignCheck(ITSObject* serviceObject, const VTP_CAINFO& ca) {
    m_bSignAccepted = FALSE;
    // The certificate fields may be filled to the last byte without a terminating zero, so the
    // length is measured within the field before a string is made from it.
    auto text = [](const char* field, size_t size) { return CString(field, static_cast<int>(strnlen(field, size))); };
    VTP_CASIGNCHECK record{};
    Put(record.signer, text(ca.signer, sizeof ca.signer));
    Put(record.signText, text(ca.signText, sizeof ca.signText));
    const CString tmpl = CStrUtil::LoadResourceString(kStrSignTemplate);
    m_strLastError.Empty();
    auto fail = [&](UINT id) {
        m_strLastError = CStrUtil::LoadResourceString(id);
        return 0;
    };
    Held<ITSRequest> request;
    if (!serviceObject || !VTPRequest_CASignCheck(serviceObject, &request.p, &record) || !request.p) {
        g_log.Write(kLogError, "CMgrVT::SignCheck() VTPRequest_CASignCheck fail.");
        return fail(kStrSignNoRequest);
    }
    void* raw = nullptr;
    if (!VTPGetCAObject(text(ca.classId, sizeof ca.classId), &raw) || !raw) {
        g_log.Write(kLogError, "CMgrVT::SignCheck() VTPGetCAObject fail.");
        return fail(kStrSignNoPlugin);
    }
    auto* plugin = static_cast<ICAPlugin*>(raw);
    if (!plugin->Init(ca.param)) {
        plugin->Release();
        g_log.Write(kLogError, "CMgrVT::SignCheck() ICAPlugin init fail.");
        return fail(kStrSignPluginInit);
    }
    request.p->SetSignText(text(ca.signText, sizeof ca.signText));
    CString extra;
    // The plug-in receives text and number joined: extra "A" with value 3 becomes "A|3".
    extra.Format("%s|%d", text(ca.extra, sizeof ca.extra).GetString(), ca.extraValue);
    // The plug-in asks the customer for the certificate password.
    const int signedOk = request.p->Sign(plugin, ca.signer, ca.signerKey, ca.classId, extra);
    plugin->Release();
    // Sign reports success as 0. The plug-in has been released already, since sending the signed
    // request no longer needs it, and so the failing paths below need no release of their own.
    if (signedOk != 0) {
        const char* why = request.p->GetErrorText();
        if (why && *why)
            m_strLastError.Format("%s(%d)", why, request.p->GetErrorNo());
        else
            m_strLastError = CStrUtil::LoadResourceString(kStrSignFailed);
        return 0;
    }
    const int number = m_tracker.Begin();
    VTP_NOTIFYPARAM notify = GetNotifyParam(number);
    const int called = request.p->Call(&notify);
    if (called < 0) {
        g_log.Write(kLogError, "CMgrVT::SignCheck() Call fail.%d", called);
        m_tracker.Complete(number, CRequestTracker::kAborted);
        m_tracker.Wait(number, 0);
        return fail(kStrSignNoCall);
    }
    int status = 0;
    // Covers a wait that fails without saying why. A failed wait that does give a status goes on
    // to the next block, which tells timeout and abort apart.
    if (!m_tracker.Wait(number, kLoginWaitSeconds, &status) && status == 0) {
        request.p->Cancel();
        g_log.Write(kLogError, "CMgrVT::SignCheck() RequestTracker.Wait fails.");
        return fail(kStrSignNoCall);
    }
    if (status != 0) {
        request.p->Cancel();
        g_log.Write(kLogError, "CMgrVT::SignCheck() RequestTracker.Wait return %d", status);
        if (status == CRequestTracker::kTimedOut)
            return fail(kStrSignTimedOut);
        if (status == CRequestTracker::kAborted)
            return fail(kStrSignAborted);
        m_strLastError.Format(tmpl.IsEmpty() ? "%s" : tmpl.GetString(), "Undefined error");
        return 0;
    }
    Held<ITSResult> result;
    if (!request.p->GetResult(&result.p) || !result.p) {
        g_log.Write(kLogError, "CMgrVT::SignCheck() GetResult fail.");
        return fail(kStrSignNoResult);
    }
    if (const int code = result.p->GetResultCode(); code != 0) {
        g_log.Write(kLogError, "CMgrVT::SignCheck() GetResultCode() is %d", code);
        // The trade library's text for the code goes first, then the broker's message with its
        // code in brackets, and a fixed text last, so the error is not left empty by a plain
        // refusal code.
        if (!CDealMgr::XferErrorCode(code, m_strLastError)) {
            const char* desc = result.p->GetDescription();
            const char* err = result.p->GetErrorCode();
            if ((desc && *desc) || (err && *err))
                m_strLastError.Format("%s[%s]", desc ? desc : "", err ? err : "");
            else
                m_strLastError = "Remote undefined error";
        }
        return 0;
    }
    VTP_CASIGNCHECK_RESULT answer{};
    if (!VTPResult_CASignCheck(result.p, &answer)) {
        g_log.Write(kLogError, "CMgrVT::SignCheck() VTPResult_CASignCheck fail.");
        return fail(kStrSignNoAnswer);
    }
    const CString message = text(answer.message, sizeof answer.message);
    // An accepted signature overwrites the last error with the broker's words, even empty ones, so
    // a non-empty error after this call does not by itself mean failure.
    if (answer.ok || !message.IsEmpty())
        m_strLastError = message;
    m_bSignAccepted = answer.ok ? TRUE : FALSE;
    return 1;
}

// Sends a password change for one login and, once the broker has accepted it, updates the stored
// password of a further UID and the session library. The user settings are not touched;
// ShowChangePwdDialog stores the new password there.
int CMgrVT::ChangePwd(int index, const CString& newPassword, const CString& id, int type,
                       const CString& accountText) {
    ITSObject* obj = GetServiceObject(index);
    if (!obj)
        return 0;
    VTP_CHANGEPWD_INFO info{};
    info.type = type;
    if (!id.IsEmpty())
        Put(info.id, id);
    CString account = accountText;
    // A change of type 0 without an account text is for the service's own login. The pro type has
    // no such fallback and gives up below.
    if (account.IsEmpty() && type == 0)
        account = GetServiceLoginID(index);
    if (type == kChangePwdTypePro && account.IsEmpty())
        return 0;
    Put(info.account, account);
    {
        CUserSettings* settings = GetUserSettingStore();
        const CString old = type == kChangePwdTypePro ? (settings ? settings->TradeLogin().TradeProPWD : CString())
                                                      : GetTradePassword();
        Put(info.oldPassword, old);
    }
    Put(info.newPassword, newPassword);
    // The flag of the active service's account whose owner is the login.
    info.accountFlag = 1;
    // The flag stays at 1 when no account matches. Otherwise it is the first match's credit value;
    // accounts are compared by trade ID for the pro type and by UID for the others, ignoring case.
    for (int i = 0, n = obj->GetAccCount(); i < n; ++i) {
        VTP_ACCOUNT_INFO a{};
        if (obj->GetAccount(i, &a) && account.CompareNoCase(type == kChangePwdTypePro ? a.tradeId : a.uid) == 0) {
            info.accountFlag = a.credit;
            break;
        }
    }
    m_strLastError.Empty();
    // Clears both passwords on every return from here on, including the early failures. The
    // request and result holders are declared after it, so they are released before the wipe runs.
    struct Wiper {
        VTP_CHANGEPWD_INFO& r;
        ~Wiper() {
            std::memset(r.oldPassword, 0, sizeof r.oldPassword);
            std::memset(r.newPassword, 0, sizeof r.newPassword);
        }
    } wipe{info};

    Held<ITSRequest> request;
    if (!VTPRequest_ChangePwd(obj, &request.p, &info) || !request.p) {
        g_log.Write(kLogError, "CMgrVT::ChangePwd() VTPRequest_ChangePwd fail.");
        SetLastErrorPos(__FILE__, __LINE__, kStrChangePwdTemplate);
        return 0;
    }
    Held<ITSResult> result;
    if (!CallAndWait(request.p, "CMgrVT::ChangePwd()", kStrChangePwdTemplate, &result.p))
        return 0;
    const int code = result.p->GetResultCode();
    if (code != 0) {
        g_log.Write(kLogError, "CMgrVT::ChangePwd() GetResultCode() is %d", code);
        CString text;
        if (!CDealMgr::XferErrorCode(code, text)) {
            const CString err = result.p->GetErrorCode() ? result.p->GetErrorCode() : "";
            const CString desc = result.p->GetDescription() ? result.p->GetDescription() : "";
            if (!err.IsEmpty() || !desc.IsEmpty())
                text.Format("%s:%s\n%s:%s", CStrUtil::LoadResourceString(kStrErrCodeLabel).GetString(),
                            err.GetString(), CStrUtil::LoadResourceString(kStrErrDescLabel).GetString(),
                            desc.GetString());
        }
        m_strLastError = text;
        return 0;
    }
    VTP_CHANGEPWD_RESULT answer{};
    if (!VTPResult_ChangePwd(result.p, &answer)) {
        g_log.Write(kLogError, "CMgrVT::ChangePwd() VTPResult_ChangePwd fail.");
        SetLastErrorPos(__FILE__, __LINE__, kStrChangePwdTemplate);
        return 0;
    }
    // The broker can answer properly and still refuse. Its words and code become the last error;
    // without them the error stays empty and the caller has just the 0.
    if (!answer.ok) {
        if (answer.message[0] || answer.code[0])
            m_strLastError.Format("%s(%s)", answer.message, answer.code);
        return 0;
    }

    // The proxy's credentials of the login now carry the new password; the
    // accounts keep none. A further UID of the account store keeps its new
    // password there (protected).
    if (CAccountMgr* store = GetAccountMgr()) {
        // With id "A1" and account "123" the store is searched for "A1-123" and then for "123",
        // because a UID may be stored in either form.
        const CString tradeId = id.IsEmpty() ? account : id + "-" + account;
        CUIDItem* item = store->FindUIDItem(tradeId);
        if (!item && !id.IsEmpty())
            item = store->FindUIDItem(account);
        if (item) {
            item->SetPassword(newPassword);
            store->Save();
        }
    }
    QVSChangePwd(newPassword, 0);
    return 1;
}

int CMgrVT::ShowChangePwdDialog(int index, int pending) {
    CWnd* mainFrame = nullptr;
    if (IFrameMgrServices* frames = GetFrameMgrServices()) {
        mainFrame = frames->FindActiveMainFrameWnd();
        if (!mainFrame && frames->GetMainFrameCount() > 0)
            mainFrame = frames->GetMainFrameWnd(0);
    }
    if (pending) {
        // Marks a change the broker demanded. OnChangePwdDone reads the mark to decide whether the
        // customer must be logged out. The single-program check is meant for a dialog the user
        // opened and is passed over here.
        m_nChangePwdPending = 1;
    } else {
        CSingleDBChecker checker;
        if (!checker.Check(mainFrame))
            return 0;
    }
    CUserSettings* settings = GetUserSettingStore();
    const BOOL pro = settings && settings->TradeLogin().TradeMethod == kTradeMethodPro;
    CChangePwdDlg dialog(mainFrame);
    dialog.SetTradeServiceIndex(index);
    dialog.SetNoticeForm(pending ? TRUE : FALSE);
    dialog.SetCurrentPassword(pro ? settings->TradeLogin().TradeProPWD : GetTradePassword());
    const int result = static_cast<int>(qvDoModal(&dialog, 0, 1, 0));
    // The dialog has closed with success, so the stored passwords are brought in line with the new
    // one. After a cancel they stay unchanged.
    if (result == IDOK && settings) {
        const CString fresh = dialog.GetNewPassword();
        if (pro)
            settings->TradeLoginPassword(fresh);  // kind 16 keeps its own
        settings->LoginPassword(fresh);
        settings->TradeLogin().TradePWD = fresh;
    }
    // Called for a cancel as well, because a refused demanded change has consequences and the
    // pending mark has to be cleared either way.
    OnChangePwdDone(result);
    return 1;
}

void CMgrVT::OnChangePwdDone(int result) {
    if (m_nChangePwdPending) {
        TradeDefaultSetting defaults{};
        CDealMgr* deal = DealMgr();
        // The customer's own setting can ask for a logout after a successful change too. Without a
        // deal manager or readable defaults it counts as off.
        const BOOL logoutAfterChange = deal && deal->GetTradeDefault(defaults) && defaults.Values[7] == 1;
        // After a demanded change, a cancel leads to a logout, and so does a success when the
        // setting asks for it. The result travels in lParam so that OnChangePwdNotice can tell the
        // two apart.
        if (logoutAfterChange || (result != IDOK && result != IDYES))
            PostMessage(WM_VT_CHANGE_PWD, 1, result);
    }
    m_nChangePwdPending = 0;
}

// Looks for accounts whose password the broker wants changed. Further UIDs go first: they are
// dropped from the store and a new login is requested. Otherwise the dialog for the main login is
// posted. With onlyAccount set, just the given account can bring it up.
int CMgrVT::CheckChangePwdAccounts(int index, int onlyAccount, const VTP_ACCOUNT_INFO* account) {
    m_bChangePwdDue = FALSE;
    ITSObject* obj = GetServiceObject(index);
    CDealMgr* deal = DealMgr();
    CTradeSvcLoginEntry* entry =
        deal ? GetTradeSvcLoginRegistry().FindByServiceID(deal->GetActServiceTSID()) : nullptr;
    if (!obj || !entry)
        return 0;
    const CString primary = entry->MainUID();
    std::vector<VTP_ACCOUNT_INFO> demanded;
    std::vector<CString> further;
    for (int i = 0, n = obj->GetAccCount(); i < n; ++i) {
        VTP_ACCOUNT_INFO a{};
        if (!obj->GetAccount(i, &a) || a.changePassword != 1)
            continue;
        std::memset(a.password, 0, sizeof a.password);
        demanded.push_back(a);
        const CString uid = a.uid;
        // Each further UID is noted once, however many of its accounts demand a change. Upper and
        // lower case are treated as equal, and the main UID does not enter this list.
        if (uid.CompareNoCase(primary) != 0 &&
            std::none_of(further.begin(), further.end(), [&](const CString& u) { return u.CompareNoCase(uid) == 0; }))
            further.push_back(uid);
    }
    CAccountMgr* store = GetAccountMgr();
    if (!further.empty() && GetFrameMgrServices() && store) {
        CString text;
        for (const CString& uid : further) {
            text += uid + " ";
            store->DelUIDItem(uid);
        }
        text += "\r\n" + CStrUtil::LoadResourceString(kStrChangePwdDropped);
        qvShowMessageStr(nullptr, text, MB_OK | MB_ICONWARNING | MB_TOPMOST);
        store->Save();
        if (IFrameMgrServices* frames = GetFrameMgrServices()) {
            // The flag is set before the command is sent, because DoTradeDisconnect reads it to
            // leave out the logout question. SendMessage handles the command at once, before this
            // function returns.
            frames->SetReloginFlag(1);
            frames->GetFrameMgrWnd()->SendMessage(WM_COMMAND, 1941, 0);
        }
        m_bChangePwdDue = TRUE;
        return 1;
    }
    for (const VTP_ACCOUNT_INFO& a : demanded) {
        if (!onlyAccount) {
            // One notice is enough for all demanding accounts, since the dialog changes the
            // password of the login. The flag keeps the result of PostMessage, so it stays false
            // if nothing could be queued.
            m_bChangePwdDue = PostMessage(WM_VT_CHANGE_PWD, 0, 0);
            break;
        }
        if (!account)
            break;
        if (CString(a.tradeId).CompareNoCase(account->tradeId) == 0) {
            m_bChangePwdDue = PostMessage(WM_VT_CHANGE_PWD, 0, 0);
            break;
        }
    }
    return 1;
}

LRESULT CMgrVT2::OnChangePwdNotice(WPARAM wParam, LPARAM lParam) {
    // The posted value 0 opens the dialog for service 0 in its demanded form. The value 1, handled
    // below, follows when that dialog has ended with a logout.
    if (wParam == 0)
        return ShowChangePwdDialog(0, 1);
    if (wParam == 1) {
        if (IManagerRegistry* registry = GetManagerRegistry())
            registry->LogoutPrimary(0);
        // After the logout, command 1940 goes to the frame window just when the password was
        // really changed. A customer who cancelled stays logged out.
        if ((lParam == IDOK || lParam == IDYES) && GetFrameMgrServices())
            GetFrameMgrWindow()->SendMessage(WM_COMMAND, 1940, 0);
    }
    return 0;
}

void CMgrVT2::RefreshServiceSettings() {
    for (int i = 0; i < GetServiceCount(); ++i) {
        const CString tsid = GetTSID(i);
        // A configuration not cached yet is read on its first request.
        if (CTradeSvcConfig* config = tsid.IsEmpty() ? nullptr : GetTradeSvcConfig(tsid))
            if (!config->Load()) g_log.Write(QVLOG_WARN, "settings of trading service %s not read", tsid.GetString());
    }
}

CString CMgrVT2::GetTradeButtonText()
{
    char value[1024] = {};
    // A missing value and a blank one both give an empty text, so a caller needs just one test to
    // see that the broker names no button.
    if (!QVSGetTradeExtraValue("", "TradeButton", value, sizeof value))
        return CString();
    CString text(value);
    text.Trim();
    return text;
}
