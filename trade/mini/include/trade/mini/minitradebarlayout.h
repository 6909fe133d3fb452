#pragma once
// The column of a mini order dialog: the order-entry bar's fields one above
// the other, each with its label on the left (account, symbol, quantity with
// its unit, price), the two sides on top and the send button beside the
// condition; the quote and status lines at the bottom.
#include "qvtrade/tradebarlayout.h"

class CMiniTradeBarLayout : public CTradeBarLayout {
    DECLARE_DYNCREATE(CMiniTradeBarLayout)
public:
    static constexpr int kMargin = 4, kGap = 3, kRows = 10, kRowHeight = 22, kLabelWidth = 34, kUnitWidth = 24;
    static constexpr int kColumnMin = 200;

    void Layout(CTradeBar* bar, int cx, int cy) override;
    SIZE GetMinSize(CTradeBar* bar) const override;
};
