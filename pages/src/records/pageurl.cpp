#include "pages/records/pageurl.h"

#include "common/base/appservices.h"
#include "zirevu/attrset.h"

#include <array>
#include <charconv>

namespace {

constexpr std::array<const char*, URL_KIND_COUNT> kSchemes = {
    "", "page", "http", "module", "ohttp", "ohttps", "http-F10", "http2",
};

constexpr int kStoredVersion = 100;

// The stored address with machine-specific folders and the HTML server turned
// into their placeholders.
CString CollapseStoredUrl(const CString& text) {
    const IAppServices* app = GetAppServices();
    return app ? app->CollapseUrlMacros(text) : text;
}

bool IsSettableKind(UrlKind kind) {
    return kind == URL_PAGE || kind == URL_HTTP || kind == URL_MODULE || kind == URL_HTTP2;
}

} // namespace

UrlKind FindUrlScheme(const CString& scheme) {
    for (int i = 0; i < URL_KIND_COUNT; ++i)
        if (scheme.CompareNoCase(kSchemes[static_cast<size_t>(i)]) == 0) return i;
    return URL_NONE;
}

CString GetUrlSchemeText(UrlKind kind) {
    if (kind < 0 || kind >= URL_KIND_COUNT) return CString();
    return CString(kSchemes[static_cast<size_t>(kind)]);
}

bool IsUrlText(const CString& text) {
    return text.Find("://") > 0;
}

CString BuildUrlText(UrlKind kind, const CString& address, const CString& query) {
    CString text;
    if (IsSettableKind(kind))
        text.Format("%s://%s", kSchemes[static_cast<size_t>(kind)], address.GetString());
    else if (kind == URL_OHTTP)
        text = "http://" + address;
    else if (kind == URL_OHTTPS)
        text = "https://" + address;
    else
        return CString();
    if (!query.IsEmpty()) {
        CString withQuery;
        withQuery.Format("%s?%s", text.GetString(), query.GetString());
        return withQuery;
    }
    return text;
}

CString BuildHelpUrl(const CString& address, const CString& query) {
    CString text;
    text.Format("%s://%s", "ohttp/help", address.GetString());
    if (!query.IsEmpty()) {
        CString withQuery;
        withQuery.Format("%s?%s", text.GetString(), query.GetString());
        return withQuery;
    }
    return text;
}

bool CPageUrl::Parse(const CString& text) {
    const int sep = text.Find("://");
    if (sep < 0) return false;
    CString scheme = text.Left(sep);
    const CString rest = text.Mid(sep + 3);
    CString qualifier;
    const int slash = scheme.Find('/');
    if (slash >= 0) {
        qualifier = scheme.Mid(slash + 1);
        scheme = scheme.Left(slash);
    }
    scheme.MakeLower();
    const UrlKind kind = FindUrlScheme(scheme);
    if (kind == URL_NONE) return false;
    m_kind = kind;
    m_qualifier = qualifier;
    m_text = text;
    const int q = rest.Find('?');
    if (q >= 0) {
        m_address = rest.Left(q);
        m_query = rest.Mid(q + 1);
    } else {
        m_address = rest;
        m_query.Empty();
    }
    return true;
}

bool CPageUrl::Set(UrlKind kind, const CString& address, const CString& query) {
    if (!IsSettableKind(kind)) return false;
    m_kind = kind;
    m_address = address;
    m_query = query;
    m_text = BuildUrlText(kind, address, query);
    return true;
}

void CPageUrl::Reset() {
    m_text.Empty();
    m_kind = URL_NONE;
    m_qualifier.Empty();
    m_address.Empty();
    m_query.Empty();
    m_tag.Empty();
}

bool CPageUrl::operator==(const CPageUrl& other) const {
    return m_kind != URL_NONE && m_kind == other.m_kind && m_address.CompareNoCase(other.m_address) == 0 &&
           m_query.CompareNoCase(other.m_query) == 0;
}

bool CPageUrl::operator==(const CString& text) const {
    CPageUrl other;
    if (!other.Parse(text)) return false;
    return *this == other;
}

bool CPageUrl::Load(IAttrSet* set) {
    if (!set) return false;
    CString version;
    int number = 0;
    if (!set->GetAttribute("Version", version)) return false;
    const auto [end, ec] = std::from_chars(version.GetString(), version.GetString() + version.GetLength(), number);
    if (ec != std::errc() || end != version.GetString() + version.GetLength() || number != kStoredVersion) return false;
    Reset();
    IAttrSetPtr param(set->GetChild("Param"), false);
    if (!param) return false;
    CString text;
    if (!param->GetAttribute("Url", text)) return false;
    return Parse(text);
}

bool CPageUrl::Save(IAttrSet* set) const {
    if (!set) return false;
    CString version;
    version.Format("%d", kStoredVersion);
    if (!set->SetAttribute("Version", version)) return false;
    IAttrSetPtr param(set->GetChild("Param"), false);
    if (!param) return false;
    return param->SetAttribute("Url", CollapseStoredUrl(m_text)) != FALSE;
}
