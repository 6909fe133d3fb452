// CMainFrame: the hidden HTML control kept for scripted pages, the pool of
// three hidden HTML controls (one per standard screen), and the frame's host
// service object.
//
// The HTML controls load the browser engine with the first of them; they are
// made when first asked for, not while the frame is created, so that a frame
// opens without waiting for the engine (and opens at all where the engine is
// missing: the failure is logged and the control is null).
#include "app/mainframe/mainframe.h"

#include "app/mainframe/framehostservice.h"
#include "common/paint/colorset.h"
#include "qvlog/qvlog.h"
#include "web/qvhtmlctrl.h"

#include <memory>
#include <new>

namespace {

constexpr UINT kHiddenHtmlId = 9563;
constexpr UINT kPoolHtmlId = 1;
constexpr int kPoolHtmlOption = 3;
constexpr int kPoolSize = 3;

} // namespace

BOOL CMainFrame::CreateHiddenHtml() {
    if (m_hiddenHtml && m_hiddenHtml->GetSafeHwnd()) return TRUE;
    if (!GetSafeHwnd()) return FALSE;
    delete m_hiddenHtml;
    m_hiddenHtml = new CQVHtmlCtrl;
    if (!m_hiddenHtml->Create(CRect(0, 0, 0, 0), this, kHiddenHtmlId, kPoolHtmlOption, 0, WS_CHILD | WS_VISIBLE)) {
        CQVLog("MainFrame").Write(QVLOG_ERROR, "CMainFrame: the hidden HTML control was not created");
        delete m_hiddenHtml;
        m_hiddenHtml = nullptr;
        return FALSE;
    }
    m_hiddenHtml->Navigate("about:blank");
    m_hiddenHtml->ShowWindow(SW_HIDE);
    return TRUE;
}

CQVHtmlCtrl* CMainFrame::GetHiddenHtmlCtrl() {
    if (m_closing || !CreateHiddenHtml()) return nullptr;
    return m_hiddenHtml;
}

void CMainFrame::ClearHtmlPool() {
    for (CQVHtmlCtrl* html : m_htmlPool) {
        if (html && html->GetSafeHwnd()) html->DestroyWindow();
        delete html;
    }
    m_htmlPool.clear();
}

int CMainFrame::InitHtmlCtrl() {
    ClearHtmlPool();
    if (!m_colorSet || !GetSafeHwnd()) return -1;
    const int style = m_colorSet->GetStyle();
    try {
        for (int i = 0; i < kPoolSize; ++i) {
            auto html = std::make_unique<CQVHtmlCtrl>();
            if (!html->Create(CRect(0, 0, 0, 0), this, kPoolHtmlId, kPoolHtmlOption, style, WS_CHILD | WS_VISIBLE)) {
                ClearHtmlPool();
                return -1;
            }
            m_htmlPool.push_back(html.release());
        }
    } catch (const std::bad_alloc&) {
        ClearHtmlPool();
        return 0;
    }
    return 1;
}

CQVHtmlCtrl* CMainFrame::GetScreenHtmlCtrl() {
    const int index = m_currentScreen;
    if (index < 0 || index >= kPoolSize || m_closing) return nullptr;
    if (m_htmlPool.empty() && !m_htmlPoolTried) {
        m_htmlPoolTried = TRUE;
        if (InitHtmlCtrl() != 1) CQVLog("MainFrame").Write(QVLOG_ERROR, "InitHtmlCtrl fail");
    }
    return index < static_cast<int>(m_htmlPool.size()) ? m_htmlPool[static_cast<size_t>(index)] : nullptr;
}

void CMainFrame::CreateHostService() {
    if (m_hostService) return;
    m_hostService = new CFrameHostService;
    m_hostService->SetFrame(this);
}

void CMainFrame::DestroyHostService() {
    delete m_hostService;
    m_hostService = nullptr;
}
