#include "transfer.h"

#include "cookies.h"
#include "inet/wininet.h"
#include "url.h"

#include "curlapi.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace inet::detail {

namespace {

constexpr std::size_t kMaxBuffered = 1u << 20;  // body bytes held before the transfer pauses
constexpr int kMaxRedirects = 10;

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The loaded library; only called once a handle exists, which needs it.
const CurlApi& Curl() { return *LoadCurl(); }

std::mutex g_caMutex;
std::string g_caFile;

// Idle multi handles, kept for the next transfers: making one costs a socket
// pair and four system calls to set it up, closing it three more, on every
// request. A handle serves one transfer at a time and comes back here when the
// transfer ends, without an easy handle in it; connections are never kept in
// it (CURLOPT_FORBID_REUSE), so a request still gets a connection of its own.
class MultiPool {
public:
    CURLM* Take() {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                CURLM* m = idle_.back();
                idle_.pop_back();
                return m;
            }
        }
        return Curl().multi_init();
    }
    void Give(CURLM* m) {
        {
            std::lock_guard lock(mutex_);
            if (idle_.size() < kMaxIdle) {
                idle_.push_back(m);
                return;
            }
        }
        Curl().multi_cleanup(m);
    }

private:
    static constexpr std::size_t kMaxIdle = 4;
    std::mutex mutex_;
    std::vector<CURLM*> idle_;
};

// Never destroyed: a transfer may end while the process exits.
MultiPool& Multis() {
    static MultiPool* pool = new MultiPool;
    return *pool;
}

std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return std::string(s);
}

// Splits a proxy bypass list into curl's no-proxy form.
std::string NoProxyList(std::string_view bypass) {
    std::string out;
    std::size_t i = 0;
    while (i < bypass.size()) {
        while (i < bypass.size() && (bypass[i] == ';' || bypass[i] == ' ' || bypass[i] == ',' || bypass[i] == '\t'))
            ++i;
        std::size_t j = i;
        while (j < bypass.size() && bypass[j] != ';' && bypass[j] != ' ' && bypass[j] != ',' && bypass[j] != '\t')
            ++j;
        std::string item(bypass.substr(i, j - i));
        i = j;
        if (item.empty()) continue;
        if (IEquals(item, "<local>")) item = "localhost,127.0.0.1,::1";
        else if (item.rfind("*.", 0) == 0) item = item.substr(1);
        else if (item == "*") item = "*";
        if (!out.empty()) out += ',';
        out += item;
    }
    return out;
}

// The proxy of a WinINet-style proxy text for the scheme ("https=h:p http=h:p" or "h:p").
std::string ProxyFor(std::string_view proxies, bool https) {
    if (proxies.find('=') == std::string_view::npos) return Trimmed(proxies);
    std::string fallback;
    std::size_t i = 0;
    while (i < proxies.size()) {
        std::size_t j = proxies.find_first_of("; ", i);
        if (j == std::string_view::npos) j = proxies.size();
        std::string_view item = proxies.substr(i, j - i);
        i = j + 1;
        std::size_t eq = item.find('=');
        if (eq == std::string_view::npos) continue;
        std::string key = Lower(item.substr(0, eq));
        std::string value(item.substr(eq + 1));
        if (key == (https ? "https" : "http")) return value;
        if (key == "http") fallback = value;
    }
    return fallback;
}

} // namespace

const std::string& ExtraCaFile() {
    static thread_local std::string copy;
    std::lock_guard lock(g_caMutex);
    copy = g_caFile;
    return copy;
}

std::uint32_t MapCurlError(int code, long verify) {
    switch (code) {
    case CURLE_OK: return 0;
    case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_URL_MALFORMAT: return ERROR_INTERNET_INVALID_URL;
    case CURLE_UNSUPPORTED_PROTOCOL: return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_PEER_FAILED_VERIFICATION:
        if (verify == 9 || verify == 10) return ERROR_INTERNET_SEC_CERT_DATE_INVALID;  // not yet / no longer valid
        if (verify == 0 || verify == 62) return ERROR_INTERNET_SEC_CERT_CN_INVALID;    // name mismatch
        return ERROR_INTERNET_INVALID_CA;
    case CURLE_SSL_ISSUER_ERROR: return ERROR_INTERNET_INVALID_CA;
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return ERROR_INTERNET_SEC_CERT_ERRORS;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED: return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY: return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_ABORTED_BY_CALLBACK: return ERROR_INTERNET_OPERATION_CANCELLED;
    case CURLE_OUT_OF_MEMORY: return ERROR_NOT_ENOUGH_MEMORY;
    case CURLE_TOO_MANY_REDIRECTS: return ERROR_HTTP_REDIRECT_FAILED;
    case CURLE_LOGIN_DENIED: return ERROR_INTERNET_LOGIN_FAILURE;
    default: return ERROR_INTERNET_INTERNAL_ERROR;
    }
}

Transfer::Transfer(TransferSpec spec) : spec_(std::move(spec)) {
    // Without the library no handle is made, and Start fails.
    if (LoadCurl()) multi_ = Multis().Take();
}

Transfer::~Transfer() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    CURL* easy = static_cast<CURL*>(easy_);
    if (added_) Curl().multi_remove_handle(multi, easy);  // a transfer cut short closes its connection
    if (easy) Curl().easy_cleanup(easy);
    // Empty again; a wake-up left by Cancel only makes the next user's first
    // wait return at once.
    if (multi) Multis().Give(multi);
    if (headerList_) Curl().slist_free_all(static_cast<curl_slist*>(headerList_));
}

void Transfer::Cancel() {
    cancelled_ = true;
    // Only a wait needs waking (a handle closed after its answer was read
    // has none); the pump checks the flag after announcing its wait.
    if (multi_ && waiting_.load()) Curl().multi_wakeup(static_cast<CURLM*>(multi_));
}

std::size_t Transfer::OnHeader(char* data, std::size_t size, std::size_t n, void* self) {
    auto* t = static_cast<Transfer*>(self);
    std::size_t len = size * n;
    std::string_view line(data, len);
    t->lastActivity_ = NowMs();
    if (line.rfind("HTTP/", 0) == 0) {
        // A new answer begins (interim, redirection or final).
        t->headers_.clear();
        t->status_ = 0;
        t->reason_.clear();
        std::string head = Trimmed(line);
        std::size_t sp = head.find(' ');
        t->version_ = head.substr(0, sp);
        if (sp != std::string::npos) {
            t->status_ = std::atoi(head.c_str() + sp + 1);
            std::size_t sp2 = head.find(' ', sp + 1);
            if (sp2 != std::string::npos) t->reason_ = head.substr(sp2 + 1);
        }
        return len;
    }
    if (line == "\r\n" || line == "\n") {
        int s = t->status_;
        bool interim = s >= 100 && s < 200;
        bool hasLocation = false;
        for (const auto& h : t->headers_)
            if (IEquals(h.first, "Location")) hasLocation = true;
        bool redirect = t->spec_.followRedirects && hasLocation &&
                        (s == 301 || s == 302 || s == 303 || s == 307 || s == 308) && t->redirects_ < kMaxRedirects;
        if (redirect) ++t->redirects_;
        if (!interim && !redirect) t->headDone_ = true;
        return len;
    }
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
        if (!t->headers_.empty()) t->headers_.back().second += " " + Trimmed(line);
        return len;
    }
    std::size_t colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0)
        t->headers_.emplace_back(std::string(line.substr(0, colon)), Trimmed(line.substr(colon + 1)));
    return len;
}

std::size_t Transfer::OnWrite(char* data, std::size_t size, std::size_t n, void* self) {
    auto* t = static_cast<Transfer*>(self);
    std::size_t len = size * n;
    t->lastActivity_ = NowMs();
    if (!t->headDone_) return len;  // the body of an answer that is not the final one
    if (t->body_.size() - t->bodyPos_ >= kMaxBuffered) {
        t->paused_ = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    if (t->bodyPos_ > 0 && t->bodyPos_ == t->body_.size()) {
        t->body_.clear();
        t->bodyPos_ = 0;
    }
    t->body_.append(data, len);
    return len;
}

int Transfer::OnProgress(void* self, long long, long long dlNow, long long, long long ulNow) {
    auto* t = static_cast<Transfer*>(self);
    if (dlNow != t->lastDown_ || ulNow != t->lastUp_) {
        t->lastDown_ = dlNow;
        t->lastUp_ = ulNow;
        t->lastActivity_ = NowMs();
    }
    return t->cancelled_.load() ? 1 : 0;
}

std::uint32_t Transfer::Finish(int code) {
    CURL* easy = static_cast<CURL*>(easy_);
    done_ = true;
    if (code == CURLE_OK) {
        if (status_ == 0) {
            error_ = ERROR_HTTP_INVALID_SERVER_RESPONSE;
        } else {
            error_ = 0;
            headDone_ = true;
        }
    } else if (cancelled_.load()) {
        error_ = ERROR_INTERNET_OPERATION_CANCELLED;
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL && redirects_ > 0) {
        error_ = url_.rfind("https:", 0) == 0 ? ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR : ERROR_HTTP_REDIRECT_FAILED;
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        // Only http and https are ever asked for: an answer without a status
        // line (HTTP/0.9 style) is what curl refuses this way.
        error_ = ERROR_HTTP_INVALID_SERVER_RESPONSE;
    } else {
        long verify = 0;
        Curl().easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verify);
        // curl checks the host name itself and says so only in its message.
        if (code == CURLE_PEER_FAILED_VERIFICATION && (verify == 0 || verify == 1) &&
            std::strstr(errorText_, "subject name") != nullptr)
            verify = 62;
        error_ = MapCurlError(code, verify);
    }
    char* effective = nullptr;
    if (Curl().easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective && code == CURLE_OK)
        url_ = effective;
    if (added_) {
        Curl().multi_remove_handle(static_cast<CURLM*>(multi_), easy);
        added_ = false;
    }
    return error_;
}

template <class Pred> std::uint32_t Transfer::Pump(Pred ready) {
    CURLM* multi = static_cast<CURLM*>(multi_);
    lastActivity_ = NowMs();  // silence counts only while someone waits
    for (;;) {
        if (ready() || done_) return error_;
        if (cancelled_.load()) {
            Finish(CURLE_ABORTED_BY_CALLBACK);
            return error_;
        }
        int running = 0;
        if (Curl().multi_perform(multi, &running) != CURLM_OK) {
            Finish(CURLE_OUT_OF_MEMORY);
            return error_ = ERROR_INTERNET_INTERNAL_ERROR;
        }
        int left = 0;
        while (CURLMsg* m = Curl().multi_info_read(multi, &left))
            if (m->msg == CURLMSG_DONE) Finish(m->data.result);
        if (ready() || done_) return error_;

        long long now = NowMs();
        int wait = 100;
        if (deadline_ != 0) {
            if (now >= deadline_) {
                Finish(CURLE_OPERATION_TIMEDOUT);
                return error_;
            }
            wait = static_cast<int>(std::min<long long>(wait, deadline_ - now));
        }
        if (!connected_) {
            curl_off_t t = 0;
            if (Curl().easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_PRETRANSFER_TIME_T, &t) == CURLE_OK && t > 0) {
                connected_ = true;
                lastActivity_ = now;
            }
        }
        if (connected_) {
            bool sending = spec_.sendBody && lastUp_ < static_cast<long long>(spec_.body.size());
            std::uint32_t limit = sending ? spec_.sendTimeoutMs : spec_.receiveTimeoutMs;
            if (limit != 0 && limit != 0xFFFFFFFFu) {
                long long silent = now - lastActivity_;
                if (silent >= limit) {
                    Finish(CURLE_OPERATION_TIMEDOUT);
                    return error_;
                }
                wait = static_cast<int>(std::min<long long>(wait, limit - silent));
            }
        }
        waiting_ = true;
        if (!cancelled_.load()) Curl().multi_poll(multi, nullptr, 0, wait, nullptr);
        waiting_ = false;
    }
}

std::uint32_t Transfer::Start() {
    if (easy_ || !multi_) return ERROR_INTERNET_INCORRECT_HANDLE_STATE;
    CURL* easy = Curl().easy_init();
    if (!easy) return ERROR_NOT_ENOUGH_MEMORY;
    easy_ = easy;
    url_ = spec_.url;
    if (spec_.totalTimeoutMs != 0 && spec_.totalTimeoutMs != 0xFFFFFFFFu) deadline_ = NowMs() + spec_.totalTimeoutMs;
    const bool https = Lower(spec_.url.substr(0, 6)) == "https:";

    Curl().easy_setopt(easy, CURLOPT_URL, spec_.url.c_str());
    Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, spec_.followRedirects ? 1L : 0L);
    Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
    Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The connection closes with the transfer: a later request never goes out
    // on a kept connection that the server may have dropped meanwhile (curl
    // would send it again on a fresh one, and an order must never go out twice).
    Curl().easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    Curl().easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    const std::string& ca = ExtraCaFile();
    if (!ca.empty()) {
        Curl().easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
        Curl().easy_setopt(easy, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
    Curl().easy_setopt(easy, CURLOPT_HTTP_VERSION, spec_.http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
    if (spec_.connectTimeoutMs != 0 && spec_.connectTimeoutMs != 0xFFFFFFFFu)
        Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(spec_.connectTimeoutMs));

    // Method and body.
    const std::string method = spec_.method.empty() ? "GET" : spec_.method;
    if (method == "HEAD") {
        Curl().easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (spec_.sendBody || method == "POST" || method == "PUT") {
        Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec_.body.size()));
        Curl().easy_setopt(easy, CURLOPT_POSTFIELDS, spec_.body.data());
        spec_.sendBody = true;
        if (method != "POST") Curl().easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method != "GET") {
        Curl().easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    // Headers: the caller's, less any Content-Length (the body's real length is
    // sent); no "Expect: 100-continue"; the process's cookies.
    curl_slist* list = nullptr;
    bool hasCookie = false;
    for (const auto& line : spec_.headerLines) {
        std::string_view name(line);
        name = name.substr(0, name.find(':'));
        if (IEquals(Trimmed(name), "Content-Length")) continue;
        if (IEquals(Trimmed(name), "Cookie")) hasCookie = true;
        list = Curl().slist_append(list, line.c_str());
    }
    list = Curl().slist_append(list, "Expect:");
    if (spec_.useCookies && !hasCookie) {
        std::string cookies = CookieHeaderFor(spec_.url);
        if (!cookies.empty()) list = Curl().slist_append(list, ("Cookie: " + cookies).c_str());
    }
    headerList_ = list;
    Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    // Proxy.
    switch (spec_.proxy) {
    case ProxyMode::Direct:
        Curl().easy_setopt(easy, CURLOPT_PROXY, "");
        break;
    case ProxyMode::Named:
        Curl().easy_setopt(easy, CURLOPT_PROXY, ProxyFor(spec_.proxyServer, https).c_str());
        Curl().easy_setopt(easy, CURLOPT_NOPROXY, NoProxyList(spec_.proxyBypass).c_str());
        break;
    case ProxyMode::Preconfig: {
        const char* env = std::getenv("no_proxy");
        if (!env || !*env) env = std::getenv("NO_PROXY");
        std::string noProxy = env ? env : "";
        if (noProxy != "*") noProxy += std::string(noProxy.empty() ? "" : ",") + "localhost,127.0.0.1,::1";
        Curl().easy_setopt(easy, CURLOPT_NOPROXY, noProxy.c_str());
        break;
    }
    }

    if (!spec_.user.empty()) {
        Curl().easy_setopt(easy, CURLOPT_USERNAME, spec_.user.c_str());
        Curl().easy_setopt(easy, CURLOPT_PASSWORD, spec_.password.c_str());
        Curl().easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
    }

    errorText_[0] = '\0';
    Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText_);
    Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    Curl().easy_setopt(easy, CURLOPT_HEADERDATA, this);
    Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnWrite);
    Curl().easy_setopt(easy, CURLOPT_WRITEDATA, this);
    Curl().easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    Curl().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
    Curl().easy_setopt(easy, CURLOPT_XFERINFODATA, this);

    if (Curl().multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) return ERROR_INTERNET_INTERNAL_ERROR;
    added_ = true;
    Pump([this] { return headDone_; });
    if (headDone_) {
        char* effective = nullptr;
        if (Curl().easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective) url_ = effective;
        return 0;
    }
    return error_ ? error_ : ERROR_INTERNET_INTERNAL_ERROR;
}

std::uint32_t Transfer::Read(void* buffer, std::size_t size, std::size_t* got) {
    *got = 0;
    auto* out = static_cast<char*>(buffer);
    if (!easy_) return ERROR_INTERNET_INCORRECT_HANDLE_STATE;
    while (*got < size) {
        std::size_t avail = body_.size() - bodyPos_;
        if (avail > 0) {
            std::size_t n = std::min(avail, size - *got);
            std::memcpy(out + *got, body_.data() + bodyPos_, n);
            bodyPos_ += n;
            *got += n;
            continue;
        }
        body_.clear();
        bodyPos_ = 0;
        if (paused_) {
            paused_ = false;
            Curl().easy_pause(static_cast<CURL*>(easy_), CURLPAUSE_CONT);
            continue;
        }
        if (done_) break;
        Pump([this] { return body_.size() > bodyPos_; });
        if (done_ && error_ && body_.size() == bodyPos_) break;
    }
    if (*got == 0 && done_ && error_) return error_;
    return 0;
}

std::uint32_t Transfer::Available(std::size_t* count) {
    *count = 0;
    if (!easy_) return ERROR_INTERNET_INCORRECT_HANDLE_STATE;
    if (body_.size() == bodyPos_ && paused_) {
        paused_ = false;
        Curl().easy_pause(static_cast<CURL*>(easy_), CURLPAUSE_CONT);
    }
    Pump([this] { return body_.size() > bodyPos_; });
    *count = body_.size() - bodyPos_;
    if (*count == 0 && error_) return error_;
    return 0;
}

} // namespace inet::detail

namespace inet {

void SetExtraCaFile(std::string path) {
    std::lock_guard lock(detail::g_caMutex);
    detail::g_caFile = std::move(path);
}

} // namespace inet
