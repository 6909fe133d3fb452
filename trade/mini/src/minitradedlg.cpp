// The mini-trade host, its tab control of mini order dialogs and the
// embeddable report form.
#include "trade/mini/minitradedlg.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "dizi/dadizazoraveriv.h"
#include "dizi/qvtooltip.h"
#include "kit/xtpcommandbars.h"
#include "qvcommon/qvwindows.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/stockmgr.h"
#include "trade/mini/minitradebarlayout.h"
#include "qvreport/qvreport.h"
#include "qvstock/stockkey.h"
#include "quote/vdapi.h"
#include "trade/views/viewtrade.h"
#include "trade/connection/tradesvcconfig.h"
#include "qvtrade/orderutil.h"
#include "trade/mini/keymsgrelay.h"
#include "win32/dlgtemplate.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Runs the floating mini-trade window and the report form that can be embedded in another window;
// both show one order dialog per deal kind as tabs. DealsToCreate picks the kinds, MakeMiniDialog
// builds the dialogs as children of the tab control, and the tab items then refer to their window
// handles. Orders and requests travel up from the dialogs as WM_MT_TRADE_CONTEXT messages, told
// apart by a negative code in wParam. The host adds a second tab with quote pages and derives its
// own width from which of the two panels is shown. Tabs must be emptied before the dialogs behind
// them are destroyed.
IMPLEMENT_DYNAMIC(CMiniTradeTab, CXTPTabControl)
IMPLEMENT_DYNAMIC(CMiniTradeDlg, COwnerDrawCaptionDlg)
IMPLEMENT_DYNAMIC(CMiniTradeDlgReport, CXTResizeDialog)

namespace {

constexpr UINT IDS_TITLE = 63000;
constexpr UINT IDS_LAST_PANEL = 63006;
constexpr UINT IDS_MENU_TOPMOST = 63515;
constexpr UINT IDS_TIP_TOPMOST_OFF = 62721;
constexpr UINT IDS_TIP_TOPMOST_ON = 62722;
constexpr int kPinGap = 3;
constexpr int kSessionNotify = 0x46E;
constexpr int kMiniWidth = 220;
constexpr int kMiniHeight = 400;

// Has to run before either window is created. A template that is already found under the id is
// used as it is, and the built-in one is registered only when there is none.
void EnsureTemplates() {
    DlgTemplateEx t;
    if (!AfxFindDialogTemplate(CMiniTradeDlg::kTemplateId, t))
        AfxRegisterDialogTemplate(
            "<dialog id=\"25170\" name=\"IDD_MINITRADE\" caption=\"\" size=\"9\" width=\"140\" height=\"220\" "
            "style=\"WS_POPUP|WS_CAPTION|WS_SYSMENU|WS_THICKFRAME|WS_MINIMIZEBOX|WS_CLIPCHILDREN\"></dialog>");
    if (!AfxFindDialogTemplate(CMiniTradeDlgReport::kTemplateId, t))
        AfxRegisterDialogTemplate(
            "<dialog id=\"25172\" name=\"IDD_MINITRADE_REPORT\" caption=\"\" size=\"9\" width=\"140\" height=\"200\" "
            "style=\"WS_CHILD|WS_CLIPCHILDREN|WS_CLIPSIBLINGS\"></dialog>");
}

// The trading service's deal kinds in the order the tabs take.
std::vector<int> DealsToCreate(int& supportMask) {
    CDealMgr* mgr = DealMgr();
    std::vector<int> deals;
    if (!mgr) {
        supportMask = 0;
        return deals;
    }
    const CString tsid = mgr->GetActServiceTSID();
    supportMask = mgr->GetSupportTrade(tsid);
    const int accounts = mgr->GetAccountSupportTrade(tsid);
    // Bit 16 is the overseas kind: it is dropped unless an account trades it. The other kinds are
    // not checked against the accounts here.
    if (!(accounts & 16)) supportMask &= ~16;
    // The broker's order of the order entries, else the default one.
    std::vector<int> order;
    if (!mgr->GetTradeBarSeq(tsid, order))
        order.assign(minitrade::DefaultDealOrder().begin(), minitrade::DefaultDealOrder().end());
    // With a mask of 3 and the default order 0, 1, 2, 6, 3, 5, 4 the result is 0, 1, 6, because
    // kinds 1 and 6 share bit 2. A kind BarSupportOf does not list can still pass here and drops
    // out when MakeMiniDialog returns null.
    for (int deal : order)
        if (supportMask & minitrade::DealSupportBit(deal)) deals.push_back(deal);
    return deals;
}

// A mini order dialog sized as a column: the keyboard bar's layout.
CMiniTradeBase* MakeMiniDialog(CWnd* parent, int deal, int mode, CWnd* host) {
    CMiniTradeBase* dlg = CCreateMiniDialog::CreateMiniDlg(parent, deal, mode);
    if (!dlg) return nullptr;
    // The host is where the dialog sends the bar's trade-context messages; without one they are
    // answered with 0.
    dlg->SetHost(host);
    CTradeBar& bar = dlg->GetBar();
    if (bar.GetSafeHwnd()) {
        CDealMgr* mgr = DealMgr();
        bar.SetLayoutHandler(new CMiniTradeBarLayout, mgr ? mgr->GetActServiceTSID().GetString() : nullptr);
        // The column at its own height on top; the dialog keeps the room the
        // quote panel beside it needs.
        const SIZE least = bar.GetLayoutHandler()->GetMinSize(&bar);
        // With a minimum of 200 by 300 the dialog becomes 220 by 400, while the bar keeps its
        // height of 300.
        const int cx = std::max<int>(least.cx, kMiniWidth);
        dlg->SetWindowPos(nullptr, 0, 0, cx, std::max<int>(least.cy, kMiniHeight), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Comes after the dialog has its size, because SetBarHeight caps the bar at the dialog's
        // present client height.
        dlg->SetBarHeight(least.cy);
    }
    return dlg;
}

void StyleTabControl(CXTPTabControl& tab) {
    CXTPTabPaintManager* paint = tab.GetPaintManager();
    if (!paint) return;
    paint->SetAppearance(xtpTabAppearancePropertyPage2003);
    paint->SetLayout(xtpTabLayoutAutoSize);
    paint->SetColor(xtpTabColorOffice2007);
    paint->SetPosition(xtpTabPositionTop);
    paint->DisableLunaColors(FALSE);
    if (CXTPTabPaintManagerColorSet* colors = paint->GetColorSet()) {
        // The tabs take the program's button faces, as the other trade hosts' tabs do.
        colors->m_clrButtonNormal.SetCustomValue(DAdiZazoraVeriv::clrBack2);
        colors->m_clrButtonPressed.SetCustomValue(DAdiZazoraVeriv::clrBackPushed2);
        colors->m_clrButtonHighlighted.SetCustomValue(DAdiZazoraVeriv::clrBackHilite2);
        colors->m_clrButtonSelected.SetCustomValue(DAdiZazoraVeriv::clrChecked2);
        // Without a colour scheme the header and text colours stay as the tab control's theme has
        // them.
        if (CColorSet* scheme = GetColorSetOfWnd(nullptr)) {
            colors->m_clrHeaderFace.SetCustomValue(scheme->GetColor(20));
            colors->m_clrTextSelected.SetCustomValue(scheme->GetColor(91));
            colors->m_clrTextNormal.SetCustomValue(scheme->GetColor(43));
        }
    }
}

} // namespace

// ---- the tab of mini order dialogs ----

CMiniTradeBase* CMiniTradeTab::GetMiniDialog(int index) const {
    if (index < 0 || index >= GetItemCount()) return nullptr;
    CXTPTabManagerItem* item = GetItem(index);
    HWND h = item ? item->GetHandle() : nullptr;
    // FromHandlePermanent finds only windows that already have a C++ object and makes no temporary
    // one, and the cast gives null for a page of another class. Callers therefore have to expect
    // null even for a valid index.
    return h ? dynamic_cast<CMiniTradeBase*>(CWnd::FromHandlePermanent(h)) : nullptr;
}

void CMiniTradeTab::OnItemClick(CXTPTabManagerItem* pItem) {
    // Read before the base class handles the click, since that call changes the selection.
    const int before = GetCurSel();
    CXTPTabControl::OnItemClick(pItem);
    if (GetItemCount() <= 0) return;
    // GetCurSel gives -1 when nothing is selected; the first tab is then taken.
    const int now = std::max(GetCurSel(), 0);
    COrder order;
    if (CMiniTradeBase* dlg = GetMiniDialog(now)) {
        order.StockID = dlg->GetCurSymbol();
        order.DealType = dlg->GetDeal();
    }
    if (CWnd* parent = GetParent()) {
        // The order lives on this stack frame, so the message must be sent, not posted, and a
        // receiver must not keep the pointer. The host uses the first message to bring the quote
        // pages to the new symbol; the report form acts on the second.
        parent->SendMessage(WM_MT_TRADE_CONTEXT, static_cast<WPARAM>(-3), reinterpret_cast<LPARAM>(&order));
        parent->SendMessage(WM_MT_TAB_CHANGED, static_cast<WPARAM>(before), static_cast<LPARAM>(now));
    }
}

// ---- the host ----

CMiniTradeDlg::CMiniTradeDlg(HICON icon) : COwnerDrawCaptionDlg(icon, kTemplateId, nullptr), m_hIcon(icon) {}

CMiniTradeDlg::~CMiniTradeDlg() {
    // Destroying the window runs the WM_DESTROY case, which frees the dialogs too. The
    // DestroyDialogs call below then finds empty lists, and has work to do only when that case did
    // not run.
    if (GetSafeHwnd()) DestroyWindow();
    DestroyDialogs();
}

BOOL CMiniTradeDlg::CreateHost(CWnd* parent) {
    EnsureTemplates();
    // OnInitDialog runs inside this call and builds the order dialogs, but leaves the left tab
    // empty.
    if (!Create(kTemplateId, parent)) return FALSE;
    ShowWindow(SW_HIDE);
    // Clears the tab before ShowTradeTabs appends, so no kind is listed twice. The host itself
    // stays hidden until Toggle or OpenWithOrder shows it.
    HideTradeTabs();
    ShowTradeTabs(-1);
    return TRUE;
}

// The width both side borders take: a window 236 wide with a client area of 220 gives 16. Panel
// widths are client widths, so this is added whenever the window is resized for them.
int CMiniTradeDlg::FrameWidth() const {
    if (!GetSafeHwnd()) return 0;
    CRect wr, cr;
    GetWindowRect(&wr);
    GetClientRect(&cr);
    return wr.Width() - cr.Width();
}

void CMiniTradeDlg::StyleTab(CXTPTabControl& tab) { StyleTabControl(tab); }

BOOL CMiniTradeDlg::OnInitDialog() {
    m_bRightShown = FALSE;
    COwnerDrawCaptionDlg::OnInitDialog();
    ModifyStyle(WS_MAXIMIZEBOX, 0);
    if (CMenu* menu = GetSystemMenu(FALSE)) {
        CString top;
        top.LoadString(IDS_MENU_TOPMOST);
        menu->AppendMenu(MF_SEPARATOR);
        // The check mark set here is provisional; ApplyTopMost, further down, makes it match
        // m_bTopMost.
        menu->AppendMenu(MF_STRING | MF_CHECKED, kCmdTopMost, top);
    }
    if (m_hIcon) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    }
    CString title;
    title.LoadString(IDS_TITLE);
    SetWindowText(title);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    m_leftTab.Create(style, CRect(0, 0, 0, 0), this, kLeftTabId);
    StyleTab(m_leftTab);
    // The order dialogs are created as children of the left tab, so the tab must exist by now. The
    // same goes for BuildQuoteTabs and the right tab.
    CreateTradeDialogs();
    m_rightTab.Create(style, CRect(0, 0, 0, 0), this, kRightTabId);
    StyleTab(m_rightTab);
    BuildQuoteTabs();
    m_leftTab.DeleteAllItems();
    if (m_rightTab.GetItemCount() > 0 && m_rightTab.GetCurSel() < 0) m_rightTab.SetCurSel(0);
    if (CDealMgr* mgr = DealMgr()) SetTradeService(mgr->GetActServiceTSID(), TRUE);
    // Needs the dialogs' sizes and both tab windows, so it follows their creation and comes before
    // the window is centred.
    FitToTradeDialogs();
    // Matched by RemoveNotifyWnd in WM_DESTROY, as the filter handle below is by
    // qvRemoveFilterHwnd.
    if (CStockMgr2* relay = StockMgr()) relay->AddNotifyWnd(m_hWnd);
    CenterWindow();
    ApplyTopMost();
    qvSetFilterHwnd({m_hWnd}, TRUE);
    // The pin's tip area is taken from the caption's position, so it is set once the window has
    // its width.
    SetToolTips();
    return TRUE;
}

void CMiniTradeDlg::DestroyDialogs() {
    for (CMiniTradeBase*& dlg : m_tradeDlgs) {
        // The window goes first, while its C++ object is still whole to handle the closing
        // messages. The loop variable is a reference, so clearing it clears the list's own entry.
        if (dlg && dlg->GetSafeHwnd()) dlg->DestroyWindow();
        delete dlg;
        dlg = nullptr;
    }
    m_tradeDlgs.clear();
    for (CMiniTradeTabQuoteBase*& page : m_quoteDlgs) {
        if (page && page->GetSafeHwnd()) page->DestroyWindow();
        delete page;
        page = nullptr;
    }
    m_quoteDlgs.clear();
}

void CMiniTradeDlg::CreateTradeDialogs() {
    int mask = 0;
    const std::vector<int> deals = DealsToCreate(mask);
    // The tab items hold the handles of the dialogs, so they are removed before those windows are
    // destroyed.
    m_leftTab.DeleteAllItems();
    for (CMiniTradeBase*& dlg : m_tradeDlgs) {
        if (dlg && dlg->GetSafeHwnd()) dlg->DestroyWindow();
        delete dlg;
    }
    m_tradeDlgs.clear();
    m_nLeftWidth = 0;
    for (int deal : deals) {
        CMiniTradeBase* dlg = MakeMiniDialog(&m_leftTab, deal, 0, this);
        if (!dlg) continue;
        dlg->ShowWindow(SW_HIDE);
        m_tradeDlgs.push_back(dlg);
        CRect rc;
        dlg->GetClientRect(&rc);
        // The left panel is as wide as its widest dialog. With no dialog it stays 0 and the panel
        // takes no room.
        m_nLeftWidth = std::max<int>(m_nLeftWidth, rc.Width());
    }
}

// A deal of -1 shows all kinds, another value just the matching one. Items are appended without
// looking for existing ones, so callers empty the tab with HideTradeTabs first.
void CMiniTradeDlg::ShowTradeTabs(int deal) {
    for (CMiniTradeBase* dlg : m_tradeDlgs) {
        if (!dlg || (deal != -1 && dlg->GetDeal() != deal)) continue;
        dlg->ShowWindow(SW_SHOW);
        CString caption;
        caption.LoadString(minitrade::DealCaptionId(dlg->GetDeal()));
        m_leftTab.InsertItem(m_leftTab.GetItemCount(), caption, dlg->GetSafeHwnd());
    }
    if (m_leftTab.GetItemCount() > 0 && m_leftTab.GetCurSel() < 0) m_leftTab.SetCurSel(0);
}

// Only hides the dialogs and drops their tabs; the dialogs stay in m_tradeDlgs for the next
// ShowTradeTabs.
void CMiniTradeDlg::HideTradeTabs() {
    for (CMiniTradeBase* dlg : m_tradeDlgs)
        if (dlg && dlg->GetSafeHwnd()) dlg->ShowWindow(SW_HIDE);
    m_leftTab.DeleteAllItems();
}

void CMiniTradeDlg::BuildQuoteTabs() {
    m_rightTab.DeleteAllItems();
    for (CMiniTradeTabQuoteBase*& page : m_quoteDlgs) {
        if (page && page->GetSafeHwnd()) page->DestroyWindow();
        delete page;
    }
    m_quoteDlgs.clear();
    for (int kind = 1; kind <= minitrade::kQuoteTabKinds; ++kind) {
        CMiniTradeTabQuoteBase* page = minitrade::CreateQuoteTabDialog(&m_rightTab, kind);
        // A kind without a page is left out, so a tab's index need not be its kind less one. Code
        // that wants a certain kind asks GetContentOfKind instead.
        if (!page || !page->GetSafeHwnd()) {
            delete page;
            continue;
        }
        m_quoteDlgs.push_back(page);
        CString caption;
        // Captions are numbered by kind: kind 4 loads string 63004.
        caption.LoadString(static_cast<UINT>(63000 + kind));
        m_rightTab.InsertItem(m_rightTab.GetItemCount(), caption, page->GetSafeHwnd());
        page->SetOwner(this);
    }
    // Passes the tab's current font size to the pages just created, which a rebuild would
    // otherwise leave without it.
    m_rightTab.SendMessageToDescendants(WM_MT_FONT_SIZE, 0, m_rightTab.GetFontSize(), TRUE);
    if (m_rightTab.GetItemCount() > 0 && m_rightTab.GetCurSel() < 0) m_rightTab.SetCurSel(0);
}

void CMiniTradeDlg::SetTradeService(const char* tsid, BOOL flag) {
    CDealMgr* mgr = DealMgr();
    // The flag can only hold a login back: the dialogs are enabled when it is set and the
    // connection is also ready. Without a manager they are told they are logged out.
    const BOOL loggedIn = flag && mgr && mgr->TradeConnState(tsid) == VT_CONN_READY;
    for (CMiniTradeBase* dlg : m_tradeDlgs)
        if (dlg) dlg->SetTradeService(tsid, loggedIn);
    // Only these two kinds are looked at, and a page that is not a quick report is left alone.
    for (int kind : {4, 5})
        if (CMiniTradeBaseWnd* content = m_rightTab.GetContentOfKind(kind); content && content->IsQuickReport())
            content->ReloadForTradeService();
}

// Selects the tab of the order's kind and loads the order into it. FALSE means only that there was
// no order; a missing tab, or an order the dialog did not take, still gives TRUE.
BOOL CMiniTradeDlg::SelectDealKind(const COrder* order, int priceRuleOption) {
    if (!order) return FALSE;
    if (m_leftTab.GetItemCount() == 0) return TRUE;
    for (int i = 0; i < m_leftTab.GetItemCount(); ++i) {
        CMiniTradeBase* dlg = m_leftTab.GetMiniDialog(i);
        if (!dlg || dlg->GetDeal() != order->DealType) continue;
        m_leftTab.SetCurSel(i);
        dlg->OrderToDlg(order, priceRuleOption);
        return TRUE;
    }
    return TRUE;
}

void CMiniTradeDlg::OnOrder(COrder* order) {
    const int option = minitrade::PriceRuleOption(order);
    SelectDealKind(order, option);
}

void CMiniTradeDlg::NotifyQuickReport() {
    if (!m_bRightShown) return;
    CMiniTradeBaseWnd* content = m_rightTab.GetTabContent(m_rightTab.GetCurSel());
    // Posted, not sent, so the page handles it after the resizing and showing in progress here has
    // finished.
    if (content && content->IsQuickReport() && content->GetSafeHwnd()) content->PostMessage(WM_MT_REPORT_SHOWN, 0, 0);
}

void CMiniTradeDlg::FitToTradeDialogs() {
    CRect client;
    GetClientRect(&client);
    // Starts from the present height, so the window grows for a taller dialog but does not shrink.
    int height = client.Height();
    for (CMiniTradeBase* dlg : m_tradeDlgs) {
        CRect rc;
        if (dlg && dlg->GetSafeHwnd()) {
            dlg->GetWindowRect(&rc);
            const int header = m_leftTab.GetPaintManager() ? m_leftTab.GetPaintManager()->GetHeaderHeight(&m_leftTab) : 0;
            // A dialog 400 high under a 24 high tab header asks for 426 of client height.
            height = std::max<int>(height, rc.Height() + header + 2);
        }
    }
    const int frame = FrameWidth();
    CRect wr;
    GetWindowRect(&wr);
    const int frameY = wr.Height() - client.Height();
    const int leftWidth = std::max(m_nLeftWidth, 0);
    if (m_leftTab.GetSafeHwnd()) {
        // Makes the host exactly as wide as the left panel, without room for the quote panel.
        // RecalcPanels or OnToggleQuotePanel widens it again.
        SetWindowPos(nullptr, 0, 0, leftWidth + frame, height + frameY, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Read again because the resize above has changed the client area.
        GetClientRect(&client);
        m_leftTab.MoveWindow(0, 0, leftWidth, client.Height());
    }
    if (m_rightTab.GetSafeHwnd()) {
        GetClientRect(&client);
        // The quote panel starts as wide as the client area but at least 300: a client width of
        // 220 gives 300. It is parked just past the right edge and hidden until it is switched on.
        m_nRightWidth = std::max<int>(client.Width(), 300);
        m_rightTab.MoveWindow(client.Width(), 0, m_nRightWidth, client.Height());
        m_rightTab.ShowWindow(SW_HIDE);
    }
}

// Places the shown panels side by side and resizes the window around them. With borders of 16, a
// left panel of 220 and a right one of 300 the window is 536 wide, or 236 with the left panel
// alone.
void CMiniTradeDlg::RecalcPanels() {
    CRect client;
    GetClientRect(&client);
    int width = FrameWidth();
    int x = 0;
    if (m_bLeftShown) {
        m_leftTab.ShowWindow(SW_SHOW);
        m_leftTab.MoveWindow(0, 0, m_nLeftWidth, client.Height());
        x = m_nLeftWidth;
        width += m_nLeftWidth;
    } else {
        m_leftTab.ShowWindow(SW_HIDE);
    }
    if (m_bRightShown) {
        m_rightTab.MoveWindow(x, 0, m_nRightWidth, client.Height());
        m_rightTab.ShowWindow(SW_SHOW);
        width += m_nRightWidth;
    } else {
        m_rightTab.ShowWindow(SW_HIDE);
    }
    CRect wr;
    GetWindowRect(&wr);
    // The WM_SIZE this causes places the tabs once more, now against the real client area, and
    // takes m_nRightWidth from it.
    SetWindowPos(nullptr, 0, 0, width, wr.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMiniTradeDlg::OnToggleQuotePanel() {
    // The quote panel does not go while it is the only one shown.
    if (m_bRightShown && !m_bLeftShown) {
        ShowMessageId(this, IDS_LAST_PANEL, 0x30);
        return;
    }
    // Changed before the window is resized, because WM_SIZE reads it. On hiding, WM_SIZE then
    // leaves m_nRightWidth alone, so the panel gets its old width back when it is shown again.
    m_bRightShown = !m_bRightShown;
    CRect wr;
    GetWindowRect(&wr);
    const int frame = FrameWidth();
    // The check above and the one in TogglePanel keep the last panel from being hidden, so the
    // left panel is shown here whichever way the switch goes, and its width is counted in both
    // cases.
    const int width = m_bRightShown ? m_nLeftWidth + m_nRightWidth + frame : m_nLeftWidth + frame;
    UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (!m_bRightShown) flags |= SWP_NOOWNERZORDER;
    SetWindowPos(nullptr, 0, 0, width, wr.Height(), flags);
    m_rightTab.ShowWindow(m_bRightShown ? SW_SHOW : SW_HIDE);
    if (m_bRightShown) {
        CRect client;
        GetClientRect(&client);
        const int left = m_bLeftShown ? m_nLeftWidth : 0;
        // Takes what is left of the client area instead of m_nRightWidth, so the panel reaches the
        // edge even if the window could not get the full width asked for.
        m_rightTab.MoveWindow(left, 0, client.Width() - left, client.Height());
        NotifyQuickReport();
    }
    m_rightTab.Invalidate();
}

BOOL CMiniTradeDlg::TogglePanel(BOOL left) {
    // A reference, so the flip below writes the member itself. The other panel's flag is only a
    // copy, read to protect the last panel shown.
    BOOL& mine = left ? m_bLeftShown : m_bRightShown;
    const BOOL other = left ? m_bRightShown : m_bLeftShown;
    if (mine && !other) {
        ShowMessageId(this, IDS_LAST_PANEL, 0x30);
        return FALSE;
    }
    mine = !mine;
    RecalcPanels();
    // Only the quote panel holds report pages, and they are told only when it has just come into
    // view.
    if (!left && m_bRightShown) NotifyQuickReport();
    return TRUE;
}

void CMiniTradeDlg::ApplyTopMost() {
    if (m_bTopMost)
        SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    else if (GetExStyle() & WS_EX_TOPMOST)
        SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    if (CMenu* menu = GetSystemMenu(FALSE))
        menu->CheckMenuItem(kCmdTopMost, MF_BYCOMMAND | (m_bTopMost ? MF_CHECKED : MF_UNCHECKED));
}

void CMiniTradeDlg::ToggleTopMost() {
    m_bTopMost = !m_bTopMost;
    ApplyTopMost();
    // Nothing moves here; SWP_FRAMECHANGED makes Windows recalculate and repaint the frame, which
    // holds the pin.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

// Without a usable target the window is centred on the primary screen. A target centred at x 800
// puts a window 236 wide at 682.
void CMiniTradeDlg::CenterOn(CWnd* target) {
    CRect tr;
    if (target && target->GetSafeHwnd()) target->GetWindowRect(&tr);
    else tr = CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    CRect wr;
    GetWindowRect(&wr);
    const CPoint c = tr.CenterPoint();
    SetWindowPos(nullptr, c.x - wr.Width() / 2, c.y - wr.Height() / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMiniTradeDlg::Toggle(CWnd* target) {
    // A null target keeps the one from the call before; orders are refused while there is no
    // target window.
    if (target) m_pOrderTarget = target;
    if (IsIconic()) {
        ShowWindow(SW_HIDE);
        ShowWindow(SW_SHOWNORMAL);
    }
    CenterOn(m_pOrderTarget);
    if (IsWindowVisible()) {
        ShowWindow(SW_HIDE);
        return;
    }
    ShowWindow(SW_SHOW);
    // The top-level window is activated first and then this one, so the focus ends up here.
    if (CWnd* top = GetTopLevelParent()) top->SetActiveWindow();
    SetActiveWindow();
    NotifyQuickReport();
}

void CMiniTradeDlg::OpenWithOrder(CWnd* target, const COrder* order) {
    if (target) m_pOrderTarget = target;
    if (IsIconic()) {
        ShowWindow(SW_HIDE);
        ShowWindow(SW_SHOWNORMAL);
    }
    // Centred only when it was not on screen, so a window the user has moved stays where it is.
    if (!IsWindowVisible()) CenterOn(m_pOrderTarget);
    ShowWindow(SW_SHOW);
    SetActiveWindow();
    // A null order is accepted: the option is then 0, SelectDealKind does nothing, and the window
    // just opens.
    SelectDealKind(order, minitrade::PriceRuleOption(order));
}

// Hides the window instead of ending the dialog, so its tabs and fields are still there when
// Toggle shows it again.
void CMiniTradeDlg::OnCancel() { ShowWindow(SW_HIDE); }

// The old tabs must go before the dialogs are replaced. The new dialogs know nothing of the login,
// so SetTradeService follows once they exist.
void CMiniTradeDlg::RebuildForTradeService() {
    HideTradeTabs();
    CreateTradeDialogs();
    ShowTradeTabs(-1);
    CDealMgr* mgr = DealMgr();
    SetTradeService(mgr ? mgr->GetActServiceTSID().GetString() : "", TRUE);
    const BOOL right = m_bRightShown;
    FitToTradeDialogs();
    // The left panel is switched on even if the user had hidden it, while the quote panel keeps
    // its setting.
    m_bLeftShown = TRUE;
    m_bRightShown = right;
    // FitToTradeDialogs has narrowed the window to the left panel and hidden the right tab; this
    // brings the quote panel back if it was on.
    RecalcPanels();
}

// ---- caption: the pin and the panel menu button ----

CRect CMiniTradeDlg::GetPinRect() const {
    if (!GetSafeHwnd()) return CRect(0, 0, 0, 0);
    CCaptionRect caption(*this);
    if (caption.IsRectEmpty()) return CRect(0, 0, 0, 0);
    const int top = caption.top + std::max(0, (caption.Height() - kPinSize) / 2);
    // The rectangle is measured from the window's top left corner, not the client area's, as the
    // mouse handlers and the drawing expect. A caption ending at 230 puts the pin's right edge at
    // 227.
    const int right = caption.right - kPinGap;
    // A caption too narrow for the pin gives an empty rectangle, which draws nothing, takes no
    // clicks and also removes the menu button.
    if (right - kPinSize < caption.left) return CRect(0, 0, 0, 0);
    return CRect(right - kPinSize, top, right, top + kPinSize);
}

CRect CMiniTradeDlg::GetMenuRect() const {
    const CRect pin = GetPinRect();
    if (pin.IsRectEmpty()) return pin;
    CCaptionRect caption(*this);
    // The button sits one gap to the left of the pin and takes over its top and bottom, so the two
    // stay in line.
    const int right = pin.left - kPinGap;
    if (right - kPinSize < caption.left) return CRect(0, 0, 0, 0);
    return CRect(right - kPinSize, pin.top, right, pin.bottom);
}

namespace {

// Copies the cell at x `cell` of bitmap `id` into `rc`.
void BlitCell(CDC* pDC, UINT id, const CRect& rc, int cell) {
    if (!pDC || rc.IsRectEmpty()) return;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(id)) return;
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC)) return;
    CBitmap* old = mem.SelectObject(&bitmap);
    pDC->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &mem, cell, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected in a device context, so the old one is put
    // back before both locals are destroyed.
    mem.SelectObject(old);
}

} // namespace

void CMiniTradeDlg::DrawTitleBarDetail(CDC* pDC) {
    COwnerDrawCaptionDlg::DrawTitleBarDetail(pDC);
    if (!pDC) return;
    // The picture's cells start 16 apart: 0 for the normal pin, 16 under the mouse, 32 while
    // topmost. Topmost wins, so a set pin does not change under the mouse.
    BlitCell(pDC, kPinBitmap, GetPinRect(), m_bTopMost ? 32 : m_bPinHot ? 16 : 0);
    DrawMenuButton(pDC);
}

void CMiniTradeDlg::DrawMenuButton(CDC* pDC) { BlitCell(pDC, kMenuBitmap, GetMenuRect(), 0); }

void CMiniTradeDlg::SetToolTips() {
    COwnerDrawCaptionDlg::SetToolTips();
    CQVToolTip* tip = GetCaptionToolTip();
    if (!tip || !GetSafeHwnd()) return;
    CRect rc = GetPinRect();
    if (rc.IsRectEmpty()) return;
    CRect wr, cr;
    GetWindowRect(&wr);
    GetClientRect(&cr);
    ClientToScreen(&cr);
    // Turns the pin's window position into a client position, which the tip needs. With the window
    // at 100,100 and its client area at 108,130 the shift is -8,-30, so the rectangle has a
    // negative top, up in the caption.
    rc.OffsetRect(wr.left - cr.left, wr.top - cr.top);
    CString text;
    text.LoadString(m_bTopMost ? IDS_TIP_TOPMOST_ON : IDS_TIP_TOPMOST_OFF);
    tip->AddRectTool(this, text, &rc, kTipPin);
}

void CMiniTradeDlg::ShowPanelMenu() {
    CMenu menu;
    if (!menu.LoadMenu(kPanelMenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    popup->CheckMenuItem(kCmdLeftPanel, MF_BYCOMMAND | (m_bLeftShown ? MF_CHECKED : MF_UNCHECKED));
    popup->CheckMenuItem(kCmdRightPanel, MF_BYCOMMAND | (m_bRightShown ? MF_CHECKED : MF_UNCHECKED));
    CRect rc = GetMenuRect();
    CRect wr;
    GetWindowRect(&wr);
    // From window to screen coordinates, which the menu call takes; the menu then opens along the
    // button's lower edge.
    rc.OffsetRect(wr.left, wr.top);
    // TPM_RETURNCMD hands the choice back here instead of sending WM_COMMAND. Closing the menu
    // without a choice gives 0, which matches neither command.
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTALIGN, rc.left, rc.bottom, this);
    if (chosen == kCmdLeftPanel || chosen == kCmdRightPanel) TogglePanel(chosen == kCmdLeftPanel);
}

// ---- messages ----

LRESULT CMiniTradeDlg::OnTradeContext(WPARAM wParam, LPARAM lParam) {
    // The codes are negative numbers carried in an unsigned wParam, so they are cast back to int
    // before they are compared.
    switch (static_cast<int>(wParam)) {
    case -18:
        delete reinterpret_cast<COrder*>(lParam);   // the order it carries is ours to free
        return 0;
    case -12:
        OnCancel();
        return 0;
    case -11: {
        // Unlike the order that comes with -18, this one is not freed here; it is only read to
        // fill the matching dialog.
        auto* order = reinterpret_cast<COrder*>(lParam);
        if (!order) return 0;
        OnOrder(order);
        return 1;
    }
    case -3:
        // The order pointer sent by OnItemClick goes straight on. Sending keeps it valid, since
        // that method is still waiting for the answer.
        m_rightTab.SendMessage(WM_MT_SYNC_SYMBOL, 0, lParam);
        return 0;
    case -1: {
        auto* order = reinterpret_cast<COrder*>(lParam);
        // An order goes out only while the window it was opened for still exists. Otherwise the
        // host hides and answers 0.
        if (!m_pOrderTarget || !m_pOrderTarget->GetSafeHwnd()) {
            OnCancel();
            return 0;
        }
        // Through the trade views' order entry: checks, the confirmation the
        // order settings ask for, and the broker's answer to this window.
        return order ? CViewTrade::SendOrderFrom(this, nullptr, order) : 0;
    }
    default:
        return 0;
    }
}

BOOL CMiniTradeDlg::PreTranslateMessage(MSG* pMsg) {
    // Enter belongs to the order dialogs' fields; the host never closes on it.
    return COwnerDrawCaptionDlg::PreTranslateMessage(pMsg);
}

LRESULT CMiniTradeDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MT_TRADE_CONTEXT:
        return OnTradeContext(wParam, lParam);
    case WM_VT_ORDER_RESULT:
        CViewTrade::ShowOrderResult(this, reinterpret_cast<const VTOrderResult*>(lParam));
        return 0;
    case WM_MT_TOGGLE_QUOTE_PANEL:
        OnToggleQuotePanel();
        return 0;
    case WM_MT_APPEARANCE:
        SendMessageToDescendants(message, wParam, lParam, TRUE);
        return 0;
    case WM_MT_ENABLE_TRADE: {
        // Only the value 1 enables trading; other values disable the dialogs, the quote pages and
        // both tabs.
        const BOOL on = wParam == 1;
        for (CMiniTradeBase* dlg : m_tradeDlgs)
            if (dlg && dlg->GetSafeHwnd()) dlg->EnableWindow(on);
        for (CMiniTradeTabQuoteBase* page : m_quoteDlgs)
            if (page && page->GetSafeHwnd()) page->EnableWindow(on);
        m_leftTab.EnableWindow(on);
        m_rightTab.EnableWindow(on);
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kCmdLeftPanel || LOWORD(wParam) == kCmdRightPanel) {
            TogglePanel(LOWORD(wParam) == kCmdLeftPanel);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a system command itself, so they are masked off.
        // Minimizing hides the window instead of leaving an icon.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            ShowWindow(SW_HIDE);
            return 0;
        }
        // After the mask only 16 is left in this range, so a command from 16 to 31 switches
        // topmost. The message still goes on to the base class.
        if ((wParam & 0xFFF0) >= 16 && (wParam & 0xFFF0) <= 31) {
            ToggleTopMost();
            SetToolTips();
            // A wParam of 1 repaints the whole frame, so the pin shows its new state at once.
            SendMessage(WM_NCPAINT, 1, 0);
        }
        break;
    case WM_NCHITTEST: {
        const LRESULT hit = COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
        // Takes the top and bottom edges and the four corners out of use, so the user cannot
        // change the height.
        if (hit >= HTTOP && hit <= HTBOTTOMRIGHT) return HTNOWHERE;
        // With the quote panel open the side edges may be dragged, and a plain border counts as
        // the left edge.
        if (m_bRightShown) return hit == HTBORDER ? HTLEFT : hit;
        // Without the quote panel the width is fixed too, as the left panel does not stretch.
        if (hit == HTLEFT || hit == HTRIGHT) return HTNOWHERE;
        return hit;
    }
    case WM_NCMOUSEMOVE: {
        const LRESULT r = COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
        CRect wr;
        GetWindowRect(&wr);
        // The signed macros matter on a screen to the left of or above the primary one, where
        // coordinates are negative. Subtracting the window's corner gives the same coordinates
        // GetPinRect uses.
        const CPoint p(GET_X_LPARAM(lParam) - wr.left, GET_Y_LPARAM(lParam) - wr.top);
        const BOOL hot = GetPinRect().PtInRect(p);
        // Redrawn only when the mouse enters or leaves the pin, not on each move.
        if (hot != m_bPinHot) {
            m_bPinHot = hot;
            RedrawCaption();
        }
        return r;
    }
    case WM_NCLBUTTONDOWN: {
        CRect wr;
        GetWindowRect(&wr);
        const CPoint p(GET_X_LPARAM(lParam) - wr.left, GET_Y_LPARAM(lParam) - wr.top);
        if (GetPinRect().PtInRect(p)) {
            ToggleTopMost();
            SetToolTips();
            RedrawCaption();
            // Returning without the base class keeps the click from starting a drag of the window.
            return 0;
        }
        if (GetMenuRect().PtInRect(p)) {
            ShowPanelMenu();
            return 0;
        }
        break;
    }
    case WM_SIZE: {
        const LRESULT r = COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
        const int cx = LOWORD(lParam), cy = HIWORD(lParam);
        if (wParam != SIZE_MINIMIZED && cx > 0 && cy > 0 && m_bRightShown && m_rightTab.GetSafeHwnd()) {
            const int left = m_bLeftShown ? m_nLeftWidth : 0;
            // Only the quote panel follows the window's width: at a client width of 600 with a
            // left panel of 220 it becomes 380. The new width is remembered for the next time the
            // panel is opened.
            m_nRightWidth = std::max(cx - left, 0);
            m_rightTab.MoveWindow(left, 0, m_nRightWidth, cy);
        }
        if (wParam != SIZE_MINIMIZED && cy > 0 && m_leftTab.GetSafeHwnd() && m_bLeftShown)
            m_leftTab.MoveWindow(0, 0, m_nLeftWidth, cy);
        return r;
    }
    case WM_GETMINMAXINFO: {
        const LRESULT r = COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
        // Caps how wide dragging can make the window at the width of the primary screen.
        if (auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam)) mmi->ptMaxTrackSize.x = ::GetSystemMetrics(SM_CXSCREEN);
        return r;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        if (IsIconic()) {
            CPaintDC dc(this);
            CRect rc;
            GetClientRect(&rc);
            if (m_hIcon)
                dc.DrawIcon((rc.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2,
                            (rc.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2, m_hIcon);
            return 0;
        }
        break;
    case WM_DESTROY:
        // The registrations are undone while m_hWnd is still valid.
        qvRemoveFilterHwnd(m_hWnd);
        if (CStockMgr2* relay = StockMgr()) relay->RemoveNotifyWnd(m_hWnd);
        // The tabs let go of the handles first, then the dialogs are destroyed, and the tab
        // windows last. The dialogs are children of the tabs, so destroying a tab first would take
        // their windows away while the lists still point to the objects.
        m_leftTab.DeleteAllItems();
        m_rightTab.DeleteAllItems();
        DestroyDialogs();
        if (m_leftTab.GetSafeHwnd()) m_leftTab.DestroyWindow();
        if (m_rightTab.GetSafeHwnd()) m_rightTab.DestroyWindow();
        break;
    case kSessionNotify:
        break;
    default: break;
    }
    return COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
}

// ---- the embeddable form ----

CMiniTradeDlgReport::CMiniTradeDlgReport(CWnd* parent, int firstDeal)
    : CXTResizeDialog(kTemplateId, parent), m_nFirstDeal(firstDeal) {}

CMiniTradeDlgReport::~CMiniTradeDlgReport() {
    if (GetSafeHwnd()) DestroyWindow();
    // After a normal close WM_DESTROY has emptied the list, so this has work only when the window
    // was never created.
    for (CMiniTradeBase* dlg : m_tradeDlgs) delete dlg;
}

BOOL CMiniTradeDlgReport::Create(CWnd* parent) {
    EnsureTemplates();
    return CXTResizeDialog::Create(kTemplateId, parent);
}

void CMiniTradeDlgReport::SetTradeService(const char* tsid, BOOL loggedIn) {
    for (CMiniTradeBase* dlg : m_tradeDlgs)
        if (dlg) dlg->SetTradeService(tsid, loggedIn);
}

BOOL CMiniTradeDlgReport::OnInitDialog() {
    CXTResizeDialog::OnInitDialog();
    if (HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(2))) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    m_tab.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                 CMiniTradeDlg::kLeftTabId);
    StyleTabControl(m_tab);
    int mask = 0;
    for (int deal : DealsToCreate(mask)) {
        // The form itself is the host, so trade-context messages from these dialogs arrive in its
        // own WindowProc.
        CMiniTradeBase* dlg = MakeMiniDialog(&m_tab, deal, 1, this);
        if (!dlg) continue;
        dlg->SetPane(GetParent());
        dlg->SetStandalone(FALSE);
        m_tradeDlgs.push_back(dlg);
    }
    CDealMgr* mgr = DealMgr();
    if (mgr) {
        const CString tsid = mgr->GetActServiceTSID();
        const int state = mgr->TradeConnState(tsid);
        // Two connection states count as logged in here, whereas CMiniTradeDlg accepts only
        // VT_CONN_READY.
        SetTradeService(tsid, state == 2 || state == 3);
    }
    CRect rc;
    GetClientRect(&rc);
    m_tab.MoveWindow(&rc);
    m_tab.DeleteAllItems();
    for (CMiniTradeBase* dlg : m_tradeDlgs) {
        dlg->ShowWindow(SW_SHOW);
        CString caption;
        caption.LoadString(minitrade::DealCaptionId(dlg->GetDeal()));
        m_tab.InsertItem(m_tab.GetItemCount(), caption, dlg->GetSafeHwnd());
    }
    if (m_tab.GetItemCount() > 0 && m_tab.GetCurSel() < 0) m_tab.SetCurSel(0);
    // A first deal out of range, or one without a tab, leaves the selection as it is.
    if (m_nFirstDeal >= 0 && m_nFirstDeal < minitrade::kDealKinds)
        for (int i = 0; i < m_tab.GetItemCount(); ++i)
            if (CMiniTradeBase* dlg = m_tab.GetMiniDialog(i); dlg && dlg->GetDeal() == m_nFirstDeal) m_tab.SetCurSel(i);
    ShowWindow(SW_SHOW);
    if (CStockMgr2* relay = StockMgr()) relay->AddNotifyWnd(m_hWnd);
    // The trading service's login notices (0x46E, 8) come through the stock
    // manager, not the trade library's relay.
    if (g_pStockMgr) g_pStockMgr->AddNotifyWnd(m_hWnd);
    return TRUE;
}

// Unlike SelectDealKind this reports whether the order was really taken: FALSE for no order, no
// tab of its kind, or a dialog that refuses it.
BOOL CMiniTradeDlgReport::RouteOrder(COrder* order) {
    if (!order) return FALSE;
    const int option = minitrade::PriceRuleOption(order);
    for (int i = 0; i < m_tab.GetItemCount(); ++i) {
        CMiniTradeBase* dlg = m_tab.GetMiniDialog(i);
        if (!dlg || dlg->GetDeal() != order->DealType) continue;
        m_tab.SetCurSel(i);
        // The parent learns which kind is shown before the order is filled in, and even if the
        // dialog then refuses it.
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_MT_DEAL_SHOWN, static_cast<WPARAM>(order->DealType), 0);
        return dlg->OrderToDlg(order, option);
    }
    return FALSE;
}

// Turns a symbol into an order of the matching kind and routes it to that kind's tab. It works in
// stages, normal form, deal kind, trade ids, account check, and gives up with FALSE before a tab
// is touched if one that is required fails.
BOOL CMiniTradeDlgReport::OnSymbol(const CString& text) {
    if (text.IsEmpty()) return FALSE;
    // The symbol table's own form of the id ("2330" -> "2330.TW"); an id the
    // table does not hold is not routed.
    CString symbol = text;
    if (!NormalizeSymbolID(g_pStockMgr, symbol)) return FALSE;
    CStockMgr2* pool = StockMgr();
    // The key is held in the pool only to read the symbol's types. Once this succeeds, each way on
    // has to release it again, including the one where no key is found.
    if (!pool || !pool->AddPoolStockKey(symbol)) return FALSE;
    CStockKey* key = pool->GetPoolStockKey(symbol);
    if (!key) {
        pool->DelPoolStockKey(symbol);
        return FALSE;
    }
    const int deal = minitrade::SymbolKindToTradeType(key->GetSymbolType(), key->GetSubType());
    // The key must not be used after this, so the deal kind was worked out first.
    pool->DelPoolStockKey(symbol);
    // 99 stands for a symbol that belongs to no deal kind here.
    if (deal == 99) return FALSE;
    COrder order;
    order.StockID = symbol;
    order.DealType = deal;
    CDealMgr* mgr = DealMgr();
    CString trade, code;
    // Fetches the trade id of one symbol. A failed call and an empty answer both leave the output
    // empty and return false.
    auto tradeIdOf = [](const CString& id, CString& out) {
        char buffer[32] = {};
        out.Empty();
        if (VDGetTradeID(id, buffer, sizeof buffer) && buffer[0]) out = buffer;
        return !out.IsEmpty();
    };
    if (deal == VT_DEAL_OVERSEAS) {
        IActReportConfig* config = mgr ? GetTradeSvcConfig(mgr->GetActServiceTSID()) : nullptr;
        // Without a configuration for the active service the general one fills in the overseas
        // market details; with neither, the order goes on without them.
        if (!config) config = QVGetReportConfigUtil();
        if (config) config->ResolveMarketInfo(&order, TRUE);
    }
    if (deal == VT_DEAL_STOCK || deal == VT_DEAL_OVERSEAS) {
        if (!tradeIdOf(symbol, trade)) return FALSE;
        order.ID = trade;
    } else if (deal == VT_DEAL_FUTURE_COMBO) {
        // A calendar spread trades as its two legs; both need trade ids.
        CString leg1, leg2, trade2;
        if (!COrderUtil::FutureMID2TwoID(symbol, leg1, leg2) || !tradeIdOf(leg1, trade) || !tradeIdOf(leg2, trade2))
            return FALSE;
        // The first leg replaces the spread's own symbol in the order; the second leg has its own
        // fields.
        order.StockID = leg1;
        order.Leg2StockID = leg2;
        order.ID = trade;
        order.Leg2ID = trade2;
    } else if (COrderUtil::ConvertSymbol(symbol, deal, trade, code)) {
        order.ID = trade;
        order.SymbolCode = code;
    }
    // An account of the kind that trades it (the account mask has one bit
    // for futures and options).
    if (!mgr || !(mgr->GetAccountSupportTrade(mgr->GetActServiceTSID()) & minitrade::DealAccountBit(deal))) return FALSE;
    return RouteOrder(&order);
}

BOOL CMiniTradeDlgReport::PreTranslateMessage(MSG* pMsg) {
    CKeyMsgRelay relay(GetParent());
    const int r = relay.Relay(pMsg);
    // Only kTranslate lets the form handle the message itself; another result from the relay is
    // the final answer.
    if (r != CKeyMsgRelay::kTranslate) return r;
    return CXTResizeDialog::PreTranslateMessage(pMsg);
}

LRESULT CMiniTradeDlgReport::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MT_TRADE_CONTEXT:
        switch (static_cast<int>(wParam)) {
        case -18:
            // The form does not free the order that comes with this code; it passes the message up
            // to its parent.
            return GetParent() ? GetParent()->SendMessage(message, wParam, lParam) : 0;
        case -11:
            return RouteOrder(reinterpret_cast<COrder*>(lParam));
        case -1:
            // Orders to be sent go to the window set by WM_MT_ORDER_SINK; without one they are
            // answered with 0 and not sent.
            return m_pSink && m_pSink->GetSafeHwnd() ? m_pSink->SendMessage(message, wParam, lParam) : 0;
        default:
            return 1;
        }
    case WM_MT_TOGGLE_QUOTE_PANEL:
        return 0;
    case WM_MT_ORDER_SINK:
        m_pSink = reinterpret_cast<CWnd*>(wParam);
        return 0;
    case WM_MT_TAB_CHANGED:
        // A click on the tab already open is ignored, and so is a message about a tab that is no
        // longer the current one.
        if (wParam != static_cast<WPARAM>(lParam) && static_cast<int>(lParam) == m_tab.GetCurSel())
            if (CMiniTradeBase* dlg = m_tab.GetMiniDialog(static_cast<int>(lParam))) {
                if (CWnd* parent = GetParent()) parent->SendMessage(WM_MT_DEAL_SHOWN, static_cast<WPARAM>(dlg->GetDeal()), 0);
                dlg->OnActivateTab();
            }
        return 0;
    case kSessionNotify:
        // A trading-service login change: the record is the service's id
        // (32 bytes), then whether it is logged in.
        if (wParam == 8 && lParam) {
            std::int32_t loggedIn = 0;
            // The flag sits behind the 32 bytes of the id and is copied out, so the record needs
            // no alignment. The id itself is not read; the active service's is used.
            std::memcpy(&loggedIn, reinterpret_cast<const char*>(lParam) + 32, sizeof loggedIn);
            CDealMgr* mgr = DealMgr();
            SetTradeService(mgr ? mgr->GetActServiceTSID() : CString(), loggedIn != 0);
        }
        return 0;
    case 0x601:
        // A null pointer becomes an empty string, which OnSymbol refuses.
        return OnSymbol(lParam ? CString(reinterpret_cast<const char*>(lParam)) : CString());
    case WM_SIZE: {
        const LRESULT r = CXTResizeDialog::WindowProc(message, wParam, lParam);
        if (m_tab.GetSafeHwnd() && LOWORD(lParam) > 0) m_tab.MoveWindow(0, 0, LOWORD(lParam), HIWORD(lParam));
        return r;
    }
    case WM_DESTROY:
        // Both registrations from OnInitDialog are undone here, while the handle is still valid.
        if (CStockMgr2* relay = StockMgr()) relay->RemoveNotifyWnd(m_hWnd);
        if (g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(m_hWnd);
        // Same order as in the host: tab items, then the dialogs, then the tab window that is
        // their parent.
        m_tab.DeleteAllItems();
        for (CMiniTradeBase*& dlg : m_tradeDlgs) {
            if (dlg && dlg->GetSafeHwnd()) dlg->DestroyWindow();
            delete dlg;
            dlg = nullptr;
        }
        m_tradeDlgs.clear();
        if (m_tab.GetSafeHwnd()) m_tab.DestroyWindow();
        break;
    default: break;
    }
    return CXTResizeDialog::WindowProc(message, wParam, lParam);
}
