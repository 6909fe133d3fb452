// The stock fill report view (module 8): password panel, report window and
// tick panes in one view.
#include "trade/acct/acctcompositeview.h"

#include "trade/connection/accountreportframe.h"
#include "common/stock/stockmgr.h"
#include "qvnotice/qvnotice.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"

// Hosts the password panel, the report window and two side panes as child windows, and passes
// keys, wheel turns and notifications on to them. The login state steers the flow: a view that is
// logged in starts its query in OnInitialUpdate, otherwise the query waits until the panel reports
// success and OnQueryVerified runs. The window registers with the stock manager on creation and
// removes itself on destruction.
IMPLEMENT_DYNCREATE(CReportView, CReportViewBase)

BEGIN_MESSAGE_MAP(CReportView, CReportViewBase)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(WM_QUERYPANEL_VERIFIED, OnQueryVerified)
    ON_MESSAGE(WM_QUERY_NOTIFY, OnQueryNotify)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(WM_MSG_NOTIFY, OnNoticePush)
    ON_MESSAGE(WM_MSG_DIRECT_NOTIFY, OnNoticeAnswer)
END_MESSAGE_MAP()

CReportView::CReportView() {
    m_leftFrame.SetRectEmpty();
    m_rightFrame.SetRectEmpty();
}

CReportView::~CReportView() = default;

int CReportView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CChildViewWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!g_pStockMgr || !g_pStockMgr->AddNotifyWnd(GetSafeHwnd()))
        return -1;
    // Set only after registration has succeeded, so OnDestroy removes nothing that was never
    // added.
    m_notifyRegistered = true;
    // An id assigned before creation is kept; only 0 is replaced by this view's own id.
    if (GetModuleId() == 0)
        SetModuleId(kModuleId);
    InitSettings();
    ReadFocusPane();
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    // The children start with empty rectangles and get their places from RecalcLayout later. A
    // failure of any of them returns -1, which makes creation of the whole view fail.
    if (!m_panel.Create(nullptr, "", style, CRect(0, 0, 0, 0), this, kPanelId))
        return -1;
    m_panel.SetMode(0);
    if (!m_report.Create(nullptr, "", style, CRect(0, 0, 0, 0), this, kReportId))
        return -1;
    if (!m_leftPane.Create(nullptr, "", style, CRect(0, 0, 0, 0), this, kLeftPaneId))
        return -1;
    if (!m_rightPane.Create(nullptr, "", style, CRect(0, 0, 0, 0), this, kRightPaneId))
        return -1;
    return 0;
}

void CReportView::OnDestroy() {
    // Done before the base handler, while the window handle is still the one that OnCreate
    // registered.
    if (m_notifyRegistered && g_pStockMgr)
        g_pStockMgr->RemoveNotifyWnd(GetSafeHwnd());
    m_notifyRegistered = false;
    CReportViewBase::OnDestroy();
}

void CReportView::OnInitialUpdate() {
    // With page parameters the login comes from them and the base class's initial update is
    // skipped.
    if (TakePageParameters()) {
        LoginFromParameters();
    } else {
        CReportViewBase::OnInitialUpdate();
        RecalcLayout();
    }
    // Applies to both branches. Without a login no query starts here; OnQueryVerified starts it
    // later.
    if (IsQueryLoggedIn())
        m_report.StartQuery();
}

// ---- the view's slots ----------------------------------------------------

void CReportView::SwitchReportView() { m_report.SwitchView(); }

void CReportView::RecalcLayout() { LayoutChildren(&m_report); }

void CReportView::ShowPasswordPanel() {
    if (!m_panel.GetSafeHwnd())
        return;
    m_panel.SetTitle(GetTitle());
    // Posted, not sent, so the panel takes the focus only after the current message has been dealt
    // with.
    m_panel.PostMessage(WM_QUERYPANEL_FOCUS, 0, 0);
}

void CReportView::ClearReport() { m_report.ClearReport(); }

void CReportView::Requery() {
    // The caller gets control back before the new query begins.
    if (m_report.GetSafeHwnd())
        m_report.PostMessage(WM_REPORT_REQUERY, 0, 0);
}

void CReportView::RelayFontCommand(UINT id) {
    if (m_report.GetSafeHwnd())
        m_report.PostMessage(WM_COMMAND, id, 0);
}

CString CReportView::GetTitle() { return CStrUtil::LoadResourceString(42160); }

bool CReportView::GetCurrentSymbol(CString& text) { return GetRightPaneSymbol(text); }

// ---- messages --------------------------------------------------------------

void CReportView::OnSize(UINT nType, int cx, int cy) {
    CReportViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
    Invalidate();
}

void CReportView::OnSetFocus(CWnd* pOldWnd) {
    CReportViewBase::OnSetFocus(pOldWnd);
    // Until login the focus is handed on to the panel. Posting lets the present focus change
    // finish first.
    if (!IsQueryLoggedIn() && m_panel.GetSafeHwnd())
        m_panel.PostMessage(WM_QUERYPANEL_FOCUS, 0, 0);
}

void CReportView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_TAB) {
        // Switches between 1 and 2; any other stored value becomes 1.
        m_focusPane = m_focusPane == 1 ? 2 : 1;
        WriteFocusPane();
        Invalidate();
    } else if (nChar >= VK_PRIOR && nChar <= VK_DOWN && m_report.GetSafeHwnd()) {
        // The key range covers Page Up, Page Down, End, Home and the four arrows, which scroll the
        // report although this view holds the focus.
        m_report.SendMessage(WM_KEYDOWN, nChar, 0);
    }
    CReportViewBase::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CReportView::OnMouseWheel(UINT, short zDelta, CPoint) {
    // One wheel message moves one line, whatever its size: a delta of -240 scrolls down one line
    // just like -120.
    if (m_report.GetSafeHwnd())
        m_report.SendMessage(WM_VSCROLL, zDelta < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
    return TRUE;
}

LRESULT CReportView::OnQueryVerified(WPARAM, LPARAM) {
    m_report.StartQuery();
    m_leftPane.InitialUpdate();
    m_rightPane.InitialUpdate();
    // A main frame without this interface is left alone, and the rest of the sequence still runs.
    if (auto* frame = dynamic_cast<IAccountReportFrame*>(GetMainFrame()))
        frame->SetQueryLoginFlag(1);
    RecalcLayout();
    OpenServicePage();
    SetFocus();
    return 0;
}

LRESULT CReportView::OnQueryNotify(WPARAM wParam, LPARAM lParam) {
    // Query answers matter to the panel only until login; afterwards the message is just
    // acknowledged with 1.
    if (!IsQueryLoggedIn() && m_panel.GetSafeHwnd())
        m_panel.SendMessage(WM_QUERY_NOTIFY, wParam, lParam);
    return 1;
}

LRESULT CReportView::OnQuoteNotify(WPARAM wParam, LPARAM lParam) {
    // Sent, not posted, so the report window is done with the message data before the sender
    // continues. The two notice handlers below relay in the same way.
    if (m_report.GetSafeHwnd())
        m_report.SendMessage(WM_QUOTE_NOTIFY, wParam, lParam);
    return 1;
}

LRESULT CReportView::OnNoticePush(WPARAM wParam, LPARAM lParam) {
    if (m_report.GetSafeHwnd())
        m_report.SendMessage(WM_MSG_NOTIFY, wParam, lParam);
    return 1;
}

LRESULT CReportView::OnNoticeAnswer(WPARAM wParam, LPARAM lParam) {
    if (m_report.GetSafeHwnd())
        m_report.SendMessage(WM_MSG_DIRECT_NOTIFY, wParam, lParam);
    return 1;
}
