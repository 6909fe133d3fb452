#include "tshld/razhttp.h"

#include "gzip/gzip.h"
#include "inet/wininet.h"
#include "tshld/razcrypto.h"
#include "tshld/razlog.h"
#include "tshld/razparam.h"
#include "tshld/razstrings.h"
#include "win32/encoding.h"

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

// Gunzips `bytes` into `out`; false on failure or an empty result.
bool Gunzip(std::string_view bytes, std::string& out) {
    return gzip::Decompress(bytes, out, gzip::kDefaultMaxOutput) && !out.empty();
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

int RAZHttpSession::Post(const char* url, const void* body, size_t length, DWORD timeoutMs) {
    using razhttp_detail::HandleGuard;
    status_ = 0;
    answer_.clear();
    answerHeaders_.clear();
    if (!internet_ || !url)
        return 0;

    std::string copy(url, std::min<size_t>(std::strlen(url), 2047));
    char canonical[4096];
    DWORD canonicalLength = sizeof canonical;
    if (!InternetCanonicalizeUrl(copy.c_str(), canonical, &canonicalLength, ICU_BROWSER_MODE))
        std::snprintf(canonical, sizeof canonical, "%s", copy.c_str());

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
    if (!InternetCrackUrl(canonical, 0, 0, &uc) ||
        (uc.nScheme != INTERNET_SCHEME_HTTP && uc.nScheme != INTERNET_SCHEME_HTTPS)) {
        lastError_ = inet::LastError();
        RAZLogQV().Write(QVLOG_ERROR, "CrackUrl not http protocol");
        return 0;
    }
    const bool secure = uc.nScheme == INTERNET_SCHEME_HTTPS;

    HandleGuard connect;
    connect.h = InternetConnect(razhttp_detail::H(internet_), host, uc.nPort, nullptr, nullptr,
                                INTERNET_SERVICE_HTTP, 0, 0);
    if (!connect.h) {
        lastError_ = inet::LastError();
        RAZLogQV().Write(QVLOG_ERROR, "InternetConnect Host=%s Port=%d Error=%d", host, uc.nPort,
                         static_cast<int>(lastError_));
        return 0;
    }
    if (timeoutMs) {
        InternetSetOption(connect.h, INTERNET_OPTION_CONNECT_TIMEOUT, &timeoutMs, sizeof timeoutMs);
        InternetSetOption(connect.h, INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT, &timeoutMs, sizeof timeoutMs);
    }
    DWORD retries = 0;
    InternetSetOption(nullptr, INTERNET_OPTION_CONNECT_RETRIES, &retries, sizeof retries);

    // TLS follows the address's scheme; the server's certificate is always checked.
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_UI;
    if (secure)
        flags |= INTERNET_FLAG_SECURE | INTERNET_FLAG_PRAGMA_NOCACHE;
    std::string object = std::string(path) + extra;
    HandleGuard request;
    request.h = HttpOpenRequest(connect.h, "POST", object.c_str(), "HTTP/1.1", nullptr, nullptr, flags, 0);
    if (!request.h) {
        lastError_ = inet::LastError();
        RAZLogQV().Write(QVLOG_ERROR, "HttpOpenRequest Url=%s Error=%d", canonical, static_cast<int>(lastError_));
        return 0;
    }
    for (const auto& h : requestHeaders_) {
        std::string line = h.first.str() + ": " + h.second.str();
        HttpAddRequestHeaders(request.h, line.c_str(), static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD);
    }
    if (!HttpSendRequest(request.h, nullptr, 0, const_cast<void*>(body), static_cast<DWORD>(length))) {
        lastError_ = inet::LastError();
        RAZLogQV().Write(QVLOG_ERROR, "HttpSendRequest Error: code= %d URL=%s", static_cast<int>(lastError_),
                         canonical);
        return 0;
    }

    char statusText[64] = {0};
    DWORD statusLength = sizeof statusText;
    int status = 0;
    if (HttpQueryInfo(request.h, HTTP_QUERY_STATUS_CODE, statusText, &statusLength, nullptr)) {
        status = std::atoi(statusText);
        if (status != 200) {
            status_ = status;
            RAZLogQV().Write(QVLOG_ERROR, "nHttpStatus != 200, nHttpStatus = %d", status);
            return status;
        }
    } else {
        lastError_ = inet::LastError();
        RAZLogQV().Write(QVLOG_ERROR, "HttpQueryInfo Error: code= %d URL=%s", static_cast<int>(lastError_),
                         canonical);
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
    if (ok) {
        raw.resize(rawLength);
        ParseRawHeaders(raw);
    } else {
        lastError_ = inet::LastError();
        RAZLogQV().Write(QVLOG_ERROR, "HttpQueryInfo Error: code= %d URL=%s", static_cast<int>(lastError_),
                         canonical);
    }

    char chunk[4096];
    for (;;) {
        DWORD read = 0;
        if (!InternetReadFile(request.h, chunk, sizeof chunk, &read)) {
            lastError_ = inet::LastError();
            break;
        }
        if (read == 0)
            break;
        answer_.append(chunk, read);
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
    proxy_ = proxy ? proxy : "";
    bypass_ = bypass ? bypass : "";
    text3_ = text3 ? text3 : "";
    text4_ = text4 ? text4 : "";
}

void RAZHttpSender::SetTSClientError(RAZJob& job, int failure, int detail) {
    job.clientError = RAZ_CODE_TRANSPORT;
    CString text;
    switch (failure) {
    case RAZ_FAIL_NETWORK: text.Format(RAZLoadString(IDS_TS_E001_NETWORK), detail); break;
    case RAZ_FAIL_STATUS: text.Format(RAZLoadString(IDS_TS_E002_HTTP_STATUS), detail); break;
    case RAZ_FAIL_ENCRYPT: text = RAZLoadString(IDS_TS_E006_ENCRYPT); break;
    case RAZ_FAIL_GZIP: text = RAZLoadString(IDS_TS_E007_GZIP); break;
    case RAZ_FAIL_DECRYPT: text = RAZLoadString(IDS_TS_E008_DECRYPT); break;
    default: text = RAZLoadString(IDS_TS_E009_UNDEFINED); break;
    }
    job.clientMessage = text;
}

int RAZHttpSender::EncryptM1(const std::string& text, std::string& body, RAZTextList& headers) {
    RAZCrypto& crypto = RAZAppCrypto();
    if (!crypto.IsOpen())
        return RAZ_FAIL_ENCRYPT;
    std::tm now = AdjustedNow();
    int date = (now.tm_year + 1900) * 10000 + (now.tm_mon + 1) * 100 + now.tm_mday;
    int number = now.tm_min + now.tm_sec;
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
                               const CString& key) {
    if (razhttp_detail::IsGzip(contentEncoding)) {
        std::string unpacked;
        if (!razhttp_detail::Gunzip(bytes, unpacked))
            return RAZ_FAIL_GZIP;
        bytes = std::move(unpacked);
    }
    if (DecryptM1KeyInPlace(bytes, method, key) != RAZ_FAIL_NONE)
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

    int status = session.Post(job.url, body.data(), body.size(), static_cast<DWORD>(job.timeout) * 1000u);
    if (status == 0) {
        detail = static_cast<int>(session.GetLastSysError());
        return RAZ_FAIL_NETWORK;
    }
    if (status != 200) {
        detail = status;
        return RAZ_FAIL_STATUS;
    }
    answer = session.GetAnswer();
    return DecodeBytes(answer, acceptGzip_ ? session.GetAnswerHeader("Content-Encoding") : CString(),
                       session.GetAnswerHeader("X-Vexo-EncMethod"), session.GetAnswerHeader("X-Vexo-EncKey"));
}

int RAZHttpSender::Send(RAZJob& job) {
    RAZHttpSession session;
    if (!session.Open(proxy_, bypass_)) {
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
    if (failure != RAZ_FAIL_NONE) {
        SetTSClientError(job, failure, detail);
        job.answer.Empty();
    } else {
        job.answer = CString(win32::ToUtf8(answer, CP_ACP));
    }
    // The parameters are logged only with the credential values blanked.
    CString logText = job.logText.IsEmpty() ? RAZParamBuilder::LogText(job.params) : job.logText;
    RAZLogQV().Write(QVLOG_INFO, "TimeCost: %d ms, URL: %s?%s", job.duration, job.url.GetString(),
                     logText.GetString());
    return failure == RAZ_FAIL_NONE ? 1 : 0;
}

int RAZHttpSender::PrepareSocketBody(RAZJob& job, RAZTextList& headers, std::vector<unsigned char>& body) {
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
    std::string bytes = job.received;
    int failure = DecodeBytes(bytes, RAZHeaderValue(answerHeaders, "Content-Encoding"),
                              RAZHeaderValue(answerHeaders, "X-Vexo-EncMethod"),
                              RAZHeaderValue(answerHeaders, "X-Vexo-EncKey"));
    if (failure != RAZ_FAIL_NONE) {
        SetTSClientError(job, failure, 0);
        return 0;
    }
    job.answer = CString(win32::ToUtf8(bytes, CP_ACP));
    return 1;
}
