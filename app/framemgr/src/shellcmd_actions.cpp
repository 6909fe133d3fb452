// The shell-command action table: what a parsed shell command does in a main
// frame. Built once; target 2 holds the symbol views.
#include "app/mainframe/mainframe.h"
#include "app/mainframe/menuconfig.h"
#include "app/framemgr/shellcmd.h"
#include "app/startup/sorvikapp.h"
#include "common/stockmgr.h"
#include "qvsymbol/qvsymbol.h"

#include <initializer_list>
#include <map>
#include <utility>

namespace {

using Handler = bool (*)(const CShellCmd&, CMainFrame*);

// The typed address of the menu configuration for a symbol's industry.
constexpr int kUrlTypeIndustry = 10;

constexpr int kFieldSymbolType = 110;
constexpr int kFieldSubType = 111;

// The symbol's type and sub type from the symbol table; 0 when unknown.
void LookUpSymbolKinds(const CString& symbol, int& symbolType, int& subType) {
    symbolType = 0;
    subType = 0;
    CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
    if (!table) return;
    table->LookUpSymbolGetInt(kFieldSymbolType, symbol, "", &symbolType);
    table->LookUpSymbolGetInt(kFieldSubType, symbol, "", &subType);
}

// Puts the texts in place of the address template's "%s" marks, in order.
// The template comes from the system XML, so it is never used as a printf
// format: other '%' sequences stay as they are and surplus marks are left.
CString FillTemplate(const CString& templ, std::initializer_list<const char*> texts) {
    CString out;
    auto next = texts.begin();
    const std::string& s = templ.str();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 1 < s.size() && s[i + 1] == 's' && next != texts.end()) {
            out += *next++;
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

CString Expand(const CString& url, const CString& symbol) {
    const CSorvikApp* app = GetSorvikApp();
    return app ? app->ExpandUrlMacros(url, symbol) : url;
}

bool RunUrl(CMainFrame* frame, const CString& url) {
    return !url.IsEmpty() && frame->ExecuteUrl(url, 0);
}

// The symbol's default page of a kind (1 tick page, 0 K-line chart page).
bool OpenSymbolPage(const CShellCmd& cmd, CMainFrame* frame, int kind) {
    CMenuConfig* config = GetMenuConfig();
    int symbolType = 0;
    int subType = 0;
    LookUpSymbolKinds(cmd.GetSymbol(), symbolType, subType);
    CString url;
    if (!config->GetTypedUrl(config->GetSymbolPageType(cmd.GetSymbol(), kind, symbolType, subType), url))
        return false;
    return RunUrl(frame, Expand(url, cmd.GetSymbol()));
}

bool OpenTick(const CShellCmd& cmd, CMainFrame* frame) { return OpenSymbolPage(cmd, frame, 1); }
bool OpenK(const CShellCmd& cmd, CMainFrame* frame) { return OpenSymbolPage(cmd, frame, 0); }

bool OpenIndustry(const CShellCmd& cmd, CMainFrame* frame) {
    CString url;
    if (!GetMenuConfig()->GetTypedUrl(kUrlTypeIndustry, url)) return false;
    return RunUrl(frame, Expand(FillTemplate(url, {cmd.GetSymbol().GetString()}), cmd.GetSymbol()));
}

const std::map<int, std::map<int, Handler>>& ActionTable() {
    static const std::map<int, std::map<int, Handler>> table = {
        {SHELLCMD_TARGET_SYMBOL,
         {{SHELLCMD_TICK, &OpenTick}, {SHELLCMD_K, &OpenK}, {SHELLCMD_INDUSTRY, &OpenIndustry}}},
        // SHELLCMD_BASEINFO joins when the quote record's company-profile
        // area text (field 136) can be read here.
    };
    return table;
}

} // namespace

bool RunShellCmd(const CShellCmd& cmd, CMainFrame* frame) {
    if (!frame || cmd.GetSymbol().IsEmpty()) return false;
    const auto& table = ActionTable();
    const auto target = table.find(cmd.m_nTarget);
    if (target == table.end()) return false;
    const auto handler = target->second.find(cmd.m_nCommand);
    if (handler == target->second.end()) return false;
    return handler->second(cmd, frame);
}
