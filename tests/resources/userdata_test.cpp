// Default files of a new user's Data folder, in each edition's code page.
#include "resources/userdata.h"
#include "test_home.h"

#include "win32/encoding.h"
#include "win32/files.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fstream>

using sorvik::res::Edition;

namespace {

// Reads a written file back: its declaration names the encoding; the rest is
// turned to UTF-8 and parsed.
pugi::xml_node Parse(pugi::xml_document& doc, const std::string& bytes, UINT codePage, const char* encoding) {
    // The declaration is compared whole up to the line feed, so a carriage return before it would
    // fail. What follows is decoded with the edition's code page. The returned node belongs to doc
    // and is valid only as long as doc is.
    size_t end = bytes.find('\n');
    EXPECT_EQ(bytes.substr(0, end), std::string("<?xml version='1.0' encoding='") + encoding + "' ?>");
    std::string utf8 = win32::ToUtf8(std::string_view(bytes).substr(end + 1), codePage);
    EXPECT_TRUE(doc.load_string(utf8.c_str())) << utf8;
    return doc.document_element();
}

} // namespace

// What one edition's files have to contain: the encoding named in the declaration, the code page
// that really decodes them, and two names in the edition's own script.
struct UserFileCase {
    Edition edition;
    UINT codePage;
    const char* encoding;
    const char* listName;
    const char* firstPage;
};

class DefaultUserFiles : public ::testing::TestWithParam<UserFileCase> {};

TEST_P(DefaultUserFiles, AreWrittenOnceInTheEditionsCodePage) {
    const UserFileCase& c = GetParam();
    sorvik::test::TempHome home;
    // Written with backslashes, as the program writes its paths; WriteDefaultUserFiles has to
    // accept them, and ResolvePath below has to lead to the same files.
    std::string folder = home.str() + "\\User\\Data";
    std::vector<std::string> written;
    std::string error;
    ASSERT_TRUE(sorvik::res::WriteDefaultUserFiles(c.edition, folder, &error, &written)) << error;
    // In a new home no file exists yet, so each default name has to be reported as written.
    EXPECT_EQ(written.size(), sorvik::res::DefaultUserFileNames(c.edition).size());

    // The root element each file has to have. It doesn't always follow from the file name:
    // MiniTradeQuote.xml and ChartStyle.xml both have Mode.
    struct Root {
        const char* file;
        const char* root;
    } roots[] = {{"SysParam.xml", "SysParam"},       {"AutoPlayList.xml", "AutoPlayList"}, {"CommonPage.xml", "COMMONUSEPAGE"},
                 {"BookMark.xml", "BOOKMARK"},       {"SymbolList.xml", "SymbolList"},     {"TitleList.xml", "TitleList"},
                 {"OrderBucket.xml", "BucketTabs"}, {"StrategyHistory.xml", "V3Strategys"},
                 {"minimode.xml", "MiniMode"},      {"MiniTradeQuote.xml", "Mode"},       {"ChartStyle.xml", "Mode"},
                 {"AlertList.xml", "AlertList"},    {"TradeSetting.xml", "TradeSetting"}};
    for (const Root& r : roots) {
        std::string bytes;
        ASSERT_TRUE(win32::ReadWholeFile(win32::ResolvePath(folder + "/" + r.file), bytes)) << r.file;
        pugi::xml_document doc;
        EXPECT_STREQ(Parse(doc, bytes, c.codePage, c.encoding).name(), r.root) << r.file;
        if (std::string(r.file) == "SysParam.xml") {
            // Counts the attributes of the root, so adding or dropping a default parameter means
            // changing this number as well.
            EXPECT_EQ(std::distance(doc.document_element().attributes_begin(),
                                    doc.document_element().attributes_end()),
                      34);
        }
        if (std::string(r.file) == "SymbolList.xml") {
            EXPECT_STREQ(doc.child("SymbolList").child("List").attribute("Name").value(), c.listName);
        }
        if (std::string(r.file) == "CommonPage.xml") {
            // Looks at the first child only, so the order of the default pages matters here.
            pugi::xml_node first = doc.child("COMMONUSEPAGE").first_child();
            EXPECT_STREQ(first.attribute("Name").value(), c.firstPage);
            EXPECT_STREQ(first.attribute("Url").value(), "page://[SORVIK.RCFILE]\\Quote\\TWStock.qvp");
        }
    }
    // A second run keeps what the user has.
    std::string mine = win32::ResolvePath(folder + "/CommonPage.xml");
    // The replacement differs from the default, so overwriting it would show. The stream is a
    // temporary and closes at the end of the statement, which puts the text in the file before the
    // second run.
    std::ofstream(mine, std::ios::trunc) << "<COMMONUSEPAGE/>";
    // Emptied so that names from the first run can't be taken for files written by the second.
    written.clear();
    ASSERT_TRUE(sorvik::res::WriteDefaultUserFiles(c.edition, folder, &error, &written));
    EXPECT_TRUE(written.empty());
    std::string kept;
    ASSERT_TRUE(win32::ReadWholeFile(mine, kept));
    EXPECT_EQ(kept, "<COMMONUSEPAGE/>");
}

// The names are UTF-8 literals and match only if the bytes were both written and decoded in the
// edition's code page.
INSTANTIATE_TEST_SUITE_P(Editions, DefaultUserFiles,
                         ::testing::Values(UserFileCase{Edition::Traditional, CP_BIG5, "big5", "自選股", "台股報價"},
                                           UserFileCase{Edition::Simplified, CP_GB2312, "gb2312", "自选股", "台股报价"}));

TEST(DefaultUserFilesErrors, UnknownNamesAndUnwritableFolders) {
    std::string bytes;
    EXPECT_FALSE(sorvik::res::DefaultUserFile(Edition::Traditional, "NoSuch.xml", bytes));
    sorvik::test::TempHome home;
    // A plain file stands where a folder would be needed, so creating Data below it fails whatever
    // rights the user running the test has.
    std::ofstream(home.str() + "/file") << "x";
    std::string error;
    EXPECT_FALSE(sorvik::res::WriteDefaultUserFiles(Edition::Traditional, home.str() + "/file/Data", &error));
    // A failure has to come with a message, not just with false.
    EXPECT_FALSE(error.empty());
}
