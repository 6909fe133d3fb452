// The broker's web trade page of a trade pane.
#include "trade/orderentry/webtradewnd.h"

#include "app/startup/qvcmgr.h"
#include "info/usersettings.h"
#include "qvlog/qvlog.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/stockmgr.h"
#include "resources/strings.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/connection/tradesvcloginreg.h"
#include "trade/orderentry/menuhandlers.h"
#include "web/htmlmessagewnd.h"

namespace {

constexpr int kActionTradeBar = 2;
constexpr int kActionLogout = 5;

CString ActivePage(int action) {
    CDealMgr* mgr = DealMgr();
    CTradeSvcConfig* config = mgr ? GetTradeSvcConfig(mgr->GetActServiceTSID()) : nullptr;
    CString url;
    if (config)
        config->GetActionUrl(action, url);
    return url;
}

CString WebTradeAddress(const CString& page) {
    CUserSettings* settings = GetUserSettingStore();
    if (!settings)
        return AppendWebTradeParams(page, CString(), CString(), CString());
    return AppendWebTradeParams(page, settings->LoginID(), settings->TradeLogin().LaunchParamB,
                                settings->TradeLogin().LaunchToken);
}

} // namespace

CString AppendWebTradeParams(const CString& url, const CString& loginId, const CString& paramB,
                             const CString& token) {
    CString first, second, third;
    CTradeUtility::EncryptWebMessage(loginId, paramB, token, first, second, third);
    CString out = url;
    out += "?";
    out += "a=" + loginId;
    out += "&b=" + paramB;
    out += "&c=" + third;
    out += "&d=" + first;
    out += "&e=" + second;
    return out;
}

CString AppendWebOrderParams(const CString& url, const COrder& order) {
    const int dot = order.ID.Find('.');
    const CString code = dot < 0 ? order.ID : order.ID.Left(dot);
    CString price;
    price.Format("&i=%.2f", order.Price.ToDouble());
    return url + "&f=" + code + (order.BS == 'B' ? "&g=B" : "&g=S") + "&h=0" + price;
}

BEGIN_MESSAGE_MAP(CWebTradeWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_MESSAGE(WM_VT_REQUERY, OnRequery)
END_MESSAGE_MAP()

CWebTradeWnd::CWebTradeWnd() = default;

CWebTradeWnd::~CWebTradeWnd() {
    if (m_hWnd)
        DestroyWindow();
}

BOOL CWebTradeWnd::Create(CWnd* pParent, const RECT& rect, UINT id) {
    return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, id);
}

int CWebTradeWnd::OnCreate(LPCREATESTRUCT) {
    auto html = std::make_unique<CHtmlMessageWnd>();
    CRect rc;
    GetClientRect(&rc);
    if (!html->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rc, this, kWebTradeHtmlId))
        return -1;
    html->SetScroll(FALSE);
    m_pHtml = std::move(html);
    ShowStartPage();
    if (CStockMgr2* stock = StockMgr())
        stock->AddNotifyWnd(m_hWnd);
    return 0;
}

void CWebTradeWnd::OnDestroy() {
    if (CStockMgr2* stock = StockMgr())
        stock->RemoveNotifyWnd(m_hWnd);
    if (m_pHtml && m_pHtml->m_hWnd)
        m_pHtml->DestroyWindow();
    m_pHtml.reset();
    CWnd::OnDestroy();
}

void CWebTradeWnd::OnSize(UINT, int cx, int cy) {
    if (m_pHtml && m_pHtml->m_hWnd)
        m_pHtml->MoveWindow(0, 0, cx, cy);
}

void CWebTradeWnd::ShowAddress(const CString& url) {
    m_strShown = url;
    if (!m_pHtml || !m_pHtml->m_hWnd)
        return;
    CString headers;
    CDealMgr* mgr = DealMgr();
    if (CTradeSvcLoginEntry* entry = mgr ? GetTradeSvcLoginRegistry().FindByServiceID(mgr->GetActServiceTSID()) : nullptr)
        headers = entry->BuildHeaderBlock(CString(), CString());
    m_pHtml->SetHtmlUrl(CMenuCustomHandler::ExpandAddress(url), headers.IsEmpty() ? "" : headers.GetString());
}

void CWebTradeWnd::ShowStartPage() {
    const CString logout = ActivePage(kActionLogout);
    if (!logout.IsEmpty()) {
        ShowAddress(logout);
        return;
    }
    m_strShown.Empty();
    if (m_pHtml && m_pHtml->m_hWnd)
        m_pHtml->SetHtmlText(CStrUtil::LoadResourceString(kWebTradeNoPageString));
}

BOOL CWebTradeWnd::ShowTradePage() {
    const CString page = ActivePage(kActionTradeBar);
    if (page.IsEmpty())
        return FALSE;
    ShowAddress(WebTradeAddress(page));
    return TRUE;
}

BOOL CWebTradeWnd::SendOrder(const COrder* pOrder) {
    if (!pOrder || !IsPrimaryConnected())
        return FALSE;
    const CString page = ActivePage(kActionTradeBar);
    if (page.IsEmpty())
        return FALSE;
    const CString url = AppendWebOrderParams(WebTradeAddress(page), *pOrder);
    // The address carries only enciphered values of the login.
    CQVLog("TradePane").Write(QVLOG_INFO, "WebTrade: %s", url.GetString());
    ShowAddress(url);
    return TRUE;
}

LRESULT CWebTradeWnd::OnRequery(WPARAM wParam, LPARAM) {
    if (wParam == 0 && IsPrimaryConnected())
        ShowTradePage();
    return 0;
}
