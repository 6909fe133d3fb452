// The session manager's system messages, configuration downloads and help
// requests of the other programs.
#include "app/managers/mgrqvs.h"

#include "app/managers/managerframeservices.h"
#include "app/managers/popuprequest.h"
#include "app/managers/sysmsglinkdlg.h"
#include "common/base/appwnd.h"
#include "common/frame/framemgrservices.h"
#include "info/installservices.h"
#include "info/installedapps.h"
#include "common/base/qvcpathmgr.h"
#include "info/httpdownloader.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "qvtrade/dealmgr.h"
#include "resources/strings.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "win32/winbase.h"
#include "zirevu/dbchecker.h"
#include "zirevu/qvcutil.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {
CQVLog g_notifyLog("MgrQvs");

constexpr int kLogNotify = 16;
constexpr const char* kSysMsgItem = "SysMsgUpdate";
constexpr UINT kStrConfigDone = 37037;
constexpr UINT kStrConfigFailed = 37031;
constexpr int kConfigRate = 5120;
constexpr UINT kCmdHelpFile = 1934;
constexpr UINT kStrBrowserCaption = 37093;
constexpr size_t kMessageBytes = 24;

const CUpItem* FindItem(const std::vector<CUpItem*>& items, const char* name) {
    for (const CUpItem* item : items)
        if (item && item->Name == name)
            return item;
    return nullptr;
}

// The text cut to 24 bytes of the edition's code page; a character that
// byte 24 would split is kept whole.
CString CutMessage(const CString& text, bool* cut) {
    const std::string encoded = win32::FromUtf8(text.GetString());
    *cut = encoded.size() > kMessageBytes;
    if (!*cut)
        return text;
    size_t keep = win32::EncodedBoundary(encoded, CP_ACP, kMessageBytes);
    if (keep < kMessageBytes)
        keep = win32::EncodedBoundary(encoded, CP_ACP, kMessageBytes + 1);
    return CString(win32::ToUtf8(encoded.substr(0, keep)).c_str());
}

// The frame manager's window while it is a window, else null.
HWND FrameManagerWindow() {
    CWnd* window = GetFrameMgrWindow();
    return window && ::IsWindow(window->GetSafeHwnd()) ? window->GetSafeHwnd() : nullptr;
}
} // namespace

// ---- system messages ----------------------------------------------------------------------------

CString MgrQvs::FormatSystemMessages(const std::vector<CUpEntry*>& entries) {
    CString lines;
    for (const CUpEntry* e : entries) {
        if (!e)
            continue;
        const CString& stamp = e->Text[1];
        CString time;
        if (stamp.GetLength() > 14)
            time.Format("%s/%s %s:%s", stamp.Mid(4, 2).GetString(), stamp.Mid(6, 2).GetString(),
                        stamp.Mid(8, 2).GetString(), stamp.Mid(10, 2).GetString());
        bool cut = false;
        const CString text = CutMessage(e->Text[0], &cut);
        CString line;
        line.Format("%s %s%s\n", time.GetString(), text.GetString(), cut ? "..." : "");
        lines += line;
    }
    return lines;
}

void MgrQvs::HandleSystemMessages() {
    const int requested = m_nMessageCheck;
    m_nMessageCheck = 0;
    FetchUpdates();
    const CUpItem* item = FindItem(m_updates, kSysMsgItem);
    if (!item || item->Entries.empty() || !item->Entries.front())
        return;
    IFrameMgrServices* frames = GetFrameMgrServices();
    IManagerFrameServices* frameMgr = GetManagerFrameServices();
    if (!FrameManagerWindow())
        return;
    const CUpEntry& first = *item->Entries.front();
    if (item->Entries.size() == 1 && first.Text[1].Right(2) == "-1") {
        // A message to be read at once: only when the user asked for the check.
        if (!requested)
            return;
        CWnd* owner = GetMainFrameOfWnd(nullptr);
        CSingleDBChecker checker;
        if (!checker.Check(owner))
            return;
        CSysMsgLinkDlg dlg(owner);
        dlg.SetAddress(first.Text[2]);
        frames->DoModalTracked(&dlg);
        return;
    }
    if (!frameMgr->IsGeneralNoticeIdle())
        frameMgr->CloseGeneralNotice();
    CPopupRequest& request = frameMgr->GetGeneralRequest();
    request.nShowTime = 0;
    request.nKind = 2;
    request.strTitle = first.Text[1];
    request.strExtra = first.Text[2];
    request.nCommand = NOTICE_CMD_OPEN_ADDRESS;
    request.strText = FormatSystemMessages(item->Entries);
    g_notifyLog.Write(kLogNotify, "Qvs Notify: %d system messages", static_cast<int>(item->Entries.size()));
    frameMgr->ShowGeneralNotice();
}

void MgrQvs::OpenSystemMessageLink(const CString& address) {
    ConfirmMessages();
    CDealMgr* deal = DealMgr();
    const CString resolved = CSysMsgLinkDlg::ResolveAddress(address, deal ? deal->GetActServiceTSID() : CString());
    if (!resolved.IsEmpty())
        CQvcUtil::IEBrowser(resolved, "", CStrUtil::LoadResourceString(kStrBrowserCaption), BuildServiceHeaders());
}

// ---- configuration files ------------------------------------------------------------------------

BOOL MgrQvs::ConfigTargetPath(const CString& folder, const CString& relative, CString& target) {
    CString rel = relative;
    rel.Replace('/', '\\');
    // One leading backslash stands for the folder itself.
    if (rel.Left(1) == "\\")
        rel = rel.Mid(1);
    if (rel.IsEmpty() || folder.IsEmpty() || rel.Find(':') >= 0 || rel.Right(1) == "\\")
        return FALSE;
    for (int i = 0; i < rel.GetLength(); ++i)
        if (static_cast<unsigned char>(rel[i]) < 0x20)
            return FALSE;
    // Every piece names a folder or the file: none empty, "." or "..".
    int start = 0;
    while (start <= rel.GetLength()) {
        int end = rel.Find('\\', start);
        if (end < 0)
            end = rel.GetLength();
        const CString piece = rel.Mid(start, end - start);
        CString trimmed = piece;
        trimmed.Trim();
        if (trimmed.IsEmpty() || trimmed == "." || trimmed == "..")
            return FALSE;
        start = end + 1;
    }
    target = folder;
    if (target.Right(1) != "\\")
        target += "\\";
    target += rel;
    return TRUE;
}

CString MgrQvs::ConfigAddress(const CString& host, const CString& path, const CString& entry) {
    if (entry.Left(5).CompareNoCase("http:") == 0)
        return entry;
    if (host.IsEmpty())
        return CString();
    CString address;
    address.Format("http://%s/%s%s", host.GetString(), path.GetString(), entry.GetString());
    return address;
}

void MgrQvs::HandleConfigUpdate() {
    FetchUpdates();
    CString host, path;
    GetActiveServer(host, path);
    const CString folder = GetQvcPathMgr().GetInstallDir();
    CString report;
    for (const CUpItem* item : m_updates) {
        // The messages and the program versions are no configuration files.
        if (!item || item->Name == kSysMsgItem)
            continue;
        for (const CUpEntry* e : item->Entries) {
            time_t stamp = 0;
            if (!e || e->Text[2].IsEmpty() || !CQvcUtil::ConvertTimeString(e->Text[1], stamp))
                continue;
            const CString address = ConfigAddress(host, path, e->Text[2]);
            if (address.IsEmpty())
                continue;
            CString target;
            if (!ConfigTargetPath(folder, e->Text[0], target)) {
                g_notifyLog.Write(kLogNotify, "Qvs Notify: configuration file %s refused", e->Text[0].GetString());
                report += e->Text[0] + "\n" + CStrUtil::LoadResourceString(kStrConfigFailed) + "\n";
                continue;
            }
            std::error_code ec;
            const std::filesystem::path native(win32::NativePath(target.GetString()));
            std::filesystem::create_directories(native.parent_path(), ec);
            CHttpDownloader downloader;
            downloader.SetFolder(folder + "\\Backup\\");
            downloader.SetRate(kConfigRate);
            BOOL ok = downloader.OpenSession() && downloader.Download(address, target, 0) == 0 &&
                      std::filesystem::is_regular_file(native, ec);
            downloader.CloseSession();
            if (ok) {
                ::SetFileAttributes(target, FILE_ATTRIBUTE_NORMAL);
                std::filesystem::last_write_time(
                    native, std::filesystem::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(stamp)),
                    ec);
                ::SetFileAttributes(target, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
                CString text;
                text.Format("%s,%s", item->Name.GetString(), e->Text[0].GetString());
                QVSCall("", -1, 19, text);
            }
            g_notifyLog.Write(kLogNotify, "Qvs Notify: configuration file %s %s", e->Text[0].GetString(),
                              ok ? "updated" : "failed");
            report += target + "\n" + CStrUtil::LoadResourceString(ok ? kStrConfigDone : kStrConfigFailed) + "\n";
        }
    }
    IManagerFrameServices* frameMgr = GetManagerFrameServices();
    if (report.IsEmpty() || !FrameManagerWindow())
        return;
    if (!frameMgr->IsGeneralNoticeIdle())
        frameMgr->CloseGeneralNotice();
    CPopupRequest& request = frameMgr->GetGeneralRequest();
    request.nShowTime = 0;
    request.nKind = 0;
    request.strTitle.Empty();
    request.strExtra.Empty();
    report.TrimRight("\n");
    request.strText = report;
    frameMgr->ShowGeneralNotice();
}

// ---- help requests ------------------------------------------------------------------------------

void MgrQvs::OpenAppHelp(const CString& text) {
    HWND frame = FrameManagerWindow();
    if (!frame)
        return;
    std::vector<CString> fields;
    int start = 0;
    for (;;) {
        const int comma = text.Find(',', start);
        fields.push_back(text.Mid(start, comma < 0 ? text.GetLength() - start : comma - start));
        if (comma < 0)
            break;
        start = comma + 1;
    }
    if (fields.size() >= 3)
        if (CInstalledAppTable* apps = GetInstallServices()->GetInstalledApps())
            if (CInstalledApp* app = apps->FindByKey(fields[2]); app && app->OpenHelp(""))
                return;
    ::PostMessage(frame, WM_COMMAND, kCmdHelpFile, 0);
}
