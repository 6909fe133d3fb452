// The tick pane's quote table child: measuring and painting by draw style,
// value cells with their colours and marks, the middle bar and the best
// bid/ask table.
#include "panes/tick/quote/tickquotewnd.h"

#include "common/paint/colorset.h"
#include "common/paint/fieldcolor.h"
#include "common/stock/quotecheck.h"
#include "common/paint/texthelpers.h"
#include "dizi/fontref.h"
#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "dizi/qvtwostatebtn.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "zirevu/exchauth.h"

#include <algorithm>
#include <chrono>
#include <optional>

using namespace tickquote;

// Paints the quote table of the pane's symbol. The symbol's draw style decides which parts DrawAll
// stacks from top to bottom: label and value pairs, the middle bar with the two trade sides, a
// toggle row, and the best bid/ask table or the providers' list. Data notifications mostly set
// flags and ask for a repaint; the minute statistics and side values are then refreshed at the
// start of the next painting. Painting also records the value cells it draws, which hit testing
// reads, and keeps column widths between paintings until ResetMeasures marks the layout dirty.
IMPLEMENT_DYNCREATE(CTickQuoteWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickQuoteWnd, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETCURSOR()
    ON_COMMAND_RANGE(1101, 1102, OnToggleMarket)
END_MESSAGE_MAP()

namespace {

bool In(int v, int first, int last) { return v >= first && v <= last; }

// These fields take their colours from PriceColors in DrawValueCell, which may also replace the
// text by "--". Adding a field here therefore changes what is written as well as its colour.
bool IsPriceField(int f) {
    return In(f, 7, 9) || In(f, 17, 21) || In(f, 27, 31) || In(f, 48, 50) || f == 77 || In(f, 226, 228);
}

// Fields whose value width takes the room of a mark.
bool HasMarkRoom(int f) { return f == 37 || f == 48 || f == 78 || f == 79 || f == 225; }

constexpr UINT kStrSide1 = 39110;
constexpr UINT kStrSide2 = 39111;
constexpr UINT kStrSingleRowSymbol = 60085;
constexpr long long kSlowPaintMs = 10;

// The log object is built on first use and then shared by the timers of this table.
CQVLog& QuoteLog() {
    static CQVLog log("TickQuoteWnd");
    return log;
}

bool LogPerformance() {
    IAppServices* app = GetAppServices();
    return app && app->GetSettings().nLogPerformance != 0;
}

// Times one painting step while the application logs its performance and
// writes a line when the step took longer than kSlowPaintMs.
class PaintTimer {
public:
    // The setting is read once and kept in m_on, so a change of the setting during a painting step
    // cannot make the destructor measure from a start time that was not taken. The format pointer
    // is stored as it is and must outlive the timer; the callers pass string constants.
    PaintTimer(CStockKey* key, const char* format)
        : m_on(LogPerformance()), m_key(key), m_format(format) {
        if (m_on) m_start = std::chrono::steady_clock::now();
    }
    ~PaintTimer() {
        if (!m_on) return;
        const long long ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start).count();
        // The milliseconds are cut to whole numbers before the comparison, so 10.9 ms counts as 10
        // and writes nothing, while 11 ms writes a line. A null key is logged as an empty ID.
        if (ms > kSlowPaintMs) QuoteLog().Write(QVLOG_INFO, m_format, m_key ? m_key->GetID().GetString() : "",
                                                static_cast<int>(ms));
    }
    // A copy would write a second line for the same step when it is destroyed.
    PaintTimer(const PaintTimer&) = delete;
    PaintTimer& operator=(const PaintTimer&) = delete;

private:
    bool m_on;
    CStockKey* m_key;
    const char* m_format;
    std::chrono::steady_clock::time_point m_start;
};

// Each of these texts takes the symbol ID and then the milliseconds, in the order in which
// PaintTimer's destructor passes them. A new text has to keep one %s followed by one %d.
constexpr const char* kLogDrawAll = "[%s]TickQuoteWnd DrawAll over elapse(%d millisecs)!";
constexpr const char* kLogUpper = "[%s]TickQuoteWnd DrawUpperPart over elapse(%d millisecs)!";
constexpr const char* kLogBar = "[%s]TickQuoteWnd DrawBar over elapse(%d millisecs)!";
constexpr const char* kLogDown = "[%s]TickQuoteWnd DrawDownPart over elapse(%d millisecs)!";

constexpr const char* kLogQdtUpperCalc1 =
    "[%s]TickQuoteWnd DoDrawQDT_123() upper part CalcWidth1 over elapse(%d millisecs) error!";
constexpr const char* kLogQdtUpperCalc2 =
    "[%s]TickQuoteWnd DoDrawQDT_123() upper part CalcWidth2 over elapse(%d millisecs) error!";
constexpr const char* kLogQdtUpper = "[%s]TickQuoteWnd DoDrawQDT_123() upper part DrawData over elapse(%d millisecs) error!";
constexpr const char* kLogQdtDownCalc1 =
    "[%s]TickQuoteWnd DoDrawQDT_123() down part CalcWidth1 over elapse(%d millisecs) error!";
constexpr const char* kLogQdtDownCalc2 =
    "[%s]TickQuoteWnd DoDrawQDT_123() down part CalcWidth2 over elapse(%d millisecs) error!";
constexpr const char* kLogQdtBar = "[%s]TickQuoteWnd DoDrawQDT_123() middle part DrawBar over elapse(%d millisecs) error!";
constexpr const char* kLogQdtBars =
    "[%s]TickQuoteWnd DoDrawQDT_123() down part DrawData1 over elapse(%d millisecs) error!";
constexpr const char* kLogQdtNoBars =
    "[%s]TickQuoteWnd DoDrawQDT_123() down part DrawData2 over elapse(%d millisecs) error!";

} // namespace

CTickQuoteWnd::CTickQuoteWnd() {
    LoadLayoutTable();
    SetHearsAllSymbols(false);   // the table shows its pane's symbol only
}

CTickQuoteWnd::~CTickQuoteWnd() = default;

void CTickQuoteWnd::LoadLayoutTable() { m_table = MainLayoutTable(); }

std::span<const int> CTickQuoteWnd::Style4Upper(int symbolType) { return Style4UpperList(symbolType); }

const LayoutTable& CTickQuoteWnd::Style6Table() { return MainLayoutTable(); }

std::span<const int> CTickQuoteWnd::MeasuredUpper(int symbolType) { return MeasuredUpperList(symbolType); }

CString CTickQuoteWnd::GetFieldLabel(int field) {
    CStockKey* key = GetStockKey();
    return FieldLabel(field, key ? key->GetSymbolType() : 0);
}

// FALSE is returned only when there is no key. Style 0 can be handed back with that FALSE, and
// DrawAll tests for it separately as the style that draws nothing.
BOOL CTickQuoteWnd::GetDrawStyle(CStockKey* key, int& style) {
    style = 0;
    if (!key) return FALSE;
    style = DrawStyle(key->GetSymbolType(), key->GetSubType());
    return TRUE;
}

// Narrows the mode data's value to 1 or 2; a missing mode data object or another value counts as
// 2.
int CTickQuoteWnd::GetTSEMarket() {
    CTickModeData* data = GetHostModeData();
    const int v = data ? data->GetTSEMarket() : 2;
    return v == 1 ? 1 : 2;
}

int CTickQuoteWnd::GetFieldValueText(int field, CString& text) {
    return FieldValueText(GetStockKey(), field, GetTSEMarket(), text);
}

// The pointer leads into m_cells, which the next painting clears and fills again, so it must not
// be kept. If a field was painted in more than one place, the first one drawn is returned.
const CTickQuoteWnd::PaintedCell* CTickQuoteWnd::FindPaintedCell(int field) const {
    for (const PaintedCell& c : m_cells)
        if (c.field == field) return &c;
    return nullptr;
}

// Answers from the last painting: a field whose row did not fit has no cell and cannot be hit.
// Zero stands for no field under the point.
int CTickQuoteWnd::HitTest(CPoint point) const {
    for (const PaintedCell& c : m_cells)
        if (c.field != 1000 && c.rect.PtInRect(point)) return c.field;
    return 0;
}

// Both GetMarkWidth and DrawValueCell take their mark from here, so measuring and drawing agree on
// whether there is one. The key is used without a test; both callers check it first.
tickquote::Mark CTickQuoteWnd::MarkOf48(CStockKey* key, int value) {
    MarkInput in;
    const int exchange = key->GetExchID();
    const int entitlement = key->GetField(714);
    in.inTradingTime = CExchAuthUtil::IsInTradingTime(key->GetField(5)) != FALSE;
    in.eod = CExchAuthUtil::IsEOD(exchange, entitlement) != FALSE;
    in.delay = CExchAuthUtil::IsDelay(exchange, entitlement) != FALSE;
    in.twClose = CExchAuthUtil::IsTWClose(exchange, entitlement) != FALSE;
    in.status = key->GetField(5);
    in.statusPrice = UsesStatusPriceField(key) != FALSE;
    in.value = value;
    in.reference = key->GetField(82);
    return Field48Mark(in);
}

// Gives the extra width DrawPairs adds to a value so that a mark fits beside it. A missing or zero
// value needs no room, and field 37 needs it only for a positive value. The arrow and the even
// mark get 2 pixels more than the character they are measured by.
int CTickQuoteWnd::GetMarkWidth(CDC* pDC, int field, int value) {
    const bool present = value != kMissing && value != 0;
    switch (field) {
    case 37: return value != kMissing && value > 0 ? GetTextWidth(pDC, 0, "+", FALSE) : 0;
    case 48: {
        CStockKey* key = GetStockKey();
        if (!key || !present) return 0;
        const Mark mark = MarkOf48(key, value);
        switch (mark.kind) {
        case MarkKind::None: return 0;
        case MarkKind::Letter: return GetTextWidth(pDC, 1, CString(mark.letter), FALSE) + 2;
        case MarkKind::Even: return GetTextWidth(pDC, 0, "=", FALSE) + 2;
        default: return GetTextWidth(pDC, 1, "s", FALSE) + 2;
        }
    }
    case 78:
    case 79:
    case 225: return present ? GetTextWidth(pDC, 1, "ss", FALSE) : 0;
    default: return 0;
    }
}

// ---- notifications and state ----

void CTickQuoteWnd::ResetMeasures() {
    // While this flag is set, DrawPairs drops the widths it kept and measures afresh; otherwise
    // columns could not become narrower. The book's m_stickyVolumeWidth is not part of this and is
    // reset by OnFontChanged.
    m_layoutDirty = true;
    std::fill(std::begin(m_pairWidths), std::end(m_pairWidths), 0);
}

// Reads trade i from tick kind 1 and works out its two side volumes. Depending on
// GetTradeTickKind, they come from the trade's own side text, where "1" or "2" gives the full
// volume to one side, or from the cumulative rows of tick kind 5. With other kinds the sides stay
// as TradeRow starts them.
tickquote::TradeRow CTickQuoteWnd::ReadTrade(CStockKey* key, int i) {
    TradeRow t;
    const int type = key->GetSymbolType();
    t.time = key->GetTickField(1, i, 47);
    t.price = key->GetTickField(1, i, 48);
    t.volume = key->GetTickField(1, i, 51);
    t.valid = IsValidQuoteValue(t.price, type, key->GetSubType()) != FALSE && t.volume != kMissing && t.volume >= 0 &&
              t.time >= 1 && t.time <= 86400;
    const int kind = GetTradeTickKind(key);
    if (kind == 1) {
        CString side;
        key->GetTickFieldString(1, i, 53, side);
        side.Trim();
        if (side == "1") t.side1 = t.volume, t.side2 = 0;
        else if (side == "2") t.side1 = 0, t.side2 = t.volume;
        else t.side1 = t.side2 = 0;
    } else if (kind == 5 && i >= 1 && i - 1 < key->GetTickCurrentIndex(5)) {
        // Cumulative side volumes: the trade's share is the step between rows
        // (the first trade's the first row's totals). The rows read need a
        // time; side 1 needs its totals present, side 2 those and its own.
        // A step may come out negative (a total fell): the trade then adds
        // nothing to the side volumes.
        t.side1 = t.side2 = 0;
        auto usable = [](int v) { return v != kMissing && v >= 0; };
        auto timed = [key](int row) { return IsValidSecondOfDay(key->GetTickField(5, row, 47)) != FALSE; };
        // The rows of kind 5 lie one behind the trades: trade 1 belongs to row 0 and trade i to
        // row i - 1. That is why trade 0 is kept out of this branch.
        const int a1 = key->GetTickField(5, i - 1, 14), a2 = key->GetTickField(5, i - 1, 15);
        if (i == 1) {
            if (timed(0) && usable(a1)) {
                t.side1 = a1;
                if (usable(a2)) t.side2 = a2;
            }
        } else if (timed(i - 1) && timed(i - 2)) {
            // For trade 3 this compares row 2 with row 1: side totals of 650 and 500 give the
            // trade 150. If either row has no usable time, both sides stay 0.
            const int b1 = key->GetTickField(5, i - 2, 14), b2 = key->GetTickField(5, i - 2, 15);
            if (usable(a1) && usable(b1)) {
                t.side1 = a1 - b1;
                if (usable(a2) && usable(b2)) t.side2 = a2 - b2;
            }
        }
    }
    return t;
}

// Counts every trade again after m_statsRebuild was set, and otherwise adds just the newest ones.
// The excluded trades have to be collected beforehand, since the filter passed to Build asks for
// them.
void CTickQuoteWnd::UpdateMinuteStats() {
    CStockKey* key = GetStockKey();
    if (!key) {
        m_stats.Clear();
        return;
    }
    const int n = key->GetTickCurrentIndex(1);   // the number of trades
    const auto excluded = [this](int i) { return IsExcludedTick(i) != FALSE; };
    if (m_statsRebuild) {
        m_stats.Clear();
        m_statsRebuild = false;
        if (n > 0) m_stats.Build(0, n, n, [key](int i) { return ReadTrade(key, i); }, excluded);
        return;
    }
    if (n <= 0) return;
    // The last trade is read on every call, even if it was counted before; Build then finds it
    // inside its record's range and recounts that record instead of adding it twice.
    int first = n - 1;
    // Trades that arrived together are caught up from the end of the last record. With that end at
    // 40 and 45 trades, 40 to 44 are added; with the end already at 45, the minimum falls back to
    // trade 44. Symbol type 2 takes just the last trade.
    if (key->GetSymbolType() != 2 && !m_stats.Records().empty()) first = std::min(m_stats.Records().back().end, n - 1);
    m_stats.Build(first, n, n, [key](int i) { return ReadTrade(key, i); }, excluded);
}

// Prepares the four numbers that DrawBar hands to DrawTradeSideBar: the two side totals, then the
// two sums of the sixteen-minute window. The list stays empty for a symbol without side volumes.
// The statistics are updated first because GetWindow reads their last record.
void CTickQuoteWnd::UpdateTradeSideValues() {
    m_sideDirty = false;
    m_sideValues.clear();
    CStockKey* key = GetStockKey();
    UpdateMinuteStats();
    if (!key || !HasTradeSideVolumes(key)) return;
    int a = 0, b = 0, c = 0, d = 0;
    GetTradeSideTotals(key, a, b);
    m_stats.GetWindow(c, d);
    m_sideValues.assign({a, b, c, d});
}

// Starts over for another symbol, or for none. The excluded trades are gathered before
// UpdateTradeSideValues, since the full recount there filters by them; collecting them later would
// leave them in the statistics.
void CTickQuoteWnd::OnSymbolChanged() {
    ResetMeasures();
    m_statsRebuild = true;
    // kMissing stands for limits not yet seen, so the first real limits that arrive differ from it
    // and cause a repaint in TakeTableOrLimits.
    m_lastLimitUp = m_lastLimitDown = kMissing;
    m_providerCount[0] = m_providerCount[1] = 0;
    if (CStockKey* key = GetStockKey()) {
        const int type = key->GetSymbolType();
        CollectExcludedTicks();
        RequestInfoData(key);
        // The value -1 means the symbol has no further tick kind to ask for besides the trades.
        if (const int extra = GetRefreshTickKind(); extra != -1) key->UpdateTick(extra, 0, 0);
        key->UpdateTick(1, 0, 0);
        LoadProviderRows();
        // The providers' names arrive as a notification about no symbol.
        SetHearsAllSymbols(type == 12 || type == 27);
    } else {
        m_excluded.clear();
        SetHearsAllSymbols(false);
    }
    UpdateTradeSideValues();
    CreateToggleButtons();
    CStockKey* key = GetStockKey();
    // For symbol type 2 the painting code places the buttons, because their row depends on where
    // the bar ends. Other symbols have no such row and pass no rectangle.
    if (!key || key->GetSymbolType() != 2) PlaceToggleButtons(nullptr);
    Repaint();
}

void CTickQuoteWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    TakeDataNotify(kind, data, forThisSymbol, true);
}

// Sorts one notification into flags, requests and a single repaint at the end. A caller that has
// already gathered the excluded trades passes false for collectExcluded.
void CTickQuoteWnd::TakeDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol, bool collectExcluded) {
    bool repaint = false;
    CStockKey* key = GetStockKey();
    // A changed symbol table is acted on even when the notification is about another symbol. This
    // comes before the rest so that a changed set has marked the statistics before the repaint is
    // asked for.
    if (collectExcluded && (forThisSymbol || kind == VDS_SYMBOL_TABLE || kind == VDS_EXCH_SYMBOL_CHANGE))
        RecollectExcludedTicks(key);
    if (forThisSymbol) {
        // The statistics and trade-side values are brought up to date when
        // next painted; a reload counts every trade again.
        if (kind == VDS_SYMBOL_TABLE || kind == VDS_EXCH_SYMBOL_CHANGE || kind == VDS_QUOTE || kind == VDS_TICK_RELOAD)
            m_statsRebuild = true;
        // Every notification about this symbol makes the side values stale, but only the kinds
        // tested above force a full recount. An ordinary trade leaves m_statsRebuild alone, and
        // the next painting adds the new trades to the existing records.
        m_sideDirty = true;
        repaint = true;
        if (key) TakeOwnNotify(kind, data, key);
    }
    // This part does not depend on forThisSymbol, as the providers' name tables are not about one
    // symbol. The call stands left of the || because it also stores limits and reloads rows, which
    // must happen even if a repaint is already due.
    if ((kind == VDS_INFO_DATA || kind == 4) && key) [[unlikely]]
        repaint = TakeTableOrLimits(kind, data, key) || repaint;
    if (repaint) Repaint();
}

void CTickQuoteWnd::RecollectExcludedTicks(CStockKey* key) {
    // Without notes nothing is excluded: while none was, there is nothing
    // to gather again (the common case of a trade).
    if (m_excluded.empty() && (!key || key->GetTickCurrentIndex(kNotesTickKind) <= 0)) return;
    // Trades newly noted as trial matches leave the statistics: they are
    // counted again without them.
    const std::set<int> before = std::move(m_excluded);
    // A set that was moved from is valid but may hold anything, so it is emptied before it is
    // filled again.
    m_excluded.clear();
    CollectExcludedTicks();
    // Comparing the sets keeps a note that excludes nothing new from costing a recount of the
    // whole day's trades.
    if (m_excluded != before) m_statsRebuild = m_sideDirty = true;
}

// Asks the key for the data this symbol's table needs after a notification of its own. The
// statistics are not touched here; TakeDataNotify has already set their flags.
void CTickQuoteWnd::TakeOwnNotify(WPARAM kind, LPARAM data, CStockKey* key) {
    const int extra = RefreshTickKindOf(key);
    switch (kind) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
        RequestInfoData(key);
        if (extra != -1) key->UpdateTick(extra, 0, 0);
        break;
    case VDS_QUOTE:
        RequestInfoData(key);
        LoadProviderRows();
        break;
    case VDS_QUOTE_TICK:
    case VDS_TICK:
    case VDS_TICK_RELOAD: {
        // The providers' quotes are replaced as a whole: a reload of
        // tick kind 9, or rows of it newer than those taken.
        const bool reloaded =
            kind == VDS_TICK_RELOAD && data &&
            *reinterpret_cast<const int16_t*>(reinterpret_cast<const char*>(data) + VDS_OFS_KIND16) == extra;
        // Rows are requested when the kind has new ones or when the reload names exactly this kind
        // in the 16-bit number behind data. A reload of another kind leaves them alone, and
        // without data the reload test fails before the pointer is read.
        if (extra != -1 && (key->IsTickUpdated(extra) || reloaded)) {
            key->UpdateTick(extra, 0, 0);
            if (extra == 9) LoadProviderRows();
        }
        break;
    }
    default: break;
    }
}

// Returns whether something visible changed: the provider names for symbol types 12 and 27, or the
// limit prices.
bool CTickQuoteWnd::TakeTableOrLimits(WPARAM kind, LPARAM data, CStockKey* key) {
    bool repaint = false;
    // For this kind, data points to a 16-bit table number. Table 1 matters to symbol type 12 and
    // table 5 to type 27; other pairs are ignored.
    if (kind == VDS_INFO_DATA && data) {
        // The information table that names the providers was loaded.
        const int info = *reinterpret_cast<const int16_t*>(data);
        const int type = key->GetSymbolType();
        if ((info == 1 && type == 12) || (info == 5 && type == 27)) {
            LoadProviderRows();
            repaint = true;
        }
    }
    if (kind == 4) {
        const int up = key->GetField(10), down = key->GetField(11);
        // Limits equal to those last seen are dropped without a repaint, so a repeated
        // notification of this kind costs two field reads.
        if (up != m_lastLimitUp || down != m_lastLimitDown) {
            m_lastLimitUp = up;
            m_lastLimitDown = down;
            repaint = true;
        }
    }
    return repaint;
}

void CTickQuoteWnd::OnFontChanged() {
    // This width only grows while the book is painted, so after a change to a smaller font the
    // volume columns would keep the old width without this reset.
    m_stickyVolumeWidth = 0;
    ResetMeasures();
    Repaint();
}

// The measured widths stay, because colours do not change the size of a text; only the button
// bitmaps depend on the scheme.
void CTickQuoteWnd::OnColorChanged() {
    LoadToggleBitmaps();
    CStockKey* key = GetStockKey();
    if (!key || key->GetSymbolType() != 2) PlaceToggleButtons(nullptr);
    Repaint();
}

// A table that becomes visible again goes through the same full restart as for a new symbol, so
// whatever changed while it was hidden is fetched and counted again.
void CTickQuoteWnd::OnShowChild(BOOL shown) {
    if (shown) OnSymbolChanged();
}

// Both flags are set before UpdateWindow, which paints before it returns; set afterwards, they
// would leave this painting with the old statistics.
void CTickQuoteWnd::OnDataReload() {
    m_statsRebuild = true;
    m_sideDirty = true;
    if (CStockKey* key = GetStockKey()) {
        RequestInfoData(key);
        LoadProviderRows();
    }
    if (GetSafeHwnd()) {
        InvalidateRect(nullptr, FALSE);
        UpdateWindow();
    }
}

// Returning -1 tells Windows to give up creating the window. If a symbol is already set, its
// toggle buttons are created at once instead of waiting for a symbol change.
int CTickQuoteWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    ResetMeasures();
    if (CStockKey* key = GetStockKey()) {
        CreateToggleButtons();
        if (key->GetSymbolType() == 2) {
            // Where the toggle row of the market's table row lies until the
            // first painting places it.
            CRect row;
            GetToggleRowRect(2, row);
            CRect toggles(row.left, row.top, row.right, row.top + std::max<int>(row.Height(), 18));
            PlaceToggleButtons(&toggles);
        } else {
            PlaceToggleButtons(nullptr);
        }
    }
    return 0;
}

void CTickQuoteWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // Minimising reports a size that is of no use for the layout, so the measured widths are kept
    // through it and dropped only for a real new size.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    ResetMeasures();
}

// ---- painting ----

void CTickQuoteWnd::OnDraw(CDC* pDC) {
    // Cleared before the parent is tested, so that a table that is not ready has no cells left
    // over from an earlier painting for HitTest to find.
    m_cells.clear();
    CRect client;
    GetClientRect(&client);
    CRect clip;
    pDC->GetClipBox(&clip);
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    // Without a memory DC the table is painted straight to the window and the copy at the end is
    // left out.
    CDC* target = mem ? mem : pDC;
    FillTableBackground(target, client, clip);
    if (IsParentReady()) {
        CRect area = client;
        area.DeflateRect(1, 1);
        CRect both;
        // If the clip box touches nothing but the one-pixel border, the background is filled and
        // the table itself is not drawn.
        if (both.IntersectRect(&area, &clip)) DrawAll(target, area, clip);
    }
    // The background was filled inside the clip box alone, so no more than that part is copied;
    // the rest of the bitmap may hold older drawing.
    if (mem) pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

// Paints the whole client area directly to the given DC, without the memory bitmap, with the full
// client rectangle standing in for the clip box. It also replaces the recorded cells, as a window
// painting does.
void CTickQuoteWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetSafeHwnd()) return;
    m_cells.clear();
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20));
    if (!IsParentReady()) return;
    CRect area = client;
    area.DeflateRect(1, 1);
    DrawAll(pDC, area, client);
}

// A row holds labels in font 0 and numbers in font 1, so the taller of the two sets its height.
int CTickQuoteWnd::RowHeight(CDC* pDC) {
    return std::max(GetLineHeight(pDC, 0, FALSE, TRUE), GetLineHeight(pDC, 1, FALSE, TRUE));
}

void CTickQuoteWnd::FillTableBackground(CDC* pDC, const CRect&, const CRect& clip) {
    pDC->FillSolidRect(&clip, SchemeColor(20));
}

int CTickQuoteWnd::FitPairColumns(int width, int* widths) { return FitUpperColumns(width, widths, 5); }

// Returns 1 after drawing by style and 0 if there was nothing to draw. The parts follow one
// another by the bottom that the previous one returns, so a part that gets shorter moves up what
// lies below it.
int CTickQuoteWnd::DrawAll(CDC* pDC, const CRect& area, const CRect& clip) {
    // Reset ahead of the early returns, so that a table drawn without a book reports no levels and
    // no columns.
    m_lastBookLevels = 0;
    m_lastBookColumns = 0;
    CStockKey* key = GetStockKey();
    int style = 0;
    if (!key || !HasQuoteTable(key->GetSymbolType()) || !GetDrawStyle(key, style) || style == 0) return 0;
    if (area.IsRectEmpty() || !GetHostModeData()) return 0;
    // The place where stale side values are caught up: several notifications between two paintings
    // cost one update here.
    if (m_sideDirty) UpdateTradeSideValues();
    const int type = key->GetSymbolType();
    const int h = RowHeight(pDC);
    if (h <= 0) return 0;
    // Leaves one pixel between the rows and the bar: rows ending at 100 with a height of 16 give a
    // bar from 101 to 117.
    auto barUnder = [&](int bottom) { return CRect(area.left, bottom + 1, area.right, bottom + h + 1); };
    switch (style) {
    case 1:
    case 2:
        DrawPairs(pDC, area, area.top, PairRows(UpperIds(m_table, type)));
        break;
    case 3: {
        // Lives to the end of this case and so covers the steps below. The upper part and the bar
        // have timers in blocks of their own, which end before the next step starts.
        const PaintTimer whole(key, kLogDrawAll);
        const int row = LayoutRow(type, key->GetSubType());
        int y = area.top;
        {
            const PaintTimer upper(key, kLogUpper);
            y = DrawPairs(pDC, area, area.top, PairRows(UpperIds(m_table, row)));
        }
        const CRect bar = barUnder(y);
        {
            const PaintTimer timed(key, kLogBar);
            DrawBar(pDC, bar);
        }
        int lowerTop = bar.bottom + 1;
        if (type == 2) {
            // The market toggle's row under the bar, when it fits.
            const CRect toggles(area.left, lowerTop, area.right, lowerTop + std::max(h, 18));
            if (toggles.bottom <= area.bottom) {
                PlaceToggleButtons(&toggles);
                lowerTop = toggles.bottom + 1;
            } else {
                PlaceToggleButtons(nullptr);
            }
        }
        const PaintTimer down(key, kLogDown);
        DrawPairs(pDC, area, lowerTop, PairRows(LowerIds(m_table, row)));
        break;
    }
    case 4: DrawFixedListTable(pDC, area, clip, key); break;
    case 5: {
        // This style takes the upper pairs of table row 12 whatever the symbol's own type is.
        const CRect bar = barUnder(DrawPairs(pDC, area, area.top, PairRows(UpperIds(m_table, 12))));
        DrawBar(pDC, bar);
        DrawBook(pDC, CRect(area.left, bar.bottom + 1, area.right, area.bottom), kMaxBookLevels);
        break;
    }
    case 6: {
        CString raw, hide;
        // The attribute's text is passed on as present or empty besides its number, so that
        // PlanStyle6 can tell a missing depth from a given one.
        const int depth = GetExtAttrInt(8, key, raw);
        const bool hideBar = GetExtAttrInt(7, key, hide) == 1;
        const bool single = CString(key->GetID()) == CStrUtil::LoadResourceString(kStrSingleRowSymbol);
        const Style6Plan plan = PlanStyle6(key->GetSubType(), depth, !raw.IsEmpty(), single, hideBar, Style6Table());
        int y = DrawPairs(pDC, area, area.top, plan.upper);
        if (plan.secondRows > 0) {
            DrawPairs(pDC, area, y, plan.second);
            // The position moves on by the planned number of rows, not by those that were drawn,
            // so the bar keeps its place when pairs were left out. It is held to the bottom of the
            // area.
            y = std::min<int>(area.bottom, y + plan.secondRows * h);
        }
        if (plan.middleBar) {
            const CRect bar = barUnder(y);
            DrawBar(pDC, bar);
            y = bar.bottom;
        }
        if (plan.bookLevels > 0) DrawBook(pDC, CRect(area.left, y + 1, area.right, area.bottom), plan.bookLevels);
        break;
    }
    case 7: {
        // The pairs, then the providers' two-sided list one pixel under them.
        const int y = DrawPairs(pDC, area, area.top, PairRows(UpperIds(m_table, 27)), true);
        DrawProviderList(pDC, CRect(area.left, y + 1, area.right, area.bottom));
        break;
    }
    default: break;
    }
    return 1;
}

// Returns the bottom of the last row drawn, or area.top if there was nothing to draw;
// DrawRowUpperAndBar uses that second case to leave out its bar.
int CTickQuoteWnd::DrawRowUpperMeasured(CDC* pDC, const CRect& area) {
    CStockKey* key = GetStockKey();
    if (!pDC || !key || area.IsRectEmpty()) return area.top;
    return DrawPairs(pDC, area, area.top, PairRows(UpperIds(m_table, key->GetSymbolType())));
}

int CTickQuoteWnd::DrawRowUpperAndBar(CDC* pDC, const CRect& area) {
    const int y = DrawRowUpperMeasured(pDC, area);
    const int h = pDC ? RowHeight(pDC) : 0;
    if (y == area.top || h <= 0) return y;
    // The bar starts 4 pixels under the pairs here: pairs ending at 100 with a row height of 16
    // give a bar from 104 to 120, and 120 is returned.
    const CRect bar(area.left, y + 4, area.right, y + 4 + h);
    DrawBar(pDC, bar);
    return bar.bottom;
}

int CTickQuoteWnd::DrawRowFullMeasured(CDC* pDC, const CRect& area) {
    CStockKey* key = GetStockKey();
    const int h = pDC ? RowHeight(pDC) : 0;
    if (!key || area.IsRectEmpty() || h <= 0) return area.top;
    const int type = key->GetSymbolType();
    const int row = LayoutRow(type, key->GetSubType());
    const int y = DrawPairs(pDC, area, area.top, PairRows(UpperIds(m_table, row)));
    const CRect bar(area.left, y + 1, area.right, y + 1 + h);
    DrawBar(pDC, bar);
    int lowerTop = bar.bottom;
    if (type == 2) {
        // Here the toggle row is exactly one text row high and touches the bar. Without room for
        // it, the lower pairs take its place.
        const CRect toggles(area.left, lowerTop, area.right, lowerTop + h);
        if (toggles.bottom <= area.bottom) {
            PlaceToggleButtons(&toggles);
            lowerTop = toggles.bottom;
        } else {
            PlaceToggleButtons(nullptr);
        }
    } else {
        PlaceToggleButtons(nullptr);
    }
    return DrawPairs(pDC, area, lowerTop, PairRows(LowerIds(m_table, row)));
}

int CTickQuoteWnd::DrawRowWithBook(CDC* pDC, const CRect& area) {
    CStockKey* key = GetStockKey();
    const int h = pDC ? RowHeight(pDC) : 0;
    if (!key || area.IsRectEmpty() || h <= 0) return area.top;
    // The last argument lets the bid and ask prices widen the middle columns, so the pairs are
    // measured with the prices of the book drawn below them.
    const int y = DrawPairs(pDC, area, area.top, PairRows(UpperIds(m_table, key->GetSymbolType())), true);
    const CRect bar(area.left, y + 1, area.right, y + 1 + h);
    DrawBar(pDC, bar);
    return DrawBook(pDC, CRect(area.left, bar.bottom + 1, area.right, area.bottom), kMaxBookLevels);
}

// The upper part, the bar and the book for symbol types with a fixed list of pairs. The book
// starts one pixel under the bar and takes the rest of the area.
void CTickQuoteWnd::DrawFixedListTable(CDC* pDC, const CRect& area, const CRect&, CStockKey* key) {
    if (!pDC || !key || area.IsRectEmpty()) return;
    const int type = key->GetSymbolType();
    const int h = RowHeight(pDC);
    if (h <= 0) return;
    // Timed as a whole, and step by step for symbol type 6.
    const PaintTimer whole(key, kLogDrawAll);
    const bool steps = type == 6;
    int y = area.top;
    {
        // The optional holds a timer only for type 6. Its block ends it before the bar is drawn,
        // so the steps do not overlap.
        std::optional<PaintTimer> timed;
        if (steps) timed.emplace(key, kLogUpper);
        y = DrawPairs(pDC, area, area.top, PairRows(Style4Upper(type)));
    }
    const CRect bar(area.left, y + 1, area.right, y + h + 1);
    {
        std::optional<PaintTimer> timed;
        if (steps) timed.emplace(key, kLogBar);
        DrawBar(pDC, bar);
    }
    int levels = kMaxBookLevels;
    // Only symbol type 6 reads a depth attribute; other types ask for the full number of levels
    // and let DrawBook stop where the room ends.
    if (steps) {
        CString raw;
        const int depth = GetExtAttrInt(8, key, raw);
        levels = BookLevels(depth, !raw.IsEmpty());
    }
    std::optional<PaintTimer> timed;
    if (steps) timed.emplace(key, kLogDown);
    DrawBook(pDC, CRect(area.left, bar.bottom + 1, area.right, area.bottom), levels);
}

// Estimates the place of the toggle row from the table alone, before anything is painted: two
// fields make one row, and one more row stands for the bar. With 16 upper fields and a row height
// of 16, the top lies (8 + 1) * 16 = 144 pixels below the area's top. An unknown row counts as
// having no fields.
void CTickQuoteWnd::GetToggleRowRect(int row, RECT& rect) {
    CRect area;
    if (GetSafeHwnd()) GetClientRect(&area);
    area.DeflateRect(1, 1);
    int h = 0;
    if (GetSafeHwnd()) {
        CClientDC dc(this);
        h = RowHeight(&dc);
    }
    const int upper = row >= 0 && row < kLayoutRows ? m_table.counts[row][0] : 0;
    const int top = area.top + (upper / 2 + 1) * std::max(h, 0);
    rect = CRect(area.left, top, area.right, top + std::max(h, 0));
}

// Draws pairs, bar and book for symbol types 1, 6 and 9, with the bar at a set height instead of
// directly under the pairs. Other types leave after the book counters are reset.
void CTickQuoteWnd::DoDrawQDT_123(CDC* pDC, const CRect& area, CStockKey* key) {
    m_lastBookLevels = 0;
    m_lastBookColumns = 0;
    if (!pDC || !key || area.IsRectEmpty() || !GetHostModeData()) return;
    const int type = key->GetSymbolType();
    if (type != 1 && type != 6 && type != 9) return;
    const int h = RowHeight(pDC);
    if (h <= 0) return;
    if (m_sideDirty) UpdateTradeSideValues();
    // Type 6 times its steps; its columns also take the book's prices, as
    // type 9's do.
    const bool steps = type == 6;
    const StepLogs upperLogs{kLogQdtUpperCalc1, kLogQdtUpperCalc2, kLogQdtUpper, nullptr};
    const int y = DrawPairs(pDC, area, area.top, PairRows(MeasuredUpper(type)), type != 1, steps ? &upperLogs : nullptr);
    // Pairs stacked one a row in a narrow table push the bar down.
    const int barTop = std::max(area.top + (type == 1 ? 8 * h + 1 : 7 * h + 4), y + 1);
    const CRect bar(area.left, barTop, area.right, barTop + h);
    if (bar.bottom > area.bottom) return;   // no room for the bar: nothing more
    {
        std::optional<PaintTimer> timed;
        if (steps) timed.emplace(key, kLogQdtBar);
        DrawBar(pDC, bar);
    }
    int levels = kMaxBookLevels;
    if (type == 6) {
        CString raw;
        const int depth = GetExtAttrInt(8, key, raw);
        levels = BookLevels(depth, !raw.IsEmpty());
    }
    const StepLogs downLogs{kLogQdtDownCalc1, kLogQdtDownCalc2, kLogQdtBars, kLogQdtNoBars};
    // The 20 is the least width at which the volume bars are still drawn; below it the book falls
    // back to four columns.
    DrawBook(pDC, CRect(area.left, bar.bottom + 1, area.right, area.bottom), levels, 20, steps ? &downLogs : nullptr);
}

// Draws one text centred vertically and clipped to its cell. The font, the text colour and the
// background mode are put back at the end, because the same DC serves the following cells.
void CTickQuoteWnd::DrawText(CDC* pDC, CFontRef* font, const CString& text, const CRect& cell, bool right,
                             COLORREF colour, bool ellipsis, bool shorten) {
    if (!font || cell.IsRectEmpty()) return;
    CString shown = text;
    // A number keeps its leading digits; another text keeps its end.
    const bool number = shorten && right && FitNumberText(pDC, font, &shown, cell.Width());
    if (ellipsis && !number) EllipsizeFront(pDC, font, &shown, cell);
    CFont* old = pDC->SelectObject(font->GetFont());
    const CSize size = pDC->GetTextExtent(shown);
    const int x = right ? cell.right - size.cx : cell.left;
    const int y = cell.top + (cell.Height() - size.cy) / 2;
    const COLORREF oldColour = pDC->SetTextColor(colour);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->ExtTextOut(x, y, ETO_CLIPPED, &cell, shown, shown.GetLength(), nullptr);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColour);
    pDC->SelectObject(old);
}

void CTickQuoteWnd::DrawLabelCell(CDC* pDC, const CRect& cell, int field, bool rightAligned) {
    CTickModeData* data = GetHostModeData();
    if (!data || field == 0) return;
    CFontRef* font = data->GetFont(0);
    CString label = GetFieldLabel(field);
    // A label wider than its cell is fitted first (nothing in a cell too
    // narrow for any of it); its alignment stays the label's.
    if (font && !label.IsEmpty() && GetTextWidth(pDC, 0, label, FALSE) > cell.Width()) {
        int align = rightAligned ? 2 : 0;
        FitTextToCell(pDC, font, &label, &align, cell, field);
    }
    DrawText(pDC, font, label, cell, rightAligned, SchemeColor(91), true);
}

// Puts the side arrow beside a heading of the book. Without a side, or in a cell no wider than the
// arrow, the plain label is drawn instead.
void CTickQuoteWnd::DrawHeaderLabel(CDC* pDC, const CRect& cell, int field, int arrowWidth) {
    CStockKey* key = GetStockKey();
    const Mark arrow = key ? HeaderSideArrow(key->GetSymbolType(), key->GetField(12)) : Mark{};
    if (arrow.kind == MarkKind::None || arrowWidth <= 0 || cell.Width() <= arrowWidth) {
        DrawLabelCell(pDC, cell, field, true);
        return;
    }
    // The arrow sits left of the bid label and right of the ask label; both
    // labels keep to the right of their cells.
    CRect text = cell;
    CRect box;
    if (field == 27) {
        text.right -= arrowWidth;
        box = CRect(text.right, cell.top, cell.right, cell.bottom);
    } else {
        // The label gives way to the arrow. In a cell that ends at 100, a label of 30 and an arrow
        // of 8 put the arrow at 62 to 70 and the label at 70 to 100.
        const int w = std::min<int>(GetTextWidth(pDC, 0, GetFieldLabel(field), FALSE), cell.Width() - arrowWidth);
        box.left = cell.right - w - arrowWidth;
        box = CRect(box.left, cell.top, box.left + arrowWidth, cell.bottom);
        text.left = box.right;
    }
    DrawLabelCell(pDC, text, field, true);
    // The arrow keeps at least 3 pixels each way, so it does not vanish with a very small font.
    const int cx = std::max(3, arrowWidth - 2);
    const int cy = std::max(3, std::min(cell.Height() - 4, cx + 2));
    CDrawFunc::DrawArrow(pDC, arrow.kind == MarkKind::Up ? 1 : 0, SchemeColor(arrow.color), box.left + 1, box.top, cx,
                         cy, box.Height());
}

// Forms the text, picks colours by field, and draws box, mark, triangle and value in that order.
// The steps depend on each other: a mark narrows the cell before the value is placed, and the box
// has to come first because the text is drawn with a transparent background.
void CTickQuoteWnd::DrawValueCell(CDC* pDC, const CRect& cellIn, int field, bool inset) {
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    if (!data || !key || field == 0 || cellIn.IsRectEmpty()) return;
    CRect cell = cellIn;
    CFontRef* digit = data->GetFont(1);
    CFontRef* textFont = data->GetFont(0);
    // Takes the width of a parenthesis off both sides, so that the volumes in the book's rows line
    // up with the digits of fields 106 and 107, which are written in parentheses above them.
    if (inset) {
        const int paren = GetTextWidth(pDC, 1, ")", FALSE);
        cell.DeflateRect(paren, 0);
    }
    CString text;
    const int value = GetFieldValueText(field, text);
    const int type = key->GetSymbolType();
    const int sub = key->GetSubType();
    // The side volumes and the level counts are formed here with the
    // symbol's quote scale.
    PainterValueText(key, field, GetTSEMarket(), text);
    PaintedCell painted;
    // The full cell is recorded, not the part narrowed by the inset or the mark, so a click beside
    // the digits still finds the field.
    painted.rect = cellIn;
    painted.field = field;
    int textEntry = 27;
    int boxEntry = -1;
    COLORREF direct = CLR_INVALID;

    if (field == 48 && value != 0 && value != kMissing) {
        // The mark after the last price.
        const Mark mark = MarkOf48(key, value);
        if (mark.kind != MarkKind::None) {
            const int w = mark.kind == MarkKind::Even ? GetTextWidth(pDC, 0, "=", FALSE) : GetTextWidth(pDC, 1, "s", FALSE);
            const CRect box(cell.right - w, cell.top, cell.right, cell.bottom);
            // The cell is not recorded either, since the function leaves before m_cells is
            // extended.
            if (box.left <= cell.left) return;   // no room for the mark: neither mark nor value
            if (mark.kind == MarkKind::Letter) {
                DrawText(pDC, digit, CString(mark.letter), box, false, SchemeColor(mark.color), false);
            } else {
                const int cx = std::max(3, w - 2);
                const int cy = std::max(3, std::min(cell.Height() - 4, cx + 2));
                if (mark.kind == MarkKind::Even)
                    CDrawFunc::DrawEven(pDC, SchemeColor(mark.color), box.left + 1, box.top, cx, cy, box.Height());
                else
                    CDrawFunc::DrawArrow(pDC, mark.kind == MarkKind::Up ? 1 : 0, SchemeColor(mark.color), box.left + 1,
                                         box.top, cx, cy, box.Height());
            }
            // The value is then right-aligned against the mark instead of the cell's edge.
            cell.right = box.left;
        }
    }

    if (IsPriceField(field)) {
        const CellColors c = PriceColors(field, value, key->GetField(6), key->GetField(10), key->GetField(11),
                                         IsValidQuoteValue(value, type, sub) != FALSE);
        textEntry = c.text;
        boxEntry = c.back;
        if (c.dashed) text = "--";
    } else if (field == 6) {
        textEntry = 27;
        if (!IsValidQuoteValue(value, type, sub)) text = "--";
    } else if (field == 51) {
        if (type == 2 || type == 3 || type == 4 || type == 11) {
            const int count = key->GetTickCurrentIndex(1);   // the number of trades
            textEntry = 91;
            if (count >= 2) {
                // For these symbol types the volume's colour follows the price step between the
                // last two trades: 50.5 after 50.0 gives entry 28, a fall 29, no change 27. With
                // fewer than two trades there is nothing to compare and entry 91 stays.
                const int a = key->GetTickField(1, count - 1, 48), b = key->GetTickField(1, count - 2, 48);
                textEntry = a > b ? 28 : a < b ? 29 : 27;
            }
        } else {
            const int side = key->GetField(UsesStatusPriceField(key) ? 473 : 53);
            textEntry = side == 49 ? 29 : side == 50 ? 28 : 27;
        }
    } else if (field == 79) {
        direct = GetChangeColor(key, GetColorScheme());
    } else if (field == 104) {
        const int prev = key->GetField(82), ref = key->GetField(6);
        if (prev == 0 || prev == kMissing) {
            text = "--";
            textEntry = 27;
        } else if (prev == key->GetField(10)) {
            // A previous price equal to one of today's limits gets the reversed look, a text entry
            // together with a box entry. The limits are tested before the comparison with field 6,
            // as they would otherwise be coloured as a plain rise or fall.
            textEntry = 347;
            boxEntry = 31;
        } else if (prev == key->GetField(11)) {
            textEntry = 348;
            boxEntry = 33;
        } else {
            textEntry = prev > ref ? 28 : prev == ref ? 27 : 29;
        }
    } else if (field == 106 || field == 107) {
        textEntry = 27;
        if (!text.IsEmpty()) text = "(" + text + ")";
    } else if (field == 158 || field == 225) {
        int rule = field == 225 ? 225 : 0;
        direct = GetQuoteFieldColor(this, GetColorScheme(), key, field, value, &rule, text);
    } else {
        textEntry = FieldColors(field, value).text;
    }

    const COLORREF colour = direct != CLR_INVALID ? direct : SchemeColor(textEntry);
    painted.text = text;
    // Records -1 when the colour came as a finished value and not from a scheme entry.
    painted.textEntry = direct != CLR_INVALID ? -1 : textEntry;
    painted.boxEntry = boxEntry;
    if (boxEntry >= 0 && digit) {
        // The limit prices: a reversed box as wide as the text at the right.
        CFont* old = pDC->SelectObject(digit->GetFont());
        // The box is no wider than the cell, even if the text is, so it does not cover the
        // neighbouring column.
        const int w = std::min<int>(pDC->GetTextExtent(text).cx, cell.Width());
        pDC->SelectObject(old);
        pDC->FillSolidRect(CRect(cell.right - w, cell.top, cell.right, cell.bottom), SchemeColor(boxEntry));
    }
    CFontRef* font = field == 99 ? textFont : digit;
    if (field == 78 && value != kMissing && value != 0) {
        // The change's triangle, as big as the font size, left of the text
        // and a "9"; the value alone when the cell has no room for it.
        const int size = data->GetFontSize();
        const int textWidth = GetTextWidth(pDC, 1, text + "9", FALSE);
        // With size 12 and a text width of 50, the cell needs 63 pixels. The triangle then spans
        // 63 to 51 pixels left of the cell's right edge, and the value keeps its place either way.
        if (size > 0 && cell.Width() >= size + textWidth + 1) {
            CRect box;
            box.right = cell.right - (textWidth + 1);
            box.left = std::max<int>(cell.left, box.right - size);
            box.right = box.left + size;
            box.top = cell.top + (cell.Height() - size) / 2;
            box.bottom = box.top + size;
            CDrawFunc::DrawTriangle(pDC, box, value > 0, colour);
        }
    }
    // The previous price (104) is never shortened.
    DrawText(pDC, font, text, cell, true, colour, field != 104, field != 104);
    if (field != 1000) m_cells.push_back(painted);
}

// Measures the columns, fits them to the area and draws the rows that fit. Returns the bottom of
// the last row, where the callers put the next part; without rows it returns top unchanged. Zero
// in a pair leaves that half of the row empty.
int CTickQuoteWnd::DrawPairs(CDC* pDC, const CRect& area, int top, const std::vector<std::pair<int, int>>& rows,
                            bool bookPrices, const StepLogs* logs) {
    const int h = RowHeight(pDC);
    if (rows.empty() || h <= 0) return top;
    std::optional<PaintTimer> timed;
    auto step = [&](const char* line) {
        // Ending the old timer first writes its line before the next step begins, and also closes
        // the step when no new text is given.
        timed.reset();
        if (line) timed.emplace(GetStockKey(), line);
    };
    if (logs) step(logs->calc1);
    // Widest label and value per column, kept while the layout stands.
    int w[4] = {0, 0, 0, 0};
    for (const auto& [left, right] : rows) {
        const int ids[2] = {left, right};
        for (int side = 0; side < 2; ++side) {
            const int f = ids[side];
            if (f == 0) continue;
            w[side * 2] = std::max(w[side * 2], GetTextWidth(pDC, 0, GetFieldLabel(f), FALSE));
            CString text;
            const int value = GetFieldValueText(f, text);
            int vw = GetTextWidth(pDC, 1, text, FALSE);
            if (HasMarkRoom(f)) vw += GetMarkWidth(pDC, f, value);
            w[side * 2 + 1] = std::max(w[side * 2 + 1], vw);
        }
    }
    if (bookPrices) {
        // The bid prices share the left value column, the ask prices the
        // right label column.
        for (int i = 0; i < kMaxBookLevels; ++i) {
            CString bid, ask;
            GetFieldValueText(17 + i, bid);
            GetFieldValueText(27 + i, ask);
            w[1] = std::max(w[1], GetTextWidth(pDC, 1, bid, FALSE));
            w[2] = std::max(w[2], GetTextWidth(pDC, 1, ask, FALSE));
        }
    }
    // Kept widths let the columns grow but not shrink, so they do not jump as values change: a
    // kept 60 wins over a new 52. The array is shared between calls, which is why the upper and
    // lower pairs of one table come to share their columns.
    if (!m_layoutDirty)
        for (int i = 0; i < 4; ++i) w[i] = std::max(w[i], m_pairWidths[i]);
    std::copy(std::begin(w), std::end(w), std::begin(m_pairWidths));
    m_layoutDirty = false;
    if (logs) step(logs->calc2);
    // The fitting works on a copy, because the unshortened label widths in w are still needed if
    // the pairs have to be stacked.
    int fitted[4] = {w[0], w[1], w[2], w[3]};
    int gap = FitPairColumns(area.Width(), fitted);
    // A table whose columns also take the book's prices is not narrowed or stacked; it keeps the
    // fitted columns.
    const PairColumns plan = bookPrices ? PairColumns{} : NarrowPairColumns(pDC, area.Width(), rows, fitted, gap);
    if (logs) step(logs->draw);
    if (plan.stacked) {
        // One pair a row, the right pairs under the left ones: the labels
        // in one column, the values right-aligned in the rest.
        const int label = std::max(w[0], w[2]);
        int y = top;
        for (int side = 0; side < 2; ++side)
            for (const auto& [left, right] : rows) {
                const int f = side == 0 ? left : right;
                if (f == 0) continue;
                // Stops at the first row without room, so in a low area the right-hand pairs,
                // which come second, are the ones left out.
                if (y + h > area.bottom) return y;
                DrawLabelCell(pDC, CRect(area.left, y, std::min<int>(area.left + label, area.right), y + h), f, false);
                DrawValueCell(pDC, CRect(std::min<int>(area.left + label + kPairGap, area.right), y, area.right - 1, y + h), f);
                y += h;
            }
        return y;
    }
    if (plan.fitted) gap = plan.gap;
    int x[4];
    x[0] = area.left;
    for (int i = 1; i < 4; ++i) x[i] = x[i - 1] + fitted[i - 1] + gap;
    int y = top;
    for (const auto& [left, right] : rows) {
        if (y + h > area.bottom) break;
        const int ids[2] = {left, right};
        for (int side = 0; side < 2; ++side) {
            const int f = ids[side];
            if (f == 0) continue;
            const int lc = side * 2;
            if (x[lc] < area.right) DrawLabelCell(pDC, CRect(x[lc], y, std::min<int>(x[lc] + fitted[lc], area.right), y + h), f, false);
            if (x[lc + 1] < area.right) {
                // The last column runs to the area's right edge less one pixel, whatever its
                // measured width, so the right values stay flush with the table.
                const int r = side == 1 ? area.right - 1 : std::min<int>(x[lc + 1] + fitted[lc + 1], area.right);
                DrawValueCell(pDC, CRect(x[lc + 1], y, r, y + h), f);
            }
        }
        y += h;
    }
    return y;
}

CTickQuoteWnd::PairColumns CTickQuoteWnd::NarrowPairColumns(CDC* pDC, int width, const std::vector<std::pair<int, int>>& rows,
                                                            int* widths, int gap) {
    PairColumns plan;
    // Four columns have three gaps between them. If everything fits, the empty plan is returned
    // and the caller keeps its own widths.
    if (widths[0] + widths[1] + widths[2] + widths[3] + 3 * gap <= width) return plan;
    // Too narrow for the values as they are: each value column takes the
    // width of its values shortened as their cells shorten them (decimals
    // dropped, then in 萬 or 億), and the room left is shared between them.
    CTickModeData* data = GetHostModeData();
    CFontRef* digit = data ? data->GetFont(1) : nullptr;
    int least[2] = {0, 0};
    for (const auto& [left, right] : rows) {
        const int ids[2] = {left, right};
        for (int side = 0; side < 2; ++side) {
            if (ids[side] == 0) continue;
            CString text;
            const int value = GetFieldValueText(ids[side], text);
            // A cell width of 1 asks for the text in its shortest form, which gives the least
            // width the column can work with.
            FitNumberText(pDC, digit, &text, 1);
            int vw = GetTextWidth(pDC, 1, text, FALSE);
            if (HasMarkRoom(ids[side])) vw += GetMarkWidth(pDC, ids[side], value);
            // The minimum keeps this from exceeding the present column width, so the room handed
            // out below is not negative.
            least[side] = std::max(least[side], std::min(vw, widths[side * 2 + 1]));
        }
    }
    const int fixed = widths[0] + widths[2] + 3 * kPairGap;
    if (fixed + least[0] + least[1] > width) {
        plan.stacked = true;
        return plan;
    }
    int spare = width - fixed - least[0] - least[1];
    for (int side = 0; side < 2; ++side) {
        // The left column may take up to half of the spare room, the right one what is left. With
        // 50 to spare and wishes of 40 and 20, the left gets 25 and the right 20; the remaining 5
        // widen the gaps by 1 each.
        const int more = std::min(widths[side * 2 + 1] - least[side], spare / (2 - side));
        widths[side * 2 + 1] = least[side] + more;
        spare -= more;
    }
    plan.fitted = true;
    plan.gap = kPairGap + spare / 3;
    return plan;
}

// Writes label and share for the left side, the ratio bar, then label and share for the right
// side. The shares are fetched first, because the bar's width is what the texts leave over.
void CTickQuoteWnd::DrawBar(CDC* pDC, const CRect& bar) {
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    if (!data || !key || bar.IsRectEmpty()) return;
    CRect client;
    GetClientRect(&client);
    // One pixel must remain under the bar inside the window, otherwise nothing of it is drawn.
    if (client.bottom < bar.bottom + 1) return;
    CFontRef* textFont = data->GetFont(0);
    CFontRef* digit = data->GetFont(1);
    pDC->FillSolidRect(&bar, SchemeColor(20));
    const int z = GetTextWidth(pDC, 1, "0", FALSE);
    CString p1, p2;
    // This call has an empty rectangle and is made for the two share texts; the ratio is drawn by
    // the second call, once its place is known.
    DrawTradeSideBar(pDC, GetColorScheme(), CRect(), key, digit, p1, p2, m_sideValues);
    // Both sides get the width of the wider share, so the ratio bar does not shift when one share
    // gains a digit.
    const int p = std::max(GetTextWidth(pDC, 1, p1, FALSE), GetTextWidth(pDC, 1, p2, FALSE));
    const CString left = CStrUtil::LoadResourceString(kStrSide1);
    const CString right = CStrUtil::LoadResourceString(kStrSide2);
    const int leftW = GetTextWidth(pDC, 0, left, FALSE);
    int x = bar.left;
    // Hands out boxes from left to right. A box is cut at the bar's right edge, while x still
    // moves by the full width.
    auto box = [&](int width) {
        CRect r(x, bar.top, std::min<int>(bar.right, x + width), bar.bottom);
        x += width;
        return r;
    };
    DrawText(pDC, textFont, left, box(leftW + z / 3), false, SchemeColor(29), false);
    DrawText(pDC, digit, p1, box(p + 3 * z / 2), false, SchemeColor(29), false);
    // The right side, as wide as the left: a gap, its label with its gap,
    // its share. The ratio bar takes the room between, down to nothing on
    // a narrow table, so that the shares stay whole.
    const int rightW = GetTextWidth(pDC, 0, right, FALSE);
    // For a bar of 300 with digits 8 wide, labels of 30 and shares of 24, the left side uses 30 +
    // 2 + 24 + 12 = 68 and the right side 2 + 30 + 2 + 24 + 12 = 70, which leaves 162 for the
    // ratio.
    const int room = bar.right - x - (z / 3 + rightW + z / 3 + p + 3 * z / 2);
    const int barWidth = std::max(0, room);
    const int lineH = GetLineHeight(pDC, 0, FALSE, FALSE);
    CRect ratio(x, bar.top + 2, x + barWidth, bar.top + lineH);
    if (ratio.right > ratio.left && ratio.bottom > ratio.top)
        DrawTradeSideBar(pDC, GetColorScheme(), ratio, key, digit, p1, p2, m_sideValues);
    x += barWidth;
    const int start = x + z / 3;
    if (start > bar.right) return;
    x = start;
    DrawText(pDC, textFont, right, box(rightW + z / 3), true, SchemeColor(28), false);
    DrawText(pDC, digit, p2, box(p + 3 * z / 2), true, SchemeColor(28), false);
}

// Draws a heading row and up to levels rows of bids and asks, with volume bars if there is room
// for them. Returns the bottom of the last row, or the top if not even the heading fits. How much
// was drawn is left in m_lastBookLevels and m_lastBookColumns.
int CTickQuoteWnd::DrawBook(CDC* pDC, const CRect& rect, int levels, int minBar, const StepLogs* logs) {
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    levels = std::clamp(levels, 0, kMaxBookLevels);
    if (!key || !data || rect.IsRectEmpty() || levels == 0) return rect.top;
    std::optional<PaintTimer> timed;
    auto step = [&](const char* line) {
        timed.reset();
        if (line) timed.emplace(key, line);
    };
    if (logs) step(logs->calc1);
    const int type = key->GetSymbolType();
    const int h = RowHeight(pDC);
    const int d = GetLineHeight(pDC, 1, FALSE, TRUE);
    const int paren = GetTextWidth(pDC, 1, ")", FALSE);
    auto valueWidth = [&](int f) {
        CString t;
        GetFieldValueText(f, t);
        return GetTextWidth(pDC, 1, t, FALSE);
    };
    const bool header = type == 1 || type == 6 || type == 9 || type == 12 || type == 16;
    // 0 bid volume, 1 bid bar, 2 bid price, 3 ask price, 4 ask bar, 5 ask volume
    int w[6] = {0, 0, 0, 0, 0, 0};
    if (header) {
        w[0] = valueWidth(106) + 2 * paren;
        w[5] = valueWidth(107) + 2 * paren;
    }
    for (int i = 0; i < levels; ++i) {
        // Two parentheses are added because DrawValueCell insets these cells by that much.
        w[0] = std::max(w[0], valueWidth(22 + i) + 2 * paren);
        w[5] = std::max(w[5], valueWidth(32 + i) + 2 * paren);
    }
    // Both volume columns share one width that does not shrink between paintings, so the prices in
    // the middle stay put as volumes change.
    m_stickyVolumeWidth = std::max({m_stickyVolumeWidth, w[0], w[5]});
    w[0] = w[5] = m_stickyVolumeWidth;
    const int side = key->GetField(12);
    const int arrow = (side == 49 || side == 50) ? GetTextWidth(pDC, 1, type == 16 ? "0" : ")", FALSE) : 0;
    w[2] = header ? GetTextWidth(pDC, 0, GetFieldLabel(17), FALSE) + arrow : 0;
    w[3] = header ? GetTextWidth(pDC, 0, GetFieldLabel(27), FALSE) + arrow : 0;
    for (int i = 0; i < levels; ++i) {
        w[2] = std::max(w[2], valueWidth(17 + i));
        w[3] = std::max(w[3], valueWidth(27 + i));
    }
    w[1] = w[4] = std::max(20, 2 * std::max(w[2], w[3]));
    if (logs) step(logs->calc2);
    // Six columns: shrink the bars until they fit.
    const int width = rect.Width();
    int g = 10;
    auto sum = [&] { return w[0] + w[1] + w[2] + w[3] + w[4] + w[5]; };
    // Keeps room for three gaps of 10 and 20 fixed pixels. In a width of 300, columns adding up to
    // 260 lose 2 pixels a turn until 248 + 50 is below 300, so each bar gives up 6.
    while (sum() + 3 * g + 20 >= width) {
        --w[1];
        --w[4];
        if (w[1] <= 0 || w[4] <= 0) {
            w[1] = w[4] = 0;
            break;
        }
    }
    g = (width - sum() - 20) / 3;
    int maxVol = 0;
    // Looks through the full book even if fewer levels are shown, so the bars keep one scale
    // whatever the depth.
    for (int i = 0; i < kMaxBookLevels; ++i) {
        for (int f : {22 + i, 32 + i}) {
            const int v = key->GetField(f);
            if (v != kMissing) maxVol = std::max(maxVol, v);
        }
    }
    const bool bars = w[1] >= minBar && w[4] >= minBar && maxVol >= 1;
    int colLeft[6], colWidth[6];
    int cols[4] = {0, 2, 3, 5};
    if (bars) {
        // The gap before each column. A bar stays 10 pixels from the price beside it, and the
        // other three gaps take g, which matches the 3 * g + 20 of the fitting above.
        const int offsets[6] = {0, g, 10, g, 10, g};
        int x = rect.left;
        for (int i = 0; i < 6; ++i) {
            x += i == 0 ? 0 : colWidth[i - 1] + offsets[i];
            colLeft[i] = x;
            colWidth[i] = w[i];
        }
    } else {
        // Without bars the volumes and prices are fitted as four columns and keep their indexes 0,
        // 2, 3 and 5, so the drawing below is the same for both layouts.
        int four[4] = {w[0], w[2], w[3], w[5]};
        const int gap = FitUpperColumns(width, four, 5);
        int x = rect.left;
        for (int i = 0; i < 4; ++i) {
            colLeft[cols[i]] = x;
            colWidth[cols[i]] = four[i];
            x += four[i] + gap;
        }
        colLeft[1] = colLeft[4] = colWidth[1] = colWidth[4] = 0;
    }
    m_lastBookColumns = bars ? 6 : 4;
    if (logs) step(bars ? logs->draw : logs->drawNoBars);
    auto cell = [&](int c, int top, int height) {
        return CRect(colLeft[c], top, std::min<int>(colLeft[c] + colWidth[c], rect.right), top + height);
    };
    int y = rect.top;
    if (y + h > rect.bottom) {
        m_lastBookColumns = 0;
        return y;
    }
    DrawValueCell(pDC, cell(0, y, h), 106);
    DrawHeaderLabel(pDC, cell(2, y, h), 17, arrow);
    DrawHeaderLabel(pDC, cell(3, y, h), 27, arrow);
    DrawValueCell(pDC, cell(5, y, h), 107);
    y += h;
    int drawn = 0;
    // The height of a digit in the label font limits how tall a bar gets, so bars of neighbouring
    // levels do not touch when the row is higher.
    const int eightH = [&] {
        CFontRef* f = data->GetFont(0);
        if (!f) return 0;
        CFont* old = pDC->SelectObject(f->GetFont());
        const int v = pDC->GetTextExtent("8").cy;
        pDC->SelectObject(old);
        return v;
    }();
    for (int i = 1; i <= levels; ++i) {
        // A row may reach one pixel past the bottom; a row that needs more ends the list.
        if (y + d > rect.bottom + 1) break;
        DrawValueCell(pDC, cell(0, y, d), 21 + i, true);
        DrawValueCell(pDC, cell(2, y, d), 16 + i);
        DrawValueCell(pDC, cell(3, y, d), 26 + i);
        DrawValueCell(pDC, cell(5, y, d), 31 + i, true);
        if (bars) {
            // Wide gaps let the bars grow towards the volumes. With g at 24 the bar gains 14
            // pixels and still ends 10 short of the volume column.
            const int extra = g > 15 ? g - 10 : 0;
            for (int c : {1, 4}) {
                CRect r = cell(c, y, d);
                if (c == 1) r.left -= extra;
                else r.right += extra;
                r.top = std::max<int>(r.top, r.bottom - eightH);
                r.bottom -= 1;
                const int vol = key->GetField(c == 1 ? 21 + i : 31 + i);
                // The bid bar grows from the right and the ask bar from the left, so both start
                // beside their prices. Missing or zero volumes draw no bar.
                if (r.Height() > 0 && vol != kMissing && vol > 0)
                    CBar::DrawBar(pDC, r, maxVol, vol, SchemeColor(c == 1 ? 307 : 308),
                                  c == 1 ? CBar::kFromRight : CBar::kFromLeft);
            }
        }
        ++drawn;
        y += d;
    }
    m_lastBookLevels = drawn;
    return y;
}
