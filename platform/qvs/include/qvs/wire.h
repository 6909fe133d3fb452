#pragma once
// The session protocol between the session library and its server: frames
// over one TCP connection on loopback.
//
// Frame:   u32 little-endian payload length (at most kMaxPayload), payload.
// Payload: u8 message type, u32 LE request id, u16 LE field count, then each
//          field as u8 name length (1..255), name bytes, u32 LE value length
//          (at most kMaxValue), value bytes. Nothing may follow the last field.
//
// A request carries a request id other than 0; its answer carries the same id.
// A frame that the server sends on its own (a push) has id 0. Names are ASCII
// keys, values any bytes. Decoding checks every length against what is left
// and reports the first fault as a text; it never reads past the input.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qvs::wire {

inline constexpr std::size_t kMaxPayload = 1u << 20;  // 1 MiB
inline constexpr std::size_t kMaxValue = 256u * 1024u;
inline constexpr std::size_t kMaxFields = 8192;
inline constexpr std::size_t kHeaderSize = 4;

enum class Type : std::uint8_t {
    Login = 1,        // user, password, mac, extra, app, version
    LoginResult = 2,  // code, error, token, and the session's data
    Resume = 3,       // user, token: takes up a session on another server
    Logout = 4,
    Ack = 5,          // code, error
    ChangePassword = 6,  // old, new
    Ping = 7,
    Pong = 8,
    Fetch = 9,        // what ("update", "version", "message"), and its arguments
    Data = 10,        // the answer of Fetch
    Push = 11,        // code (notification), type, text
};

bool IsKnownType(std::uint8_t t);

struct Message {
    Type type = Type::Ping;
    std::uint32_t id = 0;
    std::vector<std::pair<std::string, std::string>> fields;

    Message() = default;
    Message(Type t, std::uint32_t requestId = 0) : type(t), id(requestId) {}

    void Add(std::string_view name, std::string_view value);
    void AddInt(std::string_view name, long long value);
    // The first field of that name; nullopt when absent.
    std::optional<std::string_view> Find(std::string_view name) const;
    std::string Text(std::string_view name) const;
    // The field as a decimal number; `fallback` when absent or not a number.
    long long Int(std::string_view name, long long fallback = 0) const;
};

// The whole frame (header and payload); empty when the message is too big.
std::string Encode(const Message& m);

// Decodes one payload (without the 4-byte header).
std::optional<Message> DecodePayload(std::string_view payload, std::string* error);

// How much of `buffer` the next frame takes: 0 when more bytes are needed,
// the frame's size when it is complete; -1 (with `error`) when its length is
// beyond kMaxPayload.
long long FrameSize(std::string_view buffer, std::string* error);

// Splits the record fields joined by kUnitSep.
inline constexpr char kUnitSep = '\x1f';
std::vector<std::string> SplitUnits(std::string_view text);
std::string JoinUnits(const std::vector<std::string>& parts);

} // namespace qvs::wire
