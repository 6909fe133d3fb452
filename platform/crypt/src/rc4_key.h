#pragma once
// The RC4 key schedule into nettle's state. nettle's own arcfour_set_key
// repeats the key with a division per step (256 of them), which costs more than
// enciphering a short message; this walks the key with a wrapping index and
// leaves exactly the same state.
#include <nettle/arcfour.h>

#include <cstddef>
#include <cstdint>

namespace crypto::detail {

// `length` is 1 to ARCFOUR_MAX_KEY_SIZE (the callers check it).
inline void Rc4SetKey(arcfour_ctx* ctx, std::size_t length, const std::uint8_t* key) {
    for (unsigned i = 0; i < 256; ++i)
        ctx->S[i] = static_cast<std::uint8_t>(i);
    std::uint8_t j = 0;
    std::size_t k = 0;
    for (unsigned i = 0; i < 256; ++i) {
        j = static_cast<std::uint8_t>(j + ctx->S[i] + key[k]);
        std::uint8_t t = ctx->S[i];
        ctx->S[i] = ctx->S[j];
        ctx->S[j] = t;
        if (++k == length)
            k = 0;
    }
    ctx->i = 0;
    ctx->j = 0;
}

} // namespace crypto::detail
