// The table of indicator classes by id that the engine makes its indicators
// from.
#include "chart/taindicator.h"
#include "chart/taindprofile.h"
#include "chart/taindregistry.h"
#include "chart/taobj.h"
#include "chart_market.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "qvsavebmp/qvsavebmp.h"
#include "resources/ui.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Follows indicators from an id to an object in the engine's lists, then through settings,
// calculation, titles and drawing. The first tests register or build small CTAIndicator subclasses
// under an id no real class uses; the later ones run on the ChartMarket fixture, which supplies
// key and obj, and call Open and Chart before they calculate or draw. The table of makers is
// shared by the whole program, so an entry added here has to be taken out again.
constexpr int kUnusedId = 4242;

// Adds nothing to the base; being a type of its own lets a dynamic_cast prove that the engine used
// the registered maker.
class Probe : public CTAIndicator {
public:
    using CTAIndicator::CTAIndicator;
};

// A plain function, so the table's entry can be compared with its address.
std::shared_ptr<CTAIndicator> MakeProbe(const TAIndicatorParam& param, CTAObj* owner) {
    return std::make_shared<Probe>(param, owner);
}

TEST(IndicatorRegistry, AnIdNobodyRegisteredMakesNothing) {
    EXPECT_EQ(FindTAIndicatorMaker(kUnusedId), nullptr);
    CTAObj obj;
    EXPECT_EQ(obj.CreateIndicator(kUnusedId, 1, 5, 0, 0, 0, "", {}), nullptr);
}

TEST(IndicatorRegistry, TheEngineMakesWhatIsRegisteredUntilItIsTakenOut) {
    RegisterTAIndicatorMaker(kUnusedId, &MakeProbe);
    EXPECT_EQ(FindTAIndicatorMaker(kUnusedId), &MakeProbe);
    CTAObj obj;
    // The four numbers after the symbol type become params 0 to 3, so GetParam(3) below reads 8.
    auto ind = obj.CreateIndicator(kUnusedId, 2, 5, 6, 7, 8, "text", {1, 0, 1, 0});
    ASSERT_NE(ind, nullptr);
    EXPECT_NE(dynamic_cast<Probe*>(ind.get()), nullptr);
    EXPECT_EQ(ind->GetOwner(), &obj);
    EXPECT_EQ(ind->GetParamRecord().symbolType, 2);
    EXPECT_EQ(ind->GetParam(3), 8);
    EXPECT_EQ(ind->GetParamText(), "text");

    // Registering a null maker removes the entry. Without this the id would stay known, and the
    // test that expects nobody to have registered it would depend on the order of the tests.
    RegisterTAIndicatorMaker(kUnusedId, nullptr);
    EXPECT_EQ(FindTAIndicatorMaker(kUnusedId), nullptr);
    EXPECT_EQ(obj.CreateIndicator(kUnusedId, 1, 5, 0, 0, 0, "", {}), nullptr);
}

// An indicator that reaches `forward` slots beyond the newest bar and
// needs `period` bars before the window.
class Reach : public CTAIndicator {
public:
    // The period goes in as the only parameter, so the base's own GetPeriod reports it; just the
    // forward and shift counts are overridden.
    Reach(int forward, int period, int shift, CTAObj* owner)
        : CTAIndicator(TAIndicatorParam(kUnusedId, 1, "", {period}, {}), owner), m_forward(forward), m_shift(shift) {}
    int GetForwardBars() const override { return m_forward; }
    int GetShiftBars() const override { return m_shift; }

private:
    int m_forward, m_shift;
};

TEST(IndicatorLists, LargestPeriodShiftAndForwardBarsOverBothLists) {
    CTAObj obj;
    EXPECT_EQ(obj.GetMaxForwardBars(100, 10), 0);
    EXPECT_EQ(obj.GetMaxIndicatorPeriod(), 0);
    EXPECT_EQ(obj.GetMaxShiftBars(), 0);
    // The largest forward and shift counts sit in the main list and the largest period, 52, in the
    // sub list, so a search of one list alone would fail.
    obj.AddMainIndicator(std::make_shared<Reach>(120, 9, 120, &obj));
    obj.AddSubIndicator(std::make_shared<Reach>(3, 52, 4, &obj));
    // 100 - 10 - 1 = 89 cuts the 120 down. With 10 slots the limit would be -1, which becomes 0,
    // and with 500 it is 489, so the full 120 stands.
    EXPECT_EQ(obj.GetMaxForwardBars(100, 10), 89) << "limited to the slots less the margin less one";
    EXPECT_EQ(obj.GetMaxForwardBars(10, 10), 0);
    EXPECT_EQ(obj.GetMaxForwardBars(5, 10), 0);
    EXPECT_EQ(obj.GetMaxForwardBars(500, 10), 120);
    EXPECT_EQ(obj.GetMaxIndicatorPeriod(), 52);
    EXPECT_EQ(obj.GetMaxShiftBars(), 120);
    obj.ClearIndicators();
    EXPECT_TRUE(obj.GetMainIndicators().empty());
    EXPECT_TRUE(obj.GetSubIndicators().empty());
}

TEST(IndicatorLists, SharedClassesKeepTheirIdsAndUnknownIdsMakeNothing) {
    CTAObj obj;
    // One class may serve several ids, so the id must come from the parameter record and not from
    // the class.
    for (int id : {1002, 1003, 1007, 1008, 225, 232, 233, 236, 3001, 3008}) {
        auto ind = obj.CreateIndicator(id, 1, 5, 0, 0, 1, "", {});
        ASSERT_NE(ind, nullptr) << id;
        EXPECT_EQ(ind->GetId(), id);
        EXPECT_EQ(ind->GetOwner(), &obj);
    }
    for (int id : {0, 104, 237, 3018, -1}) EXPECT_EQ(obj.CreateIndicator(id, 1, 5, 0, 0, 0, "", {}), nullptr) << id;
}

TEST(IndicatorLists, TheFactoryKnows163Ids) {
    CTAObj obj;
    int made = 0;
    // Relies on RegisterTAIndicators having run in the program's global test environment. The scan
    // stops at 3100, so kUnusedId can never count.
    for (int id = -1; id <= 3100; ++id) {
        auto ind = obj.CreateIndicator(id, 1, 5, 10, 20, 1, "", {1, 1, 1, 1});
        if (!ind) continue;
        ++made;
        EXPECT_EQ(ind->GetId(), id);
        EXPECT_EQ(ind->GetOwner(), &obj) << id;
    }
    // Registering one more id in this range, or dropping one, changes this number.
    EXPECT_EQ(made, 163);
}

std::vector<int> Ids(const std::vector<std::shared_ptr<CTAIndicator>>& list) {
    std::vector<int> ids;
    for (const auto& i : list) ids.push_back(i->GetId());
    return ids;
}

// params must hold at least four numbers, since the loop reads four without looking at the size.
KChartSubChart Sub(int id, bool shown, std::vector<int> params = {5, 10, 20, 60}) {
    KChartSubChart s;
    s.shown = shown;
    s.indicatorId = id;
    for (int i = 0; i < 4; ++i) s.params[i] = params[static_cast<size_t>(i)];
    return s;
}

TEST(ChartSettingsToIndicators, OverlaysInTheirOrderAndTheShownSubCharts) {
    KChartSettings s;
    // Average i has the id 3001 + i: clearing 3 keeps 3004 out of the list, and setting 6 adds
    // 3007.
    s.main.maShown[3] = false;
    s.main.maShown[6] = true;
    s.main.maPeriod[6] = 30;
    s.main.maCalcType[6] = 1;
    s.main.maBasis[6] = 4;
    s.main.alligator = s.main.bBand = s.main.sar = s.main.zigZag = true;
    // Only the third value is changed, so the stop-and-reverse gets 2, 2, 9, 0, the first two
    // being the defaults.
    s.main.sarValue[2] = 9;
    s.subs = {Sub(1001, true, {9, 3, 3, 0}), Sub(2001, false), Sub(1004, true), Sub(104, true), Sub(1002, false)};
    // The first two flags are on by default, so this one makes it 1, 1, 1, 0.
    s.subs[0].lineFlags[2] = 1;
    CTAObj obj;
    obj.SetChartSettings(s);
    ASSERT_TRUE(obj.ApplyChartSettings(nullptr));
    EXPECT_EQ(Ids(obj.GetMainIndicators()), (std::vector<int>{3001, 3002, 3003, 3007, 3009, 3011, 3012, 3016}));
    // Entry 3 is average 6: period 30, calculation type 1 and basis 4, in that order.
    const auto& ma = obj.GetMainIndicators()[3]->GetParamRecord();
    EXPECT_EQ(ma.params, (std::vector<int>{30, 1, 4, 0}));
    EXPECT_EQ(ma.lineFlags, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(obj.GetMainIndicators()[4]->GetParamRecord().params[3], 0);
    EXPECT_EQ(obj.GetMainIndicators()[6]->GetParamRecord().params, (std::vector<int>{2, 2, 9, 0}));
    // Sub charts 0 and 2 in that order; the unknown 104 makes no entry.
    EXPECT_EQ(Ids(obj.GetSubIndicators()), (std::vector<int>{1001, 1004}));
    EXPECT_EQ(obj.GetSubIndicators()[0]->GetParamRecord().lineFlags, (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(obj.GetSubChartCount(), 3) << "the unknown one still takes its sub chart";
    EXPECT_FALSE(obj.IsLastValueChanged(4));

    // A main chart of type 5: sub-chart indicators only.
    s.main.type = 5;
    // A change to s has to be handed over and applied again before the lists show it.
    obj.SetChartSettings(s);
    ASSERT_TRUE(obj.ApplyChartSettings(nullptr));
    EXPECT_TRUE(obj.GetMainIndicators().empty());
    EXPECT_EQ(Ids(obj.GetSubIndicators()), (std::vector<int>{1001, 1004}));
    EXPECT_FALSE(obj.IsLastValueChanged(0));

    // No shown sub chart: none.
    s.main.type = 1;
    for (auto& sub : s.subs) sub.shown = false;
    obj.SetChartSettings(s);
    ASSERT_TRUE(obj.ApplyChartSettings(nullptr));
    EXPECT_TRUE(obj.GetSubIndicators().empty());
    EXPECT_FALSE(obj.SetMainIndicators(nullptr, nullptr));
    EXPECT_FALSE(obj.AddSubIndicator(nullptr, static_cast<const KChartSubChart*>(nullptr)));
    // A hidden sub chart is a success that adds nothing, unlike the null settings above, which
    // fail.
    const KChartSubChart hidden = Sub(1001, false);
    EXPECT_TRUE(obj.AddSubIndicator(nullptr, &hidden));
    EXPECT_TRUE(obj.GetSubIndicators().empty());
}

TEST(ChartSettingsToIndicators, TheDefaultChartHasThreeAveragesAndTheVolume) {
    CTAObj obj;
    // No settings are handed over first, so the lists come from the engine's own defaults.
    ASSERT_TRUE(obj.ApplyChartSettings(nullptr));
    EXPECT_EQ(Ids(obj.GetMainIndicators()), (std::vector<int>{3001, 3002, 3003}));
    ASSERT_EQ(Ids(obj.GetSubIndicators()), (std::vector<int>{2001}));
    EXPECT_EQ(obj.GetSubIndicators()[0]->GetParamRecord().lineFlags, (std::vector<int>{1, 1, 0, 0}));
}

using charttest::ChartMarket;

TEST_F(ChartMarket, SubChartTextsByIndicator) {
    Open(20240605);
    win32ui::EnsureTestApplication();
    CString commodity;
    key.GetFieldString(184, commodity);
    KChartSubChart s = Sub(37, true);
    s.paramText = "2330.TW";
    // The global stock manager is not set yet, so there is nothing to look the symbol up in.
    EXPECT_EQ(CTAObj::GetSubChartParamText(&s, &key), "2330.TW") << "without a symbol table the text stands";
    // With the stock manager's symbol table: the symbol and its kind.
    CWnd holder;
    // The manager's notify window needs a parent, so this window is made before the manager starts
    // and destroyed after it is gone.
    ASSERT_TRUE(holder.CreateEx(0, nullptr, "holder", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    auto mgr = std::make_unique<CStockMgr>();
    // A bare pointer to what mgr owns; it has to be cleared before mgr is destroyed.
    g_pStockMgr = mgr.get();
    ASSERT_TRUE(mgr->CreateNotifyWnd(&holder));
    mgr->SetUserDataFolder(home.str().c_str());
    ASSERT_TRUE(mgr->Init());
    int kind = 0;
    // The kind is read from the table rather than written here, so the expected text follows the
    // symbol data.
    ASSERT_TRUE(mgr->LookUpSymbolGetInt(110, "2330.TW", "", &kind));
    EXPECT_EQ(CTAObj::GetSubChartParamText(&s, &key), CString("2330.TW,") + CString(std::to_string(kind).c_str()));
    // The ",1" already in the text is replaced, not kept: the result has one comma, followed by
    // the table's kind.
    s.paramText = "2330.TW,1";
    EXPECT_EQ(CTAObj::GetSubChartParamText(&s, &key), CString("2330.TW,") + CString(std::to_string(kind).c_str()));
    s.paramText = "NO.SUCH";
    EXPECT_TRUE(CTAObj::GetSubChartParamText(&s, &key).IsEmpty()) << "a symbol the table does not know";
    s.paramText = "";
    EXPECT_TRUE(CTAObj::GetSubChartParamText(&s, &key).IsEmpty()) << "no compared symbol, no lookup";
    // Cleared before Fini so that no lookup can reach a manager that is shutting down. The checks
    // after this run without a symbol table again.
    g_pStockMgr = nullptr;
    mgr->Fini();
    mgr.reset();
    holder.DestroyWindow();
    s.indicatorId = 38;
    s.paramText = "CODE1";
    EXPECT_EQ(CTAObj::GetSubChartParamText(&s, &key), "CODE1");
    // These ids ignore paramText, still "CODE1" here, and take string field 184 of the symbol
    // instead.
    for (int id : {217, 219, 236}) {
        s.indicatorId = id;
        EXPECT_EQ(CTAObj::GetSubChartParamText(&s, &key), commodity) << id;
    }
    for (int id : {218, 1001, 101}) {
        s.indicatorId = id;
        EXPECT_TRUE(CTAObj::GetSubChartParamText(&s, &key).IsEmpty()) << id;
    }
    EXPECT_TRUE(CTAObj::GetSubChartParamText(nullptr, &key).IsEmpty());
}

TEST_F(ChartMarket, ServerDataOfTheSubChartsIsSubscribed) {
    Open(20240605);
    EXPECT_FALSE(obj.AddTADataTypes(&key)) << "no chart settings";
    KChartSettings s;
    // 101 and 22 both use server data type 17, while 2001 has none.
    s.subs = {Sub(101, true), Sub(2001, true), Sub(22, true), Sub(0, false)};
    obj.SetChartSettings(s);
    EXPECT_FALSE(obj.AddTADataTypes(&key)) << "four sub charts of six";
    EXPECT_FALSE(obj.AddTADataTypes(nullptr));
    while (s.subs.size() < 6) s.subs.push_back(Sub(1001, false));
    // The list has been filled up to six with hidden entries, which is the number of sub charts
    // the call requires.
    obj.SetChartSettings(s);
    EXPECT_TRUE(obj.AddTADataTypes(&key));
    // Undoes the subscription made just above, so the key is left without it.
    EXPECT_TRUE(obj.RemoveTADataTypes(&key));
}

TEST(ServerSeriesTables, DataTypesRecordKindsAndPeriodEnds) {
    const struct {
        int id, type, kind;
    } cases[] = {{1, 1, 5},     {41, 2, 4},    {101, 17, 3},  {105, 17, 3},  {103, 60, 5},   {106, 60, 5},
                 {22, 17, 3},   {201, 28, 2},  {213, 40, 2},  {214, 23, 2},  {237, 22, 0},   {47, 67, 4},
                 {53, 73, 4},   {3017, 74, 2}, {224, 82, 3},  {2007, 59, 2}, {2008, 19, 3},  {218, 75, 2},
                 {227, 78, 5},  {104, 0, 0},   {1001, 0, 0},  {2001, 0, 0},  {39, 57, 2},    {54, 14, 4}};
    // Type 0 marks an id without a server series. The kind is looked up separately: 237 has type
    // 22 but kind 0.
    for (const auto& c : cases) {
        EXPECT_EQ(CTAObj::GetTADataType(c.id), c.type) << c.id;
        EXPECT_EQ(CTAObj::GetTARecordKind(c.id), c.kind) << c.id;
    }
    // Week kinds: the Saturday of the week; month kinds: the last Saturday
    // before the 31st day after the month's first (August 2024 begins on a
    // Thursday); others the date itself.
    EXPECT_EQ(CTAObj::GetPeriodEndDate(9, 20240605), 20240608);
    EXPECT_EQ(CTAObj::GetPeriodEndDate(12, 20240609), 20240615) << "Sunday begins a week";
    // The 31st day after 1 July is 1 August, a Thursday, and the last Saturday before it is 27
    // July.
    EXPECT_EQ(CTAObj::GetPeriodEndDate(10, 20240715), 20240727);
    // The period end can lie before the date asked for: 31 July still belongs to the period ending
    // on the 27th.
    EXPECT_EQ(CTAObj::GetPeriodEndDate(13, 20240731), 20240727);
    EXPECT_EQ(CTAObj::GetPeriodEndDate(8, 20240605), 20240605);
    EXPECT_EQ(CTAObj::GetPeriodEndDate(2, 20240605), 20240605);
}

TEST(ServerSeriesTables, IntradayBarsMatchNoRecord) {
    CTAObj obj;
    obj.SetFrequency(2);
    std::vector<QVHistData> bars(3);
    for (int i = 0; i < 3; ++i) {
        // The bars carry the same date as the records below, so a match by date alone would copy
        // their values and fail the test.
        bars[static_cast<size_t>(i)].tradeDate = 20240605;
        bars[static_cast<size_t>(i)].time = 90100 + 100 * i;
    }
    obj.AddSeries(nullptr, 0, nullptr, bars.data(), 3, 0, 3, 3, 0, 0, 0);
    struct {
        int32_t date, pad;
        double v;
    } recs[2] = {{20240605, 0, 1.0}, {20240605, 0, 2.0}};
    std::vector<char> out;
    obj.AlignTAData(nullptr, recs, 2, 1, &out);
    // The output has one 16-byte record for each bar, 48 bytes in all; all zero means date 0,
    // which is an empty slot.
    ASSERT_EQ(out.size(), 3 * sizeof recs[0]);
    for (char c : out) ASSERT_EQ(c, 0);
}

TEST_F(ChartMarket, ServerDataIsRefusedOnlyForMarginsOfExchanges8And9) {
    Open(20240605);
    CTAObj engine;
    EXPECT_FALSE(engine.IsTADataAllowed(nullptr, 101));
    EXPECT_TRUE(engine.IsTADataAllowed(&key, 101));
    // The expected answer is worked out from the symbol's own exchange, so the check holds
    // whichever exchange that is.
    EXPECT_EQ(engine.IsTADataAllowed(&key, 3), key.GetExchID() != 8 && key.GetExchID() != 9);
    EXPECT_FALSE(engine.LoadTAData(nullptr, 101, ""));
    EXPECT_FALSE(engine.RefreshDataSeries(nullptr));
    EXPECT_TRUE(engine.RefreshDataSeries(&key)) << "no server series: nothing to refresh";
}

TEST_F(ChartMarket, AveragesShareTheFirstTitleLineAndTheBandTakesTheNext) {
    Open(20240605);
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    KChartSettings s;
    s.main.maShown[3] = false;
    s.main.bBand = true;
    s.main.sar = true;
    obj.SetChartSettings(s);
    CColorSet colors;
    ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
    ASSERT_TRUE(colors.SelectPreset(0));
    Chart(8, 80);
    // The colours and the settings go in after the chart has its series and before the indicators
    // are calculated and drawn.
    obj.SetColorSet(&colors);
    ASSERT_TRUE(obj.ApplyChartSettings(&key));
    // The calculation takes the last index itself, hence the count less one.
    const int to = obj.GetPriceSeries()->GetDataCount() - 1;
    ASSERT_TRUE(obj.CalcMainChartIndicators(&key, 0, to));
    ASSERT_EQ(Ids(obj.GetMainIndicators()), (std::vector<int>{3001, 3002, 3003, 3011, 3012}));
    CMemDC mem;
    CDC* dc = mem.GetDC(900, 400);
    // Drawing is what records the title items that the loop reads back, so it has to come first.
    obj.DrawMainChart(dc, &key, RECT{0, 0, 900, 400});
    std::vector<RECT> first;   // each overlay's first title item
    for (const auto& ind : obj.GetMainIndicators()) {
        std::vector<TATitleItem> items;
        ind->GetDrawnTitleItems(&items);
        ASSERT_FALSE(items.empty()) << ind->GetId();
        first.push_back(items.front().rect);
        std::vector<TATitleItem> last;
        ind->GetDrawnTitleItems(&last);
        // Entries 2 and 3 are the second and third averages. The entry just pushed is at size - 1,
        // so the average before it is at size - 2.
        if (first.size() >= 2 && first.size() <= 3) {
            // Two digit widths after the titles of the average before.
            std::vector<TATitleItem> before;
            obj.GetMainIndicators()[first.size() - 2]->GetDrawnTitleItems(&before);
            const int gap = first.back().left - before.back().rect.right;
            EXPECT_GT(gap, 6) << ind->GetId();
            EXPECT_EQ(first.back().top, first[0].top);
        }
    }
    // Title lines are one text height plus 2 pixels apart; the three averages share the first, so
    // the band is one step down and the stop-and-reverse two.
    const int h = first[0].bottom - first[0].top;
    EXPECT_EQ(first[3].top, first[0].top + h + 2) << "the band on the second line";
    EXPECT_EQ(first[4].top, first[0].top + 2 * (h + 2)) << "the stop-and-reverse on the third";
    EXPECT_EQ(first[3].left, first[0].left);
    RECT io{};
    // The rectangle leaves out the price scale on the right, while the drawing above was given the
    // full width.
    obj.CalcMainChartTitleRect(dc, &key, RECT{0, 0, 900 - CTAObj::kScaleWidth, 384}, &io);
    EXPECT_EQ(io.top, first[0].top);
    EXPECT_GE(io.bottom, first[4].bottom);
    // A sub chart beyond the configured ones covers nothing.
    RECT out{1, 1, 2, 2};
    obj.CalcSubChartTitleRect(dc, &key, RECT{0, 0, 600, 100}, 5, &out);
    EXPECT_TRUE(IsRectEmpty(&out));
    // The picture is written only when this variable names a directory, so a normal run leaves no
    // file behind.
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        CDC copy;
        copy.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(900, 400, 1, 32, nullptr);
        CBitmap* prev = copy.SelectObject(&bmp);
        copy.BitBlt(0, 0, 900, 400, dc, 0, 0, SRCCOPY);
        // GDI wants a bitmap out of the device context before its bits are read, so the old one is
        // selected back before saving.
        copy.SelectObject(prev);
        EXPECT_TRUE(SaveDIB((std::string(dir) + "/overlay_titles.bmp").c_str(), &bmp));
    }
}

// Counts its full and incremental computations.
class Counting : public CTAIndicator {
public:
    Counting(int id, CTAObj* owner) : CTAIndicator(TAIndicatorParam(id, 1, "", {1}, {}), owner) {}
    // Reports success without touching a value; only the count of calls matters.
    BOOL Calculate(CStockKey*, const std::vector<TAKData>*, int, int, int) override {
        ++full;
        return TRUE;
    }
    BOOL CalculateEx(CStockKey*, const std::vector<TAKData>*, int, int, int, int) override {
        ++tail;
        return TRUE;
    }
    int full = 0, tail = 0;
};

TEST_F(ChartMarket, SubChartComputationSkipsWhatItMayNotComputeAndUpdatesTheTail) {
    Open(20240605);
    Chart(8, 40);
    auto local = std::make_shared<Counting>(kUnusedId, &obj);
    auto server = std::make_shared<Counting>(101, &obj);   // its series was never fetched
    // Put first on purpose: if its lack of a series ended the pass, local would never be
    // calculated.
    obj.AddSubIndicator(server);
    obj.AddSubIndicator(local);
    const int to = obj.GetPriceSeries()->GetDataCount() - 1;
    EXPECT_FALSE(obj.CalcSubChartIndicators(&key, 5, 4)) << "to below from";
    ASSERT_TRUE(obj.CalcSubChartIndicators(&key, 0, to));
    EXPECT_EQ(local->full, 1);
    EXPECT_EQ(server->full, 0) << "no server series: skipped, the pass goes on";
    // The last argument is the number of new bars. Only the tail count may rise; a rise in full
    // would mean that the whole series was worked out again.
    ASSERT_TRUE(obj.UpdateSubChartIndicators(&key, 0, to, 1));
    EXPECT_EQ(local->tail, 1) << "the points before the new bar still stand";
    EXPECT_EQ(local->full, 1);
    // Without a symbol nothing may be computed.
    ASSERT_TRUE(obj.CalcSubChartIndicators(nullptr, 0, to));
    EXPECT_EQ(local->full, 1);
    // Overlays: none is TRUE; 3017 without its series is skipped.
    ASSERT_TRUE(obj.CalcMainChartIndicators(&key, 0, to));
    auto cost = std::make_shared<Counting>(3017, &obj);
    auto average = std::make_shared<Counting>(3001, &obj);
    obj.AddMainIndicator(cost);
    obj.AddMainIndicator(average);
    // 3017 needs a server series and 3001 only the bars, so just the average is calculated.
    ASSERT_TRUE(obj.CalcMainChartIndicators(&key, 0, to));
    EXPECT_EQ(cost->full, 0);
    EXPECT_EQ(average->full, 1);
    EXPECT_EQ(obj.GetKData().size(), obj.GetCachedBars().size()) << "the bars from the cache";
}

// The cost line: 10^decimals x the server's value x the multiplier, a gap
// where the value is 0 or the slot empty, points dated without a time; a
// lone value shows as a one-pixel tick, the last index starts no segment.
TEST_F(ChartMarket, CostLineGapsTicksAndPointDates) {
    Open(20240605);
    Chart(8, 40);
    CColorSet colors;
    ASSERT_TRUE(colors.SelectPreset(0));
    obj.SetColorSet(&colors);
    // Built directly and never added to the engine's lists; the owner serves for the colours.
    CTAIndCtrlCost cost(TAIndicatorParam(3017, 1, "", {}, {}), &obj);
    std::vector<TAKData> bars(6);
    // Bar 0 stands alone before a gap, bars 2 and 3 form a segment, and bar 5 is the last, so each
    // way of drawing has its own bar.
    const double values[6] = {12.5, 0.0, 13.0, 13.5, 0.0, 14.0};
    for (int i = 0; i < 6; ++i) {
        bars[static_cast<size_t>(i)].date = 20240601 + i;
        bars[static_cast<size_t>(i)].time = 133000;
        // The server's value reaches the indicator through the bar's extras, not through its
        // prices.
        bars[static_cast<size_t>(i)].extras = {values[i]};
    }
    bars[4].date = 0;
    cost.SetBarCount(6);
    ASSERT_TRUE(cost.AlignValues(&bars, 0, 6));
    ASSERT_TRUE(cost.Calculate(&key, &bars, 6, 5, 0));
    // Dividing by the input gives the combined factor of decimals and multiplier, so neither is
    // written here; bar 2 then has to follow the same factor.
    const double unit = cost.GetValue(0, 0) / 12.5;
    ASSERT_GT(unit, 0.0) << "the symbol's multiplier";
    EXPECT_DOUBLE_EQ(cost.GetValue(2, 0), 13.0 * unit);
    EXPECT_EQ(cost.GetValue(1, 0), kTAMissing) << "a value of 0 is a gap";
    EXPECT_EQ(cost.GetValue(4, 0), kTAMissing) << "an empty slot is a gap";
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(cost.GetPointDate(i), bars[static_cast<size_t>(i)].date) << i;
        // AlignValues had copied the bar's 133000, so the 0 shows that Calculate dates the points
        // anew.
        EXPECT_EQ(cost.GetPoint(i)->GetTime(), 0) << i;
        EXPECT_EQ(cost.GetValue(i, 1), 0.0) << i;
    }
    CMemDC mem;
    CDC* dc = mem.GetDC(300, 100);
    ASSERT_NE(dc, nullptr);
    const COLORREF bg = RGB(1, 2, 3);
    dc->FillSolidRect(0, 0, 300, 100, bg);
    TAChartFrame f;
    f.plot = RECT{0, 0, 300, 100};
    f.slots = 6;
    // The range of 12 to 15 units holds all the values, 12.5 to 14, so no point falls outside the
    // plot.
    f.max = 15.0 * unit;
    f.min = 12.0 * unit;
    cost.Draw(dc, f, 0, 5, 5, 1);
    const COLORREF line = cost.GetColor(223);
    // If the line colour equalled the background, the pixel checks below would prove nothing.
    ASSERT_NE(line, bg);
    // Uses the frame's own mapping from bar and value to pixel, so the check does not depend on
    // the plot size.
    auto at = [&](int bar) { return dc->GetPixel(f.BarX(bar), f.ValueY(values[bar] * unit)); };
    EXPECT_EQ(at(0), line) << "a lone value: a tick";
    EXPECT_EQ(at(2), line) << "a segment to the next value";
    const int mx = (f.BarX(2) + f.BarX(3)) / 2, my = (f.ValueY(13.0 * unit) + f.ValueY(13.5 * unit)) / 2;
    bool crossed = false;
    // One pixel either way allows for rounding in the midpoint and in the line.
    for (int dy = -1; dy <= 1; ++dy) crossed = crossed || dc->GetPixel(mx, my + dy) == line;
    EXPECT_TRUE(crossed) << "the segment between bars 2 and 3";
    // Bar 5 does hold a value, 14, but bar 4 before it is a gap, so no segment reaches it either.
    EXPECT_EQ(at(5), bg) << "the last index starts nothing";
}

} // namespace

