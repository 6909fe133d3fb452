#pragma once
// The window base of the mini-trade contents (the quote window and the list
// windows of the quote tabs, the quick reports) and the gradient tool strip
// they share.
//
// The page that holds a content gives it the tool strip height (the tab
// control's header height) and the gradient colours of the tab control's
// colour set; until then they are 0.
#include "common/frame/colorsetowner.h"
#include "win32/afxwin.h"

class CColorSet;

inline constexpr UINT WM_MT_FONT_SIZE = 0x5E3;       // wParam 0, lParam the font size in points
inline constexpr UINT WM_MT_APPEARANCE = 0x604;      // fonts or colour scheme changed
inline constexpr UINT WM_MT_SYNC_SYMBOL = 0x658;     // lParam a COrder* carrying the trade side's symbol
inline constexpr UINT WM_MT_GO_SYMBOL = 0x659;       // lParam const char*: show that symbol
inline constexpr UINT WM_MT_SEARCH_SYMBOL = 0x65A;   // lParam const char*: search and show
inline constexpr UINT WM_MT_TOGGLE_SYNC = 0x65B;
inline constexpr UINT WM_MT_FONT_STEP = 0x65C;       // wParam 25275 larger, 25276 smaller
inline constexpr UINT WM_MT_REPORT_SHOWN = 0x563;    // posted to a quick report whose tab became visible

class CMiniTradeBaseWnd : public CWnd, public IColorSetOwner {
    DECLARE_DYNAMIC(CMiniTradeBaseWnd)
public:
    CMiniTradeBaseWnd();
    ~CMiniTradeBaseWnd() override;

    // The colour scheme the content paints in (the first main frame's).
    CColorSet* GetColorSet() override;
    // Quick-report contents answer TRUE: their tab posts them 0x563 when it
    // becomes visible, and the host asks them to reload when the trading
    // service changes.
    virtual BOOL IsQuickReport() const { return FALSE; }
    virtual void ReloadForTradeService() {}

    int GetToolBarHeight() const { return m_nToolBarHeight; }
    void SetToolBarHeight(int height) { m_nToolBarHeight = height; }
    void SetGradient(COLORREF light, COLORREF dark, float factor) {
        m_clrLight = light;
        m_clrDark = dark;
        m_fGradient = factor;
    }
    COLORREF GetLightColor() const { return m_clrLight; }
    COLORREF GetDarkColor() const { return m_clrDark; }
    float GetGradientFactor() const { return m_fGradient; }

    // Creates the content as a child (visible, clipping) with an empty rectangle.
    BOOL CreateContent(CWnd* parent, UINT id);

private:
    int m_nToolBarHeight = 0;
    COLORREF m_clrLight = 0;
    COLORREF m_clrDark = 0;
    float m_fGradient = 0.0f;
};

// A tool strip painted as a vertical gradient from its parent's light colour
// (top) to its dark colour (bottom) when the parent is a CMiniTradeBaseWnd,
// or in the colours it was given; black otherwise. Its buttons and boxes are
// child windows placed by its owner.
class CMiniTradeToolBar : public CWnd {
    DECLARE_DYNAMIC(CMiniTradeToolBar)
public:
    BOOL CreateBar(CWnd* parent, UINT id);
    void SetColors(COLORREF light, COLORREF dark) {
        m_clrLight = light;
        m_clrDark = dark;
        m_bOwnColors = TRUE;
    }
    // The colours the strip paints with now.
    void GetColors(COLORREF& top, COLORREF& bottom);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BOOL m_bOwnColors = FALSE;
    COLORREF m_clrLight = 0;
    COLORREF m_clrDark = 0;
};
