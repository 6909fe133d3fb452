// The flat tab strip: layout, painting, clicks, buttons, notifications.
#include "dizi/qvtabctrl.h"

#include <algorithm>

namespace {
// RecalcTabLayout adds this twice to the measured text, so a 50 pixel text makes a 66 pixel tab.
// DrawTab then takes off 1 and 4 pixels, leaving 61, so a tab shown whole needs no ellipsis.
constexpr int kTabPad = 8;   // text to tab edge, each side
}

// One of the strip's buttons: paints its glyph and hands clicks to the strip.
class CQVTabButton : public CWnd {
public:
    CQVTabButton(CQVTabCtrl* strip, CQVTabCtrl::Button which) : m_strip(strip), m_which(which) {}

    // Draws into the caller's DC and rectangle, so OnPaint and the strip's PrintingScrollControl
    // can share it.
    void Paint(CDC* dc, const CRect& r) {
        dc->FillSolidRect(&r, ::GetSysColor(COLOR_BTNFACE));
        dc->Draw3dRect(&r, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
        const COLORREF ink = ::GetSysColor(COLOR_BTNTEXT);
        const CPoint c = r.CenterPoint();
        switch (m_which) {
        case CQVTabCtrl::ButtonBack:
        case CQVTabCtrl::ButtonOn:
            for (int k = 0; k < 4; ++k) {
                // For ButtonBack the columns grow 1, 3, 5, 7 pixels high from left to right, a
                // triangle pointing left. ButtonOn starts at c.x + 1 and goes the other way.
                const int x = m_which == CQVTabCtrl::ButtonBack ? c.x - 2 + k : c.x + 1 - k;
                dc->FillSolidRect(x, c.y - k, 1, 2 * k + 1, ink);
            }
            break;
        case CQVTabCtrl::ButtonMenu:
            for (int k = 0; k < 4; ++k) dc->FillSolidRect(c.x - 3 + k, c.y - 1 + k, 7 - 2 * k, 1, ink);
            break;
        case CQVTabCtrl::ButtonRotate: {
            // A ring, filled while the strip rotates its tabs.
            CRect ring(c.x - 4, c.y - 4, c.x + 5, c.y + 5);
            if (m_strip->GetTabRotate()) dc->FillSolidRect(&ring, RGB(200, 40, 40));
            dc->Draw3dRect(&ring, ink, ink);
            break;
        }
        }
    }

protected:
    void OnPaint() {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        Paint(&dc, r);
    }
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnLButtonDown(UINT, CPoint) { m_strip->OnButton(m_which); }
    DECLARE_MESSAGE_MAP()

private:
    // Not owned: the strip owns the button and deletes it.
    CQVTabCtrl* m_strip;
    CQVTabCtrl::Button m_which;
};

BEGIN_MESSAGE_MAP(CQVTabButton, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CQVTabCtrl, CWnd)

BEGIN_MESSAGE_MAP(CQVTabCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CQVTabCtrl::CQVTabCtrl() : m_crBack(::GetSysColor(COLOR_BTNFACE)) {}

CQVTabCtrl::~CQVTabCtrl() {
    // The window goes before its object, because its messages are handled through that object.
    for (auto*& b : m_pButtons) {
        if (b && ::IsWindow(b->m_hWnd)) b->DestroyWindow();
        delete b;
        b = nullptr;
    }
    for (auto*& bitmap : m_TagBitmap) {
        delete bitmap;
        bitmap = nullptr;
    }
}

// WS_CLIPCHILDREN keeps the strip's painting off the buttons. These start hidden and with no size;
// the layout at the end places and shows the ones needed.
BOOL CQVTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    if (!CWnd::Create(nullptr, "", dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd, nID)) return FALSE;
    for (int i = 0; i < 4; ++i) {
        // A strip made again after its window went keeps no buttons of before.
        delete m_pButtons[i];
        m_pButtons[i] = new CQVTabButton(this, static_cast<Button>(i));
        m_pButtons[i]->Create(nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), this, 100 + i);
    }
    RecalcTabLayout();
    return TRUE;
}

int CQVTabCtrl::InsertTab(int index, LPCSTR text, LPARAM data) {
    index = std::clamp(index, 0, GetTabCount());
    m_tabs.insert(m_tabs.begin() + index, QVTab{CString(text ? text : ""), data, 0});
    // Keeps the same tab selected: with 2 selected, inserting at 2 makes it 3. With nothing
    // selected, -1 stays, so inserting a first tab does not select it.
    if (m_nCurSel >= index) ++m_nCurSel;
    RecalcTabLayout();
    return index;
}

BOOL CQVTabCtrl::DeleteTab(int index) {
    if (index < 0 || index >= GetTabCount()) return FALSE;
    m_tabs.erase(m_tabs.begin() + index);
    // Deleting an earlier tab shifts the selection down by one. Deleting the selected tab selects
    // the one that moves into its place, or the new last tab: with 3 tabs and 2 selected, deleting
    // 2 leaves 1. Deleting the sole tab ends at -1. The parent is not told.
    if (m_nCurSel > index || m_nCurSel >= GetTabCount()) --m_nCurSel;
    RecalcTabLayout();
    return TRUE;
}

void CQVTabCtrl::RemoveAllTabs() {
    m_tabs.clear();
    m_nCurSel = -1;
    m_nFirstVisible = 0;
    RecalcTabLayout();
}

CString CQVTabCtrl::GetTabText(int index) const {
    return index >= 0 && index < GetTabCount() ? m_tabs[index].text : CString();
}

LPARAM CQVTabCtrl::GetTabData(int index) const {
    return index >= 0 && index < GetTabCount() ? m_tabs[index].data : 0;
}

// Returns the former selection; -1 means a bad index or that nothing was selected before. The
// layout runs before the notification, so the parent finds the strip up to date.
int CQVTabCtrl::SetCurSel(int index, BOOL notify) {
    if (index < 0 || index >= GetTabCount()) return -1;
    const int old = m_nCurSel;
    m_nCurSel = index;
    RecalcTabLayout();
    if (notify) NotifyParent(kTabChosen);
    return old;
}

void CQVTabCtrl::SetTabRotate(BOOL rotate) {
    m_bRotate = rotate;
    if (m_pButtons[ButtonRotate] && m_pButtons[ButtonRotate]->m_hWnd) m_pButtons[ButtonRotate]->Invalidate(FALSE);
}

void CQVTabCtrl::ShowRotateButton(BOOL show) {
    m_bShowRotate = show;
    RecalcTabLayout();
}

void CQVTabCtrl::ShowMenuButton(BOOL show) {
    m_bWantMenu = show;
    RecalcTabLayout();
}

void CQVTabCtrl::SetBkColor(COLORREF colour, int style) {
    m_crBack = colour;
    m_nStyle = style;
    if (m_hWnd) Invalidate(FALSE);
}

void CQVTabCtrl::SetTabFont(CFont* font, BOOL redraw) {
    if (!font || !font->GetSafeHandle()) return;
    LOGFONT lf{};
    // The font is copied by its description, so the caller keeps its own. Reading it before m_font
    // is deleted also lets m_font itself be passed.
    font->GetLogFont(&lf);
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&lf);
    RecalcTabLayout();
    if (redraw && m_hWnd) UpdateWindow();
}

// Takes over the handle, even with a bad index, where it is deleted at once. A null bitmap empties
// the slot.
void CQVTabCtrl::SetTagBitmap(int index, HBITMAP bitmap) {
    if (index < 0 || index >= kTagBitmaps) {
        if (bitmap) ::DeleteObject(bitmap);
        return;
    }
    delete m_TagBitmap[index];
    m_TagBitmap[index] = nullptr;
    if (bitmap) {
        m_TagBitmap[index] = new CBitmap;
        m_TagBitmap[index]->Attach(bitmap);
    }
}

CWnd* CQVTabCtrl::GetButton(Button which) const {
    return which >= 0 && which < 4 ? m_pButtons[which] : nullptr;
}

// Measures in a memory DC, so no window is needed. The font, fallback included, has to match the
// one DrawTabList selects, or widths and drawn text disagree.
int CQVTabCtrl::GetTabTextWidth(int, BOOL, const CString& text) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, m_font.GetSafeHandle() ? m_font.GetSafeHandle() : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{0, 0};
    ::GetTextExtentPoint32(dc, text.GetString(), text.GetLength(), &size);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return size.cx;
}

int CQVTabCtrl::GetButtonAreaWidth() {
    if (!m_hWnd) return 0;
    CRect client;
    GetClientRect(&client);
    // One square per button: two for back and on, one more each for rotate and menu. A 20 pixel
    // high strip with all four gives up 80. PlaceButtons must use the same squares.
    return client.Height() * ((m_bShowRotate ? 3 : 2) + (m_bWantMenu ? 1 : 0));
}

CRect CQVTabCtrl::GetTabListRect() {
    CRect client(0, 0, 0, 0);
    if (m_hWnd) GetClientRect(&client);
    if (m_bScrollMode) client.right = std::max(client.left, client.right - GetButtonAreaWidth());
    return client;
}

// Changes to tabs, selection, font, buttons or size come through here. It sets the widths,
// m_bScrollMode, m_nFirstVisible and m_nVisibleCount, which painting and hit testing read, then
// moves the buttons. Without a window it does nothing; Create runs it for tabs added earlier.
void CQVTabCtrl::RecalcTabLayout() {
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    int total = 0;
    for (int i = 0; i < GetTabCount(); ++i) {
        m_tabs[i].width = GetTabTextWidth(i, i == m_nCurSel, m_tabs[i].text) + 2 * kTabPad;
        total += m_tabs[i].width;
    }
    const int menu = m_bWantMenu ? client.Height() : 0;
    // The menu button alone counts here, as the others show just in scroll mode. At 300 by 20 with
    // a menu, 280 pixels of tabs fit and 281 scroll. The count test spares the clamp below an
    // upper bound of -1. GetTabListRect reads this flag, so it must be set first.
    m_bScrollMode = GetTabCount() > 0 && total + menu > client.Width();
    if (!m_bScrollMode) {
        m_nFirstVisible = 0;
        m_nVisibleCount = GetTabCount();
    } else {
        const int room = GetTabListRect().Width();
        m_nFirstVisible = std::clamp(m_nFirstVisible, 0, GetTabCount() - 1);
        if (m_nCurSel >= 0 && m_nCurSel < m_nFirstVisible) m_nFirstVisible = m_nCurSel;
        // Move on until the selected tab fits whole.
        while (m_nCurSel > m_nFirstVisible) {
            int end = 0;
            for (int i = m_nFirstVisible; i <= m_nCurSel; ++i) end += m_tabs[i].width;
            // If the selected tab alone is wider than the room, the loop still ends, with that tab
            // first.
            if (end <= room) break;
            ++m_nFirstVisible;
        }
        // Bring earlier tabs back while the room after the last tab takes them.
        int used = 0;
        for (int i = m_nFirstVisible; i < GetTabCount(); ++i) used += m_tabs[i].width;
        // After each step all tabs from m_nFirstVisible to the last still fit, so the selected tab
        // is not pushed out.
        while (m_nFirstVisible > 0 && used + m_tabs[m_nFirstVisible - 1].width <= room) {
            --m_nFirstVisible;
            used += m_tabs[m_nFirstVisible].width;
        }
        m_nVisibleCount = 0;
        // The last tab counted may be cut: three tabs of 80 in a room of 220 all count, and
        // GetTabRect trims the third to 60.
        for (int i = m_nFirstVisible, x = 0; i < GetTabCount() && x < room; ++i) {
            x += m_tabs[i].width;
            ++m_nVisibleCount;
        }
    }
    PlaceButtons(std::min(total, GetTabListRect().Width()));
    Invalidate(FALSE);
}

void CQVTabCtrl::PlaceButtons(int tabsEnd) {
    // WM_SIZE can bring the layout here while the window is being created, before there are
    // buttons.
    if (!m_pButtons[0]) return;
    CRect client;
    GetClientRect(&client);
    const int h = client.Height();
    int x = client.right;
    auto place = [&](Button b, bool show, int left) {
        CWnd* w = m_pButtons[b];
        if (!w || !w->m_hWnd) return;
        if (show) w->SetWindowPos(nullptr, left, 0, h, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        else w->ShowWindow(SW_HIDE);
    };
    if (m_bScrollMode) {
        // Buttons go from the right edge inward. At 300 by 20 with all four, the lefts are 280,
        // 260, 240 and 220, and 220 is where the tab list ends.
        if (m_bWantMenu) place(ButtonMenu, true, x -= h);
        else place(ButtonMenu, false, 0);
        if (m_bShowRotate) place(ButtonRotate, true, x -= h);
        else place(ButtonRotate, false, 0);
        place(ButtonOn, true, x -= h);
        place(ButtonBack, true, x -= h);
    } else {
        place(ButtonBack, false, 0);
        place(ButtonOn, false, 0);
        place(ButtonRotate, false, 0);
        place(ButtonMenu, m_bWantMenu && GetTabCount() > 0, tabsEnd);
    }
}

CRect CQVTabCtrl::GetTabRect(int index) {
    if (index < m_nFirstVisible || index >= m_nFirstVisible + m_nVisibleCount) return CRect(0, 0, 0, 0);
    CRect list = GetTabListRect();
    int x = list.left;
    for (int i = m_nFirstVisible; i < index; ++i) x += m_tabs[i].width;
    CRect r(x, list.top, std::min<int>(x + m_tabs[index].width, list.right), list.bottom);
    return r.left < r.right ? r : CRect(0, 0, 0, 0);
}

int CQVTabCtrl::HitTestTab(CPoint point, CRect* tabRect) {
    for (int i = m_nFirstVisible; i < m_nFirstVisible + m_nVisibleCount; ++i) {
        CRect r = GetTabRect(i);
        if (r.PtInRect(point)) {
            if (tabRect) *tabRect = r;
            return i;
        }
    }
    return -1;
}

void CQVTabCtrl::DrawTab(CDC* dc, int index, const CRect& rect, BOOL selected) {
    CRect body = rect;
    // Unselected tabs start 2 pixels lower, and 1 pixel on the right parts neighbours.
    body.DeflateRect(0, selected ? 0 : 2, 1, 0);
    dc->FillSolidRect(&body, selected ? RGB(255, 255, 255) : m_crBack);
    dc->Draw3dRect(&body, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNSHADOW));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(selected ? RGB(0, 0, 0) : ::GetSysColor(COLOR_BTNTEXT));
    CRect text = body;
    text.DeflateRect(2, 0);
    const CString& s = m_tabs[index].text;
    dc->DrawText(s.GetString(), s.GetLength(), &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void CQVTabCtrl::DrawTabList(CDC* dc, const CRect& rect) {
    dc->FillSolidRect(&rect, m_crBack);
    CFont* old = m_font.GetSafeHandle() ? dc->SelectObject(&m_font)
                                        : dc->SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    for (int i = m_nFirstVisible; i < m_nFirstVisible + m_nVisibleCount; ++i) {
        CRect r = GetTabRect(i);
        if (!r.IsRectEmpty()) DrawTab(dc, i, r, i == m_nCurSel);
    }
    // The DC must let go of m_font, or SetTabFont could not delete it.
    dc->SelectObject(old);
}

void CQVTabCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_crBack);
    DrawTabList(&dc, GetTabListRect());
}

BOOL CQVTabCtrl::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CQVTabCtrl::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    RecalcTabLayout();
}

void CQVTabCtrl::OnLButtonDown(UINT, CPoint point) {
    const int index = HitTestTab(point, nullptr);
    if (index >= 0 && index != m_nCurSel) SetCurSel(index, TRUE);
}

// Uses the form of the standard controls: id in the low word, code in the high word, handle in
// lParam. SendMessage returns after the parent has handled it.
void CQVTabCtrl::NotifyParent(UINT code) {
    CWnd* parent = GetParent();
    if (parent) parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(m_hWnd));
}

void CQVTabCtrl::OnButton(Button which) {
    switch (which) {
    case ButtonBack:
        // The arrows move the selection, and the layout scrolls to follow it. They stop at the
        // ends.
        if (m_nCurSel > 0) SetCurSel(m_nCurSel - 1, TRUE);
        break;
    case ButtonOn:
        if (m_nCurSel + 1 < GetTabCount()) SetCurSel(m_nCurSel + 1, TRUE);
        break;
    case ButtonRotate:
        // Switched before the parent is told, so GetTabRotate gives it the new state.
        SetTabRotate(!m_bRotate);
        NotifyParent(kRotateSwitched);
        break;
    case ButtonMenu: OnMenuButton(); break;
    }
}

CString CQVTabCtrl::GetMenuText(int index) {
    return GetTabText(index);
}

CString CQVTabCtrl::GetToolTipText(int) {
    return CString();
}

void CQVTabCtrl::OnMenuButton() {
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    // Ids are the index plus 1, because TrackPopupMenu returns 0 when nothing is chosen.
    for (int i = 0; i < GetTabCount(); ++i)
        menu.AppendMenu(MF_STRING | (i == m_nCurSel ? MF_CHECKED : 0), i + 1, GetMenuText(i));
    CRect r;
    m_pButtons[ButtonMenu]->GetWindowRect(&r);
    const UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTALIGN, r.right, r.bottom, this);
    if (chosen > 0 && static_cast<int>(chosen) - 1 != m_nCurSel) SetCurSel(static_cast<int>(chosen) - 1, TRUE);
}

// Button positions are turned into strip client coordinates, so the DC's origin must be the
// strip's client corner.
void CQVTabCtrl::PrintingScrollControl(CDC* dc) {
    for (auto* b : m_pButtons) {
        if (!b || !b->m_hWnd || !b->IsWindowVisible()) continue;
        CRect r;
        b->GetWindowRect(&r);
        ScreenToClient(&r);
        b->Paint(dc, r);
    }
}

void CQVTabCtrl::PrintTabs(CDC* dc) {
    if (!dc || !m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, m_crBack);
    DrawTabList(dc, GetTabListRect());
    PrintingScrollControl(dc);
}

void CQVTabCtrl::OnDestroy() {
    // Just the windows go here; the objects stay until Create or the destructor deletes them.
    for (auto* b : m_pButtons)
        if (b && ::IsWindow(b->m_hWnd)) b->DestroyWindow();
    CWnd::OnDestroy();
}
