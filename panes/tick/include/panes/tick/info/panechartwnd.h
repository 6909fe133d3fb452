#pragma once
// The intraday mini chart of the integrated information window: the day's
// price line of the host's symbol over its trading sessions, hour labels
// under it, price labels at its left, a dotted grid and a broken line at
// the reference price. New entries repaint only the strip of the newest
// column, and the line is then drawn from two columns before it.
#include "panes/tick/info/panechildwnd.h"
#include "panes/tick/chart/tickchartcalc.h"

#include <string>

class CPaneChartWnd : public CPaneChildWnd {
    DECLARE_DYNCREATE(CPaneChartWnd)
public:
    CPaneChartWnd();
    ~CPaneChartWnd() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;
    // The refresh operation (a new symbol): rebinds, reads the sessions and
    // rescales.
    void OnSymbolChanged() override;
    // The repaint-now operation.
    void OnDataReload() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    // The refresh request with the shown flag.
    void OnShowChild(BOOL shown) override;
    void DrawToDC(CDC* pDC, int scale) override;
    // The chart takes the drawing-tool role of a pane child (its clicks and
    // mouse moves still reach no tool).
    BOOL IsToolTarget() override { return TRUE; }

    // The refresh request: with the flag, rebinds and rescales.
    void RequestRefresh(BOOL flag);
    // Rescales with the current binding and repaints at once.
    void RepaintNow();
    void ResetChart();

    // What a notification repaints (empty: nothing).
    CRect GetNotifyUpdateRect(int kind);
    // The strip of the newest column (the whole client when the range moved).
    CRect GetNewTickRect();

    void DrawHourAxis(CDC* pDC, const RECT& timeAxis, RECT chart);
    void DrawLevelLabels(CDC* pDC, const RECT& labels, const RECT& price);
    void DrawLevelLabel(CDC* pDC, int price, const RECT& labels, int y, BOOL percent);
    void DrawReferenceLine(CDC* pDC, const RECT& price, int y);
    void DrawChartFrame(CDC* pDC, const RECT& chart);
    void DrawIntradayLine(CDC* pDC, RECT price);

    int GetRangeMax() const { return m_nRangeMax; }
    int GetRangeMin() const { return m_nRangeMin; }
    int GetDrawStartIndex() const { return m_nDrawStart; }
    const int* GetSessionStarts() const { return m_starts; }
    const int* GetSessionEnds() const { return m_ends; }
    const int* GetLevels() const { return m_levels; }
    const CTickAxisMapper& GetMapper() const { return m_mapper; }
    // The hour labels the last paint drew, in order.
    const CStringArray& GetDrawnHours() const { return m_drawnHours; }

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC* pDC);
    // The tips' text (both character sets): one line per flag of the low 8
    // bits of the tool id, none of which has a text, so an empty tip.
    BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);

protected:
    DECLARE_MESSAGE_MAP()

private:
    COLORREF Colour(int entry);
    void ReadSessions();
    void Rescale();
    // Layout and drawing of steps 5-7 into a DC; FALSE when the layout fails.
    BOOL Paint(CDC* pDC, const CRect& client);

    int m_starts[3];
    int m_ends[3];
    int m_nRangeMax = 0;
    int m_nRangeMin = 0;
    int m_levels[CTickPriceScale::kLevelCount] = {};
    int m_nLabelWidth = 0;
    CTickAxisMapper m_mapper;
    CTickPriceScale m_scale;
    CTickChartLayout m_layout;
    CPtrArray m_related;
    CTickSessionTimes m_sessions;
    CTickChartFont m_font;
    int m_nDrawStart = -1;
    int m_nDrawStartX = 0;
    CStringArray m_drawnHours;
    std::string m_tipNarrow;
    std::u16string m_tipWide;
};
