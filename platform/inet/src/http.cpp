#include "inet/http.h"

#include "inet/wininet.h"
#include "transfer.h"
#include "url.h"

namespace inet {

std::string Response::Header(std::string_view name) const {
    for (const auto& [n, v] : headers)
        if (detail::IEquals(n, name)) return v;
    return {};
}

Response Perform(const Request& request) {
    Response r;
    detail::UrlParts parts;
    std::uint32_t error = 0;
    if (!detail::SplitUrl(request.url, parts, &error)) {
        r.error = error;
        return r;
    }
    if (parts.schemeKind != INTERNET_SCHEME_HTTP && parts.schemeKind != INTERNET_SCHEME_HTTPS) {
        r.error = ERROR_INTERNET_UNRECOGNIZED_SCHEME;
        return r;
    }
    // The method and the header lines go out as written: nothing in them may end a line.
    if (!request.method.empty() && !detail::ValidMethod(request.method)) {   // empty: GET
        r.error = ERROR_INVALID_PARAMETER;
        return r;
    }
    detail::TransferSpec spec;
    spec.method = request.method;
    spec.url = request.url;
    for (const auto& [n, v] : request.headers) {
        if (n.empty() || n.find_first_of(":\r\n") != std::string::npos || v.find_first_of("\r\n") != std::string::npos) {
            r.error = ERROR_HTTP_INVALID_HEADER;
            return r;
        }
        spec.headerLines.push_back(n + ": " + v);
    }
    spec.body = request.body;
    spec.sendBody = !request.body.empty();
    spec.connectTimeoutMs = static_cast<std::uint32_t>(request.connectTimeoutMs);
    spec.sendTimeoutMs = static_cast<std::uint32_t>(request.sendTimeoutMs);
    spec.receiveTimeoutMs = static_cast<std::uint32_t>(request.receiveTimeoutMs);
    spec.proxy = request.proxy;
    spec.proxyServer = request.proxyServer;
    spec.proxyBypass = request.proxyBypass;
    spec.followRedirects = request.followRedirects;

    detail::Transfer t(std::move(spec));
    r.error = t.Start();
    if (r.error) return r;
    r.status = t.status();
    r.reason = t.reason();
    r.headers = t.headers();
    char chunk[65536];
    for (;;) {
        std::size_t got = 0;
        r.error = t.Read(chunk, sizeof chunk, &got);
        if (r.error) break;
        if (got == 0) break;
        if (r.body.size() + got > request.maxBodyBytes) {
            r.error = ERROR_INTERNET_CONNECTION_ABORTED;
            break;
        }
        r.body.append(chunk, got);
    }
    if (r.error) r.body.clear();
    return r;
}

const char* ErrorText(std::uint32_t code) {
    switch (code) {
    case 0: return "no error";
    case ERROR_INTERNET_TIMEOUT: return "the operation timed out";
    case ERROR_INTERNET_INTERNAL_ERROR: return "internal error";
    case ERROR_INTERNET_INVALID_URL: return "the address is not valid";
    case ERROR_INTERNET_UNRECOGNIZED_SCHEME: return "the address's scheme is not supported";
    case ERROR_INTERNET_NAME_NOT_RESOLVED: return "the server name could not be resolved";
    case ERROR_INTERNET_PROTOCOL_NOT_FOUND: return "the protocol is not supported";
    case ERROR_INTERNET_INVALID_OPTION: return "unknown option";
    case ERROR_INTERNET_BAD_OPTION_LENGTH: return "wrong option length";
    case ERROR_INTERNET_LOGIN_FAILURE: return "the login failed";
    case ERROR_INTERNET_OPERATION_CANCELLED: return "the operation was cancelled";
    case ERROR_INTERNET_INCORRECT_HANDLE_TYPE: return "wrong kind of handle";
    case ERROR_INTERNET_INCORRECT_HANDLE_STATE: return "the handle is not in the right state";
    case ERROR_INTERNET_CANNOT_CONNECT: return "could not connect to the server";
    case ERROR_INTERNET_CONNECTION_ABORTED: return "the connection was aborted";
    case ERROR_INTERNET_CONNECTION_RESET: return "the connection was reset";
    case ERROR_INTERNET_SEC_CERT_DATE_INVALID: return "the server's certificate is out of date";
    case ERROR_INTERNET_SEC_CERT_CN_INVALID: return "the server's certificate is for another name";
    case ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR: return "redirection from https to http refused";
    case ERROR_INTERNET_INVALID_CA: return "the server's certificate is not trusted";
    case ERROR_INTERNET_SEC_CERT_ERRORS: return "the server's certificate has errors";
    case ERROR_INTERNET_SECURITY_CHANNEL_ERROR: return "the secure channel could not be set up";
    case ERROR_HTTP_HEADER_NOT_FOUND: return "header not found";
    case ERROR_HTTP_INVALID_SERVER_RESPONSE: return "the server's answer is not valid";
    case ERROR_HTTP_INVALID_HEADER: return "header not valid";
    case ERROR_HTTP_INVALID_QUERY_REQUEST: return "query not valid";
    case ERROR_HTTP_HEADER_ALREADY_EXISTS: return "header already exists";
    case ERROR_HTTP_REDIRECT_FAILED: return "redirection failed";
    case ERROR_NOT_ENOUGH_MEMORY: return "out of memory";
    case ERROR_INVALID_HANDLE: return "handle not valid";
    case ERROR_INVALID_PARAMETER: return "argument not valid";
    case ERROR_INSUFFICIENT_BUFFER: return "buffer too small";
    default: return "network error";
    }
}

} // namespace inet
