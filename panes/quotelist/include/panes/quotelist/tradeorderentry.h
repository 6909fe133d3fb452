#pragma once
// ITradeOrderEntry: the docking trade panes of a main frame as the quote
// windows reach them to start orders: the order-entry bar of the current
// trade pane, the buy and sell items a symbol's context menu offers (the
// pane's context order) and the orders a row hands over.
//
// Implemented by CTradePaneManager (trade/orderentry/tradepanemanager.h),
// which adds itself to the list below when it is made and leaves it when it
// goes (AddTradeOrderEntry / RemoveTradeOrderEntry); a window finds the one
// of its main frame with OfWnd.
#include "win32/types.h"

class CMenu;
class COrder;
class CTradeBar;
class CWnd;

class ITradeOrderEntry {
public:
    // The order-entry bar of the current trade pane; null while the pane has
    // no content.
    virtual CTradeBar* GetOrderEntryBar() = 0;
    // Docks the current trade pane at its side, shown.
    virtual void ShowOrderEntry() = 0;
    // A symbol's context menu: when the symbol can be the context order, a
    // separator, the buy and sell items and a separator are appended; FALSE
    // (menu unchanged) otherwise.
    virtual BOOL AppendOrderItems(int kind, int subKind, LPCSTR symbol, CMenu* pMenu) = 0;
    // The context menu closed: the context its buy and sell items were
    // appended for no longer stands for an order.
    virtual void DropMenuContext() = 0;
    // Builds the order of a command (or copies the ready order `pOrder`) and
    // hands it to where the trade settings route orders (-1: their choice);
    // nothing is sent. FALSE when no surface took it.
    virtual BOOL RouteOrderToTradePane(UINT commandId, const COrder* pOrder, int routeSetting, BOOL fromQuote) = 0;
    // The main frame the panes dock in; null before they are set up.
    virtual CWnd* GetOrderEntryFrame() const = 0;

    // The trade panes of the window's main frame; null when it has none.
    static ITradeOrderEntry* OfWnd(CWnd* pWnd);
    // DropMenuContext on the panes of every main frame (a context menu of a
    // quote window closed).
    static void DropMenuContexts();

protected:
    virtual ~ITradeOrderEntry() = default;
};

void AddTradeOrderEntry(ITradeOrderEntry* entry);
void RemoveTradeOrderEntry(ITradeOrderEntry* entry);
