// The quick report body: report kinds, layout styles, accounts and markets,
// queries, notices, grid events and order actions.
#include "trade/reports/quickreportcore.h"
#include "trade/reports/reportlayoutstyle.h"

#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportrecord.h"
#include "kit/xtpreportrecorditem.h"
#include "kit/xtpreportrow.h"
#include "qvcommon/qvcommon.h"
#include "qvreport/customheader.h"
#include "qvreport/reportdefs.h"
#include "qvreport/stocktraderec.h"
#include "qvtradeview/qvtradeview.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/ordermodify.h"
#include "qvtrade/stockmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/reports/quickreportcontrollers.h"
#include "trade/reports/quickreportmodedata.h"
#include "trade/reports/reportcolumns.h"
#include "trade/reports/reportorderview.h"
#include "trade/reports/tradereportcore.h"
#include "common/base/appwnd.h"
#include "common/frame/framepages.h"
#include "kit/xtpcommandbars.h"
#include "common/frame/framemgrservices.h"
#include "qvlog/qvlogmgr.h"
#include "qvtrade/orderutil.h"
#include "win32/afxdlgs.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

constexpr UINT kFormCaption = 50018;

CString Load(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

CString AccountText(const VTP_ACCOUNT_INFO& a) {
    CString s(a.tradeId);
    if (a.displayUid[0])
        s += CString(" ") + a.displayUid;
    return s;
}

VTP_ACCOUNT_INFO EmptyAccount() {
    VTP_ACCOUNT_INFO a;
    std::memset(&a, 0, sizeof a);
    a.type = -1;
    return a;
}

bool Fits(int market, int kind) {
    return market == REPORT_MARKET_STOCK    ? CQuickReportCore::IsStockAccount(kind)
           : market == REPORT_MARKET_FUTOPT ? CQuickReportCore::IsFutOptAccount(kind)
                                            : CQuickReportCore::IsOverseasAccount(kind);
}

// The ids of order actions (6914, the order detail, opens a window instead).
bool IsQuickReportOrderAction(int action) {
    return (action >= 6901 && action <= 6909) || action == REPORT_ACT_DETAIL || action == REPORT_ACT_CANCEL_PREORDER ||
           action == 6952;
}

// The actions that send the orders they are given (the others send nothing).
bool QuickReportActionSends(int action) {
    return action == REPORT_ACT_CANCEL || action == REPORT_ACT_CHANGE_VOL || action == REPORT_ACT_CHANGE_PRICE ||
           action == 6906 || action == REPORT_ACT_CANCEL_PREORDER;
}

// The kinds in the order their styles are made.
constexpr int kStyleKinds[] = {0, 1, 16, 2, 9, 14, 10, 11, 15, 12, 17, 18};

} // namespace

// ---- report kinds ---------------------------------------------------------------------------

bool CQuickReportCore::IsOrdersKind(int k) { return k == 0 || k == 2 || k == 9 || k == 11 || k == 14 || k == 15; }
bool CQuickReportCore::IsFillsKind(int k) { return k == 1 || k == 10 || k == 12 || k == 16 || k == 17 || k == 18; }
bool CQuickReportCore::IsSecondSetKind(int k) { return k == 2 || k == 14 || k == 15 || k == 16 || k == 17 || k == 18; }

int CQuickReportCore::MarketOfKind(int k) {
    if (k == 9 || k == 10 || k == 14 || k == 17)
        return REPORT_MARKET_OVERSEAS;
    if (k == 11 || k == 12 || k == 15 || k == 18)
        return REPORT_MARKET_FUTOPT;
    return REPORT_MARKET_STOCK;
}

int CQuickReportCore::KindFor(int market, bool fills, bool second) {
    switch (market) {
    case REPORT_MARKET_FUTOPT: return fills ? (second ? 18 : 12) : (second ? 15 : 11);
    case REPORT_MARKET_OVERSEAS: return fills ? (second ? 17 : 10) : (second ? 14 : 9);
    default: return fills ? (second ? 16 : 1) : (second ? 2 : 0);
    }
}

int CQuickReportCore::PartnerKind(int k) {
    static const int pairs[][2] = {{0, 2}, {1, 16}, {9, 14}, {10, 17}, {11, 15}, {12, 18}};
    for (const auto& p : pairs) {
        if (k == p[0])
            return p[1];
        if (k == p[1])
            return p[0];
    }
    return k;
}

// ---- construction -------------------------------------------------------------------------

CQuickReportCore::CQuickReportCore(CWnd* host)
    : m_pHost(host), m_current(std::make_unique<VTP_ACCOUNT_INFO>(EmptyAccount())) {
    m_orders = std::make_shared<CQuickStockOrderController>(&m_gridOrders, this);
    m_fills = std::make_shared<CQuickStockMatchController>(&m_gridFills, this);
}

CQuickReportCore::~CQuickReportCore() {
    m_orders.reset();
    m_fills.reset();
}

CQuickReportModeData* CQuickReportCore::GetModeData() const {
    // The host's owner window when it has one, else its parent.
    CWnd* owner = nullptr;
    if (m_pHost && m_pHost->GetSafeHwnd())
        if (HWND h = ::GetWindow(m_pHost->GetSafeHwnd(), GW_OWNER))
            owner = CWnd::FromHandlePermanent(h);
    if (!owner && m_pHost)
        owner = m_pHost->GetParent();
    auto* o = dynamic_cast<IQuickReportOwner*>(owner);
    return o ? o->GetQuickReportModeData() : nullptr;
}

int CQuickReportCore::GetReportKind() const {
    CQuickReportModeData* data = GetModeData();
    return data ? data->GetLayout() : 0;
}

void CQuickReportCore::SetReportKind(int kind) {
    if (CQuickReportModeData* data = GetModeData())
        data->SetLayout(kind);
}

void CQuickReportCore::CreateLayoutStyles() {
    for (int kind : kStyleKinds)
        m_styles[kind] = std::make_shared<CQuickReportGridLayoutStyle>(this, kind);
}

CQuickReportLayoutStyle* CQuickReportCore::GetLayoutStyle() const {
    auto it = m_styles.find(GetReportKind());
    if (it == m_styles.end())
        it = m_styles.find(0);
    return it == m_styles.end() ? nullptr : it->second.get();
}

BOOL CQuickReportCore::OnInit() {
    if (!m_pHost || !m_pHost->GetSafeHwnd())
        return FALSE;
    const CRect none(0, 0, 10, 10);
    if (!m_comboAccount.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(0, 0, 160, 200), m_pHost,
                               IDC_REPORT_ACCOUNT))
        return FALSE;
    const DWORD button = WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON;
    m_btnQuery.Create(Load(50010), button, none, m_pHost, IDC_REPORT_QUERY);
    m_btnCheckMenu.Create(Load(51950), button | BS_OWNERDRAW, none, m_pHost, IDC_REPORT_CHECK_MENU);
    m_btnCancelChecked.Create(Load(50011), button, none, m_pHost, IDC_REPORT_CANCEL_CHECKED);
    m_btnForm.Create(Load(kFormCaption), button, none, m_pHost, IDC_QUICKREPORT_FORM);
    for (int i = 0; i < 3; ++i)
        m_btnMarket[i].Create(Load(50013 + i), WS_CHILD | BS_PUSHLIKE | BS_AUTORADIOBUTTON, none, m_pHost,
                              IDC_REPORT_MARKET_STOCK + i);
    if (!m_gridOrders.Create(m_pHost, IDC_REPORT_ORDERS, none, 16, 16, 76, WS_CHILD | WS_TABSTOP) ||
        !m_gridFills.Create(m_pHost, IDC_REPORT_FILLS, none, 16, 16, 76, WS_CHILD | WS_TABSTOP))
        return FALSE;
    m_pending.CreateIndicator();
    // The drawn button takes the face of the plain buttons beside it.
    CFont* font = m_btnQuery.GetFont();
    if (!font)
        font = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    if (font)
        m_btnCheckMenu.SetFont(font);
    BuildCheckMenu();
    if (CStockMgr2* mgr = StockMgr())
        mgr->AddNotifyWnd(m_pHost->GetSafeHwnd());
    m_nBuiltMarket = -1;
    m_nChosenMarket = MarketOfKind(GetReportKind());
    BuildGrids(m_nChosenMarket);
    if (CQuickReportLayoutStyle* style = GetLayoutStyle()) {
        style->BuildRows();
        style->Initialize();
        style->ShowMarketColumns();
        style->TrimMarketNumbers();
    }
    Arrange();
    UpdateMarketButtons();
    return TRUE;
}

void CQuickReportCore::OnDestroy() {
    if (CStockMgr2* mgr = StockMgr())
        if (m_pHost)
            mgr->RemoveNotifyWnd(m_pHost->GetSafeHwnd());
    // The list, the box and both grids are emptied while the windows exist.
    CancelPendingQueries();
    LoadAccounts(m_tsid, FALSE);
    if (m_pHost && m_pHost->GetSafeHwnd()) {
        m_pHost->KillTimer(REPORT_TIMER_ORDERS_FLAGS);
        m_pHost->KillTimer(REPORT_TIMER_FILLS_FLAGS);
    }
    m_pending.Destroy();
    m_orders.reset();
    m_fills.reset();
}

// ---- grids and markets ----------------------------------------------------------------------

void CQuickReportCore::BuildGrids(int market) {
    if (market < REPORT_MARKET_STOCK || market > REPORT_MARKET_OVERSEAS)
        return;
    m_orders.reset();
    m_fills.reset();
    for (CDatReportCtrl* grid : {&m_gridOrders, &m_gridFills}) {
        if (!grid->GetSafeHwnd())
            continue;
        grid->SetVirtualMode(nullptr, 0);
        int n = 0;
        const SorvikFieldReport* table =
            TradeReportColumns(market, grid == &m_gridOrders ? REPORT_GRID_ORDERS : REPORT_GRID_FILLS, &n);
        CCustomReportHeader::InitHeader(grid, table, n);
        if (CCustomReportHeader* header = grid->GetCustomHeader()) {
            header->DoSortReset();
            header->SetAutoColumnSizing(FALSE);
        }
        grid->Populate();
    }
    switch (market) {
    case REPORT_MARKET_STOCK:
        m_orders = std::make_shared<CQuickStockOrderController>(&m_gridOrders, this);
        m_fills = std::make_shared<CQuickStockMatchController>(&m_gridFills, this);
        break;
    case REPORT_MARKET_FUTOPT:
        m_orders = std::make_shared<CQuickFutOptOrderController>(&m_gridOrders, this);
        m_fills = std::make_shared<CQuickFutOptMatchController>(&m_gridFills, this);
        break;
    default:
        m_orders = std::make_shared<CQuickHKOrderController>(&m_gridOrders, this);
        m_fills = std::make_shared<CQuickHKMatchController>(&m_gridFills, this);
        break;
    }
    m_bCheckAll = FALSE;
    m_nBuiltMarket = market;
    if (CQuickReportLayoutStyle* style = GetLayoutStyle()) {
        style->ShowMarketColumns();
        style->TrimMarketNumbers();
    }
}

void CQuickReportCore::ApplyMarket() {
    if (m_nChosenMarket == m_nBuiltMarket)
        return;
    if (m_nChosenMarket < REPORT_MARKET_STOCK || m_nChosenMarket > REPORT_MARKET_OVERSEAS) {
        m_nBuiltMarket = m_nChosenMarket;
        return;
    }
    const int kind = GetReportKind();
    const int next = KindFor(m_nChosenMarket, IsFillsKind(kind), IsSecondSetKind(kind));
    // The kind first, so the new grids take its columns.
    SetReportKind(next);
    BuildGrids(m_nChosenMarket);
}

BOOL CQuickReportCore::SelectFirstAccountOfMarket(int market) {
    for (size_t i = 0; i < m_accounts.size(); ++i)
        if (Fits(market, m_accounts[i].type)) {
            m_comboAccount.SetCurSel(static_cast<int>(i));
            return TRUE;
        }
    return FALSE;
}

BOOL CQuickReportCore::MarketFromLayout() {
    m_nChosenMarket = MarketOfKind(GetReportKind());
    return SelectFirstAccountOfMarket(m_nChosenMarket);
}

void CQuickReportCore::MarketFromSelectedAccount() {
    VTP_ACCOUNT_INFO a;
    if (!GetCurrentAccount(&a))
        return;
    m_nChosenMarket = IsStockAccount(a.type)      ? REPORT_MARKET_STOCK
                      : IsFutOptAccount(a.type)   ? REPORT_MARKET_FUTOPT
                      : IsOverseasAccount(a.type) ? REPORT_MARKET_OVERSEAS
                                                  : REPORT_MARKET_STOCK;
    ApplyMarket();
}

BOOL CQuickReportCore::SelectAccount(const char* account, int kind) {
    if (!account)
        return FALSE;
    for (size_t i = 0; i < m_accounts.size(); ++i) {
        const auto& a = m_accounts[i];
        if (a.type == kind && std::strncmp(a.tradeId, account, sizeof a.tradeId) == 0) {
            m_comboAccount.SetCurSel(static_cast<int>(i));
            if (account != m_current->tradeId)
                std::strncpy(m_current->tradeId, account, sizeof m_current->tradeId - 1);
            m_current->type = kind;
            return TRUE;
        }
    }
    return FALSE;
}

void CQuickReportCore::LoadAccounts(const char* tsid, BOOL connected) {
    m_tsid = tsid ? tsid : "";
    m_accounts.clear();
    if (m_comboAccount.GetSafeHwnd())
        m_comboAccount.ResetContent();
    if (m_btnQuery.GetSafeHwnd())
        m_btnQuery.EnableWindow(TRUE);
    if (!connected) {
        // Logged out: nothing waits, nothing is shown.
        m_pending.Clear();
        if (m_comboAccount.GetSafeHwnd())
            m_comboAccount.SetCurSel(-1);
        for (CDatReportCtrl* grid : {&m_gridOrders, &m_gridFills})
            ClearGrid(*grid);
        for (CTradeReportController* c : {m_orders.get(), m_fills.get()})
            if (c)
                c->ClearRows();
        return;
    }
    ITSObject* object = DealMgr() ? DealMgr()->GetTSObject(m_tsid) : nullptr;
    for (int i = 0, n = object ? object->GetAccCount() : 0; i < n; ++i) {
        VTP_ACCOUNT_INFO a = EmptyAccount();
        if (!object->GetAccount(i, &a))
            continue;
        if (!IsStockAccount(a.type) && !IsFutOptAccount(a.type) && !IsOverseasAccount(a.type))
            continue;
        if (m_comboAccount.AddString(AccountText(a)) >= 0)
            m_accounts.push_back(a);
    }
    if (m_accounts.empty()) {
        for (CTradeReportController* c : {m_orders.get(), m_fills.get()})
            if (c)
                c->ClearRows();
        return;
    }
    if (m_comboAccount.GetCurSel() < 0)
        m_comboAccount.SetCurSel(0);
    if (!MarketFromLayout() && m_current->tradeId[0])
        SelectAccount(m_current->tradeId, m_current->type);
    GetCurrentAccount(m_current.get());
}

void CQuickReportCore::ReloadAccounts(const char* tsid, BOOL connected) {
    LoadAccounts(tsid, connected);
    WidenReportAccountList(m_pHost, m_comboAccount);
    m_pending.DropUnlisted();
    UpdateMarketButtonPresence();
    UpdateIndicatorPresence();
    MarketFromSelectedAccount();
    UpdateMarketButtons();
    // The marks stay: the rows already seen are not flagged again.
    Arrange();
    RedrawHost();
    Refresh(TRUE);
}

void CQuickReportCore::UpdateMarketButtonPresence() {
    // The market buttons are never shown: the market follows the account.
    for (int m = 0; m < 3; ++m) {
        if (!m_btnMarket[m].GetSafeHwnd())
            return;
        bool has = false;
        for (const auto& a : m_accounts)
            has = has || Fits(m, a.type);
        m_btnMarket[m].EnableWindow(has);
        m_btnMarket[m].ShowWindow(SW_HIDE);
        // The tool row takes the same flags.
        CCtrlLayoutItem item = m_layout.FindItem(IDC_REPORT_MARKET_STOCK + m);
        if (item.GetID() == static_cast<int>(IDC_REPORT_MARKET_STOCK) + m) {
            item.SetVisible(false);
            item.SetEnabled(has);
            m_layout.UpdateItem(item);
        }
        m_btnMarket[m].RedrawWindow();
    }
}

void CQuickReportCore::UpdateIndicatorPresence() {
    // Shown and enabled with more than one account; the tool row takes the same flags.
    m_pending.UpdatePresence(m_accounts.size());
    const bool shown = m_accounts.size() > 1;
    CCtrlLayoutItem item = m_layout.FindItem(IDC_REPORT_NOTIFY_ICON);
    if (item.GetID() == static_cast<int>(IDC_REPORT_NOTIFY_ICON)) {
        item.SetVisible(shown);
        item.SetEnabled(shown);
        m_layout.UpdateItem(item);
    }
}

void CQuickReportCore::RedrawHost() {
    if (m_pHost && m_pHost->GetSafeHwnd())
        m_pHost->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void CQuickReportCore::UpdateMarketButtons() {
    for (int m = 0; m < 3; ++m)
        if (m_btnMarket[m].GetSafeHwnd())
            m_btnMarket[m].SetCheck(m == m_nChosenMarket ? BST_CHECKED : BST_UNCHECKED);
}

void CQuickReportCore::OnMarketButton(int market) {
    if (market < 0 || market > 2 || market == m_nBuiltMarket)
        return;
    CancelPendingQueries();
    m_nChosenMarket = market;
    ApplyMarket();
    if (SelectFirstAccountOfMarket(market))
        GetCurrentAccount(m_current.get());
    ResetMarks();
    Arrange();
    Refresh(TRUE);
    // The account now shown no longer waits.
    m_pending.Remove({CString(m_current->tradeId), m_current->type});
}

void CQuickReportCore::OnAccountChange() {
    VTP_ACCOUNT_INFO a;
    if (!GetCurrentAccount(&a))
        return;
    if (a.type == m_current->type && std::strncmp(a.tradeId, m_current->tradeId, sizeof a.tradeId) == 0)
        return;
    CancelPendingQueries();
    *m_current = a;
    MarketFromSelectedAccount();
    ResetMarks();
    Arrange();
    Refresh(TRUE);
    m_pending.Remove({CString(a.tradeId), a.type});
}

int CQuickReportCore::GetAccountCount() const { return static_cast<int>(m_accounts.size()); }

BOOL CQuickReportCore::GetCurrentAccount(VTP_ACCOUNT_INFO* account) {
    const int sel = m_comboAccount.GetSafeHwnd() ? m_comboAccount.GetCurSel() : -1;
    if (!account || sel < 0 || sel >= static_cast<int>(m_accounts.size()) ||
        m_comboAccount.GetCount() != static_cast<int>(m_accounts.size()))
        return FALSE;
    *account = m_accounts[static_cast<size_t>(sel)];
    return TRUE;
}

// ---- queries ----------------------------------------------------------------------------------

CTradeReportController* CQuickReportCore::GetShownController() const {
    const int kind = GetReportKind();
    return IsOrdersKind(kind) ? m_orders.get() : IsFillsKind(kind) ? m_fills.get() : nullptr;
}

BOOL CQuickReportCore::IsQueryRunning() const {
    return (m_orders && m_orders->IsQueryRunning()) || (m_fills && m_fills->IsQueryRunning());
}

void CQuickReportCore::Refresh(BOOL quiet) {
    if (!m_pHost || !m_pHost->GetSafeHwnd() || !m_pHost->IsWindowVisible())
        return;
    if (DealMgr() && DealMgr()->bDelayQuery == 1)
        return;
    m_bQuiet = quiet;
    m_btnQuery.EnableWindow(FALSE);
    const int kind = GetReportKind();
    BOOL running = FALSE;
    if (kind == 0 || kind == 9 || kind == 11) {
        running = m_orders && m_orders->Query(quiet);
    } else if (IsFillsKind(kind)) {
        running = m_fills && m_fills->Query(quiet);
    } else if (kind == 2 || kind == 14 || kind == 15) {
        const BOOL orders = m_orders && m_orders->Query(quiet);
        const BOOL fills = m_fills && m_fills->Query(quiet);
        running = orders && fills;
    }
    if (!running)
        m_btnQuery.EnableWindow(TRUE);
}

void CQuickReportCore::OnQuery() {
    // A query still running keeps the button off: a second press waits for it.
    if (m_btnQuery.GetSafeHwnd() && !m_btnQuery.IsWindowEnabled())
        return;
    VTP_ACCOUNT_INFO a;
    if (GetCurrentAccount(&a)) {
        ResetMarks();
        Refresh(FALSE);
        return;
    }
    // The connection state of the active trading service.
    const CString active = DealMgr() ? DealMgr()->GetActServiceTSID() : CString();
    const int state = DealMgr() ? DealMgr()->TradeConnState(active.IsEmpty() ? nullptr : active.GetString()) : 0;
    if (state != 2 && state != 3)
        ShowMessage(37449, MB_OK);
    else if (m_comboAccount.GetCount() == 0)
        ShowMessage(37450, MB_OK);
    else
        ShowMessage(37451, MB_OK);
    m_comboAccount.SetFocus();
}

void CQuickReportCore::OnRequestDone(int gridTag) {
    CTradeReportController* c = gridTag == REPORT_GRID_ORDERS || gridTag == 2 ? m_orders.get()
                                : gridTag == REPORT_GRID_FILLS              ? m_fills.get()
                                                                            : nullptr;
    CQuickReportLayoutStyle* style = c ? GetLayoutStyle() : nullptr;
    if (style)
        style->ShowMarketColumns();
    const BOOL loaded = c && c->OnQueryResult();
    if (style)
        style->TrimMarketNumbers();
    if (loaded)
        FlagNewRows(c->GetGridTag());
    // Whatever the answer, the button takes the next query.
    if (m_btnQuery.GetSafeHwnd())
        m_btnQuery.EnableWindow(TRUE);
}

void CQuickReportCore::OnTradeNotify(int kind, const TradeNotice* notice) {
    const ReportNoticeClass r = m_pending.Classify(kind, notice);
    if (r.action == 0)
        return;
    VTP_ACCOUNT_INFO a;
    const BOOL overseas = GetCurrentAccount(&a) && a.type == VTP_ACC_OVERSEAS && (r.flags & 0xE0) != 0;
    const int report = GetReportKind();
    if (r.action == 1) {
        if (r.flags & 4) {
            Refresh(TRUE);
        } else if ((r.flags & 3) || overseas) {
            m_btnQuery.EnableWindow(FALSE);
            if (!(m_orders && m_orders->Query(TRUE)) && !IsQueryRunning())
                m_btnQuery.EnableWindow(TRUE);
        }
        return;
    }
    // One order changed (2) or orders added (3): with flag 4 the grid of the
    // report kind takes it, else the orders grid when its bits ask for it.
    CTradeReportController* c = nullptr;
    if (r.flags & 4)
        c = IsOrdersKind(report) ? m_orders.get() : IsFillsKind(report) ? m_fills.get() : nullptr;
    else if ((r.flags & 3) || overseas)
        c = m_orders.get();
    if (!c)
        return;
    m_btnQuery.EnableWindow(FALSE);
    const BOOL done = r.action == 3 ? c->AddOrders(notice) : c->UpdateOrder(notice);
    if (done && !c->IsQueryRunning())
        RepopulateAfterNotice(c);
    if (!IsQueryRunning())
        m_btnQuery.EnableWindow(TRUE);
}

void CQuickReportCore::RepopulateAfterNotice(CTradeReportController* c) {
    CDatReportCtrl& grid = c == m_fills.get() ? m_gridFills : m_gridOrders;
    // The orders grid takes the style's column set and number trims again
    // (a first merged row makes the grid's row template); the fills grid
    // keeps what it has.
    if (c == m_orders.get())
        if (CQuickReportLayoutStyle* style = GetLayoutStyle()) {
            style->ShowMarketColumns();
            style->TrimMarketNumbers();
        }
    if (grid.GetSafeHwnd()) {
        grid.Populate();
        if (CXTPReportRows* rows = grid.GetRows(); rows && rows->GetCount() > 0)
            grid.EnsureVisible(rows->GetAt(0));
    }
    FlagNewRows(c->GetGridTag());
}

BOOL CQuickReportCore::OnLoginNotify(WPARAM kind, const void* data) {
    if (!m_pHost || !m_pHost->GetSafeHwnd())
        return FALSE;
    BOOL loggedIn = FALSE;
    CString service;
    if (!ParseServiceNotice(kind, data, &loggedIn, &service))
        return FALSE;
    if (loggedIn) {
        ReloadAccounts(service, TRUE);
    } else {
        CancelPendingQueries();
        m_pending.Clear();
        ReloadAccounts(service, FALSE);
    }
    return TRUE;
}

void CQuickReportCore::CancelPendingQueries() {
    // The queries still waiting are cancelled; the rows stay.
    for (CTradeReportController* c : {m_orders.get(), m_fills.get()})
        if (c)
            c->CancelQuery();
    if (m_btnQuery.GetSafeHwnd())
        m_btnQuery.EnableWindow(TRUE);
}

void CQuickReportCore::OnNotifyIconClick() {
    if (m_pending.GetKeys().empty())
        return;
    CancelPendingQueries();
    CAccountKey key;
    if (!m_pending.TakeFirst(&key))
        return;
    // The waiting account's market is built directly; the report kind keeps
    // its market part.
    const int market = key.kind == VTP_ACC_FUTOPT ? REPORT_MARKET_FUTOPT
                       : key.kind == VTP_ACC_OVERSEAS ? REPORT_MARKET_OVERSEAS
                                                      : REPORT_MARKET_STOCK;
    BuildGrids(market);
    m_nChosenMarket = market;
    // An account of every market waits under one market's kind.
    const CAccountKey listed = m_pending.ListedAccountOf(key);
    SelectAccount(listed.id, listed.kind);
    GetCurrentAccount(m_current.get());
    ResetMarks();
    RebuildLayout();
    Refresh(TRUE);
}

BOOL CQuickReportCore::IsListedAccount(const CAccountKey& key) {
    for (const auto& a : m_accounts)
        if (a.type == key.kind && key.id == CString(a.tradeId)) return TRUE;
    return FALSE;
}

BOOL CQuickReportCore::IsShownAccount(const CAccountKey& key) {
    VTP_ACCOUNT_INFO a;
    return GetCurrentAccount(&a) && a.type == key.kind && key.id == CString(a.tradeId);
}

BOOL CQuickReportCore::HasMarketAccounts(int market) {
    for (const auto& a : m_accounts)
        if (Fits(market, a.type)) return TRUE;
    return FALSE;
}

ITSObject* CQuickReportCore::GetServiceObject() {
    if (!DealMgr())
        return nullptr;
    ITSObject* object = DealMgr()->GetTSObject(m_tsid.IsEmpty() ? nullptr : m_tsid.GetString());
    if (object)
        object->AddRef();
    return object;
}

long CQuickReportCore::GetTradingDate(int tradeType) {
    COrder probe;
    if (DealMgr()) {
        probe.TSID = m_tsid;
        probe.TT = tradeType;
        DealMgr()->GetOrderTDate(probe);
        if (probe.TDate > 0)
            return probe.TDate;
    }
    time_t now = time(nullptr);
    struct tm t {};
    localtime_r(&now, &t);
    return (t.tm_year + 1900) * 10000L + (t.tm_mon + 1) * 100L + t.tm_mday;
}

BOOL CQuickReportCore::SendAsyncRequest(ITSRequest* request, int gridTag) {
    if (!request || !m_pHost)
        return FALSE;
    VTP_NOTIFYPARAM notify {m_pHost->GetSafeHwnd(), WM_TRADEREPORT_DONE, static_cast<LPARAM>(gridTag)};
    return request->Call(&notify) >= 0;
}

BOOL CQuickReportCore::CheckResult(ITSRequest* request, ITSResult** result) {
    ITSResult* r = nullptr;
    if (!request || !request->GetResult(&r) || !r) {
        ShowMessage(37490, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    if (r->GetResultCode() != 0) {
        CString text;
        if (!CDealMgr::XferErrorCode(r->GetResultCode(), text) || text.IsEmpty())
            text.Format("%s:%s\n%s:%s", Load(37438).GetString(), r->GetErrorCode(), Load(37439).GetString(),
                        r->GetDescription());
        r->Release();
        qvShowMessageStr(GetOwnerHwnd(), text, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    *result = r;
    return TRUE;
}

void CQuickReportCore::BroadcastRefresh(int marketCode) {
    if (CStockMgr2* mgr = StockMgr())
        ::PostMessage(mgr->GetSafeHwnd(), WM_TRADEREPORT_REQUERY, reinterpret_cast<WPARAM>(GetOwnerHwnd()),
                      static_cast<LPARAM>(marketCode));
}

void CQuickReportCore::CompleteOrder(CReportOrder* order) {
    if (!order)
        return;
    FillServiceId(order);
    FillMarketInfo(order);
    FillAccountName(order);
}

BOOL CQuickReportCore::FillServiceId(COrder* order) { return FillReportOrderServiceId(order, m_tsid); }

BOOL CQuickReportCore::FillMarketInfo(COrder* order) { return FillReportOrderMarketInfo(order); }

BOOL CQuickReportCore::FillAccountName(COrder* order) {
    if (!order || !m_comboAccount.GetSafeHwnd() || m_comboAccount.GetCount() != static_cast<int>(m_accounts.size()))
        return FALSE;
    for (const auto& a : m_accounts)
        if (order->Account == a.tradeId) {
            order->AccountText2 = a.displayUid;
            order->UID = a.uid;
            return TRUE;
        }
    return FALSE;
}

BOOL CQuickReportCore::BuildAccountRequest(ITSObject* object, VTP_ACCOUNT_INFO* block) {
    // The service object stays the caller's: it gives its reference back
    // on every path, this one included.
    VTP_ACCOUNT_INFO a;
    if (!GetCurrentAccount(&a))
        return FALSE;
    // The quick report takes any answer but 0 of the library as made.
    return object && block && DealMgr() && DealMgr()->BuildRequestAccInfo(object, block, a.tradeId, a.tradeKey, '5', -1) != 0;
}

BOOL CQuickReportCore::BuildAccountRequestFor(ITSObject* object, const CAccountKey& key, VTP_ACCOUNT_INFO* block) {
    for (const auto& a : m_accounts)
        if (a.type == key.kind && key.id == CString(a.tradeId))
            return object && block && DealMgr() &&
                   DealMgr()->BuildRequestAccInfo(object, block, a.tradeId, a.tradeKey, '5', -1) == 1;
    return FALSE;
}

void CQuickReportCore::ClearGrid(CDatReportCtrl& grid) { ClearReportGrid(grid); }

void CQuickReportCore::ShowMessage(UINT id, UINT flags) {
    // Flags without an icon get the exclamation mark, as the trade report's.
    ShowMessageStr(CWnd::FromHandle(GetOwnerHwnd()), Load(id), flags);
}

// ---- layout ---------------------------------------------------------------------------------------

void CQuickReportCore::ToggleForm() {
    const int kind = GetReportKind();
    const int partner = PartnerKind(kind);
    if (partner != kind)
        SetReportKind(partner);
    if (m_pHost && m_pHost->GetSafeHwnd())
        m_pHost->PostMessage(WM_COMMAND, WM_QUICKREPORT_RELAYOUT, 0);
}

void CQuickReportCore::RebuildLayout() {
    m_bCheckAll = FALSE;
    CQuickReportLayoutStyle* style = GetLayoutStyle();
    if (!style)
        return;
    style->Rebuild();
    // The rows show the indicator and enable the market buttons as built;
    // the accounts decide.
    UpdateIndicatorPresence();
    UpdateMarketButtonPresence();
    Arrange();
    RedrawHost();
}

void CQuickReportCore::Arrange() {
    if (!m_pHost || !m_pHost->GetSafeHwnd())
        return;
    CRect rc;
    m_pHost->GetClientRect(&rc);
    if (CQuickReportLayoutStyle* style = GetLayoutStyle())
        style->Arrange(rc);
    m_pHost->Invalidate();
}

void CQuickReportCore::OnSize(int cx, int cy) {
    if (cx > 0 && cy > 0)
        Arrange();
}

// ---- commands and grid events ------------------------------------------------------------------------

BOOL CQuickReportCore::OnCommand(UINT id, UINT code) {
    switch (id) {
    case IDC_REPORT_QUERY: OnQuery(); return TRUE;
    case IDC_REPORT_CHECK_MENU: ShowCheckMenu(); return TRUE;
    case IDC_REPORT_CANCEL_CHECKED: OnCancelChecked(); return TRUE;
    case IDC_QUICKREPORT_FORM: ToggleForm(); return TRUE;
    case IDC_REPORT_NOTIFY_ICON:
        OnNotifyIconClick();
        UpdateMarketButtons();
        return TRUE;
    case WM_QUICKREPORT_RELAYOUT:
        CancelPendingQueries();
        RebuildLayout();
        UpdateMarketButtons();
        return TRUE;
    case IDC_REPORT_MARKET_STOCK:
    case IDC_REPORT_MARKET_FUTOPT:
    case IDC_REPORT_MARKET_OVERSEAS:
        OnMarketButton(static_cast<int>(id - IDC_REPORT_MARKET_STOCK));
        UpdateMarketButtons();
        return TRUE;
    case IDC_REPORT_ACCOUNT:
        if (code == CBN_SELCHANGE) {
            OnAccountChange();
            UpdateMarketButtons();
        }
        return TRUE;
    case ID_REPORT_CHECK_BUY:
    case ID_REPORT_CHECK_SELL:
    case ID_REPORT_CHECK_ALL:
    case ID_REPORT_UNCHECK_ALL: OnCheckCommand(id); return TRUE;
    default: return FALSE;
    }
}

void CQuickReportCore::BuildCheckMenu() {
    // Check the buy orders, the sell orders, every row; uncheck every row.
    m_btnCheckMenu.ResetMenu();
    m_checkCommands.clear();
    const struct {
        UINT id;
        void (CQuickReportCore::*op)();
    } commands[] = {{ID_REPORT_CHECK_BUY, &CQuickReportCore::CheckBuyOrders},
                    {ID_REPORT_CHECK_SELL, &CQuickReportCore::CheckSellOrders},
                    {ID_REPORT_CHECK_ALL, &CQuickReportCore::CheckAllOrders},
                    {ID_REPORT_UNCHECK_ALL, &CQuickReportCore::UncheckAllOrders}};
    for (const auto& c : commands) {
        m_btnCheckMenu.GetMenu().AppendMenu(MF_STRING, c.id, Load(c.id));
        m_checkCommands[c.id] = c.op;
    }
}

void CQuickReportCore::OnCancelChecked() { RunAction(REPORT_ACT_CANCEL, -1); }

LRESULT CQuickReportCore::OnRecordIndexQuery(WPARAM row, LPARAM fills) {
    if (row == 0)
        return 0;
    CTradeReportController* c = fills ? m_fills.get() : m_orders.get();
    return c ? c->GetRecordIndex(static_cast<int>(row)) : 0;
}

LRESULT CQuickReportCore::OnSortColumn(WPARAM column, LPARAM sortable) {
    const int kind = GetReportKind();
    CTradeReportController* c = IsOrdersKind(kind) ? m_orders.get() : IsFillsKind(kind) ? m_fills.get() : nullptr;
    return c ? c->SetSortColumn(static_cast<int>(column), sortable ? TRUE : FALSE) : -1;
}

void CQuickReportCore::OnCheckCommand(UINT id) {
    if (!m_orders || !IsOrdersKind(GetReportKind()))
        return;
    switch (id) {
    case ID_REPORT_CHECK_BUY: m_orders->CheckRows(TRUE, FALSE); break;
    case ID_REPORT_CHECK_SELL: m_orders->CheckRows(FALSE, FALSE); break;
    case ID_REPORT_CHECK_ALL: m_orders->CheckRows(TRUE, TRUE); m_bCheckAll = TRUE; break;
    case ID_REPORT_UNCHECK_ALL: m_orders->CheckRows(FALSE, TRUE); m_bCheckAll = FALSE; break;
    default: return;
    }
    m_gridOrders.RedrawControl();
}

UINT CQuickReportCore::ShowCheckMenu() {
    if (!m_btnCheckMenu.GetSafeHwnd() || !m_pHost)
        return 0;
    CRect rc;
    m_btnCheckMenu.GetWindowRect(&rc);
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(&m_btnCheckMenu.GetMenu(),
                                                        TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, rc.left,
                                                        rc.bottom, m_pHost);
    auto it = m_checkCommands.find(chosen);
    if (it == m_checkCommands.end())
        return 0;
    (this->*(it->second))();
    return chosen;
}

BOOL CQuickReportCore::OnNotify(NMHDR* hdr, LRESULT* result) {
    if (!hdr)
        return FALSE;
    const bool orders = hdr->hwndFrom == m_gridOrders.GetSafeHwnd();
    const bool fills = hdr->hwndFrom == m_gridFills.GetSafeHwnd();
    if (!orders && !fills)
        return FALSE;
    const int kind = GetReportKind();
    auto* item = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(hdr);
    switch (hdr->code) {
    case XTP_NM_REPORT_SORTORDERCHANGED: {
        // The grid the kind shows sorts through its controller.
        CTradeReportController* c = IsOrdersKind(kind) ? m_orders.get() : IsFillsKind(kind) ? m_fills.get() : nullptr;
        CDatReportCtrl& grid = IsOrdersKind(kind) ? m_gridOrders : m_gridFills;
        CCustomReportHeader* header = grid.GetSafeHwnd() ? grid.GetCustomHeader() : nullptr;
        if (c && header && item->pColumn && hdr->hwndFrom == grid.GetSafeHwnd()) {
            c->SetSortColumn(item->pColumn->GetItemIndex(), item->pColumn->IsSortable());
            c->Sort(header->GetSortStatus());
        }
        return TRUE;
    }
    case NM_CLICK:
        // The check column's header of the orders grid checks every row, the
        // next click unchecks them; a click on the fills grid does nothing.
        if (orders && m_orders && !item->pRow && item->pColumn &&
            item->pColumn->GetItemIndex() == m_orders->GetCheckColumn()) {
            OnCheckCommand(m_bCheckAll ? ID_REPORT_UNCHECK_ALL : ID_REPORT_CHECK_ALL);
            return TRUE;
        }
        return fills;
    case XTP_NM_REPORT_HYPERLINK:
        if (orders && m_orders)
            m_orders->OnLinkClick(item);
        return TRUE;
    case XTP_NM_REPORT_CHECKED:
        if (orders && m_orders && item->pRow && IsOrdersKind(kind)) {
            m_orders->ToggleRowCheck(item->pRow->GetIndex());
            m_gridOrders.RedrawControl();
        }
        return TRUE;
    default:
        if (hdr->code == DAT_NM_ACTIONCLICK && orders) {
            OnRowCommand(hdr, result);
            return TRUE;
        }
        return FALSE;
    }
}

void CQuickReportCore::OnRowCommand(NMHDR* hdr, LRESULT* result) {
    if (!hdr || !m_gridOrders.GetSafeHwnd() || hdr->hwndFrom != m_gridOrders.GetSafeHwnd())
        return;
    auto* action = reinterpret_cast<DAT_NM_REPORTACTION*>(hdr);
    const XTP_NM_REPORTRECORDITEM& item = action->item;
    if (!m_gridOrders.IsVirtualMode()) {
        // A grid holding records: the notified row's record and command.
        CXTPReportRecord* rec = item.pRow ? item.pRow->GetRecord() : nullptr;
        if (!rec && item.pItem)
            rec = item.pItem->GetRecord();
        if (OnRecordRowCommand(static_cast<UINT>(action->nActionID), dynamic_cast<CStockTradeRec*>(rec),
                               item.pRow ? item.pRow->GetIndex() : -1) &&
            result)
            *result = 1;
        return;
    }
    // The cell's action is asked only while the kind shows the orders; the
    // notification's answer is left as it is.
    if (!m_orders || !IsOrdersKind(GetReportKind()))
        return;
    if (!item.pRow || !item.pColumn)
        return;
    const int row = item.pRow->GetIndex();
    auto value = m_orders->GetRowValue(row);
    CActionArg entry;
    if (value && m_orders->GetActionState(item.pColumn->GetItemIndex(), action->nActionIndex, &entry, *value) == 1)
        RunRowCommand(entry.nActionID, row);
}

int CQuickReportCore::RunRowCommand(int action, int row) {
    // A row's own commands: cancel, change the quantity or the price, take
    // back a pre-order, or its detail; any other id does nothing.
    switch (action) {
    case REPORT_ACT_DETAIL:
        if (m_orders)
            m_orders->OpenOrderDetail(row);
        return REPORT_ACTION_NOT_SENT;
    case REPORT_ACT_CANCEL:
    case REPORT_ACT_CHANGE_VOL:
    case REPORT_ACT_CHANGE_PRICE:
    case REPORT_ACT_CANCEL_PREORDER: return RunAction(action, row);
    default: return REPORT_ACTION_NOT_SENT;
    }
}

LRESULT CQuickReportCore::OnRowHit(int code, const POINT* point) {
    if (code != DAT_HIT_CURSOR || !point || !m_orders || !IsOrdersKind(GetReportKind()) || !m_gridOrders.GetSafeHwnd())
        return 0;
    POINT cursor;
    if (!::GetCursorPos(&cursor) || ::WindowFromPoint(cursor) != m_gridOrders.GetSafeHwnd())
        return 0;
    return m_orders->HitTestLink(CPoint(*point)) ? 1 : 0;
}

LRESULT CQuickReportCore::OnToolTip(HWND grid, const POINT* point, TOOLINFO* info) {
    if (!point || !info)
        return -1;
    const int kind = GetReportKind();
    CTradeReportController* c = IsOrdersKind(kind) ? m_orders.get() : IsFillsKind(kind) ? m_fills.get() : nullptr;
    return c ? c->GetToolTip(grid, CPoint(*point), info) : -1;
}

// ---- order actions --------------------------------------------------------------------------------------

int CQuickReportCore::RunAction(int action, int row, CStockTradeRec* record) {
    // The action's start and end go to the process log.
    const CString process = CTradeFormatUtil::GetProcessString(action);
    CQvLogMgr::WriteProcStart(process);
    const int status = RunActionSteps(action, row, record);
    CQvLogMgr::WriteProcEnd(process);
    return status;
}

BOOL CQuickReportCore::OnRecordRowCommand(UINT id, CStockTradeRec* record, int row) {
    switch (id) {
    case REPORT_ACT_CANCEL:
    case REPORT_ACT_CHANGE_VOL:
    case 6906:
    case REPORT_ACT_CANCEL_PREORDER:
        RunAction(static_cast<int>(id), row, record);
        return TRUE;
    case REPORT_ACT_DETAIL:
        OpenRecordDetail(record);
        return MarketOfKind(GetReportKind()) != REPORT_MARKET_OVERSEAS;
    case REPORT_ACT_CHANGE_PRICE: return TRUE;   // no price change from a grid holding records
    default: return FALSE;
    }
}

void CQuickReportCore::OpenRecordDetail(const CStockTradeRec* record) {
    OpenReportRecordDetail(MarketOfKind(GetReportKind()), record, m_pHost);
}

void CQuickReportCore::TakeCheckedRecords(int checkColumn, std::vector<std::unique_ptr<CReportOrder>>& batch) {
    TakeCheckedReportRecords(m_gridOrders, checkColumn, batch);
}

int CQuickReportCore::RunActionSteps(int action, int row, CStockTradeRec* record) {
    std::vector<std::unique_ptr<CReportOrder>> batch;
    if (record || (row < 0 && m_gridOrders.GetSafeHwnd() && !m_gridOrders.IsVirtualMode())) {
        // A grid holding records: the record's own order, or the checked records.
        if (record) {
            if (!record->GetOrder())
                return REPORT_ACTION_NO_ORDER;
            batch.push_back(ReportRecordOrder(*record, row));
        } else {
            TakeCheckedRecords(m_orders ? m_orders->GetCheckColumn() : -1, batch);
        }
    } else if (!m_orders) {
        return REPORT_ACTION_NO_ORDER;
    } else if (row >= 0) {
        auto v = IsOrdersKind(GetReportKind()) ? m_orders->GetRowValue(row) : std::nullopt;
        if (!v)
            return REPORT_ACTION_NO_ORDER;
        if (v->code == 0) {
            batch.push_back(std::make_unique<CReportOrder>(*v->order));
            batch.back()->ReportRow = row;
        }
    } else if (IsOrdersKind(GetReportKind()) && !m_orders->GetCheckedOrders(batch)) {
        return REPORT_ACTION_NO_ORDER;
    }
    if (!IsQuickReportOrderAction(action))
        return REPORT_ACTION_INVALID;
    if (!QuickReportActionSends(action))
        return REPORT_ACTION_NOT_SENT;
    if (batch.empty()) {
        ShowMessage(37462, MB_OK);
        return REPORT_ACTION_NONE;
    }
    if (m_nWaiting > 0) {
        ShowMessage(50016, MB_OK);
        return REPORT_ACTION_BUSY;
    }
    const int edited = EditOrders(action, batch);
    if (edited != REPORT_ACTION_EDITED)
        return edited;
    if (batch.empty())
        return REPORT_ACTION_EMPTY;
    const std::pair<int, int> answer = SendOrders(action, batch);
    // Refused before anything left (the reason was shown) or cancelled at
    // the confirmation: nothing changed at the broker, nothing to query.
    if (answer.second <= 0)
        return REPORT_ACTION_FAILED;
    m_nWaiting += answer.second;
    m_pHost->PostMessage(WM_TRADEREPORT_REQUERY, 0, 0);
    const CReportOrder& first = *batch.front();
    CString text;
    text.Format("Q:%s:%d:%d:%s:%d", first.TSID.GetString(), first.DealType, first.TT, first.Account.GetString(),
                first.OrderFlags);
    // The quick report has no frame of its own: the text goes to the host's main frame.
    return OpenTradeViewOfWindow(m_pHost, text) ? REPORT_ACTION_SENT : REPORT_ACTION_SENT_NO_FRAME;
}

int CQuickReportCore::EditOrders(int action, std::vector<std::unique_ptr<CReportOrder>>& batch) {
    return EditReportOrders(action, batch, m_pHost);
}

std::pair<int, int> CQuickReportCore::SendOrders(int action, const std::vector<std::unique_ptr<CReportOrder>>& batch) {
    CWnd* frameMgr = GetFrameMgrWindow();
    return SendReportOrders(action, batch, GetOwnerHwnd(), frameMgr ? frameMgr->GetSafeHwnd() : nullptr);
}

int CQuickReportCore::SendOrderKind(int action, size_t count) { return ReportSendOrderKind(action, count); }

int CQuickReportCore::OnOrderResult(const VTOrderResult* result) {
    if (m_nWaiting > 0)
        --m_nWaiting;
    if (m_nWaiting == 0)
        Refresh(TRUE);
    if (result && result->code != 0 && !result->message.IsEmpty())
        qvShowMessageStr(GetOwnerHwnd(), result->message, MB_OK | MB_ICONSTOP);
    return m_nWaiting;
}

// ---- new rows: the rows an answer brought are selected for a few seconds ----------------------------------

void CQuickReportCore::ResetMarks() {
    m_nOrdersMark = m_nFillsMark = 0;
    m_bFlagOn[0] = m_bFlagOn[1] = FALSE;
    for (CTradeReportController* c : {m_orders.get(), m_fills.get()})
        if (c)
            c->ResetNewRows();
}

void CQuickReportCore::FlagNewRows(int gridTag) {
    const bool fills = gridTag == REPORT_GRID_FILLS;
    CTradeReportController* c = fills ? m_fills.get() : m_orders.get();
    CDatReportCtrl& grid = fills ? m_gridFills : m_gridOrders;
    unsigned& mark = fills ? m_nFillsMark : m_nOrdersMark;
    if (!c || !grid.GetSafeHwnd() || c->GetLastStamp() <= mark)
        return;
    CXTPReportRows* rows = grid.GetRows();
    CXTPReportSelectedRows* selected = grid.GetSelectedRows();
    if (!rows || !selected)
        return;
    selected->Clear();
    CXTPReportRow* first = nullptr;
    for (int i = 0, n = c->GetRowCount(); i < n; ++i) {
        if (c->GetRowStamp(i) <= mark)
            continue;
        if (CXTPReportRow* row = rows->GetAt(i)) {
            if (!first)
                first = row;
            selected->Add(row);
        }
    }
    m_nFlagFrom[fills ? 1 : 0] = mark;
    mark = c->GetLastStamp();
    if (!first)
        return;
    m_bFlagOn[fills ? 1 : 0] = TRUE;
    grid.SetFocusedRow(first, TRUE);
    grid.RedrawControl();
    m_pHost->SetTimer(fills ? REPORT_TIMER_FILLS_FLAGS : REPORT_TIMER_ORDERS_FLAGS, kReportFlagMillis, nullptr);
}

void CQuickReportCore::EndFlags(int gridTag) {
    const bool fills = gridTag == REPORT_GRID_FILLS;
    CTradeReportController* c = fills ? m_fills.get() : m_orders.get();
    CDatReportCtrl& grid = fills ? m_gridFills : m_gridOrders;
    const unsigned mark = fills ? m_nFillsMark : m_nOrdersMark;
    m_bFlagOn[fills ? 1 : 0] = FALSE;
    if (!c || !grid.GetSafeHwnd())
        return;
    CXTPReportRows* rows = grid.GetRows();
    CXTPReportSelectedRows* selected = grid.GetSelectedRows();
    if (!rows || !selected)
        return;
    for (int i = 0, n = c->GetRowCount(); i < n; ++i) {
        const unsigned stamp = c->GetRowStamp(i);
        if (stamp == 0 || stamp > mark || !selected->ContainsIndex(i))
            continue;
        if (CXTPReportRow* row = rows->GetAt(i))
            selected->Remove(row);
    }
    grid.RedrawControl();
}

BOOL CQuickReportCore::IsRowFlagged(int gridTag, int row) const {
    const bool fills = gridTag == REPORT_GRID_FILLS;
    CTradeReportController* c = fills ? m_fills.get() : m_orders.get();
    if (!m_bFlagOn[fills ? 1 : 0] || !c || row < 0 || row >= c->GetRowCount())
        return FALSE;
    const unsigned stamp = c->GetRowStamp(row);
    return stamp > m_nFlagFrom[fills ? 1 : 0] && stamp <= (fills ? m_nFillsMark : m_nOrdersMark);
}

void CQuickReportCore::OnTimer(UINT_PTR id) {
    if (id == REPORT_TIMER_PENDING) {
        m_pending.OnTimer();
        return;
    }
    if (id != REPORT_TIMER_ORDERS_FLAGS && id != REPORT_TIMER_FILLS_FLAGS)
        return;
    if (m_pHost && m_pHost->GetSafeHwnd())
        m_pHost->KillTimer(id);
    EndFlags(id == REPORT_TIMER_FILLS_FLAGS ? REPORT_GRID_FILLS : REPORT_GRID_ORDERS);
}

// ---- layout styles ----------------------------------------------------------------------------------------------

CWnd* CQuickReportLayoutStyle::GetOwnerWnd() const { return m_pCore ? m_pCore->GetHostWnd() : nullptr; }

CQuickReportModeData* CQuickReportLayoutStyle::GetModeData() const { return m_pCore ? m_pCore->GetModeData() : nullptr; }

void CQuickReportLayoutStyle::ShowMarketColumns() {
    if (!m_pCore)
        return;
    switch (m_pCore->GetBuiltMarket()) {
    case REPORT_MARKET_STOCK: ShowStockColumns(); break;
    case REPORT_MARKET_FUTOPT: ShowFutOptColumns(); break;
    case REPORT_MARKET_OVERSEAS: ShowOverseasColumns(); break;
    default: break;
    }
}

std::vector<int> CQuickReportGridLayoutStyle::ColumnsOf(int market, int kind) {
    switch (market) {
    case REPORT_MARKET_STOCK:
        switch (kind) {
        case 2: return {2, 3, 11, 4, 5, 6, 7, 13, 9, 16, 0, 12};
        case 1: return {6, 3, 2, 5, 4};
        case 16: return {6, 3, 1, 2, 5, 4, 7, 0};
        default: return {2, 3, 11, 4, 5, 6, 8, 9, 10, 1, 0, 15, 12, 16, 18};
        }
    case REPORT_MARKET_FUTOPT:
        switch (kind) {
        case 15: return {1, 2, 11, 0, 4, 3, 6, 5, 12, 8, 15, 10};
        case 12: return {1, 2, 3, 4, 5};
        case 18: return {6, 3, 1, 5, 4, 2, 0};
        default: return {1, 2, 3, 4, 5, 6, 8, 10, 11};
        }
    case REPORT_MARKET_OVERSEAS:
        switch (kind) {
        case 14: return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
        case 10: return {2, 3, 5, 4, 6};
        case 17: return {6, 3, 9, 2, 5, 4, 1, 10, 11, 0, 12};
        default: return {0, 1, 2, 4, 5, 6, 7, 8, 11, 13};
        }
    default: return {};
    }
}

void CQuickReportGridLayoutStyle::ShowColumns(CDatReportCtrl& grid, const std::vector<int>& shown) {
    if (!grid.GetSafeHwnd())
        return;
    CXTPReportColumns* columns = grid.GetColumns();
    if (!columns)
        return;
    for (int i = 0; i < columns->GetCount(); ++i)
        columns->GetAt(i)->SetVisible(FALSE);
    int pos = 0;
    for (int item : shown)
        if (CXTPReportColumn* c = columns->Find(item)) {
            c->SetVisible(TRUE);
            columns->ChangeColumnOrder(pos++, columns->IndexOf(c));
        }
    grid.Populate();
}

void CQuickReportLayoutStyle::TrimMarketNumbers() {
    if (!m_pCore)
        return;
    switch (m_pCore->GetBuiltMarket()) {
    case REPORT_MARKET_STOCK: TrimStockNumbers(); break;
    case REPORT_MARKET_FUTOPT: TrimFutOptNumbers(); break;
    case REPORT_MARKET_OVERSEAS: TrimOverseasNumbers(); break;
    default: break;
    }
}

// The kinds of the second column set show their prices in full; the fills
// kinds show the fill price in full.
void CQuickReportGridLayoutStyle::TrimStockNumbers() {
    CQuickReportCore* core = GetCore();
    if (m_nKind == 2)
        CTradeReportLayoutStyle::TrimCells(core->GetOrdersGrid(), {6, 10}, FALSE);
    else if (m_nKind == 1 || m_nKind == 16)
        CTradeReportLayoutStyle::TrimCells(core->GetFillsGrid(), {6}, FALSE);
    else
        CTradeReportLayoutStyle::TrimCells(core->GetOrdersGrid(), {6, 10}, TRUE);
}

void CQuickReportGridLayoutStyle::TrimFutOptNumbers() {
    CQuickReportCore* core = GetCore();
    if (m_nKind == 15)
        CTradeReportLayoutStyle::TrimCells(core->GetOrdersGrid(), {5, 9}, FALSE);
    else if (m_nKind == 12 || m_nKind == 18)
        CTradeReportLayoutStyle::TrimCells(core->GetFillsGrid(), {6}, FALSE);
    else
        CTradeReportLayoutStyle::TrimCells(core->GetOrdersGrid(), {5, 9}, TRUE);
}

void CQuickReportGridLayoutStyle::TrimOverseasNumbers() {
    CQuickReportCore* core = GetCore();
    if (m_nKind == 14)
        CTradeReportLayoutStyle::TrimCells(core->GetOrdersGrid(), {8, 12}, FALSE);
    else if (m_nKind == 10 || m_nKind == 17)
        CTradeReportLayoutStyle::TrimCells(core->GetFillsGrid(), {6}, FALSE);
    else
        CTradeReportLayoutStyle::TrimCells(core->GetOrdersGrid(), {8, 12}, TRUE);
}

void CQuickReportGridLayoutStyle::BuildRows() {
    CQuickReportCore* core = GetCore();
    CWnd* host = GetOwnerWnd();
    const bool fills = CQuickReportCore::IsFillsKind(m_nKind);
    const bool orders = CQuickReportCore::IsOrdersKind(m_nKind) || !fills;
    // The form toggle stays on the row: it is the only way to the kind's
    // other column set from the report itself.
    const struct {
        int id;
        bool visible, enabled;
    } rows[2][11] = {
        {{650, false, false},
         {IDC_REPORT_MARKET_STOCK, false, true},
         {IDC_REPORT_MARKET_FUTOPT, false, true},
         {IDC_REPORT_MARKET_OVERSEAS, false, false},
         {651, false, false},
         {IDC_REPORT_ACCOUNT, true, true},
         {IDC_REPORT_QUERY, true, true},
         {IDC_REPORT_CHECK_MENU, !fills, !fills},
         {IDC_REPORT_CANCEL_CHECKED, !fills, !fills},
         {IDC_REPORT_NOTIFY_ICON, true, true},
         {IDC_QUICKREPORT_FORM, true, true}},
        {{IDC_QUICKREPORT_ORDERS, orders, orders}, {IDC_QUICKREPORT_FILLS, fills, fills}},
    };
    const size_t counts[2] = {11, 2};
    for (int r = 0; r < 2; ++r) {
        CCtrlLayoutRow row;
        for (size_t i = 0; i < counts[r]; ++i) {
            CCtrlLayoutItem item;
            item.Init(host, rows[r][i].id, rows[r][i].visible, rows[r][i].enabled, CCtrlLayoutItem::kAlignLeft);
            // The tools are made without a size: the row gives them theirs.
            if (const CSize size = DesignSize(rows[r][i].id); size.cx > 0) {
                item.SetMaxWidth(size.cx);
                item.SetMinWidth(size.cx);
                item.SetRect(CRect(0, 0, size.cx, size.cy));
            }
            if (rows[r][i].id == IDC_REPORT_ACCOUNT) {
                item.SetMinWidth(10);
                item.SetMaxWidth(212);
            }
            row.Add(item);
        }
        core->GetCtrlLayout().Add(row);
    }
}

bool CQuickReportGridLayoutStyle::ShowsFillsIn(int market, int kind) {
    switch (market) {
    case REPORT_MARKET_STOCK: return kind == 1 || kind == 16;
    case REPORT_MARKET_FUTOPT: return kind == 12 || kind == 18;
    case REPORT_MARKET_OVERSEAS: return kind == 10 || kind == 17;
    default: return CQuickReportCore::IsFillsKind(kind);
    }
}

CDatReportCtrl& CQuickReportGridLayoutStyle::KindGrid(int market) {
    CQuickReportCore* core = GetCore();
    return ShowsFillsIn(market, m_nKind) ? core->GetFillsGrid() : core->GetOrdersGrid();
}

void CQuickReportGridLayoutStyle::ShowStockColumns() {
    ShowColumns(KindGrid(REPORT_MARKET_STOCK), ColumnsOf(REPORT_MARKET_STOCK, m_nKind));
}

void CQuickReportGridLayoutStyle::ShowFutOptColumns() {
    ShowColumns(KindGrid(REPORT_MARKET_FUTOPT), ColumnsOf(REPORT_MARKET_FUTOPT, m_nKind));
}

void CQuickReportGridLayoutStyle::ShowOverseasColumns() {
    ShowColumns(KindGrid(REPORT_MARKET_OVERSEAS), ColumnsOf(REPORT_MARKET_OVERSEAS, m_nKind));
}

void CQuickReportGridLayoutStyle::ApplyFlags() {
    CWnd* host = GetOwnerWnd();
    for (const CCtrlLayoutRow& row : GetCore()->GetCtrlLayout().Rows())
        for (const CCtrlLayoutItem& item : row.Items()) {
            HWND h = host && host->GetSafeHwnd() ? ::GetDlgItem(host->GetSafeHwnd(), item.GetID()) : nullptr;
            if (!h)
                continue;
            ::EnableWindow(h, item.IsEnabled() ? TRUE : FALSE);
            ::ShowWindow(h, item.IsVisible() ? SW_SHOW : SW_HIDE);
        }
}

void CQuickReportGridLayoutStyle::Initialize() {
    CQuickReportCore* core = GetCore();
    CWnd* host = GetOwnerWnd();
    // Grids that exist start empty; missing ones are made in their places.
    // A grid holding rows of records loses them with the orders they were
    // given, as a virtual one its rows.
    for (CDatReportCtrl* grid : {&core->GetOrdersGrid(), &core->GetFillsGrid()})
        if (grid->GetSafeHwnd())
            core->ClearGrid(*grid);
    CTradeReportLayoutStyle::CreateGridFromPlaceholder(host, core->GetOrdersGrid(), IDC_QUICKREPORT_ORDERS);
    CTradeReportLayoutStyle::CreateGridFromPlaceholder(host, core->GetFillsGrid(), IDC_QUICKREPORT_FILLS);
    if (CWnd* label = host && host->GetSafeHwnd() ? host->GetDlgItem(IDC_REPORT_ORDERS_LABEL) : nullptr)
        label->SetWindowText(Load(51041));
    // The controls are made hidden (there is no dialog template to show
    // them): each shows, hides, enables and disables as its entry says. The
    // market stays the one the core built from the kind: the market buttons
    // are never shown here, and the market follows the kind and the account.
    ApplyFlags();
}

void CQuickReportGridLayoutStyle::Rebuild() {
    CQuickReportCore* core = GetCore();
    CWnd* host = GetOwnerWnd();
    core->GetCtrlLayout().Clear();
    BuildRows();
    CTradeReportLayoutStyle::CreateGridFromPlaceholder(host, core->GetOrdersGrid(), IDC_QUICKREPORT_ORDERS);
    CTradeReportLayoutStyle::CreateGridFromPlaceholder(host, core->GetFillsGrid(), IDC_QUICKREPORT_FILLS);
    if (CWnd* label = host && host->GetSafeHwnd() ? host->GetDlgItem(IDC_REPORT_ORDERS_LABEL) : nullptr)
        label->SetWindowText(Load(51041));
    ApplyFlags();
    ShowMarketColumns();
    TrimMarketNumbers();
}

CSize CQuickReportGridLayoutStyle::DesignSize(int id) {
    const int h = kToolHeight - 4;
    switch (id) {
    case IDC_REPORT_ACCOUNT: return CSize(176, h);
    case IDC_REPORT_QUERY:
    case IDC_REPORT_CHECK_MENU: return CSize(48, h);
    case IDC_REPORT_CANCEL_CHECKED:
    case IDC_QUICKREPORT_FORM: return CSize(64, h);
    case IDC_REPORT_NOTIFY_ICON: return CSize(16, 16);
    default: return CSize(0, 0);
    }
}

int CQuickReportGridLayoutStyle::WrapRow(CCtrlLayoutRow& row, const CRect& rc) {
    CWnd* host = GetOwnerWnd();
    const int gap = CCtrlLayoutRow::kSpacing;
    const int line = kToolHeight;
    int x = rc.left, y = rc.top;
    for (CCtrlLayoutItem& item : row.Items()) {
        CWnd* w = item.IsVisible() && host ? host->GetDlgItem(item.GetID()) : nullptr;
        if (!w || !w->GetSafeHwnd())
            continue;
        const int width = item.GetWidth();
        if (x > rc.left && x + gap + width > rc.right) {
            x = rc.left;
            y += line;
        }
        w->MoveWindow(x + gap, y + (line - item.GetHeight()) / 2, width, item.GetHeight(), TRUE);
        x += gap + width;
    }
    return y + line - static_cast<int>(rc.top);
}

void CQuickReportGridLayoutStyle::Arrange(CRect& rc) {
    CQuickReportCore* core = GetCore();
    CCtrlLayout& layout = core->GetCtrlLayout();
    const int top = rc.top;
    int height = kToolHeight;
    if (!layout.Rows().empty()) {
        CCtrlLayoutRow& row = layout.Rows()[0];
        // The row squeezes its controls down to their smallest widths, the
        // account box no narrower than it is made (the account must stay
        // readable in the narrow mini trade window); a pane narrower than
        // that gets the controls on further lines rather than left where
        // they were, over the grid.
        long long smallest = 0;
        for (const CCtrlLayoutItem& item : row.Items())
            if (item.IsVisible()) {
                int least = std::min(item.GetMinWidth(), item.GetMaxWidth());
                if (item.GetID() == static_cast<int>(IDC_REPORT_ACCOUNT))
                    least = std::max(least, static_cast<int>(DesignSize(IDC_REPORT_ACCOUNT).cx));
                smallest += least;
            }
        height = smallest <= rc.Width() ? row.Arrange(rc, GetOwnerWnd()) : WrapRow(row, rc);
    }
    rc.top += height;
    if (rc.IsRectEmpty())
        rc.SetRectEmpty();
    m_rcTool = CRect(rc.left, top, rc.right, rc.IsRectEmpty() ? top + height : rc.top);
    m_rcGrid = rc;
    CDatReportCtrl& grid = KindGrid(core->GetBuiltMarket());
    if (grid.GetSafeHwnd())
        grid.MoveWindow(rc.left, rc.top, std::max(0, rc.Width()), std::max(0, rc.Height()));
    rc.SetRectEmpty();
}
