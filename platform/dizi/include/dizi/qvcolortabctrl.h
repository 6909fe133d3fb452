#pragma once
// The tab strip in the program's colour scheme.
//
// A CQVColorTabCtrl is a CQVTabCtrl that measures, lays out, paints, hit
// tests and prints its tabs itself: every tab is its text's width with a
// 10-pixel slanted edge before it and an end piece after the last one,
// painted from slices of a tag bitmap (an 18-pixel-high strip; the strip
// used is m_TagBitmap[first + 6 x second - 6] of the two tag styles). Tabs
// that do not fit put the strip in scroll mode: three scroll buttons and
// the menu button at the right end, the selected tab kept in view. The
// background, selected text and other text are the colour scheme's entries
// 20, 42 and 43 of the window (SetSchemeColorSource; without a source the
// system's button face, black and dark grey).
//
// The user picks a tab with a click or the arrow, Home and End keys; the
// parent hears WM_COMMAND (id, kTabChosen) as from the base strip.
#include "dizi/qvtabctrl.h"

class CQVToolTip;

class CQVColorTabCtrl : public CQVTabCtrl {
    DECLARE_DYNAMIC(CQVColorTabCtrl)

public:
    static constexpr int kEdge = 10;
    static constexpr int kTagHeight = 18;
    static constexpr int kTagWidth = 450;
    // Colour-scheme entries the strip paints with.
    enum { kColorBack = 20, kColorSelText = 42, kColorText = 43 };
    // The program's colour scheme: the colour of an entry for a window.
    using SchemeColorSource = COLORREF (*)(CWnd* wnd, int entry);
    static void SetSchemeColorSource(SchemeColorSource source);

    CQVColorTabCtrl();
    ~CQVColorTabCtrl() override;

    // A copy of the font with height -12 becomes the strip's; a missing font
    // changes nothing.
    void SetTabFont(CFont* font, BOOL repaint);
    // The two style numbers choosing the tag bitmap.
    void SetTagStyle(int first, int second);
    int GetTagIndex() const { return m_nStyle + 6 * m_nTagStyle2 - 6; }
    CQVToolTip* GetToolTip() const { return m_pToolTip; }
    COLORREF GetSchemeColor(int entry);

    // A tag strip in plain colours for strips without one from the resources:
    // face of the selected tab, face of the others, frame, background.
    static HBITMAP MakeTagBitmap(COLORREF selected, COLORREF other, COLORREF frame, COLORREF back);

    void RecalcTabLayout() override;
    int GetTabTextWidth(int index, BOOL selected, const CString& text) override;
    int GetButtonAreaWidth() override;
    int HitTestTab(CPoint point, CRect* tabRect) override;
    void DrawTabList(CDC* dc, const CRect& rect) override;
    void PrintTabs(CDC* dc) override;

protected:
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    UINT OnGetDlgCode();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    void PlaceColorButtons(int total);
    void EnsureToolTips();

private:
    CQVToolTip* m_pToolTip = nullptr;
    int m_nTagStyle2 = 1;
    BOOL m_bKeepSelectedColor = TRUE;
};
