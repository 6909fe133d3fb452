// Fuzzes the simulated HTTP server's reader of a request: the request line,
// the headers and the announced body length, as the server reads them from
// the bytes before the first blank line. On every input: no fault; a request
// it takes has a method and target without spaces, a path and query that
// make up the target, and header names without ':'.
#include "httpd/http_server.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t end = input.find("\r\n\r\n");
    const std::string_view head = input.substr(0, end);
    sim::HttpRequest req;
    const int status = sim::ParseRequestHead(head, req);
    Check(status == 0 || status == 400);
    if (status != 0)
        return 0;
    Check(!req.method.empty() && req.method.find(' ') == std::string::npos);
    Check(!req.target.empty() && req.target.find(' ') == std::string::npos);
    Check(req.version == "HTTP/1.1" || req.version == "HTTP/1.0");
    Check(req.query.empty() ? req.path == req.target || req.path + "?" == req.target
                            : req.path + "?" + req.query == req.target);
    for (const auto& [name, value] : req.headers) {
        Check(!name.empty() && name.find(':') == std::string::npos);
        Check(req.HasHeader(name));
    }
    std::size_t length = 0;
    const int lengthStatus = sim::ParseBodyLength(req, length);
    Check(lengthStatus == 0 || lengthStatus == 400 || lengthStatus == 411);
    Check(lengthStatus == 0 || length == 0);
    if (lengthStatus == 0 && req.Header("Content-Length").empty())
        Check(length == 0);
    return 0;
}
