// The packed system store with the user's copies, the system column sets,
// bundles of named streams and the user-folder builder.
#include "qvrcfile/qvrcfile.h"
#include "qvrcfile/qvssfile.h"
#include "qvrcfile/qvundata.h"
#include "test_home.h"

#include "win32/files.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The damage and copy tests take their bytes from this file, so it must already lie in the program
// folder when they run.
std::string Installed() { return win32::ProgramFolder() + "/qvCommon.dll"; }

// Value of one attribute of the first node the XPath matches. Text that does not parse gives "<no
// xml>", while an unmatched path or an absent attribute gives "", because pugixml's null handles
// read as empty. A failed comparison therefore shows which of the two happened.
std::string Attr(const std::string& xml, const char* path, const char* attr) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return "<no xml>";
    return doc.select_node(path).node().attribute(attr).value();
}

// Opens the store for "TW" over a temporary home, so copies saved by one test do not reach the
// next. `home` must stay declared before `data`, whose initializer reads it.
class Store : public ::testing::Test {
protected:
    sorvik::test::TempHome home;
    std::string data = home.str() + "/User/Data";
    // A failed ASSERT here makes gtest skip the test body, so the tests can take an open store for
    // granted.
    void SetUp() override {
        ASSERT_TRUE(qvRCSetPath(data.c_str()));
        ASSERT_TRUE(qvRCFileInit("TW")) << qvRcGetLastError();
    }
    // Runs before the members are destroyed, so the store is closed while its folder still exists.
    // LoadsBeforeInitFail has already closed it by then, so a second qvRCFileFini must do no harm.
    void TearDown() override { qvRCFileFini(); }
    // Uses EXPECT because gtest's ASSERT cannot return from a function with a result. After a
    // failed load the test goes on with whatever `out` holds.
    std::string Load(const char* name) {
        std::string out;
        EXPECT_TRUE(qvRcLoadFile(name, out)) << name << ": " << qvRcGetLastError();
        return out;
    }
};

} // namespace

// The names differ on purpose in prefix, slash direction and letter case, yet each must find its
// page. The region changes the title's script, while Overview keeps the symbol TSE.TW in both
// editions.
TEST_F(Store, DefaultPagesShowTheSimulatedMarketsInEachEdition) {
    struct Case {
        const char* region;
        const char* name;
        const char* title;
        const char* symbol;
    } cases[] = {
        {"TW", "[SORVIK.RCFILE]\\Quote\\Overview.qvp", "市場總覽", "TSE.TW"},
        {"CN", "[SORVIK.RCFILE]\\Quote\\Overview.qvp", "市场总览", "TSE.TW"},
        {"TW", "quote/twfuture.QVP", "期貨選擇權", "TX00.TF"},
        {"CN", "Quote\\HKStock.qvp", "港股报价", "HSI.HK"},
    };
    for (const Case& c : cases) {
        // Called again without qvRCFileFini, so an init on an open store has to switch the edition
        // by itself.
        ASSERT_TRUE(qvRCFileInit(c.region));
        std::string page = Load(c.name);
        EXPECT_EQ(Attr(page, "/Page", "Version"), "116") << c.name;
        // std::stoi throws on an empty or non-numeric text, so a page without a FileDate fails the
        // test here as well.
        EXPECT_GT(std::stoi(Attr(page, "/Page", "FileDate")), 0) << c.name;
        EXPECT_EQ(Attr(page, "/Page/Pages/Param", "Name"), c.title) << c.name;
        // The predicate skips modes that carry no SymbolID, so the first one that names a symbol
        // is compared.
        EXPECT_EQ(Attr(page, "/Page/Pages/Pane/Modes/Mode[@SymbolID]", "SymbolID"), c.symbol) << c.name;
    }
    std::string tmpl;
    EXPECT_TRUE(qvRcLoadSysFile("6_1.qvs", tmpl));
    EXPECT_EQ(Attr(tmpl, "/Page/Pages/Param", "PaneNo"), "6");
}

TEST_F(Store, UserCopyIsSavedKeptApartAndResetByName) {
    const char* name = "[SORVIK.RCFILE]\\Quote\\Forex.qvp";
    std::string system = Load(name);
    // Small but well-formed, since a save is refused when its data does not parse. It differs from
    // the system page, so the later comparisons can tell the two apart.
    std::string mine = "<?xml version=\"1.0\"?><Page Version=\"116\" FileDate=\"1\"><Pages Index=\"0\"/></Page>";
    ASSERT_TRUE(qvRcSaveSysFile(name, mine.data(), mine.size())) << qvRcGetLastError();
    EXPECT_EQ(Load(name), mine);
    std::string rw, sys;
    // Saved under the prefixed name and read back as "quote/forex.qvp": both spellings must lead
    // to the same copy.
    EXPECT_TRUE(qvRcLoadRWFile("quote/forex.qvp", rw));
    EXPECT_EQ(rw, mine);
    EXPECT_TRUE(qvRcLoadSysFile(name, sys));
    EXPECT_EQ(sys, system);
    // still there after the store is opened again
    qvRCFileFini();
    ASSERT_TRUE(qvRCFileInit("TW"));
    EXPECT_EQ(Load(name), mine);
    ASSERT_TRUE(qvRcDoResetSysFileByName(name));
    EXPECT_EQ(Load(name), system);
    // A read-only template loses its copy on reset.
    std::string tmpl = Load("4.qvs");
    // Saving a copy of a read-only template is allowed; the difference shows at the reset, which
    // removes this copy but leaves one for Forex.
    ASSERT_TRUE(qvRcSaveSysFile("4.qvs", mine.data(), mine.size()));
    ASSERT_TRUE(qvRcDoResetSysFileAll());
    EXPECT_EQ(Load("4.qvs"), tmpl);
    EXPECT_FALSE(qvRcLoadRWFile("4.qvs", rw));
    EXPECT_TRUE(qvRcLoadRWFile(name, rw));  // reset writes the system version as the copy
}

// The first two cases pair a known name with bad data, the third an unknown name with data that
// parses, so each reason can come from one cause alone.
TEST_F(Store, BadSavesAndUnknownNamesAreRefusedWithTheirReason) {
    const char* name = "Quote\\Forex.qvp";
    std::string good = Load(name);
    struct Case {
        const char* name;
        std::string data;
        const char* reason;
    } cases[] = {
        {name, "<Page Version=\"116\"><Pages>", "does not parse"},
        {name, "", "does not parse"},
        {"Quote\\NoSuchPage.qvp", "<Page/>", "no system file"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(qvRcSaveSysFile(c.name, c.data.data(), c.data.size())) << c.name;
        // The reason is read straight after the refused save, before another store call can
        // replace it.
        EXPECT_NE(std::string(qvRcGetLastError()).find(c.reason), std::string::npos) << qvRcGetLastError();
    }
    // A refused save must leave no partial copy behind, or this load would return it instead of
    // the system page.
    EXPECT_EQ(Load(name), good);
    std::string out;
    EXPECT_FALSE(qvRcLoadFile("Quote\\NoSuchPage.qvp", out));
    EXPECT_FALSE(qvRcLoadSysFile(99999u, out));
    EXPECT_FALSE(qvRcDoResetSysFileByName("nothing.qvp"));
}

TEST_F(Store, IdsMapToNamesAndReadWriteFilesAreListed) {
    std::vector<UINT> ids;
    EXPECT_EQ(qvRcGetRWFileArr(ids), 9);
    // The order counts as well as the content: the vector comparison fails if the same nine ids
    // come back in another sequence.
    EXPECT_EQ(ids, (std::vector<UINT>{1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009}));
    std::string name, byId, byName;
    ASSERT_TRUE(qvRcMapIDToFileName(1003, name));
    EXPECT_EQ(name, "Quote\\HKStock.qvp");
    ASSERT_TRUE(qvRcLoadSysFile(1003u, byId));
    // The mapped name goes straight back into the lookup, so the id and name overloads must agree
    // on the same bytes.
    ASSERT_TRUE(qvRcLoadSysFile(name.c_str(), byName));
    EXPECT_EQ(byId, byName);
    EXPECT_FALSE(qvRcMapIDToFileName(0, name));
    EXPECT_FALSE(qvRcMapIDToFileName(0xFFFFFFFFu, name));
}

// A damaged installed store: the built-in copy is used, the reason is given,
// and the user's copy is not lost.
TEST_F(Store, DamagedStoreFallsBackToTheBuiltInCopyKeepingTheUserCopy) {
    // Saved while the store is still good. Each broken store below must then serve this copy for
    // TWStock and the built-in page for HKStock.
    std::string mine = "<Page Version=\"116\" FileDate=\"5\"/>";
    ASSERT_TRUE(qvRcSaveSysFile("Quote\\TWStock.qvp", mine.data(), mine.size()));
    std::string good = Load("Quote\\HKStock.qvp");
    std::string bytes;
    ASSERT_TRUE(win32::ReadWholeFile(Installed(), bytes));
    // "scribbled" keeps the first 100 bytes and the file's length: 100 + 4000 replaced bytes reach
    // offset 4100, where the original goes on. The installed file must have at least 4100 bytes,
    // or substr throws. "empty" and "missing" have the same content and are told apart by `what`.
    struct Case {
        const char* what;
        std::string content;
        const char* reason;
    } cases[] = {
        {"truncated", bytes.substr(0, bytes.size() / 3), "damaged"},
        {"first page only", bytes.substr(0, 4096), "damaged"},
        {"empty", "", "damaged"},
        {"not a database", std::string(8192, 'x'), "damaged"},
        {"scribbled", bytes.substr(0, 100) + std::string(4000, '\x5a') + bytes.substr(4100), "damaged"},
        {"missing", "", "no file"},
    };
    for (const Case& c : cases) {
        std::string path = home.str() + "/bad.dll";
        fs::remove(path);
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before qvRCFileInit opens it.
        if (std::string(c.what) != "missing") std::ofstream(path, std::ios::binary) << c.content;
        qvRCFileFini();
        // Init succeeds even on a broken store and gives the cause through qvRcGetLastError. The
        // text is copied at once because the loads below may set a new one.
        ASSERT_TRUE(qvRCFileInit("TW", path.c_str())) << c.what;
        std::string why = qvRcGetLastError();
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        EXPECT_NE(why.find("built-in copy"), std::string::npos) << c.what;
        EXPECT_EQ(Load("Quote\\HKStock.qvp"), good) << c.what;
        EXPECT_EQ(Load("Quote\\TWStock.qvp"), mine) << c.what;
    }
}

// Here the store itself is sound and lacks one entry, id 1004, which is Forex. The fallback
// therefore works for a single file, not just for a whole store.
TEST_F(Store, FileMissingFromTheStoreComesFromTheBuiltInCopy) {
    std::vector<qvrc::Entry> all = qvrc::BuiltInEntries(), some;
    for (const auto& e : all)
        if (e.id != 1004) some.push_back(e);
    std::string path = home.str() + "/partial.dll";
    std::string error;
    ASSERT_TRUE(qvrc::WriteStore(path, some, &error)) << error;
    qvRCFileFini();
    ASSERT_TRUE(qvRCFileInit("TW", path.c_str()));
    std::string page;
    ASSERT_TRUE(qvRcLoadFile("Quote\\Forex.qvp", page));
    // A successful load can also leave a reason: the page was delivered, but not from the store
    // that was opened.
    EXPECT_NE(std::string(qvRcGetLastError()).find("has no Quote\\Forex.qvp"), std::string::npos) << qvRcGetLastError();
    EXPECT_EQ(Attr(page, "/Page/Pages/Pane/Modes/Mode[@SymbolID]", "SymbolID"), "TWD.FX");
}

// Goes through an absent, a damaged and a good packed file in turn. The Forex copy made first has
// to survive the good one, while HKStock, which has no copy yet, gets one.
TEST_F(Store, CopyFromTheUsersPackedFileKeepsCopiesAlreadyMade) {
    std::string mine = "<Page Version=\"116\" FileDate=\"7\"/>";
    ASSERT_TRUE(qvRcSaveSysFile("Quote\\Forex.qvp", mine.data(), mine.size()));
    // no qvSysFile.dll yet
    EXPECT_FALSE(qvCopyDllInfoToDB());
    EXPECT_NE(std::string(qvRcGetLastError()).find("qvSysFile.dll"), std::string::npos);
    // a damaged one changes nothing
    std::ofstream(data + "/qvSysFile.dll", std::ios::binary) << "not a store";
    EXPECT_FALSE(qvCopyDllInfoToDB());
    std::string rw;
    EXPECT_FALSE(qvRcLoadRWFile("Quote\\HKStock.qvp", rw));
    // The damaged file from the step before is still in place, and copy_file would fail on it
    // without overwrite_existing.
    fs::copy_file(Installed(), data + "/qvSysFile.dll", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(qvCopyDllInfoToDB()) << qvRcGetLastError();
    std::string sys;
    ASSERT_TRUE(qvRcLoadRWFile("Quote\\HKStock.qvp", rw));
    ASSERT_TRUE(qvRcLoadSysFile("Quote\\HKStock.qvp", sys));
    EXPECT_EQ(rw, sys);
    ASSERT_TRUE(qvRcLoadRWFile("Quote\\Forex.qvp", rw));
    EXPECT_EQ(rw, mine);
    EXPECT_FALSE(qvRcLoadRWFile("4.qvs", rw));  // read-only files are not copied
}

// Breaks entry 1002, TWFuture, inside a packed file that is otherwise valid. The copy still
// succeeds as a whole, reports the entry it left out and takes over its neighbours.
TEST_F(Store, EntriesOfTheUsersPackedFileThatDoNotParseAreLeftOut) {
    std::vector<qvrc::Entry> entries = qvrc::BuiltInEntries();
    for (auto& e : entries)
        if (e.id == 1002) e.data = "<Page Version=\"116\"><Pages";
    std::string error;
    ASSERT_TRUE(win32::CreateFolders(data));
    ASSERT_TRUE(qvrc::WriteStore(data + "/qvSysFile.dll", entries, &error)) << error;
    ASSERT_TRUE(qvCopyDllInfoToDB());
    EXPECT_NE(std::string(qvRcGetLastError()).find("does not parse"), std::string::npos) << qvRcGetLastError();
    std::string rw;
    EXPECT_FALSE(qvRcLoadRWFile("Quote\\TWFuture.qvp", rw));
    EXPECT_TRUE(qvRcLoadRWFile("Quote\\TWStock.qvp", rw));
    EXPECT_EQ(Attr(Load("Quote\\TWFuture.qvp"), "/Page", "Version"), "116");  // the system version stays readable
}

// Lookups work between qvInitSysTitleMap and qvResetSysTitleMap and fail outside them. Letter case
// in the name does not matter.
TEST_F(Store, SystemColumnSetsAreReadAndDropped) {
    std::string set;
    EXPECT_FALSE(qvGetSysTitle("SYS_TW_STOCK", set));
    ASSERT_TRUE(qvInitSysTitleMap());
    ASSERT_TRUE(qvGetSysTitle("sys_tw_stock", set));
    EXPECT_EQ(Attr(set, "/TitleList", "Name"), "台股報價");
    std::vector<std::string> names;
    EXPECT_EQ(qvGetSysTitleNames(names), 2);
    std::vector<std::string> sets;
    ASSERT_EQ(qvGetSysTitleSets(sets), 2);
    // Names and sets are parallel lists in no promised order, so the position of SYS_TW_STOCK
    // among the two names picks the set to check.
    EXPECT_EQ(Attr(sets[names[0] == "SYS_TW_STOCK" ? 0 : 1], "/TitleList", "Name"), "台股報價");
    qvResetSysTitleMap();
    EXPECT_FALSE(qvGetSysTitle("SYS_TW_STOCK", set));
    // the user's qvSysTitle.dll is read first
    std::vector<qvrc::Entry> own(1);
    // A single set under a name of its own: finding SYS_MINE but not SYS_TW_STOCK shows that the
    // user's file takes the place of the installed sets and is not merged with them.
    own[0] = {9, "SYS_MINE", "", false, true, "<TitleList ID=\"SYS_MINE\"/>"};
    std::string error;
    ASSERT_TRUE(win32::CreateFolders(data));
    ASSERT_TRUE(qvrc::WriteStore(data + "/qvSysTitle.dll", own, &error)) << error;
    ASSERT_TRUE(qvInitSysTitleMap());
    EXPECT_TRUE(qvGetSysTitle("SYS_MINE", set));
    EXPECT_FALSE(qvGetSysTitle("SYS_TW_STOCK", set));
}

// The fixture has opened the store already, so it is closed first to get back to the state without
// one.
TEST_F(Store, LoadsBeforeInitFail) {
    qvRCFileFini();
    std::string out;
    EXPECT_FALSE(qvRcLoadFile("4.qvs", out));
    EXPECT_NE(std::string(qvRcGetLastError()).find("not open"), std::string::npos);
    EXPECT_FALSE(qvRcIsLoadFromRC());
}

namespace {

// Starts reads ahead on threads that the test joins.
std::vector<std::thread> g_reads;
// One of three runners handed to qvRCFileReadAhead; true means the read was accepted. JoinReads
// must follow, because destroying a std::thread that is still joinable ends the program.
bool RunOnThread(std::function<void()> read) {
    g_reads.emplace_back(std::move(read));
    return true;
}
// Stands for a caller with no thread to spare: the read is dropped, and false says so.
bool RunNowhere(std::function<void()>) { return false; }
// Keeps reads ahead back until ReleaseHeld starts them on threads.
std::vector<std::function<void()>> g_held;
bool RunHeld(std::function<void()> read) {
    g_held.push_back(std::move(read));
    return true;
}
// With nothing held this does nothing, so the test may call it a second time without checking.
void ReleaseHeld() {
    for (std::function<void()>& read : g_held) g_reads.emplace_back(std::move(read));
    g_held.clear();
}
// The list is cleared after joining because join on a thread already joined throws.
void JoinReads() {
    for (std::thread& t : g_reads) t.join();
    g_reads.clear();
}

// What the store answers after qvRCFileInit: its result and reason, then every
// system file by name (with its reason when it is not the store's own).
std::string Answers(BOOL init) {
    std::string out = "init " + std::to_string(init) + " " + qvRcGetLastError() + "\n";
    for (const qvrc::Entry& e : qvrc::BuiltInEntries()) {
        // Column sets are skipped; they are reached through qvGetSysTitle, not by file name.
        if (e.title) continue;
        std::string data;
        const BOOL ok = qvRcLoadSysFile(e.name.c_str(), data);
        out += e.name + " " + std::to_string(ok) + " " + qvRcGetLastError() + " " + std::to_string(data.size()) + " " +
               std::to_string(std::hash<std::string>()(data)) + "\n";
    }
    std::vector<UINT> ids;
    out += "rw " + std::to_string(qvRcGetRWFileArr(ids)) + "\n";
    return out;
}

} // namespace

// A store read ahead answers as the store read by qvRCFileInit itself, for a
// good store, a damaged one and a missing one, whether the read was done
// before qvRCFileInit, still running after it, or not started when the files
// are first needed (in the last two, only qvRCFileInit's own reason for not
// using a broken store is missing); a read ahead of another region or store,
// or one that found no thread, is not taken.
TEST_F(Store, ReadAheadAnswersAsThePlainRead) {
    const std::string damaged = home.str() + "/damaged.dll";
    std::ofstream(damaged, std::ios::binary) << std::string(8192, 'x');
    const std::string missing = home.str() + "/missing.dll";
    const std::string installed = Installed();
    // `aheadRegion` and `aheadStore` go to the read ahead, `region` and `store` to qvRCFileInit.
    // An empty store is passed as null, meaning the default one. The second case names the
    // installed file ahead but passes null to init.
    const struct Case {
        const char* what;
        const char* aheadRegion;
        std::string aheadStore;
        bool (*run)(std::function<void()>);
        const char* region;
        std::string store;
    } cases[] = {
        {"installed", "TW", "", RunOnThread, "TW", ""},
        {"installed, other edition", "CN", installed, RunOnThread, "CN", ""},
        {"damaged", "TW", damaged, RunOnThread, "TW", damaged},
        {"missing", "CN", missing, RunOnThread, "CN", missing},
        {"other region", "CN", "", RunOnThread, "TW", ""},
        {"other store", "TW", damaged, RunOnThread, "TW", ""},
        {"no thread", "TW", "", RunNowhere, "TW", ""},
    };
    for (const Case& c : cases) {
        const LPCSTR store = c.store.empty() ? nullptr : c.store.c_str();
        qvRCFileFini();
        const std::string plain = Answers(qvRCFileInit(c.region, store));
        EXPECT_NE(plain.find(c.store.empty() ? "init 1 \n" : "built-in copy"), std::string::npos) << plain;
        // The same answers without qvRCFileInit's reason (only the broken
        // stores have one).
        ASSERT_EQ(plain.rfind("init 1 ", 0), 0u) << plain;
        // Cuts the reason out of the first line: "init 1 some reason\nQuote..." becomes "init 1
        // \nQuote...". For a good store, which has no reason, the text stays as it was.
        const std::string plainLater = "init 1 " + plain.substr(plain.find('\n'));
        enum class Read { DoneBeforeInit, RunningAfterInit, NotStartedAtFirstUse };
        for (const Read read : {Read::DoneBeforeInit, Read::RunningAfterInit, Read::NotStartedAtFirstUse}) {
            const bool held = read != Read::DoneBeforeInit;
            // Holding back needs a read that was accepted, so the "no thread" case runs in the
            // first mode alone.
            if (held && c.run != RunOnThread) continue;
            SCOPED_TRACE(std::string(c.what) + ", read " + std::to_string(static_cast<int>(read)));
            qvRCFileFini();
            // The result tells whether the runner took the read, not whether init will use it: the
            // "other region" and "other store" cases also expect TRUE.
            EXPECT_EQ(qvRCFileReadAhead(c.aheadRegion, held ? RunHeld : c.run,
                                        c.aheadStore.empty() ? nullptr : c.aheadStore.c_str()),
                      c.run == RunOnThread ? TRUE : FALSE);
            if (!held) JoinReads();
            const BOOL init = qvRCFileInit(c.region, store);
            // Released between init and the first load, so the files are asked for while the read
            // may still be running. In the third mode it stays held, and Answers must finish
            // without waiting for it.
            if (read == Read::RunningAfterInit) ReleaseHeld();
            const std::string ahead = Answers(init);
            ReleaseHeld();   // a read not started by then finds it has nothing to do
            // Each round ends with its threads joined, so no read of one case runs on into the
            // qvRCFileFini of the next.
            JoinReads();
            EXPECT_EQ(ahead, held ? plainLater : plain);
        }
    }
    // A read ahead is taken once: the next qvRCFileInit reads for itself.
    const std::string copy = home.str() + "/copy.dll";
    // Works on a copy because the file is overwritten below, and the installed store must stay
    // intact for other tests.
    fs::copy_file(installed, copy);
    qvRCFileFini();
    ASSERT_TRUE(qvRCFileReadAhead("TW", RunOnThread, copy.c_str()));
    ASSERT_TRUE(qvRCFileInit("TW", copy.c_str()));
    // Joined before the file is replaced, so that the thread cannot be reading it during the
    // overwrite.
    JoinReads();
    EXPECT_STREQ(qvRcGetLastError(), "");
    fs::copy_file(damaged, copy, fs::copy_options::overwrite_existing);
    // Same region and path as before, but the bytes are now damaged. Only a fresh read can report
    // that; a result kept from the first read would still look good.
    ASSERT_TRUE(qvRCFileInit("TW", copy.c_str()));
    EXPECT_NE(std::string(qvRcGetLastError()).find("damaged"), std::string::npos) << qvRcGetLastError();
}

// ---- bundles ---------------------------------------------------------------------------------------

TEST(Bundle, StreamsAreWrittenOnReleaseAndReadBack) {
    sorvik::test::TempHome home;
    std::string path = home.str() + "\\pages.qvb";
    ISSStorage* s = nullptr;
    ASSERT_TRUE(ssFileOpen(path.c_str(), "Test", 0, SS_MODE_WRITE, &s)) << ssGetLastError();
    int count = 2;
    ASSERT_TRUE(s->WriteStream("FileHeadFileCount", &count, 4));
    // 11 is the length without the closing zero: "Quote", the backslash and "A.qap" make 5 + 1 +
    // 5.
    ASSERT_TRUE(s->WriteStream("FileContentFileName_0", "Quote\\A.qap", 11));
    ASSERT_TRUE(s->CreateStream("FileContentFileText_0"));
    // The path was built with a backslash, so it has to be turned into the platform's form before
    // std::filesystem can look for it.
    EXPECT_FALSE(fs::exists(win32::NativePath(path)));  // not before release
    // Release does the writing, so its result tells whether the bundle was saved. The pointer is
    // not used again until ssFileOpen sets it anew.
    ASSERT_TRUE(s->Release());

    ASSERT_TRUE(ssFileOpen(path.c_str(), "Test", 0, SS_MODE_READ, &s)) << ssGetLastError();
    DWORD size = 0, read = 0;
    ASSERT_TRUE(s->GetStreamSize("FileHeadFileCount", &size));
    EXPECT_EQ(size, 4u);
    int back = 0;
    ASSERT_TRUE(s->ReadStream("FileHeadFileCount", &back, 4, &read));
    EXPECT_EQ(back, 2);
    // A stream that was created but not written exists with size 0, whereas asking the size of an
    // absent one fails, as checked for FileContentFileName_1.
    ASSERT_TRUE(s->GetStreamSize("FileContentFileText_0", &size));
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(s->StreamExists("FileContentFileName_1"));
    EXPECT_FALSE(s->GetStreamSize("FileContentFileName_1", &size));
    EXPECT_FALSE(s->WriteStream("x", "y", 1));  // read only
    s->Release();
    // another storage name in the same file holds nothing
    ASSERT_TRUE(ssFileOpen(path.c_str(), "Other", 0, SS_MODE_READ, &s));
    EXPECT_FALSE(s->StreamExists("FileHeadFileCount"));
    s->Release();
}

TEST(Bundle, MissingOrDamagedBundlesDoNotOpen) {
    sorvik::test::TempHome home;
    std::string good = home.str() + "/good.qvb";
    ISSStorage* s = nullptr;
    ASSERT_TRUE(ssFileOpen(good.c_str(), "Test", 0, SS_MODE_WRITE, &s));
    s->WriteStream("a", std::string(20000, 'q').data(), 20000);
    ASSERT_TRUE(s->Release());
    std::string bytes;
    ASSERT_TRUE(win32::ReadWholeFile(good, bytes));
    struct Case {
        const char* what;
        std::string content;
    } cases[] = {{"truncated", bytes.substr(0, bytes.size() / 2)}, {"garbage", std::string(4096, 'g')}, {"empty", ""}};
    for (const Case& c : cases) {
        std::string path = home.str() + "/" + c.what + ".qvb";
        std::ofstream(path, std::ios::binary) << c.content;
        EXPECT_FALSE(ssFileOpen(path.c_str(), "Test", 0, SS_MODE_READ, &s)) << c.what;
        // `s` still holds the pointer from the released bundle when the first case runs, so a
        // failed open must itself set it to null.
        EXPECT_EQ(s, nullptr);
        EXPECT_NE(std::string(ssGetLastError()), "") << c.what;
    }
    EXPECT_FALSE(ssFileOpen((home.str() + "/none.qvb").c_str(), "Test", 0, SS_MODE_READ, &s));
    // The bundle is good and the name matches, so the refusal comes from the mode value 3.
    EXPECT_FALSE(ssFileOpen(good.c_str(), "Test", 0, 3, &s));
}

// A last part such as "Page" is built as a folder, with or without a closing backslash, while
// "link.qal" is left out and its parent folders are built.
TEST(UserFolders, FoldersOfAPathAreBuilt) {
    sorvik::test::TempHome home;
    struct Case {
        std::string path;
        std::string made;
        std::string notMade;
    } cases[] = {
        {home.str() + "\\User\\Page", "User/Page", ""},
        {home.str() + "\\User\\Layout\\", "User/Layout", ""},
        {home.str() + "/User/Favorite/Sub/link.qal", "User/Favorite/Sub", "User/Favorite/Sub/link.qal"},
        {home.str() + "\\User\\Page", "User/Page", ""},  // again: already there
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(gfnBuildFolders(c.path.c_str())) << c.path;
        EXPECT_TRUE(fs::is_directory(home.path() / c.made)) << c.path;
        // An empty `notMade` must be skipped: joined to the home path it would name the home
        // folder itself, which exists.
        if (!c.notMade.empty()) {
            EXPECT_FALSE(fs::exists(home.path() / c.notMade)) << c.path;
        }
    }
    EXPECT_FALSE(gfnBuildFolders(""));
    std::ofstream(home.str() + "/file") << "x";
    // "file" is a regular file, so no folder can be made below it and the failure has to be
    // reported.
    EXPECT_FALSE(gfnBuildFolders((home.str() + "/file/below").c_str()));
}
