// Importing page bundles (".qao", command 6016) and symbol-list bundles
// (".qsl", command 6020) into the user's folders.
#include "frame_fixture.h"
#include "../common_grid/quote_market.h"

#include "app/doc/qvdoc.h"
#include "common/base/qvcpathmgr.h"
#include "common/stock/stockmgr.h"
#include "pages/dialogs/exportdlgs.h"
#include "qvrcfile/qvssfile.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/afxdlgs.h"
#include "win32/files.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace frametest {
namespace {

// Turns a path in the program's form into one that std::filesystem can open on the platform the
// test runs on.
fs::path Native(const CString& path) { return fs::path(win32::NativePath(path.GetString())); }

// Opened as binary so that bytes come back unchanged. A file that cannot be opened reads as no
// text, so a missing page fails the comparison instead of raising an error.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A bundle written stream by stream: (name, bytes) pairs.
void WriteBundle(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& streams)
{
    // ASSERT macros need a void function and leave just this helper; the calling test goes on
    // after a failure here.
    ISSStorage* bundle = nullptr;
    ASSERT_TRUE(ssFileOpen(path.string().c_str(), "Test", 0, SS_MODE_WRITE, &bundle)) << ssGetLastError();
    for (const auto& [name, bytes] : streams)
        ASSERT_TRUE(bundle->WriteStream(name.c_str(), bytes.data(), static_cast<DWORD>(bytes.size())));
    // Release finishes the bundle and its result is checked too, since the importer opens the same
    // file next.
    ASSERT_TRUE(bundle->Release());
}

// Numbers are stored in a bundle as four raw bytes in the machine's order, so Int(2) is 02 00 00
// 00 on a little-endian one.
std::string Int(int32_t value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); }

class BundleTest : public FrameTest {
protected:
    void SetUp() override
    {
        // The base comes first because home, used below, belongs to it.
        FrameTest::SetUp();
        ASSERT_TRUE(GetQvcPathMgr().Init());   // the folders of this test's home
        pages = Native(GetQvcPathMgr().GetUserPageDir());
        favourites = Native(GetQvcPathMgr().GetUserFavoriteDir());
        // Creates the page folder along with Sub, which the tests with nested pages write into.
        fs::create_directories(pages / "Sub");
        fs::create_directories(favourites);
        // A folder apart from the user's pages, so an imported file cannot be mistaken for the one
        // it was exported from.
        target = home->path() / "target";
        fs::create_directories(target);
    }
    CString Target() const { return CString(target.string().c_str()); }
    fs::path pages, favourites, target;
};

TEST_F(BundleTest, ExportedPagesComeBackAndASecondImportKeepsTheFirst)
{
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // the export reads it.
    std::ofstream(pages / "One.qap", std::ios::binary) << "<Page Version=\"116\"/>one";
    std::ofstream(pages / "Sub" / "Two.qap", std::ios::binary) << "<Page Version=\"116\"/>two";
    CStringArray paths;
    paths.Add((GetQvcPathMgr().GetUserPageDir() + "\\One.qap"));
    // The folder below the page directory travels with the page: Sub\Two.qap comes back as
    // Sub\Two.qap under the target, not as Two.qap.
    paths.Add((GetQvcPathMgr().GetUserPageDir() + "\\Sub\\Two.qap"));
    const fs::path bundle = home->path() / "pages.qao";
    ASSERT_TRUE(ExportPageBundle(bundle.string().c_str(), paths, nullptr));

    ASSERT_TRUE(frame->ImportPageBundle(bundle.string().c_str(), Target()));
    EXPECT_EQ(Read(target / "One.qap"), "<Page Version=\"116\"/>one");
    EXPECT_EQ(Read(target / "Sub" / "Two.qap"), "<Page Version=\"116\"/>two");
    // The same bundle into the same folder finds both names taken, so the copies become One(1).qap
    // and Sub\Two(1).qap while the first files keep their contents.
    ASSERT_TRUE(frame->ImportPageBundle(bundle.string().c_str(), Target()));
    EXPECT_EQ(Read(target / "One(1).qap"), "<Page Version=\"116\"/>one");
    EXPECT_EQ(Read(target / "Sub" / "Two(1).qap"), "<Page Version=\"116\"/>two");
    EXPECT_EQ(Read(target / "One.qap"), "<Page Version=\"116\"/>one");
    EXPECT_TRUE(asked.empty());
}

TEST_F(BundleTest, BundlesThatImportNothingOrStop)
{
    const fs::path empty = home->path() / "empty.qao";
    // The number of entries is read from FileHeadFileCount. Without it the import counts as a
    // success with nothing done, even though a name stream is there.
    WriteBundle(empty, {{"FileContentFileName_0", "x.qap"}});
    EXPECT_TRUE(frame->ImportPageBundle(empty.string().c_str(), Target())) << "no count: nothing to import";
    EXPECT_TRUE(fs::is_empty(target));

    // A name that leaves the folder is refused and nothing is written there.
    const fs::path escaping = home->path() / "escaping.qao";
    // Seen from target, "..\outside.qap" would land in the home folder, which is where the test
    // looks for it. The entry after it is sound, yet it must not be written either, because the
    // refusal ends the import.
    WriteBundle(escaping, {{"FileHeadFileCount", Int(2)},
                           {"FileContentFileName_0", "..\\outside.qap"},
                           {"FileContentFileText_0", "<Page/>"},
                           {"FileContentFileName_1", "fine.qap"},
                           {"FileContentFileText_1", "<Page/>"}});
    EXPECT_FALSE(frame->ImportPageBundle(escaping.string().c_str(), Target()));
    EXPECT_FALSE(fs::exists(home->path() / "outside.qap"));
    EXPECT_FALSE(fs::exists(target / "fine.qap"));

    // A page without its content stops the import with a message; the pages
    // before it stay.
    const fs::path missing = home->path() / "missing.qao";
    // The count promises two pages, but the second has a name and no FileContentFileText_1. The
    // import handles entries in order and does not undo the first.
    WriteBundle(missing, {{"FileHeadFileCount", Int(2)},
                          {"FileContentFileName_0", "first.qap"},
                          {"FileContentFileText_0", "<Page/>"},
                          {"FileContentFileName_1", "second.qap"}});
    EXPECT_FALSE(frame->ImportPageBundle(missing.string().c_str(), Target()));
    EXPECT_TRUE(fs::exists(target / "first.qap"));
    EXPECT_FALSE(fs::exists(target / "second.qap"));
    // asked has not been cleared in this test, so a count of one also shows that the refused name
    // above raised no message. The one message names the bundle.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find("missing.qao"), std::string::npos) << asked[0].text;

    EXPECT_FALSE(frame->ImportPageBundle((home->path() / "none.qao").string().c_str(), Target()));
    EXPECT_FALSE(frame->ImportPageBundle("", Target()));
}

TEST_F(BundleTest, LinksBecomeFavouritesOfTheirKind)
{
    const fs::path bundle = home->path() / "links.qao";
    // FileContentFileExt_n set to 1 marks entry n as a link, and FileContentQalFileName_n names
    // its file under the favourites. Entry 0 carries just an address, entry 1 brings its page
    // along, and entry 2 has a name that climbs out of the folder.
    WriteBundle(bundle, {{"FileHeadFileCount", Int(3)},
                         {"FileContentFileExt_0", Int(1)},
                         {"FileContentQalFileName_0", "Web\\News.qal"},
                         {"FileContentFileName_0", "[SORVIK.HTMLSERVER]/news.htm"},
                         {"FileContentFileExt_1", Int(1)},
                         {"FileContentQalFileName_1", "Linked.qal"},
                         {"FileContentFileName_1", "Linked.qap"},
                         {"FileContentFileText_1", "<Page Version=\"116\"/>"},
                         {"FileContentFileExt_2", Int(1)},
                         {"FileContentQalFileName_2", "..\\..\\Evil.qal"},
                         {"FileContentFileName_2", "module://5?2000"}});
    // The destination applies to the page file; the links go to the favourites folder regardless.
    // The call succeeds although the third link is left out, whereas a page name that leaves its
    // folder fails the whole import.
    ASSERT_TRUE(frame->ImportPageBundle(bundle.string().c_str(), GetQvcPathMgr().GetUserPageDir()));
    CString address;
    ASSERT_TRUE(CqvDoc::ReadLinkFile(GetQvcPathMgr().GetUserFavoriteDir() + "\\Web\\News.qal", address));
    EXPECT_EQ(address.Left(7), "http://") << address.GetString();
    EXPECT_NE(address.Find("news.htm"), -1) << address.GetString();
    ASSERT_TRUE(CqvDoc::ReadLinkFile(GetQvcPathMgr().GetUserFavoriteDir() + "\\Linked.qal", address));
    EXPECT_EQ(address.Left(7), "page://") << address.GetString();
    EXPECT_NE(address.Find("Linked.qap"), -1) << address.GetString();
    EXPECT_TRUE(fs::exists(pages / "Linked.qap"));
    // The link whose name would leave the favourites folder is not made.
    EXPECT_FALSE(fs::exists(favourites.parent_path().parent_path() / "Evil.qal"));
}

// Favourites links go into a page bundle by kind: a web page and a module by
// address alone, a link to a page file with that file; they come back as
// links of the same kind.
TEST_F(BundleTest, ExportedLinksKeepTheirKind)
{
    const CString favouriteDir = GetQvcPathMgr().GetUserFavoriteDir();
    std::ofstream(pages / "Linked.qap", std::ios::binary) << "<Page Version=\"116\"/>linked";
    // The last argument gives the kind of link: here 2 goes with a web address, 3 with a module
    // and 0 with a page file.
    ASSERT_TRUE(frame->CreateLinkFile("www.example.com/news.htm", "Web\\News.qal", 2));
    ASSERT_TRUE(frame->CreateLinkFile("module://5?2000", "Group.qal", 3));
    ASSERT_TRUE(frame->CreateLinkFile(GetQvcPathMgr().GetUserPageDir() + "\\Linked.qap", "Linked.qal", 0));
    CStringArray paths;
    for (const char* name : {"\\Web\\News.qal", "\\Group.qal", "\\Linked.qal"}) paths.Add(favouriteDir + name);
    const fs::path bundlePath = home->path() / "links.qao";
    ASSERT_TRUE(frame->ExportPageBundle(bundlePath.string().c_str(), paths));

    ISSStorage* bundle = nullptr;
    ASSERT_TRUE(ssFileOpen(bundlePath.string().c_str(), "Test", 0, SS_MODE_READ, &bundle)) << ssGetLastError();
    // Gives "-" for a stream that does not exist, which keeps it apart from one that exists with
    // size 0. The read is skipped for size 0.
    auto stream = [&](const std::string& name) {
        DWORD size = 0, read = 0;
        if (!bundle->StreamExists(name.c_str()) || !bundle->GetStreamSize(name.c_str(), &size)) return std::string("-");
        std::string bytes(size, '\0');
        if (size) bundle->ReadStream(name.c_str(), bytes.data(), size, &read);
        return bytes;
    };
    EXPECT_EQ(stream("FileHeadFileCount"), Int(3));
    // One row per favourite, in the order the paths were added, as that order sets the entry
    // numbers. "-" in the last column means the entry has no content stream; the page link is the
    // one that has it, and its name is stored relative to the page folder.
    const struct {
        const char* linkName;
        const char* name;
        const char* text;
    } expected[] = {
        {"Web\\News.qal", "www.example.com/news.htm", "-"},
        {"Group.qal", "module://5?2000", "-"},
        {"Linked.qal", "Linked.qap", "<Page Version=\"116\"/>linked"},
    };
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(stream("FileContentFileExt_" + n), Int(1)) << i;
        EXPECT_EQ(stream("FileContentQalFileName_" + n), expected[i].linkName) << i;
        EXPECT_EQ(stream("FileContentFileName_" + n), expected[i].name) << i;
        EXPECT_EQ(stream("FileContentFileText_" + n), expected[i].text) << i;
    }
    // The bundle is let go before the import below opens the same file.
    bundle->Release();

    // Back in: the page file and the three links again, beside the first ones.
    ASSERT_TRUE(frame->ImportPageBundle(bundlePath.string().c_str(), GetQvcPathMgr().GetUserPageDir()));
    // The original Linked.qap is still in place, so the imported page takes the next free name.
    EXPECT_EQ(Read(pages / "Linked(1).qap"), "<Page Version=\"116\"/>linked");
    CString address;
    ASSERT_TRUE(CqvDoc::ReadLinkFile(favouriteDir + "\\Web\\News(1).qal", address));
    EXPECT_EQ(address.Left(7), "http://") << address.GetString();
    ASSERT_TRUE(CqvDoc::ReadLinkFile(favouriteDir + "\\Group(1).qal", address));
    EXPECT_NE(address.Find("module://5?2000"), -1) << address.GetString();
    ASSERT_TRUE(CqvDoc::ReadLinkFile(favouriteDir + "\\Linked(1).qal", address));
    // The new link has to point to the page that came with it, Linked(1).qap, and not to the
    // earlier Linked.qap.
    EXPECT_NE(address.Find("Linked(1).qap"), -1) << address.GetString();
    EXPECT_TRUE(asked.empty());
}

// MakeUniquePath is static and needs no frame, so this test does without the fixture and its
// windows.
TEST(BundlePaths, UniquePathMarksTheFileNameOnly)
{
    sorvik::test::TempHome home;
    // The folder name has a dot of its own. Looking for the extension in the whole path would go
    // wrong for a file without one, as "plain" shows at the end.
    const fs::path dir = home.path() / "a.b";
    fs::create_directories(dir);
    const CString path = (dir / "page.qap").string().c_str();
    // A free name comes back unchanged; the mark is added just when the file exists.
    EXPECT_EQ(CMainFrame::MakeUniquePath(path), path);
    std::ofstream(dir / "page.qap") << "x";
    EXPECT_EQ(CMainFrame::MakeUniquePath(path), CString((dir / "page(1).qap").string().c_str()));
    // With page.qap and page(1).qap both taken, the number goes up to 2 instead of a second mark
    // being added to the first.
    std::ofstream(dir / "page(1).qap") << "x";
    EXPECT_EQ(CMainFrame::MakeUniquePath(path), CString((dir / "page(2).qap").string().c_str()));
    std::ofstream(dir / "plain") << "x";
    EXPECT_EQ(CMainFrame::MakeUniquePath((dir / "plain").string().c_str()), CString((dir / "plain(1)").string().c_str()));
}

// ---- symbol lists, on the simulated market ----

class ListBundleTest : public FrameTest {
protected:
    void SetUp() override
    {
        // The test application has to exist before the market is built, and the market before the
        // frame, so the base SetUp is called in the middle and not first.
        win32ui::EnsureTestApplication();
        marketHome = std::make_unique<sorvik::test::TempHome>();
        market = std::make_unique<quotemarket::QuoteMarket>(marketHome->str() + "/market");
        ASSERT_TRUE(market->ok) << market->failure;
        FrameTest::SetUp();
        // Needs mgr from the base fixture, so it can run only after FrameTest::SetUp.
        ASSERT_TRUE(market->mgr->CreateNotifyWnd(mgr));
        ASSERT_NE(g_pStockMgr, nullptr);
        ASSERT_NE(g_pStockMgr->GetSymbolListMgr(), nullptr);
    }
    void TearDown() override
    {
        // The frame goes down first, the reverse of the set-up order, while the market it uses
        // still exists.
        FrameTest::TearDown();
        // If the global manager is no longer the market's after the frame has closed, the market
        // drops its pointer before it is destroyed. The test for market covers a SetUp that
        // stopped early.
        if (market && g_pStockMgr != market->mgr)
            market->mgr = nullptr;
        market.reset();
        // Last, because the market's files are in this folder.
        marketHome.reset();
    }
    std::unique_ptr<sorvik::test::TempHome> marketHome;
    std::unique_ptr<quotemarket::QuoteMarket> market;
};

TEST_F(ListBundleTest, ImportedListsJoinTheUsersLists)
{
    // Built through CListID itself, so the text in the bundle has the form that ToStringForList
    // produces.
    CListID mine;
    mine.SetData(LISTTYPE_USER, "IMP1");
    mine.SetNameAndList("我的匯入", "2330.TW,2317.TW");
    const fs::path bundle = home->path() / "lists.qsl";
    // Just the first of the three entries is a list written by ToStringForList. The others must
    // not make the import fail or keep the first from being added.
    WriteBundle(bundle, {{"FileHeadFileCount", Int(3)},
                         {"FileContentSymbolList_0", mine.ToStringForList().GetString()},
                         {"FileContentSymbolList_1", ""},
                         {"FileContentSymbolList_2", "not a list"}});
    ASSERT_TRUE(frame->ImportSymbolListBundle(bundle.string().c_str()));
    CQVSymbolListMgr* lists = g_pStockMgr->GetSymbolListMgr();
    ASSERT_TRUE(lists->CheckSymbolListExist("IMP1", LISTTYPE_USER));
    CString symbols;
    ASSERT_TRUE(lists->GetSymbolList("IMP1", symbols, LISTTYPE_USER));
    // Reads the list back through the list manager, which shows that its symbols came along and
    // not just its id.
    EXPECT_NE(symbols.Find("2330.TW"), -1) << symbols.GetString();
    EXPECT_FALSE(frame->ImportSymbolListBundle((home->path() / "none.qsl").string().c_str()));
}

TEST_F(BundleTest, ImportCommandAsksForTheBundleAndReports)
{
    // This page stays in the user's folder, so the import by command has to make One(1).qap there.
    // That also shows where the command puts pages when no target is given.
    std::ofstream(pages / "One.qap", std::ios::binary) << "<Page Version=\"116\"/>";
    CStringArray paths;
    paths.Add(GetQvcPathMgr().GetUserPageDir() + "\\One.qap");
    const fs::path bundle = home->path() / "cmd.qao";
    ASSERT_TRUE(ExportPageBundle(bundle.string().c_str(), paths, nullptr));
    std::vector<win32ui::FileDialogEvent> seen;
    auto previous = win32ui::SetFileDialogResponder([&](win32ui::FileDialogEvent& e) {
        // The event is copied before the answer is filled in, so seen holds what the command
        // itself asked for.
        seen.push_back(e);
        e.files = {bundle.string()};
        return IDOK;
    });
    ::SendMessage(hFrame, WM_COMMAND, CMainFrame::kCmdImportPageBundle, 0);
    // Put back before the assertions, since a failed one leaves the test and the responder refers
    // to local variables.
    win32ui::SetFileDialogResponder(previous);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].open);
    EXPECT_EQ(seen[0].defaultExt, "qao");
    EXPECT_TRUE(fs::exists(pages / "One(1).qap"));
    ASSERT_EQ(asked.size(), 1u);
    // The one message is the closing report; its text is compared with the string resource.
    EXPECT_EQ(asked[0].text, CStrUtil::LoadResourceString(47404).GetString());
}

} // namespace
} // namespace frametest
