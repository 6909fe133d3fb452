// CReportViewBase: settings, services for the report window, focus pane and
// report symbols, commands and keys of the account-query report views.
#include "trade/acct/acctviewbase.h"
#include "common/frame/framesymbolentry.h"

#include "common/base/appwnd.h"
#include "common/managers/messagemanager.h"
#include "common/base/regservices.h"
#include "common/frame/framepages.h"
#include "trade/connection/accountreportframe.h"
#include "common/menu/menuconfig.h"
#include "pages/records/pageurl.h"
#include "pages/view/pagedocument.h"
#include "common/managers/managerregistry.h"
#include "common/stock/stockmgr.h"
#include "info/usersettings.h"
#include "common/base/sysparam.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "trade/acct/acctcolors.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

CQVLog& ViewLog() {
    static CQVLog log("ReportView");
    return log;
}

constexpr UINT kMsgSessionNotify = 0x46e;
constexpr int kSessionEvent = 3;
constexpr int kSessionEventConnState = 18;
constexpr int kSessionEventTextOffset = 76;
constexpr int kLastReportModule = 13;

const char* const kFocusWnd = "FocusWnd";
const char* const kLeftFocusSymbol = "LFocusSymbol";
const char* const kRightFocusSymbol = "RFocusSymbol";

void Wipe(CString& text) {
    std::string& s = text.str();
    SecureZeroMemory(s.data(), s.size());
    s.clear();
}

// Copies at most N-1 characters into a zero-filled record field.
template <std::size_t N>
void CopyField(char (&field)[N], const CString& text) {
    std::memset(field, 0, N);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(text.GetLength()), N - 1);
    std::memcpy(field, text.GetString(), n);
}

} // namespace

IMPLEMENT_DYNAMIC(CReportViewBase, CChildViewWnd)

BEGIN_MESSAGE_MAP(CReportViewBase, CChildViewWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_MESSAGE(kMsgReportColorSetChanged, OnColorSetChanged)
    ON_COMMAND_EX_RANGE(ID_REPORT_SWITCH_VIEW, ID_REPORT_NEXT_REPORT, OnReportCommand)
    ON_MESSAGE(WM_REPORT_SYMBOL, OnReportSymbol)
    ON_COMMAND(ID_REPORT_TICK_PANES, OnToggleTickPanes)
    ON_COMMAND(ID_QUERY_LOGOUT, OnQueryLogout)
    ON_UPDATE_COMMAND_UI(ID_REPORT_MENU_NEXT, OnUpdateMenuNext)
    ON_UPDATE_COMMAND_UI(ID_REPORT_MENU_SWITCH, OnUpdateMenuSwitch)
    ON_UPDATE_COMMAND_UI(ID_REPORT_MENU_PANES, OnUpdateMenuPanes)
    ON_COMMAND_RANGE(ID_REPORT_MENU_NEXT, ID_REPORT_MENU_PANES, OnReportMenuCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_REPORT_FONT_LARGER, ID_REPORT_FONT_DEFAULT, OnUpdateFontCommand)
    ON_COMMAND_RANGE(ID_REPORT_FONT_LARGER, ID_REPORT_FONT_DEFAULT, OnFontCommand)
    ON_MESSAGE(kMsgReportTickPaneClicked, OnFocusPane)
    ON_MESSAGE(kMsgSessionNotify, OnSessionNotify)
END_MESSAGE_MAP()

CReportViewBase::ModuleInfo CReportViewBase::GetModuleInfo(int moduleId) {
    switch (moduleId) {
    case 8: return {"FontSizeStkMatch", "FieldIDStkMatch", 981, 42160};
    case 9: return {"FontSizeStkStore", "FieldIDStkStore", 983, 42161};
    case 10: return {"FontSizeStkFin", "FieldIDStkFin", 985, 42162};
    case 11: return {"FontSizeFXMatch", "FieldIDFXMatch", 891, 42165};
    case 12: return {"FontSizeFXPOTOI", "FieldIDFXOPTOI", 893, 42166};
    case 13: return {"FontSizeTrans", "FieldIDTrans", 895, 42167};
    default: return {nullptr, nullptr, 0, 0};
    }
}

CReportViewBase::CReportViewBase() { m_fontSet.SetSize(15); }

CReportViewBase::~CReportViewBase() = default;

int CReportViewBase::SystemDefaultFontSize() {
    return g_pSysParam ? g_pSysParam->GetDefaultFont() : GetSystemDefaultFontSize();
}

// ---- state -----------------------------------------------------------------

int CReportViewBase::GetModuleId() const {
    if (IPageDocument* doc = GetDocument())
        return std::atoi(doc->GetPageUrl().GetAddress().GetString());
    return m_moduleId;
}

CWnd* CReportViewBase::GetMainFrame() const {
    CWnd* main = GetMainFrameOfWnd(const_cast<CReportViewBase*>(this));
    return IsMainFrameWnd(main) ? main : nullptr;
}

BOOL CReportViewBase::IsQueryLoggedIn() const {
    auto* frame = dynamic_cast<IAccountReportFrame*>(GetMainFrame());
    return frame && frame->GetQueryLoginFlag() ? TRUE : FALSE;
}

BOOL CReportViewBase::AreTickPanesOn() const {
    auto* frame = dynamic_cast<IAccountReportFrame*>(GetMainFrame());
    return frame && frame->GetReportTickPane() ? TRUE : FALSE;
}

// ---- settings --------------------------------------------------------------

void CReportViewBase::InitSettings() {
    auto* frame = dynamic_cast<IAccountReportFrame*>(GetMainFrame());
    const int number = frame ? frame->GetFrameNumber() : 0;
    m_registry.Close();
    m_registry.Init(MakeFrameRegistryPath(number, FALSE));
    m_fontSet.SetSize(LoadFontSize());
}

int CReportViewBase::LoadFontSize() {
    const int fallback = SystemDefaultFontSize();
    const ModuleInfo info = GetModuleInfo(GetModuleId());
    if (!info.fontSizeValue)
        return fallback;
    int size = fallback;
    if (!m_registry.Load(kSection, info.fontSizeValue, size))
        return fallback;
    // 0 stands for the system default size; a negative size is unusable
    if (size <= 0)
        return fallback;
    return size;
}

void CReportViewBase::ReadFocusPane() {
    int pane = 0;
    if (m_registry.Load(kSection, kFocusWnd, pane) && (pane == 1 || pane == 2))
        m_focusPane = pane;
}

void CReportViewBase::WriteFocusPane() { m_registry.Save(kSection, kFocusWnd, m_focusPane); }

void CReportViewBase::ApplyFocusSymbols() {
    struct Pane {
        CReportTickWnd* pane;
        const char* value;
    } panes[] = {{&m_leftPane, kLeftFocusSymbol}, {&m_rightPane, kRightFocusSymbol}};
    for (const Pane& p : panes) {
        CString symbol;
        if (!m_registry.Load(kSection, p.value, symbol) || symbol.IsEmpty() || !p.pane->GetSafeHwnd())
            continue;
        if (CTickModeData* data = p.pane->GetTickModeData(1))
            data->SetSymbol(symbol, TRUE, FALSE);
    }
}

bool CReportViewBase::LoadFieldLayout(CString& text) {
    const ModuleInfo info = GetModuleInfo(GetModuleId());
    if (!info.fieldLayoutValue)
        return false;
    CString stored;
    if (!m_registry.Load(kSection, info.fieldLayoutValue, stored))
        stored.Empty();
    text = stored;
    return !text.IsEmpty();
}

void CReportViewBase::SaveFieldLayout(const CString& text) {
    const ModuleInfo info = GetModuleInfo(GetModuleId());
    if (info.fieldLayoutValue)
        m_registry.Save(kSection, info.fieldLayoutValue, text);
}

// ---- services for the report window ----------------------------------------

bool CReportViewBase::GetAccountIdentity(CString& userId, CString& account, CString& queryId,
                                         CString& queryPassword, int kind) {
    auto* frame = dynamic_cast<IAccountReportFrame*>(GetMainFrame());
    if (!frame || !g_pStockMgr)
        return false;
    frame->GetQueryLogin(queryId, queryPassword);
    if (g_pStockMgr->IsLogin())
        g_pStockMgr->GetQueryAccount(account, userId, kind, TRUE);
    return true;
}

bool CReportViewBase::RegisterNoticeKey(int kind) {
    CString userId, account, queryId, password;
    GetAccountIdentity(userId, account, queryId, password, kind);
    Wipe(password);
    if (account.IsEmpty() || queryId.IsEmpty())
        return false;
    IMessageManager* msg = GetMessageMgr();
    return msg && msg->AddMsgRef(account, queryId, 0);
}

bool CReportViewBase::UnregisterNoticeKey(int kind) {
    if (!IsQueryLoggedIn())
        return false;
    CString userId, account, queryId, password;
    GetAccountIdentity(userId, account, queryId, password, kind);
    Wipe(password);
    if (account.IsEmpty() || queryId.IsEmpty())
        return false;
    if (IMessageManager* msg = GetMessageMgr())
        msg->ReleaseMsgRef(account, queryId);
    return true;
}

void CReportViewBase::GetFontFaces(CString& textFace, CString& digitFace) const {
    if (g_pSysParam) {
        g_pSysParam->GetDefaultFontFaces(textFace, digitFace);
    } else {
        textFace.Empty();
        digitFace.Empty();
    }
}

int CReportViewBase::ShowQueryError(int failureKind, int status) {
    switch (failureKind) {
    case 1: ShowMessageId(this, 50276); break;
    case 2: ShowMessageId(this, 50308); break;
    case 5: ShowMessageId(this, 50304); break;
    default: break;
    }
    UINT text = 0;
    switch (status) {
    case 7: text = 50300; break;
    case 8: text = 50301; break;
    case 9: text = 50302; break;
    case 10: text = 57604; break;
    case 12: text = 50303; break;
    default: return 1;
    }
    ShowMessageId(this, text);
    return 0;
}

void CReportViewBase::OpenServicePage() {
    CString userId, branch, queryId, password;
    if (!GetAccountIdentity(userId, branch, queryId, password, 0))
        return;
    Wipe(password);
    CUserSettings* settings = GetUserSettingStore();
    const CString login = settings ? settings->Name() : CString();
    SecureZeroMemory(&m_servicePage, sizeof m_servicePage);
    CopyField(m_servicePage.userId, userId);
    CopyField(m_servicePage.branch, branch);
    CopyField(m_servicePage.queryId, queryId);
    CopyField(m_servicePage.loginName, login);
    m_servicePage.page = GetModuleInfo(GetModuleId()).servicePage;
    if (!TOROpenPage(&m_servicePage))
        ViewLog().Write(8, "TOROpenPage Fail! \n");
}

// ---- the view's slots ------------------------------------------------------

void CReportViewBase::SwitchReportView() {}
void CReportViewBase::RecalcLayout() {}
void CReportViewBase::ShowPasswordPanel() {}
void CReportViewBase::ClearReport() {}
void CReportViewBase::Requery() {}
void CReportViewBase::RelayFontCommand(UINT) {}
CString CReportViewBase::GetTitle() { return CString(); }

bool CReportViewBase::GetCurrentSymbol(CString& text) {
    text.Empty();
    return false;
}

BOOL CReportViewBase::GetSelectionText(CString& strText, BOOL) { return GetCurrentSymbol(strText) ? TRUE : FALSE; }

BOOL CReportViewBase::CanTypeSymbol(BOOL) { return IsQueryLoggedIn(); }

bool CReportViewBase::GetRightPaneSymbol(CString& text) {
    text.Empty();
    if (CTickModeData* data = m_rightPane.GetTickModeData(1))
        data->GetSymbol(text);
    return !text.IsEmpty();
}

void CReportViewBase::ClearPasswordPanel(bool forget) {
    if (!m_panel.GetSafeHwnd()) {
        // without a window the panel cannot reach the frame: forget here
        if (forget)
            if (auto* frame = dynamic_cast<IAccountReportFrame*>(GetMainFrame()))
                frame->SetQueryLogin("", "");
        return;
    }
    if (forget)
        m_panel.ClearAll();
    else
        m_panel.ClearTexts();
}

void CReportViewBase::ShowSymbolInPane(WPARAM symbolText, LPARAM extra) {
    if (m_rightPane.GetSafeHwnd() && m_rightPane.IsWindowVisible()) {
        CReportTickWnd& pane = m_focusPane == 1 ? static_cast<CReportTickWnd&>(m_leftPane) : m_rightPane;
        if (pane.GetSafeHwnd())
            pane.SendMessage(WM_REPORT_SYMBOL, symbolText, extra);
        return;
    }
    // With the panes hidden the main frame keeps the symbol as the report's
    // and shows it on the quote screen (work mode 0, plain symbol action).
    if (CWnd* frame = GetMainFrame()) {
        const CString symbol = reinterpret_cast<LPCSTR>(symbolText);
        dynamic_cast<IAccountReportFrame*>(frame)->SetReportSymbol(symbol);
        dynamic_cast<IFrameSymbolEntry*>(frame)->ShowScreenWithSymbol(0, 0, symbol);
    }
}

// ---- initial update --------------------------------------------------------

void CReportViewBase::OnInitialUpdate() {
    OpenServicePage();
    InitSettings();
    ReadFocusPane();
    ApplyFocusSymbols();
    if (m_panel.GetSafeHwnd())
        m_panel.SetTitle(GetTitle());
    if (IsQueryLoggedIn()) {
        if (m_leftPane.GetSafeHwnd())
            m_leftPane.InitialUpdate();
        if (m_rightPane.GetSafeHwnd())
            m_rightPane.InitialUpdate();
    } else if (m_panel.GetSafeHwnd()) {
        m_panel.PostMessage(WM_QUERYPANEL_FOCUS, 0, 0);
    }
}

BOOL CReportViewBase::CreateChildren(UINT panelId, UINT leftId, UINT rightId) {
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    if (!m_panel.Create(nullptr, "", style, CRect(0, 0, 0, 0), this, panelId))
        return FALSE;
    m_panel.SetMode(0);
    if (!m_leftPane.Create(nullptr, "", style, CRect(0, 0, 0, 0), this, leftId))
        return FALSE;
    return m_rightPane.Create(nullptr, "", style, CRect(0, 0, 0, 0), this, rightId);
}

void CReportViewBase::LayoutChildren(CWnd* report, bool singleReport) {
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const bool hasReport = report && report->GetSafeHwnd();
    if (IsQueryLoggedIn()) {
        if (m_panel.GetSafeHwnd())
            m_panel.ShowWindow(SW_HIDE);
        if (hasReport)
            report->ShowWindow(SW_SHOW);
        // the frames are painted only while the panes show
        if (!singleReport) {
            m_leftFrame.SetRectEmpty();
            m_rightFrame.SetRectEmpty();
        }
        if (AreTickPanesOn()) {
            m_leftPane.ShowWindow(SW_SHOW);
            m_rightPane.ShowWindow(SW_SHOW);
            CRect reportRect(0, 0, client.Width(), client.Height() / 2);
            if (hasReport) {
                report->MoveWindow(reportRect);
                report->GetWindowRect(&reportRect);
                ScreenToClient(&reportRect);
            }
            LayoutTickPanes(client, reportRect);
        } else {
            m_leftPane.ShowWindow(SW_HIDE);
            m_rightPane.ShowWindow(SW_HIDE);
            if (hasReport)
                report->MoveWindow(client);
        }
        return;
    }
    if (hasReport)
        report->ShowWindow(SW_HIDE);
    if (m_leftPane.GetSafeHwnd())
        m_leftPane.ShowWindow(SW_HIDE);
    if (m_rightPane.GetSafeHwnd())
        m_rightPane.ShowWindow(SW_HIDE);
    if (m_panel.GetSafeHwnd()) {
        m_panel.MoveWindow(client);
        m_panel.ShowWindow(SW_SHOW);
        if (!singleReport)
            m_panel.SetFocus();
    }
}

void CReportViewBase::LayoutTickPanes(const CRect& client, const CRect& report) {
    if (client.IsRectEmpty() || report.IsRectEmpty())
        return;
    const int middle = client.left + (client.right - client.left) / 2;
    CRect left(client.left, report.bottom, middle, client.bottom);
    CRect right(middle, report.bottom, client.right, client.bottom);
    left.DeflateRect(1, 1);
    right.DeflateRect(1, 1);
    m_leftFrame = left;
    m_rightFrame = right;
    if (m_leftPane.GetSafeHwnd())
        m_leftPane.MoveWindow(left);
    if (m_rightPane.GetSafeHwnd())
        m_rightPane.MoveWindow(right);
}

// ---- login state -----------------------------------------------------------

void CReportViewBase::ToggleTickPanes() {
    if (auto* frame = dynamic_cast<IAccountReportFrame*>(GetMainFrame()))
        frame->SetReportTickPane(frame->GetReportTickPane() ? 0 : 1);
    RecalcLayout();
    if (GetSafeHwnd())
        Invalidate();
}

void CReportViewBase::Logout() {
    if (auto* frame = dynamic_cast<IAccountReportFrame*>(GetMainFrame()))
        frame->SetQueryLoginFlag(0);
    RecalcLayout();
    ShowPasswordPanel();
}

void CReportViewBase::OnQueryLogout() {
    const BOOL loggedIn = IsQueryLoggedIn();
    if (loggedIn)
        ClearReport();
    ShowPasswordPanel();
    ClearPasswordPanel(false);
    if (loggedIn) {
        Logout();
    } else if (auto* frame = dynamic_cast<IAccountReportFrame*>(GetMainFrame())) {
        frame->SetQueryLogin("", "");
        OpenFirstReport();
    }
}

void CReportViewBase::OpenFirstReport() {
    auto* frame = dynamic_cast<IFramePages*>(GetMainFrame());
    if (!frame)
        return;
    CString address;
    if (frame->LookupMapText(frame->GetReportMapId(), address) && !address.IsEmpty())
        frame->ExecuteUrl(address, 0);
}

int CReportViewBase::NextModuleId(const std::vector<UINT>& list, int current) {
    if (list.empty())
        return current;
    int next = current;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (static_cast<int>(list[i]) != current)
            continue;
        next = static_cast<int>(i + 1 < list.size() ? list[i + 1] : list.front());
        break;
    }
    if (next > static_cast<int>(list.back()) || next > kLastReportModule)
        next = static_cast<int>(list.front());
    return next;
}

void CReportViewBase::OpenNextReport() {
    IPageDocument* doc = GetDocument();
    if (!doc)
        return;
    const CPageUrl url = doc->GetPageUrl();
    const int current = std::atoi(url.GetAddress().GetString());
    auto* frame = dynamic_cast<IFramePages*>(GetMainFrame());
    if (!frame)
        return;
    std::vector<UINT> list;
    if (CMenuConfig* config = GetMenuConfig())
        config->CollectMenuPageNumbers(frame->GetReportMapId(), list);
    CString address;
    // the scheme of the document's own address; module addresses of the
    // report views carry no symbol, so nothing is appended to them
    CString scheme = GetUrlSchemeText(url.GetKind());
    if (scheme.IsEmpty())
        scheme = GetUrlSchemeText(URL_MODULE);
    address.Format("%s://%d", scheme.GetString(), NextModuleId(list, current));
    frame->ExecuteUrl(address, 0);
}

// ---- page parameters -------------------------------------------------------

void CReportViewBase::SplitParameters(const CString& text, CStringArray& out) {
    out.RemoveAll();
    const std::string& s = text.str();
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t end = s.find(',', start);
        if (end == std::string::npos)
            end = s.size();
        if (end > start)
            out.Add(CString(s.substr(start, end - start).c_str()));
        start = end + 1;
    }
}

BOOL CReportViewBase::TakePageParameters() {
    m_pageParameters.RemoveAll();
    IPageDocument* doc = GetDocument();
    if (!doc)
        return FALSE;
    CPageUrl url = doc->GetPageUrl();
    if (!StripPageParameters(url, m_pageParameters))
        return FALSE;
    doc->RestoreAddress(url, doc->GetModifiedLevel());
    return TRUE;
}

BOOL CReportViewBase::StripPageParameters(CPageUrl& url, CStringArray& parameters) {
    parameters.RemoveAll();
    const CString query = url.GetQuery();
    if (query.IsEmpty())
        return FALSE;
    CPageUrl stripped = url;
    if (stripped.Set(url.GetKind(), url.GetAddress()))
        url = stripped;
    SplitParameters(query, parameters);
    return TRUE;
}

void CReportViewBase::LoginFromParameters() {
    if (m_pageParameters.GetSize() == 0)
        return;
    const CString requested = m_pageParameters.GetAt(0);
    auto* frame = dynamic_cast<IAccountReportFrame*>(GetMainFrame());
    CString heldId, heldPassword;
    if (frame)
        frame->GetQueryLogin(heldId, heldPassword);
    // An address names a query id, it proves nothing: only an id the frame
    // already holds verified opens the report without the password.
    const bool verified = frame && !heldId.IsEmpty() && !heldPassword.IsEmpty() &&
                          heldId == CQueryPasswordPanel::NormalizeQueryId(requested);
    Wipe(heldPassword);
    if (!verified) {
        ClearPasswordPanel(true);
        if (frame)
            frame->SetQueryLoginFlag(0);
        if (m_panel.GetSafeHwnd())
            m_panel.SetQueryId(requested);
        RecalcLayout();
        ShowPasswordPanel();
        return;
    }
    ClearPasswordPanel(false);
    frame->SetQueryLoginFlag(1);
    if (m_leftPane.GetSafeHwnd())
        m_leftPane.InitialUpdate();
    if (m_rightPane.GetSafeHwnd())
        m_rightPane.InitialUpdate();
    RecalcLayout();
    OpenServicePage();
}

// ---- keys ------------------------------------------------------------------

BOOL CReportViewBase::PreTranslateMessage(MSG* pMsg) {
    // Characters typed into the password panel are the panel's: a password
    // may hold any of the view's keys.
    const bool inPanel = m_panel.GetSafeHwnd() && pMsg->hwnd &&
                         (pMsg->hwnd == m_panel.GetSafeHwnd() || ::IsChild(m_panel.GetSafeHwnd(), pMsg->hwnd));
    if (pMsg->message == WM_CHAR && !inPanel) {
        switch (pMsg->wParam) {
        case '*':
            ClearReport();
            ClearPasswordPanel(true);
            Logout();
            return TRUE;
        case '/': ToggleTickPanes(); return TRUE;
        case '+': OnReportCommand(ID_REPORT_NEXT_REPORT); return TRUE;
        case '-': OnReportCommand(ID_REPORT_SWITCH_VIEW); return TRUE;
        default: break;
        }
    }
    return CChildViewWnd::PreTranslateMessage(pMsg);
}

// ---- messages and commands -------------------------------------------------

void CReportViewBase::OnPaint() {
    CPaintDC dc(this);
    if (!IsQueryLoggedIn() || !AreTickPanesOn())
        return;
    auto* frame = dynamic_cast<IAccountReportFrame*>(GetMainFrame());
    const CMatchColorSet colors(frame ? frame->GetMatchColorSet() : 0);
    CRect client;
    GetClientRect(&client);
    CPen pen(PS_SOLID, 2, colors.GetColor(2));
    CPen* oldPen = dc.SelectObject(&pen);
    dc.MoveTo(0, client.Height() / 2);
    dc.LineTo(client.Width(), client.Height() / 2);
    dc.SelectObject(oldPen);
    CBrush focusBrush(colors.GetColor(3));
    CBrush otherBrush(colors.GetColor(2));
    CRect left = m_leftFrame, right = m_rightFrame;
    left.InflateRect(1, 1);
    right.InflateRect(1, 1);
    dc.FrameRect(&left, m_focusPane == 1 ? &focusBrush : &otherBrush);
    dc.FrameRect(&right, m_focusPane == 1 ? &otherBrush : &focusBrush);
}

void CReportViewBase::OnSize(UINT nType, int cx, int cy) {
    CChildViewWnd::OnSize(nType, cx, cy);
    RecalcLayout();
    Invalidate();
}

LRESULT CReportViewBase::OnColorSetChanged(WPARAM, LPARAM) {
    Invalidate();
    return 1;
}

BOOL CReportViewBase::OnReportCommand(UINT id) {
    if (!IsQueryLoggedIn())
        return TRUE;
    if (id == ID_REPORT_NEXT_REPORT)
        OpenNextReport();
    else if (id == ID_REPORT_SWITCH_VIEW)
        SwitchReportView();
    return TRUE;
}

bool CReportViewBase::IsReportSymbol(const CString& symbol) {
    if (!g_pStockMgr || symbol.IsEmpty())
        return false;
    long kindGroup = 0;
    int kind = 0;
    if (!g_pStockMgr->LookUpSymbolGetValue(111, symbol, "", &kindGroup) ||
        !g_pStockMgr->LookUpSymbolGetInt(110, symbol, "", &kind))
        return false;
    return IsReportSymbolKind(kind, kindGroup);
}

bool CReportViewBase::IsReportSymbolKind(int kind, long kindGroup) {
    if ((kind >= 1 && kind <= 3) || (kind >= 5 && kind <= 12))
        return true;
    return kind == 4 && kindGroup != 1 && kindGroup != 2;
}

LRESULT CReportViewBase::OnReportSymbol(WPARAM wParam, LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(wParam);
    if (!text || !*text || !IsQueryLoggedIn())
        return 0;
    const CString symbol(text);
    if (!IsReportSymbol(symbol))
        return 0;
    m_registry.Save(kSection, m_focusPane == 1 ? kLeftFocusSymbol : kRightFocusSymbol, symbol);
    ShowSymbolInPane(wParam, lParam);
    return 0;
}

void CReportViewBase::OnToggleTickPanes() { ToggleTickPanes(); }

void CReportViewBase::OnUpdateMenuNext(CCmdUI* pCmdUI) { pCmdUI->Enable(IsQueryLoggedIn()); }

void CReportViewBase::OnUpdateMenuSwitch(CCmdUI* pCmdUI) {
    pCmdUI->Enable(FALSE);
    const int module = GetModuleId();
    if (IsQueryLoggedIn() && (module == 8 || module == 12))
        pCmdUI->Enable(TRUE);
}

void CReportViewBase::OnUpdateMenuPanes(CCmdUI* pCmdUI) {
    if (!IsQueryLoggedIn()) {
        pCmdUI->Enable(FALSE);
        return;
    }
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(AreTickPanesOn() ? 1 : 0);
}

void CReportViewBase::OnReportMenuCommand(UINT id) {
    UINT command = 0;
    switch (id) {
    case ID_REPORT_MENU_NEXT: command = ID_REPORT_NEXT_REPORT; break;
    case ID_REPORT_MENU_SWITCH: command = ID_REPORT_SWITCH_VIEW; break;
    case ID_REPORT_MENU_PANES: command = ID_REPORT_TICK_PANES; break;
    default: return;
    }
    SendMessage(WM_COMMAND, command, 0);
}

void CReportViewBase::OnUpdateFontCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(IsQueryLoggedIn()); }

void CReportViewBase::OnFontCommand(UINT id) {
    const ModuleInfo info = GetModuleInfo(GetModuleId());
    if (id == ID_REPORT_FONT_DEFAULT) {
        m_fontSet.SetSize(SystemDefaultFontSize());
        RelayFontCommand(id);
        if (info.fontSizeValue)
            m_registry.Save(kSection, info.fontSizeValue, 0);
        return;
    }
    const BOOL changed = id == ID_REPORT_FONT_LARGER ? m_fontSet.Increase() : m_fontSet.Decrease();
    if (changed)
        RelayFontCommand(id);
    if (info.fontSizeValue)
        m_registry.Save(kSection, info.fontSizeValue, m_fontSet.GetSize());
}

LRESULT CReportViewBase::OnFocusPane(WPARAM wParam, LPARAM) {
    SetFocus();
    m_focusPane = wParam == 1 ? 1 : 2;
    WriteFocusPane();
    Invalidate();
    return 0;
}

LRESULT CReportViewBase::OnSessionNotify(WPARAM wParam, LPARAM lParam) {
    if (!GetSafeHwnd() || static_cast<int>(wParam) != kSessionEvent || !lParam)
        return 0;
    const char* block = reinterpret_cast<const char*>(lParam);
    std::int32_t type = 0;
    std::memcpy(&type, block, sizeof type);
    // the block's text field ends at the block's end
    char text[512 - kSessionEventTextOffset + 1] = {};
    std::memcpy(text, block + kSessionEventTextOffset, sizeof text - 1);
    if (type != kSessionEventConnState || !text[0])
        return 0;
    int state = 0;
    char rest[sizeof text] = {};
    if (std::sscanf(text, "%d %436s", &state, rest) < 1)
        return 0;
    if (state == 2 || state == 3)
        Requery();
    return 1;
}
