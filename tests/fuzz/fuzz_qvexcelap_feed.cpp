// Fuzzes the spreadsheet feed's reading of a socket's bytes: the frame
// splitter (fed in two pieces), the request parser and the message parser.
#include "qvexcelap/feed.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* p = reinterpret_cast<const char*>(data);
    const size_t cut = size ? data[0] % (size + 1) : 0;
    qvfeed::FrameReader reader;
    reader.Feed(p, cut);
    std::string frame;
    for (int round = 0; round < 2; ++round) {
        for (;;) {
            if (reader.Next(frame) != qvfeed::FrameReader::Result::Frame) break;
            qvfeed::Request r;
            std::string error;
            if (qvfeed::ParseRequest(frame, r, error)) {
                std::string again;
                qvfeed::Request back;
                if (!qvfeed::ParseRequest(qvfeed::FormatRequest(r), back, again)) __builtin_trap();
            }
            qvfeed::Message m;
            (void)qvfeed::ParseMessage(frame, m);
        }
        if (round == 0) reader.Feed(p + cut, size - cut);
    }
    qvfeed::Request r;
    std::string error;
    (void)qvfeed::ParseRequest(std::string_view(p, size), r, error);
    return 0;
}
