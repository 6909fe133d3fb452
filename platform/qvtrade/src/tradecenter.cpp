// The trade centre: the day's orders and fills kept for chart marks.
#include "qvtrade/tradecenter.h"

#include "qvstock/stockkey.h"
#include "win32/winuser.h"

#include <algorithm>

struct CTradeCenter::Impl {
    struct Record {
        CString tsid;
        COrder order;
    };
    std::vector<Record> sets[2];
    std::vector<HWND> windows;
};

CTradeCenter* TradeCenter() {
    static CTradeCenter center;
    return &center;
}

CTradeCenter::CTradeCenter() : impl_(std::make_unique<Impl>()) {}
CTradeCenter::~CTradeCenter() = default;

BOOL CTradeCenter::SetQueryData(int kind, const COrderArray& orders, const char* tsid) {
    if (kind < 0 || kind > 1)
        return FALSE;
    std::vector<Impl::Record>& set = impl_->sets[kind];
    CString service(tsid ? tsid : "");
    set.erase(std::remove_if(set.begin(), set.end(), [&](const Impl::Record& r) { return r.tsid == service; }),
              set.end());
    for (INT_PTR i = 0; i < orders.GetSize(); ++i)
        if (orders.GetAt(i))
            set.push_back({service, *orders.GetAt(i)});
    std::vector<HWND> windows = impl_->windows;
    for (HWND h : windows)
        if (IsWindow(h))
            SendMessage(h, WM_VT_DEALS_CHANGED, static_cast<WPARAM>(kind), 0);
    return TRUE;
}

int CTradeCenter::GetQueryData(COrderArray& out, const char* text, int dealType, int kind, const char* symbolId) const {
    if (kind < 0 || kind > 1 || !symbolId)
        return 0;
    CString id(symbolId);
    int found = 0;
    for (const Impl::Record& r : impl_->sets[kind]) {
        const COrder& o = r.order;
        if (dealType >= 0 && o.DealType != dealType)
            continue;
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
    if (type == 6)
        return key->GetSubType() == 1 ? VT_DEAL_FUTURE_COMBO : VT_DEAL_FUTURE;
    if (type == 9 && key->GetSubType() == 2)
        return VT_DEAL_OPTION;
    return VT_DEAL_STOCK;
}

BOOL CTradeCenter::AddNotifyWnd(HWND wnd) {
    if (!wnd || !IsWindow(wnd))
        return FALSE;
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
