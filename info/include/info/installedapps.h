#pragma once
// The installed applications of the program's family, as each records itself
// under HKEY_CURRENT_USER "Software\<company>\<product>\AppList\<id>", with the
// state of each one's update download: a partial download in the Download
// folder that can be resumed, or a complete installer waiting there.
//
// The table is a hash map from command id (1900 upward, in reading order) to
// record, 17 buckets by (id / 16) mod 17, new entries at the head of their
// bucket; walking it visits the buckets in order, each from its head, and the
// menus list the applications in that order.
#include "info/httpdownloader.h"
#include "win32/afx.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CInstalledApp {
public:
    CInstalledApp();
    virtual ~CInstalledApp() = default;

    // Starts the application through the login service with `arguments`;
    // without an executable, "Error Command %s(%d)!" in a top-most box and FALSE.
    virtual BOOL Run(LPCSTR arguments);
    // Opens the program's help; always 1.
    virtual int OpenHelp(LPCSTR arguments);

    // Deletes the downloaded installer (state 2) or the partial file
    // (state 1), then clears the header.
    void ResetDownload();
    // Key, version, language and address (or local path) into the header.
    void SetDownloadTarget(LPCSTR version, LPCSTR language, LPCSTR addressOrPath);
    // "<Download folder>\<key>_<lang>_<version>_<file part of the address>"
    // (or "QvSetup.exe" when the address has no "/" or "\"); the folder is
    // made when missing (FALSE when it cannot be).
    static BOOL GetDownloadPath(const CDownloadFileHeader& header, CString& path);
    // The complete-installer file name of a header, without the folder.
    static CString DownloadFileName(const CDownloadFileHeader& header);

    CString m_strName;          // display name
    CString m_strExecutable;
    int m_nCommandId = 0;
    int m_nState = 1;
    CString m_strVersion;
    int m_nExeCheck = 0;
    CString m_strInstallDate;
    CString m_strKey;           // upper case
    CString m_strLang;
    CString m_strCfgFile;
    std::vector<std::pair<CString, CString>> m_history;   // (install date, version)
    CDownloadFileHeader m_header;
};

class CInstalledAppTable {
public:
    static constexpr int kFirstCommand = 1900;
    static constexpr int kFirstHelpCommand = 1800;
    static constexpr int kBuckets = 17;

    CInstalledAppTable() = default;
    ~CInstalledAppTable() { Clear(); }
    CInstalledAppTable(const CInstalledAppTable&) = delete;
    CInstalledAppTable& operator=(const CInstalledAppTable&) = delete;

    // Reads the list under `listKey` (HKEY_CURRENT_USER); FALSE when the key
    // cannot be opened.
    BOOL Load(LPCSTR listKey);
    void Clear();
    // FALSE (the record is not taken) when the id is already there.
    BOOL Add(UINT commandId, std::unique_ptr<CInstalledApp> record);
    CInstalledApp* Find(UINT commandId) const;
    // The first record in walking order whose key is exactly `key`.
    CInstalledApp* FindByKey(LPCSTR key) const;
    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    // Every record in walking order.
    void ForEach(const std::function<void(CInstalledApp&)>& fn) const;
    std::vector<CInstalledApp*> InOrder() const;

    // Looks at the Download folder: partial downloads of a record are taken
    // back (others deleted), complete installers newer than the running
    // program become their record's ready installer. 1 when any record took
    // a download state.
    int ScanDownloads();
    // 1 when a record with a positive state holds a complete installer: its
    // path, or with `clear` its header cleared. 0 when none.
    int FindReadyInstaller(BOOL clear, CString* path);

    // Where ScanDownloads looks and against which version (the running
    // program's); settable for tests.
    void SetDownloadFolder(const CString& folder) { m_strFolder = folder; }
    void SetRunningVersion(const CString& version) { m_strRunningVersion = version; m_bVersionSet = true; }

private:
    struct Node {
        UINT id;
        std::unique_ptr<CInstalledApp> record;
        Node* next;
    };
    static int Bucket(UINT id) { return static_cast<int>((id / 16) % kBuckets); }
    CString Folder() const;
    CString RunningVersion() const;

    Node* m_buckets[kBuckets] = {};
    int m_nCount = 0;
    CString m_strFolder;
    CString m_strRunningVersion;
    bool m_bVersionSet = false;
};
