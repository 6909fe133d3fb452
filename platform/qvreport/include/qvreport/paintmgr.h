#pragma once
// Paint managers of the report grid. CReportDatRepPaintMgr is the library's
// look on the kit's: header gradient and separator colours, the library's
// default colours, and the trade colours (rising red, falling green) that
// cells read. CDatRepPaintMgr adds the row tints of the trade grids (buy and
// sell rows, alternate rows) that rows ask for.
#include "kit/xtpreportpaintmanager.h"
#include "qvreport/reportcolors.h"

class CReportDatRepPaintMgr : public CXTPReportPaintManager {
    DECLARE_DYNCREATE(CReportDatRepPaintMgr)
public:
    CReportDatRepPaintMgr();

    // The library's colours: white rows, dark text, light grey grid lines, a
    // light header gradient, red rises and green falls.
    void SetDefaultColor();
    // The header gradient (top, bottom) and its separator lines.
    void SetColumnColor(COLORREF clrTop, COLORREF clrBottom);
    void SetColumnSeparatorColor(COLORREF clr) { m_clrSeparator = clr; }
    // Takes the colours of a colour scheme (background, table text, caption,
    // header, grid lines, rise, fall, flat); null: the library's defaults.
    virtual void ApplyColors(const QvReportColors* pColors);

    COLORREF GetUpColor() const { return m_clrUp; }
    COLORREF GetDownColor() const { return m_clrDown; }
    COLORREF GetFlatColor() const { return m_clrFlat; }
    void SetUpDownColors(COLORREF clrUp, COLORREF clrDown, COLORREF clrFlat);

    void FillHeaderControl(CDC* pDC, CRect rcHeader) override;
    void DrawColumn(CDC* pDC, CXTPReportColumn* pColumn, CXTPReportHeader* pHeader, CRect rcColumn,
                    BOOL bDrawExternal = FALSE) override;

protected:
    COLORREF m_clrHeaderTop;
    COLORREF m_clrHeaderBottom;
    COLORREF m_clrSeparator;
    COLORREF m_clrUp;
    COLORREF m_clrDown;
    COLORREF m_clrFlat;
};

class CDatRepPaintMgr : public CReportDatRepPaintMgr {
    DECLARE_DYNCREATE(CDatRepPaintMgr)
public:
    CDatRepPaintMgr();
    // Row tints: buy rows, sell rows (0: none), and the alternate row colour
    // (XTP_REPORT_COLOR_DEFAULT: none).
    void SetBuySellColors(COLORREF clrBuy, COLORREF clrSell) { m_clrBuyRow = clrBuy; m_clrSellRow = clrSell; }
    void SetAlternateRowColor(COLORREF clr) { m_clrAltRow = clr; }
    COLORREF GetAlternateRowColor() const { return m_clrAltRow; }
    // The background of a row: the row's own choice (CStockTradeRec), its
    // buy/sell tint, the alternate colour on odd rows, else the item colour.
    COLORREF GetRowBackColor(CXTPReportRow* pRow);

    void FillRow(CDC* pDC, CXTPReportRow* pRow, CRect rcRow) override;
    void ApplyColors(const QvReportColors* pColors) override;

protected:
    COLORREF m_clrBuyRow;
    COLORREF m_clrSellRow;
    COLORREF m_clrAltRow;
};
