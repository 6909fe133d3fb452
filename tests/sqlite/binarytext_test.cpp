// The SQLite 2 binary-to-text encoding of the wrapper (the temporary-file
// store keeps its contents so), and a closed database's calls, which fail
// with a message and throw nothing.
#include "sqlite/sqlite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Encode(const std::vector<unsigned char>& bytes) {
    return sqlite::EncodeBinaryText(bytes.data(), bytes.size());
}

std::vector<unsigned char> Decode(const std::string& text) {
    std::string out;
    EXPECT_TRUE(sqlite::DecodeBinaryText(text, out));
    return std::vector<unsigned char>(out.begin(), out.end());
}

TEST(SqliteBinaryText, TextsHaveNoNulOrQuoteAndDecodeToTheBytes) {
    std::vector<unsigned char> every;
    for (int i = 0; i < 256; ++i) every.push_back(static_cast<unsigned char>(i));
    std::vector<unsigned char> skewed(300, 0x27);
    skewed.insert(skewed.end(), {0x00, 0x01, 0x28, 0x4e});
    const std::vector<std::vector<unsigned char>> cases = {
        {}, {0x00, 0x01, 0x27}, {'a'}, {0x27, 0x27, 0x27}, every, skewed,
    };
    for (const auto& bytes : cases) {
        const std::string text = Encode(bytes);
        EXPECT_EQ(text.find('\''), std::string::npos);
        EXPECT_EQ(text.find('\0'), std::string::npos);
        EXPECT_LE(text.size() + 1, 3 + 257 * bytes.size() / 254) << "fits the buffer";
        EXPECT_EQ(Decode(text), bytes);
    }
    EXPECT_EQ(Encode({}), "x");
    EXPECT_TRUE(Decode("").empty());
    // A 0x01 that escapes no byte.
    std::string out = "kept?";
    EXPECT_FALSE(sqlite::DecodeBinaryText(std::string("\x05" "ab\x01\x07", 5), out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(sqlite::DecodeBinaryText(std::string("\x05" "ab\x01", 4), out));
}

// The offset is the first value (from 1, 39 skipped) that leaves the fewest
// bytes to escape, the search ending at one that leaves none; texts written
// by earlier runs decode the same way only when the choice is the same.
TEST(SqliteBinaryText, TheOffsetIsTheFirstThatLeavesTheFewestEscapes) {
    EXPECT_EQ(Encode({0x01}), std::string("\x02\xff"));
    EXPECT_EQ(Encode({0x00, 0x01, 0x27}), std::string("\x02\xfe\xff\x25"));
    // Every byte once: each offset leaves three escapes, so the first (1)
    // is kept; 1, 2 and 40 come out as the escapes of 0, 1 and the quote.
    std::vector<unsigned char> every;
    for (int i = 0; i < 256; ++i) every.push_back(static_cast<unsigned char>(i));
    const std::string text = Encode(every);
    ASSERT_EQ(text.size(), 1u + 256u + 3u);
    EXPECT_EQ(text.substr(0, 7), std::string("\x01\xff\x01\x01\x01\x02\x02"));
    EXPECT_EQ(text.substr(1 + 40 + 2, 2), std::string("\x01\x03")) << "byte 40, after two escapes";
}

TEST(SqliteBinaryText, AClosedDatabaseFailsEveryCall) {
    sqlite::Database db;
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.Exec("SELECT 1"));
    EXPECT_EQ(db.LastError(), "database not open");
    EXPECT_FALSE(db.Prepare("SELECT 1").IsValid());
    EXPECT_FALSE(db.Execute("SELECT ?", 1));
    EXPECT_FALSE(db.Query("SELECT ?", 1).IsValid());
    // The connection's own reads and settings answer without a connection.
    EXPECT_FALSE(db.SetBusyTimeout(60000));
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(db.LastInsertRowId(), 0);
    EXPECT_EQ(db.Changes(), 0);
    db.Close();   // closing a closed database is nothing
}

} // namespace
