#pragma once
// The layouts of the trade report, one style object per value of the
// `Layout` setting: 0 the orders grid alone, 1 the orders grid above the
// fills grid (a tall window), 2 the orders grid beside the fills grid (a
// wide window). A style builds the rows of tool controls of its core's
// CCtrlLayout, shows, hides, enables and disables the controls from the
// rows' flags, places rows, grids, splitter and label on every resize, lets
// the user drag the splitter (its place kept in the settings as a ratio of
// the window), and chooses the grids' columns and number trimming of the
// market shown.
#include "trade/reports/ctrllayout.h"
#include "win32/afxwin.h"

#include <vector>

class CTradeReportCore;
class CTradeReportModeData;
class CDatReportCtrl;

// Controls of the tool band beside those of the core's header.
enum : UINT {
    IDC_REPORT_ORDERS_LABEL = 650,   // the orders caption (stacked layout)
    IDC_REPORT_FILLS_LABEL = 651,    // the fills caption over the fills grid (stacked layout)
    IDC_REPORT_CLOSE = 743,          // the close button of the report pane
};

class CTradeReportLayoutStyle {
public:
    explicit CTradeReportLayoutStyle(CTradeReportCore* core) : m_pCore(core) {}
    virtual ~CTradeReportLayoutStyle() = default;
    CTradeReportLayoutStyle(const CTradeReportLayoutStyle&) = delete;
    CTradeReportLayoutStyle& operator=(const CTradeReportLayoutStyle&) = delete;

    // The rows again after the layout changed, their flags applied, the
    // column set and trimming of the chosen market.
    virtual void Rebuild();
    // The splitter's line, its press and its drag (host coordinates).
    virtual void OnPaint() {}
    virtual BOOL OnLButtonDown(UINT, CPoint) { return FALSE; }
    virtual BOOL OnMouseMove(UINT, CPoint) { return FALSE; }
    // The splitter from the stored ratio, and the ratio from the splitter;
    // FALSE without settings.
    virtual BOOL LoadPaneRatio() { return TRUE; }
    virtual BOOL SavePaneRatio() { return TRUE; }
    // Appends the style's rows to the core's layout.
    virtual void BuildRows() = 0;
    // The first set-up: grids reset, flags applied, and the market chosen
    // (a market whose button is disabled is never chosen at start).
    virtual void Initialize();
    // Places everything in `rc` (the host's client area); its top moves down
    // as rows and grids take their room.
    virtual void Arrange(CRect& rc) = 0;
    virtual void ShowStockColumns() = 0;
    virtual void ShowFutOptColumns() = 0;
    virtual void ShowOverseasColumns() = 0;
    virtual void TrimStockNumbers() = 0;
    virtual void TrimFutOptNumbers() = 0;
    virtual void TrimOverseasNumbers() = 0;

    CWnd* GetOwnerWnd() const;
    CTradeReportCore* GetCore() const { return m_pCore; }
    CTradeReportModeData* GetModeData() const;
    // The column set and the trimming of the core's chosen market.
    void ShowMarketColumns();
    void TrimMarketNumbers();

    // Where the last arrangement or drag put the grids and the splitter.
    CRect GetOrdersRect() const { return m_rcOrders; }
    CRect GetFillsRect() const { return m_rcFills; }
    CRect GetSplitterRect() const { return m_rcSplitter; }
    CRect GetToolRect() const { return m_rcTool; }

    // One row of a style's table.
    struct RowEntry {
        int id;
        bool visible;
        bool enabled;
        int align;
    };
    // The trim flag of the number cells `cells` of every row of `grid`.
    static void TrimCells(CDatReportCtrl& grid, const std::vector<int>& cells, BOOL trim);
    // A grid without a window takes the place of the host's child of its id
    // (a placeholder): the placeholder goes and, once it is gone, the grid is
    // made in its rectangle with a sorting header. FALSE when nothing was made.
    static BOOL CreateGridFromPlaceholder(CWnd* host, CDatReportCtrl& grid, UINT id);
    // The height of the tool band when the layout has no rows.
    static constexpr int kToolHeight = 26;
    // The caption band over the fills grid of the stacked layout.
    static constexpr int kLabelBand = 20;
    static constexpr int kSplitter = 4;

protected:
    // The caption of the orders label: single style 51041, the others 51040.
    virtual UINT OrdersLabelText() const { return 51040; }
    void AppendRows(const std::vector<std::vector<RowEntry>>& rows);
    // Shows or hides and enables or disables every existing control of the
    // rows from its entry's flags.
    void ApplyFlags();
    // Arranges row `index` of the layout across `rc` and moves rc's top
    // below it; returns the row's height (`fallback` without that row).
    int ArrangeRow(size_t index, CRect& rc, int fallback);
    void SetOrdersLabel();
    // Both grids of the core, each made where its placeholder is when it has
    // no window yet.
    void CreateMissingGrids();
    // Hides every column of `grid`, then shows `columns` in that order.
    static void ShowColumns(CDatReportCtrl& grid, const std::vector<int>& columns);
    static void HideColumns(CDatReportCtrl& grid, const std::vector<int>& columns);
    static void MoveGrid(CDatReportCtrl& grid, const CRect& rc);

    CRect m_rcTool, m_rcOrders, m_rcFills, m_rcSplitter, m_rcLabel;
    // The caption band's height of the last arrangement (stacked layout).
    int m_nLabelBand = kLabelBand;
    bool m_bRatioKnown = false;

private:
    CTradeReportCore* m_pCore;
};

// Layout 0: the orders grid alone.
class CTradeReportSingleLayoutStyle : public CTradeReportLayoutStyle {
public:
    using CTradeReportLayoutStyle::CTradeReportLayoutStyle;
    void BuildRows() override;
    void Arrange(CRect& rc) override;
    void ShowStockColumns() override;
    void ShowFutOptColumns() override;
    void ShowOverseasColumns() override;
    void TrimStockNumbers() override;
    void TrimFutOptNumbers() override;
    void TrimOverseasNumbers() override;

protected:
    UINT OrdersLabelText() const override { return 51041; }
};

// Layout 1: the orders grid above the fills grid, a splitter between them
// and the fills caption over the fills grid.
class CTradeReportStackedLayoutStyle : public CTradeReportLayoutStyle {
public:
    using CTradeReportLayoutStyle::CTradeReportLayoutStyle;
    void OnPaint() override;
    BOOL OnLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnMouseMove(UINT flags, CPoint pt) override;
    BOOL LoadPaneRatio() override;
    BOOL SavePaneRatio() override;
    void BuildRows() override;
    void Arrange(CRect& rc) override;
    void ShowStockColumns() override;
    void ShowFutOptColumns() override;
    void ShowOverseasColumns() override;
    void TrimStockNumbers() override;
    void TrimFutOptNumbers() override;
    void TrimOverseasNumbers() override;

private:
    void ShowCompactColumns(int market);
};

// Layout 2: the orders grid beside the fills grid with a splitter between.
class CTradeReportSideBySideLayoutStyle : public CTradeReportLayoutStyle {
public:
    using CTradeReportLayoutStyle::CTradeReportLayoutStyle;
    void OnPaint() override;
    BOOL OnLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnMouseMove(UINT flags, CPoint pt) override;
    BOOL LoadPaneRatio() override;
    BOOL SavePaneRatio() override;
    void BuildRows() override;
    void Arrange(CRect& rc) override;
    void ShowStockColumns() override;
    void ShowFutOptColumns() override;
    void ShowOverseasColumns() override;
    void TrimStockNumbers() override;
    void TrimFutOptNumbers() override;
    void TrimOverseasNumbers() override;
};
