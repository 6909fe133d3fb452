// The three-line-break engine's bars of the current day: built from the
// quote (daily and longer) or the minute bars, left out for a quote without
// volume or in a closed state, and the lines they produced replaced on
// every update. Also the chart's drawing for a symbol without a chart and
// the date labels of the visible lines.
#include "chart/tadate.h"
#include "chart/tatlbobj.h"
#include "chartwnd_fixture.h"
#include "common/paint/chartvalueformat.h"
#include "qvstock/stockkey.h"
#include "quote/vdapi.h"
#include "win32/gdi.h"

#include <memory>
#include <vector>

namespace {

// A key over a quote store of its own, its fields set by the test.
class QuoteKey : public CStockKey {
public:
    explicit QuoteKey(int symbolType = 1, int subType = 0) {
        qv::SymbolStatic st;
        st.id = "TLBT.TW";
        st.code = "TLBT";
        st.symbolType = symbolType;
        st.subType = subType;
        st.exchId = 1;
        m_data = std::make_shared<qv::SymbolData>(st);
        m_data->quoteValid = true;
    }
    QuoteKey& Set(int field, int value) {
        m_data->SetField(field, value);
        return *this;
    }
    void SetDate(int d) { m_data->tradeDate = d; }
};

// Daily bars with the given closes, one day apart from 2024-01-01.
std::vector<QVHistData> Daily(const std::vector<int>& closes) {
    std::vector<QVHistData> out;
    int day = 20240101;
    for (int c : closes) {
        QVHistData b{};
        b.tradeDate = b.date = day++;
        b.open = b.high = b.low = b.close = c;
        b.volume = 10;
        b.seq = QV_MISSING;
        out.push_back(b);
    }
    return out;
}

// A quote of the day: open, high, low, last trade, volume and state.
void SetQuote(QuoteKey& key, int open, int high, int low, int last, int volume, int state = 0) {
    key.Set(7, open).Set(8, high).Set(9, low).Set(48, last).Set(52, volume).Set(5, state);
}

} // namespace

class TLBDayBars : public ChartWindow {
protected:
    void SetUp() override {
        ChartWindow::SetUp();
        settings.tlbLines = 3;
        engine.SetSettings(&settings, 8);
        engine.SetColorSet(&colors);
    }
    // Closes 10, 11, 12, 13, 9 (units of 100) from 2024-01-01: lines ending on
    // the 2nd, 3rd and 4th (rising) and the 5th (the falling reversal [12, 9]).
    void LoadLines() {
        bars = Daily({1000, 1100, 1200, 1300, 900});
        engine.SetHistory(bars.data(), static_cast<int>(bars.size()));
        ASSERT_EQ(engine.BuildLines(), 4);
    }
    KChartViewSettings settings;
    CTATLBObj engine;
    std::vector<QVHistData> bars;
};

// A daily chart's bar of the day comes from the quote: missing prices take
// the last trade; no bar without volume; none at all in a closed state.
TEST_F(TLBDayBars, DailyBarFromTheQuote) {
    QuoteKey quote;
    quote.SetDate(20240108);
    SetQuote(quote, 0, 1250, 0, 1200, 30);
    EXPECT_EQ(engine.UpdateDayBars(&quote), 1);
    ASSERT_EQ(engine.GetDayBarCount(), 1);
    const QVHistData& b = engine.GetDayBars()[0];
    EXPECT_EQ(b.tradeDate, 20240108);
    EXPECT_EQ(b.date, 20240108);
    EXPECT_EQ(b.time, 0);
    EXPECT_EQ(b.open, 1200) << "no open: the last trade";
    EXPECT_EQ(b.high, 1250);
    EXPECT_EQ(b.low, 1200) << "no low: the last trade";
    EXPECT_EQ(b.close, 1200);
    EXPECT_DOUBLE_EQ(b.volume, 30.0) << "one lot before any history was read";

    // Field 52 at 0: no bar of the day.
    SetQuote(quote, 1190, 1250, 1180, 1200, 0);
    EXPECT_EQ(engine.UpdateDayBars(&quote), 0);
    EXPECT_EQ(engine.GetDayBarCount(), 0);

    // States 52 and 53: no bars, the total is the history's.
    LoadLines();
    for (int state : {52, 53}) {
        SetQuote(quote, 1190, 1250, 1180, 1200, 30);
        ASSERT_EQ(engine.UpdateDayBars(&quote), 1);
        quote.Set(5, state);
        EXPECT_EQ(engine.UpdateDayBars(&quote), 0) << state;
        EXPECT_EQ(engine.GetDayBarCount(), 0) << state;
        EXPECT_EQ(engine.GetTotalBarCount(), engine.GetHistCount()) << state;
    }
}

// An update replaces the lines that the day's bars produced: a line that ends
// on the day's bar (same date and time) goes and the day's close is applied
// again; when every line ends after the day's bar the lines are built anew.
TEST_F(TLBDayBars, UpdatesReplaceTheDaysLines) {
    LoadLines();
    QuoteKey quote;
    quote.SetDate(20240105);
    SetQuote(quote, 1300, 1300, 800, 800, 30);
    ASSERT_EQ(engine.UpdateDayBars(&quote), 1);
    engine.DropDayLines(&quote);
    ASSERT_EQ(engine.GetLineCount(), 3) << "the line ending on the day is dropped";
    EXPECT_EQ(engine.GetLines().back().endTradeDate, 20240104);
    // 8 is below the lowest bottom of the last three lines (10): the day's
    // line is the falling reversal [12, 8] in place of [12, 9].
    ASSERT_EQ(engine.ExtendLines(&quote), 4);
    const TLBLine& day = engine.GetLines().back();
    EXPECT_EQ(day.endTradeDate, 20240105);
    EXPECT_DOUBLE_EQ(day.Top(), 1200.0);
    EXPECT_DOUBLE_EQ(day.Bottom(), 800.0);
    EXPECT_DOUBLE_EQ(day.Colour(), TLBLine::kFalling);
    EXPECT_EQ(day.startTradeDate, 20240102) << "a reversal starts at the line N back";
    // Again with the same quote: the same lines.
    ASSERT_EQ(engine.ExtendLines(&quote), 4);
    EXPECT_DOUBLE_EQ(engine.GetLines().back().Bottom(), 800.0);

    // A day before every line: all lines go, and the extension builds them
    // again from the bars.
    quote.SetDate(20231231);
    ASSERT_EQ(engine.UpdateDayBars(&quote), 0);
    engine.DropDayLines(&quote);
    EXPECT_EQ(engine.GetLineCount(), 0);
    EXPECT_EQ(engine.ExtendLines(&quote), 4);
}

// Minute charts take the day's minute bars: times as hhmmss of the minute's
// seconds (34200 -> 93000), the trade date of the key.
TEST_F(TLBDayBars, MinuteBarsOfTheDay) {
    OpenMarket(12 * 3600);
    engine.SetSettings(&settings, 2);
    ASSERT_TRUE(engine.Init(&colors, &key, TRUE, FALSE));
    const std::vector<QVMinTick>& mins = key.GetMinTickData(engine.GetHistFrequency(&key, 2));
    ASSERT_FALSE(mins.empty());
    ASSERT_EQ(engine.GetDayBarCount(), static_cast<int>(mins.size()));
    bool seen = false;
    for (size_t i = 0; i < mins.size(); ++i) {
        const QVHistData& b = engine.GetDayBars()[i];
        const int s = mins[i].secs;
        EXPECT_EQ(b.time, s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60) << i;
        EXPECT_EQ(b.date, mins[i].date) << i;
        EXPECT_EQ(b.close, mins[i].close) << i;
        EXPECT_EQ(b.seq, mins[i].seq) << i;
        if (s == 34200) {
            EXPECT_EQ(b.time, 93000);
            seen = true;
        }
    }
    EXPECT_TRUE(seen) << "the 9:30 minute";
    EXPECT_GT(engine.GetDayBars()[0].tradeDate, 0);
}

// A symbol of type 6 and sub type 1 gets only the frame; the last visible
// line never gets a date label.
TEST_F(TLBDayBars, FramesOnlyAndNoLabelUnderTheLastLine) {
    LoadLines();
    CDC* dc = mem.GetDC(220, 120);
    const RECT area{0, 0, 200, 100};
    dc->FillSolidRect(0, 0, 220, 120, Color(0));
    engine.SetAreaRange(0, 1400, 800);
    QuoteKey chartless(6, 1);
    engine.DrawMainChart(dc, &chartless, area, RECT{200, 0, 220, 100}, area, TRUE, 0, 3, 0, Color(70), nullptr);
    EXPECT_EQ(dc->GetPixel(0, 50), Color(70)) << "the frame";
    for (int x = 1; x < 199; ++x)
        for (int y = 1; y < 99; ++y) ASSERT_EQ(dc->GetPixel(x, y), Color(0)) << x << "," << y;
    EXPECT_TRUE(engine.GetDateMarks().empty());

    // Four lines in four slots: labels at most under the first three.
    const RECT plot = CTATLBObj::PlotRect(area, 0);
    engine.CalcDateAxis(dc, 0, 3, 8, plot, nullptr);
    ASSERT_FALSE(engine.GetDateMarks().empty());
    const int lastX = CTATLBObj::IndexToX(&plot, 3, 0, 3);
    for (const TLBDateMark& m : engine.GetDateMarks()) EXPECT_NE(m.x, lastX) << m.text.GetString();
}

// A value that reads exactly 1000000000 after the clamp into the area's
// range is taken as 0.
TEST_F(TLBDayBars, AValueOfTheMarkerMagnitudeReadsZero) {
    LoadLines();
    engine.SetAreaRange(0, 1000000000.0, 1000000000.0);
    ToolPoint out;
    bool pastEnd = false;
    const RECT area{0, 0, 101, 201};
    ASSERT_TRUE(engine.PointToToolPoint(nullptr, 0, area, 0, POINT{20, 100}, 10, &out, &pastEnd));
    EXPECT_EQ(out.value, 0.0);
    engine.SetAreaRange(0, 1400.0, 800.0);
    ASSERT_TRUE(engine.PointToToolPoint(nullptr, 0, area, 0, POINT{20, 100}, 10, &out, &pastEnd));
    EXPECT_GT(out.value, 800.0);
}

// The panel's volume reads at the scale of the largest shown volume (the
// volume range): an index's 10 against a largest 20000 is given in ten
// thousands, as the volume axis reads it.
TEST_F(TLBDayBars, PanelVolumeAtTheScaleOfTheLargestShown) {
    LoadLines();
    QuoteKey index(2);
    ToolPoint pt;
    engine.FillToolPoint(&index, 3, 900, &pt);
    auto volumeRow = [&] {
        std::vector<InspectGroup> groups;
        engine.GetInspectValues(&index, pt, &groups, 1);
        CString label;
        label.LoadString(41058);
        for (const InspectItem& item : groups.at(1).Items)
            if (item.Label == label) return item.Value;
        return CString("(none)");
    };
    CString alone, scaled;
    FormatVolumeText(&index, 10, 0, 1, &alone);
    FormatVolumeText(&index, 10, 20000, 1, &scaled);
    ASSERT_NE(alone, scaled);
    engine.SetVolumeRange(-1, 1e9);
    EXPECT_EQ(volumeRow().Left(alone.GetLength()), alone);
    engine.SetVolumeRange(20000, 0);
    EXPECT_EQ(volumeRow().Left(scaled.GetLength()), scaled);
}

// An area asked with a window spans the window's client width.
TEST_F(TLBDayBars, AreaAcrossTheWindow) {
    ASSERT_TRUE(pane.CreateEx(0, nullptr, "pane", WS_OVERLAPPED, CRect(0, 0, 300, 200), nullptr, 0));
    RECT client{};
    pane.GetClientRect(&client);
    engine.SetAreaRect(0, RECT{10, 20, 110, 120});
    const RECT r = engine.GetAreaRect(0, &pane);
    EXPECT_EQ(r.left, client.left);
    EXPECT_EQ(r.right, client.right);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.bottom, 120);
    EXPECT_EQ(engine.GetAreaRect(0, nullptr).right, 110);
}

// TA data of plain daily, weekly and monthly charts is aligned to the slots
// of its own day, week or month (as at the adjusted frequencies).
TEST_F(TLBDayBars, TADataOfPlainFrequenciesAlignedByPeriod) {
    OpenMarket(12 * 3600);
    for (int freq : {8, 9, 10}) {
        engine.SetSettings(&settings, freq);
        ASSERT_TRUE(engine.Init(&colors, &key, TRUE, FALSE)) << freq;
        ASSERT_TRUE(engine.LoadHistory(&key, 30, 30, 0)) << freq;
        ASSERT_TRUE(engine.LoadTAData(&key, 14, "")) << freq;
        CTADataSeries* s = engine.FindTASeries(11, "");
        ASSERT_NE(s, nullptr) << freq;
        int matched = 0;
        for (int i = 0; i < s->GetRecordCount(); ++i) {
            const int d = s->GetRecordDate(i);
            const int slot = engine.GetHistory()[static_cast<size_t>(i)].tradeDate;
            if (d == 0 || slot <= 0) continue;
            ++matched;
            if (freq == 8) EXPECT_EQ(d, slot) << i;
            else if (freq == 9) EXPECT_EQ(tadate::WeekStart(d), tadate::WeekStart(slot)) << i;
            else EXPECT_EQ(d / 100, slot / 100) << i;
        }
        EXPECT_GT(matched, 20) << freq;
    }
}

// On weekly and monthly charts the bar of the day joins the newest week or
// month of the history (its close, its volume added) instead of standing as
// a period of its own; a daily chart gives the day its own slot.
TEST_F(TLBDayBars, DayBarJoinsTheNewestWeekOrMonth) {
    OpenMarket(12 * 3600);
    for (int freq : {8, 9, 10}) {
        engine.SetSettings(&settings, freq);
        ASSERT_TRUE(engine.Init(&colors, &key, TRUE, FALSE)) << freq;
        ASSERT_EQ(engine.GetDayBarCount(), 1) << freq;
        const QVHistData day = engine.GetDayBars()[0];
        ASSERT_TRUE(engine.LoadHistory(&key, 30, 30, 0)) << freq;
        const std::vector<QVHistData>& copy = engine.GetBarCopy();
        ASSERT_GE(copy.size(), 2u);
        const QVHistData& last = copy.back();
        const QVHistData& before = copy[copy.size() - 2];
        EXPECT_EQ(last.close, day.close) << freq;
        if (freq == 8) {
            EXPECT_EQ(last.tradeDate, day.tradeDate);
            EXPECT_EQ(engine.GetTotalBarCount(), engine.GetHistCount() + 1);
            continue;
        }
        const bool samePeriod = freq == 9 ? tadate::WeekStart(last.tradeDate) == tadate::WeekStart(day.tradeDate)
                                          : last.tradeDate / 100 == day.tradeDate / 100;
        EXPECT_TRUE(samePeriod) << freq << ": " << last.tradeDate;
        const bool beforeIsOlder = freq == 9 ? tadate::WeekStart(before.tradeDate) < tadate::WeekStart(last.tradeDate)
                                             : before.tradeDate / 100 < last.tradeDate / 100;
        EXPECT_TRUE(beforeIsOlder) << freq << ": one slot a period";
        EXPECT_GT(last.volume, day.volume) << freq << ": the period's volume with the day's";
        EXPECT_GE(last.high, day.high) << freq;
        EXPECT_LE(last.low, day.low) << freq;
        EXPECT_EQ(engine.GetTotalBarCount(), engine.GetHistCount()) << freq << ": no new period";
    }
}

// Every live update of a daily, weekly or monthly chart leaves the lines a
// rebuild from the same bars would give: the newest day's, week's or month's
// line follows the close as it moves.
TEST_F(TLBDayBars, LiveUpdatesKeepTheLinesOfARebuild) {
    OpenMarket(9 * 3600 + 300);
    for (int freq : {8, 9, 10, 12}) {
        SCOPED_TRACE(freq);
        engine.SetSettings(&settings, freq);
        ASSERT_TRUE(engine.Init(&colors, &key, TRUE, FALSE));
        ASSERT_TRUE(engine.LoadHistory(&key, 100, 100, 0));
        ASSERT_GT(engine.BuildLines(), 3);
        for (int step = 0; step < 4; ++step) {
            SCOPED_TRACE(step);
            notes.clear();
            clock->Advance(600 * 1000);
            VDPump();
            for (auto [kind, handle] : notes) {
                void* record = nullptr;
                int code = 0;
                if (VDGetNotify(handle, &record, &code, kind) && code != VDS_INVALID)
                    key.OnVDSDataNotify(kind, reinterpret_cast<LPARAM>(record));
            }
            const int n = engine.UpdateDayBars(&key);
            ASSERT_TRUE(engine.MergeDayBars(&key, n, 100, 100, 0));
            engine.ExtendLines(&key);
            const std::vector<TLBLine> live = engine.GetLines();
            ASSERT_EQ(engine.BuildLines(), static_cast<int>(live.size()));
            const std::vector<TLBLine>& fresh = engine.GetLines();
            for (size_t i = 0; i < live.size(); ++i) {
                EXPECT_EQ(live[i].values, fresh[i].values) << i;
                EXPECT_EQ(live[i].endDate, fresh[i].endDate) << i;
                EXPECT_EQ(live[i].high, fresh[i].high) << i;
                EXPECT_EQ(live[i].volume, fresh[i].volume) << i;
            }
        }
    }
}
