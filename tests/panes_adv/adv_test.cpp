// The advance/decline pane (mode 3): the rules of its table and coordinates,
// the companion and mainland symbols the simulated market serves, the pane on
// the market (series, the shared companion store, notifications, tips) with
// its pictures, and its settings sheet.
#include "pane_fixtures.h"
#include "common/base/qvcpathmgr.h"
#include "pages/modes/advmodedata.h"
#include "pages/records/defaultpanerecord.h"
#include "qvcommon/qvcommon.h"
#include "pages/modes/modeclasstable.h"
#include "panes/adv/advmodesheet.h"
#include "panes/adv/advpanewnd.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "common/base/threadtooltip.h"
#include "win32/commctrl.h"
#include "win32/encoding.h"
#include "win32/wndtest.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>

namespace {

using sorvik::test::AskState;
using sorvik::test::PaneFrameFixture;

std::string S(const CString& s) { return s.GetString(); }
std::string Str(UINT id) { return S(CStrUtil::LoadResourceString(id)); }

TEST(AdvRules, TableRatiosGridAndCoordinates) {
    const std::tuple<int, const char*, int, int, const char*, int, int> kinds[] = {
        {1, "TSE.TW", 1, 1, "TSEADV.TW", 11, 2},     {2, "TSE.TW", 4, 5, "TSEADV.TW", 12, 2},
        {8, "TSE.TW", 8, 8, "TSEADV.TW", 14, 1},     {10, "TSE.TW", 26, 26, "TSEADV.TW", 23, 1},
        {11, "000001.SH", 1, 11, "000001.SH", 1, 2}, {12, "399001.SZ", 1, 11, "399001.SZ", 1, 2},
    };
    for (const auto& [adv, base, p, q, companion, r, curves] : kinds) {
        const AdvKinds* k = CAdvPaneWnd::KindsOf(adv);
        ASSERT_TRUE(k) << adv;
        EXPECT_STREQ(k->base, base);
        EXPECT_EQ(k->p, p);
        EXPECT_EQ(k->q, q);
        EXPECT_STREQ(k->companion, companion);
        EXPECT_EQ(k->r, r);
        EXPECT_EQ(k->curves, curves);
    }
    EXPECT_EQ(CAdvPaneWnd::KindsOf(0), nullptr);
    EXPECT_EQ(CAdvPaneWnd::KindsOf(13), nullptr);
    // AdvID 7 and 8 share one store series; 11 and 12 have none
    EXPECT_EQ(CAdvPaneWnd::SeriesIndexOf(7), CAdvPaneWnd::SeriesIndexOf(8));
    EXPECT_EQ(CAdvPaneWnd::SeriesIndexOf(11), -1);
    EXPECT_EQ(CAdvPaneWnd::SeriesIndexOf(10), 8);

    const int missing = static_cast<int>(0x80000000);
    EXPECT_DOUBLE_EQ(CAdvPaneWnd::Ratio(3, 1), 75.0);
    EXPECT_EQ(CAdvPaneWnd::Ratio(missing, 1), CAdvPaneWnd::kMissing);
    EXPECT_EQ(CAdvPaneWnd::Ratio(0, 0), CAdvPaneWnd::kMissing);

    const std::pair<int, int> grid[] = {{0, 0}, {1, 0}, {2, 1}, {3, 3}, {4, 3}, {5, 5}, {10, 5}, {11, 11}, {40, 11}};
    for (const auto& [capacity, lines] : grid) EXPECT_EQ(CAdvPaneWnd::GridLinesFor(capacity), lines) << capacity;

    const RECT area{10, 20, 110, 120};
    EXPECT_EQ(CAdvPaneWnd::ValueToY(50, 0, 100, area), 71);
    EXPECT_EQ(CAdvPaneWnd::ValueToY(200, 0, 100, area), 21);    // kept inside the top
    EXPECT_EQ(CAdvPaneWnd::ValueToY(-5, 0, 100, area), 119);    // and the bottom
    EXPECT_EQ(CAdvPaneWnd::PosToX(0, 0, 10, area), 11);
    EXPECT_EQ(CAdvPaneWnd::PosToX(10, 0, 10, area), 11 + 96);
    EXPECT_EQ(CAdvPaneWnd::PosToX(5, 0, 10, area), 11 + 48);

    const RECT box{9, 9, 12, 12};
    EXPECT_TRUE(CAdvPaneWnd::SegmentHitsRect(0, 0, 20, 20, box));     // through the box
    EXPECT_FALSE(CAdvPaneWnd::SegmentHitsRect(0, 20, 5, 25, box));    // beside it
    EXPECT_FALSE(CAdvPaneWnd::SegmentHitsRect(0, 0, 5, 5, box));      // the line would, the segment ends short
    EXPECT_TRUE(CAdvPaneWnd::SegmentHitsRect(10, 0, 10, 30, box));    // vertical, across
}

// A pane that no pane frame made ready ignores notifications.
TEST(AdvRules, NotificationBeforeReadyIsIgnored) {
    CAdvPaneWnd pane;
    EXPECT_EQ(pane.OnQuoteNotify(3, 0), 0);
    EXPECT_EQ(pane.OnQuoteNotify(1, 0), 0);
}

class AdvPane : public PaneFrameFixture {
protected:
    void SetUp() override {
        PaneFrameFixture::SetUp();
        for (AdvCompanionStore::Series& s : AdvCompanionStore::Get().series) s.count = 0;
        AdvCompanionStore::Get().dayStamp = 0;
    }
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        PaneFrameFixture::TearDown();
    }
    CAdvPaneWnd* Make(int adv, int type = 2, int width = 560, int height = 300) {
        auto* data = new CAdvModeData;
        data->SetFontSize(12);
        data->SetAdvID(adv);
        data->SetType(type);
        data->Normalize();
        return MakePane<CAdvPaneWnd>(3, data, width, height, "advance/decline pane");
    }
    // The pane's settings with another AdvID (and Type), through the sheet's road.
    static void Switch(CAdvPaneWnd* pane, int adv, int type = 2) {
        CAdvModeData edited;
        edited.Assign(*pane->GetAdvModeData());
        edited.CopyFrom(*pane->GetAdvModeData());
        edited.SetAdvID(adv);
        edited.SetType(type);
        pane->ApplySettings(edited);
    }
    static void Paint(CAdvPaneWnd* pane) {
        pane->Invalidate(FALSE);
        pane->UpdateWindow();
        win32ui::PumpMessagesUntil([] { return false; }, 50);
    }
    void RunSettings(CAdvPaneWnd* pane, const std::function<void(CAdvModeSheet&, HWND)>& act) {
        int runs = 0;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            auto* sheet = dynamic_cast<CAdvModeSheet*>(ev.dialog);
            ASSERT_NE(sheet, nullptr);
            ++runs;
            act(*sheet, ev.hDlg);
            if (!sheet->IsEnded()) win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        });
        pane->SendMessage(WM_COMMAND, CAdvPaneWnd::kCmdSettings, 0);
        win32ui::SetDialogResponder(nullptr);
        EXPECT_EQ(runs, 1);
    }
};

// The companion carries one snapshot row of each kind, taken every second
// from the weighted index's own figures: at a minute's start they equal the
// index's rows of that minute. The mainland indexes trade in two sessions
// and carry their equal-weight line beside every trade.
TEST_F(AdvPane, MarketServesCompanionAndMainlandIndexes) {
    CAdvPaneWnd* pane = Make(1);
    ASSERT_TRUE(pane);
    CStockKey* tse = pane->GetBaseKey();
    CStockKey* adv = pane->GetCompanionKey();
    ASSERT_TRUE(tse && adv);
    EXPECT_EQ(GetPaneClass(3), RUNTIME_CLASS(CAdvPaneWnd));
    const std::pair<int, int> pairs[] = {{12, 4}, {13, 5}, {14, 8}, {15, 19}, {16, 20}, {17, 6}, {18, 7}, {23, 26}};
    for (const auto& [snap, own] : pairs) {
        ASSERT_EQ(adv->GetTickCurrentIndex(snap), 1) << snap;
        EXPECT_EQ(adv->GetTickField(snap, 0, 47), 10 * 3600) << snap;
    }
    // the minute rows of the index at 10:00 and the snapshot of 10:00:00
    auto lastOf = [&](int kind) { return tse->GetTickCurrentIndex(kind) - 1; };
    for (int fid : {54, 55}) EXPECT_EQ(adv->GetTickField(12, 0, fid), tse->GetTickField(4, lastOf(4), fid)) << fid;
    for (int fid : {56, 57, 58}) EXPECT_EQ(adv->GetTickField(17, 0, fid), tse->GetTickField(6, lastOf(6), fid)) << fid;
    for (int fid : {72, 73, 74, 75}) {
        EXPECT_EQ(adv->GetTickField(15, 0, fid), tse->GetTickField(19, lastOf(19), fid)) << fid;
        EXPECT_EQ(adv->GetTickField(14, 0, fid), tse->GetTickField(8, lastOf(8), fid)) << fid;
    }
    EXPECT_EQ(adv->GetTickField(23, 0, 165), tse->GetTickField(6, lastOf(6), 56));
    EXPECT_EQ(adv->GetTickField(11, 0, 48), tse->GetTickField(1, lastOf(1), 48));
    Run(3);
    EXPECT_EQ(adv->GetTickCurrentIndex(11), 1);
    EXPECT_EQ(adv->GetTickField(11, 0, 47), 10 * 3600 + 3);
}

TEST_F(AdvPane, MainlandIndexesHaveTwoSessionsAndAnEqualWeightLine) {
    CTAStockKey sh;
    ASSERT_TRUE(sh.Setup("000001.SH"));
    EXPECT_EQ(sh.GetTradeTime(0), 9301130);
    EXPECT_EQ(sh.GetTradeTime(1), 13001500);
    CAdvPaneWnd* mainland = Make(11);
    ASSERT_TRUE(mainland);
    CStockKey* key = mainland->GetBaseKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(S(key->GetID()), "000001.SH");
    ASSERT_TRUE(key);
    const int trades = key->GetTickCurrentIndex(1);
    EXPECT_GT(trades, 300);   // a row each five seconds from 09:30
    EXPECT_EQ(key->GetTickCurrentIndex(11), trades);
    const double ref = key->GetField(6);
    for (int i : {0, trades / 2, trades - 1}) {
        const double index = key->GetTickField(1, i, 48), line = key->GetTickField(11, i, 48);
        EXPECT_EQ(key->GetTickField(11, i, 47), key->GetTickField(1, i, 47));
        EXPECT_NEAR(line - ref, (index - ref) * 1.3, 1.0) << i;
    }
}

// AdvID 1 on the market: the left chart holds the index's trades, the right
// chart the snapshots since the minute began, one a second; a second pane
// of the same AdvID shows the same store series; a new quote day empties it.
TEST_F(AdvPane, CompanionPointsAreSharedAndFollowTheMinute) {
    CAdvPaneWnd* pane = Make(1);
    ASSERT_TRUE(pane);
    Run(30);
    const int trades = pane->GetBaseKey()->GetTickCurrentIndex(1);
    EXPECT_EQ(pane->GetBaseCount(), trades);
    EXPECT_NEAR(pane->GetBaseValue(0, trades - 1), pane->GetBaseKey()->GetTickField(1, trades - 1, 48) * 0.01, 1e-9);
    EXPECT_EQ(pane->GetBaseValue(1, 0), CAdvPaneWnd::kMissing);
    const int count = pane->GetCompanionCount();
    ASSERT_GE(count, 25);
    EXPECT_LE(count, 31);
    // point 0 is the seed from the index's last trade, then a point a second
    EXPECT_EQ(pane->GetCompanionTime(0), pane->GetBaseKey()->GetTickField(1, trades - 1, 47));
    for (int i = 2; i < count; ++i) EXPECT_EQ(pane->GetCompanionTime(i), pane->GetCompanionTime(i - 1) + 1) << i;
    EXPECT_GE(pane->GetCompanionTime(1), 10 * 3600);
    EXPECT_EQ(pane->GetCompanionTime(count - 1), 10 * 3600 + 30);
    EXPECT_EQ(pane->GetCompanionSlots(), 80);
    const AdvCompanionStore::Series* series = AdvCompanionStore::Get().SeriesOf(1);
    EXPECT_EQ(series->count, count);

    // Past the minute the right chart starts again from the new minute.
    Run(40);
    EXPECT_GE(pane->GetCompanionTime(1), 10 * 3600 + 60);
    EXPECT_EQ(pane->GetCompanionTime(pane->GetCompanionCount() - 1), 10 * 3600 + 70);

    // a snapshot at the time of the last point replaces it
    const int before = series->count;
    pane->AppendCompanionPoint();
    EXPECT_EQ(series->count, before);

    // a newer quote day seen by the check empties the series
    AdvCompanionStore::Get().dayStamp = 19990101;
    pane->CheckCompanionDay();
    EXPECT_EQ(series->count, 0);
}

// Slots reached: a quarter of them goes before the next point; a pane whose
// own count lags behind the store's drops nothing.
TEST_F(AdvPane, FullSlotsDropAQuarterFirst) {
    const std::pair<int, int> cases[] = {{1, 80}, {2, 30}};
    CAdvPaneWnd* pane = Make(1);
    ASSERT_TRUE(pane);
    for (const auto& [advId, slots] : cases) {
        Switch(pane, advId);
        EXPECT_EQ(pane->GetCompanionSlots(), slots);
        AdvCompanionStore::Series* s = AdvCompanionStore::Get().SeriesOf(advId);
        for (int i = 0; i < slots; ++i) AdvCompanionStore::At(*s, i) = {10 * 3600 + i - slots, 50.0 + i, 40.0};
        s->count = slots;
        pane->RefreshCompanionCopy();
        ++s->count;    // another pane appended in between
        pane->DropCompanionPoints(slots / 4);
        EXPECT_EQ(s->count, slots + 1);
        --s->count;
        pane->DropCompanionPoints(slots / 4);
        EXPECT_EQ(s->count, slots - slots / 4);
        EXPECT_EQ(AdvCompanionStore::At(*s, 0).time, 10 * 3600 + slots / 4 - slots);
    }
}

// Settings: another AdvID subscribes its own symbols (AdvID 12 reloads the
// Shenzhen index and has no companion); an AdvID outside 1 to 12 is reset.
TEST_F(AdvPane, AnotherAdvIdTakesItsSymbols) {
    CAdvPaneWnd* pane = Make(3);
    ASSERT_TRUE(pane);
    EXPECT_EQ(S(pane->GetBaseKey()->GetID()), "TSE.TW");
    CAdvModeData edited;
    edited.CopyFrom(*pane->GetAdvModeData());
    edited.SetAdvID(12);
    EXPECT_TRUE(pane->ApplySettings(edited));
    ASSERT_TRUE(pane->GetBaseKey());
    EXPECT_STRCASEEQ(pane->GetBaseKey()->GetID().GetString(), "399001.SZ");
    EXPECT_EQ(pane->GetCompanionKey(), nullptr);
    EXPECT_GT(pane->GetBaseCount(), 0);
    EXPECT_EQ(pane->GetTitleText(), CString((Str(44016) + " " + Str(36004)).c_str()));
    CAdvModeData wrong;
    wrong.SetAdvID(13);
    wrong.SetType(1);
    wrong.Normalize();
    EXPECT_EQ(wrong.GetAdvID(), 1);
    EXPECT_EQ(wrong.GetType(), 2);
}

// Ranges: AdvID 1 starts from two percent round the previous close; the
// ratio charts' left side is always 0 to 100; AdvID 11's percent scale
// holds every minute.
TEST_F(AdvPane, RangesAndScales) {
    CAdvPaneWnd* pane = Make(1);
    ASSERT_TRUE(pane);
    pane->InitRanges(TRUE, FALSE);
    const int p = pane->GetBaseKey()->GetField(6) / 100;
    double lo = 0, hi = 0;
    pane->GetBaseRange(&lo, &hi);
    EXPECT_DOUBLE_EQ(lo, p - p * 0.02);
    EXPECT_DOUBLE_EQ(hi, p + p * 0.02);
    // too low for two lines of text: nothing is rounded
    EXPECT_EQ(pane->ScaleBaseAxis(10, 2), 0);

    Switch(pane, 2);
    EXPECT_GT(pane->ScaleBaseAxis(200, 2), 0);
    pane->GetBaseRange(&lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);

    Switch(pane, 11);
    CAdvPaneWnd* sh = pane;
    Paint(sh);
    ASSERT_GT(sh->GetMinutes().size(), 20u);
    EXPECT_GE(sh->GetPercentSpan(), 1);
    sh->GetBaseRange(&lo, &hi);
    for (const AdvMinuteRecord& r : sh->GetMinutes()) {
        EXPECT_GE(r.index, lo);
        EXPECT_LE(r.index, hi);
        EXPECT_GT(r.volume, 0);
    }
    EXPECT_EQ(sh->GetSlotCount(), 241);
}

// Tips: a point under the cursor names the chart, its time and value; AdvID
// 7 shows its values in ten thousands; where AdvID 11's two lines meet at a
// minute both texts show, one a line.
TEST_F(AdvPane, TipsNameTheChartTimeAndValue) {
    CAdvPaneWnd* pane = Make(1);
    ASSERT_TRUE(pane);
    Run(10);
    Paint(pane);
    const int last = pane->GetCompanionCount() - 1;
    ASSERT_GE(last, 0);
    CRect area = pane->GetRightArea();
    CRect main = area;
    main.bottom = area.bottom - area.Height() / 3;
    double lo = 0, hi = 0;
    pane->GetCompanionRange(&lo, &hi);
    const CPoint at(CAdvPaneWnd::PosToX(last, 0, pane->GetCompanionSlots(), area) + 1,
                    CAdvPaneWnd::ValueToY(pane->GetCompanionValue(0, last), lo, hi, main));
    TOOLINFO info{};
    const INT_PTR id = pane->OnToolHitTest(at, &info);
    EXPECT_EQ(id, CAdvPaneWnd::kHitRight0 + last);
    const std::string text = S(pane->GetToolText(static_cast<UINT_PTR>(id)));
    EXPECT_EQ(text.find(Str(44005)), 0u) << text;
    EXPECT_NE(text.find("10:00:10"), std::string::npos) << text;

    Switch(pane, 7);
    AdvCompanionStore::Series* s = AdvCompanionStore::Get().SeriesOf(7);
    s->count = 1;
    AdvCompanionStore::At(*s, 0) = {10 * 3600, 123456789, 0};
    pane->RefreshCompanionCopy();
    EXPECT_EQ(S(pane->GetCompanionTipText(0, 0)), Str(44011) + " 10:00:00  12345.68 " + Str(39105));
    AdvCompanionStore::At(*s, 0).value1 = 0;
    pane->RefreshCompanionCopy();
    EXPECT_TRUE(pane->GetCompanionTipText(0, 0).IsEmpty());

    Switch(pane, 11);
    CAdvPaneWnd* sh = pane;
    const std::string both = S(sh->GetToolText(CAdvPaneWnd::kHitBoth + 0));
    EXPECT_EQ(both.find(Str(44017)), 0u) << both;
    EXPECT_NE(both.find(" \r\n" + Str(44015)), std::string::npos) << both;
    EXPECT_NE(S(sh->GetToolText(CAdvPaneWnd::kHitLeft1 + 0)).find(Str(39101)), std::string::npos);
}

// The context menu offers the title switch, the font steps and the
// settings (the restore command only on a system page); a chosen command
// reaches the pane's own handler.
TEST_F(AdvPane, ContextMenuCommandsReachThePane) {
    CAdvPaneWnd* pane = Make(1);
    ASSERT_TRUE(pane);
    CMenu holder;
    CMenu* popup = pane->BuildContextMenu(holder);
    ASSERT_TRUE(popup);
    std::vector<UINT> ids;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i)
        if (const UINT id = popup->GetMenuItemID(i); id != 0) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<UINT>{7502, 6105, 6106, 6107, 6115}));

    CAdvModeData* settings = pane->GetAdvModeData();
    const int title = settings->GetShowTitle();
    pane->RunMenuCommand(CAdvPaneWnd::kCmdToggleTitle);
    EXPECT_NE(settings->GetShowTitle(), title);
    EXPECT_EQ(AskState(pane, CAdvPaneWnd::kCmdToggleTitle).checked, settings->GetShowTitle() ? 1 : 0);
    const int size = settings->GetFontSize();
    pane->RunMenuCommand(6105);
    EXPECT_GT(settings->GetFontSize(), size);
    pane->RunMenuCommand(6106);
    EXPECT_EQ(settings->GetFontSize(), size);
}

// A right chart narrower than 80 pixels fits its points: AdvID 2 with 25
// points draws and hits them over 25 slots. Nothing is hit on the way from
// the client's corner to the first point, where no line is drawn.
TEST_F(AdvPane, NarrowRightChartHitsItsPointsWhereDrawn) {
    CAdvPaneWnd* pane = Make(2, 1, 120, 220);
    ASSERT_TRUE(pane);
    AdvCompanionStore::Series* s = AdvCompanionStore::Get().SeriesOf(2);
    for (int i = 0; i < 25; ++i) AdvCompanionStore::At(*s, i) = {10 * 3600 + i, 40.0 + (i % 5), 60.0 - (i % 3)};
    s->count = 25;
    pane->RefreshCompanionCopy();
    Paint(pane);
    const CRect area = pane->GetRightArea();
    ASSERT_LT(area.Width(), 80);
    ASSERT_GT(area.Width(), 25);
    int slots = 0, first = -1;
    pane->GetCompanionPositions(&slots, &first);
    EXPECT_EQ(slots, 25);
    EXPECT_EQ(first, 0);
    double lo = 0, hi = 0;
    pane->GetCompanionRange(&lo, &hi);
    // a point's own segment runs from the point before it
    auto at = [&](int i) {
        return CPoint(CAdvPaneWnd::PosToX(i, 0, slots, area),
                      CAdvPaneWnd::ValueToY(pane->GetCompanionValue(1, i), lo, hi, area));
    };
    EXPECT_EQ(pane->OnToolHitTest(at(24), nullptr), CAdvPaneWnd::kHitRight1 + 24);
    for (int i : {1, 12, 23}) {
        const CPoint mid((at(i - 1).x + at(i).x) / 2, (at(i - 1).y + at(i).y) / 2);
        EXPECT_EQ(pane->OnToolHitTest(mid, nullptr), CAdvPaneWnd::kHitRight1 + i) << i;
    }
    const CPoint p0(CAdvPaneWnd::PosToX(0, 0, slots, area),
                    CAdvPaneWnd::ValueToY(pane->GetCompanionValue(0, 0), lo, hi, area));
    ASSERT_GT(p0.y, 20);
    EXPECT_EQ(pane->OnToolHitTest(CPoint(p0.x / 2, p0.y / 2), nullptr), -1);
    SavePicture(pane->m_hWnd, "adv-pane-2-narrow.png");
}

// The back bitmap grows with the client in each direction and never shrinks.
TEST_F(AdvPane, BackBitmapOnlyGrows) {
    CAdvPaneWnd* pane = Make(3, 2, 400, 300);
    ASSERT_TRUE(pane);
    Paint(pane);
    const CSize first = pane->GetBackBitmapSize();
    EXPECT_GE(first.cx, 400 - 8);
    pane->SetWindowPos(nullptr, 0, 0, first.cx + 100, first.cy - 100, SWP_NOZORDER | SWP_NOMOVE);
    Paint(pane);
    const CSize grown = pane->GetBackBitmapSize();
    EXPECT_EQ(grown.cx, first.cx + 100);
    EXPECT_EQ(grown.cy, first.cy);
}

// Type 2 cuts the left chart out of the band after the left axis: 200
// pixels from a band of 305, else the right chart keeps its last 100
// pixels, and below 125 the two halves; 4 pixels between them.
TEST_F(AdvPane, TypeTwoCutsTheLeftChartOutOfTheBand) {
    CAdvPaneWnd* pane = Make(2, 2, 700, 260);
    ASSERT_TRUE(pane);
    int seen = 0;
    for (int width : {700, 330, 150}) {
        pane->SetWindowPos(nullptr, 0, 0, width, 260, SWP_NOZORDER | SWP_NOMOVE);
        Paint(pane);
        const CRect left = pane->GetLeftArea(), right = pane->GetRightArea();
        const int band = right.right - left.left;
        if (band >= 305) {
            seen |= 1;
            EXPECT_EQ(left.Width(), 200) << width;
            EXPECT_EQ(right.left, left.left + 204) << width;
        } else if (band >= 125) {
            seen |= 2;
            EXPECT_EQ(right.Width(), 100) << width;
        } else {
            seen |= 4;
            EXPECT_EQ(right.left, 4 + (right.right - 4) / 2) << width;
        }
        EXPECT_EQ(left.right, right.left - 4) << width;
        EXPECT_EQ(left.top, right.top);
        EXPECT_EQ(left.bottom, right.bottom);
    }
    EXPECT_EQ(seen, 7);
}

// Printing draws through the off-screen context and copies the picture
// into the given one.
TEST_F(AdvPane, PrintCopiesThePicture) {
    CAdvPaneWnd* pane = Make(1, 2, 400, 260);
    ASSERT_TRUE(pane);
    Paint(pane);
    CRect client;
    pane->GetClientRect(&client);
    CClientDC window(pane);
    CDC target;
    ASSERT_TRUE(target.CreateCompatibleDC(&window));
    CBitmap bits;
    ASSERT_TRUE(bits.CreateCompatibleBitmap(&window, client.Width(), client.Height()));
    CBitmap* old = target.SelectObject(&bits);
    target.FillSolidRect(&client, RGB(1, 2, 3));
    pane->Print(&target, CPoint());
    const CRect right = pane->GetRightArea();
    EXPECT_EQ(target.GetPixel(right.CenterPoint().x, right.bottom - 3), scheme.get()->GetColor(41));
    EXPECT_EQ(target.GetPixel(client.right - 1, 1), scheme.get()->GetColor(20));
    target.SelectObject(old);
}

TEST_F(AdvPane, PicturesWithLiveData) {
    const std::tuple<int, int, const char*> cases[] = {
        {1, 2, "adv-pane-1.png"}, {2, 2, "adv-pane-2.png"}, {6, 1, "adv-pane-6-type1.png"},
        {9, 2, "adv-pane-9.png"}, {11, 2, "adv-pane-11.png"}};
    CAdvPaneWnd* pane = Make(1);
    ASSERT_TRUE(pane);
    for (const auto& [advId, type, name] : cases) {
        Switch(pane, advId, type);
        Run(25);
        Paint(pane);
        EXPECT_GT(pane->GetRightArea().Width() + pane->GetLeftArea().Width(), 300) << advId;
        if (type == 1) EXPECT_TRUE(pane->GetLeftArea().IsRectEmpty());
        if (advId <= 10) EXPECT_GT(pane->GetCompanionCount(), 1) << advId;
        SavePicture(pane->m_hWnd, name);
    }
}

// The sheet shows the default record (the first chart, two charts, the title
// on, overlap free and clear, width 2), writes the chart and the type at
// once and the width at OK; a record of AdvID 11 keeps its AdvID.
TEST_F(AdvPane, SettingsSheet) {
    CAdvPaneWnd* pane = Make(1);
    ASSERT_TRUE(pane);
    RunSettings(pane, [&](CAdvModeSheet& sheet, HWND h) {
        CAdvDisplayPage& page = sheet.GetDisplayPage();
        ASSERT_TRUE(page.IsInitialized());
        SavePicture(h, "adv-sheet.png");
        CComboBox& chart = page.GetChartCombo();
        EXPECT_EQ(chart.GetCount(), 10);
        EXPECT_EQ(chart.GetCurSel(), 0);
        EXPECT_EQ(::IsDlgButtonChecked(page.m_hWnd, 1179), BST_CHECKED);
        EXPECT_EQ(::IsDlgButtonChecked(page.m_hWnd, 1199), BST_CHECKED);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page.m_hWnd, 1200)));
        EXPECT_EQ(::IsDlgButtonChecked(page.m_hWnd, 1200), BST_UNCHECKED);
        EXPECT_EQ(page.GetLineWidthCombo().GetCurSel(), 1);
        chart.SetCurSel(3);
        page.OnChartChanged();
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page.m_hWnd, 1200)));
        EXPECT_EQ(sheet.GetRecord().GetAdvID(), 4);
        ::CheckDlgButton(page.m_hWnd, 1179, BST_UNCHECKED);
        ::CheckDlgButton(page.m_hWnd, 1178, BST_CHECKED);
        page.OnTypeClicked();
        EXPECT_EQ(sheet.GetRecord().GetType(), 1);
        page.GetLineWidthCombo().SetCurSel(3);
        EXPECT_EQ(sheet.GetRecord().GetLineWidth(), 2);   // the width waits for OK
        win32ui::ClickDlgItem(h, IDOK);
    });
    CAdvModeData* settings = pane->GetAdvModeData();
    EXPECT_EQ(settings->GetAdvID(), 4);
    EXPECT_EQ(settings->GetType(), 1);
    EXPECT_EQ(settings->GetLineWidth(), 4);
    EXPECT_TRUE(pane->GetLeftArea().IsRectEmpty() || (Paint(pane), pane->GetLeftArea().IsRectEmpty()));

    // A record of AdvID 11 shows the first entry, keeps 11, Type 2 fixed and
    // Overlap cleared; Cancel leaves the pane as it was.
    settings->SetAdvID(11);
    settings->SetOverlap(1);
    RunSettings(pane, [&](CAdvModeSheet& sheet, HWND) {
        CAdvDisplayPage& page = sheet.GetDisplayPage();
        EXPECT_EQ(page.GetChartCombo().GetCurSel(), 0);
        EXPECT_EQ(sheet.GetRecord().GetAdvID(), 11);
        EXPECT_EQ(sheet.GetRecord().GetOverlap(), 0);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page.m_hWnd, 1178)));
        EXPECT_EQ(::IsDlgButtonChecked(page.m_hWnd, 1179), BST_CHECKED);
    });
    EXPECT_EQ(settings->GetAdvID(), 11);
    EXPECT_EQ(settings->GetOverlap(), 1);
}

// The page's controls through their messages: another chart disables the
// overlap box and keeps its tick; the title and the size reach the record at
// once; a line width out of range shows no entry and OK stores 0. Restore
// default shows the default record, and Cancel after it leaves the pane.
TEST_F(AdvPane, SettingsPageStoresAsItsControlsChange) {
    ASSERT_TRUE(GetQvcPathMgr().Init());
    CAdvPaneWnd* pane = Make(1);
    ASSERT_TRUE(pane);
    CAdvModeData* settings = pane->GetAdvModeData();
    settings->SetOverlap(1);
    settings->SetLineWidth(7);
    int size = 0;
    RunSettings(pane, [&](CAdvModeSheet& sheet, HWND h) {
        CAdvDisplayPage& page = sheet.GetDisplayPage();
        CAdvModeData& record = sheet.GetRecord();
        EXPECT_EQ(page.GetLineWidthCombo().GetCurSel(), -1);
        EXPECT_EQ(page.GetLineWidthCombo().GetCount(), 5);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page.m_hWnd, 1200)));
        EXPECT_EQ(::IsDlgButtonChecked(page.m_hWnd, 1200), BST_CHECKED);
        const auto change = [&](CComboBox& combo, int id, int at) {
            combo.SetCurSel(at);
            page.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.m_hWnd));
        };
        change(page.GetChartCombo(), 1275, 3);
        EXPECT_EQ(record.GetAdvID(), 4);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page.m_hWnd, 1200)));
        EXPECT_EQ(::IsDlgButtonChecked(page.m_hWnd, 1200), BST_CHECKED);
        EXPECT_EQ(record.GetOverlap(), 1);
        win32ui::ClickDlgItem(page.m_hWnd, 1199);
        EXPECT_EQ(record.GetShowTitle(), 0);
        CComboBox& sizes = page.GetSizeCombo();
        ASSERT_GT(sizes.GetCount(), 2);
        change(sizes, 1276, 2);
        size = static_cast<int>(sizes.GetItemData(2));
        EXPECT_EQ(record.GetFontSize(), size);
        EXPECT_EQ(record.GetLineWidth(), 7);
        win32ui::ClickDlgItem(h, IDOK);
    });
    EXPECT_EQ(settings->GetAdvID(), 4);
    EXPECT_EQ(settings->GetOverlap(), 1);
    EXPECT_EQ(settings->GetShowTitle(), 0);
    EXPECT_EQ(settings->GetFontSize(), size);
    EXPECT_EQ(settings->GetLineWidth(), 0);

    auto* defaults = dynamic_cast<CAdvModeData*>(GetDefaultPaneRecord()->GetModeData(3));
    ASSERT_NE(defaults, nullptr);
    qvSetMessageResponder([](const QvMessageBox&) { return IDYES; });
    RunSettings(pane, [&](CAdvModeSheet& sheet, HWND h) {
        CAdvDisplayPage& page = sheet.GetDisplayPage();
        sheet.OnRestoreDefault();
        EXPECT_EQ(sheet.GetRecord().GetAdvID(), defaults->GetAdvID());
        EXPECT_EQ(sheet.GetRecord().GetLineWidth(), defaults->GetLineWidth());
        EXPECT_EQ(page.GetChartCombo().GetCurSel(), defaults->GetAdvID() - 1);
        EXPECT_EQ(page.GetLineWidthCombo().GetCurSel(), defaults->GetLineWidth() - 1);
        EXPECT_EQ(::IsDlgButtonChecked(page.m_hWnd, 1199), defaults->GetShowTitle() ? BST_CHECKED : BST_UNCHECKED);
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    qvSetMessageResponder(nullptr);
    EXPECT_EQ(settings->GetAdvID(), 4);
    EXPECT_EQ(settings->GetShowTitle(), 0);
    EXPECT_EQ(settings->GetLineWidth(), 0);
}

TEST_F(AdvPane, TheSimplifiedEditionShowsItsOwnTexts) {
    struct Edition {
        Edition() { sorvik::res::SelectEdition(sorvik::res::Edition::Simplified); }
        ~Edition() { sorvik::res::SelectEdition(sorvik::res::Edition::Traditional); }
    } simplified;
    CAdvPaneWnd* pane = Make(2);
    ASSERT_TRUE(pane);
    Run(20);
    Paint(pane);
    EXPECT_EQ(S(pane->GetTitleText()), "外盘比重 涨跌家数");
    SavePicture(pane->m_hWnd, "adv-pane-2-cn.png");
    RunSettings(pane, [&](CAdvModeSheet&, HWND h) { SavePicture(h, "adv-sheet-cn.png"); });
}


// The pointer resting on a point shows its tip the way the user sees it: on
// AdvID 11 a minute where both lines are hit gives both texts, one a line;
// the notification answers both forms, cut to the 80-character buffer; a
// point of AdvID 1's right chart shows its snapshot's time and value.
TEST_F(AdvPane, ThePointerRestingOnAPointShowsItsTip) {
    CAdvPaneWnd* pane = Make(11);
    ASSERT_TRUE(pane);
    Run(25);
    Paint(pane);
    const CRect left = pane->GetLeftArea();
    ASSERT_FALSE(left.IsRectEmpty());
    // a point where the index line and the equal-weight line are both hit,
    // else any point of the index line
    CPoint at(-1, -1);
    INT_PTR found = -1;
    for (int x = left.left; x < left.right && found < CAdvPaneWnd::kHitBoth; x += 2)
        for (int y = left.top; y < left.bottom - left.Height() / 3; ++y) {
            const INT_PTR id = pane->OnToolHitTest(CPoint(x, y), nullptr);
            if (id >= CAdvPaneWnd::kHitBoth && id < CAdvPaneWnd::kHitSecond) {
                at = CPoint(x, y);
                found = id;
                break;
            }
            if (found < 0 && id >= CAdvPaneWnd::kHitLeft0 && id < CAdvPaneWnd::kHitLeft1 &&
                !pane->GetToolText(static_cast<UINT_PTR>(id)).IsEmpty()) {
                at = CPoint(x, y);
                found = id;
            }
        }
    ASSERT_GE(found, 0);
    const std::string expected = S(pane->GetToolText(static_cast<UINT_PTR>(found)));
    ASSERT_FALSE(expected.empty());
    if (found >= CAdvPaneWnd::kHitBoth) {
        EXPECT_NE(expected.find(" \r\n"), std::string::npos) << expected;
    }

    // the thread's tip shown for `id` once the pointer rests at `p`
    auto hover = [&](CPoint p, INT_PTR id) {
        win32ui::SimulateMouse(pane->m_hWnd, WM_MOUSEMOVE, p.x, p.y);
        win32ui::SimulateMouse(pane->m_hWnd, WM_MOUSEMOVE, p.x, p.y);
        HWND shown = nullptr;
        EXPECT_TRUE(win32ui::PumpMessagesUntil([&] {
            shown = GetThreadToolTip();
            TOOLINFO current{};
            current.cbSize = sizeof current;
            char held[1024] = {};
            current.lpszText = held;
            return shown && ::IsWindowVisible(shown) &&
                   ::SendMessage(shown, TTM_GETCURRENTTOOL, 0, reinterpret_cast<LPARAM>(&current)) &&
                   static_cast<INT_PTR>(current.uId) == id;
        }, 5000)) << id << " at " << p.x << "," << p.y;
        return shown;
    };
    HWND tip = hover(at, found);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(::SendMessage(tip, TTM_GETMAXTIPWIDTH, 0, 0), 32767);
    CRect tipRect;
    ::GetWindowRect(tip, &tipRect);
    if (found >= CAdvPaneWnd::kHitBoth) {
        EXPECT_GT(tipRect.Height(), 2 * 12) << "two lines";
    }
    for (const char* name : {"SORVIK_PICS_DIR", "SORVIK_PICS"})
        if (const char* dir = std::getenv(name); dir && *dir) {
            win32ui::RenderWindowToPng(tip, (std::string(dir) + "/adv-pane-11-tip.png").c_str());
            break;
        }

    // both forms of the notification, the text cut whole to 79 characters
    const std::string cut = expected.substr(0, 79);
    for (UINT code : {static_cast<UINT>(TTN_NEEDTEXTA), static_cast<UINT>(TTN_NEEDTEXTW)}) {
        NMTTDISPINFOW disp{};
        disp.hdr.hwndFrom = tip;
        disp.hdr.idFrom = static_cast<UINT_PTR>(found);
        disp.hdr.code = code;
        pane->SendMessage(WM_NOTIFY, disp.hdr.idFrom, reinterpret_cast<LPARAM>(&disp));
        ASSERT_NE(disp.lpszText, nullptr) << code;
        const std::string got = code == TTN_NEEDTEXTA
                                    ? std::string(reinterpret_cast<NMTTDISPINFOA*>(&disp)->lpszText)
                                    : win32::Utf16ToUtf8(reinterpret_cast<const char16_t*>(disp.lpszText));
        EXPECT_LE(got.size(), 79u) << code;
        EXPECT_EQ(got, cut.substr(0, got.size())) << code;
        EXPECT_GE(got.size() + 3, std::min<size_t>(cut.size(), 79u)) << "cut before a whole character";
    }
    // the right chart of AdvID 1: a snapshot point of its line
    Switch(pane, 1);
    Run(10);
    Paint(pane);
    const CRect right = pane->GetRightArea();
    CPoint onRight(-1, -1);
    INT_PTR rightId = -1;
    for (int x = right.left; x < right.right && rightId < 0; x += 2)
        for (int y = right.top; y < right.bottom; ++y) {
            const INT_PTR id = pane->OnToolHitTest(CPoint(x, y), nullptr);
            if (id >= CAdvPaneWnd::kHitRight0 && id < CAdvPaneWnd::kHitRight1 &&
                !pane->GetToolText(static_cast<UINT_PTR>(id)).IsEmpty()) {
                onRight = CPoint(x, y);
                rightId = id;
                break;
            }
        }
    ASSERT_GE(rightId, 0);
    if (HWND shown = hover(onRight, rightId))
        for (const char* name : {"SORVIK_PICS_DIR", "SORVIK_PICS"})
            if (const char* dir = std::getenv(name); dir && *dir) {
                win32ui::RenderWindowToPng(shown, (std::string(dir) + "/adv-pane-1-right-tip.png").c_str());
                break;
            }

    // an id no chart answers gets an empty text
    NMTTDISPINFOA none{};
    none.hdr.hwndFrom = tip;
    none.hdr.idFrom = 35000;
    none.hdr.code = TTN_NEEDTEXTA;
    pane->SendMessage(WM_NOTIFY, none.hdr.idFrom, reinterpret_cast<LPARAM>(&none));
    EXPECT_STREQ(none.szText, "");
}

} // namespace
