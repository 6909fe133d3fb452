// CFrameMgr: the mini-trade host, one for the program, made on first use and
// then only shown and hidden.
#include "app/framemgr/framemgr.h"

#include "qvtrade/dealmgr.h"
#include "trade/mini/minitradedlg.h"

namespace {

// The host's window is gone (closed with its owner): it is made again.
bool HostGone(CMiniTradeDlg* host) { return host && !::IsWindow(host->GetSafeHwnd()); }

} // namespace

void CFrameMgr::DestroyMiniTrade() {
    CMiniTradeDlg* host = m_pMiniTrade;
    m_pMiniTrade = nullptr;
    if (!host) return;
    if (host->GetSafeHwnd()) host->DestroyWindow();
    delete host;
}

static CMiniTradeDlg* MakeHost(CWnd* parent) {
    auto* host = new CMiniTradeDlg(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(2)));
    if (!host->CreateHost(parent)) {
        delete host;
        return nullptr;
    }
    return host;
}

void CFrameMgr::ToggleMiniTrade(CWnd* owner) {
    if (HostGone(m_pMiniTrade)) DestroyMiniTrade();
    if (!m_pMiniTrade) m_pMiniTrade = MakeHost(this);
    if (!m_pMiniTrade) return;
    // Bound to the given main frame, else the first one; without a main
    // frame there is nothing to trade for.
    CWnd* frame = owner ? owner : GetMainFrameWnd(0);
    if (!frame) return;
    m_pMiniTrade->SetOwner(frame);
    m_pMiniTrade->Toggle(frame);
}

void CFrameMgr::OpenMiniTradeWithOrder(CWnd* owner, const COrder* order) {
    if (!order) return;
    if (HostGone(m_pMiniTrade)) DestroyMiniTrade();
    if (!m_pMiniTrade) m_pMiniTrade = MakeHost(this);
    if (!m_pMiniTrade) return;
    CWnd* frame = owner ? owner : GetMainFrameWnd(0);
    if (!frame) return;
    m_pMiniTrade->OpenWithOrder(frame, order);
}

void CFrameMgr::ApplyMiniTradeLoginState() {
    if (!m_pMiniTrade || !m_pMiniTrade->GetSafeHwnd()) return;
    m_pMiniTrade->ShowWindow(SW_HIDE);
    m_pMiniTrade->RebuildForTradeService();
}
