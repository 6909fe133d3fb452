// The exception-raising SQLite layer: the binary codec, the exception texts
// and code names, cursors, result tables, prepared statements and the
// formatter, over an in-memory database and a file in a folder.
#include "sqlite/cppsqlite3.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string Encode(const std::vector<unsigned char>& bytes) {
    CppSQLite3BlobCodec codec;
    codec.SetBinary(bytes.data(), static_cast<int>(bytes.size()));
    return codec.GetEncoded();
}

std::vector<unsigned char> Decode(const std::string& text) {
    CppSQLite3BlobCodec codec;
    codec.SetEncoded(text.c_str());
    const int n = codec.GetBinaryLength();
    const unsigned char* bytes = codec.GetBinary();
    return std::vector<unsigned char>(bytes, bytes + n);
}

// Runs `f` and gives the code and message it raised ("" when none).
std::pair<int, std::string> Raised(const std::function<void()>& f) {
    try {
        f();
    } catch (const CppSQLite3Exception& e) {
        return {e.ErrorCode(), e.ErrorMessage()};
    }
    return {0, ""};
}

TEST(CppSQLite3Codec, TextsHaveNoNulOrQuoteAndDecodeToTheBytes) {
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
        EXPECT_LE(text.size() + 1, 3 + 257 * bytes.size() / 254) << "fits the buffer";
        EXPECT_EQ(Decode(text), bytes);
    }
    EXPECT_EQ(Encode({}), "x");
    // A 0x01 that escapes no byte.
    const auto [code, message] = Raised([] { Decode(std::string("\x05" "ab\x01\x07", 5)); });
    EXPECT_EQ(code, CPPSQLITE_ERROR);
    EXPECT_EQ(message, "CPPSQLITE_ERROR[1000]: Cannot decode binary");
}

TEST(CppSQLite3Exception, MessagesNameTheCode) {
    struct Case {
        int code;
        const char* text;
        const char* message;
    } const cases[] = {
        {19, "abc", "SQLITE_CONSTRAINT[19]: abc"},
        {0, nullptr, "SQLITE_OK[0]: "},
        {25, "r", "SQLITE_RANGE[25]: r"},
        {100, "", "SQLITE_ROW[100]: "},
        {101, "d", "SQLITE_DONE[101]: d"},
        {1000, "own", "CPPSQLITE_ERROR[1000]: own"},
        {26, "n", "UNKNOWN_ERROR[26]: n"},
        {7000, "x", "UNKNOWN_ERROR[7000]: x"},
    };
    for (const Case& c : cases) {
        const CppSQLite3Exception e(c.code, c.text);
        EXPECT_STREQ(e.ErrorMessage(), c.message);
        const CppSQLite3Exception copy = e;
        EXPECT_STREQ(copy.ErrorMessage(), c.message);
        EXPECT_NE(copy.ErrorMessage(), e.ErrorMessage()) << "a copy owns its text";
    }
}

TEST(CppSQLite3Database, AClosedDatabaseRaisesNotOpen) {
    CppSQLite3Database db;
    EXPECT_EQ(db.GetBusyTimeout(), 60000);
    const std::vector<std::function<void()>> ops = {
        [&] { db.Execute("SELECT 1"); },        [&] { db.Query("SELECT 1"); },
        [&] { db.QueryScalar("SELECT 1"); },     [&] { db.QueryTable("SELECT 1"); },
        [&] { db.Prepare("SELECT 1"); },         [&] { db.TableExists("t"); },
        [&] { db.IsAutoCommit(); },              [&] { db.LastRowId(); },
    };
    for (const auto& op : ops) {
        const auto [code, message] = Raised(op);
        EXPECT_EQ(code, CPPSQLITE_ERROR);
        EXPECT_EQ(message, "CPPSQLITE_ERROR[1000]: Database not open");
    }
    EXPECT_EQ(Raised([&] { db.Close(); }).first, 0) << "closing a closed database is nothing";
}

TEST(CppSQLite3Database, CursorsTablesAndStatements) {
    sorvik::test::TempHome home;
    CppSQLite3Database db;
    db.Open((home.str() + "\\t.db").c_str());
    EXPECT_FALSE(db.TableExists("t"));
    EXPECT_EQ(db.Execute("CREATE TABLE t(id INTEGER, name TEXT, v REAL)"), 0);
    EXPECT_TRUE(db.TableExists("t"));
    EXPECT_FALSE(db.TableExists("t' OR '1'='1"));

    CppSQLite3PreparedStmt ins = db.Prepare("INSERT INTO t VALUES(:id, :name, :v)");
    ins.BindInt(":id", 1);
    ins.BindText(":name", "it's");
    ins.BindDouble(":v", 1.5);
    EXPECT_EQ(ins.ExecuteUpdate(), 1);
    ins.BindInt(1, 2);
    ins.BindNull(2);
    ins.BindNull(3);
    EXPECT_EQ(ins.ExecuteUpdate(), 1);
    EXPECT_EQ(db.LastRowId(), 2);
    EXPECT_EQ(Raised([&] { ins.ParameterIndex(":nope"); }).second,
              "CPPSQLITE_ERROR[1000]: Parameter ':nope' is not valid for this statement");
    EXPECT_TRUE(db.IsAutoCommit());

    CppSQLite3Cursor c = db.Query("SELECT id, name, v FROM t ORDER BY id");
    ASSERT_FALSE(c.IsEof());
    EXPECT_EQ(c.FieldCount(), 3);
    EXPECT_EQ(c.FieldIndex("name"), 1);
    EXPECT_STREQ(c.FieldDeclType(1), "TEXT");
    EXPECT_STREQ(c.GetString("name"), "it's");
    EXPECT_DOUBLE_EQ(c.GetDouble(2), 1.5);
    for (int bad : {-1, 3})
        EXPECT_EQ(Raised([&] { c.FieldName(bad); }).second, "CPPSQLITE_ERROR[1000]: Invalid field index requested");
    EXPECT_EQ(Raised([&] { c.FieldIndex("Name"); }).second, "CPPSQLITE_ERROR[1000]: Invalid field name requested");
    c.NextRow();
    EXPECT_TRUE(c.IsNull(1));
    EXPECT_STREQ(c.GetString(1, "none"), "none");
    EXPECT_EQ(c.GetInt(2, -7), -7);
    c.NextRow();
    EXPECT_TRUE(c.IsEof());

    EXPECT_EQ(db.QueryScalar("SELECT count(*) FROM t"), 2);
    EXPECT_EQ(Raised([&] { db.QueryScalar("SELECT id FROM t WHERE id > 5"); }).second,
              "CPPSQLITE_ERROR[1000]: Invalid scalar query");

    CppSQLite3ResultTable table = db.QueryTable("SELECT id, name FROM t ORDER BY id");
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.FieldCount(), 2);
    EXPECT_STREQ(table.FieldName(1), "name");
    EXPECT_STREQ(table.GetString("name"), "it's");
    table.SetRow(1);
    EXPECT_TRUE(table.IsNull(1));
    EXPECT_EQ(table.GetInt("id"), 2);
    EXPECT_EQ(Raised([&] { table.SetRow(2); }).second, "CPPSQLITE_ERROR[1000]: Invalid row index requested");
    const CppSQLite3ResultTable moved = table;
    EXPECT_EQ(Raised([&] { table.RowCount(); }).second, "CPPSQLITE_ERROR[1000]: Null Results pointer");
    EXPECT_EQ(moved.RowCount(), 2);

    // SQLite's own failures carry its code and text.
    const auto [code, message] = Raised([&] { db.Execute("INSERT INTO nowhere VALUES(1)"); });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(message, "SQLITE_ERROR[1]: no such table: nowhere");
    EXPECT_EQ(Raised([&] { db.Query("SELEKT 1"); }).first, 1);
    CppSQLite3PreparedStmt broken = db.Prepare("SELEKT 1");
    EXPECT_EQ(Raised([&] { broken.ExecuteUpdate(); }).second, "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");

    // The formatter quotes what it is given.
    CppSQLite3SqlText sql;
    EXPECT_STREQ(sql.Format("SELECT count(*) FROM t WHERE name = %Q", "it's"),
                 "SELECT count(*) FROM t WHERE name = 'it''s'");
    EXPECT_EQ(db.QueryScalar(sql.Text()), 1);
    EXPECT_STREQ(sql.Format("%Q|%q", nullptr, "a'b"), "NULL|a''b");
    // Statements still held keep the connection open.
    EXPECT_EQ(Raised([&] { db.Close(); }).second, "CPPSQLITE_ERROR[1000]: Unable to close database");
    EXPECT_TRUE(db.IsOpen());
    c.Finalize();
    ins.Finalize();
    db.Close();
    EXPECT_FALSE(db.IsOpen());
}

} // namespace
