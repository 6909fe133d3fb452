// Records that claim more entries than they hold: the stock manager logs them
// and relays them to no window, so no pane reads past their end; records
// at their limits go through.
#include "common/stock/stockmgr.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvdefs.h"
#include "stock_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using stocktest::StockFixture;

// Sends records with chosen entry counts through RelayToStockMgr and checks three results
// together: the return value, what reached a registered window, and the log text. The window
// procedure adds the kind of each quote notification to this vector, which SetUp clears after
// registering the pane. The log is opened and finished inside the test, because its files are read
// back afterwards.
std::vector<WPARAM> g_kinds;

// Only the kind is kept. The record behind lp is not read, so a wrong count cannot upset the pane
// itself.
LRESULT CALLBACK BoundsPaneProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QUOTE_NOTIFY) {
        g_kinds.push_back(wp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

HWND NewBoundsPane() {
    // A class name can be registered only once per process, while every case creates a new window.
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = BoundsPaneProc;
        wc.lpszClassName = "RecordBoundsPane";
        registered = RegisterClass(&wc) != 0;
    }
    return CreateWindowEx(0, "RecordBoundsPane", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

struct BoundsCase {
    const char* name;
    WPARAM kind;
    int32_t count;
    bool relayed;
    const char* logged;   // a text the log must hold when the record is dropped
};

class RecordBounds : public StockFixture, public ::testing::WithParamInterface<BoundsCase> {
protected:
    void SetUp() override {
        StockFixture::SetUp();
        pane = NewBoundsPane();
        mgr->AddNotifyWnd(pane);
        g_kinds.clear();
    }
    void TearDown() override {
        // The pane outlives the base teardown, so the handle given to the manager is still a live
        // window while that runs.
        StockFixture::TearDown();
        DestroyWindow(pane);
    }
    // Joins all files of the folder, so the test need not know what the log calls them.
    std::string LogText(const std::filesystem::path& folder) {
        std::string text;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(entry.path());
            std::stringstream ss;
            ss << in.rdbuf();
            text += ss.str();
        }
        return text;
    }
    HWND pane = nullptr;
};

TEST_P(RecordBounds, OversizedRecordsAreLoggedAndGoNoFurther) {
    const BoundsCase& c = GetParam();
    const std::filesystem::path folder = home.path() / "log";
    ASSERT_TRUE(QVLogInit(folder.string().c_str(), 0, QVLOG_INFO | QVLOG_ERROR | QVLOG_WARN, FALSE, FALSE, 0));
    LRESULT result = 0;
    // Symbol changes have a record layout of their own; the other kinds in the table share
    // VDSSymbolRecord.
    if (c.kind == VDS_EXCH_SYMBOL_CHANGE) {
        // A symbol that is not listed: an accepted record changes nothing.
        VDSExchSymbolChange change{};
        // The id field is padded with blanks, and the eight characters are copied without a
        // terminator.
        std::memset(change.text, ' ', sizeof change.text);
        std::memcpy(change.text, "9999X.TW", 8);
        change.count = c.count;
        change.exchId = 1;
        change.updateType = 2;
        result = RelayToStockMgr(WM_QUOTE_NOTIFY, c.kind, reinterpret_cast<LPARAM>(&change));
    } else {
        VDSSymbolRecord rec{};
        std::strcpy(rec.symbol, "2330.TW");
        rec.count = c.count;
        // Fills the real slots only, however many entries the count claims. Thus 23 is a false
        // claim and no overrun in the test.
        for (int k = 0; k < QV_NOTIFY_MAX_KINDS; ++k) rec.kinds[k] = 1;
        result = RelayToStockMgr(WM_QUOTE_NOTIFY, c.kind, reinterpret_cast<LPARAM>(&rec));
    }
    // Finished before the folder is read, so that the files hold the whole text.
    QVLogFini();
    EXPECT_EQ(result, c.relayed ? 1 : 0);
    // Comparing whole vectors also catches a record that is relayed twice.
    EXPECT_EQ(g_kinds, c.relayed ? std::vector<WPARAM>{c.kind} : std::vector<WPARAM>{});
    const std::string text = LogText(folder);
    if (c.logged) {
        EXPECT_NE(text.find(c.logged), std::string::npos) << text;
    } else {
        // An accepted record must leave no refusal of any kind in the log.
        EXPECT_EQ(text.find("ignores"), std::string::npos) << text;
    }
}

// The limits are tried from both sides: 22 ticks pass and 23 do not, 10 ids pass and 11 do not.
// Negative counts are refused too. The name field becomes part of the test name, so it must be
// unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordBounds,
    ::testing::Values(
        BoundsCase{"TickRecordOfTwentyTwoEntries", VDS_TICK, 22, true, nullptr},
        BoundsCase{"TickRecordOfTwentyThreeEntries", VDS_TICK, 23, false,
                   "ignores a tick record of kind 5 for [2330.TW]: 23 entries, at most 22"},
        BoundsCase{"QuoteTickRecordWithANegativeCount", VDS_QUOTE_TICK, -1, false,
                   "ignores a tick record of kind 4 for [2330.TW]: -1 entries"},
        BoundsCase{"AlertTickRecordOfAHundredEntries", 25, 100, false,
                   "ignores a tick record of kind 25 for [2330.TW]: 100 entries"},
        BoundsCase{"SymbolChangeOfTenIds", VDS_EXCH_SYMBOL_CHANGE, 10, true, nullptr},
        BoundsCase{"SymbolChangeWithIdsPastItsEnd", VDS_EXCH_SYMBOL_CHANGE, 11, false,
                   "ignores a symbol-change record of exchange 1: 11 ids, at most 10"},
        BoundsCase{"SymbolChangeWithANegativeCount", VDS_EXCH_SYMBOL_CHANGE, -3, false,
                   "ignores a symbol-change record of exchange 1: -3 ids"}),
    [](const ::testing::TestParamInfo<BoundsCase>& info) { return std::string(info.param.name); });

} // namespace
