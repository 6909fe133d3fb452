// Fuzzes what the session library does with bytes from a session server: the
// frame lengths, the payload decoder and the reader of a login answer into
// the session's data (records cut to their fields, groups, rights).
#include "qvs/wire.h"
#include "session.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    qvs::SessionData session;
    // The input as a stream of frames, as the reader thread sees it.
    std::string_view rest = input;
    while (!rest.empty()) {
        std::string error;
        long long frame = qvs::wire::FrameSize(rest, &error);
        if (frame <= 0)
            break;
        auto m = qvs::wire::DecodePayload(rest.substr(qvs::wire::kHeaderSize, frame - qvs::wire::kHeaderSize), &error);
        if (m) {
            qvs::ReadSessionData(*m, session);
            std::string again = qvs::wire::Encode(*m);
            auto back = qvs::wire::DecodePayload(std::string_view(again).substr(qvs::wire::kHeaderSize), &error);
            if (!back || back->fields != m->fields)
                __builtin_trap();  // what decodes must encode and decode the same
        }
        rest.remove_prefix(static_cast<std::size_t>(frame));
    }
    // The input as one payload.
    std::string error;
    if (auto m = qvs::wire::DecodePayload(input, &error))
        qvs::ReadSessionData(*m, session);
    if (session.currentGroup >= static_cast<int>(session.groups.size()))
        __builtin_trap();
    return 0;
}
