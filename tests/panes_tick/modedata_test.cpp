// The tick pane's settings record: defaults, ranged fields, the attributes it
// writes and reads, and the command texts of page addresses.
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/related/tickbenchmark.h"

#include "test_home.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps the document and its attribute set together for one test. The order of the members
// matters: they are destroyed in reverse, so the set is let go before the document whose root it
// was created on.
struct XmlSet {
    CXmlDoc doc;
    IAttrSetPtr set;
    explicit XmlSet(const char* xml, BOOL writing) {
        EXPECT_TRUE(doc.LoadString(xml));
        set.Attach(CXmlAttrSet::Create(doc.GetRoot(), writing));
    }
};

// Saves as version 111, the same one the round trip loads with. The result is the whole Mode
// element, so it can go straight back into an XmlSet for reading.
CString SaveToXml(CTickModeData& data) {
    XmlSet w("<Mode/>", TRUE);
    EXPECT_TRUE(data.Save(w.set, 111));
    return w.set->GetXml();
}

// The attributes a record needs to load at all.
const char* const kRequired =
    "LockSymbol='0' ShowTitle='1' Layout='2' Subchart='5' ShowTab='1' Chart='1' YScale='1' Percent='5' "
    "YScaleL='0' YScaleU='0' YLabel='1' LineColor='1' ShowBenchmark='1' Volume='2' VolumeScale='1' Ind='0'";

// The extra attributes are appended to the required ones in one start tag, so they must not repeat
// a name from kRequired: XML allows an attribute name only once per element.
BOOL LoadFromXml(CTickModeData& data, const CString& attrs, int version) {
    const CString xml = "<Mode " + CString(kRequired) + " " + attrs + "/>";
    XmlSet r(xml, FALSE);
    return data.Load(r.set, version);
}

// The expected order holds each number from 0 to 49 once. The moved ones are 21, 30, 31, 22, 20,
// 25, 24, 23 and 32 to 35; the others stay in ascending order. For example, 21 follows 5 and 30
// follows 6.
TEST(TickModeData, DefaultSubModeOrderAppliesTheTwelveMoves) {
    CTickModeData data;
    std::vector<UINT> expected = {0,  1,  2,  3,  4,  5,  21, 6,  30, 7,  31, 8,  22, 9,  10, 11, 12,
                                  13, 14, 20, 15, 16, 17, 25, 24, 23, 32, 33, 34, 35, 18, 19, 26, 27,
                                  28, 29, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49};
    EXPECT_EQ(data.GetSubModeOrder(), expected);
    EXPECT_EQ(data.GetModeNo(), 1);
    EXPECT_EQ(data.GetLayout(), 4);
    EXPECT_EQ(data.GetSubchart(), 3);
}

TEST(TickModeData, NewRecordWithoutFontStoringWritesTheUnconditionalKeysOnly) {
    sorvik::test::TempHome home;
    CTickModeData data;
    const CString xml = SaveToXml(data);
    // The space before and the equals sign after make this match whole names only. Without the
    // space, SymbolID would be found inside ShowSymbolID, which is written, and the check for its
    // absence would fail.
    auto has = [&](const char* key) { return xml.Find(" " + CString(key) + "=") >= 0; };
    for (const char* absent : {"FontSize", "TextFontFace", "DigitFontFace", "SymbolID", "WatchListID", "RankType",
                               "Rotate", "BestBuySellQdtType", "UseUserFont", "HTType"})
        EXPECT_FALSE(has(absent)) << absent;
    for (const char* present : {"ShowTitle", "PVHFreq", "CycleTime", "LineWidth", "SymbolCycleTime", "ShowSymbolID",
                                "BAVertical", "BAShow", "ShowMOPrice", "OpenBAMarket", "StockSimBtnState"})
        EXPECT_TRUE(has(present)) << present;
}

// Layout 5 and subchart 7 differ from a new record's 4 and 3, so a key lost on either the save or
// the load shows up as a wrong value.
TEST(TickModeData, RoundTripKeepsTheStoredSettings) {
    sorvik::test::TempHome home;
    CTickModeData data;
    data.SetInit(1);
    data.SetFontSize(18);
    data.SetSymbol("2330.TW", TRUE, FALSE);
    data.SetLayout(5);
    data.SetSubchart(7);
    data.SetRotate(1);
    data.SetPVHZoom(4);
    CUIntArray ids;
    ids.Add(3);
    ids.Add(7);
    data.SetRotatePaneIDs(ids);
    data.SetGridSortState(2, 1, 19);
    // Holds both kinds of quote besides the less-than sign and the ampersand, so whichever quote
    // encloses the attribute, the text survives only if it is escaped on writing and restored on
    // reading.
    data.SetHtmlSetting("a<b & 'c' \"d\"");
    data.SetSyncTradeBar(1);
    data.SetHTType(2);
    data.SetPreMarketSim(2);
    const CString xml = SaveToXml(data);

    XmlSet r(xml, FALSE);
    CTickModeData back;
    ASSERT_TRUE(back.Load(r.set, 111));
    EXPECT_EQ(back.GetFontSize(), 18);
    EXPECT_EQ(back.GetSymbolID(), "2330.TW");
    EXPECT_EQ(back.GetLoadedSymbolID(), "2330.TW");
    EXPECT_EQ(back.GetLayout(), 5);
    EXPECT_EQ(back.GetSubchart(), 7);
    EXPECT_EQ(back.GetRotate(), 1);
    EXPECT_EQ(back.GetPVHZoom(), 4);
    ASSERT_EQ(back.GetRotatePaneIDs().GetSize(), 2);
    EXPECT_EQ(back.GetRotatePaneIDs()[1], 7u);
    // Starting from -5 shows that the getter fills both values, since it leaves them untouched for
    // a sub-mode without a slot.
    int column = -5, state = -5;
    back.GetGridSortState(column, state, 19);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(back.GetHtmlSetting(), "a<b & 'c' \"d\"");
    EXPECT_EQ(back.GetSyncTradeBar(), 1) << "the trade-bar link survives a save";
    EXPECT_EQ(back.GetHTType(), 2) << "the HTC table's type";
    EXPECT_EQ(back.GetPreMarketSim(), 2);
    CTickModeData copy;
    copy.CopyFrom(back);
    EXPECT_EQ(copy.GetHTType(), 2);

    // Without the keys: type 0 and the list view.
    CTickModeData fresh;
    // Set to values other than the expected 0 and 1 first, so the checks prove that a load resets
    // a missing key instead of keeping what the record held.
    fresh.SetHTType(3);
    fresh.SetPreMarketSim(2);
    ASSERT_TRUE(LoadFromXml(fresh, "", 111));
    EXPECT_EQ(fresh.GetHTType(), 0);
    EXPECT_EQ(fresh.GetPreMarketSim(), 1);
}

TEST(TickModeData, CopyFillsTheBenchmarkListsInPlace) {
    CTickModeData a;
    CTickModeData b;
    // Taken before the assignment, to compare the list's address afterwards.
    CTickBenchmarkList* held = b.GetBenchmarkList(1);
    b = a;
    EXPECT_EQ(b.GetBenchmarkList(1), held) << "a holder of the list keeps a valid one";
    EXPECT_NE(b.GetBenchmarkList(1), a.GetBenchmarkList(1)) << "not shared with the other record";
    EXPECT_EQ(b.GetBenchmarkList(0)->GetKind(), 0);
    EXPECT_EQ(b.GetBenchmarkList(1)->GetKind(), 1);
}

TEST(TickModeData, LoadVersionRulesAndRangedGetters) {
    sorvik::test::TempHome home;
    struct Case {
        const char* attrs;
        int version;
        // What the getters answer after the load. With their keys missing, PVHFreq and RankType
        // give 1, the zoom and the button state 0. In the first row the stored 3 is ignored and 4
        // answered, while version 110 without the key gives 3.
        int qdt, pvhFreq, rankType, zoom, stockSim;
    } cases[] = {
        {"BestBuySellQdtType='3'", 109, 4, 1, 1, 0, 0},   // below 110 the key is not read
        {"BestBuySellQdtType='4'", 110, 4, 1, 1, 0, 0},
        {"", 110, 3, 1, 1, 0, 0},                          // missing: 0, answered as 3
        {"PVHZoom='9' PVHFreq='2'", 111, 3, 2, 1, 0, 0},  // zoom out of range answered as 0
        {"RankType='2' StockSimBtnState='1'", 111, 3, 1, 2, 0, 1},   // the button state is read back
    };
    for (const Case& c : cases) {
        // A new record for each case, so no value carries over from the case before.
        CTickModeData data;
        ASSERT_TRUE(LoadFromXml(data, c.attrs, c.version)) << c.attrs;
        EXPECT_EQ(data.GetBestBuySellQdtType(), c.qdt) << c.attrs;
        EXPECT_EQ(data.GetPVHFreq(), c.pvhFreq) << c.attrs;
        EXPECT_EQ(data.GetRankType(), c.rankType) << c.attrs;
        EXPECT_EQ(data.GetPVHZoom(), c.zoom) << c.attrs;
        EXPECT_EQ(data.GetStockSimBtnState(), c.stockSim) << c.attrs;
    }
}

// ShowTitle alone is not enough: the load reports failure to its caller instead of filling the
// rest with defaults.
TEST(TickModeData, MissingRequiredAttributeFailsTheLoad) {
    sorvik::test::TempHome home;
    XmlSet r("<Mode ShowTitle='1'/>", FALSE);
    CTickModeData data;
    EXPECT_FALSE(data.Load(r.set, 111));
}

TEST(TickModeData, SettersKeepTheirRanges) {
    CTickModeData data;
    // Out-of-range values are not all treated alike: an alignment of 3 is answered as 2, but a
    // zoom of 7 as 0.
    data.SetTabAlignType(3);
    EXPECT_EQ(data.GetTabAlignType(), 2);
    data.SetPVHZoom(7);
    EXPECT_EQ(data.GetPVHZoom(), 0);
    data.SetShowInd(1);
    EXPECT_EQ(data.GetShowInd(), 1) << "the indicator switch is answered as stored";
    data.SetShowInd(0);
    EXPECT_EQ(data.GetShowInd(), 0);
    // A nonzero temporary layout hides the stored one; setting it to 0 brings back the stored 4.
    data.SetTempLayout(1);
    EXPECT_EQ(data.GetLayout(), 1);
    data.SetTempLayout(0);
    EXPECT_EQ(data.GetLayout(), 4);
    data.SetGridSortState(5, 1, 17);   // no slot for sub-mode 17
    int column = 99, state = 99;
    data.GetGridSortState(column, state, 17);
    EXPECT_EQ(column, 99);
    EXPECT_EQ(state, 99);
    CUIntArray ids;
    ids.Add(9);
    data.SetRotatePaneIDs(ids);
    // The addresses are compared, not the contents, because both lists hold the same single 9. The
    // selected list takes over once it has been set.
    EXPECT_EQ(&data.GetActiveRotatePaneIDs(), &data.GetRotatePaneIDs());
    data.SetSelectRotatePaneIDs(ids);
    EXPECT_EQ(&data.GetActiveRotatePaneIDs(), &data.GetSelectRotatePaneIDs());
    // The result tells whether the value changed, so setting 6 a second time gives FALSE.
    EXPECT_TRUE(data.SetPercent(6));
    EXPECT_FALSE(data.SetPercent(6));
}

TEST(TickModeData, CopyLeavesTheTemporaryLayoutAndUserSubMode) {
    CTickModeData a;
    a.SetLayout(2);
    a.SetTempLayout(1);
    a.SetUserSubMode(1);
    a.SetFontSize(20);
    CTickModeData b;
    b = a;
    // Reads the stored layout, which the temporary 1 hides in the source record. The font size
    // below shows that ordinary settings did come across.
    EXPECT_EQ(b.GetSavedLayout(), 2);
    EXPECT_EQ(b.GetTempLayout(), 0);
    EXPECT_EQ(b.GetUserSubMode(), 0);
    EXPECT_EQ(b.GetFontSize(), 20);
}

TEST(TickModeData, CommandTextWithoutListTakesTheBareSymbolUnlessLocked) {
    CTickModeData data;
    data.SetSymbol("1101.TW", TRUE, FALSE);
    data.SetSymbolLocked(1);
    data.ApplyCommandText("2330.TW;x=1", 1);
    EXPECT_EQ(data.GetSymbolID(), "1101.TW") << "locked and the lock respected";
}

} // namespace
