// The frame of the quick query dialogs: accounts, the request cycle, the
// messages of the stock manager and the tool row.
#include "trade/reports/quickqueryframe.h"

#include "common/frame/framebars.h"
#include "common/frame/framepages.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "reportcolours.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportpaintmanager.h"
#include "qvs/qvsapi.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"
#include "qvtrade/stockmgr.h"
#include "trade/mini/keymsgrelay.h"
#include "panes/quotelist/tradeorderentry.h"
#include "trade/connection/tradepanes.h"
#include "win32/dlgtemplate.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

IMPLEMENT_DYNAMIC(CQueryTypeMenuButton, CXTButton)
IMPLEMENT_DYNAMIC(CHyperlinkNumberItem, CReportRecordItemLinkNumber)
IMPLEMENT_DYNAMIC(COwnedOrderRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CQuickQueryFrame, CXTResizeDialog)

namespace {

constexpr UINT kCmdOrderFromRow = 7125;
constexpr int kSessionMessage = 3;
constexpr int kSessionLogin = 8;
constexpr int kSessionKindService = 18;
constexpr int kGridStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | 0x115;

// One pending choice shared by all buttons of this class. The next TrackMenu call on whichever
// button uses it up and returns it without opening a menu; 0 means none is pending.
UINT g_nextChoice = 0;

bool Connected(int state) { return state == 2 || state == 3; }

VTP_ACCOUNT_INFO EmptyAccount() {
    VTP_ACCOUNT_INFO a;
    std::memset(&a, 0, sizeof a);
    // The type is set to -1 so that a record left unfilled is not taken for account kind 0.
    a.type = -1;
    return a;
}

// The session's event block of 0x46E wParam 3: the event kind (a 32-bit
// integer at 0) and its text (at 76, to the end of the 512-byte block).
constexpr size_t kEventTextOffset = 76;
constexpr size_t kEventBlockSize = 512;
// The trade login record of 0x46E wParam 8: the service id and whether it is
// logged in.
struct TradeLoginNotice {
    // The members must match the raw bytes of the message, the id in the first 32 and the flag
    // right after, because OnSessionNotice casts the pointer straight to this type.
    char tsid[32];
    int loggedIn;
};

} // namespace

// ---- CQueryTypeMenuButton -----------------------------------------------------------------------------

void CQueryTypeMenuButton::SetNextChoice(UINT command) { g_nextChoice = command; }

UINT CQueryTypeMenuButton::TrackMenu(CWnd* owner) {
    if (g_nextChoice) {
        const UINT chosen = g_nextChoice;
        g_nextChoice = 0;
        return chosen;
    }
    if (!m_menu.GetSafeHmenu() || !GetSafeHwnd())
        return 0;
    CRect rc;
    GetWindowRect(&rc);
    // With TPM_RETURNCMD the chosen command is the return value, 0 if the menu is dismissed, and
    // TPM_NONOTIFY keeps the owner from being notified as well.
    return CXTPCommandBars::TrackPopupMenu(&m_menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, rc.left,
                                           rc.bottom, owner ? owner : this);
}

void CQueryTypeMenuButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    CDC* pDC = lpDIS ? CDC::FromHandle(lpDIS->hDC) : nullptr;
    if (!pDC) {
        CXTButton::DrawItem(lpDIS);
        return;
    }
    const CRect item(lpDIS->rcItem);
    constexpr int kBorder = 2;
    constexpr int kStrip = 10;
    // The drop mark's strip at the right end, the border margin before the edge.
    const int stripLeft = item.right - kBorder - kStrip;
    // The caption centred between the left border margin and the strip.
    CString caption;
    GetWindowText(caption);
    CFont* font = GetFont();
    CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
    const CSize text = pDC->GetTextExtent(caption);
    if (oldFont)
        pDC->SelectObject(oldFont);
    // For a button from 0 to 80 the strip starts at 80 - 2 - 10 = 68 and the room is 68 - 1 - 2 =
    // 65. A caption 41 wide is then indented by 12 and starts at x = 14. A caption wider than the
    // room starts at the left margin.
    const int room = stripLeft - 1 - (item.left + kBorder);
    const CPoint at(item.left + kBorder + std::max(0, (room - text.cx) / 2),
                    item.top + std::max(0, (item.Height() - text.cy) / 2));
    SetTextAndImagePos(GetImagePos(), at, FALSE);
    // The base class paints the button with the position just set. The mark has to be drawn after
    // it, or the button would cover it.
    CXTButton::DrawItem(lpDIS);
    // The drop mark: five black one-pixel lines around the vertical centre.
    const int x = stripLeft;
    const int y = item.top + item.Height() / 2;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = pDC->SelectObject(&pen);
    // LineTo leaves out the end point, so each line's last pixel lies just before the second pair
    // of coordinates.
    const int lines[5][4] = {{x + 5, y + 3, x + 8, y - 3},
                             {x + 5, y + 4, x + 8, y - 2},
                             {x + 1, y - 2, x + 4, y + 4},
                             {x + 4, y + 4, x, y - 3},
                             {x + 1, y - 2, x + 9, y - 2}};
    for (const auto& l : lines) {
        pDC->MoveTo(l[0], l[1]);
        pDC->LineTo(l[2], l[3]);
    }
    // The pen must be out of the device context before its destructor deletes it.
    pDC->SelectObject(old);
}

// ---- cells and rows -----------------------------------------------------------------------------------

CHyperlinkNumberItem::CHyperlinkNumberItem(double value) {
    // The value has to be set first, because the link's length is taken from the caption that it
    // produces.
    SetValue(value);
    SetInvalidValueShowSpace(TRUE);
    // One link over the whole text.
    AddHyperlink(new CXTPReportHyperlink(0, GetCaption(nullptr).GetLength()));
}

// The row keeps its own copy of the order, so the caller's object may go away while the row is on
// display.
COwnedOrderRec::COwnedOrderRec(const COrder& order) : m_order(std::make_unique<COrder>(order)) {
    SetOrder(m_order.get());
}

// The members are destroyed before the base class part, so the base's pointer is cleared first and
// cannot refer to a deleted order.
COwnedOrderRec::~COwnedOrderRec() { SetOrder(nullptr); }

void COwnedOrderRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                    XTP_REPORTRECORDITEM_METRICS* pMetrics) {
    // The base call has to come first, since it fills in the colours that are read below.
    DoGetItemMetrics2(pDrawArgs, pMetrics, 0);
    if (!pDrawArgs || !pMetrics || !pDrawArgs->pItem || !pDrawArgs->pControl)
        return;
    // The link colour belongs to the paint manager and not to the cell, so it is set again for
    // each cell with a link before that cell is drawn.
    CXTPReportPaintManager* paint = pDrawArgs->pControl->GetPaintManager();
    if (!paint || pDrawArgs->pItem->GetHyperlinksCount() == 0)
        return;
    // The link in the cell's own text colour (the grid's text colour when
    // the cell has none of its own).
    paint->m_clrHyperlink.SetCustomValue(pMetrics->clrForeground != XTP_REPORT_COLOR_DEFAULT
                                             ? pMetrics->clrForeground
                                             : static_cast<COLORREF>(paint->m_clrWindowText));
}

// ---- CQuickQueryFrame -----------------------------------------------------------------------------------

CQuickQueryFrame::CQuickQueryFrame(UINT templateId, CWnd* parent)
    : CXTResizeDialog(templateId, parent), m_nTemplate(templateId), m_grid(std::make_unique<CDatReportCtrl>()) {}

// WM_DESTROY cancels the request but keeps the reference, so the release happens here. A derived
// class that needs its own overrides during WM_DESTROY has to destroy the window in its own
// destructor, since they are no longer reachable from this one.
CQuickQueryFrame::~CQuickQueryFrame() {
    if (GetSafeHwnd())
        DestroyWindow();
    if (m_request) {
        m_request->Cancel();
        m_request->Release();
        m_request = nullptr;
    }
}

BOOL CQuickQueryFrame::Create(CWnd* parent, BOOL usePaneColours) {
    m_bUsePaneColours = usePaneColours;
    DlgTemplateEx t;
    // Without a registered template an empty dialog is registered under the id. The controls are
    // created in OnInitDialog, so the template has to supply only a frame.
    if (!AfxFindDialogTemplate(m_nTemplate, t)) {
        char xml[200];
        std::snprintf(xml, sizeof xml,
                      "<dialog id=\"%u\" caption=\"\" size=\"9\" width=\"300\" height=\"120\" "
                      "style=\"WS_CHILD|WS_CLIPCHILDREN|WS_CLIPSIBLINGS\"></dialog>",
                      m_nTemplate);
        AfxRegisterDialogTemplate(xml);
    }
    return CXTResizeDialog::Create(m_nTemplate, parent);
}

CString CQuickQueryFrame::GetAccountDisplayText(const VTP_ACCOUNT_INFO& a) {
    CString s(a.tradeId);
    // The second part is added only when present: "123" and "AB" give "123 AB", and "123" alone
    // gets no trailing space.
    if (a.displayUid[0])
        s += CString(" ") + a.displayUid;
    return s;
}

CString CQuickQueryFrame::ServiceId() {
    CDealMgr* mgr = DealMgr();
    return mgr ? mgr->GetActServiceTSID() : CString();
}

bool CQuickQueryFrame::QueriesOnServiceCheck() const {
    CDealMgr* mgr = DealMgr();
    return mgr && mgr->bDelayQuery != 1;
}

CWnd* CQuickQueryFrame::ResultView() { return m_grid && m_grid->GetSafeHwnd() ? m_grid.get() : nullptr; }

BOOL CQuickQueryFrame::IsQueryRunning() const { return m_request && m_request->IsPending(); }

BOOL CQuickQueryFrame::OnInitDialog() {
    ShowWindow(SW_HIDE);
    // The stock manager holds this window's handle from here on, and WM_DESTROY takes it out
    // again.
    if (CStockMgr2* mgr = StockMgr())
        mgr->AddNotifyWnd(m_hWnd);
    CXTResizeDialog::OnInitDialog();
    CString query;
    query.LoadString(50010);
    if (!m_comboAccount.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                               CRect(0, 0, 160, 200), this, IDC_QUERY_ACCOUNT) ||
        !m_btnQuery.Create(query, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(0, 0, 48, 22), this,
                           IDC_QUERY_BUTTON))
        return FALSE;
    m_comboAccount.SetFont(GetFont());
    m_btnQuery.SetFont(GetFont());
    // Runs before InitOwnControls, so the OnAccountsFilled and OnSelectionTaken hooks it calls
    // must cope with a derived class's controls not existing yet.
    FillAccounts();
    if (!InitOwnControls())
        return FALSE;
    if (!m_grid->Create(this, IDC_QUERY_GRID, CRect(0, 0, 0, 0), 32, 16, 74, kGridStyle))
        return FALSE;
    EmptyRows();
    m_grid->ResetContent();
    if (!InitGrid())
        return FALSE;
    // The layout looks its controls up by id, so it is built after both the shared controls and
    // those of the derived class exist.
    BuildLayout(TopRowIds());
    m_grid->Populate();
    m_grid->AdjustColWidth(TRUE, {-1, 10});
    return TRUE;
}

void CQuickQueryFrame::BuildLayout(const std::vector<UINT>& ids) {
    m_layout.Clear();
    CCtrlLayoutRow top;
    for (UINT id : ids) {
        CCtrlLayoutItem item;
        item.Init(this, static_cast<int>(id), true, true, CCtrlLayoutItem::kAlignLeft);
        if (id == IDC_QUERY_ACCOUNT)
            item.SetMinWidth(10);
        top.Add(item);
    }
    m_layout.Add(top);
    CCtrlLayoutRow grid;
    CCtrlLayoutItem g;
    g.Init(this, IDC_QUERY_GRID, true, true, CCtrlLayoutItem::kAlignLeft);
    grid.Add(g);
    m_layout.Add(grid);
}

void CQuickQueryFrame::Arrange(int cx, int cy) {
    if (cx <= 0 || cy <= 0 || m_layout.Rows().empty())
        return;
    // Size messages can arrive before the result view exists; nothing is placed until it does.
    CWnd* view = ResultView();
    if (!view)
        return;
    CCtrlLayoutRow& top = m_layout.Rows().front();
    // Hidden controls take no room in the row.
    for (CCtrlLayoutItem& item : top.Items())
        if (CWnd* w = GetDlgItem(item.GetID()))
            item.SetVisible((w->GetStyle() & WS_VISIBLE) != 0);
    // The top row reports the height it needs and the view gets the rest: a row of 24 in a window
    // 300 high puts the view at y = 24 with a height of 276.
    const int h = top.Arrange(CRect(0, 0, cx, 0), this);
    view->MoveWindow(0, h, cx, cy - h, TRUE);
}

BOOL CQuickQueryFrame::FillAccounts() {
    if (!m_comboAccount.GetSafeHwnd())
        return FALSE;
    m_comboAccount.ResetContent();
    m_accounts.clear();
    // m_selected points into m_accounts, so it has to be reset whenever that list is cleared.
    m_selected = nullptr;
    CDealMgr* mgr = DealMgr();
    const CString tsid = ServiceId();
    ITSObject* object = mgr ? mgr->GetTSObject(tsid.IsEmpty() ? nullptr : tsid.GetString()) : nullptr;
    if (!object) {
        m_comboAccount.SetCurSel(-1);
        // The hooks run without a service too, so that a derived class drops its pointer to an
        // account that is no longer in the list.
        OnAccountsFilled();
        TakeSelection();
        return FALSE;
    }
    const int count = object->GetAccCount();
    // Reserved first: the combo's item data point into the list.
    m_accounts.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        VTP_ACCOUNT_INFO a = EmptyAccount();
        // Accounts of a kind the derived class does not keep are skipped, so a position in the
        // combo is not the index that the service uses for the account.
        if (!object->GetAccount(i, &a) || !KeepsAccountKind(a.type))
            continue;
        m_accounts.push_back(a);
        const int at = m_comboAccount.AddString(GetAccountDisplayText(a));
        if (at >= 0)
            m_comboAccount.SetItemData(at, reinterpret_cast<DWORD_PTR>(&m_accounts.back()));
    }
    m_comboAccount.SetCurSel(m_accounts.empty() ? -1 : 0);
    OnAccountsFilled();
    TakeSelection();
    return !m_accounts.empty();
}

// Turns the combo's selection into a pointer to the account and always tells the derived class,
// also when nothing is selected and the pointer is null.
void CQuickQueryFrame::TakeSelection() {
    const int sel = m_comboAccount.GetSafeHwnd() ? m_comboAccount.GetCurSel() : -1;
    if (sel < 0) {
        m_selected = nullptr;
    } else if (const DWORD_PTR data = m_comboAccount.GetItemData(sel)) {
        m_selected = reinterpret_cast<const VTP_ACCOUNT_INFO*>(data);
    }
    OnSelectionTaken();
}

// Replaces the whole list with this one account and queries it at once if the window is visible.
// The argument must not refer to an element of m_accounts, which is cleared before it is copied.
void CQuickQueryFrame::SetAccount(const VTP_ACCOUNT_INFO& account) {
    if (!m_comboAccount.GetSafeHwnd())
        return;
    m_comboAccount.ResetContent();
    m_accounts.clear();
    m_accounts.reserve(1);
    m_accounts.push_back(account);
    const int at = m_comboAccount.AddString(GetAccountDisplayText(account));
    if (at >= 0)
        m_comboAccount.SetItemData(at, reinterpret_cast<DWORD_PTR>(&m_accounts.back()));
    m_comboAccount.SetCurSel(at);
    TakeSelection();
    AutoQuery();
}

void CQuickQueryFrame::OnQueryButton() {
    if (!IsWindowVisible() || !m_btnQuery.GetSafeHwnd())
        return;
    if (m_selected) {
        // Zero marks a query started by the user, as opposed to the 1 that AutoQuery sets. It has
        // to be set before RunQuery, since StartQuery may pass it on.
        m_nAuto = 0;
        RunQuery();
        return;
    }
    CDealMgr* mgr = DealMgr();
    const CString tsid = ServiceId();
    const int state = mgr ? mgr->TradeConnState(tsid.IsEmpty() ? nullptr : tsid.GetString()) : 0;
    // Without a selected account the message depends on the cause: no connection is tested first,
    // then an empty account list, and what remains is a list with nothing chosen.
    UINT id = 37451;
    if (!Connected(state))
        id = 37449;
    else if (m_comboAccount.GetCount() == 0)
        id = 37450;
    CString text;
    text.LoadString(id);
    ShowMessageStr(this, text, 0);
    if (FocusAccountAfterMessage() && m_comboAccount.GetSafeHwnd())
        m_comboAccount.SetFocus();
}

// Returns FALSE without side effects when the window is hidden or no account is selected. TRUE
// says that a query was attempted, not that its request went out.
BOOL CQuickQueryFrame::AutoQuery() {
    if (!GetSafeHwnd() || !IsWindowVisible() || !m_btnQuery.GetSafeHwnd() || !m_selected)
        return FALSE;
    m_nAuto = 1;
    RunQuery();
    return TRUE;
}

// With release set, the reference is given up to make room for a new request. Without it, the
// cancelled request stays in m_request until SetCurrentRequest replaces it or the destructor
// releases it.
void CQuickQueryFrame::CancelRunning(bool release) {
    if (m_request && m_request->IsPending()) {
        m_request->Cancel();
        // A cancelled request never answers (0x539 does not come): unless a
        // new query follows at once, the query button is usable again.
        if (!release && m_btnQuery.GetSafeHwnd())
            m_btnQuery.EnableWindow(TRUE);
    }
    if (release && m_request) {
        m_request->Release();
        m_request = nullptr;
    }
}

void CQuickQueryFrame::EmptyRows() {
    // The rows own their order records.
    if (m_grid && m_grid->GetSafeHwnd())
        m_grid->ResetContent(FALSE);
}

void CQuickQueryFrame::RunQuery() {
    CancelRunning(true);
    EmptyRows();
    // The button is disabled before the start so that a second click cannot interfere. It comes
    // back through OnAnswer, through CancelRunning(false), or below if no request got going.
    m_btnQuery.EnableWindow(FALSE);
    if (!StartQuery())
        m_btnQuery.EnableWindow(TRUE);
}

// Takes over the caller's reference and releases the one held before. Passing the same request
// again must not release it, hence the comparison.
void CQuickQueryFrame::SetCurrentRequest(ITSRequest* request) {
    if (m_request && m_request != request)
        m_request->Release();
    m_request = request;
}

// Takes over the request in every case: it is released on each failure and kept as the current one
// on success, so the caller must not release it afterwards.
BOOL CQuickQueryFrame::StartRequest(ITSObject* object, ITSRequest* request) {
    CDealMgr* mgr = DealMgr();
    VTP_ACCOUNT_INFO block = EmptyAccount();
    if (!mgr || !object || !request || !m_selected ||
        !mgr->BuildRequestAccInfo(object, &block, m_selected->tradeId, m_selected->tradeKey, '5', -1) ||
        request->SetAccountInfo(&block) < 0) {
        if (request)
            request->Release();
        return FALSE;
    }
    // The answer arrives as a kMsgAnswer message to this window. Its lParam carries the frame's
    // address, which WindowProc compares with its own.
    const VTP_NOTIFYPARAM notify{m_hWnd, kMsgAnswer, reinterpret_cast<LPARAM>(this)};
    if (request->Call(&notify) < 0) {
        request->Release();
        return FALSE;
    }
    // Stored only after the call has succeeded, so a request that failed to start does not replace
    // the current one.
    SetCurrentRequest(request);
    return TRUE;
}

// Gives the date as one number, year first: 7 March 2025 has tm_year 125 and tm_mon 2, which makes
// 2025 * 10000 + 3 * 100 + 7 = 20250307. With no service id, a failed lookup or no date in the
// record, the current time is used.
int CQuickQueryFrame::TradeDate(const CString& tsid, int dateType) {
    QVS_TDATE date{};
    // The date record's time value: the local midnight of the trading date.
    time_t when = std::time(nullptr);
    if (!tsid.IsEmpty() && QVSGetTDate(tsid, dateType, &date) && date.Date > 0)
        when = static_cast<time_t>(date.Date);
    struct tm t {};
    localtime_r(&when, &t);
    return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
}

const char* CQuickQueryFrame::QuotePoolName() { return "TradeQueryPool"; }

// The window's own handle goes along so that OnRequery can ignore an announcement made by the same
// window.
void CQuickQueryFrame::AnnounceRequery(int marketCode) {
    if (CStockMgr2* mgr = StockMgr())
        if (HWND target = mgr->GetSafeHwnd())
            ::PostMessage(target, kMsgRequery, reinterpret_cast<WPARAM>(m_hWnd), marketCode);
}

void CQuickQueryFrame::OnAnswer() {
    // The old rows go before the answer is processed, so an answer that brings nothing leaves no
    // outdated rows behind.
    EmptyRows();
    ProcessAnswer();
    if (m_btnQuery.GetSafeHwnd())
        m_btnQuery.EnableWindow(TRUE);
}

// Brings the frame in line with the active service's connection. When connected, it rebuilds the
// account list and queries if allowed; otherwise it cancels what is running and clears accounts,
// rows and result.
void CQuickQueryFrame::CheckService() {
    CDealMgr* mgr = DealMgr();
    const CString tsid = ServiceId();
    const int state = mgr ? mgr->TradeConnState(tsid.IsEmpty() ? nullptr : tsid.GetString()) : 0;
    if (Connected(state)) {
        FillAccounts();
        if (QueriesOnServiceCheck())
            AutoQuery();
        return;
    }
    if (mgr)
        mgr->CancelRequest();
    CancelRunning(false);
    if (m_comboAccount.GetSafeHwnd())
        m_comboAccount.ResetContent();
    m_accounts.clear();
    m_selected = nullptr;
    // Called after the pointer is reset, so the derived class takes over the null and keeps no
    // address inside the cleared list.
    OnSelectionTaken();
    EmptyRows();
    if (m_grid && m_grid->GetSafeHwnd())
        m_grid->Populate();
    EmptyResult();
}

void CQuickQueryFrame::ApplyColours() {
    if (!m_grid || !m_grid->GetSafeHwnd() || !m_bUsePaneColours)
        return;
    if (CColorSet* scheme = GetColorSetOfWnd(this)) {
        const QvReportColors colours = ReportColoursOf(*scheme);
        m_grid->SetColors(&colours);
        m_grid->Populate();
    }
}

BOOL CQuickQueryFrame::RouteToTradePane(const COrder& order) {
    ITradeOrderEntry* host = ITradeOrderEntry::OfWnd(this);
    return host ? host->RouteOrderToTradePane(kCmdOrderFromRow, &order, -1, TRUE) : FALSE;
}

// Returns 1 for a login change that was acted on and 0 for anything ignored. The notice serves as
// a trigger only: CheckService asks for the active service's state itself.
LRESULT CQuickQueryFrame::OnSessionNotice(WPARAM wParam, LPARAM lParam) {
    if (wParam == kSessionMessage) {
        const char* block = reinterpret_cast<const char*>(lParam);
        if (!block)
            return 0;
        std::int32_t kind = 0;
        std::memcpy(&kind, block, sizeof kind);
        char text[kEventBlockSize - kEventTextOffset + 1] = {};
        std::memcpy(text, block + kEventTextOffset, kEventBlockSize - kEventTextOffset);
        if (kind != kSessionKindService || !text[0])
            return 0;
        int status = -1;
        char word[64] = {};
        // "0 ABC" and "2 ABC" pass, while "1 ABC" or a text without a leading number is ignored.
        // The name may be absent.
        if (std::sscanf(text, "%d %63s", &status, word) < 1 || (status != 0 && status != 2))
            return 0;
        // Cancelled here because CheckService itself cancels only when the active service is not
        // connected.
        if (status == 0)
            CancelRunning(false);
        CheckService();
        return 1;
    }
    if (wParam == kSessionLogin) {
        const auto* n = reinterpret_cast<const TradeLoginNotice*>(lParam);
        if (!n || !n->tsid[0])
            return 0;
        if (n->loggedIn == 0)
            CancelRunning(false);
        CheckService();
        return 1;
    }
    return 0;
}

void CQuickQueryFrame::OnRequery(HWND sender, int marketCode) {
    // A missing sender or a market code of 0 means an unconditional request, which skips the
    // filters below. AutoQuery still refuses if the window is hidden.
    if (!sender || !marketCode) {
        AutoQuery();
        return;
    }
    if (!IsWindowVisible() || sender == m_hWnd || marketCode != MarketCode())
        return;
    // When the main frame shows a screen numbered above 3, the announcement is ignored. Without a
    // main frame of this kind the query goes ahead.
    if (auto* frame = dynamic_cast<IFramePages*>(GetMainFrameOfWnd(this)))
        if (frame->GetCurrentScreen() > 3)
            return;
    AutoQuery();
}

BOOL CQuickQueryFrame::PreTranslateMessage(MSG* pMsg) {
    CKeyMsgRelay relay(GetParent());
    // The parent gets the first say on the message. Only kTranslate lets it go on to the dialog's
    // own handling.
    const int r = relay.Relay(pMsg);
    if (r != CKeyMsgRelay::kTranslate)
        return r;
    return CXTResizeDialog::PreTranslateMessage(pMsg);
}

LRESULT CQuickQueryFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: {
        // The base class lays out its part first, so that the positions set by Arrange are the
        // ones that last.
        const LRESULT r = CXTResizeDialog::WindowProc(message, wParam, lParam);
        if (wParam != SIZE_MINIMIZED)
            Arrange(LOWORD(lParam), HIWORD(lParam));
        return r;
    }
    case WM_DESTROY:
        if (CStockMgr2* mgr = StockMgr())
            mgr->RemoveNotifyWnd(m_hWnd);
        // The request is only cancelled here; its reference is released in the destructor.
        CancelRunning(false);
        if (m_grid && m_grid->GetSafeHwnd()) {
            // The rows are emptied while the grid's window still exists, as EmptyRows does nothing
            // without it. The hook for derived classes runs after the window is gone.
            EmptyRows();
            m_grid->DestroyWindow();
            OnGridDestroying();
        }
        break;
    case kMsgAnswer:
        // Only the answer of the current request counts.
        if (reinterpret_cast<CQuickQueryFrame*>(lParam) == this)
            OnAnswer();
        return 0;
    case kMsgRefresh: AutoQuery(); return 0;
    case kMsgSession: return OnSessionNotice(wParam, lParam);
    case kMsgTradeNotify:
        // A frame that does not follow trade messages answers 0. One that does answers 1, whether
        // or not AutoQuery could start a query.
        if (!FollowsTradeMessages())
            return 0;
        AutoQuery();
        return 1;
    case kMsgRequery:
        if (FollowsTradeMessages())
            OnRequery(reinterpret_cast<HWND>(wParam), static_cast<int>(lParam));
        return 0;
    case kMsgQuote: return FollowsTradeMessages() ? OnQuoteNotify(wParam, lParam) : 0;
    case kMsgColours:
        if (FollowsColourScheme())
            ApplyColours();
        return 0;
    default: break;
    }
    return CXTResizeDialog::WindowProc(message, wParam, lParam);
}

BOOL CQuickQueryFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_QUERY_BUTTON && code == BN_CLICKED) {
        OnQueryButton();
        return TRUE;
    }
    if (id == IDC_QUERY_ACCOUNT && code == CBN_SELCHANGE) {
        OnAccountSelChange();
        return TRUE;
    }
    // Button clicks and selection changes both reach the derived class through one hook that gets
    // only the id. If it declines with FALSE, the command goes on to the base class.
    if (code == BN_CLICKED && OnOwnCommand(id))
        return TRUE;
    if (code == CBN_SELCHANGE && OnOwnCommand(id))
        return TRUE;
    return CXTResizeDialog::OnCommand(wParam, lParam);
}

BOOL CQuickQueryFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->idFrom == IDC_QUERY_GRID && static_cast<int>(hdr->code) == XTP_NM_REPORT_HYPERLINK) {
        const auto* item = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
        // A click that lacks a row, a column or a link index is dropped but still reported as
        // handled, so OnLinkClick can rely on all three.
        if (item->pRow && item->pColumn && item->nHyperlink >= 0)
            OnLinkClick(item);
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CXTResizeDialog::OnNotify(wParam, lParam, pResult);
}
