// CQvcUtil: folders, files, the local address, the browser, digests, versions.
#include "zirevu/qvcutil.h"

#include "crypt/crypto.h"
#include "win32/afxwin.h"
#include "win32/commctrl.h"
#include "win32/files.h"
#include "win32/process.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string Native(LPCSTR path) { return path ? win32::ResolvePath(path) : std::string(); }

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool EndsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Windows wild cards, case-insensitive.
bool WildMatch(const char* p, const char* s) {
    while (*p) {
        if (*p == '*') {
            while (*p == '*') ++p;
            if (!*p) return true;
            for (; *s; ++s)
                if (WildMatch(p, s)) return true;
            return false;
        }
        if (!*s) return false;
        if (*p != '?' && std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*s))) return false;
        ++p;
        ++s;
    }
    return *s == 0;
}

bool SafeHostName(LPCSTR target) {
    if (!target || !*target || std::strlen(target) > 253 || target[0] == '-') return false;
    for (const char* c = target; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '.' && *c != '-' && *c != ':') return false;
    return true;
}

// Runs argv and gives its standard output (and error), or false when it cannot start.
bool RunAndCapture(const std::vector<std::string>& argv, std::string& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

char* Allocated(const std::string& s, int* length) {
    char* p = new char[s.size() + 1];
    std::memcpy(p, s.c_str(), s.size() + 1);
    if (length) *length = static_cast<int>(s.size());
    return p;
}

} // namespace

CString CQvcUtil::GetModulePath(HMODULE hModule) {
    char buf[4096];
    DWORD n = ::GetModuleFileName(hModule, buf, sizeof buf);
    std::string path(buf, n);
    size_t cut = path.find_last_of("\\/");
    return CString(cut == std::string::npos ? std::string() : path.substr(0, cut));
}

void CQvcUtil::GetModulePath(LPSTR pszBuf, int nSize, HMODULE hModule) {
    if (!pszBuf || nSize <= 0) return;
    CString path = GetModulePath(hModule);
    std::strncpy(pszBuf, path, static_cast<size_t>(nSize) - 1);
    pszBuf[nSize - 1] = 0;
    if (path.GetLength() >= nSize) pszBuf[0] = 0;   // never a cut path
}

CString CQvcUtil::GetUserDataFolder() {
    std::string dir = win32::HomeFolder() + "/User";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return CString(dir);
}

CString CQvcUtil::GetDefSoundFolder() { return GetModulePath() + "\\Sound"; }

BOOL CQvcUtil::GetLocalIP(LPSTR pszBuf, int nSize) {
    if (!pszBuf || nSize <= 0) return FALSE;
    pszBuf[0] = 0;
    CString ip = GetLocalIP();
    if (ip.IsEmpty() || ip.GetLength() >= nSize) return FALSE;
    std::memcpy(pszBuf, ip.GetString(), static_cast<size_t>(ip.GetLength()) + 1);
    return TRUE;
}

CString CQvcUtil::GetLocalIP() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return CString();
    std::string found;
    bool loopback = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !(a->ifa_flags & IFF_UP)) continue;
        if (a->ifa_flags & IFF_LOOPBACK) {
            loopback = true;
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
        found = text;
        break;
    }
    freeifaddrs(list);
    if (found.empty() && loopback) found = "127.0.0.1";
    return CString(found);
}

BOOL CQvcUtil::IEBrowser(LPCSTR pszUrl, LPCSTR, LPCSTR, LPCSTR, int) {
    if (!pszUrl) return FALSE;
    std::string url = pszUrl;
    std::string low = Lower(url.substr(0, 8));
    if (low.rfind("http://", 0) != 0 && low.rfind("https://", 0) != 0 && low.rfind("file://", 0) != 0) return FALSE;
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20) return FALSE;   // no control characters in an address
    HINSTANCE r = ::ShellExecute(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(r) > 32 ? TRUE : FALSE;
}

int CQvcUtil::EncryptMD5(LPCSTR pszText, BYTE* digest, int nSize) {
    if (nSize < 0) return 0;
    return crypto::EncryptMD5(pszText, digest, static_cast<size_t>(nSize)) ? 1 : 0;
}

CString CQvcUtil::Base64Enc(const CString& text) { return CString(crypto::Base64Encode(text.str())); }

BOOL CQvcUtil::Base64Dec(const CString& text, CString& result) {
    std::string out;
    bool ok = crypto::Base64Decode(text.str(), out);
    result = CString(std::move(out));
    return ok ? TRUE : FALSE;
}

CString CQvcUtil::Base64Dec(const CString& text) {
    CString r;
    Base64Dec(text, r);
    return r;
}

int CQvcUtil::FolderDelFiles(LPCSTR pszFolder, LPCSTR pszPattern) {
    std::error_code ec;
    fs::directory_iterator it(Native(pszFolder), ec);
    if (ec || !pszFolder) return -1;
    const char* pattern = (pszPattern && *pszPattern) ? pszPattern : "*";
    int count = 0;
    for (const fs::directory_entry& e : it) {
        std::error_code ec2;
        if (!e.is_regular_file(ec2) && !e.is_symlink(ec2)) continue;
        if (e.is_directory(ec2)) continue;
        std::string name = e.path().filename().string();
        if (!WildMatch(pattern, name.c_str())) continue;
        if (fs::remove(e.path(), ec2)) ++count;
    }
    return count;
}

BOOL CQvcUtil::IsDir(LPCSTR pszPath) {
    std::error_code ec;
    return pszPath && *pszPath && fs::is_directory(Native(pszPath), ec) ? TRUE : FALSE;
}

BOOL CQvcUtil::IsFile(LPCSTR pszPath) {
    std::error_code ec;
    return pszPath && *pszPath && fs::is_regular_file(Native(pszPath), ec) ? TRUE : FALSE;
}

BOOL CQvcUtil::IsFileExe(LPCSTR pszPath) {
    if (!IsFile(pszPath)) return FALSE;
    std::string name = Lower(pszPath);
    if (EndsWith(name, ".exe") || EndsWith(name, ".com") || EndsWith(name, ".bat") || EndsWith(name, ".msi")) return TRUE;
    return access(Native(pszPath).c_str(), X_OK) == 0 ? TRUE : FALSE;
}

BOOL CQvcUtil::IsInstallExe(LPCSTR pszPath) {
    if (!IsFileExe(pszPath)) return FALSE;
    std::string name = Lower(fs::path(Native(pszPath)).filename().string());
    if (EndsWith(name, ".msi")) return TRUE;
    return name.find("setup") != std::string::npos || name.find("install") != std::string::npos ? TRUE : FALSE;
}

BOOL CQvcUtil::BringWnd2Top(HWND hWnd) {
    if (!hWnd || !::IsWindow(hWnd)) return FALSE;
    if (::IsIconic(hWnd)) ::ShowWindow(hWnd, SW_RESTORE);
    else if (!::IsWindowVisible(hWnd)) ::ShowWindow(hWnd, SW_SHOW);
    ::BringWindowToTop(hWnd);
    ::SetForegroundWindow(hWnd);
    return TRUE;
}

void CQvcUtil::Report(CWnd* pEdit, LPCSTR pszText) {
    if (!pEdit || !pEdit->GetSafeHwnd() || !pszText) return;
    HWND h = pEdit->GetSafeHwnd();
    int len = static_cast<int>(::SendMessage(h, WM_GETTEXTLENGTH, 0, 0));
    ::SendMessage(h, EM_SETSEL, static_cast<WPARAM>(len), static_cast<LPARAM>(len));
    std::string line = len > 0 ? std::string("\r\n") + pszText : std::string(pszText);
    ::SendMessage(h, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line.c_str()));
}

BOOL CQvcUtil::VerStrLarger(LPCSTR pszNew, LPCSTR pszOld, BOOL* pbSameMajor) {
    auto parts = [](LPCSTR s) {
        std::vector<long> v;
        std::string t = s ? s : "";
        size_t i = 0;
        while (i <= t.size()) {
            size_t j = t.find_first_of(".,", i);
            if (j == std::string::npos) j = t.size();
            v.push_back(std::atol(t.substr(i, j - i).c_str()));
            i = j + 1;
        }
        return v;
    };
    std::vector<long> a = parts(pszNew), b = parts(pszOld);
    if (pbSameMajor) *pbSameMajor = (a.empty() ? 0 : a[0]) == (b.empty() ? 0 : b[0]);
    size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        long x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
        if (x != y) return x > y ? TRUE : FALSE;
    }
    return FALSE;
}

BOOL CQvcUtil::ConvertTimeString(LPCSTR pszText, time_t& result) {
    if (!pszText) return FALSE;
    std::string digits;
    std::string t = pszText;
    // Either all digits, or digits grouped by / - : and one blank.
    for (char c : t) {
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
        else if (c != '/' && c != '-' && c != ':' && c != ' ') return FALSE;
    }
    int len = static_cast<int>(digits.size());
    bool plain = t.find_first_not_of("0123456789") == std::string::npos;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (plain) {
        if (len != 8 && len != 12 && len != 14) return FALSE;
        y = std::stoi(digits.substr(0, 4));
        mo = std::stoi(digits.substr(4, 2));
        d = std::stoi(digits.substr(6, 2));
        if (len >= 12) { h = std::stoi(digits.substr(8, 2)); mi = std::stoi(digits.substr(10, 2)); }
        if (len == 14) s = std::stoi(digits.substr(12, 2));
    } else {
        int n = std::sscanf(pszText, "%d%*[/-]%d%*[/-]%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
        if (n != 3 && n != 5 && n != 6) return FALSE;
    }
    static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || (mo == 2 && d == 29 && !leap) || h > 23 ||
        mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0)
        return FALSE;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    result = timegm(&tm) - 8 * 3600;
    return TRUE;
}

BOOL CQvcUtil::EqualDay(time_t a, time_t b) {
    std::tm ta{}, tb{};
    localtime_r(&a, &ta);
    localtime_r(&b, &tb);
    return ta.tm_year == tb.tm_year && ta.tm_yday == tb.tm_yday ? TRUE : FALSE;
}

int CQvcUtil::GetProcessID(LPCSTR pszExeName, std::vector<DWORD>& ids) {
    ids.clear();
    if (!pszExeName || !*pszExeName) return 0;
    std::string want = Lower(fs::path(win32::NativePath(pszExeName)).filename().string());
    std::string wantBare = EndsWith(want, ".exe") ? want.substr(0, want.size() - 4) : want;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc", ec)) {
        std::string pid = e.path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code ec2;
        fs::path exe = fs::read_symlink(e.path() / "exe", ec2);
        std::string name;
        if (!ec2) {
            name = Lower(exe.filename().string());
        } else {   // another user's process: its command name only
            std::ifstream comm(e.path() / "comm");
            std::getline(comm, name);
            name = Lower(name);
        }
        if (name == want || name == wantBare) ids.push_back(static_cast<DWORD>(std::stoul(pid)));
    }
    std::sort(ids.begin(), ids.end());
    return static_cast<int>(ids.size());
}

char* CQvcUtil::GetSysPingResult(LPCSTR pszTarget, int* pnLength) {
    if (pnLength) *pnLength = 0;
    if (!SafeHostName(pszTarget)) return nullptr;
    std::string out;
    if (!RunAndCapture({"ping", "-c", "4", "-W", "2", pszTarget}, out)) return nullptr;
    return Allocated(out, pnLength);
}

char* CQvcUtil::GetSysTracertResult(LPCSTR pszTarget, int* pnLength) {
    if (pnLength) *pnLength = 0;
    if (!SafeHostName(pszTarget)) return nullptr;
    std::string out;
    if (!RunAndCapture({"traceroute", "-w", "2", "-m", "30", pszTarget}, out) &&
        !RunAndCapture({"tracepath", pszTarget}, out))
        return nullptr;
    return Allocated(out, pnLength);
}
