/*
 * Shows a start and an end date as one line of text beside a caption and a menu button, on screen
 * and in print. The edit box owns the two dates and formats them; the bar passes periods or ranges
 * to it, creates and places the children and paints the background and caption. The button just
 * opens a popup menu whose commands go to the main frame, and a chosen period comes back through
 * SetPeriod. Creation has to precede sizing and painting, as both use the fonts made in OnCreate.
 */
#include "panes/shared/daterangebar.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "dizi/qviconbutton.h"
#include "kit/xtpcommandbars.h"
#include "resources/strings.h"
#include "win32/menu.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CDateRangeEdit, CEdit)
IMPLEMENT_DYNAMIC(CDateRangeBar, CWnd)

BEGIN_MESSAGE_MAP(CDateRangeEdit, CEdit)
    ON_WM_CHAR()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDateRangeBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_BN_CLICKED(CDateRangeBar::kMenuButtonId, OnMenuButton)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kLightGrey = RGB(192, 192, 192);
// The menu button's picture: cell 10 of bitmap 57, 16 x 16.
constexpr UINT kButtonBitmap = 57;
constexpr int kButtonCell = 10;
constexpr int kButtonSize = 16;
// The caption's colour entry of the scheme.
constexpr int kCaptionColour = 378;

bool ThirtyDayMonth(int m) { return m == 4 || m == 6 || m == 9 || m == 11; }

// A positive lfHeight asks for the height of the character cell, not of the letters alone. The
// structure starts zeroed, so the name stays terminated after strncpy.
void MakeArial(CFont& font, int height) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
    font.CreateFontIndirect(&lf);
}

} // namespace

// Gregorian rule with one addition: years divisible by 3200 are not leap years. So 2000 is a leap
// year, while 1900 and 3200 are not.
BOOL IsLeapYear(int year) {
    if (year % 4 != 0) return FALSE;
    if (year % 100 != 0) return TRUE;
    return year % 400 == 0 && year % 3200 != 0;
}

// ---- the text box ----

CString CDateRangeEdit::FormatRange(int y1, int m1, int d1, int y2, int m2, int d2) {
    CString a, b, both;
    a.Format("%04d/%02d/%02d", y1, m1, d1);
    b.Format("%04d/%02d/%02d", y2, m2, d2);
    both.Format("%s - %s", a.GetString(), b.GetString());
    return both;
}

// Builds the text from the stored dates, not from the window, so it also works before the control
// exists.
CString CDateRangeEdit::GetRangeText() const {
    return FormatRange(m_startYear, m_startMonth, m_startDay, m_endYear, m_endMonth, m_endDay);
}

// Sets a range that ends on the given day. Types 1 to 4 start 1, 2, 3 or 6 months earlier, type 5
// on 1 January of the same year, and types 6 to 10 start 1 to 5 years earlier. Another type or a
// month or day out of range leaves the old range in place.
void CDateRangeEdit::SetRangeByPeriod(int type, int y, int m, int d) {
    if (m < 1 || m > 12 || d < 1 || d > 31) return;
    int sy = y, sm = m, sd = d;
    switch (type) {
    case 1: sm = m > 1 ? m - 1 : 12, sy = m > 1 ? y : y - 1; break;
    // Going back past January borrows from the year: 2 months before January 2024 gives month 1 +
    // 10 = 11 of 2023.
    case 2: sm = m > 2 ? m - 2 : m + 10, sy = m > 2 ? y : y - 1; break;
    case 3: sm = m > 3 ? m - 3 : m + 9, sy = m > 3 ? y : y - 1; break;
    case 4: sm = m > 6 ? m - 6 : m + 6, sy = m > 6 ? y : y - 1; break;
    case 5: sm = 1, sd = 1; break;
    case 6: case 7: case 8: case 9: case 10: sy = y - (type - 5); break;
    default: return;
    }
    // The start day is cut to the length of its month: one month before 2024/03/31 is 2024/02/29,
    // and one year before 2024/02/29 is 2023/02/28. Type 5 starts on day 1 and needs no cut.
    if (type != 5) {
        if (sd == 31 && ThirtyDayMonth(sm)) sd = 30;
        if (sm == 2 && sd > 28) sd = IsLeapYear(sy) ? 29 : 28;
    }
    m_startYear = sy, m_startMonth = sm, m_startDay = sd;
    m_endYear = y, m_endMonth = m, m_endDay = d;
    // Without a window just the fields change.
    if (GetSafeHwnd()) SetWindowText(GetRangeText());
}

// Stores the dates without touching the window; the caller sets the text, as SetRange does.
void CDateRangeEdit::SetDates(const CTime& start, const CTime& end) {
    m_startYear = start.GetYear(), m_startMonth = start.GetMonth(), m_startDay = start.GetDay();
    m_endYear = end.GetYear(), m_endMonth = end.GetMonth(), m_endDay = end.GetDay();
}

// Draws the box at the origin of the DC, in the control's own client coordinates. The caller has
// to move the viewport to the place where the box belongs.
void CDateRangeEdit::Printing(CDC* pDC) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect r;
    GetClientRect(&r);
    r.bottom += 2;
    pDC->Draw3dRect(&r, kLightGrey, RGB(255, 255, 255));
    r.DeflateRect(1, 1);
    pDC->FillSolidRect(&r, RGB(255, 255, 255));
    CFont font;
    MakeArial(font, 14);
    CFont* old = pDC->SelectObject(&font);
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    CString text;
    GetWindowText(text);
    pDC->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The font is a local object and has to be out of the DC before it is destroyed.
    pDC->SelectObject(old);
}

// The base class is not called, so typed characters do not reach the text and the dates change
// through the setters.
void CDateRangeEdit::OnChar(UINT, UINT, UINT) {}
// Swallowed as well: a click neither places the caret nor gives the box the focus.
void CDateRangeEdit::OnLButtonDown(UINT, CPoint) {}
void CDateRangeEdit::OnRButtonDown(UINT, CPoint) {}
void CDateRangeEdit::OnLButtonDblClk(UINT, CPoint) {}

// ---- the bar ----

CDateRangeBar::CDateRangeBar() = default;
CDateRangeBar::~CDateRangeBar() = default;

void CDateRangeBar::SetPeriod(int type, int year, int month, int day) { m_edit.SetRangeByPeriod(type, year, month, day); }

void CDateRangeBar::SetRange(const CTime& start, const CTime& end) {
    m_edit.SetDates(start, end);
    if (m_edit.GetSafeHwnd()) m_edit.SetWindowText(m_edit.GetRangeText());
}

// A return of -1 makes the creation of the bar fail. The fonts come first because the edit box is
// given m_dateFont below.
int CDateRangeBar::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    MakeArial(m_dateFont, 14);
    MakeArial(m_captionFont, 16);
    m_pMenuButton = std::make_unique<CQVIconButton>();
    if (!m_pMenuButton->Create("", WS_CHILD | WS_VISIBLE | BS_CENTER, CRect(4, 2, 4 + kButtonSize, 2 + kButtonSize),
                               this, kMenuButtonId))
        return -1;
    m_pMenuButton->SetBitmap(kButtonBitmap, kButtonSize, kButtonSize, kButtonCell, kLightGrey);
    m_pMenuButton->SetDisplayStyle(2, FALSE);
    // Created without a size; OnSize gives the box its place.
    if (!m_edit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_CENTER, CRect(0, 0, 0, 0), this,
                         kEditId))
        return -1;
    // WM_SETFONT does not hand over the font, so m_dateFont still belongs to the bar.
    m_edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_dateFont.GetSafeHandle()), TRUE);
    return 0;
}

void CDateRangeBar::OnDestroy() {
    m_dateFont.DeleteObject();
    if (m_edit.GetSafeHwnd()) m_edit.DestroyWindow();
    m_captionFont.DeleteObject();
    CWnd::OnDestroy();
}

// Lays the bar out from both ends: button and caption from the left, the edit box from the right
// at the width of a full date range. For cx 300 and a text width of 130 the box runs from 160 to
// 296.
void CDateRangeBar::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_dateFont);
    // A sample with digits in all places stands for the widest range, so the box keeps its width
    // when the dates change.
    const int dates = dc.GetTextExtent(CString("9999/99/99 - 9999/99/99")).cx;
    dc.SelectObject(&m_captionFont);
    const int caption = dc.GetTextExtent(CStrUtil::LoadResourceString(kStrCaption)).cx;
    dc.SelectObject(old);
    m_editRect.right = cx - 4;
    m_editRect.left = m_editRect.right - dates - 6;
    m_editRect.top = 2;
    m_editRect.bottom = cy - 2;
    if (m_edit.GetSafeHwnd()) m_edit.MoveWindow(&m_editRect);
    // The caption starts at 24, 4 pixels after the button, which covers 4 to 20.
    m_captionRect = CRect(24, 3, 24 + caption + 4, cy - 1);
    if (m_pMenuButton && m_pMenuButton->GetSafeHwnd()) m_pMenuButton->MoveWindow(4, 2, kButtonSize, kButtonSize);
}

// Shared by OnPaint and Printing. It leaves the text colour and background mode of the DC changed,
// and draws nothing without a colour set.
void CDateRangeBar::DrawCaption(CDC* pDC, const CRect& rect) {
    CColorSet* colours = GetColorSetOfWnd(this);
    if (!colours) return;
    CFont* old = pDC->SelectObject(&m_captionFont);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(colours->GetColor(kCaptionColour));
    CRect r = rect;
    pDC->DrawText(CStrUtil::LoadResourceString(kStrCaption), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SelectObject(old);
}

void CDateRangeBar::OnPaint() {
    // Made before the early return below, since the paint DC is what validates the update region;
    // otherwise WM_PAINT would keep coming.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CColorSet* colours = GetColorSetOfWnd(this);
    if (!colours || client.IsRectEmpty()) return;
    // Background and caption are put together in memory and copied in one go, which avoids
    // flicker.
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);
    mem.FillSolidRect(&client, colours->GetColor(20));
    // The children are asked to redraw too, so that they appear on top of the new background.
    if (m_pMenuButton && m_pMenuButton->GetSafeHwnd()) m_pMenuButton->Invalidate();
    if (m_edit.GetSafeHwnd()) m_edit.Invalidate();
    DrawCaption(&mem, m_captionRect);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected in a DC, so the old one goes back in before
    // both objects are destroyed.
    mem.SelectObject(oldBitmap);
}

// OnPaint covers the whole client area, so erasing first would just cause flicker.
BOOL CDateRangeBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CDateRangeBar::OnMenuButton() {
    if (!m_pMenuButton || !m_pMenuButton->GetSafeHwnd()) return;
    CMenu menu;
    if (!menu.LoadMenu(kPeriodMenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    CRect r;
    m_pMenuButton->GetWindowRect(&r);
    // Menu commands are sent to the main frame; the bar itself is the owner when no frame is
    // found.
    CWnd* owner = GetMainFrameOfWnd(this);
    CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON, r.left, r.top, owner ? owner : this);
    // The popup belongs to this menu, so the menu has to live until tracking has ended.
    menu.DestroyMenu();
}

// Prints the bar into a foreign DC. `scale` multiplies the positions of the button and the edit
// box: at scale 2 the button covers 8, 4 to 40, 36.
void CDateRangeBar::Printing(CDC* pDC, int scale) {
    if (!pDC || !GetSafeHwnd()) return;
    CColorSet* colours = GetColorSetOfWnd(this);
    CRect client;
    GetClientRect(&client);
    if (colours) pDC->FillSolidRect(&client, colours->GetColor(20));
    DrawCaption(pDC, m_captionRect);
    if (m_pMenuButton && m_pMenuButton->GetSafeHwnd())
        m_pMenuButton->Printing(pDC, 4 * scale, 2 * scale, (4 + kButtonSize) * scale, (2 + kButtonSize) * scale);
    if (m_edit.GetSafeHwnd()) {
        const CPoint origin = pDC->GetViewportOrg();
        // The edit box prints from 0, 0, so the viewport is moved to its place for that call and
        // then set back. An m_editRect.left of 160 at scale 2 moves it 320 to the right.
        pDC->SetViewportOrg(origin.x + m_editRect.left * scale, origin.y + (m_editRect.top + 1) * scale);
        m_edit.Printing(pDC);
        pDC->SetViewportOrg(origin);
    }
}
