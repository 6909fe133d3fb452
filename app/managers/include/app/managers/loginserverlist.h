#pragma once
// The login-server list: the file Qvs.cfg beside the program, its reader, its
// writer, and the two older sources it is made from on first use (the
// machine registry's "Primary"/"Backup" values and the built-in strings).
//
// Qvs.cfg (in the edition's code page):
//   <?xml version='1.0' encoding='big5' ?>            (gb2312 in the simplified edition)
//   <Config>
//   <Server EnableHostSel='0' >
//   <Qvs Name='...' IP='host' Path='path' Backup='0' />   one line per server
//   </Server>
//   </Config>
// Every child element of Server is a server, whatever its name. A server
// without IP or Path is dropped; Backup whose first character is "1" marks a
// backup server.
#include "win32/cstring.h"
#include "win32/types.h"

#include <vector>

struct QVS_SERVERINFO;

class CLoginServerList {
public:
    // `programFolder`: the writable copy of the program folder; the list is
    // read from its Qvs.cfg, else from the installed program folder's, and
    // written to the copy.
    explicit CLoginServerList(const char* programFolder = "");
    ~CLoginServerList();
    CLoginServerList(const CLoginServerList&) = delete;
    CLoginServerList& operator=(const CLoginServerList&) = delete;

    // Loads the list: the file; else the machine registry (then the file is
    // written and the old key deleted); else the built-in strings 65001 and
    // 65002 (then the file is written). TRUE when the list has servers.
    BOOL Load();
    // Reads one file; FALSE when it is missing, does not parse or has no
    // Server element (the list is then left empty).
    BOOL ReadFile(const char* path);
    // Writes the list to the path (write-then-rename). FALSE when it cannot.
    BOOL WriteFile() const;
    // Adds the server of a "host/path" text (split at the first "/"); FALSE
    // when the text has no "/" or the host or path is empty.
    BOOL AddServerText(const char* text, BOOL backup);

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const QVS_SERVERINFO& GetAt(int index) const { return *m_entries[static_cast<size_t>(index)]; }
    const std::vector<QVS_SERVERINFO*>& GetEntries() const { return m_entries; }
    int GetBackupCount() const;
    void Add(const QVS_SERVERINFO& server);
    void RemoveAll();

    SHORT IsHostSelEnabled() const { return m_hostSel; }
    void SetHostSelEnabled(SHORT enabled) { m_hostSel = enabled; }
    const CString& GetPath() const { return m_path; }

    // The text of the file for the current entries (the writer's output).
    CString BuildFileText() const;

private:
    std::vector<QVS_SERVERINFO*> m_entries;
    CString m_path;
    CString m_installedPath;
    SHORT m_hostSel = 0;
};
