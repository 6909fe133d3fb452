// The menu configuration on a menu XML ten times the shipped one: a symbol
// menu, and a reload followed by the top-menu build, each as a ratio to one
// parse of the same document in the same run (targets: 1x and 2x).
#include "app/menubuilder.h"
#include "app/menuconfig.h"
#include "app/menuconfigservices.h"
#include "msxml/msxml.h"
#include "resources/strings.h"
#include "resources/sysxml.h"
#include "zirevu/xmldoc.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// The shipped document with every menu's entries, module group, symbol menu
// entry and typed address repeated ten times.
const std::string& BigMenuXml() {
    static const std::string xml = [] {
        std::string bytes;
        sorvik::res::SystemXmlResource(sorvik::res::Edition::Traditional, sorvik::res::kSystemXmlName, bytes);
        CXmlDoc doc;
        doc.LoadBytes(bytes);
        auto repeatChildren = [](const msxml::IXMLDOMNodePtr& parent) {
            std::vector<msxml::IXMLDOMNodePtr> kids;
            for (msxml::IXMLDOMNodePtr k : parent.childNodes()) kids.push_back(k);
            for (int copy = 1; copy < 10; ++copy)
                for (const auto& k : kids) parent.appendChild(k.cloneNode(true));
        };
        for (msxml::IXMLDOMNodePtr menu : doc.SelectNodes("/Configuration/TopMenu/Menu")) repeatChildren(menu);
        for (msxml::IXMLDOMNodePtr menu : doc.SelectNodes("/Configuration/SymbolMenu/Menu")) repeatChildren(menu);
        repeatChildren(doc.SelectSingleNode("/Configuration/Urls"));
        msxml::IXMLDOMNodePtr module = doc.SelectSingleNode("/Configuration/Module");
        std::vector<msxml::IXMLDOMNodePtr> maps;
        for (msxml::IXMLDOMNodePtr m : module.childNodes()) maps.push_back(m);
        for (int copy = 1; copy < 10; ++copy) {
            for (const auto& m : maps) {
                msxml::IXMLDOMElementPtr clone = m.cloneNode(true);
                CString id = clone.getAttribute("ID").ToString();
                clone.setAttribute("ID", std::to_string(std::stoi(id.GetString()) + copy * 10000).c_str());
                module.appendChild(clone);
            }
        }
        return std::string(doc.GetXml().GetString());
    }();
    return xml;
}

class BenchServices : public CMenuServices {
public:
    BOOL LoadSystemXml(CXmlDoc& doc) override { return doc.LoadString(BigMenuXml().c_str()); }
    BOOL GetSymbolExchKind(LPCTSTR, int& kind) override {
        kind = 1;
        return TRUE;
    }
    BOOL GetSymbolType(LPCTSTR, int& type) override {
        type = 1;
        return TRUE;
    }
    BOOL GetUserMenuXml(CString&) override { return FALSE; }
    CString GetUserExtraValue(LPCTSTR) override { return CString(); }
};

using Clock = std::chrono::steady_clock;

// Runs `work` and one parse of the document in every iteration and reports
// both times and their ratio.
template <class Work>
void RunAgainstParse(benchmark::State& state, Work work) {
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    BenchServices services;
    CMenuConfig config;
    config.SetServices(&services);
    config.Load();
    CMenuBuilder builder(&config);
    Clock::duration workTime{}, parseTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        work(config, builder);
        auto t1 = Clock::now();
        CXmlDoc doc;
        benchmark::DoNotOptimize(doc.LoadString(BigMenuXml().c_str()));
        auto t2 = Clock::now();
        workTime += t1 - t0;
        parseTime += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double workMs = std::chrono::duration<double, std::milli>(workTime).count() / n;
    const double parseMs = std::chrono::duration<double, std::milli>(parseTime).count() / n;
    state.counters["work_ms"] = workMs;
    state.counters["parse_ms"] = parseMs;
    state.counters["ratio"] = parseMs > 0 ? workMs / parseMs : 0;
    state.counters["xml_kb"] = static_cast<double>(BigMenuXml().size()) / 1024.0;
    config.SetServices(nullptr);
}

void BM_GetSymbolMenu(benchmark::State& state) {
    RunAgainstParse(state, [](CMenuConfig& config, CMenuBuilder&) {
        delete config.GetSymbolMenu(1, 0, "2330.TW");
    });
}
BENCHMARK(BM_GetSymbolMenu)->Unit(benchmark::kMillisecond);

void BM_ReloadAndBuildTopMenus(benchmark::State& state) {
    RunAgainstParse(state, [](CMenuConfig& config, CMenuBuilder& builder) {
        config.Reload();
        builder.RebuildMenus(nullptr);
    });
}
BENCHMARK(BM_ReloadAndBuildTopMenus)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
