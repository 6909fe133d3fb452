// The folder layout (see common/base/qvcpathmgr.h).
//
// Folders are Windows-form texts ('\' separators) under the install folder,
// the home folder's copy of the program folder:
//   <root>\System\Page, <root>\System\Layout    system pages and layouts
//   <root>\User[\<user>]\Page|Layout|Favorite|Recent|Data[\Dsl]
//   <root>\Config                              temporary *.TMP and *.qap files
#include "common/base/qvcpathmgr.h"

#include "common/menu/defaultpanestore.h"
#include "common/paint/colorset.h"
#include "common/stock/reportaccounts.h"
#include "common/base/appservices.h"
#include "common/menu/menuservices.h"
#include "common/stock/stockmgr.h"
#include "msxml/com.h"
#include "qvs/qvsapi.h"
#include "qvcommon/qvcommon.h"
#include "qvcommon/qvwindows.h"
#include "resources/strings.h"
#include "resources/sysxml.h"
#include "win32/cfile.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "win32/winbase.h"
#include "zirevu/attrset.h"
#include "zirevu/qvcutil.h"
#include "zirevu/xmldoc.h"

#include <atomic>
#include <cctype>
#include <string>

namespace {

std::atomic<int> g_tempCounter{0};
CQvcPathMgr::SystemXmlSource g_systemXmlSource = nullptr;

CString WindowsForm(const std::string& path) {
    std::string s = path;
    for (char& c : s)
        if (c == '/') c = '\\';
    while (s.size() > 1 && s.back() == '\\') s.pop_back();
    return CString(s);
}

bool FileExists(const CString& path) { return CQvcUtil::IsFile(path) != FALSE; }

// The install folder; before Init, the one Init will take, so that nothing
// asked for early lands at the root of the file system.
CString InstallDir(const CString& set) {
    return set.IsEmpty() ? WindowsForm(win32::HomeProgramFolder()) : set;
}

} // namespace

CQvcPathMgr& GetQvcPathMgr() {
    // Made at its first use, after the platform layers' own statics, so that
    // it goes before them at exit.
    static CQvcPathMgr pathMgr;
    return pathMgr;
}

CQvcPathMgr::~CQvcPathMgr() {
    if (m_strInstallDir.IsEmpty()) return;
    CString config = GetConfigDir();
    CQvcUtil::FolderDelFiles(config, "*.qap");
    CQvcUtil::FolderDelFiles(config, "*.TMP");
}

BOOL CQvcPathMgr::Init(HMODULE /*hModule*/) {
    // The install folder is where the program writes beside itself: the home
    // folder's copy of the program folder.
    m_strInstallDir = WindowsForm(win32::HomeProgramFolder());
    win32::CreateFolders(std::string(GetConfigDir()));
    return TRUE;
}

CString CQvcPathMgr::Join(LPCSTR a, LPCSTR b) const {
    CString s = a;
    s += b;
    return s;
}

CString CQvcPathMgr::GetSystemDir() const { return Join(InstallDir(m_strInstallDir), "\\System"); }
CString CQvcPathMgr::GetSystemPageDir() const { return Join(InstallDir(m_strInstallDir), "\\System\\Page"); }
CString CQvcPathMgr::GetSystemLayoutDir() const { return Join(InstallDir(m_strInstallDir), "\\System\\Layout"); }
CString CQvcPathMgr::GetUsersDir() const { return InstallDir(m_strInstallDir) + m_strUsersPart; }

CString CQvcPathMgr::GetUserSubDir(BOOL bWithSlash) const {
    if (bWithSlash && !m_strUserSubDir.IsEmpty()) return "\\" + m_strUserSubDir;
    return m_strUserSubDir;
}

void CQvcPathMgr::SetUserSubDir(LPCSTR pszUser) {
    const std::string id = pszUser ? pszUser : "";
    bool plain = id != "." && id != "..";
    for (const char c : id)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) plain = false;
    if (plain) {
        m_strUserSubDir = id.c_str();
        return;
    }
    static const char kHex[] = "0123456789abcdef";
    std::string folder = "~";
    for (const char c : id) {
        folder += kHex[static_cast<unsigned char>(c) >> 4];
        folder += kHex[static_cast<unsigned char>(c) & 15];
    }
    m_strUserSubDir = folder.c_str();
}

CString CQvcPathMgr::GetUserRootDir(BOOL bWithUser) const {
    return bWithUser ? GetUsersDir() + GetUserSubDir(TRUE) : GetUsersDir();
}

CString CQvcPathMgr::UserBase() const { return GetUserRootDir(TRUE); }
CString CQvcPathMgr::GetUserPageDir() const { return UserBase() + "\\Page"; }
CString CQvcPathMgr::GetUserLayoutDir() const { return UserBase() + "\\Layout"; }
CString CQvcPathMgr::GetUserFavoriteDir() const { return UserBase() + "\\Favorite"; }
CString CQvcPathMgr::GetUserRecentDir() const { return UserBase() + "\\Recent"; }
CString CQvcPathMgr::GetUserDataDir() const { return UserBase() + m_strDataPart; }
CString CQvcPathMgr::GetUserDslDir() const { return UserBase() + m_strDataPart + "\\Dsl"; }
CString CQvcPathMgr::GetUserListDir() const { return UserBase() + m_strDataPart + "\\Qsl"; }
CString CQvcPathMgr::GetConfigDir() const { return Join(InstallDir(m_strInstallDir), "\\Config"); }

CString CQvcPathMgr::GetMiniModeFile() const {
    return m_strUsersPart + GetUserSubDir(TRUE) + m_strDataPart + m_strMiniModePart;
}

CString CQvcPathMgr::NewTempFileName() {
    // No temporary folder (it is gone and cannot be made again): no name.
    const CString config = GetConfigDir();
    if (!CQvcUtil::IsDir(config) && (!win32::CreateFolders(std::string(config)) || !CQvcUtil::IsDir(config)))
        return CString();
    int n = g_tempCounter.fetch_add(1);
    CString name;
    name.Format("%s\\%d.TMP", GetConfigDir().GetString(), n);
    return name;
}

CString CQvcPathMgr::GetProgramDir() { return WindowsForm(win32::ProgramFolder()); }

CString CQvcPathMgr::FindProgramFile(LPCSTR pszName) {
    CString name = pszName ? pszName : "";
    CString copy = WindowsForm(win32::HomeProgramFolder()) + "\\" + name;
    if (FileExists(copy)) return copy;
    return GetProgramDir() + "\\" + name;
}

// ---- system XML --------------------------------------------------------------

void CQvcPathMgr::SetSystemXmlSource(SystemXmlSource source) { g_systemXmlSource = source; }

CString CQvcPathMgr::GetSystemXmlName() {
    char module[MAX_PATH] = {};
    GetModuleFileName(nullptr, module, sizeof module);
    std::string path = module;
    size_t slash = path.find_last_of("\\/");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = base.find('.');
    if (dot != std::string::npos) base.resize(dot);
    std::string upper;
    for (char c : base) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "QV") upper = "SORVIK";
    return CString(upper + ".XML");
}

namespace {

// A disk file of the system XML: loaded when it parses; one that exists and
// does not parse is deleted when it is ours to delete.
bool LoadSystemXmlFile(CXmlDoc& doc, const CString& path, bool deleteBad) {
    if (!FileExists(path)) return false;
    if (doc.LoadFile(path)) return true;
    if (deleteBad) DeleteFile(path);
    return false;
}

bool LoadSystemXmlResource(CXmlDoc& doc, const CString& name) {
    std::string bytes;
    bool found = g_systemXmlSource ? g_systemXmlSource(name, bytes)
                                   : sorvik::res::SystemXmlResource(std::string(name), bytes);
    if (!found) {
        _qvSetErrCode(20003);
        return false;
    }
    return doc.LoadBytes(bytes) != FALSE;
}

} // namespace

BOOL CQvcPathMgr::LoadSystemXml(CXmlDoc& doc) {
    CString name = GetSystemXmlName();
    auto loadDisk = [&] {
        // The install folder's copy is the program's own (and is deleted when
        // corrupt); the installed folder below it is only read.
        return LoadSystemXmlFile(doc, InstallDir(m_strInstallDir) + "\\" + name, true) ||
               LoadSystemXmlFile(doc, GetProgramDir() + "\\" + name, false);
    };
    CString region;
    if (IAppServices* app = GetAppServices()) region = app->GetRegion();
    if (!region.IsEmpty() && region != "TW")
        return LoadSystemXmlResource(doc, name) || loadDisk();
    return loadDisk() || LoadSystemXmlResource(doc, name);
}

BOOL CQvcPathMgr::LoadColorPresets(CColorSet* pColors) const {
    return pColors && CColorSet::LoadPresets(kColorSetResourceId) ? TRUE : FALSE;
}

BOOL CQvcPathMgr::GetSystemXmlStamp(CString& stamp) const {
    CString name = GetSystemXmlName();
    CString region;
    if (IAppServices* app = GetAppServices()) region = app->GetRegion();
    stamp = name + ";" + region + ";";
    stamp += sorvik::res::CurrentEdition() == sorvik::res::Edition::Simplified ? "S;" : "T;";
    // Both files, so that either one appearing, going or changing is seen.
    const BOOL installSettled = AppendFileStamp(InstallDir(m_strInstallDir) + "\\" + name, stamp);
    const BOOL programSettled = AppendFileStamp(GetProgramDir() + "\\" + name, stamp);
    return installSettled && programSettled;
}

// ---- per-user page files -----------------------------------------------------

namespace {

// The code page named by the encoding of an XML declaration line
// ("<?xml version='1.0' encoding='big5' ?>"): big5, gb2312 or utf-8 as the
// house writer names them; 0 when the line names none of them.
UINT PageFileDeclaredCodePage(const CString& declaration) {
    const std::string text = declaration.GetString();
    size_t at = text.find("encoding");
    if (at == std::string::npos) return 0;
    at = text.find_first_of("'\"", at);
    if (at == std::string::npos) return 0;
    const size_t close = text.find(text[at], at + 1);
    if (close == std::string::npos) return 0;
    const CString name(text.substr(at + 1, close - at - 1));
    for (const UINT codePage : {static_cast<UINT>(CP_BIG5), static_cast<UINT>(CP_GB2312), static_cast<UINT>(CP_UTF8)})
        if (name.CompareNoCase(CXmlWriter::EncodingName(codePage)) == 0) return codePage;
    return 0;
}

} // namespace

BOOL CQvcPathMgr::SaveUserPageFile(LPCSTR pszFileName, const CString& pageXml) const {
    CString path = GetUserDataDir() + "\\" + pszFileName;
    // The file's bytes are in the encoding its declaration names, which is
    // what the reader goes by. Without a region's line naming one (no
    // application, no region chosen) the edition's own declaration is written.
    CString text;
    if (IAppServices* app = GetAppServices()) text = app->GetRegionText();
    UINT codePage = PageFileDeclaredCodePage(text);
    if (codePage == 0) {
        codePage = win32::GetACP();
        text = CXmlWriter::Declaration(codePage) + "\n";
    }
    text += pageXml;
    text += "\n";
    // Characters the code page lacks are written as character references.
    std::string bytes;
    if (!CXmlWriter::Encode(text, codePage, bytes, nullptr)) {
        _qvSetErrCode(35061);
        return FALSE;
    }
    win32::CreateFolders(std::string(GetUserDataDir()));
    std::string error;
    if (!win32::AtomicSave(win32::ResolvePath(std::string(path)), bytes, &error)) {
        // A file that cannot be written is a file error, with its name.
        const CFileException fileError(CFileException::genericException, 0, path.GetString());
        _qvSetErrException(&fileError);
        return FALSE;
    }
    return TRUE;
}

namespace {

IDefaultPaneRecordStore* g_defaultPaneStore = nullptr;

} // namespace

IDefaultPaneRecordStore* GetDefaultPaneRecordStore() { return g_defaultPaneStore; }

void SetDefaultPaneRecordStore(IDefaultPaneRecordStore* store) { g_defaultPaneStore = store; }

BOOL CQvcPathMgr::LoadDefaultPaneRecord() const {
    CString pageXml;
    const BOOL read = LoadUserPageFile("def.xml", pageXml);
    IDefaultPaneRecordStore* store = GetDefaultPaneRecordStore();
    return store ? store->ReadRecord(read ? &pageXml : nullptr) : TRUE;
}

BOOL CQvcPathMgr::SaveDefaultPaneRecord() const {
    CString pageXml;
    IDefaultPaneRecordStore* store = GetDefaultPaneRecordStore();
    if (!store || !store->WriteRecord(pageXml)) {
        _qvSetErrCode(35061);
        return FALSE;
    }
    if (!SaveUserPageFile("def.xml", pageXml)) return FALSE;
    QVSCall("", -1, 14, "");
    return TRUE;
}

BOOL CQvcPathMgr::LoadMatchReportAccounts(CStockMgr* mgr, CString& owner, CStringArray& accounts) const {
    CString pageXml;
    CXmlDoc doc;
    if (!LoadUserPageFile("MatchReport.xml", pageXml) || !doc.LoadString(pageXml) || !doc.GetRoot()) return FALSE;
    IAttrSetPtr set(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
    CString bid;
    CStringArray read;
    try {
        LoadAccountsAttr(mgr, bid, read, set);
    } catch (const _com_error&) {
        return FALSE;
    }
    owner = bid;
    accounts.Copy(read);
    return TRUE;
}

BOOL CQvcPathMgr::SaveMatchReportAccounts(CStockMgr* mgr, const CStringArray& accounts) const {
    CXmlDoc doc;
    if (!doc.LoadString("<Page/>")) {
        _qvSetErrCode(35061);
        return FALSE;
    }
    IAttrSetPtr set(CXmlAttrSet::Create(doc.GetRoot(), TRUE), false);
    try {
        SaveAccountsAttr(mgr, accounts, set);
    } catch (const _com_error&) {
        _qvSetErrCode(35061);
        return FALSE;
    }
    return SaveUserPageFile("MatchReport.xml", set->GetXml());
}

BOOL CQvcPathMgr::LoadMatchReport(CString& owner, CStringArray& accounts) const {
    return LoadMatchReportAccounts(g_pStockMgr, owner, accounts);
}

BOOL CQvcPathMgr::SaveMatchReport(const CStringArray& accounts) const {
    return SaveMatchReportAccounts(g_pStockMgr, accounts);
}

BOOL CQvcPathMgr::LoadUserPageFile(LPCSTR pszFileName, CString& pageXml) const {
    CXmlDoc doc;
    if (!doc.LoadFile(GetUserDataDir() + "\\" + pszFileName)) return FALSE;
    auto root = doc.GetRoot();
    if (!root) return FALSE;
    pageXml = doc.GetXml();
    return TRUE;
}
