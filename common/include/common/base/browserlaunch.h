#pragma once
// What the program asks of the user's machine: opening a web address in an
// outside browser (Chrome when it is installed, else the desktop's default
// browser), the test that a text is a well-formed web address, the network
// adapters' hardware addresses and the Windows generation.
//
// Only http and https addresses that pass IsValidUrl are handed to a
// browser, and always as one argument of a program started directly (never
// through a shell), so an address can never become a command or an option.
#include "win32/afxcoll.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <string>
#include <vector>

// Opens the address with Chrome (google-chrome-stable, google-chrome,
// chromium or chromium-browser on the search path, started as
// "<browser> -- <address>"), else with OpenUrlInDefaultBrowser. TRUE in every
// case; an address that is not a valid http or https address opens nothing.
BOOL OpenUrlInChrome(LPCSTR pszUrl);
// Opens the address with the desktop's opener (ShellExecute "open", which is
// xdg-open here); when that fails, with the system's registered browser
// (x-www-browser or sensible-browser on the search path, given the address
// in place of its "%1"). TRUE in every case; an address that is not a valid
// http or https address opens nothing.
BOOL OpenUrlInDefaultBrowser(LPCSTR pszUrl);
// TRUE when the text (its first 2047 characters) can be canonicalised in
// browser mode and then split into scheme, host and path.
BOOL IsValidUrl(LPCSTR pszText);
// Whether the address is a valid address of scheme http or https, the only
// ones handed to a browser.
BOOL IsBrowsableUrl(LPCSTR pszText);
// The network adapters' hardware addresses (see GetAdapterAddressList,
// common/base/adapterlist.h): one text per adapter, with `withIp` followed by
// ": " and its first IP address; the number of adapters listed.
int GetMacAddressList(CStringArray& list, BOOL withIp);
// 1 for Windows major version 5, 0 for major version 6, 2 for any other (as
// the system reports its version).
int GetOsKind();

// The command line of a registered browser with every "%1" of the template
// (not of the address) replaced by the address, as an argument vector: the
// template is split first, so the address stays one argument whatever it
// holds. Empty for an empty template.
std::vector<std::string> BuildBrowserCommand(const std::string& commandTemplate, const std::string& url);

// Tests: what starts a browser program (given its argument vector; TRUE when
// it started) and where programs are looked up (a program's full path, empty
// when it is not installed). Null restores the real ones.
using BrowserStarter = bool (*)(const std::vector<std::string>& argv);
using BrowserLocator = std::string (*)(const char* program);
void SetBrowserStarter(BrowserStarter starter);
void SetBrowserLocator(BrowserLocator locator);
