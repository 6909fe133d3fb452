#pragma once
// The deal kind (VT_DEAL, qvtrade/order.h) of an order for a quote symbol's
// type and sub-kind: type 1 stock, 6 futures (sub-kind 1: a calendar spread),
// 9 option, 12 emerging stock, 16 overseas stock; 99 for any other type,
// which is not traded. The quote-cell orders, the mini trade windows, the
// docking trade panes and the quick trade grids all take it from here.
int SymbolKindToTradeType(int kind, int subKind);
// The trade page's group kind (group id - 500) that trades a deal kind:
// 0 stock, 1 futures and options (futures, options, option combinations,
// spreads), 9 overseas stock, 11 emerging stock; 13 (no group) for any other.
int DealToGroupKind(int deal);
