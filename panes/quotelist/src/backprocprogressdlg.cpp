// The progress dialogs of background quote work: the self-running background
// request and the owner-fed server-side sort.
#include "panes/quotelist/backprocprogressdlg.h"

#include "common/stock/stockmgr.h"
#include "quote/vdapi.h"
#include "qvstock/qvdefs.h"
#include "win32/commctrl.h"

namespace {

// The bar of a dialog shows 0 to 100.
void InitBar(HWND dlg)
{
    ::SendDlgItemMessage(dlg, kBackProcBar, PBM_SETRANGE, 0, 0x00640000);
}

// Puts the percentage of `done` of `total` on the bar and in the label: the
// label's text up to its first colon (a colon at its very start does not
// count), then ": " and the percentage, and `suffix`.
void ShowProgress(CDialog* dlg, int total, int done, const char* suffix)
{
    // A total of zero would divide by zero below.
    if (!dlg->GetSafeHwnd() || total == 0)
        return;
    // The product is formed in 64 bits because `done` * 100 leaves the int range from about 21.5
    // million items. The division truncates: 2 of 3 shows 66.
    const int percent = static_cast<int>(static_cast<long long>(done) * 100 / total);
    ::SendDlgItemMessage(dlg->m_hWnd, kBackProcBar, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    CString label;
    dlg->GetDlgItemText(kBackProcLabel, label);
    // Cutting at the colon keeps percentages from piling up: "Sort: 40%" is cut to "Sort" and
    // becomes "Sort: 41%".
    const int colon = label.Find(':');
    if (colon > 0)
        label = label.Left(colon);
    CString text;
    if (*suffix)
        text.Format("%s: %d%s", label.GetString(), percent, suffix);
    else
        text.Format("%s: %d", label.GetString(), percent);
    dlg->SetDlgItemText(kBackProcLabel, text);
}

} // namespace

// ------------------------------------------------------------ CBackProcProgressDlg

BEGIN_MESSAGE_MAP(CBackProcProgressDlg, CDialog)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_NOTIFY(-1, kBackProcBar, OnBarNotify)
END_MESSAGE_MAP()

CBackProcProgressDlg::CBackProcProgressDlg(CWnd* owner)
    : CBackProcProgressDlg(0, owner)
{
}

CBackProcProgressDlg::CBackProcProgressDlg(int total, CWnd* owner)
    : CDialog(kBackProcProgressDialog, owner), m_nTotal(total), m_pOwner(owner)
{
}

// The handle stored here is the one OnQuoteNotify compares notices with and OnCancel aborts.
BOOL CBackProcProgressDlg::Start(const char* ids)
{
    return VDBackProcAllItems(ids, &m_hRequest);
}

void CBackProcProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kBackProcBar, m_bar);
}

// Answering -1 makes the window creation fail, so the dialog does not come up when it could not be
// registered for notices.
int CBackProcProgressDlg::OnCreate(LPCREATESTRUCT create)
{
    if (CDialog::OnCreate(create) == -1)
        return -1;
    // The progress notices reach the dialog only through the stock manager.
    if (!g_pStockMgr || !g_pStockMgr->AddNotifyWnd(m_hWnd))
        return -1;
    m_bRegistered = true;
    return 0;
}

void CBackProcProgressDlg::OnDestroy()
{
    // Unregisters while the window handle is still valid, and only if OnCreate got as far as
    // registering it.
    if (m_bRegistered && g_pStockMgr)
        g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    m_bRegistered = false;
    CDialog::OnDestroy();
}

BOOL CBackProcProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    InitBar(m_hWnd);
    return TRUE;
}

// A notice of another kind answers 0. A progress notice with no record, or for another request,
// answers 1 and changes nothing. Otherwise the notice's total replaces the constructor's before
// Update works out the percentage.
LRESULT CBackProcProgressDlg::OnQuoteNotify(WPARAM kind, LPARAM record)
{
    if (static_cast<int>(kind) != VDS_BACK_PROGRESS)
        return 0;
    const auto* progress = reinterpret_cast<const VDSBackProgress*>(record);
    if (!progress || progress->handle != m_hRequest)
        return 1;
    if (progress->finished) {
        EndDialog(IDOK);
        return 1;
    }
    m_nTotal = progress->total;
    Update(progress->done);
    return 1;
}

// While the total is 0 neither the bar nor the dialog changes; then only a finished notice or a
// cancel ends it.
void CBackProcProgressDlg::Update(int done)
{
    if (!GetSafeHwnd() || m_nTotal == 0)
        return;
    ShowProgress(this, m_nTotal, done, "");
    // Every item done: the request is complete.
    if (done == m_nTotal)
        EndDialog(IDOK);
}

void CBackProcProgressDlg::OnCancel()
{
    // Closing the dialog does not by itself stop the request, so it is aborted first.
    VDBackProcAbort(m_hRequest);
    CDialog::OnCancel();
}

void CBackProcProgressDlg::OnBarNotify(NMHDR*, LRESULT* result)
{
    *result = 0;
}

// ------------------------------------------------------------ CQuoteSortProgressDlg

BEGIN_MESSAGE_MAP(CQuoteSortProgressDlg, CDialog)
    ON_NOTIFY(-1, kBackProcBar, OnBarNotify)
END_MESSAGE_MAP()

CQuoteSortProgressDlg::CQuoteSortProgressDlg(CWnd* owner)
    : CQuoteSortProgressDlg(0, owner)
{
}

CQuoteSortProgressDlg::CQuoteSortProgressDlg(int total, CWnd* owner)
    : CDialog(kBackProcProgressDialog, owner), m_nTotal(total), m_pOwner(owner)
{
}

void CQuoteSortProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kBackProcBar, m_bar);
}

BOOL CQuoteSortProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    InitBar(m_hWnd);
    return TRUE;
}

// The owner drives this dialog by calling Update with the number of items done; only a count equal
// to the total completes it.
void CQuoteSortProgressDlg::Update(int done)
{
    if (!GetSafeHwnd() || m_nTotal == 0)
        return;
    ShowProgress(this, m_nTotal, done, "%");
    if (done != m_nTotal)
        return;
    // The owner is told 1 for completion, while OnCancel sends 2. SendMessage returns after the
    // owner has handled it, and the owner may have closed this dialog meanwhile, so the window is
    // checked again before EndDialog.
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->SendMessage(kMsgBackProcAnswer, 1, 0);
    if (GetSafeHwnd())
        EndDialog(IDOK);
}

// Closes the dialog without sending the owner an answer; a zero flag leaves it open.
void CQuoteSortProgressDlg::Finish(int flag)
{
    if (flag && GetSafeHwnd())
        EndDialog(IDOK);
}

void CQuoteSortProgressDlg::OnCancel()
{
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->SendMessage(kMsgBackProcAnswer, 2, 0);
    CDialog::OnCancel();
}

void CQuoteSortProgressDlg::OnBarNotify(NMHDR*, LRESULT* result)
{
    *result = 0;
}
