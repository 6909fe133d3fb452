#pragma once
// The installer's command line and the set-up commands it asks for.
//
// CSetupCmdLine reads the process command line as space-separated tokens
// (no quoting): token 0 is the program; a token starting with '/' or '-' is
// an option name and the token after it its value; a token without that
// mark is a further value of the option seen last.
//
// CSetupCommands carries out the options on the registry (the login keys of
// the application, the installer's staging key, version history, Internet
// settings) and on the program's files (Login.xml, the old user lists, the
// user folder copies). Every file is written by write-then-rename; paths read
// from the registry are checked before any file is read or written.
#include "win32/afx.h"
#include "win32/registry.h"

#include <functional>
#include <string>
#include <vector>

class CCommandLineInfo {
public:
    virtual ~CCommandLineInfo() = default;
    // One option (bFlag) or value of the command line; bLast on the final one.
    virtual void ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL bLast);

    CString m_strFileName;
};

class CSetupCmdLine : public CCommandLineInfo {
public:
    // The process command line (its arguments joined by single spaces).
    CSetupCmdLine();
    explicit CSetupCmdLine(const CString& commandLine);

    BOOL GetFirstParam(CString& name, CString& value);
    BOOL GetNextParam(CString& name, CString& value);
    const CString& GetCommandLine() const { return m_strCommandLine; }
    const CString& GetExePath() const { return m_strExePath; }

private:
    void Split();

    CString m_strCommandLine;
    CString m_strAppName;
    CString m_strExePath;
    std::vector<CString> m_tokens;
    size_t m_nNext = 0;
    CString m_strLastOption;   // the option name a value without one belongs to
};

class CSetupCommands {
public:
    struct Places {
        CString company;        // company key of the identity texts
        CString product;        // product key
        CString appId;          // application id
        CString exeName;        // the program's file name
        std::string programFolder;    // native: the program's writable folder (Login.xml, User)
        std::string installedFolder;  // native: the installed program, read only (qvRW.dll's second place)
        std::string userDataFolder;   // native
        CString declaration;    // the XML declaration line of the region
        CString oldProductKey;  // uninstall key name of the earlier product
    };
    // The folders of this run in native form: the home folder's copy of the
    // program folder (the install folder of the folder layout), the installed
    // program and the user data folder.
    static void SetRunFolders(Places& places);
    explicit CSetupCommands(Places places);
    virtual ~CSetupCommands() = default;

    // Runs every recognised option of the command line; TRUE when one other
    // than "Embedding" was recognised.
    BOOL Run(CSetupCmdLine& cmd);
    // One option; FALSE for "Embedding" and unknown options.
    BOOL RunOne(const CString& option, const CString& value);

    // ---- the commands
    void Install(const CString& value);
    void SetQvs(const CString& value);
    void SetUser(const CString& value);
    void Commit(const CString& value);
    void SetMultiQvs(const CString& value);
    void SetConnLimit();
    void SetEnableSelHost(const CString& value);
    // Copies the machine key to the same path of the user when the user has
    // none, then deletes the machine key; FALSE when nothing was copied, or
    // when a value could not be copied (the machine key is kept then).
    BOOL CopyOnce(const CString& path);
    void AddPrevVerToHist();
    void SetTimeOut();
    void SetApPath();
    void UpdateSysPage();
    void TransUserList();
    void BackUpLogin();
    void MoveRWDLLs();
    void CopyDefToUser();
    void CopyMachineLoginKey();

    // The text of Login.xml for the values of a key; empty without values.
    CString LoginXml(HKEY key) const;
    // The symbol ids of a Rovazedor file's records ("2330.TW,..."), each
    // followed by a comma.
    static CString SymbolIdsOfRecords(const std::string& bytes);
    // The folder of an uninstall command ("<folder>/UNWISE.EXE"); empty when
    // it names no absolute folder or climbs with "..".
    static std::string FolderOfUninstaller(const CString& uninstall);
    // A user id that may name a folder: not empty, no separators, not "." or "..".
    static BOOL IsSafeFolderName(const CString& name);

    CString LoginKeyPath() const;     // Software\<company>\<product>\<app id>\Qvs
    CString AppKeyPath() const;       // Software\<company>\<product>\<app id>
    CString StagingKeyPath() const;   // SOFTWARE\<company>\<product>\QVC
    CString AppListPath() const;      // Software\<company>\<product>\AppList\<app id>

    // Hooks: the installed-application record of a version library, the
    // check of the XML component, the copy of the shared user folder, the
    // message box of a missing user id, the usage text.
    std::function<void(const CString& module)> recordInstalledApp;
    std::function<void()> checkComponent;
    std::function<BOOL(const std::string& from, const std::string& to)> copyUserFolder;
    std::function<void(const CString& text, const CString& caption)> showMessage;
    std::function<void(const CString& text)> printUsage;

private:
    Places m_places;
};
