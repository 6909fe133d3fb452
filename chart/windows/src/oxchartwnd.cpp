// COXChartWnd: layout, loading, scales, scrolling, zoom, painting and the
// pane's operations of the point-and-figure chart window.
#include "chart/oxchartwnd.h"

#include "chart/taobj.h"
#include "chart/toolmgr.h"
#include "chart/toolyvaluewnd.h"
#include "chartwndutil.h"
#include "common/base/appwnd.h"
#include "common/frame/framesymbolentry.h"
#include "common/paint/colorset.h"
#include "common/paint/symbolbartheme.h"
#include "common/symbol/symbolinput.h"
#include "common/symbol/symboleditbar.h"
#include "kit/xtpcommandbarsdefs.h"
#include "pages/modes/modedata.h"
#include "pages/records/panerecord.h"
#include "pages/view/panewnd.h"
#include "pages/view/paneservices.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"
#include "win32/encoding.h"
#include "win32/gdi.h"
#include "win32/tooltip.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Lets the framework create the window from its run-time class, which relies on the constructor
// taking no arguments.
IMPLEMENT_DYNCREATE(COXChartWnd, CTABaseWnd)

BEGIN_MESSAGE_MAP(COXChartWnd, CTABaseWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_COMMAND(8555, OnEmptyCommand)
    ON_COMMAND_RANGE(8552, 8554, OnZoom)
    ON_MESSAGE(WM_SHOW_SYMBOL_BAR, OnSymbolBarDue)
    ON_XTP_EXECUTE(kSymbolEditControlId, OnSymbolTyped)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnTipText)
END_MESSAGE_MAP()

namespace {

constexpr const char* kFace = "Noto Sans CJK TC";

// Colour entries.
constexpr int kBackground = 20;
constexpr int kText = 21;
constexpr int kPseudoMark = 27;
constexpr int kRiseMark = 28;
constexpr int kFallMark = 29;
constexpr int kFrame = 70;
constexpr int kGrid = 73;

// Child id of the value caption beside the price axis.
constexpr UINT kValueCaptionId = 9000;
// The inspector's command of the K-line chart pane (on or off).
constexpr UINT kInspectorCommand = 7163;

// Side of a box in pixels, indexed by zoom level. DrawColumns draws plain strokes instead of X and
// O marks below 4 pixels, so the first two levels show strokes.
constexpr int kCells[COXChartWnd::kLevels] = {1, 2, 4, 8, 12};

int Height(const RECT& r) { return r.bottom - r.top; }
int Width(const RECT& r) { return r.right - r.left; }

// Prices are whole numbers in ten-thousandths: 1234500 with 4 decimals gives "123.4500", and with
// 0 decimals it is rounded to "123".
CString PriceText(int price, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, price * 0.0001);
    return buf;
}

// True when a price in ten-thousandths has no fraction: 10000 passes, 5000 does not. Zero passes
// too.
bool IsWhole(int normalised) { return normalised % 10000 == 0; }

} // namespace

// A level outside the table falls back to 8 pixels, the cell of level 3.
int COXChartWnd::CellSize(int level) { return level >= 0 && level < kLevels ? kCells[level] : 8; }

COXChartWnd::COXChartWnd()
    : m_engine(std::make_unique<COXChartEngine>()), m_titleObj(std::make_unique<CTAObj>()),
      m_memDC(std::make_unique<CMemDC>()) {
    // Windows reads the structure's size to know its layout, so it is filled in once here, before
    // either scroll record is handed to the host.
    m_hInfo.cbSize = sizeof m_hInfo;
    m_vInfo.cbSize = sizeof m_vInfo;
}

COXChartWnd::~COXChartWnd() {
    // The tip window is destroyed while its C++ object still exists. The handle is checked because
    // creation may not have got that far, or Windows may already have destroyed the tip with its
    // owner.
    if (m_tip && m_tip->GetSafeHwnd()) m_tip->DestroyWindow();
}

// The tip control sees mouse moves only when they are relayed to it. The message is not consumed:
// the base class still gets it.
BOOL COXChartWnd::PreTranslateMessage(MSG* msg) {
    if (msg && msg->message == WM_MOUSEMOVE && m_tip && m_tip->GetSafeHwnd()) m_tip->RelayEvent(msg);
    return CTABaseWnd::PreTranslateMessage(msg);
}

// Works on a copy of the chart settings, because showSymbolID is kept one level up in the pane's
// settings and must be merged in without changing the stored record. Called again before each
// measuring and painting of the title, so both use the same settings.
void COXChartWnd::BindTitleObj() {
    KChartViewSettings* s = GetModeData();
    if (!s) return;
    KChartSettings chart = s->chart;
    chart.showSymbolID = s->showSymbolID;
    m_titleObj->SetChartSettings(chart);
    m_titleObj->SetFrequency(GetFreq());
}

BOOL COXChartWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // OnPaint copies a picture of the whole client area. Clipping the children keeps that copy
    // from painting over the value caption and the symbol bar.
    cs.style |= WS_CLIPCHILDREN;
    return CTABaseWnd::PreCreateWindow(cs);
}

// Returning -1 at any step makes Windows abandon the window. The fonts come first and need no
// settings: EnsureFonts falls back to size 12 when there are none yet.
int COXChartWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CTABaseWnd::OnCreate(cs) == -1) return -1;
    EnsureFonts();
    auto* caption = new CToolYValueWnd;
    if (!caption->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, RECT{0, 0, 1, 1}, this, kValueCaptionId)) {
        // Only a caption whose window was not created is deleted here. After a successful create
        // this class keeps a plain pointer, which OnDestroy clears without deleting.
        delete caption;
        return -1;
    }
    m_valueWnd = caption;
    EnableToolTips(TRUE);
    auto tip = std::make_unique<CToolTipCtrl>();
    if (!tip->Create(this, 0)) return -1;
    m_tip = std::move(tip);
    BindTitleObj();
    return 0;
}

// The bar is a child, so it is hidden and destroyed while this window's handle still exists. The
// tool manager is then told that the pane is going, before the base handler runs.
void COXChartWnd::OnDestroy() {
    KillTimer(kCaptionTimer);
    ShowSymbolBar(FALSE, FALSE);
    m_titleEdit = FALSE;
    if (m_symbolBar && m_symbolBar->GetSafeHwnd()) m_symbolBar->DestroyWindow();
    m_symbolBar.reset();
    m_valueWnd = nullptr;
    if (CToolMgr* mgr = GetToolMgr()) mgr->OnPaneDestroyed(this);
    CWnd::OnDestroy();
}

void COXChartWnd::EnsureFonts() {
    // The record's text size: the title one size larger, the price labels
    // in the size itself, the tools' value texts up to four sizes smaller.
    const KChartViewSettings* s = GetModeData();
    // A missing record or a size of zero or less counts as 12.
    const int size = s && s->textHeight > 0 ? s->textHeight : 12;
    // Layout calls this every time, so the fonts are rebuilt only when the size has changed.
    if (m_titleFont && size == m_fontSize) return;
    m_fontSize = size;
    m_titleFont = std::make_unique<CFont>();
    // A negative height asks for the height of the characters, without the font's internal
    // leading. Size 12 gives 15 for the title, 12 for the price labels and 9 for the tools' texts.
    m_titleFont->CreateFont(-(size + 3), 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kFace);
    m_digitFont = std::make_unique<CFont>();
    m_digitFont->CreateFont(-size, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kFace);
    // The title line's texts in the title's size, as the K-line chart writes its own.
    m_infoFont = std::make_unique<CFont>();
    m_infoFont->CreateFont(-(size + 3), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kFace);
    // The title object is handed raw pointers, so it must be given the new fonts whenever
    // m_infoFont is replaced, before the next title is measured or drawn.
    m_titleObj->SetInfoFonts(m_infoFont.get(), m_infoFont.get());
    m_toolFont = std::make_unique<CFont>();
    // The lower bound matters for small sizes: 12 less 4 would be 8 and is raised to 9, while 16
    // gives 12.
    m_toolFont->CreateFont(-std::max(size - 4, 9), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kFace);
    if (m_symbolBar && m_symbolBar->GetSafeHwnd()) m_symbolBar->SetBarFont(m_titleFont.get());
}

// New fonts change the label width and line height, and so the number of rows and columns. Loaded
// columns are only fitted to the new grid; without columns a load is tried again.
void COXChartWnd::OnFontChanged() {
    EnsureFonts();
    Layout();
    if (m_engine->HasColumns()) Rescale(0, 0);
    else Reload();
    Invalidate(FALSE);
}

void COXChartWnd::GetChartAreaRect(int area, RECT* out) {
    // The chart has a single area, number 0. For another number the caller's rectangle is left as
    // it was.
    if (out && area == 0) *out = m_rcChart;
}

// ---- layout ------------------------------------------------------------------------------------------

bool COXChartWnd::LabelsWhole() const {
    // Layout asks this to choose how much width to reserve for the price axis. The cast is needed
    // because the method is const while IsFullScreenBare takes a plain pointer.
    KChartViewSettings* s = GetModeData();
    if (s && s->ox[0] == 0 && IsWhole(s->ox[1])) return true;
    CStockKey* key = GetStockKey();
    return key && key->GetSymbolType() == 2 && IsFullScreenBare(const_cast<COXChartWnd*>(this));
}

// Turns the client size, fonts and settings into the rectangles and the row and column counts that
// loading, scrolling and painting depend on. It loads nothing itself, so callers follow it with
// Rescale or Reload when the grid may have changed.
void COXChartWnd::Layout() {
    KChartViewSettings* s = GetModeData();
    if (!s) return;
    EnsureFonts();
    // Cleared first so that an empty window leaves no grid behind: Reload then resets the scroll
    // bars instead of loading, and DrawChart stops before the grid.
    m_rows = m_cols = 0;
    RECT client{};
    GetClientRect(&client);
    if (IsRectEmpty(&client)) {
        Invalidate(FALSE);
        return;
    }
    const int w = client.right, h = client.bottom;
    // Placed before the measuring below, because the bar's real height may raise the title line.
    if (m_titleEdit) PlaceSymbolBar();
    CDC dc;
    // A memory DC matching the screen is enough to measure text, so this works outside painting.
    // The old font is put back each time, since a font must not be deleted while it is selected.
    dc.CreateCompatibleDC(nullptr);
    CFont* old = dc.SelectObject(m_titleFont.get());
    const int titleHeight = static_cast<int>(dc.GetTextExtent("國").cy);
    dc.SelectObject(m_digitFont.get());
    // Sample texts for the axis width: "0.9999", as wide as about six characters, when labels are
    // whole numbers, otherwise "99999.9999" for four decimals.
    const CString widest = PriceText(LabelsWhole() ? 9999 : 999999999, 4);
    const CSize label = dc.GetTextExtent(widest);
    dc.SelectObject(old);
    const int labelWidth = s->showPriceAxis ? static_cast<int>(label.cx) : 0;
    // The taller of the two texts plus 8 percent and 2 pixels, in whole-number arithmetic: 20
    // gives 21 + 2 = 23.
    int lineHeight = std::max(titleHeight, static_cast<int>(label.cy)) * 108 / 100 + 2;
    if (m_titleEdit && m_symbolBar && m_symbolBar->GetSafeHwnd()) {
        RECT bar{};
        m_symbolBar->GetWindowRect(&bar);
        lineHeight = std::max(lineHeight, Height(bar));
    }

    m_rcTitle = RECT{};
    if (s->showTitle) m_rcTitle = RECT{kMargin, kMargin, w - kMargin, kMargin + lineHeight};
    // With the title off its rectangle is all zeros, so the chart begins one margin below the
    // window's top.
    const int below = m_rcTitle.bottom + kMargin;
    // With the price axis off the label width is 0 and the axis rectangle is empty. The chart then
    // runs up to it without a gap, and the painting code tests for the empty rectangle.
    m_rcAxis = RECT{w - kMargin - labelWidth, below, w - kMargin, h - kMargin};
    m_rcChart = RECT{m_rcTitle.left, below, s->showPriceAxis ? m_rcAxis.left - kMargin : m_rcAxis.left, h - kMargin};
    const int cell = GetCell();
    if (Height(m_rcChart) > 0 && Width(m_rcChart) > 0) {
        m_rows = Height(m_rcChart) / cell;
        // Both cases equal the chart's width divided by the cell, as the margin terms cancel the
        // gap between chart and axis. Keep this in step with the right edge of m_rcChart above.
        m_cols = std::max(0, (static_cast<int>(m_rcAxis.left) + (s->showPriceAxis ? 0 : kMargin) -
                              static_cast<int>(m_rcChart.left) - kMargin) / cell);
        // The rows fill the chart exactly.
        const int down = Height(m_rcChart) % cell - 1;
        // The height becomes rows times cell plus one pixel for the closing line. With a height of
        // 403 and a cell of 8 there are 50 rows, the top moves down 2 and 401 remains. With no
        // remainder the top moves up by one pixel instead.
        m_rcChart.top += down;
        m_rcAxis.top += down;
        if (s->showPriceAxis) {
            // The width left over from whole columns goes to the axis: a chart 403 wide with a
            // cell of 8 gives up 3 pixels. Chart and axis move by the same amount, so the margin
            // between them stays.
            const int left = Width(m_rcChart) % cell;
            m_rcChart.right -= left;
            m_rcAxis.left -= left;
        }
    }
    // The caption: the symbol and the frequency as the title painter draws
    // them, after the status icon.
    BindTitleObj();
    m_captionRect = m_rcTitle;
    if (!IsRectEmpty(&m_rcTitle)) {
        dc.SelectObject(m_titleFont.get());
        // The width of one digit is added as slack after the caption text.
        const int width = m_titleObj->CalcTitleCaptionWidth(&dc, GetStockKey()) +
                          static_cast<int>(dc.GetTextExtent("0").cx);
        dc.SelectObject(old);
        // The icon rectangle is the one from the last painting, so it can be out of date here.
        // DrawTitle moves the caption rectangle when the icon has appeared or gone. The gap of 8
        // must match the one used there.
        const int left = m_rcTitle.left + (IsRectEmpty(&m_rcIcon) ? 0 : Width(m_rcIcon) + 8);
        m_captionRect.left = left;
        m_captionRect.right = std::min(left + width, static_cast<int>(m_rcTitle.right));
    }
    // The frame lies 2 pixels outside the chart. InvalidateChart uses this larger rectangle so
    // that the border is repainted as well.
    m_rcFrame = m_rcChart;
    InflateRect(&m_rcFrame, 2, 2);
    Invalidate(FALSE);
}

int COXChartWnd::RecalcLayout() {
    Layout();
    return 1;
}

void COXChartWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A size of zero, as when minimised, is ignored, so the last grid and scroll position survive
    // until the window has an area again.
    if (cx <= 0 || cy <= 0 || !IsSetUp()) return;
    Layout();
    if (m_engine->HasColumns()) Rescale(0, 0);
    else Reload();
}

// ---- loading and scales ------------------------------------------------------------------------------

void COXChartWnd::Reload() {
    // Zero means "not set" for both grid limits. Rescale only ever widens them, so without this
    // the price range of the previous data would be kept.
    m_gridTop = m_gridBottom = 0;
    m_hasPseudo = FALSE;
    LoadToolData();
    KChartViewSettings* s = GetModeData();
    // The engine is asked for as many columns as fit, so Layout must have run first. With no room
    // for a column the load is skipped, and as after a failed load the scroll bars are reset.
    if (m_cols <= 0 || !m_engine->Load(s, GetStockKey(), GetFreq(), m_cols)) {
        ResetScrollBars();
        return;
    }
    // Zeros mean there is no earlier price window to keep, so the view settles on the newest
    // visible column.
    Rescale(0, 0);
}

// A page of 4 over the range 0 to 3 covers everything, which leaves nothing to scroll. The row
// indexes are cleared as well, so the window's top price equals the grid's top.
void COXChartWnd::ResetScrollBars() {
    SetHScroll(0, 3, 4, 0);
    SetVScroll(3, 4, 0);
    m_hPos = m_lastIndex = 0;
    m_firstRow = m_lastRow = 0;
}

// The values are kept in m_hInfo even when there is no host, because ScrollColumns later reads the
// limits from it.
void COXChartWnd::SetHScroll(int min, int max, int page, int pos) {
    m_hInfo.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    m_hInfo.nMin = min;
    m_hInfo.nMax = max;
    // The page is unsigned in the structure, so a negative count would turn into a huge one.
    m_hInfo.nPage = static_cast<UINT>(std::max(page, 0));
    m_hInfo.nPos = pos;
    m_hPos = pos;
    if (CTAChartHost* host = GetKChartPane()) host->SetChartScrollInfo(m_hInfo);
}

void COXChartWnd::SetVScroll(int max, int page, int pos) {
    m_vInfo.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    m_vInfo.nMin = 0;
    m_vInfo.nMax = max;
    m_vInfo.nPage = static_cast<UINT>(std::max(page, 0));
    m_vInfo.nPos = pos;
    if (CTAChartHost* host = GetKChartPane()) host->SetChartVScrollInfo(m_vInfo);
}

void COXChartWnd::Rescale(int t0, int b0) {
    const int box = GetBoxSize();
    const bool columns = m_engine->GetColumnCount() > 0 && m_engine->GetVisibleCount() > 0;
    int lowRef = 0;
    if (columns) {
        const int vis = m_engine->GetVisibleCount();
        const int d = std::min(vis, m_cols);
        // The columns before the visible ones are counted exactly only when the oldest is loaded;
        // otherwise a fixed reserve keeps the thumb off the end. The newer side does the same when
        // the engine cannot give a count.
        const int left = m_engine->IsOldestLoaded() ? m_engine->GetFirstVisible() : kUnloadedColumns;
        int right = 0;
        if (!m_engine->HasNewer(&right)) right = kUnloadedColumns;
        m_lastIndex = left + vis - 1;
        // With 10 older, 50 visible and 5 newer columns and room for 40, the range is 0 to 64, the
        // page 40 and the position 20. The page then ends at 59, which is m_lastIndex.
        SetHScroll(0, left + vis + right - 1, d, left + vis - d);
        // The low box of the newest visible column decides which row ends up at the bottom when no
        // b0 is given.
        lowRef = m_engine->GetVisibleColumn(vis - 1)->lowBox;
        m_hasPseudo = FALSE;
    } else {
        m_hasPseudo = m_engine->FirstRecordColumn(m_pseudo);
        if (!m_hasPseudo) {
            ResetScrollBars();
            return;
        }
        SetHScroll(0, 3, 4, 0);
        m_lastIndex = 0;
        lowRef = m_pseudo.lowBox;
    }
    const int top = columns ? m_engine->GetTop() : m_pseudo.highBox;
    const int bottom = columns ? m_engine->GetBottom() : m_pseudo.lowBox;
    // The limits only grow between reloads, so the price scale does not shrink while columns
    // scroll in and out.
    m_gridTop = std::max({m_gridTop, top, t0});
    // Zero is skipped because it stands for "no value"; a plain minimum would pull the grid down
    // to price 0.
    int low = m_gridBottom;
    for (int v : {bottom, b0})
        if (v != 0 && (low == 0 || v < low)) low = v;
    m_gridBottom = low;
    // Index of the grid's lowest row, counted from the top. A grid from 1100000 to 1000000 with a
    // box of 10000 gives 10, which is 11 rows.
    const int o = std::max(0, (m_gridTop - m_gridBottom) / box);
    const int u = std::max(0, std::min(o + 1, m_rows));
    // Puts the reference price on the bottom visible row. In the grid above, with 6 rows on screen
    // and a low of 1030000, v is 7 and the rows shown are 2 to 7. The lower bound u - 1 keeps the
    // first row from going below 0.
    const int v = std::max((m_gridTop - (b0 != 0 ? b0 : lowRef)) / box, u - 1);
    m_lastRow = v;
    m_firstRow = v - u + 1;
    SetVScroll(o, u, m_firstRow);
}

// Price of the topmost visible row: a grid top of 1100000, a box of 10000 and first row 2 give
// 1080000. Before the grid is set, the engine's top is used.
int COXChartWnd::WindowTopPrice() const {
    const int top = m_gridTop != 0 ? m_gridTop : m_engine->GetTop();
    return top - GetBoxSize() * m_firstRow;
}

void COXChartWnd::InvalidateChart() {
    if (!GetSafeHwnd()) return;
    // While the page is busy the request is only noted in m_repaintPending and nothing is
    // invalidated.
    if (IsPageBusy()) {
        m_repaintPending = TRUE;
        return;
    }
    InvalidateRect(&m_rcFrame, FALSE);
    InvalidateRect(&m_rcAxis, FALSE);
}

// ---- scrolling and zoom ------------------------------------------------------------------------------

void COXChartWnd::ScrollColumns(int delta) {
    if (delta == 0) return;
    KChartViewSettings* s = GetModeData();
    const int box = GetBoxSize();
    // The price window is taken before the engine moves, because Rescale recomputes the rows.
    // Handing it back keeps the same price on the bottom row while the columns move sideways.
    const int t0 = m_gridTop - box * m_firstRow;
    const int b0 = m_gridTop - box * m_lastRow;
    BOOL ok = TRUE;
    if (delta < 0) {
        // At either end of the range nothing is asked of the engine and nothing is repainted.
        if (m_hPos <= m_hInfo.nMin) return;
        // The engine takes the number of columns as a positive step, so the sign is turned for the
        // older side.
        ok = m_engine->ScrollOlder(s, GetStockKey(), GetFreq(), -delta, m_cols);
    } else {
        if (m_lastIndex >= m_hInfo.nMax) return;
        ok = m_engine->ScrollNewer(s, GetStockKey(), GetFreq(), delta, m_cols);
    }
    if (!ok) {
        ResetScrollBars();
    } else {
        Rescale(t0, b0);
    }
    InvalidateChart();
}

void COXChartWnd::OnHScroll(UINT code, UINT pos, CScrollBar*) {
    if (!m_engine->HasColumns()) return;
    int delta = 0;
    switch (code) {
    case SB_LINELEFT: delta = -1; break;
    case SB_LINERIGHT: delta = 1; break;
    case SB_PAGELEFT:
    // Page and end commands both move 4 columns; only dragging the thumb covers a longer distance
    // at once.
    case SB_LEFT: delta = -4; break;
    case SB_PAGERIGHT:
    case SB_RIGHT: delta = 4; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: delta = static_cast<int>(pos) - m_hPos; break;
    default: return;
    }
    ScrollColumns(delta);
}

// Moves the visible rows over the grid and leaves the engine alone, since the prices in range are
// already known. Both row indexes shift together, so the number of visible rows stays the same.
void COXChartWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    const int o = static_cast<int>(m_vInfo.nMax);
    int delta = 0;
    switch (code) {
    case SB_LINEUP:
        if (m_firstRow > 0) delta = -1;
        break;
    case SB_LINEDOWN:
        if (m_lastRow + 1 <= o) delta = 1;
        break;
    case SB_PAGEUP: delta = -std::min(4, m_firstRow); break;
    case SB_PAGEDOWN: delta = std::min(4, std::max(0, o - m_lastRow)); break;
    case SB_TOP: delta = -m_firstRow; break;
    case SB_BOTTOM: delta = std::max(0, o - m_lastRow); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The scroll message carries just 16 bits of position, so the full track position is read
        // from the host when it can supply it.
        int track = static_cast<int>(pos);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        if (CTAChartHost* host = GetKChartPane(); host && host->GetChartVScrollInfo(&info)) track = info.nTrackPos;
        // Keeps the last row inside the grid: with a lowest index of 10 and rows 2 to 7 shown, the
        // first row can be at most 10 - 5 = 5.
        track = std::clamp(track, 0, std::max(0, o - (m_lastRow - m_firstRow)));
        delta = track - m_firstRow;
        break;
    }
    default: return;
    }
    if (delta == 0) return;
    m_firstRow += delta;
    m_lastRow += delta;
    // Only the position is sent, as range and page are unchanged. The mask is set back afterwards
    // so that m_vInfo again describes all its fields.
    m_vInfo.fMask = SIF_POS;
    m_vInfo.nPos = m_firstRow;
    if (CTAChartHost* host = GetKChartPane()) host->SetChartVScrollInfo(m_vInfo);
    m_vInfo.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    InvalidateChart();
}

void COXChartWnd::OnZoomCommand(UINT id) {
    int level = m_zoom;
    if (id == 8552) level = std::max(level - 1, 0);
    else if (id == 8553) level = std::min(level + 1, kLevels - 1);
    else if (id == 8554) level = kDefaultLevel;
    else return;
    // A step beyond either end of the table does nothing, while the command for the default level
    // reloads even when that level is already set.
    if (level == m_zoom && id != 8554) return;
    m_zoom = level;
    // The cell size changes how many columns fit, so the layout must be redone before the engine
    // is asked for that number. Reload also drops the old price grid.
    Layout();
    Reload();
    Invalidate(FALSE);
}

// ---- painting ----------------------------------------------------------------------------------------

BOOL COXChartWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void COXChartWnd::OnPaint() {
    // Must be constructed before any return: it validates the update region, and without it
    // Windows would keep sending paint messages.
    CPaintDC paint(this);
    RECT client{};
    GetClientRect(&client);
    if (IsRectEmpty(&client)) return;
    if (IsPageBusy()) {
        m_repaintPending = TRUE;
        return;
    }
    CDC* mem = m_memDC->GetDC(client.right, client.bottom);
    if (!mem) return;
    // Everything is drawn in memory and copied in one step, so the window does not flicker between
    // background and columns.
    DrawChart(mem);
    paint.BitBlt(0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
    // The current tool's feedback goes over the copied picture.
    if (!IsNoRubberBandAfterPaint())
        if (CToolMgr* mgr = GetToolMgr(); mgr && mgr->GetToolPane() == this) mgr->DrawRubberBand(this, &paint, FALSE);
    if (m_titleEdit && m_symbolBar && m_symbolBar->GetSafeHwnd() && m_symbolBar->IsWindowVisible())
        m_symbolBar->Invalidate(FALSE);
}

void COXChartWnd::PrintToDC(CDC* dc, int offsetFactor) {
    if (!dc) return;
    DrawChart(dc);
    // The symbol-entry bar, when shown, at its place scaled by the factor.
    if (m_titleEdit && m_symbolBar && m_symbolBar->GetSafeHwnd() && m_symbolBar->IsWindowVisible()) {
        RECT bar{};
        m_symbolBar->GetWindowRect(&bar);
        ScreenToClient(&bar);
        const int f = std::max(offsetFactor, 1);
        // Only the position is scaled; the size stays in window pixels. With a factor of 2 a bar
        // of 100 by 20 at (4, 4) lands at (8, 8) to (108, 28).
        const RECT at{bar.left * f, bar.top * f, bar.left * f + Width(bar), bar.top * f + Height(bar)};
        dc->FillSolidRect(&at, m_symbolBar->GetBackColor());
        CFont* old = dc->SelectObject(m_titleFont.get());
        dc->SetBkMode(TRANSPARENT);
        if (CColorSet* colors = GetColorSet()) dc->SetTextColor(colors->GetColor(kText));
        RECT text = at;
        text.left += 2;
        dc->DrawText(m_symbolBar->GetSymbolText(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc->SelectObject(old);
    }
}

void COXChartWnd::DrawChart(CDC* dc) {
    CColorSet* colors = GetColorSet();
    if (!dc || !colors) return;
    RECT client{};
    GetClientRect(&client);
    // Filled before the settings are checked, so a pane without settings still shows a plain
    // background rather than old pixels.
    dc->FillSolidRect(&client, colors->GetColor(kBackground));
    if (!GetModeData()) return;
    DrawTitle(dc);
    // The stored figures of the frequency, then the frame, the grid and the
    // columns over them.
    DrawFigures(dc);
    if (!IsRectEmpty(&m_rcChart)) {
        CBrush frame;
        frame.CreateSolidBrush(colors->GetColor(kFrame));
        dc->FrameRect(&m_rcFrame, &frame);
    }
    // With fewer than 3 rows or columns the title, the figures and the frame are all that is
    // drawn.
    if (m_rows < 3 || m_cols < 3) return;
    DrawLabelsAndGrid(dc);
    if (m_engine->HasColumns()) DrawColumns(dc);
    else if (m_hasPseudo) DrawPseudoColumn(dc);
}

// Besides painting, this sets the rectangles that the mouse code tests: m_rcIcon for the tip and
// m_captionRect for hover and clicks. They are therefore as current as the last painting.
void COXChartWnd::DrawTitle(CDC* dc) {
    if (IsRectEmpty(&m_rcTitle)) return;
    CColorSet* colors = GetColorSet();
    CStockKey* key = GetStockKey();
    CFont* old = dc->SelectObject(m_titleFont.get());
    dc->SetBkMode(TRANSPARENT);
    RECT r = m_rcTitle;
    // While the symbol-entry bar sits on the title the text starts after it.
    if (m_titleEdit && m_symbolBar && m_symbolBar->GetSafeHwnd() && m_symbolBar->IsWindowVisible()) {
        RECT bar{};
        m_symbolBar->GetWindowRect(&bar);
        r.left += Width(bar);
    }
    // Cleared first, so that a symbol without a mark leaves no area that would still answer with a
    // tip.
    m_rcIcon = RECT{};
    if (key) {
        CString mark;
        COLORREF frame = 0, fill = 0;
        if (GetStatusMarkInfo(key->GetField(5), key->GetField(12), mark, &frame, &fill, colors)) {
            // The mark in the title's font made 2 smaller, a square of that
            // height, centred in the title's height.
            LOGFONT lf{};
            m_titleFont->GetLogFont(&lf);
            const int side = std::max(std::abs(static_cast<int>(lf.lfHeight)) - 2, 1);
            // The sign is kept because it tells Windows whether the height means the characters or
            // the whole cell. A title font of -15 gives a mark of 13.
            lf.lfHeight = lf.lfHeight < 0 ? -side : side;
            // When the title is too narrow for the mark it is left out, and the text starts at the
            // unshifted place.
            if (Width(r) > side) {
                const int top = r.top + (Height(r) - side) / 2;
                m_rcIcon = RECT{r.left, top, r.left + side, top + side};
                CFont small;
                small.CreateFontIndirect(&lf);
                CFont* titleFont = dc->SelectObject(&small);
                CDrawFunc::DrawContinuousTradeICON(dc, m_rcIcon, mark, frame, fill);
                // The small font is destroyed at the end of this block, so it must be out of the
                // DC before then.
                dc->SelectObject(titleFont);
                r.left += side + 8;
            }
        }
    }
    // The title's hit rectangle starts after the icon.
    const int shift = r.left - m_captionRect.left;
    // Both edges move, so the width is kept unless the title's right end cuts it. A new mark of 13
    // shifts them by 13 + 8 = 21; the next painting finds a shift of 0.
    if (!IsRectEmpty(&m_captionRect) && shift != 0) {
        m_captionRect.left += shift;
        m_captionRect.right = std::min(static_cast<int>(m_captionRect.right) + shift, static_cast<int>(m_rcTitle.right));
    }
    // The chart object paints the line: the symbol and frequency, then the
    // quote of the day, the volume in the unit of the largest column volume.
    const bool barShown = m_titleEdit && m_symbolBar && m_symbolBar->GetSafeHwnd() && m_symbolBar->IsWindowVisible();
    const int lot = key ? std::max(key->GetDBLotSize(GetFreq()), 1) : 1;
    BindTitleObj();
    m_titleObj->SetColorSet(colors);
    // Emptied before the early return below, so items of an earlier symbol do not remain when
    // there is no symbol object.
    m_titleItems.clear();
    if (!key) {
        // No symbol object (yet): the symbol text the pane was given.
        KChartViewSettings* s = GetModeData();
        if (s && !s->symbol.IsEmpty() && !barShown) {
            dc->SelectObject(m_infoFont.get());
            dc->SetTextColor(colors->GetColor(kText));
            dc->DrawText(s->symbol, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        dc->SelectObject(old);
        return;
    }
    m_titleItems = m_titleObj->DrawTitle(dc, key, r, m_rcTitle, !barShown, m_hover != FALSE,
                                         m_engine->GetLargestVolume(), lot, colors->GetColor(kText));
    dc->SelectObject(old);
}

void COXChartWnd::DrawLabelsAndGrid(CDC* dc) {
    if (!m_engine->HasColumns() && !m_hasPseudo) return;
    CColorSet* colors = GetColorSet();
    KChartViewSettings* s = GetModeData();
    const int box = GetBoxSize();
    CStockKey* key = GetStockKey();
    const bool bare = key && key->GetSymbolType() == 2 && IsFullScreenBare(this);
    const int decimals = IsWhole(box) || bare ? 0 : 4;
    CFont* old = dc->SelectObject(m_digitFont.get());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(colors->GetColor(kText));
    const int labelHeight = static_cast<int>(dc->GetTextExtent("0").cy);
    int prevBottom = m_rcChart.top;
    // A price belongs to the top border of its row, and the label is centred on that border. Row 0
    // lies on the chart's edge and gets none.
    for (int i = 1; i < m_rows; ++i) {
        const int price = PriceOfRow(i);
        // Prices fall from row to row, so the first one at or below zero ends the loop.
        if (price <= 0) break;
        const int y = RowTop(i);
        const int top = y - labelHeight / 2 - 1;
        // Skips labels that would overlap the one above or leave the frame. With labels 16 high
        // and rows 8 apart, every second row is labelled. The grid line is skipped too, so lines
        // appear only at labelled prices.
        if (top < prevBottom || top + labelHeight > m_rcFrame.bottom) continue;
        if (!IsRectEmpty(&m_rcAxis)) {
            RECT r{m_rcAxis.left, top, m_rcAxis.right, top + labelHeight};
            dc->DrawText(PriceText(price, decimals), &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
        prevBottom = top + labelHeight;
        if (s->chart.showGrid)
            CDrawFunc::DrawArtLine(dc, m_rcChart.left, y, m_rcChart.right, y, 170, colors->GetColor(kGrid),
                                   colors->GetColor(kBackground));
    }
    dc->SelectObject(old);
}

void COXChartWnd::DrawColumns(CDC* dc) {
    CColorSet* colors = GetColorSet();
    KChartViewSettings* s = GetModeData();
    const int cell = GetCell();
    const int width = s ? std::clamp(s->chart.lineWidth, 1, 2) : 1;
    CPen rise, fall;
    rise.CreatePen(PS_SOLID, width, colors->GetColor(kRiseMark));
    fall.CreatePen(PS_SOLID, width, colors->GetColor(kFallMark));
    CPen* oldPen = dc->SelectObject(&rise);
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    // The engine may hold more visible columns than fit after the window has shrunk, so the count
    // is capped.
    const int vis = std::min(m_engine->GetVisibleCount(), m_cols);
    for (int c = 0; c < vis; ++c) {
        const OXColumn* col = m_engine->GetVisibleColumn(c);
        if (!col) continue;
        const int x = ColumnLeft(c);
        dc->SelectObject(col->direction == 1 ? &rise : &fall);
        for (int r = 0; r < m_rows; ++r) {
            const int price = PriceOfRow(r);
            if (price <= 0) break;
            // A box is marked when its price lies within the column, both limits included. From
            // 1030000 to 1050000 with a box of 10000 this marks 3 rows.
            if (price < col->lowBox || price > col->highBox) continue;
            const int y = RowTop(r);
            if (cell < 4) {
                dc->MoveTo(x + 1, y + 1);
                // The stroke is exactly one cell long, so the strokes of neighbouring rows join
                // into one unbroken line.
                dc->LineTo(x + 1, y + cell + 1);
            } else if (col->direction == 1) {
                // LineTo leaves out its end point. In a cell of 8 the cross covers offsets 1 to 7,
                // and the free pixel separates it from its neighbours.
                dc->MoveTo(x + 1, y + 1);
                dc->LineTo(x + cell, y + cell);
                dc->MoveTo(x + 1, y + cell - 1);
                dc->LineTo(x + cell, y);
            } else {
                const POINT topCentre{x + 1 + (cell - 1) / 2, y + 1};
                // With the same start and end point, Arc draws the complete ellipse.
                dc->Arc(x + 1, y + 1, x + cell, y + cell, topCentre.x, topCentre.y, topCentre.x, topCentre.y);
            }
        }
    }
    // The original brush and pen go back in before the local pens are destroyed, since a selected
    // pen cannot be deleted.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void COXChartWnd::DrawPseudoColumn(CDC* dc) {
    CColorSet* colors = GetColorSet();
    const int cell = GetCell();
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, colors->GetColor(kPseudoMark));
    CPen* oldPen = dc->SelectObject(&pen);
    const int x = ColumnLeft(0);
    for (int r = 0; r < m_rows; ++r) {
        const int price = PriceOfRow(r);
        if (price <= 0) break;
        if (price < m_pseudo.lowBox || price > m_pseudo.highBox) continue;
        const int y = RowTop(r);
        if (cell < 4) {
            dc->MoveTo(x + 1, y + 1);
            dc->LineTo(x + 1, y + cell + 1);
        } else {
            dc->MoveTo(x + 1, y + cell / 2);
            dc->LineTo(x + cell, y + cell / 2);
        }
    }
    dc->SelectObject(oldPen);
}

// ---- mouse -------------------------------------------------------------------------------------------

void COXChartWnd::OnMouseMove(UINT flags, CPoint point) {
    if (!GetModeData()) return;
    // While the page view drags a pane the chart leaves the mouse alone.
    if (auto* pane = dynamic_cast<CPaneWnd*>(GetParent())) {
        HCURSOR cursor = nullptr;
        if (pane->GetDragCursor(&cursor)) return;
    }
    OnCaptionHover(point);
    RouteMouseToTool(WM_MOUSEMOVE, flags, point);
}

// Runs on every mouse move. The timer does not delay the bar: it lets OnTimer notice that the
// cursor has left, because a window gets no more moves once the mouse is elsewhere.
void COXChartWnd::OnCaptionHover(POINT point) {
    const bool hover = GetStockKey() && PtInRect(&m_captionRect, point);
    if (hover) {
        if (!m_hover) SetTimer(kCaptionTimer, 600, nullptr);
        if (!m_titleEdit) {
            // The entry bar comes after its delay while the mouse stays.
            RefreshSymbolBar();
            ShowSymbolBar(TRUE, TRUE);
        }
    } else {
        KillTimer(kCaptionTimer);
        // While a symbol is being entered the bar stays, even when the mouse leaves the caption.
        if (!m_titleEdit) ShowSymbolBar(FALSE, FALSE);
    }
    // Repaints only when the state changes, not on each move within the caption.
    if (hover == static_cast<bool>(m_hover)) return;
    m_hover = hover ? TRUE : FALSE;
    InvalidateRect(&m_captionRect, FALSE);
    UpdateWindow();
}

void COXChartWnd::OnTimer(UINT_PTR id) {
    if (id == kCaptionTimer && m_hover) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        // The cursor over a child, such as the symbol bar, also counts as having left this window.
        if (CWnd::WindowFromPoint(CPoint(cursor.x, cursor.y)) != this) {
            m_hover = FALSE;
            KillTimer(kCaptionTimer);
            InvalidateRect(&m_captionRect, FALSE);
            UpdateWindow();
        }
    }
    CTABaseWnd::OnTimer(id);
}

void COXChartWnd::OnLButtonDown(UINT flags, CPoint point) {
    if (!GetToolMgr() || !GetModeData()) return;
    SetFocus();
    // A click on the symbol's title: the symbol goes to the page's linked panes.
    KChartViewSettings* s = GetModeData();
    if (CTAChartHost* host = GetKChartPane(); host && PtInRect(&m_captionRect, POINT{point.x, point.y})) {
        // A click on the caption of a pane without a symbol ends here and does not reach the
        // tools. With a symbol it is linked first and the click is still passed on.
        if (s->symbol.IsEmpty()) return;
        host->LinkChartSymbol(s->symbol, FALSE);
    }
    RouteMouseToTool(WM_LBUTTONDOWN, flags, point);
}

void COXChartWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    const POINT pt{point.x, point.y};
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    CTAChartHost* host = GetKChartPane();
    // A double click on the title opens the symbol's page.
    if (PtInRect(&m_captionRect, pt) && s && key && host && !s->symbol.IsEmpty()) {
        host->LinkChartSymbol(s->symbol, TRUE);
        // Returning here keeps the double click on the title away from the tool base class.
        return;
    }
    // On the chart, without a drawing tool (or with the inspector): the data
    // inspector goes on or off.
    if (PtInRect(&m_rcChart, pt) && GetParent()) {
        CToolMgr* mgr = GetToolMgr();
        // Without a tool manager the number is -1, which matches neither case below, so the
        // inspector is not switched.
        const int tool = mgr ? mgr->GetCurrentToolID() : -1;
        if (tool == 0 || tool == CToolMgr::kInspector) GetParent()->SendMessage(WM_COMMAND, kInspectorCommand, 0);
    }
    CToolPaneBase::OnLButtonDblClk(flags, point);
}

// Releasing the button ends symbol entry. The page is marked as modified only when the routing to
// the tools returns false.
void COXChartWnd::OnLButtonUp(UINT flags, CPoint point) {
    ShowSymbolBar(FALSE, FALSE);
    if (m_titleEdit) {
        m_titleEdit = FALSE;
        Layout();
    }
    if (PtInRect(&m_rcChart, point)) InvalidateRect(&m_rcChart, FALSE);
    if (RouteMouseToTool(WM_LBUTTONUP, flags, point)) return;
    if (CTAChartHost* host = GetKChartPane()) host->SetPageModified(1);
}

// ---- the symbol-entry bar and the status icon's tip ---------------------------------------------------

void COXChartWnd::RefreshSymbolBar() {
    KChartViewSettings* s = GetModeData();
    if (!s || !m_hWnd) return;
    EnsureFonts();
    // The bar is built on first use and stored in m_symbolBar only once it is complete. If
    // creation fails the member is left as it was, and the next refresh tries again.
    if (!m_symbolBar || !m_symbolBar->GetSafeHwnd()) {
        auto bar = std::make_unique<CQVSymbolEditToolBar>();
        if (!bar->CreateToolBar(CQVSymbolEditToolBar::kStyle, this)) return;
        bar->SetPaintManager(new CSymbolBarTheme);
        bar->SetOwner(this);
        bar->CreateSymbolCombo(std::max(Width(m_captionRect), 100));
        bar->HideBar(TRUE);
        m_symbolBar = std::move(bar);
    }
    m_symbolBar->SetSymbolText(s->symbol);
    if (CColorSet* colors = GetColorSet()) {
        m_symbolBar->SetBackColor(colors->GetColor(kBackground));
        m_symbolBar->SetTextColor(colors->GetColor(kText));
    }
    m_symbolBar->SetBarFont(m_titleFont.get());
    PlaceSymbolBar();
}

void COXChartWnd::PlaceSymbolBar() {
    KChartViewSettings* s = GetModeData();
    if (!s || !m_symbolBar || !m_symbolBar->GetSafeHwnd()) return;
    // As wide as the symbol caption, or the bar's own text when wider.
    // The caption as the title line writes it: the symbol's name, "name(id)"
    // with ShowSymbolID.
    CStockKey* key = GetStockKey();
    // Without a symbol in the settings, the ID of the current symbol object is used for the
    // caption.
    const CString symbol = s->symbol.IsEmpty() && key ? CString(key->GetID()) : s->symbol;
    const CString caption = GetSymbolCaption(symbol, CString(), s->showSymbolID ? TRUE : FALSE);
    int width = 100;
    if (m_titleFont) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CFont* old = dc.SelectObject(m_titleFont.get());
        width = static_cast<int>(dc.GetTextExtent(caption).cx);
        dc.SelectObject(old);
    }
    width = std::max(width, m_symbolBar->GetTextWidth(m_symbolBar->GetSymbolText()));
    RECT at = m_captionRect;
    // With the title off there is no caption to cover, so the bar goes to the window's top left
    // corner at its own height.
    if (IsRectEmpty(&at)) at = RECT{kMargin, kMargin, kMargin + width, kMargin + m_symbolBar->GetComboHeight()};
    at.right = at.left + width;
    m_symbolBar->PlaceOverCaption(CRect(at), s->symbol);
    if (!m_titleEdit) m_symbolBar->HideBar(FALSE);
}

void COXChartWnd::ShowSymbolBar(BOOL show, BOOL delayed) {
    if (!m_symbolBar || !m_symbolBar->GetSafeHwnd()) return;
    // The two flags passed on are opposites: a hover asks for the delayed form, OnSymbolBarDue for
    // the immediate one.
    if (show) m_symbolBar->ShowDelayed(delayed, !delayed);
    else m_symbolBar->HideBar(TRUE);
}

void COXChartWnd::EndTitleEdit() {
    ShowSymbolBar(FALSE, FALSE);
    if (!m_titleEdit) return;
    m_titleEdit = FALSE;
    // The title line may have been raised to the bar's height, so the rectangles are worked out
    // again without it.
    Layout();
}

LRESULT COXChartWnd::OnSymbolBarDue(WPARAM, LPARAM) {
    // The request can arrive after the mouse has left, so it counts only while the caption is
    // still hovered and no entry is under way.
    if (!GetModeData() || m_titleEdit || !m_hover) return 0;
    // Set before the layout, because Layout makes room for the bar only while this flag is on.
    m_titleEdit = TRUE;
    RefreshSymbolBar();
    Layout();
    ShowSymbolBar(TRUE, FALSE);
    return 1;
}

void COXChartWnd::OnSymbolTyped(NMHDR*, LRESULT* result) {
    // Reported as handled even when the text does not resolve to a symbol; in that case the bar
    // stays open.
    if (result) *result = 1;
    KChartViewSettings* s = GetModeData();
    CString symbol;
    if (!s || !ResolveSymbolBarText(m_symbolBar.get(), &symbol)) return;
    EndTitleEdit();
    // Typing the current symbol again, in upper or lower case, just closes the bar.
    if (symbol.CompareNoCase(s->symbol) == 0) return;
    // SendMessage returns only after the pane has handled it, so passing a pointer into the local
    // string works. A posted message would read it after it was gone.
    if (CWnd* pane = GetParent()) pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
    if (CTAChartHost* host = GetKChartPane()) host->LinkChartSymbol(symbol, FALSE);
}

INT_PTR COXChartWnd::OnToolHitTest(CPoint point, TOOLINFO* info) const {
    // The tip answers only over the status mark, at the place where DrawTitle last put it.
    return StatusMarkHitTest(point, info, m_rcIcon);
}

BOOL COXChartWnd::OnTipText(UINT, NMHDR* nm, LRESULT* result) { return StatusMarkTipText(nm, result); }

// ---- operations of the pane --------------------------------------------------------------------------

void COXChartWnd::ApplySettings() {
    CTABaseWnd::ApplySettings();
    // The bar is refreshed only if it already exists; otherwise a change of settings would create
    // one.
    if (m_symbolBar) RefreshSymbolBar();
    Layout();
    Reload();
    m_titleObj->SetColorSet(GetColorSet());
    Invalidate(FALSE);
}

// Hands the tools the newest loaded column, which need not be the newest visible one. The value is
// in ten-thousandths, like the boxes; with complete set, the update is closed as well.
void COXChartWnd::FeedLastColumn(bool complete) {
    CToolMgr* mgr = GetToolMgr();
    const OXColumn* last = m_engine->GetColumn(m_engine->GetColumnCount() - 1);
    if (!mgr || !last || !m_engine->HasColumns()) return;
    // The end at which the column grows: its high when rising, its low when falling.
    const double value = last->direction == 1 ? last->highBox : last->lowBox;
    mgr->UpdateValue(this, TRUE, value, last->date, last->time);
    if (complete) mgr->EndUpdate(this, TRUE);
}

// True when the pane stores a figure of kind 11 for this frequency in the chart's area. UpdateNow
// then repaints the whole window after a tick.
bool COXChartWnd::FiguresFollowLive() {
    CPaneRecord* record = GetPaneData();
    if (!record || !record->GetToolList()) return false;
    for (const ToolDrawObject& obj : *record->GetToolList())
        if (obj.kind == 11 && obj.frequency == GetFreq() && FindAreaByKey(obj.key, TRUE) == 0) return true;
    return false;
}

void COXChartWnd::OnVDDataNotify(int kind, const char*, BOOL handled) {
    if (!handled) return;
    switch (kind) {
    case VDS_QUOTE:
        if (m_engine->HasColumns()) {
            // The refetch form rebuilds from the column where the live
            // records began, so today's records are not taken twice.
            m_engine->MergeLive(GetModeData(), GetStockKey(), GetFreq(), m_cols);
            Rescale(0, 0);
            InvalidateChart();
            // InvalidateChart covers just the frame and the axis, so the title with its quote is
            // added separately.
            InvalidateRect(&m_rcTitle, FALSE);
        } else {
            Reload();
            Invalidate(FALSE);
        }
        break;
    case VDS_TICK:
    case VDS_TICK_RELOAD:
        UpdateNow();
        break;
    case VDS_BAR_DATA:
        Reload();
        Invalidate(FALSE);
        if (CToolMgr* mgr = GetToolMgr(); mgr && mgr->IsToolOn(this) && IsFollowLatest())
            FeedLastColumn(mgr->GetCurrentToolID() == CToolMgr::kInspector);
        break;
    default:
        break;
    }
}

int COXChartWnd::WindowBottomPrice() const {
    const int top = m_gridTop != 0 ? m_gridTop : m_engine->GetTop();
    return top - GetBoxSize() * m_lastRow;
}

void COXChartWnd::UpdateNow() {
    if (!m_engine->HasColumns() || m_cols <= 0) {
        ResetScrollBars();
        return;
    }
    KChartViewSettings* s = GetModeData();
    // The price window and the last visible column are noted before the engine changes, for the
    // comparison further down. The column is copied by value, as the engine may alter the one
    // behind the pointer.
    const int windowTop = WindowTopPrice();
    const int windowBottom = WindowBottomPrice();
    const int vis = m_engine->GetVisibleCount();
    const OXColumn* lastBefore = m_engine->GetVisibleColumn(vis - 1);
    const OXColumn before = lastBefore ? *lastBefore : OXColumn{};
    bool reloaded = false;
    if (m_engine->IsLiveMerged()) {
        if (!m_engine->UpdateLive(s, GetStockKey(), GetFreq(), m_cols) || m_engine->GetColumnCount() == 0) {
            ResetScrollBars();
            return;
        }
        int t0 = windowTop, b0 = windowBottom;
        int right = 0;
        // A known count of zero newer columns means the view stands at the newest one. A view
        // scrolled back keeps its price window.
        const bool atEnd = m_engine->HasNewer(&right) && right == 0;
        const OXColumn* last = m_engine->GetColumn(m_engine->GetColumnCount() - 1);
        // Shifts the window just far enough for a column that has left it. With prices 108 to 103
        // on 6 rows, a falling column reaching 101 sets b0 to 1010000, and Rescale then shows 106
        // to 101.
        if (atEnd && IsFollowLatest() && last) {
            if (last->direction == 1 && last->highBox > windowTop) {
                t0 = last->highBox;
                b0 = last->lowBox;
            } else if (last->direction == 0 && last->lowBox < windowBottom) {
                t0 = std::max(last->highBox, windowTop);
                b0 = last->lowBox;
            }
        }
        Rescale(t0, b0);
    } else {
        // The first update after a load has no live records merged yet, so they are merged, the
        // scale settles afresh and the whole window is repainted.
        if (!m_engine->MergeLive(s, GetStockKey(), GetFreq(), m_cols) || m_engine->GetColumnCount() == 0) {
            ResetScrollBars();
            return;
        }
        Rescale(0, 0);
        reloaded = true;
    }
    const OXColumn* after = m_engine->GetVisibleColumn(m_engine->GetVisibleCount() - 1);
    const bool columnChanged = !after || after->direction != before.direction || after->date != before.date ||
                               after->time != before.time || after->lowBox != before.lowBox ||
                               after->highBox != before.highBox;
    // The chart is repainted only when its prices, its column count or its last visible column
    // differ. The title is repainted every time.
    if (WindowTopPrice() != windowTop || WindowBottomPrice() != windowBottom || m_engine->GetVisibleCount() != vis ||
        columnChanged)
        InvalidateChart();
    if (reloaded) Invalidate(FALSE);
    else InvalidateRect(&m_rcTitle, FALSE);
    // The drawing tools follow the newest column.
    if (CToolMgr* mgr = GetToolMgr()) {
        if (mgr->IsToolOn(this) && IsFollowLatest()) FeedLastColumn(mgr->GetCurrentToolID() == CToolMgr::kInspector);
        if (mgr->GetCurrentToolID() == 11 && IsToolTracking()) Invalidate(FALSE);
    }
    if (FiguresFollowLive()) Invalidate(FALSE);
    if (m_valueWnd && m_valueWnd->GetSafeHwnd() && m_valueWnd->IsWindowVisible()) m_valueWnd->ShowWindow(SW_HIDE);
}

void COXChartWnd::OnSymbolChanged() {
    CToolMgr* mgr = GetToolMgr();
    if (mgr) {
        // A figure being placed on the old symbol ends there.
        if (mgr->IsToolOn(this) && IsToolTracking()) CancelToolMode();
        Layout();
        Reload();
        // The tools receive the new symbol's newest column as a closed update, which must come
        // after Reload has filled the engine.
        if (mgr->IsToolOn(this)) FeedLastColumn(true);
    }
    SetFollowLatest(TRUE);
    if (m_symbolBar && m_symbolBar->GetSafeHwnd())
        if (CStockKey* key = GetStockKey()) m_symbolBar->SetSymbolText(key->GetID());
    Invalidate(FALSE);
}

// Same order as for a new symbol: an unfinished figure is dropped, then layout, load and the value
// for the tools.
void COXChartWnd::OnFreqChanged() {
    CToolMgr* mgr = GetToolMgr();
    if (mgr) {
        if (mgr->IsToolOn(this) && IsToolTracking()) CancelToolMode();
        Layout();
        Reload();
        if (mgr->IsToolOn(this)) FeedLastColumn(true);
    }
    SetFollowLatest(TRUE);
    Invalidate(FALSE);
}

// Only empties the chart. The next quote or bar notice loads it again, because OnVDDataNotify
// reloads when there are no columns.
void COXChartWnd::OnHistoryReset() {
    m_engine->Reset();
    ResetScrollBars();
    CancelToolMode();
    Invalidate(FALSE);
}

void COXChartWnd::ResetLayout() {
    if (m_symbolBar) RefreshSymbolBar();
    Layout();
    if (m_engine->HasColumns()) Rescale(0, 0);
    else Reload();
}

void COXChartWnd::OnSettingsChanged(KChartViewSettings* oldSettings, KChartViewSettings* newSettings, int flag) {
    KChartViewSettings* s = GetModeData();
    if (!s || !newSettings) return;
    // Copied before the record is overwritten below, since the old settings may be the very same
    // object. Without old settings the current record serves for the comparison.
    const KChartViewSettings before = oldSettings ? *oldSettings : *s;
    bool oxChanged = false;
    for (int i = 0; i < 3; ++i) oxChanged = oxChanged || before.ox[i] != newSettings->ox[i];
    const int freq = GetFreq();
    // Compares with the frequency the columns were built for; 0 means nothing has been loaded,
    // which does not count as a change.
    const bool freqChanged = m_engine->GetFreq() != 0 && m_engine->GetFreq() != freq;
    if (newSettings != s) *s = *newSettings;
    // A new symbol takes the full path, which already includes layout and loading, so the rest is
    // skipped.
    if (flag) {
        OnSymbolChanged();
        return;
    }
    if (freqChanged || oxChanged) {
        CToolMgr* mgr = GetToolMgr();
        if (mgr && mgr->IsToolOn(this) && IsToolTracking()) CancelToolMode();
        Layout();
        Reload();
        if (mgr && mgr->IsToolOn(this)) FeedLastColumn(true);
        SetFollowLatest(TRUE);
    }
    // The tools' value is cleared while the window lays out, then closed.
    CToolMgr* mgr = GetToolMgr();
    // Remembered once, so that blanking the value and closing the update occur as a pair around
    // the layout.
    const bool feeding = mgr && mgr->IsToolOn(this);
    if (feeding) mgr->UpdateValue(this, FALSE, 0.0, 0, 0);
    Layout();
    if (m_engine->HasColumns()) Rescale(0, 0);
    else Reload();
    if (feeding) mgr->EndUpdate(this, FALSE);
    Invalidate(FALSE);
}

// Colours do not affect sizes, so a repaint is enough. The bar keeps its own colours and must be
// given the new ones.
void COXChartWnd::OnColorSetChanged() {
    if (!GetSafeHwnd()) return;
    m_titleObj->SetColorSet(GetColorSet());
    Invalidate(FALSE);
    if (m_symbolBar && m_symbolBar->GetSafeHwnd()) {
        if (CColorSet* colors = GetColorSet()) {
            m_symbolBar->SetBackColor(colors->GetColor(kBackground));
            m_symbolBar->SetTextColor(colors->GetColor(kText));
        }
        m_symbolBar->Invalidate(FALSE);
    }
}

// The argument is ignored: gaining and losing activation both end symbol entry.
void COXChartWnd::OnPaneActivate(BOOL) {
    if (m_titleEdit) EndTitleEdit();
}

void COXChartWnd::OnToolChanged(BOOL on) {
    // The update is left open here, so the tool starts with the newest column's value and can go
    // on changing it.
    if (on && m_engine->HasColumns()) FeedLastColumn(false);
    SetFollowLatest(on);
}
