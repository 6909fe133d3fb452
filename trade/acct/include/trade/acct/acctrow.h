#pragma once
// CAuthMatchReportRec: the base of every row the account-query report
// windows put into their report control. A row is a kit record with one item
// per column (item index = column number) and optional child rows; the base
// keeps the row's symbol (as the window's quote pool knows it, may be null)
// and the window's shared colour-set selector, and colours each cell while
// the kit paints it: the concrete rows say which background and text colour
// an item has; linked symbol names take their cell's text colour; rows never
// show the kit's selection highlight.
//
// The helpers below build the cells the way every concrete row does: time,
// symbol, price, quantity, number, quote and empty cells.
#include "kit/xtpreportrecord.h"
#include "trade/acct/acctcolors.h"
#include "trade/acct/acctformat.h"
#include "trade/acct/acctrecord.h"

#include <ctime>

class CStockAttr;
class CStockKey;
class CAuthMatchReportRecordItemNumber;
class CAuthMatchReportRecordItemProdID;

// String id of the text put in front of quantities of the share-quantity
// trade classes.
constexpr UINT IDS_ACCT_SHARE_QTY_PREFIX = 47099;

class CAuthMatchReportRec : public CXTPReportRecord {
    DECLARE_DYNAMIC(CAuthMatchReportRec)
public:
    // A row of its own light colour set and no symbol (child rows get both
    // assigned right after).
    CAuthMatchReportRec();
    CAuthMatchReportRec(CStockAttr* pStockAttr, CMatchColorSetPtr spColorSet);
    ~CAuthMatchReportRec() override;

    // The row's background and the item's colours, then: a linked item
    // lends its text colour to the paint manager's link colour, and the row
    // is marked not selected.
    void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;

    // The background of one item (clrRowBk when it has nothing special or
    // the item is null).
    virtual COLORREF GetItemBkColor(CXTPReportRecordItem* pItem, COLORREF clrRowBk) = 0;
    // The text colour of one item (clrDefault for a null item or row and for
    // item indexes the row does not know).
    virtual COLORREF GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrDefault) = 0;
    // The background of the row by the parity of its row index.
    virtual COLORREF GetRowBkColor(BOOL bEven) = 0;

    CStockAttr* GetStockAttr() const { return m_pStockAttr; }
    void SetStockAttr(CStockAttr* pStockAttr) { m_pStockAttr = pStockAttr; }
    // The quote of the row's symbol: the symbol when the pool gave a key, else null.
    const CStockKey* GetStockKey() const;
    CMatchColorSetPtr GetColorSet() const { return m_spColorSet; }
    void SetColorSet(CMatchColorSetPtr spColorSet);
    // The row's colour for an id of the report colour table.
    COLORREF GetColor(int nColorId) const;

    // A new colour-set index for the row's selector, the colour index of each
    // of its text items, and the same for its child rows.
    void ApplyColorSetIndex(int nColorSet);

    // Option combinations (3) and futures spreads (6).
    static BOOL IsTwoLegMarket(int nMarket);
    // Trade classes whose quantities are shares (1 and 9).
    static BOOL IsShareQuantityClass(int nTradeClass);
    // The order line's unfilled quantity in trading units: (Qty - filled) /
    // unit, filled being the line's and its sub-lines' FilledQty (halved for
    // two-leg markets, whose fill lines hold both legs).
    static int GetRemainQuantity(const AuthMatchData& rec);
    // The trading unit of a record (1 or more).
    static int GetUnit(const AuthMatchData& rec);

protected:
    // ---- cells as every row makes them ----
    // Time: "%H:%M:%S" (or "%Y/%m/%d" with bDate), tooltip "%Y/%m/%d %H:%M:%S";
    // a time not positive holds the date value 0 and shows szNone.
    CXTPReportRecordItem* AddTimeItem(time_t t, const char* szNone = "--", bool bDate = false);
    // The symbol: name and id from the row's symbol, else the record symbol's
    // quote id for both; a linked name when the row has a symbol.
    CAuthMatchReportRecordItemProdID* AddSymbolItem(const CString& recordSymbol);
    // A price: the price as value, its text as caption (the symbol's
    // decimals, "%.2f" without a symbol).
    CXTPReportRecordItem* AddPriceItem(double price);
    // A quantity in trading units with the record's prefix.
    CAuthMatchReportRecordItemNumber* AddQtyItem(int qty, const AuthMatchData& rec, bool bHideZero = false);
    // A number without prefix or suffix; with priceCaption the caption is the
    // price text of the value.
    CAuthMatchReportRecordItemNumber* AddNumItem(double value, bool bHideZero = false, bool bPriceCaption = false);
    // A quote value with its text.
    CXTPReportRecordItem* AddQuoteItem(const QuoteValueText& quote);
    CXTPReportRecordItem* AddTextItem(const CString& text);
    CXTPReportRecordItem* AddEmptyItem();
    // The price text of a value in the row's symbol formatting.
    CString PriceText(double price) const;
    // The prefix of a record's quantities (string 47099 for share classes).
    static CString QtyPrefix(const AuthMatchData& rec);

    CStockAttr* m_pStockAttr = nullptr;
    CMatchColorSetPtr m_spColorSet;
};
