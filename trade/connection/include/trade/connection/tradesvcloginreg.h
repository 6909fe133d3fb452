#pragma once
// The login registry of the trading services: per service the main UID (the
// UID the customer logged in with), the current UID, and the UIDs associated
// with the main one, each with the accounts and certificate records of its
// login, its logged-in flag and its authentication key. The associations of
// a main UID are kept between runs in "<main UID>.uid" (Big5 XML) in the
// folder USER/UID of the program's folder. From the current UID the registry
// builds the X-Vexo- header block of the web trading pages.
#include "trade/connection/tradesvcqvc2.h"
#include "win32/afx.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

struct VTP_ACCOUNT_INFO;

// One login UID of a service.
class CTradeSvcUIDEntry {
public:
    std::vector<std::shared_ptr<VTP_ACCOUNT_INFO>> m_accounts;
    CString m_strUID;
    CString m_strDispUID;
    std::vector<std::string> m_caRecords;   // certificate records, stored unchanged
    int m_bLoggedIn = 0;
    CString m_strAuthKey;
};

class CTradeSvcLoginEntry : public CTradeSvcNamedObject {
public:
    explicit CTradeSvcLoginEntry(const CString& id) { m_strServiceID = id; }

    CString ServiceName(const CString& name = CString());
    CString MainUID(const CString& uid = CString());
    CString GetCurrentUID() const { return m_strCurrentUID; }
    void SetCurrentUID(const CString& uid) { m_strCurrentUID = uid; }
    int GetMultiUID() const { return m_nMultiUID; }
    void SetMultiUID(int value) { m_nMultiUID = value; }

    CTradeSvcUIDEntry* FindUID(const CString& uid);
    int GetUIDCount() const { return static_cast<int>(m_uids.size()); }
    CTradeSvcUIDEntry* GetUIDAt(int index);
    // Appends an entry unless the UID is listed; returns the entry.
    CTradeSvcUIDEntry* AddUID(const CString& uid, const CString& dispUid);
    BOOL AddAccount(const VTP_ACCOUNT_INFO& account);
    BOOL RemoveAccount(const VTP_ACCOUNT_INFO& account);
    BOOL ClearUID(const CString& uid, BOOL bRemove);
    void ClearAll(BOOL bDelete);
    BOOL AddCARecord(const CString& uid, const std::string& record);
    void ClearCARecords(const CString& uid);
    void SetLoggedIn(const CString& uid, int flag);
    int GetLoggedIn(const CString& uid);
    void SetAuthKey(const CString& uid, const CString& key);
    BOOL SwapUIDs(const CString& uid1, const CString& uid2);

    // 1 reads the .uid file of the main UID, 0 writes it. 1 on success.
    BOOL LoadOrSave(int bLoad);
    // The .uid file of the main UID; empty when the UID cannot name a file
    // inside USER/UID (empty, or holding a path separator or "..").
    CString GetUIDFilePath() const;
    // The X-Vexo- header lines for the current UID (empty without its entry).
    CString BuildHeaderBlock(const CString& accountId, const CString& symbolId);

    // The folder the .uid files live in (default: the program's folder +
    // "/USER/UID"); tests and the program's home copy set it.
    static void SetUIDFolder(const CString& folder);
    static CString GetUIDFolder();

private:
    CString m_strName;
    CString m_strCurrentUID;
    CString m_strMainUID;
    int m_nMultiUID = 0;
    BOOL m_bFileUnreadable = FALSE;   // the last read found a file it could not parse
    std::list<CTradeSvcUIDEntry> m_uids;
};

class CTradeSvcLoginRegistry {
public:
    BOOL AddEntry(const CString& id);
    CTradeSvcLoginEntry* FindByServiceID(const CString& id);
    BOOL SetServiceName(const CString& id, const CString& name);
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    CTradeSvcLoginEntry* GetAt(int index);
    int GetUIDCount(const CString& id);
    // Whether any entry holds an account of that kind whose id equals
    // `accountId` ignoring case, or begins with it (bPrefix).
    BOOL HasAccount(int kind, const CString& accountId, BOOL bPrefix);
    // By-service forms.
    CTradeSvcUIDEntry* AddUID(const CString& id, const CString& uid, const CString& dispUid);
    BOOL AddAccount(const CString& id, const VTP_ACCOUNT_INFO& account);
    BOOL RemoveAccount(const CString& id, const VTP_ACCOUNT_INFO& account);
    CTradeSvcUIDEntry* FindUID(const CString& id, const CString& uid);
    // 1 also when the service has no entry.
    BOOL ClearUID(const CString& id, const CString& uid, BOOL bRemove);
    CTradeSvcUIDEntry* GetUIDAt(const CString& id, int index);
    // A UID's account records: their number, the n-th, and the one whose
    // account id equals `accountId` ignoring case (none when missing).
    int GetAccountCount(const CString& id, const CString& uid);
    const VTP_ACCOUNT_INFO* GetAccountAt(const CString& id, const CString& uid, int index);
    const VTP_ACCOUNT_INFO* FindAccount(const CString& id, const CString& uid, const CString& accountId);
    // Drops every entry (program end, tests).
    void RemoveAll() { m_entries.clear(); }

private:
    std::vector<std::unique_ptr<CTradeSvcLoginEntry>> m_entries;
};

// The program's one registry.
CTradeSvcLoginRegistry& GetTradeSvcLoginRegistry();
