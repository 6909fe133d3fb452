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

// Shows one month as a grid of 42 day cells and lets the user pick a day or, with MCS_MULTISELECT,
// a run of days. The public accessors mostly wrap their arguments into MCM_ messages to the
// control's own window, and WindowProc answers those from the shared State. Mouse and keyboard
// input ends in Choose, which changes the selection, moves the shown month and notifies the
// parent. The MCM_ setters change State directly and send no notification. Dates cross the
// interface as SYSTEMTIME or COleDateTime, but inside they are day numbers, with kNoDay standing
// for "none" or "not a date".
constexpr long kNoDay = LONG_MIN;

// Turns a calendar date into its day number, so 1970-01-02 gives 1. A date that does not exist,
// such as 30 February, gives kNoDay, which callers must test before doing arithmetic with the
// result.
long DayOf(int year, int month, int day) {
    year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                       std::chrono::day(static_cast<unsigned>(day))};
    if (!ymd.ok()) return kNoDay;
    return static_cast<long>(sys_days(ymd).time_since_epoch().count());
}

// Reads the date fields alone, so the time of day has no effect. A zeroed SYSTEMTIME has month 0
// and therefore gives kNoDay.
long DayOf(const SYSTEMTIME& st) { return DayOf(st.wYear, st.wMonth, st.wDay); }

year_month_day Ymd(long day) { return year_month_day(sys_days(days(day))); }

// The inverse of DayOf. The time fields stay zero, so results stand for midnight. The day must be
// a real one: callers rule out kNoDay first.
SYSTEMTIME TimeOf(long day) {
    SYSTEMTIME st{};
    year_month_day ymd = Ymd(day);
    st.wYear = static_cast<WORD>(static_cast<int>(ymd.year()));
    st.wMonth = static_cast<WORD>(static_cast<unsigned>(ymd.month()));
    st.wDay = static_cast<WORD>(static_cast<unsigned>(ymd.day()));
    // c_encoding counts from Sunday as 0, which is also how SYSTEMTIME numbers wDayOfWeek.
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

// The run from selected to selectedEnd includes both ends, and the two are kNoDay together when
// nothing is chosen. With a selection, anchor equals one of its ends; OnKey and the button release
// rely on this to find the end that moves.
struct CMonthCalCtrl::State {
    long selected = kNoDay;       // first day of the selection
    long selectedEnd = kNoDay;    // last day (the same day unless several are chosen)
    long anchor = kNoDay;         // where an extended selection started
    // Counts both ends of a run, so 7 allows the anchor and six more days on one side.
    int maxSelCount = 7;
    bool dragging = false;
    long today = kNoDay;          // kNoDay: the clock's day
    // The limits are inclusive and independent: kNoDay in one of them leaves that side open.
    long minDay = kNoDay;
    long maxDay = kNoDay;
    int year = 1970;
    int month = 1;                // shown month

    long TodayDay() const { return today != kNoDay ? today : Today(); }
    bool Selected(long d) const { return selected != kNoDay && d >= selected && d <= selectedEnd; }
    void SelectOne(long d) { selected = selectedEnd = anchor = d; }
    bool InRange(long d) const { return (minDay == kNoDay || d >= minDay) && (maxDay == kNoDay || d <= maxDay); }
    // Steps back from the 1st of the shown month to the Sunday on or before it. 1 March 2023 is a
    // Wednesday (3), so the grid starts three days earlier, on 26 February. At most 6 leading days
    // plus 31 make 37, so a whole month fits into the 42 cells.
    long FirstShown() const {
        long first = DayOf(year, month, 1);
        return first - static_cast<long>(weekday(sys_days(days(first))).c_encoding());
    }
    // Moves the grid to the month holding the day and leaves the selection alone.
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
    // No background brush is registered, because Paint fills the whole client area itself.
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
    return CreateEx(0, cls, "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// Going through the message instead of State keeps the style and selection checks in one place,
// WindowProc, for this call and for code that sends MCM_GETCURSEL itself.
BOOL CMonthCalCtrl::GetCurSel(SYSTEMTIME* pDateTime) const {
    return static_cast<BOOL>(::SendMessage(m_hWnd, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(pDateTime)));
}

// On failure the caller's date is left as it was; on success it is set to midnight of the chosen
// day.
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
    // A null or invalid COleDateTime is turned away here, before it can reach the message as a
    // meaningless date.
    if (refDateTime.GetStatus() != COleDateTime::valid || !refDateTime.GetAsSystemTime(st)) return FALSE;
    return SetCurSel(&st);
}

BOOL CMonthCalCtrl::GetSelRange(SYSTEMTIME* pMinRange, SYSTEMTIME* pMaxRange) const {
    // The message fills an array of two, start first. Using a local array lets either output
    // pointer be null and leaves both outputs untouched on failure.
    SYSTEMTIME both[2]{};
    if (!::SendMessage(m_hWnd, MCM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(both))) return FALSE;
    if (pMinRange) *pMinRange = both[0];
    if (pMaxRange) *pMaxRange = both[1];
    return TRUE;
}

BOOL CMonthCalCtrl::GetSelRange(COleDateTime& refMinRange, COleDateTime& refMaxRange) const {
    SYSTEMTIME lo{}, hi{};
    if (!GetSelRange(&lo, &hi)) return FALSE;
    refMinRange = COleDateTime(lo.wYear, lo.wMonth, lo.wDay, 0, 0, 0);
    refMaxRange = COleDateTime(hi.wYear, hi.wMonth, hi.wDay, 0, 0, 0);
    return TRUE;
}

BOOL CMonthCalCtrl::SetSelRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange) {
    if (!pMinRange || !pMaxRange) return FALSE;
    // MCM_SETSELRANGE expects the two dates next to each other in memory, so they are copied into
    // one array.
    SYSTEMTIME both[2] = {*pMinRange, *pMaxRange};
    return static_cast<BOOL>(::SendMessage(m_hWnd, MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(both)));
}

BOOL CMonthCalCtrl::SetSelRange(const COleDateTime& refMinRange, const COleDateTime& refMaxRange) {
    SYSTEMTIME lo{}, hi{};
    if (refMinRange.GetStatus() != COleDateTime::valid || !refMinRange.GetAsSystemTime(lo)) return FALSE;
    if (refMaxRange.GetStatus() != COleDateTime::valid || !refMaxRange.GetAsSystemTime(hi)) return FALSE;
    return SetSelRange(&lo, &hi);
}

int CMonthCalCtrl::GetMaxSelCount() const { return static_cast<int>(::SendMessage(m_hWnd, MCM_GETMAXSELCOUNT, 0, 0)); }

BOOL CMonthCalCtrl::SetMaxSelCount(int nMax) {
    return static_cast<BOOL>(::SendMessage(m_hWnd, MCM_SETMAXSELCOUNT, static_cast<WPARAM>(nMax), 0));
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
    // The outputs are written whatever the flags say. A side without a limit comes back zeroed, so
    // callers must look at GDTR_MIN and GDTR_MAX before using a date.
    if (pMinRange) *pMinRange = both[0];
    if (pMaxRange) *pMaxRange = both[1];
    return flags;
}

DWORD CMonthCalCtrl::GetRange(COleDateTime* pMinRange, COleDateTime* pMaxRange) const {
    SYSTEMTIME lo{}, hi{};
    DWORD flags = GetRange(&lo, &hi);
    if (pMinRange) {
        // An open side is reported as a COleDateTime with null status, since its zeroed SYSTEMTIME
        // is not a date.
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
    // A null or impossible date leaves its flag out, and MCM_SETRANGE takes a missing flag as "no
    // limit on this side". Passing null for both therefore removes the range.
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
    // Anything but a valid date becomes a null pointer below and so clears that side's limit.
    bool hasLo = pMinRange && pMinRange->GetStatus() == COleDateTime::valid && pMinRange->GetAsSystemTime(lo);
    bool hasHi = pMaxRange && pMaxRange->GetStatus() == COleDateTime::valid && pMaxRange->GetAsSystemTime(hi);
    return SetRange(hasLo ? &lo : nullptr, hasHi ? &hi : nullptr);
}

void CMonthCalCtrl::GetShownMonth(int& year, int& month) const {
    // Read straight from State, so this works before the window exists, too; the constructor has
    // already set the month to today's.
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

// Splits the client area into equal cells with whole-number division, so spare pixels stay at the
// right and bottom: a width of 200 gives cells of 28 and 4 pixels over. Painting and hit testing
// both use this, which keeps them in agreement.
Grid GridOf(HWND hwnd) {
    RECT rc{};
    ::GetClientRect(hwnd, &rc);
    Grid g{};
    // Title, weekday names and six weeks make 8 rows; the line with today's date is the ninth.
    g.rows = (::GetWindowLong(hwnd, GWL_STYLE) & MCS_NOTODAY) ? 8 : 9;
    // The minimum of 1 keeps DayAt from dividing by zero in a tiny or empty window.
    g.cellW = std::max<int>(1, (rc.right - rc.left) / 7);
    g.cellH = std::max<int>(1, (rc.bottom - rc.top) / g.rows);
    return g;
}

} // namespace

CRect CMonthCalCtrl::GetDayRect(const SYSTEMTIME& day) const {
    long d = DayOf(day);
    long index = d - m_state->FirstShown();
    // Days of neighbouring months that are visible in the grid do have a rectangle; days beyond
    // the 42 cells get an empty one.
    if (d == kNoDay || index < 0 || index >= 42 || !m_hWnd) return CRect();
    Grid g = GridOf(m_hWnd);
    int col = static_cast<int>(index % 7), row = static_cast<int>(index / 7);
    // Two rows, title and weekday names, lie above the weeks. Index 10 is column 3 of week row 1,
    // so its cell spans 3 to 4 cell heights from the top.
    return CRect(col * g.cellW, (2 + row) * g.cellH, (col + 1) * g.cellW, (3 + row) * g.cellH);
}

// Paints from back to front: background, title, weekday names, then the day cells and the line for
// today. In a cell the selection fill comes first, then the frame for today, then the number, so
// that none hides the next.
void CMonthCalCtrl::Paint(HDC hdc) {
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    CDC* dc = CDC::FromHandle(hdc);
    Grid g = GridOf(m_hWnd);
    dc->FillSolidRect(&rc, RGB(255, 255, 255));
    // The previous font is kept and selected again at the end, so the device context goes back as
    // it came.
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
    // Read once, so that the framed cell and the bottom line name the same day even if midnight
    // passes while painting.
    long today = m_state->TodayDay();
    for (int i = 0; i < 42; ++i) {
        long d = first + i;
        year_month_day ymd = Ymd(d);
        CRect cell = GetDayRect(TimeOf(d));
        bool inMonth = static_cast<int>(static_cast<unsigned>(ymd.month())) == m_state->month;
        // Grey marks both days outside the allowed range and days of the neighbouring months. A
        // selected day overrides this with white on blue.
        COLORREF colour = !m_state->InRange(d) || !inMonth ? RGB(170, 170, 170) : RGB(0, 0, 0);
        if (m_state->Selected(d)) {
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
        // Row index 8 exists only when GridOf counted nine rows, which is the same style test as
        // the one around this block.
        RECT line{rc.left, 8 * g.cellH, rc.right, 9 * g.cellH};
        ::SetTextColor(hdc, RGB(0, 0, 0));
        ::DrawText(hdc, text, -1, &line, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    ::SelectObject(hdc, oldFont);
}

// The common path for user choices. A day outside the range is ignored entirely: no change, no
// repaint, no notification. With select set, the parent also gets MCN_SELECT, the final choice,
// after any MCN_SELCHANGE.
void CMonthCalCtrl::Choose(long day, bool select, bool extend) {
    if (day == kNoDay || !m_state->InRange(day)) return;
    const long oldStart = m_state->selected, oldEnd = m_state->selectedEnd;
    // Without the multiple-selection style or an anchor, a request to extend falls back to
    // choosing a single day.
    if (extend && (GetStyle() & MCS_MULTISELECT) && m_state->anchor != kNoDay) {
        // The run from the anchor towards the day, cut at the maximum count.
        const long span = m_state->maxSelCount - 1;
        const long anchor = m_state->anchor;
        // With anchor 100 and a maximum of 7, span is 6: day 110 is cut to 106 and gives the run
        // 100 to 106, while day 90 is cut to 94 and gives 94 to 100.
        long to = std::clamp(day, anchor - span, anchor + span);
        m_state->selected = std::min(anchor, to);
        m_state->selectedEnd = std::max(anchor, to);
        // The cut day replaces the requested one, so that the month shown below is that of the
        // run's real end.
        day = to;
    } else {
        m_state->SelectOne(day);
    }
    // Compared with the values saved on entry, so dragging about within one cell does not send
    // MCN_SELCHANGE again and again.
    const bool changed = m_state->selected != oldStart || m_state->selectedEnd != oldEnd;
    m_state->ShowDay(day);
    Invalidate(TRUE);
    NMSELCHANGE nm{};
    nm.nmhdr.hwndFrom = m_hWnd;
    nm.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.stSelStart = TimeOf(m_state->selected);
    nm.stSelEnd = TimeOf(m_state->selectedEnd);
    HWND parent = ::GetParent(m_hWnd);
    // The parent may destroy this control while handling the first notification. The handles are
    // therefore copied and nm is filled beforehand, so that nothing after the first SendMessage
    // touches the object; IsWindow decides whether the second one is sent.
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

// The inverse of GetDayRect. With cells of 28 by 20, the point (90, 65) lies in row 65/20 - 2 = 1
// and column 90/28 = 3, so it is the first shown day plus 10. The title, the names, the bottom
// line and the spare pixels at the edges give kNoDay.
long CMonthCalCtrl::DayAt(CPoint point) const {
    Grid g = GridOf(m_hWnd);
    if (point.y >= 2 * g.cellH && point.y < 8 * g.cellH && point.x >= 0 && point.x < 7 * g.cellW)
        return m_state->FirstShown() + (point.y / g.cellH - 2) * 7 + point.x / g.cellW;
    return kNoDay;
}

// A press in the title row steps the month and touches neither selection nor parent. A press on a
// day goes to Choose.
void CMonthCalCtrl::OnClick(CPoint point, bool extend) {
    Grid g = GridOf(m_hWnd);
    if (point.y < g.cellH) {
        // The arrows step the shown month.
        int step = point.x < g.cellW ? -1 : (point.x >= 6 * g.cellW ? 1 : 0);
        if (step == 0) return;
        // Counting in months makes the year carry by itself. December 2023 plus one is 2023*12 +
        // 11 + 1 = 24288, which divides into year 2024, remainder 0, so January.
        int m = m_state->year * 12 + (m_state->month - 1) + step;
        m_state->year = m / 12;
        m_state->month = m % 12 + 1;
        Invalidate(TRUE);
        return;
    }
    long d = DayAt(point);
    if (d == kNoDay) return;
    if (GetStyle() & MCS_MULTISELECT) {
        // A multiple selection is picked when the button goes up.
        m_state->dragging = true;
        ::SetCapture(m_hWnd);
        // Dragging and capture are set before this call because it can run the parent's code: if
        // that takes the capture away, WM_CAPTURECHANGED must find the flag already set in order
        // to clear it.
        Choose(d, false, extend);
        return;
    }
    // In a single-selection calendar the press is already the final choice, so MCN_SELECT goes out
    // at once.
    Choose(d, true);
}

void CMonthCalCtrl::OnKey(UINT vk) {
    const bool extend = (GetStyle() & MCS_MULTISELECT) && ::GetKeyState(VK_SHIFT) < 0 && m_state->anchor != kNoDay;
    // Keys move from the day in focus: the end of a run away from its anchor.
    long from = m_state->selected != kNoDay ? m_state->selected : m_state->TodayDay();
    // A run that starts at its anchor grows at its end. With days 10 to 14 and anchor 10,
    // Shift+Right goes on from 14 to 15; with anchor 14 the moving end is 10, and Shift+Left goes
    // to 9.
    if (m_state->selected != kNoDay && m_state->selected == m_state->anchor) from = m_state->selectedEnd;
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
        // Adding a month keeps the day number, so 31 January becomes 31 February. Such a date is
        // pulled back to the last day of that month, the 28th or 29th.
        if (!moved.ok()) moved = year_month_day_last(moved.year(), month_day_last(moved.month()));
        to = static_cast<long>(sys_days(moved).time_since_epoch().count());
        break;
    }
    case VK_RETURN:
        if (m_state->selected != kNoDay) {
            // Return confirms the selection as it stands. With the anchor put at the first day,
            // extending to the last rebuilds the same run, so the parent gets MCN_SELECT without
            // MCN_SELCHANGE.
            m_state->anchor = m_state->selected;
            Choose(m_state->selectedEnd, true, true);
        }
        return;
    default: return;
    }
    // Moving by key reports a change but no final choice. A step beyond the allowed range is
    // dropped by Choose, so the focus day stays where it was.
    Choose(to, false, extend);
}

LRESULT CMonthCalCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MCM_GETCURSEL: {
        auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
        // The single-day messages fail under MCS_MULTISELECT, and the range messages fail without
        // it.
        if (!st || m_state->selected == kNoDay || (GetStyle() & MCS_MULTISELECT)) return FALSE;
        *st = TimeOf(m_state->selected);
        return TRUE;
    }
    case MCM_SETCURSEL: {
        auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
        long d = st ? DayOf(*st) : kNoDay;
        if (d == kNoDay || !m_state->InRange(d) || (GetStyle() & MCS_MULTISELECT)) return FALSE;
        m_state->SelectOne(d);
        m_state->ShowDay(d);
        Invalidate(TRUE);
        return TRUE;
    }
    case MCM_GETMAXSELCOUNT: return m_state->maxSelCount;
    case MCM_SETMAXSELCOUNT: {
        const long n = static_cast<long>(wParam);
        if (!(GetStyle() & MCS_MULTISELECT) || n < 1 || n > 100000) return FALSE;
        // A maximum below the length of the current run is refused instead of shortening the run:
        // with five days chosen, 4 fails.
        if (m_state->selected != kNoDay && m_state->selectedEnd - m_state->selected + 1 > n) return FALSE;
        m_state->maxSelCount = static_cast<int>(n);
        return TRUE;
    }
    case MCM_GETSELRANGE: {
        auto* both = reinterpret_cast<SYSTEMTIME*>(lParam);
        if (!both || !(GetStyle() & MCS_MULTISELECT) || m_state->selected == kNoDay) return FALSE;
        both[0] = TimeOf(m_state->selected);
        both[1] = TimeOf(m_state->selectedEnd);
        return TRUE;
    }
    case MCM_SETSELRANGE: {
        auto* both = reinterpret_cast<const SYSTEMTIME*>(lParam);
        if (!both || !(GetStyle() & MCS_MULTISELECT)) return FALSE;
        long lo = DayOf(both[0]), hi = DayOf(both[1]);
        if (lo == kNoDay || hi == kNoDay) return FALSE;
        // The ends may come in either order.
        if (lo > hi) std::swap(lo, hi);
        // Both ends count towards the length. Testing the two ends against the limits is enough,
        // as the allowed range has no gaps.
        if (hi - lo + 1 > m_state->maxSelCount || !m_state->InRange(lo) || !m_state->InRange(hi)) return FALSE;
        m_state->selected = m_state->anchor = lo;
        m_state->selectedEnd = hi;
        m_state->ShowDay(lo);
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
        // A null pointer or an impossible date goes back to following the clock.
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
        // A side whose flag is missing ends up as kNoDay, which removes that limit. A flagged side
        // without a usable date also gives kNoDay, and the next test refuses the whole call before
        // anything is stored.
        long lo = (wParam & GDTR_MIN) && both ? DayOf(both[0]) : kNoDay;
        long hi = (wParam & GDTR_MAX) && both ? DayOf(both[1]) : kNoDay;
        if (((wParam & GDTR_MIN) && lo == kNoDay) || ((wParam & GDTR_MAX) && hi == kNoDay)) return FALSE;
        // Unlike the selection ends, reversed limits are refused, not swapped.
        if (lo != kNoDay && hi != kNoDay && lo > hi) return FALSE;
        m_state->minDay = lo;
        m_state->maxDay = hi;
        // A selection outside the new range moves to its nearer end.
        if (m_state->selected != kNoDay) {
            auto clampDay = [&](long d) {
                if (lo != kNoDay && d < lo) d = lo;
                if (hi != kNoDay && d > hi) d = hi;
                return d;
            };
            // With limits 8 to 20, a run of 5 to 12 shrinks to 8 to 12, and a run of 1 to 3
            // collapses to day 8 alone.
            m_state->selected = clampDay(m_state->selected);
            m_state->selectedEnd = clampDay(m_state->selectedEnd);
            // The old anchor may lie outside the new limits, so it is put back on an end of the
            // run.
            m_state->anchor = m_state->selected;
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
    // Paint covers every pixel, so erasing first would just add flicker.
    case WM_ERASEBKGND: return TRUE;
    // Asks a dialog to pass the arrow keys on; otherwise it would use them to move between
    // controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: {
        // Changing the focus runs other windows' handlers, which may destroy this one. The handle
        // is copied first and checked again before the click is handled.
        HWND self = m_hWnd;
        if (::GetFocus() != self) ::SetFocus(self);
        if (::IsWindow(self))
            OnClick(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))),
                    (wParam & MK_SHIFT) != 0);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_state->dragging) {
            // With the mouse captured the pointer can be left of or above the window, so the
            // coordinates are read as signed: 0xFFFF is -1. DayAt then gives kNoDay and the run
            // keeps its last state.
            long d = DayAt(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
            if (d != kNoDay) Choose(d, false, true);
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_state->dragging) {
            // Cleared before the capture is released, because ReleaseCapture itself brings a
            // WM_CAPTURECHANGED.
            m_state->dragging = false;
            if (::GetCapture() == m_hWnd) ::ReleaseCapture();
            // Passes the end away from the anchor, so that Choose rebuilds the same run and adds
            // MCN_SELECT. For 94 to 100 with anchor 100 that is 94.
            Choose(m_state->selectedEnd == m_state->anchor ? m_state->selected : m_state->selectedEnd, true, true);
        }
        return 0;
    // When the capture is lost, the drag ends without MCN_SELECT; the run chosen so far remains.
    case WM_CAPTURECHANGED: m_state->dragging = false; return 0;
    case WM_KEYDOWN: OnKey(static_cast<UINT>(wParam)); return 0;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
