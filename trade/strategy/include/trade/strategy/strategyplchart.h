#pragma once
// The payoff chart of the analysis pane, its value tip and the value list.
//
// CStrategyPLChart draws profit or loss, or one Greek, against the
// underlying price for the whole strategy and for each leg, with value and
// price labels, a crosshair at the mouse and a tip (CStrategyChartTip) that
// lists every drawn series' value at the price under the cursor.
// CStrategyValueList gives one row per price point of the chosen series.
// All three read the analysis model and never change the calculation.
#include "trade/strategy/strategyanalysis.h"
#include "win32/afxwin.h"
#include "win32/cstring.h"

#include <string>
#include <vector>

// The pop-up value tip.
class CStrategyChartTip : public CWnd {
public:
    CStrategyChartTip();
    BOOL Create(CWnd* parent);
    // Row texts "name,value,colour" (colour as a decimal COLORREF).
    void SetRows(std::vector<CString> rows) { m_rows = std::move(rows); }
    const std::vector<CString>& GetRows() const { return m_rows; }
    void SetValues(int kind, int price, double value) {
        m_nKind = kind;
        m_nPrice = price;
        m_dValue = value;
    }
    int GetPrice() const { return m_nPrice; }
    double GetValue() const { return m_dValue; }
    int GetKind() const { return m_nKind; }
    // Shows the tip near a screen point, kept inside the screen.
    void ShowAt(CPoint screen);
    void Hide();
    // Where the tip goes for a cursor at `screen`: moved by (11, 22) and
    // kept inside the work area of the cursor's monitor.
    static CPoint PlaceInWorkArea(CPoint screen, CSize size);
    // A click on the tip (client coordinates) hides it and goes on to the
    // window under that point; that window, or null when none took it.
    HWND PassClick(UINT message, WPARAM wParam, LPARAM lParam);
    // The tip's size for its rows.
    CSize CalcSize(CDC* dc);
    void Draw(CDC* dc, const CRect& rect);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<CString> m_rows;
    int m_nKind = 0;
    int m_nPrice = 0;
    double m_dValue = 0;
    CString m_labels[9];   // value kinds 0-5, price, value, Greek caption
    CFont m_font;          // the series rows
    CFont m_fontTitle;     // price, value and value kind
};

class CStrategyPLChart : public CWnd {
public:
    CStrategyPLChart();
    ~CStrategyPLChart() override;
    BOOL Create(CWnd* parent, const RECT& rect = CRect(0, 0, 0, 0));
    void SetModel(CStrategyLegModel* model) { m_pModel = model; }
    void EnableHover(BOOL on) { m_bHover = on; }
    BOOL IsHoverEnabled() const { return m_bHover; }

    // Draws the chart over a rectangle (the paint handler draws the client).
    void Draw(CDC* dc, const CRect& client);
    const CRect& GetPlotRect() const { return m_plot; }
    // The price label interval for a plot width (100, 200, ... 5100).
    int PriceLabelInterval(CDC* dc, int plotWidth) const;
    // Hover at a client point: inside the plot the tip is filled (and shown
    // when the window is visible); outside it is hidden. TRUE when a point was found.
    BOOL HoverAt(CPoint client);
    CStrategyChartTip& GetTip() { return m_tip; }
    const CPoint& GetCursor() const { return m_cursor; }
    // The model's series were emptied for a new calculation: a tip that is
    // up names values that are gone, so it goes (with the crosshair and the
    // hover timer) until the mouse moves again.
    void OnDataCleared();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPaint();
    void DrawSeries(CDC* dc, CStrategySeries& series, double scale);
    void StopHover();
    CStrategyLegModel* m_pModel = nullptr;
    CStrategyChartTip m_tip;
    BOOL m_bHover = TRUE;
    UINT_PTR m_nTimer = 0;
    CPoint m_cursor{-1, -1};
    CRect m_plot;
    CFont m_font;
    double m_dPixelsPerPoint = 0;
    // The points hold where the last paint drew them, for this value kind
    // and series choice.
    bool m_bDrawn = false;
    int m_nDrawnKind = 0;
    int m_nDrawnChoice = 0;
    bool IsDrawn() const;
};

// The value list: one row per price point of the chosen series, texts made
// when asked.
class CStrategyValueList {
public:
    static constexpr int kColumns = 7;
    // Fills from the model's chosen series; `empty` drops the rows first.
    void Fill(CStrategyLegModel& model, BOOL empty);
    int GetItemCount() const { return static_cast<int>(m_rows.size()); }
    // Column 0 the price, 1 profit or loss, 2-6 the Greeks.
    CString GetItemText(int row, int col) const;
    // Selecting a row remembers its price; the row of that price stays
    // selected when the list is filled again.
    void Select(int row);
    int GetSelected() const { return m_nSelected; }
    int GetSelectedPrice() const { return m_nSelectedPrice; }
    static CString ColumnCaption(int col);

private:
    std::vector<const CStrategyPoint*> m_rows;
    int m_nSelected = -1;
    int m_nSelectedPrice = INT_MIN;
};
