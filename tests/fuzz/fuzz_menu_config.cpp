// Fuzzes the menu configuration's reader: the input is the system XML (top and
// symbol menus, typed addresses, replacements, tick modes, home document,
// module and sales maps) and, after its first zero byte, the user's own menu
// XML from the session (a rights section named by "FullMenuKey"), read with
// the menu tests' services and every right granted. Every menu, map and
// lookup the configuration then answers is walked, and the configuration
// reads the same document again.
#include "../app_menu/menu_services.h"

#include "common/menu/modulemap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

menutest::Services& TheServices() {
    static menutest::Services services;
    return services;
}

void Walk(const CMenuItemData* item, int depth) {
    if (!item || depth > 64)
        return;
    CString text;
    int code = 0;
    item->GetText(text);
    item->GetUrl(text);
    item->GetDesc(text);
    item->GetCode(code);
    item->GetExtType(code);
    for (int i = 0; i < item->GetChildCount(); ++i)
        Walk(item->GetChild(i), depth + 1);
}

void WalkAll(CMenuConfig& config) {
    for (int i = 0; i < config.GetTopMenuCount(); ++i)
        Walk(config.GetTopMenu(i), 0);
    for (int type : {0, 1, 2, 3, 4, 15})
        for (int sub = 0; sub < 3; ++sub) {
            std::unique_ptr<CTopMenuData> menu(config.GetSymbolMenu(type, sub, "2330"));
            Walk(menu.get(), 0);
            config.GetSymbolPageType("2330", sub & 1, type, sub);
        }
    CString text;
    for (int type = 0; type < 64; ++type)
        config.GetTypedUrl(type, text);
    config.GetTickModes(1, 0, text);
    config.GetDefaultTickModes(text);
    for (int id : {0, 1, 1000, 1500, 1501, 5000, 7000}) {
        if (CModuleMap* map = config.GetUrlMap(id)) {
            CModuleGroup group;
            for (int g = 0; g < map->GetGroupCount(); ++g)
                map->GetGroup(map->GetGroupAt(g).m_nID, group);
            map->GetGroup(CModuleMap::kMergedGroupId, group);
        }
    }
    std::vector<UINT> ids;
    for (int group = 0; group < 8; ++group)
        config.CollectMenuPageNumbers(group, ids);
    CString url = "page://Home.qvp?a=1";
    config.ApplyMenuReplacements(url);
    config.LookupAddressDesc(url, text);
}

} // namespace

// This target has no program around the configuration: the services asked
// when none were given (the module maps' owner is the program's
// configuration) are the fuzzer's too.
IMenuServices& ProgramMenuServices() { return TheServices(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool edition = [] {
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        return true;
    }();
    (void)edition;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = input.find('\0');
    menutest::Services& services = TheServices();
    services = menutest::Services();
    services.systemXml = std::string(input.substr(0, zero));
    if (zero != std::string_view::npos)
        services.userMenuXml = std::string(input.substr(zero + 1));
    services.extra = {{"FullMenuKey", "UserAuth1"}, {"SalesMenu", "V1"}};
    services.htmlKeys = "TW;HK;US";
    services.functions = {"1", "2", "A01"};
    services.exchanges = {"TW", "HK", "US", "CN"};
    services.authorisedSymbols = {"2330"};
    services.symbols = {{"2330", {1, 1, "V1"}}};
    services.ujk = true;
    services.queryAccess = true;
    services.news = {{"01", "News"}};
    // A stamp of its own for every input: within one input the document is
    // read once and kept, as the program keeps an unchanged file's.
    static unsigned long long inputs = 0;
    services.stamp = std::to_string(++inputs);
    CMenuConfig config;
    config.SetServices(&services);
    if (config.Load()) {
        WalkAll(config);
        config.Reload();
        config.ReloadUrlMap(5000, "news://%s");
        WalkAll(config);
    }
    config.SetServices(nullptr);
    return 0;
}
