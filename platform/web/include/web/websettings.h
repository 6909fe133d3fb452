#pragma once
// Which web hosts the HTML controls trust: pages of these hosts (the maker's
// HTML server, the brokers' sites) get the page host interface and the
// controls' header text; pages of any other host get neither.
#include <string>
#include <vector>

namespace web {

// Hosts as "name" (any port) or "name:port", case-insensitive. Replaces the
// list; controls apply it to the next document they load.
void SetTrustedHosts(const std::vector<std::string>& hosts);
void AddTrustedHost(const std::string& host);
std::vector<std::string> TrustedHosts();
// True for an http or https address on a trusted host.
bool IsTrustedUrl(const std::string& url);
// The host part ("name" or "name:port") of an address, lower case.
std::string HostOfUrl(const std::string& url);

// Addresses of the maker's and the broker's pages by name: "NewsDetail",
// "Notice", "CompanyProfile" (each with one "%s": the article number, the
// notice number, the symbol id), "Help", "UserCenter", "BrokerLogin". Read
// from the [WebPages] section of "web.ini" in the home folder; a name that
// is not set there gives the simulated market's page on the HTML server
// ("http://[SORVIK.HTMLSERVER]/SORVIKWeb/..."), whose placeholder the program
// expands. Empty for an unknown name.
std::string PageAddress(const std::string& name);

} // namespace web
