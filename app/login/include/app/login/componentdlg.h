#pragma once
// The add-on components of the program and the plug-in download.
//
// CComponentDownloadDlg (dialog 397) runs after a login: it asks the maker's
// web server which components belong to this program version (the "Modules"
// list), compares each with the version installed here (the uninstall keys
// under HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall), removes an
// outdated version, downloads the new package into the program's Download
// folder, installs it at once when the list asks for that, and closes itself
// when every component is finished.
//
// A component package is a checked archive (package/package.h): installing
// checks its SHA-256 digest against the one the list gives, unpacks its files
// into the program's own (writable) folder and records them under the
// component's uninstall key; removing deletes the recorded files and the key.
// Nothing downloaded is ever run.
//
// CPluginInstallDlg (info/plugininstalldlg.h) downloads one file for a web
// page.
//
// Messages: 0x5A8 from the downloader (2 total size, 3 bytes so far, 4 failed,
// 5 finished with the target file); 0x5FF component progress (100 removal
// finished with the uninstall command, 5 install finished and 6 done without
// installing, with the installer path); timers 2 and 3.
#include "info/httpdownloader.h"
#include "info/plugininstalldlg.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CProgressCtrlEx;

inline constexpr UINT kComponentDownloadTemplate = 397;
inline constexpr UINT WM_COMPONENT_PROGRESS = 0x5FF;

// One component that needs work. States add up: 0 waiting for the removal and
// the download, 100 removal done (or none needed), 2/102 downloaded, 4 being
// installed, 6 finished.
struct CComponentRecord {
    CString strName;        // display name (the map's key)
    CString strKey;         // uninstall key
    CString strVersion;     // the version offered
    CString strInstaller;   // local package path; empty when the address names no file
    CString strCommand;     // install arguments from the list (kept; a package takes none)
    CString strUninstall;   // the old version's uninstall command
    CString strDigest;      // SHA-256 of the package, from the list
    CString strAddress;     // expanded download address
    int nState = 0;
};

// The installed version of a component as its uninstall key records it.
struct CInstalledComponent {
    CString strVersion;     // "DoNotRemove" when the component is never compared
    CString strUninstall;
};

class CComponentDownloadDlg : public CDialog {
public:
    explicit CComponentDownloadDlg(CWnd* pParent = nullptr);
    ~CComponentDownloadDlg() override;

    BOOL OnInitDialog() override;

    // "http://[SORVIK.HTMLSERVER]/kestran_sorvik_aspx/tarvelwebInstallV2.aspx?A=...&b=..."
    // with the application id, the short version times 100 and the program's
    // placeholders filled in.
    static CString BuildInfoAddress();
    // The answer of the install-information address (empty on any failure,
    // trailing blanks cut); replaceable for tests.
    static CString FetchInfo(const CString& address);
    static void SetInfoSource(CString (*source)());

    // Reads the module list and starts the work for each component that is
    // not current; FALSE (and the dialog asked to close) when there is no list.
    BOOL CheckComponents(const CString& xml);

    // The uninstall key's record of `key` (empty when it is missing).
    static CInstalledComponent LookUpInstalled(const CString& key, BOOL mustRemove);
    // Whether the offered version is not newer than the installed one (both
    // read as decimal numbers); an empty installed version is never current.
    static BOOL IsCurrent(const CString& installed, const CString& offered);
    // Whether `key` may name an uninstall key: letters, digits and "._-{}".
    static BOOL IsValidKey(const CString& key);

    // The Linux form of the installer: checks the package against its digest,
    // unpacks it into the program's folder and records its files and version
    // under the uninstall key. FALSE with the reason in `why`.
    static BOOL InstallPackage(const CComponentRecord& record, CString& why);
    // Removes what InstallPackage recorded for `key` (the uninstall command
    // must be the one it wrote). FALSE with the reason in `why`.
    static BOOL RemoveComponent(const CString& key, const CString& command, CString& why);
    // The uninstall command InstallPackage records for `key`.
    static CString UninstallCommandFor(const CString& key);

    const std::map<CString, CComponentRecord>& GetRecords() const { return m_records; }
    BOOL IsInstantInstall() const { return m_bInstantInstall; }
    BOOL IsClosing() const { return m_bClosing; }

protected:
    LRESULT OnDownloadProgress(WPARAM wParam, LPARAM lParam);
    LRESULT OnComponentProgress(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR nIDEvent);
    void OnClose();
    void OnDestroy();
    void OnOK() override {}
    void OnCancel() override { OnClose(); }
    DECLARE_MESSAGE_MAP()

private:
    void SetStatus(const CString& text);
    void StartDownload(CComponentRecord& record);
    void StartUninstall(const CComponentRecord& record);
    void StartInstall(CComponentRecord& record);
    void JoinWorkers();

    std::unique_ptr<CProgressCtrlEx> m_pBusy;
    CAsyncHttpDownloader m_downloader;
    std::map<CString, CComponentRecord> m_records;
    std::vector<CString> m_waiting;   // records whose download waits for the running one
    std::vector<std::thread> m_workers;
    BOOL m_bInstantInstall = FALSE;
    BOOL m_bClosing = FALSE;
};
