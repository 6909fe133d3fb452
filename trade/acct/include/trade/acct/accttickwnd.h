#pragma once
// The two small tick panes under a report of an account-query report view:
// CReportTickWnd on the left, CReportTickWndR on the right.
//
// Each is a tick pane cut down to two children, a reduced tick chart
// (CReportTickChartWnd, kind 1) beside a quote table (CReportTickQuoteWnd,
// kind 2), with fixed settings and no menus. The panes are members of their
// view, not panes of a page: each keeps its settings in a record of its own,
// never deletes itself and records no page change.
//
// Settings written when the window is created (layout 3, sub-mode 2, no tab
// strip, font size 12 in the program's default faces, no indicator, no
// benchmarks); the symbol starts as "TSE.TW" on the left and "1101.TW" on
// the right, stored without the symbol-table check. The view may put its
// stored focus symbol into the record before the pane's initial update.
//
// A click of either button, or a double click, anywhere in a pane (its chart
// and quote table included) sends the view message 0x5FB with wParam 1
// (left pane) or 2 (right pane) and lParam 0x5FB: the view makes that pane
// its focus pane. Message 0x601 (wParam a symbol text) shows that symbol,
// 0x60B re-applies the colour scheme. The font commands 6105 to 6107 do
// nothing: the size stays 12.
#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "panes/tick/quote/tickquotewnd.h"

// Sent by a report tick pane to its parent when it is clicked.
inline constexpr UINT kMsgReportTickPaneClicked = 0x5FB;
// The report colour set changed (the panes re-apply the colour scheme).
inline constexpr UINT kMsgReportColorSetChanged = 0x60B;

// The reduced tick chart: background, time axis, price scale, volume scale,
// borders and the minute price and volume curves, nothing else.
class CReportTickChartWnd : public CTickChartWnd {
    DECLARE_DYNCREATE(CReportTickChartWnd)
public:
    // Draws only into a paint DC, through the memory DC of the client size.
    void OnDraw(CDC* pDC) override;
    void DrawToDC(CDC* pDC, int scale) override;

    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);

protected:
    // The drawing steps of the reduced chart over the client rectangle.
    void DrawReduced(CDC* pDC, const CRect& client);

    DECLARE_MESSAGE_MAP()
};

// The quote table of a report pane: drawn as the tick pane's quote table;
// the mouse only reaches the pane.
class CReportTickQuoteWnd : public CTickQuoteWnd {
    DECLARE_DYNCREATE(CReportTickQuoteWnd)
public:
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);

protected:
    DECLARE_MESSAGE_MAP()
};

class CReportTickWnd : public CTickPaneWnd {
    DECLARE_DYNCREATE(CReportTickWnd)
public:
    CReportTickWnd();
    ~CReportTickWnd() override;

    // ---- tick pane operations as a report pane does them ----
    void PostNcDestroy() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Index 1: the pane's own settings record; other indexes none.
    CTickModeData* GetTickModeData(int index = 1) override;
    BOOL IsPaintHeld() override;
    void MarkPageModified(int level) override;
    // Kind 1 the reduced chart, kind 2 the quote table, no other kind.
    CRuntimeClass* GetChildClass(int kind) override;
    // Makes the children of the kinds that have a class (skipping the
    // others); FALSE, with nothing changed, when one cannot be made.
    BOOL CreateChildObjects() override;
    // Empties the record's active benchmark list; TRUE.
    BOOL LoadBenchmarkLists(CTickModeData* data, CStockKey* key, BOOL reload) override;

    // The fixed settings of a report pane, with its starting symbol.
    static void SetUpSettings(CTickModeData* data, LPCSTR symbol);

    // ---- messages ----
    int OnCreate(LPCREATESTRUCT lpcs);
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    LRESULT OnReportColorSetChanged(WPARAM wParam, LPARAM lParam);
    void OnFontSizeCmd(UINT id);

protected:
    // Tells the parent (the report view) that pane `which` (1 left, 2 right)
    // was clicked.
    void NotifyClicked(WPARAM which);

    DECLARE_MESSAGE_MAP()

private:
    CTickModeData m_modeData;
};

class CReportTickWndR : public CReportTickWnd {
    DECLARE_DYNCREATE(CReportTickWndR)
public:
    CReportTickWndR();
    ~CReportTickWndR() override;

    // Index 1: the right pane's own record (the inherited one is not used).
    CTickModeData* GetTickModeData(int index = 1) override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CTickModeData m_modeDataR;
};
