// The tick pane's news child (kind 9).
#include "panes/tick/lists/ticknewswnd.h"

#include "chart/symbolnewslist.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "common/stock/stocknewslist.h"
#include "dizi/flatscrollbar.h"
#include "dizi/fontref.h"
#include "common/stock/newslists.h"
#include "pages/modes/modedata.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Shows the news of the pane's symbol as one list of rows merged from two sources, a
// reference-counted headline list and the quote service's stock news. ComputeDateWindow splits the
// period between the two, RebuildList queries what is asked for and fills a fresh CTickNewsList,
// and the window then swaps that list in and lays out the grid and the scroll bar. FullReload runs
// the whole path; most notifications query one source again and reuse the other. The dates, the
// symbol id and the related symbols are kept between these steps, so ComputeDateWindow has to run
// before the queries.
IMPLEMENT_DYNCREATE(CTickNewsWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickNewsWnd, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

constexpr UINT IDS_NEWS_TIME_COLUMN = 51751;
constexpr UINT IDS_NEWS_TITLE_COLUMN = 51752;
// Notification kind: the quote service's news of a symbol changed.
constexpr WPARAM kStockNewsNotify = 21;

// Tests the ranges of a yyyymmdd number: 20240131 gives month 1 and day 31 and passes, while 0,
// which std::atoi returns for a text without digits, fails on the year. The day limit is 31
// whatever the month.
bool IsDate(int yyyymmdd) {
    const int month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
    return yyyymmdd / 10000 > 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

} // namespace

CTickNewsWnd::CTickNewsWnd() = default;

// The child windows go first, while the C++ objects behind them still exist. The headline list is
// reference counted and gets Release; the scroll bar, the merged rows and the stock news are owned
// outright and deleted.
CTickNewsWnd::~CTickNewsWnd() {
    if (m_grid.GetSafeHwnd()) m_grid.DestroyWindow();
    if (m_pScroll && m_pScroll->GetSafeHwnd()) m_pScroll->DestroyWindow();
    delete m_pScroll;
    delete m_pItems;
    if (m_pHeadlines) m_pHeadlines->Release();
    delete m_pStockNews;
}

// Takes the key's end date, or its trading date when the first is no date, and lets a later news
// day win: 20240105 from the key and "20240108" as latest news give "20240108". Without a valid
// quote the news day alone decides, and with no date at all the result is "0", which
// PrependHeadlines tests for.
CString CTickNewsWnd::ComputeBaseDate(CStockKey* key, const CString& latestNews) {
    int date = 0;
    if (key && key->IsQuoteValid()) {
        date = key->GetEndDate();
        if (!IsDate(date)) date = key->GetTradingDate();
        if (!IsDate(date)) date = 0;
    }
    const int latest = std::atoi(latestNews);
    if (IsDate(latest) && latest > date) date = latest;
    CString text;
    text.Format("%d", date);
    return text;
}

TickNewsDates CTickNewsWnd::SplitDates(const CString& base, const CString& earliest) {
    const SymbolNewsSplit split = SplitSymbolNewsPeriod(base, kDays, earliest);
    TickNewsDates dates;
    dates.base = base;
    dates.stockStart = split.serviceStart;
    // An empty service start means the quote service has no share of the period; the zero days
    // tell RebuildList and OnDataReload not to query it.
    dates.stockDays = split.serviceStart.IsEmpty() ? 0 : split.serviceDays;
    dates.headlineFrom = split.cageFrom;
    dates.headlineTo = split.cageTo;
    return dates;
}

BOOL CTickNewsWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPCHILDREN;
    if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(0);
    return CTickChildWnd::PreCreateWindow(cs);
}

int CTickNewsWnd::OnCreate(LPCREATESTRUCT lpcs) {
    // The base takes the colour scheme, which the scroll bar is made with.
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    const CRect none(0, 0, 0, 0);
    CColorSet* scheme = GetColorScheme();
    m_pScroll = new CFlatScrollbar;
    if (!m_pScroll->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, none, this, kScrollId, nullptr,
                           scheme ? scheme->GetStyle() : 1))
        return -1;
    if (!m_grid.CreateGrid(this, none, kGridId)) return -1;
    m_grid.SetResizable(FALSE);
    m_grid.OnFontChange();
    SetupColumns();
    return 0;
}

void CTickNewsWnd::OnSize(UINT type, int cx, int cy) {
    CTickChildWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    LayoutChildren(cx, cy);
    ApplyColumnWidths(cx);
}

BOOL CTickNewsWnd::IsScrollBarShown() const {
    return m_pScroll && m_pScroll->GetSafeHwnd() && (m_pScroll->GetStyle() & WS_VISIBLE) != 0;
}

// ---- layout -------------------------------------------------------------------------------------------------

void CTickNewsWnd::LayoutChildren(int cx, int cy) {
    if (!m_grid.GetSafeHwnd() || !m_pScroll || !m_pScroll->GetSafeHwnd()) return;
    int width = cx;
    // The row count is taken for the height being laid out, since the grid still has its old size
    // here. One item more than fits brings the bar up, an exact fit hides it.
    if (m_pItems && m_pItems->GetCount() > m_grid.GetVisibleRowCount(cy)) {
        // In the bare full screen (or without settings) the bar lies just
        // outside the visible area and the grid keeps the whole width.
        const BOOL bare = !GetHostModeData() || IsFullScreenBare(this);
        if (!bare) width = std::max(cx - kScrollWidth, 0);
        m_pScroll->MoveWindow(bare ? cx : width, 0, kScrollWidth, cy, TRUE);
        m_pScroll->ShowWindow(SW_SHOW);
    } else {
        m_pScroll->ShowWindow(SW_HIDE);
    }
    m_grid.MoveWindow(0, 0, width, cy, TRUE);
    SyncScrollBar();
}

void CTickNewsWnd::LayoutToClient() {
    if (!GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    LayoutChildren(client.Width(), client.Height());
}

// Measures the marker and time columns by sample texts in the pane's font and gives the title
// column what is left. For a width of 300 and measured 20 and 80 the title gets 200; a narrow
// window gives it 0, not a negative width. A width of -1 means the present client width. Without a
// font it returns FALSE and leaves the array as it was.
BOOL CTickNewsWnd::GetColumnWidths(int widths[3], int width) {
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    if (!font || !font->GetFont()) return FALSE;
    if (width == -1) {
        CRect client;
        if (GetSafeHwnd()) GetClientRect(&client);
        width = client.Width();
    }
    // A memory DC measures whatever the window's state.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* old = dc.SelectObject(font->GetFont());
    widths[0] = dc.GetTextExtent(">> ").cx;
    widths[1] = dc.GetTextExtent("00/00 00:000").cx;
    if (old) dc.SelectObject(old);
    widths[2] = std::max(width - widths[0] - widths[1], 0);
    return TRUE;
}

void CTickNewsWnd::ApplyColumnWidths(int width) {
    int widths[3] = {10, 10, 10};
    if (GetColumnWidths(widths, width)) m_grid.SetColumnWidths(widths);
}

void CTickNewsWnd::SetupColumns() {
    if (!m_grid.GetSafeHwnd()) return;
    int widths[3] = {10, 10, 10};
    // The columns must exist even without a font, so 10 each stands in until ApplyColumnWidths can
    // measure.
    if (!GetColumnWidths(widths, -1)) widths[0] = widths[1] = widths[2] = 10;
    m_grid.RemoveAllColumns();
    m_grid.AddColumn("", widths[0]);
    m_grid.AddColumn(CStrUtil::LoadResourceString(IDS_NEWS_TIME_COLUMN), widths[1]);
    m_grid.AddColumn(CStrUtil::LoadResourceString(IDS_NEWS_TITLE_COLUMN), widths[2]);
    m_grid.SetFixedColumnCount(3);
    m_grid.SetScrollColumn(3);
    m_grid.SetHeaderShown(FALSE);
    m_grid.ClearMarks();
}

void CTickNewsWnd::SyncScrollBar() {
    if (!m_pItems || !m_pScroll || !m_pScroll->GetSafeHwnd() || !m_grid.GetSafeHwnd()) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_DISABLENOSCROLL | SIF_POS;
    info.nMin = 0;
    // Positions run from 0 to the last item: 50 items give 0 to 49. With a page of 10 the usual
    // Win32 range rule then stops the thumb at 40, where the last item is the bottom row.
    info.nMax = std::max(m_pItems->GetCount() - 1, 0);
    info.nPos = m_grid.GetTopIndex();
    const int page = m_grid.GetVisibleRowCount();
    if (page != 0 && page != -1) {
        info.fMask |= SIF_PAGE;
        info.nPage = static_cast<UINT>(page);
    }
    m_pScroll->SetScrollInfo(&info, TRUE);
    if (CColorSet* scheme = GetColorScheme()) m_pScroll->ColorSetChange(scheme->GetStyle());
    m_pScroll->Invalidate(FALSE);
}

// ---- loading ------------------------------------------------------------------------------------------------

void CTickNewsWnd::ComputeDateWindow() {
    CStockKey* key = GetStockKey();
    CString latest, earliest;
    if (g_pStockMgr) g_pStockMgr->GetNewsLatestDay(latest);
    const CString base = ComputeBaseDate(key, latest);
    m_symbolId = key ? key->GetID() : CString();
    if (g_pStockMgr) g_pStockMgr->GetNewsEarliestDay(earliest);
    m_dates = SplitDates(base, earliest);
}

BOOL CTickNewsWnd::MakeFilter(CNewsFilterList& filter) {
    if (!g_pStockMgr || !g_pStockMgr->FillNewsFilterList(&filter)) return FALSE;
    // Headlines about the pane's symbol within the dates only.
    filter.SetSymbolFilter(TRUE);
    filter.SetDateFilter(TRUE);
    return TRUE;
}

BOOL CTickNewsWnd::QueryHeadlines(const CString& from, const CString& to) {
    // The old list is released and the pointer cleared before anything can fail, so after a FALSE
    // return m_pHeadlines is null and not a stale list.
    if (m_pHeadlines) m_pHeadlines->Release();
    m_pHeadlines = nullptr;
    CNewsFilterList filter;
    CNewsTitleList* list = nullptr;
    if (!MakeFilter(filter) || !g_pStockMgr->CreateNewsTitleList(&list)) return FALSE;
    // The related symbols are asked for once and kept until FullReload empties the array; an empty
    // answer is asked for again at the next query.
    if (m_newsSymbols.GetSize() == 0) list->GetNewsSymbols(m_symbolId, m_newsSymbols);
    if (!list->QueryTitles(&filter, &m_newsSymbols, nullptr, from, to, -1)) {
        list->Release();
        return FALSE;
    }
    m_pHeadlines = list;
    return TRUE;
}

BOOL CTickNewsWnd::QueryStockNews(const CString& symbol, const CString& start, int days) {
    delete m_pStockNews;
    m_pStockNews = nullptr;
    CStockNewsList* list = nullptr;
    if (!g_pStockMgr || !g_pStockMgr->QueryStockNews(symbol, start, days, &list)) return FALSE;
    m_pStockNews = list;
    return TRUE;
}

// Each flag says whether that source is queried again or reused. The list is made before any
// query, so the caller owns one even when FALSE comes back, holding the parts that could be had.
// With headlines TRUE and stockNews FALSE, new headlines cost one query and the stock news already
// held is merged in as it is.
BOOL CTickNewsWnd::RebuildList(BOOL headlines, BOOL stockNews, CTickNewsList** out) {
    *out = new CTickNewsList;
    BOOL headlinesOk = headlines ? QueryHeadlines(m_dates.headlineFrom, m_dates.headlineTo) : m_pHeadlines != nullptr;
    // A date window that leaves no days to the quote service has nothing to
    // ask it for: that part counts as had, with no items.
    const BOOL stockWanted = m_dates.stockDays > 0;
    BOOL stockOk = TRUE;
    if (stockNews) stockOk = stockWanted ? QueryStockNews(m_symbolId, m_dates.stockStart, m_dates.stockDays) : TRUE;
    else stockOk = m_pStockNews != nullptr || !stockWanted;
    if (!stockWanted && stockNews) {
        // When the window leaves the service no days, news held from an earlier window is dropped,
        // or the merge below would add it.
        delete m_pStockNews;
        m_pStockNews = nullptr;
    }
    if (headlinesOk) headlinesOk = (*out)->AddHeadlines(m_pHeadlines);
    if (stockOk && m_pStockNews) stockOk = (*out)->AddStockNews(m_pStockNews);
    return headlinesOk && stockOk;
}

// The related symbols and the grid's state belong to the previous load and are cleared first; then
// come the dates, then the queries that use them. The result of RebuildList is not looked at, as a
// partly filled list is shown too.
void CTickNewsWnd::FullReload() {
    m_newsSymbols.RemoveAll();
    m_grid.ResetState();
    ComputeDateWindow();
    CTickNewsList* list = nullptr;
    RebuildList(TRUE, TRUE, &list);
    delete m_pItems;
    m_pItems = list;
    SetupColumns();
    LayoutToClient();
    SyncScrollBar();
    LayoutToClient();
    ApplyColumnWidths(-1);
    m_grid.Refresh();
    if (m_grid.GetSafeHwnd()) m_grid.Invalidate(FALSE);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// Samples the first and last visible rows instead of comparing everything: with 10 rows from top 5
// it compares the titles at 5 and 14. When either list fits in the view, or an item cannot be
// read, it reports a difference, so doubt leads to a repaint.
BOOL CTickNewsWnd::VisibleItemsDiffer(const CTickNewsList* before, const CTickNewsList* after) {
    if (!before || !after) return TRUE;
    const int rows = m_grid.GetVisibleRowCount();
    if (rows >= before->GetCount() || rows >= after->GetCount()) return TRUE;
    const int top = m_grid.GetTopIndex();
    for (const int index : {top, top + rows - 1}) {
        TickNewsRow a{}, b{};
        if (!before->GetAt(index, &a) || !after->GetAt(index, &b)) return TRUE;
        if (std::strncmp(a.title, b.title, sizeof a.title) != 0) return TRUE;
    }
    return FALSE;
}

// Takes ownership of the list, which may be the very object already held, as PrependHeadlines
// passes after inserting in place; the pointer test keeps that one from being deleted. A reader
// who has scrolled or moved the cursor keeps the position, while one at the top is taken to the
// first item so that new rows come into view.
void CTickNewsWnd::ReplaceList(CTickNewsList* list, BOOL differ) {
    if (list != m_pItems) {
        delete m_pItems;
        m_pItems = list;
    }
    if (m_grid.GetTopIndex() != 0 || m_grid.GetCursorIndex() != 0) {
        m_grid.RestorePosition();
        if (differ && m_grid.GetSafeHwnd()) m_grid.Invalidate(FALSE);
    } else {
        m_grid.RestorePosition();
        if (differ) m_grid.Navigate(CTickNewsGrid::kFirstItem);
    }
    LayoutToClient();
}

void CTickNewsWnd::AfterListChange(BOOL headlines, BOOL stockNews) {
    CTickNewsList* fresh = nullptr;
    const BOOL built = RebuildList(headlines, stockNews, &fresh);
    const int current = m_pItems ? m_pItems->GetCount() : 0;
    // A good rebuild with the row count unchanged, say 40 and 40, is thrown away, and so is a
    // failed one while nothing is listed. A failed rebuild over a filled list does replace it,
    // with whatever source could be read.
    if ((built && fresh->GetCount() == current) || (!built && current == 0)) {
        delete fresh;
        return;
    }
    ReplaceList(fresh, VisibleItemsDiffer(m_pItems, fresh));
}

// Handles one arriving headline by extending the headline list in place instead of querying it
// anew. Base date "0" means that no period is known, so there is nothing to place the headline in.
void CTickNewsWnd::PrependHeadlines(const QVNewsNotify* notify) {
    if (m_dates.base == "0" || !notify || !m_pHeadlines || !m_pItems) return;
    CNewsFilterList filter;
    if (!MakeFilter(filter)) return;
    if (m_newsSymbols.GetSize() == 0) m_pHeadlines->GetNewsSymbols(m_symbolId, m_newsSymbols);
    const int found = m_pHeadlines->QueryTitlesEx(notify, &filter, &m_newsSymbols, nullptr, m_dates.headlineFrom,
                                                  m_dates.headlineTo, -1);
    if (found <= 0) return;
    // The new headlines go in front when the headline list has them at its
    // top; one that sorts further down makes the list anew from both sources.
    int at = -1;
    for (int i = 0; i < m_pHeadlines->GetCount() && at < 0; ++i)
        if (m_pHeadlines->MatchTitle(i, notify)) at = i;
    // With found 2, a match at index 0 or 1 lies within the new block, and the block goes in
    // front; a match at 2 or more, or none, leads to the full merge below.
    if (at >= 0 && at < found) {
        m_pItems->InsertHeadlines(m_pHeadlines, found);
        ReplaceList(m_pItems, m_grid.GetTopIndex() == 0);
        return;
    }
    auto* list = new CTickNewsList;
    list->AddHeadlines(m_pHeadlines);
    if (m_pStockNews) list->AddStockNews(m_pStockNews);
    ReplaceList(list, VisibleItemsDiffer(m_pItems, list));
}

// ---- the tick child protocol --------------------------------------------------------------------------------

void CTickNewsWnd::OnSymbolChanged() { FullReload(); }

void CTickNewsWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL) {
    // Before the window exists the first showing loads everything.
    if (!GetSafeHwnd() || !m_grid.GetSafeHwnd()) return;
    switch (kind) {
    case VDS_NEWS:
    case VDS_NEWS_SYNC:
    case VDS_NEWS_HEADLINES:
        AfterListChange(TRUE, FALSE);
        break;
    case kStockNewsNotify:
        AfterListChange(FALSE, TRUE);
        break;
    case VDS_NEWS_DAYS:
        FullReload();
        break;
    case VDS_NEWS_HEADLINE:
        PrependHeadlines(reinterpret_cast<const QVNewsNotify*>(data));
        break;
    default:
        break;
    }
}

void CTickNewsWnd::OnFontChanged() {
    ApplyColumnWidths(-1);
    m_grid.OnFontChange();
    LayoutToClient();
}

void CTickNewsWnd::OnColorChanged() {
    CColorSet* scheme = GetColorScheme();
    if (m_pScroll && m_pScroll->GetSafeHwnd() && scheme) m_pScroll->ColorSetChange(scheme->GetStyle());
    if (m_grid.GetSafeHwnd()) m_grid.Invalidate(FALSE);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickNewsWnd::OnShowChild(BOOL shown) {
    if (!shown) return;
    CColorSet* scheme = GetColorScheme();
    if (m_pScroll && m_pScroll->GetSafeHwnd() && scheme) m_pScroll->ColorSetChange(scheme->GetStyle());
    FullReload();
}

void CTickNewsWnd::OnDataReload() {
    if (g_pStockMgr) g_pStockMgr->ClearNews();
    if (m_pItems) m_pItems->Refresh();
    if (m_pHeadlines) m_pHeadlines->UpdateNews(nullptr);
    // The quote service's news of the symbol is asked for again, also when
    // the last query had failed.
    if (m_pStockNews) m_pStockNews->Close();
    if (m_dates.stockDays > 0) QueryStockNews(m_symbolId, m_dates.stockStart, m_dates.stockDays);
    LayoutToClient();
    ApplyColumnWidths(-1);
    m_grid.ClearMarks();
    m_grid.Refresh();
    if (m_grid.GetSafeHwnd()) {
        m_grid.Invalidate(FALSE);
        m_grid.UpdateWindow();
    }
    if (GetSafeHwnd()) {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

void CTickNewsWnd::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    int code = 0;
    switch (ch) {
    case VK_RETURN: code = CTickNewsGrid::kOpenCursor; break;
    case VK_PRIOR: code = CTickNewsGrid::kCursorPageUp; break;
    case VK_NEXT: code = CTickNewsGrid::kCursorPageDown; break;
    case VK_END: code = CTickNewsGrid::kLastItem; break;
    case VK_HOME: code = CTickNewsGrid::kFirstItem; break;
    case VK_UP: code = CTickNewsGrid::kCursorUp; break;
    case VK_DOWN: code = CTickNewsGrid::kCursorDown; break;
    default: break;
    }
    if (code) m_grid.Navigate(code);
    SyncScrollBar();
    // Then the drawing tools' key handling; a key they leave goes on.
    if (!RouteKeyDownToTool(ch, repeat, flags)) Default();
}

void CTickNewsWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    switch (code) {
    case SB_LINEUP: m_grid.Navigate(CTickNewsGrid::kViewLineUp); break;
    case SB_LINEDOWN: m_grid.Navigate(CTickNewsGrid::kViewLineDown); break;
    case SB_PAGEUP: m_grid.Navigate(CTickNewsGrid::kViewPageUp); break;
    case SB_PAGEDOWN: m_grid.Navigate(CTickNewsGrid::kViewPageDown); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: m_grid.Navigate(CTickNewsGrid::kViewTo, static_cast<int>(pos)); break;
    default: break;
    }
    SyncScrollBar();
}

void CTickNewsWnd::OnDraw(CDC* pDC) {
    if (!pDC || !GetHostModeData()) return;
    // The painted rectangle of the window's own painting, else the client.
    CRect rect;
    if (auto* paint = dynamic_cast<CPaintDC*>(pDC)) rect = paint->m_ps.rcPaint;
    else GetClientRect(&rect);
    pDC->FillSolidRect(&rect, SchemeColor(20));
}

void CTickNewsWnd::DrawToDC(CDC* pDC, int scale) {
    if (!pDC || !m_grid.GetSafeHwnd()) return;
    if (scale <= 0) scale = 1;
    CRect r;
    m_grid.GetWindowRect(&r);
    ScreenToClient(&r);
    const CPoint org = pDC->GetViewportOrg();
    pDC->SetViewportOrg(org.x + r.left * scale, org.y + r.top * scale);
    m_grid.OnDraw(pDC);
    pDC->SetViewportOrg(org);
    if (IsScrollBarShown()) {
        // The bar places itself by its position in this window; the window
        // origin adds the scaling of that position.
        CRect bar;
        m_pScroll->GetWindowRect(&bar);
        ScreenToClient(&bar);
        // A bar at left 280 with scale 3 gets a shift of 560; the window origin of -560 moves its
        // own 280 to 840, which is 280 times 3.
        const CPoint shift(bar.left * scale - bar.left, bar.top * scale - bar.top);
        const CPoint window = pDC->SetWindowOrg(-shift.x, -shift.y);
        m_pScroll->Printing(pDC);
        pDC->SetWindowOrg(window);
    }
}
