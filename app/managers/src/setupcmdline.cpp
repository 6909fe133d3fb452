// The installer's command line and its set-up commands.
#include "app/managers/setupcmdline.h"

#include "qvlog/qvlog.h"
#include "qvrcfile/qvrcfile.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "win32/process.h"
#include "zirevu/qvcutil.h"
#include "zirevu/xmldoc.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

CQVLog& Log()
{
    static CQVLog log("CQvcMgr");
    return log;
}

constexpr const char* kInternetSettings = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr const char* kUninstallRoot = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr DWORD kMaxValueName = 260;
constexpr DWORD kMaxValueData = 512;

std::vector<CString> SplitNonEmpty(const CString& text, char separator)
{
    std::vector<CString> out;
    int start = 0;
    while (start <= text.GetLength()) {
        int end = text.Find(separator, start);
        if (end < 0)
            end = text.GetLength();
        if (end > start)
            out.push_back(text.Mid(start, end - start));
        start = end + 1;
    }
    return out;
}

BOOL ReadText(HKEY root, const CString& path, LPCSTR name, CString& out)
{
    out.Empty();
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return FALSE;
    char data[4096] = {};
    DWORD size = sizeof data - 1;
    DWORD type = 0;
    const BOOL ok = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(data), &size) ==
                        ERROR_SUCCESS &&
                    (type == REG_SZ || type == REG_EXPAND_SZ);
    RegCloseKey(key);
    if (ok)
        out = data;
    return ok;
}

BOOL WriteText(HKEY root, const CString& path, LPCSTR name, const CString& text)
{
    HKEY key = nullptr;
    if (RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    const BOOL ok = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()),
                                  static_cast<DWORD>(text.GetLength() + 1)) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

BOOL WriteDword(HKEY root, const CString& path, LPCSTR name, DWORD value)
{
    HKEY key = nullptr;
    if (RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    const BOOL ok =
        RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

BOOL KeyExists(HKEY root, const CString& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return FALSE;
    RegCloseKey(key);
    return TRUE;
}

// Copies every value and sub-key of `from` into `to`.
// Copies the text and 32-bit values of `from` and of every sub-key into `to`;
// false when a value or a sub-key could not be copied whole.
bool CopyTree(HKEY from, HKEY to)
{
    bool whole = true;
    for (DWORD i = 0;; ++i) {
        char name[kMaxValueName + 1] = {};
        std::vector<BYTE> data(4096);
        DWORD nameSize = sizeof name;
        DWORD dataSize = static_cast<DWORD>(data.size());
        DWORD type = 0;
        LSTATUS status = RegEnumValue(from, i, name, &nameSize, nullptr, &type, data.data(), &dataSize);
        if (status == ERROR_MORE_DATA) {
            // A value longer than the first buffer: read again at its size.
            data.resize(dataSize);
            nameSize = sizeof name;
            status = RegEnumValue(from, i, name, &nameSize, nullptr, &type, data.data(), &dataSize);
        }
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status != ERROR_SUCCESS) {
            whole = false;
            continue;
        }
        if ((type == REG_SZ || type == REG_DWORD || type == REG_EXPAND_SZ) &&
            RegSetValueEx(to, name, 0, type, data.data(), dataSize) != ERROR_SUCCESS)
            whole = false;
    }
    for (DWORD i = 0;; ++i) {
        char name[kMaxValueName + 1] = {};
        DWORD nameSize = sizeof name;
        if (RegEnumKeyEx(from, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY src = nullptr;
        HKEY dst = nullptr;
        if (RegOpenKeyEx(from, name, 0, KEY_READ, &src) == ERROR_SUCCESS &&
            RegCreateKeyEx(to, name, 0, nullptr, 0, KEY_WRITE, nullptr, &dst, nullptr) == ERROR_SUCCESS)
            whole = CopyTree(src, dst) && whole;
        else
            whole = false;
        if (src)
            RegCloseKey(src);
        if (dst)
            RegCloseKey(dst);
    }
    return whole;
}

// Text for an attribute value between single quotes.
CString XmlAttrText(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// The region's declaration line and the text, in the edition's code page,
// saved by write-then-rename.
BOOL SaveXmlText(const std::string& path, const CString& declaration, const CString& body)
{
    const CString text = declaration + body;
    std::string bytes;
    if (!win32::FromUtf8(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())), CP_ACP, bytes))
        bytes.assign(text.GetString(), static_cast<size_t>(text.GetLength()));
    return win32::AtomicSave(path, bytes) ? TRUE : FALSE;
}

std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string();
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

// ---------------------------------------------------------------- the command line

void CCommandLineInfo::ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL)
{
    if (!bFlag && m_strFileName.IsEmpty() && pszParam)
        m_strFileName = pszParam;
}

CSetupCmdLine::CSetupCmdLine()
    : CSetupCmdLine(CString(win32::JoinCommandLine(win32::CommandLineArgs()).c_str()))
{
}

CSetupCmdLine::CSetupCmdLine(const CString& commandLine) : m_strCommandLine(commandLine)
{
    m_strCommandLine.Trim();
    m_strAppName = "sorvikhld";
    Split();
    if (!m_tokens.empty()) {
        m_strExePath = m_tokens[0];
        m_strExePath.Trim('"');
        m_strExePath.TrimRight();
    }
    // Every option and value is offered to the framework's reader too.
    CString name, value;
    std::vector<std::pair<CString, CString>> pairs;
    for (BOOL more = GetFirstParam(name, value); more; more = GetNextParam(name, value))
        pairs.emplace_back(name, value);
    for (size_t i = 0; i < pairs.size(); ++i) {
        const BOOL last = i + 1 == pairs.size();
        ParseParam(pairs[i].first, TRUE, last && pairs[i].second.IsEmpty());
        if (!pairs[i].second.IsEmpty())
            ParseParam(pairs[i].second, FALSE, last);
    }
    m_nNext = 1;
}

void CSetupCmdLine::Split()
{
    m_tokens.clear();
    int start = 0;
    while (start < m_strCommandLine.GetLength()) {
        int end = m_strCommandLine.Find(' ', start);
        if (end < 0)
            end = m_strCommandLine.GetLength();
        if (end > start)
            m_tokens.push_back(m_strCommandLine.Mid(start, end - start));
        start = end + 1;
    }
}

BOOL CSetupCmdLine::GetFirstParam(CString& name, CString& value)
{
    m_nNext = 1;
    m_strLastOption.Empty();
    return GetNextParam(name, value);
}

BOOL CSetupCmdLine::GetNextParam(CString& name, CString& value)
{
    name.Empty();
    value.Empty();
    if (m_nNext >= m_tokens.size())
        return FALSE;
    const CString& token = m_tokens[m_nNext++];
    if (token[0] == '/' || token[0] == '-') {
        name = token.Mid(1);
        m_strLastOption = name;
        if (m_nNext < m_tokens.size() && m_tokens[m_nNext][0] != '/' && m_tokens[m_nNext][0] != '-')
            value = m_tokens[m_nNext++];
        return TRUE;
    }
    // A further value of the option seen last (none before the first option).
    name = m_strLastOption;
    value = token;
    return TRUE;
}

// ---------------------------------------------------------------- the commands

void CSetupCommands::SetRunFolders(Places& places)
{
    places.programFolder = win32::HomeProgramFolder();
    places.installedFolder = win32::ProgramFolder();
    places.userDataFolder = win32::ResolvePath(std::string(CQvcUtil::GetUserDataFolder().GetString()));
}

CSetupCommands::CSetupCommands(Places places) : m_places(std::move(places)) {}

CString CSetupCommands::AppKeyPath() const
{
    return "Software\\" + m_places.company + "\\" + m_places.product + "\\" + m_places.appId;
}
CString CSetupCommands::LoginKeyPath() const { return AppKeyPath() + "\\Qvs"; }
CString CSetupCommands::StagingKeyPath() const
{
    return "SOFTWARE\\" + m_places.company + "\\" + m_places.product + "\\QVC";
}
CString CSetupCommands::AppListPath() const
{
    return "Software\\" + m_places.company + "\\" + m_places.product + "\\AppList\\" + m_places.appId;
}

BOOL CSetupCommands::Run(CSetupCmdLine& cmd)
{
    BOOL handled = FALSE;
    CString name, value;
    for (BOOL more = cmd.GetFirstParam(name, value); more; more = cmd.GetNextParam(name, value))
        if (!name.IsEmpty() && RunOne(name, value))
            handled = TRUE;
    return handled;
}

BOOL CSetupCommands::RunOne(const CString& option, const CString& value)
{
    auto is = [&](LPCSTR name) { return option.CompareNoCase(name) == 0; };
    if (is("Embedding"))
        return FALSE;
    if (is("Install")) {
        Log().Write(64, "--Qvc Cmd: Install-- %s", value.GetString());
        Install(value);
    } else if (is("Uninstall")) {
        Log().Write(64, "--Qvc Cmd: Uninstall--");
        Log().Write(64, "Clean LM registry key: %s",
                    ("SOFTWARE\\" + m_places.company + "\\" + m_places.product).GetString());
    } else if (is("SetQvs")) {
        SetQvs(value);
    } else if (is("SetUser")) {
        SetUser(value);
    } else if (is("GetUser")) {
        CString user;
        ReadText(HKEY_CURRENT_USER, LoginKeyPath(), "UserAuto", user);
        ReadText(HKEY_LOCAL_MACHINE, LoginKeyPath(), "UserAuto", user);
    } else if (is("GetQvs")) {
        CString text;
        ReadText(HKEY_LOCAL_MACHINE, LoginKeyPath(), "Primary", text);
        ReadText(HKEY_LOCAL_MACHINE, LoginKeyPath(), "Backup", text);
    } else if (is("Rollback")) {
        Log().Write(64, "--Qvc Cmd: Rollback--");
    } else if (is("Commit")) {
        Log().Write(64, "--Qvc Cmd: Commit--");
        Commit(value);
    } else if (is("SetConnLimit")) {
        Log().Write(64, "--Qvc Cmd: SetConnLimit--");
        SetConnLimit();
    } else if (is("SetEnableSelHost")) {
        Log().Write(64, "--Qvc Cmd: SetEnableSelHost--");
        SetEnableSelHost(value);
    } else if (is("SetMultiQvs")) {
        Log().Write(64, "--Qvc Cmd: SetMultiQvs--");
        SetMultiQvs(value);
    } else if (is("CopyReg")) {
        Log().Write(64, "--Qvc Cmd: CopyReg--");
        CopyOnce(AppKeyPath() + "\\Settings");
    } else if (is("CopyVerHist")) {
        Log().Write(64, "--Qvc Cmd: CopyVerHist--");
        CopyOnce(AppListPath() + "\\History");
    } else if (is("AddPrevVerToHist")) {
        Log().Write(64, "--Qvc Cmd: AddPrevVerToHist --");
        AddPrevVerToHist();
    } else if (is("SetTimeOut")) {
        Log().Write(64, "--Qvc Cmd: SetKeepAliveTimeout--");
        SetTimeOut();
    } else if (is("SetApPath")) {
        Log().Write(64, "--Qvc Cmd: SetApPath--");
        SetApPath();
    } else if (is("UpdateSysPage")) {
        Log().Write(64, "--Qvc Cmd: UpdateSysPage--");
        UpdateSysPage();
    } else if (is("TransUserList")) {
        Log().Write(64, "--Qvc Cmd: TransUserList--");
        TransUserList();
    } else if (is("CheckComponent")) {
        Log().Write(64, "--Qvc Cmd: CheckComponent--");
        if (checkComponent)
            checkComponent();
    } else if (is("BackUpLogin")) {
        Log().Write(64, "--Qvc Cmd: BackUpLogin--");
        BackUpLogin();
    } else if (is("MoveRWDLLs")) {
        Log().Write(64, "Qvc Cmd: MoveRWDLLsToUserFolder");
        MoveRWDLLs();
    } else if (is("CopyDefToUser")) {
        Log().Write(64, "Qvc Cmd: CopyDefToUserFolder");
        CopyDefToUser();
    } else if (is("CopyDefFilesToUser")) {
        // Nothing further: the default files come with the user folder copy.
    } else {
        return FALSE;
    }
    return TRUE;
}

void CSetupCommands::Install(const CString& value)
{
    for (const CString& module : SplitNonEmpty(value, ',')) {
        Log().Write(64, "Make application registry information %s", module.GetString());
        if (recordInstalledApp) {
            recordInstalledApp(module);
            recordInstalledApp(CString());   // the program's own version library again
        }
    }
}

void CSetupCommands::SetQvs(const CString& value)
{
    if (value.IsEmpty()) {
        if (printUsage)
            printUsage("* Error *\nUsage: qvc.exe /SetQvs <QvsIP> or /SetUser <UserID>");
        return;
    }
    WriteText(HKEY_LOCAL_MACHINE, LoginKeyPath(), "Primary", value);
    WriteText(HKEY_LOCAL_MACHINE, LoginKeyPath(), "Backup", "");
}

void CSetupCommands::SetUser(const CString& value)
{
    WriteText(HKEY_LOCAL_MACHINE, LoginKeyPath(), "UserAuto", value);
    WriteText(HKEY_CURRENT_USER, LoginKeyPath(), "UserAuto", value);
}

void CSetupCommands::CopyMachineLoginKey()
{
    HKEY source = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, StagingKeyPath(), 0, KEY_READ, &source) != ERROR_SUCCESS)
        return;
    HKEY dest = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\" + m_places.company + "\\" + m_places.product + "\\" +
                                               m_places.appId,
                       0, nullptr, 0, KEY_WRITE, nullptr, &dest, nullptr) != ERROR_SUCCESS) {
        RegCloseKey(source);
        return;
    }
    for (DWORD i = 0;; ++i) {
        char sub[kMaxValueName + 1] = {};
        DWORD subSize = sizeof sub;
        if (RegEnumKeyEx(source, i, sub, &subSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY from = nullptr;
        HKEY to = nullptr;
        if (RegOpenKeyEx(source, sub, 0, KEY_READ, &from) == ERROR_SUCCESS &&
            RegCreateKeyEx(dest, sub, 0, nullptr, 0, KEY_WRITE, nullptr, &to, nullptr) == ERROR_SUCCESS) {
            for (DWORD v = 0;; ++v) {
                char name[kMaxValueName] = {};
                BYTE data[kMaxValueData] = {};
                DWORD nameSize = sizeof name;
                DWORD dataSize = sizeof data;
                DWORD type = 0;
                const LSTATUS status = RegEnumValue(from, v, name, &nameSize, nullptr, &type, data, &dataSize);
                if (status == ERROR_NO_MORE_ITEMS)
                    break;
                if (status == ERROR_SUCCESS)   // too long a name or data is left out
                    RegSetValueEx(to, name, 0, type, data, dataSize);
            }
        }
        if (from)
            RegCloseKey(from);
        if (to)
            RegCloseKey(to);
    }
    RegCloseKey(dest);
    RegCloseKey(source);
    SHDeleteKey(HKEY_LOCAL_MACHINE, StagingKeyPath());
    Log().Write(64, "QVC registry copy/delete finish\n");
}

void CSetupCommands::Commit(const CString& value)
{
    CopyMachineLoginKey();
    const std::vector<CString> items = SplitNonEmpty(value, ',');
    const CString key = LoginKeyPath();
    CString current;
    if (items.size() > 0) {
        ReadText(HKEY_LOCAL_MACHINE, key, "Primary", current);
        if (current.IsEmpty()) {
            WriteText(HKEY_LOCAL_MACHINE, key, "Primary", items[0]);
            Log().Write(64, "Set Qvs Server Primary: %s", items[0].GetString());
        }
    }
    if (items.size() > 1) {
        ReadText(HKEY_LOCAL_MACHINE, key, "Backup", current);
        if (current.IsEmpty()) {
            WriteText(HKEY_LOCAL_MACHINE, key, "Backup", items[1]);
            Log().Write(64, "Set Qvs Server Backup: %s", items[1].GetString());
        }
    }
    for (size_t k = 2; k < items.size(); ++k) {
        CString name;
        name.Format("Attribute%d", static_cast<int>(k - 1));
        ReadText(HKEY_LOCAL_MACHINE, key, name, current);
        if (current.IsEmpty()) {
            WriteText(HKEY_LOCAL_MACHINE, key, name, items[k]);
            Log().Write(64, "Set %s: %s", name.GetString(), items[k].GetString());
        }
    }
}

void CSetupCommands::SetMultiQvs(const CString& value)
{
    CopyMachineLoginKey();
    const CString key = LoginKeyPath();
    const int colon = value.Find(':');
    const CString count = colon < 0 ? value : value.Mid(colon + 1);
    WriteText(HKEY_LOCAL_MACHINE, key, "PrimaryServerCnt", count);
    Log().Write(64, "Set Qvs PrimaryServerCnt: %s\n", count.GetString());
    const CString servers = colon < 0 ? CString() : value.Left(colon);
    const int question = servers.Find('?');
    const CString list = question < 0 ? servers : servers.Left(question);
    const CString backup = question < 0 ? CString() : servers.Mid(question + 1);
    const std::vector<CString> items = SplitNonEmpty(list, ',');
    size_t primaries = static_cast<size_t>(std::max(0, std::atoi(count)));
    if (primaries == 0)
        primaries = items.size();
    size_t k = 0;
    for (; k < primaries && k < items.size(); ++k) {
        CString name = "Primary";
        if (k > 0)
            name.Format("Primary%d", static_cast<int>(k));
        WriteText(HKEY_LOCAL_MACHINE, key, name, items[k]);
        Log().Write(64, "Set Qvs Server Primary: %s\n", items[k].GetString());
    }
    for (; k < items.size(); ++k) {
        CString name;
        name.Format("Attribute%d", static_cast<int>(k - 1));
        CString current;
        ReadText(HKEY_LOCAL_MACHINE, key, name, current);
        if (current.IsEmpty()) {
            WriteText(HKEY_LOCAL_MACHINE, key, name, items[k]);
            Log().Write(64, "Set %s: %s", name.GetString(), items[k].GetString());
        }
    }
    if (question >= 0) {
        WriteText(HKEY_LOCAL_MACHINE, key, "Backup", backup);
        Log().Write(64, "Set Qvs Server Backup: %s\n", backup.GetString());
    }
}

void CSetupCommands::SetConnLimit()
{
    WriteDword(HKEY_CURRENT_USER, kInternetSettings, "MaxConnectionsPer1_0Server", 12);
    WriteDword(HKEY_CURRENT_USER, kInternetSettings, "MaxConnectionsPerServer", 12);
}

void CSetupCommands::SetEnableSelHost(const CString& value)
{
    if (!value.IsEmpty())
        WriteDword(HKEY_LOCAL_MACHINE, LoginKeyPath(), "EnableSelectHost", static_cast<DWORD>(std::atoi(value)));
}

BOOL CSetupCommands::CopyOnce(const CString& path)
{
    if (KeyExists(HKEY_CURRENT_USER, path))
        return FALSE;
    HKEY from = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &from) != ERROR_SUCCESS)
        return FALSE;
    HKEY to = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE, nullptr, &to, nullptr) != ERROR_SUCCESS) {
        RegCloseKey(from);
        return FALSE;
    }
    const bool whole = CopyTree(from, to);
    RegCloseKey(to);
    RegCloseKey(from);
    // The machine key goes only when everything in it has arrived.
    if (!whole) {
        Log().Write(64, "CopyOnce %s: not every value copied, the machine key is kept", path.GetString());
        return FALSE;
    }
    SHDeleteKey(HKEY_LOCAL_MACHINE, path);
    return TRUE;
}

void CSetupCommands::AddPrevVerToHist()
{
    const CString record = AppListPath();
    CString parts[3];
    const char* names[] = {"InstallDate", "Version", "Lang"};
    for (int i = 0; i < 3; ++i)
        if (!ReadText(HKEY_LOCAL_MACHINE, record, names[i], parts[i]) || parts[i].IsEmpty())
            return;
    if (KeyExists(HKEY_CURRENT_USER, record))
        return;
    HKEY history = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, record + "\\History", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &history,
                       nullptr) != ERROR_SUCCESS)
        return;
    DWORD values = 0;
    RegQueryInfoKey(history, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                    nullptr);
    CString name;
    name.Format("Hist%u", static_cast<unsigned>(values));
    const CString text = parts[0] + "," + parts[1] + "," + parts[2];
    RegSetValueEx(history, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()),
                  static_cast<DWORD>(text.GetLength() + 1));
    RegCloseKey(history);
}

void CSetupCommands::SetTimeOut()
{
    WriteDword(HKEY_CURRENT_USER, kInternetSettings, "KeepAliveTimeout", 120000);
}

void CSetupCommands::SetApPath()
{
    // Where the program itself is: the installed folder.
    const std::string& folder = m_places.installedFolder.empty() ? m_places.programFolder : m_places.installedFolder;
    const CString path = CString((std::filesystem::path(folder) / m_places.exeName.GetString()).string().c_str());
    WriteText(HKEY_CURRENT_USER, AppKeyPath() + "\\Setting", "ApPath", path);
}

void CSetupCommands::UpdateSysPage()
{
    auto fileDate = [](const std::string& text, int& date) {
        CXmlDoc doc;
        if (!doc.LoadBytes(text))
            return false;
        msxml::IXMLDOMNodePtr page = doc.SelectSingleNode("/Page");
        return page && CXmlUtil::GetAttr(page, "FileDate", date);
    };
    std::vector<UINT> ids;
    qvRcGetRWFileArr(ids);
    for (UINT id : ids) {
        std::string system;
        int systemDate = 0;
        if (!qvRcLoadSysFile(id, system) || !fileDate(system, systemDate) || systemDate <= 0)
            continue;
        std::string name, user;
        int userDate = 0;
        if (!qvRcMapIDToFileName(id, name) || !qvRcLoadRWFile(name.c_str(), user) || !fileDate(user, userDate))
            continue;
        if (systemDate >= userDate)
            qvRcDoResetSysFileByName(name.c_str());
    }
}

CString CSetupCommands::SymbolIdsOfRecords(const std::string& bytes)
{
    CString out;
    constexpr size_t kRecord = 56;
    for (size_t at = 0; at + kRecord <= bytes.size(); at += kRecord) {
        std::string code(bytes.data() + at, 10);
        const size_t zero = code.find('\0');
        if (zero != std::string::npos)
            code.resize(zero);
        while (!code.empty() && code.back() == ' ')
            code.pop_back();
        if (code.empty() || code[0] < '0' || code[0] > '9')
            continue;
        out += CString(code.c_str()) + ".TW,";
    }
    return out;
}

std::string CSetupCommands::FolderOfUninstaller(const CString& uninstall)
{
    CString text = uninstall;
    text.Replace('\\', '/');
    CString upper = text;
    upper.MakeUpper();
    const int at = upper.Find("/UNWISE.EXE");
    if (at < 0)
        return std::string();
    const std::filesystem::path folder(text.Left(at + 1).GetString());
    if (!folder.is_absolute())
        return std::string();
    for (const auto& part : folder)
        if (part == "..")
            return std::string();
    return folder.string();
}

BOOL CSetupCommands::IsSafeFolderName(const CString& name)
{
    return !name.IsEmpty() && name != "." && name != ".." && name.Find('/') < 0 && name.Find('\\') < 0 &&
           name.Find('\0') < 0;
}

void CSetupCommands::TransUserList()
{
    if (m_places.oldProductKey.IsEmpty() || m_places.userDataFolder.empty())
        return;
    CString uninstall;
    if (!ReadText(HKEY_LOCAL_MACHINE, kUninstallRoot + m_places.oldProductKey, "UninstallString", uninstall))
        return;
    const std::filesystem::path data(m_places.userDataFolder);
    std::error_code ec;
    if (std::filesystem::exists(data / "Added_OldBRVList.xml", ec))
        return;
    const std::string folder = FolderOfUninstaller(uninstall);
    if (folder.empty())
        return;
    CString collected;
    for (int n = 0; n < 4; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Rovazedor%d.cfg", n);
        const std::filesystem::path file = std::filesystem::path(folder) / "config" / "elf" / name;
        if (!std::filesystem::is_regular_file(file, ec))
            continue;
        const std::string bytes = ReadWhole(file);
        collected += SymbolIdsOfRecords(bytes);
        if (!bytes.empty())
            collected += "|";
    }
    CString body = "<PellamUserList>\n";
    int index = 0;
    for (CString piece : SplitNonEmpty(collected, '|')) {
        piece.TrimRight(',');
        CString line;
        line.Format("\t<List Index = '%d' IDs = '%s'>\n\t</List>\n", index++, XmlAttrText(piece).GetString());
        body += line;
    }
    body += "</PellamUserList>";
    SaveXmlText((data / "OldBRVList.xml").string(), m_places.declaration, body);
}

CString CSetupCommands::LoginXml(HKEY key) const
{
    CString attributes;
    for (DWORD i = 0;; ++i) {
        char name[kMaxValueName + 1] = {};
        BYTE data[4096] = {};
        DWORD nameSize = sizeof name;
        DWORD dataSize = sizeof data - 1;
        DWORD type = 0;
        const LSTATUS status = RegEnumValue(key, i, name, &nameSize, nullptr, &type, data, &dataSize);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status != ERROR_SUCCESS)
            continue;
        CString item;
        if (type == REG_SZ || type == REG_EXPAND_SZ) {
            CString text(reinterpret_cast<const char*>(data));
            if (CString(name).Find("Attribute") >= 0) {
                text.Replace('=', ':');
                text.Replace('&', '_');
            }
            item.Format("%s='%s' ", name, XmlAttrText(text).GetString());
        } else if (type == REG_DWORD && dataSize >= sizeof(DWORD)) {
            DWORD value = 0;
            std::memcpy(&value, data, sizeof value);
            item.Format("%s='%d' ", name, static_cast<int>(value));
        } else {
            continue;
        }
        attributes += item;
    }
    return attributes.IsEmpty() ? CString() : "<QvsInfo " + attributes + "/>";
}

void CSetupCommands::BackUpLogin()
{
    HKEY key = nullptr;
    const CString path = "SOFTWARE\\Velmora\\" + m_places.product + "\\" + m_places.appId + "\\Qvs";
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    const CString xml = LoginXml(key);
    RegCloseKey(key);
    if (!xml.IsEmpty() && !m_places.programFolder.empty())
        SaveXmlText((std::filesystem::path(m_places.programFolder) / "Login.xml").string(), m_places.declaration, xml);
}

void CSetupCommands::MoveRWDLLs()
{
    if (m_places.programFolder.empty())
        return;
    const std::filesystem::path program(m_places.programFolder);
    const std::filesystem::path user = program / "User";
    std::error_code ec;
    const std::pair<const char*, const char*> copies[] = {{"qvRW.dll", "qvSysFile.dll"}, {"qvRWT.dll", "qvSysTitle.dll"}};
    for (const auto& [from, to] : copies) {
        if (std::filesystem::exists(user / to, ec))
            continue;
        // The program folder's copy first, then the installed program's.
        std::filesystem::path source = program / from;
        if (!std::filesystem::is_regular_file(source, ec) && !m_places.installedFolder.empty())
            source = std::filesystem::path(m_places.installedFolder) / from;
        if (!std::filesystem::is_regular_file(source, ec))
            continue;
        std::filesystem::create_directories(user, ec);
        const std::string bytes = ReadWhole(source);
        win32::AtomicSave((user / to).string(), bytes);
    }
}

void CSetupCommands::CopyDefToUser()
{
    if (m_places.programFolder.empty())
        return;
    const std::filesystem::path user = std::filesystem::path(m_places.programFolder) / "User";
    std::error_code ec;
    if (std::filesystem::exists(user / "Data" / "SysParam.xml", ec))
        return;
    CString encoded;
    if (!ReadText(HKEY_CURRENT_USER, AppKeyPath() + "\\Settings", "UserIDFull", encoded))
        return;
    if (encoded.IsEmpty()) {
        if (showMessage)
            showMessage("User full ID is not exist !", "Warrnning");
        return;
    }
    CString id;
    if (!CQvcUtil::Base64Dec(encoded, id) || !IsSafeFolderName(id)) {
        Log().Write(8, "CopyDefToUser: the user id does not name a folder");
        return;
    }
    if (copyUserFolder)
        copyUserFolder(user.string(), (user / id.GetString()).string());
}
