// The multi-order grids of the sub-brokerage service: account selector,
// rows of its own class, and grids in trade pages without a basket tab.
#include "trade/quick/viewbrvtradem.h"
#include "trade/quick/viewtrademvariants.h"

#include "kit/xtppropexchange.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportrow.h"
#include "qvreport/datreportcol.h"
#include "qvlog/qvlogmgr.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/tradeconfig.h"
#include "trade/connection/tradesvcconfig.h"
#include "qvtradeview/datviewinterface.h"
#include "common/base/appwnd.h"
#include "resources/strings.h"
#include "win32/afxwin.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(CBRVStockTradeRec, CTradeMRec)
IMPLEMENT_SERIAL(CViewBRVTradeM, CViewTradeM, 0)
IMPLEMENT_SERIAL(CViewBRVTradeMFutOpt, CViewBRVTradeM, 0)

BEGIN_MESSAGE_MAP(CViewBRVTradeM, CViewTradeM)
    ON_CONTROL(CBN_SELCHANGE, IDC_TRADEM_ACCOUNTS, OnAccountChanged)
END_MESSAGE_MAP()

namespace {

constexpr UINT kTemplate = 422;
constexpr UINT IDS_ALL_ACCOUNTS = 47265;
constexpr UINT IDS_SAVED_ORDERS_NONE_FIT = 59791;
constexpr UINT C = DT_CENTER | DT_VCENTER;
constexpr UINT R = DT_RIGHT | DT_VCENTER;

// ---- Taiwan stocks: 12 columns, the current price in 8
const SorvikFieldReport kStockColumns[] = {
    {RUNTIME_CLASS(CDatRepColCheck), 0, 37500, 36, 0, 1, C, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 1, 37508, 38, -1, 0, C, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 2, 37502, 170, -1, 1, C, 0, 1, 1},
    {RUNTIME_CLASS(CDatRepColOT), 3, 37517, 80, -1, 1, C, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColOT), 4, 37503, 80, -1, 1, C, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColBS), 5, 37504, 100, -1, 1, C, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 6, 37510, 96, -1, 1, C, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 7, 37505, 180, -1, 1, C, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 8, 37519, 64, -1, 1, R, 0, 1, 1},
    {RUNTIME_CLASS(CDatRepColVol), 9, 37506, 96, 10, 1, R, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColPrice), 10, 51191, 204, 10, 1, R, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 11, 37511, 64, -1, 1, C, 0, 1, 1},
};
const int kStockRoles[] = {
    TRADEM_ROLE_CHECK,     TRADEM_ROLE_DELETE, TRADEM_ROLE_ACCOUNT, TRADEM_ROLE_KIND,
    TRADEM_ROLE_CREDIT,    TRADEM_ROLE_SIDE,   TRADEM_ROLE_MARKET,  TRADEM_ROLE_SYMBOL,
    TRADEM_ROLE_PRICE_NOW, TRADEM_ROLE_VOL,    TRADEM_ROLE_PRICE,   TRADEM_ROLE_CURRENCY,
};
const TradeMPlan kStockPlan{kStockColumns, kStockRoles, 12};

// ---- futures and options: 11 columns, the current price in 6
const SorvikFieldReport kFutOptColumns[] = {
    {RUNTIME_CLASS(CDatRepColCheck), 0, 37500, 36, 0, 1, C, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 1, 37508, 38, -1, 0, C, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 2, 37502, 170, -1, 1, C, 0, 1, 1},
    {RUNTIME_CLASS(CDatRepColBS), 3, 37504, 100, -1, 1, C, 1, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 4, 39016, 216, -1, 1, C, 0, 1, 1},
    {RUNTIME_CLASS(CDatReportCol), 5, 38124, 70, -1, 0, C, 0, 1, 0},
    {RUNTIME_CLASS(CDatReportCol), 6, 37519, 64, -1, 1, R, 0, 1, 1},
    {RUNTIME_CLASS(CDatRepColVol), 7, 51236, 96, 10, 1, R, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColPrice), 8, 51191, 164, 10, 1, R, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColOT), 9, 37513, 70, -1, 1, C, 1, 1, 0},
    {RUNTIME_CLASS(CDatRepColOT), 10, 37514, 60, -1, 1, C, 1, 1, 0},
};
const int kFutOptRoles[] = {
    TRADEM_ROLE_CHECK,     TRADEM_ROLE_DELETE, TRADEM_ROLE_ACCOUNT, TRADEM_ROLE_SIDE,
    TRADEM_ROLE_CONTRACT,  TRADEM_ROLE_SEARCH, TRADEM_ROLE_PRICE_NOW, TRADEM_ROLE_VOL,
    TRADEM_ROLE_PRICE,     TRADEM_ROLE_OFFSET, TRADEM_ROLE_COND,
};
const TradeMPlan kFutOptPlan{kFutOptColumns, kFutOptRoles, 11};

CString AccountEntryText(const AccInfo& a) {
    CString text = a.account;
    if (!a.text2.IsEmpty())
        text += " " + a.text2;
    return text;
}

} // namespace

// ---- the row ------------------------------------------------------------------------

namespace {

bool IsBRVFutOptDeal(int deal) {
    return deal == VT_DEAL_FUTURE || deal == VT_DEAL_OPTION || deal == VT_DEAL_OPTION_COMBO ||
           deal == VT_DEAL_FUTURE_COMBO;
}

void LogBRVOffsetCell(const char* what, int deal, int offset) {
    CString topic;
    topic.Format("%s - %d", what, deal == VT_DEAL_FUTURE ? 0 : 1);
    CString text;
    text.Format("%d", offset);
    CQvLogMgr::WriteLog("CViewTradeMFutOpt", topic, text);
}

} // namespace

void CBRVStockTradeRec::BuildItems(int nDecimals) {
    const COrder* o = GetOrder();
    const TradeMPlan& plan = Plan();
    // A row without an order has no cells.
    if (!o) {
        RemoveAll();
        return;
    }
    if (o && IsBRVFutOptDeal(o->DealType) && (o->OrderFlags & VT_FLAG_STRATEGY) && &plan == &kFutOptPlan) {
        RemoveAll();
        CStockTradeRec::TradeRecStrategy::AddCells(this, GetName(), nDecimals);
        return;
    }
    if (o && o->DealType == VT_DEAL_EMERGING && &plan == &kStockPlan) {
        RemoveAll();
        CStockTradeRec::TradeRecEmerge::AddCells(this, GetName(), nDecimals);
        return;
    }
    CTradeMRec::BuildItems(nDecimals);
    // The price with its price-type button takes at most nine characters
    // (the column's own limit is longer).
    if (CDatRecItemComboSpinButton* price = PriceItem())
        if (CXTPReportRecordItemEditOptions* options = price->GetEditOptions(nullptr, TRUE))
            options->m_nMaxLength = 9;
    // A combination or spread row whose legs or spread hold no current price
    // shows "--" there, not an empty cell; its price, computed from the legs
    // or read from the spread's quote, shows with the decimals it has.
    if (o && &plan == &kFutOptPlan && (o->TT == VT_TT_OPTION_COMBO || o->TT == VT_TT_FUTURE_COMBO))
        if (CReportRecordItemNumber* now = PriceNowItem()) {
            now->SetInvalidValueShowSpace(FALSE);
            now->SetDecimals(-1);
        }
}

CXTPReportRecordItem* CBRVStockTradeRec::NewOffsetCell(const COrder& o) {
    CDealMgr* mgr = DealMgr();
    const CString tsid = !o.TSID.IsEmpty() ? o.TSID : mgr ? mgr->GetActServiceTSID() : CString();
    // The service's configuration holds its defaults; without one (no frame
    // manager) they are read from the service's layout.
    if (CTradeSvcConfig* config = tsid.IsEmpty() ? nullptr : GetTradeSvcConfig(tsid))
        return NewFutOptOffsetCell(o, &config->GetTradeDefaultSetting());
    TradeDefaultSetting defaults;
    const BOOL known = mgr && !tsid.IsEmpty() && mgr->GetTradeDefaultSetting(tsid, defaults);
    return NewFutOptOffsetCell(o, known ? &defaults : nullptr);
}

CXTPReportRecordItem* CBRVStockTradeRec::NewFutOptOffsetCell(const COrder& o, const TradeDefaultSetting* pDefaults) {
    if (o.DealType == VT_DEAL_FUTURE && pDefaults && pDefaults->Values[4] != 0) {
        CString caption;
        caption.LoadString(37369);
        return new CDatRecItemCheck(o.Offset == VT_OFFSET_AUTO, caption);
    }
    auto* offset = new (std::nothrow) CDatRecItemComboOffset(static_cast<DWORD_PTR>(o.Offset));
    if (!offset) {
        LogBRVOffsetCell("CXTPReportRecordItem", o.DealType, o.Offset);
        return new CXTPReportRecordItemText("");
    }
    CXTPReportRecordItemEditOptions* options = offset->GetEditOptions(nullptr, TRUE);
    if (!options) {
        LogBRVOffsetCell("CXTPReportRecordItemEditOptions", o.DealType, o.Offset);
        return offset;
    }
    options->m_bAllowEdit = FALSE;
    options->m_bConstraintEdit = TRUE;
    options->AddComboButton();
    for (int code : CDealMgr::GetOffSetAry(o.DealType))
        options->AddConstraint(CTradeFormatUtil::GetOffserString(code), static_cast<DWORD_PTR>(code));
    return offset;
}

// ---- the view ----------------------------------------------------------------------

CViewBRVTradeM::CViewBRVTradeM() : CViewTradeM(kTemplate) {}

CViewBRVTradeM::CViewBRVTradeM(UINT nTemplate) : CViewTradeM(nTemplate) {}

const TradeMPlan& CViewBRVTradeM::Plan() const { return kStockPlan; }

double CViewBRVTradeM::ComputeComboPrice(const COrder* pOrder) {
    if (!pOrder)
        return 0;
    // An option combination is the second leg's price with the first added
    // (both legs on one side) or taken away; a spread is its own price.
    if (pOrder->TT == VT_TT_OPTION_COMBO) {
        const double leg1 = pOrder->Leg1Price.ToDouble(), leg2 = pOrder->Leg2Price.ToDouble();
        return pOrder->Leg1BS == pOrder->Leg2BS ? leg2 + leg1 : leg2 - leg1;
    }
    if (pOrder->TT == VT_TT_FUTURE_COMBO)
        return pOrder->Price.ToDouble();
    return 0;
}

BOOL CViewBRVTradeM::AcceptsAccount(const AccInfo& account) const {
    return account.kind == 0 || account.kind == 1 || account.kind == 4;
}

CTradeMRec* CViewBRVTradeM::NewRow(BOOL bChecked, CActionArgs* pDelete, std::unique_ptr<COrder> order,
                                   CActionArgs* pSecond, const CString& basketKey) {
    return new CBRVStockTradeRec(bChecked, pDelete, std::move(order), pSecond, basketKey, &Plan());
}

void CViewBRVTradeM::RowActions(const COrder& order, CActionArgs* pDelete, CActionArgs* pSecond) const {
    // A row deletes itself; an overseas row also sends itself, and a
    // good-till one has its setting button.
    pDelete->Add(DAT_ACTION_DELETE, DAT_IMAGE_DELETE);
    // An emerging-stock row is sent by itself.
    if (order.DealType == VT_DEAL_EMERGING)
        pSecond->Add(DAT_ACTION_SEND, 7);
    if (order.DealType == VT_DEAL_OVERSEAS) {
        pDelete->Add(DAT_ACTION_SEND, 7);
        if (Col(TRADEM_ROLE_GTC_BUTTON) >= 0)
            pSecond->Add(TRADEM_ACTION_GTC, 12);
    }
}

CString CViewBRVTradeM::LocalKey() {
    CString key;
    key.Format("#grid%d", ++m_nLocalKeys);
    return key;
}

BOOL CViewBRVTradeM::AddOrder(std::unique_ptr<COrder> order, BOOL bChecked, const CString& basketKey) {
    if (!order)
        return FALSE;
    if (!MatchesComboAccount(*order))
        return TRUE;  // another account's: the basket tab keeps it
    // A row always has a key: the basket's, or the view's own in a grid
    // without a basket tab.
    return CViewTradeM::AddOrder(std::move(order), bChecked, basketKey.IsEmpty() ? LocalKey() : basketKey);
}

BOOL CViewBRVTradeM::AddOrders(const std::vector<CBucketOrder*>& orders) {
    for (const CBucketOrder* stored : orders) {
        if (!stored)
            continue;
        auto order = std::make_unique<COrder>(stored->order);
        if (!FillOrderAccount(LoadAccountKind(), order.get()))
            return FALSE;
        if (!AddOrder(std::move(order), stored->selected != 0, stored->key))
            return FALSE;
    }
    RefreshGrid();
    return TRUE;
}

CComboBox* CViewBRVTradeM::AccountCombo() {
    if (!m_accounts.m_hWnd && m_hWnd && GetDlgItem(IDC_TRADEM_ACCOUNTS))
        m_accounts.SubclassDlgItem(IDC_TRADEM_ACCOUNTS, this);
    return m_accounts.m_hWnd ? &m_accounts : nullptr;
}

void CViewBRVTradeM::FillAccountCombo(LPCTSTR lpszTSID, BOOL bEnable) {
    CComboBox* combo = AccountCombo();
    if (!combo)
        return;
    combo->ResetContent();
    m_comboAccounts.clear();
    if (!bEnable)
        return;
    CDealMgr* mgr = DealMgr();
    CTradeServiceDat* service = mgr ? mgr->GetTradeService(lpszTSID && *lpszTSID ? lpszTSID : nullptr) : nullptr;
    if (!service)
        return;
    CClientDC dc(combo);
    CFont* old = dc.SelectObject(combo->GetFont());
    int widest = 0;
    for (int i = 0; i < service->GetAccCount(); ++i) {
        const AccInfo* a = service->GetAccount(i);
        if (!a || !AcceptsAccount(*a))
            continue;
        const CString text = AccountEntryText(*a);
        const int index = combo->AddString(text);
        m_comboAccounts.push_back(a->account);
        combo->SetItemData(index, static_cast<DWORD_PTR>(m_comboAccounts.size()));
        widest = std::max<int>(widest, dc.GetTextExtent(text).cx);
    }
    if (m_comboAccounts.empty()) {
        dc.SelectObject(old);
        return;
    }
    if (m_comboAccounts.size() > 1) {
        const CString all = CStrUtil::LoadResourceString(IDS_ALL_ACCOUNTS);
        combo->InsertString(0, all);
        combo->SetItemData(0, 0);
        widest = std::max<int>(widest, dc.GetTextExtent(all).cx);
    }
    dc.SelectObject(old);
    combo->SetCurSel(0);
    combo->SetDroppedWidth(static_cast<UINT>(widest + 24));
}

CString CViewBRVTradeM::GetComboAccount() const {
    if (!m_accounts.m_hWnd)
        return CString();
    const int sel = m_accounts.GetCurSel();
    if (sel < 0)
        return CString();
    const DWORD_PTR data = m_accounts.GetItemData(sel);
    return data >= 1 && data <= m_comboAccounts.size() ? m_comboAccounts[data - 1] : CString();
}

BOOL CViewBRVTradeM::MatchesComboAccount(const COrder& order) const {
    // Only a choice among several accounts hides rows: with one account
    // listed every order of the tab shows, so none is out of the customer's
    // sight.
    if (m_comboAccounts.size() < 2)
        return TRUE;
    const CString account = GetComboAccount();
    return account.IsEmpty() || account == order.Account;
}

BOOL CViewBRVTradeM::SelectComboAccount(int nIndex) {
    CComboBox* combo = AccountCombo();
    if (!combo || nIndex < 0 || nIndex >= combo->GetCount())
        return FALSE;
    combo->SetCurSel(nIndex);
    OnAccountChanged();
    return TRUE;
}

void CViewBRVTradeM::OnAccountChanged() { ReloadFromBasket(); }

BOOL CViewBRVTradeM::ReloadFromBasket() {
    CBucketOrderMgr* store = Store();
    CBucketTab* tab = store && !GetBucketTabKey().IsEmpty() ? store->FindTab(GetBucketTabKey()) : nullptr;
    if (!tab)
        return FALSE;
    ClearRows();
    const BOOL all = AddOrders(tab->GetOrders());
    GetGrid().AdjustColWidth(FALSE, {-1, 10});
    RefreshGrid();
    return all;
}

void CViewBRVTradeM::OnInitialUpdate() {
    CViewTradeM::OnInitialUpdate();
    // The selector and its label stay beside the buttons below the bar.
    CWnd* send = GetDlgItem(IDC_TRADEM_SEND);
    if (!send)
        return;
    CRect at;
    send->GetWindowRect(&at);
    ScreenToClient(&at);
    const UINT ids[] = {IDC_TRADEM_ACCOUNT_LABEL, IDC_TRADEM_ACCOUNTS, IDC_TRADEM_IMPORT, IDC_TRADEM_EXPORT};
    for (UINT id : ids)
        if (CWnd* child = GetDlgItem(id)) {
            CRect own;
            child->GetWindowRect(&own);
            ScreenToClient(&own);
            const int top = at.top + (at.Height() - own.Height()) / 2;
            if (id == IDC_TRADEM_ACCOUNTS)
                child->SetWindowPos(nullptr, own.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            else
                child->SetWindowPos(nullptr, own.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
}

void CViewBRVTradeM::EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) {
    FillAccountCombo(lpszTSID, bEnable);
    CViewTradeM::EnableDeal(lpszTSID, bEnable);
    // The basket tab is the list: the grid shows its orders again.
    ReloadFromBasket();
}

BOOL CViewBRVTradeM::SendCheckedOrders(UINT* pFailedId) {
    UINT failed = 0;
    const BOOL sent = CViewTradeM::SendCheckedOrders(&failed);
    if (pFailedId)
        *pFailedId = failed;
    // Once the batch went out (sent or refused) the rows hold what came back:
    // the columns fit their texts again. A failed check changed nothing.
    if (failed == 0 && GetGrid().m_hWnd && GetRowCount() > 0) {
        GetGrid().AdjustColWidth(FALSE, {-1, 10});
        RefreshGrid();
    }
    return sent;
}

BOOL CViewBRVTradeM::TakeContextOrders(const std::vector<COrder*>& orders, BOOL) {
    // The row limit counts the rows shown before the command; every order
    // must be preparable, or none is taken.
    std::vector<std::unique_ptr<COrder>> accepted;
    for (COrder* given : orders) {
        if (!given)
            continue;
        if (GetRowCount() >= kTradeMMaxRows) {
            ShowMessageId(this, 38875, MB_ICONWARNING);
            return FALSE;
        }
        auto copy = std::make_unique<COrder>(*given);
        if (!PrepareOrder(copy.get()))
            return FALSE;
        accepted.push_back(std::move(copy));
    }
    // With a basket tab each order goes into it first (which gives it its
    // key); without one the grid alone keeps it.
    CBucketOrderMgr* store = Store();
    CBucketTab* tab = store && !GetBucketTabKey().IsEmpty() ? store->FindTab(GetBucketTabKey()) : nullptr;
    for (auto& order : accepted) {
        CString key;
        if (tab && !store->AddOrder(SenderId(), GetBucketTabKey(), order.get(), 1, key))
            return FALSE;
        if (!AddOrder(std::move(order), TRUE, key)) {
            if (tab)
                store->RemoveOrder(SenderId(), GetBucketTabKey(), key);
            return FALSE;
        }
    }
    // The selector goes back to its first entry and the grid shows the
    // basket tab's orders of it, the handed ones among them.
    if (CComboBox* combo = AccountCombo(); combo && combo->GetCount() > 0) {
        combo->SetCurSel(0);
        SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TRADEM_ACCOUNTS, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
    }
    GetGrid().AdjustColWidth(FALSE, {-1, 10});
    RefreshGrid();
    return TRUE;
}

void CViewBRVTradeM::ResetAccountChoice() {
    // No selection-change notice: the caller fills the rows itself.
    if (CComboBox* combo = AccountCombo(); combo && combo->GetCount() > 0)
        combo->SetCurSel(0);
}

void CViewBRVTradeM::ExchangeOrders(CXTPPropExchange* pPX) {
    if (!pPX)
        return;
    CBucketOrderMgr* store = Store();
    const BOOL hasTab = store && !GetBucketTabKey().IsEmpty() && store->FindTab(GetBucketTabKey());
    if (pPX->IsStoring() || hasTab) {
        CViewTradeM::ExchangeOrders(pPX);
        return;
    }
    // No basket tab (a trade page's grid): the orders read that fit the
    // grid are its rows.
    CDealMgr* mgr = DealMgr();
    CTradeServiceDat* service = mgr ? mgr->GetTradeService() : nullptr;
    if (!service || service->GetAccCount() == 0)
        return;
    CXTPPropExchangeSection section(pPX, "Orders");
    if (!section.operator->())
        return;
    CXTPPropExchangeEnumeratorPtr entries(section->GetEnumerator("Order"));
    POSITION pos = entries->GetPosition();
    int read = 0, refused = 0;
    while (pos) {
        CXTPPropExchangeSection entry(entries->GetNext(pos));
        if (!entry.operator->())
            continue;
        auto order = std::make_unique<COrder>();
        order->DoPropExchange(entry);
        ++read;
        if (!FitsGrid(*order)) {
            ++refused;
            continue;
        }
        if (GetRowCount() >= kTradeMMaxRows)
            continue;
        AddOrder(std::move(order), TRUE, CString());
    }
    // Saved orders none of which belongs here any more (another market,
    // unknown symbols, accounts the service no longer lists) are not lost
    // unseen: the customer is told.
    if (read > 0 && refused == read)
        ShowMessageId(this, IDS_SAVED_ORDERS_NONE_FIT, 0);
    if (GetGrid().m_hWnd)
        GetGrid().AdjustColWidth(FALSE, {-1, 10});
    RefreshGrid();
}

void CViewBRVTradeM::DoPropExchange(CXTPPropExchange* pPX) {
    CViewTradeM::DoPropExchange(pPX);
    // In a basket the tab holds the orders; a trade page's grid reads its
    // own back from its settings.
    if (pPX && pPX->IsLoading() && GetBucketTabKey().IsEmpty())
        ExchangeOrders(pPX);
}

BOOL CViewBRVTradeM::PreTranslateMessage(MSG* pMsg) {
    // The space bar ticks or clears the focused row.
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_SPACE && GetGrid().m_hWnd &&
        pMsg->hwnd == GetGrid().m_hWnd) {
        if (CXTPReportRow* focused = GetGrid().GetFocusedRow())
            if (auto* row = dynamic_cast<CBRVStockTradeRec*>(focused->GetRecord())) {
                GetGrid().ToggleCheckItem(row, Col(TRADEM_ROLE_CHECK));
                if (const CDatRecItemCheck* check = row->CheckItem())
                    row->SetChecked(check->IsChecked());
                UpdateBucketOrder(row);
                RefreshGrid();
                return TRUE;
            }
    }
    return CViewTradeM::PreTranslateMessage(pMsg);
}

// ---- futures and options --------------------------------------------------------------

CViewBRVTradeMFutOpt::CViewBRVTradeMFutOpt() { m_bar.SetTrade(VT_DEAL_FUTURE); }

const TradeMPlan& CViewBRVTradeMFutOpt::Plan() const { return kFutOptPlan; }

BOOL CViewBRVTradeMFutOpt::AcceptsAccount(const AccInfo& account) const {
    return TradeMFutOptRules::AcceptsAccount(account);
}

BOOL CViewBRVTradeMFutOpt::UpdateLegPrice(const CString& symbol, CTradeMRec* pRow) {
    // An option combination priced on a move of its first leg needs its
    // second leg's quote: the pool holds it when it did not yet (the row's
    // release lets it go with the row).
    const COrder* order = pRow ? pRow->GetOrder() : nullptr;
    if (order && order->TT == VT_TT_OPTION_COMBO && symbol == order->StockID && !order->Leg2StockID.IsEmpty())
        if (CStockMgr2* pool = StockMgr(); pool && !pool->GetPoolStockKey(order->Leg2StockID))
            pool->AddPoolStockKey(order->Leg2StockID, 0);
    return TradeMFutOptRules::UpdateLegPrice(
        symbol, pRow, [](const COrder& o) { return CViewBRVTradeM::ComputeComboPrice(&o); }, "CViewBRVTradeMFutOpt");
}

void CViewBRVTradeMFutOpt::SetViewData(DWORD dwViewData) {
    CViewTrade::SetViewData(dwViewData);
    if (!GetGrid().m_hWnd)
        return;
    // The contract cell carries its own search button: the separate button
    // column stays hidden.
    if (CXTPReportColumn* search = GetGrid().GetColumns()->Find(Col(TRADEM_ROLE_SEARCH)))
        search->SetVisible(FALSE);
    GetGrid().RedrawControl();
}

void CViewBRVTradeMFutOpt::SetMarketPriceAll() { TradeMFutOptRules::SetMarketPriceAll(*this); }

BOOL CViewBRVTradeMFutOpt::CommitCell(CTradeMRec* pRow, int role, LRESULT* pResult) {
    BOOL handled = FALSE;
    const BOOL write = TradeMFutOptRules::CommitCell(*this, pRow, role, &handled);
    return handled ? write : CViewBRVTradeM::CommitCell(pRow, role, pResult);
}

BOOL CViewBRVTradeMFutOpt::OnRowButton(CTradeMRec* pRow, int nAction) {
    if (nAction != TRADEM_ACTION_CONTRACT)
        return CViewBRVTradeM::OnRowButton(pRow, nAction);
    TradeMFutOptRules::ChangeContract(*this, pRow);
    return TRUE;
}

int CViewBRVTradeMFutOpt::PickerType(const COrder& order, BOOL bVolume) const {
    return TradeMFutOptRules::PickerType(order, bVolume);
}

void CViewBRVTradeMFutOpt::SetRowPriceType(CTradeMRec* pRow, int nPriceType) {
    TradeMFutOptRules::SetRowPriceType(pRow, nPriceType, "CViewBRVTradeMFutOpt");
}

void CViewBRVTradeMFutOpt::EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) {
    CViewBRVTradeM::EnableDeal(lpszTSID, bEnable);
    if (!bEnable && GetGrid().m_hWnd)
        GetGrid().AdjustColWidth(TRUE, {-1, 10});
}

BOOL CViewBRVTradeMFutOpt::OnCellClick(CTradeMRec* pRow, int role) {
    const COrder* order = pRow ? pRow->GetOrder() : nullptr;
    if (order && role == TRADEM_ROLE_PRICE && order->DealType == VT_DEAL_OPTION_COMBO) {
        if (auto* price = dynamic_cast<CDatReportCol*>(GetGrid().GetColumns()->Find(Col(TRADEM_ROLE_PRICE))))
            price->SetPicker(nullptr, TRUE);
        return FALSE;
    }
    return CViewBRVTradeM::OnCellClick(pRow, role);
}
