// Text helpers of the menu configuration.
#include "common/menu/menuconfig_text.h"

#include <cctype>
#include <cstring>

namespace menutext {

namespace {
const char* const kUrlSchemes[] = {"page", "http", "module", "ohttp", "ohttps", "http-F10", "http2"};
} // namespace

bool SplitUrl(const CString& url, CString& address, CString& query) {
    address.Empty();
    query.Empty();
    int sep = url.Find("://");
    if (sep < 0) return false;
    CString scheme = url.Left(sep);
    int slash = scheme.Find('/');
    if (slash >= 0) scheme = scheme.Left(slash);
    bool known = false;
    for (const char* s : kUrlSchemes) known = known || (!scheme.IsEmpty() && scheme.CompareNoCase(s) == 0);
    if (!known) return false;
    CString rest = url.Mid(sep + 3);
    int q = rest.Find('?');
    if (q >= 0) {
        address = rest.Left(q);
        query = rest.Mid(q + 1);
    } else {
        address = rest;
    }
    return true;
}

bool IsAllDigits(const CString& text) {
    if (text.IsEmpty()) return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

CString FillPattern(const CString& pattern, const CString& arg) {
    CString out = pattern;
    int at = out.Find("%s");
    if (at >= 0) {
        out.Delete(at, 2);
        out.Insert(at, arg.GetString());
    }
    return out;
}

int CountFormatCodes(const CString& pattern, const char* wanted) {
    const int length = pattern.GetLength();
    const int most = wanted ? static_cast<int>(std::strlen(wanted)) : 0;
    int found = 0;
    for (int i = 0; i < length; ++i) {
        if (pattern[i] != '%') continue;
        if (++i >= length) return -1;
        if (pattern[i] == '%') continue;
        if (found >= most || pattern[i] != wanted[found]) return -1;
        ++found;
    }
    return found;
}

CString LoadText(unsigned id) {
    CString s;
    s.LoadString(id);
    return s;
}

bool IsXmlName(const CString& text) {
    if (text.IsEmpty()) return false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool ok = std::isalpha(c) || c == '_' || c >= 0x80 ||
                        (i > 0 && (std::isdigit(c) || c == '-' || c == '.'));
        if (!ok) return false;
    }
    return true;
}

} // namespace menutext
