#pragma once
// The multi-account store: per main UID of the active trading service, the
// further login UIDs the customer lets the terminal log in, each with its
// password, certificate settings and trading accounts, and the default
// account of each market ("S" stock, "F" futures and options, "H" Hong Kong).
// It is the file "<main UID>-AccountMgr.xml" in the user's data folder, in
// the edition's code page, ending in an <Info> digest of everything before it
// and the file name; a store changed outside the program, or copied under
// another main UID, fails that check (the UIDs are still read). Passwords are
// kept protected for the user who runs the program.
#include "win32/afx.h"
#include "win32/afxcoll.h"
#include "qvtrade/accountstore.h"

#include <map>
#include <memory>
#include <vector>

namespace msxml {
class IXMLDOMNodePtr;
}

// One trading account of a UID.
class CAccItem {
public:
    CString m_strID;
    int m_nUse = 0;   // 0 or 1
};

// The certificate settings of a UID (edited through its certificate setting).
class CUIDCertInfo {
public:
    CString m_strUID;
    CString m_strKeyPath;
    CString m_strPassword;
    short m_nCaMethod = 1;
};

// One login UID of the store.
class CUIDItem {
public:
    CUIDItem() = default;
    CUIDItem(const CString& id, const CString& password);

    const CString& GetID() const { return m_strID; }
    const CString& GetPassword() const { return m_strPassword; }
    // Ignored when empty.
    void SetPassword(const CString& password);
    int GetStatus() const { return m_nStatus; }
    void SetStatus(int status) { m_nStatus = status; }
    CUIDCertInfo& GetCertInfo() { return m_cert; }
    const CUIDCertInfo& GetCertInfo() const { return m_cert; }

    void AddAcc(const CString& id, int use);
    void ClearAccs() { m_accs.clear(); }
    int GetAccCount() const { return static_cast<int>(m_accs.size()); }
    const CAccItem* GetAcc(int index) const;
    // 1 when an account with exactly this id has a non-zero use flag.
    int GetAccUse(const CString& id) const;

    // Reads a UID element (and its account children). FALSE without an ID.
    BOOL Read(const msxml::IXMLDOMNodePtr& element);
    // Appends the UID's element to `text`; FALSE when a password cannot be
    // protected (nothing is appended then).
    BOOL Write(CString& text) const;

    // Set while reading when a password was found in the older, unprotected
    // form; the next save writes it protected.
    BOOL m_bOldForm = FALSE;

private:
    std::vector<std::unique_ptr<CAccItem>> m_accs;
    CUIDCertInfo m_cert;
    CString m_strID;
    CString m_strPassword;
    int m_nStatus = 1;   // bit 0: shown; 2 marked for deletion
};

class CAccountMgr : public IAccountMgr {
public:
    static constexpr UINT kErrNoInfo = 47781;
    static constexpr UINT kErrHash = 47782;

    CAccountMgr() = default;
    ~CAccountMgr() override;

    CString GetDefaultAccount(const CString& type) override { return GetDefAcc(type); }
    int GetUIDList(CStringArray& list) override;

    // Reads the store of the active trading service's main UID from `folder`.
    // 1 when the file was parsed; 0 (empty store) otherwise.
    int Load(const CString& folder);
    // Like Load, for the main UID of service `tsid`.
    int LoadFor(const CString& folder, const CString& tsid);
    // Writes the store ("" : the path of the last Load). 1 when written.
    int Save(const CString& path = CString());
    // The integrity check of the text last read; 1 when it passes.
    int LoadFileAndCheck();
    UINT GetErrorCode() const { return m_nErrorCode; }

    CUIDItem* AddUIDItem(const CString& id, const CString& password);
    int DelUIDItem(const CString& id);
    int GetUIDCount() const { return static_cast<int>(m_uids.size()); }
    CUIDItem* GetUIDItem(int index) const;
    int GetLoadedUIDCount() const { return static_cast<int>(m_loaded.size()); }
    CUIDItem* GetLoadedUIDItem(int index) const;
    // The UID whose id equals `id` ignoring case, or none.
    CUIDItem* FindUIDItem(const CString& id) const;

    void SetDefAcc(const CString& type, const CString& id);
    CString GetDefAcc(const CString& type) const;
    // kind 0: the store holds exactly this UID; 1, 2, 3: and it owns, in the
    // login registry of the active service, an account of that market kind.
    BOOL HasUIDAccount(const CString& uid, int kind) const;

    // Rebuilds a UID's accounts from a login's list: known accounts keep
    // their use flag, new ones get 0, others are dropped.
    void RebuildAccounts(const CString& uid, const std::vector<CString>& accounts);

    BOOL RemoveFile();
    void Clear();

    const CString& GetPath() const { return m_strPath; }
    const CString& GetFileName() const { return m_strFileName; }

    // The digest the store writes after its content (printable, no "<").
    static CString Digest(const CString& text);

private:
    std::vector<std::unique_ptr<CUIDItem>> m_uids;
    std::map<CString, CString> m_defAccs;
    CString m_strPath;
    CString m_strFileName;
    UINT m_nErrorCode = 0;
    std::vector<CUIDItem*> m_loaded;
    CString m_strText;
};

// The program's store (made with the trade connection manager's start, saved
// and dropped at its end); null outside that time.
CAccountMgr* GetAccountMgr();
void SetAccountMgr(std::unique_ptr<CAccountMgr> store);
std::unique_ptr<CAccountMgr> TakeAccountMgr();
