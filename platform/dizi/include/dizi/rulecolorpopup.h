#pragma once
// Colour pop-ups that also offer the colour rules.
//
// A colour cell of a rule table holds either a colour or one of three rule
// codes that the colour scheme turns into computed colourings (white or
// black, red or green, green or red). CMyXTColorPopup2 opens at a rectangle
// (screen coordinates; below it, or above it near the screen's end) with the
// caller's palette in rows of eight, with flag kOfferRules a row of the three
// rule swatches, and, when the default is a plain colour, a row that picks
// the default. The present value is framed and is where the keyboard starts.
//
// The arrow keys move through the cells (palette, rules, default), Enter or
// Space picks, Escape cancels; a click picks, a click outside or losing the
// mouse or the focus cancels. The opener hears a message whose number is the
// result: CPN_XT_SELENDOK (wParam the picked colour or rule code) or
// CPN_XT_SELENDCANCEL (wParam the present value), sent after the pop-up's
// window is gone. Made with `new` and auto-delete on, it deletes itself.
//
// CMyXTColorPopup3 is the same with at most 64 colours and the rules always
// offered.
#include "kit/xtcolorpicker.h"
#include "win32/afxwin.h"

#include <vector>

class CMyXTColorPopup2 : public CWnd {
    DECLARE_DYNAMIC(CMyXTColorPopup2)

public:
    static constexpr COLORREF kRuleWhiteBlack = static_cast<COLORREF>(-1);
    static constexpr COLORREF kRuleRedGreen = static_cast<COLORREF>(-2);
    static constexpr COLORREF kRuleGreenRed = static_cast<COLORREF>(-3);
    static constexpr int kOfferRules = 1;
    static constexpr int kColumns = 8;
    static bool IsRuleCode(COLORREF value) {
        return value == kRuleWhiteBlack || value == kRuleRedGreen || value == kRuleGreenRed;
    }

    explicit CMyXTColorPopup2(BOOL bAutoDelete = TRUE);
    ~CMyXTColorPopup2() override;

    // FALSE without an opener or colours, or when the window cannot be made.
    BOOL Create(const CRect& rect, CWnd* pParentWnd, int count, const COLORREF* colors, COLORREF current,
                COLORREF defaultValue, int flags = kOfferRules);

    // Cells in keyboard order: the palette, then the rules, then the default.
    int GetCellCount() const { return static_cast<int>(m_values.size()); }
    COLORREF GetCellValue(int cell) const;
    CRect GetCellRect(int cell) const;
    int HitTest(CPoint point) const;
    int GetHotCell() const { return m_nHot; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKillFocus(CWnd* pNewWnd);
    void OnCaptureChanged(CWnd* pWnd);
    UINT OnGetDlgCode();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

    void End(UINT result, COLORREF value);
    void MoveHot(UINT key);

    int m_nMaxColors = 0;  // 0: no limit

private:
    enum class Kind { Colour, Rule, Default };
    std::vector<COLORREF> m_values;
    std::vector<Kind> m_kinds;
    int m_nPalette = 0;
    COLORREF m_crCurrent = 0;
    HWND m_hOpener = nullptr;
    int m_nHot = -1;
    BOOL m_bEnded = FALSE;
    BOOL m_bAutoDelete;
};

class CMyXTColorPopup3 : public CMyXTColorPopup2 {
    DECLARE_DYNAMIC(CMyXTColorPopup3)

public:
    static constexpr int kMaxColors = 64;
    explicit CMyXTColorPopup3(BOOL bAutoDelete = TRUE);
    BOOL Create(const CRect& rect, CWnd* pParentWnd, int count, const COLORREF* colors, COLORREF current,
                COLORREF defaultValue);
};
