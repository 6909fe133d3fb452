#pragma once
// CHistTickChartWnd: the intraday chart of one past trading day of a listed
// stock (tick child kind 43). It keeps the tick chart's drawing and update
// machinery, but every quote and tick value comes from the quote library's
// data of the chosen day, its settings are a record of its own, and it adds
// a title line (the date and the day's figures), a strip of eight day
// figures at the bottom and a date button at the left of the title line
// that opens a month calendar of the days that can be shown.
//
// The days that can be shown are the closed trading days of the last six
// calendar months (stored data kind 47); the default day is the last of
// them before the live trade date.
#include "dizi/qviconbutton.h"
#include "kit/xtmonthcal.h"
#include "panes/tick/chart/tickchartwnd.h"

#include <functional>
#include <memory>
#include <vector>

class CHistTickChartWnd;

// Sent by the date button to its chart: lParam points to the chosen date
// (a COleDateTime).
inline constexpr UINT WM_HIST_DATE_CHOSEN = 0xA40;

// The month calendar of the date popup: Escape and the loss of the focus to
// any other window close the popup without a choice.
class CHistCalendarCtrl : public CXTMonthCalCtrl {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The month calendar under the date button, a child of the chart: closes on
// a chosen day (click or Enter), on Escape or when the focus leaves it; a
// chosen day outside the range is held to its nearer end.
class CHistDatePopup : public CWnd {
public:
    static constexpr UINT kCalendarId = 1001;
    // Posted to the popup to close it (wParam: with a choice).
    static constexpr UINT kMsgClose = WM_APP + 0x41;
    BOOL Open(CWnd* chart, const CRect& anchor, const COleDateTime& date, const COleDateTime& first,
              const COleDateTime& last);
    // The day chosen (valid once the popup closed with a choice).
    const COleDateTime& GetDate() const { return m_date; }
    CXTMonthCalCtrl& GetCalendar() { return m_calendar; }
    // Closes the popup: with `chosen`, after taking the calendar's day.
    void Close(BOOL chosen);
    std::function<void(BOOL chosen)> onClosed;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CHistCalendarCtrl m_calendar;
    COleDateTime m_date, m_first, m_last;
    BOOL m_bClosing = FALSE;
};

class CHistDateButton : public CQVIconButton {
public:
    explicit CHistDateButton(CHistTickChartWnd* chart) : m_pChart(chart) {}
    void SetDate(const COleDateTime& date) { m_date = date; }
    const COleDateTime& GetDate() const { return m_date; }
    void SetRange(const COleDateTime& first, const COleDateTime& last) {
        m_first = first;
        m_last = last;
    }
    const COleDateTime& GetFirst() const { return m_first; }
    const COleDateTime& GetLast() const { return m_last; }
    // Opens the calendar under the button (what a click does).
    void OpenPopup();
    CHistDatePopup* GetPopup() { return m_popup.get(); }

protected:
    void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    CHistTickChartWnd* m_pChart;
    COleDateTime m_date, m_first, m_last;
    std::unique_ptr<CHistDatePopup> m_popup;
};

class CHistTickChartWnd : public CTickChartWnd {
    DECLARE_DYNCREATE(CHistTickChartWnd)
public:
    static constexpr int kKind = 43;
    static constexpr UINT kDateButtonId = 1101;

    CHistTickChartWnd();
    ~CHistTickChartWnd() override;

    // ---- the tick child protocol ----
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;
    BOOL DrawUnavailableText(CDC* pDC) override;
    BOOL DrawClosedNotice(CDC*, CStockKey*) override { return FALSE; }
    CTickModeData* GetHostModeData() override;

    void OnYScaleChanged() override {}
    void OnBenchmarkChanged() override {}
    void OnIndicatorChanged() override {}
    // A past day shows no indicator area.
    BOOL UpdateIndicatorFlag() override {
        m_bShowInd = FALSE;
        return TRUE;
    }
    BOOL IsBenchmarkShown() override { return FALSE; }
    // A past day has no price differences and leaves no trade out.
    BOOL BuildPriceDiffPoints(CStockKey*, int, int, int) override { return FALSE; }
    void LoadSkipTicks() override {}
    BOOL IsSkippedTick(int) override { return FALSE; }
    // A past day has no trading status to tell.
    void DrawStatusText(CDC*, const CRect&) override {}

    // ---- the day's data ----
    int GetTickFieldString(CStockKey* key, int kind, int index, int field, CString& text, int flag) override;
    int GetTickCurrentIndex(CStockKey* key, int kind) override;
    int GetTickField(CStockKey* key, int kind, int index, int field) override;
    BOOL ReadsKeyTicks() const override { return FALSE; }
    int GetField(CStockKey* key, int field) override;
    int GetFieldString(CStockKey* key, int field, CString& text, int flag) override;
    BOOL GetRefPrice(CStockKey* key, int& value) override;
    BOOL CalcLayout(CDC* pDC, const RECT& client, tickchart::Areas& areas) override;
    // No tools on a symbol whose past days cannot be shown.
    BOOL CanUseTool(int toolId) override;
    // Shows or hides the main frame's inspection bar while the data
    // inspector is on this chart.
    void ShowInspectionBar(BOOL show);

    // ---- days ----
    BOOL IsHistSupported();
    int GetHistDate() const { return m_nHistDate; }
    const std::vector<int>& GetHistDates() const { return m_vecHistDates; }
    // The six calendar months ending with `today`'s ("yyyymm,...", oldest
    // first; months up to 201100 left out).
    static CString GetHistMonthsText(int today);
    // Reads the days that can be shown; with `request`, asks for them first.
    void LoadHistDateList(BOOL request = TRUE);
    BOOL IsHistDateListed(int date) const;
    // The first listed day before the live trade date, else the day before it.
    int GetDefaultHistDate();
    static int DefaultDateOf(const std::vector<int>& listed, int tradeDate);
    void ChooseDefaultHistDate();
    void SetPickerRange();
    // Asks for the chosen day's data (they arrive as notification 42).
    void FetchDay();
    // The date button's choice (message 0xA40).
    LRESULT OnHistDateChosen(WPARAM, LPARAM lParam);
    // A quote notification for this symbol: 1 when it reloaded the day,
    // with `repaint` the part to paint again (empty otherwise).
    virtual int OnHistNotify(WPARAM kind, LPARAM record, CRect& repaint);
    // The date button's picture for the colour scheme's style.
    void SetDateButtonIcon();
    CHistDateButton* GetDateButton() { return m_pDateButton.get(); }

    // ---- title line and day figures ----
    // The title line, the figure strip and the chart between them.
    BOOL SplitHistTitleAndFields(CDC* pDC, const CRect& client, CRect& title, CRect& strip, CRect& chart);
    void DrawHistTitle(CDC* pDC, const CRect& title);
    void DrawHistFieldGrid(CDC* pDC, const CRect& strip);
    // Measures (draw FALSE) or draws one figure from x; its width, 0 when
    // it does not fit before `right`.
    int DrawHistDayField(CDC* pDC, int field, int x, int top, int bottom, int right, BOOL draw);
    static UINT HistFieldTitle(int field);
    // Which of the title line's figures fit: taken by priority 48, 78, 52,
    // 79, 47 while each ends before the right edge; drawn 47, 48, 78, 79, 52.
    static std::vector<int> TitleFieldsThatFit(const std::vector<std::pair<int, int>>& widths, int x, int right);
    void ShowDateButton(BOOL show);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    // The mouse reaches the chart's tools and tips only on a symbol whose
    // past days can be shown; on another it gets the default handling.
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;

protected:
    void PrepareHistModeData();
    // The day-shown rule after a day's data came.
    void AfterDayShown();
    // A figure's value text and colours.
    // `grid`: a cell of the figure strip (figures without a colour rule
    // there are drawn in colour 21, in the title line in 27).
    void FieldLook(CStockKey* key, int field, CString& text, int& textColour, int& backColour, int& sign,
                   BOOL grid = FALSE);
    void PaintFrame(CDC* pDC, const CRect& client);

    int m_nHistDate = 0;
    std::unique_ptr<CHistDateButton> m_pDateButton;
    std::unique_ptr<CTickModeData> m_pHistModeData;
    CRect m_rcHistArea;
    std::vector<int> m_vecHistDates;
    BOOL m_bFirstQuote = FALSE;
    CString m_strMonths;

    DECLARE_MESSAGE_MAP()
};
