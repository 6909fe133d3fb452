// The stock manager: the trade library's quote pool and the relay of quote,
// trade and re-query notifications to the windows registered with it.
#include "qvtrade/stockmgr.h"

#include "quote/vdapi.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "win32/winuser.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char* kWndClass = "VTStockMgrWnd";
// Set by Create once the window exists and cleared by Destroy before teardown begins, so the
// window procedure has to test it on each message.
CStockMgr2* g_stock = nullptr;

std::string Upper(const char* id) {
    std::string s(id ? id : "");
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

} // namespace

// The registered windows and the pool bookkeeping behind the manager. The holder counts sit on top
// of the pool: it is asked to add a symbol on the first add and to delete it when the count
// returns to zero.
struct CStockMgr2::Impl {
    HWND wnd = nullptr;
    HWND owner = nullptr;
    std::vector<HWND> notify;
    CStockkeyPoolMgr pool;
    bool poolUp = false;
    std::map<std::string, int> holders;   // pooled id (upper case) -> adds not yet deleted
    // Further names of a pooled symbol (upper case) -> the id the pool keeps
    // it under ("TXO00.TF" -> "TXO"), so that a symbol added by such a name
    // is found, counted and released by it too.
    std::map<std::string, std::string> aliases;

    // Maps a caller's name to the key used for counting. A name without an alias comes back
    // unchanged, in its own case, so callers put the result through Upper before they look in
    // holders.
    std::string PoolIdOf(const char* id) const {
        auto a = aliases.find(Upper(id));
        return a == aliases.end() ? std::string(id ? id : "") : a->second;
    }

    void Relay(UINT msg, WPARAM wp, LPARAM lp) {
        // A receiver may register or unregister while it is told: walk a copy.
        std::vector<HWND> targets = notify;
        // The second look at the live list skips a window that an earlier receiver unregistered
        // during this same round. IsWindow skips those already destroyed.
        for (HWND h : targets)
            if (IsWindow(h) && std::find(notify.begin(), notify.end(), h) != notify.end())
                SendMessage(h, msg, wp, lp);
    }
};

CStockMgr2* StockMgr() { return g_stock; }

CFutOptSymbolArray CStockMgr2::arrOption;
CFutOptSymbolArray CStockMgr2::arrFutures;

CStockMgr2::CStockMgr2() : impl_(std::make_unique<Impl>()) {}

// The window may already be gone, hence the IsWindow test. This body runs before impl_ is
// released, so the handle is still readable here.
CStockMgr2::~CStockMgr2() {
    if (impl_->wnd && IsWindow(impl_->wnd))
        DestroyWindow(impl_->wnd);
}

LRESULT CALLBACK CStockMgr2::WndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_VT_QUOTE_NOTIFY:
        // The pool takes in the notification before it is relayed, so that a receiver which reads
        // the symbol in its handler finds the pool already updated.
        if (g_stock) {
            g_stock->impl_->pool.DoVDSDataNotify(wp, lp);
            g_stock->impl_->Relay(msg, wp, lp);
        }
        return 0;
    case WM_VT_QUOTE_NOTIFY2:
    case WM_VT_TRADE_NOTIFY:
    case WM_VT_REQUERY:
        if (g_stock)
            g_stock->impl_->Relay(msg, wp, lp);
        return 0;
    default: return DefWindowProc(h, msg, wp, lp);
    }
}

// Returns the existing manager if there is one; the owner passed on such a later call is ignored.
// The window is message-only: it is never shown and gets no broadcasts, only messages sent or
// posted to its handle.
CStockMgr2* CStockMgr2::Create(HWND owner, int flag) {
    (void)flag;
    if (g_stock)
        return g_stock;
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = CStockMgr2::WndProc;
        wc.lpszClassName = kWndClass;
        RegisterClass(&wc);
        registered = true;
    }
    auto* m = new CStockMgr2;
    m->impl_->owner = owner;
    m->impl_->wnd = CreateWindowEx(0, kWndClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!m->impl_->wnd) {
        delete m;
        return nullptr;
    }
    // Published only after the window exists, so a failed creation leaves StockMgr() returning
    // null and a later call can try again.
    g_stock = m;
    return m;
}

// The chain arrays are static and are emptied even when no manager exists. The global pointer is
// cleared first, so notifications that arrive during the teardown are swallowed by WndProc instead
// of reaching a half-closed pool.
void CStockMgr2::Destroy() {
    arrOption.RemoveAll();
    arrFutures.RemoveAll();
    CStockMgr2* m = g_stock;
    g_stock = nullptr;
    if (m)
        m->Fini();
    delete m;
}

// A repeated call succeeds without touching the pool. After Fini the flag is down again, so Init
// can bring the pool up once more.
BOOL CStockMgr2::Init(LPCSTR appId, LPCSTR, LPCSTR, int, void*) {
    (void)appId;
    if (impl_->poolUp)
        return TRUE;
    if (!impl_->wnd || !impl_->pool.Init("trade"))
        return FALSE;
    impl_->poolUp = true;
    return TRUE;
}

BOOL CStockMgr2::IsInitialized() const { return impl_->poolUp; }

// Drops every holder count at once, however many adds are still open. The window and the list of
// registered windows stay as they are.
void CStockMgr2::Fini() {
    if (!impl_->poolUp)
        return;
    impl_->pool.ClearPoolStockKey();
    impl_->holders.clear();
    impl_->aliases.clear();
    impl_->poolUp = false;
}

HWND CStockMgr2::GetSafeHwnd() const { return impl_->wnd; }

// Registering a window twice succeeds but keeps one entry, so it is told once per message and one
// RemoveNotifyWnd is enough.
BOOL CStockMgr2::AddNotifyWnd(HWND wnd) {
    if (!wnd || !IsWindow(wnd))
        return FALSE;
    if (std::find(impl_->notify.begin(), impl_->notify.end(), wnd) == impl_->notify.end())
        impl_->notify.push_back(wnd);
    return TRUE;
}

BOOL CStockMgr2::RemoveNotifyWnd(HWND wnd) {
    auto it = std::find(impl_->notify.begin(), impl_->notify.end(), wnd);
    if (it == impl_->notify.end())
        return FALSE;
    impl_->notify.erase(it);
    return TRUE;
}

int CStockMgr2::GetNotifyWndCount() const {
    // Windows destroyed without unregistering are forgotten here.
    auto& n = impl_->notify;
    // Possible in a const method because constness stops at the impl_ pointer and does not reach
    // what it points to.
    n.erase(std::remove_if(n.begin(), n.end(), [](HWND h) { return !IsWindow(h); }), n.end());
    return static_cast<int>(n.size());
}

// Each successful add must be matched by one DelPoolStockKey. If "TXO" is held once and "TXO00.TF"
// is already its alias, adding "TXO00.TF" finds the holder "TXO" and only raises the count to 2.
BOOL CStockMgr2::AddPoolStockKey(const char* id, int flag) {
    (void)flag;
    if (!id || !*id || !impl_->poolUp)
        return FALSE;
    std::string poolId = impl_->PoolIdOf(id);
    auto it = impl_->holders.find(Upper(poolId.c_str()));
    if (it != impl_->holders.end()) {
        ++it->second;
        return TRUE;
    }
    if (!impl_->pool.AddPoolStockKey(id))
        return FALSE;
    if (!impl_->pool.GetPoolStockKey(id)) {
        // The quote layer knows the symbol under another id.
        CStockKey probe;
        // The probe resolves the name to the quote layer's own id. The alias is recorded only when
        // the pool really holds that id; otherwise the symbol is counted under the name it was
        // given.
        if (probe.Setup(id) && impl_->pool.GetPoolStockKey(probe.GetID().str().c_str())) {
            poolId = probe.GetID().str();
            impl_->aliases[Upper(id)] = poolId;
            it = impl_->holders.find(Upper(poolId.c_str()));
            // The resolved id may already be held through another name. Its count has to go up
            // then, since falling through would reset it to 1 and lose the earlier adds.
            if (it != impl_->holders.end()) {
                ++it->second;
                return TRUE;
            }
        }
    }
    impl_->holders[Upper(poolId.c_str())] = 1;
    return TRUE;
}

// Asks the pool for the name as given, then for the id behind its alias. The comparison avoids
// repeating the same lookup when there is no alias.
CStockKey* CStockMgr2::GetPoolStockKey(const char* id) const {
    if (!id)
        return nullptr;
    if (CStockKey* key = impl_->pool.GetPoolStockKey(id))
        return key;
    const std::string poolId = impl_->PoolIdOf(id);
    return poolId != id ? impl_->pool.GetPoolStockKey(poolId.c_str()) : nullptr;
}

BOOL CStockMgr2::DelPoolStockKey(const char* id) {
    if (!id)
        return FALSE;
    const std::string poolId = impl_->PoolIdOf(id);
    auto it = impl_->holders.find(Upper(poolId.c_str()));
    if (it == impl_->holders.end())
        return FALSE;
    // With adds by "TXO00.TF" and by "TXO" the count is 2: the first delete, by either name,
    // leaves 1 and the pool keeps the symbol; the second releases it under the pool's id. The
    // alias itself stays until Fini.
    if (--it->second == 0) {
        impl_->pool.DelPoolStockKey(poolId.c_str());
        impl_->holders.erase(it);
    }
    return TRUE;
}

int CStockMgr2::GetStockKeyRefCount(const char* id) const {
    if (!id || !*id)
        return 0;
    const auto it = impl_->holders.find(Upper(impl_->PoolIdOf(id).c_str()));
    return it == impl_->holders.end() ? 0 : it->second;
}

// Falls back from the last price to the reference price when the first is missing or not positive.
// Only symbols already in the pool are answered. Both outputs are optional and stay untouched on
// FALSE.
BOOL CStockMgr2::GetPriceNow(const char* id, VTPrice* price, CString* text) const {
    CStockKey* key = GetPoolStockKey(id);
    if (!key)
        return FALSE;
    int v = key->GetField(FID_PRICE);
    int fid = FID_PRICE;
    if (QVIsMissing(v) || v <= 0) {
        v = key->GetField(FID_REF);
        fid = FID_REF;
    }
    if (QVIsMissing(v) || v <= 0)
        return FALSE;
    if (price)
        *price = VTPrice::FromScaled(v, key->GetDecimalPt());
    // Uses the field that supplied the number, so text and price agree.
    if (text)
        key->GetFieldString(fid, *text);
    return TRUE;
}

// Gives the power of ten for the symbol's decimals: 2 decimals give 100, none give 1. A result of
// 0 means that the symbol has no attributes, so check it before dividing.
int CStockMgr2::GetDecimalBase(const char* id) const {
    void* records = nullptr;
    int count = 0;
    if (!id || !VDGetBaseAttrs(id, &records, &count, 0) || count < 1) {
        VDFree(records);
        return 0;
    }
    int decimals = static_cast<const QVBaseAttr*>(records)->decimals;
    VDFree(records);
    int base = 1;
    // Stopping at nine digits keeps the product at 1,000,000,000 or less, which still fits an int.
    for (int i = 0; i < decimals && i < 9; ++i)
        base *= 10;
    return base;
}

// Reads the value from the first strike listed for the month, which stands for the whole month.
// The chains must have been loaded; a missing month, an empty list or a value that is not positive
// gives 0.0.
double CStockMgr2::GetOptionDPS(const char* product, int year, int month) const {
    CStrikeMonth* chain = arrOption.LookupFromTargetID(product);
    COptSymbolList* list = chain ? chain->GetStrikeListOnMonth(year, month) : nullptr;
    if (!list || !list->GetHead())
        return 0.0;
    CStockKey key;
    if (!key.Setup(list->GetHead()->info->id))
        return 0.0;
    double m = key.GetFieldValue(186);
    return m > 0 ? m : 0.0;
}

// Converts the leading number and ignores what follows, so "12.5abc" gives 12.5. Text without a
// leading number gives 0.0, which can't be told from a real zero.
double CStockMgr2::Str2Dbl(const char* text) {
    if (!text)
        return 0.0;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    return end == text ? 0.0 : v;
}

// Both loads run before the results are combined; writing the calls inside the || would skip the
// futures whenever the options load.
BOOL CStockMgr2::LoadChains(const char* underlying) {
    BOOL options = arrOption.LoadOptions(underlying);
    BOOL futures = arrFutures.LoadFutures(underlying);
    return options || futures;
}
