#pragma once
// Month calendar control: one month's days in a grid, a day chosen by click
// or keys, months stepped by the header's arrows, the choice limited to a
// range. The parent hears MCN_SELCHANGE for every change of the selected day
// and MCN_SELECT when the user picks a day (a click or Enter). With
// MCS_MULTISELECT the selection is a run of days (at most the maximum
// selection count): Shift with a click or an arrow key, or dragging, extends
// it from the day where it started.
#include "win32/commctrl.h"
#include "win32/timeutil.h"
#include "win32/wnd.h"

#define MCM_FIRST 0x1000
#define MCM_GETCURSEL (MCM_FIRST + 1)     // lParam: SYSTEMTIME*; TRUE when one is selected
#define MCM_SETCURSEL (MCM_FIRST + 2)     // lParam: const SYSTEMTIME*; FALSE outside the range
#define MCM_GETMAXSELCOUNT (MCM_FIRST + 3) // days a multiple selection may span
#define MCM_SETMAXSELCOUNT (MCM_FIRST + 4) // wParam: the count (at least 1)
#define MCM_GETSELRANGE (MCM_FIRST + 5)   // lParam: SYSTEMTIME[2]; multiple selection only
#define MCM_SETSELRANGE (MCM_FIRST + 6)   // lParam: const SYSTEMTIME[2]; multiple selection only
#define MCM_SETTODAY (MCM_FIRST + 12)     // lParam: const SYSTEMTIME* (null: the clock's day)
#define MCM_GETTODAY (MCM_FIRST + 13)     // lParam: SYSTEMTIME*
#define MCM_GETRANGE (MCM_FIRST + 17)     // lParam: SYSTEMTIME[2]; returns GDTR_ flags
#define MCM_SETRANGE (MCM_FIRST + 18)     // wParam: GDTR_ flags; lParam: SYSTEMTIME[2]

#define MCS_MULTISELECT 0x0002
#define MCS_NOTODAY 0x0010

#define MCN_FIRST (0U - 746U)
#define MCN_SELCHANGE (MCN_FIRST - 3)
#define MCN_SELECT (MCN_FIRST)

struct NMSELCHANGE {
    NMHDR nmhdr;
    SYSTEMTIME stSelStart;
    SYSTEMTIME stSelEnd;
};
using LPNMSELCHANGE = NMSELCHANGE*;
using NMSELECT = NMSELCHANGE;

class CMonthCalCtrl : public CWnd {
    DECLARE_DYNAMIC(CMonthCalCtrl)
public:
    CMonthCalCtrl();
    ~CMonthCalCtrl() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL GetCurSel(SYSTEMTIME* pDateTime) const;
    BOOL GetCurSel(COleDateTime& refDateTime) const;
    BOOL SetCurSel(const SYSTEMTIME* pDateTime);
    BOOL SetCurSel(const COleDateTime& refDateTime);
    // Multiple selection (MCS_MULTISELECT): the first and last day chosen.
    BOOL GetSelRange(SYSTEMTIME* pMinRange, SYSTEMTIME* pMaxRange) const;
    BOOL GetSelRange(COleDateTime& refMinRange, COleDateTime& refMaxRange) const;
    BOOL SetSelRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange);
    BOOL SetSelRange(const COleDateTime& refMinRange, const COleDateTime& refMaxRange);
    int GetMaxSelCount() const;
    BOOL SetMaxSelCount(int nMax);
    BOOL GetToday(SYSTEMTIME* pDateTime) const;
    BOOL GetToday(COleDateTime& refDateTime) const;
    void SetToday(const SYSTEMTIME* pDateTime);
    // The selectable days: null (or an invalid date) leaves that end open.
    DWORD GetRange(SYSTEMTIME* pMinRange, SYSTEMTIME* pMaxRange) const;
    DWORD GetRange(COleDateTime* pMinRange, COleDateTime* pMaxRange) const;
    BOOL SetRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange);
    BOOL SetRange(const COleDateTime* pMinRange, const COleDateTime* pMaxRange);
    // The month shown (year, month 1-12).
    void GetShownMonth(int& year, int& month) const;
    // Where the day is drawn (client coordinates); empty when not shown.
    CRect GetDayRect(const SYSTEMTIME& day) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    struct State;
    State* m_state;
    void Paint(HDC hdc);
    void OnClick(CPoint point, bool extend);
    void OnKey(UINT vk);
    long DayAt(CPoint point) const;
    // Selects the day (or, extending, the run from the anchor to it) and
    // notifies: MCN_SELCHANGE when it changed, MCN_SELECT when picked.
    void Choose(long day, bool select, bool extend = false);
};
