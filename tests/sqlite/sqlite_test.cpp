/*
 * Runs the sqlite wrapper against real SQLite and judges each write by reading it back or by the
 * message it leaves. Most tests begin with Open(), which hands over a new in-memory database
 * holding one empty table t, so no rows pass from one test to another. Where a path on disk is
 * needed it lies in a TempHome. The wrapper reports failure through false results,
 * StepResult::Error and LastError, so the tests check these instead of catching exceptions.
 */
#include "sqlite/sqlite.h"

#include "test_home.h"
#include "win32/cstring.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

using sqlite::Database;
using sqlite::StepResult;

namespace {

// The checks are EXPECT because ASSERT returns without a value and cannot stand in a function that
// returns a Database. After a failed open the caller still gets the object, with the failure
// recorded.
Database Open() {
    Database db;
    std::string error;
    EXPECT_TRUE(db.Open(":memory:", &error)) << error;
    // An INTEGER PRIMARY KEY is SQLite's row id: the first insert gets 1, and ORDER BY id gives
    // the rows in the order they were inserted.
    EXPECT_TRUE(db.Exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, qty INTEGER, price REAL, data BLOB)"));
    return db;
}

} // namespace

TEST(Sqlite, HostileTextIsStoredLiterally) {
    Database db = Open();
    const char* hostile[] = {
        "O'Neil",
        "x'); DROP TABLE t; --",
        "a;b;c",
        "\"quoted\" and 'single'",
        "臺灣 證券",
        "",
        "%s %d \\ ? :name",
    };
    for (const char* text : hostile)
        ASSERT_TRUE(db.Execute("INSERT INTO t(name, qty) VALUES(?, ?)", text, 1)) << db.LastError();
    // A CString binds the same way.
    ASSERT_TRUE(db.Execute("INSERT INTO t(name) VALUES(?)", CString("it's; CString")));
    sqlite::Statement q = db.Query("SELECT name FROM t ORDER BY id");
    std::vector<std::string> back;
    // The loop ends on Error as well as on Done, so a read that broke off shows up only in the row
    // count checked next.
    while (q.Step() == StepResult::Row)
        back.push_back(q.GetText(0));
    // Seven texts and the CString make 8 rows. This has to be an ASSERT, since the loop below
    // indexes back and would run past its end if rows were missing.
    ASSERT_EQ(back.size(), std::size(hostile) + 1);
    for (size_t i = 0; i < std::size(hostile); ++i)
        EXPECT_EQ(back[i], hostile[i]);
    EXPECT_EQ(back.back(), "it's; CString");
    // The table is still there and a lookup by a hostile value finds exactly it.
    sqlite::Statement one = db.Query("SELECT COUNT(*) FROM t WHERE name = ?", "x'); DROP TABLE t; --");
    // COUNT(*) gives a row even when nothing matches, so this shows only that the query ran; the
    // value 1 shows the match.
    ASSERT_EQ(one.Step(), StepResult::Row);
    EXPECT_EQ(one.GetInt(0), 1);
}

TEST(Sqlite, TypedBindsAndColumnsRoundTrip) {
    Database db = Open();
    sqlite::Statement ins = db.Prepare("INSERT INTO t(name, qty, price, data) VALUES(:name, :qty, :price, :data)");
    ASSERT_TRUE(ins) << ins.LastError();
    const unsigned char blob[] = {0, 1, 2, 255};
    EXPECT_TRUE(ins.Bind(":name", std::string("a")));
    // Larger than a 32-bit integer can hold (2147483647), so a bind or read that narrowed the
    // value would be noticed.
    EXPECT_TRUE(ins.Bind(":qty", 9000000000LL));
    EXPECT_TRUE(ins.Bind(":price", 12.5));
    // Parameters count from 1, so 4 is :data, while result columns count from 0. The blob starts
    // with a zero byte, which a copy that stopped at a terminator would lose.
    EXPECT_TRUE(ins.BindBlob(4, blob, sizeof blob));
    // An unknown name is refused without spoiling the statement: the Run that follows still
    // succeeds with the four good values.
    EXPECT_FALSE(ins.Bind(":nope", 1));
    EXPECT_TRUE(ins.Run());
    EXPECT_EQ(db.LastInsertRowId(), 1);
    // Reuse with other values, one of them NULL.
    EXPECT_TRUE(ins.Reset());
    // In SQLite a reset keeps the bound values. Without this call the second row would take over
    // the price 12.5 and the blob of the first, as only parameters 1 and 2 are bound again.
    EXPECT_TRUE(ins.ClearBindings());
    EXPECT_TRUE(ins.Bind(1, "b"));
    EXPECT_TRUE(ins.Bind(2, std::optional<int>()));
    EXPECT_TRUE(ins.Run());

    sqlite::Statement q = db.Prepare("SELECT name, qty, price, data FROM t ORDER BY id");
    ASSERT_EQ(q.Step(), StepResult::Row);
    EXPECT_EQ(q.ColumnCount(), 4);
    EXPECT_EQ(q.ColumnName(1), "qty");
    EXPECT_EQ(q.GetText(0), "a");
    EXPECT_EQ(q.GetInt64(1), 9000000000LL);
    EXPECT_EQ(q.ColumnType(2), sqlite::Type::Float);
    EXPECT_DOUBLE_EQ(q.GetDouble(2), 12.5);
    EXPECT_EQ(q.GetBlob(3), std::vector<unsigned char>(blob, blob + sizeof blob));
    ASSERT_EQ(q.Step(), StepResult::Row);
    // Text alone cannot tell NULL from an empty string, as GetText gives "" for both; IsNull can.
    EXPECT_TRUE(q.IsNull(1));
    EXPECT_EQ(q.GetText(1), "");
    EXPECT_EQ(q.Step(), StepResult::Done);
}

TEST(Sqlite, ErrorsAreMessagesNotExceptions) {
    Database db = Open();
    // A failed Prepare still returns a Statement: it tests false, carries its own message, and
    // answers Step with Error.
    sqlite::Statement bad = db.Prepare("SELEC nonsense");
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.LastError().find("syntax error"), std::string::npos) << bad.LastError();
    EXPECT_EQ(bad.Step(), StepResult::Error);
    EXPECT_FALSE(db.Prepare("SELECT 1; DELETE FROM t"));  // one statement per Prepare
    EXPECT_NE(db.LastError().find("more than one"), std::string::npos);
    // With names unique, the second "dup" below breaks the constraint while the first goes in.
    ASSERT_TRUE(db.Exec("CREATE UNIQUE INDEX u ON t(name)"));
    EXPECT_TRUE(db.Execute("INSERT INTO t(name) VALUES(?)", "dup"));
    EXPECT_FALSE(db.Execute("INSERT INTO t(name) VALUES(?)", "dup"));
    EXPECT_NE(db.LastError().find("UNIQUE"), std::string::npos) << db.LastError();
    std::string error;
    EXPECT_FALSE(db.Exec("DROP TABLE nothing", &error));
    EXPECT_FALSE(error.empty());
    Database closed;
    EXPECT_FALSE(closed.Exec("SELECT 1"));
    EXPECT_FALSE(closed.Prepare("SELECT 1"));
    sorvik::test::TempHome home;
    // error still holds the message of the failed DROP, so the check looks for the text of this
    // failure, not just for a non-empty string. SQLite can create a file but not the folders above
    // it.
    EXPECT_FALSE(closed.Open(home.str() + "/no/such/dir/x.db", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    // ReadWrite alone does not create the file, so a missing one is a failure here.
    EXPECT_FALSE(closed.Open(home.str() + "/missing.db", &error, Database::ReadWrite));
}

// One statement run again and again gives the rows, answers and errors of a
// fresh Execute each time, also right after a failed run.
TEST(Sqlite, StatementRunAgainActsAsExecute) {
    // Two separate databases take the same inserts, one through Execute and one through the kept
    // statement, so any difference comes from the reuse.
    Database plain = Open(), again = Open();
    for (Database* db : {&plain, &again})
        ASSERT_TRUE(db->Exec("CREATE UNIQUE INDEX u ON t(name)"));
    const char* sql = "INSERT INTO t(name, qty) VALUES(?, ?)";
    sqlite::Statement st = again.Prepare(sql);
    ASSERT_TRUE(st) << again.LastError();
    struct Case { const char* name; int qty; bool ok; };
    // "a" with 3 and "c" with 5 repeat a stored name and must fail. Each is followed by a good
    // insert, which shows that the failed run left nothing behind in the statement; a1, b2, c4 and
    // d6 remain.
    const Case cases[] = {{"a", 1, true}, {"b", 2, true}, {"a", 3, false}, {"c", 4, true},
                          {"c", 5, false}, {"d", 6, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(plain.Execute(sql, c.name, c.qty), c.ok) << c.name << c.qty;
        EXPECT_EQ(again.ExecuteAgain(st, c.name, c.qty), c.ok) << c.name << c.qty;
        // Compared after successes too, so an error text or change count left over from an earlier
        // run would show as a difference.
        EXPECT_EQ(again.LastError(), plain.LastError()) << c.name << c.qty;
        EXPECT_EQ(again.Changes(), plain.Changes()) << c.name << c.qty;
    }
    auto rows = [](Database& db) {
        sqlite::Statement q = db.Query("SELECT group_concat(name || qty, ',') FROM (SELECT * FROM t ORDER BY id)");
        return q.Step() == StepResult::Row ? q.GetText(0) : std::string("?");
    };
    EXPECT_EQ(rows(again), "a1,b2,c4,d6");
    EXPECT_EQ(rows(again), rows(plain));
    sqlite::Statement none;
    EXPECT_FALSE(again.ExecuteAgain(none, "e", 7));
}

TEST(Sqlite, TransactionsCommitOrRollBack) {
    sorvik::test::TempHome home;
    std::string path = home.str() + "/store.db";
    {
        // The inner scope closes this connection before the file is opened again, so the later
        // read sees what reached the file.
        Database db;
        ASSERT_TRUE(db.Open(path));
        ASSERT_TRUE(db.Exec("CREATE TABLE k(v TEXT)"));
        {
            sqlite::Transaction tx(db);
            ASSERT_TRUE(tx.IsActive());
            EXPECT_TRUE(db.InTransaction());
            EXPECT_TRUE(db.Execute("INSERT INTO k VALUES(?)", "kept"));
            EXPECT_TRUE(tx.Commit());
        }
        {
            sqlite::Transaction tx(db);
            EXPECT_TRUE(db.Execute("INSERT INTO k VALUES(?)", "dropped"));
            // Leaves without Commit: rolled back.
        }
        EXPECT_FALSE(db.InTransaction());
    }
    Database again;
    ASSERT_TRUE(again.Open(path, nullptr, Database::ReadOnly));
    sqlite::Statement q = again.Query("SELECT group_concat(v) FROM k");
    ASSERT_EQ(q.Step(), StepResult::Row);
    // Had the second transaction been committed, this would also list "dropped".
    EXPECT_EQ(q.GetText(0), "kept");
    EXPECT_FALSE(again.Execute("INSERT INTO k VALUES(?)", "x"));  // read-only
}

TEST(Sqlite, StatementOutlivesItsDatabaseObject) {
    sqlite::Statement q;
    {
        Database db = Open();
        ASSERT_TRUE(db.Execute("INSERT INTO t(name) VALUES(?)", "late"));
        // Not stepped until the Database object is gone. An in-memory database ends with its
        // connection, so reading "late" afterwards shows that the statement keeps the connection
        // open.
        q = db.Query("SELECT name FROM t");
    }
    ASSERT_EQ(q.Step(), StepResult::Row);
    EXPECT_EQ(q.GetText(0), "late");
}

// The connections' allocations keep no statistics (so they take no lock of
// the process): SQLite's count of its memory in use stays at nothing while a
// connection works.
TEST(Sqlite, AllocationsOfTheConnectionsKeepNoStatistics) {
    Database db = Open();
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(db.Execute("INSERT INTO t(name, qty) VALUES(?, ?)", "row", i)) << db.LastError();
    sqlite::Statement q = db.Query("SELECT count(*) FROM t");
    ASSERT_EQ(q.Step(), StepResult::Row);
    EXPECT_EQ(q.GetInt(0), 50);
    // Both figures are for the whole process. The high-water mark would also reveal memory counted
    // earlier and freed since; the argument 0 reads it without resetting it.
    EXPECT_EQ(sqlite3_memory_used(), 0);
    EXPECT_EQ(sqlite3_memory_highwater(0), 0);
}
