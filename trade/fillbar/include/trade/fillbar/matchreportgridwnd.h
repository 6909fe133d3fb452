#pragma once
// The fill-report grid: the report rows as a table of nine columns (link,
// time, order number, account, report, symbol, side, price, quantity),
// newest first, with a flat vertical scroll bar, alternating row colours, the
// price cell marked when the price is one of the symbol's reference prices,
// and a link in the first column; a double click on it asks the parent to
// open the row's account report page.
//
// CMatchReportGridWnd sits in the fill-report bar and keeps its own copy of
// the bar's settings for its fonts; CMatchReportPaneGridWnd sits in the
// fill-report pane and takes the pane's settings. Columns that do not fit
// are hidden from the right (8 down to 3); 0 to 2 always show.
#include "common/controls/gridbasewnd.h"
#include "trade/fillbar/matchreportrow.h"
#include "win32/commctrl.h"

class CFlatScrollbar;
class CMatchReportBarData;
class CModeData;
class CFontRef;

// Messages to the parent on a double click of a row's link: wParam points to
// a CMatchReportOpenRow, lParam is the message number.
inline constexpr UINT WM_MATCHREPORT_OPENROW = 0x6C1;
inline constexpr UINT WM_MATCHREPORT_PANE_OPENROW = 0x6BC;

struct CMatchReportOpenRow {
    CString account;
    int marketCode = 0;
};

class CMatchReportGridWnd : public CGridBaseWnd {
public:
    enum : UINT { kScrollId = 9192, kBarGridId = 9231 };
    static constexpr int kColumns = 9;
    static constexpr int kScrollWidth = 16;

    CMatchReportGridWnd();
    ~CMatchReportGridWnd() override;

    // The grid window, its scroll bar and its settings copy; 0, or -1 when
    // one of them cannot be made.
    int Create(CWnd* parent, const RECT& rect, UINT id);
    // The nine columns, text height, layout, scroll bar, repaint.
    void Reset();
    // After a font change: text height, layout, scroll bar, repaint.
    void Relayout();
    void ApplyMessage(const CMatchReportMessage& message);
    void RemoveByIdAndKey(const CStringArray& ids, const CStringArray& accounts);
    void Clear();
    void ColorChange();
    // The bar grid's copy of the bar's settings (null for the pane grid).
    CMatchReportBarData* GetBarSettings() const { return m_settings; }

    CMatchReportRowStore& GetRows() { return m_rows; }
    const CMatchReportRowStore& GetRows() const { return m_rows; }
    int GetTopRow() const { return m_top; }
    int GetHoverRow() const { return m_hover; }
    CFlatScrollbar* GetScrollBar() const { return m_scroll; }
    BOOL HasMoreRowsThanFit();
    void LayoutScrollBar();
    // Where the link text of a row's first cell is drawn: its underline runs
    // below it and the pointer hovers the link from the cell's left edge to
    // the text's end.
    CRect GetLinkTextRect(const RECT& cell);

    // The text and digit fonts; null without settings.
    CFontRef* TextFont();
    CFontRef* DigitFont();

    // ---- the base's operations ----
    void LayoutColumns() override;
    void DrawHeaderCell(int column, const RECT* cell, CDC* pDC) override;
    void DrawDragLine(int, int) override {}
    void OnColumnDragBegin(int) override {}
    void OnColumnDragEnd(int) override {}
    void DrawBackground(CDC* pDC, const RECT* area) override;
    int GetTextHeight() override;
    void DrawRowCells(int row, const RECT* rowRect, CDC* pDC) override;
    void DrawCell(int row, int column, const RECT* cell, CDC* pDC) override;
    int GetHeaderHeight() override;

    // The vertical scroll handling (also what the keys send).
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);

protected:
    // The settings that give the fonts.
    virtual CModeData* FontSettings();
    virtual UINT OpenRowMessage() const { return WM_MATCHREPORT_OPENROW; }

    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

    void UpdateScrollInfo();
    COLORREF Color(int entry);
    int Style();

    CFlatScrollbar* m_scroll = nullptr;
    CMatchReportRowStore m_rows;
    CMatchReportBarData* m_settings = nullptr;
    int m_top = 0;
    int m_hover = -1;
    SCROLLINFO m_info{};
    BOOL m_ownsSettings = TRUE;
};

class CMatchReportPaneGridWnd : public CMatchReportGridWnd {
public:
    CMatchReportPaneGridWnd();
    // Draws the grid into `dc`, then its scroll bar with the viewport moved
    // by the scroll bar's offset times `scale`.
    void PrintTo(CDC* dc, double scale);

protected:
    CModeData* FontSettings() override;
    UINT OpenRowMessage() const override { return WM_MATCHREPORT_PANE_OPENROW; }
};
