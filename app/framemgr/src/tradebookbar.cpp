// The frame manager's floating trade-book bar.
#include "app/framemgr/tradebookbar.h"

#include "app/framemgr/framemgr.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "win32/monitor.h"

#include <algorithm>
#include "qvtrade/dealmgr.h"
#include "trade/orderentry/tradebookwnd.h"

BEGIN_MESSAGE_MAP(CTradeBookBar, CFloatDialogBar)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr int kFloatAway = 3000;

} // namespace

CTradeBookBar::CTradeBookBar() = default;

CTradeBookBar::~CTradeBookBar() = default;

BOOL CTradeBookBar::Create(CFrameMgr* mgr, UINT captionId, UINT barId) {
    if (!mgr || !mgr->GetSafeHwnd()) return FALSE;
    m_pMgr = mgr;
    if (!CDialogBar::Create(mgr, kTemplateId, CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_SIZE_DYNAMIC, barId))
        return FALSE;
    auto book = std::make_unique<CTradeBookWnd>();
    if (!book->Create(this, kTradeBookWndId)) return FALSE;
    m_pBook = std::move(book);
    SetWindowText(CStrUtil::LoadResourceString(captionId));
    EnableDocking(0);
    m_pDock = CQvDockFrame::FloatBar(mgr, this, CPoint(kFloatAway, kFloatAway),
                                     CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    if (!m_pDock) return FALSE;
    ModifyStyleEx(0xFFFFFFFF, WS_EX_TRANSPARENT);
    // Four fifths of the nearest monitor wide, two thirds high; the frame a
    // tenth of the width in and a quarter of the height down.
    m_dockSize = m_sizeDefault;
    m_dynamicSize = TRUE;
    m_floatSize = m_sizeDefault;
    CRect area(0, 0, 0, 0);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (HMONITOR monitor = ::MonitorFromWindow(mgr->m_hWnd, MONITOR_DEFAULTTONEAREST);
        monitor && ::GetMonitorInfo(monitor, &info))
        area = CRect(info.rcMonitor);
    if (area.Width() > 0 && area.Height() > 0) m_floatSize = CSize(area.Width() * 4 / 5, area.Height() * 2 / 3);
    m_pDock->m_bMovingByCode = TRUE;
    m_pDock->SetWindowPos(nullptr, area.left + area.Width() / 10, area.top + area.Height() / 4, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    m_pDock->m_bMovingByCode = FALSE;
    mgr->ShowControlBar(this, FALSE, FALSE);
    m_bSetUp = TRUE;
    return TRUE;
}

CSize CTradeBookBar::CalcDynamicLayout(int nLength, DWORD nMode) {
    if (!(nMode & (LM_HORZDOCK | LM_VERTDOCK))) {
        if (nMode & LM_COMMIT) {
            if (m_pBook && m_pBook->GetSafeHwnd())
                m_pBook->SetWindowPos(nullptr, 0, 0, m_floatSize.cx, m_floatSize.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (!(nMode & LM_MRUWIDTH) && nLength >= 0) {
            // A side the user gave the floating frame.
            if (nMode & LM_LENGTHY)
                m_floatSize.cy = std::max(nLength, CQvDockFrame::kMinBarHeight);
            else
                m_floatSize.cx = std::max(nLength, CQvDockFrame::kMinBarWidth);
        }
        return m_floatSize;
    }
    if (nMode & LM_STRETCH) return (nMode & LM_HORZ) ? CSize(32767, m_dockSize.cy) : CSize(m_dockSize.cx, 32767);
    return m_dockSize;
}

void CTradeBookBar::OnSize(UINT nType, int cx, int cy) {
    CFloatDialogBar::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0 && m_pBook && m_pBook->GetSafeHwnd())
        m_pBook->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTradeBookBar::OnDestroy() {
    if (m_pDock && m_pDock->GetCarriedBar() == this) m_pDock->SetBar(nullptr);
    m_pDock = nullptr;
    if (m_pBook && m_pBook->GetSafeHwnd()) m_pBook->DestroyWindow();
    m_pBook.reset();
    CFloatDialogBar::OnDestroy();
}

void CTradeBookBar::EnsureLayout() {
    if (m_pBook && m_pBook->GetSafeHwnd() && !m_pBook->IsLoaded()) m_pBook->LoadTradeBook();
}

void CTradeBookBar::SetLoginState(BOOL loggedIn, const CString& text) {
    const int state = loggedIn ? 1 : 0;
    if (state == m_nLoginState) return;
    m_nLoginState = state;
    if (m_pBook && m_pBook->GetSafeHwnd()) m_pBook->SetLoginState(text, loggedIn);
}

BOOL CTradeBookBar::ShowBook() {
    if (!m_bSetUp || !m_pMgr || !m_pDock) return FALSE;
    EnsureLayout();
    m_pMgr->ShowControlBar(this, TRUE, FALSE);
    if (m_pDock->GetSafeHwnd()) {
        m_pDock->ShowWindow(m_pDock->IsIconic() ? SW_RESTORE : SW_SHOW);
        m_pDock->BringWindowToTop();
        m_pDock->SetForegroundWindow();
    }
    return TRUE;
}

BOOL CTradeBookBar::IsBookShown() const { return m_pDock && m_pDock->GetSafeHwnd() && m_pDock->IsWindowVisible(); }

// ---- the frame manager's side ----

BOOL CFrameMgr::CreateTradeBookBar() {
    if (m_pTradeBookBar) return TRUE;
    auto bar = std::make_unique<CTradeBookBar>();
    if (!bar->Create(this, kCmdTradeBook, kCmdTradeBook)) {
        if (bar->GetSafeHwnd()) bar->DestroyWindow();
        return FALSE;
    }
    m_pTradeBookBar = std::move(bar);
    return TRUE;
}

BOOL CFrameMgr::EnsureTradeBookBar() {
    if (m_pTradeBookBar) return TRUE;
    if (m_tradeBookBarTried || !GetSafeHwnd()) return FALSE;
    m_tradeBookBarTried = true;
    if (!CreateTradeBookBar()) {
        CQVLog("CFrameMgr").Write(QVLOG_WARN, "CFrameMgr: the trade book bar cannot be made");
        return FALSE;
    }
    if (m_nPluginTradeState != -1 && !m_strPluginTradeService.IsEmpty())
        m_pTradeBookBar->SetLoginState(m_nPluginTradeState == FRAMEMGR_LOGGED_IN, m_strPluginTradeService);
    return TRUE;
}

void CFrameMgr::DestroyTradeBookBar() {
    if (!m_pTradeBookBar) return;
    CQvDockFrame* dock = m_pTradeBookBar->GetDockFrame();
    if (m_pTradeBookBar->GetSafeHwnd()) m_pTradeBookBar->DestroyWindow();
    m_pTradeBookBar.reset();
    if (dock && dock->GetSafeHwnd()) dock->DestroyWindow();
}

void CFrameMgr::OnShowTradeBook() {
    if (EnsureTradeBookBar()) m_pTradeBookBar->ShowBook();
}

void CFrameMgr::OnUpdateShowTradeBook(CCmdUI* pCmdUI) {
    pCmdUI->Enable((m_pTradeBookBar != nullptr || !m_tradeBookBarTried) && DealMgr() != nullptr);
}
