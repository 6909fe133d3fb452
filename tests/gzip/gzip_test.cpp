/*
 * Checks a gzip packer and unpacker through two doors: string functions that return an error text,
 * and a C-style call that hands out a buffer the caller must give back. Inputs are built in
 * memory, packed, and then either unpacked and compared or damaged at chosen offsets and expected
 * to be refused. The offsets rest on the gzip layout: a 10-byte header, the packed data, then a
 * trailer of four CRC bytes and four length bytes. Pseudo-random text comes from a fixed-seed
 * generator, so each run sees the same bytes.
 */
#include "gzip/gzip.h"
#include "gzip/gzip2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Sample() {
    std::string s;
    for (int i = 0; i < 2000; ++i) s += "<Row Code='" + std::to_string(i) + "' Name='\xe5\x8f\xb0\xe7\xa9\x8d\xe9\x9b\xbb'/>\n";
    return s;
}

// Runs the C-style call and checks its contract on both outcomes. The length starts at 123 so that
// a failing call which leaves it alone is noticed. On success the bytes are copied out before the
// buffer is freed.
bool Unpack(const std::string& packed, std::string& out) {
    BYTE* buffer = nullptr;
    DWORD length = 123;
    BOOL ok = Gzip2A(packed.size(), reinterpret_cast<const BYTE*>(packed.data()), &buffer, &length);
    if (!ok) {
        EXPECT_EQ(buffer, nullptr);
        EXPECT_EQ(length, 0u);
        return false;
    }
    // Reads one byte past the reported length, so the buffer must hold at least length + 1 bytes.
    EXPECT_EQ(buffer[length], 0);  // readable as a C string
    out.assign(reinterpret_cast<char*>(buffer), length);
    Gzip2Free(buffer);
    return true;
}

TEST(Gzip, RoundTripThroughGzip2A) {
    const std::string text = Sample();
    for (int level : {-1, 0, 1, 9}) {
        std::string packed = gzip::Compress(text, level);
        // 18 bytes is the least a member can take: 10 of header and 8 of trailer, before any
        // packed data.
        ASSERT_GE(packed.size(), 18u);
        EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1f);
        std::string out;
        ASSERT_TRUE(Unpack(packed, out)) << level;
        EXPECT_EQ(out, text);
    }
    // Starts non-empty so that an empty result has to replace what was there.
    std::string out = "x";
    ASSERT_TRUE(Unpack(gzip::Compress(""), out));
    EXPECT_EQ(out, "");
}

TEST(Gzip, ConcatenatedMembers) {
    std::string packed = gzip::Compress("first,") + gzip::Compress("second");
    std::string out;
    ASSERT_TRUE(gzip::Decompress(packed, out));
    EXPECT_EQ(out, "first,second");
}

// The unpacked size in the last trailer sizes the buffer at first; with
// several members it is not the whole, and the output still grows to it.
TEST(Gzip, MembersOfUnevenSizes) {
    std::string big(200000, ' ');
    unsigned x = 7;
    // Unsigned overflow wraps by definition, so the sequence is repeatable. The letters run from
    // 'a' to 'm', which leaves the text far less compressible than a run of one character.
    for (char& c : big) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>('a' + (x >> 16) % 13);
    }
    // With {big, "x"} the last trailer says 1 while the whole is 200001 bytes; with {big, ""} it
    // says 0; with {big, big} it says half.
    const std::pair<std::string, std::string> cases[] = {
        {big, "x"}, {"x", big}, {big, ""}, {"", big}, {big, big},
    };
    for (const auto& [first, second] : cases) {
        SCOPED_TRACE(std::to_string(first.size()) + "+" + std::to_string(second.size()));
        std::string out;
        ASSERT_TRUE(gzip::Decompress(gzip::Compress(first) + gzip::Compress(second), out));
        EXPECT_EQ(out, first + second);
        // The limit holds for the sum of the members: for {big, "x"} it is 200000, which the first
        // member alone would still meet.
        EXPECT_FALSE(gzip::Decompress(gzip::Compress(first) + gzip::Compress(second), out,
                                      first.size() + second.size() - 1));
    }
}

TEST(Gzip, DamagedOrTruncatedIsAnErrorNeverPartial) {
    const std::string packed = gzip::Compress(Sample());
    std::string corruptCrc = packed;
    // The trailer's CRC lies at size - 8 to size - 5 and its length at size - 4 to size - 1,
    // lowest byte first. So this hits the third CRC byte, and size - 1 below hits the top length
    // byte, moving the stated length by 1 << 24.
    corruptCrc[corruptCrc.size() - 6] ^= 0x55;
    std::string corruptData = packed;
    corruptData[packed.size() / 2] ^= 0xff;
    std::string wrongLength = packed;
    wrongLength[wrongLength.size() - 1] ^= 0x01;
    // The last case gives its length of 13 explicitly because the bytes contain a zero, at which a
    // plain literal would end.
    const std::pair<const char*, std::string> cases[] = {
        {"truncated in the middle", packed.substr(0, packed.size() / 2)},
        {"truncated trailer", packed.substr(0, packed.size() - 3)},
        {"header only", packed.substr(0, 10)},
        {"bad crc", corruptCrc},
        {"bad length", wrongLength},
        {"damaged data", corruptData},
        {"trailing garbage", packed + "xyz"},
        {"plain text", std::string("Hello, this is not gzip at all.")},
        {"zlib not gzip", std::string("\x78\x9c\xcb\x48\xcd\xc9\xc9\x07\x00\x06\x2c\x02\x15", 13)},
    };
    for (const auto& [name, data] : cases) {
        std::string out, error;
        EXPECT_FALSE(gzip::Decompress(data, out, gzip::kDefaultMaxOutput, &error)) << name;
        EXPECT_TRUE(out.empty()) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_FALSE(Unpack(data, out)) << name;
    }
    // A non-null start value shows that a refused call really clears the pointer. The value is not
    // an address to read or free.
    BYTE* buffer = reinterpret_cast<BYTE*>(1);
    DWORD length = 5;
    EXPECT_FALSE(Gzip2A(0, reinterpret_cast<const BYTE*>(packed.data()), &buffer, &length));
    EXPECT_EQ(buffer, nullptr);
    EXPECT_FALSE(Gzip2A(packed.size(), nullptr, &buffer, &length));
}

TEST(Gzip, OutputLimit) {
    const std::string big(1 << 20, 'a');  // packs to about 1 KB
    const std::string packed = gzip::Compress(big);
    std::string out, error;
    EXPECT_FALSE(gzip::Decompress(packed, out, big.size() - 1, &error));
    EXPECT_TRUE(out.empty());
    // Ties the test to the wording of the message: it must keep the word "larger".
    EXPECT_NE(error.find("larger"), std::string::npos);
    ASSERT_TRUE(gzip::Decompress(packed, out, big.size()));
    EXPECT_EQ(out, big);
}

// Sizes around the steps by which the output grows, each read whole at its
// own size as the limit and refused one byte under it.
TEST(Gzip, OutputLimitAtEverySize) {
    // Size 1 is tried with a limit of 0, so a zero limit must mean no output at all and not
    // "unlimited".
    for (std::size_t size : {1u, 16383u, 16384u, 16385u, 32768u, 32769u, 100000u}) {
        SCOPED_TRACE(size);
        std::string text(size, ' ');
        unsigned x = static_cast<unsigned>(size);
        for (char& c : text) {
            x = x * 1103515245u + 12345u;
            c = static_cast<char>('a' + (x >> 16) % 7);
        }
        const std::string packed = gzip::Compress(text);
        std::string out;
        EXPECT_FALSE(gzip::Decompress(packed, out, size - 1));
        EXPECT_TRUE(out.empty());
        ASSERT_TRUE(gzip::Decompress(packed, out, size));
        EXPECT_EQ(out, text);
        ASSERT_TRUE(gzip::Decompress(packed, out));
        EXPECT_EQ(out, text);
    }
}

} // namespace

// Every member's CRC and length are checked, at every size around the
// 16-byte steps the CRC takes its bulk in and in every member of several;
// a flipped bit of either is refused.
TEST(Gzip, ChecksEveryMemberAtEverySize) {
    // Captured by reference, so the state runs on from call to call and two texts of one size
    // still differ.
    unsigned x = 11;
    auto text = [&](std::size_t size) {
        std::string t(size, ' ');
        for (char& c : t) {
            x = x * 1103515245u + 12345u;
            c = static_cast<char>(x >> 16);
        }
        return t;
    };
    // The second member has between 50 and 149 bytes, so the two members seldom share a length and
    // a trailer check that looked at the wrong member would show.
    for (std::size_t size = 0; size < 300; ++size) {
        SCOPED_TRACE(size);
        const std::string first = text(size), second = text(size / 3 + 50);
        const std::string packed = gzip::Compress(first) + gzip::Compress(second);
        std::string out;
        ASSERT_TRUE(gzip::Decompress(packed, out));
        EXPECT_EQ(out, first + second);
        // Packing the same text again gives the offset where the first member ends, which relies
        // on equal input packing to equal bytes. The offsets below then fall in the CRC and length
        // of both trailers.
        const std::size_t firstEnd = gzip::Compress(first).size();
        for (std::size_t at : {firstEnd - 8, firstEnd - 5, firstEnd - 4, packed.size() - 8, packed.size() - 1}) {
            std::string damaged = packed;
            damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
            EXPECT_FALSE(gzip::Decompress(damaged, out)) << at;
            EXPECT_TRUE(out.empty());
        }
    }
    for (std::size_t size : {4095u, 65536u, 1000003u}) {
        const std::string t = text(size);
        std::string out;
        ASSERT_TRUE(gzip::Decompress(gzip::Compress(t), out));
        EXPECT_EQ(out, t);
    }
}

// CRC-32 of the gzip format, bit by bit.
unsigned long BitwiseCrc32(const std::string& bytes) {
    unsigned long crc = 0xFFFFFFFFul;
    for (unsigned char c : bytes) {
        crc ^= c;
        // Subtracting the low bit from zero gives a mask: a low bit of 1 yields all ones and
        // applies the polynomial, 0 yields zero and leaves just the shift. The value stays within
        // 32 bits even where unsigned long is wider.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320ul & (0ul - (crc & 1)));
    }
    return crc ^ 0xFFFFFFFFul;
}

// A member whose header carries its own CRC (flag FHCRC) is read, and its
// damaged header or data refused.
TEST(Gzip, MemberWithHeaderCrc) {
    const std::string body = Sample();
    std::string packed = gzip::Compress(body);
    packed[3] = static_cast<char>(packed[3] | 0x02);
    // Taken after the flag is set, because the flag byte at offset 3 is itself covered. The header
    // CRC is the low 16 bits of the CRC-32 over the header before it.
    const unsigned long headerCrc = BitwiseCrc32(packed.substr(0, 10)) & 0xFFFF;
    // Stored low byte first: 0x1234 goes in as 0x34, 0x12.
    packed.insert(10, std::string{static_cast<char>(headerCrc & 0xFF), static_cast<char>(headerCrc >> 8)});
    std::string out;
    ASSERT_TRUE(gzip::Decompress(packed, out));
    EXPECT_EQ(out, body);
    std::string badHeader = packed;
    badHeader[10] = static_cast<char>(badHeader[10] ^ 1);
    EXPECT_FALSE(gzip::Decompress(badHeader, out));
    std::string badCrc = packed;
    // Counted from the end, so the two bytes inserted in the header do not move it: this is still
    // the CRC of the data.
    badCrc[badCrc.size() - 6] = static_cast<char>(badCrc[badCrc.size() - 6] ^ 1);
    EXPECT_FALSE(gzip::Decompress(badCrc, out));
    ASSERT_TRUE(gzip::Decompress(packed + gzip::Compress("tail"), out));
    EXPECT_EQ(out, body + "tail");
}
