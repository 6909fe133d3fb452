// The bills-deal rate module: its selection rules, the chart of minute
// points, the selection panel and the view (see tickchartchequerate.h).
#include "panes/tick/chart/tickchartchequerate.h"
#include "common/frame/framepages.h"

#include "pages/records/pageurl.h"
#include "pages/view/pagedocument.h"
#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "chart/toolmgr.h"
#include "chart/datawindowitem.h"
#include "common/paint/colorset.h"
#include "common/paint/dccopy.h"
#include "ridaravir/drawfunc.h"
#include "common/paint/quoteformat.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "pages/view/navhistory.h"
#include "pages/view/paneservices.h"
#include "common/base/sysparam.h"
#include "panes/tick/chart/tickchartrules.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "web/qvhtmlctrl.h"
#include "win32/msgbox.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

// Turns a symbol's raw bill-deal records into a chart of one point per minute, filtered by day
// range, kinds and classes picked on an HTML panel. The panel sends its choice to the module view
// as one text of three groups joined by "-"; the view parses it into its selection, tells the
// windows inside the pane to reload, and stores the text as the query of the page address. On
// reload the chart indexes corrections and cancellations, builds the minute points from the
// records and the view's selection, then fits the morning axis to the last point. Painting, labels
// and drawing tools work from those stored points, not from the raw records. A change of data or
// selection therefore has to go through Reload before anything is redrawn.
IMPLEMENT_DYNCREATE(CTickChartChequeRateModuleWnd, CTickChartModuleWnd)
IMPLEMENT_DYNCREATE(CTickChartChequeRateHtmlWnd, CHtmlViewWnd)
IMPLEMENT_DYNCREATE(CTickChartChequeRateBaseModuleWnd, CTickChartBaseModuleWnd)

namespace {

constexpr UINT kStrTitle = 60300;
constexpr UINT kStrDataDate = 60307;
constexpr UINT kStrNoKind = 60309;
constexpr UINT kStrNoClass = 60310;
constexpr UINT kStrBadDays = 60311;
constexpr UINT kStrAppTitle = 57344;
constexpr int kStub = 10;          // the curve's start stub, as the tick chart's
// Times of day are in seconds since midnight, so noon is 43200 and the axis grows in half-hour
// steps of 1800.
constexpr unsigned kNoon = 12 * 3600;
constexpr unsigned kAxisStep = 1800;

// Cuts the text at each separator. With skipEmpty false the empty parts keep their place: "a--b"
// gives "a", "", "b", and an empty text gives one empty part. With skipEmpty true those parts
// vanish, so the number of parts can no longer tell which group was missing.
std::vector<CString> SplitText(const CString& text, char sep, bool skipEmpty) {
    std::vector<CString> out;
    int start = 0;
    while (start <= text.GetLength()) {
        int end = text.Find(sep, start);
        if (end < 0) end = text.GetLength();
        const CString part = text.Mid(start, end - start);
        if (!(skipEmpty && part.IsEmpty())) out.push_back(part);
        // Stepping past the end of the text is what ends the loop; a trailing separator leaves
        // start equal to the length, which yields one last empty part.
        start = end + 1;
    }
    return out;
}

// Empty items are dropped, so ",5,,7" gives 5 and 7. An item that does not begin with a number
// becomes 0 through atoi.
std::vector<int> Numbers(const CString& group) {
    std::vector<int> out;
    for (const CString& part : SplitText(group, ',', true)) out.push_back(std::atoi(part.GetString()));
    return out;
}

bool Valid(int v) { return v != QV_MISSING; }

} // namespace

// ---- rules ----

namespace chequerate {

// Parses "days-kinds-classes". For "5,10,90-1,3-2" the range becomes 10 to 90, the flags of kinds
// 1 and 3 are set, and so is the flag of class 2. Returns FALSE for an empty text or a number of
// groups other than three.
BOOL ApplySelectionText(const CString& text, Selection& sel) {
    if (text.IsEmpty()) return FALSE;
    const std::vector<CString> groups = SplitText(text, '-', false);
    if (groups.size() != 3) return FALSE;
    // The old choice is wiped only after the group count has passed, so a malformed text leaves
    // the caller's selection as it was.
    sel.kinds.fill(0);
    sel.classes.fill(0);
    sel.low = sel.high = -1;
    // The bounds are the second and third numbers of the group; the first is not used here. A
    // bound that is not given stays -1.
    const std::vector<int> range = Numbers(groups[0]);
    if (range.size() > 1) sel.low = range[1];
    if (range.size() > 2) sel.high = range[2];
    // Kinds are numbered from 1 in the text and from 0 in the array; numbers outside 1 to 5 are
    // ignored. Classes below work the same way with 1 and 2.
    for (int k : Numbers(groups[1]))
        if (k >= 1 && k <= 5) sel.kinds[static_cast<size_t>(k - 1)] = 1;
    for (int c : Numbers(groups[2]))
        if (c >= 1 && c <= 2) sel.classes[static_cast<size_t>(c - 1)] = 1;
    return TRUE;
}

// Returns the string id of the refusal to show, or 0 when the three texts can be used. The checks
// run in order, so only the first problem is reported: "1,30,90", "1" and "" gives the
// missing-class message.
UINT CheckPanelTexts(const CString& first, const CString& second, const CString& third) {
    // The first text must be non-empty and hold nothing but digits and commas; a blank or a minus
    // sign is enough to refuse it.
    bool digits = !first.IsEmpty();
    for (int i = 0; i < first.GetLength(); ++i)
        if (!(first[i] >= '0' && first[i] <= '9') && first[i] != ',') digits = false;
    if (!digits) return kStrBadDays;
    if (second.IsEmpty()) return kStrNoKind;
    if (third.IsEmpty()) return kStrNoClass;
    return 0;
}

// Stricter than ApplySelectionText about empty groups: they are skipped before counting, so
// "1,30,90--2" has two parts and is refused. On FALSE the output array is left untouched.
BOOL SplitPanelText(const CString& text, CString out[3]) {
    const std::vector<CString> parts = SplitText(text, '-', true);
    if (parts.size() != 3) return FALSE;
    for (int i = 0; i < 3; ++i) out[i] = parts[static_cast<size_t>(i)];
    return TRUE;
}

// Indexes the whole list before any deal is counted, because a correction or cancellation arrives
// after the record it concerns. Status 1 marks a correction and status 2 a cancellation. A
// negative count gives empty tables.
void DealRecords::Load(int count, const std::function<DealTick(int)>& tickAt) {
    cancelled.clear();
    lastCorrection.clear();
    lastCorrection.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const DealTick t = tickAt(i);
        // Later corrections overwrite earlier ones: if deal 7 is corrected at records 8 and 12,
        // the table keeps 12.
        if (t.status == 1) lastCorrection[t.deal] = i;
        else if (t.status == 2) cancelled.insert(t.deal);
    }
}

// Decides whether a record belongs to a live deal that the selection lets through. A deal
// cancelled anywhere in the list fails for its earlier records too, since the set was filled from
// the full list. A null selection means no filter.
BOOL IsRateTick(const DealTick& t, const DealRecords& records, const Selection* sel) {
    if (!Valid(t.deal) || t.deal <= 0 || records.cancelled.count(t.deal) || t.status == 2) return FALSE;
    if (!sel) return TRUE;
    // Kinds and classes count from 1 in the records but from 0 in the flags, hence the minus one.
    return sel->IsInDaysRange(t.days) && sel->KindFlag(t.kind - 1) == 1 && sel->ClassFlag(t.cls - 1) == 1;
}

// Gathers the accepted deals into one point per minute, with the volume-weighted mean rate, the
// minute's volume and the running total of the day. The records are taken in list order, and only
// the last point is ever extended. The DealRecords must have been loaded from the same list, since
// it holds indexes into it.
RatePoints BuildRatePoints(int count, const std::function<DealTick(int)>& tickAt, const DealRecords& records,
                           const Selection* sel) {
    RatePoints out;
    double sumRV = 0, sumV = 0, cum = 0;
    for (int i = 0; i < count; ++i) {
        const DealTick t = tickAt(i);
        // A correction never counts on its own: its deal counts at the time
        // of its first record, with the last correction's values.
        if (t.status == 1 || !IsRateTick(t, records, sel)) continue;
        // The selection was tested on the deal's first record; only volume and rate are taken from
        // the correction, while time stays that of the first record.
        DealTick values = t;
        if (auto it = records.lastCorrection.find(t.deal); it != records.lastCorrection.end()) {
            if (it->second < 0 || it->second == i) continue;
            values = tickAt(it->second);
        }
        if (!Valid(t.time) || t.time <= 0) continue;
        // Integer division drops the seconds: 34245 (09:30:45) becomes 34200 (09:30:00).
        const unsigned minute = static_cast<unsigned>(t.time / 60 * 60);
        const int v = values.volume, r = values.rate;
        // Rates and volumes below 1 stop here, which lets 0 stand for "not set yet" in firstRate
        // and minRate below.
        if (!Valid(v) || !Valid(r) || v < 1 || r < 1) continue;
        // First, highest and lowest are taken from single deals, so they can lie outside the range
        // of the minute means that the curve shows.
        if (out.firstRate == 0) out.firstRate = r;
        out.maxRate = std::max(out.maxRate, r);
        if (out.minRate == 0 || r < out.minRate) out.minRate = r;
        cum += v;
        // A minute different from the last point's opens a new point and restarts the two sums;
        // the running total goes on through the day. The point also keeps the index of the record
        // that opened it.
        if (out.points.empty() || out.points.back().time != minute) {
            out.points.push_back({i, minute, static_cast<unsigned>(v), static_cast<unsigned>(r), cum});
            sumRV = static_cast<double>(r) * v;
            sumV = v;
        } else {
            RatePoint& p = out.points.back();
            p.volume += static_cast<unsigned>(v);
            // Rate times volume is summed in double, as the product could overflow an int. With 10
            // at rate 200 and 20 at rate 230 the sums are 6600 and 30, so the mean is 220.
            sumRV += static_cast<double>(r) * v;
            sumV += v;
            // The mean is computed afresh from the sums and cut to a whole number; averaging the
            // stored rate again would pile up the cut-off fractions.
            p.rate = static_cast<unsigned>(sumRV / sumV);
            p.cumVolume = cum;
        }
    }
    return out;
}

// Chooses where the morning axis ends: at the real end if that is noon or earlier, else at noon,
// moved on by half hours until it lies beyond the last point. With a last point at 44100 (12:15)
// the axis ends at 45000 (12:30), and a point at exactly 45000 moves it to 46800. It never passes
// the real end.
unsigned MorningAxisEnd(unsigned realEnd, int lastMinute) {
    if (realEnd <= kNoon) return realEnd;
    unsigned end = kNoon;
    // A lastMinute of -1 means there are no points and leaves the end at noon. The sign is tested
    // first because the cast would turn -1 into a huge number.
    while (lastMinute >= 0 && end <= static_cast<unsigned>(lastMinute)) {
        end += kAxisStep;
        if (end > realEnd) return realEnd;
    }
    return end;
}

} // namespace chequerate

// ---- the chart ----

BEGIN_MESSAGE_MAP(CTickChartChequeRateModuleWnd, CTickChartModuleWnd)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(CTickChartChequeRateModuleWnd::kMsgReloadSelection, OnReloadSelection)
END_MESSAGE_MAP()

CTickChartChequeRateModuleWnd::CTickChartChequeRateModuleWnd() = default;
CTickChartChequeRateModuleWnd::~CTickChartChequeRateModuleWnd() = default;

// Calls CTickChartWnd directly, so an OnCreate in the immediate base CTickChartModuleWnd is not
// run.
int CTickChartChequeRateModuleWnd::OnCreate(LPCREATESTRUCT lpcs) {
    return CTickChartWnd::OnCreate(lpcs);
}

// The module view is the parent of the pane that holds this chart. The result is null when there
// is no pane window or its parent is of another class, and callers then work without a selection.
// It is looked up on each call and not kept.
CTickChartChequeRateBaseModuleWnd* CTickChartChequeRateModuleWnd::GetView() {
    CWnd* pane = GetParentPane();
    return pane && pane->GetSafeHwnd() ? dynamic_cast<CTickChartChequeRateBaseModuleWnd*>(pane->GetParent()) : nullptr;
}

// Copies the raw fields without checking them; the tests against QV_MISSING are made by the rules
// that use the record.
chequerate::DealTick CTickChartChequeRateModuleWnd::DealTickAt(CStockKey* key, int i) {
    chequerate::DealTick t;
    t.time = GetTickField(key, 1, i, FID_TIME);
    t.rate = GetTickField(key, 1, i, FID_PRICE);
    t.volume = GetTickField(key, 1, i, FID_VOLUME);
    t.deal = GetTickField(key, 1, i, FID_DEAL_NUMBER);
    t.kind = GetTickField(key, 1, i, FID_DEAL_KIND);
    t.cls = GetTickField(key, 1, i, FID_DEAL_CLASS);
    t.days = GetTickField(key, 1, i, FID_DEAL_DAYS);
    t.status = GetTickField(key, 1, i, FID_DEAL_STATUS);
    return t;
}

// The index here is that of a raw record, not of a minute point. The answer rests on m_records, so
// it reflects cancellations as of the last Reload.
BOOL CTickChartChequeRateModuleWnd::IsRateTick(CStockKey* key, int index) {
    if (!key || !GetParentPane() || index < 0 || index >= GetTickCurrentIndex(key, 1)) return FALSE;
    CTickChartChequeRateBaseModuleWnd* view = GetView();
    return chequerate::IsRateTick(DealTickAt(key, index), m_records, view ? &view->GetSelection() : nullptr);
}

// Rebuilds everything from the raw records, since one late correction or cancellation can change a
// minute far back. It does not repaint; callers that need new pixels invalidate afterwards.
void CTickChartChequeRateModuleWnd::Reload() {
    CStockKey* key = GetStockKey();
    // Cleared before the early return, so that without a symbol or pane the chart holds no points
    // of the previous symbol.
    m_points = {};
    m_records = {};
    if (!key || !GetParentPane()) {
        ApplyMorningEnd();
        return;
    }
    const int count = std::max(GetTickCurrentIndex(key, 1), 0);
    const auto tickAt = [&](int i) { return DealTickAt(key, i); };
    // The corrections must be indexed before the points are built, because BuildRatePoints looks
    // up each deal in them.
    m_records.Load(count, tickAt);
    CTickChartChequeRateBaseModuleWnd* view = GetView();
    m_points = chequerate::BuildRatePoints(count, tickAt, m_records, view ? &view->GetSelection() : nullptr);
    // Runs last because the axis end depends on the time of the newest point.
    ApplyMorningEnd();
}

// Reads the trading sessions of the symbol; without a symbol all four times are passed on as
// missing. Callers follow it with Reload, which fits the axis again once the points are current.
void CTickChartChequeRateModuleWnd::LoadSessions(CStockKey* key, CTickModeData* data) {
    std::array<int, 4> times{};
    for (int i = 0; i < 4; ++i) times[static_cast<size_t>(i)] = key ? key->GetTradeTime(i) : QV_MISSING;
    const bool bench = data && data->GetShowBenchmark();
    m_baseSessions =
        tickchart::SessionsFromTradeTimes(times, tickchart::CloseExtension(bench, key ? key->GetSymbolType() : 0));
    // The true morning end is kept apart, as the end that is shown may be shorter and has to be
    // able to grow back towards this one.
    m_nRealMorningEnd = m_baseSessions.Count() > 0 ? m_baseSessions.end[0] : 0;
    ApplyMorningEnd();
}

// Works on a copy of m_baseSessions, so repeated calls start from the unshortened sessions and the
// result does not depend on earlier ones. With no base sessions it leaves the chart's current ones
// in place.
void CTickChartChequeRateModuleWnd::ApplyMorningEnd() {
    tickchart::Sessions s = m_baseSessions;
    if (s.Count() == 0) return;
    const int last = m_points.points.empty() ? -1 : static_cast<int>(m_points.points.back().time);
    // The morning keeps a length of at least one minute, so the time axis does not get an empty or
    // negative span.
    s.end[0] = std::max(s.start[0] + 60, chequerate::MorningAxisEnd(m_nRealMorningEnd, last));
    SetSessions(std::move(s));
}

// Finds the lowest and highest minute mean, the values the curve draws. Points of rate 0 are
// passed over, which is why 0 can mean "none yet" for low. Without a usable point both come back
// as 0 with FALSE.
BOOL CTickChartChequeRateModuleWnd::GetRateRange(int& low, int& high) {
    low = high = 0;
    for (const chequerate::RatePoint& p : m_points.points) {
        if (p.rate == 0) continue;
        const int r = static_cast<int>(p.rate);
        high = std::max(high, r);
        if (low == 0 || r < low) low = r;
    }
    return low > 0 && high > 0;
}

// The reference is the middle of the drawn range, not an earlier close: 220 and 231 give 225 by
// whole-number division. Paint and ToolPriceScale use the same formula, and the three must stay in
// step or colours and tool readings part from the curve.
BOOL CTickChartChequeRateModuleWnd::GetRefPrice(CStockKey*, int& value) {
    int low = 0, high = 0;
    if (!GetRateRange(low, high)) return FALSE;
    value = (high + low) / 2;
    return TRUE;
}

// The value can be a cursor position between two whole rates, so it is rounded to the nearest one
// before formatting.
void CTickChartChequeRateModuleWnd::FormatPrice(CStockKey* key, double value, CString& text) {
    text = ratechart::FormatRate(static_cast<int>(std::lround(value)), key ? key->GetDecimalPt() : 0, 4);
}

// The base class takes in the new symbol first; sessions and points are then read for the key it
// now reports.
void CTickChartChequeRateModuleWnd::OnSymbolChanged() {
    CTickChartWnd::OnSymbolChanged();
    LoadSessions(GetStockKey(), GetHostModeData());
    Reload();
    Invalidate(FALSE);
}

// The base sees each notification, but the rebuild is only for this chart's own symbol.
void CTickChartChequeRateModuleWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    CTickChartWnd::OnVDDataNotify(kind, data, forThisSymbol);
    CStockKey* key = GetStockKey();
    if (!forThisSymbol || !key) return;
    // New trades (and quotes, whose date the title shows) redraw the whole
    // chart from the points.
    if (m_baseSessions.Count() == 0) LoadSessions(key, GetHostModeData());
    Reload();
    if (GetSafeHwnd()) {
        Invalidate(FALSE);
        // Paints at once instead of waiting for the next paint message.
        UpdateWindow();
    }
}

void CTickChartChequeRateModuleWnd::OnDataReload() {
    CTickChartWnd::OnDataReload();
    LoadSessions(GetStockKey(), GetHostModeData());
    Reload();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// Hiding does nothing more here. Showing reads sessions and points again, so the chart does not
// appear with stale ones.
void CTickChartChequeRateModuleWnd::OnShowChild(BOOL shown) {
    CTickChartWnd::OnShowChild(shown);
    if (!shown) return;
    LoadSessions(GetStockKey(), GetHostModeData());
    Reload();
}

// Handing the keyboard focus to the pane keeps key presses going there while a tool is in use; a
// click on the chart does the same below.
void CTickChartChequeRateModuleWnd::OnToolActivate(BOOL active) {
    CTickChartModuleWnd::OnToolActivate(active);
    if (CWnd* pane = GetParentPane(); pane && pane->GetSafeHwnd()) pane->SetFocus();
}

void CTickChartChequeRateModuleWnd::OnLButtonDown(UINT flags, CPoint point) {
    CTickChartModuleWnd::OnLButtonDown(flags, point);
    if (CWnd* pane = GetParentPane(); pane && pane->GetSafeHwnd()) pane->SetFocus();
}

// Handles the message that the view's ApplySelection sends down the pane. The view has stored the
// new selection by then, so Reload reads the right one.
LRESULT CTickChartChequeRateModuleWnd::OnReloadSelection(WPARAM, LPARAM) {
    LoadSessions(GetStockKey(), GetHostModeData());
    Reload();
    if (GetSafeHwnd()) Invalidate(FALSE);
    // The tool on this chart goes to the newest point of the new selection.
    if (CToolMgr* mgr = GetToolMgr(); mgr && mgr->IsToolOn(this)) TrackLatestTick(FALSE);
    if (CWnd* pane = GetParentPane(); pane && pane->GetSafeHwnd()) pane->SetFocus();
    return 0;
}

CString CTickChartChequeRateModuleWnd::GetDateLine() {
    CStockKey* key = GetStockKey();
    return CStrUtil::LoadResourceString(kStrDataDate) + ratechart::FormatDataDate(key ? GetField(key, 3) : QV_MISSING);
}

// Widest of the rate labels that may be needed, plus 4 pixels of margin. Without points low and
// high are 0, and the label for 1 is measured as well, so the column still gets a width.
int CTickChartChequeRateModuleWnd::LabelWidth(CDC* pDC, int low, int high) {
    CFontRef* font = GetChartFont(1);
    CStockKey* key = GetStockKey();
    if (!font || !key) return 0;
    const int d = key->GetDecimalPt();
    int w = 0;
    for (int v : {low, high, std::max(low, 1)})
        w = std::max<int>(w, font->CalcTextSizeCached(pDC, ratechart::FormatRate(v, d, 4)).cx);
    return w + 4;
}

int CTickChartChequeRateModuleWnd::VolumeLabelWidth(CDC* pDC) {
    CFontRef* font = GetChartFont(1);
    if (!font) return 0;
    unsigned most = 0;
    for (const chequerate::RatePoint& p : m_points.points) most = std::max(most, p.volume);
    CString text;
    // Measures at least the text "10", so the column does not shrink to a single digit on a quiet
    // day.
    text.Format("%u", std::max(most, 10u));
    return font->CalcTextSizeCached(pDC, text).cx + 4;
}

// Splits the client area into the title band and the chart areas. FALSE means not even the title
// fits. TRUE can still come with empty chart areas when only the title has room, so callers must
// test the rectangles they use.
BOOL CTickChartChequeRateModuleWnd::CalcAreas(CDC* pDC, const CRect& client, CRect& title, tickchart::Areas& a) {
    for (CRect& r : a) r.SetRectEmpty();
    title.SetRectEmpty();
    CTickModeData* data = GetHostModeData();
    CFontRef* font = GetChartFont(1);
    if (!data || !font) return FALSE;
    CFontRef* large = data->GetLargerFont(0);
    CFontRef* small = data->GetSmallerFont(0);
    if (!large || !small) return FALSE;
    CRect inner = client;
    inner.DeflateRect(1, 1);
    // Each title row is one and a half times the height of a sample glyph: a glyph 16 pixels high
    // gives a row of 24. DrawTitle divides the band by the same formula.
    const int line1 = large->CalcTextSizeCached(pDC, "國").cy * 3 / 2;
    const int line2 = small->CalcTextSizeCached(pDC, "國").cy * 3 / 2;
    if (inner.Height() < line1 + line2) return FALSE;
    title = CRect(inner.left, inner.top, inner.right, inner.top + line1 + line2);
    CRect body(inner.left + 10, title.bottom, inner.right, inner.bottom);
    body.DeflateRect(0, 1);
    const CSize t = font->CalcTextSizeCached(pDC, "00:00");
    // Below three text heights in width or one in height nothing but the title is laid out.
    if (body.Width() < 3 * t.cy || body.Height() < t.cy) return TRUE;
    int low = 0, high = 0;
    GetRateRange(low, high);
    tickchart::Metrics m;
    m.textHeight = t.cy;
    m.textWidth = t.cx;
    m.priceLabelW = LabelWidth(pDC, low, high);
    m.volLabelW = VolumeLabelWidth(pDC);
    if (!tickchart::CalcAreas(body, m, 1, -1, a)) return TRUE;
    // The time row reaches half a label further left than the plot, which leaves room for a time
    // centred on the plot's left edge.
    if (!a[tickchart::kTime].IsRectEmpty()) {
        a[tickchart::kTime].left -= t.cx / 2;
        a[tickchart::kTime].right = a[tickchart::kPrice].right;
    }
    return TRUE;
}

// Picks the rates to label so that their texts do not crowd. An empty result means that no step
// fits, that the range is empty, or that font or symbol is not available.
std::vector<int> CTickChartChequeRateModuleWnd::RateLabels(CDC* pDC, const CRect& area, int low, int high) {
    const int lh = GetDigitLineHeight(pDC);
    CStockKey* key = GetStockKey();
    if (lh <= 0 || !key || high <= low) return {};
    // With an area 120 pixels high and lines of 12 the capacity is (120 - 6 - 1) / 13 = 8 labels.
    const int capacity = std::max(1, (area.Height() - lh / 2 - 1) / (lh + 1));
    // Steps of the fourth decimal of the percentage.
    const int d = key->GetDecimalPt();
    int unit = 1;
    // With 8 decimals the loop runs twice and the unit is 100; with 6 or fewer it stays 1.
    for (int i = 6; i < d; ++i) unit *= 10;
    int step = 0, count = 0;
    // The span is rounded up to whole units: a range of 250 with unit 100 counts as 3.
    if (!tickchart::FitLabelStep((high - low + unit - 1) / unit, capacity, unit, 8, high, low, false, step, count))
        return {};
    return ratechart::RateLabelValues(low, high, step, count, lh, [&](int v) {
        return tickchart::PriceToY(v, area, area, 0, high, low, true);
    });
}

// Draws the caption centred in the upper row, or from the left edge when it is too wide, and the
// data date at the right of the lower row. The date is left out when its row is too low for the
// text.
void CTickChartChequeRateModuleWnd::DrawTitle(CDC* pDC, const CRect& title) {
    CTickModeData* data = GetHostModeData();
    CFontRef* large = data ? data->GetLargerFont(0) : nullptr;
    CFontRef* small = data ? data->GetSmallerFont(0) : nullptr;
    if (!large || !small) return;
    pDC->FillSolidRect(&title, SchemeColor(20));
    const int line1 = large->CalcTextSizeCached(pDC, "國").cy * 3 / 2;
    CRect r1(title.left, title.top, title.right, title.top + line1);
    CRect r2(title.left, r1.bottom, title.right - 4, title.bottom);
    const CString caption = CStrUtil::LoadResourceString(kStrTitle);
    const CSize size = large->CalcTextSizeCached(pDC, caption);
    const int x = size.cx <= r1.Width() ? r1.left + (r1.Width() - size.cx) / 2 : r1.left;
    DrawCellText(pDC, caption, x, r1.top + (r1.Height() - size.cy) / 2, &r1, large, SchemeColor(21), SchemeColor(20), 0);
    const CString date = GetDateLine();
    const CSize dsize = small->CalcTextSizeCached(pDC, date);
    if (r2.Height() >= dsize.cy)
        DrawCellText(pDC, date, std::max<int>(r2.left, r2.right - dsize.cx), r2.top + (r2.Height() - dsize.cy) / 2,
                     &r2, small, SchemeColor(21), SchemeColor(20), 0);
}

// Draws the dotted grid lines and their labels over the range that Paint passes in, which may be
// wider than the data.
void CTickChartChequeRateModuleWnd::DrawRateScale(CDC* pDC, const tickchart::Areas& a, int low, int high, int ref) {
    using namespace tickchart;
    CFontRef* font = GetChartFont(1);
    CStockKey* key = GetStockKey();
    const CRect& area = a[kPrice];
    const CRect& column = a[kPriceLabel];
    if (!font || !key || area.IsRectEmpty()) return;
    const int d = key->GetDecimalPt();
    std::vector<int> labels = RateLabels(pDC, area, low, high);
    // When no step fits, the top of the range still gets its label.
    if (labels.empty()) labels.push_back(high);
    CPen grid(PS_DOT, 1, SchemeColor(73));
    CPen* old = pDC->SelectObject(&grid);
    // With an opaque background GDI fills the gaps of the dotted pen with the background colour
    // set on the next line.
    const int oldMode = pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(SchemeColor(20));
    for (int v : labels) {
        const int y = PriceToY(v, area, area, 0, high, low, true);
        // A line within 3 pixels of the top is left out, as it would run into the area's border;
        // its label is still drawn.
        if (y - area.top > 3) {
            pDC->MoveTo(area.left + 1, y);
            pDC->LineTo(area.right, y);
        }
        // A widened range can reach below zero: a single rate of 50 with unit 100 gives a low of
        // -50, which is shown as "--".
        const CString text = v >= 0 ? ratechart::FormatRate(v, d, 4) : CString("--");
        const int fg = v > ref ? 28 : (v < ref ? 29 : 27);
        const CSize size = font->CalcTextSizeCached(pDC, text);
        DrawCellText(pDC, text, column.right - size.cx - 2, y - size.cy / 2, &column, font, SchemeColor(fg),
                     SchemeColor(20), 0);
    }
    pDC->SetBkMode(oldMode);
    // The old pen goes back before the local one is destroyed, since GDI cannot delete a pen that
    // is still selected.
    pDC->SelectObject(old);
}

// Draws one line segment per pixel column. Minutes that fall on the same x are merged, and the
// column is drawn, ending at its last rate, when the next x begins.
void CTickChartChequeRateModuleWnd::DrawRateCurve(CDC* pDC, CRect area, int low, int high, int ref) {
    using namespace tickchart;
    CTickModeData* data = GetHostModeData();
    if (!data || m_points.points.empty() || high < low) return;
    const int width = std::max(1, data->GetLineWidth());
    // Only line colour mode 2 colours the segments by direction; in the other modes the flat pen
    // draws the whole curve.
    const bool threePens = data->GetLineColor() == 2;
    CPen flat(PS_SOLID, width, SchemeColor(78)), up(PS_SOLID, width, SchemeColor(76)),
        down(PS_SOLID, width, SchemeColor(77));
    CPen* old = pDC->SelectObject(&flat);
    // Heights come from the untouched area. The left edge is then moved in by the stub, except in
    // chart style 3, and GetToolAreas has to apply the same shift.
    const CRect yArea = area;
    if (data->GetChart() != 3) area.left += kStub;
    const auto yOf = [&](int v) { return PriceToY(v, yArea, yArea, 0, high, low, true); };
    bool started = false;
    int columnX = 0, columnFirst = 0, columnLastY = 0, columnLastRate = ref, prevRate = ref;
    // The colour comes from comparing the column's first rate with the last rate of the column
    // before: 225 after 220 takes the up pen. For the first column the comparison is with the
    // reference.
    const auto closeColumn = [&]() {
        CPen* pen = !threePens ? &flat : (columnFirst > prevRate ? &up : (columnFirst < prevRate ? &down : &flat));
        pDC->SelectObject(pen);
        pDC->LineTo(columnX, columnLastY);
        prevRate = columnLastRate;
    };
    for (const chequerate::RatePoint& p : m_points.points) {
        if (p.time == 0 || p.rate == 0) continue;
        const int x = TimeToX(area, static_cast<int>(p.time), FALSE);
        const int y = yOf(static_cast<int>(p.rate));
        // A point to the left of the current column is dropped, so the line never runs backwards.
        if (x <= 0 || y <= 0 || (started && x < columnX)) continue;
        if (!started) {
            // The curve starts with a short flat line at the reference level; closing the first
            // column then joins it to the first rate.
            const int yRef = yOf(ref);
            pDC->MoveTo(data->GetChart() != 3 ? x - kStub : x, yRef);
            pDC->LineTo(x, yRef);
            started = true;
            columnX = x;
            columnFirst = columnLastRate = static_cast<int>(p.rate);
            columnLastY = y;
            continue;
        }
        if (x == columnX) {
            columnLastY = y;
            columnLastRate = static_cast<int>(p.rate);
            continue;
        }
        closeColumn();
        columnX = x;
        columnFirst = columnLastRate = static_cast<int>(p.rate);
        columnLastY = y;
    }
    // The last column has no successor to close it, so it is drawn here.
    if (started) closeColumn();
    pDC->SelectObject(old);
}

// Draws one bar per minute, scaled to the largest minute volume. With no volume at all it draws
// neither bars nor labels.
void CTickChartChequeRateModuleWnd::DrawVolumeBars(CDC* pDC, const tickchart::Areas& a) {
    using namespace tickchart;
    CTickModeData* data = GetHostModeData();
    CFontRef* font = GetChartFont(1);
    CRect area = a[kVolume];
    if (!data || !font || area.IsRectEmpty()) return;
    unsigned most = 0;
    for (const chequerate::RatePoint& p : m_points.points) most = std::max(most, p.volume);
    if (most == 0) return;
    // Two labels: the largest minute amount and its half.
    const CRect& column = a[kVolLabel];
    for (unsigned v : {most, most / 2}) {
        // With a largest volume of 1 the half is 0 and gets no label.
        if (v == 0 || column.IsRectEmpty()) continue;
        const int y = VolumeToY(v, area, true, most);
        CString text;
        text.Format("%u", v);
        const CSize size = font->CalcTextSizeCached(pDC, text);
        // Keeps the whole text inside the column, even where the value lies at its very top or
        // bottom.
        const int top = std::max<int>(column.top, std::min<int>(y - size.cy / 2, column.bottom - size.cy));
        DrawCellText(pDC, text, column.right - size.cx - 2, top, &column, font, SchemeColor(27), SchemeColor(20), 0);
    }
    CPen pen(PS_SOLID, 1, SchemeColor(75));
    CPen* old = pDC->SelectObject(&pen);
    // The same shift as in DrawRateCurve, so a bar stands under its minute on the curve.
    if (data->GetChart() != 3) area.left += kStub;
    for (const chequerate::RatePoint& p : m_points.points) {
        if (p.volume == 0 || p.time == 0) continue;
        const int x = TimeToX(area, static_cast<int>(p.time), FALSE);
        if (x <= area.left - 1 || x >= area.right) continue;
        pDC->MoveTo(x, VolumeToY(p.volume, area, true, most));
        pDC->LineTo(x, area.bottom - 1);
    }
    pDC->SelectObject(old);
}

// Draws from back to front: backgrounds, time axis, grid and rate labels, borders, bars, and the
// curve last so that nothing covers it. Without a usable rate the frame and the time axis are
// still drawn.
void CTickChartChequeRateModuleWnd::Paint(CDC* pDC, const CRect& client) {
    using namespace tickchart;
    pDC->FillSolidRect(&client, SchemeColor(20));
    CRect title;
    Areas a;
    if (!CalcAreas(pDC, client, title, a)) return;
    DrawTitle(pDC, title);
    CStockKey* key = GetStockKey();
    if (!key || a[kPrice].IsRectEmpty()) return;
    pDC->FillSolidRect(&a[kPrice], SchemeColor(41));
    DrawSessionTimeAxis(pDC, key, a[kTime], a[kCurve]);
    int low = 0, high = 0, ref = 0;
    const BOOL ranged = GetRateRange(low, high);
    if (ranged) {
        // Taken before the range is widened; the widening is equal on both sides, so the middle
        // stays the same.
        ref = (high + low) / 2;
        if (high == low) {
            // One rate all day: a band of a basis point around it.
            const int d = key->GetDecimalPt();
            int unit = 1;
            for (int i = 6; i < d; ++i) unit *= 10;
            // A single rate of 300 with 8 decimals gets the range 200 to 400. Without this the
            // scale would have no height to divide by. ToolPriceScale repeats the same step.
            high += unit;
            low -= unit;
        }
        DrawRateScale(pDC, a, low, high, ref);
    }
    DrawAreaBorders(pDC, a);
    DrawVolumeBars(pDC, a);
    if (ranged) DrawRateCurve(pDC, a[kPrice], low, high, ref);
}

void CTickChartChequeRateModuleWnd::OnDraw(CDC* pDC) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    // The picture is composed in memory to avoid flicker; if no memory context is available the
    // same drawing goes straight to the window.
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    Paint(mem ? mem : pDC, client);
    DrawToolFigures(mem ? mem : pDC);
    if (mem) pDC->BitBlt(0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
    // The rubber band is drawn on the window after the copy, so it is not part of the buffered
    // picture.
    if (CToolMgr* mgr = GetToolMgr(); mgr && !IsNoRubberBandAfterPaint()) mgr->DrawRubberBand(this, pDC, FALSE);
}

// ---- the drawing tools over the points ----

namespace {

// Returns null for an index outside the points. The pointer is good only until the next Reload,
// which replaces the list.
const chequerate::RatePoint* PointAt(const chequerate::RatePoints& points, int i) {
    return i >= 0 && i < static_cast<int>(points.points.size()) ? &points.points[static_cast<size_t>(i)] : nullptr;
}

// Time 0 counts as unknown and gives dashes; 34200 gives "09:30", or "09:30:00" with seconds.
CString MinuteText(unsigned t, bool seconds) {
    if (t == 0) return CString(seconds ? "--" : "--:--");
    CString s;
    if (seconds) s.Format("%02u:%02u:%02u", t / 3600, t / 60 % 60, t % 60);
    else s.Format("%02u:%02u", t / 3600, t / 60 % 60);
    return s;
}

// Reads the key without a test, so callers must have checked that it is not null.
CString AmountText(CStockKey* key, double value, int field) {
    CString t;
    FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &t, value, field, key->GetField(13),
                     key->GetField(128), nullptr, 0);
    return t;
}

} // namespace

// For the drawing tools a "tick" is a minute point; the indexes passed to the methods below count
// points, not raw records.
int CTickChartChequeRateModuleWnd::ToolTickCount(CStockKey*) { return static_cast<int>(m_points.points.size()); }

int CTickChartChequeRateModuleWnd::ToolTickTime(CStockKey*, int point) {
    const chequerate::RatePoint* p = PointAt(m_points, point);
    return p ? static_cast<int>(p->time) : QV_MISSING;
}

int CTickChartChequeRateModuleWnd::ToolTickPrice(CStockKey*, int point) {
    const chequerate::RatePoint* p = PointAt(m_points, point);
    return p ? static_cast<int>(p->rate) : QV_MISSING;
}

BOOL CTickChartChequeRateModuleWnd::ToolPriceScale(CStockKey* key, const CRect& area, CRect& upper, CRect& lower,
                                                   int& top, int& bottom, int& ref, BOOL& single) {
    // As the curve is drawn: one scale over the day's rates.
    int low = 0, high = 0;
    // FALSE when there is no symbol, no area or no rate; the output values are then not to be
    // used.
    if (!key || area.IsRectEmpty() || !GetRateRange(low, high)) return FALSE;
    ref = (high + low) / 2;
    if (high == low) {
        int unit = 1;
        for (int i = 6; i < key->GetDecimalPt(); ++i) unit *= 10;
        high += unit;
        low -= unit;
    }
    upper = area;
    // One scale fills the whole area, so there is no lower half, and single tells the caller so.
    lower.SetRectEmpty();
    top = high;
    bottom = low;
    single = TRUE;
    return TRUE;
}

// Gives the areas in which the tools convert between pixels and values. It lays the chart out
// again without a device context, and fails when the price area is empty.
BOOL CTickChartChequeRateModuleWnd::GetToolAreas(tickchart::Areas& a) {
    if (!GetSafeHwnd()) return FALSE;
    CRect client, title;
    GetClientRect(&client);
    if (!CalcAreas(nullptr, client, title, a) || a[tickchart::kPrice].IsRectEmpty()) return FALSE;
    CTickModeData* data = GetHostModeData();
    if (data && data->GetChart() != 3)
        for (int i : {tickchart::kCurve, tickchart::kPrice, tickchart::kVolume, tickchart::kTime})
            if (!a[i].IsRectEmpty()) a[i].left = std::min<LONG>(a[i].left + kStub, a[i].right);
    return TRUE;
}

// The reverse of the bar scale, using the same largest minute volume. On FALSE the output is left
// unchanged.
BOOL CTickChartChequeRateModuleWnd::YToToolVolume(double y, double& volume) {
    tickchart::Areas a;
    if (!GetToolAreas(a) || a[tickchart::kVolume].IsRectEmpty()) return FALSE;
    unsigned most = 0;
    for (const chequerate::RatePoint& p : m_points.points) most = std::max(most, p.volume);
    if (most == 0) return FALSE;
    volume = tickchart::YToVolume(y, a[tickchart::kVolume], true, most);
    return TRUE;
}

// Fills the inspection rows for one point and returns how many were written. A point outside the
// list still gives its rows, with the placeholder text, so the layout stays the same as the cursor
// moves.
int CTickChartChequeRateModuleWnd::FillTickRows(int point, CStockKey* key, InspectItem* rows, int max,
                                                BOOL cursorRow, double cursor, BOOL priceArea,
                                                const CRect& volumeArea) {
    if (!key || !rows || max <= 0) return 0;
    int count = 0;
    const auto row = [&](UINT label, const CString& value, COLORREF colour) {
        // Rows beyond the caller's array are dropped silently; this is the only guard on the
        // array's size.
        if (count >= max) return;
        rows[count].Label.LoadString(label);
        rows[count].Value = value;
        rows[count].Color = colour;
        ++count;
    };
    const COLORREF flat = SchemeColor(27);
    CString none;
    none.LoadString(39119);
    const chequerate::RatePoint* p = PointAt(m_points, point);
    int ref = 0;
    const BOOL haveRef = GetRefPrice(key, ref);
    row(39016, key->GetName(), flat);
    row(39122, p ? MinuteText(p->time, false) : none, flat);
    CString text;
    if (p && p->rate != 0) {
        const int rate = static_cast<int>(p->rate);
        FormatPrice(key, rate, text);
        row(39001, text, haveRef ? PriceColor(ref, rate) : flat);
        if (haveRef) {
            FormatPrice(key, rate - ref, text);
            // Difference and ratio are measured from the middle of the day's range, the same
            // reference that colours the scale.
            row(40001, text, SignColor(rate - ref));
            key->GetPriceChangeRatioString(rate, ref, text, 0);
            row(40002, text, SignColor(rate - ref));
        } else {
            row(40001, none, flat);
            row(40002, none, flat);
        }
    } else {
        for (UINT id : {39001u, 40001u, 40002u}) row(id, none, flat);
    }
    const auto plus = [](const CString& t, double v) { return v > 0 ? CString("+") + t : t; };
    if (GetVolMode() != 0 && !IsTickMode())
        row(39126, p ? plus(AmountText(key, p->volume, 51), p->volume) : none, flat);
    row(39006, p ? plus(AmountText(key, p->cumVolume, 52), p->cumVolume) : none, flat);
    // The extra row shows the value under the cursor itself: a rate in the price area, an amount
    // in the volume area, and no row when the amount cannot be worked out. volumeArea is only
    // tested for being empty; the conversion lays out its own area.
    if (cursorRow) {
        if (priceArea) {
            FormatPrice(key, cursor, text);
            row(39018, text, haveRef ? PriceColor(ref, static_cast<int>(cursor)) : flat);
        } else if (!volumeArea.IsRectEmpty()) {
            double volume = 0;
            if (YToToolVolume(cursor, volume)) row(39018, AmountText(key, volume, 51), flat);
        }
    }
    return count;
}

// Area 0 is the rate and area 1 the volume; others are refused. If the volume cannot be worked
// out, both texts stay as they were.
BOOL CTickChartChequeRateModuleWnd::FormatAreaValue(int area, CStockKey* key, double value, int point,
                                                    CString& valueText, CString& timeText, BOOL) {
    if (!key || area < 0 || area > 1) return FALSE;
    if (area == 0) {
        FormatPrice(key, value, valueText);
    } else {
        double volume = 0;
        if (!YToToolVolume(value, volume)) return FALSE;
        valueText = AmountText(key, volume, 51);
    }
    const chequerate::RatePoint* p = PointAt(m_points, point);
    timeText = p ? MinuteText(p->time, false) : CString("--:--");
    return TRUE;
}

void CTickChartChequeRateModuleWnd::FormatToolPoint(int area, ToolPoint* pt, CString* out) {
    CStockKey* key = GetStockKey();
    if (!pt || !out || !key || (area != 0 && area != 1)) return;
    // The timeKey is used here as an index into the minute points.
    const chequerate::RatePoint* p = PointAt(m_points, pt->timeKey);
    // A rate of 0 stands for "none" and is shown as "--", also for the day's first, highest and
    // lowest before any deal has counted.
    const auto rateText = [&](int v) {
        CString t = "--";
        if (v > 0) FormatPrice(key, v, t);
        return t;
    };
    CString format;
    format.LoadString(43756);
    if (format.IsEmpty()) return;
    // The layout comes from the string table, so its placeholders must match these nine text
    // arguments in number and order. The temporary strings live until the call ends, which keeps
    // the passed pointers valid.
    out->Format(format, key->GetName().GetString(), p ? MinuteText(p->time, IsTickMode() != FALSE).GetString() : "--",
                rateText(p ? static_cast<int>(p->rate) : 0).GetString(),
                (p ? AmountText(key, p->volume, 51) : CString("--")).GetString(), rateText(m_points.firstRate).GetString(),
                rateText(m_points.maxRate).GetString(), rateText(m_points.minRate).GetString(), "",
                (p ? AmountText(key, p->cumVolume, 52) : CString("--")).GetString());
}

// Paints onto a foreign context without the memory picture, tool figures or rubber band.
void CTickChartChequeRateModuleWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    Paint(pDC, client);
}

// ---- the selection panel ----

BEGIN_MESSAGE_MAP(CTickChartChequeRateHtmlWnd, CHtmlViewWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_VSCROLL()
    ON_MESSAGE(CHtmlViewWnd::kMsgColors, OnColorsMsg)
    ON_MESSAGE(CHtmlViewWnd::kMsgRefresh, OnRefreshMsg)
    ON_COMMAND_RANGE(6105, 6107, OnFontCmd)
    ON_UPDATE_COMMAND_UI_RANGE(6105, 6107, OnUpdateFontCmd)
END_MESSAGE_MAP()

CTickChartChequeRateHtmlWnd::CTickChartChequeRateHtmlWnd() { m_panelFonts.ResetSize(); }
CTickChartChequeRateHtmlWnd::~CTickChartChequeRateHtmlWnd() = default;

// Builds the browser control itself on top of CChildViewWnd's creation, without calling
// CHtmlViewWnd's handler. Any failed step returns -1, which makes the creation of the window fail.
int CTickChartChequeRateHtmlWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CChildViewWnd::OnCreate(lpcs) == -1) return -1;
    m_panelFonts.ResetSize();
    CColorSet* colors = GetColorSetOfWnd(this);
    if (!colors) return -1;
    m_pCtrl = std::make_unique<CQVHtmlCtrl>();
    if (!m_pCtrl->Create(CRect(0, 0, 0, 0), this, 1, 3, colors->GetStyle(), WS_CHILD | WS_VISIBLE)) {
        m_pCtrl.reset();
        return -1;
    }
    // Makes this object the one that the page's scripts call into; OnDestroy has to take it back
    // before the control goes.
    m_pCtrl->SetHtmlExternal(this);
    m_pCtrl->Remove3DBorder();
    m_pCtrl->SetNoticeParent(TRUE);
    m_pMenu = std::make_unique<CHtmlMenuRecord>();
    if (!g_pStockMgr || !g_pStockMgr->AddNotifyWnd(GetSafeHwnd())) return -1;
    // Remembers that the registration succeeded, so that OnDestroy undoes it only in that case.
    m_bNotifyRegistered = TRUE;
    return 0;
}

// The size message can arrive before the control exists or after it is gone, hence the tests.
void CTickChartChequeRateHtmlWnd::OnSize(UINT, int cx, int cy) {
    if (m_pCtrl && m_pCtrl->GetSafeHwnd()) m_pCtrl->MoveWindow(0, 0, cx, cy, TRUE);
}

void CTickChartChequeRateHtmlWnd::OnSetFocus(CWnd*) {
    if (m_pCtrl && m_pCtrl->GetSafeHwnd()) m_pCtrl->SetFocusToDocument();
}

void CTickChartChequeRateHtmlWnd::OnPaint() {
    // The paint context must be created even when there is little to draw, as it marks the window
    // as painted; otherwise Windows would keep sending paint messages.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CColorSet* colors = GetColorSetOfWnd(this);
    dc.FillSolidRect(&client, colors ? colors->GetColor(20) : RGB(0, 0, 0));
}

void CTickChartChequeRateHtmlWnd::OnDestroy() {
    if (m_pCtrl && m_pCtrl->GetSafeHwnd()) {
        // The page loses its link to this object first, then loading stops, then the window goes;
        // in this order no script can call into a panel that is being taken down.
        m_pCtrl->SetHtmlExternal(nullptr);
        m_pCtrl->Stop();
        m_pCtrl->DestroyWindow();
    }
    m_pCtrl.reset();
    DropDataChannels();
    // Needs the window handle, which is still valid while WM_DESTROY is handled.
    if (m_bNotifyRegistered && g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(GetSafeHwnd());
    m_bNotifyRegistered = FALSE;
    CChildViewWnd::OnDestroy();
}

// Goes straight to CWnd, so message handling in the classes between is passed over.
BOOL CTickChartChequeRateHtmlWnd::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

void CTickChartChequeRateHtmlWnd::OnInitialUpdate() { Load(); }

// Starts from the stored template on each call, so a changed server is picked up on the next load.
// The result is also kept as the document address.
CString CTickChartChequeRateHtmlWnd::BuildUrl() {
    CString address = m_strPageAddress;
    address.Replace("[SORVIK.HTMLSERVER]", g_pStockMgr ? g_pStockMgr->GetHtmlServer().GetString() : "");
    StripAddressTag(address);
    // The simplified edition asks for the page's simplified texts.
    if (sorvik::res::CurrentEdition() == sorvik::res::Edition::Simplified) address += "&l=CN";
    m_strDocAddress = address;
    return address;
}

// Prepares the style text for the current colours and font size. It must run before OnSetCSS is
// fired, because the page can fetch the text through GetEnvValue when it gets that event.
void CTickChartChequeRateHtmlWnd::BuildCss() {
    m_strCss.Empty();
    if (IAppServices* app = GetAppServices()) app->ExpandHtmlStyle(m_strCss, &m_panelFonts, GetColorSetOfWnd(this));
    m_strStyle = m_strCss;
}

void CTickChartChequeRateHtmlWnd::Load() {
    if (!m_pCtrl || !m_pCtrl->GetSafeHwnd()) return;
    const CString address = BuildUrl();
    CString headers;
    if (IAppServices* app = GetAppServices()) app->BuildWebHeaders(address, headers);
    BuildCss();
    if (CColorSet* colors = GetColorSetOfWnd(this)) m_pCtrl->SetScrollBarColor(colors->GetStyle());
    m_pCtrl->Invalidate();
    // A new page brings its own neighbours (the previous and next symbol).
    m_strPrevSymbol.Empty();
    m_strNextSymbol.Empty();
    ApplyKeyboardFilter();
    m_pCtrl->SetHeaderText(headers);
    // Done before navigating, so the parameters are in place when the new page asks for them.
    RestoreParams();
    ++m_nNavigations;
    m_pCtrl->Navigate(address, 0, nullptr, headers.IsEmpty() ? nullptr : headers.GetString());
    // Fired after navigation has been started, with the style that BuildCss prepared above.
    FireEvent("OnSetCSS", CStringArray());
}

// The scroll bar's requests scroll the page.
void CTickChartChequeRateHtmlWnd::OnVScroll(UINT code, UINT, CScrollBar*) {
    if (m_pCtrl && m_pCtrl->GetSafeHwnd()) m_pCtrl->SendMessage(WM_VSCROLL, code, 0);
}

// Looks for a saved choice in the parent view's document, or failing that in the main frame's
// active page. The current history entry comes before the page address, so going back brings the
// choice of that entry.
void CTickChartChequeRateHtmlWnd::RestoreParams() {
    CWnd* owner = GetParent();
    auto* view = dynamic_cast<CChildViewWnd*>(owner);
    IPageDocument* doc = view ? view->GetDocument() : nullptr;
    if (!doc)
        if (CWnd* frame = MainFrame()) doc = GetActivePageDocument(frame);
    if (doc) {
        CString text;
        if (CNavHistoryItem* item = doc->GetHistory().GetCurrent()) text = item->GetTarget().GetQuery();
        if (text.IsEmpty()) text = doc->GetPageUrl().GetQuery();
        CString parts[3];
        // A query that does not split into three parts leaves the panel's present texts alone.
        if (!text.IsEmpty() && chequerate::SplitPanelText(text, parts)) SetParams(parts[0], parts[1], parts[2]);
    }
    // The view takes the selection the panel shows, also when the address
    // carried none.
    SendSelection();
}

void CTickChartChequeRateHtmlWnd::SetParams(const CString& first, const CString& second, const CString& third) {
    m_strFirst = first;
    m_strSecond = second;
    m_strThird = third;
}

// Always contains both separators; three empty texts give "--", which the parser accepts as a
// selection with no bounds and no kind or class set.
CString CTickChartChequeRateHtmlWnd::GetParamText() const { return m_strFirst + "-" + m_strSecond + "-" + m_strThird; }

void CTickChartChequeRateHtmlWnd::SendSelection() {
    CWnd* parent = GetSelectionTarget();
    if (!parent || !parent->GetSafeHwnd()) return;
    CString text = GetParamText();
    // The text is a local variable, which works because SendMessage returns only after the view
    // has handled it; posting the message would leave a dangling pointer.
    parent->SendMessage(kMsgSelection, 0, reinterpret_cast<LPARAM>(&text));
}

// Called with the user's choice from the page. A refused choice shows its message and changes
// neither the chart nor the stored texts.
void CTickChartChequeRateHtmlWnd::SetParamsFromPage(CString& first, CString& second, CString& third) {
    const UINT refusal = chequerate::CheckPanelTexts(first, second, third);
    if (refusal != 0) {
        ::MessageBox(GetSafeHwnd(), CStrUtil::LoadResourceString(refusal), CStrUtil::LoadResourceString(kStrAppTitle),
                     MB_OK | MB_ICONWARNING);
        return;
    }
    CWnd* parent = GetSelectionTarget();
    CString text = first + "-" + second + "-" + third;
    if (parent && parent->GetSafeHwnd()) parent->SendMessage(kMsgSelection, 0, reinterpret_cast<LPARAM>(&text));
    SetParams(first, second, third);
}

// The output is filled only when all three texts are present; otherwise it keeps what the caller
// put in.
void CTickChartChequeRateHtmlWnd::GetParamsForPage(CString&, CString&, CString&, CString& out) {
    if (!m_strFirst.IsEmpty() && !m_strSecond.IsEmpty() && !m_strThird.IsEmpty()) out = GetParamText();
    // Posted, not sent, so the control handles it after this call has returned.
    if (m_pCtrl && m_pCtrl->GetSafeHwnd()) m_pCtrl->PostMessage(kMsgLayout, 0, 0);
}

void CTickChartChequeRateHtmlWnd::GetEnvValue(CString& name, CString& parameter, CString& a3, CString& out) {
    // The page fetches its style under this name; all other names go to the base class.
    if (name == "CSSTYPE") {
        out = m_strCss;
        return;
    }
    CHtmlViewWnd::GetEnvValue(name, parameter, a3, out);
}

// Rebuilds the style before telling the page, so that the page does not read the old colours.
LRESULT CTickChartChequeRateHtmlWnd::OnColorsMsg(WPARAM, LPARAM) {
    CColorSet* colors = GetColorSetOfWnd(this);
    if (!colors) return 0;
    BuildCss();
    if (m_pCtrl && m_pCtrl->GetSafeHwnd()) {
        FireEvent("OnSetCSS", CStringArray());
        m_pCtrl->SetScrollBarColor(colors->GetStyle());
        m_pCtrl->Invalidate();
    }
    return 0;
}

LRESULT CTickChartChequeRateHtmlWnd::OnRefreshMsg(WPARAM wParam, LPARAM lParam) {
    return CHtmlViewWnd::OnRefreshMsg(wParam, lParam);
}

// Command 6105 enlarges, 6106 reduces and 6107 restores the default size. At a limit nothing
// changes, and the page is left alone.
void CTickChartChequeRateHtmlWnd::OnFontCmd(UINT id) {
    const BOOL changed = id == 6105 ? m_panelFonts.Increase()
                                    : (id == 6106 ? m_panelFonts.Decrease() : m_panelFonts.ResetSize());
    if (!changed || !m_pCtrl || !m_pCtrl->GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    m_pCtrl->MoveWindow(0, 0, client.Width(), client.Height(), TRUE);
    BuildCss();
    FireEvent("OnSetCSS", CStringArray());
    m_pCtrl->PostMessage(kMsgLayout, 0, 0);
}

// Larger and smaller while the size can still grow or shrink; the default
// size always (the page view's own handler would disable it while the page
// has set no style, and a disabled command is not carried out).
void CTickChartChequeRateHtmlWnd::OnUpdateFontCmd(CCmdUI* pCmdUI) {
    if (pCmdUI && pCmdUI->m_nID == 6107)
        pCmdUI->Enable(TRUE);
    else
        m_panelFonts.OnUpdateSizeCmd(pCmdUI);
}

// One memory picture is shared by all panels of this class. The context stays owned by it and its
// contents last only until the next use, so callers must not delete or keep it. An empty size
// gives null.
CDC* CTickChartChequeRateHtmlWnd::GetMemDC(int width, int height, BOOL compatible) {
    static CMemDC s_memory;
    if (width <= 0 || height <= 0) return nullptr;
    return s_memory.GetDC(width, height, compatible != FALSE);
}

// Moves the origin to the control's scaled position within this window, on top of the origin the
// caller had set, and puts the old one back afterwards. A control at 5,10 with scale 3 is drawn
// 15,30 from the caller's origin.
void CTickChartChequeRateHtmlWnd::PrintPage(CDC* pDC, int scale) {
    if (!pDC || !m_pCtrl || !m_pCtrl->GetSafeHwnd()) return;
    CRect at;
    m_pCtrl->GetWindowRect(&at);
    ScreenToClient(&at);
    const CPoint origin = pDC->GetViewportOrg();
    pDC->SetViewportOrg(origin.x + scale * at.left, origin.y + scale * at.top);
    m_pCtrl->Printing(pDC, static_cast<double>(scale));
    pDC->SetViewportOrg(origin);
}

// At scale 1 the panel goes through the memory picture and is copied; at larger scales, or when no
// memory picture is available, it is printed directly.
void CTickChartChequeRateHtmlWnd::DrawTo(CDC* pDC, int scale) {
    if (!pDC || !GetSafeHwnd()) return;
    const int printing = GetActiveViewPrintState(this);
    CRect client;
    GetClientRect(&client);
    // A picture at a larger factor is drawn straight at that factor: the
    // off-screen picture holds the page at its own size only.
    CDC* memory = scale <= 1 ? GetMemDC(client.Width(), client.Height(), printing == 0) : nullptr;
    if (memory) {
        // The shared picture keeps what was drawn last: the view's ground first.
        CColorSet* colors = GetColorSetOfWnd(this);
        memory->FillSolidRect(&client, colors ? colors->GetColor(20) : RGB(0, 0, 0));
        PrintPage(memory, 1);
        CopyDCRegion(pDC, memory, client.left, client.top, client.right, client.bottom, printing == 0);
        return;
    }
    PrintPage(pDC, std::max(1, scale));
}

// ---- the module view ----

BEGIN_MESSAGE_MAP(CTickChartChequeRateBaseModuleWnd, CTickChartBaseModuleWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_MESSAGE(kMsgPaneColorsChanged, OnRateColors)
    ON_MESSAGE(kMsgPaneReloadQuote, OnRateReload)
    ON_COMMAND_RANGE(6105, 6107, OnRateFontCmd)
    ON_UPDATE_COMMAND_UI_RANGE(6105, 6106, OnUpdateRateFontCmd)
    ON_MESSAGE(CTickChartChequeRateBaseModuleWnd::kMsgSelection, OnSelection)
END_MESSAGE_MAP()

CTickChartChequeRateBaseModuleWnd::CTickChartChequeRateBaseModuleWnd() {
    // The type is set on the view and its pane alike, before either window is created.
    m_nModuleType = ratechart::kChequeRate;
    m_wndPane.SetModuleType(m_nModuleType);
}

CTickChartChequeRateBaseModuleWnd::~CTickChartChequeRateBaseModuleWnd() = default;

int CTickChartChequeRateBaseModuleWnd::OnCreate(LPCREATESTRUCT lpcs) {
    // The base is created first and the panel after it; failure of either makes the whole view
    // fail.
    if (CTickChartBaseModuleWnd::OnCreate(lpcs) == -1) return -1;
    if (!m_wndHtml.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0)) return -1;
    return 0;
}

void CTickChartChequeRateBaseModuleWnd::OnInitialUpdate() {
    CTickChartBaseModuleWnd::OnInitialUpdate();
    // Loading the panel sends its selection back to this view, so the base's own initial update
    // has to be finished by then.
    if (m_wndHtml.GetSafeHwnd()) m_wndHtml.OnInitialUpdate();
    // The chart draws its own title band, so the pane's title is switched off.
    if (CTickModeData* data = GetPaneModeData()) data->SetShowTitle(0);
    LayoutChildren();
}

void CTickChartChequeRateBaseModuleWnd::LayoutChildren() {
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    // The panel gets the upper third and the chart the rest, including the remainder: a height of
    // 500 gives 166 and 334.
    const int h = client.Height(), top = h / 3;
    if (m_wndHtml.GetSafeHwnd()) m_wndHtml.MoveWindow(0, 0, client.Width(), top, TRUE);
    if (m_wndPane.GetSafeHwnd()) m_wndPane.MoveWindow(0, top, client.Width(), h - top, TRUE);
}

void CTickChartChequeRateBaseModuleWnd::OnSize(UINT type, int cx, int cy) {
    // A minimized or empty view keeps the children's last layout.
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    LayoutChildren();
}

void CTickChartChequeRateBaseModuleWnd::OnDestroy() {
    // Both children are destroyed while the view's own window still exists, before the base takes
    // down its part.
    if (m_wndPane.GetSafeHwnd()) m_wndPane.DestroyWindow();
    if (m_wndHtml.GetSafeHwnd()) m_wndHtml.DestroyWindow();
    CTickChartBaseModuleWnd::OnDestroy();
}

LRESULT CTickChartChequeRateBaseModuleWnd::OnRateColors(WPARAM, LPARAM) {
    if (m_wndPane.GetSafeHwnd()) m_wndPane.SendMessage(kMsgPaneColorsChanged, 0, 0);
    if (m_wndHtml.GetSafeHwnd()) m_wndHtml.SendMessage(kMsgPaneColorsChanged, 0, 0);
    return 1;
}

LRESULT CTickChartChequeRateBaseModuleWnd::OnRateReload(WPARAM, LPARAM) {
    if (m_wndHtml.GetSafeHwnd()) m_wndHtml.SendMessage(kMsgPaneReloadQuote, 0, 0);
    if (m_wndPane.GetSafeHwnd()) m_wndPane.SendMessage(kMsgPaneReloadQuote, 0, 0);
    return 1;
}

// Panel and chart change their font size together, and the layout is then applied again.
void CTickChartChequeRateBaseModuleWnd::OnRateFontCmd(UINT id) {
    if (m_wndPane.GetSafeHwnd()) m_wndPane.SendMessage(WM_COMMAND, id, 0);
    if (m_wndHtml.GetSafeHwnd()) m_wndHtml.SendMessage(WM_COMMAND, id, 0);
    LayoutChildren();
}

void CTickChartChequeRateBaseModuleWnd::OnUpdateRateFontCmd(CCmdUI* pCmdUI) {
    if (m_wndPane.GetSafeHwnd()) OnUpdateFontCmd(pCmdUI);
}

// Supplies the panel's present choice as the query part of an address. FALSE leaves the output as
// it was.
BOOL CTickChartChequeRateBaseModuleWnd::GetAddressParams(CString& out) {
    if (!m_wndHtml.GetSafeHwnd()) return FALSE;
    out = m_wndHtml.GetParamText();
    return TRUE;
}

void CTickChartChequeRateBaseModuleWnd::ApplySelection(const CString& text) {
    // The parse comes first in this test, so a valid selection is stored even while the pane has
    // no window; the chart picks it up at its next Reload.
    if (!chequerate::ApplySelectionText(text, m_selection) || !m_wndPane.GetSafeHwnd()) return;
    // A drawing tool on the chart starts again on it.
    CTickChildWnd* target = m_wndPane.GetToolTarget();
    CToolMgr* tools = target ? target->GetToolMgr() : nullptr;
    if (tools && tools->IsToolOn(target)) {
        // Cancelled and attached again before the reload, because the tool's point index refers to
        // the old list of points.
        tools->CancelTool(target);
        tools->AttachPane(target);
    }
    // Every window inside the pane hears of it (the chart reloads).
    std::function<void(HWND)> tell = [&](HWND parent) {
        // Walks the child windows depth first, handling each window before its own children. The
        // lambda is held in a std::function so that it can call itself.
        for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            ::SendMessage(child, CTickChartChequeRateModuleWnd::kMsgReloadSelection, 0, 0);
            tell(child);
        }
    };
    tell(m_wndPane.GetSafeHwnd());
    if (CTickChartWnd* chart = m_wndPane.GetChart(); chart && chart->GetSafeHwnd()) {
        chart->Invalidate(FALSE);
        chart->UpdateWindow();
    }
}

// Handles the text sent by the panel. A null pointer is ignored with 0; otherwise the result is 1,
// even if the text could not be parsed.
LRESULT CTickChartChequeRateBaseModuleWnd::OnSelection(WPARAM, LPARAM lParam) {
    if (!lParam) return 0;
    // Copied at once, as the string belongs to the sender.
    const CString text = *reinterpret_cast<const CString*>(lParam);
    ApplySelection(text);
    // The selection goes with the module's address, so that going back to
    // it shows it again.
    if (IPageDocument* doc = GetDocument(); doc && doc->IsModuleDoc() && doc->GetPageUrl().GetQuery() != text) {
        CPageUrl url = doc->GetPageUrl();
        // The page address changes only if the new one could be formed; kind and address stay, and
        // only the query is replaced.
        if (url.Set(url.GetKind(), url.GetAddress(), text)) {
            doc->SetPageUrl(url);
            // The title follows the address, and so does the history's entry.
            doc->UpdateTitleFromAddress();
        }
    }
    return 1;
}

// Prints the panel and the chart at the same whole-number factor, keeping their positions relative
// to each other.
void CTickChartChequeRateBaseModuleWnd::PrintView(CDC* pDC, int printKind, int, int) {
    if (!pDC || !m_wndPane.GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    const int hr = pDC->GetDeviceCaps(HORZRES), v = pDC->GetDeviceCaps(VERTRES);
    const int s = PrintFactor(hr, v, client.Width(), client.Height(), 400, 300);
    const bool centred = printKind == 1 || printKind == 2;
    // With a page 2400 wide, a view 800 wide and factor 2 the left margin is (2400 - 1600) / 2 =
    // 400. Print kinds other than 1 and 2 start at the corner.
    const int x = centred ? (hr - client.Width() * s) / 2 : 0, y = centred ? 200 : 0;
    if (m_wndHtml.GetSafeHwnd()) {
        CRect panel;
        m_wndHtml.GetWindowRect(&panel);
        ScreenToClient(&panel);
        const int saved = pDC->SaveDC();
        // One logical unit becomes s device pixels in both directions. The extents are held at 1
        // or more because GDI does not accept an extent of zero.
        pDC->SetMapMode(MM_ISOTROPIC);
        pDC->SetWindowExt(std::max(1, panel.Width()), std::max(1, panel.Height()));
        pDC->SetViewportExt(s * std::max(1, panel.Width()), s * std::max(1, panel.Height()));
        pDC->SetViewportOrg(x + s * panel.left, y + s * panel.top);
        m_wndHtml.DrawTo(pDC, s);
        // Brings back the caller's mapping mode and origin, since the chart's position below is
        // given in the caller's units.
        pDC->RestoreDC(saved);
    }
    CRect pane;
    m_wndPane.GetWindowRect(&pane);
    ScreenToClient(&pane);
    PrintPaneAt(pDC, s, x + s * pane.left, y + s * pane.top);
}
