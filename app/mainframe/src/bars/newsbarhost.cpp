// The bottom bar of the main frame that holds the news bar.
#include "app/mainframe/newsbarhost.h"

#include "app/mainframe/mainframe.h"
#include "common/paint/fontmgr.h"
#include "resources/strings.h"

#include <algorithm>

// Docks the news window at the bottom of the frame and works out how much room it gets. Create
// makes the hidden bar, MakeNews the child window, and Refresh loads the news and sets m_ready;
// from then on AdjustHeight passes changed settings on to the child. m_dockSize links the parts:
// the height comes from the number of rows, the width from the active view, and the layout methods
// return it.
IMPLEMENT_DYNAMIC(CNewsBarHost, CFloatDialogBar)

namespace {

constexpr int kExtraHeight = 6;

} // namespace

CNewsBarHost::CNewsBarHost() = default;

CNewsBarHost::~CNewsBarHost() = default;

// The settings and fonts are copied, so the caller's objects needn't outlive the call. The bar
// starts hidden and without its news window.
BOOL CNewsBarHost::Create(CFrameWnd* frame, UINT titleId, UINT barId, const CFontSet* fonts,
                          const CNewsBarModeData* settings) {
    if (!frame || !frame->m_hWnd) return FALSE;
    m_frame = frame;
    if (!CDialogBar::Create(frame, kTemplateId, WS_CHILD | CBRS_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY, barId))
        return FALSE;
    SetWindowText(CStrUtil::LoadResourceString(titleId));
    if (settings) m_news.SetModeData(*settings);
    if (fonts) m_fonts = *fonts;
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
        // On a 1920 by 1080 monitor this gives 1920 by 216.
        m_dockSize = CSize(area.Width(), area.Height() / 5);
    }
    return TRUE;
}

// Can be called repeatedly; it fails while the bar has no window to be the parent. The child
// starts hidden with an empty rectangle, and LayoutNews sizes and shows it.
BOOL CNewsBarHost::MakeNews() {
    if (m_news.m_hWnd) return TRUE;
    if (!m_hWnd) return FALSE;
    if (!m_news.Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, CNewsBarWnd::kId))
        return FALSE;
    m_news.EnableWindow(TRUE);
    return TRUE;
}

void CNewsBarHost::LayoutNews() {
    if (!m_hWnd || !m_news.m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    if (client.Width() <= 0 || client.Height() <= 0) return;
    // Leaves 2 pixels at the left, top and right and none at the bottom: an 800 by 200 client area
    // gives a window of 796 by 198 at (2, 2).
    m_news.SetWindowPos(nullptr, 2, 2, client.Width() - 4, client.Height() - 2, SWP_NOZORDER | SWP_SHOWWINDOW);
}

// Called in the middle of a layout pass, so it stores the width and moves the child but must not
// call RecalcLayout itself.
void CNewsBarHost::UpdateDockedWidth() {
    auto* main = dynamic_cast<CMainFrame*>(m_frame);
    CWnd* view = main ? main->GetActiveViewWnd() : nullptr;
    if (!view || !view->m_hWnd) return;
    CRect rc;
    view->GetWindowRect(&rc);
    m_dockSize.cx = rc.Width();
    LayoutNews();
}

void CNewsBarHost::Refresh() {
    auto* main = dynamic_cast<CMainFrame*>(m_frame);
    if (!m_news.m_hWnd || !main) return;
    m_news.Reload();
    // Set before AdjustHeight, which compares and applies the settings only once this is TRUE.
    m_ready = TRUE;
    AdjustHeight(main->GetNewsBarData(), TRUE);
    m_news.SendMessage(CNewsBarWnd::kColorsMessage, 0, 0);
}

// Null settings are ignored. Without a difference in rows, filter or font nothing is laid out,
// unless `force` is set.
void CNewsBarHost::AdjustHeight(const CNewsBarModeData* settings, BOOL force) {
    if (!settings) return;
    BOOL changed = FALSE;
    if (m_ready) {
        const CNewsBarModeData* current = m_news.GetModeData();
        // The differences are taken before SetModeData, which replaces the values they are
        // compared with.
        const BOOL rowsDiffer = current->GetRows() != settings->GetRows();
        const BOOL filterDiffers = current->IsFilterDifferent(settings);
        const BOOL fontDiffers = current->GetFontSize() != settings->GetFontSize() ||
                                 current->GetTextFontFace() != settings->GetTextFontFace();
        m_news.SetModeData(*settings);
        if (filterDiffers) m_news.ApplyFilterChange();
        if (fontDiffers) m_news.ApplyFontChange();
        changed = rowsDiffer || filterDiffers || fontDiffers;
    }
    if (!changed && !force) return;
    m_dockSize.cy = m_news.GetBarHeight(settings->GetRows()) + kExtraHeight;
    auto* main = dynamic_cast<CMainFrame*>(m_frame);
    if (main) main->ShowControlBar(this, main->IsNewsBarShown(), FALSE);
    if (m_frame) m_frame->RecalcLayout();
    LayoutNews();
}

CSize CNewsBarHost::CalcDynamicLayout(int nLength, DWORD nMode) {
    // 32767 is MFC's way of saying "as long as possible" in the stretched direction; the other
    // side comes from m_dockSize.
    if ((nMode & (LM_HORZDOCK | LM_VERTDOCK)) && (nMode & LM_STRETCH))
        return (nMode & LM_HORZ) ? CSize(32767, m_dockSize.cy) : CSize(m_dockSize.cx, 32767);
    if (nMode & (LM_HORZDOCK | LM_VERTDOCK)) {
        if (m_ready) UpdateDockedWidth();
        return m_dockSize;
    }
    // Floating (dragged off the bottom).
    const CSize size = FloatingSizeRequest(nLength, nMode);
    LayoutNews();
    return size;
}

CSize CNewsBarHost::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    // The floating size counts once both sides are positive; until then the base class gives the
    // size.
    if (IsFloating() && m_floatSize.cx > 0 && m_floatSize.cy > 0) return m_floatSize;
    if (IsFloating()) return CDialogBar::CalcFixedLayout(bStretch, bHorz);
    if (bStretch) return bHorz ? CSize(32767, m_dockSize.cy) : CSize(m_dockSize.cx, 32767);
    return m_dockSize;
}

void CNewsBarHost::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CDialogBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
    // The news bar window (id 9230) stays enabled.
    if (m_news.m_hWnd && !m_news.IsWindowEnabled()) m_news.EnableWindow(TRUE);
}

LRESULT CNewsBarHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: {
        const LRESULT result = CDialogBar::WindowProc(message, wParam, lParam);
        // A minimised or empty bar has no room to lay out, so the child keeps its last position.
        if (wParam != SIZE_MINIMIZED && LOWORD(lParam) != 0 && HIWORD(lParam) != 0) LayoutNews();
        return result;
    }
    case CNewsBarWnd::kColorsMessage:
    case CNewsBarWnd::kStyleMessage:
        // Passed on to the news window with zero parameters. The message ends here even if that
        // window doesn't exist yet.
        if (m_news.m_hWnd) m_news.SendMessage(message, 0, 0);
        return 0;
    default: break;
    }
    return CDialogBar::WindowProc(message, wParam, lParam);
}
