/*
 * Keeps one in-memory list of cookies for the whole process and selects from it by address.
 * InternetSetCookieA parses and checks a cookie completely before it takes the lock and stores it,
 * so a rejected call leaves the list unchanged. InternetGetCookieA and CookieHeaderFor both turn
 * the address into a Target and let Matching build the text, so a caller sees the same selection
 * that a request gets.
 */
#include "cookies.h"

#include "errors.h"
#include "inet/wininet.h"
#include "url.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace inet::detail {

namespace {

struct Cookie {
    std::string name, value;
    std::string domain;  // lower case, no leading dot
    bool hostOnly = true;
    std::string path;
    bool secure = false;
};

std::mutex g_mutex;
// Callers hold g_mutex. The vector is deliberately never freed, so it stays usable while static
// objects are being destroyed at exit.
std::vector<Cookie>& Jar() {
    static auto* jar = new std::vector<Cookie>;
    return *jar;
}

std::string Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

bool DomainMatches(const std::string& host, const Cookie& c) {
    if (host == c.domain) return true;
    if (c.hostOnly) return false;
    return host.size() > c.domain.size() && host.compare(host.size() - c.domain.size(), c.domain.size(), c.domain) == 0 &&
           host[host.size() - c.domain.size() - 1] == '.';
}

// Matches whole path segments: "/docs" covers "/docs" and "/docs/a", but not "/docsold".
// cookiePath must not be empty because of back(); InternetSetCookieA stores only paths that begin
// with '/'.
bool PathMatches(const std::string& path, const std::string& cookiePath) {
    if (path.compare(0, cookiePath.size(), cookiePath) != 0) return false;
    return path.size() == cookiePath.size() || cookiePath.back() == '/' || path[cookiePath.size()] == '/';
}

struct Target {
    std::string host, path;
    bool https = false;
};

bool ParseTarget(const char* url, Target& t) {
    UrlParts p;
    std::uint32_t error = 0;
    if (!url || !SplitUrl(url, p, &error)) return false;
    if (p.schemeKind != INTERNET_SCHEME_HTTP && p.schemeKind != INTERNET_SCHEME_HTTPS) return false;
    t.host = Lower(p.host);
    t.path = p.path.empty() ? "/" : std::string(p.path);
    t.https = p.schemeKind == INTERNET_SCHEME_HTTPS;
    return true;
}

std::string Matching(const Target& t, const char* name) {
    std::lock_guard lock(g_mutex);
    // These pointers lead into the jar's vector, which a push_back may reallocate, so the text is
    // finished before the lock is released.
    std::vector<const Cookie*> found;
    for (const auto& c : Jar()) {
        if (name && c.name != name) continue;
        if (c.secure && !t.https) continue;
        if (DomainMatches(t.host, c) && PathMatches(t.path, c.path)) found.push_back(&c);
    }
    // Longer paths come first; the stable sort leaves cookies with equally long paths in the order
    // they were first stored.
    std::stable_sort(found.begin(), found.end(),
                     [](const Cookie* a, const Cookie* b) { return a->path.size() > b->path.size(); });
    std::string out;
    for (const Cookie* c : found) {
        if (!out.empty()) out += "; ";
        out += c->name.empty() ? c->value : c->name + "=" + c->value;
    }
    return out;
}

} // namespace

std::string CookieHeaderFor(const std::string& url) {
    Target t;
    if (!ParseTarget(url.c_str(), t)) return {};
    return Matching(t, nullptr);
}

} // namespace inet::detail

using namespace inet::detail;

BOOL InternetSetCookieA(LPCSTR url, LPCSTR name, LPCSTR data) {
    Target t;
    if (!ParseTarget(url, t)) return Fail(ERROR_INTERNET_INVALID_URL);
    if (!data) return Fail(ERROR_INVALID_PARAMETER);
    std::string_view text(data);
    std::size_t semi = text.find(';');
    std::string first = Trim(text.substr(0, semi));
    std::string_view attributes = semi == std::string_view::npos ? std::string_view() : text.substr(semi + 1);
    Cookie c;
    if (name && *name) {
        c.name = name;
        c.value = first;
    } else {
        std::size_t eq = first.find('=');
        if (eq == std::string::npos) {
            c.value = first;
        } else {
            c.name = Trim(std::string_view(first).substr(0, eq));
            c.value = Trim(std::string_view(first).substr(eq + 1));
        }
    }
    // Rejects characters that would break the "name=value; name2=value2" text or start a new
    // header line. A value may itself contain '=', since only the first one splits the pair.
    if (c.name.find_first_of("=; \t\r\n") != std::string::npos || c.value.find_first_of(";\r\n") != std::string::npos)
        return Fail(ERROR_INVALID_PARAMETER);
    c.domain = t.host;
    std::size_t slash = t.path.rfind('/');
    // The default path is the address's directory: "/shop/cart" gives "/shop", while "/cart" gives
    // "/".
    c.path = slash == 0 || slash == std::string::npos ? "/" : t.path.substr(0, slash);
    // Unknown attributes are skipped, and a repeated one overrides the earlier.
    while (!attributes.empty()) {
        std::size_t next = attributes.find(';');
        std::string attr = Trim(attributes.substr(0, next));
        attributes = next == std::string_view::npos ? std::string_view() : attributes.substr(next + 1);
        std::size_t eq = attr.find('=');
        std::string key = Lower(Trim(std::string_view(attr).substr(0, eq)));
        std::string value = eq == std::string::npos ? std::string() : Trim(std::string_view(attr).substr(eq + 1));
        if (key == "path" && !value.empty() && value[0] == '/') {
            c.path = value;
        } else if (key == "domain" && !value.empty()) {
            std::string domain = Lower(value[0] == '.' ? value.substr(1) : value);
            Cookie probe;
            probe.domain = domain;
            probe.hostOnly = false;
            if (domain.empty() || !DomainMatches(t.host, probe)) return Fail(ERROR_INVALID_PARAMETER);
            c.domain = domain;
            c.hostOnly = false;
        } else if (key == "secure") {
            c.secure = true;
        }
    }
    std::lock_guard lock(g_mutex);
    auto& jar = Jar();
    // Name, domain and path together identify a cookie. A match is overwritten where it stands,
    // including its secure and hostOnly flags.
    for (auto& old : jar)
        if (old.name == c.name && old.domain == c.domain && old.path == c.path) {
            old = c;
            return TRUE;
        }
    jar.push_back(c);
    return TRUE;
}

BOOL InternetGetCookieA(LPCSTR url, LPCSTR name, LPSTR data, LPDWORD dataLength) {
    if (!dataLength) return Fail(ERROR_INVALID_PARAMETER);
    Target t;
    if (!ParseTarget(url, t)) return Fail(ERROR_INTERNET_INVALID_URL);
    std::string text = Matching(t, name && *name ? name : nullptr);
    if (text.empty()) return Fail(ERROR_NO_MORE_ITEMS);
    // Counts the terminating zero: "a=1" needs 4 bytes, and a successful copy then reports 3.
    DWORD need = static_cast<DWORD>(text.size() + 1);
    if (!data) {
        *dataLength = need;
        return TRUE;
    }
    if (*dataLength < need) {
        *dataLength = need;
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(data, text.c_str(), need);
    *dataLength = need - 1;
    return TRUE;
}
