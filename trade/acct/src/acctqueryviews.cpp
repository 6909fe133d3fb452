// The single-report views of modules 9 to 13.
#include "trade/acct/acctqueryviews.h"

#include "trade/connection/accountreportframe.h"
#include "common/stock/stockmgr.h"
#include "qvnotice/qvnotice.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"

// Hosts an account report window together with a login panel and two side panes, and passes
// messages between them. OnCreate registers for stock notifications and creates the children; a
// verified login, or one already present at the initial update, then starts the report's query.
// Query notifications go to the panel until the login exists and to the report window afterwards,
// while quotes and notices always go to the report window. The concrete views share all of this
// and differ mainly in their ids and in the report member whose address they hand to the base.
IMPLEMENT_DYNAMIC(CReportQueryViewBase, CReportViewBase)

BEGIN_MESSAGE_MAP(CReportQueryViewBase, CReportViewBase)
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

// The window is a member of the subclass, constructed after this base: only
// its address is kept here.
CReportQueryViewBase::CReportQueryViewBase(CReportWindowBase& window, const Ids& ids)
    : m_window(&window), m_ids(ids) {
    m_leftFrame.SetRectEmpty();
    m_rightFrame.SetRectEmpty();
}

// Returning -1 makes Windows give up the creation of the view. The notification window is
// registered before the children exist, and m_notifyRegistered records it so that OnDestroy takes
// back only a registration that was made.
int CReportQueryViewBase::OnCreate(LPCREATESTRUCT lpcs) {
    if (CChildViewWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!g_pStockMgr || !g_pStockMgr->AddNotifyWnd(GetSafeHwnd()))
        return -1;
    m_notifyRegistered = true;
    // A module id assigned before creation wins; the view's own id is just the fallback.
    if (GetModuleId() == 0)
        SetModuleId(m_ids.module);
    InitSettings();
    ReadFocusPane();
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    if (!m_panel.Create(nullptr, "", style, CRect(0, 0, 0, 0), this, m_ids.panel))
        return -1;
    m_panel.SetMode(0);
    if (!m_window->Create(nullptr, "", style, CRect(0, 0, 0, 0), this, m_ids.report))
        return -1;
    if (!m_leftPane.Create(nullptr, "", style, CRect(0, 0, 0, 0), this, m_ids.left))
        return -1;
    if (!m_rightPane.Create(nullptr, "", style, CRect(0, 0, 0, 0), this, m_ids.right))
        return -1;
    return 0;
}

// The registration is removed while the window handle is still valid, before the base handler
// runs. Clearing the flag keeps a second pass from removing it again.
void CReportQueryViewBase::OnDestroy() {
    if (m_notifyRegistered && g_pStockMgr)
        g_pStockMgr->RemoveNotifyWnd(GetSafeHwnd());
    m_notifyRegistered = false;
    CReportViewBase::OnDestroy();
}

// Only the futures fill view reads the address's parameter text (a query id
// to log in with); the others always show the verified login's account.
void CReportQueryViewBase::OnInitialUpdate() {
    if (TakesPageParameters() && TakePageParameters()) {
        LoginFromParameters();
    } else {
        CReportViewBase::OnInitialUpdate();
        RecalcLayout();
    }
    // Reached from both branches above, so a login made from the parameters starts the query in
    // the same way as an existing one.
    if (IsQueryLoggedIn())
        m_window->StartQuery();
}

void CReportQueryViewBase::RecalcLayout() { LayoutChildren(m_window, true); }

void CReportQueryViewBase::ShowPasswordPanel() {
    if (!m_panel.GetSafeHwnd())
        return;
    m_panel.SetTitle(GetTitle());
    m_panel.PostMessage(WM_QUERYPANEL_FOCUS, 0, 0);
}

void CReportQueryViewBase::ClearReport() { m_window->ClearReport(); }

// Posted and not sent, so the caller returns before the report is cleared and queried again.
void CReportQueryViewBase::Requery() {
    if (m_window->GetSafeHwnd())
        m_window->PostMessage(WM_REPORT_REQUERY, 0, 0);
}

// Posts the command with the bare id, as a menu choice would arrive, to both panes and the report.
// A child without a window is skipped.
void CReportQueryViewBase::RelayFontCommand(UINT id) {
    for (CWnd* child : {static_cast<CWnd*>(&m_leftPane), static_cast<CWnd*>(&m_rightPane), static_cast<CWnd*>(m_window)})
        if (child->GetSafeHwnd())
            child->PostMessage(WM_COMMAND, id, 0);
}

CString CReportQueryViewBase::GetTitle() { return CStrUtil::LoadResourceString(m_ids.title); }

bool CReportQueryViewBase::GetCurrentSymbol(CString& text) { return GetRightPaneSymbol(text); }

void CReportQueryViewBase::OnSize(UINT nType, int cx, int cy) {
    CReportViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
    Invalidate();
}

void CReportQueryViewBase::OnSetFocus(CWnd* pOldWnd) {
    CReportViewBase::OnSetFocus(pOldWnd);
    // Before the login, the keyboard belongs to the panel. The message is posted so that the panel
    // takes the focus after this focus change has been handled.
    if (!IsQueryLoggedIn() && m_panel.GetSafeHwnd())
        m_panel.PostMessage(WM_QUERYPANEL_FOCUS, 0, 0);
}

void CReportQueryViewBase::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_TAB) {
        // Tab switches between panes 1 and 2; any value other than 1 goes to 1. The choice is
        // stored at once, and OnCreate reads the stored pane back.
        m_focusPane = m_focusPane == 1 ? 2 : 1;
        WriteFocusPane();
        Invalidate();
    } else if (nChar >= VK_PRIOR && nChar <= VK_DOWN && m_window->GetSafeHwnd()) {
        m_window->SendMessage(WM_KEYDOWN, nChar, 0);
    }
    CReportViewBase::OnKeyDown(nChar, nRepCnt, nFlags);
}

// One message scrolls one line whatever its size: a delta of -240 still moves a single line down.
BOOL CReportQueryViewBase::OnMouseWheel(UINT, short zDelta, CPoint) {
    if (m_window->GetSafeHwnd())
        m_window->SendMessage(WM_VSCROLL, zDelta < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
    return TRUE;
}

// StartsAfterPanes picks one of two places for the same StartQuery call, so the query starts
// exactly once, either before or after the panes are set up. The layout is computed after the
// login because a view can arrange its children differently then, as CReportStoreQueryView does.
LRESULT CReportQueryViewBase::OnQueryVerified(WPARAM, LPARAM) {
    if (!StartsAfterPanes())
        m_window->StartQuery();
    m_leftPane.InitialUpdate();
    m_rightPane.InitialUpdate();
    if (StartsAfterPanes())
        m_window->StartQuery();
    if (auto* frame = dynamic_cast<IAccountReportFrame*>(GetMainFrame()))
        frame->SetQueryLoginFlag(1);
    RecalcLayout();
    OpenServicePage();
    SetFocus();
    return 0;
}

LRESULT CReportQueryViewBase::OnQueryNotify(WPARAM wParam, LPARAM lParam) {
    if (IsQueryLoggedIn()) {
        if (m_window->GetSafeHwnd())
            m_window->SendMessage(WM_QUERY_NOTIFY, wParam, lParam);
    } else if (m_panel.GetSafeHwnd()) {
        m_panel.SendMessage(WM_QUERY_NOTIFY, wParam, lParam);
    }
    return 0;
}

// The report window reads lParam as a pointer to the symbol text, so the message is sent, which
// has it handled before this method returns.
LRESULT CReportQueryViewBase::OnQuoteNotify(WPARAM wParam, LPARAM lParam) {
    if (m_window->GetSafeHwnd())
        m_window->SendMessage(WM_QUOTE_NOTIFY, wParam, lParam);
    return 1;
}

LRESULT CReportQueryViewBase::OnNoticePush(WPARAM wParam, LPARAM lParam) {
    if (m_window->GetSafeHwnd())
        m_window->SendMessage(WM_MSG_NOTIFY, wParam, lParam);
    return 1;
}

LRESULT CReportQueryViewBase::OnNoticeAnswer(WPARAM wParam, LPARAM lParam) {
    if (m_window->GetSafeHwnd())
        m_window->SendMessage(WM_MSG_DIRECT_NOTIFY, wParam, lParam);
    return 1;
}

// ---- the two views --------------------------------------------------------------

IMPLEMENT_DYNCREATE(CReportStoreQueryView, CReportQueryViewBase)

CReportStoreQueryView::CReportStoreQueryView()
    : CReportQueryViewBase(m_report, {9720, 9702, 9708, 9709, kModuleId, 42161}) {}

CReportStoreQueryView::~CReportStoreQueryView() = default;

// The panel is hidden after the base has laid out the children, so that the layout cannot undo it.
void CReportStoreQueryView::RecalcLayout() {
    CReportQueryViewBase::RecalcLayout();
    if (IsQueryLoggedIn() && AreTickPanesOn() && m_panel.GetSafeHwnd())
        m_panel.ShowWindow(SW_HIDE);
}

IMPLEMENT_DYNCREATE(CReportFinanceQueryView, CReportQueryViewBase)

CReportFinanceQueryView::CReportFinanceQueryView()
    : CReportQueryViewBase(m_report, {9721, 9703, 9710, 9711, kModuleId, 42162}) {}

CReportFinanceQueryView::~CReportFinanceQueryView() = default;

// The four child ids equal those of CReportStoreQueryView. Child ids only have to differ among the
// children of one parent, so the views do not disturb each other.
IMPLEMENT_DYNCREATE(CReportMatchViewFX, CReportQueryViewBase)

CReportMatchViewFX::CReportMatchViewFX() : CReportQueryViewBase(m_report, {9720, 9702, 9708, 9709, kModuleId, 42165}) {}

CReportMatchViewFX::~CReportMatchViewFX() = default;

IMPLEMENT_DYNCREATE(CReportFXOPTOI, CReportQueryViewBase)

CReportFXOPTOI::CReportFXOPTOI() : CReportQueryViewBase(m_report, {9720, 9702, 9708, 9709, kModuleId, 42166}) {}

CReportFXOPTOI::~CReportFXOPTOI() = default;

IMPLEMENT_DYNCREATE(CReportTransQuery, CReportQueryViewBase)

CReportTransQuery::CReportTransQuery() : CReportQueryViewBase(m_report, {9720, 9723, 9708, 9709, kModuleId, 42167}) {}

CReportTransQuery::~CReportTransQuery() = default;
