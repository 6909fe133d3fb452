// The filter with which a tick pane and its children pass over quote
// notifications of other symbols: it never refuses a record that its key
// takes, it refuses other symbols, and a key set up again is looked for
// under its new ids.
#include "tick_pane_fixture.h"

#include "panes/tick/related/tickbenchmark.h"
#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/pane/ticknoticefilter.h"
#include "panes/tick/quote/tickquotewnd.h"

#include <cstring>
#include <string>
#include <vector>

using namespace ticktest;

namespace {

class NoticeFilter : public TickPaneFixture {};

// A record of kind 4 naming `id` (its first 20 bytes), the rest as `fill`.
std::vector<unsigned char> Record(const std::string& id, unsigned char fill = 0) {
    std::vector<unsigned char> bytes(512, fill);
    std::memset(bytes.data(), 0, 20);
    std::memcpy(bytes.data(), id.data(), std::min<size_t>(id.size(), 19));
    return bytes;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

TEST_F(NoticeFilter, NeverRefusesARecordTheKeyTakes) {
    // A listed stock, an index and a continuous futures month, which the
    // service reads under its contract's id.
    std::vector<std::unique_ptr<CStockKey>> keys;
    for (const char* id : {"2330.TW", "TSE.TW", "TX00.TF", "2317.TW"}) {
        keys.push_back(std::make_unique<CStockKey>(id));
        ASSERT_TRUE(keys.back()->IsBound()) << id;
    }
    ASSERT_NE(keys[2]->GetReadID(), keys[2]->GetID());

    clock.Advance(20000);
    relayed.clear();
    VDPump();
    std::vector<std::pair<int, std::vector<unsigned char>>> records;
    for (auto& [code, bytes] : relayed)
        if (CTickNoticeFilter::IsSymbolRecordKind(code)) records.emplace_back(code, bytes);
    ASSERT_FALSE(records.empty()) << "the keys' symbols traded";
    for (const auto& key : keys) {
        const std::string id(key->GetID()), readId(key->GetReadID());
        for (const std::string& name : {id, Lower(id), readId, Lower(readId)})
            for (unsigned char fill : {0, 0x20, 0xFF}) records.emplace_back(VDS_QUOTE_TICK, Record(name, fill));
    }

    for (const auto& key : keys) {
        CTickNoticeFilter filter;
        filter.Add(key.get());
        int taken = 0;
        for (const auto& [code, bytes] : records) {
            if (!key->OnVDSDataNotify(static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()))) continue;
            ++taken;
            EXPECT_TRUE(filter.MayConcern(CTickNoticeFilter::HeadOf(bytes.data())))
                << key->GetID().GetString() << " takes " << reinterpret_cast<const char*>(bytes.data());
        }
        EXPECT_GE(taken, 4) << key->GetID().GetString();
    }
}

TEST_F(NoticeFilter, RefusesOtherSymbols) {
    CStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound());
    CTickNoticeFilter filter;
    EXPECT_FALSE(filter.MayConcern(CTickNoticeFilter::HeadOf(Record("2330.TW").data()))) << "an empty filter";
    filter.Add(&key);
    struct Case {
        const char* id;
        bool mayConcern;
    } cases[] = {
        {"2330.TW", true}, {"2330.tw", true}, {"2317.TW", false}, {"2330", false},
        {"2330.T", false}, {"2330.TWO", false}, {"", false},      {"1101.TW", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filter.MayConcern(CTickNoticeFilter::HeadOf(Record(c.id, 0x41).data())), c.mayConcern) << c.id;

    CStockKey unbound;
    CTickNoticeFilter none;
    none.Add(&unbound);
    EXPECT_FALSE(none.MayConcern(CTickNoticeFilter::HeadOf(Record("2330.TW").data()))) << "an unbound key names no symbol";
}

TEST_F(NoticeFilter, AKeySetUpAgainIsLookedForUnderItsNewIds) {
    CStockKey key("2330.TW");
    CTickNoticeFilter filter;
    filter.Add(&key);
    const uint64_t before = CTickNoticeFilter::HeadOf(Record("2330.TW").data());
    const uint64_t after = CTickNoticeFilter::HeadOf(Record("2317.TW").data());
    const uint64_t other = CTickNoticeFilter::HeadOf(Record("1101.TW").data());
    ASSERT_FALSE(filter.MayConcern(after));
    ASSERT_TRUE(key.Setup("2317.TW"));
    EXPECT_TRUE(filter.MayConcern(other)) << "until refreshed, the key decides";
    filter.Refresh();
    EXPECT_TRUE(filter.MayConcern(after));
    EXPECT_FALSE(filter.MayConcern(before));
    EXPECT_FALSE(filter.MayConcern(other));
}

// A refresh while nothing was set up again keeps every key's ids; one after
// a key of several was set up again takes that key's new ids.
TEST_F(NoticeFilter, ARefreshTakesAgainOnlyWhatWasSetUpAgain) {
    CStockKey first("2330.TW"), second("2317.TW");
    ASSERT_TRUE(first.IsBound() && second.IsBound());
    CTickNoticeFilter filter;
    filter.Add(&first);
    filter.Add(&second);
    const uint64_t a = CTickNoticeFilter::HeadOf(Record("2330.TW").data());
    const uint64_t b = CTickNoticeFilter::HeadOf(Record("2317.TW").data());
    const uint64_t c = CTickNoticeFilter::HeadOf(Record("1101.TW").data());
    for (int round = 0; round < 2; ++round) {
        filter.Refresh();
        EXPECT_TRUE(filter.MayConcern(a)) << round;
        EXPECT_TRUE(filter.MayConcern(b)) << round;
        EXPECT_FALSE(filter.MayConcern(c)) << round;
    }
    ASSERT_TRUE(second.Setup("1101.TW"));
    EXPECT_TRUE(filter.MayConcern(c)) << "until refreshed, the keys decide";
    filter.Refresh();
    EXPECT_TRUE(filter.MayConcern(a));
    EXPECT_FALSE(filter.MayConcern(b));
    EXPECT_TRUE(filter.MayConcern(c));
    filter.Refresh();
    EXPECT_FALSE(filter.MayConcern(b)) << "refreshed twice";
    EXPECT_TRUE(filter.MayConcern(c)) << "refreshed twice";
}

// The quote service sets a symbol's data up again (a new trade date, a
// continuous month read under another contract): the filter looks at its
// keys again until refreshed.
TEST_F(NoticeFilter, DataSetUpAgainIsLookedAtAgain) {
    CStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound());
    CTickNoticeFilter filter;
    filter.Add(&key);
    const uint64_t other = CTickNoticeFilter::HeadOf(Record("1101.TW").data());
    ASSERT_FALSE(filter.MayConcern(other));
    auto* data = const_cast<qv::SymbolData*>(key.GetData());
    data->SetUpAgain();
    EXPECT_TRUE(filter.MayConcern(other)) << "set up again";
    filter.Refresh();
    EXPECT_FALSE(filter.MayConcern(other));
    data->SetReadId("1101.TW");
    EXPECT_TRUE(filter.MayConcern(other)) << "read under another id";
    filter.Refresh();
    EXPECT_TRUE(filter.MayConcern(other)) << "the new read id";
    data->SetReadId("");
}

// A reload names its symbol in the record: it concerns the pane when it is
// the pane's symbol in any case of letters or a benchmark's, as the
// settings' symbol compared without case and the benchmark check say.
TEST_F(NoticeFilter, AReloadConcernsThePaneByItsSymbolOrABenchmark) {
    ASSERT_TRUE(MakePane("2330.TW", 5, false));
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_NE(data, nullptr);
    data->SetShowBenchmark(true);
    CTickBenchmarkList* related = data->GetBenchmarkList(1);
    ASSERT_NE(related, nullptr);
    related->GetItems().assign({CTickBenchmarkItem{"TSE.TW", true}});
    data->SetBenchmarkListIndex(1);
    for (const std::string id : {std::string("2330.TW"), Lower("2330.TW"), std::string("TSE.TW"), std::string("2317.TW")}) {
        std::vector<unsigned char> rec = Record(id);
        const int16_t kind = 1;
        std::memcpy(rec.data() + VDS_OFS_KIND16, &kind, 2);
        const bool plain = data->GetSymbolID().CompareNoCase(id.c_str()) == 0 || pane->IsBenchmarkSymbol(id.c_str());
        const LRESULT told =
            pane->SendMessage(WM_QUOTE_NOTIFY, VDS_TICK_RELOAD, reinterpret_cast<LPARAM>(rec.data()));
        EXPECT_EQ(told != 0, plain) << id;
        EXPECT_EQ(told != 0, id != "2317.TW") << id;
    }
}

// The pane's own children follow its symbol; the chart follows its
// benchmarks too, and a benchmark's trade told to the pane reaches it.
TEST_F(NoticeFilter, ChildrenHearOtherSymbolsByWhatTheyFollow) {
    ASSERT_TRUE(MakePane("2330.TW", 5, false));
    auto* chart = dynamic_cast<CTickChartWnd*>(pane->GetChildAt(0));
    auto* table = dynamic_cast<CTickQuoteWnd*>(pane->GetChildAt(1));
    CTickChildWnd* list = pane->GetChildAt(2);
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(list, nullptr);
    const uint64_t index = CTickNoticeFilter::HeadOf(Record("TSE.TW").data());
    for (CTickChildWnd* child : {static_cast<CTickChildWnd*>(chart), static_cast<CTickChildWnd*>(table), list}) {
        EXPECT_FALSE(child->HearsAllSymbols());
        EXPECT_FALSE(child->HearsOtherSymbol(index));
    }

    CTickModeData* data = pane->GetTickModeData(1);
    data->SetShowBenchmark(true);
    CTickBenchmarkList* related = data->GetBenchmarkList(1);
    ASSERT_NE(related, nullptr);
    related->GetItems().assign({CTickBenchmarkItem{"TSE.TW", true}});
    data->SetBenchmarkListIndex(1);
    chart->OnBenchmarkChanged();
    ASSERT_EQ(chart->GetBenchmarkCount(), 1);
    EXPECT_TRUE(chart->HearsOtherSymbol(index));
    EXPECT_FALSE(chart->HearsOtherSymbol(CTickNoticeFilter::HeadOf(Record("2317.TW").data())));
    EXPECT_FALSE(table->HearsOtherSymbol(index));

    // The index's next trades, told to the pane, move the chart's benchmark
    // curve: the chart is invalidated, the list is not.
    host.ShowWindow(SW_SHOW);
    win32ui::PumpMessagesUntil([] { return false; }, 50);
    std::vector<unsigned char> trade;
    int kind = 0;
    for (int step = 0; step < 20 && trade.empty(); ++step) {
        clock.Advance(3000);
        relayed.clear();
        VDPump();
        for (auto& [code, bytes] : relayed)
            if ((code == VDS_QUOTE_TICK || code == VDS_TICK) && std::string(reinterpret_cast<const char*>(bytes.data())) == "TSE.TW")
                trade = bytes, kind = code;
    }
    ASSERT_FALSE(trade.empty()) << "the index traded";
    chart->ValidateRect(nullptr);
    list->ValidateRect(nullptr);
    EXPECT_FALSE(pane->SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(trade.data())));
    CRect r;
    EXPECT_TRUE(chart->GetUpdateRect(&r) && !r.IsRectEmpty()) << "the benchmark's trade repaints the chart";
    EXPECT_FALSE(list->GetUpdateRect(&r) && !r.IsRectEmpty());
}

} // namespace
