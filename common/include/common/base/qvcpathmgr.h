#pragma once
// The program's folder layout: the install folder, the logged-in user's
// sub-folder, and every program-wide and per-user folder built from them.
//
// The install folder is the writable copy of the program folder in the home
// folder (win32::HomeProgramFolder, in the Windows form "\...\program"); the
// installed program folder itself is read-only. Files shipped beside the
// program are looked for in the copy first, then in the installed folder
// (FindProgramFile).
#include "win32/cstring.h"
#include "win32/types.h"

class CXmlDoc;
class CColorSet;
class CStockMgr;
class CStringArray;

#include <string>

class CQvcPathMgr {
public:
    CQvcPathMgr() = default;
    virtual ~CQvcPathMgr();
    CQvcPathMgr(const CQvcPathMgr&) = delete;
    CQvcPathMgr& operator=(const CQvcPathMgr&) = delete;

    // Takes the install folder (the home folder's copy of the folder of
    // `hModule`; null: the program) and creates the configuration folder.
    BOOL Init(HMODULE hModule = nullptr);
    BOOL IsInit() const { return !m_strInstallDir.IsEmpty(); }

    // The user's folder name (the login id); set when a login completes. An
    // id that is not a plain folder name (a separator, "." or "..", a
    // control character) is written as "~" and its bytes in hexadecimal, so
    // that the account's folders stay inside the users' folder.
    void SetUserSubDir(LPCSTR pszUser);

    CString GetInstallDir() const { return m_strInstallDir; }
    CString GetSystemDir() const;
    CString GetSystemPageDir() const;
    CString GetSystemLayoutDir() const;
    CString GetUsersDir() const;
    CString GetUserRootDir(BOOL bWithUser) const;
    CString GetUserSubDir(BOOL bWithSlash) const;
    CString GetUserPageDir() const;
    CString GetUserLayoutDir() const;
    CString GetUserFavoriteDir() const;
    CString GetUserRecentDir() const;
    CString GetUserDataDir() const;
    CString GetUserDslDir() const;
    // The user's symbol-list folder, root\User\<user>\Data\Qsl.
    CString GetUserListDir() const;
    CString GetConfigDir() const;
    // "\User\<user>\Data\minimode.xml", relative (no install folder).
    CString GetMiniModeFile() const;
    // A fresh "<config>\<n>.TMP"; the process-wide counter then goes up.
    // Empty when there is no temporary folder (gone and not to be made again).
    CString NewTempFileName();

    // The installed program folder (read-only), in the Windows form.
    static CString GetProgramDir();
    // A file kept beside the program: the home folder's copy when it exists,
    // else the installed one (which may not exist either).
    static CString FindProgramFile(LPCSTR pszName);

    // The program's system XML document ("SORVIK.XML" for the program "qv" or
    // "sorvik", else the program's name): from the install folder or the
    // built-in resource, in the region's order. A file there that does not
    // parse is deleted.
    BOOL LoadSystemXml(CXmlDoc& doc);
    // The three built-in colour presets of a colour set, from XML resource
    // 141: TRUE when a colour set is given and they load.
    BOOL LoadColorPresets(CColorSet* pColors) const;
    // A text that changes whenever LoadSystemXml may give another document:
    // the name, the region's order, the edition and the stamps of both files.
    BOOL GetSystemXmlStamp(CString& stamp) const;
    // Where the built-in system XML documents come from (by upper-case file
    // name, in the current edition): the program's resources unless another
    // source is set (tests).
    using SystemXmlSource = bool (*)(LPCSTR pszName, std::string& bytes);
    static void SetSystemXmlSource(SystemXmlSource source);
    // The system XML document's file name ("SORVIK.XML").
    static CString GetSystemXmlName();

    // Writes `pageXml` (the XML text of a Page element) as def.xml /
    // MatchReport.xml of the user data folder: the region's declaration line
    // (the edition's when the region gives none), the text and a line feed, in
    // the encoding the declaration names, by write-then-rename. FALSE with the
    // last error set when it cannot be written; the old file stays.
    BOOL SaveUserPageFile(LPCSTR pszFileName, const CString& pageXml) const;
    // Reads such a file's Page element text into `pageXml`; FALSE when it is
    // missing or does not parse.
    BOOL LoadUserPageFile(LPCSTR pszFileName, CString& pageXml) const;
    // Reads def.xml of the user data folder into the default pane record
    // through its store (common/menu/defaultpanestore.h); a missing or
    // unreadable file gives the built-in defaults. TRUE (nothing is read
    // while no store is set).
    BOOL LoadDefaultPaneRecord() const;
    // Writes the default pane record as def.xml and announces the change to
    // the session service (code 14). FALSE (error code set) when it cannot be
    // written or no store is set.
    BOOL SaveDefaultPaneRecord() const;
    // The fill-report panes' accounts on system pages, MatchReport.xml of the
    // user data folder: its Page element's "Accounts" (and the "BID" branch
    // they were saved under). Load: FALSE, the outputs unchanged, when the
    // file is missing or unreadable. Save: the accounts under the current
    // account-query login's branch, by write-then-rename; FALSE with the
    // last error code set when it cannot be written.
    BOOL LoadMatchReportAccounts(CStockMgr* mgr, CString& owner, CStringArray& accounts) const;
    BOOL SaveMatchReportAccounts(CStockMgr* mgr, const CStringArray& accounts) const;
    // The same through the program's stock manager: the owner text and the
    // account list of MatchReport.xml.
    BOOL LoadMatchReport(CString& owner, CStringArray& accounts) const;
    BOOL SaveMatchReport(const CStringArray& accounts) const;

private:
    CString Join(LPCSTR a, LPCSTR b) const;
    CString UserBase() const;

    CString m_strInstallDir;
    CString m_strUserSubDir;
    CString m_strUsersPart = "\\User";
    CString m_strDataPart = "\\Data";
    CString m_strMiniModePart = "\\minimode.xml";
};

// The program's one folder layout.
CQvcPathMgr& GetQvcPathMgr();
