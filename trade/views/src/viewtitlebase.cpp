// The titled query view base: accounts, enabling, and the query cycle.
#include "trade/views/viewtitlebase.h"

#include "trade/views/layoututil.h"

#include "common/base/appwnd.h"
#include "qvlog/qvlogmgr.h"
#include "qvreport/qvreport.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/tradecolor.h"
#include "qvtradeproxy/tradeproxy.h"
#include "qvtradeview/datviewinterface.h"
#include "qvs/qvsapi.h"
#include "trade/connection/itradepage.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"

#include <cstdlib>
#include <ctime>
#include <cstring>

// Adds an account selector, date limits and a cancellable query to the footer view. EnableDeal
// fills the selector when the service connects, and empties it and stops the query when it goes.
// StartQuery has derived code make the requests; answers then pass in two steps, from
// OnRequestDone, which marks them, to OnEvalResult, which reads the result and hands it to the
// hooks. m_pending holds the counted references and m_ids the numbers by which messages name a
// request, so a late message for a dropped request simply finds nothing. A query ends through
// EndQueryIfIdle, or early through StopQueryWait on timeout, hiding, disabling or destruction.
IMPLEMENT_DYNCREATE(CViewStrategyTitleBase, CViewStrategyBaseFooter)

BEGIN_MESSAGE_MAP(CViewStrategyTitleBase, CViewStrategyBaseFooter)
    ON_WM_CREATE()
    ON_CONTROL(CBN_SELCHANGE, kTradeViewAccountId, OnAccountSelChange)
    ON_WM_TIMER()
    ON_WM_SHOWWINDOW()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_TRADEVIEW_REQUEST_DONE, OnRequestDone)
    ON_MESSAGE(WM_TRADEVIEW_EVAL_RESULT, OnEvalResult)
    ON_NOTIFY(DTN_DROPDOWN, kTradeViewDateFromId, OnDateDropDown)
    ON_NOTIFY(DTN_DROPDOWN, kTradeViewDateToId, OnDateDropDown)
END_MESSAGE_MAP()

namespace {

constexpr LPCTSTR kLogClass = "CViewStrategyTitleBase";
constexpr LPCTSTR kQueryProcess = "Query";

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// The same two states that CViewStrategyBaseFooter::OnInitialUpdate treats as connected.
bool IsConnected(int state) { return state == 2 || state == 3; }

// What the selector and the account-name label show for an account.
CString DisplayText(const AccInfo& account) {
    CString text = account.account;
    if (!account.text2.IsEmpty())
        text += " " + account.text2;
    return text;
}

} // namespace

CViewStrategyTitleBase::CViewStrategyTitleBase() = default;

CViewStrategyTitleBase::CViewStrategyTitleBase(UINT nIDTemplate) : CViewStrategyBaseFooter(nIDTemplate) {}

// Releases the requests still held, without cancelling or logging. That is the work of OnDestroy,
// which runs while the window still exists.
CViewStrategyTitleBase::~CViewStrategyTitleBase() { ClearPendingRequests(); }

void CViewStrategyTitleBase::DoDataExchange(CDataExchange* pDX) {
    CViewStrategyBaseFooter::DoDataExchange(pDX);
    // Attached once, and only if the form has the control; DDX_Control would fail on a template
    // without it. Other methods therefore test m_hWnd before they use these members.
    if (!m_stCaption.m_hWnd && GetDlgItem(kTradeViewCaptionId))
        DDX_Control(pDX, kTradeViewCaptionId, m_stCaption);
    if (!m_cbAccount.m_hWnd && GetDlgItem(kTradeViewAccountId))
        DDX_Control(pDX, kTradeViewAccountId, m_cbAccount);
}

int CViewStrategyTitleBase::OnCreate(LPCREATESTRUCT lpcs) {
    if (CViewStrategyBaseFooter::OnCreate(lpcs) == -1)
        return -1;
    m_stCaption.SetTextColors(GetColor(VTC_VIEW_TITLE), 0);
    m_stAccountName.SetTextColors(GetColor(VTC_VIEW_ACCOUNT), 0);
    m_stStatus.SetTextColors(GetColor(VTC_LABEL_ON_BLACK), 0);
    m_btnQuery.SetXButtonStyle(BS_XT_WINXP_COMPAT | BS_XT_SHOWFOCUS, FALSE);
    m_strQuerying = LoadText(37459);
    return 0;
}

void CViewStrategyTitleBase::OnInitialUpdate() {
    // Comes first, because it calls EnableDeal, and the account row and date ranges are then set
    // on a filled form.
    CViewStrategyBaseFooter::OnInitialUpdate();
    SetLabelText(m_stCaption, m_strCaption);
    ShowAccountRow(IsIndicatorEnabled());
    InitDateRange();
}

// ---- title row ---------------------------------------------------------------------

void CViewStrategyTitleBase::SetLabelText(CColorStatic& label, LPCTSTR lpszText) {
    if (!label.m_hWnd)
        return;
    label.SetTextAndRepaintParent(lpszText);
    // The transparent label paints again once the parent has painted under it
    // (a parent clipping its children leaves the label's place unpainted).
    label.Invalidate(FALSE);
}

void CViewStrategyTitleBase::ShowAccountRow(BOOL bShow) {
    // The caption's enabled state records whether the row is showing. A call that asks for the
    // present state must stop here, or the form would be shifted a second time.
    if (!m_stCaption.m_hWnd || (m_stCaption.IsWindowEnabled() != FALSE) == (bShow != FALSE))
        return;
    CRect rc;
    m_stCaption.GetWindowRect(&rc);
    for (CColorStatic* label : {&m_stCaption, &m_stAccountName}) {
        if (!label->m_hWnd)
            continue;
        label->EnableWindow(bShow);
        label->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    }
    // Hiding a caption 24 high gives -24 and moves the children up; showing it again gives 24 and
    // brings them back.
    m_nRowShift = bShow ? rc.Height() : -rc.Height();
    // Walks the direct children, hidden labels included, so that they return to their old places
    // when the row is shown again.
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        CRect at;
        child->GetWindowRect(&at);
        ScreenToClient(&at);
        child->SetWindowPos(nullptr, at.left, at.top + m_nRowShift, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

DWORD CViewStrategyTitleBase::GetReportNotifyMask(int nKind, LPCTSTR lpszCode) const {
    if (!m_pConfig || !lpszCode)
        return 0;
    // Takes up to two characters of the code as a number, so "07X" asks for 7 and an empty code
    // for 0. The third element stays zero and ends the string for atoi.
    char digits[3] = {};
    for (int i = 0; i < 2 && lpszCode[i]; ++i)
        digits[i] = lpszCode[i];
    return m_pConfig->GetActReportFlags(nKind, std::atoi(digits));
}

// Kinds 2 and 3 have a remembered account of their own; the remaining kinds share one.
CString CViewStrategyTitleBase::GetLastViewTradeID(int nKind) {
    if (nKind == 2)
        return CDealMgr::strViewAccLastTradeIDFutOpt;
    if (nKind == 3)
        return CDealMgr::strViewAccLastTradeIDHK;
    return CDealMgr::strViewAccLastTradeID;
}

// Counts in whole months and limits the day to the length of the target month. One month before 31
// March 2024: 2024 * 12 + 2 - 1 = 24289, which is year 2024, month 2, and day 31 becomes 29. The
// result is at midnight. A negative count or a year before 1970 gives FALSE.
BOOL CViewStrategyTitleBase::CalcMonthAgo(int nMonths, const CTime& from, CTime& result) {
    if (nMonths < 0)
        return FALSE;
    const int total = from.GetYear() * 12 + (from.GetMonth() - 1) - nMonths;
    const int year = total / 12, month = total % 12 + 1;
    if (year < 1970)
        return FALSE;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    const int day = from.GetDay() < last ? from.GetDay() : last;
    result = CTime(year, month, day, 0, 0, 0);
    return result.GetTime() >= 0;
}

void CViewStrategyTitleBase::InitDateRange() {
    if (!m_pConfig)
        return;
    // The low 16 bits of the footer number select the setting. A value of -1 leaves the pickers
    // without a range.
    const int months = m_pConfig->GetViewSettingValue(static_cast<WORD>(m_dwFooterID), 1);
    if (months == -1)
        return;
    const CTime now = CTime::GetCurrentTime();
    for (UINT id : {kTradeViewDateFromId, kTradeViewDateToId}) {
        HWND picker = ::GetDlgItem(GetSafeHwnd(), static_cast<int>(id));
        CTime first;
        if (!picker || !CalcMonthAgo(months, now, first))
            continue;
        // DTM_SETRANGE takes the earliest date first and the latest second, so a day after today
        // cannot be picked.
        SYSTEMTIME range[2] = {};
        first.GetAsSystemTime(range[0]);
        now.GetAsSystemTime(range[1]);
        ::SendMessage(picker, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
    }
}

void CViewStrategyTitleBase::OnDateDropDown(NMHDR*, LRESULT* pResult) {
    // Set again at each opening, because the upper limit is the current time and a view may stay
    // open past midnight.
    InitDateRange();
    if (pResult)
        *pResult = 0;
}

// ---- accounts -------------------------------------------------------------------

void CViewStrategyTitleBase::EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) {
    // Rebuilds the selector from scratch on each call, for enabling as well as disabling.
    // OnInitialUpdate calls it, so it also runs whenever a tab container activates the view.
    CViewStrategyBaseFooter::EnableDeal(lpszTSID, bEnable);
    if (!bEnable) {
        if (CDealMgr* mgr = DealMgr())
            mgr->CancelRequest();
        // Stopped before the accounts are cleared, so that no request of the old session stays
        // pending.
        StopQueryWait();
        m_bReady = 0;
    }
    if (!m_cbAccount.m_hWnd)
        return;
    const int before = m_cbAccount.GetCurSel();
    // The all-accounts entry is the one with a null data pointer. This must be read before
    // ResetContent removes the selection.
    const bool allWasSelected = before >= 0 && m_cbAccount.GetItemDataPtr(before) == nullptr;
    m_cbAccount.ResetContent();
    // Cleared after the selector, whose entries point into this vector.
    m_accounts.clear();
    if (!bEnable) {
        m_cbAccount.SetCurSel(-1);
        SetLabelText(m_stAccountName, "");
        SetLabelText(m_stStatus, "");
        ResetView();
        return;
    }
    CDealMgr* mgr = DealMgr();
    CTradeServiceDat* service = mgr ? mgr->GetTradeService(lpszTSID) : nullptr;
    if (!service)
        return;
    // The entries point at the view's own copies: the service's list may
    // change (a logout, another login) while the selector still shows them.
    m_accounts.reserve(static_cast<size_t>(service->GetAccCount()));
    for (int i = 0; i < service->GetAccCount(); ++i) {
        const AccInfo* account = service->GetAccount(i);
        if (!account || !AcceptAccount(account))
            continue;
        m_accounts.push_back(*account);
        const int index = m_cbAccount.AddString(DisplayText(*account));
        m_cbAccount.SetItemDataPtr(index, &m_accounts.back());
        // Ends up as the kind of the last accepted account; it selects the remembered account and
        // the way the automatic query is started below.
        m_nLastKind = account->kind;
    }
    if (m_cbAccount.GetCount() == 0)
        return;
    // With one account, an entry for all of them would mean the same thing, so it is added from
    // two upwards.
    if (HasAllAccountsEntry() && m_cbAccount.GetCount() > 1) {
        m_cbAccount.InsertString(0, LoadText(47265));
        m_cbAccount.SetItemDataPtr(0, nullptr);
    }
    if (m_cbAccount.GetCurSel() < 0) {
        m_cbAccount.SetCurSel(0);
        OnAccountSelected(0, FALSE);
    }
    LayoutUIUtil::CalcFitComboBoxWidth(m_cbAccount);
    // The view opens on the account querying views last used, unless the
    // all-accounts entry was chosen before.
    const CString last = GetLastViewTradeID(m_nLastKind);
    // An unknown id leaves the first entry selected.
    if (!last.IsEmpty() && !allWasSelected && CanRestoreLastAccount() && !SuppressLastAccount())
        SelectAccountByTradeID(last, FALSE);
    if (m_bAutoQuery && m_btnQuery.m_hWnd) {
        auto* host = dynamic_cast<ITradePage*>(GetOwner());
        if (!host || !host->IsMainFrameJumping()) {
            // Both ways post instead of calling, so the query starts after this method and its
            // callers have finished. Kinds 1 to 4 ask for a requery, the others simulate a click
            // on the query button.
            if (m_nLastKind >= 1 && m_nLastKind <= 4)
                PostMessage(WM_TRADEVIEW_REQUERY);
            else
                PostMessage(WM_COMMAND, MAKEWPARAM(m_btnQuery.GetDlgCtrlID(), BN_CLICKED),
                            reinterpret_cast<LPARAM>(m_btnQuery.GetSafeHwnd()));
        }
    }
}

// Null means either that nothing is selected or that the all-accounts entry is. The pointer leads
// into m_accounts and is valid until the next EnableDeal.
const AccInfo* CViewStrategyTitleBase::GetSelectedAccount() const {
    if (!m_cbAccount.m_hWnd)
        return nullptr;
    const int sel = m_cbAccount.GetCurSel();
    return sel < 0 ? nullptr : static_cast<const AccInfo*>(m_cbAccount.GetItemDataPtr(sel));
}

// Compares without regard to case and takes the first match; the all-accounts entry is passed
// over.
BOOL CViewStrategyTitleBase::SelectAccountByTradeID(LPCTSTR lpszID, BOOL bRefresh) {
    if (!lpszID || !*lpszID || !m_cbAccount.m_hWnd || m_cbAccount.GetCount() == 0)
        return FALSE;
    for (int i = 0; i < m_cbAccount.GetCount(); ++i) {
        auto* account = static_cast<const AccInfo*>(m_cbAccount.GetItemDataPtr(i));
        if (account && account->account.CompareNoCase(lpszID) == 0) {
            m_cbAccount.SetCurSel(i);
            // Called by hand, because setting the selection from code sends no CBN_SELCHANGE.
            return OnAccountSelected(i, bRefresh);
        }
    }
    return FALSE;
}

BOOL CViewStrategyTitleBase::OnAccountSelected(int nIndex, BOOL bRefresh) {
    const AccInfo* account = nIndex >= 0 && m_cbAccount.m_hWnd && nIndex < m_cbAccount.GetCount()
                                 ? static_cast<const AccInfo*>(m_cbAccount.GetItemDataPtr(nIndex))
                                 : nullptr;
    // An entry without an account is accepted at index 0, where EnableDeal puts the all-accounts
    // entry. Otherwise the selection is refused, with a message if the query is tracked.
    if (account || (nIndex == 0 && HasAllAccountsEntry())) {
        if (bRefresh) {
            if (account)
                SetLabelText(m_stAccountName, DisplayText(*account));
            SetLabelText(m_stStatus, "");
        }
        return TRUE;
    }
    if (IsTrackedQuery())
        PromptNoAccount();
    return FALSE;
}

void CViewStrategyTitleBase::OnAccountSelChange() {
    const int sel = m_cbAccount.GetCurSel();
    OnAccountSelected(sel, FALSE);
    // Choosing the all-accounts entry leaves the remembered account as it was.
    if (sel >= 0)
        if (auto* account = static_cast<const AccInfo*>(m_cbAccount.GetItemDataPtr(sel)))
            CDealMgr::strAccLastTradeID = account->account;
}

// Names the first reason that applies: not connected, then no accounts in the selector, then none
// selected.
void CViewStrategyTitleBase::PromptNoAccount() {
    CDealMgr* mgr = DealMgr();
    UINT id = 37451;
    if (!mgr || !IsConnected(mgr->TradeConnState(mgr->GetActServiceTSID())))
        id = 37449;
    else if (!m_cbAccount.m_hWnd || m_cbAccount.GetCount() == 0)
        id = 37450;
    ShowMessageStr(this, LoadText(id), 0);
    if (m_cbAccount.m_hWnd)
        m_cbAccount.SetFocus();
}

BOOL CViewStrategyTitleBase::IsAccountListed(LPCTSTR lpszID, int nKind) const {
    // A view without a selector does not filter by account, so an account counts as listed.
    if (!m_cbAccount.m_hWnd)
        return TRUE;
    const CString id = lpszID ? lpszID : "";
    // With one account selected, that account alone counts, by id and kind. With the all-accounts
    // entry or no selection, the entries of the selector are searched. Unlike
    // SelectAccountByTradeID, the comparison respects case.
    if (const AccInfo* selected = GetSelectedAccount())
        return selected->account == id && selected->kind == nKind;
    for (int i = 0; i < m_cbAccount.GetCount(); ++i) {
        auto* account = static_cast<const AccInfo*>(m_cbAccount.GetItemDataPtr(i));
        if (account && account->kind == nKind && account->account == id)
            return TRUE;
    }
    return FALSE;
}

HWND CViewStrategyTitleBase::GetHostActiveViewWnd() const {
    CWnd* owner = GetOwner();
    if (!owner)
        owner = GetParent();
    if (!owner)
        return nullptr;
    if (auto* host = dynamic_cast<ITradePage*>(owner))
        return host->GetActiveViewWnd();
    // The window host of a trade window (CDatViewWnd, trade/orderentry) by
    // its run-time class: its views are reached through its host interface.
    const CRuntimeClass* windowHost = CRuntimeClass::FromName("CDatViewWnd");
    if (windowHost && owner->IsKindOf(windowHost))
        if (auto* face = dynamic_cast<CDatViewInterface*>(owner))
            return face->GetActiveViewWnd();
    return nullptr;
}

void CViewStrategyTitleBase::SetQueryData(LPCTSTR lpszText, BOOL bQuery) {
    // An id that is not in the selector leaves the selection unchanged.
    SelectAccountByTradeID(lpszText, FALSE);
    if (bQuery && m_btnQuery.m_hWnd)
        PostMessage(WM_COMMAND, MAKEWPARAM(m_btnQuery.GetDlgCtrlID(), BN_CLICKED),
                    reinterpret_cast<LPARAM>(m_btnQuery.GetSafeHwnd()));
}

void CViewStrategyTitleBase::SetQueryData(COrder* pOrder) {
    if (pOrder)
        SetQueryData(pOrder->Account, TRUE);
}

// Returns 0 to ignore the notice, or 1, 2 or 3 for the requery method that OnTradeNotification
// calls. The general tests come first: the view must be its host's active one, its selector must
// not be empty, and the notice must belong to the active service. A null record gives 1 before the
// last two are made.
int CViewStrategyTitleBase::FilterTradeNotification(int nKind, const TradeNotifyRecord* pRecord,
                                                    DWORD dwFlags) const {
    if (!m_hWnd || GetHostActiveViewWnd() != m_hWnd)
        return 0;
    if (!pRecord)
        return 1;
    if (m_cbAccount.m_hWnd && m_cbAccount.GetCount() == 0)
        return 0;
    // The record's texts are fixed fields: never read past them.
    const CString tsid(pRecord->tsid, static_cast<int>(strnlen(pRecord->tsid, sizeof pRecord->tsid)));
    const CString account(pRecord->account, static_cast<int>(strnlen(pRecord->account, sizeof pRecord->account)));
    CDealMgr* mgr = DealMgr();
    const CString active = mgr ? mgr->GetActServiceTSID() : CString();
    if (tsid != active)
        return 0;
    const BOOL listed = IsAccountListed(account, pRecord->accountKind);
    switch (nKind) {
    case 0:
        // Code 100 counts when its flag is set, code 300 without a condition; other codes are
        // ignored.
        if (pRecord->code == 100)
            return pRecord->flag != 0 ? 1 : 0;
        return pRecord->code == 300 ? 1 : 0;
    case 1: {
        if (account.IsEmpty())
            return 1;
        if (!listed)
            return 0;
        const CString code(pRecord->codeText,
                           static_cast<int>(strnlen(pRecord->codeText, sizeof pRecord->codeText)));
        // One common bit is enough: flags of 4 against a mask of 6 give 4, so the view queries
        // again.
        return (dwFlags & GetReportNotifyMask(pRecord->accountKind, code)) != 0 ? 1 : 0;
    }
    case 2:
    case 3: return listed ? 1 : 0;
    case 4: return dwFlags != 0 && listed ? 2 : 0;
    case 5: return dwFlags != 0 && listed ? 3 : 0;
    // Decided by the state alone, without looking at the account.
    case 6: return pRecord->state == 1 || pRecord->state == 3 ? 3 : 0;
    default: return 0;
    }
}

int CViewStrategyTitleBase::OnTradeNotification(int nKind, TradeNotifyRecord* pRecord, DWORD dwFlags) {
    switch (FilterTradeNotification(nKind, pRecord, dwFlags)) {
    case 1: RequeryOnNotify(); break;
    case 2: RequeryOnNotify2(pRecord); break;
    case 3: RequeryOnNotify3(pRecord); break;
    default: break;
    }
    return 0;
}

// Copies fields out of a raw notice at fixed offsets, using memcpy so that alignment does not
// matter. The block must reach to the end of the flag at offset 76. Fields not copied stay zero,
// and a null notice gives an all-zero record.
TradeNotifyRecord CViewStrategyTitleBase::ReadTradeNotifyRecord(const void* pNotice) {
    TradeNotifyRecord r{};
    if (!pNotice)
        return r;
    const auto* bytes = static_cast<const unsigned char*>(pNotice);
    std::memcpy(r.tsid, bytes, sizeof r.tsid);
    std::memcpy(r.account, bytes + 32, sizeof r.account);
    std::memcpy(&r.accountKind, bytes + 64, sizeof r.accountKind);
    std::memcpy(&r.code, bytes + 72, sizeof r.code);
    // Reads the same bytes as the number above: depending on the kind of notice, the filter uses
    // the value or the two characters.
    std::memcpy(r.codeText, bytes + 72, 2);
    std::memcpy(&r.flag, bytes + 76, sizeof r.flag);
    return r;
}

BOOL CViewStrategyTitleBase::RequeryOnNotify() {
    // Posted, so the new query does not run inside the notification that caused it.
    PostMessage(WM_TRADEVIEW_REQUERY);
    return TRUE;
}

BOOL CViewStrategyTitleBase::RequeryOnNotify2(void* pRecord) {
    if (!pRecord)
        return FALSE;
    PostMessage(WM_TRADEVIEW_REQUERY);
    return TRUE;
}

BOOL CViewStrategyTitleBase::RequeryOnNotify3(void* pRecord) {
    if (!pRecord)
        return FALSE;
    PostMessage(WM_TRADEVIEW_REQUERY);
    return TRUE;
}

// Takes over the caller's reference to pObject and releases it on success and on failure alike, so
// the caller must not release it again. Without a single selected account nothing is built and the
// result is FALSE.
BOOL CViewStrategyTitleBase::BuildAccountInfo(ITSObject* pObject, VTP_ACCOUNT_INFO* pInfo) {
    BOOL done = FALSE;
    const AccInfo* account = GetSelectedAccount();
    CDealMgr* mgr = DealMgr();
    if (account && mgr)
        done = mgr->BuildRequestAccInfo(pObject, pInfo, account->account, account->text3, '5', -1);
    if (pObject)
        pObject->Release();
    return done;
}

// ---- orders of a report's rows ------------------------------------------------------

BOOL CViewStrategyTitleBase::CollectCheckedOrders(CDatReportCtrl* pReport, COrderArray& orders, int nCheckColumn) {
    CXTPReportRecords* records = pReport ? pReport->GetRecords() : nullptr;
    if (!records)
        return FALSE;
    for (int i = 0; i < records->GetCount(); ++i) {
        auto* row = dynamic_cast<CStockTradeRec*>(records->GetAt(i));
        COrder* order = row ? row->GetOrder() : nullptr;
        if (!order)
            continue;
        CXTPReportRecordItem* item =
            nCheckColumn >= 0 && nCheckColumn < row->GetItemCount() ? row->GetItem(nCheckColumn) : nullptr;
        if (item && item->IsChecked()) {
            // Remembered so that WriteBackOrders can find the row again.
            order->Row = row;
            orders.Add(order);
        }
    }
    return TRUE;
}

BOOL CViewStrategyTitleBase::CollectCheckedRowOrders(CDatReportCtrl* pReport, COrderArray& orders,
                                                    int nCheckColumn) {
    return CollectCheckedOrders(pReport, orders, nCheckColumn);
}

// Appends copies that the caller then owns; null entries stay null, so positions correspond. If
// copying throws, the copies added so far are deleted and their slots set to null, while entries
// that were in target before stay untouched.
BOOL CViewStrategyTitleBase::CopyOrders(const COrderArray& source, COrderArray& target) {
    const INT_PTR first = target.GetSize();
    try {
        for (INT_PTR i = 0; i < source.GetSize(); ++i) {
            const COrder* order = source.GetAt(i);
            target.Add(order ? new COrder(*order) : nullptr);
        }
        return TRUE;
    } catch (...) {
        for (INT_PTR i = first; i < target.GetSize(); ++i) {
            delete target.GetAt(i);
            target.SetAt(i, nullptr);
        }
        return FALSE;
    }
}

// Copies the orders back into the rows they came from. With bFree the array's orders are deleted,
// so it must hold copies such as those from CopyOrders; the pointers from CollectCheckedOrders
// still belong to the rows. The result says whether the report has rows, not whether something was
// written.
BOOL CViewStrategyTitleBase::WriteBackOrders(CDatReportCtrl* pReport, COrderArray& orders, BOOL bFree) {
    CXTPReportRecords* records = pReport ? pReport->GetRecords() : nullptr;
    const BOOL hasRecords = records && records->GetCount() > 0;
    if (hasRecords) {
        for (INT_PTR i = 0; i < orders.GetSize(); ++i) {
            COrder* order = orders.GetAt(i);
            if (!order || !order->Row)
                continue;
            for (int r = 0; r < records->GetCount(); ++r) {
                // The remembered row is compared by address before it is used, so an order whose
                // row has left the grid is skipped without touching that row.
                if (records->GetAt(r) != order->Row)
                    continue;
                // Copying is skipped when the array holds the row's own order.
                if (COrder* kept = order->Row->GetOrder(); kept && kept != order)
                    *kept = *order;
                break;
            }
        }
    }
    if (bFree) {
        for (INT_PTR i = 0; i < orders.GetSize(); ++i)
            delete orders.GetAt(i);
        orders.RemoveAll();
    }
    return hasRecords;
}

// ---- the query cycle ------------------------------------------------------------

CViewStrategyTitleBase::RequestId CViewStrategyTitleBase::IdOf(ITSRequest* pRequest) {
    // The same request keeps its number until it is erased from m_ids. Entries must not outlive
    // their request, or a new one at the same address would inherit the old number.
    auto it = m_ids.find(pRequest);
    if (it != m_ids.end())
        return it->second;
    RequestId id{m_nNextId++, 0};
    m_ids[pRequest] = id;
    return id;
}

// Starts a query and returns FALSE if no requests could be made. OnQueryStateChanged gets FALSE at
// the start and TRUE when the query is over, on the failure path too.
BOOL CViewStrategyTitleBase::StartQuery() {
    if (IsTrackedQuery())
        CQvLogMgr::WriteProcStart(kQueryProcess);
    OnQueryStateChanged(FALSE);
    // Lets go of the previous query's requests; their late answers then find no entry and are
    // ignored.
    ClearPendingRequests();
    if (MakeQueryRequests()) {
        // Requests that are waiting start the timeout. With none pending the query is already over
        // and is closed at once.
        if (!m_pending.empty() && m_hWnd) {
            SetTimer(kQueryTimeoutTimer, kQueryTimeoutMs, nullptr);
            m_bTimer = TRUE;
        } else {
            EndQueryIfIdle();
        }
        return TRUE;
    }
    OnQueryStateChanged(TRUE);
    if (IsTrackedQuery()) {
        CQvLogMgr::WriteLog(kLogClass, "CHECK_REQUSET", "Make Request Fail");
        CQvLogMgr::WriteProcEnd(kQueryProcess);
    }
    return FALSE;
}

// Uses up the caller's reference, whether or not the call succeeds. Code that also hands the
// request to AddPendingRequest needs a second reference for it.
BOOL CViewStrategyTitleBase::SendQueryRequest(ITSRequest* pRequest) {
    if (!pRequest)
        return FALSE;
    const RequestId id = IdOf(pRequest);
    // The answer comes back as 0x539 with the request's number; nothing is
    // allocated for it, so an answer the proxy drops (a cancelled request, a
    // window gone) leaves nothing behind.
    VTP_NOTIFYPARAM notify{m_hWnd, WM_TRADEVIEW_REQUEST_DONE, static_cast<LPARAM>(id.first)};
    const int sent = pRequest->Call(&notify);
    // No answer will come, so the number is given up.
    if (sent < 0)
        m_ids.erase(pRequest);
    pRequest->Release();
    return sent >= 0;
}

// Moves the caller's reference into m_pending; the caller must not release it again.
void CViewStrategyTitleBase::AddPendingRequest(ITSRequest* pRequest) {
    if (!pRequest)
        return;
    // Protects the request while an older entry with its number is released. If the same request
    // is added twice, its count goes from 2 to 3, then to 2, and ends at the 1 that the map holds.
    pRequest->AddRef();
    const RequestId id = IdOf(pRequest);
    auto old = m_pending.find(id);
    if (old != m_pending.end()) {
        old->second.request->Release();
        m_pending.erase(old);
    }
    m_pending[id] = Pending{pRequest, false};
    pRequest->Release();
}

void CViewStrategyTitleBase::RemovePendingRequest(ITSRequest* pRequest) {
    if (!pRequest)
        return;
    auto idIt = m_ids.find(pRequest);
    if (idIt == m_ids.end())
        return;
    auto it = m_pending.find(idIt->second);
    // The number was needed for the lookup above, so it is erased only now.
    m_ids.erase(idIt);
    if (it != m_pending.end() && it->second.request == pRequest) {
        it->second.request->Release();
        m_pending.erase(it);
    }
}

// Releases the references without telling the requests to stop; CancelQueryRequests cancels them
// first.
void CViewStrategyTitleBase::ClearPendingRequests() {
    for (auto& [id, pending] : m_pending) {
        m_ids.erase(pending.request);
        pending.request->Release();
    }
    m_pending.clear();
}

void CViewStrategyTitleBase::CancelQueryRequests() {
    for (auto& [id, pending] : m_pending)
        pending.request->Cancel();
    ClearPendingRequests();
    if (IsTrackedQuery()) {
        CQvLogMgr::WriteLog(kLogClass, "CANCEL_REQUEST", "User Cancel Request");
        CQvLogMgr::WriteProcEnd(kQueryProcess);
    }
}

void CViewStrategyTitleBase::KillQueryTimer() {
    if (m_bTimer && m_hWnd)
        KillTimer(kQueryTimeoutTimer);
    // Reset even without a window, since the timer is gone with it.
    m_bTimer = FALSE;
}

// Ends a query early. The log entries are written by CancelQueryRequests while m_nTrackedQuery
// still has its value, and OnQueryStateChanged comes last, when nothing is pending and the timer
// is off.
void CViewStrategyTitleBase::StopQueryWait() {
    CancelQueryRequests();
    m_nTrackedQuery = 0;
    KillQueryTimer();
    OnQueryStateChanged(TRUE);
}

LRESULT CViewStrategyTitleBase::OnRequestDone(WPARAM, LPARAM lParam) {
    const RequestId id{static_cast<int>(lParam), 0};
    auto it = m_pending.find(id);
    // The request was dropped in the meantime, so the answer is ignored.
    if (it == m_pending.end())
        return 1;
    it->second.answered = true;
    // The minute runs until every request of the query has answered.
    bool all = true;
    for (const auto& [key, pending] : m_pending)
        all = all && pending.answered;
    if (all)
        KillQueryTimer();
    // The result is read in a later message, so message boxes and hooks do not run inside the
    // notification. The message carries the number and not a pointer, so it does no harm if the
    // request is dropped before it arrives.
    PostMessage(WM_TRADEVIEW_EVAL_RESULT, static_cast<WPARAM>(id.first), static_cast<LPARAM>(id.second));
    return 1;
}

LRESULT CViewStrategyTitleBase::OnEvalResult(WPARAM wParam, LPARAM lParam) {
    const RequestId id{static_cast<int>(wParam), static_cast<int>(lParam)};
    auto it = m_pending.find(id);
    if (it == m_pending.end()) {
        EndQueryIfIdle();
        return 1;
    }
    ITSRequest* request = it->second.request;
    // The message boxes below pump messages, and the timeout or a disable may then clear
    // m_pending. This reference keeps the request alive until the end, and the iterator is not
    // used again.
    request->AddRef();
    CWnd* top = GetTopLevelFrame();
    if (!top)
        top = GetTopLevelParent();
    // A disabled top window usually means that a modal dialog is open, so no second box is put up;
    // the log is written in either case.
    const bool canShow = top && top->m_hWnd && top->IsWindowEnabled();
    ITSResult* result = nullptr;
    if (request->GetResult(&result) && result) {
        const int code = result->GetResultCode();
        if (code != 0) {
            const CString codeText = result->GetErrorCode() ? result->GetErrorCode() : "";
            const CString message = result->GetDescription() ? result->GetDescription() : "";
            CString text;
            // The manager's own text for the code is preferred; otherwise the server's code and
            // description are put together.
            if (!CDealMgr::XferErrorCode(code, text))
                text.Format("%s:%s\n%s:%s", LoadText(37438).GetString(), codeText.GetString(),
                            LoadText(37439).GetString(), message.GetString());
            if (canShow)
                ShowMessageStr(this, text, MB_ICONHAND);
            CString line;
            line.Format("Code:%s CodeMsg:%s", codeText.GetString(), message.GetString());
            CQvLogMgr::WriteLog(kLogClass, "CHECK_RESULT", line);
            OnQueryError();
        } else {
            // The three hooks run in this order and before the Release below, so they must not
            // keep the bare result pointer.
            OnQueryResult(result);
            AfterQueryResult();
            OnQueryDone(result);
        }
        result->Release();
    } else {
        const CString text = LoadText(37490);
        if (canShow)
            ShowMessageStr(this, text, MB_ICONHAND);
        CQvLogMgr::WriteLog(kLogClass, "CHECK_RESULT", text);
        WriteRequestDiagnostics(request);
    }
    // Removed before EndQueryIfIdle, which closes the query only once m_pending is empty.
    RemovePendingRequest(request);
    request->Release();
    EndQueryIfIdle();
    return 1;
}

void CViewStrategyTitleBase::WriteRequestDiagnostics(ITSRequest* pRequest) {
    // What the unanswered request carried: its accounts and its further
    // values. A password or trade key never reaches the log: only the named
    // fields of an account are written, and the proxy masks credentials in
    // the parameter list.
    constexpr LPCTSTR kCheckClass = "CViewStrategyTitleBase_check";
    auto write = [&](LPCTSTR key, const CString& line) { CQvLogMgr::WriteLog(kCheckClass, key, line); };
    // The fields have a fixed size and may fill it without a terminator, so the length is limited
    // to the field.
    auto field = [](const char* text, size_t size) { return CString(text, static_cast<int>(strnlen(text, size))); };
    CString line;
    const int accounts = pRequest->GetAccCount();
    if (accounts <= 0)
        write("VTP_ACCOUNT_INFO", "GetAccountCount is zero");
    // A negative or zero count skips the loop; an account that cannot be read is left out.
    for (int i = 0; i < accounts; ++i) {
        VTP_ACCOUNT_INFO info{};
        if (!pRequest->GetAccount(i, &info))
            continue;
        line.Format("CountIndex=%d\n", i);
        write("VTP_ACCOUNT_INFO", line);
        line.Format("UID=%s\n", field(info.uid, sizeof info.uid).GetString());
        write("VTP_ACCOUNT_INFO", line);
        line.Format("TradeID=%s\n", field(info.tradeId, sizeof info.tradeId).GetString());
        write("VTP_ACCOUNT_INFO", line);
        line.Format("Creater=%s\n", field(info.displayUid, sizeof info.displayUid).GetString());
        write("VTP_ACCOUNT_INFO", line);
        line.Format("Typed=%d\n", info.type);
        write("VTP_ACCOUNT_INFO", line);
        // A record built without a kind character shows a blank, not a NUL
        // that would cut the line.
        line.Format("CID=%c\n", info.cid ? info.cid : ' ');
        write("VTP_ACCOUNT_INFO", line);
        line.Format("SSID=%s\n", field(info.ssid, sizeof info.ssid).GetString());
        write("VTP_ACCOUNT_INFO", line);
        std::memset(&info, 0, sizeof info);
    }
    ITSParam* param = nullptr;
    if (!pRequest->GetParam(&param) || !param) {
        write("ITSParam", "ITSParam is NULL");
        return;
    }
    const int count = param->GetCount();
    if (count <= 0)
        write("ITSParam", "ITSParam Count is zero");
    for (int i = 0; i < count; ++i) {
        line.Format("CountIndex=%d\n", i);
        write("ITSParam", line);
        const char* text = param->GetField(i);
        line.Format("Field=%s\n", text ? text : "");
        write("ITSParam", line);
    }
    param->Release();
}

void CViewStrategyTitleBase::EndQueryIfIdle() {
    // The query ends with its last request.
    if (!m_pending.empty())
        return;
    KillQueryTimer();
    if (IsTrackedQuery())
        CQvLogMgr::WriteProcEnd(kQueryProcess);
    // Follows the log entry above, as in StopQueryWait.
    m_nTrackedQuery = 0;
    OnQueryStateChanged(TRUE);
    if (m_bRequery) {
        // Cleared before the new query is asked for, so one request for a requery leads to one
        // query.
        m_bRequery = 0;
        if (m_bAutoQuery)
            PostMessage(WM_TRADEVIEW_REQUERY);
        else
            OnRequeryRequested();
    }
}

void CViewStrategyTitleBase::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kQueryTimeoutTimer) {
        CViewStrategyBaseFooter::OnTimer(nIDEvent);
        return;
    }
    // Stopped before the message box, which pumps messages: the timer would otherwise fire again
    // behind it.
    KillQueryTimer();
    ShowMessageId(this, 60081, 0);
    // Runs after the box is closed and cancels whatever has still not been answered by then.
    StopQueryWait();
}

void CViewStrategyTitleBase::OnShowWindow(BOOL bShow, UINT nStatus) {
    CViewStrategyBaseFooter::OnShowWindow(bShow, nStatus);
    // A status of 0 means that ShowWindow hid this view, for instance at a tab switch. When the
    // parent is minimised the status is different and the query goes on.
    if (!bShow && nStatus == 0 && !m_pending.empty())
        StopQueryWait();
}

void CViewStrategyTitleBase::OnDestroy() {
    // Done while the window still exists, because KillQueryTimer needs its handle.
    StopQueryWait();
    CViewStrategyBaseFooter::OnDestroy();
}

// Gives the date as a number in the form year, month, day: 5 March 2024 becomes 2024 * 10000 + 3 *
// 100 + 5 = 20240305. The computer's clock is used when the service gives no date or one that is
// not positive, and in both cases the day is that of the local time zone.
int CViewStrategyTitleBase::QueryTradeDate(const CString& tsid) {
    QVS_TDATE tdate{};
    std::time_t when = std::time(nullptr);
    if (QVSGetTDate(tsid, -1, &tdate) && tdate.Date > 0)
        when = static_cast<std::time_t>(tdate.Date);
    std::tm local{};
    localtime_r(&when, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}
