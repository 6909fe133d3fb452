// The tick chart's deal marks: the user's working orders and fills of the
// symbol from the trade library's trade centre, drawn at their minute and
// price as an arrow with a stack of labels (kind and price of each deal).
#include "panes/tick/chart/tickchartwnd.h"

#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvstock.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/tradecenter.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

using namespace tickchart;

namespace {

// Has to match the shift the curves are drawn with, or the marks sit beside their minutes.
constexpr int kStub = 10;
constexpr int kTickTime = 47;
constexpr UINT kStrBuyOrder = 40158;
constexpr UINT kStrBuyFill = 40153;
constexpr UINT kStrSellOrder = 40159;
constexpr UINT kStrSellFill = 40154;
// The kinds a mark carries. ReloadDeals queries with 0 and 1 and maps them to these two.
constexpr int kKindOrder = 1;
constexpr int kKindFill = 4;

// Held to 0 to 9 because 10 to the 9th is the largest power an int can take.
int Pow10(int n) {
    int v = 1;
    for (int i = 0; i < std::clamp(n, 0, 9); ++i) v *= 10;
    return v;
}

// A deal's price in the symbol's integer units.
int DealPrice(const COrder& o, int decimals) { return static_cast<int>(COrderUtil::Double2Long(o.Price.ToDouble() * Pow10(decimals))); }

// The time of a deal: a fill's trade time, an order's order time.
time_t DealTime(const COrder& o, int kind) {
    // Each kind falls back on the other time when its own is not set, so the result is 0 or less
    // only when neither is known.
    if (kind == kKindFill && o.TradeTime > 0) return o.TradeTime;
    return o.OrderTime > 0 ? o.OrderTime : o.TradeTime;
}

// Seconds of the day of a deal's local time, to its minute.
int DealMinute(const COrder& o, int kind) {
    // In the local time zone of the machine. A deal at 10:15:42 gives 10 * 3600 + 15 * 60 = 36900;
    // dropping the seconds is what brings the deals of one minute together under one key. Without
    // a time the result is -1, which GetDealPoint turns down.
    const time_t t = DealTime(o, kind);
    if (t <= 0) return -1;
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_hour * 3600 + tm.tm_min * 60;
}

// A working order still works while part of it is neither filled nor
// cancelled and the broker did not refuse it (a negative state).
bool StillWorking(const COrder& o) {
    // Of 1000 with 400 filled and 100 cancelled, 500 still work; with 600 cancelled nothing does.
    return o.MatchVol + o.CancelVol != o.Vol && o.Vol - o.MatchVol - o.CancelVol > 0 && o.ReportCode >= 0;
}

} // namespace

// ---- the records ----

void CTickChartWnd::FreeDeals() {
    // The marks in the map point into the records owned by the two arrays, so the map is emptied
    // first.
    m_mapDeals.clear();
    m_arrDealsA.clear();
    m_arrDealsB.clear();
}

// Reads the deals again from the start. The old ones are dropped before the checks, so a chart
// without a trade centre or a symbol ends up with no marks.
void CTickChartWnd::ReloadDeals() {
    FreeDeals();
    CDealMgr* mgr = DealMgr();
    CTradeCenter* center = mgr ? mgr->GetTradeCenter() : nullptr;
    CStockKey* key = GetStockKey();
    if (!center || !key) return;
    const CString id = key->GetID();
    const int dealType = CTradeCenter::GetDealType(key);
    const int decimals = key->GetDecimalPt();
    // The first round fetches the orders into m_arrDealsA, the second the fills into m_arrDealsB.
    for (int kind = 0; kind < 2; ++kind) {
        COrderArray got;
        center->GetQueryData(got, "", dealType, kind, id.GetString());
        auto& owned = kind == 0 ? m_arrDealsA : m_arrDealsB;
        // The member array becomes the owner of each record; the marks in the map merely borrow it
        // and live no longer than the next FreeDeals.
        for (INT_PTR i = 0; i < got.GetSize(); ++i) owned.emplace_back(got.GetAt(i));
        got.RemoveAll();
        for (const auto& o : owned) {
            const int markKind = kind == 0 ? kKindOrder : kKindFill;
            int price = DealPrice(*o, decimals);
            // For these three values the price comes from the symbol's quote as it stands at this
            // reload, not from the deal.
            if (o->PT >= 1 && o->PT <= 3) {
                CString text;
                const int field = o->PT == 1 ? 10 : (o->PT == 2 ? 11 : 6);
                price = GetFieldString(key, field, text, 0);
            }
            const int minute = DealMinute(*o, markKind);
            // Deals with the same text share one arrow and one stack. An order at minute 36900 and
            // price 20400 gets 36900_20400 and a fill 3690020400, so orders and fills are stacked
            // apart.
            char text[48];
            std::snprintf(text, sizeof text, kind == 0 ? "%ld_%ld" : "%ld%ld", static_cast<long>(minute),
                          static_cast<long>(price));
            m_mapDeals[text].push_back(DealMark{o.get(), markKind});
        }
    }
}

BOOL CTickChartWnd::RegisterDealNotify() {
    CDealMgr* mgr = DealMgr();
    CTradeCenter* center = mgr ? mgr->GetTradeCenter() : nullptr;
    if (!center || !GetSafeHwnd()) return FALSE;
    // The answer is kept so that UnregisterDealNotify acts only on a registration that succeeded.
    m_bDealNotify = center->AddNotifyWnd(m_hWnd);
    return m_bDealNotify;
}

// Must run while the window still exists, since its handle is what gets removed. The flag is
// cleared first, so a second call does nothing.
void CTickChartWnd::UnregisterDealNotify() {
    if (!m_bDealNotify) return;
    m_bDealNotify = FALSE;
    // The trade centre outlives every chart; it forgets the window here.
    if (GetSafeHwnd()) TradeCenter()->RemoveNotifyWnd(m_hWnd);
}

// Marks may vanish as well as appear, so the curve area is erased and the draw state reset to have
// the curves under them drawn in full.
LRESULT CTickChartWnd::OnDealsChanged(WPARAM, LPARAM) {
    ReloadDeals();
    Areas a;
    if (GetAreas(nullptr, a) && !a[kCurve].IsRectEmpty()) {
        ResetDrawState();
        InvalidateRect(&a[kCurve], TRUE);
    }
    return 0;
}

// ---- texts and points ----

CString CTickChartWnd::GetDealKindText(char side, int kind) {
    // Stays 0 for an unknown side or kind, and the text is then empty.
    UINT id = 0;
    if (side == 'B') id = kind == kKindOrder ? kStrBuyOrder : (kind == kKindFill ? kStrBuyFill : 0);
    if (side == 'S') id = kind == kKindOrder ? kStrSellOrder : (kind == kKindFill ? kStrSellFill : 0);
    CString text;
    if (id) text.LoadString(id);
    return text;
}

COLORREF CTickChartWnd::GetDealColor(char side, int kind) {
    if ((side != 'B' && side != 'S') || (kind != kKindOrder && kind != kKindFill)) return SchemeColor(74);
    // The entries are 425 and 426 for the fills of the two sides and 423 and 424 for their orders.
    int entry = side == 'B' ? 425 : 426;
    if (kind == kKindOrder) entry -= 2;
    return SchemeColor(entry);
}

// The price goes both ways: for types 1 to 3 it is replaced by the quote field shown, otherwise it
// is what gets formatted. Without an own price only the text is filled. FALSE means there is no
// price to show, either empty or two dashes.
BOOL CTickChartWnd::GetDealPriceText(CStockKey* key, int& price, int priceType, BOOL ownPrice, CString& text) {
    text.Empty();
    if (!key) return FALSE;
    if (!ownPrice) {
        GetFieldString(key, 48, text, 0);
        return text != "--" && !text.IsEmpty();
    }
    if (priceType >= 1 && priceType <= 3) {
        const int field = priceType == 1 ? 10 : (priceType == 2 ? 11 : 6);
        price = GetFieldString(key, field, text, 0);
        return text != "--" && !text.IsEmpty();
    }
    key->GetPriceString(price, text, 0);
    return TRUE;
}

// Finds the pixel of a deal on the scale the curves use. FALSE means it has no place: its price is
// off the axis, its time outside the shown hours or trades, or its minute without a tick.
BOOL CTickChartWnd::GetDealPoint(const CRect& curveIn, const CRect& priceArea, CPoint& out, int price, int time) {
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!key || !data) return FALSE;
    CRect area(priceArea);
    area.left += kStub;
    CRect upper, lower;
    int top = 0, bottom = 0, ref = 0;
    BOOL single = TRUE;
    if (!CalcPriceScale(key, area, upper, lower, top, bottom, ref, single)) return FALSE;
    if (price < bottom || price > top) return FALSE;
    CRect curve(curveIn);
    int x = 0;
    if (m_bTickMode) {
        const int n = GetTickCurrentIndex(key, m_nTradeTickKind);
        // A mark needs a shown trade range to stand in. Its time must lie between the first shown
        // trade and the newest, both included.
        if (m_nTickFirst < 0 || n <= m_nTickFirst) return FALSE;
        const int first = GetTickField(key, m_nTradeTickKind, m_nTickFirst, kTickTime);
        const int last = GetTickField(key, m_nTradeTickKind, n - 1, kTickTime);
        if (time < first || time > last) return FALSE;
        x = TickTimeToX(curve, time);
    } else {
        if (data->GetChart() != 3) curve.left += kStub;
        // Both ends of a session belong to it. A deal without a time arrives as -1, which as an
        // unsigned number lies past the end of each session and is refused.
        bool inSession = false;
        for (int s = 0; s < m_sessions.Count(); ++s)
            inSession = inSession || (static_cast<unsigned>(time) >= m_sessions.start[static_cast<size_t>(s)] &&
                                      static_cast<unsigned>(time) <= m_sessions.end[static_cast<size_t>(s)]);
        if (!inSession) return FALSE;
        x = TimeToX(curve, time, FALSE);
        // A minute with a tick of its own.
        const int n = GetTickCurrentIndex(key, m_nMinuteTickKind);
        // Searched from the newest tick back, by column and not by exact time. For a deal at 36900
        // the walk stops at the first tick before 36840, as older ones cannot belong to its
        // minute.
        bool found = false;
        for (int i = n - 1; i >= 0 && !found; --i) {
            const int t = GetTickField(key, m_nMinuteTickKind, i, kTickTime);
            if (t == QV_MISSING) continue;
            if (TimeToX(curve, t, FALSE) == x) found = true;
            if (t < time - 60) break;
        }
        if (!found) return FALSE;
    }
    out = CPoint(x, PriceToY(price, upper, lower, ref, top, bottom, single != FALSE));
    return TRUE;
}

// ---- layout ----

BOOL CTickChartWnd::LayoutFirstDealLabel(CDC* pDC, const CRect& area, CPoint pt, const CString& kindText,
                                         const CString& priceText, BOOL left, BOOL up, CRect& arrow, CRect& label,
                                         CRect& price) {
    CFontRef* text = GetChartFont(0);
    CFontRef* digits = GetChartFont(1);
    if (!area.PtInRect(pt) || !text || !digits) return FALSE;
    // Half the width of the arrow, taken from the font so that it grows with the text.
    const int c = text->CalcTextSizeCached(pDC, "國").cx / 4;
    const CSize k = text->CalcTextSizeCached(pDC, kindText);
    const CSize p = digits->CalcTextSizeCached(pDC, priceText);
    const int d = std::max(k.cy, p.cy), f = k.cx + p.cx;
    int l = 0, r = 0;
    bool fits = false;
    // The label shares one outer edge with the arrow and runs away from it. With pt.x 200, c 4 and
    // a text width f of 70 it spans 134 to 204 to the left and 196 to 266 to the right.
    if (left) {
        r = pt.x + c;
        l = r - f;
        fits = area.left < l;
    } else {
        l = pt.x - c;
        r = l + f;
        fits = r < area.right;
    }
    int arrowTop = 0, labelTop = 0;
    // Upwards the arrow takes the row above the point and the label the one above that. With y 100
    // and a row height of 12 they start at 88 and 76; downwards they start at 100 and 112.
    if (up) {
        arrowTop = pt.y - d;
        labelTop = pt.y - 2 * d;
        fits = fits && area.top < pt.y - 2 * d;
    } else {
        arrowTop = pt.y;
        labelTop = pt.y + d;
        fits = fits && pt.y + 2 * d < area.bottom;
    }
    arrow = CRect(pt.x - c, arrowTop, pt.x + c, arrowTop + d);
    label = CRect(l, labelTop, r, labelTop + d);
    // The price is the right part of the label, behind the kind text. The rectangles are filled
    // even when the result says they do not fit.
    price = label;
    price.left += k.cx;
    return fits;
}

BOOL CTickChartWnd::LayoutNextDealLabel(CDC* pDC, const CRect& area, CPoint corner, const CString& kindText,
                                        const CString& priceText, BOOL up, CRect& label, CRect& price) {
    CFontRef* text = GetChartFont(0);
    CFontRef* digits = GetChartFont(1);
    if (!area.PtInRect(corner) || !text || !digits) return FALSE;
    const CSize k = text->CalcTextSizeCached(pDC, kindText);
    const CSize p = digits->CalcTextSizeCached(pDC, priceText);
    const int c = std::max(k.cy, p.cy);
    // Grows away from the arrow, with the left edge under that of the label before. The width
    // follows its own texts, so labels in a stack may differ in length.
    label = up ? CRect(corner.x, corner.y - c, corner.x + k.cx + p.cx, corner.y)
               : CRect(corner.x, corner.y, corner.x + k.cx + p.cx, corner.y + c);
    price = label;
    price.left += k.cx;
    // PtInRect leaves out the right and bottom edges, hence the last pixel inside the label is
    // tested.
    return area.PtInRect(label.TopLeft()) && area.PtInRect(CPoint(label.right - 1, label.bottom - 1));
}

// All or nothing: one label outside the area rejects the whole stack, and the caller tries another
// direction. On success out holds the arrow and then two rectangles per deal, 7 for three deals,
// with deal j at 2j + 1 and 2j + 2.
BOOL CTickChartWnd::LayoutDealMarks(CDC* pDC, const CRect& curve, const CRect& priceArea,
                                    const std::vector<DealMark>& deals, std::vector<CRect>& out, BOOL left, BOOL up) {
    out.clear();
    CStockKey* key = GetStockKey();
    if (!key || deals.empty()) return FALSE;
    const int decimals = key->GetDecimalPt();
    CRect previous;
    for (size_t j = 0; j < deals.size(); ++j) {
        const COrder& o = *deals[j].order;
        int price = DealPrice(o, decimals);
        CString priceText;
        GetDealPriceText(key, price, o.PT, o.PT != VT_PT_MARKET, priceText);
        const CString kindText = GetDealKindText(o.BS, deals[j].kind);
        CRect label, priceRect;
        // Only the first deal is placed on the chart, since the group shares its minute and price;
        // the others hang on the label before them.
        if (j == 0) {
            CPoint pt;
            if (!GetDealPoint(curve, priceArea, pt, price, DealMinute(o, deals[j].kind))) return FALSE;
            CRect arrow;
            if (!LayoutFirstDealLabel(pDC, priceArea, pt, kindText, priceText, left, up, arrow, label, priceRect))
                return FALSE;
            out.push_back(arrow);
        } else {
            const CPoint corner(previous.left, up ? previous.top : previous.bottom);
            if (!LayoutNextDealLabel(pDC, priceArea, corner, kindText, priceText, up, label, priceRect)) return FALSE;
        }
        out.push_back(label);
        out.push_back(priceRect);
        previous = label;
    }
    return TRUE;
}

// ---- drawing ----

void CTickChartWnd::DrawDealMarks(CDC* pDC, const CRect& curve, const CRect& priceArea) {
    CTickModeData* data = GetHostModeData();
    if (!pDC || !GetStockKey() || !data || !data->GetShowMOPrice() || m_mapDeals.empty()) return;
    for (const auto& [text, deals] : m_mapDeals) {
        std::vector<DealMark> buys, sells;
        for (const DealMark& d : deals) {
            // Tested at each drawing and not when loading, so finished orders stay in the map but
            // show no mark.
            if (d.kind == kKindOrder && !StillWorking(*d.order)) continue;
            if (d.kind != kKindOrder && d.kind != kKindFill) continue;
            if (d.order->BS == 'B') buys.push_back(d);
            if (d.order->BS == 'S') sells.push_back(d);
        }
        // When both sides stand at one point, each is held to its own side of the price, so the
        // stacks do not cover each other.
        const BOOL both = !buys.empty() && !sells.empty();
        if (!buys.empty()) DrawDealMarkGroup(pDC, curve, priceArea, buys, TRUE, both);
        if (!sells.empty()) DrawDealMarkGroup(pDC, curve, priceArea, sells, FALSE, both);
    }
}

void CTickChartWnd::DrawDealMarkGroup(CDC* pDC, const CRect& curve, const CRect& priceArea,
                                      const std::vector<DealMark>& deals, BOOL buy, BOOL bothSides) {
    CFontRef* text = GetChartFont(0);
    CFontRef* digits = GetChartFont(1);
    CStockKey* key = GetStockKey();
    if (!text || !digits || !key || deals.empty()) return;
    // Buys point up from below their price, sells down from above it; when
    // the place does not fit the other side or direction is tried.
    const BOOL b = buy;
    // Pairs of left and up. A buy tries right below, left below, right above, left above; a sell
    // left above, right above, left below, right below. With both sides present only the first two
    // count, which never change between above and below.
    const BOOL tries[4][2] = {{!b, !b}, {b, !b}, {!b, b}, {b, b}};
    std::vector<CRect> rects;
    BOOL up = FALSE;
    bool placed = false;
    for (int t = 0; t < (bothSides ? 2 : 4) && !placed; ++t) {
        placed = LayoutDealMarks(pDC, curve, priceArea, deals, rects, tries[t][0], tries[t][1]) != FALSE;
        up = tries[t][1];
    }
    // The loop below indexes the rectangles by deal, so their number has to be exact.
    if (!placed || rects.size() != 2 * deals.size() + 1) return;
    // The clip, font and colours set for the text are given back as they
    // were after.
    const int savedClip = pDC->SaveDC();
    CRgn clip;
    clip.CreateRectRgnIndirect(&priceArea);
    // Combined with the clip already set, so the marks stay inside both the price area and the
    // part being painted.
    pDC->SelectClipRgn(&clip, RGN_AND);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(SchemeColor(74));
    pDC->SelectObject(digits->GetFont());
    const int decimals = key->GetDecimalPt();
    for (size_t j = 0; j < deals.size(); ++j) {
        const COrder& o = *deals[j].order;
        const COLORREF colour = GetDealColor(o.BS, deals[j].kind);
        pDC->SetTextColor(colour);
        // One arrow serves the whole stack and takes the colour of the first deal.
        if (j == 0) {
            const CRect& a = rects[0];
            CDrawFunc::DrawArrow(pDC, up ? 0 : 1, colour, a.left, a.top, a.Width(), a.Height(), a.Height());
        }
        int price = DealPrice(o, decimals);
        CString priceText;
        GetDealPriceText(key, price, o.PT, o.PT != VT_PT_MARKET, priceText);
        const CString kindText = GetDealKindText(o.BS, deals[j].kind);
        // The kind text and the price use the same two fonts they were measured with in the
        // layout; with others they would not fill their rectangles.
        pDC->SelectObject(text->GetFont());
        // Painted before the text in the same rectangle, so that the text ends up on top.
        CDrawFunc::DrawAdumbrate(pDC, kindText, rects[2 * j + 1], SchemeColor(41), DT_VCENTER | DT_SINGLELINE);
        pDC->DrawText(kindText, const_cast<CRect*>(&rects[2 * j + 1]), DT_VCENTER | DT_SINGLELINE);
        pDC->SelectObject(digits->GetFont());
        CDrawFunc::DrawAdumbrate(pDC, priceText, rects[2 * j + 2], SchemeColor(41), DT_VCENTER | DT_SINGLELINE);
        pDC->DrawText(priceText, const_cast<CRect*>(&rects[2 * j + 2]), DT_VCENTER | DT_SINGLELINE);
    }
    pDC->RestoreDC(savedClip);
}
