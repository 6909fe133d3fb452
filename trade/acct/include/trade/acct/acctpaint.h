#pragma once
// The look of the account-query report grids: the paint manager every
// report window installs in its CAuthMatchReportCtrl, and the record items
// the report rows are made of.
//
//   CSorvikReportPaintManager           header cells in a light vertical
//                                       gradient with a separator line; rows
//                                       in two alternating colours
//   CAuthMatchReportRecordItemText      a text cell with a text colour per
//                                       colour set; a click on a cell whose
//                                       tooltip is a symbol id ("2330.TW")
//                                       tells the hosting view (0x601)
//   CAuthMatchReportRecordItemProdID    a symbol cell: shows the name, sorts
//                                       by the symbol id
//   CAuthMatchReportRecordItemNumber    a number cell shown with thousands
//                                       separators, prefix, suffix and an
//                                       optional blank for zero
#include "qvreport/paintmgr.h"
#include "kit/xtpreportrecorditem.h"

#include <utility>
#include <vector>

// Sent to the view that hosts a report window when the user picks a symbol in
// a report (wParam: the symbol id text, valid during the call; lParam 0).
// (acctviewbase.h declares the same message; whichever comes first does.)
#ifndef SORVIK_WM_REPORT_SYMBOL
#define SORVIK_WM_REPORT_SYMBOL
constexpr UINT WM_REPORT_SYMBOL = 0x601;
#endif

class CSorvikReportPaintManager : public CReportDatRepPaintMgr {
    DECLARE_DYNCREATE(CSorvikReportPaintManager)
public:
    CSorvikReportPaintManager();

    // Stores both row colours; returns the previous pair (even, odd). A colour
    // of -1 paints the row in the standard item background.
    std::pair<COLORREF, COLORREF> SetRowColors(COLORREF clrEven, COLORREF clrOdd);
    // The header gradient (top, bottom) and the separator line of the header
    // cells; the report library's values are set along with them.
    void SetColumnColor(COLORREF clrTop, COLORREF clrBottom);
    void SetColumnSeparatorColor(COLORREF clr);

    // Fills a row in the colour of its index's parity (index 0 is even); the
    // colour becomes the control and item background so that cells and the
    // focused-row mark are painted on it. A row without an index gets the
    // control background and changes nothing.
    void FillRow(CDC* pDC, CXTPReportRow* pRow, CRect rcRow) override;
    // A header cell: gradient, separator at the right edge, icon, caption and
    // sort triangle.
    void DrawColumn(CDC* pDC, CXTPReportColumn* pColumn, CXTPReportHeader* pHeader, CRect rcColumn,
                    BOOL bDrawExternal = FALSE) override;

    // Where a header cell's parts go: the caption rectangle (empty width when
    // there is no room), the icon's left edge and the rectangle of the sort
    // triangle (empty without one). rcCell is the cell after the gradient
    // rows were taken off (DrawColumn's own rectangle).
    struct ColumnLayout {
        CRect rcIcon;      // left edge at the icon (width of the icon), empty without one
        CRect rcCaption;   // where the caption is drawn
        CRect rcTriangle;  // where the sort triangle is drawn, empty without one
        int nCaptionWidth = 0;
    };
    ColumnLayout LayoutColumn(CXTPReportColumn* pColumn, CRect rcCell, int nCaptionWidth, int nIconWidth,
                              BOOL bTriangle) const;

    COLORREF GradientTopColor = RGB(241, 242, 242);
    COLORREF GradientBottomColor = RGB(244, 247, 222);
    COLORREF HeaderSeparatorColor = 0;
    COLORREF EvenRowColor = 0;
    COLORREF OddRowColor = 0;
};

// A text cell with its own text colour per colour set: entry ColorIndex of
// the colour list is the text colour (the list starts as two entries of 0);
// an index outside the list falls back to the row's colour.
class CAuthMatchReportRecordItemText : public CXTPReportRecordItemText {
    DECLARE_DYNCREATE(CAuthMatchReportRecordItemText)
public:
    explicit CAuthMatchReportRecordItemText(LPCTSTR szText = "", double dValue = 0);

    // Which entry of the colour list is the text colour (the colour-set index
    // of the window: 0 dark, 1 light).
    void SetColorIndex(int nIndex) { m_nColorIndex = nIndex; }
    int GetColorIndex() const { return m_nColorIndex; }
    // Stores the colour at the current index, growing the list with entries
    // of 0 up to it. A negative index stores nothing.
    void SetColor(COLORREF clr);
    const std::vector<COLORREF>& GetColors() const { return m_colors; }

    // The number the cell stands for (the text is what it shows).
    using CXTPReportRecordItemText::SetValue;
    void SetValue(double dValue) { m_dValue = dValue; }
    double GetValue() { return m_dValue; }
    double GetNumberValue() const { return m_dValue; }

    void OnDrawCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) override;
    // A click on a cell whose tooltip holds a '.' (a symbol id with its
    // market) sends WM_REPORT_SYMBOL to the view hosting the report window.
    void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;
    // The hand cursor over such a cell.
    void OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl* pControl = nullptr) override;
    // The kit's metrics; the row is then marked not selected, so report rows
    // never show the selection highlight.
    void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;

    // Whether the tooltip names a symbol (holds a '.').
    BOOL IsSymbolTooltip() const;

private:
    int m_nColorIndex = 0;
    std::vector<COLORREF> m_colors{0, 0};
    double m_dValue = 0;
};

// A symbol cell: shows the symbol's display name, sorts by the symbol id.
class CAuthMatchReportRecordItemProdID : public CXTPReportRecordItemText {
    DECLARE_DYNCREATE(CAuthMatchReportRecordItemProdID)
public:
    explicit CAuthMatchReportRecordItemProdID(LPCTSTR szName = "", LPCTSTR szCompareKey = "");

    CString GetCompareKey() const { return m_strCompareKey; }
    // Byte-wise comparison of the symbol ids; an item of another kind counts
    // as the empty id.
    int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;

private:
    CString m_strCompareKey;
};

// A number cell: the kit's caption of the value, grouped by thousands
// (CNumberUtil::ConvertNumber with the convert mode), with the suffix after
// it and the prefix in front; empty for 0 when zero is hidden.
class CAuthMatchReportRecordItemNumber : public CXTPReportRecordItemNumber {
    DECLARE_DYNCREATE(CAuthMatchReportRecordItemNumber)
public:
    CAuthMatchReportRecordItemNumber(double dValue = 0, int nConvertMode = -1, LPCTSTR szSuffix = "",
                                     LPCTSTR szPrefix = "");
    CAuthMatchReportRecordItemNumber(double dValue, LPCTSTR szFormat, int nConvertMode, LPCTSTR szSuffix,
                                     LPCTSTR szPrefix);

    void SetHideZero(BOOL bHide) { m_bHideZero = bHide ? 1 : 0; }
    BOOL IsHideZero() const { return m_bHideZero != 0; }
    int GetConvertMode() const { return m_nConvertMode; }
    CString GetSuffix() const { return m_strSuffix; }
    CString GetPrefix() const { return m_strPrefix; }

    CString GetCaption(CXTPReportColumn* pColumn) override;

private:
    int m_nConvertMode = -1;
    CString m_strSuffix;
    CString m_strPrefix;
    BYTE m_bHideZero = 0;
};
