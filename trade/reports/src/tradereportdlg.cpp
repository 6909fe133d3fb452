// The hosts of the trade report: the floating window and the docking pane's
// content.
#include "trade/reports/tradereportdlg.h"

#include "app/mainframe/mainframe.h"
#include "app/startup/appwnd.h"
#include "qvreport/reportdefs.h"
#include "trade/orderentry/tradepanemanager.h"
#include "qvtrade/dealmgr.h"

namespace {
constexpr UINT kMsgSessionNotice = 0x46E;

CString Title() {
    CString s;
    s.LoadString(50017);
    return s;
}
} // namespace

// The core's share of a host's messages; TRUE when the core took it (the
// host then returns *result), FALSE to let the host's base go on.
static BOOL ForwardToCore(CTradeReportCore& core, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    switch (message) {
    case WM_SIZE: core.OnSize(LOWORD(lParam), HIWORD(lParam)); return FALSE;
    case WM_TRADEREPORT_DONE: core.OnRequestDone(static_cast<int>(lParam)); return TRUE;
    case WM_TRADEREPORT_REQUERY: core.OnRequery(reinterpret_cast<HWND>(wParam), static_cast<int>(lParam)); return TRUE;
    case WM_TRADEREPORT_NOTICE:
        *result = core.OnTradeNotify(static_cast<int>(wParam), reinterpret_cast<const TradeNotice*>(lParam));
        return TRUE;
    case kMsgSessionNotice: core.OnLoginNotify(wParam, reinterpret_cast<const void*>(lParam)); return FALSE;
    case WM_VT_ORDER_RESULT: core.OnOrderResult(reinterpret_cast<const VTOrderResult*>(lParam)); return TRUE;
    case WM_LBUTTONDOWN: return core.OnLButtonDown(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    case WM_MOUSEMOVE: return core.OnMouseMove(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    case WM_LBUTTONUP: return core.OnLButtonUp(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    case WM_TIMER:
        if (wParam != REPORT_TIMER_ORDERS_FLAGS && wParam != REPORT_TIMER_FILLS_FLAGS && wParam != REPORT_TIMER_PENDING)
            return FALSE;
        core.OnTimer(static_cast<UINT_PTR>(wParam));
        return TRUE;
    case WM_DATREPORT_ROWHIT:
        *result = core.OnRowHit(static_cast<int>(wParam), reinterpret_cast<const POINT*>(lParam));
        return TRUE;
    case WM_DESTROY: core.OnDestroy(); return FALSE;
    default: return FALSE;
    }
}

CTradeReportDlg::CTradeReportDlg(CTradeReportModeData* modeData) : m_pModeData(modeData) {}

CTradeReportDlg::~CTradeReportDlg() {
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CTradeReportDlg::Create(CWnd* parent, const CRect& rect) {
    if (!CreateEx(0, nullptr, Title(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, rect.left, rect.top, rect.Width(),
                  rect.Height(), parent ? parent->GetSafeHwnd() : nullptr, nullptr))
        return FALSE;
    m_core = std::make_shared<CTradeReportCore>(this, m_pModeData);
    return m_core->Create();
}

LRESULT CTradeReportDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // Closing the window asks its main frame (the trade context's close of
    // the report, -8 with pane 6703), which hides it and keeps its settings;
    // the window itself stays for the next showing.
    if (message == WM_CLOSE)
        if (CWnd* frame = GetMainFrameOfWnd(CWnd::FromHandle(::GetWindow(m_hWnd, GW_OWNER)));
            frame && frame->GetSafeHwnd()) {
            frame->SendMessage(CMainFrame::kMsgTradeContext, static_cast<WPARAM>(-8), kTradeReportPaneId);
            return 0;
        }
    if (m_core && ForwardToCore(*m_core, message, wParam, lParam, &result))
        return result;
    if (message == WM_PAINT && m_core) {
        // The window paints, then the layout draws its splitter over it.
        result = CWnd::WindowProc(message, wParam, lParam);
        m_core->OnPaint();
        return result;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CTradeReportDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (m_core && m_core->OnCommand(LOWORD(wParam), HIWORD(wParam)))
        return TRUE;
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CTradeReportDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (m_core && m_core->OnNotify(reinterpret_cast<NMHDR*>(lParam), pResult))
        return TRUE;
    return CWnd::OnNotify(wParam, lParam, pResult);
}

// ---- the docking pane's content --------------------------------------------------

CTradeReportPane::CTradeReportPane(CTradeReportModeData* modeData) : m_pModeData(modeData) {}

CTradeReportPane::~CTradeReportPane() {
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CTradeReportPane::Create(CWnd* parent, const CRect& rect, UINT id) {
    if (!parent || !CWnd::Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN, rect, parent, id))
        return FALSE;
    m_core = std::make_shared<CTradeReportCore>(this, m_pModeData);
    return m_core->Create(TRUE);
}

void CTradeReportPane::ReloadAccounts(const char* tsid, BOOL connected) {
    if (m_core)
        m_core->ReloadAccounts(tsid, connected);
}

void CTradeReportPane::ApplyDockPosition(int direction) {
    if (!m_core || !m_pModeData)
        return;
    const int layout = m_core->GetLayout();
    if ((direction == 0 || direction == 1) && layout != 1)
        m_pModeData->SetLayout(1);
    else if ((direction == 2 || direction == 3) && layout == 1)
        m_pModeData->SetLayout(2);
    m_core->OnCommand(ID_REPORT_RELAYOUT, 0);
}

void CTradeReportPane::RefitGrids() {
    if (!m_core || !GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    m_core->OnSize(rc.Width(), rc.Height());
}

LRESULT CTradeReportPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (m_core && ForwardToCore(*m_core, message, wParam, lParam, &result))
        return result;
    if (message == WM_PAINT && m_core) {
        result = CWnd::WindowProc(message, wParam, lParam);
        m_core->OnPaint();
        return result;
    }
    if (message == WM_ERASEBKGND) {
        CRect rc;
        GetClientRect(&rc);
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        dc->FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
        return TRUE;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CTradeReportPane::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The close button asks the main frame to close the report pane.
    if (LOWORD(wParam) == IDC_REPORT_CLOSE) {
        if (CWnd* frame = GetMainFrameOfWnd(this); frame && frame->GetSafeHwnd())
            frame->SendMessage(CMainFrame::kMsgTradeContext, static_cast<WPARAM>(-8), kTradeReportPaneId);
        return TRUE;
    }
    if (m_core && m_core->OnCommand(LOWORD(wParam), HIWORD(wParam)))
        return TRUE;
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CTradeReportPane::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (m_core && m_core->OnNotify(reinterpret_cast<NMHDR*>(lParam), pResult))
        return TRUE;
    return CWnd::OnNotify(wParam, lParam, pResult);
}
