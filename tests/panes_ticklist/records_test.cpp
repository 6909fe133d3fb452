// The settings records the tick lists read: the tick pane's record (required
// keys, values read back and repaired, a page refused without the file being
// touched) and the time-and-sales record's edge cases.
#include "../pages_modes/modes_support.h"

#include "app/doc/qvdoc.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/records/panerecord.h"
#include "panes/shared/marqueewnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/timesales/timesalesmodedata.h"
#include "qvcommon/qvcommon.h"
#include "scoped_responder.h"
#include "test_home.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every key the tick record requires, with a value.
const std::vector<std::pair<std::string, std::string>> kTickRequired = {
    {"LockSymbol", "0"}, {"ShowTitle", "1"}, {"Layout", "2"},   {"Subchart", "5"}, {"ShowTab", "1"},
    {"Chart", "1"},      {"YScale", "1"},    {"Percent", "5"},  {"YScaleL", "0"},  {"YScaleU", "0"},
    {"YLabel", "1"},     {"LineColor", "1"}, {"ShowBenchmark", "1"}, {"Volume", "2"}, {"VolumeScale", "1"},
    {"Ind", "0"},
};

// Builds one self-closing Mode element from the table and leaves out the key named by `without`; a
// name that is not in the table drops nothing. `extra` goes in unescaped as further attributes, so
// it must already be in the form Name="value".
std::string TickElement(const std::string& without, const std::string& extra) {
    std::string xml = "<Mode";
    for (const auto& [key, value] : kTickRequired)
        if (key != without) xml += " " + key + "=\"" + value + "\"";
    return xml + " " + extra + "/>";
}

// Also returns FALSE when the text yields no attribute set, so a FALSE alone does not tell a
// refused record from unreadable XML.
template <class Record>
BOOL LoadFrom(Record& data, const std::string& xml, int version = 116) {
    auto e = modes_test::Read(xml);
    return e && data.Load(e->set, version);
}

class TickRecordKeys : public modes_test::ModesTest {
protected:
    sorvik::test::TempHome home;
};

TEST_F(TickRecordKeys, EachRequiredKeyMissingFailsTheLoad) {
    for (const auto& [key, value] : kTickRequired) {
        // A new record each round, so no value from an earlier load can stand in for the missing
        // key.
        CTickModeData data;
        EXPECT_FALSE(LoadFrom(data, TickElement(key, ""))) << key;
    }
    // The counterpart: the same element with nothing left out loads, which ties the failures above
    // to the one missing key.
    CTickModeData whole;
    EXPECT_TRUE(LoadFrom(whole, TickElement("", "")));
}

TEST_F(TickRecordKeys, ValuesReadBackAndRepaired) {
    // The numbers are what the getters must return after the load. A value out of range does not
    // fail the load: TabAlignType 7 reads back as 2, PVHZoom -1 as 0 and RankType 3 as 1, the same
    // results as when the key is absent.
    struct Case {
        const char* attrs;
        int stockSim, tabAlign, pvhFreq, qdt, zoom, rankType;
    } cases[] = {
        {"StockSimBtnState=\"1\"", 1, 2, 1, 3, 0, 1},                        // read back now
        {"StockSimBtnState=\"0\" TabAlignType=\"1\"", 0, 1, 1, 3, 0, 1},
        {"TabAlignType=\"7\" PVHFreq=\"5\"", 0, 2, 1, 3, 0, 1},              // out of range: defaults
        {"BestBuySellQdtType=\"9\" PVHZoom=\"-1\" RankType=\"3\"", 0, 2, 1, 3, 0, 1},
        {"BestBuySellQdtType=\"4\" PVHZoom=\"6\" RankType=\"2\" PVHFreq=\"2\"", 0, 2, 2, 4, 6, 2},
    };
    for (const Case& c : cases) {
        CTickModeData data;
        ASSERT_TRUE(LoadFrom(data, TickElement("", c.attrs))) << c.attrs;
        EXPECT_EQ(data.GetStockSimBtnState(), c.stockSim) << c.attrs;
        EXPECT_EQ(data.GetTabAlignType(), c.tabAlign) << c.attrs;
        EXPECT_EQ(data.GetPVHFreq(), c.pvhFreq) << c.attrs;
        EXPECT_EQ(data.GetBestBuySellQdtType(), c.qdt) << c.attrs;
        EXPECT_EQ(data.GetPVHZoom(), c.zoom) << c.attrs;
        EXPECT_EQ(data.GetRankType(), c.rankType) << c.attrs;
    }

    // The button state survives a save and a load.
    CTickModeData data;
    data.SetStockSimBtnState(1);
    data.SetLatestAtTop(1);
    auto w = modes_test::NewForWriting();
    ASSERT_TRUE(data.Save(w->set, 116));
    CTickModeData back;
    // Set to the opposite of the saved state, so the 1 read below can only come from the load.
    back.SetStockSimBtnState(0);
    ASSERT_TRUE(back.Load(w->set, 116));
    EXPECT_EQ(back.GetStockSimBtnState(), 1);
    EXPECT_EQ(back.GetLatestAtTop(), 1);
}

TEST_F(TickRecordKeys, TimeAndSalesRecordEdgeCases) {
    struct Case {
        const char* xml;
        BOOL loads;
        int speed;          // after loading into a record of speed 3
        int selectCount;    // -1: not checked
    } cases[] = {
        {"<Mode MarqueeData=\"5\"/>", TRUE, 5, 9},
        {"<Mode MarqueeData=\"9\"/>", TRUE, 3, 9},      // out of range: the level stays
        {"<Mode MarqueeData=\"-1\"/>", TRUE, 3, 9},
        {"<Mode Column=\"2\"/>", FALSE, 3, -1},          // no speed: refused
        {"<Mode MarqueeData=\"0\" SelectField=\"4,5\"/>", TRUE, 0, 2},
    };
    for (const Case& c : cases) {
        RAZModeData data;
        EXPECT_EQ(LoadFrom(data, c.xml), c.loads) << c.xml;
        // Checked after a refused load too: the record without MarqueeData must still hold speed
        // 3.
        EXPECT_EQ(data.GetMarqueeSpeed(), c.speed) << c.xml;
        EXPECT_EQ(data.GetMarqueeData().GetSpeed(), c.speed) << c.xml;
        // With no SelectField in the XML both lists hold 9 entries; "4,5" leaves 2 in each,
        // although only SelectField is given.
        if (c.selectCount >= 0) {
            EXPECT_EQ(data.GetSelectField().GetSize(), c.selectCount) << c.xml;
            EXPECT_EQ(data.GetCheckField().GetSize(), c.selectCount) << c.xml;
        }
    }
    RAZModeData data;
    EXPECT_EQ(data.SetShowField(12, 0), 12);
    EXPECT_EQ(data.GetShowField(11), 1);
    EXPECT_EQ(data.GetShowMsg(3), 0);
    // Negative list settings read back as 0.
    data.SetStockList(-1);
    EXPECT_EQ(data.GetStockList(), 0);
    data.SetTitleList(-2);
    EXPECT_EQ(data.GetTitleList(), 0);
    EXPECT_FALSE(data.SetSymbol("2330.TW", FALSE, FALSE));
    CString symbol;
    EXPECT_FALSE(data.GetSymbol(symbol));
}

// A saved page whose tick pane lost its "Chart" is refused whole, and the
// file stays as it was.
class TickPageFile : public modes_test::ModesTest {
protected:
    void SetUp() override {
        ModesTest::SetUp();
        qvResetErrCode();
        // Message boxes are answered with OK and their texts kept in order, so a refusal can be
        // checked without a user.
        responder_.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            asked.push_back(box.text);
            return IDOK;
        });
    }
    void TearDown() override {
        responder_.Restore();
        ModesTest::TearDown();
    }

    sorvik::test::TempHome home;
    std::vector<std::string> asked;

private:
    // Declared after `asked` and so destroyed before it, since the installed lambda writes to
    // `asked`.
    sorvik::test::ScopedResponder<QvMessageResponder> responder_;
};

// Reads in binary so that comparisons are byte for byte; a file that cannot be opened gives an
// empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text with its page check sum made right again.
std::string Resummed(const std::string& text) {
    CXmlDoc doc;
    EXPECT_TRUE(doc.LoadString(text.c_str()));
    IAttrSetPtr root(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
    const std::string sum = ComputePageCheckSum(root->GetXml()).GetString();
    // 10 is the length of CheckSum=" including the quote, so `at` is the first character of the
    // old sum. Only the text up to the closing quote is replaced; the attribute must be present.
    const size_t at = text.find("CheckSum=\"") + 10;
    return text.substr(0, at) + sum + text.substr(text.find('"', at));
}

TEST_F(TickPageFile, RecordWithoutChartRefusesThePage) {
    std::string path;
    {
        // The saving document lives only in this block and is gone before the file is edited and
        // opened again.
        CqvDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        auto in = modes_test::Read("<Modes><Param Rect=\"0,0,100,100\" Mode=\"1\" SyncID=\"-1\"/>" +
                                   TickElement("", "Index=\"1\" Init=\"1\"") + "</Modes>");
        ASSERT_TRUE(in);
        CPaneRecord* pane = doc.GetPageInfo()->GetActivePaneRecord(0);
        pane->LoadCurrentMode(in->set, 116);
        doc.SetPageModified(2, FALSE, FALSE);
        path = (home.path() / "tick page.xml").string();
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str())) << qvGetErrText();
    }
    std::string text = ReadAll(path);
    // The leading space makes the match start at a whole attribute name. The searched text is 10
    // characters long, the count erased below.
    const size_t at = text.find(" Chart=\"1\"");
    ASSERT_NE(at, std::string::npos) << text;
    text.erase(at, 10);
    // With the old sum the page could be refused for the mismatch, and the test would not show
    // that the missing key is the cause.
    text = Resummed(text);
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the document opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;

    // Drops anything asked during the save; the first text checked below then belongs to the open.
    asked.clear();
    CqvDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(("page://" + path).c_str()));
    EXPECT_FALSE(doc.GetPageSet());
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), std::string(CStrUtil::LoadResourceString(35090)));
    // Compared with the edited text, not the first save: the failed open must neither put the key
    // back nor rewrite the file.
    EXPECT_EQ(ReadAll(path), text);
}

} // namespace
