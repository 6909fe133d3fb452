/*
 * Wraps nettle's digests, RC4 and PBKDF2, and adds hexadecimal and Base64 text forms, random bytes
 * from the system and a comparison for secrets. Input comes in as views or raw buffers, and
 * failure shows as false or an empty string. RandomBytes alone keeps changing state between calls:
 * a block per thread and a process-wide generation counter that a fork handler advances.
 * DeriveRc4Key cuts a key out of a hash value in a form that Rc4Apply accepts.
 */
#include "crypt/crypto.h"
#include "rc4_key.h"

#include <nettle/arcfour.h>
#include <nettle/md5.h>
#include <nettle/pbkdf2.h>
#include <nettle/sha1.h>
#include <nettle/sha2.h>

#include <pthread.h>
#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace crypto {

Md5Digest Md5(std::string_view data) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, data.size(), reinterpret_cast<const uint8_t*>(data.data()));
    Md5Digest d;
    md5_digest(&ctx, d.size(), d.data());
    return d;
}

Sha1Digest Sha1(std::string_view data) {
    sha1_ctx ctx;
    sha1_init(&ctx);
    sha1_update(&ctx, data.size(), reinterpret_cast<const uint8_t*>(data.data()));
    Sha1Digest d;
    sha1_digest(&ctx, d.size(), d.data());
    return d;
}

Sha256Digest Sha256(std::string_view data) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, data.size(), reinterpret_cast<const uint8_t*>(data.data()));
    Sha256Digest d;
    sha256_digest(&ctx, d.size(), d.data());
    return d;
}

// Hashes `text` up to its terminating NUL. `size` is the room in `digest`: exactly 16 bytes are
// written and any beyond them stay untouched.
bool EncryptMD5(const char* text, std::uint8_t* digest, std::size_t size) {
    if (!text || !digest || size < 16) return false;
    Md5Digest d = Md5(text);
    std::memcpy(digest, d.data(), d.size());
    return true;
}

// Two digits per byte with leading zeros kept, so byte 0x0A gives "0a" and the result is always
// size * 2 long.
std::string HexLower(const void* bytes, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(digits[p[i] >> 4]);
        out.push_back(digits[p[i] & 15]);
    }
    return out;
}

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet: 'a' gives 26, '0' gives 52. White space and '=' also give -1, so the
// decoder has to deal with them before it calls this.
int DecodeChar(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups of four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes make 24 bits, cut into four 6-bit indexes: "Man" is 0x4D616E, giving 19, 22,
        // 5, 46 and so "TWFu".
        std::uint32_t v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    // One or two bytes left over are filled up with zero bits to 12 or 18: "M" becomes "TQ==" and
    // "Ma" becomes "TWE=".
    std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        std::uint32_t v = p[i] << 16;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out += "==";
    } else if (rest == 2) {
        std::uint32_t v = (p[i] << 16) | (p[i + 1] << 8);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

// Strict apart from white space, which is skipped anywhere: a foreign character, an incomplete
// group or non-zero filler bits make it fail with `out` empty. Each byte string therefore has one
// accepted spelling, white space aside. Empty text decodes to an empty string and succeeds.
bool Base64Decode(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    std::uint32_t acc = 0;
    int count = 0;    // characters in the current group
    int padding = 0;  // '=' seen
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            // Padding only in the last two places of a group.
            if (count < 2) { out.clear(); return false; }
            ++padding;
            ++count;
            if (count == 4) {
                // With one '=' the three characters left 18 bits in acc: two bytes and 2 filler
                // bits. With two '=' there are 12 bits: one byte and 4 filler bits. "TR==" is
                // refused because R is 17, which leaves filler bits of 1.
                if (padding == 1) {
                    out.push_back(static_cast<char>((acc >> 10) & 0xff));
                    out.push_back(static_cast<char>((acc >> 2) & 0xff));
                    if (acc & 3) { out.clear(); return false; }
                } else {
                    out.push_back(static_cast<char>((acc >> 4) & 0xff));
                    if (acc & 15) { out.clear(); return false; }
                }
                count = 0;
                acc = 0;
            }
            continue;
        }
        int v = DecodeChar(c);
        // `padding` is not reset when a group ends, so data after a '=' is refused even in a new
        // group: "TQ==TQ==" fails at the second T.
        if (v < 0 || padding > 0) { out.clear(); return false; }
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<char>((acc >> 16) & 0xff));
            out.push_back(static_cast<char>((acc >> 8) & 0xff));
            out.push_back(static_cast<char>(acc & 0xff));
            count = 0;
            acc = 0;
        }
    }
    // The text ended inside a group, as "TWE" does without its '='.
    if (count != 0) { out.clear(); return false; }
    return true;
}

// RC4 XORs a key stream onto the data, so the same call with the same key also deciphers. Every
// call starts the stream from its beginning. The key is checked first, so a bad key fails even for
// zero bytes; null `data` is accepted only with size 0.
bool Rc4Apply(std::string_view key, std::uint8_t* data, std::size_t size) {
    if (key.empty() || key.size() > ARCFOUR_MAX_KEY_SIZE) return false;
    if (size == 0) return true;
    if (!data) return false;
    arcfour_ctx ctx;
    detail::Rc4SetKey(&ctx, key.size(), reinterpret_cast<const uint8_t*>(key.data()));
    arcfour_crypt(&ctx, size, data, data);
    // The key stream's state is not left behind on the stack.
    volatile std::uint8_t* state = reinterpret_cast<volatile std::uint8_t*>(&ctx);
    for (std::size_t i = 0; i < sizeof ctx; ++i)
        state[i] = 0;
    return true;
}

// Returns key bytes followed by salt, or an empty string when the length is not allowed or the
// hash is too short. With 40 bits and a 16-byte hash, bytes 0 to 4 are the key and 11 salt bytes
// follow, either zeros or hash bytes 5 to 15. `noSalt` wins over `saltFromHash`, and 128 bits
// leave no room for salt.
std::string DeriveRc4Key(std::string_view hashValue, unsigned keyBits, bool noSalt, bool saltFromHash) {
    if (keyBits < 40 || keyBits > 128 || keyBits % 8 != 0) return {};
    std::size_t keyBytes = keyBits / 8;
    if (hashValue.size() < keyBytes) return {};
    std::string key(hashValue.substr(0, keyBytes));
    std::size_t saltBytes = noSalt ? 0 : (128 - keyBits) / 8;
    if (saltBytes == 0) return key;
    if (saltFromHash) {
        if (hashValue.size() < keyBytes + saltBytes) return {};
        key.append(hashValue.substr(keyBytes, saltBytes));
    } else {
        key.append(saltBytes, '\0');
    }
    return key;
}

namespace {

// Reads `size` bytes from the system's random source.
bool SystemRandom(std::uint8_t* p, std::size_t size) {
    while (size > 0) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, hence the
        // loop.
        ssize_t n = getrandom(p, size, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Small requests (a log record's nonce, a salt) are served from a per-thread
// block of the system's random bytes instead of a system call each. Bytes
// handed out are wiped from the block. A forked child never hands out its
// parent's bytes: the fork bumps a generation, and a block of an older
// generation is thrown away.
constexpr std::size_t kBlock = 256;
// Must not exceed kBlock: a request is served from one block, so a freshly filled block has to be
// able to hold it.
constexpr std::size_t kServedFromBlock = 64;

std::atomic<unsigned> g_generation{0};

// Runs in the child, which has only the forking thread at that point, so relaxed ordering is
// enough.
void BumpGeneration() { g_generation.fetch_add(1, std::memory_order_relaxed); }

struct RandomBlock {
    std::uint8_t bytes[kBlock];
    std::size_t left = 0;  // unused bytes, at the block's end
    unsigned generation = 0;
    ~RandomBlock() { std::memset(bytes, 0, sizeof bytes); }
};

} // namespace

bool RandomBytes(void* buffer, std::size_t size) {
    auto* p = static_cast<std::uint8_t*>(buffer);
    if (size > kServedFromBlock) return SystemRandom(p, size);
    // The fork handler is registered before any block is filled; otherwise a child could not tell
    // that its copy of a block is the parent's.
    static std::once_flag once;
    std::call_once(once, [] { pthread_atfork(nullptr, nullptr, BumpGeneration); });
    thread_local RandomBlock block;
    unsigned generation = g_generation.load(std::memory_order_relaxed);
    if (block.generation != generation) {
        std::memset(block.bytes, 0, sizeof block.bytes);
        block.left = 0;
        block.generation = generation;
    }
    // A remainder that is too small is dropped, not joined to new bytes: with 10 left and 12
    // wanted, the whole block is refilled.
    if (block.left < size) {
        if (!SystemRandom(block.bytes, kBlock)) return false;
        block.left = kBlock;
    }
    // Bytes are served from the front: after a 12-byte request on a full block `left` is 244, so
    // the next one starts at offset 12.
    std::uint8_t* from = block.bytes + (kBlock - block.left);
    std::memcpy(p, from, size);
    std::memset(from, 0, size);
    block.left -= size;
    return true;
}

// Returns raw bytes, not text. The same password, salt, iterations and size are needed to get the
// same value again, so a caller that checks passwords must keep the last three.
std::string PasswordHash(std::string_view password, std::string_view salt, unsigned iterations, std::size_t size) {
    if (iterations == 0 || size == 0) return {};
    std::string out(size, '\0');
    pbkdf2_hmac_sha256(password.size(), reinterpret_cast<const std::uint8_t*>(password.data()), iterations,
                       salt.size(), reinterpret_cast<const std::uint8_t*>(salt.data()), out.size(),
                       reinterpret_cast<std::uint8_t*>(out.data()));
    return out;
}

// Looks at every byte whatever differs, so the time taken does not tell where the first difference
// lies. Only a difference in length returns early.
bool SameBytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace crypto
