// The menu configuration's answers from the program's own objects: the path
// manager (system XML, favourites folder), the application object (function
// rights, HTML keys, account-query access), the stock manager (exchange
// rights, symbol table, symbol groups) and the page-number table.
#include "app/mainframe/menuconfigservices.h"

#include "common/base/qvcpathmgr.h"
#include "common/base/appservices.h"
#include "common/stock/stockmgr.h"
#include "common/menu/pagenumbers.h"
#include "quote/vdapi.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtrade/dealmgr.h"
#include "resources/sysxml.h"
#include "zirevu/xmldoc.h"

#include "win32/files.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <time.h>

namespace {

// The built-in system XML documents of the program, by name, for the path
// manager's resource step. The program's own document answers to the name the
// running program gives it too, so a renamed program keeps its menus.
bool BuiltInSystemXml(LPCSTR name, std::string& bytes) {
    CString wanted = name ? name : "";
    if (wanted.CompareNoCase(CQvcPathMgr::GetSystemXmlName()) == 0) wanted = sorvik::res::kSystemXmlName;
    return sorvik::res::SystemXmlResource(std::string(wanted.GetString()), bytes);
}
const bool s_systemXmlSourceSet = (CQvcPathMgr::SetSystemXmlSource(&BuiltInSystemXml), true);

CSymbolTableMgr* SymbolTable() { return g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr; }

// An exchange code the user may see: the session gave a valid right for it.
bool IsExchangeCodeAuthorized(const CString& code) {
    if (code.IsEmpty() || !g_pStockMgr) return false;
    const QVS_AUTHINFO* right = g_pStockMgr->GetExchangeRight(code);
    return right && right->Valid != 0;
}

} // namespace

BOOL CMenuServices::LoadSystemXml(CXmlDoc& doc) {
    (void)s_systemXmlSourceSet;
    return GetQvcPathMgr().LoadSystemXml(doc);
}

BOOL CProgramMenuServices::GetSystemXmlStamp(CString& stamp) { return GetQvcPathMgr().GetSystemXmlStamp(stamp); }

void RegisterProgramMenuServices() {
    static CProgramMenuServices services;
    SetProgramMenuServices(&services);
}

CString CMenuServices::GetUserFavoriteDir() { return GetQvcPathMgr().GetUserFavoriteDir(); }

CString CMenuServices::GetUserExtraValue(LPCTSTR key) {
    std::vector<char> buffer(1024, '\0');
    if (!QVSGetUserExtraValue("", key, buffer.data(), static_cast<int>(buffer.size()))) return CString();
    buffer.back() = '\0';
    return CString(buffer.data());
}

BOOL CMenuServices::GetUserMenuXml(CString& xml) {
    // Not filled beforehand: the session copies a terminated text, and only
    // the pages it writes are touched.
    constexpr int kSize = 256 * 1024;
    std::unique_ptr<char[]> buffer(new char[kSize]);
    buffer[0] = '\0';
    if (!QVSGetUserInfo(11, buffer.get(), kSize)) return FALSE;
    buffer[kSize - 1] = '\0';
    xml = buffer.get();
    return xml.IsEmpty() ? FALSE : TRUE;
}

CString CMenuServices::GetHtmlExchanges(int flag) {
    if (IAppServices* app = GetAppServices()) return app->GetHtmlKey(flag != 0);
    CString keys = GetUserExtraValue("HtmlKey");
    if (flag == 0) keys.Replace("CN", "SZ;SH");
    return keys;
}

BOOL CMenuServices::HasMenuFunction(CString& caption) {
    IAppServices* app = GetAppServices();
    if (app) return app->IsFuncAllowed(caption);
    // Without the application object no function right is known: the tag is
    // taken out and the item withheld.
    int tag = caption.Find(";FUNC:");
    if (tag >= 0) caption = caption.Left(tag);
    return FALSE;
}

BOOL CMenuServices::CheckExchAuthCaption(CString& caption) {
    int tag = caption.Find(";EXCHAUTH:");
    if (tag < 0) return TRUE;
    int end = caption.Find(';', tag + 10);
    CString tagged = caption;
    caption.Delete(tag, (end < 0 ? caption.GetLength() : end) - tag);
    if (IAppServices* app = GetAppServices()) return app->IsExchAuthAllowed(tagged);
    return FALSE;
}

BOOL CMenuServices::IsQueryPageNo(int) {
    IAppServices* app = GetAppServices();
    return app && app->GetQueryLoginKind() != 0;
}

BOOL CMenuServices::IsSymbolExchAuthorized(LPCTSTR symbol) {
    CSymbolTableMgr* table = SymbolTable();
    if (!table || !symbol || !*symbol) return FALSE;
    CString code;
    int exchId = 0;
    if (!table->LookUpSymbolGetString(112, symbol, "", code) || code.IsEmpty()) return FALSE;
    if (!table->LookUpSymbolGetInt(112, symbol, "", &exchId) || !table->IsAuthorizedExch(exchId)) return FALSE;
    const QVS_AUTHINFO* right = g_pStockMgr->GetExchangeRight(code);
    return !right || right->Valid != 0;
}

BOOL CMenuServices::IsAnyExchAuthorized(LPCTSTR codes) {
    CString list = codes ? codes : "";
    int start = 0;
    for (CString code = list.Tokenize(",", start); start >= 0; code = list.Tokenize(",", start)) {
        code.Trim();
        if (IsExchangeCodeAuthorized(code)) return TRUE;
    }
    return FALSE;
}

BOOL CMenuServices::GetSymbolExchKind(LPCTSTR symbol, int& kind) {
    CSymbolTableMgr* table = SymbolTable();
    return table && symbol && *symbol && table->LookUpSymbolGetInt(112, symbol, "", &kind);
}

BOOL CMenuServices::GetSymbolType(LPCTSTR symbol, int& type) {
    CSymbolTableMgr* table = SymbolTable();
    return table && symbol && *symbol && table->LookUpSymbolGetInt(110, symbol, "", &type);
}

CString CMenuServices::GetSymbolExtV1(LPCTSTR symbol) {
    CString value;
    if (!symbol || !*symbol || !CStaticKey::GetExtAttrField(symbol, 10, "V1", value)) return CString();
    return value;
}

// Exchange 12 is the one whose tick modes the "UJK" rights govern.
BOOL CMenuServices::SupportsUJKExchanges() {
    CSymbolTableMgr* table = SymbolTable();
    return table && table->IsSupportUJKExch(12);
}

BOOL CMenuServices::GetSymbolGroup(int listType, LPCTSTR groupName, CString& title, std::vector<NamedCode>& entries) {
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!lists || !groupName || !*groupName) return FALSE;
    void* handle = nullptr;
    if (!lists->GetGroupHandle(listType, groupName, &handle, 0)) return FALSE;
    lists->GetGroupName(listType, groupName, title, 0);
    entries.clear();
    int count = lists->GetGroupCount(listType, handle);
    for (int i = 0; i < count; ++i) {
        GroupInfo info{};
        if (!lists->GetGroupInfo(listType, handle, i, &info)) continue;
        info.id[sizeof info.id - 1] = '\0';
        info.caption[sizeof info.caption - 1] = '\0';
        entries.push_back({CString(info.id), CString(info.caption)});
    }
    return TRUE;
}

// The news providers of the quote service; FALSE (none) while it is not up.
BOOL CMenuServices::GetNewsProviders(std::vector<NamedCode>& providers) {
    providers.clear();
    void* records = nullptr;
    int count = 0;
    if (!VDGetNewsProviderInfos(&records, &count)) return FALSE;
    const auto* list = static_cast<const QVNewsProvider*>(records);
    for (int i = 0; list && i < count; ++i) {
        QVNewsProvider p = list[i];
        p.code[sizeof p.code - 1] = '\0';
        p.name[sizeof p.name - 1] = '\0';
        providers.push_back({CString(p.code), CString(p.name)});
    }
    VDFree(records);
    return TRUE;
}

void CMenuServices::ClearModulePages() { CPageNoStore::ClearModulePages(); }

void CMenuServices::SetModulePage(int code, LPCTSTR url, LPCTSTR desc) { CPageNoStore::SetModulePage(code, url, desc); }

void CMenuServices::ClearMenuPages() { CPageNoStore::ClearMenuPages(); }

void CMenuServices::SetMenuPage(int code, LPCTSTR url, LPCTSTR name) { CPageNoStore::SetMenuPage(code, url, name); }

void CMenuServices::SetCompanionPage(LPCTSTR key, LPCTSTR tag) { CPageNoStore::SetCompanionPage(key, tag); }

int CMenuServices::GetTradeMenuFlag() {
    CDealMgr* deal = DealMgr();
    TradeDefaultSetting defaults;
    if (!deal || !deal->GetTradeDefaultSetting(deal->GetActServiceTSID(), defaults)) return 0;
    return defaults.Values[TradeDefaultSetting::kCount - 1];
}
