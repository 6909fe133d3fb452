#pragma once
// Orders from the cells of the option T-quote: the legs of the conversion and
// reversal columns (call, put and futures) as unsent COrder records that the
// user confirms in order entry.
#include "win32/cstring.h"

#include <memory>
#include <vector>

class CStockKey;
class COrder;
class COptionPaneWnd;
struct COptionSpreadRow;

namespace optionorder {

// The option product code of a contract id: the id cut before its first '0'
// and then before its first '1' ("TXO18000E4.TF" -> "TXO").
CString GetProductCode(const CString& optionId);
// The futures leg's id: the futures id before its '*', the month text and
// ".TF"; empty when the futures id has no '*' (no futures leg can be named).
CString FuturesLegID(const CString& futuresId, const CString& monthText);
// Futures multiplier / option multiplier from information table 12 (entries
// "product,multiplier,..."), in whole numbers; 0 when either is missing, the
// futures id has no '*' or the option multiplier is 0.
int GetLegRatio(const CString& futuresId, const CString& optionId);
// The same over a given table (rows of texts).
int LegRatioFromTable(const CString& futuresId, const CString& optionId,
                      const std::vector<std::vector<CString>>& table);
// Fills one leg for a symbol: deal kind and market by its symbol type, side
// 'B' or 'S', limit kind 4, condition 'I', price 0, the quantity, the trade
// service and the symbol's quote and trade ids. FALSE for a null key, a
// symbol type no order desk takes or another side.
BOOL FillOrderLeg(CStockKey* key, char side, int quantity, const CString& tsid, COrder& order);
// The call and put legs of column 1001 (buy the call at its ask, sell the
// put at its bid) or 1003 (the reverse). FALSE when either price is "--".
BOOL BuildOptionLegs(CStockKey* call, CStockKey* put, unsigned field, int quantity, const CString& tsid,
                     COrder& callLeg, COrder& putLeg);

// A double click on a cell of the pane's call or put grid: a quote column
// opens the main frame's order entry for the contract, priced from the
// column; an arbitrage column (put grid) hands its three legs, unsent, to the
// main frame's multi-leg order entry, with the active trade pane's service
// (none without a trade pane). A quote column without a price there is
// priced from the last or the reference price. TRUE when order entry opened
// for a quote column (the contract is then the page's symbol). Without a main
// frame, or for a cell that orders nothing, nothing opens and any legs built
// are freed. The notice before arbitrage orders comes on the first double
// click on an arbitrage cell of a contract after the frame armed it.
BOOL OpenOrderFromCell(COptionPaneWnd* pane, BOOL callSide, int visibleRow, int position);
// Whether the cell would start an order the trade side takes (the frame then
// shows the order cursor): a quote column of a contract, or a conversion or
// reversal cell with a value. Nothing is built and nothing opens.
BOOL TestOrderCell(COptionPaneWnd* pane, BOOL callSide, int visibleRow, int position);

// The two-leg order of a spread row's order cell: first leg `leg1`, second
// leg `leg2`, deal kind 3, priced at the cell's value, the sides by the
// spread type (1 buy-sell at the negated price, 2 sell-buy, 3 buy-sell, 4
// sell-buy at the negated price; another type sells a call leg and buys a
// put leg); the order's side is the second leg's. FALSE (order untouched)
// for an empty leg or a cell without a value ("--").
BOOL BuildSpreadOrder(const CString& leg1, BOOL leg1Call, const CString& leg2, BOOL leg2Call,
                      const CString& priceText, int spreadType, COrder& order);
// The spread grid's order column (visible row, column): with `test` only
// whether the first leg trades (the frame then sets the order cursor);
// otherwise the spread order goes, filled and unsent, to the trade page's
// multi-order view for the user to send, under the active trade pane's
// service. FALSE for another column, a row without its legs, legs the
// pane's pool does not hold, or when no trade pane takes the first leg.
BOOL OrderSpreadFromCell(COptionPaneWnd* pane, int visibleRow, int column, BOOL test);

} // namespace optionorder
