// A saved page whose quote-list, sector or signal record lost a required
// attribute: opening it is refused with the page-damaged message, the log
// names the attribute, and the file stays on disk as it was.
#include "app/doc/qvdoc.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/records/panerecord.h"
#include "panes/sector/sectormodedata.h"
#include "panes/signal/signalmodedata.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/wndtest.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Read in binary so that the text has the file's exact bytes; in text mode Windows would change
// line ends and the comparison at the end of the test would not be exact.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ReadLogs(const std::filesystem::path& folder) {
    std::string text;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file()) text += ReadAll(e.path());
    return text;
}

// The page's checksum over the edited text, so that only the record is wrong.
std::string Resummed(const std::string& text) {
    CXmlDoc doc;
    EXPECT_TRUE(doc.LoadString(text.c_str()));
    IAttrSetPtr root(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
    const std::string sum = ComputePageCheckSum(root->GetXml()).GetString();
    // Ten is the length of CheckSum=" with its quote, so the position is that of the value's first
    // character. Both quotes stay and only what lies between them is replaced. The text must hold
    // the attribute already.
    const size_t at = text.find("CheckSum=\"") + 10;
    return text.substr(0, at) + sum + text.substr(text.find('"', at));
}

// A record as its settings class writes it, as the element of mode `mode`.
template <class Record>
std::string Element(Record& data, int mode) {
    CXmlDoc doc;
    doc.LoadString("<Mode/>");
    IAttrSetPtr set(CXmlAttrSet::Create(doc.GetRoot(), TRUE), false);
    EXPECT_TRUE(data.Save(set, 116));
    std::string xml = set->GetXml().GetString();
    // Five characters past the start of "<Mode" is just behind the tag name, so the added
    // attributes come first. Index has to lead, because the test finds the record by "<Mode
    // Index=".
    const size_t at = xml.find("<Mode") + 5;
    // Faces in plain letters: the page file is written in Big5.
    return xml.substr(0, at) + " Index=\"" + std::to_string(mode) +
           "\" Init=\"1\" FontSize=\"12\" TextFontFace=\"Arial\" DigitFontFace=\"Arial\"" + xml.substr(at);
}

std::string QuoteListElement() {
    return "<Mode Index=\"4\" Init=\"1\" FontSize=\"12\" TextFontFace=\"Arial\" DigitFontFace=\"Arial\" ShowTitle=\"1\" "
           "LockSymbol=\"0\" Column=\"2\" CycleMode=\"0\" SortColumn=\"-1\" Ascending=\"0\" CycleTime=\"3\"/>";
}

std::string SectorElement() {
    CSectorModeData data;
    data.SetGroupID("g10010025");
    return Element(data, 9);
}

std::string SignalElement() {
    CSignalModeData data;
    return Element(data, 8);
}

// key is the attribute to be removed. The mode number is used twice, in the page's Param and to
// find the record by its Index, so it must agree with what element builds.
struct PageCase {
    const char* key;
    int mode;
    std::string (*element)();
};

class RequiredKeyPage : public ::testing::TestWithParam<PageCase> {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    }
};

TEST_P(RequiredKeyPage, IsRefusedByNameAndKeptOnDisk) {
    const PageCase& c = GetParam();
    sorvik::test::TempHome home;
    std::vector<std::string> asked;
    sorvik::test::ScopedResponder<QvMessageResponder> responder;
    responder.Install(qvSetMessageResponder, [&](const QvMessageBox& box) {
        asked.push_back(box.text);
        return IDOK;
    });
    qvResetErrCode();

    const std::filesystem::path path = home.path() / "page with a damaged record.xml";
    {
        const std::string xml = "<Modes><Param Rect=\"0,0,100,100\" Mode=\"" + std::to_string(c.mode) +
                                "\" SyncID=\"-1\"/>" + c.element() + "</Modes>";
        CXmlDoc in;
        ASSERT_TRUE(in.LoadString(xml.c_str())) << xml;
        IAttrSetPtr set(CXmlAttrSet::Create(in.GetRoot(), FALSE), false);
        CqvDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        CPaneRecord* pane = doc.GetPageInfo()->GetActivePaneRecord(0);
        ASSERT_TRUE(pane->LoadCurrentMode(set, 116)) << xml;
        doc.SetPageModified(2, FALSE, FALSE);
        ASSERT_TRUE(doc.OnSaveDocument(path.string().c_str())) << qvGetErrText();
    }
    std::string text = ReadAll(path);
    const size_t mode = text.find("<Mode Index=\"" + std::to_string(c.mode) + "\"");
    ASSERT_NE(mode, std::string::npos) << text;
    // The leading blank makes the whole name match: a search for Column does not stop at
    // SortColumn. Starting from the record keeps it off equal names earlier in the page.
    const size_t at = text.find(std::string(" ") + c.key + "=\"", mode);
    ASSERT_NE(at, std::string::npos) << text;
    // For Column the blank, the name and =" take 1 + 6 + 2 = 9 characters, so the search starts at
    // the value and finds its closing quote. With the value 2, the 11 characters from the blank
    // through that quote go.
    const size_t end = text.find('"', at + std::strlen(c.key) + 3);
    text.erase(at, end + 1 - at);
    text = Resummed(text);
    // The temporary stream closes at the end of the statement, so the whole text is written out
    // before the page is opened.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;

    const std::filesystem::path logs = home.path() / "Log";
    ASSERT_TRUE(QVLogInit(logs.string().c_str(), 0, 0xFFFFFFFFu, FALSE, FALSE, 0));
    // Saving may have asked something too; from here the first text belongs to the opening.
    asked.clear();
    {
        CqvDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(("page://" + path.string()).c_str()));
    }
    // The log is ended before its files are read; entries it still held could be missing
    // otherwise.
    QVLogFini();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), std::string(CStrUtil::LoadResourceString(35090)));
    EXPECT_NE(ReadLogs(logs).find(std::string("'") + c.key + "'"), std::string::npos) << ReadLogs(logs);
    EXPECT_EQ(ReadAll(path), text) << "left on disk as it was";
}

// The key also names the case; GoogleTest takes only letters, digits and underscores there and
// needs each name to be unique.
INSTANTIATE_TEST_SUITE_P(Cases, RequiredKeyPage,
                         ::testing::Values(PageCase{"Column", 4, &QuoteListElement},
                                           PageCase{"GroupID", 9, &SectorElement},
                                           PageCase{"AlertID", 8, &SignalElement}),
                         [](const auto& info) { return std::string(info.param.key); });

} // namespace
