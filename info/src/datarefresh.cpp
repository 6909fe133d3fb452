// The refresh of reference data on the user's request.
#include "info/datarefresh.h"

#include "common/base/appwnd.h"
#include "common/managers/quotemanager.h"
#include "common/managers/managerregistry.h"
#include "dizi/gifanimation.h"
#include "info/refreshdlg.h"
#include "info/usersettings.h"
#include "kit/xtbutton.h"
#include "kit/xtchecklistbox.h"
#include "kit/xttabctrl.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "win32/commctrlex.h"
#include "win32/rsrc.h"

#include <algorithm>

namespace {

CQVLog s_log("CDataRefreshDlg");

enum : UINT {
    IDC_PAGE_SELECTALL = 6674,
    IDC_PAGE_LIST = 6675,
    IDC_REFRESH_TABS = 6639,
    IDC_REFRESH_START = 6677,
    IDC_PROGRESS_OK = 6678,
    IDC_PROGRESS_CANCEL = 6679,
    IDC_PROGRESS_STATUS = 6680,
    IDC_PROGRESS_RESULT = 6681,
    IDC_PROGRESS_ANIMATION = 6549,
};
constexpr DWORD kButtonStyle = 0x1010;   // the kit's themed look with a focus mark
constexpr int kTabPaddingX = 7;
constexpr int kTabPaddingY = 4;
constexpr UINT kStrSettingsTab = 37122;
constexpr UINT kStrSymbolsTab = 37123;
constexpr UINT kStrGroupsTab = 37124;
constexpr UINT kStrRefreshed = 37125;
constexpr UINT kStrNothingTicked = 37126;
constexpr UINT kStrNothingDone = 37130;

// The items of the setting data and group pages, in report order.
struct KindItem {
    unsigned bits;
    UINT text;
};
constexpr KindItem kSettingItems[] = {
    {kRefreshExchanges, 37127}, {kRefreshInfo, 37098}, {kRefreshTickSizes, 37128}};
constexpr KindItem kGroupItems[] = {{kRefreshGroups, 37124}};
constexpr KindItem kReportItems[] = {
    {kRefreshExchanges, 37127}, {kRefreshInfo, 37098}, {kRefreshTickSizes, 37128}, {kRefreshGroups, 37124}};

const QVExchRecord* Exchanges(void* list) { return static_cast<const QVExchRecord*>(list); }

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

} // namespace

// ------------------------------------------------------------ CDataRefreshWork

bool CDataRefreshWork::Run() {
    doneIds.clear();
    doneBits = 0;
    switch (kind) {
    case CDataRefreshPage::kSettings:
        VDRefreshSetting(requestedBits, &doneBits, 0);
        break;
    case CDataRefreshPage::kGroups:
        VDRefreshGroup(requestedBits, &doneBits, 0, "");
        break;
    case CDataRefreshPage::kSymbols:
        for (UINT id : requestedIds) {
            CUIntArray ids, done;
            ids.Add(id);
            VDRefreshSymbol(ids, done, 0, 0);
            if (abort.load())
                break;
            if (done.GetSize() > 0 && done.GetAt(0) == id)
                doneIds.push_back(id);
        }
        return !requestedIds.empty() && doneIds.size() == requestedIds.size();
    default:
        return false;
    }
    // Only bits asked for count as confirmed.
    doneBits &= requestedBits;
    return requestedBits != 0 && doneBits == requestedBits;
}

// ------------------------------------------------------------ CDataRefreshJob

void CDataRefreshJob::Run() {
    bool ok = false;
    if (VDRefreshBegin(m_dbServer, m_key, "")) {
        ok = m_pWork->Run();
        VDRefreshEnd();  // here, once, however the refresh ended
    } else {
        s_log.Write(QVLOG_WARN, "the quote service opened no refresh");
    }
    if (IsStopRequested())
        return;  // the dialog has gone on without this worker
    Post(ok ? 1 : 0, 0);
}

// ------------------------------------------------------------ CDataRefreshPage

BEGIN_MESSAGE_MAP(CDataRefreshPage, CDialog)
    ON_BN_CLICKED(IDC_PAGE_SELECTALL, OnSelectAll)
END_MESSAGE_MAP()

CDataRefreshPage::CDataRefreshPage(int kind) : CDialog(kDataRefreshPageTemplate, nullptr), m_nKind(kind) {}

CDataRefreshPage::~CDataRefreshPage() {
    if (m_pExchanges)
        VDFree(m_pExchanges);
}

BOOL CDataRefreshPage::CreatePage(CWnd* pParent) {
    if (!CDialog::Create(kDataRefreshPageTemplate, pParent))
        return FALSE;
    // A page that ended in its initialisation (its list could not be filled)
    // is not made.
    if (IsEnded()) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CDataRefreshPage::OnInitDialog() {
    CDialog::OnInitDialog();
    m_pSelectAll = std::make_unique<CXTButton>();
    if (m_pSelectAll->SubclassDlgItem(IDC_PAGE_SELECTALL, this))
        m_pSelectAll->SetXButtonStyle(kButtonStyle);
    m_pList = std::make_unique<CXTCheckListBox>();
    if (!m_pList->SubclassDlgItem(IDC_PAGE_LIST, this) || !FillList()) {
        s_log.Write(QVLOG_ERROR, "page %d: no list", m_nKind);
        EndDialog(IDCANCEL);
        return FALSE;
    }
    return TRUE;
}

BOOL CDataRefreshPage::FillList() {
    auto add = [this](const CString& text, DWORD_PTR data) {
        const int i = m_pList->AddString(text);
        if (i < 0)
            return false;
        m_pList->SetItemData(i, data);
        m_pList->SetCheck(i, 1);
        return true;
    };
    switch (m_nKind) {
    case kSettings:
        for (const KindItem& item : kSettingItems)
            if (!add(Text(item.text), item.bits))
                return FALSE;
        return TRUE;
    case kGroups:
        for (const KindItem& item : kGroupItems)
            if (!add(Text(item.text), item.bits))
                return FALSE;
        return TRUE;
    case kSymbols:
        if (!VDGetExch(&m_pExchanges, &m_nExchanges, 1) || !m_pExchanges)
            return FALSE;
        for (int i = 0; i < m_nExchanges; ++i) {
            const QVExchRecord& e = Exchanges(m_pExchanges)[i];
            if (!add(CString(e.name), static_cast<uint16_t>(e.exchId)))
                return FALSE;
        }
        return TRUE;
    default:
        return FALSE;
    }
}

void CDataRefreshPage::OnSelectAll() {
    if (!m_pList)
        return;
    for (int i = 0; i < m_pList->GetCount(); ++i)
        m_pList->SetCheck(i, 1);
}

bool CDataRefreshPage::Prepare() {
    // A new request each time: a worker of an earlier refresh that has not
    // ended yet keeps its own.
    auto work = std::make_shared<CDataRefreshWork>();
    work->kind = m_nKind;
    for (int i = 0; m_pList && i < m_pList->GetCount(); ++i) {
        if (m_pList->GetCheck(i) != 1)
            continue;
        const DWORD_PTR data = m_pList->GetItemData(i);
        if (m_nKind == kSymbols)
            work->requestedIds.push_back(static_cast<UINT>(data));
        else
            work->requestedBits |= static_cast<unsigned>(data);
    }
    if (work->requestedIds.empty() && work->requestedBits == 0) {
        ShowMessageId(this, kStrNothingTicked, 0);
        return false;
    }
    m_pWork = std::move(work);
    return true;
}

bool CDataRefreshPage::Run() { return m_pWork && m_pWork->Run(); }

void CDataRefreshPage::SetAbort() const {
    if (m_pWork)
        m_pWork->abort.store(1);
}

CString CDataRefreshPage::ExchangeName(UINT id) const {
    for (int i = 0; m_pExchanges && i < m_nExchanges; ++i)
        if (static_cast<uint16_t>(Exchanges(m_pExchanges)[i].exchId) == id)
            return Exchanges(m_pExchanges)[i].name;
    return CString();
}

CString CDataRefreshPage::BuildReport() const {
    if (m_nKind != kSettings && m_nKind != kSymbols && m_nKind != kGroups)
        return CString();
    CString report;
    if (m_nKind == kSymbols) {
        if (!m_pWork || m_pWork->doneIds.empty())
            return Text(kStrNothingDone);
        for (UINT id : m_pWork->doneIds) {
            const CString name = ExchangeName(id);
            if (!name.IsEmpty())
                report += name + "\r\n";
        }
        return report;
    }
    if (!m_pWork || m_pWork->doneBits == 0)
        return Text(kStrNothingDone);
    for (const KindItem& item : kReportItems)
        if (m_pWork->doneBits & item.bits)
            report += Text(item.text) + "\r\n";
    return report;
}

// ------------------------------------------------------------ CDataRefreshDlg

BEGIN_MESSAGE_MAP(CDataRefreshDlg, CDialog)
    ON_BN_CLICKED(IDC_REFRESH_START, OnStart)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_THREADJOB_DONE, OnRefreshNotify)
END_MESSAGE_MAP()

CDataRefreshDlg::CDataRefreshDlg(CWnd* pParent) : CDialog(kDataRefreshDlgTemplate, pParent) {}

CDataRefreshDlg::~CDataRefreshDlg() = default;

CDataRefreshPage* CDataRefreshDlg::GetPage(int i) const { return i >= 0 && i < 3 ? m_pages[i].get() : nullptr; }

BOOL CDataRefreshDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_pStart = std::make_unique<CXTButton>();
    if (m_pStart->SubclassDlgItem(IDC_REFRESH_START, this))
        m_pStart->SetXButtonStyle(kButtonStyle);
    m_pClose = std::make_unique<CXTButton>();
    if (m_pClose->SubclassDlgItem(IDOK, this))
        m_pClose->SetXButtonStyle(kButtonStyle);
    m_pTabs = std::make_unique<CXTTabCtrl>();
    if (!m_pTabs->SubclassDlgItem(IDC_REFRESH_TABS, this)) {
        s_log.Write(QVLOG_ERROR, "no tab control");
        EndDialog(IDCANCEL);
        return FALSE;
    }
    // Room around each tab's title: 7 pixels at the sides, 4 above and below.
    m_pTabs->SendMessage(TCM_SETPADDING, 0, MAKELPARAM(kTabPaddingX, kTabPaddingY));
    m_pTabs->ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN, SWP_FRAMECHANGED);
    const UINT titles[3] = {kStrSettingsTab, kStrSymbolsTab, kStrGroupsTab};
    for (int i = 0; i < 3; ++i) {
        m_pages[i] = std::make_unique<CDataRefreshPage>(i);
        if (!m_pages[i]->CreatePage(this) || !m_pages[i]->GetSafeHwnd()) {
            s_log.Write(QVLOG_ERROR, "page %d could not be made", i);
            DestroyPages();
            EndDialog(IDCANCEL);
            return FALSE;
        }
        m_pTabs->AddControl(Text(titles[i]), m_pages[i].get());
    }
    m_nCurPage = 0;
    m_pTabs->SetActiveView(0);
    return TRUE;
}

void CDataRefreshDlg::OnStart() {
    if (m_pJob && m_pJob->IsRunning())
        return;
    m_nCurPage = m_pTabs ? m_pTabs->GetCurSel() : 0;
    CDataRefreshPage* page = GetPage(m_nCurPage);
    if (!page || !page->Prepare())
        return;
    m_strReport.Empty();
    CRefreshProgressDlg progress(this);
    m_pProgress = &progress;
    progress.DoModal();
    m_pProgress = nullptr;
    m_pJob.reset();
}

void CDataRefreshDlg::StartWorker() {
    CDataRefreshPage* page = GetPage(m_nCurPage);
    CWnd* target = m_pProgress ? static_cast<CWnd*>(m_pProgress) : this;
    if (!page || !page->GetWork()) {
        target->PostMessage(WM_THREADJOB_DONE, 0, 0);
        return;
    }
    CString dbServer;
    if (IQuoteManager* vd = GetQuoteMgr())
        if (const QVS_VDSINFO* info = vd->GetServerInfo())
            dbServer = info->DBServer;
    CUserSettings* settings = GetUserSettingStore();
    m_pJob = std::make_shared<CDataRefreshJob>(page->GetWork(), dbServer, settings ? settings->Key() : CString());
    m_lastJob = m_pJob;
    if (!m_pJob->Start(target)) {
        s_log.Write(QVLOG_ERROR, "no worker for the refresh");
        m_pJob.reset();
        target->PostMessage(WM_THREADJOB_DONE, 0, 0);
    }
}

void CDataRefreshDlg::Abort(DWORD waitMs) {
    if (!m_pJob)
        return;
    if (CDataRefreshPage* page = GetPage(m_nCurPage))
        page->SetAbort();
    m_pJob->RequestStop();
    VDRefreshAbort();
    if (!m_pJob->WaitDone(waitMs))
        s_log.Write(QVLOG_WARN, "the refresh did not stop within %lu ms; it ends on its own",
                    static_cast<unsigned long>(waitMs));
    OnRefreshNotify(0, 0);
}

LRESULT CDataRefreshDlg::OnRefreshNotify(WPARAM wParam, LPARAM) {
    if (wParam == 2)
        return 0;
    if (wParam == 1)
        if (CDataRefreshPage* page = GetPage(m_nCurPage))
            m_strReport = page->BuildReport();
    m_pJob.reset();  // a worker still running holds its own job
    return 0;
}

void CDataRefreshDlg::DestroyPages() {
    for (auto& page : m_pages) {
        if (page && page->GetSafeHwnd())
            page->DestroyWindow();
        page.reset();
    }
}

void CDataRefreshDlg::OnDestroy() {
    if (m_pJob)
        Abort();
    DestroyPages();
    CDialog::OnDestroy();
}

// ------------------------------------------------------------ CRefreshProgressDlg

BEGIN_MESSAGE_MAP(CRefreshProgressDlg, CDialog)
    ON_BN_CLICKED(IDC_PROGRESS_OK, OnOK)
    ON_BN_CLICKED(IDC_PROGRESS_CANCEL, OnCancel)
    ON_MESSAGE(WM_THREADJOB_DONE, OnRefreshNotify)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CRefreshProgressDlg::CRefreshProgressDlg(CDataRefreshDlg* pOwner)
    : CDialog(kRefreshProgressDlgTemplate, pOwner), m_pOwnerDlg(pOwner) {}

CRefreshProgressDlg::~CRefreshProgressDlg() = default;

BOOL CRefreshProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_pOwnerDlg) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    // The animation sits right-aligned above the result, 4 pixels over it.
    CRect result(0, 0, 0, 0);
    if (CWnd* text = GetDlgItem(IDC_PROGRESS_RESULT)) {
        text->GetWindowRect(&result);
        ScreenToClient(&result);
    }
    m_pAnimation = std::make_unique<CGifAnimation>();
    bool loaded = false;
    if (HRSRC res = ::FindResource(nullptr, MAKEINTRESOURCE(kRefreshAnimationResource), kRefreshAnimationType))
        if (HGLOBAL data = ::LoadResource(nullptr, res))
            if (const void* bytes = ::LockResource(data))
                loaded = m_pAnimation->LoadFromMemory(bytes, ::SizeofResource(nullptr, res)) != FALSE;
    if (!loaded)
        s_log.Write(QVLOG_WARN, "no busy animation");
    CSize size = m_pAnimation->GetSize();
    if (size.cx <= 0 || size.cy <= 0)
        size = CSize(24, 24);
    const CRect place(result.right - size.cx, result.top - 4 - size.cy, result.right, result.top - 4);
    if (m_pAnimation->CreateEx(0, nullptr, "", 0x50000007, place.left, place.top, place.Width(), place.Height(),
                               m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_PROGRESS_ANIMATION)))) {
        m_pAnimation->Play();
    } else {
        m_pAnimation.reset();
    }
    m_pOk = std::make_unique<CXTButton>();
    if (m_pOk->SubclassDlgItem(IDC_PROGRESS_OK, this))
        m_pOk->SetXButtonStyle(kButtonStyle);
    m_pCancel = std::make_unique<CXTButton>();
    if (m_pCancel->SubclassDlgItem(IDC_PROGRESS_CANCEL, this))
        m_pCancel->SetXButtonStyle(kButtonStyle);
    if (CWnd* ok = GetDlgItem(IDC_PROGRESS_OK))
        ok->EnableWindow(FALSE);
    m_pOwnerDlg->StartWorker();
    return TRUE;
}

void CRefreshProgressDlg::StopAnimation() {
    if (m_pAnimation && m_pAnimation->GetSafeHwnd())
        m_pAnimation->Stop();
}

LRESULT CRefreshProgressDlg::OnRefreshNotify(WPARAM wParam, LPARAM) {
    if (wParam == 2 || m_bEnded)
        return 0;
    m_bEnded = TRUE;
    StopAnimation();
    SetDlgItemText(IDC_PROGRESS_STATUS, Text(kStrRefreshed));
    // The owner builds its report from what the worker confirmed.
    m_pOwnerDlg->SendMessage(WM_THREADJOB_DONE, 1, 0);
    SetDlgItemText(IDC_PROGRESS_RESULT, m_pOwnerDlg->GetReport());
    if (CWnd* ok = GetDlgItem(IDC_PROGRESS_OK))
        ok->EnableWindow(TRUE);
    if (CWnd* cancel = GetDlgItem(IDC_PROGRESS_CANCEL))
        cancel->EnableWindow(FALSE);
    return 0;
}

void CRefreshProgressDlg::OnOK() {
    // Enter does nothing while the refresh runs.
    CWnd* ok = GetDlgItem(IDC_PROGRESS_OK);
    if (!ok || !ok->IsWindowEnabled())
        return;
    StopAnimation();
    EndDialog(IDOK);
}

void CRefreshProgressDlg::OnCancel() {
    // While the refresh runs this stops it; once the report shows (the
    // cancel button is off), Esc only closes the window.
    StopAnimation();
    m_pOwnerDlg->Abort();
    EndDialog(IDCANCEL);
}

void CRefreshProgressDlg::OnDestroy() {
    if (m_pAnimation && m_pAnimation->GetSafeHwnd())
        m_pAnimation->DestroyWindow();
    CDialog::OnDestroy();
}
