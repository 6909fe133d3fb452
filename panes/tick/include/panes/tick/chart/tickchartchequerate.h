#pragma once
// The bills-deal rate module (module 18, symbol "SIRQ.TW"): the day's deals
// of the bills market's secondary trading as a curve of each minute's
// volume-weighted rate with the minute's amount as bars below it. A web
// panel above the chart narrows the deals by days to maturity, kind of
// paper and kind of deal.
//
//   CTickChartChequeRateBaseModuleWnd  the module view: the selection panel
//                                      over the module pane (a third of the
//                                      height), the selection itself;
//   CTickChartChequeRateHtmlWnd        the selection panel: the web site's
//                                      page, whose three texts it checks and
//                                      sends to the view as message 0x700;
//   CTickChartChequeRateModuleWnd      the chart: points of its own, one a
//                                      minute, from the trade ticks' deal
//                                      fields 220-224.
//
// A trade tick counts when its deal number (220) is positive, its deal is
// not cancelled (a record of status 224 = 2 names it) and it passes the
// view's selection: days (223) in range, kind (221) and class (222) chosen.
// A deal that a record of status 1 corrects counts once, at its own time,
// with the rate and amount of its last correction.
#include "info/htmlviewwnd.h"
#include "panes/tick/chart/tickchartmodule.h"

#include <array>
#include <functional>
#include <set>
#include <unordered_map>
#include <vector>

namespace chequerate {

// The view's selection of deals.
struct Selection {
    std::array<int, 5> kinds{1, 1, 1, 1, 1};   // kind k shown when kinds[k - 1] is 1
    std::array<int, 2> classes{1, 1};         // class c shown when classes[c - 1] is 1
    int low = 1;                              // days to maturity from low ...
    int high = 30;                            // ... to high; -1 no upper bound

    BOOL IsInDaysRange(int days) const { return high == -1 ? days >= low : (days >= low && days <= high); }
    // The flag of a kind (0-4) or class (0-1) index; -1 outside the table.
    int KindFlag(int index) const { return index >= 0 && index < 5 ? kinds[static_cast<size_t>(index)] : -1; }
    int ClassFlag(int index) const { return index >= 0 && index < 2 ? classes[static_cast<size_t>(index)] : -1; }
    bool operator==(const Selection&) const = default;
};

// Applies a selection text "a,low,high-kinds-classes": FALSE (and nothing
// changed) for an empty text or one of other than three groups. Otherwise
// every flag is cleared and both bounds are -1 before the groups set them:
// the second and third value of the first group are the bounds, each kind
// 1-5 and class 1-2 listed sets its flag.
BOOL ApplySelectionText(const CString& text, Selection& sel);

// Whether a panel text may go to the view: the first group only digits and
// commas and not empty, the others not empty. The string id of the message
// that says what is wrong (60311, 60309 or 60310, checked in that order),
// 0 when the texts are good.
UINT CheckPanelTexts(const CString& first, const CString& second, const CString& third);

// A panel text split at every "-" (empty pieces skipped) into exactly three
// texts; FALSE otherwise.
BOOL SplitPanelText(const CString& text, CString out[3]);

// The fields of one trade tick of the deal series.
struct DealTick {
    int time = 0;       // 47
    int rate = 0;       // 48
    int volume = 0;     // 51
    int deal = 0;       // 220
    int kind = 0;       // 221
    int cls = 0;        // 222
    int days = 0;       // 223
    int status = 0;     // 224
};

// One point of the curve: a minute of counted deals.
struct RatePoint {
    int firstTick = 0;          // index of the first tick that made it
    unsigned time = 0;          // the minute, seconds since midnight
    unsigned volume = 0;        // the minute's amount
    unsigned rate = 0;          // volume-weighted rate
    double cumVolume = 0;       // the day's amount up to this point
    bool operator==(const RatePoint&) const = default;
};

struct RatePoints {
    std::vector<RatePoint> points;
    int firstRate = 0;          // of the first counted deal
    int maxRate = 0;
    int minRate = 0;
};

// The cancelled deals and the last correction of each corrected deal.
struct DealRecords {
    std::set<int> cancelled;
    std::unordered_map<int, int> lastCorrection;   // deal -> tick index
    void Load(int count, const std::function<DealTick(int)>& tickAt);
};

// Whether tick i counts (the selection applies when given).
BOOL IsRateTick(const DealTick& tick, const DealRecords& records, const Selection* sel);
// The day's points from `count` trade ticks.
RatePoints BuildRatePoints(int count, const std::function<DealTick(int)>& tickAt, const DealRecords& records,
                           const Selection* sel);
// The end of the first session on the time axis: at most 12:00, then 30
// minutes more at a time while the last point's minute is not before it,
// never past the real end. lastMinute < 0: no point.
unsigned MorningAxisEnd(unsigned realEnd, int lastMinute);

} // namespace chequerate

class CTickChartChequeRateBaseModuleWnd;

// ---- the chart ----

class CTickChartChequeRateModuleWnd : public CTickChartModuleWnd {
    DECLARE_DYNCREATE(CTickChartChequeRateModuleWnd)
public:
    static constexpr UINT kMsgReloadSelection = 0x700;

    CTickChartChequeRateModuleWnd();
    ~CTickChartChequeRateModuleWnd() override;

    void OnDraw(CDC* pDC) override;
    void DrawToDC(CDC* pDC, int scale) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnDataReload() override;
    void OnShowChild(BOOL shown) override;
    void OnToolActivate(BOOL active) override;
    BOOL GetRefPrice(CStockKey* key, int& value) override;
    void FormatPrice(CStockKey* key, double value, CString& text) override;

    // Rebuilds the points from the key's trade ticks.
    void Reload();
    const chequerate::RatePoints& GetPoints() const { return m_points; }
    // The trade tick's deal fields.
    chequerate::DealTick DealTickAt(CStockKey* key, int index);
    // Whether a tick counts, with the view's selection (none without a view).
    BOOL IsRateTick(CStockKey* key, int index);
    // The lowest and highest minute rate; FALSE without a valid reference.
    BOOL GetRateRange(int& low, int& high);
    // The areas of the chart in a client rectangle: the title strip on top,
    // then the ordinary areas of the body; FALSE when the title does not fit.
    BOOL CalcAreas(CDC* pDC, const CRect& client, CRect& title, tickchart::Areas& areas);
    // The date line of the title strip.
    CString GetDateLine();

    // ---- the drawing tools stand on the minute points ----
    int ToolTickCount(CStockKey* key) override;
    int ToolTickTime(CStockKey* key, int point) override;
    int ToolTickPrice(CStockKey* key, int point) override;
    BOOL ToolPriceScale(CStockKey* key, const CRect& area, CRect& upper, CRect& lower, int& top, int& bottom, int& ref,
                        BOOL& single) override;
    BOOL GetToolAreas(tickchart::Areas& a) override;
    BOOL YToToolVolume(double y, double& volume) override;
    int FillTickRows(int point, CStockKey* key, InspectItem* rows, int max, BOOL cursorRow, double cursor,
                     BOOL priceArea, const CRect& volumeArea) override;
    BOOL FormatAreaValue(int area, CStockKey* key, double value, int point, CString& valueText, CString& timeText,
                         BOOL unit) override;
    void FormatToolPoint(int area, ToolPoint* pt, CString* out) override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnLButtonDown(UINT flags, CPoint point);
    LRESULT OnReloadSelection(WPARAM, LPARAM);

protected:
    void LoadSessions(CStockKey* key, CTickModeData* data) override;
    DECLARE_MESSAGE_MAP()

private:
    CTickChartChequeRateBaseModuleWnd* GetView();
    void Paint(CDC* pDC, const CRect& client);
    void DrawTitle(CDC* pDC, const CRect& title);
    void DrawRateScale(CDC* pDC, const tickchart::Areas& a, int low, int high, int ref);
    void DrawRateCurve(CDC* pDC, CRect area, int low, int high, int ref);
    void DrawVolumeBars(CDC* pDC, const tickchart::Areas& a);
    // The label values of a range on an area.
    std::vector<int> RateLabels(CDC* pDC, const CRect& area, int low, int high);
    int LabelWidth(CDC* pDC, int low, int high);
    int VolumeLabelWidth(CDC* pDC);
    void ApplyMorningEnd();

    chequerate::RatePoints m_points;
    chequerate::DealRecords m_records;
    unsigned m_nRealMorningEnd = 0;   // the first session's end by the trade times
    tickchart::Sessions m_baseSessions;
};

// ---- the selection panel ----

class CTickChartChequeRateHtmlWnd : public CHtmlViewWnd {
    DECLARE_DYNCREATE(CTickChartChequeRateHtmlWnd)
public:
    static constexpr UINT kMsgSelection = 0x700;
    static constexpr const char* kPageAddress = "http://[SORVIK.HTMLSERVER]/sorvikweb/qvv1.aspx?a=S&c=10";

    CTickChartChequeRateHtmlWnd();
    ~CTickChartChequeRateHtmlWnd() override;

    // The owner deletes the object.
    void PostNcDestroy() override {}
    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Loads the page with the last selection of the document's address.
    void Load();
    // The address the page is loaded from (the HTML server put in, the tag
    // taken out); it becomes the view's address.
    CString BuildUrl();
    // The three texts from the current entry of the document's history
    // (the last part of its address), then sent to the parent as 0x700.
    void RestoreParams();
    void SetParams(const CString& first, const CString& second, const CString& third);
    // first-second-third.
    CString GetParamText() const;
    const CString& GetFirst() const { return m_strFirst; }
    const CString& GetSecond() const { return m_strSecond; }
    const CString& GetThird() const { return m_strThird; }
    // Draws the page into a DC at a factor (printing): through an off-screen
    // picture of the client size, copied tile by tile while the active view
    // prints; straight into the DC when no picture can be made.
    void DrawTo(CDC* pDC, int scale);
    // A memory DC of that size from the one shared by every cheque-rate view
    // (made on first use, kept to the end); `compatible` asks for a
    // screen-like bitmap (FALSE while printing). Null for an empty size.
    virtual CDC* GetMemDC(int width, int height, BOOL compatible);
    // The window the selection goes to (message 0x700): the parent.
    virtual CWnd* GetSelectionTarget() { return GetParent(); }

    // ---- page host operations answered here ----
    void SetPageInfo(CString&, CString&) override {}
    void GetBrowserSize(CString&) override {}
    void OnProgress(int, int) override {}
    void OnDocumentComplete(CString&) override {}
    void OnBeforeNavigate(CString&, int, CString&, CString&, CString&, BOOL*) override {}
    void GetEnvValue(CString& name, CString& parameter, CString& a3, CString& out) override;
    void SetParamsFromPage(CString& first, CString& second, CString& third) override;
    void GetParamsForPage(CString& first, CString& second, CString& third, CString& out) override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    void OnPaint();
    void OnDestroy();
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    LRESULT OnColorsMsg(WPARAM, LPARAM);
    LRESULT OnRefreshMsg(WPARAM, LPARAM);
    void OnFontCmd(UINT id);
    void OnUpdateFontCmd(CCmdUI* pCmdUI);

protected:
    DECLARE_MESSAGE_MAP()
    void SendSelection();

    CString m_strPageAddress = kPageAddress;
    CString m_strFirst = "10,1,30";
    CString m_strSecond = "1,2,3,4";
    CString m_strThird = "1,2";

private:
    void BuildCss();
    // The control prints itself into the DC, moved to its place in the view.
    void PrintPage(CDC* pDC, int scale);

    CString m_strCss;
    CFontSet m_panelFonts;
};

// ---- the module view ----

class CTickChartChequeRateBaseModuleWnd : public CTickChartBaseModuleWnd {
    DECLARE_DYNCREATE(CTickChartChequeRateBaseModuleWnd)
public:
    static constexpr UINT kMsgSelection = 0x700;

    CTickChartChequeRateBaseModuleWnd();
    ~CTickChartChequeRateBaseModuleWnd() override;

    void OnInitialUpdate() override;
    void PrintView(CDC* pDC, int printKind, int page, int pageCount) override;

    // The panel over the top third, the pane below.
    void LayoutChildren();
    BOOL IsInField223Range(int value) const { return m_selection.IsInDaysRange(value); }
    int GetField221Flag(int index) const { return m_selection.KindFlag(index); }
    int GetField222Flag(int index) const { return m_selection.ClassFlag(index); }
    const chequerate::Selection& GetSelection() const { return m_selection; }
    // The panel's selection text for the module address.
    BOOL GetAddressParams(CString& out) override;
    // Applies a selection text and reloads the chart (message 0x700).
    void ApplySelection(const CString& text);
    CTickChartChequeRateHtmlWnd& GetPanel() { return m_wndHtml; }

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnDestroy();
    LRESULT OnRateColors(WPARAM, LPARAM);
    LRESULT OnRateReload(WPARAM, LPARAM);
    void OnRateFontCmd(UINT id);
    void OnUpdateRateFontCmd(CCmdUI* pCmdUI);
    LRESULT OnSelection(WPARAM, LPARAM);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CTickChartChequeRateHtmlWnd m_wndHtml;
    chequerate::Selection m_selection;
};
