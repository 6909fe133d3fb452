// The kit's list of large icon entries.
#include "kit/xtmenulistbox.h"

#include "controls/xt_theme.h"
#include "win32/app.h"
#include "win32/icon.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CXTMenuListBox, CListBox)

BEGIN_MESSAGE_MAP(CXTMenuListBox, CListBox)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSELEAVE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr int kLineHeight = 16;
constexpr int kGap = 4;

int LineCount(const CString& text) {
    const char* s = text;
    return 1 + static_cast<int>(std::count(s, s + std::strlen(s), '\n'));
}

}  // namespace

CXTMenuListBox::CXTMenuListBox() = default;

CXTMenuListBox::~CXTMenuListBox() = default;

BOOL CXTMenuListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    dwStyle &= ~static_cast<DWORD>(LBS_OWNERDRAWFIXED | LBS_SORT);
    dwStyle |= LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY;
    if (!CListBox::Create(dwStyle, rect, pParentWnd, nID)) return FALSE;
    LOGFONT lf = xtkit::ThemeLogFont();
    m_font.CreateFontIndirect(&lf);
    SetFont(&m_font, FALSE);
    return TRUE;
}

int CXTMenuListBox::ItemHeightFor(int nLines) {
    return kGap + ::GetSystemMetrics(SM_CYICON) + kGap + std::max(1, nLines) * kLineHeight + kGap;
}

int CXTMenuListBox::InsertMenuItem(int iIndex, UINT nIconID, LPCSTR lpszText) {
    HICON icon = nIconID ? ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(nIconID)) : nullptr;
    return InsertMenuItem(iIndex, icon, lpszText);
}

int CXTMenuListBox::InsertMenuItem(int iIndex, HICON hIcon, LPCSTR lpszText) {
    if (!m_hWnd) return LB_ERR;
    int count = GetCount();
    if (iIndex < 0 || iIndex > count) iIndex = count;
    // Keep the icons in step with entries that the program added otherwise.
    if (static_cast<int>(m_icons.size()) < count) m_icons.resize(static_cast<size_t>(count), nullptr);
    int at = InsertString(iIndex, lpszText ? lpszText : "");
    if (at < 0) return LB_ERR;
    m_icons.insert(m_icons.begin() + std::min(at, static_cast<int>(m_icons.size())), hIcon);
    Invalidate();
    return at;
}

void CXTMenuListBox::ResetMenuItems() {
    ResetContent();
    m_icons.clear();
    m_nHot = m_nPressed = -1;
}

void CXTMenuListBox::MeasureItem(LPMEASUREITEMSTRUCT mis) {
    CString text;
    if (static_cast<int>(mis->itemID) >= 0 && static_cast<int>(mis->itemID) < GetCount()) GetText(static_cast<int>(mis->itemID), text);
    mis->itemHeight = static_cast<UINT>(ItemHeightFor(LineCount(text)));
}

void CXTMenuListBox::DrawItem(LPDRAWITEMSTRUCT dis) {
    CDC* dc = CDC::FromHandle(dis->hDC);
    CRect r(dis->rcItem);
    int item = static_cast<int>(dis->itemID);
    bool selected = (dis->itemState & ODS_SELECTED) != 0;
    COLORREF back = selected ? xtkit::kSelection : item == m_nHot ? xtkit::kHover : xtkit::kWindow;
    dc->FillSolidRect(&r, back);
    if (item < 0 || item >= GetCount()) return;
    if (selected || item == m_nHot) {
        CRect edge = r;
        edge.DeflateRect(2, 1);
        dc->Draw3dRect(&edge, xtkit::kAccent, xtkit::kAccent);
    }
    int cxIcon = ::GetSystemMetrics(SM_CXICON), cyIcon = ::GetSystemMetrics(SM_CYICON);
    HICON icon = item < static_cast<int>(m_icons.size()) ? m_icons[static_cast<size_t>(item)] : nullptr;
    if (icon) ::DrawIconEx(dis->hDC, r.left + (r.Width() - cxIcon) / 2, r.top + kGap, icon, cxIcon, cyIcon, 0, nullptr, DI_NORMAL);
    CString text;
    GetText(item, text);
    CFont* old = dc->SelectObject(GetFont());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(xtkit::kText);
    std::string all = static_cast<const char*>(text);
    int y = r.top + kGap + cyIcon + kGap;
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find('\n', start);
        std::string line = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        CRect lr(r.left + 2, y, r.right - 2, y + kLineHeight);
        dc->DrawText(line.c_str(), static_cast<int>(line.size()), &lr, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        y += kLineHeight;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (old) dc->SelectObject(old);
}

int CXTMenuListBox::EntryAt(CPoint point) const {
    BOOL outside = TRUE;
    UINT item = ItemFromPoint(point, outside);
    return outside || static_cast<int>(item) >= GetCount() ? -1 : static_cast<int>(item);
}

void CXTMenuListBox::SetHot(int nItem) {
    if (nItem == m_nHot) return;
    m_nHot = nItem;
    Invalidate(FALSE);
}

void CXTMenuListBox::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bTracking) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        m_bTracking = ::TrackMouseEvent(&tme) != FALSE;
    }
    SetHot(EntryAt(point));
    CListBox::OnMouseMove(nFlags, point);
}

void CXTMenuListBox::OnLButtonDown(UINT nFlags, CPoint point) {
    m_nPressed = EntryAt(point);
    CListBox::OnLButtonDown(nFlags, point);
}

void CXTMenuListBox::OnLButtonUp(UINT nFlags, CPoint point) {
    CListBox::OnLButtonUp(nFlags, point);
    int item = EntryAt(point);
    bool same = item >= 0 && item == m_nPressed;
    m_nPressed = -1;
    if (!same) return;
    CWnd* owner = GetOwner();
    if (owner && owner->m_hWnd)
        owner->SendMessage(XTWM_MENULISTBOX_NOTIFY, static_cast<WPARAM>(item), static_cast<LPARAM>(GetDlgCtrlID()));
}

void CXTMenuListBox::OnMouseLeave() {
    m_bTracking = false;
    SetHot(-1);
    CListBox::OnMouseLeave();
}

BOOL CXTMenuListBox::OnEraseBkgnd(CDC* pDC) {
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, xtkit::kWindow);
    return TRUE;
}
