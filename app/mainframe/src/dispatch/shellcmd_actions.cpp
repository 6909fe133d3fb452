// The shell-command action table: what a command record does in a main
// frame. Built once; target 1 holds the frame's own actions, target 2 the
// symbol views.
#include "app/mainframe/mainframe.h"
#include "common/menu/menuconfig.h"
#include "app/mainframe/shellcmd.h"
#include "common/base/appservices.h"
#include "common/stock/stockmgr.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"

#include <cctype>
#include <initializer_list>
#include <utility>

namespace {

// The typed addresses of the menu configuration for a symbol's basic
// information and its industry.
constexpr int kUrlTypeBaseInfo = 4;
constexpr int kUrlTypeIndustry = 10;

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
    const IAppServices* app = GetAppServices();
    return app ? app->ExpandUrlMacros(url, symbol) : url;
}

// Runs the address in the frame. Once it runs, the command has acted, also
// when the frame sends it to the program's browser window (for which the
// frame's ExecuteUrl answers FALSE) or reports a page that does not open.
bool RunUrl(CMainFrame* frame, const CString& url) {
    if (url.IsEmpty()) return false;
    frame->ExecuteUrl(url, 0);
    return true;
}

// Target 2 acts on a symbol: a frame and a text that can be a symbol id.
bool SymbolUsable(const CShellCmd& cmd, CMainFrame* frame) {
    return frame && !cmd.GetSymbol().IsEmpty() && CShellActionTable::IsSymbolText(cmd.GetSymbol());
}

bool ImportPages(const CShellCmd&, CMainFrame* frame) {
    if (!frame) return false;
    frame->OnImportPageBundle();
    return true;
}

bool OpenPage(const CShellCmd& cmd, CMainFrame* frame) {
    return frame && frame->OpenUrlAsDocument(cmd.GetSymbol(), 0) != nullptr;
}

bool ImportLists(const CShellCmd&, CMainFrame* frame) {
    if (!frame) return false;
    frame->OnImportSymbolListBundle();
    return true;
}

// The symbol's page through the frame: the tick page is the frame's first
// symbol page, the K-line page its second (the user's own pages first).
bool OpenTick(const CShellCmd& cmd, CMainFrame* frame) {
    return SymbolUsable(cmd, frame) && frame->OpenSymbolPage(cmd.GetSymbol(), TRUE);
}
bool OpenK(const CShellCmd& cmd, CMainFrame* frame) {
    return SymbolUsable(cmd, frame) && frame->OpenSymbolPage(cmd.GetSymbol(), FALSE);
}

// The symbol's basic-information page: the address of type 4 filled with the
// symbol's area (quote field 136) and the symbol.
bool OpenBaseInfo(const CShellCmd& cmd, CMainFrame* frame) {
    if (!SymbolUsable(cmd, frame)) return false;
    CString area;
    CStaticKey::GetFieldString(cmd.GetSymbol(), FID_AREA_CODE, area);
    if (area.IsEmpty() || area == "--") return false;
    CString url;
    if (!GetMenuConfig()->GetTypedUrl(kUrlTypeBaseInfo, url) || url.IsEmpty()) return false;
    return RunUrl(frame, Expand(CShellActionTable::FillBaseInfoUrl(url, area, cmd.GetSymbol()), cmd.GetSymbol()));
}

bool OpenIndustry(const CShellCmd& cmd, CMainFrame* frame) {
    if (!SymbolUsable(cmd, frame)) return false;
    CString url;
    if (!GetMenuConfig()->GetTypedUrl(kUrlTypeIndustry, url) || url.IsEmpty()) return false;
    return RunUrl(frame, Expand(FillTemplate(url, {cmd.GetSymbol().GetString()}), cmd.GetSymbol()));
}

} // namespace

CShellActionTable::CShellActionTable()
    : m_actions{
          {SHELLCMD_TARGET_FRAME,
           {{SHELLCMD_IMPORT_PAGES, &ImportPages}, {SHELLCMD_OPEN_PAGE, &OpenPage}, {SHELLCMD_IMPORT_LISTS, &ImportLists}}},
          {SHELLCMD_TARGET_SYMBOL,
           {{SHELLCMD_TICK, &OpenTick},
            {SHELLCMD_K, &OpenK},
            {SHELLCMD_BASEINFO, &OpenBaseInfo},
            {SHELLCMD_INDUSTRY, &OpenIndustry}}},
      } {}

CShellActionTable& CShellActionTable::GetInstance() {
    static CShellActionTable table;
    return table;
}

bool CShellActionTable::HasAction(int target, int kind) const {
    const auto t = m_actions.find(target);
    return t != m_actions.end() && t->second.count(kind) != 0;
}

bool CShellActionTable::Dispatch(const CShellCmd* cmd, CMainFrame* frame) const {
    if (!cmd) return false;
    const auto target = m_actions.find(cmd->m_nTarget);
    if (target == m_actions.end()) return false;
    const auto action = target->second.find(cmd->m_nCommand);
    if (action == target->second.end()) return false;
    return action->second(*cmd, frame);
}

CString CShellActionTable::FillBaseInfoUrl(const CString& templ, const CString& area, const CString& symbol) {
    CString url = templ;
    url.Replace("&amp;c=%s", "");
    url.Replace("&c=%s", "");
    return FillTemplate(url, {area.GetString(), symbol.GetString()});
}

bool CShellActionTable::IsSymbolText(const CString& text) {
    if (text.IsEmpty()) return false;
    for (unsigned char c : text.str()) {
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-' && c != '#' && c != '^' && c != '~') return false;
    }
    return true;
}

bool RunShellCmd(const CShellCmd& cmd, CMainFrame* frame) { return CShellActionTable::GetInstance().Dispatch(&cmd, frame); }
