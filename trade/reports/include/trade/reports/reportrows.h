#pragma once
// The rows of the order and fill report grids: one class per market group
// (Taiwan stock, Taiwan futures and options, overseas) and per grid (orders,
// fills). The grids run in virtual mode: a grid holds one row object, a
// template over one scratch order, and each cell's text is made when the cell
// is painted from the order its row source (the grid's data controller)
// hands out for the painted row.
//
// Quantities are whole numbers of single units divided by the order's volume
// unit in integers; prices are printed from their exact decimal values with
// the decimals the broker gave them, never through a floating value.
#include "qvreport/stocktraderec.h"
#include "trade/reports/reportorder.h"
#include "win32/cstring.h"

#include <memory>

class CWnd;
class CXTPReportRow;

// What a row asks of its grid's data controller: the order shown in a row of
// the grid (null when there is none) and its line (0 the order, non-zero the
// second-leg line of a two-leg order).
class IReportRowSource {
public:
    virtual std::shared_ptr<CReportOrder> GetRowOrder(int nRow, int* pLeg) = 0;
    // The grid destroyed the row (it was replaced or the grid closed).
    virtual void OnTemplateDestroyed(class CQuickQueryRow* pRow) {}
    // The check mark of a row: 1 checked, 0 not, -1 no check box.
    virtual int GetRowCheck(int nRow) { return -1; }
    // The state of the check item of a row's cell: 1 checked, 0 not; whether
    // the user may toggle it in *pEditable. By default every check cell
    // shows the row's check mark.
    virtual int GetCellCheck(int nRow, int nColumn, BOOL* pEditable) {
        const int check = GetRowCheck(nRow);
        if (pEditable)
            *pEditable = check >= 0;
        return check == 1 ? 1 : 0;
    }
    // Whether a check cell of a row has its box at all (the second line of a
    // two-leg order has none: it shows nothing and cannot be toggled).
    virtual BOOL HasCellCheckbox(int nRow, int nColumn) { return TRUE; }
    // Whether button `nButton` of an action cell is offered on a row: 1 and
    // the entry filled when it is, 0 when not.
    virtual int GetRowAction(int nRow, int nColumn, int nButton, struct CActionArg* pEntry) { return 0; }
    // Whether a cell of a row shows a link (an order's message to open).
    virtual BOOL IsRowLink(int nRow, int nColumn) { return FALSE; }

protected:
    virtual ~IReportRowSource() = default;
};

// The base of the six rows: the trade-report flag (1 in the trade report,
// 0 in the quick report), the state colour and the row source.
class CQuickQueryRow : public CStockTradeRec {
    DECLARE_DYNAMIC(CQuickQueryRow)
public:
    // The row owns `pOrder` (its scratch order) and deletes it.
    CQuickQueryRow(CReportOrder* pOrder, HWND hHost, BOOL bTradeReport);
    ~CQuickQueryRow() override;

    // The text of one column for an order: empty without an order or for a
    // column the row does not have. Sets the column's item colour and, where
    // the column shows a symbol or a time, its caption.
    virtual CString FormatColumnText(const COrder* pOrder, int nColumn, int nLeg) = 0;
    // The number of columns of the row.
    virtual int GetColumnCount() const = 0;
    // Whether the row shows orders (else fills).
    virtual BOOL IsOrderRow() const = 0;

    void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) override;
    CString GetItemString(CWnd* pWnd, CXTPReportRow* pRow, int nItem) override;
    // The background of a painted row. A row class whose rows carry a side
    // colour of their own (TintsOwnRows) takes the order of the painted row
    // into its scratch order and gives that order's side colour
    // (BuySellMode), faintly over the grid's background; every other row the
    // grid's own background.
    DWORD EvenOddMode(int nRowIndex) override;

    void SetRowSource(IReportRowSource* pSource) { m_pSource = pSource; }
    IReportRowSource* GetRowSource() const { return m_pSource; }
    BOOL IsTradeReport() const { return m_bTradeReport; }
    void SetStateColor(COLORREF clr) { m_clrState = clr; }
    COLORREF GetStateColor() const { return m_clrState; }
    HWND GetHost() const { return m_hHost; }

    // The unit word of an order ("張" for whole lots, else empty) and its
    // quantities in shown units.
    static CString UnitWord(const COrder& order);
    static std::int64_t Units(const COrder& order, std::int64_t single);
    // A price in its decimals (-1: the shortest exact text).
    static CString PriceText(VTPrice price, int nDecimals);
    // A number text with thousands separators ("1234567.5" -> "1,234,567.5").
    static CString GroupThousands(const CString& text);
    // The trade-type word of a stock order (cash, odd lot, margin ...).
    static CString TTString(int tt);
    // A local time as strftime text; empty for 0.
    static CString TimeText(time_t t, const char* format);

protected:
    // Item colour and caption helpers: nothing for a column without item.
    void SetItemColor(int nColumn, COLORREF clr);
    void SetItemCaption(int nColumn, const CString& text);
    void ResetItemColor(int nColumn);
    COLORREF SideColor(char bs) const;
    COLORREF StateColor(const COrder& order) const;
    static const CReportOrder* Report(const COrder* pOrder) { return dynamic_cast<const CReportOrder*>(pOrder); }
    // Whether the class's BuySellMode gives some rows a side colour of their own.
    virtual BOOL TintsOwnRows() const { return FALSE; }
    // Copies the order of a row (fetched from the row source when null) into
    // the scratch order; FALSE when the row has none.
    BOOL HoldRowOrder(int nRowIndex, const CReportOrder* pOrder);
    // Record item makers of the column kinds.
    void AddText();
    void AddType();
    void AddCheck();
    void AddButton(std::initializer_list<std::pair<int, int>> actions);
    void AddProdID();
    void AddNumber();
    void AddNumberReport();
    void AddVirtualText();
    void AddDateTime();
    void AddIconButton(int nAction, int nImage);

    BOOL m_bTradeReport;
    COLORREF m_clrState = 0;
    COLORREF m_clrGridBack;   // the grid's background, as last painted
    int m_nMetricsRow = -1;   // the row whose cell is being painted
    int m_nHeldRow = -1;      // the row whose order the scratch order holds (-1 none)
    HWND m_hHost;
    IReportRowSource* m_pSource = nullptr;
};

class CQuickStockAuthQuery : public CQuickQueryRow {
    DECLARE_DYNAMIC(CQuickStockAuthQuery)
public:
    CQuickStockAuthQuery(CReportOrder* pOrder, HWND hHost, BOOL bTradeReport);
    CString FormatColumnText(const COrder* pOrder, int nColumn, int nLeg) override;
    int GetColumnCount() const override { return 19; }
    BOOL IsOrderRow() const override { return TRUE; }
};

class CQuickFutOptAuthQuery : public CQuickQueryRow {
    DECLARE_DYNAMIC(CQuickFutOptAuthQuery)
public:
    CQuickFutOptAuthQuery(CReportOrder* pOrder, HWND hHost, BOOL bTradeReport);
    CString FormatColumnText(const COrder* pOrder, int nColumn, int nLeg) override;
    int GetColumnCount() const override { return 17; }
    BOOL IsOrderRow() const override { return TRUE; }
    // Two-leg orders are tinted by their second leg's side.
    DWORD BuySellMode() override;

protected:
    BOOL TintsOwnRows() const override { return TRUE; }
};

class CQuickOverseasAuthQuery : public CQuickQueryRow {
    DECLARE_DYNAMIC(CQuickOverseasAuthQuery)
public:
    CQuickOverseasAuthQuery(CReportOrder* pOrder, HWND hHost, BOOL bTradeReport);
    CString FormatColumnText(const COrder* pOrder, int nColumn, int nLeg) override;
    int GetColumnCount() const override { return 21; }
    BOOL IsOrderRow() const override { return TRUE; }
};

class CQuickStockMatchQuery : public CQuickQueryRow {
    DECLARE_DYNAMIC(CQuickStockMatchQuery)
public:
    CQuickStockMatchQuery(CReportOrder* pOrder, HWND hHost, BOOL bTradeReport);
    CString FormatColumnText(const COrder* pOrder, int nColumn, int nLeg) override;
    int GetColumnCount() const override { return 8; }
    BOOL IsOrderRow() const override { return FALSE; }
};

class CQuickFutOptMatchQuery : public CQuickQueryRow {
    DECLARE_DYNAMIC(CQuickFutOptMatchQuery)
public:
    CQuickFutOptMatchQuery(CReportOrder* pOrder, HWND hHost, BOOL bTradeReport);
    CString FormatColumnText(const COrder* pOrder, int nColumn, int nLeg) override;
    int GetColumnCount() const override { return 8; }
    BOOL IsOrderRow() const override { return FALSE; }
};

class CQuickOverseasMatchQuery : public CQuickQueryRow {
    DECLARE_DYNAMIC(CQuickOverseasMatchQuery)
public:
    CQuickOverseasMatchQuery(CReportOrder* pOrder, HWND hHost, BOOL bTradeReport);
    CString FormatColumnText(const COrder* pOrder, int nColumn, int nLeg) override;
    int GetColumnCount() const override { return 13; }
    BOOL IsOrderRow() const override { return FALSE; }
};
