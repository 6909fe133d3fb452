#pragma once
// Which web hosts the program's HTML controls trust, set at login: the
// session's HTML host (the maker's server) and the hosts of the configured
// maker's and broker's pages (web.ini [WebPages]; by default the simulated
// market's pages on the HTML host). Only pages of these hosts get the page
// host interface and the session headers.
#include <string>
#include <vector>

// The trusted hosts for the session's HTML host `htmlHost` ("name" or
// "name:port"; empty when the session names none), in order, without
// repeats.
std::vector<std::string> WebTrustedHosts(const std::string& htmlHost);
// Gives that list to the web layer.
void ApplyWebTrust(const std::string& htmlHost);
