// The benchmark child of a tick pane: the benchmark it follows and its own
// quote key, the pane's hooks and quote notifications, the header blocks
// (caption, quote table, advance/decline table) and the mouse.
#include "panes/tick/related/benchmarkwnd.h"

#include "chart/toolmgr.h"
#include "common/base/threadtooltip.h"
#include "common/paint/colorset.h"
#include "common/paint/quoteformat.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "dizi/fontref.h"
#include "panes/tick/related/tickbenchmark.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "win32/commctrl.h"
#include "zirevu/exchauth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Shows the benchmark symbol of a tick pane as a caption, one or two tables of figures and an
// intraday chart. ChooseBenchmarkKey picks the symbol and leaves its key in m_bench; nearly
// everything else reads that key and gives up early when it is null. Notifications run from
// OnVDDataNotify to OnBenchmarkNotify, which brings the derived chart state up to date and hands
// back the rectangle to repaint. That state has a fixed order: axis mode, tick window, price
// range, grid levels, label width. Paint works from top to bottom, and the sizes it measures on
// the way also serve the mouse hit test and HeaderHeight.
IMPLEMENT_DYNCREATE(CBenchMarkWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CBenchMarkWnd, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_ERASEBKGND()
    ON_WM_SHOWWINDOW()
    ON_WM_DESTROY()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipNeedText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipNeedText)
    ON_MESSAGE(0x601, OnSetPaneSymbol)
END_MESSAGE_MAP()

namespace {

// Not the same set as IsIndexLike in the chart file: this one holds 11, that one holds 15. A
// symbol of type 11 therefore gets the index label and colour rule here, while its chart is scaled
// and labelled as an ordinary price.
bool IsIndexType(int t) { return t == 2 || t == 3 || t == 4 || t == 11; }

// The quote table's fields, two rows of three, and the advance/decline table's.
constexpr int kQuoteFields[2][3] = {{48, 78, 51}, {47, 79, 52}};
// Rows 0 and 1 are also the operands of the computed fourth row, so their order decides the sign
// of the difference. The third column needs its own factor there, see DifferenceText and its
// callers.
constexpr int kAdvDeclFields[3][3] = {{40, 41, 117}, {42, 43, 118}, {97, 98, 119}};
constexpr UINT kAdvDeclHeadings[3] = {42031, 42032, 42030};
// One entry more than kAdvDeclFields has rows: the last labels the difference row, which has no
// field of its own.
constexpr UINT kAdvDeclRows[4] = {39011, 39012, 39001, 40443};

// A null font measures as zero, so widths and heights built from it collapse to nothing and no
// caller has to test the font first.
int TextWidth(CDC* dc, CFontRef* font, const CString& text) { return font ? font->CalcTextSize(dc, text).cx : 0; }
int TextHeight(CDC* dc, CFontRef* font, const CString& text) { return font ? font->CalcTextSize(dc, text).cy : 0; }

// Font and text colour are put back before returning. The background mode is left to the caller;
// Paint sets it to transparent. DT_NOPREFIX makes an ampersand in a symbol name print as itself
// instead of underlining the next letter.
void DrawText(CDC* dc, CFontRef* font, const CString& text, CRect box, UINT format, COLORREF colour) {
    if (!font || box.IsRectEmpty()) return;
    CFont* old = dc->SelectObject(font->GetFont());
    const COLORREF oldColour = dc->SetTextColor(colour);
    dc->DrawText(text, &box, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc->SetTextColor(oldColour);
    dc->SelectObject(old);
}

} // namespace

// ---- rules ----

CString CBenchMarkWnd::DifferenceText(int a, int b, double factor) {
    // One missing operand is enough for "--", since QV_MISSING is a marker and must not enter the
    // subtraction.
    if (a == QV_MISSING || b == QV_MISSING) return CString("--");
    char buf[32];
    // The left operand becomes a double before subtracting, so two far apart ints cannot overflow.
    // With a = 1250000, b = 1000000 and factor 0.0001 the text is "+25.00"; equal operands give
    // "+0.00".
    std::snprintf(buf, sizeof buf, "%+.2f", (static_cast<double>(a) - b) * factor);
    return CString(buf);
}

CString CBenchMarkWnd::GetFieldLabel(int field, int symbolType) {
    UINT id = 0;
    switch (field) {
    // The || binds tighter than the ?:, so the whole test, type 8 included, selects between the
    // two ids.
    case 48: id = IsIndexType(symbolType) || symbolType == 8 ? 39004 : 39001; break;
    case 78: id = 40001; break;
    case 51: id = 39005; break;
    case 47: id = 39003; break;
    case 79: id = 40002; break;
    case 52: id = 39006; break;
    default: return CString();
    }
    return CStrUtil::LoadResourceString(id);
}

// Returns the text to show and, through value, the raw number that callers use for colours and
// differences. The value starts as QV_MISSING, so with no key or an unknown field the caller sees
// a missing number next to "--".
CString CBenchMarkWnd::GetFieldText(int field, int& value) {
    value = QV_MISSING;
    CStockKey* key = m_bench.get();
    if (!key) return CString("--");
    CString text;
    switch (field) {
    case 48: {
        // Type 17 keeps this figure in field 49. Number and text both go through f, so they stay a
        // pair, and callers go on asking for field 48.
        const int f = key->GetSymbolType() == 17 ? 49 : 48;
        value = key->GetField(f);
        // Zero counts as no price here, yet value is left at 0 rather than QV_MISSING. That is why
        // DrawQuoteCell tests for both before it draws a marker.
        if (value == 0 || value == QV_MISSING) return CString("--");
        key->GetFieldString(f, text);
        return text;
    }
    case 78:
    case 79:
        value = key->GetField(field);
        // Unlike field 48, a zero is a real result for these two fields and is shown as a number.
        if (value == QV_MISSING) return CString("--");
        key->GetFieldString(field, text, field == 78 ? QVFMT_SIGNED : 0);
        return text;
    case 47:
        value = key->GetField(field);
        key->GetFieldString(field, text);
        return text;
    case 51:
    case 52:
    case 40: case 41: case 42: case 43: case 97: case 98: {
        value = key->GetField(field);
        if (value == QV_MISSING) return CString("--");
        FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, value, field,
                         key->GetField(FID_REF_VOLUME), key->GetField(FID_VOLUME_UNIT), nullptr,
                         field == 51 || field == 52 ? 1 : 0);
        return text;
    }
    case 117: case 118: case 119:
        value = key->GetField(field);
        if (value == QV_MISSING) return CString("--");
        key->GetFieldString(field, text);
        return text;
    default: return CString("--");
    }
}

// ---- window ----

CBenchMarkWnd::CBenchMarkWnd() {
    // The window hears its own benchmark, not the pane's other symbols.
    SetHearsAllSymbols(false);
}

// Defined here, where stockkey.h makes CStockKey a complete type, so that the owner m_bench can
// destroy the key.
CBenchMarkWnd::~CBenchMarkWnd() = default;

BOOL CBenchMarkWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPCHILDREN;
    return CTickChildWnd::PreCreateWindow(cs);
}

int CBenchMarkWnd::OnCreate(LPCREATESTRUCT lpcs) {
    // A result of -1 makes the creation of the window fail, so the base class's refusal has to be
    // passed on before anything else touches the window.
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    EnableToolTips(TRUE);
    return 0;
}

// Replaces m_bench with a key for the first symbol of the pane's current benchmark list, or for
// the default when there is no pane data, no list or an empty first entry. On failure m_bench
// stays null, and the window then paints just its background.
void CBenchMarkWnd::ChooseBenchmarkKey() {
    CString id = kDefaultBenchmark;
    if (CTickModeData* data = GetHostModeData()) {
        const CTickBenchmarkList* list = data->GetBenchmarkList(data->GetBenchmarkListIndex());
        if (list && list->GetCount() > 0 && !list->GetSymbolAt(0).IsEmpty()) id = list->GetSymbolAt(0);
    }
    // The list of other symbols holds a plain pointer to the key, so it is emptied before reset()
    // destroys that key; the other way round it would point at freed memory for a moment.
    OtherSymbols().Clear();
    m_bench.reset();
    // A stand-alone key of the stock manager's; none without the manager.
    CStockKey* made = nullptr;
    if (!g_pStockMgr || !g_pStockMgr->NewStockKey(id.GetString(), &made, TRUE) || !made) return;
    // Ownership is taken at once, so the return for an unbound key below also frees it.
    std::unique_ptr<CStockKey> key(made);
    if (!key->IsBound()) return;
    m_bench = std::move(key);
    OtherSymbols().Add(m_bench.get());
}

// Starts over for a new benchmark. The old window and range are dropped first, then quote and
// ticks are brought in, because Recompute reads the reference price and the ticks, and the axis
// mode is set before it because the range depends on the axis. Without a key the reset and the
// repaint still happen, so the old symbol disappears.
void CBenchMarkWnd::OnSymbolChanged() {
    ResetChart();
    ChooseBenchmarkKey();
    if (m_bench) {
        m_bench->UpdateQuote();
        m_bench->UpdateTick(TICK_TRADE, 0, 0);
        UpdateAxisMode();
        Recompute();
    }
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CBenchMarkWnd::OnShowChild(BOOL shown) {
    // The benchmark is chosen anew on each showing, so a list that changed while the window was
    // hidden takes effect. Hiding leaves the key in place.
    if (shown) OnSymbolChanged();
}

void CBenchMarkWnd::OnFontChanged() {
    CTickChildWnd::OnFontChanged();
    OnLayoutChanged();
}

// Refits the chart to new fonts or sizes without asking for data. The price range is computed
// again just when the tick window moved, because on the tick axis it covers the visible ticks and
// nothing else here can alter it.
void CBenchMarkWnd::OnLayoutChanged() {
    if (m_bench) {
        BOOL moved = FALSE;
        if (m_tickAxis) {
            AdjustTickWindow(&moved);
            FillTickTimes();
        }
        CClientDC dc(this);
        if (moved) {
            BOOL changed = FALSE;
            ComputeYRange(changed);
        }
        ComputeGridLevels(&dc);
        ComputeLabelWidth(&dc);
        // ComputeLabelWidth may have widened the labels and so narrowed the plot after the tick
        // window was fitted. This check moves the start on if the newest tick no longer fits.
        if (m_tickAxis && !moved) KeepLatestTickVisible();
    }
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CBenchMarkWnd::OnDataReload() {
    CToolMgr* mgr = GetToolMgr();
    // Without a tool manager the whole reload is skipped, data and repaint included.
    if (!mgr) return;
    if (mgr->IsToolOn(this)) {
        // The tool held on this window starts again on the reloaded data.
        CancelTool();
        AttachTool();
        m_toolReady = TRUE;
    }
    ResetChart();
    UpdateAxisMode();
    if (m_bench) {
        m_bench->ClearBuffer(1);
        m_bench->UpdateQuote();
        m_bench->UpdateData(1);
        Recompute();
    }
    if (GetSafeHwnd()) {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

// Reads the pane's chart and scale settings again, through UpdateAxisMode and ComputeYRange, and
// rebuilds the chart from the data the key already holds. Use OnDataReload when the data itself
// has to be fetched again.
void CBenchMarkWnd::RefreshScale() {
    ResetChart();
    UpdateAxisMode();
    if (m_bench) Recompute();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// Cursor position and window rectangle are both in screen coordinates, so no conversion is needed.
// The test is purely geometric: a point on another window lying over this one counts as inside.
BOOL CBenchMarkWnd::IsMouseOver() {
    if (!GetSafeHwnd()) return FALSE;
    POINT pt{};
    ::GetCursorPos(&pt);
    CRect r;
    GetWindowRect(&r);
    return r.PtInRect(pt);
}

void CBenchMarkWnd::OnSize(UINT type, int cx, int cy) {
    // Goes straight to CWnd, so any size handling of CTickChildWnd is passed over.
    CWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) {
        // The value is used as a divisor and a step width, so it stays at 1 rather than 0 while
        // there is no area.
        m_pixelsPerTick = 1;
        return;
    }
    // Has to come before AdjustTickWindow, which divides the plot width by it to find how many
    // ticks fit.
    m_pixelsPerTick = PixelsPerTickFor(WholePlot().Width());
    if (!m_bench) return;
    BOOL moved = FALSE;
    if (m_tickAxis) {
        AdjustTickWindow(&moved);
        FillTickTimes();
    }
    CClientDC dc(this);
    if (moved) {
        BOOL changed = FALSE;
        ComputeYRange(changed);
    }
    ComputeGridLevels(&dc);
    ComputeLabelWidth(&dc);
}

void CBenchMarkWnd::OnShowWindow(BOOL show, UINT status) { CTickChildWnd::OnShowWindow(show, status); }

void CBenchMarkWnd::OnDestroy() { CTickChildWnd::OnDestroy(); }

// The tip reads lpszText after this handler has returned, so the pointers refer to members and not
// to locals. Returning TRUE marks the notification as handled and stops MFC from looking further.
BOOL CBenchMarkWnd::OnToolTipNeedText(UINT, NMHDR* header, LRESULT* result) {
    HWND tip = GetThreadToolTip();
    if (!tip || !header) return FALSE;
    ::SendMessage(tip, TTM_SETMAXTIPWIDTH, 0, 500);
    ::SetWindowLongPtr(tip, GWL_STYLE, ::GetWindowLongPtr(tip, GWL_STYLE) | TTS_NOPREFIX);
    // The tip's text is empty; the previous text's buffers are let go.
    m_tipText.clear();
    m_tipWide.clear();
    // The two codes come with different structures, so the cast has to follow the code; the wide
    // form takes the wide buffer.
    if (header->code == TTN_NEEDTEXTW)
        reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = reinterpret_cast<WCHAR*>(m_tipWide.data());
    else
        reinterpret_cast<NMTTDISPINFOA*>(header)->lpszText = m_tipText.data();
    if (result) *result = 0;
    ::SetWindowPos(tip, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

// wParam carries a pointer to a char string, so the message has to be sent from within the process
// while the string is alive, not posted. The result is 0 whether or not the symbol was taken, so a
// sender learns nothing from it.
LRESULT CBenchMarkWnd::OnSetPaneSymbol(WPARAM wParam, LPARAM) {
    const char* text = reinterpret_cast<const char*>(wParam);
    CTickModeData* data = GetHostModeData();
    if (!text || !*text || !data || data->IsSymbolLocked()) return 0;
    // The comparison ignores case, so naming the current symbol again does not load it a second
    // time.
    if (data->GetSymbolID().CompareNoCase(text) != 0) {
        data->SetSymbol(CString(text), TRUE, TRUE);
        Invalidate(FALSE);
        UpdateWindow();
    }
    return 0;
}

// ---- notifications ----

int CBenchMarkWnd::HeaderHeight(bool) {
    // The heights come from the last paint (DrawCaption and MeasureColumns), so they are as old as
    // that paint. With a caption of 20 and rows of 16 the result is 20 + 32 + 2 = 54, and 134 for
    // type 2, whose second table adds five rows of 16.
    const bool index = m_bench && m_bench->GetSymbolType() == 2;
    return m_captionHeight + m_quoteTableHeight + (index ? m_advDeclHeight : 0) + 2;
}

// First the key decides whether the notification concerns it, then OnBenchmarkNotify works out
// what changed on the chart.
void CBenchMarkWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL) {
    if (!m_bench || !data) return;
    if (!m_bench->OnVDSDataNotify(kind, data)) return;
    CRect chart;
    // An empty rectangle means that the chart looks the same as before. The header has been
    // invalidated by then, so it is still repainted.
    if (!OnBenchmarkNotify(kind, data, chart) || chart.IsRectEmpty()) return;
    if (IsPaneRepaintDeferred()) SetPaneRepaintPending(TRUE);
    else InvalidateUnlessPending(this, &chart, FALSE);
}

// Returns FALSE when the kind is out of range or there is no window, and otherwise TRUE with chart
// set to the part of the window that needs drawing again. The header is invalidated for each
// accepted kind, before it is known whether the chart is affected.
BOOL CBenchMarkWnd::OnBenchmarkNotify(WPARAM kind, LPARAM, CRect& chart) {
    chart.SetRectEmpty();
    if (!GetSafeHwnd() || kind < 1 || kind > 6) return FALSE;
    CRect client;
    GetClientRect(&client);
    CRect header(client.left, client.top, client.right, client.top + HeaderHeight(false));
    InvalidateRect(&header, TRUE);
    CClientDC dc(this);
    switch (kind) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
    case VDS_QUOTE: {
        // Any of these three may change the trading hours, the reference or the type, so window,
        // range and axis are all worked out from nothing. A start of -1 tells AdjustedStart to
        // place the window afresh.
        m_windowStart = -1;
        m_tickTimes.clear();
        m_rangeTop = m_rangeBottom = 0;
        UpdateAxisMode();
        BOOL moved = FALSE;
        if (m_tickAxis) {
            AdjustTickWindow(&moved);
            FillTickTimes();
        } else {
            LoadSessions();
        }
        BOOL changed = FALSE;
        ComputeYRange(changed);
        ComputeGridLevels(&dc);
        ComputeLabelWidth(&dc);
        chart = client;
        break;
    }
    case VDS_QUOTE_TICK:
    case VDS_TICK: {
        // Neither new trades nor a new quote: TRUE with an empty chart rectangle, so the header
        // alone is redrawn.
        if (!m_bench->IsTickUpdated(TICK_TRADE) && !m_bench->IsQuoteUpdated()) return TRUE;
        m_bench->UpdateTick(TICK_TRADE, 0, 0);
        m_bench->UpdateQuote();
        BOOL moved = FALSE;
        if (m_tickAxis) {
            AdjustTickWindow(&moved);
            FillTickTimes();
        }
        BOOL changed = FALSE;
        ComputeYRange(changed);
        // A new scale or a shifted window moves every point already drawn, so the whole client
        // area is repainted. Otherwise the strip around the newest ticks is enough, which keeps
        // the cost of a tick small.
        if (changed || moved) {
            ComputeGridLevels(&dc);
            ComputeLabelWidth(&dc);
            chart = client;
        } else {
            chart = GetRepaintStrip();
        }
        break;
    }
    case VDS_TICK_RELOAD: {
        m_rangeTop = m_rangeBottom = 0;
        BOOL moved = FALSE;
        if (m_tickAxis) AdjustTickWindow(&moved);
        BOOL changed = FALSE;
        ComputeYRange(changed);
        ComputeGridLevels(&dc);
        ComputeLabelWidth(&dc);
        chart = client;
        break;
    }
    default: break;
    }
    return TRUE;
}

// ---- mouse ----

void CBenchMarkWnd::OnMouseMove(UINT flags, CPoint point) {
    // Windows delivers one WM_MOUSELEAVE per request. OnMouseLeave clears m_tracking, so the next
    // move over the window asks again.
    if (!m_tracking) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        m_tracking = ::TrackMouseEvent(&tme);
    }
    // m_rcCaption is as wide as the caption text at the last paint, not as the window, so the
    // empty space beside the name does not react.
    const BOOL hover = m_bench && m_rcCaption.PtInRect(point) ? TRUE : FALSE;
    // Repainting is tied to the change of state; moving about inside the caption costs nothing.
    if (hover != m_hover) {
        m_hover = hover;
        InvalidateRect(&m_rcCaption, FALSE);
        UpdateWindow();
    }
    CTickChildWnd::OnMouseMove(flags, point);
}

LRESULT CBenchMarkWnd::OnMouseLeave(WPARAM, LPARAM) {
    m_tracking = FALSE;
    if (m_hover) {
        m_hover = FALSE;
        InvalidateRect(&m_rcCaption, FALSE);
        UpdateWindow();
    }
    return 1;
}

// A click on the caption announces the benchmark to the pane and is then passed on to the base
// class as well. The double-click handler makes the same call with TRUE as its second argument.
void CBenchMarkWnd::OnLButtonDown(UINT flags, CPoint point) {
    if (m_bench && m_rcCaption.PtInRect(point) && GetHostModeData()) {
        // A copy of the id, so the text stays valid even if the call below leads to m_bench being
        // replaced.
        const CString id = m_bench->GetID();
        CTickPaneWnd* pane = FindHostTickPane(nullptr);
        if (!id.IsEmpty() && pane) pane->NotifyPageSymbol(id, FALSE, TRUE, CString(), -1);
    }
    CTickChildWnd::OnLButtonDown(flags, point);
}

void CBenchMarkWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    if (m_bench && m_rcCaption.PtInRect(point) && GetHostModeData()) {
        const CString id = m_bench->GetID();
        CTickPaneWnd* pane = FindHostTickPane(nullptr);
        if (!id.IsEmpty() && pane) {
            // By the time a double-click arrives, its first press has already gone through
            // OnLButtonDown, so the pane has heard the single-click form too. Here the base class
            // is left out once the pane has been told.
            pane->NotifyPageSymbol(id, TRUE, TRUE, CString(), -1);
            return;
        }
    }
    CTickChildWnd::OnLButtonDblClk(flags, point);
}

// ---- painting ----

void CBenchMarkWnd::OnDraw(CDC* pDC) {
    if (!pDC) return;
    PaintClipBox(pDC, [&](CDC* dc, const CRect&) { Paint(dc, false); });
}

// Draws on a DC supplied from outside, without the clip box handling of OnDraw. The flag passed to
// Paint adds small gaps after the tables, keeps the chart's left edge in place and uses another
// test for the second table.
void CBenchMarkWnd::DrawToDC(CDC* pDC, int) {
    if (pDC) Paint(pDC, true);
}

// Fills the background and then stacks the blocks downwards, with top as the running edge. Each
// block returns the height it claims. The DC's text colour and background mode are restored at the
// end, as the DC belongs to the caller.
void CBenchMarkWnd::Paint(CDC* dc, bool background) {
    CColorSet* scheme = GetColorScheme();
    if (!dc || !scheme) return;
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, scheme->GetColor(20));
    if (!m_bench || !GetHostModeData()) return;
    const COLORREF oldColour = dc->SetTextColor(scheme->GetColor(91));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    DrawCaption(dc);
    int top = m_rcCaption.bottom + 2;
    // Has to run before both tables: it sets the column widths, the gap and the row height they
    // are laid out with.
    MeasureColumns(dc);
    top += DrawQuoteTable(dc, top, background);
    if (background) top += 2;
    // The two ways of painting decide by different properties of the key. HeaderHeight follows the
    // on-screen test, type 2.
    const bool advDecl = background ? m_bench->GetSubExchange() == "T" : m_bench->GetSymbolType() == 2;
    if (advDecl) {
        top += DrawAdvanceDeclineTable(dc, top);
        if (background) top += 2;
    }
    CRect area(client.left, top, client.right, client.bottom);
    if (area.Height() > 0) {
        dc->FillSolidRect(&area, scheme->GetColor(20));
        if (!background) {
            CTickModeData* data = GetHostModeData();
            CFontRef* digit = data ? data->GetFont(1) : nullptr;
            // Shifts the chart one and a half digits past the window's left edge, 12 pixels for a
            // digit of 8, which takes up part of the left margin that CalcChartLayout adds.
            area.left -= TextWidth(dc, digit, CString("9")) * 3 / 2;
        }
        DrawChart(dc, area);
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
}

// Draws the symbol's name and records its extent in m_rcCaption and m_captionHeight, which the
// mouse handlers, Paint and HeaderHeight rely on.
void CBenchMarkWnd::DrawCaption(CDC* dc) {
    CTickModeData* data = GetHostModeData();
    CColorSet* scheme = GetColorScheme();
    CFontRef* font = data ? data->GetLargerFont(0) : nullptr;
    if (!font || !scheme) return;
    CRect client;
    GetClientRect(&client);
    CString text = GetSymbolCaption(m_bench->GetID(), CString(), data->GetShowSymbolID() ? TRUE : FALSE);
    // Without the symbol table the key's own name stands in.
    if (text == m_bench->GetID() && !m_bench->GetName().IsEmpty())
        text = data->GetShowSymbolID() ? m_bench->GetName() + "(" + m_bench->GetID(TRUE) + ")" : m_bench->GetName();
    const CSize size = font->CalcTextSize(dc, text);
    // Set before the return for a low window, so the blocks below are placed by the right caption
    // height even if the text is not drawn. The two extra pixels hold the hover line: text 14 high
    // gives a rectangle of 16 and a line at y = 15.
    m_rcCaption = CRect(0, 0, std::min(static_cast<int>(size.cx), client.Width()), size.cy + 2);
    m_captionHeight = size.cy + 2;
    if (client.Height() < size.cy) return;
    const COLORREF colour = GetSymbolNameColor(m_bench->GetID(), scheme);
    DrawText(dc, font, text, CRect(0, 0, client.right, size.cy), DT_LEFT | DT_END_ELLIPSIS, colour);
    if (m_hover) {
        CPen pen(PS_SOLID, 1, colour);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(0, size.cy + 1);
        dc->LineTo(m_rcCaption.right, size.cy + 1);
        // The old pen goes back first, because GDI does not delete an object that is still
        // selected and the pen is destroyed at the end of this block.
        dc->SelectObject(old);
    }
}

// Finds one label width, one value width and one row height for both tables, so their columns line
// up under each other. The texts are the real current ones, so the widths follow the data from
// paint to paint.
void CBenchMarkWnd::MeasureColumns(CDC* dc) {
    CTickModeData* data = GetHostModeData();
    CFontRef* text = data ? data->GetFont(0) : nullptr;
    CFontRef* digit = data ? data->GetFont(1) : nullptr;
    const int type = m_bench ? m_bench->GetSymbolType() : 0;
    m_labelW = m_valueW = m_rowH = 0;
    for (const auto& row : kQuoteFields)
        for (int f : row) {
            const CString label = GetFieldLabel(f, type);
            int v = 0;
            CString value = GetFieldText(f, v);
            // Room for the marker column, which DrawQuoteCell cuts off the right end as the width
            // of an "s".
            if (f == 48) value += "s";
            // Room for the triangle beside the change: its width is two thirds of "999", the same
            // as two digits.
            if (f == 78) value += "99";
            m_labelW = std::max(m_labelW, TextWidth(dc, text, label));
            m_valueW = std::max(m_valueW, TextWidth(dc, digit, value));
            m_rowH = std::max({m_rowH, TextHeight(dc, text, label), TextHeight(dc, digit, value)});
        }
    // The second table's texts are measured even for symbols that do not show it, so they can
    // widen the quote table's columns too.
    for (UINT id : kAdvDeclRows) m_labelW = std::max(m_labelW, TextWidth(dc, text, CStrUtil::LoadResourceString(id)));
    for (UINT id : kAdvDeclHeadings) m_valueW = std::max(m_valueW, TextWidth(dc, text, CStrUtil::LoadResourceString(id)));
    int values[3][3] = {};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m_valueW = std::max(m_valueW, TextWidth(dc, digit, GetFieldText(kAdvDeclFields[r][c], values[r][c])));
    for (int c = 0; c < 3; ++c)
        m_valueW = std::max(m_valueW, TextWidth(dc, digit, DifferenceText(values[0][c], values[1][c], c == 2 ? 0.01 : 0.0001)));
    m_gap = TextWidth(dc, digit, CString("9"));
    m_quoteTableHeight = 2 * m_rowH;
    // A heading, three rows of fields and the difference row.
    m_advDeclHeight = 5 * m_rowH;
}

// Splits the width into up to three columns. On return, visible is the number of complete ones; if
// it is below 3, callers give the leftover width to the column at index visible. With a natural
// width of 100, m_gap 8 and a client of 400 the columns are (400 - 16) / 3 = 128 wide.
void CBenchMarkWnd::FitColumns(int clientW, int& cellW, int& gap, int& visible) {
    const int natural = m_labelW + m_valueW;
    gap = m_gap;
    visible = 3;
    if (3 * natural + 2 * gap <= clientW) {
        cellW = (clientW - 2 * gap) / 3;
        return;
    }
    gap = 1;
    cellW = natural;
    // The width is too small for the full gap, so the count is taken with a gap of one pixel. A
    // client of 250 gives 251 / 101 = 2 columns.
    int fit = 3;
    for (int guard = 0; guard < 4; ++guard) {
        const int n = natural + gap > 0 ? (clientW + gap) / (natural + gap) : 0;
        const int next = std::clamp(n, 0, 3);
        if (next >= fit) break;
        fit = next;
    }
    visible = std::max(fit, 0);
    // What is left over goes back into the gaps, up to m_gap. A client of 310 with columns of 100
    // holds three of them with a gap of (310 - 300) / 2 = 5.
    if (visible > 1) gap = std::min(m_gap, (clientW - visible * natural) / (visible - 1));
    gap = std::max(gap, 1);
}

// Draws as many rows as fit completely but returns the height of both, so the chart's position
// does not depend on what was drawn and agrees with HeaderHeight.
int CBenchMarkWnd::DrawQuoteTable(CDC* dc, int top, bool) {
    CRect client;
    GetClientRect(&client);
    int cellW = 0, gap = 0, visible = 0;
    FitColumns(client.Width(), cellW, gap, visible);
    int y = top;
    for (const auto& row : kQuoteFields) {
        if (client.bottom - y < m_rowH) break;
        int x = client.left;
        for (int c = 0; c < 3; ++c) {
            if (c > visible) break;
            // The column at index visible is a remainder that runs to the window's edge. In a
            // client of 250 with columns of 100 and a gap of 8 it reaches from 216 to 250.
            const int right = c == visible ? client.right : std::min(x + cellW, static_cast<int>(client.right));
            if (right <= x) break;
            DrawQuoteCell(dc, CRect(x, y, right, y + m_rowH), row[c], m_labelW, m_valueW);
            if (c == visible) break;
            x = right + gap;
        }
        y += m_rowH;
    }
    return 2 * m_rowH;
}

// Draws one label and its value, with the colour and the extra mark that belong to the field. The
// case for field 48 also narrows valueBox, so the value text is drawn last, after the switch.
void CBenchMarkWnd::DrawQuoteCell(CDC* dc, const CRect& cell, int field, int labelW, int valueW) {
    CTickModeData* data = GetHostModeData();
    CColorSet* scheme = GetColorScheme();
    CFontRef* text = data ? data->GetFont(0) : nullptr;
    CFontRef* digit = data ? data->GetFont(1) : nullptr;
    CStockKey* key = m_bench.get();
    if (!scheme || !key) return;
    const int type = key->GetSymbolType();
    const CString label = GetFieldLabel(field, type);
    CRect labelBox(cell.left, cell.top, std::min(cell.left + labelW, static_cast<int>(cell.right)), cell.bottom);
    DrawText(dc, text, label, labelBox, DT_LEFT | DT_END_ELLIPSIS, scheme->GetColor(21));
    int value = 0;
    const CString valueText = GetFieldText(field, value);
    CRect valueBox(labelBox.right, cell.top, cell.right, cell.bottom);
    // When the box is narrower than the widest value, the text gets an ellipsis and the marks are
    // dropped, as they would run into it.
    const bool cut = valueBox.Width() < valueW;
    COLORREF colour = scheme->GetColor(21);
    const int markW = TextWidth(dc, digit, CString("s"));
    switch (field) {
    case 48: {
        const int ref = key->GetField(FID_REF);
        colour = ref == 0 || ref == QV_MISSING ? scheme->GetColor(91)
                 : value > ref                 ? scheme->GetColor(28)
                 : value == ref                ? scheme->GetColor(27)
                                               : scheme->GetColor(29);
        if (cut) break;
        // The marker column stays at the cell's right end, drawn into only
        // for a present value.
        CRect mark(valueBox.right - markW, cell.top, valueBox.right, cell.bottom);
        valueBox.right = mark.left;
        if (value == QV_MISSING || value == 0) break;
        const int exch = key->GetExchID(), ent = key->GetField(FID_ENTITLEMENT), st = key->GetField(FID_STATUS);
        const BOOL trading = CExchAuthUtil::IsInTradingTime(st);
        const char* letter = nullptr;
        int letterColour = 0;
        // The first match wins. The first three letters need a trading status; the status letters
        // after them are reached just when none of those applies.
        if (CExchAuthUtil::IsEOD(exch, ent) && trading) letter = "e", letterColour = 546;
        else if (CExchAuthUtil::IsDelay(exch, ent) && trading) letter = "d", letterColour = 545;
        else if (CExchAuthUtil::IsTWClose(exch, ent) && trading) letter = "c", letterColour = 547;
        else if (st == 49) letter = "s", letterColour = 27;
        else if (st == 50) letter = "!", letterColour = 470;
        else if (st == 52) letter = "*", letterColour = 474;
        else if (st == 53) letter = "#", letterColour = 474;
        if (letter) {
            DrawText(dc, digit, CString(letter), mark, DT_RIGHT, scheme->GetColor(letterColour));
        } else {
            // Without a letter the column shows the direction of the last move. It is measured
            // against the previous price, the text colour against the reference, so they may
            // differ: reference 100, previous 106 and now 105 gives the colour for a rise beside
            // the mark for a fall.
            const int prev = key->GetField(FID_PREV_PRICE);
            if (prev != 0 && prev != QV_MISSING) {
                const int cy = std::max(mark.Height() / 3, 3);
                const int top = mark.top + (mark.Height() - cy) / 2;
                if (prev < value) CDrawFunc::DrawArrow(dc, 1, scheme->GetColor(28), mark.left, top, mark.Width(), cy, mark.Height());
                else if (prev == value) CDrawFunc::DrawEven(dc, scheme->GetColor(27), mark.left, top, mark.Width(), cy, mark.Height());
                else CDrawFunc::DrawArrow(dc, 0, scheme->GetColor(29), mark.left, top, mark.Width(), cy, mark.Height());
            }
        }
        break;
    }
    case 78:
        colour = value == 0 || value == QV_MISSING ? scheme->GetColor(27)
                 : value > 0                       ? scheme->GetColor(28)
                                                   : scheme->GetColor(29);
        if (!cut && value != 0 && value != QV_MISSING) {
            const int w = TextWidth(dc, digit, valueText);
            const int triW = TextWidth(dc, digit, CString("999")) * 2 / 3;
            const int h = std::max(valueBox.Height() / 2, 4);
            // Placed directly left of the right-aligned text: with the box ending at 100, text 30
            // wide and a triangle width of 16 it spans 54 to 69, a pixel before the text at 70.
            CRect tri(valueBox.right - w - triW, cell.top + (cell.Height() - h) / 2, valueBox.right - w - 1,
                      cell.top + (cell.Height() - h) / 2 + h);
            if (tri.left >= valueBox.left) CDrawFunc::DrawTriangle(dc, tri, value > 0, colour);
        }
        break;
    case 79: colour = GetChangeColor(key, scheme); break;
    case 51:
        if (!IsIndexType(type)) {
            CString side;
            key->GetFieldString(FID_SIDE, side);
            // atoi turns an empty or non-numeric text into 0, which picks the plain colour.
            const int s = std::atoi(side.GetString());
            colour = s == 0 ? scheme->GetColor(21) : s == 1 ? scheme->GetColor(29) : s == 2 ? scheme->GetColor(28)
                                                                                       : scheme->GetColor(91);
        } else {
            // Index types take their colour from the last price move instead of the side field.
            const int prev = key->GetField(FID_PREV_PRICE), price = key->GetField(FID_PRICE);
            colour = prev < price ? scheme->GetColor(28) : prev > price ? scheme->GetColor(29) : scheme->GetColor(21);
        }
        break;
    default: break;
    }
    DrawText(dc, digit, valueText, valueBox, DT_RIGHT | (cut ? DT_END_ELLIPSIS : 0), colour);
}

// Draws the heading, three field rows and the difference row in the same columns as the quote
// table, since both call FitColumns with the same measures. Rows that do not fit are left out, yet
// the full five rows are returned; without a colour scheme the height is 0.
int CBenchMarkWnd::DrawAdvanceDeclineTable(CDC* dc, int top) {
    CTickModeData* data = GetHostModeData();
    CColorSet* scheme = GetColorScheme();
    CFontRef* text = data ? data->GetFont(0) : nullptr;
    CFontRef* digit = data ? data->GetFont(1) : nullptr;
    if (!scheme) return 0;
    CRect client;
    GetClientRect(&client);
    int cellW = 0, gap = 0, visible = 0;
    FitColumns(client.Width(), cellW, gap, visible);
    auto cellAt = [&](int c, int y) {
        int x = client.left;
        for (int i = 0; i < c; ++i) x += cellW + gap;
        const int right = c == visible ? client.right : std::min(x + cellW, static_cast<int>(client.right));
        return CRect(x, y, right, y + m_rowH);
    };
    int y = top;
    // The heading row.
    if (client.bottom - y >= m_rowH) {
        for (int c = 0; c < 3 && c <= visible; ++c) {
            CRect cell = cellAt(c, y);
            // Headings stand over the value part of the column, so the label width is skipped.
            cell.left += m_labelW;
            DrawText(dc, text, CStrUtil::LoadResourceString(kAdvDeclHeadings[c]), cell, DT_RIGHT | DT_END_ELLIPSIS,
                     scheme->GetColor(21));
        }
    }
    y += m_rowH;
    const int rowColours[3] = {28, 29, 27};
    // Filled by the field rows as they are drawn and read by the last row. Rows run from top to
    // bottom and stop at the first that does not fit, so the difference is not reached before its
    // operands have been read.
    int values[3][3] = {};
    for (int r = 0; r < 4; ++r, y += m_rowH) {
        if (client.bottom - y < m_rowH) break;
        for (int c = 0; c < 3 && c <= visible; ++c) {
            CRect cell = cellAt(c, y);
            if (cell.right <= cell.left) break;
            if (c == 0)
                DrawText(dc, text, CStrUtil::LoadResourceString(kAdvDeclRows[r]), cell, DT_LEFT | DT_END_ELLIPSIS,
                         scheme->GetColor(21));
            CRect valueBox(cell.left + m_labelW, cell.top, cell.right, cell.bottom);
            if (r < 3) {
                const CString t = GetFieldText(kAdvDeclFields[r][c], values[r][c]);
                DrawText(dc, digit, t, valueBox, DT_RIGHT | DT_END_ELLIPSIS, scheme->GetColor(rowColours[r]));
            } else {
                const double factor = c == 2 ? 0.01 : 0.0001;
                const CString t = DifferenceText(values[0][c], values[1][c], factor);
                // A missing operand counts as no difference, so the "--" is drawn in the neutral
                // colour.
                const double d = values[0][c] == QV_MISSING || values[1][c] == QV_MISSING
                                     ? 0
                                     : static_cast<double>(values[0][c]) - values[1][c];
                DrawText(dc, digit, t, valueBox, DT_RIGHT | DT_END_ELLIPSIS,
                         scheme->GetColor(d > 0 ? 28 : d < 0 ? 29 : 27));
            }
        }
    }
    return 5 * m_rowH;
}
