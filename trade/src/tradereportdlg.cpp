// The floating trade report window.
#include "trade/tradereportdlg.h"

#include "qvtrade/dealmgr.h"

namespace {
CString Title() {
    CString s;
    s.LoadString(50017);
    return s;
}
} // namespace

CTradeReportDlg::CTradeReportDlg(CTradeReportModeData* modeData) : m_pModeData(modeData) {}

CTradeReportDlg::~CTradeReportDlg() {
    // Destroying the window in this destructor body, while m_core and this class's WindowProc are
    // still in place, lets WM_DESTROY reach the core; by the time CWnd's destructor runs, it no
    // longer could.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CTradeReportDlg::Create(CWnd* parent, const CRect& rect) {
    if (!CreateEx(0, nullptr, Title(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, rect.left, rect.top, rect.Width(),
                  rect.Height(), parent ? parent->GetSafeHwnd() : nullptr, nullptr))
        return FALSE;
    // Made only once the window exists, so messages sent during CreateEx find m_core empty and go
    // straight to CWnd.
    m_core = std::make_shared<CTradeReportCore>(this, m_pModeData);
    return m_core->Create();
}

LRESULT CTradeReportDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_core) {
        switch (message) {
        // Breaks instead of returning, so CWnd handles the size as well.
        case WM_SIZE: m_core->OnSize(LOWORD(lParam), HIWORD(lParam)); break;
        case WM_TRADEREPORT_DONE: m_core->OnRequestDone(static_cast<int>(lParam)); return 0;
        case WM_TRADEREPORT_REQUERY: m_core->OnRequery(reinterpret_cast<HWND>(wParam), static_cast<int>(lParam)); return 0;
        case WM_TRADEREPORT_NOTICE: m_core->OnTradeNotice(reinterpret_cast<const TradeNotice*>(lParam)); return 0;
        case WM_VT_ORDER_RESULT: m_core->OnOrderResult(reinterpret_cast<const VTOrderResult*>(lParam)); return 0;
        case WM_LBUTTONDOWN:
            // The GET_X/Y_LPARAM macros keep the sign, which matters when the mouse is captured
            // outside the client area: a low word of 0xFFFB gives x = -5, where LOWORD would give
            // 65531.
            if (m_core->OnLButtonDown(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
                return 0;
            break;
        case WM_MOUSEMOVE:
            if (m_core->OnMouseMove(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
                return 0;
            break;
        case WM_LBUTTONUP:
            if (m_core->OnLButtonUp(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
                return 0;
            break;
        case WM_DESTROY: m_core->OnDestroy(); break;
        default: break;
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CTradeReportDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The low word is the control or menu id, the high word the notification code; a command the
    // core declines goes on to CWnd.
    if (m_core && m_core->OnCommand(LOWORD(wParam), HIWORD(wParam)))
        return TRUE;
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CTradeReportDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (m_core && m_core->OnNotify(reinterpret_cast<NMHDR*>(lParam), pResult))
        return TRUE;
    return CWnd::OnNotify(wParam, lParam, pResult);
}
