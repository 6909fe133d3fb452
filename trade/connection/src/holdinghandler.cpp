// The holdings handlers of a trading service's worker.
#include "trade/connection/holdinghandler.h"

#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "trade/connection/tradedates.h"
#include "win32/sync.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

namespace {
CQVLog g_log("CTradeSvcQvc2");
constexpr int kLogError = 8;

int Today() {
    const std::time_t t = std::time(nullptr);
    struct tm lt {};
    localtime_r(&t, &lt);
    return (lt.tm_year + 1900) * 10000 + (lt.tm_mon + 1) * 100 + lt.tm_mday;
}

template <class T>
struct Held {
    T* p = nullptr;
    ~Held() {
        if (p)
            p->Release();
    }
};
} // namespace

CHoldingHanlder::CHoldingHanlder(CTradeSvcQvc2::Worker* owner, const VTP_ACCOUNT_INFO& account)
    : m_pOwner(owner), m_account(account) {}

CHoldingHanlder::~CHoldingHanlder() { std::memset(&m_account, 0, sizeof m_account); }

std::unique_ptr<CHoldingHanlder> CHoldingHanlder::Create(CTradeSvcQvc2::Worker* owner, const VTP_ACCOUNT_INFO& account) {
    switch (account.type) {
    case 1: return std::make_unique<CHoldingHanlderStock>(owner, account);
    case 2: return std::make_unique<CHoldingHanlderTFX>(owner, account);
    case 3: return std::make_unique<CHoldingHanlderHK>(owner, account);
    default: return nullptr;
    }
}

CString CHoldingHanlder::JoinSymbols(ITSResultHolding* holding, int legs) {
    std::vector<CString> taken;
    CString text;
    for (int i = 0; holding && i < holding->GetCount(); ++i) {
        for (int leg = 0; leg < legs; ++leg) {
            CString symbol(holding->GetSymbol(i, leg));
            symbol.TrimRight();
            if (symbol.IsEmpty() || std::find(taken.begin(), taken.end(), symbol) != taken.end())
                continue;
            taken.push_back(symbol);
            if (!text.IsEmpty())
                text += ",";
            text += symbol;
        }
    }
    return text;
}

int CHoldingHanlder::Run(int dateType, int legs, const char* prefix) {
    CTradeSvcQvc2::Worker* w = m_pOwner;
    if (!w || !w->object)
        return 0;
    // The previous trade date of the kind's trade-date type when one is
    // known, else today.
    int date = Today();
    CTradeDateRecord known;
    if (w->dates && w->dates->GetTDate(dateType, &known) && known.tdate.dateLast != 0)
        date = known.tdate.dateLast;
    Held<ITSRequest> request;
    if (!MakeRequest(w->object, date, &request.p) || !request.p)
        return 0;
    if (request.p->SetAccountInfo(&m_account) < 0) {
        OnSetAccountFailed(prefix);
        return 0;
    }
    HANDLE done = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    if (!done)
        return 0;
    VTP_NOTIFYPARAM notify{nullptr, 0, reinterpret_cast<LPARAM>(done)};
    w->SetRequest(request.p);
    if (request.p->Call(&notify) < 0) {
        w->SetRequest(nullptr);
        CloseHandle(done);
        g_log.Write(kLogError, "%s Call fail.", prefix);
        return 0;
    }
    const DWORD got = CTradeSvcQvc2::WaitForAnswer(*w, done, w->holdingWaitMs);
    CloseHandle(done);
    if (got != WAIT_OBJECT_0) {
        if (ITSRequest* r = w->TakeRequest()) {
            r->Cancel();
            r->Release();
        }
        if (!w->stop.load())
            g_log.Write(kLogError, "%s no answer in %d ms.", prefix, w->holdingWaitMs);
        return w->stop.load() ? -1 : 0;
    }
    w->SetRequest(nullptr);
    Held<ITSResult> result;
    if (!request.p->GetResult(&result.p) || !result.p) {
        g_log.Write(kLogError, "%s GetResult fail.", prefix);
        return 0;
    }
    if (const int code = result.p->GetResultCode(); code != 0) {
        g_log.Write(kLogError, "%s GetResultCode() is %d", prefix, code);
        return 0;
    }
    Held<ITSResultHolding> holding;
    if (!ReadResult(result.p, &holding.p) || !holding.p) {
        g_log.Write(kLogError, ResultFailText(), prefix);
        return 0;
    }
    const CString text = JoinSymbols(holding.p, legs);
    if (!QVSSetAccountHolding(w->serviceId.GetString(), m_account.tradeId, m_account.type, text.GetString())) {
        g_log.Write(kLogError, "%s QVSSetAccountHolding fail.", prefix);
        return 0;
    }
    return 1;
}

// ---- the three kinds

int CHoldingHanlderStock::Update() { return Run(0, 1, "CTradeSvcQvc2::UpdateHolding()"); }

BOOL CHoldingHanlderStock::MakeRequest(ITSObject* object, int date, ITSRequest** request) {
    VTP_QUERY_INFO2 info{date, 1};
    return VTPRequest_QueryMyHolding(object, request, &info);
}

BOOL CHoldingHanlderStock::ReadResult(ITSResult* result, ITSResultHolding** holding) {
    return VTPResult_QueryMyHolding(result, holding);
}

int CHoldingHanlderHK::Update() { return Run(100, 1, "CTradeSvcQvc2::UpdateHoldingHK()"); }

BOOL CHoldingHanlderHK::MakeRequest(ITSObject* object, int date, ITSRequest** request) {
    VTP_QUERY_INFO2 info{date, 1};
    return VTPRequest_QueryHKMyHolding(object, request, &info);
}

BOOL CHoldingHanlderHK::ReadResult(ITSResult* result, ITSResultHolding** holding) {
    return VTPResult_QueryHKMyHolding(result, holding);
}

void CHoldingHanlderHK::OnSetAccountFailed(const char* prefix) {
    g_log.Write(kLogError, "%s SetAccountInfo fail.", prefix);
}

int CHoldingHanlderTFX::Update() { return Run(3, 2, "CHoldingHanlderTFX::Update()"); }

BOOL CHoldingHanlderTFX::MakeRequest(ITSObject* object, int date, ITSRequest** request) {
    VTP_TFX_QUERYOI_INFO info{date, 8, 1, 0};
    return VTPRequest_TFXQueryMyOI(object, request, &info);
}

BOOL CHoldingHanlderTFX::ReadResult(ITSResult* result, ITSResultHolding** holding) {
    return VTPResult_TFXQueryMyOI(result, holding);
}
