// The trade report body: grids, accounts, markets, queries, layout and the
// order-action pipeline.
#include "trade/reports/tradereportcore.h"
#include "trade/connection/tradepageframe.h"

#include "common/base/appwnd.h"
#include "common/frame/framemgrservices.h"

#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportrow.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlogmgr.h"
#include "qvreport/customheader.h"
#include "qvreport/reportdefs.h"
#include "kit/xtpreportrecorditem.h"
#include "kit/xtpreportrecord.h"
#include "trade/reports/reportorderview.h"
#include "qvtradeview/qvtradeview.h"
#include "qvreport/stocktraderec.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/ordermodify.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/stockmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "trade/reports/reportcolumns.h"
#include "trade/connection/tradesvcconfig.h"
#include "win32/afxdlgs.h"

#include <algorithm>
#include <cstring>
#include <ctime>

// The raw account block in a type of the core's own. m_current owns one through a unique_ptr, and
// m_accounts holds one for each entry of the account box in the box's order, so an index into the
// box is also an index into m_accounts.
struct CTradeReportCore::Account {
    VTP_ACCOUNT_INFO info;
};

namespace {

// Sizes the tool controls are made with.
constexpr int kToolHeight = 22;

// The result of LoadString is not checked: an id without a string yields the empty string that s
// starts as.
CString Load(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// The text of an entry in the account box. A trade id "123" with the display uid "AB" gives "123
// AB"; without a display uid the trade id stands alone, with no trailing space.
CString AccountText(const VTP_ACCOUNT_INFO& a) {
    CString s(a.tradeId);
    if (a.displayUid[0])
        s += CString(" ") + a.displayUid;
    return s;
}

} // namespace

// No window is made here. The controllers are given the addresses of the grid members, whose
// windows come later in Create, so methods that can run earlier test GetSafeHwnd first.
CTradeReportCore::CTradeReportCore(CWnd* host, CTradeReportModeData* modeData)
    : m_pHost(host), m_pModeData(modeData), m_current(std::make_unique<Account>()) {
    std::memset(&m_current->info, 0, sizeof m_current->info);
    // A zeroed block would pass for a stock account, because type 0 counts as stock in
    // HasMarketAccounts. The type -1 is what marks "no account".
    m_current->info.type = -1;
    // The stock pair is attached from the start; the grids get their
    // columns when the layout sets them up.
    m_orders = std::make_shared<CStockOrderController>(&m_gridOrders, this);
    m_fills = std::make_shared<CStockMatchController>(&m_gridFills, this);
}

// After OnDestroy there is little left to do: the controllers are already null, and
// ClearReportGrid returns at once for a grid without a window. The work is done here when the core
// goes without OnDestroy having run.
CTradeReportCore::~CTradeReportCore() {
    for (CDatReportCtrl* grid : {&m_gridOrders, &m_gridFills})
        ClearGrid(*grid);
    m_orders.reset();
    m_fills.reset();
}

// Design widths in pixels by control id. Create sizes its buttons and labels from here but writes
// out the account box's 150 itself. An id that is not listed gives 0.
int CTradeReportCore::GetDesignWidth(int id) const {
    switch (id) {
    case IDC_REPORT_ACCOUNT: return 150;
    case IDC_REPORT_QUERY: return 48;
    case IDC_REPORT_CHECK_MENU: return 56;
    case IDC_REPORT_CANCEL_CHECKED: return 72;
    case IDC_REPORT_FILLS_BUTTON: return 48;
    case IDC_REPORT_MARKET_STOCK:
    case IDC_REPORT_MARKET_FUTOPT:
    case IDC_REPORT_MARKET_OVERSEAS: return 48;
    case IDC_REPORT_NOTIFY_ICON: return 16;
    case IDC_REPORT_CLOSE: return 14;
    case IDC_REPORT_ORDERS_LABEL:
    case IDC_REPORT_FILLS_LABEL: return 64;
    default: return 0;
    }
}

// Builds the child controls and then runs OnInit, whose answer it returns. It gives FALSE for a
// host without a window, or when the account box or a grid cannot be created; the buttons' and
// labels' results are not tested. After a FALSE some children may already exist on the host.
BOOL CTradeReportCore::Create(BOOL closeButton) {
    if (!m_pHost || !m_pHost->GetSafeHwnd())
        return FALSE;
    auto size = [this](int id, int height) { return CRect(0, 0, GetDesignWidth(id), height); };
    // CBS_SORT is left out on purpose of the index rule: a sorted box would reorder its entries
    // and no longer match m_accounts by position. The height of 200 includes the dropped list.
    if (!m_comboAccount.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(0, 0, 150, 200), m_pHost,
                               IDC_REPORT_ACCOUNT))
        return FALSE;
    const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    m_btnQuery.Create(Load(50010), button, size(IDC_REPORT_QUERY, kToolHeight), m_pHost, IDC_REPORT_QUERY);
    m_btnCancelChecked.Create(Load(50011), button, size(IDC_REPORT_CANCEL_CHECKED, kToolHeight), m_pHost,
                              IDC_REPORT_CANCEL_CHECKED);
    m_btnFills.Create(Load(50012), button, size(IDC_REPORT_FILLS_BUTTON, kToolHeight), m_pHost,
                      IDC_REPORT_FILLS_BUTTON);
    m_btnCheckMenu.Create(Load(51950), button | BS_OWNERDRAW, size(IDC_REPORT_CHECK_MENU, kToolHeight), m_pHost,
                          IDC_REPORT_CHECK_MENU);
    // The drawn button takes the face of the plain buttons beside it.
    CFont* font = m_btnQuery.GetFont();
    // GetFont gives null as long as no font was set on the button; the stock GUI font then stands
    // in. The same font is used for the two labels further down.
    if (!font)
        font = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    if (font)
        m_btnCheckMenu.SetFont(font);
    BuildCheckMenu();
    // The loop index is the market number as well as the offset for the caption string (50013 to
    // 50015) and for the control id, so the strings, the ids and the market constants must stay
    // consecutive and in the same order.
    for (int i = 0; i < 3; ++i)
        m_btnMarket[i].Create(Load(50013 + i), WS_CHILD | WS_VISIBLE | BS_PUSHLIKE | BS_AUTORADIOBUTTON,
                              size(IDC_REPORT_MARKET_STOCK + i, kToolHeight), m_pHost, IDC_REPORT_MARKET_STOCK + i);
    // Every control starts shown, as on a dialog template; the layout hides
    // what it does not use.
    m_lblOrders.Create("", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, size(IDC_REPORT_ORDERS_LABEL, 16), m_pHost,
                       IDC_REPORT_ORDERS_LABEL);
    m_lblFills.Create(Load(51042), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, size(IDC_REPORT_FILLS_LABEL, 16), m_pHost,
                      IDC_REPORT_FILLS_LABEL);
    if (font) {
        m_lblOrders.SetFont(font);
        m_lblFills.SetFont(font);
    }
    const CRect none(0, 0, 10, 10);
    // The || stops at the first failure, so the fills grid is not attempted when the orders grid
    // could not be made.
    if (!m_gridOrders.Create(m_pHost, IDC_REPORT_ORDERS, none, 32, 16, 74, WS_CHILD | WS_VISIBLE | WS_TABSTOP) ||
        !m_gridFills.Create(m_pHost, IDC_REPORT_FILLS, none, 32, 16, 74, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
        return FALSE;
    // The styles must exist before OnInit, which fetches the current one to build and initialize
    // the layout. Styles already there are kept.
    if (m_styles.empty())
        CreateLayoutStyles();
    InitMarketButtonImages();
    InitIndicatorIcons();
    CreateCloseButton(closeButton);
    return OnInit();
}

void CTradeReportCore::InitMarketButtonImages() {
    // The market names stand as the buttons' captions (both editions of the
    // string table) where a picture strip would show them; each button is
    // at least a picture's 48 x 16, where it stands.
    for (CButton& button : m_btnMarket) {
        if (!button.GetSafeHwnd())
            continue;
        CRect rc;
        // GetWindowRect answers in screen coordinates while MoveWindow expects the host's client
        // coordinates, hence the conversion. Create makes the buttons 48 x 22, which passes the
        // test untouched; one of 40 x 12 would become 48 x 16 at the same corner.
        button.GetWindowRect(&rc);
        m_pHost->ScreenToClient(&rc);
        if (rc.Width() < 48 || rc.Height() < 16)
            button.MoveWindow(rc.left, rc.top, std::max(48, rc.Width()), std::max(16, rc.Height()));
    }
}

void CTradeReportCore::InitIndicatorIcons() {
    if (!m_pending.GetIndicator().GetSafeHwnd())
        m_pending.CreateIndicator();
}

void CTradeReportCore::CreateCloseButton(BOOL create) {
    // The report pane closes from its own small button at the tool row's
    // end: a drawn close glyph without a caption, 14 x 14 at the host's
    // origin until the layout places it.
    if (create) {
        if (!m_btnClose.GetSafeHwnd() && m_pHost && m_pHost->GetSafeHwnd())
            m_btnClose.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, GetDesignWidth(IDC_REPORT_CLOSE), 14),
                              m_pHost, IDC_REPORT_CLOSE);
        return;
    }
    // Without a wanted close button, one that exists is hidden and disabled but not destroyed, so
    // the window and its id stay on the host.
    if (m_btnClose.GetSafeHwnd()) {
        m_btnClose.ShowWindow(SW_HIDE);
        m_btnClose.EnableWindow(FALSE);
    }
}

// Runs at the end of Create, with all controls in place. The host's window is entered with the
// stock manager here and taken out again in OnDestroy by the same handle, so the two calls belong
// together. The layout style is prepared first, because the closing Arrange works through it.
BOOL CTradeReportCore::OnInit() {
    if (!m_pHost || !m_pHost->GetSafeHwnd())
        return FALSE;
    if (CStockMgr2* mgr = StockMgr())
        mgr->AddNotifyWnd(m_pHost->GetSafeHwnd());
    if (CTradeReportLayoutStyle* style = GetLayoutStyle()) {
        style->BuildRows();
        style->Initialize();
        style->ShowMarketColumns();
        style->TrimMarketNumbers();
    }
    // Create has already filled the menu once. BuildCheckMenu empties it before adding, so the
    // second run leaves no double entries.
    BuildCheckMenu();
    UpdatePresence();
    UpdateMarketButtons();
    Arrange();
    return TRUE;
}

// The keys are the layout numbers GetLayout returns: 0 for the single grid, 1 for the stacked
// pair, 2 for the pair side by side. A further layout needs an entry here and a wider range in
// GetLayout and SetLayout.
void CTradeReportCore::CreateLayoutStyles() {
    m_styles[0] = std::make_shared<CTradeReportSingleLayoutStyle>(this);
    m_styles[1] = std::make_shared<CTradeReportStackedLayoutStyle>(this);
    m_styles[2] = std::make_shared<CTradeReportSideBySideLayoutStyle>(this);
}

// GetLayout gives only 0 to 2, so this is null just as long as CreateLayoutStyles has not run.
// Callers test for null because size, mouse and paint calls could arrive before that.
CTradeReportLayoutStyle* CTradeReportCore::GetLayoutStyle() const {
    auto it = m_styles.find(GetLayout());
    return it == m_styles.end() ? nullptr : it->second.get();
}

void CTradeReportCore::ClearGrid(CDatReportCtrl& grid) { ClearReportGrid(grid); }

// Kind and id must both match: an id found under another kind does not count.
BOOL CTradeReportCore::IsListedAccount(const CAccountKey& key) {
    for (const auto& a : m_accounts)
        if (a.info.type == key.kind && key.id == CString(a.info.tradeId)) return TRUE;
    return FALSE;
}

// Compares with the account selected in the box, not with m_current, and is FALSE when nothing is
// selected.
BOOL CTradeReportCore::IsShownAccount(const CAccountKey& key) {
    VTP_ACCOUNT_INFO a;
    return GetCurrentAccount(&a) && a.type == key.kind && key.id == CString(a.tradeId);
}

// For stock the types 1, 4 and 0 count. A market that is neither stock nor futures and options is
// tested as overseas, so out-of-range numbers are not turned away here.
BOOL CTradeReportCore::HasMarketAccounts(int market) {
    for (const auto& a : m_accounts) {
        const int k = a.info.type;
        if (market == REPORT_MARKET_STOCK ? (k == 1 || k == 4 || k == 0)
            : market == REPORT_MARKET_FUTOPT ? IsFutOptAccount(k)
                                             : IsOverseasAccount(k))
            return TRUE;
    }
    return FALSE;
}

void CTradeReportCore::CancelPendingQueries() {
    // The queries still waiting are cancelled; the rows stay.
    for (CTradeReportController* c : {m_orders.get(), m_fills.get()})
        if (c)
            c->CancelQuery();
    // Refresh switched the buttons off for the time of the query. They are switched on here so
    // that they do not depend on an answer to a cancelled query.
    EnableQueryButtons(TRUE);
}

void CTradeReportCore::RedrawHost() {
    if (m_pHost && m_pHost->GetSafeHwnd())
        m_pHost->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// Must run while the host window and the controllers still exist: the notify entry and the timers
// are removed by the host's handle, and the clearing goes through the controllers, which are
// released last.
void CTradeReportCore::OnDestroy() {
    if (CStockMgr2* mgr = StockMgr())
        if (m_pHost)
            mgr->RemoveNotifyWnd(m_pHost->GetSafeHwnd());
    // The list, the box and both grids are emptied while the windows exist.
    CancelPendingQueries();
    // The FALSE is what counts: it leads LoadAccounts into its logged-out branch, which empties
    // the list, the box, the pending accounts and both grids. The service id is still stored in
    // m_tsid.
    LoadAccounts(DealMgr() ? DealMgr()->GetActServiceTSID().GetString() : "", FALSE);
    if (m_pHost && m_pHost->GetSafeHwnd()) {
        m_pHost->KillTimer(REPORT_TIMER_ORDERS_FLAGS);
        m_pHost->KillTimer(REPORT_TIMER_FILLS_FLAGS);
    }
    m_pending.Destroy();
    m_orders.reset();
    m_fills.reset();
}

// ---- accounts and markets ---------------------------------------------------------------

void CTradeReportCore::LoadAccounts(const char* tsid, BOOL connected) {
    // A null service id is stored as an empty string. The list and the box are emptied together
    // and later filled in step, because GetCurrentAccount uses the box's index in m_accounts and
    // refuses to answer when their lengths differ.
    m_tsid = tsid ? tsid : "";
    m_accounts.clear();
    if (m_comboAccount.GetSafeHwnd())
        m_comboAccount.ResetContent();
    EnableQueryButtons(TRUE);
    if (!connected) {
        // Logged out: nothing waits, nothing is shown.
        m_pending.Clear();
        if (m_comboAccount.GetSafeHwnd())
            m_comboAccount.SetCurSel(-1);
        // m_current keeps its account through a logout, so the next LoadAccounts with a connection
        // can select the same account again if it is still listed.
        for (CDatReportCtrl* grid : {&m_gridOrders, &m_gridFills})
            ClearGrid(*grid);
        for (CTradeReportController* c : {m_orders.get(), m_fills.get()})
            if (c)
                c->ClearRows();
        return;
    }
    // The object is used within this call only, so no reference is added; GetServiceObject adds
    // one for callers that hold on to theirs.
    ITSObject* object = DealMgr() ? DealMgr()->GetTSObject(m_tsid) : nullptr;
    if (object) {
        const int n = object->GetAccCount();
        for (int i = 0; i < n; ++i) {
            Account a;
            std::memset(&a.info, 0, sizeof a.info);
            a.info.type = -1;
            // An account that cannot be read is passed over, as is one whose type belongs to none
            // of the three markets. Each entry that remains therefore has a market for the grids
            // to show.
            if (!object->GetAccount(i, &a.info))
                continue;
            const int k = a.info.type;
            if (!IsStockAccount(k) && !IsFutOptAccount(k) && !IsOverseasAccount(k))
                continue;
            // AddString answers with a negative number on failure. The account is then left out of
            // m_accounts too, which keeps the positions in the box and the list equal.
            if (m_comboAccount.AddString(AccountText(a.info)) >= 0)
                m_accounts.push_back(a);
        }
    }
    if (!m_accounts.empty()) {
        // The first account is the fallback, then the former one is looked for. With A and B
        // listed and B current before the reload, the box goes to A and then to B; if B is gone,
        // it stays on A.
        if (m_comboAccount.GetCurSel() < 0)
            m_comboAccount.SetCurSel(0);
        if (m_current->info.tradeId[0])
            SelectAccount(m_current->info.tradeId, m_current->info.type);
        const int sel = m_comboAccount.GetCurSel();
        // SelectAccount writes only the id and the type. Copying the whole block brings the
        // remaining fields, such as the trade key and the uid, in line with the selected entry.
        if (sel >= 0 && sel < static_cast<int>(m_accounts.size()))
            m_current->info = m_accounts[static_cast<size_t>(sel)].info;
    } else {
        if (m_orders)
            m_orders->ClearRows();
        if (m_fills)
            m_fills->ClearRows();
    }
    // Pending accounts no longer listed go; the rest flash again.
    m_pending.DropUnlisted();
}

void CTradeReportCore::ReloadAccounts(const char* tsid, BOOL connected) {
    // The order matters: the box must be filled before its list is measured, the account count
    // must be known before the buttons are shown or hidden, and the grids must fit the selected
    // account's market before Refresh queries them.
    LoadAccounts(tsid, connected);
    WidenReportAccountList(m_pHost, m_comboAccount);
    m_pending.UpdatePresence(m_accounts.size());
    UpdatePresence();
    ApplyMarketOfSelection();
    UpdateMarketButtons();
    Arrange();
    RedrawHost();
    Refresh(TRUE);
}

int CTradeReportCore::GetAccountCount() const { return static_cast<int>(m_accounts.size()); }

// Looks for an entry with the same kind and id. Without a match it returns FALSE and leaves the
// selection and m_current as they were. The comparison is bounded by the size of the id field, so
// it does not run past a field that is filled to the end.
BOOL CTradeReportCore::SelectAccount(const char* account, int kind) {
    if (!account || !m_comboAccount.GetSafeHwnd())
        return FALSE;
    for (size_t i = 0; i < m_accounts.size(); ++i) {
        const auto& a = m_accounts[i].info;
        if (a.type == kind && std::strncmp(a.tradeId, account, sizeof a.tradeId) == 0) {
            // Setting the selection from code sends no CBN_SELCHANGE, so OnAccountChange does not
            // run. A caller that wants new grids or a query starts them itself.
            m_comboAccount.SetCurSel(static_cast<int>(i));
            // ReloadAccounts hands the current account's own text back in.
            if (account != m_current->info.tradeId)
                std::strncpy(m_current->info.tradeId, account, sizeof m_current->info.tradeId - 1);
            m_current->info.type = kind;
            return TRUE;
        }
    }
    return FALSE;
}

// Reads the selection in the box, which can be ahead of m_current: OnAccountChange relies on that
// to notice a change. On failure the caller's block is zeroed and its type set to -1, so it can
// still be read; only a null pointer leaves nothing written.
BOOL CTradeReportCore::GetCurrentAccount(VTP_ACCOUNT_INFO* account) {
    if (!account)
        return FALSE;
    const int sel = m_comboAccount.GetSafeHwnd() ? m_comboAccount.GetCurSel() : -1;
    // No selection gives -1. A box and a list of different lengths would pair the index with the
    // wrong account, so that case counts as no selection too.
    if (sel < 0 || sel >= static_cast<int>(m_accounts.size()) ||
        m_comboAccount.GetCount() != static_cast<int>(m_accounts.size())) {
        std::memset(account, 0, sizeof *account);
        account->type = -1;
        return FALSE;
    }
    *account = m_accounts[static_cast<size_t>(sel)].info;
    return TRUE;
}

// Rebuilds both grids for a market: the old controllers go, each grid gets the market's columns,
// and a new pair of controllers is attached. All rows and running queries are lost, so callers
// avoid it when the market stays the same, except OnNotifyIconClick. A number outside the three
// markets changes nothing.
void CTradeReportCore::BuildGrids(int market) {
    if (market < REPORT_MARKET_STOCK || market > REPORT_MARKET_OVERSEAS)
        return;
    m_orders.reset();
    m_fills.reset();
    for (CDatReportCtrl* grid : {&m_gridOrders, &m_gridFills}) {
        if (!grid->GetSafeHwnd())
            continue;
        ClearGrid(*grid);
        int n = 0;
        // The columns depend on the market and on which of the two grids is being set up; the call
        // also writes the number of columns to n.
        const SorvikFieldReport* table =
            TradeReportColumns(market, grid == &m_gridOrders ? REPORT_GRID_ORDERS : REPORT_GRID_FILLS, &n);
        CCustomReportHeader::InitHeader(grid, table, n);
        if (CCustomReportHeader* header = grid->GetCustomHeader()) {
            // The sort state belongs to the old columns and is dropped along with them.
            header->DoSortReset();
            // Columns keep their widths; a narrow window scrolls sideways.
            header->SetAutoColumnSizing(FALSE);
        }
        grid->Populate();
    }
    switch (market) {
    case REPORT_MARKET_STOCK:
        m_orders = std::make_shared<CStockOrderController>(&m_gridOrders, this);
        m_fills = std::make_shared<CStockMatchController>(&m_gridFills, this);
        break;
    case REPORT_MARKET_FUTOPT:
        m_orders = std::make_shared<CFutOptOrderController>(&m_gridOrders, this);
        m_fills = std::make_shared<CFutOptMatchController>(&m_gridFills, this);
        break;
    // The range test at the top leaves only the overseas market for this case.
    default:
        m_orders = std::make_shared<CHKOrderController>(&m_gridOrders, this);
        m_fills = std::make_shared<CHKMatchController>(&m_gridFills, this);
        // The overseas fills show the fill's time, side, currency and
        // symbol first.
        if (CXTPReportColumns* columns = m_gridFills.GetSafeHwnd() ? m_gridFills.GetColumns() : nullptr) {
            // Item indexes in the order they are to be displayed. All columns are hidden first,
            // then each listed one is shown and moved to the next place: item 6 to position 0,
            // item 3 to 1, item 9 to 2. Items not listed stay hidden, and a listed item that is
            // not found uses up no position.
            static const int kShown[] = {6, 3, 9, 2, 5, 4, 1, 10, 11, 7, 8, 0, 12};
            for (int i = 0; i < columns->GetCount(); ++i)
                columns->GetAt(i)->SetVisible(FALSE);
            int pos = 0;
            for (int item : kShown)
                if (CXTPReportColumn* c = columns->Find(item)) {
                    c->SetVisible(TRUE);
                    // The index is looked up afresh for each column, because the moves before it
                    // have shifted the others.
                    columns->ChangeColumnOrder(pos++, columns->IndexOf(c));
                }
            m_gridFills.Populate();
        }
        break;
    }
    // m_nShownMarket says what the grids are built for, m_nChosenMarket which market button is
    // checked. Here they agree; ApplyMarketOfSelection can set the chosen one alone.
    m_nShownMarket = market;
    m_nChosenMarket = market;
    // The new grids start without checked rows, so the next click on the check header has to check
    // them all.
    m_bCheckAll = FALSE;
    if (CTradeReportLayoutStyle* style = GetLayoutStyle()) {
        style->ShowMarketColumns();
        style->TrimMarketNumbers();
    }
}

void CTradeReportCore::ApplyMarketOfSelection() {
    VTP_ACCOUNT_INFO a;
    if (!GetCurrentAccount(&a))
        return;
    const int market = IsStockAccount(a.type)      ? REPORT_MARKET_STOCK
                       : IsFutOptAccount(a.type)   ? REPORT_MARKET_FUTOPT
                       : IsOverseasAccount(a.type) ? REPORT_MARKET_OVERSEAS
                                                   : REPORT_MARKET_STOCK;
    m_nChosenMarket = market;
    // Two accounts of one market share the same grids. Rebuilding only on a change of market
    // spares the columns and controllers when the account alone changes.
    if (market != m_nShownMarket)
        BuildGrids(market);
    UpdateButtons();
}

BOOL CTradeReportCore::IsMarketButtonShown(int market) const {
    BOOL has[3] = {FALSE, FALSE, FALSE};
    for (const auto& a : m_accounts) {
        has[0] |= a.info.type == 1 || a.info.type == 4 || a.info.type == 0;
        has[1] |= IsFutOptAccount(a.info.type);
        has[2] |= IsOverseasAccount(a.info.type);
    }
    // A choice of markets makes sense from two upwards. With stock accounts only, the count is 1
    // and no button is shown; with stock and overseas accounts it is 2, and buttons 0 and 2 are
    // shown while 1 stays hidden.
    const int markets = (has[0] ? 1 : 0) + (has[1] ? 1 : 0) + (has[2] ? 1 : 0);
    return market >= 0 && market <= 2 && markets >= 2 && has[market];
}

void CTradeReportCore::UpdateMarketButtons() {
    for (int i = 0; i < 3; ++i)
        if (m_btnMarket[i].GetSafeHwnd())
            m_btnMarket[i].SetCheck(i == m_nChosenMarket ? BST_CHECKED : BST_UNCHECKED);
}

// Switches the grids to another market and selects the first listed account belonging to it. The
// market already on show and numbers outside 0 to 2 are ignored.
void CTradeReportCore::OnMarketButton(int market) {
    if (market == m_nShownMarket || market < 0 || market > 2)
        return;
    // Waiting queries were asked for the old market and account, so they are cancelled before the
    // grids are rebuilt.
    CancelPendingQueries();
    BuildGrids(market);
    for (size_t i = 0; i < m_accounts.size(); ++i) {
        const int k = m_accounts[i].info.type;
        const BOOL fits = market == 0 ? IsStockAccount(k) : market == 1 ? IsFutOptAccount(k) : IsOverseasAccount(k);
        if (fits) {
            m_comboAccount.SetCurSel(static_cast<int>(i));
            m_current->info = m_accounts[i].info;
            break;
        }
    }
    UpdateButtons();
    ResetMarks();
    Arrange();
    // Without this setting the grids stay empty after a switch until the user or a notice starts a
    // query.
    if (m_bQueryAfterSwitch)
        Refresh(TRUE);
    // What the selected account waited with is now in view.
    m_pending.Remove(CAccountKey{CString(m_current->info.tradeId), m_current->info.type});
}

void CTradeReportCore::OnAccountChange() {
    VTP_ACCOUNT_INFO a;
    if (!GetCurrentAccount(&a))
        return;
    // Picking the entry that is already current ends here, so the rows, the marks and a running
    // query survive it.
    if (a.type == m_current->info.type && std::strncmp(a.tradeId, m_current->info.tradeId, sizeof a.tradeId) == 0)
        return;
    CancelPendingQueries();
    // From here on m_current and the box agree again. The market follows from the box's selection,
    // and the grids are rebuilt only if it differs.
    m_current->info = a;
    ApplyMarketOfSelection();
    ResetMarks();
    Arrange();
    if (m_bQueryAfterSwitch)
        Refresh(TRUE);
    m_pending.Remove(CAccountKey{CString(a.tradeId), a.type});
}

// ---- queries ------------------------------------------------------------------------------

BOOL CTradeReportCore::IsQueryRunning() const {
    return (m_orders && m_orders->IsQueryRunning()) || (m_fills && m_fills->IsQueryRunning());
}

// Starts the queries for the grids in use and holds the query buttons off while they run. With
// quiet set to FALSE it is a query the user asked for; the flag goes to each controller and is
// kept in m_bQuiet. While bDelayQuery is 1 nothing happens and the buttons keep their state.
void CTradeReportCore::Refresh(BOOL quiet) {
    if (DealMgr() && DealMgr()->bDelayQuery == 1)
        return;
    m_bQuiet = quiet;
    EnableQueryButtons(FALSE);
    // With both grids the query counts as running only while both run: a
    // grid that could not start leaves the buttons to the user at once.
    BOOL running = FALSE;
    if (m_orders)
        running = m_orders->Query(quiet);
    if (m_fills && GetLayout() != 0) {
        // The call stands apart from the && so that the fills are queried even if the orders could
        // not start. Layout 0 shows the orders grid alone, so the fills are not queried there.
        const BOOL fills = m_fills->Query(quiet);
        running = running && fills;
    }
    if (!running)
        EnableQueryButtons(TRUE);
}

// The user's own query. The marks are reset before it, so the rows it brings all count as new.
// Without a selected account a message gives the reason instead.
void CTradeReportCore::OnQuery() {
    // A query still running keeps the button off: a second press waits for it.
    if (m_btnQuery.GetSafeHwnd() && !m_btnQuery.IsWindowEnabled())
        return;
    VTP_ACCOUNT_INFO a;
    if (GetCurrentAccount(&a)) {
        ResetMarks();
        Refresh(FALSE);
        return;
    }
    const CString active = DealMgr() ? DealMgr()->GetActServiceTSID() : CString();
    // The reasons are tried in turn: a connection state other than 2 or 3, then a box without
    // accounts, then a box with nothing selected. An empty service id is passed on as null.
    const int state = DealMgr() ? DealMgr()->TradeConnState(active.IsEmpty() ? nullptr : active.GetString()) : 0;
    if (state != 2 && state != 3)
        ShowMessage(37449, MB_OK);
    else if (m_comboAccount.GetCount() == 0)
        ShowMessage(37450, MB_OK);
    else
        ShowMessage(37451, MB_OK);
    m_comboAccount.SetFocus();
}

void CTradeReportCore::OnRequestDone(int gridTag) {
    // The tag is the one SendAsyncRequest was given, which came back in the message. The value 2
    // is taken for the orders grid as well. An unknown tag finds no controller, and then only the
    // buttons are switched on.
    CTradeReportController* c = gridTag == REPORT_GRID_ORDERS || gridTag == 2 ? m_orders.get()
                                : gridTag == REPORT_GRID_FILLS              ? m_fills.get()
                                                                            : nullptr;
    CTradeReportLayoutStyle* style = GetLayoutStyle();
    if (c && style)
        style->ShowMarketColumns();
    // The columns are set before the controller takes the answer and the numbers are trimmed after
    // it, since trimming needs the new rows in place. MergeNotice keeps the same order.
    const BOOL loaded = c && c->OnQueryResult();
    if (c && style)
        style->TrimMarketNumbers();
    if (loaded) {
        if (CDatReportCtrl* grid = c->GetGrid(); grid && grid->GetSafeHwnd())
            grid->ExpandAll();
        FlagNewRows(c->GetGridTag());
    }
    // Whatever the answer, the buttons take the next query.
    EnableQueryButtons(TRUE);
}

ReportNoticeClass CTradeReportCore::ClassifyTradeNotify(int kind, const TradeNotice* notice) {
    return m_pending.Classify(kind, notice);
}

// Puts a notice straight into the rows without querying. Bit 4 of the flags means the orders and,
// except in layout 0, the fills; otherwise bits 1 and 2, or for an overseas account the bits in
// 0xE0, mean the orders alone. Flags 0x20 thus reach the orders grid of an overseas account and
// give FALSE for a stock account.
BOOL CTradeReportCore::MergeNotice(int action, unsigned flags, const TradeNotice* notice) {
    VTP_ACCOUNT_INFO a;
    const BOOL overseas = GetCurrentAccount(&a) && a.type == VTP_ACC_OVERSEAS && (flags & 0xE0) != 0;
    std::vector<CTradeReportController*> grids;
    if (flags & 4) {
        grids.push_back(m_orders.get());
        if (GetLayout() != 0) grids.push_back(m_fills.get());
    } else if ((flags & 3) || overseas) {
        grids.push_back(m_orders.get());
    }
    if (grids.empty()) return FALSE;
    EnableQueryButtons(FALSE);
    CTradeReportLayoutStyle* style = GetLayoutStyle();
    for (CTradeReportController* c : grids) {
        if (!c) continue;
        // As after a query's answer: the market's columns, the record, the
        // numbers trimmed, every row open from the top, the new rows flagged.
        if (style) style->ShowMarketColumns();
        // Action 3 adds orders; any other action that comes here is treated as a change to an
        // order already shown.
        const BOOL done = action == 3 ? c->AddOrders(notice) : c->UpdateOrder(notice);
        if (style) style->TrimMarketNumbers();
        if (!done || c->IsQueryRunning()) continue;   // a fallback query's answer repopulates
        if (CDatReportCtrl* grid = c->GetGrid(); grid && grid->GetSafeHwnd()) {
            grid->ExpandAll();
            grid->SetTopRow(0);
        }
        FlagNewRows(c->GetGridTag());
    }
    // If a controller fell back to a query, the buttons stay off here and are switched on by
    // OnRequestDone when the answer arrives.
    if (!IsQueryRunning()) EnableQueryButtons(TRUE);
    return TRUE;
}

// Acts on what the classification says: action 1 queries again, 2 and 3 merge the notice into the
// rows, and any other changes nothing. The answer is TRUE in all cases.
BOOL CTradeReportCore::OnTradeNotify(int kind, const TradeNotice* notice) {
    const ReportNoticeClass r = ClassifyTradeNotify(kind, notice);
    switch (r.action) {
    case 1: {
        if (r.flags & 4) {
            Refresh(TRUE);
            break;
        }
        VTP_ACCOUNT_INFO a;
        const BOOL overseas = GetCurrentAccount(&a) && a.type == VTP_ACC_OVERSEAS && (r.flags & 0xE0) != 0;
        // Here only the orders grid is affected, so it alone is queried instead of running a full
        // Refresh. The buttons are given back at once if that query did not start and no other is
        // under way.
        if ((r.flags & 3) || overseas) {
            EnableQueryButtons(FALSE);
            const BOOL running = m_orders && m_orders->Query(TRUE);
            if (!running && !IsQueryRunning()) EnableQueryButtons(TRUE);
        }
        break;
    }
    case 2:
    case 3: MergeNotice(r.action, r.flags, notice); break;
    default: break;
    }
    return TRUE;
}

// FALSE means that the notice was not taken: there is no host window, or ParseServiceNotice did
// not accept it. A login and a logout both end in ReloadAccounts, which fills or empties
// everything according to its second argument.
BOOL CTradeReportCore::OnLoginNotify(WPARAM kind, const void* data) {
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

// Moves the report to the first pending account: it takes that account's key, builds the grids for
// its market, selects the account and queries it quietly. Without pending accounts nothing is
// touched, and a running query goes on.
void CTradeReportCore::OnNotifyIconClick() {
    if (m_pending.GetKeys().empty()) return;
    CancelPendingQueries();
    CAccountKey key;
    if (!m_pending.TakeFirst(&key)) return;
    // Kind 2 leads to futures and options and kind 3 to overseas; every other kind counts as
    // stock.
    const int market = key.kind == 2 ? REPORT_MARKET_FUTOPT : key.kind == 3 ? REPORT_MARKET_OVERSEAS : REPORT_MARKET_STOCK;
    BuildGrids(market);   // the pending queries go with the old controllers
    // An account of every market waits under one market's kind.
    const CAccountKey listed = m_pending.ListedAccountOf(key);
    SelectAccount(listed.id, listed.kind);
    VTP_ACCOUNT_INFO a;
    // SelectAccount may not have found the account. Reading the box again makes m_current the
    // account that is really selected, with its full block.
    if (GetCurrentAccount(&a)) m_current->info = a;
    ResetMarks();
    UpdateButtons();
    Arrange();
    Refresh(TRUE);
}

ITSObject* CTradeReportCore::GetServiceObject() {
    if (!DealMgr())
        return nullptr;
    ITSObject* object = DealMgr()->GetTSObject(m_tsid.IsEmpty() ? nullptr : m_tsid.GetString());
    // The reference added here belongs to the caller, who has to release it once for each object
    // received. Null is returned without one.
    if (object)
        object->AddRef();
    return object;
}

// The date of the trading day for a trade type as a number of the form yyyymmdd. The trade
// library's date comes first; the computer's local date is used only when the library is not there
// or gives no positive date.
long CTradeReportCore::GetTradingDate(int tradeType) {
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
    // tm_year counts from 1900 and tm_mon from 0: the values 100, 0 and 3 give 2000 * 10000 + 1 *
    // 100 + 3 = 20000103.
    return (t.tm_year + 1900) * 10000L + (t.tm_mon + 1) * 100L + t.tm_mday;
}

BOOL CTradeReportCore::SendAsyncRequest(ITSRequest* request, int gridTag) {
    if (!request || !m_pHost)
        return FALSE;
    // The answer is to come to the host as WM_TRADEREPORT_DONE with the grid's tag as its LPARAM,
    // which leads to OnRequestDone. A return of TRUE says only that the request was started, not
    // that it succeeded.
    VTP_NOTIFYPARAM notify {m_pHost->GetSafeHwnd(), WM_TRADEREPORT_DONE, static_cast<LPARAM>(gridTag)};
    return request->Call(&notify) >= 0;
}

// On TRUE the result is handed over and the caller must release it. On FALSE the user has already
// seen a message, the result has been released here if there was one, and *result is not written.
// The result pointer itself must not be null.
BOOL CTradeReportCore::CheckResult(ITSRequest* request, ITSResult** result) {
    ITSResult* r = nullptr;
    if (!request || !request->GetResult(&r) || !r) {
        ShowMessage(37490, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    if (r->GetResultCode() != 0) {
        CString text;
        // A text from the library's own table is preferred. If it has none, the message is made of
        // two lines, each a label with the server's error code or description. The strings come
        // from the result, so the text is finished before Release.
        if (!CDealMgr::XferErrorCode(r->GetResultCode(), text) || text.IsEmpty())
            text.Format("%s:%s\n%s:%s", Load(37438).GetString(), r->GetErrorCode(), Load(37439).GetString(),
                        r->GetDescription());
        r->Release();
        if (m_pHost)
            ShowMessageStr(m_pHost, text, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    *result = r;
    return TRUE;
}

void CTradeReportCore::BroadcastRefresh(int marketCode) {
    // The message is posted to the stock manager's window, so the call returns before anyone
    // reacts. It carries this report's owner window and the market code, by which a receiver can
    // tell the sender and the market.
    if (CStockMgr2* mgr = StockMgr())
        ::PostMessage(mgr->GetSafeHwnd(), WM_TRADEREPORT_REQUERY, reinterpret_cast<WPARAM>(GetOwnerHwnd()),
                      static_cast<LPARAM>(marketCode));
}

void CTradeReportCore::CompleteOrder(CReportOrder* order) {
    if (!order)
        return;
    // Each step fills in what it can find. Their answers are not used, so an unknown account, for
    // instance, does not keep the market data from being set.
    FillServiceId(order);
    FillMarketInfo(order);
    FillAccountName(order);
}

BOOL CTradeReportCore::FillServiceId(COrder* order) { return FillReportOrderServiceId(order, m_tsid); }

BOOL CTradeReportCore::FillMarketInfo(COrder* order) { return FillReportOrderMarketInfo(order); }

// Adds the display uid and uid of the listed account with the order's account id. The id alone
// decides, not the kind, and the first match wins. Nothing is written when the box and the list
// differ in length.
BOOL CTradeReportCore::FillAccountName(COrder* order) {
    if (!order || !m_comboAccount.GetSafeHwnd() || m_comboAccount.GetCount() != static_cast<int>(m_accounts.size()))
        return FALSE;
    for (const auto& a : m_accounts)
        if (order->Account == a.info.tradeId) {
            order->AccountText2 = a.info.displayUid;
            order->UID = a.info.uid;
            return TRUE;
        }
    return FALSE;
}

BOOL CTradeReportCore::BuildAccountRequest(ITSObject* object, VTP_ACCOUNT_INFO* block) {
    // The service object stays the caller's: it gives its reference back
    // on every path, this one included.
    VTP_ACCOUNT_INFO a;
    if (!GetCurrentAccount(&a))
        return FALSE;
    // Only an answer of 1 counts as success. The checks to the left of the call make a null
    // object, a null block or a missing trade library end in FALSE.
    return object && block && DealMgr() && DealMgr()->BuildRequestAccInfo(object, block, a.tradeId, a.tradeKey, '5', -1) == 1;
}

// Like BuildAccountRequest but for a given account, which need not be the selected one; it must be
// listed with the same kind and id.
BOOL CTradeReportCore::BuildAccountRequestFor(ITSObject* object, const CAccountKey& key, VTP_ACCOUNT_INFO* block) {
    for (const auto& a : m_accounts)
        if (a.info.type == key.kind && key.id == CString(a.info.tradeId))
            return object && block && DealMgr() &&
                   DealMgr()->BuildRequestAccInfo(object, block, a.info.tradeId, a.info.tradeKey, '5', -1) == 1;
    return FALSE;
}

void CTradeReportCore::EnableQueryButtons(BOOL enable) {
    // The fills button goes on and off together with the query button, because a press on it
    // cancels the queries, changes the layout and posts a new query.
    if (m_btnQuery.GetSafeHwnd())
        m_btnQuery.EnableWindow(enable);
    if (m_btnFills.GetSafeHwnd())
        m_btnFills.EnableWindow(enable);
}

void CTradeReportCore::ShowMessage(UINT id, UINT flags) {
    // Flags without an icon get the exclamation mark (ShowMessageStr).
    ShowMessageStr(m_pHost, Load(id), flags);
}

// ---- layout ---------------------------------------------------------------------------------

int CTradeReportCore::GetLayout() const {
    // Saved mode data could hold any number. Values outside 0 to 2, like missing mode data, count
    // as layout 0, so the lookup of the style finds an entry.
    const int layout = m_pModeData ? m_pModeData->GetLayout() : 0;
    return layout >= 0 && layout <= 2 ? layout : 0;
}

void CTradeReportCore::SetLayout(int layout) {
    if (!m_pModeData || layout < 0 || layout > 2)
        return;
    // The number must be stored first: RebuildLayout gets its style through GetLayout, which reads
    // it back from the mode data.
    m_pModeData->SetLayout(layout);
    CancelPendingQueries();
    RebuildLayout();
    UpdateButtons();
    // A layout with the fills grid queries it too.
    if (m_pHost && m_pHost->GetSafeHwnd())
        m_pHost->PostMessage(WM_TRADEREPORT_REQUERY, 0, 0);
}

void CTradeReportCore::RebuildLayout() {
    // The header's toggle starts over with the rebuilt layout, so the next click on the check
    // column checks all rows.
    m_bCheckAll = FALSE;
    CTradeReportLayoutStyle* style = GetLayoutStyle();
    if (!style)
        return;
    style->Rebuild();
    UpdatePresence();
    Arrange();
    RedrawHost();
}

void CTradeReportCore::OnSize(int cx, int cy) {
    if (cx <= 0 || cy <= 0)
        return;
    Arrange();
    RedrawHost();
}

void CTradeReportCore::OnSize(UINT type, int cx, int cy) {
    // A minimized window has no useful client area; the arrangement stays as it was until the
    // window is restored.
    if (type != SIZE_MINIMIZED)
        OnSize(cx, cy);
}

void CTradeReportCore::Arrange() {
    if (!m_pHost || !m_pHost->GetSafeHwnd())
        return;
    CTradeReportLayoutStyle* style = GetLayoutStyle();
    if (!style)
        return;
    CRect rc;
    m_pHost->GetClientRect(&rc);
    style->LoadPaneRatio();
    style->Arrange(rc);
    m_pHost->Invalidate();
}

// Keeps the layout's entry and the real window in the same state. If only the window were hidden,
// the layout would still hold the control as visible.
void CTradeReportCore::UpdateItem(int id, BOOL visible, BOOL enabled) {
    CCtrlLayoutItem item = m_layout.FindItem(id);
    // The id is compared because FindItem may come back with an item that is not the one asked
    // for. The item is held by value and handed back through UpdateItem once changed.
    if (item.GetID() == id) {
        item.SetVisible(visible != FALSE);
        item.SetEnabled(enabled != FALSE);
        m_layout.UpdateItem(item);
    }
    if (CWnd* w = m_pHost && m_pHost->GetSafeHwnd() ? m_pHost->GetDlgItem(id) : nullptr) {
        w->ShowWindow(visible ? SW_SHOW : SW_HIDE);
        w->EnableWindow(enabled);
        w->RedrawWindow();
    }
}

void CTradeReportCore::UpdatePresence() {
    BOOL has[3] = {FALSE, FALSE, FALSE};
    for (const auto& a : m_accounts) {
        has[0] |= IsStockAccount(a.info.type);
        has[1] |= IsFutOptAccount(a.info.type);
        has[2] |= IsOverseasAccount(a.info.type);
    }
    const int markets = (has[0] ? 1 : 0) + (has[1] ? 1 : 0) + (has[2] ? 1 : 0);
    // The same rule as in IsMarketButtonShown: at least two markets, and accounts in this one.
    // Accounts of a single market leave all three buttons hidden.
    for (int i = 0; i < 3; ++i)
        if (m_btnMarket[i].GetSafeHwnd())
            UpdateItem(IDC_REPORT_MARKET_STOCK + i, markets >= 2 && has[i], has[i]);
    // With one account there is no other that could have news waiting, so the notify icon is shown
    // from two accounts on.
    const BOOL several = m_accounts.size() > 1;
    if (m_pending.GetIndicator().GetSafeHwnd())
        UpdateItem(IDC_REPORT_NOTIFY_ICON, several, several);
}

void CTradeReportCore::EnableControls(BOOL enable) {
    CWnd* controls[] = {&m_gridOrders, &m_gridFills, &m_comboAccount, &m_btnQuery, &m_btnCheckMenu,
                        &m_btnCancelChecked, &m_btnFills, &m_btnMarket[0], &m_btnMarket[1], &m_btnMarket[2],
                        &m_btnClose, &m_pending.GetIndicator()};
    for (CWnd* w : controls)
        if (w->GetSafeHwnd())
            w->EnableWindow(enable);
}

void CTradeReportCore::OnPaint() {
    if (CTradeReportLayoutStyle* style = GetLayoutStyle())
        style->OnPaint();
}

BOOL CTradeReportCore::OnLButtonDown(CPoint pt) {
    CTradeReportLayoutStyle* style = GetLayoutStyle();
    return style ? style->OnLButtonDown(0, pt) : FALSE;
}

BOOL CTradeReportCore::OnMouseMove(CPoint pt) {
    CTradeReportLayoutStyle* style = GetLayoutStyle();
    return style ? style->OnMouseMove(0, pt) : FALSE;
}

BOOL CTradeReportCore::OnLButtonUp(CPoint) {
    // Only a capture held by the host itself is given up, as during a drag of the splitter. One
    // held by a child control or another window is left alone, and FALSE lets the message go on.
    if (!m_pHost || ::GetCapture() != m_pHost->GetSafeHwnd())
        return FALSE;
    ::ReleaseCapture();
    return TRUE;
}

CRect CTradeReportCore::GetOrdersRect() const {
    CTradeReportLayoutStyle* style = GetLayoutStyle();
    return style ? style->GetOrdersRect() : CRect();
}

CRect CTradeReportCore::GetFillsRect() const {
    CTradeReportLayoutStyle* style = GetLayoutStyle();
    return style ? style->GetFillsRect() : CRect();
}

CRect CTradeReportCore::GetSplitterRect() const {
    CTradeReportLayoutStyle* style = GetLayoutStyle();
    return style ? style->GetSplitterRect() : CRect();
}

// ---- commands and grid events ---------------------------------------------------------------

BOOL CTradeReportCore::OnCommand(UINT id, UINT code) {
    // TRUE means that the command belongs to the report, even if nothing came of it; FALSE leaves
    // the id to the host.
    switch (id) {
    case IDC_REPORT_QUERY: OnQuery(); return TRUE;
    case IDC_REPORT_NOTIFY_ICON:
        OnNotifyIconClick();
        UpdateButtons();
        return TRUE;
    case IDC_REPORT_CHECK_MENU: ShowCheckMenu(); return TRUE;
    case IDC_REPORT_CANCEL_CHECKED: OnCancelChecked(); return TRUE;
    // Switches between the single grid and the pair side by side: 0 becomes 2, and 2 becomes 0.
    // The stacked layout 1 is set to 1 again, which rebuilds it and posts a query.
    case IDC_REPORT_FILLS_BUTTON: SetLayout(GetLayout() == 0 ? 2 : GetLayout() == 2 ? 0 : 1); return TRUE;
    case ID_REPORT_RELAYOUT:
        CancelPendingQueries();
        RebuildLayout();
        UpdateButtons();
        return TRUE;
    case IDC_REPORT_MARKET_STOCK:
    case IDC_REPORT_MARKET_FUTOPT:
    case IDC_REPORT_MARKET_OVERSEAS: OnMarketButton(static_cast<int>(id - IDC_REPORT_MARKET_STOCK)); return TRUE;
    case IDC_REPORT_ACCOUNT:
        // The box sends other notifications under the same id; these are answered with TRUE but
        // start nothing. The market buttons are updated because the new account may belong to
        // another market.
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

void CTradeReportCore::OnCheckCommand(UINT id) {
    if (!m_orders)
        return;
    // A grid that holds records keeps the check marks in its cells, a virtual grid leaves them to
    // the controller; the two need different ways of checking.
    if (m_gridOrders.GetSafeHwnd() && !m_gridOrders.IsVirtualMode()) {
        CheckRecordRows(id);
        return;
    }
    switch (id) {
    // The second argument says whether all rows are meant. If so, the first is the state they get;
    // if not, it picks the side, TRUE for buy and FALSE for sell. Only the commands for all rows
    // move m_bCheckAll, so checking one side leaves the header's toggle as it was.
    case ID_REPORT_CHECK_BUY: m_orders->CheckRows(TRUE, FALSE); break;
    case ID_REPORT_CHECK_SELL: m_orders->CheckRows(FALSE, FALSE); break;
    case ID_REPORT_CHECK_ALL: m_orders->CheckRows(TRUE, TRUE); m_bCheckAll = TRUE; break;
    case ID_REPORT_UNCHECK_ALL: m_orders->CheckRows(FALSE, TRUE); m_bCheckAll = FALSE; break;
    default: return;
    }
    m_gridOrders.RedrawControl();
}

void CTradeReportCore::CheckRecordRows(UINT id) {
    // The rows' own check cells in the controller's check column: a side's
    // rows checked and the other rows unchecked, or every row at once.
    const int column = m_orders ? m_orders->GetCheckColumn() : -1;
    if (column < 0)
        return;
    switch (id) {
    case ID_REPORT_CHECK_BUY:
    case ID_REPORT_CHECK_SELL: {
        const char side = id == ID_REPORT_CHECK_BUY ? VT_BS_BUY : VT_BS_SELL;
        CXTPReportRows* rows = m_gridOrders.GetRows();
        for (int i = 0; rows && i < rows->GetCount(); ++i) {
            CXTPReportRow* r = rows->GetAt(i);
            auto* rec = r ? dynamic_cast<CStockTradeRec*>(r->GetRecord()) : nullptr;
            // Rows without an order keep their state. The others are set either way, so choosing
            // the buy side also takes the marks off sell rows checked before.
            if (rec && rec->GetOrder())
                m_gridOrders.CheckItem(rec, column, rec->GetOrder()->BS == side);
        }
        m_gridOrders.Populate();
        break;
    }
    case ID_REPORT_CHECK_ALL:
        m_gridOrders.CheckAllItems(TRUE, column);
        m_bCheckAll = TRUE;
        break;
    case ID_REPORT_UNCHECK_ALL:
        m_gridOrders.CheckAllItems(FALSE, column);
        m_bCheckAll = FALSE;
        break;
    default: break;
    }
}

BOOL CTradeReportCore::OnNotify(NMHDR* hdr, LRESULT* result) {
    if (!hdr)
        return FALSE;
    // The sender decides which grid and controller are meant. A notification from any other window
    // is refused with FALSE before the header is read as a report item.
    const bool orders = hdr->hwndFrom == m_gridOrders.GetSafeHwnd();
    const bool fills = hdr->hwndFrom == m_gridFills.GetSafeHwnd();
    if (!orders && !fills)
        return FALSE;
    CTradeReportController* c = orders ? m_orders.get() : m_fills.get();
    auto* item = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(hdr);
    switch (hdr->code) {
    case XTP_NM_REPORT_SORTORDERCHANGED: {
        CDatReportCtrl& grid = orders ? m_gridOrders : m_gridFills;
        CCustomReportHeader* header = grid.GetCustomHeader();
        if (c && header && item->pColumn) {
            // The controller must know the column before it sorts; the direction comes from the
            // header's state.
            c->SetSortColumn(item->pColumn->GetItemIndex(), item->pColumn->IsSortable());
            c->Sort(header->GetSortStatus());
        }
        return TRUE;
    }
    case NM_CLICK:
        // A click on the check column's header checks every row, the next unchecks them.
        if (orders && c && !item->pRow && item->pColumn && item->pColumn->GetItemIndex() == c->GetCheckColumn()) {
            OnCheckCommand(m_bCheckAll ? ID_REPORT_UNCHECK_ALL : ID_REPORT_CHECK_ALL);
            return TRUE;
        }
        // A click on the fills grid's header goes to its controller with the
        // header's sort state.
        if (fills && c && !item->pRow && item->pColumn) {
            CCustomReportHeader* header = m_gridFills.GetCustomHeader();
            c->OnHeaderClick(item->pColumn->GetItemIndex(), header ? header->GetSortStatus() : 0);
            return TRUE;
        }
        return FALSE;
    case XTP_NM_REPORT_HYPERLINK:
        if (orders && c)
            c->OnLinkClick(item);
        return TRUE;
    case XTP_NM_REPORT_CHECKED:
        // For this notification the row's index is passed on and the controller turns its own mark
        // over; the redraw then shows the new state. Checks in the fills grid are answered but
        // change nothing.
        if (orders && c && item->pRow) {
            c->ToggleRowCheck(item->pRow->GetIndex());
            m_gridOrders.RedrawControl();
        }
        return TRUE;
    default:
        // An action cell of the orders grid: the row command.
        if (hdr->code == DAT_NM_ACTIONCLICK && orders)
            return OnRowCommand(hdr, result);
        return FALSE;
    }
}

// Handles a click on an action cell. In a grid of records the notification itself names the
// command; in a virtual grid the controller is asked what the cell offers for the row's current
// value, and that id is carried out.
BOOL CTradeReportCore::OnRowCommand(NMHDR* hdr, LRESULT* result) {
    // Only the orders grid's action cells carry row commands.
    if (!hdr || hdr->code != DAT_NM_ACTIONCLICK || !m_gridOrders.GetSafeHwnd() ||
        hdr->hwndFrom != m_gridOrders.GetSafeHwnd())
        return FALSE;
    CTradeReportController* c = m_orders.get();
    auto* item = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(hdr);
    if (!m_gridOrders.IsVirtualMode()) {
        // A grid holding records: the notified row's record and command.
        auto* action = reinterpret_cast<DAT_NM_REPORTACTION*>(hdr);
        // The row's record is preferred, with the clicked item's record as the substitute. In that
        // case the row index is passed on as -1.
        CXTPReportRecord* rec = item->pRow ? item->pRow->GetRecord() : nullptr;
        if (!rec && item->pItem)
            rec = item->pItem->GetRecord();
        // The command stands first in the condition and so runs even when the caller gave no place
        // for a result.
        if (OnRecordRowCommand(static_cast<UINT>(action->nActionID), dynamic_cast<CStockTradeRec*>(rec),
                               item->pRow ? item->pRow->GetIndex() : -1) &&
            result)
            *result = 1;
        return TRUE;
    }
    if (c && item->pRow && item->pColumn) {
        auto* action = reinterpret_cast<DAT_NM_REPORTACTION*>(hdr);
        const int row = item->pRow->GetIndex();
        auto value = c->GetRowValue(row);
        CActionArg entry;
        // The row's own action: cancel, change quantity or price, take
        // back a pre-order, or its detail; any other id does nothing.
        // The notification's answer is left as it is.
        if (value && c->GetActionState(item->pColumn->GetItemIndex(), action->nActionIndex, &entry, *value) == 1) {
            switch (entry.nActionID) {
            case REPORT_ACT_DETAIL: c->OpenOrderDetail(row); break;
            case REPORT_ACT_CANCEL:
            case REPORT_ACT_CHANGE_VOL:
            case REPORT_ACT_CHANGE_PRICE:
            case REPORT_ACT_CANCEL_PREORDER: RunAction(entry.nActionID, row); break;
            default: break;
            }
        }
        return TRUE;
    }
    return FALSE;
}

LRESULT CTradeReportCore::OnRowHit(int code, const POINT* point) {
    // Both grids ask their common parent; only the orders grid has links,
    // so the question counts only while the cursor is over that grid. A
    // click on a link comes as the grid's link notification.
    if (code != DAT_HIT_CURSOR || !point || !m_orders || !m_gridOrders.GetSafeHwnd())
        return 0;
    POINT cursor;
    if (!::GetCursorPos(&cursor) || ::WindowFromPoint(cursor) != m_gridOrders.GetSafeHwnd())
        return 0;
    return m_orders->HitTestLink(CPoint(*point)) ? 1 : 0;
}

LRESULT CTradeReportCore::OnToolTip(HWND grid, const POINT* point, TOOLINFO* info) {
    if (!point || !info)
        return -1;
    // An answer of -1 means that there is no tip. The orders are asked first, and the fills only
    // if the orders had none and the layout shows them.
    LRESULT id = m_orders ? m_orders->GetToolTip(grid, CPoint(*point), info) : -1;
    if (id == -1 && GetLayout() != 0 && m_fills)
        id = m_fills->GetToolTip(grid, CPoint(*point), info);
    return id;
}

LRESULT CTradeReportCore::OnRecordIndexQuery(WPARAM row, LPARAM fills) {
    // Row 0 is answered with 0 without asking a controller. For the rest, a non-zero LPARAM
    // selects the fills and zero the orders.
    if (row == 0)
        return 0;
    CTradeReportController* c = fills ? m_fills.get() : m_orders.get();
    return c ? c->GetRecordIndex(static_cast<int>(row)) : 0;
}

LRESULT CTradeReportCore::OnSortColumn(WPARAM column, LPARAM sortable) {
    // Both controllers get the sort column, but the answer is that of the orders, or -1 without
    // them.
    if (m_fills)
        m_fills->SetSortColumn(static_cast<int>(column), sortable ? TRUE : FALSE);
    return m_orders ? m_orders->SetSortColumn(static_cast<int>(column), sortable ? TRUE : FALSE) : -1;
}

// The grid window under the cursor: the grid whose tip is asked for.
HWND ReportGridUnderCursor() {
    // Whatever window lies under the cursor is returned, so the caller still has to compare it
    // with the grids. Null comes back if the cursor's position cannot be read.
    POINT cursor;
    return ::GetCursorPos(&cursor) ? ::WindowFromPoint(cursor) : nullptr;
}

// ---- order actions ------------------------------------------------------------------------------

void CTradeReportCore::OnCancelChecked() { CancelCheckedOrders(m_orders ? m_orders->GetCheckColumn() : -1); }
namespace {

// The ids of order actions (6914, the order detail, opens a window instead).
bool IsReportOrderAction(int action) {
    // Decides between two refusals in RunActionSteps: an id outside this set is invalid, while one
    // inside it that ReportActionSends rejects, such as 6904 or 6909, is reported as not sent.
    return (action >= 6901 && action <= 6909) || action == REPORT_ACT_DETAIL || action == REPORT_ACT_CANCEL_PREORDER ||
           action == 6952;
}

// The actions that send the orders they are given (the others send nothing).
bool ReportActionSends(int action) {
    return action == REPORT_ACT_CANCEL || action == REPORT_ACT_CHANGE_VOL || action == REPORT_ACT_CHANGE_PRICE ||
           action == 6906 || action == REPORT_ACT_CANCEL_PREORDER;
}

} // namespace

int CTradeReportCore::RunAction(int action, int row, CStockTradeRec* record) {
    // The action's start and end go to the process log.
    const CString process = CTradeFormatUtil::GetProcessString(action);
    // The steps have many early returns. Keeping them in a function of their own lets the start
    // and the end be logged as a pair whatever the outcome.
    CQvLogMgr::WriteProcStart(process);
    const int status = RunActionSteps(action, row, record, m_orders ? m_orders->GetCheckColumn() : -1);
    CQvLogMgr::WriteProcEnd(process);
    return status;
}

int CTradeReportCore::CancelCheckedOrders(int checkColumn) {
    const CString process = CTradeFormatUtil::GetProcessString(REPORT_ACT_CANCEL);
    CQvLogMgr::WriteProcStart(process);
    // Row -1 without a record stands for "the checked orders" in RunActionSteps.
    const int status = RunActionSteps(REPORT_ACT_CANCEL, -1, nullptr, checkColumn);
    CQvLogMgr::WriteProcEnd(process);
    return status;
}

BOOL CTradeReportCore::OnRecordRowCommand(UINT id, CStockTradeRec* record, int row) {
    switch (id) {
    case REPORT_ACT_CANCEL:
    case REPORT_ACT_CHANGE_VOL:
    case 6906:
    case REPORT_ACT_CANCEL_PREORDER:
        RunAction(static_cast<int>(id), row, record);
        return TRUE;
    case REPORT_ACT_DETAIL:
        OpenRecordDetail(record);
        // The answer tells OnRowCommand whether to set the notification's result. Overseas orders
        // have no detail window, so for them the command counts as not handled.
        return m_nShownMarket != REPORT_MARKET_OVERSEAS;
    case REPORT_ACT_CHANGE_PRICE: return TRUE;   // no price change from a grid holding records
    default: return FALSE;
    }
}

void CTradeReportCore::OpenRecordDetail(const CStockTradeRec* record) {
    OpenReportRecordDetail(m_nShownMarket, record, m_pHost);
}

void CTradeReportCore::TakeCheckedRecords(int checkColumn, std::vector<std::unique_ptr<CReportOrder>>& batch) {
    TakeCheckedReportRecords(m_gridOrders, checkColumn, batch);
}

// Carries an action through in stages: collect copies of the orders, test the action, let the user
// edit, send, then post a query and open the trade view. Each stage can end it with its own
// status. As the batch consists of copies, edits do not touch the orders in the rows.
int CTradeReportCore::RunActionSteps(int action, int row, CStockTradeRec* record, int checkColumn) {
    std::vector<std::unique_ptr<CReportOrder>> batch;
    // A record given by the caller comes first. Without one, a negative row in a grid of records
    // means the checked records; all other cases go through the controller of the virtual grid.
    if (record || (row < 0 && m_gridOrders.GetSafeHwnd() && !m_gridOrders.IsVirtualMode())) {
        // A grid holding records: the record's own order, or the checked records.
        if (record) {
            if (!record->GetOrder())
                return REPORT_ACTION_NO_ORDER;
            batch.push_back(ReportRecordOrder(*record, row));
        } else {
            TakeCheckedRecords(checkColumn, batch);
        }
    } else if (!m_orders) {
        return REPORT_ACTION_NO_ORDER;
    } else if (row >= 0) {
        auto v = m_orders->GetRowValue(row);
        if (!v)
            return REPORT_ACTION_NO_ORDER;
        if (v->code == 0) {
            // Only a value with code 0 is used. With another code the batch stays empty, and the
            // action ends further down with the message for no orders.
            batch.push_back(std::make_unique<CReportOrder>(*v->order));
            batch.back()->ReportRow = row;
        }
    } else if (!m_orders->GetCheckedOrders(batch)) {
        return REPORT_ACTION_NO_ORDER;
    }
    if (!IsReportOrderAction(action))
        return REPORT_ACTION_INVALID;
    if (!ReportActionSends(action))
        return REPORT_ACTION_NOT_SENT;
    if (batch.empty()) {
        ShowMessage(37462, MB_OK);
        return REPORT_ACTION_NONE;
    }
    // One action at a time: until the answers of a send are in, what the
    // rows show may already be out of date.
    if (m_nWaiting > 0) {
        ShowMessage(50016, MB_OK);
        return REPORT_ACTION_BUSY;
    }
    const int edited = EditOrders(action, batch);
    if (edited != REPORT_ACTION_EDITED)
        return edited;
    if (batch.empty())
        return REPORT_ACTION_EMPTY;
    // The first number is the library's return code, the second how many orders were sent; only
    // the second is used here.
    const std::pair<int, int> answer = SendOrders(action, batch);
    // Refused before anything left (the reason was shown) or cancelled at
    // the confirmation: nothing changed at the broker, nothing to query.
    if (answer.second <= 0)
        return REPORT_ACTION_FAILED;
    // Each order sent is expected to bring one answer. With 3 sent, OnOrderResult counts 3, 2, 1,
    // 0, and new sends are refused until it reaches 0.
    m_nWaiting += answer.second;
    m_pHost->PostMessage(WM_TRADEREPORT_REQUERY, 0, 0);
    const CReportOrder& first = *batch.front();
    CString text;
    // The address for the trade view is made from the first order alone, however many were sent.
    // Service "T1", deal type 1, trade type 2, account "A9" and flags 0 give "Q:T1:1:2:A9:0".
    text.Format("Q:%s:%d:%d:%s:%d", first.TSID.GetString(), first.DealType, first.TT, first.Account.GetString(),
                first.OrderFlags);
    // Without a callback the view is opened through the main frame of the host. The orders have
    // gone out by then, so a frame that is not found has a status of its own and is not a failure
    // to send.
    if (!m_openTradeView)
        return OpenTradeViewOfWindow(m_pHost, text) ? REPORT_ACTION_SENT : REPORT_ACTION_SENT_NO_FRAME;
    m_openTradeView(text);
    return REPORT_ACTION_SENT;
}

int CTradeReportCore::EditOrders(int action, std::vector<std::unique_ptr<CReportOrder>>& batch) {
    return EditReportOrders(action, batch, m_pHost);
}

std::pair<int, int> CTradeReportCore::SendOrders(int action, const std::vector<std::unique_ptr<CReportOrder>>& batch) {
    // The frame manager's window is passed along when there is one; null stands for its absence.
    CWnd* frameMgr = GetFrameMgrWindow();
    return SendReportOrders(action, batch, GetOwnerHwnd(), frameMgr ? frameMgr->GetSafeHwnd() : nullptr);
}

int CTradeReportCore::OnOrderResult(const VTOrderResult* result) {
    // The test keeps an answer that no send of this report is waiting for from pushing the counter
    // below zero. Such an answer still leads to a query.
    if (m_nWaiting > 0)
        --m_nWaiting;
    // Every answer, a refusal or a lost one included, is followed by a quiet
    // query: the rows then show what the broker booked.
    if (m_nWaiting == 0)
        Refresh(TRUE);
    // The query is started before the message box opens, so the rows need not wait for the user to
    // close it. Results with code 0 or without a text show nothing.
    if (result && result->code != 0 && !result->message.IsEmpty())
        qvShowMessageStr(GetOwnerHwnd(), result->message, MB_OK | MB_ICONSTOP);
    return m_nWaiting;
}

// ---- order actions shared by the trade and quick reports -------------------------------------------

void ClearReportGrid(CDatReportCtrl& grid) {
    if (!grid.GetSafeHwnd())
        return;
    if (grid.IsVirtualMode()) {
        // A virtual grid owns no rows, so dropping its source and setting the row count to 0
        // empties it.
        grid.SetVirtualMode(nullptr, 0);
    } else if (CXTPReportRecords* records = grid.GetRecords()) {
        // Rows of records: the orders they were given go with them.
        for (int i = 0; i < records->GetCount(); ++i)
            if (auto* rec = dynamic_cast<CStockTradeRec*>(records->GetAt(i)); rec && rec->GetOrder()) {
                // The orders hang on the records as plain pointers, so they are deleted before
                // ResetContent removes the records. Setting the pointer to null keeps a record
                // from pointing at a deleted order in between.
                delete rec->GetOrder();
                rec->SetOrder(nullptr);
            }
        grid.ResetContent();
    }
    if (CCustomReportHeader* header = grid.GetCustomHeader())
        header->DoSortReset();
    grid.Populate();
}

std::unique_ptr<CReportOrder> ReportRecordOrder(CStockTradeRec& record, int row) {
    auto copy = std::make_unique<CReportOrder>();
    // Only the COrder part is copied; a record without an order gives a default order. Row points
    // at the live record without owning it, so it is good only while the grid keeps that record.
    if (record.GetOrder())
        static_cast<COrder&>(*copy) = *record.GetOrder();
    copy->ReportRow = row;
    copy->Row = &record;
    return copy;
}

void TakeCheckedReportRecords(CDatReportCtrl& grid, int checkColumn, std::vector<std::unique_ptr<CReportOrder>>& batch) {
    CXTPReportRows* rows = grid.GetSafeHwnd() ? grid.GetRows() : nullptr;
    if (!rows || checkColumn < 0)
        return;
    // Goes through the grid's rows, so the batch has the order in which the rows stand. Rows
    // without a record, an order or a checked cell in the check column are passed over.
    for (int i = 0; i < rows->GetCount(); ++i) {
        CXTPReportRow* r = rows->GetAt(i);
        auto* rec = r ? dynamic_cast<CStockTradeRec*>(r->GetRecord()) : nullptr;
        CXTPReportRecordItem* cell = rec ? rec->GetItem(checkColumn) : nullptr;
        if (!rec || !rec->GetOrder() || !cell || !cell->IsChecked())
            continue;
        batch.push_back(ReportRecordOrder(*rec, r->GetIndex()));
    }
}

void OpenReportRecordDetail(int market, const CStockTradeRec* record, CWnd* host) {
    // The detail window is chosen by number: 0 for stock, 2 for futures and options. The test
    // comes before the copy is allocated, so nothing has to be freed for the overseas market.
    const int kind = market == REPORT_MARKET_STOCK ? 0 : market == REPORT_MARKET_FUTOPT ? 2 : -1;
    if (kind < 0)
        return;   // overseas orders have no detail window
    auto* copy = new CReportOrder;
    if (record && record->GetOrder())
        static_cast<COrder&>(*copy) = *record->GetOrder();
    // The window can stay open after the grid has dropped its records, so the copy must not keep a
    // pointer to one.
    copy->Row = nullptr;
    EnsureReportOrderText();
    CString service = DealMgr() ? DealMgr()->GetActServiceTSID() : CString();
    // The active service comes first; the order's own service id is used when none is active.
    if (service.IsEmpty())
        service = copy->TSID;
    // The library keeps the copy and gives it back when its window closes.
    qvTradeViewOpenDetail(kind, service, copy, host);
}

// Prepares a batch for sending. Cancels pass through unchanged, while a change of quantity or
// price opens the dialog for the order's market. Only REPORT_ACTION_EDITED lets RunActionSteps go
// on to send.
int EditReportOrders(int action, std::vector<std::unique_ptr<CReportOrder>>& batch, CWnd* host) {
    switch (action) {
    case REPORT_ACT_CANCEL:
    case 6906:
    case REPORT_ACT_CANCEL_PREORDER:
        // Sent as they are; two-leg orders keep both legs' sides as read.
        return REPORT_ACTION_EDITED;
    case REPORT_ACT_CHANGE_VOL:
    case REPORT_ACT_CHANGE_PRICE: {
        // A one-order change of one order, with the trade library there.
        if (batch.size() != 1 || !DealMgr())
            return REPORT_ACTION_UNEDITED;
        // A reference into the batch: what the dialog changes in the order is what gets sent.
        CReportOrder& o = *batch.front();
        const bool futures = o.DealType == VT_DEAL_FUTURE || o.DealType == VT_DEAL_OPTION ||
                             o.DealType == VT_DEAL_OPTION_COMBO || o.DealType == VT_DEAL_FUTURE_COMBO;
        const int credit = DealMgr()->GetCreditType();
        INT_PTR answer;
        if (o.DealType == VT_DEAL_OVERSEAS) {
            // Overseas orders change their quantity in the dialog; a price
            // change needs none.
            if (action == REPORT_ACT_CHANGE_VOL) {
                COrderModify dlg(&o, host);
                dlg.SetCreditType(credit);
                answer = qvDoModal(&dlg, 0, 1, 0);
            } else {
                answer = IDOK;
            }
        } else if (futures) {
            // The mode is a static member, so it is set before the dialog is constructed. It is 1
            // for quantity and 0 for price, while the third argument of COrderModify3 below is the
            // other way round: 0 for quantity and 1 for price.
            COrderModifyFutOpt::m_nModifyType = action == REPORT_ACT_CHANGE_VOL ? 1 : 0;
            COrderModifyFutOpt dlg(&o, host);
            dlg.SetCreditType(credit);
            answer = qvDoModal(&dlg, 0, 1, 0);
        } else {
            COrderModify3 dlg(&o, host, action == REPORT_ACT_CHANGE_VOL ? 0 : 1);
            dlg.SetCreditType(credit);
            answer = qvDoModal(&dlg, 0, 1, 0);
        }
        // Leaving the dialog with anything but OK gives the failed status, and nothing is sent.
        return answer == IDOK ? REPORT_ACTION_EDITED : REPORT_ACTION_FAILED;
    }
    default: return REPORT_ACTION_UNEDITED;
    }
}

// Translates a report action into the kind of order SendOrder takes. Action 6906 depends on the
// batch: one order gives AUTH_CANCEL_ONE, two or more give AUTH_CANCEL. An unlisted action is
// passed through as it is.
int ReportSendOrderKind(int action, size_t count) {
    switch (action) {
    case REPORT_ACT_CANCEL: return AUTH_CANCEL;
    case REPORT_ACT_CHANGE_VOL: return AUTH_CHANGE_VOL;
    case REPORT_ACT_CHANGE_PRICE: return AUTH_CHANGE_PRICE;
    case 6904: return AUTH_NEW;
    case 6906: return count == 1 ? AUTH_CANCEL_ONE : AUTH_CANCEL;
    case 6909: return 3;
    case REPORT_ACT_CANCEL_PREORDER: return AUTH_CANCEL_PREORDER;
    default: return action;
    }
}

std::pair<int, int> SendReportOrders(int action, const std::vector<std::unique_ptr<CReportOrder>>& batch, HWND owner,
                                     HWND frameMgr) {
    CDealMgr* mgr = DealMgr();
    // Without the trade library the count of sent orders is 0, which the caller treats as a failed
    // send.
    if (!mgr)
        return {0, 0};
    COrderArray orders;
    BOOL confirm = FALSE;
    for (const auto& o : batch) {
        // SendOrder takes an array of plain COrder pointers, so each order is copied without its
        // report fields. The copies belong to this function and are deleted after the send,
        // leaving the caller's batch untouched.
        orders.Add(new COrder(*o));
        // The word of each order's market, the overseas one included.
        confirm |= mgr->GetTradeSetting()->ConfirmFor(o->DealType) ? TRUE : FALSE;
    }
    int sent = 0;
    // The confirm flag holds for the whole batch: a single order whose market asks for
    // confirmation is enough to ask for all of them.
    const int rc = mgr->SendOrder(orders, ReportSendOrderKind(action, batch.size()), &sent, owner, frameMgr, confirm);
    CTradeUtility::DeleteOrderArray(orders);
    return {rc, sent};
}

BOOL OpenTradeViewOfWindow(CWnd* pWnd, const CString& text) {
    CWnd* main = pWnd ? GetMainFrameOfWnd(pWnd) : nullptr;
    // The main window need not be a trade frame. The cast then gives null, as it does without a
    // main window, and the answer is FALSE.
    auto* frame = dynamic_cast<ITradePageFrame*>(main);
    if (!frame || !main->GetSafeHwnd())
        return FALSE;
    frame->OpenTradeViewAddress(text);
    return TRUE;
}

// ---- check menu ------------------------------------------------------------------------------------

CCheckMenuButton::CCheckMenuButton() { m_menu.CreatePopupMenu(); }

CCheckMenuButton::~CCheckMenuButton() { m_menu.DestroyMenu(); }

void CCheckMenuButton::ResetMenu() {
    // Deletes from the end, because removing an entry moves the later ones down by one; counting
    // upwards would skip every second entry.
    for (int i = m_menu.GetMenuItemCount() - 1; i >= 0; --i)
        m_menu.DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
    m_commands.clear();
}

// The menu entry and the operation are stored under the same id, so the id TrackPopupMenu returns
// leads straight to the operation.
void CCheckMenuButton::AddCommand(UINT id, const CString& text, Operation op) {
    m_menu.AppendMenu(MF_STRING, id, text);
    m_commands[id] = op;
}

CCheckMenuButton::Operation CCheckMenuButton::Find(UINT id) const {
    // An unknown id gives null. That includes 0, the answer of a menu closed without a choice.
    auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : it->second;
}

void CCheckMenuButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    CDC* dc = CDC::FromHandle(lpDIS->hDC);
    if (!dc)
        return;
    // The caption is centred in what the glyph leaves of the button.
    {
        CString text;
        GetWindowText(text);
        CFont* font = GetFont();
        CFont* before = font ? dc->SelectObject(font) : nullptr;
        const CSize size = dc->GetTextExtent(text);
        if (before)
            dc->SelectObject(before);
        const CRect item(lpDIS->rcItem);
        // Set before the base class draws, because that is where the text position is used. With a
        // button of 56 x 22 and a text of 30 x 12, the text starts at (56 - 10 - 30) / 2 = 8 and
        // (22 - 12) / 2 = 5. A text that is too wide starts 2 pixels from the left edge.
        SetTextAndImagePos(CPoint(0, 0),
                           CPoint(item.left + std::max(2, (item.Width() - 10 - size.cx) / 2),
                                  item.top + std::max(0, (item.Height() - size.cy) / 2)),
                           FALSE);
    }
    CXTButton::DrawItem(lpDIS);
    // A tick with a bar under it in the 10 pixels at the right end.
    const CRect rc(lpDIS->rcItem);
    // The glyph is drawn after the base class so that it is not painted over. On a button of 56 x
    // 22 at the origin, x is 44 and y is 8. LineTo leaves out its end point, so the bar covers 8
    // pixels, from 44 to 51.
    const int x = rc.right - 12, y = rc.top + rc.Height() / 2 - 3;
    const COLORREF ink = (lpDIS->itemState & ODS_DISABLED) ? ::GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0);
    CPen pen(PS_SOLID, 1, ink);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(x, y + 2);
    dc->LineTo(x + 2, y + 4);
    dc->MoveTo(x + 2, y + 4);
    dc->LineTo(x + 7, y - 1);
    dc->MoveTo(x + 1, y + 4);
    dc->LineTo(x + 3, y + 4);
    dc->MoveTo(x, y + 7);
    dc->LineTo(x + 8, y + 7);
    dc->MoveTo(x, y + 8);
    dc->LineTo(x + 8, y + 8);
    // The pen is destroyed at the end of the function and must not be selected in the device
    // context at that time.
    dc->SelectObject(old);
}

void CTradeReportCore::BuildCheckMenu() {
    // Starts from an empty menu, so the method can be called again, as Create and OnInit do.
    m_btnCheckMenu.ResetMenu();
    m_btnCheckMenu.AddCommand(ID_REPORT_CHECK_BUY, Load(58230), &CTradeReportCore::CheckBuyRows);
    m_btnCheckMenu.AddCommand(ID_REPORT_CHECK_SELL, Load(58231), &CTradeReportCore::CheckSellRows);
    m_btnCheckMenu.AddCommand(ID_REPORT_CHECK_ALL, Load(58232), &CTradeReportCore::CheckAllRows);
    m_btnCheckMenu.AddCommand(ID_REPORT_UNCHECK_ALL, Load(58233), &CTradeReportCore::UncheckAllRows);
}

UINT CTradeReportCore::ShowCheckMenu() {
    if (!m_btnCheckMenu.GetSafeHwnd() || !m_pHost)
        return 0;
    CRect rc;
    m_btnCheckMenu.GetWindowRect(&rc);
    // TPM_RETURNCMD makes the call return the chosen id, and TPM_NONOTIFY keeps the menu's
    // messages from the host, so the command runs once, through the operation found here. The menu
    // opens at the button's lower left corner.
    const UINT chosen = static_cast<UINT>(::TrackPopupMenu(m_btnCheckMenu.GetMenu().GetSafeHmenu(),
                                                           TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, rc.left,
                                                           rc.bottom, 0, m_pHost->GetSafeHwnd(), nullptr));
    if (CCheckMenuButton::Operation op = m_btnCheckMenu.Find(chosen)) {
        (this->*op)();
        return chosen;
    }
    return 0;
}

// ---- new rows ----------------------------------------------------------------------------------------

void CTradeReportCore::ResetMarks() {
    // The marks and the controllers' new-row state are reset together: a mark left higher than the
    // stamps of the coming rows would keep FlagNewRows from seeing them as new.
    m_nOrdersMark = m_nFillsMark = 0;
    m_bFlagOn[0] = m_bFlagOn[1] = FALSE;
    for (CTradeReportController* c : {m_orders.get(), m_fills.get()})
        if (c)
            c->ResetNewRows();
}

void CTradeReportCore::FlagNewRows(int gridTag) {
    const bool fills = gridTag == REPORT_GRID_FILLS;
    CTradeReportController* c = fills ? m_fills.get() : m_orders.get();
    CDatReportCtrl& grid = fills ? m_gridFills : m_gridOrders;
    unsigned& mark = fills ? m_nFillsMark : m_nOrdersMark;
    // Stamps tell how new a row is, and the mark is the highest stamp already dealt with. If the
    // last stamp is not above the mark, the answer brought nothing new, and the user's selection
    // is left alone.
    if (!c || !grid.GetSafeHwnd() || c->GetLastStamp() <= mark)
        return;
    // The rows the answer brought are selected, the first of them focused;
    // the stamps are read from the slots, no record is imported.
    CXTPReportRows* rows = grid.GetRows();
    CXTPReportSelectedRows* selected = grid.GetSelectedRows();
    if (!rows || !selected)
        return;
    selected->Clear();
    CXTPReportRow* first = nullptr;
    const int n = c->GetRowCount();
    for (int i = 0; i < n; ++i) {
        // With a mark of 4 and rows stamped 3, 5 and 5, the second and third rows are selected.
        // The mark then moves to the last stamp, 5, so the next answer does not flag them again.
        if (c->GetRowStamp(i) <= mark)
            continue;
        if (CXTPReportRow* row = rows->GetAt(i)) {
            if (!first)
                first = row;
            selected->Add(row);
        }
    }
    // Must come before the next line: mark is a reference to the member, and its old value is the
    // lower bound IsRowFlagged needs.
    m_nFlagFrom[fills ? 1 : 0] = mark;
    mark = c->GetLastStamp();
    if (!first)
        return;
    m_bFlagOn[fills ? 1 : 0] = TRUE;
    grid.SetFocusedRow(first, TRUE);
    grid.RedrawControl();
    // Setting a timer with an id that is already running restarts it, so rows arriving during the
    // flagged time get the full time again.
    if (m_pHost && m_pHost->GetSafeHwnd())
        m_pHost->SetTimer(fills ? REPORT_TIMER_FILLS_FLAGS : REPORT_TIMER_ORDERS_FLAGS, kReportFlagMillis, nullptr);
}

void CTradeReportCore::EndFlags(int gridTag) {
    // The flags end on the stamp they started on: every row flagged up to
    // the grid's mark is let go.
    const bool fills = gridTag == REPORT_GRID_FILLS;
    CTradeReportController* c = fills ? m_fills.get() : m_orders.get();
    CDatReportCtrl& grid = fills ? m_gridFills : m_gridOrders;
    const unsigned mark = fills ? m_nFillsMark : m_nOrdersMark;
    // Cleared before the early returns, so that IsRowFlagged answers FALSE even if the grid or the
    // controller is gone.
    m_bFlagOn[fills ? 1 : 0] = FALSE;
    if (!c || !grid.GetSafeHwnd())
        return;
    CXTPReportRows* rows = grid.GetRows();
    CXTPReportSelectedRows* selected = grid.GetSelectedRows();
    if (!rows || !selected)
        return;
    const int n = c->GetRowCount();
    for (int i = 0; i < n; ++i) {
        const unsigned stamp = c->GetRowStamp(i);
        // Stamp 0 marks a row that was never flagged, and a stamp above the mark one that has not
        // been dealt with yet. Both keep their selection, as do rows the user selected outside the
        // flagged ones.
        if (stamp == 0 || stamp > mark || !selected->ContainsIndex(i))
            continue;
        if (CXTPReportRow* row = rows->GetAt(i))
            selected->Remove(row);
    }
    grid.RedrawControl();
}

BOOL CTradeReportCore::IsRowFlagged(int gridTag, int row) const {
    const bool fills = gridTag == REPORT_GRID_FILLS;
    CTradeReportController* c = fills ? m_fills.get() : m_orders.get();
    if (!m_bFlagOn[fills ? 1 : 0] || !c || row < 0 || row >= c->GetRowCount())
        return FALSE;
    const unsigned stamp = c->GetRowStamp(row);
    // The lower bound is open and the upper one closed: flagged from 4 with a mark of 5, a row
    // stamped 5 is flagged and one stamped 4 is not.
    return stamp > m_nFlagFrom[fills ? 1 : 0] && stamp <= (fills ? m_nFillsMark : m_nOrdersMark);
}

void CTradeReportCore::OnTimer(UINT_PTR id) {
    if (id == REPORT_TIMER_PENDING) {
        m_pending.OnTimer();
        return;
    }
    if (id != REPORT_TIMER_ORDERS_FLAGS && id != REPORT_TIMER_FILLS_FLAGS)
        return;
    // Windows timers repeat until they are stopped, but the flags end only once. The timer of the
    // pending accounts returned earlier and keeps running.
    if (m_pHost && m_pHost->GetSafeHwnd())
        m_pHost->KillTimer(id);
    EndFlags(id == REPORT_TIMER_FILLS_FLAGS ? REPORT_GRID_FILLS : REPORT_GRID_ORDERS);
}

void WidenReportAccountList(CWnd* host, CComboBox& box) {
    if (!host || !host->GetSafeHwnd() || !box.GetSafeHwnd())
        return;
    CClientDC dc(host);
    CFont* font = box.GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    // Starts from the present width, so the list only ever grows. At 150, a text of 190 pixels
    // makes it 198 with the 8 pixels of margin, while a text of 100 changes nothing. The texts are
    // measured in the box's own font, as another font would give other widths.
    int widest = box.GetDroppedWidth();
    for (int i = 0; i < box.GetCount(); ++i) {
        CString text;
        box.GetLBText(i, text);
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx) + 8);
    }
    if (old)
        dc.SelectObject(old);
    box.SetDroppedWidth(static_cast<UINT>(widest));
}
