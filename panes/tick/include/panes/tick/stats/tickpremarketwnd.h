#pragma once
// The pre-market simulation child of a tick pane (kind 47): the trial
// matches of the opening auction of a futures or options contract (tick
// kind 48) in one of two views over the same rows, chosen by two picture
// buttons and saved as the pane's "PreMarketSim" (1 the list, 2 the chart):
//
//   CTickPMSTSWnd     the time-and-sales list of the trials (id 7710)
//   CTickPMSChartWnd  the chart of the trials over the auction (id 7711)
//
// Both views sit inside the container, not in the pane: they reach the
// pane's symbol through it and keep settings records of their own, which
// take the pane's fonts. Other symbols show one line saying the view is not
// offered for them.
#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/lists/ticktswnd.h"

#include <array>
#include <memory>

class CTickModeData;

// The list view: the time-and-sales list on the trial matches.
class CTickPMSTSWnd : public CTickTSWnd {
    DECLARE_DYNCREATE(CTickPMSTSWnd)
public:
    static constexpr UINT kStrNoVolume = 39118;

    CTickPMSTSWnd();
    ~CTickPMSTSWnd() override;

    CWnd* GetParentPane() override;
    // The tool queries reach the tick pane through the container: its
    // window and its record.
    CWnd* GetParentWnd() override;
    CPaneRecord* GetPaneData() override;
    CStockKey* GetStockKey() override;
    CTickModeData* GetHostModeData() override;
    void OnFontChanged() override;
    void OnShowChild(BOOL shown) override;
    BOOL IsTradeTickUpdated(int kind) override;
    void DrawTickVolumeCell(CDC* pDC, CFontRef* digit, CFontRef* text, const CRect& cell, int row, int code,
                            int limit, int symbolType) override;
    // Copies the pane's font size and faces into the list's own record.
    void SyncFontsFromPane();

    int OnCreate(LPCREATESTRUCT lpcs);

protected:
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CTickModeData> m_own;
};

// The chart view: the tick chart on the trial matches in minute mode, one
// session from the symbol's simulation session (extended attribute 23),
// a time axis marked every five minutes, no tools and no clicks.
class CTickPMSChartWnd : public CTickChartWnd {
    DECLARE_DYNCREATE(CTickPMSChartWnd)
public:
    CTickPMSChartWnd();
    ~CTickPMSChartWnd() override;

    CWnd* GetParentPane() override;
    // The tool queries reach the tick pane through the container: its
    // window and its record.
    CWnd* GetParentWnd() override;
    CPaneRecord* GetPaneData() override;
    // It takes no drawing tools: none is offered, and the figures the pane
    // keeps for its tick chart's areas are not drawn over the trials.
    BOOL CanUseTool(int) override { return FALSE; }
    BOOL GetAreaKey(int, CString* out) override {
        if (out) out->Empty();
        return FALSE;
    }
    CStockKey* GetStockKey() override;
    CTickModeData* GetHostModeData() override;
    void OnFontChanged() override;
    void OnShowChild(BOOL shown) override;
    // The trial chart fills no data inspector rows.
    BOOL SupportsInspector() override { return FALSE; }
    // Trial rows read as minute records: the trial price is the minute's
    // open, high, low and close, its volume the minute's volume.
    int GetTickField(CStockKey* key, int kind, int index, int field) override;
    BOOL ReadsKeyTicks() const override { return FALSE; }
    void SyncFontsFromPane();

    // ---- rules that need no window ----
    // The session of an extended attribute "HHMMhhmm" with the close moved
    // `extensionMinutes` later; FALSE for an empty text.
    static BOOL SessionOfText(const CString& text, int extensionMinutes, unsigned& start, unsigned& end);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnLButtonDown(UINT flags, CPoint point) {}
    void OnLButtonDblClk(UINT flags, CPoint point) {}

protected:
    void LoadSessions(CStockKey* key, CTickModeData* data) override;
    void DrawSessionTimeAxis(CDC* pDC, CStockKey* key, const CRect& strip, CRect curve) override;
    // The trials' curve: one column per x from the reference price at the
    // session's start, each with its upper and lower tail.
    void DrawMinPrice(CDC* pDC, CStockKey* key, CRect upper, CRect lower, int top, int bottom, int ref, int count,
                      BOOL single, BOOL buckets) override;
    // One bar per minute: the largest trial volume of the minute.
    void DrawMinVol(CDC* pDC, CRect area) override;
    BOOL GetTickPriceRange(CStockKey* key, int first, int last, int& high, int& low) override;
    // The largest trial volume of all trials.
    BOOL CalcVolumeMax(BOOL& changed) override;
    // Minutes the auction's session runs on past its end.
    int GetCloseExtension() const { return 2; }
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CTickModeData> m_own;
    std::array<TickChartPen, 3> m_trialPens;
};

class CTickPreMarketSimWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CTickPreMarketSimWnd)
public:
    static constexpr int kKind = 47;
    static constexpr UINT kListButtonId = 1101;
    static constexpr UINT kChartButtonId = 1102;
    static constexpr UINT kListViewId = 7710;
    static constexpr UINT kChartViewId = 7711;
    static constexpr UINT kListBitmap = 7662;    // + the scheme's style, cells 32 x 16
    static constexpr UINT kChartBitmap = 7668;
    static constexpr UINT kStrNotOffered = 62907;
    static constexpr UINT kStrKindTitle = 39097;
    static constexpr UINT kStrKindBase = 39050;      // + a sub-chart kind: its title
    static constexpr UINT kStrMarketClosed = 64615;
    static constexpr int kFuturesExchange = 4;

    // Futures (other than sub type 1) and options of the futures exchange.
    static BOOL IsSimulationSymbolOf(int exchange, int symbolType, int subType);

    CTickPreMarketSimWnd();
    ~CTickPreMarketSimWnd() override;

    BOOL IsSimulationSymbol();
    int GetViewMode() const { return m_viewMode; }
    CTickPMSTSWnd* GetListView() const { return m_list.get(); }
    CTickPMSChartWnd* GetChartView() const { return m_chart.get(); }
    CQVTwoStateBtn* GetButton(int i) const { return i == 0 ? m_listButton.get() : m_chartButton.get(); }

    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;
    BOOL DrawUnavailableText(CDC* pDC) override;
    // The closed-market notice of a symbol served while its market is closed
    // to the user in trading time: the views and buttons hidden; TRUE when
    // it drew.
    BOOL DrawClosedNotice(CDC* pDC, CStockKey* key) override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnListButton();
    void OnChartButton();
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);

protected:
    void UpdateButtonPictures();
    // The user's right to the symbol's market is closed in trading time.
    static BOOL IsClosedToUser(CStockKey* key);
    // The checks, the buttons and the view shown by the view mode.
    void ApplyViewMode();
    // The buttons and the chosen view for a symbol served, nothing for
    // others; TRUE for a symbol served.
    BOOL ShowPartsForSymbol();
    void ChooseView(int mode);
    void HideParts();
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CTickPMSTSWnd> m_list;
    std::unique_ptr<CTickPMSChartWnd> m_chart;
    std::unique_ptr<CQVTwoStateBtn> m_chartButton;
    std::unique_ptr<CQVTwoStateBtn> m_listButton;
    int m_viewMode = 1;
    CRect m_rcTopBand;
    CRect m_rcButtonRow;
    CRect m_rcViewArea;
};
