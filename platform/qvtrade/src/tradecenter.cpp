// The trade centre: the day's orders and fills kept for chart marks, and
// the broker's web function addresses.
#include "qvtrade/tradecenter.h"

#include "msxml/msxml.h"
#include "qvstock/stockkey.h"
#include "qvtrade/accountstore.h"
#include "qvtrade/dealmgr.h"
#include "win32/msgbox.h"
#include "win32/winuser.h"
#include "win32/wnd.h"

#include <algorithm>
#include <map>

namespace {

// The broker's web function page (request type 1, sub-command 13).
constexpr int kWebFuncType = 1;
constexpr int kWebFuncSub = 13;
// The proxy's report of a finished question to the centre's window (lParam
// the question's number).
constexpr UINT kWebFuncDoneMsg = WM_APP + 0x236;
constexpr const char* kWndClass = "QvTradeCenterAnswers";
// Strings: the customer is not logged in to trade; the box title; the
// broker did not answer; the broker refused (with its words).
constexpr UINT kStrNotLoggedIn = 37449;
constexpr UINT kStrWebFuncTitle = 57830;
constexpr UINT kStrWebFuncNoAnswer = 57831;
constexpr UINT kStrWebFuncRefused = 57832;

CString LoadText(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// The market letter of the account store for an account type.
const char* MarketOfType(int type) {
    switch (type) {
    case 1: return "S";
    case 2: return "F";
    case 3: return "H";
    default: return "";
    }
}

// Works one character at a time, so the ampersand of an entity just written is not escaped again:
// "a&b<c" becomes "a&amp;b&lt;c". Quotes stay as they are, so the result suits element text, not
// attribute values.
CString XmlText(const CString& text) {
    CString out;
    for (char c : text.str()) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        default: out += c;
        }
    }
    return out;
}

// The addresses of a successful answer ("/Result/Data/Info/Data" texts) as
// the owner's XML.
CString InfoOfAnswer(const char* resultXml) {
    CString info;
    try {
        MSXML2::IXMLDOMDocumentPtr doc = MSXML2::CreateDOMDocument();
        if (resultXml && doc->loadXML(resultXml) == VARIANT_TRUE) {
            MSXML2::IXMLDOMNodeListPtr list = doc->selectNodes("/Result/Data/Info/Data");
            for (long i = 0; list != nullptr && i < list->Getlength(); ++i) {
                CString address = list->Getitem(i)->Gettext();
                address.Trim();
                if (!address.IsEmpty())
                    info += "<Data>" + XmlText(address) + "</Data>";
            }
        }
    } catch (const std::exception&) {
        // A failure midway drops the addresses already gathered, so the owner gets the full list
        // or an empty one, never a part.
        info.Empty();
    }
    return info.IsEmpty() ? CString("<Info/>") : "<Info>" + info + "</Info>";
}

} // namespace

// State behind the centre: order records in two sets indexed by kind, the windows told of changes,
// and the web function questions under way. A question enters the map in QueryGenAPIMenuDB and
// leaves it through OnWebFuncDone, CancelWebFuncs or a failed Call; whichever removes it also
// releases its request.
struct CTradeCenter::Impl {
    struct Record {
        CString tsid;
        COrder order;
    };
    std::vector<Record> sets[2];
    std::vector<HWND> windows;

    // Web function questions waiting for the broker, by number.
    struct WebQuestion {
        ITSRequest* request = nullptr;
        // Window handles are kept rather than CWnd pointers because the answer comes later, when
        // either window may be gone; IsWindow can still test a handle.
        HWND owner = nullptr;
        HWND parent = nullptr;
        CString function;
    };
    std::map<int, WebQuestion> questions;
    // Numbers only count up, so a late message for a removed question does not match a newer one.
    int nextQuestion = 1;
    HWND wnd = nullptr;

    // Questions and the window go with the deal manager (CancelWebFuncs),
    // not at the program's exit, when the window system is gone.
    HWND Window();
    void OnWebFuncDone(int id);
    static LRESULT CALLBACK WndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
};

CTradeCenter* TradeCenter() {
    static CTradeCenter center;
    return &center;
}

LRESULT CALLBACK CTradeCenter::Impl::WndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kWebFuncDoneMsg) {
        TradeCenter()->impl_->OnWebFuncDone(static_cast<int>(lp));
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

HWND CTradeCenter::Impl::Window() {
    // The window is made on first need and made again if it was destroyed, as after
    // CancelWebFuncs; the class is registered just once.
    if (wnd && IsWindow(wnd))
        return wnd;
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = WndProc;
        wc.lpszClassName = kWndClass;
        RegisterClass(&wc);
        registered = true;
    }
    // A message-only window: it is never shown and serves only to receive the proxy's reports.
    wnd = CreateWindowEx(0, kWndClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    return wnd;
}

CTradeCenter::CTradeCenter() : impl_(std::make_unique<Impl>()) {}
CTradeCenter::~CTradeCenter() = default;

BOOL CTradeCenter::SetQueryData(int kind, const COrderArray& orders, const char* tsid) {
    if (kind < 0 || kind > 1)
        return FALSE;
    std::vector<Impl::Record>& set = impl_->sets[kind];
    CString service(tsid ? tsid : "");
    // Replaces this service's records and leaves those of other services in the same set. An empty
    // order array therefore clears the service.
    set.erase(std::remove_if(set.begin(), set.end(), [&](const Impl::Record& r) { return r.tsid == service; }),
              set.end());
    for (INT_PTR i = 0; i < orders.GetSize(); ++i)
        if (orders.GetAt(i))
            set.push_back({service, *orders.GetAt(i)});
    // Loops over a copy because SendMessage runs the receiver at once, and a receiver that calls
    // AddNotifyWnd or RemoveNotifyWnd would otherwise invalidate the iteration.
    std::vector<HWND> windows = impl_->windows;
    for (HWND h : windows)
        if (IsWindow(h))
            SendMessage(h, WM_VT_DEALS_CHANGED, static_cast<WPARAM>(kind), 0);
    return TRUE;
}

// Appends a new copy of each matching order to out, without clearing it first, and returns how
// many were added. A negative dealType matches every deal type, and a null or empty text every
// account.
int CTradeCenter::GetQueryData(COrderArray& out, const char* text, int dealType, int kind, const char* symbolId) const {
    if (kind < 0 || kind > 1 || !symbolId)
        return 0;
    CString id(symbolId);
    int found = 0;
    for (const Impl::Record& r : impl_->sets[kind]) {
        const COrder& o = r.order;
        if (dealType >= 0 && o.DealType != dealType)
            continue;
        // The symbol may match either of the order's two ids, ignoring case; the account
        // comparison below is exact.
        if (o.StockID.CompareNoCase(id) != 0 && o.ID.CompareNoCase(id) != 0)
            continue;
        if (text && *text && o.Account != text)
            continue;
        out.Add(new COrder(o));
        ++found;
    }
    return found;
}

int CTradeCenter::GetDealType(const CStockKey* key) {
    if (!key)
        return -1;
    int type = key->GetSymbolType();
    // Symbol type 6 gives a future, or a combination when its subtype is 1; type 9 gives an option
    // only with subtype 2. Everything else counts as stock, while a null key gives -1.
    if (type == 6)
        return key->GetSubType() == 1 ? VT_DEAL_FUTURE_COMBO : VT_DEAL_FUTURE;
    if (type == 9 && key->GetSubType() == 2)
        return VT_DEAL_OPTION;
    return VT_DEAL_STOCK;
}

BOOL CTradeCenter::AddNotifyWnd(HWND wnd) {
    if (!wnd || !IsWindow(wnd))
        return FALSE;
    // A window is listed once however often it is added, so it gets one message per change and one
    // removal is enough.
    if (std::find(impl_->windows.begin(), impl_->windows.end(), wnd) == impl_->windows.end())
        impl_->windows.push_back(wnd);
    return TRUE;
}

BOOL CTradeCenter::RemoveNotifyWnd(HWND wnd) {
    auto it = std::find(impl_->windows.begin(), impl_->windows.end(), wnd);
    if (it == impl_->windows.end())
        return FALSE;
    impl_->windows.erase(it);
    return TRUE;
}

// ---- web functions ------------------------------------------------------------------

int CTradeCenter::QueryGenAPIMenuDB(CWnd* parent, CWnd* owner, const char* function, ITSParam* param,
                                    int accountType, IAccountMgr* accounts, const char* text) {
    const HWND parentWnd = parent ? parent->GetSafeHwnd() : nullptr;
    const HWND ownerWnd = owner ? owner->GetSafeHwnd() : nullptr;
    if (!ownerWnd || !IsWindow(ownerWnd) || !function || !*function)
        return 0;
    CDealMgr* deal = DealMgr();
    if (!deal)
        return 0;
    const CString tsid = deal->GetActServiceTSID();
    // The service object is fetched only when an active service exists and its trade connection is
    // ready; otherwise the user is told and no question is sent.
    ITSObject* object = tsid.IsEmpty() || deal->TradeConnState(tsid) != VT_CONN_READY ? nullptr
                                                                                       : deal->GetTSObject(tsid);
    if (!object) {
        MessageBox(parentWnd, LoadText(kStrNotLoggedIn), LoadText(kStrWebFuncTitle), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }

    // The account the question acts for.
    CString account = text ? CString(text) : CString();
    const CTradeServiceDat* service = deal->GetTradeService(tsid);
    // A given text is used as the account unchanged. Without one, the store's default account is
    // taken if the service knows it under this type, else the service's first account of the type.
    // With accountType 0 or less the account stays empty.
    if (account.IsEmpty() && accountType > 0 && service) {
        if (!accounts)
            accounts = CDealMgr::GetAccMgrIF();
        CString preferred = accounts ? accounts->GetDefaultAccount(MarketOfType(accountType)) : CString();
        if (!preferred.IsEmpty() && service->FindAccount(accountType, preferred))
            account = preferred;
        else if (const AccInfo* first = service->FindAccount(accountType))
            account = first->account;
    }
    // One row holds function, account, then the parameters in order: "F", "A1" and fields "x",
    // null, "y" give F, A1, "", x's successors kept in place, since a null field is sent as empty
    // text rather than skipped.
    VTPRows rows(1);
    rows[0].push_back(function);
    rows[0].push_back(account.str());
    for (int i = 0; param && i < param->GetCount(); ++i)
        rows[0].push_back(param->GetField(i) ? param->GetField(i) : "");

    HWND wnd = impl_->Window();
    ITSRequest* request = nullptr;
    if (!wnd || !VTPRequest_Service(object, &request, kWebFuncType, kWebFuncSub, rows) || !request)
        return 0;
    VTP_ACCOUNT_INFO info{};
    if (!account.IsEmpty() && deal->BuildRequestAccInfo(object, &info, account, nullptr, 0, accountType))
        request->SetAccountInfo(&info);
    const int id = impl_->nextQuestion++;
    VTP_NOTIFYPARAM notify{wnd, kWebFuncDoneMsg, static_cast<LPARAM>(id)};
    // Recorded before Call so that a report handled while Call is still running already finds its
    // question; a failed Call takes the entry out again.
    impl_->questions[id] = {request, ownerWnd, parentWnd, function};
    if (request->Call(&notify) != 0) {
        impl_->questions.erase(id);
        request->Release();
        return 0;
    }
    // Nonzero means only that the question is under way. The answer reaches the owner later as
    // WM_VT_TRADE_REPORT; the early exits above return 0 and send none.
    return 2;
}

int CTradeCenter::GetWebFuncPending() const { return static_cast<int>(impl_->questions.size()); }

// Cancels and releases each waiting request, then destroys the window; the owners get no report. A
// later question creates the window anew.
void CTradeCenter::CancelWebFuncs() {
    for (auto& [id, q] : impl_->questions) {
        q.request->Cancel();
        q.request->Release();
    }
    impl_->questions.clear();
    if (impl_->wnd && IsWindow(impl_->wnd))
        DestroyWindow(impl_->wnd);
    impl_->wnd = nullptr;
}

void CTradeCenter::Impl::OnWebFuncDone(int id) {
    auto it = questions.find(id);
    // A report may still arrive for a question that was cancelled, and is then ignored.
    if (it == questions.end())
        return;
    // Copied and taken out of the map first, because the message box below keeps dispatching
    // messages and CancelWebFuncs or another report could change the map meanwhile. From here this
    // function alone holds the request.
    WebQuestion q = it->second;
    questions.erase(it);
    ITSResult* result = nullptr;
    const bool answered = q.request->GetResult(&result) && result;
    // Starts as the empty list, so after a refusal or no answer the owner still gets a report,
    // with "<Info/>" as its addresses.
    VTWebFuncAnswer answer{q.function, "<Info/>"};
    if (answered && result->GetResultCode() == 0) {
        answer.second = InfoOfAnswer(result->GetResultXml());
    } else {
        // The broker's words, or that it did not answer.
        CString words = answered ? CString(result->GetDescription()) : CString();
        CString message;
        if (words.IsEmpty())
            message = LoadText(kStrWebFuncNoAnswer);
        else
            message.Format(LoadText(kStrWebFuncRefused), words.GetString());
        MessageBox(q.parent && IsWindow(q.parent) ? q.parent : nullptr, message, LoadText(kStrWebFuncTitle),
                   MB_OK | MB_ICONEXCLAMATION);
    }
    if (result)
        result->Release();
    q.request->Release();
    // The owner is tested only now, since it may have closed while the message box was open. The
    // answer lives on this stack, which SendMessage allows by waiting; the receiver must copy what
    // it wants to keep.
    if (q.owner && IsWindow(q.owner))
        SendMessage(q.owner, WM_VT_TRADE_REPORT, VT_REPORT_WEBFUNC, reinterpret_cast<LPARAM>(&answer));
}
