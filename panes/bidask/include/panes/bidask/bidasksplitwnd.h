#pragma once
// CBidAskSplitWnd: the container between the bid/ask pane and its two parts,
// the chart (always the upper part) and the table, or one of them alone, with
// a bar between them that the user drags. It adds or merges away a part when
// the pane's settings change, stores the parts' heights as the settings'
// TopSize and DownSize when the bar is let go, and relays the pane's quote
// notifications, colour and font changes and tool changes to its parts.
// Parts are told apart by their classes.
#include "pages/view/panesplitwnd.h"

class CBidAskChart;
class CBidAskModeData;
class CBidAskPaneWnd;
class CBidAskQuoteTable;

class CBidAskSplitWnd : public CPaneSplitWnd {
    DECLARE_DYNCREATE(CBidAskSplitWnd)
public:
    CBidAskSplitWnd() = default;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Builds the parts the settings show, heights in TopSize : DownSize.
    BOOL CreateParts(int width, int height);
    // Chart wanted / table wanted, and which of them are there now.
    void SetPanes(BOOL wantChart, BOOL wantTable, BOOL hasChart, BOOL hasTable);
    void ShowParts(BOOL wantChart, BOOL wantTable, BOOL hasChart, BOOL hasTable) {
        SetPanes(wantChart, wantTable, hasChart, hasTable);
    }
    void OnQuoteNotify(int kind);
    void RefreshPanes();
    void RefreshAll();
    // As RefreshPanes, and the current tool gets the chart's newest point;
    // every part is painted at once.
    void RefreshAndFeed();
    void ResetCharts();
    void OnRowsCleared();
    void OnColorChange();
    void OnFontChange();
    void ApplyColors() { OnColorChange(); }
    void ApplyFonts() { OnFontChange(); }
    void OnToolChanged(BOOL flag);
    void ReattachTools();
    void CancelChartTool();
    void OnSymbolChanged() { RefreshAll(); }
    void OnFreqChanged() { ResetCharts(); RefreshPanes(); }
    void OnTypeChanged() { RefreshPanes(); }
    void OnRefresh();

    // The chart part while ShowChart is on; the table part while ShowTable is on.
    CBidAskChart* GetChart() const;
    CBidAskQuoteTable* GetTable() const;
    // The parts by class, whatever the settings say.
    CBidAskChart* FindChart() const;
    CBidAskQuoteTable* FindTable() const;

    CBidAskPaneWnd* GetPane() const;
    CBidAskModeData* GetSettings() const;

    // The frame of one part's area: a 3-D frame one pixel outside it, and a
    // line of the background colour along its right edge (and its bottom
    // when that is the window's bottom).
    void DrawSplitter(CDC* dc, const CRect& rect);

protected:
    void OnDrawPaneBorder(CDC* dc, CWnd* area, const CRect& rect) override;
    // Every change of the layout (a part added or merged away, the bar let
    // go, a layout loaded) brings the parts back to the newest row.
    void OnAction(ActionType action) override;
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    // Splits the one part present: the new part of `cls` goes below the chart
    // or above the table.
    BOOL AddPane(CRuntimeClass* cls);
    // Keeps only the part of area `keep`.
    void KeepOnly(int keep);
    // Repaints a part, or only marks the pane while the page's split bar is
    // held.
    void RepaintPart(CWnd* part, const RECT* rect = nullptr);
};
