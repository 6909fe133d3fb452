// The signal table's side controls (column arrows, scroll bar, newest-row
// button) and its row tips.
#include "panes/signal/signalpanewnd.h"

#include "common/base/appwnd.h"
#include "common/base/threadtooltip.h"
#include "common/paint/colorset.h"
#include "panes/signal/signalmodedata.h"
#include "resources/strings.h"
#include "pages/modes/modedata.h"
#include "win32/encoding.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kFrameLight = 52;
constexpr int kFrameDark = 53;
constexpr int kCellWidth = 16;
constexpr int kCellHeight = 9;
constexpr UINT kTitleBase = 42051;
constexpr UINT kTopTip = 47332;
constexpr UINT kPrevTip = 40033;
constexpr UINT kNextTip = 40032;
constexpr UINT kTopBitmap = 57;
constexpr int kTopCell = 9;
constexpr int kTipCode = 1000;
constexpr int kTipWidth = 500;
constexpr int kWideTipWidth = 32767;

int SchemeStyle(CWnd* wnd)
{
    CColorSet* scheme = GetColorSetOfWnd(wnd);
    return scheme ? scheme->GetStyle() : 0;
}

COLORREF Entry(CWnd* wnd, int entry, COLORREF fallback)
{
    CColorSet* scheme = GetColorSetOfWnd(wnd);
    return scheme ? scheme->GetColor(entry) : fallback;
}

} // namespace

// ---- the arrow buttons ----

BEGIN_MESSAGE_MAP(CSignalArrowButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CSignalArrowButton::LoadImage(int direction)
{
    m_direction = direction ? 1 : 0;
    if (m_bitmap.GetSafeHandle())
        return TRUE;
    return m_bitmap.LoadBitmap(kBitmap);
}

CPoint CSignalArrowButton::CellOf(int direction, int style, BOOL enabled)
{
    return CPoint(((direction ? 1 : 0) + 2 * (((style % 3) + 3) % 3)) * kCellWidth, enabled ? 0 : kCellHeight);
}

void CSignalArrowButton::Frame(CDC* dc, const CRect& rect, BOOL sunken)
{
    const COLORREF light = Entry(this, kFrameLight, RGB(255, 255, 255));
    const COLORREF dark = Entry(this, kFrameDark, RGB(64, 64, 64));
    dc->Draw3dRect(&rect, sunken ? dark : light, sunken ? light : dark);
}

void CSignalArrowButton::PaintTo(CDC* dc, const CRect& rect)
{
    if (!dc || !m_bitmap.GetSafeHandle())
        return;
    const BOOL enabled = IsWindowEnabled();
    const CPoint cell = CellOf(m_direction, SchemeStyle(this), enabled);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(&m_bitmap);
    dc->StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, cell.x, cell.y, kCellWidth, kCellHeight,
                   SRCCOPY);
    memory.SelectObject(old);
    if (enabled)
        Frame(dc, rect, FALSE);
}

void CSignalArrowButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item)
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    PaintTo(dc, CRect(item->rcItem));
}

BOOL CSignalArrowButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CSignalArrowButton::OnLButtonDown(UINT flags, CPoint point)
{
    CButton::OnLButtonDown(flags, point);
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    Frame(&dc, client, TRUE);
}

void CSignalArrowButton::OnLButtonUp(UINT flags, CPoint point)
{
    CButton::OnLButtonUp(flags, point);
    if (!GetSafeHwnd())
        return;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    Frame(&dc, client, FALSE);
    if (CWnd* parent = GetParent())
        parent->SetFocus();
}

// ---- the scroll bar ----

BEGIN_MESSAGE_MAP(CSignalScrollBar, CFlatScrollbar)
    ON_WM_VSCROLL_REFLECT()
END_MESSAGE_MAP()

void CSignalScrollBar::VScroll(UINT code, UINT position)
{
    if (m_table)
        m_table->OnScrollBar(code, static_cast<int>(position));
}

// ---- the table's side ----

int CSignalTableWnd::CreateSideControls(CWnd* pane)
{
    const CRect none(0, 0, 0, 0);
    if (!m_scrollBar.Create(nullptr, nullptr, WS_CHILD | SBS_VERT, none, pane, kScrollBarId, nullptr,
                            SchemeStyle(pane)))
        return -1;
    m_scrollBar.SetTable(this);
    if (!m_topButton.Create("", WS_CHILD | BS_CENTER, none, pane, kTopButtonId))
        return -1;
    m_topButton.SetBitmap(kTopBitmap, 16, 16, kTopCell, RGB(192, 192, 192));
    m_topButton.SetDisplayStyle(2, TRUE);
    m_topButton.SetNoFocus(TRUE);
    for (int i = 0; i < 2; ++i) {
        if (!m_arrows[i].Create("", WS_CHILD | WS_CLIPSIBLINGS | BS_CENTER | BS_OWNERDRAW, none, pane,
                                i == 0 ? kPrevColumnId : kNextColumnId))
            return -1;
        m_arrows[i].LoadImage(i);
    }
    if (m_sideTips.Create(pane)) {
        m_sideTips.AddWindowTool(&m_topButton, CStrUtil::LoadResourceString(kTopTip).GetString());
        m_sideTips.AddWindowTool(&m_arrows[0], CStrUtil::LoadResourceString(kPrevTip).GetString());
        m_sideTips.AddWindowTool(&m_arrows[1], CStrUtil::LoadResourceString(kNextTip).GetString());
    }
    return 0;
}

int CSignalTableWnd::GetSideWidth(int paneWidth, int height)
{
    if (!GetSafeHwnd())
        return 0;
    const BOOL rows = GetVisibleRowCount(height) < m_source.GetRowCount();
    int total = 0;
    for (int k = 0; k < GetColumnCount(); ++k)
        if (IsColumnShown(k))
            total += m_columns[k].width;
    const BOOL columns = paneWidth - (rows ? kSideWidth : 0) < total;
    return rows || columns ? kSideWidth : 0;
}

BOOL CSignalTableWnd::ColumnsExceedWidth()
{
    CSignalPaneWnd* pane = Pane();
    if (!pane || !GetSafeHwnd())
        return FALSE;
    CRect client;
    pane->GetClientRect(&client);
    int width = client.Width();
    if (RowsExceedView() && !IsFullScreenBare(pane))
        width -= kSideWidth;
    int total = 0;
    for (int k = 0; k < GetColumnCount(); ++k)
        if (IsColumnShown(k))
            total += m_columns[k].width;
    return width < total;
}

void CSignalTableWnd::PlaceSide(CWnd& control, int x, int y, int cx, int cy, BOOL shown)
{
    if (!control.GetSafeHwnd())
        return;
    if (shown)
        control.MoveWindow(x, y, cx, std::max(cy, 0), TRUE);
    else
        control.MoveWindow(0, 0, 0, 0, FALSE);
    control.ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void CSignalTableWnd::LayoutSideControls()
{
    CSignalPaneWnd* pane = Pane();
    CSignalModeData* settings = Settings();
    if (!pane || !settings || !GetSafeHwnd())
        return;
    if (settings->GetType() == 2) {
        for (CWnd* control : {static_cast<CWnd*>(&m_arrows[0]), static_cast<CWnd*>(&m_arrows[1]),
                              static_cast<CWnd*>(&m_scrollBar), static_cast<CWnd*>(&m_topButton)})
            PlaceSide(*control, 0, 0, 0, 0, FALSE);
        return;
    }
    CRect table, client;
    GetWindowRect(&table);
    pane->ScreenToClient(&table);
    pane->GetClientRect(&client);
    const int w = client.Width();
    const int header = GetHeaderHeight();
    const BOOL arrows = ColumnsExceedWidth();
    PlaceSide(m_arrows[0], w - kSideWidth, table.top, kSideWidth, header / 2, arrows);
    PlaceSide(m_arrows[1], w - kSideWidth, table.top + header / 2, kSideWidth, header / 2, arrows);
    const int c = arrows ? header : 0;
    const BOOL rows = RowsExceedView() && !IsFullScreenBare(pane);
    PlaceSide(m_topButton, w - kSideWidth, table.top + c, kSideWidth, header, rows);
    PlaceSide(m_scrollBar, w - kSideWidth, table.top + c + header, kSideWidth, table.Height() - c - header, rows);
    if (rows)
        UpdateScrollBar();
    UpdateArrowButtons();
}

void CSignalTableWnd::UpdateScrollBar()
{
    if (!m_scrollBar.GetSafeHwnd() || !GetSafeHwnd())
        return;
    const int n = m_source.GetRowCount();
    const int v = GetVisibleRowCount();
    // every row fits: no bar and no newest-row button (the bar still takes the range)
    if (n - 1 < v) {
        m_scrollBar.ShowWindow(SW_HIDE);
        m_topButton.ShowWindow(SW_HIDE);
    }
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    info.nMin = 0;
    info.nMax = std::max(n - 1, 0);
    info.nPage = static_cast<UINT>(std::max(v, 0));
    if (info.nMax >= static_cast<int>(info.nPage) && info.nMax + 1 < m_top + static_cast<int>(info.nPage))
        m_top = info.nMax - static_cast<int>(info.nPage) + 1;
    info.nPos = m_top;
    m_scrollBar.SetScrollInfo(&info, TRUE);
}

void CSignalTableWnd::UpdateArrowButtons()
{
    CSignalModeData* settings = Settings();
    if (!settings || !m_arrows[0].GetSafeHwnd())
        return;
    if (settings->GetType() == 2)
        return;
    const int count = GetColumnCount();
    const int b = GetScrollColumn();
    const int f = GetFixedColumnCount();
    if (b < 0 || b >= count || f < 1 || f > count)
        return;
    CRect client;
    GetClientRect(&client);
    const int x0 = m_columns[f - 1].rect.right;
    int after = 0;
    for (int k = b + 1; k < count; ++k)
        if (IsColumnShown(k))
            after += m_columns[k].width;
    const int widthB = IsColumnShown(b) ? m_columns[b].width : 0;
    const int rightB = m_columns[b].rect.right;
    m_arrows[1].EnableWindow(client.Width() < rightB + after && b + 1 < count);
    // Back: a shown column scrolled out to the left of the first scrolled
    // one, or the first scrolled column itself cut at its left (the columns
    // right-aligned after stepping on).
    BOOL back = FALSE;
    for (int j = b - 1; j >= f && !back; --j)
        back = IsColumnShown(j) && settings->IsColumnSelected(FieldAt(j));
    if (!back)
        back = !(rightB - widthB >= x0 || x0 + widthB >= client.Width());
    m_arrows[0].EnableWindow(back);
    m_arrows[0].Repaint();
    m_arrows[1].Repaint();
}

BOOL CSignalTableWnd::OnSideCommand(UINT id)
{
    CSignalPaneWnd* pane = Pane();
    CSignalModeData* settings = Settings();
    if (id == kTopButtonId) {
        Scroll(11, 0);
        return TRUE;
    }
    if (id != kPrevColumnId && id != kNextColumnId)
        return FALSE;
    if (!pane || !settings || !ColumnsExceedWidth())
        return TRUE;
    if (id == kPrevColumnId) {
        SetLayoutMode(GRID_LAYOUT_LEFT);
        for (int step = 0; step < GetColumnCount(); ++step) {
            const int before = GetScrollColumn();
            if (!ScrollColumn(GRID_SCROLL_PREV))
                break;
            const int b = GetScrollColumn();
            if (b == before || b <= GetFixedColumnCount() ||
                (IsColumnShown(b) && settings->IsColumnSelected(FieldAt(b))))
                break;
        }
    } else {
        SetLayoutMode(GRID_LAYOUT_RIGHT);
        ScrollColumn(GRID_SCROLL_NEXT);
    }
    // The tab keeps the column it starts from.
    CUIntArray starts;
    starts.Copy(settings->GetStartColumn());
    while (starts.GetSize() <= m_tab)
        starts.Add(static_cast<UINT>(GetFixedColumnCount()));
    starts[m_tab] = static_cast<UINT>(GetScrollColumn());
    settings->SetStartColumns(starts);
    UpdateArrowButtons();
    pane->SetPageModified(2, TRUE, 0);
    Invalidate(FALSE);
    return TRUE;
}

void CSignalTableWnd::OnScrollBar(UINT code, int position)
{
    if (!RowsExceedView())
        return;
    switch (code) {
    case SB_LINEUP: Scroll(7, 0); break;
    case SB_LINEDOWN: Scroll(8, 0); break;
    case SB_PAGEUP: Scroll(5, 0); break;
    case SB_PAGEDOWN: Scroll(6, 0); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: Scroll(9, position); break;
    default: break;
    }
}

void CSignalTableWnd::OnColorSchemeChanged()
{
    if (m_scrollBar.GetSafeHwnd())
        m_scrollBar.ColorSetChange(SchemeStyle(this));
    for (CSignalArrowButton& arrow : m_arrows)
        if (arrow.GetSafeHwnd())
            arrow.Repaint();
    Invalidate(FALSE);
}

void CSignalTableWnd::PrintSideControls(CDC* dc, int scale)
{
    CSignalPaneWnd* pane = Pane();
    if (!dc || !pane)
        return;
    auto placed = [&](CWnd& control, CRect& r) {
        if (!control.GetSafeHwnd() || !control.IsWindowVisible())
            return false;
        control.GetWindowRect(&r);
        pane->ScreenToClient(&r);
        r = CRect(r.left * scale / 100, r.top * scale / 100, r.right * scale / 100, r.bottom * scale / 100);
        return true;
    };
    CRect r;
    for (CSignalArrowButton& arrow : m_arrows)
        if (placed(arrow, r))
            arrow.PaintTo(dc, r);
    if (placed(m_topButton, r))
        m_topButton.Printing(dc, r.left, r.top, r.right, r.bottom);
    if (placed(m_scrollBar, r)) {
        const CPoint origin = dc->GetViewportOrg();
        CRect own;
        m_scrollBar.GetWindowRect(&own);
        pane->ScreenToClient(&own);
        dc->SetViewportOrg(origin.x + r.left - own.left, origin.y + r.top - own.top);
        m_scrollBar.Printing(dc);
        dc->SetViewportOrg(origin);
    }
}

// ---- tips ----

INT_PTR CSignalTableWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    auto* self = const_cast<CSignalTableWnd*>(this);
    int row = -1, column = -1;
    RECT cell;
    if (!self->HitTest(point, &row, &column, &cell) || row < 0 || m_top + row >= m_source.GetRowCount())
        return -1;
    const INT_PTR code = static_cast<INT_PTR>(row) * kTipCode + column;
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = static_cast<UINT_PTR>(code);
        pTI->rect = cell;
        pTI->lpszText = LPSTR_TEXTCALLBACK;
    }
    return code;
}

CString CSignalTableWnd::GetTipText(int visibleRow)
{
    CSignalModeData* settings = Settings();
    const int index = m_top + visibleRow;
    if (!settings || visibleRow < 0 || index >= m_source.GetRowCount())
        return CString();
    CompleteRow(index);
    const CSignalRecord& rec = m_source.GetRow(index);
    CString tip, message;
    BOOL hasMessage = FALSE;
    for (int k = 0; k < GetColumnCount(); ++k) {
        if (!IsColumnShown(k))
            continue;
        const int field = FieldAt(k);
        CString title = CStrUtil::LoadResourceString(kTitleBase + static_cast<UINT>(field));
        CString value;
        switch (field) {
        case 0: value = rec.timeText; break;
        case 1: {
            value = rec.caption;
            const int open = value.Find('(');
            if (open >= 0)
                value = value.Left(open);
            break;
        }
        case 2: value = rec.priceText; break;
        case 3: value = rec.changeText; break;
        case 4: value = rec.ratioText; break;
        case 5: value = rec.volumeText; break;
        case 6: value = rec.totalText; break;
        case 7:
            message = rec.message;
            hasMessage = TRUE;
            continue;
        default: continue;
        }
        CString line;
        if (field == 4) {
            title.Remove('%');
            line.Format("%s :  %s%%\r", title.GetString(), value.GetString());
        } else {
            line.Format("%s :  %s\r", title.GetString(), value.GetString());
        }
        tip += line;
    }
    if (hasMessage)
        tip += message;
    return tip;
}

BOOL CSignalTableWnd::OnNeedToolText(UINT, NMHDR* header, LRESULT* result)
{
    HWND threadTip = GetThreadToolTip();
    if (!header || !Settings() || !threadTip)
        return FALSE;
    // the framework's tip first wraps at 500 pixels; the asking tip (as a
    // rule the same control) then breaks only where the text does
    ::SendMessage(threadTip, TTM_SETMAXTIPWIDTH, 0, kTipWidth);
    ::SendMessage(header->hwndFrom, TTM_SETMAXTIPWIDTH, 0, kWideTipWidth);
    const int row = static_cast<int>(header->idFrom / kTipCode);
    m_tipText = GetTipText(row);
    if (header->code == TTN_NEEDTEXTW) {
        m_wideTip = win32::Utf8ToUtf16(std::string_view(m_tipText.GetString(), m_tipText.GetLength()));
        reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = reinterpret_cast<WCHAR*>(m_wideTip.data());
    } else {
        reinterpret_cast<NMTTDISPINFOA*>(header)->lpszText = const_cast<LPSTR>(m_tipText.GetString());
    }
    if (result)
        *result = 0;
    return TRUE;
}

// ---- the tab strip's menu ----

CString CSignalTabCtrl::GetMenuText(int index)
{
    CString text;
    if (GetTabText(index, text))
        return text;
    return CQVTabCtrl::GetMenuText(index);
}

// ---- the tab strip's tips ----

BEGIN_MESSAGE_MAP(CSignalTabCtrl, CQVColorTabCtrl)
    ON_WM_DESTROY()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnNeedTabTip)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnNeedTabTip)
END_MESSAGE_MAP()

void CSignalTabCtrl::RecalcTabLayout()
{
    CQVColorTabCtrl::RecalcTabLayout();
    UpdateTabTips();
}

CRect CSignalTabCtrl::GetTabTipRect(int index)
{
    if (!m_hWnd || index < m_nFirstVisible || index >= m_nFirstVisible + m_nVisibleCount || index >= GetTabCount())
        return CRect(0, 0, 0, 0);
    const CRect list = GetTabListRect();
    int x = list.left;
    for (int i = m_nFirstVisible; i < index; ++i)
        x += kEdge + m_tabs[i].width;
    CRect r(x, list.top, std::min<int>(x + kEdge + m_tabs[index].width, list.right), list.bottom);
    return r.left < r.right ? r : CRect(0, 0, 0, 0);
}

void CSignalTabCtrl::UpdateTabTips()
{
    if (!m_hWnd)
        return;
    // A tip window that cannot be made only leaves the tabs without tips.
    if (!m_tabTips.GetSafeHwnd() && !m_tabTips.Create(this))
        return;
    std::vector<CRect> places;
    for (int i = 0; i < GetTabCount(); ++i)
        places.push_back(GetTabTipRect(i));
    // the strip is laid out often (fonts, selection, painting): a tip on its
    // way stays while the tabs keep their places
    if (places == m_tipPlaces)
        return;
    m_tipPlaces = places;
    m_tabTips.ClearAllToolTip(this);
    // the texts are asked for when a tip shows: an alert's name and values
    // may arrive after the tabs are laid out
    for (size_t i = 0; i < places.size(); ++i)
        if (!places[i].IsRectEmpty())
            m_tabTips.AddRectTool(this, LPSTR_TEXTCALLBACK, &places[i], static_cast<UINT_PTR>(i) + 1);
}

BOOL CSignalTabCtrl::OnNeedTabTip(UINT, NMHDR* header, LRESULT* result)
{
    if (!header || header->hwndFrom != m_tabTips.GetSafeHwnd() || header->idFrom == 0)
        return FALSE;
    if (!GetTabText(static_cast<int>(header->idFrom) - 1, m_tipText))
        m_tipText.Empty();
    if (header->code == TTN_NEEDTEXTW) {
        m_wideTip = win32::Utf8ToUtf16(std::string_view(m_tipText.GetString(), m_tipText.GetLength()));
        reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = reinterpret_cast<WCHAR*>(m_wideTip.data());
    } else {
        reinterpret_cast<NMTTDISPINFOA*>(header)->lpszText = const_cast<LPSTR>(m_tipText.GetString());
    }
    if (result)
        *result = 0;
    return TRUE;
}

void CSignalTabCtrl::OnDestroy()
{
    if (m_tabTips.GetSafeHwnd())
        m_tabTips.DestroyWindow();
    m_tipPlaces.clear();
    CQVColorTabCtrl::OnDestroy();
}
