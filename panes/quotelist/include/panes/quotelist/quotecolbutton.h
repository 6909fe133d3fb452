#pragma once
// A column-scroll button of the quote list (8068 back, 8069 forward): an
// owner-drawn button showing a 16 x 9 cell of bitmap 90, stretched over the
// button; column (id - 8068) + 2 x (scheme style mod 3), the enabled image
// in the top row framed raised (entries 52 and 53), the disabled one in the
// row below without a frame. A press draws it sunken; the release gives the
// focus back to the pane.
#include "win32/afxwin.h"
#include "win32/ctrl.h"

class CQuoteColButton : public CButton {
public:
    static constexpr UINT kBitmap = 90;
    static constexpr UINT kBackId = 8068;
    static constexpr UINT kForwardId = 8069;

    BOOL CreateButton(CWnd* parent, UINT id);
    // The bitmap cell of a button id, scheme style and state.
    static CPoint CellOf(UINT id, int style, BOOL enabled);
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
    UINT m_id = kBackId;
};
