// The deal manager: trading services, logins, accounts, order settings and
// the sending of orders through the trade-service proxy.
//
// Settings file of CTradePriceSetting: UTF-8 text, one "key=value" per line,
// keys "route", "stock", "futopt", "overseas" (the flag words, decimal);
// other lines are skipped, a missing key keeps its default.
#include "qvtrade/dealmgr.h"
#include "qvtrade/accountstore.h"
#include "qvtrade/servertime.h"
#include "qvtrade/gtcsetting.h"
#include "msxml/msxml.h"

#include "qvcert/caplugin.h"
#include "qvs/qvsapi.h"
#include "qvtrade/tradecenter.h"
#include "tsapi/tsfutrecords.h"
#include "tsapi/tsobject.h"
#include "tsapi/tsstockrecords.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "win32/timeutil.h"
#include "win32/winuser.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

constexpr UINT kAnswerMsg = WM_APP + 0x231;   // to the manager's window: lParam the send id
constexpr const char* kWndClass = "VTDealMgrWnd";

CDealMgr* g_mgr = nullptr;
IAccountMaintenance* g_accountMaintenance = nullptr;
IAccountMgr* g_accountMgrIF = nullptr;

template <std::size_t N>
void Put(char (&dst)[N], const char* s) {
    std::memset(dst, 0, N);
    if (s)
        std::strncpy(dst, s, N - 1);
}

CString Load(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

CString Num(std::int64_t v) {
    CString s;
    s.Format("%lld", static_cast<long long>(v));
    return s;
}

bool IsFutOpt(int deal) {
    return deal == VT_DEAL_FUTURE || deal == VT_DEAL_OPTION || deal == VT_DEAL_OPTION_COMBO ||
           deal == VT_DEAL_FUTURE_COMBO;
}

int AccountKindOfDeal(int deal) {
    if (IsFutOpt(deal))
        return VTP_ACC_FUTOPT;
    if (deal == VT_DEAL_OVERSEAS)
        return VTP_ACC_OVERSEAS;
    return VTP_ACC_STOCK;
}

CString SideCode(char bs) { return bs == VT_BS_SELL ? "2" : "1"; }

// Open/close on the wire: "0" open, "1" close, "2" automatic.
CString OffsetCode(int offset) { return offset == VT_OFFSET_AUTO ? "2" : offset == VT_OFFSET_CLOSE ? "1" : "0"; }

CString TifCode(char cond) {
    switch (cond) {
    case VT_COND_FOK: return "1";
    case VT_COND_IOC: return "2";
    default: return "0";
    }
}

// The server's day (the machine's before the first server-time notice).
long Today() { return VTToday(); }

// Whether a failed answer leaves the order's fate unknown: nothing or only
// part of an answer came back. The service reports the broker's own refusal
// (an error element with the broker's code, "E32") with its transport code
// too; that answer came whole and the order's fate is known. The service's
// own failures carry their code number as the error code text.
bool AnswerLost(int code, const CString& errorCode, const CString& message) {
    if (errorCode == "E001" || std::strncmp(message.GetString(), "(E001)", 6) == 0)
        return true;
    if (code == VT_RESULT_NO_ANSWER || code == 8000)
        return true;
    if (code == 8200) {
        CString own;
        own.Format("%d", code);
        return errorCode.IsEmpty() || errorCode == own;
    }
    return false;
}

} // namespace

// The overseas service answers a new order with one record row of the result
// (F0 trading date, F1 order id, F2 order number) instead of typed records.
static void ReadOverseasOrderAnswer(const char* xml, COrder* order) {
    if (!xml || !*xml)
        return;
    try {
        MSXML2::IXMLDOMDocumentPtr doc = MSXML2::CreateDOMDocument();
        if (doc->loadXML(xml) != VARIANT_TRUE)
            return;
        MSXML2::IXMLDOMElementPtr row = doc->selectSingleNode("/Result/Data/Records/Record");
        if (row == nullptr)
            return;
        CString date = row->getAttribute("F0").ToString(), oid = row->getAttribute("F1").ToString(),
                no = row->getAttribute("F2").ToString();
        if (!no.IsEmpty())
            order->OrderNo = no;
        if (!oid.IsEmpty())
            order->OID = oid;
        long d = std::strtol(date.GetString(), nullptr, 10);
        if (d > 19000101)
            order->TDate = d;
    } catch (const std::exception&) {
    }
}

// An item of an overseas multi-order answer: F0 "8200" when the item was
// refused with F1 its code and F2 its words, else F4 the order number, F5 the
// order id and F6 the trading date.
static void ReadOverseasItemAnswer(const char* xml, int item, bool newOrder, VTOrderResult* r) {
    if (!xml || !*xml)
        return;
    try {
        MSXML2::IXMLDOMDocumentPtr doc = MSXML2::CreateDOMDocument();
        if (doc->loadXML(xml) != VARIANT_TRUE)
            return;
        MSXML2::IXMLDOMNodeListPtr rows = doc->selectNodes("/Result/Data/Records/Record");
        if (rows == nullptr || item >= rows->Getlength())
            return;
        MSXML2::IXMLDOMElementPtr row = rows->Getitem(item);
        if (row == nullptr)
            return;
        if (row->getAttribute("F0").ToString() == "8200") {
            r->code = 8300;
            r->errorCode = row->getAttribute("F1").ToString();
            r->message = row->getAttribute("F2").ToString();
            return;
        }
        if (!newOrder)
            return;
        CString no = row->getAttribute("F4").ToString(), oid = row->getAttribute("F5").ToString(),
                date = row->getAttribute("F6").ToString();
        if (!no.IsEmpty())
            r->order.OrderNo = no;
        if (!oid.IsEmpty())
            r->order.OID = oid;
        long d = std::strtol(date.GetString(), nullptr, 10);
        if (d > 19000101)
            r->order.TDate = d;
    } catch (const std::exception&) {
    }
}

// Whether yyyymmdd is a day of the calendar.
static bool IsCalendarDate(long d) {
    const int y = static_cast<int>(d / 10000), m = static_cast<int>(d / 100 % 100), day = static_cast<int>(d % 100);
    if (y < 1900 || y > 9999 || m < 1 || m > 12 || day < 1)
        return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return day <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// The multi-item request of a single order request: new orders and cancels
// of every market (not the cancel of an overseas pre-order); false for the
// rest.
static bool MultiItemForm(int type, int sub, int option, int* multiSub) {
    const bool cancel = option == AUTH_CANCEL || option == AUTH_CANCEL_ONE;
    if (option == AUTH_NEW && sub == 1 && (type == 2 || type == 4 || type == 5)) {
        *multiSub = 10;
        return true;
    }
    if (cancel && type == 2 && sub == 12) {   // the stock cancel already takes a list
        *multiSub = 12;
        return true;
    }
    if (cancel && (type == 4 || type == 5) && sub == 2) {
        *multiSub = 11;
        return true;
    }
    return false;
}

// The broker's trade type of emerging-market orders (quantities in shares).
static const char* const kWireEmergingTT = "5";

// One order's row of a single request in the multi-item form.
static std::vector<std::string> MultiItemRow(int type, int sub, const std::vector<std::string>& row,
                                             const COrder& o) {
    std::vector<std::string> out = row;
    if (sub == 1 && type == 2) {
        // account, trade type, order type, side, symbol, lots, price type,
        // price, (unused), reference -> account, (unused), trade type, ...
        out.erase(out.begin() + 8);
        out.insert(out.begin() + 1, std::string());
        // An emerging order's dealer and pay type follow one unused field.
        if (out.size() > 10)
            out.insert(out.begin() + 10, std::string());
    } else if (sub == 1 && type == 4) {
        out.insert(out.begin() + 1, std::string());
    } else if (sub == 1 && type == 5) {
        out.insert(out.begin() + 1, std::to_string(o.TDate));
    } else if (type == 5 && sub == 2) {
        // account, date, market, order id, number, symbol, quantity, side,
        // price -> account, date, market, order id, number, symbol, side
        out = {row.at(0), row.at(1), row.at(2), row.at(3), row.at(4), row.at(5), row.at(7)};
    } else if (type == 4 && sub == 2) {
        // kind, date, order id, number -> account, date, order id, number,
        // (unused), kind, product type
        const bool option2 = o.DealType == VT_DEAL_OPTION || o.DealType == VT_DEAL_OPTION_COMBO;
        out = {o.Account.str(), row.size() > 1 ? row[1] : std::string(), row.size() > 2 ? row[2] : std::string(),
               row.size() > 3 ? row[3] : std::string(), std::string(), "0", option2 ? "1" : "0"};
    }
    return out;
}

// ---- CTradeServiceDat, CTradePriceSetting ------------------------------------------

const AccInfo* CTradeServiceDat::GetAccount(int index) const {
    if (index < 0 || index >= GetAccCount())
        return nullptr;
    return &accounts_[static_cast<size_t>(index)];
}

const AccInfo* CTradeServiceDat::FindAccount(int kind, const char* account) const {
    for (const AccInfo& a : accounts_)
        if ((kind < 0 || a.kind == kind) && (!account || !*account || a.account == account))
            return &a;
    return nullptr;
}

int CTradeServiceDat::GetAccountKinds() const {
    int bits = 0;
    for (const AccInfo& a : accounts_)
        bits |= a.kind == VTP_ACC_STOCK ? 1 : a.kind == VTP_ACC_FUTOPT ? 2 : a.kind == VTP_ACC_OVERSEAS ? 16 : 0;
    return bits;
}

// ---- CTradeSafeSetting ------------------------------------------------------------

namespace {

// The refusals of the trade-safety settings.
enum : UINT {
    kSafeStockLots = 62730, kSafeStockAmount = 62731, kSafeNoMargin = 62732, kSafeNoShort = 62733,
    kSafeNoOddLot = 62734, kSafeNoMarket = 62735, kSafeBlocked = 62736, kSafeNotAllowed = 62737,
    kSafeFutLots = 62738, kSafeNoFutures = 62739, kSafeNoOptions = 62740, kSafeHKLimitOnly = 62741,
    kSafeHKSellOnly = 62742,
};

// A product list as kept: trade ids of letters and digits, each once, at most
// the list's size.
std::vector<CString> ProductList(const CStringArray& list) {
    std::vector<CString> out;
    for (INT_PTR i = 0; i < list.GetSize() && static_cast<int>(out.size()) < CTradeSafeSetting::kMaxProducts; ++i) {
        CString id = list.GetAt(i);
        id.Trim();
        bool plain = !id.IsEmpty() && id.GetLength() <= 16;
        for (int k = 0; plain && k < id.GetLength(); ++k)
            plain = std::isalnum(static_cast<unsigned char>(id[k])) != 0;
        if (plain && std::none_of(out.begin(), out.end(), [&](const CString& x) { return x.CompareNoCase(id) == 0; }))
            out.push_back(id);
    }
    return out;
}

bool Listed(const std::vector<CString>& list, const CString& id) {
    return std::any_of(list.begin(), list.end(), [&](const CString& x) { return x.CompareNoCase(id) == 0; });
}

void ToArray(const std::vector<CString>& from, CStringArray& to) {
    to.RemoveAll();
    for (const CString& x : from)
        to.Add(x);
}

} // namespace

void CTradeSafeSetting::GetArNoProd(CStringArray& list) const { ToArray(noProd_, list); }
void CTradeSafeSetting::GetArUseProd(CStringArray& list) const { ToArray(useProd_, list); }

void CTradeSafeSetting::SetArNoProd(const CStringArray& list) {
    noProd_ = ProductList(list);
    useProd_.erase(std::remove_if(useProd_.begin(), useProd_.end(), [&](const CString& x) { return Listed(noProd_, x); }),
                   useProd_.end());
}

void CTradeSafeSetting::SetArUseProd(const CStringArray& list) {
    useProd_ = ProductList(list);
    noProd_.erase(std::remove_if(noProd_.begin(), noProd_.end(), [&](const CString& x) { return Listed(useProd_, x); }),
                  noProd_.end());
}

UINT CTradeSafeSetting::Check(const COrder& o, CString* why) const {
    UINT id = 0;
    int limit = 0;
    const int unit = std::max(1, o.GetVolUnit());
    if (o.DealType == VT_DEAL_STOCK || o.DealType == VT_DEAL_EMERGING) {
        const double price = o.PT == VT_PT_MARKET || o.Price.IsZero() ? o.PriceNow.ToDouble() : o.Price.ToDouble();
        if ((stockFlags & kStockBlocked) && Listed(noProd_, o.ID))
            id = kSafeBlocked;
        else if ((stockFlags & kStockAllowedOnly) && !Listed(useProd_, o.ID))
            id = kSafeNotAllowed;
        else if ((stockFlags & kStockCredit) && (stockExtra & kNoMargin) && o.TT == VT_TT_MARGIN)
            id = kSafeNoMargin;
        else if ((stockFlags & kStockCredit) && (stockExtra & kNoShort) && o.TT == VT_TT_SHORT)
            id = kSafeNoShort;
        else if ((stockFlags & kStockKinds) && (stockExtra & kNoOddLot) && o.TT == VT_TT_ODDLOT)
            id = kSafeNoOddLot;
        else if ((stockFlags & kStockKinds) && (stockExtra & kNoStockMarket) && o.PT == VT_PT_MARKET)
            id = kSafeNoMarket;
        else if ((stockFlags & kStockMaxLots) && o.TT != VT_TT_ODDLOT && stockLimitA > 0 && o.Vol / unit > stockLimitA)
            id = kSafeStockLots, limit = stockLimitA;
        // An order whose price is not known cannot be held to the amount.
        else if ((stockFlags & kStockMaxAmount) && stockLimitB > 0 &&
                 (price <= 0 || price * static_cast<double>(o.Vol) > stockLimitB * 10000.0))
            id = kSafeStockAmount, limit = stockLimitB;
    } else if (IsFutOpt(o.DealType)) {
        const bool options = o.DealType == VT_DEAL_OPTION || o.DealType == VT_DEAL_OPTION_COMBO;
        if ((futFlags & kFutProducts) && (futExtra & kNoFutures) && !options)
            id = kSafeNoFutures;
        else if ((futFlags & kFutProducts) && (futExtra & kNoOptions) && options)
            id = kSafeNoOptions;
        else if ((futFlags & kFutNoMarket) && o.PT == VT_PT_MARKET)
            id = kSafeNoMarket;
        else if ((futFlags & kFutMaxLots) && futLimit > 0 && o.Vol / unit > futLimit)
            id = kSafeFutLots, limit = futLimit;
    } else if (o.DealType == VT_DEAL_OVERSEAS && (hkFlags & kHKRestrict)) {
        if (hkMode == 0 && o.PT == VT_PT_MARKET)
            id = kSafeHKLimitOnly;
        else if (hkMode == 1 && o.BS == VT_BS_BUY)
            id = kSafeHKSellOnly;
    }
    if (id && why) {
        why->Format(Load(id).GetString(), limit);
    }
    return id;
}

DWORD CTradePriceSetting::WordOfDeal(int deal) const {
    if (deal == VT_DEAL_STOCK || deal == VT_DEAL_EMERGING)
        return words[kStockWord];
    if (IsFutOpt(deal))
        return words[kFutOptWord];
    if (deal == VT_DEAL_OVERSEAS)
        return words[kOverseasWord];
    return 0;
}

int CTradePriceSetting::DefaultOffset() const {
    if (!(openClose.flags & OpenCloseDefault::kUseOffset))
        return -1;
    if (openClose.kinds & OpenCloseDefault::kDayTrade)
        return VT_OFFSET_DAYTRADE;
    if (openClose.kinds & OpenCloseDefault::kAuto)
        return VT_OFFSET_AUTO;
    return -1;
}

bool CTradePriceSetting::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = line.substr(0, eq);
        if (key == "safe.noProducts" || key == "safe.useProducts") {
            CStringArray list;
            std::stringstream items(line.substr(eq + 1));
            for (std::string item; std::getline(items, item, ',');)
                list.Add(CString(item.c_str()));
            if (key == "safe.noProducts")
                safe.SetArNoProd(list);
            else
                safe.SetArUseProd(list);
            continue;
        }
        char* end = nullptr;
        unsigned long v = std::strtoul(line.c_str() + eq + 1, &end, 10);
        if (end == line.c_str() + eq + 1)
            continue;
        if (key == "route")
            route = static_cast<int>(v);
        else if (key == "stock")
            words[kStockWord] = static_cast<DWORD>(v);
        else if (key == "futopt")
            words[kFutOptWord] = static_cast<DWORD>(v);
        else if (key == "overseas")
            words[kOverseasWord] = static_cast<DWORD>(v);
        else if (key.rfind("rtbs", 0) == 0 && key.size() == 5 && key[4] >= '0' && key[4] < '0' + kSettingTypes)
            types[key[4] - '0'].SetRTBSType(static_cast<int>(v));
        else if (key == "tradeBarPane")
            tradeBarPaneType = static_cast<int>(v);
        else if (key == "priceToOrder")
            priceToOrder = v ? 1 : 0;
        else if (key == "openClose.flags")
            openClose.flags = static_cast<DWORD>(v);
        else if (key == "openClose.kinds")
            openClose.kinds = static_cast<DWORD>(v);
        else if (key == "safe.stock")
            safe.stockFlags = static_cast<int>(v);
        else if (key == "safe.futopt")
            safe.futFlags = static_cast<int>(v);
        else if (key == "safe.overseas")
            safe.hkFlags = static_cast<int>(v);
        else if (key == "safe.stockLots")
            safe.stockLimitA = static_cast<int>(std::min(v, 499ul));
        else if (key == "safe.futLots")
            safe.futLimit = static_cast<int>(std::min(v, 100ul));
        else if (key == "safe.stockAmount")
            safe.stockLimitB = static_cast<int>(std::min(v, 999ul));
        else if (key == "safe.overseasMode")
            safe.hkMode = v ? 1 : 0;
        else if (key == "safe.stockExtra")
            safe.stockExtra = static_cast<int>(v);
        else if (key == "safe.futoptExtra")
            safe.futExtra = static_cast<int>(v);
    }
    return true;
}

bool CTradePriceSetting::Save(const std::string& path, std::string* error) const {
    std::ostringstream out;
    out << "route=" << route << "\nstock=" << words[kStockWord] << "\nfutopt=" << words[kFutOptWord]
        << "\noverseas=" << words[kOverseasWord] << "\n";
    for (int t = 0; t < kSettingTypes; ++t)
        out << "rtbs" << t << "=" << types[t].GetRTBSType() << "\n";
    out << "tradeBarPane=" << tradeBarPaneType << "\npriceToOrder=" << priceToOrder << "\n";
    out << "openClose.flags=" << openClose.flags << "\nopenClose.kinds=" << openClose.kinds << "\n";
    out << "safe.stock=" << safe.stockFlags << "\nsafe.futopt=" << safe.futFlags << "\nsafe.overseas=" << safe.hkFlags
        << "\nsafe.stockLots=" << safe.stockLimitA << "\nsafe.futLots=" << safe.futLimit
        << "\nsafe.stockAmount=" << safe.stockLimitB << "\nsafe.overseasMode=" << safe.hkMode
        << "\nsafe.stockExtra=" << safe.stockExtra << "\nsafe.futoptExtra=" << safe.futExtra << "\n";
    for (const auto& [key, list] : {std::make_pair("safe.noProducts", &safe.NoProducts()),
                                    std::make_pair("safe.useProducts", &safe.UseProducts())}) {
        out << key << "=";
        for (size_t i = 0; i < list->size(); ++i)
            out << (i ? "," : "") << (*list)[i].GetString();
        out << "\n";
    }
    return win32::AtomicSave(path, out.str(), error);
}

BOOL CDealMgr::LoadTradeSetting(const char* path) {
    settingPath_ = path ? path : "";
    if (settingPath_.empty())
        return FALSE;
    std::error_code ec;
    if (!std::filesystem::exists(settingPath_, ec))
        return TRUE;
    CTradePriceSetting read;
    if (!read.Load(settingPath_))
        return FALSE;
    setting_ = read;
    return TRUE;
}

BOOL CDealMgr::SaveTradeSetting() {
    if (settingPath_.empty())
        return FALSE;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(settingPath_).parent_path(), ec);
    return setting_.Save(settingPath_) ? TRUE : FALSE;
}

// ---- the manager ------------------------------------------------------------------

struct CDealMgr::Impl {
    struct Service {
        CString id;
        CString name;
        ITSObject* object = nullptr;
        ITSConfig* config = nullptr;
        CTradeServiceDat dat;
        int state = VT_CONN_NONE;
        CString loginId;
        // The certificate that signs orders, its signer and account kinds.
        std::shared_ptr<ICAPlugin> signer;
        std::string signerName;
        int signKinds = 0;
    };
    struct Pending {
        ITSRequest* request = nullptr;
        HWND owner = nullptr;
        bool login = false;
        int option = 0;
        CString tsid;
        COrder order;
        // The further orders of a multi-item request, in item order; item i
        // has the send id of the request plus i.
        std::vector<COrder> more;
        int batch = 0;   // the SendOrder call it belongs to (Batch), 0 none
    };
    // One SendOrder call: its requests still running and the answered orders
    // gathered for the notice of sent orders (WM_VT_SENT_ORDERS).
    struct Batch {
        HWND owner = nullptr;
        int option = 0;
        int open = 0;          // requests started and not yet answered or dropped
        bool sealed = false;   // every request of the call has been started
        std::vector<COrder> orders;
    };

    std::vector<Service> services;
    int active = -1;
    HWND wnd = nullptr;
    std::map<int, Pending> pending;
    int nextId = 1;
    std::map<int, Batch> batches;
    int nextBatch = 1;
    unsigned cidCounter = 0;
    std::set<std::string> sentCids;   // client references of new orders that have left

    void AddAccount(Service& s, const VTP_ACCOUNT_INFO& acc);
    void DropPending(const CString& tsid);
    Service* Find(const char* tsid) {
        if (!tsid || !*tsid)
            return active >= 0 && active < static_cast<int>(services.size()) ? &services[static_cast<size_t>(active)]
                                                                            : nullptr;
        for (Service& s : services)
            if (s.id.CompareNoCase(tsid) == 0)
                return &s;
        return nullptr;
    }
    ITSObject* Object(Service* s) {
        if (!s)
            return nullptr;
        if (!s->object) {
            if (!VTPGetTSObject(s->id, &s->object, nullptr))
                s->object = nullptr;
            else if (!s->object->GetConfig(&s->config))
                s->config = nullptr;
        }
        return s->object;
    }

    void OnAnswer(int id);
    void OnLoginAnswer(Pending& p, ITSResult* result);
    void OnOrderAnswer(int id, Pending& p, ITSResult* result);
    void OnItemAnswer(int id, int item, const COrder& order, Pending& p, ITSResult* result);
    // A request of a batch ended (answered or dropped): the batch's notice
    // goes out once it is sealed and nothing of it runs any more.
    void CloseBatchRequest(int batch);
    void FinishBatch(int batch);
    bool BuildRows(const COrder& o, int option, int* type, int* sub, VTPRows* rows, CString* refusal) const;
    bool BuildOverseasRows(const COrder& o, int option, const VTPriceRule& rule, int* type, int* sub, VTPRows* rows,
                           CString* refusal) const;
};

LRESULT CALLBACK CDealMgr::WndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kAnswerMsg) {
        if (g_mgr)
            g_mgr->impl_->OnAnswer(static_cast<int>(lp));
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

CDealMgr* DealMgr() { return g_mgr; }

void CDealMgr::SetAccountMaintenance(IAccountMaintenance* maintenance) { g_accountMaintenance = maintenance; }
void CDealMgr::SetAccMgrIF(IAccountMgr* accounts) { g_accountMgrIF = accounts; }
IAccountMgr* CDealMgr::GetAccMgrIF() { return g_accountMgrIF; }

BOOL CDealMgr::SetMaintAcct(CWnd* frame) {
    return g_accountMaintenance ? g_accountMaintenance->OpenAccountMaintenance(frame) : FALSE;
}

CDealMgr::CDealMgr() : impl_(std::make_unique<Impl>()) {}

CDealMgr::~CDealMgr() {
    TradeCenter()->CancelWebFuncs();
    for (auto& [id, p] : impl_->pending) {
        p.request->Cancel();
        p.request->Release();
    }
    impl_->pending.clear();
    impl_->batches.clear();
    for (Impl::Service& s : impl_->services) {
        if (s.config)
            s.config->Release();
        if (s.object)
            s.object->Release();
    }
    if (impl_->wnd && IsWindow(impl_->wnd))
        DestroyWindow(impl_->wnd);
}

CDealMgr* CDealMgr::Create() {
    if (g_mgr)
        return g_mgr;
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = CDealMgr::WndProc;
        wc.lpszClassName = kWndClass;
        RegisterClass(&wc);
        registered = true;
    }
    auto* m = new CDealMgr;
    m->impl_->wnd = CreateWindowEx(0, kWndClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!m->impl_->wnd) {
        delete m;
        return nullptr;
    }
    for (int i = 0; i < VTPGetTSCount(); ++i) {
        VTP_TSINFO info{};
        if (!VTPGetTSInfo(i, &info))
            continue;
        Impl::Service s;
        s.id = info.id;
        s.name = info.name;
        s.dat.id = info.id;
        s.dat.name = info.name;
        m->impl_->services.push_back(std::move(s));
    }
    m->impl_->active = m->impl_->services.empty() ? -1 : 0;
    g_mgr = m;
    return m;
}

void CDealMgr::Destroy() {
    CDealMgr* m = g_mgr;
    g_mgr = nullptr;
    delete m;
}

int CDealMgr::GetServiceCount() const { return static_cast<int>(impl_->services.size()); }

CString CDealMgr::GetServiceID(int index) const {
    if (index < 0 || index >= GetServiceCount())
        return CString();
    return impl_->services[static_cast<size_t>(index)].id;
}

CString CDealMgr::GetActServiceTSID() const { return GetServiceID(impl_->active); }

BOOL CDealMgr::SetActService(int index) {
    if (index < 0 || index >= GetServiceCount())
        return FALSE;
    impl_->active = index;
    return TRUE;
}

ITSObject* CDealMgr::GetTSObject(const char* tsid) { return impl_->Object(impl_->Find(tsid)); }

ITSConfig* CDealMgr::GetConfigObject(const char* tsid) {
    Impl::Service* s = impl_->Find(tsid);
    return impl_->Object(s) ? s->config : nullptr;
}

CTradeServiceDat* CDealMgr::GetTradeService(const char* tsid) {
    Impl::Service* s = impl_->Find(tsid);
    return s ? &s->dat : nullptr;
}

int CDealMgr::TradeConnState(const char* tsid) const {
    Impl::Service* s = impl_->Find(tsid);
    return s ? s->state : VT_CONN_NONE;
}

int CDealMgr::GetAccountSupportTrade(const char* tsid) const {
    Impl::Service* s = impl_->Find(tsid);
    return s ? s->dat.GetAccountKinds() : 0;
}

int CDealMgr::GetSupportTrade(const char* tsid) const {
    int kinds = GetAccountSupportTrade(tsid);
    return (kinds & 1) | ((kinds & 2) ? 2 | 4 | 8 : 0) | (kinds & 16);
}

// ---- login ---------------------------------------------------------------------------

BOOL CDealMgr::Login(const char* tsid, const char* loginId, const char* password, HWND notify) {
    Impl::Service* s = impl_->Find(tsid);
    if (!s || !loginId || !*loginId || s->state == VT_CONN_LOGGING_IN)
        return FALSE;
    ITSObject* obj = impl_->Object(s);
    if (!obj)
        return FALSE;
    VTP_LOGIN_INFO info{};
    Put(info.loginId, loginId);
    Put(info.password, password);
    ITSRequest* req = nullptr;
    BOOL made = VTPRequest_Login(obj, &req, &info);
    std::memset(info.password, 0, sizeof info.password);
    if (!made)
        return FALSE;
    int id = impl_->nextId++;
    VTP_NOTIFYPARAM np{impl_->wnd, kAnswerMsg, static_cast<LPARAM>(id)};
    Impl::Pending p;
    p.request = req;
    p.owner = notify;
    p.login = true;
    p.tsid = s->id;
    p.order.UID = loginId;
    impl_->pending.emplace(id, std::move(p));
    if (req->Call(&np) != 0) {
        impl_->pending.erase(id);
        req->Release();
        return FALSE;
    }
    s->state = VT_CONN_LOGGING_IN;
    return TRUE;
}

void CDealMgr::Impl::AddAccount(Service& s, const VTP_ACCOUNT_INFO& acc) {
    AccInfo a;
    a.kind = acc.type;
    a.account = acc.tradeId;
    a.text2 = acc.message;
    a.text3 = acc.uid;
    a.uid = acc.uid;
    auto& list = s.dat.accounts_;
    bool known = std::any_of(list.begin(), list.end(),
                             [&](const AccInfo& x) { return x.kind == a.kind && x.account == a.account; });
    if (!known)
        list.push_back(a);
}

void CDealMgr::Impl::DropPending(const CString& tsid) {
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->second.tsid == tsid) {
            it->second.request->Cancel();
            it->second.request->Release();
            const int batch = it->second.batch;
            it = pending.erase(it);
            CloseBatchRequest(batch);
        } else {
            ++it;
        }
    }
}

BOOL CDealMgr::AdoptLogin(const char* tsid, const char* loginId) {
    Impl::Service* s = impl_->Find(tsid);
    ITSObject* obj = s ? impl_->Object(s) : nullptr;
    if (!obj || !loginId || !*loginId)
        return FALSE;
    s->dat.accounts_.clear();
    for (int i = 0; i < obj->GetAccCount(); ++i) {
        VTP_ACCOUNT_INFO acc{};
        if (obj->GetAccount(i, &acc))
            impl_->AddAccount(*s, acc);
        std::memset(acc.password, 0, sizeof acc.password);
    }
    s->loginId = loginId;
    s->state = VT_CONN_READY;
    return TRUE;
}

BOOL CDealMgr::UpdateAccount(const char* tsid, int) {
    const CString id = tsid && *tsid ? CString(tsid) : GetActServiceTSID();
    Impl::Service* s = impl_->Find(id);
    ITSObject* obj = s ? impl_->Object(s) : nullptr;
    if (!obj || s->state != VT_CONN_READY)
        return FALSE;
    s->dat.accounts_.clear();
    for (int i = 0; i < obj->GetAccCount(); ++i) {
        VTP_ACCOUNT_INFO acc{};
        if (obj->GetAccount(i, &acc))
            impl_->AddAccount(*s, acc);
        std::memset(acc.password, 0, sizeof acc.password);
    }
    return TRUE;
}

BOOL CDealMgr::ForgetLogin(const char* tsid) {
    Impl::Service* s = impl_->Find(tsid);
    if (!s)
        return FALSE;
    impl_->DropPending(s->id);
    s->dat.accounts_.clear();
    s->loginId.Empty();
    s->state = VT_CONN_NONE;
    s->signer.reset();
    s->signKinds = 0;
    return TRUE;
}

BOOL CDealMgr::SetOrderSigner(const char* tsid, ICAPlugin* plugin, const char* signer, int kindMask) {
    Impl::Service* s = impl_->Find(tsid);
    if (!s)
        return FALSE;
    s->signer.reset();
    s->signerName.clear();
    s->signKinds = 0;
    if (!plugin || !signer || !*signer || !kindMask)
        return TRUE;
    plugin->AddRef();
    s->signer.reset(plugin, [](ICAPlugin* p) { p->Release(); });
    s->signerName = signer;
    s->signKinds = kindMask;
    return TRUE;
}

BOOL CDealMgr::IsOrderSigned(const char* tsid, int kind) const {
    const Impl::Service* s = impl_->Find(tsid);
    return s && s->signer && kind > 0 && kind < 31 && (s->signKinds & (1 << kind)) ? TRUE : FALSE;
}

CString CDealMgr::OrderSignText(const VTPRows& rows) {
    std::string text;
    for (const auto& row : rows) {
        if (!text.empty())
            text += '\n';
        for (size_t i = 0; i < row.size(); ++i) {
            if (i)
                text += '|';
            text += row[i];
        }
    }
    return CString(text.c_str());
}

void CDealMgr::Impl::OnLoginAnswer(Pending& p, ITSResult* result) {
    VTLoginResult r;
    r.tsid = p.tsid;
    r.code = result ? result->GetResultCode() : VT_RESULT_NO_ANSWER;
    r.message = result ? result->GetDescription() : "";
    Service* s = Find(p.tsid);
    ITSResultLogin* login = nullptr;
    if (s && result && r.code == 0 && VTPResult_Login(result, &login) && login->GetLoginCode() == 0) {
        for (int i = 0; i < login->GetAccCount(); ++i) {
            VTP_ACCOUNT_INFO acc{};
            if (!login->GetAccount(i, &acc))
                continue;
            AddAccount(*s, acc);
            if (s->object && !s->object->UpdateAccount(&acc))
                s->object->AddAccount(&acc);
            ++r.accounts;
        }
        // The certificates the login's accounts sign with, kept with the
        // service object for the certificate set-up after login.
        for (int i = 0; s->object && i < login->GetCACount(); ++i) {
            VTP_CAINFO ca{};
            if (login->GetCAInfo(i, &ca))
                s->object->AddCAInfo(&ca, p.order.UID.GetString());
            std::memset(&ca, 0, sizeof ca);
        }
        if (s->loginId.IsEmpty())
            s->loginId = p.order.UID;
        s->state = VT_CONN_READY;
    } else if (s) {
        if (r.code == 0)
            r.code = login ? login->GetLoginCode() : VT_RESULT_NO_ANSWER;
        s->state = s->loginId.IsEmpty() ? VT_CONN_NONE : VT_CONN_READY;
    }
    if (login)
        login->Release();
    if (p.owner && IsWindow(p.owner))
        SendMessage(p.owner, WM_VT_LOGIN_RESULT, 0, reinterpret_cast<LPARAM>(&r));
}

BOOL CDealMgr::Logout(const char* tsid) {
    Impl::Service* s = impl_->Find(tsid);
    if (!s || !s->object)
        return FALSE;
    // Answers still due for this service go nowhere.
    impl_->DropPending(s->id);
    VTP_LOGOUT_INFO out{};
    Put(out.loginId, s->loginId);
    ITSRequest* req = nullptr;
    if (VTPRequest_Logout(s->object, &req, &out)) {
        // The logout sends nothing; it runs through the proxy's worker so that
        // it follows what is queued before it.
        req->CallNoWait();
        req->Release();
    }
    s->dat.accounts_.clear();
    s->loginId.Empty();
    s->state = VT_CONN_NONE;
    s->signer.reset();
    s->signKinds = 0;
    return TRUE;
}

// ---- accounts ---------------------------------------------------------------------------

BOOL CDealMgr::BuildRequestAccInfo(ITSObject* object, VTP_ACCOUNT_INFO* info, const char* account,
                                   const char* account2, char kindChar, int kind) {
    (void)account2;
    if (!object || !info || !account || !*account)
        return FALSE;
    Impl::Service* s = impl_->Find(object->GetID());
    if (!s)
        return FALSE;
    const AccInfo* a = s->dat.FindAccount(kind > 0 ? kind : -1, account);
    if (!a)
        return FALSE;
    std::memset(info, 0, sizeof *info);
    info->type = a->kind;
    Put(info->tradeId, a->account);
    Put(info->uid, a->uid);
    Put(info->displayUid, a->uid);
    Put(info->message, a->text2);
    info->cid = kindChar;
    Put(info->ssid, s->id);
    return TRUE;
}

BOOL CDealMgr::XferErrorCode(int code, CString& text) {
    switch (code) {
    case 0: text = Load(57810); return TRUE;
    case VT_RESULT_NO_ANSWER:
    case 8000:
    case 8200: text = Load(57806); return TRUE;
    case 8100: text = Load(57801); return TRUE;
    default: text.Format("%s (%d)", Load(57807).GetString(), code); return TRUE;
    }
}

// ---- orders ------------------------------------------------------------------------------

BOOL CDealMgr::NeedConfirm(const COrderArray& orders) const {
    for (INT_PTR i = 0; i < orders.GetSize(); ++i)
        if (orders.GetAt(i) && setting_.ConfirmFor(orders.GetAt(i)->DealType))
            return TRUE;
    return FALSE;
}

void CDealMgr::GetOrderTDate(COrder& order) const {
    CString id = order.TSID.IsEmpty() ? GetActServiceTSID() : order.TSID;
    QVS_TDATE d{};
    int type = ConvertTT2TDateType(order.TT);
    if (!id.IsEmpty() && QVSGetTDate(id, type, &d) && d.Value > 0)
        order.TDate = d.Value;
    else
        order.TDate = Today();
}

bool CDealMgr::Impl::BuildRows(const COrder& o, int option, int* type, int* sub, VTPRows* rows,
                               CString* refusal) const {
    const bool fut = IsFutOpt(o.DealType);
    auto lots = [&](std::int64_t v) { return Num(v / o.GetVolUnit()); };
    VTPriceRule rule = CTradeUtility::GetPriceRule(o);
    auto priceText = [&](VTPrice p) { return CString(p.Text(rule.decimals).c_str()); };
    CString tdate = Num(o.TDate);
    auto refuse = [&](int code) {
        *refusal = COrderUtil::OrderCheckErrorString(code);
        return false;
    };
    if (option != AUTH_NEW) {
        if (o.OrderNo.IsEmpty() || o.OID.IsEmpty())
            return refuse(VT_CHECK_NO_ORDER_NO);
        if (o.DealType < 0 || o.DealType > VT_DEAL_FUTURE_COMBO)
            return refuse(VT_CHECK_BAD_MARKET);
    }
    if (o.DealType == VT_DEAL_OVERSEAS)
        return BuildOverseasRows(o, option, rule, type, sub, rows, refusal);
    switch (option) {
    case AUTH_NEW: {
        // Emerging-market shares go in whole thousands or below a thousand:
        // a smaller order is checked in single shares.
        COrder checked = o;
        if (o.DealType == VT_DEAL_EMERGING && o.Vol > 0 && o.Vol < 1000)
            checked.TT = VT_TT_EMERGING;
        int check = CTradeUtility::CheckOrder(checked, rule);
        if (check != VT_CHECK_OK)
            return refuse(check);
        CString pt = o.PT == VT_PT_MARKET ? "M" : "L";
        CString price = o.PT == VT_PT_MARKET ? CString() : priceText(o.Price);
        if (o.DealType == VT_DEAL_EMERGING) {
            // An emerging-market order goes in shares under the broker's
            // emerging trade type, naming its counterparty dealer (the pay
            // type after it stays the broker's default).
            *type = 2;
            *sub = 1;
            rows->push_back({o.Account.str(), kWireEmergingTT, Num(o.OT < 0 ? 0 : o.OT).str(), SideCode(o.BS).str(),
                             o.ID.str(), Num(o.Vol).str(), pt.str(), price.str(), "", o.CID.str(),
                             o.DealerCode.str(), ""});
        } else if (!fut) {
            *type = 2;
            *sub = 1;
            rows->push_back({o.Account.str(), Num(o.TT).str(), Num(o.OT < 0 ? 0 : o.OT).str(), SideCode(o.BS).str(),
                             o.ID.str(), lots(o.Vol).str(), pt.str(), price.str(), "", o.CID.str()});
        } else if (o.DealType == VT_DEAL_FUTURE_COMBO) {
            // A calendar spread is one contract of its own ("TXFK6/L6"):
            // one order at the spread's price, bought or sold as its side.
            CString spread;
            if (!COrderUtil::MakeFutureMProdID(o.ID, o.Leg2ID, spread))
                return refuse(VT_CHECK_NO_SECOND_LEG);
            *type = 4;
            *sub = 1;
            rows->push_back({o.Account.str(), "3", spread.str(), SideCode(o.BS).str(), pt.str(), price.str(),
                             Num(o.Vol).str(), OffsetCode(o.Offset).str(), TifCode(o.Cond).str(), "", "",
                             Num(o.OT < 0 ? 0 : o.OT).str(), o.CID.str()});
        } else {
            *type = 4;
            *sub = 1;
            bool option2 = o.DealType == VT_DEAL_OPTION || o.DealType == VT_DEAL_OPTION_COMBO;
            rows->push_back({o.Account.str(), option2 ? "1" : "0", o.ID.str(), SideCode(o.BS).str(), pt.str(),
                             price.str(), Num(o.Vol).str(), OffsetCode(o.Offset).str(), TifCode(o.Cond).str(),
                             o.IsTwoLeg() ? o.Leg2ID.str() : "", o.IsTwoLeg() ? SideCode(o.Leg2BS).str() : "",
                             Num(o.OT < 0 ? 0 : o.OT).str(), o.CID.str()});
        }
        return true;
    }
    case AUTH_CANCEL:
    case AUTH_CANCEL_ONE:
        if (!fut) {
            *type = 2;
            *sub = 12;
            rows->push_back({o.Account.str(), tdate.str(), Num(o.TT).str(), Num(o.OT < 0 ? 0 : o.OT).str(),
                             o.OID.str(), o.OrderNo.str(), o.ID.str(), SideCode(o.BS).str(), "0"});
        } else {
            *type = 4;
            *sub = 2;
            rows->push_back({"0", tdate.str(), o.OID.str(), o.OrderNo.str()});
        }
        return true;
    case AUTH_CHANGE_VOL: {
        // NewVol is the quantity the order keeps.
        if (o.NewVol <= 0 || o.NewVol % o.GetVolUnit() != 0)
            return refuse(o.NewVol <= 0 ? VT_CHECK_NO_QUANTITY : VT_CHECK_BAD_LOT);
        std::int64_t current = o.Vol - o.MatchVol - o.CancelVol;
        if (o.NewVol >= current)
            return refuse(VT_CHECK_NOT_LESS);
        if (!fut) {
            *type = 2;
            *sub = 2;
            rows->push_back({o.Account.str(), tdate.str(), Num(o.TT).str(), Num(o.OT < 0 ? 0 : o.OT).str(),
                             o.OID.str(), o.OrderNo.str(), o.ID.str(), SideCode(o.BS).str(), lots(o.Vol).str(),
                             lots(o.NewVol + o.MatchVol).str(), lots(o.MatchVol).str(), "0"});
        } else {
            *type = 4;
            *sub = 48;
            rows->push_back({"1", tdate.str(), o.OID.str(), o.OrderNo.str(), Num(o.Vol).str(),
                             o.DealType == VT_DEAL_OPTION ? "1" : "0", Num(current).str(), Num(o.MatchVol).str(),
                             "0", Num(current - o.NewVol).str()});
        }
        return true;
    }
    case AUTH_CHANGE_PRICE: {
        if (o.PT != VT_PT_LIMIT)
            return refuse(VT_CHECK_BAD_PRICE_TYPE);
        int check = CTradeUtility::CheckPrice(o.Price, rule);
        if (check != VT_CHECK_OK)
            return refuse(check);
        if (!fut) {
            *type = 2;
            *sub = 2;
            rows->push_back({o.Account.str(), tdate.str(), Num(o.TT).str(), Num(o.OT < 0 ? 0 : o.OT).str(),
                             o.OID.str(), o.OrderNo.str(), o.ID.str(), SideCode(o.BS).str(), lots(o.Vol).str(), "",
                             lots(o.MatchVol).str(), "0", priceText(o.Price).str()});
        } else {
            *type = 4;
            *sub = 2;
            rows->push_back({"2", tdate.str(), o.OID.str(), o.OrderNo.str(), Num(o.Vol).str(),
                             o.DealType == VT_DEAL_OPTION ? "1" : "0", "", Num(o.MatchVol).str(), "0", "", "",
                             "L", priceText(o.Price).str(), TifCode(o.Cond).str()});
        }
        return true;
    }
    default: *refusal = Load(57805); return false;
    }
}

// Overseas orders (the overseas service, type 5): quantities in shares, the
// market ("HK", "US") from the order's exchange, changes and cancels through
// the change page (the quantity taken off, or a new limit price).
bool CDealMgr::Impl::BuildOverseasRows(const COrder& o, int option, const VTPriceRule& rule, int* type, int* sub,
                                       VTPRows* rows, CString* refusal) const {
    auto refuse = [&](int code) {
        *refusal = COrderUtil::OrderCheckErrorString(code);
        return false;
    };
    const CString market = CTradeUtility::OverseasMarket(o);
    const std::int64_t current = o.Vol - o.MatchVol - o.CancelVol;
    *type = 5;
    switch (option) {
    case AUTH_NEW: {
        int check = CTradeUtility::CheckOrder(o, rule);
        if (check != VT_CHECK_OK)
            return refuse(check);
        if (o.OT != VT_OT_ORDINARY && o.OT != VT_OT_PREORDER && o.OT != -1)
            return refuse(VT_CHECK_BAD_PRICE_TYPE);
        // A good-till order names a real day from its trading date on.
        const long gtc = o.GoodTillDate();
        if (o.TT == VT_TT_GTC && (!IsCalendarDate(gtc) || gtc < o.TDate))
            return refuse(VT_CHECK_BAD_GTC_DATE);
        *sub = 1;
        rows->push_back({o.Account.str(), market.str(), o.ID.str(), SideCode(o.BS).str(),
                         o.PT == VT_PT_MARKET ? "M" : "L",
                         o.PT == VT_PT_MARKET ? std::string() : o.Price.Text(rule.decimals), Num(o.Vol).str(),
                         o.Currency.str(), o.OT == VT_OT_PREORDER ? "1" : "0", gtc ? std::to_string(gtc) : "",
                         o.CID.str()});
        return true;
    }
    case AUTH_CANCEL:
    case AUTH_CANCEL_ONE:
        if (current <= 0)
            return refuse(VT_CHECK_NO_QUANTITY);
        if (o.OT == VT_OT_PREORDER) {
            // A pre-order waiting for the open is taken back whole through
            // the pre-order page.
            *sub = 23;
            rows->push_back({o.Account.str(), Num(o.TDate).str(), market.str(), o.OID.str(), o.OrderNo.str(),
                             o.ID.str(), SideCode(o.BS).str()});
            return true;
        }
        *sub = 2;
        rows->push_back({o.Account.str(), Num(o.TDate).str(), market.str(), o.OID.str(), o.OrderNo.str(), o.ID.str(),
                         Num(current).str(), SideCode(o.BS).str(), ""});
        return true;
    case AUTH_CANCEL_PREORDER:
        // Taken back whole through the pre-order page; the broker refuses an
        // order that no longer waits for the open.
        if (current <= 0)
            return refuse(VT_CHECK_NO_QUANTITY);
        *sub = 23;
        rows->push_back({o.Account.str(), Num(o.TDate).str(), market.str(), o.OID.str(), o.OrderNo.str(), o.ID.str(),
                         SideCode(o.BS).str()});
        return true;
    case AUTH_CHANGE_VOL:
        if (o.NewVol <= 0)
            return refuse(VT_CHECK_NO_QUANTITY);
        if (o.NewVol >= current)
            return refuse(VT_CHECK_NOT_LESS);
        *sub = 2;
        rows->push_back({o.Account.str(), Num(o.TDate).str(), market.str(), o.OID.str(), o.OrderNo.str(), o.ID.str(),
                         Num(current - o.NewVol).str(), SideCode(o.BS).str(), ""});
        return true;
    case AUTH_CHANGE_PRICE: {
        if (o.PT != VT_PT_LIMIT)
            return refuse(VT_CHECK_BAD_PRICE_TYPE);
        int check = CTradeUtility::CheckPrice(o.Price, rule);
        if (check != VT_CHECK_OK)
            return refuse(check);
        *sub = 2;
        rows->push_back({o.Account.str(), Num(o.TDate).str(), market.str(), o.OID.str(), o.OrderNo.str(), o.ID.str(),
                         "", SideCode(o.BS).str(), o.Price.Text(rule.decimals)});
        return true;
    }
    default: *refusal = Load(57805); return false;
    }
}

int CDealMgr::FindPending(const COrder& order) const {
    for (const auto& [id, p] : impl_->pending) {
        if (p.login || p.tsid.CompareNoCase(order.TSID) != 0)
            continue;
        for (size_t i = 0; i <= p.more.size(); ++i) {
            const COrder& o = i == 0 ? p.order : p.more[i - 1];
            if (!order.OrderNo.IsEmpty() && o.OrderNo == order.OrderNo && o.Account == order.Account)
                return id + static_cast<int>(i);
            if (!order.CID.IsEmpty() && o.CID == order.CID)
                return id + static_cast<int>(i);
        }
    }
    return 0;
}

int CDealMgr::SendOrder(COrderArray& orders, int option, int* sent, HWND owner, HWND frame, BOOL confirm) {
    (void)frame;
    if (sent)
        *sent = 0;
    if (orders.GetSize() == 0)
        return 0;
    auto refuse = [&](const CString& text) {
        MessageBox(owner, text, Load(57804), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    };

    struct Prepared {
        COrder* order;
        Impl::Service* service;
        int type = 0, sub = 0;
        VTPRows rows;
        VTP_ACCOUNT_INFO account{};
    };
    std::vector<Prepared> work;
    // Every order is checked before any leaves.
    for (INT_PTR i = 0; i < orders.GetSize(); ++i) {
        COrder* o = orders.GetAt(i);
        if (!o)
            return 0;
        if (o->TSID.IsEmpty())
            o->TSID = GetActServiceTSID();
        Impl::Service* s = impl_->Find(o->TSID);
        if (!s || s->state != VT_CONN_READY || !impl_->Object(s))
            return refuse(Load(57801));
        if (o->OrderFlags & VT_FLAG_NO_SEND)
            return refuse(Load(57808));
        if (FindPending(*o))
            return refuse(Load(57802));
        // A new order leaves once: the same record again (after a lost
        // answer, say) would be a second order at the broker.
        if (option == AUTH_NEW && !o->CID.IsEmpty() && impl_->sentCids.count(o->CID.str()))
            return refuse(Load(57809));
        if (option == AUTH_NEW && o->CID.IsEmpty()) {
            // The client's reference: unique within this process and day.
            CString cid;
            cid.Format("Q%05u%06lu", ++impl_->cidCounter % 100000u,
                       static_cast<unsigned long>(GetTickCount() % 1000000ul));
            o->CID = cid;
        }
        if (o->TDate == 0)
            GetOrderTDate(*o);
        // The customer's trade-safety settings hold new orders.
        if (option == AUTH_NEW) {
            CString why;
            if (setting_.safe.Check(*o, &why))
                return refuse(why);
        }
        Prepared p;
        p.order = o;
        p.service = s;
        CString why;
        if (!impl_->BuildRows(*o, option, &p.type, &p.sub, &p.rows, &why))
            return refuse(why);
        if (!BuildRequestAccInfo(s->object, &p.account, o->Account, nullptr, 0, AccountKindOfDeal(o->DealType)))
            return refuse(COrderUtil::OrderCheckErrorString(VT_CHECK_NO_ACCOUNT));
        work.push_back(std::move(p));
    }
    // Two orders of one list acting on the same broker order go as one.
    for (size_t i = 0; i < work.size(); ++i)
        for (size_t j = i + 1; j < work.size(); ++j)
            if (option != AUTH_NEW && work[i].order->OrderNo == work[j].order->OrderNo &&
                work[i].order->Account == work[j].order->Account)
                return refuse(Load(57802));

    if (confirm) {
        // What the customer checks before anything leaves: the account each
        // order goes from (named once for orders of one account), then the
        // action, side, symbol, price, quantity with its unit, price type and
        // condition, and the symbol's name and trade kind.
        CString text = Load(57803);
        CString lastAccount;
        for (const Prepared& p : work) {
            const COrder& o = *p.order;
            // An emerging-market order is counted in shares, as it leaves.
            COrder counted = o;
            if (o.DealType == VT_DEAL_EMERGING)
                counted.TT = VT_TT_EMERGING;
            VTPriceRule rule = CTradeUtility::GetPriceRule(o);
            CString account = o.Account;
            CString holder = !o.AccountText2.IsEmpty() ? o.AccountText2
                                                       : CString(p.account.message, static_cast<int>(strnlen(
                                                                     p.account.message, sizeof p.account.message)));
            if (!holder.IsEmpty())
                account += " " + holder;
            CString line, kind;
            if (account != lastAccount) {
                line.Format("\n%s%s", Load(57816).GetString(), account.GetString());
                text += line;
                lastAccount = account;
            }
            CTradeFormatUtil::FormatGTCType(o.PT, o.Cond, kind);
            CString price = o.PT == VT_PT_MARKET ? CString() : CString(o.Price.Text(rule.decimals).c_str()) + " ";
            line.Format("\n%s %s %s %s%lld%s %s", CTradeFormatUtil::GetProcessString(option == AUTH_NEW ? 6904
                                                 : option == AUTH_CHANGE_VOL ? 6902
                                                 : option == AUTH_CHANGE_PRICE ? 6903 : 6901).GetString(),
                        CTradeFormatUtil::FormatSideString(o.BS).GetString(), o.FormatSymbolString(1).GetString(),
                        price.GetString(),
                        static_cast<long long>((option == AUTH_CHANGE_VOL ? o.NewVol : o.Vol) / counted.GetVolUnit()),
                        CTradeUtility::VolumeUnitText(counted).GetString(), kind.GetString());
            text += line;
            const bool fut = IsFutOpt(o.DealType);
            CString name = CTradeUtility::SymbolName(o.StockID);
            CString tradeKind = o.DealType == VT_DEAL_OVERSEAS ? CTradeUtility::OverseasMarket(o)
                                : fut ? CTradeFormatUtil::FormatFutOptTypeString(o.Offset)
                                      : CTradeFormatUtil::FormatStockTypeString(o.TT);
            CString about = name;
            if (!tradeKind.IsEmpty())
                about += (about.IsEmpty() ? "" : "，") + tradeKind;
            if (!about.IsEmpty()) {
                line.Format(Load(57817), about.GetString());
                text += line;
            }
        }
        if (MessageBox(owner, text, Load(57804), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return 0;
    }

    // Several new orders or cancels of one account and market go as one
    // multi-item request; each item keeps its own answer.
    std::vector<std::vector<COrder*>> batchOrders;
    {
        std::vector<Prepared> batches;
        std::vector<bool> used(work.size(), false);
        for (size_t i = 0; i < work.size(); ++i) {
            if (used[i])
                continue;
            used[i] = true;
            std::vector<size_t> members{i};
            int multiSub = 0;
            if (MultiItemForm(work[i].type, work[i].sub, option, &multiSub))
                for (size_t j = i + 1; j < work.size(); ++j)
                    if (!used[j] && work[j].service == work[i].service && work[j].type == work[i].type &&
                        work[j].sub == work[i].sub && work[j].order->Account == work[i].order->Account) {
                        used[j] = true;
                        members.push_back(j);
                    }
            Prepared b = std::move(work[i]);
            std::vector<COrder*> orders{b.order};
            if (members.size() > 1) {
                VTPRows rows;
                for (size_t m : members) {
                    if (m != i)
                        orders.push_back(work[m].order);
                    VTPRows& one = m == i ? b.rows : work[m].rows;
                    rows.push_back(MultiItemRow(b.type, b.sub, one.front(), *(m == i ? b.order : work[m].order)));
                }
                b.sub = multiSub;
                b.rows = std::move(rows);
            }
            batches.push_back(std::move(b));
            batchOrders.push_back(std::move(orders));
        }
        work = std::move(batches);
    }

    // Orders the broker takes signed are signed before any leaves: each
    // signature asks for the certificate password; one that cannot be made
    // stops the list.
    std::vector<ITSRequest*> requests(work.size(), nullptr);
    auto dropRequests = [&requests] {
        for (ITSRequest*& r : requests)
            if (r) {
                r->Release();
                r = nullptr;
            }
    };
    for (size_t i = 0; i < work.size(); ++i) {
        Prepared& p = work[i];
        ITSRequest* req = nullptr;
        if (!VTPRequest_Service(p.service->object, &req, p.type, p.sub, p.rows))
            continue;
        req->SetAccountInfo(&p.account);
        requests[i] = req;
        Impl::Service* s = p.service;
        if (!s->signer || !(s->signKinds & (1 << AccountKindOfDeal(p.order->DealType))))
            continue;
        CString why;
        if (req->SetSignText(OrderSignText(p.rows).GetString()) != 0 ||
            req->Sign(s->signer.get(), s->signerName.c_str(), "", kCGCAPIClassId, "") != 0) {
            why = req->GetErrorText();
            if (why.IsEmpty())
                why = qvcert::CertErrorText(qvcert::CERT_SIGN_FAILED).c_str();
            dropRequests();
            return refuse(why);
        }
    }

    int started = 0;
    // The call's answers, once all are known, go to the owner together.
    const int batchId = impl_->nextBatch++;
    {
        Impl::Batch& b = impl_->batches[batchId];
        b.owner = owner;
        b.option = option;
    }
    for (size_t i = 0; i < work.size(); ++i) {
        Prepared& p = work[i];
        ITSRequest* req = requests[i];
        requests[i] = nullptr;
        if (!req)
            continue;
        const std::vector<COrder*>& items = batchOrders[i];
        int id = impl_->nextId;
        impl_->nextId += static_cast<int>(items.size());
        Impl::Pending pend;
        pend.request = req;
        pend.owner = owner;
        pend.option = option;
        pend.tsid = p.service->id;
        pend.order = *p.order;
        for (size_t k = 1; k < items.size(); ++k)
            pend.more.push_back(*items[k]);
        pend.batch = batchId;
        impl_->pending.emplace(id, std::move(pend));
        ++impl_->batches[batchId].open;
        VTP_NOTIFYPARAM np{impl_->wnd, kAnswerMsg, static_cast<LPARAM>(id)};
        if (req->Call(&np) != 0) {
            impl_->pending.erase(id);
            --impl_->batches[batchId].open;
            req->Release();
            continue;
        }
        for (COrder* o : items) {
            if (option == AUTH_NEW)
                impl_->sentCids.insert(o->CID.str());
            ++started;
        }
    }
    // Answers that came during the calls above may have ended it already.
    if (auto b = impl_->batches.find(batchId); b != impl_->batches.end()) {
        b->second.sealed = true;
        if (b->second.open == 0)
            impl_->FinishBatch(batchId);
    }
    if (sent)
        *sent = started;
    return started > 0 ? 1 : 0;
}

void CDealMgr::Impl::OnAnswer(int id) {
    auto it = pending.find(id);
    if (it == pending.end())
        return;
    Pending p = std::move(it->second);
    pending.erase(it);
    ITSResult* result = nullptr;
    if (!p.request->GetResult(&result))
        result = nullptr;
    if (p.login)
        OnLoginAnswer(p, result);
    else
        OnOrderAnswer(id, p, result);
    if (result)
        result->Release();
    p.request->Release();
}

void CDealMgr::Impl::OnOrderAnswer(int id, Pending& p, ITSResult* result) {
    for (size_t i = 0; i <= p.more.size(); ++i)
        OnItemAnswer(id + static_cast<int>(i), static_cast<int>(i), i == 0 ? p.order : p.more[i - 1], p, result);
    CloseBatchRequest(p.batch);
}

void CDealMgr::Impl::CloseBatchRequest(int batch) {
    auto it = batch ? batches.find(batch) : batches.end();
    if (it == batches.end())
        return;
    if (it->second.open > 0)
        --it->second.open;
    if (it->second.sealed && it->second.open == 0)
        FinishBatch(batch);
}

void CDealMgr::Impl::FinishBatch(int batch) {
    auto it = batches.find(batch);
    if (it == batches.end())
        return;
    Batch b = std::move(it->second);
    batches.erase(it);
    if (b.orders.empty() || !b.owner || !IsWindow(b.owner))
        return;
    COrderArray list;
    for (COrder& o : b.orders)
        list.Add(&o);
    SendMessage(b.owner, WM_VT_SENT_ORDERS, b.option == AUTH_NEW ? VT_SENT_NEW : VT_SENT_CHANGE,
                reinterpret_cast<LPARAM>(&list));
}

void CDealMgr::Impl::OnItemAnswer(int id, int item, const COrder& order, Pending& p, ITSResult* result) {
    const bool multi = !p.more.empty();
    VTOrderResult r;
    r.sendId = id;
    r.option = p.option;
    r.order = order;
    if (!result) {
        r.code = VT_RESULT_NO_ANSWER;
    } else {
        r.code = result->GetResultCode();
        r.errorCode = result->GetErrorCode();
        r.message = result->GetDescription();
        const RAZRecord* rec =
            result->GetRecordCount() > item ? static_cast<const RAZRecord*>(result->GetRecord(item)) : nullptr;
        if (rec) {
            const bool fut = IsFutOpt(order.DealType);
            int noField = fut ? int{TSFutOrderRecord::OrderNo} : int{TSOrderRecord::OrderNo};
            int oidField = fut ? int{TSFutOrderRecord::OID} : int{TSOrderRecord::OID};
            int dateField = fut ? int{TSFutOrderRecord::TDate} : int{TSOrderRecord::TDate};
            auto member = [&](int n) { return n <= rec->MemberCount() ? rec->Member(n) : CString(); };
            // An item refused inside a successful call carries its own error.
            CString itemCode = member(TSOrderRecord::ErrCode), itemText = member(TSOrderRecord::ErrMsg);
            if (r.code == 0 && !itemCode.IsEmpty() && itemCode != "0" && !itemText.IsEmpty()) {
                r.code = 8300;
                r.errorCode = itemCode;
                r.message = itemText;
            }
            if (r.code == 0) {
                if (!member(noField).IsEmpty())
                    r.order.OrderNo = member(noField);
                if (!member(oidField).IsEmpty())
                    r.order.OID = member(oidField);
                long d = std::strtol(member(dateField).GetString(), nullptr, 10);
                if (d > 19000101)
                    r.order.TDate = d;
            }
        }
    }
    if (result && r.code == 0 && order.DealType == VT_DEAL_OVERSEAS) {
        if (multi)
            ReadOverseasItemAnswer(result->GetResultXml(), item, p.option == AUTH_NEW, &r);
        else if (p.option == AUTH_NEW)
            ReadOverseasOrderAnswer(result->GetResultXml(), &r.order);
    }
    r.answerLost = r.code != 0 && AnswerLost(r.code, r.errorCode, r.message);
    if (r.message.IsEmpty() && r.code != 0)
        CDealMgr::XferErrorCode(r.code, r.message);
    if (p.owner && IsWindow(p.owner))
        SendMessage(p.owner, WM_VT_ORDER_RESULT, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&r));
    if (auto b = batches.find(p.batch); b != batches.end()) {
        COrder done = r.order;
        done.Row = nullptr;
        if (r.code != VT_RESULT_OK) {
            // Refused, or its fate unknown: the notice names it as not sent.
            done.OrderFlags |= VT_FLAG_SEND_FAILED;
            if (done.ReportCode >= 0)
                done.ReportCode = -1;
        }
        b->second.orders.push_back(std::move(done));
    }
}

void CDealMgr::CancelRequest() {
    // Nobody wants the answers any more; the requests stay known until they
    // end, so that an order still on its way cannot be acted on meanwhile.
    for (auto& [id, p] : impl_->pending)
        p.owner = nullptr;
    for (auto& [id, b] : impl_->batches)
        b.owner = nullptr;
}

int CDealMgr::CheckGTCRule(const CheckGTCData& d, HWND owner) {
    auto check = [&]() -> int {
        if (d.BS != VT_BS_BUY && d.BS != VT_BS_SELL)
            return VT_CHECK_BAD_SIDE;
        if (d.GTCRule != VT_GTC_RULE_DATE)
            return VT_CHECK_BAD_GTC_DATE;
        const long first = d.TDate > 0 ? d.TDate : VTToday();
        if (!IsCalendarDate(d.GTCParam2) || d.GTCParam2 < first)
            return VT_CHECK_BAD_GTC_DATE;
        if (d.GTCParam1 != VT_GTC_NO_TIME &&
            (d.GTCParam1 < 0 || d.GTCParam1 / 10000 > 23 || d.GTCParam1 / 100 % 100 > 59 || d.GTCParam1 % 100 > 59))
            return VT_CHECK_BAD_GTC_DATE;
        if (d.bType10 || (d.PT != VT_PT_LIMIT && d.PT != VT_PT_MARKET))
            return VT_CHECK_BAD_PRICE_TYPE;
        if (d.PT == VT_PT_LIMIT && !(d.Price.ToDouble() > 0))
            return VT_CHECK_NO_PRICE;
        if (!d.GTCPrice.IsZero())
            return VT_CHECK_BAD_PRICE_TYPE;
        if (d.Volume <= 0)
            return VT_CHECK_NO_QUANTITY;
        if (d.Volume >= 1000000)
            return VT_CHECK_TOO_MANY;
        return VT_CHECK_OK;
    };
    const int code = check();
    if (code != VT_CHECK_OK && owner)
        MessageBox(owner, COrderUtil::OrderCheckErrorString(code), Load(57804), MB_OK | MB_ICONEXCLAMATION);
    return code;
}

int CDealMgr::GetPendingCount() const { return static_cast<int>(impl_->pending.size()); }

CTradeCenter* CDealMgr::GetTradeCenter() const { return TradeCenter(); }
