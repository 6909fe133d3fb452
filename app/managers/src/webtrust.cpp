// The web layer's trusted hosts, from the session's HTML host and the
// configured page addresses.
#include "app/managers/webtrust.h"

#include "qvlog/qvlog.h"
#include "web/websettings.h"

#include <algorithm>
#include <cctype>

namespace {

// The pages the program opens on the maker's and broker's sites.
const char* const kPages[] = {"NewsDetail", "Notice", "CompanyProfile", "Help", "UserCenter", "BrokerLogin"};
constexpr char kHtmlServer[] = "[SORVIK.HTMLSERVER]";

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

std::vector<std::string> WebTrustedHosts(const std::string& htmlHost) {
    std::vector<std::string> hosts;
    auto add = [&](const std::string& host) {
        if (host.empty()) return;
        const std::string h = Lower(host);
        if (std::find(hosts.begin(), hosts.end(), h) == hosts.end()) hosts.push_back(h);
    };
    add(htmlHost);
    for (const char* name : kPages) {
        std::string address = web::PageAddress(name);
        const size_t at = address.find(kHtmlServer);
        if (at != std::string::npos) {
            // A page on the HTML server: trusted through that host (none when
            // the session names no HTML server).
            if (htmlHost.empty()) continue;
            address.replace(at, sizeof kHtmlServer - 1, htmlHost);
        }
        add(web::HostOfUrl(address));
    }
    return hosts;
}

void ApplyWebTrust(const std::string& htmlHost) {
    const std::vector<std::string> hosts = WebTrustedHosts(htmlHost);
    web::SetTrustedHosts(hosts);
    static CQVLog log("WebTrust");
    std::string joined;
    for (const std::string& h : hosts) joined += (joined.empty() ? "" : ", ") + h;
    log.Write(QVLOG_INFO, "trusted web hosts: %s", joined.empty() ? "(none)" : joined.c_str());
}
