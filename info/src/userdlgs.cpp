// The user centre and its pages, the login-failure dialog.
#include "info/userdlgs.h"

#include "info/installservices.h"
#include "common/managers/sessionmanager.h"
#include "common/base/appwnd.h"
#include "info/installedapps.h"
#include "common/managers/managerregistry.h"
#include "info/usersettings.h"
#include "kit/xtbutton.h"
#include "kit/xtpagerctrl.h"
#include "kit/xttabctrl.h"
#include "win32/commctrlex.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "qvtrade/dealmgr.h"
#include "quote/vdapi.h"
#include "zirevu/qvcutil.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

CQVLog s_log("CUserCenterDlg");

constexpr DWORD kButtonStyle = 0x1010;

// The user centre.
enum : UINT { IDC_USER_LABEL = 6638, IDC_USER_TABS = 6639 };
// The rights page.
enum : UINT { IDC_AUTH_LIST = 6640, IDC_AUTH_CATEGORIES = 6641, IDC_AUTH_INFO = 6642, IDC_AUTH_CAPTION = 6643,
              IDC_AUTH_PAGER = 6682 };
// The version-notice page.
enum : UINT { IDC_UP_PAGER = 6540, IDC_UP_LIST = 6659, IDC_UP_NOTES = 6661, IDC_UP_MESSAGE = 741 };
// The version-list page.
enum : UINT { IDC_VER_LISTCAPTION = 6644, IDC_VER_CHECK = 6645, IDC_VER_LIST = 6646, IDC_VER_ADDRESS = 6648,
              IDC_VER_TEXTS = 6650, IDC_VER_TIME = 6651, IDC_VER_PERCENT = 6653, IDC_VER_RECEIVED = 6654,
              IDC_VER_TOTAL = 6655, IDC_VER_PROGRESS = 6656, IDC_VER_DOWNLOAD = 6657, IDC_VER_STOP = 6658 };
constexpr UINT kDetailControls[] = {6647, 6649, 6652, 6656, 6648, 6650, 6651, 6653, 6654, 6655, 6657};
constexpr UINT kDetailTexts[] = {6648, 6650, 6651, 6653, 6654, 6655};
// The login-failure dialog.
enum : UINT { IDC_FAIL_TEXT = 651 };

constexpr UINT kStrPageCaptions[3] = {37095, 37096, 37097};
constexpr UINT kTabImagesBitmap = 96;   // one 16-pixel picture per page
constexpr int kTabPaddingX = 7;
constexpr int kTabPaddingY = 4;
constexpr UINT kStrExchanges = 37098;
constexpr UINT kStrNewsProviders = 37099;
constexpr UINT kAuthColumns[5] = {37101, 37102, 37103, 37104, 38966};
constexpr UINT kStrVersion = 37100;
constexpr UINT kStrDate = 37106;
constexpr UINT kStrBrowserCaption = 37093;
constexpr UINT kStrHasUpdate = 37033;
constexpr UINT kStrNoUpdate = 37034;
constexpr UINT kStrAskInstallNow = 37035;
constexpr UINT kStrNoFolder = 37038;
constexpr UINT kStrDownload = 37039;
constexpr UINT kStrInstall = 37042;
constexpr UINT kStrFailed = 37045;
constexpr UINT kVerColumns[3] = {37107, kStrVersion, 37108};
constexpr int kVerWidths[3] = {100, 90, 224};

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

void SetText(CWnd* dlg, UINT id, const CString& text) {
    if (CWnd* w = dlg->GetDlgItem(id))
        w->SetWindowText(text);
}

void Enable(CWnd* dlg, UINT id, BOOL on) {
    if (CWnd* w = dlg->GetDlgItem(id))
        w->EnableWindow(on);
}

CInstalledAppTable* AppTable() {
    IInstallServices* mgr = GetInstallServices();
    return mgr ? mgr->GetInstalledApps() : nullptr;
}

CString Field(const char* field, size_t size) { return CDownloadFileHeader::GetField(field, size); }

} // namespace

// ------------------------------------------------------------ CUserForm

IMPLEMENT_DYNCREATE(CUserForm, CXTResizeDialog)

CUserForm::CUserForm() : CXTResizeDialog(357u, nullptr, 0) {}

CUserForm::CUserForm(UINT nIDTemplate, CWnd* pParent)
    : CXTResizeDialog(nIDTemplate, pParent, 0), m_nTemplate(nIDTemplate) {}

BOOL CUserForm::OnInitDialog() {
    CXTResizeDialog::OnInitDialog();
    return TRUE;
}

BOOL CUserForm::PreTranslateMessage(MSG* pMsg) {
    if (pMsg && m_hWnd && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)))
        return ::IsDialogMessage(m_hWnd, pMsg);
    return CXTResizeDialog::PreTranslateMessage(pMsg);
}

// ------------------------------------------------------------ CSizedListCtrl

IMPLEMENT_DYNAMIC(CSizedListCtrl, CXTListCtrl)

void CSizedListCtrl::InitColumns(const UINT* captionIds, int count, BOOL checkBoxes) {
    for (int i = 0; i < count; ++i)
        InsertColumn(i, Text(captionIds[i]), LVCFMT_LEFT);
    DWORD style = LVS_EX_GRIDLINES | LVS_EX_FLATSB | LVS_EX_INFOTIP;
    if (checkBoxes)
        style |= LVS_EX_CHECKBOXES;
    SetExtendedStyle(style);
    DisableColumnSizing(false);
}

void CSizedListCtrl::AttachHeader(BOOL sizeColumns) {
    SubclassHeader(FALSE);
    if (sizeColumns)
        AutoSizeColumn(-1);
}

BOOL CSizedListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHEADER*>(lParam);
    if (!hdr || hdr->hdr.code != HDN_ITEMCLICK)
        return CXTListCtrl::OnNotify(wParam, lParam, pResult);
    if (hdr->iButton == 0) {
        m_bAscending = hdr->iItem != m_nSortCol ? true : !m_bAscending;
    } else if (hdr->iButton == 1) {
        // The direction the header itself holds (its sort mark).
        BOOL asc = TRUE;
        if (CXTFlatHeaderCtrl* header = GetFlatHeaderCtrl())
            header->GetSortedCol(&asc);
        else
            GetSortedCol(&asc);
        m_bAscending = asc != FALSE;
    } else {
        return CXTListCtrl::OnNotify(wParam, lParam, pResult);
    }
    m_nSortCol = hdr->iItem;
    SetSortImage(m_nSortCol, m_bAscending ? TRUE : FALSE);
    CXTSortClass sorter(this, m_nSortCol);
    sorter.Sort(m_bAscending, xtSortString);
    if (pResult)
        *pResult = 0;
    return TRUE;
}

// ------------------------------------------------------------ CUserAuthDlg

IMPLEMENT_DYNCREATE(CUserAuthDlg, CUserForm)

BEGIN_MESSAGE_MAP(CUserAuthDlg, CUserForm)
    ON_MESSAGE(XTWM_MENULISTBOX_NOTIFY, OnCategoryNotify)
END_MESSAGE_MAP()

CUserAuthDlg::CUserAuthDlg(CWnd* pParent) : CUserForm(kUserAuthTemplate, pParent) {}

CUserAuthDlg::~CUserAuthDlg() = default;

CString CUserAuthDlg::FormatRightDate(const char* text) {
    const size_t len = text ? std::strlen(text) : 0;
    if (len < 8)
        return CString();
    char digits[9] = {};
    std::memcpy(digits, text, 8);
    const long date = std::atol(digits);
    struct tm parts {};
    parts.tm_year = static_cast<int>(date / 10000) - 1900;
    parts.tm_mon = static_cast<int>(date / 100 % 100) - 1;
    parts.tm_mday = static_cast<int>(date % 100);
    if (date <= 0 || parts.tm_mon < 0 || parts.tm_mon > 11 || parts.tm_mday < 1 || parts.tm_mday > 31)
        return CString();
    // A day the month does not have (20260231) is no date either.
    const int year = parts.tm_year + 1900;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (parts.tm_mday > kMonthDays[parts.tm_mon] + (parts.tm_mon == 1 && leap ? 1 : 0))
        return CString();
    if (len == 12) {
        const int hm = std::atoi(text + 8);
        parts.tm_hour = hm / 100;
        parts.tm_min = hm % 100;
        if (hm < 0 || parts.tm_hour > 23 || parts.tm_min > 59)
            return CString();
    }
    char out[32] = {};
    std::strftime(out, sizeof out, "%Y/%m/%d %H:%M", &parts);
    return out;
}

BOOL CUserAuthDlg::OnInitDialog() {
    CUserForm::OnInitDialog();
    m_list.SubclassDlgItem(IDC_AUTH_LIST, this);
    SetResize(IDC_AUTH_LIST, XT_RESIZE(0), XT_RESIZE(0), XT_RESIZE(1), XT_RESIZE(1));
    // The summary under the list keeps its height and takes the width; it
    // moves down with the list's bottom, so the grown list never covers it.
    SetResize(IDC_AUTH_INFO, XT_RESIZE(0), XT_RESIZE(1), XT_RESIZE(1), XT_RESIZE(1));
    // The pager takes the place of the placeholder and holds the category list.
    CRect place(7, 7, 71, 140);
    if (CWnd* holder = GetDlgItem(IDC_AUTH_CATEGORIES)) {
        holder->GetWindowRect(&place);
        ScreenToClient(&place);
        holder->DestroyWindow();
    }
    m_pPager = std::make_unique<CXTPagerCtrl>();
    if (m_pPager->Create(WS_CHILD | WS_VISIBLE, place, this, IDC_AUTH_PAGER) &&
        m_categories.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, place.Width(), place.Height()),
                            m_pPager.get(), IDC_AUTH_CATEGORIES)) {
        m_categories.SetOwner(this);
        m_categories.AddMenuItem(6507, Text(kStrExchanges));
        m_categories.AddMenuItem(6508, Text(kStrNewsProviders));
        m_pPager->SetChild(m_categories.GetSafeHwnd());
        m_pPager->SetButtonSize(15);
        m_pPager->SetBorder(0);
        SetResize(IDC_AUTH_PAGER, XT_RESIZE(0), XT_RESIZE(0), XT_RESIZE(0), XT_RESIZE(1));
    }
    m_list.InitColumns(kAuthColumns, 5, TRUE);
    if (CWnd* caption = GetDlgItem(IDC_AUTH_CAPTION)) {
        caption->GetWindowText(m_strCaptionFormat);
        CString text;
        text.Format(m_strCaptionFormat, Text(kStrExchanges).GetString());
        caption->SetWindowText(text);
    }
    ListCategory();
    char info[1024] = {};
    if (QVSGetLoginInfo(3, info, sizeof info))
        SetText(this, IDC_AUTH_INFO, info);
    m_list.AttachHeader(TRUE);
    return TRUE;
}

void CUserAuthDlg::SelectCategory(int category) {
    if (category < 0 || category > 1)
        return;
    CString text;
    text.Format(m_strCaptionFormat, Text(category == 0 ? kStrExchanges : kStrNewsProviders).GetString());
    SetText(this, IDC_AUTH_CAPTION, text);
    m_nCategory = category;
    ListCategory();
}

LRESULT CUserAuthDlg::OnCategoryNotify(WPARAM wParam, LPARAM lParam) {
    if (static_cast<int>(wParam) != -1 && static_cast<UINT>(lParam) == IDC_AUTH_CATEGORIES)
        SelectCategory(static_cast<int>(wParam));
    return 0;
}

void CUserAuthDlg::ListCategory() {
    if (!m_list.GetSafeHwnd())
        return;
    m_bFilled = false;
    m_list.DeleteAllItems();
    QVS_AUTHINFO* rights = nullptr;
    int rightCount = 0;
    QVSGetLoginInfoAuth(m_nCategory == 0 ? 0 : 1, &rights, &rightCount);
    auto fillRight = [&](int row, const QVS_AUTHINFO& right, bool note) {
        m_list.SetCheck(row, right.Valid == 1);
        m_list.SetItemText(row, 2, FormatRightDate(right.StartDate));
        m_list.SetItemText(row, 3, FormatRightDate(right.EndDate));
        if (note)
            m_list.SetItemText(row, 4, right.ExchTitle);
    };
    if (m_nCategory == 0) {
        void* list = nullptr;
        int count = 0;
        if (VDGetExch(&list, &count, 1) && list) {
            const auto* exch = static_cast<const QVExchRecord*>(list);
            for (int i = 0; i < count; ++i) {
                const int row = m_list.InsertItem(i, "");
                m_list.SetItemText(row, 1, exch[i].name);
                m_list.SetCheck(row, FALSE);
                for (int r = 0; r < rightCount; ++r) {
                    if (static_cast<int16_t>(std::atoi(rights[r].ID)) == exch[i].exchId) {
                        fillRight(row, rights[r], true);
                        break;
                    }
                }
            }
        }
        if (list)
            VDFree(list);
    } else {
        void* list = nullptr;
        int count = 0;
        if (VDGetNewsProviderInfos(&list, &count) && list) {
            const auto* providers = static_cast<const QVNewsProvider*>(list);
            for (int i = 0; i < count; ++i) {
                const int row = m_list.InsertItem(i, "");
                m_list.SetItemText(row, 1, CString(providers[i].name));
                m_list.SetCheck(row, FALSE);
                const CString id = CDownloadFileHeader::GetField(providers[i].code, sizeof providers[i].code);
                for (int r = 0; r < rightCount; ++r) {
                    if (id.CompareNoCase(rights[r].ID) == 0) {
                        fillRight(row, rights[r], false);
                        break;
                    }
                }
            }
        }
        if (list)
            VDFree(list);
    }
    if (rights)
        QVSFree(rights);
    m_bFilled = true;
}

BOOL CUserAuthDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr && hdr->idFrom == IDC_AUTH_LIST && hdr->code == LVN_ITEMCHANGING) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // The rows stay as the rights give them: once listed, no change of a
        // row's state (tick, selection or focus) is taken.
        const bool refuse = m_bFilled && change->iSubItem == 0 && (change->uChanged & LVIF_STATE) &&
                            change->uNewState != change->uOldState;
        if (pResult)
            *pResult = refuse ? TRUE : FALSE;
        return TRUE;
    }
    if (hdr && hdr->idFrom == IDC_AUTH_PAGER && hdr->code == PGN_CALCSIZE) {
        auto* calc = reinterpret_cast<NMPGCALCSIZE*>(lParam);
        if (calc->dwFlag == PGF_CALCHEIGHT)
            calc->iHeight = m_categories.GetCount() * 2 * GetSystemMetrics(SM_CYICON);
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    if (hdr && hdr->idFrom == IDC_AUTH_PAGER && hdr->code == PGN_SCROLL) {
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CUserForm::OnNotify(wParam, lParam, pResult);
}

// ------------------------------------------------------------ CAppMenuListBox, CUserUpDlg

IMPLEMENT_DYNAMIC(CAppMenuListBox, CXTMenuListBox)

BEGIN_MESSAGE_MAP(CAppMenuListBox, CXTMenuListBox)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CUserUpDlg, CUserForm)

BEGIN_MESSAGE_MAP(CUserUpDlg, CUserForm)
    ON_WM_SHOWWINDOW()
    ON_COMMAND(IDC_UP_MESSAGE, OnVersionMessage)
    ON_MESSAGE(XTWM_MENULISTBOX_NOTIFY, OnListNotify)
END_MESSAGE_MAP()

CUserUpDlg::CUserUpDlg(CWnd* pParent) : CUserForm(kUserUpTemplate, pParent) {}

CUserUpDlg::~CUserUpDlg() = default;

BOOL CUserUpDlg::OnInitDialog() {
    CUserForm::OnInitDialog();
    if (CWnd* button = GetDlgItem(IDC_UP_MESSAGE)) {
        button->ShowWindow(SW_HIDE);
        button->EnableWindow(FALSE);
    }
    SetResize(IDC_UP_NOTES, XT_RESIZE(0), XT_RESIZE(0), XT_RESIZE(1), XT_RESIZE(1));
    BuildModuleList();
    FillNotes();
    return TRUE;
}

int CUserUpDlg::ContentHeight(int count) { return count * GetSystemMetrics(SM_CYICON) * 3; }

BOOL CUserUpDlg::BuildModuleList() {
    CInstalledAppTable* table = AppTable();
    CRect place(7, 7, 110, 160);
    if (CWnd* holder = GetDlgItem(IDC_UP_LIST)) {
        holder->GetWindowRect(&place);
        ScreenToClient(&place);
        holder->DestroyWindow();
    }
    if (!table)
        return FALSE;
    m_pPager = std::make_unique<CXTPagerCtrl>();
    if (!m_pPager->Create(WS_CHILD | WS_VISIBLE, place, this, IDC_UP_PAGER) ||
        !m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, place.Width(), place.Height()), m_pPager.get(),
                       IDC_UP_LIST))
        return FALSE;
    m_list.SetOwner(this);
    m_listed.clear();
    for (const CInstalledApp* app : table->InOrder()) {
        if (app->m_nState <= 0)
            continue;
        CString text;
        text.Format("%s\n%s: %s\n%s: %s", app->m_strName.GetString(), Text(kStrVersion).GetString(),
                    app->m_strVersion.GetString(), Text(kStrDate).GetString(), app->m_strInstallDate.GetString());
        // The programs of the family carry the program's own icon.
        const int item = m_list.AddMenuItem(2u, text);
        if (item < 0)
            continue;
        m_list.SetItemData(item, reinterpret_cast<DWORD_PTR>(app));
        m_listed.push_back(app);
    }
    m_pPager->SetChild(m_list.GetSafeHwnd());
    m_pPager->SetButtonSize(15);
    m_pPager->RecalcSize();
    SetResize(IDC_UP_PAGER, XT_RESIZE(0), XT_RESIZE(0), XT_RESIZE(0), XT_RESIZE(1));
    return TRUE;
}

CString CUserUpDlg::NotesText(const std::vector<const CInstalledApp*>& apps) {
    CString out;
    for (const CInstalledApp* app : apps) {
        CString line;
        line.Format("%s: \r\n", app->m_strName.GetString());
        out += line;
        for (const auto& [date, version] : app->m_history) {
            line.Format("%s: %s ( %s )\r\n", Text(kStrVersion).GetString(), version.GetString(), date.GetString());
            out += line;
        }
        line.Format("%s: %s ( %s )\r\n\r\n", Text(kStrVersion).GetString(), app->m_strVersion.GetString(),
                    app->m_strInstallDate.GetString());
        out += line;
    }
    return out;
}

void CUserUpDlg::FillNotes() {
    CWnd* notes = GetDlgItem(IDC_UP_NOTES);
    if (!notes)
        return;
    const int end = notes->GetWindowTextLength();
    notes->SendMessage(EM_SETSEL, end, end);
    notes->SendMessage(EM_SCROLLCARET);
    const CString text = NotesText(m_listed);
    notes->SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.GetString()));
}

void CUserUpDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
    CUserForm::OnShowWindow(bShow, nStatus);
    if (CWnd* notes = GetDlgItem(IDC_UP_NOTES)) {
        const int end = notes->GetWindowTextLength();
        notes->SendMessage(EM_SETSEL, end, end);
        notes->SendMessage(EM_SCROLLCARET);
    }
}

void CUserUpDlg::OnVersionMessage() {
    CDealMgr* deals = DealMgr();
    if (!deals)
        return;
    CString url, text;
    int width = 0, height = 0;
    if (deals->GetHtmlTextMessage(deals->GetActServiceTSID(), 10009, "VersionMsg", url, text, width, height) &&
        !url.IsEmpty())
        CQvcUtil::IEBrowser(url, "", Text(kStrBrowserCaption), "", 0);
}

BOOL CUserUpDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr && hdr->idFrom == IDC_UP_PAGER && hdr->code == PGN_CALCSIZE) {
        auto* calc = reinterpret_cast<NMPGCALCSIZE*>(lParam);
        if (calc->dwFlag == PGF_CALCHEIGHT)
            calc->iHeight = ContentHeight(m_list.GetCount());
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    if (hdr && hdr->idFrom == IDC_UP_PAGER && hdr->code == PGN_SCROLL) {
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CUserForm::OnNotify(wParam, lParam, pResult);
}

// ------------------------------------------------------------ CUserVerDlg

IMPLEMENT_DYNCREATE(CUserVerDlg, CUserForm)

BEGIN_MESSAGE_MAP(CUserVerDlg, CUserForm)
    ON_COMMAND(IDC_VER_CHECK, OnVersionCheck)
    ON_COMMAND(IDC_VER_DOWNLOAD, OnDownload)
    ON_COMMAND(IDC_VER_STOP, OnStop)
    ON_MESSAGE(WM_DOWNLOAD_PROGRESS, OnProgress)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CUserVerDlg::CUserVerDlg(CWnd* pParent) : CUserForm(kUserVerTemplate, pParent) {}

CUserVerDlg::~CUserVerDlg() { m_downloader.Stop(); }

CString CUserVerDlg::PercentText(unsigned received, unsigned total) {
    CString s;
    s.Format("%.2f%%", static_cast<double>(received) * 100.0 / static_cast<double>(total ? total : 1));
    return s;
}

BOOL CUserVerDlg::OnInitDialog() {
    CUserForm::OnInitDialog();
    const UINT ids[3] = {IDC_VER_DOWNLOAD, IDC_VER_CHECK, IDC_VER_STOP};
    for (int i = 0; i < 3; ++i) {
        m_pButtons[i] = std::make_unique<CXTButton>();
        if (m_pButtons[i]->SubclassDlgItem(ids[i], this))
            m_pButtons[i]->SetXButtonStyle(kButtonStyle);
    }
    m_progress.SubclassDlgItem(IDC_VER_PROGRESS, this);
    m_list.SubclassDlgItem(IDC_VER_LIST, this);
    for (int i = 0; i < 3; ++i)
        m_list.InsertColumn(i, Text(kVerColumns[i]), LVCFMT_LEFT, kVerWidths[i]);
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FLATSB | LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT);
    // The list takes the page's growth; the details and buttons keep to the
    // bottom, the texts growing in width and the right-hand ones moving.
    SetResize(IDC_VER_LIST, 0.f, 0.f, 1.f, 1.f);
    SetResize(IDC_VER_CHECK, 1.f, 0.f, 1.f, 0.f);
    // Each value keeps beside its label: the version text takes the left
    // half's growth, the file time (with its label) the right half's; the
    // sizes row stays at the left under its labels.
    for (UINT id : {6647u, 6649u, 6654u, 6655u})
        SetResize(id, 0.f, 1.f, 0.f, 1.f);
    for (UINT id : {IDC_VER_ADDRESS, IDC_VER_PROGRESS})
        SetResize(id, 0.f, 1.f, 1.f, 1.f);
    SetResize(IDC_VER_TEXTS, 0.f, 1.f, 0.5f, 1.f);
    SetResize(6652u, 0.5f, 1.f, 0.5f, 1.f);
    SetResize(IDC_VER_TIME, 0.5f, 1.f, 1.f, 1.f);
    for (UINT id : {IDC_VER_PERCENT, IDC_VER_DOWNLOAD, IDC_VER_STOP})
        SetResize(id, 1.f, 1.f, 1.f, 1.f);
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        if (child->GetDlgCtrlID() == static_cast<int>(IDC_STATIC))
            SetResize(child->GetSafeHwnd(), XT_RESIZERECT(0.f, 1.f, 0.f, 1.f));
    Enable(this, IDC_VER_STOP, FALSE);
    FillList();
    return TRUE;
}

void CUserVerDlg::FillList() {
    CInstalledAppTable* table = AppTable();
    if (!table || !m_list.GetSafeHwnd())
        return;
    m_list.DeleteAllItems();
    for (CInstalledApp* app : table->InOrder()) {
        const CDownloadFileHeader& h = app->m_header;
        if (app->m_nState <= 0 || Field(h.szPath, sizeof h.szPath).IsEmpty())
            continue;
        const int row = m_list.InsertItem(m_list.GetItemCount(), app->m_strName);
        CString version;
        version.Format("%s ( %s )", Field(h.szText2, sizeof h.szText2).GetString(),
                       Field(h.szText3, sizeof h.szText3).GetString());
        m_list.SetItemText(row, 1, version);
        m_list.SetItemText(row, 2, Field(h.szPath, sizeof h.szPath));
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(app));
    }
    if (m_list.GetItemCount() == 0) {
        EnableDetails(FALSE);
    } else if (m_list.GetSelectedCount() == 0) {
        m_list.SetFocus();
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    ShowRecord(SelectedApp());
}

void CUserVerDlg::EnableDetails(BOOL enable) {
    for (UINT id : kDetailControls)
        Enable(this, id, enable);
    Enable(this, IDC_VER_STOP, FALSE);
    if (!enable)
        for (UINT id : kDetailTexts)
            SetText(this, id, "");
}

void CUserVerDlg::EnableListControls(BOOL enable) {
    Enable(this, IDC_VER_LISTCAPTION, enable);
    Enable(this, IDC_VER_CHECK, enable);
    Enable(this, IDC_VER_LIST, enable);
    QVSSetVersionCheck(enable);
}

CInstalledApp* CUserVerDlg::SelectedApp() const {
    if (!m_list.GetSafeHwnd())
        return nullptr;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    return row < 0 ? nullptr : reinterpret_cast<CInstalledApp*>(m_list.GetItemData(row));
}

void CUserVerDlg::ShowRecord(const CInstalledApp* app) {
    if (!app) {
        EnableDetails(FALSE);
        return;
    }
    EnableDetails(TRUE);
    const CDownloadFileHeader& h = app->m_header;
    CString texts;
    texts.Format("%s %s %s", Field(h.szText1, sizeof h.szText1).GetString(), Field(h.szText2, sizeof h.szText2).GetString(),
                 Field(h.szText3, sizeof h.szText3).GetString());
    SetText(this, IDC_VER_TEXTS, texts);
    SetText(this, IDC_VER_ADDRESS, Field(h.szPath, sizeof h.szPath));
    time_t when = 0;
    CString timeText;
    if (CQvcUtil::ConvertTimeString(Field(h.szTime, sizeof h.szTime), when) && when > 0) {
        char buf[32] = {};
        struct tm parts {};
        localtime_r(&when, &parts);
        std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &parts);
        timeText = buf;
    }
    SetText(this, IDC_VER_TIME, timeText);
    const unsigned total = static_cast<unsigned>(h.nTotalSize);
    const unsigned received = static_cast<unsigned>(h.nDataSize);
    CString n;
    n.Format("%u", total);
    SetText(this, IDC_VER_TOTAL, n);
    n.Format("%u", received);
    SetText(this, IDC_VER_RECEIVED, n);
    SetText(this, IDC_VER_PERCENT, PercentText(received, total));
    if (m_progress.GetSafeHwnd()) {
        m_progress.SetRange32(0, std::max(1, static_cast<int>(total)));   // an empty bar while the size is unknown
        m_progress.SetPos(static_cast<int>(received));
    }
    SetText(this, IDC_VER_DOWNLOAD, Text(h.nState == 2 ? kStrInstall : kStrDownload));
}

BOOL CUserVerDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr && hdr->idFrom == IDC_VER_LIST && hdr->code == LVN_ITEMCHANGED) {
        if (!m_downloader.IsRunning())
            ShowRecord(SelectedApp());
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CUserForm::OnNotify(wParam, lParam, pResult);
}

int CUserVerDlg::InstallRecord(CInstalledApp* app, BOOL ask) {
    if (!app)
        return 0;
    const CString path = Field(app->m_header.szPath, sizeof app->m_header.szPath);
    IInstallServices* mgr = GetInstallServices();
    const int result = mgr ? mgr->RunDownloadedInstaller(path, ask, this) : 0;
    if (result == 0) {
        app->m_header.Init();
        FillList();
    }
    return result;
}

void CUserVerDlg::OnDownload() {
    // One download at a time: a command that reaches the page while one runs
    // (a posted request, not the disabled button) leaves it alone.
    if (m_downloader.IsRunning())
        return;
    Enable(this, IDC_VER_DOWNLOAD, FALSE);
    CInstalledApp* app = SelectedApp();
    if (!app) {
        Enable(this, IDC_VER_DOWNLOAD, TRUE);
        return;
    }
    if (app->m_header.nState == 2) {
        InstallRecord(app, TRUE);
        Enable(this, IDC_VER_DOWNLOAD, TRUE);
        return;
    }
    CString target;
    if (!CInstalledApp::GetDownloadPath(app->m_header, target)) {
        CString text;
        text.Format("%s\n%s", Text(kStrNoFolder).GetString(), target.GetString());
        ShowMessageStr(this, text, MB_ICONSTOP);
        Enable(this, IDC_VER_DOWNLOAD, TRUE);
        return;
    }
    EnableListControls(FALSE);
    Enable(this, IDC_VER_STOP, TRUE);
    CQvcUtil::FolderDelFiles(GetDownloadFolder(), "*.exe");
    m_downloader.SetTask(Field(app->m_header.szPath, sizeof app->m_header.szPath), target, 0);
    m_downloader.SetHeaderRecord(&app->m_header);
    m_downloader.SetNotifyWindow(GetSafeHwnd());
    m_downloader.OpenSession();
    m_pDownloading = app;
    if (!m_downloader.Start()) {
        m_pDownloading = nullptr;
        EnableListControls(TRUE);
        Enable(this, IDC_VER_STOP, FALSE);
        Enable(this, IDC_VER_DOWNLOAD, TRUE);
    }
}

void CUserVerDlg::OnStop() {
    m_downloader.Stop();
    m_downloader.CloseSession();
    EnableListControls(TRUE);
    Enable(this, IDC_VER_STOP, FALSE);
    Enable(this, IDC_VER_DOWNLOAD, TRUE);
}

void CUserVerDlg::OnVersionCheck() {
    if (ISessionManager* qvs = GetSessionMgr())
        qvs->RequestVersionCheck();
}

LRESULT CUserVerDlg::OnProgress(WPARAM wParam, LPARAM lParam) {
    CString n;
    switch (wParam) {
    case 1: {
        const time_t when = static_cast<time_t>(lParam);
        char buf[32] = {};
        struct tm parts {};
        localtime_r(&when, &parts);
        std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &parts);
        SetText(this, IDC_VER_TIME, buf);
        break;
    }
    case 2:
        m_nTotal = static_cast<unsigned>(lParam);
        n.Format("%u", m_nTotal);
        SetText(this, IDC_VER_TOTAL, n);
        if (m_progress.GetSafeHwnd()) {
            m_progress.SetRange32(0, std::max(1, static_cast<int>(m_nTotal)));
            m_progress.SetPos(0);
        }
        break;
    case 3:
        n.Format("%u", static_cast<unsigned>(lParam));
        SetText(this, IDC_VER_RECEIVED, n);
        SetText(this, IDC_VER_PERCENT, PercentText(static_cast<unsigned>(lParam), m_nTotal));
        if (m_progress.GetSafeHwnd())
            m_progress.SetPos(static_cast<int>(lParam));
        break;
    case 4:
        m_downloader.CloseSession();
        EnableListControls(TRUE);
        EnableDetails(TRUE);
        m_pDownloading = nullptr;
        ShowMessageStr(this, Text(kStrFailed), MB_ICONSTOP);
        break;
    case 5: {
        m_downloader.CloseSession();
        EnableListControls(TRUE);
        EnableDetails(TRUE);
        SetText(this, IDC_VER_ADDRESS, m_downloader.GetTarget());
        SetText(this, IDC_VER_DOWNLOAD, Text(kStrInstall));
        CInstalledApp* app = m_pDownloading;
        m_pDownloading = nullptr;
        if (app && ShowMessageStr(this, Text(kStrAskInstallNow), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
                       IDYES &&
            InstallRecord(app, FALSE) == 0)
            m_downloader.SetHeaderRecord(nullptr);
        break;
    }
    default:
        break;
    }
    return 0;
}

void CUserVerDlg::OnVersionCheckResult(LPARAM flag) {
    if (!GetSafeHwnd() || m_downloader.IsRunning())
        return;
    FillList();
    if (IsWindowVisible() && !m_bAsking) {
        m_bAsking = true;
        ShowMessageStr(this, Text(flag ? kStrHasUpdate : kStrNoUpdate), MB_ICONINFORMATION);
        m_bAsking = false;
    }
}

void CUserVerDlg::OnDestroy() {
    if (m_downloader.IsRunning()) {
        m_downloader.Stop();
        m_downloader.CloseSession();
    }
    CUserForm::OnDestroy();
}

// ------------------------------------------------------------ CUserCenterDlg

BEGIN_MESSAGE_MAP(CUserCenterDlg, CDialog)
    ON_WM_DESTROY()
    ON_WM_SHOWWINDOW()
    ON_MESSAGE(WM_USER_LOGIN_NOTICE, OnLoginNotice)
END_MESSAGE_MAP()

CUserCenterDlg::CUserCenterDlg(CWnd* pParent) : CDialog(kUserCenterTemplate, pParent) {}

CUserCenterDlg::~CUserCenterDlg() = default;

CUserForm* CUserCenterDlg::GetPage(int index) const {
    return index >= 0 && index < static_cast<int>(m_pages.size()) ? m_pages[index].get() : nullptr;
}

CUserVerDlg* CUserCenterDlg::GetVersionPage() const { return static_cast<CUserVerDlg*>(GetPage(2)); }

BOOL CUserCenterDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CWinApp* app = AfxGetApp()) {
        HICON icon = app->LoadIcon(2u);
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    m_pOk = std::make_unique<CXTButton>();
    if (m_pOk->SubclassDlgItem(IDOK, this))
        m_pOk->SetXButtonStyle(kButtonStyle);
    UpdateUserLabel();
    m_pTabs = std::make_unique<CXTTabCtrl>();
    if (!m_pTabs->SubclassDlgItem(IDC_USER_TABS, this)) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    // Room around each tab's picture and caption, and the pictures of the pages.
    m_pTabs->SendMessage(TCM_SETPADDING, 0, MAKELPARAM(kTabPaddingX, kTabPaddingY));
    if (!m_images.GetSafeHandle())
        m_images.Create(kTabImagesBitmap, 16, 1, RGB(192, 192, 192));
    m_pTabs->SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images.GetSafeHandle()));
    m_pTabs->ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN, SWP_FRAMECHANGED);
    m_pages.push_back(std::make_unique<CUserAuthDlg>(this));
    m_pages.push_back(std::make_unique<CUserUpDlg>(this));
    m_pages.push_back(std::make_unique<CUserVerDlg>(this));
    for (int i = 0; i < 3; ++i) {
        if (!m_pages[i]->CreatePage(this) || !m_pages[i]->GetSafeHwnd() ||
            !m_pTabs->AddControl(Text(kStrPageCaptions[i]), m_pages[i].get(), -1, i)) {
            s_log.Write(QVLOG_ERROR, "page %d could not be made", i);
            DestroyPages();
            m_pTabs->SendMessage(TCM_SETIMAGELIST, 0, 0);
            m_images.DeleteImageList();
            EndDialog(IDCANCEL);
            return FALSE;
        }
    }
    SelectPage(m_nCurPage);
    CenterWindow();
    return TRUE;
}

BOOL CUserCenterDlg::SelectPage(int index) {
    if (index < 0 || index > 2)
        return FALSE;
    m_nCurPage = index;
    if (m_pTabs && m_pTabs->GetSafeHwnd())
        m_pTabs->SetActiveView(index);
    return TRUE;
}

void CUserCenterDlg::OpenVersionPage(int kind) {
    // Before the window exists the page is remembered and the command waits
    // for the first showing.
    m_nPending = kind;
    if (SelectPage(2) && GetSafeHwnd())
        SendPendingCommand();
}

void CUserCenterDlg::SendPendingCommand() {
    if (m_nPending == 0)
        return;
    if (CUserVerDlg* page = GetVersionPage(); page && page->GetSafeHwnd()) {
        page->PostMessage(WM_COMMAND, m_nPending == 1 ? IDC_VER_DOWNLOAD : IDC_VER_CHECK, 0);
        m_nPending = 0;
    }
}

void CUserCenterDlg::RefreshCurrentPage() {
    if (CUserForm* page = GetPage(m_nCurPage); page && page->GetSafeHwnd())
        page->Refresh();
}

void CUserCenterDlg::UpdateUserLabel() {
    CUserSettings* settings = GetUserSettingStore();
    if (GetSafeHwnd())
        SetText(this, IDC_USER_LABEL, settings ? settings->Name() : CString());
}

BOOL CUserCenterDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr && hdr->idFrom == IDC_USER_TABS && hdr->code == TCN_SELCHANGE && m_pTabs) {
        SelectPage(m_pTabs->GetCurSel());
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT CUserCenterDlg::OnLoginNotice(WPARAM wParam, LPARAM lParam) {
    if (wParam == 5)
        if (CUserVerDlg* page = GetVersionPage())
            page->OnVersionCheckResult(lParam);
    return 0;
}

void CUserCenterDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
    CDialog::OnShowWindow(bShow, nStatus);
    if (bShow && IsWindowEnabled()) {
        OnLoginNotice(5, 0);
        SendPendingCommand();
    }
}

void CUserCenterDlg::DestroyPages() {
    for (auto& page : m_pages)
        if (page && page->GetSafeHwnd())
            page->DestroyWindow();
    m_pages.clear();
}

void CUserCenterDlg::OnDestroy() {
    DestroyPages();
    CDialog::OnDestroy();
}

// ------------------------------------------------------------ CLoginFailDlg

BEGIN_MESSAGE_MAP(CLoginFailDlg, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CLoginFailDlg::CLoginFailDlg(const CString& message, CWnd* pParent)
    : CDialog(kLoginFailTemplate, pParent), m_strMessage(message) {}

BOOL CLoginFailDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CWnd* label = GetDlgItem(IDC_FAIL_TEXT)) {
        label->SetWindowText(m_strMessage);
        if (CFont* font = GetFont()) {
            LOGFONT lf{};
            font->GetLogFont(&lf);
            lf.lfHeight = -13;
            m_font.CreateFontIndirect(&lf);
            label->SetFont(&m_font);
        }
    }
    return TRUE;
}

HBRUSH CLoginFailDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (pWnd && pWnd->GetDlgCtrlID() == static_cast<int>(IDC_FAIL_TEXT) && nCtlColor == CTLCOLOR_STATIC) {
        pDC->SetTextColor(pWnd->IsWindowEnabled() ? RGB(255, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
