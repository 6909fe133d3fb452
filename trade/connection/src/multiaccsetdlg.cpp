// The account setting dialog of the multi-account store.
#include "trade/connection/multiaccsetdlg.h"

#include "common/frame/framemgrservices.h"
#include "common/base/appwnd.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvreport/customheader.h"
#include "qvreport/datrecitem.h"
#include "qvreport/datreportcol.h"
#include "qvreport/datreportctrl.h"
#include "qvtrade/dealmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "trade/connection/accountmgr.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradesvcloginreg.h"
#include "win32/afxwin.h"
#include "zirevu/dbchecker.h"

#include <algorithm>

namespace {

// Adds UIDs to and deletes UIDs from the multi-account store and opens the certificate setting of
// a UID. An add logs the UID in through VerifyUID first, and while that runs the dialog is busy
// and the Add button aborts it. The dialog changes the store object in memory only and reports
// this through IsChanged; its caller does the saving. RunMultiAccountSetting, the menu path, saves
// and then logs UIDs in or out to match the store.
CQVLog g_log("CMultiAccSetDlg");
constexpr int kLogAccount = 64;

enum : UINT { IDC_GROUP = 1201, IDC_UID_LABEL = 1202, IDC_PWD_LABEL = 1203 };
// These are also the positions at which the CMultiAccSetRec constructor adds its items, so the two
// must keep the same order.
enum : int { kColCheck = 0, kColUID = 1, kColName = 2, kColCert = 3, kColCount = 4 };

constexpr UINT kStrCheck = 51100;
constexpr UINT kStrCert = 63673;
constexpr int kActionCert = 6902;
constexpr int kCertButtonWidth = 38;
constexpr UINT kStrUID = 63670;
constexpr UINT kStrName = 63671;
constexpr UINT kStrAdd = 47800;
constexpr UINT kStrAbort = 47791;
constexpr UINT kStrDeleted = 47799;
constexpr UINT kStrAdded = 47817;
constexpr UINT kStrListed = 47818;
constexpr UINT kStrNeedPassword = 59388;
constexpr UINT kStrNeedUID = 59394;
constexpr UINT kStrNoneTicked = 63674;
// The trade service is not logged in.
constexpr UINT kStrNotLoggedIn = 47820;

constexpr int kLeft = DT_LEFT | DT_VCENTER;

const SorvikFieldReport kColumns[kColCount] = {
    {RUNTIME_CLASS(CDatRepColCheck), kColCheck, kStrCheck, 36, 0, 0, kLeft, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), kColUID, kStrUID, 110, -1, 0, kLeft, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), kColName, kStrName, 110, -1, 0, kLeft, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), kColCert, kStrCheck, kCertButtonWidth, -1, 0, kLeft, 0, 1, 0},
};

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

CString Formatted(UINT id, const CString& value) {
    CString s;
    // The resource text is used as the format, so it must hold a single string conversion to match
    // the one argument.
    s.Format(Text(id).GetString(), value.GetString());
    return s;
}

// The default-account type of a market kind of the login registry.
const char* DefaultTypeOfKind(int kind) {
    // These letters must match the types in kMarkets of the multi-account dialog. Any other kind
    // gives nullptr, and OnDeleteAccount then leaves the defaults alone.
    switch (kind) {
    case VTP_ACC_STOCK: return "S";
    case VTP_ACC_FUTOPT: return "F";
    case VTP_ACC_OVERSEAS: return "H";
    default: return nullptr;
    }
}

}  // namespace

// ---- the row ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMultiAccSetRec, CXTPReportRecord)

CMultiAccSetRec::CMultiAccSetRec(const CString& uid, const CString& name, BOOL selectable, BOOL certButton)
    : m_strUID(uid), m_bSelectable(selectable), m_bCertButton(certButton) {
    auto* check = new CDatRecItemCheck(FALSE, "");
    // A row that is not selectable, which FillRows uses for the main UID, shows a check box that
    // the user cannot tick.
    check->SetEditable(selectable);
    AddItem(check);
    AddItem(new CXTPReportRecordItemText(uid));
    AddItem(new CXTPReportRecordItemText(name));
    if (certButton) {
        auto* actions = new CActionTextArgs;
        actions->Add(new CTextArgs(kActionCert, kStrCert));
        AddItem(new CDatRecItemButtonText(actions, kCertButtonWidth));
    } else {
        // An empty text takes the button's place, so each row has an item in all four columns.
        AddItem(new CXTPReportRecordItemText(""));
    }
}

BOOL CMultiAccSetRec::IsTicked() const {
    CXTPReportRecordItem* item = GetItem(kColCheck);
    return item && item->IsChecked();
}

void CMultiAccSetRec::SetTicked(BOOL ticked) {
    // Ticking from code obeys the same rule as the user's click: a row that is not selectable
    // stays as it is.
    if (CXTPReportRecordItem* item = GetItem(kColCheck); item && m_bSelectable)
        item->SetChecked(ticked);
}

// ---- the dialog ---------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMultiAccSetDlg, CXTResizeDialog)

BEGIN_MESSAGE_MAP(CMultiAccSetDlg, CXTResizeDialog)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_COMMAND(CMultiAccSetDlg::IDC_ADD, OnAddAccount)
    ON_COMMAND(CMultiAccSetDlg::IDC_DELETE, OnDeleteAccount)
    ON_NOTIFY(DAT_NM_ACTIONCLICK, CMultiAccSetDlg::IDC_REPORT, OnCertButton)
END_MESSAGE_MAP()

CMultiAccSetDlg::CMultiAccSetDlg(CMgrVT2* pMgr, CWnd* pParent)
    : CXTResizeDialog(kMultiAccSetDlgTemplate, pParent), m_pMgr(pMgr) {}

// Defaulted here, where CDatReportCtrl is a complete type, so that m_pReport can delete it.
CMultiAccSetDlg::~CMultiAccSetDlg() = default;

CString CMultiAccSetDlg::ActiveTSID() const {
    CDealMgr* deal = DealMgr();
    return deal ? deal->GetActServiceTSID() : CString();
}

int CMultiAccSetDlg::GetRowCount() const {
    CXTPReportRecords* records = m_pReport && m_pReport->GetSafeHwnd() ? m_pReport->GetRecords() : nullptr;
    return records ? records->GetCount() : 0;
}

CMultiAccSetRec* CMultiAccSetDlg::GetRow(int index) const {
    if (index < 0 || index >= GetRowCount())
        return nullptr;
    return dynamic_cast<CMultiAccSetRec*>(m_pReport->GetRecords()->GetAt(index));
}

void CMultiAccSetDlg::Show(const CString& text, UINT flags) { qvShowMessageStr(m_hWnd, text, flags); }

BOOL CMultiAccSetDlg::OnInitDialog() {
    CXTResizeDialog::OnInitDialog();
    m_pStore = GetAccountMgr();
    if (!m_pStore)
        return TRUE;
    // The template holds a placeholder whose rectangle, turned into client coordinates, becomes
    // that of the grid. The placeholder is then hidden, and without it no grid is made.
    if (CWnd* place = GetDlgItem(IDC_PLACE)) {
        CRect at;
        place->GetWindowRect(&at);
        ScreenToClient(&at);
        place->ShowWindow(SW_HIDE);
        m_pReport = std::make_unique<CDatReportCtrl>();
        if (!m_pReport->Create(this, IDC_REPORT, at, 32, 16, 74, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER))
            m_pReport.reset();
    }
    BuildColumns();
    m_strListed.Empty();
    for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDC_DELETE), static_cast<UINT>(IDC_ADD)})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(TRUE);
    FillRows();
    g_log.Write(kLogAccount, "Multi Account - OnInitDialog(): CMultiAccSetDlg Default ACC %s", m_strListed.GetString());
    SetDlgItemText(IDC_ADD, Text(kStrAdd));
    m_bChanged = FALSE;
    m_bClosing = FALSE;
    // Clears the flag that CMultiAccountDlg::Relogin sets.
    if (IFrameMgrServices* frames = GetFrameMgrServices())
        frames->SetReloginFlag(0);
    m_bIdle = TRUE;
    // The grid is tied to two opposite corners and so grows with the dialog. The input fields keep
    // to the bottom left and the Delete and OK buttons to the bottom right.
    if (m_pReport)
        SetResize(m_pReport.get(), SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);
    for (UINT id : {static_cast<UINT>(IDC_GROUP), static_cast<UINT>(IDC_UID_LABEL), static_cast<UINT>(IDC_PWD_LABEL),
                    static_cast<UINT>(IDC_UID), static_cast<UINT>(IDC_PWD), static_cast<UINT>(IDC_ADD)})
        SetResize(id, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT);
    SetResize(IDC_DELETE, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    SetResize(IDOK, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    return TRUE;
}

void CMultiAccSetDlg::BuildColumns() {
    if (!m_pReport)
        return;
    CCustomReportHeader::InitHeader(m_pReport.get(), kColumns, kColCount);
}

// Lists the UIDs that are both shown in the store (status bit 0) and held by the login entry.
// Without an entry the loop does not run and the grid ends up empty.
void CMultiAccSetDlg::FillRows() {
    if (!m_pReport || !m_pStore)
        return;
    m_pReport->GetRecords()->RemoveAll();
    m_strListed.Empty();
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(ActiveTSID());
    const CString mainUid = entry ? entry->MainUID() : CString();
    CDealMgr* deal = DealMgr();
    for (int i = 0; entry && i < m_pStore->GetUIDCount(); ++i) {
        CUIDItem* item = m_pStore->GetUIDItem(i);
        if (!item || !(item->GetStatus() & 1))
            continue;
        CTradeSvcUIDEntry* e = entry->FindUID(item->GetID());
        if (!e)
            continue;
        // Collected before the certificate query below, so the logged list can name a UID that
        // gets no row.
        m_strListed += " " + item->GetID();
        CString name = e->m_strDispUID;
        if (const int dash = name.Find('-'); dash >= 0)
            name = name.Mid(dash + 1);
        name.Trim();
        // A UID with accounts is listed once the service knows the
        // certificate record of its first account's market; the record
        // may say the UID has no certificate setting.
        BOOL certButton = TRUE;
        // A UID without accounts has no market to ask about, so it skips the query and keeps its
        // certificate button.
        if (!e->m_accounts.empty() && e->m_accounts.front()) {
            ITSObject* object = deal ? deal->GetTSObject(ActiveTSID().GetString()) : nullptr;
            if (!object)
                continue;
            VTP_CAINFO ca{};
            if (!object->GetCAInfo(e->m_accounts.front()->type, &ca, item->GetID().GetString()))
                continue;
            // The length is bounded by the field size, so a field filled to its end without a
            // terminator is not read past. An extra of "2" removes the button; an empty one or "1"
            // keeps it.
            const CString extra(ca.extra, static_cast<int>(strnlen(ca.extra, sizeof ca.extra)));
            certButton = extra.CompareNoCase("2") != 0;
        }
        // The main UID is listed but cannot be ticked for deletion.
        const BOOL selectable = item->GetID().CompareNoCase(mainUid) != 0;
        m_pReport->AddRecord(new CMultiAccSetRec(item->GetID(), name, selectable, certButton));
    }
    m_pReport->Populate();
    UpdateDeleteButton();
    m_pReport->RedrawWindow();
}

void CMultiAccSetDlg::UpdateDeleteButton() {
    BOOL any = FALSE;
    for (int i = 0; i < GetRowCount(); ++i)
        if (CMultiAccSetRec* row = GetRow(i); row && row->IsSelectable())
            any = TRUE;
    // Delete needs both a row that can be deleted and no login running. SetIdle therefore has to
    // set m_bIdle before it calls this method.
    if (CWnd* del = GetDlgItem(IDC_DELETE))
        del->EnableWindow(any && m_bIdle);
}

void CMultiAccSetDlg::SetIdle() {
    m_bIdle = TRUE;
    SetDlgItemText(IDC_ADD, Text(kStrAdd));
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(TRUE);
    UpdateDeleteButton();
}

// From here until SetIdle, a press of the Add button means abort, and OK and Delete are locked so
// that the store is not changed and the dialog not closed during the login.
void CMultiAccSetDlg::SetBusy() {
    m_bIdle = FALSE;
    SetDlgItemText(IDC_ADD, Text(kStrAbort));
    for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDC_DELETE)})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(FALSE);
}

void CMultiAccSetDlg::OnAddAccount() {
    // This branch can be reached because messages are still handled while VerifyUID runs in an
    // earlier call of this method. That outer call goes on after VerifyUID returns.
    if (!m_bIdle) {
        // Pressed again while the login of the UID runs: that login ends.
        SetIdle();
        if (m_pMgr && m_pMgr->GetTracker().GetPendingCount() > 0)
            m_pMgr->GetTracker().Abort(1);
        return;
    }
    if (!m_pStore || !m_pMgr)
        return;
    // Every return below must go through SetIdle first, or the next press would be taken for an
    // abort. The one exception is the return after the window is gone.
    SetBusy();
    CString uid, password;
    GetDlgItemText(IDC_UID, uid);
    GetDlgItemText(IDC_PWD, password);
    uid.Trim();
    // The UID is stored and compared in upper case, so " ab12 " becomes "AB12". The password is
    // trimmed but keeps its case.
    uid.MakeUpper();
    password.Trim();
    if (uid.IsEmpty()) {
        Show(Text(kStrNeedUID), MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* w = GetDlgItem(IDC_UID))
            w->SetFocus();
        SetIdle();
        return;
    }
    if (password.IsEmpty()) {
        Show(Text(kStrNeedPassword), MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* w = GetDlgItem(IDC_PWD))
            w->SetFocus();
        SetIdle();
        return;
    }
    auto clearBoxes = [this] {
        SetDlgItemText(IDC_UID, "");
        SetDlgItemText(IDC_PWD, "");
    };
    // A UID that is already there is turned away before any login is tried, which keeps it from
    // being added twice.
    if (m_pStore->HasUIDAccount(uid, 0)) {
        Show(Formatted(kStrListed, uid), MB_OK | MB_ICONINFORMATION);
        clearBoxes();
        SetIdle();
        return;
    }
    const int ok = m_pMgr->VerifyUID(ActiveTSID(), uid, password, m_hWnd);
    // The window may have been destroyed while the login ran, so no control may be touched after
    // this point without the test.
    if (!GetSafeHwnd())
        return;
    CString text;
    if (ok) {
        // The UID enters the store only after its login worked. The refill comes afterwards so
        // that the new row can appear, which also needs the UID in the login entry.
        m_pStore->AddUIDItem(uid, password);
        FillRows();
        text = Formatted(kStrAdded, uid);
        Show(text, MB_OK | MB_ICONINFORMATION);
        m_bChanged = TRUE;
    } else {
        // An empty error text shows no message, but the fields are still cleared and the dialog
        // still becomes idle.
        text = m_pMgr->GetLastErrorText();
        if (!text.IsEmpty())
            Show(text, MB_OK | MB_ICONEXCLAMATION);
    }
    password.Empty();
    clearBoxes();
    SetIdle();
    g_log.Write(kLogAccount, "Multi Account - OnAddAccount(): %s", text.GetString());
}

void CMultiAccSetDlg::OnDeleteAccount() {
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(ActiveTSID());
    if (!entry || !m_pStore)
        return;
    BOOL any = FALSE;
    // Rows stay in the grid while the store changes, so the indexes remain valid; FillRows
    // rebuilds the grid after the loop.
    for (int i = 0; i < GetRowCount(); ++i) {
        CMultiAccSetRec* row = GetRow(i);
        if (!row || !row->IsTicked() || !row->IsSelectable())
            continue;
        any = TRUE;
        const CString uid = row->GetUID();
        // A default must not name an account of a deleted UID. If the stock default is 123 and
        // this UID holds stock account 123, the default becomes empty, and
        // CMultiAccountDlg::FillRows later picks the first stock account it finds. This has to use
        // the login entry, as that is where the accounts are.
        if (CTradeSvcUIDEntry* e = entry->FindUID(uid)) {
            for (const auto& acc : e->m_accounts) {
                const char* type = acc ? DefaultTypeOfKind(acc->type) : nullptr;
                if (type && m_pStore->GetDefAcc(type) == CString(acc->tradeId))
                    m_pStore->SetDefAcc(type, "");
            }
        }
        m_pStore->DelUIDItem(uid);
        const CString text = Formatted(kStrDeleted, uid);
        Show(text, MB_OK | MB_ICONINFORMATION);
        g_log.Write(kLogAccount, "Multi Account - OnDeleteAccount(): %s", text.GetString());
        m_bChanged = TRUE;
    }
    if (!any)
        Show(Text(kStrNoneTicked), MB_OK | MB_ICONEXCLAMATION);
    FillRows();
}

void CMultiAccSetDlg::OnCertButton(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* action = reinterpret_cast<const DAT_NM_REPORTACTION*>(pNMHDR);
    auto* row = action && action->item.pRow ? dynamic_cast<CMultiAccSetRec*>(action->item.pRow->GetRecord()) : nullptr;
    if (row && action->nActionID == kActionCert && m_pStore) {
        // The UID and the market of its first stock, futures or overseas
        // account name the certificate setting asked for.
        m_strCertUID = row->GetUID();
        // Stays 0 when the UID has no account in the range tested below. That range test needs
        // VTP_ACC_STOCK to be the lowest and VTP_ACC_OVERSEAS the highest of the three kinds.
        m_nCertKind = 0;
        CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(ActiveTSID());
        if (CTradeSvcUIDEntry* e = entry ? entry->FindUID(row->GetUID()) : nullptr) {
            for (const auto& acc : e->m_accounts)
                if (acc && acc->type >= VTP_ACC_STOCK && acc->type <= VTP_ACC_OVERSEAS) {
                    m_nCertKind = acc->type;
                    break;
                }
        }
        // A nonzero result marks the store as changed, so that the caller saves it.
        if (m_pMgr && m_pMgr->SetUIDCertificate(m_strCertUID, m_nCertKind, this))
            m_bChanged = TRUE;
    }
    if (pResult)
        *pResult = 1;
}

void CMultiAccSetDlg::OnOK() {
    m_bClosing = TRUE;
    g_log.Write(kLogAccount, "Multi Account - OnOK(): CMultiAccSetDlg push OK");
    EndDialog(IDOK);
}

// Esc does not close the dialog; only OK does.
void CMultiAccSetDlg::OnCancel() {}

void CMultiAccSetDlg::OnClose() {
    // The close button has no effect until OnOK has set m_bClosing.
    if (m_bClosing)
        CXTResizeDialog::OnClose();
}

void CMultiAccSetDlg::OnDestroy() {
    // The records are removed while the grid window still exists, before the base class handles
    // the destruction.
    if (m_pReport && m_pReport->GetSafeHwnd())
        m_pReport->GetRecords()->RemoveAll();
    CXTResizeDialog::OnDestroy();
}

// ---- from the menu ------------------------------------------------------------------

int RunMultiAccountSetting(CMgrVT2* pMgr, CWnd* pOwner) {
    CDealMgr* deal = DealMgr();
    CAccountMgr* store = GetAccountMgr();
    const CString tsid = deal ? deal->GetActServiceTSID() : CString();
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(tsid);
    // Service, store, login entry and a live connection are all needed, because the dialog lists
    // UIDs from the entry and adds new ones by logging them in. A connection state of 0 counts as
    // not logged in.
    if (!pMgr || !store || !entry || pMgr->TradeConnState(pMgr->FindServiceIndex(tsid)) == 0) {
        qvShowMessageStr(pOwner ? pOwner->GetSafeHwnd() : nullptr, Text(kStrNotLoggedIn), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // Declared before the dialog, so it is destroyed only after the dialog object is gone.
    CSingleDBChecker gate;
    if (!gate.Check(pOwner))
        return 0;
    CMultiAccSetDlg dlg(pMgr, pOwner);
    const int result = static_cast<int>(dlg.DoModal());
    if (!dlg.IsChanged())
        return result;
    // The dialog has changed the store in memory only; this writes it before the logins and
    // logouts start.
    store->Save();
    // UIDs added are logged in now (their accounts join the service; a UID
    // whose password is not at hand is asked for it); UIDs deleted are
    // logged out.
    const HWND owner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
    for (int i = 0; i < store->GetUIDCount(); ++i) {
        CUIDItem* item = store->GetUIDItem(i);
        CTradeSvcUIDEntry* e = item ? entry->FindUID(item->GetID()) : nullptr;
        // A UID that the entry lacks, or holds without a login, is connected. The main UID is left
        // out, as its login is the one the service already runs on.
        if (item && (!e || !e->m_bLoggedIn) && item->GetID() != entry->MainUID())
            pMgr->ConnectUID(tsid, item->GetID(), item->GetPassword(), owner, 1);
    }
    // The UIDs are copied into a list first, so that ConnectUID is not called while the entry is
    // being walked by index.
    std::vector<CString> gone;
    for (int i = 0; i < entry->GetUIDCount(); ++i) {
        CTradeSvcUIDEntry* e = entry->GetUIDAt(i);
        // Picks what is logged in but no longer stored. With main UID M, logged-in UIDs M, B and
        // C, and a store holding only B, the list is just C.
        if (e && e->m_bLoggedIn && e->m_strUID != entry->MainUID() && !store->FindUIDItem(e->m_strUID))
            gone.push_back(e->m_strUID);
    }
    for (const CString& uid : gone)
        pMgr->ConnectUID(tsid, uid, CString(), owner, 0);
    return result;
}
