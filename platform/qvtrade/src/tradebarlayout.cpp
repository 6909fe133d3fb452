// Layout handlers of the order-entry bars.
#include "qvtrade/tradebarlayout.h"

#include "qvtrade/tradebar.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CTradeBarLayout, CObject)
IMPLEMENT_DYNCREATE(CKBTradeBarLayout, CTradeBarLayout)

namespace {

// A field's rectangle in the bar's client coordinates (empty when it is missing).
CRect FieldRect(CTradeBar* bar, int id) {
    CRect r;
    CWnd* w = bar->GetDlgItem(id);
    if (!w)
        return r;
    w->GetWindowRect(&r);
    bar->ScreenToClient(&r);
    return r;
}

void Place(CTradeBar* bar, int id, int x, int y, int cx, int cy) {
    if (CWnd* w = bar->GetDlgItem(id))
        w->MoveWindow(x, y, std::max(cx, 0), std::max(cy, 0), TRUE);
}

void Show(CTradeBar* bar, int id, bool show) {
    if (CWnd* w = bar->GetDlgItem(id))
        w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

} // namespace

void CTradeBarLayout::Layout(CTradeBar* bar, int cx, int) {
    if (!bar || !bar->GetSafeHwnd())
        return;
    const CRect send = FieldRect(bar, IDOK);
    const CRect kind = FieldRect(bar, IDC_VTBAR_KIND);
    const CRect symbol = FieldRect(bar, IDC_VTBAR_SYMBOL);
    const CRect status = FieldRect(bar, IDC_VTBAR_STATUS);
    const int margin = std::max(2, static_cast<int>(status.left));
    const int right = std::max(cx - margin, static_cast<int>(send.Width()) + margin);
    // The send button and the kind list keep to the right edge; the symbol
    // edit takes the first row's room left over.
    const int kindLeft = right - kind.Width();
    Place(bar, IDC_VTBAR_KIND, kindLeft, kind.top, kind.Width(), kind.Height());
    Place(bar, IDC_VTBAR_SYMBOL, symbol.left, symbol.top, std::max(static_cast<int>(symbol.Width()), kindLeft - 4 - symbol.left),
          symbol.Height());
    Place(bar, IDOK, right - send.Width(), send.top, send.Width(), send.Height());
    Place(bar, IDC_VTBAR_STATUS, status.left, status.top, right - status.left, status.Height());
    const CRect quote = FieldRect(bar, IDC_VTBAR_QUOTE);
    Place(bar, IDC_VTBAR_QUOTE, quote.left, quote.top, right - quote.left, quote.Height());
}

SIZE CTradeBarLayout::GetMinSize(CTradeBar* bar) const {
    SIZE s{0, 0};
    bar->GetMinMaxSize(&s, nullptr);
    return s;
}

namespace {
// The column: 8 rows of at least one field's height, 2 pixels apart.
constexpr int kMargin = 2, kGap = 2, kRows = 8, kRowMin = 20, kColumnMin = 120;
} // namespace

void CKBTradeBarLayout::Layout(CTradeBar* bar, int cx, int cy) {
    if (!bar || !bar->GetSafeHwnd())
        return;
    // Rows of the column: side | symbol | quantity, price | kind, price type
    // | account | condition, send | name and quote | status.
    const int m = kMargin, gap = kGap;
    const int rowH = std::max(kRowMin, (cy - 2 * m - (kRows - 1) * gap) / kRows);
    const int w = std::max(cx, kColumnMin) - 2 * m;
    const int half = (w - gap) / 2;
    int y = m;
    auto next = [&] { y += rowH + gap; };
    for (int id : {IDC_VTBAR_ACCOUNT_LABEL, IDC_VTBAR_SYMBOL_LABEL, IDC_VTBAR_QTY_LABEL, IDC_VTBAR_PRICE_LABEL,
                   IDC_VTBAR_UNIT})
        Show(bar, id, false);
    Place(bar, IDC_VTBAR_BUY, m, y, half, rowH);
    Place(bar, IDC_VTBAR_SELL, m + half + gap, y, half, rowH);
    next();
    Place(bar, IDC_VTBAR_SYMBOL, m, y, w, rowH);
    next();
    Place(bar, IDC_VTBAR_QTY, m, y, half, rowH);
    Place(bar, IDC_VTBAR_PRICE, m + half + gap, y, half, rowH);
    next();
    Place(bar, IDC_VTBAR_KIND, m, y, half, rowH * 6);
    Place(bar, IDC_VTBAR_PRICETYPE, m + half + gap, y, half, rowH * 6);
    next();
    Place(bar, IDC_VTBAR_ACCOUNT, m, y, w, rowH * 6);
    next();
    Place(bar, IDC_VTBAR_COND, m, y, half, rowH * 6);
    Place(bar, IDC_VTBAR_GTC, m, y, half, rowH);
    Place(bar, IDOK, m + half + gap, y, half, rowH);
    next();
    Place(bar, IDC_VTBAR_QUOTE, m, y, w, rowH);
    next();
    Place(bar, IDC_VTBAR_STATUS, m, y, w, rowH);
}

SIZE CKBTradeBarLayout::GetMinSize(CTradeBar*) const {
    return SIZE{kColumnMin, 2 * kMargin + kRows * kRowMin + (kRows - 1) * kGap};
}
