// The hidden page of the maker's page map and its two script functions.
#include "app/framemgr/redirecturlwnd.h"

#include "common/base/appservices.h"
#include "web/qvhtmlctrl.h"

namespace {

constexpr DWORD kLoadWaitMs = 10000;

BOOL IsWebAddress(const CString& url) {
    CString lower = url;
    lower.MakeLower();
    return lower.Find("http://") == 0 || lower.Find("https://") == 0;
}

} // namespace

IMPLEMENT_DYNCREATE(CRedirectUrlWnd, CWnd)

BEGIN_MESSAGE_MAP(CRedirectUrlWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CRedirectUrlWnd::CRedirectUrlWnd() = default;

CRedirectUrlWnd::~CRedirectUrlWnd() { DropHtml(); }

BOOL CRedirectUrlWnd::Create(CWnd* parent) {
    if (GetSafeHwnd()) return TRUE;
    const CRect rect(0, 0, 400, 300);
    return CWnd::Create(nullptr, "", WS_CHILD, rect, parent, kId) && m_pHtml;
}

int CRedirectUrlWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    if (m_pHtml) return 0;
    CRect rect;
    GetClientRect(&rect);
    auto html = std::make_unique<CQVHtmlCtrl>();
    if (!html->Create(rect, this, kHtmlId, 3, 0, WS_CHILD)) return -1;
    html->Navigate("about:blank");
    html->SetHtmlExternal(this);
    m_pHtml = std::move(html);
    return 0;
}

void CRedirectUrlWnd::OnDestroy() {
    DropHtml();
    CWnd::OnDestroy();
}

// The page control is let go of before this window: it calls its host no
// more, and it is gone with the window.
void CRedirectUrlWnd::DropHtml() {
    if (!m_pHtml) return;
    m_pHtml->SetHtmlExternal(nullptr);
    if (m_pHtml->GetSafeHwnd()) m_pHtml->DestroyWindow();
    m_pHtml.reset();
}

BOOL CRedirectUrlWnd::SetUrl(const CString& url) {
    if (!m_pHtml || !m_pHtml->GetSafeHwnd() || url.IsEmpty() || url == m_strUrl) return FALSE;
    if (!m_pHtml->Navigate(url, 2)) return FALSE;
    m_strUrl = url;
    return TRUE;
}

BOOL CRedirectUrlWnd::LoadPageMap(const CString& url) {
    if (!m_pHtml || !m_pHtml->GetSafeHwnd() || !IsWebAddress(url)) return FALSE;
    return url == m_strUrl || SetUrl(url);
}

void CRedirectUrlWnd::GetEnvValue(CString& name, CString&, CString&, CString& out) {
    const IAppServices* app = GetAppServices();
    if (!app) return;
    if (name == "APPVERSION")
        out = app->GetIdentity().strFullVersion;
    else if (name == "FEATURES")
        out = app->GetUserFeatures(TRUE);
    else
        out = app->GetUserInfoValue(name);
}

BOOL CRedirectUrlWnd::FirePageEvent(LPCSTR name, const CStringArray& args, CString& text) {
    if (!m_pHtml || m_strUrl.IsEmpty()) return FALSE;
    // The page map may still be on its way.
    if (!m_pHtml->IsDocumentComplete() && m_pHtml->WaitForDocComplete(kLoadWaitMs) != 0) return FALSE;
    CStringArray all;
    all.Append(args);
    all.Add(text);
    CString answer;
    if (!m_pHtml->FireEvent(name, all, &answer)) return FALSE;
    text = answer;
    return TRUE;
}

CString CRedirectUrlWnd::GetPageUrl(const CString& text, const CStringArray& args) {
    CString out = text;
    FirePageEvent("getPageUrl", args, out);
    return out;
}

CString CRedirectUrlWnd::GetPageJSON(const CString& text, const CStringArray& args) {
    CString out = text;
    FirePageEvent("getPageJSON", args, out);
    return out;
}
