// The page window of module 23: one trade view set in a CDatViewWnd.
#include "trade/orderentry/tradeviewwnd.h"
#include "common/base/appwnd.h"
#include "trade/connection/accountreportframe.h"

#include "pages/view/pagechildframe.h"
#include "pages/records/pageurl.h"
#include "pages/view/pagedocument.h"
#include "kit/xtpcommandbarscontrols.h"
#include "trade/orderentry/datviewwnd.h"

#include <cstdlib>
#include <map>

IMPLEMENT_DYNCREATE(CTradeViewWnd, CChildViewWnd)

namespace {

// The tabs remembered for this run: "<frame>_<screen>_<set>" to the tab.
std::map<std::string, int>& RememberedTabs() {
    static std::map<std::string, int> tabs;
    return tabs;
}

} // namespace

CTradeViewWnd::CTradeViewWnd() = default;

CTradeViewWnd::~CTradeViewWnd() = default;

int CTradeViewWnd::FindHostTab(const std::string& key) {
    const auto it = RememberedTabs().find(key);
    return it == RememberedTabs().end() ? -1 : it->second;
}

void CTradeViewWnd::SaveHostTab(const std::string& key, int tab) {
    if (!key.empty())
        RememberedTabs()[key] = tab;
}

std::string CTradeViewWnd::HostTabKey(int nSetId) const {
    IPageDocument* doc = GetDocument();
    IPageChildFrame* frame = doc ? doc->GetChildFrame() : nullptr;
    auto* main = frame ? dynamic_cast<IAccountReportFrame*>(frame->GetMainFrameWnd()) : nullptr;
    if (!frame || !main)
        return std::string();
    CString key;
    key.Format("%d_%d_%d", main->GetFrameNumber(), frame->GetScreenNo(), nSetId);
    return key.GetString();
}

void CTradeViewWnd::LoadFromDocument() {
    IPageDocument* doc = GetDocument();
    if (!doc || !m_pHost || !m_pHost->GetSafeHwnd())
        return;
    const int set = std::atoi(doc->GetPageUrl().GetQuery());
    const std::string key = HostTabKey(set);
    if (!key.empty())
        if (const int tab = FindHostTab(key); tab >= 0)
            m_pHost->SetRememberedTab(tab);
    m_pHost->LoadTradeViewSet(set);
}

void CTradeViewWnd::OnInitialUpdate() { LoadFromDocument(); }

BOOL CTradeViewWnd::PreTranslateMessage(MSG* pMsg) {
    // A typed blank belongs to the focused control of a trade view.
    if (pMsg && pMsg->message == WM_CHAR && pMsg->wParam == ' ')
        return FALSE;
    return CChildViewWnd::PreTranslateMessage(pMsg);
}

BOOL CTradeViewWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra) {
        auto* ui = static_cast<CCmdUI*>(pExtra);
        switch (nID) {
        case 6105:
        case 6106:
        case 6107:
        case 6203: ui->Enable(FALSE); return TRUE;
        case 5022:
        case 5023:
            if (auto* combo = dynamic_cast<CXTPControlComboBox*>(CXTPControl::FromUI(ui)))
                combo->SetCurSel(-1);
            ui->Enable(FALSE);
            return TRUE;
        default: break;
        }
    }
    return CChildViewWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CTradeViewWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        if (CChildViewWnd::WindowProc(message, wParam, lParam) == -1)
            return -1;
        auto* host = new CDatViewWnd;
        if (!host->Create(this, kHostId)) {
            delete host;
            return -1;
        }
        m_pHost = host;
        return 0;
    }
    case WM_DESTROY:
        if (m_pHost) {
            if (m_pHost->GetSafeHwnd()) {
                if (m_pHost->GetTab().GetSafeHwnd())
                    SaveHostTab(HostTabKey(m_pHost->GetCurrentSetId()), m_pHost->GetTab().GetCurSel());
                m_pHost->DestroyWindow();
            }
            delete m_pHost;
            m_pHost = nullptr;
        }
        break;
    case WM_SIZE: {
        const LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
        const int cx = LOWORD(lParam), cy = HIWORD(lParam);
        if (cx && cy && m_pHost && m_pHost->GetSafeHwnd())
            m_pHost->MoveWindow(0, 0, cx, cy);
        return r;
    }
    case WM_KEYDOWN: return CWnd::DefWindowProc(message, wParam, lParam);
    default: break;
    }
    return CChildViewWnd::WindowProc(message, wParam, lParam);
}
