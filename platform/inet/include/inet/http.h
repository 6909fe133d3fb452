#pragma once
// A plain HTTP(S) client for our own code, on the same engine as the internet
// API surface (inet/wininet.h): certificates are always checked, TLS is used
// exactly for https:// addresses, nothing of a request is logged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace inet {

using Headers = std::vector<std::pair<std::string, std::string>>;

enum class ProxyMode {
    Preconfig,  // the system's settings (http_proxy, https_proxy, no_proxy); loopback never proxied
    Direct,     // no proxy
    Named,      // `proxyServer`, except for the hosts of `proxyBypass`
};

struct Request {
    std::string method = "GET";
    std::string url;               // http:// or https://
    Headers headers;
    std::string body;              // sent when not empty, or always for POST and PUT
    int connectTimeoutMs = 60000;  // 0: no limit
    int sendTimeoutMs = 30000;     // longest silence while sending; 0: no limit
    int receiveTimeoutMs = 30000;  // longest silence while receiving; 0: no limit
    ProxyMode proxy = ProxyMode::Preconfig;
    std::string proxyServer;       // "host:port" or "http=host:port https=host:port"
    std::string proxyBypass;       // hosts separated by ';' or blanks; "<local>" for plain names
    bool followRedirects = true;   // never from https to http
    std::size_t maxBodyBytes = 64u << 20;  // a larger answer fails
};

struct Response {
    std::uint32_t error = 0;  // 0, or an ERROR_INTERNET_* / ERROR_HTTP_* code
    int status = 0;
    std::string reason;
    Headers headers;          // of the final answer, in arrival order
    std::string body;

    bool ok() const { return error == 0; }
    // First header of that name (any case); empty when absent.
    std::string Header(std::string_view name) const;
};

// One complete request; never throws.
Response Perform(const Request& request);

// A further file of trusted CA certificates (PEM), used beside the system's
// ones by every later request. Empty: only the system's.
void SetExtraCaFile(std::string path);

// A short English description of an ERROR_INTERNET_* code.
const char* ErrorText(std::uint32_t code);

} // namespace inet
