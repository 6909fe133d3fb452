// Fuzzes what the account-query service does with the query server's bytes:
// frames from the stream and query answers with their items; every item's
// header and records must add up to what its lengths and count say.
#include "qvnotice/msgwire.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    while (!in.empty()) {
        qvmsg::Frame f;
        std::size_t used = 0;
        if (qvmsg::DecodeFrame(in, f, used) != qvmsg::Decode::Ok)
            break;
        in.remove_prefix(used);
        qvmsg::QueryFrame q;
        if (!qvmsg::ParseQuery(f, q))
            continue;
        for (const auto& item : q.items) {
            if (item.code.size() != 4 || item.header.size() != static_cast<std::size_t>(item.headerLength) ||
                item.records.size() != static_cast<std::size_t>(item.recordLength) * static_cast<std::size_t>(item.count))
                std::abort();
        }
    }
    return 0;
}
