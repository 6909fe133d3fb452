#pragma once
// The bar chart of the sector pane (control id 8420): one vertical bar per
// sector in the pane's display order, a value axis on the left, a vertical
// caption and the sector names below the bars (one row, or two staggered rows
// of full, two- or one-character names when they do not fit).
//
// What a bar measures follows the pane's Type: 1 the change ratio (field 79,
// percent), 2 the share of the market's volume (field 159, axis 0..100),
// 3 the change of that share (field 159 less 100 x field 177). Rising bars
// are red, falling green, shares in entry 34.
//
// The chart keeps at most 100 values and rectangles; a group with more
// sectors shows its first 100.
#include "win32/afxwin.h"

class CSectorModeData;
class CSectorPaneWnd;

class CSectorBarChartWnd : public CWnd {
public:
    static constexpr int kCapacity = 100;
    static constexpr UINT kHoverTimer = 3;

    CSectorBarChartWnd();
    ~CSectorBarChartWnd() override;

    BOOL Create(CWnd* parent, const RECT& rect, UINT id);

    // Reloads the values for the current Type; TRUE when the range widened.
    BOOL Refresh();
    void Reset();
    // Draws the chart into another DC at the chart's own client coordinates.
    void DrawTo(CDC* dc);
    void GetSlotRect(int index, RECT* rect) const;

    double GetValue(int index) const { return index >= 0 && index < kCapacity ? m_values[index] : 0; }
    double GetRangeMax() const { return m_max; }
    double GetRangeMin() const { return m_min; }
    const RECT& GetLabelRect(int index) const { return m_labels[index]; }
    BOOL IsHovering() const { return m_hover; }
    int HitTestBar(CPoint point) const;
    int HitTestLabel(CPoint point) const;
    // The number of value lines for a client height (11, 5, 3 or 0).
    static int ValueLines(int height, int textHeight);
    // Rounds a range outwards to whole numbers and, for Types 1 and 3, makes
    // it symmetric about zero.
    static void RoundRange(int type, double& minimum, double& maximum);
    // The tip of a bar: sector name and value.
    CString GetTipText(int index);

    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnPaint();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR id);
    BOOL OnToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CSectorPaneWnd* GetPane() const;
    CSectorModeData* GetSettings() const;
    COLORREF Color(int entry) const;
    BOOL BenchmarksValid(CSectorModeData* settings);
    void DrawChart(CDC* dc, const CRect& client);
    void DrawAxis(CDC* dc, const CRect& area, double minimum, double maximum, int lines, int type);
    void DrawCaption(CDC* dc, const CRect& client, const CRect& area, int type);
    void DrawBars(CDC* dc, const CRect& area, double minimum, double maximum, int type);
    void DrawLabels(CDC* dc, const CRect& area, int rows, int length);
    int ChooseLabels(CDC* dc, const CRect& area, int* length);
    static int ValueToY(const CRect& area, double minimum, double maximum, double v);
    void UpdateHover(CPoint point);
    void EndHover();

    double m_max = 0;
    double m_min = 0;
    double m_values[kCapacity] = {};
    RECT m_labels[kCapacity] = {};
    RECT m_slots[kCapacity] = {};
    RECT m_hoverRect{0, 0, 0, 0};
    BOOL m_hover = FALSE;
};
