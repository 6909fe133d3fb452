// The hidden page of the maker's page map and its two script functions.
#include "app/framemgr/redirecturlwnd.h"

#include "web/qvhtmlctrl.h"

namespace {

constexpr UINT kHtmlId = 1;
constexpr DWORD kLoadWaitMs = 10000;

BOOL IsWebAddress(const CString& url) {
    CString lower = url;
    lower.MakeLower();
    return lower.Find("http://") == 0 || lower.Find("https://") == 0;
}

} // namespace

CRedirectUrlWnd::CRedirectUrlWnd() = default;

CRedirectUrlWnd::~CRedirectUrlWnd() {
    if (m_pHtml && m_pHtml->GetSafeHwnd()) m_pHtml->DestroyWindow();
}

BOOL CRedirectUrlWnd::Create(CWnd* parent) {
    if (GetSafeHwnd()) return TRUE;
    const CRect rect(0, 0, 400, 300);
    if (!CWnd::Create(nullptr, "", WS_CHILD, rect, parent, kId)) return FALSE;
    auto html = std::make_unique<CQVHtmlCtrl>();
    if (!html->Create(rect, this, kHtmlId)) return FALSE;
    m_pHtml = std::move(html);
    return TRUE;
}

BOOL CRedirectUrlWnd::LoadPageMap(const CString& url) {
    if (!m_pHtml || !m_pHtml->GetSafeHwnd() || !IsWebAddress(url)) return FALSE;
    if (!m_pHtml->Navigate(url, 2)) return FALSE;
    m_strUrl = url;
    return TRUE;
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
