// The quick-trade window: queries, filing by price and side, orders and cancels.
#include "trade/quick/quicktradewnd.h"

#include "common/base/appwnd.h"
#include "common/frame/framemgrservices.h"
#include "qvlog/qvlogmgr.h"
#include "qvs/qvsapi.h"
#include "qvstock/stockkey.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/tradecolor.h"
#include "quote/vdapi.h"
#include "qvtradeproxy/tradeproxy.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/reports/quickqueryhostdlg.h"
#include "trade/reports/reportcontroller.h"
#include "trade/quick/qtsettingdlg.h"
#include "trade/quick/quicktradedlg.h"
#include "win32/afxdlgs.h"
#include "zirevu/dbchecker.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

constexpr char kPoolName[] = "QuickTrade";
// Both the order query and the position query use this limit.
constexpr UINT kOrderTimeoutMs = 60000;
constexpr UINT kStrSettingsCaption = 59700;

// Builds the date as one number, year * 10000 + month * 100 + day. tm counts years from 1900 and
// months from 0, so the fields 100, 0 and 2 give 20000102. TradeDate falls back on it when the
// service supplies no usable date.
int Today() {
    std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// Working: some of the order is neither filled nor cancelled.
bool IsWorking(const COrder& o) { return o.Vol - o.MatchVol - o.CancelVol > 0 && !o.OrderNo.IsEmpty(); }

// Identifies an order within its price level by OID, order number and OT. An order that has no
// number yet gets a key with an empty middle part, such as "A1--0".
std::string OrderKey(const COrder& o) {
    CString k;
    k.Format("%s-%s-%d", o.OID.GetString(), o.OrderNo.GetString(), o.OT);
    return k.GetString();
}

// The key the same order had if it was first filed with its number in the OID place and no order
// number. For OrderNo "A1" and OT 0 this is "A1--0". Filing erases that entry, so the order does
// not stand twice at its level.
std::string AltOrderKey(const COrder& o) {
    CString k;
    k.Format("%s-%s-%d", o.OrderNo.GetString(), "", o.OT);
    return k.GetString();
}

void Log(LPCTSTR topic, LPCTSTR text) { CQvLogMgr::WriteLog("CQuickTradeWnd3", topic, text); }

// One entry at a level: failed order look-ups at the error level (8), the
// user's choices at the information level (64). The entries go to the
// process log manager's logger when it has one, else to the program log.
constexpr int kLogError = QVLOG_ERROR, kLogChoice = QVLOG_INFO;
void WriteLevel(int level, const CString& text) {
    static CQVLog own("CQuickTradeWnd3");
    CQVLog* log = CQvLogMgr::GetLog();
    (log ? *log : own).WriteText(level, text.GetString());
}

} // namespace

int MatchTradeNotify(int type, const void* record, int mask, const char* tsid, const char* account,
                     int accountKind) {
    // Forwards to the overload that takes the look-up of the code's flags as a parameter, with the
    // regular look-up filled in.
    return MatchTradeNotify(type, record, mask, tsid, account, accountKind, &GetServiceCodeFlags);
}

int MatchTradeNotify(int type, const void* record, int mask, const char* tsid, const char* account,
                     int accountKind, DWORD (*codeFlags)(int, const char*, int)) {
    // Decides what a notice means for the shown account: 0 ignore, 1 query orders and positions
    // again, 2 look up the orders listed in the notice, 3 look up the one order it names. Without
    // a record nothing can be compared, so the answer is the full query. Without an account, or
    // with kind -1, the notice is ignored.
    if (!record) return 1;
    const auto* r = static_cast<const QTTradeNotifyRecord*>(record);
    if (!account || !*account || accountKind == -1) return 0;
    // The comparisons are limited to the size of the record's fields, which may be filled without
    // a closing zero. A null tsid is compared as an empty text.
    if (std::strncmp(r->tsid, tsid ? tsid : "", sizeof r->tsid) != 0) return 0;
    const bool same = std::strncmp(r->account, account, sizeof r->account) == 0 && r->accountKind == accountKind;
    // Types 0 and 1 concern the service or a class of data, types 2 to 5 the account's orders.
    // Type 0 does not look at the account; type 1 without an account in the record applies to
    // whichever account is shown.
    switch (type) {
    case 0:
        if (r->value == 100) return r->entries[0] ? 1 : 0;
        return r->value == 300 ? 1 : 0;
    case 1: {
        if (!r->account[0]) return 1;
        if (!same) return 0;
        char code[sizeof r->value] = {};
        // For this type the four bytes of value hold a text code, not a number. They are copied
        // out and turned into flags, and the notice counts only if one of those flags is in the
        // caller's mask.
        std::memcpy(code, &r->value, sizeof code);
        const DWORD flags = codeFlags ? codeFlags(r->accountKind, code, 2) : 0;
        return (static_cast<DWORD>(mask) & flags) != 0 ? 1 : 0;
    }
    case 2:
    case 3: return same ? 1 : 0;
    case 4: return same ? 2 : 0;
    case 5: return same ? 3 : 0;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------
// The bar

IMPLEMENT_DYNAMIC(CQuickBarWnd3, CWnd)

namespace {
// The context ids of the panels of slots 0-2 (stock, futures, options).
constexpr int kBarCtxIds[3] = {30315, 30316, 30317};
constexpr UINT kStrTrimFinished = 53171;
}

// The quantity presets are the settings' own: none until the window hands
// them over with its settings.
CQuickBarWnd3::CQuickBarWnd3() = default;

// Destroying the window already frees the slots through WM_DESTROY. The second call covers an
// object whose window was not created, and does nothing when the list is empty.
CQuickBarWnd3::~CQuickBarWnd3() {
    if (GetSafeHwnd()) DestroyWindow();
    FreeSlots();
}

BOOL CQuickBarWnd3::Create(CWnd* pParent, UINT nID) {
    return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent, nID);
}

// The slots own both the context and its panel. A panel's window is destroyed before its object is
// deleted, and the list is emptied so that a second call finds nothing to free.
void CQuickBarWnd3::FreeSlots() {
    for (QTBarCtx3* ctx : m_slots) {
        if (!ctx) continue;
        if (ctx->pBar) {
            if (ctx->pBar->GetSafeHwnd()) ctx->pBar->DestroyWindow();
            delete ctx->pBar;
        }
        delete ctx;
    }
    m_slots.clear();
}

// Returns null for a number out of range, for a slot without a context and for a panel that has
// not been made yet. The methods below rely on this one test and give a neutral answer when there
// is no panel.
CQuickBarBase3* CQuickBarWnd3::GetBarOfSlot(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(m_slots.size()) || !m_slots[static_cast<size_t>(slot)]) return nullptr;
    return m_slots[static_cast<size_t>(slot)]->pBar;
}

CQuickBarBase3* CQuickBarWnd3::GetCurrentBar() const { return GetBarOfSlot(m_nCurSlot); }

int CQuickBarWnd3::GetDeal() const {
    CQuickBarBase3* bar = GetCurrentBar();
    // 99 stands for no deal type. LoadSettings and MergeSettings treat it as no stored symbol.
    return bar ? bar->GetDeal() : 99;
}

// Hides the shown panel, makes slot id - kFirstBarCmd the current one and creates its panel on
// first use. If the panel cannot be made, the slot stays current with nothing in it: FillOrder
// then returns FALSE and SendNew sends nothing.
void CQuickBarWnd3::SelectBar(UINT id) {
    if (id < kFirstBarCmd || id >= kFirstBarCmd + kSlots || m_slots.empty()) return;
    if (CQuickBarBase3* shown = GetCurrentBar(); shown && shown->GetSafeHwnd()) shown->ShowWindow(SW_HIDE);
    const int slot = static_cast<int>(id - kFirstBarCmd);
    // A slot without a panel shows nothing, and nothing hidden orders.
    m_nCurSlot = slot;
    QTBarCtx3* ctx = m_slots[static_cast<size_t>(slot)];
    if (!ctx) return;
    if (!ctx->pBar) {
        CObject* made = ctx->pClass ? ctx->pClass->CreateObject() : nullptr;
        // The object comes from a runtime class, so its type is checked before the cast. An object
        // of another class is deleted here, because no slot has taken it over.
        auto* panel = made && made->IsKindOf(RUNTIME_CLASS(CQuickBarBase3)) ? static_cast<CQuickBarBase3*>(made) : nullptr;
        if (!panel) {
            delete made;
            return;
        }
        if (!panel->CtxCreate(ctx->nCtxId, this)) {
            delete panel;
            return;
        }
        CRect rc;
        GetClientRect(&rc);
        panel->SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The slot takes the panel before InitBar runs, so a request coming back from InitBar
        // finds it as the current panel.
        ctx->pBar = panel;
        panel->InitBar();
    }
    ctx->pBar->ShowWindow(SW_SHOW);
    // The presets are handed over at every switch, since a panel made only now has missed earlier
    // calls of SetVolArray.
    ctx->pBar->SetVolArray(m_presets);
    Relayout();
    if (GetSafeHwnd()) Invalidate();
}

BOOL CQuickBarWnd3::FillOrder(COrder& order) {
    CQuickBarBase3* bar = GetCurrentBar();
    return bar ? bar->FillOrder(order) : FALSE;
}

BOOL CQuickBarWnd3::GetAccount(AccInfo& account) const {
    CQuickBarBase3* bar = GetCurrentBar();
    return bar ? bar->GetAccount(account) : FALSE;
}

BOOL CQuickBarWnd3::ResolveSymbol(CString& symbol, int& deal) const {
    CQuickBarBase3* bar = GetCurrentBar();
    return bar ? bar->CheckSymbol(symbol, deal) : FALSE;
}

void CQuickBarWnd3::ShowSymbol(int deal, const CString& symbol) {
    // Deal types 0 to 2 are also the slot numbers of their panels. Other values leave the shown
    // panel as it is.
    if (deal < 0 || deal > 2) return;
    SelectBar(kFirstBarCmd + static_cast<UINT>(deal));
    if (CQuickBarBase3* bar = GetCurrentBar()) bar->ShowSymbol(symbol);
}

void CQuickBarWnd3::ClearBar() {
    if (CQuickBarBase3* bar = GetCurrentBar()) bar->ClearBar();
}

long long CQuickBarWnd3::GetQuantity() const {
    CQuickBarBase3* bar = GetCurrentBar();
    return bar ? bar->GetQuantity() : 0;
}

void CQuickBarWnd3::SetQuantity(long long qty) {
    if (CQuickBarBase3* bar = GetCurrentBar()) bar->SetQuantity(qty);
}

int CQuickBarWnd3::SetVolArray(const CUIntArray& presets) {
    // A copy is kept for the panels that are made later; those that exist, hidden ones included,
    // get the presets now.
    m_presets.Copy(presets);
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (CQuickBarBase3* bar = GetBarOfSlot(static_cast<int>(i))) {
            bar->SetVolArray(m_presets);
            Relayout();
        }
    }
    return 0;
}

int CQuickBarWnd3::SelectQuantityPreset(int digit) {
    CQuickBarBase3* bar = GetCurrentBar();
    if (!bar) return 0;
    bar->SelectPreset(digit);
    return 1;
}

// The login change goes to hidden panels as well, so that a panel shown later does not hold the
// state of an earlier login.
void CQuickBarWnd3::NotifyBars(const void* login, int flag) {
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (CQuickBarBase3* bar = GetBarOfSlot(static_cast<int>(i))) {
            bar->NotifyLogin(login, flag, 0);
            Relayout();
        }
    }
}

// Before the window has handed over its settings, the panel is laid out with the side bar on and
// the middle font size, 1.
void CQuickBarWnd3::Relayout() {
    CQuickBarBase3* bar = GetCurrentBar();
    if (!bar) return;
    if (m_pSettings) bar->ChangeFontAndShowHide(m_pSettings->GetSideBar(), m_pSettings->GetFontSize());
    else bar->ChangeFontAndShowHide(1, 1);
}

// The inputs go to the current panel, so the panel of the stored symbol must have been selected
// first. LoadSettings therefore calls this after SetSymbol.
void CQuickBarWnd3::RestoreLastStock() {
    CQuickBarBase3* bar = GetCurrentBar();
    if (!bar || !m_pSettings) return;
    QTBarLastInputs in;
    m_pSettings->GetLastInputs(in.vol, in.offset, in.cond, in.tt, in.ot);
    bar->SetLastInputs(in);
}

void CQuickBarWnd3::SaveLastStock() {
    CQuickBarBase3* bar = GetCurrentBar();
    if (!bar || !m_pSettings) return;
    QTBarLastInputs out;  // 0, 4, 32, 999, 0 unless the panel has a value
    bar->GetLastInputs(out);
    // The stored quantity is limited to 1 to 32767; anything else is saved as 0. A quantity of 500
    // is kept, while 40000 comes back as 0.
    m_pSettings->SetLastInputs(out.vol > 0 && out.vol < 32768 ? out.vol : 0, out.offset, out.cond, out.tt, out.ot);
}

int CQuickBarWnd3::GetReportWidth() const {
    CQuickBarBase3* bar = GetCurrentBar();
    // 0 means that no width is known; FitToFontSize then takes the width of its own table.
    if (!bar || !m_pSettings) return 0;
    return bar->GetShowReportWidth(m_pSettings->GetFontSize());
}

// Handles what a panel asks of the window. Side panel and focus requests have messages of their
// own; for the rest wParam names the request. The answer is 1 on each path, so a panel cannot read
// a failure from it. Before SetOwner has run, requests are dropped.
LRESULT CQuickBarWnd3::OnPanelRequest(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_pOwner) return 1;
    if (message == WM_QTBAR_SIDEPANEL) {
        m_pOwner->ToggleInfoPanel(0);
        m_pOwner->FocusLadderIfHotKeys();
        return 1;
    }
    if (message == WM_QTBAR_FOCUS) {
        m_pOwner->FocusLadderIfHotKeys();
        return 1;
    }
    switch (wParam) {
    case 0: {
        CQuickBarBase3* bar = GetCurrentBar();
        CString symbol;
        int deal = 99;
        if (!bar || !bar->GetSymbol(symbol, deal)) return 1;
        // A non-zero lParam asks to clear: the symbol goes on as an empty text with the clear flag
        // set, and the ladder does not take the focus.
        if (lParam) symbol.Empty();
        m_pOwner->SetSymbol(symbol, deal, lParam ? 1 : 0);
        if (m_pSettings && m_pSettings->GetKeyEnable() && !lParam) m_pOwner->FocusLadder(1);
        return 1;
    }
    case 1:
        m_pOwner->FocusLadderIfHotKeys();
        return 1;
    case 2:
        m_pOwner->RefreshOrders(1);
        m_pOwner->FocusLadderIfHotKeys();
        return 1;
    case kQueryRequest:
        OpenQuery(static_cast<int>(lParam));
        return 1;
    default:
        return 1;
    }
}

// Opens the modal query for the account shown in the current panel. FALSE means that it could not
// be opened: an unknown kind, no account, no trading object or no record of the account. TRUE says
// nothing about how the dialog was closed.
BOOL CQuickBarWnd3::OpenQuery(int kind) {
    if (kind < CQuickQueryHostDlg::kHoldings || kind > CQuickQueryHostDlg::kOpenInterest2) return FALSE;
    AccInfo shown;
    if (!GetAccount(shown) || shown.account.IsEmpty()) return FALSE;
    CDealMgr* mgr = DealMgr();
    ITSObject* object = mgr ? mgr->GetTSObject() : nullptr;
    if (!object) return FALSE;
    // The service's own record of the account: of the panel's kind first,
    // else any record of the same number.
    VTP_ACCOUNT_INFO found;
    bool have = false;
    for (int i = 0, n = object->GetAccCount(); i < n; ++i) {
        VTP_ACCOUNT_INFO a;
        std::memset(&a, 0, sizeof a);
        a.type = -1;
        if (!object->GetAccount(i, &a) || shown.account != a.tradeId) continue;
        // The first record with the right number is kept as a fallback, and one of the panel's
        // kind replaces it and ends the search. With records of kinds 1 and 2 under the same
        // number and a panel of kind 2, the second is used.
        if (!have || a.type == shown.kind) found = a;
        have = true;
        if (a.type == shown.kind) break;
    }
    if (!have) return FALSE;
    CQuickQueryHostDlg dlg(kind, this, &found);
    qvDoModal(&dlg, 0, 1, 0);
    return TRUE;
}

// Builds the menu from the shown panel. kind stays -1 for a deal type without a query, and the
// menu then leaves that item out.
void CQuickBarWnd3::OnBarContextMenu(CPoint screen) {
    const int deal = GetDeal();
    int kind = -1;
    UINT text = 0;
    if (deal == VT_DEAL_STOCK) {
        kind = CQuickQueryHostDlg::kHoldings;
        text = 51069;
    } else if (deal == VT_DEAL_FUTURE || deal == VT_DEAL_OPTION) {
        kind = CQuickQueryHostDlg::kOpenInterest;
        text = 51059;
    }
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    constexpr UINT kCmdQuery = 1;
    CString item;
    if (kind >= 0) {
        item.LoadString(text);
        menu.AppendMenu(MF_STRING, kCmdQuery, item);
    }
    // The ladder leaves out the day's finished orders up to the oldest one
    // still working (the refresh, or Insert, brings them back).
    constexpr UINT kCmdTrim = 2;
    item.LoadString(kStrTrimFinished);
    menu.AppendMenu(MF_STRING | (m_pOwner ? MF_ENABLED : MF_GRAYED), kCmdTrim, item);
    menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCTSTR>(nullptr));
    // The order panels of the three kinds that have one, the shown one checked.
    constexpr UINT kPanelTexts[3] = {50013, 59595, 59596};
    for (int slot = 0; slot < 3; ++slot) {
        item.LoadString(kPanelTexts[slot]);
        menu.AppendMenu(MF_STRING | (slot == m_nCurSlot ? MF_CHECKED : MF_UNCHECKED), kFirstBarCmd + static_cast<UINT>(slot),
                        item);
    }
    // Windows passes -1, -1 when the menu is opened from the keyboard; it is then placed at the
    // bar's top left corner.
    if (screen.x == -1 && screen.y == -1) {
        CRect rc;
        GetWindowRect(&rc);
        screen = rc.TopLeft();
    }
    // TPM_RETURNCMD returns the chosen id instead of sending it, and 0 when the menu is dismissed.
    // The query and the panel choice are then sent to the bar itself, so they take the same path
    // as a panel's request and a menu command.
    const UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, this));
    if (chosen == kCmdQuery && kind >= 0) SendMessage(WM_QTBAR_REQUEST, kQueryRequest, kind);
    else if (chosen == kCmdTrim && m_pOwner) m_pOwner->TrimFinishedOrders();
    else if (chosen >= kFirstBarCmd && chosen < kFirstBarCmd + kSlots) SendMessage(WM_COMMAND, chosen, 0);
}

void CQuickBarWnd3::OnSelectBarCommand(UINT id) {
    // Choosing the panel already shown does nothing, so its inputs and the window's symbol stay as
    // they are.
    if (static_cast<int>(id - kFirstBarCmd) == m_nCurSlot) return;
    SelectBar(id);
    // The ladder follows the panel the user picked: its symbol, when it
    // holds one, becomes the window's, so that a click on the ladder is
    // never completed with another symbol than the one it shows.
    CQuickBarBase3* bar = GetCurrentBar();
    CString symbol;
    int deal = 99;
    if (m_pOwner && bar && bar->GetSymbol(symbol, deal)) m_pOwner->SetSymbol(symbol, deal, 0);
}

BOOL CQuickBarWnd3::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra && nID >= kFirstBarCmd && nID < kFirstBarCmd + kSlots) {
        // A handler info pointer means that the framework only asks whether the command has a
        // handler. pExtra is used as a CCmdUI only without it.
        if (!pHandlerInfo) {
            auto* ui = static_cast<CCmdUI*>(pExtra);
            ui->Enable(TRUE);
            ui->SetCheck(static_cast<int>(nID - kFirstBarCmd) == m_nCurSlot ? 1 : 0);
        }
        return TRUE;
    }
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CQuickBarWnd3::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        if (CWnd::WindowProc(message, wParam, lParam) == -1) return -1;
        // The slots are filled before SelectBar, which returns at once on an empty list. SelectBar
        // checks ids only against kSlots, so the list must have that many entries, including the
        // null one for the slot without a panel.
        FreeSlots();
        for (int deal = 0; deal < 3; ++deal) m_slots.push_back(QTBarCtxHelper::GetQTBarCtx3(deal, kBarCtxIds[deal]));
        m_slots.push_back(nullptr);  // slot 3 has no panel
        SelectBar(kFirstBarCmd + static_cast<UINT>(m_nCurSlot));
        return 0;
    }
    case WM_DESTROY:
        FreeSlots();
        break;
    case WM_SIZE:
        if (LOWORD(lParam) && HIWORD(lParam)) {
            // Hidden panels are resized too, so that they fit when they are shown again.
            for (size_t i = 0; i < m_slots.size(); ++i)
                if (CQuickBarBase3* bar = GetBarOfSlot(static_cast<int>(i)); bar && bar->GetSafeHwnd())
                    bar->SetWindowPos(nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        break;
    case WM_PAINT: {
        // The paint DC validates the update region; without it Windows would keep sending
        // WM_PAINT.
        CPaintDC dc(this);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        // An lParam of 0 marks a command from a menu rather than from a control.
        if (lParam == 0 && id >= kFirstBarCmd && id < kFirstBarCmd + kSlots) {
            OnSelectBarCommand(id);
            return 0;
        }
        break;
    }
    case WM_QTBAR_REQUEST:
    case WM_QTBAR_SIDEPANEL:
    case WM_QTBAR_FOCUS:
        return OnPanelRequest(message, wParam, lParam);
    case WM_CONTEXTMENU:
        OnBarContextMenu(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_KEYDOWN: {
        // The base class handles the key first, because Escape makes HandleKey close the dialog,
        // and this window may be gone afterwards.
        LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        if ((wParam == VK_ESCAPE || wParam == VK_HOME || wParam == VK_INSERT) && m_pOwner)
            m_pOwner->HandleKey(static_cast<int>(wParam));
        return r;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// The window

CQuickTradeWnd3::CQuickTradeWnd3() = default;

// The window goes first, which ends its timers and messages. The window holds a reference to each
// request, so one still running is cancelled before it is released.
CQuickTradeWnd3::~CQuickTradeWnd3() {
    if (GetSafeHwnd()) DestroyWindow();
    if (m_pOrderRequest) m_pOrderRequest->Cancel(), m_pOrderRequest->Release();
    if (m_pPosRequest) m_pPosRequest->Cancel(), m_pPosRequest->Release();
}

BOOL CQuickTradeWnd3::Create(CWnd* pParent, UINT nID, const RECT& rect) {
    return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID);
}

// Names a price level in m_orders: the price text, a hyphen and the side's character code. A side
// of 'B' ends the key in "-66". CancelSide picks levels by that ending, so the two formats must
// change together.
CString CQuickTradeWnd3::PriceSideKey(const VTPrice& price, char side) {
    CString k;
    k.Format("%s-%d", price.Text(4).c_str(), static_cast<int>(side));
    return k;
}

int CQuickTradeWnd3::GetFiledCount(const CString& key) const {
    auto it = m_orders.find(key.GetString());
    return it == m_orders.end() ? 0 : static_cast<int>(it->second.size());
}

int CQuickTradeWnd3::GetFiledTotal() const {
    int n = 0;
    for (const auto& [k, level] : m_orders) n += static_cast<int>(level.size());
    return n;
}

// ---- Host operations

void CQuickTradeWnd3::LoadSettings(const QTModeData* s) {
    if (!s) return;
    // Copies the settings without telling the frame, since they come from the host and not from
    // the user. From here on the children use m_pSettings, not s.
    ApplySettings(s, 0);
    UpdateCaptionMark(s->GetKeyEnable());
    if (m_pInfo) {
        m_pInfo->SetOwner(this);
        m_pInfo->LoadRecentSymbols();
        m_pInfo->ShowWindow(m_pSettings->GetSideBar() ? SW_SHOW : SW_HIDE);
    }
    m_pBar->SetOwner(this);
    m_pBar->SetSettings(m_pSettings.get());
    m_pBar->Relayout();
    CString last;
    int deal = 99;
    s->GetLastStock(last, deal);
    // Without a stored symbol the information panel gets a click on its first symbol button, which
    // is why LoadRecentSymbols has to run before this.
    if (!last.IsEmpty() && deal != 99) SetSymbol(last, deal, 0);
    else if (m_pInfo) m_pInfo->SendMessage(WM_COMMAND, MAKEWPARAM(CQuickTradeInfoWnd3::kFirstSymbolId, BN_CLICKED), 0);
    // Comes after SetSymbol, because showing the symbol switches to the panel that should receive
    // the inputs.
    m_pBar->RestoreLastStock();
    CRect rc;
    GetClientRect(&rc);
    // The window was laid out earlier with default settings; the font size and the side panel may
    // differ now.
    Layout(rc.Width(), rc.Height());
    FocusLadderIfHotKeys();
}

// Takes over what the settings of several dialogs share and refreshes the children, while this
// window keeps its own symbol. When that symbol is already shown, SetSymbol returns early, so the
// filed orders stay and no new query starts.
void CQuickTradeWnd3::MergeSettings(const QTModeData* s) {
    if (!s || !m_pSettings) return;
    m_pSettings->MergeShared(*s);
    m_pLadder->ApplySettings(m_pSettings.get());
    CUIntArray presets;
    m_pSettings->GetPresets(presets);
    m_pBar->SetVolArray(presets);
    UpdateCaptionMark(m_pSettings->GetKeyEnable());
    if (m_pInfo) {
        m_pInfo->SetOwner(this);
        m_pInfo->LoadRecentSymbols();
        m_pInfo->ShowWindow(m_pSettings->GetSideBar() ? SW_SHOW : SW_HIDE);
    }
    m_pBar->SetOwner(this);
    m_pBar->SetSettings(m_pSettings.get());
    m_pBar->Relayout();
    // The window's own last symbol (its current one, unless it has none).
    CString last;
    int deal = 99;
    m_pSettings->GetLastStock(last, deal);
    if (!last.IsEmpty() && deal != 99) SetSymbol(last, deal, 0);
    else if (m_pInfo) m_pInfo->SendMessage(WM_COMMAND, MAKEWPARAM(CQuickTradeInfoWnd3::kFirstSymbolId, BN_CLICKED), 0);
    // The bar's order inputs are left as the user has them: another
    // dialog's settings change no quantity of this one.
    FocusLadderIfHotKeys();
}

// Replaces the window's settings by a copy of s and passes them to the ladder and the bar. With
// notify set, the frame is told which dialog changed; that message is posted, so it is handled
// after this call.
int CQuickTradeWnd3::ApplySettings(const QTModeData* s, int notify) {
    if (!s) return 0;
    m_pSettings->CopyFrom(*s);
    m_pLadder->ApplySettings(m_pSettings.get());
    CUIntArray presets;
    m_pSettings->GetPresets(presets);
    m_pBar->SetVolArray(presets);
    if (notify) {
        if (CWnd* frame = GetFrameMgrWindow(); frame && frame->GetSafeHwnd())
            frame->PostMessage(WM_QT_SETTINGS_CHANGED, reinterpret_cast<WPARAM>(GetParent() ? GetParent()->GetSafeHwnd() : nullptr),
                               reinterpret_cast<LPARAM>(m_pSettings.get()));
    }
    return 1;
}

void CQuickTradeWnd3::SaveLastStock() { m_pBar->SaveLastStock(); }

void CQuickTradeWnd3::CentreLadder() { m_pLadder->CentreOnCurrentPrice(); }

int CQuickTradeWnd3::GetReportWidth() const { return m_pBar ? m_pBar->GetReportWidth() : 0; }

void CQuickTradeWnd3::UpdateCaptionMark(int flag) {
    CWnd* parent = GetParent();
    // A parent that is itself a child window has no caption of its own to mark.
    if (!parent || !parent->GetSafeHwnd() || (parent->GetStyle() & WS_CHILD)) return;
    CString title;
    parent->GetWindowText(title);
    int open = title.Find('(');
    // The old mark is cut off at the first bracket before a new one is added, so repeated calls do
    // not pile up marks. A title that starts with a bracket is left uncut.
    if (open > 0) title = title.Left(open);
    if (flag) {
        CString mark;
        mark.LoadString(62720);
        CString t;
        t.Format("%s(%s)", title.GetString(), mark.GetString());
        title = t;
    }
    parent->SetWindowText(title);
    parent->Invalidate();
}

void CQuickTradeWnd3::SetConnectionState(const void* login, int connected) {
    if (connected) {
        m_pBar->NotifyBars(login, 1);
        // The symbol is subscribed and queried again for the new login.
        CString symbol = m_strSymbol;
        int deal = m_nDeal;
        // SetSymbol returns early for the symbol it already holds. Emptying it first forces the
        // new subscription and the new queries.
        m_strSymbol.Empty();
        if (!symbol.IsEmpty()) SetSymbol(symbol, deal, 0);
        else RequestQueries();
        return;
    }
    // With no symbol, IsOfSymbol rejects every order, so an answer that still arrives files
    // nothing. The panels are then emptied, since what they show belonged to the ended login.
    m_strSymbol.Empty();
    if (m_pPool) m_pPool->ClearPoolStockKey();
    EmptyOrders();
    m_positions.clear();
    if (m_pInfo) {
        // An empty list, not a null pointer, tells the panel to show no positions and no orders.
        const std::vector<const COrder*> none;
        m_pInfo->UpdatePositionSummary(none);
        m_pInfo->UpdateOrderSummary(&none);
        m_pInfo->LoadRecentSymbols();
    }
    m_pLadder->ClearSymbol(0);
    m_pBar->NotifyBars(login, 0);
}

// ---- Symbol

int CQuickTradeWnd3::SetSymbol(const CString& symbol, int deal, int clear) {
    // Makes symbol the one that the pool, ladder, panels and queries work on. Returns 1 when it is
    // set or was set already, and 0 when it cannot be resolved. An empty symbol is accepted only
    // together with clear.
    if (symbol.IsEmpty() && clear) return ClearSymbol(deal);
    if (symbol.IsEmpty() || !m_pPool) return 0;
    if (symbol == m_strSymbol) return 1;
    CString text = symbol;
    int kind = deal;
    if (!m_strSymbol.IsEmpty()) m_pPool->DelPoolStockKey(m_strSymbol);
    m_pPool->AddPoolStockKey(text, false, true, false);
    // The pool is asked whether it took the text as a symbol. If not, the bar may translate what
    // was typed and correct the deal type, and the result is tried once more.
    if (!m_pPool->GetPoolStockKey(text.GetString())) {
        if (!m_pBar || !m_pBar->ResolveSymbol(text, kind)) {
            m_strSymbol.Empty();
            return 0;
        }
        m_pPool->AddPoolStockKey(text, false, true, false);
        if (!m_pPool->GetPoolStockKey(text.GetString())) {
            m_strSymbol.Empty();
            return 0;
        }
    }
    // The new symbol is stored before the children are told, so a request for the same symbol
    // coming back from a panel returns at once instead of starting over. The old orders are
    // dropped because they belong to the previous symbol.
    m_strSymbol = text;
    m_nDeal = kind;
    EmptyOrders();
    m_pLadder->SetStockPool(m_pPool.get());
    m_pLadder->SetSymbol(text, kind);
    m_pLadder->SetContext(this);
    if (m_pInfo) m_pInfo->SetSymbol(text, kind, 0);
    m_pBar->ShowSymbol(kind, text);
    // Stored at each change, so the settings hold the current symbol whenever the host saves them.
    m_pSettings->SetLastStock(text, kind);
    RequestQueries();
    return 1;
}

int CQuickTradeWnd3::ClearSymbol(int flag) {
    if (flag != 0) return 0;
    if (m_strSymbol.IsEmpty()) return 1;
    m_pPool->DelPoolStockKey(m_strSymbol);
    m_strSymbol.Empty();
    m_nDeal = 0;
    EmptyOrders();
    m_pLadder->SetStockPool(m_pPool.get());
    m_pLadder->ClearSymbol(0);
    m_pLadder->SetContext(this);
    if (m_pInfo) m_pInfo->SetSymbol(CString(), 0, 1);
    m_pBar->ShowSymbol(0, CString());
    RequestQueries();
    return 1;
}

void CQuickTradeWnd3::EmptyOrders() { m_orders.clear(); }

// ---- Queries

void CQuickTradeWnd3::RequestQueries() {
    if (!GetSafeHwnd()) return;
    // The queries run from timers of 1 ms, not from here. SetTimer restarts a timer with the same
    // id, so several calls in a row lead to one query of each kind. In m_nQueued, bit 1 stands for
    // orders and bit 2 for positions.
    SetTimer(kTimerOrderQuery, 1);
    SetTimer(kTimerPosQuery, 1);
    m_nQueued |= 3;
}

int CQuickTradeWnd3::RefreshOrders(int) {
    RequestQueries();
    return 1;
}

int CQuickTradeWnd3::TrimFinishedOrders() {
    // Only a request is noted; FileOrders works out the mark when the next order answer arrives,
    // since it needs the day's orders for that.
    m_bTrimRequest = 1;
    RequestQueries();
    return 1;
}

// Clears the trim mark, so trimmed orders come back. The two flags return to 0, the value that the
// first query of each kind sends; later queries send 1.
int CQuickTradeWnd3::ResetQueries() {
    m_nTrimMark = 0;
    m_bOrderFirst = 0;
    m_bPosFirst = 0;
    RequestQueries();
    return 1;
}

int CQuickTradeWnd3::TradeDate(int tt) const {
    CDealMgr* mgr = DealMgr();
    QVS_TDATE date {};
    // A date that cannot be read, or one not later than 19000101, is treated as missing; the
    // computer's own date is used instead.
    if (mgr && QVSGetTDate(mgr->GetActServiceTSID(), CDealMgr::ConvertTT2TDateType(tt), &date) &&
        date.Value > 19000101)
        return static_cast<int>(date.Value);
    return Today();
}

BOOL CQuickTradeWnd3::AccountPart(ITSObject* object, VTP_ACCOUNT_INFO& info) const {
    // The structure is cleared before the first return, so a caller that gets FALSE for want of an
    // account or a manager holds zeros, not leftovers.
    std::memset(&info, 0, sizeof info);
    AccInfo acc;
    CDealMgr* mgr = DealMgr();
    if (!m_pBar || !mgr || !m_pBar->GetAccount(acc)) return FALSE;
    return mgr->BuildRequestAccInfo(object, &info, acc.account, acc.text3, '5', -1);
}

// The request is tied to the account before it is called. Its completion comes back to this window
// as WM_QT_REQUEST_DONE with kind in lParam: 0 stock orders, 1 futures and options orders, 2
// positions. On FALSE the caller still owns the request and has to release it.
BOOL CQuickTradeWnd3::StartRequest(ITSRequest* request, ITSObject* object, LPARAM kind) {
    VTP_ACCOUNT_INFO info;
    if (!AccountPart(object, info) || request->SetAccountInfo(&info) < 0) return FALSE;
    VTP_NOTIFYPARAM notify {m_hWnd, WM_QT_REQUEST_DONE, kind};
    return request->Call(&notify) >= 0;
}

void CQuickTradeWnd3::RunOrderQuery() {
    AccInfo acc;
    if (!m_pBar || !m_pBar->GetAccount(acc)) return;
    CDealMgr* mgr = DealMgr();
    ITSObject* object = mgr ? mgr->GetTSObject(mgr->GetActServiceTSID()) : nullptr;
    if (!object) return;
    ITSRequest* request = nullptr;
    LPARAM kind = 0;
    // Account kind 1 uses the stock query and kind 2 the futures and options query. The request's
    // own kind, 0 or 1, tells OnOrderAnswer later which reader to use.
    if (acc.kind == 1) {
        // The service's trading date, as the position query takes it.
        VTP_QUERY_INFO info {TradeDate(VT_TT_CASH), 4, m_bOrderFirst};
        if (!VTPRequest_QueryAll(object, &request, &info) || !request) return;
    } else if (acc.kind == 2) {
        VTP_TFX_QUERY_INFO info {1, COrderUtil::Transform(7), m_bOrderFirst};
        if (!VTPRequest_TFXQueryAll(object, &request, &info) || !request) return;
        kind = 1;
    } else {
        return;
    }
    m_bOrderFirst = 1;
    if (!StartRequest(request, object, kind)) {
        request->Release();
        return;
    }
    // The earlier request is dropped only once the new one has started, so a failed start leaves
    // the running one in place.
    if (m_pOrderRequest) m_pOrderRequest->Cancel(), m_pOrderRequest->Release();
    m_pOrderRequest = request;
    m_nOrderKind = static_cast<int>(kind);
    // In m_nAwaiting, bit 1 stands for an order answer and bit 2 for a position answer that is
    // still to come.
    m_nAwaiting |= 1;
    SetTimer(kTimerOrderTimeout, kOrderTimeoutMs);
}

void CQuickTradeWnd3::RunPositionQuery() {
    AccInfo acc;
    // Open positions belong to futures and options accounts.
    if (!m_pBar || !m_pBar->GetAccount(acc) || acc.kind != 2) return;
    CDealMgr* mgr = DealMgr();
    ITSObject* object = mgr ? mgr->GetTSObject(mgr->GetActServiceTSID()) : nullptr;
    if (!object) return;
    VTP_TFX_QUERYOI_INFO info {TradeDate(VT_TT_FUTURE), COrderUtil::Transform(7), m_bPosFirst, 0};
    ITSRequest* request = nullptr;
    if (!VTPRequest_TFXQueryOI(object, &request, &info) || !request) return;
    // Set once the request exists, even if starting it then fails; ResetQueries puts it back to 0.
    m_bPosFirst = 1;
    if (!StartRequest(request, object, 2)) {
        request->Release();
        return;
    }
    if (m_pPosRequest) m_pPosRequest->Cancel(), m_pPosRequest->Release();
    m_pPosRequest = request;
    m_nAwaiting |= 2;
    SetTimer(kTimerPosTimeout, kOrderTimeoutMs);
}

// Stops the timeout and posts a second message for the reading, so the answer is read after the
// completion message has returned. Without a stored request there is nothing to read, and the
// waiting bit is cleared here instead.
void CQuickTradeWnd3::OnRequestDone(LPARAM kind) {
    if (kind < 0 || kind > 2) return;
    if (kind <= 1) {
        KillTimer(kTimerOrderTimeout);
        if (m_pOrderRequest) PostMessage(WM_QT_REQUEST_READ, 0, kind);
        else m_nAwaiting &= ~1;
    } else {
        KillTimer(kTimerPosTimeout);
        if (m_pPosRequest) PostMessage(WM_QT_REQUEST_READ, 0, 2);
        else m_nAwaiting &= ~2;
    }
}

void CQuickTradeWnd3::OnRequestRead(LPARAM kind) {
    ITSRequest* request = kind <= 1 ? m_pOrderRequest : m_pPosRequest;
    // A completion message may belong to a request that has since been replaced. The new one is
    // then still pending, and it is read when its own message arrives.
    if (!request || request->IsPending()) return;
    m_nAwaiting &= kind <= 1 ? ~1 : ~2;
    // Only the answer of the query sent last is read.
    if (kind <= 1 && kind != m_nOrderKind) return;
    ITSResult* result = nullptr;
    if (!request->GetResult(&result) || !result) return;
    // A refused answer is logged and leaves the filed orders and positions as they were. The
    // result is released on both paths.
    if (result->GetResultCode() != 0) {
        CString t;
        t.Format("answer refused: %d %s", result->GetResultCode(), result->GetErrorCode());
        Log("OnRequestRead", t);
        result->Release();
        return;
    }
    if (kind <= 1) OnOrderAnswer(result, static_cast<int>(kind));
    else OnPositionAnswer(result);
    result->Release();
}

// Gives an imported order the active service and the account shown in the panel. SendCancels later
// copies filed orders as they are, so they must carry these fields by then.
void CQuickTradeWnd3::Stamp(COrder& order) const {
    CDealMgr* mgr = DealMgr();
    if (mgr) order.TSID = mgr->GetActServiceTSID();
    AccInfo acc;
    if (m_pBar && m_pBar->GetAccount(acc)) {
        order.Account = acc.account;
        order.AccountText2 = acc.text2;
        order.AccountText3 = acc.text3;
    }
}

void CQuickTradeWnd3::OnOrderAnswer(ITSResult* result, int kind) {
    ITSResultList* list = nullptr;
    BOOL ok = kind == 0 ? VTPResult_QueryAll(result, &list, nullptr) : VTPResult_TFXQueryAll(result, &list, nullptr);
    if (!ok || !list) return;
    std::vector<Filed> orders;
    // Records that cannot be read or that belong elsewhere are skipped. If the symbol was cleared
    // in the meantime the loop does not run, and FileOrders receives an empty list, which empties
    // the ladder.
    for (int i = 0; i < list->GetCount() && !m_strSymbol.IsEmpty(); ++i) {
        auto o = std::make_unique<COrder>();
        BOOL imported = kind == 0 ? o->ImportQueryResData(list->GetRecord(i)) : o->ImportQueryFutOptData(list->GetRecord(i));
        if (!imported) continue;
        if (kind == 0 && o->TT == VT_TT_ODDLOT) continue;  // odd lots are not on the ladder
        if (!IsOfSymbol(*o)) continue;
        Stamp(*o);
        // The day's book keeps its order: the position is the order's sequence.
        orders.push_back({std::move(o), i + 1});
    }
    list->Release();
    FileOrders(orders);
}

BOOL CQuickTradeWnd3::OnPositionAnswer(ITSResult* result) {
    // The positions of the symbol are kept for the information panel.
    ITSResultTFXQueryOI* list = nullptr;
    if (!VTPResult_TFXQueryOI(result, &list, nullptr) || !list) return FALSE;
    // The old positions are dropped only after the answer could be read. An answer without
    // positions of the symbol then leaves the panel empty, which counts as success.
    m_positions.clear();
    for (int i = 0; i < list->GetCount() && !m_strSymbol.IsEmpty(); ++i) {
        COrder record;
        if (!record.ImportFutOptQueryOIData(list->GetRecord(i))) continue;
        Stamp(record);
        for (COrder& p : SymbolPositions(record)) m_positions.push_back(std::make_unique<COrder>(std::move(p)));
    }
    list->Release();
    UpdatePanelPositions();
    return TRUE;
}

// Turns one broker record into the positions to show for the ladder's symbol: none, one or two.
// The record itself is not changed.
std::vector<COrder> CQuickTradeWnd3::SymbolPositions(const COrder& record) const {
    std::vector<COrder> out;
    if (!record.IsTwoLeg()) {
        if (!IsOfSymbol(record)) return out;
        COrder p = record;
        p.OrderFlags = record.PositionFlags();
        // With a volume of 10 of which 4 are held in two-leg positions, the result is a free
        // position of 6 and a held one of 4. When none or all of it is held, the record stays one
        // position.
        if (record.MixVol > 0 && record.MixVol < record.Vol) {
            // Some of the position is held in two-leg positions: that part
            // is shown apart from the freely held one, at the same price.
            COrder held = record;
            held.Vol = record.MixVol;
            held.OrderFlags = VT_FLAG_POS_OWN_PRICE | VT_FLAG_POS_TWO_LEG;
            p.Vol = record.Vol - record.MixVol;
            p.MixVol = 0;
            out.push_back(p);
            out.push_back(held);
        } else {
            out.push_back(p);
        }
        return out;
    }
    // A two-leg position: each leg in the ladder's contract is a position of
    // that contract held in the two-leg position, at the leg's price.
    for (int leg = 0; leg < 2; ++leg) {
        COrder p = record;
        p.DealType = record.DealType == VT_DEAL_OPTION_COMBO ? VT_DEAL_OPTION : VT_DEAL_FUTURE;
        p.TT = p.DealType == VT_DEAL_OPTION ? VT_TT_OPTION : VT_TT_FUTURE;
        // Leg 0 already has its contract, side, volume and price in the copied fields. Leg 1 takes
        // them from the second set, and uses the record's volume when it has none of its own.
        if (leg == 1) {
            p.ID = p.SymbolCode = record.Leg2ID;
            p.StockID = record.Leg2StockID;
            p.BS = record.Leg2BS;
            p.Vol = record.Vol2 > 0 ? record.Vol2 : record.Vol;
            p.Leg1Price = record.Leg2Price;
        }
        // The second leg's fields are emptied, so that the result describes a single contract.
        p.Leg2ID.Empty();
        p.Leg2StockID.Empty();
        p.Leg2BS = VT_BS_NONE;
        p.Vol2 = 0;
        p.Leg2Price = VTPrice();
        p.OrderFlags = VT_FLAG_POS_OWN_PRICE | VT_FLAG_POS_TWO_LEG;
        if (!p.ID.IsEmpty() && IsOfSymbol(p)) out.push_back(p);
    }
    return out;
}

// Asks for the positions and waits for the answer, unlike RunPositionQuery, whose answer comes by
// message. It is used after a fill, where the caller has to know at once whether the panel could
// be brought up to date.
BOOL CQuickTradeWnd3::QueryPositionsNow() {
    AccInfo acc;
    if (!m_pBar || !m_pBar->GetAccount(acc) || acc.kind != 2) return FALSE;
    CDealMgr* mgr = DealMgr();
    ITSObject* object = mgr ? mgr->GetTSObject(mgr->GetActServiceTSID()) : nullptr;
    VTP_ACCOUNT_INFO account {};
    if (!object || !AccountPart(object, account)) return FALSE;
    VTP_TFX_QUERYOI_INFO info {TradeDate(VT_TT_FUTURE), COrderUtil::Transform(7), 1, 0};
    ITSResult* result = nullptr;
    if (!VTPGet_TFXQueryOI(object, &account, &info, &result) || !result) return FALSE;
    // An answer whose positions cannot be read is a failure too: the panel
    // then shows its alert button rather than positions of before the fill.
    const BOOL ok = result->GetResultCode() == 0 && OnPositionAnswer(result);
    result->Release();
    return ok;
}

void CQuickTradeWnd3::FileOrders(std::vector<Filed>& list) {
    // An empty list gives nothing to measure, so the request stays noted for the next answer.
    if (m_bTrimRequest && !list.empty()) {
        // From the day's first order on: the run of finished orders before
        // the oldest one still working is trimmed; orders after that one
        // stay, finished or not.
        std::vector<const Filed*> byAge;
        for (const Filed& f : list) byAge.push_back(&f);
        std::stable_sort(byAge.begin(), byAge.end(),
                         [](const Filed* a, const Filed* b) { return a->sequence < b->sequence; });
        m_nTrimMark = 0;
        for (const Filed* f : byAge) {
            const COrder& o = *f->order;
            // The mark is the sequence of the last order before the first working one. With 1 and
            // 2 finished, 3 working and 4 finished, it becomes 2: orders 1 and 2 go, 3 and 4 stay.
            // If the first order is still working it stays 0 and nothing is trimmed.
            if (o.MatchVol + o.CancelVol != o.Vol) break;
            m_nTrimMark = f->sequence;
        }
        m_bTrimRequest = 0;
    }
    // The mark also applies to later answers, so trimmed orders do not return with the next query.
    if (m_nTrimMark != 0)
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const Filed& f) { return f.sequence <= m_nTrimMark; }),
                   list.end());
    // The answer holds the whole day, so the levels are built again from nothing. The ladder gets
    // new pointers below, because this step deletes the orders it was given before.
    m_orders.clear();
    for (auto& f : list) {
        std::unique_ptr<COrder>& o = f.order;
        Level& level = m_orders[PriceSideKey(o->Price, o->BS).GetString()];
        const std::string key = OrderKey(*o);
        // An entry filed before the order had its number is removed, unless the order is already
        // known under its full key.
        if (!level.count(key) && !o->OrderNo.IsEmpty()) level.erase(AltOrderKey(*o));
        level[key] = std::move(o);
    }
    list.clear();
    std::vector<const COrder*> filed;
    for (const auto& [k, level] : m_orders)
        for (const auto& [ok, o] : level) filed.push_back(o.get());
    m_pLadder->SetOrders(&filed);
    if (m_pInfo) m_pInfo->UpdateOrderSummary(&filed);
}

void CQuickTradeWnd3::UpdatePanelOrders() {
    if (!m_pInfo) return;
    std::vector<const COrder*> filed;
    for (const auto& [k, level] : m_orders)
        for (const auto& [ok, o] : level) filed.push_back(o.get());
    m_pInfo->UpdateOrderSummary(&filed);
}

void CQuickTradeWnd3::UpdatePanelPositions() {
    if (!m_pInfo) return;
    std::vector<const COrder*> list;
    for (const auto& p : m_positions) list.push_back(p.get());
    m_pInfo->UpdatePositionSummary(list);
}

// Matches the notice against the account shown in the current panel and starts the smallest update
// that fits. The cheaper look-ups fall back on RequeryOrders themselves when they fail.
void CQuickTradeWnd3::OnTradeNotify(int type, const void* record) {
    AccInfo acc;
    if (!m_pBar || !m_pBar->GetAccount(acc)) return;
    CDealMgr* mgr = DealMgr();
    CString tsid = mgr ? mgr->GetActServiceTSID() : CString();
    switch (MatchTradeNotify(type, record, 7, tsid, acc.account, acc.kind)) {
    case 1:
        RequestQueries();
        break;
    case 2:
        QueryMultiOrders(acc.kind, record);
        break;
    case 3:
        QueryOneOrder(acc.kind, record);
        break;
    default:
        break;
    }
}

// Compares the full symbol first, without regard to case, then the contract that the symbol trades
// as. Without a symbol nothing matches.
BOOL CQuickTradeWnd3::IsOfSymbol(const COrder& o) const {
    if (m_strSymbol.IsEmpty()) return FALSE;
    if (o.StockID.CompareNoCase(m_strSymbol) == 0) return TRUE;
    // A continuous month (TX00) is ordered as the month it stands for today:
    // the broker's orders name that month.
    char tradeId[32] = {};
    return !o.ID.IsEmpty() && VDGetTradeID(m_strSymbol, tradeId, sizeof tradeId) && tradeId[0] &&
           o.ID.CompareNoCase(tradeId) == 0;
}

// Asks again for the orders alone; the positions and their queue bit are left as they are.
void CQuickTradeWnd3::RequeryOrders() {
    if (!GetSafeHwnd()) return;
    SetTimer(kTimerOrderQuery, 1);
    m_nQueued |= 1;
}

namespace {

template <size_t N>
void CopyKeyText(char (&dst)[N], const char* src, size_t srcSize) {
    // The target is cleared first and at most N - 1 characters are copied, so the text is closed
    // by a zero. For a target of 8, a 10-character text gives its first 7. The source may fill its
    // field without a closing zero, hence the limit srcSize.
    std::memset(dst, 0, N);
    std::memcpy(dst, src, strnlen(src, std::min(N - 1, srcSize)));
}

// What happened to the orders of a several-order notice: its action code
// stands after the id list (byte 316), not where a one-order notice has it.
constexpr size_t kListedAction = 316;
// The action is read as raw bytes at a fixed offset, so the build must stop if the record becomes
// shorter than 320 bytes with a 4-byte int.
static_assert(kListedAction + sizeof(int) <= sizeof(TradeNotice));
int ListedAction(const TradeNotice& n) {
    int action = 0;
    std::memcpy(&action, reinterpret_cast<const char*>(&n) + kListedAction, sizeof action);
    return action;
}

} // namespace

// Looks up each order of the notice and merges it into its level. Failures and fills are only
// noted in the loop, so a notice with several orders causes at most one position query and one new
// order query.
void CQuickTradeWnd3::QueryMultiOrders(int accountKind, const void* record) {
    if (accountKind != 1 && accountKind != 2) return;
    CDealMgr* mgr = DealMgr();
    ITSObject* object = mgr ? mgr->GetTSObject() : nullptr;
    VTP_ACCOUNT_INFO account;
    if (!object || !AccountPart(object, account)) return;
    const auto& n = *static_cast<const TradeNotice*>(record);
    // At most the six orders the record holds.
    if (n.value < 0 || n.value > TradeNotice::kMaxOrders) {
        CString t;
        t.Format("notification with %d entries, %d read", n.value, n.ListedOrders());
        Log("QueryMultiOrders", t);
    }
    int failed = 0, filled = 0;
    for (int i = 0; i < n.ListedOrders(); ++i) {
        const CString id = n.ListedId(i);
        ITSResultOrderMatch* match = nullptr;
        BOOL ok;
        if (accountKind == 1) {
            VTP_QUERYOID_INFO key {};
            key.value = n.ListedValue(i);
            CopyKeyText(key.oid, id.GetString(), static_cast<size_t>(id.GetLength()));
            key.kind = 1;
            ok = VTPGet_QueryOrderMatch(object, &account, &key, &match);
        } else {
            VTP_TFX_QUERYOID_INFO key {};
            key.value = n.ListedValue(i);
            CopyKeyText(key.oid, id.GetString(), static_cast<size_t>(id.GetLength()));
            key.kind = 1;
            ok = VTPGet_TFXQueryOrderMatch(object, &account, &key, &match);
        }
        if (!ok || !match) {
            if (accountKind == 1) {
                WriteLevel(kLogError, "CQuickTradeWnd::QueryMultiStock() VTPGet_QueryOrderMatch fail");
                CString t;
                t.Format("VTPGet_QueryOrderMatch: OID:%s ", id.GetString());
                WriteLevel(kLogError, t);
            } else {
                WriteLevel(kLogError, "CQuickTradeWnd::QueryMultiFutopt() VTPGet_TFXQueryOrderMatch fail");
            }
            ++failed;
            // The other orders of the notice are still looked up; the query at the end makes up
            // for the one that failed.
            continue;
        }
        int f = 0;
        if (!UpdateOneOrder(accountKind, match->GetOrder(), ListedAction(n), f)) {
            if (accountKind == 2) WriteLevel(kLogError, "CQuickTradeWnd::QueryMultiFutopt UpdateOneFutopt fail");
            ++failed;
        }
        filled |= f;
        match->Release();
    }
    // A fill changes the open positions: they are read at once; when that
    // fails the panel shows its alert button.
    if (filled && !QueryPositionsNow() && m_pInfo) m_pInfo->ShowAlertButton();
    if (failed) RequeryOrders();
}

// Looks up the single order named by the notice. OnOrderResult also calls it with a notice it has
// filled in itself, so only the fields set there can be relied on in both cases.
void CQuickTradeWnd3::QueryOneOrder(int accountKind, const void* record) {
    if (accountKind != 1 && accountKind != 2) return;
    CDealMgr* mgr = DealMgr();
    ITSObject* object = mgr ? mgr->GetTSObject() : nullptr;
    VTP_ACCOUNT_INFO account;
    if (!object || !AccountPart(object, account)) return;
    const auto& n = *static_cast<const TradeNotice*>(record);
    ITSResultOrderMatch* match = nullptr;
    BOOL ok;
    if (accountKind == 1) {
        VTP_QUERYORDERNO_INFO key {};
        key.value = n.value;
        CopyKeyText(key.orderNo, n.orderNo, sizeof n.orderNo);
        CopyKeyText(key.oid, n.oid, sizeof n.oid);
        key.kind = 1;
        ok = VTPGet_QueryOrderMatch2(object, &account, &key, &match);
    } else {
        VTP_TFX_QUERYORDERNO_INFO key {};
        key.value = n.value;
        CopyKeyText(key.orderNo, n.orderNo, sizeof n.orderNo);
        CopyKeyText(key.key2, n.key2, sizeof n.key2);
        CopyKeyText(key.oid, n.oid, sizeof n.oid);
        key.kind = 1;
        ok = VTPGet_TFXQueryOrderMatch2(object, &account, &key, &match);
    }
    if (!ok || !match) {
        // The log texts are built with a length limit, because the notice's fields may lack a
        // closing zero.
        CString no(n.orderNo, static_cast<int>(strnlen(n.orderNo, sizeof n.orderNo)));
        CString k2(n.key2, static_cast<int>(strnlen(n.key2, sizeof n.key2)));
        CString oid(n.oid, static_cast<int>(strnlen(n.oid, sizeof n.oid)));
        CString t;
        if (accountKind == 1) {
            WriteLevel(kLogError, "CQuickTradeWnd::QueryOneStock() VTPGet_QueryOrderMatch2 fail");
            t.Format("VTPGet_QueryOrderMatch2: ID1:%s ID2:%s OrderNo:%s ", no.GetString(), k2.GetString(), oid.GetString());
        } else {
            WriteLevel(kLogError, "CQuickTradeWnd::QueryOneFutopt() VTPGet_TFXQueryOrderMatch2 fail");
            t.Format("VTPGet_TFXQueryOrderMatch2: ID1:%s ID2:%s OrderNo:%s ", no.GetString(), k2.GetString(),
                     oid.GetString());
        }
        WriteLevel(kLogError, t);
        RequeryOrders();
        return;
    }
    int filled = 0;
    const BOOL updated = UpdateOneOrder(accountKind, match->GetOrder(), n.action, filled);
    match->Release();
    if (!updated) {
        if (accountKind == 2) WriteLevel(kLogError, "CQuickTradeWnd::QueryOneFutopt() UpdateOneFutopt fail");
        RequeryOrders();
        return;
    }
    if (filled && !QueryPositionsNow() && m_pInfo) m_pInfo->ShowAlertButton();
}

// FALSE means that the record could not be read, and the callers then query all orders again. An
// order that does not belong on the ladder gives TRUE, so it causes no such query. filled is 1
// only for a futures or options order with a matched volume.
BOOL CQuickTradeWnd3::UpdateOneOrder(int accountKind, const RAZRecord* record, int action, int& filled) {
    filled = 0;
    if (!record) return FALSE;
    auto o = std::make_unique<COrder>();
    if (!(accountKind == 1 ? o->ImportQueryResData(record) : o->ImportQueryFutOptData(record))) return FALSE;
    // An order of another symbol, or an odd-lot order, is not on the ladder.
    if (!IsOfSymbol(*o)) return TRUE;
    if (accountKind == 1 && o->TT == VT_TT_ODDLOT) return TRUE;
    Stamp(*o);
    if (accountKind == 2 && action == VTP_NOTIFY_ACT_CHANGE_PRICE) {
        // A changed price moves the order: it leaves its old level first.
        const std::string key = OrderKey(*o), alt = AltOrderKey(*o);
        bool found = false;
        // The record holds only the new price, so the old level has to be found by searching each
        // level for the order's key. The second pass looks for the key the order had before it got
        // its number.
        for (int pass = 0; pass < 2 && !found; ++pass) {
            if (pass == 1 && o->OrderNo.IsEmpty()) break;
            const std::string& k = pass == 0 ? key : alt;
            for (auto it = m_orders.begin(); it != m_orders.end(); ++it) {
                auto hit = it->second.find(k);
                if (hit == it->second.end()) continue;
                // Price, side and level key are copied before the erase, because RedrawLevel needs
                // them after the order and perhaps its level are gone. The search ends here, since
                // the iterator may no longer be valid.
                const VTPrice oldPrice = hit->second->Price;
                const char oldSide = hit->second->BS;
                it->second.erase(hit);
                const std::string levelKey = it->first;
                if (it->second.empty()) m_orders.erase(it);
                RedrawLevel(levelKey, oldPrice, oldSide);
                found = true;
                break;
            }
        }
    }
    // Fills change the open positions of a futures and options account.
    filled = accountKind == 2 && o->MatchVol != 0 ? 1 : 0;
    FileOne(std::move(o));
    return TRUE;
}

// Files one order in the level of its price and side and redraws just that level. An entry under
// the same key is replaced, so a later report of an order updates it instead of adding a second
// one.
void CQuickTradeWnd3::FileOne(std::unique_ptr<COrder> o) {
    // Copied now, because the order is moved into the level before they are used again.
    const VTPrice price = o->Price;
    const char side = o->BS;
    const std::string levelKey = PriceSideKey(price, side).GetString();
    Level& level = m_orders[levelKey];
    const std::string key = OrderKey(*o);
    if (!level.count(key) && !o->OrderNo.IsEmpty()) level.erase(AltOrderKey(*o));
    level[key] = std::move(o);
    RedrawLevel(levelKey, price, side);
    UpdatePanelOrders();
}

void CQuickTradeWnd3::RedrawLevel(const std::string& levelKey, const VTPrice& price, char side) {
    if (!m_pLadder) return;
    const int decimals = ScaledDecimals();
    std::int64_t scaled = 0;
    // The ladder addresses a level by a positive int, so the scaled price must lie between 1 and
    // 0x7FFFFFFF. A symbol without known decimals ends up here too.
    if (decimals < 0 || !price.ToScaled(decimals, &scaled) || scaled <= 0 || scaled > 0x7FFFFFFF) {
        // A price off the symbol's units: the whole ladder takes the orders again.
        std::vector<const COrder*> filed;
        for (const auto& [k, lv] : m_orders)
            for (const auto& [ok, ord] : lv) filed.push_back(ord.get());
        m_pLadder->SetOrders(&filed);
        return;
    }
    std::vector<const COrder*> orders;
    // If the level no longer exists the list stays empty, which tells the ladder that no orders
    // are left there.
    if (auto it = m_orders.find(levelKey); it != m_orders.end())
        for (const auto& [k, ord] : it->second) orders.push_back(ord.get());
    m_pLadder->UpdatePriceLevel(static_cast<int>(scaled), side, orders);
}

// ---- Orders

int CQuickTradeWnd3::ScaledDecimals() const {
    // -1 means that there is no symbol or that the pool does not know it. The order methods return
    // 0 in that case, before they use the symbol's key.
    CStockKey* key = m_pPool && !m_strSymbol.IsEmpty() ? m_pPool->GetPoolStockKey(m_strSymbol.GetString()) : nullptr;
    return key ? key->GetDecimalPt() : -1;
}

int CQuickTradeWnd3::SendOrder(char side, int priceKind, int nPrice) {
    auto o = std::make_unique<COrder>();
    std::vector<std::unique_ptr<COrder>> orders;
    o->BS = side;
    const int decimals = ScaledDecimals();
    if (decimals < 0) return 0;
    // Not null here, because ScaledDecimals has just read the decimals from the same key.
    CStockKey* key = m_pPool->GetPoolStockKey(m_strSymbol.GetString());
    if (priceKind == QT_PRICE_MARKET) {
        o->PT = VT_PT_MARKET;
    } else {
        int p = nPrice;
        // The limit prices come from the quote and replace nPrice. A value that is not positive,
        // or 0x7FFFFFFF, is not taken as a price, and no order is sent. A market order carries no
        // price at all.
        if (priceKind == QT_PRICE_LIMIT_UP) p = key->GetField(10);
        if (priceKind == QT_PRICE_LIMIT_DOWN) p = key->GetField(11);
        if (p <= 0 || p == 0x7FFFFFFF) return 0;
        o->PT = VT_PT_LIMIT;
        o->Price = VTPrice::FromScaled(p, decimals);
    }
    orders.push_back(std::move(o));
    return SendNew(orders);
}

int CQuickTradeWnd3::SendOrders(char side, int priceKind, const std::vector<int>& prices) {
    const int decimals = ScaledDecimals();
    if (decimals < 0 || priceKind != QT_PRICE_LIMIT) return 0;
    std::vector<std::unique_ptr<COrder>> orders;
    // Looks at the first ten entries, and a skipped one uses up its place: of twelve prices with
    // one zero among the first ten, nine orders are sent.
    for (size_t i = 0; i < prices.size() && i < 10; ++i) {
        if (prices[i] <= 0) continue;
        auto o = std::make_unique<COrder>();
        o->BS = side;
        o->PT = VT_PT_LIMIT;
        o->Price = VTPrice::FromScaled(prices[i], decimals);
        orders.push_back(std::move(o));
    }
    return SendNew(orders);
}

int CQuickTradeWnd3::SendNew(std::vector<std::unique_ptr<COrder>>& orders) {
    CDealMgr* mgr = DealMgr();
    if (!m_pBar || orders.empty() || !mgr) return 0;
    COrderArray list;
    for (auto& o : orders) {
        // One order the bar cannot complete stops the whole batch.
        if (!m_pBar->FillOrder(*o)) return 0;
        // A market order for futures or options does not go out with the condition ROD; it is
        // changed to IOC. This must follow FillOrder, which supplies the deal type and the
        // condition from the panel.
        if ((o->DealType == VT_DEAL_FUTURE || o->DealType == VT_DEAL_OPTION) && o->PT == VT_PT_MARKET &&
            o->Cond == VT_COND_ROD)
            o->Cond = VT_COND_IOC;
        mgr->GetOrderTDate(*o);
        // The list holds plain pointers; the orders stay owned by the caller's vector, which
        // outlives the call to SendOrder.
        list.Add(o.get());
    }
    int sent = 0;
    CWnd* frame = GetFrameMgrWindow();
    const BOOL confirm = m_pSettings && m_pSettings->GetShowCom();
    return mgr->SendOrder(list, AUTH_NEW, &sent, m_hWnd, frame ? frame->GetSafeHwnd() : nullptr, confirm);
}

int CQuickTradeWnd3::SendCancels(const std::vector<COrder*>& orders) {
    CDealMgr* mgr = DealMgr();
    if (orders.empty() || !mgr) return 0;
    // Copies go: the filed orders stay as the broker last reported them.
    std::vector<std::unique_ptr<COrder>> copies;
    COrderArray list;
    for (COrder* o : orders) {
        copies.push_back(std::make_unique<COrder>(*o));
        list.Add(copies.back().get());
    }
    int sent = 0;
    CWnd* frame = GetFrameMgrWindow();
    const BOOL confirm = m_pSettings && m_pSettings->GetShowCom();
    return mgr->SendOrder(list, AUTH_CANCEL, &sent, m_hWnd, frame ? frame->GetSafeHwnd() : nullptr, confirm);
}

// The price is scaled back and turned into a key in the same way as when orders are filed, so the
// level is found only if both texts agree. Finished orders at the level are left out, and if none
// is working SendCancels returns 0.
int CQuickTradeWnd3::CancelAtPrice(int nPrice, char side) {
    const int decimals = ScaledDecimals();
    if (decimals < 0) return 0;
    auto it = m_orders.find(PriceSideKey(VTPrice::FromScaled(nPrice, decimals), side).GetString());
    if (it == m_orders.end()) return 0;
    std::vector<COrder*> cancel;
    for (auto& [k, o] : it->second)
        if (IsWorking(*o)) cancel.push_back(o.get());
    return SendCancels(cancel);
}

int CQuickTradeWnd3::CancelSide(char side) {
    CString suffix;
    suffix.Format("-%d", static_cast<int>(side));
    std::vector<COrder*> cancel;
    for (auto& [key, level] : m_orders) {
        // VT_BS_NONE takes both sides. Otherwise a level counts when its key ends in the side's
        // code, such as "-66" for 'B'. The length is tested first, because the subtraction is
        // unsigned.
        if (side != VT_BS_NONE && (key.size() < static_cast<size_t>(suffix.GetLength()) ||
                                   key.compare(key.size() - suffix.GetLength(), std::string::npos, suffix.GetString()) != 0))
            continue;
        for (auto& [k, o] : level)
            if (IsWorking(*o)) cancel.push_back(o.get());
    }
    return SendCancels(cancel);
}

void CQuickTradeWnd3::OnOrderResult(const VTOrderResult* result) {
    if (!result) return;
    AccInfo acc;
    const COrder& o = result->order;
    // The single look-up needs an accepted order with an identifier, and the order must belong to
    // the account now shown, as the look-up is made for that account. In all other cases the day's
    // orders are read again.
    if (!result->answerLost && result->code == 0 && (!o.OrderNo.IsEmpty() || !o.OID.IsEmpty()) && m_pBar &&
        m_pBar->GetAccount(acc) && o.Account == acc.account) {
        // Booked: that one order is looked up and merged into its level, as
        // its notification would have it.
        TradeNotice n {};
        n.accountKind = acc.kind;
        n.value = static_cast<int>(o.TDate);
        // The notice was cleared above and each copy leaves its last byte alone, so the texts are
        // closed by a zero.
        std::memcpy(n.orderNo, o.OrderNo.GetString(), std::min<size_t>(o.OrderNo.GetLength(), sizeof n.orderNo - 1));
        std::memcpy(n.oid, o.OID.GetString(), std::min<size_t>(o.OID.GetLength(), sizeof n.oid - 1));
        n.action = result->option == AUTH_CHANGE_PRICE ? VTP_NOTIFY_ACT_CHANGE_PRICE
                   : result->option == AUTH_NEW        ? VTP_NOTIFY_ACT_NEW
                                                       : VTP_NOTIFY_ACT_CANCEL;
        QueryOneOrder(acc.kind, &n);
        return;
    }
    if (result->answerLost || result->code != 0) {
        CString t;
        t.Format("order answer %d %s%s", result->code, result->errorCode.GetString(),
                 result->answerLost ? " (lost: the day's orders are read again)" : "");
        Log("OnOrderResult", t);
    }
    // Otherwise what the broker booked is read from the day's orders;
    // nothing is sent again.
    RequeryOrders();
}

// ---- Other context operations

int CQuickTradeWnd3::ToggleInfoPanel(int) {
    CWnd* dlg = GetParent();
    if (!dlg || !dlg->GetSafeHwnd() || !m_pInfo || !m_pSettings) return 0;
    CRect wr;
    dlg->GetWindowRect(&wr);
    const int W = wr.Width();
    // The setting is changed before the dialog is resized, because the resize reaches Layout,
    // which reads it. The two factors undo each other: 449 grows by 192 to 641, and 641 shrinks by
    // 30 percent, 192, back to 449.
    if (m_pInfo->IsWindowVisible()) {
        m_pSettings->SetSideBar(0);
        m_pInfo->ShowWindow(SW_HIDE);
        dlg->SetWindowPos(nullptr, 0, 0, W - static_cast<int>(W * 0.3), wr.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        m_pSettings->SetSideBar(1);
        m_pInfo->ShowWindow(SW_SHOW);
        dlg->SetWindowPos(nullptr, 0, 0, W + W * 3 / 7, wr.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_pBar->Relayout();
    CRect rc;
    GetClientRect(&rc);
    Layout(rc.Width(), rc.Height());
    return 1;
}

int CQuickTradeWnd3::OnSettingsCommand() {
    CSingleDBChecker checker;
    if (!checker.Check(this)) return -1;
    CString caption;
    caption.LoadString(kStrSettingsCaption);
    CQTSettingDlg sheet(caption, this);
    // The sheet works on a copy, so Cancel leaves the window's settings untouched.
    QTModeData copy;
    int fontSize = -1;
    if (m_pSettings) {
        copy = *m_pSettings;
        fontSize = copy.GetFontSize();
        sheet.SetSettings(&copy);
    }
    const int result = qvDoModal(&sheet, 0, 1, 0);
    if (result == IDOK) {
        ApplySettings(&copy, 1);
        // The dialog is resized only when the font size changed, so a size chosen by the user
        // survives other changes of the settings.
        if (copy.GetFontSize() != fontSize)
            if (auto* dlg = dynamic_cast<CQuickTradeDlg3*>(GetParent())) dlg->FitToFontSize();
        m_pBar->Relayout();
        UpdateCaptionMark(m_pSettings->GetKeyEnable());
        CString t;
        t.Format("CQuickTradeWnd3::OnBtFuncSet()--User Save the ConfirmCheck Setting : %s",
                 m_pSettings->GetShowCom() ? "TRUE" : "FALSE");
        WriteLevel(kLogChoice, t);
        m_pLadder->RefreshLadder();
        CRect rc;
        GetClientRect(&rc);
        Layout(rc.Width(), rc.Height());
    } else {
        WriteLevel(kLogChoice, "CQuickTradeWnd3::OnBtFuncSet()--User Click Cancel");
    }
    // The window may have been closed while the sheet was open, so the handle is tested before the
    // focus moves.
    if (GetSafeHwnd() && (result == IDOK || result == IDCANCEL)) FocusLadderIfHotKeys();
    return result;
}

int CQuickTradeWnd3::SelectQuantityPreset(int digit) { return m_pBar ? m_pBar->SelectQuantityPreset(digit) : 0; }

// Returns 1 when hot keys are on and the ladder was asked to take the focus, and 0 when the focus
// was left alone.
int CQuickTradeWnd3::FocusLadderIfHotKeys() {
    if (!m_pSettings || !m_pSettings->GetKeyEnable()) return 0;
    FocusLadder(1);
    return 1;
}

int CQuickTradeWnd3::FocusLadder(int flag) {
    if (flag == 1 && m_pLadder) m_pLadder->FocusGrid();
    return 1;
}

// Serves this window and the bar, which passes on its own key presses. Returns 1 when the key was
// used. Escape closes the parent with SendMessage, so the close has been dealt with before this
// returns.
int CQuickTradeWnd3::HandleKey(int vk) {
    switch (vk) {
    case VK_ESCAPE:
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_CLOSE);
        return 1;
    case VK_HOME:
        m_pLadder->ToggleLock();
        return 1;
    case VK_INSERT:
        ResetQueries();
        return 1;
    default:
        return 0;
    }
}

BOOL CQuickTradeWnd3::PreTranslateMessage(MSG* pMsg) {
    // Only keys sent to this very window are handled here. The message still goes on to the base
    // class afterwards.
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd &&
        (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_HOME || pMsg->wParam == VK_INSERT))
        HandleKey(static_cast<int>(pMsg->wParam));
    return CWnd::PreTranslateMessage(pMsg);
}

// Puts the bar on top and the ladder below it, with the information panel taking 30 percent of the
// width at the right when it is on. For a width of 641 the panel gets 192 and the ladder 449. The
// bar heights, such as 80 for font size 0, also appear in CQuickTradeDlg3::MinHeight.
void CQuickTradeWnd3::Layout(int W, int H) {
    if (W == 0 || H == 0) return;
    const int fs = m_pSettings ? m_pSettings->GetFontSize() : 2;
    const int B = fs == 0 ? 80 : fs == 1 ? 75 : 70;
    const int P = static_cast<int>(W * 0.3);
    m_pBar->MoveWindow(0, 0, W, B);
    m_pBar->Relayout();
    if (H > B) {
        if (m_pInfo && (!m_pSettings || m_pSettings->GetSideBar())) {
            m_pLadder->MoveWindow(0, B, W - P, H - B);
            m_pInfo->MoveWindow(W - P, B, P, H - B);
        } else {
            m_pLadder->MoveWindow(0, B, W, H - B);
        }
    } else {
        // With no height left below the bar, both are shrunk to nothing instead of getting a
        // negative height.
        m_pLadder->MoveWindow(0, 0, 0, 0);
        if (m_pInfo) m_pInfo->MoveWindow(0, 0, 0, 0);
    }
}

LRESULT CQuickTradeWnd3::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        if (CWnd::WindowProc(message, wParam, lParam) == -1) return -1;
        if (CStockMgr2* sm = StockMgr()) sm->AddNotifyWnd(m_hWnd);
        m_pLadder = std::make_unique<CQTLadderWnd3>();
        m_pPool = std::make_unique<CStockkeyPoolMgr>(0);
        m_pSettings = std::make_unique<QTModeData>();
        m_pInfo = std::make_unique<CQuickTradeInfoWnd3>();
        m_pBar = std::make_unique<CQuickBarWnd3>();
        m_pPool->Init(kPoolName);
        // If one of the children fails, -1 makes Windows give up creating this window.
        if (!m_pLadder->Create(this, kLadderId) || !m_pInfo->Create(this, kInfoId) || !m_pBar->Create(this, kBarId))
            return -1;
        // The owner is set after the bar exists. Requests that a panel sends while it is being
        // created find no owner and are dropped by OnPanelRequest.
        m_pBar->SetOwner(this);
        m_pBar->SetSettings(m_pSettings.get());
        // Its agents, one of each kind, for what reaches it through GetAgent.
        m_agents.Add(new CTradeAgent(this));
        m_agents.Add(new COrderAgent(this));
        m_agents.Add(new CSymbolAgent(this));
        return 0;
    }
    case WM_DESTROY:
        // An agent held past this point answers that its window is gone;
        // the map deletes the agents with the window object.
        for (int kind : {CTradeAgent::kKind, COrderAgent::kKind, CSymbolAgent::kKind})
            if (CQvAgent* agent = m_agents.Find(kind)) agent->Detach(this);
        // Notifications are stopped before the children go. The pool and the orders are cleared
        // last, after the ladder's window, which was given pointers to both.
        if (CStockMgr2* sm = StockMgr()) sm->RemoveNotifyWnd(m_hWnd);
        if (m_pLadder && m_pLadder->GetSafeHwnd()) m_pLadder->DestroyWindow();
        if (m_pInfo && m_pInfo->GetSafeHwnd()) m_pInfo->DestroyWindow();
        if (m_pBar && m_pBar->GetSafeHwnd()) m_pBar->DestroyWindow();
        if (m_pPool) m_pPool->ClearPoolStockKey();
        EmptyOrders();
        m_positions.clear();
        break;
    case WM_SIZE:
        Layout(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_PAINT: {
        CPaintDC dc(this);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_TIMER:
        switch (wParam) {
        case kTimerOrderTimeout:
            // Windows timers repeat, so each branch stops its own timer first and thereby runs
            // once per request.
            KillTimer(kTimerOrderTimeout);
            m_nAwaiting &= ~1;
            // The request is cancelled but kept; the next query or the destructor releases it.
            if (m_pOrderRequest) m_pOrderRequest->Cancel();
            return 0;
        case kTimerPosTimeout:
            KillTimer(kTimerPosTimeout);
            m_nAwaiting &= ~2;
            if (m_pPosRequest) m_pPosRequest->Cancel();
            return 0;
        case kTimerOrderQuery:
            KillTimer(kTimerOrderQuery);
            m_nQueued &= ~1;
            RunOrderQuery();
            return 0;
        case kTimerPosQuery:
            KillTimer(kTimerPosQuery);
            m_nQueued &= ~2;
            RunPositionQuery();
            return 0;
        default:
            break;
        }
        break;
    case WM_QT_REQUEST_DONE:
        OnRequestDone(lParam);
        return 1;
    case WM_QT_REQUEST_READ:
        OnRequestRead(lParam);
        return 1;
    case WM_VT_TRADE_NOTIFY:
        OnTradeNotify(static_cast<int>(wParam), reinterpret_cast<const void*>(lParam));
        return 0;
    case WM_VT_QUOTE_NOTIFY: {
        CStockKey* key = m_pPool && !m_strSymbol.IsEmpty() ? m_pPool->GetPoolStockKey(m_strSymbol.GetString()) : nullptr;
        // The ladder is redrawn only when the symbol's key accepts the quote data as its own.
        if (key && key->OnVDSDataNotify(wParam, lParam)) {
            m_pLadder->RefreshLadder();
            return 1;
        }
        return 0;
    }
    case WM_VT_ORDER_RESULT:
        OnOrderResult(reinterpret_cast<const VTOrderResult*>(lParam));
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kCmdSettings && lParam == 0) {
            OnSettingsCommand();
            return 0;
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
