// CLoginTrade2Dlg: the trade login dialog (template 372).
#include "trade/connection/logintrade2dlg.h"
#include "qvs/qvsapi.h"

#include "common/base/appwnd.h"
#include "common/frame/framemgrservices.h"
#include "info/connsettingsdlg.h"
#include "common/controls/dlgbanner.h"
#include "common/managers/managerregistry.h"
#include "info/refreshdlg.h"
#include "info/usersettings.h"
#include "common/base/sysparam.h"
#include "qvlog/qvlog.h"
#include "qvtrade/autocalcmsgbox.h"
#include "qvtrade/dealmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "common/managers/sessionmanager.h"
#include "trade/connection/accountmgr.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/connection/tradesvcloginreg.h"
#include "trade/connection/tradesvcqvc2.h"
#include "trade/connection/menuhandlers.h"
#include "web/htmlmessagewnd.h"
#include "win32/picture.h"
#include "zirevu/qvcutil.h"
#include "zirevu/regconfig.h"

#include <cctype>

namespace {
CQVLog g_log("CLoginTrade2Dlg");

enum : UINT {
    IDC_CAPTION_TYPES = 1151,
    IDC_BANNER = 1152,
    IDC_MODE_NORMAL = 1179,
    IDC_MODE_SIMPLE = 1180,
    IDC_SETTLE_ALL = 1184,
    IDC_SETTLE_EACH = 1185,
    IDC_REM_ACC = 1198,
    IDC_FUTOPT_CONTINUE = 1199,
    IDC_KEEP_PASS = 1200,
    IDC_MULTI_MARKET = 1201,
    IDC_BOOKKEEPING = 1202,
    IDC_MSG_AREA = 1122,
    IDC_BRANCH_LABEL = 6531,
    IDC_BRANCH = 6532,
    IDC_PASSWORD = 6534,
    IDC_STATUS = 6535,
    IDC_AREA = 6536,
    IDC_LOGO = 6537,
    IDC_ENV_TEST = 6851,
    IDC_PROXY = 6900,
    IDC_PAGE_TAB = 6945,
    IDC_LOGIN_MESSAGE = 236,   // the broker's login notice, over 1122
    IDC_OTHER_UIDS = 1203,     // log the store's further UIDs in after the login
    IDC_BROKER_LIST = 1275,
    IDC_NOTICE_SIDE = 9610,
    IDC_NOTICE_BOTTOM = 9611,
};

enum : UINT {
    IDS_BROKER_UNREADABLE = 37059,
    IDS_WAIT_ABORTED_TEXT = 37062,
    IDS_MISSING_INPUT = 37069,
    IDS_CANCEL = 37073,
    IDS_LOGIN = 37074,
    IDS_STOP = 37075,
    IDS_SENT = 37080,
    IDS_LOGIN_FAILED = 37047,
    IDS_NO_BRANCH = 37091,
    IDS_BRANCH_UNREADABLE = 37092,
    IDS_BROKER_PAGE_TITLE = 37093,
    IDS_BALLOON_TITLE = 38981,
    IDS_BALLOON_TEXT = 38982,
    IDS_UID_LOGGED_IN = 59383,
    IDS_UID_FAILED = 59397,
    IDS_UID_REMOVED = 59398,
    IDS_UID_ADD_AGAIN = 59399,
    IDS_NO_ID = 59387,
    IDS_NO_PASSWORD = 59388,
    IDS_BAD_ID = 59403,
};

constexpr DWORD kButtonStyle = 0x1010;
constexpr int kLoginMessageNo = 10002;
constexpr UINT_PTR kFocusTimer = 2;
// Trade-login mode: how often the dialog looks at the session login it
// started after the trade login.
constexpr UINT_PTR kSessionTimer = 3;
constexpr UINT kSessionPollMs = 100;
constexpr int kIdLimit = 10;
constexpr UINT kBalloonMs = 10000;
// View settings that name the broker's notice pages (text value 2).
constexpr WORD kNoticeSideView = 20002;
constexpr WORD kNoticeBottomView = 20003;
// The notice areas and what the dialog grows by around them (pixels).
constexpr int kNoticeGap = 5;
constexpr int kNoticeSideWidth = 240;
constexpr int kNoticeBottomHeight = 100;
constexpr int kNoticeGrowWidth = 260;
constexpr int kNoticeGrowHeight = 150;
// Space under the broker list and under button 1 (pixels).
constexpr int kBrokerListGap = 6;
constexpr int kButtonsBottomGap = 6;

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

CTradeLoginSettings* Trade() {
    CUserSettings* s = GetUserSettingStore();
    return s ? &s->TradeLogin() : nullptr;
}

CString& IdOfType(CTradeLoginSettings& t, int type) {
    switch (type) {
    case 2: return t.TradeIVACNO;
    case 4: return t.TradeFOID;
    case 8: return t.TradeGenID;
    case 16: return t.TradeProID;
    default: return t.TradePID;
    }
}
} // namespace

const CLoginTrade2Dlg::IdType CLoginTrade2Dlg::kIdTypes[4] = {
    {1, 6519, 6523, 6527}, {2, 6520, 6524, 6528}, {4, 6521, 6525, 6529}, {8, 6522, 6526, 6530}};

BEGIN_MESSAGE_MAP(CLoginTrade2Dlg, CXTResizeDialog)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_MOVE()
    ON_WM_PAINT()
    ON_COMMAND_RANGE(6519, 6522, OnIdType)
    ON_COMMAND(IDC_SETTLE_ALL, OnSettleType)
    ON_COMMAND(IDC_SETTLE_EACH, OnSettleType)
    ON_COMMAND(IDC_REM_ACC, OnRememberID)
    ON_COMMAND(IDC_KEEP_PASS, OnKeepPassword)
    ON_COMMAND(IDC_MULTI_MARKET, OnMultiMarket)
    ON_COMMAND(IDC_PROXY, OnProxySettings)
    ON_COMMAND(IDC_LOGO, OnBrokerPage)
    ON_COMMAND(IDC_ENV_TEST, OnEnvTest)
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CLoginTrade2Dlg::CLoginTrade2Dlg(CMgrVT* mgr, CWnd* pParent) : CXTResizeDialog(IDD, pParent), m_pMgr(mgr) {}

CLoginTrade2Dlg::~CLoginTrade2Dlg() {
    if (m_bCounted)
        --s_nOpen;
    if (m_pConfig)
        m_pConfig->Release();
}

void CLoginTrade2Dlg::SetService(int index, ITSConfig* config) {
    m_nService = index;
    if (config)
        config->AddRef();
    if (m_pConfig)
        m_pConfig->Release();
    m_pConfig = config;
}

BOOL CLoginTrade2Dlg::IsBadLoginID(const CString& id) {
    for (int i = 0; i < id.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(id[i]);
        if (c >= 0x80 || std::ispunct(c) || std::isspace(c))
            return TRUE;
    }
    return FALSE;
}

void CLoginTrade2Dlg::DoDataExchange(CDataExchange* pDX) {
    CXTResizeDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STATUS, m_editStatus);
    DDX_Control(pDX, IDC_PASSWORD, m_editPassword);
    DDX_Control(pDX, IDC_BRANCH, m_cbBranch);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_PROXY, m_btnProxy);
    DDX_Control(pDX, IDC_ENV_TEST, m_btnEnvTest);
}

CString CLoginTrade2Dlg::GetStatusText() const {
    CString text;
    GetDlgItemText(IDC_STATUS, text);
    return text;
}

void CLoginTrade2Dlg::Report(const CString& text) { SetDlgItemText(IDC_STATUS, text); }

int CLoginTrade2Dlg::ShowTop(UINT id) { return ShowMessageStr(this, Text(id), MB_OK | MB_TOPMOST); }

BOOL CLoginTrade2Dlg::OnInitDialog() {
    // The template already holds the final rows: the banner, the mode radios
    // and 1199 stay hidden. The environment test stays offered: a customer
    // whose login does not go through looks for it here.
    CXTResizeDialog::OnInitDialog();
    ++s_nOpen;
    m_bCounted = TRUE;
    m_editPassword.SetTitle(Text(IDS_BALLOON_TITLE));
    m_editPassword.SetContent(Text(IDS_BALLOON_TEXT));
    m_editPassword.SetTimeout(kBalloonMs);
    ::SendDlgItemMessage(m_hWnd, static_cast<int>(kIdTypes[0].edit), EM_LIMITTEXT, kIdLimit, 0);
    for (CXTButton* b : {&m_btnOK, &m_btnCancel, &m_btnProxy, &m_btnEnvTest})
        b->SetXButtonStyle(kButtonStyle);
    for (UINT id : {IDC_BANNER, IDC_MODE_NORMAL, IDC_MODE_SIMPLE, IDC_FUTOPT_CONTINUE, IDC_PAGE_TAB})
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(SW_HIDE);

    SetResize(IDC_PROXY, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT);
    SetResize(IDC_ENV_TEST, SZ_TOP_LEFT, SZ_TOP_LEFT);
    SetResize(IDC_LOGO, SZ_TOP_LEFT, SZ_TOP_RIGHT);
    SetResize(IDOK, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    SetResize(IDCANCEL, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    for (UINT id : {6523u, 6524u, 6525u, 6526u, static_cast<UINT>(IDC_BRANCH), static_cast<UINT>(IDC_PASSWORD), static_cast<UINT>(IDC_AREA)})
        SetResize(id, SZ_TOP_LEFT, SZ_TOP_RIGHT);
    SetResize(IDC_STATUS, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);

    if (m_nService < 0 || !m_pConfig) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (!LoadBrokerInfo()) {
        ShowTop(IDS_BROKER_UNREADABLE);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (!SetupIdTypes()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    LoadRememberedValues();
    if (ShowLoginMessage()) {
        // The interface radios start at the mode the program is in; the end
        // of the login applies them.
        const IFrameMgrServices* frames = GetFrameMgrServices();
        CheckRadioButton(IDC_MODE_NORMAL, IDC_MODE_SIMPLE,
                         frames && frames->IsSimpleMode() ? IDC_MODE_SIMPLE : IDC_MODE_NORMAL);
        if (m_bSingleType) {
            for (const IdType& t : kIdTypes)
                if (CWnd* w = GetDlgItem(t.radio))
                    w->ShowWindow(SW_HIDE);
            if (CWnd* w = GetDlgItem(IDC_CAPTION_TYPES))
                w->ShowWindow(SW_HIDE);
        }
        // A service that lets the customer choose among several brokers shows
        // the broker list above the login rows.
        if (const std::map<CString, CString> brokers = GetBrokerListChoices(); brokers.size() > 1)
            LayoutForBrokerList(brokers);
        // Logging the further UIDs in after the login is offered when the
        // multi-account store holds some (or the customer asked for it before).
        if (CWnd* box = GetDlgItem(IDC_OTHER_UIDS)) {
            const CAccountMgr* store = GetAccountMgr();
            const CTradeLoginSettings* t = Trade();
            const BOOL asked = t && t->TradeLoginOtherUIDs != 0;
            CheckDlgButton(IDC_OTHER_UIDS, asked ? BST_CHECKED : BST_UNCHECKED);
            box->ShowWindow(asked || (store && store->GetUIDCount() > 1) ? SW_SHOW : SW_HIDE);
        }
        // The broker's notice pages, when its configuration names them.
        ShowBrokerNotices();
        BringToFront();
        SetTimer(kFocusTimer, 100, nullptr);
    }
    return FALSE;
}

void CLoginTrade2Dlg::RebaseResize() {
    Init();
    for (const Item& it : std::vector<Item>(m_items))
        UpdateControlRect(it.hWnd);
}

void CLoginTrade2Dlg::ResizeKeepingRows(int cx, int cy) {
    // The anchors would move the rows by the growth: the size changes with
    // the resizing off, and the new layout becomes its reference.
    m_bInit = FALSE;
    SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RebaseResize();
}

BOOL CLoginTrade2Dlg::GetBrokerNoticeAddresses(IActReportConfig* config, CString& side, CString& bottom) {
    side.Empty();
    bottom.Empty();
    if (!config)
        return FALSE;
    const CString sideText = config->GetViewSettingText(kNoticeSideView, 2).Trim();
    const CString bottomText = config->GetViewSettingText(kNoticeBottomView, 2).Trim();
    if (!sideText.IsEmpty())
        side = CMenuCustomHandler::ExpandAddress(sideText);
    if (!bottomText.IsEmpty())
        bottom = CMenuCustomHandler::ExpandAddress(bottomText);
    return !side.IsEmpty() || !bottom.IsEmpty();
}

BOOL CLoginTrade2Dlg::ShowBrokerNotices() {
    CDealMgr* deal = DealMgr();
    CString tsid = deal ? deal->GetActServiceTSID() : CString();
    if (tsid.IsEmpty() && m_pMgr)
        tsid = m_pMgr->GetTSID(m_nService);
    CString side, bottom;
    if (!GetBrokerNoticeAddresses(GetTradeSvcConfig(tsid), side, bottom))
        return FALSE;
    return ShowBrokerNotices(side, bottom);
}

BOOL CLoginTrade2Dlg::ShowBrokerNotices(const CString& side, const CString& bottom) {
    if (!GetSafeHwnd() || m_pNotices[0] || m_pNotices[1])
        return FALSE;
    CRect client;
    GetClientRect(&client);
    const int cw = client.Width(), ch = client.Height();
    const CRect rects[2] = {
        CRect(cw + kNoticeGap, 0, cw + kNoticeGap + kNoticeSideWidth, ch - kNoticeGap),
        CRect(0, ch + kNoticeGap, cw + kNoticeGap + kNoticeSideWidth, ch + kNoticeGap + kNoticeBottomHeight)};
    const UINT ids[2] = {IDC_NOTICE_SIDE, IDC_NOTICE_BOTTOM};
    for (int i = 0; i < 2; ++i) {
        auto area = std::make_unique<CHtmlMessageWnd>();
        if (!area->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rects[i], this, ids[i])) {
            g_log.Write(QVLOG_ERROR, "CLoginTrade2Dlg::ShowBrokerNotices() the notice area %u was not created.", ids[i]);
            continue;
        }
        m_pNotices[i] = std::move(area);
    }
    if (!m_pNotices[0] && !m_pNotices[1])
        return FALSE;
    // The dialog grows around the two areas where it stands.
    ResizeKeepingRows(cw + kNoticeGrowWidth, ch + kNoticeGrowHeight);
    if (m_pNotices[0]) {
        SetResize(IDC_NOTICE_SIDE, SZ_TOP_RIGHT, SZ_BOTTOM_RIGHT);
        if (!side.IsEmpty())
            m_pNotices[0]->SetHtmlUrl(side, "");
    }
    if (m_pNotices[1]) {
        SetResize(IDC_NOTICE_BOTTOM, SZ_BOTTOM_LEFT, SZ_BOTTOM_RIGHT);
        if (!bottom.IsEmpty())
            m_pNotices[1]->SetHtmlUrl(bottom, "");
    }
    g_log.Write(64, "CLoginTrade2Dlg::ShowBrokerNotices() Side=%s Bottom=%s", side.GetString(), bottom.GetString());
    return TRUE;
}

std::map<CString, CString> CLoginTrade2Dlg::BrokerChoices(const std::map<CString, CString>& info) {
    std::map<CString, CString> choices;
    for (const auto& [key, value] : info)
        if (key.CompareNoCase("BrokerID") != 0 && !value.IsEmpty())
            choices.emplace(key, value);
    return choices;
}

std::map<CString, CString> CLoginTrade2Dlg::GetBrokerListChoices() {
    CTradeSvcLoginRegistry& registry = GetTradeSvcLoginRegistry();
    CTradeSvcLoginEntry* first = registry.GetCount() > 0 ? registry.GetAt(0) : nullptr;
    CTradeSvcConfig* config = first ? GetTradeSvcConfig(first->ServiceID()) : nullptr;
    std::map<CString, CString> info;
    if (!config || !config->GetBrokerInfo(&info))
        return {};
    std::map<CString, CString> choices = BrokerChoices(info);
    if (choices.size() < 2)
        choices.clear();
    return choices;
}

void CLoginTrade2Dlg::LayoutForBrokerList(const std::map<CString, CString>& choices) {
    CWnd* list = GetDlgItem(IDC_BROKER_LIST);
    CWnd* area = GetDlgItem(IDC_AREA);
    if (!list || !area || list->IsWindowVisible())
        return;
    if (!m_cbBrokers.GetSafeHwnd())
        m_cbBrokers.SubclassDlgItem(IDC_BROKER_LIST, this);
    CRect place, listRect;
    area->GetWindowRect(&place);
    ScreenToClient(&place);
    list->GetWindowRect(&listRect);
    const int shift = listRect.Height() + kBrokerListGap;
    // Every row from the login area down moves under the list.
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        if (child->m_hWnd == list->m_hWnd)
            continue;
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        if (r.top < place.top)
            continue;
        child->SetWindowPos(nullptr, r.left, r.top + shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    list->SetWindowPos(nullptr, place.left, place.top, place.Width(), listRect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_cbBrokers.ResetContent();
    CString chosen;
    {
        CQvcRegMgr reg(KEY_READ);
        reg.GetProfileString("Settings", "BrokerName", chosen);
    }
    for (const auto& [key, value] : choices) {
        const int pos = m_cbBrokers.AddString(value);
        if (pos >= 0 && !chosen.IsEmpty() && key.CompareNoCase(chosen) == 0)
            m_cbBrokers.SetCurSel(pos);
    }
    list->ShowWindow(SW_SHOW);
    SetResize(IDC_BROKER_LIST, SZ_TOP_LEFT, SZ_TOP_RIGHT);
    // The buttons moved down with the rows: the window follows them.
    RebaseResize();
    FitHeightToButtons();
}

void CLoginTrade2Dlg::FitHeightToButtons() {
    CWnd* ok = GetDlgItem(IDOK);
    if (!ok)
        return;
    CRect button, client, window;
    ok->GetWindowRect(&button);
    ScreenToClient(&button);
    GetClientRect(&client);
    GetWindowRect(&window);
    const int grow = button.bottom + kButtonsBottomGap - client.bottom;
    if (grow != 0)
        ResizeKeepingRows(window.Width(), window.Height() + grow);
}

void CLoginTrade2Dlg::LoginOtherUIDs() {
    CAccountMgr* store = GetAccountMgr();
    CUserSettings* settings = GetUserSettingStore();
    CDealMgr* deal = DealMgr();
    if (!store || !settings || !m_pMgr)
        return;
    if (store->GetErrorCode() != 0 && store->GetUIDCount() > 1) {
        const CString text = Text(store->GetErrorCode());
        ShowMessageStr(this, text, MB_OK | MB_ICONEXCLAMATION);
        g_log.Write(64, "Multi Account - LoginOtherUID(): %s", text.GetString());
        return;
    }
    // The UID just logged in: the id of the login kind in use.
    CTradeLoginSettings& t = settings->TradeLogin();
    const int method = t.TradeMethod;
    const CString current =
        method == 1 || method == 2 || method == 4 || method == 8 || method == 16 ? IdOfType(t, method) : CString();
    CString tsid = deal ? deal->GetActServiceTSID() : CString();
    if (tsid.IsEmpty())
        tsid = m_pMgr->GetTSID(m_nService);
    const CString password = settings->Password();
    BOOL failed = FALSE;
    for (int i = store->GetUIDCount() - 1; i >= 0; --i) {
        const CUIDItem* item = store->GetUIDItem(i);
        if (!item)
            continue;
        const CString uid = item->GetID();
        if (uid.IsEmpty() || uid.CompareNoCase(current) == 0)
            continue;
        if (m_pMgr->HandleConnUID(tsid, uid, password, m_hWnd, 1, 0)) {
            CString text;
            text.Format("%s %s", uid.GetString(), Text(IDS_UID_LOGGED_IN).GetString());
            Report(text);
            g_log.Write(64, "Multi Account - LoginOtherUID(): %s", text.GetString());
            continue;
        }
        CString text;
        text.Format("%s %s，%s。%s", uid.GetString(), Text(IDS_UID_FAILED).GetString(),
                    Text(IDS_UID_REMOVED).GetString(), Text(IDS_UID_ADD_AGAIN).GetString());
        ShowMessageStr(this, text, MB_OK | MB_ICONEXCLAMATION);
        g_log.Write(64, "Multi Account - LoginOtherUID(): %s, %s", uid.GetString(), m_pMgr->GetLastErrorText().GetString());
        // The UID leaves the store; a default account that was one of its
        // accounts is no longer the default.
        std::vector<CString> accounts;
        for (int k = 0; k < item->GetAccCount(); ++k)
            if (const CAccItem* acc = item->GetAcc(k))
                accounts.push_back(acc->m_strID);
        store->DelUIDItem(uid);
        for (const char* kind : {"S", "F", "H"}) {
            const CString def = store->GetDefAcc(kind);
            for (const CString& acc : accounts)
                if (!def.IsEmpty() && def == acc)
                    store->SetDefAcc(kind, "");
        }
        failed = TRUE;
    }
    if (failed)
        store->Save();
}

void CLoginTrade2Dlg::BringToFront() {
    // Restored when minimised; the foreground thread's input is attached
    // while switching so that the switch is allowed.
    if (IsIconic())
        ShowWindow(SW_RESTORE);
    const HWND front = ::GetForegroundWindow();
    const DWORD frontThread = front ? ::GetWindowThreadProcessId(front, nullptr) : 0;
    const DWORD ownThread = ::GetCurrentThreadId();
    const BOOL attach = frontThread && frontThread != ownThread && ::AttachThreadInput(ownThread, frontThread, TRUE);
    SetForegroundWindow();
    BringWindowToTop();
    if (attach)
        ::AttachThreadInput(ownThread, frontThread, FALSE);
}

BOOL CLoginTrade2Dlg::LoadBrokerInfo() {
    if (UsesTradeLogin()) {
        SetWindowText(Text(57344));
    } else {
        VTP_BRANCH_INFO broker{};
        if (!m_pConfig->GetBrokerRecord(&broker) || !broker.name[0])
            return FALSE;
        CString format, caption;
        GetWindowText(format);
        caption.Format(format.Find("%s") >= 0 ? format.GetString() : "%s", broker.name);
        SetWindowText(caption);
    }
    // The broker's logo, as the service hands it out; a service without one
    // leaves the picture empty.
    const unsigned char* picture = nullptr;
    size_t pictureSize = 0;
    if (!m_hLogo && m_pConfig->GetBrokerLogoPicture(&picture, &pictureSize))
        m_hLogo = CreateBitmapFromPicture(picture, pictureSize);
    if (m_hLogo)
        ::SendDlgItemMessage(m_hWnd, static_cast<int>(IDC_LOGO), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_hLogo));
    m_cbBranch.ResetContent();
    const int count = m_pConfig->GetBranchCount();
    for (int i = 0; i < count; ++i) {
        VTP_BRANCH_INFO b{};
        if (!m_pConfig->GetBranch(i, &b) || !b.code[0])
            continue;
        CString item;
        item.Format("%s-%s", b.name, b.code);
        const int pos = m_cbBranch.AddString(item);
        m_cbBranch.SetItemData(pos, static_cast<DWORD_PTR>(i));
    }
    m_cbBranch.SetCurSel(0);
    return TRUE;
}

BOOL CLoginTrade2Dlg::SetupIdTypes() {
    const int mask = m_pConfig ? m_pConfig->GetIDTypes() : 0;
    int count = 0;
    m_nFirstType = 0;
    for (const IdType& t : kIdTypes) {
        const BOOL accepted = (mask & t.type) != 0;
        if (CWnd* w = GetDlgItem(t.radio))
            w->EnableWindow(accepted);
        if (accepted) {
            if (!m_nFirstType)
                m_nFirstType = t.type;
            ++count;
        }
    }
    if (count == 0)
        return FALSE;
    for (const IdType& t : kIdTypes)
        CheckDlgButton(t.radio, t.type == m_nFirstType ? BST_CHECKED : BST_UNCHECKED);
    ShowIdType(m_nFirstType);
    m_bSingleType = count == 1;
    return TRUE;
}

void CLoginTrade2Dlg::ShowIdType(int type) {
    for (const IdType& t : kIdTypes) {
        const BOOL on = t.type == type;
        if (CWnd* e = GetDlgItem(t.edit)) {
            e->EnableWindow(on);
            e->ShowWindow(on ? SW_SHOW : SW_HIDE);
        }
        if (CWnd* l = GetDlgItem(t.label))
            l->ShowWindow(on ? SW_SHOW : SW_HIDE);
    }
    const BOOL branch = type == 2;
    m_cbBranch.EnableWindow(branch);
    m_cbBranch.ShowWindow(branch ? SW_SHOW : SW_HIDE);
    if (CWnd* l = GetDlgItem(IDC_BRANCH_LABEL))
        l->ShowWindow(branch ? SW_SHOW : SW_HIDE);
}

int CLoginTrade2Dlg::CheckedIdType() const {
    for (const IdType& t : kIdTypes)
        if (IsDlgButtonChecked(t.radio) == BST_CHECKED)
            return t.type;
    return 0;
}

BOOL CLoginTrade2Dlg::LoadRememberedValues() {
    CTradeLoginSettings* t = Trade();
    if (!m_pConfig || !t)
        return FALSE;
    for (const IdType& type : kIdTypes)
        SetDlgItemText(type.edit, IdOfType(*t, type.type));
    if (!t->TradeRemAcc)
        SetDlgItemText(kIdTypes[0].edit, "");
    CheckDlgButton(IDC_REM_ACC, t->TradeRemAcc ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FUTOPT_CONTINUE, t->TradeFutOptContinue ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_BOOKKEEPING, t->BookKeeping ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_KEEP_PASS, t->TradeKeepPass ? BST_CHECKED : BST_UNCHECKED);
    if (t->TradeKeepPass && t->TradeRemAcc)
        if (CUserSettings* s = GetUserSettingStore())
            SetDlgItemText(IDC_PASSWORD, s->Password());
    const DWORD settle = g_pSysParam->GetSettleTypeLogin();
    CheckRadioButton(IDC_SETTLE_ALL, IDC_SETTLE_EACH, settle == 1 || settle == 10000 ? IDC_SETTLE_ALL : IDC_SETTLE_EACH);
    CheckDlgButton(IDC_MULTI_MARKET, g_pSysParam->GetUseMultiMarket() ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < m_cbBranch.GetCount(); ++i) {
        VTP_BRANCH_INFO b{};
        if (m_pConfig->GetBranch(static_cast<int>(m_cbBranch.GetItemData(i)), &b) && t->TradeBID == b.code) {
            m_cbBranch.SetCurSel(i);
            break;
        }
    }
    for (const IdType& type : kIdTypes) {
        CWnd* radio = GetDlgItem(type.radio);
        if (type.type == t->TradeMethod && radio && radio->IsWindowEnabled()) {
            for (const IdType& other : kIdTypes)
                CheckDlgButton(other.radio, other.type == type.type ? BST_CHECKED : BST_UNCHECKED);
            ShowIdType(type.type);
        }
    }
    return TRUE;
}

BOOL CLoginTrade2Dlg::ShowLoginMessage() {
    EnableLoginControls(TRUE);
    m_btnCancel.SetWindowText(Text(IDS_CANCEL));
    Report(CString());
    // The failure of an earlier login of the login service, shown once.
    if (ISessionManager* qvs = GetSessionMgr(); qvs && qvs->GetPendingLoginError() != 0) {
        Report(Text(ISessionManager::LoginErrorTextId(qvs->GetPendingLoginError())));
        qvs->SetPendingLoginError(0);
    }
    // The broker's login notice takes the place holder 1122: the page the
    // broker names, or its HTML text. Without a notice the place stays empty.
    CWnd* place = GetDlgItem(IDC_MSG_AREA);
    if (!place)
        return TRUE;
    place->ShowWindow(SW_HIDE);
    CString url, text;
    int width = 0, height = 0;
    CDealMgr* deal = DealMgr();
    const CString tsid = m_pMgr ? m_pMgr->GetTSID(m_nService) : CString();
    if (!deal || tsid.IsEmpty() || !deal->GetHtmlTextMessage(tsid, kLoginMessageNo, "LoginDBMessage", url, text, width, height))
        return TRUE;
    CRect r;
    place->GetWindowRect(&r);
    ScreenToClient(&r);
    m_pLoginMessage = std::make_unique<CHtmlMessageWnd>();
    if (!m_pLoginMessage->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r, this, IDC_LOGIN_MESSAGE)) {
        g_log.Write(QVLOG_ERROR, "The login message area was not created.");
        m_pLoginMessage.reset();
        return FALSE;
    }
    m_pLoginMessage->SetScroll(FALSE);
    if (!url.IsEmpty())
        m_pLoginMessage->SetHtmlUrl(url, "");
    else
        m_pLoginMessage->SetHtmlText(text);
    SetResize(IDC_LOGIN_MESSAGE, SZ_BOTTOM_LEFT, SZ_BOTTOM_RIGHT);
    return TRUE;
}

void CLoginTrade2Dlg::EnableLoginControls(BOOL enable) {
    m_btnOK.EnableWindow(TRUE);
    m_btnOK.SetWindowText(Text(enable ? IDS_LOGIN : IDS_STOP));
    m_btnCancel.EnableWindow(enable);
    m_btnProxy.EnableWindow(enable);
    m_btnEnvTest.EnableWindow(enable);
    if (m_pMgr)
        m_pMgr->SetTradeConnState(m_nService, enable ? 0 : 1, 0);
}

void CLoginTrade2Dlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kSessionTimer) {
        OnSessionLoginTimer();
        return;
    }
    if (nIDEvent != kFocusTimer) {
        CXTResizeDialog::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kFocusTimer);
    const int type = CheckedIdType();
    for (const IdType& t : kIdTypes) {
        if (t.type != type)
            continue;
        CString id;
        GetDlgItemText(t.edit, id);
        id.Trim();
        CWnd* target = id.IsEmpty() ? GetDlgItem(t.edit) : GetDlgItem(IDC_PASSWORD);
        if (target && target->IsWindowVisible())
            target->SetFocus();
    }
}

void CLoginTrade2Dlg::OnDestroy() {
    KillTimer(kFocusTimer);
    m_editPassword.HideBalloon();
    CXTResizeDialog::OnDestroy();
    if (m_pLoginMessage && m_pLoginMessage->GetSafeHwnd())
        m_pLoginMessage->DestroyWindow();
    m_pLoginMessage.reset();
    for (auto& notice : m_pNotices) {
        if (notice && notice->GetSafeHwnd())
            notice->DestroyWindow();
        notice.reset();
    }
    if (m_hLogo) {
        ::SendDlgItemMessage(m_hWnd, static_cast<int>(IDC_LOGO), STM_SETIMAGE, IMAGE_BITMAP, 0);
        ::DeleteObject(m_hLogo);
        m_hLogo = nullptr;
    }
}

void CLoginTrade2Dlg::OnMove(int, int) { m_editPassword.HideBalloon(); }

void CLoginTrade2Dlg::OnPaint() {
    CPaintDC dc(this);
    PaintDlgBanner(&dc, this, IDC_BANNER, kDlgBannerTradeLogin);
}

void CLoginTrade2Dlg::OnIdType(UINT nID) {
    for (const IdType& t : kIdTypes)
        if (t.radio == nID)
            ShowIdType(t.type);
}

void CLoginTrade2Dlg::OnSettleType() { SetDlgItemText(IDC_PASSWORD, ""); }

void CLoginTrade2Dlg::OnRememberID() {
    if (IsDlgButtonChecked(IDC_REM_ACC) != BST_CHECKED)
        CheckDlgButton(IDC_KEEP_PASS, BST_UNCHECKED);
}

void CLoginTrade2Dlg::OnKeepPassword() {
    if (IsDlgButtonChecked(IDC_KEEP_PASS) == BST_CHECKED)
        CheckDlgButton(IDC_REM_ACC, BST_CHECKED);
}

void CLoginTrade2Dlg::OnMultiMarket() {
    const BOOL on = IsDlgButtonChecked(IDC_MULTI_MARKET) == BST_CHECKED;
    if (on) {
        CAutoCalcMsgBox box(m_hWnd, Text(57344));
        box.SetMsgText({Text(51682), Text(51683), Text(51684)}, 0, 0, 700);
        box.DoModal();
    }
    g_pSysParam->SetUseMultiMarket(on ? 1 : 0);
}

CString CLoginTrade2Dlg::GetBrokerPageAddress() const {
    return CMenuCustomHandler::BrokerPageAddress(m_pConfig);
}

void CLoginTrade2Dlg::OnBrokerPage() {
    const CString address = GetBrokerPageAddress();
    if (address.IsEmpty()) {
        g_log.Write(64, "The service names no web page. Service=%d", m_nService);
        return;
    }
    CQvcUtil::IEBrowser(address, "", Text(IDS_BROKER_PAGE_TITLE), "", 0);
}

BOOL CLoginTrade2Dlg::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (pWnd && pWnd->GetDlgCtrlID() == static_cast<int>(IDC_LOGO) && m_hLogo) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    return CXTResizeDialog::OnSetCursor(pWnd, nHitTest, message);
}

void CLoginTrade2Dlg::OnEnvTest() {
    if (IFrameMgrServices* frames = GetFrameMgrServices())
        frames->ShowEnvTest(this);
}

void CLoginTrade2Dlg::OnProxySettings() {
    // The frame manager's settings name the login server as the test target;
    // without it the settings are edited alone.
    if (IFrameMgrServices* frames = GetFrameMgrServices())
        if (frames->EditProxySettings(this) >= 0)
            return;
    if (CUserSettings* s = GetUserSettingStore())
        CConnSettingsDlg::EditSessionSettings(this, s);
}

BOOL CLoginTrade2Dlg::PreCheck() {
    // The id of the kind that is checked (of the first accepted kind when
    // none is).
    const int type = CheckedIdType() ? CheckedIdType() : m_nFirstType;
    UINT editId = kIdTypes[0].edit;
    for (const IdType& t : kIdTypes)
        if (t.type == type)
            editId = t.edit;
    CString id, password;
    GetDlgItemText(editId, id);
    GetDlgItemText(IDC_PASSWORD, password);
    CWnd* first = GetDlgItem(editId);
    if (id.IsEmpty()) {
        if (first)
            first->SetFocus();
        ShowMessageId(this, IDS_NO_ID);
        return FALSE;
    }
    if (IsBadLoginID(id)) {
        ShowTop(IDS_BAD_ID);
        if (first)
            first->SetFocus();
        return FALSE;
    }
    if (password.IsEmpty()) {
        m_editPassword.SetFocus();
        ShowMessageId(this, IDS_NO_PASSWORD);
        return FALSE;
    }
    return TRUE;
}

BOOL CLoginTrade2Dlg::ValidateAndSave() {
    CTradeLoginSettings* t = Trade();
    const int type = CheckedIdType();
    if (!m_pConfig || !t || !type)
        return FALSE;
    t->TradeMethod = type;
    UINT editId = 0;
    for (const IdType& it : kIdTypes)
        if (it.type == type)
            editId = it.edit;
    CString id;
    GetDlgItemText(editId, id);
    id.Trim();
    if (id.IsEmpty()) {
        ShowTop(IDS_MISSING_INPUT);
        if (CWnd* w = GetDlgItem(editId))
            w->SetFocus();
        return FALSE;
    }
    g_pSysParam->SetSettleType(IsDlgButtonChecked(IDC_SETTLE_ALL) == BST_CHECKED ? 10000 : 4);
    id.MakeUpper();
    IdOfType(*t, type) = id;
    t->TradeRemAcc = IsDlgButtonChecked(IDC_REM_ACC) == BST_CHECKED;
    t->TradeFutOptContinue = IsDlgButtonChecked(IDC_FUTOPT_CONTINUE) == BST_CHECKED;
    t->TradeKeepPass = IsDlgButtonChecked(IDC_KEEP_PASS) == BST_CHECKED;
    t->BookKeeping = IsDlgButtonChecked(IDC_BOOKKEEPING) == BST_CHECKED;
    CString password;
    GetDlgItemText(IDC_PASSWORD, password);
    password.Trim();
    if (password.IsEmpty()) {
        ShowTop(IDS_MISSING_INPUT);
        m_editPassword.SetFocus();
        return FALSE;
    }
    t->TradePWD = password;
    if (type == 2) {
        const int sel = m_cbBranch.GetCurSel();
        if (sel < 0) {
            ShowTop(IDS_NO_BRANCH);
            m_cbBranch.SetFocus();
            return FALSE;
        }
        VTP_BRANCH_INFO b{};
        if (!m_pConfig->GetBranch(static_cast<int>(m_cbBranch.GetItemData(sel)), &b)) {
            ShowTop(IDS_BRANCH_UNREADABLE);
            return FALSE;
        }
        t->TradeBID = b.code;
    }
    return TRUE;
}

void CLoginTrade2Dlg::ResetPassword() {
    SetDlgItemText(IDC_PASSWORD, "");
    m_editPassword.SetFocus();
}

int CLoginTrade2Dlg::StartLogin() {
    if (!ValidateAndSave())
        return -1;
    // The choice of logging the further UIDs in, where the box is offered.
    if (CWnd* box = GetDlgItem(IDC_OTHER_UIDS); box && box->IsWindowVisible())
        if (CTradeLoginSettings* t = Trade())
            t->TradeLoginOtherUIDs = IsDlgButtonChecked(IDC_OTHER_UIDS) == BST_CHECKED ? 1 : 0;
    EnableLoginControls(FALSE);
    Report(Text(IDS_SENT));
    return m_pMgr && m_pMgr->HandleConn(m_nService, m_hWnd, 1, -1, -1) ? 1 : 0;
}

void CLoginTrade2Dlg::OnOK() {
    if (CDealMgr* deals = DealMgr())
        deals->bDelayQuery = 1;
    m_bAbort = FALSE;
    if (!PreCheck())
        return;
    if (m_pMgr && m_pMgr->TradeConnState(m_nService) != 0) {
        // A login is running: the button aborts it, and the start of the
        // program hears that it did not come through.
        if (ISessionManager* qvs = GetSessionMgr())
            qvs->SetAppInitState(3);
        m_bAbort = TRUE;
        if (m_pMgr->GetTracker().GetPendingCount() > 0) {
            m_pMgr->GetTracker().Abort(1);
        } else {
            int silent = 1;
            m_pMgr->Connect(m_nService, 0, &silent);
            Report(Text(IDS_WAIT_ABORTED_TEXT));
        }
        EnableLoginControls(TRUE);
        return;
    }
    if (m_pMgr)
        m_pMgr->ClearLastError();
    int result = StartLogin();
    if (result == 1) {
        if (UsesTradeLogin()) {
            // The trade login is the program's primary login: the session
            // login by the trade UID follows; its end decides the dialog.
            if (m_pMgr && m_pMgr->StartSessionLogin(m_nService)) {
                SetTimer(kSessionTimer, kSessionPollMs, nullptr);
                return;
            }
            result = 0;
        } else {
            FinishLogin();
            return;
        }
    }
    CString text = m_pMgr ? m_pMgr->GetLastErrorText() : CString();
    if (text.IsEmpty())
        text = Text(IDS_LOGIN_FAILED);
    Report(text);
    if (result == 0 && m_pMgr && m_pMgr->GetLoginErrorNo() != -1002 && m_pMgr->GetLoginErrorNo() != -1) {
        ShowMessageStr(this, text, MB_OK | MB_ICONEXCLAMATION);
        ResetPassword();
    }
    EnableLoginControls(TRUE);
    if (m_pMgr && m_pMgr->GetLoginCode() == 17)
        EndDialog(IDCANCEL);
}

void CLoginTrade2Dlg::OnSessionLoginTimer() {
    // The session manager sets the primary state 2 when the session login
    // succeeded; a login that ended otherwise has left the session.
    // Then the login's finishing steps run as after a trade login alone.
    if (m_pMgr && m_pMgr->TradeConnState(m_nService) == 2) {
        KillTimer(kSessionTimer);
        RefreshQuoteData();
        FinishLogin();
        return;
    }
    if (QVSIsLogin())
        return;
    KillTimer(kSessionTimer);
    CString text = QVSLastError();
    if (text.IsEmpty())
        text = Text(IDS_LOGIN_FAILED);
    Report(text);
    ShowMessageStr(this, text, MB_OK | MB_ICONEXCLAMATION);
    ResetPassword();
    EnableLoginControls(TRUE);
}

void CLoginTrade2Dlg::RefreshQuoteData() {
    // The user's reference data of the quote service are refreshed once,
    // before the login finishes, with this dialog hidden and disabled until
    // the refresh ends; the refresh reports the program's state and lets the
    // quotes connect when it ends.
    CUserSettings* settings = GetUserSettingStore();
    if (!settings || settings->DataRefreshDone != 0)
        return;
    CLoginRefreshDlg refresh(this, TRUE, TRUE);
    refresh.DoModal();
    if (!refresh.HasEnded())
        if (ISessionManager* qvs = GetSessionMgr())
            qvs->SetAppInitState(3);
}

void CLoginTrade2Dlg::FinishLogin() {
    m_btnOK.EnableWindow(FALSE);
    EndDialog(IDOK);
    if (m_pMgr)
        m_pMgr->SetTradeConnState(m_nService, 2, 0);
    // A password change the broker demands comes first (its dialog, or a new
    // login for further UIDs that must change theirs): the login's other
    // steps wait for the login after it.
    if (m_pMgr) {
        m_pMgr->CheckChangePwdAccounts(m_nService, 0, nullptr);
        if (m_pMgr->WasChangePwdDue()) {
            g_log.Write(64, "Trade login done, a password change is due. Service=%d", m_nService);
            return;
        }
    }
    // The main frame takes its steps after the login (the broker's notice).
    if (CWnd* main = GetMainFrameOfWnd(nullptr); main && main->GetSafeHwnd())
        main->PostMessage(0x5B1, 0, 0);
    // The interface the customer chose on the dialog, and the main frames'
    // steps after a login.
    if (IFrameMgrServices* frames = GetFrameMgrServices()) {
        if (IsDlgButtonChecked(IDC_MODE_NORMAL) == BST_CHECKED)
            frames->SetSimpleMode(0);
        else if (IsDlgButtonChecked(IDC_MODE_SIMPLE) == BST_CHECKED)
            frames->SetSimpleMode(1);
        frames->SendToMainFrames(0x5B1, 3, 0, FALSE);
        frames->SendToMainFrames(0x5B1, 4, 0, FALSE);
    }
    // The broker's overseas web page, signed in, for a login that has an
    // account with the web-login flag.
    if (m_pMgr)
        if (CTradeSvcQvc2* service = m_pMgr->GetService(m_nService))
            OpenOverseasWebLogin(service->ServiceID(), m_pMgr->GetServiceLoginID(m_nService));
    // The further UIDs of the multi-account store, when the customer asked.
    if (CTradeLoginSettings* t = Trade(); t && t->TradeLoginOtherUIDs) {
        if (const CAccountMgr* store = GetAccountMgr(); store && store->GetUIDCount() > 1)
            LoginOtherUIDs();
    }
    // The login service's version check.
    if (ISessionManager* qvs = GetSessionMgr())
        qvs->RequestVersionCheck();
    g_log.Write(64, "Trade login done. Service=%d", m_nService);
}
