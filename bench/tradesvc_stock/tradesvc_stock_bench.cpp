// Reading a combined stock trade answer of 10,000 rows (orders with two
// actions each, fills and holdings): XML load, the three blocks sorted and
// read, and a record per row (with its actions) for the host. The server's
// order is either already the wanted one, the opposite one or shuffled.
// PlainParseFloor is the same answer parsed by plain pugixml into nothing; the
// counter "xFloor" of ReadTradeAnswer is its time over that floor's, and its
// label that ratio beside the target (under 2 times).
#include "tshld/razfactory.h"
#include "tshld/razrowview.h"
#include "tshld/razxml.h"
#include "tsapi/tsstockrecords.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "../support/trade_answers.h"
#include "../support/xml_floor.h"

namespace {

using trade_answers::Order;

std::string Answer(int rows, Order order) { return trade_answers::StockAnswer(rows, order); }

void ReadTradeAnswer(benchmark::State& state, Order order) {
    const int rows = static_cast<int>(state.range(0));
    const std::string answer = Answer(rows, order);
    InterleavedFloor floor(answer);
    size_t records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        floor.Measure();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        RAZRequestList requests;
        CreateTSRequests(1, 2, 22, requests);
        RAZCallerBlock block;
        RAZResult result;
        result.SetCallerBlock(&block);
        if (requests.size() != 1 || !requests[0]->ParseXmlAnswer(answer, &result)) {
            state.SkipWithError("the answer was not read");
            break;
        }
        records = block.records.size();
        benchmark::DoNotOptimize(block.records.data());
        floor.AddSubject(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["xFloor"] = floor.Ratio();
    state.SetLabel(floor.Verdict(2));
    state.counters["records"] = static_cast<double>(records);
    state.counters["answer_MB"] = static_cast<double>(answer.size()) / 1e6;
    state.SetItemsProcessed(state.iterations() * rows);
}

} // namespace

BENCHMARK_CAPTURE(ReadTradeAnswer, newest_first, Order::Newest)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadTradeAnswer, oldest_first, Order::Oldest)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadTradeAnswer, shuffled, Order::Shuffled)->Arg(10000)->Arg(1000)->Unit(benchmark::kMillisecond);

namespace {
// The XML load alone, for comparison.
void LoadOnly(benchmark::State& state) {
    const std::string answer = Answer(10000, Order::Shuffled);
    for (auto _ : state) {
        MSXML2::IXMLDOMDocumentPtr doc;
        benchmark::DoNotOptimize(LoadXmlText(answer.c_str(), doc));
    }
}
}
BENCHMARK(LoadOnly)->Unit(benchmark::kMillisecond);
namespace {
// The row path's load alone: the copy, its checks and the in-place parse
// that the rows are read from (no rows read, no records); "xFloor" is its
// time over plain pugixml's on the same text, timed in the same loop.
void LoadAnswerText(benchmark::State& state) {
    const std::string answer = Answer(10000, Order::Shuffled);
    InterleavedFloor floor(answer);
    for (auto _ : state) {
        state.PauseTiming();
        floor.Measure();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        {
            RAZAnswerText text;
            benchmark::DoNotOptimize(text.Load(answer.data(), answer.size()));
        }
        floor.AddSubject(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["xFloor"] = floor.Ratio();
}
}
BENCHMARK(LoadAnswerText)->Unit(benchmark::kMillisecond);
namespace {
// The floor: the same answer parsed by plain pugixml, nothing read from it.
void PlainParseFloor(benchmark::State& state) {
    const std::string answer = Answer(10000, Order::Shuffled);
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_buffer(answer.data(), answer.size(), pugi::parse_default, pugi::encoding_utf8))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc.first_child());
    }
}
}
BENCHMARK(PlainParseFloor)->Unit(benchmark::kMillisecond);
namespace {
// Reading without a record list (rows sorted and read, nothing kept).
void ReadNoRecords(benchmark::State& state) {
    const std::string answer = Answer(10000, Order::Shuffled);
    for (auto _ : state) {
        RAZRequestList requests;
        CreateTSRequests(1, 2, 22, requests);
        RAZResult result;
        benchmark::DoNotOptimize(requests[0]->ParseXmlAnswer(answer, &result));
    }
}
}
BENCHMARK(ReadNoRecords)->Unit(benchmark::kMillisecond);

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
