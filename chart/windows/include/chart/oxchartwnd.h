#pragma once
// The point-and-figure chart window of a K-line chart pane: the columns that
// its COXChartEngine builds, drawn as X and O marks on a grid of square
// cells (one box by one column), with the price axis at the right and the
// title line on top. The pane's horizontal scroll bar moves through the
// columns (unloaded history counts as 50 more columns on either side), its
// vertical scroll bar through the box rows; zoom picks the cell size.
#include "chart/oxchartengine.h"
#include "chart/tabasewnd.h"

#include <algorithm>
#include <memory>
#include <vector>

class CFont;
class CMemDC;
class CQVSymbolEditToolBar;
class CTAObj;
class CToolTipCtrl;
struct ToolDrawObject;

class COXChartWnd : public CTABaseWnd {
    DECLARE_DYNCREATE(COXChartWnd)

public:
    static constexpr int kLevels = 5;
    static constexpr int kDefaultLevel = 3;
    static constexpr int kMargin = 4;
    static constexpr UINT_PTR kCaptionTimer = 8996;
    // Columns that unloaded history stands for on the scroll bar.
    static constexpr int kUnloadedColumns = 50;

    COXChartWnd();
    ~COXChartWnd() override;

    // Cell size in pixels of a zoom level (1, 2, 4, 8, 12); 8 outside 0..4.
    static int CellSize(int level);

    // ---- operations of the pane ----
    void ApplySettings() override;
    void OnVDDataNotify(int kind, const char* data, BOOL handled) override;
    void OnSymbolChanged() override;
    void OnHistoryReset() override;
    void ResetLayout() override;
    int RecalcLayout() override;
    void OnFreqChanged() override;
    void OnSettingsChanged(KChartViewSettings* oldSettings, KChartViewSettings* newSettings, int flag) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnColorSetChanged() override;
    BOOL SupportsRequest(const TAChartRequest& request) override { return request.subKind == 32; }
    BOOL WantsVerticalScrollBar() override { return TRUE; }
    void OnZoomCommand(UINT id) override;
    void PrintToDC(CDC* dc, int offsetFactor) override;
    void GetChartAreaRect(int area, RECT* out) override;
    void OnCaptionHover(POINT pt) override;
    void UpdateNow() override;
    void OnPaneActivate(BOOL active) override;
    // The record's text size changed: new fonts, a new layout.
    void OnFontChanged() override;
    // A drawing tool went on (the last column is handed to it) or off.
    void OnToolChanged(BOOL on) override;
    // The symbol-entry bar: as wide as the symbol caption (its own text when
    // wider), at the left of the title, shown while the title is edited.
    void PlaceSymbolBar();
    void RefreshSymbolBar();
    CQVSymbolEditToolBar* GetSymbolBar() const { return m_symbolBar.get(); }
    BOOL IsTitleEditing() const { return m_titleEdit; }
    // The status icon of the title is tool 1 of the window's tool tips.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;

    // ---- layout, loading and scales ----
    void Layout();
    void Reload();
    // Fits the scroll bars and the visible rows to the engine; t0 and b0 are
    // a price window to keep (0: none).
    void Rescale(int t0, int b0);
    void ResetScrollBars();
    void DrawChart(CDC* dc);

    // ---- mapping ----
    int GetCell() const { return CellSize(m_zoom); }
    // Price of the top visible row.
    int WindowTopPrice() const;
    int PriceOfRow(int row) const { return WindowTopPrice() - GetBoxSize() * row; }
    int ColumnLeft(int c) const { return m_rcChart.left + c * GetCell(); }
    int RowTop(int r) const { return m_rcChart.top + r * GetCell(); }
    int GetBoxSize() const { return std::max(m_engine->GetBoxSize(), 1); }

    // ---- state ----
    COXChartEngine* GetEngine() { return m_engine.get(); }
    int GetZoomLevel() const { return m_zoom; }
    int GetRowsFit() const { return m_rows; }
    int GetColumnsFit() const { return m_cols; }
    int GetFirstRow() const { return m_firstRow; }
    int GetLastRow() const { return m_lastRow; }
    int GetGridTop() const { return m_gridTop; }
    int GetGridBottom() const { return m_gridBottom; }
    int GetScrollPos() const { return m_hPos; }
    int GetLastIndex() const { return m_lastIndex; }
    const SCROLLINFO& GetHScrollInfo() const { return m_hInfo; }
    const SCROLLINFO& GetVScrollInfo() const { return m_vInfo; }
    RECT GetTitleRect() const { return m_rcTitle; }
    RECT GetAxisRect() const { return m_rcAxis; }
    RECT GetFrameRect() const { return m_rcFrame; }
    RECT GetChartRect() const { return m_rcChart; }
    BOOL IsCaptionHover() const { return m_hover; }
    RECT GetStatusIconRect() const { return m_rcIcon; }
    // The chart object that paints the title line (bound to the window's
    // settings and colour scheme); the codes of the items it drew last.
    CTAObj* GetTitleObj() const { return m_titleObj.get(); }
    const std::vector<int>& GetTitleItems() const { return m_titleItems; }
    CToolTipCtrl* GetToolTip() const { return m_tip.get(); }
    // Mouse moves go to the status icon's tool tip first.
    BOOL PreTranslateMessage(MSG* msg) override;

    // ---- host of the drawing tools (one area, key "3"; a column stands
    // where a bar chart has its bar: its start date and its sequence) ----
    int GetSupportedToolFlags() override { return 0x1006; }
    BOOL GetAreaRect(RECT* out, int area) override;
    int GetAreaCount() override { return 1; }
    BOOL GetAreaKey(int area, CString* out) override;
    int FindAreaByKey(const char* key, BOOL flag) override;
    int GetDefaultArea() override { return 0; }
    int HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL byYOnly) override;
    BOOL GetAreaInfo(int area, ChartAreaInfo* out) override;
    BOOL PointToToolPoint(int area, POINT* pt, ToolPoint* out) override;
    BOOL FormatValue(int area, double value, CString* out) override;
    BOOL ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL flag, BOOL* found) override;
    BOOL ToolPointToPoint(int area, ToolPoint* in, POINT* out) override;
    BOOL AnchorToToolPoint(int area, int frequency, int date, int time, double value, ToolPoint* out,
                           BOOL* found) override;
    // Arrow keys: a column step (scrolling one column at either end), or a
    // step of boxes; the price stays inside the grid.
    BOOL MoveToolPoint(int area, ToolPoint* in, ToolPoint* out, int columnStep, int rowStep) override;
    // A moved figure's sideways step: within the shown columns, the price
    // kept, nothing scrolled.
    BOOL ShiftToolPoint(int area, ToolPoint* in, ToolPoint* out, int columnStep) override;
    BOOL UpdateAnchorIndex(int delta, ToolPoint* pt, ToolAnchor* anchor) override;
    // A dragged anchor: the drag's offset in columns and in price, held
    // inside the shown columns and the shown price window; `to` shrinks by
    // what the hold cut off. Settle gives it its new column's date and
    // sequence.
    BOOL MoveAnchorByOffset(int area, const ToolAnchor& in, ToolAnchor* out, POINT from, POINT* to,
                            int* state) override;
    BOOL SettleMovedAnchor(int area, ToolAnchor* anchor) override;
    // The whole figure dragged from `from` to `to`: each of its (at most
    // three) anchors moves by the offset, every one held as above.
    BOOL MoveObjectAnchors(ToolDrawObject* obj, POINT from, POINT* to);
    BOOL IsToolPointVisible(ToolPoint* pt, int frequency, int area) override;
    void OnToolObjectChanged(int area, const char* key) override { (void)area; (void)key; Invalidate(FALSE); }
    // The price under a tool's point beside the axis ("%.4f"); area -1
    // hides it.
    void ShowValueCaption(double value, int area, const ToolPoint& pt, COLORREF colour, BOOL flag) override;
    // The tools' value texts: the record's text size, four sizes smaller.
    CFont* GetToolValueFont() override { return m_toolFont.get(); }
    // The inspector's lines of the column at the point: date (and time),
    // symbol, open, high box, low box, last price and the point's price;
    // none when the column there is no longer the point's.
    BOOL SupportsInspector() override { return TRUE; }
    int InspectAt(int area, const ToolPoint& pt, InspectItem* items, int max) override;
    void OnToolObjectSelect(int area, int frequency, int date, int time, double value) override;
    // The status-bar text of a point: the symbol, the column's date and its
    // open, highest, lowest and last price.
    void FormatToolPoint(int area, ToolPoint* pt, CString* out) override;
    const CString& GetValueCaptionText() const { return m_valueCaption; }
    int GetBarWidth() override { return GetCell(); }
    std::vector<ToolPoint> GetBarsBetween(int date1, int time1, int date2, int time2) override;
    // The figures of the pane record are kept under the symbol.
    void LoadToolData();

protected:
    DECLARE_MESSAGE_MAP()
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    // The symbol-entry bar's delayed show has come (0x667).
    LRESULT OnSymbolBarDue(WPARAM, LPARAM);
    // A symbol typed into the symbol-entry bar (control 5030).
    void OnSymbolTyped(NMHDR* nm, LRESULT* result);
    // The status icon's tool tip.
    BOOL OnTipText(UINT id, NMHDR* nm, LRESULT* result);
    void OnEmptyCommand() {}
    void OnZoom(UINT id) { OnZoomCommand(id); }

private:
    void EnsureFonts();
    void Reload(bool keepWindow);
    void SetHScroll(int min, int max, int page, int pos);
    void SetVScroll(int max, int page, int pos);
    void InvalidateChart();
    void ScrollColumns(int delta);
    void DrawTitle(CDC* dc);
    void DrawLabelsAndGrid(CDC* dc);
    void DrawColumns(CDC* dc);
    void DrawPseudoColumn(CDC* dc);
    bool LabelsWhole() const;
    // Whether the chart has room and columns for the tools.
    bool ToolsReady() const;
    ToolPoint ColumnPoint(int index, double price) const;
    void DrawFigures(CDC* dc);
    // The last column (its high box for an X, its low box for an O, its date
    // and time) to the drawing-tool manager; `complete` ends the update.
    void FeedLastColumn(bool complete);
    // After a live update: figures that follow the newest data repaint.
    bool FiguresFollowLive();
    void ShowSymbolBar(BOOL show, BOOL delayed);
    void EndTitleEdit();
    // The price window shown: top and bottom price of the visible rows.
    int WindowBottomPrice() const;

    // The title's chart object takes the window's settings and frequency.
    void BindTitleObj();

    std::unique_ptr<COXChartEngine> m_engine;
    std::unique_ptr<CTAObj> m_titleObj;
    std::vector<int> m_titleItems;
    std::unique_ptr<CToolTipCtrl> m_tip;
    std::unique_ptr<CMemDC> m_memDC;
    std::unique_ptr<CFont> m_titleFont;
    std::unique_ptr<CFont> m_digitFont;
    std::unique_ptr<CFont> m_infoFont;
    std::unique_ptr<CFont> m_toolFont;
    int m_fontSize = 0;

    RECT m_rcTitle{};
    RECT m_rcAxis{};
    RECT m_rcFrame{};
    RECT m_rcChart{};
    RECT m_rcIcon{};
    int m_zoom = kDefaultLevel;
    int m_rows = 0;
    int m_cols = 0;
    int m_hPos = 0;
    int m_lastIndex = 0;
    int m_firstRow = 0;
    int m_lastRow = 0;
    int m_gridTop = 0;
    int m_gridBottom = 0;
    BOOL m_hover = FALSE;
    BOOL m_titleEdit = FALSE;
    std::unique_ptr<CQVSymbolEditToolBar> m_symbolBar;
    BOOL m_hasPseudo = FALSE;
    OXColumn m_pseudo{};
    SCROLLINFO m_hInfo{};
    SCROLLINFO m_vInfo{};
    class CToolYValueWnd* m_valueWnd = nullptr;   // child window 9000, deleted with its window
    CString m_valueCaption;
};
