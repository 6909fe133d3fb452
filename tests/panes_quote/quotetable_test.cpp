// The quote-table engine on the simulated exchange: the cells of the column
// formatter, the change rules of a refresh and the reads.
#include "quote_fixture.h"

#include "common/paint/quotetablemodel.h"
#include "resources/strings.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <set>
#include <type_traits>

using namespace quotetest;
using quotetable::kMissing;

namespace {

// Checks the quote-table engine by building a small model on the simulated exchange, writing raw
// fields into a symbol's store and reading back what the cells became. The build fixes the
// baseline, so a test writes its fields after it and then refreshes. A refresh leaves a state in
// each cell it changed, and the tests clear those states before the next round so that old changes
// are not counted again. Later tests call the static formatters directly, build option rows with
// their own keys, or follow the value ranges that the engine keeps for its bar columns.
class QuoteTable : public QuoteFixture {
protected:
    // One row (key 0) of `symbol` over `fields`.
    CStockKey* Build(const char* symbol, std::vector<int> fields) {
        pool.AddPoolStockKey(symbol);
        CStockKey* key = pool.GetPoolStockKey(symbol);
        // This has to be a non-fatal EXPECT because Google Test's ASSERT macros work only in
        // functions that return void. A null key is therefore reported but still returned.
        EXPECT_NE(key, nullptr) << symbol;
        CStringArray symbols;
        symbols.Add(symbol);
        CUIntArray keys;
        // Symbols and keys are parallel arrays: the symbol at index 0 gets the row key at index 0,
        // and later reads name the row by that key.
        keys.Add(0);
        model.BuildRows(&pool, symbols, fields.data(), static_cast<int>(fields.size()), keys);
        return key;
    }
    // Refreshes every column of row 0 one by one (as an owner does per
    // visible cell) and returns the fields whose cells changed.
    std::set<int> Refresh(CStockKey* key, const std::vector<int>& fields, CStockKey* related = nullptr) {
        std::set<int> changed;
        CQuoteUpdateContext context;
        for (int f : fields) {
            model.UpdateRow(key, related, nullptr, context, 0, nullptr, FALSE, f);
            // The last argument of UpdateRow limited the update to column f, so its state is read
            // before the next column is refreshed.
            if (model.GetCellState(0, f) == 1) changed.insert(f);
        }
        // Clears the row's changed state after the whole pass. Without it a second Refresh would
        // report the first one's cells again.
        model.SetRowChanged(0, 0);
        return changed;
    }
    // Formats the field from the key itself and not from the model's cell, which gives the tests
    // an expected text that does not depend on the table.
    static CString Text(CStockKey* key, int field) {
        CString t;
        key->GetFieldString(field, t, 0);
        return t;
    }

    CQuoteTableModel model;
};

// ---- cells ----------------------------------------------------------------------------

TEST_F(QuoteTable, ASymbolWithoutQuoteShowsDashesWhereALiveQuoteIsNeeded) {
    CStockKey* key = Build("2330.TW", {6, 2, 48, 1});
    // Read before the trade date is cleared, so the comparison below is with the name the symbol
    // had while its quote was live.
    const CString name = Text(key, 2);
    Store(key)->SetField(FID_TRADE_DATE, 0);
    // A second model is built after the store was changed, so its cells come from the build alone
    // and no refresh is involved.
    CQuoteTableModel fresh;
    CStringArray symbols;
    symbols.Add("2330.TW");
    CUIntArray keys;
    // Key 7 on the only row shows that reads go by row key: as a row index, 7 would be out of
    // range.
    keys.Add(7);
    const int fields[] = {6, 2, 48, 1};
    fresh.BuildRows(&pool, symbols, fields, 4, keys);
    CString text;
    EXPECT_EQ(fresh.GetCellText(7, 6, text), -1);
    EXPECT_EQ(text, "--");
    EXPECT_EQ(fresh.GetCellText(7, 48, text), -1);
    EXPECT_EQ(text, "--");
    fresh.GetCellText(7, 2, text);
    EXPECT_EQ(text, name) << "the name needs no live quote";
    fresh.GetCellText(7, 1, text);
    EXPECT_EQ(text, "2330");
}

// One column to check on one symbol. The name becomes the suffix of the generated test's name, so
// it must be unique and hold only characters that Google Test accepts there.
struct CellCase {
    const char* name;
    const char* symbol;
    int field;
};

class FormatterCells : public QuoteTable, public ::testing::WithParamInterface<CellCase> {};

TEST_P(FormatterCells, ShowTheColumnTable) {
    const CellCase& c = GetParam();
    CStockKey* key = Build(c.symbol, {c.field});
    ASSERT_NE(key, nullptr);
    CString text;
    const int value = model.GetCellText(0, c.field, text);
    switch (c.field) {
    case 159: {   // foreign ownership in hundredths of a percent: the text's number x 10000
        const int raw = key->GetField(159);
        ASSERT_NE(raw, kMissing);
        // With raw 7512 the text's number is 75.12, and 75.12 x 10000 = 751200, which is the same
        // as 7512 x 100. Working from the raw integer avoids parsing the text.
        EXPECT_EQ(value, raw * 100) << text.GetString();
        break;
    }
    case 207: {   // the right of an option or warrant as a word
        CString right;
        key->GetFieldString(FID_RIGHT, right, 0);
        // The expected word follows the key's own right field, so one branch serves the call, the
        // put and the plain stock, whose right is neither C nor P.
        const char* expected = right == "C" ? "買權" : right == "P" ? "賣權" : "--";
        EXPECT_EQ(text, expected) << right.GetString();
        EXPECT_EQ(value, kMissing);
        break;
    }
    case 485:   // no server attribute 381 in the simulated market
        EXPECT_EQ(text, "--");
        EXPECT_EQ(value, kMissing);
        break;
    case 383:
        EXPECT_EQ(text, "0");
        EXPECT_EQ(value, kMissing);
        break;
    case 393:   // only while matching is deferred
        EXPECT_EQ(text, "--");
        break;
    // A field added to the value list without a case of its own fails here instead of passing
    // unchecked.
    default: FAIL();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Columns, FormatterCells,
    ::testing::Values(CellCase{"ForeignRatio", "2330.TW", 159}, CellCase{"CallWarrantRight", "030001.TW", 207},
                      CellCase{"PutWarrantRight", "03002P.TW", 207}, CellCase{"StockRight", "2330.TW", 207},
                      CellCase{"ServerDifference", "2330.TW", 485}, CellCase{"ServerValue", "2330.TW", 383},
                      CellCase{"DeferredMatching", "2330.TW", 393}),
    [](const ::testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

TEST_F(QuoteTable, Column213IsTheUnderlyingsDistanceFromTheStrikeInPercent) {
    // One call and one put, because the sign of the distance turns round between them.
    for (const char* symbol : {"030001.TW", "03002P.TW"}) {
        pool.AddPoolStockKey(symbol);
        CStockKey* key = pool.GetPoolStockKey(symbol);
        ASSERT_NE(key, nullptr);
        CString underlyingId;
        quotetable::GetUnderlyingSymbolID(key, underlyingId, false);
        ASSERT_FALSE(underlyingId.IsEmpty());
        pool.AddPoolStockKey(underlyingId);
        CStockKey* underlying = pool.GetPoolStockKey(underlyingId.GetString());
        ASSERT_NE(underlying, nullptr);

        // Worked out from the raw fields: prices are integers in the symbol's decimals.
        double u = underlying->GetField(FID_PRICE) / std::pow(10.0, underlying->GetDecimalPt());
        // With no positive last price the reference price stands in. Both are scaled alike: a raw
        // 60050 with two decimals is 600.50.
        if (!(u > 0)) u = underlying->GetField(FID_REF) / std::pow(10.0, underlying->GetDecimalPt());
        CString strikeText;
        key->GetFieldString(FID_STRIKE, strikeText, 0);
        const double k = std::atof(strikeText);
        ASSERT_GT(k, 0);
        CString v4;
        key->GetExtAttrField(101, "V4", v4);
        // A call gains as the underlying rises above the strike, a put as it falls below. With u =
        // 110 and k = 100 the call gives 10 and the text "10.00", the put gives -10 and "-10.00".
        const double d = v4.CompareNoCase("C") == 0 ? u - k : k - u;
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.2f", d * 100 / k);

        CQuoteCellValue cell;
        CQuoteRowData::FormatDerivedCell(key, underlying, 213, cell, CTime(), CQuoteUpdateContext());
        EXPECT_EQ(cell.m_text, expected) << symbol;
        // The numeric value of this cell is the length of its text: 5 for "10.00" and 6 for
        // "-10.00".
        EXPECT_EQ(cell.m_value, static_cast<int>(std::strlen(expected)));
        // The same cell object is used again, so the formatter must also replace the text left by
        // the call before.
        CQuoteRowData::FormatDerivedCell(key, nullptr, 213, cell, CTime(), CQuoteUpdateContext());
        EXPECT_EQ(cell.m_text, "--") << "without the underlying";
    }
}

// ---- change rules ----------------------------------------------------------------------

TEST_F(QuoteTable, AMarketStateChangeMarksOnlyTheLabelTimeAndPriceColumns) {
    // Columns 6, 8, 52, 78 and 79 are in neither expected set below. They are listed so that the
    // set comparison also proves they stay unmarked.
    const std::vector<int> fields = {1, 2, 6, 8, 47, 48, 49, 50, 52, 78, 79, 155, 156, 157, 164};
    CStockKey* key = Build("2330.TW", fields);
    EXPECT_TRUE(Refresh(key, fields).empty()) << "nothing changed since the build";

    const int status = key->GetField(FID_STATUS);
    // Picks whichever status the symbol does not have now, so the write is a real change whatever
    // the simulation started with.
    Store(key)->SetField(FID_STATUS, status == QVSTATUS_HALTED ? QVSTATUS_TRADING : QVSTATUS_HALTED);
    const std::set<int> expected = {1, 2, 47, 48, 155, 156, 157, 164};
    // No price or volume was written, so these cells are marked because of the status alone.
    EXPECT_EQ(Refresh(key, fields), expected);

    const int mode = key->GetField(FID_TRADE_MODE);
    Store(key)->SetField(FID_TRADE_MODE, mode == 49 ? 50 : 49);
    // Only the bid and ask columns may appear here. The cells marked by the status change are gone
    // because the first Refresh cleared the row.
    EXPECT_EQ(Refresh(key, fields), (std::set<int>{49, 50})) << "a new quote field 12 marks the bid and ask";
}

TEST_F(QuoteTable, AChangedCellIsHighlightedUnlessItsTextIsDashesOrItsColumnIsALabel) {
    const std::vector<int> fields = {48, 2, 7};
    CStockKey* key = Build("2330.TW", fields);
    const int price = key->GetField(FID_PRICE);
    Store(key)->SetField(FID_PRICE, price + 50);
    // A missing open makes column 7 show dashes, which gives a cell that changes but must not be
    // highlighted.
    Store(key)->SetField(FID_OPEN, kMissing);
    Store(key)->SetField(FID_STATUS, key->GetField(FID_STATUS) == 50 ? 48 : 50);
    CQuoteUpdateContext context;
    // Field 0 as the last argument refreshes the row's columns in one call, where Refresh names a
    // single column each time. The result 1 reports that the row was updated.
    EXPECT_EQ(model.UpdateRow(key, nullptr, nullptr, context, 0, nullptr, FALSE, 0), 1);
    EXPECT_EQ(model.GetCellState(0, 48), 1);
    // State and mark are separate: the state says that the cell changed, the mark that it is to be
    // highlighted. The name and the open below have state 1 with mark 0.
    EXPECT_EQ(model.GetCellMark(0, 48), 1);
    EXPECT_EQ(model.GetCellState(0, 2), 1);
    EXPECT_EQ(model.GetCellMark(0, 2), 0) << "names are never highlighted";
    CString text;
    model.GetCellText(0, 7, text);
    EXPECT_EQ(text, "--");
    EXPECT_EQ(model.GetCellState(0, 7), 1);
    EXPECT_EQ(model.GetCellMark(0, 7), 0) << "a cell that became \"--\" is not highlighted";
}

TEST_F(QuoteTable, TradesOfTheSimulatedMarketChangeOnlyTheCellsWhoseTextsChanged) {
    const std::vector<int> fields = {1, 2, 6, 10, 11, 48, 52, 78};
    CStockKey* key = Build("2330.TW", fields);
    std::vector<CString> before;
    for (int f : fields) before.push_back(Text(key, f));
    int changes = 0;
    // Trades arrive at times the test does not fix, so it steps second by second and stops at the
    // first one that changed a text, after 60 at the latest.
    for (int second = 0; second < 60 && changes == 0; ++second) {
        Run(1);
        for (int f : fields) {
            model.UpdateRow(key, nullptr, nullptr, CQuoteUpdateContext(), 0, nullptr, FALSE, f);
        }
        for (size_t i = 0; i < fields.size(); ++i) {
            CString now;
            model.GetCellText(0, fields[i], now);
            const bool textChanged = now != before[i];
            // These five columns must keep state 0 through every step. The other three, 48, 52 and
            // 78, are the ones that trades may change.
            if (fields[i] == 6 || fields[i] == 10 || fields[i] == 11 || fields[i] == 1 || fields[i] == 2) {
                EXPECT_EQ(model.GetCellState(0, fields[i]), 0) << "field " << fields[i];
            }
            if (textChanged) {
                ++changes;
                // The check runs one way: a changed text requires state 1, while a state of 1 with
                // an unchanged text in columns 48, 52 or 78 is not counted as a failure.
                EXPECT_EQ(model.GetCellState(0, fields[i]), 1) << "field " << fields[i];
            }
            before[i] = now;
        }
        // Clears the states so that the next second is judged on its own changes.
        model.SetRowChanged(0, 0);
    }
    EXPECT_GT(changes, 0) << "a minute of the open brings trades";
}

TEST_F(QuoteTable, AChangeTimeIsTheRefreshTimePlusOneSecond) {
    CStockKey* key = Build("2330.TW", {48});
    Store(key)->SetField(FID_PRICE, key->GetField(FID_PRICE) + 50);
    const CTime now = CTime::GetCurrentTime();
    model.UpdateRow(key, nullptr, nullptr, CQuoteUpdateContext(), 0, nullptr, FALSE, 48);
    CQuoteCellValue cell;
    ASSERT_TRUE(model.GetCell(0, 48, cell));
    // A refresh at 09:00:05 therefore records 09:00:06 as the cell's change time.
    EXPECT_EQ(cell.m_changeTime.GetTime(), now.GetTime() + 1);
}

TEST_F(QuoteTable, AWiderTextIsRecordedInTheOwnersCache) {
    CStockKey* key = Build("2330.TW", {48});
    CDerivedValueCache cache;
    EXPECT_EQ(cache.IsUpdated(), 1);
    Store(key)->SetField(FID_PRICE, key->GetField(FID_PRICE) + 50);
    model.UpdateRow(key, nullptr, nullptr, CQuoteUpdateContext(), 0, &cache, FALSE, 0);
    CString recorded;
    ASSERT_TRUE(cache.Lookup(48, recorded));
    // The cache is keyed by field number and holds the text as formatted after the price write,
    // not the one from the build.
    EXPECT_EQ(recorded, Text(key, 48));
    EXPECT_EQ(cache.IsEnabled(), 1);
}

// ---- rows, columns and reads -------------------------------------------------------------

TEST_F(QuoteTable, ReadsOfMissingRowsAndColumns) {
    CStockKey* key = Build("2330.TW", {52, 48});
    CString text = "kept";
    EXPECT_EQ(model.GetCellText(99, 48, text), kMissing);
    // A read of a missing row leaves the caller's string as it was, so callers must look at the
    // return value before they use the text.
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(model.GetCellValue(99, 48, 0, text), DBL_MIN);
    EXPECT_EQ(model.GetCellState(99, 48), kMissing);
    EXPECT_EQ(model.GetCellMark(0, 6), 1) << "a field that is no column reads as a fresh cell";
    // Row 0 exists but has no column 6, and this case differs from a missing row: the value is 0
    // and the caller's "kept" is overwritten with an empty text.
    EXPECT_EQ(model.GetCellText(0, 6, text), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(model.UpdateRow(key, nullptr, nullptr, CQuoteUpdateContext(), 99, nullptr, FALSE, 0), 0);
    EXPECT_EQ(model.UpdateRow(nullptr, nullptr, nullptr, CQuoteUpdateContext(), 0, nullptr, FALSE, 0), 0);

    const int volume = model.GetCellText(0, 52, text);
    ASSERT_GE(volume, 0);
    // A volume cell of 1234 with unit 1000 reads as 1234000.
    EXPECT_EQ(model.GetCellValue(0, 52, 1000, text), volume * 1000.0) << "a volume column takes the unit";
    EXPECT_EQ(model.GetCellValue(0, 48, 1000, text), static_cast<double>(model.GetCellText(0, 48, text)))
        << "a price column does not";
}

TEST_F(QuoteTable, ARepeatedFieldOfAColumnSetGetsOneCell) {
    const int fields[] = {48, 52, 48, 6};
    model.SetColumns(fields, 4);
    EXPECT_EQ(model.GetColumnCount(), 3);
    EXPECT_EQ(model.FindColumn(48), 0);
    // Position 2 holds the repeated 48 and gets no cell, yet field 6 stays at position 3. A
    // column's position can thus reach or pass the column count, here 3.
    EXPECT_EQ(model.FindColumn(6), 3) << "a column keeps its position in the array";
}

TEST_F(QuoteTable, OptionRowsRefreshKnownSymbolsInPlaceAndAppendNewOnes) {
    const char* a = "030001.TW";
    const char* b = "03002P.TW";
    pool.AddPoolStockKey(a);
    pool.AddPoolStockKey(b);
    CUIntArray fields;
    fields.Add(48);
    fields.Add(207);
    CStringArray symbols;
    symbols.Add(a);
    CUIntArray keys;
    keys.Add(10);
    CStringArray two;
    two.Add(a);
    two.Add(b);
    // Two symbols meet a single key, so the call is refused as a whole and not cut to the shorter
    // array.
    model.BuildOptionRows(&pool, nullptr, two, fields, keys, CQuoteUpdateContext(), true);
    EXPECT_EQ(model.GetRowCount(), 0) << "arrays of different lengths change nothing";

    model.BuildOptionRows(&pool, nullptr, symbols, fields, keys, CQuoteUpdateContext(), true);
    EXPECT_EQ(model.GetRowCount(), 1);
    CUIntArray twoKeys;
    twoKeys.Add(11);
    twoKeys.Add(12);
    // The last argument false keeps the existing rows. The first symbol already has row 10, so its
    // new key 11 goes unused, while the second symbol is new and gets row 12.
    model.BuildOptionRows(&pool, nullptr, two, fields, twoKeys, CQuoteUpdateContext(), false);
    EXPECT_EQ(model.GetRowCount(), 2);
    EXPECT_TRUE(model.HasSymbolRow(a));
    EXPECT_TRUE(model.HasSymbolRow(b));
    CString text;
    model.GetCellText(10, 207, text);
    EXPECT_EQ(text, "買權") << "the known symbol keeps its row key";
    model.GetCellText(12, 207, text);
    EXPECT_EQ(text, "賣權");
}

TEST_F(QuoteTable, RangesOfTheBarColumnsAlwaysContainZero) {
    std::vector<int> fields = {161};
    CStockKey* key = Build("2330.TW", fields);
    model.RecalcColumn161Range();
    EXPECT_LE(model.GetColumn161Min(), 0);
    EXPECT_GE(model.GetColumn161Max(), 0);
    const int ratio = key->GetField(FID_CHANGE_RATIO);
    ASSERT_NE(ratio, kMissing);
    model.RemoveAllRows();
    EXPECT_EQ(model.GetRowCount(), 0);
    CQuoteTableModel other;
    // A fresh range is 0 to 0, so a ratio other than zero moves one end and returns TRUE, while a
    // ratio of zero moves nothing.
    EXPECT_EQ(other.TrackColumn161Range(key), ratio != 0 ? TRUE : FALSE);
    int largest = 0, smallest = 0;
    // Column 79 answers with the range that was tracked for column 161. A ratio of -120 gives
    // largest 0 and smallest -120.
    ASSERT_TRUE(other.GetColumnRange(79, largest, smallest));
    EXPECT_EQ(largest, std::max(ratio, 0));
    EXPECT_EQ(smallest, std::min(ratio, 0));
}

// An update of a row key without a row leaves the ranges as they were; the
// option update widens column 161's range with the key's change ratio even
// then. Cells and rows are deleted through their base.
TEST_F(QuoteTable, OnlyTheOptionUpdateOfAMissingRowWidensTheRange) {
    static_assert(std::has_virtual_destructor_v<CQuoteCellValue> && std::has_virtual_destructor_v<CQuoteRowData>);
    std::vector<int> fields = {161};
    CStockKey* key = Build("2330.TW", fields);
    auto* store = const_cast<qv::SymbolData*>(key->GetData());
    // Kept so that the last line can put the symbol's own ratio back after the test has written
    // 150.
    const int ratio = key->GetField(FID_CHANGE_RATIO);
    store->SetField(FID_CHANGE_RATIO, 150);
    EXPECT_EQ(model.UpdateRow(key, nullptr, nullptr, CQuoteUpdateContext(), 99, nullptr, FALSE, 0), 0);
    EXPECT_EQ(model.GetColumn161Max(), 0);
    EXPECT_EQ(model.GetColumn161Min(), 0);
    // The result is 0 just as for UpdateRow above, so the return value does not tell that the
    // range grew. Only the maximum read next shows it.
    EXPECT_EQ(model.UpdateOptionRow(key, nullptr, 99, nullptr, CQuoteUpdateContext(), FALSE, 0), 0);
    EXPECT_EQ(model.GetColumn161Max(), 150);
    EXPECT_EQ(model.GetColumn161Min(), 0);
    EXPECT_EQ(model.UpdateOptionRow(nullptr, nullptr, 99, nullptr, CQuoteUpdateContext(), FALSE, 0), 0);
    store->SetField(FID_CHANGE_RATIO, ratio);
}

TEST_F(QuoteTable, Column160sMaximumOnlyRisesToARowsCell) {
    std::vector<int> fields = {160};
    CStockKey* key = Build("2330.TW", fields);
    Refresh(key, fields);
    const int cell = model.GetColumn160Max();
    EXPECT_GE(cell, 0);
    // The refresh has already brought the maximum up to this row's cell, and an equal value does
    // not count as a rise.
    EXPECT_FALSE(model.Update160(key, 0)) << "a value at the maximum does not move it";
    EXPECT_FALSE(model.Update160(nullptr, 0));
    EXPECT_FALSE(model.Update160(key, 7)) << "no row 7";
    std::vector<int> none = {48};
    CQuoteTableModel other;
    other.BuildRows(&pool, CStringArray(), none.data(), 1, CUIntArray());
    EXPECT_FALSE(other.Update160(key, 0)) << "160 is no column";
}

// Emptying the engine forgets the option rows' symbols with their rows: a
// later build that does not rebuild gives the symbol a row again.
TEST_F(QuoteTable, AnEmptiedEngineGivesItsOptionSymbolsRowsAgain) {
    const char* a = "030001.TW";
    pool.AddPoolStockKey(a);
    CUIntArray fields;
    fields.Add(48);
    fields.Add(207);
    CStringArray symbols;
    symbols.Add(a);
    CUIntArray keys;
    keys.Add(10);
    model.BuildOptionRows(&pool, nullptr, symbols, fields, keys, CQuoteUpdateContext(), true);
    ASSERT_TRUE(model.HasSymbolRow(a));
    model.RemoveAllRows();
    EXPECT_FALSE(model.HasSymbolRow(a));
    // This build keeps what it knows. If the symbol had outlived its row, it would be taken as
    // known and the row count below would stay 0.
    model.BuildOptionRows(&pool, nullptr, symbols, fields, keys, CQuoteUpdateContext(), false);
    ASSERT_EQ(model.GetRowCount(), 1);
    CString text;
    model.GetCellText(10, 207, text);
    EXPECT_EQ(text, "買權");
    // A plain build replaces the option rows and their symbols too.
    std::vector<int> plain = {48};
    model.BuildRows(&pool, symbols, plain.data(), 1, keys);
    EXPECT_FALSE(model.HasSymbolRow(a));
}

// Column 160's maximum also follows a key's own field 160 (its number
// truncated), whether or not the key has a row.
TEST_F(QuoteTable, Column160sMaximumFollowsAKeysOwnField) {
    pool.AddPoolStockKey("2330.TW");
    CStockKey* key = pool.GetPoolStockKey("2330.TW");
    ASSERT_NE(key, nullptr);
    CString text;
    const double d = key->GetDoubleFieldString(160, text);
    CQuoteTableModel other;
    EXPECT_FALSE(other.TrackColumn160Max(nullptr));
    // The missing marker is translated before the cast, because it is not a number to truncate.
    // Otherwise 2.9 becomes 2 and -2.9 becomes -2.
    const int expected = d == quotetable::kMissingDouble ? kMissing : static_cast<int>(std::trunc(d));
    // The maximum starts at 0, so only a truncated value above 0 moves it: 0.7 truncates to 0 and
    // returns FALSE.
    EXPECT_EQ(other.TrackColumn160Max(key), expected != kMissing && expected > 0 ? TRUE : FALSE);
    EXPECT_EQ(other.GetColumn160Max(), expected != kMissing ? std::max(expected, 0) : 0);
    EXPECT_FALSE(other.TrackColumn160Max(key)) << "the same value does not move it again";
    EXPECT_EQ(other.GetColumn160Min(), 0);
}

// The calculator text columns (inner and time value) take the row's related
// key as the owner gives it, not the key's own underlying.
TEST_F(QuoteTable, CalculatorTextColumnsUseTheRelatedKeyGiven) {
    const char* warrant = "030001.TW";
    pool.AddPoolStockKey(warrant);
    CStockKey* key = pool.GetPoolStockKey(warrant);
    ASSERT_NE(key, nullptr);
    CString underlying;
    quotetable::GetUnderlyingSymbolID(key, underlying, false);
    ASSERT_FALSE(underlying.IsEmpty());
    pool.AddPoolStockKey(underlying.GetString());
    CStockKey* own = pool.GetPoolStockKey(underlying.GetString());
    ASSERT_NE(own, nullptr);
    // Another stock stands as the related key, priced at three times the
    // underlying: the warrant is then deep in the money.
    const char* otherId = underlying.CompareNoCase("2317.TW") == 0 ? "2330.TW" : "2317.TW";
    pool.AddPoolStockKey(otherId);
    CStockKey* other = pool.GetPoolStockKey(otherId);
    ASSERT_NE(other, nullptr);
    // Raw prices are integers in each symbol's decimals, so tripling one and storing it in the
    // other is right only when both use the same number of decimals.
    ASSERT_EQ(other->GetDecimalPt(), own->GetDecimalPt());
    Store(other)->SetField(FID_PRICE, 3 * own->GetField(FID_PRICE));
    bool differs = false;
    for (int field : {114, 151}) {
        SCOPED_TRACE(field);
        CString withOwn, withOther;
        key->GetWarrantFieldString(field, own, nullptr, 1, withOwn);
        key->GetWarrantFieldString(field, other, nullptr, 1, withOther);
        // One differing text among the two columns is enough, since the price need not show in
        // both.
        differs = differs || withOwn != withOther;
        CQuoteCellValue cell;
        CQuoteRowData::FormatCell(key, other, nullptr, field, cell, CTime());
        EXPECT_EQ(cell.m_text, withOther);
        EXPECT_EQ(cell.m_value, withOther.GetLength());
        CQuoteRowData::FormatCell(key, own, nullptr, field, cell, CTime());
        EXPECT_EQ(cell.m_text, withOwn);
    }
    // Without this the loop could pass even if the related key were ignored, because two equal
    // texts would match either way.
    EXPECT_TRUE(differs) << "the related key's price makes a difference";
}

} // namespace
