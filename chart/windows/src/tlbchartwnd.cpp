// CTLBChartWnd: construction, layout, painting and the pane's operations of
// the three-line-break chart window.
#include "chart/tlbchartwnd.h"

#include "common/frame/framesymbolentry.h"
#include "common/base/appwnd.h"
#include "chart/tatlbobj.h"
#include "chart/toolmgr.h"
#include "chart/toolyvaluewnd.h"
#include "common/paint/colorset.h"
#include "common/paint/symbolbartheme.h"
#include "common/symbol/symboleditbar.h"
#include "kit/xtpcommandbarsdefs.h"
#include "pages/view/paneservices.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"
#include "win32/encoding.h"
#include "win32/gdi.h"
#include "win32/tooltip.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Dynamic creation needs the default constructor below. The map names CTABaseWnd as its parent, so
// a message without an entry here goes on to that class's map.
IMPLEMENT_DYNCREATE(CTLBChartWnd, CTABaseWnd)

BEGIN_MESSAGE_MAP(CTLBChartWnd, CTABaseWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_KEYDOWN()
    ON_WM_HSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_WM_TIMER()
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
constexpr int kPlotBackground = 41;
constexpr int kFrame = 70;
constexpr int kTimeAxis = 74;
constexpr int kSelectedFrame = 349;

int Height(const RECT& r) { return r.bottom - r.top; }
int Width(const RECT& r) { return r.right - r.left; }

// IntersectRect fails for an empty rectangle and for two that only touch: {0,0,10,10} and
// {10,0,20,10} share an edge but don't meet, since right and bottom lie outside.
bool Meets(const RECT& a, const RECT& b) {
    RECT both;
    return IntersectRect(&both, &a, &b) != FALSE;
}

} // namespace

// Engine and memory DC exist from construction on, before there is a window, so the methods use
// both without a null check.
CTLBChartWnd::CTLBChartWnd() : m_engine(std::make_unique<CTATLBObj>()), m_memDC(std::make_unique<CMemDC>()) {
    // Windows reads cbSize to tell which layout of the structure it was given, so it is filled in
    // once before any use.
    m_scroll.cbSize = sizeof m_scroll;
}

CTLBChartWnd::~CTLBChartWnd() {
    if (m_tip && m_tip->GetSafeHwnd()) m_tip->DestroyWindow();
}

BOOL CTLBChartWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // OnPaint copies the whole client area at once; with this style the copy leaves out the child
    // windows, such as the caption windows, instead of painting over them.
    cs.style |= WS_CLIPCHILDREN;
    return CTABaseWnd::PreCreateWindow(cs);
}

// Returning -1 makes Windows give up creating the window, so a failed caption or tip control ends
// the whole creation.
int CTLBChartWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CTABaseWnd::OnCreate(cs) == -1) return -1;
    EnsureFonts();
    if (!CreateCaptionWindows()) return -1;
    // Turns on MFC's own tips, which ask OnToolHitTest for the area under the mouse. The control
    // created next is a separate one, fed by PreTranslateMessage.
    EnableToolTips(TRUE);
    auto tip = std::make_unique<CToolTipCtrl>();
    if (!tip->Create(this, 0)) return -1;
    // The member is set only once the control exists; a failed Create leaves it null, which
    // PreTranslateMessage and the destructor check for.
    m_tip = std::move(tip);
    m_engine->SetSettings(GetModeData(), GetFreq());
    return 0;
}

// Can be called again: a window that is already there is kept. Both start hidden, as WS_VISIBLE is
// not among the styles, and a pointer is stored only after its window was created.
BOOL CTLBChartWnd::CreateCaptionWindows() {
    for (CToolYValueWnd** wnd : {&m_valueWnd, &m_timeWnd}) {
        if (*wnd) continue;
        auto* caption = new CToolYValueWnd;
        if (!caption->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, RECT{}, this, 9000)) {
            delete caption;
            return FALSE;
        }
        *wnd = caption;
    }
    return TRUE;
}

BOOL CTLBChartWnd::PreTranslateMessage(MSG* msg) {
    // The tip control sees every mouse move before it is handled.
    if (msg && msg->message == WM_MOUSEMOVE && m_tip && m_tip->GetSafeHwnd()) m_tip->RelayEvent(msg);
    return CTABaseWnd::PreTranslateMessage(msg);
}

// Takes down what still refers to this window, while its handle is valid: first the timer, then
// the entry bar, whose window goes before its object.
void CTLBChartWnd::OnDestroy() {
    KillTimer(kCaptionTimer);
    ShowSymbolBar(FALSE, FALSE);
    if (m_symbolBar && m_symbolBar->GetSafeHwnd()) m_symbolBar->DestroyWindow();
    m_symbolBar.reset();
    // Windows destroys child windows together with their parent, so the pointers are only cleared
    // here; later null checks then skip them.
    m_valueWnd = nullptr;
    m_timeWnd = nullptr;
    // The tool manager lets go of this window.
    CToolPaneBase::OnDestroy();
}

void CTLBChartWnd::EnsureFonts() {
    // The title font stands for all three: they are built together, so once it is there nothing is
    // left to do. OnFontChanged has to reset it to get new fonts.
    if (m_titleFont) return;
    // The settings' text size: the smaller digit font of the axes; the
    // title's larger fonts 3 and 2 pixels more.
    const KChartViewSettings* s = GetModeData();
    // Without settings or with a text height of 0 or less, 12 is used. That gives fonts of 15
    // (title), 14 (values) and 12 (axes) pixels.
    const int small = s && s->textHeight > 0 ? s->textHeight : 12;
    m_titleFont = std::make_unique<CFont>();
    // A negative height asks GDI for the height of the characters; a positive one would be the
    // cell height, which includes internal leading, and give smaller text.
    m_titleFont->CreateFont(-(small + 3), 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kFace);
    m_valueFont = std::make_unique<CFont>();
    m_valueFont->CreateFont(-(small + 2), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kFace);
    m_smallFont = std::make_unique<CFont>();
    m_smallFont->CreateFont(-small, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, kFace);
    // A memory DC is enough to measure the fonts, so the heights are known before the first paint
    // and even without a window.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    TEXTMETRIC tm{};
    CFont* old = dc.SelectObject(m_titleFont.get());
    dc.GetTextMetrics(&tm);
    // The lower limits, 12 here and 10 for the small font, also hold if GetTextMetrics fails and
    // leaves tm zeroed, so the layout never works with a row of no height.
    m_titleHeight = std::max(static_cast<int>(tm.tmHeight), 12);
    dc.SelectObject(m_smallFont.get());
    dc.GetTextMetrics(&tm);
    m_smallHeight = std::max(static_cast<int>(tm.tmHeight), 10);
    // The old font goes back in before the DC is deleted, so that the DC doesn't hold on to a font
    // the members own and may delete.
    dc.SelectObject(old);
    m_engine->SetAxisFontHeight(m_smallHeight);
}

// Both fields have to match; a request of kind 258 with another subKind is turned down.
BOOL CTLBChartWnd::SupportsRequest(const TAChartRequest& request) {
    return request.kind == 258 && request.subKind == 32;
}

// Valid indices are 0 to 6. For any other the caller's rectangle stays as it was, so it should be
// initialised beforehand.
void CTLBChartWnd::GetChartAreaRect(int area, RECT* out) {
    if (out && area >= 0 && area < 7) *out = m_rcArea[area];
}

// Only a coord of 2 means logarithmic; without settings the scale counts as linear.
BOOL CTLBChartWnd::IsLogScale() const {
    KChartViewSettings* s = GetModeData();
    return s && s->coord == 2;
}

void CTLBChartWnd::WriteBackSettings() {
    if (CTAChartHost* host = GetKChartPane()) host->OnChartSettingsWritten();
}

void CTLBChartWnd::RepaintNow() {
    if (!GetSafeHwnd()) return;
    // While the page is busy the wish to repaint is only noted in m_repaintPending, and nothing is
    // invalidated.
    if (IsPageBusy()) {
        m_repaintPending = TRUE;
        return;
    }
    // Invalidate alone would wait for the next WM_PAINT; UpdateWindow has it handled before this
    // method returns. FALSE, as DrawChart fills the background itself.
    Invalidate(FALSE);
    UpdateWindow();
}

// ---- layout ------------------------------------------------------------------------------------------

void CTLBChartWnd::CalcLayout(const RECT& client) {
    // The row heights below come from m_titleHeight and m_smallHeight, which are set when the
    // fonts are built.
    EnsureFonts();
    KChartViewSettings* s = GetModeData();
    RECT rc = client;
    InflateRect(&rc, -2, -2);
    // A client area of 4 pixels or less in either direction is used up by the margin. An empty
    // rectangle then carries through, and all parts come out empty.
    if (rc.right <= rc.left || rc.bottom <= rc.top) rc = RECT{};
    m_rcTitle = RECT{};
    if (s && s->showTitle && !IsRectEmpty(&rc)) {
        // Text height plus 4 pixels, or the bar's height if that is greater, but no more than
        // there is room for. A title font 20 high gives a row of 24; a bar 30 high makes it 30.
        int h = m_titleHeight + 4;
        // The shown symbol-entry bar gets the title row's room.
        if (m_symbolBarShown && m_symbolBar && m_symbolBar->GetSafeHwnd()) {
            CRect bar;
            m_symbolBar->GetWindowRect(&bar);
            h = std::max(h, bar.Height());
        }
        h = std::min(h, Height(rc));
        m_rcTitle = RECT{rc.left, rc.top, rc.right, rc.top + h};
        // Two pixels stay free under the title; the limit keeps top from passing bottom in a very
        // low window.
        rc.top = std::min(static_cast<int>(m_rcTitle.bottom) + 2, static_cast<int>(rc.bottom));
    }
    // The caption (the symbol's name) is what the title's hover follows.
    m_captionRect = m_rcTitle;
    if (!IsRectEmpty(&m_rcTitle)) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        // Narrows m_captionRect from the whole title row to the measured caption. The symbol goes
        // into the measurement, so a change of symbol needs a new layout.
        m_engine->MeasureTitle(&dc, GetStockKey(), &m_captionRect, m_titleFont.get());
    }
    // The caption is kept here without the shift for the status mark. DrawStatusMarkOf starts from
    // this copy, so repeated paints don't move the hover area further and further.
    m_symbolCaption = m_captionRect;
    // Uses the mark of the last paint. The 8 pixels are the 4 on either side of it, the same
    // amount by which DrawStatusMarkOf moves the title's start.
    if (!IsRectEmpty(&m_statusMarkRect)) OffsetRect(&m_captionRect, Width(m_statusMarkRect) + 8, 0);
    int axisWidth = 0;
    if (s && s->showPriceAxis) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CFont* old = dc.SelectObject(m_smallFont.get());
        // The sample text sets the axis width, so the width follows the font and not the prices
        // currently shown.
        axisWidth = static_cast<int>(dc.GetTextExtent("999999.").cx);
        dc.SelectObject(old);
    }
    axisWidth = std::min(axisWidth, Width(rc));
    m_rcPriceAxis = RECT{rc.right - axisWidth, rc.top, rc.right, rc.bottom};
    RECT chart = rc;
    // The gap of 2 pixels is left only if there is a price axis; otherwise the plot reaches the
    // right edge.
    chart.right = std::max(static_cast<int>(rc.left), static_cast<int>(m_rcPriceAxis.left) - (axisWidth > 0 ? 2 : 0));
    const int h = m_smallHeight;
    // One and a half text rows plus 2 pixels: a font height of 15 gives 15 + 7 + 2 = 24. The limit
    // keeps the axis inside a low chart, which then has no plot left.
    const int axis = std::min(h + h / 2 + 2, Height(chart));
    m_rcTimeAxis = RECT{rc.left, chart.bottom - axis, rc.right, chart.bottom};
    chart.bottom = m_rcTimeAxis.top;
    // A plot without width or height becomes the empty rectangle, which CalcAreaRects, DrawChart
    // and OnSize test for.
    m_rcChart = chart.bottom > chart.top && chart.right > chart.left ? chart : RECT{};
}

// Needs the m_rcChart of a preceding CalcLayout. All seven areas are cleared first and then handed
// to the engine, empty ones too, so the engine keeps no rectangle from an earlier layout.
void CTLBChartWnd::CalcAreaRects() {
    for (RECT& r : m_rcArea) r = RECT{};
    KChartViewSettings* s = GetModeData();
    if (!s || Height(m_rcChart) <= 0) {
        for (int i = 0; i < 7; ++i) m_engine->SetAreaRect(i, RECT{});
        return;
    }
    m_areaCount = 1;
    m_mainShown = s->IsMainChartShown();
    // With the main chart switched off, area 0 stays empty although m_areaCount is 1; painting and
    // measuring skip it for that reason.
    if (m_mainShown) m_rcArea[0] = m_rcChart;
    for (int i = 0; i < 7; ++i) m_engine->SetAreaRect(i, m_rcArea[i]);
}

// The order matters: the areas are cut from CalcLayout's plot, and CalcChartInfo measures inside
// the areas. Painting is left to the next WM_PAINT.
void CTLBChartWnd::RelayoutAll() {
    RECT client{};
    GetClientRect(&client);
    CalcLayout(client);
    CalcAreaRects();
    CalcChartInfo(TRUE, nullptr);
    Invalidate(FALSE);
}

// Unlike RelayoutAll, this paints before it returns and leaves the value range as it is.
int CTLBChartWnd::RecalcLayout() {
    RECT client{};
    GetClientRect(&client);
    CalcLayout(client);
    CalcAreaRects();
    Invalidate(FALSE);
    UpdateWindow();
    return 1;
}

// Works out the left gap, the value range and the title rectangle of area 0 for the current window
// of lines. Layout, m_first and m_last must be set before. *changed tells whether the range
// differs from that of the previous call; without symbol or settings it is FALSE, and so is the
// result.
BOOL CTLBChartWnd::CalcChartInfo(BOOL reset, BOOL* changed) {
    if (changed) *changed = FALSE;
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    if (!key || !s) return FALSE;
    const int w = s->GetBarWidth();
    if (m_engine->GetLineCount() < m_visible) m_leftGap = w;
    else m_leftGap = std::max(ChartWidth() - w * (m_last - m_first + 1) - 2, 0);
    // The limits start out reversed, so the first real value lies above the high and below the
    // low.
    double high = -1e8, low = 1e8;
    m_engine->SetFirstVisible(m_first);
    m_engine->CalcMainRange(key, s, m_rcArea[0], m_last, &high, &low, reset, FALSE, IsLogScale());
    if (high != m_lastHigh || low != m_lastLow) {
        if (changed) *changed = TRUE;
    }
    m_lastHigh = high;
    m_lastLow = low;
    // The indicator titles, measured where a client DC would draw them.
    m_rcAreaTitle[0] = RECT{};
    if (!IsRectEmpty(&m_rcArea[0])) {
        std::unique_ptr<CDC> dc;
        // Before the window exists there is no client DC, so a memory DC does the measuring.
        if (GetSafeHwnd()) dc = std::make_unique<CClientDC>(this);
        else {
            dc = std::make_unique<CDC>();
            dc->CreateCompatibleDC(nullptr);
        }
        RECT area = m_rcArea[0];
        m_engine->DrawMainTitles(dc.get(), key, s, &area, std::max(key->GetDecimalPt(), 0), key->GetSymbolType(),
                                 &m_rcAreaTitle[0]);
    }
    return TRUE;
}

// ---- painting ----------------------------------------------------------------------------------------

BOOL CTLBChartWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CTLBChartWnd::OnPaint() {
    CPaintDC paint(this);
    RECT client{};
    GetClientRect(&client);
    if (IsRectEmpty(&client)) return;
    // The picture is built off screen and copied in one go. As OnEraseBkgnd clears nothing, the
    // window shows no blank state in between.
    CDC* mem = m_memDC->GetDC(client.right, client.bottom);
    if (!mem) return;
    DrawChart(mem, client);
    paint.BitBlt(0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
    // The symbol-entry bar that reports to this chart shows as the flag says
    // (a delayed show still pending is left to run).
    if (m_symbolBar && m_symbolBar->GetSafeHwnd() && m_symbolBar->GetOwner() == this) {
        // The window's style is compared with the flag, so the bar is called only where the two
        // differ and not on every paint.
        const bool visible = (m_symbolBar->GetStyle() & WS_VISIBLE) != 0;
        if (m_symbolBarShown && !visible) m_symbolBar->ShowDelayed(FALSE, FALSE);
        else if (!m_symbolBarShown && visible) m_symbolBar->HideBar(FALSE);
    }
    if (!IsNoRubberBandAfterPaint())
        if (CToolMgr* mgr = GetToolMgr(); mgr && mgr->GetToolPane() == this) mgr->DrawRubberBand(this, &paint, FALSE);
}

void CTLBChartWnd::PrintToDC(CDC* dc, int factor) {
    if (!dc) return;
    RECT client{};
    GetClientRect(&client);
    // DrawChart runs while the bar is still visible: it moves the title to the right of the bar
    // only if WS_VISIBLE is set.
    DrawChart(dc, client);
    // A shown symbol-entry bar is printed where it stands over the title.
    if (!m_symbolBarShown || !m_symbolBar || !m_symbolBar->GetSafeHwnd()) return;
    CRect bar;
    // The bar's place is read before it is hidden. m_symbolBarShown stays set, so the next OnPaint
    // brings the bar back if it still belongs to this chart.
    m_symbolBar->GetWindowRect(&bar);
    ScreenToClient(&bar);
    m_symbolBar->HideBar(TRUE);
    const int f = std::max(factor, 1);
    const CPoint org = dc->GetViewportOrg();
    // A viewport origin counts in device pixels, so the bar's client position is multiplied by the
    // factor: at factor 4 a bar at (10, 3) moves the origin by (40, 12). It is added to the
    // caller's origin, which is restored at the end.
    dc->SetViewportOrg(org.x + f * bar.left, org.y + f * bar.top);
    // The setting is on only while WM_PRINT runs. SendMessage returns after the bar has drawn
    // itself, so it can be taken back right away.
    CSymbolBarTheme::SetCommandBarPaintToDC(m_symbolBar.get(), TRUE);
    m_symbolBar->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), PRF_CLIENT | PRF_CHILDREN);
    CSymbolBarTheme::SetCommandBarPaintToDC(m_symbolBar.get(), FALSE);
    dc->SetViewportOrg(org);
}

// Draws the chart for screen and print alike. The whole client area is filled; clip only decides
// which parts are skipped as not touched. Rectangles and line window must be up to date, as
// nothing is laid out here.
void CTLBChartWnd::DrawChart(CDC* dc, const RECT& clip) {
    CColorSet* colors = GetColorSet();
    KChartViewSettings* s = GetModeData();
    if (!dc || !colors || !s) return;
    m_engine->SetColorSet(colors);
    RECT client{};
    GetClientRect(&client);
    dc->FillSolidRect(&client, colors->GetColor(kBackground));
    if (Height(client) < Height(m_rcTitle)) return;
    CStockKey* key = GetStockKey();
    const int line = std::min(m_last, m_engine->GetLineCount() - 1);
    if (!IsRectEmpty(&m_rcTitle) && Meets(m_rcTitle, clip)) {
        RECT title = m_rcTitle;
        // DrawStatusMarkOf takes the mark's size from the font selected in the DC, so the title
        // font has to be in place before the call.
        CFont* old = dc->SelectObject(m_titleFont.get());
        DrawStatusMark(dc, &title);
        dc->SelectObject(old);
        // The shown symbol-entry bar takes the title's start; the title
        // follows it.
        if (m_symbolBarShown && m_symbolBar && m_symbolBar->GetSafeHwnd() && (m_symbolBar->GetStyle() & WS_VISIBLE)) {
            CRect bar;
            m_symbolBar->GetWindowRect(&bar);
            ScreenToClient(&bar);
            // The title starts 4 pixels after the bar, but never further left than where the
            // status mark has already pushed it.
            title.left = std::max(static_cast<int>(title.left), static_cast<int>(bar.right) + 4);
        }
        m_engine->DrawTitle(dc, key, title, line, colors->GetColor(kText), m_titleFont.get(), m_valueFont.get(),
                            m_captionHover);
    }
    // Each area needs at least a row of small text; with a font height of 15 and one area the
    // limit is 17 - 2 = 15 pixels. Below that only the frames are drawn, without axes and figures.
    if (Height(m_rcChart) < (m_smallHeight + 2) * std::max(m_areaCount, 1) - 2 || IsRectEmpty(&m_rcChart)) {
        for (int i = 0; i < 5; ++i)
            if (!IsRectEmpty(&m_rcArea[i])) dc->Draw3dRect(&m_rcArea[i], colors->GetColor(kFrame), colors->GetColor(kFrame));
        return;
    }
    dc->FillSolidRect(&m_rcChart, colors->GetColor(kPlotBackground));
    if (!IsRectEmpty(&m_rcArea[0]) && (Meets(m_rcArea[0], clip) || Meets(m_rcPriceAxis, clip))) {
        // Shapes lie under the lines, the other figures over them.
        DrawFigures(dc, 0);
        m_engine->DrawMainChart(dc, key, m_rcArea[0], m_rcPriceAxis, clip, s->chart.showGrid, m_first, m_last,
                                m_leftGap, colors->GetColor(kFrame), m_smallFont.get());
        DrawFigures(dc, 1);
    }
    if (Meets(m_rcTimeAxis, clip))
        m_engine->DrawTimeAxis(dc, m_rcTimeAxis, m_first, m_last, colors->GetColor(kTimeAxis), m_smallFont.get());
    const int selected = s->selectedArea;
    if (selected >= 0 && selected < 7 && !IsRectEmpty(&m_rcArea[selected])) {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, colors->GetColor(kSelectedFrame));
        CPen* oldPen = dc->SelectObject(&pen);
        // Rectangle fills with the selected brush, so the hollow one keeps it from covering the
        // chart just drawn.
        CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
        const RECT& r = m_rcArea[selected];
        dc->Rectangle(r.left, r.top, r.right, r.bottom);
        // The stock brush and the DC's own pen go back in before pen goes out of scope: GDI
        // doesn't delete a pen that is still selected.
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
    }
    // The tool layer: the figures drawn for every symbol last.
    if (!IsRectEmpty(&m_rcArea[0])) DrawFigures(dc, 2);
    UpdateInspectorValues();
}

// ---- operations of the pane --------------------------------------------------------------------------

void CTLBChartWnd::ApplySettings() {
    CTABaseWnd::ApplySettings();
    KChartViewSettings* s = GetModeData();
    m_engine->SetSettings(s, GetFreq());
    if (!s) return;
    RefreshSymbolBar();
    m_engine->SetLogScale(IsLogScale());
    // With the main chart hidden, area 0 is empty and can't stay selected, so the selection moves
    // to area 1.
    if (!s->IsMainChartShown()) s->SetSelectedArea(1);
    RECT client{};
    GetClientRect(&client);
    CalcLayout(client);
    CalcAreaRects();
    LoadChart(GetStockKey(), GetFreq(), FALSE);
    UpdateScrollBar(m_total, m_visible, m_first);
    Invalidate(FALSE);
    UpdateWindow();
    UpdateInspectorValues();
}

// Passes the values of the last visible slot to the tool, as if the cursor stood there, and then
// lets it follow the newest line. Nothing happens if no tool is on in this window or the slot has
// no values.
void CTLBChartWnd::FeedToolLastSlot() {
    CToolMgr* mgr = GetToolMgr();
    CStockKey* key = GetStockKey();
    if (!mgr || !key || !mgr->IsToolOn(this)) return;
    m_engine->SetFirstVisible(m_first);
    int close = 0, date = 0, time = 0;
    if (!m_engine->GetInspectSlot(key, m_visible, &close, &date, &time)) return;
    mgr->UpdateValue(this, TRUE, close, date, time);
    mgr->EndUpdate(this, TRUE);
    SetFollowLatest(TRUE);
}

void CTLBChartWnd::OnSymbolChanged() {
    KChartViewSettings* s = GetModeData();
    if (!s) return;
    LoadChart(GetStockKey(), GetFreq(), FALSE);
    UpdateScrollBar(m_total, m_visible, m_first);
    if (s->IsSubChartShown(kTANewsSlot)) RefreshNews();
    if (!GetToolMgr()) return;
    // Comes after LoadChart, so the tool gets values of the new symbol and not of the previous
    // one.
    FeedToolLastSlot();
    RECT client{};
    GetClientRect(&client);
    // The caption is as wide as the new symbol's title, so the hover area has to be measured
    // again.
    CalcLayout(client);
    Invalidate(FALSE);
    if (CStockKey* key = GetStockKey())
        if (m_symbolBar && m_symbolBar->GetSafeHwnd()) m_symbolBar->SetSymbolText(key->GetID());
}

void CTLBChartWnd::OnHistoryReset() {
    // Noted before the load, so that it holds the position from before the history was reset.
    m_lastBeforeReload = m_last;
    LoadChart(GetStockKey(), GetFreq(), TRUE);
    UpdateScrollBar(m_total, m_visible, m_first);
    Invalidate(FALSE);
    UpdateWindow();
}

void CTLBChartWnd::OnLoginNotify(int state) {
    // Only state 0 loads the chart again; for other states a repaint is enough.
    if (state == 0) {
        LoadChart(GetStockKey(), GetFreq(), FALSE);
        UpdateScrollBar(m_total, m_visible, m_first);
    }
    Invalidate(FALSE);
    UpdateWindow();
}

// Fits the chart to the present fonts and client size: first the rectangles, then the number of
// slots that fit the width, then the history for them. Without symbol or settings only the
// rectangles are renewed.
void CTLBChartWnd::ResetLayout() {
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    if (m_symbolBar && m_symbolBar->GetSafeHwnd()) m_symbolBar->SetBarFont(m_titleFont.get());
    if (s) s->layoutChanged = false;
    RECT client{};
    GetClientRect(&client);
    CalcLayout(client);
    CalcAreaRects();
    if (s && key) {
        // The main chart's height is what the one area has.
        s->mainHeight = Height(m_rcArea[0]);
        WriteBackSettings();
        // The slot count follows from the plot's width and the reserve from the slot count, so
        // both wait for the layout and come before CalcVisibleWindow and LoadHistory.
        m_visible = CalcVisibleSlots(ChartWidth());
        m_reserve = ReserveFor(m_visible);
        m_engine->SetReserveCount(m_reserve);
        CalcVisibleWindow();
        // The steps run in this order and stop at the first that fails; scroll bar, value range
        // and inspect window then keep their former state.
        if (m_engine->LoadHistory(key, m_visible, m_visible, m_request - m_visible) &&
            CheckHistory(key, s, GetFreq()) && ExtendLinesChecked(m_first, m_last, 0)) {
            UpdateScrollBar(m_total, m_visible, m_first);
            CalcChartInfo(TRUE, nullptr);
            FeedInspectWindow();
        }
    }
    Invalidate(FALSE);
    UpdateWindow();
}

void CTLBChartWnd::OnFontChanged() {
    // EnsureFonts builds fonts only if there is no title font, so the old ones are dropped first.
    m_titleFont.reset();
    m_valueFont.reset();
    m_smallFont.reset();
    EnsureFonts();
    ResetLayout();
}

void CTLBChartWnd::OnFreqChanged() {
    KChartViewSettings* s = GetModeData();
    CStockKey* key = GetStockKey();
    if (!s || !key) return;
    // Adjusted prices without adjusted data: the plain day, week or month.
    if (const int freq = GetFreq(); freq >= 11 && freq <= 13 && !key->IsAdjustDataAvailable())
        if (CTAChartHost* host = GetKChartPane()) host->SetChartFreq(freq - 3);
    // Fetched anew, because the host has been called in between and the old pointer may no longer
    // be the current one.
    s = GetModeData();
    if (!s) return;
    m_engine->SetSettings(s, GetFreq());
    RECT client{};
    GetClientRect(&client);
    CalcLayout(client);
    CalcAreaRects();
    UpdateCaptionWindows();
    LoadChart(key, GetFreq(), FALSE);
    UpdateScrollBar(m_total, m_visible, m_first);
    if (s->IsSubChartShown(kTANewsSlot)) RefreshNews();
    if (CToolMgr* mgr = GetToolMgr(); mgr && mgr->IsToolOn(this)) {
        // The tool starts again on the lines of the new frequency.
        CancelTool();
        AttachTool();
        FeedToolLastSlot();
    }
    Invalidate(FALSE);
    UpdateWindow();
}

void CTLBChartWnd::OnIndicatorsChanged() {
    if (!ReloadIndicators()) return;
    Invalidate(FALSE);
    UpdateWindow();
}

// Loads the data for the present window of lines again without moving it. The tool is taken out of
// its mode beforehand and fed again only after every step has succeeded; FALSE tells
// OnIndicatorsChanged not to repaint.
BOOL CTLBChartWnd::ReloadIndicators() {
    CStockKey* key = GetStockKey();
    KChartViewSettings* s = GetModeData();
    CToolMgr* mgr = GetToolMgr();
    if (!key || !s) return FALSE;
    const BOOL attached = mgr && mgr->IsToolOn(this);
    if (attached) CancelToolMode();
    // The count from before the load decides whether the window is near the end. With 100 lines
    // and a reserve of 4 the limit is 99 - 5 = 94, so an m_last of 94 or more fetches the day's
    // values too.
    const int lines = m_engine->GetLineCount();
    BOOL ok = m_engine->LoadHistory(key, m_visible, m_visible, m_request - m_visible);
    // Near the end the day's values come in as well.
    if (ok && m_last >= lines - 1 - (m_reserve + 1)) ok = m_engine->RefreshInstantData(key);
    ok = ok && CheckHistory(key, s, GetFreq()) && CalcChartInfo(TRUE, nullptr);
    if (!ok) return FALSE;
    RefreshNews();
    if (attached) FeedToolLastSlot();
    return TRUE;
}

// Takes over the new settings and does only as much work as the difference calls for, from a mere
// repaint up to a fresh load.
void CTLBChartWnd::OnSettingsChanged(KChartViewSettings* oldSettings, KChartViewSettings* newSettings, int) {
    KChartViewSettings* s = GetModeData();
    if (!oldSettings || !newSettings || !s) return;
    // These values are copied before *s is overwritten below, so the comparisons hold even if
    // oldSettings points to the same object.
    const CString oldSymbol = oldSettings->symbol;
    const int oldLines = oldSettings->tlbLines;
    const int oldCoord = oldSettings->coord;
    const int oldText = oldSettings->textHeight;
    // Asked before the engine gets other settings, so that it is still the frequency the chart is
    // showing.
    const int oldFreq = m_engine->GetFrequency(GetStockKey());
    // The old sub charts' server data go back to the symbol, the new ones'
    // are asked for.
    m_engine->SetSettings(oldSettings, GetFreq());
    m_engine->RemoveSubChartTypes(GetStockKey());
    // If the caller has changed the pane's settings in place, there is nothing to copy.
    if (newSettings != s) *s = *newSettings;
    m_engine->SetSettings(s, GetFreq());
    m_engine->SetLogScale(IsLogScale());
    m_engine->AddSubChartTypes(GetStockKey());
    s->layoutChanged = false;
    RECT client{};
    GetClientRect(&client);
    CalcLayout(client);
    CalcAreaRects();
    s->mainHeight = m_areaCount == 1 && m_mainShown ? Height(m_rcArea[0]) : 10;
    UpdateCaptionWindows();
    // The first difference found decides: symbol, frequency, text size, then line count. Symbol,
    // frequency and line count go on to the restart below, while text size returns early because
    // ResetLayout has already loaded and painted.
    if (oldSymbol != s->symbol) {
        OnSymbolChanged();
    } else if (oldFreq != m_engine->GetFrequency(GetStockKey())) {
        OnFreqChanged();
    } else if (oldText != s->textHeight) {
        OnFontChanged();
        return;
    } else if (oldLines == s->tlbLines) {
        // Another scale changes no lines, only the value range and the titles measured with it.
        if (oldCoord != s->coord) CalcChartInfo(TRUE, nullptr);
        Invalidate(FALSE);
        UpdateWindow();
        return;
    }
    // A new symbol, frequency or line count: the chart starts again (a new
    // line count holds for every frequency of the pane).
    s->SetSelectedArea(s->IsMainChartShown() ? 0 : 1);
    WriteBackSettings();
    LoadChart(GetStockKey(), GetFreq(), FALSE);
    UpdateScrollBar(m_total, m_visible, m_first);
    FeedInspectWindow();
    Invalidate(FALSE);
    UpdateWindow();
}

void CTLBChartWnd::OnColorSetChanged() {
    m_engine->SetColorSet(GetColorSet());
    // Hidden or missing caption windows are passed over; only visible ones take the colours at
    // once.
    for (CToolYValueWnd* wnd : {m_valueWnd, m_timeWnd})
        if (wnd && wnd->GetSafeHwnd() && (wnd->GetStyle() & WS_VISIBLE)) {
            wnd->SetColorSet(GetColorSet());
            wnd->Invalidate(TRUE);
        }
    Invalidate(FALSE);
    UpdateWindow();
    if (m_symbolBar && m_symbolBar->GetSafeHwnd()) {
        RefreshSymbolBar();
        m_symbolBar->Invalidate(TRUE);
    }
}

BOOL CTLBChartWnd::OnQuoteUpdated(CStockKey* key) {
    // New quotes matter only if the window reaches the newest line or there are no lines yet. With
    // 100 lines, an m_last of 99 refreshes, while a chart scrolled back to 60 just reports
    // success.
    if (m_last >= m_engine->GetLineCount() - 1 || m_engine->GetLineCount() == 0)
        return m_engine->RefreshInstantData(key);
    return TRUE;
}

void CTLBChartWnd::OnPaneActivate(BOOL) {
    // The bar goes on activation and deactivation alike. The flag is cleared before RelayoutAll,
    // because CalcLayout keeps the title row at the bar's height as long as it is set.
    if (!m_symbolBarShown) return;
    ShowSymbolBar(FALSE, FALSE);
    m_symbolBarShown = FALSE;
    RelayoutAll();
}


// ---- size --------------------------------------------------------------------------------------------

void CTLBChartWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A minimized window or one without area keeps the old layout and m_lastSize, so restoring it
    // at the same width doesn't count as a change of width.
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    KChartViewSettings* s = GetModeData();
    if (!s) return;
    if (m_setUp) {
        // Read before CalcLayout replaces the rectangle. A chart that had no room until now has no
        // position to keep and is loaded from the start below.
        const bool wasEmpty = IsRectEmpty(&m_rcChart) != FALSE;
        const int oldWidth = m_lastSize.cx;
        CalcLayout(RECT{0, 0, cx, cy});
        CalcAreaRects();
        CStockKey* key = GetStockKey();
        const int lines = m_engine->GetLineCount();
        if (!wasEmpty && key && lines > 0) {
            if (cx != oldWidth) {
                m_visible = CalcVisibleSlots(ChartWidth());
                m_reserve = ReserveFor(m_visible);
                m_engine->SetReserveCount(m_reserve);
                // With 200 lines, a reserve of 5 and 60 slots, the total is 205 and the window
                // scrolls. With 20 lines both become 25, so everything fits and there is nothing
                // to scroll.
                if (m_visible < lines + m_reserve) m_total = lines + m_reserve;
                else m_visible = m_total = std::max(1, lines + m_reserve);
                // The right edge stays put while the width changes: with m_last at 204 and 60
                // slots the window begins at 204 - 60 + 1 = 145.
                SetFirst(m_last - m_visible + 1);
                SetLast(m_first + m_visible - 1);
                if (m_visible <= 0) SetFirst(m_last);
                CalcVisibleWindow();
                if (m_engine->LoadHistory(key, m_visible, m_visible, m_request - m_visible)) {
                    if (m_last >= m_engine->GetTotalBarCount() - 1) m_engine->RefreshInstantData(key);
                    // The loaded history is only the raw material; the lines are built from it
                    // anew before the range can be measured. A failure along the way leaves the
                    // scroll bar alone.
                    if (RebuildLines(m_first, m_last) && ExtendLinesChecked(m_first, m_last, 0) &&
                        CalcChartInfo(TRUE, nullptr))
                        UpdateScrollBar(m_total, m_visible, m_first);
                }
            } else if (CalcChartInfo(TRUE, nullptr)) {
                // Only the height has changed, so the same lines stay in view and just the range
                // and titles are worked out again.
                UpdateScrollBar(m_total, m_visible, m_first);
            }
        } else {
            LoadChart(key, GetFreq(), FALSE);
            UpdateScrollBar(m_total, m_visible, m_first);
        }
    }
    UpdateCaptionWindows();
    // Stored last, since the code above still needs the old width for its comparison.
    m_lastSize = SIZE{cx, cy};
    Invalidate(FALSE);
}

// ---- the title's status mark and the caption hover ----------------------------------------------------

void CTLBChartWnd::DrawStatusMark(CDC* dc, RECT* title) {
    CStockKey* key = GetStockKey();
    if (!key) {
        // Without a symbol there is no mark; the empty rectangle also switches off its tip and the
        // caption's shift.
        m_statusMarkRect = RECT{};
        return;
    }
    DrawStatusMarkOf(dc, title, key->GetField(5), key->GetField(12));
}

// Draws the mark if the status has one and the title is wide enough, moves title->left past it and
// records its rectangle for OnToolHitTest. The rectangle is cleared first, so a mark that is no
// longer drawn leaves no tip behind.
void CTLBChartWnd::DrawStatusMarkOf(CDC* dc, RECT* title, int status, int second) {
    m_statusMarkRect = RECT{};
    CString text;
    COLORREF textColour = 0, backColour = 0;
    if (dc && title && GetStatusMarkInfo(status, second, text, &textColour, &backColour, GetColorSet())) {
        // The mark's text in the title's font made 2 pixels smaller; the
        // mark is a square of that height, centred in the title's height.
        LOGFONT lf{};
        CFont* current = dc->GetCurrentFont();
        if (current) current->GetLogFont(&lf);
        // For a title font of -15 this is 13. The sign is put back below, since it tells GDI how
        // to read the height.
        const int e = std::max(std::abs(static_cast<int>(lf.lfHeight)) - 2, 1);
        lf.lfHeight = lf.lfHeight < 0 ? -e : e;
        // In a title 24 high, (24 - 13) / 2 is 5.5 and is cut to 5 at top and bottom, so the mark
        // is 14 high and 13 wide; an odd difference costs one pixel of squareness.
        const double x = (Height(*title) - e) / 2.0;
        const RECT mark{title->left + 4, title->top + static_cast<int>(x), title->left + 4 + e,
                        title->bottom - static_cast<int>(x)};
        if (title->right >= title->left + 4 + e) {
            CFont font;
            font.CreateFontIndirect(&lf);
            CFont* old = dc->SelectObject(&font);
            CDrawFunc::DrawContinuousTradeICON(dc, mark, text, textColour, backColour);
            dc->SelectObject(old);
            m_statusMarkRect = mark;
            // 4 pixels before the mark, its width e and 4 after it: the text starts 21 pixels
            // further right if e is 13.
            title->left += e + 8;
        }
    }
    // The caption the hover follows makes room for the mark.
    m_captionRect = m_symbolCaption;
    if (!IsRectEmpty(&m_statusMarkRect)) OffsetRect(&m_captionRect, Width(m_statusMarkRect) + 8, 0);
}

INT_PTR CTLBChartWnd::OnToolHitTest(CPoint point, TOOLINFO* info) const {
    return StatusMarkHitTest(point, info, m_statusMarkRect);
}

BOOL CTLBChartWnd::OnTipText(UINT, NMHDR* nm, LRESULT* result) { return StatusMarkTipText(nm, result); }

// Follows the mouse over the caption. Entering it starts the timer and, in the active pane, the
// delayed show of the bar; leaving it stops both. A bar that is already shown stays.
void CTLBChartWnd::OnCaptionHover(POINT pt) {
    const BOOL hover = GetStockKey() && PtInRect(&m_captionRect, pt) ? TRUE : FALSE;
    CTAChartHost* host = GetKChartPane();
    const BOOL active = host && host->IsActiveChartPane();
    if (hover) {
        // Set only on entering. A mouse that leaves for another window sends no further move here,
        // so OnTimer looks every 600 ms where the cursor is.
        if (!m_captionHover) SetTimer(kCaptionTimer, 600, nullptr);
        if (active) {
            // The entry bar comes after its delay while the mouse stays.
            if (!m_symbolBarShown) {
                RefreshSymbolBar();
                // The bar reports to this chart while it is over the caption.
                if (m_symbolBar && m_symbolBar->GetSafeHwnd()) m_symbolBar->SetOwner(this);
                ShowSymbolBar(TRUE, TRUE);
            }
        } else {
            m_symbolBarShown = FALSE;
        }
    } else {
        KillTimer(kCaptionTimer);
        // Calls off a show that is still waiting for its delay.
        if (active && !m_symbolBarShown) ShowSymbolBar(FALSE, FALSE);
    }
    // Moves within the same state end here; the title is painted again only when its highlight
    // changes.
    if (hover == m_captionHover) return;
    m_captionHover = hover;
    InvalidateRect(&m_rcTitle, FALSE);
    UpdateWindow();
}

// Brings the bar up to date with symbol, colours, font and place, and creates it on first use. It
// doesn't make the bar visible.
void CTLBChartWnd::RefreshSymbolBar() {
    KChartViewSettings* s = GetModeData();
    if (!s || !m_hWnd) return;
    EnsureFonts();
    if (!m_symbolBar || !m_symbolBar->GetSafeHwnd()) {
        auto bar = std::make_unique<CQVSymbolEditToolBar>();
        if (!bar->CreateToolBar(CQVSymbolEditToolBar::kStyle, this)) return;
        bar->SetPaintManager(new CSymbolBarTheme);
        bar->SetOwner(this);
        bar->CreateSymbolCombo(Width(m_symbolCaption));
        bar->HideBar(TRUE);
        // The member takes the bar only when it is complete; if CreateToolBar fails, the next call
        // tries again.
        m_symbolBar = std::move(bar);
    }
    CColorSet* colors = GetColorSet();
    m_symbolBar->SetSymbolText(s->symbol);
    if (colors) {
        m_symbolBar->SetBackColor(colors->GetColor(kBackground));
        m_symbolBar->SetTextColor(colors->GetColor(kText));
    }
    m_symbolBar->SetBarFont(m_titleFont.get());
    // The caption rectangle already includes the shift for the status mark, so the bar leaves the
    // mark uncovered.
    m_symbolBar->PlaceOverCaption(m_captionRect, s->symbol);
}

void CTLBChartWnd::ShowSymbolBar(BOOL show, BOOL delayed) {
    if (!m_symbolBar || !m_symbolBar->GetSafeHwnd()) return;
    if (show) m_symbolBar->ShowDelayed(delayed, !delayed);
    else m_symbolBar->HideBar(TRUE);
}

LRESULT CTLBChartWnd::OnSymbolBarDue(WPARAM, LPARAM) {
    CTAChartHost* host = GetKChartPane();
    // Not where the pane forbids the bar over its chart.
    if (!GetModeData() || !m_captionHover || !host || host->IsSymbolBarSuppressed()) return 0;
    // Set before RelayoutAll, as CalcLayout enlarges the title row only if the flag is set; the
    // bar is shown once the row has room for it.
    m_symbolBarShown = TRUE;
    RefreshSymbolBar();
    RelayoutAll();
    ShowSymbolBar(TRUE, FALSE);
    return 1;
}

void CTLBChartWnd::OnSymbolTyped(NMHDR*, LRESULT* result) {
    // The notification counts as handled even if the text names no symbol. In that case the bar
    // stays open.
    if (result) *result = 1;
    KChartViewSettings* s = GetModeData();
    CString symbol;
    if (!s || !ResolveSymbolBarText(m_symbolBar.get(), &symbol)) return;
    ShowSymbolBar(FALSE, FALSE);
    if (m_symbolBarShown) {
        // Cleared first, so that the layout gives the title row its normal height again.
        m_symbolBarShown = FALSE;
        RelayoutAll();
    }
    // The comparison ignores case, so typing the present symbol in small letters closes the bar
    // without loading anything.
    if (symbol.CompareNoCase(s->symbol) == 0) return;
    // The message carries a pointer into the local string. SendMessage returns only after the pane
    // has handled it, so the text outlives its use; a posted message would arrive too late for
    // that.
    if (CWnd* pane = GetParent()) pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
    if (CTAChartHost* host = GetKChartPane()) host->LinkChartSymbol(symbol, FALSE);
}

void CTLBChartWnd::OnTimer(UINT_PTR id) {
    if (id == kCaptionTimer && m_captionHover) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        // The cursor is over some other window, so the hover ends here in place of the missing
        // mouse move.
        if (CWnd::WindowFromPoint(CPoint(cursor.x, cursor.y)) != this) {
            m_captionHover = FALSE;
            KillTimer(kCaptionTimer);
            InvalidateRect(&m_rcTitle, FALSE);
            UpdateWindow();
        }
    }
    // Every timer is passed on, as the base class may have timers of its own.
    CTABaseWnd::OnTimer(id);
}
