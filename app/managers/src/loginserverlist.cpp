// The login-server list file Qvs.cfg: reader, writer and first-use sources.
#include "app/managers/loginserverlist.h"

#include "msxml/msxml.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "win32/afxwin.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "win32/registry.h"
#include "win32/winbase.h"
#include "zirevu/xmldoc.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {
// Supplies the login servers from the first source that has them: the program folder's Qvs.cfg,
// the installed copy, the machine registry, then the string resources. Servers taken from the last
// two are written to the program folder's file, so that a later Load finds them there. File
// records and "host/path" texts both end up in Add, and the list owns the copies it makes.
CQVLog g_log("LoginServerList");

constexpr UINT kPrimaryTextId = 65001;
constexpr UINT kBackupTextId = 65002;
constexpr UINT kBig5CodePage = 950;

// Copies `text` into a fixed field of `size` bytes (the terminating zero
// included), never cutting a character.
void CopyField(char* field, size_t size, std::string_view text) {
    // One byte is kept for the zero. In a field of 4 bytes, two letters followed by a three-byte
    // character keep just the two letters.
    const size_t n = win32::PrefixFittingBytes(text, CP_UTF8, size - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

CString JoinPath(const CString& folder, const char* name) {
    CString path = folder;
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\' && path[path.GetLength() - 1] != '/') path += "\\";
    path += name;
    return path;
}

// The machine registry key of the program ("SOFTWARE\company\product").
CString MachineKey() {
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_pszRegistryKey || !app->m_pszProfileName) return CString();
    CString key;
    key.Format("SOFTWARE\\%s\\%s", app->m_pszRegistryKey, app->m_pszProfileName);
    return key;
}

CString ReadMachineValue(const CString& key, const char* sub, const char* name) {
    char data[512] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    // A missing value, one too long for the buffer or one of another type gives an empty text,
    // which AddServerText turns down.
    if (::SHGetValue(HKEY_LOCAL_MACHINE, JoinPath(key, sub), name, &type, data, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return CString();
    // Registry strings need not end with a zero, so the last byte is forced to one.
    data[sizeof data - 1] = '\0';
    return CString(data);
}
} // namespace

CLoginServerList::CLoginServerList(const char* programFolder) {
    const CString folder = programFolder && *programFolder ? CString(programFolder)
                                                           : CString(win32::HomeProgramFolder().c_str());
    m_path = JoinPath(folder, "Qvs.cfg");
    // Only ever read; WriteFile writes to m_path alone.
    m_installedPath = JoinPath(CString(win32::ProgramFolder().c_str()), "Qvs.cfg");
}

CLoginServerList::~CLoginServerList() { RemoveAll(); }

void CLoginServerList::RemoveAll() {
    for (QVS_SERVERINFO* e : m_entries) delete e;
    m_entries.clear();
}

void CLoginServerList::Add(const QVS_SERVERINFO& server) { m_entries.push_back(new QVS_SERVERINFO(server)); }

int CLoginServerList::GetBackupCount() const {
    return static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const QVS_SERVERINFO* e) { return e->Backup != 0; }));
}

// A file with a Server element counts as found even when it lists no usable server, and the later
// sources are then not asked. A failed ReadFile leaves the list empty, so registry and resource
// servers never mix with file entries.
BOOL CLoginServerList::Load() {
    if (ReadFile(m_path)) return TRUE;
    // When both paths name the same file, a second try is pointless; case is ignored as in Windows
    // paths.
    if (m_installedPath.CompareNoCase(m_path) != 0 && ::PathFileExists(m_installedPath) && ReadFile(m_installedPath))
        return TRUE;

    // The older list in the machine registry: taken over once, then removed.
    const CString key = MachineKey();
    if (!key.IsEmpty()) {
        AddServerText(ReadMachineValue(key, "Qvs", "Primary"), FALSE);
        AddServerText(ReadMachineValue(key, "Qvs", "Backup"), TRUE);
        if (GetCount() > 0) {
            WriteFile();
            ::SHDeleteKey(HKEY_LOCAL_MACHINE, key);
            return TRUE;
        }
    }

    CString text;
    text.LoadString(kPrimaryTextId);
    AddServerText(text, FALSE);
    // Emptied so that a failed load cannot add the primary server again as a backup.
    text.Empty();
    text.LoadString(kBackupTextId);
    AddServerText(text, TRUE);
    if (GetCount() > 0) WriteFile();
    return GetCount() > 0;
}

// Clears the list before anything else, so FALSE means an empty list. A missing EnableHostSel
// leaves m_hostSel as it was.
BOOL CLoginServerList::ReadFile(const char* path) {
    RemoveAll();
    CXmlDoc doc;
    if (!path || !*path || !doc.LoadFile(path)) return FALSE;
    msxml::IXMLDOMElementPtr server = doc.SelectSingleNode("/Config/Server");
    if (server == nullptr) return FALSE;
    CString value;
    if (server->getAttribute("EnableHostSel", &value) == S_OK) m_hostSel = static_cast<SHORT>(atoi(value));
    for (msxml::IXMLDOMNodePtr child = server->firstChild(); child != nullptr; child = child->nextSibling()) {
        msxml::IXMLDOMElementPtr el = child;
        // Comments and text nodes are not elements; the conversion gives null for them.
        if (el == nullptr) continue;
        QVS_SERVERINFO rec{};
        if (el->getAttribute("Name", &value) == S_OK) CopyField(rec.Name, sizeof rec.Name, value.GetString());
        if (el->getAttribute("IP", &value) == S_OK) CopyField(rec.Host, sizeof rec.Host, value.GetString());
        if (el->getAttribute("Path", &value) == S_OK) CopyField(rec.Path, sizeof rec.Path, value.GetString());
        // Only the first character counts: "1" and "10" mark a backup, "true" does not.
        if (el->getAttribute("Backup", &value) == S_OK && !value.IsEmpty() && value[0] == '1') rec.Backup = 1;
        if (rec.Host[0] == '\0' || rec.Path[0] == '\0') {
            g_log.Write(QVLOG_WARN, "CLoginServerList::ReadFile server without IP or Path dropped");
            continue;
        }
        Add(rec);
    }
    return TRUE;
}

// Splits at the first slash, so "host1/x/y" gives the host "host1" and the path "x/y". Null, a
// text without a slash or an empty side adds nothing and gives FALSE.
BOOL CLoginServerList::AddServerText(const char* text, BOOL backup) {
    const std::string_view s(text ? text : "");
    const size_t slash = s.find('/');
    if (slash == std::string_view::npos) return FALSE;
    QVS_SERVERINFO rec{};
    CopyField(rec.Host, sizeof rec.Host, s.substr(0, slash));
    CopyField(rec.Path, sizeof rec.Path, s.substr(slash + 1));
    if (rec.Host[0] == '\0' || rec.Path[0] == '\0') return FALSE;
    rec.Backup = backup ? 1 : 0;
    Add(rec);
    return TRUE;
}

CString CLoginServerList::BuildFileText() const {
    CString text;
    // The declared encoding follows the ANSI code page because WriteFile converts the text to that
    // page: 950 gives big5, any other gb2312.
    text.Format("<?xml version='1.0' encoding='%s' ?>\r\n<Config>\r\n<Server EnableHostSel='%d' >\r\n",
                win32::GetACP() == kBig5CodePage ? "big5" : "gb2312", m_hostSel ? 1 : 0);
    for (const QVS_SERVERINFO* e : m_entries) {
        CString line;
        // Escaped because the values stand inside quoted attributes. The temporary strings live
        // until the whole call ends, so their pointers stay valid in Format.
        line.Format("<Qvs Name='%s' IP='%s' Path='%s' Backup='%d' />\r\n", CXmlWriter::Escape(e->Name).GetString(),
                    CXmlWriter::Escape(e->Host).GetString(), CXmlWriter::Escape(e->Path).GetString(),
                    static_cast<int>(e->Backup));
        text += line;
    }
    text += "</Server>\r\n</Config>";
    return text;
}

BOOL CLoginServerList::WriteFile() const {
    std::string bytes;
    // Converted before the disk is touched, so a text the code page cannot hold leaves the
    // existing file as it was.
    if (!win32::FromUtf8(BuildFileText().GetString(), CP_ACP, bytes)) {
        g_log.Write(QVLOG_ERROR, "CLoginServerList::WriteFile text not in the edition's code page");
        return FALSE;
    }
    std::string error;
    const std::filesystem::path native(win32::NativePath(m_path.GetString()));
    std::error_code ec;
    // The error code keeps this from throwing; a folder that could not be made shows up as a
    // failed save below, which is logged.
    std::filesystem::create_directories(native.parent_path(), ec);
    if (!win32::AtomicSave(win32::NativePath(m_path.GetString()), bytes, &error)) {
        g_log.Write(QVLOG_ERROR, "CLoginServerList::WriteFile %s: %s", m_path.GetString(), error.c_str());
        return FALSE;
    }
    return TRUE;
}
