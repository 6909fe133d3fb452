// Reference-data refresh and background history downloads, run from a worker
// thread as the program runs them.
#include "quote_fixture.h"

#include <chrono>
#include <map>
#include <set>
#include <thread>

namespace quotetest {
namespace {

using Refresh = QuoteFixture;

// Values carried by the notifications of a kind since `notes` was cleared.
std::multiset<int> ValuesOf(const std::vector<Note>& notes, int kind) {
    std::multiset<int> out;
    for (const Note& n : notes) {
        void* rec = nullptr;
        int code = 0;
        if (n.kind != kind || !VDGetNotify(n.handle, &rec, &code, n.kind) || !rec) continue;
        int16_t v = 0;
        std::memcpy(&v, rec, 2);
        out.insert(v);
    }
    return out;
}

TEST_F(Refresh, ALoginRefreshOnAWorkerIsAnnouncedAtThePumps) {
    unsigned settings = 0, groups = 0;
    std::vector<UINT> doneIds;
    BOOL ok = FALSE;
    std::thread worker([&] {
        ok = VDRefreshBegin("", "key", "");
        ok = ok && VDRefreshSetting(0xB0000, &settings, 1);
        void* ex = nullptr;
        int count = 0;
        ok = ok && VDGetExch(&ex, &count, 1);
        for (int i = 0; ok && i < count; ++i) {
            CUIntArray ids, done;
            ids.Add(static_cast<UINT>(static_cast<QVExchRecord*>(ex)[i].exchId));
            ok = VDRefreshSymbol(ids, done, 1, 1);
            if (done.GetSize() == 1) doneIds.push_back(done.GetAt(0));
        }
        VDFree(ex);
        ok = ok && VDRefreshGroup(0x800000, &groups, 1, "5,10");
        ok = VDRefreshEnd() && ok;
    });
    worker.join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(settings, 0xB0000u);
    EXPECT_EQ(groups, 0x800000u);
    EXPECT_EQ(doneIds, (std::vector<UINT>{1, 2, 3, 4, 8, 9, 12, 13, 21, 31}));
    notes.clear();
    VDPump();
    EXPECT_EQ(ValuesOf(notes, VDS_SYMBOL_TABLE), (std::multiset<int>{1, 2, 3, 4, 8, 9, 12, 13, 21, 31}));
    EXPECT_EQ(ValuesOf(notes, VDS_TRADE_INFO), (std::multiset<int>{1, 2, 3, 4, 8, 9, 12, 13, 21, 31}));
    EXPECT_EQ(ValuesOf(notes, VDS_GROUP_TYPE), (std::multiset<int>{1}));
    EXPECT_EQ(ValuesOf(notes, VDS_SPREAD_INFO).size(), 1u);
    EXPECT_EQ(ValuesOf(notes, VDS_INFO_DATA).count(INFO_INDUSTRIES), 1u);
}

TEST_F(Refresh, CallsOutsideARefreshAndUnknownPartsAreRefused) {
    unsigned done = 7;
    EXPECT_FALSE(VDRefreshSetting(VDREFRESH_INFO, &done, 0));
    EXPECT_EQ(done, 0u);
    EXPECT_FALSE(VDRefreshEnd());
    ASSERT_TRUE(VDRefreshBegin("", "", ""));
    EXPECT_FALSE(VDRefreshBegin("", "", ""));       // one at a time
    EXPECT_FALSE(VDRefreshSetting(VDREFRESH_INFO | 0x1, &done, 0));
    EXPECT_EQ(done, VDREFRESH_INFO);                // the known part is done
    CUIntArray ids, doneIds;
    ids.Add(4);
    ids.Add(99);
    ids.Add(12);
    EXPECT_FALSE(VDRefreshSymbol(ids, doneIds, 0, 0));
    ASSERT_EQ(doneIds.GetSize(), 2);
    EXPECT_EQ(doneIds.GetAt(0), 4u);
    EXPECT_EQ(doneIds.GetAt(1), 12u);
    EXPECT_FALSE(VDRefreshGroup(0x1, &done, 0, ""));
    EXPECT_TRUE(VDRefreshEnd());
    EXPECT_FALSE(VDRefreshEnd());
}

TEST_F(Refresh, AnAbortStopsTheWorkersCallsWithTheirOwnError) {
    ASSERT_TRUE(VDRefreshBegin("", "", ""));
    ASSERT_TRUE(VDRefreshAbort());
    VDGetTradeID("", nullptr, 0);                  // an error of the owning thread
    const std::string ownerError = VDLastError();
    unsigned done = 1;
    std::string workerError;
    std::thread worker([&] {
        EXPECT_FALSE(VDRefreshSetting(0xB0000, &done, 0));
        workerError = VDLastError();
    });
    worker.join();
    EXPECT_EQ(done, 0u);
    EXPECT_NE(workerError.find("stopped"), std::string::npos);
    EXPECT_EQ(VDLastError(), ownerError);
    EXPECT_TRUE(VDRefreshEnd());
    ASSERT_TRUE(VDRefreshBegin("", "", ""));         // a new refresh starts unaborted
    EXPECT_TRUE(VDRefreshSetting(VDREFRESH_TICK_SIZES, &done, 0));
    EXPECT_TRUE(VDRefreshEnd());
}

using BackHist = QuoteFixture;

struct ObjectCase {
    int exch, kind;
    const char* subTypes;
};

TEST_F(BackHist, AnObjectListsTheSymbolsOfAKind) {
    sim::Exchange ex(kSeed, kDate);
    const ObjectCase cases[] = {{12, 16, ""}, {1, 9, "0"}, {1, 9, "0,1"}, {4, 9, "2"}, {13, 17, ""}, {4, 6, ""}};
    for (const ObjectCase& c : cases) {
        SCOPED_TRACE(c.subTypes);
        SCOPED_TRACE(c.kind);
        int expected = 0;
        for (const sim::Instrument& in : ex.Instruments()) {
            const std::string list = std::string(",") + c.subTypes + ",";
            bool sub = !*c.subTypes || list.find("," + std::to_string(in.subType) + ",") != std::string::npos;
            expected += in.exch == c.exch && in.symbolType == c.kind && sub;
        }
        int object = 0, count = 0;
        ASSERT_TRUE(VDNewBackHistObj(c.exch, c.kind, VDBACKHIST_BARS, FREQ_DAY, "", &object, &count, c.subTypes));
        EXPECT_EQ(count, expected);
        EXPECT_GT(count, 0);
        EXPECT_TRUE(VDReleaseBackHistObj(c.exch, c.kind, VDBACKHIST_BARS, FREQ_DAY, "", object));
    }
}

TEST_F(BackHist, BadObjectsAreRefused) {
    const struct {
        int exch, kind, item, freq;
        const char* subTypes;
    } bad[] = {
        {12, 16, VDBACKHIST_BARS, 99, ""},     // unknown frequency
        {12, 16, 7, FREQ_DAY, ""},             // unknown item
        {12, 16, 11, FREQ_MIN5, ""},           // indicator data by minutes
        {12, 1, VDBACKHIST_BARS, FREQ_DAY, ""},// no such symbols there
        {12, 16, VDBACKHIST_BARS, FREQ_DAY, "x"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.item);
        int object = 5, count = 5;
        EXPECT_FALSE(VDNewBackHistObj(b.exch, b.kind, b.item, b.freq, "", &object, &count, b.subTypes));
        EXPECT_EQ(object, 0);
        EXPECT_EQ(count, 0);
        EXPECT_STRNE(VDLastError(), "");
    }
    EXPECT_FALSE(VDBackHistExec(12345, 0));
    EXPECT_FALSE(VDBackHistAbort(12345));
}

TEST_F(BackHist, AWorkerFetchesEachItemAndTheHistoryStaysTheSame) {
    int object = 0, count = 0;
    ASSERT_TRUE(VDNewBackHistObj(12, 16, VDBACKHIST_BARS, FREQ_DAY, "", &object, &count, ""));
    ASSERT_EQ(count, 15);
    std::vector<int> fetched;
    std::thread worker([&] {
        for (int pass = 0; pass < 2; ++pass)          // the second pass has nothing new to fetch
            for (int i = 0; i < 2; ++i) fetched.push_back(VDBackHistExec(object, i));
        fetched.push_back(VDBackHistExec(object, count));   // no such item
        fetched.push_back(VDBackHistExec(object, -1));
    });
    worker.join();
    EXPECT_EQ(fetched, (std::vector<int>{1, 1, 1, 1, 0, 0}));
    // what the charts then read is what a fresh exchange makes of the same days
    CStockKey key("0001.HK");
    QVHistData* bars = nullptr;
    int n = key.GetNewHistData(FREQ_DAY, -1, -1, 30, 0, &bars, TRUE, FALSE);
    ASSERT_EQ(n, 30);
    sim::Exchange ex(kSeed, kDate);
    int idx = ex.Find("0001.HK");
    for (int i = 0; i < n; ++i) EXPECT_EQ(bars[i].close, ex.Daily(idx, bars[i].date).close);
    delete[] bars;
    EXPECT_TRUE(VDReleaseBackHistObj(12, 16, VDBACKHIST_BARS, FREQ_DAY, "", object));
    EXPECT_FALSE(VDBackHistExec(object, 0));
    EXPECT_FALSE(VDReleaseBackHistObj(12, 16, VDBACKHIST_BARS, FREQ_DAY, "", object));
}

// The item of a listed share in a download object of the listed shares
// (exchange 1, kind 1, sub type 0): its place among them.
int ListedShareItem(const char* id) {
    sim::Exchange ex(kSeed, kDate);
    int item = 0;
    for (const sim::Instrument& in : ex.Instruments()) {
        if (in.id == id) break;
        item += in.exch == 1 && in.symbolType == 1 && in.subType == 0;
    }
    return item;
}

TEST_F(BackHist, AnAbortFromAnotherThreadEndsTheDownload) {
    int object = 0, count = 0;
    // a year of the busiest stock's days takes far longer than the abort
    ASSERT_TRUE(VDNewBackHistObj(1, 1, VDBACKHIST_BARS, FREQ_DAY, "", &object, &count, "0"));
    const int item = ListedShareItem("2330.TW");
    BOOL result = TRUE;
    std::thread worker([&] { result = VDBackHistExec(object, item); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(VDBackHistAbort(object));
    worker.join();
    EXPECT_FALSE(result);
    EXPECT_TRUE(VDReleaseBackHistObj(1, 1, VDBACKHIST_BARS, FREQ_DAY, "", object));
}

TEST_F(BackHist, ClosingTheServiceWaitsForADownloadOnAWorker) {
    int object = 0, count = 0;
    ASSERT_TRUE(VDNewBackHistObj(1, 1, VDBACKHIST_BARS, FREQ_DAY, "", &object, &count, "0"));
    const int item = ListedShareItem("2330.TW");
    BOOL result = TRUE;
    std::thread worker([&] { result = VDBackHistExec(object, item); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The download is stopped and has returned before the service goes.
    VDFini();
    worker.join();
    EXPECT_FALSE(result);
    EXPECT_FALSE(VDBackHistExec(object, item));   // nothing left to run on
}

TEST_F(BackHist, DownloadsFollowTheHistoryRights) {
    ASSERT_TRUE(VDSetExch("1:1"));
    int object = 0, count = 0;
    ASSERT_TRUE(VDNewBackHistObj(12, 16, VDBACKHIST_BARS, FREQ_DAY, "", &object, &count, ""));
    EXPECT_FALSE(VDBackHistExec(object, 0));
    EXPECT_NE(std::string(VDLastError()).find("not granted"), std::string::npos);
    VDReleaseBackHistObj(12, 16, VDBACKHIST_BARS, FREQ_DAY, "", object);
}

} // namespace
} // namespace quotetest

