// The default Data files read back by the code that reads them in the
// program: the mini-mode hot keys, the alert list, the chart styles, the
// mini-trade quote settings and the trade settings, in each edition.
#include "resources/userdata.h"
#include "test_home.h"

#include "qvalert/alertmgr.h"
#include "qvminiapp/qvminiapp.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <set>

using sorvik::res::Edition;

namespace {

// One run of the tests below. The code page has to be the one the edition's files are written in,
// because Parse decodes them with it.
struct ReaderCase {
    Edition edition;
    UINT codePage;
    const char* bollinger;   // the first chart style's name in the edition
};

class DefaultFileReaders : public ::testing::TestWithParam<ReaderCase> {
protected:
    // Writes a full set of default files into a temporary home before each test. A fatal failure
    // here keeps the test body from running, so no test reads a half-written folder.
    void SetUp() override {
        folder = home.str() + "/User/Data";
        std::string error;
        ASSERT_TRUE(sorvik::res::WriteDefaultUserFiles(GetParam().edition, folder, &error)) << error;
    }
    // The folder is kept in the program's notation; ResolvePath turns it into the path the file
    // functions open.
    std::string Path(const char* name) const { return win32::ResolvePath(folder + "/" + name); }
    // The file without its declaration line, in UTF-8, parsed.
    pugi::xml_node Parse(pugi::xml_document& doc, const char* name) const {
        // The declaration names the edition's encoding, which is no longer true once the text is
        // UTF-8, so everything up to the first line feed is cut off. The returned node points into
        // doc, so the caller has to keep doc alive while using it.
        std::string bytes;
        EXPECT_TRUE(win32::ReadWholeFile(Path(name), bytes)) << name;
        std::string utf8 = win32::ToUtf8(std::string_view(bytes).substr(bytes.find('\n') + 1), GetParam().codePage);
        EXPECT_TRUE(doc.load_string(utf8.c_str())) << name;
        return doc.document_element();
    }
    sorvik::test::TempHome home;
    std::string folder;
};

} // namespace

TEST_P(DefaultFileReaders, MiniModeHotKeysAreStoredNotDefaulted) {
    int key = 0;
    // Without defaults the reader answers only from the file.
    ASSERT_TRUE(GetHotkey(key, 0, Path("minimode.xml").c_str(), FALSE));
    EXPECT_EQ(key, 0x70);   // F1
    ASSERT_TRUE(GetHotkey(key, 1, Path("minimode.xml").c_str(), FALSE));
    EXPECT_EQ(key, 0x71);   // F2
}

TEST_P(DefaultFileReaders, AlertListLoadsEmpty) {
    CQvAlertMgr mgr;
    // Init answers 1 for success; on any other value the manager's own error text is shown.
    ASSERT_EQ(mgr.Init(folder.c_str(), "test", nullptr, ""), 1) << mgr.GetLastError();
    EXPECT_TRUE(mgr.AlertMap().empty());
    mgr.Fini();
}

TEST_P(DefaultFileReaders, ChartStylesReadAsTheStyleListReadsThem) {
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadFile(Path("ChartStyle.xml").c_str()));
    // From here on the file is read through the attribute-set classes and not through pugixml, so
    // the test covers their view of it.
    IAttrSetPtr root(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
    ASSERT_TRUE(root);
    CAttrSetHelper h(root);
    int count = 0;
    h.GetOptionalAttr("ModeNo", count, 0);
    // Fatal, because overlays below has exactly two entries and is indexed up to count.
    ASSERT_EQ(count, 2);
    // The attribute that switches on each style's overlay, in the order of the styles' Index
    // values: style 0 is checked for bBBand, style 1 for bIKH.
    const char* overlays[] = {"bBBand", "bIKH"};
    std::set<std::string> names;
    for (int i = 0; i < count; ++i) {
        // A style is the Modes child whose Index attribute holds the number as text, so its place
        // in the file doesn't matter.
        IAttrSetPtr style(root->GetChild("Modes", "Index", std::to_string(i).c_str()), false);
        ASSERT_TRUE(style) << i;
        CAttrSetHelper s(style);
        CString name;
        int freq = 0;
        bool checked = false;
        s.GetOptionalAttr("StrKey", name, "");
        s.GetAttr("Freq", freq);
        s.GetAttr("BCheck", checked);
        EXPECT_FALSE(name.IsEmpty());
        names.insert(name.GetString());
        EXPECT_EQ(freq, 8);
        EXPECT_TRUE(checked);
        // The plain Main child is required besides the numbered ones checked below.
        IAttrSetPtr tmpl(style->GetChild("Main"), false);
        EXPECT_TRUE(tmpl);
        // The overlay is on for each of the 22 frequencies (children Main0-Main21).
        for (int f = 1; f <= 22; ++f) {
            // f counts from 1 but the child names from 0: f = 1 reads Main0 and f = 22 reads
            // Main21.
            IAttrSetPtr main(style->GetChild(("Main" + std::to_string(f - 1)).c_str()), false);
            ASSERT_TRUE(main) << "style " << i << " frequency " << f;
            bool on = false;
            // The fallback is false, so a child without the attribute fails just like one that has
            // it switched off.
            CAttrSetHelper(main).GetOptionalAttr(overlays[i], on, false);
            EXPECT_TRUE(on) << "style " << i << " frequency " << f;
        }
    }
    // Two entries in the set mean that the two styles have different names.
    EXPECT_EQ(names.size(), 2u);
    EXPECT_TRUE(names.count(GetParam().bollinger));
}

TEST_P(DefaultFileReaders, MiniTradeQuoteIsAValidSettingsDocument) {
    pugi::xml_document doc;
    pugi::xml_node mode = Parse(doc, "MiniTradeQuote.xml");
    ASSERT_STREQ(mode.name(), "Mode");
    EXPECT_GE(mode.attribute("Version").as_int(), 110);   // older files are rewritten
    EXPECT_GT(mode.attribute("MiniTradeFontSize").as_int(), 0);
    EXPECT_EQ(mode.child("TickQuote").attribute("MiniTradeSyn").as_int(-1), 1);
    pugi::xml_node treasury = mode.child("Treasury");
    EXPECT_STREQ(treasury.attribute("ID").value(), "52F10142-C3F5-4f8b-AFA2-EC35474C243E");
    EXPECT_EQ(treasury.attribute("CycleTime").as_int(), 10);
    EXPECT_STREQ(treasury.attribute("Value").value(), "1,2,47,49,50,48,78,79,51,52,101,102,8,9,6,77,80,13,103");
    // A pugixml node that wasn't found converts to false, so this asks only that the element is
    // there.
    for (const char* empty : {"Optional", "Commision", "Trunover"})
        EXPECT_TRUE(mode.child(empty)) << empty;
}

TEST_P(DefaultFileReaders, TradeSettingsHoldEveryPriceSideTypeAndBrokerDefaults) {
    pugi::xml_document doc;
    pugi::xml_node root = Parse(doc, "TradeSetting.xml");
    ASSERT_STREQ(root.name(), "TradeSetting");
    // The fallback of -1 matters because the expected value is 0: with pugixml's usual fallback of
    // 0 a missing attribute would pass.
    EXPECT_EQ(root.attribute("Route").as_int(-1), 0);
    // 0x800: the after-order options follow the broker's defaults until chosen.
    for (const char* word : {"StockWord", "FutureWord", "OverseasWord"})
        EXPECT_EQ(root.attribute(word).as_int(), 0x800) << word;
    // Collected in a set, so the order in the file is free. An entry without Type adds -1 and
    // breaks the comparison below, as does any type outside 0 to 6.
    std::set<int> types;
    for (pugi::xml_node n : root.children("PriceSide")) {
        types.insert(n.attribute("Type").as_int(-1));
        EXPECT_EQ(n.attribute("RTBSType").as_int(-1), 0);
    }
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    pugi::xml_node safe = root.child("Safe");
    ASSERT_TRUE(safe);
    EXPECT_STREQ(safe.attribute("NoProd").value(), "");
    EXPECT_STREQ(safe.attribute("UseProd").value(), "");
}

// Runs each test once per edition. The names are UTF-8 literals, and each is the first style's
// name as that edition writes it.
INSTANTIATE_TEST_SUITE_P(Editions, DefaultFileReaders,
                         ::testing::Values(ReaderCase{Edition::Traditional, CP_BIG5, "布林通道"},
                                           ReaderCase{Edition::Simplified, CP_GB2312, "布林带"}));
