// The list contents of the mini-trade quote tabs and their quote grid.
#include "trade/mini/minitradelistwnd.h"

#include "common/managers/managerregistry.h"
#include "common/managers/quotemanager.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/quotetitleref.h"
#include "dizi/qviconbutton.h"
#include "dizi/qvtooltip.h"
#include "kit/xtptheme.h"
#include "pages/view/paneservices.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtitle/qvtitle.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"
#include "qvtrade/orderutil.h"
#include "quote/vdapi.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/mini/minitradebase.h"
#include "trade/mini/minitradequotetab.h"
#include "trade/mini/minitradequotewnd.h"
#include "trade/mini/quotecellorder.h"
#include "win32/ctrl.h"
#include "zirevu/dbchecker.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

IMPLEMENT_DYNCREATE(CMiniTradeQuotePaneWnd, CQuotePaneWnd)
IMPLEMENT_DYNCREATE(CMiniTradeUDQuoteWnd, CMiniTradeBaseWnd)
IMPLEMENT_DYNCREATE(CMiniTradeTSQuoteWnd, CMiniTradeUDQuoteWnd)
IMPLEMENT_DYNAMIC(CMiniTradeListToolBar, CMiniTradeToolBar)

namespace {

constexpr int kIconSize = 14;
constexpr int kButtonSize = 20;
constexpr int kBarHeight = 24;
constexpr COLORREF kMask = RGB(0xC0, 0xC0, 0xC0);
// The name of the list windows' own column set ("迷你下單").
constexpr UINT kStrOwnColumns = 63000;

// The strip's buttons: command id, button slot and picture cell (14x14).
// Item 25274 (slot 5) has no command in these windows and gets no button.
struct ButtonDef {
    UINT id;
    int slot;
    int cell;
};
constexpr ButtonDef kButtons[] = {{25279, 0, 9}, {25278, 1, 8}, {25275, 3, 4}, {25276, 4, 5}, {25285, 6, 10}};

CMiniTradeTabQuoteBase* PageAbove(CWnd* from) {
    for (CWnd* w = from; w;) {
        if (auto* page = dynamic_cast<CMiniTradeTabQuoteBase*>(w)) return page;
        HWND h = w->GetSafeHwnd();
        if (!h) break;
        HWND parent = ::GetParent(h);
        w = parent ? CWnd::FromHandle(parent) : nullptr;
    }
    return nullptr;
}

// The login service's event record: where its kind is.
constexpr size_t kSessionEventOffset = 72;

CString CString36(const char* text, size_t size) { return CString(text, static_cast<int>(strnlen(text, size))); }

} // namespace

// ---- the grid ----

CMiniTradeUDQuoteWnd* CMiniTradeQuotePaneWnd::GetListWnd() const {
    return GetSafeHwnd() ? dynamic_cast<CMiniTradeUDQuoteWnd*>(GetParent()) : nullptr;
}

CQuoteModeData* CMiniTradeQuotePaneWnd::GetQuoteModeData() {
    CMiniTradeUDQuoteWnd* list = GetListWnd();
    if (!list) return nullptr;
    CQuoteModeData* data = list->GetModeData();
    data->SetShowTitle(0);
    return data;
}

void CMiniTradeQuotePaneWnd::OnLinkOpen(CStockKey* key, CStockList*) {
    if (key) OpenSymbol(key->GetID());
}

BOOL CMiniTradeQuotePaneWnd::OpenSymbol(const CString& symbol) {
    if (symbol.IsEmpty()) return FALSE;
    CMiniTradeTabQuoteBase* page = PageAbove(GetParent());
    auto* tab = page ? dynamic_cast<CMiniTradeQuoteTab*>(page->GetTabControl()) : nullptr;
    if (!tab) return FALSE;
    const int index = tab->FindTabByKind(1);
    if (index < 0) return FALSE;
    tab->SetCurSel(index);
    auto* quote = dynamic_cast<CMiniTradeQuoteWnd*>(tab->GetTabContent(index));
    if (!quote || !quote->GetSafeHwnd()) return FALSE;
    COrder order;
    order.StockID = symbol;
    CStockKey* key = GetPoolKey(symbol);
    order.DealType = key ? minitrade::SymbolKindToTradeType(key->GetSymbolType(), key->GetSubType()) : VT_DEAL_STOCK;
    return quote->FollowOrder(&order);
}

BOOL CMiniTradeQuotePaneWnd::ActivateSymbol(const CString& symbol, int) {
    IQuoteManager* quotes = GetQuoteMgr();
    const int state = quotes ? quotes->GetConnState() : 0;
    if (state != 2 && state != 3) return FALSE;
    CString id = symbol;
    id.Trim();
    // The symbol table's own form of the id ("2330" -> "2330.TW") from here
    // on; an id the table does not hold gives no order.
    if (!NormalizeSymbolID(g_pStockMgr, id)) return FALSE;
    CStockKey* key = GetPoolKey(id);
    if (!key) return FALSE;
    const int deal = minitrade::SymbolKindToTradeType(key->GetSymbolType(), key->GetSubType());
    if (deal == 99) return FALSE;
    COrder order;
    order.DealType = deal;
    CString first = id, second;
    if (deal == VT_DEAL_FUTURE_COMBO) {
        // Both legs of a spread must be traded.
        if (!COrderUtil::FutureMID2TwoID(id.GetString(), first, second)) return FALSE;
        char a[32] = {}, b[32] = {};
        if (!VDGetTradeID(first, a, sizeof a) || !a[0] || !VDGetTradeID(second, b, sizeof b) || !b[0]) return FALSE;
    }
    CString trade, code;
    if (COrderUtil::ConvertSymbol(first, deal, trade, code)) {
        order.ID = trade;
        order.SymbolCode = code;
    }
    order.StockID = first;
    if (!second.IsEmpty()) {
        CString trade2, code2;
        if (COrderUtil::ConvertSymbol(second, deal, trade2, code2)) order.Leg2ID = trade2;
        order.Leg2StockID = second;
    }
    // The active service's configuration is loaded for every order; an
    // overseas order takes its market from it when there is one.
    CTradeSvcConfig* config = nullptr;
    if (CDealMgr* mgr = DealMgr())
        if (const CString tsid = mgr->GetActServiceTSID(); !tsid.IsEmpty()) config = GetTradeSvcConfig(tsid);
    if (deal == VT_DEAL_OVERSEAS && config) config->ResolveMarketInfo(&order, TRUE);
    CMiniTradeTabQuoteBase* page = PageAbove(GetParent());
    if (!page || !page->GetSafeHwnd()) return FALSE;
    page->SendMessage(WM_MT_TRADE_CONTEXT, static_cast<WPARAM>(-11), reinterpret_cast<LPARAM>(&order));
    return TRUE;
}

void CMiniTradeQuotePaneWnd::TellListLoaded() {
    // The chooser may switch the list again while it refills; that load
    // does not ask for a second refill.
    if (m_bTellingList) return;
    if (CMiniTradeUDQuoteWnd* list = GetListWnd(); list && list->GetSafeHwnd()) {
        m_bTellingList = true;
        list->SendMessage(WM_MT_FILL_GROUPS, 0, 0);
        m_bTellingList = false;
    }
}

BOOL CMiniTradeQuotePaneWnd::OpenOrderEntry(CStockKey* key, int field, BOOL probe) {
    CMiniTradeTabQuoteBase* page = PageAbove(GetParent());
    auto* ctx = page ? dynamic_cast<CTradeCtxBase*>(page->GetHostDialog()) : nullptr;
    return CQuoteCellOrder(ctx).MakeOrder(key, field, probe);
}

BOOL CMiniTradeQuotePaneWnd::PreTranslateMessage(MSG* pMsg) {
    if (pMsg && pMsg->message == WM_LBUTTONDBLCLK) return CWnd::PreTranslateMessage(pMsg);
    return CQuotePaneWnd::PreTranslateMessage(pMsg);
}

BOOL CMiniTradeQuotePaneWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Without settings the grids' notifications change nothing.
    if (!GetQuoteModeData()) return CPaneWnd::OnNotify(wParam, lParam, pResult);
    const auto* record = reinterpret_cast<const GRIDNOTIFY*>(lParam);
    if (wParam == GN_HEADERCLICK && record)
        for (int i = 0; i < GetGridCount(); ++i) {
            CQuoteGridWnd* grid = GetGrid(i);
            if (!grid || grid->GetSafeHwnd() != record->hwndFrom) continue;
            OnHeaderColumn(grid, static_cast<int>(record->code));
            if (pResult) *pResult = 0;
            return TRUE;
        }
    return CQuotePaneWnd::OnNotify(wParam, lParam, pResult);
}

void CMiniTradeQuotePaneWnd::OnHeaderColumn(CQuoteGridWnd* grid, int column) {
    CQuoteTitleRef* title = GetTitleRef();
    if (!grid || !title || column < 0) return;
    // The fields' columns, then the one message column; none further.
    const int fields = title->GetFieldCount();
    const int field = column < fields ? grid->GetColumnField(column) : column == fields ? 1000 : 0;
    if (field <= 0) return;
    CSingleDBChecker gate;
    if (!gate.Check(this)) return;
    // A new column sorts one way, the same column the other way; the grid
    // here sorts only the quotes at hand.
    const int state = field != GetSortField() ? 1 : (GetSortState() == 1 ? 2 : 1);
    RequestSort(field, state);
    // The header shows the order and the settings keep it.
    if (CQuoteModeData* data = GetQuoteModeData()) data->SetSort(field, state);
    for (int i = 0; i < GetGridCount(); ++i)
        if (CQuoteGridWnd* each = GetGrid(i)) {
            each->SetSortState(state);
            if (each->GetSafeHwnd()) each->Invalidate(FALSE);
        }
}

void CMiniTradeQuotePaneWnd::OnPaneTimer(UINT_PTR id) {
    // Shown in a tab, not in a page: the timers run while the grid has its
    // settings and fields and no column border is being dragged.
    CQuoteModeData* data = GetQuoteModeData();
    if (!IsReady() || !data || !GetTitleRef() || IsColumnDragging()) return;
    switch (id) {
    case kTitleRowTimer: OnTitleRowTick(); break;
    case kCycleTimer: OnCycleTick(); break;
    case kAutoWidthTimer: OnAutoWidthTick(); break;
    case kBkCueTimer:
        if (data->GetBkCue()) ExpireBackgroundCues(TRUE);
        break;
    case kSignalCueTimer:
        if (data->GetSignalCue()) ExpireSignalCues(TRUE);
        break;
    case kMessageTimer:
        if (data->GetShowMessageField()) ExpireAlertTexts();
        break;
    default: break;
    }
}

LRESULT CMiniTradeQuotePaneWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        switch (static_cast<UINT_PTR>(wParam)) {
        case kAutoSortStartTimer:
        case kAutoSortTimer:
            // No automatic sorting in the mini grid.
            StopAutoSort();
            KillTimer(static_cast<UINT_PTR>(wParam));
            return 0;
        case kTitleRowTimer:
        case kCycleTimer:
        case kAutoWidthTimer:
        case kBkCueTimer:
        case kSignalCueTimer:
        case kMessageTimer: OnPaneTimer(static_cast<UINT_PTR>(wParam)); return 0;
        default: break;
        }
        break;
    case WM_PAINT: {
        if (m_bFirstPaint) {
            m_bFirstPaint = false;
            if (GetQuoteModeData()) SendMessage(WM_COMMAND, 8007, 0);
        }
        // It paints in its list window's colour scheme; outside a list
        // window, or before the window has a scheme, nothing is drawn.
        CMiniTradeUDQuoteWnd* list = GetListWnd();
        if (!list || !list->GetColorSet()) {
            CPaintDC dc(this);
            return 0;
        }
        break;
    }
    case WM_VSCROLL: {
        const LRESULT result = CQuotePaneWnd::WindowProc(message, wParam, lParam);
        // A scroll by the user (from the scroll bar or the wheel) takes the
        // focus; the automatic paging leaves it where the trader types.
        if (lParam && GetSafeHwnd() && GetQuoteModeData()) SetFocus();
        return result;
    }
    case WM_SESSION_NOTIFY: {
        const LRESULT result = CQuotePaneWnd::WindowProc(message, wParam, lParam);
        // A change of the symbol lists (one added, removed or renamed, or the
        // shown one gone and the default one loaded): the list window's
        // chooser shows the lists as they are now.
        CQuoteModeData* data = GetQuoteModeData();
        if (wParam != 3 || !lParam || !IsReady() || !data || !GetStockList()) return result;
        int32_t event = 0;
        std::memcpy(&event, reinterpret_cast<const char*>(lParam) + kSessionEventOffset, sizeof event);
        if (event == 4) TellListLoaded();
        return result;
    }
    case 0x602: {
        // A list switch loads the new list.
        const LRESULT result = CQuotePaneWnd::WindowProc(message, wParam, lParam);
        if (GetQuoteModeData()) TellListLoaded();
        return result;
    }
    default: break;
    }
    return CQuotePaneWnd::WindowProc(message, wParam, lParam);
}

// ---- the list windows' tool strip ----

CMiniTradeListToolBar::CMiniTradeListToolBar() = default;
CMiniTradeListToolBar::~CMiniTradeListToolBar() {
    for (auto& button : m_buttons)
        if (button && button->GetSafeHwnd()) button->DestroyWindow();
    if (m_pCombo && m_pCombo->GetSafeHwnd()) m_pCombo->DestroyWindow();
}

CQVIconButton* CMiniTradeListToolBar::GetButton(int slot) const {
    return slot >= 0 && slot < kButtonSlots ? m_buttons[static_cast<size_t>(slot)].get() : nullptr;
}

BOOL CMiniTradeListToolBar::CreateItems(UINT bitmap, CQVToolTip* tip) {
    if (!GetSafeHwnd()) return FALSE;
    m_pCombo = std::make_unique<CComboBox>();
    if (!m_pCombo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, kComboWidth, kComboBottom),
                          this, CMiniTradeUDQuoteWnd::kGroupCombo))
        return FALSE;
    // The kit's regular font (the global paint manager, theme 0 when none is set).
    if (CXTPPaintManager* kit = XTPPaintManager())
        if (CFont* font = kit->GetRegularFont(); font && font->GetSafeHandle()) m_pCombo->SetFont(font);
    for (const ButtonDef& def : kButtons) {
        auto& button = m_buttons[static_cast<size_t>(def.slot)];
        button = std::make_unique<CQVIconButton>();
        if (!button->Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, kButtonSize, kButtonSize), this,
                            def.id))
            return FALSE;
        button->SetBitmap(bitmap, kIconSize, kIconSize, def.cell, kMask);
        button->SetNoFocus(TRUE);
        if (tip && tip->GetSafeHwnd()) {
            CString text;
            text.LoadString(def.id);
            tip->AddWindowTool(button.get(), text);
        }
    }
    return TRUE;
}

void CMiniTradeListToolBar::PlaceItems(int height) {
    constexpr int kItemTop = 2;
    int x = 4;
    // The chooser's window runs from its item's top down to y 150.
    if (m_pCombo && m_pCombo->GetSafeHwnd()) m_pCombo->MoveWindow(x, kItemTop, kComboWidth, kComboBottom - kItemTop, TRUE);
    x += kComboWidth + 4;
    for (auto& button : m_buttons) {
        if (!button || !button->GetSafeHwnd()) continue;
        button->MoveWindow(x, (height - kButtonSize) / 2, kButtonSize, kButtonSize, TRUE);
        x += kButtonSize + 1;
    }
}

// ---- the list window ----

CMiniTradeUDQuoteWnd::CMiniTradeUDQuoteWnd() {
    if (g_pFontMgr) m_modeData.SetFontSize(g_pFontMgr->StepFontSize(g_pFontMgr->GetScreenDefaultFontSize(), -1));
    m_modeData.SetTitleListID("_1");
    m_list = CListID(1, "TarvelSYSLIST1");
    m_modeData.SetListID(m_list);
}

CMiniTradeTSQuoteWnd::CMiniTradeTSQuoteWnd() {
    m_list = CListID(6, "ALLMYSTOCKLISTS");
    GetModeData()->SetListID(m_list);
}

CMiniTradeUDQuoteWnd::~CMiniTradeUDQuoteWnd() {
    if (GetSafeHwnd()) DestroyWindow();
}

CDC* CMiniTradeUDQuoteWnd::GetMemDC(int cx, int cy, BOOL flag) { return GetSharedMemDC(cx, cy, flag); }

int CMiniTradeUDQuoteWnd::OnCreateWnd() {
    if (g_pStockMgr) g_pStockMgr->AddNotifyWnd(m_hWnd);
    m_pPane = std::make_unique<CMiniTradeQuotePaneWnd>();
    if (!m_pPane->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 10, 10), this,
                         CMiniTradeQuotePaneWnd::kPaneId)) {
        m_pPane.reset();
        return -1;
    }
    m_pPane->InitialUpdate();
    // Outside a page nobody else tells the grid it is shown.
    m_pPane->SetSubscribed(TRUE);
    m_pTip = std::make_unique<CQVToolTip>();
    if (!m_pTip->Create(this)) return -1;
    m_pBar = std::make_unique<CMiniTradeListToolBar>();
    if (!m_pBar->CreateBar(this, AFX_IDW_TOOLBAR) || !m_pBar->CreateItems(kBitmap, m_pTip.get())) return -1;
    FillGroupCombo();
    m_pPane->SetFocus();
    return 0;
}

void CMiniTradeUDQuoteWnd::Layout() {
    if (!GetSafeHwnd()) return;
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty()) return;
    const int bar = GetToolBarHeight() > 0 ? std::max(GetToolBarHeight(), kBarHeight) : kBarHeight;
    if (m_pBar && m_pBar->GetSafeHwnd()) {
        m_pBar->MoveWindow(0, 0, rc.Width(), bar, TRUE);
        m_pBar->PlaceItems(bar);
    }
    CRect rest(0, bar, rc.Width(), rc.Height());
    rest.DeflateRect(2, 1);
    rest.top += 2;
    if (m_pPane && m_pPane->GetSafeHwnd()) {
        m_pPane->MoveWindow(&rest, TRUE);
        // The rows of the new size are subscribed while the window is seen.
        if (m_pPane->IsReady()) m_pPane->SetSubscribed(IsWindowVisible());
    }
}

void CMiniTradeUDQuoteWnd::FillGroupCombo() {
    CComboBox* combo = GetGroupCombo();
    if (!combo || !combo->GetSafeHwnd() || !m_pPane || !g_pStockMgr) return;
    CQVSymbolListMgr* lists = g_pStockMgr->GetSymbolListMgr();
    CListID* current = m_modeData.GetListID(0);
    const int type = current ? current->GetType() : 0;
    if (!lists || (type != 1 && type != 6)) return;
    const CString currentId = current->GetID();
    const int count = lists->GetQVSymbolListCount(type);
    m_groups.assign(static_cast<size_t>(std::max(count, 0)), QVSymbolListInfo{});
    combo->ResetContent();
    int selected = -1;
    // The drop-down's width is measured in the font manager's 14-point text font.
    CClientDC dc(combo);
    CFontRef* measure = nullptr;
    CFont* font = g_pFontMgr && g_pFontMgr->GetTextFont(14, &measure) && measure ? measure->GetFont() : nullptr;
    CFont* old = dc.SelectObject(font ? font : combo->GetFont());
    int widest = 0;
    for (int i = 0; i < count; ++i) {
        QVSymbolListInfo& info = m_groups[static_cast<size_t>(i)];
        if (!lists->GetQVSymbolListInfo(i, &info, type)) continue;
        const CString name = CString36(info.name, sizeof info.name);
        const int item = combo->AddString(name);
        combo->SetItemDataPtr(item, &info);
        if (CString36(info.id, sizeof info.id).CompareNoCase(currentId) == 0) selected = item;
        widest = std::max<int>(widest, dc.GetTextExtent(name).cx);
    }
    dc.SelectObject(old);
    const bool known = selected >= 0;
    if (combo->GetCount() > 0) combo->SetCurSel(known ? selected : 0);
    // A list that is none of the groups (the first opening): the grid takes
    // the first group, as the chooser shows.
    if (!known && combo->GetCount() > 0) SelectGroup();
    // The widest name, never under 150, and 6 more.
    combo->SendMessage(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(std::max(widest, 150) + 6), 0);
    combo->EnableWindow(m_modeData.GetLockSymbol() ? FALSE : TRUE);
}

void CMiniTradeUDQuoteWnd::SelectGroup() {
    CComboBox* combo = GetGroupCombo();
    if (!combo || !m_pPane) return;
    const int index = combo->GetCurSel();
    if (index < 0) return;
    combo->SetCurSel(index);
    CListID* current = m_modeData.GetListID(0);
    const int type = current ? current->GetType() : 0;
    auto* info = static_cast<QVSymbolListInfo*>(combo->GetItemDataPtr(index));
    if (!info || (type != 1 && type != 6)) return;
    CListID list(type, CString36(info->id, sizeof info->id));
    m_pPane->SendMessage(0x602, reinterpret_cast<WPARAM>(&list), 0);
    // The group's first symbol becomes the grid's; an empty group sends none.
    for (const QuoteRowEntry& row : m_pPane->GetRows()) {
        if (row.listIndex < 0 || row.listIndex >= 10000 || row.text.IsEmpty()) continue;
        m_pPane->SendMessage(0x601, reinterpret_cast<WPARAM>(row.text.GetString()), 0);
        break;
    }
}

void CMiniTradeUDQuoteWnd::EditGroup() {
    CSingleDBChecker checker;
    if (!checker.Check(this) || !g_pStockMgr) return;
    CListID* current = m_modeData.GetListID(0);
    CQVSymbolListMgr* lists = g_pStockMgr->GetSymbolListMgr();
    if (!current || !lists) return;
    // The editor edits the user's lists: on the list shown when it is one of
    // them, else (the trading service's lists) on the user's default list.
    const BOOL own = current->GetType() == LISTTYPE_USER && lists->CheckSymbolListExist(current->GetID(), LISTTYPE_USER);
    const BOOL changed =
        own ? CQVSymbolListMgr::DoGroupListUI(lists, g_pStockMgr->GetSymbolTableMgr(), current->GetID(), 0, m_hWnd, 1)
            : CQVSymbolListMgr::DoSymbolListUI(lists, g_pStockMgr->GetSymbolTableMgr(), m_hWnd);
    if (changed) QVSCall("", -1, 4, "");
}

void CMiniTradeUDQuoteWnd::EditColumns() {
    CSingleDBChecker checker;
    if (!checker.Check(this) || !g_pStockMgr) return;
    RODIvuviRer* titles = g_pStockMgr->GetTitleMgr();
    if (!titles) return;
    const CString id = m_modeData.GetTitleListID();
    // The list windows' own column set is made on its first edit from the
    // columns the grid shows until then; it is kept only when the edit is.
    bool made = false;
    if (!titles->GetTitle(id, FALSE)) {
        CQuoteTitleRef* shown = m_pPane ? m_pPane->GetTitleRef() : nullptr;
        CQVTitle* from = shown ? titles->GetTitle(shown->GetID(), FALSE) : nullptr;
        if (!from) from = titles->GetDefault();
        CString name;
        name.LoadString(kStrOwnColumns);
        if (!from || !titles->AddNewTitle(id, name, from->GetCycleTime(), from->GetFieldList())) return;
        made = true;
    }
    if (titles->DoTitleEditUI(id, GetColumnEditMode(), m_hWnd)) {
        // Every grid showing the set takes its new columns.
        if (m_pPane && m_pPane->GetSafeHwnd()) m_pPane->ReloadTitle(FALSE);
        QVSCall("", -1, 5, "");
    } else if (made) {
        titles->RemoveTitle(id);
    }
}

void CMiniTradeUDQuoteWnd::FontStep(UINT id) {
    const int before = m_modeData.GetFontSize();
    if (id == kCmdFontUp) m_modeData.IncreaseFontSize();
    else m_modeData.DecreaseFontSize();
    const int size = m_modeData.GetFontSize();
    if (CMiniTradeTabQuoteBase* page = PageAbove(GetParent()))
        if (CWnd* tab = page->GetTabControl()) tab->SendMessage(WM_MT_FONT_SIZE, 0, size);
    if (size != before) {
        Layout();
        if (m_pPane) m_pPane->OnFontChanged();
    }
}

LRESULT CMiniTradeUDQuoteWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const LRESULT r = CMiniTradeBaseWnd::WindowProc(message, wParam, lParam);
        return r == -1 ? -1 : OnCreateWnd();
    }
    case WM_DESTROY:
        if (g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(m_hWnd);
        if (m_pPane && m_pPane->GetSafeHwnd()) m_pPane->DestroyWindow();
        if (m_pBar && m_pBar->GetSafeHwnd()) m_pBar->DestroyWindow();
        break;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED && LOWORD(lParam) > 0 && HIWORD(lParam) > 0) Layout();
        return 0;
    case WM_SHOWWINDOW:
        if (m_pPane && m_pPane->IsReady()) m_pPane->SetSubscribed(wParam ? TRUE : FALSE);
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        // Through the list windows' memory DC, as the quote window paints.
        CPaintDC dc(this);
        CColorSet* scheme = GetColorSet();
        if (!scheme) return 0;
        CRect client, clip;
        GetClientRect(&client);
        dc.GetClipBox(&clip);
        CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
        CDC* out = mem ? mem : &dc;
        out->FillSolidRect(&clip, scheme->GetColor(20));
        if (mem) dc.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
        return 0;
    }
    case 0x464:
        return m_pPane && m_pPane->GetSafeHwnd() ? m_pPane->SendMessage(message, wParam, lParam) : 0;
    case WM_SESSION_NOTIFY:
        // The grid outside a page hears the login service through its list
        // window; a trade-service list that came or changed refills the
        // group chooser.
        if (m_pPane && m_pPane->GetSafeHwnd()) m_pPane->SendMessage(message, wParam, lParam);
        if ((wParam == 8 || wParam == 9) && GetListType() == LISTTYPE_TS) FillGroupCombo();
        return 0;
    case WM_MT_FONT_SIZE:
        if (static_cast<int>(lParam) > 0 && static_cast<int>(lParam) != m_modeData.GetFontSize()) {
            m_modeData.SetFontSize(static_cast<int>(lParam));
            Layout();
            if (m_pPane) m_pPane->OnFontChanged();
        }
        return 0;
    case WM_MT_APPEARANCE:
        if (m_pPane && m_pPane->GetSafeHwnd()) m_pPane->SendMessage(message, wParam, lParam);
        Invalidate(FALSE);
        return 0;
    case WM_MT_FILL_GROUPS:
        FillGroupCombo();
        return 0;
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == kGroupCombo) {
            if (code == CBN_SELENDOK) SelectGroup();
            else if (code == CBN_DROPDOWN) FillGroupCombo();
            return 0;
        }
        if (code != BN_CLICKED) break;
        switch (id) {
        case kCmdGroup: EditGroup(); return 0;
        case kCmdColumns: EditColumns(); return 0;
        case kCmdStart:
            if (m_pPane && m_pPane->GetSafeHwnd()) m_pPane->SendMessage(WM_COMMAND, 8007, 0);
            return 0;
        case kCmdFontUp:
        case kCmdFontDown: FontStep(id); return 0;
        default: break;
        }
        break;
    }
    default: break;
    }
    return CMiniTradeBaseWnd::WindowProc(message, wParam, lParam);
}
