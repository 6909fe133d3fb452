#pragma once
// The data bar: the main frame's one floating window that shows the
// values of the bar under the data window tool (date, prices, volume and the
// indicators' values, each in its colour with an optional rise/fall mark).
//
// The bar lays its items out column by column in as many columns as needed
// so that it fits the screen (the candidate layouts run from one tall column
// to one short row, never two of the same height), places its frame beside
// the chosen chart without covering the cursor's column, and snaps to one
// of its layouts when the user drags a corner of the frame. It always floats
// in its own frame (CInspectFrame), whose edges drag it and whose corners
// size it; closing that frame puts the data window tool away.
#include "chart/datawindowitem.h"
#include "pages/records/tatoolpoint.h"
#include "common/paint/fontmgr.h"
#include "win32/afxext.h"
#include "win32/ctrl.h"

#include <functional>
#include <utility>
#include <vector>

class CColorSet;
class CFontRef;

// One arrangement of the items: its size, rows and columns and, per column,
// the width of its label and of its value (with the mark).
struct InspectLayout {
    int Width = 0;
    int Height = 0;
    int Rows = 0;
    int Cols = 0;
    std::vector<std::pair<int, int>> ColumnWidths;
};

class CInspectBar : public CDialogBar {
public:
    // Control id of the vertical scroll bar (kept hidden).
    static constexpr UINT kScrollBarId = 1351;
    // Template and style of the bar.
    static constexpr UINT kTemplateId = 9484;
    static constexpr UINT kBarStyle = 0x2804;
    static constexpr UINT kFloatStyle = 0x2824;
    // Font size when no layout fits at the chosen size.
    static constexpr int kFallbackFontSize = 15;
    // Owner key after a hide: the next ShowInspect is a new shape.
    static constexpr int kHiddenOwnerKey = 8;
    // Messages: hide unless lParam is the owner chart; repaint.
    static constexpr UINT kHideUnlessOwnerMsg = 0x606;
    static constexpr UINT kRepaintMsg = 0x609;

    CInspectBar();
    ~CInspectBar() override;

    // Creates the bar from its template under the main frame, floats it off
    // screen in a CInspectFrame and hides it. FALSE when the bar or its
    // scroll bar cannot be made.
    BOOL Create(CFrameWnd* frame, UINT captionId, UINT barId, const CFontSet& fonts);
    using CDialogBar::Create;

    // Shows the items of the chosen point of `chart` (area `area`, point
    // `pt`): a new chart, item count or owner key lays the bar out again and
    // places it afresh; the same shape only copies the texts, grows the
    // layouts when a text got wider and, with `follow`, moves the frame off
    // the cursor's column. `show` shows the frame, otherwise it is moved
    // hidden.
    void ShowInspect(CWnd* chart, const ToolPoint& pt, int ownerKey, int area, int count, const InspectItem* items,
                     BOOL follow, BOOL show);

    CSize CalcDynamicLayout(int length, DWORD mode) override;
    void DoPaint(CDC* dc) override;

    // ---- state (also for tests) ----
    int GetCount() const { return static_cast<int>(m_items.size()); }
    const std::vector<InspectItem>& GetItems() const { return m_items; }
    const std::vector<InspectLayout>& GetLayouts() const { return m_layouts; }
    int GetCurLayout() const { return m_nCurLayout; }
    CWnd* GetOwnerChart() const { return m_pOwner; }
    int GetOwnerKey() const { return m_nOwnerKey; }
    CSize GetBarSize() const { return CSize(m_cxSize, m_cySize); }
    CMiniDockFrameWnd* GetDockFrame() const { return m_pDockFrame; }
    CFontSet& GetFontSet() { return m_fontSet; }
    int GetRowHeight() const { return m_nRowHeight; }
    int GetMargin() const { return m_nMargin; }
    int GetGap() const { return m_nGap; }

    // ---- the algorithms ----
    // Text width in the bar's font.
    using Measure = std::function<int(const CString&)>;
    // The candidate layouts of the items for a screen of `screen` pixels:
    // c = 1, 2, ... columns, rows = ceil(count / c), a column count skipped
    // when it needs as many rows as the last one kept; kept when it fits the
    // screen (height at most the screen's less 50). Empty without items.
    static std::vector<InspectLayout> CalcLayouts(const std::vector<InspectItem>& items, const Measure& measure,
                                                  int rowHeight, int margin, int gap, SIZE screen);
    // Whether the new items need new layouts: their widest label or widest
    // value-with-mark is wider than the current items'.
    static bool NeedsRelayout(const std::vector<InspectItem>& current, const InspectItem* items, int count,
                              const Measure& measure);
    // Where a frame of `size` goes for a chart at `chart` (screen), the main
    // frame's client window at `main`, the monitor's work area `monitor`, the
    // frame's current window rectangle `current` and the cursor's column
    // `pointX` (see the placement rules in the source).
    static CPoint CalcPlacement(const RECT& chart, const RECT& main, const RECT& monitor, const RECT& current,
                                SIZE size, int pointX);
    // The layout a drag of the frame to `length` chooses: a width, or a
    // height with `byHeight`.
    static int ChooseLayout(const std::vector<InspectLayout>& layouts, int length, bool byHeight);

protected:
    DECLARE_MESSAGE_MAP()
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnWindowPosChanged(WINDOWPOS* pos);
    LRESULT OnHideUnlessOwner(WPARAM, LPARAM);
    LRESULT OnRepaint(WPARAM, LPARAM);

private:
    CFontRef* TextFont();
    Measure MeasureWith(CDC* dc, CFontRef* font);
    bool CalcMetrics();
    bool BuildLayouts();
    // Metrics and layouts, falling back to the smaller font twice.
    bool BuildWithFallback();
    bool ItemsNeedRelayout(const InspectItem* items, int count);
    CPoint PlaceFrame(CWnd* chart, POINT screenPoint);
    void MoveFrame(CPoint at, BOOL show, bool away);
    CColorSet* Colors();
    void DrawMark(CDC* dc, const CString& mark, COLORREF colour, int x, const RECT& cell, int rightEdge);

    CMiniDockFrameWnd* m_pDockFrame = nullptr;
    CScrollBar m_scrollBar;
    bool m_bScrollShown = false;
    CFontSet m_fontSet;
    std::vector<InspectItem> m_items;
    CWnd* m_pOwner = nullptr;
    int m_cxSize = 0;
    int m_cySize = 0;
    ToolPoint m_point;
    int m_nOwnerKey = kHiddenOwnerKey;
    int m_cxScroll = 0;
    int m_nRowHeight = 0;
    int m_nMargin = 2;
    int m_nGap = 0;
    std::vector<InspectLayout> m_layouts;
    int m_nCurLayout = 0;
    bool m_bSizeDirty = false;
    bool m_bSizeChanged = false;
    bool m_bFallbackFont = true;
    CFontSet m_fontSetGood;
};

// The frame the data bar floats in: its edges drag it (only the
// corners size it); closing it puts the data window tool away and hides the bar.
class CInspectFrame : public CMiniDockFrameWnd {
    DECLARE_DYNCREATE(CInspectFrame)

public:
    CInspectFrame();

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnNcHitTest(CPoint point);
    void OnClose();
};
