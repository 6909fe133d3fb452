// The performance chart's date and scale rules, and its settings record.
#include "panes/effect/effectcalc.h"
#include "panes/effect/effectmodedata.h"

#include "msxml/com.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace effect;

// Table-driven checks of the functions that place dates on the axis and percentages on the scale,
// then of CEffectModeData through its XML form. Dates are handled as yyyymmdd integers, and
// FromDateNumber and ToDateNumber convert them where a function takes or returns a CTime. The
// range functions use 8, 9 and 10 for day, week and month, while PeriodKey has smaller codes of
// its own. The settings tests load records through Read and compare the text Written returns, so
// one string comparison covers all that Save wrote.
TEST(EffectRules, PeriodKeysByFrequency)
{
    // Codes 0 and 3 keep the date, 2 and 5 cut it to year and month, and 1 and 4 put the week of
    // the year where the day was. The key 20240101 under code 4 therefore means week 1, not 1
    // January. An unknown code such as 7 gives 0.
    struct Row {
        int freqType, date, key;
    } rows[] = {
        {0, 20240605, 20240605}, {3, 20240605, 20240605},
        {2, 20240605, 202406},   {5, 20241231, 202412},
        // 2024 began on a Monday (weekday 2): 5 June is day 157 of week 23.
        {1, 20240605, 20240623}, {4, 20240101, 20240101},
        // The last days of a week that runs into the next month keep their own key.
        {1, 20240531, 20240522}, {1, 20240601, 20240622},
        {7, 20240605, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(PeriodKey(r.freqType, r.date), r.key) << r.freqType << " " << r.date;
}

TEST(EffectRules, PresetRangeStartsHoldTheDayToTheMonth)
{
    // Kinds 0 to 3 go back one, two, three and six months, 4 goes to 1 January, 5 goes back one
    // year and 9 five. A day the target month lacks becomes its last day: 31 March less a month is
    // 29 February in 2024 and 28 February in 2023.
    struct Row {
        int kind, today, start;
    } rows[] = {
        {0, 20240331, 20240229}, {0, 20230331, 20230228}, {0, 20240115, 20231215},
        {1, 20240215, 20231215}, {2, 20240531, 20240229}, {3, 20240831, 20240229},
        {3, 20241231, 20240630}, {4, 20240615, 20240101}, {5, 20240229, 20230228},
        {9, 20240605, 20190605},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ToDateNumber(PresetRangeStart(r.kind, FromDateNumber(r.today))), r.start) << r.kind << " " << r.today;
}

TEST(EffectRules, PeriodsAnchorsAndTodaysPlace)
{
    // 2024-06-05 is a Wednesday: its week's anchor is Saturday 1 June.
    EXPECT_EQ(ToDateNumber(PeriodAnchor(9, FromDateNumber(20240605))), 20240601);
    EXPECT_EQ(ToDateNumber(PeriodAnchor(10, FromDateNumber(20240605))), 20240601);
    // Both ends count, and so do the weekend days: 1 and 2 June are a Saturday and a Sunday, yet
    // the result is 5.
    EXPECT_EQ(CountPeriods(8, FromDateNumber(20240601), FromDateNumber(20240605)), 5);
    EXPECT_EQ(CountPeriods(9, FromDateNumber(20240601), FromDateNumber(20240615)), 3);
    // November to June counted by calendar month with both ends, 2 + 6 = 8, although the 15th to
    // the 5th is less than seven full months.
    EXPECT_EQ(CountPeriods(10, FromDateNumber(20231115), FromDateNumber(20240605)), 8);
    // An unknown frequency yields no periods.
    EXPECT_EQ(CountPeriods(20, FromDateNumber(20231115), FromDateNumber(20240605)), 0);

    // 1 means today falls in the period of the last record, 0 that it needs a new place inside the
    // range, and -1 that it lies past the range's end. A today of 0 gives 1, so a missing date
    // adds no place.
    struct Row {
        int freq, today, last, end, result;
    } rows[] = {
        {8, 20240605, 20240604, 20240605, 0}, {8, 20240605, 20240605, 20240605, 1},
        {8, 20240605, 20240604, 20240601, -1}, {8, 0, 20240604, 20240605, 1},
        {9, 20240605, 20240603, 20240605, 1},  {9, 20240610, 20240607, 20240610, 0},
        {10, 20240605, 20240531, 20240605, 0}, {10, 20240605, 20240603, 20240605, 1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CheckSamePeriod(r.freq, r.today, r.last, r.end), r.result) << r.freq << " " << r.today;

    // Wednesday after Monday of the same week merges; a new Monday begins a bar.
    EXPECT_FALSE(IsNewPeriod(20240603, 20240605, 9));
    EXPECT_TRUE(IsNewPeriod(20240607, 20240610, 9));
    EXPECT_FALSE(IsNewPeriod(20240603, 20240628, 10));
    // With no earlier date the first record begins a bar, but a missing new date never does.
    EXPECT_TRUE(IsNewPeriod(0, 20240605, 9));
    EXPECT_FALSE(IsNewPeriod(20240603, 0, 9));
}

TEST(EffectRules, TrimKeepsTheBasePriceRecord)
{
    auto make = [](std::vector<int> dates) {
        std::vector<QVHistData> v;
        for (int d : dates) {
            QVHistData h{};
            h.tradeDate = d;
            h.date = d;
            h.close = 100;
            v.push_back(h);
        }
        return v;
    };
    // -1 stands for no date yet, so the first trim replaces it although it is below any date. The
    // variable is carried through the later calls on purpose, to show that it keeps the minimum.
    int earliest = -1;
    auto a = make({20240529, 20240531, 20240603, 20240604});
    // 2 June has no record, so 3 June is the first in range. 31 May stays as the base for the
    // returns and 29 May goes.
    TrimToRange(a, 8, FromDateNumber(20240602), earliest);
    ASSERT_EQ(a.size(), 3u) << "the record before the first later one carries the base";
    EXPECT_EQ(a.front().tradeDate, 20240531);
    EXPECT_EQ(earliest, 20240531);
    auto b = make({20240603, 20240604});
    TrimToRange(b, 8, FromDateNumber(20240603), earliest);
    EXPECT_EQ(b.size(), 2u);
    EXPECT_EQ(earliest, 20240531) << "the earliest date only falls";
    auto c = make({20240501, 20240502});
    TrimToRange(c, 8, FromDateNumber(20240603), earliest);
    // When no record reaches the start, nothing is kept, not even the last one as a base.
    EXPECT_TRUE(c.empty());
}

TEST(EffectRules, PercentScaleStepsAndLabels)
{
    struct Row {
        double top, bottom;
        double scaleTop, scaleBottom, step;
        bool oneDecimal;
    } rows[] = {
        {2.6, 0, 4, -2, 0.6, true},
        {250, 0, 259, -9, 25, false},
    };
    for (const Row& r : rows) {
        const PercentScale s = ComputePercentScale(r.top, r.bottom, 300, 12, 1);
        ASSERT_TRUE(s.valid);
        EXPECT_DOUBLE_EQ(s.top, r.scaleTop);
        EXPECT_DOUBLE_EQ(s.bottom, r.scaleBottom);
        // 0.6 has no exact binary form, so the step is compared with a tolerance.
        EXPECT_NEAR(s.step, r.step, 1e-9);
        EXPECT_EQ(s.oneDecimal, r.oneDecimal);
        ASSERT_FALSE(s.labels.empty());
        // The scale reaches below zero in both rows, yet 0 comes first: the labels are not listed
        // from the bottom up.
        EXPECT_DOUBLE_EQ(s.labels.front(), 0.0) << "0 % is always labelled";
    }
    // A flat chart takes its margin from the tick spread and still has height.
    const PercentScale flat = ComputePercentScale(0, 0, 300, 12, 1);
    ASSERT_TRUE(flat.valid);
    EXPECT_GT(flat.top, flat.bottom);
    EXPECT_FALSE(ComputePercentScale(1, 0, 5, 12, 1).valid) << "no room for a row";

    EXPECT_EQ(FormatPercentLabel(12, false), "12%");
    EXPECT_EQ(FormatPercentLabel(-5, false), "-5%");
    EXPECT_EQ(FormatPercentLabel(0.4, true), "0.4%");
}

namespace {

// The set is made from the document's root, so the document is declared first and destroyed last.
struct Element {
    CXmlDoc doc;
    IAttrSetPtr set;
};

std::unique_ptr<Element> Read(const std::string& xml)
{
    auto e = std::make_unique<Element>();
    if (!e->doc.LoadString(xml.c_str()))
        return nullptr;
    e->set = IAttrSetPtr(CXmlAttrSet::Create(e->doc.GetRoot(), FALSE), false);
    return e;
}

// Saves into an empty element and returns the text as a string of its own, which outlives the
// document.
std::string Written(CEffectModeData& data)
{
    auto e = std::make_unique<Element>();
    e->doc.LoadString("<Mode/>");
    e->set = IAttrSetPtr(CXmlAttrSet::Create(e->doc.GetRoot(), TRUE), false);
    EXPECT_TRUE(data.Save(e->set, 116));
    return e->set->GetXml().GetString();
}

} // namespace

TEST(EffectSettings, DefaultsOfANewAndOfALoadedRecord)
{
    // The constructor and Load have different defaults: loading an empty record gives cycle time 3
    // and range type 0, not the 5 and 5 of a new object.
    CEffectModeData fresh;
    EXPECT_EQ(fresh.GetModeNo(), 16);
    EXPECT_EQ(fresh.GetCycleTime(), 5);
    EXPECT_EQ(fresh.GetRangeType(), 5);
    EXPECT_EQ(fresh.GetOthersID().GetSize(), 6);

    auto in = Read("<Mode/>");
    ASSERT_TRUE(in);
    CEffectModeData loaded;
    ASSERT_TRUE(loaded.Load(in->set, 116));
    EXPECT_EQ(loaded.GetCycleTime(), 3);
    EXPECT_EQ(loaded.GetRangeType(), 0);
    EXPECT_TRUE(loaded.GetSymbolText().IsEmpty());
    EXPECT_TRUE(loaded.GetLoadedSymbol().IsEmpty());
    const CTime now = CTime::GetCurrentTime();
    // Compared as day numbers, because Load read the clock a moment earlier.
    EXPECT_EQ(ToDateNumber(loaded.GetEndDate()), ToDateNumber(now));
    EXPECT_EQ(ToDateNumber(loaded.GetHistDate()), ToDateNumber(now));
    // 31536000 seconds are 365 days, not a calendar year: from 5 June 2024 they lead back to 6
    // June 2023, since 29 February lies between.
    EXPECT_EQ(ToDateNumber(loaded.GetStartDate()), ToDateNumber(CTime(now.GetTime() - 31536000)));
    EXPECT_FALSE(loaded.Load(nullptr, 116));
}

TEST(EffectSettings, SymbolAndDrawingOptionsAreWrittenOnlyWhileInitialised)
{
    CEffectModeData data;
    data.SetSymbolID("2330.TW", FALSE, FALSE);
    data.SetHidePrice(1);
    CStringArray others;
    // Sized before use, because indexing a CStringArray does not make it grow.
    others.SetSize(6);
    others[0] = "2317.TW";
    data.SetOthersID(others);
    data.SetStartDate(CTime(2024, 1, 2, 0, 0, 0));
    const std::string bare = Written(data);
    EXPECT_EQ(bare.find("SymbolID"), std::string::npos) << bare;
    EXPECT_EQ(bare.find("HidePrice"), std::string::npos);
    EXPECT_NE(bare.find("StartDate=\"20240102\""), std::string::npos) << bare;

    // The symbol and options set earlier were held all along; the flag decides whether Save writes
    // them.
    data.SetInit(1);
    data.SetTextFontFace("Words");
    data.SetDigitFontFace("Digits");
    const std::string full = Written(data);
    EXPECT_NE(full.find("WordFont=\"Words\""), std::string::npos) << full;
    auto in = Read(full);
    ASSERT_TRUE(in);
    CEffectModeData again;
    again.SetInit(1);
    ASSERT_TRUE(again.Load(in->set, 116));
    EXPECT_EQ(Written(again), full);
    EXPECT_EQ(again.GetOthersID()[0], "2317.TW");
    CEffectModeData copy;
    // The copy never had SetInit called, so equal text shows that CopyFrom brings the initialised
    // state along.
    copy.CopyFrom(data);
    EXPECT_EQ(Written(copy), full);
}

TEST(EffectSettings, CommandTextSetsSymbolAndList)
{
    // The symbol stands before the first bar and the list after it, its type first. A locked
    // symbol stays while the list is still taken; a text that starts with a semicolon changes
    // neither.
    struct Row {
        const char* text;
        int lock;
        const char* symbol;
        bool listSet;
    } rows[] = {
        {"2317.TW|1,Mine|2317.TW", 0, "2317.TW", true},
        {"2317.TW", 0, "2317.TW", false},
        {"2317.TW|1,Mine|2317.TW", 1, "2330.TW", true},
        {";2317.TW", 0, "2330.TW", false},
    };
    for (const Row& r : rows) {
        CEffectModeData data;
        data.SetSymbolID("2330.TW", FALSE, FALSE);
        data.SetLockSymbol(r.lock);
        data.ApplyCommandText(r.text, 1);
        EXPECT_EQ(data.GetSymbolText(), r.symbol) << r.text;
        EXPECT_EQ(data.GetWatchList().GetType() == 1, r.listSet) << r.text;
    }
}

TEST(EffectSettings, SharedPagesDropTheReadersOwnSettings)
{
    // Each flag protects its own setting alone: keeping the reader's font does not keep the list,
    // nor the other way round.
    struct Row {
        int userFont, userList;
        bool fontKept, listKept;
    } rows[] = {{0, 0, false, false}, {1, 0, true, false}, {0, 1, false, true}};
    for (const Row& r : rows) {
        CEffectModeData data;
        data.SetFontSize(18);
        CListID list(LISTTYPE_ADHOC, "2330.TW");
        data.SetListID(list);
        data.SetUseUserFont(r.userFont);
        data.SetUseUserList(r.userList);
        data.ResetUnsharedSettings();
        EXPECT_EQ(data.GetFontSize() == 18, r.fontKept) << r.userFont;
        EXPECT_EQ(data.GetWatchList().GetType() == LISTTYPE_ADHOC, r.listKept) << r.userList;
    }
    // A symbol the page did not hold goes; the page's own stays.
    auto in = Read("<Mode/>");
    CEffectModeData data;
    ASSERT_TRUE(data.Load(in->set, 116));
    data.SetSymbolID("2330.TW", FALSE, FALSE);
    data.RestoreLoadedSymbol();
    EXPECT_TRUE(data.GetSymbolText().IsEmpty());
    auto saved = Read("<Mode SymbolID=\"2317.TW\"/>");
    // Loading again into the same object replaces the remembered symbol, so the restore now yields
    // 2317.TW instead of clearing.
    ASSERT_TRUE(data.Load(saved->set, 116));
    data.RestoreLoadedSymbol();
    EXPECT_EQ(data.GetSymbolText(), "2317.TW");
    CString text;
    data.ClearSymbolID();
    EXPECT_TRUE(data.GetParamText(text)) << "TRUE even when empty";
}
