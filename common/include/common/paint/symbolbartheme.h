#pragma once
// The paint manager of the symbol edit bars: the bar and its symbol box take
// the colours of the pane that shows them (its background and its neutral
// text colour) instead of the Office theme's, and the box's text can be
// painted by the theme itself while a pane draws the bar into another device
// context.
#include "kit/xtptheme.h"

class CXTPCommandBar;
class CXTPControl;

class CSymbolBarTheme : public CXTPOfficeTheme {
public:
    CSymbolBarTheme();
    ~CSymbolBarTheme() override = default;

    // The bar face and the box face, and the edit text's background.
    void SetBackColor(COLORREF colour);
    // Frames of highlighted controls and the drop-down arrow.
    void SetTextColor(COLORREF colour);
    COLORREF GetBackColor() const { return m_crBack; }
    COLORREF GetEditBackColor() const { return m_crEditBack; }
    COLORREF GetTextColor() const { return m_crText; }
    // The background of a box's edit text (the bar's edit window takes it).
    COLORREF GetControlEditBackColor(CXTPControl* pControl) const {
        (void)pControl;
        return m_crEditBack;
    }
    // Around a drawing into a foreign device context; bars with another
    // paint manager are left alone.
    static void SetCommandBarPaintToDC(CXTPCommandBar* pBar, BOOL bPaintToDC);

    CSize DrawControlComboBox(CDC* pDC, CXTPControlComboBox* pControl, BOOL bDraw) override;
    void DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                       BOOL bPopuped, XTPBarType barType, XTPBarPosition barPosition) override;
    void FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar) override;

private:
    // A rectangle filled (unless the fill is -1) and framed (unless the
    // frame is -1 or the fill colour).
    static void FillAndFrame(CDC* pDC, const CRect& rc, COLORREF fill, COLORREF frame);

    COLORREF m_crBack;
    COLORREF m_crEditBack;
    COLORREF m_crText;
};
