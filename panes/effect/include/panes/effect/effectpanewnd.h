#pragma once
// CEffectPaneWnd: the performance pane (mode 16). It compares how a main
// symbol and up to six other symbols moved over a date range, at a daily,
// weekly or monthly frequency: the comparison chart (CEffectCompareWnd)
// draws one return line per symbol; above it a title strip shows the main
// symbol's latest bar (date, close, change, change ratio, trade volume and
// total volume), and a bottom strip holds the date-range bar with its
// period menu.
//
// The pane keeps the symbols in a subscription pool of its own and asks the
// quote service for their history bars; it steps the main symbol through the
// settings' watch list by command (6204, 6205) or by its rotation timer, and
// adds (6123) and removes (6134, Delete) the other symbols through the main
// frame's symbol box. Frequencies are commands 8595..8600, the preset ranges
// 60026..60035 (the date-range bar's menu), 60074 hides the legend's prices
// and 60075 the title strip.
#include "pages/view/panewnd.h"
#include "panes/effect/effectcalc.h"
#include "panes/shared/daterangebar.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"

#include <array>
#include <memory>

class CEffectCompareWnd;
class CEffectModeData;
class CStockList;
class CToolTipCtrl;

class CEffectPaneWnd : public CPaneWnd {
    DECLARE_DYNCREATE(CEffectPaneWnd)
public:
    static constexpr int kModeNo = 16;
    static constexpr UINT kChartId = 9206;
    static constexpr UINT kRangeBarId = 9207;
    static constexpr UINT kRotateTimer = 3;
    static constexpr int kStripHeight = 20;
    static constexpr UINT kPaneMenu = 9653;
    static constexpr UINT kCmdHidePrice = 60074;
    static constexpr UINT kCmdToggleTitle = 60075;

    // The main symbol's latest bar and its change.
    struct Summary {
        CTime date;
        int time = 0;
        double open = 0;
        double close = 0;
        int change = effect::kMissingPrice;
        double high = 0;
        double low = 0;
        double ratio = effect::kMissingValue;   // hundredths of a percent
        int fixed = 0;
        int volume = 0;
        double previous = 0;
        int limitUp = 0;     // quote field 10
        int limitDown = 0;   // quote field 11
    };

    CEffectPaneWnd();
    ~CEffectPaneWnd() override;

    // ---- pane operations ----
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void InitialUpdate() override;
    BOOL GetSymbolID(CString& id) override;
    CListID* GetSymbolList() override;
    BOOL WantsMessage(MSG* pMsg) override;
    CPaneWnd* AcceptsSymbol(const char* symbol) override;
    CWnd* GetToolWnd() override;
    void GetPaneTitle(CString* out, BOOL withSymbol) override;
    void SetSubscribed(BOOL subscribed) override;
    void OnFontChanged() override;
    void DrawContent(CDC* pDC, int scale) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

    // ---- what the chart reads ----
    CEffectModeData* GetEffectModeData() const;
    CStockKey* GetMainStockKey() const;
    CStockKey* GetOtherStockKey(int index) const;
    // The bar frequency of a key: 8..13 from FreqType, an adjusted one 3
    // less when the key has no adjusted data; 8 without key or settings.
    int GetFrequency(CStockKey* key, CEffectModeData* settings) const;
    // Now on the quote service's trade date: the ranges end on the day the
    // quotes are of (the computer clock's day without a main symbol).
    CTime GetNow() const;
    CDateRangeBar& GetRangeBar() { return m_rangeBar; }
    CEffectCompareWnd* GetChart() const { return m_chart.get(); }
    const Summary& GetSummary() const { return m_summary; }
    const CRect& GetTitleRect() const { return m_titleRect; }
    const CRect& GetStripRect() const { return m_stripRect; }
    const CRect& GetSymbolRect() const { return m_symbolRect; }
    const CStringArray& GetOtherSymbols() const { return m_others; }
    CStockList* GetWatchList() const { return m_watchList; }
    BOOL IsRotating() const { return m_rotating; }

    // ---- symbols ----
    void LoadWatchList();
    void LoadMainSymbol();
    void LoadOtherSymbols();
    // Empties the other symbols equal to the main one or repeating an
    // earlier one; TRUE when any went.
    BOOL RemoveRepeatedOthers(const CString& mainSymbol);
    // 0 added; else the message string id that tells why not.
    UINT AddOtherSymbol(const CString& symbol);
    // 0 removed; else the message string id.
    UINT RemoveOtherSymbol(const CString& symbol);
    BOOL ApplySymbolText(const CString& text, BOOL force);
    void StepSymbol(BOOL forward, BOOL notify);
    CString FindAdjacentListSymbol(const CString& current, BOOL forward) const;
    void UpdateSummary();
    // The main symbol's last three bars, oldest first, today's quote merged in.
    void LoadRecentBars();
    void ShowRange();

    // ---- layout ----
    void RecalcLayout(CRect r);

    // ---- commands ----
    void OnAddOtherSymbol();
    void OnRemoveOtherSymbol();
    void OnFreqCommand(UINT id);
    void OnRangeCommand(UINT id);
    void OnToggleHidePrice();
    void OnToggleTitle();
    void OnStepCommand(UINT id);
    void OnFontCommand(UINT id);
    void OnSettings();
    void OnAddToList();

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnTimer(UINT_PTR id);
    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnKillFocus(CWnd* pNewWnd);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnSymbolText(WPARAM wParam, LPARAM lParam);
    LRESULT OnListID(WPARAM wParam, LPARAM lParam);
    LRESULT OnChartMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnRepaintAll(WPARAM wParam, LPARAM lParam);
    LRESULT OnReloadData(WPARAM wParam, LPARAM lParam);
    LRESULT OnListRenamed(WPARAM wParam, LPARAM lParam);
    void OnUpdateFreqCommand(CCmdUI* pCmdUI);
    void OnUpdateRangeCommand(CCmdUI* pCmdUI);
    void OnUpdateHidePrice(CCmdUI* pCmdUI);
    void OnUpdateToggleTitle(CCmdUI* pCmdUI);
    void OnUpdateStepCommand(CCmdUI* pCmdUI);
    void OnUpdateFontCommand(CCmdUI* pCmdUI);
    BOOL OnNeedToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);

private:
    void OnDraw(CDC* dc);
    void DrawTitle(CDC* dc);
    void DrawPriceValue(CDC* dc, const CRect& r, const CString& text, CFont* font);
    bool HasStatusMark(CStockKey* key) const;
    void ClearSummary();
    void BuildTodayBar(int today);
    void MergeTodayQuote(int returned);
    void ReloadAllSeries();
    // The symbol of the main frame's symbol box, resolved; empty when none.
    CString TakeSymbolBoxSymbol(BOOL askWhenEmpty);
    void ShowMessage(UINT id);

    std::unique_ptr<CEffectCompareWnd> m_chart;
    CRect m_titleRect;
    CRect m_chartRect;
    CRect m_stripRect;
    CRect m_markRect;
    CStockKey* m_mainKey = nullptr;
    std::array<CStockKey*, 6> m_otherKeys{};
    CStringArray m_others;
    CStockkeyPoolMgr m_pool;
    CStockList* m_watchList = nullptr;
    Summary m_summary;
    CDateRangeBar m_rangeBar;
    int m_hover = 0;
    CRect m_symbolRect;
    BOOL m_rotating = FALSE;
    std::array<QVHistData, 3> m_bars{};
    BOOL m_haveBars = FALSE;
    std::unique_ptr<CToolTipCtrl> m_tooltip;
};
