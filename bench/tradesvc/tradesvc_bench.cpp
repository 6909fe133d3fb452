// What the trading-service library adds to a request on top of the HTTP
// round trip: parameter text with the credential block, "M1" encipherment,
// gzip and "M1" decoding of the answer, the row parse and the result XML.
//
//   BM_BareRoundTrip     one POST and its (packed) answer over loopback, no library work
//   BM_ServiceRequest    RAZService::Request end to end against the same server
//   BM_LibraryOverhead   the library's own work of one request, without the network
//   BM_DecodeAnswer      of that work: gunzip, "M1" decipherment and the code page
//   BM_ParseAnswer       of that work: the XML parse, the row parse and the result XML
//   BM_PlainParseFloor   the same decoded answer parsed by plain pugixml into nothing:
//                        the floor of BM_ParseAnswer, whose counter "xFloor" is its
//                        time over this floor's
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

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../support/xml_floor.h"

namespace {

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

// One POST through the internet API surface and the answer read whole.
static void BM_BareRoundTrip(benchmark::State& state) {
    Fixture& f = Fix();
    std::string url = f.server->BaseUrl() + RowsPath(state.range(0)) + "eQueryAll.aspx";
    std::string params = "p0=1&u0=A123456789";
    for (auto _ : state) {
        RAZHttpSession session;
        session.Open(nullptr, nullptr);
        session.AddHeader("Accept-Encoding", "gzip");
        session.AddHeader("Content-Type", "application/x-www-form-urlencoded");
        int status = session.Post(url.c_str(), params.data(), params.size(), 10000);
        if (status != 200)
            state.SkipWithError("round trip failed");
        benchmark::DoNotOptimize(session.GetAnswerLength());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareRoundTrip)->Arg(1)->Arg(50)->Arg(500)->UseRealTime();

// The whole service call: build, encipher, POST, gunzip, decipher, parse, write.
static void BM_ServiceRequest(benchmark::State& state) {
    Fixture& f = Fix();
    RAZAccountList accounts{&f.account};
    RAZRowList rows{{"9801234", "20260305"}};
    RAZService::Instance().SetServers((f.server->BaseUrl() + RowsPath(state.range(0))).c_str(), "", "", "");
    for (auto _ : state) {
        CString xml;
        int outcome = RAZService::Instance().Request(RAZ_TYPE_STOCK, 3, &accounts, nullptr, &rows, nullptr, &xml,
                                                     nullptr);
        if (outcome != RAZ_OUTCOME_OK)
            state.SkipWithError("request failed");
        benchmark::DoNotOptimize(xml.GetLength());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ServiceRequest)->Arg(1)->Arg(50)->Arg(500)->UseRealTime();

// The same work without the network: what the library adds to a round trip.
static void BM_LibraryOverhead(benchmark::State& state) {
    Fixture& f = Fix();
    RAZAccountList accounts{&f.account};
    RAZRowList rows{{"9801234", "20260305"}};
    RAZHttpSender sender(1, 1, "M1");
    RAZTextList answerHeaders{"Content-Encoding", "gzip", "X-Vexo-EncMethod", "M1", "X-Vexo-EncKey", f.keyHeader};
    for (auto _ : state) {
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
        job.received = f.bodies[RowIndex(state.range(0))];
        sender.DecodeAnswer(job, answerHeaders);
        if (!request.ParseAnswer(&job, &result))
            state.SkipWithError("parse failed");
        CString xml = result.ToXml();
        benchmark::DoNotOptimize(xml.GetLength());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LibraryOverhead)->Arg(1)->Arg(50)->Arg(500);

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


// The decoded answer's way to the result XML.
static void BM_ParseAnswer(benchmark::State& state) {
    Fixture& f = Fix();
    RAZHttpSender sender(1, 1, "M1");
    RAZJob decoded;
    decoded.received = f.bodies[RowIndex(state.range(0))];
    sender.DecodeAnswer(decoded, AnswerHeaders());
    const double floor = FloorSeconds(decoded.answer.str());
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        QueryRequest request;
        RAZResult result;
        RAZJob job;
        job.answer = decoded.answer;
        if (!request.ParseAnswer(&job, &result))
            state.SkipWithError("parse failed");
        CString xml = result.ToXml();
        benchmark::DoNotOptimize(xml.GetLength());
    }
    double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                  static_cast<double>(state.iterations());
    state.counters["xFloor"] = floor > 0 ? each / floor : 0;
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

// glibc hands the top of the heap back to the system whenever more than its
// trim threshold is free, and that threshold only grows after a large block
// was mapped and freed. A process that does nothing but these requests would
// then give back and fault in again the memory of every long answer (500
// rows), which a long-running host whose heap is already large never does: the
// thresholds are fixed so that the figures are the library's own work.
int main(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
