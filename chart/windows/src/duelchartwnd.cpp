// CDuelChartWnd: creation, loading both symbols' bars, the shared time axis,
// the window of slots, scrolling, keys, zoom and the quote notifications.
#include "chart/duelchartwnd.h"
#include "common/symbol/symboleditbar.h"
#include "kit/xtpcommandbarsdefs.h"

#include "chart/tadataseries.h"
#include "chart/taobj.h"
#include "chart/toolmgr.h"
#include "chart/toolyvaluewnd.h"
#include "chartwndutil.h"
#include "common/paint/colorset.h"
#include "pages/records/panerecord.h"
#include "dizi/qviconbutton.h"
#include "dizi/qvtooltip.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cmath>

// Charts the pane's symbol and a compare symbol together on one time axis, with a CTAObj engine
// for each. Reload applies the settings, loads both histories through LoadBars and puts the view
// at the newest bar, while Recalc, Scroll and OnQuoteUpdated cut a new window from the bars
// already held. These paths share one order: the main engine takes its window, LoadSecondWindow
// fits the compare symbol to the main series, AlignTimeAxis builds the slots from the main bars,
// and then come the price ranges and the scroll bar. The window is held as first and last visible
// slot, where slots past the last bar are the blank right margin. Painting is asked for by the
// callers through RepaintNow, which puts it off while the page is busy.
IMPLEMENT_DYNCREATE(CDuelChartWnd, CTABaseWnd)

BEGIN_MESSAGE_MAP(CDuelChartWnd, CTABaseWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_BN_CLICKED(CDuelChartWnd::kCompareButtonId, OnCompareButton)
    ON_MESSAGE(WM_SHOW_SYMBOL_BAR, OnSymbolBarDue)
    ON_XTP_EXECUTE(kSymbolEditControlId, OnSymbolTyped)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnTipText)
END_MESSAGE_MAP()

using chartwnd::IsMinuteFreq;
using chartwnd::IsTickFreq;

// Both engines exist from construction on, so the methods below use m_main and m_second without a
// null check. The compare key is different: it stays null until LoadSecondSymbol has set one up,
// and has to be tested.
CDuelChartWnd::CDuelChartWnd()
    : m_main(std::make_unique<CTAObj>()), m_second(std::make_unique<CTAObj>()), m_memDC(std::make_unique<CMemDC>()) {}

CDuelChartWnd::~CDuelChartWnd() {
    if (m_secondKey) m_secondKey->Reset();
}

// With WS_CLIPCHILDREN the chart's own painting leaves out the area of its child windows, such as
// the compare button and the cross-hair value windows, so a repaint does not draw over them.
BOOL CDuelChartWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPCHILDREN;
    return CTABaseWnd::PreCreateWindow(cs);
}

// Builds the child controls once the base window exists. Returning -1 makes the creation of the
// whole window fail, so after success the button, its tip and both value windows are there.
int CDuelChartWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CTABaseWnd::OnCreate(cs) == -1) return -1;
    EnsureFonts();
    m_compareButton = std::make_unique<CQVIconButton>();
    if (!m_compareButton->Create("", WS_CHILD | BS_CENTER, CRect(0, 0, 0, 0), this, kCompareButtonId)) return -1;
    m_compareButton->SetDisplayStyle(2, FALSE);
    m_compareButton->SetNoFocus(TRUE);
    CColorSet* colors = GetColorSet();
    static constexpr int kCellOfStyle[6] = {0, 2, 1, 5, 3, 4};
    const int style = colors ? colors->GetStyle() : 0;
    // The colour style picks a cell of the button bitmap through the table, style 3 giving cell 5
    // for example. A style outside 0 to 5 uses entry 0. OnColorSetChanged holds the same table,
    // and the two must stay equal.
    m_compareButton->SetBitmap(kCompareBitmap, 16, 16, kCellOfStyle[style >= 0 && style < 6 ? style : 0],
                               RGB(192, 192, 192));
    m_buttonTip = std::make_unique<CQVToolTip>();
    if (!m_buttonTip->Create(this)) return -1;
    CString tip;
    if (tip.LoadString(kCompareTipString)) {
        // Only the text before the first full stop becomes the tip; a text without one is used
        // whole.
        const int dot = tip.Find('.');
        if (dot >= 0) tip = tip.Left(dot);
        m_buttonTip->AddWindowTool(m_compareButton.get(), tip);
    }
    EnableToolTips(TRUE);
    // The two cross-hair value windows (main symbol, compare symbol).
    for (CToolYValueWnd*& wnd : m_valueWnd) {
        // The loop variable is a reference to the member pointer, so a window that could not be
        // created leaves null in its place; the other users of m_valueWnd test for that.
        wnd = new CToolYValueWnd;
        if (!wnd->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, RECT{0, 0, 0, 0}, this, kValueWndId)) {
            delete wnd;
            wnd = nullptr;
            return -1;
        }
    }
    return 0;
}

// The symbol bar's window is destroyed and its object released while the parent window still
// exists. The tool manager is told before the base handler runs, so that it can let go of this
// pane.
void CDuelChartWnd::OnDestroy() {
    KillTimer(kHoverTimer);
    if (m_symbolBar && m_symbolBar->GetSafeHwnd()) m_symbolBar->DestroyWindow();
    m_symbolBar.reset();
    if (CToolMgr* mgr = GetToolMgr()) mgr->OnPaneDestroyed(this);
    CWnd::OnDestroy();
}

CWnd* CDuelChartWnd::GetCompareButton() const { return m_compareButton.get(); }

bool CDuelChartWnd::IsTick() const { return IsTickFreq(GetFreq()); }

// m_textFont is the guard for the whole set: while it exists nothing is built again. A change of
// size therefore has to drop the fonts first, as OnFontChanged does.
void CDuelChartWnd::EnsureFonts() {
    if (m_textFont) return;
    constexpr const char* kFace = "Noto Sans CJK TC";
    // The record's text size: titles one size larger (text and digits),
    // scales and time labels in the size itself.
    const KChartViewSettings* s = GetModeData();
    // A missing record or a size of zero or less falls back to 12. With 12 the titles get 14, the
    // digits 13 and the scales 12; the negative heights passed to CreateFont ask for character
    // height rather than cell height.
    const int small = s && s->textHeight > 0 ? s->textHeight : 12;
    m_textFont = std::make_unique<CFont>();
    m_textFont->CreateFont(-(small + 2), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kFace);
    m_digitFont = std::make_unique<CFont>();
    m_digitFont->CreateFont(-(small + 1), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kFace);
    m_smallFont = std::make_unique<CFont>();
    m_smallFont->CreateFont(-small, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kFace);
    // The drawing tools' value texts: the record's size four steps smaller,
    // no smaller than the smallest size of the font set.
    m_toolFont = std::make_unique<CFont>();
    m_toolFont->CreateFont(-std::max(small - kToolFontSteps, kSmallestFont), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                           DEFAULT_CHARSET, 0, 0, 0, 0, kFace);
    // The row heights used by the layout are measured from the fonts on a memory DC, which works
    // before anything has been painted. The old font is selected back at the end so that none of
    // the member fonts stays selected in the DC.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    TEXTMETRIC tm{};
    CFont* old = dc.SelectObject(m_textFont.get());
    dc.GetTextMetrics(&tm);
    m_textHeight = static_cast<int>(tm.tmHeight);
    dc.SelectObject(m_digitFont.get());
    dc.GetTextMetrics(&tm);
    m_digitHeight = static_cast<int>(tm.tmHeight);
    dc.SelectObject(m_smallFont.get());
    dc.GetTextMetrics(&tm);
    m_smallHeight = static_cast<int>(tm.tmHeight);
    dc.SelectObject(old);
}

// ---- the compare symbol ----------------------------------------------------------------------------

CString CDuelChartWnd::GetCompareSymbol() const {
    KChartViewSettings* s = GetModeData();
    if (!s) return CString();
    // Without a compare symbol the main symbol is shown alone.
    CString symbol = s->compareSymbol;
    symbol.Trim();
    if (symbol.IsEmpty()) {
        symbol = s->symbol;
        symbol.Trim();
    }
    return symbol;
}

// Differs from GetCompareSymbol in the empty case: that one falls back to the main symbol so the
// second engine has something to load, while this one answers FALSE. The comparison is made on
// trimmed text and is case-sensitive.
BOOL CDuelChartWnd::IsTwoSymbols() const {
    KChartViewSettings* s = GetModeData();
    if (!s) return FALSE;
    CString compare = s->compareSymbol;
    compare.Trim();
    CString mainSymbol = s->symbol;
    mainSymbol.Trim();
    return !compare.IsEmpty() && compare != mainSymbol;
}

void CDuelChartWnd::OnCompareButton() {
    if (CWnd* pane = GetParent()) pane->SendMessage(WM_COMMAND, kCompareCommand, 0);
}

// Makes or keeps the compare symbol's key and asks for its data. A key is replaced only when the
// symbol text differs from the one it was set up with; the data requests below go out on each
// successful call, also for a kept key.
BOOL CDuelChartWnd::LoadSecondSymbol() {
    const CString symbol = GetCompareSymbol();
    if (symbol.IsEmpty()) return FALSE;
    if (!m_secondKey || m_secondSymbol != symbol) {
        // The old key is reset and both key and symbol text are cleared before the new key is
        // tried. If Setup fails the chart holds no key, and the next call tries again instead of
        // taking the old text for a match.
        if (m_secondKey) m_secondKey->Reset();
        m_secondKey.reset();
        m_secondSymbol.Empty();
        auto key = std::make_unique<CTAStockKey>();
        if (!key->Setup(symbol)) return FALSE;
        m_secondKey = std::move(key);
        m_secondSymbol = symbol;
    }
    m_secondKey->UpdateQuote();
    m_secondKey->UpdateTick(IsMinuteFreq(GetFreq()) ? 51 : 1, 0, 0);
    if (KChartViewSettings* s = GetModeData(); s && s->showDR) m_secondKey->UpdateDBData(DB_DIVIDENDS, "");
    return TRUE;
}

void CDuelChartWnd::RequestDRData() {
    KChartViewSettings* s = GetModeData();
    if (!s || !s->showDR) return;
    if (CStockKey* key = GetStockKey()) key->UpdateDBData(DB_DIVIDENDS, "");
    if (m_secondKey) m_secondKey->UpdateDBData(DB_DIVIDENDS, "");
}

// Reads the close, date and time of the main symbol's last bar; each output pointer may be null.
// On FALSE (no key, no bars or no bar info) the outputs are left as they were.
BOOL CDuelChartWnd::GetNewestBarValue(double* value, int* date, int* time) {
    CStockKey* key = GetStockKey();
    int close = 0, d = 0, t = 0;
    if (!key || m_main->GetTotalBarCount() <= 0 || !m_main->GetLastBarInfo(key, &close, &d, &t, true)) return FALSE;
    if (value) *value = close;
    if (date) *date = d;
    if (time) *time = t;
    return TRUE;
}

// Feeds the newest bar to the tool as if it had been pointed at: UpdateValue hands over value and
// time, EndUpdate closes that update, and the follow flag keeps the tool on the end. Without an
// active tool or a bar nothing happens.
void CDuelChartWnd::FollowNewestBar(BOOL mode) {
    CToolMgr* mgr = GetToolMgr();
    if (!mgr || !mgr->IsToolOn(this)) return;
    double value = 0;
    int date = 0, time = 0;
    if (!GetNewestBarValue(&value, &date, &time)) return;
    mgr->UpdateValue(this, mode, value, date, time);
    mgr->EndUpdate(this, mode);
    SetFollowLatest(TRUE);
}

// Switching a tool off needs no work here. When one is switched on, the current tool is cancelled
// first, and the new one is attached only if there is a newest bar to start from; with an empty
// chart it stays cancelled.
void CDuelChartWnd::OnToolChanged(BOOL on) {
    if (!on) return;
    CToolMgr* mgr = GetToolMgr();
    if (!mgr) return;
    CancelTool();
    double value = 0;
    int date = 0, time = 0;
    if (!GetNewestBarValue(&value, &date, &time)) return;
    AttachTool();
    mgr->UpdateValue(this, TRUE, value, date, time);
    mgr->EndUpdate(this, TRUE);
    SetFollowLatest(TRUE);
}

void CDuelChartWnd::ReattachTool() {
    CToolMgr* mgr = GetToolMgr();
    if (!mgr || !mgr->IsToolOn(this)) return;
    mgr->CancelTool(this);
    AttachTool();
    FollowNewestBar(TRUE);
}

// ---- arithmetic ------------------------------------------------------------------------------------

int CDuelChartWnd::BarsFit(int width, int barWidth) {
    // Two pixels of the width are kept out of the count, so 802 pixels at bar width 8 give 100
    // slots. A tiny width or a zero bar width still gives a usable result of at least 1.
    if (width < 3) return 1;
    return std::max((width - 2) / std::max(barWidth, 1), 1);
}

// Blank slots kept after the last bar: a fifth of the view for ticks (100 slots give 20),
// otherwise 3. Views of 1 to 3 slots keep one slot for a bar, so 3 slots give a margin of 2 and 1
// slot gives 0.
int CDuelChartWnd::CalcRightMargin(bool tick, int bars) {
    if (bars > 3) return tick ? bars / 5 : 3;
    if (bars >= 1) return bars - 1;
    return 0;
}

// Splits a slot window into real bars and blanks. With 500 bars, 100 slots and the window 403 to
// 502, three slots lie past the last bar, so 97 bars are shown.
CDuelChartWnd::WindowCounts CDuelChartWnd::CalcWindow(int barsInView, int first, int last, int period, int total) {
    WindowCounts w;
    w.rightBlank = last < total ? 0 : last - total + 1;
    w.shown = std::max(barsInView - w.rightBlank, 0);
    // The lead is the number of bars before the window that the indicators need: period minus one,
    // limited by the bars that exist there. Period 20 at first slot 403 gives 19. At least one is
    // taken when there is an earlier bar, and none at slot 0.
    w.lead = std::max(first > 0 ? 1 : first, std::min(period - 1, first));
    w.lead = std::max(w.lead, 0);
    return w;
}

// Gives both price ranges the same ratio of high to low, so that equal percentage moves have equal
// height on a log scale. The larger ratio wins and the other range is widened; ranges with a low
// of zero or less, or a high under the low, are left unchanged.
void CDuelChartWnd::EqualiseRanges(double* max1, double* min1, double* max2, double* min2) {
    if (!max1 || !min1 || !max2 || !min2) return;
    if (*min1 <= 0 || *min2 <= 0 || *max1 < *min1 || *max2 < *min2) return;
    const double r = std::max(*max1 / *min1, *max2 / *min2);
    auto widen = [r](double* hi, double* lo) {
        if (*hi / *lo >= r) return;
        // Widening keeps the product of high and low, so the geometric middle stays put. For
        // 110/100 beside 60/50 the target ratio is 1.2, and the first range becomes about 114.9 to
        // 95.7 while the second stays as it is.
        const double g = *hi * *lo;
        *hi = std::sqrt(g * r);
        *lo = std::sqrt(g / r);
    };
    widen(max1, min1);
    widen(max2, min2);
}

// Maps a price to a pixel row, the maximum at the top. In a band of 0 to 100 with prices from 200
// down to 100, a close of 150 falls on row 50 linearly and on row 42 in log scale.
int CDuelChartWnd::CloseToY(double close, int top, int bottom, double max, double min, bool log) {
    // Logarithms need all three values positive; otherwise the linear mapping is used even when
    // log is asked for.
    if (log && close > 0 && max > 0 && min > 0) {
        close = std::log(close);
        max = std::log(max);
        min = std::log(min);
    }
    // A flat range would divide by zero, so its price goes to the middle of the band.
    if (max == min) return top + (bottom - top) / 2;
    return static_cast<int>(top + (bottom - top) * (max - close) / (max - min) + 0.5);
}

// ---- loading ---------------------------------------------------------------------------------------

BOOL CDuelChartWnd::Reload() {
    // Starts the chart again from the settings: the view ends at the newest slot afterwards,
    // whatever was scrolled before. Recalc is the counterpart that keeps the position.
    KChartViewSettings* s = GetModeData();
    const bool log = s && s->coord == 2;
    m_main->SetLogScale(log);
    m_second->SetLogScale(log);
    RECT client{};
    GetClientRect(&client);
    Layout(client);
    m_main->SetColorSet(GetColorSet());
    m_second->SetColorSet(GetColorSet());
    // The figures drawn for the pane's symbol.
    CPaneRecord* record = GetPaneData();
    // The pane's stored figures are selected by symbol. The key is switched only when it names
    // another symbol, compared without regard to case.
    if (CStockKey* key = GetStockKey(); record && key) {
        CString current;
        record->GetToolDataKey(current);
        if (current.CompareNoCase(key->GetID()) != 0) record->SetToolKey(key->GetID());
    }
    const BOOL second = LoadSecondSymbol();
    // The compare symbol's title row is measured with its key.
    if (second) Layout(client);
    // When loading fails the slots are cleared and the host receives a zeroed scroll range, so the
    // pane's scroll bar does not keep the extent of the previous symbol.
    if (!second || !LoadBars()) {
        m_totalSlots = 0;
        m_aligned.clear();
        if (CTAChartHost* host = GetKChartPane()) {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
            host->SetChartScrollInfo(info);
        }
        return FALSE;
    }
    SetScrollBar();
    UpdateHighLowMarks();
    return TRUE;
}

// Loads both histories, decides slots and margin, and cuts the first window at the right end.
// Reload has to have set up the compare key before; without it, or for a main symbol without
// prices, nothing is loaded.
BOOL CDuelChartWnd::LoadBars() {
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    CColorSet* colors = GetColorSet();
    m_main->SetColorSet(colors);
    m_second->SetColorSet(colors);
    if (!key || !s || !m_secondKey || CTAObj::IsNoPriceSymbol(key)) return FALSE;
    const int freq = GetFreq();
    CTAChartHost* host = GetKChartPane();
    for (CTAObj* e : {m_main.get(), m_second.get()}) {
        e->SetFrequency(freq);
        e->SetShowTSEKData(host && host->IsShowTSEKData());
        // The engines get a copy of the chart settings with main type 0 and no sub charts, so the
        // pane's own record keeps its chart type and indicators.
        KChartSettings c = s->chart;
        c.main.type = 0;
        c.subs.clear();
        e->SetChartSettings(c);
    }
    RECT client{};
    GetClientRect(&client);
    // Before the window has a size, a fixed slot count stands in so that history can be loaded
    // already; OnSize works the real count out later.
    m_barsInView = IsRectEmpty(&client) ? kUnsizedSlots : BarsFit(ChartWidth(), s->GetBarWidth());
    m_rightMargin = CalcRightMargin(IsTick(), m_barsInView);
    m_main->SetRightMargin(m_rightMargin);
    if (!m_main->LoadHistory(colors, key, m_barsInView, true, 1) ||
        !m_second->LoadHistory(colors, m_secondKey.get(), m_barsInView, true, 1))
        return FALSE;
    const int total = m_main->GetTotalBarCount();
    // A view larger than the data shrinks to it: 40 bars with a margin of 3 in a view of 100 give
    // 43 slots, all visible, first slot 0 and last slot 42. With 500 bars the chart has 503 slots
    // and shows 403 to 502.
    if (m_barsInView < total + m_rightMargin) {
        m_totalSlots = total + m_rightMargin;
    } else {
        m_totalSlots = std::max(total + m_rightMargin, 1);
        m_barsInView = m_totalSlots;
    }
    SetLastVisible(m_totalSlots - 1);
    SetFirstVisible(m_barsInView < 1 ? m_lastVisible : m_lastVisible + 1 - m_barsInView);
    const WindowCounts w = CalcWindow(m_barsInView, m_firstVisible, m_lastVisible, m_main->GetMaxIndicatorPeriod(), total);
    m_lead = w.lead;
    // Bars to the right of the window, zero when the view stands at the end. Lead, shown and after
    // together tell the engine which piece of the history to cut.
    const int after = std::max(0, total - m_firstVisible - w.shown);
    if (!m_main->UpdateData(key, m_barsInView, w.shown, w.lead, 0, after, 0, m_lastVisible >= total - 1)) return FALSE;
    LoadSecondWindow(w);
    if (!AlignTimeAxis(false)) {
        m_aligned.clear();
        return FALSE;
    }
    CalcPriceRanges(TRUE);
    return TRUE;
}

// Has to run after the main engine's UpdateData, because the compare symbol is lined up with the
// main price series as that call left it. It asks for one bar more than the window shows.
void CDuelChartWnd::LoadSecondWindow(const WindowCounts& w) {
    if (!m_secondKey) return;
    // The compare symbol's bars that end at the main series' last bar.
    auto mainSeries = m_main->GetPriceSeries();
    m_second->ReloadFromLastBar(m_secondKey.get(), m_barsInView, w.shown + 1, 1, mainSeries.get());
    m_second->SetPeerBarCount(m_main.get());
}

void CDuelChartWnd::CollectMainKeys(std::vector<std::pair<int, int>>* out) const {
    out->clear();
    auto series = m_main->GetPriceSeries();
    if (!series || !series->GetBars()) return;
    const QVHistData* bars = series->GetBars();
    // The shown bars only: the series also holds the bars after the window,
    // which would push every shown bar off its slot.
    const int end = std::min(series->GetVisibleEnd(), series->GetRecordCount());
    // Starting after the lead leaves out the bars held only for indicator calculation. The key is
    // the calendar date and time; a bar without a date uses its trade date.
    for (int i = series->GetLead(); i < end; ++i) {
        const QVHistData& b = bars[i];
        out->emplace_back(b.date > 0 ? b.date : b.tradeDate, b.time);
    }
}

// Turns the main symbol's visible bars into the shared slots. Slots after the last bar are filled
// with date 0, which is how a blank slot is told from a dated one. FALSE means there are no main
// bars, and the callers then clear the slots.
BOOL CDuelChartWnd::AlignTimeAxis(bool endMode) {
    std::vector<std::pair<int, int>> keys;
    CollectMainKeys(&keys);
    if (keys.empty()) return FALSE;
    m_aligned = keys;
    while (static_cast<int>(m_aligned.size()) < m_barsInView) m_aligned.emplace_back(0, 0);
    const int entries = static_cast<int>(m_aligned.size());
    // The two modes differ when there are more keys than slots in view: with 102 keys and 100
    // slots, end mode shows 2 to 101 and the other mode 0 to 99.
    if (endMode) {
        m_lastSlot = entries - 1;
        m_firstSlot = std::max(entries - m_barsInView, 0);
    } else {
        m_firstSlot = 0;
        m_lastSlot = m_barsInView - 1;
    }
    return TRUE;
}

// Fits the window to a changed size or bar width without loading history, keeping the right edge
// where it can. The slot count and margin have to be settled before ClampWindow, which relies on
// both.
BOOL CDuelChartWnd::Recalc() {
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    if (!s || !key || !m_secondKey) return FALSE;
    const int total = m_main->GetTotalBarCount();
    m_barsInView = BarsFit(ChartWidth(), s->GetBarWidth());
    m_rightMargin = CalcRightMargin(IsTick(), m_barsInView);
    m_main->SetRightMargin(m_rightMargin);
    if (total + m_rightMargin < m_barsInView) m_barsInView = std::max(total + m_rightMargin, 1);
    const int shift = ClampWindow();
    const WindowCounts w = CalcWindow(m_barsInView, m_firstVisible, m_lastVisible, m_main->GetMaxIndicatorPeriod(), total);
    m_lead = w.lead;
    const int after = std::max(0, total - m_firstVisible - w.shown);
    if (!m_main->UpdateData(key, m_barsInView, w.shown, w.lead, 0, after, 0, m_lastVisible >= total - 1)) return FALSE;
    LoadSecondWindow(w);
    if (!AlignTimeAxis(shift < 0)) {
        m_aligned.clear();
        return FALSE;
    }
    CalcPriceRanges(FALSE);
    SetScrollBar();
    UpdateHighLowMarks();
    return TRUE;
}

// Pulls the window back inside the slots and returns how far the last slot moved to the left; a
// negative result means it moved right. With 100 slots in view and last slot 60 the first would be
// -39, so the window becomes 0 to 99 and the result is -39.
int CDuelChartWnd::ClampWindow() {
    const int total = m_main->GetTotalBarCount();
    m_totalSlots = m_barsInView < total + m_rightMargin ? total + m_rightMargin : m_barsInView;
    const int old = m_lastVisible;
    int last = std::min(m_lastVisible, m_totalSlots - 1);
    int first = last - m_barsInView + 1;
    if (first < 0) {
        last = m_barsInView - 1;
        first = 0;
    }
    SetLastVisible(last);
    SetFirstVisible(m_barsInView == 0 ? m_lastVisible : first);
    return old - m_lastVisible;
}

void CDuelChartWnd::SetScrollBar() {
    CTAChartHost* host = GetKChartPane();
    if (!host) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
    info.nMin = 0;
    // With 503 slots and a page of 100 the range is 0 to 502, so the thumb's furthest position is
    // 403, which is the first visible slot at the right end.
    info.nMax = m_totalSlots > 0 ? m_totalSlots - 1 : 0;
    info.nPage = static_cast<UINT>(std::max(m_barsInView, 0));
    info.nPos = info.nTrackPos = m_firstVisible;
    host->SetChartScrollInfo(info);
    // The window may have moved, so the anchors of the drawn figures are brought up to date along
    // with the scroll bar.
    ReanchorToolObjects(FALSE);
}

// Moves the window by n slots, negative to the left, and loads its data; repainting is left to the
// caller. FALSE also covers the case that the window was already at that end.
BOOL CDuelChartWnd::Scroll(int n) {
    CStockKey* key = GetStockKey();
    if (!key || !m_secondKey || m_totalSlots <= 0) return FALSE;
    const int minimum = 0, maximum = m_totalSlots - 1, page = std::max(m_barsInView, 1);
    int first, last;
    if (n < 0) {
        // The step is cut at the ends and n becomes the distance really moved: from first slot 30
        // a step of -100 gives first slot 0, n of -30 and, with 100 slots in view, last slot 99.
        first = std::max(m_firstVisible + n, minimum);
        n = first - m_firstVisible;
        last = first + page - 1;
    } else {
        last = std::min(m_lastVisible + n, maximum);
        n = last - m_lastVisible;
        first = last - page + 1;
    }
    if (first == m_firstVisible && last == m_lastVisible) return FALSE;
    const int total = m_main->GetTotalBarCount();
    const WindowCounts w = CalcWindow(m_barsInView, first, last, m_main->GetMaxIndicatorPeriod(), total);
    m_lead = w.lead;
    const int after = std::max(0, total - first - w.shown);
    if (!m_main->UpdateData(key, m_barsInView, w.shown, w.lead, 0, after, n, m_lastVisible >= total - 1)) return FALSE;
    LoadSecondWindow(w);
    SetFirstVisible(first);
    SetLastVisible(last);
    // An open dividend balloon belongs to a bar's old position, so it is closed when the window
    // moves.
    CloseDRBalloons();
    if (!AlignTimeAxis(n < 0)) {
        m_aligned.clear();
        return FALSE;
    }
    CalcPriceRanges(FALSE);
    m_totalSlots = m_barsInView < total + m_rightMargin ? total + m_rightMargin : std::max(total + m_rightMargin, 1);
    SetScrollBar();
    UpdateHighLowMarks();
    return TRUE;
}

// Breaks a long jump into moves of at most one view less a slot, so that neighbouring windows
// share a slot. With 100 slots in view a jump of 250 runs as 99, 99 and 52. A distance of zero
// counts as success.
BOOL CDuelChartWnd::ScrollInSteps(int n) {
    const int page = std::max(m_barsInView - 1, 1);
    while (std::abs(n) > page) {
        const int step = n > 0 ? page : -page;
        if (!Scroll(step)) return FALSE;
        n -= step;
    }
    return n == 0 ? TRUE : Scroll(n);
}

BOOL CDuelChartWnd::ScrollBy(int bars) {
    if (!Scroll(bars)) return FALSE;
    RepaintNow();
    return TRUE;
}

void CDuelChartWnd::OnHScroll(UINT code, UINT pos, CScrollBar*) {
    int step = 0;
    switch (code) {
    case SB_LINEDOWN:
    case SB_BOTTOM: step = 1; break;
    case SB_LINEUP:
    case SB_TOP: step = -1; break;
    // A page is one slot less than the view, so one bar of the old page stays visible for
    // orientation.
    case SB_PAGEUP: step = 1 - m_barsInView; break;
    case SB_PAGEDOWN: step = m_barsInView - 1; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The thumb gives an absolute first slot, turned into a distance from the present one
        // before scrolling.
        if (ScrollInSteps(static_cast<int>(pos) - m_firstVisible)) RepaintNow();
        return;
    default: return;
    }
    if (Scroll(step)) RepaintNow();
}

BOOL CDuelChartWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // An active drawing tool gets the key first, so the arrow keys can move it instead of the
    // chart.
    if (RouteKeyDownToTool(key, repeat, flags)) return TRUE;
    int step;
    switch (key) {
    case VK_PRIOR: step = 1 - m_barsInView; break;
    case VK_NEXT: step = m_barsInView - 1; break;
    case VK_HOME:
    case VK_END: step = 0; break;
    case VK_LEFT: step = -1; break;
    case VK_RIGHT: step = 1; break;
    default: return FALSE;
    }
    // A recognised key counts as handled even when the view cannot move. Home and End are taken in
    // the same way with a step of 0 and leave the view alone.
    if (step != 0 && Scroll(step)) RepaintNow();
    return TRUE;
}

void CDuelChartWnd::OnZoomCommand(UINT id) {
    KChartViewSettings* s = GetModeData();
    if (!s) return;
    const int blank = IsTick() ? s->tickNullSize : s->nullSize;
    // The most slots that have anything to show: the bars held plus the blank size of the settings
    // for this frequency.
    const int room = std::max(blank, 0) + m_main->GetTotalBarCount();
    const int oldStep = s->zoomStep;
    if (id == 8552) {
        // When the view already covers everything, narrower bars would bring in no further bars,
        // so the step is not taken.
        if (m_barsInView >= room) return;
        s->NarrowerBarStep();
    } else if (id == 8553) {
        // Widens at least one step and goes on while more slots would fit than there is room for,
        // since such a step would not yet narrow the view onto fewer bars. With room for 60, steps
        // giving 200, 100 and 50 slots would stop at 50. It also ends when no wider step is left.
        while (s->WiderBarStep() && BarsFit(ChartWidth(), s->GetBarWidth()) > room) {
        }
    } else if (id == 8554) {
        // Resetting the zoom loads the chart again and so returns to the newest bar, where the two
        // stepwise commands keep the position through Recalc.
        s->ResetZoom();
        if (CTAChartHost* host = GetKChartPane()) host->OnChartSettingsWritten();
        Reload();
        FollowNewestBar(TRUE);
        RepaintNow();
        return;
    } else {
        return;
    }
    if (s->zoomStep == oldStep) return;
    if (CTAChartHost* host = GetKChartPane()) host->OnChartSettingsWritten();
    Recalc();
    RepaintNow();
}

// ---- the pane's operations -------------------------------------------------------------------------

void CDuelChartWnd::ApplySettings() {
    CTABaseWnd::ApplySettings();
    Reload();
    RequestDRData();
    RepaintNow();
}

void CDuelChartWnd::CloseDRBalloons() {
    for (CDRMarks& marks : m_drMarks) marks.CloseBalloon();
}

void CDuelChartWnd::OnPaneMessage60E() {
    if (KChartViewSettings* s = GetModeData(); s && s->showDR) CloseDRBalloons();
}

void CDuelChartWnd::OnSymbolChanged() {
    Reload();
    FollowNewestBar(TRUE);
    if (KChartViewSettings* s = GetModeData(); s && s->showDR) CloseDRBalloons();
    RequestDRData();
    if (m_symbolBar && m_symbolBar->GetSafeHwnd())
        if (CStockKey* key = GetStockKey()) m_symbolBar->SetSymbolText(key->GetID());
    RepaintNow();
}

void CDuelChartWnd::OnHistoryReset() {
    Reload();
    if (KChartViewSettings* s = GetModeData(); s && s->showDR) CloseDRBalloons();
    RequestDRData();
    RepaintNow();
}

void CDuelChartWnd::OnLoginNotify(int state) {
    if (state == 0) Reload();
    RepaintNow();
}

void CDuelChartWnd::ResetLayout() {
    RECT client{};
    GetClientRect(&client);
    Layout(client);
    Recalc();
    RepaintNow();
}

int CDuelChartWnd::RecalcLayout() {
    ResetLayout();
    return 1;
}

CFont* CDuelChartWnd::GetToolValueFont() {
    EnsureFonts();
    return m_toolFont.get();
}

void CDuelChartWnd::OnFontChanged() {
    // All four fonts are dropped because EnsureFonts builds nothing while the text font exists.
    // The symbol bar must then be handed the new text font, as the one before has been destroyed.
    m_toolFont.reset();
    m_textFont.reset();
    m_digitFont.reset();
    m_smallFont.reset();
    EnsureFonts();
    if (m_symbolBar && m_symbolBar->GetSafeHwnd()) m_symbolBar->SetBarFont(m_textFont.get());
    RECT client{};
    GetClientRect(&client);
    Layout(client);
    if (m_main->GetTotalBarCount() > 0) Recalc();
    RepaintNow();
}

void CDuelChartWnd::OnFreqChanged() {
    Reload();
    // A drawing tool starts again on the new bars, at the newest one.
    ReattachTool();
    RepaintNow();
}

void CDuelChartWnd::OnIndicatorsChanged() {
    Reload();
    RepaintNow();
}

// Takes over new settings and does only the work the change needs. Either record passed in may be
// the pane's own; an old record that is null or the pane's own cannot show what changed, so the
// symbols then count as unchanged.
void CDuelChartWnd::OnSettingsChanged(KChartViewSettings* oldSettings, KChartViewSettings* newSettings, int) {
    KChartViewSettings* s = GetModeData();
    if (!s || !newSettings) return;
    // What changed, read before the copy (the old record may be the pane's).
    const bool known = oldSettings && oldSettings != s;
    const CString oldSymbol = known ? oldSettings->symbol : CString();
    const CString oldCompare = known ? oldSettings->compareSymbol : CString();
    const bool drBefore = known ? oldSettings->showDR : s->showDR;
    if (newSettings != s) *s = *newSettings;
    const bool log = s->coord == 2;
    m_main->SetLogScale(log);
    m_second->SetLogScale(log);
    const bool symbolsChanged = known && (oldSymbol != s->symbol || oldCompare != s->compareSymbol);
    // Dividend data is requested here only when its display was just switched on. For a changed
    // symbol OnSymbolChanged makes the request, and this test avoids asking twice.
    if (s->showDR && !drBefore && !symbolsChanged) RequestDRData();
    if (symbolsChanged) OnSymbolChanged();
    else Reload();
    RepaintNow();
}

void CDuelChartWnd::OnColorSetChanged() {
    m_main->SetColorSet(GetColorSet());
    m_second->SetColorSet(GetColorSet());
    if (m_compareButton && m_compareButton->GetSafeHwnd()) {
        static constexpr int kCellOfStyle[6] = {0, 2, 1, 5, 3, 4};
        CColorSet* colors = GetColorSet();
        const int style = colors ? colors->GetStyle() : 0;
        m_compareButton->SetBitmap(kCompareBitmap, 16, 16, kCellOfStyle[style >= 0 && style < 6 ? style : 0],
                                   RGB(192, 192, 192));
    }
    // The symbol-entry bar takes the new colours too.
    if (m_symbolBar && m_symbolBar->GetSafeHwnd())
        if (CColorSet* colors = GetColorSet()) {
            m_symbolBar->SetBackColor(colors->GetColor(20));
            m_symbolBar->SetTextColor(colors->GetColor(21));
            m_symbolBar->Invalidate(TRUE);
        }
    RepaintNow();
}

BOOL CDuelChartWnd::SupportsRequest(const TAChartRequest& request) {
    return request.kind == 258 && request.subKind == 32;
}

void CDuelChartWnd::GetChartAreaRect(int area, RECT* out) {
    if (out) *out = area == 0 ? m_chartRect : RECT{};
}

// The pane has passed the notification to the main key already, with the result in handled; here
// the compare key gets its turn. It is asked even when handled is set, because one message can
// concern both symbols.
void CDuelChartWnd::OnVDDataNotify(int kind, const char* data, BOOL handled) {
    if (!m_secondKey) return;
    const BOOL secondHandled = m_secondKey->OnVDSDataNotify(static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(data)) ? TRUE : FALSE;
    if (!handled && !secondHandled) return;
    switch (kind) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
    case VDS_TICK_RELOAD:
    case VDS_BAR_DATA:
        // These kinds replace bars or symbols as a whole, so the zoom goes back to its default and
        // everything is loaded anew. Quotes and ticks further down extend the last bar without a
        // reload.
        if (KChartViewSettings* s = GetModeData()) s->ResetZoom();
        if (!Reload()) break;
        if (kind == VDS_BAR_DATA) ReanchorToolObjects(TRUE);
        FollowNewestBar(TRUE);
        if (kind == VDS_EXCH_SYMBOL_CHANGE) RequestDRData();
        RepaintNow();
        break;
    case VDS_DB_DATA:
        // The dividend and rights events came.
        if (KChartViewSettings* s = GetModeData(); s && s->showDR) RepaintNow();
        break;
    case VDS_QUOTE:
    case VDS_QUOTE_TICK:
    case VDS_TICK:
        OnQuoteUpdated(GetStockKey());
        break;
    default:
        break;
    }
}

// Works new quotes into the last bars of both symbols. The key passed in is not used; the pane's
// own is read. The old last slot and bar count have to be taken before SyncLastBar, since the
// decision to follow the end depends on them.
BOOL CDuelChartWnd::OnQuoteUpdated(CStockKey*) {
    CStockKey* key = GetStockKey();
    if (!key || !m_secondKey || m_totalSlots <= 0) return FALSE;
    const int oldLast = m_lastVisible;
    const int oldTotal = m_main->GetTotalBarCount();
    const int b = m_main->SyncLastBar(key, 0);
    const int c = m_second->SyncLastBar(m_secondKey.get(), 0);
    const int total = m_main->GetTotalBarCount();
    // New bars: the window takes as many slots as the chart holds again.
    if (KChartViewSettings* s = GetModeData(); s && (b > 0 || c > 0))
        m_barsInView = BarsFit(ChartWidth(), s->GetBarWidth());
    // The view follows the end only if the last bar was in view before. With 500 bars a last slot
    // of 499 or more follows, while a view scrolled back to slot 400 stays there when one bar
    // arrives.
    const bool following = oldTotal == 0 || oldLast + b >= oldTotal - 1 || oldLast >= oldTotal - 1;
    bool reload = false;
    if ((IsTick() || IsMinuteFreq(GetFreq())) && b > 0) {
        // New intraday bars fill the blank slots on the right; when none is
        // left the chart starts again with a new margin.
        m_rightMargin -= b;
        if (m_rightMargin < 0) reload = true;
        else m_main->SetRightMargin(m_rightMargin);
    }
    if (reload) {
        Reload();
        RepaintNow();
        return TRUE;
    }
    m_totalSlots = total + m_rightMargin;
    if (m_barsInView >= m_totalSlots) m_barsInView = m_totalSlots;
    // Places the right edge: at the last slot when all slots fit; for ticks and minutes where it
    // was, unless the newest bar would lie beyond it; for other frequencies further right by the
    // number of new bars.
    if (following) {
        if (m_barsInView >= m_totalSlots) SetLastVisible(m_totalSlots - 1);
        else if (IsTick() || IsMinuteFreq(GetFreq())) SetLastVisible(oldLast >= oldTotal - 1 && b == 0 ? oldLast : std::max(oldLast, total - 1));
        else SetLastVisible(oldLast + b);
        SetFirstVisible(m_lastVisible - m_barsInView + 1);
    }
    const WindowCounts w = CalcWindow(m_barsInView, m_firstVisible, m_lastVisible, m_main->GetMaxIndicatorPeriod(), total);
    m_lead = w.lead;
    const int after = std::max(0, total - m_firstVisible - w.shown);
    if (!m_main->UpdateData(key, m_barsInView, w.shown, w.lead, 0, after, 0, following)) return FALSE;
    LoadSecondWindow(w);
    if (!AlignTimeAxis(false)) {
        m_aligned.clear();
        return FALSE;
    }
    const BOOL rangesChanged = CalcPriceRanges(FALSE);
    SetScrollBar();
    UpdateHighLowMarks();
    FollowToolsAfterUpdate(oldLast, total);
    // The cross-hair values were read off the old ranges.
    for (CToolYValueWnd* w : m_valueWnd)
        if (w && w->GetSafeHwnd() && (w->GetStyle() & WS_VISIBLE)) w->ShowWindow(SW_HIDE);
    // A full repaint is needed when the scale, the number of bars or the window changed. Otherwise
    // only the last value differs, and the cheaper partial repaint is enough.
    if (rangesChanged || b > 0 || c > 0 || m_lastVisible != oldLast) RepaintNow();
    else RepaintNewestBar();
    return TRUE;
}

void CDuelChartWnd::RepaintNewestBar() {
    if (!GetSafeHwnd()) return;
    if (IsPageBusy()) {
        m_repaintPending = TRUE;
        return;
    }
    // Same ranges and bars: the title rows and the newest bar's column (its
    // segment from the bar before, down to the time axis) change.
    InvalidateRect(&m_titleRect, FALSE);
    InvalidateRect(&m_secondTitleRect, FALSE);
    const int lastDated = LastDatedSlot();
    if (lastDated >= m_firstSlot && !IsRectEmpty(&m_chartRect)) {
        const RECT plot = CTAObj::LineChartPlot(m_chartRect, m_firstBarOffset);
        // The line to the newest close starts at the bar before, so the strip begins there,
        // limited to the first slot. A pixel or two is added at the sides and the right edge is
        // cut at the chart. Without a dated slot the whole window is repainted.
        const int from = std::max(lastDated - 1, m_firstSlot);
        RECT column{CTAObj::LineChartX(plot, from, m_firstSlot, m_lastSlot) - 1, m_chartRect.top,
                    std::min(CTAObj::LineChartX(plot, lastDated, m_firstSlot, m_lastSlot) + 2,
                             static_cast<int>(m_chartRect.right)),
                    m_timeAxisRect.bottom > m_chartRect.bottom ? m_timeAxisRect.bottom : m_chartRect.bottom};
        InvalidateRect(&column, FALSE);
    } else {
        Invalidate(FALSE);
    }
    UpdateWindow();
}

// Called after the window and its data are final, since it reads the new last slot. While the page
// is busy or no tool is active, nothing is touched.
void CDuelChartWnd::FollowToolsAfterUpdate(int oldLast, int total) {
    CToolMgr* mgr = GetToolMgr();
    if (!mgr || IsPageBusy() || !mgr->IsToolOn(this)) return;
    // The data inspector and the cross-hair stay on the newest bar.
    if (IsToolTracking() && m_lastVisible >= total - 1) FollowNewestBar(FALSE);
    if (m_lastVisible != oldLast && IsToolTracking()) {
        // The bars moved under a figure being placed: the placing ends.
        ::ReleaseCapture();
        SendMessage(WM_CANCELMODE);
        mgr->CancelTool(this);
        AttachTool();
        Invalidate(FALSE);
    }
}

// ---- size --------------------------------------------------------------------------------------------

void CDuelChartWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A minimised or empty window keeps its present layout, so the slot count is not worked out
    // from a width of zero.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    if (m_setUp) {
        Layout(RECT{0, 0, cx, cy});
        // With no bars yet the size change is the occasion to load them; with bars held it is
        // enough to fit the window to the new width, which keeps the scroll position.
        if (m_main->GetTotalBarCount() == 0) Reload();
        else Recalc();
    }
    m_lastSize = SIZE{cx, cy};
    Invalidate(FALSE);
}

// Paints at once through UpdateWindow instead of waiting for the next paint message. While the
// page is busy only a pending flag is set, and before the window exists the call does nothing.
void CDuelChartWnd::RepaintNow() {
    if (!GetSafeHwnd()) return;
    if (IsPageBusy()) {
        m_repaintPending = TRUE;
        return;
    }
    Invalidate(FALSE);
    UpdateWindow();
}
