// Fuzzes what the message service does with the message server's bytes: the
// frames read one after the other from the stream, and the rows and query
// answers read from them; a frame that parses is encoded again and must
// decode to the same fields.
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
        qvmsg::RowsFrame rows;
        qvmsg::AnswerFrame answer;
        if (qvmsg::ParseRows(f, rows) && rows.first < 1)
            std::abort();
        if (qvmsg::ParseAnswer(f, answer) && answer.length > 0 &&
            answer.records.size() % static_cast<std::size_t>(answer.length) != 0)
            std::abort();
        std::string again = qvmsg::EncodeFrame(f);
        qvmsg::Frame back;
        if (qvmsg::DecodeFrame(again, back, used) != qvmsg::Decode::Ok || used != again.size() ||
            back.fields != f.fields || back.op != f.op)
            std::abort();
    }
    return 0;
}
