// The price-level child of the tick pane: the rows a set of levels gives,
// follow mode, the look of a price cell, and the child on the simulated
// market (its rows, the painting of the current price and of the limit, the
// current price following trades, scrolling and the follow button).
#include "tick_pane_fixture.h"

#include "panes/tick/quote/tickrsinfownd.h"

#include "common/paint/colorset.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace ticktest;

namespace {

CString Deal() { return CStrUtil::LoadResourceString(CTickRSInfoWnd::kStrDealCaption); }

TEST(TickRSInfoRules, EntriesFromLevelsSortHighestFirst) {
    CRSInfoItem entries[CTickRSInfoWnd::kMaxEntries];
    // Levels without a usable price are skipped; equal prices go by label,
    // the greater first (the caption's multibyte text after the ASCII keys).
    const std::vector<std::pair<CString, CString>> levels = {
        {"PHIGH", "605.5"}, {"CDP", "600.00"}, {"AH", "612"}, {"BAD", "abc"}, {"NEG", "-5"}, {"REF", "600"}};
    ASSERT_EQ(CTickRSInfoWnd::FillEntries(entries, levels, 100, 60000, Deal()), 4);
    const struct {
        const char* label;
        int price;
    } want[] = {{"AH", 61200}, {"PHIGH", 60550}, {nullptr, 60000}, {"REF", 60000}, {"CDP", 60000}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(entries[i].m_nPrice, want[i].price) << i;
        EXPECT_EQ(entries[i].m_strLabel, want[i].label ? CString(want[i].label) : Deal()) << i;
    }
    EXPECT_TRUE(entries[5].m_strLabel.IsEmpty());
    // Nothing at all: an empty table.
    EXPECT_EQ(CTickRSInfoWnd::FillEntries(entries, {}, 100, QV_MISSING, CString()), -1);
    // More levels than fit: the first 29 in delivery order and the current price.
    std::vector<std::pair<CString, CString>> many;
    for (int i = 1; i <= 40; ++i) many.emplace_back(CString("L") + CString(std::to_string(i).c_str()), CString(std::to_string(i).c_str()));
    ASSERT_EQ(CTickRSInfoWnd::FillEntries(entries, many, 1, 35, Deal()), CTickRSInfoWnd::kMaxEntries - 1);
    EXPECT_EQ(entries[0].m_nPrice, 35);
    EXPECT_EQ(entries[1].m_nPrice, 29);
    EXPECT_EQ(entries[29].m_nPrice, 1);
}

TEST(TickRSInfoRules, FollowKeepsTheCurrentPriceInTheMiddle) {
    // 30 entries, 10 rows: the current price at 25, 3 and 28.
    const struct {
        int target, start;
    } cases[] = {{25, 20}, {3, 0}, {28, 20}, {14, 9}};
    for (const auto& c : cases) EXPECT_EQ(CTickRSInfoWnd::CalcFollowStart(c.target, 10, 29), c.start) << c.target;
    EXPECT_EQ(CTickRSInfoWnd::CalcFollowStart(4, 10, 5), 0) << "a table shorter than the view";
}

TEST(TickRSInfoRules, PriceCellLook) {
    // reference 600.00, limits 660.00 and 540.00, current price 605.00
    const struct {
        const char* text;
        const char* above;
        int price;
        bool blank, dashes;
        int textColour, back;
    } cases[] = {
        {"605.00", "610.00", 60500, false, false, 117, 20},   // the current price
        {"605.00", "605.00", 60500, true, false, 27, 20},     // repeats the row above
        {"660.00", "", 66000, false, false, 347, 31},         // upper limit
        {"540.00", "550.00", 54000, false, false, 348, 33},   // lower limit
        {"612.00", "", 61200, false, false, 28, 20},          // above the reference
        {"590.00", "", 59000, false, false, 29, 20},          // below it
        {"600.00", "605.00", 60000, false, false, 27, 20},    // the reference itself
        {"0.00", "", 0, false, true, 27, 20},                 // no price
    };
    for (const auto& c : cases) {
        const CTickRSInfoWnd::PriceLook look = CTickRSInfoWnd::ChoosePriceLook(
            c.text, c.above, "605.00", c.price, 66000, 54000, 60000, "600.00");
        EXPECT_EQ(look.blank, c.blank) << c.text << " under " << c.above;
        EXPECT_EQ(look.dashes, c.dashes) << c.text;
        if (c.blank || c.dashes) continue;
        EXPECT_EQ(look.text, c.textColour) << c.text;
        EXPECT_EQ(look.back, c.back) << c.text;
    }
}

class TickRSInfoChild : public TickPaneFixture {
protected:
    // The pane in layout 2 with the price-level child in the sub-mode place,
    // as the settings sheet's rotation list offers it.
    CTickRSInfoWnd* ShowChild(const char* symbol) { return dynamic_cast<CTickRSInfoWnd*>(ShowSubKind(symbol, 6)); }

    static void ExpectSorted(const CTickRSInfoWnd& w) {
        for (int i = 1; i <= w.GetLastIndex(); ++i)
            EXPECT_LE(CTickRSInfoWnd::CompareRSInfoItems(&w.GetEntry(i - 1), &w.GetEntry(i)), 0) << i;
    }

    // Pixels of `colour` in a rectangle of the child as it paints itself.
    static int CountPixels(CTickRSInfoWnd& w, const CRect& r, COLORREF colour) {
        CMemDC mem;
        CRect client;
        w.GetClientRect(&client);
        CDC* dc = mem.GetDC(client.Width(), client.Height());
        w.DrawToDC(dc, 1);
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += dc->GetPixel(x, y) == colour;
        return n;
    }

};

TEST_F(TickRSInfoChild, ShowsTheLevelsAndPaintsTheCurrentPrice) {
    CTickRSInfoWnd* w = ShowChild("2330.TW");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetSafeHwnd(), nullptr);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    const int levels = key->GetDBItemCount(DB_PRICE_LEVELS, "");
    ASSERT_GT(levels, 0);
    CString caption;
    const int current = CTickRSInfoWnd::GetCurrentPrice(key, caption);
    ASSERT_FALSE(caption.IsEmpty());
    EXPECT_EQ(w->GetLastIndex(), levels) << "every level and the current price";
    ExpectSorted(*w);
    const int at = w->FindEntryByLabel(caption);
    ASSERT_GE(at, 0);
    EXPECT_EQ(w->GetEntry(at).m_nPrice, current);
    EXPECT_TRUE(w->IsFollowing());
    EXPECT_TRUE(w->GetFollowButton().GetState() & BST_PUSHED);
    // Levels show their display names from the level-name table.
    CStringArray names;
    ASSERT_TRUE(CStockKey::GetInfoStringArray(INFO_LEVEL_NAMES, "PHIGH", names));
    ASSERT_GE(w->FindEntryByLabel("PHIGH"), 0);
    EXPECT_EQ(w->GetEntryCaption(w->FindEntryByLabel("PHIGH")), names.GetAt(1));

    // The current price's row: the price in colour 117; the upper limit's
    // row on background 31.
    CClientDC dc(w);
    const CRect body = w->GetTableRect(&dc, FALSE);
    const int rowHeight = w->GetRowHeight(&dc);
    ASSERT_GT(rowHeight, 0);
    ASSERT_GE(body.Height() / rowHeight, w->GetLastIndex() + 1) << "all rows fit";
    ASSERT_EQ(w->GetScrollPosition(), 0);
    auto priceCell = [&](int row) {
        return CRect(body.left, body.top + row * rowHeight, body.left + w->GetPriceWidth(), body.top + (row + 1) * rowHeight);
    };
    CColorSet* scheme = w->GetColorScheme();
    ASSERT_NE(scheme, nullptr);
    EXPECT_GT(CountPixels(*w, priceCell(at), scheme->GetColor(117)), 0);
    const int other = at == 0 ? 1 : 0;
    EXPECT_EQ(CountPixels(*w, priceCell(other), scheme->GetColor(117)), 0);
    const int up = w->FindEntryByLabel("LIMUP");
    ASSERT_GE(up, 0);
    EXPECT_EQ(up, 0) << "the upper limit is the highest level";
    EXPECT_GT(CountPixels(*w, priceCell(up), scheme->GetColor(31)), rowHeight);
    SavePanePicture("tick-rsinfo.png");
}

TEST_F(TickRSInfoChild, CurrentPriceFollowsTrades) {
    CTickRSInfoWnd* w = ShowChild("2330.TW");
    ASSERT_NE(w, nullptr);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    const int rows = w->GetLastIndex();
    bool moved = false;
    const int first = key->GetField(FID_PRICE);
    for (int i = 0; i < 20 && !moved; ++i) {
        Run(30);
        moved = key->GetField(FID_PRICE) != first;
    }
    ASSERT_TRUE(moved) << "the simulated market trades at another price within ten minutes";
    const int at = w->FindEntryByLabel(Deal());
    ASSERT_GE(at, 0);
    EXPECT_EQ(w->GetEntry(at).m_nPrice, key->GetField(FID_PRICE));
    EXPECT_EQ(w->GetLastIndex(), rows) << "one current-price row";
    ExpectSorted(*w);
    SavePanePicture("tick-rsinfo-trades.png");
}

TEST_F(TickRSInfoChild, ScrollingLeavesFollowModeTheButtonBringsItBack) {
    CTickRSInfoWnd* w = ShowChild("2330.TW");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsFollowing());
    // All rows fit: the keys move nothing, yet follow mode ends.
    const int before = w->GetScrollPosition();
    w->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(w->GetScrollPosition(), before);
    EXPECT_FALSE(w->IsFollowing());
    EXPECT_FALSE(w->GetFollowButton().GetState() & BST_PUSHED);
    w->SendMessage(WM_COMMAND, MAKEWPARAM(CTickRSInfoWnd::kFollowButtonId, BN_CLICKED),
                   reinterpret_cast<LPARAM>(w->GetFollowButton().GetSafeHwnd()));
    EXPECT_TRUE(w->IsFollowing());
    EXPECT_TRUE(w->GetFollowButton().GetState() & BST_PUSHED);
}

TEST_F(TickRSInfoChild, ShortViewScrollsAndFollows) {
    // A pane so low that the rows do not fit: the view scrolls to the current
    // price and the keys page through the table.
    if (!MakePane("2330.TW", 2, false, 900, 260)) GTEST_SKIP();
    CTickModeData* data = pane->GetTickModeData(1);
    CUIntArray kinds;
    kinds.Add(3);
    kinds.Add(6);
    data->SetRotatePaneIDs(kinds);
    pane->UpdateTabCtrl();
    ASSERT_TRUE(pane->SetSubMode(6));
    auto* w = dynamic_cast<CTickRSInfoWnd*>(pane->GetChild(6));
    ASSERT_NE(w, nullptr);
    CClientDC dc(w);
    const int visible = w->GetTableRect(&dc, FALSE).Height() / w->GetRowHeight(&dc);
    ASSERT_GT(visible, 0);
    ASSERT_LT(visible, w->GetLastIndex() + 1) << "the table is longer than the view";
    CString caption;
    CTickRSInfoWnd::GetCurrentPrice(w->GetStockKey(), caption);
    const int target = w->FindEntryByLabel(caption);
    EXPECT_EQ(w->GetScrollPosition(), CTickRSInfoWnd::CalcFollowStart(target, visible, w->GetLastIndex()));
    w->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(w->GetScrollPosition(),
              std::max(CTickRSInfoWnd::CalcFollowStart(target, visible, w->GetLastIndex()) - visible + 1, 0));
    EXPECT_FALSE(w->IsFollowing());
    for (int i = 0; i < CTickRSInfoWnd::kMaxEntries; ++i) w->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(w->GetScrollPosition(), w->GetLastIndex() - visible + 1) << "the last page is full";
    SavePanePicture("tick-rsinfo-short.png");
}

TEST_F(TickRSInfoChild, PrintsTheSideColumnAtItsScaledPlace) {
    CTickRSInfoWnd* w = ShowChild("2330.TW");
    ASSERT_NE(w, nullptr);
    CRect client;
    w->GetClientRect(&client);
    const CRect side = w->GetSideColumnRect();
    ASSERT_GE(side.Height(), 16);
    // Painting goes only to the window's own paint DC.
    CMemDC mem;
    CDC* dc = mem.GetDC(client.Width() * 2, client.Height() * 2);
    ASSERT_NE(dc, nullptr);
    const COLORREF marker = RGB(1, 2, 3);
    dc->FillSolidRect(0, 0, client.Width() * 2, client.Height() * 2, marker);
    w->OnDraw(dc);
    EXPECT_EQ(dc->GetPixel(client.Width() / 2, client.Height() / 2), marker);
    // At scale 2 the follow button lies at twice its place; its own place
    // beyond the table keeps the marker.
    w->DrawToDC(dc, 2);
    const CPoint at(side.left * 2 + 8, (side.bottom - 16) * 2 + 8);
    int drawn = 0;
    for (int y = at.y - 4; y < at.y + 4; ++y)
        for (int x = at.x - 4; x < at.x + 4; ++x) drawn += dc->GetPixel(x, y) != marker;
    EXPECT_GT(drawn, 0) << "the button at twice its place";
}

TEST_F(TickRSInfoChild, AnIndexShowsWholePointsAndTheCurrentPriceRow) {
    CTickRSInfoWnd* w = ShowChild("TSE.TW");
    ASSERT_NE(w, nullptr);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->GetSymbolType(), 2);
    // Symbol type 2: the price in hundredths shown as whole points.
    EXPECT_EQ(CTickRSInfoWnd::PriceText(key, 1797283), CString("17973"));
    EXPECT_EQ(CTickRSInfoWnd::PriceText(key, 1797249), CString("17972"));
    CString caption;
    const int current = CTickRSInfoWnd::GetCurrentPrice(key, caption);
    ASSERT_FALSE(caption.IsEmpty());
    const int at = w->FindEntryByLabel(caption);
    ASSERT_GE(at, 0);
    EXPECT_EQ(w->GetEntry(at).m_nPrice, current);
    EXPECT_EQ(CTickRSInfoWnd::GetCurrentPriceText(key).Find('.'), -1);
    SavePanePicture("tick-rsinfo-index.png");
}

} // namespace
