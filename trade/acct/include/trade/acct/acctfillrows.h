#pragma once
// The rows of the stock fill window: the day's orders and fills in three
// layouts, each row made from one display line of the record model
// (CReportRecordModel::MakeDisplayRecord) and colouring its own cells from
// the report colour table.
//
//   CMatchSortRec         one row per order line, its fill lines as child rows
//                         (the fills sorted by time or by symbol)
//   CMatchQueryRec        one row per fill
//   CMatchTradeMergerRec  one row per order line of the merged fills, its
//                         fill lines (with cumulative quantities) as child rows
//
// Prices, quantities and amounts sort by value; quantities are shown in
// trading units. Cells of the current price, change and volume follow the
// row's quote; prices at the symbol's limit-up or limit-down price are marked
// with the limit backgrounds.
#include "trade/acct/acctrow.h"

// Column numbers (item indexes) of the layouts.
enum MatchSortColumn : int {
    MSC_TIME, MSC_NO, MSC_ID, MSC_TYPE, MSC_NOTE, MSC_ASKPRICE, MSC_ASKAMOUNT, MSC_STATE,
    MSC_BIDPRICE, MSC_BIDAMOUNT, MSC_VOLREMAIN, MSC_PRICE, MSC_SOURCE, MSC_COUNT
};
enum MatchQueryColumn : int {
    MQC_NO, MQC_ID, MQC_TYPE, MQC_BIDAMOUNT, MQC_BIDPRICE, MQC_BIDTOTAL, MQC_BIDTIME, MQC_PRICE,
    MQC_PRICEFLUCTUATION, MQC_VOLUME, MQC_SOURCE, MQC_COUNT
};
enum MatchTradeMergerColumn : int {
    MMC_NO, MMC_ID, MMC_TYPE, MMC_ASKAMOUNT, MMC_ASKPRICE, MMC_ASKTIME, MMC_BIDAMOUNT, MMC_VOLREMAIN,
    MMC_ADDUPAMOUNT, MMC_BIDPRICE, MMC_BIDTOTAL, MMC_BIDTIME, MMC_SOURCE, MMC_COUNT
};

// What the three rows share: the record and its texts.
class CMatchFillRecBase : public CAuthMatchReportRec {
    DECLARE_DYNAMIC(CMatchFillRecBase)
public:
    const AuthMatchData& GetRecord() const { return m_record; }
    // The record's symbol as the quote service knows it.
    CString GetSymbolID() const;
    int GetMarket() const { return m_record.Market; }

    // Texts of the record's codes (empty for codes without one; the status
    // text of an unknown status is a single space).
    static CString GetSideText(int side);
    static CString GetCreditKindText(int creditKind);
    static CString GetChangeCodeText(int changeCode);
    static CString GetStatusText(int status);
    // The name of an order-source code of a table (0 stock, 1 futures and
    // options); "--" when the table does not have it.
    static CString GetSourceName(int table, const CString& code);

protected:
    CMatchFillRecBase() = default;
    CMatchFillRecBase(const AuthMatchData& rec, CStockAttr* pStockAttr, CMatchColorSetPtr spColorSet);

    // Colour ids by quote change (the row's change field): zero, positive,
    // negative; 1 without a quote.
    int GetQuoteChangeColorId(int zeroId, int upId, int downId) const;
    // Side-and-status, status and side colour ids of the record.
    int GetSideStateColorId(int buyPending, int buyFilled, int sellPending, int sellFilled) const;
    int GetSideColorId(int buyId, int sellId) const;
    // Limit state of a number cell's value (byValue) or of the quote's last
    // price: 1 limit up, -1 limit down, 0 neither (always 0 without a quote).
    int GetLimitState(CXTPReportRecordItem* pItem, bool byValue) const;
    // The background and text colour of a limit-marked cell, or the given
    // colours when the cell is not at a limit.
    COLORREF LimitBkColor(int limit, COLORREF clrRowBk) const;

    AuthMatchData m_record;
};

class CMatchSortRec : public CMatchFillRecBase {
    DECLARE_DYNAMIC(CMatchSortRec)
public:
    CMatchSortRec() = default;
    CMatchSortRec(const AuthMatchData& rec, CStockAttr* pStockAttr, CMatchColorSetPtr spColorSet);

    COLORREF GetItemBkColor(CXTPReportRecordItem* pItem, COLORREF clrRowBk) override;
    COLORREF GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrDefault) override;
    COLORREF GetRowBkColor(BOOL bEven) override;

    // One child row per sub-line; false when nothing was added (no sub-lines).
    bool AddFillRows();
    // The current-price cell from the row's quote (the window's live prices).
    void UpdateQuote();

private:
    void BuildItems();
};

class CMatchQueryRec : public CMatchFillRecBase {
    DECLARE_DYNAMIC(CMatchQueryRec)
public:
    CMatchQueryRec() = default;
    CMatchQueryRec(const AuthMatchData& rec, CStockAttr* pStockAttr, CMatchColorSetPtr spColorSet);

    COLORREF GetItemBkColor(CXTPReportRecordItem* pItem, COLORREF clrRowBk) override;
    COLORREF GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrDefault) override;
    COLORREF GetRowBkColor(BOOL bEven) override;

    // The current-price, change and volume cells from the row's quote.
    void UpdateQuote();

private:
    void BuildItems();
};

class CMatchTradeMergerRec : public CMatchFillRecBase {
    DECLARE_DYNAMIC(CMatchTradeMergerRec)
public:
    CMatchTradeMergerRec() = default;
    CMatchTradeMergerRec(const AuthMatchData& rec, CStockAttr* pStockAttr, CMatchColorSetPtr spColorSet);

    COLORREF GetItemBkColor(CXTPReportRecordItem* pItem, COLORREF clrRowBk) override;
    COLORREF GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrDefault) override;
    COLORREF GetRowBkColor(BOOL bEven) override;

    // One child row per sub-line; false when nothing was added.
    bool AddFillRows();

private:
    void BuildItems();
};
