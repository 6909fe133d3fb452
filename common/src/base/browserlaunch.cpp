// Browser launch, the address check and the machine's information (see
// browserlaunch.h).
#include "common/base/browserlaunch.h"

#include "common/base/adapterlist.h"
#include "inet/wininet.h"
#include "qvlog/qvlog.h"
#include "win32/process.h"
#include "win32/sysinfo.h"
#include "win32/winbase.h"
#include "win32/winerror.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// Checks a web address and hands it to a browser. OpenUrlInChrome looks for a Chrome program on
// the search path and falls back to OpenUrlInDefaultBrowser, which asks the desktop first and the
// registered browsers after it. Both refuse what IsBrowsableUrl rejects and return TRUE on every
// path, so the result does not tell whether a browser opened. Programs looked up by name are found
// and started through two replaceable functions shared by the whole process.
CQVLog& Log() {
    static CQVLog log("Browser");
    return log;
}

constexpr size_t kUrlBuffer = 2048;
constexpr size_t kHostBuffer = 256;

// Chrome as it is installed on this desktop, in the order it is looked for.
constexpr const char* kChromePrograms[] = {"google-chrome-stable", "google-chrome", "chromium", "chromium-browser"};
// The system's registered web browser (Debian's alternatives) and its
// command template.
constexpr const char* kRegisteredBrowsers[] = {"x-www-browser", "sensible-browser"};

std::string FindOnSearchPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!program || !*program || !path) return std::string();
    std::string rest(path);
    size_t start = 0;
    // The "<=" lets the pass after a trailing ":" run, and start = size + 1 ends the loop:
    // "/usr/bin:bin:" tries /usr/bin and skips "bin" and the empty last entry.
    while (start <= rest.size()) {
        size_t end = rest.find(':', start);
        if (end == std::string::npos) end = rest.size();
        const std::string folder = rest.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder[0] != '/') continue;   // only absolute folders of the search path
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec) &&
            (std::filesystem::status(candidate, ec).permissions() & std::filesystem::perms::owner_exec) !=
                std::filesystem::perms::none)
            return candidate.string();
    }
    return std::string();
}

bool StartProgram(const std::vector<std::string>& argv) { return win32::StartDesktopProgram(argv); }

std::atomic<BrowserStarter> g_starter{nullptr};
std::atomic<BrowserLocator> g_locator{nullptr};

bool Start(const std::vector<std::string>& argv) {
    // Read once into a local: a SetBrowserStarter on another thread between the test and the call
    // cannot turn the pointer null.
    BrowserStarter starter = g_starter.load();
    return starter ? starter(argv) : StartProgram(argv);
}

std::string Locate(const char* program) {
    BrowserLocator locator = g_locator.load();
    return locator ? locator(program) : FindOnSearchPath(program);
}

// The canonical form of the address in browser mode; FALSE when it has none.
BOOL Canonicalize(LPCSTR text, char (&buffer)[kUrlBuffer]) {
    char source[kUrlBuffer] = {};
    std::strncpy(source, text, kUrlBuffer - 1);
    DWORD length = kUrlBuffer;
    return ::InternetCanonicalizeUrl(source, buffer, &length, ICU_BROWSER_MODE);
}

BOOL Crack(const char* canonical, INTERNET_SCHEME* scheme) {
    char host[kHostBuffer] = {};
    char path[kUrlBuffer] = {};
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = kHostBuffer;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = kUrlBuffer;
    const BOOL ok = ::InternetCrackUrl(canonical, 0, ICU_ESCAPE, &parts);
    if (ok && scheme) *scheme = parts.nScheme;
    return ok;
}

} // namespace

// Judges only whether the address can be parsed: the scheme is not looked at, and of a text over
// 2047 characters only the beginning is read.
BOOL IsValidUrl(LPCSTR pszText) {
    if (!pszText || !*pszText) return FALSE;
    char canonical[kUrlBuffer] = {};
    if (!Canonicalize(pszText, canonical)) return FALSE;
    return Crack(canonical, nullptr);
}

BOOL IsBrowsableUrl(LPCSTR pszText) {
    if (!pszText || !*pszText) return FALSE;
    // An address longer than the check reads is never handed on: the part
    // beyond it would go unchecked.
    if (std::strlen(pszText) > kUrlBuffer - 1) return FALSE;
    for (const char* p = pszText; *p; ++p)
        if (static_cast<unsigned char>(*p) < 0x20 || *p == 0x7F) return FALSE;
    char canonical[kUrlBuffer] = {};
    INTERNET_SCHEME scheme = INTERNET_SCHEME_UNKNOWN;
    if (!Canonicalize(pszText, canonical) || !Crack(canonical, &scheme)) return FALSE;
    return scheme == INTERNET_SCHEME_HTTP || scheme == INTERNET_SCHEME_HTTPS;
}

// The template is split before the address goes in, so spaces or quotes in the address cannot make
// further arguments. When the split gives no arguments, the address is not added either.
std::vector<std::string> BuildBrowserCommand(const std::string& commandTemplate, const std::string& url) {
    std::vector<std::string> argv = win32::SplitCommandLine(commandTemplate);
    bool placed = false;
    for (std::string& arg : argv) {
        std::string out;
        for (size_t i = 0; i < arg.size(); ++i) {
            if (arg[i] == '%' && i + 1 < arg.size() && arg[i + 1] == '1') {
                // The output is not scanned again, so an address that itself holds "%12" keeps it.
                out += url;
                placed = true;
                ++i;
            } else {
                out += arg[i];
            }
        }
        arg = out;
    }
    // A template without "%1" takes the address as its last argument.
    if (!argv.empty() && !placed) argv.push_back(url);
    return argv;
}

BOOL OpenUrlInDefaultBrowser(LPCSTR pszUrl) {
    if (!IsBrowsableUrl(pszUrl)) {
        Log().Write(QVLOG_WARN, "OpenUrlInDefaultBrowser: not a web address, nothing opened");
        return TRUE;
    }
    ::SetLastError(0);
    ::ShellExecute(nullptr, "open", pszUrl, nullptr, nullptr, SW_SHOWNORMAL);
    // Success is read from the last error, not from the call's result, so it is cleared
    // beforehand; an older error left standing would start a second browser.
    if (::GetLastError() == 0) return TRUE;
    // The desktop's opener failed: the registered browser, its "%1" given
    // the address.
    for (const char* program : kRegisteredBrowsers) {
        const std::string path = Locate(program);
        if (path.empty()) continue;
        // The quotes keep a path with spaces, such as "/opt/my apps/x-www-browser", one argument
        // when the template is split.
        if (Start(BuildBrowserCommand("\"" + path + "\" \"%1\"", pszUrl))) return TRUE;
    }
    Log().Write(QVLOG_WARN, "OpenUrlInDefaultBrowser: no browser could be started");
    return TRUE;
}

BOOL OpenUrlInChrome(LPCSTR pszUrl) {
    if (!IsBrowsableUrl(pszUrl)) {
        Log().Write(QVLOG_WARN, "OpenUrlInChrome: not a web address, nothing opened");
        return TRUE;
    }
    for (const char* program : kChromePrograms) {
        const std::string path = Locate(program);
        if (path.empty()) continue;
        // "--" ends the browser's options: the address is never read as one.
        if (Start({path, "--", pszUrl})) return TRUE;
        // Only the first program found is tried; when it does not start, the default browser takes
        // over rather than the next name.
        break;
    }
    return OpenUrlInDefaultBrowser(pszUrl);
}

int GetMacAddressList(CStringArray& list, BOOL withIp) { return GetAdapterAddressList(list, withIp); }

// Major version 6 gives 0 and 5 gives 1; everything else gives 2, so 10 cannot be told from a
// failed query.
int GetOsKind() {
    OSVERSIONINFO info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!::GetVersionEx(&info)) return 2;
    if (info.dwMajorVersion == 5) return 1;
    if (info.dwMajorVersion == 6) return 0;
    return 2;
}

// Null brings the built-in start back; the locator below works the same way.
void SetBrowserStarter(BrowserStarter starter) { g_starter.store(starter); }
void SetBrowserLocator(BrowserLocator locator) { g_locator.store(locator); }
