// The temporary-file store and the page document's use of it: ids with any
// characters, empty contents, blanks around stored ids, a page staged in the
// store and opened from there before any file of its path, and a damaged
// staged page.
#include "app/doc/qvdoc.h"

#include "pages/records/pageurl.h"
#include "info/tempfilestore.h"
#include "pages/records/pagerecord.h"
#include "pages/records/panerecord.h"
#include "pages/records/pagesetrecord.h"
#include "sqlite/sqlite.h"
#include "win32/cfile.h"

#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class TempStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qvResetErrCode();
        std::filesystem::create_directories(home.path() / "Config");
        Store().SetLocation((home.path() / "Config").string(), "TW");
    }
    void TearDown() override
    {
        Store().RemoveDatabase();
        Store().SetLocation("", "");
    }
    static SaveTempFileToSQLite& Store() { return SaveTempFileToSQLite::GetInstance(); }
    std::string Path(const char* name) const { return (home.path() / name).string(); }
    sorvik::test::TempHome home;
};

TEST_F(TempStoreTest, IdsAndContents)
{
    EXPECT_EQ(Store().DatabasePath(), (home.path() / "Config" / "QvTempFileSQLiteTW.db").string());
    std::string bytes = "unchanged";
    EXPECT_FALSE(Store().LoadFile("never stored", bytes));
    EXPECT_EQ(bytes, "unchanged");
    EXPECT_TRUE(Store().DatabaseExists()) << "the first operation by id makes the file";

    // An id with quotes and a content with every byte value.
    const std::string id = "C:\\P\\Config\\it's \"a\" page.qap";
    std::string content;
    for (int i = 0; i < 256; ++i) content += static_cast<char>(i);
    ASSERT_TRUE(Store().Store(id, content));
    ASSERT_TRUE(Store().LoadFile(id, bytes));
    EXPECT_EQ(bytes, content);
    ASSERT_TRUE(Store().Store(id, "second"));
    ASSERT_TRUE(Store().LoadFile(id, bytes));
    EXPECT_EQ(bytes, "second") << "a second store replaces the first";
    ASSERT_TRUE(Store().EraseFile(id));
    bytes = "unchanged";
    EXPECT_FALSE(Store().LoadFile(id, bytes));
    EXPECT_EQ(bytes, "unchanged");

    // An empty content loads as nothing stored.
    ASSERT_TRUE(Store().InsertFile("empty", ""));
    EXPECT_FALSE(Store().LoadFile("empty", bytes));

    // Blanks around a stored id: found by a load, not by update or remove.
    ASSERT_TRUE(Store().InsertFile("  padded  ", "p"));
    ASSERT_TRUE(Store().LoadFile("padded", bytes));
    EXPECT_EQ(bytes, "p");
    ASSERT_TRUE(Store().UpdateFile("padded", "q"));
    ASSERT_TRUE(Store().EraseFile("padded"));
    ASSERT_TRUE(Store().LoadFile("padded", bytes));
    EXPECT_EQ(bytes, "p");

    // What start-up does: the database is gone and every load fails.
    ASSERT_TRUE(Store().RemoveDatabase());
    EXPECT_FALSE(Store().DatabaseExists());
    EXPECT_FALSE(Store().RemoveDatabase()) << "a file that is gone cannot be deleted";
    EXPECT_FALSE(Store().LoadFile("padded", bytes));
}

// Contents through memory files: the whole file is stored whatever its
// position; a load replaces the file's content and rewinds it, and a load
// that finds nothing leaves the file, and where it stands, alone.
TEST_F(TempStoreTest, MemoryFilesCarryContentsInAndOut)
{
    const std::string id = "C:\\P\\Config\\m.qap";
    CMemFile out;
    ASSERT_TRUE(out.Write("<Page/>", 7));
    ASSERT_EQ(out.GetPosition(), 7u);
    ASSERT_TRUE(Store().InsertFile(id, out));
    EXPECT_EQ(out.Data(), "<Page/>");
    EXPECT_EQ(out.GetPosition(), 7u) << "the file keeps where it stands";

    CMemFile in;
    ASSERT_TRUE(in.Write("older and longer", 16));
    in.Seek(3, CFile::begin);
    EXPECT_FALSE(Store().LoadFile("never stored", in));
    EXPECT_EQ(in.Data(), "older and longer");
    EXPECT_EQ(in.GetPosition(), 3u);
    ASSERT_TRUE(Store().LoadFile(id, in));
    EXPECT_EQ(in.Data(), "<Page/>") << "the old content is gone, not overwritten in part";
    EXPECT_EQ(in.GetPosition(), 0u);
    char head[6] = {};
    EXPECT_EQ(in.Read(head, 5), 5u);
    EXPECT_STREQ(head, "<Page");

    out.SetLength(0);
    out.SeekToBegin();
    ASSERT_TRUE(out.Write("<Page N=\"2\"/>", 13));
    out.SeekToBegin();
    ASSERT_TRUE(Store().UpdateFile(id, out));
    ASSERT_TRUE(Store().LoadFile(id, in));
    EXPECT_EQ(in.Data(), "<Page N=\"2\"/>");

    // An empty file stores the empty content, which loads as nothing.
    CMemFile empty;
    ASSERT_TRUE(Store().UpdateFile(id, empty));
    EXPECT_FALSE(Store().LoadFile(id, in));
    EXPECT_EQ(in.Data(), "<Page N=\"2\"/>");
}

TEST_F(TempStoreTest, ContentsAreKeptAsEncodedText)
{
    ASSERT_TRUE(Store().InsertFile("a", std::string("\0\x01'z", 4)));
    ASSERT_TRUE(Store().InsertFile("e", ""));
    sqlite::Database db;
    ASSERT_TRUE(db.Open(Store().DatabasePath()));
    sqlite::Statement c = db.Query("SELECT id, FileContent, typeof(FileContent) FROM tn_string_data ORDER BY id");
    std::vector<std::string> texts;
    while (c.Step() == sqlite::StepResult::Row) {
        EXPECT_STREQ(c.GetText(2).c_str(), "text");
        texts.push_back(c.GetText(1));
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].find('\''), std::string::npos);
    EXPECT_EQ(texts[0].find('\0'), std::string::npos);
    std::string decoded;
    ASSERT_TRUE(sqlite::DecodeBinaryText(texts[0], decoded));
    ASSERT_EQ(decoded.size(), 4u);
    EXPECT_EQ(decoded, std::string("\0\x01'z", 4));
    EXPECT_EQ(texts[1], "x") << "an empty content";
}

// A stored content that does not decode reads as nothing, the caller's bytes
// stay, and the log says the load met a failure.
TEST_F(TempStoreTest, ADamagedContentIsNotLoadedAndIsLogged)
{
    ASSERT_TRUE(Store().InsertFile("bad", "abc"));
    {
        sqlite::Database db;
        ASSERT_TRUE(db.Open(Store().DatabasePath()));
        ASSERT_TRUE(db.Execute("UPDATE tn_string_data SET FileContent = ? WHERE id = ?", std::string("\x05\x01\x09z"),
                               std::string("bad")));
    }
    const std::filesystem::path logs = home.path() / "Log";
    ASSERT_TRUE(QVLogInit(logs.string().c_str(), 0, 0xFFFFFFFFu, FALSE, FALSE, 0));
    std::string bytes = "kept";
    EXPECT_FALSE(Store().LoadFile("bad", bytes));
    QVLogFini();
    EXPECT_EQ(bytes, "kept");
    std::string log;
    for (const auto& e : std::filesystem::recursive_directory_iterator(logs))
        if (e.is_regular_file()) {
            std::ifstream f(e.path(), std::ios::binary);
            log.append(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
    EXPECT_NE(log.find("SaveTempFileToSQLite::TableLoadFile() occurred exception!"), std::string::npos) << log;
}

TEST_F(TempStoreTest, TheFolderIsImportedAndPurgedAroundTheDatabase)
{
    const std::filesystem::path config = home.path() / "Config";
    std::ofstream(config / "a.qap") << "<Page A/>";
    std::ofstream(config / "b.xml") << "b";
    std::filesystem::create_directories(config / "sub");
    std::ofstream(config / "sub" / "c.qap") << "c";
    EXPECT_EQ(Store().GetDatabaseSize(), 0) << "no database yet";
    ASSERT_TRUE(Store().ImportFolder());
    EXPECT_GT(Store().GetDatabaseSize(), 0);
    std::string bytes;
    const std::string folder = config.string() + "\\";
    ASSERT_TRUE(Store().LoadFile(folder + "a.qap", bytes));
    EXPECT_EQ(bytes, "<Page A/>");
    ASSERT_TRUE(Store().LoadFile(folder + "b.xml", bytes));
    EXPECT_EQ(bytes, "b");
    EXPECT_FALSE(Store().LoadFile(folder + "sub", bytes)) << "folders are not files";

    ASSERT_TRUE(Store().PurgeFolder());
    EXPECT_FALSE(std::filesystem::exists(config / "a.qap"));
    EXPECT_FALSE(std::filesystem::exists(config / "b.xml"));
    EXPECT_TRUE(std::filesystem::exists(config / "sub" / "c.qap")) << "only the folder's own files";
    EXPECT_TRUE(Store().DatabaseExists());
    ASSERT_TRUE(Store().LoadFile(folder + "a.qap", bytes)) << "the store still holds them";
}

TEST_F(TempStoreTest, WithoutLocationNothingIsStored)
{
    Store().SetLocation("", "");
    std::string bytes = "unchanged";
    EXPECT_FALSE(Store().InsertFile("a", "b"));
    EXPECT_FALSE(Store().LoadFile("a", bytes));
    EXPECT_EQ(bytes, "unchanged");
    EXPECT_FALSE(Store().DatabaseExists());
}

TEST_F(TempStoreTest, PageStagedInTheStoreOpensFromThere)
{
    CqvDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.GetPageInfo()->GetActivePaneRecord(0)->SetModeNo(4);
    doc.SetPageModified(2, FALSE, FALSE);
    const std::string key = Path("Config/Overview.qap");
    // A file of the same path that the store's copy hides.
    std::ofstream(key) << "<not a page";
    ASSERT_TRUE(doc.SaveToTempStoreWait(key.c_str())) << qvGetErrText();
    EXPECT_EQ(doc.GetModifiedLevel(), 0);
    EXPECT_EQ(doc.GetKind(), URL_PAGE);
    EXPECT_EQ(std::string(doc.GetAddress()), key);

    CqvDoc again;
    ASSERT_TRUE(again.OnOpenDocument(("page://" + key).c_str())) << qvGetErrText();
    ASSERT_TRUE(again.GetPageInfo());
    EXPECT_EQ(again.GetPageInfo()->GetActivePaneRecord(0)->GetModeNo(), 4);

    // A staged text that is no page is refused with the parse error, and the
    // file beside it is not read instead.
    ASSERT_TRUE(SaveTempFileToSQLite::GetInstance().Store(key, "<Page"));
    CqvDoc broken;
    qvResetErrCode();
    EXPECT_FALSE(broken.OnOpenDocument(("page://" + key).c_str()));
    EXPECT_EQ(qvGetErrCode(), static_cast<int>(kErrDocXml));
}

TEST_F(TempStoreTest, OnlyPageDocumentsAreStaged)
{
    CqvDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument("module://4"));
    EXPECT_FALSE(doc.SaveToTempStore(Path("Config/m.qap").c_str()));
    std::string bytes;
    EXPECT_FALSE(SaveTempFileToSQLite::GetInstance().LoadFile(Path("Config/m.qap"), bytes));
}

} // namespace
