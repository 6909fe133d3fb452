// Frames of the session protocol (layout in qvs/wire.h).
#include "qvs/wire.h"

#include <charconv>

namespace qvs::wire {
namespace {

// Turns messages into length-prefixed frames and back, and splits and joins texts at kUnitSep.
// Numbers are little-endian. After the length header a payload holds type (1 byte), id (4) and
// field count (2), then for each field a name length (1), the name, a value length (4) and the
// value. Encode writes this layout and DecodePayload reads it through Reader, so a change to one
// needs the same change in the other. FrameSize tells a buffering caller whether a complete frame
// has arrived.
void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint32_t GetU32(const unsigned char* p) {
    // The bytes are widened to unsigned 32 bits before shifting; as plain int, a top byte of 0x80
    // or more would run into the sign bit.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// A reader over the payload that refuses to go past its end.
struct Reader {
    const unsigned char* p;
    std::size_t left;
    bool Take(std::size_t n, const unsigned char** at) {
        // Comparing with what is left, rather than adding to p, cannot overflow. A refused Take
        // changes nothing.
        if (n > left)
            return false;
        *at = p;
        p += n;
        left -= n;
        return true;
    }
};

} // namespace

// DecodePayload rejects types outside this range, so a new message type must be covered here too.
bool IsKnownType(std::uint8_t t) { return t >= 1 && t <= 11; }

void Message::Add(std::string_view name, std::string_view value) {
    // Names may repeat; Find then returns the first one added.
    fields.emplace_back(std::string(name), std::string(value));
}

void Message::AddInt(std::string_view name, long long value) { Add(name, std::to_string(value)); }

// The view points into the stored value, so it must not be used after the fields change or the
// message is gone.
std::optional<std::string_view> Message::Find(std::string_view name) const {
    for (const auto& f : fields)
        if (f.first == name)
            return std::string_view(f.second);
    return std::nullopt;
}

// A missing field and an empty one look the same here; Find tells them apart.
std::string Message::Text(std::string_view name) const {
    auto v = Find(name);
    return v ? std::string(*v) : std::string();
}

long long Message::Int(std::string_view name, long long fallback) const {
    auto v = Find(name);
    if (!v || v->empty())
        return fallback;
    long long n = 0;
    auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
    // The whole value must be a number: "12x", "+5" and values too large for long long give the
    // fallback.
    if (ec != std::errc() || end != v->data() + v->size())
        return fallback;
    return n;
}

std::string Encode(const Message& m) {
    if (m.fields.size() > kMaxFields)
        return {};
    std::string out;
    // Room for the header, whose length is filled in last, when the payload size is known.
    out.resize(kHeaderSize);
    out.push_back(static_cast<char>(m.type));
    PutU32(out, m.id);
    PutU16(out, static_cast<std::uint16_t>(m.fields.size()));
    for (const auto& [name, value] : m.fields) {
        // The name length has to fit its single byte, and DecodePayload refuses empty names as
        // well.
        if (name.empty() || name.size() > 255 || value.size() > kMaxValue)
            return {};
        out.push_back(static_cast<char>(name.size()));
        out += name;
        PutU32(out, static_cast<std::uint32_t>(value.size()));
        out += value;
        if (out.size() - kHeaderSize > kMaxPayload)
            return {};
    }
    // One field "a" with value "hi" gives 7 + 1 + 1 + 4 + 2 = 15.
    std::uint32_t len = static_cast<std::uint32_t>(out.size() - kHeaderSize);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((len >> (8 * i)) & 0xFF);
    return out;
}

std::optional<Message> DecodePayload(std::string_view payload, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<Message> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (payload.size() > kMaxPayload)
        return fail("message too long");
    Reader r{reinterpret_cast<const unsigned char*>(payload.data()), payload.size()};
    const unsigned char* at = nullptr;
    if (!r.Take(7, &at))
        return fail("message header truncated");
    if (!IsKnownType(at[0]))
        return fail("unknown message type");
    Message m;
    m.type = static_cast<Type>(at[0]);
    m.id = GetU32(at + 1);
    std::size_t count = std::size_t(at[5]) | std::size_t(at[6]) << 8;
    // Checked before reserve, so a bad count cannot ask for a huge allocation.
    if (count > kMaxFields)
        return fail("too many fields");
    m.fields.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!r.Take(1, &at))
            return fail("field truncated");
        std::size_t nameLen = at[0];
        if (nameLen == 0)
            return fail("empty field name");
        const unsigned char* name = nullptr;
        // The order matters: name bytes first, then the value's length. The second Take overwrites
        // at, so nameLen was copied out before.
        if (!r.Take(nameLen, &name) || !r.Take(4, &at))
            return fail("field truncated");
        std::size_t valueLen = GetU32(at);
        if (valueLen > kMaxValue)
            return fail("field value too long");
        const unsigned char* value = nullptr;
        if (!r.Take(valueLen, &value))
            return fail("field truncated");
        m.fields.emplace_back(std::string(reinterpret_cast<const char*>(name), nameLen),
                              std::string(reinterpret_cast<const char*>(value), valueLen));
    }
    if (r.left != 0)
        return fail("bytes after the last field");
    return m;
}

// Gives -1 for a length above the limit, 0 while bytes are still missing, else header plus
// payload, the number of bytes to consume.
long long FrameSize(std::string_view buffer, std::string* error) {
    if (buffer.size() < kHeaderSize)
        return 0;
    std::uint32_t len = GetU32(reinterpret_cast<const unsigned char*>(buffer.data()));
    if (len > kMaxPayload) {
        if (error)
            *error = "frame too long";
        return -1;
    }
    std::size_t total = kHeaderSize + len;
    return buffer.size() >= total ? static_cast<long long>(total) : 0;
}

std::vector<std::string> SplitUnits(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(kUnitSep, start);
        if (end == std::string_view::npos) {
            // The rest after the last separator is always a part, so an empty text gives one empty
            // part, and two adjacent separators give an empty part between them.
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// An empty list and a list of one empty string both give an empty text. Parts that contain
// kUnitSep do not survive a later SplitUnits.
std::string JoinUnits(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out.push_back(kUnitSep);
        out += parts[i];
    }
    return out;
}

} // namespace qvs::wire
