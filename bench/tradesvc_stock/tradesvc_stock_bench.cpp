// Reading a combined stock trade answer of 10,000 rows (orders with two
// actions each, fills and holdings): XML load, the three blocks sorted and
// read, and a record per row (with its actions) for the host. The server's
// order is either already the wanted one, the opposite one or shuffled.
// PlainParseFloor is the same answer parsed by plain pugixml into nothing; the
// counter "xFloor" of ReadTradeAnswer is its time over that floor's.
#include "tshld/razfactory.h"
#include "tshld/razxml.h"
#include "tshld/tsstockrecords.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "../support/xml_floor.h"

namespace {

enum class Order { Newest, Oldest, Shuffled };

std::string Answer(int rows, Order order) {
    int orders = rows / 2, fills = rows * 3 / 10, holdings = rows - orders - fills;
    std::vector<int> idx(static_cast<size_t>(orders));
    for (int i = 0; i < orders; ++i)
        idx[static_cast<size_t>(i)] = i;
    if (order == Order::Newest)
        std::reverse(idx.begin(), idx.end());
    else if (order == Order::Shuffled)
        std::shuffle(idx.begin(), idx.end(), std::mt19937(42));
    std::string xml = "<Result ServerTime='20240105 133000'><Data Type='0'>";
    char buf[2048];
    for (int i : idx) {
        int t = 90000 + (i / 60) * 100 + i % 60;
        std::snprintf(buf, sizeof buf,
                      "<Row TDate='20240105' TT='0' StockID='%04d' BS='B' OT='0' PriceType='L' Price='%d.50' "
                      "Qoriginal='2000' OrderNo='W%05d' IsPreOrder='N' Qmatched='1000' Qnext='2000' CanCancel='Y' "
                      "CanModify='Y' CreateTime='20240105 %06d' State='50' StateMsg='partly' Code='0' CodeMsg='' "
                      "OID='%d' Source='API' AID='9800001' Qcurrent='2000' PayType='' AvgPrice='%d.50' "
                      "UpdateTime='20240105 %06d' Closed='N' ConfirmTime='20240105 %06d' PromoteBroker='' "
                      "Amt='100000.00' CID='C%d' CanHigh='N'><Detail>"
                      "<Subrow Action='0' CreateTime='20240105 %06d' Qcancel='0' Qcurrent='2000' ODID='%d' "
                      "TDate='20240105' TT='0' StockID='%04d' BS='B' OT='0' Price='%d.50' Qmatched='0' "
                      "OrderNo='W%05d' MatchTime='' Fee='0' Tax='0' OID='%d' OMID='' ConfirmTime='20240105 %06d' />"
                      "<Subrow Action='6' CreateTime='20240105 %06d' Qcancel='0' Qcurrent='2000' ODID='%d' "
                      "TDate='20240105' TT='0' StockID='%04d' BS='B' OT='0' Price='%d.50' Qmatched='1000' "
                      "OrderNo='W%05d' MatchTime='%06d' Fee='20' Tax='0' OID='%d' OMID='%d' "
                      "ConfirmTime='20240105 %06d' /></Detail></Row>",
                      1000 + i % 900, 10 + i % 500, i, t, i, 10 + i % 500, t, t, i, t, 2 * i, 1000 + i % 900,
                      10 + i % 500, i, i, t, t, 2 * i + 1, 1000 + i % 900, 10 + i % 500, i, t, i, i, t);
        xml += buf;
    }
    xml += "</Data><Data Type='1'>";
    for (int k = 0; k < fills; ++k) {
        int i = order == Order::Newest ? fills - 1 - k : order == Order::Oldest ? k : (k * 7919) % fills;
        std::snprintf(buf, sizeof buf,
                      "<Row TDate='20240105' TT='0' StockID='%04d' BS='S' OT='0' Price='%d.25' Qmatched='1000' "
                      "OrderNo='W%05d' MatchTime='%06d123' Fee='20' Tax='30' AID='9800001' OID='%d' OMID='%d' "
                      "StockName='stock' Source='API' CID='C%d' />",
                      1000 + i % 900, 10 + i % 500, i, 90000 + i, i, i, i);
        xml += buf;
    }
    xml += "</Data><Data Type='2'>";
    for (int k = 0; k < holdings; ++k) {
        int i = order == Order::Newest || order == Order::Oldest ? k : (k * 7919) % holdings;
        std::snprintf(buf, sizeof buf,
                      "<Row TT='0' StockID='%05d' StockName='stock' Qty0Info1='1000' Qty0Info2='0' Qty0Info3='0' "
                      "Qty0Info4='2000' Qty0Info5='500' Qty3Info1='50' Qty3Info2='0' Qty3Info3='0' Qty3Info4='0' "
                      "Qty3Info5='10' Qty1Info1='3000' Qty1Info2='0' Qty1Info3='0' Qty1Info4='1000' "
                      "Qty1Info5='2000' Qty2Info1='0' Qty2Info2='0' Qty2Info3='0' Qty2Info4='0' Qty2Info5='0' "
                      "Cost='100.00' RefPrice='101.00' AMT='5000.00' Restricted='0' Remit='0' CRSellOut='0' "
                      "DBSellOut='0' CRRedeem='0' DBRedeem='0' Payment='0' CRAmount='0' DBAmount='0' "
                      "CRSecurityAmt='0' DBGuarantee='0' CRInt='0' DBInt='0' Fee='0' />",
                      i);
        xml += buf;
    }
    xml += "</Data></Result>";
    return xml;
}


void ReadTradeAnswer(benchmark::State& state, Order order) {
    const int rows = static_cast<int>(state.range(0));
    const std::string answer = Answer(rows, order);
    const double floor = FloorSeconds(answer);
    size_t records = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        RAZRequestList requests;
        CreateTSRequests(1, 2, 22, requests);
        RAZCallerBlock block;
        RAZResult result;
        result.SetCallerBlock(&block);
        if (requests.size() != 1 || !requests[0]->ParseXmlAnswer(answer.c_str(), &result)) {
            state.SkipWithError("the answer was not read");
            break;
        }
        records = block.records.size();
        benchmark::DoNotOptimize(block.records.data());
    }
    double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                  static_cast<double>(state.iterations() ? state.iterations() : 1);
    state.counters["xFloor"] = floor > 0 ? each / floor : 0;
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
        benchmark::DoNotOptimize(requests[0]->ParseXmlAnswer(answer.c_str(), &result));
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
