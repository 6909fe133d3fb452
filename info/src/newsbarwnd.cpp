// The news bar docked at the bottom of the main frame.
#include "info/newsbarwnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "dizi/flatscrollbar.h"
#include "dizi/fontref.h"
#include "dizi/qviconbutton.h"
#include "dizi/qvtooltip.h"
#include "info/msghtmlbuilder.h"
#include "common/stock/newslists.h"
#include "info/newswnds.h"
#include "kit/xtpcommandbars.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "info/headlinetip.h"
#include "info/newsdetailhtml.h"
#include "win32/encoding.h"
#include "win32/tooltip.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// These are entry numbers for CColorSet::GetColor, not colours.
constexpr int kBackground = 20;
constexpr int kText = 21;
constexpr int kHoverText = 202;

constexpr UINT IDS_NEWS_FIRST_TIP = 43690;
constexpr UINT IDS_NEWS_TIME_COLUMN = 56400;
constexpr UINT IDS_NEWS_TITLE_COLUMN = 56401;

constexpr int kScrollWidth = 16;
constexpr int kNewsTipChars = 80;

CString Str(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// "MM/DD HH:MM" of a headline ("--/-- --:--" for missing parts).
CString Stamp(const NewsHeadlineRecord& r) {
    // The lengths are tested before the texts are cut up, each half for itself. Date "20240315"
    // with time "093045" gives "03/15 09:30"; with an empty time it gives "03/15 --:--".
    const CString d = NewsFieldText(r.date, sizeof r.date), tm = NewsFieldText(r.time, sizeof r.time);
    CString md = "--/--", hm = "--:--";
    if (d.GetLength() >= 8) md.Format("%s/%s", d.Mid(4, 2).GetString(), d.Mid(6, 2).GetString());
    if (tm.GetLength() >= 4) hm.Format("%s:%s", tm.Left(2).GetString(), tm.Mid(2, 2).GetString());
    return md + " " + hm;
}


BOOL InTexts(const CStringArray& texts, const CString& text) {
    for (INT_PTR i = 0; i < texts.GetSize(); ++i)
        if (texts[i] == text) return TRUE;
    return FALSE;
}

// A missing entry reads as an empty title, so two lists can be compared without a null test. The
// list itself must not be null.
CString TitleAt(const CNewsTitleList* list, int index) {
    const CNewsTitleItem* e = list->GetEntry(index);
    return e ? e->TitleText() : CString();
}

} // namespace

// Judges by the first and last visible titles only, comparing the same index in both lists. With
// top 0 and 5 visible rows these are 0 and 4. Headlines added at the front shift the titles and so
// show up at these two places.
BOOL NewsBarViewChanged(const CNewsTitleList* before, const CNewsTitleList* after, int top, int visible) {
    if (!before || !after) return TRUE;
    // A list that does not reach beyond the view counts as changed without comparing any title.
    if (visible >= before->GetCount() || visible >= after->GetCount()) return TRUE;
    const int last = top + visible - 1;
    for (int index : {top, last}) {
        // With no visible row and top 0, last is -1, which ends here as changed.
        if (index < 0 || index >= before->GetCount() || index >= after->GetCount()) return TRUE;
        if (TitleAt(before, index) != TitleAt(after, index)) return TRUE;
    }
    return FALSE;
}

// ---- CNewsBarGrid ---------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNewsBarGrid, CGridBaseWnd)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_CREATE()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_SHOWWINDOW()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

CNewsBarGrid::~CNewsBarGrid() { delete m_tip; }

// The grid sits in the title window, and that one in the bar, hence two steps up. The result is
// null when either link is missing, so callers test it before use.
CNewsBarWnd* CNewsBarGrid::GetBar() const {
    CWnd* title = GetParent();
    return title ? dynamic_cast<CNewsBarWnd*>(title->GetParent()) : nullptr;
}

// Without a bar or a list the count is 0, which lets the layout and navigation code treat "no
// list" like an empty one.
int CNewsBarGrid::Count() const {
    CNewsBarWnd* bar = GetBar();
    CNewsTitleList* list = bar ? bar->GetList() : nullptr;
    return list ? list->GetCount() : 0;
}

CFont* CNewsBarGrid::RowFont() const {
    CNewsBarWnd* bar = GetBar();
    return bar ? bar->TextFont() : nullptr;
}

// The fallback applies only when no colour set is found, not when the set lacks the entry.
COLORREF CNewsBarGrid::Colour(int entry, COLORREF fallback) const {
    CNewsBarWnd* bar = GetBar();
    CColorSet* scheme = bar ? bar->GetScheme() : nullptr;
    return scheme ? scheme->GetColor(entry) : fallback;
}

int CNewsBarGrid::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    // OnTimer uses this to drop the highlight, since no mouse move arrives once the pointer is
    // outside the window.
    SetTimer(kHoverTimer, 300, nullptr);
    m_tip = new CToolTipCtrl;
    // A failed Create does not fail the grid. The object then exists without a window, which is
    // why users of the tip test its handle as well as the pointer.
    if (m_tip->Create(this)) m_tip->SetMaxTipWidth(600);
    return 0;
}

void CNewsBarGrid::PopTip() {
    if (m_tip && m_tip->m_hWnd) m_tip->Pop();
}

void CNewsBarGrid::Repaint() {
    if (!m_hWnd) return;
    Invalidate(FALSE);
    // Paints now instead of waiting for the next paint message, so the rows are already in place
    // when the tip is hidden.
    UpdateWindow();
    PopTip();
}

// Measures a full-width character in the row font. Without a window, or if the measured height is
// 0, it answers 14, so the row height never rests on zero.
int CNewsBarGrid::GetTextHeight() {
    CFont* font = RowFont();
    if (!m_hWnd) return 14;
    CClientDC dc(this);
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const int h = dc.GetTextExtent("國").cy;
    // The old font must be back in the context before the context is released.
    if (old) dc.SelectObject(old);
    return h > 0 ? h : 14;
}

// Adds two pixels to the base height. Layout and GetBarHeight ask for this value, so a change here
// also changes the height of the bar and when the scroll bar appears.
int CNewsBarGrid::GetRowHeight() { return CGridBaseWnd::GetRowHeight() + 2; }

void CNewsBarGrid::UpdateRowHeight() { SetRowTextHeight(GetTextHeight()); }

// Gives the time column the width of a sample stamp and the title column the rest. At width 400
// with a 70 pixel stamp the columns are 10, 70 and 320.
void CNewsBarGrid::SetColumnWidthsFor(int width) {
    // A size message can lead here before SetUpColumns has added the columns.
    if (GetColumnCount() < 3) return;
    int time = 50;
    if (m_hWnd) {
        // The rows' font, else the one the rows are drawn in without it.
        CClientDC dc(this);
        CFont* font = RowFont();
        CFont* old = font ? dc.SelectObject(font) : nullptr;
        time = dc.GetTextExtent("MM/DD 00:00 ").cx;
        if (old) dc.SelectObject(old);
    }
    m_columns[0].width = 10;
    m_columns[1].width = time;
    // Keeps the title column from going negative: at width 80 with a 70 pixel stamp the difference
    // is 10, below 11, so the title gets 0.
    m_columns[2].width = width - time < 11 ? 0 : width - time - 10;
    RefreshLayout();
}

// Clears the remembered text areas, with one row more than fits completely. Until DrawRowCells
// fills them again, HitTestHeadline finds nothing, so the rows need a repaint afterwards.
void CNewsBarGrid::EmptyHitAreas() {
    const size_t rows = static_cast<size_t>(std::max(GetVisibleRowCount() + 1, 1));
    m_markerAreas.assign(rows, CRect());
    m_timeAreas.assign(rows, CRect());
    m_titleAreas.assign(rows, CRect());
}

void CNewsBarGrid::DrawBackground(CDC* pDC, const RECT* area) { pDC->FillSolidRect(area, Colour(kBackground, RGB(0, 0, 0))); }

// Paints a row and records where its texts landed; hover, tip and hit test all rely on these
// areas. The row counts from the top of the view, so headline m_top + row is drawn.
void CNewsBarGrid::DrawRowCells(int row, const RECT* rowRect, CDC* pDC) {
    CNewsBarWnd* bar = GetBar();
    CNewsTitleList* list = bar ? bar->GetList() : nullptr;
    const int n = list ? list->GetCount() : 0;
    const int i = m_top + row;
    const CNewsTitleItem* e = i < n ? list->GetEntry(i) : nullptr;
    // ResetView leaves the arrays empty, and a row can be drawn before EmptyHitAreas has sized
    // them again.
    if (static_cast<size_t>(row) >= m_timeAreas.size()) {
        m_markerAreas.resize(row + 1);
        m_timeAreas.resize(row + 1);
        m_titleAreas.resize(row + 1);
    }
    pDC->FillSolidRect(rowRect, Colour(RowColourEntry(row), RGB(0, 0, 0)));
    // Emptied before the return below, so that a row past the end of the list does not keep the
    // area of a headline it showed earlier.
    m_markerAreas[row].SetRectEmpty();
    m_timeAreas[row].SetRectEmpty();
    m_titleAreas[row].SetRectEmpty();
    if (!e) return;
    CRect cells[3];
    for (int c = 0; c < 3; ++c) cells[c] = CRect(m_columns[c].rect.left, rowRect->top, m_columns[c].rect.right, rowRect->bottom);
    CFont* font = RowFont();
    CFont* old = font ? pDC->SelectObject(font) : nullptr;
    // The highlight belongs to a row of the view, not to a headline; after scrolling it marks
    // whatever now stands in that row.
    const bool hover = row == m_hover;
    pDC->SetTextColor(Colour(hover ? kHoverText : kText, RGB(255, 255, 255)));
    pDC->SetBkMode(TRANSPARENT);
    NewsHeadlineRecord r{};
    list->GetTitle(i, &r);
    pDC->DrawText(Stamp(r), &cells[1], DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    m_timeAreas[row] = cells[1];
    CString title = e->TitleText();
    // Trimmed before measuring, so that blanks at the ends widen neither the sensitive area nor
    // the underline.
    title.Trim();
    pDC->DrawText(title, &cells[2], DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    // A title cut off with an ellipsis is wider than its cell. A text of 500 pixels in a 320 pixel
    // cell counts as 320, one of 120 pixels as 120.
    const int width = std::min(static_cast<int>(pDC->GetTextExtent(title).cx), cells[2].Width());
    m_titleAreas[row] = CRect(cells[2].left, cells[2].top, cells[2].left + width, cells[2].bottom);
    if (hover && !title.IsEmpty()) {
        CPen pen(PS_SOLID, 1, Colour(kText, RGB(255, 255, 255)));
        CPen* oldPen = pDC->SelectObject(&pen);
        pDC->MoveTo(cells[1].left, cells[1].bottom - 1);
        pDC->LineTo(cells[1].right, cells[1].bottom - 1);
        pDC->MoveTo(cells[2].left, cells[2].bottom - 1);
        pDC->LineTo(cells[2].left + width, cells[2].bottom - 1);
        // The pen is a local object and must be out of the context before it is destroyed.
        pDC->SelectObject(oldPen);
    }
    if (old) pDC->SelectObject(old);
}

// Changes of the top row that must survive a new list go through here, so that m_topRecord always
// follows m_top where the list has such a row.
void CNewsBarGrid::SetTop(int top) {
    m_top = top;
    RememberTop();
}

// Keeps the selected headline itself, not just its index, for KeepPosition to look up in a changed
// list. If the index lies past the end, the earlier record stays.
void CNewsBarGrid::RememberSelected() {
    CNewsBarWnd* bar = GetBar();
    CNewsTitleList* list = bar ? bar->GetList() : nullptr;
    NewsHeadlineRecord r{};
    if (list && m_selected < list->GetCount() && list->GetTitle(m_selected, &r)) m_selectedRecord = r;
}

void CNewsBarGrid::RememberTop() {
    CNewsBarWnd* bar = GetBar();
    CNewsTitleList* list = bar ? bar->GetList() : nullptr;
    NewsHeadlineRecord r{};
    if (list && m_top < list->GetCount() && list->GetTitle(m_top, &r)) m_topRecord = r;
}

// Lets NewsNavigate work on copies of selection and top, then repaints as little as the command
// allows. The scroll bar is not touched: the title window updates it after the call.
void CNewsBarGrid::Navigate(int command, int pos) {
    CNewsBarWnd* bar = GetBar();
    if (!bar || !bar->GetList()) return;
    const int oldS = m_selected, oldT = m_top;
    int s = m_selected, t = m_top;
    NewsNavigate(command, pos, Count(), GetVisibleRowCount(), s, t);
    m_selected = s;
    // SetTop before any repaint, since the rows are drawn from m_top.
    if (t != oldT) SetTop(t);
    if (command == NEWS_NAV_LINE_UP || command == NEWS_NAV_LINE_DOWN) {
        if (t != oldT) {
            Repaint();
        } else if (s != oldS) {
            // Only the selection moved, so the list indexes become view rows by subtracting the
            // top: with top 10, going from 12 to 13 repaints rows 2 and 3.
            InvalidateRow(oldS - t, TRUE);
            InvalidateRow(s - t, TRUE);
            if (m_hover >= 0) {
                InvalidateRow(m_hover, TRUE);
                InvalidateRow(command == NEWS_NAV_LINE_UP ? m_hover + 1 : m_hover - 1, TRUE);
            }
            PopTip();
        }
    } else if (command == NEWS_NAV_SCROLL_UP || command == NEWS_NAV_SCROLL_DOWN) {
        // The rows moved under the pointer: repainted at once, the tip of
        // the headline that was there hidden.
        if (t != oldT) Repaint();
        else Invalidate(FALSE);
    } else {
        if (command == NEWS_NAV_SCROLL_TO || command == NEWS_NAV_FIRST) PopTip();
        Invalidate(FALSE);
    }
    // Done for every command, once m_selected is final.
    RememberSelected();
}

// Called after the list was replaced or extended. An index of 0 stays 0, so a view at the start
// shows what is new; other positions are looked up by record. If two headlines arrive ahead of
// selected index 4, it becomes 6.
void CNewsBarGrid::KeepPosition() {
    CNewsBarWnd* bar = GetBar();
    CNewsTitleList* list = bar ? bar->GetList() : nullptr;
    if (!list) return;
    // An empty provider marks a record that was never filled. That case, and a headline no longer
    // found, lead to index 0.
    auto find = [&](NewsHeadlineRecord& r) { return r.provider[0] == 0 ? 0 : std::max(list->FindTitle(&r), 0); };
    if (m_selected != 0) m_selected = find(m_selectedRecord);
    if (m_top != 0) SetTop(find(m_topRecord));
}

// Corrects the top after a change of height. First the space below the last headline is closed: 20
// headlines, 8 rows and top 15 give top 12. Otherwise a selection below the view is brought to the
// last row: selected 12, top 2 and 8 rows give top 5.
void CNewsBarGrid::FitSelection(int height) {
    const int n = Count(), v = GetVisibleRowCount(height);
    if (n - m_top < v) SetTop(n < v ? 0 : n - v);
    else if (v > 0 && m_selected - m_top >= v) SetTop(m_selected - v + 1);
    Invalidate(FALSE);
}

void CNewsBarGrid::ResetView() {
    m_selected = m_top = 0;
    m_hover = -1;
    // A zeroed record has no provider, which KeepPosition reads as "nothing remembered".
    std::memset(&m_selectedRecord, 0, sizeof m_selectedRecord);
    std::memset(&m_topRecord, 0, sizeof m_topRecord);
    m_markerAreas.clear();
    m_timeAreas.clear();
    m_titleAreas.clear();
    if (m_hWnd) Invalidate(FALSE);
}

// Hands the headline to the message window that FindMsgHtmlBuilder locates. Nothing happens
// without an entry or a window, or while that window is saving.
void CNewsBarGrid::ShowInMessageWindow(int index) {
    CNewsBarWnd* bar = GetBar();
    CNewsTitleList* list = bar ? bar->GetList() : nullptr;
    const CNewsTitleItem* e = list ? list->GetEntry(index) : nullptr;
    if (!e) return;
    if (CMsgHtmlBuilder* message = FindMsgHtmlBuilder(this))
        if (!message->IsSaving()) message->SetMessage(&e->Record, BuildSymbolLinks(index));
}

CString CNewsBarGrid::BuildSymbolLinks(int index) const {
    CNewsBarWnd* bar = GetBar();
    CNewsTitleList* list = bar ? bar->GetList() : nullptr;
    const CNewsTitleItem* e = list ? list->GetEntry(index) : nullptr;
    return e ? BuildMsgSymbolLinks(e->SymbolsText) : CString();
}

// Takes the whole width of the row and returns a view row. HitTestHeadline instead takes only the
// drawn texts and returns a list index, so the two results must not be mixed.
int CNewsBarGrid::RowFromPoint(CPoint point) {
    const int rows = GetVisibleRowCount();
    for (int r = 0; r < rows; ++r) {
        CRect rect;
        if (GetRowRect(r, &rect) && rect.PtInRect(point)) return r;
    }
    return -1;
}

// The areas stem from the last painting, while m_top is the current one. The result can therefore
// lie past the end of a list that has shrunk, and OnToolHitTest checks for that.
int CNewsBarGrid::HitTestHeadline(CPoint point) const {
    for (size_t r = 0; r < m_timeAreas.size(); ++r)
        if (m_timeAreas[r].PtInRect(point) || m_titleAreas[r].PtInRect(point)) return m_top + static_cast<int>(r);
    return -1;
}

CString CNewsBarGrid::TipText(int index) const {
    CNewsBarWnd* bar = GetBar();
    CNewsTitleList* list = bar ? bar->GetList() : nullptr;
    NewsHeadlineRecord r{};
    if (!list || !list->GetTitle(index, &r)) return CString();
    CString text = Stamp(r) + " " + list->GetEntry(index)->TitleText();
    text.TrimRight();
    // Date and time count towards the 80 characters too.
    return NewsLeftCharacters(text, kNewsTipChars);
}

// The headline index serves as the tool's id, which OnToolTipText takes back as the index. The
// tool covers the row's whole rectangle, although the pointer has to be on the texts to get it.
INT_PTR CNewsBarGrid::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    const int index = HitTestHeadline(point);
    if (index < 0 || index >= Count()) return -1;
    CRect rect;
    if (!const_cast<CNewsBarGrid*>(this)->GetRowRect(index - m_top, &rect)) return -1;
    return CHeadlineRowTip::FillTool(m_hWnd, index, rect, pTI);
}

void CNewsBarGrid::UpdateTipTool(CPoint point) {
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    const INT_PTR tool = OnToolHitTest(point, &ti);
    m_rowTip.Follow(m_tip, m_hWnd, tool, ti);
}

BOOL CNewsBarGrid::OnToolTipText(UINT, NMHDR* hdr, LRESULT* result) {
    // The id range in the message map is this wide because the ids are list indexes.
    return hdr ? m_rowTip.Answer(hdr, TipText(static_cast<int>(hdr->idFrom)), result) : FALSE;
}

void CNewsBarGrid::UpdateHover(CPoint point) {
    // Before the test for an unchanged row: after scrolling, the same row holds another headline
    // and needs another tip.
    UpdateTipTool(point);
    const int index = HitTestHeadline(point);
    const int row = index >= 0 ? index - m_top : -1;
    if (row == m_hover) return;
    const int old = m_hover;
    // Set before the rows are invalidated, as the painting forced below compares each row with
    // m_hover.
    m_hover = row;
    if (old >= 0) InvalidateRow(old, TRUE);
    if (row >= 0) InvalidateRow(row, TRUE);
    UpdateWindow();
}

void CNewsBarGrid::OnMouseMove(UINT flags, CPoint point) {
    // The tool under the pointer first, so that the tip sees the move on it.
    UpdateHover(point);
    if (m_tip && m_tip->m_hWnd) {
        MSG msg{m_hWnd, WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y), 0, {point.x, point.y}};
        m_tip->RelayEvent(&msg);
    }
    CGridBaseWnd::OnMouseMove(flags, point);
}

BOOL CNewsBarGrid::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
    CPoint point;
    ::GetCursorPos(&point);
    // WM_SETCURSOR carries no position, so the pointer's screen position is fetched and turned
    // into client coordinates, which the hit areas use.
    ScreenToClient(&point);
    UpdateHover(point);
    return CGridBaseWnd::OnSetCursor(wnd, hit, message);
}

void CNewsBarGrid::OnTimer(UINT_PTR id) {
    if (id != kHoverTimer || m_hover < 0) return;
    CPoint point;
    ::GetCursorPos(&point);
    // WindowFromPoint expects screen coordinates, so the position is not converted here. The
    // highlight goes when another window lies under the pointer, even if that window only covers
    // the grid.
    if (CWnd::WindowFromPoint(point) != this) {
        const int old = m_hover;
        m_hover = -1;
        InvalidateRow(old, TRUE);
    }
}

void CNewsBarGrid::OnSize(UINT type, int cx, int cy) {
    CGridBaseWnd::OnSize(type, cx, cy);
    // A height of 0 would leave no visible rows, and FitSelection would then work out a top row
    // from that.
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    // Gets the new height from the message, so the row count used is that of the new size.
    FitSelection(cy);
    EmptyHitAreas();
}

void CNewsBarGrid::OnShowWindow(BOOL show, UINT status) {
    CWnd::OnShowWindow(show, status);
    if (show) EmptyHitAreas();
}

void CNewsBarGrid::OnLButtonDown(UINT flags, CPoint point) {
    // The keys go to the bar (its title window) once the user clicked it.
    if (CNewsBarWnd* bar = GetBar(); bar && ::GetFocus() != GetParent()->m_hWnd) bar->SetFocus();
    // A click anywhere in the row selects it, while highlight and tip need the pointer on the
    // texts.
    const int r = RowFromPoint(point);
    // Rows below the last headline are still rows of the view, but there is nothing in them to
    // select.
    if (r >= 0 && m_top + r < Count()) {
        m_selected = m_top + r;
        Invalidate(FALSE);
        RememberSelected();
        ShowInMessageWindow(m_selected);
    }
    CGridBaseWnd::OnLButtonDown(flags, point);
}

// ---- CNewsBarTitleWnd ---------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CNewsBarTitleWnd, CWnd)

BEGIN_MESSAGE_MAP(CNewsBarTitleWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_COMMAND(CNewsBarTitleWnd::kFirstId, OnFirst)
END_MESSAGE_MAP()

CNewsBarTitleWnd::~CNewsBarTitleWnd() {
    // OnDestroy only ends the windows; the objects come from OnCreate and are freed here,
    // including those left by an OnCreate that failed halfway.
    delete m_grid;
    delete m_firstTip;
    delete m_first;
    delete m_scroll;
}

CNewsBarWnd* CNewsBarTitleWnd::GetBar() const { return dynamic_cast<CNewsBarWnd*>(GetParent()); }

// Both bar windows: a class of their own without class style, cursor, brush
// or icon (the grid sets its cursor; the windows paint their whole area).
static LPCSTR NewsBarWindowClass() {
    // Registered on the first call; later calls get the same name.
    static LPCSTR cls = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
    return cls;
}

BOOL CNewsBarTitleWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = NewsBarWindowClass();
    // Keeps the painting of this window out of its children, which draw themselves.
    cs.style |= WS_CLIPCHILDREN;
    return CWnd::PreCreateWindow(cs);
}

// The children start with an empty rectangle and get their places from Layout. Any -1 makes the
// creation of this window fail.
int CNewsBarTitleWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    CNewsBarWnd* bar = GetBar();
    CColorSet* scheme = bar ? bar->GetScheme() : nullptr;
    const int style = scheme ? scheme->GetStyle() : 1;
    CRect none(0, 0, 0, 0);
    m_scroll = new CFlatScrollbar;
    if (!m_scroll->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | 0x301, none, this, kScrollId, nullptr, style))
        return -1;
    m_grid = new CNewsBarGrid;
    if (!m_grid->CreateGrid(this, none, kGridId)) return -1;
    m_grid->SetHeaderShown(FALSE);
    m_grid->SetResizable(FALSE);
    m_first = new CQVIconButton;
    if (!m_first->Create("", WS_CHILD | WS_VISIBLE | BS_CENTER, none, this, kFirstId)) return -1;
    m_first->SetBitmap(57, 16, 16, 9, RGB(192, 192, 192));
    m_first->SetDisplayStyle(2, TRUE);
    m_firstTip = new CQVToolTip;
    if (!m_firstTip->Create(this)) return -1;
    m_firstTip->AddWindowTool(m_first, Str(IDS_NEWS_FIRST_TIP));
    // Needs the grid's window, because the text height is measured in its device context.
    m_grid->UpdateRowHeight();
    return 0;
}

void CNewsBarTitleWnd::OnDestroy() {
    if (m_firstTip && m_firstTip->m_hWnd) m_firstTip->DestroyWindow();
    if (m_scroll && m_scroll->m_hWnd) m_scroll->DestroyWindow();
    if (m_grid && m_grid->m_hWnd) m_grid->DestroyWindow();
    CWnd::OnDestroy();
}

// Builds the columns anew on each call. The widths of 10 are only placeholders: Layout at the end
// replaces them through SetColumnWidthsFor.
void CNewsBarTitleWnd::SetUpColumns() {
    if (!m_grid || !m_grid->m_hWnd) return;
    m_grid->UpdateRowHeight();
    m_grid->RemoveAllColumns();
    m_grid->AddColumn("", 10);
    m_grid->AddColumn(Str(IDS_NEWS_TIME_COLUMN), 10);
    m_grid->AddColumn(Str(IDS_NEWS_TITLE_COLUMN), 10);
    m_grid->SetFixedColumnCount(3);
    m_grid->SetScrollColumn(3);
    Layout();
}

// Decides from the height and the number of headlines which children show. It must run again
// whenever the size, the row height or the count changes.
void CNewsBarTitleWnd::Layout() {
    if (!m_grid || !m_grid->m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    CRect none(0, 0, 0, 0);
    auto hide = [&](CWnd* wnd) {
        wnd->MoveWindow(&none, FALSE);
        wnd->ShowWindow(SW_HIDE);
    };
    // At least 1, since the height is divided by it below.
    const int rowHeight = std::max(m_grid->GetRowHeight(), 1);
    // Not even one full row fits, so nothing is shown but the background.
    if (h < rowHeight) {
        hide(m_first);
        hide(m_scroll);
        hide(m_grid);
        return;
    }
    m_grid->ShowWindow(SW_SHOW);
    // The first-headline button has no place of its own; its command stays.
    hide(m_first);
    int gridWidth = w;
    // Only full rows count: a height of 100 with rows of 18 holds 5, so the scroll bar appears
    // from the sixth headline on.
    if (h / rowHeight < m_grid->Count()) {
        // A bare grid keeps the full width; the scroll bar then starts at the right edge of the
        // client area and so lies outside it.
        gridWidth = m_grid->IsBare() ? w : w - kScrollWidth;
        m_grid->MoveWindow(CRect(0, 0, std::max(gridWidth, 0), h), FALSE);
        m_scroll->MoveWindow(CRect(gridWidth, 0, gridWidth + kScrollWidth, h), FALSE);
        m_scroll->ShowWindow(SW_SHOW);
    } else {
        m_grid->MoveWindow(CRect(0, 0, w, h), FALSE);
        hide(m_scroll);
    }
    m_grid->SetColumnWidthsFor(std::max(gridWidth, 0));
    UpdateScrollBar();
}

// The row height comes first, since Layout and the visible row count depend on it. A larger font
// can push the selection out of view, which FitSelection puts right, and the final update shows
// the resulting top.
void CNewsBarTitleWnd::Remeasure() {
    if (!m_grid || !m_grid->m_hWnd) return;
    m_grid->UpdateRowHeight();
    Layout();
    CRect client;
    GetClientRect(&client);
    m_grid->FitSelection(client.Height());
    m_grid->EmptyHitAreas();
    UpdateScrollBar();
    Invalidate(FALSE);
}

// Position and range are counted in headlines, not pixels. With 20 headlines and 8 visible rows
// the range is 0 to 19 and the page 8, so the thumb stops at 12, where the last headline is in the
// last row.
void CNewsBarTitleWnd::UpdateScrollBar() {
    if (!m_scroll || !m_scroll->m_hWnd || !m_grid) return;
    const int n = m_grid->Count(), v = m_grid->GetVisibleRowCount();
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = std::max(n - 1, 0);
    info.nPos = m_grid->GetTop();
    if (v > 0) {
        info.fMask |= SIF_PAGE;
        info.nPage = static_cast<UINT>(v);
    }
    m_scroll->SetScrollInfo(&info, TRUE);
}

// Shows a changed list. With toFirst set the view goes to the first headline only if it was there
// already, so a user who has scrolled down or selected another headline keeps the place.
void CNewsBarTitleWnd::Refresh(BOOL toFirst) {
    if (!m_grid || !m_grid->m_hWnd) return;
    Layout();
    UpdateScrollBar();
    // Must be read before KeepPosition, which can also set both to 0 when the remembered headlines
    // are gone.
    const bool atStart = m_grid->GetTop() == 0 && m_grid->GetSelected() == 0;
    m_grid->KeepPosition();
    // The rows kept in view may have moved down the list: the thumb follows.
    UpdateScrollBar();
    if (toFirst) {
        if (atStart) GoToFirst();
        else m_grid->Invalidate(FALSE);
    }
    Invalidate(FALSE);
}

void CNewsBarTitleWnd::GoToFirst() {
    if (!m_grid) return;
    // Navigate leaves the scroll bar alone, so the thumb is set separately.
    m_grid->Navigate(NEWS_NAV_FIRST);
    if (m_scroll && m_scroll->m_hWnd) m_scroll->SetScrollPos(0, TRUE);
    Invalidate(FALSE);
}

void CNewsBarTitleWnd::OnFirst() { GoToFirst(); }

void CNewsBarTitleWnd::ApplyColors() {
    CNewsBarWnd* bar = GetBar();
    CColorSet* scheme = bar ? bar->GetScheme() : nullptr;
    if (m_scroll && m_scroll->m_hWnd && scheme) m_scroll->ColorSetChange(scheme->GetStyle());
    if (m_grid && m_grid->m_hWnd) m_grid->Invalidate(FALSE);
    Invalidate(FALSE);
}

// The window class has no background brush, so what the children leave free is filled here.
void CNewsBarTitleWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    for (CWnd* child : {static_cast<CWnd*>(m_grid), static_cast<CWnd*>(m_scroll)}) {
        // A hidden child must not be cut out, or its place would stay unpainted.
        if (!child || !child->m_hWnd || !child->IsWindowVisible()) continue;
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        dc.ExcludeClipRect(&r);
    }
    CNewsBarWnd* bar = GetBar();
    CColorSet* scheme = bar ? bar->GetScheme() : nullptr;
    dc.FillSolidRect(&client, scheme ? scheme->GetColor(kBackground) : RGB(0, 0, 0));
}

// The same picture as on screen, drawn into a foreign context. Hidden children are left out here
// too.
void CNewsBarTitleWnd::Print(CDC* dc, double scale) {
    CRect client;
    GetClientRect(&client);
    CNewsBarWnd* bar = GetBar();
    CColorSet* scheme = bar ? bar->GetScheme() : nullptr;
    dc->FillSolidRect(&client, scheme ? scheme->GetColor(kBackground) : RGB(0, 0, 0));
    // Each child at the scale times its place.
    auto shifted = [&](CWnd* child, auto&& paint) {
        if (!child || !child->m_hWnd || !child->IsWindowVisible()) return;
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        const CPoint org = dc->GetViewportOrg();
        // A child at 384 with scale 2 moves the origin by 768. The origin is put back after each
        // child, so the offsets do not add up.
        dc->SetViewportOrg(org.x + static_cast<int>(r.left * scale), org.y + static_cast<int>(r.top * scale));
        paint(r);
        dc->SetViewportOrg(org);
    };
    shifted(m_grid, [&](const CRect&) { m_grid->OnDraw(dc); });
    shifted(m_first, [&](const CRect& r) { m_first->Printing(dc, 0, 0, r.Width(), r.Height()); });
    // The scroll bar gets the scale without a shifted origin, unlike the other two.
    if (m_scroll && m_scroll->m_hWnd && m_scroll->IsWindowVisible()) m_scroll->PrintingAt(dc, scale);
}

void CNewsBarTitleWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    Layout();
}

void CNewsBarTitleWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    if (!m_grid) return;
    // Taken before the command, so that the window is repainted only if the rows really moved.
    const int before = m_grid->GetTop();
    switch (code) {
    case SB_LINEUP: m_grid->Navigate(NEWS_NAV_SCROLL_UP); break;
    case SB_LINEDOWN: m_grid->Navigate(NEWS_NAV_SCROLL_DOWN); break;
    case SB_PAGEUP: m_grid->Navigate(NEWS_NAV_PAGE_UP); break;
    case SB_PAGEDOWN: m_grid->Navigate(NEWS_NAV_PAGE_DOWN); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: m_grid->Navigate(NEWS_NAV_SCROLL_TO, static_cast<int>(pos)); break;
    // Other codes, such as the end of scrolling, change nothing.
    default: return;
    }
    UpdateScrollBar();
    if (m_grid->GetTop() != before) Invalidate(FALSE);
}

// The page keys use the commands that move the selection, while the page areas of the scroll bar
// use those in OnVScroll. Keys not listed return without any update.
void CNewsBarTitleWnd::OnKeyDown(UINT key, UINT, UINT) {
    if (!m_grid) return;
    const int before = m_grid->GetTop();
    switch (key) {
    case VK_UP: m_grid->Navigate(NEWS_NAV_LINE_UP); break;
    case VK_DOWN: m_grid->Navigate(NEWS_NAV_LINE_DOWN); break;
    case VK_PRIOR: m_grid->Navigate(NEWS_NAV_SEL_PAGE_UP); break;
    case VK_NEXT: m_grid->Navigate(NEWS_NAV_SEL_PAGE_DOWN); break;
    case VK_RETURN: m_grid->ShowInMessageWindow(m_grid->GetSelected()); break;
    default: return;
    }
    // The window may be gone after the key was handled; its members are used further only if it
    // still exists.
    if (!::IsWindow(m_hWnd)) return;
    if (m_grid->GetTop() != before) Invalidate(FALSE);
    UpdateScrollBar();
}

BOOL CNewsBarTitleWnd::OnMouseWheel(UINT, short delta, CPoint) {
    CNewsBarWnd* bar = GetBar();
    if (!m_scroll || !m_grid || !bar || !bar->GetList()) return TRUE;
    if (m_grid->GetVisibleRowCount() > m_grid->Count()) return TRUE;
    // One notch is 120 units: a delta of 240 gives two lines, and less than 120 gives none.
    const int notches = delta / 120;
    // Sent as scroll messages so that OnVScroll does the moving, the thumb and the repaint for the
    // wheel too. A positive delta goes up.
    for (int i = 0; i < std::abs(notches); ++i) SendMessage(WM_VSCROLL, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return TRUE;
}

// ---- CNewsBarWnd ------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CNewsBarWnd, CWnd)

BEGIN_MESSAGE_MAP(CNewsBarWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_CONTEXTMENU()
    ON_COMMAND_RANGE(6105, 6107, OnFontCommand)
    ON_COMMAND(CNewsBarWnd::kCmdShowBar, OnShowBar)
    ON_UPDATE_COMMAND_UI(CNewsBarWnd::kCmdShowBar, OnUpdateShowBar)
    ON_COMMAND(CNewsBarWnd::kCmdSettings, OnSettings)
    ON_UPDATE_COMMAND_UI(CNewsBarWnd::kCmdSettings, OnUpdateSettings)
    ON_COMMAND(CNewsBarWnd::kCmdRefresh, OnRefresh)
    ON_UPDATE_COMMAND_UI(CNewsBarWnd::kCmdRefresh, OnUpdateRefresh)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(CNewsBarWnd::kReloadMessage, OnNewsReload)
    ON_MESSAGE(CNewsBarWnd::kColorsMessage, OnColors)
    ON_MESSAGE(CNewsBarWnd::kStyleMessage, OnColors)
END_MESSAGE_MAP()

CNewsBarWnd::~CNewsBarWnd() {
    // The bar holds one reference to its list. If OnDestroy has run, the pointer is null already.
    if (m_list) m_list->Release();
}

BOOL CNewsBarWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = NewsBarWindowClass();
    cs.style |= WS_CLIPCHILDREN;
    return CWnd::PreCreateWindow(cs);
}

CColorSet* CNewsBarWnd::GetScheme() { return GetColorSetOfWnd(this); }

// Null when the settings provide no font; the grid then measures and draws with whatever font the
// context has.
CFont* CNewsBarWnd::TextFont() {
    CFontRef* ref = m_settings.GetFont(0);
    return ref ? ref->GetFont() : nullptr;
}

int CNewsBarWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    CRect none(0, 0, 0, 0);
    if (!m_title.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, none, this, CNewsBarTitleWnd::kId))
        return -1;
    // Without a stock manager there is no news service: the bar stays empty.
    if (g_pStockMgr && !g_pStockMgr->AddNotifyWnd(m_hWnd)) return -1;
    return 0;
}

void CNewsBarWnd::OnDestroy() {
    // Signed off first, while the handle is still valid, so that no news is announced to a window
    // that is going away.
    if (g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    CWnd::OnDestroy();
    if (m_title.m_hWnd) m_title.DestroyWindow();
    // The list goes with the window; a new window lists again on Reload.
    if (m_list) m_list->Release();
    // Without this the destructor would release the list a second time.
    m_list = nullptr;
}

void CNewsBarWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // Size messages can arrive while the bar is being created, before the title window exists.
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0 || !m_title.m_hWnd) return;
    m_title.ShowWindow(SW_SHOW);
    m_title.MoveWindow(0, 0, cx, cy, TRUE);
}

void CNewsBarWnd::OnSetFocus(CWnd*) {
    // The key handling lives in the title window, so the focus is passed on to it.
    if (m_title.m_hWnd) m_title.SetFocus();
}

void CNewsBarWnd::OnContextMenu(CWnd*, CPoint point) {
    CMenu menu;
    if (!menu.LoadMenu(kMenu)) return;
    // From the keyboard (menu key, Shift+F10) the message has no point: the
    // menu opens at the pointer.
    if (point.x == -1 && point.y == -1) ::GetCursorPos(&point);
    if (CMenu* popup = menu.GetSubMenu(0)) CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, this);
}

// The command id is not used: the rows are just measured again with the font the settings now
// give.
void CNewsBarWnd::OnFontCommand(UINT) { ApplyFontChange(); }

void CNewsBarWnd::PostToMainFrame(UINT command) {
    // Posted, not sent, so the frame acts only after this handler has returned.
    if (CWnd* frame = GetMainFrameOfWnd(this)) frame->PostMessage(WM_COMMAND, command, 0);
}

void CNewsBarWnd::OnShowBar() { PostToMainFrame(kCmdShowBar); }

void CNewsBarWnd::OnUpdateShowBar(CCmdUI* cmd) {
    cmd->Enable(TRUE);
    cmd->SetCheck(1);
}

void CNewsBarWnd::OnSettings() { PostToMainFrame(kCmdSettings); }

void CNewsBarWnd::OnUpdateSettings(CCmdUI* cmd) { cmd->Enable(TRUE); }

// Sent, not posted: the news is cleared and the view reset before this returns.
void CNewsBarWnd::OnRefresh() { SendMessage(kReloadMessage, 0, 0); }

void CNewsBarWnd::OnUpdateRefresh(CCmdUI* cmd) { cmd->Enable(TRUE); }

// Takes the providers and categories known to the stock manager and ticks those whose codes are in
// the settings. A stored code that is not offered has no effect. On FALSE the callers query
// without a filter.
BOOL CNewsBarWnd::FillFilter(CNewsFilterList& filter, CStringArray& categories) const {
    if (!g_pStockMgr || !g_pStockMgr->FillNewsFilterList(&filter)) return FALSE;
    filter.SetCategoryFilter(m_settings.GetFilterCat());
    filter.SetProviderFilter(m_settings.GetFilterProvider());
    filter.SetSymbolFilter(FALSE);
    for (int i = 0; i < filter.GetProviderCount(); ++i) {
        NewsProviderRecord p;
        // The record is read only if GetProvider succeeded; otherwise the provider stays unticked.
        filter.SetProviderCheck(i, filter.GetProvider(i, &p) &&
                                       InTexts(m_settings.GetProviderList(), NewsFieldText(p.code, sizeof p.code)));
    }
    for (int i = 0; i < filter.GetCategoryCount(); ++i) {
        NewsCategoryRecord c;
        filter.SetCategoryCheck(i, filter.GetCategory(i, &c) &&
                                       InTexts(m_settings.GetCategoryList(), NewsFieldText(c.code, sizeof c.code)));
    }
    // Handed back empty: the callers fill it through GetCheckedCategories, and only when the
    // category filter is on.
    categories.RemoveAll();
    return TRUE;
}

// The caller takes over the reference and must release it. Null means there is no stock manager or
// no list could be created, and the bar then counts 0 headlines.
CNewsTitleList* CNewsBarWnd::BuildList() const {
    CNewsTitleList* fresh = nullptr;
    if (!g_pStockMgr || !g_pStockMgr->CreateNewsTitleList(&fresh) || !fresh) return nullptr;
    CNewsFilterList filter;
    CStringArray symbols, categories;
    const BOOL haveFilter = FillFilter(filter, categories);
    if (haveFilter && filter.IsCategoryFilter()) fresh->GetCheckedCategories(&filter, categories);
    fresh->QueryTitles(haveFilter ? &filter : nullptr, &symbols, &categories, "", "", kNewsBarMaxHeadlines);
    return fresh;
}

void CNewsBarWnd::Reload() {
    // The new list is built before the old one is released. If building fails, the bar goes on
    // with no list rather than the old one.
    CNewsTitleList* fresh = BuildList();
    if (m_list) m_list->Release();
    m_list = fresh;
    m_title.SetUpColumns();
}

void CNewsBarWnd::ApplyFilterChange() {
    CNewsTitleList* fresh = BuildList();
    if (m_list) m_list->Release();
    m_list = fresh;
    // With another filter the remembered headlines may not be listed at all, so the view starts at
    // the top. This comes before Layout, which reads the top row for the scroll bar.
    if (CNewsBarGrid* grid = m_title.GetGrid()) grid->ResetView();
    m_title.Layout();
    m_title.Invalidate(FALSE);
}

void CNewsBarWnd::ApplyFontChange() { m_title.Remeasure(); }

// Zero or fewer rows means the number from the settings. Three rows of 18 pixels give 54; as long
// as the grid has no window a row counts as 1, giving 3.
int CNewsBarWnd::GetBarHeight(int rows) {
    if (rows <= 0) rows = m_settings.GetRows();
    CNewsBarGrid* grid = m_title.GetGrid();
    int rowHeight = 0;
    if (grid && grid->m_hWnd) rowHeight = grid->GetRowHeight();
    return rows * std::max(rowHeight, 1);
}

BOOL CNewsBarWnd::IsSwallowedKey(const MSG* msg) { return msg && msg->message == WM_CHAR && msg->wParam == ' '; }

void CNewsBarWnd::PrintEx(CDC* dc, double scale, int, int) { Print(dc, scale); }

void CNewsBarWnd::Print(CDC* dc, double scale) {
    if (!dc || !m_title.m_hWnd) return;
    CRect r;
    m_title.GetWindowRect(&r);
    ScreenToClient(&r);
    const CPoint org = dc->GetViewportOrg();
    // Moves the origin to the title window's place; that window adds the places of its own
    // children on top.
    dc->SetViewportOrg(org.x + static_cast<int>(r.left * scale), org.y + static_cast<int>(r.top * scale));
    m_title.Print(dc, scale);
    dc->SetViewportOrg(org);
}

void CNewsBarWnd::OnColorsChanged() {
    Invalidate(FALSE);
    if (m_title.m_hWnd) m_title.ApplyColors();
}

LRESULT CNewsBarWnd::OnColors(WPARAM, LPARAM) {
    OnColorsChanged();
    return 0;
}

// Notices about the news as a whole rebuild the list, while a single headline is merged into the
// existing one.
LRESULT CNewsBarWnd::OnQuoteNotify(WPARAM wParam, LPARAM lParam) {
    switch (static_cast<int>(wParam)) {
    case VDS_NEWS:
    case VDS_NEWS_SYNC:
    case VDS_NEWS_DAYS:
    case VDS_NEWS_HEADLINES: {
        CNewsTitleList* fresh = BuildList();
        CNewsBarGrid* grid = m_title.GetGrid();
        // Both lists and the old top row are needed here, so this comes before the release and
        // before Refresh moves the view.
        const BOOL changed = grid ? NewsBarViewChanged(m_list, fresh, grid->GetTop(), grid->GetVisibleRowCount()) : TRUE;
        if (m_list) m_list->Release();
        m_list = fresh;
        m_title.Refresh(changed);
        break;
    }
    case VDS_NEWS_HEADLINE: {
        if (!m_list || !lParam) break;
        CNewsFilterList filter;
        CStringArray symbols, categories;
        // The same filter as in BuildList, so that a single headline passes by the same rules as a
        // full query.
        const BOOL haveFilter = FillFilter(filter, categories);
        if (haveFilter && filter.IsCategoryFilter()) m_list->GetCheckedCategories(&filter, categories);
        const int inserted = m_list->QueryTitlesEx(reinterpret_cast<const NewsNotifyRecord*>(lParam),
                                                   haveFilter ? &filter : nullptr, &symbols, &categories, "", "",
                                                   kNewsBarMaxHeadlines);
        CNewsBarGrid* grid = m_title.GetGrid();
        // Only a headline that was really added, with the view at the top, asks for the jump to
        // the start.
        m_title.Refresh(grid && grid->GetTop() == 0 && inserted > 0);
        break;
    }
    default: break;
    }
    return 0;
}

// Clears the news but keeps the list object; a new one is built only when a later notice arrives.
// The view is reset before Layout, so that the scroll bar starts from row 0.
LRESULT CNewsBarWnd::OnNewsReload(WPARAM, LPARAM) {
    if (g_pStockMgr) g_pStockMgr->ClearNews();
    if (m_list) m_list->UpdateNews(nullptr);
    if (CNewsBarGrid* grid = m_title.GetGrid()) grid->ResetView();
    m_title.Layout();
    m_title.UpdateScrollBar();
    m_title.Invalidate(FALSE);
    return 0;
}
