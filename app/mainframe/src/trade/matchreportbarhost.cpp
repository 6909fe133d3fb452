// The bottom bar of the main frame that holds the fill-report bar.
#include "app/mainframe/matchreportbarhost.h"

#include "app/mainframe/mainframe.h"
#include "resources/strings.h"
#include "trade/fillbar/matchreportbardata.h"
#include "trade/fillbar/matchreportbarwnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CMatchReportBarHost, CFloatDialogBar)

namespace {

constexpr int kExtraHeight = 6;

} // namespace

CMatchReportBarHost::CMatchReportBarHost() = default;

CMatchReportBarHost::~CMatchReportBarHost() { delete m_bar; }

BOOL CMatchReportBarHost::Create(CFrameWnd* frame, UINT titleId, UINT barId, const CFontSet* fonts) {
    if (!frame || !frame->m_hWnd) return FALSE;
    m_frame = frame;
    if (!CDialogBar::Create(frame, kTemplateId, WS_CHILD | CBRS_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY, barId))
        return FALSE;
    SetWindowText(CStrUtil::LoadResourceString(titleId));
    m_bar = new CMatchReportBarWnd;
    if (!m_bar->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, CMatchReportBarWnd::kId)) {
        delete m_bar;
        m_bar = nullptr;
        return FALSE;
    }
    EnableDocking(CBRS_ALIGN_BOTTOM);
    frame->DockControlBar(this, AFX_IDW_DOCKBAR_BOTTOM);
    frame->ShowControlBar(this, FALSE, FALSE);
    ModifyStyleEx(0, WS_EX_TRANSPARENT);
    // Docked: the width of the monitor and a fifth of its height until the
    // settings give the height.
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (HMONITOR monitor = ::MonitorFromWindow(frame->m_hWnd, MONITOR_DEFAULTTONEAREST);
        monitor && ::GetMonitorInfo(monitor, &info)) {
        const CRect area(info.rcMonitor);
        m_dockSize = CSize(area.Width(), area.Height() / 5);
    }
    if (fonts) m_fonts = *fonts;
    return TRUE;
}

void CMatchReportBarHost::LayoutBar() {
    if (!m_hWnd || !m_bar || !m_bar->m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    if (client.Width() <= 0 || client.Height() <= 0) return;
    m_bar->SetWindowPos(nullptr, 2, 0, client.Width() - 2, client.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
}

void CMatchReportBarHost::UpdateDockedWidth() {
    auto* main = dynamic_cast<CMainFrame*>(m_frame);
    CWnd* view = main ? main->GetActiveViewWnd() : nullptr;
    if (!view || !view->m_hWnd) return;
    CRect rc;
    view->GetWindowRect(&rc);
    m_dockSize.cx = rc.Width();
    LayoutBar();
}

void CMatchReportBarHost::Refresh() {
    auto* main = dynamic_cast<CMainFrame*>(m_frame);
    if (!m_bar || !m_bar->m_hWnd || !main) return;
    m_bar->ResetGrid();
    AdjustHeight(main->GetMatchReportBarData(), TRUE);
}

void CMatchReportBarHost::AdjustHeight(CMatchReportBarData* settings, BOOL force) {
    if (!m_bar || !m_bar->m_hWnd || !settings) return;
    const BOOL changed = m_bar->ApplySettings(settings);
    if (!changed && !force) return;
    m_dockSize.cy = settings->GetMatchRows() * m_bar->GetRowHeight() + m_bar->GetHeaderHeight() + kExtraHeight;
    auto* main = dynamic_cast<CMainFrame*>(m_frame);
    // Shown as its switch says, for a user with the bar's right only.
    if (main) main->ShowControlBar(this, main->IsFillBarShown() && CMainFrame::HasFillBarRight(), FALSE);
    if (m_frame) m_frame->RecalcLayout();
    LayoutBar();
}

CSize CMatchReportBarHost::CalcDynamicLayout(int nLength, DWORD nMode) {
    if ((nMode & (LM_HORZDOCK | LM_VERTDOCK)) && (nMode & LM_STRETCH))
        return (nMode & LM_HORZ) ? CSize(32767, m_dockSize.cy) : CSize(m_dockSize.cx, 32767);
    if (nMode & (LM_HORZDOCK | LM_VERTDOCK)) {
        if (m_bar && m_bar->m_hWnd) UpdateDockedWidth();
        return m_dockSize;
    }
    // Floating (dragged off the bottom).
    const CSize size = FloatingSizeRequest(nLength, nMode);
    LayoutBar();
    return size;
}

CSize CMatchReportBarHost::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    if (IsFloating() && m_floatSize.cx > 0 && m_floatSize.cy > 0) return m_floatSize;
    if (IsFloating()) return CDialogBar::CalcFixedLayout(bStretch, bHorz);
    if (bStretch) return bHorz ? CSize(32767, m_dockSize.cy) : CSize(m_dockSize.cx, 32767);
    return m_dockSize;
}

LRESULT CMatchReportBarHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: {
        const LRESULT result = CDialogBar::WindowProc(message, wParam, lParam);
        if (wParam != SIZE_MINIMIZED && LOWORD(lParam) != 0 && HIWORD(lParam) != 0) LayoutBar();
        return result;
    }
    case CMatchReportBarWnd::kColorsMessage:
    case CMatchReportBarWnd::kStyleMessage:
        if (m_bar && m_bar->m_hWnd) m_bar->SendMessage(message, 0, 0);
        return 0;
    case WM_DESTROY:
        if (m_bar) {
            if (m_bar->m_hWnd) m_bar->DestroyWindow();
            delete m_bar;
            m_bar = nullptr;
        }
        break;
    default: break;
    }
    return CDialogBar::WindowProc(message, wParam, lParam);
}
