// The US-market companion program's set-up dialog.
#include "info/userdlgs.h"

#include "common/frame/framemgrservices.h"
#include "common/frame/companionbridge.h"
#include "info/installservices.h"
#include "info/installedapps.h"
#include "common/base/appwnd.h"
#include "kit/xtbutton.h"
#include "qvlog/qvlog.h"
#include "win32/files.h"
#include "win32/profile.h"
#include "zirevu/qvcutil.h"

#include <algorithm>

namespace {

CQVLog s_log("CCompanionSetupDlg");

constexpr DWORD kButtonStyle = 0x1010;
enum : UINT { IDC_SETUP_RUNNING = 6645, IDC_SETUP_PERCENT = 6653, IDC_SETUP_PROGRESS = 6656, IDC_SETUP_START = 6657,
              IDC_SETUP_STOP = 6658 };
constexpr UINT kStrNoFolder = 37038;
constexpr UINT kStrFailed = 37045;
constexpr UINT kStrAskStop = 37263;
constexpr UINT kStrSetupRunning = 37264;
constexpr UINT kStrNoAddress = 37430;
constexpr UINT kStrInstallerRefused = 37016;   // the installer differs from its published digest
constexpr char kSection[] = "TarvelUS_Setup";

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

CString ConfiguredAddress() {
    IInstallServices* mgr = GetInstallServices();
    return mgr ? mgr->GetCompanionDownloadUrl() : CString();
}

CString (*s_addressSource)() = &ConfiguredAddress;

} // namespace

BEGIN_MESSAGE_MAP(CCompanionSetupDlg, CDialog)
    ON_COMMAND(IDC_SETUP_START, OnStart)
    ON_COMMAND(IDC_SETUP_STOP, OnStop)
    ON_MESSAGE(WM_DOWNLOAD_PROGRESS, OnProgress)
    ON_MESSAGE(WM_COMPANION_SETUP_DONE, OnSetupDone)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CCompanionSetupDlg::CCompanionSetupDlg(CWnd* pParent) : CDialog(kCompanionSetupTemplate, pParent) { m_record.Init(); }

CCompanionSetupDlg::~CCompanionSetupDlg() { m_downloader.Stop(); }

void CCompanionSetupDlg::SetAddressSource(CString (*source)()) { s_addressSource = source ? source : &ConfiguredAddress; }

CString CCompanionSetupDlg::StatusFilePath() { return CString(win32::HomeProgramFolder().c_str()) + "\\SetupStatus.ini"; }

CString CCompanionSetupDlg::ReadProgress() {
    char buffer[261] = {};
    GetPrivateProfileString(kSection, "Progress", "NoFile", buffer, sizeof buffer, StatusFilePath());
    return buffer;
}

void CCompanionSetupDlg::WriteProgress(LPCSTR value) {
    WritePrivateProfileString(kSection, "Progress", value, StatusFilePath());
}

BOOL CCompanionSetupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_pStop = std::make_unique<CXTButton>();
    if (m_pStop->SubclassDlgItem(IDC_SETUP_STOP, this))
        m_pStop->SetXButtonStyle(kButtonStyle);
    m_progress.SubclassDlgItem(IDC_SETUP_PROGRESS, this);
    if (CWnd* w = GetDlgItem(IDC_SETUP_STOP))
        w->EnableWindow(FALSE);
    LoadRecord();
    return TRUE;
}

void CCompanionSetupDlg::LoadRecord() {
    m_record.Init();
    const CString address = s_addressSource ? s_addressSource() : CString();
    if (address.GetLength() >= static_cast<int>(sizeof m_record.szPath)) {
        // Too long for the record: refused rather than cut to a wrong address.
        s_log.Write(QVLOG_WARN, "the companion's download address is longer than %d bytes",
                    static_cast<int>(sizeof m_record.szPath) - 1);
    } else {
        CDownloadFileHeader::SetField(m_record.szPath, sizeof m_record.szPath, address);
    }
    if (m_record.szPath[0] == 0) {
        PostMessage(WM_COMMAND, IDCANCEL, 0);
        ShowMessageStr(this, Text(kStrNoAddress), MB_ICONSTOP);
    }
}

void CCompanionSetupDlg::OnStart() {
    const CString progress = ReadProgress();
    // A download runs: nothing more to start. "Download" left by one that no
    // longer runs (it failed, its dialog was closed, or the program ended
    // during it) would otherwise keep the companion from ever downloading.
    if (progress.CompareNoCase("Download") == 0 && m_downloader.IsRunning())
        return;
    if (progress.CompareNoCase("Setup") == 0) {
        PostMessage(WM_COMMAND, IDCANCEL, 0);
        ShowMessageStr(this, Text(kStrSetupRunning), MB_ICONINFORMATION);
        return;
    }
    if (CWnd* w = GetDlgItem(IDC_SETUP_RUNNING))
        w->ShowWindow(SW_HIDE);
    const CString address = CDownloadFileHeader::GetField(m_record.szPath, sizeof m_record.szPath);
    if (address.IsEmpty())
        return;
    CString target;
    if (!CInstalledApp::GetDownloadPath(m_record, target)) {
        CString text;
        text.Format("%s\n%s", Text(kStrNoFolder).GetString(), target.GetString());
        ShowMessageStr(this, text, MB_ICONSTOP);
        return;
    }
    if (CWnd* w = GetDlgItem(IDC_SETUP_STOP))
        w->EnableWindow(TRUE);
    CQvcUtil::FolderDelFiles(GetDownloadFolder(), "*.exe");
    m_downloader.SetTask(address, target, 0);
    m_downloader.SetHeaderRecord(&m_record);
    m_downloader.SetNotifyWindow(GetSafeHwnd());
    m_downloader.SetRate(102400);
    m_downloader.OpenSession();
    if (m_downloader.Start())
        WriteProgress("Download");
}

void CCompanionSetupDlg::OnStop() {
    if (ShowMessageStr(this, Text(kStrAskStop), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    m_downloader.Stop();
    m_downloader.CloseSession();
    if (CWnd* w = GetDlgItem(IDC_SETUP_STOP))
        w->EnableWindow(FALSE);
    PostMessage(WM_COMMAND, IDCANCEL, 0);
    WriteProgress("NoFile");
}

LRESULT CCompanionSetupDlg::OnProgress(WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
    case 2:
        m_nTotal = static_cast<unsigned>(lParam);
        if (m_progress.GetSafeHwnd()) {
            m_progress.SetRange32(0, std::max(1, static_cast<int>(m_nTotal)));
            m_progress.SetPos(0);
        }
        break;
    case 3:
        if (CWnd* w = GetDlgItem(IDC_SETUP_PERCENT))
            w->SetWindowText(CUserVerDlg::PercentText(static_cast<unsigned>(lParam), m_nTotal));
        if (m_progress.GetSafeHwnd())
            m_progress.SetPos(static_cast<int>(lParam));
        break;
    case 4:
        m_downloader.CloseSession();
        if (CWnd* w = GetDlgItem(IDC_SETUP_STOP))
            w->EnableWindow(FALSE);
        ShowMessageStr(this, Text(kStrFailed), MB_ICONSTOP);
        break;
    case 5:
        m_downloader.CloseSession();
        if (CWnd* w = GetDlgItem(IDC_SETUP_STOP))
            w->EnableWindow(FALSE);
        if (InstallDownloaded(m_downloader.GetHeaderRecord(), FALSE) == 0)
            m_downloader.SetHeaderRecord(nullptr);
        break;
    default:
        break;
    }
    return 0;
}

int CCompanionSetupDlg::InstallDownloaded(CDownloadFileHeader* record, BOOL ask) {
    if (!record)
        return 0;
    const CString file = CDownloadFileHeader::GetField(record->szPath, sizeof record->szPath);
    record->Init();
    LoadRecord();
    IInstallServices* mgr = GetInstallServices();
    const int result = mgr ? mgr->RunCompanionInstaller(file, ask, this) : 0;
    if (result == 1) {
        m_strHandedOver = file;
        WriteProgress("Setup");
        if (CWnd* w = GetDlgItem(IDC_SETUP_RUNNING))
            w->ShowWindow(SW_SHOW);
    }
    return result;
}

LRESULT CCompanionSetupDlg::OnSetupDone(WPARAM wParam, LPARAM) {
    if (!GetSafeHwnd())
        return 0;
    if (wParam == 0) {
        // The package failed its check: nothing was installed, so there is
        // no page to open; the user is told and may download it again.
        if (CWnd* w = GetDlgItem(IDC_SETUP_RUNNING))
            w->ShowWindow(SW_HIDE);
        CString text;
        text.Format(Text(kStrInstallerRefused), m_strHandedOver.GetString());
        ShowMessageStr(this, text, MB_ICONSTOP);
        return 0;
    }
    if (IFrameMgrServices* mgr = GetFrameMgrServices())
        if (ICompanionBridge* bridge = mgr->GetCompanion())
            bridge->OpenPage("01");
    PostMessage(WM_COMMAND, IDCANCEL, 0);
    return 0;
}

void CCompanionSetupDlg::OnDestroy() {
    if (m_downloader.IsRunning()) {
        m_downloader.Stop();
        m_downloader.CloseSession();
    }
    CDialog::OnDestroy();
}
