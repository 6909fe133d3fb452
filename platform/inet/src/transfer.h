#pragma once
// One HTTP exchange on libcurl, driven step by step so that the answer's head
// can be read before its body, the body read in pieces with bounded buffering,
// silence time-outs kept to the millisecond, and a call cancelled from another
// thread.
#include "inet/http.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace inet::detail {

struct TransferSpec {
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headerLines;  // "Name: value"
    std::string body;
    bool sendBody = false;
    bool http10 = false;
    std::uint32_t connectTimeoutMs = 60000;  // 0: no limit
    std::uint32_t sendTimeoutMs = 30000;
    std::uint32_t receiveTimeoutMs = 30000;
    std::uint32_t totalTimeoutMs = 0;        // from Start to the body's end; 0: no limit
    ProxyMode proxy = ProxyMode::Preconfig;
    std::string proxyServer;
    std::string proxyBypass;
    std::string user, password;
    bool followRedirects = true;
    bool useCookies = true;  // send this process's cookies
};

class Transfer {
public:
    explicit Transfer(TransferSpec spec);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Sends the request and waits for the final answer's head. 0 or an error code.
    std::uint32_t Start();
    // Copies up to `size` body bytes; blocks until `size` bytes, the end, or an
    // error. 0 or an error code (bytes that came before an error are given first).
    std::uint32_t Read(void* buffer, std::size_t size, std::size_t* got);
    // Waits until some body bytes are buffered or the body ended.
    std::uint32_t Available(std::size_t* count);
    // Cancels a running or later call (from any thread).
    void Cancel();

    int status() const { return status_; }
    const std::string& version() const { return version_; }
    const std::string& reason() const { return reason_; }
    const Headers& headers() const { return headers_; }
    const std::string& effectiveUrl() const { return url_; }

private:
    template <class Pred> std::uint32_t Pump(Pred ready);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t n, void* self);
    static std::size_t OnWrite(char* data, std::size_t size, std::size_t n, void* self);
    static int OnProgress(void* self, long long dlTotal, long long dlNow, long long ulTotal, long long ulNow);
    std::uint32_t Finish(int curlCode);

    TransferSpec spec_;
    void* easy_ = nullptr;
    void* multi_ = nullptr;
    void* headerList_ = nullptr;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> waiting_{false};  // the pump is in (or about to enter) its wait
    bool added_ = false;
    bool done_ = false;
    bool headDone_ = false;
    bool paused_ = false;
    std::uint32_t error_ = 0;
    int status_ = 0;
    std::string version_, reason_;
    Headers headers_;
    std::string url_;
    std::string body_;        // received and not yet read
    std::size_t bodyPos_ = 0;
    long long lastUp_ = 0, lastDown_ = 0;
    long long lastActivity_ = 0;  // steady clock, ms
    long long deadline_ = 0;      // steady clock, ms; 0: none
    char errorText_[256] = {};    // curl's message of a failed transfer (CURL_ERROR_SIZE)
    bool connected_ = false;
    int redirects_ = 0;
};

std::uint32_t MapCurlError(int curlCode, long verifyResult);
const std::string& ExtraCaFile();

} // namespace inet::detail
