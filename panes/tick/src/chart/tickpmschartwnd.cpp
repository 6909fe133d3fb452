// The chart view of the pre-market simulation child: the tick chart on the
// trial matches of the opening auction.
#include "panes/tick/stats/tickpremarketwnd.h"

#include "common/base/sysparam.h"
#include "common/stock/quotecheck.h"
#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <cstdlib>

// Runs the tick chart on trial matches with a settings object of its own, so the fixed layout
// doesn't touch the host pane's settings. OnCreate fills these settings before the base class
// creates the window, and the fonts are copied from the pane again on a font change and on
// showing. LoadSessions turns one attribute text into a session in seconds of the day, the base
// for the x positions of axis marks, curve and volume bars. GetTickField lets requests for minute
// fields be answered from trial rows. Drawing also records the highest and lowest price and the
// largest minute volume.
IMPLEMENT_DYNCREATE(CTickPMSChartWnd, CTickChartWnd)

BEGIN_MESSAGE_MAP(CTickPMSChartWnd, CTickChartWnd)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {

constexpr int kMarkStep = 300;       // seconds between the time axis marks
// Width in pixels of the flat piece at the reference price that opens the curve. The time axis,
// the curve and the volume bars each move their left edge by it unless the chart setting is 3; the
// three must agree or marks and bars would no longer stand under their trials.
constexpr int kStub = 10;
constexpr BYTE kGridPattern = 170;
// The minute record's fields the chart reads, and what a trial row holds.
constexpr int kMinuteFields[] = {511, 512, 513, 514, 7, 8, 9};
constexpr int kMinuteVolume = 515;

// The font settings of the host tick pane, or without one the program's
// default font size and faces.
void CopyPaneFonts(CTickPaneWnd* pane, CTickModeData* own) {
    if (!own) return;
    // Without a pane, or with one that has no settings, the program's defaults below apply; if
    // those are missing too, the fonts stay as they are.
    CTickModeData* data = pane ? pane->GetTickModeData(1) : nullptr;
    if (data) {
        own->SetFontSize(data->GetFontSize());
        own->SetTextFontFace(data->GetTextFontFace());
        own->SetDigitFontFace(data->GetDigitFontFace());
    } else if (g_pSysParam) {
        CString text, digit;
        g_pSysParam->GetDefaultFontFaces(text, digit);
        own->SetFontSize(g_pSysParam->GetDefaultFont());
        own->SetTextFontFace(text);
        own->SetDigitFontFace(digit);
    }
}

// Zero counts as no time, just like the missing value.
bool TrialTimeOk(int t) { return t != 0 && t != QV_MISSING; }

} // namespace

CTickPMSChartWnd::CTickPMSChartWnd() {
    SetTickKinds(TICK_TRIAL, TICK_TRIAL);
    try {
        m_own = std::make_unique<CTickModeData>();
    } catch (...) {
        // The chart can live without its settings: GetHostModeData then returns null, and the
        // drawing methods here fall back to their own defaults.
        m_own.reset();
    }
}

CTickPMSChartWnd::~CTickPMSChartWnd() = default;

// Splits a text of opening and closing time into seconds of the day. "09150925" reads as 9150925,
// which gives 915 and 925; the start is 9 * 3600 + 15 * 60 = 33300, and with an extension of 5
// minutes the end is (5 + 540 + 25) * 60 = 34200. An empty text returns FALSE and leaves both
// outputs untouched.
BOOL CTickPMSChartWnd::SessionOfText(const CString& text, int extensionMinutes, unsigned& start, unsigned& end) {
    if (text.IsEmpty()) return FALSE;
    const long hhmm = std::atol(text);
    const int open = static_cast<int>(hhmm / 10000), close = static_cast<int>(hhmm % 10000);
    start = static_cast<unsigned>((open / 100) * 3600 + (open % 100) * 60);
    end = static_cast<unsigned>((extensionMinutes + (close / 100) * 60 + close % 100) * 60);
    return TRUE;
}

CWnd* CTickPMSChartWnd::GetParentPane() {
    CWnd* parent = CTickChildWnd::GetParentPane();
    // The chart can sit inside another tick child; that child is then asked for its pane, so the
    // lookups below reach the pane and not the child between.
    if (auto* child = dynamic_cast<CTickChildWnd*>(parent)) return child->GetParentPane();
    return parent;
}

CWnd* CTickPMSChartWnd::GetParentWnd() { return GetParentPane(); }

CPaneRecord* CTickPMSChartWnd::GetPaneData() {
    auto* pane = dynamic_cast<CPaneWnd*>(GetParentPane());
    return pane ? pane->GetPaneRecord() : nullptr;
}

CStockKey* CTickPMSChartWnd::GetStockKey() {
    CTickPaneWnd* pane = dynamic_cast<CTickPaneWnd*>(GetParentPane());
    return pane ? pane->GetStockKey() : nullptr;
}

// Returns the chart's own settings and not the pane's; may be null, so callers have to check.
CTickModeData* CTickPMSChartWnd::GetHostModeData() { return m_own.get(); }

void CTickPMSChartWnd::SyncFontsFromPane() { CopyPaneFonts(dynamic_cast<CTickPaneWnd*>(GetParentPane()), m_own.get()); }

int CTickPMSChartWnd::OnCreate(LPCREATESTRUCT lpcs) {
    // The settings have to be complete before the base class's OnCreate, which runs last and may
    // already read them.
    if (m_own) {
        if (CStockKey* key = GetStockKey()) m_own->SetSymbol(key->GetID(), TRUE, FALSE);
        m_own->SetLayout(1);
        m_own->SetSubchart(CTickPreMarketSimWnd::kKind);
        m_own->SetShowTab(0);
        m_own->SetShowInd(0);
        m_own->SetShowBenchmark(false);
        m_own->SetChart(2);
        m_own->SetVolume(3);
        m_own->SetShowMaxMinPrice(1);
        SyncFontsFromPane();
    }
    return CTickChartWnd::OnCreate(lpcs);
}

void CTickPMSChartWnd::OnFontChanged() {
    // Copied first, so the base class handles the change with the new fonts in place.
    SyncFontsFromPane();
    CTickChartWnd::OnFontChanged();
}

void CTickPMSChartWnd::OnShowChild(BOOL shown) {
    // Picks up font changes the pane may have had while this child was hidden.
    if (shown) SyncFontsFromPane();
    CTickChartWnd::OnShowChild(shown);
}

// Chart code that asks for minute fields can run on trial rows: for a trial, the fields in
// kMinuteFields all give its price and kMinuteVolume gives its volume. Other fields and other
// kinds pass through unchanged.
int CTickPMSChartWnd::GetTickField(CStockKey* key, int kind, int index, int field) {
    if (kind == TICK_TRIAL) {
        if (std::find(std::begin(kMinuteFields), std::end(kMinuteFields), field) != std::end(kMinuteFields))
            field = FID_PRICE;
        else if (field == kMinuteVolume)
            field = FID_VOLUME;
    }
    return CTickChartWnd::GetTickField(key, kind, index, field);
}

void CTickPMSChartWnd::LoadSessions(CStockKey* key, CTickModeData*) {
    tickchart::Sessions sessions;
    CString text;
    unsigned start = 0, end = 0;
    // The order matters: start and end are filled by SessionOfText, and they are stored only if it
    // succeeds.
    if (key && key->GetExtAttrField(EXTATTR_SIM_SESSION, "V1", text) && SessionOfText(text, GetCloseExtension(), start, end)) {
        sessions.start.push_back(start);
        sessions.end.push_back(end);
    }
    // Set even when empty, so no session of an earlier symbol stays behind. Without a session, the
    // axis outside tick mode, the curve and the volume bars draw nothing.
    SetSessions(std::move(sessions));
}

void CTickPMSChartWnd::DrawSessionTimeAxis(CDC* pDC, CStockKey* key, const CRect& strip, CRect curve) {
    if (IsTickMode()) {
        CTickChartWnd::DrawSessionTimeAxis(pDC, key, strip, curve);
        return;
    }
    // The marks are in the chart's text font.
    CFontRef* font = GetChartFont(0);
    if (!font) return;
    const CSize zero = font->CalcTextSizeCached(pDC, "0");
    const int gap = std::max<int>(zero.cx, 3);
    // Too narrow for two gaps or too low for a line of text: no marks and no grid lines.
    if (strip.Width() < 2 * gap || strip.Height() < zero.cy) return;
    CTickModeData* data = GetHostModeData();
    if (data && data->GetChart() != 3) curve.left += kStub;
    const tickchart::Sessions& sessions = GetSessions();
    if (sessions.Count() == 0) return;
    const int start = static_cast<int>(sessions.start[0]), end = static_cast<int>(sessions.end[0]);
    int prevRight = -1, prevGrid = -1;
    bool drawn = false;
    // Both ends are included: a session from 33300 to 34200 gets marks at 33300, 33600, 33900 and
    // 34200.
    for (int t = start; t <= end; t += kMarkStep) {
        CString text;
        text.Format("%d:%d", (t / 3600) % 24, (t / 60) % 60);
        const CSize size = font->CalcTextSizeCached(pDC, text);
        const int x = TimeToX(curve, t, FALSE);
        // A label is centred on its mark and drawn only if it clears the previous one by more than
        // the gap and ends inside the strip. The first has no predecessor, which is what drawn
        // stands for.
        if ((!drawn || x - size.cx / 2 > prevRight + gap) && x + size.cx / 2 < strip.right) {
            DrawCellText(pDC, text, x - size.cx / 2, strip.top, &strip, font, SchemeColor(74), SchemeColor(20), 0);
            pDC->FillSolidRect(x, strip.top, 1, size.cy / 2, SchemeColor(74));
            prevRight = x + size.cx / 2;
            drawn = true;
        }
        // The grid line is decided apart from the label, so a mark without room for text still
        // gets its line. Lines on the curve's edges or at the same x as the last one are left out.
        if (x != curve.left && x != curve.right - 1 && x != prevGrid) {
            CDrawFunc::DrawArtLine(pDC, x, curve.top + 1, x, curve.bottom, kGridPattern, SchemeColor(73),
                                   SchemeColor(20));
            prevGrid = x;
        }
    }
}

// ---- the trials' curve, bars and range ----

void CTickPMSChartWnd::DrawMinPrice(CDC* pDC, CStockKey* key, CRect upper, CRect lower, int top, int bottom, int ref,
                                    int count, BOOL single, BOOL buckets) {
    if (buckets) {
        CTickChartWnd::DrawMinPrice(pDC, key, upper, lower, top, bottom, ref, count, single, buckets);
        return;
    }
    if (!pDC || !key || count <= 0 || m_sessions.Count() == 0) return;
    CTickModeData* data = GetHostModeData();
    const int width = data ? data->GetLineWidth() : 1;
    // Separate pens for rising and falling apply with line colour 2 or without settings; otherwise
    // both are the flat pen and the curve has one colour.
    const bool three = !data || data->GetLineColor() == 2;
    CPen* flat = m_trialPens[0].Get(PS_SOLID, width, SchemeColor(78));
    CPen* rise = three ? m_trialPens[1].Get(PS_SOLID, width, SchemeColor(76)) : flat;
    CPen* fall = three ? m_trialPens[2].Get(PS_SOLID, width, SchemeColor(77)) : flat;
    CPen* old = pDC->SelectObject(flat);
    const int type = key->GetSymbolType(), sub = key->GetSubType();
    const auto usable = [&](int v) { return IsValidQuoteValue(v, type, sub) != FALSE; };
    const auto yOf = [&](int price) {
        return tickchart::PriceToY(price, upper, lower, ref, top, bottom, single != FALSE);
    };
    const int x0 = TimeToX(upper, static_cast<int>(m_sessions.start[0]), FALSE);
    const int y0 = yOf(ref);
    pDC->MoveTo(x0, y0);
    if (!data || data->GetChart() != 3) {
        pDC->LineTo(x0 + kStub, y0);
        // Moved only after the starting piece is drawn, so the trials are spread over what remains
        // to its right.
        upper.left += kStub;
        lower.left += kStub;
    }
    const int kind = m_nMinuteTickKind;
    const auto timeOf = [&](int i) { return GetTickField(key, kind, i, FID_TIME); };
    const auto priceOf = [&](int i) { return GetTickField(key, kind, i, FID_PRICE); };
    // The first trial to draw: stepping back from the last one by a
    // thousandth of the trials, the first with a valid time and price at or
    // before the minute of the clip box's left edge, then back over the
    // trials of its second.
    int first = 0;
    const CRect clip = PaintClip(pDC);
    if (!clip.IsRectEmpty() && clip.left > upper.left) {
        int t = tickchart::XToTime(clip.left, upper, m_sessions);
        t -= t % 60;
        // Steps of one up to 1999 trials, of 5 for 5000. A coarse step may stop a few trials too
        // early in the day, which only draws a little more than needed.
        const int step = std::max(1, count / 1000);
        int i = count - 1;
        for (; i >= 0; i -= step) {
            const int at = timeOf(i);
            if (TrialTimeOk(at) && usable(priceOf(i)) && at <= t) break;
        }
        // When no trial fits, i has run below zero and drawing starts at the first trial.
        first = std::max(i, 0);
        while (first > 0 && timeOf(first - 1) == timeOf(first)) --first;
    }
    // The whole curve is joined to its start; a redraw from inside the day
    // begins at its first trial's point.
    bool joined = first == 0;
    // Trials are skipped until the first one inside a session; from then on the session isn't
    // checked again.
    bool metSession = false;
    // Gathers the trials that fall on one pixel column, so that a crowded minute costs one stroke
    // and still shows its full height. Heights of 50, 40, 60 and 45 give yFirst 50, yTop 40,
    // yBottom 60 and yLast 45.
    struct Column {
        int x = 0, yFirst = 0, yTop = 0, yBottom = 0, yLast = 0, close = 0;
        bool set = false;
    } col;
    // The close of the column before goes with each stroke; the first column has the reference
    // price in its place.
    int closeBefore = ref;
    const auto drawColumn = [&] {
        if (!col.set) return;
        DrawStrokeWithTails(pDC, flat, rise, fall, closeBefore, col.close, col.x, col.yFirst, col.yLast, col.yTop,
                            col.yBottom);
        closeBefore = col.close;
    };
    for (int i = first; i < count; ++i) {
        if (IsSkippedTick(i)) continue;
        const int at = timeOf(i);
        if (!TrialTimeOk(at)) continue;
        if (!metSession) {
            if (!tickchart::InSessions(at, m_sessions)) continue;
            metSession = true;
        }
        const int price = priceOf(i);
        if (!usable(price)) continue;
        const int x = TimeToX(upper, at, FALSE);
        const int y = yOf(price);
        if (x <= 0 || y <= 0) continue;
        // A trial left of the current column is dropped, so the curve never runs backwards.
        if (col.set && x < col.x) continue;
        if (price > m_nMaxPrice) {
            m_nMaxPrice = price;
            // The members named Idx receive the trial's time in seconds here, not its row number.
            m_nMaxPriceIdx = at;
        }
        if (price < m_nMinPrice) {
            m_nMinPrice = price;
            m_nMinPriceIdx = at;
        }
        if (!joined) {
            pDC->MoveTo(x, y);
            joined = true;
        }
        if (col.set && x == col.x) {
            col.yTop = std::min(col.yTop, y);
            col.yBottom = std::max(col.yBottom, y);
            col.yLast = y;
            col.close = price;
            continue;
        }
        drawColumn();
        col = Column{x, y, y, y, y, price, true};
    }
    // The loop draws a column when the next one begins, so the last one is still waiting.
    drawColumn();
    pDC->SelectObject(old);
}

void CTickPMSChartWnd::DrawMinVol(CDC* pDC, CRect area) {
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!pDC || !key || m_sessions.Count() == 0) return;
    BOOL linear = TRUE;
    // Also decides through linear how heights are spread; a maximum of zero or less gives nothing
    // to scale by.
    const double maximum = VolumeScaleMaximum(pDC, area, linear);
    if (maximum <= 0) return;
    CPen* old = pDC->SelectObject(m_volumePen.Get(PS_SOLID, 1, SchemeColor(75)));
    if (!data || data->GetChart() != 3) area.left += kStub;
    const int kind = m_nMinuteTickKind;
    const int n = GetTickCurrentIndex(key, kind);
    const int baseline = area.bottom - 1;
    // Trials grouped by minute, each minute with its largest volume.
    int minute = -1, volume = 0;
    const auto drawBar = [&] {
        if (minute < 0) return;
        const int x = TimeToX(area, minute, FALSE);
        const int y = tickchart::VolumeToY(volume, area, linear != FALSE, maximum);
        pDC->MoveTo(x, y);
        pDC->LineTo(x, baseline);
        // A bar that rises above the baseline and beats the largest volume so far becomes the new
        // maximum, with its position kept; the former maximum moves to m_nMaxMinVolShown.
        if (y < baseline && volume > m_nMaxMinVol) {
            m_nMaxMinVolShown = m_nMaxMinVol;
            m_nMaxMinVol = volume;
            m_nMaxMinVolX = x;
            m_nMaxMinVolY = y;
            m_bMaxMinVolSet = TRUE;
        }
    };
    for (int i = 0; i < n; ++i) {
        const int at = GetTickField(key, kind, i, FID_TIME);
        const int v = GetTickField(key, kind, i, FID_VOLUME);
        if (!IsValidSecondOfDay(at) || v == QV_MISSING || !IsValidNonNegative(v)) continue;
        // Rounds down to the minute: 33345 becomes 33300.
        const int m = at - at % 60;
        if (m == minute) {
            // Volumes within a minute aren't added up: 300, 500 and 400 give a bar of 500.
            volume = std::max(volume, v);
            continue;
        }
        drawBar();
        minute = m;
        volume = v;
    }
    drawBar();
    pDC->SelectObject(old);
}

// Finds the price range of the trials from first to last. It fails only without a key or a
// reference price; with no trials yet, both ends are the reference price.
BOOL CTickPMSChartWnd::GetTickPriceRange(CStockKey* key, int first, int last, int& high, int& low) {
    int ref = 0;
    if (!key || !GetRefPrice(key, ref)) return FALSE;
    const int kind = m_nTradeTickKind;
    const int n = GetTickCurrentIndex(key, kind);
    high = low = ref;
    if (n <= 0) return TRUE;
    last = std::min(last, n - 1);
    const int type = key->GetSymbolType(), sub = key->GetSubType();
    const auto usable = [&](int v) { return IsValidQuoteValue(v, type, sub) != FALSE; };
    int from = 0;
    // From the start of the day the reference price is part of the range; from a later trial the
    // range begins with the first valid price instead.
    if (first > 0) {
        from = first;
        while (from <= last && !usable(GetTickField(key, kind, from, FID_PRICE))) ++from;
        // Without a valid price the last trial's as it reads.
        high = low = GetTickField(key, kind, from <= last ? from : n - 1, FID_PRICE);
    }
    for (int i = from; i <= last; ++i) {
        const int p = GetTickField(key, kind, i, FID_PRICE);
        if (!usable(p)) continue;
        // A starting value that isn't valid gives way to the first valid price.
        if (!usable(high) || p > high) high = p;
        if (!usable(low) || p < low) low = p;
    }
    CTickModeData* data = GetHostModeData();
    // Chart setting 3 keeps the reference price in view: with 1000 as reference and trials from
    // 1010 to 1030, the range is 1000 to 1030.
    if (data && data->GetChart() == 3) {
        high = std::max(high, ref);
        low = std::min(low, ref);
    }
    return TRUE;
}

// Goes through all trials for the largest valid volume, and changed tells whether it differs from
// the stored one. No trials give zero and TRUE; without a key the stored value is kept and the
// result is FALSE.
BOOL CTickPMSChartWnd::CalcVolumeMax(BOOL& changed) {
    changed = FALSE;
    CStockKey* key = GetStockKey();
    if (!key) return FALSE;
    const int before = m_nVolMax;
    int largest = 0;
    for (int i = 0, n = GetTickCurrentIndex(key, m_nMinuteTickKind); i < n; ++i) {
        const int v = GetTickField(key, m_nMinuteTickKind, i, FID_VOLUME);
        if (v != QV_MISSING && IsValidNonNegative(v)) largest = std::max(largest, v);
    }
    m_nVolMax = largest;
    changed = m_nVolMax != before;
    return TRUE;
}
