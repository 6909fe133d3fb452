#pragma once
// CGroupBarTheme: the paint manager of the trade page's group bar. On the
// kit's ribbon theme it paints tool bars with a vertical gradient of the
// trade colour table (entries 4 at the top and 6 at the bottom) crossed by
// fine horizontal lines every third row, draws no gripper, draws buttons in
// the control library's button face (DrawDatButton) and picks the caption
// colours by button state. Everything else is the ribbon theme's.
#include "kit/xtptheme.h"

class CGroupBarTheme : public CXTPRibbonTheme {
public:
    static constexpr COLORREF kLineBottom = RGB(122, 149, 187);
    static constexpr COLORREF kLineTop = RGB(74, 111, 165);

    CGroupBarTheme();
    ~CGroupBarTheme() override;

    CSize DrawControlToolBarParent(CDC* pDC, CXTPControl* pControl, BOOL bDraw) override;
    void FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar) override;
    void DrawControlEntry(CDC* pDC, CXTPControl* pControl) override;
    void DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
                       XTPBarType barType, XTPBarPosition barPosition) override;
    CSize DrawCommandBarGripper(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw = TRUE) override;
    CRect GetCommandBarBorders(CXTPCommandBar* pBar) override;
    // The button face, then the caption colour of the state.
    virtual void DrawButtonState(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, int nPressed, BOOL bChecked,
                                 BOOL bPopuped, XTPBarPosition barPosition);

    // The kit colour index of a caption by button state.
    static int TextColorIndex(BOOL bEnabled, BOOL bSelected, int nPressed, BOOL bChecked, BOOL bPopuped,
                              XTPBarPosition barPosition);
    COLORREF GetGradientTop() const { return m_gradientTop; }
    COLORREF GetGradientBottom() const { return m_gradientBottom; }

private:
    COLORREF m_gradientBottom;
    COLORREF m_gradientTop;
    COLORREF m_lineBottom = kLineBottom;
    COLORREF m_lineTop = kLineTop;
};

// The second painter of the group bar ("BmpBar" 2): the kit's ribbon theme
// as it stands.
class CGroupBarPlainTheme : public CXTPRibbonTheme {};
