#pragma once
// CQTDatReportCtrl3: the quick-trade price ladder grid. Price rows stretched
// to fill the grid exactly (the last wholly visible row is the totals row), a
// two-row footer of buttons and a price box, hover marks (or the run of cells
// a spread order would use), a pressed look of half a second on clicked cells,
// and the notifications and posted messages the ladder window acts on. It
// places no orders itself.
#include "qvreport/datreportctrl.h"
#include "qvreport/paintmgr.h"

#include <memory>
#include <utility>
#include <vector>

class CXTButton;
class CEdit;
class CQTReportItemText;

// The ladder's paint manager (the library's, under its own name).
class CQTDatRepPaintMgr3 : public CDatRepPaintMgr {
    DECLARE_DYNCREATE(CQTDatRepPaintMgr3)
public:
    void DrawColumn(CDC* pDC, CXTPReportColumn* pColumn, CXTPReportHeader* pHeader, CRect rcColumn,
                    BOOL bDrawExternal = FALSE) override;
};

// Posted to the parent.
constexpr UINT WM_QTLADDER_COMMAND = 0x695;  // wParam: a footer command id
constexpr UINT WM_QTLADDER_SCROLLED = 0x696; // wParam: requested top row - applied top row
constexpr UINT WM_QTLADDER_PRICE = 0x697;    // wParam: QT_LADDER_PRICE* (the receiver deletes it)
constexpr UINT WM_QTLADDER_PULSE = 0x414;    // the pressed-look pulse

struct QT_LADDER_PRICE {
    int nSide;  // 0 buy, 1 sell
    double dPrice;
};

class CQTDatReportCtrl3 : public CDatReportCtrl {
    DECLARE_DYNCREATE(CQTDatReportCtrl3)
public:
    CQTDatReportCtrl3();
    ~CQTDatReportCtrl3() override;

    // Creates the grid, its eleven footer buttons and the price box (25108),
    // installs the ladder's paint manager and starts the pulse.
    BOOL Create(CWnd* pParentWnd, UINT nID);
    using CDatReportCtrl::Create;

    // Settings copies the ladder window keeps current.
    BOOL m_bScrollEnabled = FALSE;
    int m_nDblClickMode = 1;
    BOOL m_bRightCancel = FALSE;
    int m_nSpreadStep = 1;
    int m_nSpreadCount = 3;
    BOOL m_bSpreadOn = TRUE;
    BOOL m_bKeyEnable = FALSE;  // keys drive the ladder: a click that activates the window does nothing

    void SetRowHeight(int nHeight);
    int GetRowHeight() const { return m_nRowHeight; }
    // Rows that fit from a start row down (or up) in the rows area.
    int RowsFitting(int nStart, BOOL bDown);
    // The last row drawn by the latest paint (-1 none); it is the totals row.
    int GetLastPaintedRow() const { return m_nLastPainted; }
    BOOL IsTotalsRow(int nRow) const { return nRow >= 0 && nRow == m_nLastPainted; }
    BOOL IsLocked() const;
    void ClearPressed();
    void ClearHover();
    // Before the rows are removed: every pressed and hover mark, with the
    // previous and current hover cells, so that none points into them.
    void ClearMarks();
    int GetPressedCount() const { return static_cast<int>(m_pressed.size()); }
    int GetHoverCount() const { return static_cast<int>(m_hover.size()); }

    // Marks: a cell pressed now; the run of cells of a spread order from a
    // row (down for columns 1 and 2, up for the others).
    void PressCell(CQTReportItemText* pCell, int nRow, int nColumn);
    void PressRun(int nRow, int nColumn);
    void HighlightRun(int nRow, int nColumn);
    // Expires pressed looks older than 500 ms; TRUE when one went.
    BOOL ExpirePressed(DWORD dwNow);

    // A typed price: digits and at most one point, blanks around allowed.
    static BOOL ParsePriceText(LPCTSTR lpszText, double* pValue);
    // The text of quote field 49 or 50 of the ladder's symbol; the window
    // answers it (FALSE: no value).
    virtual BOOL GetQuoteFieldText(int nField, CString& strText) { return FALSE; }

    CEdit* GetPriceBox() const { return m_pPriceBox.get(); }
    CXTButton* GetFooterButton(UINT nID) const;

    // Drawing: the back colour above the footer, the header kept one row
    // high, then the header, the rows and the footer.
    void OnDraw(CDC* pDC) override;
    void DrawRows(CDC* pDC, CRect& rcRows) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // Places the whole rows from the top row in `area` (the space left, or
    // the visible part of the cut row, shared among them so that they fill
    // it exactly), a locked ladder keeping the highest price (record 0) in
    // the first place and the lowest (count - 2) two places above the cut
    // row; sets each row's rectangle and the rows on screen, and returns
    // them with their rectangles in their places (none without rows).
    std::vector<std::pair<CXTPReportRow*, CRect>> PlaceScreenRows(CDC* pDC, const CRect& area, bool locked);

    void OnSize(UINT nType, int cx, int cy);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDblClk(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnSetFocus(CWnd* pOldWnd);
    void OnPaint();
    LRESULT OnSetFontMsg(WPARAM wParam, LPARAM lParam);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnKillFocus(CWnd* pNewWnd);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnPulse(WPARAM, LPARAM);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()

private:
    struct Pressed {
        CQTReportItemText* cell;
        int row;
        int column;
        DWORD tick;
    };
    CQTReportItemText* CellAt(int nRow, int nColumn) const;
    BOOL RowHasPrice(int nRow) const;
    void LayoutFooter();
    void ScrollTo(int nCode, int nTrackPos, int* pOvershoot);
    void PostPrice(int nSide, double dPrice);
    CQTReportItemText* HitCell(CPoint pt, int* pRow, int* pColumn);
    void SendKeyboardContext();

    int m_nRowHeight = 22;
    int m_nLastPainted = -1;
    CQTReportItemText* m_pHoverPrev = nullptr;
    CQTReportItemText* m_pHoverCur = nullptr;
    std::vector<Pressed> m_pressed;
    std::vector<CQTReportItemText*> m_hover;
    std::vector<int> m_tableWidths;
    std::vector<std::unique_ptr<CXTButton>> m_buttons;
    std::unique_ptr<CEdit> m_pPriceBox;
    BOOL m_bLeftPress = FALSE;
    BOOL m_bRightPress = FALSE;
    BOOL m_bActivatedByClick = FALSE;  // a press that activated the window
};
