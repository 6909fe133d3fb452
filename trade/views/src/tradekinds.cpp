// The deal kind of a quote symbol.
#include "trade/views/tradekinds.h"

#include "qvtrade/order.h"

// Two lookups that chain: a symbol's kind gives its deal kind, which gives a group number. The
// sub-kind matters only for kind 6: with 1 it becomes a futures combination, and that maps to
// group 1.
int SymbolKindToTradeType(int kind, int subKind) {
    switch (kind) {
    case 1: return VT_DEAL_STOCK;
    case 6: return subKind == 1 ? VT_DEAL_FUTURE_COMBO : VT_DEAL_FUTURE;
    case 9: return VT_DEAL_OPTION;
    case 12: return VT_DEAL_EMERGING;
    case 16: return VT_DEAL_OVERSEAS;
    default: return 99;
    }
}

int DealToGroupKind(int deal) {
    switch (deal) {
    case VT_DEAL_STOCK: return 0;
    case VT_DEAL_FUTURE:
    case VT_DEAL_OPTION:
    case VT_DEAL_OPTION_COMBO:
    case VT_DEAL_FUTURE_COMBO: return 1;
    case VT_DEAL_OVERSEAS: return 9;
    case VT_DEAL_EMERGING: return 11;
    default: return 13;
    }
}
