// The maker's page map: its address for the session's user, loaded into the
// hidden redirect window after a login, and the two address questions the
// page answers.
#include "app/framemgr/framemgr.h"

#include "app/framemgr/redirecturlwnd.h"
#include "common/base/appservices.h"
#include "qvlog/qvlog.h"

#include <cstring>

namespace {

constexpr const char kPageMapTemplate[] =
    "http://[SORVIK.HTMLSERVER]/z/xz/pagemapjsontarvel.xkshtm?App={Appid}&sFilter={filter}&sFeatures={features}";

// A value of the session put into the address's query: characters that would
// end the value or start another part of the address are written as %XX, so
// that the session's texts never add or change query items.
CString QueryValue(const CString& value) {
    static const char kKept[] = "-._~@,;:!$'()*+/";
    CString out;
    for (int i = 0; i < value.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c && std::strchr(kKept, c))) {
            out += static_cast<char>(c);
        } else {
            CString hex;
            hex.Format("%%%02X", c);
            out += hex;
        }
    }
    return out;
}

} // namespace

CString CFrameMgr::BuildPageMapUrl() {
    const IAppServices* app = GetAppServices();
    if (!app) return CString();
    CString url = app->ExpandUrlMacros(kPageMapTemplate);
    url.Replace("{Appid}", GetQvAppId());
    url.Replace("{filter}", QueryValue(app->GetUserInfoValue("DATASET")));
    url.Replace("{features}", QueryValue(app->GetUserFeatures(TRUE)));
    return url;
}

BOOL CFrameMgr::CreateRedirectWnd() {
    if (m_pRedirect && m_pRedirect->GetSafeHwnd()) return TRUE;
    auto wnd = std::make_unique<CRedirectUrlWnd>();
    if (!wnd->Create(this)) return FALSE;
    m_pRedirect = std::move(wnd);
    return TRUE;
}

void CFrameMgr::DestroyRedirectWnd() {
    if (m_pRedirect && m_pRedirect->GetSafeHwnd()) m_pRedirect->DestroyWindow();
    m_pRedirect.reset();
}

BOOL CFrameMgr::RequestPageMap() {
    if (!GetSafeHwnd() || !CreateRedirectWnd()) return FALSE;
    const CString url = BuildPageMapUrl();
    if (!m_pRedirect->LoadPageMap(url)) {
        static CQVLog log("CFrameMgr");
        log.Write(QVLOG_WARN, "CFrameMgr::RequestPageMap: the page map address is not a web address");
        return FALSE;
    }
    return TRUE;
}

CString CFrameMgr::ResolvePageUrl(const CStringArray& args, const CString& text) {
    return m_pRedirect ? m_pRedirect->GetPageUrl(text, args) : text;
}

CString CFrameMgr::ResolvePageJson(const CStringArray& args, const CString& text) {
    return m_pRedirect ? m_pRedirect->GetPageJSON(text, args) : text;
}
