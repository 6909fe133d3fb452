// What the trading-service library adds to a request on top of the HTTP
// round trip: parameter text with the credential block, "M1" encipherment,
// gzip and "M1" decoding of the answer, the row parse and the result XML.
//
//   BM_BareRoundTrip     one POST and its (packed) answer over loopback, no library work
//   BM_ServiceRequest    RAZService::Request end to end against the same server
//   BM_CallOverTrip      the two above in pairs, back to back: what the service call adds
//   BM_LibraryOverhead   the library's own work of one request, without the network
//   BM_LibraryOverheadCold  the same, each call after the caches were filled with
//                        other data, as they are when a call resumes after its
//                        round trip's wait
//   BM_DecodeAnswer      of that work: gunzip, "M1" decipherment and the code page
//   BM_ParseAnswer       of that work: the XML parse, the row parse and the result XML
//   BM_WireFloor         gunzip and "M1" RC4 of the answer alone: what the wire format
//                        costs before any of the library's choices, the floor of own work
//   BM_PlainParseFloor   the same decoded answer parsed by plain pugixml into nothing:
//                        the floor of BM_ParseAnswer, whose counter "xFloor" is its
//                        time over this floor's
//   BM_StockCombined     a stock combined trade answer of 10,000 rows read into the
//   BM_FuturesCombined   host's records (futures: orders with two actions each), and
//   BM_StockFloor        their floors, the same answers parsed by plain pugixml
//   BM_FuturesFloor
//
// After the run a table sets the figures side by side against the library's
// speed targets: a 10,000-row combined answer under 20 ms (stock and futures),
// own work under a tenth of a loopback round trip at 50 rows, and the service
// call's cost over the bare round trip within 1.3 times own work (the call's
// two log lines included; BM_CallOverTrip makes the two in pairs). Every call
// of these benchmarks is timed alone, so the table gives the minimum and the
// median wall time, and beside them the calling thread's CPU time, which a
// machine shared with other work disturbs least. Below the table: own work
// with cold caches beside the call's extra, and the page faults and context
// switches the call adds to the trip.
//
// The answer (argument: 1 row, as an order's, 50 rows, as a query's, or 500
// rows, as a long history's; 10000 rows, as a day's combined trade answer) is gzip-compressed and enciphered, served as canned
// bytes so that the server's own work stays the same in every case.
#include "gzip/gzip.h"
#include "httpd/http_server.h"
#include "inet/wininet.h"
#include "tshld/razcrypto.h"
#include "tshld/razfactory.h"
#include "tshld/razhttp.h"
#include "tshld/razparam.h"
#include "tshld/razservice.h"
#include "win32/encoding.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tsapi/tsobject.h"

#include "../support/trade_answers.h"
#include "../support/xml_floor.h"

namespace {

// The calls of one measured operation: each call's wall time, and the CPU time
// of the calling thread and of the whole process over all of them.
struct Samples {
    std::vector<double> wall;  // seconds, one per call
    double thread = 0;         // the calling thread's CPU seconds, all calls
    double process = 0;        // the process's CPU seconds, all calls
};

std::map<std::string, Samples>& AllSamples() {
    static std::map<std::string, Samples> all;
    return all;
}

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Times every call of a benchmark's loop into the samples of `name`; the
// benchmark's own time is the calls' wall time (manual time). The CPU times
// are read around the whole loop, as reading them costs a system call.
template <class Call> void TimeCalls(benchmark::State& state, const std::string& name, Call call) {
    Samples& s = AllSamples()[name];
    double threadStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    double processStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!call()) {
            state.SkipWithError("the call failed");
            break;
        }
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        s.wall.push_back(took);
    }
    s.thread += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;
    s.process += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
}

// As TimeCalls for long calls, with `after` run after each call outside every
// time (the CPU times are read around each call). One untimed call first
// grows the heap to its working size, which a long-running host has done.
template <class Call, class After>
void TimeLongCalls(benchmark::State& state, const std::string& name, Call call, After after) {
    Samples& s = AllSamples()[name];
    if (s.wall.empty()) {
        call();
        after();
    }
    for (auto _ : state) {
        double thread = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        double process = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        auto start = std::chrono::steady_clock::now();
        bool ok = call();
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        s.thread += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread;
        s.process += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process;
        if (!ok) {
            state.SkipWithError("the call failed");
            break;
        }
        state.SetIterationTime(took);
        s.wall.push_back(took);
        after();
    }
}

const ColumnDesc kColumns[] = {
    {"OrderNo", 1, 0, -1}, {"StockID", 1, 1, -1}, {"BS", 1, 2, -1},    {"Price", 1, 3, -1},
    {"Qty", 1, 4, -1},     {"TDate", 1, 5, -1},   {"Mode", 1, -1, 0},  {"State", 1, 6, -1},
    {"", 0, 0, 0},
};

class QueryRequest : public RAZRequest {
public:
    CString GetPageName() const override { return "eQueryAll.aspx"; }
    int HasXmlAnswer() const override { return 1; }
    int IsQueryAllKind() const override { return 1; }
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        RAZRowParser parser;
        parser.SetResult(result);
        if (!parser.ParseRows(root, kColumns, this, RAZ_PARSE_RECORDS, nullptr))
            return 0;
        result->SetRecordsText(parser.GetText());
        return 1;
    }
};

std::string AnswerXml(int rows) {
    std::string xml = "<?xml version='1.0' encoding='big5' ?><Result ServerTime='20260305 090708'><Data>";
    char row[256];
    for (int i = 0; i < rows; ++i) {
        std::snprintf(row, sizeof row,
                      "<Row OrderNo='B%05d' StockID='%d' BS='B' Price='%d.50' Qty='1000' TDate='20260305' "
                      "Mode='1' State='全部成交' />",
                      i, 2300 + i, 500 + i);
        xml += row;
    }
    return xml + "</Data></Result>";
}

constexpr int kRowCounts[] = {1, 50, 500, 10000};
constexpr int kCounts = 4;

// Index of a row count in kRowCounts.
int RowIndex(long rows) {
    for (int i = 0; i < kCounts; ++i)
        if (kRowCounts[i] == rows)
            return i;
    return 0;
}

// The server prefix of the answers of `rows` rows: "/r<rows>/".
std::string RowsPath(long rows) { return "/r" + std::to_string(rows) + "/"; }

struct Fixture {
    std::unique_ptr<sim::HttpServer> server;
    std::string bodies[kCounts];  // gzip of the enciphered answer, one per row count
    std::string keyHeader;
    RAZTextList account = RAZTextList(7);

    Fixture() {
        std::string home = (std::filesystem::temp_directory_path() / "sorvik-bench-tshld").string();
        std::filesystem::create_directories(home);
        setenv("SORVIK_HOME", home.c_str(), 1);
        RAZSaveSecretsFile(RAZSecretsFilePath(), RAZGenerateSecrets());
        RAZReplaceRequestClass("eQueryAll.aspx", 1, [](int) -> RAZRequest* { return new QueryRequest(); });

        server = std::make_unique<sim::HttpServer>();
        server->SetFallback([this](const sim::HttpRequest& q) {
            sim::HttpResponse r;
            int index = 0;
            for (int i = 0; i < kCounts; ++i)
                if (q.path.rfind(RowsPath(kRowCounts[i]), 0) == 0)
                    index = i;
            r.body = bodies[index];
            r.SetHeader("Content-Encoding", "gzip");
            r.SetHeader("X-Vexo-EncMethod", "M1");
            r.SetHeader("X-Vexo-EncKey", keyHeader);
            r.SetHeader("Content-Type", "text/xml; charset=big5");
            return r;
        });
        server->Start();
        std::string setup = "<TSInitData><StockServer>" + server->BaseUrl() +
                            "/ts/</StockServer><Encrypt>1</Encrypt><LogLevel>0</LogLevel></TSInitData>";
        RAZService::Instance().Init(setup.c_str());
        RAZService::Instance().SetProductMask(RAZ_PRODUCT_STOCK);

        // The canned answer: Big5, enciphered under the key of a fixed date and
        // number, then gzip.
        RAZCrypto& crypto = RAZAppCrypto();
        std::string key;
        crypto.BuildM1Key(20260305, 35, *RAZCurrentSecrets(), key);
        for (int i = 0; i < kCounts; ++i) {
            std::string cipher;
            crypto.EncryptBytes(key, win32::FromUtf8(AnswerXml(kRowCounts[i]), CP_ACP), cipher);
            bodies[i] = gzip::Compress(cipher);
        }
        keyHeader = "20260305-35";

        account[1] = "A123456789";
        account[2] = "password";
    }
};

Fixture& Fix() {
    static Fixture f;
    return f;
}

} // namespace

namespace {

// One POST through the internet API surface and the answer read whole.
bool BareRoundTrip(const std::string& url) {
    static const std::string params = "p0=1&u0=A123456789";
    RAZHttpSession session;
    session.Open(nullptr, nullptr);
    session.AddHeader("Accept-Encoding", "gzip");
    session.AddHeader("Content-Type", "application/x-www-form-urlencoded");
    int status = session.Post(url.c_str(), params.data(), params.size(), 10000);
    benchmark::DoNotOptimize(session.GetAnswerLength());
    return status == 200;
}

// The whole service call: build, encipher, POST, gunzip, decipher, parse,
// log, write.
bool ServiceCall() {
    Fixture& f = Fix();
    RAZAccountList accounts{&f.account};
    RAZRowList rows{{"9801234", "20260305"}};
    CString xml;
    int outcome = RAZService::Instance().Request(RAZ_TYPE_STOCK, 3, &accounts, nullptr, &rows, nullptr, &xml, nullptr);
    benchmark::DoNotOptimize(xml.GetLength());
    return outcome == RAZ_OUTCOME_OK;
}

std::string TripUrl(long rows) { return Fix().server->BaseUrl() + RowsPath(rows) + "eQueryAll.aspx"; }

void UseServer(long rows) {
    RAZService::Instance().SetServers((Fix().server->BaseUrl() + RowsPath(rows)).c_str(), "", "", "");
}

// The service call's cost over the bare round trip, from pairs of calls made
// back to back (in turn one first, then the other): per pair, the difference
// of the two in wall time and in the calling thread's CPU time. Both make the
// same transfer, so the difference is what the service adds; pairing keeps
// the machine's changing load out of it.
struct Pairs {
    std::vector<double> wall, thread;
    // The calling thread's page faults and context switches, the call's
    // less the trip's, summed over the pairs.
    long faults = 0, switches = 0;
};

// The calling thread's resource use so far.
struct Usage {
    long faults = 0, switches = 0;
};

Usage ThreadUsage() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    Usage r;
    r.faults = u.ru_minflt + u.ru_majflt;
    r.switches = u.ru_nvcsw + u.ru_nivcsw;
    return r;
}

std::map<std::string, Pairs>& AllPairs() {
    static std::map<std::string, Pairs> all;
    return all;
}

} // namespace

static void BM_BareRoundTrip(benchmark::State& state) {
    std::string url = TripUrl(state.range(0));
    TimeCalls(state, "rt/" + std::to_string(state.range(0)), [&] { return BareRoundTrip(url); });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareRoundTrip)->Arg(1)->Arg(50)->Arg(500)->UseManualTime()->MeasureProcessCPUTime();

static void BM_ServiceRequest(benchmark::State& state) {
    UseServer(state.range(0));
    TimeCalls(state, "svc/" + std::to_string(state.range(0)), ServiceCall);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ServiceRequest)->Arg(1)->Arg(50)->Arg(500)->UseManualTime()->MeasureProcessCPUTime();

static void BM_CallOverTrip(benchmark::State& state) {
    std::string url = TripUrl(state.range(0));
    UseServer(state.range(0));
    Pairs& p = AllPairs()[std::to_string(state.range(0))];
    bool callFirst = false;
    for (auto _ : state) {
        double cpu[3];
        Usage use[3];
        std::chrono::steady_clock::time_point at[3];
        bool ok = true;
        for (int k = 0; k < 3; ++k) {
            use[k] = ThreadUsage();
            cpu[k] = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            at[k] = std::chrono::steady_clock::now();
            if (k < 2)
                ok = ((k == 0) == callFirst ? ServiceCall() : BareRoundTrip(url)) && ok;
        }
        if (!ok) {
            state.SkipWithError("the call failed");
            break;
        }
        auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
        double firstWall = seconds(at[1] - at[0]), secondWall = seconds(at[2] - at[1]);
        double firstCpu = cpu[1] - cpu[0], secondCpu = cpu[2] - cpu[1];
        p.wall.push_back(callFirst ? firstWall - secondWall : secondWall - firstWall);
        p.thread.push_back(callFirst ? firstCpu - secondCpu : secondCpu - firstCpu);
        const Usage& call = callFirst ? use[0] : use[1];
        const Usage& callEnd = callFirst ? use[1] : use[2];
        const Usage& trip = callFirst ? use[1] : use[0];
        const Usage& tripEnd = callFirst ? use[2] : use[1];
        p.faults += (callEnd.faults - call.faults) - (tripEnd.faults - trip.faults);
        p.switches += (callEnd.switches - call.switches) - (tripEnd.switches - trip.switches);
        state.SetIterationTime(seconds(at[2] - at[0]));
        callFirst = !callFirst;
    }
}
BENCHMARK(BM_CallOverTrip)->Arg(1)->Arg(50)->Arg(500)->UseManualTime();

// The same work without the network: what the library adds to a round trip.
// One request's own work: build, encipher, decode, parse, result XML.
bool OwnWork(long rowCount) {
    Fixture& f = Fix();
    static const RAZAccountList accounts{&f.account};
    static const RAZRowList rows{{"9801234", "20260305"}};
    static RAZHttpSender sender(1, 1, "M1");
    static const RAZTextList answerHeaders{"Content-Encoding", "gzip",        "X-Vexo-EncMethod",
                                           "M1",               "X-Vexo-EncKey", f.keyHeader};
    QueryRequest request;
    RAZResult result;
    request.Build(0, "http://127.0.0.1/ts/", &accounts, nullptr, &rows, &result);
    RAZJob job;
    job.params = request.GetParamText();
    job.allowEncrypt = 1;
    job.logText = RAZParamBuilder::LogText(job.params);
    std::string body;
    RAZTextList headers;
    sender.EncryptBody(job.params, 1, 1, body, headers);
    job.received = f.bodies[RowIndex(rowCount)];
    if (!sender.DecodeAnswer(job, answerHeaders) || !request.ParseAnswer(&job, &result))
        return false;
    CString xml = result.ToXml();
    benchmark::DoNotOptimize(xml.GetLength());
    return true;
}

// Writes over a buffer larger than the processor's caches, as the kernel and
// the other processes do while a request waits for its answer.
void EvictCaches() {
    static std::vector<char> junk(32 << 20);
    static char value = 0;
    ++value;
    for (size_t i = 0; i < junk.size(); i += 64)
        junk[i] = value;
    benchmark::ClobberMemory();
}

static void BM_LibraryOverhead(benchmark::State& state) {
    long rowCount = state.range(0);
    TimeCalls(state, "own/" + std::to_string(rowCount), [&] { return OwnWork(rowCount); });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LibraryOverhead)->Arg(1)->Arg(50)->Arg(500)->UseManualTime()->MeasureProcessCPUTime();

// The same work each time after the caches were filled with other data: what
// own work costs when it runs after a round trip's wait.
static void BM_LibraryOverheadCold(benchmark::State& state) {
    long rowCount = state.range(0);
    Fix();
    TimeLongCalls(state, "ownCold/" + std::to_string(rowCount), [&] { return OwnWork(rowCount); }, EvictCaches);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LibraryOverheadCold)
    ->Arg(1)
    ->Arg(50)
    ->Arg(500)
    ->Iterations(400)
    ->UseManualTime()
    ->MeasureProcessCPUTime();

const RAZTextList& AnswerHeaders() {
    static const RAZTextList headers{"Content-Encoding", "gzip", "X-Vexo-EncMethod", "M1", "X-Vexo-EncKey",
                                     Fix().keyHeader};
    return headers;
}

// The answer's way from the received bytes to the UTF-8 text.
static void BM_DecodeAnswer(benchmark::State& state) {
    Fixture& f = Fix();
    RAZHttpSender sender(1, 1, "M1");
    for (auto _ : state) {
        RAZJob job;
        job.received = f.bodies[RowIndex(state.range(0))];
        if (!sender.DecodeAnswer(job, AnswerHeaders()))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(job.answer.GetLength());
    }
}
BENCHMARK(BM_DecodeAnswer)->Arg(1)->Arg(50)->Arg(500);

// The wire format's own cost: the answer gunzipped and deciphered, nothing
// else (no code page, no parse). Whatever the library does, its own work on an
// answer is at least this.
static void BM_WireFloor(benchmark::State& state) {
    Fixture& f = Fix();
    const std::string& body = f.bodies[RowIndex(state.range(0))];
    const CString key(f.keyHeader.c_str());
    std::string out;
    TimeCalls(state, "wire/" + std::to_string(state.range(0)), [&] {
        return RAZHttpSender::DecodeBytes(std::string_view(body), "gzip", "M1", key, out) == RAZ_FAIL_NONE;
    });
}
BENCHMARK(BM_WireFloor)->Arg(1)->Arg(50)->Arg(500)->UseManualTime()->MeasureProcessCPUTime();


// The decoded answer's way to the result XML.
static void BM_ParseAnswer(benchmark::State& state) {
    Fixture& f = Fix();
    RAZHttpSender sender(1, 1, "M1");
    RAZJob decoded;
    decoded.received = f.bodies[RowIndex(state.range(0))];
    sender.DecodeAnswer(decoded, AnswerHeaders());
    const std::string text = decoded.answer.str();
    InterleavedFloor floor(text);
    for (auto _ : state) {
        state.PauseTiming();
        floor.Measure();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        QueryRequest request;
        RAZResult result;
        RAZJob job;
        job.answer = decoded.answer;
        if (!request.ParseAnswer(&job, &result))
            state.SkipWithError("parse failed");
        CString xml = result.ToXml();
        benchmark::DoNotOptimize(xml.GetLength());
        floor.AddSubject(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["xFloor"] = floor.Ratio();
}
BENCHMARK(BM_ParseAnswer)->Arg(1)->Arg(50)->Arg(500)->Arg(10000);

// The floor: the decoded answer parsed by plain pugixml, nothing read from it.
static void BM_PlainParseFloor(benchmark::State& state) {
    Fixture& f = Fix();
    RAZHttpSender sender(1, 1, "M1");
    RAZJob decoded;
    decoded.received = f.bodies[RowIndex(state.range(0))];
    sender.DecodeAnswer(decoded, AnswerHeaders());
    const std::string text = decoded.answer.str();
    for (auto _ : state) {
        pugi::xml_document doc;
        pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!r)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc.first_child());
    }
}
BENCHMARK(BM_PlainParseFloor)->Arg(1)->Arg(50)->Arg(500)->Arg(10000);

namespace {

// A combined trade answer of 10,000 rows read into the host's records, as the
// host's order book asks for it: stock (orders in a shuffled order, each with
// two actions, fills and holdings) and futures (orders with two actions each,
// fills, positions and totals). Freeing the records is not timed.
const std::string& StockAnswer() {
    static const std::string answer = trade_answers::StockAnswer(10000, trade_answers::Order::Shuffled);
    return answer;
}

const std::string& FuturesAnswer() {
    static const std::string answer = trade_answers::FuturesAnswer(4000, 2, 3000, 2000, 1000);
    return answer;
}

void ReadCombined(benchmark::State& state, const std::string& name, int mask, int type, int subCmd,
                  const std::string& answer) {
    std::unique_ptr<RAZCallerBlock> block;
    auto call = [&] {
        block = std::make_unique<RAZCallerBlock>();
        RAZRequestList requests;
        RAZResult result;
        result.SetCallerBlock(block.get());
        return CreateTSRequests(mask, type, subCmd, requests) && requests.size() == 1 &&
               requests[0]->ParseXmlAnswer(answer, &result) && block->records.size() == 10000;
    };
    // The host frees the records later; that is not timed.
    TimeLongCalls(state, name, call, [&] { block.reset(); });
}

void ParseFloor(benchmark::State& state, const std::string& name, const std::string& answer) {
    TimeLongCalls(
        state, name,
        [&] {
            pugi::xml_document doc;
            bool ok = doc.load_buffer(answer.data(), answer.size(), pugi::parse_default, pugi::encoding_utf8);
            benchmark::DoNotOptimize(doc.first_child());
            return ok;
        },
        [] {});
}

void BM_StockCombined(benchmark::State& state) { ReadCombined(state, "stock", 1, RAZ_TYPE_STOCK, 22, StockAnswer()); }
void BM_StockFloor(benchmark::State& state) { ParseFloor(state, "stockFloor", StockAnswer()); }
void BM_FuturesCombined(benchmark::State& state) {
    ReadCombined(state, "futures", 2, RAZ_TYPE_FUTURES, 30, FuturesAnswer());
}
void BM_FuturesFloor(benchmark::State& state) { ParseFloor(state, "futuresFloor", FuturesAnswer()); }

} // namespace

BENCHMARK(BM_StockCombined)->UseManualTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockFloor)->UseManualTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FuturesCombined)->UseManualTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FuturesFloor)->UseManualTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

namespace {

// One operation's figures, in seconds per call: minimum and median wall time,
// the calling thread's and the process's CPU time.
struct Figure {
    double min = 0, median = 0, thread = 0, process = 0;
    bool ran = false;
};

Figure FigureOf(const std::string& name) {
    Figure f;
    auto it = AllSamples().find(name);
    if (it == AllSamples().end() || it->second.wall.empty())
        return f;
    std::vector<double> w = it->second.wall;
    std::sort(w.begin(), w.end());
    double n = static_cast<double>(w.size());
    f.min = w.front();
    f.median = w[w.size() / 2];
    f.thread = it->second.thread / n;
    f.process = it->second.process / n;
    f.ran = true;
    return f;
}

const char* Verdict(bool met) { return met ? "met" : "NOT met"; }

// The targets side by side. The answers' reading and own work run on the
// calling thread alone: their thread CPU time is what they cost whatever else
// the machine does. A round trip is judged by its fastest call (a machine
// shared with other work makes the others wait for a processor); the service
// call's cost over the round trip is the median difference of the two made in
// pairs, on the calling thread, where both do the same transfer work and the
// server's threads do not count.
void PrintTargets() {
    std::printf("\nTargets (ms or us per call; wall: minimum / median of every timed call; cpu: the calling "
                "thread's CPU time)\n\n");
    for (const char* kind : {"stock", "futures"}) {
        Figure a = FigureOf(kind), floor = FigureOf(std::string(kind) + "Floor");
        if (!a.ran)
            continue;
        std::printf("%-8s 10,000-row combined answer: wall %6.2f / %6.2f ms, cpu %6.2f ms", kind, a.min * 1e3,
                    a.median * 1e3, a.thread * 1e3);
        if (floor.ran)
            std::printf("; plain pugixml %5.2f ms cpu, x%.1f the floor [under x2: %s]", floor.thread * 1e3,
                        a.thread / floor.thread, Verdict(a.thread < 2 * floor.thread));
        std::printf("  [under 20 ms: %s]\n", Verdict(a.thread < 20e-3));
    }
    std::printf("\n rows | own work cpu us | round trip wall us min / median | own / fastest trip"
                " | call - trip us, cpu / wall (median of pairs) | (call - trip) / own\n");
    auto median = [](std::vector<double> v) {
        if (v.empty())
            return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    for (int rows : {1, 50, 500}) {
        std::string n = std::to_string(rows);
        Figure own = FigureOf("own/" + n), rt = FigureOf("rt/" + n);
        if (!own.ran || !rt.ran)
            continue;
        std::printf(" %4d | %15.1f | %14.0f / %6.0f       | %17.1f%% ", rows, own.thread * 1e6, rt.min * 1e6,
                    rt.median * 1e6, 100 * own.thread / rt.min);
        auto it = AllPairs().find(n);
        if (it != AllPairs().end() && !it->second.thread.empty()) {
            double extra = median(it->second.thread);
            std::printf("| %22.1f / %6.1f                | %5.2f", extra * 1e6, median(it->second.wall) * 1e6,
                        extra / own.thread);
        }
        std::printf("\n");
    }
    Figure own = FigureOf("own/50"), rt = FigureOf("rt/50");
    if (own.ran && rt.ran)
        std::printf("own work at 50 rows under 10%% of the fastest round trip: %s\n",
                    Verdict(own.thread < 0.1 * rt.min));
    // gunzip and RC4 alone are fixed by the wire format: when they take a tenth
    // of the trip by themselves, no reading of the answer can meet the aim.
    Figure wire = FigureOf("wire/50");
    if (wire.ran && rt.ran)
        std::printf("  the wire format alone at 50 rows (gunzip and \"M1\" RC4, nothing else): %.1f us cpu, "
                    "%.1f%% of the fastest round trip\n",
                    wire.thread * 1e6, 100 * wire.thread / rt.min);
    auto it = AllPairs().find("50");
    if (own.ran && it != AllPairs().end() && !it->second.thread.empty())
        std::printf("service call over the round trip within 1.3 x own work at 50 rows: %s\n",
                    Verdict(median(it->second.thread) <= 1.3 * own.thread));
    // Own work with the caches filled with other data before each call, as
    // they are after a round trip's wait, beside the call's extra.
    if (FigureOf("ownCold/50").ran || FigureOf("ownCold/1").ran)
        std::printf("\n");
    for (int rows : {1, 50, 500}) {
        std::string n = std::to_string(rows);
        Figure cold = FigureOf("ownCold/" + n), own = FigureOf("own/" + n);
        auto it = AllPairs().find(n);
        if (!cold.ran)
            continue;
        std::printf(" %4d rows: own work with cold caches %.1f us cpu", rows, cold.thread * 1e6);
        if (own.ran)
            std::printf(" (x%.2f warm)", cold.thread / own.thread);
        if (it != AllPairs().end() && !it->second.thread.empty())
            std::printf("; call - trip / cold own work %.2f", median(it->second.thread) / cold.thread);
        std::printf("\n");
    }
    // What the call adds in page faults and context switches (a mean over the
    // pairs): none means no waiting, hand-off or fresh memory of its own.
    bool header = false;
    for (const auto& [rows, pairs] : AllPairs()) {
        if (pairs.thread.empty())
            continue;
        if (!header) {
            std::printf("\n call - trip, mean per pair: rows | page faults | context switches\n");
            header = true;
        }
        double n = static_cast<double>(pairs.thread.size());
        std::printf("                              %4s | %11.2f | %16.2f\n", rows.c_str(),
                    static_cast<double>(pairs.faults) / n, static_cast<double>(pairs.switches) / n);
    }
}

} // namespace

// glibc hands the top of the heap back to the system whenever more than its
// trim threshold is free, and that threshold only grows after a large block
// was mapped and freed. A process that does nothing but these requests would
// then give back and fault in again the memory of every long answer (500
// rows), which a long-running host whose heap is already large never does: the
// thresholds are fixed so that the figures are the library's own work.
int main(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintTargets();
    benchmark::Shutdown();
    return 0;
}
