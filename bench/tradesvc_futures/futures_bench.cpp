// Reading a futures combined trade query ("efQueryTrade.aspx") answer of
// 10,000 rows into the host's records: 4,000 orders (argument 2: with two
// actions each, 7.6 MB; argument 0: without actions, 5.1 MB), 3,000 fills,
// 2,000 open positions and 1,000 position totals, every row with all the
// attributes the page carries. The orders and fills come in the server's
// order, oldest first, so that they are sorted newest first.
//
//   BM_LoadAnswer            the XML load alone
//   BM_ParseCombinedTrade    the request's answer parse: load, sort, 10,000 records
//   BM_ParseAndFreeRecords   the same, and the host freeing the records afterwards
//   BM_PlainParseFloor       the same answer parsed by plain pugixml into nothing: the
//                            floor; BM_ParseCombinedTrade's counter "xFloor" is its
//                            time over this floor's, its label that ratio beside the
//                            target (under 2 times)
#include "tshld/razfactory.h"
#include "tshld/razxml.h"
#include "tsapi/tsfutrecords.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <pugixml.hpp>

#include <chrono>

#include <initializer_list>
#include <vector>

#include <cstdio>
#include <string>

#include "../support/trade_answers.h"
#include "../support/xml_floor.h"

namespace {

using trade_answers::FuturesAnswer;

// The answer with two actions per order (argument 2) or none (argument 0).
const std::string& Answer(int actions) {
    static const std::string withActions = FuturesAnswer(4000, 2, 3000, 2000, 1000);
    static const std::string rowsOnly = FuturesAnswer(4000, 0, 3000, 2000, 1000);
    return actions ? withActions : rowsOnly;
}

// Parses the answer into `block`; false when the request fails.
bool Parse(RAZCallerBlock& block, int actions) {
    RAZRequestList list;
    if (!CreateTSRequests(2, RAZ_TYPE_FUTURES, 30, list) || list.empty())
        return false;
    RAZResult result;
    result.SetCallerBlock(&block);
    return list[0]->ParseXmlAnswer(Answer(actions), &result) != 0;
}

void BM_LoadAnswer(benchmark::State& state) {
    const std::string& xml = Answer(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RAZXmlDoc doc;
        benchmark::DoNotOptimize(doc.LoadText(xml.c_str()));
    }
    state.counters["bytes"] = static_cast<double>(xml.size());
}
BENCHMARK(BM_LoadAnswer)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);


void BM_PlainParseFloor(benchmark::State& state) {
    const std::string& xml = Answer(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc.first_child());
    }
}
BENCHMARK(BM_PlainParseFloor)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ParseCombinedTrade(benchmark::State& state) {
    InterleavedFloor floor(Answer(static_cast<int>(state.range(0))));
    size_t records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        floor.Measure();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        auto* block = new RAZCallerBlock;
        if (!Parse(*block, static_cast<int>(state.range(0)))) {
            state.SkipWithError("parse failed");
            delete block;
            break;
        }
        floor.AddSubject(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        records = block->records.size();
        state.PauseTiming();
        delete block;
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["xFloor"] = floor.Ratio();
    state.SetLabel(floor.Verdict(2));
}
BENCHMARK(BM_ParseCombinedTrade)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ParseAndFreeRecords(benchmark::State& state) {
    for (auto _ : state) {
        RAZCallerBlock block;
        if (!Parse(block, static_cast<int>(state.range(0)))) {
            state.SkipWithError("parse failed");
            break;
        }
    }
}
BENCHMARK(BM_ParseAndFreeRecords)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);

// The shared row reader alone over the loaded answer, every attribute into a
// work slot and no hook doing anything: the floor under any request's parse.
std::vector<ColumnDesc> Slots(std::initializer_list<const char*> names) {
    std::vector<ColumnDesc> out;
    int slot = 0;
    for (const char* n : names) {
        ColumnDesc d{};
        std::snprintf(d.name, sizeof d.name, "%s", n);
        d.optional = 1;
        d.column = -1;
        d.hidden = slot++;
        out.push_back(d);
    }
    ColumnDesc end{};
    end.column = -1;
    end.hidden = -1;
    out.push_back(end);
    return out;
}

void BM_RowReaderOnly(benchmark::State& state) {
    static const std::vector<ColumnDesc> orders = Slots(
        {"TDate", "AID", "OID", "OrderNo", "ProductType", "CommID", "CommName", "BS", "CommID2", "CommName2", "BS2",
         "PriceType", "Price", "CreateTime", "Cond", "Offset", "Qoriginal", "Qcurrent", "Qmatched", "CanCancel",
         "CanModify", "State", "StateMsg", "Code", "CodeMsg", "Source", "AvgPrice", "IsPreOrder", "UpdateTime",
         "OrgID", "ConfirmTime", "Closed", "Amt", "CID"});
    static const std::vector<ColumnDesc> fills = Slots(
        {"TDate", "AID", "OID", "OrderNo", "ProductType", "CommID", "CommName", "BS", "PriceMatch", "QtyMatch",
         "CommID2", "CommName2", "BS2", "PriceMatch2", "QtyMatch2", "Currency", "MatchTime", "Fee", "Tax", "OMID",
         "Source", "Offset", "CID", "Cond"});
    static const std::vector<ColumnDesc> positions = Slots(
        {"TDate", "ProductType", "CommID", "CommName", "BS", "CommID2", "CommName2", "BS2", "Qty", "AvgPrice", "Gain",
         "RefPrice", "Deposit1", "Qty2", "AvgPrice2", "Gain2", "RefPrice2", "Deposit2", "PreTDate", "Cost", "Cost2",
         "Currency", "Symb", "Symb2", "BQty", "SQty", "BMQty", "SMQty", "ChargeQty", "MixQty", "SetQty", "CID",
         "Source", "CurPrice", "Offset", "OrderNo", "OrderNo2"});
    static const std::vector<ColumnDesc> totals = Slots(
        {"ProductType", "CommID", "BS", "CommLongName", "CommName", "Qty", "AvgPrice", "Gain", "RefPrice", "Deposit",
         "CommID2", "BS2", "CommLongName2", "CommName2", "Qty2", "AvgPrice2", "Gain2", "RefPrice2", "Deposit2",
         "ChargeQty", "MixQty", "SetQty", "CID", "Source", "Currency", "SortKey"});
    const std::vector<ColumnDesc>* tables[] = {&orders, &fills, &positions, &totals};
    RAZAnswerText doc;
    if (!doc.Load(Answer(0).c_str())) {
        state.SkipWithError("load failed");
        return;
    }
    const std::vector<RAZRowView> blocks = doc.Root().Children("Data");
    RAZRequest sink;
    for (auto _ : state) {
        RAZRowParser parser(0);
        for (size_t i = 0; i < blocks.size() && i < 4; ++i)
            parser.ParseDataNode(blocks[i], tables[i]->data(), &sink, static_cast<int>(i), RAZ_PARSE_RECORDS, nullptr);
    }
}
BENCHMARK(BM_RowReaderOnly)->Unit(benchmark::kMillisecond);

} // namespace

// glibc gives the top of the heap back to the system whenever more than its
// trim threshold is free, and maps blocks over its map threshold afresh each
// time: a process that does nothing but read these multi-megabyte answers
// would fault their memory in again on every run, which a long-running host
// whose heap is already large never does. The thresholds are fixed so that
// the figures are the library's own work.
int main(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
