// The tick chart under the mouse: the tool tip that names the symbols whose
// curves pass through the mouse position (the chart's own and its
// benchmarks') and the balloon over a CDP level.
#include "panes/tick/chart/tickchartwnd.h"

#include "common/stock/quotecheck.h"
#include "dizi/balloonhelp.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvstock.h"
#include "win32/encoding.h"

#include <algorithm>
#include <climits>

using namespace tickchart;

namespace {

constexpr int kTickTime = 47;
constexpr int kTickPrice = 48;
constexpr int kMinuteClose = 514;
constexpr int kStub = 10;
constexpr unsigned kBalloonMs = 2000;

// Times are seconds of the day from 1 to 86400, so a record holding 0 counts as having no time and
// is skipped by the scans below.
bool TimeOk(int t) { return t != QV_MISSING && t >= 1 && t <= 86400; }
bool PriceOk(int p) { return p != QV_MISSING && p > 0; }

// Whether the segment p0-p1 crosses a square: its corners are not all on one
// side of the line and the segment's rows meet the square's.
bool SegmentCrosses(CPoint p0, CPoint p1, const CRect& sq) {
    const CPoint corners[4] = {{sq.left, sq.top}, {sq.right, sq.top}, {sq.left, sq.bottom}, {sq.right, sq.bottom}};
    int sum = 0;
    for (const CPoint& c : corners) {
        // The sign of the cross product tells on which side of the line a corner lies. One factor
        // of each product is widened first, so large coordinates cannot overflow an int.
        const long long cross = static_cast<long long>(c.x - p0.x) * (p1.y - p0.y) -
                                static_cast<long long>(c.y - p0.y) * (p1.x - p0.x);
        sum += cross > 0 ? 1 : (cross < 0 ? -1 : 0);
    }
    // A corner exactly on the line adds 0, so a line that merely touches a corner passes. For
    // (0,0)-(10,0) and the square (4,-1)-(7,2) the corners give 1, 1, -1, -1; the sum 0 goes on to
    // the row test.
    if (sum == 4 || sum == -4) return false;
    // Columns are not compared here. HitTestCurve passes either a tick right of the square's left
    // edge with an earlier one left of it, or a vertical stroke, where the line test itself
    // settles the column.
    return std::max(p0.y, p1.y) >= sq.top && sq.bottom >= std::min(p0.y, p1.y);
}

} // namespace

// ---- hit tests ----

BOOL CTickChartWnd::HitTestCurve(CStockKey* bench, const CRect& square) {
    // The test runs from cheap to costly: the tick found at the square, then the line back to the
    // tick drawn before it, then the vertical stroke of ticks sharing its column. A null bench
    // stands for the chart's own symbol.
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    Areas a;
    if (!key || !data || !GetAreas(nullptr, a)) return FALSE;
    CRect upper, lower;
    int top = 0, bottom = 0, ref = 0;
    BOOL single = TRUE;
    if (!CalcPriceScale(key, a[kPrice], upper, lower, top, bottom, ref, single)) return FALSE;
    const bool stub = !m_bTickMode && data->GetChart() != 3;
    CRect timeArea(upper);
    // The copy alone is shifted: columns are computed from timeArea, while rows still come from
    // the unshifted upper and lower halves.
    if (stub) timeArea.left += kStub;
    CStockKey* k = bench ? bench : key;
    int benchRef = 0;
    // Without a reference price of its own a benchmark cannot be rescaled to this chart's prices,
    // so it has no curve to hit.
    if (bench && !GetRefPrice(bench, benchRef)) return FALSE;
    // The own curve in tick mode is laid out by tick index from m_nTickFirst on. Benchmarks, and
    // both kinds of curve in minute mode, are laid out by time and scanned from record 0.
    const bool ownTicks = m_bTickMode && !bench;
    const int kind = m_bTickMode ? m_nTradeTickKind : m_nMinuteTickKind;
    const int n = GetTickCurrentIndex(k, kind);
    const int first = ownTicks ? std::max(m_nTickFirst, 0) : 0;
    if (n <= first) return FALSE;
    // Minute mode falls back on the minute's close where a record has no price. A benchmark's
    // price is converted through the two reference prices, so that yOf serves both kinds of curve
    // with one scale.
    const auto priceOf = [&](int i) {
        int p = GetTickField(k, kind, i, kTickPrice);
        if (!PriceOk(p) && !m_bTickMode) p = GetTickField(k, kind, i, kMinuteClose);
        if (!PriceOk(p)) return QV_MISSING;
        return bench ? ScaleBenchmarkPrice(bench, p, ref, benchRef) : p;
    };
    const auto xOf = [&](int i, int t) {
        if (ownTicks) return TickIndexToX(timeArea, i);
        return m_bTickMode ? TickTimeToX(timeArea, t) : TimeToX(timeArea, t, FALSE);
    };
    const auto yOf = [&](int p) { return PriceToY(p, upper, lower, ref, top, bottom, single != FALSE); };
    // The tick at the mouse: the first one drawn at or right of the square's
    // left edge.
    int at = -1;
    for (int i = first; i < n; ++i) {
        const int t = GetTickField(k, kind, i, kTickTime);
        if (!TimeOk(t) || priceOf(i) == QV_MISSING) continue;
        // The scan may stop here because x does not decrease with the index. Records without a
        // time or price were passed over above and cannot become an end of the line.
        if (xOf(i, t) >= square.left) {
            at = i;
            break;
        }
    }
    if (at < 0) return FALSE;
    const int t0 = GetTickField(k, kind, at, kTickTime);
    const CPoint p0(xOf(at, t0), yOf(priceOf(at)));
    if (square.PtInRect(p0)) return TRUE;
    CPoint p1;
    bool havePrevious = false;
    for (int i = at - 1; i >= first && !havePrevious; --i) {
        const int t = GetTickField(k, kind, i, kTickTime);
        if (!TimeOk(t) || priceOf(i) == QV_MISSING) continue;
        p1 = CPoint(xOf(i, t), yOf(priceOf(i)));
        havePrevious = true;
    }
    if (!havePrevious) {
        if (m_sessions.Count() == 0) return FALSE;
        // The curve begins at the reference price at the first session's start.
        p1 = CPoint(TimeToX(upper, static_cast<int>(m_sessions.start[0]), FALSE), yOf(ref));
    }
    // Equal ends must be kept out: they make each cross product 0, and SegmentCrosses would then
    // decide by rows alone, whatever the column.
    if (p1 != p0 && SegmentCrosses(p0, p1, square)) return TRUE;
    // The ticks drawn on the same column make a vertical stroke.
    int lo = p0.y, hi = p0.y;
    for (int i = at + 1; i < n; ++i) {
        const int t = GetTickField(k, kind, i, kTickTime);
        if (!TimeOk(t) || priceOf(i) == QV_MISSING) continue;
        // Ticks of one column follow each other, and the first of them is already at, so the first
        // different x ends the stroke.
        if (xOf(i, t) != p0.x) break;
        const int y = yOf(priceOf(i));
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    if (lo == hi) return FALSE;
    const CPoint a0(p0.x, lo), a1(p0.x, hi);
    if (square.PtInRect(a0) || square.PtInRect(a1)) return TRUE;
    return SegmentCrosses(a0, a1, square);
}

int CTickChartWnd::CurveHitFlags(CPoint point) {
    // PtInRect leaves out the right and bottom edges, so this is 3 by 3 pixels: for x = 100 the
    // columns 99 to 101.
    const CRect square(point.x - 1, point.y - 1, point.x + 2, point.y + 2);
    int flags = HitTestCurve(nullptr, square) ? 1 : 0;
    if (IsBenchmarkShown()) {
        const auto& keys = m_arrBenchKeys[static_cast<size_t>(GetBenchmarkKind())];
        // The own curve has bit value 1 and the benchmarks 0, 1 and 2 have 4, 16 and 64.
        // CurveTipText reads the same bits, so the two must change together.
        for (size_t i = 0; i < keys.size() && i < 3; ++i)
            if (keys[i] && HitTestCurve(keys[i].get(), square)) flags |= 1 << (2 * (i + 1));
    }
    return flags;
}

CString CTickChartWnd::CurveTipText(int flags) {
    CString text;
    const auto add = [&](CStockKey* k) {
        if (!k) return;
        if (!text.IsEmpty()) text += "\r\n";
        text += k->GetName();
    };
    // The own name comes first, then the benchmarks in list order. The list is the one of the
    // benchmark kind in force when the text is asked for.
    if (flags & 1) add(GetStockKey());
    const auto& keys = m_arrBenchKeys[static_cast<size_t>(GetBenchmarkKind())];
    for (size_t i = 0; i < keys.size() && i < 3; ++i)
        if (flags & (1 << (2 * (i + 1)))) add(keys[i].get());
    return text;
}

INT_PTR CTickChartWnd::OnToolHitTest(CPoint point, TOOLINFO* info) const {
    // The hit test is const by its MFC signature, while the helpers it calls are not.
    auto* self = const_cast<CTickChartWnd*>(this);
    Areas a;
    if (!self->GetStockKey() || !self->GetAreas(nullptr, a)) return info ? static_cast<INT_PTR>(info->uId) : -1;
    if (info) {
        info->uId = 0;
        info->rect = CRect(point.x - 1, point.y - 1, point.x + 1, point.y + 1);
    }
    CRect curve(a[kCurve]);
    if (!m_bTickMode) curve.left += kStub;
    const CRect square(point.x - 1, point.y - 1, point.x + 2, point.y + 2);
    CRect meet;
    if (!meet.IntersectRect(&square, &curve)) return 0;
    const bool inPrice = a[kPrice].PtInRect(point) != FALSE;
    const bool inVolume = a[kVolume].PtInRect(point) != FALSE;
    // A point in both areas, as with a volume overlaid on the prices, gives 5. Values 2 and 5,
    // which include the price area, go on to the curve test.
    const int area = inPrice && inVolume ? 5 : (inPrice ? 2 : (inVolume ? 3 : 0));
    if (area != 2 && area != 5) return 0;
    const int flags = self->CurveHitFlags(point);
    if (flags == 0) return 0;
    // The id changes with the curves hit and with each 3-pixel cell, so moving the mouse makes a
    // new tip. Flags 5, area 2 and point (30,60) give 5 + 131072 + 6553600 + 1310720000 =
    // 1317404677. Large rows wrap in the unsigned sum, but the other terms are multiples of 65536,
    // so the flags in the low bits survive.
    const unsigned id = static_cast<unsigned>(flags) + static_cast<unsigned>(area) * 65536u +
                        static_cast<unsigned>((point.x / 3) % 100) * 655360u +
                        static_cast<unsigned>((point.y / 3) % 100) * 65536000u;
    if (info) {
        info->hwnd = m_hWnd;
        info->uId = id;
        // The tip control asks for the text by a notification when it needs it, which
        // OnToolTipText answers.
        info->lpszText = LPSTR_TEXTCALLBACK;
        info->lParam = 0;
    }
    return static_cast<INT_PTR>(id);
}

BOOL CTickChartWnd::OnToolTipText(UINT, NMHDR* header, LRESULT* result) {
    if (!header) return FALSE;
    // Up to 500 pixels a line; a symbol name's "&" is shown as it stands.
    ::SendMessage(header->hwndFrom, TTM_SETMAXTIPWIDTH, 0, 500);
    if (const LONG style = ::GetWindowLong(header->hwndFrom, GWL_STYLE); !(style & TTS_NOPREFIX))
        ::SetWindowLong(header->hwndFrom, GWL_STYLE, style | TTS_NOPREFIX);
    // The low byte of the tool id holds the flags packed by OnToolHitTest; their largest sum, 1 +
    // 4 + 16 + 64 = 85, fits in it.
    const CString text = CurveTipText(static_cast<int>(header->idFrom & 0xFF));
    if (header->code == TTN_NEEDTEXTW) {
        // The control gets a bare pointer and reads it after this handler has returned, so the
        // text is kept in a member and not in a local.
        m_tipWide = win32::Utf8ToUtf16(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
        reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = reinterpret_cast<WCHAR*>(m_tipWide.data());
    } else {
        m_tipNarrow.assign(text.GetString(), static_cast<size_t>(text.GetLength()));
        reinterpret_cast<NMTTDISPINFOA*>(header)->lpszText = m_tipNarrow.data();
    }
    if (result) *result = 0;
    ::SetWindowPos(header->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

// ---- the CDP balloon ----

void CTickChartWnd::UpdateCDPBalloon(CPoint point) {
    int at = -1;
    for (int i = 0; i < 4 && at < 0; ++i)
        if (m_aCDP[static_cast<size_t>(i)].rect.PtInRect(point)) at = i;
    if (at < 0) {
        // Leaving the levels forgets the index but does not drop the balloon here. Coming back to
        // the same level then builds a new one.
        m_nTipIndex = -1;
        return;
    }
    if (at == m_nTipIndex) return;
    // The index is stored before the balloon is made, so a failed creation is not tried again on
    // each mouse move over the same level.
    m_nTipIndex = at;
    DropCDPBalloon();
    const CDPLevel& level = m_aCDP[static_cast<size_t>(at)];
    try {
        auto balloon = std::make_unique<CBalloonHelp>();
        balloon->SetBackgroundColor(GetSysColor(COLOR_INFOBK));
        balloon->SetForegroundColor(GetSysColor(COLOR_INFOTEXT));
        const CPoint anchor(level.rect.left + 2, level.rect.CenterPoint().y);
        // The member takes over the balloon once its window exists; otherwise the local pointer
        // frees the object on leaving the block.
        if (balloon->Create(level.price, level.text, anchor, 0, this, "", kBalloonMs, nullptr))
            m_pBalloon = std::move(balloon);
    } catch (...) {
        // Without memory for the balloon there is no balloon.
    }
}

void CTickChartWnd::DropCDPBalloon() {
    // The window may already be gone while the object remains, hence the handle test. The window
    // is destroyed before its object is freed.
    if (m_pBalloon && m_pBalloon->GetSafeHwnd()) m_pBalloon->DestroyWindow();
    m_pBalloon.reset();
}

CWnd* CTickChartWnd::GetCDPBalloon() const {
    // Callers get a borrowed pointer, and null as soon as the window is gone, even if m_pBalloon
    // still holds the object.
    return m_pBalloon && m_pBalloon->GetSafeHwnd() ? m_pBalloon.get() : nullptr;
}
