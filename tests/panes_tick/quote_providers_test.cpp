// The quote table child's two-sided list of the quote providers' standing
// quotes (a pioneer-board share of the simulated emerging market), and the
// trades that trial-match notes leave out of its minute statistics.
#include "panes/tick/quote/tickquotewnd.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "tick_pane_fixture.h"
#include "client_picture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ticktest {
namespace {

using sorvik::test::ClientPicture;

// A pioneer-board share: quoted by its dealers, symbol type 27.
constexpr const char* kDealerQuoted = "7765.TW";

class QuoteProviders : public TickPaneFixture {
protected:
    CTickQuoteWnd* Table() { return pane ? dynamic_cast<CTickQuoteWnd*>(pane->GetChildAt(1)) : nullptr; }
    void Paint(CTickQuoteWnd* table) {
        ClientPicture picture(table);
        table->DrawToDC(&picture.dc(), 1);
    }
    // The writable store behind the pane's key, for rows the market would send.
    qv::SymbolData* Store() { return const_cast<qv::SymbolData*>(pane->GetStockKey()->GetData()); }
    struct Quote {
        const char* code;
        char side;
        int price, quantity;
    };
    void SetQuotes(const std::vector<Quote>& quotes) {
        qv::TickSeries* s = Store()->EnsureTicks(TICK_BROKER_QUEUE);
        ASSERT_NE(s, nullptr);
        s->Clear();
        for (const Quote& q : quotes) {
            int32_t* r = s->AppendRow();
            r[s->Column(FID_PRICE)] = q.price;
            r[s->Column(FID_BROKER_QTY)] = q.quantity;
            r[s->Column(FID_LEVEL_SIDE)] = q.side;
            s->SetText(s->Count() - 1, s->Column(FID_BROKER_CODE), q.code);
        }
    }
    void SavePicture(const char* name) {
        SavePanePicture(name);
    }
};

TEST_F(QuoteProviders, ADealerQuotedShareListsItsDealersOnBothSides) {
    ASSERT_TRUE(MakePane(kDealerQuoted, 4, false));
    Run(6);
    CTickQuoteWnd* table = Table();
    ASSERT_NE(table, nullptr);
    CStockKey* key = pane->GetStockKey();
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->GetSymbolType(), 27);
    EXPECT_EQ(table->GetRefreshTickKind(), 9);
    int style = 0;
    ASSERT_TRUE(table->GetDrawStyle(key, style));
    EXPECT_EQ(style, 7);
    const int rows = key->GetTickCurrentIndex(TICK_BROKER_QUEUE);
    ASSERT_GT(rows, 0) << "the market serves the dealers' quotes";
    EXPECT_EQ(table->GetProviderCount(0) + table->GetProviderCount(1), rows);
    ASSERT_GT(table->GetProviderCount(0), 0);
    ASSERT_GT(table->GetProviderCount(1), 0);
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < table->GetProviderCount(side); ++i) {
            const CQuoteProviderRow* row = table->GetProviderRow(side, i);
            ASSERT_NE(row, nullptr);
            EXPECT_FALSE(row->GetName().IsEmpty()) << "named from the information table: " << row->GetCode().GetString();
            EXPECT_NE(row->GetName(), row->GetCode());
            EXPECT_GT(row->GetVolume(), 0);
        }
    }
    // The best bid first, the best ask first, the bid below the ask.
    EXPECT_GE(table->GetProviderRow(0, 0)->GetPrice(), table->GetProviderRow(0, 1)->GetPrice());
    EXPECT_LE(table->GetProviderRow(1, 0)->GetPrice(), table->GetProviderRow(1, 1)->GetPrice());
    EXPECT_LE(table->GetProviderRow(0, 0)->GetPrice(), table->GetProviderRow(1, 0)->GetPrice());
    Paint(table);
    // As many rows as fit under the header.
    for (int side = 0; side < 2; ++side) {
        EXPECT_GT(table->GetLastProviderRowsDrawn(side), 0);
        EXPECT_LE(table->GetLastProviderRowsDrawn(side), table->GetProviderCount(side));
    }
    EXPECT_NE(table->FindPaintedCell(48), nullptr) << "the pairs above the list";
    SavePicture("tick-quote-providers.png");
}

TEST_F(QuoteProviders, RowsSplitBySideAndFollowTheirNotifications) {
    ASSERT_TRUE(MakePane(kDealerQuoted, 4, false));
    Run(1);
    CTickQuoteWnd* table = Table();
    ASSERT_NE(table, nullptr);
    const auto& dealers = sim::Exchange::DealerNames();
    ASSERT_GE(dealers.size(), 5u);
    const std::string a = dealers[0].first, b = dealers[1].first, c = dealers[2].first, d = dealers[3].first,
                      e = dealers[4].first;
    SetQuotes({{a.c_str(), '0', 5000, 10},
               {b.c_str(), '1', 5100, 5},
               {c.c_str(), '0', 4990, 15},
               {d.c_str(), '1', 5110, 20},
               {e.c_str(), '0', 4980, 25}});
    // A reload of tick kind 9 for the symbol brings the rows in.
    unsigned char rec[32] = {0};
    std::memcpy(rec, kDealerQuoted, std::strlen(kDealerQuoted));
    const int16_t kind = TICK_BROKER_QUEUE;
    std::memcpy(rec + VDS_OFS_KIND16, &kind, 2);
    table->OnVDDataNotify(VDS_TICK_RELOAD, reinterpret_cast<LPARAM>(rec), TRUE);
    ASSERT_EQ(table->GetProviderCount(0), 3);
    ASSERT_EQ(table->GetProviderCount(1), 2);
    EXPECT_EQ(std::string(table->GetProviderRow(0, 1)->GetCode()), c);
    EXPECT_EQ(table->GetProviderRow(0, 2)->GetVolume(), 25);
    EXPECT_EQ(table->GetProviderRow(1, 1)->GetPrice(), 5110);
    EXPECT_EQ(std::string(table->GetProviderRow(1, 0)->GetName()), dealers[1].second);
    Paint(table);
    EXPECT_EQ(table->GetLastProviderRowsDrawn(0), 3);
    EXPECT_EQ(table->GetLastProviderRowsDrawn(1), 2);

    // The names' table of another symbol type changes nothing; this type's
    // table reloads the rows. An unknown code is shown as itself.
    std::vector<Quote> many;
    for (int i = 0; i < CTickQuoteWnd::kMaxProviderRows + 5; ++i) many.push_back({"ZZ99", '0', 5000 - i, 5});
    many.push_back({a.c_str(), '1', 5100, 5});
    SetQuotes(many);
    const int16_t otherTable = 1, ownTable = 5;
    table->OnVDDataNotify(VDS_INFO_DATA, reinterpret_cast<LPARAM>(&otherTable), FALSE);
    EXPECT_EQ(table->GetProviderCount(0), 3);
    // The notice about no symbol comes through the pane.
    pane->SendMessage(WM_QUOTE_NOTIFY, VDS_INFO_DATA, reinterpret_cast<LPARAM>(&ownTable));
    EXPECT_EQ(table->GetProviderCount(0), CTickQuoteWnd::kMaxProviderRows) << "a side keeps its first rows";
    EXPECT_EQ(table->GetProviderCount(1), 1) << "the other side still takes its rows";
    EXPECT_EQ(std::string(table->GetProviderRow(0, 0)->GetName()), "ZZ99");
}

TEST_F(QuoteProviders, OtherSymbolTypesHaveNoProviders) {
    ASSERT_TRUE(MakePane("2330.TW", 4, false));
    Run(1);
    CTickQuoteWnd* table = Table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetRefreshTickKind(), -1);
    EXPECT_FALSE(table->LoadProviderRows());
    EXPECT_EQ(table->GetProviderCount(0) + table->GetProviderCount(1), 0);
}

// Trades that a note of tick kind 28 marks as trial matches are left out of
// the minute statistics; notes with another text are not.
TEST_F(QuoteProviders, TrialMatchNotesLeaveTradesOutOfTheMinuteStatistics) {
    ASSERT_TRUE(MakePane("2330.TW", 4, false));
    Run(1);
    CTickQuoteWnd* table = Table();
    ASSERT_NE(table, nullptr);
    CStockKey* key = pane->GetStockKey();
    const int trades = key->GetTickCurrentIndex(1);
    ASSERT_GT(trades, 3);
    auto counted = [&] {
        long long v = 0;
        for (const auto& r : table->GetMinuteStats().Records()) v += r.volume;
        return v;
    };
    const long long all = counted();
    ASSERT_GT(all, 0);
    const int trial = key->GetTickField(1, 1, FID_VOLUME), other = key->GetTickField(1, 2, FID_VOLUME);
    ASSERT_GT(trial, 0);
    ASSERT_GT(other, 0);

    qv::TickSeries* notes = Store()->EnsureTicks(28);
    ASSERT_NE(notes, nullptr);
    const struct {
        UINT text;
        int trade;
    } rows[] = {{39136, 1}, {39137, 2}};
    for (const auto& r : rows) {
        int32_t* row = notes->AppendRow();
        row[notes->Column(FID_NOTE_TRADE)] = r.trade;
        notes->SetText(notes->Count() - 1, notes->Column(FID_NOTE_TEXT),
                       std::string(CStrUtil::LoadResourceString(r.text).GetString()));
    }
    table->OnVDDataNotify(VDS_TICK, 0, TRUE);
    EXPECT_TRUE(table->IsExcludedTick(1));
    EXPECT_FALSE(table->IsExcludedTick(2)) << "another note's trade counts";
    EXPECT_EQ(table->GetExcludedTicks().size(), 1u);
    EXPECT_EQ(counted(), all - trial) << "the trial match left its minute";
    SavePicture("tick-quote-trial-excluded.png");

    // The note gone, the trade counts again.
    notes->Clear();
    table->OnVDDataNotify(VDS_TICK, 0, TRUE);
    EXPECT_FALSE(table->IsExcludedTick(1));
    EXPECT_EQ(counted(), all);
}

// A trade gathers the excluded trades again only while there are notes or
// trades left out; after every step the table's set equals a plain gathering.
TEST_F(QuoteProviders, ExcludedTradesAfterEachTradeEqualAPlainGathering) {
    ASSERT_TRUE(MakePane("2330.TW", 4, false));
    Run(1);
    CTickQuoteWnd* table = Table();
    ASSERT_NE(table, nullptr);
    ASSERT_GT(pane->GetStockKey()->GetTickCurrentIndex(1), 3);
    qv::TickSeries* notes = Store()->EnsureTicks(CTickQuoteWnd::kNotesTickKind);
    ASSERT_NE(notes, nullptr);
    const auto addNote = [&](UINT text, int trade) {
        int32_t* row = notes->AppendRow();
        row[notes->Column(FID_NOTE_TRADE)] = trade;
        notes->SetText(notes->Count() - 1, notes->Column(FID_NOTE_TEXT),
                       std::string(CStrUtil::LoadResourceString(text).GetString()));
    };
    const struct {
        const char* name;
        std::function<void()> step;
        size_t excluded;
    } steps[] = {
        {"no notes", [] {}, 0},
        {"a note of another text", [&] { addNote(39137, 2); }, 0},
        {"a trial match", [&] { addNote(39136, 1); }, 1},
        {"a second trial match", [&] { addNote(39136, 3); }, 2},
        {"the notes gone", [&] { notes->Clear(); }, 0},
        {"still none", [] {}, 0},
    };
    for (const auto& st : steps) {
        st.step();
        table->OnVDDataNotify(VDS_TICK, 0, TRUE);
        const std::set<int> told = table->GetExcludedTicks();
        EXPECT_EQ(told.size(), st.excluded) << st.name;
        table->CollectExcludedTicks();
        EXPECT_EQ(told, table->GetExcludedTicks()) << st.name;
    }
}

} // namespace
} // namespace ticktest
