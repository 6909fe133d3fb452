// The resumable HTTP downloader and its worker thread.
#include "info/httpdownloader.h"

#include "common/base/qvcpathmgr.h"
#include "inet/wininet.h"
#include "qvlog/qvlog.h"
#include "win32/files.h"
#include "zirevu/qvcutil.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include <sys/stat.h>
#include <sys/time.h>

namespace fs = std::filesystem;

namespace {

CQVLog s_log("CHttpDownloader");

constexpr DWORD kBlock = 10240;
constexpr int kRetries = 16;
constexpr int kStopWaitMs = 5000;
constexpr char kMarker[8] = {'K', 'E', 'S', 'T', 'R', 'A', 'N', '!'};

std::string Native(const CString& path) { return win32::NativePath(std::string_view(path.GetString())); }

CString TimeText(time_t t) {
    char buf[32] = {};
    struct tm parts {};
    localtime_r(&t, &parts);
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &parts);
    return buf;
}

uintmax_t FileLength(const std::string& path) {
    std::error_code ec;
    const uintmax_t n = fs::file_size(path, ec);
    return ec ? 0 : n;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

time_t FileTime(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return 0;
    return st.st_mtime;
}

void SetFileTimeTo(const std::string& path, time_t t) {
    struct timeval times[2] = {};
    times[0].tv_sec = t;
    times[1].tv_sec = t;
    ::utimes(path.c_str(), times);
}

// The two request handles of one download, closed together.
struct RequestHandles {
    HINTERNET connect = nullptr;
    HINTERNET request = nullptr;
    ~RequestHandles() {
        if (request)
            InternetCloseHandle(request);
        if (connect)
            InternetCloseHandle(connect);
    }
};

bool QueryText(HINTERNET request, DWORD level, CString& out, DWORD max) {
    std::vector<char> buf(max + 1, 0);
    DWORD len = max;
    if (!HttpQueryInfo(request, level, buf.data(), &len, nullptr))
        return false;
    out = CString(buf.data());
    return true;
}

// The raw response headers, CR LF separated, up to `max` bytes: a longer
// block is cut after its last whole line within them (the lines of the
// first `max` bytes are kept, not lost with the rest).
bool QueryRawHeaders(HINTERNET request, DWORD max, CString& out) {
    if (QueryText(request, HTTP_QUERY_RAW_HEADERS_CRLF, out, max))
        return true;
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return false;
    DWORD len = 0;
    HttpQueryInfo(request, HTTP_QUERY_RAW_HEADERS_CRLF, nullptr, &len, nullptr);
    CString all;
    if (len == 0 || !QueryText(request, HTTP_QUERY_RAW_HEADERS_CRLF, all, len))
        return false;
    std::string text(all.GetString(), std::min<size_t>(all.GetLength(), max));
    const size_t end = text.rfind('\n');
    out = CString(end == std::string::npos ? "" : text.substr(0, end + 1).c_str());
    return true;
}

} // namespace

// ------------------------------------------------------------ CDownloadFileHeader

void CDownloadFileHeader::Init() {
    std::memset(this, 0, sizeof *this);
    std::memcpy(szMarker, kMarker, sizeof kMarker);
}

bool CDownloadFileHeader::HasMarker() const { return std::memcmp(szMarker, kMarker, sizeof kMarker) == 0; }

void CDownloadFileHeader::SetField(char* field, size_t size, const char* text) {
    std::memset(field, 0, size);
    if (!text || size == 0)
        return;
    const size_t n = std::min(std::strlen(text), size - 1);
    std::memcpy(field, text, n);
}

CString CDownloadFileHeader::GetField(const char* field, size_t size) {
    const void* end = std::memchr(field, 0, size);
    const size_t n = end ? static_cast<const char*>(end) - field : size;
    return CString(std::string(field, n).c_str());
}

// ------------------------------------------------------------ CInetSession

CInetSession::~CInetSession() {
    Close();
    ResetResponse();
}

BOOL CInetSession::Open() {
    if (m_hSession)
        return TRUE;
    m_hSession = InternetOpen(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_NO_CACHE_WRITE);
    return m_hSession ? TRUE : FALSE;
}

void CInetSession::Close() {
    if (m_hSession) {
        InternetCloseHandle(static_cast<HINTERNET>(m_hSession));
        m_hSession = nullptr;
    }
}

int CInetSession::CrackUrl(const CString& address, CString& host, CString& path, int& port, BOOL* secure) {
    char canonical[INTERNET_MAX_URL_LENGTH + 1] = {};
    DWORD len = sizeof canonical - 1;
    if (!InternetCanonicalizeUrl(address, canonical, &len, ICU_BROWSER_MODE))
        return 0;
    char hostBuf[257] = {};
    char pathBuf[2049] = {};
    char extraBuf[2049] = {};
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = hostBuf;
    parts.dwHostNameLength = sizeof hostBuf - 1;
    parts.lpszUrlPath = pathBuf;
    parts.dwUrlPathLength = sizeof pathBuf - 1;
    parts.lpszExtraInfo = extraBuf;
    parts.dwExtraInfoLength = sizeof extraBuf - 1;
    if (!InternetCrackUrl(canonical, 0, ICU_ESCAPE, &parts))
        return 0;
    host = hostBuf;
    path = CString(pathBuf) + extraBuf;
    port = parts.nPort;
    if (secure)
        *secure = parts.nScheme == INTERNET_SCHEME_HTTPS || port == INTERNET_DEFAULT_HTTPS_PORT;
    if (parts.nScheme == INTERNET_SCHEME_HTTP || parts.nScheme == INTERNET_SCHEME_HTTPS)
        return 2;
    return parts.nScheme == INTERNET_SCHEME_FTP ? 1 : 0;
}

void CInetSession::SetRequestHeader(const CString& name, const CString& value) {
    for (INT_PTR i = 0; i + 1 < m_requestHeaders.GetSize(); i += 2) {
        if (m_requestHeaders[i] == name) {
            m_requestHeaders[i + 1] = value;
            return;
        }
    }
    m_requestHeaders.Add(name);
    m_requestHeaders.Add(value);
}

void CInetSession::RemoveRequestHeader(const CString& name) {
    for (INT_PTR i = 0; i + 1 < m_requestHeaders.GetSize(); i += 2) {
        if (m_requestHeaders[i] == name) {
            m_requestHeaders.RemoveAt(i, 2);
            return;
        }
    }
}

void CInetSession::ResetResponse() {
    m_body.clear();
    m_body.shrink_to_fit();
    m_nStatus = 0;
    m_responseHeaders.RemoveAll();
}

CString CInetSession::GetResponseHeader(const CString& name) const {
    for (INT_PTR i = 0; i + 1 < m_responseHeaders.GetSize(); i += 2) {
        if (m_responseHeaders[i].CompareNoCase(name) == 0)
            return m_responseHeaders[i + 1];
    }
    return CString();
}

int CInetSession::Get(const CString& address, LPCSTR user, LPCSTR password) {
    m_nStatus = 0;
    if (!m_hSession || address.GetLength() > 2047)
        return 0;
    CString host, path;
    int port = 0;
    BOOL secure = FALSE;
    if (CrackUrl(address, host, path, port, &secure) != 2)
        return 0;
    RequestHandles h;
    h.connect = InternetConnect(static_cast<HINTERNET>(m_hSession), host, static_cast<INTERNET_PORT>(port), user, password,
                                INTERNET_SERVICE_HTTP, 0, 0);
    if (!h.connect)
        return 0;
    const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_UI | (secure ? INTERNET_FLAG_SECURE : 0);
    h.request = HttpOpenRequest(h.connect, "GET", path, "HTTP/1.0", nullptr, nullptr, flags, 0);
    if (!h.request)
        return 0;
    for (INT_PTR i = 0; i + 1 < m_requestHeaders.GetSize(); i += 2) {
        CString line;
        line.Format("%s: %s", m_requestHeaders[i].GetString(), m_requestHeaders[i + 1].GetString());
        HttpAddRequestHeaders(h.request, line, static_cast<DWORD>(-1), 0);
    }
    if (!HttpSendRequest(h.request, nullptr, 0, nullptr, 0))
        return 0;
    CString status;
    if (QueryText(h.request, HTTP_QUERY_STATUS_CODE, status, 32))
        m_nStatus = std::atoi(status);
    CString raw;
    if (QueryRawHeaders(h.request, 1024, raw)) {
        int start = 0;
        while (start < raw.GetLength()) {
            int end = raw.Find('\n', start);
            if (end < 0)
                end = raw.GetLength();
            CString line = raw.Mid(start, end - start);
            line.TrimRight("\r");
            const int colon = line.Find(": ");
            if (colon > 0) {
                m_responseHeaders.Add(line.Left(colon));
                m_responseHeaders.Add(line.Mid(colon + 2));
            }
            start = end + 1;
        }
    }
    char buf[kBlock];
    DWORD read = 0;
    while (InternetReadFile(h.request, buf, sizeof buf, &read) && read > 0)
        m_body.append(buf, read);
    return m_nStatus;
}

// ------------------------------------------------------------ CHttpDownloader

CHttpDownloader::CHttpDownloader() { SetRate(10240); }

BOOL CHttpDownloader::SetFolder(const CString& folder) {
    if (folder.IsEmpty())
        return FALSE;
    const std::string native = Native(folder);
    std::error_code ec;
    if (!fs::is_directory(native, ec) && !win32::CreateFolders(native))
        return FALSE;
    m_strFolder = folder;
    return TRUE;
}

int CHttpDownloader::SetRate(int rate) {
    if (rate <= 0)
        return -1;
    // In 64 bits: a rate above 2 097 151 kbit/s would overflow the product.
    const int interval = static_cast<int>(81920000LL / (static_cast<long long>(rate) * 1024));
    m_interval.Set(interval);
    return interval;
}

int CHttpDownloader::GetInterval() const { return m_interval.Get(); }

void CHttpDownloader::SetNotifyWindow(HWND hWnd) { m_hNotify = hWnd && ::IsWindow(hWnd) ? hWnd : nullptr; }

void CHttpDownloader::PostProgress(WPARAM kind, LPARAM value) const {
    if (m_hNotify)
        ::PostMessage(m_hNotify, WM_DOWNLOAD_PROGRESS, kind, value);
}

namespace {

// The calendar fields of an HTTP date (day name, comma, day, month name,
// year, hh:mm:ss, zone); false when there is no comma or too little text.
bool ParseHttpDateParts(const CString& text, struct tm& parts) {
    parts = {};
    const int comma = text.Find(',');
    if (comma < 0)
        return false;
    CString rest = text.Mid(comma + 1);
    rest.TrimLeft();
    if (rest.GetLength() < 7)
        return false;
    parts.tm_mday = std::atoi(rest.Left(2));
    CString month = rest.Mid(3, 3);
    month.MakeLower();
    const char* months = "jan,feb,mar,apr,may,jun,jul,aug,sep,oct,nov,dec";
    const char* at = month.GetLength() == 3 ? std::strstr(months, month) : nullptr;
    parts.tm_mon = at ? static_cast<int>(at - months) / 4 : 0;
    CString tail = rest.Mid(7);
    tail.Trim();
    int blank = tail.FindOneOf(" \t");
    if (blank < 0) {
        parts.tm_year = 2000 - 1900;
    } else {
        parts.tm_year = std::atoi(tail.Left(blank)) - 1900;
        CString clock = tail.Mid(blank + 1);
        clock.TrimLeft();
        parts.tm_hour = std::atoi(clock.Left(2));
        parts.tm_min = std::atoi(clock.Mid(3, 2));
        parts.tm_sec = std::atoi(clock.Mid(6, 2));
    }
    parts.tm_isdst = -1;
    return true;
}

} // namespace

time_t CHttpDownloader::ParseHttpDate(const CString& text) {
    struct tm parts {};
    if (!ParseHttpDateParts(text, parts))
        return 0;
    const time_t t = std::mktime(&parts);
    return t < 0 ? 0 : t;
}

time_t CHttpDownloader::ParseHttpTime(const CString& text) {
    struct tm parts {};
    if (!ParseHttpDateParts(text, parts))
        return 0;
    const time_t t = ::timegm(&parts);
    return t < 0 ? 0 : t;
}

int CHttpDownloader::Download(const CString& addressIn, const CString& targetIn, int /*tag*/) {
    CTimeCostLog timing("File Download");
    CString address = addressIn;
    address.Trim();
    if (address.IsEmpty())
        return -1;
    CString host, path;
    int port = 0;
    BOOL secure = FALSE;
    if (CInetSession::CrackUrl(address, host, path, port, &secure) != 2)
        return -1;
    CString target = targetIn;
    target.Trim();
    if (target.IsEmpty())
        return -1;
    m_strAddress = address;
    m_strTarget = target;
    m_strPartPath = target + ".ks!";
    m_nRunBytes = m_nOffset = m_nTotal = m_nContentLength = 0;
    m_bResuming = FALSE;
    const std::string part = Native(m_strPartPath);
    const std::string final = Native(target);

    RequestHandles h;
    h.connect = InternetConnect(static_cast<HINTERNET>(m_session.m_hSession), host, static_cast<INTERNET_PORT>(port), nullptr, nullptr,
                                INTERNET_SERVICE_HTTP, 0, 0);
    if (!h.connect)
        return -2;
    const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_UI | (secure ? INTERNET_FLAG_SECURE : 0);
    h.request = HttpOpenRequest(h.connect, "GET", path, "HTTP/1.0", nullptr, nullptr, flags, 0);
    if (!h.request)
        return -2;
    HttpAddRequestHeaders(h.request, "Pragma: no-cache", static_cast<DWORD>(-1), 0);
    HttpAddRequestHeaders(h.request, "Cache-Control: no-cache", static_cast<DWORD>(-1), 0);

    bool ranged = false;
    const uintmax_t partLength = FileExists(part) ? FileLength(part) : 0;
    if (partLength > 0 && (!m_pHeader || partLength >= static_cast<uintmax_t>(CDownloadFileHeader::kSize))) {
        m_nOffset = static_cast<DWORD>(partLength - (m_pHeader ? CDownloadFileHeader::kSize : 0));
        CString range;
        range.Format("%s: bytes=%d-", "Range", static_cast<int>(m_nOffset));
        HttpAddRequestHeaders(h.request, range, static_cast<DWORD>(-1), 0);
        ranged = true;
    }
    if (!HttpSendRequest(h.request, nullptr, 0, nullptr, 0))
        return -2;
    CString statusText;
    if (!QueryText(h.request, HTTP_QUERY_STATUS_CODE, statusText, 32))
        return -2;
    const int status = std::atoi(statusText);
    m_session.m_nStatus = status;
    if (status >= 500)
        return -2;
    if (status >= 400) {
        if (ranged) {
            std::error_code ec;
            fs::remove(part, ec);
        }
        return -2;
    }
    CString lengthText, modifiedText;
    if (!QueryText(h.request, HTTP_QUERY_CONTENT_LENGTH, lengthText, 32) ||
        !QueryText(h.request, HTTP_QUERY_LAST_MODIFIED, modifiedText, 128))
        return -2;
    m_nContentLength = static_cast<DWORD>(std::strtoul(lengthText, nullptr, 10));
    // The HTTP date is in GMT: read as such, not as a local time shifted by
    // the zone's offset afterwards, which is an hour off for a time that
    // falls in the local clock's spring-forward gap.
    const time_t serverTime = ParseHttpTime(modifiedText);

    if (!ranged) {
        m_nTotal = m_nContentLength;
    } else if (status == 206) {
        m_bResuming = TRUE;
        m_nTotal = m_nOffset + m_nContentLength;
    } else {
        // The range was not taken: the partial file starts over empty, also
        // when the target then proves to be up to date.
        m_bResuming = FALSE;
        m_nOffset = 0;
        m_nTotal = m_nContentLength;
        { std::ofstream emptied(part, std::ios::binary | std::ios::trunc); }
    }

    // Already there: the same size and a time within two seconds.
    if (FileExists(final)) {
        const time_t mine = FileTime(final);
        const long long diff = static_cast<long long>(mine) - static_cast<long long>(serverTime);
        if (diff >= -2 && diff <= 2 && FileLength(final) == m_nTotal) {
            if (m_pHeader) {
                m_pHeader->nTotalSize = static_cast<int32_t>(m_nTotal);
                m_pHeader->nDataSize = static_cast<int32_t>(m_nTotal);
                CDownloadFileHeader::SetField(m_pHeader->szTime, sizeof m_pHeader->szTime, TimeText(serverTime));
                CDownloadFileHeader::SetField(m_pHeader->szPath, sizeof m_pHeader->szPath, target);
                m_pHeader->nState = 2;
            }
            return 0;
        }
    }

    std::fstream file;
    {
        std::ios::openmode mode = std::ios::in | std::ios::out | std::ios::binary;
        if (!m_bResuming)
            mode |= std::ios::trunc;   // a fresh start, or a range the server did not take
        file.open(part, mode);
    }
    if (!file)
        return -1;
    file.seekp(0, std::ios::end);
    if (file.tellp() == std::streampos(0) && m_pHeader) {
        m_pHeader->nTotalSize = static_cast<int32_t>(m_nTotal);
        CDownloadFileHeader::SetField(m_pHeader->szTime, sizeof m_pHeader->szTime, TimeText(serverTime));
        file.write(reinterpret_cast<const char*>(m_pHeader), CDownloadFileHeader::kSize);
    }
    if (m_bResuming) {
        file.seekp(0, std::ios::end);
        if (!file)
            return -1;
    }

    if (!IsCancelled()) {
        PostProgress(1, static_cast<LPARAM>(serverTime));
        PostProgress(2, static_cast<LPARAM>(m_nTotal));
        PostProgress(3, static_cast<LPARAM>(m_nOffset));
    }

    int result = 0;
    int retries = kRetries;
    std::vector<char> buf(kBlock);
    while (m_nRunBytes < m_nContentLength) {
        const auto blockStart = std::chrono::steady_clock::now();
        DWORD read = 0;
        if (InternetReadFile(h.request, buf.data(), kBlock, &read)) {
            if (read == 0) {
                result = -2;
                break;
            }
            file.write(buf.data(), read);
            if (!file) {
                result = -1;
                break;
            }
            m_nRunBytes += read;
            m_nOffset += read;
            // After a stop the owner hears nothing more.
            if (IsCancelled())
                break;
            PostProgress(3, static_cast<LPARAM>(m_nOffset));
            retries = kRetries;
        } else {
            if (--retries <= 0) {
                result = -2;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(55));
        }
        if (IsCancelled())
            break;
        const int interval = GetInterval();
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - blockStart).count();
        // The rest of the block's interval, in short naps so that a stop is
        // heard at once.
        for (auto left = spent > 0 && spent < interval ? interval - spent : 0; left > 0 && !IsCancelled();
             left -= 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(left, 20)));
    }
    InternetCloseHandle(h.request);
    h.request = nullptr;
    InternetCloseHandle(h.connect);
    h.connect = nullptr;
    if (m_pHeader) {
        m_pHeader->nDataSize = static_cast<int32_t>(m_nOffset);
        if (m_nOffset > 0)
            m_pHeader->nState = 1;
        file.clear();
        file.seekp(0, std::ios::beg);
        const int32_t count = static_cast<int32_t>(m_nOffset);
        file.write(reinterpret_cast<const char*>(&count), sizeof count);
        file.seekp(0, std::ios::end);
    }
    file.close();
    if (!IsCancelled() && result == 0)
        Finish(serverTime);
    return result;
}

BOOL CHttpDownloader::Finish(time_t serverTime) {
    const std::string part = Native(m_strPartPath);
    const std::string final = Native(m_strTarget);
    std::error_code ec;
    if (!m_strFolder.IsEmpty() && FileExists(final)) {
        ::SetFileAttributes(m_strTarget, FILE_ATTRIBUTE_NORMAL);
        // The file name after the last separator of either form.
        const int separator = std::max(m_strTarget.ReverseFind('\\'), m_strTarget.ReverseFind('/'));
        CString name = m_strTarget.Mid(separator + 1);
        const int dot = name.ReverseFind('.');
        const CString stamp = TimeText(FileTime(final));
        CString backup = dot >= 0 ? name.Left(dot) + stamp + name.Mid(dot) : name + stamp;
        CString pattern = dot >= 0 ? name.Left(dot) + "*" + name.Mid(dot) : name + "*.*";
        CQvcUtil::FolderDelFiles(m_strFolder, pattern);
        CString folder = m_strFolder;
        if (folder.Right(1) != "\\" && folder.Right(1) != "/")
            folder += "\\";
        fs::copy_file(final, Native(folder + backup), fs::copy_options::overwrite_existing, ec);
    }
    fs::remove(final, ec);
    if (!m_pHeader) {
        fs::rename(part, final, ec);
    } else {
        std::ifstream in(part, std::ios::binary);
        std::ofstream out(final, std::ios::binary | std::ios::trunc);
        if (in && out) {
            in.seekg(CDownloadFileHeader::kSize, std::ios::beg);
            std::vector<char> buf(1 << 20);
            while (in) {
                in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
                if (in.gcount() > 0)
                    out.write(buf.data(), in.gcount());
            }
            in.close();
            out.close();
            fs::remove(part, ec);
            CDownloadFileHeader::SetField(m_pHeader->szPath, sizeof m_pHeader->szPath, m_strTarget);
            m_pHeader->nState = 2;
        }
    }
    SetFileTimeTo(final, serverTime);
    return TRUE;
}

// ------------------------------------------------------------ CAsyncHttpDownloader

CAsyncHttpDownloader::~CAsyncHttpDownloader() { Stop(); }

BOOL CAsyncHttpDownloader::SetTask(const CString& address, const CString& target, int tag) {
    if (address.IsEmpty() || target.IsEmpty() || IsRunning())
        return FALSE;
    m_strTaskAddress = address;
    m_strTaskTarget = target;
    m_nTag = tag;
    return TRUE;
}

BOOL CAsyncHttpDownloader::Start() {
    if (m_strTaskAddress.IsEmpty() || m_strTaskTarget.IsEmpty() || IsRunning())
        return FALSE;
    if (m_thread.joinable())
        m_thread.join();
    m_stop.Set(0);
    m_running.store(true);
    try {
        m_thread = std::thread([this] { Work(); });
    } catch (...) {
        m_running.store(false);
        return FALSE;
    }
    return TRUE;
}

void CAsyncHttpDownloader::Work() {
    if (!m_stop.Get()) {
        const int result = Download(m_strTaskAddress, m_strTaskTarget, m_nTag);
        if (!m_stop.Get())
            PostProgress(result == 0 ? 5 : 4, reinterpret_cast<LPARAM>(m_strTaskTarget.GetString()));
    }
    m_running.store(false);
}

void CAsyncHttpDownloader::Stop() {
    m_stop.Set(1);
    if (!m_thread.joinable())
        return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopWaitMs);
    while (m_running.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (m_running.load()) {
        // Closing the session ends the read that keeps the worker, so that
        // it never outlives this object.
        s_log.Write(QVLOG_WARN, "download worker still running after %d ms; its session is closed", kStopWaitMs);
        CloseSession();
    }
    m_thread.join();
}

// ------------------------------------------------------------ download folder

CString GetDownloadFolder() {
    CString folder = GetQvcPathMgr().GetInstallDir();
    if (folder.IsEmpty())
        folder = CString(win32::HomeProgramFolder().c_str());
    if (folder.Right(1) != "\\" && folder.Right(1) != "/")
        folder += "\\";
    return folder + "Download\\";
}

BOOL PrepareDownloadTarget(const CString& name, CString& target) {
    const CString folder = GetDownloadFolder();
    target = folder + name;
    const std::string native = Native(folder);
    std::error_code ec;
    if (fs::is_directory(native, ec))
        return TRUE;
    return win32::CreateFolders(native) ? TRUE : FALSE;
}
