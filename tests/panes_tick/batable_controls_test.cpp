// The bid/ask detail child's controls of the market statistics: the two
// radio buttons and four market buttons, their commands and settings, and
// the tick kinds each symbol type asks for.
#include "tick_pane_fixture.h"

#include "panes/tick/bidask/tickbatablewnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/stats/tickmatchstatswnd.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"

#include <vector>

using namespace ticktest;

namespace {

using BAW = CTickBATableWnd;

// The control's own visibility (the test host window stays hidden until a
// picture is taken).
bool BaControlShown(CWnd* c) { return c->GetSafeHwnd() && (c->GetStyle() & WS_VISIBLE) != 0; }

TEST(TickBATableData, TickKindsBySymbolType) {
    const struct {
        int type, sub, hk;
        std::vector<int> kinds;
    } cases[] = {
        {1, 0, -1, {3}},
        {2, 0, -1, {2, 33, 34, 35, 36, 37}},
        {6, 0, -1, {2}},
        {9, 0, -1, {2}},
        {11, 0, -1, {2}},
        {8, 0, -1, {}},
        {26, 0, -1, {}},
        {12, 0, -1, {9}},
        {27, 0, -1, {9}},
        {16, 201, 29, {29}},    // a queue sub-type: the Hong Kong mapping of kind 9
        {16, 2, -1, {}},        // no mapping: nothing
        {16, 1, 29, {}},        // other sub-types show the best N from the quote
        {3, 0, -1, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(BAW::TickKindsOf(c.type, c.sub, c.hk), c.kinds) << c.type << "/" << c.sub;
    EXPECT_EQ(BAW::InfoDataOf(12), 1);
    EXPECT_EQ(BAW::InfoDataOf(27), 5);
    EXPECT_EQ(BAW::InfoDataOf(1), 0);
}

class TickBATableControls : public TickPaneFixture {};

TEST_F(TickBATableControls, CommandsStoreTheMarketAndTheUpDownChoice) {
    auto* w = dynamic_cast<BAW*>(ShowSubKind("2330.TW", 7));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetSafeHwnd(), nullptr);
    EXPECT_EQ(w->GetVariant(), 1);
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_NE(data, nullptr);
    // A listed stock's table has no place for them: all six are hidden.
    for (CWnd* c : {static_cast<CWnd*>(&w->GetNoUpDownButton()), static_cast<CWnd*>(&w->GetWithUpDownButton()),
                    static_cast<CWnd*>(&w->GetMarketButton(0)), static_cast<CWnd*>(&w->GetMarketButton(3))}) {
        ASSERT_NE(c->GetSafeHwnd(), nullptr);
        EXPECT_FALSE(BaControlShown(c));
    }
    CString text;
    w->GetNoUpDownButton().GetWindowText(text);
    EXPECT_FALSE(text.IsEmpty()) << "the radio buttons have their captions";

    // The market buttons: the pressed one checked, the others not; stored.
    w->SendMessage(WM_COMMAND, MAKEWPARAM(BAW::kMarketFirstId + 2, BN_CLICKED),
                   reinterpret_cast<LPARAM>(w->GetMarketButton(2).GetSafeHwnd()));
    EXPECT_EQ(w->GetMarket(), 3);
    EXPECT_EQ(data->GetBAMarket(), 3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w->GetMarketButton(i).GetCheck() == BST_CHECKED, i == 2) << i;
    // Pressing the chosen one again re-checks it.
    w->SendMessage(WM_COMMAND, MAKEWPARAM(BAW::kMarketFirstId + 2, BN_CLICKED), 0);
    EXPECT_EQ(w->GetMarketButton(2).GetCheck(), BST_CHECKED);

    // The radio buttons: 1101 checked stores 1, 1102 stores 0.
    w->GetWithUpDownButton().SetCheck(BST_CHECKED);
    w->GetNoUpDownButton().SetCheck(BST_UNCHECKED);
    w->SendMessage(WM_COMMAND, MAKEWPARAM(BAW::kWithUpDownId, BN_CLICKED), 0);
    EXPECT_FALSE(w->GetNoUpDown());
    EXPECT_EQ(data->GetNoUpDown(), 0);
    w->GetNoUpDownButton().SetCheck(BST_CHECKED);
    w->GetWithUpDownButton().SetCheck(BST_UNCHECKED);
    w->SendMessage(WM_COMMAND, MAKEWPARAM(BAW::kNoUpDownId, BN_CLICKED), 0);
    EXPECT_TRUE(w->GetNoUpDown());
    EXPECT_EQ(data->GetNoUpDown(), 1);

    // A new symbol takes the choices back from the settings record.
    data->SetBAMarket(4);
    data->SetNoUpDown(0);
    w->OnSymbolChanged();
    EXPECT_EQ(w->GetMarket(), 4);
    EXPECT_FALSE(w->GetNoUpDown());
    EXPECT_EQ(w->GetWithUpDownButton().GetCheck(), BST_CHECKED);
    EXPECT_EQ(w->GetMarketButton(3).GetCheck(), BST_CHECKED);
    EXPECT_TRUE(w->GetTitleRect().IsRectEmpty());
}

// An index's market statistics place the six controls in the band above the
// grey title box, side by side and inside the window, in both editions; a
// click on a market button or a radio changes the table and is kept.
TEST_F(TickBATableControls, TheIndexTableShowsAndUsesItsControls) {
    const struct {
        sorvik::res::Edition edition;
        const char* picture;
    } editions[] = {{sorvik::res::Edition::Traditional, "tick-batable-index-controls.png"},
                    {sorvik::res::Edition::Simplified, "tick-batable-index-controls-cn.png"}};
    for (const auto& e : editions) {
        sorvik::res::SelectEdition(e.edition);
        auto* w = dynamic_cast<BAW*>(ShowSubKind("TSE.TW", 7));
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->GetSafeHwnd(), nullptr);
        Run(30);
        CTickModeData* data = pane->GetTickModeData(1);
        ASSERT_NE(data, nullptr);
        CRect client;
        w->GetClientRect(&client);
        const CRect box = w->GetMarketTitleBox();
        ASSERT_FALSE(box.IsRectEmpty());
        CWnd* controls[] = {&w->GetNoUpDownButton(), &w->GetWithUpDownButton(), &w->GetMarketButton(0),
                            &w->GetMarketButton(1),  &w->GetMarketButton(2),    &w->GetMarketButton(3)};
        std::vector<CRect> places;
        for (CWnd* c : controls) {
            EXPECT_TRUE(BaControlShown(c));
            CRect r;
            c->GetWindowRect(&r);
            w->ScreenToClient(&r);
            EXPECT_FALSE(r.IsRectEmpty());
            EXPECT_GE(r.left, client.left);
            EXPECT_LE(r.right, client.right);
            EXPECT_GE(r.top, client.top);
            EXPECT_LE(r.bottom, box.top) << "above the title box";
            for (const CRect& other : places) {
                CRect both;
                EXPECT_FALSE(both.IntersectRect(&r, &other)) << "controls side by side";
            }
            places.push_back(r);
        }
        for (int i = 0; i < 4; ++i) EXPECT_EQ(w->GetMarketButton(i).GetCellCount(), 2) << "market " << i + 1 << "'s picture";
        CString caption;
        w->GetNoUpDownButton().GetWindowText(caption);
        EXPECT_STREQ(caption.GetString(), CStrUtil::LoadResourceString(BAW::kStrNoUpDown).GetString());

        // The second market button: the table reads market 2, kept in BAMarket.
        CStockKey* key = w->GetStockKey();
        ASSERT_NE(key, nullptr);
        w->GetMarketButton(1).SendMessage(BM_CLICK, 0, 0);
        EXPECT_EQ(w->GetMarket(), 2);
        EXPECT_EQ(data->GetBAMarket(), 2);
        CString text;
        const int n = key->GetTickCurrentIndex(TICK_STATS_AT_ASK);
        EXPECT_EQ(w->GetMarketStatValue(97, text, FALSE), n > 0 ? key->GetTickField(TICK_STATS_AT_ASK, n - 1, 97) : QV_MISSING);
        // The radio without the limit orders: the bid figures less the limit
        // orders, kept in NoUpDown; the other radio puts them back.
        w->GetNoUpDownButton().SendMessage(BM_CLICK, 0, 0);
        EXPECT_TRUE(w->GetNoUpDown());
        EXPECT_EQ(data->GetNoUpDown(), 1);
        if (n > 0) {
            const int raw = key->GetTickField(TICK_STATS_AT_ASK, n - 1, 40);
            const int limit = key->GetTickField(TICK_STATS_AT_ASK, n - 1, 351);
            EXPECT_EQ(w->GetMarketStatValue(40, text, FALSE), raw == QV_MISSING || limit == QV_MISSING ? QV_MISSING : raw - limit);
        }
        SavePanePicture(e.picture);
        w->GetWithUpDownButton().SendMessage(BM_CLICK, 0, 0);
        EXPECT_FALSE(w->GetNoUpDown());
        EXPECT_EQ(data->GetNoUpDown(), 0);
        w->GetMarketButton(0).SendMessage(BM_CLICK, 0, 0);
        EXPECT_EQ(data->GetBAMarket(), 1);

        // A symbol of another type in the same pane hides them again.
        ASSERT_TRUE(pane->SetSymbol("2330.TW", TRUE, FALSE));
        Run(5);
        for (CWnd* c : controls) EXPECT_FALSE(BaControlShown(c));
        EXPECT_TRUE(w->GetMarketTitleBox().IsRectEmpty());
        TearDownPane();
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

// A symbol type without a table of its own (an index of type 4) is still
// offered the tab, where the window says it has no bid/ask table.
TEST_F(TickBATableControls, ATypeWithoutATableIsOfferedAndSaysSo) {
    auto* w = dynamic_cast<BAW*>(ShowSubKind("TW50.TW", 7));
    ASSERT_NE(w, nullptr);
    Run(5);
    ASSERT_NE(w->GetStockKey(), nullptr);
    EXPECT_EQ(w->GetStockKey()->GetSymbolType(), 4);
    EXPECT_TRUE(w->IsAvailable());
    EXPECT_FALSE(BaControlShown(&w->GetMarketButton(0)));
    EXPECT_TRUE(w->GetMarketTitleBox().IsRectEmpty());
    SavePanePicture("tick-batable-none.png");
}

TEST_F(TickBATableControls, TheMatchStatisticsAreTheSecondVariant) {
    auto* w = dynamic_cast<CTickMatchStatisticsWnd*>(ShowSubKind("TSE.TW", CTickMatchStatisticsWnd::kKind));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetVariant(), 2);
    EXPECT_FALSE(w->GetNoUpDown()) << "the match statistics keep 0";
    // The index's market controls belong to the detail window only.
    EXPECT_FALSE(BaControlShown(&w->GetMarketButton(0)));
    EXPECT_FALSE(BaControlShown(&w->GetNoUpDownButton()));
    // It has no buttons at all, only the scroll bar.
    EXPECT_EQ(w->GetNoUpDownButton().GetSafeHwnd(), nullptr);
    EXPECT_EQ(w->GetMarketButton(0).GetSafeHwnd(), nullptr);
    ASSERT_NE(w->GetScrollBar().GetSafeHwnd(), nullptr);
    EXPECT_EQ(w->GetScrollBar().GetDlgCtrlID(), 7609);
}

} // namespace
