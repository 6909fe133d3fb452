// The payoff chart, its value tip and the value list of the analysis pane.
#include "trade/strategy/strategyplchart.h"
#include "resources/strings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kit/xtptheme.h"
#include "trade/strategy/tokeniterator.h"
#include "win32/app.h"
#include "win32/monitor.h"

namespace {

// A COLORREF holds its bytes as 0xBBGGRR, so this is red E1, green F5, blue FF, a pale blue; kText
// is likewise a dark blue, not a brown.
constexpr COLORREF kBack = 0xFFF5E1;
constexpr COLORREF kPlot = 0xFFFFFF;
constexpr COLORREF kText = 0x6E1500;
constexpr COLORREF kMid = 0x707070;
constexpr COLORREF kGrid = 0xC2C2C2;
constexpr COLORREF kRise = RGB(0xE0, 0x00, 0x00);
constexpr COLORREF kFall = RGB(0x00, 0x99, 0x00);
constexpr UINT_PTR kHoverTimer = 1;
constexpr UINT kHoverMs = 55;

// The format must take exactly one double. Output beyond 63 characters is cut off by snprintf
// instead of overrunning the buffer.
CString Fmt(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// Creates the font once and returns at once when it already has a handle, so drawing code can call
// this on each paint. The height and weight of the first call therefore stay.
void MakeFont(CFont& font, int height, bool bold = false) {
    if (font.GetSafeHandle()) return;
    LOGFONT lf{};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    // A negative height asks for the character height without internal leading; width 0 lets the
    // font mapper pick a width that suits it.
    lf.lfHeight = -height;
    lf.lfWidth = 0;
    if (bold) lf.lfWeight = FW_BOLD;
    font.CreateFontIndirect(&lf);
}

// Kinds 1 to 5 select greek[0] to greek[4], so kind 3 reads greek[2]; any other kind gives the
// plain value.
double ValueOf(const CStrategyPoint& p, int kind) { return kind >= 1 && kind <= 5 ? p.greek[kind - 1] : p.value; }

} // namespace

// ---------------------------------------------------------------------------
// Tip

CStrategyChartTip::CStrategyChartTip() {
    // Slots 0 to 5 are indexed by value kind, 6 captions the price, 7 the value at the cursor, and
    // 8 is the prefix put before the names of kinds 1 to 5.
    for (int i = 0; i < 6; ++i) m_labels[i] = CStrUtil::LoadResourceString(37353 + i);
    m_labels[6] = CStrUtil::LoadResourceString(37352);
    m_labels[7] = CStrUtil::LoadResourceString(37363);
    m_labels[8] = CStrUtil::LoadResourceString(37362);
}

// A popup is not clipped to the chart, so the tip may reach past its edges. It is created hidden
// and with a dummy size; ShowAt gives it the real size and place.
BOOL CStrategyChartTip::Create(CWnd* parent) {
    MakeFont(m_font, 12);
    MakeFont(m_fontTitle, 12, true);
    const CString cls = AfxRegisterWndClass(CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW,
                                            ::LoadCursor(nullptr, IDC_ARROW));
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, cls, "", WS_POPUP, CRect(0, 0, 10, 10), parent, 0);
}

// The width comes from a sample string in the bold font. The height is one line per row plus three
// heading lines and 7 pixels for borders and separator: with text 14 high and two rows, 14 * 5 + 7
// = 77. It must agree with the line steps in Draw.
CSize CStrategyChartTip::CalcSize(CDC* dc) {
    MakeFont(m_fontTitle, 12, true);
    CFont* old = dc->SelectObject(&m_fontTitle);
    const CSize text = dc->GetTextExtent("國國-國國國國國國國國國國 -99999.9999");
    dc->SelectObject(old);
    return CSize(text.cx + 6, text.cy * (static_cast<int>(m_rows.size()) + 3) + 7);
}

void CStrategyChartTip::Draw(CDC* dc, const CRect& rect) {
    MakeFont(m_font, 12);
    MakeFont(m_fontTitle, 12, true);
    dc->FillSolidRect(&rect, kBack);
    const COLORREF outer = XTPColorManager()->GetColor(21), inner = XTPColorManager()->GetColor(16);
    CRect frame = rect;
    dc->Draw3dRect(&frame, outer, outer);
    frame.DeflateRect(1, 1);
    dc->Draw3dRect(&frame, inner, inner);
    // The price, the value and the value kind in the tip's own font, the
    // series rows in the regular one.
    CFont* old = dc->SelectObject(&m_fontTitle);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kText);
    // The bold font's height is the step for the regular rows too, which keeps Draw in line with
    // CalcSize.
    const int h = dc->GetTextExtent("99999").cy;
    CRect line(rect.left + 3, rect.top + 2, rect.right - 3, rect.top + 2 + h);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d", m_nPrice);
    dc->DrawText(m_labels[6], &line, DT_LEFT | DT_SINGLELINE);
    dc->DrawText(buf, &line, DT_RIGHT | DT_SINGLELINE);
    line.OffsetRect(0, h);
    dc->DrawText(m_labels[7], &line, DT_LEFT | DT_SINGLELINE);
    dc->DrawText(Fmt("%.4f", m_dValue), &line, DT_RIGHT | DT_SINGLELINE);
    // The extra pixel makes room for the separator. With rect.top 0 and h 14 the lines start at 2,
    // 16 and 31, and the separator runs at 30, just under the second line.
    line.OffsetRect(0, h + 1);
    CPen sep(PS_SOLID, 1, inner);
    CPen* oldPen = dc->SelectObject(&sep);
    dc->MoveTo(rect.left + 2, line.top - 1);
    dc->LineTo(rect.right - 2, line.top - 1);
    dc->SelectObject(oldPen);
    // Clamped because the kind indexes m_labels, where the slots from 6 on are not kind names.
    const int kind = std::clamp(m_nKind, 0, 5);
    dc->DrawText(kind >= 1 ? m_labels[8] + " " + m_labels[kind] : m_labels[kind], &line, DT_LEFT | DT_SINGLELINE);
    dc->SelectObject(&m_font);
    for (const CString& row : m_rows) {
        line.OffsetRect(0, h);
        // The local string must outlive the loop below, since the iterator walks pointers into it.
        const std::string text = row.str();
        std::vector<std::string> parts;
        for (TokenIterator it(text.data(), text.data() + text.size(), ","); !it.IsEnd(); it.Advance())
            parts.push_back(it.GetToken().str());
        // A row is "name,value,colour" as HoverAt builds it. One with fewer fields leaves its line
        // blank, because the line has already moved down.
        if (parts.size() < 3) continue;
        // The colour travels as a decimal COLORREF: RGB(0xE0, 0, 0) arrives as "224".
        dc->SetTextColor(static_cast<COLORREF>(std::atoi(parts[2].c_str())));
        dc->DrawText(parts[0].c_str(), &line, DT_LEFT | DT_SINGLELINE);
        dc->DrawText(parts[1].c_str(), &line, DT_RIGHT | DT_SINGLELINE);
    }
    dc->SelectObject(old);
}

// Call this after SetRows, since the height depends on the number of rows. The tip is shown
// without activation so that keyboard focus stays with the chart, and it is invalidated because
// new values may come with an unchanged size and place.
void CStrategyChartTip::ShowAt(CPoint screen) {
    if (!m_hWnd) return;
    CClientDC dc(this);
    const CSize size = CalcSize(&dc);
    const CPoint at = PlaceInWorkArea(screen, size);
    SetWindowPos(&CWnd::wndTopMost, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Invalidate();
}

// Puts the tip 11 pixels right of and 22 below the pointer, then pushes it back inside the work
// area of the nearest monitor. With a right edge of 1920, a tip 200 wide and the pointer at x
// 1800, 1811 + 200 passes the edge, so x becomes 1720.
CPoint CStrategyChartTip::PlaceInWorkArea(CPoint screen, CSize size) {
    CPoint at(screen.x + 11, screen.y + 22);
    // The primary screen serves as fallback when no monitor information can be had.
    CRect work(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (HMONITOR monitor = ::MonitorFromPoint(screen, MONITOR_DEFAULTTONEAREST); monitor && ::GetMonitorInfo(monitor, &info))
        work = info.rcWork;
    if (at.x < work.left)
        at.x = work.left;
    else if (at.x + size.cx > work.right)
        at.x = work.right - size.cx;
    if (at.y + size.cy > work.bottom)
        at.y = work.bottom - size.cy;
    return at;
}

void CStrategyChartTip::Hide() {
    if (m_hWnd && IsWindowVisible()) ShowWindow(SW_HIDE);
}

// Hands a click that landed on the tip to the window beneath it. Returns that window, or null when
// there is none to pass it to.
HWND CStrategyChartTip::PassClick(UINT message, WPARAM wParam, LPARAM lParam) {
    CPoint screen(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    if (m_hWnd)
        ClientToScreen(&screen);
    // Hidden before the lookup, otherwise WindowFromPoint would find the tip itself.
    Hide();
    // The click belongs to the window under the tip, unless that is the tip
    // itself or one of its own windows.
    HWND target = ::WindowFromPoint(screen);
    if (!target || !m_hWnd || target == m_hWnd || ::IsChild(m_hWnd, target) || ::GetWindow(target, GW_OWNER) == m_hWnd)
        return nullptr;
    // Repeats what the system does for a real click: hit test in screen coordinates, then
    // WM_MOUSEACTIVATE with the hit code and mouse message packed together, and last the click in
    // the target's own client coordinates.
    const LRESULT hit = ::SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    CWnd* main = AfxGetMainWnd();
    ::SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(main ? main->GetSafeHwnd() : nullptr),
                  MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
    CPoint client = screen;
    ::ScreenToClient(target, &client);
    ::PostMessage(target, message, wParam, MAKELPARAM(client.x, client.y));
    return target;
}

LRESULT CStrategyChartTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Reports the background as erased; Draw fills the whole client area itself.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        if (client.IsRectEmpty()) return 0;
        // Through a memory DC, so that the tip never flickers as it follows the mouse.
        CDC mem;
        CBitmap bitmap;
        // If the memory DC or its bitmap can't be had, the tip is painted straight to the window.
        if (!mem.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height())) {
            Draw(&dc, client);
            return 0;
        }
        CBitmap* old = mem.SelectObject(&bitmap);
        Draw(&mem, client);
        dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
        // The bitmap was declared after the DC and is destroyed first, so it must be selected out
        // before the scope ends.
        mem.SelectObject(old);
        return 0;
    }
    // The tip gets mouse moves only when it lies under the pointer, for instance after being
    // pushed back from a screen edge. Hiding it lets the chart receive the moves again.
    case WM_MOUSEMOVE:
        Hide();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        PassClick(message, wParam, lParam);
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

// ---------------------------------------------------------------------------
// Chart

CStrategyPLChart::CStrategyPLChart() = default;

// The windows are destroyed here rather than left to the base class, because in this destructor
// WM_DESTROY still reaches this class's WindowProc, which stops the timer.
CStrategyPLChart::~CStrategyPLChart() {
    if (m_tip.GetSafeHwnd()) m_tip.DestroyWindow();
    if (m_hWnd) DestroyWindow();
}

// The class has no background brush because Draw covers the whole client area. FALSE comes back if
// either the chart or its tip can't be created.
BOOL CStrategyPLChart::Create(CWnd* parent, const RECT& rect) {
    MakeFont(m_font, 12);
    const CString cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
    if (!CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, 0)) return FALSE;
    return m_tip.Create(this);
}

// Finds the smallest multiple of 100 in price whose width on screen holds a label. With 600 pixels
// for 300 points, a point is 2 pixels; at a price step of 10, an interval of 100 takes 20 pixels
// and 200 takes 40, so a label 35 wide gives 200. If nothing fits, or there is nothing to measure,
// the result is 5100.
int CStrategyPLChart::PriceLabelInterval(CDC* dc, int plotWidth) const {
    if (!m_pModel) return 5100;
    const int points = m_pModel->m_total.GetCount();
    if (points <= 0 || plotWidth <= 0) return 5100;
    const double perPoint = static_cast<double>(plotWidth) / points;
    const int labelWidth = dc->GetTextExtent("99999").cx;
    const int step = std::max(1, m_pModel->m_nPriceStep);
    for (int interval = 100; interval <= 5100; interval += 100)
        if (interval * perPoint / step >= labelWidth) return interval;
    return 5100;
}

// Draws one series and stores each point's pixel position under the current kind, which HoverAt
// later searches. The scale is the value at the top edge of the plot: with top 10, height 200 and
// scale 50, the mid line is at 110 and a value of 25 lands at 110 - 200 * 25 / 100 = 60. A scale
// of 0 gives a flat line at the middle.
void CStrategyPLChart::DrawSeries(CDC* dc, CStrategySeries& series, double scale) {
    const int kind = std::clamp(m_pModel->m_nValueKind, 0, 5);
    CPen pen(PS_SOLID, series.m_nWidth, series.m_crColor);
    CPen* old = dc->SelectObject(&pen);
    const int mid = m_plot.top + m_plot.Height() / 2;
    for (int i = 0; i < series.GetCount(); ++i) {
        CStrategyPoint& p = *series.m_points[static_cast<size_t>(i)];
        const int x = static_cast<int>(i * m_dPixelsPerPoint + 0.5 + m_plot.left);
        const int y = scale > 0 ? static_cast<int>(mid - m_plot.Height() * ValueOf(p, kind) / (2 * scale)) : mid;
        p.xy[kind][0] = x;
        p.xy[kind][1] = y;
        if (i == 0) dc->MoveTo(x, y);
        else dc->LineTo(x, y);
    }
    dc->SelectObject(old);
}

void CStrategyPLChart::Draw(CDC* dc, const CRect& client) {
    dc->FillSolidRect(&client, kBack);
    // Both are reset before the early returns below, so that a paint which draws no plot also
    // leaves HoverAt nothing to hit.
    m_plot.SetRectEmpty();
    m_bDrawn = false;
    if (!m_pModel || m_pModel->GetLegCount() == 0) return;
    MakeFont(m_font, 12);
    CFont* oldFont = dc->SelectObject(&m_font);
    const CSize wide = dc->GetTextExtent("-99999.9999");
    const CSize five = dc->GetTextExtent("99999");
    // The left margin holds a value label and the bottom one two text lines for the prices; the
    // right margin is merely one text height.
    CRect plot(client.left + wide.cx, client.top + five.cy, client.right - wide.cy, client.bottom - 2 * five.cy);
    if (plot.Width() <= 0 || plot.Height() <= 0) {
        dc->SelectObject(oldFont);
        return;
    }
    m_plot = plot;
    dc->FillSolidRect(&plot, kPlot);
    dc->SetTextColor(kText);
    dc->SetBkColor(kBack);
    dc->SetBkMode(TRANSPARENT);
    const int kind = std::clamp(m_pModel->m_nValueKind, 0, 5);
    const int mid = plot.top + plot.Height() / 2;
    CPen midPen(PS_DOT, 1, kMid), gridPen(PS_DOT, 1, kGrid), axisPen(PS_SOLID, 1, kGrid),
        crossPen(PS_DOT, 1, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&midPen);
    dc->MoveTo(plot.left, mid);
    dc->LineTo(plot.right, mid);

    // Value labels, mirrored about the mid line; with every value zero only
    // the zero label is drawn.
    const double M = m_pModel->GetScale(kind);
    // Splits the full range of 2 * M so that labels are at least a text height plus 4 pixels
    // apart, with 1 to 21 steps. A plot 210 high and text 14 high give 210 / 18 = 11 steps; with M
    // = 110 each step is 20.
    const int steps = std::min(21, std::max(1, plot.Height() / (five.cy + 4)));
    const char* fmt = kind == 0 ? "%.2f" : "%.4f";
    // The sign is part of the format because v below is a magnitude used for both halves.
    const char* negFmt = kind == 0 ? "-%.2f" : "-%.4f";
    CRect label(client.left, mid - five.cy / 2, plot.left - 3, mid - five.cy / 2 + five.cy);
    dc->DrawText(Fmt(fmt, 0.0), &label, DT_RIGHT | DT_SINGLELINE);
    if (M > 0) {
        const double perStep = 2 * M / steps;
        const double perValue = plot.Height() / (2 * M);
        dc->SelectObject(&gridPen);
        // The loop has no count of its own: y rises toward the top by a fixed distance per step,
        // and it ends once the upper label would stick out of the plot. The lower label is its
        // mirror image and needs no test.
        for (int k = 1;; ++k) {
            const double v = k * perStep;
            const int y = static_cast<int>(mid - v * perValue);
            if (y - five.cy / 2 < plot.top) break;
            const int yn = static_cast<int>(mid + v * perValue);
            CRect up(client.left, y - five.cy / 2, plot.left - 3, y - five.cy / 2 + five.cy);
            CRect down(client.left, yn - five.cy / 2, plot.left - 3, yn - five.cy / 2 + five.cy);
            // Profits are labelled red, losses green.
            dc->SetTextColor(kRise);
            dc->DrawText(Fmt(fmt, v), &up, DT_RIGHT | DT_SINGLELINE);
            dc->SetTextColor(kFall);
            dc->DrawText(Fmt(negFmt, v), &down, DT_RIGHT | DT_SINGLELINE);
            dc->MoveTo(plot.left, y);
            dc->LineTo(plot.right, y);
            dc->MoveTo(plot.left, yn);
            dc->LineTo(plot.right, yn);
        }
        dc->SetTextColor(kText);
    }

    // Price axis.
    const int points = m_pModel->m_total.GetCount();
    // Shared with DrawSeries, so this must be set before the series are drawn.
    m_dPixelsPerPoint = points > 0 ? static_cast<double>(plot.Width()) / points : 0;
    if (points > 0) {
        const int interval = PriceLabelInterval(dc, plot.Width());
        const int step = std::max(1, m_pModel->m_nPriceStep);
        const double first = m_pModel->m_dFirstPrice, last = m_pModel->m_dLastPrice;
        dc->SelectObject(&gridPen);
        // Starts at the first full hundred within the range: a first price of 8330 gives
        // ceil(83.3) * 100 = 8400.
        for (double price = std::ceil(first / 100.0) * 100.0; price <= last; price += interval) {
            // Price to point index to pixel: 8400 with first 8330 and step 10 is point 7, which at
            // 2 pixels a point lies 14 pixels into the plot. This matches where DrawSeries puts
            // point 7.
            const int x = static_cast<int>(plot.left + (price - first) / step * m_dPixelsPerPoint + 0.5);
            CRect under(x - wide.cx / 2, plot.bottom + 2, x + wide.cx / 2, plot.bottom + 2 + five.cy);
            dc->DrawText(Fmt("%.0f", price), &under, DT_CENTER | DT_SINGLELINE);
            // No grid line at the left edge, where the axis is drawn.
            if (x > plot.left) {
                dc->MoveTo(x, plot.top);
                dc->LineTo(x, plot.bottom);
            }
        }
    }

    // Series: the total first, then the legs from the last to the first.
    const int choice = m_pModel->m_nSeriesChoice;
    if (choice <= 1) DrawSeries(dc, m_pModel->m_total, M);
    for (int i = m_pModel->GetLegCount() - 1; i >= 0; --i)
        if (choice == 0 || choice == i + 2) DrawSeries(dc, *m_pModel->GetLeg(i).series, M);
    // Records which kind and choice the stored positions belong to; IsDrawn compares them with the
    // model before they are used.
    m_bDrawn = true;
    m_nDrawnKind = kind;
    m_nDrawnChoice = choice;

    // The crosshair goes over the series. StopHover parks the cursor at (-1, -1), which lies
    // outside the plot and so switches it off.
    if (m_plot.PtInRect(m_cursor)) {
        dc->SelectObject(&crossPen);
        dc->MoveTo(plot.left, m_cursor.y);
        dc->LineTo(plot.right, m_cursor.y);
        dc->MoveTo(m_cursor.x, plot.top);
        dc->LineTo(m_cursor.x, plot.bottom);
    }
    dc->SelectObject(&axisPen);
    dc->MoveTo(plot.right, plot.bottom);
    dc->LineTo(plot.left, plot.bottom);
    dc->LineTo(plot.left, plot.top);
    // The pens are locals, so the DC must have its old pen back before they are destroyed.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldFont);
}

void CStrategyPLChart::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height())) {
        Draw(&dc, client);
        return;
    }
    CBitmap* old = mem.SelectObject(&bitmap);
    Draw(&mem, client);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
}

// Ends the hover state as a whole: timer, tip and crosshair. A zero m_nTimer is also what tells
// the timer handler to ignore a late tick, and the repaint removes the crosshair.
void CStrategyPLChart::StopHover() {
    if (m_nTimer && m_hWnd) KillTimer(m_nTimer);
    m_nTimer = 0;
    m_tip.Hide();
    m_cursor = CPoint(-1, -1);
    if (m_hWnd) Invalidate();
}

// True only while the stored point positions match the model's current kind and choice. After
// either changes, the positions are stale until the next paint.
bool CStrategyPLChart::IsDrawn() const {
    return m_bDrawn && m_pModel && m_nDrawnKind == std::clamp(m_pModel->m_nValueKind, 0, 5) &&
           m_nDrawnChoice == m_pModel->m_nSeriesChoice;
}

// Marks the stored positions as unusable, then stops the hover only if some part of it is active,
// which spares a repaint otherwise.
void CStrategyPLChart::OnDataCleared() {
    m_bDrawn = false;
    if (m_nTimer || (m_tip.GetSafeHwnd() && m_tip.IsWindowVisible()) || m_cursor != CPoint(-1, -1)) StopHover();
}

// Finds the point nearest to the pointer, fills the tip and shows it. TRUE means that the tip's
// content was set; a position off the plot also ends a running hover.
BOOL CStrategyPLChart::HoverAt(CPoint client) {
    // The points are found where they were drawn: new ones are drawn first.
    if (!IsDrawn() && m_hWnd && IsWindowVisible()) UpdateWindow();
    if (!m_pModel || m_pModel->GetLegCount() == 0 || m_plot.IsRectEmpty() || !m_plot.PtInRect(client)) {
        StopHover();
        return FALSE;
    }
    m_cursor = client;
    const int kind = std::clamp(m_pModel->m_nValueKind, 0, 5);
    CStrategySeries* chosen = m_pModel->GetChosenSeries();
    // Only the horizontal distance counts. On a tie the earlier point wins: with points at 100 and
    // 102 and the pointer at 101, the one at 100 is taken.
    int best = -1, bestDistance = INT_MAX;
    for (int i = 0; i < chosen->GetCount(); ++i) {
        const int d = std::abs(chosen->m_points[static_cast<size_t>(i)]->xy[kind][0] - client.x);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // Still not drawn after the UpdateWindow above means the positions just searched can't be
    // relied on.
    if (best < 0 || !IsDrawn()) return FALSE;
    // Only the start of a hover takes the focus, which the arrow keys need, and starts the timer;
    // later calls leave the running timer alone.
    if (m_hWnd && !m_nTimer) {
        SetFocus();
        m_nTimer = SetTimer(kHoverTimer, kHoverMs, nullptr);
    }
    const double M = m_pModel->GetScale(kind);
    const int mid = m_plot.top + m_plot.Height() / 2;
    // The inverse of the formula in DrawSeries: with mid 110, height 200 and M 50, a pointer at y
    // 60 gives 50 * 2 * 50 / 200 = 25. So the tip's value follows the pointer's height, while its
    // price is that of the nearest point.
    const double atCursor = m_plot.Height() > 0 ? (mid - client.y) * 2 * M / m_plot.Height() : 0;
    m_tip.SetValues(kind, chosen->m_points[static_cast<size_t>(best)]->price, atCursor);
    std::vector<CString> rows;
    auto addRow = [&](const CString& name, const CStrategySeries& s) {
        // The index was found in the chosen series but is used for each row's series, so equal
        // indexes must mean equal prices. A series without that point gets no row.
        const CStrategyPoint* p = s.GetAt(best);
        if (!p) return;
        char buf[256];
        // The field order must stay as the tip's Draw splits it: name, value, colour.
        std::snprintf(buf, sizeof buf, "%s,%s,%d", name.str().c_str(), Fmt("%.4f", ValueOf(*p, kind)).str().c_str(),
                      static_cast<int>(s.m_crColor));
        rows.emplace_back(buf);
    };
    const int choice = m_pModel->m_nSeriesChoice;
    if (choice == 0) {
        addRow(CStrUtil::LoadResourceString(37360), m_pModel->m_total);
        for (int i = 0; i < m_pModel->GetLegCount(); ++i)
            addRow(CStrategyAnalysisDlg::LegSideName(m_pModel->GetLeg(i).order), *m_pModel->GetLeg(i).series);
    } else if (choice == 1) {
        addRow(CStrUtil::LoadResourceString(37360), m_pModel->m_total);
    } else {
        addRow(CStrategyAnalysisDlg::LegSideName(m_pModel->GetLeg(choice - 2).order), *chosen);
    }
    m_tip.SetRows(std::move(rows));
    if (m_hWnd) {
        Invalidate();
        if (IsWindowVisible()) {
            CPoint screen = client;
            ClientToScreen(&screen);
            m_tip.ShowAt(screen);
        }
    }
    return TRUE;
}

LRESULT CStrategyPLChart::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_GETDLGCODE:
        // Every key, the arrows among them, stays with the chart.
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        // The arrow keys move the mouse cursor by one pixel.
        if (wParam >= VK_LEFT && wParam <= VK_DOWN) {
            CPoint at;
            ::GetCursorPos(&at);
            at.x += wParam == VK_LEFT ? -1 : wParam == VK_RIGHT ? 1 : 0;
            at.y += wParam == VK_UP ? -1 : wParam == VK_DOWN ? 1 : 0;
            ::SetCursorPos(at.x, at.y);
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
        // A move with no mouse button down (Shift or Ctrl may be held).
        if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0 && m_bHover)
            HoverAt(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        break;
    case WM_TIMER:
        // Polling is needed because a pointer that has left the window sends it no more mouse
        // moves, and the tip would otherwise stay up.
        if (wParam == kHoverTimer) {
            // A tick already queued when the hover stopped changes nothing.
            if (!m_nTimer) return 0;
            CPoint at;
            ::GetCursorPos(&at);
            ScreenToClient(&at);
            // As a mouse move would: outside the plot the tip goes; inside
            // it follows a cursor that moved with no mouse message.
            if (!m_plot.PtInRect(at)) StopHover();
            else if (m_bHover && at != m_cursor) HoverAt(at);
            return 0;
        }
        break;
    case WM_SIZE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Invalidate();
        break;
    // The timer is stopped while the window handle is still valid.
    case WM_DESTROY:
        if (m_nTimer) KillTimer(m_nTimer);
        m_nTimer = 0;
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Value list

void CStrategyValueList::Fill(CStrategyLegModel& model, BOOL empty) {
    // The rows hold the points GetAt returns, not text, so Fill must run again whenever the
    // series' points are replaced.
    CStrategySeries* series = model.GetChosenSeries();
    if (empty || static_cast<int>(m_rows.size()) != series->GetCount()) m_rows.clear();
    m_rows.resize(static_cast<size_t>(series->GetCount()));
    for (int i = 0; i < series->GetCount(); ++i) m_rows[static_cast<size_t>(i)] = series->GetAt(i);
    // The selection is restored by price, not by row: if 8400 was row 7 and the new range puts it
    // at row 3, row 3 is selected. If the price is absent nothing is selected, but it is
    // remembered for the next Fill.
    m_nSelected = -1;
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_rows[static_cast<size_t>(i)]->price == m_nSelectedPrice) m_nSelected = i;
}

// Column 0 is the price, 1 the value without decimals, and 2 to 6 are greek[0] to greek[4], so
// column 4 reads greek[2]. A row or column out of range gives an empty string.
CString CStrategyValueList::GetItemText(int row, int col) const {
    if (row < 0 || row >= GetItemCount() || !m_rows[static_cast<size_t>(row)]) return CString();
    const CStrategyPoint& p = *m_rows[static_cast<size_t>(row)];
    char buf[64];
    if (col == 0) std::snprintf(buf, sizeof buf, "%d", p.price);
    else if (col == 1) std::snprintf(buf, sizeof buf, "%.0f", p.value);
    else if (col >= 2 && col <= 6) std::snprintf(buf, sizeof buf, "%.4f", p.greek[col - 2]);
    else return CString();
    return buf;
}

// A row out of range leaves the old selection as it is. The price is stored along with the row so
// that Fill can find it again.
void CStrategyValueList::Select(int row) {
    if (row < 0 || row >= GetItemCount()) return;
    m_nSelected = row;
    m_nSelectedPrice = m_rows[static_cast<size_t>(row)]->price;
}

// The string ids run on from the price caption: column 3 is 37355, the string the tip uses for
// kind 2. A caption is thus one column further than its kind.
CString CStrategyValueList::ColumnCaption(int col) {
    return col == 0 ? CStrUtil::LoadResourceString(37352) : col >= 1 && col <= 6 ? CStrUtil::LoadResourceString(37352 + col) : CString();
}
