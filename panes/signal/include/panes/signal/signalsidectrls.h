#pragma once
// The controls beside the signal table, children of the signal pane: the
// two column arrow buttons (1101 previous column, 1102 next column), the
// flat scroll bar (9183) and the button that goes to the newest row (9184).
#include "dizi/flatscrollbar.h"
#include "win32/afxwin.h"

class CSignalTableWnd;

// An owner-drawn arrow: a 16 x 9 cell of bitmap 90, column direction + 2 x
// (scheme style mod 3), row 0 enabled (framed raised), row 1 disabled.
class CSignalArrowButton : public CButton {
public:
    static constexpr UINT kBitmap = 90;

    // direction 0 points left (previous column), 1 right (next column).
    BOOL LoadImage(int direction);
    void Repaint() { Invalidate(); }
    int GetDirection() const { return m_direction; }
    // The bitmap cell drawn for a scheme style (column, row).
    static CPoint CellOf(int direction, int style, BOOL enabled);
    // Paints the button into `dc` at `rect` (printing).
    void PaintTo(CDC* dc, const CRect& rect);
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void Frame(CDC* dc, const CRect& rect, BOOL sunken);

    CBitmap m_bitmap;
    int m_direction = 0;
};

// The pane's scroll bar: its scroll requests, which reach the pane, are
// handed back to the table.
class CSignalScrollBar : public CFlatScrollbar {
public:
    void SetTable(CSignalTableWnd* table) { m_table = table; }

protected:
    void VScroll(UINT code, UINT position);
    DECLARE_MESSAGE_MAP()

private:
    CSignalTableWnd* m_table = nullptr;
};
