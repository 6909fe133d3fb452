// Load and selection on a document of about 1 MB (answer records as the
// broker's server sends them).
#include "msxml/msxml.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The text is built on the first call and kept in a static, so the benchmarks below all work on
// the same bytes.
const std::string& Document() {
    static const std::string text = [] {
        std::string s = "<?xml version='1.0' encoding='big5' ?>\r\n<Result Code='0'>\r\n\t<Data>\r\n\t\t<Records>\r\n";
        // The limit of 1,048,576 bytes is tested before a record is added, so the text overruns it
        // by no more than one record and the closing tags. The number of records follows from
        // their length.
        for (int i = 0; s.size() < (1u << 20); ++i) {
            // Both F0 and F2 come from the index: i = 5000 gives F0='105000' and F2='35000'. F0
            // rises by one, so no two records share it.
            s += "\t\t\t<Record F0='" + std::to_string(100000 + i) + "' F1='臺灣證券' F2='" + std::to_string(i * 7) +
                 "' F3='12.50' F4='B' />\r\n";
        }
        s += "\t\t</Records>\r\n\t</Data>\r\n</Result>";
        return s;
    }();
    return text;
}

// Parses anew for every caller, so an edit one benchmark makes to its document does not reach
// another.
msxml::IXMLDOMDocumentPtr Loaded() {
    msxml::IXMLDOMDocumentPtr doc = msxml::CreateDOMDocument();
    doc->loadXML(Document());
    return doc;
}

// One document object takes every load, so after the first pass a load also replaces the content
// of the one before.
void BM_LoadXml(benchmark::State& state) {
    msxml::IXMLDOMDocumentPtr doc = msxml::CreateDOMDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc->loadXML(Document()));
    // Passes times text length, from which the library reports bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}
BENCHMARK(BM_LoadXml)->Unit(benchmark::kMillisecond);

void BM_SelectNodesAll(benchmark::State& state) {
    msxml::IXMLDOMDocumentPtr doc = Loaded();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc->selectNodes("/Result/Data/Records/Record")->length());
}
BENCHMARK(BM_SelectNodesAll)->Unit(benchmark::kMillisecond);

// The // step looks at any depth, and one record alone matches, the one made at i = 5000.
void BM_SelectSingleByAttribute(benchmark::State& state) {
    msxml::IXMLDOMDocumentPtr doc = Loaded();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc->selectSingleNode("//Record[@F0='105000']"));
}
BENCHMARK(BM_SelectSingleByAttribute)->Unit(benchmark::kMillisecond);

void BM_SelectSingleAbsoluteFirst(benchmark::State& state) {
    msxml::IXMLDOMDocumentPtr doc = Loaded();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc->selectSingleNode("/Result/Data/Records/Record"));
}
BENCHMARK(BM_SelectSingleAbsoluteFirst)->Unit(benchmark::kMicrosecond);

// The same on a document that has held a detached node (any document that
// was built or edited), whose results must leave detached nodes out.
void BM_SelectSingleAbsoluteFirstAfterAnEdit(benchmark::State& state) {
    msxml::IXMLDOMDocumentPtr doc = Loaded();
    // The new element is never appended and its pointer is dropped, so the tree and the right
    // answer stay as they were.
    doc->createElement("Detached");
    for (auto _ : state)
        benchmark::DoNotOptimize(doc->selectSingleNode("/Result/Data/Records/Record"));
}
BENCHMARK(BM_SelectSingleAbsoluteFirstAfterAnEdit)->Unit(benchmark::kMicrosecond);

void BM_WalkAttributes(benchmark::State& state) {
    msxml::IXMLDOMDocumentPtr doc = Loaded();
    // The list is selected once, outside the timed loop, which leaves the walk and the attribute
    // reads to be measured.
    msxml::IXMLDOMNodeListPtr list = doc->selectNodes("//Record");
    for (auto _ : state) {
        long sum = 0;
        for (msxml::IXMLDOMNodePtr n : list)
            sum += msxml::IXMLDOMElementPtr(n)->getAttribute("F2").ToString().GetLength();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_WalkAttributes)->Unit(benchmark::kMillisecond);

void BM_Serialize(benchmark::State& state) {
    msxml::IXMLDOMDocumentPtr doc = Loaded();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc->xml().GetLength());
}
BENCHMARK(BM_Serialize)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
