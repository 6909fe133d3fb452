#include "tshld/razhttp.h"

#include "gzip/gzip.h"
#include "inet/wininet.h"
#include "tshld/razcrypto.h"
#include "tshld/razlog.h"
#include "tshld/razparam.h"
#include "tshld/razstrings.h"
#include "win32/encoding.h"

#include "razbig5.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace razhttp_detail {

inline HINTERNET H(void* p) { return static_cast<HINTERNET>(p); }

struct HandleGuard {
    HINTERNET h = nullptr;
    ~HandleGuard() {
        if (h)
            InternetCloseHandle(h);
    }
};

inline std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Gunzips `bytes` into `out`; false on failure, an empty result or more than `limit` bytes.
bool Gunzip(std::string_view bytes, std::string& out, size_t limit) {
    return gzip::Decompress(bytes, out, limit) && !out.empty();
}

bool IsGzip(const CString& contentEncoding) { return Lower(contentEncoding.str()).find("gzip") != std::string::npos; }

} // namespace razhttp_detail

CString RAZHeaderValue(const RAZTextList& headers, const char* name) {
    for (size_t i = 0; i + 1 < headers.size(); i += 2)
        if (headers[i].CompareNoCase(name) == 0)
            return headers[i + 1];
    return CString();
}

// ---------------------------------------------------------------------------
// RAZHttpSession

RAZHttpSession::RAZHttpSession() = default;

RAZHttpSession::~RAZHttpSession() {
    if (internet_)
        InternetCloseHandle(razhttp_detail::H(internet_));
}

bool RAZHttpSession::Open(const char* proxy, const char* bypass) {
    HINTERNET h;
    if (!proxy || !*proxy)
        h = InternetOpen(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    else
        h = InternetOpen(nullptr, INTERNET_OPEN_TYPE_PROXY, proxy, bypass, 0);
    if (!h) {
        lastError_ = inet::LastError();
        return false;
    }
    internet_ = h;
    return true;
}

void RAZHttpSession::AddHeader(const char* name, const char* value) {
    if (!name)
        return;
    for (auto& h : requestHeaders_)
        if (h.first == name) {
            h.second = value ? value : "";
            return;
        }
    requestHeaders_.emplace_back(CString(name), CString(value ? value : ""));
}

CString RAZHttpSession::GetAnswerHeader(const char* name) const {
    for (const auto& h : answerHeaders_)
        if (h.first.CompareNoCase(name) == 0)
            return h.second;
    return CString();
}

bool RAZHttpSession::UsesTls(int scheme, int port) {
    return scheme == INTERNET_SCHEME_HTTPS || port == INTERNET_DEFAULT_HTTPS_PORT;
}

void RAZHttpSession::ParseRawHeaders(const std::string& raw) {
    size_t pos = 0;
    while (pos < raw.size()) {
        size_t cr = raw.find('\r', pos);
        std::string line = raw.substr(pos, cr == std::string::npos ? std::string::npos : cr - pos);
        pos = cr == std::string::npos ? raw.size() : cr + 1;
        if (pos < raw.size() && raw[pos] == '\n')
            ++pos;
        size_t sep = line.find(": ");
        if (sep == std::string::npos || sep == 0)
            continue;
        answerHeaders_.emplace_back(CString(line.substr(0, sep)), CString(line.substr(sep + 2)));
    }
}

namespace razhttp_detail {

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct UrlParts {
    int scheme = 0;
    std::string host;
    int port = 0;
    std::string object;  // path and extra
};

bool Crack(const std::string& url, UrlParts& out) {
    char host[257] = {0};
    char path[2049] = {0};
    char extra[2049] = {0};
    URL_COMPONENTS uc;
    std::memset(&uc, 0, sizeof uc);
    uc.dwStructSize = sizeof uc;
    uc.lpszHostName = host;
    uc.dwHostNameLength = sizeof host - 1;
    uc.lpszUrlPath = path;
    uc.dwUrlPathLength = sizeof path - 1;
    uc.lpszExtraInfo = extra;
    uc.dwExtraInfoLength = sizeof extra - 1;
    if (!InternetCrackUrl(url.c_str(), 0, 0, &uc))
        return false;
    out.scheme = uc.nScheme;
    out.host = Lower(host);
    out.port = uc.nPort;
    out.object = std::string(path) + extra;
    return true;
}

// The address a Location value names, resolved against the request's address.
std::string ResolveLocation(const std::string& base, const UrlParts& baseParts, const std::string& location) {
    size_t colon = location.find(':');
    size_t slash = location.find('/');
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash))
        return location;  // absolute
    std::string scheme = base.substr(0, base.find(':'));
    if (location.rfind("//", 0) == 0)
        return scheme + ":" + location;
    size_t hostStart = base.find("//");
    hostStart = hostStart == std::string::npos ? 0 : hostStart + 2;
    size_t pathStart = base.find('/', hostStart);
    std::string origin = pathStart == std::string::npos ? base : base.substr(0, pathStart);
    if (!location.empty() && location[0] == '/')
        return origin + location;
    std::string dir = baseParts.object.substr(0, baseParts.object.find('?'));
    dir = dir.substr(0, dir.rfind('/') + 1);
    if (dir.empty())
        dir.assign(1, '/');
    return origin + dir + location;
}

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace razhttp_detail

int RAZHttpSession::Post(const char* url, const void* body, size_t length, DWORD timeoutMs) {
    using namespace razhttp_detail;
    status_ = 0;
    failure_ = 0;
    answer_.clear();
    answerHeaders_.clear();
    if (!internet_ || !url)
        return 0;
    const long long deadline = timeoutMs ? NowMs() + timeoutMs : 0;

    std::string copy(url, std::min<size_t>(std::strlen(url), 2047));
    char canonical[4096];
    DWORD canonicalLength = sizeof canonical;
    if (!InternetCanonicalizeUrl(copy.c_str(), canonical, &canonicalLength, ICU_BROWSER_MODE))
        std::snprintf(canonical, sizeof canonical, "%s", copy.c_str());
    std::string current = canonical;
    UrlParts first;
    if (!Crack(current, first) || (first.scheme != INTERNET_SCHEME_HTTP && first.scheme != INTERNET_SCHEME_HTTPS)) {
        lastError_ = inet::LastError();
        failure_ = RAZ_FAIL_NETWORK;
        RAZLogQV().Write(QVLOG_ERROR, "CrackUrl not http protocol");
        return 0;
    }
    bool withBody = true;
    for (int hop = 0;; ++hop) {
        std::string location;
        int status = PostTo(current, withBody, body, length, timeoutMs, deadline, location);
        if (status == 0 || !IsRedirect(status))
            return status;
        // A redirection: followed only to the same scheme, host and port.
        std::string target = location.empty() ? std::string() : ResolveLocation(current, first, location);
        UrlParts next;
        bool same = !target.empty() && Crack(target, next) && next.scheme == first.scheme && next.host == first.host &&
                    next.port == first.port;
        if (!same || hop >= 9) {
            RAZLogQV().Write(QVLOG_ERROR, "Redirect refused: status=%d from URL=%s to Location=%s", status,
                             current.c_str(), location.c_str());
            answer_.clear();
            return status;
        }
        current = target;
        // 307 and 308 repeat the request as it was; the others ask for the page.
        withBody = status == 307 || status == 308;
    }
}

int RAZHttpSession::PostTo(const std::string& url, bool withBody, const void* body, size_t length, DWORD timeoutMs,
                           long long deadline, std::string& location) {
    using namespace razhttp_detail;
    status_ = 0;
    answer_.clear();
    answerHeaders_.clear();
    UrlParts parts;
    if (!Crack(url, parts)) {
        lastError_ = inet::LastError();
        failure_ = RAZ_FAIL_NETWORK;
        return 0;
    }
    const bool secure = UsesTls(parts.scheme, parts.port);
    auto networkFailure = [&](const char* what, DWORD error) {
        lastError_ = error;
        failure_ = RAZ_FAIL_NETWORK;
        if (error == ERROR_INTERNET_TIMEOUT && deadline && NowMs() >= deadline)
            failure_ = RAZ_FAIL_DEADLINE;
        RAZLogQV().Write(QVLOG_ERROR, "%s Error: code= %d URL=%s", what, static_cast<int>(error), url.c_str());
        return 0;
    };
    DWORD total = 0;
    if (deadline) {
        long long left = deadline - NowMs();
        if (left <= 0)
            return networkFailure("Deadline", ERROR_INTERNET_TIMEOUT);
        total = static_cast<DWORD>(left);
    }

    HandleGuard connect;
    connect.h = InternetConnect(razhttp_detail::H(internet_), parts.host.c_str(), static_cast<INTERNET_PORT>(parts.port),
                                nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    if (!connect.h) {
        lastError_ = inet::LastError();
        failure_ = RAZ_FAIL_NETWORK;
        RAZLogQV().Write(QVLOG_ERROR, "InternetConnect Host=%s Port=%d Error=%d", parts.host.c_str(), parts.port,
                         static_cast<int>(lastError_));
        return 0;
    }
    if (timeoutMs) {
        InternetSetOption(connect.h, INTERNET_OPTION_CONNECT_TIMEOUT, &timeoutMs, sizeof timeoutMs);
        InternetSetOption(connect.h, INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT, &timeoutMs, sizeof timeoutMs);
        InternetSetOption(connect.h, INTERNET_OPTION_TOTAL_TIMEOUT, &total, sizeof total);
    }
    DWORD retries = 0;
    InternetSetOption(nullptr, INTERNET_OPTION_CONNECT_RETRIES, &retries, sizeof retries);

    // TLS for an https address and for any address on port 443; the server's
    // certificate is always checked. Redirections are judged here, never
    // followed blindly.
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_UI |
                  INTERNET_FLAG_NO_AUTO_REDIRECT;
    if (secure)
        flags |= INTERNET_FLAG_SECURE | INTERNET_FLAG_PRAGMA_NOCACHE;
    HandleGuard request;
    request.h = HttpOpenRequest(connect.h, withBody ? "POST" : "GET", parts.object.c_str(), "HTTP/1.1", nullptr,
                                nullptr, flags, 0);
    if (!request.h) {
        lastError_ = inet::LastError();
        failure_ = RAZ_FAIL_NETWORK;
        RAZLogQV().Write(QVLOG_ERROR, "HttpOpenRequest Url=%s Error=%d", url.c_str(), static_cast<int>(lastError_));
        return 0;
    }
    for (const auto& h : requestHeaders_) {
        if (!withBody && (h.first.CompareNoCase("Content-Length") == 0 || h.first.CompareNoCase("Content-Type") == 0))
            continue;
        std::string line = h.first.str() + ": " + h.second.str();
        HttpAddRequestHeaders(request.h, line.c_str(), static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD);
    }
    if (!HttpSendRequest(request.h, nullptr, 0, withBody ? const_cast<void*>(body) : nullptr,
                         withBody ? static_cast<DWORD>(length) : 0))
        return networkFailure("HttpSendRequest", inet::LastError());

    char statusText[64] = {0};
    DWORD statusLength = sizeof statusText;
    int status = 0;
    if (HttpQueryInfo(request.h, HTTP_QUERY_STATUS_CODE, statusText, &statusLength, nullptr)) {
        status = std::atoi(statusText);
    } else {
        // No status: logged, then handled as the status 0 (no answer is read).
        networkFailure("HttpQueryInfo", inet::LastError());
    }
    if (status == 0) {
        if (!failure_)
            failure_ = RAZ_FAIL_NETWORK;
        RAZLogQV().Write(QVLOG_ERROR, "nHttpStatus != 200, nHttpStatus = %d", status);
        return 0;
    }
    if (status != 200) {
        status_ = status;
        if (IsRedirect(status)) {
            char where[2048] = {0};
            DWORD whereLength = sizeof where - 1;
            if (HttpQueryInfo(request.h, HTTP_QUERY_LOCATION, where, &whereLength, nullptr))
                location.assign(where, whereLength);
        } else {
            RAZLogQV().Write(QVLOG_ERROR, "nHttpStatus != 200, nHttpStatus = %d", status);
        }
        return status;
    }

    // Raw answer headers, however long they are.
    std::string raw(1024, '\0');
    DWORD rawLength = static_cast<DWORD>(raw.size());
    BOOL ok = HttpQueryInfo(request.h, HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &rawLength, nullptr);
    if (!ok && inet::LastError() == ERROR_INSUFFICIENT_BUFFER) {
        raw.assign(rawLength + 1, '\0');
        rawLength = static_cast<DWORD>(raw.size());
        ok = HttpQueryInfo(request.h, HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &rawLength, nullptr);
    }
    if (!ok)
        return networkFailure("HttpQueryInfo", inet::LastError());
    raw.resize(rawLength);
    ParseRawHeaders(raw);

    // A declared length over the limit is refused before anything is read.
    CString declared = GetAnswerHeader("Content-Length");
    unsigned long long expected = 0;
    bool hasLength = false;
    if (!declared.IsEmpty()) {
        char* end = nullptr;
        expected = std::strtoull(declared.GetString(), &end, 10);
        hasLength = end && *end == '\0';
    }
    auto tooLarge = [&] {
        failure_ = RAZ_FAIL_TOO_LARGE;
        lastError_ = 0;
        answer_.clear();
        RAZLogQV().Write(QVLOG_ERROR, "Answer longer than %zu bytes URL=%s", maxAnswer_, url.c_str());
        return 0;
    };
    if (hasLength && expected > maxAnswer_)
        return tooLarge();
    if (hasLength)
        answer_.reserve(static_cast<size_t>(expected));

    // The whole body or nothing: a read that fails or ends early is a network failure.
    char chunk[16384];
    for (;;) {
        DWORD read = 0;
        if (!InternetReadFile(request.h, chunk, sizeof chunk, &read)) {
            answer_.clear();
            return networkFailure("InternetReadFile", inet::LastError());
        }
        if (read == 0)
            break;
        if (answer_.size() + read > maxAnswer_)
            return tooLarge();
        answer_.append(chunk, read);
    }
    if (hasLength && answer_.size() != expected) {
        answer_.clear();
        return networkFailure("Content-Length", ERROR_INTERNET_CONNECTION_ABORTED);
    }
    status_ = status;
    return status;
}

// ---------------------------------------------------------------------------
// RAZHttpSender

RAZHttpSender::RAZHttpSender(int httpEncrypt, int socketEncrypt, const char* method)
    : httpEncrypt_(httpEncrypt), socketEncrypt_(socketEncrypt),
      method_((method && *method) ? method : "M1") {}

void RAZHttpSender::SetProxy(const char* proxy, const char* bypass, const char* text3, const char* text4) {
    std::lock_guard<std::mutex> lock(proxyMutex_);
    proxy_ = proxy ? proxy : "";
    bypass_ = bypass ? bypass : "";
    text3_ = text3 ? text3 : "";
    text4_ = text4 ? text4 : "";
}

void RAZHttpSender::GetProxy(CString& proxy, CString& bypass) const {
    std::lock_guard<std::mutex> lock(proxyMutex_);
    proxy = proxy_;
    bypass = bypass_;
}

void RAZHttpSender::SetTSClientError(RAZJob& job, int failure, int detail) {
    job.clientError = RAZ_CODE_TRANSPORT;
    CString text;
    switch (failure) {
    case RAZ_FAIL_NETWORK: text.Format(RAZLoadString(IDS_TS_E001_NETWORK), detail); break;
    case RAZ_FAIL_DEADLINE: text.Format(RAZLoadString(IDS_TS_E001_DEADLINE), detail); break;
    case RAZ_FAIL_TOO_LARGE: text.Format(RAZLoadString(IDS_TS_E001_TOO_LARGE), detail); break;
    case RAZ_FAIL_STATUS: text.Format(RAZLoadString(IDS_TS_E002_HTTP_STATUS), detail); break;
    case RAZ_FAIL_ENCRYPT: text = RAZLoadString(IDS_TS_E006_ENCRYPT); break;
    case RAZ_FAIL_GZIP: text = RAZLoadString(IDS_TS_E007_GZIP); break;
    case RAZ_FAIL_DECRYPT: text = RAZLoadString(IDS_TS_E008_DECRYPT); break;
    case RAZ_FAIL_ENCODING: text = RAZLoadString(IDS_TS_E003_BAD_FORMAT); break;
    case RAZ_FAIL_UNENCODABLE:
        text.Format(RAZLoadString(IDS_TS_E005_UNENCODABLE),
                    job.request ? job.request->GetUnencodable().GetString() : "");
        break;
    default: text = RAZLoadString(IDS_TS_E009_UNDEFINED); break;
    }
    job.clientMessage = text;
}

namespace razhttp_detail {

// The value of `name`="..." (or '...', or bare up to ';') in a header or a declaration.
std::string ParameterValue(std::string_view text, std::string_view name) {
    std::string lower = Lower(std::string(text));
    size_t at = 0;
    while ((at = lower.find(name, at)) != std::string::npos) {
        size_t i = at + name.size();
        at = i;
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i >= text.size() || text[i] != '=')
            continue;
        ++i;
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
            char quote = text[i++];
            size_t end = text.find(quote, i);
            return end == std::string::npos ? std::string() : Lower(std::string(text.substr(i, end - i)));
        }
        size_t end = i;
        while (end < text.size() && text[end] != ';' && text[end] != ' ' && text[end] != '?')
            ++end;
        return Lower(std::string(text.substr(i, end - i)));
    }
    return std::string();
}

// Code page of an encoding name; 0 when unknown.
UINT CodePageOf(const std::string& name) {
    if (name == "big5" || name == "big-5" || name == "x-big5" || name == "cp950" || name == "windows-950")
        return CP_BIG5;
    if (name == "utf-8" || name == "utf8")
        return CP_UTF8;
    if (name == "gb2312" || name == "gbk" || name == "cp936" || name == "windows-936")
        return CP_GB2312;
    return 0;
}

} // namespace razhttp_detail

int RAZHttpSender::AnswerText(const std::string& bytes, const CString& contentType, CString& text) {
    using namespace razhttp_detail;
    text.Empty();
    std::string_view body(bytes);
    UINT codePage = CP_BIG5;
    std::string name = ParameterValue(contentType.str(), "charset");
    if (body.substr(0, 3) == "\xEF\xBB\xBF") {
        body.remove_prefix(3);
        if (name.empty())
            name = "utf-8";
    }
    if (name.empty() && body.substr(0, 5) == "<?xml") {
        size_t end = body.find("?>");
        if (end != std::string_view::npos)
            name = ParameterValue(body.substr(0, end), "encoding");
    }
    if (!name.empty()) {
        codePage = CodePageOf(name);
        if (codePage == 0) {
            RAZLogQV().Write(QVLOG_ERROR, "Answer in an unknown encoding [%s]", name.c_str());
            return RAZ_FAIL_ENCODING;
        }
    }
    std::string utf8;
    bool valid = codePage == CP_BIG5 ? RAZBig5ToUtf8(body, utf8) : win32::ToUtf8(body, codePage, utf8);
    if (!valid) {
        RAZLogQV().Write(QVLOG_ERROR, "Answer holds bytes invalid in its encoding [%s]",
                         name.empty() ? "big5" : name.c_str());
        return RAZ_FAIL_ENCODING;
    }
    text = CString(std::move(utf8));
    return RAZ_FAIL_NONE;
}

void RAZHttpSender::M1KeyNumbers(const std::tm& moment, int& date, int& number) {
    date = (moment.tm_year + 1900) * 10000 + (moment.tm_mon + 1) * 100 + moment.tm_mday;
    number = moment.tm_min + moment.tm_sec;
}

int RAZHttpSender::EncryptM1(const std::string& text, std::string& body, RAZTextList& headers) {
    RAZCrypto& crypto = RAZAppCrypto();
    if (!crypto.IsOpen())
        return RAZ_FAIL_ENCRYPT;
    int date = 0;
    int number = 0;
    M1KeyNumbers(AdjustedNow(), date, number);
    std::string key;
    if (crypto.BuildM1Key(date, number, *RAZCurrentSecrets(), key) != 0)
        return RAZ_FAIL_ENCRYPT;
    if (crypto.EncryptBytes(key, text, body) != 0)
        return RAZ_FAIL_ENCRYPT;
    char keyHeader[32];
    std::snprintf(keyHeader, sizeof keyHeader, "%d-%d", date, number);
    headers.push_back("X-Vexo-EncMethod");
    headers.push_back("M1");
    headers.push_back("X-Vexo-EncKey");
    headers.push_back(keyHeader);
    return RAZ_FAIL_NONE;
}

int RAZHttpSender::EncryptBody(const char* params, int pathSwitch, int allowEncrypt, std::string& body,
                               RAZTextList& headers) const {
    std::string text(params ? params : "");
    if (pathSwitch && allowEncrypt && method_ == "M1") {
        text += "&Enc=";
        text += method_.str();
        return EncryptM1(text, body, headers);
    }
    body = std::move(text);
    return RAZ_FAIL_NONE;
}

int RAZHttpSender::DecryptM1Key(const std::string& bytes, const CString& method, const CString& key,
                                std::string& out) {
    std::string text = bytes;
    int failure = DecryptM1KeyInPlace(text, method, key);
    if (failure == RAZ_FAIL_NONE)
        out = std::move(text);
    return failure;
}

int RAZHttpSender::DecryptM1KeyInPlace(std::string& bytes, const CString& method, const CString& key) {
    if (method != "M1")
        return RAZ_FAIL_NONE;
    int dash = key.Find('-');
    if (dash <= 0)
        return RAZ_FAIL_DECRYPT;
    const char* text = key.GetString();
    char* end = nullptr;
    long date = std::strtol(text, &end, 10);
    if (end != text + dash)
        return RAZ_FAIL_DECRYPT;
    const char* second = text + dash + 1;
    long number = std::strtol(second, &end, 10);
    if (end == second || *end != '\0' || date < 0 || number < 0 || date > 99999999 || number > 1000)
        return RAZ_FAIL_DECRYPT;
    std::string m1key;
    RAZCrypto& crypto = RAZAppCrypto();
    if (crypto.BuildM1Key(static_cast<int>(date), static_cast<int>(number), *RAZCurrentSecrets(), m1key) != 0)
        return RAZ_FAIL_DECRYPT;
    if (crypto.DecryptInPlace(m1key, bytes) != 0)
        return RAZ_FAIL_DECRYPT;
    return RAZ_FAIL_NONE;
}

int RAZHttpSender::DecodeBytes(std::string& bytes, const CString& contentEncoding, const CString& method,
                               const CString& key, size_t maxAnswer) {
    if (razhttp_detail::IsGzip(contentEncoding)) {
        // Unpacked into the thread's spare buffer, which then takes the packed
        // bytes' buffer for the next answer (up to a size).
        thread_local std::string spare;
        const bool unpacked = razhttp_detail::Gunzip(bytes, spare, maxAnswer);
        if (unpacked)
            bytes.swap(spare);
        if (spare.capacity() > 256 * 1024)
            std::string().swap(spare);
        if (!unpacked)
            return RAZ_FAIL_GZIP;
    }
    if (DecryptM1KeyInPlace(bytes, method, key) != RAZ_FAIL_NONE)
        return RAZ_FAIL_DECRYPT;
    return RAZ_FAIL_NONE;
}

int RAZHttpSender::DecodeBytes(std::string_view bytes, const CString& contentEncoding, const CString& method,
                               const CString& key, std::string& out, size_t maxAnswer) {
    // gunzip reads the bytes where they are; only a plain answer is copied,
    // to be deciphered in place.
    if (razhttp_detail::IsGzip(contentEncoding)) {
        if (!razhttp_detail::Gunzip(bytes, out, maxAnswer))
            return RAZ_FAIL_GZIP;
    } else {
        out.assign(bytes.data(), bytes.size());
    }
    if (DecryptM1KeyInPlace(out, method, key) != RAZ_FAIL_NONE)
        return RAZ_FAIL_DECRYPT;
    return RAZ_FAIL_NONE;
}

int RAZHttpSender::PostOnce(RAZHttpSession& session, RAZJob& job, std::string& answer, int& detail) {
    std::string body;
    RAZTextList headers;
    if (EncryptBody(job.params, httpEncrypt_, job.allowEncrypt, body, headers) != RAZ_FAIL_NONE)
        return RAZ_FAIL_ENCRYPT;
    for (size_t i = 0; i + 1 < headers.size(); i += 2)
        session.AddHeader(headers[i], headers[i + 1]);
    session.AddHeader("Content-Type", "application/x-www-form-urlencoded");
    char length[24];
    std::snprintf(length, sizeof length, "%zu", body.size());
    session.AddHeader("Content-Length", length);

    session.SetMaxAnswer(maxAnswer_);
    int status = session.Post(job.url, body.data(), body.size(), static_cast<DWORD>(job.timeout) * 1000u);
    if (status == 0) {
        int failure = session.GetFailure() ? session.GetFailure() : RAZ_FAIL_NETWORK;
        if (failure == RAZ_FAIL_DEADLINE)
            detail = job.timeout;
        else if (failure == RAZ_FAIL_TOO_LARGE)
            detail = static_cast<int>(std::min<size_t>(maxAnswer_, 0x7FFFFFFF));
        else
            detail = static_cast<int>(session.GetLastSysError());
        return failure;
    }
    if (status != 200) {
        detail = status;
        return RAZ_FAIL_STATUS;
    }
    answer = session.TakeAnswer();
    return DecodeBytes(answer, acceptGzip_ ? session.GetAnswerHeader("Content-Encoding") : CString(),
                       session.GetAnswerHeader("X-Vexo-EncMethod"), session.GetAnswerHeader("X-Vexo-EncKey"),
                       maxAnswer_);
}

bool RAZHttpSender::CheckEncodable(RAZJob& job) {
    if (!job.request || job.request->GetUnencodable().IsEmpty())
        return true;
    SetTSClientError(job, RAZ_FAIL_UNENCODABLE, 0);
    RAZLogQV().Write(QVLOG_ERROR, "Request refused: a value holds a character the code page lacks URL=%s",
                     job.url.GetString());
    return false;
}

int RAZHttpSender::Send(RAZJob& job) {
    if (!CheckEncodable(job)) {
        job.answer.Empty();
        return 0;
    }
    CString proxy;
    CString bypass;
    GetProxy(proxy, bypass);
    RAZHttpSession session;
    if (!session.Open(proxy, bypass)) {
        job.clientError = 0;
        job.clientMessage.Empty();
        return 0;
    }
    if (acceptGzip_)
        session.AddHeader("Accept-Encoding", "gzip");
    auto start = std::chrono::steady_clock::now();
    std::string answer;
    int detail = 0;
    int failure = PostOnce(session, job, answer, detail);
    job.duration = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    job.answerUnreadable = 0;
    if (failure == RAZ_FAIL_NONE) {
        failure = AnswerText(answer, session.GetAnswerHeader("Content-Type"), job.answer);
        job.answerUnreadable = failure == RAZ_FAIL_ENCODING;
    }
    if (failure != RAZ_FAIL_NONE) {
        SetTSClientError(job, failure, detail);
        job.answer.Empty();
    }
    // The parameters are logged only with the credential values blanked.
    CString logText = job.logText.IsEmpty() ? RAZParamBuilder::LogText(job.params) : job.logText;
    RAZLogQV().Write(QVLOG_INFO, "TimeCost: %d ms, URL: %s?%s", job.duration, job.url.GetString(),
                     logText.GetString());
    return failure == RAZ_FAIL_NONE ? 1 : 0;
}

int RAZHttpSender::PrepareSocketBody(RAZJob& job, RAZTextList& headers, std::vector<unsigned char>& body) {
    if (!CheckEncodable(job))
        return 0;
    std::string bytes;
    if (EncryptBody(job.params, socketEncrypt_, job.allowEncrypt, bytes, headers) != RAZ_FAIL_NONE) {
        SetTSClientError(job, RAZ_FAIL_ENCRYPT, 0);
        return 0;
    }
    headers.push_back("Accept-Encoding");
    headers.push_back("gzip");
    body.assign(bytes.begin(), bytes.end());
    return 1;
}

int RAZHttpSender::DecodeAnswer(RAZJob& job, const RAZTextList& answerHeaders) {
    return DecodeAnswer(std::string_view(job.received), job, answerHeaders);
}

int RAZHttpSender::DecodeAnswer(std::string_view received, RAZJob& job, const RAZTextList& answerHeaders) {
    // The unpacked and deciphered bytes live only until they are converted:
    // the thread keeps their buffer for the next answer (up to a size, so
    // that one long answer does not hold its memory for ever).
    constexpr size_t kKeptBuffer = 256 * 1024;
    thread_local std::string scratch;
    std::string& bytes = scratch;
    struct Release {
        std::string& b;
        ~Release() {
            if (b.capacity() > kKeptBuffer)
                std::string().swap(b);
        }
    } release{bytes};
    int failure = DecodeBytes(received, RAZHeaderValue(answerHeaders, "Content-Encoding"),
                              RAZHeaderValue(answerHeaders, "X-Vexo-EncMethod"),
                              RAZHeaderValue(answerHeaders, "X-Vexo-EncKey"), bytes, maxAnswer_);
    if (failure == RAZ_FAIL_NONE)
        failure = AnswerText(bytes, RAZHeaderValue(answerHeaders, "Content-Type"), job.answer);
    if (failure != RAZ_FAIL_NONE) {
        SetTSClientError(job, failure, 0);
        return 0;
    }
    return 1;
}
