#include "inet/wininet.h"

#include "errors.h"
#include "transfer.h"
#include "url.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

using namespace inet::detail;

namespace {

struct Timeouts {
    DWORD connect = 60000;
    DWORD send = 30000;
    DWORD receive = 30000;
    DWORD retries = 5;
    DWORD total = 0;  // whole request; 0: no limit
};

std::mutex g_defaultsMutex;
Timeouts g_defaults;

enum class Kind { Session, Connect, Request };

struct Object {
    Kind kind = Kind::Session;
    std::uintptr_t id = 0, parent = 0;
    std::atomic<bool> closed{false};
    std::mutex mutex;  // one call at a time on this handle
    Timeouts timeouts;
    // Session, and copied into the handles below it.
    std::string agent;
    inet::ProxyMode proxy = inet::ProxyMode::Preconfig;
    std::string proxyServer, proxyBypass;
    // Connection.
    std::string server;
    INTERNET_PORT port = 0;
    std::string user, password;
    // Request.
    std::string verb, object;
    bool http10 = false;
    DWORD flags = 0;
    inet::Headers requestHeaders;
    std::mutex transferMutex;  // guards `transfer` against a closing thread
    std::shared_ptr<Transfer> transfer;

    // Takes the settings a new handle inherits from the one it is made from.
    // Call with `from.mutex` held.
    void InheritFrom(const Object& from) {
        timeouts = from.timeouts;
        agent = from.agent;
        proxy = from.proxy;
        proxyServer = from.proxyServer;
        proxyBypass = from.proxyBypass;
    }
    void Cancel() {
        closed = true;
        std::lock_guard lock(transferMutex);
        if (transfer) transfer->Cancel();
    }
    std::shared_ptr<Transfer> CurrentTransfer() {
        std::lock_guard lock(transferMutex);
        return transfer;
    }
};

class Table {
public:
    HINTERNET Add(std::shared_ptr<Object> o) {
        std::lock_guard lock(mutex_);
        o->id = next_++;
        HINTERNET h = reinterpret_cast<HINTERNET>(o->id);
        objects_.emplace(o->id, std::move(o));
        return h;
    }
    std::shared_ptr<Object> Get(HINTERNET h) {
        std::lock_guard lock(mutex_);
        auto it = objects_.find(reinterpret_cast<std::uintptr_t>(h));
        return it == objects_.end() ? nullptr : it->second;
    }
    // Removes the handle and every handle made from it; cancels their calls.
    bool Close(HINTERNET h) {
        std::vector<std::shared_ptr<Object>> doomed;
        {
            std::lock_guard lock(mutex_);
            auto it = objects_.find(reinterpret_cast<std::uintptr_t>(h));
            if (it == objects_.end()) return false;
            std::vector<std::uintptr_t> ids{it->first};
            for (std::size_t i = 0; i < ids.size(); ++i)
                for (const auto& [id, o] : objects_)
                    if (o->parent == ids[i]) ids.push_back(id);
            for (auto id : ids) {
                auto found = objects_.find(id);
                doomed.push_back(found->second);
                objects_.erase(found);
            }
        }
        for (auto& o : doomed) o->Cancel();
        return true;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::uintptr_t, std::shared_ptr<Object>> objects_;
    std::uintptr_t next_ = 0x100;  // never reused
};

Table& Handles() {
    static auto* table = new Table;  // lives for the whole process
    return *table;
}

HINTERNET FailNull(DWORD code) {
    Fail(code);
    return nullptr;
}

std::string Text(LPCSTR s) { return s ? std::string(s) : std::string(); }

bool ValidHeaderName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) <= ' ' || c == ':' || static_cast<unsigned char>(c) >= 0x7f) return false;
    return true;
}

std::string TrimBlank(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return std::string(s);
}

// Applies header lines to the request's list with the modifiers of HttpAddRequestHeaders.
DWORD ApplyHeaders(inet::Headers& list, std::string_view text, DWORD modifiers) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end;
        while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n')) ++pos;
        if (TrimBlank(line).empty()) continue;
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return ERROR_HTTP_INVALID_HEADER;
        std::string name = TrimBlank(line.substr(0, colon));
        if (!ValidHeaderName(name)) return ERROR_HTTP_INVALID_HEADER;
        lines.emplace_back(name, TrimBlank(line.substr(colon + 1)));
    }
    if (lines.empty()) return ERROR_INVALID_PARAMETER;
    for (auto& line : lines) {
        const std::string& name = line.first;
        std::string& value = line.second;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& h) { return IEquals(h.first, name); });
        bool exists = it != list.end();
        if (modifiers & HTTP_ADDREQ_FLAG_REPLACE) {
            if (exists) {
                if (value.empty()) list.erase(it);
                else it->second = value;
            } else if (modifiers & HTTP_ADDREQ_FLAG_ADD) {
                if (!value.empty()) list.emplace_back(name, value);
            } else {
                return ERROR_HTTP_HEADER_NOT_FOUND;
            }
        } else if (modifiers & HTTP_ADDREQ_FLAG_ADD_IF_NEW) {
            if (exists) return ERROR_HTTP_HEADER_ALREADY_EXISTS;
            list.emplace_back(name, value);
        } else if (modifiers & (HTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA | HTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON)) {
            if (exists) it->second += (modifiers & HTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON ? "; " : ", ") + value;
            else list.emplace_back(name, value);
        } else {
            list.emplace_back(name, value);
        }
    }
    return 0;
}

std::string HostForUrl(const std::string& host) {
    return host.find(':') != std::string::npos && host.front() != '[' ? "[" + host + "]" : host;
}

// Runs the request: builds the exchange from the handle and waits for the head.
DWORD Send(Object& o, std::string body, bool hasBody) {
    const bool secure = (o.flags & INTERNET_FLAG_SECURE) != 0;
    int port = o.port ? o.port : (secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT);
    std::string url = std::string(secure ? "https://" : "http://") + HostForUrl(o.server);
    if (port != (secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT)) url += ":" + std::to_string(port);
    std::string object = o.object.empty() ? "/" : o.object;
    if (object[0] != '/') object.insert(0, "/");
    url += PercentEncodeUnsafe(object);

    TransferSpec spec;
    spec.method = o.verb;
    spec.url = url;
    bool hasAgent = false;
    for (const auto& [n, v] : o.requestHeaders) {
        spec.headerLines.push_back(n + ": " + v);
        if (IEquals(n, "User-Agent")) hasAgent = true;
    }
    if (!hasAgent && !o.agent.empty()) spec.headerLines.push_back("User-Agent: " + o.agent);
    if (o.flags & INTERNET_FLAG_PRAGMA_NOCACHE) spec.headerLines.push_back("Pragma: no-cache");
    spec.body = std::move(body);
    spec.sendBody = hasBody;
    spec.http10 = o.http10;
    spec.connectTimeoutMs = o.timeouts.connect;
    spec.sendTimeoutMs = o.timeouts.send;
    spec.receiveTimeoutMs = o.timeouts.receive;
    spec.totalTimeoutMs = o.timeouts.total;
    spec.proxy = o.proxy;
    spec.proxyServer = o.proxyServer;
    spec.proxyBypass = o.proxyBypass;
    spec.user = o.user;
    spec.password = o.password;
    spec.followRedirects = !(o.flags & INTERNET_FLAG_NO_AUTO_REDIRECT);
    spec.useCookies = !(o.flags & INTERNET_FLAG_NO_COOKIES);

    auto t = std::make_shared<Transfer>(std::move(spec));
    {
        std::lock_guard lock(o.transferMutex);
        if (o.closed) return ERROR_INVALID_HANDLE;
        o.transfer = t;
    }
    return t->Start();
}

std::shared_ptr<Object> Lookup(HINTERNET h, Kind kind, DWORD* error) {
    auto o = Handles().Get(h);
    if (!o) {
        *error = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    if (o->kind != kind) {
        *error = ERROR_INTERNET_INCORRECT_HANDLE_TYPE;
        return nullptr;
    }
    return o;
}

const char* StandardHeaderName(DWORD level) {
    switch (level) {
    case HTTP_QUERY_MIME_VERSION: return "MIME-Version";
    case HTTP_QUERY_CONTENT_TYPE: return "Content-Type";
    case HTTP_QUERY_CONTENT_TRANSFER_ENCODING: return "Content-Transfer-Encoding";
    case HTTP_QUERY_CONTENT_ID: return "Content-ID";
    case HTTP_QUERY_CONTENT_DESCRIPTION: return "Content-Description";
    case HTTP_QUERY_CONTENT_LENGTH: return "Content-Length";
    case HTTP_QUERY_CONTENT_LANGUAGE: return "Content-Language";
    case HTTP_QUERY_ALLOW: return "Allow";
    case HTTP_QUERY_PUBLIC: return "Public";
    case HTTP_QUERY_DATE: return "Date";
    case HTTP_QUERY_EXPIRES: return "Expires";
    case HTTP_QUERY_LAST_MODIFIED: return "Last-Modified";
    case HTTP_QUERY_MESSAGE_ID: return "Message-ID";
    case HTTP_QUERY_URI: return "URI";
    case HTTP_QUERY_DERIVED_FROM: return "Derived-From";
    case HTTP_QUERY_COST: return "Cost";
    case HTTP_QUERY_LINK: return "Link";
    case HTTP_QUERY_PRAGMA: return "Pragma";
    case HTTP_QUERY_CONNECTION: return "Connection";
    case HTTP_QUERY_ACCEPT: return "Accept";
    case HTTP_QUERY_ACCEPT_CHARSET: return "Accept-Charset";
    case HTTP_QUERY_ACCEPT_ENCODING: return "Accept-Encoding";
    case HTTP_QUERY_ACCEPT_LANGUAGE: return "Accept-Language";
    case HTTP_QUERY_AUTHORIZATION: return "Authorization";
    case HTTP_QUERY_CONTENT_ENCODING: return "Content-Encoding";
    case HTTP_QUERY_FORWARDED: return "Forwarded";
    case HTTP_QUERY_FROM: return "From";
    case HTTP_QUERY_IF_MODIFIED_SINCE: return "If-Modified-Since";
    case HTTP_QUERY_LOCATION: return "Location";
    case HTTP_QUERY_ORIG_URI: return "Orig-URI";
    case HTTP_QUERY_REFERER: return "Referer";
    case HTTP_QUERY_RETRY_AFTER: return "Retry-After";
    case HTTP_QUERY_SERVER: return "Server";
    case HTTP_QUERY_TITLE: return "Title";
    case HTTP_QUERY_USER_AGENT: return "User-Agent";
    case HTTP_QUERY_WWW_AUTHENTICATE: return "WWW-Authenticate";
    case HTTP_QUERY_PROXY_AUTHENTICATE: return "Proxy-Authenticate";
    case HTTP_QUERY_ACCEPT_RANGES: return "Accept-Ranges";
    case HTTP_QUERY_SET_COOKIE: return "Set-Cookie";
    case HTTP_QUERY_COOKIE: return "Cookie";
    case HTTP_QUERY_REFRESH: return "Refresh";
    case HTTP_QUERY_CONTENT_DISPOSITION: return "Content-Disposition";
    case HTTP_QUERY_AGE: return "Age";
    case HTTP_QUERY_CACHE_CONTROL: return "Cache-Control";
    case HTTP_QUERY_CONTENT_BASE: return "Content-Base";
    case HTTP_QUERY_CONTENT_LOCATION: return "Content-Location";
    case HTTP_QUERY_CONTENT_MD5: return "Content-MD5";
    case HTTP_QUERY_CONTENT_RANGE: return "Content-Range";
    case HTTP_QUERY_ETAG: return "ETag";
    case HTTP_QUERY_HOST: return "Host";
    case HTTP_QUERY_IF_MATCH: return "If-Match";
    case HTTP_QUERY_IF_NONE_MATCH: return "If-None-Match";
    case HTTP_QUERY_IF_RANGE: return "If-Range";
    case HTTP_QUERY_IF_UNMODIFIED_SINCE: return "If-Unmodified-Since";
    case HTTP_QUERY_MAX_FORWARDS: return "Max-Forwards";
    case HTTP_QUERY_PROXY_AUTHORIZATION: return "Proxy-Authorization";
    case HTTP_QUERY_RANGE: return "Range";
    case HTTP_QUERY_TRANSFER_ENCODING: return "Transfer-Encoding";
    case HTTP_QUERY_UPGRADE: return "Upgrade";
    case HTTP_QUERY_VARY: return "Vary";
    case HTTP_QUERY_VIA: return "Via";
    case HTTP_QUERY_WARNING: return "Warning";
    case HTTP_QUERY_EXPECT: return "Expect";
    default: return nullptr;
    }
}

BOOL ReturnText(const std::string& value, bool asNumber, LPVOID buffer, LPDWORD length) {
    if (asNumber) {
        if (value.empty() || value.size() > 10 || value.find_first_not_of("0123456789") != std::string::npos)
            return Fail(ERROR_HTTP_INVALID_HEADER);
        unsigned long long v = std::stoull(value);
        if (v > 0xFFFFFFFFull) return Fail(ERROR_HTTP_INVALID_HEADER);
        if (!buffer || *length < sizeof(DWORD)) {
            *length = sizeof(DWORD);
            return Fail(ERROR_INSUFFICIENT_BUFFER);
        }
        DWORD d = static_cast<DWORD>(v);
        std::memcpy(buffer, &d, sizeof d);
        *length = sizeof d;
        return TRUE;
    }
    DWORD need = static_cast<DWORD>(value.size() + 1);
    if (!buffer || *length < need) {
        *length = need;
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(buffer, value.data(), value.size());
    static_cast<char*>(buffer)[value.size()] = 0;
    *length = need - 1;
    return TRUE;
}

} // namespace

namespace inet::detail {
BOOL Fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}
} // namespace inet::detail

HINTERNET InternetOpenA(LPCSTR agent, DWORD accessType, LPCSTR proxy, LPCSTR bypass, DWORD flags) {
    if (flags & INTERNET_FLAG_ASYNC) return FailNull(ERROR_INVALID_PARAMETER);  // synchronous only
    auto o = std::make_shared<Object>();
    o->kind = Kind::Session;
    o->agent = Text(agent);
    switch (accessType) {
    case INTERNET_OPEN_TYPE_PRECONFIG:
    case INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY: o->proxy = inet::ProxyMode::Preconfig; break;
    case INTERNET_OPEN_TYPE_DIRECT: o->proxy = inet::ProxyMode::Direct; break;
    case INTERNET_OPEN_TYPE_PROXY:
        if (!proxy || !*proxy) return FailNull(ERROR_INVALID_PARAMETER);
        o->proxy = inet::ProxyMode::Named;
        o->proxyServer = proxy;
        o->proxyBypass = Text(bypass);
        break;
    default: return FailNull(ERROR_INVALID_PARAMETER);
    }
    {
        std::lock_guard lock(g_defaultsMutex);
        o->timeouts = g_defaults;
    }
    return Handles().Add(std::move(o));
}

namespace {

std::shared_ptr<Object> NewConnect(Object& session, LPCSTR serverName, INTERNET_PORT port, LPCSTR userName,
                                   LPCSTR password, DWORD* error) {
    if (!serverName || !*serverName) {
        *error = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    std::string server = serverName;
    if (server.size() > 2 && server.front() == '[' && server.back() == ']') server = server.substr(1, server.size() - 2);
    for (char c : server)
        if (static_cast<unsigned char>(c) <= ' ' || std::strchr("/?#@\\[]", c)) {
            *error = ERROR_INTERNET_INVALID_URL;
            return nullptr;
        }
    auto o = std::make_shared<Object>();
    o->kind = Kind::Connect;
    o->parent = session.id;
    {
        std::lock_guard lock(session.mutex);
        o->InheritFrom(session);
    }
    o->server = server;
    o->port = port;
    o->user = Text(userName);
    o->password = Text(password);
    return o;
}

std::shared_ptr<Object> NewRequest(Object& connect, LPCSTR verb, LPCSTR objectName, LPCSTR version, LPCSTR referrer,
                                   LPCSTR* acceptTypes, DWORD flags, DWORD* error) {
    *error = ERROR_INVALID_PARAMETER;
    std::string method = verb && *verb ? verb : "GET";
    if (!ValidMethod(method)) return nullptr;
    std::string object = Text(objectName);
    if (object.find_first_of("\r\n") != std::string::npos) {
        *error = ERROR_INTERNET_INVALID_URL;
        return nullptr;
    }
    std::string ver = Text(version);
    if (!ver.empty() && ver != "HTTP/1.0" && ver != "HTTP/1.1") return nullptr;

    auto o = std::make_shared<Object>();
    o->kind = Kind::Request;
    o->parent = connect.id;
    {
        std::lock_guard lock(connect.mutex);
        o->InheritFrom(connect);
        o->server = connect.server;
        o->port = connect.port;
        o->user = connect.user;
        o->password = connect.password;
    }
    o->verb = method;
    o->object = object;
    o->http10 = ver == "HTTP/1.0";
    o->flags = flags;
    if (referrer && *referrer) {
        if (std::strpbrk(referrer, "\r\n")) return nullptr;
        o->requestHeaders.emplace_back("Referer", referrer);
    }
    if (acceptTypes && acceptTypes[0]) {
        std::string accept;
        for (LPCSTR* a = acceptTypes; *a; ++a) {
            if (std::strpbrk(*a, "\r\n")) return nullptr;
            if (!accept.empty()) accept += ", ";
            accept += *a;
        }
        o->requestHeaders.emplace_back("Accept", accept);
    }
    *error = 0;
    return o;
}

} // namespace

HINTERNET InternetConnectA(HINTERNET hInternet, LPCSTR serverName, INTERNET_PORT port, LPCSTR userName,
                           LPCSTR password, DWORD service, DWORD flags, DWORD_PTR context) {
    DWORD error = 0;
    auto session = Lookup(hInternet, Kind::Session, &error);
    if (!session) return FailNull(error);
    if (service != INTERNET_SERVICE_HTTP) return FailNull(ERROR_INTERNET_PROTOCOL_NOT_FOUND);
    auto o = NewConnect(*session, serverName, port, userName, password, &error);
    if (!o) return FailNull(error);
    (void)flags;
    (void)context;
    return Handles().Add(std::move(o));
}

BOOL InternetCloseHandle(HINTERNET hInternet) {
    if (!Handles().Close(hInternet)) return Fail(ERROR_INVALID_HANDLE);
    return TRUE;
}

HINTERNET HttpOpenRequestA(HINTERNET hConnect, LPCSTR verb, LPCSTR objectName, LPCSTR version, LPCSTR referrer,
                           LPCSTR* acceptTypes, DWORD flags, DWORD_PTR context) {
    DWORD error = 0;
    auto connect = Lookup(hConnect, Kind::Connect, &error);
    if (!connect) return FailNull(error);
    auto o = NewRequest(*connect, verb, objectName, version, referrer, acceptTypes, flags, &error);
    if (!o) return FailNull(error);
    (void)context;
    return Handles().Add(std::move(o));
}

BOOL HttpAddRequestHeadersA(HINTERNET hRequest, LPCSTR headers, DWORD headersLength, DWORD modifiers) {
    DWORD error = 0;
    auto o = Lookup(hRequest, Kind::Request, &error);
    if (!o) return Fail(error);
    if (!headers) return Fail(ERROR_INVALID_PARAMETER);
    std::string_view text(headers, headersLength == 0xFFFFFFFFu || headersLength == 0 ? std::strlen(headers)
                                                                                       : headersLength);
    std::lock_guard lock(o->mutex);
    if (DWORD e = ApplyHeaders(o->requestHeaders, text, modifiers)) return Fail(e);
    return TRUE;
}

BOOL HttpSendRequestA(HINTERNET hRequest, LPCSTR headers, DWORD headersLength, LPVOID optional,
                      DWORD optionalLength) {
    DWORD error = 0;
    auto o = Lookup(hRequest, Kind::Request, &error);
    if (!o) return Fail(error);
    std::lock_guard lock(o->mutex);
    if (headers) {
        std::string_view text(headers, headersLength == 0xFFFFFFFFu || headersLength == 0 ? std::strlen(headers)
                                                                                          : headersLength);
        if (!text.empty())
            if (DWORD e = ApplyHeaders(o->requestHeaders, text, HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE))
                return Fail(e);
    }
    if (!optional && optionalLength) return Fail(ERROR_INVALID_PARAMETER);
    std::string body = optional ? std::string(static_cast<const char*>(optional), optionalLength) : std::string();
    if (DWORD e = Send(*o, std::move(body), optional != nullptr)) {
        if (o->closed) e = ERROR_INTERNET_OPERATION_CANCELLED;
        return Fail(e);
    }
    return TRUE;
}

BOOL HttpQueryInfoA(HINTERNET hRequest, DWORD infoLevel, LPVOID buffer, LPDWORD bufferLength, LPDWORD index) {
    DWORD error = 0;
    auto o = Lookup(hRequest, Kind::Request, &error);
    if (!o) return Fail(error);
    if (!bufferLength) return Fail(ERROR_INVALID_PARAMETER);
    const DWORD level = infoLevel & HTTP_QUERY_HEADER_MASK;
    const bool asNumber = (infoLevel & HTTP_QUERY_FLAG_NUMBER) != 0;
    const bool request = (infoLevel & HTTP_QUERY_FLAG_REQUEST_HEADERS) != 0;
    if (infoLevel & HTTP_QUERY_FLAG_SYSTEMTIME) return Fail(ERROR_HTTP_INVALID_QUERY_REQUEST);
    std::lock_guard lock(o->mutex);
    auto t = o->CurrentTransfer();
    if (!request && !t) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    if (!request && t->status() == 0) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    const inet::Headers& headers = request ? o->requestHeaders : t->headers();

    if (!request) {
        switch (level) {
        case HTTP_QUERY_STATUS_CODE: return ReturnText(std::to_string(t->status()), asNumber, buffer, bufferLength);
        case HTTP_QUERY_STATUS_TEXT: return ReturnText(t->reason(), asNumber, buffer, bufferLength);
        case HTTP_QUERY_VERSION: return ReturnText(t->version(), asNumber, buffer, bufferLength);
        case HTTP_QUERY_RAW_HEADERS_CRLF:
        case HTTP_QUERY_RAW_HEADERS: {
            static const char kCrLf[] = "\r\n";
            static const char kZero[] = "";
            const char* sep = level == HTTP_QUERY_RAW_HEADERS_CRLF ? kCrLf : kZero;
            std::size_t sepLen = level == HTTP_QUERY_RAW_HEADERS_CRLF ? 2 : 1;
            std::string raw = t->version() + " " + std::to_string(t->status());
            if (!t->reason().empty()) raw += " " + t->reason();
            raw.append(sep, sepLen);
            for (const auto& [n, v] : headers) {
                raw += n + ": " + v;
                raw.append(sep, sepLen);
            }
            raw.append(sep, sepLen);
            if (level == HTTP_QUERY_RAW_HEADERS) raw.pop_back();  // the terminator adds the last zero
            return ReturnText(raw, false, buffer, bufferLength);
        }
        default: break;
        }
    } else if (level == HTTP_QUERY_REQUEST_METHOD) {
        return ReturnText(o->verb, false, buffer, bufferLength);
    }

    std::string name;
    if (level == HTTP_QUERY_CUSTOM) {
        if (!buffer) return Fail(ERROR_INVALID_PARAMETER);
        name.assign(static_cast<const char*>(buffer), strnlen(static_cast<const char*>(buffer), *bufferLength));
        if (name.empty()) return Fail(ERROR_INVALID_PARAMETER);
    } else if (const char* n = StandardHeaderName(level)) {
        name = n;
    } else {
        return Fail(ERROR_HTTP_INVALID_QUERY_REQUEST);
    }
    DWORD wanted = index ? *index : 0;
    DWORD seen = 0;
    for (const auto& [n, v] : headers) {
        if (!IEquals(n, name)) continue;
        if (seen++ < wanted) continue;
        if (!ReturnText(v, asNumber, buffer, bufferLength)) return FALSE;
        if (index) *index = wanted + 1;
        return TRUE;
    }
    return Fail(ERROR_HTTP_HEADER_NOT_FOUND);
}

BOOL InternetReadFile(HINTERNET hFile, LPVOID buffer, DWORD toRead, LPDWORD read) {
    if (read) *read = 0;
    DWORD error = 0;
    auto o = Lookup(hFile, Kind::Request, &error);
    if (!o) return Fail(error);
    if (!read || (!buffer && toRead)) return Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(o->mutex);
    auto t = o->CurrentTransfer();
    if (!t) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    std::size_t got = 0;
    DWORD e = t->Read(buffer, toRead, &got);
    *read = static_cast<DWORD>(got);
    if (e) return Fail(o->closed ? static_cast<DWORD>(ERROR_INTERNET_OPERATION_CANCELLED) : e);
    return TRUE;
}

BOOL InternetQueryDataAvailable(HINTERNET hFile, LPDWORD available, DWORD flags, DWORD_PTR context) {
    if (available) *available = 0;
    DWORD error = 0;
    auto o = Lookup(hFile, Kind::Request, &error);
    if (!o) return Fail(error);
    if (!available) return Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard lock(o->mutex);
    auto t = o->CurrentTransfer();
    if (!t) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    std::size_t count = 0;
    if (DWORD e = t->Available(&count)) return Fail(e);
    *available = static_cast<DWORD>(count > 0xFFFFFFFFu ? 0xFFFFFFFFu : count);
    return TRUE;
}

HINTERNET InternetOpenUrlA(HINTERNET hInternet, LPCSTR url, LPCSTR headers, DWORD headersLength, DWORD flags,
                           DWORD_PTR context) {
    DWORD error = 0;
    auto session = Lookup(hInternet, Kind::Session, &error);
    if (!session) return FailNull(error);
    if (!url) return FailNull(ERROR_INVALID_PARAMETER);
    UrlParts p;
    std::uint32_t splitError = 0;
    if (!SplitUrl(url, p, &splitError)) return FailNull(splitError);
    if (p.schemeKind != INTERNET_SCHEME_HTTP && p.schemeKind != INTERNET_SCHEME_HTTPS)
        return FailNull(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    auto connect = NewConnect(*session, std::string(p.host).c_str(), static_cast<INTERNET_PORT>(p.port),
                              PercentDecode(p.user).c_str(), PercentDecode(p.password).c_str(), &error);
    if (!connect) return FailNull(error);
    DWORD requestFlags = flags & ~INTERNET_FLAG_SECURE;
    if (p.schemeKind == INTERNET_SCHEME_HTTPS) requestFlags |= INTERNET_FLAG_SECURE;
    std::string object = std::string(p.path.empty() ? "/" : p.path) + std::string(p.extra.substr(0, p.extra.find('#')));
    auto request = NewRequest(*connect, "GET", object.c_str(), nullptr, nullptr, nullptr, requestFlags, &error);
    if (!request) return FailNull(error);
    request->parent = session->id;  // no connection handle of its own
    HINTERNET hRequest = Handles().Add(std::move(request));
    if (!HttpSendRequestA(hRequest, headers, headers ? headersLength : 0, nullptr, 0)) {
        DWORD e = inet::LastError();
        InternetCloseHandle(hRequest);
        return FailNull(e);
    }
    (void)context;
    return hRequest;
}

BOOL InternetSetOptionA(HINTERNET hInternet, DWORD option, LPVOID buffer, DWORD bufferLength) {
    std::shared_ptr<Object> o;
    if (hInternet) {
        o = Handles().Get(hInternet);
        if (!o) return Fail(ERROR_INVALID_HANDLE);
    }
    auto setDword = [&](DWORD Timeouts::*field) -> BOOL {
        if (!buffer || bufferLength < sizeof(DWORD)) return Fail(ERROR_INTERNET_BAD_OPTION_LENGTH);
        DWORD v;
        std::memcpy(&v, buffer, sizeof v);
        if (o) {
            std::lock_guard lock(o->mutex);
            o->timeouts.*field = v;
        } else {
            std::lock_guard lock(g_defaultsMutex);
            g_defaults.*field = v;
        }
        return TRUE;
    };
    switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT: return setDword(&Timeouts::connect);
    case INTERNET_OPTION_SEND_TIMEOUT:
    case INTERNET_OPTION_DATA_SEND_TIMEOUT: return setDword(&Timeouts::send);
    case INTERNET_OPTION_RECEIVE_TIMEOUT:
    case INTERNET_OPTION_DATA_RECEIVE_TIMEOUT: return setDword(&Timeouts::receive);
    case INTERNET_OPTION_CONNECT_RETRIES: return setDword(&Timeouts::retries);
    case INTERNET_OPTION_TOTAL_TIMEOUT: return setDword(&Timeouts::total);
    case INTERNET_OPTION_USER_AGENT: {
        if (!o) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
        if (!buffer) return Fail(ERROR_INVALID_PARAMETER);
        std::string agent(static_cast<const char*>(buffer), strnlen(static_cast<const char*>(buffer), bufferLength));
        if (agent.find_first_of("\r\n") != std::string::npos) return Fail(ERROR_INVALID_PARAMETER);
        std::lock_guard lock(o->mutex);
        o->agent = agent;
        return TRUE;
    }
    default: return Fail(ERROR_INTERNET_INVALID_OPTION);
    }
}

BOOL InternetQueryOptionA(HINTERNET hInternet, DWORD option, LPVOID buffer, LPDWORD bufferLength) {
    if (!bufferLength) return Fail(ERROR_INVALID_PARAMETER);
    std::shared_ptr<Object> o;
    if (hInternet) {
        o = Handles().Get(hInternet);
        if (!o) return Fail(ERROR_INVALID_HANDLE);
    }
    Timeouts timeouts;
    if (o) {
        std::lock_guard lock(o->mutex);
        timeouts = o->timeouts;
    } else {
        std::lock_guard lock(g_defaultsMutex);
        timeouts = g_defaults;
    }
    auto giveDword = [&](DWORD v) -> BOOL {
        if (!buffer || *bufferLength < sizeof(DWORD)) {
            *bufferLength = sizeof(DWORD);
            return Fail(ERROR_INSUFFICIENT_BUFFER);
        }
        std::memcpy(buffer, &v, sizeof v);
        *bufferLength = sizeof v;
        return TRUE;
    };
    switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT: return giveDword(timeouts.connect);
    case INTERNET_OPTION_SEND_TIMEOUT:
    case INTERNET_OPTION_DATA_SEND_TIMEOUT: return giveDword(timeouts.send);
    case INTERNET_OPTION_RECEIVE_TIMEOUT:
    case INTERNET_OPTION_DATA_RECEIVE_TIMEOUT: return giveDword(timeouts.receive);
    case INTERNET_OPTION_CONNECT_RETRIES: return giveDword(timeouts.retries);
    case INTERNET_OPTION_TOTAL_TIMEOUT: return giveDword(timeouts.total);
    case INTERNET_OPTION_HANDLE_TYPE:
        if (!o) return Fail(ERROR_INVALID_HANDLE);
        return giveDword(o->kind == Kind::Session   ? INTERNET_HANDLE_TYPE_INTERNET
                         : o->kind == Kind::Connect ? INTERNET_HANDLE_TYPE_CONNECT_HTTP
                                                    : INTERNET_HANDLE_TYPE_HTTP_REQUEST);
    case INTERNET_OPTION_USER_AGENT: {
        if (!o) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
        std::lock_guard lock(o->mutex);
        return ReturnText(o->agent, false, buffer, bufferLength);
    }
    case INTERNET_OPTION_URL: {
        if (!o || o->kind != Kind::Request) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
        auto t = o->CurrentTransfer();
        if (!t) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
        std::lock_guard lock(o->mutex);
        return ReturnText(t->effectiveUrl(), false, buffer, bufferLength);
    }
    default: return Fail(ERROR_INTERNET_INVALID_OPTION);
    }
}

BOOL InternetGetConnectedState(LPDWORD flags, DWORD reserved) {
    (void)reserved;
    bool up = false;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* a = list; a; a = a->ifa_next)
            if (a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK))
                up = true;
        freeifaddrs(list);
    }
    if (flags) *flags = up ? INTERNET_CONNECTION_LAN : INTERNET_CONNECTION_OFFLINE;
    return up ? TRUE : FALSE;
}
