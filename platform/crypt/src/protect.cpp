/*
 * Seals a string under keys derived from the user's key file and opens it again. Both directions
 * load the user key, split it in Derive into a key id and a data key, and give GCM the blob's head
 * plus the entropy as associated data. Sealing may create the key file; opening never does. The
 * output is emptied first and filled only on success.
 */
#include "crypt/protect.h"
#include "crypt/crypto.h"
#include "crypt/userkey.h"
#include "win32/files.h"

#include <cstdint>
#include <cstring>

namespace crypto {

namespace {

constexpr char kMagic[8] = {'S', 'V', 'P', 'R', 'O', 'T', '0', '1'};
constexpr std::size_t kIdSize = 8;
constexpr std::size_t kHeadSize = sizeof kMagic + kIdSize;
// 16 + 12 + 16 = 44 bytes, so 5 bytes of plain text make a 49-byte blob and an empty text makes
// the smallest one, 44.
constexpr std::size_t kOverhead = kHeadSize + kGcmNonceSize + kGcmTagSize;
constexpr char kIdLabel[] = "protect key id";
constexpr char kDataLabel[] = "protect data key";

void SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

struct Derived {
    std::uint8_t id[kIdSize];
    Key256 dataKey;
};

// Separate labels give unrelated values from one key, so the id can stand readable in the blob
// without giving away the data key. Changing a label makes existing blobs unreadable.
Derived Derive(const Key256& key) {
    Derived d;
    std::uint8_t mac[32];
    HmacSha256(key, kIdLabel, sizeof kIdLabel - 1, nullptr, 0, mac);
    std::memcpy(d.id, mac, kIdSize);
    HmacSha256(key, kDataLabel, sizeof kDataLabel - 1, nullptr, 0, d.dataKey.data());
    return d;
}

// The head has a fixed length, so head and entropy cannot run into each other ambiguously.
std::string Aad(const char* head, std::string_view entropy) {
    std::string aad(head, kHeadSize);
    aad.append(entropy);
    return aad;
}

} // namespace

std::string ProtectKeyPath() { return win32::HomeFolder() + "/protect.key"; }

bool ProtectData(std::string_view plain, std::string& blob, std::string* error, std::string_view entropy) {
    blob.clear();
    Key256 key;
    if (!LoadUserKey(ProtectKeyPath(), true, key, error, "protection key"))
        return false;
    Derived d = Derive(key);
    std::string out(kOverhead + plain.size(), '\0');
    char* p = out.data();
    std::memcpy(p, kMagic, sizeof kMagic);
    std::memcpy(p + sizeof kMagic, d.id, kIdSize);
    auto* nonce = reinterpret_cast<std::uint8_t*>(p + kHeadSize);
    if (!RandomBytes(nonce, kGcmNonceSize)) {
        SetError(error, "no random bytes to protect data");
        return false;
    }
    // Magic and id must already be in place, since Aad reads them from the buffer.
    GcmSeal(d.dataKey, nonce, Aad(p, entropy), plain, nonce + kGcmNonceSize);
    blob.swap(out);
    return true;
}

bool UnprotectData(std::string_view blob, std::string& plain, std::string* error, std::string_view entropy) {
    plain.clear();
    if (blob.size() < kOverhead || std::memcmp(blob.data(), kMagic, sizeof kMagic) != 0) {
        SetError(error, "not protected data");
        return false;
    }
    Key256 key;
    // A newly made key could not open an existing blob, so none is created here.
    if (!LoadUserKey(ProtectKeyPath(), false, key, error, "protection key"))
        return false;
    Derived d = Derive(key);
    // Checked before deciphering so that a different key gets its own error text instead of
    // counting as damage.
    if (std::memcmp(blob.data() + sizeof kMagic, d.id, kIdSize) != 0) {
        SetError(error, "the data were protected with another user's key");
        return false;
    }
    const auto* nonce = reinterpret_cast<const std::uint8_t*>(blob.data() + kHeadSize);
    if (!GcmOpen(d.dataKey, nonce, Aad(blob.data(), entropy), nonce + kGcmNonceSize, blob.size() - kOverhead,
                 plain)) {
        SetError(error, "the protected data were altered or damaged");
        return false;
    }
    return true;
}

} // namespace crypto
