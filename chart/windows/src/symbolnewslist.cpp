// CSymbolNewsList: the headlines about the chart's symbol in the chart's news
// area, from the news service and from the quote service's news of the symbol.
#include "chart/symbolnewslist.h"

#include "common/base/appwnd.h"
#include "chart/symbolnewspanel.h"
#include "chart/tabasewnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "common/stock/stocknewslist.h"
#include "info/msghtmlbuilder.h"
#include "common/stock/newslists.h"
#include "resources/strings.h"
#include "win32/encoding.h"
#include "win32/tooltip.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// These are entries of the colour scheme, not colours; Colour looks them up at each paint.
constexpr int kBackground = 20;
constexpr int kText = 21;
constexpr int kRowEven = 58;
// Odd rows keep the list's background: entry 59 of the scheme is the grey of
// hovered texts, on which the row texts cannot be read.
constexpr int kRowOdd = kBackground;
constexpr int kHoverText = 202;

constexpr UINT IDS_NEWS_MARK_COLUMN = 51750;
constexpr UINT IDS_NEWS_TIME_COLUMN = 51751;
constexpr UINT IDS_NEWS_TITLE_COLUMN = 51752;

// Counted in UTF-16 units, as the tip control counts them, not in bytes of the UTF-8 text.
constexpr size_t kTipLength = 80;

// Text of a fixed-size field (up to its first NUL).
CString Field(const char* text, size_t size) { return CString(text, static_cast<int>(strnlen(text, size))); }

// A yyyymmdd text as a calendar day; false when it is not a real date.
bool ParseDate(const CString& text, std::chrono::sys_days* out) {
    if (text.GetLength() != 8) return false;
    for (int i = 0; i < 8; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    const int n = std::atoi(text);
    // The first accepted day is 2 January 1970. The digits were checked before, so atoi sees a
    // plain number.
    if (n <= 19700101) return false;
    const std::chrono::year_month_day ymd{std::chrono::year(n / 10000), std::chrono::month(n / 100 % 100),
                                          std::chrono::day(n % 100)};
    // Rejects days that the calendar lacks, such as 20240230. The output is left untouched on
    // every failure.
    if (!ymd.ok()) return false;
    *out = std::chrono::sys_days(ymd);
    return true;
}

// The reverse of ParseDate, so that days can be counted with calendar arithmetic and passed on as
// text again.
CString DateText(std::chrono::sys_days day) {
    const std::chrono::year_month_day ymd(day);
    CString s;
    s.Format("%.4d%.2d%.2d", static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
             static_cast<int>(static_cast<unsigned>(ymd.day())));
    return s;
}

} // namespace

// Divides a period ending with date between the two sources: the news service (cage) covers the
// days from its oldest one on, the quote service the remaining earlier days. An empty serviceStart
// means that the quote service is not needed.
SymbolNewsSplit SplitSymbolNewsPeriod(const char* date, int days, const char* oldest) {
    SymbolNewsSplit split;
    const CString s = date ? date : "";
    std::chrono::sys_days end{};
    if (!ParseDate(s, &end)) {
        // A text that is no real date cannot be split, so both sources get it unchanged.
        split.serviceStart = s;
        split.serviceDays = days;
        split.cageFrom = split.cageTo = s;
        return split;
    }
    std::chrono::sys_days first{};
    // Without a known oldest day, the news service is taken to hold the last day alone, and the
    // quote service gets the other days.
    if (!oldest || !ParseDate(oldest, &first)) first = end;
    const int gap = static_cast<int>((end - first).count());
    split.cageTo = s;
    if (gap < days) {
        split.cageFrom = DateText(first);
        // Example: end 20240310, oldest 20240308 and 5 days give a gap of 2. The news service
        // covers the 8th to the 10th, and the quote service gets 20240307 with 5 - 2 - 1 = 2 days,
        // so no day is asked for twice.
        split.serviceStart = DateText(first - std::chrono::days(1));
        split.serviceDays = days - gap - 1;
        // With 3 days in the same example nothing is left for the quote service.
        if (split.serviceDays <= 0) {
            split.serviceStart.Empty();
            split.serviceDays = 0;
        }
    } else if (gap == days) {
        split.cageFrom = DateText(first);
    } else {
        // The end day counts as one of the days, hence days - 1: 3 days up to 20240310 start at
        // 20240308.
        split.cageFrom = DateText(end - std::chrono::days(std::max(days - 1, 0)));
    }
    return split;
}

// Turns 20240315 and 093015 into "03/15 09:30". A six-digit date has a two-digit year, so its
// month starts at position 2. Texts of other lengths keep the dashes, and the stamp keeps its
// width.
CString SymbolNewsStamp(const CString& date, const CString& time) {
    CString md = "--/--", hm = "--:--";
    if (date.GetLength() >= 8) md.Format("%s/%s", date.Mid(4, 2).GetString(), date.Mid(6, 2).GetString());
    else if (date.GetLength() == 6) md.Format("%s/%s", date.Mid(2, 2).GetString(), date.Mid(4, 2).GetString());
    if (time.GetLength() >= 4) hm.Format("%s:%s", time.Left(2).GetString(), time.Mid(2, 2).GetString());
    return md + " " + hm;
}

// The tip's ANSI and Unicode text requests share one handler, which tells them apart by the
// notification code.
BEGIN_MESSAGE_MAP(CSymbolNewsList, CGridBaseWnd)
    ON_WM_TIMER()
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnTipText)
END_MESSAGE_MAP()

CSymbolNewsList::~CSymbolNewsList() {
    // The two lists have different owners' rules: the news title list is released, the quote
    // service's list is deleted. Clear handles both.
    Clear();
    delete m_tip;
}

CSymbolNewsPanel* CSymbolNewsList::GetPanel() const {
    // Null before the window exists or when the parent is of another class, so callers must test
    // the result.
    return m_hWnd ? dynamic_cast<CSymbolNewsPanel*>(GetParent()) : nullptr;
}

// The panel's colour set comes first, then the one found through the window. Without a window
// there is none, and Colour uses its fallback.
CColorSet* CSymbolNewsList::Colors() const {
    if (CSymbolNewsPanel* panel = GetPanel())
        if (CColorSet* set = panel->GetColorSet()) return set;
    return m_hWnd ? GetColorSetOfWnd(const_cast<CSymbolNewsList*>(this)) : nullptr;
}

COLORREF CSymbolNewsList::Colour(int entry, COLORREF fallback) const {
    CColorSet* set = Colors();
    return set ? set->GetColor(entry) : fallback;
}

// ---- query --------------------------------------------------------------------------------------------------

BOOL CSymbolNewsList::SetQuery(const char* symbol, const char* date, int days, int mode, BOOL refetchCage,
                               BOOL refetchService) {
    // The arguments are copied before the members change, because Requery passes the members' own
    // text.
    const CString sym = symbol ? symbol : "", day = date ? date : "";
    // A different query forgets the selection. The same query keeps it, so that it can be found
    // again in the new lists.
    if (sym != m_symbol || day != m_date || days != m_days || mode != m_mode) {
        m_selected = 0;
        m_selectedKind = kNone;
    }
    m_top = 0;
    m_symbol = sym;
    m_date = day;
    m_days = days;
    m_mode = mode;
    // Must be reset before the branches: FetchCage reads its dates from here, and HasItems looks
    // at serviceStart.
    m_split = SymbolNewsSplit{};
    BOOL fetched = FALSE;
    if (mode == SYMBOL_NEWS_SERVICE) {
        // One source: it is always asked; the flag makes a new answer replace
        // an equal list.
        fetched = FetchService(m_date, m_days, refetchService);
    } else if (mode == SYMBOL_NEWS_BOTH) {
        CString oldest;
        if (g_pStockMgr) g_pStockMgr->GetNewsOldestDate(oldest);
        // The split decides what each source is asked for, so it has to be made before either
        // fetch.
        m_split = SplitSymbolNewsPeriod(m_date, m_days, oldest);
        if (m_split.serviceStart.IsEmpty()) {
            // The news service covers the whole period. A list left from an earlier query would
            // still be counted by GetItemCount and show up as extra rows.
            delete m_service;
            m_service = nullptr;
        } else if (refetchService && FetchService(m_split.serviceStart, m_split.serviceDays, TRUE)) {
            fetched = TRUE;
        }
        if (refetchCage && FetchCage(TRUE)) fetched = TRUE;
    } else {
        // The news service's days that end with the query date.
        std::chrono::sys_days end{};
        m_split.cageTo = m_date;
        m_split.cageFrom = ParseDate(m_date, &end) ? DateText(end - std::chrono::days(std::max(m_days - 1, 0))) : m_date;
        fetched = FetchCage(refetchCage);
    }
    // A fetch may have replaced a list, so the remembered headline is looked up to get its new
    // row.
    if (fetched) FindSelectedAgain();
    if (m_hWnd) Invalidate(FALSE);
    // The number of items may have changed, which the panel may need for its layout.
    AskLayout();
    return fetched;
}

BOOL CSymbolNewsList::Requery() {
    // Both flags are set, so new answers replace the held lists even if they look equal.
    const BOOL fetched = SetQuery(m_symbol, m_date, m_days, m_mode, TRUE, TRUE);
    if (fetched) {
        m_top = 0;
        // Overrides the row that SetQuery found again: after a requery the first item is selected.
        m_selected = 0;
        RememberSelected();
        if (m_hWnd) Invalidate(FALSE);
    }
    return fetched;
}

// Asks the news service for the dates in m_split, which must be set beforehand. On failure the
// held list is released too, so no titles of an earlier query remain.
BOOL CSymbolNewsList::FetchCage(BOOL refetch) {
    CNewsFilterList filter;
    CNewsTitleList* list = nullptr;
    if (!g_pStockMgr || !g_pStockMgr->FillNewsFilterList(&filter) || !g_pStockMgr->CreateNewsTitleList(&list)) {
        if (m_cage) m_cage->Release();
        m_cage = nullptr;
        return FALSE;
    }
    // Every provider the user may see, the symbol's news keys and the dates.
    filter.SetProviderFilter(TRUE);
    for (int i = 0; i < filter.GetProviderCount(); ++i) filter.SetProviderCheck(i, TRUE);
    filter.SetSymbolFilter(TRUE);
    filter.SetDateFilter(TRUE);
    // Without a provider, a date or a symbol there is nothing to ask; the new list stays empty but
    // still counts as an answer.
    if (filter.GetProviderCount() > 0 && m_date != "0" && !m_symbol.IsEmpty()) {
        CStringArray keys;
        list->GetNewsSymbols(m_symbol, keys);
        list->QueryTitles(&filter, &keys, nullptr, m_split.cageFrom, m_split.cageTo, -1);
    }
    // Exactly one of the two lists survives. Unless a refetch is demanded, a new list with the
    // same number of titles is released and the held one stays.
    if (!m_cage || refetch || m_cage->GetCount() != list->GetCount()) {
        if (m_cage) m_cage->Release();
        m_cage = list;
    } else {
        list->Release();
    }
    return TRUE;
}

BOOL CSymbolNewsList::FetchService(const char* start, int days, BOOL refetch) {
    CStockNewsList* list = nullptr;
    if (!g_pStockMgr || !g_pStockMgr->QueryStockNews(m_symbol, start, days, &list)) {
        // A failed query leaves no list rather than an outdated one.
        delete m_service;
        m_service = nullptr;
        return FALSE;
    }
    // Keeps the held list if the answer is the same. An empty held list is replaced in any case,
    // and the list that is not kept is deleted here.
    if (m_service && !refetch && m_service->GetCount() > 0 && m_service->IsSameList(list)) {
        delete list;
    } else {
        delete m_service;
        m_service = list;
    }
    return TRUE;
}

// Adds an arriving headline to the held news service list, under the same filter and dates as
// FetchCage uses. Without such a list nothing happens, and the quote service's list is not
// touched.
void CSymbolNewsList::ApplyNewHeadline(const NewsNotifyRecord* notify) {
    if (!m_cage || !notify || !g_pStockMgr) return;
    CNewsFilterList filter;
    if (!g_pStockMgr->FillNewsFilterList(&filter)) return;
    filter.SetProviderFilter(TRUE);
    for (int i = 0; i < filter.GetProviderCount(); ++i) filter.SetProviderCheck(i, TRUE);
    filter.SetSymbolFilter(TRUE);
    filter.SetDateFilter(TRUE);
    CStringArray keys;
    m_cage->GetNewsSymbols(m_symbol, keys);
    // The selection must be noted before the update, since new titles can shift the rows;
    // afterwards it is found again by its content.
    RememberSelected();
    if (m_cage->QueryTitlesEx(notify, &filter, &keys, nullptr, m_split.cageFrom, m_split.cageTo, -1) > 0) {
        FindSelectedAgain();
        if (m_hWnd) Invalidate(FALSE);
        AskLayout();
    }
}

// Keeps the list objects, so HasItems answers as before, whereas Clear drops them. The selection
// goes back to the first row without a remembered headline.
void CSymbolNewsList::ResetNews() {
    if (m_service) m_service->Close();
    if (m_cage) m_cage->UpdateNews(nullptr);
    m_top = 0;
    m_selected = 0;
    m_selectedKind = kNone;
    if (m_hWnd) Invalidate(FALSE);
}

void CSymbolNewsList::Clear() {
    if (m_cage) m_cage->Release();
    // The null pointers make GetItemCount return 0. The scroll position and the selection are left
    // as they are.
    m_cage = nullptr;
    delete m_service;
    m_service = nullptr;
}

// ---- items --------------------------------------------------------------------------------------------------

int CSymbolNewsList::GetItemCount() const {
    const int cage = m_cage ? m_cage->GetCount() : 0;
    const int service = m_service ? m_service->GetCount() : 0;
    // With both sources the rows form one sequence: first the news service's titles, then the
    // quote service's. GetItemKind, OwnIndex and FindSelectedAgain rely on this order.
    if (m_mode == SYMBOL_NEWS_BOTH) return cage + service;
    return m_mode == SYMBOL_NEWS_SERVICE ? service : cage;
}

// Tells whether an answer exists, not whether it has rows: an empty list counts too.
BOOL CSymbolNewsList::HasItems() const {
    if (m_mode == SYMBOL_NEWS_SERVICE) return m_service != nullptr;
    if (m_mode == SYMBOL_NEWS_BOTH) return m_service || m_cage || m_split.serviceStart.IsEmpty();
    return m_cage != nullptr;
}

CSymbolNewsList::ItemKind CSymbolNewsList::GetItemKind(int index) const {
    // The range check also protects the callers: any kind other than kNone implies that its list
    // exists, which is why they use the pointer without a test.
    if (index < 0 || index >= GetItemCount()) return kNone;
    if (m_mode == SYMBOL_NEWS_SERVICE) return kServiceItem;
    if (m_mode == SYMBOL_NEWS_CAGE) return kCageItem;
    return index < (m_cage ? m_cage->GetCount() : 0) ? kCageItem : kServiceItem;
}

namespace {
// The index of an item within its own list.
int OwnIndex(int index, CSymbolNewsList::ItemKind kind, int mode, const CNewsTitleList* cage) {
    // With 12 news service titles, row 15 is entry 3 of the quote service's list.
    if (kind == CSymbolNewsList::kServiceItem && mode == SYMBOL_NEWS_BOTH) return index - (cage ? cage->GetCount() : 0);
    return index;
}
} // namespace

CString CSymbolNewsList::GetItemStamp(int index) const {
    const ItemKind kind = GetItemKind(index);
    const int own = OwnIndex(index, kind, m_mode, m_cage);
    if (kind == kCageItem) {
        const CNewsTitleItem* e = m_cage->GetEntry(own);
        // The fields have a fixed size and may fill it without a NUL, so their size is passed
        // along.
        return e ? SymbolNewsStamp(Field(e->Record.date, sizeof e->Record.date), Field(e->Record.time, sizeof e->Record.time))
                 : CString();
    }
    if (kind == kServiceItem) {
        const QVStockNews* e = m_service->GetEntry(own);
        return e ? SymbolNewsStamp(Field(e->date, sizeof e->date), Field(e->time, sizeof e->time)) : CString();
    }
    return CString();
}

CString CSymbolNewsList::GetItemTitle(int index) const {
    const ItemKind kind = GetItemKind(index);
    const int own = OwnIndex(index, kind, m_mode, m_cage);
    CString title;
    if (kind == kCageItem) {
        if (const CNewsTitleItem* e = m_cage->GetEntry(own)) title = Field(e->Record.title, sizeof e->Record.title);
    } else if (kind == kServiceItem) {
        if (const QVStockNews* e = m_service->GetEntry(own)) title = Field(e->title, sizeof e->title);
    }
    // Removes blanks at the end of the title, which would otherwise widen the hit area and the
    // hover line.
    title.TrimRight();
    return title;
}

CString CSymbolNewsList::GetItemTip(int index) const {
    if (GetItemKind(index) == kNone) return CString();
    CString tip = GetItemStamp(index) + "  " + GetItemTitle(index);
    tip.TrimRight();
    // At most 80 characters, never part of one.
    std::u16string wide = win32::Utf8ToUtf16(tip.GetString());
    if (wide.size() > kTipLength) {
        size_t n = kTipLength;
        // A leading surrogate at the cut would lose its second half, so it is dropped and the tip
        // ends after 79 units.
        if (wide[n - 1] >= 0xD800 && wide[n - 1] <= 0xDBFF) --n;
        wide.resize(n);
        tip = win32::Utf16ToUtf8(wide).c_str();
    }
    return tip;
}

// Copies the selected headline by content, because its row number loses its meaning once a list
// changes. FindSelectedAgain searches with this copy.
void CSymbolNewsList::RememberSelected() {
    m_selectedKind = GetItemKind(m_selected);
    const int own = OwnIndex(m_selected, m_selectedKind, m_mode, m_cage);
    if (m_selectedKind == kCageItem) {
        m_cage->GetTitle(own, &m_selectedHeadline);
        // The copy outlives the list it came from, so it must not keep these two pointers.
        m_selectedHeadline.codes = nullptr;
        m_selectedHeadline.array2 = nullptr;
    } else if (m_selectedKind == kServiceItem) {
        m_service->GetHeadline(own, &m_selectedStockNews);
    }
}

void CSymbolNewsList::FindSelectedAgain() {
    int index = -1;
    if (m_selectedKind == kCageItem && m_cage && m_mode != SYMBOL_NEWS_SERVICE) {
        index = m_cage->FindTitle(&m_selectedHeadline);
    } else if (m_selectedKind == kServiceItem && m_service && m_mode != SYMBOL_NEWS_CAGE) {
        index = m_service->FindHeadline(&m_selectedStockNews);
        // Back from the list's own index to the row: entry 3 behind 12 news service titles is row
        // 15.
        if (index >= 0 && m_mode == SYMBOL_NEWS_BOTH && m_cage) index += m_cage->GetCount();
    }
    // A headline that is gone gives way to the first row, and the copy is renewed to match it.
    m_selected = std::max(index, 0);
    RememberSelected();
}

void CSymbolNewsList::OpenItem(int index) {
    const ItemKind kind = GetItemKind(index);
    if (kind == kNone) return;
    // The selection moves first, since RememberSelected makes the copy that is opened below.
    m_selected = index;
    RememberSelected();
    m_openedKind = kind;
    if (m_hWnd) Invalidate(FALSE);
    CMsgHtmlBuilder* message = m_hWnd ? FindMsgHtmlBuilder(this) : nullptr;
    if (kind == kCageItem) {
        // The opened headline has its own copy, so later moves of the selection do not alter what
        // the message view was given.
        m_openedHeadline = m_selectedHeadline;
        // While the view is saving, its content is left alone; the item still counts as selected
        // and opened.
        if (message && !message->IsSaving()) message->SetMessage(&m_openedHeadline, nullptr);
    } else {
        m_openedStockNews = m_selectedStockNews;
        if (message && !message->IsSaving()) message->ShowStockNews(&m_openedStockNews);
    }
}

// ---- view ---------------------------------------------------------------------------------------------------

void CSymbolNewsList::Scroll(int kind, int pos) {
    const int n = GetVisibleRowCount(), count = GetItemCount();
    const int oldTop = m_top, oldSelected = m_selected;
    switch (kind) {
    case kLineUp:
        if (m_top > 0) --m_top;
        break;
    case kLineDown:
        // Moves while rows remain below: with 20 items and 8 visible rows it stops at top 12.
        if (n < count - m_top) ++m_top;
        break;
    case kPageUp:
        m_top -= std::min(m_top, n);
        break;
    case kPageDown:
        // The last page stays full: with 20 items, 8 rows and top 10 it moves by 2, not 8. The
        // outer max prevents a move back when the list is shorter than the view.
        m_top += std::max(std::min(n, count - n - m_top), 0);
        break;
    case kToPosition:
        // Any existing item may become the top row here; a full last page is not enforced.
        if (pos >= 0 && pos < count) m_top = pos;
        break;
    case kSelectionUp:
        // With the first item selected but scrolled out of view, this step brings the view back to
        // it.
        if (m_selected == 0 && m_top > 0) {
            m_top = 0;
        } else if (m_selected > 0) {
            --m_selected;
            if (m_selected < m_top) m_top = m_selected;
        }
        break;
    case kSelectionDown:
        if (m_selected < count - 1) {
            ++m_selected;
            // Reaching the last item shows the last full page. Otherwise the view moves just far
            // enough to make the selected row the lowest one.
            if (m_selected == count - 1) m_top = std::max(count - std::max(n, 1), 0);
            else if (n > 0 && m_selected >= m_top + n) m_top = m_selected - n + 1;
        }
        break;
    default:
        return;
    }
    if (m_selected != oldSelected) RememberSelected();
    if (m_top != oldTop || m_selected != oldSelected) {
        // The hovered row now shows another item, so the hover is dropped until the mouse moves
        // again.
        if (m_hoverRow >= 0 && m_top != oldTop) SetHover(-1, -1);
        if (m_hWnd) Invalidate(FALSE);
        if (m_tip && m_tip->m_hWnd) m_tip->Pop();
    }
}

CRect CSymbolNewsList::GetHitRect(int row, int column) const {
    if (row < 0) return CRect();
    // Column 1 is the time and column 2 the title; other columns have no hit area and give an
    // empty rectangle.
    const std::vector<CRect>& areas = column == 1 ? m_hitTime : m_hitTitle;
    if ((column != 1 && column != 2) || static_cast<size_t>(row) >= areas.size()) return CRect();
    return areas[static_cast<size_t>(row)];
}

// The rectangles come from the last paint, so a row that has not been drawn cannot be hit. The row
// found is turned into an item by adding m_top.
int CSymbolNewsList::ItemAt(POINT point) const {
    const size_t rows = std::min(m_hitTime.size(), m_hitTitle.size());
    for (size_t r = 0; r < rows; ++r) {
        if (!m_hitTime[r].PtInRect(point) && !m_hitTitle[r].PtInRect(point)) continue;
        const int index = m_top + static_cast<int>(r);
        return index < GetItemCount() ? index : -1;
    }
    return -1;
}

void CSymbolNewsList::SetHover(int row, int column) {
    // Moving between the time and the title of one row needs no repaint, since the highlight
    // covers the whole row.
    if (row == m_hoverRow) {
        m_hoverColumn = column;
        return;
    }
    const int old = m_hoverRow;
    m_hoverRow = row;
    m_hoverColumn = column;
    // Just the row that loses the highlight and the one that gains it are repainted.
    if (old >= 0) InvalidateRow(old, TRUE);
    if (row >= 0) InvalidateRow(row, TRUE);
    UpdateTip(row);
}

void CSymbolNewsList::UpdateTip(int row) {
    if (!m_tip || !m_tip->m_hWnd) return;
    CRect rect;
    const int index = row >= 0 ? m_top + row : -1;
    if (index >= 0 && index < GetItemCount() && GetRowRect(row, &rect)) {
        // Another row: the tip asks for its text again when it shows.
        m_tip->Pop();
        m_tip->SetToolRect(this, 1, &rect);
    } else {
        CRect none(0, 0, 0, 0);
        // An empty rectangle contains no point, so no tip appears while no item is hovered.
        m_tip->SetToolRect(this, 1, &none);
    }
}

void CSymbolNewsList::AskLayout() {
    if (CSymbolNewsPanel* panel = GetPanel()) panel->Layout();
}

// ---- set-up -------------------------------------------------------------------------------------------------

void CSymbolNewsList::SetupColumns() {
    RemoveAllColumns();
    AddColumn(CStrUtil::LoadResourceString(IDS_NEWS_MARK_COLUMN), 0);
    AddColumn(CStrUtil::LoadResourceString(IDS_NEWS_TIME_COLUMN), 0);
    AddColumn(CStrUtil::LoadResourceString(IDS_NEWS_TITLE_COLUMN), 0);
    SetHeaderShown(FALSE);
    SetResizable(FALSE);
    SetFixedColumnCount(3);
    // The columns start with zero width and get their measured widths here, which needs all three
    // of them to exist.
    RecalcColumns();
    SetScrollColumn(3);
}

void CSymbolNewsList::MeasureRowHeight() {
    // Serves as the height without a font and also when the measuring fails.
    int height = 12;
    if (m_font) {
        // A memory DC measures whatever the window's size (it may have none yet).
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CFont* old = dc.SelectObject(m_font);
        height = dc.GetTextExtent("國").cy;
        // The font has to leave the DC before the DC is destroyed.
        if (old) dc.SelectObject(old);
        if (height <= 0) height = 12;
    }
    m_textHeight = height;
    SetRowTextHeight(height);
}

void CSymbolNewsList::RecalcColumns() {
    if (GetColumnCount() < 3) return;
    int marker = 0, time = 70;
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CFont* old = m_font ? dc.SelectObject(m_font) : nullptr;
        // The marker column disappears in the bare full screen; DrawCell leaves out the marker
        // there as well.
        marker = m_hWnd && IsInBareFullScreen() ? 0 : static_cast<int>(dc.GetTextExtent(">>").cx);
        // Room for a whole stamp plus one wide character as the gap to the title.
        time = dc.GetTextExtent("00/00 00:00").cx + dc.GetTextExtent("國").cx;
        if (old) dc.SelectObject(old);
    }
    m_columns[0].width = marker;
    m_columns[1].width = time;
    RefreshLayout();
    if (m_hWnd) Invalidate(FALSE);
}

void CSymbolNewsList::LayoutColumns() {
    if (GetColumnCount() >= 3) {
        CRect client;
        if (m_hWnd) GetClientRect(&client);
        // The title takes what the other two leave: 300 pixels with 14 and 90 used give 196. This
        // has to be set before the base class places the columns.
        m_columns[2].width = std::max(static_cast<int>(client.Width()) - m_columns[0].width - m_columns[1].width, 0);
    }
    CGridBaseWnd::LayoutColumns();
}

// ---- painting -----------------------------------------------------------------------------------------------

void CSymbolNewsList::DrawBackground(CDC* pDC, const RECT* area) { pDC->FillSolidRect(area, Colour(kBackground, RGB(0, 0, 0))); }

int CSymbolNewsList::GetTextHeight() { return m_textHeight; }

int CSymbolNewsList::GetRowHeight() { return CGridBaseWnd::GetRowHeight() + 2; }

void CSymbolNewsList::DrawRowCells(int row, const RECT* rowRect, CDC* pDC) {
    if (row < 0) return;
    // A partly visible row may lie beyond the visible count, so the size follows whichever is
    // larger.
    const size_t need = static_cast<size_t>(std::max(row + 1, GetVisibleRowCount()));
    if (m_hitTime.size() < need) {
        m_hitTime.resize(need);
        m_hitTitle.resize(need);
    }
    // Cleared before the cells are drawn, as DrawCell sets them again just for rows with an item.
    // Otherwise an emptied row would still react to the mouse.
    m_hitTime[static_cast<size_t>(row)].SetRectEmpty();
    m_hitTitle[static_cast<size_t>(row)].SetRectEmpty();
    // The stripe follows the item and not the screen row, so the stripes move along when the list
    // scrolls.
    pDC->FillSolidRect(rowRect, Colour((row + m_top) % 2 == 0 ? kRowEven : kRowOdd, RGB(0, 0, 0)));
    CGridBaseWnd::DrawRowCells(row, rowRect, pDC);
}

void CSymbolNewsList::DrawCell(int row, int column, const RECT* cell, CDC* pDC) {
    const int count = GetItemCount();
    const int index = m_top + row;
    // Rows below the last item get their background but no text.
    if (count == 0 || index >= count || row < 0) return;
    if (column == 0 && IsInBareFullScreen()) return;
    CString text;
    if (column == 0) text = index == m_selected ? ">>" : "  ";
    else if (column == 1) text = GetItemStamp(index);
    else text = GetItemTitle(index);
    CFont* old = m_font ? pDC->SelectObject(m_font) : nullptr;
    const bool hover = row == m_hoverRow;
    pDC->SetTextColor(Colour(hover ? kHoverText : kText, RGB(255, 255, 255)));
    pDC->SetBkMode(TRANSPARENT);
    CRect rect(*cell);
    pDC->DrawText(text, &rect, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (column == 1 || column == 2) {
        const int width = pDC->GetTextExtent(text).cx;
        CRect hit(*cell);
        // A title that fits reacts on its text alone; one that is cut off reacts on the whole
        // cell, as does the time.
        if (column == 2 && width <= hit.Width()) hit.right = hit.left + width;
        (column == 1 ? m_hitTime : m_hitTitle)[static_cast<size_t>(row)] = hit;
        if (hover) {
            CPen pen(PS_SOLID, 1, Colour(kText, RGB(255, 255, 255)));
            CPen* oldPen = pDC->SelectObject(&pen);
            pDC->MoveTo(cell->left, cell->bottom - 1);
            // The line under a hovered text is as long as the text, but ends with the cell.
            pDC->LineTo(cell->left + std::min(width, static_cast<int>(cell->right - cell->left)), cell->bottom - 1);
            // The pen is destroyed at the end of this block, so it must not stay selected.
            pDC->SelectObject(oldPen);
        }
    }
    if (old) pDC->SelectObject(old);
}

// ---- messages -----------------------------------------------------------------------------------------------

int CSymbolNewsList::OnCreate(LPCREATESTRUCT cs) {
    // The timer notices that the cursor has left the window, after which no more mouse moves
    // arrive here.
    SetTimer(kHoverTimer, 300, nullptr);
    if (CWnd::OnCreate(cs) == -1) return -1;
    MeasureRowHeight();
    m_tip = new CToolTipCtrl;
    // If this fails, m_tip stays set without a window. That is why the other methods test m_hWnd
    // besides the pointer.
    if (m_tip->Create(this)) {
        CRect none(0, 0, 0, 0);
        // The tool starts with an empty rectangle, which UpdateTip moves to the hovered row, and
        // its text is asked for through OnTipText.
        m_tip->AddTool(this, LPSTR_TEXTCALLBACK, &none, 1);
        m_tip->SetMaxTipWidth(500);
    }
    return 0;
}

void CSymbolNewsList::OnSize(UINT type, int cx, int cy) {
    CGridBaseWnd::OnSize(type, cx, cy);
    // A minimised or empty window keeps the previous rectangles.
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    m_clientSize = CSize(cx, cy);
    // The rows that fit now get their hit rectangles at the next paint.
    const size_t rows = static_cast<size_t>(std::max(GetVisibleRowCount(), 0));
    m_hitTime.assign(rows, CRect());
    m_hitTitle.assign(rows, CRect());
    // The hovered row no longer fits into the window, so it is forgotten.
    if (m_hoverRow >= static_cast<int>(rows)) m_hoverRow = m_hoverColumn = -1;
}

void CSymbolNewsList::OnMouseMove(UINT flags, CPoint point) {
    if (m_tip && m_tip->m_hWnd) {
        MSG msg{m_hWnd, WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y), 0, {point.x, point.y}};
        // The tip control does not see this window's mouse messages by itself, and it needs them
        // to time its appearance.
        m_tip->RelayEvent(&msg);
    }
    const int rows = std::min(GetVisibleRowCount(), static_cast<int>(std::min(m_hitTime.size(), m_hitTitle.size())));
    int row = -1, column = -1;
    for (int r = 0; r < rows && row < 0; ++r) {
        if (m_hitTime[static_cast<size_t>(r)].PtInRect(point)) row = r, column = 1;
        else if (m_hitTitle[static_cast<size_t>(r)].PtInRect(point)) row = r, column = 2;
    }
    // After the list has shrunk, rectangles of the last paint can still belong to rows without an
    // item.
    if (row >= 0 && m_top + row >= GetItemCount()) row = column = -1;
    SetHover(row, column);
    CGridBaseWnd::OnMouseMove(flags, point);
}

void CSymbolNewsList::OnTimer(UINT_PTR id) {
    if (id != kHoverTimer || m_hoverRow < 0) return;
    CPoint point;
    ::GetCursorPos(&point);
    // Another window may cover this one, so the window under the cursor is compared rather than
    // the position.
    if (CWnd::WindowFromPoint(point) != this) SetHover(-1, -1);
}

void CSymbolNewsList::OnLButtonDown(UINT flags, CPoint point) {
    const int index = ItemAt(point);
    if (index >= 0) {
        // Sets the highlight before the item opens, in case no mouse move came before the click.
        SetHover(index - m_top, m_hoverColumn);
        OpenItem(index);
    }
    CGridBaseWnd::OnLButtonDown(flags, point);
}

BOOL CSymbolNewsList::OnTipText(UINT, NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    if (!nm) return FALSE;
    // Kept in a member because the ANSI branch hands out a pointer to it, which must stay valid
    // after the handler returns.
    m_tipText = m_hoverRow >= 0 ? GetItemTip(m_top + m_hoverRow) : CString();
    // The tip comes up over the chart without taking the activation.
    if (CWnd* tip = CWnd::FromHandle(nm->hwndFrom))
        tip->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (nm->code == TTN_NEEDTEXTA) {
        reinterpret_cast<TOOLTIPTEXTA*>(nm)->lpszText = const_cast<LPSTR>(m_tipText.GetString());
    } else {
        auto* t = reinterpret_cast<TOOLTIPTEXTW*>(nm);
        const std::u16string wide = win32::Utf8ToUtf16(m_tipText.GetString());
        // The structure's own buffer holds 80 units including the end, so at most 79 are copied.
        const size_t n = std::min<size_t>(wide.size(), kTipLength - 1);
        for (size_t i = 0; i < n; ++i) t->szText[i] = wide[i];
        t->szText[n] = 0;
    }
    return TRUE;
}

void CSymbolNewsList::OnRButtonDown(UINT flags, CPoint point) {
    // A right click on the list acts as one on the chart.
    CWnd* panel = GetParent();
    CWnd* chart = panel ? panel->GetParent() : nullptr;
    if (!chart || !chart->m_hWnd) return;
    CPoint at = point;
    ClientToScreen(&at);
    chart->ScreenToClient(&at);
    chart->PostMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(at.x, at.y));
}
