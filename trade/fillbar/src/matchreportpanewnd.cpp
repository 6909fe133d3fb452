// The fill-report pane (mode 14).
#include "trade/fillbar/matchreportpanewnd.h"
#include "common/frame/framepages.h"
#include "trade/connection/accountreportframe.h"

#include "common/managers/messagemanager.h"
#include "common/managers/msgsymbol.h"
#include "common/menu/menuconfig.h"
#include "common/base/appwnd.h"
#include "common/managers/managerregistry.h"
#include "common/paint/colorset.h"
#include "common/stock/featurecheck.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbars.h"
#include "pages/modes/matchreportmodedata.h"
#include "qvnotice/qvnotice.h"
#include "resources/strings.h"
#include "trade/fillbar/matchreportgridwnd.h"
#include "trade/fillbar/matchreportmarquee.h"
#include "trade/fillbar/matchreportsheet.h"
#include "common/base/qvcpathmgr.h"
#include "pages/records/pagesetrecord.h"
#include "qvs/qvsapi.h"
#include "zirevu/dbchecker.h"

#include <cstdio>
#include <cstring>

// Lets the framework create the pane from its runtime class, which requires the default
// constructor.
IMPLEMENT_DYNCREATE(CMatchReportPaneWnd, CPaneWnd)

namespace {

constexpr int kMode = 14;
constexpr int kFillReportFeature = 14;
constexpr UINT kTitleString = 50260;
constexpr UINT kNotLoggedIn = 57602;
constexpr UINT kNoFeature = 57603;
constexpr int kBackground = 20;
constexpr int kTitleText = 21;
constexpr int kAccountScreen = 3;
constexpr int kStockUrlType = 60;
constexpr int kFutOptUrlType = 61;
constexpr size_t kEventTextOffset = 76;
constexpr size_t kEventBlockSize = 512;
constexpr int kEventConnectionState = 18;
constexpr UINT kCmdSpeedFirst = 9221;
constexpr UINT kCmdSpeedLast = 9223;
constexpr UINT kCmdShowTitle = 9224;
constexpr UINT kCmdShowGrid = 9225;
constexpr UINT kCmdShowTicker = 9226;

// Exact, case-sensitive search. An empty list contains nothing.
bool Listed(const CStringArray& list, const CString& text) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i] == text) return true;
    return false;
}

COLORREF Colour(CWnd* wnd, int entry) {
    CColorSet* scheme = GetColorSetOfWnd(wnd);
    return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0);
}

} // namespace

// The ranged entries need consecutive ids: OnSpeed and OnShowType work out their value by
// subtracting the first id of the range, so a command inserted in between would shift the meaning
// of those after it.
BEGIN_MESSAGE_MAP(CMatchReportPaneWnd, CPaneWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(WM_SESSION_NOTIFY, OnSessionNotify)
    ON_MESSAGE(WM_MSG_NOTIFY, OnMsgNotify)
    ON_MESSAGE(0x604, OnColorChange)
    ON_MESSAGE(0x605, OnReload)
    ON_MESSAGE(WM_MATCHREPORT_PANE_OPENROW, OnOpenFillPage)
    ON_COMMAND(6115, OnSettings)
    ON_COMMAND_RANGE(6105, 6107, OnFontCommand)
    ON_UPDATE_COMMAND_UI_RANGE(6105, 6107, OnUpdateFontCommand)
    ON_COMMAND_RANGE(kCmdSpeedFirst, kCmdSpeedLast, OnSpeed)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdSpeedFirst, kCmdSpeedLast, OnUpdateSpeed)
    ON_COMMAND(kCmdShowTitle, OnToggleTitle)
    ON_UPDATE_COMMAND_UI(kCmdShowTitle, OnUpdateToggleTitle)
    ON_COMMAND_RANGE(kCmdShowGrid, kCmdShowTicker, OnShowType)
    ON_UPDATE_COMMAND_UI_RANGE(kCmdShowGrid, kCmdShowTicker, OnUpdateShowType)
END_MESSAGE_MAP()

CMatchReportPaneWnd::CMatchReportPaneWnd() = default;

// Frees the C++ objects only. Their windows are destroyed earlier, in OnDestroy, and deleting a
// null pointer is harmless if creation stopped halfway.
CMatchReportPaneWnd::~CMatchReportPaneWnd() {
    delete m_grid;
    delete m_ticker;
}

CMatchReportModeData* CMatchReportPaneWnd::GetSettings() const {
    return dynamic_cast<CMatchReportModeData*>(GetModeData(kMode));
}

// Builds both views at once, so switching between them later is just a matter of showing and
// hiding. Returning -1 makes Windows abandon the pane; what was already allocated is left to the
// destructor.
int CMatchReportPaneWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CPaneWnd::OnCreate(cs) == -1) return -1;
    m_grid = new CMatchReportPaneGridWnd;
    // The two Create calls report success differently: the grid with 0, the ticker with a nonzero
    // value.
    if (m_grid->Create(this, CRect(0, 0, 0, 0), kGridId) != 0) return -1;
    m_ticker = new CMatchReportMarqueeWnd;
    if (!m_ticker->Create(this, kTickerId)) return -1;
    // The ticker starts hidden with its thread paused. ShowActiveView starts it if the settings
    // ask for it.
    m_ticker->ShowWindow(SW_HIDE);
    m_ticker->PauseThread(TRUE);
    return 0;
}

// Drops the subscriptions while the settings and the window still exist, then destroys the child
// windows, and hands over to the base class last. The handle checks cover a creation that failed
// before both views existed.
void CMatchReportPaneWnd::OnDestroy() {
    if (CMatchReportModeData* settings = GetSettings(); settings && g_pStockMgr) {
        CStringArray accounts;
        settings->GetAccounts(&accounts);
        CUIntArray kinds;
        settings->GetDisType(&kinds);
        KeepSupportedReportKinds(kinds);
        for (INT_PTR i = 0; i < kinds.GetSize(); ++i)
            g_pStockMgr->SubscribeAccountReports(nullptr, &accounts, static_cast<int>(kinds[i]), TRUE);
    }
    if (m_grid && m_grid->m_hWnd) m_grid->DestroyWindow();
    if (m_ticker && m_ticker->m_hWnd) m_ticker->DestroyWindow();
    CPaneWnd::OnDestroy();
}

// Brings the pane to life in a fixed order: login and user name first, then the stored accounts,
// then the subscription that needs them, and finally the layout and the visible view. Without the
// feature the subscription is left out but the view still appears.
void CMatchReportPaneWnd::InitialUpdate() {
    CPaneWnd::InitialUpdate();
    if (g_pStockMgr) g_pStockMgr->GetQueryAccount(m_loginId, m_userName, 0, TRUE);
    CMatchReportModeData* settings = GetSettings();
    if (settings && IsFeatureAllowed(kFillReportFeature)) {
        // a system page keeps its accounts in the user's MatchReport.xml
        if (IsOnSystemPage()) {
            CString owner;
            CStringArray accounts;
            GetQvcPathMgr().LoadMatchReportAccounts(g_pStockMgr, owner, accounts);
            // An empty owner from the file doesn't overwrite the one in the settings, while the
            // account list is replaced in either case.
            if (!owner.IsEmpty()) settings->SetOwnerBranch(owner);
            settings->SetAccounts(&accounts);
        }
        // The login id filled in above is the default owner, which is why GetQueryAccount has to
        // run first.
        if (settings->GetOwnerBranch().IsEmpty()) settings->SetOwnerBranch(m_loginId);
        Subscribe(TRUE);
    }
    if (settings && m_grid) {
        m_grid->Reset();
        CRect client;
        GetClientRect(&client);
        Layout(client.Width(), client.Height());
        if (m_ticker) m_ticker->ApplySpeed();
        ShowActiveView();
    }
}

// Starts or stops the account reports for the kinds that KeepSupportedReportKinds leaves in the
// list. Accounts to add go in the first list of SubscribeAccountReports and accounts to drop in
// the second. m_msgIds follows along: it holds one message id per kind, and IsOwnNotice and
// OnReload depend on it.
void CMatchReportPaneWnd::Subscribe(BOOL on) {
    CMatchReportModeData* settings = GetSettings();
    if (!settings || !g_pStockMgr) return;
    CStringArray accounts;
    settings->GetAccounts(&accounts);
    CUIntArray kinds;
    settings->GetDisType(&kinds);
    KeepSupportedReportKinds(kinds);
    if (on) {
        CStringArray selected;
        for (INT_PTR i = 0; i < accounts.GetSize(); ++i)
            if (g_pStockMgr->IsAccountSelected(accounts[i])) selected.Add(accounts[i]);
        // With no selected account this returns before m_msgIds is touched, so the earlier ids
        // stay in place.
        if (selected.GetSize() == 0) return;
        m_msgIds.RemoveAll();
        // The ids are collected before the subscriptions are made, so a notice that arrives
        // straight away is already recognised by IsOwnNotice.
        for (INT_PTR i = 0; i < kinds.GetSize(); ++i) {
            CString id, user;
            g_pStockMgr->GetQueryAccount(id, user, static_cast<int>(kinds[i]), TRUE);
            m_msgIds.Add(id);
        }
        for (INT_PTR i = 0; i < kinds.GetSize(); ++i)
            g_pStockMgr->SubscribeAccountReports(&selected, nullptr, static_cast<int>(kinds[i]), TRUE);
        return;
    }
    // Switching off names all accounts in the settings, selected or not, so one that has been
    // deselected since is dropped as well. With the ids gone, late notices are no longer accepted.
    m_msgIds.RemoveAll();
    for (INT_PTR i = 0; i < kinds.GetSize(); ++i)
        g_pStockMgr->SubscribeAccountReports(nullptr, &accounts, static_cast<int>(kinds[i]), FALSE);
}

// A notice counts only if its id belongs to a subscribed kind and its key is an account that is
// both selected at present and listed in this pane's settings. Checking the id alone would let in
// fills of accounts meant for other panes.
BOOL CMatchReportPaneWnd::IsOwnNotice(const CString& msgId, const CString& msgKey) const {
    CMatchReportModeData* settings = GetSettings();
    if (!settings || !g_pStockMgr || !Listed(m_msgIds, msgId) || !g_pStockMgr->IsAccountSelected(msgKey)) return FALSE;
    CStringArray accounts;
    settings->GetAccounts(&accounts);
    return Listed(accounts, msgKey);
}

// Feeds the two views from message notices. 1 and 4 remove rows, 2 and 3 add or update them, and 0
// is acknowledged without work. The result is 1 for these codes and 0 for others or while the pane
// isn't ready. lParam must point to a CMsgSymbol that stays valid during the call.
LRESULT CMatchReportPaneWnd::OnMsgNotify(WPARAM wParam, LPARAM lParam) {
    const auto* symbol = reinterpret_cast<const CMsgSymbol*>(lParam);
    if (!IsReady() || !GetSettings() || !symbol || !m_grid || !m_grid->m_hWnd) return 0;
    switch (wParam) {
    case 1:
    case 4: {
        CStringArray ids, keys;
        ids.Add(symbol->m_strMsgID);
        keys.Add(symbol->m_strMsgKey);
        m_grid->RemoveByIdAndKey(ids, keys);
        m_grid->Invalidate(FALSE);
        // The ticker is emptied as a whole here, whereas the grid loses only the rows with this id
        // and key.
        if (m_ticker) m_ticker->Reset();
        return 1;
    }
    case 2:
    case 3:
        // A notice for someone else is ignored but still answered with 1.
        if (IsOwnNotice(symbol->m_strMsgID, symbol->m_strMsgKey)) {
            const CMatchReportMessage message = MessageOf(*symbol);
            m_grid->ApplyMessage(message);
            if (m_ticker) m_ticker->AddNotices(message, GetMatchReportSymbols());
            m_grid->Invalidate(FALSE);
        }
        return 1;
    case 0: return 1;
    default: return 0;
    }
}

// Follows the connection state: 2 or 3 subscribes, provided the feature is allowed, and 0
// unsubscribes. Other states change nothing but still count as handled. The block behind lParam
// must be at least kEventBlockSize bytes long, since the text is copied up to its end.
LRESULT CMatchReportPaneWnd::OnSessionNotify(WPARAM wParam, LPARAM lParam) {
    if (!IsReady() || wParam != 3 || !lParam) return 0;
    const char* block = reinterpret_cast<const char*>(lParam);
    int32_t kind = 0;
    // Copied rather than read through a cast pointer, so the block's alignment doesn't matter.
    std::memcpy(&kind, block, sizeof kind);
    if (kind != kEventConnectionState) return 0;
    // Room for 512 - 76 = 436 bytes plus one. The extra zero byte ends the text even when the
    // block fills its whole area.
    char text[kEventBlockSize - kEventTextOffset + 1] = {};
    std::memcpy(text, block + kEventTextOffset, kEventBlockSize - kEventTextOffset);
    if (!text[0]) return 0;
    int state = 0;
    char rest[64] = {};
    // Only the leading number is required: "3" and "3 abc" both pass, "abc" is turned away. The
    // width 63 leaves space for the terminator in rest.
    if (std::sscanf(text, "%d %63s", &state, rest) < 1) return 0;
    if ((state == 2 || state == 3) && IsFeatureAllowed(kFillReportFeature)) Subscribe(TRUE);
    else if (state == 0) Subscribe(FALSE);
    return 1;
}

// Code 1 empties the grid. The return value is 0 in every case.
LRESULT CMatchReportPaneWnd::OnQuoteNotify(WPARAM wParam, LPARAM) {
    if (IsReady() && wParam == 1 && m_grid && m_grid->m_hWnd) {
        m_grid->Clear();
        m_grid->Invalidate(FALSE);
    }
    return 0;
}

// Throws away what is buffered and asks for it again, for each pair of message id and selected
// account; 2 ids and 3 accounts make 6 pairs.
LRESULT CMatchReportPaneWnd::OnReload(WPARAM, LPARAM) {
    CMatchReportModeData* settings = GetSettings();
    if (!IsReady() || !settings || !m_grid) return 0;
    CStringArray accounts, selected;
    settings->GetAccounts(&accounts);
    for (INT_PTR i = 0; i < accounts.GetSize(); ++i)
        if (g_pStockMgr && g_pStockMgr->IsAccountSelected(accounts[i])) selected.Add(accounts[i]);
    IMessageManager* msg = GetMessageMgr();
    for (INT_PTR i = 0; i < m_msgIds.GetSize(); ++i)
        for (INT_PTR j = 0; j < selected.GetSize(); ++j) {
            VDMsgClearBuffer(m_msgIds[i], selected[j]);
            if (msg) msg->ClearMsg(m_msgIds[i], selected[j]);
        }
    // The views are emptied between the clearing and the new request. If the request came first,
    // the rows it brings could be wiped out again.
    m_grid->Clear();
    m_grid->Invalidate(FALSE);
    if (m_ticker) m_ticker->Reset();
    Invalidate(FALSE);
    // A separate pass, so that all buffers are cleared before the first update is requested.
    for (INT_PTR i = 0; i < m_msgIds.GetSize(); ++i)
        for (INT_PTR j = 0; j < selected.GetSize(); ++j) VDMsgUpdateData(m_msgIds[i], selected[j]);
    return 0;
}

// Opens the account page that goes with a row. wParam points to the row and is read during the
// call, so the sender has to keep it alive until this returns. The result is 1 only when an
// address was actually opened.
LRESULT CMatchReportPaneWnd::OnOpenFillPage(WPARAM wParam, LPARAM) {
    const auto* row = reinterpret_cast<const CMatchReportOpenRow*>(wParam);
    CWnd* main = GetMainFrameOfWnd(this);
    auto* frame = dynamic_cast<IFramePages*>(main);
    if (!row || row->account.IsEmpty() || !frame) return 0;
    // The account screen is selected before the address is known, so it stays in front even when
    // no address fits the row's market.
    frame->SelectScreen(kAccountScreen, FALSE, TRUE);
    CString url;
    if (CMenuConfig* config = GetMenuConfig()) {
        // Market codes 1, 2, 3 and 9 use the stock address, 5 and 6 the one for futures and
        // options. Other codes leave url empty and end the call below.
        switch (row->marketCode) {
        case 1:
        case 2:
        case 3:
        case 9:
            dynamic_cast<IAccountReportFrame*>(main)->SetMatchPage(1);
            config->GetTypedUrl(kStockUrlType, url);
            break;
        case 5:
        case 6: config->GetTypedUrl(kFutOptUrlType, url); break;
        default: break;
        }
    }
    if (url.IsEmpty()) return 0;
    CString address;
    // The configured address is itself the format string, so it may contain just one conversion,
    // for the account text.
    address.Format(url.GetString(), row->account.GetString());
    if (address.IsEmpty()) return 0;
    frame->ExecuteUrl(address, 0);
    main->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return 1;
}

// ---- views and layout ----

int CMatchReportPaneWnd::GetTitleHeight() {
    // Layout places the grid below this height and DrawTitle paints within it, so both must take
    // it from here. A hidden title gives 0.
    CMatchReportModeData* settings = GetSettings();
    if (!settings || !settings->GetShowTitle()) return 0;
    CFontRef* font = settings->GetLargerFont(0);
    const int h = font ? font->CalcTextSize(nullptr, CString("國")).cy : 0;
    // One and a half times the text height in whole pixels: 20 gives 30, 15 gives 22.
    return h / 2 + h;
}

// Moves only the view that is showing; the other keeps its old rectangle. Whoever changes the show
// type therefore has to call this as well.
void CMatchReportPaneWnd::Layout(int cx, int cy) {
    CMatchReportModeData* settings = GetSettings();
    if (!settings || !m_grid || !m_grid->m_hWnd) return;
    if (settings->GetShowType() == 0) {
        const int top = GetTitleHeight();
        // In a pane 20 high with a title of 30, the grid height becomes 0 instead of -10.
        m_grid->MoveWindow(0, top, cx, std::max(cy - top, 0));
    } else if (settings->GetShowType() == 1 && m_ticker && m_ticker->m_hWnd) {
        // The ticker takes the whole pane and leaves no room for the title.
        m_ticker->MoveWindow(0, 0, cx, cy);
    }
}

// Shows the view the settings name and hides the other. The ticker's thread runs only while the
// ticker is visible. Other show types change nothing.
void CMatchReportPaneWnd::ShowActiveView() {
    CMatchReportModeData* settings = GetSettings();
    if (!settings || !m_grid || !m_grid->m_hWnd || !m_ticker || !m_ticker->m_hWnd) return;
    if (settings->GetShowType() == 1) {
        if (!m_ticker->IsActive()) m_ticker->SetActive(TRUE);
        m_ticker->PauseThread(FALSE);
        m_ticker->Invalidate();
        m_grid->ShowWindow(SW_HIDE);
        m_ticker->ShowWindow(SW_SHOW);
    } else if (settings->GetShowType() == 0) {
        m_ticker->ShowWindow(SW_HIDE);
        m_ticker->PauseThread(TRUE);
        m_grid->ShowWindow(SW_SHOW);
    }
}

// While repainting is held the ticker is marked busy; on release it is invalidated so that it
// catches up.
void CMatchReportPaneWnd::HoldRepaint(BOOL hold) {
    CPaneWnd::HoldRepaint(hold);
    if (!m_ticker || !m_ticker->m_hWnd) return;
    m_ticker->SetBusy(hold);
    if (!hold) m_ticker->Invalidate();
}

// The layout goes first, because the title height depends on the font and moves the grid. After
// that the grid and the ticker measure their contents again.
void CMatchReportPaneWnd::RefreshFonts() {
    CRect client;
    GetClientRect(&client);
    Layout(client.Width(), client.Height());
    Invalidate(FALSE);
    if (m_grid && m_grid->m_hWnd) m_grid->Relayout();
    if (m_ticker && m_ticker->m_hWnd) m_ticker->RemeasureAll();
}

void CMatchReportPaneWnd::OnFontChanged() {
    if (!IsReady()) return;
    RefreshFonts();
    SetPageModified(2, 1, 0);
}

// Fills the entire client area, not just the title strip, so it also serves as the background.
// Without settings or with a title height of 0 it stops after the fill.
void CMatchReportPaneWnd::DrawTitle(CDC* dc) {
    CMatchReportModeData* settings = GetSettings();
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, Colour(this, kBackground));
    const int h = GetTitleHeight();
    if (!settings || h <= 0) return;
    CFontRef* font = settings->GetLargerFont(0);
    CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
    dc->SetTextColor(Colour(this, kTitleText));
    dc->SetBkMode(TRANSPARENT);
    CRect line(client.left + 2, client.top, client.right, client.top + h);
    dc->DrawText(CStrUtil::LoadResourceString(kTitleString), &line, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    if (old) dc->SelectObject(old);
}

void CMatchReportPaneWnd::DrawBackground(CDC* pDC) {
    if (pDC) DrawTitle(pDC);
}

// Paints the pane's contents into the given DC. The ticker paints itself through its buffer, while
// the grid prints with a scale given in percent.
void CMatchReportPaneWnd::DrawContent(CDC* pDC, int scale) {
    if (!pDC) return;
    CMatchReportModeData* settings = GetSettings();
    if (settings && settings->GetShowTitle()) DrawTitle(pDC);
    if (settings && settings->GetShowType() == 1) {
        if (m_ticker && m_ticker->m_hWnd) m_ticker->PaintBuffered(pDC);
        return;
    }
    if (!m_grid || !m_grid->m_hWnd) return;
    CRect r;
    m_grid->GetWindowRect(&r);
    ScreenToClient(&r);
    // 50 becomes 0.5, and zero or a negative value counts as full size.
    const double factor = scale > 0 ? scale / 100.0 : 1.0;
    const CPoint org = pDC->GetViewportOrg();
    // Moves the origin to the grid's place, scaled the same way: a grid 30 below the top at 50
    // percent starts 15 below. The saved origin is put back afterwards for whatever the caller
    // draws next.
    pDC->SetViewportOrg(org.x + static_cast<int>(r.left * factor), org.y + static_cast<int>(r.top * factor));
    m_grid->PrintTo(pDC, factor);
    pDC->SetViewportOrg(org);
}

// A pane without a page set counts as not being on a system page.
BOOL CMatchReportPaneWnd::IsOnSystemPage() const {
    CPageSetRecord* pages = GetPageSet();
    return pages && pages->IsSystem();
}

// Runs the checks from login to page lock before the sheet opens. The first two tell the user why
// nothing opens; missing settings or a locked page end it silently.
void CMatchReportPaneWnd::OnSettings() {
    if (!QVSIsLogin()) {
        ShowMessageId(this, kNotLoggedIn);
        return;
    }
    if (!IsFeatureAllowed(kFillReportFeature)) {
        ShowMessageId(this, kNoFeature);
        return;
    }
    CMatchReportModeData* settings = GetSettings();
    if (!settings || IsPageLocked()) return;
    CSingleDBChecker gate;
    if (!gate.Check(this)) return;
    CMatchReportModeSheet sheet(this);
    // The sheet edits a copy, so cancelling leaves the pane's settings as they were.
    sheet.GetRecord().CopyFrom(*settings);
    if (qvDoModal(&sheet, 0, 1, 0) != IDOK) return;
    if (ApplySettings(sheet.GetRecord())) Invalidate();
}

namespace {

// Compares without regard to order: the same count, and each entry of b found in a. This presumes
// that b has no duplicates.
BOOL SameSet(const CStringArray& a, const CStringArray& b) {
    if (a.GetSize() != b.GetSize()) return FALSE;
    for (INT_PTR i = 0; i < b.GetSize(); ++i)
        if (!Listed(a, b[i])) return FALSE;
    return TRUE;
}

// The same order-free comparison for report kinds; two empty lists are equal.
BOOL SameKinds(const CUIntArray& oldKinds, const CUIntArray& newKinds) {
    if (oldKinds.GetSize() != newKinds.GetSize()) return FALSE;
    for (INT_PTR i = 0; i < oldKinds.GetSize(); ++i) {
        BOOL found = FALSE;
        for (INT_PTR j = 0; j < newKinds.GetSize() && !found; ++j) found = newKinds[j] == oldKinds[i];
        if (!found) return FALSE;
    }
    return TRUE;
}

} // namespace

// Takes over the edited settings and does only the work their differences call for: view and
// speed, fonts, title, and last the subscriptions. The result is TRUE once the settings are
// copied, even when nothing differed, and FALSE without settings.
BOOL CMatchReportPaneWnd::ApplySettings(CMatchReportModeData& edited) {
    CMatchReportModeData* settings = GetSettings();
    if (!settings) return FALSE;
    SetPageModified(2, 1, 0);
    // The old values must be saved before CopyFrom overwrites them, since the comparisons below
    // need both sides.
    const int oldTitle = settings->GetShowTitle();
    const int oldType = settings->GetShowType();
    const int oldSpeed = settings->GetSpeed();
    const int oldSize = settings->GetFontSize();
    const CString oldText = settings->GetTextFontFace();
    const CString oldDigit = settings->GetDigitFontFace();
    CUIntArray oldKinds, newKinds;
    settings->GetDisType(&oldKinds);
    edited.GetDisType(&newKinds);
    KeepSupportedReportKinds(oldKinds);
    KeepSupportedReportKinds(newKinds);
    CStringArray oldAccounts, newAccounts;
    settings->GetAccounts(&oldAccounts);
    settings->CopyFrom(edited);
    edited.GetAccounts(&newAccounts);

    CRect client;
    GetClientRect(&client);
    if (settings->GetShowType() != oldType || settings->GetSpeed() != oldSpeed) {
        Layout(client.Width(), client.Height());
        ShowActiveView();
        if (settings->GetSpeed() != oldSpeed && m_ticker) m_ticker->ApplySpeed();
        RepaintViews();
    }
    if (settings->GetFontSize() != oldSize || settings->GetTextFontFace() != oldText ||
        settings->GetDigitFontFace() != oldDigit)
        RefreshFonts();
    if (settings->GetShowTitle() != oldTitle) {
        Layout(client.Width(), client.Height());
        RepaintViews();
    }
    // With the same accounts and kinds the subscriptions and the rows on display stay valid, so a
    // change of looks alone doesn't empty the views.
    if (SameSet(oldAccounts, newAccounts) && SameKinds(oldKinds, newKinds)) return TRUE;

    // The rows on display belong to the old choice of accounts or kinds and would otherwise mix
    // with the new ones.
    if (m_grid && m_grid->m_hWnd) {
        m_grid->Clear();
        m_grid->Invalidate(FALSE);
    }
    if (m_ticker) m_ticker->Reset();
    if (IsFeatureAllowed(kFillReportFeature) && g_pStockMgr) {
        CStringArray selected;
        for (INT_PTR i = 0; i < newAccounts.GetSize(); ++i)
            if (g_pStockMgr->IsAccountSelected(newAccounts[i])) selected.Add(newAccounts[i]);
        // A system page stores its accounts outside the page, where InitialUpdate reads them back.
        // Only the selected accounts are written.
        if (IsOnSystemPage()) GetQvcPathMgr().SaveMatchReportAccounts(g_pStockMgr, selected);
        m_msgIds.RemoveAll();
        for (INT_PTR i = 0; i < newKinds.GetSize(); ++i) {
            CString id, user;
            g_pStockMgr->GetQueryAccount(id, user, static_cast<int>(newKinds[i]), FALSE);
            m_msgIds.Add(id);
        }
        // Old subscriptions go before new ones are made. When {A, B} becomes {B, C}, B is dropped
        // and added again and so ends up subscribed; the other way round, the drop would come last
        // for B.
        for (INT_PTR i = 0; i < oldKinds.GetSize(); ++i)
            g_pStockMgr->SubscribeAccountReports(nullptr, &oldAccounts, static_cast<int>(oldKinds[i]), FALSE);
        for (INT_PTR i = 0; i < newKinds.GetSize(); ++i)
            g_pStockMgr->SubscribeAccountReports(&selected, nullptr, static_cast<int>(newKinds[i]), FALSE);
        RepaintViews();
    }
    return TRUE;
}

// The pane, the grid and the ticker: the pane clips its children, so each
// view is repainted on its own.
void CMatchReportPaneWnd::RepaintViews() {
    if (m_hWnd) Invalidate(FALSE);
    if (m_grid && m_grid->m_hWnd) m_grid->Invalidate(FALSE);
    if (m_ticker && m_ticker->m_hWnd) m_ticker->Invalidate();
}

// Can only withdraw permission: without the feature the answer is FALSE, otherwise the caller's
// proposal stands.
BOOL CMatchReportPaneWnd::CanOpenSettings(BOOL proposed) {
    return IsFeatureAllowed(kFillReportFeature) ? proposed : FALSE;
}

void CMatchReportPaneWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A minimised or empty pane keeps the last layout instead of squeezing its views to nothing.
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
    Layout(cx, cy);
}

BOOL CMatchReportPaneWnd::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, Colour(this, kBackground));
    // Tells Windows that the background is done, so no default erase follows.
    return TRUE;
}

BOOL CMatchReportPaneWnd::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // Ends cursor handling here, so the arrow set above isn't replaced by the default.
    return TRUE;
}

void CMatchReportPaneWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // The list hands backspace and space back to its parent: they end here
    // instead of going round between the two.
    if (key == VK_BACK || key == VK_SPACE) {
        CPaneWnd::OnKeyDown(key, repeat, flags);
        return;
    }
    // Other keys are posted to the grid, so it can be moved through while the pane has the focus.
    // Repeat count and flags aren't passed on.
    if (m_grid && m_grid->m_hWnd) m_grid->PostMessage(WM_KEYDOWN, key, 0);
}

BOOL CMatchReportPaneWnd::OnMouseWheel(UINT, short delta, CPoint) {
    // Whole notches only: a delta of 60 gives 0 and does nothing. A delta of 240 gives 2 but still
    // scrolls a single page, since just the sign is used.
    const int notches = delta / 120;
    if (m_grid && m_grid->m_hWnd && notches != 0)
        m_grid->SendMessage(WM_VSCROLL, notches > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
    return TRUE;
}

// Pane, grid and ticker are refreshed separately, because invalidating the pane doesn't repaint
// children that are clipped out of it.
LRESULT CMatchReportPaneWnd::OnColorChange(WPARAM, LPARAM) {
    if (!IsReady()) return 0;
    Invalidate(FALSE);
    if (m_grid && m_grid->m_hWnd) m_grid->ColorChange();
    if (m_ticker && m_ticker->m_hWnd) m_ticker->Invalidate();
    return 0;
}

// Builds the menu, filters it, and runs the chosen command itself. The handler for the ticker's
// right click also ends up here.
void CMatchReportPaneWnd::OnContextMenu(CWnd*, CPoint point) {
    if (!GetSettings()) return;
    ActivateInPage();
    CMenu menu;
    if (!menu.LoadMenu(kMenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    FilterContextMenu(popup);
    TrimMenuForSimpleMode(popup);
    // The menu runs its own message loop, during which the pane can be destroyed. The handle is
    // kept in a local so the check afterwards doesn't have to read a member of a deleted object.
    HWND self = m_hWnd;
    // the ticker stands still while the menu is open
    const BOOL busy = m_ticker && m_ticker->m_hWnd ? m_ticker->SetBusy(TRUE) : FALSE;
    // TPM_RETURNCMD makes the call return the chosen id instead of sending a command message,
    // hence RunMenuCommand below.
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this);
    if (!::IsWindow(self)) return;
    // Puts back the state from before the menu rather than FALSE, so a hold set by HoldRepaint
    // outlasts the menu.
    if (m_ticker && m_ticker->m_hWnd) m_ticker->SetBusy(busy);
    RunMenuCommand(chosen);
}

BOOL CMatchReportPaneWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Keeps the pane's own painting off the grid and the ticker; DrawTitle and OnEraseBkgnd fill
    // the full client area and would otherwise paint over them.
    cs.style |= WS_CLIPCHILDREN;
    return CPaneWnd::PreCreateWindow(cs);
}

// 6105 enlarges, 6106 reduces, and the remaining id of the range, 6107, resets. If the size
// doesn't change, for example at a limit, the page isn't marked as modified.
void CMatchReportPaneWnd::OnFontCommand(UINT id) {
    CMatchReportModeData* settings = GetSettings();
    if (!IsReady() || !settings) return;
    const BOOL changed = id == 6105 ? settings->IncreaseFontSize()
                         : id == 6106 ? settings->DecreaseFontSize()
                                      : settings->ResetFontSize();
    if (!changed) return;
    RefreshFonts();
    SetPageModified(2, 1, 0);
}

// Reset is available whenever there are settings; for the other two the settings decide.
void CMatchReportPaneWnd::OnUpdateFontCommand(CCmdUI* cmd) {
    CMatchReportModeData* settings = GetSettings();
    if (!settings) {
        cmd->Enable(FALSE);
        return;
    }
    if (cmd->m_nID == 6107) cmd->Enable(TRUE);
    else settings->OnUpdateFontSizeCmd(cmd);
}

void CMatchReportPaneWnd::OnToggleTitle() {
    CMatchReportModeData* settings = GetSettings();
    if (!settings) return;
    settings->SetShowTitle(settings->GetShowTitle() ? 0 : 1);
    CRect client;
    GetClientRect(&client);
    // The grid has to move before the repaint, because the title strip appears or disappears above
    // it.
    Layout(client.Width(), client.Height());
    Invalidate(FALSE);
    SetPageModified(2, 1, 0);
}

void CMatchReportPaneWnd::OnUpdateToggleTitle(CCmdUI* cmd) {
    CMatchReportModeData* settings = GetSettings();
    // The title can't be switched while the ticker shows, as the ticker covers the whole pane.
    cmd->Enable(settings != nullptr && settings->GetShowType() != 1);
    cmd->SetCheck(settings && settings->GetShowTitle() ? 1 : 0);
}

// 9225 gives type 0, the grid, and 9226 gives type 1, the ticker. The type is stored first because
// ShowActiveView and Layout both read it from the settings.
void CMatchReportPaneWnd::OnShowType(UINT id) {
    CMatchReportModeData* settings = GetSettings();
    const int type = static_cast<int>(id - kCmdShowGrid);
    if (!settings || settings->GetShowType() == type) return;
    settings->SetShowType(type);
    ShowActiveView();
    CRect client;
    GetClientRect(&client);
    Layout(client.Width(), client.Height());
    Invalidate(FALSE);
    SetPageModified(2, 1, 0);
}

void CMatchReportPaneWnd::OnUpdateShowType(CCmdUI* cmd) {
    CMatchReportModeData* settings = GetSettings();
    cmd->Enable(TRUE);
    cmd->SetCheck(settings && static_cast<int>(cmd->m_nID - kCmdShowGrid) == settings->GetShowType() ? 1 : 0);
}

// 9221 to 9223 give speeds 1 to 3, the range that ApplySpeed accepts. Choosing the current speed
// again changes nothing and doesn't mark the page.
void CMatchReportPaneWnd::OnSpeed(UINT id) {
    CMatchReportModeData* settings = GetSettings();
    const int speed = static_cast<int>(id - kCmdSpeedFirst) + 1;
    if (!settings || settings->GetSpeed() == speed) return;
    settings->SetSpeed(speed);
    if (m_ticker) m_ticker->ApplySpeed();
    SetPageModified(2, 1, 0);
}

// Speed matters only to the ticker, so in the grid view the entries are disabled and carry no
// check mark.
void CMatchReportPaneWnd::OnUpdateSpeed(CCmdUI* cmd) {
    CMatchReportModeData* settings = GetSettings();
    const BOOL enabled = settings && settings->GetShowType() != 0;
    cmd->Enable(enabled);
    cmd->SetCheck(enabled && static_cast<int>(cmd->m_nID - kCmdSpeedFirst) + 1 == settings->GetSpeed() ? 1 : 0);
}
