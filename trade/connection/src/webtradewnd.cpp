// The broker's web trade page of a trade pane.
#include "trade/connection/webtradewnd.h"

#include "common/managers/managerregistry.h"
#include "info/usersettings.h"
#include "qvlog/qvlog.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/stockmgr.h"
#include "resources/strings.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/connection/tradesvcloginreg.h"
#include "trade/connection/menuhandlers.h"
#include "web/htmlmessagewnd.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr int kActionTradeBar = 2;
constexpr int kActionLogout = 5;

// Whether the primary connection (the one that carries the login) is up.
bool IsPrimaryConnected() {
    IManagerRegistry* registry = GetManagerRegistry();
    return registry && registry->IsPrimaryConnected();
}

CString ActivePage(int action) {
    CDealMgr* mgr = DealMgr();
    CTradeSvcConfig* config = mgr ? GetTradeSvcConfig(mgr->GetActServiceTSID()) : nullptr;
    CString url;
    if (config)
        config->GetActionUrl(action, url);
    return url;
}

CString WebPageAddress(const CString& page, int kind) {
    CUserSettings* settings = GetUserSettingStore();
    if (!settings)
        return AppendWebPageParams(page, CString(), CString(), CString(), kind);
    return AppendWebPageParams(page, settings->LoginID(), settings->TradeLogin().LaunchParamB,
                               settings->TradeLogin().LaunchToken, kind);
}

// The login's header block of a service (trusted hosts only get it).
CString ServiceHeaders(const CString& tsid) {
    CTradeSvcLoginEntry* entry = tsid.IsEmpty() ? nullptr : GetTradeSvcLoginRegistry().FindByServiceID(tsid);
    return entry ? entry->BuildHeaderBlock(CString(), CString()) : CString();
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

CString MaskWebTradeSignature(const CString& url) {
    const int query = url.ReverseFind('?');
    if (query < 0)
        return url;
    CString out = url.Left(query + 1);
    const CString rest = url.Mid(query + 1);
    int start = 0;
    while (start <= rest.GetLength()) {
        int end = rest.Find('&', start);
        if (end < 0)
            end = rest.GetLength();
        CString part = rest.Mid(start, end - start);
        if (part.GetLength() >= 2 && part[1] == '=' && (part[0] == 'c' || part[0] == 'd' || part[0] == 'e'))
            part = part.Left(2) + "***";
        if (start > 0)
            out += "&";
        out += part;
        start = end + 1;
    }
    return out;
}

CString AppendWebPageParams(const CString& url, const CString& loginId, const CString& paramB,
                            const CString& token, int kind) {
    CString out = AppendWebTradeParams(url, loginId, paramB, token);
    if (kind == 3)
        out += "&item=1";
    else if (kind == 4)
        out += "&item=2";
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
    // The log keeps the address without its signed values, which open the
    // customer's web trade page while they are fresh.
    CQVLog("TradePane").Write(QVLOG_INFO, "WebTrade: %s", MaskWebTradeSignature(url).GetString());
    ShowAddress(url);
    return TRUE;
}

LRESULT CWebTradeWnd::OnRequery(WPARAM wParam, LPARAM) {
    if (wParam == 0 && IsPrimaryConnected())
        ShowTradePage();
    return 0;
}

// ---- the web page window

namespace {

constexpr int kActionPageFirst = 0;
constexpr int kActionPageLast = 6;
constexpr int kLoginNotifyKind = 8;
// The record of a login notification: the service's id, then its login flag.
struct WebLoginRecord {
    char tsid[32];
    int loggedIn;
};

std::vector<CWebTradePageDlg*>& OpenPages() {
    static std::vector<CWebTradePageDlg*> pages;
    return pages;
}

std::map<int, CWebTradePageDlg*>& FloatingPages() {
    static std::map<int, CWebTradePageDlg*> pages;
    return pages;
}

} // namespace

BEGIN_MESSAGE_MAP(CWebTradePageDlg, CXTResizeDialog)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_VT_QUOTE_NOTIFY2, OnLoginNotify)
    ON_MESSAGE(WM_VT_REQUERY, OnRequery)
END_MESSAGE_MAP()

CWebTradePageDlg::CWebTradePageDlg(CWnd* pParent, int kind)
    : CXTResizeDialog(kWebTradePageDialog, pParent, xtResizeNoSizeIcon), m_nKind(kind) {}

CWebTradePageDlg::~CWebTradePageDlg() {
    if (m_hWnd && !m_bFloating)
        DestroyWindow();
}

BOOL CWebTradePageDlg::Create(CWnd* pParent) {
    m_bFloating = FALSE;
    return CDialog::Create(kWebTradePageDialog, pParent);
}

BOOL CWebTradePageDlg::CreateFloating(CWnd* pOwner) {
    m_bFloating = TRUE;
    return CDialog::Create(kWebTradePageDialog, pOwner);
}

BOOL CWebTradePageDlg::LoadDialogTemplate(DlgTemplateEx& out) {
    if (!CXTResizeDialog::LoadDialogTemplate(out))
        return FALSE;
    if (m_bFloating) {
        // A window of its own: captioned, resizable, wide enough for the
        // page's table.
        out.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        out.caption = CStrUtil::LoadResourceString(m_nKind == 4 ? kWebQueryMatchTitle : kWebQueryOrderTitle).GetString();
        out.cx = std::max(out.cx, 560);
        out.cy = std::max(out.cy, 200);
    }
    return TRUE;
}

int CWebTradePageDlg::OnCreate(LPCREATESTRUCT) {
    auto html = std::make_unique<CHtmlMessageWnd>();
    CRect rc;
    GetClientRect(&rc);
    if (!html->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rc, this, kWebTradePageHtmlId))
        return -1;
    m_pHtml = std::move(html);
    OpenPages().push_back(this);
    return 0;
}

BOOL CWebTradePageDlg::OnInitDialog() {
    CXTResizeDialog::OnInitDialog();
    if (CStockMgr2* stock = StockMgr())
        stock->AddNotifyWnd(m_hWnd);
    // The page of the active service as its login stands.
    CDealMgr* mgr = DealMgr();
    const CString tsid = mgr ? mgr->GetActServiceTSID() : CString();
    ShowServicePage(tsid, mgr && !tsid.IsEmpty() && mgr->TradeConnState(tsid) == VT_CONN_READY);
    return TRUE;
}

void CWebTradePageDlg::OnDestroy() {
    if (CStockMgr2* stock = StockMgr())
        stock->RemoveNotifyWnd(m_hWnd);
    auto& pages = OpenPages();
    pages.erase(std::remove(pages.begin(), pages.end(), this), pages.end());
    if (m_pHtml && m_pHtml->m_hWnd)
        m_pHtml->DestroyWindow();
    m_pHtml.reset();
    CXTResizeDialog::OnDestroy();
}

void CWebTradePageDlg::PostNcDestroy() {
    CXTResizeDialog::PostNcDestroy();
    if (!m_bFloating)
        return;
    auto& floating = FloatingPages();
    for (auto it = floating.begin(); it != floating.end();)
        it = it->second == this ? floating.erase(it) : std::next(it);
    delete this;
}

void CWebTradePageDlg::OnOK() {
    // Enter ends only the window of its own (it hides); an embedded page stays.
    if (m_bFloating)
        CXTResizeDialog::OnOK();
}

void CWebTradePageDlg::OnCancel() {
    // Escape closes only the window of its own; an embedded page stays.
    if (m_bFloating)
        DestroyWindow();
}

void CWebTradePageDlg::OnSize(UINT type, int cx, int cy) {
    CXTResizeDialog::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0)
        return;
    if (m_pHtml && m_pHtml->m_hWnd)
        m_pHtml->MoveWindow(0, 0, cx, cy);
}

void CWebTradePageDlg::OnLButtonDown(UINT flags, CPoint point) {
    if (CWnd* parent = m_bFloating ? nullptr : GetParent())
        parent->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
    CXTResizeDialog::OnLButtonDown(flags, point);
}

BOOL CWebTradePageDlg::PreTranslateMessage(MSG* pMsg) {
    // Every message goes to the hosting pane's key forwarding first; what it
    // answers stands unless it did not handle the message.
    if (m_keyForwarding && !m_bFloating && pMsg) {
        const int answer = m_keyForwarding(pMsg);
        if (answer != -1)
            return answer;
    }
    return CXTResizeDialog::PreTranslateMessage(pMsg);
}

LRESULT CWebTradePageDlg::OnLoginNotify(WPARAM wParam, LPARAM lParam) {
    const auto* record = reinterpret_cast<const WebLoginRecord*>(lParam);
    if (wParam != kLoginNotifyKind || !record)
        return 0;
    char tsid[sizeof record->tsid + 1] = {};
    std::memcpy(tsid, record->tsid, sizeof record->tsid);
    ShowServicePage(tsid, record->loggedIn != 0);
    return 0;
}

LRESULT CWebTradePageDlg::OnRequery(WPARAM wParam, LPARAM) {
    if (wParam == 0 || wParam == 1) {
        CDealMgr* mgr = DealMgr();
        ShowServicePage(mgr ? mgr->GetActServiceTSID() : CString(), IsPrimaryConnected());
    }
    return 0;
}

void CWebTradePageDlg::ShowAddress(const CString& url, const CString& tsid) {
    m_strShown = url;
    if (!m_pHtml || !m_pHtml->m_hWnd)
        return;
    const CString headers = ServiceHeaders(tsid);
    m_pHtml->SetHtmlUrl(CMenuCustomHandler::ExpandAddress(url), headers.IsEmpty() ? "" : headers.GetString());
}

void CWebTradePageDlg::ShowServicePage(const CString& tsid, BOOL loggedIn) {
    CTradeSvcConfig* config = tsid.IsEmpty() ? nullptr : GetTradeSvcConfig(tsid);
    if (!config) {
        m_strShown.Empty();
        if (m_pHtml && m_pHtml->m_hWnd)
            m_pHtml->SetHtmlText(CStrUtil::LoadResourceString(kWebTradeNoPageString));
        return;
    }
    CString page;
    if (loggedIn) {
        if (m_nKind >= kActionPageFirst && m_nKind <= kActionPageLast)
            config->GetActionUrl(m_nKind, page);
        if (!page.IsEmpty())
            ShowAddress(WebPageAddress(page, m_nKind), tsid);
        return;
    }
    config->GetActionUrl(kActionLogout, page);
    if (!page.IsEmpty())
        ShowAddress(page, tsid);
}

void CWebTradePageDlg::NotifyServiceLogin(const CString& tsid, BOOL loggedIn) {
    const std::vector<CWebTradePageDlg*> pages = OpenPages();
    for (CWebTradePageDlg* page : pages)
        page->ShowServicePage(tsid, loggedIn);
}

CWebTradePageDlg* CWebTradePageDlg::ShowFloating(CWnd* pOwner, int kind) {
    auto& floating = FloatingPages();
    auto it = floating.find(kind);
    CWebTradePageDlg* dlg = it == floating.end() ? nullptr : it->second;
    if (!dlg) {
        dlg = new CWebTradePageDlg(nullptr, kind);
        if (!dlg->CreateFloating(pOwner)) {
            if (dlg->m_hWnd)
                dlg->DestroyWindow();   // deletes it
            else
                delete dlg;
            return nullptr;
        }
        floating[kind] = dlg;
        dlg->CenterWindow(pOwner);
    }
    dlg->ShowWindow(SW_SHOW);
    dlg->SetForegroundWindow();
    return dlg;
}
