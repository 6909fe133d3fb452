// The footer layer of the trade views.
#include "trade/views/viewfooter.h"

#include "kit/xtpbufferdc.h"
#include "kit/xtptheme.h"
#include "qvreport/qvreport.h"
#include "qvtrade/dealmgr.h"
#include "web/htmlmessagewnd.h"
#include "win32/afxwin.h"
#include "win32/commctrl.h"
#include "win32/ctrl.h"

#include <algorithm>

// Gives a form view an HTML strip along its bottom edge and keeps the view's own drawing clear of
// it. LoadFooter asks the deal manager for the content and height; OnCreate tries this first, and
// OnInitialUpdate tries again if the strip still has no window. The height in m_nFooterHeight must
// be set before CreateFooterWnd, and OnSize later uses it to hold the strip at the bottom.
// Painting runs from WindowProc to OnPaintView, which cuts the strip out and draws the form
// through a buffer. Helpers for derived views place lists in the remaining space and toggle a
// report's check column.
IMPLEMENT_DYNCREATE(CViewStrategyBaseFooter, CViewBase)

BEGIN_MESSAGE_MAP(CViewStrategyBaseFooter, CViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
constexpr UINT kFooterId = 6932;
constexpr UINT kFooterViewTemplate = 400;   // the empty form
}

CViewStrategyBaseFooter::CViewStrategyBaseFooter() : CViewBase(kFooterViewTemplate) {}

CViewStrategyBaseFooter::CViewStrategyBaseFooter(UINT nIDTemplate) : CViewBase(nIDTemplate) {}

// The view owns the strip. The window is destroyed first, while the C++ object that receives its
// last messages still exists.
CViewStrategyBaseFooter::~CViewStrategyBaseFooter() {
    if (m_pFooter) {
        if (m_pFooter->m_hWnd)
            m_pFooter->DestroyWindow();
        delete m_pFooter;
    }
}

// Having no footer is a normal case, so the early exits return TRUE as well: no manager, number 0,
// no content, a height of 0 or less, or a strip window that could not be made. When both an
// address and a text come back, the address wins.
BOOL CViewStrategyBaseFooter::LoadFooter(DWORD dwFooterID) {
    // The broker's footer of the number for the active service: its page
    // address, else its HTML text, in a strip of the height it names.
    CDealMgr* mgr = DealMgr();
    if (!mgr || dwFooterID == 0)
        return TRUE;
    CString url, text;
    if (!mgr->GetFooter(mgr->GetActServiceTSID(), dwFooterID, url, text) || (url.IsEmpty() && text.IsEmpty()))
        return TRUE;
    // Set before CreateFooterWnd, which takes the strip's height from this member.
    m_nFooterHeight = mgr->GetFooterHeight(dwFooterID);
    if (m_nFooterHeight <= 0 || !CreateFooterWnd())
        return TRUE;
    if (!url.IsEmpty())
        SetFooterHtmlUrl(url);
    else
        SetFooterHtmlText(text);
    return TRUE;
}

BOOL CViewStrategyBaseFooter::CreateFooterWnd() {
    if (m_pFooter && m_pFooter->m_hWnd)
        return TRUE;
    if (!m_hWnd)
        return FALSE;
    // An object of another class is deleted and replaced, because the HTML setters below reach the
    // strip by a cast to CHtmlMessageWnd.
    auto* footer = dynamic_cast<CHtmlMessageWnd*>(m_pFooter);
    if (!footer) {
        delete m_pFooter;
        m_pFooter = footer = new CHtmlMessageWnd;
    }
    footer->SetScroll(FALSE);
    if (!footer->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, m_nFooterHeight), this,
                        kFooterId))
        return FALSE;
    // The strip goes to the view's bottom at once: one made after the view
    // was laid out (a footer asked for later) would otherwise stay without
    // width until the next size.
    CRect rc;
    GetClientRect(&rc);
    // During OnCreate the client area may still be empty; the strip then gets its place from
    // OnInitialUpdate or OnSize.
    if (!rc.IsRectEmpty())
        footer->MoveWindow(rc.left, rc.bottom - m_nFooterHeight, rc.Width(), m_nFooterHeight);
    return TRUE;
}

// Returns FALSE as long as the strip has no window; a null text counts as an empty one.
BOOL CViewStrategyBaseFooter::SetFooterHtmlText(LPCTSTR lpszText) {
    auto* footer = dynamic_cast<CHtmlMessageWnd*>(m_pFooter);
    return footer && footer->m_hWnd ? footer->SetHtmlText(lpszText ? lpszText : "") : FALSE;
}

BOOL CViewStrategyBaseFooter::SetFooterHtmlUrl(LPCTSTR lpszUrl) {
    auto* footer = dynamic_cast<CHtmlMessageWnd*>(m_pFooter);
    return footer && footer->m_hWnd ? footer->SetHtmlUrl(lpszUrl ? lpszUrl : "", "") : FALSE;
}

int CViewStrategyBaseFooter::GetFooterWndHeight() const {
    if (!m_pFooter || !m_pFooter->m_hWnd)
        return 0;
    CRect rc;
    m_pFooter->GetWindowRect(&rc);
    return rc.Height();
}

// Takes the strip's height off the bottom of rect. With a 40 pixel strip, 0 to 300 becomes 0 to
// 260, while a rect 30 high collapses onto its top edge instead of turning inside out.
void CViewStrategyBaseFooter::ExcludeFooter(CRect& rect) const {
    if (rect.IsRectEmpty() || !m_pFooter || !m_pFooter->m_hWnd)
        return;
    const int height = GetFooterWndHeight();
    if (rect.Height() <= height)
        rect.bottom = rect.top;
    else
        rect.bottom -= height;
}

BOOL CViewStrategyBaseFooter::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                                     CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    if (!CViewBase::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
        return FALSE;
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    return TRUE;
}

int CViewStrategyBaseFooter::OnCreate(LPCREATESTRUCT lpcs) {
    if (CViewBase::OnCreate(lpcs) == -1)
        return -1;
    if (m_dwFooterID != 0)
        LoadFooter();
    return 0;
}

void CViewStrategyBaseFooter::OnInitialUpdate() {
    CViewBase::OnInitialUpdate();
    m_bReady = 1;
    if (m_dwFooterID != 0 && !(m_pFooter && m_pFooter->m_hWnd))
        LoadFooter();
    CRect rc;
    GetClientRect(&rc);
    if (m_pFooter && m_pFooter->m_hWnd && !rc.IsRectEmpty())
        m_pFooter->MoveWindow(rc.left, rc.bottom - m_nFooterHeight, rc.Width(), m_nFooterHeight);
    CDealMgr* mgr = DealMgr();
    const CString tsid = mgr ? mgr->GetActServiceTSID() : CString();
    const int state = mgr ? mgr->TradeConnState(tsid) : 0;
    // States 2 and 3 count as connected. In the titled views this call fills the account selector.
    EnableDeal(tsid, state == 2 || state == 3);
}

void CViewStrategyBaseFooter::OnSize(UINT nType, int cx, int cy) {
    CViewBase::OnSize(nType, cx, cy);
    if (m_pFooter && m_pFooter->m_hWnd) {
        CRect rc;
        m_pFooter->GetWindowRect(&rc);
        ScreenToClient(&rc);
        // Follows the new bottom edge: a client 600 high with a 40 pixel strip puts its top at
        // 560.
        m_pFooter->MoveWindow(rc.left, cy - m_nFooterHeight, cx, m_nFooterHeight);
    }
}

// Claims the background as erased, because OnPaintView fills it in the buffer and a separate erase
// would flicker.
BOOL CViewStrategyBaseFooter::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CViewStrategyBaseFooter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Taken ahead of the message map, so a derived class changes the painting by bringing its own
    // OnPaintView, as CViewStrategyTitleReport does.
    if (message == WM_PAINT)
        return OnPaintView();
    return CViewBase::WindowProc(message, wParam, lParam);
}

LRESULT CViewStrategyBaseFooter::OnPaintView() {
    // Must come before the early return: constructing it validates the update region, without
    // which Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    ExcludeFooter(rc);
    if (rc.IsRectEmpty())
        return 0;
    // Off screen: the background, then the form's own drawing; the buffer
    // reaches the screen in one copy when it goes.
    CXTPBufferDC buffer(&dc, rc);
    buffer.FillSolidRect(&rc, GetXtremeColor(COLOR_WINDOW));
    OnPrepareDC(&buffer);
    OnDraw(&buffer);
    return 0;
}

// Docks pList at the bottom of rect, high enough for up to nMaxRows rows, and leaves the space
// above it in rect. With 3 rows 18 high, a 20 pixel header and no scroll bar the height is 19 * 3
// + 20 = 77, so a bottom of 300 gives a top of 222, which becomes the new bottom. An empty list is
// hidden and takes no space.
CRect CViewStrategyBaseFooter::PlaceListAtBottom(CRect& rect, CListCtrl* pList, int nContentWidth, int nMaxRows) {
    if (!pList || !pList->m_hWnd)
        return rect;
    const int count = pList->GetItemCount();
    const int rows = std::min(count, nMaxRows);
    if (rows <= 0) {
        pList->ShowWindow(SW_HIDE);
    } else {
        CRect item, header;
        pList->GetItemRect(0, &item, LVIR_BOUNDS);
        if (CHeaderCtrl* head = pList->GetHeaderCtrl())
            head->GetItemRect(0, &header);
        int content = nContentWidth;
        // Settled before the horizontal bar, since the width of the vertical bar can be what makes
        // the content too wide.
        if (count > nMaxRows)
            content += ::GetSystemMetrics(SM_CXVSCROLL);
        const int scroll = content > rect.Width() ? ::GetSystemMetrics(SM_CYHSCROLL) : 0;
        int top = rect.bottom - ((item.Height() + 1) * rows + header.Height() + scroll) - 1;
        top = std::max(top, static_cast<int>(rect.top));
        pList->ShowWindow(SW_SHOW);
        pList->MoveWindow(rect.left, top, rect.Width(), rect.bottom - top);
        rect.bottom = top;
    }
    if (rect.IsRectEmpty())
        rect.SetRectEmpty();
    return rect;
}

// Stretches pWnd from its present top down to the bottom of rect. The space then counts as used
// up: rect comes back empty even when there was no window to place.
CRect CViewStrategyBaseFooter::FillToBottom(CRect& rect, CWnd* pWnd) {
    if (pWnd && pWnd->m_hWnd) {
        CRect rc;
        pWnd->GetWindowRect(&rc);
        ScreenToClient(&rc);
        pWnd->MoveWindow(rect.left, rc.top, rect.Width(), std::max(0, static_cast<int>(rect.bottom - rc.top)));
    }
    rect.SetRectEmpty();
    return rect;
}

void CViewStrategyBaseFooter::ToggleCheckAll(NMHDR* pNotifyStruct, LRESULT*) {
    auto* notify = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(pNotifyStruct);
    if (!notify || !notify->pColumn)
        return;
    auto* report = dynamic_cast<CDatReportCtrl*>(notify->pColumn->GetControl());
    if (!report || !report->GetReportHeader())
        return;
    CXTPReportColumn* column = report->GetReportHeader()->HitTest(notify->pt);
    // A click on the header of another column leaves the check marks as they are.
    if (!column || column->GetItemIndex() != GetCheckColumn())
        return;
    m_bCheckAll = m_bCheckAll ? 0 : 1;
    report->CheckAllItems(m_bCheckAll, GetCheckColumn());
}
