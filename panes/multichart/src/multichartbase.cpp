// The multi-chart grid: the list and its pages, the pool subscriptions, the
// trading sessions, the shared percentage scale, the minute volumes, the grid
// layout, paging by scroll bar, keys and timer, quote and login
// notifications, and painting.
#include "panes/multichart/multichartbase.h"

#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "common/paint/colorset.h"
#include "common/paint/dccopy.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "dizi/qvtooltip.h"
#include "pages/modes/multichartmodedata.h"
#include "pages/view/paneservices.h"
#include "panes/multichart/multichartpanewnd.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "win32/commctrl.h"
#include "zirevu/exchauth.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

// Turns a symbol list into pages of small minute charts drawn against one shared percentage scale.
// A page change stores the new start index, subscribes the page's symbols in the pool, then
// derives sessions, the scale, volumes and cell positions, in that order, because later steps read
// what earlier ones stored. Quote notifications take a shorter path: they update single cells,
// collect the touched ones in m_dirty and invalidate their rectangles. Painting then redraws
// either the dirty cells or the whole grid, as IsFullRedraw decides. The settings and the pool
// belong to the parent pane and are fetched on each use, so most methods return early when the
// pane is absent.
IMPLEMENT_DYNCREATE(CMultiChartBase, CToolPaneBase)

BEGIN_MESSAGE_MAP(CMultiChartBase, CToolPaneBase)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnNeedToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnNeedToolTipText)
    ON_BN_CLICKED(CMultiChartBase::kCycleButtonID, OnCycleButton)
END_MESSAGE_MAP()

namespace {

CQVLog& GridLog()
{
    // Function-local static, so the log is constructed at the first write that needs it and not at
    // program start.
    static CQVLog log("MultiChartBase");
    return log;
}

BOOL LogPerformance()
{
    IAppServices* app = GetAppServices();
    return app && app->GetSettings().nLogPerformance != 0;
}

int SchemeStyle(CWnd* wnd)
{
    // A window without a colour set gets style 1, so the scroll bars and the cycle button can
    // still be created.
    CColorSet* scheme = GetColorSetOfWnd(wnd);
    return scheme ? scheme->GetStyle() : 1;
}

bool EmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The day number of a text field ("20261220" or a time value's text); 0 when empty.
int DayTag(CStockKey* key, int fid)
{
    CString text;
    key->GetFieldString(fid, text, 0);
    return text.IsEmpty() ? 0 : atoi(text.GetString());
}

} // namespace

CMultiChartBase::CMultiChartBase() = default;

CMultiChartBase::~CMultiChartBase()
{
    // OnDestroy normally releases the list and nulls the pointer. This covers an object whose
    // window did not go through that path, and the null test prevents a second release.
    if (m_list) {
        m_list->Release();
        m_list = nullptr;
    }
}

// ---- links ----

CMultiChartPaneWnd* CMultiChartBase::GetPane() const { return dynamic_cast<CMultiChartPaneWnd*>(GetParent()); }

// Null when the parent is not the expected pane type, since GetPane uses dynamic_cast. Callers
// must test the result, also for the pool below.
CMultiChartModeData* CMultiChartBase::GetModeData() const
{
    CMultiChartPaneWnd* pane = GetPane();
    return pane ? pane->GetMultiChartModeData() : nullptr;
}

CStockkeyPoolMgr* CMultiChartBase::Pool() const
{
    CMultiChartPaneWnd* pane = GetPane();
    return pane ? &pane->GetPool() : nullptr;
}

CColorSet* CMultiChartBase::Scheme() const { return GetColorSetOfWnd(const_cast<CMultiChartBase*>(this)); }

CFontRef* CMultiChartBase::AxisFont() const
{
    CMultiChartModeData* data = GetModeData();
    return data ? data->GetSmallerFont(1) : nullptr;
}

// ---- pages and cells ----

int CMultiChartBase::GetCount() const { return m_list ? m_list->GetCount() : 0; }

// Number of charts on one screen: the grid size, reduced to the list length when the list is
// shorter, and capped at kMaxCells so it can index m_items. A 3 by 3 grid shows 9 of 20 symbols,
// but 5 of 5. It does not look at the start index, so GetCellKey checks the end of the list
// itself.
int CMultiChartBase::GetVisibleCount() const
{
    CMultiChartModeData* data = GetModeData();
    if (!data)
        return 0;
    const int count = GetCount();
    const int page = data->GetCols() * data->GetRows();
    return std::min(page >= count ? count : page, kMaxCells);
}

// Reading the start also repairs it: an index outside the list, for example 18 after the list
// shrank to 10 symbols, is written back as 0 in the settings. With an empty list the result is 0,
// which is not a valid list index.
int CMultiChartBase::GetScreenStart()
{
    CMultiChartModeData* data = GetModeData();
    if (!data)
        return 0;
    if (data->GetScreenStart() >= GetCount() || data->GetScreenStart() < 0)
        data->SetScreenStart(0);
    return data->GetScreenStart();
}

// Maps a screen cell to its symbol's key, with cell 0 being the list entry at the screen start.
// The pointer belongs to the pool and may be null for a cell past the list's end, an empty id or a
// symbol the pool does not hold, so callers test it on every use instead of storing it.
CStockKey* CMultiChartBase::GetCellKey(int i)
{
    CStockkeyPoolMgr* pool = Pool();
    if (!pool || !m_list || i < 0 || i >= GetVisibleCount())
        return nullptr;
    const int at = GetScreenStart() + i;
    if (at >= GetCount())
        return nullptr;
    CString id;
    m_list->GetSymbolIdString(at, id, FALSE);
    return id.IsEmpty() ? nullptr : pool->GetPoolStockKey(id.GetString());
}

CStockKey* CMultiChartBase::GetMarkKey()
{
    CMultiChartModeData* data = GetModeData();
    CStockkeyPoolMgr* pool = Pool();
    if (!data || !pool || data->GetMarkID().IsEmpty())
        return nullptr;
    return pool->GetPoolStockKey(data->GetMarkID().GetString());
}

BOOL CMultiChartBase::IsMarkShown()
{
    CMultiChartModeData* data = GetModeData();
    return data && data->GetMark() != 0;
}

BOOL CMultiChartBase::IsVolumeShown()
{
    CMultiChartModeData* data = GetModeData();
    return data && data->GetVolChart() != 0;
}

// A single row of charts that does not hold the whole list, for example 1 by 4 with 10 symbols,
// pages with the horizontal bar. Grids with more rows page with the vertical one.
BOOL CMultiChartBase::UsesHorzPaging()
{
    CMultiChartModeData* data = GetModeData();
    return data && data->GetRows() == 1 && data->GetCols() * data->GetRows() < GetCount();
}

// Replaces the list. m_list holds one reference, which is given back here, in OnDestroy or in the
// destructor. The old list goes first, so after a failure m_list is null and the grid counts zero
// symbols.
BOOL CMultiChartBase::OpenList()
{
    if (m_list) {
        m_list->Release();
        m_list = nullptr;
    }
    CMultiChartModeData* data = GetModeData();
    if (!data || !g_pStockMgr)
        return FALSE;
    CListID* id = data->GetListID(1);
    if (!id)
        return FALSE;
    CStockList* list = nullptr;
    if (!g_pStockMgr->CreateStockList(id, &list, TRUE) || !list)
        return FALSE;
    m_list = list;
    return TRUE;
}

// Adds a symbol and loads its quote and minute ticks at once, so the caller can compute ranges
// from the returned key straight away. Returns null for an empty id, without a pool, or when the
// pool has no key for the id afterwards.
CStockKey* CMultiChartBase::AddToPool(const CString& id)
{
    CStockkeyPoolMgr* pool = Pool();
    if (!pool || id.IsEmpty())
        return nullptr;
    pool->AddPoolStockKey(id.GetString(), false, true, true);
    CStockKey* key = pool->GetPoolStockKey(id.GetString());
    if (key) {
        key->UpdateQuote();
        key->UpdateTick(CMultiChartItem::kMinuteSeries, 0, 0);
    }
    return key;
}

// Moves the pool subscriptions from the previous page to the one at the current start index. The
// new start must therefore be stored before this call, and sessions, scale and volumes must be
// computed after it. Symbols on both pages are dropped and added again.
BOOL CMultiChartBase::SubscribePage()
{
    CStockkeyPoolMgr* pool = Pool();
    if (!m_list || !GetModeData() || !pool)
        return FALSE;
    // Balanced by the Release at the end, so a return added between the two would leak a
    // reference.
    m_list->AddRef();
    // The pool holds one key per id: the benchmark keeps its key when it was
    // also on the page that goes.
    for (const CString& id : m_subscribed)
        if (id != m_markId)
            pool->DelPoolStockKey(id.GetString());
    m_subscribed.clear();
    const int start = GetScreenStart();
    // Limits the range to the list's end: with 20 symbols, start 15 and 9 cells it covers entries
    // 15 to 19.
    const int end = std::min(start + GetVisibleCount(), GetCount());
    for (int i = start; i < end; ++i) {
        CString id;
        m_list->GetSymbolIdString(i, id, FALSE);
        if (id.IsEmpty())
            continue;
        // m_subscribed is a set, so a symbol listed twice on a page is recorded once and later
        // removed from the pool once.
        m_subscribed.insert(id);
        AddToPool(id);
    }
    m_list->Release();
    return TRUE;
}

// Moves the benchmark's subscription to the id in the settings. FALSE means there is no id, no
// pool or no key, and the caller must not count on a benchmark key.
BOOL CMultiChartBase::SubscribeMark()
{
    CMultiChartModeData* data = GetModeData();
    CStockkeyPoolMgr* pool = Pool();
    if (!data || !pool || data->GetMarkID().IsEmpty())
        return FALSE;
    const CString id = data->GetMarkID();
    // The previous benchmark leaves the pool unless the id is unchanged or a chart on the page
    // still uses the same key. SubscribePage makes the mirrored check, so neither side removes a
    // key the other needs.
    if (!m_markId.IsEmpty() && m_markId != id && !m_subscribed.count(m_markId))
        pool->DelPoolStockKey(m_markId.GetString());
    m_markId = id;
    return AddToPool(id) != nullptr;
}

void CMultiChartBase::ResetMark() { m_mark.Reset(Scheme(), FALSE); }

// Tells whether the benchmark may influence the scale: at least one visible chart must have the
// same trade date and a session that overlaps one of the benchmark's on the same day. Sessions
// must be computed before this is asked, because it compares the stored ones.
BOOL CMultiChartBase::IsMarkRelevant()
{
    CStockKey* mark = GetMarkKey();
    if (!mark)
        return FALSE;
    const int date = mark->GetField(FID_TRADE_DATE);
    for (int i = 0; i < GetVisibleCount(); ++i) {
        CStockKey* key = GetCellKey(i);
        if (!key || key->GetField(FID_TRADE_DATE) != date)
            continue;
        for (int s = 0; s < CMultiChartItem::kSessions; ++s) {
            int day = 0, start = 0, end = 0;
            m_mark.GetSession(s, &day, &start, &end);
            // Equal start and end mark an unused session slot.
            if (start == end)
                continue;
            for (int c = 0; c < CMultiChartItem::kSessions; ++c) {
                int cday = 0, cs = 0, ce = 0;
                m_items[i].GetSession(c, &cday, &cs, &ce);
                if (cday == day && m_items[i].HasOverlappingSession(day, start, end))
                    return TRUE;
            }
        }
    }
    return FALSE;
}

// ---- sessions ----

void CMultiChartBase::ComputeItemSessions(int cell, CStockKey* key)
{
    // A negative cell number selects the benchmark, which uses the same session logic as the
    // charts.
    CMultiChartItem& item = cell < 0 ? m_mark : m_items[cell];
    int starts[CMultiChartItem::kSessions] = {}, ends[CMultiChartItem::kSessions] = {};
    if (!key) {
        // Without a key the sessions are emptied, so times of the symbol shown before do not stay
        // behind.
        item.SetSessions(0, 0, starts, ends);
        return;
    }
    int first = 0, next = 0;
    // The trade date is the default for both day numbers. Fields 124 and 125 replace the first and
    // the second one when they hold something other than an empty text or "--".
    first = next = DayTag(key, FID_TRADE_DATE);
    CString text;
    key->GetFieldString(124, text, 0);
    if (!text.IsEmpty() && text != "--")
        first = atoi(text.GetString());
    text.Empty();
    key->GetFieldString(125, text, 0);
    if (!text.IsEmpty() && text != "--")
        next = atoi(text.GetString());
    const int type = key->GetSymbolType();
    const BOOL markShown = IsMarkShown() && cell >= 0;
    // Minutes added after the last close: 10 for the listed symbol types and for charts while the
    // benchmark is shown, otherwise 7. The benchmark itself, with its negative cell number, goes
    // by its type alone.
    const int e = (markShown || type == 2 || type == 3 || type == 4 || type == 11 || type == 15) ? 10 : 7;
    // A section that runs past midnight (its close before its open, as the
    // quote library gives a night session) takes two entries: up to 24:00
    // and from 00:00 on; only the last entry carries the closing extension.
    int n = 0;
    for (int i = 0; i < CMultiChartItem::kSessions && n < CMultiChartItem::kSessions; ++i) {
        const int T = key->GetTradeTime(i);
        // The sections are expected without gaps, so the first missing one ends the loop.
        if (T <= 0 || T == QV_MISSING)
            break;
        // The section packs open and close as HHMMHHMM, converted here to seconds of the day.
        // 8451345 gives an open of 8:45, or 31500, and a close of 13:45, or 49500.
        const int open = (T / 1000000) * 3600 + ((T / 10000) % 100) * 60;
        const int close = (((T % 10000) / 100) * 60 + (T % 100)) * 60;
        // 15000500 runs from 15:00 to 5:00 and becomes 54000 to 86400 and 0 to 18000. The split
        // needs two free slots, which the second condition checks before anything is written.
        if (close < open && n + 1 < CMultiChartItem::kSessions) {
            starts[n] = open;
            ends[n++] = 86400;
            starts[n] = 0;
            ends[n++] = close;
        } else {
            starts[n] = open;
            ends[n++] = close;
        }
    }
    if (n > 0)
        ends[n - 1] += e * 60;
    item.SetSessions(first, next, starts, ends);
}

// Needs the page's keys in the pool. A cell without a key is passed over and keeps the sessions it
// had, unlike ComputeItemSessions called with a null key, which empties them.
void CMultiChartBase::ComputeSessions()
{
    for (int i = 0; i < GetVisibleCount(); ++i)
        if (CStockKey* key = GetCellKey(i))
            ComputeItemSessions(i, key);
    if (IsMarkShown())
        if (CStockKey* mark = GetMarkKey())
            ComputeItemSessions(-1, mark);
}

// ---- the shared scale ----

void CMultiChartBase::ComputeChangeRange(BOOL full)
{
    double hi = 0, lo = 0;
    // Both bounds at zero count as no value yet, so the first range is taken over as it is and is
    // not merged with zero.
    auto join = [&](double a, double b) {
        if (hi == 0 && lo == 0) {
            hi = a;
            lo = b;
        } else {
            hi = std::max(hi, a);
            lo = std::min(lo, b);
        }
    };
    for (int i = 0; i < GetVisibleCount(); ++i) {
        CStockKey* key = GetCellKey(i);
        if (!key)
            continue;
        BOOL changed = FALSE;
        if (full && !m_items[i].ComputePriceRange(key, &changed))
            continue;
        double a = 0, b = 0;
        if (m_items[i].GetChangeRange(key, &a, &b))
            join(a, b);
    }
    if (IsMarkShown()) {
        CStockKey* mark = GetMarkKey();
        // A benchmark whose sessions do not meet those of the charts is left out, so its moves do
        // not stretch a scale on which it has nothing to show.
        if (mark && IsMarkRelevant()) {
            BOOL changed = FALSE;
            const BOOL ok = !full || m_mark.ComputePriceRange(mark, &changed);
            double a = 0, b = 0;
            if (ok && m_mark.GetChangeRange(mark, &a, &b))
                join(a, b);
        }
    }
    // Makes the range symmetric around zero, with the larger move on either side setting both
    // ends. A high of 150 and a low of -230 give -230 to 230.
    const double m = std::max(hi, -lo);
    m_rawMax = m;
    m_rawMin = -m;
}

// Widens the raw range to whole percents, the unit being a hundredth of a percent. A raw 237.6 is
// cut to 237 and becomes 300, while -237.6 becomes -300. The changed flag goes to the caller, and
// m_scaleChanged stays set until the next paint.
void CMultiChartBase::RoundScale(BOOL* changed)
{
    if (changed) *changed = FALSE;
    std::fill(std::begin(m_levels), std::end(m_levels), 0);
    if (m_rawMax == 0 && m_rawMin == 0) {
        // Equal bounds stand for no scale. DrawLayers then leaves out reference levels, benchmark
        // and price lines.
        m_scaleMax = m_scaleMin = 0;
        return;
    }
    int b = static_cast<int>(m_rawMax), c = static_cast<int>(m_rawMin);
    // Both ends cut to 0 when the largest move is under one unit, such as 0.4. The scale then
    // becomes -100 to 100, one percent each way, so it does not collapse to zero height.
    if (b == c) {
        b += 100;
        c -= 100;
    } else {
        if (b % 100 != 0)
            b = (b / 100 + (b > 0 ? 1 : 0)) * 100;
        if (c % 100 != 0)
            c = (c / 100) * 100 - 100;
    }
    if (b != m_scaleMax || c != m_scaleMin) {
        m_scaleChanged = TRUE;
        if (changed) *changed = TRUE;
    }
    m_scaleMax = b;
    m_scaleMin = c;
}

// Levels are hundredths of a percent: 300 becomes "3%" and 250 becomes "2.50%". Decimals appear
// just where the level is not a whole percent.
CString CMultiChartBase::LevelText(int level)
{
    CString text;
    if (level % 100 != 0)
        text.Format("%.2f%%", level * 0.01);
    else
        text.Format("%.f%%", level * 0.01);
    return text;
}

int CMultiChartBase::LabelTextWidth(CDC* dc, int level) const
{
    CFontRef* font = AxisFont();
    return font ? font->CalcTextSizeCached(dc, LevelText(level)).cx : 0;
}

// Sets the width of the label column left of the grid. LayoutGrid places the cells beside it, so a
// relayout must follow for the charts to move.
void CMultiChartBase::ComputeLabelWidth()
{
    int w = 0;
    for (int level : m_levels)
        w = std::max(w, LabelTextWidth(nullptr, level));
    m_labelWidth = w;
}

void CMultiChartBase::RecomputeScale()
{
    // Zeroing the bounds first makes RoundScale see a difference even when the new scale equals
    // the old one, so a nonzero result forces a full redraw.
    m_scaleMax = m_scaleMin = 0;
    ComputeChangeRange(TRUE);
    RoundScale(nullptr);
    ComputeLabelWidth();
}

// ---- volumes ----

void CMultiChartBase::RecomputeVolumes()
{
    // With the volume chart switched off nothing is touched, so switching it on requires a call of
    // this method.
    if (!IsVolumeShown())
        return;
    for (int i = 0; i < GetVisibleCount(); ++i) {
        m_items[i].ResetVolume();
        if (CStockKey* key = GetCellKey(i)) {
            m_items[i].BuildVolumeBuckets(key);
            m_items[i].UpdateLargestVolume();
            m_items[i].ComputeVolumeScale(nullptr);
        }
    }
}

// One chart's version for quote updates. The result is that of ComputeVolumeScale, and UpdateCell
// uses it to decide whether there is a volume area to repaint.
BOOL CMultiChartBase::RecomputeVolume(int cell, CStockKey* key)
{
    if (cell < 0 || cell >= kMaxCells || !key)
        return FALSE;
    m_items[cell].ResetVolumeBuckets();
    m_items[cell].BuildVolumeBuckets(key);
    m_items[cell].UpdateLargestVolume();
    return m_items[cell].ComputeVolumeScale(nullptr);
}

// ---- layout ----

BOOL CMultiChartBase::ComputeCellSize(int left, int top, int right, int bottom, int* cellW, int* cellH)
{
    CMultiChartModeData* data = GetModeData();
    // m_rows and m_columns are zero after ResetAll, so layout fails until ApplyGridSettings has
    // run.
    if (!data || !m_list || m_rows <= 0 || m_columns <= 0)
        return FALSE;
    // While the list needs paging the width gives up the bar's breadth. The height lost to a
    // horizontal bar has already been taken off by LayoutGrid.
    const int s = data->GetCols() * data->GetRows() < GetCount() ? kBarSize : 0;
    *cellH = std::max(20, (bottom - m_rows - top + 1) / m_rows);
    *cellW = std::max(30, (right - m_labelWidth - m_columns - left - s + 1) / m_columns);
    return TRUE;
}

// Positions the row labels and the visible cells. It runs from Relayout and again in every
// DrawLayers call, there with the real device context, so drawing uses positions that match the
// current label width. On FALSE nothing may be drawn from the cell rectangles.
BOOL CMultiChartBase::LayoutGrid(CDC* dc)
{
    for (RECT& r : m_rowLabels)
        r = RECT{};
    CRect client;
    GetClientRect(&client);
    CFontRef* axis = AxisFont();
    CMultiChartModeData* data = GetModeData();
    if (client.IsRectEmpty() || !axis || !data)
        return FALSE;
    CRect c(client);
    c.DeflateRect(1, 1);
    c.left += axis->CalcTextSizeCached(dc, "0.").cx;
    if (c.right < c.left)
        return FALSE;
    if (UsesHorzPaging())
        c.bottom -= kBarSize;
    int cellW = 0, cellH = 0;
    if (!ComputeCellSize(c.left, c.top, c.right, c.bottom, &cellW, &cellH))
        return FALSE;
    int top = c.top;
    for (int r = 0; r < std::min(m_rows, 5); ++r) {
        m_rowLabels[r] = CRect(c.left, top, c.left + m_labelWidth, top + cellH);
        top = m_rowLabels[r].bottom + 1;
    }
    const int w = axis->CalcTextSizeCached(dc, "00:00").cx;
    // The first chart starts half a "00:00" text before the end of the label column. That text is
    // the width reserved for an hour label on the time axis.
    const int x0 = c.left + m_labelWidth - w / 2 + 1;
    const int visible = GetVisibleCount();
    for (int i = 0; i < visible; ++i) {
        const int col = i % m_columns, row = i / m_columns;
        // Columns after the first start one pixel before a plain step of cellW + 1, which puts the
        // second on the first one's edge. With x0 50 and cellW 100, column 0 covers 50 to 150 and
        // column 1 starts at 150. Rows follow the same rule.
        const int x = col == 0 ? x0 : x0 + col * (cellW + 1) - 1;
        const int y = row == 0 ? c.top : c.top + row * (cellH + 1) - 1;
        m_items[i].GetLayout().SetHorzEdges(x, x + cellW);
        m_items[i].GetLayout().SetVertEdges(y, y + cellH);
    }
    for (int i = 0; i < visible; ++i)
        if (CStockKey* key = GetCellKey(i))
            m_items[i].SetShowIcon(CMultiChartItem::HasStatusIcon(key));
    CFontRef* larger = data->GetLargerFont(0);
    // Title line height: the larger font's text height plus one pixel, or 13 when that font is
    // missing.
    const int H = (larger ? larger->CalcTextSizeCached(dc, "國").cy : 12) + 1;
    for (int i = 0; i < visible; ++i)
        m_items[i].Layout(dc, axis, H, data->GetVolChart() != 0);
    return TRUE;
}

// Lays the grid out and picks one label mode for the page: the highest that a visible chart asks
// for, so titles look alike across the grid. It does not invalidate, so the caller has to.
void CMultiChartBase::Relayout()
{
    m_labelMode = 0;
    CRect client;
    if (!m_hWnd)
        return;
    GetClientRect(&client);
    if (client.IsRectEmpty() || !LayoutGrid(nullptr))
        return;
    CMultiChartModeData* data = GetModeData();
    for (int i = 0; i < GetVisibleCount(); ++i)
        if (CStockKey* key = GetCellKey(i))
            m_labelMode = std::max(m_labelMode,
                                   m_items[i].ComputeLabelMode(key, data, data->GetFont(1), data->GetFont(0)));
}

// Recomputes the mode of one chart and takes the maximum over the stored modes of the rest, so the
// page mode can fall as well as rise. TRUE means the titles of the whole page change and the whole
// grid needs a repaint. The cell number must be a valid index, as it is used unchecked for the
// title area.
BOOL CMultiChartBase::UpdateLabelMode(int cell, RECT* titleArea)
{
    CMultiChartModeData* data = GetModeData();
    const int before = m_labelMode;
    if (data)
        if (CStockKey* key = GetCellKey(cell))
            m_items[cell].ComputeLabelMode(key, data, data->GetFont(1), data->GetFont(0));
    int mode = 0;
    for (int i = 0; i < GetVisibleCount(); ++i)
        mode = std::max(mode, m_items[i].GetLabelMode());
    m_labelMode = mode;
    if (titleArea)
        *titleArea = m_items[cell].GetTitleArea(m_labelMode != 0);
    return m_labelMode != before;
}

// ---- scroll bars and paging ----

void CMultiChartBase::ApplyScrollBarStyle()
{
    const int style = SchemeStyle(this);
    if (m_vScroll.m_hWnd)
        m_vScroll.ColorSetChange(style);
    if (m_hScroll.m_hWnd)
        m_hScroll.ColorSetChange(style);
}

void CMultiChartBase::UpdateVScrollInfo() { SetPagingScrollInfo(m_vScroll); }

void CMultiChartBase::UpdateHScrollInfo() { SetPagingScrollInfo(m_hScroll); }

// A paging bar's range is the list, its page one screen of charts.
void CMultiChartBase::SetPagingScrollInfo(CFlatScrollbar& bar)
{
    CMultiChartModeData* data = GetModeData();
    if (!data || !bar.m_hWnd)
        return;
    SCROLLINFO info{};
    // 28 is the size of SCROLLINFO and 23 equals SIF_ALL, that is range, page, position and track
    // position (1 + 2 + 4 + 16).
    info.cbSize = 28;
    info.fMask = 23;
    info.nMin = 0;
    // The range is in symbols, not pages. With nMax 19 and nPage 9 the highest position the thumb
    // can reach is 19 - 9 + 1 = 11, the same limit ScrollTo applies.
    info.nMax = GetCount() - 1;
    info.nPage = static_cast<UINT>(data->GetCols() * data->GetRows());
    info.nPos = info.nTrackPos = GetScreenStart();
    bar.SetScrollInfo(&info, TRUE);
}

void CMultiChartBase::UpdateScrollInfo()
{
    if (UsesHorzPaging())
        UpdateHScrollInfo();
    else
        UpdateVScrollInfo();
}

// Places the vertical bar with the cycle button below it, or hides them. Callers run this and then
// LayoutHScroll. With one row this method leaves the button alone, because the horizontal layout
// decides about it.
void CMultiChartBase::LayoutVScroll(int W, int H)
{
    CMultiChartModeData* data = GetModeData();
    if (!data || !m_list || !m_vScroll.m_hWnd)
        return;
    if (data->GetRows() == 1) {
        m_vScroll.ShowWindow(SW_HIDE);
        return;
    }
    if (data->GetCols() * data->GetRows() >= GetCount()) {
        m_vScroll.ShowWindow(SW_HIDE);
        m_cycle.ShowWindow(SW_HIDE);
        return;
    }
    // In the bare full-screen state the bar is placed just past the right edge. It is out of sight
    // but keeps its window and scroll state, which keys and the timer rely on for paging.
    const int X = IsFullScreenBare(this) ? W : W - kBarSize;
    m_vScroll.MoveWindow(X, 0, kBarSize, H - kBarSize);
    m_vScroll.ShowWindow(SW_SHOW);
    m_hScroll.ShowWindow(SW_HIDE);
    UpdateVScrollInfo();
    m_cycle.MoveWindow(X, H - kBarSize, kBarSize, kBarSize);
    m_cycle.ShowWindow(SW_SHOW);
    // Restarts the cycle timer, so after a new bar layout the full interval runs again before the
    // next page turn.
    ApplyCycleMode();
}

void CMultiChartBase::LayoutHScroll(int W, int H)
{
    CMultiChartModeData* data = GetModeData();
    if (!data || !m_list || !m_hScroll.m_hWnd)
        return;
    const BOOL paging = data->GetCols() * data->GetRows() < GetCount();
    if (data->GetRows() == 1 && paging) {
        const int Y = IsFullScreenBare(this) ? H : H - kBarSize;
        m_hScroll.MoveWindow(0, Y, W - kBarSize, kBarSize);
        m_hScroll.ShowWindow(SW_SHOW);
        m_vScroll.ShowWindow(SW_HIDE);
        UpdateHScrollInfo();
        m_cycle.MoveWindow(W - kBarSize, Y, kBarSize, kBarSize);
        m_cycle.ShowWindow(SW_SHOW);
        ApplyCycleMode();
    } else if (data->GetRows() == 1) {
        m_hScroll.ShowWindow(SW_HIDE);
        m_cycle.ShowWindow(SW_HIDE);
    } else {
        // Several rows: the vertical layout has already placed the cycle button, so it is hidden
        // here just when the list does not page.
        m_hScroll.ShowWindow(SW_HIDE);
        if (!paging)
            m_cycle.ShowWindow(SW_HIDE);
    }
}

// The common end of both scroll handlers. It clamps the position so that the last page is full: 20
// symbols and 9 cells give a highest start of 11, and a request for 18 shows 11 to 19. The clamp
// also lets the handlers pass values below zero or past the end.
void CMultiChartBase::ScrollTo(int p, int old)
{
    CMultiChartModeData* data = GetModeData();
    if (!data)
        return;
    const int page = data->GetCols() * data->GetRows();
    const int maximum = GetCount() - 1;
    p = std::clamp(p, 0, std::max(0, maximum - page + 1));
    // Cleared before the early return, so a Page Down key that moved nothing does not block the
    // timer's later wrap to the start.
    m_pageDown = 0;
    if (p == old)
        return;
    // The start comes first because subscriptions, sessions and ranges are looked up through it.
    // The scale precedes Relayout, since it sets the label width the layout needs.
    data->SetScreenStart(p);
    SubscribePage();
    ComputeSessions();
    RecomputeScale();
    if (IsVolumeShown())
        RecomputeVolumes();
    UpdateScrollInfo();
    Relayout();
    Invalidate(FALSE);
}

void CMultiChartBase::OnVScroll(UINT code, UINT, CScrollBar*)
{
    CMultiChartModeData* data = GetModeData();
    if (!data || data->GetRows() == 1)
        return;
    CWnd::CancelToolTips(FALSE);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    m_vScroll.GetScrollInfo(&info);
    const int page = static_cast<int>(info.nPage);
    const int old = info.nPos;
    int p = old;
    switch (code) {
    case SB_LINEUP: p = old - 1; break;
    case SB_LINEDOWN: p = old + 1; break;
    case SB_PAGEUP: p = old - page; break;
    case SB_PAGEDOWN:
        p = old + page;
        // Wraps to the first page when cycling is on and the step passes the end. With 20 symbols
        // and 9 cells, 9 + 9 = 18 is still inside and gets clamped to 11; the next step gives 20,
        // above 19, and returns to 0. A Page Down key sets m_pageDown and stops at the end
        // instead.
        if (p > info.nMax && data->GetCycleMode() && old != 0 && !m_pageDown)
            p = 0;
        break;
    case SB_THUMBPOSITION:
    // The track position comes from the scroll info as a full 32-bit value, where the message
    // itself carries 16 bits.
    case SB_THUMBTRACK: p = info.nTrackPos; break;
    default: break;
    }
    ScrollTo(p, old);
}

void CMultiChartBase::OnHScroll(UINT code, UINT, CScrollBar*)
{
    CMultiChartModeData* data = GetModeData();
    if (!data)
        return;
    CWnd::CancelToolTips(FALSE);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    m_hScroll.GetScrollInfo(&info);
    const int page = static_cast<int>(info.nPage);
    const int old = info.nPos;
    const int cells = data->GetCols() * data->GetRows();
    int p = old;
    switch (code) {
    // The horizontal codes share their values with the vertical ones, for example SB_LINERIGHT
    // with SB_LINEDOWN. This is why PostScrollCode can send the same code to either bar.
    case SB_LINEDOWN:
    case SB_BOTTOM:
        if (old + cells <= info.nMax)
            p = old + 1;
        break;
    case SB_PAGEUP: p = old - page; break;
    case SB_PAGEDOWN:
        if (old + page <= info.nMax)
            p = old + page;
        else if (data->GetCycleMode() && old != 0 && !m_pageDown)
            p = 0;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: p = info.nTrackPos; break;
    case SB_LINEUP:
    case SB_TOP: p = old - 1; break;
    default: break;
    }
    ScrollTo(p, old);
}

// Uses SendMessage, so the scroll has finished when this returns. OnKeyDown depends on that: its
// m_pageDown flag is read and cleared within the call.
void CMultiChartBase::PostScrollCode(UINT code)
{
    if (UsesHorzPaging())
        SendMessage(WM_HSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(m_hScroll.m_hWnd));
    else
        SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(m_vScroll.m_hWnd));
}

void CMultiChartBase::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    CMultiChartModeData* data = GetModeData();
    (void)repeat;
    (void)flags;
    if (!data || data->GetCols() * data->GetRows() >= GetCount())
        return;
    const BOOL horz = UsesHorzPaging();
    // Left and right step through the list when it runs sideways or the grid has a single column.
    // In other grids these keys do nothing.
    const BOOL sideKeys = horz || data->GetCols() == 1;
    switch (key) {
    case VK_PRIOR: PostScrollCode(SB_PAGEUP); break;
    case VK_NEXT:
        // Marks the step as coming from the keyboard, so the scroll handler stops at the last page
        // and does not wrap.
        m_pageDown = 1;
        PostScrollCode(SB_PAGEDOWN);
        break;
    case VK_UP: PostScrollCode(SB_LINEUP); break;
    case VK_DOWN: PostScrollCode(SB_LINEDOWN); break;
    case VK_LEFT:
        if (sideKeys)
            PostScrollCode(SB_LINEUP);
        break;
    case VK_RIGHT:
        if (sideKeys)
            PostScrollCode(SB_LINEDOWN);
        break;
    default: break;
    }
}

// Brings button and timer in line with the setting and stores it as exactly 0 or 1. Calling it
// again while cycling replaces the running timer, as the id is the same. The cycle time is in
// seconds: 3 gives 3000 milliseconds.
void CMultiChartBase::ApplyCycleMode()
{
    CMultiChartModeData* data = GetModeData();
    if (!data || !m_hWnd)
        return;
    if (data->GetCycleMode()) {
        data->SetCycleMode(1);
        m_cycle.SetCheck(1);
        SetTimer(kCycleTimer, static_cast<UINT>(data->GetCycleTime()) * 1000u, nullptr);
    } else {
        data->SetCycleMode(0);
        m_cycle.SetCheck(0);
        KillTimer(kCycleTimer);
    }
    m_cycle.Invalidate(FALSE);
}

void CMultiChartBase::OnTimer(UINT_PTR id)
{
    if (id != kCycleTimer)
        return;
    CMultiChartModeData* data = GetModeData();
    // Hiding the cycle button does not stop the timer, so a tick may arrive while the whole list
    // fits on the page. Such ticks are dropped here.
    if (!data || !m_list || !data->GetCycleMode() || data->GetCols() * data->GetRows() >= GetCount())
        return;
    PostScrollCode(SB_PAGEDOWN);
}

void CMultiChartBase::OnToggleCycle()
{
    CMultiChartModeData* data = GetModeData();
    if (!data)
        return;
    data->SetCycleMode(data->GetCycleMode() ? 0 : 1);
    ApplyCycleMode();
    // The click moved the focus to the button. Giving it to the pane lets the keys reach the pane
    // again.
    if (CWnd* pane = GetParent())
        pane->SetFocus();
}

void CMultiChartBase::OnCycleButton() { OnToggleCycle(); }

// ---- life ----

int CMultiChartBase::OnCreate(LPCREATESTRUCT lpcs)
{
    // Returning -1 from here or from the failures below makes Windows abandon the creation of the
    // window.
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    const int style = SchemeStyle(this);
    const DWORD barStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_VERT;
    if (!m_vScroll.Create(nullptr, nullptr, barStyle, CRect(), this, kScrollID, nullptr, style))
        return -1;
    if (!m_hScroll.Create(nullptr, nullptr, (barStyle & ~SBS_VERT) | SBS_HORZ, CRect(), this, kScrollID, nullptr, style))
        return -1;
    if (!m_cycle.Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER | BS_CHECKBOX, CRect(), this,
                        kCycleButtonID))
        return -1;
    // The paging controls start hidden, and the bar layout shows them once a list is open and
    // needs more than one page.
    m_vScroll.ShowWindow(SW_HIDE);
    m_hScroll.ShowWindow(SW_HIDE);
    m_cycle.ShowWindow(SW_HIDE);
    m_toolTip = std::make_unique<CQVToolTip>();
    // A failed tooltip does not stop creation. The pointer is emptied, and later uses test it.
    if (!m_toolTip->Create(this))
        m_toolTip.reset();
    m_cycle.InitBitmap(kCycleBitmap, CSize(16, 16), style);
    m_cycle.SetButtonStyle(2, TRUE);
    if (m_toolTip)
        m_toolTip->AddWindowTool(&m_cycle, CStrUtil::LoadResourceString(kStrCycleTip));
    EnableToolTips(TRUE);
    for (CMultiChartItem& item : m_items)
        item.Reset(GetColorSetOfWnd(this), FALSE);
    m_mark.Reset(GetColorSetOfWnd(this), FALSE);
    return 0;
}

void CMultiChartBase::OnDestroy()
{
    // Timer, list and tooltip go before the base class handler, while this window's handle still
    // exists.
    KillTimer(kCycleTimer);
    if (m_list) {
        m_list->Release();
        m_list = nullptr;
    }
    if (m_toolTip) {
        m_toolTip->DestroyWindow();
        m_toolTip.reset();
    }
    m_tipA.clear();
    m_tipW.clear();
    CWnd::OnDestroy();
}

void CMultiChartBase::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // Before the first list is open there is nothing to page. Just the bars are moved here; the
    // cells get their places in LayoutGrid.
    if (cx <= 0 || cy <= 0 || !m_list)
        return;
    LayoutVScroll(cx, cy);
    LayoutHScroll(cx, cy);
}

// Clears the derived state: scale, label width, grid dimensions and the items' data. List,
// subscriptions and start index stay. Callers must then run ApplyGridSettings before a layout and
// compute the sessions again.
void CMultiChartBase::ResetAll()
{
    m_scaleMax = m_scaleMin = m_rawMax = m_rawMin = 0;
    m_columns = m_rows = 0;
    std::fill(std::begin(m_levels), std::end(m_levels), 0);
    m_labelWidth = 0;
    CColorSet* scheme = Scheme();
    for (CMultiChartItem& item : m_items)
        item.Reset(scheme, FALSE);
    m_mark.Reset(scheme, FALSE);
}

void CMultiChartBase::ApplyGridSettings()
{
    CMultiChartModeData* data = GetModeData();
    if (!data)
        return;
    m_columns = std::clamp(data->GetCols(), 1, 5);
    m_rows = std::clamp(data->GetRows(), 1, 5);
}

// Sets the grid up from the settings while keeping an open list and its start index. The steps
// follow their dependencies: list, subscriptions, bars, grid size, sessions, scale, volumes and
// then layout. It does not invalidate the window.
void CMultiChartBase::Rebuild()
{
    ApplyScrollBarStyle();
    ResetAll();
    if (!m_list)
        OpenList();
    SubscribePage();
    if (IsMarkShown())
        SubscribeMark();
    else
        ResetMark();
    CRect client;
    if (m_hWnd)
        GetClientRect(&client);
    LayoutVScroll(client.Width(), client.Height());
    LayoutHScroll(client.Width(), client.Height());
    ApplyGridSettings();
    ComputeSessions();
    RecomputeScale();
    if (IsVolumeShown())
        RecomputeVolumes();
    Relayout();
}

// Start of the page that contains a symbol, counted in whole pages from the top but limited so
// that the last page is full. With 20 symbols and 9 cells, index 14 gives 9, and index 19 gives
// 18, which is limited to 11. An unknown symbol gives 0.
int CMultiChartBase::PageStartFor(const CString& id)
{
    CMultiChartModeData* data = GetModeData();
    if (!data)
        return 0;
    int k = -1;
    FindSymbol(id, &k);
    const int page = std::max(1, data->GetCols() * data->GetRows());
    const int start = k < 0 ? 0 : k / page * page;
    return std::clamp(start, 0, std::max(0, GetCount() - page));
}

// Linear search that stops at the first match, so a symbol listed twice is found at its earlier
// place. The index is -1 when nothing matches.
BOOL CMultiChartBase::FindSymbol(const CString& id, int* index) const
{
    if (index) *index = -1;
    if (!m_list || id.IsEmpty())
        return FALSE;
    for (int i = 0; i < m_list->GetCount(); ++i) {
        CString s;
        m_list->GetSymbolIdString(i, s, FALSE);
        if (s == id) {
            if (index) *index = i;
            return TRUE;
        }
    }
    return FALSE;
}

// Opens the list anew and, if asked, keeps the reader's place by symbol and not by number. It does
// not invalidate, so callers repaint the window.
void CMultiChartBase::Reload(BOOL keepPosition)
{
    CMultiChartModeData* data = GetModeData();
    CString remembered;
    const int oldStart = data ? GetScreenStart() : 0;
    // The symbol at the top left must be read now, because OpenList releases the list it comes
    // from.
    if (keepPosition && m_list)
        m_list->GetSymbolIdString(oldStart, remembered, FALSE);
    ResetAll();
    OpenList();
    int start = 0;
    if (keepPosition && !remembered.IsEmpty()) {
        int k = -1;
        if (FindSymbol(remembered, &k))
            start = k == oldStart ? oldStart : PageStartFor(remembered);
    }
    if (data)
        data->SetScreenStart(start);
    SubscribePage();
    if (CMultiChartPaneWnd* pane = GetPane())
        pane->RefreshFrameTabs();
    CRect client;
    if (m_hWnd)
        GetClientRect(&client);
    LayoutVScroll(client.Width(), client.Height());
    LayoutHScroll(client.Width(), client.Height());
    ApplyGridSettings();
    ComputeSessions();
    RecomputeScale();
    if (IsVolumeShown())
        RecomputeVolumes();
    Relayout();
}

void CMultiChartBase::GoToSymbol(const CString& id)
{
    CMultiChartModeData* data = GetModeData();
    int k = -1;
    if (!data || !FindSymbol(id, &k))
        return;
    const int start = GetScreenStart();
    // Already on screen, so the page stays as it is. With start 9 and 9 cells that means indexes 9
    // to 17.
    if (k >= start && k <= start + data->GetCols() * data->GetRows() - 1)
        return;
    data->SetScreenStart(PageStartFor(id));
    SubscribePage();
    ComputeSessions();
    RecomputeScale();
    if (IsVolumeShown())
        RecomputeVolumes();
    UpdateScrollInfo();
    Relayout();
    Invalidate(FALSE);
}

// Used for a changed grid size: the list stays open, but the view returns to the first symbol.
// ApplyGridSettings must precede the relayout, which divides by the new row and column counts.
void CMultiChartBase::RebuildGrid()
{
    if (CMultiChartModeData* data = GetModeData())
        data->SetScreenStart(0);
    ApplyGridSettings();
    SubscribePage();
    ComputeSessions();
    RecomputeScale();
    CRect client;
    GetClientRect(&client);
    LayoutVScroll(client.Width(), client.Height());
    LayoutHScroll(client.Width(), client.Height());
    Relayout();
    Invalidate(FALSE);
}

void CMultiChartBase::RefreshLabels()
{
    ComputeLabelWidth();
    Relayout();
    Invalidate(FALSE);
}

void CMultiChartBase::RefreshVolumes()
{
    RecomputeVolumes();
    Invalidate(FALSE);
}

void CMultiChartBase::RefreshScale()
{
    RecomputeScale();
    Relayout();
    Invalidate(FALSE);
}

void CMultiChartBase::RefreshMark()
{
    m_mark.ClearPriceRange();
    // When no benchmark can be subscribed, the null key empties its sessions, so IsMarkRelevant
    // finds no overlap and the scale is built from the charts alone.
    ComputeItemSessions(-1, SubscribeMark() ? GetMarkKey() : nullptr);
    RecomputeScale();
    Relayout();
    Invalidate(FALSE);
}

void CMultiChartBase::OnPaneResized()
{
    ComputeLabelWidth();
    Relayout();
    Invalidate(FALSE);
}

void CMultiChartBase::SetLineWidth(int width)
{
    for (CMultiChartItem& item : m_items)
        item.SetLineWidth(width);
    // The benchmark line is one unit thinner than the price lines: width 3 gives 2. The caller
    // must invalidate.
    m_mark.SetLineWidth(width - 1);
}

void CMultiChartBase::OnColorSchemeChanged()
{
    ApplyScrollBarStyle();
    // The charts keep their data and draw with the scheme now in force.
    CColorSet* scheme = Scheme();
    for (CMultiChartItem& item : m_items)
        item.SetScheme(scheme);
    m_mark.SetScheme(scheme);
    Invalidate(FALSE);
}

// Drops the buffered data of the page and the benchmark and asks for it again. The scale remains
// at the zero set by ResetAll, so the immediate paint shows no lines until UpdateCell or
// UpdateMark computes it from a notification.
void CMultiChartBase::ReloadData()
{
    ResetAll();
    for (int i = 0; i < GetVisibleCount(); ++i)
        if (CStockKey* key = GetCellKey(i)) {
            key->ClearBuffer(1);
            key->UpdateQuote();
            key->UpdateData(1);
        }
    if (CStockKey* mark = GetMarkKey()) {
        mark->ClearBuffer(1);
        mark->UpdateQuote();
        mark->UpdateData(1);
    }
    CRect client;
    GetClientRect(&client);
    LayoutVScroll(client.Width(), client.Height());
    LayoutHScroll(client.Width(), client.Height());
    ApplyGridSettings();
    ComputeSessions();
    Relayout();
    Invalidate(FALSE);
    UpdateWindow();
}

// ---- notifications ----

void CMultiChartBase::InvalidateOrHold(const CRect& r)
{
    CMultiChartPaneWnd* pane = GetPane();
    if (r.IsRectEmpty())
        return;
    // While the pane holds repaints just a pending flag is set and the rectangle is not kept. The
    // dirty cells remain in m_dirty until the next paint.
    if (pane && (pane->GetPageSplitState() || pane->IsHoldingRepaint()))
        pane->SetRepaintPending(TRUE);
    else
        InvalidateRect(&r, FALSE);
}

// Applies one notification to one chart and returns the area to repaint, empty for none. A changed
// scale or label mode yields the whole client area, because both are shared by the visible charts.
// The key must not be null, and the index must be a visible cell.
RECT CMultiChartBase::UpdateCell(WPARAM kind, LPARAM data, CStockKey* key, int i)
{
    (void)data;
    CRect whole;
    GetClientRect(&whole);
    CMultiChartItem& item = m_items[i];
    const CRect cell(item.GetCellRect());
    BOOL scaleChanged = FALSE, changed = FALSE;
    switch (kind) {
    case 2: {
        item.ClearPriceRange();
        item.ResetVolume();
        item.SetLabelMode(0);
        // The symbol changed: its key is made again.
        const CString id = key->GetID();
        if (CStockkeyPoolMgr* pool = Pool())
            pool->DelPoolStockKey(id.GetString());
        m_refreshedId = id;
        key = AddToPool(id);
        ComputeItemSessions(i, key);
        if (!key)
            return RECT{};
        item.ComputePriceRange(key, &changed);
        // Uses the stored ranges of the other charts, which works because this chart's range was
        // refreshed in the line before.
        ComputeChangeRange(FALSE);
        RoundScale(&scaleChanged);
        if (IsVolumeShown() && !RecomputeVolume(i, key))
            return RECT{};
        RECT title{};
        const BOOL labelChanged = UpdateLabelMode(i, &title);
        return scaleChanged || labelChanged ? RECT(whole) : RECT(cell);
    }
    case 3:
    case 6: {
        // Nothing to do when the quote is not valid and no new minute ticks came. For kind 6 the
        // ticks alone decide.
        if (kind == 3 && !key->IsQuoteValid() && !key->IsTickUpdated(CMultiChartItem::kMinuteSeries))
            return RECT{};
        if (kind == 6 && !key->IsTickUpdated(CMultiChartItem::kMinuteSeries))
            return RECT{};
        if (kind == 3) {
            item.Reset(Scheme(), TRUE);
            key->UpdateQuote();
        }
        key->UpdateTick(CMultiChartItem::kMinuteSeries, 0, 0);
        ComputeItemSessions(i, key);
        item.ComputePriceRange(key, &changed);
        ComputeChangeRange(FALSE);
        RoundScale(&scaleChanged);
        if (IsVolumeShown())
            RecomputeVolume(i, key);
        RECT title{};
        const BOOL labelChanged = UpdateLabelMode(i, &title);
        return scaleChanged || labelChanged ? RECT(whole) : RECT(cell);
    }
    case 4:
    case 5: {
        // Read before UpdateQuote and kept, because the title must be measured again further down
        // when the quote was new.
        const BOOL quoteUpdated = key->IsQuoteUpdated();
        if (quoteUpdated)
            key->UpdateQuote();
        if (key->IsTickUpdated(CMultiChartItem::kMinuteSeries)) {
            key->UpdateTick(CMultiChartItem::kMinuteSeries, 0, 0);
            item.UpdatePriceRange(key, &changed);
            ComputeChangeRange(FALSE);
            RoundScale(&scaleChanged);
            if (scaleChanged)
                return whole;
            // With the scale unchanged, a new tick repaints just the last piece of the line, the
            // title and the second rectangle, not the whole chart.
            CRect area;
            RECT last{};
            item.GetLastTickRect(key, &last);
            area.UnionRect(&last, &item.GetTitleRect());
            area.UnionRect(&area, &item.GetSecondRect());
            if (IsVolumeShown()) {
                const int topBefore = item.GetVolumeTop();
                if (RecomputeVolume(i, key)) {
                    RECT column{};
                    // A moved top means the existing columns change height too, so the whole
                    // volume area is repainted. Otherwise the last column is enough.
                    if (item.GetVolumeTop() != topBefore)
                        column = item.GetVolumeRect();
                    else
                        item.GetLastVolumeColumn(key, &column);
                    area.UnionRect(&area, &column);
                }
            }
            if (quoteUpdated) {
                RECT title{};
                if (UpdateLabelMode(i, &title))
                    return whole;
                area.UnionRect(&area, &title);
            }
            return area;
        }
        if (quoteUpdated) {
            RECT title{};
            if (UpdateLabelMode(i, &title))
                return whole;
            return title;
        }
        return RECT{};
    }
    case 13:
    case 14:
        if (m_list && !m_list->IsCurrent()) {
            Reload(FALSE);
            return whole;
        }
        return RECT{};
    default:
        return RECT{};
    }
}

// Benchmark counterpart of UpdateCell. Its line runs through several charts, so most updates
// return the whole client area.
RECT CMultiChartBase::UpdateMark(WPARAM kind)
{
    CRect whole;
    GetClientRect(&whole);
    CStockKey* mark = GetMarkKey();
    BOOL changed = FALSE;
    auto rescale = [&]() {
        ComputeChangeRange(FALSE);
        BOOL scaleChanged = FALSE;
        RoundScale(&scaleChanged);
        // The benchmark may change the scale and with it the labels, so their width is measured
        // again. IsFullRedraw compares it with the width last painted.
        ComputeLabelWidth();
        return scaleChanged;
    };
    switch (kind) {
    case 2:
        m_mark.ClearPriceRange();
        mark = SubscribeMark() ? GetMarkKey() : nullptr;
        ComputeItemSessions(-1, mark);
        if (mark)
            m_mark.ComputePriceRange(mark, &changed);
        rescale();
        return whole;
    case 3:
        if (!mark)
            return RECT{};
        m_mark.Reset(Scheme(), TRUE);
        mark->UpdateQuote();
        mark->UpdateTick(CMultiChartItem::kMinuteSeries, 0, 0);
        ComputeItemSessions(-1, mark);
        m_mark.ComputePriceRange(mark, &changed);
        rescale();
        return whole;
    case 4:
    case 5:
        if (!mark || !mark->IsTickUpdated(CMultiChartItem::kMinuteSeries))
            return RECT{};
        mark->UpdateTick(CMultiChartItem::kMinuteSeries, 0, 0);
        m_mark.UpdatePriceRange(mark, &changed);
        // With the scale unchanged, the narrow column of the latest tick is invalidated in each
        // chart that has one. The empty result tells the caller there is nothing further to add.
        if (!rescale()) {
            for (int i = 0; i < GetVisibleCount(); ++i) {
                RECT column{};
                if (GetCellKey(i) && m_items[i].GetLastTickColumn(mark, &column))
                    InvalidateOrHold(CRect(column));
            }
            return RECT{};
        }
        return whole;
    case 6:
        if (!mark || !mark->IsTickUpdated(CMultiChartItem::kMinuteSeries))
            return RECT{};
        mark->UpdateTick(CMultiChartItem::kMinuteSeries, 0, 0);
        m_mark.ComputePriceRange(mark, &changed);
        rescale();
        return whole;
    default:
        return RECT{};
    }
}

// Sends a notification to the list, the visible charts and the benchmark, and joins the areas they
// report. Returns 1 when there was something to repaint and 0 otherwise. Empty rectangles do not
// affect the union.
LRESULT CMultiChartBase::OnQuoteNotify(WPARAM kind, LPARAM data)
{
    if (!GetPane() || !m_hWnd)
        return 0;
    CRect A, M, W;
    if (kind == 1) {
        if (IsMarkShown()) {
            m_mark.ClearPriceRange();
            SubscribeMark();
        } else {
            ResetMark();
        }
        Reload(TRUE);
        GetClientRect(&W);
    } else if (kind == 13 || kind == 14) {
        // A group change concerns the list as a whole, also while the page
        // shows no chart (a list that was empty or not yet delivered).
        if (!m_list || !m_list->IsCurrent()) {
            Reload(FALSE);
            GetClientRect(&W);
        }
    } else {
        for (int i = 0; i < GetVisibleCount(); ++i) {
            CStockKey* key = GetCellKey(i);
            if (!key)
                continue;
            // Only the symbols a notification names (the pool saw a symbol
            // change first).
            if (!key->OnVDSDataNotify(kind, data))
                continue;
            const CRect r(UpdateCell(kind, data, key, i));
            if (!r.IsRectEmpty()) {
                A.UnionRect(&A, &r);
                // Recorded for the next paint, which redraws these cells alone unless IsFullRedraw
                // finds a reason for the whole grid.
                m_dirty.insert(i);
            }
        }
        if (IsMarkShown() && kind >= 2 && kind <= 6)
            if (CStockKey* mark = GetMarkKey()) {
                if (mark->OnVDSDataNotify(kind, data) != 0)
                    M = UpdateMark(kind);
            }
    }
    CRect U;
    U.UnionRect(&A, &M);
    U.UnionRect(&U, &W);
    if (U.IsRectEmpty())
        return 0;
    InvalidateOrHold(U);
    return 1;
}

void CMultiChartBase::OnLoginNotify(WPARAM wParam, LPARAM data)
{
    if (wParam != 3 || !data)
        return;
    int event = 0;
    // Reads the event number from byte offset 72 of the notification block. Copying the bytes
    // avoids assuming an alignment for that address.
    std::memcpy(&event, reinterpret_cast<const char*>(data) + 72, sizeof(event));
    CMultiChartModeData* settings = GetModeData();
    if (event == 4 && settings && m_list) {
        if (m_list->IsCurrent())
            return;
        Reload(FALSE);
        // Reload may leave no list, so the pointer is tested again before the settings take over
        // the id of the list that was really opened.
        if (m_list) {
            CListID id = m_list->GetActualID();
            settings->SetListID(id);
            settings->RebindList();
        }
        if (CMultiChartPaneWnd* pane = GetPane())
            pane->SetPageModified(1, TRUE, FALSE);
        Invalidate(FALSE);
    } else if (event == 26) {
        Invalidate(FALSE);
    }
}

// ---- painting ----

BOOL CMultiChartBase::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CMultiChartBase::IsEndOfDayOnly(CStockKey* key) const
{
    // FALSE for a missing key, so a cell without one still gets its background and border.
    return key && CExchAuthUtil::IsEOD(key->GetExchID(), key->GetField(714));
}

// An empty dirty set means the paint did not come from chart updates, for example after the window
// was uncovered, so everything is drawn. A changed label width moves the cells sideways, and a
// changed scale moves the lines of the whole grid.
BOOL CMultiChartBase::IsFullRedraw() const
{
    const int visible = GetVisibleCount();
    return m_dirty.empty() || static_cast<int>(m_dirty.size()) >= visible || m_paintedLabelWidth != m_labelWidth ||
           m_scaleChanged || m_wholeWindow;
}

RECT CMultiChartBase::DirtyRect(int cell) const
{
    CRect r(m_items[cell].GetCellRect());
    // A chart in the first column also owns the label strip to its left, so its area reaches to
    // the window's edge. With 3 columns this applies to cells 0, 3 and 6.
    if (m_columns > 0 && cell % m_columns == 0)
        r.left = 0;
    return r;
}

void CMultiChartBase::OnPaint()
{
    const BOOL logging = LogPerformance();
    const auto started = std::chrono::steady_clock::now();
    // Constructed before the early return below, because it validates the update region. Without
    // that Windows would keep sending paint messages.
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CRect clip;
    const int kind = paint.GetClipBox(&clip);
    if (clip.IsRectEmpty() && kind == NULLREGION)
        return;
    if (clip.IsRectEmpty())
        clip = client;
    // Drawing goes to an off-screen bitmap first, to avoid flicker. Without one the charts are
    // drawn straight to the window, and the copy below is skipped.
    CDC* mem = GetSharedMemDC(client.Width(), client.Height(), FALSE);
    CDC* target = mem ? mem : &paint;
    // The memory context is shared, so the clip region set for this paint must be undone before
    // others use it.
    const int saved = target->SaveDC();
    target->IntersectClipRect(&clip);
    DrawCharts(target);
    target->RestoreDC(saved);
    // Asked again after DrawCharts, which may have set m_wholeWindow. The flags and m_dirty are
    // cleared at the very end, so drawing and copying reach the same decision.
    const BOOL full = IsFullRedraw();
    if (mem) {
        if (full) {
            paint.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
        } else {
            for (int cell : m_dirty) {
                // A partial paint copies just the areas that were drawn. The rest of the shared
                // bitmap may hold something else.
                const CRect r(DirtyRect(cell));
                paint.BitBlt(r.left, r.top, r.Width(), r.Height(), mem, r.left, r.top, SRCCOPY);
            }
        }
    }
    if (logging) {
        const long long ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        if (ms > 10) {
            if (full) {
                GridLog().Write(64, "MChart fnOnDraw ReDraw All ([%d]millisecs)!", static_cast<int>(ms));
            } else {
                CString ids;
                for (int cell : m_dirty)
                    if (CStockKey* key = GetCellKey(cell)) {
                        if (!ids.IsEmpty())
                            ids += ",";
                        ids += key->GetID();
                    }
                GridLog().Write(64, "MChart fnOnDraw Draw %d (%s) Charts ([%d]millisecs)!",
                                static_cast<int>(m_dirty.size()), ids.GetString(), static_cast<int>(ms));
            }
        }
    }
    m_scaleChanged = FALSE;
    m_wholeWindow = FALSE;
    m_paintedLabelWidth = m_labelWidth;
    m_dirty.clear();
}

void CMultiChartBase::DrawCharts(CDC* dc)
{
    CMultiChartModeData* data = GetModeData();
    CRect client;
    GetClientRect(&client);
    if (!dc || !data || client.IsRectEmpty())
        return;
    CRect clip;
    dc->GetClipBox(&clip);
    if (clip.IsRectEmpty())
        clip = client;
    // A clip starting at the top left corner is taken as a request for the whole window. This
    // covers updates that invalidate everything while m_dirty names a single cell, such as a
    // changed label mode.
    if (clip.left == 0 && clip.top == 0)
        m_wholeWindow = TRUE;
    DrawLayers(dc, clip, IsFullRedraw());
}

// Draws in layers across the cells, not chart by chart, so later layers lie over earlier ones at
// shared edges. DrawToDC calls it with full set and thereby ignores m_dirty.
void CMultiChartBase::DrawLayers(CDC* dc, const CRect& clip, BOOL full)
{
    CMultiChartModeData* data = GetModeData();
    CColorSet* scheme = Scheme();
    const COLORREF back = scheme ? scheme->GetColor(20) : RGB(0, 0, 0);
    if (full) {
        dc->FillSolidRect(&clip, back);
    } else {
        for (int cell : m_dirty) {
            const CRect r(DirtyRect(cell));
            dc->FillSolidRect(&r, back);
        }
    }
    if (!LayoutGrid(dc))
        return;
    const int visible = GetVisibleCount();
    std::vector<int> cells;
    if (full)
        for (int i = 0; i < visible; ++i)
            cells.push_back(i);
    else
        for (int cell : m_dirty)
            if (cell < visible)
                cells.push_back(cell);
    CFontRef* axis = AxisFont();
    CFontRef* textFont = data->GetFont(0);
    CFontRef* digitFont = data->GetFont(1);
    // 1. price-area backgrounds
    for (int i : cells)
        if (!IsEndOfDayOnly(GetCellKey(i)))
            m_items[i].DrawBackground(dc);
    // 2. titles, first pass
    for (int i : cells) {
        if (CStockKey* key = GetCellKey(i)) {
            m_items[i].DrawTitle(dc, key, data, m_labelMode, digitFont, textFont, clip, TRUE);
        } else {
            // A symbol without a key shows its bare id. An empty id ends the pass.
            CString id;
            if (m_list)
                m_list->GetSymbolIdString(GetScreenStart() + i, id, FALSE);
            if (id.IsEmpty())
                break;
            m_items[i].DrawTitleText(dc, id, textFont, clip);
        }
    }
    // 3. hour axes
    for (int i : cells)
        if (CStockKey* key = GetCellKey(i); key && !IsEndOfDayOnly(key))
            m_items[i].DrawTimeAxis(dc, axis, key);
    // 4. reference levels with their labels
    if (axis && m_scaleMax != m_scaleMin && m_columns > 0) {
        const int t = axis->GetHeight();
        CFont* oldFont = dc->SelectObject(axis->GetFont());
        for (int r = 0; r < m_rows; ++r) {
            const int first = r * m_columns;
            if (first >= visible)
                break;
            const CRect P(m_items[first].GetPriceRect());
            const int h = P.Height();
            for (int l = 0; l < 3; ++l) {
                const int level = m_levels[l];
                // Levels must fall strictly, so equal entries are drawn once: with 0, 0, 0 the
                // loop stops at the second.
                if (l > 0 && level >= m_levels[l - 1])
                    break;
                if (level > m_scaleMax || level < m_scaleMin)
                    continue;
                // The height is taken from the first chart of the row and used for the others,
                // which works because cells in a row share their top and bottom edges.
                const int y = m_items[first].ValueToY(level, &m_scaleMax, &m_scaleMin);
                if (t >= h)
                    continue;
                // In low charts the zero label is dropped while its line stays. With a text height
                // of 12 and a price area of 20 pixels, 24 is not below 20, so no "0%" is written.
                if (2 * t < h || level != 0) {
                    const COLORREF color = scheme ? scheme->GetColor(level >= 1 ? 28 : level < 0 ? 29 : 22) : 0;
                    const COLORREF oldText = dc->SetTextColor(color);
                    const COLORREF oldBk = dc->SetBkColor(back);
                    CRect label(m_rowLabels[r]);
                    const CString text = LevelText(level);
                    const CSize size = axis->CalcTextSizeCached(dc, text);
                    dc->ExtTextOut(label.right - size.cx, y - size.cy / 2, ETO_CLIPPED, &label, text, nullptr);
                    dc->SetBkColor(oldBk);
                    dc->SetTextColor(oldText);
                }
                for (int c = 0; c < m_columns && first + c < visible; ++c) {
                    const int cell = first + c;
                    if (!full && !m_dirty.count(cell))
                        continue;
                    if (!IsEndOfDayOnly(GetCellKey(cell)))
                        m_items[cell].DrawReferenceLine(dc, y);
                }
            }
        }
        dc->SelectObject(oldFont);
    }
    // 5. borders
    for (int i : cells)
        if (!IsEndOfDayOnly(GetCellKey(i)))
            m_items[i].DrawBorder(dc);
    // 6. volumes, the benchmark line and the price lines
    if (data->GetVolChart())
        for (int i : cells)
            if (CStockKey* key = GetCellKey(i))
                m_items[i].DrawVolumeBars(dc, key);
    if (m_scaleMax != m_scaleMin) {
        CStockKey* mark = IsMarkShown() ? GetMarkKey() : nullptr;
        // The benchmark line is drawn just in charts with the same trade date, and before the
        // price lines, so a chart's own line stays on top.
        if (mark && mark->GetTickCurrentIndex(CMultiChartItem::kMinuteSeries) > 0)
            for (int i : cells)
                if (CStockKey* key = GetCellKey(i);
                    key && key->GetField(FID_TRADE_DATE) == mark->GetField(FID_TRADE_DATE))
                    m_items[i].DrawMarkLine(dc, mark, key, m_scaleMax);
        for (int i : cells)
            if (CStockKey* key = GetCellKey(i))
                m_items[i].DrawPriceLine(dc, key, m_scaleMax);
    }
    // 7. titles, second pass over the lines
    for (int i : cells)
        if (CStockKey* key = GetCellKey(i))
            m_items[i].DrawTitle(dc, key, data, m_labelMode, digitFont, textFont, clip, FALSE);
}

// Draws the full grid for printing or copying. It leaves m_dirty and the repaint flags as they
// are, so a pending window paint still does its work.
void CMultiChartBase::DrawToDC(CDC* dc, int scale)
{
    CMultiChartModeData* data = GetModeData();
    if (!dc || !data || !m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // Into a view's print or preview in tiles, else in one copy.
    CMultiChartPaneWnd* pane = GetPane();
    const BOOL direct = !(pane && pane->GetActiveChildView());
    CDC* mem = GetSharedMemDC(client.Width(), client.Height(), direct);
    CDC* target = mem ? mem : dc;
    const int saved = target->SaveDC();
    target->IntersectClipRect(&client);
    DrawLayers(target, client, TRUE);
    target->RestoreDC(saved);
    if (mem)
        CopyDCRegion(dc, mem, client.left, client.top, client.right, client.bottom, direct);
    // the paging controls draw themselves at their places in the grid
    (void)scale;
    // The off-screen picture holds the charts alone. The visible bar and the cycle button are
    // added afterwards, straight into the destination.
    if (data->GetCols() * data->GetRows() < GetCount()) {
        if (m_cycle.m_hWnd && m_cycle.IsWindowVisible())
            m_cycle.Printing(dc);
        CFlatScrollbar& bar = UsesHorzPaging() ? m_hScroll : m_vScroll;
        if (bar.m_hWnd && bar.IsWindowVisible())
            bar.Printing(dc);
    }
}
