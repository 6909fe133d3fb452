// The futures privilege query: the broker's statement in one currency.
#include "trade/reports/privilegequery.h"

#include "common/base/appwnd.h"
#include "qvtrade/dealmgr.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/mini/keymsgrelay.h"
#include "trade/connection/tradepanes.h"

#include <cstring>
#include <map>

IMPLEMENT_DYNCREATE(CHtmlPrivilegeWnd, CHtmlMessageWnd)
IMPLEMENT_DYNAMIC(CModeViewFutOptPrivilege, CQuickQueryFrame)

namespace {

constexpr WORD kCurrencyView = 5205;
constexpr int kCurrencyField = 4;
constexpr size_t kCurrencyChars = 5;

} // namespace

// ---- CHtmlPrivilegeWnd --------------------------------------------------------------------------------

void CHtmlPrivilegeWnd::SetOwnerWnd(CWnd* owner) {
    m_pOwner = owner;
    GetHtmlCtrl().SetOwnerWnd(owner);
}

BOOL CHtmlPrivilegeWnd::PreTranslateMessage(MSG* pMsg) {
    if (m_pOwner) {
        CKeyMsgRelay relay(m_pOwner);
        // The owner sees the message first. Any result but kTranslate is final; otherwise the base
        // class handles it as usual.
        const int r = relay.Relay(pMsg);
        if (r != CKeyMsgRelay::kTranslate)
            return r;
    }
    return CHtmlMessageWnd::PreTranslateMessage(pMsg);
}

LRESULT CHtmlPrivilegeWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) && m_pOwner && m_pOwner->GetSafeHwnd()) {
        // The casts through short keep the sign of coordinates left of or above the window, which
        // occur while the mouse is captured. The mask then stops a negative x from overwriting the
        // y half.
        const int x = static_cast<short>(LOWORD(lParam));
        const int y = static_cast<short>(HIWORD(lParam));
        m_pOwner->SendMessage(message, 0, static_cast<LPARAM>((y << 16) | (x & 0xFFFF)));
    }
    return CHtmlMessageWnd::WindowProc(message, wParam, lParam);
}

// ---- CFutPrivilegeQuery -------------------------------------------------------------------------------

CFutPrivilegeQuery::~CFutPrivilegeQuery() {
    if (m_pResult)
        m_pResult->Release();
}

// TRUE means that the request is under way. From StartRequest on, the request belongs to the
// frame, which also releases it on failure, so it must not be touched here afterwards.
BOOL CFutPrivilegeQuery::Start() {
    if (!m_pOwner || m_strCurrency.IsEmpty())
        return FALSE;
    CDealMgr* mgr = DealMgr();
    // The service of the main frame's active trade pane (the active service
    // where the window has no main frame).
    const CString tsid = GetMainFrameTradeTSID(m_pOwner);
    ITSObject* object = mgr ? mgr->GetTSObject(tsid.IsEmpty() ? nullptr : tsid.GetString()) : nullptr;
    if (!object)
        return FALSE;
    VTP_TFX_QUERYPrivilege_INFO info{};
    // With an empty service id TradeDate skips the trading date lookup and gives the local
    // calendar date as a number, such as 20250307.
    info.date = CQuickQueryFrame::TradeDate(CString(), 0);
    std::strncpy(info.currency, m_strCurrency.GetString(), kCurrencyChars);
    info.flag = 1;
    ITSRequest* request = nullptr;
    // The call can fail and still hand back a request, which has to be released here because
    // nobody else has it yet.
    if (!VTPRequest_TFXQueryPrivilege(object, &request, &info) || !request) {
        if (request)
            request->Release();
        return FALSE;
    }
    return m_pOwner->StartRequest(object, request);
}

BOOL CFutPrivilegeQuery::Process() {
    ITSRequest* request = m_pOwner ? m_pOwner->GetCurrentRequest() : nullptr;
    ITSResult* result = nullptr;
    if (!request || !request->GetResult(&result) || !result)
        return FALSE;
    // The previous result is dropped only once a new one has arrived. The pointer is nulled before
    // the conversion so that a failure cannot leave a released object for the destructor to
    // release again.
    if (m_pResult)
        m_pResult->Release();
    m_pResult = nullptr;
    const BOOL converted = VTPResult_TFXQueryPrivilege(result, &m_pResult) && m_pResult;
    result->Release();
    if (!converted)
        return FALSE;
    // Only a query started by the user is announced. Frames that react to the announcement run
    // AutoQuery, which sets the flag to 1, so their answers do not set off further announcements.
    if (m_nAuto == 0)
        m_pOwner->AnnounceRequery(CQuickQueryFrame::kMarketFutOpt);
    if (!m_pAccount)
        return FALSE;
    const char* html = m_pResult->GetHtmlText();
    // An answer without a text leaves the previous one in place.
    if (html && *html) {
        m_strHtml = html;
        if (m_pHtml && m_pHtml->GetSafeHwnd())
            m_pHtml->SetHtmlText(html);
    }
    return TRUE;
}

// ---- CModeViewFutOptPrivilege -------------------------------------------------------------------------

CModeViewFutOptPrivilege::CModeViewFutOptPrivilege(CWnd* parent) : CQuickQueryFrame(kTemplate, parent) {
    // The model keeps a plain pointer back to this frame, so it must not be used after the frame
    // is gone.
    m_model = std::make_shared<CFutPrivilegeQuery>(this);
}

CModeViewFutOptPrivilege::~CModeViewFutOptPrivilege() {
    // The window has to go while this class is still whole: the WM_DESTROY handler below uses
    // m_model, and from the base destructor this override would no longer be reached.
    if (GetSafeHwnd())
        DestroyWindow();
    m_model.reset();
}

BOOL CModeViewFutOptPrivilege::Create(CWnd* parent, BOOL usePaneColours) {
    // A FALSE from OnInitDialog affects only the focus and does not make the dialog's creation
    // fail, so the view's window is tested here.
    return CQuickQueryFrame::Create(parent, usePaneColours) && m_html.GetSafeHwnd() ? TRUE : FALSE;
}

BOOL CModeViewFutOptPrivilege::InitOwnControls() {
    if (!m_comboCurrency.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                                CRect(0, 0, 90, 200), this, IDC_QUERY_CURRENCY))
        return FALSE;
    m_comboCurrency.SetFont(GetFont());
    FillCurrencies();
    // The statement's view, in place of a grid.
    if (!m_html.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                       IDC_QUERY_HTML))
        return FALSE;
    return TRUE;
}

BOOL CModeViewFutOptPrivilege::InitGrid() {
    // The base frame creates its grid in any case. It is hidden here, and ResultView names the
    // HTML view so that Arrange sizes that instead.
    if (m_grid && m_grid->GetSafeHwnd())
        m_grid->ShowWindow(SW_HIDE);
    m_model->SetHtmlView(&m_html);
    // The currencies were filled in by InitOwnControls, which runs earlier, so the model has a
    // currency before the first query.
    TakeCurrency();
    return TRUE;
}

CWnd* CModeViewFutOptPrivilege::ResultView() { return m_html.GetSafeHwnd() ? &m_html : nullptr; }

void CModeViewFutOptPrivilege::FillCurrencies() {
    const CString tsid = ServiceId();
    if (!m_comboCurrency.GetSafeHwnd() || tsid.IsEmpty())
        return;
    m_comboCurrency.ResetContent();
    // The frame manager's configuration of the service, else the deal
    // manager's lists of it (the same service configuration).
    CTradeSvcConfig* config = GetTradeSvcConfig(tsid);
    CString text = config ? config->GetViewSettingText(kCurrencyView, kCurrencyField) : CString();
    std::vector<CCurrencyInfo> listed;
    CDealMgr* mgr = DealMgr();
    if (!config && mgr) {
        std::map<WORD, ViewSetting> views;
        if (mgr->GetViewSetting(tsid, views))
            if (auto it = views.find(kCurrencyView); it != views.end())
                text = it->second.Value4;
        mgr->GetSupportCurrency(tsid, listed);
    }
    auto nameOf = [&](const CString& code) {
        if (config)
            return config->GetCurrencyName(code);
        for (const CCurrencyInfo& c : listed)
            if (c.Code == code)
                return c.Name;
        return code;
    };
    std::vector<CString> codes;
    std::string all = text.str();
    size_t start = 0;
    // Splits at the commas and keeps empty pieces: "AAA,,BBB" gives "AAA", "" and "BBB". Allowing
    // start to equal the size covers a trailing comma, and empty codes are skipped in the loop
    // below.
    while (start <= all.size() && !all.empty()) {
        const size_t comma = all.find(',', start);
        codes.emplace_back(all.substr(start, comma == std::string::npos ? std::string::npos : comma - start).c_str());
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (codes.empty())
        return;
    m_currencies.clear();
    for (const CString& code : codes) {
        const CString name = (config || mgr) && !code.IsEmpty() ? nameOf(code) : CString();
        if (name.IsEmpty())
            continue;
        // m_currencies and the combo must stay in the same order, because TakeCurrency uses the
        // combo's selection as an index into the list. The combo is created without CBS_SORT, so
        // AddString appends.
        m_currencies.emplace_back(code, name);
        const int at = m_comboCurrency.AddString(name);
        if (at >= 0)
            m_comboCurrency.SetItemData(at, static_cast<DWORD_PTR>(at));
    }
    if (m_comboCurrency.GetCount() > 0)
        m_comboCurrency.SetCurSel(0);
}

void CModeViewFutOptPrivilege::TakeCurrency() {
    if (!m_comboCurrency.GetSafeHwnd() || m_comboCurrency.GetCount() == 0)
        return;
    const int sel = m_comboCurrency.GetCurSel();
    // An index outside the list passes on an empty currency, with which the model's Start refuses
    // to query.
    m_model->SetCurrency(sel >= 0 && static_cast<size_t>(sel) < m_currencies.size() ? m_currencies[sel].first
                                                                                    : CString());
}

void CModeViewFutOptPrivilege::OnSelectionTaken() {
    if (m_model)
        m_model->SetAccount(m_selected);
}

BOOL CModeViewFutOptPrivilege::StartQuery() {
    // The flag has to be set before the start, as Process reads it when the answer comes in to
    // decide on the announcement.
    m_model->SetAuto(m_nAuto);
    return m_model->Start();
}

void CModeViewFutOptPrivilege::ProcessAnswer() { m_model->Process(); }

void CModeViewFutOptPrivilege::EmptyResult() {
    if (m_html.GetSafeHwnd())
        m_html.SetHtmlText("");
}

BOOL CModeViewFutOptPrivilege::OnOwnCommand(UINT id) {
    if (id == IDC_QUERY_CURRENCY) {
        // The new currency is only stored; it takes effect with the next query.
        TakeCurrency();
        return TRUE;
    }
    return FALSE;
}

LRESULT CModeViewFutOptPrivilege::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        // The model forgets the view before the window is destroyed, so an answer processed later
        // cannot write to it.
        m_model->SetHtmlView(nullptr);
        if (m_html.GetSafeHwnd())
            m_html.DestroyWindow();
    }
    return CQuickQueryFrame::WindowProc(message, wParam, lParam);
}
