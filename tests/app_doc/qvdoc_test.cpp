// Page document: pages, layouts and links saved and read back; the errors of
// addresses that do not open; a failed save keeps the old file.
#include "app/doc/qvdoc.h"
#include "info/tempfilestore.h"

#include "pages/records/pageurl.h"
#include "common/base/qvcpathmgr.h"
#include "pages/view/navhistory.h"
#include "pages/records/pagelayout.h"
#include "pages/records/pagerecord.h"
#include "pages/records/panerecord.h"
#include "pages/records/pagesetrecord.h"
#include "common/base/sysparam.h"

#include "qvcommon/qvcommon.h"
#include "qvrcfile/qvrcfile.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/commctrl.h"
#include "win32/encoding.h"
#include "win32/files.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Reads in binary mode so that comparisons are of exact bytes. A file that cannot be opened yields
// an empty string, not an error.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the text has been handed to the file before the next line opens it.
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class PageDocTest : public ::testing::Test {
protected:
    // The error code belongs to the process, not to a document, so a code left by an earlier test
    // could satisfy a check here.
    void SetUp() override { qvResetErrCode(); }
    // The save hook is global as well. TearDown also runs after a failed ASSERT, so a test that
    // stops halfway cannot leave later saves failing.
    void TearDown() override { win32::SetAtomicSaveHook(nullptr); }

    // A new page whose single pane shows mode 4 with the given link group.
    std::unique_ptr<CqvDoc> NewPage(int syncId)
    {
        auto doc = std::make_unique<CqvDoc>();
        // EXPECT rather than ASSERT, because the fatal macros return without a value and this
        // helper returns a pointer.
        EXPECT_TRUE(doc->OnNewDocument());
        CPaneRecord* pane = doc->GetPageInfo()->GetActivePaneRecord(0);
        pane->SetModeNo(4);
        pane->SetSyncID(syncId);
        return doc;
    }
    std::string Path(const char* name) const { return (home.path() / name).string(); }
    sorvik::test::TempHome home;
};

} // namespace

TEST_F(PageDocTest, NewPageIsOneEmptyPaneOnTheDefaultLayout)
{
    CqvDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetKind(), URL_PAGE);
    EXPECT_TRUE(doc.GetAddress().IsEmpty());
    ASSERT_TRUE(doc.GetPageInfo());
    EXPECT_EQ(doc.GetPageInfo()->GetSize(), CSize(1000, 1000));
    EXPECT_EQ(doc.GetPageInfo()->GetAreaCount(), 1);
    EXPECT_TRUE(doc.GetPageSet()->AllPagesEmpty());
    EXPECT_EQ(doc.GetModifiedLevel(), 0);
}

TEST_F(PageDocTest, PageSavedAndReopened)
{
    auto doc = NewPage(3);
    // Raises the level first, so that the zero checked after saving shows that the save cleared
    // it.
    doc->SetPageModified(2, FALSE, FALSE);
    const std::string path = Path("My Page.xml");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str())) << qvGetErrText();
    EXPECT_EQ(doc->GetModifiedLevel(), 0);
    EXPECT_EQ(std::string(doc->GetAddress()), path);
    const std::string text = ReadFile(path);
    // With a start position of 0, rfind can match only at the very beginning, so this tests that
    // the file starts with the XML declaration.
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    EXPECT_EQ(text.back(), '\n');

    // A second document makes the values below come from the file and not from the memory of the
    // one that saved it.
    CqvDoc again;
    ASSERT_TRUE(again.OnOpenDocument(("page://" + path).c_str())) << qvGetErrText();
    ASSERT_TRUE(again.GetPageInfo());
    const CPaneRecord* pane = again.GetPageInfo()->GetActivePaneRecord(0);
    EXPECT_EQ(pane->GetModeNo(), 4);
    EXPECT_EQ(pane->GetSyncID(), 3);
    // The title is the file name without folder and extension: ".../My Page.xml" gives "My Page".
    again.UpdateTitleFromAddress();
    EXPECT_STREQ(again.GetTitle(), "My Page");
}

TEST_F(PageDocTest, CheckSumMismatchIsRefused)
{
    auto doc = NewPage(1);
    const std::string path = Path("sum.xml");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    std::string text = ReadFile(path);
    // The edited text has the same ten characters, with 1 turned into 2. The XML stays well
    // formed, so the refusal comes from the content check and gives kErrDocPageSet, not
    // kErrDocXml.
    const size_t at = text.find("SyncID=\"1\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 10, "SyncID=\"2\"");
    WriteFile(path, text);
    CqvDoc again;
    EXPECT_FALSE(again.OnOpenDocument(("page://" + path).c_str()));
    EXPECT_EQ(qvGetErrCode(), kErrDocPageSet);
    // A refused file leaves the document without a page set, so callers must test the pointer
    // after a failed open.
    EXPECT_FALSE(again.GetPageSet());
}

TEST_F(PageDocTest, BrokenPageFileIsKept)
{
    const std::string path = Path("broken.xml");
    // Neither element is closed, so reading stops at the XML itself and no page content is judged.
    const std::string junk = "<Page Version=\"116\"><Pages Index=\"0\">";
    WriteFile(path, junk);
    CqvDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(("page://" + path).c_str()));
    EXPECT_EQ(qvGetErrCode(), kErrDocXml);
    // Opening must not repair, rewrite or delete a file it cannot read.
    EXPECT_EQ(ReadFile(path), junk);
}

TEST_F(PageDocTest, FailedSaveKeepsTheOldFile)
{
    auto doc = NewPage(1);
    const std::string path = Path("keep.xml");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const std::string before = ReadFile(path);
    // Changes the page in memory, so that a save which did go through would alter the bytes.
    // Without this the comparisons below would hold even if the file had been replaced.
    doc->GetPageInfo()->GetActivePaneRecord(0)->SetSyncID(5);
    for (const char* step : {"write", "fsync", "rename"}) {
        // Being static, the variable can be used in the lambda without a capture. It is set again
        // in each round because the initialisation of a static happens just once.
        static const char* failing;
        failing = step;
        // The hook answers false for the step that is to fail and true for the others. In the
        // "rename" round, for example, writing and syncing succeed and only the last step fails.
        win32::SetAtomicSaveHook([](const char* s) { return std::strcmp(s, failing) != 0; });
        EXPECT_FALSE(doc->OnSaveDocument(path.c_str())) << step;
        EXPECT_EQ(qvGetErrCode(), kErrDocPageWrite) << step;
        EXPECT_EQ(ReadFile(path), before) << step;
        // The layout and the link are aimed at the same path, so either would replace the page if
        // its save were not held back. The save before the loop gave the document the address that
        // SaveLink needs; without one it would fail for that reason alone.
        EXPECT_FALSE(doc->SaveLayout(path.c_str())) << step;
        EXPECT_FALSE(doc->SaveLink(path.c_str())) << step;
        EXPECT_EQ(ReadFile(path), before) << step;
    }
}

TEST_F(PageDocTest, LayoutSavedAndReopened)
{
    // Three columns side by side in a width of 900: each is 298 wide, with 1 unit left at the
    // outer edges and 2 between neighbours, as from 299 to 301.
    CPageLayout three;
    three.SetSize(900, 600);
    three.SetPaneCount(3);
    three.SetPaneRect(0, CRect(1, 1, 299, 599));
    three.SetPaneRect(1, CRect(301, 1, 599, 599));
    three.SetPaneRect(2, CRect(601, 1, 899, 599));
    // A new document takes its layout from this shared pending one, so it must be set before
    // OnNewDocument.
    CPageLayout::Pending() = three;
    CqvDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    // The pending layout is not tied to a document, so one left here could shape the new pages of
    // later tests.
    CPageLayout::Pending().Clear();
    EXPECT_EQ(doc.GetPageInfo()->GetAreaCount(), 3);

    const std::string path = Path("three.qvl");
    ASSERT_TRUE(doc.SaveLayout(path.c_str())) << qvGetErrText();
    CPageLayout back;
    ASSERT_TRUE(CqvDoc::ReadLayoutFile(path.c_str(), back)) << qvGetErrText();
    EXPECT_EQ(back.GetSize(), CSize(900, 600));
    ASSERT_EQ(back.GetPaneCount(), 3);
    EXPECT_EQ(back.GetPaneRect(2), CRect(601, 1, 899, 599));

    // Cut off inside a tag, so the failure is one of XML and not of a layout that was read and
    // refused.
    WriteFile(path, "<Layout Version=\"100\"><Param");
    EXPECT_FALSE(CqvDoc::ReadLayoutFile(path.c_str(), back));
    EXPECT_EQ(qvGetErrCode(), kErrDocXml);

    // A layout file that is not there leaves the system's error, not the
    // refused-layout one.
    EXPECT_FALSE(CqvDoc::ReadLayoutFile(Path("missing.qvl").c_str(), back));
    EXPECT_EQ(qvGetErrCode(), ENOENT);
}

TEST_F(PageDocTest, LinkSavedAndReopened)
{
    auto doc = NewPage(1);
    const std::string page = Path("linked.xml");
    ASSERT_TRUE(doc->OnSaveDocument(page.c_str()));
    const std::string link = Path("linked.lnk.xml");
    ASSERT_TRUE(doc->SaveLink(link.c_str())) << qvGetErrText();
    CString address;
    ASSERT_TRUE(CqvDoc::ReadLinkFile(link.c_str(), address)) << qvGetErrText();
    CPageUrl url;
    ASSERT_TRUE(url.Parse(address));
    EXPECT_EQ(url.GetKind(), URL_PAGE);
    CqvDoc again;
    // The address from the link is opened as it stands, without adding a scheme, so the link has
    // to store the complete address and not just the path.
    ASSERT_TRUE(again.OnOpenDocument(address)) << address.GetString() << " " << qvGetErrText();
    EXPECT_EQ(again.GetPageInfo()->GetActivePaneRecord(0)->GetModeNo(), 4);

    CqvDoc untitled;
    ASSERT_TRUE(untitled.OnNewDocument());
    EXPECT_FALSE(untitled.SaveLink(Path("none.xml").c_str()));  // a page without an address
}

TEST_F(PageDocTest, LinkSavedAgainIsMarkedAsJustUsed)
{
    auto doc = NewPage(1);
    const std::string page = Path("used.xml");
    ASSERT_TRUE(doc->OnSaveDocument(page.c_str()));
    const std::string link = Path("used.lnk.xml");
    ASSERT_TRUE(doc->SaveLink(link.c_str())) << qvGetErrText();
    std::string first;
    ASSERT_TRUE(win32::ReadWholeFile(link, first));

    // Saved again unchanged: the same bytes, its times those of now.
    const timespec old[2] = {{946684800, 0}, {946684800, 0}};   // 2000-01-01
    // Sets both times far back. Otherwise a second save within the same second would leave the
    // whole-second comparisons below unable to show a change.
    ASSERT_EQ(::utimensat(AT_FDCWD, link.c_str(), old, 0), 0);
    ASSERT_TRUE(doc->SaveLink(link.c_str())) << qvGetErrText();
    struct stat st {};
    ASSERT_EQ(::stat(link.c_str(), &st), 0);
    // The array given to utimensat holds the access time first and the modification time second,
    // hence the two indexes.
    EXPECT_GT(st.st_atim.tv_sec, old[0].tv_sec);
    EXPECT_GT(st.st_mtim.tv_sec, old[1].tv_sec);
    std::string again;
    ASSERT_TRUE(win32::ReadWholeFile(link, again));
    EXPECT_EQ(again, first);

    // Another address over it: written anew.
    const std::string other = Path("other.xml");
    // Saving under another path moves the document to that address, so the link written next to
    // the same link file has different content.
    ASSERT_TRUE(doc->OnSaveDocument(other.c_str()));
    ASSERT_TRUE(doc->SaveLink(link.c_str())) << qvGetErrText();
    CString address;
    ASSERT_TRUE(CqvDoc::ReadLinkFile(link.c_str(), address)) << qvGetErrText();
    // Find returns the position, or -1 when the text is absent, so 0 or more means that it was
    // found.
    EXPECT_GE(address.Find("other.xml"), 0) << address.GetString();
}

// One address and its expected outcome. The error is compared only when the address must not open,
// the module only when it must. The name becomes part of the test's name, so it has to be unique
// and made of letters, digits or underscores.
struct OpenCase {
    const char* name;
    const char* address;
    bool opens;
    int error;
    int module;
};
class PageDocOpen : public ::testing::TestWithParam<OpenCase> {
protected:
    sorvik::test::TempHome home;
};
TEST_P(PageDocOpen, OpensOrSetsTheError)
{
    // This fixture has no SetUp of its own, so the code is cleared here before it is judged.
    qvResetErrCode();
    CqvDoc doc;
    const OpenCase& c = GetParam();
    EXPECT_EQ(doc.OnOpenDocument(c.address) != FALSE, c.opens);
    if (c.opens) {
        EXPECT_EQ(doc.GetModuleNo(), c.module);
    } else {
        EXPECT_EQ(qvGetErrCode(), c.error);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Addresses, PageDocOpen,
    ::testing::Values(OpenCase{"Module17", "module://17", false, kErrDocModule, 0},
                      OpenCase{"Module1", "module://1", false, kErrDocModule, 0},
                      OpenCase{"Module24", "module://24", false, kErrDocModule, 0},
                      OpenCase{"ModuleEmpty", "module://", false, kErrDocModule, 0},
                      OpenCase{"ModuleLetters", "module://7a", false, kErrDocModule, 0},
                      OpenCase{"Module023", "module://023", true, 0, 23},
                      OpenCase{"Module0", "module://0", true, 0, 0},
                      OpenCase{"WebLoggedOut", "http://www.example.com/a", false, kErrDocNotLoggedIn, 0},
                      OpenCase{"WebNoAddress", "http://", false, kErrDocWebAddress, 0},
                      OpenCase{"NoScheme", "nothing here", false, kErrDocAddress, 0},
                      OpenCase{"MissingPage", "page://no/such/page.xml", false, 2, 0},
                      OpenCase{"Outside", "ohttp://www.example.com", true, 0, 0},
                      OpenCase{"EmptyPage", "page://", true, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageDocParameters, WebAddresses)
{
    // The last two cases sit on either side of the length limit: 2040 characters pass and 2041 do
    // not. A space and a port are accepted, an empty address is not.
    const struct {
        std::string address;
        bool valid;
    } cases[] = {{"www.example.com/news?id=3", true}, {"127.0.0.1:8080/a b", true}, {"", false},
                 {std::string(2040, 'a'), true}, {std::string(2041, 'a'), false}};
    // A failure prints the length and not the address, which may be two thousand characters long.
    for (const auto& c : cases)
        EXPECT_EQ(CqvDoc::IsValidWebAddress(c.address.c_str()) != FALSE, c.valid) << c.address.size();
}

TEST(PageDocParameters, FitMonitorNames)
{
    // The cases sit on the edges of the widths: 640 and 800 give the "_800" name, 1000 and 1024
    // the "_1024" one, and from 1025 the name stays plain. A width of 0 also keeps the plain name
    // and is not taken as a small monitor.
    const struct {
        int width;
        const char* name;
    } cases[] = {{1000, "Quote\\Big_1024"}, {1024, "Quote\\Big_1024"}, {800, "Quote\\Big_800"},
                 {640, "Quote\\Big_800"}, {1025, "Quote\\Big"}, {1280, "Quote\\Big"}, {0, "Quote\\Big"}};
    for (const auto& c : cases)
        EXPECT_STREQ(CqvDoc::FitMonitorName("Quote\\Big", c.width), c.name) << c.width;
}

TEST(PageDocParameters, TakeParameterRemovesTheItem)
{
    // The key includes its comma, and the value runs to the next semicolon. One separator goes
    // with the item: taking "PageTab," from "2330.TW;PageTab,2;PaneTab,1" returns "2" and leaves
    // "2330.TW;PaneTab,1". An item at the end takes the semicolon before it. A key that is not
    // found returns an empty value and leaves the query as it was.
    struct Case {
        const char* query;
        const char* key;
        const char* value;
        const char* rest;
    } cases[] = {
        {"2330.TW;PageTab,2;PaneTab,1", "PageTab,", "2", "2330.TW;PaneTab,1"},
        {"PageTab,3;x", "PageTab,", "3", "x"},
        {"a;PaneTab,1", "PaneTab,", "1", "a"},
        {"a;b", "PageTab,", "", "a;b"},
    };
    for (const Case& c : cases) {
        // The call shortens the string it is given, so each case works on its own copy.
        CString query = c.query;
        EXPECT_STREQ(CqvDoc::TakeParameter(c.key, query), c.value) << c.query;
        EXPECT_STREQ(query, c.rest) << c.query;
    }
}

TEST(PageDocHistory, KeepsTheLatestHundredAndDropsTheForwardEntries)
{
    sorvik::test::TempHome home;
    CqvDoc doc;  // its history holds 100 entries
    // One more than the history holds, so the first entry falls out and the current index ends at
    // 99 instead of 100. The modules run from 2 to 6 in turn, so no address directly follows
    // itself.
    for (int i = 0; i < 101; ++i) {
        ASSERT_TRUE(doc.OnOpenDocument(("module://" + std::to_string(2 + i % 5)).c_str()));
    }
    CNavHistory& history = doc.GetHistory();
    EXPECT_EQ(history.GetCurrentIndex(), 99);
    std::vector<CNavHistoryItem*> back;
    // The list for going back stops at 10, although 99 entries lie behind the current one.
    EXPECT_EQ(history.GetBackList(back), 10);
    EXPECT_FALSE(history.CanGoForward());

    // Going back with an opener that succeeds, then opening a new address,
    // drops the forward entries.
    CNavHistory::SetOpener([](IPageDocument*, CNavHistoryItem*) { return TRUE; });
    // Two steps back go from 99 to 97, leaving entries 98 and 99 ahead. The address opened next
    // replaces them and becomes entry 98.
    EXPECT_TRUE(history.GoBack());
    EXPECT_TRUE(history.GoBack());
    EXPECT_TRUE(history.CanGoForward());
    ASSERT_TRUE(doc.OnOpenDocument("module://9"));
    EXPECT_FALSE(history.CanGoForward());
    EXPECT_EQ(history.GetCurrentIndex(), 98);
    // An entry that no longer opens is removed and the history stays.
    CNavHistory::SetOpener([](IPageDocument*, CNavHistoryItem*) { return FALSE; });
    // Entry 97 does not open and is removed. The current page stays the same, but its index moves
    // down from 98 to 97.
    EXPECT_FALSE(history.GoBack());
    EXPECT_EQ(history.GetCurrentIndex(), 97);
    // The opener is shared by all histories, so the canned answer must not stay behind for later
    // tests.
    CNavHistory::SetOpener(nullptr);
}

TEST(PageDocHistory, ADroppedTemporaryPageLeavesTheDiskAndTheStore)
{
    sorvik::test::TempHome home;
    CqvDoc doc;  // routes dropped temporary pages to the store
    SaveTempFileToSQLite& store = SaveTempFileToSQLite::GetInstance();
    store.SetLocation(home.path().string(), "TW");
    const std::string path = (home.path() / "7.TMP").string();
    std::ofstream(path) << "<Page/>";
    // The page now exists twice, as a file on disk and as a copy in the store. Both must be there
    // first for the checks after the block to mean anything.
    ASSERT_TRUE(store.Store(path, "<Page/>"));
    {
        // The inner block ends the item's life, and its destructor is what drops the temporary
        // page. The document above has to exist by then.
        CNavHistoryItem item;
        item.m_strTempFile = path.c_str();
    }
    std::string bytes;
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(store.LoadFile(path, bytes));
    // The store is a single instance that outlives this test, so its database and location are
    // given up while the temporary home still exists.
    store.RemoveDatabase();
    store.SetLocation("", "");
}

namespace {

// Closing a changed page: level 1 saves unasked, level 2 asks unless pages are
// saved automatically; the answer decides.
struct CloseCase {
    const char* name;
    int level;
    int autoSave;
    int answer;        // the responder's button, 0: no question expected
    BOOL closes;
    bool saved;
};
class PageDocClose : public ::testing::TestWithParam<CloseCase> {
protected:
    sorvik::test::TempHome home;
};

} // namespace

TEST_P(PageDocClose, SavesAsksOrKeeps)
{
    const CloseCase& c = GetParam();
    CqvDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    const std::string path = (home.path() / "closing.xml").string();
    // Gives the document a path and a first state on disk, so that closing can save without asking
    // for a name and a rewrite shows as changed bytes.
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    const std::string before = ReadFile(path);
    // The content changes in every case, even at level 0. That case shows that the level decides
    // about saving, not a comparison of the content.
    doc.GetPageInfo()->GetActivePaneRecord(0)->SetModeNo(7);
    doc.SetPageModified(c.level, FALSE, TRUE);
    // The parameters are global, so the earlier value is put back once the document has been
    // asked.
    const int kept = g_pSysParam->GetAutoSavePage();
    g_pSysParam->SetAutoSavePage(c.autoSave);
    int asked = 0;
    // Counts the questions and answers with the case's button. It refers to locals of this test,
    // so it is removed as soon as SaveModified returns.
    sorvik::test::ScopedResponder responder(qvSetMessageResponder, [&](const QvMessageBox& box) {
        ++asked;
        EXPECT_NE(box.text.find("closing.xml"), std::string::npos) << box.text;
        return c.answer;
    });
    EXPECT_EQ(doc.SaveModified(), c.closes);
    responder.Restore();
    g_pSysParam->SetAutoSavePage(kept);
    // The answer doubles as the expectation: the button values are not zero and call for exactly
    // one question, while 0 calls for none.
    EXPECT_EQ(asked, c.answer ? 1 : 0);
    EXPECT_EQ(ReadFile(path) != before, c.saved);
}
INSTANTIATE_TEST_SUITE_P(
    Levels, PageDocClose,
    ::testing::Values(CloseCase{"Unchanged", 0, 0, 0, TRUE, false},
                      CloseCase{"LevelOneSavesUnasked", 1, 0, 0, TRUE, true},
                      CloseCase{"LevelTwoAutoSaves", 2, 1, 0, TRUE, true},
                      CloseCase{"LevelTwoYes", 2, 0, IDYES, TRUE, true},
                      CloseCase{"LevelTwoNo", 2, 0, IDNO, TRUE, false},
                      CloseCase{"LevelTwoCancel", 2, 0, IDCANCEL, FALSE, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageDocHistory, MarkersOfTheAddress)
{
    sorvik::test::TempHome home;
    CqvDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument("module://4;TarvelHELP"));
    EXPECT_TRUE(doc.IsHelp());
    // The number is still read as 4 with the marker behind it, although plain trailing letters, as
    // in "7a", are refused.
    EXPECT_EQ(doc.GetModuleNo(), 4);
    EXPECT_EQ(doc.GetHistory().GetCurrentIndex(), 0);
    // Replacing the current entry adds none.
    ASSERT_TRUE(doc.OnOpenDocument("module://5?x;ReplaceCurNav"));
    // The help mark belongs to one address and is gone with the next one opened.
    EXPECT_FALSE(doc.IsHelp());
    EXPECT_EQ(doc.GetHistory().GetCurrentIndex(), 0);
    // The marker steers the opening only and must not show in the address text.
    EXPECT_EQ(std::string(doc.GetUrlText()).find("ReplaceCurNav"), std::string::npos);
    ASSERT_TRUE(doc.OnOpenDocument("module://6"));
    EXPECT_EQ(doc.GetHistory().GetCurrentIndex(), 1);
}

namespace {

// Pages of the packed system store, with the user's copies in a fresh folder.
class SystemPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qvResetErrCode();
        // The folders of this home: saving a system page points the store at
        // the user's data folder.
        ASSERT_TRUE(GetQvcPathMgr().Init());
        // Kept as a member so that the text behind the pointer given to the store stays valid for
        // the whole test. The order matters: the path manager supplies the folder, the folder is
        // set, and only then is the store loaded.
        data = std::string(GetQvcPathMgr().GetUserDataDir());
        ASSERT_TRUE(qvRCSetPath(data.c_str()));
        ASSERT_TRUE(qvRCFileInit("TW")) << qvRcGetLastError();
    }
    // One test below closes the store itself, so this can run a second time.
    void TearDown() override { qvRCFileFini(); }
    // Stores a page with a zoomed tab as the user's copy of `name`.
    void StoreZoomedPage(const char* name)
    {
        CqvDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        // Zoomed on purpose: the page is stored with its zoom, so that a later save from a
        // document can be seen to drop it.
        doc.GetPageInfo()->SetZoom(TRUE);
        doc.GetPageInfo()->GetActivePaneRecord(0)->SetModeNo(4);
        CString xml;
        ASSERT_TRUE(CqvDoc::WritePageXml(*doc.GetPageSet(), xml));
        // The page goes through the document's own writer and byte conversion, so the store gets
        // what a saved page would hold, without a file in between.
        const std::string bytes = CqvDoc::FileBytes(xml);
        ASSERT_TRUE(qvRcSaveSysFile(name, bytes.data(), bytes.size())) << qvRcGetLastError();
    }
    sorvik::test::TempHome home;
    std::string data;
};

constexpr const char* kOverview = "Quote\\Overview.qvp";
// The same file as above, written as the address a document opens; the two must be changed
// together.
constexpr const char* kOverviewAddress = "page://[SORVIK.RCFILE]\\Quote\\Overview.qvp";

} // namespace

TEST_F(SystemPageTest, SavedIntoTheStoreWithoutZoomedPanes)
{
    StoreZoomedPage(kOverview);
    CqvDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(kOverviewAddress)) << qvGetErrText();
    EXPECT_TRUE(doc.IsSystemPage());
    // Shows that the stored copy really carried the zoom. Its absence after AutoSave is therefore
    // the work of the save.
    EXPECT_TRUE(doc.GetPageInfo()->GetZoom());
    EXPECT_FALSE(doc.CanSavePage());  // a system page is saved into the store only

    doc.SetPageModified(2, FALSE, FALSE);
    EXPECT_EQ(doc.GetModifiedLevel(), 2);
    const int kept = g_pSysParam->GetAutoSavePage();
    g_pSysParam->SetAutoSavePage(1);
    EXPECT_TRUE(doc.AutoSave()) << qvRcGetLastError();
    g_pSysParam->SetAutoSavePage(kept);
    EXPECT_EQ(doc.GetModifiedLevel(), 0);
    std::string stored;
    ASSERT_TRUE(qvRcLoadFile(kOverview, stored));
    EXPECT_EQ(stored.find("Zoom=\"1\""), std::string::npos);
    // The mode is still there, so the missing zoom does not come from an empty or wrong file.
    EXPECT_NE(stored.find("Mode=\"4\""), std::string::npos);

    // Once the store no longer loads, a system page is never marked changed.
    qvRCFileFini();
    // The save above left the level at 0, so if this call still took effect, the check below would
    // see 2.
    doc.SetPageModified(2, FALSE, FALSE);
    EXPECT_EQ(doc.GetModifiedLevel(), 0);
}

TEST_F(SystemPageTest, MissingStoreFileIsRefused)
{
    CqvDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument("page://[SORVIK.RCFILE]\\Quote\\Nothing.qvp"));
    // A file missing from the store has an error of its own, unlike a missing page on disk, which
    // reports the system's error.
    EXPECT_EQ(qvGetErrCode(), kErrDocSysFile);
}

TEST(PageDocToolTips, IndicatorsDescribeThePage)
{
    sorvik::test::TempHome home;
    CqvDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CPageRecord* page = doc.GetPageInfo();
    // Each indicator has a pair of strings, one for its state being on and one for off: 5064 gives
    // 43775 when the page is locked and 43776 when it is not. For 5062 a link group of -1 counts
    // as none. 5073 answers with its own number, and 5065 has no string, which is 0.
    struct Case {
        UINT control;
        int sync, zoom, lock;
        UINT string;
    } cases[] = {
        {5062, -1, 0, 0, 43772}, {5062, 3, 0, 0, 43771}, {5063, -1, 0, 0, 43774}, {5063, -1, 1, 0, 43773},
        {5064, -1, 0, 0, 43776}, {5064, -1, 0, 1, 43775}, {5073, -1, 0, 0, 5073}, {5065, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Link group, zoom and lock are all set in every round, so no state carries over from the
        // case before.
        page->GetActivePaneRecord(0)->SetSyncID(c.sync);
        page->SetZoom(c.zoom);
        doc.GetPageSet()->m_nLock = c.lock;
        EXPECT_EQ(doc.ToolTipStringOf(c.control), c.string) << c.control;
    }
    // The request's buffer gets the text; the wide request the same in UTF-16.
    doc.GetPageSet()->m_nLock = 1;
    CString expected;
    expected.LoadString(43775);
    NMTTDISPINFOA a{};
    a.hdr.idFrom = 5064;
    a.hdr.code = TTN_NEEDTEXTA;
    // Starts at a value the handler must replace, so that the 0 checked below is known to have
    // been written by it.
    LRESULT result = -1;
    EXPECT_TRUE(doc.OnToolTipText(5064, &a.hdr, &result));
    EXPECT_STREQ(a.szText, expected);
    EXPECT_EQ(result, 0);
    NMTTDISPINFOW w{};
    w.hdr.idFrom = 5064;
    w.hdr.code = TTN_NEEDTEXTW;
    EXPECT_TRUE(doc.OnToolTipText(5064, &w.hdr, &result));
    // The wide buffer is read as 16-bit units up to its closing zero and compared with the UTF-8
    // string after conversion.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(w.szText)),
              win32::Utf8ToUtf16(std::string_view(expected.GetString(), static_cast<size_t>(expected.GetLength()))));
    a.hdr.idFrom = 5065;
    // A control without a string makes the handler return FALSE, so the request counts as not
    // handled.
    EXPECT_FALSE(doc.OnToolTipText(5065, &a.hdr, &result));
}
