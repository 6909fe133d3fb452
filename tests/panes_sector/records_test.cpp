// The settings records of the sector and signal panes and the alert
// conditions: defaults, what is written, what reading restores, and pages
// whose records lack a required key.
#include "panes/shared/alertcondition.h"
#include "panes/sector/sectormodedata.h"
#include "panes/signal/signalmodedata.h"
#include "panes/timesales/timesalesmodedata.h"

#include "pages/records/panerecord.h"
#include "msxml/com.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Holds an XML document and an attribute set over its root element for as long as one save or load
// lasts. The document is declared first, so the set is destroyed before the document it was
// created from.
struct XmlSet {
    CXmlDoc doc;
    IAttrSetPtr set;
    XmlSet(const CString& xml, BOOL writing) {
        // A constructor cannot use ASSERT_TRUE, which returns out of the function on failure. Text
        // that does not parse is therefore reported with its XML, and construction goes on.
        EXPECT_TRUE(doc.LoadString(xml)) << xml.GetString();
        set.Attach(CXmlAttrSet::Create(doc.GetRoot(), writing));
    }
};

// Takes the record by non-const reference because Save may change it: saving signal settings
// brings special alert lists into the AlertID list. A failed save is reported, yet the text is
// still returned for the caller's own checks.
template <class Record>
std::string SaveToXml(Record& data) {
    XmlSet w("<Mode/>", TRUE);
    EXPECT_TRUE(data.Save(w.set, 116));
    // The characters are copied into the std::string before the set and its document go out of
    // scope.
    return w.set->GetXml().GetString();
}

// Hands back the result of Load instead of checking it, since some tests expect a refusal. The
// second argument, 116, is the same as in SaveToXml. The document is gone on return, so whatever a
// test reads afterwards must be held by the record itself.
template <class Record>
BOOL LoadFromXml(Record& data, const std::string& xml) {
    XmlSet r(CString(xml.c_str()), FALSE);
    return data.Load(r.set, 116);
}

// The attribute names of a saved element, in order.
std::vector<std::string> Keys(const std::string& xml) {
    std::vector<std::string> keys;
    size_t at = 0;
    // Each =" marks an attribute; its name runs back to the nearest space. In <Mode A="1" B="2"/>
    // the first match is at 7 and the space at 5, giving "A"; the search then goes on behind the
    // closing quote at 10 and finds "B". Starting at + 2 also works for an empty value, where that
    // position is the closing quote itself.
    while ((at = xml.find("=\"", at)) != std::string::npos) {
        size_t start = xml.rfind(' ', at) + 1;
        keys.push_back(xml.substr(start, at - start));
        at = xml.find('"', at + 2) + 1;
    }
    return keys;
}

std::string Attr(const std::string& xml, const std::string& key) {
    // The leading space makes the whole name match: asking for ColumnWidth does not find
    // AL000001.TWColumnWidth.
    const std::string mark = " " + key + "=\"";
    const size_t at = xml.find(mark);
    if (at == std::string::npos)
        return "<none>";
    const size_t start = at + mark.size();
    return xml.substr(start, xml.find('"', start) - start);
}

// Builds a condition with its parameters in one expression, so it can stand inside the case
// tables. The list index is left as the constructor sets it, at -1.
CAlertCondition Cond(int id, int kind, int enabled, std::vector<int> params) {
    CAlertCondition c(id, kind, enabled);
    c.m_params = std::move(params);
    return c;
}

CStringArray Texts(std::initializer_list<const char*> items) {
    CStringArray a;
    for (const char* s : items)
        a.Add(s);
    return a;
}

// Turns the array into a type that gtest can compare with == and print element by element when a
// check fails.
std::vector<std::string> Strings(const CStringArray& a) {
    std::vector<std::string> out;
    for (const CString& s : a)
        out.push_back(s.GetString());
    return out;
}

} // namespace

// ---- sector settings ----

TEST(SectorModeData, DefaultRecordWritesOnlyItsUnconditionalKeys) {
    sorvik::test::TempHome home;
    CSectorModeData data;
    EXPECT_EQ(data.GetModeNo(), 9);
    EXPECT_EQ(data.GetCycleMode(), 0);
    const std::string xml = SaveToXml(data);
    // The comparison covers the order as well as the names, so a key that is added, dropped or
    // moved in Save fails here. Settings such as Type or Layout are absent because they are still
    // at their defaults.
    const std::vector<std::string> expected = {"GroupID",     "GroupIdx",    "GroupSubIdx", "CycleMode",
                                               "CycleSec",    "ShowField",   "ActiveSymbolID", "SortFieldId",
                                               "ScreenStart", "SortState",   "SeparateRate"};
    EXPECT_EQ(Keys(xml), expected) << xml;
    EXPECT_EQ(Attr(xml, "ShowField"), "1,1,1,1,1,1,1,1");
    EXPECT_EQ(Attr(xml, "CycleMode"), "0");
}

TEST(SectorModeData, ReadingWithoutCycleModeTurnsPagingOnButARoundTripKeepsIt) {
    sorvik::test::TempHome home;
    CSectorModeData loaded;
    // GroupID has to be there, even if empty, because a sector record without it is refused.
    // CycleMode is the key left out on purpose: a constructed record has 0, but reading without
    // the key gives 1.
    ASSERT_TRUE(LoadFromXml(loaded, "<Mode GroupID=\"\"/>"));
    EXPECT_EQ(loaded.GetCycleMode(), 1);

    CSectorModeData data;
    data.SetGroupIdx("1");
    data.SetGroupSubIdx("1,2");
    data.SetType(3);
    data.SetLayout(1);
    // The sort type goes in before the column, because the column reads as -1 as long as no type
    // is set.
    data.SetSortType(2);
    data.SetSortColumn(4);
    data.SetShowField(7, 0);
    data.SetActiveSymbolID(0, "TSE23.TW");
    data.SetScreenStart(2, 9);
    data.SetChartRotate(1);
    data.SetChartCycleTime(8);
    CUIntArray rates;
    rates.Add(301);
    rates.Add(640);
    data.SetSeparateRate(rates);
    const std::string xml = SaveToXml(data);

    CSectorModeData back;
    ASSERT_TRUE(LoadFromXml(back, xml)) << xml;
    // Stays 0 only because Save writes CycleMode even at 0. Were the key left out like other
    // defaults, reading would turn paging on.
    EXPECT_EQ(back.GetCycleMode(), 0);
    EXPECT_EQ(back.GetGroupSubIdx(), "1,2");
    EXPECT_EQ(back.GetType(), 3);
    EXPECT_EQ(back.GetLayout(), 1);
    EXPECT_EQ(back.GetSortType(), 2);
    EXPECT_EQ(back.GetSortColumn(), 4);
    EXPECT_EQ(back.GetShowField(7), 0);
    EXPECT_EQ(back.GetShowField(6), 1);
    EXPECT_EQ(back.GetActiveSymbolID(0), "TSE23.TW");
    EXPECT_EQ(back.GetActiveSymbolID(1), "");
    EXPECT_EQ(back.GetScreenStart(2), 9u);
    EXPECT_EQ(back.GetChartRotate(), 1);
    EXPECT_EQ(back.GetChartCycleTime(), 8);
    ASSERT_EQ(back.GetSeparateRate().GetSize(), 2);
    EXPECT_EQ(back.GetSeparateRate()[1], 640u);
    // Saving the loaded record again must give the same text. This also catches a written key that
    // Load reads wrongly but that has no check of its own above.
    EXPECT_EQ(SaveToXml(back), xml);
}

TEST(SectorModeData, AccessorsGuardTheirIndexes) {
    CSectorModeData data;
    data.SetSortColumn(3);
    EXPECT_EQ(data.GetSortColumn(), -1);  // unsorted
    data.SetSortType(1);
    data.SetSortColumn(3);
    EXPECT_EQ(data.GetSortColumn(), 3);

    // Setting index 1 alone leaves index 0 empty instead of moving the symbol forward. Reads
    // beyond the stored entries give an empty text, and a write to index 5 leaves the existing
    // entry as it was.
    data.SetActiveSymbolID(1, "X");
    EXPECT_EQ(data.GetActiveSymbolID(0), "");
    EXPECT_EQ(data.GetActiveSymbolID(1), "X");
    EXPECT_EQ(data.GetActiveSymbolID(2), "");
    EXPECT_EQ(data.GetActiveSymbolID(3), "");
    data.SetActiveSymbolID(5, "Y");
    EXPECT_EQ(data.GetActiveSymbolID(1), "X");
    EXPECT_EQ(data.GetSortState(4), 0u);

    EXPECT_EQ(data.GetShowField(8), 0);
    EXPECT_EQ(data.GetShowField(-1), 0);
    // An index outside the eight fields is ignored, so all switches are still on and a field still
    // counts as shown. Only after the loop has turned off every one does HasShownField become
    // FALSE.
    data.SetShowField(8, 0);
    EXPECT_TRUE(data.HasShownField());
    for (int i = 0; i < CSectorModeData::kFieldCount; ++i)
        data.SetShowField(i, 0);
    EXPECT_FALSE(data.HasShownField());
}

TEST(SectorModeData, ColumnSwitchesKeepTheirValueAndAreWrittenOnlyWhenOn) {
    sorvik::test::TempHome home;
    CSectorModeData data;
    std::string xml = SaveToXml(data);
    EXPECT_EQ(Attr(xml, "ShowIdxInfo"), "<none>");
    EXPECT_EQ(Attr(xml, "ShowScatter"), "<none>");
    data.SetShowIdxInfo(1);
    data.SetShowScatter(1);
    EXPECT_EQ(data.GetShowIdxInfo(), 1);
    EXPECT_EQ(data.GetShowScatter(), 1);
    xml = SaveToXml(data);
    EXPECT_EQ(Attr(xml, "ShowIdxInfo"), "1");
    EXPECT_EQ(Attr(xml, "ShowScatter"), "1");
    EXPECT_EQ(data.GetShowIdxInfo(), 1);  // reading does not clear it
    // Switching off again removes the key instead of writing "0"; for these two switches a missing
    // key stands for off.
    data.SetShowIdxInfo(0);
    EXPECT_EQ(Attr(SaveToXml(data), "ShowIdxInfo"), "<none>");
}

TEST(SectorModeData, CopiesCarryTheFieldsAndOnlyCopyFromTheSwitches) {
    CSectorModeData a;
    a.SetGroupSubIdx("1,3");
    a.SetNationalIndex(1);
    a.SetUseUserFont(1);
    a.SetFontSize(20);
    a.SetSectorListID(CListID(1, "L"));
    CSectorModeData b;
    // Assignment takes the font size along but not the switch that says whether to use it, so b
    // has size 20 with UseUserFont at 0. Code that needs the switches too must call CopyFrom, as c
    // does below.
    b = a;
    EXPECT_EQ(b.GetGroupSubIdx(), "1,3");
    EXPECT_EQ(b.GetNationalIndex(), 1);
    EXPECT_EQ(b.GetFontSize(), 20);
    EXPECT_EQ(b.GetSectorListID().GetID(), "L");
    EXPECT_EQ(b.GetUseUserFont(), 0);
    CSectorModeData c;
    c.CopyFrom(a);
    EXPECT_EQ(c.GetUseUserFont(), 1);
    EXPECT_EQ(c.GetGroupSubIdx(), "1,3");
    // Assigning a record to itself must leave its contents in place, so the operator may not empty
    // a field before it has read it.
    a = a;
    EXPECT_EQ(a.GetGroupSubIdx(), "1,3");

    // CreateObject gives the caller a new object to own; the unique_ptr deletes it through
    // CObject's virtual destructor. The cast shows that the runtime class yields a
    // CSectorModeData, with the same mode number.
    std::unique_ptr<CObject> unused(RUNTIME_CLASS(CSectorModeData_Unused)->CreateObject());
    auto* same = dynamic_cast<CSectorModeData*>(unused.get());
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->GetModeNo(), 9);
}

// ---- alert conditions ----

struct FormatCase {
    // Becomes the suffix of the test's name, so it has to be unique within the suite and made of
    // letters, digits and underscores.
    const char* name;
    std::vector<CAlertCondition> list;
    BOOL result;
    const char* text;
};

class AlertFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(AlertFormat, WritesTheTextForm) {
    const FormatCase& c = GetParam();
    CString text = "";
    // The result tells whether the list had any condition, not whether text came out: a list
    // holding only conditions without parameters gives TRUE and an empty text.
    EXPECT_EQ(alertcond::FormatAlertConditions(c.list, text), c.result);
    EXPECT_EQ(text, c.text);
}

// A condition is written as id, kind, switch and then its parameters, with semicolons between
// conditions: 1, 0, 1 with {500, 3} gives "1,0,1,500,3". One without parameters is skipped and
// leaves no stray semicolon. The switch is reduced to one or zero, so 5 is written as 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlertFormat,
    ::testing::Values(FormatCase{"Empty", {}, FALSE, ""},
                      FormatCase{"OnlyWithoutParameters", {Cond(1, 0, 1, {}), Cond(7, 1, 0, {})}, TRUE, ""},
                      FormatCase{"Two", {Cond(1, 0, 1, {500, 3}), Cond(7, 1, 0, {20})}, TRUE, "1,0,1,500,3;7,1,0,20"},
                      FormatCase{"SwitchAsOneOrZero", {Cond(8, 1, 5, {-4})}, TRUE, "8,1,1,-4"},
                      FormatCase{"SkipsTheBareOne", {Cond(1, 0, 1, {}), Cond(7, 0, 0, {1, 2})}, TRUE, "7,0,0,1,2"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ParseCase {
    const char* name;
    const char* text;
    BOOL result;
    std::vector<CAlertCondition> list;
};

class AlertParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(AlertParse, ReadsTheTextForm) {
    const ParseCase& c = GetParam();
    CAlertConditionList list;
    EXPECT_EQ(alertcond::ParseAlertConditions(c.text, list), c.result);
    // Stops the test on a different length, because the loop below indexes both lists together.
    ASSERT_EQ(list.size(), c.list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_TRUE(list[i] == c.list[i]) << i << ": " << list[i].m_id << "," << list[i].m_kind << ","
                                          << list[i].m_enabled << " x" << list[i].m_params.size();
        // Needs a check of its own because == ignores the index. A condition just read has no
        // place in an alert list yet; SyncAlertLists assigns that later.
        EXPECT_EQ(list[i].m_listIndex, -1);
    }
}

// Fields missing from a part come from the part before: "7" after "1,0,1,500" becomes 7, 0, 1 with
// {500}. Parameters that are given replace the earlier ones as a whole, so "7,1,0,20" ends with
// {20} and not {20, 3}. An empty part adds no condition, "x" reads as 0, and "3kg" reads as its
// leading 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlertParse,
    ::testing::Values(ParseCase{"Empty", "", FALSE, {}},
                      ParseCase{"One", "1,0,1,500", TRUE, {Cond(1, 0, 1, {500})}},
                      ParseCase{"CarriesFieldsForward", "1,0,1,500;7", TRUE, {Cond(1, 0, 1, {500}), Cond(7, 0, 1, {500})}},
                      ParseCase{"WrittenExample", "1,0,1,500,3;7,1,0,20", TRUE,
                                {Cond(1, 0, 1, {500, 3}), Cond(7, 1, 0, {20})}},
                      ParseCase{"NotANumberAndEmptyPart", "1,x;;7", TRUE, {Cond(1, 0, 0, {}), Cond(7, 0, 0, {})}},
                      ParseCase{"SignsAndJunk", "8,1,1,-12,3kg,+4", TRUE, {Cond(8, 1, 1, {-12, 3, 4})}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AlertConditions, ReadingAppendsToTheList) {
    CAlertConditionList list{Cond(1, 0, 1, {9})};
    // The entry already in the list survives, so a caller that wants only the text's conditions
    // has to empty the list first. CSignalModeData replaces its conditions on loading, as tested
    // further down.
    ASSERT_TRUE(alertcond::ParseAlertConditions("7,1,1,5", list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0] == Cond(1, 0, 1, {9}));
    EXPECT_TRUE(list[1] == Cond(7, 1, 1, {5}));
}

TEST(AlertConditions, SyncKeepsTheSpecialListsInStepWithTheConditions) {
    {
        CStringArray ids = Texts({"AL000134.TW", "X", "AL000135.TW"});
        // Condition 1 of kind 1 belongs to AL000135.TW, so that entry stays, while AL000134.TW
        // goes because no enabled condition asks for it. The index is the position after the
        // removal: 1, not the 2 it had before.
        CAlertConditionList list{Cond(1, 1, 1, {3})};
        alertcond::SyncAlertLists(list, ids);
        EXPECT_EQ(Strings(ids), (std::vector<std::string>{"X", "AL000135.TW"}));
        EXPECT_EQ(list[0].m_listIndex, 1);
    }
    {
        // Pairs in the order 1, 7, 8 whatever the order of the conditions;
        // a disabled one adds nothing and keeps its index, kind 2 gets -1.
        CStringArray ids = Texts({"AL000001.TW"});
        CAlertConditionList list{Cond(8, 0, 1, {1}), Cond(8, 1, 0, {1}), Cond(7, 2, 1, {1}), Cond(1, 0, 1, {1}),
                                 Cond(5, 0, 1, {1})};
        // 42 is a marker that no step here would produce, so an entry still holding it was left
        // untouched. That is the case for the disabled condition and for id 5, which has no
        // special list.
        list[1].m_listIndex = 42;
        list[2].m_listIndex = 42;
        list[4].m_listIndex = 42;
        alertcond::SyncAlertLists(list, ids);
        EXPECT_EQ(Strings(ids), (std::vector<std::string>{"AL000001.TW", "AL000134.TW", "AL000064.SH"}));
        // Condition 8 comes first in the list, yet its alert list is appended after that of
        // condition 1. The final positions are 0 for the ordinary list, 1 for condition 1 and 2
        // for condition 8.
        EXPECT_EQ(list[0].m_listIndex, 2);
        EXPECT_EQ(list[1].m_listIndex, 42);
        EXPECT_EQ(list[2].m_listIndex, -1);
        EXPECT_EQ(list[3].m_listIndex, 1);
        EXPECT_EQ(list[4].m_listIndex, 42);
    }
}

// A copy takes all five fields; equality leaves the list index out.
TEST(AlertConditions, CopyTakesTheListIndexEqualityDoesNot) {
    CAlertCondition a = Cond(7, 1, 1, {300, 5});
    a.m_listIndex = 3;
    CAlertCondition b;
    b = a;
    EXPECT_EQ(b.m_listIndex, 3);
    EXPECT_EQ(b.m_params, (std::vector<int>{300, 5}));
    const CAlertCondition c(a);
    EXPECT_EQ(c.m_listIndex, 3);
    // The two now differ in the list index alone and still count as equal; one extra parameter is
    // enough to make them unequal.
    b.m_listIndex = -1;
    EXPECT_TRUE(a == b);
    b.m_params.push_back(1);
    EXPECT_FALSE(a == b);
    const CAlertCondition fresh(1, 0, 1);
    EXPECT_TRUE(fresh.m_params.empty());
    EXPECT_EQ(fresh.m_listIndex, -1);
}

TEST(AlertConditions, CaptionPlaceholdersTakeTheParameters) {
    CAlertConditionList list{Cond(1, 0, 1, {500, 3}), Cond(7, 0, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 77, 88})};
    // The indexes differ from the positions in the vector on purpose: FillConditionText looks for
    // the condition whose m_listIndex matches, so 4 finds the first entry.
    list[0].m_listIndex = 4;
    list[1].m_listIndex = 5;
    CString text = "成交金額 %1 萬元, 連續 %2 筆";
    EXPECT_TRUE(alertcond::FillConditionText(list, 4, text));
    EXPECT_EQ(text, "成交金額 500 萬元, 連續 3 筆");
    // Ten and more parameters: %10 and %11 are their own placeholders.
    CString many = "%1/%10/%11";
    // Replacing %1 first, without regard to the digits after it, would turn this text into
    // "1/10/11". The tenth and eleventh parameters are 77 and 88.
    EXPECT_TRUE(alertcond::FillConditionText(list, 5, many));
    EXPECT_EQ(many, "1/77/88");
    CString none = "%1";
    // No condition has list index 9, so the call returns FALSE and leaves the placeholder in the
    // text.
    EXPECT_FALSE(alertcond::FillConditionText(list, 9, none));
    EXPECT_EQ(none, "%1");
}

// ---- signal settings ----

TEST(SignalModeData, ConstructedAndLoadedMarketSwitchesDiffer) {
    sorvik::test::TempHome home;
    CSignalModeData made;
    EXPECT_EQ(made.GetModeNo(), 8);
    EXPECT_EQ(made.GetHKStock(), 1);
    EXPECT_EQ(made.GetHKFutOpt(), 1);
    EXPECT_EQ(made.GetShanghai(), 1);
    EXPECT_EQ(made.GetShenzhen(), 1);
    EXPECT_EQ(made.GetCycleTime(), 3);
    EXPECT_EQ(made.GetSelectField().GetSize(), 5);
    CSignalModeData loaded;
    // Only the two required keys are given. The market switches then read as off, although a
    // constructed record has them on, while ShowDB still reads as 1. The trailing comma in AlertID
    // does not produce an empty second entry.
    ASSERT_TRUE(LoadFromXml(loaded, "<Mode AlertID=\"AL000001.TW,\" ExchID=\"1\"/>"));
    EXPECT_EQ(loaded.GetHKStock(), 0);
    EXPECT_EQ(loaded.GetHKFutOpt(), 0);
    EXPECT_EQ(loaded.GetShanghai(), 0);
    EXPECT_EQ(loaded.GetShenzhen(), 0);
    EXPECT_EQ(Strings(loaded.GetAlertSelectID()), (std::vector<std::string>{"AL000001.TW"}));
    EXPECT_EQ(loaded.GetShowDB(), 1);

    // An index out of range gives -1, which a caller can tell from a setting that is 0.
    EXPECT_EQ(made.GetPriceLimit(6), -1);
    EXPECT_EQ(made.IsAvgVolFilterOn(-1), -1);
    made.SetPriceLimit(5, 6);
    made.SetPriceLimit(5, 5);
    EXPECT_EQ(made.GetPriceLimit(5), 5);
    EXPECT_EQ(made.GetPriceLimit(4), 0);
}

TEST(SignalModeData, ColumnWidthSetsAreStoredPerAlertList) {
    sorvik::test::TempHome home;
    CSignalModeData one;
    one.SetAlertID(Texts({"AL000001.TW"}));
    // Three sets are more than a record with one alert list has room for. They are remade as a
    // single empty set, so the 40 added here does not reach the saved text.
    std::vector<CUIntArray> sets(3);
    sets[0].Add(40);
    one.SetColumnWidthSets(sets);
    std::string xml = SaveToXml(one);
    EXPECT_EQ(Attr(xml, "ColumnWidth"), "");  // the sets were remade for one list
    EXPECT_EQ(xml.find("AL000001.TWColumnWidth"), std::string::npos) << xml;
    EXPECT_EQ(Attr(xml, "StartColumn"), "2");

    // Two alert lists need three sets: a common one under the plain key, then one per list with
    // the list's ID in front of the key. StartColumn has one entry per set in the same way.
    CSignalModeData two;
    two.SetAlertID(Texts({"AL000001.TW", "AL000002.TW"}));
    // The first set still holds the 40 from above, which is why it is saved as "40,50".
    sets[0].Add(50);
    sets[1].Add(60);
    sets[2].Add(70);
    two.SetColumnWidthSets(sets);
    xml = SaveToXml(two);
    std::vector<std::string> widthKeys;
    for (const std::string& k : Keys(xml))
        if (k.find("ColumnWidth") != std::string::npos)
            widthKeys.push_back(k);
    EXPECT_EQ(widthKeys, (std::vector<std::string>{"ColumnWidth", "AL000001.TWColumnWidth", "AL000002.TWColumnWidth"}));
    EXPECT_EQ(Attr(xml, "ColumnWidth"), "40,50");
    EXPECT_EQ(Attr(xml, "AL000002.TWColumnWidth"), "70");
    EXPECT_EQ(Attr(xml, "StartColumn"), "2,2,2");

    CSignalModeData back;
    ASSERT_TRUE(LoadFromXml(back, xml));
    ASSERT_EQ(back.GetColumnWidthSets().size(), 3u);
    // Set 1 belongs to the first alert list, since set 0 is the common one; sets must keep the
    // order of the IDs to find their list again.
    EXPECT_EQ(back.GetColumnWidthSets()[1][0], 60u);
    EXPECT_EQ(back.GetStartColumn().GetSize(), 3);
}

TEST(SignalModeData, ShortColumnOrderGivesBothDefaults) {
    CSignalModeData data;
    // The order names seven columns where eight are needed. It falls back to 0 to 7, and the
    // selection is replaced along with it by columns 2 to 6, even though "1" could be read by
    // itself.
    ASSERT_TRUE(LoadFromXml(data, "<Mode AlertID=\"\" ExchID=\"\" AllFieldSort=\"7,6,5,4,3,2,1\" SelectField=\"1\"/>"));
    ASSERT_EQ(data.GetAllFieldSort().GetSize(), 8);
    for (UINT k = 0; k < 8; ++k)
        EXPECT_EQ(data.GetAllFieldSort()[k], k);
    ASSERT_EQ(data.GetSelectField().GetSize(), 5);
    EXPECT_EQ(data.GetSelectField()[0], 2u);
    EXPECT_EQ(data.GetSelectField()[4], 6u);
    EXPECT_TRUE(data.IsColumnSelected(3));
    EXPECT_FALSE(data.IsColumnSelected(7));
    EXPECT_FALSE(data.IsColumnSelected(8));
}

TEST(SignalModeData, NormalizeTurnsOnTheSwitchesOfChosenExchanges) {
    sorvik::test::TempHome home;
    // Exchange 7 has two switches: if one is already on, both switches and the filter stay as
    // read; if both are off, all three are turned on. Exchanges 8 and 9 turn on the switch of
    // their own market and end with the filter on. Exchange 1 changes nothing.
    struct Row {
        const char* name;
        const char* attrs;
        int hkStock, hkFutOpt, shanghai, shenzhen, filter;
    } rows[] = {
        {"HK one on", "ExchID=\"7\" HKFUTOPT=\"1\"", 0, 1, 0, 0, 0},
        {"HK both off", "ExchID=\"7\"", 1, 1, 0, 0, 1},
        {"Shanghai", "ExchID=\"8\"", 0, 0, 1, 0, 1},
        {"Shenzhen kept filter", "ExchID=\"9\" FilterByExch=\"1\"", 0, 0, 0, 1, 1},
        {"Taiwan", "ExchID=\"1\"", 0, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new record for each row keeps switches turned on by one case from reaching the next.
        CSignalModeData data;
        ASSERT_TRUE(LoadFromXml(data, std::string("<Mode AlertID=\"\" ") + r.attrs + "/>"));
        data.Normalize();
        EXPECT_EQ(data.GetHKStock(), r.hkStock);
        EXPECT_EQ(data.GetHKFutOpt(), r.hkFutOpt);
        EXPECT_EQ(data.GetShanghai(), r.shanghai);
        EXPECT_EQ(data.GetShenzhen(), r.shenzhen);
        EXPECT_EQ(data.GetFilterByExch(), r.filter);
    }
}

TEST(SignalModeData, ConditionsRoundTripAndLoadingReplacesThem) {
    sorvik::test::TempHome home;
    CSignalModeData data;
    data.SetAlertID(Texts({"AL000001.TW"}));
    data.SetConditions({Cond(1, 0, 1, {500, 3}), Cond(7, 1, 0, {20})});
    // Has to run before the AlertID list is checked, because saving is what brings AL000134.TW
    // into it. The disabled condition 7 adds no list, but it is still written to the Condition
    // key.
    const std::string xml = SaveToXml(data);
    EXPECT_EQ(Attr(xml, "Condition"), "1,0,1,500,3;7,1,0,20");
    // Saving brought the special list of the enabled condition in.
    EXPECT_EQ(Strings(data.GetAlertID()), (std::vector<std::string>{"AL000001.TW", "AL000134.TW"}));
    EXPECT_EQ(Attr(xml, "AlertID"), "AL000001.TW,AL000134.TW,");

    CSignalModeData back;
    ASSERT_TRUE(LoadFromXml(back, xml));
    ASSERT_TRUE(LoadFromXml(back, xml));  // a page read twice into the same record
    ASSERT_EQ(back.GetConditions().size(), 2u);
    EXPECT_TRUE(back.GetConditions()[0] == Cond(1, 0, 1, {500, 3}));
    // Conditions come out of the text with list index -1. Syncing gives condition 1 the place of
    // AL000134.TW, which is 1 in the list, and only then can the caption be filled by that index.
    back.SyncAlertLists();
    CString caption = "大單 %1 萬 %2 筆";
    EXPECT_TRUE(back.FillConditionText(1, caption));
    EXPECT_EQ(caption, "大單 500 萬 3 筆");
    EXPECT_EQ(SaveToXml(back), xml);

    // A record without a Condition key empties the list; conditions from the page read before must
    // not remain.
    ASSERT_TRUE(LoadFromXml(back, "<Mode AlertID=\"\" ExchID=\"\"/>"));
    EXPECT_TRUE(back.GetConditions().empty());
}

TEST(SignalModeData, UserSwitchesDecideWhatAStrippedRecordKeeps) {
    CSignalModeData data;
    data.SetFontSize(20);
    CListID list(1, "MyList");
    data.SetListID(list);
    data.StripUserSettings();
    // Stripping sets the font size to 0 and empties the list's ID, but the list keeps its type.
    EXPECT_EQ(data.GetFontSize(), 0);
    EXPECT_EQ(data.GetWatchListID().GetType(), 1);
    EXPECT_EQ(data.GetWatchListID().GetID(), "");
    EXPECT_FALSE(data.SetSymbol("2330.TW", TRUE, FALSE));
    CString symbol;
    EXPECT_FALSE(data.GetSymbol(symbol));
}

// ---- time-and-sales settings ----

TEST(TimeSalesModeData, DefaultsWrittenAndRead) {
    sorvik::test::TempHome home;
    RAZModeData data;
    EXPECT_EQ(data.GetModeNo(), 5);
    EXPECT_EQ(data.GetMarqueeSpeed(), 3);
    EXPECT_EQ(data.GetSelectField().GetSize(), 10);
    const std::string xml = SaveToXml(data);
    const std::vector<std::string> expected = {"MarqueeData", "ShowMsg",    "ShowField",
                                               "SelectField", "CheckField", "NameField"};
    EXPECT_EQ(Keys(xml), expected) << xml;

    // A record read without the optional keys: field 10 off and left out.
    RAZModeData loaded;
    // MarqueeData is the one key this record needs. Field 10 is then off and drops out of the
    // selection, which shrinks from ten entries to nine, so field 11 moves up to the last
    // position, 8. CheckField has to have the same length as the selection.
    ASSERT_TRUE(LoadFromXml(loaded, "<Mode MarqueeData=\"5\"/>"));
    EXPECT_EQ(loaded.GetMarqueeSpeed(), 5);
    EXPECT_EQ(loaded.GetShowField(10), 0);
    EXPECT_EQ(loaded.GetShowField(11), 1);
    ASSERT_EQ(loaded.GetSelectField().GetSize(), 9);
    EXPECT_EQ(loaded.GetSelectField()[8], 11u);
    EXPECT_EQ(loaded.GetCheckField().GetSize(), 9);
}

TEST(TimeSalesModeData, RoundTripAndRefusedValues) {
    sorvik::test::TempHome home;
    RAZModeData data;
    data.SetInit(1);
    data.SetType(3);
    data.SetColumn(4);
    data.SetShowUpDownSymbol(0);
    data.SetNameField(2);
    data.SetShowMsg(1, 0);
    data.SetShowField(11, 0);
    CListID list(1, "MyTrades");
    data.SetListID(list);
    // Both calls return the speed in force before them, so the result does not tell a refused
    // value from an accepted one. The round trip below shows that 6 was taken.
    EXPECT_EQ(data.SetMarqueeSpeed(7), 3);  // refused
    EXPECT_EQ(data.SetMarqueeSpeed(6), 3);
    data.SetStockList(-1);
    EXPECT_EQ(data.GetStockList(), 0);
    EXPECT_EQ(data.GetShowField(12), 0);
    const std::string xml = SaveToXml(data);

    RAZModeData back;
    ASSERT_TRUE(LoadFromXml(back, xml)) << xml;
    EXPECT_EQ(back.GetType(), 3);
    EXPECT_EQ(back.GetColumn(), 4);
    EXPECT_EQ(back.GetShowUpDownSymbol(), 0);
    EXPECT_EQ(back.GetNameField(), 2);
    EXPECT_EQ(back.GetShowMsg(1), 0);
    EXPECT_EQ(back.GetShowField(11), 0);
    EXPECT_EQ(back.GetMarqueeSpeed(), 6);
    EXPECT_EQ(back.GetListIDValue().GetID(), "MyTrades");

    // A speed out of range is not taken; a record without one is refused
    // and keeps its speed.
    ASSERT_TRUE(LoadFromXml(back, "<Mode MarqueeData=\"9\"/>"));
    EXPECT_EQ(back.GetMarqueeSpeed(), 6);
    EXPECT_FALSE(LoadFromXml(back, "<Mode Column=\"2\"/>"));
    EXPECT_EQ(back.GetMarqueeSpeed(), 6);
}

// ---- pages whose records lack a required key ----

struct RequiredCase {
    // The mode number put into the Param element, matching the Index of the Mode element. Two
    // cases share "8", so the test names are made from the key instead.
    const char* name;
    const char* element;
    const char* key;
};

class RequiredKey : public ::testing::TestWithParam<RequiredCase> {};

TEST_P(RequiredKey, RefusesThePaneAndNamesTheKey) {
    sorvik::test::TempHome home;
    const RequiredCase& c = GetParam();
    // Declared before the responder that collects into it, so it is still alive when the responder
    // is destroyed.
    std::vector<std::string> texts;
    sorvik::test::ScopedResponder<QvMessageResponder> responder;
    responder.Install(qvSetMessageResponder, sorvik::test::Answer(IDOK, &texts));
    const std::string xml = std::string("<Modes><Param Rect=\"0,0,1,1\" Mode=\"") + c.name +
                            "\" SyncID=\"-1\"/>" + c.element + "</Modes>";
    XmlSet in(CString(xml.c_str()), FALSE);
    const std::filesystem::path logs = home.path() / "Log";
    // The log is opened before loading so that the message about the key lands in this directory,
    // and closed again before the files are read back.
    ASSERT_TRUE(QVLogInit(logs.string().c_str(), 0, 0xFFFFFFFFu, FALSE, FALSE, 0));
    CPaneRecord pane;
    EXPECT_THROW(pane.LoadCurrentMode(in.set, 116), _com_error);
    // Ends the test if no message was shown, since the next check reads the first entry.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], std::string(CStrUtil::LoadResourceString(35090)));
    QVLogFini();
    // The log says which key was missing.
    std::string log;
    for (const auto& e : std::filesystem::recursive_directory_iterator(logs))
        if (e.is_regular_file()) {
            std::ifstream f(e.path(), std::ios::binary);
            log.append(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
    // The quotes around the key make sure the whole name was logged, not a longer name that
    // contains it.
    EXPECT_NE(log.find(std::string("'") + c.key + "'"), std::string::npos) << log;
}

// Each element lacks exactly one required key. In the last case AlertID is present but empty and
// the complaint is about ExchID, so it is the presence of a key that counts, not its content.
INSTANTIATE_TEST_SUITE_P(Cases, RequiredKey,
                         ::testing::Values(RequiredCase{"9", "<Mode Index=\"9\" Type=\"2\"/>", "GroupID"},
                                           RequiredCase{"8", "<Mode Index=\"8\" ExchID=\"1\"/>", "AlertID"},
                                           RequiredCase{"8", "<Mode Index=\"8\" AlertID=\"\"/>", "ExchID"}),
                         [](const auto& info) { return std::string(info.param.key); });
