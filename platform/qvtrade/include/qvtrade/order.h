#pragma once
// The order record of the trade library (qvTrade): one order as the trade
// panes, views, reports and the order-entry bars build, show and send it.
//
// Quantities are integers in single units (shares for stocks, contracts for
// futures and options). Prices are VTPrice values: exact decimals held as an
// integer count of millionths, so a price typed, read from a quote or from a
// broker's report reaches the broker as the same decimal text, never through
// a floating value.
#include "win32/afxcoll.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <compare>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// Market kinds of an order (COrder::DealType).
enum VT_DEAL : int {
    VT_DEAL_STOCK = 0,
    VT_DEAL_FUTURE = 1,
    VT_DEAL_OPTION = 2,
    VT_DEAL_OPTION_COMBO = 3,   // two legs
    VT_DEAL_OVERSEAS = 4,       // Hong Kong and other overseas stocks
    VT_DEAL_EMERGING = 5,       // emerging stocks
    VT_DEAL_FUTURE_COMBO = 6,   // two legs (calendar spread)
};

// The account kind (AccInfo) that trades a market kind: 1 stock (stocks and
// emerging stocks), 2 futures and options, 3 Hong Kong; -1 for another kind.
inline int DealToAccountKind(int deal) {
    switch (deal) {
    case VT_DEAL_STOCK:
    case VT_DEAL_EMERGING: return 1;
    case VT_DEAL_FUTURE:
    case VT_DEAL_OPTION:
    case VT_DEAL_OPTION_COMBO:
    case VT_DEAL_FUTURE_COMBO: return 2;
    case VT_DEAL_OVERSEAS: return 3;
    default: return -1;
    }
}

// Trade types of a Taiwan stock order (COrder::TT).
enum VT_TT : int {
    VT_TT_CASH = 0,        // whole lots
    VT_TT_ODDLOT = 1,      // single shares
    VT_TT_MARGIN = 3,
    VT_TT_SHORT = 4,
    VT_TT_FUTURE = 5,
    VT_TT_OPTION = 6,
    VT_TT_OPTION_COMBO = 8,
    VT_TT_EMERGING = 9,
    VT_TT_FUTURE_COMBO = 10,
    VT_TT_GTC = 102,       // an overseas order good till a date (GTCParam2)
    VT_TT_NONE = 999,      // not chosen yet: the order-entry bar keeps its own kind
};

// Order types of an overseas order (COrder::OT).
enum : int {
    VT_OT_ORDINARY = 0,
    VT_OT_PREORDER = 1,    // waits at the broker for the market's open
};

// "No value" of the good-till time and date (COrder::GTCParam1, GTCParam2).
enum : long {
    VT_GTC_NO_TIME = 999999,
    VT_GTC_NO_DATE = 99999999,
};

// Sides (COrder::BS, Leg1BS, Leg2BS).
enum VT_BS : char {
    VT_BS_BUY = 'B',
    VT_BS_SELL = 'S',
    VT_BS_NONE = 'N',
};

// Price types (COrder::PT).
enum VT_PT : int {
    VT_PT_LIMIT = 0,
    VT_PT_MARKET = 4,
};

// Order conditions of futures and options (COrder::Cond).
enum VT_COND : char {
    VT_COND_ROD = 'R',
    VT_COND_IOC = 'I',
    VT_COND_FOK = 'F',
};

// Open and close codes of futures and options (COrder::Offset).
enum VT_OFFSET : int {
    VT_OFFSET_OPEN = 0,
    VT_OFFSET_CLOSE = 1,
    VT_OFFSET_DAYTRADE = 2,     // shown in reports; the services take no such code
    VT_OFFSET_AUTO = 3,
};

// Bits of COrder::OrderFlags.
enum : int {
    VT_FLAG_ORDER_REPORT = 0x01,
    VT_FLAG_PREORDER_VIEW = 0x02,
    VT_FLAG_FILL_REPORT = 0x04,
    VT_FLAG_NO_SEND = 0x08,      // the order may not be sent
    VT_FLAG_OUTSIDE = 0x10,      // taken from outside the order-entry view
    VT_FLAG_SEND_FAILED = 0x80,  // the notice of sent orders: refused, or no answer came
    VT_FLAG_STRATEGY = 0x400,
};

// Bits of COrder::OrderFlags in a futures or options position record.
enum : int {
    // The record's volume and average price are this contract's own: a
    // single-contract position, or one leg of a two-leg position.
    VT_FLAG_POS_OWN_PRICE = 0x10,
    // Held as part of a two-leg position (option combination or futures
    // spread): not free to close on its own.
    VT_FLAG_POS_TWO_LEG = 0x20,
};

// What CDealMgr::SendOrder does with its orders.
enum AUTH_OPTION : int {
    AUTH_NEW = 0,            // place new orders
    AUTH_CANCEL = 1,         // cancel what is left of working orders
    AUTH_CHANGE_VOL = 2,     // cut the quantity of working orders to Vol
    AUTH_CANCEL_ONE = 5,     // cancel one order (as AUTH_CANCEL)
    AUTH_CANCEL_PREORDER = 6,  // take back an overseas pre-order still waiting for the open
    AUTH_CHANGE_PRICE = 13,  // give working orders the price Price
};

// An exact decimal price: an integer count of millionths.
class VTPrice {
public:
    static constexpr std::int64_t kScale = 1000000;
    static constexpr int kMaxDecimals = 6;

    constexpr VTPrice() = default;
    // value / 10^decimals (decimals 0..6).
    static VTPrice FromScaled(std::int64_t value, int decimals);
    // A decimal text ("590", "590.5", "-12.25", " 0.0500 "): at most six
    // decimals and 12 integer digits; false (and *out unchanged) otherwise.
    static bool FromText(std::string_view text, VTPrice* out);
    // The nearest millionth of a floating value, for prices that arrive as
    // floating values (grid cells, ladders); the exchange's decimals are then
    // checked by CTradeUtility::CheckOrder before the order leaves.
    static VTPrice FromDouble(double value);
    static constexpr VTPrice FromMicros(std::int64_t micros) {
        VTPrice p;
        p.micros_ = micros;
        return p;
    }

    constexpr std::int64_t Micros() const { return micros_; }
    constexpr bool IsZero() const { return micros_ == 0; }
    // The value in `decimals` places; false when it has more digits than that.
    bool ToScaled(int decimals, std::int64_t* out) const;
    // The text with exactly `decimals` places ("612.00"); digits beyond them
    // are rounded half away from zero. The shortest exact text with -1 ("612").
    std::string Text(int decimals = -1) const;
    double ToDouble() const { return static_cast<double>(micros_) / static_cast<double>(kScale); }

    constexpr auto operator<=>(const VTPrice&) const = default;

private:
    std::int64_t micros_ = 0;
};

class CXTPPropExchange;
class CStockTradeRec;   // the report row that shows an order (report-grid library)
class RAZRecord;        // a record of the trading service's answers (tshld)

// One order. Copyable; lists hold pointers that the holder deletes.
class COrder {
public:
    COrder() = default;
    COrder(const COrder&) = default;
    COrder& operator=(const COrder&) = default;
    virtual ~COrder() = default;

    // Single units per displayed unit: 1000 for whole-lot stock orders, 1
    // otherwise (odd lots, futures, options, overseas).
    int GetVolUnit() const;
    // 1 when quantities are shown with the unit word (lots), else 0.
    int GetVolUnitType() const;
    // The symbol as shown: form 0 the trade id, form 1 "id/second leg" for
    // two-leg orders, form 2 the quote id.
    CString FormatSymbolString(int form = 0) const;
    // 1 when the order may be sent as a new order; otherwise a negative
    // check code (VT_CHECK_*) that COrderUtil::OrderCheckErrorString words.
    // Prices are checked against the tick table of the market and, when the
    // quote layer knows the symbol, its daily limits.
    int IsValid() const;
    // Fill the order from a record of the day's orders of a query answer
    // (VTPResult_QueryAll: a stock order; VTPResult_TFXQueryAll: a futures or
    // options order). FALSE, the order unchanged, for a record of another
    // kind or without an order number.
    BOOL ImportQueryResData(const RAZRecord* record);
    BOOL ImportQueryFutOptData(const RAZRecord* record);
    // Fill the order from a fill record (VTPResult_QueryMatch: a stock fill;
    // VTPResult_TFXQueryMatch: a futures or options fill): the fill's price in
    // `Price`, its quantity in `Vol` and `MatchVol`, its time in `TradeTime`,
    // the fill-report flag set.
    BOOL ImportMatchResData(const RAZRecord* record);
    BOOL ImportFutOptQueryMatchData(const RAZRecord* record);
    // The overseas service's records: an order of the day's orders
    // (VTPResult_HKQueryMergeOrder), a fill (VTPResult_HKQueryMatch: like
    // ImportMatchResData) and a position (VTPResult_HKQueryHolding: the symbol,
    // market and currency, and the record's quantities in HoldingValue). An
    // order or fill names its market in `Exchange`; a good-till order comes
    // back with TT VT_TT_GTC and its date in GTCParam2. FALSE, the order
    // unchanged, for a record of another kind or without its key.
    BOOL ImportHKQueryResData(const RAZRecord* record);
    BOOL ImportHKMatchResData(const RAZRecord* record);
    BOOL ImportHKHoldingRec(const RAZRecord* record);
    // A stock holding of VTPResult_QueryHolding: the trade type, the symbol
    // and the record's 18 quantities (three groups: cash, margin and short,
    // each opening, current, open buy orders, bought today, open sell
    // orders, sold today) in HoldingValue, in shares.
    BOOL ImportStockHoldingRec(const RAZRecord* record);
    // A futures or options position of VTPResult_TFXQueryOI: the market and
    // trade type of its product, the symbol and side of each leg (the second
    // leg's side in Leg2BS), quantities in Vol and Vol2, average prices in
    // Leg1Price and Leg2Price, the current price, currency, open/close code
    // (VT_OFFSET_OPEN when the record has none), trading date and order
    // number; of a single contract's position, the part held in two-leg
    // positions in MixVol.
    BOOL ImportFutOptQueryOIData(const RAZRecord* record);
    // The position flags (VT_FLAG_POS_*) of a position record: a single
    // contract's record has its own price, and the two-leg bit as well when
    // all of it is held in two-leg positions; a two-leg record the two-leg
    // bit only.
    int PositionFlags() const;

    // Writes the order into a property-exchange section, or reads it back
    // (orders files and view settings): what the order is, its account and
    // symbols, sides, quantity and prices. Nothing of what the broker said.
    void DoPropExchange(CXTPPropExchange* px);

    // Whether the order is a two-leg order.
    bool IsTwoLeg() const { return DealType == VT_DEAL_OPTION_COMBO || DealType == VT_DEAL_FUTURE_COMBO; }
    // Whether the order is a futures spread the broker keeps as one contract:
    // its symbol code is the spread's id ("TXFK6/L6"), its legs the months.
    bool IsSpreadContract() const { return DealType == VT_DEAL_FUTURE_COMBO && SymbolCode.Find('/') >= 0; }

    // ---- what the order is
    CString TSID;           // trading service
    CString UID;            // login that owns the account
    CString Account;        // account number
    CString AccountText;    // second text of the account (notifications)
    CString AccountText2;   // display text
    CString AccountText3;
    CString AccountText4;
    int DealType = VT_DEAL_STOCK;
    int TT = VT_TT_CASH;
    char BS = VT_BS_NONE;
    int OT = 0;             // order type (0 ordinary; -1 not set)
    int PT = VT_PT_LIMIT;
    int Offset = VT_OFFSET_OPEN;
    char Cond = VT_COND_ROD;
    int OrderFlags = 0;
    CString ID;             // trade id of the symbol ("2330", "TXFF4", "TXO17500F4")
    CString SymbolCode;
    CString StockID;        // quote id ("2330.TW")
    CString Leg2ID;         // trade id of the second leg
    CString Leg2StockID;    // quote id of the second leg
    CString DealerCode;     // emerging stocks: the counterparty dealer's code
    CString DealerName;     // and name
    char Leg1BS = VT_BS_NONE;
    char Leg2BS = VT_BS_NONE;

    // ---- quantities (single units)
    std::int64_t Vol = 0;
    std::int64_t MatchVol = 0;
    std::int64_t CancelVol = 0;
    std::int64_t NewVol = 0;
    std::int64_t Vol2 = 0;
    std::int64_t MixVol = 0;    // a position: the part of Vol held in two-leg positions

    // ---- prices
    VTPrice Price;
    VTPrice Price2;
    VTPrice PriceNow;
    VTPrice Leg1Price;
    VTPrice Leg2Price;

    // ---- what the broker said
    CString OrderNo;        // the broker's order number
    CString OID;            // the broker's order id
    CString CID;            // the client's reference of a new order
    long TDate = 0;         // trading date yyyymmdd
    time_t OrderTime = 0;
    time_t TradeTime = 0;
    time_t NotifyTime = 0;
    int ReportCode = 0;     // the broker's state of the order (its status text below)
    char ReportMark = ' ';
    CString StatusText;
    // What the broker answered the order's last request: 1 when it left no
    // message (its code empty or "0"), 0 when it did; the code and message
    // are then in ErrorCode and ErrorText.
    int ResultState = 1;
    CString ErrorCode;
    CString ErrorText;
    CString KeyTemplate;
    CString Branch;
    CString Currency;
    CString CurrencyName;
    CString MarketName;
    CString Exchange;
    int MarketNo = 0;
    int MarketNo2 = 0;
    int MarketFlag = 0;
    bool RecordFlag = false;

    // ---- holdings (ImportStockHoldingRec: see there; ImportHKHoldingRec: the
    // position record's quantities in its order: [0] held now, [1] sellable, [2] bought today, [3] on open
    // sell orders, [4] sold today, [5] reserved, [6] stopped, [7] held at the
    // day's open; the rest 0.
    std::int32_t HoldingValue[18] = {};

    // ---- good-till orders (overseas, TT VT_TT_GTC)
    int GTCRule = 0;
    VTPrice GTCPrice;                 // trigger price; 0 none
    long GTCParam1 = VT_GTC_NO_TIME;  // hhmmss
    long GTCParam2 = VT_GTC_NO_DATE;  // the last day the order works, yyyymmdd

    // The good-till date the order carries to the broker: GTCParam2 of a
    // good-till order, 0 when it has none.
    long GoodTillDate() const {
        return TT == VT_TT_GTC && GTCParam2 > 0 && GTCParam2 != VT_GTC_NO_DATE ? GTCParam2 : 0;
    }

    // The report row showing the order (not owned).
    CStockTradeRec* Row = nullptr;
    // The sub-tab of a tab container view the order is meant for (a host
    // routing orders to a container's tab opens this sub-tab).
    int SubViewIndex = 0;
};

using COrderArray = CTypedPtrArray<CPtrArray, COrder*>;
