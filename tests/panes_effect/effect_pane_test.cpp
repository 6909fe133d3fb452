// The performance pane in a pane frame over the simulated exchange: the
// returns of its symbols on one date axis, the title's latest bar, the
// compared symbols' rules, and the frequency and period commands.
#include "chart/datawindowitem.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/paneframe.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "panes/effect/effectcomparewnd.h"
#include "panes/effect/effectmodedata.h"
#include "panes/effect/effectmodesheet.h"
#include "panes/effect/effectpanewnd.h"
#include "quote/vdapi.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "sim/exchange.h"
#include "client_picture.h"
#include "pane_test_env.h"
#include "qvcommon/qvcommon.h"
#include "win32/msgbox.h"
#include "win32/tooltip.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using sorvik::test::ClientPicture;

// Seeds the simulated exchange. The tests state no simulated price as a literal: they check
// relations, or compare with the chart's own records.
constexpr uint64_t kSeed = 20240605;
// The trade date of the simulated quotes. The range texts in the tests are written for 5 June
// 2024, such as "2024/03/05 - 2024/06/05", so another date means changing those literals too.
constexpr int kDate = sorvik::test::kSimDate;

// Builds one pane window over simulated quotes and drives it by hand. SetUp starts the quotes on a
// manual clock, MakePane creates host, record, frame and pane, and Run moves the clock and hands
// the collected notices to the pane. Nothing arrives between Run calls through this relay, so a
// test that changes what is loaded calls Run before it looks at the result.
class EffectPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scheme.ok());
        // The font manager is a global that outlives a single test, so it is initialized only
        // while it has no text face yet.
        if (g_pFontMgr->GetTextFace().IsEmpty())
            g_pFontMgr->Init();
        // The callback is a plain function pointer, so the fixture goes along as its context and
        // Relay casts it back.
        ASSERT_TRUE(sorvik::test::StartSimQuotes(kSeed, kDate, &clock, &EffectPane::Relay, this));
    }

    void TearDown() override
    {
        // A frame with a window is given up through DestroyWindow, with no delete after it. One
        // whose creation failed has no window and is deleted directly; the same branch takes a
        // null frame, where delete does nothing.
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow();
        else
            delete frame;
        frame = nullptr;
        pane = nullptr;
        if (host.GetSafeHwnd())
            host.DestroyWindow();
        // The list holds the bare record pointer and the frame was given the list's address. So
        // the frame goes first, then the list is emptied, and only then is the record deleted.
        records.clear();
        delete record;
        record = nullptr;
        // The quote side is shut down while its clock and callback are still set. Both point into
        // this fixture, so they are cleared before it is destroyed.
        VDFini();
        VDSetClock(nullptr);
        VDSetNotifyCallback(nullptr, nullptr);
    }

    // Creates the pane with a main symbol and up to six compared ones; the id array has exactly
    // six slots, so a longer list would run past it. The defaults give daily bars over three
    // months. On failure it records the reason and returns null, which is why callers wrap it in
    // ASSERT_TRUE.
    CEffectPaneWnd* MakePane(const char* symbol, std::initializer_list<const char*> others, int freqType = 0,
                             int rangeType = 2, int width = 760, int height = 420)
    {
        // The host is created without WS_VISIBLE; only Picture shows it. Width and height are the
        // outer size, so the pane itself is smaller by the caption and borders.
        host.CreateEx(0, AfxRegisterWndClass(0), "performance pane test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                      CRect(0, 0, width, height), nullptr, 0);
        record = new CPaneRecord;
        // The mode number must match the one the mode data is added under below; the
        // saved-defaults test reads the data back under 16 as well.
        record->SetModeNo(16);
        auto* data = new CEffectModeData;
        data->SetInit(1);
        data->SetSymbolID(symbol, FALSE, FALSE);
        CStringArray ids;
        // All six slots exist from the start, and those without a symbol stay as empty strings.
        ids.SetSize(6);
        int i = 0;
        for (const char* o : others)
            ids[i++] = o;
        data->SetOthersID(ids);
        data->SetFreqType(freqType);
        data->SetRangeType(rangeType);
        data->Normalize();
        record->AddModeData(data, 16);
        records.push_back(record);
        frame = new CPaneFrame;
        CRect client;
        host.GetClientRect(&client);
        // The frame gets the address of the fixture's list, not a copy made here, so the list has
        // to outlive the frame.
        if (!frame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, &host, 1, &records)) {
            ADD_FAILURE() << "the pane frame was not created";
            return nullptr;
        }
        // The cast gives null both when there is no pane at index 0 and when the pane there is of
        // another class.
        pane = dynamic_cast<CEffectPaneWnd*>(frame->GetPaneWnd(0));
        if (!pane) {
            ADD_FAILURE() << "no performance pane in the frame";
            return nullptr;
        }
        CRect inside;
        frame->GetClientRect(&inside);
        pane->MoveWindow(&inside, TRUE);
        pane->ShowWindow(SW_SHOW);
        // The first update is run only if creating the frame has not already made the pane ready,
        // so that it does not run twice.
        if (!pane->IsReady())
            pane->InitialUpdate();
        // MoveWindow brings a WM_SIZE only when the size really changes. Sending one by hand gets
        // the pane laid out even if it already filled the frame.
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(inside.Width(), inside.Height()));
        // Two simulated seconds let the answers to the pane's requests come in, so the tests can
        // expect loaded history as soon as MakePane returns.
        Run(2);
        return pane;
    }

    // Called by the quote side with the fixture as context. It only stores a copy of the notice;
    // Run passes the copies on to the pane after the pump has returned.
    static void Relay(void* ctx, UINT msg, WPARAM kind, LPARAM handle)
    {
        auto* self = static_cast<EffectPane*>(ctx);
        sorvik::test::CopyQuoteNotice(msg, kind, handle, &self->relayed);
    }

    // Advances the clock by whole seconds (Run(2) is 2000 ms), pumps the quote side and sends each
    // collected notice to the pane. The pane must exist, since it is used without a check once a
    // notice has come in.
    void Run(int seconds)
    {
        clock.Advance(static_cast<int64_t>(seconds) * 1000);
        // Copies left from an earlier run are dropped, so the pane does not get the same notice
        // twice.
        relayed.clear();
        VDPump();
        // The LPARAM points into the copied bytes, which stay valid only until the next Run clears
        // them. SendMessage returns after the pane has handled the notice, so that is long enough.
        for (auto& [code, bytes] : relayed)
            pane->SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()));
    }

    // Writes a PNG of the pane for a person to look at. Without SORVIK_PICS_DIR it returns at once
    // and leaves the host hidden, so the checks after it must not depend on the window being
    // shown.
    void Picture(const char* name)
    {
        const char* dir = std::getenv("SORVIK_PICS_DIR");
        if (!dir || !*dir)
            return;
        host.ShowWindow(SW_SHOW);
        host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane->GetSafeHwnd(), (std::string(dir) + "/" + name).c_str()));
    }

    // Asks the pane on each call, so after a command or an accepted sheet the tests see the
    // settings the pane uses now. It needs a pane that MakePane has created.
    CEffectModeData* Settings() { return pane->GetEffectModeData(); }

    // Declared first, so it is constructed before the other members and destroyed after them.
    sorvik::test::TempHome home;
    // Starts at eleven hours, given in seconds, on the trade date. Time then stands still until
    // Run advances it.
    sim::ManualClock clock{sim::ExchangeMs(kDate, 11 * 3600)};
    sorvik::test::TestColorScheme scheme;
    CWnd host;
    // Not owned in the usual way: once the window exists, TearDown lets it go through
    // DestroyWindow and does not delete it.
    CPaneFrame* frame = nullptr;
    // Owned by the fixture. The same pointer stands in the records list, which does not free it.
    CPaneRecord* record = nullptr;
    CPaneRecordList records;
    CEffectPaneWnd* pane = nullptr;
    sorvik::test::QuoteNotices relayed;
};

TEST_F(EffectPane, ReturnsOfTheSymbolsShareOneDateAxis)
{
    // One main and one compared symbol are the smallest set that needs a common axis.
    ASSERT_TRUE(MakePane("2330.TW", {"2317.TW"}));
    CEffectCompareWnd* chart = pane->GetChart();
    ASSERT_TRUE(pane->GetMainStockKey());
    ASSERT_TRUE(pane->GetOtherStockKey(0));
    ASSERT_TRUE(chart->FindSeries("2330.TW")) << "the main symbol's history is loaded";
    ASSERT_TRUE(chart->FindSeries("2317.TW"));
    // Returns the number of slots. The daily range of 93 calendar days holds 67 weekdays, less the
    // holidays, so 20 is a loose lower bound that still catches a history that was hardly loaded.
    const int slots = chart->BuildDateAxis();
    ASSERT_GT(slots, 20) << "three months of trading days";
    chart->ComputeReturns();
    ASSERT_FALSE(chart->GetMainValues().empty());
    // At the first bar the return is (c0 - c0) / c0, exactly 0. Because this 0 is among the drawn
    // values, the scale has to reach down to 0 or below and up to 0 or above, which the next two
    // checks ask for.
    EXPECT_DOUBLE_EQ(chart->GetMainValues().front(), 0.0) << "returns count from the first close";
    EXPECT_LE(chart->GetBottomValue(), 0.0);
    EXPECT_GE(chart->GetTopValue(), 0.0);
    // The axis ends on the quotes' trade date, today's bar included.
    EXPECT_EQ(chart->GetAxis().back(), kDate);
    EXPECT_TRUE(std::is_sorted(chart->GetAxis().begin(), chart->GetAxis().end()));

    // The title's latest bar.
    const CEffectPaneWnd::Summary& s = pane->GetSummary();
    EXPECT_GT(s.close, 0);
    // kMissingPrice marks a change that could not be worked out. The test without a symbol expects
    // exactly this value, so here it must differ.
    EXPECT_NE(s.change, effect::kMissingPrice);
    EXPECT_EQ(effect::ToDateNumber(s.date), kDate);
    EXPECT_FALSE(pane->GetTitleRect().IsRectEmpty());
    EXPECT_EQ(pane->GetStripRect().Height(), CEffectPaneWnd::kStripHeight);

    // The range bar shows the three months back to the trade date.
    EXPECT_EQ(pane->GetRangeBar().GetEdit().GetRangeText(), "2024/03/05 - 2024/06/05");

    // RDW_UPDATENOW makes the paint happen before the call returns. The label lists checked next
    // are filled while painting, so they would not be ready without it.
    pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_FALSE(chart->GetDateLabelTexts().empty()) << "the paint placed date labels";
    EXPECT_FALSE(chart->GetPercentLabels().empty());
    Picture("effect-pane-daily.png");
}

TEST_F(EffectPane, ComparedSymbolsRefuseRepeatsAndASeventh)
{
    // The three entries are a valid symbol, the main symbol and a repeat of the first, so only
    // slot 0 may survive.
    ASSERT_TRUE(MakePane("2330.TW", {"2317.TW", "2330.TW", "2317.TW"}));
    // The main symbol and the repeat were emptied and written back.
    const CStringArray& stored = Settings()->GetOthersID();
    EXPECT_EQ(stored[0], "2317.TW");
    EXPECT_TRUE(stored[1].IsEmpty());
    EXPECT_TRUE(stored[2].IsEmpty());

    // AddOtherSymbol and RemoveOtherSymbol return 0 on success and a nonzero reason otherwise; a
    // repeat gives 60060.
    EXPECT_EQ(pane->AddOtherSymbol("2317.TW"), 60060u);
    // Slot 0 is taken and the two refused entries left their slots empty, so five more symbols
    // fit: 1 + 5 = 6. The next new one is the seventh.
    for (const char* id : {"1101.TW", "1216.TW", "2002.TW", "2412.TW", "2882.TW"})
        EXPECT_EQ(pane->AddOtherSymbol(id), 0u) << id;
    EXPECT_EQ(pane->AddOtherSymbol("2881.TW"), 60061u) << "six at most";
    // Removing a symbol that is not compared has a reason of its own and leaves the six in place,
    // so the next removal is what makes room.
    EXPECT_EQ(pane->RemoveOtherSymbol("9999.TW"), 60063u);
    EXPECT_EQ(pane->RemoveOtherSymbol("1216.TW"), 0u);
    EXPECT_EQ(pane->AddOtherSymbol("2881.TW"), 0u) << "the freed slot takes it";
}

TEST_F(EffectPane, FrequencyAndPeriodCommands)
{
    ASSERT_TRUE(MakePane("2330.TW", {}));
    CEffectCompareWnd* chart = pane->GetChart();
    // The daily slot count is taken before the switch, as the number the monthly axis must stay
    // below.
    const int daily = chart->BuildDateAxis();

    pane->SendMessage(WM_COMMAND, 8597, 0);   // monthly
    // The monthly bars have to be delivered before the axis is built again.
    Run(1);
    EXPECT_EQ(Settings()->GetFreqType(), 2);
    const int monthly = chart->BuildDateAxis();
    EXPECT_GT(monthly, 0);
    EXPECT_LT(monthly, daily);
    // 20240605 / 100 = 202406 by integer division, so the running month is the last slot.
    EXPECT_EQ(chart->GetAxis().back(), kDate / 100) << "monthly keys are yyyymm";

    // A period command selects one of the fixed ranges: the mode is 0 and the type names the
    // range, here from the same day a year earlier.
    pane->SendMessage(WM_COMMAND, 60031, 0);   // one year
    EXPECT_EQ(Settings()->GetRangeMode(), 0);
    EXPECT_EQ(Settings()->GetRangeType(), 5);
    EXPECT_EQ(pane->GetRangeBar().GetEdit().GetRangeText(), "2023/06/05 - 2024/06/05");

    pane->SendMessage(WM_COMMAND, CEffectPaneWnd::kCmdToggleTitle, 0);
    EXPECT_EQ(Settings()->GetDrawTitle(), 0);
    // With the title switched off its rectangle is empty, which is how other code can tell that
    // there is no title.
    EXPECT_TRUE(pane->GetTitleRect().IsRectEmpty());
    pane->SendMessage(WM_COMMAND, CEffectPaneWnd::kCmdHidePrice, 0);
    EXPECT_EQ(Settings()->GetHidePrice(), 1);
    Picture("effect-pane-monthly.png");

    // 8595..8600 give frequencies 8..13; an adjusted one falls back to the
    // plain one of its kind when the symbol has no adjusted data
    CStockKey* key = pane->GetMainStockKey();
    ASSERT_NE(key, nullptr);
    // Both tables are indexed by the frequency type. For type 4 the command is 8599; with adjusted
    // data the frequency is 12, without it plain[4] = 9.
    const int plain[] = {8, 9, 10, 8, 9, 10}, adjusted[] = {8, 9, 10, 11, 12, 13};
    for (int type = 0; type < 6; ++type) {
        pane->SendMessage(WM_COMMAND, 8595 + type, 0);
        EXPECT_EQ(Settings()->GetFreqType(), type);
        // The expectation asks the key itself whether adjusted data is there, so the test holds
        // whichever way the simulated symbol answers.
        EXPECT_EQ(pane->GetFrequency(key, Settings()), key->IsAdjustDataAvailable() ? adjusted[type] : plain[type]);
    }
    // The loop left type 5 in the settings, which gives 10 or 13 for a real key. So 8 for a null
    // key or null settings is the fallback and not the stored type.
    EXPECT_EQ(pane->GetFrequency(nullptr, Settings()), 8);
    EXPECT_EQ(pane->GetFrequency(key, nullptr), 8);
}

TEST_F(EffectPane, WithoutSymbolTheEmptyChartShowsTheRange)
{
    // An unknown symbol does not stop the pane from being made; it only leaves the main key null.
    // So the pane pointer is checked here and the key separately.
    ASSERT_TRUE(MakePane("NONE.TW", {}));
    EXPECT_EQ(pane->GetMainStockKey(), nullptr);
    const CEffectPaneWnd::Summary& s = pane->GetSummary();
    EXPECT_EQ(s.change, effect::kMissingPrice);
    pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_FALSE(pane->GetChart()->GetDateLabelTexts().empty()) << "the range's months label the empty plot";
}

// The drawing tools' points on the chart: slots from the plot's x, the
// period key's slot, a step by bars with the record's prices and return, a
// step in value by 2 % of the painted scale.
TEST_F(EffectPane, ToolPointsFollowTheAxisAndTheScale)
{
    ASSERT_TRUE(MakePane("2330.TW", {"2317.TW"}));
    CEffectCompareWnd* chart = pane->GetChart();
    // The plot rectangle and the scale used below are those of a painted chart, so it is painted
    // before they are read.
    pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const CRect plot = chart->GetPlotRect();
    ASSERT_GT(plot.Width(), 0);
    const int count = chart->BuildDateAxis();
    ASSERT_GT(count, 2);
    // A copy, so the expected slots stay put while the calls below work on the chart.
    const std::vector<int> axis = chart->GetAxis();

    ToolPoint pt{};
    // Both points lie outside the plot on two sides at once, 30 pixels across and 20 up or down,
    // to test the clamping in x and in y together.
    POINT left{plot.left - 30, plot.top - 20}, right{plot.right + 30, plot.bottom + 20};
    ASSERT_TRUE(chart->PointToToolPoint(0, &left, &pt));
    EXPECT_EQ(pt.barIndex, 0) << "left of the plot: the first slot";
    EXPECT_EQ(pt.tradeDate, axis.front());
    EXPECT_NEAR(pt.value, chart->YToValue(plot.top + 1), 1e-9) << "above the plot: its top";
    ASSERT_TRUE(chart->PointToToolPoint(0, &right, &pt));
    EXPECT_EQ(pt.barIndex, count - 1) << "right of the plot: the last slot";
    EXPECT_EQ(pt.tradeDate, axis.back());
    // The first argument is an index, and a negative one is refused whatever the point.
    EXPECT_FALSE(chart->PointToToolPoint(-1, &left, &pt));

    // a period key finds its slot; a negative key none
    ToolPoint made{};
    BOOL found = FALSE;
    // 8 is the frequency of daily bars, so the key is a yyyymmdd date from the axis. The value is
    // passed through unchanged, while the slot is looked up from the key.
    ASSERT_TRUE(chart->AnchorToToolPoint(0, 8, axis[3], 0, 1.5, &made, &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(made.barIndex, 3);
    EXPECT_DOUBLE_EQ(made.value, 1.5);
    EXPECT_FALSE(chart->AnchorToToolPoint(0, 8, -1, 0, 1.5, &made, &found));
    EXPECT_FALSE(found);

    // one bar back from the last slot: the main symbol's record there
    ToolPoint last{};
    last.barIndex = count - 1;
    last.tradeDate = axis.back();
    last.value = 0.5;
    ToolPoint moved{};
    // The last two arguments are a step in bars and a step in value; here it is one bar back with
    // the value left to the chart.
    ASSERT_TRUE(chart->MoveToolPoint(0, &last, &moved, -1, 0));
    EXPECT_EQ(moved.barIndex, count - 2);
    EXPECT_EQ(moved.tradeDate, axis[static_cast<size_t>(count - 2)]);
    const CEffectCompareWnd::Series* main = chart->FindSeries("2330.TW");
    ASSERT_TRUE(main);
    // Gives the place in the symbol's own records, which need not equal the slot on the shared
    // axis. It is checked for a negative result before it is used as an index.
    const int at = chart->FindBarIndex(moved.tradeDate, "2330.TW");
    ASSERT_GE(at, 0);
    const QVHistData& r = main->records[static_cast<size_t>(at)];
    EXPECT_EQ(moved.close, r.close);
    EXPECT_EQ(moved.high, r.high);
    // After a bar step the value is the return at the new bar, not the 0.5 the point started with.
    // With a first close of 800 and 820 at the new bar, it would be 20 * 100 / 800 = 2.5.
    EXPECT_NEAR(moved.value, (r.close - main->records.front().close) * 100.0 / main->records.front().close, 1e-9);
    // a step past the first slot stays there
    ToolPoint first{};
    // Twenty bars back from slot 3 would be slot -17, so the step is clamped to slot 0 and still
    // succeeds.
    ASSERT_TRUE(chart->MoveToolPoint(0, &made, &first, -20, 0));
    EXPECT_EQ(first.barIndex, 0);

    // a value step: 2 % of the painted scale down; below the bottom it
    // stops a tenth of the step above it
    const double top = chart->GetTopValue(), bottom = chart->GetBottomValue();
    ASSERT_GT(top, bottom);
    // With a scale from -4 to 6 the step is 0.2. One step down from 6 gives 5.8. From -3.9 it
    // would give -4.1, below the bottom, so the result is -4 + 0.02 = -3.98. A positive count
    // moves down, a negative one up.
    const double step = 0.02 * (top - bottom);
    last.value = top;
    ASSERT_TRUE(chart->MoveToolPoint(0, &last, &moved, 0, 1));
    EXPECT_NEAR(moved.value, top - step, 1e-9);
    last.value = bottom + step / 2;
    ASSERT_TRUE(chart->MoveToolPoint(0, &last, &moved, 0, 1));
    EXPECT_NEAR(moved.value, bottom + 0.1 * step, 1e-9);
    last.value = top;
    ASSERT_TRUE(chart->MoveToolPoint(0, &last, &moved, 0, -3));
    EXPECT_NEAR(moved.value, top, 1e-9) << "never above the top";

    // the tools' texts of a daily key
    EXPECT_EQ(std::string(chart->FormatShortDate(20240605)), "2024/06/05");
    EXPECT_EQ(std::string(chart->FormatLongDate(20240605)), "2024/06/05");

    // the last point followed; nothing to follow without series
    EXPECT_TRUE(chart->FollowLastPoint(1));
    // Clearing the series leaves the window alive but with nothing to follow. The rest of the test
    // works from this empty state until Reload.
    chart->ClearSeries();
    EXPECT_FALSE(chart->FollowLastPoint(1));
    // a notice for none of the chart's symbols is not taken
    std::vector<char> block(4096, 0);
    // The handler reads the symbol 4 bytes into the block. Eight bytes are copied so that the
    // terminating null goes along with the seven characters; the rest of the block is zero.
    std::memcpy(block.data() + 4, "9999.TW", 8);
    EXPECT_EQ(chart->OnQuoteNotify(2, reinterpret_cast<LPARAM>(block.data()), 0), 0);
    // The series are back as soon as Reload returns: no Run comes between it and the check.
    chart->Reload();
    EXPECT_TRUE(chart->FindSeries("2317.TW")) << "reloaded";
}

// The status marks' tip control is made with the chart and takes the mouse
// moves before the chart; a tool point mapped back always reports its
// place as looked up; a point chosen on the newest slot follows it;
// without a tool layer a press changes nothing; the inspector's lines and
// the point's text; a trade notice with no new trades is not taken.
TEST_F(EffectPane, TheChartRelaysMovesToItsTipsAndTakesChosenPoints)
{
    ASSERT_TRUE(MakePane("2330.TW", {"2317.TW"}));
    CEffectCompareWnd* chart = pane->GetChart();
    pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ASSERT_TRUE(chart->GetToolTip());
    EXPECT_TRUE(chart->GetToolTip()->GetSafeHwnd());
    // PreTranslateMessage is called directly with a message built by hand, so no real mouse and no
    // message queue are involved. The position is the plot's centre in the chart's client
    // coordinates.
    MSG move{};
    move.hwnd = chart->m_hWnd;
    move.message = WM_MOUSEMOVE;
    move.lParam = MAKELPARAM(chart->GetPlotRect().CenterPoint().x, chart->GetPlotRect().CenterPoint().y);
    EXPECT_FALSE(chart->PreTranslateMessage(&move)) << "the move goes on to the chart";

    const int count = chart->BuildDateAxis();
    ASSERT_GT(count, 2);
    ToolPoint pt{};
    pt.barIndex = count - 1;
    POINT at{};
    BOOL found = FALSE;
    EXPECT_TRUE(chart->ToolPointToClient(0, &at, &pt, FALSE, &found));
    EXPECT_TRUE(found);
    // The expected x comes from the chart's own mapping with all slots in view, from 0 to count -
    // 1, so the test does not repeat the pixel arithmetic.
    EXPECT_EQ(at.x, chart->IndexToX(count - 1, 0, count - 1));

    // Switched off first, so that a TRUE after the selection can only come from choosing the
    // newest slot.
    chart->SetFollowLatest(FALSE);
    chart->OnToolObjectSelect(0, 8, chart->GetAxis().back(), count - 1, 1.0);
    EXPECT_TRUE(chart->IsFollowLatest()) << "chosen on the newest slot";
    chart->OnToolObjectSelect(0, 8, chart->GetAxis().front(), 0, 1.0);
    EXPECT_FALSE(chart->IsFollowLatest()) << "chosen further back";

    // This part applies only while the chart has no tool manager. The press must then not take the
    // mouse capture, since no drag could follow it.
    if (!chart->GetToolMgr()) {
        const CPoint inside = chart->GetPlotRect().CenterPoint();
        chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
        EXPECT_NE(::GetCapture(), chart->m_hWnd) << "no tool layer: the press is ignored";
    }

    // the inspector's lines at the newest slot: the date, then caption,
    // close, change and return of each symbol in its own colour
    CColorSet* scheme = GetColorSetOfWnd(chart);
    ASSERT_TRUE(scheme);
    pt.tradeDate = chart->GetAxis().back();
    InspectItem items[16];
    // One date line plus four lines for each of the two symbols makes 9; the array has room for
    // 16.
    ASSERT_EQ(chart->InspectAt(0, pt, items, 16), 9);
    EXPECT_EQ(items[0].Label, CStrUtil::LoadResourceString(39003));
    EXPECT_EQ(items[0].Value, chart->FormatLongDate(pt.tradeDate));
    EXPECT_EQ(items[0].Color, scheme->GetColor(21));
    // The four labels repeat for each symbol. For i = 6 the item is items[7], the label is
    // labels[2] and the colour is 372: the change of the compared symbol.
    const UINT labels[] = {39016, 41054, 41065, 40571};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(items[1 + i].Label, CStrUtil::LoadResourceString(labels[i % 4])) << i;
        EXPECT_EQ(items[1 + i].Color, scheme->GetColor(i < 4 ? 371 : 372)) << i;
    }
    // Item 4 is the last of the main symbol's four lines, its return, which is shown in percent.
    EXPECT_EQ(items[4].Value.Right(1), CString("%"));
    // the point's text: caption, short date, prices and the value
    CString text;
    // A value with two decimals that can be searched for in the text as it stands.
    pt.value = 1.25;
    chart->FormatToolPoint(0, &pt, &text);
    EXPECT_NE(text.Find(chart->FormatShortDate(pt.tradeDate)), -1) << text.GetString();
    EXPECT_NE(text.Find("1.25"), -1) << text.GetString();
    pt.barIndex = -1;
    // Emptied first, because otherwise the text of the previous call could still be there and the
    // check for no text would mean nothing.
    text.Empty();
    chart->FormatToolPoint(0, &pt, &text);
    EXPECT_TRUE(text.IsEmpty()) << "no text for a negative slot";
    pt.barIndex = count - 1;

    // a tick notice of the main symbol whose trades did not change is not
    // taken and repaints nothing
    CStockKey* mainKey = pane->GetMainStockKey();
    ASSERT_TRUE(mainKey);
    // Takes over the trades seen so far. The assertion after it secures the starting point:
    // without it, a trade still pending would make the chart rightly take the notice.
    mainKey->UpdateTick(1);   // the trades taken: nothing new since
    ASSERT_FALSE(mainKey->IsTickUpdated(1));
    // Clears what is still waiting to be painted, so that an empty update region after the notice
    // proves the notice itself invalidated nothing.
    chart->ValidateRect(nullptr);
    EXPECT_EQ(chart->OnQuoteNotify(4, 0, 1), 0);
    EXPECT_FALSE(chart->GetUpdateRect(nullptr, FALSE));

    chart->ClearSeries();
    found = FALSE;
    // The return value and the found flag are separate answers: here there is no point to give,
    // yet the flag is set. It is reset beforehand so that the TRUE comes from this call.
    EXPECT_FALSE(chart->ToolPointToClient(0, &at, &pt, FALSE, &found)) << "an empty axis has no point";
    EXPECT_TRUE(found);
}

// A narrow chart: the legend of six compared symbols wraps and pushes the
// plot down, every symbol keeps its entry; a price too long for the rest of
// a line is cut to its leading digits and at most three dots.
TEST_F(EffectPane, TheLegendWrapsAndCutsPrices)
{
    // Six compared symbols in a window 360 pixels wide overall, so the legend needs more than one
    // line.
    ASSERT_TRUE(MakePane("2330.TW", {"2317.TW", "1101.TW", "1301.TW", "2001.TW", "2401.TW", "2882.TW"}, 0, 2, 360,
                         300));
    // Each of the six must have its key, or the legend would have fewer entries and the height
    // checks would mean less.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(pane->GetOtherStockKey(i)) << i;
    CEffectCompareWnd* chart = pane->GetChart();
    pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The plot's top stands for the height of the legend: the more lines the legend takes, the
    // lower the plot starts.
    const int withPrices = chart->GetPlotRect().top;
    Picture("effect-pane-legend-wrap.png");
    // Hides the prices, which leaves shorter legend entries. The repaint after it is needed before
    // the plot's new top can be read.
    pane->SendMessage(WM_COMMAND, CEffectPaneWnd::kCmdHidePrice, 0);
    pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_LT(chart->GetPlotRect().top, withPrices) << "names alone take fewer lines";
    EXPECT_GT(chart->GetPlotRect().top, 30) << "six names do not fit one line of 360 pixels";
    Picture("effect-pane-legend-names.png");

    CClientDC dc(chart);
    CFont* font = Settings()->GetSmallerFont(1)->GetFont();
    // The text widths depend on the selected font, so the font goes into the device context before
    // measuring and is used for the shortening as well.
    CFont* old = dc.SelectObject(font);
    const int digit = dc.GetTextExtent("9").cx, dot = dc.GetTextExtent(".").cx;
    // The widths are measured instead of fixed, so the cases hold for any font. Room for one digit
    // and one dot gives "1.", fewer dots than the usual three; one pixel less than a digit gives
    // an empty text.
    struct Case {
        int width;
        const char* expected;
    } cases[] = {
        {1000, "1234.56"},
        {dc.GetTextExtent("123...").cx, "123..."},
        {digit + dot, "1."},
        {digit - 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(CEffectCompareWnd::ShortenNumberText(&dc, CRect(0, 0, c.width, 20), "1234.56")),
                  c.expected)
            << c.width;
    // The old font goes back in before the device context is released, so that the settings' font
    // is no longer selected there.
    dc.SelectObject(old);
}

// ---- the settings sheet (6115) ----

class EffectSheet : public EffectPane {
protected:
    // Answers message boxes with OK and keeps their texts in order. Without the responder a
    // refusal in the sheet would open a real box and the test would wait for it.
    void SetUp() override
    {
        EffectPane::SetUp();
        qvSetMessageResponder([this](const QvMessageBox& box) {
            messages.push_back(box.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        // Both responders may refer to this fixture or to a test's locals, so they are removed
        // before the windows are destroyed.
        win32ui::SetDialogResponder(nullptr);
        qvSetMessageResponder(nullptr);
        EffectPane::TearDown();
    }
    // Runs 6115 on the pane with `act` working the sheet (Cancel when it
    // leaves the sheet open).
    void RunSettings(const std::function<void(CEffectModeSheet&, HWND)>& act)
    {
        int runs = 0;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            auto* sheet = dynamic_cast<CEffectModeSheet*>(ev.dialog);
            ASSERT_NE(sheet, nullptr);
            ++runs;
            act(*sheet, ev.hDlg);
            // A refused OnApply leaves the sheet open. Cancel then ends it, since otherwise the
            // command would not return.
            if (!sheet->IsEnded())
                win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        });
        pane->SendMessage(WM_COMMAND, 6115, 0);
        win32ui::SetDialogResponder(nullptr);
        // The checks inside `act` count only if it ran. Exactly one run shows that the sheet
        // opened, and opened once.
        EXPECT_EQ(runs, 1);
    }
    std::vector<std::string> messages;
};

TEST_F(EffectSheet, DatesAndPeriodsAreChecked)
{
    ASSERT_TRUE(MakePane("2330.TW", {"2317.TW"}));
    RunSettings([&](CEffectModeSheet& sheet, HWND h) {
        CEffectComparePage& page = sheet.GetComparePage();
        ASSERT_TRUE(page.IsInitialized());
        if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir)
            win32ui::RenderWindowToPng(h, (std::string(dir) + "/effect-sheet.png").c_str());
        struct Case {
            const char* text;
            BOOL ok;
            BOOL outOfRange;
            const char* shown;
        };
        // Blanks around the date and single digits are accepted and written back in full. Day 31
        // of February 2023, which has 28 days, rolls over to 3 March, but month 13 is out of
        // range. A wrong separator or a two-digit year is refused without the out-of-range flag.
        const Case cases[] = {
            {" 2024/3/5 ", TRUE, FALSE, "2024/03/05"},   {"2023/02/31", TRUE, FALSE, "2023/03/03"},
            {"2024-03-05", FALSE, FALSE, "2024-03-05"},  {"24/3/5", FALSE, FALSE, "24/3/5"},
            {"2024/13/05", FALSE, TRUE, "2024/13/05"},
        };
        for (const Case& c : cases) {
            page.SetDlgItemText(1129, c.text);
            CTime t;
            BOOL outOfRange = FALSE;
            EXPECT_EQ(page.ParseDateEdit(1129, t, outOfRange), c.ok) << c.text;
            EXPECT_EQ(outOfRange, c.outOfRange) << c.text;
            CString shown;
            page.GetDlgItemText(1129, shown);
            if (c.ok)
                EXPECT_EQ(std::string(shown), c.shown) << c.text;
        }
        // 2024-06-02 is a Sunday
        const std::tuple<int, CTime, CTime, BOOL> periods[] = {
            {1, CTime(2024, 6, 2, 0, 0, 0), CTime(2024, 6, 8, 0, 0, 0), FALSE},
            {1, CTime(2024, 6, 2, 0, 0, 0), CTime(2024, 6, 9, 0, 0, 0), TRUE},
            {2, CTime(2024, 6, 1, 0, 0, 0), CTime(2024, 6, 30, 0, 0, 0), FALSE},
            {5, CTime(2024, 5, 31, 0, 0, 0), CTime(2024, 6, 1, 0, 0, 0), TRUE},
            {0, CTime(2024, 6, 3, 9, 0, 0), CTime(2024, 6, 3, 13, 0, 0), FALSE},
        };
        // Start and end must lie in different periods of the chosen frequency. In weeks, Sunday
        // the 2nd to Saturday the 8th is one week and refused, while the 9th begins the next. In
        // months, 31 May to 1 June is enough although it is one day. In days, two times on the
        // same day do not count as a range.
        for (const auto& [freq, start, end, ordered] : periods)
            EXPECT_EQ(CEffectComparePage::IsRangeOrdered(freq, start, end), ordered) << freq;
        // a reversed custom period is refused with its reason
        page.CheckDlgButton(1182, BST_CHECKED);
        // CheckDlgButton changes the button without notifying the page, so the click is sent by
        // hand for the page to switch to the custom period.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(1182, BN_CLICKED), 0);
        page.SetDlgItemText(1130, "2024/06/05");
        page.SetDlgItemText(1131, "2024/06/01");
        EXPECT_FALSE(page.OnApply());
        // Now the end date cannot be read at all, which is refused with a message different from
        // the one for the reversed dates.
        page.SetDlgItemText(1131, "2024/xx");
        EXPECT_FALSE(page.OnApply());
    });
    // One message for each refused OnApply, in the order of the two attempts; the Cancel that
    // follows adds none.
    ASSERT_EQ(messages.size(), 2u);
    CString reason;
    // The first text is a pattern into which the second one is inserted, so the expected message
    // is put together the same way.
    reason.Format(CStrUtil::LoadResourceString(60050), CStrUtil::LoadResourceString(60051).GetString());
    EXPECT_EQ(messages[0], reason.GetString());
    EXPECT_EQ(messages[1], CStrUtil::LoadResourceString(60072).GetString());
    EXPECT_EQ(Settings()->GetRangeMode(), 0) << "a cancelled sheet leaves the pane";
}

// Repeated compared symbols are removed and the sheet stays open; the next
// OK stores the page's copy and the pane compares again.
TEST_F(EffectSheet, RepeatsAreRemovedThenOkApplies)
{
    ASSERT_TRUE(MakePane("2330.TW", {"2317.TW"}));
    RunSettings([&](CEffectModeSheet& sheet, HWND h) {
        CEffectComparePage& page = sheet.GetComparePage();
        EXPECT_EQ(std::string(page.GetMainSymbol()), "2330.TW");
        // Slot 1 repeats the main symbol and slot 2 repeats slot 0, so the page has both kinds of
        // repeat to remove and must keep slot 0.
        page.SetOther(0, "2317.TW");
        page.SetOther(1, "2330.TW");
        page.SetOther(2, "2317.TW");
        EXPECT_FALSE(page.OnApply());
        EXPECT_EQ(std::string(page.GetOther(0)), "2317.TW");
        EXPECT_TRUE(page.GetOther(1).IsEmpty());
        EXPECT_TRUE(page.GetOther(2).IsEmpty());
        // monthly bars; restore-default style refills keep one set of items
        page.GetFreqCombo().SetCurSel(2);
        // SetCurSel sends no CBN_SELCHANGE, so the page would not learn of the new frequency
        // without this message.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(1275, CBN_SELCHANGE), reinterpret_cast<LPARAM>(page.GetFreqCombo().m_hWnd));
        // Filling the controls again must replace the items, not add to them: 6 frequencies and 10
        // ranges after two more calls. The chosen monthly frequency also has to survive, as the
        // check after OK shows.
        page.InitControls();
        page.InitControls();
        EXPECT_EQ(page.GetFreqCombo().GetCount(), 6);
        EXPECT_EQ(page.GetRangeCombo().GetCount(), 10);
        // The repeats are gone from the page's copy by now, so this OK is accepted. No second
        // message comes, which is why exactly one is expected below.
        win32ui::ClickDlgItem(h, IDOK);
    });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], CStrUtil::LoadResourceString(60071).GetString());
    EXPECT_EQ(Settings()->GetFreqType(), 2);
    EXPECT_EQ(std::string(Settings()->GetOthersID()[0]), "2317.TW");
    EXPECT_TRUE(Settings()->GetOthersID()[1].IsEmpty());
}

// A stored face the face list lacks is shown as the default face and kept;
// a symbol edit left for Cancel is not resolved.
TEST_F(EffectSheet, AMissingFaceShowsTheDefaultAndStaysStored)
{
    ASSERT_TRUE(MakePane("2330.TW", {"2317.TW"}));
    // Set on the pane before the sheet opens, so the page meets a face name it cannot find in its
    // list.
    Settings()->SetTextFontFace("NoSuchFace Zz");
    RunSettings([&](CEffectModeSheet& sheet, HWND h) {
        CEffectComparePage& page = sheet.GetComparePage();
        CWnd* combo = page.GetDlgItem(1278);
        ASSERT_NE(combo, nullptr);
        const int at = static_cast<int>(combo->SendMessage(CB_GETCURSEL));
        ASSERT_GE(at, 0) << "the default face is selected";
        CString shown;
        auto* faces = dynamic_cast<CComboBox*>(combo);
        ASSERT_NE(faces, nullptr);
        faces->GetLBText(at, shown);
        const CString fallback = CStrUtil::LoadResourceString(36021);
        // Only the beginning is compared, and without regard to case, so the list entry may carry
        // more text after the face name.
        EXPECT_EQ(shown.Left(fallback.GetLength()).CompareNoCase(fallback), 0) << shown.GetString();
        // A start index of -1 searches the whole list, and CB_ERR means there is no entry with
        // that exact text.
        EXPECT_EQ(combo->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>("NoSuchFace Zz")),
                  CB_ERR)
            << "the missing face is not added to the list";
        // typing in the main edit, then going to Cancel: nothing is resolved
        page.SetDlgItemText(1121, "zz-unknown");
        page.GetDlgItem(1121)->SetFocus();
        ::SetFocus(::GetDlgItem(h, IDCANCEL));
        CString typed;
        page.GetDlgItemText(1121, typed);
        EXPECT_STREQ(typed.GetString(), "zz-unknown");
        // The edit shows the typed text, but the page's own main symbol has not changed, since
        // moving to Cancel does not take the text over.
        EXPECT_EQ(std::string(page.GetMainSymbol()), "2330.TW");
        // The unknown code is replaced before OK, so the accepted sheet can show that the stored
        // face name is kept.
        page.SetDlgItemText(1121, "2330");
        win32ui::ClickDlgItem(h, IDOK);
    });
    EXPECT_STREQ(Settings()->GetTextFontFace().GetString(), "NoSuchFace Zz");
}

// Right-click: the pane's menu beside the title's symbol, the symbol's own
// menu on it; a command chosen comes back to the pane.
TEST_F(EffectPane, RightClickMenusOfThePaneAndOfItsSymbol)
{
    ASSERT_TRUE(MakePane("2330.TW", {"2317.TW"}));
    pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The caption's rectangle is set while the title is painted, hence the redraw before it. It
    // decides which of the two menus a click opens.
    const CRect caption = pane->GetSymbolRect();
    ASSERT_FALSE(caption.IsRectEmpty()) << "the title placed the symbol's caption";
    // The commands looked for in each menu. Only those found are noted, so `shown` holds one list
    // of ids per opened menu.
    const UINT probe[] = {6123, 6134, 60074, 60075, 6204, 6205, 6105, 6106, 6107, 6198, 6115, 6118, 6426};
    std::vector<std::vector<UINT>> shown;
    int answer = 0;
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    // Called in place of showing the menu to a user; the value it returns is the chosen command,
    // with 0 for none. The ids are copied out here because the pop-up is only at hand during the
    // call.
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        std::vector<UINT> ids;
        for (UINT id : probe)
            if (popup->GetControls()->FindControl(static_cast<int>(id)))
                ids.push_back(id);
        shown.push_back(ids);
        if (dir && *dir && popup->GetSafeHwnd())
            win32ui::RenderWindowToPng(popup->GetSafeHwnd(),
                                       (std::string(dir) + "/effect-menu-" + std::to_string(shown.size()) + ".png").c_str());
        return answer;
    });
    auto rightClick = [&](CPoint at) {
        // WM_CONTEXTMENU carries screen coordinates, while the rectangles here are the pane's
        // client coordinates.
        pane->ClientToScreen(&at);
        pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(at.x, at.y));
        // Lets messages still waiting be handled, so that a chosen command has reached the pane
        // before the next check.
        win32ui::PumpPendingMessages();
    };
    answer = 8597;   // monthly bars, in the frequency pop-up
    // Four pixels inside the title's right end, away from the symbol's caption, so the pane's own
    // menu opens.
    rightClick(CPoint(pane->GetTitleRect().right - 4, pane->GetTitleRect().CenterPoint().y));
    answer = 0;
    rightClick(caption.CenterPoint());
    // The responder holds references to locals of this test, so it is removed before they go out
    // of scope.
    xtpkit::SetPopupBarResponder(nullptr);
    ASSERT_EQ(shown.size(), 2u);
    auto holds = [](const std::vector<UINT>& ids, UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    for (UINT id : {6123u, 6134u, 60074u, 60075u, 6204u, 6205u, 6105u, 6106u, 6107u, 6198u, 6115u})
        EXPECT_TRUE(holds(shown[0], id)) << "the pane's menu offers " << id;
    EXPECT_EQ(Settings()->GetFreqType(), 2) << "the chosen frequency reached the pane";
    EXPECT_TRUE(holds(shown[1], 6118u)) << "add to a list";
    EXPECT_TRUE(holds(shown[1], 6426u)) << "send the symbol";
    EXPECT_FALSE(holds(shown[1], 6123u)) << "the symbol's menu is not the pane's";
}

// A narrow pane keeps the title's first items that fit whole; the symbol's
// caption is always drawn.
TEST_F(EffectPane, ANarrowTitleShowsTheItemsThatFit)
{
    ASSERT_TRUE(MakePane("2330.TW", {"2317.TW"}, 0, 2, 330, 300));
    pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const CRect caption = pane->GetSymbolRect();
    ASSERT_FALSE(caption.IsRectEmpty());
    EXPECT_LE(caption.right, pane->GetTitleRect().right);
    Picture("effect-pane-narrow.png");
}

// Printed, the pane gives its whole picture: the title strip, the chart at
// its place and the range bar in the bottom strip.
TEST_F(EffectPane, PrintedPictureHoldsTitleChartAndRangeBar)
{
    ASSERT_TRUE(MakePane("2330.TW", {"2317.TW"}));
    pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The picture starts out in a marker colour, RGB(1, 2, 3), so any pixel the drawing did not
    // reach can be told from the scheme's background.
    ClientPicture picture(pane, RGB(1, 2, 3));
    pane->DrawContent(&picture.dc(), 1);
    const COLORREF back = GetColorSetOfWnd(pane)->GetColor(20);
    // True as soon as one pixel is neither background nor marker, which means that something more
    // than a plain fill is in the rectangle.
    auto drawn = [&](const CRect& r) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (picture.Pixel(x, y) != back && picture.Pixel(x, y) != RGB(1, 2, 3))
                    return true;
        return false;
    };
    // True when at least one pixel still has the marker colour. Expecting FALSE for the whole
    // client area therefore demands that every pixel was painted.
    auto untouched = [&](const CRect& r) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (picture.Pixel(x, y) == RGB(1, 2, 3))
                    return true;
        return false;
    };
    CRect chart, bar;
    pane->GetChart()->GetWindowRect(&chart);
    pane->GetRangeBar().GetWindowRect(&bar);
    // GetWindowRect gives screen coordinates; mapped to the pane's client area they match the
    // picture's pixels.
    pane->ScreenToClient(&chart);
    pane->ScreenToClient(&bar);
    EXPECT_TRUE(drawn(pane->GetTitleRect()));
    EXPECT_TRUE(drawn(chart));
    EXPECT_TRUE(drawn(bar));
    EXPECT_FALSE(untouched(picture.client()));
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir)
        picture.SavePng(std::string(dir) + "/effect-printed.png");
}

// With a stock manager, whose symbol-list manager makes the watch list's
// object.
class EffectWatchList : public EffectSheet {
protected:
    void SetUp() override
    {
        EffectSheet::SetUp();
        // A tiny window without WS_VISIBLE for the stock manager to notify. It is needed before
        // the manager starts and is destroyed after it.
        notify.CreateEx(0, AfxRegisterWndClass(0), "stock manager", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
        ASSERT_NO_FATAL_FAILURE(sorvik::test::StartStockMgr(stocks, &notify, home.str().c_str()));
    }
    // The frame is destroyed here first, while the stock manager still exists, and set to null so
    // that the base TearDown does not touch it again. Then the manager goes, then its notify
    // window, and the quotes last.
    void TearDown() override
    {
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow();
        frame = nullptr;
        pane = nullptr;
        // The global is cleared and the manager shut down only if the global still points to this
        // one.
        if (stocks && g_pStockMgr == stocks) {
            g_pStockMgr = nullptr;
            stocks->Fini();
        }
        delete stocks;
        stocks = nullptr;
        if (notify.GetSafeHwnd())
            notify.DestroyWindow();
        EffectSheet::TearDown();
    }
    CStockMgr* stocks = nullptr;
    CWnd notify;
};

// The watch list (0x602) is stepped by 6204 and 6205; a symbol that becomes
// the main one leaves the compared symbols with a message; the lock holds the
// symbol against stepping and against a page's symbol (0x601).
TEST_F(EffectWatchList, WatchListStepsAndTheLockHolds)
{
    ASSERT_TRUE(MakePane("2330.TW", {"2317.TW"}));
    // The main symbol is the list's first entry and the compared one its last, so two steps
    // forward reach the compared symbol and a third has to wrap around.
    CListID list(LISTTYPE_ADHOC, "2330.TW,1101.TW,2317.TW");
    EXPECT_EQ(pane->SendMessage(0x602, reinterpret_cast<WPARAM>(&list), 0), 1) << "the new list holds symbols";
    // Asks the pane whether a command is enabled, the way a menu or toolbar would. The probe only
    // notes what Enable is called with; if no handler calls it, the answer is FALSE.
    auto stepEnabled = [&](UINT id) {
        struct Probe : CCmdUI {
            BOOL on = FALSE;
            void Enable(BOOL e) override { on = e; }
        } probe;
        probe.m_nID = id;
        pane->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        return probe.on != FALSE;
    };
    EXPECT_TRUE(stepEnabled(6205));
    pane->SendMessage(WM_COMMAND, 6205, 0);
    EXPECT_EQ(std::string(Settings()->GetSymbolText()), "1101.TW");
    ASSERT_TRUE(pane->GetMainStockKey());
    EXPECT_EQ(std::string(pane->GetMainStockKey()->GetID()), "1101.TW");
    // 1101.TW is not among the compared symbols, so this step has nothing to remove and shows no
    // message.
    EXPECT_TRUE(messages.empty());
    pane->SendMessage(WM_COMMAND, 6205, 0);
    EXPECT_EQ(std::string(Settings()->GetSymbolText()), "2317.TW");
    ASSERT_EQ(messages.size(), 1u) << "the compared symbol became the main one";
    EXPECT_EQ(messages[0], CStrUtil::LoadResourceString(60071).GetString());
    EXPECT_TRUE(Settings()->GetOthersID()[0].IsEmpty());
    pane->SendMessage(WM_COMMAND, 6205, 0);
    EXPECT_EQ(std::string(Settings()->GetSymbolText()), "2330.TW") << "past the last comes the first";
    pane->SendMessage(WM_COMMAND, 6204, 0);
    EXPECT_EQ(std::string(Settings()->GetSymbolText()), "2317.TW") << "before the first comes the last";

    // Nothing to remove: the Delete key says so.
    pane->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], CStrUtil::LoadResourceString(60062).GetString());

    // With the lock set, three ways are closed: the step command is disabled, a step sent anyway
    // has no effect, and a symbol offered by message is not taken. After the lock is released, the
    // same message changes the symbol.
    Settings()->SetLockSymbol(1);
    EXPECT_FALSE(stepEnabled(6205));
    pane->SendMessage(WM_COMMAND, 6205, 0);
    pane->SendMessage(0x601, reinterpret_cast<WPARAM>("1101.TW"), 0);
    EXPECT_EQ(std::string(Settings()->GetSymbolText()), "2317.TW") << "locked";
    EXPECT_EQ(pane->AcceptsSymbol("1101.TW"), nullptr);
    Settings()->SetLockSymbol(0);
    pane->SendMessage(0x601, reinterpret_cast<WPARAM>("1101.TW"), 0);
    EXPECT_EQ(std::string(Settings()->GetSymbolText()), "1101.TW");
    ASSERT_TRUE(pane->GetMainStockKey());
    EXPECT_EQ(std::string(pane->GetMainStockKey()->GetID()), "1101.TW");
}

// With the symbol table at hand the page shows each symbol's id and name; a
// code typed with Enter shows its symbol and is kept when the edit is left.
// Save as default stores the page's copy as it stands (a date typed but not
// yet taken stays out); restore default twice keeps one set of items.
TEST_F(EffectWatchList, TheSheetShowsTheSymbolsAndSavesThePagesCopy)
{
    // Starts from a freshly read default record, since the test saves its own defaults over it.
    ASSERT_TRUE(ReadDefaultPaneRecord(nullptr));
    ASSERT_TRUE(MakePane("2330.TW", {"2317.TW"}));
    CString mainShown, otherShown, typedShown;
    // The expected texts come from the same symbol lookup that is ready before the sheet opens, so
    // no name is written out in the test.
    ASSERT_TRUE(GetSymbolInfoName("2330.TW", mainShown));
    ASSERT_TRUE(GetSymbolInfoName("2317.TW", otherShown));
    ASSERT_TRUE(GetSymbolInfoName("1101.TW", typedShown));
    CTime storedStart;
    RunSettings([&](CEffectModeSheet& sheet, HWND h) {
        CEffectComparePage& page = sheet.GetComparePage();
        CString text;
        page.GetDlgItemText(1121, text);
        EXPECT_STREQ(text.GetString(), mainShown.GetString());
        page.GetDlgItemText(1123, text);
        EXPECT_STREQ(text.GetString(), otherShown.GetString());
        HWND second = ::GetDlgItem(page.m_hWnd, 1124);
        ::SetFocus(second);
        ::SetWindowText(second, "1101.TW");
        // Sends the key down and then up to the edit; the pump after it handles whatever that left
        // in the queue before the text is read.
        win32ui::SimulateKey(second, VK_RETURN, true, 0);
        win32ui::SimulateKey(second, VK_RETURN, false, 0);
        win32ui::PumpPendingMessages();
        page.GetDlgItemText(1124, text);
        EXPECT_STREQ(text.GetString(), typedShown.GetString()) << "Enter shows the symbol";
        ::SetFocus(::GetDlgItem(page.m_hWnd, 1198));
        // Edits 1123 and 1124 belong to compared slots 0 and 1. The page stores the symbol's id,
        // while the edit shows its id and name.
        EXPECT_EQ(std::string(page.GetOther(1)), "1101.TW") << "leaving the edit keeps it";
        if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir)
            win32ui::RenderWindowToPng(h, (std::string(dir) + "/effect-sheet-symbols.png").c_str());

        // Taken from the sheet's own record before the date is typed, to compare with what is
        // saved.
        storedStart = sheet.GetRecord().GetStartDate();
        page.SetDlgItemText(1130, "2001/02/03");
        sheet.OnSaveAsDefault();
        // The saved defaults are read from the default record under mode number 16, the one the
        // pane's own data uses.
        auto* defaults = dynamic_cast<CEffectModeData*>(GetDefaultPaneRecord()->GetModeData(16));
        ASSERT_NE(defaults, nullptr);
        ASSERT_EQ(defaults->GetOthersID().GetSize(), 6);
        EXPECT_EQ(std::string(defaults->GetOthersID()[1]), "1101.TW");
        EXPECT_TRUE(defaults->GetStartDate() == storedStart) << "the typed date was not taken";

        // Slot 1 is cleared first, so that finding 1101.TW there again can only be the work of
        // restoring the defaults.
        page.SetOther(1, "");
        sheet.OnRestoreDefault();
        sheet.OnRestoreDefault();
        EXPECT_EQ(page.GetFreqCombo().GetCount(), 6);
        EXPECT_EQ(page.GetRangeCombo().GetCount(), 10);
        EXPECT_EQ(std::string(page.GetOther(1)), "1101.TW") << "the saved default came back";
        page.GetDlgItemText(1124, text);
        EXPECT_STREQ(text.GetString(), typedShown.GetString());
    });
    // Reads the default record again, as at the start, because saving from the sheet changed it
    // and it is reached through a global function that later tests can use too.
    ASSERT_TRUE(ReadDefaultPaneRecord(nullptr));
}

} // namespace
