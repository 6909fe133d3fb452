// The extended quote table: its layout kinds, its table, the plan of the
// Hong Kong layout, and the window as a kind of the tick pane on the Hong
// Kong shares that Shanghai trades, on Hong Kong itself and on an A share.
#include "panes/tick/quote/tickquoteexwnd.h"

#include "panes/tick/pane/tickmodesheet.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "tick_pane_fixture.h"
#include "client_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ticktest {
namespace {

using namespace tickquote;
using sorvik::test::ClientPicture;
using W = CTickQuoteExWnd;
using Pairs = std::vector<std::pair<int, int>>;

TEST(QuoteExLayout, KindsBySymbolTypeAndExchange) {
    struct Case {
        int type, sub, exchange;
        bool right;
        int kind;
    } cases[] = {{1, 0, 1, false, 4},  {6, 0, 1, false, 4},  {9, 0, 1, false, 4},  {5, 0, 1, false, 0},
                 {22, 0, 1, false, 0}, {12, 0, 3, false, 5}, {13, 0, 1, false, 2}, {15, 1, 1, false, 3},
                 {15, 2, 1, false, 3}, {15, 3, 1, false, 1}, {2, 0, 1, false, 3},  {11, 0, 12, false, 3},
                 {16, 2, 12, true, 6}, {16, 2, 8, false, 6}, {16, 2, 8, true, 8},  {27, 0, 3, false, 7},
                 {7, 0, 5, false, 1},  {17, 0, 13, false, 1}, {0, 0, 1, false, 0}, {28, 0, 1, false, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ExtendedLayoutKind(c.type, c.sub, c.exchange, c.right), c.kind)
            << c.type << "/" << c.sub << " on " << c.exchange;
}

TEST(QuoteExLayout, TheTableDiffersFromTheMainOneInItsOwnRows) {
    const LayoutTable& ex = ExtendedLayoutTable();
    const LayoutTable& main = MainLayoutTable();
    for (int row = 0; row < kLayoutRows; ++row) {
        if (row == 1 || row == 2 || row == 6 || row == 8 || row == 13 || row == 16 || row == 18 || row == 29) continue;
        for (int i = 0; i < kLayoutIds; ++i) EXPECT_EQ(ex.ids[row][i], main.ids[row][i]) << row << ":" << i;
        EXPECT_EQ(ex.counts[row][0], main.counts[row][0]) << row;
        EXPECT_EQ(ex.counts[row][1], main.counts[row][1]) << row;
    }
    auto has = [](std::span<const int> ids, int f) { return std::find(ids.begin(), ids.end(), f) != ids.end(); };
    for (int row : {6, 8, 13, 18}) {
        EXPECT_TRUE(has(UpperIds(ex, row), 66)) << row;
        EXPECT_FALSE(has(UpperIds(ex, row), 217)) << row;
    }
    for (int f : {14, 96, 15, 206}) EXPECT_FALSE(has(UpperIds(ex, 1), f)) << f;
    EXPECT_EQ(LowerIds(ex, 2).size(), 11u);
    EXPECT_TRUE(has(LowerIds(ex, 2), 119));
    EXPECT_FALSE(has(LowerIds(ex, 2), 115));
    EXPECT_EQ(LowerIds(ex, 16).size(), 2u);
    const std::vector<int> hk(UpperIds(ex, 29).begin(), UpperIds(ex, 29).end());
    EXPECT_EQ(hk, (std::vector<int>{48, 78, 79, 8, 9, 77, 225, 260, 259, 47, 51, 52, 13, 6, 7, 158, 252, 251}));
}

TEST(QuoteExLayout, TheHongKongLayoutFollowsTheBookDepth) {
    const LayoutTable& t = ExtendedLayoutTable();
    struct Case {
        const char* name;
        int sub, depth;
        bool text, single, hide;
        Pairs second, extra;
        bool line;
        int levels;
    } cases[] = {
        {"no attribute", 2, -1, false, false, false, {}, {{130, 186}}, true, 5},
        {"five levels, no line", 2, 5, true, false, true, {}, {{130, 186}}, false, 5},
        {"three levels", 201, 3, true, false, false, {}, {{130, 186}}, true, 3},
        {"other sub-type", 205, 3, true, false, false, {}, {}, true, 3},
        {"no book", 2, 0, true, false, false, {}, {}, true, 0},
        {"attribute without depth", 2, -1, true, false, false, {}, {{130, 186}}, true, 0},
        {"one level", 2, 1, true, false, false, {{252, 0}, {251, 0}}, {}, true, 0},
        {"one level, the single-row symbol", 2, 1, true, true, false, {{17, 27}}, {}, true, 0},
    };
    for (const Case& c : cases) {
        const HongKongPlan plan = PlanHongKong(t, c.sub, c.depth, c.text, c.single, c.hide);
        EXPECT_EQ(plan.upper.size(), 9u) << c.name;
        EXPECT_EQ(plan.upper.front(), std::make_pair(48, 47)) << c.name;
        EXPECT_EQ(plan.second, c.second) << c.name;
        EXPECT_EQ(plan.extra, c.extra) << c.name;
        EXPECT_EQ(plan.extraLine, c.line) << c.name;
        EXPECT_EQ(plan.bookLevels, c.levels) << c.name;
    }
}

class QuoteExWindow : public TickPaneFixture {
protected:
    void TearDown() override {
        QVSSetLoginInfo(28, "", "8");
        TickPaneFixture::TearDown();
    }
    W* Show(const char* symbol) { return dynamic_cast<W*>(ShowSubKind(symbol, W::kKind, 4)); }
    static void Paint(W* w) {
        ClientPicture picture(w);
        w->DrawToDC(&picture.dc(), 1);
    }
    static std::string Text(W* w, int field) {
        const auto* cell = w->FindPaintedCell(field);
        return cell ? std::string(cell->text.GetString()) : std::string("(none)");
    }
};

// With the exchange's level a Hong Kong share of Shanghai shows its deepest
// prices and ten-level totals over its five-level book; without it, the
// Hong Kong layout of the quote table.
TEST_F(QuoteExWindow, HongKongSharesOfShanghaiShowTheirBookFigures) {
    QVSSetLoginInfo(28, "68", "8");
    const std::vector<int> offered = tickmodesheet::RotationKinds(false);
    EXPECT_NE(std::find(offered.begin(), offered.end(), W::kKind), offered.end()) << "on the settings' rotation page";
    W* w = Show("00700.SH");
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 12; ++i) Run(5);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    int kind = 0;
    ASSERT_TRUE(w->GetDrawStyle(key, kind));
    EXPECT_EQ(kind, W::kHongKongKind);
    Paint(w);
    for (int field : {251, 252}) {
        CString expected;
        key->GetFieldString(field, expected, 0);
        EXPECT_EQ(Text(w, field), std::string(expected.GetString())) << field;
    }
    // The deepest prices against the reference, without limit boxes; the
    // totals plain; the five-level totals in brackets.
    const int reference = key->GetField(6);
    for (int field : {251, 252}) {
        const int value = key->GetField(field);
        const auto* cell = w->FindPaintedCell(field);
        ASSERT_NE(cell, nullptr) << field;
        EXPECT_EQ(cell->textEntry, value > reference ? 28 : value < reference ? 29 : 27) << field;
        EXPECT_EQ(cell->boxEntry, -1) << field;
    }
    for (int field : {259, 260}) {
        const int value = key->GetField(field);
        ASSERT_GT(value, 0) << field;
        EXPECT_NE(Text(w, field), "0") << field;
        EXPECT_EQ(w->FindPaintedCell(field)->textEntry, 27);
    }
    for (int field : {106, 107}) EXPECT_EQ(Text(w, field).front(), '(') << field;
    EXPECT_EQ(w->GetFieldLabel(251), CStrUtil::LoadResourceString(62533));
    EXPECT_EQ(w->GetFieldLabel(259), CStrUtil::LoadResourceString(62511));
    EXPECT_TRUE(w->GetFieldLabel(217).IsEmpty());
    EXPECT_EQ(w->GetLastBookLevels(), 5) << "the book of attribute 8";
    EXPECT_NE(w->FindPaintedCell(130), nullptr) << "the lot and currency of a main-board share";
    EXPECT_EQ(w->GetLastBookColumns(), 6) << "volume bars in a wide table";
    SavePanePicture("tick-quoteex-hk-shanghai.png");
    // Narrow, the bars would be under 50 pixels: the four text columns.
    CRect rect;
    w->GetWindowRect(&rect);
    w->GetParent()->ScreenToClient(&rect);
    w->MoveWindow(rect.left, rect.top, 230, rect.Height(), FALSE);
    Paint(w);
    EXPECT_EQ(w->GetLastBookColumns(), 4);
    w->MoveWindow(&rect, FALSE);

    QVSSetLoginInfo(28, "1", "8");
    ASSERT_TRUE(w->GetDrawStyle(key, kind));
    EXPECT_EQ(kind, 6);
    Paint(w);
    EXPECT_EQ(w->FindPaintedCell(251), nullptr) << "the quote table's Hong Kong layout";
    EXPECT_NE(w->FindPaintedCell(48), nullptr);
}

// An A share: kind 4 drawn by the self-measuring painter (its sixteen
// fields, the bar, the book), the values coloured against the reference,
// the missing deepest prices "--".
TEST_F(QuoteExWindow, AnAShareShowsTheMeasuredList) {
    W* w = Show("600000.SH");
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 12; ++i) Run(5);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    Paint(w);
    for (int field : {48, 78, 79, 8, 9, 77, 225, 14, 47, 51, 52, 13, 6, 7, 158, 15})
        EXPECT_NE(w->FindPaintedCell(field), nullptr) << field;
    for (int field : {96, 206}) EXPECT_EQ(w->FindPaintedCell(field), nullptr) << field;
    // The bar sits eight rows and a pixel under the top: the first book
    // row (the header's bid total, 106) starts a row and a pixel under it.
    const auto* first = w->FindPaintedCell(48);
    const auto* header = w->FindPaintedCell(106);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(header, nullptr);
    const int h = first->rect.Height();
    EXPECT_EQ(header->rect.top, first->rect.top + 8 * h + 1 + h + 1);
    const int price = key->GetField(48), reference = key->GetField(6);
    const auto* last = w->FindPaintedCell(48);
    ASSERT_NE(last, nullptr);
    if (price != key->GetField(10) && price != key->GetField(11))
        EXPECT_EQ(last->textEntry, price > reference ? 28 : price < reference ? 29 : 27);
    EXPECT_GT(w->GetLastBookLevels(), 0);
    CString text;
    w->GetFieldValueText(251, text);
    EXPECT_EQ(std::string(text.GetString()), "--");
    w->GetFieldValueText(259, text);
    EXPECT_EQ(std::string(text.GetString()), "0");
    SavePanePicture("tick-quoteex-ashare.png");
}

// A future (type 6): the measured list with field 66 where the shared list
// has 217, which this window has no title for.
TEST_F(QuoteExWindow, AFutureShowsField66InPlaceOf217) {
    W* w = Show("TX00.TF");
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 6; ++i) Run(5);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->GetSymbolType(), 6);
    int kind = 0;
    ASSERT_TRUE(w->GetDrawStyle(key, kind));
    EXPECT_EQ(kind, 4);
    Paint(w);
    EXPECT_NE(w->FindPaintedCell(66), nullptr);
    EXPECT_EQ(w->FindPaintedCell(217), nullptr);
    for (int field : {48, 37, 13}) EXPECT_NE(w->FindPaintedCell(field), nullptr) << field;
    EXPECT_GT(w->GetLastBookLevels(), 0);
    // The room of the marks when columns are measured.
    CClientDC dc(w);
    const int plus = w->GetTextWidth(&dc, 0, "+", FALSE), ss = w->GetTextWidth(&dc, 1, "ss", FALSE);
    ASSERT_GT(plus, 0);
    const struct {
        int field, value, width;
    } marks[] = {{37, 5, plus}, {37, -5, 0}, {37, tickquote::kMissing, 0}, {78, 3, ss}, {78, 0, 0},
                 {79, -2, ss},  {225, tickquote::kMissing, 0}, {13, 7, 0}};
    for (const auto& m : marks) EXPECT_EQ(w->GetMarkWidth(&dc, m.field, m.value), m.width) << m.field << "/" << m.value;
    SavePanePicture("tick-quoteex-future.png");
}

} // namespace
} // namespace ticktest
