// The multi-account dialog and its password check.
#include "trade/connection/multiaccountdlg.h"

#include "common/frame/framemgrservices.h"
#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvreport/customheader.h"
#include "qvreport/datrecitem.h"
#include "qvreport/datreportcol.h"
#include "qvreport/datreportctrl.h"
#include "qvreport/reportdefs.h"
#include "qvtrade/dealmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "trade/connection/accountmgr.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/multiaccsetdlg.h"
#include "trade/connection/tradesvcloginreg.h"
#include "win32/afxwin.h"
#include "zirevu/dbchecker.h"
#include "zirevu/regconfig.h"

#include <algorithm>
#include <ctime>
#include <random>

namespace {

// Lists the accounts of the active trade service by UID and lets the user tick one default account
// per market, remove or add UIDs, and check stored passwords. The login registry says which
// accounts exist; the account store says which UIDs are shown and which accounts are defaults.
// Removals stay marks in the store until Confirm has checked the ticks, and Cancel takes the marks
// back. A confirmed change is saved and followed by a logout command. The password check reports
// through IsVerified, and its caller then saves or deletes the store file.
CQVLog g_log("CMultiAccount");
constexpr int kLogAccount = 64;
constexpr UINT kCmdLogout = 1941;

constexpr UINT kStrRemove = 47807;
constexpr UINT kStrStock = 47808;
constexpr UINT kStrFutOpt = 47809;
constexpr UINT kStrHK = 47814;
constexpr UINT kStrTwoStock = 47810;
constexpr UINT kStrTwoFutOpt = 47811;
constexpr UINT kStrTwoHK = 47815;
constexpr UINT kStrNoStock = 47812;
constexpr UINT kStrNoFutOpt = 47813;
constexpr UINT kStrNoHK = 47816;
constexpr UINT kStrRelogin = 47819;
constexpr UINT kStrNotLoggedIn = 47820;
constexpr UINT kStrWrongPassword = 60109;
constexpr UINT kStrTryAgain = 47784;
constexpr UINT kStrGivenUp = 47785;

constexpr int kCentre = DT_CENTER | DT_VCENTER;
constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kRemoveButtonWidth = 38;

using Rec = CMultiAccountRecord;
// A new column needs an entry here and an item at the same position in the CMultiAccountRecord
// constructor, because cells are looked up by column index.
const SorvikFieldReport kColumns[Rec::kColCount] = {
    {RUNTIME_CLASS(CDatReportCol), Rec::kColUID, 47801, 96, -1, 0, kCentre, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), Rec::kColName, 47802, 110, -1, 0, kCentre, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), Rec::kColDefault, 47803, 38, -1, 0, kCentre, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), Rec::kColMarket, 47804, 76, -1, 0, kCentre, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), Rec::kColAccount, 47805, 130, -1, 0, kLeft, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), Rec::kColRemove, 47806, 38, -1, 0, kCentre, 0, 1, 0},
};

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

CString FormattedCount(UINT id, DWORD count) {
    CString s;
    // The resource text is itself the format string, so it must hold a single integer conversion
    // to match the one argument.
    s.Format(Text(id).GetString(), static_cast<int>(count));
    return s;
}

// The three markets with a default account: their store type, login-registry
// kind, market text and messages (two ticked, none ticked).
struct Market {
    // The key for GetDefAcc and SetDefAcc. DefaultTypeOfKind in the setting dialog returns the
    // same letters, so both have to change together.
    const char* type;
    int kind;
    UINT text;
    UINT twoDefaults;
    UINT noDefault;
    const char* logName;
};
// The position in this table is also the index into the three-element arrays of FillRows and
// Confirm, so the order must match m_strDefStock, m_strDefFutOpt, m_strDefHK. An account of kind
// VTP_ACC_FUTOPT, for example, gives market - kMarkets == 1 and is compared with m_strDefFutOpt.
const Market kMarkets[] = {
    {"S", VTP_ACC_STOCK, kStrStock, kStrTwoStock, kStrNoStock, "stock"},
    {"F", VTP_ACC_FUTOPT, kStrFutOpt, kStrTwoFutOpt, kStrNoFutOpt, "futopt"},
    {"H", VTP_ACC_OVERSEAS, kStrHK, kStrTwoHK, kStrNoHK, "HK"},
};

// The result points into kMarkets, so callers can subtract the table to get the market index.
// Other kinds give nullptr; their accounts are listed without a market text and take no part in
// the defaults.
const Market* MarketOfKind(int kind) {
    for (const Market& m : kMarkets)
        if (m.kind == kind)
            return &m;
    return nullptr;
}

CString ActiveTSID() {
    CDealMgr* deal = DealMgr();
    return deal ? deal->GetActServiceTSID() : CString();
}

CTradeSvcLoginEntry* ActiveEntry() { return GetTradeSvcLoginRegistry().FindByServiceID(ActiveTSID()); }

// The UIDs the dialog shows, in order: the main UID first, then the store's
// other UIDs; only those shown (status bit 0) that the login entry holds.
std::vector<CTradeSvcUIDEntry*> ShownUIDs(CTradeSvcLoginEntry* entry, CAccountMgr* store) {
    std::vector<CTradeSvcUIDEntry*> out;
    if (!entry || !store)
        return out;
    const CString mainUid = entry->MainUID();
    // A UID without a store item counts as shown, which lets the main UID be listed even when the
    // store does not hold it.
    auto shown = [&](const CString& uid) {
        CUIDItem* item = store->FindUIDItem(uid);
        return !item || (item->GetStatus() & 1);
    };
    if (CTradeSvcUIDEntry* e = entry->FindUID(mainUid); e && shown(mainUid))
        out.push_back(e);
    // The main UID was handled above and is skipped here, ignoring case, so that it is not listed
    // twice. With main UID M and a store of B (status 1), M (status 1) and C (status 2), all held
    // by the entry, the result is M, B: C drops out because 2 & 1 is 0.
    for (int i = 0; i < store->GetUIDCount(); ++i) {
        CUIDItem* item = store->GetUIDItem(i);
        if (!item || item->GetID().CompareNoCase(mainUid) == 0 || !(item->GetStatus() & 1))
            continue;
        if (CTradeSvcUIDEntry* e = entry->FindUID(item->GetID()))
            out.push_back(e);
    }
    return out;
}

// The name a UID is shown with: the text after the first "-" of its display
// UID; a display UID without one gives the name the broker gave its accounts.
CString NameOfUID(const CTradeSvcUIDEntry& e) {
    // "U01-Main" has its dash at 3, so Mid(4) gives "Main". A dash at the very end still counts:
    // "U01-" gives an empty name, and the account names below are not tried.
    if (const int dash = e.m_strDispUID.Find('-'); dash >= 0)
        return e.m_strDispUID.Mid(dash + 1);
    for (const auto& acc : e.m_accounts)
        if (acc && acc->message[0])
            return CString(acc->message);
    return CString();
}

// The first account of a market kind among a UID's accounts; "" when none.
CString FirstAccountOfKind(const CTradeSvcUIDEntry* e, int kind) {
    // A null entry is accepted, so callers can pass the result of FindUID without testing it.
    if (e)
        for (const auto& acc : e->m_accounts)
            if (acc && acc->type == kind)
                return CString(acc->tradeId);
    return CString();
}

}  // namespace

// ---- the rows ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMultiData, CXTPReportRecord)

CMultiData::CMultiData(const CString& uid, const CString& name, int isDefault, const CString& market,
                       const CString& account, int removable)
    : m_strUID(uid), m_strName(name), m_nDefault(isDefault), m_strMarket(market), m_strAccount(account),
      m_nRemovable(removable) {}

IMPLEMENT_DYNAMIC(CMultiAccountRecord, CMultiData)

CMultiAccountRecord::CMultiAccountRecord(const CString& uid, const CString& name, int isDefault, const CString& market,
                                         const CString& account, int removable)
    : CMultiData(uid, name, isDefault, market, account, removable) {
    // Items go in by column order, since GetItem(kColDefault) finds the check box by its index.
    // The record owns the items it is given.
    AddItem(new CXTPReportRecordItemText(uid));
    AddItem(new CXTPReportRecordItemText(name));
    auto* check = new CDatRecItemCheck(isDefault != 0, "");
    check->SetEditable(TRUE);
    AddItem(check);
    AddItem(new CXTPReportRecordItemText(market));
    AddItem(new CXTPReportRecordItemText(account));
    // The button comes last, so a row without it is one item shorter and the indexes of the other
    // cells stay the same.
    if (removable) {
        auto* actions = new CActionTextArgs;
        actions->Add(new CTextArgs(kActionRemove, kStrRemove));
        AddItem(new CDatRecItemButtonText(actions, kRemoveButtonWidth));
    }
}

BOOL CMultiAccountRecord::IsTicked() const {
    CXTPReportRecordItem* item = GetItem(kColDefault);
    return item && item->IsChecked();
}

void CMultiAccountRecord::SetTicked(BOOL ticked) {
    if (CXTPReportRecordItem* item = GetItem(kColDefault))
        item->SetChecked(ticked);
}

// ---- the multi-account dialog ------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMultiAccountDlg, CDialog)

BEGIN_MESSAGE_MAP(CMultiAccountDlg, CDialog)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_COMMAND(CMultiAccountDlg::IDC_ADD, OnAddButton)
    ON_COMMAND(CMultiAccountDlg::IDC_VERIFY, OnVerifyButton)
    ON_NOTIFY(DAT_NM_ACTIONCLICK, CMultiAccountDlg::IDC_REPORT, OnRowAction)
END_MESSAGE_MAP()

CMultiAccountDlg::CMultiAccountDlg(CMgrVT2* pMgr, CWnd* pParent)
    : CDialog(kMultiAccountDlgTemplate, pParent), m_pMgr(pMgr) {}

// Defaulted here, where CDatReportCtrl is a complete type, so that m_pReport can delete it.
CMultiAccountDlg::~CMultiAccountDlg() = default;

// The grid gets a token size here because the template's controls do not exist yet during
// WM_CREATE; OnInitDialog moves it into place. If the grid cannot be created the dialog still
// opens, which is why the other methods test m_pReport.
int CMultiAccountDlg::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pReport = std::make_unique<CDatReportCtrl>();
    if (!m_pReport->Create(this, IDC_REPORT, CRect(0, 0, 10, 10), 32, 16, 74,
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER))
        m_pReport.reset();
    return 0;
}

int CMultiAccountDlg::GetRowCount() const {
    CXTPReportRecords* records = m_pReport && m_pReport->GetSafeHwnd() ? m_pReport->GetRecords() : nullptr;
    return records ? records->GetCount() : 0;
}

// The index is that of the record, not of a visible row. Null for an index past the end is what
// stops the loop in RemoveUIDOfRow.
CMultiAccountRecord* CMultiAccountDlg::GetRow(int index) const {
    if (index < 0 || index >= GetRowCount())
        return nullptr;
    return dynamic_cast<CMultiAccountRecord*>(m_pReport->GetRecords()->GetAt(index));
}

BOOL CMultiAccountDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_pStore = GetAccountMgr();
    // The grid fills the room between the top buttons and OK.
    CWnd* add = GetDlgItem(IDC_ADD);
    CWnd* ok = GetDlgItem(IDOK);
    if (m_pReport && add && ok) {
        CRect client, top, bottom;
        GetClientRect(&client);
        add->GetWindowRect(&top);
        ScreenToClient(&top);
        ok->GetWindowRect(&bottom);
        ScreenToClient(&bottom);
        m_pReport->MoveWindow(CRect(client.left + 10, top.bottom + 5, client.right - 11, bottom.top - 5));
    }
    BuildColumns();
    if (m_pReport)
        m_pReport->GetRecords()->RemoveAll();
    FillRows();
    g_log.Write(kLogAccount, "Multi Account - OnInitDialog(): CMultiAccount Default Stock %s, FutOpt %s, HK %s",
                m_strDefStock.GetString(), m_strDefFutOpt.GetString(), m_strDefHK.GetString());
    // Reset after FillRows, which raises m_bChanged when it fills in a missing default. Merely
    // opening the dialog and pressing OK therefore does not cause a save and logout.
    m_bChanged = FALSE;
    m_bClosing = FALSE;
    return TRUE;
}

void CMultiAccountDlg::BuildColumns() {
    if (m_pReport)
        CCustomReportHeader::InitHeader(m_pReport.get(), kColumns, Rec::kColCount);
}

void CMultiAccountDlg::FillRows() {
    if (!m_pStore)
        return;
    // A store without its digest must have its passwords checked before
    // further UIDs are added.
    const BOOL mustVerify = m_pStore->GetErrorCode() == CAccountMgr::kErrNoInfo && m_pStore->GetUIDCount() > 1;
    // The two buttons are alternatives: Add is locked while Verify is visible. They are set before
    // the grid is tested, so they are right even without a grid.
    if (CWnd* add = GetDlgItem(IDC_ADD))
        add->EnableWindow(!mustVerify);
    if (CWnd* verify = GetDlgItem(IDC_VERIFY))
        verify->ShowWindow(mustVerify ? SW_SHOW : SW_HIDE);
    if (!m_pReport)
        return;
    m_pReport->GetRecords()->RemoveAll();
    CTradeSvcLoginEntry* entry = ActiveEntry();
    if (!entry) {
        m_pReport->Populate();
        return;
    }
    const CString mainUid = entry->MainUID();
    // A market without a default takes its first account: the main UID's,
    // else that of the store's other UIDs in store order.
    CString* shownDefaults[] = {&m_strDefStock, &m_strDefFutOpt, &m_strDefHK};
    for (int m = 0; m < 3; ++m) {
        const Market& market = kMarkets[m];
        // Say the overseas default is empty, the main UID and the next stored UID have no such
        // account, and the one after has account 900. The inner loop ends at 900 because def is no
        // longer empty, and 900 goes both into the store and into m_strDefHK.
        CString def = m_pStore->GetDefAcc(market.type);
        if (def.IsEmpty()) {
            def = FirstAccountOfKind(entry->FindUID(mainUid), market.kind);
            for (int i = 0; def.IsEmpty() && i < m_pStore->GetUIDCount(); ++i) {
                CUIDItem* item = m_pStore->GetUIDItem(i);
                if (item && item->GetID() != mainUid)
                    def = FirstAccountOfKind(entry->FindUID(item->GetID()), market.kind);
            }
            if (!def.IsEmpty()) {
                m_pStore->SetDefAcc(market.type, def);
                m_bChanged = TRUE;
            }
        }
        *shownDefaults[m] = def;
    }
    // Each account gets a row, but only the first row of a UID carries the UID, its name and,
    // unless it is the main UID, the Remove button. RemoveUIDOfRow relies on the empty UID cells
    // to find where a UID ends. A UID without accounts gets no row.
    for (CTradeSvcUIDEntry* e : ShownUIDs(entry, m_pStore)) {
        const CString name = NameOfUID(*e);
        const BOOL isMain = e->m_strUID == mainUid;
        BOOL first = TRUE;
        for (const auto& acc : e->m_accounts) {
            if (!acc)
                continue;
            const Market* market = MarketOfKind(acc->type);
            const CString id(acc->tradeId);
            const int isDefault = market && id == *shownDefaults[market - kMarkets] ? 1 : 0;
            m_pReport->AddRecord(new CMultiAccountRecord(first ? e->m_strUID : CString(), first ? name : CString(),
                                                         isDefault, market ? Text(market->text) : CString(), id,
                                                         first && !isMain ? 1 : 0));
            first = FALSE;
        }
    }
    m_pReport->Populate();
    m_pReport->RedrawWindow();
}

void CMultiAccountDlg::OnRowAction(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* nm = reinterpret_cast<DAT_NM_REPORTACTION*>(pNMHDR);
    *pResult = 0;
    if (!nm || nm->nActionID != Rec::kActionRemove || !nm->item.pRow || !nm->item.pRow->GetRecord())
        return;
    // GetRow and RemoveAt work on the record list, whose order need not be the displayed one, so
    // the record's own index is passed.
    RemoveUIDOfRow(nm->item.pRow->GetRecord()->GetIndex());
    *pResult = 1;
}

// Takes a UID out of the grid and only marks it in the store; the deletion is left to Confirm.
// Rows without a button, those of the main UID and the later rows of other UIDs, are refused.
void CMultiAccountDlg::RemoveUIDOfRow(int index) {
    CMultiAccountRecord* row = GetRow(index);
    if (!row || !row->m_nRemovable || row->m_strUID.IsEmpty())
        return;
    const CString uid = row->m_strUID;
    m_removed.push_back(uid);
    // Status 2 has bit 0 clear, so ShownUIDs leaves the UID out when the grid is refilled, while
    // the item stays in the store for OnCancel to restore.
    for (int i = 0; m_pStore && i < m_pStore->GetUIDCount(); ++i)
        if (CUIDItem* item = m_pStore->GetUIDItem(i); item && item->GetID() == uid)
            item->SetStatus(2);
    // The UID's first row, then the rest of its accounts.
    CXTPReportRecords* records = m_pReport->GetRecords();
    records->RemoveAt(index);
    // The rows move up after each removal, so the index stays put. With UID cells A, "", B, "", C
    // and index 2, B goes first, then the empty row now at 2, and C at 2 ends the loop.
    while (CMultiAccountRecord* next = GetRow(index)) {
        if (!next->m_strUID.IsEmpty())
            break;
        records->RemoveAt(index);
    }
    m_pReport->Populate();
    m_pReport->RedrawWindow();
}

// Status 1 sets the shown bit again for the UIDs marked in this dialog. Their items still exist,
// because Confirm alone deletes them and empties m_removed when it does.
void CMultiAccountDlg::OnCancel() {
    for (const CString& uid : m_removed)
        for (int i = 0; m_pStore && i < m_pStore->GetUIDCount(); ++i)
            if (CUIDItem* item = m_pStore->GetUIDItem(i); item && item->GetID() == uid)
                item->SetStatus(1);
    m_removed.clear();
    g_log.Write(kLogAccount, "Multi Account - OnCancel(): CMultiAccount User push cancel");
    m_bClosing = TRUE;
    EndDialog(IDCANCEL);
}

// WM_CLOSE is ignored until a handler has set m_bClosing, so the dialog ends through OK, Cancel or
// the password check.
void CMultiAccountDlg::OnClose() {
    if (m_bClosing)
        CDialog::OnClose();
}

void CMultiAccountDlg::OnOK() { Confirm(); }

// Runs all checks first, each of which can return FALSE with the dialog open and the pending
// removals intact, and only then changes the store. New checks belong above the first DelUIDItem,
// or a refused OK would leave the store half changed.
BOOL CMultiAccountDlg::Confirm() {
    // One ticked default per market.
    CString chosen[3];
    BOOL found[3] = {FALSE, FALSE, FALSE};
    const CString shown[3] = {m_strDefStock, m_strDefFutOpt, m_strDefHK};
    for (int i = 0; i < GetRowCount(); ++i) {
        CMultiAccountRecord* row = GetRow(i);
        if (!row || !row->IsTicked())
            continue;
        for (int m = 0; m < 3; ++m) {
            // The market is recognised by its displayed text, so the three texts must differ. A
            // ticked row with another text is passed over.
            if (row->m_strMarket != Text(kMarkets[m].text))
                continue;
            if (found[m]) {
                qvShowMessageStr(m_hWnd, Text(kMarkets[m].twoDefaults), MB_OK | MB_ICONEXCLAMATION);
                return FALSE;
            }
            found[m] = TRUE;
            chosen[m] = row->m_strAccount;
            // Compared with the defaults found when the rows were last filled, so ticking the same
            // account again is no change.
            if (chosen[m] != shown[m]) {
                m_bChanged = TRUE;
                g_log.Write(kLogAccount, "Multi Account - OnOK(): CMultiAccount Default %s acc change to %s",
                            kMarkets[m].logName, chosen[m].GetString());
            }
        }
    }
    CTradeSvcLoginEntry* entry = ActiveEntry();
    if (!entry || !m_pStore)
        return FALSE;
    // Every market that keeps accounts keeps a default.
    auto removed = [&](const CString& uid) {
        return std::any_of(m_removed.begin(), m_removed.end(), [&](const CString& r) { return r == uid; });
    };
    BOOL held[3] = {FALSE, FALSE, FALSE};
    auto note = [&](const CTradeSvcUIDEntry* e) {
        if (e)
            for (const auto& acc : e->m_accounts)
                if (const Market* market = acc ? MarketOfKind(acc->type) : nullptr)
                    held[market - kMarkets] = TRUE;
    };
    // The main UID is noted on its own because the store need not list it. If the store does,
    // noting it twice does no harm, as held is only ever raised.
    note(entry->FindUID(entry->MainUID()));
    for (int i = 0; i < m_pStore->GetUIDCount(); ++i)
        if (CUIDItem* item = m_pStore->GetUIDItem(i); item && !removed(item->GetID()))
            note(entry->FindUID(item->GetID()));
    for (int m = 0; m < 3; ++m)
        if (held[m] && !found[m]) {
            qvShowMessageStr(m_hWnd, Text(kMarkets[m].noDefault), MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
    for (const CString& uid : m_removed) {
        g_log.Write(kLogAccount, "Multi Account - OnOK(): CMultiAccount Delete UID %s", uid.GetString());
        m_pStore->DelUIDItem(uid);
        m_bChanged = TRUE;
    }
    m_removed.clear();
    // If a removed UID had the only overseas accounts, held[2] is FALSE, no tick is demanded, and
    // the empty chosen[2] clears that market's default here.
    for (int m = 0; m < 3; ++m)
        m_pStore->SetDefAcc(kMarkets[m].type, chosen[m]);
    m_bClosing = TRUE;
    // The window lives until this handler returns, so it can still own the message below.
    EndDialog(IDOK);
    if (m_bChanged) {
        m_pStore->Save();
        g_log.Write(kLogAccount, "Multi Account - OnOK(): CMultiAccount Save update info. Logout.");
        qvShowMessageStr(m_hWnd, Text(kStrRelogin), MB_OK | MB_ICONINFORMATION);
        Relogin();
    }
    return TRUE;
}

// The flag is raised before the command is queued, so it is set by the time the command is
// handled. Posting instead of sending lets the calling handler finish first.
void CMultiAccountDlg::Relogin() {
    if (IFrameMgrServices* frames = GetFrameMgrServices()) {
        frames->SetReloginFlag(1);
        frames->GetFrameMgrWnd()->PostMessage(WM_COMMAND, kCmdLogout, 0);
    }
}

void CMultiAccountDlg::OnAddButton() {
    if (!m_pStore)
        return;
    CMultiAccSetDlg dlg(m_pMgr, this);
    if (dlg.DoModal() != IDOK)
        return;
    const BOOL changed = dlg.IsChanged();
    if (changed) {
        m_pStore->Save();
        g_log.Write(kLogAccount, "Multi Account - OnAddButton(): Save update info");
        // Reading the store back makes FillRows work on what the file holds.
        m_pStore->Load(GetQvcPathMgr().GetUserDataDir());
    }
    if (m_pReport)
        m_pReport->GetRecords()->RemoveAll();
    FillRows();
    if (changed) {
        // A changed UID list goes the same way as OK. If Confirm refuses, the dialog stays open
        // and m_bChanged makes the next successful OK save and log out.
        m_bChanged = TRUE;
        Confirm();
    }
}

void CMultiAccountDlg::OnVerifyButton() {
    if (!m_pStore)
        return;
    CMultiAccountVerifyDlg dlg(m_pStore, this);
    // IDOK means that the check has ended, not that it was passed: giving up after too many
    // failures also closes with IDOK, and IsVerified tells the two apart. Any other result leaves
    // the store and its file alone.
    if (dlg.DoModal() != IDOK)
        return;
    if (dlg.IsVerified()) {
        m_pStore->Save();
        CMultiAccountVerifyDlg::SetFailureCount(0);
        g_log.Write(kLogAccount, "Multi Account - OnVertifyButton(): CMultiAccount Vertify success. Logout.");
        qvShowMessageStr(m_hWnd, Text(kStrRelogin), MB_OK | MB_ICONINFORMATION);
    } else {
        m_pStore->RemoveFile();
        g_log.Write(kLogAccount,
                    "Multi Account - OnVertifyButton(): CMultiAccount Vertify fail. Delete XML File. Logout.");
    }
    m_bClosing = TRUE;
    EndDialog(IDOK);
    Relogin();
}

// ---- the password check ------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMultiAccountVerifyDlg, CDialog)

BEGIN_MESSAGE_MAP(CMultiAccountVerifyDlg, CDialog)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CMultiAccountVerifyDlg::CMultiAccountVerifyDlg(CAccountMgr* pStore, CWnd* pParent)
    : CDialog(kMultiAccountVerifyDlgTemplate, pParent), m_pStore(pStore) {}

DWORD CMultiAccountVerifyDlg::GetFailureCount() {
    DWORD count = 0;
    // The count is kept in the registry, so failed tries add up over several dialogs and program
    // runs. A value that cannot be read counts as 0.
    if (!CQvcRegMgr(KEY_READ).GetProfileDword("Settings", "MultiAccountError", &count))
        count = 0;
    return count;
}

void CMultiAccountVerifyDlg::SetFailureCount(DWORD count) {
    CQvcRegMgr(KEY_WRITE).WriteProfileDword("Settings", "MultiAccountError", count);
}

BOOL CMultiAccountVerifyDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Holds positions in the loaded UID list, not UIDs. OnOK looks them up again, so that list
    // must not change while the dialog is open.
    m_asked.clear();
    const int count = m_pStore ? m_pStore->GetLoadedUIDCount() : 0;
    // With few UIDs, all but the first are asked: two loaded UIDs give just position 1, and
    // kMaxAsked + 1 of them fill all kMaxAsked fields.
    if (count >= 2 && count <= kMaxAsked + 1) {
        for (int pos = 1; pos < count; ++pos)
            m_asked.push_back(pos);
    } else if (count > kMaxAsked + 1) {
        // Three different stored UIDs, never the first. The generator is
        // seeded once, so that the draws within one second differ.
        std::mt19937 draw(static_cast<unsigned>(std::time(nullptr)));
        std::uniform_int_distribution<int> position(0, count - 1);
        // More than kMaxAsked positions other than 0 exist here, so enough different ones can be
        // found. Draws of 4, 0, 4, 2 keep 4 and 2 and throw away the 0 and the repeat.
        while (static_cast<int>(m_asked.size()) < kMaxAsked) {
            const int pos = position(draw);
            if (pos != 0 && std::find(m_asked.begin(), m_asked.end(), pos) == m_asked.end())
                m_asked.push_back(pos);
        }
        std::sort(m_asked.begin(), m_asked.end());
    }
    // Field pair n belongs to m_asked[n], so the label and password controls need consecutive ids
    // counting up from their FIRST constants.
    for (int n = 0; n < static_cast<int>(m_asked.size()); ++n) {
        CUIDItem* item = m_pStore->GetLoadedUIDItem(m_asked[static_cast<size_t>(n)]);
        SetDlgItemText(IDC_UID_FIRST + n, item ? item->GetID() : CString());
        for (UINT id : {IDC_UID_FIRST + n, IDC_PWD_FIRST + n})
            if (CWnd* w = GetDlgItem(static_cast<int>(id)))
                w->ShowWindow(SW_SHOW);
    }
    if (!m_asked.empty())
        if (CWnd* first = GetDlgItem(IDC_PWD_FIRST)) {
            first->SetFocus();
            // FALSE tells the framework that the focus has been set; TRUE would let it move the
            // focus to its own choice.
            return FALSE;
        }
    return TRUE;
}

// Tests all asked passwords before reporting, so that one message names each UID that failed.
void CMultiAccountVerifyDlg::OnOK() {
    m_bVerified = TRUE;
    for (int n = 0; n < static_cast<int>(m_asked.size()); ++n) {
        CUIDItem* item = m_pStore ? m_pStore->GetLoadedUIDItem(m_asked[static_cast<size_t>(n)]) : nullptr;
        CString typed;
        GetDlgItemText(IDC_PWD_FIRST + n, typed);
        if (!item || typed != item->GetPassword())
            m_strError += (item ? item->GetID() : CString()) + " " + Text(kStrWrongPassword) + "\n";
        typed.Empty();
    }
    if (m_strError.IsEmpty()) {
        m_bClosing = TRUE;
        EndDialog(IDOK);
        return;
    }
    m_bVerified = FALSE;
    DWORD count = GetFailureCount();
    g_log.Write(kLogAccount, "Multi Account - OnOK(): CMultiAccountVertify Vertify fail count %d.",
                static_cast<int>(count));
    // The stored number covers earlier failures only. With 0 stored, the log shows 0, the message
    // shows 1, and 1 is written back if the limit is not reached.
    ++count;
    if (count >= kMaxFailures) {
        qvShowMessageStr(m_hWnd, m_strError + FormattedCount(kStrGivenUp, count), MB_OK | MB_ICONSTOP);
        // Giving up clears the count for a later check and closes with m_bVerified FALSE, on which
        // OnVerifyButton deletes the store file.
        SetFailureCount(0);
        m_bClosing = TRUE;
        EndDialog(IDOK);
        return;
    }
    qvShowMessageStr(m_hWnd, m_strError + FormattedCount(kStrTryAgain, count), MB_OK | MB_ICONEXCLAMATION);
    SetFailureCount(count);
    // Text left here would make the next try fail even with the right passwords, since OnOK judges
    // by whether this string is empty.
    m_strError.Empty();
}

void CMultiAccountVerifyDlg::OnClose() {
    if (m_bClosing)
        CDialog::OnClose();
}

// ---- from the menu ----------------------------------------------------------------------

int RunMultiAccountDialog(CMgrVT2* pMgr, CWnd* pOwner) {
    const CString tsid = ActiveTSID();
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(tsid);
    if (!pMgr || !GetAccountMgr() || !entry || pMgr->TradeConnState(pMgr->FindServiceIndex(tsid)) == 0) {
        qvShowMessageStr(pOwner ? pOwner->GetSafeHwnd() : nullptr, Text(kStrNotLoggedIn), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // Declared before the dialog, so it is destroyed only after the dialog object is gone.
    CSingleDBChecker gate;
    if (!gate.Check(pOwner))
        return 0;
    CMultiAccountDlg dlg(pMgr, pOwner);
    return static_cast<int>(dlg.DoModal());
}
