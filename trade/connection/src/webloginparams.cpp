// What the broker's web pages take from the trade login: the sealed login
// parameter with its header block, the broker's web login page, a service's
// trade server and a login-session extra value without its tags.
#include "trade/connection/mgrvt.h"

#include "info/usersettings.h"
#include "qvs/qvsapi.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/orderutil.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "trade/connection/tradesvcloginreg.h"
#include "trade/connection/tradesvcqvc2.h"
#include "zirevu/regconfig.h"

#include <cstring>
#include <memory>

namespace {
// The text the web login page's address ends with: the user's login ID and
// the first account's number.
constexpr UINT kStrWebLoginQuery = 47450;

// Holds one reference of a configuration object for the scope.
struct WebLoginConfigRef {
    ITSConfig* p = nullptr;
    ~WebLoginConfigRef() {
        if (p)
            p->Release();
    }
};

// `text` without every occurrence of `tag`.
void RemoveWebLoginTag(CString& text, const CString& tag) {
    if (!tag.IsEmpty())
        text.Replace(tag, "");
}
} // namespace

CString CMgrVT::BuildWebLoginRequest(CString& headers, const CString& param) {
    headers.Empty();
    const CString tsid = DealMgr() ? DealMgr()->GetActServiceTSID() : CString();
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(tsid);
    if (!entry)
        return CString();
    headers = entry->BuildHeaderBlock(CString(), param);

    CString timeText, secretText;
    CUserSettings* user = GetUserSettingStore();
    const CString loginId = user ? user->LoginID() : CString();
    if (!CTradeUtility::EncryptMessage(loginId, timeText, secretText, param))
        return CString();
    timeText.Trim();
    secretText.Trim();
    CString text;
    text.Format("time=%s&pwd=%s", timeText.GetString(), secretText.GetString());

    DWORD length = 0;
    std::unique_ptr<BYTE[]> sealed(CTradeUtility::EncryptData(text, headers, length));
    if (!sealed || length == 0)
        return CString();
    return CString(reinterpret_cast<const char*>(sealed.get()), static_cast<int>(length));
}

int CMgrVT::GetWebLoginUrl(CString& url) {
    ITSObject* obj = GetServiceObject(0);
    if (!obj)
        return 0;
    WebLoginConfigRef config;
    if (!obj->GetConfig(&config.p) || !config.p)
        return 0;
    if (obj->GetAccCount() < 1)
        return 0;
    auto account = std::make_unique<VTP_ACCOUNT_INFO>();
    if (!obj->GetAccount(0, account.get()))
        return 0;
    char item[1024] = {};
    if (!config.p->GetConfigItem("WebLoginPath", item, sizeof item))
        return 0;
    CString address = item;
    RemoveWebLoginTag(address, "<WebLoginPath>");
    RemoveWebLoginTag(address, "</WebLoginPath>");

    const CString query = CStrUtil::LoadResourceString(kStrWebLoginQuery);
    CString tradeId(account->tradeId, static_cast<int>(strnlen(account->tradeId, sizeof account->tradeId)));
    CString suffix;
    suffix.Format(query.GetString(), GetTradeIDOfMethod().GetString(), tradeId.GetString());
    address += suffix;

    if (address.Left(8).CompareNoCase("https://") == 0)
        address = "ohttps/cappac://" + address.Mid(8);
    else if (address.Left(7).CompareNoCase("http://") == 0)
        address = "ohttp/cappac://" + address.Mid(7);
    url = address;
    return 1;
}

int CMgrVT::GetWebServer(int index, CString& server, CString& path, int fallback) {
    if (ITSObject* obj = GetServiceObject(index)) {
        WebLoginConfigRef config;
        VTP_SERVER_INFO info{};
        if (obj->GetConfig(&config.p) && config.p && config.p->GetServerInfo(&info)) {
            const CString s(info.server, static_cast<int>(strnlen(info.server, sizeof info.server)));
            const CString p(info.path, static_cast<int>(strnlen(info.path, sizeof info.path)));
            if (!s.IsEmpty() && !p.IsEmpty()) {
                server = s;
                path = p;
                return 1;
            }
        }
    }
    if (!fallback)
        return 0;
    CQvcRegMgr reg(KEY_READ);
    CString s, p;
    if (!reg.GetProfileString("Settings", "LastServer", s))
        s.Empty();
    if (!reg.GetProfileString("Settings", "LastPath", p))
        p.Empty();
    if (s.IsEmpty() || p.IsEmpty())
        return 0;
    server = s;
    path = p;
    return 1;
}

int CMgrVT::GetExtraValue(const CString& name, CString& value) {
    char buffer[1024] = {};
    if (name.IsEmpty() || !QVSGetExtraValue("", name, buffer, sizeof buffer) || !buffer[0])
        return 0;
    CString text = buffer;
    CString tag;
    tag.Format("<%s>", name.GetString());
    RemoveWebLoginTag(text, tag);
    tag.Format("</%s>", name.GetString());
    RemoveWebLoginTag(text, tag);
    tag.Format("<%s/>", name.GetString());
    RemoveWebLoginTag(text, tag);
    value = text;
    return 1;
}
