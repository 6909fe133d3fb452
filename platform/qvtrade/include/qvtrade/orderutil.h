#pragma once
// Helpers of the trade library around orders: the checks an order passes
// before it may leave (COrderUtil, CTradeUtility), the texts of its kinds
// (CTradeFormatUtil) and the copies of order lists that senders work on.
#include "qvtrade/order.h"

#include <cstdint>

class CTradeBar;
class CWnd;

// Check codes of COrder::IsValid and CTradeUtility::CheckOrder.
enum : int {
    VT_CHECK_OK = 1,
    VT_CHECK_NO_ACCOUNT = -1,
    VT_CHECK_NO_SYMBOL = -2,
    VT_CHECK_BAD_SIDE = -3,
    VT_CHECK_NO_QUANTITY = -4,      // zero or negative
    VT_CHECK_BAD_LOT = -5,          // not whole lots of a whole-lot order
    VT_CHECK_TOO_MANY = -6,         // above the most one order may carry
    VT_CHECK_NO_PRICE = -7,         // a limit order without a price above 0
    VT_CHECK_BAD_DECIMALS = -8,     // more decimals than the market's prices have
    VT_CHECK_OFF_TICK = -9,         // not on the tick table
    VT_CHECK_ABOVE_LIMIT = -10,     // above the day's limit-up price
    VT_CHECK_BELOW_LIMIT = -11,     // below the day's limit-down price
    VT_CHECK_BAD_PRICE_TYPE = -12,
    VT_CHECK_BAD_MARKET = -13,      // a market kind the library cannot send
    VT_CHECK_BAD_CONDITION = -14,   // an unknown condition, or ROD with a market order
    VT_CHECK_NO_SECOND_LEG = -15,
    VT_CHECK_NO_ORDER_NO = -16,     // a change or cancel without the broker's order number
    VT_CHECK_NOT_LESS = -17,        // a quantity change that does not cut the quantity
    VT_CHECK_BAD_GTC_DATE = -18,    // a good-till date that is no date or lies before the trading date
    VT_CHECK_NO_TRADE_TYPE = -19,   // a stock order whose trade type was never chosen (VT_TT_NONE)
};

// How prices of a symbol are checked: its decimals, its tick table
// (market::TickRule), and its daily limits in millionths when it has them.
struct VTPriceRule {
    int decimals = 2;
    int tickRule = 0;           // a market::TickRule; -1: no tick table (any step of the decimals)
    bool hasLimits = false;
    std::int64_t limitUp = 0;
    std::int64_t limitDown = 0;
    bool signedPrices = false;   // spreads: 0 and negative prices are real
};

// The bits of CTradeUtility::GetPriceRuleOpt.
enum : int {
    VT_PRICEOPT_KEEP = 0x1,      // the limit price has the market's decimals: shown as given
    VT_PRICEOPT_ROUND = 0x2,     // it has more: shown as PriceOnTick puts it
    VT_PRICEOPT_NONE = 0x4,      // no limit price: the price field stays empty
    VT_PRICEOPT_OFFLINE = 0x8,   // the service is not connected: shown, not sendable yet
};

class CStockKey;

class COrderUtil {
public:
    // The words of a check code (string resources; "" for VT_CHECK_OK).
    static CString OrderCheckErrorString(int code);
    // The same words for the order of one symbol, led by it ("[2330.TW] ...");
    // an empty symbol gives the words alone. The words are those of any
    // trade type.
    static CString OrderCheckErrorString(int code, const char* symbol);
    // The trade id of a quote id ("2330.TW" -> "2330") and its code.
    static BOOL ConvertSymbol(const char* text, int deal, CString& id, CString& code);
    // A number's text for showing: the digits of the whole part grouped by
    // thousands; `decimals` 0 or more also rounds to that many places (half
    // away from zero), -1 keeps the fraction as it is. A text that is no plain
    // decimal number comes back unchanged.
    static CString ConvertNumber(const CString& text, int decimals = -1);
    // The text of a broker (an emerging-stock dealer): "code name", the code
    // alone when the name is empty, the name alone without a code.
    static CString ConvertBroker(const CString& code, const CString& name);
    // The text of a symbol given by its code and name: form 0 the code, any
    // other form the code and, when there is one, the name after a blank.
    static CString FormatSymbolString(const CString& code, const CString& name, int form);
    // A date yyyymmdd and a time hhmmss as one number that orders like them.
    static std::int64_t ConvertTime(long date, long time) { return static_cast<std::int64_t>(date) * 1000000 + time; }
    // The query type of a trade type: 1 stock, 2 futures and options, 3
    // overseas (the overseas trade types are 100 and above).
    static int Transform(int tt);
    // The deal kind (VT_DEAL_*) of a query type of Transform: stock, futures
    // or overseas. A trade type of that group (`tt`, -1 for none) picks the
    // kind within it: options, two-leg futures, emerging stocks. An unknown
    // query type gives VT_DEAL_STOCK.
    static int Convert(int queryType, int tt = -1);
    // The order type of a report's order-type digit (0 ordinary, 1 pre-order;
    // other digits as they stand).
    static int ConvertVTP_OT_ForActRep(int value) { return value < 0 ? 0 : value; }
    // Whether a symbol text is one a trade id can be: 1 to 20 letters,
    // digits, '.', '/' or '-'.
    static BOOL IsValidSymbol(const char* text);
    // The price to trade a symbol at now on side `bs`: a sell takes the best
    // bid, a buy the best ask, and either falls back on the last trade, then
    // the reference price. 0 without a key or a usable price.
    static double GetFitPrice(CStockKey* key, char bs);
    // The same as an integer in units of the symbol's decimals (*decimals
    // set to their count); 0 when there is none.
    static long GetFitPriceLong(CStockKey* key, char bs, int* decimals);

    // The two month contracts of a calendar-spread id: the first contract,
    // '/', then the second month ("TXFK6/L6") or the second contract of the
    // same product ("TXFK6/TXFL6"), with the market part after the last '.'
    // put on both ("TXFK6/L6.TF" gives "TXFK6.TF" and "TXFL6.TF"). A month
    // is a futures month letter (A to L) and a year digit. FALSE, both
    // outputs empty, for any other text: one contract, two products, the
    // same month twice.
    static BOOL FutureMID2TwoID(const char* symbol, CString& first, CString& second);
    // The calendar-spread id of two month contracts of one product and
    // market, the reverse of FutureMID2TwoID ("TXFK6.TF" and "TXFL6.TF" give
    // "TXFK6/L6.TF"). FALSE, `spread` empty, when the two cannot form one.
    static BOOL MakeFutureMProdID(const char* first, const char* second, CString& spread);
    // The quote side whose price an order of deal kind `deal` on side `bs`
    // takes, by the price-side rule the customer set for that market in the
    // trade settings (CTPSettingType of setting type `deal`): 0 the other
    // side's price (a buy takes the ask 'S', a sell the bid 'B'), 1 the
    // order's own side, 2 the last trade ('N'). 'N' also for a side that is
    // neither buy nor sell; without trade settings the rule is 0.
    static char GetTradeSetBS(int deal, char bs);

    // A price already multiplied by the quote library's scale, as its integer:
    // rounded half away from zero, held inside the int range above the
    // missing-value mark (0 for NaN).
    static long Double2Long(double value);
    // The price quote side `side` of a quote id shows now ('B' the best bid,
    // 'S' the best ask, 'N' the last trade), read through the trade
    // library's quote pool. FALSE when the quote has no such price (none
    // traded yet, an empty side): no other price stands in for it.
    static BOOL GetQuoteSidePrice(const char* quoteId, char side, VTPrice* price);
};

class CTradeFormatUtil {
public:
    // The contract text of a two-leg order from its legs' trade ids: form 0
    // both ids ("TXO17500K6/TXO17600K6"), form 1 the spread's own text
    // ("TXFK6/L6"; form 0 when the two form no spread).
    static CString FormatFutOpt2FootToOne(const CString& leg1, const CString& leg2, int form = 0);
    // "現股", "零股", "融資", "融券", "興櫃" ... of a stock trade type.
    static CString FormatStockTypeString(int tt);
    // "新倉", "平倉", "當沖", "自動" of an open/close code.
    static CString FormatFutOptTypeString(int offset);
    // The text of an open/close code in a choice of codes (as above).
    static CString GetOffserString(int offset) { return FormatFutOptTypeString(offset); }
    // "ROD", "IOC", "FOK" of a condition; the price-type word ("限價",
    // "市價") in `text` and the condition's number (0, 1, 2) as the result.
    static int FormatGTCType(int pt, char cond, CString& text);
    // The words of a good-till rule (COrder::GTCRule): 0 "當日有效", 1
    // "長效至指定日", 2 "長效至取消"; empty for any other.
    static CString FormatGTCRule(int rule);
    // The name of an order action (6901 cancel, 6902 change quantity, 6903
    // change price, ...) as the process logs write it.
    static CString GetProcessString(int action);
    // The side word ("買", "賣").
    static CString FormatSideString(char bs);
    // Holding quantity `q` (1 to 18, COrder::HoldingValue) of a stock
    // holding in shares (GetTT3), and its odd-lot part, the shares beyond
    // whole trading units (GetTT1). 0 for a quantity outside 1..18.
    static std::int64_t GetTT3(const COrder& order, int q);
    static std::int64_t GetTT1(const COrder& order, int q);
};

class CTradeUtility {
public:
    // Copies of the orders of a list, one new COrder each; FALSE (and
    // nothing in `copy`) when the list holds a null order.
    static BOOL DupOrderArray(const COrderArray& orders, COrderArray& copy);
    // Copies every copy back over the order it was made from, then deletes
    // the copies and empties `copy`.
    static void DeleteOrderArrayCopy(COrderArray& orders, COrderArray& copy);
    // Deletes the orders of a list and empties it.
    static void DeleteOrderArray(COrderArray& orders);

    // The market of an overseas order: its exchange ("HK", "US"), else the
    // suffix of its quote id ("AAPL.US"), "HK" when neither names one.
    static CString OverseasMarket(const COrder& order);
    // The name the quote layer gives a quote id ("" when it does not know it).
    static CString SymbolName(const char* quoteId);
    // The quantity unit of an order as the customer counts it: 張 for board
    // lots, 口 for futures and options, 股 for shares.
    static CString VolumeUnitText(const COrder& order);

    // The price rule of an order's market: tick table and decimals of its
    // deal kind, refined (warrants, decimals, limits) by the quote layer's
    // attributes of `StockID` when it knows the symbol.
    static VTPriceRule GetPriceRule(const COrder& order);
    // What an order entry does with the price of an order it is handed
    // (VT_PRICEOPT bits): a limit price written with its market's decimals
    // is kept as given (the check before the send judges its tick), one
    // with more decimals (a quote's floating value) is moved onto the tick,
    // an order without a limit price (or with none given, 0) leaves the
    // field empty;
    // a service not connected (`connState` not VT_CONN_READY) is marked so
    // that the entry tells the customer it cannot send yet. FALSE for a null
    // `options`.
    static BOOL GetPriceRuleOpt(const COrder& order, int connState, int* options);
    // The order's limit price put on its market's tick and decimals: the
    // tick at or below it for a buy, at or above it for a sell, the nearest
    // for no side (the daily limits are left to CheckOrder). Spreads
    // (signed prices) are only put on the decimals.
    static VTPrice PriceOnTick(const COrder& order, const VTPriceRule& rule);
    // The check of a new order against a rule: VT_CHECK_OK or a check code.
    static int CheckOrder(const COrder& order, const VTPriceRule& rule);
    // The check of one price against a rule.
    static int CheckPrice(VTPrice price, const VTPriceRule& rule);
    // The most units one order may carry (shares for stocks): 499 lots of a
    // whole-lot stock order, 999 shares of an odd-lot one, 100 futures or
    // options contracts at a limit and 10 at the market; 0 without a cap.
    static std::int64_t MaxOrderUnits(const COrder& order);

    // ---- order-entry bars of trade view sets (tradebarsetup.cpp)
    // Sets up `bar` for service `tsid` and creates it in `host`: the
    // service's markets (SetupMarketInfo), the layout handler of the class
    // named `layoutClass` (CTradeBarLayout when the name is empty or names
    // no such class), the market kinds the service trades, `quote` for the
    // quote line, no indicator, the market kind of the bar type `barType`
    // (3 futures and options, 4 emerging stock, 5 overseas stock, any other
    // the service's first market), then the entry's view data 4 and the
    // deal manager's credit type. `mode` is the host kind (3 a trade window)
    // and is kept by the bar's host. FALSE without bar, host or deal
    // manager, or when the bar cannot be made.
    static BOOL SetupTradeBar(LPCSTR tsid, CTradeBar* bar, CWnd* host, int mode, BOOL quote,
                              LPCSTR layoutClass, int barType);
    // The market kind (VT_DEAL) a trade view set's bar type shows; -1 for
    // a type that names none (the bar keeps the service's first market).
    static int TradeBarTypeToDeal(int barType);

    // ---- web logins (weblogin.cpp)
    // The two texts a broker's web page takes a customer's secret in: the
    // time part (local time "yyyymmddhhmmss") and the secret part (the
    // source in Base64); both go into the text EncryptData seals. `extra`
    // is not used. FALSE for a null source.
    static BOOL EncryptMessage(LPCSTR source, CString& timePart, CString& secretPart, LPCSTR extra = "");
    // Seals a login text for the broker whose header block `headers` names
    // the customer ("X-Vexo-UID") and the login's session key
    // ("X-Vexo-AUTHKEY"): the body "data=<sealed>" (crypt/websession.h) in
    // a new buffer the caller frees with delete[], and the header lines of
    // the body's form added to `headers`. Null (length 0) when the block
    // lacks either header or sealing fails.
    static BYTE* EncryptData(LPCSTR text, CString& headers, DWORD& length);
    // The three values a broker's web trade page checks, from the login ID,
    // the launch parameter b and the launch token: the first the local time
    // ("yyyymmddhhmmss"), the second the lower-case hexadecimal
    // HMAC-SHA256, keyed by the token, of login ID, b and that time (each
    // ended by a line feed), the third the login ID in Base64.
    static void EncryptWebMessage(LPCSTR loginId, LPCSTR paramB, LPCSTR token, CString& first, CString& second,
                                  CString& third);
};
