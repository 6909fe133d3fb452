// Pane settings through a saved page file: a mode this user may not see
// survives an open and a save; settings that refuse their attributes refuse
// the whole page and leave the file as it was.
#include "modes_support.h"

#include "app/doc/qvdoc.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/records/panerecord.h"
#include "qvcommon/qvcommon.h"
#include "scoped_responder.h"
#include "test_home.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using modes_test::ModesTest;

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PageFileModes : public ModesTest {
protected:
    void SetUp() override
    {
        ModesTest::SetUp();
        qvResetErrCode();
        responder_.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            asked.push_back(box.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        responder_.Restore();
        ModesTest::TearDown();
    }

    // Saves a new page whose one pane is read from `paneXml`.
    std::string SavePage(const std::string& paneXml)
    {
        CqvDoc doc;
        EXPECT_TRUE(doc.OnNewDocument());
        auto in = modes_test::Read(paneXml);
        CPaneRecord* pane = doc.GetPageInfo()->GetActivePaneRecord(0);
        pane->LoadCurrentMode(in->set, 116);
        doc.SetPageModified(2, FALSE, FALSE);
        const std::string path = (home.path() / "modes page.xml").string();
        EXPECT_TRUE(doc.OnSaveDocument(path.c_str())) << qvGetErrText();
        return path;
    }

    sorvik::test::TempHome home;
    std::vector<std::string> asked;

private:
    sorvik::test::ScopedResponder<QvMessageResponder> responder_;
};

std::string Resummed(const std::string& text)
{
    CXmlDoc doc;
    EXPECT_TRUE(doc.LoadString(text.c_str()));
    IAttrSetPtr root(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
    const std::string sum = ComputePageCheckSum(root->GetXml()).GetString();
    const size_t at = text.find("CheckSum=\"") + 10;
    return text.substr(0, at) + sum + text.substr(text.find('"', at));
}

} // namespace

TEST_F(PageFileModes, HiddenModeSurvivesOpenAndSave)
{
    const std::string path = SavePage(
        "<Modes><Param Rect=\"0,0,100,100\" Mode=\"17\" SyncID=\"2\"/>"
        "<Mode Index=\"17\" Init=\"1\" WordFont=\"Face\" Rows=\"7\"/></Modes>");
    const std::string first = ReadAll(path);
    ASSERT_NE(first.find("Mode=\"17\""), std::string::npos) << first;

    CqvDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(("page://" + path).c_str())) << qvGetErrText();
    const CPaneRecord* pane = doc.GetPageInfo()->GetActivePaneRecord(0);
    EXPECT_EQ(pane->GetModeNo(), 0);  // shown as an empty pane
    EXPECT_EQ(pane->GetKeptModeNo(), 17);
    doc.SetPageModified(2, FALSE, FALSE);
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str())) << qvGetErrText();
    const std::string second = ReadAll(path);
    EXPECT_NE(second.find("Mode=\"17\" SyncID=\"2\""), std::string::npos) << second;
    EXPECT_NE(second.find("<Mode Index=\"17\" Init=\"1\" WordFont=\"Face\" Rows=\"7\"/>"), std::string::npos)
        << second;
}

TEST_F(PageFileModes, RefusedSettingsRefuseThePage)
{
    const std::string path = SavePage(
        "<Modes><Param Rect=\"0,0,100,100\" Mode=\"3\" SyncID=\"-1\"/>"
        "<Mode Index=\"3\" Init=\"1\" ShowTitle=\"1\" AdvID=\"4\"/></Modes>");
    std::string text = ReadAll(path);
    const size_t at = text.find(" ShowTitle=\"1\"");
    ASSERT_NE(at, std::string::npos) << text;
    text.erase(at, 14);
    text = Resummed(text);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;

    asked.clear();
    CqvDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(("page://" + path).c_str()));
    EXPECT_FALSE(doc.GetPageSet());
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), std::string(CStrUtil::LoadResourceString(35090)));
    EXPECT_EQ(ReadAll(path), text);  // left on disk as it was
}
