#pragma once
// The sector pane's bubble chart (control id 8031): the symbols of a list as
// bubbles, x the symbol's share of the market's volume (or the change of that
// share against yesterday's), y its price change in percent, the bubble's
// area its volume. A click on a bubble draws that symbol's path through the
// day. A tab strip of four tabs at the bottom (8526) chooses the symbols
// (tabs 0 and 1 the members of the pane's active sector, tabs 2 and 3 a
// market-wide group list) and the x value (tabs 0 and 2 the share, 1 and 3
// its change). Hovering a bubble shows its values in a tip and in the main
// frame's message bar.
//
// The chart keeps its own quote pool with the members, the market list's
// symbols and the companion index (the other Taiwan market, whose volume
// counts into the market's); benchmark 0 comes from the pane. Every paint
// recomputes the values, the order (largest volume first), the geometry and
// the chosen symbol's path.
#include "dizi/qvcolortabctrl.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"

#include <map>
#include <memory>
#include <vector>

class CQVToolTip;
class CSectorModeData;
class CSectorPaneWnd;
class CStockList;

class CSectorScatterTabCtrl : public CQVColorTabCtrl {
public:
    ~CSectorScatterTabCtrl() override;
};

// One bubble: x and y in percent, volume its size (0: not drawn).
struct ScatterItem {
    CString id;
    CString name;
    double x = 0;
    double y = 0;
    int volume = 0;
};

// The drawing order of the bubbles: TRUE when a's volume is larger than b's
// (largest first; a stable sort keeps equal volumes in member order).
bool CompareItemSize(const ScatterItem& a, const ScatterItem& b);

struct AxisLabel {
    int x = 0;
    int y = 0;
    CString text;
};

// The symbol ids of the base-attribute records of a list text, each
// non-empty id appended.
void ReadBaseAttrIds(const CString& text, CStringArray& ids);
// The members of a sector (its data item 37) joined with ",".
void GetSectorMemberText(CStockKey* sector, CString& text);
// The change ratio of a price against the key's reference price (field 6),
// hundredths of a percent; 0 without a reference.
int CalcChangeRatio(CStockKey* key, int price);

class CSectorScatterChartWnd : public CWnd {
public:
    static constexpr UINT kControlId = 8031;
    static constexpr UINT kTabId = 8526;
    static constexpr UINT kMemberTimer = 1002;
    static constexpr UINT kRotateTimer = 1001;
    static constexpr int kTabHeight = 18;
    static constexpr int kColourCount = 30;

    CSectorScatterChartWnd();
    ~CSectorScatterChartWnd() override;

    // ---- window and set-up ----
    void Init();
    BOOL IsInitialised() const { return m_initialised; }
    // FALSE empties the chart's data; TRUE also rebuilds its lists and repaints.
    virtual void Reload(BOOL rebuild);
    // Draws the chart and its strip into a DC (the pane's printing), at the
    // chart's place in the DC when `offset` is set.
    virtual void DrawToDC(CDC* dc, BOOL offset);
    void RebuildMembers();
    void Layout(int cx, int cy);
    BOOL PreTranslateMessage(MSG* pMsg) override;

    int GetTab() const { return m_tab; }
    CSectorScatterTabCtrl& GetTabCtrl() { return m_tabs; }
    const CString& GetChosenSymbol() const { return m_chosen; }
    // The bubbles' tip control; null when it could not be made.
    CQVToolTip* GetToolTip() const { return m_pToolTip.get(); }

    // ---- data ----
    CSectorPaneWnd* GetSectorPane() const;
    CSectorModeData* GetSettings() const;
    CStockKey* GetIndexKey() const;
    CStockKey* GetCompanionKey() const { return m_companion; }
    int GetMemberCount() const;
    CStockKey* GetMemberKey(int i) const;
    BOOL SetMarketListID();
    BOOL OpenMarketList();
    BOOL ReopenMarketList();
    BOOL SetCompanionIndex();
    CStockAttr* FindActiveSector() const;
    BOOL LoadMembers();
    void ClearMembers();
    void CalcRanges();
    void LoadChangeValues();
    void LoadVolumeShares();
    void LoadShareChanges();
    BOOL BuildPath(const CString& id);
    void AddPathPoint(CStockKey* key, double total, double volume, double y);
    void AddLastPathPoint(CStockKey* symbol, CStockKey* benchmark, CStockKey* companion);

    const std::vector<ScatterItem>& GetItems() const { return m_items; }
    const CStringArray& GetMembers() const { return m_members; }
    const CListID& GetMarketListID() const { return m_marketListId; }
    CStockList* GetMarketList() const { return m_marketList; }
    double GetMarketVolume() const { return m_marketVolume; }
    double GetXMax() const { return m_xMax; }
    double GetXMin() const { return m_xMin; }
    double GetYMax() const { return m_yMax; }
    double GetYMin() const { return m_yMin; }
    const std::vector<CPoint>& GetPath() const { return m_path; }

    // ---- drawing ----
    void PaintChart(CDC* dc);
    void CalcGeometry();
    int ValueToX(double v) const;
    int ValueToY(double v) const;
    int CalcBubbleRadius(double volume) const;
    void RegisterBubble(const RECT& rect, const CString& tip, const CString& id);
    void ClearBubbleRegions();
    CString HitTest(int x, int y) const;
    const RECT& GetPlotRect() const { return m_plot; }
    int GetOriginX() const { return m_x0; }
    int GetOriginY() const { return m_y0; }
    const std::vector<AxisLabel>& GetXLabels() const { return m_xLabels; }
    const std::vector<AxisLabel>& GetYLabels() const { return m_yLabels; }
    // The label texts the last paint drew.
    const std::vector<CRect>& GetLabelBoxes() const { return m_labelBoxes; }
    const std::map<CString, CString>& GetTips() const { return m_tips; }
    const std::map<CString, RECT>& GetBubbleRects() const { return m_rects; }
    static COLORREF BubbleColour(int n);

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnTimer(UINT_PTR id);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnTabChange();
    LRESULT OnColorChange(WPARAM, LPARAM);
    LRESULT OnReloadQuotes(WPARAM, LPARAM);
    LRESULT OnRepaintAll(WPARAM, LPARAM);
    LRESULT OnQuoteNotify(WPARAM kind, LPARAM data);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF Colour(int entry) const;
    CFont* LabelFont() const;
    void FillScatterTabs();
    void ResetData();
    void FillBackground(CDC* dc, const CRect& rect);
    void ShowStatusText(const CString& text);
    void Subscribe(const CString& id);
    // Share of the market's volume of a member's volume v, by symbol type;
    // FALSE when a type-16 member finds no multiplier.
    BOOL ShareOf(CStockKey* member, double v, double* share) const;
    BOOL LoadMarketVolume();
    CTAStockKey* MinuteKey(CStockKey* key);
    void DrawBorder(CDC* dc);
    void DrawGrid(CDC* dc);
    void DrawBubbles(CDC* dc);
    void DrawYLabels(CDC* dc);
    void DrawXLabels(CDC* dc);
    void DrawAxisLabel(CDC* dc, int x, int y, const CString& text, BOOL xAxis);
    // Whether a label's text box lies inside the plot, off both axes, the
    // ticks and the labels drawn so far.
    BOOL LabelFits(const CRect& box) const;
    void DrawPath(CDC* dc);

    CSectorScatterTabCtrl m_tabs;
    std::unique_ptr<CQVToolTip> m_pToolTip;
    BOOL m_initialised = FALSE;
    int m_tab = 0;
    CString m_chosen;

    std::vector<ScatterItem> m_items;
    double m_yMax = 0, m_yMin = 0, m_xMax = 0, m_xMin = 0;
    double m_marketVolume = 0;
    CStringArray m_members;
    CListID m_marketListId;
    CStockList* m_marketList = nullptr;
    CStockKey* m_companion = nullptr;
    CStockkeyPoolMgr m_pool;
    std::map<CString, std::unique_ptr<CTAStockKey>> m_minuteKeys;
    std::vector<CPoint> m_path;

    RECT m_plot{0, 0, 0, 0};
    int m_x0 = 0, m_y0 = 0;
    std::vector<AxisLabel> m_xLabels;
    std::vector<AxisLabel> m_yLabels;
    std::vector<CRect> m_labelBoxes;
    std::map<CString, CString> m_tips;
    std::map<CString, RECT> m_rects;
    std::map<HRGN, CString> m_regions;
    BOOL m_registered = FALSE;
};
