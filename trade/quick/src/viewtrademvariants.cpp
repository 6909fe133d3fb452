// The multi-order grids of the futures and options, emerging-market and
// overseas baskets.
#include "trade/quick/viewtrademvariants.h"

#include "kit/xtpreportcolumn.h"
#include "qvlog/qvlogmgr.h"
#include "qvreport/datreportcol.h"
#include "qvstock/stockkey.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/symboldlg.h"
#include "qvtrade/tradeconfig.h"
#include "common/base/appwnd.h"
#include "resources/strings.h"
#include "win32/afxwin.h"
#include "win32/msgbox.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

// These grids each describe their columns in a plan and override the hooks their basket handles
// differently: cell commits, price types, pickers, accounts and loading. A row carries its own
// order. A committed cell is written into that order, and the hook's result tells the base whether
// the order goes back to the stored basket. Quotes come from the shared stock pool by symbol and
// may be missing, so price code has to tell "no quote" from a real value. The futures and options
// rules are static functions that take the row, and where needed the view, as arguments.
IMPLEMENT_DYNCREATE(CViewTradeMFutOpt, CViewTradeM)
IMPLEMENT_DYNCREATE(CViewTradeMEmerge, CViewTradeM)
IMPLEMENT_SERIAL(CViewBRVHKTradeM, CViewBRVTradeM, 0)
IMPLEMENT_DYNCREATE(CViewTradeMHK, CViewTradeM)

void FillTradeMConditionChoices(CDatRecItemCombo* pItem, int nPriceType);

namespace {

// String resource for a volume that is not a whole number; a volume out of range uses the order
// check's own message instead.
constexpr UINT IDS_BAD_VOLUME = 59590;
constexpr UINT C = DT_CENTER | DT_VCENTER;
constexpr UINT R = DT_RIGHT | DT_VCENTER;
constexpr UINT L = DT_LEFT | DT_VCENTER;

// ---- futures and options: 12 columns, the current price in 6
const SorvikFieldReport kFutOptColumns[] = {
    {RUNTIME_CLASS(CDatRepColCheck), 0, 37500, 36, 0, 1, C, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 1, 37508, 38, -1, 0, C, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 2, 37502, 170, -1, 1, C, 0, 1, 0},
    {RUNTIME_CLASS(CDatRepColBS), 3, 37504, 100, -1, 1, C, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 4, 37515, 216, -1, 1, C, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 5, 38124, 70, -1, 0, C, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 6, 37519, 64, -1, 1, R, 0, 1, 0},
    {RUNTIME_CLASS(CDatRepColVol), 7, 37512, 96, 10, 1, R, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColPrice), 8, 37520, 164, 10, 1, R, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColOT), 9, 37513, 70, -1, 1, C, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColOT), 10, 37514, 60, -1, 1, C, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 11, 37518, 38, -1, 0, C, 0, 1, 0},
};
// Parallel to the columns above: the entry at index i is the role of column i, so index 6 is the
// current price and index 8 the order price. Code finds a column or cell by role, so a column
// moved in one array must move in the other.
const int kFutOptRoles[] = {
    TRADEM_ROLE_CHECK, TRADEM_ROLE_DELETE, TRADEM_ROLE_ACCOUNT, TRADEM_ROLE_SIDE,
    TRADEM_ROLE_CONTRACT, TRADEM_ROLE_CATEGORY, TRADEM_ROLE_PRICE_NOW, TRADEM_ROLE_VOL,
    TRADEM_ROLE_PRICE, TRADEM_ROLE_OFFSET, TRADEM_ROLE_COND, TRADEM_ROLE_SEND,
};
// The count covers both arrays and has to change with them.
const TradeMPlan kFutOptPlan{kFutOptColumns, kFutOptRoles, 12};

// ---- emerging-market stocks: 12 columns, the current price in 7
const SorvikFieldReport kEmergeColumns[] = {
    {RUNTIME_CLASS(CDatRepColCheck), 0, 37500, 36, 0, 1, C, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 1, 37508, 38, -1, 0, C, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 2, 37502, 170, -1, 1, C, 0, 1, 0},
    {RUNTIME_CLASS(CDatRepColOT), 3, 37517, 80, -1, 1, C, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColOT), 4, 37503, 80, -1, 1, C, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColBS), 5, 37504, 100, -1, 1, C, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 6, 37505, 180, -1, 1, C, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 7, 37519, 64, -1, 1, R, 0, 1, 0},
    {RUNTIME_CLASS(CDatRepColVol), 8, 59107, 170, 10, 1, R, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColPrice), 9, 37520, 110, 10, 1, R, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 10, 51138, 240, -1, 0, C, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 11, 37518, 38, -1, 0, C, 0, 1, 0},
};
// Same index rule as the futures roles. This grid has no offset or condition column; it has the
// kind, credit and dealer roles instead, which its own CommitCell handles or passes on.
const int kEmergeRoles[] = {
    TRADEM_ROLE_CHECK, TRADEM_ROLE_DELETE, TRADEM_ROLE_ACCOUNT, TRADEM_ROLE_KIND,
    TRADEM_ROLE_CREDIT, TRADEM_ROLE_SIDE, TRADEM_ROLE_SYMBOL, TRADEM_ROLE_PRICE_NOW,
    TRADEM_ROLE_VOL, TRADEM_ROLE_PRICE, TRADEM_ROLE_DEALER, TRADEM_ROLE_SEND,
};
const TradeMPlan kEmergePlan{kEmergeColumns, kEmergeRoles, 12};

// ---- overseas stocks: 18 columns (six of them for good-till orders), the
// current price in 8; one cell holds the delete and send buttons.
const SorvikFieldReport kOverseasColumns[] = {
    {RUNTIME_CLASS(CDatRepColCheck), 0, 37500, 36, 0, 1, C, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 1, 37508, 76, -1, 0, C, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 2, 37528, 64, -1, 0, C, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 3, 37502, 170, -1, 0, C, 0, 1, 1},
    {RUNTIME_CLASS(CDatRepColOT), 4, 37503, 80, -1, 1, L, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColBS), 5, 37504, 100, -1, 1, C, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 6, 37510, 96, -1, 1, C, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 7, 37505, 180, -1, 1, C, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 8, 37519, 64, -1, 1, R, 0, 1, 1},
    {RUNTIME_CLASS(CDatRepColVol), 9, 51194, 110, 10, 1, R, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColPrice), 10, 51139, 100, 10, 1, R, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 11, 37511, 64, -1, 1, L, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 12, 37522, 170, -1, 1, L, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 13, 37523, 170, -1, 1, L, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 14, 37524, 170, -1, 1, L, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 15, 37525, 170, -1, 1, L, 0, 1, 1},
    {RUNTIME_CLASS(CDatRepColCheck), 16, 37526, 52, -1, 1, L, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 17, 37527, 170, -1, 1, L, 0, 1, 1},
};
// The price has the plain-price role here, so this grid's code reaches the cell through
// PlainPriceItem() and not PriceItem(). The roles from index 12 on are the good-till cells that
// RefreshGtcCells() renews after the settings dialog.
const int kOverseasRoles[] = {
    TRADEM_ROLE_CHECK,     TRADEM_ROLE_DELETE,      TRADEM_ROLE_GTC_BUTTON, TRADEM_ROLE_ACCOUNT,
    TRADEM_ROLE_CREDIT,    TRADEM_ROLE_SIDE,        TRADEM_ROLE_MARKET,     TRADEM_ROLE_SYMBOL,
    TRADEM_ROLE_PRICE_NOW, TRADEM_ROLE_VOL,         TRADEM_ROLE_PLAIN_PRICE, TRADEM_ROLE_CURRENCY,
    TRADEM_ROLE_GTC_TYPE,  TRADEM_ROLE_GTC_RULE,    TRADEM_ROLE_GTC_PRICE,  TRADEM_ROLE_GTC_TIME,
    TRADEM_ROLE_GTC_CHECK, TRADEM_ROLE_GTC_DATE,
};
const TradeMPlan kOverseasPlan{kOverseasColumns, kOverseasRoles, 18};

// ---- Hong Kong stocks: 10 columns, the current price in 6; one cell holds
// the delete and send buttons.
const SorvikFieldReport kHKColumns[] = {
    {RUNTIME_CLASS(CDatRepColCheck), 0, 37500, 36, 0, 1, C, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 1, 37508, 76, -1, 0, C, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 2, 37502, 170, -1, 1, L, 0, 1, 0},
    {RUNTIME_CLASS(CDatRepColBS), 3, 37504, 100, -1, 1, L, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColOT), 4, 37579, 80, -1, 0, C, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 5, 37505, 216, -1, 1, L, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 6, 37519, 64, -1, 1, R, 0, 1, 0},
    {RUNTIME_CLASS(CDatRepColVol), 7, 37553, 96, 10, 1, R, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColPrice), 8, 37520, 164, 10, 1, R, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 9, 37511, 70, -1, 1, L, 0, 1, 0},
};
// The credit role at index 4 holds this grid's limit or no-limit choice, which CreateColumns fills
// and CommitCell stores in the order's OT.
const int kHKRoles[] = {
    TRADEM_ROLE_CHECK,  TRADEM_ROLE_DELETE,    TRADEM_ROLE_ACCOUNT, TRADEM_ROLE_SIDE,  TRADEM_ROLE_CREDIT,
    TRADEM_ROLE_SYMBOL, TRADEM_ROLE_PRICE_NOW, TRADEM_ROLE_VOL,     TRADEM_ROLE_PRICE, TRADEM_ROLE_CURRENCY,
};
const TradeMPlan kHKPlan{kHKColumns, kHKRoles, 10};

// Gives a default-constructed price when there is no stock manager or the symbol is empty. The
// result of the lookup is not passed on, so a caller that must know whether a quote exists goes
// through PoolKey and tests the field.
VTPrice PoolPrice(const CString& symbol) {
    VTPrice price;
    if (CStockMgr2* pool = StockMgr(); pool && !symbol.IsEmpty())
        pool->GetPriceNow(symbol, &price);
    return price;
}

// Null without a stock manager, for an empty symbol, or when the pool gives no key. The callers
// here only read through the pointer; holds on a contract are taken and dropped separately with
// AddPoolStockKey and DelPoolStockKey.
CStockKey* PoolKey(const CString& symbol) {
    CStockMgr2* pool = StockMgr();
    return pool && !symbol.IsEmpty() ? pool->GetPoolStockKey(symbol) : nullptr;
}

// The trade library's fitting price of a symbol for a side; 0 without a quote.
double FitPrice(const CString& symbol, char side) {
    CStockMgr2* pool = StockMgr();
    CStockKey* key = pool && !symbol.IsEmpty() ? pool->GetPoolStockKey(symbol) : nullptr;
    // The 0 doubles as the "no price" mark that the futures rules test before combining two legs.
    return key ? COrderUtil::GetFitPrice(key, side) : 0;
}

// The value of a quote field in prices (its integer over the key's decimals).
double FieldPrice(CStockKey* key, int value) {
    // Builds ten to the power of the key's decimals, so 12345 with 2 decimals gives 100 and a
    // price of 123.45. With 0 decimals the value passes through as it is. The key must not be
    // null, and the caller has to rule out the missing mark first, since it would be scaled like
    // any number.
    double unit = 1.0;
    for (int i = 0; i < key->GetDecimalPt(); ++i)
        unit *= 10.0;
    return value / unit;
}

// The price a futures spread row is sent at, from the spread contract's own
// quote: its ask to buy, its bid to sell, else its last trade, else its
// reference. A spread trades at zero or below as well, so any value the
// quote holds counts. False when the quote holds none.
BOOL SpreadFitPrice(const CString& spread, char side, double* price) {
    CStockKey* key = PoolKey(spread);
    if (!key)
        return FALSE;
    // A buyer pays the ask and a seller gets the bid. Any other side has no quote side to take and
    // starts at the last trade.
    const int first = side == VT_BS_SELL ? FID_BID : side == VT_BS_BUY ? FID_ASK : FID_PRICE;
    for (int fid : {first, static_cast<int>(FID_PRICE), static_cast<int>(FID_REF)}) {
        const int v = key->GetField(fid);
        // Tests for the missing mark and not for a value above zero, because a spread quote of 0
        // or -5 is a real price. The output is written only on success, so the caller's price
        // survives a FALSE.
        if (!QVIsMissing(v)) {
            *price = FieldPrice(key, v);
            return TRUE;
        }
    }
    return FALSE;
}

// A refused volume's message, over every window and owned by the grid.
void ShowVolumeError(CWnd* owner, LPCSTR text) { ShowTopMostMessage(text, owner, MB_ICONWARNING); }

// A volume typed in a grid that keeps it as entered (one share or contract
// each): a whole number from 0 up to what one order may carry. FALSE (the
// cell back to the order's volume) otherwise.
BOOL CommitVolumeAsEntered(CWnd* owner, CTradeMRec* pRow) {
    // On success only the order's volume changes; on refusal only the cell does, so the two agree
    // again either way. The result lets the caller decide whether the order is written back.
    COrder* order = pRow->GetOrder();
    CTradeMVolItem* cell = pRow->VolItem();
    if (!order || !cell)
        return FALSE;
    const double value = cell->GetValue();
    const std::int64_t most = CTradeUtility::MaxOrderUnits(*order);
    // A limit of 0 or less means no limit is applied. The 9.0e15 bound lies below 2 to the 53rd,
    // where a double still holds every whole number exactly, so the later cast to 64 bits loses
    // nothing. A NaN passes this line, since comparisons with it are false.
    if (value < 0 || (most > 0 && value > static_cast<double>(most)) || value > 9.0e15) {
        ShowVolumeError(owner, COrderUtil::OrderCheckErrorString(VT_CHECK_TOO_MANY));
        cell->SetValue(static_cast<double>(order->Vol));
        return FALSE;
    }
    // Typing 2.5 gives a floor of 2, which differs, so the entry is refused. A NaN is refused here
    // too, because it is unequal even to itself.
    if (value != std::floor(value)) {
        ShowVolumeError(owner, CStrUtil::LoadResourceString(IDS_BAD_VOLUME));
        cell->SetValue(static_cast<double>(order->Vol));
        return FALSE;
    }
    // The value is now known to be whole and in range, which makes the cast exact. Zero is
    // accepted.
    order->Vol = static_cast<std::int64_t>(value);
    return TRUE;
}

} // namespace

// ---- futures and options ----------------------------------------------------------------

CViewTradeMFutOpt::CViewTradeMFutOpt() { m_bar.SetTrade(VT_DEAL_FUTURE); }

const TradeMPlan& CViewTradeMFutOpt::Plan() const { return kFutOptPlan; }

// Kind 2 is also the kind ChangeContract looks up when it needs an account for the contract
// dialog.
BOOL TradeMFutOptRules::AcceptsAccount(const AccInfo& account) { return account.kind == 0 || account.kind == 2; }

BOOL CViewTradeMFutOpt::AcceptsAccount(const AccInfo& account) const { return TradeMFutOptRules::AcceptsAccount(account); }

BOOL CViewTradeMFutOpt::CreateColumns() { return CViewTradeM::CreateColumns(); }

// Calls CViewTrade's version by name, so whatever CViewTradeM might add to this step is not run
// for this grid.
void CViewTradeMFutOpt::SetViewData(DWORD dwViewData) { CViewTrade::SetViewData(dwViewData); }

int CViewTradeMFutOpt::PickerType(const COrder& order, BOOL bVolume) const {
    return TradeMFutOptRules::PickerType(order, bVolume);
}

// Picks the picker for a row from its deal type and from whether the volume or the price cell
// asks. An option combination, for example, gives 4 for volume and -2 for price, and a stock in
// odd lots gives 1 for volume and -1 for price.
int TradeMFutOptRules::PickerType(const COrder& order, BOOL bVolume) {
    switch (order.DealType) {
    case VT_DEAL_STOCK: return bVolume ? (order.TT == VT_TT_ODDLOT ? 1 : 0) : -1;
    case VT_DEAL_FUTURE: return 2;
    case VT_DEAL_OPTION: return 4;
    case VT_DEAL_OPTION_COMBO: return bVolume ? 4 : -2;
    case VT_DEAL_OVERSEAS: return bVolume ? 6 : -1;
    case VT_DEAL_EMERGING: return bVolume ? 7 : -1;
    // A spread gets the same picker for price and volume here, while the Hong Kong grid answers -2
    // for a spread's price.
    case VT_DEAL_FUTURE_COMBO: return 2;
    default: return -1;
    }
}

// Legs on the same side add up, and legs on opposite sides give leg 2 less leg 1. With leg prices
// 30 and 50 that is 80 for two buys and 20 for a buy against a sell, and 50 and 30 on opposite
// sides give -20.
double CViewTradeMFutOpt::ComboPrice(const COrder& o) {
    const double leg1 = o.Leg1Price.ToDouble(), leg2 = o.Leg2Price.ToDouble();
    if (o.TT == VT_TT_OPTION_COMBO)
        return o.Leg1BS == o.Leg2BS ? leg2 + leg1 : leg2 - leg1;
    // A spread is traded at a price of its own, not its legs'.
    if (o.TT == VT_TT_FUTURE_COMBO)
        return o.Price.ToDouble();
    // Any other trade type has no combined price.
    return 0;
}

BOOL CViewTradeMFutOpt::UpdateLegPrice(const CString& symbol, CTradeMRec* pRow) {
    return TradeMFutOptRules::UpdateLegPrice(symbol, pRow);
}

// Reacts to a new quote for one symbol. TRUE means the row's current price was renewed; FALSE
// means the symbol is not the row's, the row lacks an order or price cell, or a needed quote is
// missing. Spreads follow their own contract, and other orders follow their legs.
BOOL TradeMFutOptRules::UpdateLegPrice(const CString& symbol, CTradeMRec* pRow,
                                       double (*comboPrice)(const COrder&), LPCTSTR logSource) {
    COrder* order = pRow ? pRow->GetOrder() : nullptr;
    CReportRecordItemNumber* cell = pRow ? pRow->PriceNowItem() : nullptr;
    if (!order || !cell)
        return FALSE;
    if (order->TT == VT_TT_FUTURE_COMBO) {
        // A spread is priced by the spread contract's own quote: its last
        // trade, else its reference. Without either the cell shows "--" and
        // the order keeps its last current price.
        const CString spread = TradeMSpreadSymbol(*order);
        // A quote of one of the legs does not move a spread row. The spread symbol is compared
        // without regard to case, unlike the leg symbols further down.
        if (spread.IsEmpty() || symbol.CompareNoCase(spread) != 0)
            return FALSE;
        CStockKey* key = PoolKey(spread);
        int v = key ? key->GetField(FID_PRICE) : QV_MISSING;
        if (QVIsMissing(v) && key)
            v = key->GetField(FID_REF);
        // Covers both a contract that is not in the pool and one with neither last trade nor
        // reference, as v holds the missing mark in each case.
        if (QVIsMissing(v)) {
            cell->SetValue(std::nan(""));
            return FALSE;
        }
        const double price = FieldPrice(key, v);
        // The order and the cell are set from the same value, so what is shown is what the order
        // carries.
        order->PriceNow = VTPrice::FromDouble(price);
        cell->SetValue(price);
        return TRUE;
    }
    if (symbol != order->StockID && symbol != order->Leg2StockID)
        return FALSE;
    if (order->TT == VT_TT_OPTION_COMBO) {
        // Each leg's last trade: a leg without one leaves the cell at "--"
        // and the order at its last current price (leg 2 still takes its
        // own when it has one).
        auto lastTrade = [](const CString& id, VTPrice* out) {
            // The output is left alone when there is no key or no last trade, so the caller can
            // fall back on what the order already holds.
            CStockKey* key = PoolKey(id);
            const int v = key ? key->GetField(FID_PRICE) : QV_MISSING;
            if (QVIsMissing(v))
                return false;
            *out = VTPrice::FromDouble(FieldPrice(key, v));
            return true;
        };
        // Leg 2's quote is held again when the pool has let it go (the row
        // holds both legs while it lives).
        if (CStockMgr2* pool = StockMgr(); pool && !order->Leg2StockID.IsEmpty() && !PoolKey(order->Leg2StockID))
            pool->AddPoolStockKey(order->Leg2StockID, 0);
        VTPrice leg1, leg2;
        // Leg 2 is read first and stored even if leg 1 then turns out to have no quote; leg 1 is
        // stored only when both are there. The combined price is therefore built from two live
        // quotes and not from one new and one old.
        const bool has2 = lastTrade(order->Leg2StockID, &leg2);
        if (has2)
            order->Leg2Price = leg2;
        if (!has2 || !lastTrade(order->StockID, &leg1)) {
            cell->SetValue(std::nan(""));
            return FALSE;
        }
        order->Leg1Price = leg1;
    } else {
        order->Leg1Price = PoolPrice(order->StockID);
        order->Leg2Price = PoolPrice(order->Leg2StockID);
    }
    // Equal legs are only logged and the price is still worked out: two legs at 50 on opposite
    // sides give 0, which looks the same as a missing price.
    if (order->TT == VT_TT_OPTION_COMBO && order->Leg1Price == order->Leg2Price)
        CQvLogMgr::WriteLog(logSource, "MultiPriceRT", "unknown pricing exception");
    // A caller may bring its own formula for the combined price; a null pointer selects
    // ComboPrice. Both read the leg prices from the order, so these must be set before this point.
    const double price = comboPrice ? comboPrice(*order) : CViewTradeMFutOpt::ComboPrice(*order);
    cell->SetValue(price);
    order->PriceNow = VTPrice::FromDouble(price);
    return TRUE;
}

// Works only on its arguments. A limit order's IOC or FOK falls back to ROD when slot 4 or 3 of
// the setting is not zero: IOC with value[4] at 1 becomes ROD, with 0 it stays IOC. Without a
// setting a limit order keeps its condition.
char TradeMFutOptRules::NormalizeCondition(const COrder& order, BOOL found, const TradeBarSetting& setting) {
    if (found && order.PT == VT_PT_LIMIT) {
        if (order.Cond == VT_COND_IOC && setting.value[4] != 0)
            return VT_COND_ROD;
        if (order.Cond == VT_COND_FOK && setting.value[3] != 0)
            return VT_COND_ROD;
        return order.Cond;
    }
    // A market order cannot keep ROD and is turned to IOC whatever the setting says; its IOC or
    // FOK stays as it is.
    if (order.PT == VT_PT_MARKET && order.Cond == VT_COND_ROD)
        return VT_COND_IOC;
    return order.Cond;
}

char TradeMFutOptRules::NormalizeCondition(const COrder& order) {
    TradeBarSetting setting;
    CDealMgr* mgr = DealMgr();
    // The setting is looked up for the active trade service. If there is no manager or no entry,
    // found is FALSE and the rule above does not read the setting.
    const BOOL found = mgr && mgr->GetTradeBarSetting(mgr->GetActServiceTSID(), 6, setting);
    return NormalizeCondition(order, found, setting);
}

// Brings the order's condition and the cell's list in line with its price type, so it has to run
// after the price type has changed.
void TradeMFutOptRules::ApplyConditionRule(CTradeMRec* pRow) {
    COrder* order = pRow->GetOrder();
    // Option combinations keep the condition they have, and their list is not rebuilt.
    if (order->TT == VT_TT_OPTION_COMBO)
        return;
    order->Cond = NormalizeCondition(*order);
    if (CDatRecItemCombo* cond = pRow->CondItem()) {
        // The list depends on the price type, so it is refilled before the selection is made; the
        // other order would select in the old list.
        FillTradeMConditionChoices(cond, order->PT);
        // Going through unsigned char keeps a character code above 127 from being sign-extended
        // into a large item value that matches no choice.
        cond->SetSelItemData(static_cast<DWORD_PTR>(static_cast<unsigned char>(order->Cond)));
    }
}

// Prices a two-leg order from what each leg can be dealt at now: the ask for a leg that is bought,
// the bid for one that is sold. FALSE leaves the price untouched, which the fallback in
// SetRowPriceType relies on.
BOOL TradeMFutOptRules::CombinationQuotePrice(CStockKey* key1, CStockKey* key2, char side1, char side2,
                                              double* price) {
    if (!key1 || !key2)
        return FALSE;
    // A side that is neither buy nor sell is refused here, as the lines below would otherwise read
    // it as a sell.
    for (char side : {side1, side2})
        if (side != VT_BS_BUY && side != VT_BS_SELL)
            return FALSE;
    const int v1 = key1->GetField(side1 == VT_BS_BUY ? FID_ASK : FID_BID);
    const int v2 = key2->GetField(side2 == VT_BS_BUY ? FID_ASK : FID_BID);
    return CombineLegQuotes(v1, key1->GetDecimalPt(), v2, key2->GetDecimalPt(), side1 == side2, price);
}

// Combines the legs as whole numbers on the finer of the two scales, so no rounding enters before
// the final division. For 1250 with 2 decimals and 305 with 1, the legs become 1250 and 3050:
// opposite sides give 1800 or 18.00, the same side gives 4300 or 43.00.
BOOL TradeMFutOptRules::CombineLegQuotes(long value1, int decimals1, long value2, int decimals2, BOOL sameSide,
                                         double* price) {
    if (!price)
        return FALSE;
    const long values[2] = {value1, value2};
    const int decimals[2] = {decimals1, decimals2};
    for (int i = 0; i < 2; ++i) {
        // No quote, or the market-price mark of an auction: no price to take.
        if (values[i] <= 0 || values[i] == QV_MISSING || values[i] == 999999999)
            return FALSE;
        // The cap on decimals bounds the scaling: a 32-bit quote times ten to the eighth is about
        // 2.1e17, and the sum of two such values still fits in 64 bits.
        if (decimals[i] < 0 || decimals[i] > 8)
            return FALSE;
    }
    const int d = std::max(decimals1, decimals2);
    long long scaled[2] = {values[0], values[1]};
    double unit = 1.0;
    for (int k = 0; k < d; ++k)
        unit *= 10.0;
    for (int i = 0; i < 2; ++i)
        for (int k = decimals[i]; k < d; ++k)
            scaled[i] *= 10;
    // The same rule as ComboPrice, leg 2 less leg 1 for opposite sides, so the result may be zero
    // or negative even though each leg must be above zero.
    const long long combined = sameSide ? scaled[1] + scaled[0] : scaled[1] - scaled[0];
    *price = static_cast<double>(combined) / unit;
    return TRUE;
}

void CViewTradeMFutOpt::SetRowPriceType(CTradeMRec* pRow, int nPriceType) {
    TradeMFutOptRules::SetRowPriceType(pRow, nPriceType);
}

// Switches a row between market and limit and sets price, price cell and condition to match. The
// order is changed in memory only; the caller writes it to the basket, as SetMarketPriceAll does
// after each row.
void TradeMFutOptRules::SetRowPriceType(CTradeMRec* pRow, int nPriceType, LPCTSTR logSource) {
    COrder* order = pRow->GetOrder();
    if (nPriceType == VT_PT_MARKET) {
        order->PT = VT_PT_MARKET;
        // A market order carries no price of its own, so the old limit price is dropped and does
        // not return if the row goes back to limit.
        order->Price = VTPrice();
    } else {
        order->PT = VT_PT_LIMIT;
        // Starts from the order's present price. The paths that find no usable quote leave this
        // value alone, so it is what the order ends up with.
        double price = order->Price.ToDouble();
        switch (order->TT) {
        case VT_TT_FUTURE:
        case VT_TT_OPTION: price = FitPrice(order->StockID, order->BS); break;
        case VT_TT_OPTION_COMBO:
            // An option combination is priced from its legs' bid and ask;
            // a leg without one keeps the legs' fitting prices below.
            if (CombinationQuotePrice(PoolKey(order->StockID), PoolKey(order->Leg2StockID), order->Leg1BS,
                                      order->Leg2BS, &price))
                break;
            // Reached when the legs' quotes could not be combined. Control then runs on into the
            // spread case, whose first test skips the spread contract for an option combination.
            CQvLogMgr::WriteLog(logSource, "CombinationFitPrice",
                                "a leg has no bid or ask; the legs' fitting prices are used");
            [[fallthrough]];
        case VT_TT_FUTURE_COMBO: {
            // A spread is priced by the spread contract's own quote; one
            // whose quote holds no price keeps the legs' fitting prices below.
            if (order->TT == VT_TT_FUTURE_COMBO) {
                // Success leaves the switch with the spread's own price, and the legs are not
                // consulted.
                if (SpreadFitPrice(TradeMSpreadSymbol(*order), order->BS, &price))
                    break;
                CQvLogMgr::WriteLog(logSource, "SpreadFitPrice",
                                    "the spread has no quote; the legs' fitting prices are used");
            }
            // The legs' fitting prices, each for its own side. A leg without
            // one leaves the price as it was: a missing price is never sent.
            const double leg1 = FitPrice(order->StockID, order->Leg1BS);
            const double leg2 = FitPrice(order->Leg2StockID, order->Leg2BS);
            // Relies on FitPrice giving 0 for a leg without a quote. Combining it anyway would
            // turn legs of 0 and 50 into a price of 50 that nobody quoted.
            if (leg1 == 0 || leg2 == 0) {
                CQvLogMgr::WriteLog(logSource, "CombinationFitPrice",
                                    "a leg has no price; the order's price is kept");
                break;
            }
            // Only an option combination with both legs on one side is summed; a spread is always
            // the difference, so 100 and 104 give 4.
            const bool sum = order->TT == VT_TT_OPTION_COMBO && order->Leg1BS == order->Leg2BS;
            price = sum ? leg2 + leg1 : leg2 - leg1;
            break;
        }
        default: break;
        }
        order->Price = VTPrice::FromDouble(price);
    }
    if (CDatRecItemComboSpinButton* cell = pRow->PriceItem()) {
        // The cell knows the market type or 0; every other price type is shown as an ordinary
        // typed price.
        cell->SetPriceType(order->PT == VT_PT_MARKET ? VT_PT_MARKET : 0);
        cell->SetValue(order->Price.ToDouble());
    }
    // Last, because the allowed conditions depend on the price type set above: a row that goes to
    // market with ROD leaves here with IOC.
    ApplyConditionRule(pRow);
}

void CViewTradeMFutOpt::SetMarketPriceAll() { TradeMFutOptRules::SetMarketPriceAll(*this); }

// Each row is changed through the view's own SetRowPriceType and then stored; the grid is redrawn
// once after the loop. Rows without an order are passed over.
void TradeMFutOptRules::SetMarketPriceAll(CViewTradeM& view) {
    for (int i = 0; i < view.GetRowCount(); ++i) {
        CTradeMRec* row = view.GetRow(i);
        if (!row || !row->GetOrder())
            continue;
        view.SetRowPriceType(row, VT_PT_MARKET);
        view.UpdateBucketOrder(row);
    }
    view.RefreshGrid();
}

// The flag and the result answer different questions: whether the rules dealt with this role at
// all, and whether the order should be written back. Roles the rules don't know go to the base.
BOOL CViewTradeMFutOpt::CommitCell(CTradeMRec* pRow, int role, LRESULT* pResult) {
    BOOL handled = FALSE;
    const BOOL write = TradeMFutOptRules::CommitCell(*this, pRow, role, &handled);
    return handled ? write : CViewTradeM::CommitCell(pRow, role, pResult);
}

BOOL TradeMFutOptRules::CommitCell(CViewTradeM& view, CTradeMRec* pRow, int role, BOOL* pHandled) {
    COrder* order = pRow->GetOrder();
    *pHandled = TRUE;
    switch (role) {
    case TRADEM_ROLE_COND:
        if (CDatRecItemCombo* cond = pRow->CondItem())
            order->Cond = static_cast<char>(cond->GetSelItemData());
        return TRUE;
    case TRADEM_ROLE_OFFSET:
        if (CDatRecItemCombo* offset = pRow->OffsetItem())
            order->Offset = static_cast<int>(offset->GetSelItemData());
        return TRUE;
    // Answers TRUE even for a refused volume. The order then still has its old volume, so writing
    // it back changes nothing.
    case TRADEM_ROLE_VOL: CommitVolumeAsEntered(&view, pRow); return TRUE;
    case TRADEM_ROLE_PRICE: {
        // The type is read before CommitPrice runs. A row that was a limit order beforehand keeps
        // its condition; any other has its condition and choice list worked out again after the
        // typed price.
        const int before = order->PT;
        view.CommitPrice(pRow);
        if (before != VT_PT_LIMIT)
            ApplyConditionRule(pRow);
        return TRUE;
    }
    default: *pHandled = FALSE; return FALSE;
    }
}

// TRUE says the button belonged to this grid, even if the customer cancelled the dialog and the
// contract stayed.
BOOL CViewTradeMFutOpt::OnRowButton(CTradeMRec* pRow, int nAction) {
    if (nAction != TRADEM_ACTION_CONTRACT)
        return FALSE;
    ChangeContract(pRow);
    return TRUE;
}

BOOL CViewTradeMFutOpt::ChangeContract(CTradeMRec* pRow) { return TradeMFutOptRules::ChangeContract(*this, pRow); }

// Replaces the contract or contracts of a row through the symbol dialog. The work is done on a
// copy of the order, and every failure returns before that copy is taken over, so a cancelled
// dialog, an unknown symbol or a refusal by the pool leaves the row as it was.
BOOL TradeMFutOptRules::ChangeContract(CViewTradeM& view, CTradeMRec* pRow) {
    COrder* order = pRow ? pRow->GetOrder() : nullptr;
    CStockMgr2* pool = StockMgr();
    if (!order || !pool)
        return FALSE;
    // The futures account the contract is for: the order's own, or the
    // service's first one for an order without an account.
    std::vector<AccInfo> accounts;
    CDealMgr* mgr = DealMgr();
    // The account list stays empty if no matching account is found; the dialog is opened all the
    // same.
    if (CTradeServiceDat* service = mgr ? mgr->GetTradeService(mgr->GetActServiceTSID()) : nullptr)
        if (const AccInfo* a = service->FindAccount(2, order->Account.IsEmpty() ? nullptr : order->Account.GetString()))
            accounts.push_back(*a);

    // Everything not set below, such as account and volume, carries over from the old order.
    COrder next = *order;
    CString name;
    const int deal = order->DealType;
    if (deal == VT_DEAL_FUTURE || deal == VT_DEAL_OPTION) {
        CString id;
        // Any result other than 1, or an empty id, ends the change with nothing touched.
        if (CallSymbolDlgSearch(&view, deal, accounts, id, name, order->StockID) != 1 || id.IsEmpty())
            return FALSE;
        next.StockID = id;
    } else if (deal == VT_DEAL_OPTION_COMBO || deal == VT_DEAL_FUTURE_COMBO) {
        // The dialog takes a side as 1 for buy, 0 for sell and -1 for neither. Both flags are read
        // again after it returns.
        int flag1 = order->Leg1BS == VT_BS_BUY ? 1 : (order->Leg1BS == VT_BS_SELL ? 0 : -1);
        int flag2 = order->Leg2BS == VT_BS_BUY ? 1 : (order->Leg2BS == VT_BS_SELL ? 0 : -1);
        // Only an option combination has a side of its own to pass in. For a spread it is derived
        // from leg 2 afterwards.
        char side = deal == VT_DEAL_OPTION_COMBO ? order->BS : VT_BS_NONE;
        CSymbolInfoFutOpt leg1, leg2;
        if (CallSymbolDlgSearchM(&view, deal, accounts, flag1, flag2, side, leg1, leg2, order->StockID,
                                 order->Leg2StockID) != 1 ||
            leg1.id.IsEmpty() || leg2.id.IsEmpty())
            return FALSE;
        if (deal == VT_DEAL_FUTURE_COMBO) {
            // Both the spread the row holds and the new one must be spreads.
            CString before, after;
            if (!COrderUtil::MakeFutureMProdID(order->StockID, order->Leg2StockID, before) ||
                !COrderUtil::MakeFutureMProdID(leg1.id, leg2.id, after))
                return FALSE;
            // A spread's side is that of leg 2, and leg 1 takes the opposite one. With flag2 at 1
            // the spread and leg 2 are buys and leg 1 is a sell, which fits a price of leg 2 less
            // leg 1.
            next.BS = flag2 != 0 ? VT_BS_BUY : VT_BS_SELL;
            next.Leg2BS = next.BS;
            next.Leg1BS = next.BS == VT_BS_BUY ? VT_BS_SELL : VT_BS_BUY;
        } else {
            // An option combination needs a definite side from the dialog; without one the change
            // is dropped.
            if (side != VT_BS_BUY && side != VT_BS_SELL)
                return FALSE;
            next.BS = side;
            next.Leg1BS = flag1 != 0 ? VT_BS_BUY : VT_BS_SELL;
            next.Leg2BS = flag2 != 0 ? VT_BS_BUY : VT_BS_SELL;
        }
        next.StockID = leg1.id;
        next.Leg2StockID = leg2.id;
        name = leg1.name + "/" + leg2.name;
    } else {
        return FALSE;
    }
    // The trade ids of the new contracts.
    CString code;
    // Translates the quote symbol into the id used for trading. This comes before any hold is
    // taken, so a symbol that cannot be translated needs no undoing.
    if (!COrderUtil::ConvertSymbol(next.StockID, deal, next.ID, code))
        return FALSE;
    // Stored at once, because the same variable receives leg 2's code on the next line. The order
    // keeps the code of leg 1.
    next.SymbolCode = code;
    if (next.IsTwoLeg() && !COrderUtil::ConvertSymbol(next.Leg2StockID, deal, next.Leg2ID, code))
        return FALSE;

    // The new contracts are held first, then the old ones let go: a contract
    // chosen again keeps its hold, and nothing changes when the pool refuses.
    std::vector<CString> taken;
    // Computed once from the new order and used again further down for the database refresh and
    // the price update.
    const std::vector<CString> wanted = TradeMPoolSymbols(next);
    for (const CString& id : wanted) {
        if (!pool->AddPoolStockKey(id, 0) || !pool->GetPoolStockKey(id)) {
            // A symbol the order can do without is skipped when the pool refuses it; for any other
            // the change is given up.
            if (!TradeMPoolSymbolNeeded(next, id))
                continue;
            // Drops only the holds taken in this loop, so the old contracts stay held for the row
            // that keeps them.
            for (const CString& t : taken)
                pool->DelPoolStockKey(t);
            return FALSE;
        }
        taken.push_back(id);
    }
    // Has to run while the order still names the old contracts: after the takeover below their
    // symbols would be lost and their holds could not be dropped.
    for (const CString& id : TradeMPoolSymbols(*order))
        pool->DelPoolStockKey(id);
    for (const CString& id : wanted)
        if (CStockKey* key = pool->GetPoolStockKey(id))
            key->UpdateDBData(2, "");

    // The prices belong to the old contracts and would be wrong for the new ones. The cells are
    // emptied below in the same way, so no old price stays on screen.
    next.Price = VTPrice();
    next.PriceNow = VTPrice();
    next.Leg1Price = VTPrice();
    next.Leg2Price = VTPrice();
    *order = next;
    pRow->SetName(name);
    if (auto* contract = dynamic_cast<CReportRecordItemProdID*>(pRow->ItemOf(TRADEM_ROLE_CONTRACT))) {
        contract->SetValue(ContractText(*order));
        contract->SetText2(name);
    }
    // The side may have changed with the new legs, so its cell is set from the order again.
    if (CDatRecItemCombo* sideCell = pRow->SideItem())
        sideCell->SetSelItemData(static_cast<DWORD_PTR>(static_cast<unsigned char>(order->BS)));
    if (CDatRecItemComboSpinButton* price = pRow->PriceItem())
        price->SetValue(0);
    if (CReportRecordItemNumber* now = pRow->PriceNowItem())
        now->SetValue(std::nan(""));
    // Comes after the order has its new symbols, since a price update is matched to a row by
    // symbol. Running it on the empty cells fills in a quote that is already there without waiting
    // for the next tick.
    for (const CString& id : wanted)
        view.UpdatePriceColumn(id);
    // Stores the finished order in the basket, once contracts, sides and prices are all in place.
    view.UpdateBucketOrder(pRow);
    view.GetGrid().RedrawControl();
    return TRUE;
}

// ---- emerging-market stocks ---------------------------------------------------------------

CViewTradeMEmerge::CViewTradeMEmerge() { m_bar.SetTrade(VT_DEAL_EMERGING); }

const TradeMPlan& CViewTradeMEmerge::Plan() const { return kEmergePlan; }

BOOL CViewTradeMEmerge::AddOrders(const std::vector<CBucketOrder*>& orders) {
    // Loading replaces what the grid shows. The overseas and Hong Kong versions of AddOrders have
    // no such step and add to the rows already there.
    ClearRows();
    BOOL all = TRUE;
    for (const CBucketOrder* stored : orders) {
        if (!stored)
            continue;
        // The row gets its own copy of the stored order and the store's key, which ties it to its
        // basket entry. Each row comes in ticked, whatever was stored.
        if (!AddOrder(std::make_unique<COrder>(stored->order), TRUE, stored->key)) {
            // Loading stops at the first order that cannot be added; the rows before it stay and
            // are drawn, and FALSE reports the gap.
            all = FALSE;
            break;
        }
    }
    RefreshGrid();
    return all;
}

BOOL CViewTradeMEmerge::CreateColumns() {
    // The base creates the columns from the plan, so they can be looked up by role and given this
    // market's pickers only after it has run.
    if (!CViewTradeM::CreateColumns())
        return FALSE;
    CXTPReportColumns* columns = GetGrid().GetColumns();
    if (auto* vol = dynamic_cast<CDatReportCol*>(columns->Find(Col(TRADEM_ROLE_VOL))))
        vol->SetPicker(new CDatVolPicker(&GetGrid(), 9, 1), TRUE);
    if (auto* price = dynamic_cast<CDatReportCol*>(columns->Find(Col(TRADEM_ROLE_PRICE))))
        price->SetPicker(new CDatPricePicker2(&GetGrid(), 7), TRUE);
    return TRUE;
}

void CViewTradeMEmerge::SetViewData(DWORD dwViewData) {
    CViewTrade::SetViewData(dwViewData);
    // Emerging-market orders take no market price: the button goes (before
    // the first layout, which then closes its gap).
    if (CWnd* market = GetDlgItem(IDC_TRADEM_MARKET_ALL)) {
        market->ShowWindow(SW_HIDE);
        market->EnableWindow(FALSE);
    }
}

// Handles the three cells with rules of their own and passes the rest to the base. FALSE here
// means that the expected cell was not there, so nothing was changed.
BOOL CViewTradeMEmerge::CommitCell(CTradeMRec* pRow, int role, LRESULT* pResult) {
    COrder* order = pRow->GetOrder();
    switch (role) {
    case TRADEM_ROLE_KIND: {
        // The kind changes what the row may carry; volume (in shares) and
        // price stay as they are.
        CDatRecItemCombo* kind = pRow->KindItem();
        if (!kind)
            return FALSE;
        order->TT = static_cast<int>(kind->GetSelItemData());
        if (CDatRecItemCombo* credit = pRow->CreditItem()) {
            // An odd-lot order has no credit type. The cell is locked and both it and the order go
            // to 0, so a type chosen earlier cannot stay in the order unseen. Switching to another
            // kind unlocks the cell but leaves it at 0.
            credit->Enable(order->TT != VT_TT_ODDLOT);
            if (order->TT == VT_TT_ODDLOT) {
                credit->SetSelItemData(0);
                order->OT = 0;
            }
        }
        // A kind of 2 locks the price cell; the price already in the order is kept.
        if (CDatRecItemComboSpinButton* price = pRow->PriceItem())
            price->Enable(order->TT != 2);
        return TRUE;
    }
    case TRADEM_ROLE_VOL: CommitVolumeAsEntered(this, pRow); return TRUE;
    case TRADEM_ROLE_DEALER: {
        // The chosen dealer's code and name, or none.
        auto* dealer = dynamic_cast<CDatRecItemComboBroke*>(pRow->ItemOf(TRADEM_ROLE_DEALER));
        if (!dealer)
            return FALSE;
        // Fills code and name together, so the two cannot come from different dealers.
        dealer->GetSelDealer(order->DealerCode, order->DealerName);
        return TRUE;
    }
    default: return CViewTradeM::CommitCell(pRow, role, pResult);
    }
}

// ---- overseas stocks ----------------------------------------------------------------------

CViewBRVHKTradeM::CViewBRVHKTradeM() : CViewBRVTradeM(423) { m_bar.SetTrade(VT_DEAL_OVERSEAS); }

const TradeMPlan& CViewBRVHKTradeM::Plan() const { return kOverseasPlan; }

// Wider than the Hong Kong grid, which takes kind 3 only. Kind 3 is also the one
// AssignOverseasAccount looks for.
BOOL CViewBRVHKTradeM::AcceptsAccount(const AccInfo& account) const {
    return account.kind == 0 || account.kind == 3 || account.kind == 4;
}

void CViewBRVHKTradeM::UpdateAccountColumn(LPCTSTR) {
    // The account column is always shown here.
    if (CXTPReportColumn* c = GetGrid().m_hWnd ? GetGrid().GetColumns()->Find(Col(TRADEM_ROLE_ACCOUNT)) : nullptr)
        c->SetVisible(TRUE);
}

BOOL CViewBRVHKTradeM::CreateColumns() {
    // The columns must exist before they can be adjusted, so the base runs first and a failure
    // there ends the setup.
    if (!CViewBRVTradeM::CreateColumns())
        return FALSE;
    CXTPReportColumns* columns = GetGrid().GetColumns();
    // The order type is never chosen for an overseas order.
    if (auto* type = dynamic_cast<CDatRepColOT*>(columns->Find(Col(TRADEM_ROLE_CREDIT))))
        type->GetEditOptions()->GetConstraints()->RemoveAll();
    // The broker's configuration holds no price-step record here: the price
    // column does not step by the tick table.
    if (auto* price = dynamic_cast<CDatRepColPrice*>(columns->Find(Col(TRADEM_ROLE_PLAIN_PRICE))))
        price->EnableTickSteps(FALSE);
    return TRUE;
}

// Works in two passes: the rows are changed and drawn first, then all of them are written to the
// basket, including those left alone.
void CViewBRVHKTradeM::SetMarketPriceAll() {
    for (int i = 0; i < GetRowCount(); ++i) {
        auto* row = dynamic_cast<CBRVStockTradeRec*>(GetRow(i));
        COrder* order = row ? row->GetOrder() : nullptr;
        if (!order)
            continue;
        // Orders with a TT of 2 keep their price type and price.
        if (order->TT != 2) {
            order->PT = VT_PT_MARKET;
            order->Price = VTPrice();
            if (CDatRecItemComboSpin* cell = row->PlainPriceItem())
                cell->SetValue(0);
        }
    }
    RefreshGrid();
    for (int i = 0; i < GetRowCount(); ++i)
        UpdateBucketOrder(GetRow(i));
}

// Refuses a volume in three ways that differ in what stays and what is reported. Over the limit,
// the row takes the limit; negative or beyond exact range, it goes back to the old volume; with a
// fraction, it also goes back but reports TRUE. CommitCell hands this result on, so it decides
// whether the basket is written.
BOOL CViewBRVHKTradeM::CommitOverseasVolume(CTradeMRec* pRow) {
    COrder* order = pRow->GetOrder();
    CTradeMVolItem* cell = pRow->VolItem();
    if (!order || !cell)
        return FALSE;
    const double value = cell->GetValue();
    const std::int64_t most = CTradeUtility::MaxOrderUnits(*order);
    // With a limit of 1000 and 1500 typed, cell and order both become 1000. The futures and Hong
    // Kong grids go back to the previous volume in that case.
    if (most > 0 && value > static_cast<double>(most)) {
        // The most one order carries, in the row and not yet in the tab.
        ShowVolumeError(this, COrderUtil::OrderCheckErrorString(VT_CHECK_TOO_MANY));
        cell->SetValue(static_cast<double>(most));
        order->Vol = most;
        return FALSE;
    }
    // The upper bound matters when no limit is known; it keeps the cast below exact.
    if (value < 0 || value > 9.0e15) {
        ShowVolumeError(this, COrderUtil::OrderCheckErrorString(VT_CHECK_TOO_MANY));
        cell->SetValue(static_cast<double>(order->Vol));
        return FALSE;
    }
    if (value != std::floor(value)) {
        ShowVolumeError(this, CStrUtil::LoadResourceString(IDS_BAD_VOLUME));
        cell->SetValue(static_cast<double>(order->Vol));
        // The order still has its previous volume, so writing it back is harmless.
        return TRUE;
    }
    order->Vol = static_cast<std::int64_t>(value);
    return TRUE;
}

// TRUE means the order has an account afterwards. An account already in the order is kept, but the
// service must have one of kind 3 even then, because that is checked first.
BOOL CViewBRVHKTradeM::AssignOverseasAccount(COrder* pOrder) {
    CDealMgr* mgr = DealMgr();
    CTradeServiceDat* service = mgr ? mgr->GetTradeService(mgr->GetActServiceTSID()) : nullptr;
    const AccInfo* account = service ? service->FindAccount(3) : nullptr;
    if (!pOrder || !account)
        return FALSE;
    if (!pOrder->Account.IsEmpty())
        return TRUE;
    pOrder->Account = account->account;
    // The two texts are taken from the same account record as the number, so they stay together.
    pOrder->AccountText2 = account->text2;
    pOrder->AccountText3 = account->text3;
    return TRUE;
}

// Adds to the rows already in the grid and restores each row's stored tick. An order that gets no
// account, or that the grid refuses, ends the loading with FALSE.
BOOL CViewBRVHKTradeM::AddOrders(const std::vector<CBucketOrder*>& orders) {
    for (const CBucketOrder* stored : orders) {
        if (!stored)
            continue;
        auto order = std::make_unique<COrder>(stored->order);
        if (!AssignOverseasAccount(order.get()))
            return FALSE;
        // The tick is read from the stored entry, as the order itself has been moved into the row.
        if (!AddOrder(std::move(order), stored->selected != 0, stored->key))
            return FALSE;
    }
    RefreshGrid();
    return TRUE;
}

void CViewBRVHKTradeM::SetViewData(DWORD dwViewData) {
    CViewTrade::SetViewData(dwViewData);
    // Without a grid window there are no columns to change yet.
    if (!GetGrid().m_hWnd)
        return;
    CXTPReportColumns* columns = GetGrid().GetColumns();
    // In this view mode the price column is hidden; the order's price itself is not touched.
    if (dwViewData == 2)
        if (CXTPReportColumn* price = columns->Find(Col(TRADEM_ROLE_PLAIN_PRICE)))
            price->SetVisible(FALSE);
    // The order type is never offered for an overseas order here.
    if (CXTPReportColumn* type = columns->Find(Col(TRADEM_ROLE_CREDIT)))
        type->SetVisible(FALSE);
    GetGrid().RedrawControl();
}

BOOL CViewBRVHKTradeM::CommitCell(CTradeMRec* pRow, int role, LRESULT* pResult) {
    COrder* order = pRow->GetOrder();
    switch (role) {
    case TRADEM_ROLE_VOL: return CommitOverseasVolume(pRow);
    case TRADEM_ROLE_PLAIN_PRICE: {
        CDatRecItemComboSpin* cell = pRow->PlainPriceItem();
        if (!cell)
            return FALSE;
        // A broker that keeps its price types leaves the order's own.
        TradeDefaultSetting defaults{};
        CDealMgr* mgr = DealMgr();
        // The price type survives only if the defaults can be read and their second value is not
        // zero. Without a manager or a setting, a typed price makes the order a limit order.
        if (!(mgr && mgr->GetTradeDefault(defaults) && defaults.Values[1] != 0))
            order->PT = VT_PT_LIMIT;
        order->Price = VTPrice::FromDouble(cell->GetValue());
        return TRUE;
    }
    default:
        // Whatever cell was committed, the tab holds the row's order as the
        // grid shows it.
        CViewBRVTradeM::CommitCell(pRow, role, pResult);
        return TRUE;
    }
}

BOOL CViewBRVHKTradeM::ClickedCell(CTradeMRec* pRow, int role, LRESULT* pResult) {
    CViewBRVTradeM::ClickedCell(pRow, role, pResult);
    return TRUE;  // any click on a row writes its order back
}

// The dialog edits the row's order in place, so after it closes the cells are filled from the
// order and not the other way round.
BOOL CViewBRVHKTradeM::OnRowButton(CTradeMRec* pRow, int nAction) {
    COrder* order = pRow->GetOrder();
    if (nAction != TRADEM_ACTION_GTC || !order)
        return FALSE;
    // Anything but 1 means the settings were not taken: the cells and the basket stay as they are,
    // and the button still counts as handled.
    if (CDealMgr::GTCSettingDlg(order, GetParent() ? GetParent() : this) != 1)
        return TRUE;
    if (CDatRecItemComboSpin* price = pRow->PlainPriceItem()) {
        // A market order and the price types 7 and 54 carry no price of their own.
        price->Enable(order->PT != VT_PT_MARKET && order->PT != 7 && order->PT != 54);
        price->SetValue(order->Price.ToDouble());
    }
    if (CTradeMVolItem* vol = pRow->VolItem())
        vol->SetValue(static_cast<double>(order->Vol));
    pRow->RefreshGtcCells();
    // After the cells, so the basket gets the order in the state the row now shows.
    UpdateBucketOrder(pRow);
    // The good-till columns fit their new texts.
    GetGrid().AdjustColWidth(FALSE, {-1, 10});
    return TRUE;
}

BOOL CViewBRVHKTradeM::OnCellClick(CTradeMRec* pRow, int role) {
    if (role == TRADEM_ROLE_CREDIT)
        return FALSE;  // the order type is not chosen here
    return CViewBRVTradeM::OnCellClick(pRow, role);
}

// ---- Hong Kong stocks ---------------------------------------------------------------------

CViewTradeMHK::CViewTradeMHK() { m_bar.SetTrade(VT_DEAL_OVERSEAS); }

const TradeMPlan& CViewTradeMHK::Plan() const { return kHKPlan; }

BOOL CViewTradeMHK::CreateColumns() {
    if (!CViewTradeM::CreateColumns())
        return FALSE;
    if (auto* type = dynamic_cast<CDatReportCol*>(GetGrid().GetColumns()->Find(Col(TRADEM_ROLE_CREDIT)))) {
        // Removes the choices the base set up before adding the two that apply here. Their item
        // values are what CommitCell later stores in the order's OT.
        type->ClearChoices();
        type->AddChoice(CStrUtil::LoadResourceString(59582), kTypeLimit);
        type->AddChoice(CStrUtil::LoadResourceString(59580), kTypeNoLimit);
    }
    return TRUE;
}

void CViewTradeMHK::SetViewData(DWORD dwViewData) { CViewTrade::SetViewData(dwViewData); }

// Hides the market-price button and closes the gap it leaves, since moving the remaining buttons
// is not done by the base here.
void CViewTradeMHK::AdjustButtons() {
    CWnd* market = GetDlgItem(IDC_TRADEM_MARKET_ALL);
    // Also makes a second call harmless: once the button is hidden the method stops here, so the
    // other buttons are not shifted twice.
    if (!market || !market->IsWindowVisible())
        return;
    CRect gone;
    market->GetWindowRect(&gone);
    // SetWindowPos places a child window in its parent's client coordinates, so every rectangle is
    // converted before it is compared or used.
    ScreenToClient(&gone);
    market->ShowWindow(SW_HIDE);
    market->EnableWindow(FALSE);
    // Everything right of the button moves left by its width and the gap
    // to the next control.
    const UINT after[] = {IDC_TRADEM_DELETE, IDC_TRADEM_SEND, IDC_TRADEM_KEEP, IDC_TRADEM_IMPORT, IDC_TRADEM_EXPORT};
    // Finds the nearest control to the right of the button; INT_MAX stays if there is none, and
    // then nothing has to move.
    int next = INT_MAX;
    for (UINT id : after)
        if (CWnd* w = GetDlgItem(id)) {
            CRect at;
            w->GetWindowRect(&at);
            ScreenToClient(&at);
            if (at.left >= gone.right && at.left < next)
                next = at.left;
        }
    if (next == INT_MAX)
        return;
    // Measured from left edge to left edge, so the gap goes too. With the button from 100 to 160
    // and the next control at 166 the shift is 66: that control lands at 100 and the spacing after
    // it is kept.
    const int shift = next - gone.left;
    for (UINT id : after)
        if (CWnd* w = GetDlgItem(id)) {
            CRect at;
            w->GetWindowRect(&at);
            ScreenToClient(&at);
            if (at.left >= gone.right)
                w->SetWindowPos(nullptr, at.left - shift, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
}

// Differs from the futures rules in two places: an overseas order gets picker 6 for its price as
// well as its volume, and a spread gets -2 for its price.
int CViewTradeMHK::PickerType(const COrder& order, BOOL bVolume) const {
    switch (order.DealType) {
    case VT_DEAL_STOCK: return bVolume ? (order.TT == VT_TT_ODDLOT ? 1 : 0) : -1;
    case VT_DEAL_FUTURE: return 2;
    case VT_DEAL_OPTION: return 4;
    case VT_DEAL_OPTION_COMBO: return bVolume ? 4 : -2;
    case VT_DEAL_OVERSEAS: return 6;
    case VT_DEAL_EMERGING: return bVolume ? 7 : -1;
    case VT_DEAL_FUTURE_COMBO: return bVolume ? 2 : -2;
    default: return -1;
    }
}

// Takes only the leg whose symbol came in from the pool and leaves the other at its last stored
// price. The legs are tested separately, so a symbol used in both renews both.
BOOL CViewTradeMHK::UpdateLegPrice(const CString& symbol, CTradeMRec* pRow) {
    COrder* order = pRow ? pRow->GetOrder() : nullptr;
    CReportRecordItemNumber* cell = pRow ? pRow->PriceNowItem() : nullptr;
    if (!order || !cell)
        return FALSE;
    BOOL matched = FALSE;
    if (symbol == order->StockID) {
        order->Leg1Price = PoolPrice(symbol);
        matched = TRUE;
    }
    if (symbol == order->Leg2StockID) {
        order->Leg2Price = PoolPrice(symbol);
        matched = TRUE;
    }
    if (matched)
        cell->SetValue(CViewTradeMFutOpt::ComboPrice(*order));
    return matched;
}

void CViewTradeMHK::SetRowPriceType(CTradeMRec* pRow, int nPriceType) {
    COrder* order = pRow->GetOrder();
    if (nPriceType == VT_PT_MARKET) {
        order->PT = VT_PT_MARKET;
        order->Price = VTPrice();
    } else {
        order->PT = VT_PT_LIMIT;
        double price = order->Price.ToDouble();
        if (order->IsTwoLeg()) {
            const double leg1 = FitPrice(order->StockID, order->Leg1BS);
            const double leg2 = FitPrice(order->Leg2StockID, order->Leg2BS);
            // Sums the legs only for an option combination with both on one side. With 12 and 20
            // that gives 32, and any other two-leg order gives 8.
            const bool sum = order->DealType == VT_DEAL_OPTION_COMBO && order->Leg1BS == order->Leg2BS;
            price = sum ? leg2 + leg1 : leg2 - leg1;
        } else {
            price = FitPrice(order->StockID, order->BS);
        }
        order->Price = VTPrice::FromDouble(price);
    }
    if (CDatRecItemComboSpinButton* cell = pRow->PriceItem()) {
        cell->SetPriceType(order->PT == VT_PT_MARKET ? VT_PT_MARKET : 0);
        cell->SetValue(order->Price.ToDouble());
    }
}

BOOL CViewTradeMHK::AddOrders(const std::vector<CBucketOrder*>& orders) {
    BOOL all = TRUE;
    for (const CBucketOrder* stored : orders) {
        if (!stored)
            continue;
        // Rows are added ticked and keep their store key; the first one refused ends the loading,
        // and the rows before it stay.
        if (!AddOrder(std::make_unique<COrder>(stored->order), TRUE, stored->key)) {
            all = FALSE;
            break;
        }
    }
    RefreshGrid();
    return all;
}

BOOL CViewTradeMHK::CommitCell(CTradeMRec* pRow, int role, LRESULT* pResult) {
    COrder* order = pRow->GetOrder();
    switch (role) {
    // Passes the refusal on, so an invalid entry is not written back; the futures and
    // emerging-market grids answer TRUE here.
    case TRADEM_ROLE_VOL: return CommitVolumeAsEntered(this, pRow);
    case TRADEM_ROLE_CREDIT: {
        // The order type: without a limit the order carries no price.
        CDatRecItemCombo* type = pRow->CreditItem();
        if (!type)
            return FALSE;
        order->OT = static_cast<int>(type->GetSelItemData());
        const BOOL noLimit = order->OT == kTypeNoLimit;
        // Going back to a limit starts the row at its current price rather than the one it had
        // before, since choosing no limit has cleared that.
        order->Price = noLimit ? VTPrice() : order->PriceNow;
        if (CDatRecItemComboSpinButton* price = pRow->PriceItem()) {
            // The cell is locked while there is no limit, so no price can be typed into an order
            // that carries none.
            price->Enable(!noLimit);
            price->SetValue(order->Price.ToDouble());
        }
        return TRUE;
    }
    default: return CViewTradeM::CommitCell(pRow, role, pResult);
    }
}

BOOL CViewTradeMHK::OnCellClick(CTradeMRec* pRow, int role) {
    // The order-type column holds this grid's limit / no-limit choices, not
    // the stock grid's credit types.
    if (role == TRADEM_ROLE_CREDIT)
        return FALSE;
    return CViewTradeM::OnCellClick(pRow, role);
}

// Takes over orders handed in from elsewhere in the program as copies, leaving the given ones
// alone. TRUE means at least one row was added.
BOOL CViewTradeMHK::TakeContextOrders(const std::vector<COrder*>& orders, BOOL bOne) {
    // Each order is checked (the customer may keep one that fails); those
    // refused are left out, there is no row limit.
    CBucketOrderMgr* store = Store();
    BOOL added = FALSE;
    for (COrder* given : orders) {
        if (!given)
            continue;
        auto copy = std::make_unique<COrder>(*given);
        if (!CheckOrder(copy.get())) {
            // With bOne set, a failed check ends the call at once; otherwise only that order is
            // left out.
            if (bOne)
                return FALSE;
            continue;
        }
        CString key;
        // The basket comes first because it supplies the key the row is created with. Without a
        // store the row is still added, with an empty key.
        if (store && !store->AddOrder(m_hWnd, GetBucketTabKey(), copy.get(), 1, key))
            continue;
        if (!AddOrder(std::move(copy), TRUE, key)) {
            // Takes the entry out again when the grid refuses the row, so the basket holds no
            // order that has no row to show it.
            if (store)
                store->RemoveOrder(m_hWnd, GetBucketTabKey(), key);
            continue;
        }
        added = TRUE;
    }
    RefreshGrid();
    return added;
}

// Narrower than the overseas basket, which takes kinds 0 and 4 as well.
BOOL CViewTradeMHK::AcceptsAccount(const AccInfo& account) const { return account.kind == 3; }
