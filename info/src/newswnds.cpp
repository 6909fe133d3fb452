// The news pane's split window, headline list and story view.
#include "info/newswnds.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "dizi/flatscrollbar.h"
#include "dizi/fontref.h"
#include "dizi/qviconbutton.h"
#include "dizi/qvtooltip.h"
#include "info/msghtmlbuilder.h"
#include "info/headlinetip.h"
#include "info/newsdetailhtml.h"
#include "common/stock/newslists.h"
#include "info/newsmodedata.h"
#include "pages/view/paneframe.h"
#include "pages/view/panewnd.h"
#include "resources/strings.h"
#include "win32/encoding.h"
#include "win32/tooltip.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Entry numbers in the pane's colour scheme, looked up through Colour(), which takes a fixed
// colour as a stand-by for a window without a scheme.
constexpr int kBackground = 20;
constexpr int kText = 21;
constexpr int kRowEven = 58;
// The band between shaded rows is the list's ground, as in the news bar: the
// scheme's colour 59 is a light grey on which the white row text is unreadable.
constexpr int kRowOdd = kBackground;
constexpr int kSelected = 204;

constexpr int kHoverText = 202;

constexpr UINT IDS_NEWS_FIRST_TIP = 43690;
constexpr UINT IDS_NEWS_ALL_NEWS = 43692;
constexpr UINT IDS_NEWS_SYMBOL_MARK = 43694;
constexpr UINT IDS_NEWS_CATEGORY_MARK = 43695;
constexpr UINT IDS_NEWS_TIME_COLUMN = 56400;
constexpr UINT IDS_NEWS_TITLE_COLUMN = 56401;

// Gives an empty string when the resource can't be loaded.
CString Str(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

} // namespace

int NewsSplitAreas(int width, int height, int type, int topSize, int downSize, CRect areas[2]) {
    // A layout other than 2 has one area, set in by a pixel on each side.
    if (type != 2) {
        areas[0] = CRect(1, 1, width - 1, height - 1);
        return 1;
    }
    const int sum = topSize + downSize;
    // The product is formed in 64 bits, since a height times a stored share may not fit an int.
    // Height 300 with shares 1 and 2 gives c = 100: the areas then span 1 to 99 and 101 to 299.
    int c = sum != 0 ? static_cast<int>(static_cast<long long>(height) * topSize / sum) : height;
    // An upper share that rounds to nothing takes the full height instead, and areas[1] then comes
    // out empty.
    if (c == 0) c = height;
    areas[0] = CRect(1, 1, width - 1, c - 1);
    areas[1] = CRect(1, c + 1, width - 1, height - 1);
    return 2;
}

BOOL CorrectNewsSplitterY(int& y, int top, int bottom, int minTop, int minBottom) {
    // With top 0, bottom 100 and minimums 20 and 30, y = 90 leaves 10 below the bar and is moved
    // to 70; y = 5 is moved down to 20. When both sides are below their minimum the answer is
    // FALSE and y is left as it was.
    if (y - top > minTop && bottom - y < minBottom) {
        y = bottom - minBottom;
    } else if (y - top < minTop) {
        if (bottom - y > minBottom) y = top + minTop;
        else if (bottom - y < minBottom) return FALSE;
    }
    return TRUE;
}

// ---- CNewsChildWnd ----------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CNewsChildWnd, CChildPaneSplitWnd)

BOOL CNewsChildWnd::SetActive(int flag) {
    // The result tells whether the state changed; CNewsSplitWnd::SetActiveChild notifies and
    // repaints the child on TRUE alone.
    if (m_active == flag) return FALSE;
    m_active = flag;
    return TRUE;
}

void CNewsChildWnd::DrawBackground(CDC* dc, const CRect& rect) { dc->FillSolidRect(&rect, Colour(kBackground, RGB(0, 0, 0))); }

BOOL CNewsChildWnd::PreTranslateMessage(MSG* msg) {
    // MFC offers a message to the parents of its target window before dispatching it, so a click
    // on the grid or another child inside this part also makes the part active, ahead of the
    // child's own handler.
    if (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONDBLCLK) {
        if (auto* split = dynamic_cast<CNewsSplitWnd*>(GetParent())) split->SetActiveChild(this);
    }
    return CChildPaneSplitWnd::PreTranslateMessage(msg);
}

// The parent is the split window and its parent is the pane. Both steps can fail while windows are
// being set up or taken down, so callers test for null.
CNewsPaneLink* CNewsChildWnd::GetLink() const {
    CWnd* split = GetParent();
    return split ? dynamic_cast<CNewsPaneLink*>(split->GetParent()) : nullptr;
}

CNewsModeData* CNewsChildWnd::GetSettings() const {
    CNewsPaneLink* link = GetLink();
    return link ? link->GetNewsModeData() : nullptr;
}

CNewsTitleList* CNewsChildWnd::GetList() const {
    CNewsPaneLink* link = GetLink();
    return link ? link->GetHeadlineList() : nullptr;
}

CColorSet* CNewsChildWnd::GetScheme() { return GetColorSetOfWnd(this); }

COLORREF CNewsChildWnd::Colour(int entry, COLORREF fallback) {
    CColorSet* scheme = GetScheme();
    return scheme ? scheme->GetColor(entry) : fallback;
}

// The font stays with the settings' CFontRef: callers select it, put the old one back and don't
// delete it. Null comes back without a pane or settings.
CFont* CNewsChildWnd::Font(bool larger) {
    CNewsModeData* settings = GetSettings();
    if (!settings) return nullptr;
    CFontRef* ref = larger ? settings->GetLargerFont(0) : settings->GetFont(0);
    return ref ? ref->GetFont() : nullptr;
}

// ---- headline navigation --------------------------------------------------------------------------------

void NewsNavigate(int command, int pos, int count, int visible, int& selected, int& top) {
    // Plain arithmetic on row numbers, with no window involved: count is the number of headlines,
    // visible the rows that fit, and selected and top are changed in place.
    // CNewsTitleGrid::Navigate compares old and new values to decide what to repaint.
    const int n = count, v = visible;
    int& s = selected;
    int& t = top;
    // The top that puts the last headline on the last visible row: 40 for 50 headlines and 10
    // rows, 0 when the rows outnumber the headlines.
    auto lastTop = [&] { return n < v ? 0 : n - v; };
    switch (command) {
    case NEWS_NAV_LINE_UP:
        // The selection can't go higher, but a view scrolled away from it is brought back to the
        // start.
        if (s == 0) {
            if (t > 0) t = 0;
        } else if (s > 0) {
            // The selection may be out of view after scrolling. With 10 rows and top 5, going up
            // from 30 selects 29 and sets top to 20, so 29 is on the last row; going up from 5
            // selects 4 and scrolls by one.
            const int old = s;
            s = old - 1;
            if (old < t) t = s;
            else if (old >= t + v) t = s - v + 1;
            else if (old == t && t > 0) t -= 1;
        }
        break;
    case NEWS_NAV_LINE_DOWN:
        // On the last headline there is nothing further to select, but a view left far above it is
        // moved to the end.
        if (s == n - 1 && s > t + v) {
            t = lastTop();
        } else if (s < n - 1) {
            // With 10 rows and top 0, stepping down from 9 selects 10 and scrolls to top 1; a
            // selection out of view is brought back in first, as for the upward step.
            const int old = s;
            s = old + 1;
            if (old < t) t = s;
            else if (old >= t + v) t = s - v + 1;
            else if (old == t + v - 1) t += 1;
        }
        break;
    case NEWS_NAV_PAGE_UP: t = std::max(t - v, 0); break;
    // The last page is kept full. With 25 headlines and 10 rows, top 0 moves to 10, and from there
    // 5 would remain below the page, so top becomes 15 and not 20.
    case NEWS_NAV_PAGE_DOWN: t = n - t - v < v ? lastTop() : t + v; break;
    case NEWS_NAV_SEL_PAGE_UP: t = s = std::max(s - v, 0); break;
    case NEWS_NAV_SEL_PAGE_DOWN: {
        // The selection jumps a page and becomes the top row as long as a full page follows. With
        // 25 headlines and 10 rows, 3 goes to 13 for both; from 18 the target 28 is past the end,
        // so top is 15 and the last headline, 24, is selected.
        const int target = s + v;
        if (n - target >= v) {
            t = s = target;
        } else if (n < v) {
            t = 0;
            s = n - 1;
        } else {
            t = n - v;
            s = target < n ? target : n - 1;
        }
        break;
    }
    case NEWS_NAV_SCROLL_UP:
        if (t > 0) t -= 1;
        break;
    // Moves down while a full page remains below the new top, and otherwise settles on the last
    // full page.
    case NEWS_NAV_SCROLL_DOWN: t = n - t - 1 >= v ? t + 1 : lastTop(); break;
    case NEWS_NAV_SCROLL_TO:
        t = std::max(pos, 0);
        // A thumb position near the end is held back so the final page stays full: position 48 of
        // 50 headlines with 10 rows gives top 40.
        if (n > v) t = std::min(t, n - v);
        break;
    case NEWS_NAV_FIRST: t = s = 0; break;
    default: break;
    }
    // An empty list makes the paged move select n - 1 = -1; the selection goes back to 0 so that
    // it can serve as an index base.
    if (s < 0) s = 0;
}

namespace {

// "--/-- --:--" filled with a headline's month, day, hour and minute.
CString HeadlineStamp(const NewsHeadlineRecord& r, bool date, bool time) {
    const CString d = NewsFieldText(r.date, sizeof r.date), tm = NewsFieldText(r.time, sizeof r.time);
    CString md = "--/--", hm = "--:--";
    // The month is taken from characters 4 and 5 and the day from 6 and 7. A field too short for
    // that keeps its dashes. GetString() is needed because Format takes variable arguments.
    if (d.GetLength() >= 8) md.Format("%s/%s", d.Mid(4, 2).GetString(), d.Mid(6, 2).GetString());
    // "0930" becomes "09:30"; characters after the fourth are ignored.
    if (tm.GetLength() >= 4) hm.Format("%s:%s", tm.Left(2).GetString(), tm.Mid(2, 2).GetString());
    if (date && time) return md + " " + hm;
    return date ? md : hm;
}

} // namespace

// Works on the pointers fetched up front, so nothing after the settings change reads this window's
// members.
void CNewsChildWnd::HideDetail() {
    CNewsModeData* settings = GetSettings();
    CNewsPaneLink* link = GetLink();
    if (!settings || !link) return;
    link->SetShowDetail(FALSE);
    link->OnNewsSettingsChanged();
    if (auto* pane = dynamic_cast<CPaneWnd*>(link)) pane->SetPageModified(2, FALSE, FALSE);
}

// The user's choice of a headline marks the page changed at level 2.
static void MarkNewsPageChosen(CNewsChildWnd* wnd) {
    // The link and CPaneWnd are separate bases of the pane, hence the dynamic cast. A null window
    // or a pane of another kind is passed over.
    if (auto* pane = dynamic_cast<CPaneWnd*>(wnd ? wnd->GetLink() : nullptr)) pane->SetPageModified(2, FALSE, FALSE);
}

// ---- CNewsTitleGrid -------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNewsTitleGrid, CGridBaseWnd)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_CREATE()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_SHOWWINDOW()
    ON_WM_LBUTTONDBLCLK()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

CNewsTitleGrid::~CNewsTitleGrid() { delete m_tip; }

// Null until the grid has a CNewsTitleWnd as its parent; the methods here test for it because they
// also run while windows come and go.
CNewsTitleWnd* CNewsTitleGrid::GetTitleWnd() const { return dynamic_cast<CNewsTitleWnd*>(GetParent()); }

// Reads the length from the shared list at the moment of the call, since the list can change
// between two paints. Without an owner or list it is 0.
int CNewsTitleGrid::Count() const {
    CNewsTitleWnd* owner = GetTitleWnd();
    CNewsTitleList* list = owner ? owner->GetList() : nullptr;
    return list ? list->GetCount() : 0;
}

CFont* CNewsTitleGrid::RowFont() const {
    CNewsTitleWnd* owner = GetTitleWnd();
    return owner ? owner->Font(false) : nullptr;
}

int CNewsTitleGrid::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    // Mouse messages stop once the pointer has left the window, so a timer checks every 300 ms
    // whether the hover mark has to go.
    SetTimer(kHoverTimer, 300, nullptr);
    m_tip = new CToolTipCtrl;
    // A tooltip that can't be created doesn't fail the grid; PopTip and OnMouseMove test its
    // window before using it. The maximum width lets a long headline wrap.
    if (m_tip->Create(this)) m_tip->SetMaxTipWidth(600);
    return 0;
}

void CNewsTitleGrid::PopTip() {
    if (m_tip && m_tip->m_hWnd) m_tip->Pop();
}

// Paints at once instead of waiting for the next WM_PAINT, and then drops the tip, which belonged
// to a row that may have moved.
void CNewsTitleGrid::Repaint() {
    if (!m_hWnd) return;
    Invalidate(FALSE);
    UpdateWindow();
    PopTip();
}

// Measures a full-size Chinese character, since headlines may hold such text. 14 stands in before
// the window exists or when the measurement gives nothing.
int CNewsTitleGrid::GetTextHeight() {
    CFont* font = RowFont();
    if (!m_hWnd) return 14;
    CClientDC dc(this);
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const int h = dc.GetTextExtent("國").cy;
    if (old) dc.SelectObject(old);
    return h > 0 ? h : 14;
}

// Two pixels of room are added to the base height, and Layout counts the rows that fit by this
// larger value.
int CNewsTitleGrid::GetRowHeight() { return CGridBaseWnd::GetRowHeight() + 2; }

void CNewsTitleGrid::UpdateRowHeight() { SetRowTextHeight(GetTextHeight()); }

void CNewsTitleGrid::SetColumnWidthsFor(int width) {
    // DrawRowCells indexes three columns, so nothing is set until RebuildLayout has added them.
    if (GetColumnCount() < 3) return;
    CFont* font = RowFont();
    int marker = 10, time = 10, title = 10;
    if (font && m_hWnd) {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(font);
        // The marker column is fitted to ">>" except in bare full screen, where DrawRowCells draws
        // no marker.
        marker = IsInBareFullScreen() ? 10 : dc.GetTextExtent(">>").cx + 2;
        // The sample has one digit more than a real stamp, which leaves a gap before the title.
        time = dc.GetTextExtent("00/00 00:000").cx;
        if (old) dc.SelectObject(old);
        // The title gets what is left: width 400 with a marker of 18 and a time of 90 leaves 292.
        // A window narrower than the two fixed columns gives 0 instead of a negative width.
        title = std::max(width - marker - time, 0);
    }
    m_columns[0].width = marker;
    m_columns[1].width = time;
    m_columns[2].width = title;
    RefreshLayout();
    Invalidate(FALSE);
}

// Drops the rectangles of the last painting, which no longer fit after a change of size or font.
// Until a row is painted again its empty rectangles match no point, so it can't show hover or a
// tip. The three arrays are kept at one length.
void CNewsTitleGrid::EmptyHitAreas() {
    const size_t rows = static_cast<size_t>(std::max(GetVisibleRowCount() + 1, 1));
    m_markerAreas.assign(rows, CRect());
    m_timeAreas.assign(rows, CRect());
    m_titleAreas.assign(rows, CRect());
}

void CNewsTitleGrid::DrawBackground(CDC* pDC, const RECT* area) {
    CNewsTitleWnd* owner = GetTitleWnd();
    pDC->FillSolidRect(area, owner ? owner->Colour(kBackground, RGB(0, 0, 0)) : RGB(0, 0, 0));
}

// Paints one view row and, as it goes, notes where its time and title text ended up.
// HitTestHeadline reads those rectangles, so hover and tips depend on the last painting.
void CNewsTitleGrid::DrawRowCells(int row, const RECT* rowRect, CDC* pDC) {
    CNewsTitleWnd* owner = GetTitleWnd();
    if (!owner) return;
    CNewsTitleList* list = owner->GetList();
    const int n = list ? list->GetCount() : 0;
    const int i = m_top + row;
    // Rows past the last headline have no entry; they still get their shaded ground so that the
    // pane is filled.
    const CNewsTitleItem* e = i < n ? list->GetEntry(i) : nullptr;
    // The base class may ask for a row beyond those that EmptyHitAreas sized for. Testing one
    // array is enough, because the three grow together.
    if (static_cast<size_t>(row) >= m_timeAreas.size()) {
        m_markerAreas.resize(row + 1);
        m_timeAreas.resize(row + 1);
        m_titleAreas.resize(row + 1);
    }
    // A headline brings its own shade, so its band doesn't change when newer ones push it down.
    // Empty rows alternate by position.
    const bool shade = e ? e->Shade != 0 : (i % 2 == 0);
    pDC->FillSolidRect(rowRect, owner->Colour(shade ? kRowEven : kRowOdd, RGB(0, 0, 0)));
    // m_selected counts in the list and row in the view, hence the subtraction; a selection out of
    // view matches no row.
    const bool selected = row == m_selected - m_top;
    CRect cells[3];
    for (int c = 0; c < 3; ++c) cells[c] = CRect(m_columns[c].rect.left, rowRect->top, m_columns[c].rect.right, rowRect->bottom);
    // The bar shows while the list has the focus look. Without it the ">>" marker alone shows the
    // choice.
    if (selected && m_focusLook)
        for (const CRect& cell : cells) pDC->FillSolidRect(&cell, owner->Colour(kSelected, RGB(0, 0, 128)));
    CFont* font = RowFont();
    CFont* old = font ? pDC->SelectObject(font) : nullptr;
    const bool hover = row == m_hover;
    const COLORREF ink = owner->Colour(hover ? kHoverText : kText, RGB(255, 255, 255));
    pDC->SetTextColor(ink);
    pDC->SetBkMode(TRANSPARENT);
    if (selected && !IsInBareFullScreen())
        pDC->DrawText(">>", &cells[0], DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Emptied first, so a row that has lost its headline can't be hit where its old text was.
    m_markerAreas[row].SetRectEmpty();
    m_timeAreas[row].SetRectEmpty();
    m_titleAreas[row].SetRectEmpty();
    if (e) {
        NewsHeadlineRecord r{};
        list->GetTitle(i, &r);
        pDC->DrawText(HeadlineStamp(r, true, true), &cells[1], DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        CString title = e->TitleText();
        title.Trim();
        // Selected further down for the hover lines and taken out of the DC again before the block
        // ends, since a pen must not be destroyed while selected.
        CPen pen(PS_SOLID, 1, owner->Colour(kText, RGB(255, 255, 255)));
        CPen* oldPen = nullptr;
        if (hover && !title.IsEmpty()) {
            oldPen = pDC->SelectObject(&pen);
            pDC->MoveTo(cells[1].left, cells[1].bottom - 1);
            pDC->LineTo(cells[1].right, cells[1].bottom - 1);
        }
        m_timeAreas[row] = cells[1];
        pDC->DrawText(title, &cells[2], DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        // The line and the hit area cover the text and not the whole cell: a title 80 wide in a
        // cell of 200 gives 80, and one 300 wide is held to 200.
        const int width = std::min(static_cast<int>(pDC->GetTextExtent(title).cx), cells[2].Width());
        if (hover) {
            // The time's line may have selected the pen already. Selecting it twice would make
            // oldPen the pen itself, and the DC would never get its own pen back.
            if (!oldPen) oldPen = pDC->SelectObject(&pen);
            pDC->MoveTo(cells[2].left, cells[2].bottom - 1);
            pDC->LineTo(cells[2].left + width, cells[2].bottom - 1);
        }
        if (oldPen) pDC->SelectObject(oldPen);
        m_titleAreas[row] = CRect(cells[2].left, cells[2].top, cells[2].left + width, cells[2].bottom);
    }
    if (old) pDC->SelectObject(old);
}

// Changes of top go through here where the headline shown there has to be remembered, so that
// KeepPosition can find it after the list has moved.
void CNewsTitleGrid::SetTop(int top) {
    m_top = top;
    RememberTop();
}

void CNewsTitleGrid::RememberSelected() {
    CNewsTitleWnd* owner = GetTitleWnd();
    CNewsTitleList* list = owner ? owner->GetList() : nullptr;
    // The index is checked against the list first: if the list has shrunk, the earlier record is
    // kept and can still be looked up later.
    if (list && m_selected < list->GetCount()) {
        NewsHeadlineRecord r{};
        if (list->GetTitle(m_selected, &r)) m_selectedRecord = r;
    }
}

void CNewsTitleGrid::RememberTop() {
    CNewsTitleWnd* owner = GetTitleWnd();
    CNewsTitleList* list = owner ? owner->GetList() : nullptr;
    if (list && m_top < list->GetCount()) {
        NewsHeadlineRecord r{};
        // Copied into the member after a successful read, so a failed one doesn't wipe out the
        // remembered headline.
        if (list->GetTitle(m_top, &r)) m_topRecord = r;
    }
}

void CNewsTitleGrid::Navigate(int command, int pos) {
    CNewsTitleWnd* owner = GetTitleWnd();
    CNewsModeData* settings = owner ? owner->GetSettings() : nullptr;
    if (!owner || !owner->GetList() || !settings) return;
    const int n = Count(), v = GetVisibleRowCount();
    // The values before the move decide how much is repainted and whether the story follows.
    const int oldS = m_selected, oldT = m_top;
    int s = m_selected, t = m_top;
    NewsNavigate(command, pos, n, v, s, t);
    m_selected = s;
    if (t != oldT) SetTop(t);
    if (command == NEWS_NAV_LINE_UP || command == NEWS_NAV_LINE_DOWN) {
        // A scrolled view has new text in its rows and is painted whole. If the selection alone
        // moved, the old and new rows are enough, which avoids flicker when an arrow key is held
        // down.
        if (t != oldT) {
            Repaint();
        } else if (s != oldS) {
            InvalidateRow(oldS - t, TRUE);
            InvalidateRow(s - t, TRUE);
            // The hovered row and its neighbour are painted as well, so their hover lines stay in
            // step with the moved selection.
            if (m_hover >= 0) {
                InvalidateRow(m_hover, TRUE);
                InvalidateRow(command == NEWS_NAV_LINE_UP ? m_hover + 1 : m_hover - 1, TRUE);
            }
            PopTip();
        }
    } else if (command == NEWS_NAV_SCROLL_UP || command == NEWS_NAV_SCROLL_DOWN) {
        if (t != oldT) Repaint();
        else Invalidate(FALSE);
    } else {
        if (command == NEWS_NAV_SCROLL_TO || command == NEWS_NAV_FIRST) PopTip();
        Invalidate(FALSE);
    }
    const bool opens = command == 1 || command == 2 || command == 5 || command == 6 || command == 9 || command == 11;
    // For the listed commands the story follows the selection when it is on show beside the list.
    // FALSE is passed here, while OpenHeadline and Enter pass TRUE for a story asked for directly.
    if (opens && settings->GetType() == 2 && settings->GetShowDetailWnd() && m_selected != oldS)
        if (CNewsPaneLink* link = owner->GetLink()) link->ShowArticle(m_selected, FALSE);
    RememberSelected();
}

// Indexes go stale when headlines are added on top, so the remembered records are looked up again:
// with two new ones, a selection at 3 is found at 5. A headline that is gone falls back to 0.
void CNewsTitleGrid::KeepPosition() {
    CNewsTitleWnd* owner = GetTitleWnd();
    CNewsTitleList* list = owner ? owner->GetList() : nullptr;
    if (!list) return;
    auto find = [&](NewsHeadlineRecord& r) {
        // A blank provider marks an empty record, as ClearRecords leaves it; there is nothing to
        // look for.
        if (r.provider[0] == 0) return 0;
        return std::max(list->FindTitle(&r), 0);
    };
    // Position 0 is left alone, so a view resting on the newest headline stays on the newest one
    // instead of following the old one down.
    if (m_selected != 0) m_selected = find(m_selectedRecord);
    if (m_top != 0) SetTop(find(m_topRecord));
}

// Takes the height as an argument, so a caller can fit the rows to a size it already knows.
void CNewsTitleGrid::FitSelection(int height) {
    const int n = Count(), v = GetVisibleRowCount(height);
    // No empty rows are left at the end: with 20 headlines, 10 rows and top 15, top goes back to
    // 10. Otherwise a selection below the view is brought to the last row, so selection 14 with
    // top 0 gives top 5.
    if (n - m_top < v) SetTop(n < v ? 0 : n - v);
    else if (v > 0 && m_selected - m_top >= v) SetTop(m_top + m_selected - m_top - v + 1);
    Invalidate(FALSE);
}

// Forgets the headlines but not the row numbers; a later KeepPosition then sends positions other
// than 0 back to the start.
void CNewsTitleGrid::ClearRecords() {
    std::memset(&m_selectedRecord, 0, sizeof m_selectedRecord);
    std::memset(&m_topRecord, 0, sizeof m_topRecord);
}

void CNewsTitleGrid::ResetView() {
    m_selected = m_top = 0;
    m_hover = -1;
    ClearRecords();
    if (m_hWnd) Invalidate(FALSE);
}

// The caller has no row numbers for the new list. Index 1 merely stands for "not at the start",
// because KeepPosition skips the lookup at 0; CNewsTitleWnd::SetState makes that call next.
void CNewsTitleGrid::SetRecords(const NewsHeadlineRecord& selected, const NewsHeadlineRecord& top) {
    m_selectedRecord = selected;
    m_topRecord = top;
    // found again by the next KeepPosition
    m_selected = selected.provider[0] ? 1 : 0;
    m_top = top.provider[0] ? 1 : 0;
}

void CNewsTitleGrid::SetFocusLook(BOOL on) {
    // Called from focus changes and from SetActiveChild, often with the same value; an unchanged
    // look costs no painting.
    if (m_focusLook == on) return;
    m_focusLook = on;
    if (m_hWnd) InvalidateRow(m_selected - m_top, TRUE);
}

void CNewsTitleGrid::SetSelection(int index) {
    const int n = Count();
    // An index out of range is ignored, and CNewsTitleWnd::Select notices that by reading the
    // selection back.
    if (index < 0 || index >= n) return;
    m_selected = index;
    const int v = std::max(GetVisibleRowCount(), 1);
    // Scrolls no further than needed: with 10 rows and top 0, index 12 gives top 3, which puts it
    // on the last row. The row count is taken as at least 1, so a tiny window still lands on the
    // selection.
    if (m_selected < m_top) SetTop(m_selected);
    else if (m_selected >= m_top + v) SetTop(m_selected - v + 1);
    RememberSelected();
    Invalidate(FALSE);
}

void CNewsTitleGrid::OpenHeadline(int index) {
    CNewsTitleWnd* owner = GetTitleWnd();
    CNewsModeData* settings = owner ? owner->GetSettings() : nullptr;
    if (!settings) return;
    // Type 1 has no story beside the list and uses the main frame's message window; type 2 shows
    // the story in the pane.
    if (settings->GetType() == 1) {
        ShowInMessageWindow(index);
    } else if (settings->GetType() == 2) {
        // RememberSelected works on m_selected, so the index is put there for the moment of the
        // call. The record has to be stored before ShowArticle, since new parts are given the
        // remembered headline through GetState.
        const int keep = m_selected;
        m_selected = index;
        RememberSelected();
        m_selected = keep;
        // showing the story may rebuild the pane's parts (this grid with them)
        if (CNewsPaneLink* link = owner->GetLink()) link->ShowArticle(index, TRUE);
    }
}

void CNewsTitleGrid::ShowInMessageWindow(int index) {
    // The same brief swap as in OpenHeadline: the record of the shown headline is remembered and
    // the selection itself stays where it was.
    const int keep = m_selected;
    m_selected = index;
    RememberSelected();
    m_selected = keep;
    CNewsTitleWnd* owner = GetTitleWnd();
    CNewsTitleList* list = owner ? owner->GetList() : nullptr;
    const CNewsTitleItem* e = list ? list->GetEntry(index) : nullptr;
    if (!e) return;
    // The main frame's message window shows the story with its symbol links.
    if (CMsgHtmlBuilder* message = FindMsgHtmlBuilder(this))
        if (!message->IsSaving()) message->SetMessage(&e->Record, BuildSymbolLinks(index));
}

CString CNewsTitleGrid::BuildSymbolLinks(int index) {
    CNewsTitleWnd* owner = GetTitleWnd();
    CNewsTitleList* list = owner ? owner->GetList() : nullptr;
    const CNewsTitleItem* e = list ? list->GetEntry(index) : nullptr;
    return e ? BuildMsgSymbolLinks(e->SymbolsText) : CString();
}

// Looks through the full row rectangles, so a click beside the text still chooses the row.
// HitTestHeadline is stricter and serves hover and tips.
int CNewsTitleGrid::RowFromPoint(CPoint point) {
    const int rows = GetVisibleRowCount();
    for (int r = 0; r < rows; ++r) {
        CRect rect;
        if (GetRowRect(r, &rect) && rect.PtInRect(point)) return r;
    }
    return -1;
}

// Gives a list index, not a view row. The rectangles come from the last painting, so rows not yet
// painted match nothing.
int CNewsTitleGrid::HitTestHeadline(CPoint point) const {
    for (size_t r = 0; r < m_timeAreas.size(); ++r)
        if (m_timeAreas[r].PtInRect(point) || m_titleAreas[r].PtInRect(point)) return m_top + static_cast<int>(r);
    return -1;
}

CString CNewsTitleGrid::TipText(int index) const {
    CNewsTitleWnd* owner = GetTitleWnd();
    CNewsTitleList* list = owner ? owner->GetList() : nullptr;
    NewsHeadlineRecord r{};
    // The list may have changed since the tip's tool was set up, so the index is tested again
    // through GetTitle before GetEntry is used.
    if (!list || !list->GetTitle(index, &r)) return CString();
    CString text = HeadlineStamp(r, true, true) + " " + list->GetEntry(index)->TitleText();
    text.TrimRight();
    // Cut by characters and not by bytes, so a double-byte character isn't split at the limit of
    // 80.
    return NewsLeftCharacters(text, 80);
}

INT_PTR CNewsTitleGrid::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    const int index = HitTestHeadline(point);
    // The rectangles may stem from a longer list, so the index is checked against the present
    // count.
    if (index < 0 || index >= Count()) return -1;
    CRect rect;
    // MFC declares this method const while GetRowRect isn't, hence the cast. The whole row is the
    // tool's area and the list index its id, which OnToolTipText turns back into text.
    if (!const_cast<CNewsTitleGrid*>(this)->GetRowRect(index - m_top, &rect)) return -1;
    return CHeadlineRowTip::FillTool(m_hWnd, index, rect, pTI);
}

void CNewsTitleGrid::UpdateTitleTipTool(CPoint point) {
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    // The row's tool is worked out by the same hit test that MFC would use; -1 tells the tip that
    // no headline is under the pointer.
    const INT_PTR tool = OnToolHitTest(point, &ti);
    m_rowTip.Follow(m_tip, m_hWnd, tool, ti);
}

BOOL CNewsTitleGrid::OnToolTipText(UINT, NMHDR* hdr, LRESULT* result) {
    return hdr ? m_rowTip.Answer(hdr, TipText(static_cast<int>(hdr->idFrom)), result) : FALSE;
}

void CNewsTitleGrid::UpdateHover(CPoint point) {
    // Comes before the early return below: after scrolling, the same row can hold another
    // headline, and the tip has to follow that.
    UpdateTitleTipTool(point);
    const int index = HitTestHeadline(point);
    const int row = index >= 0 ? index - m_top : -1;
    if (row == m_hover) return;
    const int old = m_hover;
    m_hover = row;
    // The old and new rows alone are repainted, and at once, so the line doesn't trail behind the
    // pointer.
    if (old >= 0) InvalidateRow(old, TRUE);
    if (row >= 0) InvalidateRow(row, TRUE);
    UpdateWindow();
}

void CNewsTitleGrid::OnMouseMove(UINT flags, CPoint point) {
    if (m_tip && m_tip->m_hWnd) {
        // The tooltip sees no mouse messages of its own accord; it is handed a copy, rebuilt from
        // the handler's arguments.
        MSG msg{m_hWnd, WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y), 0, {point.x, point.y}};
        m_tip->RelayEvent(&msg);
    }
    UpdateHover(point);
    CGridBaseWnd::OnMouseMove(flags, point);
}

BOOL CNewsTitleGrid::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
    CPoint point;
    ::GetCursorPos(&point);
    // WM_SETCURSOR carries no position, so the pointer is read from the screen and converted to
    // the grid's coordinates.
    ScreenToClient(&point);
    UpdateHover(point);
    return CGridBaseWnd::OnSetCursor(wnd, hit, message);
}

void CNewsTitleGrid::OnTimer(UINT_PTR id) {
    if (id != kHoverTimer) return;
    if (m_hover < 0) return;
    CPoint point;
    ::GetCursorPos(&point);
    CWnd* under = CWnd::WindowFromPoint(point);
    // Covers a pointer that left for another window, including one lying on top of the grid. The
    // hover row is cleared before the repaint, so DrawRowCells draws it plain.
    if (under != this) {
        const int old = m_hover;
        m_hover = -1;
        InvalidateRow(old, TRUE);
    }
}

void CNewsTitleGrid::OnSize(UINT type, int cx, int cy) {
    CGridBaseWnd::OnSize(type, cx, cy);
    // A minimised or empty window has no rows to fit; adjusting top to it would lose the reader's
    // place.
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    // Top is set for the new height before the hit areas are sized, and the painting that follows
    // fills them again.
    FitSelection(cy);
    EmptyHitAreas();
}

void CNewsTitleGrid::OnShowWindow(BOOL show, UINT status) {
    CWnd::OnShowWindow(show, status);
    if (show) EmptyHitAreas();
}

// Selects the row, opens its story and then sorts out the focus. Opening may replace the pane's
// parts, this grid included, so what is needed afterwards is fetched beforehand.
void CNewsTitleGrid::OnLButtonDown(UINT flags, CPoint point) {
    CNewsTitleWnd* owner = GetTitleWnd();
    const int r = RowFromPoint(point);
    // Empty rows below the last headline choose nothing, though a click there still moves the
    // focus.
    if (owner && r >= 0 && m_top + r < Count()) {
        m_selected = m_top + r;
        Invalidate(FALSE);
        RememberSelected();
        CNewsPaneLink* link = owner->GetLink();
        // The flag is shared with the owner and outlives it; the owner's destructor sets it to
        // false, which is how the rebuild is noticed.
        const std::shared_ptr<bool> alive = owner->Alive();
        OpenHeadline(m_selected);
        if (!*alive) {   // the parts were rebuilt: the new list takes the focus
            if (auto* pane = dynamic_cast<CPaneWnd*>(link)) pane->SetPageModified(2, FALSE, FALSE);
            // From here to the return only local variables are used, since the grid itself may be
            // gone. For the same reason the base handler isn't called.
            if (CNewsModeData* settings = link ? link->GetNewsModeData() : nullptr; settings && settings->GetType() == 2) {
                link->FocusChild(1);
                link->SetDetailFocusLook(FALSE);
            }
            return;
        }
        MarkNewsPageChosen(owner);
    }
    if (owner && owner->GetLink()) {
        CNewsModeData* settings = owner->GetSettings();
        // With a story beside the list the keyboard goes to the list window, whose key handler
        // moves the selection.
        if (settings && settings->GetType() == 2) owner->SetFocus();
        owner->GetLink()->SetDetailFocusLook(FALSE);
    }
    CGridBaseWnd::OnLButtonDown(flags, point);
}

void CNewsTitleGrid::OnLButtonDblClk(UINT flags, CPoint point) {
    CNewsTitleWnd* owner = GetTitleWnd();
    CNewsModeData* settings = owner ? owner->GetSettings() : nullptr;
    const int r = RowFromPoint(point);
    CNewsTitleList* list = owner ? owner->GetList() : nullptr;
    NewsHeadlineRecord rec{};
    // The first click of the pair has already remembered its headline. Equal serials mean the
    // double click hit that same headline, which hides the story again when it stands beside the
    // list.
    if (settings && list && r >= 0 && list->GetTitle(m_top + r, &rec) && rec.serial == m_selectedRecord.serial &&
        settings->GetShowDetailWnd()) {
        if (settings->GetType() == 2) owner->HideDetail();
        MarkNewsPageChosen(owner);
    }
    if (owner && ::IsWindow(owner->m_hWnd)) owner->SetFocus();
    CGridBaseWnd::OnLButtonUp(flags, point);
}

// ---- CNewsTitleWnd ------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CNewsTitleWnd, CNewsChildWnd)

BEGIN_MESSAGE_MAP(CNewsTitleWnd, CNewsChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEWHEEL()
    ON_COMMAND(CNewsTitleWnd::kFirstId, OnFirst)
END_MESSAGE_MAP()

CNewsTitleWnd::~CNewsTitleWnd() {
    *m_alive = false;
    // The child objects belong to this window. Any of them may still be null if OnCreate gave up
    // early, which delete allows.
    delete m_grid;
    delete m_firstTip;
    delete m_first;
    delete m_scroll;
}

// A class of its own without class style, cursor, brush or icon: the grid
// sets its cursor and the window paints its whole area.
BOOL CNewsTitleWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Registered on first use and shared by later windows. A class name given by the caller has
    // priority.
    static LPCSTR bareClass = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
    if (!cs.lpszClass) cs.lpszClass = bareClass;
    // Keeps this window's painting off its children.
    cs.style |= WS_CLIPCHILDREN;
    return CNewsChildWnd::PreCreateWindow(cs);
}

// The scroll bar, grid and button must exist before RebuildLayout, because Layout shows, hides and
// moves the three. A return of -1 makes Windows abandon the creation; the destructor then frees
// what was made.
int CNewsTitleWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    CColorSet* scheme = GetScheme();
    // Style 1 serves when no scheme is found.
    const int style = scheme ? scheme->GetStyle() : 1;
    CRect none(0, 0, 0, 0);
    m_scroll = new CFlatScrollbar;
    if (!m_scroll->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | 0x301, none, this, kScrollId, nullptr, style))
        return -1;
    m_grid = CreateGrid();
    if (!m_grid || !m_grid->CreateGrid(this, none, kGridId)) return -1;
    m_grid->SetHeaderShown(FALSE);
    m_grid->SetResizable(FALSE);
    m_first = new CQVIconButton;
    if (!m_first->Create("", WS_CHILD | WS_VISIBLE | BS_CENTER, none, this, kFirstId)) return -1;
    m_first->SetBitmap(57, 16, 16, 9, RGB(192, 192, 192));
    m_first->SetDisplayStyle(2, TRUE);
    // The button must not take the focus, or the arrow keys would stop reaching the list.
    m_first->SetNoFocus(TRUE);
    m_firstTip = new CQVToolTip;
    if (!m_firstTip->Create(this)) return -1;
    m_firstTip->AddWindowTool(m_first, Str(IDS_NEWS_FIRST_TIP));
    // The row height comes first, since Layout divides by it to see whether a scroll bar is
    // needed.
    m_grid->UpdateRowHeight();
    RebuildLayout();
    return 0;
}

void CNewsTitleWnd::OnDestroy() {
    if (m_firstTip && m_firstTip->m_hWnd) m_firstTip->DestroyWindow();
    if (m_grid && m_grid->m_hWnd) m_grid->DestroyWindow();
    CWnd::OnDestroy();
}

void CNewsTitleWnd::RebuildLayout() {
    if (!m_grid) return;
    m_grid->RemoveAllColumns();
    // The width of 10 is a placeholder; Layout sets the real widths through SetColumnWidthsFor.
    m_grid->AddColumn("", 10);
    m_grid->AddColumn(Str(IDS_NEWS_TIME_COLUMN), 10);
    m_grid->AddColumn(Str(IDS_NEWS_TITLE_COLUMN), 10);
    m_grid->SetFixedColumnCount(3);
    m_grid->SetScrollColumn(3);
    Layout();
    UpdateScrollBar();
}

void CNewsTitleWnd::OnFontChanged() {
    if (!m_grid) return;
    // A font change can arrive before the columns are there, and the later steps count on three of
    // them.
    if (m_grid->GetColumnCount() < 3) RebuildLayout();
    m_grid->UpdateRowHeight();
    Layout();
    CRect client;
    GetClientRect(&client);
    // Fitted to the height below the caption, which has itself changed with the larger font. Row
    // height and layout must be up to date by now.
    m_grid->FitSelection(std::max(client.Height() - GetCaptionHeight(), 0));
    m_grid->EmptyHitAreas();
    UpdateScrollBar();
    Invalidate(FALSE);
}

// One row is the least the split window leaves to the list.
int CNewsTitleWnd::GetMinHeight() { return m_grid ? m_grid->GetRowHeight() : 1; }

int CNewsTitleWnd::GetRowHeight() const { return m_grid ? m_grid->GetRowHeight() : 1; }

int CNewsTitleWnd::GetCaptionHeight() const {
    CNewsModeData* settings = GetSettings();
    // A height of 0 means no caption; PaintCaption, RepaintCaption and Layout all go by that.
    if (!settings || !settings->GetShowTitle() || !m_hWnd) return 0;
    CFont* font = const_cast<CNewsTitleWnd*>(this)->Font(true);
    if (!font) return 0;
    CClientDC dc(const_cast<CNewsTitleWnd*>(this));
    CFont* old = dc.SelectObject(font);
    const int h = dc.GetTextExtent("國").cy;
    if (old) dc.SelectObject(old);
    // Eight pixels of room around the text: a font 16 high gives a caption of 24.
    return h + 8;
}

// Places the caption, grid, button and scroll bar. It runs on a change of size, font, caption or
// list length, because the length decides whether the bar is shown.
void CNewsTitleWnd::Layout() {
    if (!m_grid || !m_grid->m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    const int c = GetCaptionHeight();
    CRect none(0, 0, 0, 0);
    auto hide = [&](CWnd* wnd) {
        wnd->MoveWindow(&none, FALSE);
        wnd->ShowWindow(SW_HIDE);
    };
    // If not even one row fits under the caption, the children are hidden instead of being
    // squeezed.
    if (h - c < GetMinHeight()) {
        hide(m_first);
        hide(m_scroll);
        hide(m_grid);
        return;
    }
    const int rowHeight = std::max(m_grid->GetRowHeight(), 1);
    const int n = m_grid->Count();
    // Height 200 with a caption of 24 and rows of 20 has room for 8 whole rows: the ninth headline
    // brings the bar. The row height is held to at least 1 to avoid a division by zero.
    const bool bar = (h - c) / rowHeight < n;
    const bool bare = m_grid->IsBare();
    int gridWidth = w;
    if (bar) {
        // The bar takes 16 pixels from the grid, except in the bare look, where the grid keeps the
        // full width. The button for the first headline is the square above the bar.
        gridWidth = bare ? w : w - 16;
        m_first->MoveWindow(CRect(w - 16, c, w, c + 16), FALSE);
        m_scroll->MoveWindow(CRect(w - 16, c + 16, w, h), FALSE);
        m_first->ShowWindow(SW_SHOW);
        m_scroll->ShowWindow(SW_SHOW);
    } else {
        hide(m_first);
        hide(m_scroll);
    }
    m_grid->MoveWindow(CRect(0, c, std::max(gridWidth, 0), h), FALSE);
    m_grid->ShowWindow(SW_SHOW);
    // Column widths follow the grid's width, so they are set after it is known.
    m_grid->SetColumnWidthsFor(gridWidth);
    UpdateScrollBar();
}

void CNewsTitleWnd::UpdateScrollBar() {
    if (!m_scroll || !m_scroll->m_hWnd || !m_grid) return;
    const int n = m_grid->Count(), v = m_grid->GetVisibleRowCount();
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    // Range and page work together as in a standard scroll bar: 50 headlines give 0 to 49, and
    // with a page of 10 the position stops at 40, the last full page.
    info.nMax = std::max(n - 1, 0);
    info.nPos = m_grid->GetTop();
    // Without a usable row count the page size is left as it was.
    if (v != 0 && v != -1) {
        info.fMask |= SIF_PAGE;
        info.nPage = static_cast<UINT>(v);
    }
    m_scroll->SetScrollInfo(&info, TRUE);
}

void CNewsTitleWnd::RepaintCaption() {
    const int c = GetCaptionHeight();
    if (c <= 0 || !m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    CRect bar(client.left, client.top, client.right, client.top + c);
    InvalidateRect(&bar, FALSE);
}

CString CNewsTitleWnd::CaptionText() const {
    CNewsModeData* settings = GetSettings();
    CString text;
    CNewsFilterList filter;
    // Without settings, a stock manager or a filter list no names are gathered, and the caption
    // falls back to the text for all news.
    if (settings && g_pStockMgr && g_pStockMgr->FillNewsFilterList(&filter)) {
        const CStringArray& chosen = settings->GetProviderList();
        // Names appear in the order of the filter list; a chosen code that the list doesn't hold
        // is left out.
        for (int k = 0; k < filter.GetProviderCount(); ++k) {
            NewsProviderRecord p;
            if (!filter.GetProvider(k, &p)) continue;
            const CString code = NewsFieldText(p.code, sizeof p.code);
            for (INT_PTR i = 0; i < chosen.GetSize(); ++i)
                if (chosen[i] == code) text += NewsFieldText(p.name, sizeof p.name) + "  ";
        }
    }
    if (text.IsEmpty()) text = Str(IDS_NEWS_ALL_NEWS);
    if (settings && settings->GetFilterCat()) text += Str(IDS_NEWS_CATEGORY_MARK);
    if (settings && settings->GetFilterSymbol()) text += Str(IDS_NEWS_SYMBOL_MARK);
    return text + " ";
}

void CNewsTitleWnd::PaintCaption(CDC* dc, const CRect& client) {
    // The ground is painted even without a caption, since the class has no brush and the area may
    // be bare when the children are hidden.
    DrawBackground(dc, client);
    const int c = GetCaptionHeight();
    if (c <= 0) return;
    CFont* larger = Font(true);
    CFont* old = larger ? dc->SelectObject(larger) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(Colour(kText, RGB(255, 255, 255)));
    CRect bar(client.left + 2, client.top, client.right, client.top + c);
    dc->DrawText(CaptionText(), &bar, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (old) dc->SelectObject(old);
}

void CNewsTitleWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // the children paint their own areas
    for (CWnd* child : {static_cast<CWnd*>(m_grid), static_cast<CWnd*>(m_scroll), static_cast<CWnd*>(m_first)}) {
        if (!child || !child->m_hWnd || !child->IsWindowVisible()) continue;
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        // Child rectangles come in screen coordinates and are converted before being cut out of
        // the clip area, so the caption's background doesn't flicker over the children.
        dc.ExcludeClipRect(&r);
    }
    PaintCaption(&dc, client);
}

void CNewsTitleWnd::Print(CDC* dc, double scale) {
    CRect client;
    GetClientRect(&client);
    PaintCaption(dc, client);
    auto shifted = [&](CWnd* child, auto&& paint) {
        if (!child || !child->m_hWnd || !child->IsWindowVisible()) return;
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        const CPoint org = dc->GetViewportOrg();
        // A child draws from its own 0,0, so the origin is moved to its place, scaled to the
        // target: with scale 2, a grid 24 below the top starts 48 lower. The origin is put back
        // before the next child.
        dc->SetViewportOrg(org.x + static_cast<int>(r.left * scale), org.y + static_cast<int>(r.top * scale));
        paint(r);
        dc->SetViewportOrg(org);
    };
    shifted(m_grid, [&](const CRect&) { m_grid->OnDraw(dc); });
    shifted(m_first, [&](const CRect& r) { m_first->Printing(dc, 0, 0, r.Width(), r.Height()); });
    // The scroll bar is given the scale and works out its own place.
    if (m_scroll && m_scroll->m_hWnd && m_scroll->IsWindowVisible()) m_scroll->PrintingAt(dc, scale);
}

void CNewsTitleWnd::DrawTo(CDC* dc, int x, int y) {
    const CPoint old = dc->GetViewportOrg();
    dc->SetViewportOrg(old.x + x, old.y + y);
    Print(dc, 1.0);
    dc->SetViewportOrg(old);
}

void CNewsTitleWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // Minimising would otherwise hide the children and disturb the top row.
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    Layout();
}

int CNewsTitleWnd::GetSelected() const { return m_grid ? m_grid->GetSelected() : -1; }

int CNewsTitleWnd::GetSelectedIndex() const {
    if (!m_grid) return -1;
    CNewsTitleList* list = GetList();
    if (!list) return 0;
    // The remembered headline is looked up afresh, so the answer can differ from GetSelected()
    // when the list has moved. FindTitle takes a non-const pointer, hence the copy.
    NewsHeadlineRecord r = m_grid->SelectedRecord();
    return list->FindTitle(&r);
}

int CNewsTitleWnd::GetTop() const { return m_grid ? m_grid->GetTop() : -1; }

int CNewsTitleWnd::GetVisibleRowCount() const { return m_grid ? m_grid->GetVisibleRowCount() : -1; }

void CNewsTitleWnd::Select(int index) {
    if (!m_grid) return;
    m_grid->SetSelection(index);
    // SetSelection ignores an index out of range; then nothing is opened.
    if (m_grid->GetSelected() != index) return;
    const std::shared_ptr<bool> alive = Alive();
    m_grid->OpenHeadline(index);
    // Opening the headline may have replaced this window, and no member may be touched after that.
    if (!*alive) return;
    UpdateScrollBar();
    RepaintCaption();
}

void CNewsTitleWnd::OpenSelected(int index) {
    CNewsModeData* settings = GetSettings();
    if (!settings || !m_grid) return;
    if (settings->GetType() == 1) {
        m_grid->ShowInMessageWindow(index);
    } else if (settings->GetType() == 2) {
        // Opening the same headline again while its story is shown closes it, so Enter works as a
        // switch.
        if (index == m_lastOpened && settings->GetShowDetailWnd()) {
            HideDetail();
        } else {
            // Stored before ShowArticle, because SetLayout reads it from the old list and hands it
            // to the new one.
            m_lastOpened = index;
            if (CNewsPaneLink* link = GetLink()) link->ShowArticle(index, TRUE);
        }
    }
}

void CNewsTitleWnd::GoToFirst() {
    if (!m_grid) return;
    m_grid->Navigate(NEWS_NAV_FIRST);
    CNewsModeData* settings = GetSettings();
    // Navigate may not have moved the selection, so the newest story is asked for here explicitly;
    // an empty list has none.
    if (settings && settings->GetType() == 2 && settings->GetShowDetailWnd() && m_grid->Count() > 0)
        if (CNewsPaneLink* link = GetLink()) link->ShowArticle(0, FALSE);
    RepaintCaption();
    if (m_scroll && m_scroll->m_hWnd) m_scroll->SetScrollPos(0, TRUE);
}

void CNewsTitleWnd::OnFirst() { GoToFirst(); }

void CNewsTitleWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    if (!m_grid) return;
    const int before = m_grid->GetTop();
    switch (code) {
    case SB_LINEUP: m_grid->Navigate(NEWS_NAV_SCROLL_UP); break;
    case SB_LINEDOWN: m_grid->Navigate(NEWS_NAV_SCROLL_DOWN); break;
    case SB_PAGEUP: m_grid->Navigate(NEWS_NAV_PAGE_UP); break;
    case SB_PAGEDOWN: m_grid->Navigate(NEWS_NAV_PAGE_DOWN); break;
    case SB_THUMBPOSITION:
    // The thumb position is used directly as the top row, which matches the range set in
    // UpdateScrollBar.
    case SB_THUMBTRACK: m_grid->Navigate(NEWS_NAV_SCROLL_TO, static_cast<int>(pos)); break;
    // Other codes, such as the end of a scroll, move nothing and need no update.
    default: return;
    }
    UpdateScrollBar();
    if (m_grid->GetTop() != before) RepaintCaption();
}

void CNewsTitleWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (!m_grid) return;
    const int before = m_grid->GetTop();
    CNewsModeData* settings = GetSettings();
    switch (key) {
    case VK_UP: m_grid->Navigate(NEWS_NAV_LINE_UP); break;
    case VK_DOWN: m_grid->Navigate(NEWS_NAV_LINE_DOWN); break;
    case VK_PRIOR: m_grid->Navigate(NEWS_NAV_SEL_PAGE_UP); break;
    case VK_NEXT: m_grid->Navigate(NEWS_NAV_SEL_PAGE_DOWN); break;
    case VK_RETURN: {
        // The link is read now because it is needed even if opening the story does away with this
        // window.
        CNewsPaneLink* link = GetLink();
        const std::shared_ptr<bool> alive = Alive();
        OpenSelected(m_grid->GetSelected());
        if (auto* pane = dynamic_cast<CPaneWnd*>(link)) pane->SetPageModified(2, FALSE, FALSE);
        if (!*alive) {   // the parts were rebuilt: the new list takes the focus
            if (link) link->FocusChild(1);
            // Returns without the base call, since this object may no longer exist.
            return;
        }
        SetFocus();
        break;
    }
    case VK_ESCAPE:
        // hides the story without marking the page as a choice would
        if (CNewsPaneLink* link = GetLink(); link && settings && settings->GetType() == 2 && settings->GetShowDetailWnd()) {
            link->SetShowDetail(FALSE);
            link->OnNewsSettingsChanged();
        }
        break;
    case VK_SPACE:
        // When the focus has been passed on, the key is used up here; otherwise it goes on to the
        // base class.
        if (CNewsPaneLink* link = GetLink(); link && link->FocusChild(4)) return;
        break;
    default: break;
    }
    // A key may have led to new settings and so to other parts; the window is tested before the
    // rest of the update.
    if (!::IsWindow(m_hWnd) || !m_grid) return;
    if (m_grid->GetTop() != before) {
        RepaintCaption();
        UpdateScrollBar();
    }
    CWnd::OnKeyDown(key, repeat, flags);
}

BOOL CNewsTitleWnd::OnMouseWheel(UINT, short delta, CPoint) {
    if (!m_scroll || !m_grid || !GetList()) return TRUE;
    // With room to spare for the headlines there is nothing to scroll.
    if (m_grid->GetVisibleRowCount() > m_grid->Count()) return TRUE;
    const int notches = delta / 120;
    // One notch is 120: a delta of 240 scrolls up two lines. Going through WM_VSCROLL lets
    // OnVScroll update the bar and the caption as for a click on it. Smaller deltas round to 0.
    for (int i = 0; i < std::abs(notches); ++i) SendMessage(WM_VSCROLL, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return TRUE;
}

void CNewsTitleWnd::OnSetFocus(CWnd* old) {
    CWnd::OnSetFocus(old);
    if (!GetSettings() || !m_grid) return;
    m_grid->SetFocusLook(TRUE);
    // The story's caption is repainted as well, because the focus has moved between the two parts.
    if (CNewsPaneLink* link = GetLink()) link->RepaintDetailCaptions();
}

void CNewsTitleWnd::OnKillFocus(CWnd* next) {
    CWnd::OnKillFocus(next);
    if (!GetSettings() || !m_grid) return;
    m_grid->SetFocusLook(FALSE);
    if (CNewsPaneLink* link = GetLink()) link->RepaintDetailCaptions();
}

void CNewsTitleWnd::GetState(NewsHeadlineRecord& selected, NewsHeadlineRecord& top) const {
    // Without a grid the arguments keep the caller's values; SetLayout passes records already set
    // to zero.
    if (!m_grid) return;
    selected = m_grid->SelectedRecord();
    top = m_grid->TopRecord();
}

void CNewsTitleWnd::SetState(const NewsHeadlineRecord& selected, const NewsHeadlineRecord& top) {
    if (!m_grid) return;
    m_grid->SetRecords(selected, top);
    // Looks the two headlines up in the present list and turns them into row numbers.
    OnTitleListChanged(FALSE);
}

void CNewsTitleWnd::OnTitleListChanged(int scrollToTop) {
    if (!m_grid) return;
    // The number of headlines may have changed the need for a scroll bar, and with it the grid's
    // size.
    Layout();
    // A view at the very start follows new headlines when scrollToTop asks for it. A reader who
    // has moved away keeps the same headlines in view, whatever arrives above them.
    if (m_grid->GetTop() == 0 && m_grid->GetSelected() == 0) {
        m_grid->KeepPosition();
        if (scrollToTop) GoToFirst();
    } else {
        m_grid->KeepPosition();
        if (scrollToTop) m_grid->Invalidate(FALSE);
    }
    m_grid->Invalidate(FALSE);
    UpdateScrollBar();
    RepaintCaption();
}

void CNewsTitleWnd::OnTitlesRefilled() {
    if (!m_grid) return;
    if (m_grid->Count() > 0) {
        // The old records may not be in the refilled list. The row numbers stay, so the view
        // doesn't jump now.
        m_grid->ClearRecords();
        m_grid->Repaint();
    } else {
        ResetContent();
    }
    UpdateScrollBar();
    RepaintCaption();
}

void CNewsTitleWnd::ResetContent() {
    if (!m_grid) return;
    m_grid->ResetView();
    Layout();
    RepaintCaption();
}

void CNewsTitleWnd::OnColorsChanged() {
    RepaintCaption();
    if (m_grid && m_grid->m_hWnd) m_grid->Invalidate(FALSE);
    CColorSet* scheme = GetScheme();
    if (m_scroll && m_scroll->m_hWnd && scheme) m_scroll->ColorSetChange(scheme->GetStyle());
}

// The caption is escaped, since provider names are free text, and nothing is added when the
// caption is switched off.
void CNewsTitleWnd::AppendPrintCaption(CString& html) const {
    CNewsModeData* settings = GetSettings();
    if (!settings || !settings->GetShowTitle()) return;
    html += "<tr><td>" + NewsHtmlEscape(CaptionText()) + "</td><td>";
}

void CNewsTitleWnd::AppendPrintRows(CString& html) const {
    CNewsTitleList* list = GetList();
    if (!list || !m_grid) return;
    const int v = m_grid->GetVisibleRowCount();
    for (int r = 0; r < v; ++r) {
        const int i = m_grid->GetTop() + r;
        NewsHeadlineRecord rec{};
        // Prints the rows in view and stops at the end of the list, so a half-filled pane gives no
        // empty rows.
        if (i >= list->GetCount() || !list->GetTitle(i, &rec)) break;
        CString title = list->GetEntry(i)->TitleText();
        title.TrimRight();
        html += "<tr><td>";
        html += i == m_grid->GetSelected() ? "&gt&gt" : "&nbsp";
        html += "</td><td>" + HeadlineStamp(rec, true, false) + "</td><td>" + HeadlineStamp(rec, false, true) + "</td><td>" +
                NewsHtmlEscape(title) + "</td></tr>";
    }
}

// ---- CNewsSplitWnd ------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CNewsSplitWnd, CPaneSplitWnd)

BEGIN_MESSAGE_MAP(CNewsSplitWnd, CPaneSplitWnd)
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CNewsPaneLink* CNewsSplitWnd::Link() const { return dynamic_cast<CNewsPaneLink*>(GetParent()); }

CNewsChildWnd* CNewsSplitWnd::GetChild(int pane) const { return dynamic_cast<CNewsChildWnd*>(GetAreaWnd(pane)); }

// The list's place depends on the layout, and the story alone has none, so the parts are searched
// by type and callers test for null.
CNewsTitleWnd* CNewsSplitWnd::GetTitleWnd() const {
    for (int i = 0; i < m_nAreaCount; ++i)
        if (auto* w = dynamic_cast<CNewsTitleWnd*>(GetAreaWnd(i))) return w;
    return nullptr;
}

CNewsDetailWnd* CNewsSplitWnd::GetDetailWnd() const {
    for (int i = 0; i < m_nAreaCount; ++i)
        if (auto* w = dynamic_cast<CNewsDetailWnd*>(GetAreaWnd(i))) return w;
    return nullptr;
}

// Ends a drag and forgets the active child along with the windows, so nothing keeps pointing at a
// part that is gone. With a count of 0 and type 0 the next SetLayout builds afresh.
void CNewsSplitWnd::DestroyParts() {
    m_bTracking = 0;
    m_activeChild = nullptr;
    for (int i = 0; i < m_nAreaCount; ++i) {
        if (m_pAreaWnd[i] && ::IsWindow(m_pAreaWnd[i]->m_hWnd)) m_pAreaWnd[i]->DestroyWindow();
        m_pAreaWnd[i] = nullptr;
    }
    m_nAreaCount = 0;
    m_builtType = 0;
}

BOOL CNewsSplitWnd::SetLayout(int type, BOOL showDetail) {
    // The parts read their list and settings from the pane: without one
    // there is nothing to lay out.
    if (!Link()) return FALSE;
    // Three arrangements are possible: 4 is the story alone, 2 the list above the story, 1 the
    // list alone. Type 2 with the story hidden is built as 1.
    const int want = type == 4 ? 4 : (type == 2 && showDetail) ? 2 : 1;
    // The same arrangement is kept as it stands, which spares the windows and the reader's
    // position.
    if (want == m_builtType && m_nAreaCount > 0) {
        // The list alone stays: it is the active part, with the focus when
        // its frame is the active one.
        if (want == 1) FocusListPart();
        return TRUE;
    }
    // Noted before the parts go, since DestroyParts clears the built type.
    const bool merged = want == 1 && m_nAreaCount > 0 && m_builtType != 1;
    // the story alone gains the list above it: the story stays the active part
    const bool storyStays = want == 2 && m_nAreaCount == 1 && m_builtType == 4;
    NewsHeadlineRecord selected{}, topRecord{};
    int lastOpened = -1;
    // The old list's headlines and last opened row are read out before it is destroyed and given
    // to the new one below. Without an old list the blank records leave the new view at the start.
    if (CNewsTitleWnd* old = GetTitleWnd()) {
        old->GetState(selected, topRecord);
        lastOpened = old->GetLastOpened();
    }
    // a story that stays in the new parts keeps its headline and its pin
    NewsHeadlineRecord story{};
    bool storyShown = false;
    BOOL storyPinned = FALSE;
    // The story is carried over as a headline record and not as an index, because it is looked up
    // in the list again once the parts are new.
    if (CNewsDetailWnd* old = GetDetailWnd(); old && want != 1 && old->GetCurrentIndex() >= 0) {
        story = old->GetCurrentHeadline();
        storyShown = true;
        storyPinned = old->IsPinned();
    }
    DestroyParts();
    CRect client;
    GetClientRect(&client);
    // A pane not yet sized gets at least 40 by 40, so that there is something to divide.
    const int w = std::max<int>(client.Width(), 40), h = std::max<int>(client.Height(), 40);
    int top = 1, down = 1;
    // The stored sizes count as a ratio, with 1:1 as the default.
    if (CNewsModeData* settings = Link()->GetNewsModeData()) settings->GetSplitSizes(top, down);
    CPaneSplitArea layout;
    layout.SetBar(2);
    layout.SetMinSize(1);
    layout.SetSinglePane(w, h);
    layout.SplitRows(TRUE, want == 2, top, down);
    m_lastArea = layout;
    m_nBorder = 1;
    // the pane names the window class of each part
    CRuntimeClass* classes[2] = {Link()->GetChildClass(want == 4 ? 1 : 0), Link()->GetChildClass(1)};
    // If a class is missing or a window fails, what was created is removed again, so the pane is
    // either complete or empty.
    if (!classes[0] || (want == 2 && !classes[1]) || !CreatePanes(layout, nullptr, classes)) {
        DestroyParts();
        return FALSE;
    }
    m_builtType = want;
    m_activeChild = nullptr;
    // Focus looks are set before the state is restored; the detail part keeps the lead when the
    // list was merely added above it.
    SetActiveChild(storyStays ? static_cast<CNewsChildWnd*>(GetDetailWnd()) : GetChild(0));
    if (CNewsTitleWnd* list = GetTitleWnd(); storyStays && list && list->GetGrid()) list->GetGrid()->SetFocusLook(FALSE);
    RecalcLayout();
    if (CNewsTitleWnd* list = GetTitleWnd()) {
        // Comes after RecalcLayout, because looking up the top row and fitting it needs the list
        // at its real size.
        list->SetState(selected, topRecord);
        list->SetLastOpened(lastOpened);
    }
    if (CNewsDetailWnd* detail = GetDetailWnd(); detail && storyShown)
        if (CNewsTitleList* titles = detail->GetList())
            if (const int at = titles->FindTitle(&story); at >= 0) {
                // The pin is set after the headline is shown, and both are skipped when the story
                // has left the list.
                detail->ShowHeadline(at);
                detail->SetPinned(storyPinned);
            }
    // the story closed: the list takes the focus when its frame is the active one
    if (merged) FocusListPart();
    return TRUE;
}

// Makes the list active, but takes the keyboard only if the frame is the active one, so a pane
// rebuilt in the background doesn't pull the focus away.
void CNewsSplitWnd::FocusListPart() {
    CNewsChildWnd* first = GetChild(0);
    if (!first) return;
    if (m_activeChild != first) SetActiveChild(first);
    if (auto* pane = dynamic_cast<CPaneWnd*>(Link()))
        if (CPaneFrame* frame = pane->GetPaneFrame(); frame && frame->IsActiveFrame()) {
            // a focus already inside the list stays where it is
            HWND focus = ::GetFocus();
            if (focus != first->GetSafeHwnd() && !::IsChild(first->GetSafeHwnd(), focus)) first->SetFocus();
        }
}

void CNewsSplitWnd::RepaintDetailCaptions() {
    for (int i = 0; i < m_nAreaCount; ++i)
        if (auto* detail = dynamic_cast<CNewsDetailWnd*>(GetAreaWnd(i))) detail->RepaintCaption();
}

void CNewsSplitWnd::SetActiveChild(CNewsChildWnd* child) {
    if (child == m_activeChild) return;
    // a part removed by a merge is gone: only a present part is told
    if (m_activeChild && FindArea(m_activeChild) >= 0) {
        // The old part is told first, then the pointer changes, so at no time do two parts count
        // as active.
        m_activeChild->SetActive(0);
        if (auto* list = dynamic_cast<CNewsTitleWnd*>(m_activeChild); list && list->GetGrid())
            list->GetGrid()->SetFocusLook(FALSE);
    }
    m_activeChild = child;
    if (auto* list = dynamic_cast<CNewsTitleWnd*>(child); list && list->GetGrid()) list->GetGrid()->SetFocusLook(TRUE);
    // Notified and repainted on a real change of state alone.
    if (child && child->SetActive(1)) {
        child->OnActivated();
        child->Invalidate(FALSE);
    }
}

void CNewsSplitWnd::RebuildChildren() {
    for (int i = 0; i < m_nAreaCount; ++i)
        if (CNewsChildWnd* c = GetChild(i)) c->RebuildLayout();
}

void CNewsSplitWnd::ChildrenFontChanged() {
    for (int i = 0; i < m_nAreaCount; ++i)
        if (CNewsChildWnd* c = GetChild(i)) c->OnFontChanged();
}

void CNewsSplitWnd::ResetChildren() {
    for (int i = 0; i < m_nAreaCount; ++i)
        if (CNewsChildWnd* c = GetChild(i)) c->ResetContent();
}

// The list keeps its place while the story is emptied, since its headline may not be among the
// reloaded ones.
void CNewsSplitWnd::OnNewsReloaded() {
    for (int i = 0; i < m_nAreaCount; ++i) {
        if (auto* list = dynamic_cast<CNewsTitleWnd*>(GetAreaWnd(i))) list->OnTitlesRefilled();
        else if (auto* detail = dynamic_cast<CNewsDetailWnd*>(GetAreaWnd(i))) detail->ShowEmptyPage();
    }
}

void CNewsSplitWnd::ChildrenColorsChanged() {
    Invalidate(FALSE);
    for (int i = 0; i < m_nAreaCount; ++i)
        if (CNewsChildWnd* c = GetChild(i)) c->OnColorsChanged();
}

void CNewsSplitWnd::TitleListChanged(int scrollToTop) {
    for (int i = 0; i < m_nAreaCount; ++i)
        if (CNewsChildWnd* c = GetChild(i)) c->OnTitleListChanged(scrollToTop);
}

void CNewsSplitWnd::OnMouseMove(UINT flags, CPoint point) {
    // a pane not yet set up, or closing, has no splitter to drag
    if (auto* pane = dynamic_cast<CPaneWnd*>(Link()); pane && !pane->IsReady()) return;
    // Recorded for the plain movement too, not just during a drag.
    m_lastY = point.y;
    if (m_bTracking && m_nAreaCount == 2) {
        CRect client;
        GetClientRect(&client);
        // the limits in the split window's bar model: the bar row itself
        // belongs to neither part
        client.DeflateRect(2 * m_nBorder, 2 * m_nBorder, 2 * m_nBorder, 2 * m_nBorder + 1);
        // The minimum heights are asked for at each move, because they depend on the font and the
        // caption.
        const int m0 = GetChild(0) ? GetChild(0)->GetMinHeight() : 0;
        const int m1 = GetChild(1) ? GetChild(1)->GetMinHeight() : 0;
        int y = point.y;
        // A client area too small for both minimums leaves the bar where it is. Otherwise the base
        // class gets the corrected position and draws the bar there.
        if (!CorrectNewsSplitterY(y, client.top, client.bottom, m0, m1)) return;
        point.y = y;
    }
    CQVSplitWnd::OnMouseMove(flags, point);
}

void CNewsSplitWnd::OnLButtonUp(UINT flags, CPoint point) {
    // Read before the base handler, which finishes the drag.
    const bool wasTracking = m_bTracking != 0;
    CQVSplitWnd::OnLButtonUp(flags, point);
    CNewsPaneLink* link = Link();
    CNewsModeData* settings = link ? link->GetNewsModeData() : nullptr;
    if (!wasTracking || !settings) return;
    CRect client;
    GetClientRect(&client);
    if (m_nAreaCount == 2 && point.y <= client.top) {
        // released beyond the top edge: the story alone
        CNewsChildWnd* detail = GetChild(1);
        // The story was fetched under its old index, before the merge removes the list. The new
        // type is noted in m_builtType as well, so the next SetLayout doesn't build the same thing
        // again.
        if (MergedBy(0, 3)) {
            m_builtType = 4;
            settings->SetType(4);
            SetActiveChild(detail);
        }
    } else if (m_nAreaCount == 2 && point.y >= client.bottom - 1) {
        // Released at the bottom edge: the list alone remains. The story is also marked hidden, so
        // the settings agree with what is on show.
        if (MergedBy(1, 2)) {
            m_builtType = 1;
            settings->SetType(1);
            settings->SetShowDetailWnd(0);
            SetActiveChild(GetChild(0));
        }
    } else if (m_nAreaCount == 2) {
        // The two heights are stored as they are and used later as a ratio: 120 and 240 restore as
        // one third and two thirds at another window height.
        settings->SetSplitSizes(CRect(m_rcArea[0]).Height(), CRect(m_rcArea[1]).Height());
        settings->SetType(2);
    }
    link->OnNewsSettingsChanged();
}

// Borders, parts and bar together: with a border of 1, minimums of 20 and 50 and a bar of 2 the
// result is 4 + 70 + 2 = 76.
int CNewsSplitWnd::CalcMinHeight() const {
    int height = 4 * m_nBorder;
    for (int i = 0; i < m_nAreaCount; ++i)
        if (CNewsChildWnd* c = GetChild(i)) height += c->GetMinHeight();
    if (m_nAreaCount == 2) height += m_area.GetBar();
    return height;
}

void CNewsSplitWnd::OnSize(UINT type, int cx, int cy) {
    // A window too low for the minimum keeps its last arrangement, so the split ratio isn't lost
    // while the pane is briefly squeezed.
    if (m_nAreaCount > 0 && type != SIZE_MINIMIZED && cx > 0 && cy > 0 && cy < CalcMinHeight()) return;
    CPaneSplitWnd::OnSize(type, cx, cy);
    // The proportional resize can leave one part below its minimum, which is put right afterwards.
    if (m_nAreaCount == 2 && type != SIZE_MINIMIZED) KeepMinHeights();
}

void CNewsSplitWnd::KeepMinHeights() {
    CNewsChildWnd* upper = GetChild(0);
    CNewsChildWnd* lower = GetChild(1);
    if (!upper || !lower) return;
    CRect r0(m_rcArea[0]), r1(m_rcArea[1]);
    // The gap is the bar between the two areas and is kept at its width while the border moves.
    const int gap = r1.top - r0.bottom;
    const int m0 = upper->GetMinHeight(), m1 = lower->GetMinHeight();
    // The lower part is short and the upper has height to give. With areas 0 to 100 and 102 to 120
    // and minimums 20 and 40, the lower top becomes 80 and the upper bottom 78. The max keeps the
    // upper part from being cut below its own minimum.
    if (r1.Height() < m1 && r0.Height() > m0) {
        r1.top = std::max<int>(r1.bottom - m1, r0.top + m0 + gap);
        r0.bottom = r1.top - gap;
    } else if (r0.Height() < m0 && r1.Height() > m1) {
        // The mirrored case: the upper part grows to its minimum, but not past what the lower part
        // needs.
        r0.bottom = std::min<int>(r0.top + m0, r1.bottom - m1 - gap);
        r1.top = r0.bottom + gap;
    } else {
        return;
    }
    // The area model is changed first, SyncTables brings the window's own tables into line with
    // it, and only then are the child windows moved.
    m_area.SetPaneRect(0, r0);
    m_area.SetPaneRect(1, r1);
    SyncTables();
    const int panes[2] = {0, 1};
    MoveWindows(panes, 2);
    Invalidate(FALSE);
}

void CNewsSplitWnd::OnSetFocus(CWnd*) {
    // The split window shows no focus itself and passes it to the list; with the story alone the
    // cast gives null and nothing is passed on.
    if (CNewsTitleWnd* list = dynamic_cast<CNewsTitleWnd*>(GetAreaWnd(0))) list->SetFocus();
}

void CNewsSplitWnd::OnDrawPaneBorder(CDC* dc, CWnd*, const CRect& rect) {
    CRect frame = rect;
    frame.InflateRect(1, 1);
    CColorSet* scheme = GetColorSetOfWnd(this);
    const COLORREF back = scheme ? scheme->GetColor(kBackground) : RGB(0, 0, 0);
    // Draws the highlight along the right and bottom edges; the thick pen below then covers the
    // right one, and the bottom one at the client's lower edge. What stays visible is the line
    // under an upper part.
    dc->Draw3dRect(&frame, back, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    // the right edge, and the bottom edge at the client's bottom, in the
    // background with a pen three pixels wide
    CPen pen(PS_SOLID, 3, back);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(rect.right, frame.top);
    dc->LineTo(rect.right, frame.bottom);
    CRect client;
    GetClientRect(&client);
    if (frame.bottom >= client.bottom) {
        dc->MoveTo(frame.left, rect.bottom);
        dc->LineTo(frame.right, rect.bottom);
    }
    // The pen is a local object and has to leave the DC before it is destroyed.
    dc->SelectObject(old);
}
