// The labelled column of the mini order dialogs.
#include "trade/mini/minitradebarlayout.h"

#include "qvtrade/tradebar.h"

#include <algorithm>
#include <tuple>

// Lays the order bar's controls out as a single column. Layout carries a running y down the rows
// and gives each rectangle to Place, which skips a control the bar does not have, so later rows
// keep their position. GetMinSize works out the column's size from the same constants without
// looking at the bar.
IMPLEMENT_DYNCREATE(CMiniTradeBarLayout, CTradeBarLayout)

namespace {

void Place(CTradeBar* bar, int id, int x, int y, int cx, int cy) {
    if (CWnd* w = bar->GetDlgItem(id)) w->MoveWindow(x, y, std::max(cx, 0), std::max(cy, 0), TRUE);
}

} // namespace

void CMiniTradeBarLayout::Layout(CTradeBar* bar, int cx, int) {
    if (!bar || !bar->GetSafeHwnd()) return;
    const int m = kMargin, gap = kGap, rowH = kRowHeight;
    // A bar narrower than kColumnMin is still laid out at kColumnMin, so the column is cut off at
    // the right instead of being squeezed.
    const int w = std::max(cx, kColumnMin) - 2 * m;
    const int half = (w - gap) / 2;
    const int field = w - kLabelWidth - gap;
    const int fx = m + kLabelWidth + gap;
    // Labels sit a little lower than their fields, on the text's line.
    const int labelDrop = 4;
    int y = m;
    auto next = [&] { y += rowH + gap; };
    Place(bar, IDC_VTBAR_BUY, m, y, half, rowH);
    Place(bar, IDC_VTBAR_SELL, m + half + gap, y, half, rowH);
    next();
    for (const auto& [label, ctrl, dropDown] :
         {std::tuple{IDC_VTBAR_ACCOUNT_LABEL, IDC_VTBAR_ACCOUNT, true}, std::tuple{IDC_VTBAR_SYMBOL_LABEL, IDC_VTBAR_SYMBOL, false}}) {
        Place(bar, label, m, y + labelDrop, kLabelWidth, rowH - labelDrop);
        if (CWnd* l = bar->GetDlgItem(label)) l->ShowWindow(SW_SHOW);
        // For a drop-down combo box the height passed to MoveWindow includes the opened list,
        // hence eight rows for the account box.
        Place(bar, ctrl, fx, y, field, dropDown ? rowH * 8 : rowH);
        next();
    }
    Place(bar, IDC_VTBAR_QTY_LABEL, m, y + labelDrop, kLabelWidth, rowH - labelDrop);
    Place(bar, IDC_VTBAR_QTY, fx, y, field - kUnitWidth - gap, rowH);
    Place(bar, IDC_VTBAR_UNIT, fx + field - kUnitWidth, y + labelDrop, kUnitWidth, rowH - labelDrop);
    for (int id : {IDC_VTBAR_QTY_LABEL, IDC_VTBAR_UNIT, IDC_VTBAR_PRICE_LABEL})
        if (CWnd* l = bar->GetDlgItem(id)) l->ShowWindow(SW_SHOW);
    next();
    Place(bar, IDC_VTBAR_PRICE_LABEL, m, y + labelDrop, kLabelWidth, rowH - labelDrop);
    Place(bar, IDC_VTBAR_PRICE, fx, y, field, rowH);
    next();
    Place(bar, IDC_VTBAR_KIND, m, y, half, rowH * 6);
    Place(bar, IDC_VTBAR_PRICETYPE, m + half + gap, y, half, rowH * 6);
    next();
    Place(bar, IDC_VTBAR_COND, m, y, half, rowH * 6);
    // Shares its cell with the condition box above; Layout shows or hides neither of them.
    Place(bar, IDC_VTBAR_GTC, m, y, half, rowH);
    Place(bar, IDOK, m + half + gap, y, half, rowH);
    next();
    // The quote line wraps to a second line in a narrow column.
    Place(bar, IDC_VTBAR_QUOTE, m, y, w, 2 * rowH);
    next();
    next();
    Place(bar, IDC_VTBAR_STATUS, m, y, w, rowH);
}

// Layout fills ten rows, the quote taking two, so a row added there must be counted in kRows as
// well.
SIZE CMiniTradeBarLayout::GetMinSize(CTradeBar*) const {
    return SIZE{kColumnMin, 2 * kMargin + kRows * kRowHeight + (kRows - 1) * kGap};
}
