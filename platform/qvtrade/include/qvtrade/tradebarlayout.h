#pragma once
// Layout handlers of the order-entry bars: where a bar's fields go for a
// given client size. A trade layout names its handler class
// ("ClassBarLayoutHandler", default CTradeBarLayout); the bar owns the
// handler it is given and asks it on every size change.
#include "win32/cobject.h"

class CTradeBar;

class CTradeBarLayout : public CObject {
    DECLARE_DYNCREATE(CTradeBarLayout)
public:
    CTradeBarLayout() = default;
    ~CTradeBarLayout() override = default;

    // The order-entry bar's two rows: the quote and status lines take the width, the
    // send button keeps to the right edge, the symbol edit takes what the
    // first row has left over.
    virtual void Layout(CTradeBar* bar, int cx, int cy);
    // The smallest client size the layout needs (pixels).
    virtual SIZE GetMinSize(CTradeBar* bar) const;
};

// The keyboard bar's layout: one narrow column (side, symbol, quantity and
// price, kind and price type, account, condition and send, name and quote,
// status), labels
// hidden; rows of at least 20 pixels, at least 120 pixels wide.
class CKBTradeBarLayout : public CTradeBarLayout {
    DECLARE_DYNCREATE(CKBTradeBarLayout)
public:
    void Layout(CTradeBar* bar, int cx, int cy) override;
    SIZE GetMinSize(CTradeBar* bar) const override;
};
