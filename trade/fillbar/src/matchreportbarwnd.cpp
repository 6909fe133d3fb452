// The fill-report bar window: subscriptions, arriving reports, the link.
#include "trade/fillbar/matchreportbarwnd.h"
#include "common/frame/framepages.h"
#include "trade/connection/accountreportframe.h"

#include "common/managers/msgsymbol.h"
#include "trade/fillbar/fillbarframe.h"
#include "common/menu/menuconfig.h"
#include "common/menu/menuconfig_text.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/featurecheck.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbars.h"
#include "trade/fillbar/matchreportbardata.h"
#include "trade/fillbar/matchreportgridwnd.h"

#include <cstdio>
#include <cstring>

// Shows arriving fill reports in a child grid and keeps the matching report streams subscribed. A
// connection event subscribes or drops the streams through SubscribeReports; a change of settings
// does so through ResubscribeOnChange. Both refresh m_msgIds, the list an arriving report is
// checked against before AddReport hands it to the grid. ResetGrid has to run before ApplySettings
// has any effect, because it sets m_ready. A double click in the grid comes back as
// WM_MATCHREPORT_OPENROW and opens the account page in the main frame.
IMPLEMENT_DYNCREATE(CMatchReportBarWnd, CWnd)

namespace {

constexpr int kFillReportFeature = 14;
constexpr int kAccountScreen = 3;
constexpr int kStockUrlType = 60;
constexpr int kFutOptUrlType = 61;
// The session event block: its type at 0, its text at 76.
constexpr size_t kEventTextOffset = 76;
// OnSessionNotify copies from the text offset up to this size, so the sender's block must be
// readable for all 512 bytes, however short its text is.
constexpr size_t kEventBlockSize = 512;
constexpr int kEventConnectionState = 18;

bool Listed(const CStringArray& list, const CString& text) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i] == text) return true;
    return false;
}

// Keeps the order of the input. Without a stock manager no account counts as selected and the
// result is empty.
CStringArray SelectedOf(const CStringArray& accounts) {
    CStringArray chosen;
    for (INT_PTR i = 0; i < accounts.GetSize(); ++i)
        if (g_pStockMgr && g_pStockMgr->IsAccountSelected(accounts[i])) chosen.Add(accounts[i]);
    return chosen;
}

} // namespace

// Format gets the account as its single argument, so a pattern with a second conversion must never
// reach it; the count check sends such patterns to FillPattern. "page?a=%s" with account "123"
// gives "page?a=123".
CString MatchReportPageUrl(const CString& pattern, const CString& account) {
    // A configured address is a printf format only when it asks for no more
    // than the account ("%%" aside); one with other percent signs (an encoded
    // character, another conversion) keeps them and gets the account in place
    // of its first "%s".
    if (menutext::CountFormatCodes(pattern, "s") < 0) return menutext::FillPattern(pattern, account);
    CString address;
    address.Format(pattern.GetString(), account.GetString());
    return address;
}

// Compares as sets, so order doesn't matter: {1, 2} against {2, 1} gives FALSE, {1, 2} against {1,
// 3} gives TRUE. The equal-size test lets one direction of lookup be enough, provided neither list
// repeats a kind.
BOOL DisTypeListsDiffer(const CUIntArray& before, const CUIntArray& after) {
    if (before.GetSize() != after.GetSize()) return TRUE;
    for (INT_PTR i = 0; i < before.GetSize(); ++i) {
        BOOL found = FALSE;
        for (INT_PTR j = 0; j < after.GetSize() && !found; ++j) found = after[j] == before[i];
        if (!found) return TRUE;
    }
    return FALSE;
}

BEGIN_MESSAGE_MAP(CMatchReportBarWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_MSG_NOTIFY, OnMsgNotify)
    ON_MESSAGE(WM_SESSION_NOTIFY, OnSessionNotify)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_COMMAND(ID_MATCHREPORTBAR_SETTING, OnBarSetting)
    ON_UPDATE_COMMAND_UI(ID_MATCHREPORTBAR_SETTING, OnUpdateBarSetting)
    ON_COMMAND(ID_MATCHREPORTBAR_SHOW, OnShowBar)
    ON_UPDATE_COMMAND_UI(ID_MATCHREPORTBAR_SHOW, OnUpdateShowBar)
    ON_MESSAGE(CMatchReportBarWnd::kColorsMessage, OnColorChange)
    ON_MESSAGE(CMatchReportBarWnd::kStyleMessage, OnColorChange)
    ON_MESSAGE(WM_MATCHREPORT_OPENROW, OnOpenRow)
    ON_WM_ENABLE()
END_MESSAGE_MAP()

CMatchReportBarWnd::CMatchReportBarWnd() = default;

// OnDestroy has normally deleted the grid and nulled the pointer by now; the delete here covers a
// bar object whose window was never destroyed that way.
CMatchReportBarWnd::~CMatchReportBarWnd() { delete m_grid; }

// Looked up anew on each call and null when the main frame doesn't implement IFillBarFrame, so
// callers must test the result. The settings are not deleted by this class.
CMatchReportBarData* CMatchReportBarWnd::FrameSettings() const {
    auto* frame = dynamic_cast<IFillBarFrame*>(GetMainFrameOfWnd(const_cast<CMatchReportBarWnd*>(this)));
    return frame ? frame->GetMatchReportBarData() : nullptr;
}

// Returning -1 would make the window's creation fail, so a grid failure still returns 0. In that
// case m_grid stays null and the bar isn't registered for notifications, which is why the other
// methods test m_grid first.
int CMatchReportBarWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    m_grid = new CMatchReportGridWnd;
    if (m_grid->Create(this, CRect(0, 0, 0, 0), CMatchReportGridWnd::kBarGridId) != 0) {
        // The bar stays, without a working grid.
        if (m_grid->m_hWnd) m_grid->DestroyWindow();
        delete m_grid;
        m_grid = nullptr;
        return 0;
    }
    if (g_pStockMgr) g_pStockMgr->AddNotifyWnd(m_hWnd);
    m_grid->SetFocus();
    m_grid->EnableWindow(TRUE);
    return 0;
}

// The handle is withdrawn from the manager first, while it still names this window. The grid's
// window goes before its object, so that its own OnDestroy still runs as a CMatchReportGridWnd.
void CMatchReportBarWnd::OnDestroy() {
    if (g_pStockMgr) g_pStockMgr->RemoveNotifyWnd(m_hWnd);
    if (m_grid) {
        if (m_grid->m_hWnd) m_grid->DestroyWindow();
        delete m_grid;
        m_grid = nullptr;
    }
    CWnd::OnDestroy();
}

void CMatchReportBarWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A minimized or empty bar leaves the grid at its last size instead of laying it out for no
    // space.
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0 || !m_grid || !m_grid->m_hWnd) return;
    m_grid->SetWindowPos(nullptr, 0, 2, cx, cy, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
}

// Opens the gate for ApplySettings, which refuses to work until the grid has its columns.
void CMatchReportBarWnd::ResetGrid() {
    if (!m_grid || !m_grid->m_hWnd) return;
    m_grid->Reset();
    m_ready = TRUE;
}

int CMatchReportBarWnd::GetRowHeight() const { return m_grid && m_grid->m_hWnd ? m_grid->GetRowHeight() : 0; }

int CMatchReportBarWnd::GetHeaderHeight() const { return m_grid && m_grid->m_hWnd ? m_grid->GetHeaderHeight() : 0; }

// Returns TRUE when the row count or a font changed, the changes that affect the bar's height or
// layout. A change of accounts or kinds alone returns FALSE, though it does resubscribe.
BOOL CMatchReportBarWnd::ApplySettings(CMatchReportBarData* settings) {
    if (!m_grid || !settings || !m_ready) return FALSE;
    CMatchReportBarData* copy = m_grid->GetBarSettings();
    if (!copy) return FALSE;
    const BOOL rowsChanged = copy->GetMatchRows() != settings->GetMatchRows();
    // Must come before the two Assign calls: they overwrite the grid's copy, and with it the old
    // accounts and kinds that have to be unsubscribed.
    ResubscribeOnChange(copy, settings);
    const BOOL fontsChanged = copy->GetFontSize() != settings->GetFontSize() ||
                              copy->GetTextFontFace() != settings->GetTextFontFace() ||
                              copy->GetDigitFontFace() != settings->GetDigitFontFace();
    // The qualified call runs the base class's Assign on the mode data; the next line runs the
    // settings class's own.
    copy->CModeData::Assign(*settings);
    copy->Assign(*settings);
    if (fontsChanged) m_grid->Relayout();
    return rowsChanged || fontsChanged;
}

// Adds one id per kind, in the order of the kinds. Without a stock manager the entries are empty
// strings.
void CMatchReportBarWnd::RebuildMessageIds(CUIntArray& kinds, BOOL loggedInOnly) {
    m_msgIds.RemoveAll();
    for (INT_PTR i = 0; i < kinds.GetSize(); ++i) {
        CString id, user;
        if (g_pStockMgr) g_pStockMgr->GetQueryAccount(id, user, static_cast<int>(kinds[i]), loggedInOnly);
        m_msgIds.Add(id);
    }
}

// The first list passed to SubscribeAccountReports holds accounts to take up, the second accounts
// to drop. Login takes up the selected accounts; logout drops every configured one, selected or
// not, so a selection changed in between leaves no stream behind.
void CMatchReportBarWnd::SubscribeReports(BOOL login) {
    CMatchReportBarData* settings = FrameSettings();
    if (!settings || !g_pStockMgr) return;
    CStringArray accounts;
    settings->GetAccounts(&accounts);
    CUIntArray kinds;
    settings->GetDisType(&kinds);
    KeepSupportedReportKinds(kinds);
    if (login) {
        const CStringArray chosen = SelectedOf(accounts);
        // With nothing selected the method ends before m_msgIds is touched.
        if (chosen.GetSize() == 0) return;
        RebuildMessageIds(kinds, TRUE);
        for (INT_PTR i = 0; i < kinds.GetSize(); ++i)
            g_pStockMgr->SubscribeAccountReports(&chosen, nullptr, static_cast<int>(kinds[i]), TRUE);
        return;
    }
    // With no ids left, IsReportForBar turns down reports that still arrive after the logout.
    m_msgIds.RemoveAll();
    for (INT_PTR i = 0; i < kinds.GetSize(); ++i)
        g_pStockMgr->SubscribeAccountReports(nullptr, &accounts, static_cast<int>(kinds[i]), FALSE);
}

// Returns TRUE when the streams were switched. Kinds are filtered before the comparison, so a
// difference in unsupported kinds alone changes nothing.
BOOL CMatchReportBarWnd::ResubscribeOnChange(CMatchReportBarData* before, CMatchReportBarData* after) {
    if (!before || !after) return FALSE;
    CUIntArray oldKinds, newKinds;
    before->GetDisType(&oldKinds);
    after->GetDisType(&newKinds);
    KeepSupportedReportKinds(oldKinds);
    KeepSupportedReportKinds(newKinds);
    CStringArray oldAccounts, newAccounts;
    before->GetAccounts(&oldAccounts);
    after->GetAccounts(&newAccounts);
    BOOL same = oldAccounts.GetSize() == newAccounts.GetSize() && !DisTypeListsDiffer(oldKinds, newKinds);
    // Accounts are compared without regard to order, so {A, B} changed to {B, A} keeps the rows
    // and the streams.
    for (INT_PTR i = 0; same && i < newAccounts.GetSize(); ++i) same = Listed(oldAccounts, newAccounts[i]);
    if (same) return FALSE;
    // The rows on show belong to the former accounts and kinds, so they go before the new streams
    // start.
    if (m_grid) {
        m_grid->Clear();
        if (m_grid->m_hWnd) m_grid->Invalidate(FALSE);
    }
    const CStringArray chosen = SelectedOf(newAccounts);
    RebuildMessageIds(newKinds, FALSE);
    if (g_pStockMgr) {
        // Old streams are dropped before new ones are taken up. In the reverse order an account
        // and kind present in both settings would end up unsubscribed.
        for (INT_PTR i = 0; i < oldKinds.GetSize(); ++i)
            g_pStockMgr->SubscribeAccountReports(nullptr, &oldAccounts, static_cast<int>(oldKinds[i]), FALSE);
        for (INT_PTR i = 0; i < newKinds.GetSize(); ++i)
            g_pStockMgr->SubscribeAccountReports(&chosen, nullptr, static_cast<int>(newKinds[i]), FALSE);
    }
    return TRUE;
}

// A report passes when its id is in m_msgIds, its account is selected in the stock manager, and
// the account is in the frame's current settings. These are the frame's settings, not the grid's
// copy.
BOOL CMatchReportBarWnd::IsReportForBar(const CString& msgId, const CString& msgKey) const {
    CMatchReportBarData* settings = FrameSettings();
    if (!settings || !g_pStockMgr || !Listed(m_msgIds, msgId) || !g_pStockMgr->IsAccountSelected(msgKey)) return FALSE;
    CStringArray accounts;
    settings->GetAccounts(&accounts);
    return Listed(accounts, msgKey);
}

void CMatchReportBarWnd::AddReport(const CMatchReportMessage& message) {
    if (!m_grid || !IsReportForBar(message.msgId, message.msgKey)) return;
    m_grid->ApplyMessage(message);
    if (m_grid->m_hWnd) m_grid->Invalidate(FALSE);
}

// Codes 1 and 4 remove the rows of an id and key, 2 and 3 add a report, 0 is just acknowledged.
// For 2 and 3 the result is 1 even when AddReport filters the report out.
LRESULT CMatchReportBarWnd::OnMsgNotify(WPARAM wParam, LPARAM lParam) {
    if (!m_grid || !m_grid->m_hWnd) return 0;
    const auto* symbol = reinterpret_cast<const CMsgSymbol*>(lParam);
    switch (wParam) {
    case 1:
    case 4: {
        if (!symbol) return 0;
        CStringArray ids, keys;
        ids.Add(symbol->m_strMsgID);
        keys.Add(symbol->m_strMsgKey);
        m_grid->RemoveByIdAndKey(ids, keys);
        m_grid->Invalidate(FALSE);
        return 1;
    }
    case 2:
    case 3:
        if (!symbol) return 0;
        AddReport(MessageOf(*symbol));
        return 1;
    case 0: return 1;
    default: return 0;
    }
}

LRESULT CMatchReportBarWnd::OnSessionNotify(WPARAM wParam, LPARAM lParam) {
    // Without a grid nothing could be shown: no streams are taken either.
    if (!m_hWnd || !m_grid || !m_grid->m_hWnd || wParam != 3 || !lParam) return 0;
    const char* block = reinterpret_cast<const char*>(lParam);
    int32_t kind = 0;
    // Copied rather than read through a cast pointer, since the block is raw bytes with no
    // promised alignment.
    std::memcpy(&kind, block, sizeof kind);
    if (kind != kEventConnectionState) return 0;
    // The text takes 512 - 76 = 436 bytes; the extra zeroed byte ends the string even if the block
    // fills them all.
    char text[kEventBlockSize - kEventTextOffset + 1] = {};
    std::memcpy(text, block + kEventTextOffset, kEventBlockSize - kEventTextOffset);
    if (!text[0]) return 0;
    int state = 0;
    char rest[64] = {};
    // The text starts with the state number: "2 abc" gives state 2. Text without a leading number,
    // or blank text (EOF, -1), is ignored.
    if (std::sscanf(text, "%d %63s", &state, rest) < 1) return 0;
    // State 2 subscribes if the feature is allowed, and state 0 drops the streams whether it is or
    // not. Other states change nothing but still return 1.
    if (state == 2 && IsFeatureAllowed(kFillReportFeature)) SubscribeReports(TRUE);
    else if (state == 0) SubscribeReports(FALSE);
    return 1;
}

LRESULT CMatchReportBarWnd::OnQuoteNotify(WPARAM wParam, LPARAM) {
    if (wParam == 1 && FrameSettings() && m_grid && m_grid->m_hWnd) {
        m_grid->Clear();
        m_grid->Invalidate(FALSE);
    }
    return 0;
}

// wParam points to a local of the grid's double-click handler, valid only while SendMessage runs,
// so the row must not be kept or posted on. TRUE is returned only once the address has been
// executed.
LRESULT CMatchReportBarWnd::OnOpenRow(WPARAM wParam, LPARAM) {
    const auto* row = reinterpret_cast<const CMatchReportOpenRow*>(wParam);
    if (!row || row->account.IsEmpty()) return FALSE;
    CWnd* main = GetMainFrameOfWnd(this);
    auto* frame = dynamic_cast<IFramePages*>(main);
    if (!frame) return 0;
    // The screen is switched before the address is looked up, so it changes even for a market code
    // that has no address.
    frame->SelectScreen(kAccountScreen, FALSE, TRUE);
    CString url;
    if (CMenuConfig* config = GetMenuConfig()) {
        switch (row->marketCode) {
        case 1:
        case 2:
        case 3:
        case 9:
            if (auto* reports = dynamic_cast<IAccountReportFrame*>(main)) reports->SetMatchPage(1);
            config->GetTypedUrl(kStockUrlType, url);
            break;
        case 5:
        case 6: config->GetTypedUrl(kFutOptUrlType, url); break;
        // Any other market code leaves url empty, and the method ends below without opening a
        // page.
        default: break;
        }
    }
    if (url.IsEmpty()) return 0;
    const CString address = MatchReportPageUrl(url, row->account);
    if (address.IsEmpty()) return 0;
    frame->ExecuteUrl(address, 0);
    main->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return TRUE;
}

void CMatchReportBarWnd::OnContextMenu(CWnd*, CPoint point) {
    // From the keyboard (menu key, Shift+F10) the menu opens at the mouse.
    if (point.x == -1 && point.y == -1) ::GetCursorPos(&point);
    CMenu menu;
    if (!menu.LoadMenu(kMenu)) return;
    // The popup belongs to menu, so it must be tracked before DestroyMenu.
    if (CMenu* popup = menu.GetSubMenu(0)) CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, this);
    menu.DestroyMenu();
}

// Posted, not sent, so the frame runs the command after this handler has returned.
void CMatchReportBarWnd::OnBarSetting() {
    if (CWnd* frame = GetMainFrameOfWnd(this)) frame->PostMessage(WM_COMMAND, ID_MATCHREPORTBAR_SETTING, 0);
}

void CMatchReportBarWnd::OnUpdateBarSetting(CCmdUI* cmd) { cmd->Enable(TRUE); }

void CMatchReportBarWnd::OnShowBar() {
    if (CWnd* frame = GetMainFrameOfWnd(this)) frame->PostMessage(WM_COMMAND, ID_MATCHREPORTBAR_SHOW, 0);
}

void CMatchReportBarWnd::OnUpdateShowBar(CCmdUI* cmd) {
    cmd->Enable(TRUE);
    cmd->SetCheck(1);
}

// Serves both the colour and the style message; the grid reads its colours afresh at each paint.
LRESULT CMatchReportBarWnd::OnColorChange(WPARAM, LPARAM) {
    if (m_grid && m_grid->m_hWnd) m_grid->ColorChange();
    return 0;
}

void CMatchReportBarWnd::OnEnable(BOOL enable) {
    // The bar stays usable while a modal dialog disables its frame.
    if (!enable && !m_enabling) {
        // EnableWindow sends WM_ENABLE again before it returns; the flag marks that nested call so
        // it can't start another round.
        m_enabling = TRUE;
        EnableWindow(TRUE);
        m_enabling = FALSE;
    }
}
