// CStrategyKChart: the index K-line chart of the strategy views.
#include "trade/strategy/strategykchart.h"

#include "common/base/appwnd.h"
#include "chart/tadataseries.h"
#include "chart/taindicator.h"
#include "chart/taindicators.h"
#include "chart/taobj.h"
#include "chart/toolmgr.h"
#include "chart/toolyvaluewnd.h"
#include "common/paint/colorset.h"
#include "kit/xtpcommandbars.h"
#include "dizi/fontref.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvtrade/stockmgr.h"
#include "resources/ui.h"
#include "ridaravir/drawfunc.h"
#include "win32/commctrl.h"
#include "win32/gdi.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace strategykchart {
bool IsTickFreq(int freq);
bool IsMinuteFreq(int freq);
bool IsAdjustedDWM(int freq);
int FreqOfCommand(unsigned id);
} // namespace strategykchart

IMPLEMENT_DYNCREATE(CStrategyKChartModeData, CModeData)
IMPLEMENT_DYNCREATE(CStrategyKChart, CToolPaneBase)

// ---------------------------------------------------------------------------
// Settings record

CStrategyKChartModeData::CStrategyKChartModeData() { Normalize(); }

// The base part starts out default-constructed, so Assign has to bring over its content; the two
// fields of this class are copied in the initialiser list.
CStrategyKChartModeData::CStrategyKChartModeData(const CStrategyKChartModeData& other)
    : CModeData(), m_nChartStyle(other.m_nChartStyle), m_nFreq(other.m_nFreq) {
    Assign(other);
}

CStrategyKChartModeData& CStrategyKChartModeData::operator=(const CStrategyKChartModeData& other) {
    if (this == &other) return *this;
    Assign(other);
    CStrategyKChartModeData copy;
    copy.m_nChartStyle = other.m_nChartStyle;
    copy.m_nFreq = other.m_nFreq;
    std::swap(m_nChartStyle, copy.m_nChartStyle);
    std::swap(m_nFreq, copy.m_nFreq);
    return *this;
}

// ---------------------------------------------------------------------------
// Arithmetic

namespace {

// Zero or negative extent both count as empty, so a layout squeezed below nothing is treated like
// one that was not set.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

bool Meets(const RECT& a, const RECT& b) {
    RECT both;
    return IntersectRect(&both, &a, &b) != FALSE;
}

// An empty operand is ignored rather than merged, because a zeroed rectangle would stretch the
// result to the origin. This matters for a title that has no earlier rectangle yet.
RECT Union(const RECT& a, const RECT& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// The colour scheme of the chart when the window has none (no main frame):
// the first preset.
CColorSet* FallbackColors() {
    // The lambda runs on the first call only, and the set lives as long as the program, so callers
    // keep the pointer without owning it.
    static CColorSet* colors = [] {
        CColorSet::LoadPresets(kColorSetResourceId);
        auto* set = new CColorSet;
        set->SelectPreset(0);
        return set;
    }();
    return colors;
}

} // namespace

// For a 400 by 300 client with w = 50 and h = 12, the inner area is 2,2 to 398,298. The price
// strip takes 348 to 398 across, the time strip starts at row 278, and the chart becomes 2,8 to
// 346,278, with a gap of 2 before the price strip.
StrategyKChartLayout CStrategyKChart::CalcLayout(const RECT& client, int w, int h) {
    StrategyKChartLayout l;
    if (Empty(client)) return l;
    RECT r{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
    l.priceScale = RECT{r.right - w, r.top, r.right, r.bottom};
    l.timeScale = RECT{r.left, r.bottom - (h / 2 + h + 2), r.right, r.bottom};
    l.chart = RECT{r.left, r.top + h / 2, r.right - w - 2, l.timeScale.top};
    // When the strips leave no room, the chart, button, price and volume rectangles all stay
    // zeroed, and callers test them with Empty before use. The two strips keep their values.
    if (Empty(l.chart)) {
        l.chart = RECT{};
        return l;
    }
    if (l.chart.right - l.chart.left > kButtonSize)
        l.button = RECT{l.chart.left + 2, l.chart.top + 2, l.chart.left + 2 + kButtonSize,
                        l.chart.top + 2 + kButtonSize};
    // The volume area is the lower quarter, but no less than the engine's
    // volume bars need (its title band and 30 rows) while the price area
    // keeps at least half the chart area.
    const int height = l.chart.bottom - l.chart.top;
    // For a chart 200 rows high the quarter is 50; a larger kVolumeMinHeight raises that, but only
    // up to 100. Price and volume share the split row as an edge, so no row is lost between them.
    const int split = l.chart.bottom - std::min(std::max(height / 4, kVolumeMinHeight), height / 2);
    l.price = RECT{l.chart.left, l.chart.top, l.chart.right, split};
    l.volume = RECT{l.chart.left, split, l.chart.right, l.chart.bottom};
    return l;
}

// Rounds to the nearest whole bar, so a width of 2.5 bars gives 3. A negative width counts as
// zero, and the result is at least 1, which the margin and window arithmetic relies on.
int CStrategyKChart::CalcBarCapacity(int chartWidth) {
    const int n = static_cast<int>(std::lround(static_cast<double>(std::max(chartWidth, 0)) / kBarPixels));
    return std::max(n, 1);
}

// Gives the number of empty slots kept right of the newest bar. A capacity of 100 gives 20 for
// tick charts and 2 otherwise; a capacity of 2 gives 1 and of 1 gives 0. The margin stays below
// the capacity, so a bar always has a slot.
int CStrategyKChart::CalcRightMargin(int capacity, bool tick) {
    if (capacity > 2) return tick ? capacity / 5 : 2;
    return std::max(capacity - 1, 0);
}

// Indexes count from the oldest bar and may run past the newest. With capacity 100, 250 bars and
// margin 2 the window is 152 to 251, so its last two slots are empty. With only 60 bars it is 0 to
// 99, and the bars start at the left edge.
StrategyKChartBars CStrategyKChart::CalcReloadBars(int capacity, int total, int margin) {
    StrategyKChartBars b;
    b.margin = margin;
    b.last = total < capacity ? capacity - 1 : total + margin - 1;
    b.first = std::max(b.last - capacity + 1, 0);
    return b;
}

// With fewer bars than slots the offset is one bar width. Otherwise it is what remains of the
// chart width after the window's slots and 2 pixels, and not less than zero.
int CStrategyKChart::CalcBarXOffset(int total, int capacity, const RECT& chart, int first, int last) {
    if (total < capacity) return kBarPixels;
    return std::max(static_cast<int>(chart.right - (last - first + 1) * kBarPixels - chart.left - 2), 0);
}

void CStrategyKChart::CalcLoadRange(int capacity, int first, int last, int maxPeriod, int total, int* count,
                                    int* lead) {
    // Slots past the newest bar need no data: with capacity 100, last 251 and 250 bars, two are
    // taken off and count is 98.
    if (count) *count = capacity - (last < total ? 0 : last - total + 1);
    // Lead bars precede the window so that an indicator has its full period at the first visible
    // bar. A longest period of 20 asks for 19, cut to 5 when first is 5. At least one is taken
    // whenever a bar exists before the window.
    if (lead) *lead = std::max(std::min(1, first), std::min(maxPeriod - 1, first));
}

// Moves the visible window after a quote without a full reload. Here total already includes the
// added bars, so the engine must be synchronised before this is called.
StrategyKChartBars CStrategyKChart::FollowQuote(const StrategyKChartBars& in, int capacity, int total, int added,
                                                int freq) {
    StrategyKChartBars b = in;
    // While the bars do not exceed the capacity, the window from CalcReloadBars still has room for
    // them and stays put.
    if (capacity >= total) return b;
    const bool tick = strategykchart::IsTickFreq(freq);
    const bool minute = strategykchart::IsMinuteFreq(freq);
    if (tick || minute) {
        // Nothing added leaves the window where it is, and a negative count moves it back by that
        // many bars.
        if (added <= 0) {
            b.first += added;
            b.last += added;
        } else {
            // New bars use up the margin first, and the window jumps only when it runs out. On a
            // minute chart with capacity 100, window 152 to 251 and margin 2, the next two bars
            // leave the window alone; the third makes the margin -1, which resets it to 2 and
            // gives 155 to 254 for 253 bars.
            b.margin -= added;
            if (b.margin < 0) b.margin = tick ? capacity / 5 : (capacity < 3 ? capacity - 1 : 2);
            // While several empty slots remain, the window already agrees with the smaller margin
            // and needs no change. A tick margin of 20 with 250 bars ends at 269; one more bar
            // gives margin 19 and the same end.
            if (total >= b.last) {
                b.last = b.margin + total - 1;
                b.first = total + b.margin - capacity;
            }
        }
    } else {
        // For the remaining frequencies the margin stays constant and the window slides along with
        // each new bar.
        b.first += added;
        b.last += added;
    }
    return b;
}

// ---------------------------------------------------------------------------
// Window

CStrategyKChart::CStrategyKChart()
    : m_pEngine(std::make_unique<CTAObj>()), m_pKey(std::make_unique<CTAStockKey>()), m_strSymbol(kSymbol) {
    RegisterTAIndicators();
    m_pEngine->SetMainTimeAxisShown(false);
}

CStrategyKChart::~CStrategyKChart() {
    // The window goes while this class's part of the object still exists, so WM_DESTROY reaches
    // OnDestroyChart and the notification entry is removed. Left to the base destructor, this
    // class's WindowProc would no longer be called.
    if (m_hWnd) DestroyWindow();
    // m_bPooled is set only after the symbol was added, so a chart whose creation failed earlier
    // does not release a pool entry it did not take.
    if (m_bPooled && StockMgr()) StockMgr()->DelPoolStockKey(m_strSymbol);
    m_pKey->Reset();
}

BOOL CStrategyKChart::Create(CWnd* parent, const RECT& rect, UINT id) {
    return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW)), "",
                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, parent, id);
}

BOOL CStrategyKChart::PreCreateWindow(CREATESTRUCT& cs) {
    // Keeps the chart's own painting out of the frequency button and the read-outs, which are
    // child windows lying over it.
    cs.style |= WS_CLIPCHILDREN;
    return CToolPaneBase::PreCreateWindow(cs);
}

CStockKey* CStrategyKChart::GetPoolKey() const {
    return StockMgr() ? StockMgr()->GetPoolStockKey(m_strSymbol) : nullptr;
}

// The pool entry only decides whether the chart may work; what is returned is the chart's own key,
// set up on first use. An empty ID marks it as not yet set up. Null is a normal answer, so callers
// check it.
CStockKey* CStrategyKChart::GetStockKey() const {
    if (!GetPoolKey()) return nullptr;
    if (m_pKey->GetID().IsEmpty() && !m_pKey->Setup(m_strSymbol)) return nullptr;
    return m_pKey.get();
}

// Falls back to the shared preset, so callers can use the result without a null check.
CColorSet* CStrategyKChart::ColorSet() const {
    CColorSet* set = GetColorSetOfWnd(const_cast<CStrategyKChart*>(this));
    return set ? set : FallbackColors();
}

// When the key has no adjustment data, an adjusted frequency is replaced by the one three codes
// lower. The stored setting is untouched, so the adjusted view comes back by itself once the data
// exists. Loading, menus and notifications should ask here and not read m_nFreq.
int CStrategyKChart::GetEffectiveFrequency() const {
    int freq = m_modeData.m_nFreq;
    CStockKey* key = GetStockKey();
    if (key && strategykchart::IsAdjustedDWM(freq) && !key->IsAdjustDataAvailable()) freq -= 3;
    return freq;
}

bool CStrategyKChart::IsTickFreq() const { return strategykchart::IsTickFreq(GetEffectiveFrequency()); }
bool CStrategyKChart::IsMinuteFreq() const { return strategykchart::IsMinuteFreq(GetEffectiveFrequency()); }

CFont* CStrategyKChart::DigitFont() {
    if (!m_digitFont.GetSafeHandle()) {
        if (CFontRef* ref = m_modeData.GetSmallerFont(1); ref && ref->GetSafeHandle()) {
            LOGFONT lf = ref->GetLogFont();
            m_digitFont.CreateFontIndirect(&lf);
        } else {
            LOGFONT lf{};
            ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
            // A negative height asks GDI for a character height of 11 units rather than a cell
            // height. The font is created once and then reused for both measuring and drawing.
            lf.lfHeight = -11;
            m_digitFont.CreateFontIndirect(&lf);
        }
    }
    return &m_digitFont;
}

void CStrategyKChart::LayoutClient() {
    RECT client{};
    if (m_hWnd) GetClientRect(&client);
    m_nClientWidth = client.right - client.left;
    m_nClientHeight = client.bottom - client.top;
    // Without a window, or with a client of no size, the layout is cleared and the stored width
    // and height are not positive; Reload takes that as its sign to use a fixed capacity.
    if (Empty(client)) {
        m_layout = StrategyKChartLayout{};
        return;
    }
    CClientDC dc(this);
    CFont* old = dc.SelectObject(DigitFont());
    const CSize size = dc.GetTextExtent(CString("999999."));
    dc.SelectObject(old);
    // The engine keeps its own scale column at the right of each area: the
    // strip is as wide as that column or the measured text, whichever is wider.
    const int w = std::max(static_cast<int>(size.cx), CTAObj::kScaleWidth - 2);
    m_nFontHeight = std::max(static_cast<int>(size.cy), 1);
    // CalcLayout puts 2 pixels between chart and price strip. The engine's rectangles span chart,
    // gap and strip, so a strip of kScaleWidth - 2 still leaves the full scale column.
    m_layout = CalcLayout(client, w, m_nFontHeight);
}

// The engine's rectangles: each area takes its title band above it and the
// price-scale strip at its right. The main chart is drawn without its own
// date row: the dates go in the time-scale strip under the volume area.
RECT CStrategyKChart::MainEngineRect() const {
    const StrategyKChartLayout& l = m_layout;
    if (Empty(l.price)) return RECT{};
    return RECT{l.price.left, l.price.top, l.priceScale.right, l.price.bottom};
}

RECT CStrategyKChart::SubEngineRect() const {
    const StrategyKChartLayout& l = m_layout;
    if (Empty(l.volume)) return RECT{};
    return RECT{l.volume.left, l.volume.top, l.priceScale.right, l.volume.bottom};
}

RECT CStrategyKChart::EngineRect(int area) const {
    return area == 0 ? MainEngineRect() : area == 1 ? SubEngineRect() : RECT{};
}

void CStrategyKChart::RequestBarData() {
    // OnQuoteNotify works out the same number as its kind, to accept updates for the data
    // requested here; the two have to change together.
    if (CStockKey* key = GetStockKey()) key->UpdateTick(IsMinuteFreq() ? 51 : 1);
}

// Rebuilds everything from the key: layout, capacity, bar window, engine data, indicators, then
// ranges. Each stage uses the results of the one before. FALSE means the chart may have no usable
// data; callers repaint anyway, and Draw shows empty frames when there is no price series.
BOOL CStrategyKChart::Reload() {
    CStockKey* key = GetStockKey();
    if (!key) return FALSE;
    LayoutClient();
    const bool sized = m_nClientWidth > 0 && m_nClientHeight > 0;
    // The engine's plot is the area less its scale column.
    const RECT main = MainEngineRect();
    const int plotWidth = Empty(main) ? 0 : static_cast<int>(main.right - main.left) - CTAObj::kScaleWidth;
    // Before the window has a size the bars are loaded with a stand-by capacity, and the first
    // real size triggers another Reload because the width has changed.
    m_nCapacity = sized ? CalcBarCapacity(plotWidth) : kNoClientCapacity;
    const int margin = CalcRightMargin(m_nCapacity, IsTickFreq());
    CTAObj& e = *m_pEngine;
    e.SetModeData(&m_modeData);
    e.SetColorSet(ColorSet());
    e.SetRightMargin(margin);
    // A failed load or failed settings reset the engine's data before returning, and m_bars keeps
    // its previous window.
    if (!e.LoadHistory(ColorSet(), key, m_nCapacity, true, 1) || !e.ApplyChartSettings(key)) {
        e.ResetData(key, false);
        return FALSE;
    }
    // The record's chart style chooses how the bars are drawn.
    e.SetMainChartType(m_modeData.GetChartStyle());
    const int total = e.GetTotalBarCount();
    // Taken from the old window, so it has to be read before m_bars is replaced below. It tells
    // the engine whether the newest bar was in view.
    const bool atEnd = m_bars.last >= total - 1;
    StrategyKChartBars bars = CalcReloadBars(m_nCapacity, total, margin);
    // Splits the window into real bars and empty slots. For window 152 to 251 over 250 bars, shown
    // is 98 and future is 2; for 0 to 99 over 60 bars, shown is 60 and future is 40.
    const int shown = std::max(0, std::min(bars.last, total - 1) - bars.first + 1);
    const int future = std::max(0, bars.last - std::max(bars.first, total) + 1);
    int count = 0, lead = 0;
    CalcLoadRange(m_nCapacity, bars.first, bars.last, e.GetMaxIndicatorPeriod(), total, &count, &lead);
    const int after = std::max(0, total - bars.first - shown);
    if (!e.UpdateData(key, m_nCapacity, shown, std::min(lead, bars.first), future, after, 0, atEnd)) return FALSE;
    // Stored only once the engine has accepted the data, so a failed update does not leave a
    // window that the engine was not given.
    m_bars = bars;
    auto price = e.GetPriceSeries();
    if (!price || price->GetDataCount() == 0) return FALSE;
    // The indexes refer to the loaded series, lead bars included, so the indicators are worked out
    // from before the first visible bar.
    const int to = price->GetDataCount() - 1;
    if (!e.CalcMainChartIndicators(key, 0, to) || !e.CalcSubChartIndicators(key, 0, to)) return FALSE;
    PrepareAreas();
    return TRUE;
}

// Has to follow each change of bars, window or layout, because the value ranges and the horizontal
// offset depend on all three. It loads nothing itself, which makes it enough when only the height
// changes.
BOOL CStrategyKChart::PrepareAreas() {
    CStockKey* key = GetStockKey();
    if (!key || m_bars.last < m_bars.first || !m_pEngine->GetPriceSeries()) return FALSE;
    m_nBarXOffset = CalcBarXOffset(m_pEngine->GetTotalBarCount(), m_nCapacity, m_layout.chart, m_bars.first,
                                   m_bars.last);
    if (!m_pEngine->CalcRanges()) return FALSE;
    return TRUE;
}

void CStrategyKChart::RepaintAll(BOOL now) {
    // A full repaint makes the collected parts pointless, so they are dropped. The flag also holds
    // when there is no window yet and is cleared by the paint.
    m_bDirtyAll = true;
    m_dirty.clear();
    if (!m_hWnd) return;
    Invalidate(FALSE);
    if (now) UpdateWindow();
}

void CStrategyKChart::InvalidatePart(const RECT& r) {
    if (Empty(r)) return;
    // The rectangles are kept in a list of their own because the system merges invalid areas into
    // one region, while OnPaintChart draws and copies them one by one.
    m_dirty.push_back(r);
    if (m_hWnd) InvalidateRect(&r, FALSE);
}

RECT CStrategyKChart::ButtonRect() const {
    // The engine writes the chart's title line (the averages and their values)
    // from the top-left corner of the price area, so the button sits at the
    // right end of that line, beside the price scale.
    const RECT& b = m_layout.button;
    if (Empty(b)) return b;
    const int right = m_layout.chart.right - 2;
    // The layout puts the button 2 pixels below the chart's top, and taking them off aligns it
    // with the top edge. For a chart ending at 346 the button's right side is at 344.
    return RECT{right - kButtonSize, b.top - 2, right, b.top - 2 + kButtonSize};
}

void CStrategyKChart::InvalidateParts(const std::vector<RECT>& rects) {
    for (const RECT& r : rects) InvalidatePart(r);
}

void CStrategyKChart::MoveButton() {
    if (!m_btnFreq.GetSafeHwnd()) return;
    const RECT b = ButtonRect();
    // Moves without a repaint of its own; Relayout and OnSizeChart both repaint the whole chart
    // afterwards.
    m_btnFreq.MoveWindow(b.left, b.top, b.right - b.left, b.bottom - b.top, FALSE);
}

void CStrategyKChart::Refresh(BOOL reload) {
    if (!reload) return;
    Reload();
    RepaintAll(FALSE);
}

void CStrategyKChart::Relayout() {
    // Reload also lays out the client, but returns before that when there is no key. Doing it here
    // first puts the button in place even then.
    LayoutClient();
    MoveButton();
    Reload();
    RepaintAll(FALSE);
}

void CStrategyKChart::RefreshWithTool() {
    // A tool attached to the chart lets go while the bars reload and then
    // takes the newest bar's value.
    CToolMgr* mgr = GetToolMgr();
    if (mgr && mgr->IsToolOn(this)) {
        CancelTool();
        AttachTool();
        SetFollowLatest(TRUE);
    }
    Reload();
    int close = 0, date = 0, timeKey = 0;
    if (CStockKey* key = GetStockKey(); key && mgr && mgr->IsToolOn(this) &&
                                        m_pEngine->GetLastBarInfo(key, &close, &date, &timeKey, true)) {
        UpdateToolValue(TRUE, 1, close, date, timeKey);
        EndToolUpdate(TRUE);
    }
    RepaintAll(FALSE);
}

// Gives the strip that a change to the newest bar can alter, from the top of the price plot down
// through the volume area. It is empty when no bar is shown or the engine has no frame, and the
// caller then repaints everything.
RECT CStrategyKChart::GetLastBarRect() const {
    auto price = m_pEngine->GetPriceSeries();
    const RECT plot = m_pEngine->GetMainRect();
    if (!price || Empty(plot) || price->GetShown() <= 0) return RECT{};
    TAChartFrame frame;
    if (!m_pEngine->GetFrame(0, plot, &frame)) return RECT{};
    const int bar = price->GetVisibleEnd() - 1;
    const int x = frame.BarX(bar);
    // Half a slot plus 2 pixels each side: a bar at x = 300 with slots of 8 gives 294 to 307, the
    // right edge excluded.
    const int half = static_cast<int>(frame.SlotWidth()) / 2 + 2;
    int left = std::max(x - half, static_cast<int>(plot.left));
    // The lines reach the newest bar from the one before it.
    const int pen = std::max(m_pEngine->GetChartSettings().lineWidth, 1);
    // With the previous bar at 292 and a pen of 1, the strip's left edge moves from 294 to 290.
    // Otherwise a stale piece of the connecting line would remain.
    if (bar - 1 >= frame.first) left = std::max(std::min(left, frame.BarX(bar - 1) - pen - 1), static_cast<int>(plot.left));
    const RECT sub = SubEngineRect();
    const int bottom = Empty(sub) ? plot.bottom : sub.bottom - 0;
    return RECT{left, plot.top, std::min(x + half + 1, static_cast<int>(plot.right)), bottom};
}

// Handles a notification for the chart's symbol, by a full reload or, for trades, by an in-place
// update of the newest bar. For the record kinds read here, lParam points to data that starts with
// the symbol text. The result is 0 in every case.
LRESULT CStrategyKChart::OnQuoteNotify(WPARAM wParam, LPARAM lParam, const char* symbol) {
    CStockKey* key = GetStockKey();
    if (!key || !symbol || key->GetID().CompareNoCase(symbol) != 0) return 0;
    const char* data = reinterpret_cast<const char*>(lParam);
    // A record may carry either of the key's two names. Null data names nothing, so the trade
    // cases below ignore it.
    auto namesKey = [&] {
        return data && (std::strcmp(data, key->GetID().GetString()) == 0 ||
                        std::strcmp(data, key->GetReadID().GetString()) == 0);
    };
    // Copied byte by byte because the offset into the record need not be aligned for a 16-bit
    // read.
    auto field16 = [&](int offset) -> int {
        int16_t v = 0;
        std::memcpy(&v, data + offset, sizeof v);
        return v;
    };
    const int kind = IsMinuteFreq() ? 51 : 1;
    // The stock manager hands every window each symbol's notifications: a
    // record about another symbol (the option legs of the views) leaves the
    // chart as it is.
    switch (wParam) {
    // Null data passes here and counts as meant for this chart; only a record that names another
    // symbol is turned away. Trades are checked in their own case.
    case VDS_QUOTE: case VDS_TICK_RELOAD: case VDS_DB_DATA: case VDS_BAR_DATA:
        if (data && !namesKey()) return 0;
        break;
    default: break;
    }
    switch (wParam) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
        // The symbol data may have changed, so bars are requested anew before the reload that the
        // following cases share.
        RequestBarData();
        [[fallthrough]];
    case VDS_QUOTE:
    case VDS_DB_DATA:
        Reload();
        RepaintAll(FALSE);
        break;
    case VDS_QUOTE_TICK:
    case VDS_TICK: {
        if (!namesKey()) break;
        // Skips the work when neither the quote nor the trades of the requested kind have changed
        // since the key was last updated.
        if (!key->IsQuoteUpdated() && !key->IsTickUpdated(kind)) break;
        m_lastUpdateRects.clear();
        auto price = m_pEngine->GetPriceSeries();
        // Without a series there is no bar to extend, so the first trade takes the full path.
        if (!price) {
            Reload();
            m_bLastUpdateFull = TRUE;
            RepaintAll(TRUE);
            break;
        }
        // Read before the newest bar is merged, since the comparison further down needs the ranges
        // that the picture on screen was drawn with.
        const double oldMax = m_pEngine->GetChartMax(0), oldMin = m_pEngine->GetChartMin(0);
        const double oldVolMax = m_pEngine->GetChartMax(1), oldVolMin = m_pEngine->GetChartMin(1);
        const int added = m_pEngine->SyncLastBar(key, 1);
        const int total = m_pEngine->GetTotalBarCount();
        const int freq = GetEffectiveFrequency();
        // The margin can change while following, so it goes back to the engine before the bar
        // counts are derived and the data is reloaded.
        m_bars = FollowQuote(m_bars, m_nCapacity, total, added, freq);
        m_pEngine->SetRightMargin(m_bars.margin);
        int count = 0, lead = 0;
        CalcLoadRange(m_nCapacity, m_bars.first, m_bars.last, m_pEngine->GetMaxIndicatorPeriod(), total, &count,
                      &lead);
        const int shown = std::max(0, std::min(m_bars.last, total - 1) - m_bars.first + 1);
        const int future = std::max(0, m_bars.last - std::max(m_bars.first, total) + 1);
        const int after = std::max(0, total - m_bars.first - shown);
        lead = std::min(lead, std::max(m_bars.first, 0));
        bool ok = m_pEngine->ReloadBars(key, added, m_nCapacity, shown, lead, future, after);
        price = m_pEngine->GetPriceSeries();
        // The quick reload is accepted only if the series now has exactly the window asked for;
        // otherwise the same window is loaded through UpdateData.
        if (!ok || !price || !price->HasWindow(m_nCapacity, shown, lead, future, after))
            ok = m_pEngine->UpdateData(key, m_nCapacity, shown, lead, future, after, 0, true);
        price = m_pEngine->GetPriceSeries();
        if (!ok || !price || price->GetDataCount() == 0) break;
        const int to = price->GetDataCount() - 1;
        // Passing the number of new bars lets the engine update the indicators from there. A
        // negative count is passed as 0.
        if (!m_pEngine->UpdateMainChartIndicators(key, 0, to, std::max(added, 0)) ||
            !m_pEngine->UpdateSubChartIndicators(key, 0, to, std::max(added, 0)))
            break;
        PrepareAreas();
        const bool moved = m_pEngine->GetChartMax(0) > oldMax || m_pEngine->GetChartMin(0) < oldMin ||
                           m_pEngine->GetChartMax(1) > oldVolMax || m_pEngine->GetChartMin(1) < oldVolMin;
        // A widened range rescales every bar, an added bar can shift the window, and before the
        // first paint there is no picture to patch. Each of these needs the whole chart drawn
        // again.
        if (moved || added != 0 || m_paintedSize.cx == 0) {
            m_bLastUpdateFull = TRUE;
            RepaintAll(TRUE);
            break;
        }
        // The newest bar's column, and each area's title labels that read
        // differently now, together with where they were drawn last.
        m_bLastUpdateFull = FALSE;
        const RECT column = GetLastBarRect();
        if (Empty(column)) {
            m_bLastUpdateFull = TRUE;
            RepaintAll(TRUE);
            break;
        }
        // The column in each area's plot: the price area above the time
        // axis, the volume area below its title line.
        const RECT mainPlot = m_pEngine->GetMainRect();
        m_lastUpdateRects.push_back(RECT{column.left, column.top, column.right, mainPlot.bottom});
        const RECT sub = SubEngineRect();
        if (!Empty(sub)) {
            const RECT subColumn{column.left, std::min(sub.top + CTAObj::kTitleHeight, sub.bottom), column.right,
                                 column.bottom};
            if (!Empty(subColumn)) m_lastUpdateRects.push_back(subColumn);
        }
        if (m_pMemDC && m_paintedSize.cx > 0) {
            // Measures on the buffer at its last painted size, so asking for the DC does not
            // disturb the picture that the partial paint will build on.
            CDC* measure = m_pMemDC->GetDC(m_paintedSize.cx, m_paintedSize.cy);
            for (int chart = 0; chart < 2; ++chart) {
                if (!m_pEngine->IsLastValueChanged(chart)) continue;
                const RECT title = m_pEngine->GetChangedTitleRect(measure, key, chart);
                if (Empty(title)) continue;
                m_titleRects.resize(2);
                // The old place is included so that a longer earlier text is wiped: labels that
                // reached from 4 to 120 and now end at 96 still repaint up to 120. On the first
                // pass the old rectangle is empty and only the new one counts.
                m_lastUpdateRects.push_back(Union(m_titleRects[chart], title));
                m_titleRects[chart] = title;
            }
        }
        // The trade shows at once, not at the next idle paint.
        InvalidateParts(m_lastUpdateRects);
        if (m_hWnd) UpdateWindow();
        break;
    }
    case VDS_TICK_RELOAD:
        if (data && field16(VDS_OFS_KIND16) == kind) {
            Reload();
            RepaintAll(FALSE);
        }
        break;
    case 9:
        if (data && field16(22) == CStockKey::beta_From(GetEffectiveFrequency(), FALSE)) {
            Reload();
            RepaintAll(FALSE);
        }
        break;
    case VDS_BAR_DATA:
        // A record for another frequency leaves the chart alone; beta_From turns the frequency
        // actually shown into the code carried by the record.
        if (data && field16(VDS_OFS_KIND16) == CStockKey::beta_From(GetEffectiveFrequency(), FALSE)) {
            Reload();
            RepaintAll(TRUE);
        }
        break;
    default:
        break;
    }
    return 0;
}

void CStrategyKChart::OnFrequencyCommand(UINT id) {
    if (!GetStockKey()) return;
    const int freq = strategykchart::FreqOfCommand(id);
    // Compared with the effective frequency, so choosing the plain one that is already standing in
    // for an adjusted one changes nothing.
    if (freq <= 0 || freq == GetEffectiveFrequency()) return;
    // Must be set before the request, because RequestBarData asks for minute or other data
    // according to the current frequency.
    m_modeData.m_nFreq = freq;
    RequestBarData();
    Reload();
    RepaintAll(FALSE);
}

// An adjusted frequency is disabled only when a key exists and reports no adjustment data; without
// a key it stays enabled.
BOOL CStrategyKChart::IsFrequencyCommandEnabled(UINT id) const {
    const int freq = strategykchart::FreqOfCommand(id);
    if (freq <= 0) return FALSE;
    CStockKey* key = GetStockKey();
    return !(strategykchart::IsAdjustedDWM(freq) && key && !key->IsAdjustDataAvailable());
}

void CStrategyKChart::OnUpdateFrequencyCommand(CCmdUI* pCmdUI) const {
    if (!pCmdUI) return;
    const int freq = strategykchart::FreqOfCommand(pCmdUI->m_nID);
    pCmdUI->Enable(IsFrequencyCommandEnabled(pCmdUI->m_nID));
    pCmdUI->SetCheck(freq > 0 && freq == GetEffectiveFrequency() ? 1 : 0);
}

BOOL CStrategyKChart::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (nID >= kFirstFreqCmd && nID <= kLastFreqCmd) {
        if (static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI) {
            OnUpdateFrequencyCommand(static_cast<CCmdUI*>(pExtra));
            return TRUE;
        }
        if (nCode == CN_COMMAND) {
            // A non-null pHandlerInfo means MFC is only asking whether a handler exists, so the
            // command is claimed but not run.
            if (!pHandlerInfo) OnFrequencyCommand(nID);
            return TRUE;
        }
    }
    return CToolPaneBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The popup belongs to menu, so the caller must keep menu alive for as long as it uses the popup.
BOOL CStrategyKChart::BuildFrequencyMenu(CMenu* menu, CMenu** popup) const {
    if (!menu || !popup || !menu->LoadMenu(kFreqMenu)) return FALSE;
    CMenu* top = menu->GetSubMenu(0);
    *popup = top ? top->GetSubMenu(0) : nullptr;
    if (!*popup) return FALSE;
    CStockKey* key = GetStockKey();
    if (key && !key->IsAdjustDataAvailable())
        for (UINT id : {8598u, 8599u, 8600u}) (*popup)->DeleteMenu(id, MF_BYCOMMAND);
    const int freq = GetEffectiveFrequency();
    // Goes over the whole command range, including items removed above; CheckMenuItem does nothing
    // for an id that is not in the menu.
    for (UINT id = kFirstFreqCmd; id <= kLastFreqCmd; ++id)
        (*popup)->CheckMenuItem(id, MF_BYCOMMAND |
                                        (strategykchart::FreqOfCommand(id) == freq ? MF_CHECKED : MF_UNCHECKED));
    return TRUE;
}

void CStrategyKChart::OnFrequencyButton() {
    // Without the index in the quote pool the chart has nothing to show.
    if (!GetStockKey()) return;
    CMenu menu;
    CMenu* popup = nullptr;
    if (!BuildFrequencyMenu(&menu, &popup)) return;
    CRect r(ButtonRect());
    ClientToScreen(&r);
    // The menu runs its own message loop, in which this window and the object may be destroyed.
    // The handle is copied to a local so it can be tested afterwards without touching a member.
    HWND self = m_hWnd;
    // TPM_RETURNCMD makes the choice come back as the result instead of as a WM_COMMAND, so it is
    // carried out once, below.
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, r.left, r.top, this);
    if (!::IsWindow(self)) return;
    if (CWnd* parent = GetParent()) parent->SetFocus();
    if (chosen >= kFirstFreqCmd && chosen <= kLastFreqCmd) OnFrequencyCommand(chosen);
}

// ---- tool host ----

BOOL CStrategyKChart::GetAreaRect(RECT* out, int area) {
    // The tools ask with -1 for the whole tool area: the chart area, which
    // is also what each of the two areas answers.
    if (!out || area < -1 || area > 1) return FALSE;
    *out = m_layout.chart;
    return TRUE;
}

BOOL CStrategyKChart::GetAreaKey(int area, CString* out) {
    if (!out || area < 0) return FALSE;
    // Area 0 is \"2\" and area 1 is \"2001,5,10,2,1\". The area number comes last as a single
    // digit, and FindAreaByKey and NormaliseKey both depend on that.
    if (area == 0) out->Format("2");
    else out->Format("%d,%d,%d,%d,%d", 2001, 5, 10, 2, area);
    return TRUE;
}

// Reverses GetAreaKey by reading the final digit, so \"2001,5,10,2,1\" gives 1. A null key, or one
// without exactly four commas, falls back to area 0.
int CStrategyKChart::FindAreaByKey(const char* key, BOOL) {
    if (!key || CString(key).CompareNoCase("2") == 0) return 0;
    const char* p = key;
    int commas = 0;
    for (; *p; ++p)
        if (*p == ',') ++commas;
    if (commas != 4 || p == key) return 0;
    const char last = *(p - 1);
    return last >= '0' && last <= '9' ? last - '0' : 0;
}

// Cuts the comma and the one-digit area number, turning \"2001,5,10,2,1\" into \"2001,5,10,2\".
// The key of area 0 is left whole.
void CStrategyKChart::NormaliseKey(CString* key) {
    if (!key || *key == "2" || key->GetLength() < 2) return;
    *key = key->Left(key->GetLength() - 2);
}

int CStrategyKChart::HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL) {
    if (!pt) return -1;
    const int shift = Empty(m_layout.price) ? 1 : 0;
    RECT price = m_layout.price, volume = m_layout.volume;
    // PtInRect leaves out the right and bottom edges, so both rectangles grow by one to accept a
    // point exactly on them. The row on the split then lies in both, and price wins because it is
    // tested first.
    price.right += 1;
    price.bottom += 1;
    volume.right += 1;
    volume.bottom += 1;
    int area = -1;
    if (!Empty(m_layout.price) && PtInRect(&price, *pt)) area = 0 - shift;
    else if (!Empty(m_layout.volume) && PtInRect(&volume, *pt)) area = 1 - shift;
    if (area >= 0 && out) GetAreaInfo(area, out);
    return area;
}

// A null out is allowed and turns this into a test of whether the area exists with some size,
// which is how the point conversions below use it. On FALSE, out is not written.
BOOL CStrategyKChart::GetAreaInfo(int area, ChartAreaInfo* out) {
    const RECT* rect = area == 0 ? &m_layout.price : area == 1 ? &m_layout.volume : nullptr;
    if (!rect || Empty(*rect)) return FALSE;
    if (out) {
        out->area = *rect;
        out->bars = RECT{};
        m_pEngine->GetAreaBarRange(area, EngineRect(area), &out->bars);
        out->frequency = GetEffectiveFrequency();
    }
    return TRUE;
}

BOOL CStrategyKChart::PointToToolPoint(int area, POINT* pt, ToolPoint* out) {
    CStockKey* key = GetStockKey();
    if (!pt || !out || !key || !GetAreaInfo(area, nullptr) || !m_pEngine->GetPriceSeries()) return FALSE;
    bool beyond = false;
    return m_pEngine->GetPointAt(key, area, EngineRect(area), pt->x, pt->y, out, &beyond) ? TRUE : FALSE;
}

BOOL CStrategyKChart::FormatValue(int area, double value, CString* out) {
    CStockKey* key = GetStockKey();
    if (!out || !key || (area != 0 && area != 1)) return FALSE;
    return m_pEngine->FormatAreaValue(key, area, value, out) ? TRUE : FALSE;
}

BOOL CStrategyKChart::ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL flag, BOOL* found) {
    if (!out || !in || !GetAreaInfo(area, nullptr) || !m_pEngine->GetPriceSeries()) return FALSE;
    const bool inside = m_pEngine->PointToPixel(area, EngineRect(area), *in, out, flag != FALSE);
    if (found) *found = inside;
    // With flag set the call succeeds even for a point outside the area, and found still tells the
    // two cases apart. Without flag, a point outside gives FALSE.
    return inside || flag ? TRUE : FALSE;
}

BOOL CStrategyKChart::ToolPointToPoint(int area, ToolPoint* in, POINT* out) {
    if (!in || !out || !GetAreaInfo(area, nullptr) || !m_pEngine->GetPriceSeries()) return FALSE;
    return m_pEngine->PointToPixel(area, EngineRect(area), *in, out, true) ? TRUE : FALSE;
}

// ---- value read-outs ----

namespace {

// Hides a read-out where it is, without moving or activating it.
void HideReadout(CToolYValueWnd* wnd) {
    // Checks visibility first, so a read-out that is already hidden causes no window traffic on
    // repeated updates.
    if (wnd && wnd->GetSafeHwnd() && (wnd->GetStyle() & WS_VISIBLE))
        wnd->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

void CStrategyKChart::ShowValueCaption(double value, int area, const ToolPoint& pt, COLORREF, BOOL flag) {
    // The request is stored rather than passed on, because UpdateReadouts takes everything from
    // m_toolValue and can work out the position again from it.
    m_toolValue.value = value;
    m_toolValue.area = area;
    m_toolValue.point = pt;
    m_toolValue.extra = 0;
    m_toolValue.show = flag;
    UpdateReadouts();
}

void CStrategyKChart::PlaceReadout(CToolYValueWnd* wnd, const CString& text, POINT at, bool time) {
    CFont* font = DigitFont();
    if (!wnd || !wnd->GetSafeHwnd() || !font) return;
    CString old;
    wnd->GetWindowText(old);
    // The window is moved and repainted only if its text, visibility, place or size differs, which
    // keeps it from flickering while the tool moves over the same bar.
    bool move = old != text || !(wnd->GetStyle() & WS_VISIBLE);
    wnd->SetWindowText(text);
    RECT r{};
    wnd->CalcTextRect(font, &r);
    const int w = r.right - r.left + 4, h = r.bottom - r.top;
    // The price read-out centred on its position; the time read-out kept
    // within the price-scale strip's right edge.
    int x = at.x, y = at.y - h / 2;
    if (time) {
        y = at.y;
        // With w = 60 and a strip ending at 398, a position of 340 gives x = 310, while 380 would
        // give 350 and is held at 338. The left limit is applied last, so a text wider than the
        // client still starts at 0.
        x = std::max(0, std::min(x - w / 2, static_cast<int>(m_layout.priceScale.right) - w));
    }
    CRect now;
    wnd->GetWindowRect(&now);
    ScreenToClient(&now);
    if (now.left != x || now.top != y || now.Width() != w || now.Height() != h) move = true;
    if (!move) return;
    wnd->SetWindowPos(nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    wnd->Invalidate(TRUE);
}

void CStrategyKChart::UpdateReadouts() {
    const int area = m_toolValue.area;
    CStockKey* key = GetStockKey();
    const RECT rect = area == 0 ? MainEngineRect() : area == 1 ? SubEngineRect() : RECT{};
    // Both read-outs are hidden together whenever the value has no place to go: the caption is
    // off, the area is unknown or has no size, or there is no key or window.
    if (!m_toolValue.show || area < 0 || area > 1 || !key || Empty(rect) || !GetSafeHwnd()) {
        HideReadout(m_pPriceReadout);
        HideReadout(m_pTimeReadout);
        return;
    }
    const RECT plot = m_pEngine->GetPlotRect(area, rect);
    // The part of the engine's rectangle right of the plot, at the same height: its scale column,
    // where the value is shown.
    const RECT scale{plot.right, plot.top, rect.right, plot.bottom};
    CString value, time;
    POINT vp{}, tp{};
    // The dates are written in the time-scale strip.
    const RECT mainPlot = m_pEngine->GetPlotRect(0, MainEngineRect());
    const RECT axis{mainPlot.left, m_layout.timeScale.top, m_layout.priceScale.right, m_layout.timeScale.bottom};
    m_pEngine->CalcCrosshairReadout(key, m_toolValue.point, area, plot, scale, axis, &value, &time, &vp, &tp, 0,
                                    m_toolValue.extra);
    // Each read-out stands alone: an empty text hides that one and leaves the other in place.
    if (!value.IsEmpty()) PlaceReadout(m_pPriceReadout, value, vp, false);
    else HideReadout(m_pPriceReadout);
    if (!time.IsEmpty()) PlaceReadout(m_pTimeReadout, time, tp, true);
    else HideReadout(m_pTimeReadout);
}

// ---- messages ----

int CStrategyKChart::OnCreateChart() {
    // The read-outs start without WS_VISIBLE and appear only through PlaceReadout. A pointer is
    // stored only after its window exists, so a failure leaves the member as it was.
    for (CToolYValueWnd** readout : {&m_pPriceReadout, &m_pTimeReadout}) {
        auto* wnd = new CToolYValueWnd;
        if (!wnd->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, RECT{0, 0, 1, 1}, this, kReadoutId)) {
            delete wnd;
            return -1;
        }
        wnd->SetColorSet(ColorSet());
        *readout = wnd;
    }
    m_pEngine->SetModeData(&m_modeData);
    if (!m_btnFreq.Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER, CRect(0, 0, kButtonSize, kButtonSize),
                          this, kFreqButtonId))
        return -1;
    // The button's picture, and another while the mouse is over it.
    if (!m_freqPictures.Load(kButtonBitmap, kButtonActiveBitmap)) return -1;
    m_freqPictures.Apply(m_btnFreq);
    m_btnFreq.SetDisplayStyle(2, TRUE);
    m_btnFreq.SetNoFocus(TRUE);
    CStockMgr2* mgr = StockMgr();
    if (!mgr || !mgr->AddNotifyWnd(m_hWnd)) return -1;
    // Set right after the step succeeds. Returning -1 later makes the system destroy the window,
    // and OnDestroyChart then undoes exactly what was registered.
    m_bRegistered = true;
    if (!mgr->AddPoolStockKey(m_strSymbol)) return -1;
    m_bPooled = true;
    RequestBarData();
    return 0;
}

void CStrategyKChart::OnSizeChart(UINT type, int cx, int cy) {
    // Minimising keeps the bars and layout of the last real size, so nothing has to be loaded when
    // the window is restored.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    const int oldWidth = m_nClientWidth;
    LayoutClient();
    // Capacity depends on the width alone, so a new height needs only new ranges. A chart still
    // without data tries to load on any resize.
    if (m_nClientWidth != oldWidth || !m_pEngine->GetPriceSeries()) Reload();
    else PrepareAreas();
    MoveButton();
    RepaintAll(FALSE);
}

void CStrategyKChart::OnDestroyChart() {
    // Done here because the handle is still valid. The pool entry is kept longer and is released
    // by the destructor.
    if (m_bRegistered && StockMgr()) StockMgr()->RemoveNotifyWnd(m_hWnd);
    m_bRegistered = false;
    // The read-outs go with their windows.
    m_pPriceReadout = nullptr;
    m_pTimeReadout = nullptr;
}

// Draws what falls inside clip, which is the whole client or one changed rectangle. It also shows
// or hides the frequency button according to the room left, so it depends on LayoutClient having
// run for the current size.
void CStrategyKChart::Draw(CDC* dc, const RECT& clip) {
    if (!dc) return;
    RECT client{0, 0, m_nClientWidth, m_nClientHeight};
    CColorSet* colors = m_pPaintColors ? m_pPaintColors : ColorSet();
    const StrategyKChartLayout& l = m_layout;
    const int fontHeight = std::max(m_nFontHeight, 1);
    const bool roomy = (l.price.bottom - l.price.top) >= fontHeight && (l.chart.right - l.chart.left) > 15;
    if (m_btnFreq.GetSafeHwnd()) {
        const bool show = roomy && l.chart.right - l.chart.left >= kButtonSize;
        // ShowWindow is called only on a change, so that an ordinary paint does not set off
        // another one.
        if (show != (m_btnFreq.IsWindowVisible() != FALSE)) m_btnFreq.ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    }
    // The engine fills what it draws; the background is filled where the
    // paint reaches beyond the engine's rectangles.
    const RECT main = MainEngineRect(), sub = SubEngineRect();
    RECT inside{}, fill;
    // True when clip lies entirely within one engine rectangle; equality with the intersection is
    // the test for containment. Filling behind the engine can then be left out.
    const bool covered = (IntersectRect(&inside, &clip, &main) && EqualRect(&inside, &clip)) ||
                         (IntersectRect(&inside, &clip, &sub) && EqualRect(&inside, &clip));
    // The test is on the colours and not on the key, because during a partial paint the stored key
    // may itself be null and must then be taken as it is.
    CStockKey* key = m_pPaintColors ? m_pPaintKey : GetStockKey();
    const bool data = key && m_pEngine->GetPriceSeries();
    if (!(roomy && data && covered)) {
        // The client colour goes first and the chart colour over it, since the chart area lies
        // inside the client.
        if (IntersectRect(&fill, &client, &clip)) dc->FillSolidRect(&fill, colors->GetColor(20));
        if (IntersectRect(&fill, &l.chart, &clip)) dc->FillSolidRect(&fill, colors->GetColor(41));
    }
    m_nBarXOffset = CalcBarXOffset(m_pEngine->GetTotalBarCount(), m_nCapacity, l.chart, m_bars.first, m_bars.last);
    auto frame = [&](const RECT& r) {
        if (Empty(r) || !Meets(r, clip)) return;
        CBrush brush(colors->GetColor(70));
        dc->FrameRect(&r, &brush);
    };
    if (roomy && data) {
        m_pEngine->SetColorSet(colors);
        // A paint within one title line (a trade changed its texts) draws
        // that line alone.
        const bool subShown = !m_pEngine->GetSubIndicators().empty();
        for (int chart = 0; chart < (subShown ? 2 : 1); ++chart) {
            const RECT band = m_pEngine->GetTitleRect(chart);
            // Needs an earlier paint, because only then does the engine's title rectangle match
            // something on screen. When clip fits in the title line the method ends here, so bars
            // and axis are not drawn at all.
            if (!Empty(band) && m_paintedSize.cx > 0 && IntersectRect(&inside, &clip, &band) &&
                EqualRect(&inside, &clip)) {
                m_pEngine->DrawTitleLine(dc, key, chart);
                return;
            }
        }
        if (Meets(main, clip)) m_pEngine->DrawMainChart(dc, key, main);
        if (subShown && Meets(sub, clip)) m_pEngine->DrawSubChart(dc, key, 1, sub);
        // The dates in the time-scale strip, under the volume area.
        if (Meets(l.timeScale, clip)) m_pEngine->DrawMainTimeAxis(dc, key, l.timeScale, colors->GetColor(74), DigitFont());
    } else {
        // Without data or enough room, the empty areas are outlined so the chart keeps its shape.
        frame(l.price);
        frame(l.volume);
    }
}

void CStrategyKChart::OnPaintChart() {
    // Constructed before any return, because it validates the update region; without it WM_PAINT
    // would keep arriving for an empty client.
    CPaintDC paint(this);
    RECT client{};
    GetClientRect(&client);
    if (Empty(client)) return;
    if (!m_pMemDC) m_pMemDC = std::make_unique<CMemDC>();
    // If no buffer can be had, the chart is drawn straight to the window, and always in full.
    CDC* mem = m_pMemDC->GetDC(client.right, client.bottom);
    CDC* dc = mem ? mem : &paint;
    const bool sameSize = m_paintedSize.cx == client.right && m_paintedSize.cy == client.bottom;
    // Patching is possible only when the buffer still holds a complete picture of this size. A
    // paint that nobody asked for through the list, such as one after being uncovered, finds it
    // empty and draws everything.
    if (mem && sameSize && !m_bDirtyAll && !m_dirty.empty()) {
        // The partial update: each rectangle drawn under its own clip and
        // copied; the engine works out its ranges once for them all.
        m_pEngine->BeginPaintBatch();
        // The scheme and the key once for all the rectangles.
        m_pPaintKey = GetStockKey();
        m_pPaintColors = ColorSet();
        for (const RECT& r : m_dirty) {
            // The saved state brings back the full clip region; without it each rectangle would be
            // cut down to its overlap with those before it.
            const int saved = mem->SaveDC();
            mem->IntersectClipRect(r.left, r.top, r.right, r.bottom);
            Draw(mem, r);
            mem->RestoreDC(saved);
            paint.BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, mem, r.left, r.top, SRCCOPY);
        }
        m_pPaintColors = nullptr;
        m_pPaintKey = nullptr;
        m_pEngine->EndPaintBatch();
    } else {
        Draw(dc, client);
        if (mem) paint.BitBlt(0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
    }
    m_paintedSize = SIZE{client.right, client.bottom};
    // Cleared only after painting, because the loop above reads the list. From here on, the next
    // partial update can build on this picture.
    m_dirty.clear();
    m_bDirtyAll = false;
}

LRESULT CStrategyKChart::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        // The base class finishes its own creation first, since OnCreateChart makes child windows
        // and registers this handle. A result of -1 from either one stops the creation.
        const LRESULT r = CToolPaneBase::WindowProc(message, wParam, lParam);
        if (r == -1) return -1;
        return OnCreateChart();
    }
    case WM_SIZE:
        CToolPaneBase::WindowProc(message, wParam, lParam);
        OnSizeChart(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    // Reports the background as erased, because the paint covers the client itself and a separate
    // erase would show as flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: OnPaintChart(); return 0;
    case WM_SETCURSOR: {
        // The arrow over the frequency button, whatever the chart shows.
        POINT pt{};
        RECT button{};
        // Over the button means either that the system names it as the window under the cursor or
        // that the cursor's screen position lies in its rectangle. A hidden button does not count.
        const bool over = m_btnFreq.GetSafeHwnd() && m_btnFreq.IsWindowVisible() &&
                          (reinterpret_cast<HWND>(wParam) == m_btnFreq.GetSafeHwnd() ||
                           (::GetCursorPos(&pt) && (m_btnFreq.GetWindowRect(&button), ::PtInRect(&button, pt))));
        if (!over) return DefWindowProc(message, wParam, lParam);
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        DefWindowProc(message, wParam, lParam);
        return TRUE;
    }
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_LBUTTONUP:
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_RBUTTONUP:
    case WM_MOUSEMOVE: case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR:
        // No drawing tool works on this chart: the mouse and the keys get
        // the window's default handling, so a click here never takes over
        // the tool the user is drawing with on another chart.
        return DefWindowProc(message, wParam, lParam);
    case WM_DESTROY:
        OnDestroyChart();
        break;
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        if (id == kFreqButtonId && HIWORD(wParam) == BN_CLICKED) {
            OnFrequencyButton();
            return 0;
        }
        if (id >= kFirstFreqCmd && id <= kLastFreqCmd) {
            OnFrequencyCommand(id);
            return 0;
        }
        break;
    }
    case kQuoteNotifyMsg: {
        CStockKey* key = GetStockKey();
        if (!key) return 0;
        // The chart's key takes the notification first, as the pool's did.
        switch (static_cast<int>(wParam)) {
        case VDS_QUOTE: case VDS_QUOTE_TICK: case VDS_TICK: case VDS_TICK_RELOAD:
        case VDS_DB_DATA: case VDS_BAR_DATA: case VDS_HIST_DAY: {
            const char* rec = reinterpret_cast<const char*>(lParam);
            // Reads at most 19 characters, so a name that fills the field without a terminator is
            // handled. The length is compared too, which keeps a longer name with the same
            // beginning from matching.
            if (rec && strnlen(rec, 19) == static_cast<size_t>(key->GetID().GetLength()) &&
                std::strncmp(rec, key->GetID().GetString(), 19) == 0)
                key->OnVDSDataNotify(wParam, lParam);
            break;
        }
        case VDS_SYMBOL_TABLE:
        case VDS_EXCH_SYMBOL_CHANGE:
            // These notifications go to the key only when they carry data, but OnQuoteNotify below
            // runs either way and reloads.
            if (lParam) key->OnVDSDataNotify(wParam, lParam);
            break;
        default: break;
        }
        // The symbol passed is the key's own ID, so the first check in OnQuoteNotify holds here
        // and records about other symbols are sorted out inside it. The key must take its data
        // before this call, because the reload reads from it.
        return OnQuoteNotify(wParam, lParam, key->GetID().GetString());
    }
    default: break;
    }
    return CToolPaneBase::WindowProc(message, wParam, lParam);
}
