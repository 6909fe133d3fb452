#include "trade/connection/tradesvcloginreg.h"

#include "info/htmlviewwnd.h"

#include "qvlog/qvlog.h"
#include "qvtradeproxy/tradeproxy.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "zirevu/xmldoc.h"

#include <cstring>
#include <filesystem>
#include <strings.h>
#include <system_error>

namespace {

CQVLog g_log("CMgrVT2");
constexpr int kLogError = 8;

CString g_uidFolder;

bool SameNoCase(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

}  // namespace

// ---- entry ---------------------------------------------------------------------

CString CTradeSvcLoginEntry::ServiceName(const CString& name) {
    if (!name.IsEmpty())
        m_strName = name;
    return m_strName;
}

CString CTradeSvcLoginEntry::MainUID(const CString& uid) {
    if (!uid.IsEmpty())
        m_strMainUID = uid;
    return m_strMainUID;
}

CTradeSvcUIDEntry* CTradeSvcLoginEntry::FindUID(const CString& uid) {
    for (auto& e : m_uids)
        if (e.m_strUID == uid)
            return &e;
    return nullptr;
}

CTradeSvcUIDEntry* CTradeSvcLoginEntry::GetUIDAt(int index) {
    if (index < 0 || index >= GetUIDCount())
        return nullptr;
    auto it = m_uids.begin();
    std::advance(it, index);
    return &*it;
}

CTradeSvcUIDEntry* CTradeSvcLoginEntry::AddUID(const CString& uid, const CString& dispUid) {
    if (CTradeSvcUIDEntry* e = FindUID(uid))
        return e;
    CTradeSvcUIDEntry& e = m_uids.emplace_back();
    e.m_strUID = uid;
    e.m_strDispUID = dispUid;
    return &e;
}

BOOL CTradeSvcLoginEntry::AddAccount(const VTP_ACCOUNT_INFO& account) {
    CTradeSvcUIDEntry* e = AddUID(account.uid, account.displayUid);
    auto copy = std::make_shared<VTP_ACCOUNT_INFO>(account);
    for (auto& held : e->m_accounts) {
        if (held->type == account.type && SameNoCase(held->tradeId, account.tradeId)) {
            held = copy;
            return TRUE;
        }
    }
    e->m_accounts.push_back(copy);
    return TRUE;
}

BOOL CTradeSvcLoginEntry::RemoveAccount(const VTP_ACCOUNT_INFO& account) {
    CTradeSvcUIDEntry* e = FindUID(account.uid);
    if (!e)
        return TRUE;
    for (auto it = e->m_accounts.begin(); it != e->m_accounts.end(); ++it) {
        if (SameNoCase((*it)->tradeId, account.tradeId)) {
            e->m_accounts.erase(it);
            break;
        }
    }
    return TRUE;
}

BOOL CTradeSvcLoginEntry::ClearUID(const CString& uid, BOOL bRemove) {
    for (auto it = m_uids.begin(); it != m_uids.end(); ++it) {
        if (it->m_strUID != uid)
            continue;
        it->m_accounts.clear();
        it->m_caRecords.clear();
        if (bRemove)
            m_uids.erase(it);
        break;
    }
    return TRUE;
}

void CTradeSvcLoginEntry::ClearAll(BOOL bDelete) {
    for (auto& e : m_uids) {
        e.m_accounts.clear();
        e.m_caRecords.clear();
    }
    if (bDelete)
        m_uids.clear();
}

BOOL CTradeSvcLoginEntry::AddCARecord(const CString& uid, const std::string& record) {
    CTradeSvcUIDEntry* e = FindUID(uid);
    if (!e)
        return FALSE;
    for (const auto& r : e->m_caRecords)
        if (r == record)
            return TRUE;
    e->m_caRecords.push_back(record);
    return TRUE;
}

void CTradeSvcLoginEntry::ClearCARecords(const CString& uid) {
    if (CTradeSvcUIDEntry* e = FindUID(uid))
        e->m_caRecords.clear();
}

void CTradeSvcLoginEntry::SetLoggedIn(const CString& uid, int flag) {
    if (CTradeSvcUIDEntry* e = FindUID(uid))
        e->m_bLoggedIn = flag;
}

int CTradeSvcLoginEntry::GetLoggedIn(const CString& uid) {
    CTradeSvcUIDEntry* e = FindUID(uid);
    return e ? e->m_bLoggedIn : 0;
}

void CTradeSvcLoginEntry::SetAuthKey(const CString& uid, const CString& key) {
    if (CTradeSvcUIDEntry* e = FindUID(uid))
        e->m_strAuthKey = key;
}

BOOL CTradeSvcLoginEntry::SwapUIDs(const CString& uid1, const CString& uid2) {
    auto a = m_uids.end(), b = m_uids.end();
    for (auto it = m_uids.begin(); it != m_uids.end(); ++it) {
        if (a == m_uids.end() && it->m_strUID == uid1)
            a = it;
        if (b == m_uids.end() && it->m_strUID == uid2)
            b = it;
    }
    if (a == m_uids.end() || b == m_uids.end())
        return FALSE;
    if (a != b)
        std::swap(*a, *b);
    return TRUE;
}

void CTradeSvcLoginEntry::SetUIDFolder(const CString& folder) { g_uidFolder = folder; }

CString CTradeSvcLoginEntry::GetUIDFolder() {
    if (!g_uidFolder.IsEmpty())
        return g_uidFolder;
    return CString((win32::HomeProgramFolder() + "/USER/UID").c_str());
}

CString CTradeSvcLoginEntry::GetUIDFilePath() const {
    const std::string uid = m_strMainUID.GetString();
    // The UID names a file inside the folder and nothing else.
    if (uid.empty() || uid == "." || uid.find_first_of("/\\") != std::string::npos ||
        uid.find("..") != std::string::npos || uid.find('\0') != std::string::npos)
        return CString();
    return GetUIDFolder() + "/" + m_strMainUID + ".uid";
}

BOOL CTradeSvcLoginEntry::LoadOrSave(int bLoad) {
    const CString path = GetUIDFilePath();
    if (path.IsEmpty()) {
        if (!m_strMainUID.IsEmpty())
            g_log.Write(kLogError, "CTradeSvcLoginEntry::LoadOrSave() UID is not a plain file name.");
        return FALSE;
    }
    if (bLoad) {
        CXmlDoc doc;
        if (!doc.LoadFile(path.GetString())) {
            std::error_code ec;
            if (std::filesystem::exists(win32::NativePath(path.GetString()), ec)) {
                // Kept as it is: a logout with no associations leaves it alone.
                m_bFileUnreadable = TRUE;
                g_log.Write(kLogError, "CTradeSvcLoginEntry::LoadOrSave() %s: %s", path.GetString(),
                            doc.GetLastError().GetString());
            }
            return FALSE;
        }
        msxml::IXMLDOMElementPtr root = doc.GetRoot();
        if (!root || doc.SelectNodes("/TSUID").length() != 1) {
            m_bFileUnreadable = TRUE;
            g_log.Write(kLogError, "CTradeSvcLoginEntry::LoadOrSave() %s has no TSUID root.", path.GetString());
            return FALSE;
        }
        m_bFileUnreadable = FALSE;
        for (msxml::IXMLDOMNodePtr node : doc.SelectNodes("/TSUID/Assoc")) {
            CString uid = CXmlUtil::GetAttr(node, "UID");
            CString disp = CXmlUtil::GetAttr(node, "DispUID");
            if (!uid.IsEmpty() && !disp.IsEmpty())
                AddUID(uid, disp);
        }
        return TRUE;
    }
    CTradeSvcUIDEntry* main = FindUID(m_strMainUID);
    const std::string nativePath = win32::NativePath(path.GetString());
    if (m_uids.size() <= 1) {
        // Only the main UID: an older file would bring back associations
        // that were removed, so it is rewritten without any. Nothing to
        // write without the main UID.
        std::error_code ec;
        if (!main || m_bFileUnreadable || !std::filesystem::exists(nativePath, ec))
            return TRUE;
    }
    if (!main)
        return FALSE;
    CXmlWriter w(CP_BIG5);
    w.WriteDeclaration("\r\n");
    w.StartElement("TSUID");
    w.WriteAttribute("UID", main->m_strUID);
    w.WriteAttribute("DispUID", main->m_strDispUID);
    w.EndStartTag("\r\n");
    for (const auto& e : m_uids) {
        if (e.m_strUID == m_strMainUID)
            continue;
        w.Write("\t");
        w.StartElement("Assoc");
        w.WriteAttribute("UID", e.m_strUID);
        w.WriteAttribute("DispUID", e.m_strDispUID);
        w.EndEmptyElement("\r\n");
    }
    w.EndElement("TSUID", "\r\n");
    std::error_code ec;
    std::filesystem::create_directories(win32::NativePath(GetUIDFolder().GetString()), ec);
    CString error;
    if (!w.Save(path.GetString(), &error)) {
        g_log.Write(kLogError, "CTradeSvcLoginEntry::LoadOrSave() save fails: %s", error.GetString());
        return FALSE;
    }
    return TRUE;
}

CString CTradeSvcLoginEntry::BuildHeaderBlock(const CString& accountId, const CString& symbolId) {
    CTradeSvcUIDEntry* e = FindUID(m_strCurrentUID);
    if (!e)
        return CString();
    CString out, line;
    if (!m_strMainUID.IsEmpty()) {
        line.Format("X-Vexo-UIDMAIN: %s\r\n", m_strMainUID.GetString());
        out += line;
    }
    if (!m_strCurrentUID.IsEmpty()) {
        line.Format("X-Vexo-UID: %s\r\n", m_strCurrentUID.GetString());
        out += line;
    }
    if (!accountId.IsEmpty()) {
        line.Format("X-Vexo-AID: %s\r\n", accountId.GetString());
        out += line;
    }
    if (!e->m_strAuthKey.IsEmpty()) {
        line.Format("X-Vexo-AUTHKEY: %s\r\n", e->m_strAuthKey.GetString());
        out += line;
    }
    out += "X-Vexo-BID: HLD\r\n";
    if (!symbolId.IsEmpty()) {
        line.Format("X-Vexo-STKID: %s\r\n", symbolId.GetString());
        out += line;
    }
    return out;
}

// ---- registry -------------------------------------------------------------------

BOOL CTradeSvcLoginRegistry::AddEntry(const CString& id) {
    if (!FindByServiceID(id))
        m_entries.push_back(std::make_unique<CTradeSvcLoginEntry>(id));
    return TRUE;
}

CTradeSvcLoginEntry* CTradeSvcLoginRegistry::FindByServiceID(const CString& id) {
    for (auto& e : m_entries)
        if (e->ServiceID() == id)
            return e.get();
    return nullptr;
}

BOOL CTradeSvcLoginRegistry::SetServiceName(const CString& id, const CString& name) {
    CTradeSvcLoginEntry* e = FindByServiceID(id);
    if (!e)
        return FALSE;
    e->ServiceName(name);
    return TRUE;
}

CTradeSvcLoginEntry* CTradeSvcLoginRegistry::GetAt(int index) {
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_entries[static_cast<size_t>(index)].get();
}

int CTradeSvcLoginRegistry::GetUIDCount(const CString& id) {
    CTradeSvcLoginEntry* e = FindByServiceID(id);
    return e ? e->GetUIDCount() : 0;
}

BOOL CTradeSvcLoginRegistry::HasAccount(int kind, const CString& accountId, BOOL bPrefix) {
    const char* want = accountId.GetString();
    const size_t n = std::strlen(want);
    for (auto& entry : m_entries) {
        for (int i = 0; i < entry->GetUIDCount(); ++i) {
            for (const auto& acc : entry->GetUIDAt(i)->m_accounts) {
                if (acc->type != kind)
                    continue;
                if (bPrefix ? std::strncmp(acc->tradeId, want, n) == 0 : SameNoCase(acc->tradeId, want))
                    return TRUE;
            }
        }
    }
    return FALSE;
}

CTradeSvcUIDEntry* CTradeSvcLoginRegistry::AddUID(const CString& id, const CString& uid, const CString& dispUid) {
    AddEntry(id);
    return FindByServiceID(id)->AddUID(uid, dispUid);
}

BOOL CTradeSvcLoginRegistry::AddAccount(const CString& id, const VTP_ACCOUNT_INFO& account) {
    CTradeSvcLoginEntry* e = FindByServiceID(id);
    return e ? e->AddAccount(account) : FALSE;
}

BOOL CTradeSvcLoginRegistry::RemoveAccount(const CString& id, const VTP_ACCOUNT_INFO& account) {
    CTradeSvcLoginEntry* e = FindByServiceID(id);
    return e ? e->RemoveAccount(account) : TRUE;
}

CTradeSvcUIDEntry* CTradeSvcLoginRegistry::FindUID(const CString& id, const CString& uid) {
    CTradeSvcLoginEntry* e = FindByServiceID(id);
    return e ? e->FindUID(uid) : nullptr;
}

BOOL CTradeSvcLoginRegistry::ClearUID(const CString& id, const CString& uid, BOOL bRemove) {
    CTradeSvcLoginEntry* e = FindByServiceID(id);
    return e ? e->ClearUID(uid, bRemove) : TRUE;
}

CTradeSvcUIDEntry* CTradeSvcLoginRegistry::GetUIDAt(const CString& id, int index) {
    CTradeSvcLoginEntry* e = FindByServiceID(id);
    return e ? e->GetUIDAt(index) : nullptr;
}

int CTradeSvcLoginRegistry::GetAccountCount(const CString& id, const CString& uid) {
    CTradeSvcUIDEntry* e = FindUID(id, uid);
    return e ? static_cast<int>(e->m_accounts.size()) : 0;
}

const VTP_ACCOUNT_INFO* CTradeSvcLoginRegistry::GetAccountAt(const CString& id, const CString& uid, int index) {
    CTradeSvcUIDEntry* e = FindUID(id, uid);
    if (!e || index < 0 || index >= static_cast<int>(e->m_accounts.size()))
        return nullptr;
    return e->m_accounts[static_cast<size_t>(index)].get();
}

const VTP_ACCOUNT_INFO* CTradeSvcLoginRegistry::FindAccount(const CString& id, const CString& uid,
                                                            const CString& accountId) {
    CTradeSvcUIDEntry* e = FindUID(id, uid);
    if (!e || accountId.IsEmpty())
        return nullptr;
    for (const auto& acc : e->m_accounts)
        if (acc && SameNoCase(acc->tradeId, accountId.GetString()))
            return acc.get();
    return nullptr;
}

CTradeSvcLoginRegistry& GetTradeSvcLoginRegistry() {
    static CTradeSvcLoginRegistry registry;
    return registry;
}

// The web pages' holdings call asks the registry for the login of the active
// trading service.
namespace {
BOOL TradeSvcLoginUserOfService(const CString& serviceId, CString& userId) {
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(serviceId);
    if (!entry)
        return FALSE;
    userId = entry->MainUID();
    return TRUE;
}
const bool g_tradeSvcLoginUserLookupSet = (CHtmlViewWnd::SetTradeUserLookup(&TradeSvcLoginUserOfService), true);
} // namespace
