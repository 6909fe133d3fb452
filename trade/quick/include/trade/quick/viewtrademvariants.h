#pragma once
// The multi-order grids of the basket's other markets, each a CViewTradeM
// with its own columns, trade bar market and rules (the basket window makes
// the one its trade view set names):
//
//   CViewTradeMFutOpt  futures and options: single contracts, option
//                      combinations and futures spreads; orders without an
//                      account take the first futures account; a market-price
//                      row is never ROD (ROD turns IOC, and back).
//   CViewTradeMEmerge  emerging-market stocks: volumes in shares as typed,
//                      no market-price button, orders load without an account
//                      being bound.
//   CViewTradeMHK      Hong Kong stocks: volumes as typed, an order type of
//                      its own (limit, or none), no market-price button;
//                      orders handed over are each checked, those refused
//                      are left out and the others added.
//   CViewBRVHKTradeM   overseas stocks (a CViewBRVTradeM, with its account
//                      selector): every order must belong to an overseas
//                      account of the active service (one is given to an order
//                      without an account); the order-type column is never
//                      shown, the account column always.
#include "trade/quick/viewbrvtradem.h"
#include "trade/quick/viewtradem.h"
#include "qvtrade/dealmgr.h"

class CStockKey;

// What the futures-and-options grids (CViewTradeMFutOpt of the basket,
// CViewBRVTradeMFutOpt of the sub-brokerage service) do with their rows.
struct TradeMFutOptRules {
    static BOOL AcceptsAccount(const AccInfo& account);
    static int PickerType(const COrder& order, BOOL bVolume);
    // The current price of a two-leg row: an option combination's from its
    // legs' prices (combined by `comboPrice`, the grid's own rule; the
    // basket grid's when none), a futures spread's from the spread
    // contract's own quote. Equal leg prices of a combination are logged
    // under `logSource` (the grid's class name).
    static BOOL UpdateLegPrice(const CString& symbol, CTradeMRec* pRow,
                               double (*comboPrice)(const COrder&) = nullptr,
                               LPCTSTR logSource = "CViewTradeMFutOpt");
    // Price type 4 (price 0) or 0 (the fitting price of the order's kind);
    // the condition follows. A two-leg price worked out from fallbacks is
    // logged under `logSource` (the grid's class name).
    static void SetRowPriceType(CTradeMRec* pRow, int nPriceType, LPCTSTR logSource = "CViewTradeMFutOpt");
    static void SetMarketPriceAll(CViewTradeM& view);
    // The condition an order keeps for its price type: at a limit price the
    // broker's trade-bar setting (when `found`) turns IOC (fifth number not
    // 0) and FOK (fourth number not 0) into ROD; a market-price order cannot
    // rest for the day, so ROD turns IOC.
    static char NormalizeCondition(const COrder& order, BOOL found, const TradeBarSetting& setting);
    // The same with the active service's futures-and-options setting.
    static char NormalizeCondition(const COrder& order);
    // Applies the condition rule to a row and refreshes its condition
    // choices (option combinations keep theirs).
    static void ApplyConditionRule(CTradeMRec* pRow);
    // The limit price of an option combination from its legs' best quotes:
    // the ask (field 50) of a bought leg, the bid (field 49) of a sold one,
    // at the larger of the legs' decimals; the sum for equal sides, leg 2
    // less leg 1 otherwise. FALSE, *price untouched, when a leg has no key,
    // a side is neither buy nor sell or a quote field holds no price.
    static BOOL CombinationQuotePrice(CStockKey* key1, CStockKey* key2, char side1, char side2, double* price);
    // The combining itself: two legs' prices as whole numbers of their
    // decimals, brought to the larger number of decimals; FALSE for a value
    // that is no price (not above 0, missing, the market mark 999999999) or
    // decimals outside 0 to 8.
    static BOOL CombineLegQuotes(long value1, int decimals1, long value2, int decimals2, BOOL sameSide,
                                 double* price);
    // A committed cell of the futures-and-options columns; *pHandled FALSE
    // for the columns the grid's base handles. TRUE when the order is to be
    // written back.
    static BOOL CommitCell(CViewTradeM& view, CTradeMRec* pRow, int role, BOOL* pHandled);
    static BOOL ChangeContract(CViewTradeM& view, CTradeMRec* pRow);
};

class CViewTradeMFutOpt : public CViewTradeM {
    DECLARE_DYNCREATE(CViewTradeMFutOpt)
public:
    CViewTradeMFutOpt();
    const TradeMPlan& Plan() const override;
    int LoadAccountKind() const override { return 2; }
    BOOL AcceptsAccount(const AccInfo& account) const override;
    BOOL UpdateLegPrice(const CString& symbol, CTradeMRec* pRow) override;
    BOOL CreateColumns() override;
    // The trade view's own settings only: the price column and the
    // market-price button stay whatever the view data says.
    void SetViewData(DWORD dwViewData) override;
    // Every row to the market price (price type 4, price 0).
    void SetMarketPriceAll() override;
    // The price of a two-leg row: an option combination's from its legs'
    // prices (their sum when both legs are on one side, otherwise the second
    // leg less the first); a futures spread's is the order's own price; 0 for
    // any other order.
    static double ComboPrice(const COrder& order);
    // The row's contract button: the customer picks another contract (both
    // legs of a two-leg row) in the trade library's contract picker. The row
    // then holds the new contracts in the quote pool instead of the old ones,
    // its price is 0 and its current price that of the new contract; the
    // order goes back into the basket tab. A spread row whose legs cannot
    // form a spread, Cancel, or contracts the quote pool does not take leave
    // the row as it was. TRUE when the row changed.
    BOOL ChangeContract(CTradeMRec* pRow);

protected:
    BOOL CommitCell(CTradeMRec* pRow, int role, LRESULT* pResult) override;
    BOOL OnRowButton(CTradeMRec* pRow, int nAction) override;
    int PickerType(const COrder& order, BOOL bVolume) const override;
    BOOL PickerWhenNone() const override { return TRUE; }
    // Price type 4 (price 0) or 0 (the fitting price of the order's kind);
    // the condition follows.
    void SetRowPriceType(CTradeMRec* pRow, int nPriceType) override;

};

class CViewTradeMEmerge : public CViewTradeM {
    DECLARE_DYNCREATE(CViewTradeMEmerge)
public:
    CViewTradeMEmerge();
    const TradeMPlan& Plan() const override;
    BOOL AddOrders(const std::vector<CBucketOrder*>& orders) override;
    void SetViewData(DWORD dwViewData) override;
    // The volume column offers emerging-market share counts (picker 9) and
    // the price column emerging-market prices (picker 7) from the start.
    BOOL CreateColumns() override;

protected:
    BOOL CommitCell(CTradeMRec* pRow, int role, LRESULT* pResult) override;
    // Emerging-market shares trade at a limit price only: the price type
    // stays the limit.
    void SetRowPriceType(CTradeMRec* pRow, int nPriceType) override {}
};

class CViewBRVHKTradeM : public CViewBRVTradeM {
    DECLARE_SERIAL(CViewBRVHKTradeM)
public:
    CViewBRVHKTradeM();
    const TradeMPlan& Plan() const override;
    BOOL AcceptsAccount(const AccInfo& account) const override;
    void UpdateAccountColumn(LPCTSTR lpszTSID) override;
    // Each order of the tab, in order, with an overseas account; FALSE at the
    // first that has none (the rows before it stay).
    BOOL AddOrders(const std::vector<CBucketOrder*>& orders) override;
    void SetViewData(DWORD dwViewData) override;
    // The overseas columns; the order-type column offers no choices, and the
    // price column steps by the picker only.
    BOOL CreateColumns() override;
    // Every row but the after-hours ones to the market price; the plain
    // price cell is cleared. Every row goes back into the tab.
    void SetMarketPriceAll() override;
    // TRUE when the active service has an overseas account: an order without
    // an account is given the first one.
    virtual BOOL AssignOverseasAccount(COrder* pOrder);
    // A typed volume in shares: above what one order may carry the cell and
    // the order take that most (FALSE: the tab keeps its order); a negative
    // or fractional volume is refused, the cell back at the order's.
    BOOL CommitOverseasVolume(CTradeMRec* pRow);

protected:
    // Every committed cell but a volume above the most writes the row back.
    BOOL CommitCell(CTradeMRec* pRow, int role, LRESULT* pResult) override;
    BOOL ClickedCell(CTradeMRec* pRow, int role, LRESULT* pResult) override;
    BOOL OnCellClick(CTradeMRec* pRow, int role) override;
    // The good-till button: the trade library's good-till setting of the
    // row's order; its new values go into the cells and the tab.
    BOOL OnRowButton(CTradeMRec* pRow, int nAction) override;
};

class CViewTradeMHK : public CViewTradeM {
    DECLARE_DYNCREATE(CViewTradeMHK)
public:
    // Order types of the grid's order-type column (kept in COrder::OT).
    static constexpr int kTypeLimit = 12;
    static constexpr int kTypeNoLimit = 10;

    CViewTradeMHK();
    const TradeMPlan& Plan() const override;
    // The tab's orders as they are, each ticked: an order without an account
    // keeps none. FALSE at the first
    // order that cannot be shown; the rows before it stay.
    BOOL AddOrders(const std::vector<CBucketOrder*>& orders) override;
    BOOL AcceptsAccount(const AccInfo& account) const override;
    BOOL UpdateLegPrice(const CString& symbol, CTradeMRec* pRow) override;
    BOOL CreateColumns() override;
    // The trade view's own settings only: the price column stays whatever
    // the view data says.
    void SetViewData(DWORD dwViewData) override;
    // Hides the market-price button; the controls right of it close up.
    void AdjustButtons() override;

protected:
    BOOL CommitCell(CTradeMRec* pRow, int role, LRESULT* pResult) override;
    int PickerType(const COrder& order, BOOL bVolume) const override;
    BOOL PickerWhenNone() const override { return TRUE; }
    BOOL HeaderTogglesTicks() const override { return FALSE; }
    // A click on the order-type cell keeps the grid's own two order types
    // (no credit types are offered here).
    BOOL OnCellClick(CTradeMRec* pRow, int role) override;
    void SetRowPriceType(CTradeMRec* pRow, int nPriceType) override;
    BOOL TakeContextOrders(const std::vector<COrder*>& orders, BOOL bOne) override;
};
