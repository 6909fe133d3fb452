// The option pane's settings record: what it writes, reads and repairs.
#include "panes/option/optionmodedata.h"

#include "pages/modes/modeclasstable.h"
#include "msxml/com.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Ties an attribute set to the document it reads or writes. `doc` is declared before `set`, so the
// set is destroyed first, while its root element still exists; keep that order.
struct XmlSet {
    CXmlDoc doc;
    IAttrSetPtr set;
    XmlSet(const CString& xml, BOOL writing) {
        EXPECT_TRUE(doc.LoadString(xml)) << xml.GetString();
        set.Attach(CXmlAttrSet::Create(doc.GetRoot(), writing));
    }
};

std::string SaveToXml(COptionModeData& data) {
    XmlSet w("<Mode/>", TRUE);
    EXPECT_TRUE(data.Save(w.set, 116));
    return w.set->GetXml().GetString();
}

// Hands Load's result back instead of expecting success, so that a test can also check a refused
// record.
BOOL LoadFromXml(COptionModeData& data, const std::string& xml) {
    XmlSet r(CString(xml.c_str()), FALSE);
    return data.Load(r.set, 116);
}

// Lists the attribute names in written order. In `<Mode SymbolID="TXO"/>` the `="` is found at 14
// and the space before it at 5, so the name is the 8 characters from 6. It needs a space before
// each name and a closing quote after each value: without that quote, npos + 1 wraps to 0 and the
// scan starts over.
std::vector<std::string> Keys(const std::string& xml) {
    std::vector<std::string> keys;
    size_t at = 0;
    while ((at = xml.find("=\"", at)) != std::string::npos) {
        size_t start = xml.rfind(' ', at) + 1;
        keys.push_back(xml.substr(start, at - start));
        // Goes on after the closing quote, so a `="` inside a value is not taken for another key.
        at = xml.find('"', at + 2) + 1;
    }
    return keys;
}

CUIntArray Numbers(std::initializer_list<UINT> items) {
    CUIntArray a;
    for (UINT v : items)
        a.Add(v);
    return a;
}

} // namespace

TEST(OptionModeData, IsModeSixOfTheModeTable) {
    std::unique_ptr<CModeData> data(CModeClassTable::CreateModeData(6));
    ASSERT_NE(data, nullptr);
    EXPECT_NE(dynamic_cast<COptionModeData*>(data.get()), nullptr);
    EXPECT_EQ(data->GetModeNo(), 6);
}

// The vectors are compared in order, so a reordered key fails here just as an added or missing one
// does.
TEST(OptionModeData, DefaultRecordWritesOnlyItsUnconditionalKeys) {
    COptionModeData data;
    data.SetSymbolID("TXO");
    const std::string xml = SaveToXml(data);
    EXPECT_EQ(Keys(xml), (std::vector<std::string>{"SymbolID", "TitleID", "CallGridColWidth", "PutGridColWidth",
                                                   "SpreadQuoteGridColWidth", "PriceGapInfo"}))
        << xml;
}

TEST(OptionModeData, RoundTripKeepsEveryField) {
    COptionModeData a;
    a.SetSymbolID("TXO");
    a.SetType(2);
    a.SetCycleMode(0);
    a.SetCycleSec(30);
    a.SetTitleID(Numbers({48, 49, 50, 137, 141}));
    a.SetCallGridColWidth(Numbers({40, 50, 60}));
    a.SetPutGridColWidth(Numbers({41, 51}));
    a.SetActiveItem("1,2024/05W2");
    a.SetScrollPosInfo("1,2024/05W2,12");
    a.SetSortState(0, 137, 2);
    a.SetFirstCol(3);
    a.SetGridAlign(2);
    a.m_showType = 3;
    a.m_showArbitrage = 1;
    a.m_fieldType = 2;
    a.SetCallProdID("TXO18000E4.TF");
    a.SetSeparator(CRect(1, 2, 300, 400));
    a.SetSymbolGroupInfo("TF,TXO,TXO");
    a.m_priceGapInfo = "2";
    const std::string xml = SaveToXml(a);

    COptionModeData b;
    ASSERT_TRUE(LoadFromXml(b, xml)) << xml;
    // Comparing the two texts covers whatever Save writes. A field that Save left out would be
    // missing from both, which is why the getters below are checked as well.
    EXPECT_EQ(SaveToXml(b), xml);
    EXPECT_EQ(b.GetType(), 2);
    EXPECT_EQ(b.GetCycleSec(), 30);
    EXPECT_EQ(b.GetTitleID().GetSize(), 5);
    EXPECT_EQ(b.GetTitleID()[3], 137u);
    EXPECT_EQ(b.GetCall(), 0);
    EXPECT_EQ(b.GetSortColumn(), 137);
    EXPECT_EQ(b.GetAscending(), 2);
    EXPECT_EQ(b.GetSeparator(), CRect(1, 2, 300, 400));
    EXPECT_EQ(b.GetLoadedSymbolID(), CString("TXO"));

    // `c` never goes through Load, so its loaded symbol can only have come from CopyFrom.
    COptionModeData c;
    c.CopyFrom(b);
    EXPECT_EQ(SaveToXml(c), xml);
    EXPECT_EQ(c.GetLoadedSymbolID(), CString("TXO"));
}

// A FALSE from Load does not mean an untouched record: the font size read before the refusal stays
// in it.
TEST(OptionModeData, RecordWithoutSymbolIsRefusedButKeepsTheFontItRead) {
    COptionModeData data;
    EXPECT_FALSE(LoadFromXml(data, "<Mode FontSize=\"14\" Type=\"2\"/>"));
    EXPECT_EQ(data.GetFontSize(), 14);
}

// The accepted range is 3 to 180, both ends included. A value above it is not clamped to the
// nearer end: 181 becomes 3, not 180.
TEST(OptionModeData, CycleSecondsOutOfRangeBecomeThree) {
    const struct { int in, out; } cases[] = {{2, 3}, {181, 3}, {3, 3}, {180, 180}, {5, 5}};
    for (const auto& c : cases) {
        COptionModeData data;
        data.SetCycleSec(c.in);
        data.Normalize();
        EXPECT_EQ(data.GetCycleSec(), c.out) << c.in;
    }
}

TEST(OptionModeData, CommandTextTakesAPlainSymbolOnly) {
    const struct { const char* text; const char* symbol; } cases[] = {
        {"TEO;x", "TEO"},         // the part before ';'
        {"TFO|list;x", "TFO"},    // and before '|'
        {";TEO", "TXO"},          // nothing before ';': unchanged
        {"9,NoSuchGroup,Sub", "TXO"},   // a group that does not exist: unchanged
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh TXO record, so TXO as the result means that the text
        // changed nothing.
        COptionModeData data;
        data.SetSymbolID("TXO");
        data.ApplyCommandText(c.text, 0);
        EXPECT_EQ(data.GetSymbolID(), CString(c.symbol)) << c.text;
    }
}

TEST(OptionModeData, StrippingKeepsTheSymbolAndHonoursUserFont) {
    COptionModeData data;
    data.SetSymbolID("TXO");
    data.SetFontSize(14);
    data.SetCallGridColWidth(Numbers({40}));
    data.SetUseUserFont(1);
    data.StripUserSettings();
    EXPECT_EQ(data.GetFontSize(), 14);
    EXPECT_EQ(data.GetCallGridColWidth().GetSize(), 1);
    // Goes on with the same record: the size and width that the first strip kept are what the
    // second one has to clear.
    data.SetUseUserFont(0);
    data.StripUserSettings();
    EXPECT_EQ(data.GetFontSize(), 0);
    EXPECT_EQ(data.GetCallGridColWidth().GetSize(), 0);
    EXPECT_EQ(data.GetSymbolID(), CString("TXO"));
}

// An empty SymbolID attribute is enough for Load to succeed, while a record without the attribute
// is refused. The order matters: TXO is set after loading, so the drop goes by what was loaded and
// not by the current symbol.
TEST(OptionModeData, SymbolLoadedEmptyIsDropped) {
    COptionModeData data;
    ASSERT_TRUE(LoadFromXml(data, "<Mode SymbolID=\"\"/>"));
    data.SetSymbolID("TXO");
    data.DropUnsavedSymbol();
    EXPECT_TRUE(data.GetSymbolID().IsEmpty());
}
