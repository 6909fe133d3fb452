#pragma once
// The date-range bar at the top of the performance pane: a menu button of
// period choices at the left, a caption beside it and, at the right, a
// read-only text box with the range as "yyyy/mm/dd - yyyy/mm/dd".
//
// The menu button pops up the period menu (60025); its commands (60026 to
// 60035, period type = id - 60025) go to the main frame, which routes them
// to the active pane. The pane then asks the bar for the start date of that
// period back from today (SetPeriod) or shows an explicit range (SetRange).
//
// Period types: 1, 2, 3 and 6 months back; 5 the first of January of the
// end year; 6 to 10 one to five years back. The day of the start date is
// the end date's, brought into the start month (31 becomes 30 in a month of
// 30 days, February's last day in February).
#include "win32/afxwin.h"
#include "win32/ctrl.h"
#include "win32/gdi.h"
#include "win32/timeutil.h"

#include <memory>

class CQVIconButton;

BOOL IsLeapYear(int year);

// The text box of the range: it shows the text only; typing and clicks do
// nothing.
class CDateRangeEdit : public CEdit {
    DECLARE_DYNAMIC(CDateRangeEdit)
public:
    // The range of period `type` ending at y/m/d (nothing for a month
    // outside 1-12, a day outside 1-31 or an unknown type).
    void SetRangeByPeriod(int type, int year, int month, int day);
    void SetDates(const CTime& start, const CTime& end);
    // Draws the box with its text into a DC (printing).
    void Printing(CDC* pDC);

    int GetStartYear() const { return m_startYear; }
    int GetStartMonth() const { return m_startMonth; }
    int GetStartDay() const { return m_startDay; }
    int GetEndYear() const { return m_endYear; }
    int GetEndMonth() const { return m_endMonth; }
    int GetEndDay() const { return m_endDay; }
    CString GetRangeText() const;
    // "yyyy/mm/dd - yyyy/mm/dd" of two dates.
    static CString FormatRange(int y1, int m1, int d1, int y2, int m2, int d2);

    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);

protected:
    DECLARE_MESSAGE_MAP()

private:
    int m_startYear = 0, m_startMonth = 0, m_startDay = 0;
    int m_endYear = 0, m_endMonth = 0, m_endDay = 0;
};

class CDateRangeBar : public CWnd {
    DECLARE_DYNAMIC(CDateRangeBar)
public:
    static constexpr UINT kMenuButtonId = 60036;
    static constexpr UINT kEditId = 60065;
    static constexpr UINT kPeriodMenu = 60025;
    static constexpr UINT kStrCaption = 60037;

    CDateRangeBar();
    ~CDateRangeBar() override;

    void SetPeriod(int type, int year, int month, int day);
    void SetRange(const CTime& start, const CTime& end);
    void Printing(CDC* pDC, int scale);

    CDateRangeEdit& GetEdit() { return m_edit; }
    CQVIconButton* GetMenuButton() const { return m_pMenuButton.get(); }
    const CRect& GetCaptionRect() const { return m_captionRect; }
    const CRect& GetEditRect() const { return m_editRect; }

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnMenuButton();

protected:
    DECLARE_MESSAGE_MAP()

private:
    void DrawCaption(CDC* pDC, const CRect& rect);

    std::unique_ptr<CQVIconButton> m_pMenuButton;
    CDateRangeEdit m_edit;
    CFont m_dateFont;
    CFont m_captionFont;
    CRect m_captionRect;
    CRect m_editRect;
};
