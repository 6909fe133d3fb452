// The user pane's settings sheet and its address page.
#include "panes/user/userpanesheet.h"

#include "common/base/qvcpathmgr.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "win32/wnddc.h"

namespace {

// The page moves an address and a scroll switch between its controls and the record that Record()
// finds, while the sheet exchanges m_record with the stored defaults. The two settings reach the
// record at different times: a click on the check box writes it at once, but the address waits for
// ApplyChanges.
constexpr int kMode = 13;
constexpr char kInstance[] = "72FF4F47-5057-44bd-A237-E13515492216";

} // namespace

BEGIN_MESSAGE_MAP(CUserPaneLinkPage, CModePropertyPage)
    ON_WM_PAINT()
    ON_BN_CLICKED(1198, OnShowScroll)
END_MESSAGE_MAP()

CUserPaneLinkPage::~CUserPaneLinkPage() = default;

CUserPaneModeData* CUserPaneLinkPage::Record() const
{
    return SheetRecord<CUserPaneModeData, CUserPaneModeSheet>();
}

void CUserPaneLinkPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1121, m_address);
    DDX_Control(pDX, 1198, m_scroll);
}

BOOL CUserPaneLinkPage::OnInitDialog()
{
    // The base call comes first because dialog initialization runs DoDataExchange, which attaches
    // m_address and m_scroll; InitControls needs both attached.
    CModePropertyPage::OnInitDialog();
    InitControls();
    return TRUE;
}

void CUserPaneLinkPage::OnPaint()
{
    // The page's own background under its controls; nothing drawn on it.
    CPaintDC dc(this);
}

void CUserPaneLinkPage::InitControls()
{
    CUserPaneModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    m_addressText = record->GetLinkAddr();
    m_address.SetWindowText(m_addressText);
    m_scroll.SetCheck(record->GetShowScroll() ? BST_CHECKED : BST_UNCHECKED);
}

void CUserPaneLinkPage::OnShowScroll()
{
    if (CUserPaneModeData* record = Record())
        record->SetShowScroll(m_scroll.GetCheck() == BST_CHECKED ? 1 : 0);
}

BOOL CUserPaneLinkPage::ApplyChanges()
{
    CUserPaneModeData* record = Record();
    if (!record)
        return FALSE;
    // Typed text enters the record only here, so an InitControls call before this replaces it with
    // the record's address.
    m_address.GetWindowText(m_addressText);
    record->SetLinkAddr(m_addressText);
    return TRUE;
}

CUserPaneModeSheet::CUserPaneModeSheet(CWnd* pane) : CModePropertySheet(kInstance, pane, kMode) { AddPage(&m_page); }

CUserPaneModeSheet::~CUserPaneModeSheet() = default;

void CUserPaneModeSheet::OnRestoreDefault()
{
    // The cast gives null both for a null result and for a record of another type, and m_record
    // then stays as it was.
    auto* defaults = dynamic_cast<CUserPaneModeData*>(AskRestoreDefaults(kMode));
    if (!defaults)
        return;
    m_record.Assign(*defaults);
    m_record.Normalize();
    // A page not yet initialized has no controls to refresh; its OnInitDialog reads the record
    // later.
    if (m_page.IsInitialized())
        m_page.InitControls();
}

BOOL CUserPaneModeSheet::OnSaveAsDefault()
{
    auto* defaults = dynamic_cast<CUserPaneModeData*>(ApplyAndAskSaveDefaults(kMode));
    if (!defaults)
        return FALSE;
    defaults->Assign(m_record);
    // Only a record stored with its font is written to the defaults file.
    defaults->SetFontStored(TRUE);
    return GetQvcPathMgr().SaveDefaultPaneRecord();
}
