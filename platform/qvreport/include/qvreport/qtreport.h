#pragma once
// Cells of the quick-trade price ladder and its per-price order totals.
#include "qvreport/datrecitem.h"

// Mouse flags of CQTReportItemText::OnMouseMove.
constexpr UINT QT_MOUSE_HOVER_ON = 0x1000;
constexpr UINT QT_MOUSE_HOVER_OFF = 0x2000;
constexpr UINT QT_MOUSE_RELEASED = 0x4000;
constexpr UINT QT_MOUSE_PRESSED = 0x8000;

// A ladder text cell: a fill colour, a second colour (the pressed look), a
// hover frame (in the third colour) when bHoverFrame, its text colour and
// text, and whether a press shows (bPressable). It can carry an integer price
// and a mark of the current price: SetPriceUpDown colours the text red (1,
// above the reference), green (-1) or in the flat colour (0).
class CQTReportItemText : public CXTPReportRecordItemText {
    DECLARE_DYNAMIC(CQTReportItemText)
public:
    CQTReportItemText(COLORREF clrFill, COLORREF clrSecond, BOOL bHoverFrame, COLORREF clrThird, COLORREF clrText,
                      LPCTSTR lpszText, BOOL bPressable);

    void SetFillColor(COLORREF clr) { m_clrFill = clr; }
    COLORREF GetFillColor() const { return m_clrFill; }
    void SetPressed(BOOL bPressed) { m_bPressed = bPressed; }
    BOOL IsPressed() const { return m_bPressed; }
    BOOL IsHover() const { return m_bHover; }
    BOOL IsButtonDown() const { return m_bButtonDown; }
    // The integer price of the cell (price x 10^decimals); 0 none.
    void SetPriceValue(int nPrice) { m_nPrice = nPrice; }
    int GetPriceValue() const { return m_nPrice; }
    // The current-price mark: the cell shows the last traded price.
    void SetCurPriceMark(BOOL bMark) { m_bCurPrice = bMark; }
    BOOL IsCurPriceMark() const { return m_bCurPrice; }
    void SetPriceUpDown(int nMark) { m_nUpDown = nMark > 0 ? 1 : (nMark < 0 ? -1 : 0); m_bUpDownSet = TRUE; }
    int GetPriceUpDown() const { return m_nUpDown; }

    void OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl* pControl = nullptr) override;
    // Draws (nFlag 0) or erases (1) the hover frame; an empty rectangle keeps
    // the cell's last drawn rectangle.
    void DrawMoveRect(CXTPReportControl* pGrid, CRect rc, int nFlag);
    int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;

private:
    COLORREF m_clrFill;
    COLORREF m_clrSecond;
    COLORREF m_clrThird;
    BOOL m_bHoverFrame;
    BOOL m_bPressable;
    BOOL m_bPressed = FALSE;
    BOOL m_bHover = FALSE;
    BOOL m_bButtonDown = FALSE;
    int m_nPrice = 0;
    BOOL m_bCurPrice = FALSE;
    int m_nUpDown = 0;
    BOOL m_bUpDownSet = FALSE;
    CRect m_rcLast;
};

// A ladder button cell showing its actions (the cell owns the list).
class CQTReportItemButton : public CDatRecItemButton {
    DECLARE_DYNAMIC(CQTReportItemButton)
public:
    explicit CQTReportItemButton(CQTActionArgs* pActions);
    CQTActionArgs* GetQTActions() const { return static_cast<CQTActionArgs*>(m_pActions); }
    void OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl* pControl = nullptr) override;

protected:
    CRect ButtonRect(const CRect& rcItem, int nIndex) const override;
};

// The customer's orders at one price and side: quantities in units, never
// floating point. Open while less is filled than ordered.
struct CQTPriceOrder {
    BOOL bBuy = FALSE;
    double dPrice = 0;
    LONGLONG nQuantity = 0;
    LONGLONG nFilled = 0;
    // Adds one order: its quantity less what was cancelled, and its fills.
    void Add(LONGLONG nOrderQty, LONGLONG nCancelled, LONGLONG nOrderFilled) {
        nQuantity += nOrderQty - nCancelled;
        nFilled += nOrderFilled;
    }
    BOOL IsOpen() const { return nFilled < nQuantity; }
    LONGLONG GetOpen() const { return nQuantity > nFilled ? nQuantity - nFilled : 0; }
};
