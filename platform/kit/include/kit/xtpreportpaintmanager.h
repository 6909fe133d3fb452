#pragma once
// The report control's paint manager: fonts, colours, grid lines, row and
// header heights, and the drawing of rows, cells, the header, group rows, the
// group-by area and the marks (sort triangles, check boxes, expand buttons).
// A program changes the look by setting its values or by deriving and
// overriding the drawing; the control owns the paint manager it is given.
#include "kit/xtcolorref.h"
#include "kit/xtpreportdefs.h"

class CXTPReportHeader;
class CXTPReportGroupRow;

class CXTPReportPaintManager : public CCmdTarget {
    DECLARE_DYNCREATE(CXTPReportPaintManager)
public:
    CXTPReportPaintManager();
    ~CXTPReportPaintManager() override;

    // Restores the theme's standard colours (custom values stay).
    virtual void RefreshMetrics();

    // Fonts (copied from the LOGFONT); the bold text font follows the text font.
    void SetTextFont(LOGFONT& lf);
    void SetCaptionFont(LOGFONT& lf);
    void SetPreviewFont(LOGFONT& lf);
    CFont* GetTextFont() { return &m_fontText; }
    CFont* GetTextFontBold() { return &m_fontBoldText; }
    CFont* GetCaptionFont() { return &m_fontCaption; }
    CFont* GetPreviewFont() { return &m_fontPreview; }

    // Grid lines between rows (bVertical FALSE) and between columns (TRUE).
    void SetGridStyle(BOOL bVertical, XTPReportGridStyle gridStyle);
    XTPReportGridStyle GetGridStyle(BOOL bVertical) const;
    void SetGridColor(COLORREF clrGridLine) { m_clrGridLine.SetCustomValue(clrGridLine); }

    // Heights. A row height of 0 follows the text font.
    virtual int GetRowHeight(CDC* pDC, CXTPReportRow* pRow);
    virtual int GetRowHeight(CDC* pDC, CXTPReportRow* pRow, int nTotalWidth);
    virtual int GetHeaderHeight();
    virtual int GetFooterHeight() { return m_nFooterHeight; }
    virtual int GetGroupByHeight();
    void SetRowHeight(int nRowHeight) { m_nRowHeight = nRowHeight; }
    void SetHeaderHeight(int nHeaderHeight) { m_nHeaderHeight = nHeaderHeight; }
    void SetFooterHeight(int nFooterHeight) { m_nFooterHeight = nFooterHeight; }
    int GetTreeIndent() const { return m_nTreeIndent; }
    void SetTreeIndent(int nIndent) { m_nTreeIndent = nIndent; }

    virtual COLORREF GetControlBackColor(CXTPReportControl* pControl) { return m_clrControlBack; }

    // Rows and cells
    // Fills the background of a row before its cells are drawn.
    virtual void FillRow(CDC* pDC, CXTPReportRow* pRow, CRect rcRow);
    // Grid line along the bottom (bVertical FALSE) or right edge of rc.
    virtual void DrawGrid(CDC* pDC, BOOL bVertical, CRect rc);
    // A one-pixel line from (x, y) cx pixels to the right (the underline of
    // a cell's link).
    virtual void DrawHorizontalLine(CDC* pDC, int x, int y, int cx, COLORREF clr);
    // The focus mark of the focused row.
    virtual void DrawFocusedRow(CDC* pDC, CRect rcRow);
    // Draws metrics->strText (with the item's hyperlinks) into pDrawArgs->rcItem,
    // GetItemTextInset() pixels inside its left and right edges.
    virtual void DrawItemCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics);
    // The room DrawItemCaption leaves on each side of a cell's text.
    static int GetItemTextInset();
    // Draws icon iIcon of the control at the left of rcColumn (vertically
    // centred); returns its size (also without a DC).
    virtual CSize DrawBitmap(CDC* pDC, CXTPReportControl* pControl, CRect rcColumn, int iIcon);
    virtual void DrawCheckbox(CDC* pDC, CRect rcCheck, BOOL bChecked, BOOL bEnabled);
    virtual void DrawTreeButton(CDC* pDC, CRect rcButton, BOOL bExpanded);
    virtual void DrawGroupRow(CDC* pDC, CXTPReportGroupRow* pRow, CRect rcRow, XTP_REPORTRECORDITEM_METRICS* pMetrics);
    virtual void DrawPreviewText(CDC* pDC, CXTPReportRow* pRow, CRect rcPreview, LPCTSTR lpszText);
    virtual void DrawNoItems(CDC* pDC, CRect rcRows);

    // Header
    virtual void FillHeaderControl(CDC* pDC, CRect rcHeader);
    virtual void DrawColumn(CDC* pDC, CXTPReportColumn* pColumn, CXTPReportHeader* pHeader, CRect rcColumn,
                            BOOL bDrawExternal = FALSE);
    // The sort mark, pointing down for a decreasing sort.
    virtual void DrawTriangle(CDC* pDC, CRect rcTriangle, BOOL bToDown);
    virtual void FillGroupByControl(CDC* pDC, CRect rcGroupBy);
    virtual void DrawNoGroupByText(CDC* pDC, CRect rcItem);
    virtual void FillFooter(CDC* pDC, CRect rcFooter);
    virtual void DrawColumnFooter(CDC* pDC, CXTPReportColumn* pColumn, CRect rcColumn);

    // Values a program may change
    CXTPPaintManagerColor m_clrControlBack;     // empty area of the control
    CXTPPaintManagerColor m_clrBackground;      // item background
    CXTPPaintManagerColor m_clrWindowText;      // item text
    CXTPPaintManagerColor m_clrHighlight;       // selected rows while the control has the focus
    CXTPPaintManagerColor m_clrHighlightText;
    CXTPPaintManagerColor m_clrSelectedRow;     // selected rows without the focus
    CXTPPaintManagerColor m_clrSelectedRowText;
    CXTPPaintManagerColor m_clrGridLine;
    CXTPPaintManagerColor m_clrHeaderControl;   // header background
    CXTPPaintManagerColor m_clrCaptionText;     // header text
    CXTPPaintManagerColor m_clrHeaderSeparator;
    CXTPPaintManagerColor m_clrGroupRowText;
    CXTPPaintManagerColor m_clrGroupShadeBack;  // group rows
    CXTPPaintManagerColor m_clrGroupBoxBack;    // group-by area
    CXTPPaintManagerColor m_clrHotDivider;      // drop marker while a column is dragged
    CXTPPaintManagerColor m_clrHyperlink;
    CXTPPaintManagerColor m_clrPreviewText;
    CXTPPaintManagerColor m_clrFocusedRow;      // the focus frame
    CString m_strNoItems;                       // shown in an empty report
    CString m_strNoGroupBy;                     // shown in the empty group-by area
    BOOL m_bShadeSortColumn = FALSE;            // tint the cells of the sorted column
    BOOL m_bHideSelection = FALSE;              // no selection colours without the focus
    BOOL m_bColumnCaptionAlign = TRUE;          // header captions follow the column's header alignment
                                                // (FALSE: always at the left)
    BOOL m_bSortTriangleKeepsRoom = TRUE;       // a sorted column's caption gives way to the sort triangle
                                                // (FALSE: the caption keeps the whole width)

protected:
    void RebuildBoldFont();
    int TextHeight(CFont* pFont);

    CFont m_fontText;
    CFont m_fontBoldText;
    CFont m_fontCaption;
    CFont m_fontPreview;
    XTPReportGridStyle m_horizontalGridStyle = xtpReportGridSolid;
    XTPReportGridStyle m_verticalGridStyle = xtpReportGridSolid;
    int m_nRowHeight = 0;
    int m_nHeaderHeight = 0;
    int m_nFooterHeight = 0;
    int m_nTreeIndent = 16;
    int m_nTextHeight = 0;      // cached text font height
    int m_nCaptionHeight = 0;   // cached caption font height
};
