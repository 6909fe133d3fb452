#pragma once
// The analysis of an option strategy: what a set of futures and option legs
// is worth over a range of underlying prices.
//
// CStrategyLegModel holds the legs (COrder records, not owned), one
// calculator input record per leg, and the series the trade library's
// calculator returns for each leg and for the whole: profit or loss and the
// five Greeks at every price point, their ranges, the seven statistics and
// the break-even prices. CStrategyAnalysisDlg keeps the model, reads the
// quotes the calculator needs and shows the result in the payoff chart
// (CStrategyPLChart) and in the value list; CStrategyStatDlg shows the
// statistics and holds the range step handed to the calculator.
#include "qvtrade/optioncalc.h"
#include "qvtrade/order.h"
#include "trade/strategy/strategyheadertheme.h"
#include "win32/afxwin.h"
#include "win32/ctrl.h"
#include "win32/cstring.h"

#include <memory>
#include <vector>

class CStrategyPLChart;
class CStrategyValueList;
class CStrategyStatDlg;
class CQVSpinBox;

// Sent to the analysis pane: wParam below 0x10000 gives a series a colour
// (low word 0 the total, k leg k - 1; lParam the colour); wParam 0x10000
// recalculates.
inline constexpr UINT kMsgStrategyAnalysis = 0x5B0;

// One calculated price point of a series.
struct CStrategyPoint {
    int index = 0;
    int price = 0;
    double value = 0;          // profit (positive) or loss
    double greek[5] = {};      // delta, gamma, vega, theta, rho
    int xy[6][2] = {};         // where the chart drew it, per value kind
};

// One drawn curve.
class CStrategySeries {
public:
    CStrategySeries(int width, COLORREF color) : m_nWidth(width), m_crColor(color) {}
    std::vector<std::unique_ptr<CStrategyPoint>> m_points;
    int m_nWidth;
    COLORREF m_crColor;
    void RemoveAll() { m_points.clear(); }
    int GetCount() const { return static_cast<int>(m_points.size()); }
    CStrategyPoint* GetAt(int i) const { return i >= 0 && i < GetCount() ? m_points[i].get() : nullptr; }
};

class CStrategyLegModel {
public:
    using Item = OptionCalcEng::COptionCalcEng::Item;
    static constexpr int kPaletteSize = 30;
    static const COLORREF kPalette[kPaletteSize];
    static constexpr const char* kReferenceSymbol = "TXO00.TF";

    struct Leg {
        COrder* order = nullptr;
        std::unique_ptr<CStrategySeries> series;
    };

    CStrategyLegModel();

    // Appends a leg with its input record; its series takes the next palette colour.
    void AddLeg(COrder* order, const Item& item);
    // Removes the leg at `index` (its record with it); FALSE when there is none.
    BOOL RemoveLeg(int index);
    // The place of an order among the legs; -1 when it is not one.
    int FindLeg(const COrder* order) const;
    int GetLegCount() const { return static_cast<int>(m_legs.size()); }
    const Leg& GetLeg(int index) const { return m_legs[static_cast<size_t>(index)]; }
    Item* GetItem(int index) { return &m_items[static_cast<size_t>(index)]; }
    const std::vector<Item>& GetItems() const { return m_items; }
    // The smallest remaining days over the legs; 0 without legs.
    int SmallestRemainDays() const;

    // Empties every series, the ranges and the statistics.
    void Reset();
    // Runs the calculator over the legs at underlying price S: `vol` and
    // `vol2` as the calculator takes them, `step` the half width of the range
    // in percent of S, `days` from today. Fills the series, the ranges, the
    // statistics and the break-even prices; returns the index of the point
    // closest to S rounded, -1 when the calculator gave no series.
    // `greekAtS` receives, per Greek, the total's value at that point.
    int Calculate(const OptionCalcEng::COptionCalcEng& eng, double S, double vol, double vol2, double step,
                  int days, double greekAtS[5] = nullptr, double* deltaPlus = nullptr,
                  double* deltaMinus = nullptr);

    // The series of a series choice: the total for 0 and 1, leg k for k + 2.
    CStrategySeries* GetChosenSeries();
    // The larger absolute value of the range of a value kind (0 profit or loss, 1-5 Greeks).
    double GetScale(int kind) const;

    CStrategySeries m_total{2, RGB(255, 0, 0)};
    int m_nPriceStep = 1;
    BOOL m_bCalcGreeks = TRUE;
    int m_nDays = 0;                   // 0: the smallest remaining days
    double m_dMinPL = 0, m_dMaxPL = 0;
    double m_dMinGreek[5] = {}, m_dMaxGreek[5] = {};
    double m_dFirstPrice = 0, m_dLastPrice = 0;
    double m_dStat[7] = {};
    std::vector<double> m_breakEvens;
    int m_nSeriesChoice = 0;           // 0 all, 1 total, k + 2 leg k
    int m_nValueKind = 0;              // 0 profit or loss, 1-5 Greeks
    CString m_strReference = kReferenceSymbol;

private:
    COLORREF TakeColor();
    std::vector<Leg> m_legs;
    std::vector<Item> m_items;
    int m_colorUse[kPaletteSize] = {};
};

// Fills a calculator input record from an order: its contract in the trade
// library's futures or option chains, the remaining days and the value per
// point. FALSE when the order names no contract of the chains.
BOOL StrategyItemFromOrder(const COrder& order, OptionCalcEng::COptionCalcEng::Item* item);

// The statistics pane: ten rows of statistics (columns 0 and 1) and the
// Greeks of the whole at the current price (columns 2 and 3), with the range
// step in percent (0.5 to 20 by 0.5) that the analysis pane hands to the
// calculator and a recalculate button.
class CStrategyStatDlg : public CWnd {
public:
    static constexpr int kRows = 10;
    static constexpr int kCols = 4;
    static constexpr int kChildId = 346;   // child id on the owning view

    explicit CStrategyStatDlg(CWnd* parent = nullptr);
    ~CStrategyStatDlg() override;
    BOOL Create(CWnd* parent, const RECT& rect);

    void SetAnalysisWnd(CWnd* wnd) { m_pAnalysis = wnd; }
    // The step; 2.0 when the pane has no window.
    double GetStep() const;
    void SetStep(double value);
    BOOL IsAutoRecalc() const { return FALSE; }

    // The step edit: a typed text is checked as the user types it: a value
    // not above 0 becomes "0.5", above 20 "20"; more than one digit after the
    // point puts back the last accepted text. Returns the text kept.
    CString OnStepTextChanged(const CString& text);
    const CString& GetStepText() const { return m_strStep; }
    // The recalculate button: asks the analysis pane to recalculate.
    void OnRecalc();

    CString GetCell(int row, int col) const;
    void SetCell(int row, int col, const CString& text);
    // A cell too narrow for its text shows it cut with "..." and gives the
    // whole text as a tip under the mouse (the tip's tool id is
    // CellTipId); the tip of a cell that fits is empty.
    static constexpr UINT_PTR CellTipId(int row, int col) { return 1 + static_cast<UINT_PTR>(row * kCols + col); }
    CToolTipCtrl& GetCellTips() { return m_tips; }
    CRect CellRect(int row, int col);

    // The step line's controls below the rows: the caption, the step edit
    // (1121) with its arrows, "%" and the recalculate button (759).
    static constexpr UINT kStepEditId = 1121;
    static constexpr UINT kRecalcId = 759;
    CQVSpinBox* GetStepEdit() const { return m_pStepEdit.get(); }
    CButton& GetRecalcButton() { return m_btnRecalc; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Draw(CDC* dc);
    void LayoutControls();
    int RowHeight();
    CRect StepEditRect();
    void UpdateCellTip(int row, int col);

private:
    CWnd* m_pAnalysis = nullptr;
    CString m_cells[kRows][kCols];
    CString m_strStep = "2.0";
    double m_dStep = 2.0;
    CFont m_font;
    CStatic m_lblStep;
    CStatic m_lblPercent;
    std::unique_ptr<CQVSpinBox> m_pStepEdit;
    CButton m_btnRecalc;
    bool m_bSettingStep = false;
    CToolTipCtrl m_tips;
};

// The analysis pane: the payoff chart (tab 0) and the value list (tab 1)
// over the legs its owner hands it, with the days and series choices.
class CStrategyAnalysisDlg : public CWnd {
public:
    static constexpr int kChildId = 347;   // child id on the owning view

    explicit CStrategyAnalysisDlg(CWnd* parent = nullptr);
    ~CStrategyAnalysisDlg() override;
    BOOL Create(CWnd* parent, const RECT& rect);

    void SetStatDlg(CStrategyStatDlg* dlg) { m_pStatDlg = dlg; }
    int AddLeg(COrder* order);
    int RemoveLeg(COrder* order);
    void UpdateLeg(COrder* order);
    void UpdateLegPrice(COrder* order);
    void OnSymbolQuote(const char* symbol);
    void Recalculate(BOOL redraw, BOOL rebuildList);

    // Days: the slider's range is 1..the smallest remaining days.
    void SetDays(int days);
    int GetDaysMax() const { return m_nDaysMax; }
    void SetSeriesChoice(int choice);
    void SetValueKind(int kind);
    // 0 the chart, 1 the value list.
    void SelectTab(int tab);
    int GetTab() const { return m_nTab; }
    // The series choices as shown: "all", "total", then "side-name" per leg.
    const std::vector<CString>& GetSeriesTexts() const { return m_seriesTexts; }

    CStrategyLegModel& GetModel() { return m_model; }
    CStrategyPLChart* GetChart() { return m_pChart.get(); }
    CStrategyValueList* GetValueList() { return m_pList.get(); }
    CStrategyHeaderTheme& GetHeaderTheme() { return m_headerTheme; }

    // The message that a step out of range showed (empty when none).
    const CString& GetLastMessage() const { return m_strLastMessage; }

    // The bar above the tabs: the days caption (656), slider (6951) and edit
    // (719), the value kind (680) and the series (681).
    static constexpr UINT kDaysLabelId = 656;
    static constexpr UINT kDaysSliderId = 6951;
    static constexpr UINT kDaysEditId = 719;
    static constexpr UINT kValueKindId = 680;
    static constexpr UINT kSeriesId = 681;
    CSliderCtrl& GetDaysSlider() { return m_sliderDays; }
    CEdit& GetDaysEdit() { return m_editDays; }
    CComboBox& GetValueKindBox() { return m_cbKind; }
    CComboBox& GetSeriesBox() { return m_cbSeries; }
    int GetBarHeight() const { return m_nBarHeight; }

    // Side and name of a leg as the chart, tip and choices show them.
    static CString LegSideName(const COrder* order);

    // The pane's own drawing: the tab strip and, on tab 1, the value list
    // under its two-row header from the first shown row on.
    void Draw(CDC* dc, const CRect& client);
    int GetTabHeight() const { return m_nTabHeight; }
    void ScrollList(int rows);
    // The value-list row under a client point of the list tab, or -1.
    int ValueRowAt(CPoint point);
    // The arrow, page, Home and End keys move the value list's selection
    // (its price is kept) and keep it in view; FALSE for any other key.
    BOOL MoveValueSelection(UINT key);
    int GetFirstRow() const { return m_nFirstRow; }
    // How many value-list rows the list tab shows at the pane's size.
    int VisibleValueRows();
    // Scrolls the value list so that its selected row is in view.
    void ShowSelectedRow();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Layout();
    BOOL CreateBar();
    void OnBarCommand(UINT id, UINT code);
    void OnDaysSlider();
    void OnDaysEdit();
    // The days controls are enabled for the profit or loss, or on the list.
    void EnableDaysControls();
    void SetDaysText(int days);

private:
    int m_nBarHeight = 26;
    CFont m_barFont;
    CStatic m_lblDays;
    CSliderCtrl m_sliderDays;
    CEdit m_editDays;
    CComboBox m_cbKind;
    CComboBox m_cbSeries;
    bool m_bSettingDays = false;
    int m_nTabHeight = 22;
    int m_nFirstRow = 0;
    CFont m_font;
    CStrategyHeaderTheme m_headerTheme{0};
    int FindLeg(const COrder* order) const;
    void AfterLegsChanged();
    void FillStatList(double S, const CString& priceText);
    CStrategyLegModel m_model;
    std::unique_ptr<CStrategyPLChart> m_pChart;
    std::unique_ptr<CStrategyValueList> m_pList;
    CStrategyStatDlg* m_pStatDlg = nullptr;
    OptionCalcEng::COptionCalcEng m_eng;
    std::vector<CString> m_seriesTexts;
    int m_nDaysMax = 0;
    int m_nTab = 0;
    double m_dLastStep = 2.0;
    CString m_strLastMessage;
};
