// Month calendar control (see win32/monthcal.h). Days are kept as counts of
// days since 1970-01-01 so range checks and week steps are plain arithmetic.
#include "win32/monthcal.h"

#include "win32/gdi.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>

namespace {

using namespace std::chrono;

constexpr long kNoDay = LONG_MIN;

long DayOf(int year, int month, int day) {
    year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                       std::chrono::day(static_cast<unsigned>(day))};
    if (!ymd.ok()) return kNoDay;
    return static_cast<long>(sys_days(ymd).time_since_epoch().count());
}

long DayOf(const SYSTEMTIME& st) { return DayOf(st.wYear, st.wMonth, st.wDay); }

year_month_day Ymd(long day) { return year_month_day(sys_days(days(day))); }

SYSTEMTIME TimeOf(long day) {
    SYSTEMTIME st{};
    year_month_day ymd = Ymd(day);
    st.wYear = static_cast<WORD>(static_cast<int>(ymd.year()));
    st.wMonth = static_cast<WORD>(static_cast<unsigned>(ymd.month()));
    st.wDay = static_cast<WORD>(static_cast<unsigned>(ymd.day()));
    st.wDayOfWeek = static_cast<WORD>(weekday(sys_days(days(day))).c_encoding());
    return st;
}

long Today() {
    SYSTEMTIME st{};
    ::GetLocalTime(&st);
    return DayOf(st);
}

const char* const kWeekdays[] = {"日", "一", "二", "三", "四", "五", "六"};

} // namespace

struct CMonthCalCtrl::State {
    long selected = kNoDay;
    long today = kNoDay;          // kNoDay: the clock's day
    long minDay = kNoDay;
    long maxDay = kNoDay;
    int year = 1970;
    int month = 1;                // shown month

    long TodayDay() const { return today != kNoDay ? today : Today(); }
    bool InRange(long d) const { return (minDay == kNoDay || d >= minDay) && (maxDay == kNoDay || d <= maxDay); }
    long FirstShown() const {
        long first = DayOf(year, month, 1);
        return first - static_cast<long>(weekday(sys_days(days(first))).c_encoding());
    }
    void ShowDay(long d) {
        year_month_day ymd = Ymd(d);
        year = static_cast<int>(ymd.year());
        month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    }
};

IMPLEMENT_DYNAMIC(CMonthCalCtrl, CWnd)

CMonthCalCtrl::CMonthCalCtrl() : m_state(new State) { m_state->ShowDay(Today()); }

CMonthCalCtrl::~CMonthCalCtrl() { delete m_state; }

BOOL CMonthCalCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
    return CreateEx(0, cls, "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CMonthCalCtrl::GetCurSel(SYSTEMTIME* pDateTime) const {
    return static_cast<BOOL>(::SendMessage(m_hWnd, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(pDateTime)));
}

BOOL CMonthCalCtrl::GetCurSel(COleDateTime& refDateTime) const {
    SYSTEMTIME st{};
    if (!GetCurSel(&st)) return FALSE;
    refDateTime = COleDateTime(st.wYear, st.wMonth, st.wDay, 0, 0, 0);
    return TRUE;
}

BOOL CMonthCalCtrl::SetCurSel(const SYSTEMTIME* pDateTime) {
    return static_cast<BOOL>(::SendMessage(m_hWnd, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(pDateTime)));
}

BOOL CMonthCalCtrl::SetCurSel(const COleDateTime& refDateTime) {
    SYSTEMTIME st{};
    if (refDateTime.GetStatus() != COleDateTime::valid || !refDateTime.GetAsSystemTime(st)) return FALSE;
    return SetCurSel(&st);
}

BOOL CMonthCalCtrl::GetToday(SYSTEMTIME* pDateTime) const {
    return static_cast<BOOL>(::SendMessage(m_hWnd, MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(pDateTime)));
}

BOOL CMonthCalCtrl::GetToday(COleDateTime& refDateTime) const {
    SYSTEMTIME st{};
    if (!GetToday(&st)) return FALSE;
    refDateTime = COleDateTime(st.wYear, st.wMonth, st.wDay, 0, 0, 0);
    return TRUE;
}

void CMonthCalCtrl::SetToday(const SYSTEMTIME* pDateTime) {
    ::SendMessage(m_hWnd, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(pDateTime));
}

DWORD CMonthCalCtrl::GetRange(SYSTEMTIME* pMinRange, SYSTEMTIME* pMaxRange) const {
    SYSTEMTIME both[2]{};
    DWORD flags = static_cast<DWORD>(::SendMessage(m_hWnd, MCM_GETRANGE, 0, reinterpret_cast<LPARAM>(both)));
    if (pMinRange) *pMinRange = both[0];
    if (pMaxRange) *pMaxRange = both[1];
    return flags;
}

DWORD CMonthCalCtrl::GetRange(COleDateTime* pMinRange, COleDateTime* pMaxRange) const {
    SYSTEMTIME lo{}, hi{};
    DWORD flags = GetRange(&lo, &hi);
    if (pMinRange) {
        if (flags & GDTR_MIN) *pMinRange = COleDateTime(lo.wYear, lo.wMonth, lo.wDay, 0, 0, 0);
        else pMinRange->SetStatus(COleDateTime::null);
    }
    if (pMaxRange) {
        if (flags & GDTR_MAX) *pMaxRange = COleDateTime(hi.wYear, hi.wMonth, hi.wDay, 0, 0, 0);
        else pMaxRange->SetStatus(COleDateTime::null);
    }
    return flags;
}

BOOL CMonthCalCtrl::SetRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange) {
    SYSTEMTIME both[2]{};
    WPARAM flags = 0;
    if (pMinRange && DayOf(*pMinRange) != kNoDay) {
        both[0] = *pMinRange;
        flags |= GDTR_MIN;
    }
    if (pMaxRange && DayOf(*pMaxRange) != kNoDay) {
        both[1] = *pMaxRange;
        flags |= GDTR_MAX;
    }
    return static_cast<BOOL>(::SendMessage(m_hWnd, MCM_SETRANGE, flags, reinterpret_cast<LPARAM>(both)));
}

BOOL CMonthCalCtrl::SetRange(const COleDateTime* pMinRange, const COleDateTime* pMaxRange) {
    SYSTEMTIME lo{}, hi{};
    bool hasLo = pMinRange && pMinRange->GetStatus() == COleDateTime::valid && pMinRange->GetAsSystemTime(lo);
    bool hasHi = pMaxRange && pMaxRange->GetStatus() == COleDateTime::valid && pMaxRange->GetAsSystemTime(hi);
    return SetRange(hasLo ? &lo : nullptr, hasHi ? &hi : nullptr);
}

void CMonthCalCtrl::GetShownMonth(int& year, int& month) const {
    year = m_state->year;
    month = m_state->month;
}

namespace {

// Rows: the month title, the weekday names, six weeks and (unless hidden) the
// line with today's date.
struct Grid {
    int rows;
    int cellW;
    int cellH;
};

Grid GridOf(HWND hwnd) {
    RECT rc{};
    ::GetClientRect(hwnd, &rc);
    Grid g{};
    g.rows = (::GetWindowLong(hwnd, GWL_STYLE) & MCS_NOTODAY) ? 8 : 9;
    g.cellW = std::max<int>(1, (rc.right - rc.left) / 7);
    g.cellH = std::max<int>(1, (rc.bottom - rc.top) / g.rows);
    return g;
}

} // namespace

CRect CMonthCalCtrl::GetDayRect(const SYSTEMTIME& day) const {
    long d = DayOf(day);
    long index = d - m_state->FirstShown();
    if (d == kNoDay || index < 0 || index >= 42 || !m_hWnd) return CRect();
    Grid g = GridOf(m_hWnd);
    int col = static_cast<int>(index % 7), row = static_cast<int>(index / 7);
    return CRect(col * g.cellW, (2 + row) * g.cellH, (col + 1) * g.cellW, (3 + row) * g.cellH);
}

void CMonthCalCtrl::Paint(HDC hdc) {
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    CDC* dc = CDC::FromHandle(hdc);
    Grid g = GridOf(m_hWnd);
    dc->FillSolidRect(&rc, RGB(255, 255, 255));
    HGDIOBJ oldFont = ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(hdc, TRANSPARENT);

    // Title with the month arrows
    RECT title{rc.left, rc.top, rc.right, rc.top + g.cellH};
    dc->FillSolidRect(&title, RGB(0, 84, 166));
    ::SetTextColor(hdc, RGB(255, 255, 255));
    char text[64];
    std::snprintf(text, sizeof text, "%d年%d月", m_state->year, m_state->month);
    ::DrawText(hdc, text, -1, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT prev{rc.left, title.top, rc.left + g.cellW, title.bottom};
    RECT next{rc.right - g.cellW, title.top, rc.right, title.bottom};
    ::DrawText(hdc, "◀", -1, &prev, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::DrawText(hdc, "▶", -1, &next, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    // Weekday names, Sunday and Saturday in red
    for (int c = 0; c < 7; ++c) {
        RECT cell{c * g.cellW, g.cellH, (c + 1) * g.cellW, 2 * g.cellH};
        ::SetTextColor(hdc, c == 0 || c == 6 ? RGB(200, 0, 0) : RGB(0, 0, 0));
        ::DrawText(hdc, kWeekdays[c], -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    dc->FillSolidRect(rc.left, 2 * g.cellH - 1, rc.right - rc.left, 1, RGB(160, 160, 160));

    long first = m_state->FirstShown();
    long today = m_state->TodayDay();
    for (int i = 0; i < 42; ++i) {
        long d = first + i;
        year_month_day ymd = Ymd(d);
        CRect cell = GetDayRect(TimeOf(d));
        bool inMonth = static_cast<int>(static_cast<unsigned>(ymd.month())) == m_state->month;
        COLORREF colour = !m_state->InRange(d) || !inMonth ? RGB(170, 170, 170) : RGB(0, 0, 0);
        if (d == m_state->selected) {
            dc->FillSolidRect(&cell, RGB(51, 133, 214));
            colour = RGB(255, 255, 255);
        }
        if (d == today && !(GetStyle() & MCS_NOTODAY))
            dc->Draw3dRect(&cell, RGB(200, 0, 0), RGB(200, 0, 0));
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(ymd.day()));
        ::SetTextColor(hdc, colour);
        ::DrawText(hdc, text, -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (!(GetStyle() & MCS_NOTODAY)) {
        SYSTEMTIME t = TimeOf(today);
        std::snprintf(text, sizeof text, "今天：%04u/%02u/%02u", t.wYear, t.wMonth, t.wDay);
        RECT line{rc.left, 8 * g.cellH, rc.right, 9 * g.cellH};
        ::SetTextColor(hdc, RGB(0, 0, 0));
        ::DrawText(hdc, text, -1, &line, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    ::SelectObject(hdc, oldFont);
}

void CMonthCalCtrl::Choose(long day, bool select) {
    if (day == kNoDay || !m_state->InRange(day)) return;
    bool changed = day != m_state->selected;
    m_state->selected = day;
    m_state->ShowDay(day);
    Invalidate(TRUE);
    NMSELCHANGE nm{};
    nm.nmhdr.hwndFrom = m_hWnd;
    nm.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.stSelStart = nm.stSelEnd = TimeOf(day);
    HWND parent = ::GetParent(m_hWnd);
    HWND self = m_hWnd;
    if (changed && parent) {
        nm.nmhdr.code = MCN_SELCHANGE;
        ::SendMessage(parent, WM_NOTIFY, nm.nmhdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    }
    if (select && parent && ::IsWindow(self)) {
        nm.nmhdr.code = MCN_SELECT;
        ::SendMessage(parent, WM_NOTIFY, nm.nmhdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    }
}

void CMonthCalCtrl::OnClick(CPoint point) {
    Grid g = GridOf(m_hWnd);
    if (point.y < g.cellH) {
        // The arrows step the shown month.
        int step = point.x < g.cellW ? -1 : (point.x >= 6 * g.cellW ? 1 : 0);
        if (step == 0) return;
        int m = m_state->year * 12 + (m_state->month - 1) + step;
        m_state->year = m / 12;
        m_state->month = m % 12 + 1;
        Invalidate(TRUE);
        return;
    }
    if (point.y >= 2 * g.cellH && point.y < 8 * g.cellH && point.x < 7 * g.cellW) {
        long index = (point.y / g.cellH - 2) * 7 + point.x / g.cellW;
        Choose(m_state->FirstShown() + index, true);
    }
}

void CMonthCalCtrl::OnKey(UINT vk) {
    long from = m_state->selected != kNoDay ? m_state->selected : m_state->TodayDay();
    long to = kNoDay;
    switch (vk) {
    case VK_LEFT: to = from - 1; break;
    case VK_RIGHT: to = from + 1; break;
    case VK_UP: to = from - 7; break;
    case VK_DOWN: to = from + 7; break;
    case VK_PRIOR:
    case VK_NEXT: {
        year_month_day ymd = Ymd(from);
        year_month_day moved = ymd + months(vk == VK_NEXT ? 1 : -1);
        if (!moved.ok()) moved = year_month_day_last(moved.year(), month_day_last(moved.month()));
        to = static_cast<long>(sys_days(moved).time_since_epoch().count());
        break;
    }
    case VK_RETURN:
        if (m_state->selected != kNoDay) Choose(m_state->selected, true);
        return;
    default: return;
    }
    Choose(to, false);
}

LRESULT CMonthCalCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MCM_GETCURSEL: {
        auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
        if (!st || m_state->selected == kNoDay) return FALSE;
        *st = TimeOf(m_state->selected);
        return TRUE;
    }
    case MCM_SETCURSEL: {
        auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
        long d = st ? DayOf(*st) : kNoDay;
        if (d == kNoDay || !m_state->InRange(d)) return FALSE;
        m_state->selected = d;
        m_state->ShowDay(d);
        Invalidate(TRUE);
        return TRUE;
    }
    case MCM_GETTODAY: {
        auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
        if (!st) return FALSE;
        *st = TimeOf(m_state->TodayDay());
        return TRUE;
    }
    case MCM_SETTODAY: {
        auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
        m_state->today = st ? DayOf(*st) : kNoDay;
        Invalidate(TRUE);
        return 0;
    }
    case MCM_GETRANGE: {
        auto* both = reinterpret_cast<SYSTEMTIME*>(lParam);
        DWORD flags = 0;
        if (m_state->minDay != kNoDay) flags |= GDTR_MIN;
        if (m_state->maxDay != kNoDay) flags |= GDTR_MAX;
        if (both) {
            both[0] = flags & GDTR_MIN ? TimeOf(m_state->minDay) : SYSTEMTIME{};
            both[1] = flags & GDTR_MAX ? TimeOf(m_state->maxDay) : SYSTEMTIME{};
        }
        return flags;
    }
    case MCM_SETRANGE: {
        auto* both = reinterpret_cast<const SYSTEMTIME*>(lParam);
        long lo = (wParam & GDTR_MIN) && both ? DayOf(both[0]) : kNoDay;
        long hi = (wParam & GDTR_MAX) && both ? DayOf(both[1]) : kNoDay;
        if (((wParam & GDTR_MIN) && lo == kNoDay) || ((wParam & GDTR_MAX) && hi == kNoDay)) return FALSE;
        if (lo != kNoDay && hi != kNoDay && lo > hi) return FALSE;
        m_state->minDay = lo;
        m_state->maxDay = hi;
        // A selection outside the new range moves to its nearer end.
        if (m_state->selected != kNoDay) {
            if (lo != kNoDay && m_state->selected < lo) m_state->selected = lo;
            if (hi != kNoDay && m_state->selected > hi) m_state->selected = hi;
            m_state->ShowDay(m_state->selected);
        }
        Invalidate(TRUE);
        return TRUE;
    }
    case WM_PAINT: {
        CPaintDC dc(this);
        Paint(dc.GetSafeHdc());
        return 0;
    }
    case WM_ERASEBKGND: return TRUE;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: {
        HWND self = m_hWnd;
        if (::GetFocus() != self) ::SetFocus(self);
        if (::IsWindow(self)) OnClick(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    }
    case WM_KEYDOWN: OnKey(static_cast<UINT>(wParam)); return 0;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
