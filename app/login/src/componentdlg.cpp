// The component dialog after a login, the component packages' install and
// removal.
#include "app/login/componentdlg.h"

#include "app/managers/regkeywrapper.h"
#include "common/base/appservices.h"
#include "dizi/progressctrlex.h"
#include "package/package.h"
#include "qvlog/qvlog.h"
#include "win32/files.h"
#include "win32/registry.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

CQVLog& Log() {
    static CQVLog log("CComponentDownloadDlg");
    return log;
}

enum : UINT { IDC_COMPONENT_STATUS = 1121, IDC_COMPONENT_BUSY = 1152 };
enum : UINT_PTR { kHandOnTimer = 2, kCloseTimer = 3 };

constexpr UINT kStrDownloadFailed = 36073;
constexpr UINT kStrInstalling = 36079;
constexpr UINT kStrInstalled = 36080;
constexpr UINT kStrNewComponent = 36081;
constexpr UINT kStrUpdateComponent = 36082;
constexpr UINT kStrInstallFailed = 36083;
constexpr UINT kStrDownloading = 37039;

constexpr char kUninstallRoot[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr char kDoNotRemove[] = "DoNotRemove";
constexpr char kFilesValue[] = "InstalledFiles";

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

CString DefaultInfo() { return CComponentDownloadDlg::FetchInfo(CComponentDownloadDlg::BuildInfoAddress()); }

CString (*s_infoSource)() = &DefaultInfo;

CString ReadText(CRegKeyWrapper& key, LPCSTR name, DWORD limit, bool& found) {
    std::string buffer(limit + 1, '\0');
    DWORD size = limit;
    DWORD type = 0;
    found = key.QueryValue(name, reinterpret_cast<LPBYTE>(buffer.data()), &size, &type) && type == REG_SZ;
    if (!found)
        return CString();
    buffer.resize(std::min<DWORD>(size, limit));
    return CString(buffer.c_str());
}

bool WriteText(CRegKeyWrapper& key, LPCSTR name, const std::string& text) {
    return key.SetValue(name, reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1), REG_SZ);
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        if (end > pos) out.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

CString ChildText(const pugi::xml_node& node, const char* name, bool& present) {
    const pugi::xml_node child = node.child(name);
    present = static_cast<bool>(child);
    return CString(child.text().get());
}

} // namespace

// ------------------------------------------------------------------ packages

BOOL CComponentDownloadDlg::IsValidKey(const CString& key) {
    if (key.IsEmpty() || key.GetLength() > 128)
        return FALSE;
    for (const char* p = key.GetString(); *p; ++p) {
        const char c = *p;
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-' || c == '{' || c == '}';
        if (!ok || (c == '.' && (p == key.GetString() || p[1] == 0)))
            return FALSE;
    }
    return TRUE;
}

CString CComponentDownloadDlg::UninstallCommandFor(const CString& key) { return "/X{" + key + "}"; }

CInstalledComponent CComponentDownloadDlg::LookUpInstalled(const CString& key, BOOL mustRemove) {
    CInstalledComponent installed;
    if (!mustRemove) {
        installed.strVersion = kDoNotRemove;
        return installed;
    }
    if (!IsValidKey(key))
        return installed;
    CRegKeyWrapper reg(HKEY_LOCAL_MACHINE, CString(kUninstallRoot) + key, KEY_READ);
    if (!reg.GetKey())
        return installed;
    // The values are read in order; the first one missing ends the reading.
    bool found = false;
    const CString name = ReadText(reg, "DisplayName", 256, found);
    if (!found)
        return installed;
    const CString version = ReadText(reg, "DisplayVersion", 256, found);
    if (!found)
        return installed;
    installed.strVersion = version;
    const CString uninstall = ReadText(reg, "UninstallString", 256, found);
    if (found) {
        installed.strUninstall = uninstall;
        Log().Write(QVLOG_INFO, "Component Info: Name=%s Version=%s", name.GetString(), version.GetString());
    }
    return installed;
}

BOOL CComponentDownloadDlg::IsCurrent(const CString& installed, const CString& offered) {
    if (installed == kDoNotRemove)
        return TRUE;
    if (installed.IsEmpty())
        return FALSE;
    return std::atof(offered) <= std::atof(installed) ? TRUE : FALSE;
}

BOOL CComponentDownloadDlg::InstallPackage(const CComponentRecord& record, CString& why) {
    if (!IsValidKey(record.strKey)) {
        why = "the component's key is not a plain name";
        return FALSE;
    }
    if (record.strDigest.IsEmpty()) {
        why = "the module list gives no digest for the package";
        return FALSE;
    }
    std::string data, error;
    if (!win32::ReadWholeFile(win32::NativePath(record.strInstaller.GetString()), data, &error)) {
        why = ("the package cannot be read: " + error).c_str();
        return FALSE;
    }
    if (!package::HasDigest(data, record.strDigest.GetString())) {
        why = "the package's digest differs from the module list's";
        return FALSE;
    }
    std::vector<std::string> written;
    if (!package::Unpack(data, win32::HomeProgramFolder(), &written, &error)) {
        why = error.c_str();
        return FALSE;
    }
    CRegKeyWrapper reg(HKEY_LOCAL_MACHINE, CString(kUninstallRoot) + record.strKey, KEY_READ | KEY_WRITE, TRUE);
    if (!reg.GetKey()) {
        package::RemoveFiles(win32::HomeProgramFolder(), written);
        why = "the component's uninstall key cannot be written";
        return FALSE;
    }
    // Files of an earlier install under the same key stay recorded, so that
    // a later removal takes them too.
    bool found = false;
    std::set<std::string> files(written.begin(), written.end());
    for (const std::string& f : SplitLines(ReadText(reg, kFilesValue, 1 << 20, found).GetString())) files.insert(f);
    std::string list;
    for (const std::string& f : files) list += f + "\n";
    const bool ok = WriteText(reg, kFilesValue, list) && WriteText(reg, "DisplayName", record.strName.GetString()) &&
                    WriteText(reg, "DisplayVersion", record.strVersion.GetString()) &&
                    WriteText(reg, "InstallLocation", win32::HomeProgramFolder()) &&
                    WriteText(reg, "UninstallString", UninstallCommandFor(record.strKey).GetString());
    if (!ok) {
        why = "the component's uninstall key cannot be written";
        return FALSE;
    }
    return TRUE;
}

BOOL CComponentDownloadDlg::RemoveComponent(const CString& key, const CString& command, CString& why) {
    if (!IsValidKey(key) || command.CompareNoCase(UninstallCommandFor(key)) != 0) {
        why = "not the removal command of a package of this program";
        return FALSE;
    }
    const CString path = CString(kUninstallRoot) + key;
    std::vector<std::string> files;
    {
        CRegKeyWrapper reg(HKEY_LOCAL_MACHINE, path, KEY_READ);
        if (!reg.GetKey()) {
            why = "the component is not installed";
            return FALSE;
        }
        bool found = false;
        files = SplitLines(ReadText(reg, kFilesValue, 1 << 20, found).GetString());
    }
    package::RemoveFiles(win32::HomeProgramFolder(), files);
    if (RegDeleteTree(HKEY_LOCAL_MACHINE, path) != ERROR_SUCCESS) {
        why = "the component's uninstall key cannot be deleted";
        return FALSE;
    }
    return TRUE;
}

// ------------------------------------------------------------ the component dialog

BEGIN_MESSAGE_MAP(CComponentDownloadDlg, CDialog)
    ON_MESSAGE(WM_DOWNLOAD_PROGRESS, OnDownloadProgress)
    ON_MESSAGE(WM_COMPONENT_PROGRESS, OnComponentProgress)
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CComponentDownloadDlg::CComponentDownloadDlg(CWnd* pParent) : CDialog(kComponentDownloadTemplate, pParent) {}

CComponentDownloadDlg::~CComponentDownloadDlg() {
    m_downloader.Stop();
    JoinWorkers();
}

void CComponentDownloadDlg::SetInfoSource(CString (*source)()) { s_infoSource = source ? source : &DefaultInfo; }

CString CComponentDownloadDlg::BuildInfoAddress() {
    IAppServices* app = GetAppServices();
    if (!app)
        return CString();
    const CAppIdentity& id = app->GetIdentity();
    CString address = "http://[SORVIK.HTMLSERVER]/kestran_sorvik_aspx/tarvelwebInstallV2.aspx?A=[APPID]&b=[APPVersion]";
    CString version;
    version.Format("%d", static_cast<int>(std::atof(id.strShortVersion) * 100));
    address.Replace("[APPID]", id.strAppId);
    address.Replace("[APPVersion]", version);
    return app->ExpandUrlMacros(address);
}

CString CComponentDownloadDlg::FetchInfo(const CString& address) {
    CInetSession session;
    if (address.IsEmpty() || !session.Open())
        return CString();
    session.SetRequestHeader("Cache-Control", "no-cache");
    session.SetRequestHeader("Pragma", "no-cache");
    if (session.Get(address) != 200)
        return CString();
    CString text(std::string(session.GetBody(), session.GetBodyLength()).c_str());
    text.TrimRight();
    return text;
}

BOOL CComponentDownloadDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The busy bar takes the place of its placeholder.
    if (CWnd* holder = GetDlgItem(IDC_COMPONENT_BUSY)) {
        CRect rc;
        holder->GetWindowRect(&rc);
        ScreenToClient(&rc);
        holder->DestroyWindow();
        m_pBusy = std::make_unique<CProgressCtrlEx>();
        if (m_pBusy->Create(WS_CHILD | WS_VISIBLE, rc, this, IDC_COMPONENT_BUSY)) {
            m_pBusy->SetRange(100);
            m_pBusy->SetColors(0xC4C4C4, 0xFFFFFF, 0x808080, 0);
            m_pBusy->SetMode(CProgressCtrlEx::kBusy);
            m_pBusy->SetBusyType(CProgressCtrlEx::kBusyWrap);
            m_pBusy->SetBusyFill(1);
            m_pBusy->Start();
        } else {
            m_pBusy.reset();
        }
    }
    SetTimer(kHandOnTimer, 1);
    SetTimer(kCloseTimer, 1);
    try {
        m_downloader.SetNotifyWindow(GetSafeHwnd());
        CheckComponents(s_infoSource ? s_infoSource() : CString());
    } catch (...) {
        Log().Write(QVLOG_ERROR, "the component check could not start");
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

void CComponentDownloadDlg::SetStatus(const CString& text) {
    if (CWnd* w = GetDlgItem(IDC_COMPONENT_STATUS))
        w->SetWindowText(text);
}

BOOL CComponentDownloadDlg::CheckComponents(const CString& xml) {
    if (xml.IsEmpty()) {
        Log().Write(QVLOG_INFO, "ComponentsInfo Is Empty");
        PostMessage(WM_CLOSE);
        return FALSE;
    }
    pugi::xml_document doc;
    pugi::xml_node modules;
    if (doc.load_string(xml.GetString()))
        modules = doc.document_element().child("Modules");
    if (!modules || !modules.first_child()) {
        PostMessage(WM_CLOSE);
        return FALSE;
    }
    IAppServices* app = GetAppServices();
    int index = 0;
    for (pugi::xml_node module = modules.first_child(); module; module = module.next_sibling(), ++index) {
        if (module.type() != pugi::node_element)
            continue;
        bool present = false;
        const CString key = ChildText(module, "UnInstallKey", present);
        if (!present)
            continue;
        if (!IsValidKey(key)) {
            Log().Write(QVLOG_ERROR, "Modules XML %d UnInstallKey is not a plain name", index);
            continue;
        }
        const CString version = ChildText(module, "Version", present);
        if (!present) {
            Log().Write(QVLOG_ERROR, "Modules XML %s Version Is Empty", key.GetString());
            continue;
        }
        const CString mustRemove = ChildText(module, "MustRemove", present);
        if (!present) {
            Log().Write(QVLOG_ERROR, "Modules XML %d MustRemove Is Empty", index);
            continue;
        }
        const CInstalledComponent installed = LookUpInstalled(key, std::atoi(mustRemove) != 0);
        CString name = ChildText(module, "Name", present);
        if (name.IsEmpty())
            name = key;
        SetStatus(name);
        if (IsCurrent(installed.strVersion, version))
            continue;
        if (!installed.strVersion.IsEmpty()) {
            CString text;
            text.Format("%s %s(%s)...", Text(kStrUpdateComponent).GetString(), name.GetString(),
                        installed.strVersion.GetString());
            SetStatus(text);
        } else {
            SetStatus(Text(kStrNewComponent));
        }
        m_bInstantInstall = std::atoi(ChildText(module, "InstantInstall", present)) == 1 ? TRUE : FALSE;
        const CString command = ChildText(module, "Command", present);
        if (!present)
            Log().Write(QVLOG_ERROR, "Modules XML %s Command Is Empty", key.GetString());
        const CString path = ChildText(module, "Path", present);
        if (!present) {
            Log().Write(QVLOG_ERROR, "Modules XML %s DownLoadPath Is Empty", key.GetString());
            continue;
        }
        const CString digest = ChildText(module, "SHA256", present);
        if (digest.IsEmpty())
            Log().Write(QVLOG_ERROR, "Modules XML %s SHA256 Is Empty: the package will not be installed", key.GetString());
        if (m_records.count(name))
            continue;
        CComponentRecord record;
        record.strName = name;
        record.strKey = key;
        record.strVersion = version;
        record.strCommand = command;
        record.strDigest = digest;
        record.strUninstall = installed.strUninstall;
        if (!path.IsEmpty()) {
            record.strAddress = app ? app->ExpandUrlMacros(path) : path;
            const int slash = record.strAddress.ReverseFind('/');
            const CString file = slash >= 0 ? record.strAddress.Mid(slash + 1) : CString();
            if (!file.IsEmpty() && package::IsSafeName(file.GetString())) {
                CString target;
                if (PrepareDownloadTarget(file, target))
                    record.strInstaller = target;
            } else if (!file.IsEmpty()) {
                Log().Write(QVLOG_ERROR, "Modules XML %s DownLoadPath names no plain file", key.GetString());
            }
        }
        record.nState = record.strUninstall.IsEmpty() ? 100 : 0;
        CComponentRecord& kept = m_records.emplace(name, record).first->second;
        if (!kept.strUninstall.IsEmpty())
            StartUninstall(kept);
        if (kept.strAddress.IsEmpty())
            PostMessage(WM_DOWNLOAD_PROGRESS, 5, reinterpret_cast<LPARAM>(kept.strName.GetString()));
        else
            StartDownload(kept);
    }
    return TRUE;
}

void CComponentDownloadDlg::StartDownload(CComponentRecord& record) {
    if (record.strInstaller.IsEmpty()) {
        Log().Write(QVLOG_ERROR, "DownLoad Fail");
        return;
    }
    // One download at a time: the others wait for the running one.
    if (m_downloader.IsRunning() || !m_waiting.empty()) {
        if (std::find(m_waiting.begin(), m_waiting.end(), record.strName) == m_waiting.end())
            m_waiting.push_back(record.strName);
        return;
    }
    if (!m_downloader.Session().IsOpen())
        m_downloader.OpenSession();
    if (!m_downloader.SetTask(record.strAddress, record.strInstaller, 0) || !m_downloader.Start())
        Log().Write(QVLOG_ERROR, "DownLoad Fail");
}

void CComponentDownloadDlg::StartUninstall(const CComponentRecord& record) {
    const HWND wnd = GetSafeHwnd();
    const CString key = record.strKey;
    const CString command = record.strUninstall;
    const char* reply = record.strUninstall.GetString();   // lives as long as the record
    m_workers.emplace_back([wnd, key, command, reply] {
        CString rest = command;
        rest.MakeUpper();
        rest.Replace("MSIEXEC.EXE", "");
        rest.Trim();
        if (!rest.IsEmpty()) {
            CString why;
            if (RemoveComponent(key, command, why))
                Log().Write(QVLOG_INFO, "UnInstall Path=%s", command.GetString());
            else
                Log().Write(QVLOG_INFO, "UnInstall Fail:%s (%s)", command.GetString(), why.GetString());
        }
        ::PostMessage(wnd, WM_COMPONENT_PROGRESS, 100, reinterpret_cast<LPARAM>(reply));
    });
}

void CComponentDownloadDlg::StartInstall(CComponentRecord& record) {
    record.nState = 4;
    SetStatus(Text(kStrInstalling));
    const HWND wnd = GetSafeHwnd();
    const CComponentRecord copy = record;
    const char* reply = record.strInstaller.GetString();
    m_workers.emplace_back([wnd, copy, reply] {
        CString why;
        const BOOL ok = InstallPackage(copy, why);
        if (ok)
            Log().Write(QVLOG_INFO, "Install %s %s from %s", copy.strKey.GetString(), copy.strVersion.GetString(),
                        copy.strInstaller.GetString());
        else
            Log().Write(QVLOG_ERROR, "Install %s Fail: %s", copy.strKey.GetString(), why.GetString());
        ::PostMessage(wnd, WM_COMPONENT_PROGRESS, ok ? 5 : 7, reinterpret_cast<LPARAM>(reply));
    });
}

LRESULT CComponentDownloadDlg::OnDownloadProgress(WPARAM wParam, LPARAM lParam) {
    const CString file = (wParam == 4 || wParam == 5) && lParam ? CString(reinterpret_cast<LPCSTR>(lParam)) : CString();
    switch (wParam) {
    case 2:
        SetStatus(Text(kStrDownloading));
        break;
    case 4:
        // The component whose download failed is given up, so that the
        // dialog still closes by itself.
        SetStatus(Text(kStrDownloadFailed));
        m_bInstantInstall = FALSE;
        for (auto& [name, record] : m_records)
            if (!record.strInstaller.IsEmpty() && record.strInstaller == file)
                record.nState = 6;
        break;
    case 5:
        for (auto& [name, record] : m_records) {
            const bool match = record.strInstaller.IsEmpty() || record.strInstaller == file;
            if (match && (record.nState == 0 || record.nState == 100))
                record.nState += 2;
        }
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CComponentDownloadDlg::OnComponentProgress(WPARAM wParam, LPARAM lParam) {
    const CString text = lParam ? CString(reinterpret_cast<LPCSTR>(lParam)) : CString();
    if (wParam == 5)
        SetStatus(Text(kStrInstalled));
    else if (wParam == 7)
        SetStatus(Text(kStrInstallFailed));
    for (auto& [name, record] : m_records) {
        const CString& match = wParam == 100 ? record.strUninstall : record.strInstaller;
        if (match != text)
            continue;
        if (wParam == 5 || wParam == 7) {
            record.nState = 6;
            continue;
        }
        const int step = wParam == 3 ? 2 : static_cast<int>(wParam);
        if (m_bInstantInstall) {
            record.nState += step;
        } else if (step == 6) {
            record.nState = 6;
        } else {
            record.nState += step;
            if (record.nState == 102)
                record.nState = 6;
        }
    }
    return 0;
}

void CComponentDownloadDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kHandOnTimer) {
        for (auto& [name, record] : m_records) {
            if (record.nState != 102)
                continue;
            if (m_bInstantInstall)
                StartInstall(record);
            else
                PostMessage(WM_COMPONENT_PROGRESS, 6, reinterpret_cast<LPARAM>(record.strInstaller.GetString()));
        }
        if (!m_waiting.empty() && !m_downloader.IsRunning()) {
            const CString next = m_waiting.front();
            m_waiting.erase(m_waiting.begin());
            auto it = m_records.find(next);
            if (it != m_records.end())
                StartDownload(it->second);
        }
        return;
    }
    if (nIDEvent == kCloseTimer) {
        const bool done = std::all_of(m_records.begin(), m_records.end(),
                                      [](const auto& entry) { return entry.second.nState == 6; });
        if (done) {
            KillTimer(kCloseTimer);
            PostMessage(WM_CLOSE);
        }
        return;
    }
    CDialog::OnTimer(nIDEvent);
}

void CComponentDownloadDlg::JoinWorkers() {
    for (std::thread& t : m_workers)
        if (t.joinable())
            t.join();
    m_workers.clear();
}

void CComponentDownloadDlg::OnClose() {
    if (m_bClosing)
        return;
    m_bClosing = TRUE;
    KillTimer(kHandOnTimer);
    KillTimer(kCloseTimer);
    if (m_pBusy) {
        m_pBusy->End();
        m_pBusy->DestroyWindow();
        m_pBusy.reset();
    }
    m_downloader.Stop();
    m_downloader.CloseSession();
    JoinWorkers();
    const bool done = std::all_of(m_records.begin(), m_records.end(),
                                  [](const auto& entry) { return entry.second.nState == 6; });
    EndDialog(done ? IDOK : IDCANCEL);
}

void CComponentDownloadDlg::OnDestroy() {
    m_downloader.Stop();
    JoinWorkers();
    m_waiting.clear();
    CDialog::OnDestroy();
}
