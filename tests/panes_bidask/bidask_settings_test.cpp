// The bid/ask pane's settings record (what is written, what reading restores
// and refuses, the range rules, the chart types offered, the guarded flag
// arrays) and the chart-type tab strip built from it.
#include "panes/bidask/bidaskmodedata.h"
#include "panes/bidask/bidasktypetabctrl.h"

#include "msxml/com.h"
#include "pages/records/panerecord.h"
#include "pages/view/panewnd.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/wndtest.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct XmlSet {
    CXmlDoc doc;
    IAttrSetPtr set;
    XmlSet(const CString& xml, BOOL writing)
    {
        EXPECT_TRUE(doc.LoadString(xml)) << xml.GetString();
        set.Attach(CXmlAttrSet::Create(doc.GetRoot(), writing));
    }
};

std::string SaveToXml(CBidAskModeData& data)
{
    XmlSet w("<Mode/>", TRUE);
    EXPECT_TRUE(data.Save(w.set, 116));
    return w.set->GetXml().GetString();
}

BOOL LoadFromXml(CBidAskModeData& data, const std::string& xml)
{
    XmlSet r(CString(xml.c_str()), FALSE);
    return data.Load(r.set, 116);
}

std::vector<std::string> Keys(const std::string& xml)
{
    std::vector<std::string> keys;
    size_t at = 0;
    while ((at = xml.find("=\"", at)) != std::string::npos) {
        size_t start = xml.rfind(' ', at) + 1;
        keys.push_back(xml.substr(start, at - start));
        at = xml.find('"', at + 2) + 1;
    }
    return keys;
}

std::vector<UINT> Ids(const CUIntArray& a)
{
    return std::vector<UINT>(a.GetData(), a.GetData() + a.GetSize());
}

CUIntArray Array(std::initializer_list<UINT> items)
{
    CUIntArray a;
    for (UINT v : items)
        a.Add(v);
    return a;
}

const std::vector<UINT> kAllTypes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

TEST(BidAskModeData, ADefaultRecordWritesOnlyItsUnconditionalKeys)
{
    sorvik::test::TempHome home;
    CBidAskModeData data;
    EXPECT_EQ(data.GetModeNo(), 7);
    EXPECT_EQ(Keys(SaveToXml(data)),
              (std::vector<std::string>{"ID", "Freq", "CycleTime", "DataMode", "DataType", "UpDownLimit", "ChartID",
                                        "SelectChartID", "ShowCol", "BidAskSet"}));
    data.SetShowTab(0);
    const std::string xml = SaveToXml(data);
    EXPECT_NE(xml.find(" ShowTab=\"0\""), std::string::npos) << xml;
    CBidAskModeData back;
    ASSERT_TRUE(LoadFromXml(back, xml));
    EXPECT_EQ(back.GetShowTab(), 0);
    EXPECT_EQ(back.GetID(), "TSE.TW");
}

TEST(BidAskModeData, ReadingTakesTheShortFrequenciesAndRefusesMissingRequiredKeys)
{
    sorvik::test::TempHome home;
    const struct {
        const char* xml;
        BOOL loaded;
        int freq, normalisedFreq;
    } cases[] = {
        {"<Mode ID=\"TSE.TW\" Freq=\"1\"/>", TRUE, 101, 101},
        {"<Mode ID=\"TSE.TW\" Freq=\"5\"/>", TRUE, 105, 105},
        {"<Mode ID=\"TSE.TW\" Freq=\"115\"/>", TRUE, 115, 115},
        {"<Mode ID=\"TSE.TW\" Freq=\"7\"/>", TRUE, 7, 105},
        {"<Mode Freq=\"105\"/>", FALSE, 105, 105},
        {"<Mode ID=\"TSE.TW\"/>", FALSE, 105, 105},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        CBidAskModeData data;
        EXPECT_EQ(LoadFromXml(data, c.xml), c.loaded);
        EXPECT_EQ(data.GetFreq(), c.freq);
        data.Normalize();
        EXPECT_EQ(data.GetFreq(), c.normalisedFreq);
    }
    // Without the lists both offer all ten types.
    CBidAskModeData data;
    ASSERT_TRUE(LoadFromXml(data, "<Mode ID=\"TSE.TW\" Freq=\"105\"/>"));
    EXPECT_EQ(Ids(data.GetChartID()), kAllTypes);
    EXPECT_EQ(Ids(data.GetSelectChartID()), kAllTypes);
    // A round trip keeps the lists and the flags.
    data.SetChartID(Array({1, 3, 5}));
    data.SetSelectChartID(Array({3}));
    data.SetShowCol(4, 0);
    data.SetBidAskSet(1, 1);
    data.SetDataType(100);
    CBidAskModeData back;
    ASSERT_TRUE(LoadFromXml(back, SaveToXml(data)));
    EXPECT_EQ(Ids(back.GetChartID()), (std::vector<UINT>{1, 3, 5}));
    EXPECT_EQ(Ids(back.GetSelectChartID()), (std::vector<UINT>{3}));
    EXPECT_EQ(back.GetShowCol(4), 0);
    EXPECT_EQ(back.GetBidAskSet(1), 1);
    EXPECT_EQ(back.GetDataType(), 100);
}

TEST(BidAskModeData, NormalizingBringsTheChildrenFrequencyAndTypeIntoRange)
{
    sorvik::test::TempHome home;
    CBidAskModeData data;
    data.SetShowChart(0);
    data.SetShowTable(0);
    data.SetType(11);
    data.Normalize();
    EXPECT_EQ(data.GetShowTable(), 1);
    EXPECT_EQ(data.GetType(), 5);
    data.SetType(0);
    data.Normalize();
    EXPECT_EQ(data.GetType(), 5);
    data.SetType(10);
    data.Normalize();
    EXPECT_EQ(data.GetType(), 10);
}

TEST(BidAskModeData, OffersTypesAndGuardsItsFlagArrays)
{
    const struct {
        std::vector<UINT> chart, select, offered;
    } offers[] = {
        {{}, {}, kAllTypes},
        {{}, {2, 4}, kAllTypes},
        {{1, 2, 4}, {}, {1, 2, 4}},
        {{1, 2, 4}, {2, 4}, {2, 4}},
    };
    for (const auto& o : offers) {
        CBidAskModeData data;
        CUIntArray chart, select;
        for (UINT v : o.chart) chart.Add(v);
        for (UINT v : o.select) select.Add(v);
        data.SetChartID(chart);
        data.SetSelectChartID(select);
        EXPECT_EQ(Ids(data.GetActiveChartIDs()), o.offered);
    }
    const struct {
        int dataType;
        BOOL partial;
    } sets[] = {{0, FALSE}, {1, TRUE}, {101, TRUE}, {999, TRUE}, {1000, FALSE}, {1101, FALSE}};
    for (const auto& s : sets) {
        CBidAskModeData data;
        data.SetDataType(s.dataType);
        EXPECT_EQ(data.HasPartialDataSets(), s.partial) << s.dataType;
    }
    CBidAskModeData data;
    data.SetShowCol(13, 0);
    data.SetShowCol(-1, 0);
    EXPECT_EQ(data.GetShowCol(13), 1);
    EXPECT_EQ(data.GetShowCol(12), 1);
    data.SetBidAskSet(4, 1);
    EXPECT_EQ(data.GetBidAskSet(4), 0);
    EXPECT_EQ(data.GetBidAskSet(3), 0);
}

TEST(BidAskModeData, CopiesCarryEveryField)
{
    CBidAskModeData a;
    a.SetID("OTC.TW");
    a.SetType(3);
    a.SetSplitSizes(2, 3);
    a.SetChartID(Array({0, 2}));
    a.SetShowCol(0, 0);
    a.SetBidAskSet(2, 1);
    a.SetUseUserFont(1);
    CBidAskModeData b;
    b.CopyFrom(a);
    EXPECT_EQ(b.GetID(), "OTC.TW");
    EXPECT_EQ(b.GetType(), 3);
    int top = 0, down = 0;
    b.GetSplitSizes(top, down);
    EXPECT_EQ(top, 2);
    EXPECT_EQ(down, 3);
    EXPECT_EQ(Ids(b.GetChartID()), (std::vector<UINT>{0, 2}));
    EXPECT_EQ(b.GetShowCol(0), 0);
    EXPECT_EQ(b.GetBidAskSet(2), 1);
    EXPECT_EQ(b.GetUseUserFont(), 1) << "the base's switches come with CopyFrom";
}

// A pane window whose record holds a bid/ask record (the window deletes
// itself when it goes, as panes do); a chart window in it holds the strip.
class BidAskSettingsPane : public CPaneWnd {
public:
    CPaneRecord record;
    CPaneRecord* GetPaneRecord() const override { return const_cast<CPaneRecord*>(&record); }
};

class BidAskTypeTabs : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPED, 0, 0, 600, 200, nullptr, nullptr));
        pane = new BidAskSettingsPane;
        ASSERT_TRUE(pane->CreateEx(0, nullptr, "pane", WS_CHILD | WS_VISIBLE, 0, 0, 600, 200, host.m_hWnd, nullptr));
        ASSERT_TRUE(chart.CreateEx(0, nullptr, "chart", WS_CHILD | WS_VISIBLE, 0, 0, 600, 200, pane->m_hWnd, nullptr));
        ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 20), &chart, CBidAskChartTabCtrl::kCtrlId));
    }
    void TearDown() override { host.DestroyWindow(); }
    std::vector<std::string> Texts()
    {
        std::vector<std::string> out;
        for (int i = 0; i < tabs.GetTabCount(); ++i)
            out.push_back(tabs.GetTabText(i).GetString());
        return out;
    }
    static std::string Str(UINT id) { return CStrUtil::LoadResourceString(id).GetString(); }
    CWnd host;
    BidAskSettingsPane* pane = nullptr;
    CWnd chart;
    CBidAskChartTabCtrl tabs;
};

TEST_F(BidAskTypeTabs, TabsFollowTheOfferedTypesTheDataSetsAndTheCurrentType)
{
    EXPECT_EQ(tabs.GetBidAskSettings(), nullptr) << "a pane without a bid/ask record";
    tabs.FillTabs();
    EXPECT_EQ(tabs.GetTabCount(), 0);

    auto* data = new CBidAskModeData;
    pane->record.AddModeData(data, CBidAskModeData::kModeNo);
    pane->record.SetModeNo(CBidAskModeData::kModeNo);
    ASSERT_EQ(tabs.GetBidAskSettings(), data);
    std::vector<std::string> all;
    for (UINT id = 42030; id <= 42039; ++id)
        all.push_back(Str(id));
    std::vector<std::string> partial = all;
    partial[1] = Str(42040);
    partial[2] = Str(42041);
    const struct {
        const char* what;
        std::vector<UINT> chart;
        int dataType, type;
        std::vector<std::string> texts;
        int selected;
    } cases[] = {
        {"all ten types", {}, 0, 5, all, 4},
        {"a type not offered", {1, 3, 5}, 0, 9, {Str(42031), Str(42033), Str(42035)}, 0},
        {"an offered type", {1, 3, 5}, 0, 6, {Str(42031), Str(42033), Str(42035)}, 2},
        {"optional sets without the first", {}, 999, 1, partial, 0},
        {"the first optional set", {}, 1000, 1, all, 0},
        // The pane reads the digits of a negative type as of its absolute
        // value: optional set 4 alone.
        {"a negative data type", {}, -5, 1, partial, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CUIntArray chart;
        for (UINT v : c.chart) chart.Add(v);
        data->SetChartID(chart);
        data->SetDataType(c.dataType);
        data->SetType(c.type);
        tabs.FillTabs();
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(tabs.GetCurSel(), c.selected);
    }
    // A rotation step: the strip follows the new type.
    data->SetChartID(CUIntArray());
    tabs.FillTabs();
    data->SetType(8);
    tabs.SelectCurrentType();
    EXPECT_EQ(tabs.GetCurSel(), 7);
    for (const std::string& text : all)
        EXPECT_FALSE(text.empty());
    if (const char* dir = std::getenv("SORVIK_PICS")) {
        // Plain faces, as the strip has outside a coloured frame.
        tabs.SetTagBitmap(tabs.GetTagIndex(), CQVColorTabCtrl::MakeTagBitmap(RGB(255, 255, 255), RGB(224, 224, 224),
                                                                              RGB(128, 128, 128), RGB(240, 240, 240)));
        tabs.SetTabFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))), TRUE);
        host.ShowWindow(SW_SHOW);
        tabs.RecalcTabLayout();
        tabs.Invalidate(FALSE);
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(tabs.m_hWnd, (std::string(dir) + "/bidask_type_tabs.png").c_str());
    }
}

} // namespace
