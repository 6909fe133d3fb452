// The web items of the trade menus: handlers made by class name, the form
// filler with its browser link, and the browser windows they open.
#include "trade/connection/menuhandlers.h"

#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "info/usersettings.h"
#include "common/base/sysparam.h"
#include "qvlog/qvlog.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/orderutil.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "qvtradeview/tradeservice.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradeframeservices.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/connection/tradesvcloginreg.h"
#include "web/htmlview.h"
#include "web/websettings.h"
#include "zirevu/qvcutil.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

constexpr UINT kAppTitleString = 0xE000;
constexpr char kCreateSessionFail[] = "Create Session Fail";
constexpr char kBlankPage[] = "about:blank";

CQVLog& Log() {
    static CQVLog log("TradeMenu");
    return log;
}

MenuWebHook& Hook() {
    static MenuWebHook hook;
    return hook;
}

// The customer's browser windows (user-interface thread only); closed ones
// go at the next opening.
std::vector<std::unique_ptr<CWebBrowserWnd>>& Windows() {
    static std::vector<std::unique_ptr<CWebBrowserWnd>> windows;
    return windows;
}

// The windows kept by number (they are among Windows()).
std::map<int, CWebBrowserWnd*>& Reused() {
    static std::map<int, CWebBrowserWnd*> windows;
    return windows;
}

void KeepWindow(std::unique_ptr<CWebBrowserWnd> wnd) {
    auto& all = Windows();
    std::erase_if(all, [](const std::unique_ptr<CWebBrowserWnd>& w) { return !w->IsOpen(); });
    all.push_back(std::move(wnd));
}

CString AppTitle() {
    CString title = CStrUtil::LoadResourceString(kAppTitleString);
    return title.IsEmpty() ? CStrUtil::LoadResourceString(57344) : title;
}

// The pattern with its "%s" place holders filled in order by `values` ("%%"
// is a per cent sign); nothing else of the pattern is read as a format, so
// an address from a configuration cannot steer the formatting.
CString FillPattern(const CString& pattern, std::initializer_list<CString> values) {
    const std::string p = pattern.GetString();
    auto next = values.begin();
    std::string out;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] == '%' && i + 1 < p.size() && p[i + 1] == 's') {
            if (next != values.end()) out += (next++)->GetString();
            ++i;
        } else if (p[i] == '%' && i + 1 < p.size() && p[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += p[i];
        }
    }
    return out.c_str();
}

CUserSettings* Settings() { return GetUserSettingStore(); }

// The posting handlers: the customer's secret sealed for the broker of the
// service's login, with its header block.
BOOL PostSealedLogin(LPCSTR page, LPCSTR tsid, const CString& secret, const CString& accountId, BOOL settleType,
                     BOOL front, int reuse = 0, int width = 0, int height = 0) {
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(tsid ? tsid : "");
    if (!entry) {
        // The browser window was made before the login was looked for: it
        // stays open, empty, as the customer's.
        Log().Write(QVLOG_WARN, "CMenuCustomHandler: no login of service %s", tsid ? tsid : "");
        CMenuWebRequest blank;
        blank.url = kBlankPage;
        blank.reuse = reuse;
        blank.width = width;
        blank.height = height;
        OpenMenuWebRequest(blank);
        return FALSE;
    }
    CString headers = entry->BuildHeaderBlock(accountId, CString());
    if (settleType) {
        CString line;
        line.Format("X-Vexo-SettleType: %d\r\n", g_pSysParam ? static_cast<int>(g_pSysParam->GetSettleType()) : 1);
        headers += line;
    }
    CString timePart, secretPart;
    CTradeUtility::EncryptMessage(secret, timePart, secretPart, "");
    timePart.Trim();
    secretPart.Trim();
    CString text;
    text.Format("time=%s&pwd=%s", timePart.GetString(), secretPart.GetString());
    DWORD length = 0;
    std::unique_ptr<BYTE[]> body(CTradeUtility::EncryptData(text, headers, length));
    if (!body) {
        Log().Write(QVLOG_WARN, "CMenuCustomHandler: the login of service %s cannot be sealed", tsid ? tsid : "");
        return FALSE;
    }
    CMenuWebRequest request;
    request.url = CMenuCustomHandler::ExpandAddress(page);
    request.headers = headers;
    request.body.assign(reinterpret_cast<const char*>(body.get()), length);
    request.front = front;
    request.reuse = reuse;
    request.width = width;
    request.height = height;
    return OpenMenuWebRequest(request);
}

BOOL OpenPlain(const CString& url) {
    CMenuWebRequest request;
    request.url = url;
    return OpenMenuWebRequest(request);
}

// JavaScript string literal of a text (quotes, back slashes and control
// characters escaped; '<' too, so the text cannot end a script element).
std::string ScriptLiteral(const CString& text) {
    std::string out = "\"";
    for (unsigned char c : std::string(text.GetString())) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == '<' || c == '>') {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

class CDigitWeightedCode : public CCACheckCode {
public:
    void Make(CString& out, const CString& loginId, const struct tm& t) const override {
        // The last four characters as digits; a shorter ID counts its missing
        // leading digits as 0.
        int d[4] = {0, 0, 0, 0};
        const std::string id = loginId.GetString();
        for (int i = 0; i < 4; ++i) {
            const int pos = static_cast<int>(id.size()) - 4 + i;
            if (pos >= 0) d[i] = id[static_cast<std::size_t>(pos)] - '0';
        }
        const int value = d[0] * (t.tm_mon + 1) + d[1] * t.tm_mday + d[2] * t.tm_min + d[3] * t.tm_sec;
        out.Format("%s%d", loginId.GetString(), value);
    }
};

class CDateSumCode : public CCACheckCode {
public:
    void Make(CString& out, const CString& loginId, const struct tm& t) const override {
        const std::int32_t date = (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
        const std::string rest = loginId.GetLength() > 1 ? loginId.Mid(1).GetString() : "";
        const auto number = static_cast<std::int32_t>(std::strtol(rest.c_str(), nullptr, 10));
        const std::int32_t sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(date) + static_cast<std::uint32_t>(number));
        out.Format("%d", (sum / kDateSumDivisor) % kDateSumModulus);
    }
};

} // namespace

// ---- where the pages go ------------------------------------------------------

MenuWebHook SetMenuWebHook(MenuWebHook hook) {
    MenuWebHook old = std::move(Hook());
    Hook() = std::move(hook);
    return old;
}

BOOL OpenMenuWebRequest(const CMenuWebRequest& request) {
    if (Hook())
        return Hook()(request);
    if (request.url.IsEmpty())
        return FALSE;
    // A kept window still open shows the page again.
    if (request.reuse) {
        auto& all = Windows();
        auto it = Reused().find(request.reuse);
        const bool alive = it != Reused().end() && std::any_of(all.begin(), all.end(), [&](const auto& w) {
                               return w.get() == it->second && w->IsOpen();
                           });
        if (alive) {
            CWebBrowserWnd* wnd = it->second;
            const BOOL ok = wnd->Navigate2(request.url, request.headers.IsEmpty() ? nullptr : request.headers.GetString(),
                                           request.body.empty() ? nullptr : request.body.data(),
                                           static_cast<DWORD>(request.body.size()));
            if (ok && request.front)
                CQvcUtil::BringWnd2Top(wnd->GetSafeHwnd());
            return ok;
        }
        Reused().erase(request.reuse);
    }
    auto wnd = std::make_unique<CWebBrowserWnd>();
    if (!wnd->Open(AppTitle(), request.width, request.height))
        return FALSE;
    const BOOL ok = wnd->Navigate2(request.url, request.headers.IsEmpty() ? nullptr : request.headers.GetString(),
                                   request.body.empty() ? nullptr : request.body.data(),
                                   static_cast<DWORD>(request.body.size()));
    if (ok && request.front)
        CQvcUtil::BringWnd2Top(wnd->GetSafeHwnd());
    if (request.reuse)
        Reused()[request.reuse] = wnd.get();
    KeepWindow(std::move(wnd));   // the window stays, even after a failed navigation
    return ok;
}

BOOL OpenOverseasWebLogin(LPCSTR tsid, const CString& uid) {
    static constexpr int kOverseasWindow = 1;
    static constexpr WORD kOverseasView = 5085;
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(tsid ? tsid : "");
    CTradeSvcUIDEntry* login = entry ? entry->FindUID(uid) : nullptr;
    if (!login || std::none_of(login->m_accounts.begin(), login->m_accounts.end(),
                               [](const auto& a) { return a && a->webLogin != 0; }))
        return FALSE;
    CString page = "http://[SORVIK.HTMLSERVER]/HKWeb/WebLoginGLN.aspx?a=Contract";
    int width = 700, height = 720;
    if (CTradeSvcConfig* config = GetTradeSvcConfig(tsid ? tsid : "")) {
        const CString configured = config->GetViewSettingText(kOverseasView, 2);
        if (!configured.IsEmpty())
            page = configured;
        if (config->GetViewSettingValue(kOverseasView, 1) > 0)
            width = config->GetViewSettingValue(kOverseasView, 1);
        if (config->GetViewSettingValue(kOverseasView, 5) > 0)
            height = config->GetViewSettingValue(kOverseasView, 5);
    }
    // The customer's login as the frame manager's trade-service interface
    // gives it; without the frame manager there is no page to open.
    ITradeFrameServices* frames = GetTradeFrameServices();
    CTradeServiceInterface* service = frames ? frames->GetTradeServiceInterface() : nullptr;
    CString id, password;
    int settleType = 1;
    if (!service || !service->GetTradeDefaults(&id, &password, &settleType))
        return FALSE;
    return PostSealedLogin(page, tsid, password, id, TRUE, TRUE, kOverseasWindow, width, height);
}

void CloseMenuBrowserWindows() {
    auto& all = Windows();
    for (auto& w : all)
        if (w->IsOpen())
            w->Quit();
    all.clear();
}

// ---- handlers -----------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMenuCustomHandler, CWnd)
IMPLEMENT_DYNCREATE(CMenuPurchaseHandler, CMenuCustomHandler)
IMPLEMENT_DYNCREATE(CTrustIE, CMenuCustomHandler)
IMPLEMENT_DYNCREATE(CMenuKQFFormFiller, CMenuCustomHandler)
IMPLEMENT_DYNCREATE(CMenuDayReportHandler, CMenuCustomHandler)
IMPLEMENT_DYNCREATE(CMenuCertHandler, CMenuCustomHandler)
IMPLEMENT_DYNCREATE(CMenuCAHandler, CMenuCustomHandler)

CString CMenuCustomHandler::BrokerPageAddress(ITSConfig* config) {
    char page[2048] = {};
    if (!config || !config->GetServicePage(page, sizeof page))
        return CString();
    return ExpandAddress(page);
}

CString CMenuCustomHandler::ExpandAddress(LPCSTR page) {
    const CString text = page ? page : "";
    IAppServices* app = GetAppServices();
    return app ? app->ExpandUrlMacros(text) : text;
}

BOOL CMenuCustomHandler::HandleMenuItem(LPCSTR page, LPCSTR, const CTradeMenuItemRecord*) {
    return OpenPlain(ExpandAddress(page));
}

BOOL CMenuPurchaseHandler::HandleMenuItem(LPCSTR page, LPCSTR tsid, const CTradeMenuItemRecord*) {
    CUserSettings* settings = Settings();
    const CString id = settings ? settings->LoginID() : CString();
    const CString password = settings ? settings->LoginPassword() : CString();
    return PostSealedLogin(page, tsid, password, id, TRUE, FALSE);
}

BOOL CTrustIE::HandleMenuItem(LPCSTR page, LPCSTR tsid, const CTradeMenuItemRecord*) {
    CUserSettings* settings = Settings();
    return PostSealedLogin(page, tsid, settings ? settings->LoginID() : CString(), CString(), FALSE, TRUE);
}

namespace {
BOOL StartFiller(CWebFormFiller::Kind kind, LPCSTR page) {
    CUserSettings* settings = Settings();
    auto* filler = new CWebFormFiller(kind, CMenuCustomHandler::ExpandAddress(page),
                                      settings ? settings->LoginID() : CString(),
                                      settings ? settings->LoginPassword() : CString());
    filler->Start();   // the filler deletes itself
    return TRUE;
}
} // namespace

BOOL CMenuKQFFormFiller::HandleMenuItem(LPCSTR page, LPCSTR, const CTradeMenuItemRecord*) {
    return StartFiller(CWebFormFiller::kKQF, page);
}

BOOL CMenuDayReportHandler::HandleMenuItem(LPCSTR page, LPCSTR, const CTradeMenuItemRecord*) {
    return StartFiller(CWebFormFiller::kDayReport, page);
}

BOOL CMenuCertHandler::HandleMenuItem(LPCSTR page, LPCSTR tsid, const CTradeMenuItemRecord* item) {
    CDealMgr* deal = DealMgr();
    CTradeServiceDat* service = deal ? deal->GetTradeService(tsid) : nullptr;
    if (!service)
        return FALSE;
    // The certificate session of the service's first account: "id,status,message".
    CString text;
    for (int i = 0; i < service->GetAccCount(); ++i)
        if (const AccInfo* acc = service->GetAccount(i); acc && !acc->account.IsEmpty()) {
            text = acc->text4;
            break;
        }
    CString fields[3];
    for (CString& field : fields) {
        const int comma = text.Find(',');
        field = comma < 0 ? text : text.Left(comma);
        text = comma < 0 ? CString() : text.Mid(comma + 1);
    }
    if (fields[0].IsEmpty() || fields[1].CompareNoCase("N") == 0) {
        ShowMessageStr(nullptr, fields[2].IsEmpty() ? kCreateSessionFail : fields[2].GetString(), 0);
        return FALSE;
    }
    CString url = ExpandAddress(page);
    if (!item || item->nFooter != 7002) {
        CUserSettings* settings = Settings();
        url = FillPattern(url, {settings ? settings->LoginID() : CString(), fields[0]});
    }
    return OpenPlain(url);
}

BOOL CMenuCAHandler::HandleMenuItem(LPCSTR page, LPCSTR tsid, const CTradeMenuItemRecord* item) {
    std::unique_ptr<CCACheckCode> code = item ? CCACheckCode::ForItem(item->nFooter) : nullptr;
    CMgrVT2* mgr = GetMgrVT2();
    const int index = code && mgr ? mgr->FindServiceIndex(tsid ? tsid : "") : -1;
    if (index < 0)
        return CMenuCustomHandler::HandleMenuItem(page, tsid, item);
    const CString loginId = mgr->GetServiceLoginID(index);
    const std::time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    CString check;
    code->Make(check, loginId, local);
    BYTE digest[16] = {};
    CString hex;
    if (CQvcUtil::EncryptMD5(check, digest, 16) == 1)
        for (BYTE b : digest) {
            CString two;
            two.Format("%.2x", b);
            hex += two;
        }
    CString url;
    if (!hex.IsEmpty()) {
        char date[16] = "", time[16] = "";
        std::strftime(date, sizeof date, "%Y%m%d", &local);
        std::strftime(time, sizeof time, "%H%M%S", &local);
        url = FillPattern(ExpandAddress(page), {loginId, date, time, hex});
    }
    return OpenPlain(url);
}

std::unique_ptr<CCACheckCode> CCACheckCode::ForItem(int itemId) {
    if (itemId == 7001)
        return std::make_unique<CDigitWeightedCode>();
    if (itemId == 7005 || itemId == 7006)
        return std::make_unique<CDateSumCode>();
    return nullptr;
}

// ---- the browser link and the form filler ---------------------------------------

CBrowserLink::CBrowserLink(CWebFormFiller* owner) : m_pOwner(owner) {}

CBrowserLink::~CBrowserLink() { Close(FALSE); }

BOOL CBrowserLink::Open(LPCSTR url) {
    auto wnd = std::make_unique<CWebBrowserWnd>();
    if (!wnd->Open(AppTitle()))
        return FALSE;
    CWebBrowserWnd* raw = wnd.get();
    wnd->onDocumentComplete = [this, raw](const CString&) {
        if (m_pOwner)
            m_pOwner->OnDocumentComplete(raw);
    };
    wnd->onQuit = [this]() {
        m_bQuit = TRUE;
        if (m_pOwner)
            m_pOwner->OnBrowserQuit();
    };
    m_pBrowser = std::move(wnd);
    if (!m_pBrowser->Navigate2(url)) {
        m_pBrowser->onDocumentComplete = nullptr;
        m_pBrowser->onQuit = nullptr;
        KeepWindow(std::move(m_pBrowser));
        return FALSE;
    }
    m_bQuit = FALSE;
    return TRUE;
}

void CBrowserLink::Close(BOOL quit) {
    if (!m_pBrowser)
        return;
    m_pBrowser->onDocumentComplete = nullptr;
    m_pBrowser->onQuit = nullptr;
    m_pOwner = nullptr;
    if (quit && !m_bQuit && m_pBrowser->IsOpen())
        m_pBrowser->Quit();
    if (m_pBrowser->IsOpen())
        KeepWindow(std::move(m_pBrowser));
    m_pBrowser.reset();
}

CWebFormFiller::CWebFormFiller(Kind kind, LPCSTR url, LPCSTR loginId, LPCSTR password)
    : m_kind(kind), m_strUrl(url ? url : ""), m_strLoginId(loginId ? loginId : ""),
      m_strPassword(password ? password : ""), m_link(this) {}

CWebFormFiller::~CWebFormFiller() { m_link.Close(FALSE); }

BOOL CWebFormFiller::Start() {
    if (m_strUrl.IsEmpty())
        return TRUE;   // nothing opens; the filler waits for nothing
    if (!m_link.Open(m_strUrl))
        Log().Write(QVLOG_WARN, "CWebFormFiller: the page cannot be opened");
    return TRUE;
}

void CWebFormFiller::FieldsOf(Kind kind, CString& idField, CString& passwordField, CString& submit) {
    if (kind == kKQF) {
        idField = "_idno";
        passwordField = "_passwd";
        submit = "document.insert.submit()";
    } else {
        idField = "CustId";
        passwordField = "CustPwd";
        submit = "document.form1.submit()";
    }
}

CString CWebFormFiller::FillScript(Kind kind, const CString& loginId, const CString& password) {
    CString idField, passwordField, submit;
    FieldsOf(kind, idField, passwordField, submit);
    std::string s = "(function(){var n=0;var forms=document.forms;for(var i=0;i<forms.length;++i){var c=0;"
                    "var els=forms[i].elements;for(var j=0;j<els.length;++j){var e=els[j];"
                    "if(e.tagName!=='INPUT')continue;";
    s += "if(e.name===" + ScriptLiteral(idField) + "){e.value=" + ScriptLiteral(loginId) + ";++c;}";
    s += "else if(e.name===" + ScriptLiteral(passwordField) + "){e.value=" + ScriptLiteral(password) + ";++c;}}";
    s += "if(c===2){" + std::string(submit.GetString()) + ";++n;}}return String(n);})()";
    return s.c_str();
}

void CWebFormFiller::OnDocumentComplete(CWebBrowserWnd* browser) {
    // Only a page of a host the program trusts gets the customer's login.
    if (browser && web::IsTrustedUrl(browser->GetHtmlCtrl().GetLocationURL().GetString())) {
        CString submitted;
        browser->GetHtmlCtrl().ExecScript(FillScript(m_kind, m_strLoginId, m_strPassword), &submitted);
    } else {
        Log().Write(QVLOG_WARN, "CWebFormFiller: the page is not on a trusted host; not filled");
    }
    m_link.Close(FALSE);
    delete this;
}

void CWebFormFiller::OnBrowserQuit() {
    m_link.Close(FALSE);
    delete this;
}

BOOL RunMenuHandlerClass(CRuntimeClass* cls, LPCSTR page, LPCSTR tsid, const CTradeMenuItemRecord* item) {
    if (!cls || !cls->IsDerivedFrom(RUNTIME_CLASS(CMenuCustomHandler)))
        return FALSE;
    std::unique_ptr<CObject> object(cls->CreateObject());
    auto* handler = dynamic_cast<CMenuCustomHandler*>(object.get());
    if (!handler)
        return FALSE;
    handler->HandleMenuItem(page ? page : "", tsid ? tsid : "", item);
    return TRUE;
}

BOOL RunTradeViewMenuHandler(DWORD_PTR value, LPCSTR param, LPCSTR className) {
    CRuntimeClass* cls = className && *className ? CRuntimeClass::FromName(className) : nullptr;
    if (!cls)
        cls = CRuntimeClass::FromName("CMenuPurchaseHandler");
    CDealMgr* deal = DealMgr();
    const CString tsid = deal ? deal->GetActServiceTSID() : CString();
    CTradeMenuItemRecord record;
    record.nFooter = static_cast<int>(value);
    return RunMenuHandlerClass(cls, param, tsid, &record);
}
