// The installed-application table and the update downloads of its records.
#include "info/installedapps.h"

#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "win32/files.h"
#include "win32/registry.h"
#include "zirevu/qvcutil.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

CQVLog s_log("CInstalledAppTable");

constexpr DWORD kTextMax = 256;

bool ReadText(HKEY key, LPCSTR name, CString& out, DWORD* length = nullptr) {
    char buf[kTextMax + 1] = {};
    DWORD size = kTextMax;
    DWORD type = 0;
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buf), &size) != ERROR_SUCCESS)
        return false;
    buf[std::min<DWORD>(size, kTextMax)] = 0;
    out = buf;
    if (length)
        *length = size;
    return true;
}

std::string Native(const CString& path) { return win32::NativePath(std::string_view(path.GetString())); }

} // namespace

// ------------------------------------------------------------ CInstalledApp

CInstalledApp::CInstalledApp() { m_header.Init(); }

BOOL CInstalledApp::Run(LPCSTR arguments) {
    if (!m_strExecutable.IsEmpty())
        return QVSWinExec(GetQvAppId(), m_strExecutable, arguments ? arguments : "");
    CString text;
    text.Format("Error Command %s(%d)!", m_strName.GetString(), m_nCommandId);
    ShowTopMostMessage(text);
    return FALSE;
}

int CInstalledApp::OpenHelp(LPCSTR) {
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(0, 1);
    return 1;
}

CString CInstalledApp::DownloadFileName(const CDownloadFileHeader& header) {
    const CString address = CDownloadFileHeader::GetField(header.szPath, sizeof header.szPath);
    CString part;
    int cut = address.ReverseFind('/');
    if (cut < 0)
        cut = address.ReverseFind('\\');
    part = cut >= 0 ? address.Mid(cut + 1) : CString("QvSetup.exe");
    CString name;
    name.Format("%s_%s_%s_%s", CDownloadFileHeader::GetField(header.szText1, sizeof header.szText1).GetString(),
                CDownloadFileHeader::GetField(header.szText3, sizeof header.szText3).GetString(),
                CDownloadFileHeader::GetField(header.szText2, sizeof header.szText2).GetString(), part.GetString());
    return name;
}

BOOL CInstalledApp::GetDownloadPath(const CDownloadFileHeader& header, CString& path) {
    return PrepareDownloadTarget(DownloadFileName(header), path);
}

void CInstalledApp::SetDownloadTarget(LPCSTR version, LPCSTR language, LPCSTR addressOrPath) {
    CDownloadFileHeader::SetField(m_header.szText1, sizeof m_header.szText1, m_strKey);
    CDownloadFileHeader::SetField(m_header.szText2, sizeof m_header.szText2, version);
    CDownloadFileHeader::SetField(m_header.szText3, sizeof m_header.szText3, language);
    CDownloadFileHeader::SetField(m_header.szPath, sizeof m_header.szPath, addressOrPath);
}

void CInstalledApp::ResetDownload() {
    std::error_code ec;
    if (m_header.nState == 2) {
        fs::remove(Native(CDownloadFileHeader::GetField(m_header.szPath, sizeof m_header.szPath)), ec);
    } else if (m_header.nState == 1) {
        CString path;
        if (GetDownloadPath(m_header, path))
            fs::remove(Native(path + ".ks!"), ec);
    }
    m_header.Init();
}

// ------------------------------------------------------------ CInstalledAppTable

void CInstalledAppTable::Clear() {
    for (Node*& head : m_buckets) {
        while (head) {
            Node* next = head->next;
            delete head;
            head = next;
        }
    }
    m_nCount = 0;
}

BOOL CInstalledAppTable::Add(UINT commandId, std::unique_ptr<CInstalledApp> record) {
    if (!record || Find(commandId))
        return FALSE;
    Node*& head = m_buckets[Bucket(commandId)];
    head = new Node{commandId, std::move(record), head};
    ++m_nCount;
    return TRUE;
}

CInstalledApp* CInstalledAppTable::Find(UINT commandId) const {
    for (Node* n = m_buckets[Bucket(commandId)]; n; n = n->next)
        if (n->id == commandId)
            return n->record.get();
    return nullptr;
}

void CInstalledAppTable::ForEach(const std::function<void(CInstalledApp&)>& fn) const {
    for (Node* head : m_buckets)
        for (Node* n = head; n; n = n->next)
            fn(*n->record);
}

std::vector<CInstalledApp*> CInstalledAppTable::InOrder() const {
    std::vector<CInstalledApp*> out;
    ForEach([&](CInstalledApp& app) { out.push_back(&app); });
    return out;
}

CInstalledApp* CInstalledAppTable::FindByKey(LPCSTR key) const {
    const CString wanted = key ? key : "";
    for (Node* head : m_buckets)
        for (Node* n = head; n; n = n->next)
            if (n->record->m_strKey == wanted)
                return n->record.get();
    return nullptr;
}

BOOL CInstalledAppTable::Load(LPCSTR listKey) {
    HKEY list = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, listKey, 0, KEY_READ, &list) != ERROR_SUCCESS)
        return FALSE;
    for (DWORD i = 0;; ++i) {
        char name[kTextMax + 1] = {};
        DWORD nameSize = kTextMax;
        if (RegEnumKeyEx(list, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY sub = nullptr;
        if (RegOpenKeyEx(list, name, 0, KEY_READ, &sub) != ERROR_SUCCESS)
            continue;
        CString exe;
        DWORD length = 0;
        const int exeCheck = ReadText(sub, "Executable", exe, &length) && length > 4 ? CQvcUtil::IsFileExe(exe) : 0;
        if (!exeCheck) {
            RegCloseKey(sub);
            continue;
        }
        auto app = std::make_unique<CInstalledApp>();
        app->m_strKey = name;
        app->m_strKey.MakeUpper();
        app->m_strExecutable = exe;
        app->m_strName = exe;
        app->m_nExeCheck = exeCheck;
        CString text;
        if (ReadText(sub, "Name", text))
            app->m_strName = text;
        ReadText(sub, "Version", app->m_strVersion);
        ReadText(sub, "Lang", app->m_strLang);
        ReadText(sub, "InstallDate", app->m_strInstallDate);
        ReadText(sub, "CfgFile", app->m_strCfgFile);
        app->m_nCommandId = kFirstCommand + m_nCount;
        HKEY history = nullptr;
        if (RegOpenKeyEx(sub, "History", 0, KEY_READ, &history) == ERROR_SUCCESS) {
            for (DWORD v = 0;; ++v) {
                char valueName[kTextMax + 1] = {};
                char data[kTextMax + 1] = {};
                DWORD valueNameSize = kTextMax;
                DWORD dataSize = kTextMax;
                DWORD type = 0;
                if (RegEnumValue(history, v, valueName, &valueNameSize, nullptr, &type,
                                 reinterpret_cast<LPBYTE>(data), &dataSize) != ERROR_SUCCESS)
                    break;
                data[std::min<DWORD>(dataSize, kTextMax)] = 0;
                if (std::strstr(data, "0.00"))
                    continue;
                CString fields = data;
                const int first = fields.Find(',');
                const CString date = first < 0 ? fields : fields.Left(first);
                CString version = first < 0 ? CString() : fields.Mid(first + 1);
                if (const int second = version.Find(','); second >= 0)
                    version = version.Left(second);
                app->m_history.emplace_back(date, version);
            }
            RegCloseKey(history);
        }
        RegCloseKey(sub);
        const UINT id = static_cast<UINT>(app->m_nCommandId);
        Add(id, std::move(app));
    }
    RegCloseKey(list);
    return TRUE;
}

CString CInstalledAppTable::Folder() const { return m_strFolder.IsEmpty() ? GetDownloadFolder() : m_strFolder; }

CString CInstalledAppTable::RunningVersion() const {
    if (m_bVersionSet)
        return m_strRunningVersion;
    IAppServices* app = GetAppServices();
    return app ? app->GetIdentity().strVersion : CString();
}

int CInstalledAppTable::ScanDownloads() {
    CString folder = Folder();
    if (folder.Right(1) != "\\")
        folder += "\\";
    const std::string native = Native(folder);
    std::error_code ec;
    if (!fs::is_directory(native, ec))
        return 0;
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(native, ec))
        names.push_back(e.path().filename().string());
    int found = 0;
    for (const std::string& file : names) {
        const size_t dot = file.rfind('.');
        if (dot == std::string::npos)
            continue;
        CString ext = file.substr(dot).c_str();
        ext.MakeLower();
        const std::string path = (fs::path(native) / file).string();
        if (ext == ".ks!") {
            CDownloadFileHeader header;
            std::ifstream in(path, std::ios::binary);
            if (!in.read(reinterpret_cast<char*>(&header), sizeof header))
                continue;   // unreadable: left alone
            in.close();
            CInstalledApp* app = header.HasMarker()
                                     ? FindByKey(CDownloadFileHeader::GetField(header.szText1, sizeof header.szText1))
                                     : nullptr;
            const uintmax_t length = fs::file_size(path, ec);
            if (app && !ec && header.nDataSize >= 0 &&
                length == static_cast<uintmax_t>(header.nDataSize) + CDownloadFileHeader::kSize) {
                app->m_header = header;
                app->m_header.nState = 1;
                ++found;
            } else {
                fs::remove(path, ec);
            }
            continue;
        }
        char key[260] = {}, lang[260] = {}, version[260] = {}, rest[260] = {};
        if (file.size() >= sizeof key ||
            std::sscanf(file.c_str(), "%259[^_]_%259[^_]_%259[^_]_%259s", key, lang, version, rest) != 4)
            continue;
        CInstalledApp* app = FindByKey(key);
        if (!app)
            continue;
        struct stat st {};
        const uintmax_t length = fs::file_size(path, ec);
        if (ec || length == 0 || ::stat(path.c_str(), &st) != 0)
            continue;
        if (!CQvcUtil::VerStrLarger(version, RunningVersion()))
            continue;
        app->SetDownloadTarget(version, lang, folder + file.c_str());
        char stamp[32] = {};
        struct tm parts {};
        localtime_r(&st.st_mtime, &parts);
        std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &parts);
        CDownloadFileHeader::SetField(app->m_header.szTime, sizeof app->m_header.szTime, stamp);
        app->m_header.nState = 2;
        app->m_header.nDataSize = static_cast<int32_t>(length);
        app->m_header.nTotalSize = static_cast<int32_t>(length);
        ++found;
    }
    if (found)
        s_log.Write(QVLOG_INFO, "%d update download(s) found", found);
    return found ? 1 : 0;
}

int CInstalledAppTable::FindReadyInstaller(BOOL clear, CString* path) {
    for (CInstalledApp* app : InOrder()) {
        if (app->m_nState <= 0 || app->m_header.nState != 2)
            continue;
        if (clear)
            app->m_header.Init();
        else if (path)
            *path = CDownloadFileHeader::GetField(app->m_header.szPath, sizeof app->m_header.szPath);
        return 1;
    }
    return 0;
}
