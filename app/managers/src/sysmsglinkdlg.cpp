#include "app/managers/sysmsglinkdlg.h"

#include "app/managers/mgrqvs.h"
#include "app/managers/qvcmgr.h"
#include "common/base/appservices.h"
#include "qvtrade/dealmgr.h"
#include "resources/strings.h"
#include "win32/app.h"
#include "win32/ctrl.h"
#include "zirevu/qvcutil.h"

namespace {
constexpr UINT kStrDefaultAddress = 37094;
constexpr UINT kStrBrowserCaption = 37093;
constexpr UINT kAppIcon = 2;
} // namespace

BEGIN_MESSAGE_MAP(CSysMsgLinkDlg, CDialog)
    ON_CONTROL(STN_CLICKED, kSysMsgLink, OnLinkClicked)
END_MESSAGE_MAP()

CSysMsgLinkDlg::CSysMsgLinkDlg(CWnd* pParent)
    : CDialog(kSysMsgLinkDialog, pParent), m_strAddress(CStrUtil::LoadResourceString(kStrDefaultAddress)) {
    // The default page carries the program's placeholders.
    if (IAppServices* app = GetAppServices())
        m_strAddress = app->ExpandUrlMacros(m_strAddress);
}

CString CSysMsgLinkDlg::ResolveAddress(const CString& address, const CString& tsid) {
    CString out = address;
    out.Replace("@TSID", tsid);
    return out;
}

void CSysMsgLinkDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kSysMsgLink, m_link);
}

BOOL CSysMsgLinkDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CWinApp* app = AfxGetApp())
        ::SendMessage(::GetDlgItem(m_hWnd, kSysMsgLinkIcon), STM_SETICON,
                      reinterpret_cast<WPARAM>(app->LoadIcon(kAppIcon)), 0);
    m_link.SetColors(0xFF0000, 0x800080, 0x0000FF);
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow();
    return TRUE;
}

void CSysMsgLinkDlg::OnLinkClicked() {
    const MgrQvs* mgr = GetMgrQvs();
    const CString headers = mgr ? mgr->BuildServiceHeaders() : CString();
    CDealMgr* deal = DealMgr();
    const CString address = ResolveAddress(m_strAddress, deal ? deal->GetActServiceTSID() : CString());
    if (!address.IsEmpty())
        CQvcUtil::IEBrowser(address, "", CStrUtil::LoadResourceString(kStrBrowserCaption), headers);
    EndDialog(IDOK);
}
