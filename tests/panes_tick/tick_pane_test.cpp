// The tick pane in a pane frame on the simulated exchange: the sub-mode
// lists it offers, the children it tells about quote notifications, the price
// of its title at the daily limit, and its pictures.
#include "tick_pane_fixture.h"

#include "win32/wndtest.h"

#include <cstdio>
#include <cstdlib>

using namespace ticktest;

namespace {

class TickPane : public TickPaneFixture {};

TEST_F(TickPane, OffersTheSubModesOfItsLayout) {
    struct Case {
        int layout;
        std::vector<UINT> expected;
    } cases[] = {{4, {3}}, {2, {2, 3}}, {1, {1, 2, 3}}};
    for (const Case& c : cases) {
        ASSERT_TRUE(MakePane("2330.TW", c.layout, true)) << c.layout;
        EXPECT_EQ(pane->GetAllowedKinds(), c.expected) << "layout " << c.layout;
        EXPECT_EQ(pane->GetAllowedKind(9), 9) << "past the end gives the index itself";
        TearDownPane();
    }
}

TEST_F(TickPane, KindsStillToComeAreNeverOffered) {
    ASSERT_TRUE(MakePane("2330.TW", 1, false));
    EXPECT_TRUE(pane->GetAllowedKinds().empty());
    EXPECT_EQ(pane->GetChildClass(0), nullptr);
    EXPECT_EQ(pane->GetChildClass(50), nullptr);
    EXPECT_EQ(pane->GetChildClass(51), nullptr);
    EXPECT_EQ(pane->GetChildClass(10), pane->GetChildClass(44));
    // The pending child still holds the sub-mode place of the layout.
    ASSERT_NE(pane->GetChildAt(0), nullptr);
    EXPECT_EQ(pane->GetPositionKind(0), 1);
    EXPECT_FALSE(pane->GetChildAt(0)->IsAvailable());
}

TEST_F(TickPane, ATradeRepaintsTheShownChildrenAndAnotherSymbolsDoesNot) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    CStockKey other("2317.TW");   // a second subscription, so that its trades are announced too
    ASSERT_TRUE(other.IsBound());
    for (int p = 0; p < 3; ++p) ASSERT_NE(pane->GetChildAt(p), nullptr) << p;

    clock.Advance(5000);
    relayed.clear();
    VDPump();
    std::vector<unsigned char> own, foreign;
    int ownKind = 0, foreignKind = 0;
    for (auto& [code, bytes] : relayed) {
        if (code < VDS_QUOTE || code > VDS_TICK) continue;
        const std::string id(reinterpret_cast<const char*>(bytes.data()));
        if (id == "2330.TW" && own.empty()) own = bytes, ownKind = code;
        if (id == "2317.TW" && foreign.empty()) foreign = bytes, foreignKind = code;
    }
    ASSERT_FALSE(own.empty());
    ASSERT_FALSE(foreign.empty());

    auto validateAll = [&] {
        for (int p = 0; p < 3; ++p) pane->GetChildAt(p)->ValidateRect(nullptr);
    };
    auto invalidCount = [&] {
        int n = 0;
        for (int p = 0; p < 3; ++p) {
            CRect r;
            if (pane->GetChildAt(p)->GetUpdateRect(&r) && !r.IsRectEmpty()) ++n;
        }
        return n;
    };
    validateAll();
    EXPECT_FALSE(pane->SendMessage(WM_QUOTE_NOTIFY, foreignKind, reinterpret_cast<LPARAM>(foreign.data())));
    EXPECT_EQ(invalidCount(), 0) << "another symbol's trade repaints nothing";
    for (int p = 0; p < 3; ++p) {
        auto* child = static_cast<CCountingChild*>(pane->GetChildAt(p));
        EXPECT_EQ(child->notified, 1) << "every shown child hears it";
        EXPECT_EQ(child->concerned, 0);
    }
    EXPECT_TRUE(pane->SendMessage(WM_QUOTE_NOTIFY, ownKind, reinterpret_cast<LPARAM>(own.data())));
    EXPECT_EQ(invalidCount(), 3) << "the pane's own trade repaints every shown child";
    for (int p = 0; p < 3; ++p) EXPECT_EQ(static_cast<CCountingChild*>(pane->GetChildAt(p))->concerned, 1);
}

TEST_F(TickPane, PriceAtTheDailyLimitIsDrawnInTheLimitBox) {
    // A day on which a listed stock trades at its upper limit, and the time of
    // the first such trade.
    sim::Exchange exchange(kSeed, kDate);
    std::string symbol;
    int date = 0, secs = 0;
    for (int d = kDate, tries = 0; !date && tries < 40; ++tries) {
        for (int i = 0; i < exchange.Count() && !date; ++i) {
            const sim::Instrument& in = exchange.At(i);
            if (in.kind != sim::Kind::Stock || in.exch != 1 || !in.hasLimits || !exchange.IsTradingDay(i, d)) continue;
            const sim::DailyBar bar = exchange.Daily(i, d);
            if (bar.date == 0 || bar.high != bar.limitUp) continue;
            auto tape = exchange.Tape(i, d);
            const auto& trades = tape->trades;
            for (size_t j = 0; j < trades.size(); ++j) {
                // The last trade until a second later is at the limit.
                const bool lastForASecond = j + 1 == trades.size() || trades[j + 1].secs > trades[j].secs + 1;
                if (trades[j].price == tape->limitUp && lastForASecond) {
                    symbol = in.id;
                    date = d;
                    secs = trades[j].secs;
                    break;
                }
            }
        }
        d = exchange.PrevTradingDay(0, d);
    }
    ASSERT_NE(date, 0) << "the simulated market reaches a limit on some day";
    clock.Set(sim::ExchangeMs(date, secs + 1));
    VDPump();
    ASSERT_TRUE(MakePane(symbol.c_str(), 1, false));
    Run(0);
    CStockKey* key = pane->GetStockKey();
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->GetField(48), key->GetField(10)) << symbol << " " << date << " " << secs;

    int text = 0, back = 0;
    CTickPaneWnd::GetTitlePriceColors(key->GetField(48), key->GetField(10), key->GetField(11), key->GetField(6), text,
                                      back);
    EXPECT_EQ(text, 347);
    EXPECT_EQ(back, 31);

    // The title drawn into a memory DC shows the box colour.
    CClientDC screen(pane);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    const CRect title = pane->GetTitleRect();
    ASSERT_FALSE(title.IsRectEmpty());
    bitmap.CreateCompatibleBitmap(&screen, title.right, title.bottom);
    CBitmap* old = mem.SelectObject(&bitmap);
    pane->DrawTitle(&mem, title);
    int boxPixels = 0;
    for (int y = title.top; y < title.bottom; ++y)
        for (int x = title.left; x < title.right; ++x)
            if (mem.GetPixel(x, y) == scheme->GetColor(31)) ++boxPixels;
    mem.SelectObject(old);
    EXPECT_GT(boxPixels, 0);
}

// Pictures of the pane in layouts 1, 4 and 5 when SORVIK_PICS names a folder.
TEST_F(TickPane, Pictures) {
    const char* folder = std::getenv("SORVIK_PICS");
    if (!folder) return;
    for (int layout : {1, 4, 5}) {
        ASSERT_TRUE(MakePane("2330.TW", layout, false));
        Run(1);
        host.ShowWindow(SW_SHOW);
        pane->InvalidateRect(nullptr, TRUE);
        win32ui::PumpMessagesUntil([] { return false; }, 100);
        const std::string path = std::string(folder) + "/tick-pane-layout" + std::to_string(layout) + ".png";
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane->GetSafeHwnd(), path.c_str()));
        TearDownPane();
    }
}

} // namespace
