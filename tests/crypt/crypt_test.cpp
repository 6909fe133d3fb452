/*
 * Compares the hash, Base64, RC4 and random helpers with fixed answers, then drives the
 * CryptoAPI-style calls that work on provider, hash and key handles. The WinCrypt fixture opens
 * one provider context for each test and releases it afterwards; its Encipher helper runs the
 * chain from hash to derived key to cipher text on that context. The cipher text fe3ba720415b is
 * the expected answer of the one-call, split and threaded runs alike, so a change in key
 * derivation fails several tests together. Where the reason for a failure matters,
 * crypto::LastError is read straight after the failing call. The random test stands apart and uses
 * threads and a forked process.
 */
#include "crypt/crypto.h"
#include "crypt/wincrypt.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Passes pointer and size, so zero bytes inside a key or cipher text are shown like others instead
// of ending the text.
std::string Hex(const std::string& s) { return crypto::HexLower(s.data(), s.size()); }

// Takes two digits a time: "5f4d" gives the bytes 0x5f and 0x4d. An odd last digit is dropped, and
// std::stoi throws when a pair does not start with a hex digit.
std::string Unhex(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

struct DigestCase { const char* text; const char* md5; const char* sha1; };

TEST(Crypto, Sha256KnownAnswers) {
    // The long text has 56 bytes. Padding adds at least 9 more (one marker byte, eight for the
    // length), which makes 65 and so forces a second 64-byte block; the shorter texts fit in one.
    const std::pair<const char*, const char*> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(crypto::HexLower(crypto::Sha256(text)), digest) << text;
}

TEST(Crypto, Md5AndSha1KnownAnswers) {
    const DigestCase cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0", "c12252ceda8be8994d5fa0290a47231c1d16aae3"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(crypto::HexLower(crypto::Md5(c.text)), c.md5) << c.text;
        EXPECT_EQ(crypto::HexLower(crypto::Sha1(c.text)), c.sha1) << c.text;
    }
    std::uint8_t digest[16];
    ASSERT_TRUE(crypto::EncryptMD5("abc", digest, sizeof digest));
    EXPECT_EQ(crypto::HexLower(digest, 16), "900150983cd24fb0d6963f7d28e17f72");
    // The last argument is the room in the buffer. MD5 gives 16 bytes, so 15 must fail, and a null
    // text must fail even with enough room.
    EXPECT_FALSE(crypto::EncryptMD5("abc", digest, 15));
    EXPECT_FALSE(crypto::EncryptMD5(nullptr, digest, 16));
}

// PBKDF2-HMAC-SHA256 known answers (RFC 7914's vectors for c = 1 and 2),
// the slow hash's edge cases and the comparison of equal and unequal bytes.
TEST(Crypto, PasswordHashKnownAnswersAndSameBytes) {
    const struct {
        unsigned rounds;
        const char* hex;
    } cases[] = {
        {1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
    };
    for (const auto& c : cases) {
        const std::string h = crypto::PasswordHash("password", "salt", c.rounds);
        EXPECT_EQ(crypto::HexLower(h.data(), h.size()), c.hex) << c.rounds;
    }
    // PBKDF2 needs at least one iteration, so 0 rounds gives an empty string in place of a hash,
    // and a caller has to check for it.
    EXPECT_TRUE(crypto::PasswordHash("password", "salt", 0).empty());
    // The fourth argument is the output length in bytes; left out, it is 32, as the 64 hex digits
    // above show.
    EXPECT_EQ(crypto::PasswordHash("password", "salt", 1, 16).size(), 16u);
    EXPECT_TRUE(crypto::SameBytes("abc", "abc"));
    EXPECT_TRUE(crypto::SameBytes("", ""));
    EXPECT_FALSE(crypto::SameBytes("abc", "abd"));
    // A common beginning is not enough: lengths 3 and 4 already make the two unequal.
    EXPECT_FALSE(crypto::SameBytes("abc", "abcd"));
}

TEST(Crypto, Base64RoundTripAndRejects) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"}, {"ab", "YWI="},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(crypto::Base64Encode(plain), encoded);
        std::string back;
        ASSERT_TRUE(crypto::Base64Decode(encoded, back)) << encoded;
        EXPECT_EQ(back, plain);
    }
    // The length 5 must be given: the first byte is zero, and a string built from the bare literal
    // would end there and be empty.
    std::string binary("\x00\xff\xfe\x80\x7f", 5), back;
    ASSERT_TRUE(crypto::Base64Decode(crypto::Base64Encode(binary), back));
    EXPECT_EQ(back, binary);
    ASSERT_TRUE(crypto::Base64Decode("Zm9v\r\nYmFy", back));
    EXPECT_EQ(back, "foobar");
    // Rejected forms include a length that is no multiple of four, padding in the wrong place and
    // a character outside the alphabet. "Zh==" is subtler: one byte uses only the top two bits of
    // the second character, and h is 33 (100001), so the unused low bits are not zero; g is 32
    // (100000), which makes "Zg==" the valid form.
    for (const char* bad : {"Zm9", "Zm9v=", "Z===", "Zm=v", "Zm9v!", "Zh==", "YWI=YWI="}) {
        // Filled beforehand so that the check below proves a failed decode empties the output.
        back = "x";
        EXPECT_FALSE(crypto::Base64Decode(bad, back)) << bad;
        EXPECT_TRUE(back.empty());
    }
}

// Key stream of RC4, from RFC 6229 (keys 0x0102030405 and 0x0102...10).
TEST(Crypto, Rc4Rfc6229) {
    struct Case { std::string key; size_t offset; const char* stream; };
    const std::string key40 = Unhex("0102030405");
    const std::string key128 = Unhex("0102030405060708090a0b0c0d0e0f10");
    const Case cases[] = {
        {key40, 0, "b2396305f03dc027ccc3524a0a1118a8"},
        {key40, 16, "6982944f18fc82d589c403a47a0d0919"},
        {key40, 240, "28cb1132c96ce286421dcaadb8b69eae"},
        {key40, 256, "1cfcf62b03eddb641d77dfcf7f8d8c93"},
        {key40, 4096, "ff25b58995996707e51fbdf08b34d875"},
        {key128, 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
        {key128, 240, "065902e4b620f6cc36c8589f66432f2b"},
    };
    for (const auto& c : cases) {
        // RC4 combines data and key stream by XOR, so enciphering zeros yields the key stream
        // itself. The buffer has to begin at position 0 and run past the offset: for offset 4096
        // it holds 4112 bytes, of which the last 16 are compared.
        std::vector<std::uint8_t> zeros(c.offset + 16, 0);
        ASSERT_TRUE(crypto::Rc4Apply(c.key, zeros.data(), zeros.size()));
        EXPECT_EQ(crypto::HexLower(zeros.data() + c.offset, 16), c.stream) << c.offset;
    }
    std::uint8_t b = 0;
    EXPECT_FALSE(crypto::Rc4Apply("", &b, 1));
}

TEST(Crypto, DeriveRc4KeyLayout) {
    std::string md5 = Unhex("5f4dcc3b5aa765d61d8327deb882cf99");
    // 40 bits take the first 5 bytes of the hash value, and 11 zero bytes fill the key up to 16.
    // The third argument leaves the filling out, giving a 5-byte key; the fourth keeps the hash's
    // own bytes there instead of zeros.
    EXPECT_EQ(Hex(crypto::DeriveRc4Key(md5, 40)), "5f4dcc3b5a0000000000000000000000");
    EXPECT_EQ(Hex(crypto::DeriveRc4Key(md5, 40, true)), "5f4dcc3b5a");
    EXPECT_EQ(Hex(crypto::DeriveRc4Key(md5, 40, false, true)), "5f4dcc3b5aa765d61d8327deb882cf99");
    EXPECT_EQ(Hex(crypto::DeriveRc4Key(md5, 128)), "5f4dcc3b5aa765d61d8327deb882cf99");
    EXPECT_EQ(Hex(crypto::DeriveRc4Key(md5, 56)), "5f4dcc3b5aa765000000000000000000");
    // 36 and 44 bits are not whole bytes, and 136 bits would need 17 bytes from a 16-byte hash
    // value; each gives an empty key.
    EXPECT_TRUE(crypto::DeriveRc4Key(md5, 36).empty());
    EXPECT_TRUE(crypto::DeriveRc4Key(md5, 44).empty());
    EXPECT_TRUE(crypto::DeriveRc4Key(md5, 136).empty());
}

class WinCrypt : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no test works with a context that
    // was not opened.
    void SetUp() override {
        ASSERT_TRUE(CryptAcquireContext(&prov_, nullptr, nullptr, PROV_RSA_FULL,
                                        CRYPT_VERIFYCONTEXT | CRYPT_MACHINE_KEYSET));
    }
    void TearDown() override { EXPECT_TRUE(CryptReleaseContext(prov_, 0)); }

    // Enciphers `plain` with the 40-bit RC4 key derived from MD5(keyText).
    std::string Encipher(const std::string& keyText, std::string plain, DWORD flags = 0x00280000) {
        HCRYPTHASH hash = 0;
        HCRYPTKEY key = 0;
        // EXPECT is used throughout because the ASSERT macros return without a value and cannot
        // stand in a function that returns a string.
        EXPECT_TRUE(CryptCreateHash(prov_, CALG_MD5, 0, 0, &hash));
        EXPECT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>(keyText.data()), keyText.size(), 0));
        // The upper 16 bits of the flags hold the key length: 0x00280000 has 0x28, which is 40
        // bits.
        EXPECT_TRUE(CryptDeriveKey(prov_, CALG_RC4, hash, flags, &key));
        DWORD len = plain.size();
        // Works in place on the by-value copy, so the caller's text is unchanged. A stream cipher
        // does not lengthen the data, so the text's own size is enough room.
        EXPECT_TRUE(CryptEncrypt(key, 0, TRUE, 0, reinterpret_cast<BYTE*>(plain.data()), &len, plain.size()));
        EXPECT_EQ(len, plain.size());
        EXPECT_TRUE(CryptDestroyKey(key));
        EXPECT_TRUE(CryptDestroyHash(hash));
        return plain;
    }
    HCRYPTPROV prov_ = 0;
};

TEST_F(WinCrypt, HashParams) {
    HCRYPTHASH hash = 0;
    ASSERT_TRUE(CryptCreateHash(prov_, CALG_SHA1, 0, 0, &hash));
    // Data given in two calls must hash like "abc" given in one.
    ASSERT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>("ab"), 2, 0));
    ASSERT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>("c"), 1, 0));
    DWORD size = 0, len = sizeof size;
    ASSERT_TRUE(CryptGetHashParam(hash, HP_HASHSIZE, reinterpret_cast<BYTE*>(&size), &len, 0));
    EXPECT_EQ(size, 20u);
    EXPECT_EQ(len, 4u);
    BYTE value[20];
    len = 10;
    // With too little room the call fails but still sets len to the 20 bytes needed, so a caller
    // can make the buffer larger and ask again. A null buffer, further down, asks for the size
    // alone and succeeds.
    EXPECT_FALSE(CryptGetHashParam(hash, HP_HASHVAL, value, &len, 0));
    EXPECT_EQ(crypto::LastError(), static_cast<DWORD>(ERROR_MORE_DATA));
    EXPECT_EQ(len, 20u);
    len = 0;
    ASSERT_TRUE(CryptGetHashParam(hash, HP_HASHVAL, nullptr, &len, 0));
    EXPECT_EQ(len, 20u);
    ASSERT_TRUE(CryptGetHashParam(hash, HP_HASHVAL, value, &len, 0));
    EXPECT_EQ(crypto::HexLower(value, len), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Finished: no more data, the value stays readable.
    EXPECT_FALSE(CryptHashData(hash, reinterpret_cast<const BYTE*>("x"), 1, 0));
    EXPECT_EQ(crypto::LastError(), static_cast<DWORD>(NTE_BAD_HASH_STATE));
    ASSERT_TRUE(CryptGetHashParam(hash, HP_HASHVAL, value, &len, 0));
    EXPECT_EQ(crypto::HexLower(value, len), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_TRUE(CryptDestroyHash(hash));
}

// The key is the first 5 bytes of the MD5 value and 11 zero bytes of salt; the
// cipher texts were computed apart from this code.
TEST_F(WinCrypt, DerivedFortyBitRc4KnownAnswers) {
    // The explicit lengths 6 and 11 keep the closing zero byte in the enciphered data; 11 bytes
    // become 16 Base64 characters with one "=".
    EXPECT_EQ(Hex(Encipher("password", std::string("Hello\0", 6))), "fe3ba720415b");
    EXPECT_EQ(crypto::Base64Encode(Encipher("20260305-35-x", std::string("a=1&Enc=M1\0", 11))),
              "Ip1OJkSYYC2bzS8=");
    // Key length 0 means 40 bits for the base provider.
    EXPECT_EQ(Hex(Encipher("password", std::string("Hello\0", 6), 0)), "fe3ba720415b");
    // Without the salt the cipher text differs.
    EXPECT_NE(Hex(Encipher("password", std::string("Hello\0", 6), 0x00280000 | CRYPT_NO_SALT)),
              "fe3ba720415b");
}

TEST_F(WinCrypt, StreamContinuesUntilFinal) {
    HCRYPTHASH hash = 0;
    HCRYPTKEY key = 0;
    ASSERT_TRUE(CryptCreateHash(prov_, CALG_MD5, 0, 0, &hash));
    ASSERT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>("password"), 8, 0));
    ASSERT_TRUE(CryptDeriveKey(prov_, CALG_RC4, hash, 0x00280000, &key));
    BYTE a[3] = {'H', 'e', 'l'}, b[3] = {'l', 'o', 0};
    DWORD len = 3;
    // FALSE means more data follows, so the key keeps its place in the stream: "Hel" uses stream
    // bytes 0 to 2 and the next call 3 to 5, and the joined result equals that of a single call.
    ASSERT_TRUE(CryptEncrypt(key, 0, FALSE, 0, a, &len, 3));
    ASSERT_TRUE(CryptEncrypt(key, 0, TRUE, 0, b, &len, 3));
    EXPECT_EQ(crypto::HexLower(a, 3) + crypto::HexLower(b, 3), "fe3ba720415b");
    // After the final block the key starts afresh: decrypting gives the text back.
    ASSERT_TRUE(CryptDecrypt(key, 0, FALSE, 0, a, &len));
    ASSERT_TRUE(CryptDecrypt(key, 0, TRUE, 0, b, &len));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(a), 3) + std::string(reinterpret_cast<char*>(b), 3),
              std::string("Hello\0", 6));
    // Too small a buffer for CryptEncrypt.
    len = 3;
    // Three bytes of data in a buffer said to hold two.
    EXPECT_FALSE(CryptEncrypt(key, 0, TRUE, 0, a, &len, 2));
    EXPECT_TRUE(CryptDestroyKey(key));
    EXPECT_TRUE(CryptDestroyHash(hash));
}

TEST_F(WinCrypt, BadArgumentsAndHandles) {
    HCRYPTHASH hash = 0;
    HCRYPTKEY key = 0;
    HCRYPTPROV other = 0;
    EXPECT_FALSE(CryptCreateHash(prov_, 0x6610, 0, 0, &hash));  // AES is not a hash
    EXPECT_EQ(crypto::LastError(), static_cast<DWORD>(NTE_BAD_ALGID));
    EXPECT_FALSE(CryptAcquireContext(&other, nullptr, nullptr, 24, CRYPT_VERIFYCONTEXT));
    EXPECT_EQ(crypto::LastError(), static_cast<DWORD>(NTE_BAD_PROV_TYPE));
    EXPECT_FALSE(CryptAcquireContext(&other, nullptr, "No Such Provider", PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
    // The hash is valid, so the derivations below can only fail for their algorithm or key length.
    ASSERT_TRUE(CryptCreateHash(prov_, CALG_MD5, 0, 0, &hash));
    EXPECT_FALSE(CryptDeriveKey(prov_, 0x6610, hash, 0x00800000, &key));
    EXPECT_FALSE(CryptDeriveKey(prov_, CALG_RC4, hash, 0x00240000, &key));  // 36 bits
    EXPECT_FALSE(CryptDeriveKey(prov_, CALG_RC4, hash, 0x00880000, &key));  // 136 bits
    // Handles of the wrong kind and destroyed handles.
    EXPECT_FALSE(CryptDestroyKey(hash));
    EXPECT_EQ(crypto::LastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // Succeeds because the refused CryptDestroyKey left the hash alive. The variable keeps the old
    // handle value afterwards, which the next calls use to show that a destroyed handle is
    // refused.
    EXPECT_TRUE(CryptDestroyHash(hash));
    EXPECT_FALSE(CryptDestroyHash(hash));
    EXPECT_FALSE(CryptHashData(hash, reinterpret_cast<const BYTE*>("x"), 1, 0));
    EXPECT_EQ(crypto::LastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(CryptHashData(0, nullptr, 0, 0));
}

TEST_F(WinCrypt, RandomAndThreads) {
    BYTE a[32] = {}, b[32] = {};
    ASSERT_TRUE(CryptGenRandom(prov_, sizeof a, a));
    ASSERT_TRUE(CryptGenRandom(prov_, sizeof b, b));
    EXPECT_NE(crypto::HexLower(a, 32), crypto::HexLower(b, 32));
    // Every thread makes its own hash and key on the shared context.
    std::vector<std::thread> threads;
    // Sized before the threads start, so each one writes its own element and the vector never
    // reallocates under them.
    std::vector<std::string> results(8);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) results[t] = Hex(Encipher("password", std::string("Hello\0", 6)));
        });
    // Joining comes before the results are read, and a thread still joinable when destroyed would
    // end the program.
    for (auto& th : threads) th.join();
    for (const auto& r : results) EXPECT_EQ(r, "fe3ba720415b");
}

// Small requests come from a per-thread block of the system's bytes: no two
// answers repeat, whether drawn one after the other, on other threads, across
// the block's refills, or in a forked child after its parent drew from the block.
TEST(Random, SmallRequestsNeverRepeat) {
    std::set<std::string> seen;
    // Returns n fresh bytes; it touches no shared local, so threads may call it too.
    auto draw = [](std::size_t n) {
        std::string out(n, '\0');
        EXPECT_TRUE(crypto::RandomBytes(out.data(), n));
        return out;
    };
    for (int i = 0; i < 200; ++i)
        for (std::size_t n : {12u, 16u, 64u, 65u, 300u})
            EXPECT_TRUE(seen.insert(draw(n)).second) << n;
    std::vector<std::string> fromThreads(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] { fromThreads[static_cast<size_t>(t)] = draw(16); });
    // The set is not guarded by a lock, so the threads only fill their own slots and this thread
    // inserts the answers after the join.
    for (auto& th : threads) th.join();
    for (const auto& r : fromThreads) EXPECT_TRUE(seen.insert(r).second);

    draw(12);  // the block holds unused bytes when the process forks
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The child starts with a copy of the parent's memory, unused block bytes included. Unless the
    // block is dropped after a fork, both would draw the same bytes next.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child hands its bytes over by pipe and leaves through _exit, so it neither continues the
    // test run nor runs the exit handlers copied from the parent.
    if (child == 0) {
        std::string mine = draw(16);
        ssize_t written = ::write(fds[1], mine.data(), mine.size());
        ::_exit(written == 16 ? 0 : 1);
    }
    std::string childBytes(16, '\0');
    ASSERT_EQ(::read(fds[0], childBytes.data(), 16), 16);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    ::close(fds[1]);
    // This is the parent's first draw since the fork, the one that would match the child's if both
    // went on from the same block.
    EXPECT_NE(childBytes, draw(16));
    EXPECT_TRUE(seen.insert(childBytes).second);
}

} // namespace
