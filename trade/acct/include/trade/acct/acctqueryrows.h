#pragma once
// The rows of the margin and inventory windows.
//
//   CFinanceQueryPreRec   one margin-purchase or short-sale position: its
//                         amounts as the account answer gives them, the live
//                         price and the maintenance ratio at that price
//   CStoreQueryBaseRec    one stock of the inventory: previous balance,
//                         bought, sold, remainder and usable quantity of the
//                         cash, margin-purchase and short-sale positions
//                         (shares as stored), the day-trade offset and the
//                         live price and change ratio
//   CStoreQueryOtherRec   the inventory row the window makes
#include "trade/acct/acctanswers.h"
#include "trade/acct/acctinventory.h"
#include "trade/acct/acctrow.h"

// Column numbers of the margin layout ("CFinanceQueryPreData").
enum FinanceQueryColumn : int {
    FQC_ID, FQC_TYPE, FQC_AMOUNT, FQC_BIDDATE, FQC_COLLATERAL, FQC_GUARANTEE, FQC_PREPRESERVERATIO,
    FQC_PRESERVERATIO, FQC_PRICE, FQC_COUNT
};
// Column numbers of the inventory layout ("CStoreQueryData").
enum StoreQueryColumn : int {
    SQC_ID, SQC_PRICERT, SQC_PRICECHANGERATIO,
    SQC_CASHPRE, SQC_CASHBUY, SQC_CASHSELL, SQC_CASHREMAINDER, SQC_CASHUSABILITY,
    SQC_AGENTPRE, SQC_AGENTBUY, SQC_AGENTSELL, SQC_AGENTREMAINDER, SQC_AGENTUSABILITY,
    SQC_CERTIFICATEPRE, SQC_CERTIFICATEBUY, SQC_CERTIFICATESELL, SQC_CERTIFICATEREMAINDER,
    SQC_CERTIFICATEUSABILITY, SQC_EQUEL, SQC_COUNT
};

// Texts of the margin rows: the credit kinds.
enum : UINT { IDS_FINANCE_KIND_MARGIN = 37158, IDS_FINANCE_KIND_SHORT = 37159 };

class CFinanceQueryPreRec : public CAuthMatchReportRec {
    DECLARE_DYNAMIC(CFinanceQueryPreRec)
public:
    CFinanceQueryPreRec() = default;
    CFinanceQueryPreRec(const FinanceDetailData& rec, CStockAttr* pStockAttr, CMatchColorSetPtr spColorSet);

    const FinanceDetailData& GetRecord() const { return m_record; }
    CString GetSymbolID() const;
    int GetSymbolMarket() const;

    // The maintenance ratio of a position at a price (percent): margin
    // purchase market value / Amount1, short sale (Amount1 + Amount2) /
    // market value; 0 when the divisor is 0 or for another credit kind.
    static double ComputeRatio(const FinanceDetailData& rec, double price);
    // The row's ratio at the last price of its quote (the integer value
    // scaled by the symbol's decimals; 0 without a price).
    double ComputeRatio() const;
    // The price and ratio cells from the row's quote; whether a cell changed.
    bool UpdateQuote();

    COLORREF GetItemBkColor(CXTPReportRecordItem* pItem, COLORREF clrRowBk) override;
    COLORREF GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrDefault) override;
    COLORREF GetRowBkColor(BOOL bEven) override;

private:
    void BuildItems();
    FinanceDetailData m_record;
};

class CStoreQueryBaseRec : public CAuthMatchReportRec {
    DECLARE_DYNAMIC(CStoreQueryBaseRec)
public:
    CStoreQueryBaseRec() = default;
    CStoreQueryBaseRec(const StoreItemData& rec, CStockAttr* pStockAttr, CMatchColorSetPtr spColorSet);

    const StoreItemData& GetRecord() const { return m_record; }
    CString GetSymbolID() const;
    int GetSymbolMarket() const;
    // A live cell (SQC_PRICERT or SQC_PRICECHANGERATIO) takes a quote value;
    // whether it changed.
    bool SetQuoteCell(int column, const QuoteValueText& quote);

    COLORREF GetItemBkColor(CXTPReportRecordItem* pItem, COLORREF clrRowBk) override;
    COLORREF GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrDefault) override;
    COLORREF GetRowBkColor(BOOL bEven) override;

private:
    void BuildItems();
    // 1 at the limit-up price, -1 at limit-down, 0 otherwise or without a quote.
    int GetLimitState() const;
    StoreItemData m_record;
};

class CStoreQueryOtherRec : public CStoreQueryBaseRec {
    DECLARE_DYNAMIC(CStoreQueryOtherRec)
public:
    CStoreQueryOtherRec() = default;
    CStoreQueryOtherRec(const StoreItemData& rec, CStockAttr* pStockAttr, CMatchColorSetPtr spColorSet)
        : CStoreQueryBaseRec(rec, pStockAttr, std::move(spColorSet)) {}
};
