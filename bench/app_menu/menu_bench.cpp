// The menu configuration on a menu XML ten times the shipped one: a symbol
// menu, and a reload followed by the top-menu build, each as a ratio to one
// parse of the same document in the same run (targets: 1x and 2x).
//
// The document is a file, as the program's own is, and the services stamp it
// the way the program's path manager does (file number, size, modification
// time), so that the configuration keeps what it read while the file stays
// as it is. The *_Fresh variants give no stamp: every call reads the document
// again, as when the services cannot tell.
#include "app/mainframe/menubuilder.h"
#include "common/menu/menuconfig.h"
#include "app/mainframe/menuconfigservices.h"
#include "msxml/msxml.h"
#include "resources/strings.h"
#include "resources/sysxml.h"
#include "zirevu/xmldoc.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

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
                // The module list has notes between its maps: only the maps
                // are copied, each under a new number.
                msxml::IXMLDOMElementPtr map(m);
                if (!map) continue;
                msxml::IXMLDOMElementPtr clone = map.cloneNode(true);
                CString id = clone.getAttribute("ID").ToString();
                clone.setAttribute("ID", std::to_string(std::stoi(id.GetString()) + copy * 10000).c_str());
                module.appendChild(clone);
            }
        }
        return std::string(doc.GetXml().GetString());
    }();
    return xml;
}

// The document in a file of its own for the run.
const std::string& BigMenuFile() {
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() /
                         ("sorvik-menu-bench-" + std::to_string(::getpid()) + ".xml"))
                            .string();
        std::ofstream(p, std::ios::binary) << BigMenuXml();
        // Installed a while ago: a file changed in the last seconds is read
        // afresh every time.
        std::filesystem::last_write_time(p, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
        std::atexit([] { std::remove(BigMenuFile().c_str()); });
        return p;
    }();
    return path;
}

class BenchServices : public CMenuServices {
public:
    explicit BenchServices(bool stamped) : stamped_(stamped) {}
    BOOL LoadSystemXml(CXmlDoc& doc) override { return doc.LoadFile(BigMenuFile().c_str()); }
    BOOL GetSystemXmlStamp(CString& stamp) override {
        if (!stamped_) return FALSE;
        stamp.Empty();
        return AppendFileStamp(BigMenuFile().c_str(), stamp);
    }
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

private:
    bool stamped_;
};

using Clock = std::chrono::steady_clock;

// Runs `work` and one parse of the document in every iteration and reports
// both times and their ratio.
template <class Work>
void RunAgainstParse(benchmark::State& state, bool stamped, Work work) {
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    BenchServices services(stamped);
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

void SymbolMenu(CMenuConfig& config, CMenuBuilder&) { delete config.GetSymbolMenu(1, 0, "2330.TW"); }

void ReloadAndBuild(CMenuConfig& config, CMenuBuilder& builder) {
    config.Reload();
    builder.RebuildMenus(nullptr);
}

void BuildOnly(CMenuConfig&, CMenuBuilder& builder) { builder.RebuildMenus(nullptr); }

void BM_GetSymbolMenu(benchmark::State& state) { RunAgainstParse(state, true, SymbolMenu); }
BENCHMARK(BM_GetSymbolMenu)->Unit(benchmark::kMillisecond);

void BM_ReloadAndBuildTopMenus(benchmark::State& state) { RunAgainstParse(state, true, ReloadAndBuild); }
BENCHMARK(BM_ReloadAndBuildTopMenus)->Unit(benchmark::kMillisecond);

void BM_BuildTopMenus(benchmark::State& state) { RunAgainstParse(state, true, BuildOnly); }
BENCHMARK(BM_BuildTopMenus)->Unit(benchmark::kMillisecond);

void BM_GetSymbolMenu_Fresh(benchmark::State& state) { RunAgainstParse(state, false, SymbolMenu); }
BENCHMARK(BM_GetSymbolMenu_Fresh)->Unit(benchmark::kMillisecond);

void BM_ReloadAndBuildTopMenus_Fresh(benchmark::State& state) { RunAgainstParse(state, false, ReloadAndBuild); }
BENCHMARK(BM_ReloadAndBuildTopMenus_Fresh)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
