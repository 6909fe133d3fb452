#pragma once
// IFrameOrderEntry: order entry from the quote windows, as the quote list,
// tick, option and sector panes ask a main frame for it: an order for a quote
// cell, at a price, or a multi-leg order, and the notice shown before an
// arbitrage order. CMainFrame (app/mainframe) implements it;
// GetFrameOrderEntryOfWnd finds the one of a window (common/base/appwnd.h,
// GetMainFrameOfWnd).
#include "win32/cstring.h"
#include "win32/types.h"

#include <memory>
#include <vector>

class COrder;
class CStockKey;
class CWnd;

// The legs of a multi-leg order that a quote window builds (the conversion
// and reversal columns of the option T-quote): unsent orders, owned by the
// list; the main frame hands them to the multi-order view, which the
// customer sends from.
using COrderLegList = std::vector<std::unique_ptr<COrder>>;

class IFrameOrderEntry {
public:
    virtual ~IFrameOrderEntry() = default;

    // Order entry for a quote cell (see CMainFrame::OpenOrderEntry).
    virtual BOOL OpenOrderEntry(CStockKey* key, int field, BOOL cursorOnly, int extra = -1) = 0;
    // Order entry for a symbol at a price the caller gives.
    virtual BOOL OpenOrderEntryAtPrice(CStockKey* key, double price, UINT commandId, BOOL cursorOnly,
                                       int route = -1) = 0;
    // A multi-leg order from a quote cell; the frame owns the legs from the call on.
    virtual BOOL OpenMultiLegOrder(CStockKey* key, int field, BOOL cursorOnly, const CString& text,
                                   std::unique_ptr<COrderLegList> legs) = 0;
    // The notice before an arbitrage order (armed at each login).
    virtual BOOL IsOrderNoticePending() const = 0;
    virtual void ClearOrderNotice() = 0;
    // The trading service of the active docking trade pane, empty without one
    // (the service the legs of a multi-leg order go to).
    virtual CString GetOrderTradeServiceID() const = 0;
};

// The order entry of the main frame of a window (GetMainFrameOfWnd), or null.
IFrameOrderEntry* GetFrameOrderEntryOfWnd(CWnd* pWnd);
