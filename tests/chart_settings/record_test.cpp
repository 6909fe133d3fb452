// The K-line chart settings record: defaults per frequency, what a record
// writes, round trips, conversions of older documents, damaged records,
// chart areas, zoom and parameter texts.
#include "chart/kchartmodedata.h"

#include "msxml/com.h"
#include "pages/modes/modeclasstable.h"
#include "pages/records/panerecord.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The version used for saving and loading unless a case names an older one. Conversions bound to
// older versions, such as frequency 14 read as 17 at 111, do not happen here, but some others
// still do: a stored Freq of 1 reads as 2.
constexpr int kVersion = 116;

// An attribute set together with the document it works on, so that both live equally long. The
// member order matters: members are destroyed in reverse, so set lets go of the root before doc is
// destroyed.
struct XmlSet {
    CXmlDoc doc;
    IAttrSetPtr set;
    // writing is TRUE for a set that a record is saved into and FALSE for one it is loaded from. A
    // text that does not parse is reported with the text itself, but construction goes on.
    XmlSet(const std::string& xml, BOOL writing)
    {
        EXPECT_TRUE(doc.LoadString(xml.c_str())) << xml;
        set.Attach(CXmlAttrSet::Create(doc.GetRoot(), writing));
    }
};

// Saves into an empty element and returns its text. A failed Save is recorded as a test failure
// here, so callers only look at the text.
std::string SaveToXml(CKChartModeData& data, int version = kVersion)
{
    XmlSet w("<Mode/>", TRUE);
    EXPECT_TRUE(data.Save(w.set, version));
    return w.set->GetXml().GetString();
}

// Hands back Load's result without checking it, because some callers must first close the log
// before they judge it.
BOOL LoadFromXml(CKChartModeData& data, const std::string& xml, int version)
{
    XmlSet r(xml, FALSE);
    return data.Load(r.set, version);
}

// The attribute names of the root element, in order.
std::vector<std::string> RootKeys(const std::string& xml)
{
    // A key is the text between the last space and the next =" before the end of the root tag. In
    // <Mode Freq="8"> the =" is found at 10 and the space at 5, which gives the four characters
    // from 6, Freq. The search then goes on behind the closing quote, so an = inside a value is
    // not taken for a key. A > inside a value would end the list early.
    std::vector<std::string> keys;
    const size_t end = xml.find('>');
    size_t at = 0;
    while ((at = xml.find("=\"", at)) != std::string::npos && at < end) {
        const size_t start = xml.rfind(' ', at) + 1;
        keys.push_back(xml.substr(start, at - start));
        at = xml.find('"', at + 2) + 1;
    }
    return keys;
}

size_t Count(const std::string& text, const std::string& part)
{
    // Counts by plain text: "<Main" matches the start of <Main7 and of <Main13 alike, but not a
    // closing tag, which starts with "</". The search moves on by one character, so overlapping
    // matches count too.
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::array<int, 4> Params(CKChartModeData& data, int freq, int sub)
{
    // The pointer is used unchecked, so sub must be 0 to 5; GetSubChart gives null for other
    // places.
    const auto* s = data.GetSubChart(freq, sub);
    return {s->GetParam(0), s->GetParam(1), s->GetParam(2), s->GetParam(3)};
}

std::array<int, 8> Periods(kchart::KChartMainSettings* main)
{
    // Values are copied out so that a failed comparison prints all eight periods, not just the
    // first that differs.
    std::array<int, 8> p{};
    for (int i = 0; i < 8; ++i)
        p[static_cast<size_t>(i)] = main->GetMAPeriod(i);
    return p;
}

// Reads every log file under a folder.
std::string ReadLogs(const std::filesystem::path& folder)
{
    // The files are joined in whatever order the directory walk gives, so callers may search the
    // text for a phrase but not rely on the order of lines. They close the log with QVLogFini
    // first.
    std::string log;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file()) {
            std::ifstream f(e.path(), std::ios::binary);
            log.append(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
    return log;
}

// The minimum a stored record holds.
const char* const kRequired = "ShowTitle=\"1\" LockSymbol=\"0\"";

std::string Doc(const std::string& attrs, const std::string& children = "")
{
    // attrs has to bring a Freq in order to load: the record needs it too, and it is left out of
    // kRequired so that a case can choose its own.
    return "<Mode " + std::string(kRequired) + " " + attrs + ">" + children + "</Mode>";
}

} // namespace

// ---- defaults ----

struct FreqDefaults {
    // The frequency code. Codes run from 1 to 22; 0 and 23 are treated as unknown further down.
    int freq;
    std::array<int, 8> ma;
    std::array<int, 4> volume;  // sub chart 0, indicator 2001
    std::array<int, 4> macd;    // sub chart 1, indicator 1004
    std::array<int, 4> kd;      // sub chart 2, indicator 1002
};

class Defaults : public ::testing::TestWithParam<FreqDefaults> {};

// Reads a new record without setting its frequency: the settings of each code are there from the
// start, whichever one is current.
TEST_P(Defaults, EachFrequencyHasItsPeriodsAndParameters)
{
    const FreqDefaults& c = GetParam();
    CKChartModeData data;
    EXPECT_EQ(Periods(data.GetMainSettings(c.freq)), c.ma);
    EXPECT_EQ(Params(data, c.freq, 0), c.volume);
    EXPECT_EQ(Params(data, c.freq, 1), c.macd);
    EXPECT_EQ(Params(data, c.freq, 2), c.kd);
    const std::array<int, 6> ids{2001, 1004, 1002, 1001, 1001, 1001};
    for (int j = 0; j < 6; ++j) {
        // Place 1 holds the indicator itself and place 0 the group it belongs to, for example 1000
        // for 1004, 2000 for 2005 and 0 for 37.
        EXPECT_EQ(data.GetSubChart(c.freq, j)->GetIndicatorID(1), ids[static_cast<size_t>(j)]) << j;
        EXPECT_EQ(data.IsSubChartShown(c.freq, j), j < 3) << j;
    }
    // The four first averages are shown, the others not.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(data.GetMainSettings(c.freq)->IsMAShown(i), i < 4) << i;
    EXPECT_EQ(data.GetMainChartType(c.freq), 1);
}

// The rows differ in the averages and in the leading sub chart values only: the volume rows all
// end in 20, 60, the MACD rows in 2 and the KD rows in 3, 3, 2. The averages are not sorted, as in
// frequency 2, where 90 and 120 follow 270. Codes 1 and 8 share their sub chart values but not
// their averages.
INSTANTIATE_TEST_SUITE_P(
    Table, Defaults,
    ::testing::Values(
        FreqDefaults{1, {5, 10, 20, 30, 60, 240, 300, 360}, {5, 10, 20, 60}, {12, 26, 9, 2}, {9, 3, 3, 2}},
        FreqDefaults{2, {8, 17, 34, 68, 135, 270, 90, 120}, {40, 80, 20, 60}, {18, 32, 12, 2}, {90, 3, 3, 2}},
        FreqDefaults{4, {13, 27, 54, 81, 108, 135, 108, 162}, {45, 80, 20, 60}, {8, 20, 12, 2}, {48, 3, 3, 2}},
        FreqDefaults{6, {9, 18, 27, 36, 54, 90, 45, 90}, {9, 36, 20, 60}, {18, 32, 12, 2}, {18, 3, 3, 2}},
        FreqDefaults{8, {5, 10, 20, 60, 120, 240, 300, 360}, {5, 10, 20, 60}, {12, 26, 9, 2}, {9, 3, 3, 2}},
        FreqDefaults{10, {3, 6, 12, 24, 60, 120, 36, 60}, {2, 5, 20, 60}, {4, 9, 3, 2}, {5, 3, 3, 2}},
        FreqDefaults{17, {9, 18, 32, 45, 63, 98, 67, 135}, {18, 72, 20, 60}, {15, 19, 10, 2}, {36, 3, 3, 2}},
        FreqDefaults{21, {2, 9, 15, 27, 25, 30, 45, 50}, {5, 23, 20, 60}, {12, 26, 9, 2}, {9, 3, 3, 2}}),
    [](const auto& info) { return "Freq" + std::to_string(info.param.freq); });

TEST(KChartRecord, UnknownCodesGetEmptyRecordsAndDefaultsLeaveThemAlone)
{
    CKChartModeData data;
    // The two codes just outside the valid range, one on each side.
    for (int code : {0, 23}) {
        EXPECT_EQ(Periods(data.GetMainSettings(code)), (std::array<int, 8>{})) << code;
        // Asking for defaults must not write into the record of an unknown code, so the second
        // reading is again all zeros.
        kchart::SetDefaultMAPeriods(code, data.GetMainSettings(code));
        EXPECT_EQ(Periods(data.GetMainSettings(code)), (std::array<int, 8>{})) << code;
    }
    // There are six sub charts, 0 to 5. Any caller that computes the place has to expect null.
    EXPECT_EQ(data.GetSubChart(8, 6), nullptr);
    EXPECT_EQ(data.GetSubChart(8, -1), nullptr);
    // The volume fallback leaves the parameters of an unknown code but
    // empties the text.
    kchart::KChartSubChart sub;
    sub.SetIndicatorID(1, 2001);
    sub.SetParamText("X");
    data.SetDefaultSubChartParams(23, &sub);
    // The 6 is what sub held before the call. The text "X", by contrast, is gone, so the call is
    // not without effect for an unknown code.
    EXPECT_EQ(sub.GetParam(0), 6);
    EXPECT_EQ(sub.GetParamText(), CString());
    // A sub chart has four parameters and four lines. Reading place 4 is answered with a neutral
    // value, -1 or FALSE, instead of memory behind the array.
    EXPECT_EQ(sub.GetParam(4), -1);
    EXPECT_FALSE(sub.IsLineShown(4));
    EXPECT_EQ(data.GetShowPan(4), 0);
}

// ---- what a record writes ----

TEST(KChartRecord, NewRecordWritesFlatAttributesOnly)
{
    CKChartModeData data;
    const std::string plain = SaveToXml(data);
    EXPECT_EQ(RootKeys(plain),
              (std::vector<std::string>{"ShowTitle", "LockSymbol", "Freq", "ShowGrid", "LineWidth", "SymbolRotate",
                                        "SymbolCycleTime", "ShowSymbolID", "ShowHighLowPrice", "FixedShowInspectWnd",
                                        "InspWndWidth", "ShowPan", "ShowDR", "ShowTickSignal"}))
        << plain;
    // Main and Sub children are written only for settings that differ from the defaults of their
    // frequency, and a new record has none.
    EXPECT_EQ(plain.find("<Main"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("<Sub"), std::string::npos) << plain;

    // An initialised record adds its symbol, list and bar-width step.
    data.SetInit(1);
    // The first TRUE takes the symbol without looking it up, which these tests need because they
    // set up no market data.
    data.SetSymbol("2330.TW", TRUE, FALSE);
    const std::string init = SaveToXml(data);
    const std::vector<std::string> keys = RootKeys(init);
    // Asserted because begin() + 4 below is undefined on a shorter list.
    ASSERT_GE(keys.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 4),
              (std::vector<std::string>{"ShowTitle", "SymbolID", "WatchListID", "StatusIdx"}));

    // Without it, reading gives no symbol and the default step.
    CKChartModeData back;
    // Moves the step off its default first. Without this a 3 after loading could just be the value
    // the record was created with; now it shows that loading puts the default back when StatusIdx
    // is absent.
    back.SetStatusIdx(9);
    ASSERT_TRUE(LoadFromXml(back, plain, kVersion));
    CString symbol;
    EXPECT_FALSE(back.GetSymbol(symbol));
    EXPECT_EQ(back.GetStatusIdx(), 3);
    EXPECT_TRUE(back.IsLoaded());
}

TEST(KChartRecord, OneShownAverageWritesOneChildWithOneAttribute)
{
    CKChartModeData data;
    // Place 4 is the fifth average, the first that is hidden by default. The frequency code 8 is
    // written as Main7, since the element number is the code less one.
    data.GetMainSettings(8)->ShowMA(4, TRUE);
    const std::string xml = SaveToXml(data);
    EXPECT_EQ(Count(xml, "<Main"), 1u) << xml;
    EXPECT_EQ(Count(xml, "<Sub"), 0u) << xml;
    // The list is written whole although one entry changed: the four default flags, the new one,
    // then three zeros. TLB, the periods and the rest equal the defaults and are left out.
    EXPECT_NE(xml.find("<Main7 bMA=\"1,1,1,1,1,0,0,0\"/>"), std::string::npos) << xml;

    CKChartModeData back;
    ASSERT_TRUE(LoadFromXml(back, xml, kVersion));
    EXPECT_TRUE(back.GetMainSettings(8)->IsMAShown(4));
    // Nothing else changes (the faces read as the system's, not written).
    back.SetTextFontFace(CString());
    back.SetDigitFontFace(CString());
    EXPECT_TRUE(back == data);
    back.GetMainSettings(8)->ShowMA(4, FALSE);
    // Undoing the one change makes the record equal to a new one, so loading left no other
    // difference behind.
    EXPECT_TRUE(back == CKChartModeData());
}

TEST(KChartRecord, AreaStatesAreNeitherComparedNorWritten)
{
    CKChartModeData data;
    // The last two arguments name the main chart and the sub chart, and -1 marks the one that is
    // not meant: -1, 2 enlarges sub chart 2, while 1, -1 enlarges the main chart. With neither at
    // -1 the call does nothing.
    data.MaximizeArea(8, -1, 2);
    EXPECT_TRUE(data.IsAreaMaximized(8));
    EXPECT_FALSE(data.IsMainChartShown(8));
    EXPECT_TRUE(data.IsSubChartShown(8, 2));
    EXPECT_FALSE(data.IsSubChartShown(8, 0));
    EXPECT_EQ(data.CountShownCharts(), 1);
    // The area state lasts only for the view. If it were compared or saved, enlarging an area
    // would make the record count as changed.
    EXPECT_TRUE(data == CKChartModeData());
    EXPECT_EQ(SaveToXml(data).find("<Main"), std::string::npos);

    data.MaximizeArea(8, 0, 1);  // neither form: nothing changes
    EXPECT_FALSE(data.IsSubChartShown(8, 0));
    data.RestoreAreas(8);
    EXPECT_FALSE(data.IsAreaMaximized(8));
    // The main chart and the three sub charts shown by default.
    EXPECT_EQ(data.CountShownCharts(), 4);
    data.MaximizeArea(8, 1, -1);
    EXPECT_TRUE(data.IsMainChartShown(8));
    EXPECT_EQ(data.CountShownCharts(), 1);
}

// ---- round trips ----

struct RoundTrip {
    // Also the name of the test case, so it may hold only letters, digits and underscores, and
    // must be unique in the table.
    const char* name;
    std::function<void(CKChartModeData&)> change;
    // The comparison after loading cannot notice a setting that is neither saved nor compared;
    // searching for this text proves that the setting reached the document.
    const char* written;  // a text the saved element holds
};

class RoundTrips : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(RoundTrips, ReadBackEqualsWhatWasSaved)
{
    const RoundTrip& c = GetParam();
    CKChartModeData data;
    // Without this flag the symbol, the list and the bar-width step are not written, so the
    // FlatSettings case would lose its step of 12 and its symbol.
    data.SetInit(1);
    // Empty font faces come back from loading as the system's and would make the records unequal,
    // so both get a name here.
    data.SetTextFontFace("TextFace");
    data.SetDigitFontFace("DigitFace");
    c.change(data);
    ASSERT_FALSE(data == CKChartModeData() && std::string(c.name) != "Nothing");
    const std::string xml = SaveToXml(data);
    EXPECT_NE(xml.find(c.written), std::string::npos) << xml;
    CKChartModeData back;
    ASSERT_TRUE(LoadFromXml(back, xml, kVersion)) << xml;
    // Puts back in the same state as data, so that the second save writes the symbol, list and
    // step as well.
    back.SetInit(1);
    EXPECT_TRUE(back == data) << xml;
    // Saved again, the same text.
    EXPECT_EQ(SaveToXml(back), xml);
}

// Each change starts from an initialised record with both font faces set, and the text beside it
// is one fragment of the result. Element numbers are one below the frequency code, so frequency 3
// is expected as Main2 and frequency 2 as Sub1.
INSTANTIATE_TEST_SUITE_P(
    Table, RoundTrips,
    ::testing::Values(
        RoundTrip{"Nothing", [](CKChartModeData&) {}, "StatusIdx=\"3\""},
        // Only the compare symbol of one frequency differs: it is kept.
        RoundTrip{"CompareSymbolOnly",
                  [](CKChartModeData& d) { d.GetMainSettings(3)->SetCompareSymbol("TSE.TW"); },
                  "<Main2 CompareSymbol=\"TSE.TW\"/>"},
        RoundTrip{"AverageKinds",
                  [](CKChartModeData& d) {
                      // Place 2 gets kind 1, which appears as the third entry of MACalcType. The
                      // basis type and the period of other places change too, and only the
                      // comparison of the records checks those.
                      d.GetMainSettings(9)->SetMACalcType(2, 1);
                      d.GetMainSettings(9)->SetMABasisType(5, 3);
                      d.GetMainSettings(9)->SetMAPeriod(7, 200);
                  },
                  "MACalcType=\"0,0,1,0,0,0,0,0\""},
        RoundTrip{"Overlays",
                  [](CKChartModeData& d) {
                      // The band is written as its three parameters followed by its switch.
                      // Parameter 1 goes from 200 to 250 and the switch from 0 to 1, which gives
                      // 20,250,200,1.
                      auto* m = d.GetMainSettings(8);
                      m->SetBBand(TRUE);
                      m->SetBBandParam(1, 250);
                      m->SetSAR(TRUE);
                      m->SetIKHParam(2, 60);
                      m->SetZigZag(TRUE);
                      m->SetZGParam(7);
                      m->SetPVHAccum(TRUE);
                      m->SetCDP(TRUE);
                      m->SetAlligator(TRUE);
                      m->SetMAChannel(TRUE);
                      m->SetMAChannelParam(3, 2);
                  },
                  "BBand=\"20,250,200,1\""},
        RoundTrip{"SubIndicator",
                  [](CKChartModeData& d) {
                      // The element number carries the frequency and the Index attribute the sub
                      // chart, here 8 and 3.
                      auto* s = d.GetSubChart(8, 3);
                      s->SetShown(TRUE);
                      s->SetIndicatorID(1, 1013);
                      s->SetParam(0, 14);
                      s->SetParamText("TSE.TW");
                      s->ShowLine(2, TRUE);
                      s->SetLabelShowType(2);
                  },
                  "<Sub7 Index=\"3\""},
        RoundTrip{"SixthArea", [](CKChartModeData& d) { d.GetSubChart(2, 5)->SetShown(TRUE); },
                  "<Sub1 Index=\"5\" SubChart=\"1\"/>"},
        RoundTrip{"KindAndScale",
                  [](CKChartModeData& d) {
                      // Neither setter takes a frequency, and both reach more than the current
                      // one: a new record is at 8, yet the expected text belongs to code 14.
                      d.SetMainChartType(0);
                      d.SetCoord(2);
                  },
                  "<Main13 Type=\"0\" Coord=\"2\"/>"},
        RoundTrip{"Heights",
                  [](CKChartModeData& d) {
                      // 0.375 and 0.25 are exact in binary, so writing them as decimal text and
                      // reading them back cannot introduce a rounding difference.
                      d.SetMainYRatio(8, 0.375);
                      d.SetSubYRatio(8, 1, 0.25);
                  },
                  "YRatio=\"0.375\""},
        RoundTrip{"FlatSettings",
                  [](CKChartModeData& d) {
                      d.SetLineWidth(3);
                      d.SetShowGrid(0);
                      // The size for frequency 1 is kept apart from that for 8, in an attribute of
                      // its own: the 7 set for code 1 is the one expected in TickNullSize.
                      d.SetNullSize(8, 5);
                      d.SetNullSize(1, 7);
                      d.SetUserDualSymbol(1);
                      d.SetSyncTradeBar(1);
                      d.SetShowPan(2, 0);
                      d.SetStatusIdx(12);
                      d.SetShowDR(1);
                      d.SetFreq(17);
                      // Comes through the round trip only because the record was initialised
                      // before the change was applied.
                      d.SetSymbol("2330.TW", TRUE, FALSE);
                      d.SetUseUserSymbol(1);
                      d.SetFontSize(14);
                  },
                  "TickNullSize=\"7\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KChartRecord, CopiesAreWholeAndIndependent)
{
    CKChartModeData data;
    data.SetFontSize(18);
    data.GetSubChart(5, 4)->SetShown(TRUE);
    data.SetSymbol("1101.TW", TRUE, FALSE);
    CKChartModeData copy(data);
    EXPECT_TRUE(copy == data);
    const int before = data.GetSubChart(5, 4)->GetParam(0);
    // Makes sure that writing 99 below is a real change; otherwise an untouched value could not be
    // told from a shared one.
    ASSERT_NE(before, 99);
    // Changes the copy after it was compared equal. If both records shared their sub charts, the
    // original would read 99 as well.
    copy.GetSubChart(5, 4)->SetParam(0, 99);
    EXPECT_FALSE(copy == data);
    EXPECT_EQ(data.GetSubChart(5, 4)->GetParam(0), before);

    // The class table creates the record of pane mode 10 and hands it over as a CModeData, which
    // the unique_ptr then owns. The cast checks that it really is a K-line record before the copy
    // is made through the base class.
    std::unique_ptr<CModeData> made(CModeClassTable::CreateModeData(10));
    ASSERT_NE(dynamic_cast<CKChartModeData*>(made.get()), nullptr);
    made->CopyFrom(data);
    EXPECT_TRUE(*dynamic_cast<CKChartModeData*>(made.get()) == data);
    EXPECT_EQ(made->GetModeNo(), 10);
}

TEST(KChartRecord, CopiesAndSwapsCarryTheParameterStore)
{
    // The pane's record remembers RSI 7, 21; an editor's copy, made by each
    // way of copying, gives a sub chart switched to RSI those periods.
    CKChartModeData pane;
    auto* rsi = pane.GetSubChart(8, 1);
    rsi->SetIndicatorID(1, 1001);
    rsi->SetParam(0, 7);
    rsi->SetParam(1, 21);
    // Copies the values from the sub charts of frequency 8 into the store. Setting parameters
    // alone does not reach it, so this has to come before the copies are made.
    pane.SyncParamStoreForFreq(8);
    // Answers what a record's store knows about RSI, by letting sub chart 3 take its parameters
    // from there. It changes the record it is given, so it runs on the copies and not on pane.
    auto remembered = [](CKChartModeData& data) {
        CKChartModeData::SubChart* sub = data.GetSubChart(8, 3);
        sub->SetIndicatorID(1, 1001);
        data.InitSubChartParams(8, sub);
        return std::array<int, 2>{sub->GetParam(0), sub->GetParam(1)};
    };
    const std::array<int, 2> rsiPeriods{7, 21};
    CKChartModeData constructed(pane);
    EXPECT_EQ(remembered(constructed), rsiPeriods);
    CKChartModeData assigned;
    assigned = pane;
    EXPECT_EQ(remembered(assigned), rsiPeriods);
    CKChartModeData viaBase;
    viaBase.CopyFrom(pane);
    EXPECT_EQ(remembered(viaBase), rsiPeriods);
    CKChartModeData swapped;
    swapped.Swap(assigned);
    EXPECT_EQ(remembered(swapped), rsiPeriods);
    // Swap exchanges the stores in both directions: assigned now holds that of the new record,
    // which had learned nothing.
    EXPECT_TRUE(assigned.GetParamStore().IsEmpty());

    // The copy's store is its own: what the copy learns the pane does not.
    constructed.GetSubChart(8, 1)->SetParam(0, 30);
    constructed.SyncParamStoreForFreq(8);
    int p[4] = {};
    // Had the two records shared one store, the 30 learned just before would show up here in place
    // of 7.
    ASSERT_TRUE(pane.GetParamStore().GetParams(1001, &p[0], &p[1], &p[2], &p[3], nullptr, nullptr, nullptr));
    EXPECT_EQ(p[0], 7);
}

// ---- older documents ----

struct Conversion {
    const char* name;
    // The version handed to Load, which decides the conversions that apply. The document text does
    // not carry it.
    int version;
    std::string xml;
    // Receives the loaded record by non-const reference because some checks reach it through
    // getters used for writing too, and one clears the font faces before comparing.
    std::function<void(CKChartModeData&)> check;
};

class Conversions : public ::testing::TestWithParam<Conversion> {};

TEST_P(Conversions, ReadAsTheCurrentForm)
{
    const Conversion& c = GetParam();
    CKChartModeData data;
    ASSERT_TRUE(LoadFromXml(data, c.xml, c.version)) << c.xml;
    c.check(data);
}

// Many cases come in pairs around a version limit, with the same text read once below and once
// above it. Frequency 14 reads as 17 at 111 and stays 14 at 112. A few conversions are tested at
// one version only: at 112 the KD values 9,5,6,2 become 9,3,3,2, and at 114 the first parameter of
// 37 goes from 5 to 1.
INSTANTIATE_TEST_SUITE_P(
    Table, Conversions,
    ::testing::Values(
        Conversion{"Freq14At111", 111, Doc("Freq=\"14\""), [](CKChartModeData& d) { EXPECT_EQ(d.GetFreq(), 17); }},
        Conversion{"Freq14At112", 112, Doc("Freq=\"14\""), [](CKChartModeData& d) { EXPECT_EQ(d.GetFreq(), 14); }},
        Conversion{"Freq1", 116, Doc("Freq=\"1\""), [](CKChartModeData& d) { EXPECT_EQ(d.GetFreq(), 2); }},
        Conversion{"Main13At111", 111, Doc("Freq=\"8\"", "<Main13 TLB=\"7\"/><Sub13 Index=\"1\" SubChart=\"0\"/>"),
                   [](CKChartModeData& d) {
                       // Main13 stands for code 14, which at version 111 means 17. The 7 therefore
                       // arrives at 17, while 14 keeps its default of 3. The Sub13 child moves the
                       // same way, so sub chart 1 is hidden at 17 and still shown at 14.
                       EXPECT_EQ(d.GetMainSettings(17)->GetTLB(), 7);
                       EXPECT_EQ(d.GetMainSettings(14)->GetTLB(), 3);
                       EXPECT_FALSE(d.IsSubChartShown(17, 1));
                       EXPECT_TRUE(d.IsSubChartShown(14, 1));
                   }},
        Conversion{"Main13At112", 112, Doc("Freq=\"8\"", "<Main13 TLB=\"7\"/>"),
                   [](CKChartModeData& d) {
                       EXPECT_EQ(d.GetMainSettings(14)->GetTLB(), 7);
                       EXPECT_EQ(d.GetMainSettings(17)->GetTLB(), 3);
                   }},
        Conversion{"BandAt107", 107, Doc("Freq=\"8\"", "<Main7 BBand=\"20,2,2,1\"/>"),
                   [](CKChartModeData& d) {
                       // Up to 107 the two widths were stored as whole numbers and are now kept in
                       // hundredths: 2 becomes 200. The period of 20 is not scaled. At 108 the
                       // same text is taken as it stands and the width stays 2.
                       EXPECT_EQ(d.GetMainSettings(8)->GetBBandParam(1), 200);
                       EXPECT_EQ(d.GetMainSettings(8)->GetBBandParam(2), 200);
                       EXPECT_EQ(d.GetMainSettings(8)->GetBBandParam(0), 20);
                   }},
        Conversion{"BandAt108", 108, Doc("Freq=\"8\"", "<Main7 BBand=\"20,2,2,1\"/>"),
                   [](CKChartModeData& d) { EXPECT_EQ(d.GetMainSettings(8)->GetBBandParam(1), 2); }},
        Conversion{"Volume2018", 116, Doc("Freq=\"8\"", "<Sub7 Index=\"0\" ID=\"2000,2018\"/>"),
                   [](CKChartModeData& d) { EXPECT_EQ(d.GetSubChart(8, 0)->GetIndicatorID(1), 2004); }},
        Conversion{"Osc1030At112", 112, Doc("Freq=\"8\"", "<Sub7 Index=\"2\" ID=\"1000,1030\" nParam=\"9,5,0,0\"/>"),
                   [](CKChartModeData& d) {
                       // The second value moves to the last place and 3, 3 goes in between:
                       // 9,5,0,0 reads as 9,3,3,5. At 109, the version styles are read with, the
                       // same list is left as it is.
                       EXPECT_EQ(Params(d, 8, 2), (std::array<int, 4>{9, 3, 3, 5}));
                       EXPECT_FALSE(d.GetSubChart(8, 2)->IsLineShown(3));
                   }},
        Conversion{"Osc1030StyleForm", 109,
                   Doc("Freq=\"8\"", "<Sub7 Index=\"2\" ID=\"1000,1030\" nParam=\"9,5,0,0\"/>"),
                   [](CKChartModeData& d) { EXPECT_EQ(Params(d, 8, 2), (std::array<int, 4>{9, 5, 0, 0})); }},
        Conversion{"Volume2001At113", 113,
                   Doc("Freq=\"8\"", "<Sub7 Index=\"0\" nParam=\"1,2,3,4\" ShowLine=\"0,0,1,1\"/>"),
                   [](CKChartModeData& d) {
                       EXPECT_EQ(Params(d, 8, 0), (std::array<int, 4>{1, 2, 3, 4}));
                       EXPECT_TRUE(d.GetSubChart(8, 0)->IsLineShown(0));
                       EXPECT_FALSE(d.GetSubChart(8, 0)->IsLineShown(3));
                   }},
        Conversion{"Volume2001At114", 114,
                   Doc("Freq=\"8\"", "<Sub7 Index=\"0\" nParam=\"1,2,3,4\" ShowLine=\"0,0,1,1\"/>"),
                   [](CKChartModeData& d) {
                       EXPECT_EQ(Params(d, 8, 0), (std::array<int, 4>{1, 2, 3, 4}));
                       EXPECT_FALSE(d.GetSubChart(8, 0)->IsLineShown(0));
                       EXPECT_TRUE(d.GetSubChart(8, 0)->IsLineShown(3));
                   }},
        Conversion{"KDAt112", 112, Doc("Freq=\"8\"", "<Sub7 Index=\"2\" nParam=\"9,5,6,2\"/>"),
                   [](CKChartModeData& d) { EXPECT_EQ(Params(d, 8, 2), (std::array<int, 4>{9, 3, 3, 2})); }},
        Conversion{"Compare37At114", 114, Doc("Freq=\"8\"", "<Sub7 Index=\"3\" ID=\"0,37\" nParam=\"5,0,0,0\"/>"),
                   [](CKChartModeData& d) { EXPECT_EQ(d.GetSubChart(8, 3)->GetParam(0), 1); }},
        Conversion{"TemplateAt108", 108, Doc("Freq=\"8\"", "<Main TLB=\"9\" MA=\"1,2,3,4,5,6,7,8\"/>"),
                   [](CKChartModeData& d) {
                       // A Main element without a number is a template for the frequencies. It is
                       // checked on code 6, which has no child of its own here. At 109 the
                       // template is no longer applied, and code 6 keeps its TLB of 3 and its
                       // default periods.
                       EXPECT_EQ(d.GetMainSettings(6)->GetTLB(), 9);
                       EXPECT_EQ(Periods(d.GetMainSettings(6)), (std::array<int, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
                   }},
        Conversion{"TemplateAt109", 109, Doc("Freq=\"8\"", "<Main TLB=\"9\" MA=\"1,2,3,4,5,6,7,8\"/>"),
                   [](CKChartModeData& d) {
                       EXPECT_EQ(d.GetMainSettings(6)->GetTLB(), 3);
                       EXPECT_EQ(Periods(d.GetMainSettings(6)), (std::array<int, 8>{9, 18, 27, 36, 54, 90, 45, 90}));
                   }},
        // The default settings file keeps version 100 and holds no template:
        // every frequency keeps its own defaults.
        Conversion{"NoTemplateAt100", 100, Doc("Freq=\"8\""),
                   [](CKChartModeData& d) {
                       EXPECT_EQ(Periods(d.GetMainSettings(6)), (std::array<int, 8>{9, 18, 27, 36, 54, 90, 45, 90}));
                       EXPECT_EQ(Params(d, 10, 1), (std::array<int, 4>{4, 9, 3, 2}));
                       // The faces were read as the system's and would be the one difference from
                       // a new record.
                       d.SetTextFontFace(CString());
                       d.SetDigitFontFace(CString());
                       EXPECT_TRUE(d == CKChartModeData());
                   }},
        // A short stored list of an older layout takes the defaults.
        Conversion{"ShortAverageList", 116, Doc("Freq=\"8\"", "<Main7 bMA=\"0,0,0\"/>"),
                   [](CKChartModeData& d) { EXPECT_TRUE(d.GetMainSettings(8)->IsMAShown(0)); }},
        // An out-of-range kind leaves the entry as it was.
        Conversion{"AverageKindOutOfRange", 116, Doc("Freq=\"8\"", "<Main7 MACalcType=\"1,7,0,0,0,0,0,0\"/>"),
                   [](CKChartModeData& d) {
                       // Entries are judged one by one: the valid 1 is taken although the 7 beside
                       // it is refused.
                       EXPECT_EQ(d.GetMainSettings(8)->GetMACalcType(0), 1);
                       EXPECT_EQ(d.GetMainSettings(8)->GetMACalcType(1), 0);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KChartRecord, ComparisonIsSymmetricAndLeavesAreaStatesOut)
{
    kchart::KChartMainSettings candles;
    kchart::KChartMainSettings compare;
    compare.SetType(4);
    compare.SetCompareSymbol("TSE.TW");
    // Copies a record of the default type, so that at first nothing but the compare symbol sets
    // the two apart.
    kchart::KChartMainSettings other = candles;
    other.SetCompareSymbol("TSE.TW");
    // Only the compare symbol differs: unequal whichever side is asked.
    EXPECT_FALSE(candles == other);
    // Asked both ways round because a comparison that looks at the symbol only when its own side
    // is of type 4 would give different answers for the two orders, and a lone symbol change could
    // be lost on saving.
    EXPECT_FALSE(other == candles);
    other.SetType(4);
    EXPECT_TRUE(other == compare);
    EXPECT_TRUE(compare == other);
    other.SetAreaState(kchart::kAreaHidden);
    // Equality holds although GetType now answers 5: a hidden main chart changes what is read, not
    // what is compared.
    EXPECT_TRUE(other == compare);
    EXPECT_EQ(other.GetType(), 5);
    EXPECT_FALSE(other.HasMainChart());
    // Setters that take only some values.
    other.SetCoord(3);
    other.SetMACalcType(0, 3);
    other.SetMABasisType(0, 6);
    other.SetMAPeriod(8, 9);
    // Refused values leave the old ones in place: the scale stays 1 and both average types stay 0.
    // Place 8 is behind the last average, so the write does nothing, and reading gives -1 and
    // FALSE.
    EXPECT_EQ(other.GetCoord(), 1);
    EXPECT_EQ(other.GetMACalcType(0), 0);
    EXPECT_EQ(other.GetMABasisType(0), 0);
    EXPECT_EQ(other.GetMAPeriod(8), -1);
    EXPECT_FALSE(other.IsMAShown(8));
}

TEST(KChartRecord, ControlCostIsNeverKeptOn)
{
    // The set is built here and not through LoadFromXml because the document is examined after
    // loading.
    XmlSet r(Doc("Freq=\"8\"", "<Main7 bCtrlCost=\"1\"/>"), FALSE);
    CKChartModeData data;
    ASSERT_TRUE(data.Load(r.set, kVersion));
    EXPECT_EQ(data.GetMainSettings(8)->GetCtrlCost(), 0);
    // Loading also corrects the element it reads from, although the set was opened for reading:
    // the stored 1 has turned into 0 in the text.
    EXPECT_NE(std::string(r.set->GetXml().GetString()).find("<Main7 bCtrlCost=\"0\"/>"), std::string::npos);
}

TEST(KChartRecord, SubChartsOnlyNeverLeaveAnEmptyPane)
{
    CKChartModeData data;
    data.SetMainChartType(5);
    EXPECT_EQ(data.GetMainChartType(8), 5);
    for (int j = 0; j < 5; ++j)
        data.GetSubChart(8, j)->SetShown(FALSE);
    // The sixth area alone does not count as a shown sub chart here, so the type still falls back
    // to candles.
    data.GetSubChart(8, 5)->SetShown(TRUE);
    EXPECT_EQ(data.GetMainChartType(8), 1);
    // The fallback happens on reading. The stored type remains 5, so the user's choice is not
    // overwritten.
    EXPECT_EQ(data.GetMainSettings(8)->GetStoredType(), 5);
    data.SetMainChartType(7);  // refused
    EXPECT_EQ(data.GetMainSettings(8)->GetStoredType(), 5);
}

// ---- damaged records ----

struct Damaged {
    const char* name;
    std::string xml;
    // Searched for in single quotes, as the log writes it, so that the same word elsewhere in a
    // log line does not count.
    const char* key;  // named in the log
};

class DamagedRecords : public ::testing::TestWithParam<Damaged> {};

TEST_P(DamagedRecords, RefuseThePaneAndNameTheKey)
{
    sorvik::test::TempHome home;
    const Damaged& c = GetParam();
    // Declared before the responder, which is given a pointer to it: locals are destroyed in
    // reverse order, so the vector outlives the responder.
    std::vector<std::string> texts;
    sorvik::test::ScopedResponder<QvMessageResponder> responder;
    // Answers the message box with IDOK and collects its text; a real box would hold up the test
    // run.
    responder.Install(qvSetMessageResponder, sorvik::test::Answer(IDOK, &texts));
    // Loaded through a pane record, not directly as in the other tests, because the refusal and
    // the message are the pane's. The mode number 10 in Param matches the Index of the Mode
    // element.
    const std::string xml = "<Modes><Param Rect=\"0,0,1,1\" Mode=\"10\" SyncID=\"-1\"/>" + c.xml + "</Modes>";
    XmlSet in(xml, FALSE);
    const std::filesystem::path logs = home.path() / "Log";
    // The log has to be open before loading starts, or the line that names the key would not be in
    // this folder.
    ASSERT_TRUE(QVLogInit(logs.string().c_str(), 0, 0xFFFFFFFFu, FALSE, FALSE, 0));
    CPaneRecord pane;
    EXPECT_THROW(pane.LoadCurrentMode(in.set, kVersion), _com_error);
    // Asserted because texts[0] is read next.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], std::string(CStrUtil::LoadResourceString(35090)));
    // Closes the log before the files are read, so that nothing written is still held back.
    QVLogFini();
    const std::string log = ReadLogs(logs);
    EXPECT_NE(log.find(std::string("'") + c.key + "'"), std::string::npos) << log;
}

// Three records each lack one required attribute, and the fourth has a line width that is no
// number. An optional value that is present but unreadable is thus refused in the same way as a
// missing required one.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedRecords,
    ::testing::Values(Damaged{"NoFreq", "<Mode Index=\"10\" ShowTitle=\"1\" LockSymbol=\"0\"/>", "Freq"},
                      Damaged{"NoTitle", "<Mode Index=\"10\" LockSymbol=\"0\" Freq=\"8\"/>", "ShowTitle"},
                      Damaged{"NoLock", "<Mode Index=\"10\" ShowTitle=\"1\" Freq=\"8\"/>", "LockSymbol"},
                      Damaged{"BadWidth", "<Mode Index=\"10\" ShowTitle=\"1\" LockSymbol=\"0\" Freq=\"8\" LineWidth=\"x\"/>",
                              "LineWidth"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Repaired {
    const char* name;
    std::string xml;
    std::function<void(CKChartModeData&)> check;
    // Part of the line expected in the log, which names the value as it was stored, not the one
    // put in its place.
    const char* logged;
};

class RepairedValues : public ::testing::TestWithParam<Repaired> {};

TEST_P(RepairedValues, LoadWithALogLine)
{
    sorvik::test::TempHome home;
    const Repaired& c = GetParam();
    const std::filesystem::path logs = home.path() / "Log";
    ASSERT_TRUE(QVLogInit(logs.string().c_str(), 0, 0xFFFFFFFFu, FALSE, FALSE, 0));
    CKChartModeData data;
    // The result is kept until the log is closed, and only then checked.
    const BOOL loaded = LoadFromXml(data, c.xml, kVersion);
    QVLogFini();
    EXPECT_TRUE(loaded);
    c.check(data);
    const std::string log = ReadLogs(logs);
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RepairedValues,
    ::testing::Values(
        Repaired{"StatusIdx40", Doc("Freq=\"8\" StatusIdx=\"40\""),
                 [](CKChartModeData& d) {
                     // Steps run from 0 to 21, so 40 is replaced by the default step 3, whose bar
                     // width is 8.
                     EXPECT_EQ(d.GetStatusIdx(), 3);
                     EXPECT_EQ(d.GetBarWidth(), 8);
                 },
                 "StatusIdx 40"},
        Repaired{"Freq23", Doc("Freq=\"23\""), [](CKChartModeData& d) { EXPECT_EQ(d.GetFreq(), 8); }, "Freq 23"},
        // A child that cannot be read whole keeps what was read; the record loads.
        Repaired{"DamagedChild", Doc("Freq=\"8\"", "<Main7 Type=\"2\" OX=\"a,b\"/>"),
                 [](CKChartModeData& d) {
                     // Type was read before the unreadable OX and stays; OX keeps its default of
                     // 50. Damage in a child costs a log line, while damage in the root element
                     // refuses the pane.
                     EXPECT_EQ(d.GetMainSettings(8)->GetType(), 2);
                     EXPECT_EQ(d.GetMainSettings(8)->GetOXParam(1), 50);
                 },
                 "'OX'"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- bar widths and zoom ----

struct ZoomStep {
    // One starting step and what each direction makes of it: whether the call reports a change,
    // and the step afterwards.
    int from;
    BOOL inResult;
    int inTo;
    BOOL outResult;
    int outTo;
};

class Zoom : public ::testing::TestWithParam<ZoomStep> {};

TEST_P(Zoom, StepsThroughTheWidths)
{
    const ZoomStep& c = GetParam();
    CKChartModeData in;
    in.SetStatusIdx(c.from);
    EXPECT_EQ(in.ZoomIn(), c.inResult);
    EXPECT_EQ(in.GetStatusIdx(), c.inTo);
    // A second record, because ZoomIn has already moved the first one away from the starting step.
    CKChartModeData out;
    out.SetStatusIdx(c.from);
    EXPECT_EQ(out.ZoomOut(), c.outResult);
    EXPECT_EQ(out.GetStatusIdx(), c.outTo);
}

// Step 21 is the narrowest, so the order by width is 21, 0, 1 and so on up to 20. Zooming in from
// 21 therefore goes to 0, and zooming out from 0 goes to 21. At the ends, 20 inwards and 21
// outwards, the call gives FALSE and nothing moves. From an invalid step such as 40 or -1 both
// directions land on 20, but only ZoomOut reports a change.
INSTANTIATE_TEST_SUITE_P(Table, Zoom,
                         ::testing::Values(ZoomStep{3, TRUE, 4, TRUE, 2}, ZoomStep{20, FALSE, 20, TRUE, 19},
                                           ZoomStep{21, TRUE, 0, FALSE, 21}, ZoomStep{0, TRUE, 1, TRUE, 21},
                                           ZoomStep{40, FALSE, 20, TRUE, 20}, ZoomStep{-1, FALSE, 20, TRUE, 20}));

TEST(KChartRecord, BarWidths)
{
    // The widths grow with the step except for the last: step 21 has width 1, added behind 54, and
    // ZoomIn and ZoomOut treat it as the one before step 0.
    const int widths[22] = {3, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 27, 30, 33, 36, 39, 42, 46, 50, 54, 1};
    CKChartModeData data;
    for (int i = 0; i < 22; ++i) {
        data.SetStatusIdx(i);
        EXPECT_EQ(data.GetBarWidth(), widths[i]) << i;
    }
    data.SetStatusIdx(99);
    // An invalid step is accepted by the setter and read as width 8, the width of the default step
    // 3.
    EXPECT_EQ(data.GetBarWidth(), 8);
    EXPECT_TRUE(data.ResetZoom());
    EXPECT_EQ(data.GetStatusIdx(), 3);
}

// ---- parameter texts ----

TEST(KChartRecord, MainTokenSetsTheDayChart)
{
    struct Row {
        const char* text;
        int type;
        int coord;
    } rows[] = {{"M_9_5", 1, 1}, {"M_3_2", 3, 2}, {"M", 1, 1}, {"M_6", 6, 1}, {"S0_2001,M_0_2", 1, 1}};
    // Each row starts from type 4 and scale 2, so a result of 1 was put there by the text and is
    // not left over. In M_9_5 both numbers are out of range and become 1; in M_6 the missing scale
    // does. In the last row the M token is not the first one, and the chart reads 1 and 1, not 0
    // and 2.
    for (const Row& r : rows) {
        CKChartModeData data;
        data.SetMainChartType(4);
        data.SetCoord(2);
        data.ApplyParamText(r.text);
        EXPECT_EQ(data.GetMainSettings(8)->GetType(), r.type) << r.text;
        EXPECT_EQ(data.GetMainSettings(8)->GetCoord(), r.coord) << r.text;
        EXPECT_EQ(data.GetMainSettings(9)->GetType(), 4) << r.text;  // other frequencies untouched
    }
}

TEST(KChartRecord, SubTokensReplaceTheDaySubCharts)
{
    CKChartModeData hidden;
    // There is no sub chart 7, so the token shows nothing, but a text with a sub chart token still
    // hides the day's six areas first.
    hidden.ApplyParamText("S7_1004");
    for (int j = 0; j < 6; ++j)
        EXPECT_FALSE(hidden.IsSubChartShown(8, j)) << j;

    CKChartModeData data;
    // The form is S, the sub chart, the indicator and up to four parameters, joined by
    // underscores. The group 1000 is not in the text and is worked out from 1004.
    data.ApplyParamText("S0_1004_12_26_9_0");
    EXPECT_TRUE(data.IsSubChartShown(8, 0));
    EXPECT_EQ(data.GetSubChart(8, 0)->GetIndicatorID(0), 1000);
    EXPECT_EQ(data.GetSubChart(8, 0)->GetIndicatorID(1), 1004);
    EXPECT_EQ(Params(data, 8, 0), (std::array<int, 4>{12, 26, 9, 0}));
    // Shown by default, and hidden now because no token names it.
    EXPECT_FALSE(data.IsSubChartShown(8, 1));
    EXPECT_TRUE(data.IsSubChartShown(9, 1));  // other frequencies untouched

    // The page form: a text carries over to a later token without one.
    CKChartModeData page;
    // The tokens for charts go to the day chart, code 8, although the current frequency is 9. The
    // N at the end is different: it shows the extra area at the current frequency only.
    page.SetFreq(9);
    page.ApplyParamText("M_1_1,S0_37_1_0_0_0_TSE.TW,S1_2005_26,S2,N");
    EXPECT_EQ(page.GetSubChart(8, 0)->GetIndicatorID(0), 0);
    EXPECT_EQ(page.GetSubChart(8, 0)->GetParamText(), CString("TSE.TW"));
    EXPECT_EQ(page.GetSubChart(8, 1)->GetIndicatorID(0), 2000);
    EXPECT_EQ(page.GetSubChart(8, 1)->GetParamText(), CString("TSE.TW"));
    // Numbers missing from a token read as 0, not as the indicator's defaults.
    EXPECT_EQ(Params(page, 8, 1), (std::array<int, 4>{26, 0, 0, 0}));
    // A token with no indicator gives 27.
    EXPECT_EQ(page.GetSubChart(8, 2)->GetIndicatorID(1), 27);
    EXPECT_TRUE(page.IsSubChart5Shown(9));
    EXPECT_FALSE(page.IsSubChart5Shown(8));
}

TEST(KChartRecord, LockedSymbolKeepsItsSymbolButTakesListAndParameters)
{
    CKChartModeData data;
    data.SetSymbol("2330.TW", TRUE, FALSE);
    data.SetLockSymbol(1);
    // The parts are the symbol, then the list as type and id after the bar, then the chart
    // parameters after the semicolon. The lock holds back the first part only.
    data.ApplyCommandText("1101.TW|1,Mine;M_2_1", 1);
    CString symbol;
    data.GetSymbol(symbol);
    EXPECT_EQ(symbol, CString("2330.TW"));
    EXPECT_EQ(data.GetWatchListID().GetID(), CString("Mine"));
    EXPECT_EQ(data.GetMainSettings(8)->GetType(), 2);
}

TEST(KChartRecord, SubChartsTakeTheParametersTheStoreRemembers)
{
    CKChartModeData data;
    // Taken from the record, because SyncParamStore below is given no frequency.
    const int freq = data.GetFreq();
    // Sub chart 1 shows RSI with the user's own periods; the store learns
    // them from the settings.
    auto* rsi = data.GetSubChart(freq, 1);
    rsi->SetIndicatorID(1, 1001);
    rsi->SetParam(0, 7);
    rsi->SetParam(1, 21);
    data.SyncParamStore();
    // Another sub chart switched to RSI starts from them.
    auto* other = data.GetSubChart(freq, 2);
    other->SetIndicatorID(1, 1001);
    // The indicator has to be set before this call, which looks up the parameters under the sub
    // chart's present indicator.
    data.InitSubChartParams(freq, other);
    EXPECT_EQ(other->GetParam(0), 7);
    EXPECT_EQ(other->GetParam(1), 21);
    // A shown sub chart gives its own values; an index outside 0-5 nothing.
    rsi->SetShown(TRUE);
    int p[4] = {};
    CString text;
    int label = -1;
    std::vector<int> flags;
    ASSERT_TRUE(data.GetIndicatorParams(freq, 1, 1001, p, &text, &label, &flags));
    EXPECT_EQ(p[0], 7);
    EXPECT_EQ(flags.size(), 4u);
    // Place 6 is refused even though the store could answer for 1001.
    EXPECT_FALSE(data.GetIndicatorParams(freq, 6, 1001, p, &text, &label, &flags));
    // A sub chart that does not show RSI is offered the periods the store
    // learned for it, not the defaults.
    auto* hidden = data.GetSubChart(freq, 3);
    ASSERT_NE(hidden, nullptr);
    hidden->SetShown(FALSE);
    // The array still holds 7 from the call before, so it is cleared to make sure that the values
    // below are new.
    p[0] = p[1] = 0;
    ASSERT_TRUE(data.GetIndicatorParams(freq, 3, 1001, p, &text, &label, &flags));
    EXPECT_EQ(p[0], 7);
    EXPECT_EQ(p[1], 21);
    // Overlays go in with their first parameter.
    data.GetMainSettings(freq)->ShowMA(0, TRUE);
    data.GetMainSettings(freq)->SetMAPeriod(0, 13);
    data.SyncParamStore();
    int q[4] = {};
    // Average 0 is stored under 3001. It was switched on and given 13 before the sync, which reads
    // the settings as they are at that moment.
    ASSERT_TRUE(data.GetParamStore().GetParams(3001, &q[0], &q[1], &q[2], &q[3], nullptr, nullptr, nullptr));
    EXPECT_EQ(q[0], 13);
}

TEST(KChartRecord, AStyleKeepsItsChartsUnderTheirOwnFrequencies)
{
    // Styles are written with today's codes and read as 109: the charts of
    // code 14 come back to 14, and those of 17 stay 17.
    CKChartModeData style;
    // 7 and 5 differ from each other and from the default of 3, so a chart that is dropped, moved
    // or overwritten by the other shows up in one of the checks.
    style.GetMainSettings(14)->SetTLB(7);
    style.GetSubChart(14, 0)->SetParam(0, 41);
    style.GetMainSettings(17)->SetTLB(5);
    XmlSet w("<Style/>", TRUE);
    ASSERT_TRUE(style.SaveStyle(w.set, 109, "Both", FALSE));

    CKChartModeData data;
    CString name;
    BOOL check = TRUE;
    // Reads the written text through a new document, so nothing of the saving set is reused.
    XmlSet r(w.set->GetXml().GetString(), FALSE);
    ASSERT_TRUE(data.LoadStyle(r.set, 109, name, check));
    EXPECT_EQ(data.GetMainSettings(14)->GetTLB(), 7);
    EXPECT_EQ(data.GetSubChart(14, 0)->GetParam(0), 41);
    EXPECT_EQ(data.GetMainSettings(17)->GetTLB(), 5);
    // The whole sub chart is compared, since code 17 is where the charts of 14 would end up if the
    // pane record's conversion ran on a style.
    EXPECT_TRUE(*data.GetSubChart(17, 0) == *style.GetSubChart(17, 0));

    // A pane record of that version still takes code 14 as 17.
    CKChartModeData old;
    ASSERT_TRUE(LoadFromXml(old, Doc("Freq=\"8\"", "<Main13 TLB=\"7\"/>"), 111));
    EXPECT_EQ(old.GetMainSettings(17)->GetTLB(), 7);
}

TEST(KChartRecord, AStyleIsReadOverTheRecordAndABreakKeepsWhatCameBefore)
{
    CKChartModeData style;
    style.SetFreq(5);
    style.GetMainSettings(8)->ShowMA(5, TRUE);
    XmlSet w("<Style/>", TRUE);
    ASSERT_TRUE(style.SaveStyle(w.set, 109, "Mine", TRUE));
    const std::string xml = w.set->GetXml().GetString();

    CKChartModeData data;
    data.SetSymbol("2330.TW", TRUE, FALSE);
    // Set only in the record that receives the style, to see that reading leaves alone what the
    // style does not hold.
    data.SetLineWidth(3);
    CString name;
    BOOL check = FALSE;
    XmlSet r(xml, FALSE);
    ASSERT_TRUE(data.LoadStyle(r.set, 109, name, check));
    EXPECT_TRUE(data.IsLoaded());
    EXPECT_EQ(name, CString("Mine"));
    EXPECT_TRUE(check);
    EXPECT_EQ(data.GetFreq(), 5);
    EXPECT_TRUE(*data.GetMainSettings(8) == *style.GetMainSettings(8));
    // Everything else keeps its value.
    CString symbol;
    data.GetSymbol(symbol);
    EXPECT_EQ(symbol, CString("2330.TW"));
    EXPECT_EQ(data.GetLineWidth(), 3);

    // Without "BCheck": refused, with the name and the frequency read before it.
    CKChartModeData broken;
    // The name and the frequency are read before the missing BCheck is noticed and are not taken
    // back. A caller that gets FALSE must expect a partly changed record.
    XmlSet b("<Style StrKey=\"Half\" Freq=\"4\"/>", FALSE);
    // Still holds "Mine" from the first style; emptied so that "Half" can only come from this one.
    name.Empty();
    EXPECT_FALSE(broken.LoadStyle(b.set, 109, name, check));
    EXPECT_FALSE(broken.IsLoaded());
    EXPECT_EQ(name, CString("Half"));
    EXPECT_EQ(broken.GetFreq(), 4);
}

// Codes 7 and 17 take no ShowDR even when it is on. The signals also need a fitting type: at
// frequency 8 types 0 and 2 have them and type 3 does not.
struct Display {
    int freq;
    int type;
    int dr;       // GetShowDRForFreq with ShowDR 1
    int signals;  // IsTickSignalShown with ShowTickSignal 1
};

class DisplaySwitches : public ::testing::TestWithParam<Display> {};

TEST_P(DisplaySwitches, TakeEffectOnlyWhereTheyApply)
{
    const Display& c = GetParam();
    CKChartModeData data;
    // Both switches are on in each row, so a 0 below comes from the frequency or the chart type
    // and not from the setting.
    data.SetShowDR(1);
    data.SetShowTickSignal(1);
    data.SetFreq(c.freq);
    data.SetMainChartType(c.type);
    EXPECT_EQ(data.GetShowDRForFreq(), c.dr);
    EXPECT_EQ(data.IsTickSignalShown(), c.signals);
    // With the switches off the answer is 0 in each row, also where the frequency and type would
    // allow them.
    data.SetShowDR(0);
    data.SetShowTickSignal(0);
    EXPECT_EQ(data.GetShowDRForFreq(), 0);
    EXPECT_EQ(data.IsTickSignalShown(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, DisplaySwitches,
                         ::testing::Values(Display{8, 0, 1, 1}, Display{8, 2, 1, 1}, Display{8, 3, 1, 0},
                                           Display{16, 1, 1, 0}, Display{7, 1, 0, 0}, Display{17, 1, 0, 0}));

TEST(KChartRecord, FlagSettersStoreZeroOrOne)
{
    CKChartModeData data;
    // The setter returns the value it stored, not the one it was given: anything but 0 becomes 1,
    // negative numbers included.
    EXPECT_EQ(data.SetFixedShowInspectWnd(7), 1);
    EXPECT_EQ(data.GetFixedShowInspectWnd(), 1);
    EXPECT_EQ(data.SetFixedShowInspectWnd(0), 0);
    EXPECT_EQ(data.SetShowGrid(-2), 1);
    EXPECT_EQ(data.SetUserDualSymbol(9), 1);
}
