// The trusted web hosts of the HTML controls.
#include "web/websettings.h"

#include "win32/files.h"
#include "win32/profile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>

namespace web_detail {
// Goes up by one whenever the host list is set or a host is added. It has external linkage, so
// code elsewhere can compare a remembered number with it instead of copying the list.
std::atomic<unsigned> g_trustGeneration{1};
}

namespace web {
namespace {

// Guards g_hosts, whose entries are stored non-empty and in lower case so that lookups can compare
// with plain ==.
std::mutex g_lock;
std::vector<std::string> g_hosts;

std::string Lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes above 127 give where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string SchemeOf(const std::string& url) {
    auto colon = url.find("://");
    return colon == std::string::npos ? std::string() : Lower(url.substr(0, colon));
}

} // namespace

std::string HostOfUrl(const std::string& url) {
    auto colon = url.find("://");
    if (colon == std::string::npos) return {};
    std::string rest = url.substr(colon + 3);
    // Cutting at the first delimiter must come before the '@' search, or an '@' in a path or query
    // would be taken for the end of the user name.
    rest = rest.substr(0, rest.find_first_of("/?#\\"));
    if (auto at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    return Lower(rest);
}

void SetTrustedHosts(const std::vector<std::string>& hosts) {
    std::lock_guard lk(g_lock);
    g_hosts.clear();
    for (const std::string& h : hosts)
        if (!h.empty()) g_hosts.push_back(Lower(h));
    // Raised while the lock is still held, after the new list is complete.
    ++web_detail::g_trustGeneration;
}

void AddTrustedHost(const std::string& host) {
    if (host.empty()) return;
    std::lock_guard lk(g_lock);
    if (std::find(g_hosts.begin(), g_hosts.end(), Lower(host)) == g_hosts.end()) g_hosts.push_back(Lower(host));
    ++web_detail::g_trustGeneration;
}

std::vector<std::string> TrustedHosts() {
    std::lock_guard lk(g_lock);
    return g_hosts;
}

bool IsTrustedUrl(const std::string& url) {
    const std::string scheme = SchemeOf(url);
    if (scheme != "http" && scheme != "https") return false;
    const std::string host = HostOfUrl(url);
    if (host.empty()) return false;
    // Strips the port: "site:8080" gives "site". A host ending in ']' is a bare IPv6 literal such
    // as "[::1]", whose last colon is no port separator.
    const std::string name = host.substr(0, host.rfind(':') == std::string::npos || host.back() == ']'
                                                ? host.size()
                                                : host.rfind(':'));
    std::lock_guard lk(g_lock);
    for (const std::string& t : g_hosts) {
        const bool hasPort = t.find(':') != std::string::npos && t.back() != ']';
        if (hasPort ? t == host : t == name) return true;
    }
    return false;
}

std::string PageAddress(const std::string& name) {
    static const struct {
        const char* name;
        const char* address;
    } kDefaults[] = {
        {"NewsDetail", "http://[SORVIK.HTMLSERVER]/SORVIKWeb/news/detail.aspx?id=%s"},
        {"Notice", "http://[SORVIK.HTMLSERVER]/SORVIKWeb/notice/notice.aspx?id=%s"},
        {"CompanyProfile", "http://[SORVIK.HTMLSERVER]/SORVIKWeb/f10/profile.aspx?symbol=%s"},
        {"Help", "http://[SORVIK.HTMLSERVER]/SORVIKWeb/help/index.htm"},
        {"UserCenter", "http://[SORVIK.HTMLSERVER]/SORVIKWeb/usercenter/index.htm"},
        {"BrokerLogin", "http://[SORVIK.HTMLSERVER]/broker/weblogin.aspx"},
        {"RichContent", "http://[SORVIK.HTMLSERVER]/SORVIKWeb/rich/"},
    };
    const char* fallback = nullptr;
    for (const auto& d : kDefaults)
        if (name == d.name) fallback = d.address;
    // An unknown name ends here, before web.ini is read, so a key present only in that file is not
    // found.
    if (!fallback) return {};
    const std::string ini = win32::HomeFolder() + "/web.ini";
    char buffer[2048] = {};
    // The table's address is passed as the default, returned when the key is missing. The buffer
    // limits an address to 2047 characters, and "%s" and the bracketed placeholder come back
    // unexpanded.
    GetPrivateProfileString("WebPages", name.c_str(), fallback, buffer, sizeof buffer, ini.c_str());
    return buffer;
}

} // namespace web
