// The keyboard trade bar: the order-entry bar in one column, worked from the keys.
#include "qvtrade/tradebar.h"

#include "market/tickrules.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/tradebarlayout.h"

#include <climits>

CKBTradeBar::CKBTradeBar() = default;
CKBTradeBar::~CKBTradeBar() = default;

BOOL CKBTradeBar::Init() {
    if (!GetSafeHwnd())
        return FALSE;
    if (!GetLayoutHandler())
        SetLayoutHandler(new CKBTradeBarLayout, nullptr);
    if (!IsSupportedTradeDealType(GetTrade())) {
        for (int deal : {VT_DEAL_STOCK, VT_DEAL_FUTURE, VT_DEAL_OPTION})
            if (IsSupportedTradeDealType(deal) && ChangeTrade(deal))
                break;
    }
    // The column's own size; the pane may make it larger later.
    const SIZE least = GetLayoutHandler()->GetMinSize(this);
    SetWindowPos(nullptr, 0, 0, least.cx, least.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetLayoutHandler()->Layout(this, least.cx, least.cy);
    return TRUE;
}

BOOL CKBTradeBar::IsSupportedTradeDealType(int deal) const {
    switch (deal) {
    case VT_DEAL_STOCK:
    case VT_DEAL_EMERGING:
        return (GetSupportTrade() & 1) != 0;
    case VT_DEAL_FUTURE:
    case VT_DEAL_OPTION:
        return (GetSupportTrade() & 2) != 0;
    default:
        return FALSE;   // two-leg and overseas orders have no place here
    }
}

BOOL CKBTradeBar::Order2Ui(const COrder* order, int show, int options) {
    if (!order || !IsSupportedTradeDealType(order->DealType))
        return FALSE;
    return LoadOrder(order, show, options);
}

void CKBTradeBar::StepPrice(int steps) {
    COrder o = GetOrder();
    if (o.PT != VT_PT_LIMIT || o.Price.IsZero())
        return;
    const VTPriceRule rule = CTradeUtility::GetPriceRule(o);
    std::int64_t scaled = 0;
    if (!o.Price.ToScaled(rule.decimals, &scaled) || scaled <= 0 || scaled > INT32_MAX)
        return;
    const auto tick = static_cast<market::TickRule>(rule.tickRule);
    int p = market::RoundToTick(tick, static_cast<int>(scaled));
    if (p != scaled && steps != 0) {
        // An off-tick price first goes to the tick on the side asked for.
        p = steps > 0 ? market::PriceUp(tick, market::PriceDown(tick, static_cast<int>(scaled))) :
                        market::PriceDown(tick, market::PriceUp(tick, static_cast<int>(scaled)));
        steps += steps > 0 ? -1 : 1;
    }
    for (; steps > 0; --steps)
        p = market::PriceUp(tick, p);
    for (; steps < 0; ++steps)
        p = market::PriceDown(tick, p);
    if (p <= 0)
        return;
    SetDlgItemText(IDC_VTBAR_PRICE, CString(VTPrice::FromScaled(p, rule.decimals).Text(rule.decimals).c_str()));
}

BOOL CKBTradeBar::PreTranslateMessage(MSG* msg) {
    if (msg && m_hWnd && msg->message == WM_KEYDOWN && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
        switch (msg->wParam) {
        case VK_F1:
        case VK_F2:
            CheckRadioButton(IDC_VTBAR_BUY, IDC_VTBAR_SELL, msg->wParam == VK_F1 ? IDC_VTBAR_BUY : IDC_VTBAR_SELL);
            return TRUE;
        case VK_UP:
        case VK_DOWN:
            if (::GetDlgCtrlID(msg->hwnd) == IDC_VTBAR_PRICE) {
                StepPrice(msg->wParam == VK_UP ? 1 : -1);
                return TRUE;
            }
            break;
        default:
            break;
        }
    }
    return CTradeBar::PreTranslateMessage(msg);
}
