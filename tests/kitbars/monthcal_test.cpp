// Month calendar: the selection through calls and through clicks and keys,
// the notifications its parent hears, the selectable range, and the kit's
// calendar handling its focus in a derived message map.
#include "kit/xtmonthcal.h"
#include "kit_fixture.h"

#include <cstdlib>

namespace {

SYSTEMTIME Day(int y, int m, int d) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    st.wDay = static_cast<WORD>(d);
    return st;
}

std::string Text(const SYSTEMTIME& st) {
    char b[32];
    std::snprintf(b, sizeof b, "%04u-%02u-%02u", st.wYear, st.wMonth, st.wDay);
    return b;
}

// The parent window records the calendar's notifications.
class CCalendarHost : public CWnd {
public:
    Recorder* rec = nullptr;
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
        auto* nm = reinterpret_cast<NMSELCHANGE*>(lParam);
        std::string days = Text(nm->stSelStart);
        if (Text(nm->stSelEnd) != days) days += "~" + Text(nm->stSelEnd);
        if (nm->nmhdr.code == MCN_SELCHANGE) rec->Add("change " + days);
        else if (nm->nmhdr.code == MCN_SELECT) rec->Add("select " + days);
        *pResult = 0;
        return TRUE;
    }
};

class CFocusCalendar : public CXTMonthCalCtrl {
public:
    int lostFocus = 0;
    void OnKillFocus(CWnd*) { ++lostFocus; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFocusCalendar, CXTMonthCalCtrl)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

class MonthCalendar : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        host.rec = &rec;
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  CRect(0, 0, 320, 240), nullptr, 0));
        ASSERT_TRUE(cal.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 280, 180), &host, 77));
        SYSTEMTIME today = Day(2026, 12, 17);
        cal.SetToday(&today);
    }
    void TearDown() override {
        if (::IsWindow(host.GetSafeHwnd())) host.DestroyWindow();
        KitTest::TearDown();
    }
    void Click(const SYSTEMTIME& day) {
        CPoint p = cal.GetDayRect(day).CenterPoint();
        win32ui::SimulateMouse(cal.GetSafeHwnd(), WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
        win32ui::SimulateMouse(cal.GetSafeHwnd(), WM_LBUTTONUP, p.x, p.y);
        win32ui::PumpPendingMessages();
    }
    Recorder rec;
    CCalendarHost host;
    CFocusCalendar cal;
};

} // namespace

TEST_F(MonthCalendar, SelectionBySetCurSelIsSilentAndReadBack) {
    SYSTEMTIME st{};
    EXPECT_FALSE(cal.GetCurSel(&st));   // nothing chosen yet
    SYSTEMTIME day = Day(2024, 2, 29);
    ASSERT_TRUE(cal.SetCurSel(&day));
    ASSERT_TRUE(cal.GetCurSel(&st));
    EXPECT_EQ(Text(st), "2024-02-29");
    EXPECT_EQ(st.wDayOfWeek, 4);   // a Thursday
    int y = 0, m = 0;
    cal.GetShownMonth(y, m);
    EXPECT_EQ(y * 100 + m, 202402);
    COleDateTime odt;
    ASSERT_TRUE(cal.GetCurSel(odt));
    EXPECT_EQ(odt.GetYear() * 10000 + odt.GetMonth() * 100 + odt.GetDay(), 20240229);
    SYSTEMTIME bad = Day(2023, 2, 29);
    EXPECT_FALSE(cal.SetCurSel(&bad));
    EXPECT_TRUE(rec.events.empty());
    SYSTEMTIME today{};
    ASSERT_TRUE(cal.GetToday(&today));
    EXPECT_EQ(Text(today), "2026-12-17");
}

TEST_F(MonthCalendar, ClicksAndKeysNotifyTheParent) {
    SYSTEMTIME day = Day(2026, 12, 17);
    ASSERT_TRUE(cal.SetCurSel(&day));
    Click(Day(2026, 12, 24));
    EXPECT_EQ(rec.Joined(), "change 2026-12-24,select 2026-12-24");
    rec.Clear();
    // A click on the day already chosen picks it again without a change.
    Click(Day(2026, 12, 24));
    EXPECT_EQ(rec.Joined(), "select 2026-12-24");
    rec.Clear();
    // Days of the next month shown in the last row are chosen too.
    Click(Day(2027, 1, 2));
    EXPECT_EQ(rec.Joined(), "change 2027-01-02,select 2027-01-02");
    rec.Clear();

    struct KeyCase {
        UINT vk;
        const char* expected;
    };
    const KeyCase keys[] = {
        {VK_LEFT, "change 2027-01-01"},   {VK_UP, "change 2026-12-25"},  {VK_DOWN, "change 2027-01-01"},
        {VK_RIGHT, "change 2027-01-02"},  {VK_NEXT, "change 2027-02-02"}, {VK_PRIOR, "change 2027-01-02"},
        {VK_RETURN, "select 2027-01-02"},
    };
    for (const KeyCase& k : keys) {
        rec.Clear();
        cal.SendMessage(WM_KEYDOWN, k.vk, 0);
        EXPECT_EQ(rec.Joined(), k.expected) << k.vk;
    }
}

TEST_F(MonthCalendar, RangeLimitsTheChoice) {
    SYSTEMTIME lo = Day(2026, 12, 10), hi = Day(2026, 12, 20);
    ASSERT_TRUE(cal.SetRange(&lo, &hi));
    SYSTEMTIME a{}, b{};
    EXPECT_EQ(cal.GetRange(&a, &b), static_cast<DWORD>(GDTR_MIN | GDTR_MAX));
    EXPECT_EQ(Text(a) + " " + Text(b), "2026-12-10 2026-12-20");
    SYSTEMTIME outside = Day(2026, 12, 21);
    EXPECT_FALSE(cal.SetCurSel(&outside));
    EXPECT_FALSE(cal.SetRange(&hi, &lo));   // reversed
    SYSTEMTIME edge = Day(2026, 12, 20);
    ASSERT_TRUE(cal.SetCurSel(&edge));
    Click(Day(2026, 12, 22));   // outside: nothing happens
    cal.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_TRUE(rec.events.empty());
    cal.SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(rec.Joined(), "change 2026-12-19");

    // Narrowing the range moves the selection inside it; an open end is open.
    SYSTEMTIME narrower = Day(2026, 12, 15);
    ASSERT_TRUE(cal.SetRange(&lo, &narrower));
    SYSTEMTIME st{};
    ASSERT_TRUE(cal.GetCurSel(&st));
    EXPECT_EQ(Text(st), "2026-12-15");
    ASSERT_TRUE(cal.SetRange(&lo, nullptr));
    EXPECT_EQ(cal.GetRange(&a, &b), static_cast<DWORD>(GDTR_MIN));
    SYSTEMTIME far = Day(2030, 1, 1);
    EXPECT_TRUE(cal.SetCurSel(&far));
}

TEST_F(MonthCalendar, MultipleSelectionByCallsClicksDragsAndKeys) {
    SYSTEMTIME a = Day(2026, 12, 7), b = Day(2026, 12, 9), lo{}, hi{};
    EXPECT_FALSE(cal.SetSelRange(&a, &b));   // a single-day calendar refuses runs
    cal.ModifyStyle(0, MCS_MULTISELECT);
    EXPECT_EQ(cal.GetMaxSelCount(), 7);
    ASSERT_TRUE(cal.SetSelRange(&a, &b));
    ASSERT_TRUE(cal.GetSelRange(&lo, &hi));
    EXPECT_EQ(Text(lo) + " " + Text(hi), "2026-12-07 2026-12-09");
    EXPECT_TRUE(rec.events.empty());          // calls notify nobody
    EXPECT_FALSE(cal.GetCurSel(&lo));         // one day only: not with runs
    SYSTEMTIME far = Day(2026, 12, 14);
    EXPECT_FALSE(cal.SetSelRange(&a, &far));  // 8 days: over the count
    EXPECT_FALSE(cal.SetMaxSelCount(2));      // the selection is longer
    ASSERT_TRUE(cal.SetMaxSelCount(10));
    ASSERT_TRUE(cal.SetSelRange(&far, &a));   // either order
    ASSERT_TRUE(cal.GetSelRange(&lo, &hi));
    EXPECT_EQ(Text(lo) + " " + Text(hi), "2026-12-07 2026-12-14");

    // A click chooses one day, Shift+click runs from it.
    Click(Day(2026, 12, 16));
    EXPECT_EQ(rec.Joined(), "change 2026-12-16,select 2026-12-16");
    rec.Clear();
    CPoint p = cal.GetDayRect(Day(2026, 12, 19)).CenterPoint();
    // (Sent as messages: a simulated Shift would stay down for the tests after.)
    cal.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(p.x, p.y));
    cal.SendMessage(WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(rec.Joined(), "change 2026-12-16~2026-12-19,select 2026-12-16~2026-12-19");
    rec.Clear();

    // Dragging back over the days; the run stops at the maximum count.
    Click(Day(2026, 12, 24));
    rec.Clear();
    ASSERT_TRUE(cal.SetMaxSelCount(3));
    CPoint from = cal.GetDayRect(Day(2026, 12, 24)).CenterPoint();
    CPoint over = cal.GetDayRect(Day(2026, 12, 23)).CenterPoint();
    CPoint to = cal.GetDayRect(Day(2026, 12, 17)).CenterPoint();
    win32ui::SimulateMouse(cal.GetSafeHwnd(), WM_LBUTTONDOWN, from.x, from.y, MK_LBUTTON);
    win32ui::SimulateMouse(cal.GetSafeHwnd(), WM_MOUSEMOVE, over.x, over.y, MK_LBUTTON);
    win32ui::SimulateMouse(cal.GetSafeHwnd(), WM_MOUSEMOVE, to.x, to.y, MK_LBUTTON);
    win32ui::SimulateMouse(cal.GetSafeHwnd(), WM_LBUTTONUP, to.x, to.y);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(rec.Joined(), "change 2026-12-23~2026-12-24,change 2026-12-22~2026-12-24,select 2026-12-22~2026-12-24");
    rec.Clear();

    // A plain arrow moves from the run's end away from its anchor and
    // chooses one day again.
    cal.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(rec.Joined(), "change 2026-12-23");

    // A narrower range cuts the run.
    ASSERT_TRUE(cal.SetSelRange(&a, &b));
    SYSTEMTIME last = Day(2026, 12, 8);
    ASSERT_TRUE(cal.SetRange(&a, &last));
    ASSERT_TRUE(cal.GetSelRange(&lo, &hi));
    EXPECT_EQ(Text(lo) + " " + Text(hi), "2026-12-07 2026-12-08");
    if (const char* dir = std::getenv("SORVIK_MONTHCAL_PICTURE")) {
        std::string path = std::string(dir) + "/month_calendar_run.png";
        win32ui::RenderWindowToPng(host.GetSafeHwnd(), path.c_str());
    }
}

TEST_F(MonthCalendar, KitCalendarHearsItsFocusLeaving) {
    EXPECT_TRUE(cal.IsKindOf(RUNTIME_CLASS(CMonthCalCtrl)));
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(290, 0, 300, 10), &host, 78));
    cal.SetFocus();
    other.SetFocus();
    EXPECT_EQ(cal.lostFocus, 1);
    if (const char* dir = std::getenv("SORVIK_MONTHCAL_PICTURE")) {
        SYSTEMTIME day = Day(2026, 12, 24);
        cal.SetCurSel(&day);
        std::string path = std::string(dir) + "/month_calendar.png";
        win32ui::RenderWindowToPng(host.GetSafeHwnd(), path.c_str());
    }
}
