// CSymbolNewsPanel: the news list of a chart's news area with its scroll bar.
#include "chart/symbolnewspanel.h"

#include "common/base/appwnd.h"
#include "chart/symbolnewslist.h"
#include "chart/tabasewnd.h"
#include "common/paint/colorset.h"
#include "dizi/flatscrollbar.h"
#include "qvstock/qvdefs.h"

#include <algorithm>

namespace {
constexpr int kBackground = 20;
// Notification kind: the quote service's news of a symbol changed.
constexpr int kStockNewsNotify = 21;
// Child, visible, vertical, and the flat bar's own style bits.
constexpr DWORD kScrollStyle = 0x50000301;
} // namespace

// Size, paint, erase, create and scroll messages reach the handlers below through this map, so a
// handler missing from it is never called. Keys and news notifications are not mapped and come in
// through OnKey and OnNewsNotify.
BEGIN_MESSAGE_MAP(CSymbolNewsPanel, CWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CREATE()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CSymbolNewsPanel::~CSymbolNewsPanel() {
    // The child windows go before their C++ objects. The handle tests cover a panel that never got
    // as far as creating them, or whose children were already destroyed along with it.
    if (m_list && m_list->m_hWnd) m_list->DestroyWindow();
    if (m_scroll && m_scroll->m_hWnd) m_scroll->DestroyWindow();
    delete m_list;
    delete m_scroll;
}

// CreatePanel passes no class name, so a class with an arrow cursor and no background brush is
// registered here. WS_CLIPCHILDREN keeps the fill in OnPaint from painting over the list and the
// bar.
BOOL CSymbolNewsPanel::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPCHILDREN;
    if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::PreCreateWindow(cs);
}

// The panel starts with an empty rectangle. OnSize skips zero sizes, so the children get their
// places when the first real size arrives.
BOOL CSymbolNewsPanel::CreatePanel(CWnd* parent, UINT id) {
    return CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), parent, id);
}

// Works only while the direct parent is a CTABaseWnd, which in turn asks its own hosting pane. The
// result is null without a window, with another kind of parent, or when the chart has no key.
CStockKey* CSymbolNewsPanel::GetChartStockKey() const {
    auto* chart = m_hWnd ? dynamic_cast<CTABaseWnd*>(GetParent()) : nullptr;
    return chart ? chart->GetStockKey() : nullptr;
}

// The chart's colour set comes first, then the one found for the panel's window. Callers must
// handle null, which is certain before the window exists.
CColorSet* CSymbolNewsPanel::GetColorSet() const {
    auto* chart = m_hWnd ? dynamic_cast<CTABaseWnd*>(GetParent()) : nullptr;
    if (chart)
        if (CColorSet* set = chart->GetColorSet()) return set;
    return m_hWnd ? GetColorSetOfWnd(const_cast<CSymbolNewsPanel*>(this)) : nullptr;
}

void CSymbolNewsPanel::SetListFont(CFont* font) {
    if (m_list) m_list->SetListFont(font);
}

// Returning -1 makes window creation fail. Whatever was allocated by then stays in m_list and
// m_scroll, and the destructor deletes it.
int CSymbolNewsPanel::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    const CRect none(0, 0, 0, 0);
    m_list = new CSymbolNewsList;
    if (!m_list->CreateGrid(this, none, kListId)) return -1;
    CColorSet* colors = GetColorSet();
    m_scroll = new CFlatScrollbar;
    if (!m_scroll->Create(nullptr, nullptr, kScrollStyle, none, this, kScrollId, nullptr, colors ? colors->GetStyle() : 1))
        return -1;
    m_list->SetupColumns();
    return 0;
}

// True for the two list modes that include the cage. OnNewsNotify uses it to ignore cage
// notifications when the list shows other news.
BOOL CSymbolNewsPanel::UsesCage() const {
    return m_list && (m_list->GetMode() == SYMBOL_NEWS_CAGE || m_list->GetMode() == SYMBOL_NEWS_BOTH);
}

void CSymbolNewsPanel::InvalidateBoth() {
    if (m_hWnd) Invalidate(FALSE);
    if (m_list && m_list->m_hWnd) m_list->Invalidate(FALSE);
}

// A null symbol or date is stored as an empty string. Layout runs whether or not the fetch
// succeeded, because the new item count decides if the scroll bar is needed. The result is that of
// the list's SetQuery.
BOOL CSymbolNewsPanel::SetNewsQuery(const char* symbol, const char* startDate, int count, int mode) {
    if (!m_list) return FALSE;
    m_symbol = symbol ? symbol : "";
    m_date = startDate ? startDate : "";
    m_count = count;
    m_mode = mode;
    m_list->Clear();
    const BOOL fetched = m_list->SetQuery(m_symbol, m_date, m_count, m_mode, TRUE, TRUE);
    Layout();
    return fetched;
}

// Returns TRUE when the notification concerned this panel. Requeries repeat the list's own symbol,
// date, days and mode, and only the last two flags differ: TRUE, FALSE for cage news and FALSE,
// TRUE for the quote service, where SetNewsQuery passes TRUE for both.
BOOL CSymbolNewsPanel::OnNewsNotify(int kind, const void* data) {
    if (!m_list) return FALSE;
    BOOL done = FALSE;
    switch (kind) {
    case VDS_NEWS:
    case VDS_NEWS_SYNC:
    case VDS_NEWS_HEADLINES:
        if (UsesCage()) done = m_list->SetQuery(m_list->GetSymbol(), m_list->GetQueryDate(), m_list->GetDays(),
                                                m_list->GetMode(), TRUE, FALSE);
        break;
    case VDS_NEWS_DAYS:
        // Leaves before the repaint below, since nothing in the list has been changed.
        return UsesCage();
    case VDS_NEWS_HEADLINE:
        if (UsesCage() && data) {
            const int before = m_list->GetItemCount();
            m_list->ApplyNewHeadline(static_cast<const NewsNotifyRecord*>(data));
            // The item count tells whether the headline was added: going from 20 to 21 gives TRUE
            // and a repaint, while an unchanged count gives FALSE.
            done = m_list->GetItemCount() != before;
        }
        break;
    case kStockNewsNotify:
        if (m_mode >= 0)
            done = m_list->SetQuery(m_list->GetSymbol(), m_list->GetQueryDate(), m_list->GetDays(), m_list->GetMode(),
                                    FALSE, TRUE);
        break;
    default:
        break;
    }
    if (done) InvalidateBoth();
    return done;
}

BOOL CSymbolNewsPanel::Requery() {
    if (!m_list) return FALSE;
    const BOOL fetched = m_list->Requery();
    Layout();
    return fetched;
}

// The row height must be measured first, because Layout uses the number of rows that fit to decide
// on the scroll bar. Columns are recalculated afterwards, when the list has its final width, and
// UpdateWindow paints at once instead of waiting for the queued paint.
void CSymbolNewsPanel::OnFontChanged() {
    if (!m_list) return;
    m_list->MeasureRowHeight();
    Layout();
    InvalidateBoth();
    m_list->RecalcColumns();
    if (m_list->m_hWnd) m_list->UpdateWindow();
}

// TRUE means the key was used; other keys return FALSE so the caller can pass them on. The arrows
// move the selection, which may move the top row, so the thumb is set again.
BOOL CSymbolNewsPanel::OnKey(UINT key) {
    if (!m_list) return FALSE;
    switch (key) {
    case VK_RETURN:
        m_list->OpenSelected();
        return TRUE;
    case VK_UP:
        m_list->Scroll(CSymbolNewsList::kSelectionUp);
        break;
    case VK_DOWN:
        m_list->Scroll(CSymbolNewsList::kSelectionDown);
        break;
    default:
        return FALSE;
    }
    UpdateScrollBar(-1, -1, -1, m_list->GetTop());
    return TRUE;
}

void CSymbolNewsPanel::ResetNews() {
    if (m_list) m_list->ResetNews();
    InvalidateBoth();
}

void CSymbolNewsPanel::OnColorsChanged() {
    CColorSet* colors = GetColorSet();
    if (m_scroll && m_scroll->m_hWnd && colors) m_scroll->ColorSetChange(colors->GetStyle());
    InvalidateBoth();
}

// Draws the list and, if shown, the bar at their panel positions multiplied by scale. The DC's
// viewport and window origins are put back before returning.
void CSymbolNewsPanel::Print(CDC* dc, double scale) {
    if (!dc || !m_list || !m_list->m_hWnd) return;
    CRect r;
    m_list->GetWindowRect(&r);
    ScreenToClient(&r);
    const CPoint org = dc->GetViewportOrg();
    dc->SetViewportOrg(org.x + static_cast<int>(r.left * scale), org.y + static_cast<int>(r.top * scale));
    m_list->OnDraw(dc);
    dc->SetViewportOrg(org);
    if (IsScrollBarShown()) {
        // The bar adds its position in the panel to the DC's origin (the
        // panel's place); the window origin adds the scaling of that
        // position.
        CRect bar;
        m_scroll->GetWindowRect(&bar);
        ScreenToClient(&bar);
        // With bar.left at 300 and scale 2 the shift is 600 - 300 = 300. The bar adds its own 300,
        // so it lands at 600.
        const CPoint shift(static_cast<int>(bar.left * scale) - bar.left, static_cast<int>(bar.top * scale) - bar.top);
        const CPoint window = dc->SetWindowOrg(-shift.x, -shift.y);
        m_scroll->Printing(dc);
        dc->SetViewportOrg(org);
        dc->SetWindowOrg(window);
    }
}

// Reads the bar's own style bit, so the answer does not depend on whether the panel or its parents
// are visible.
BOOL CSymbolNewsPanel::IsScrollBarShown() const {
    return m_scroll && m_scroll->m_hWnd && (m_scroll->GetStyle() & WS_VISIBLE) != 0;
}

// A list scrolled down still needs its bar even if everything would fit: with 10 items, 12 rows
// and top at 3, the answer is TRUE, so the user can scroll back.
BOOL CSymbolNewsPanel::NeedsScrolling(int cy) {
    if (!m_list || !m_list->m_hWnd) return FALSE;
    const int items = m_list->GetItemCount();
    const int rows = m_list->RowsThatFit(cy);
    return (items > 0 && items > rows) || m_list->GetTop() > 0;
}

void CSymbolNewsPanel::Layout() {
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    Layout(client.Width(), client.Height());
}

// Either the list gives up kScrollWidth at the right for the bar, or the bar is hidden and the
// list takes the full width. The max calls keep a panel narrower than the bar from producing a
// negative width or position.
void CSymbolNewsPanel::Layout(int cx, int cy) {
    if (!m_list || !m_list->m_hWnd || !m_scroll || !m_scroll->m_hWnd) return;
    if (NeedsScrolling(cy) && !m_list->IsBare()) {
        m_list->MoveWindow(0, 0, std::max(cx - kScrollWidth, 0), cy, TRUE);
        m_scroll->MoveWindow(std::max(cx - kScrollWidth, 0), 0, kScrollWidth, cy, TRUE);
        m_scroll->ShowWindow(SW_SHOW);
        CColorSet* colors = GetColorSet();
        if (colors) m_scroll->ColorSetChange(colors->GetStyle());
        // Positions are item indexes: 50 items with 10 visible rows give a range of 0 to 49 and a
        // page of 10.
        UpdateScrollBar(0, std::max(m_list->GetItemCount() - 1, 0), m_list->RowsThatFit(), m_list->GetTop());
    } else {
        m_scroll->ShowWindow(SW_HIDE);
        m_list->MoveWindow(0, 0, cx, cy, TRUE);
    }
}

// A value of -1 leaves that part of the bar as it is, so (-1, -1, -1, 12) moves only the thumb.
// The range needs both ends, and a page of 0 is also skipped. SIF_DISABLENOSCROLL disables a bar
// with nothing to scroll instead of removing it.
void CSymbolNewsPanel::UpdateScrollBar(int min, int max, int page, int pos) {
    if (!m_scroll || !m_scroll->m_hWnd) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_DISABLENOSCROLL;
    if (min != -1 && max != -1) {
        info.fMask |= SIF_RANGE;
        info.nMin = min;
        info.nMax = max;
    }
    if (pos != -1) {
        info.fMask |= SIF_POS;
        info.nPos = pos;
    }
    if (page != 0 && page != -1) {
        info.fMask |= SIF_PAGE;
        info.nPage = static_cast<UINT>(page);
    }
    m_scroll->SetScrollInfo(&info, TRUE);
    m_scroll->Invalidate(FALSE);
}

void CSymbolNewsPanel::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    Layout(cx, cy);
    Invalidate(FALSE);
}

// Reports the background as erased, which avoids flicker, since OnPaint fills the whole client
// area.
BOOL CSymbolNewsPanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CSymbolNewsPanel::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CColorSet* colors = GetColorSet();
    dc.FillSolidRect(&client, colors ? colors->GetColor(kBackground) : RGB(0, 0, 0));
}

// The list does the scrolling and the thumb then follows its actual top row, not the requested
// position. Other codes, such as the end of scrolling, change nothing.
void CSymbolNewsPanel::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    if (!m_list || !IsScrollBarShown()) return;
    switch (code) {
    case SB_LINEUP: m_list->Scroll(CSymbolNewsList::kLineUp); break;
    case SB_LINEDOWN: m_list->Scroll(CSymbolNewsList::kLineDown); break;
    case SB_PAGEUP: m_list->Scroll(CSymbolNewsList::kPageUp); break;
    case SB_PAGEDOWN: m_list->Scroll(CSymbolNewsList::kPageDown); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: m_list->Scroll(CSymbolNewsList::kToPosition, static_cast<int>(pos)); break;
    default: return;
    }
    UpdateScrollBar(-1, -1, -1, m_list->GetTop());
}
