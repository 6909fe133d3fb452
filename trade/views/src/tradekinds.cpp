// The deal kind of a quote symbol.
#include "trade/views/tradekinds.h"

#include "qvtrade/order.h"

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
