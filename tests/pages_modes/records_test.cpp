// The bar, advance/decline and multi-chart settings records.
#include "modes_support.h"

#include "pages/modes/advmodedata.h"
#include "pages/modes/barmodedata.h"
#include "pages/modes/multichartmodedata.h"

#include <memory>
#include <string>

using modes_test::ModesTest;

namespace {

// The record's attributes as written (initialised).
std::string Written(CModeData& data)
{
    auto out = modes_test::NewForWriting();
    EXPECT_TRUE(data.Save(out->set, 116));
    return out->set->GetXml().GetString();
}

} // namespace

TEST_F(ModesTest, AdvanceDeclineViewIsRepaired)
{
    struct Row {
        const char* attrs;
        int advID, type;
    } rows[] = {
        {"AdvID=\"13\" Type=\"1\"", 1, 2}, {"Type=\"1\"", 1, 2}, {"AdvID=\"0\" Type=\"1\"", 1, 2},
        {"AdvID=\"-1\" Type=\"1\"", 1, 2}, {"AdvID=\"12\" Type=\"1\"", 12, 1}, {"AdvID=\"1\"", 1, 2},
    };
    for (const Row& r : rows) {
        auto in = modes_test::Read(std::string("<Mode ShowTitle=\"0\" ") + r.attrs + "/>");
        ASSERT_TRUE(in);
        CAdvModeData data;
        ASSERT_TRUE(data.Load(in->set, 116)) << r.attrs;
        data.Normalize();
        EXPECT_EQ(data.GetAdvID(), r.advID) << r.attrs;
        EXPECT_EQ(data.GetType(), r.type) << r.attrs;
        EXPECT_EQ(data.GetShowTitle(), 0);
    }
}

TEST_F(ModesTest, MultiChartGridAndCycleAreRepaired)
{
    struct Row {
        const char* attrs;
        int cols, rows, cycle;
    } rows[] = {
        {"Col=\"0\" Row=\"6\"", 3, 3, 3},
        {"Col=\"5\" Row=\"1\" CycleTime=\"180\"", 5, 1, 180},
        {"CycleTime=\"2\"", 3, 3, 3},
        {"CycleTime=\"181\"", 3, 3, 3},
        {"Col=\"-4\" CycleTime=\"3\"", 3, 3, 3},
    };
    for (const Row& r : rows) {
        auto in = modes_test::Read(std::string("<Mode ") + r.attrs + "/>");
        ASSERT_TRUE(in);
        CMultiChartModeData data;
        ASSERT_TRUE(data.Load(in->set, 116)) << r.attrs;
        data.Normalize();
        EXPECT_EQ(data.GetCols(), r.cols) << r.attrs;
        EXPECT_EQ(data.GetRows(), r.rows) << r.attrs;
        EXPECT_EQ(data.GetCycleTime(), r.cycle) << r.attrs;
    }
}

TEST_F(ModesTest, MultiChartParameterTextSetsTheGrid)
{
    struct Row {
        const char* text;
        int cols, rows;
    } rows[] = {
        {"MC,4,2", 4, 2}, {"MC,4", 4, 3}, {"MC,4,", 4, 3}, {"MC,,2", 3, 2},
        {"MC", 3, 3},     {"MC,", 3, 3},  {"XC,4,2", 3, 3}, {"", 3, 3},
    };
    for (const Row& r : rows) {
        CMultiChartModeData data;
        data.ApplyParamText(r.text);
        EXPECT_EQ(data.GetCols(), r.cols) << r.text;
        EXPECT_EQ(data.GetRows(), r.rows) << r.text;
    }
    CMultiChartModeData data;
    data.ApplyCommandText("x|2,TSE;MC,5,1", 1);
    EXPECT_EQ(data.GetListID(0)->GetType(), 2);
    EXPECT_STREQ(data.GetListID(0)->GetID(), "TSE");
    EXPECT_EQ(data.GetCols(), 5);
    EXPECT_EQ(data.GetRows(), 1);
}

TEST_F(ModesTest, MultiChartWritesListAndSymbolsOnlyWhileInitialised)
{
    CMultiChartModeData data;
    CListID list(LISTTYPE_GROUP, "TSE");
    data.SetListID(list);
    data.SetMarkID("TSE.TW");
    ASSERT_TRUE(data.SetSymbol("2330.TW", TRUE, FALSE));
    data.SetCols(4);
    const std::string cold = Written(data);
    for (const char* name : {" ListID=", " MarkID=", " SymbolID=", " FontSize="})
        EXPECT_EQ(cold.find(name), std::string::npos) << name << " in " << cold;
    EXPECT_NE(cold.find("Col=\"4\" Row=\"3\""), std::string::npos) << cold;

    data.SetInit(1);
    data.SetFontSize(14);
    const std::string warm = Written(data);
    EXPECT_NE(warm.find("<Mode FontSize=\"14\" ListID=\"2,TSE||\" MarkID=\"TSE.TW\" SymbolID=\"2330.TW\" "
                        "LockSymbol=\"0\" Col=\"4\""),
              std::string::npos)
        << warm;
}

TEST_F(ModesTest, RecordsReadBackWhatTheyWrite)
{
    CBarModeData bar;
    CUIntArray ids;
    for (UINT id : {3u, 5u, 9u})
        ids.Add(id);
    bar.SetBarIDs(ids);
    ids.RemoveAt(0);
    bar.SetSelectList(ids);
    bar.SetShowTitle(0);

    CAdvModeData adv;
    adv.SetAdvID(11);
    adv.SetType(1);
    adv.SetOverlap(1);
    adv.SetLineWidth(3);

    CMultiChartModeData chart;
    chart.SetLockSymbol(1);
    chart.SetCols(5);
    chart.SetRows(2);
    chart.SetMark(1);
    chart.SetMarkID("TSE.TW");
    chart.SetVolChart(1);
    chart.SetCycleMode(1);
    chart.SetCycleTime(60);
    chart.SetScreenStart(7);
    chart.SetLineWidth(1);
    chart.SetShowSymbolID(1);
    CListID list;
    list.SetData(LISTTYPE_USER, "U1");
    list.SetNameAndList("Mine & \"yours\"", "2330.TW,2317.TW");
    chart.SetListID(list);
    chart.SetSymbol("2317.TW", TRUE, FALSE);

    CModeData* records[] = {&bar, &adv, &chart};
    for (CModeData* record : records) {
        record->SetInit(1);
        record->SetFontSize(18);
        record->SetTextFontFace("Text 'q'");
        record->SetDigitFontFace("Digits <&>");
        record->SetUseUserSymbol(1);
        const std::string first = Written(*record);
        auto in = modes_test::Read(first);
        ASSERT_TRUE(in) << first;
        CModeData* again = static_cast<CModeData*>(record->GetRuntimeClass()->CreateObject());
        ASSERT_TRUE(again);
        again->SetInit(1);
        ASSERT_TRUE(again->Load(in->set, 116)) << first;
        EXPECT_EQ(Written(*again), first);
        // A copy made through the class matches too.
        CModeData* copy = static_cast<CModeData*>(record->GetRuntimeClass()->CreateObject());
        copy->CopyFrom(*record);
        EXPECT_EQ(Written(*copy), first);
        EXPECT_EQ(copy->GetModeNo(), record->GetModeNo());
        delete again;
        delete copy;
    }
    EXPECT_EQ(bar.GetModeNo(), 2);
    EXPECT_EQ(adv.GetModeNo(), 3);
    EXPECT_EQ(chart.GetModeNo(), 12);
}

TEST_F(ModesTest, RequiredAttributesRefuseTheRecord)
{
    struct Row {
        CModeData* (*make)();
        const char* xml;
        BOOL ok;
    } rows[] = {
        {[]() -> CModeData* { return new CBarModeData; }, "<Mode ShowTitle=\"1\" BarID=\"3\" Select=\"3\"/>", TRUE},
        {[]() -> CModeData* { return new CBarModeData; }, "<Mode ShowTitle=\"1\" Select=\"3\"/>", FALSE},
        {[]() -> CModeData* { return new CBarModeData; }, "<Mode BarID=\"3\" Select=\"3\"/>", FALSE},
        {[]() -> CModeData* { return new CAdvModeData; }, "<Mode/>", FALSE},
        {[]() -> CModeData* { return new CAdvModeData; }, "<Mode ShowTitle=\"1\" LineWidth=\"wide\"/>", FALSE},
        {[]() -> CModeData* { return new CMultiChartModeData; }, "<Mode/>", TRUE},
        {[]() -> CModeData* { return new CMultiChartModeData; }, "<Mode Col=\"x\"/>", FALSE},
    };
    for (const Row& r : rows) {
        auto in = modes_test::Read(r.xml);
        ASSERT_TRUE(in);
        std::unique_ptr<CModeData> data(r.make());
        EXPECT_EQ(data->Load(in->set, 116), r.ok) << r.xml;
    }
}

TEST_F(ModesTest, MultiChartSymbolRules)
{
    CMultiChartModeData data;
    EXPECT_FALSE(data.SetSymbol("", TRUE, FALSE));
    EXPECT_FALSE(data.SetSymbol("NOPE.XX", FALSE, FALSE));  // unknown (no symbol table here)
    EXPECT_TRUE(data.SetSymbol("NOPE.XX", TRUE, TRUE));     // test only: nothing stored
    CString symbol;
    EXPECT_FALSE(data.GetSymbol(symbol));
    EXPECT_TRUE(data.SetSymbol("NOPE.XX", TRUE, FALSE));
    EXPECT_TRUE(data.GetSymbol(symbol));
    EXPECT_STREQ(symbol, "NOPE.XX");
    EXPECT_FALSE(data.IsSymbolKnown(0));

    // A page that held no symbol drops the one linked since.
    auto in = modes_test::Read("<Mode/>");
    CMultiChartModeData fromPage;
    ASSERT_TRUE(fromPage.Load(in->set, 116));
    fromPage.SetSymbol("2330.TW", TRUE, FALSE);
    fromPage.DropUnsavedSymbol();
    EXPECT_FALSE(fromPage.GetSymbol(symbol));
    EXPECT_FALSE(fromPage.IsSymbolLocked());
    fromPage.SetLockSymbol(1);
    EXPECT_TRUE(fromPage.IsSymbolLocked());
}
