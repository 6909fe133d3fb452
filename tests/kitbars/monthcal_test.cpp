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
        if (nm->nmhdr.code == MCN_SELCHANGE) rec->Add("change " + Text(nm->stSelStart));
        else if (nm->nmhdr.code == MCN_SELECT) rec->Add("select " + Text(nm->stSelStart));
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
