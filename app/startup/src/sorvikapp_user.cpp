// Values and rights of the logged-in user, the function filter of menu and
// list items, the placeholders of page paths and addresses, page files to
// addresses and the header block of the maker's web pages.
#include "common/base/appwnd.h"
#include "common/menu/menuconfig.h"
#include "app/managers/qvcmgr.h"
#include "common/base/sysparam.h"
#include "common/base/qvcpathmgr.h"
#include "common/stock/stockmgr.h"
#include "app/startup/sorvikapp.h"
#include "info/tempfilestore.h"

#include "inet/wininet.h"
#include "qvcommon/qvcommon.h"
#include "qvs/qvsapi.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "qvcommon/qvwindows.h"
#include "win32/cfile.h"
#include "zirevu/regconfig.h"
#include "zirevu/xmldoc.h"

#include <cctype>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<CString> Split(const CString& text, char sep) {
    std::vector<CString> parts;
    std::string s = text.GetString();
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find(sep, start);
        if (end == std::string::npos) end = s.size();
        if (end > start) parts.emplace_back(s.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

CString Join(const std::vector<CString>& parts, const char* sep) {
    CString out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

CString Upper(const CString& text) {
    CString u = text;
    u.MakeUpper();
    return u;
}

// The kind of an address by its scheme (the text before "://", without a
// "/qualifier"): 1 page, 2 http, 3 module, 4 ohttp, 5 ohttps, 6 http-F10,
// 7 http2; 0 for anything else.
int AddressKind(const CString& url) {
    static const char* const kSchemes[] = {"", "page", "http", "module", "ohttp", "ohttps", "http-f10", "http2"};
    int sep = url.Find("://");
    if (sep <= 0) return 0;
    CString scheme = url.Left(sep);
    int slash = scheme.Find('/');
    if (slash >= 0) scheme = scheme.Left(slash);
    scheme.MakeLower();
    for (int k = 1; k < 8; ++k)
        if (scheme == kSchemes[k]) return k;
    return 0;
}

// The address a link document holds: root attribute Version 100 and the
// address in the Url attribute of its Param child; empty when it holds none.
CString ReadLinkDocumentAddress(const CXmlDoc& doc) {
    auto root = doc.GetRoot();
    if (!root) return CString();
    auto version = root->getAttribute("Version");
    if (version.vt == VT_NULL || CString(version.ToString()) != "100") return CString();
    auto param = doc.SelectSingleNode("/Link/Param");
    if (!param) return CString();
    msxml::IXMLDOMElementPtr element = param;
    if (!element) return CString();
    auto url = element->getAttribute("Url");
    if (url.vt == VT_NULL) return CString();
    CString text = url.ToString();
    return AddressKind(text) != 0 ? text : CString();
}

// The host of an address ("http://h:80/x" and "h:80/x" give "h"), lower case.
std::string HostOf(const CString& text) {
    std::string s = text.GetString();
    size_t p = s.find("://");
    if (p != std::string::npos) s = s.substr(p + 3);
    size_t end = s.find_first_of("/?#|\\");
    if (end != std::string::npos) s.resize(end);
    size_t at = s.rfind('@');
    if (at != std::string::npos) s = s.substr(at + 1);
    if (!s.empty() && s[0] == '[') {
        size_t close = s.find(']');
        s = close == std::string::npos ? s : s.substr(0, close + 1);
    } else {
        size_t colon = s.find(':');
        if (colon != std::string::npos) s.resize(colon);
    }
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsPathEnd(const std::string& s, size_t pos) {
    return pos >= s.size() || s[pos] == '\\' || s[pos] == '/' || s[pos] == '?' || s[pos] == '|';
}

// Replaces `from` by `to` where `from` stands as a whole path component: the
// character after it ends the component ("C:\Users\bob" keeps its "\User").
// With `atStart`, `from` must also begin one (start of text or after a
// separator).
CString ReplaceComponent(const CString& text, const std::string& from, const std::string& to, bool atStart) {
    std::string s = text.GetString();
    std::string out;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t hit = s.find(from, pos);
        if (hit == std::string::npos) break;
        bool startOk = !atStart || hit == 0 || s[hit - 1] == '\\' || s[hit - 1] == '/';
        if (startOk && IsPathEnd(s, hit + from.size())) {
            out.append(s, pos, hit - pos);
            out += to;
        } else {
            out.append(s, pos, hit - pos + 1);
            hit += 1;
            pos = hit;
            continue;
        }
        pos = hit + from.size();
    }
    out.append(s, pos, std::string::npos);
    return CString(out);
}

void ReplaceAll(CString& text, const char* from, const CString& to) {
    if (*from) text.Replace(from, to);
}

} // namespace

// ---- what the login service hands out ----------------------------------------

BOOL CSorvikApp::UserInfoItem(int nItem, CString& out) const {
    char buf[1024] = {};
    if (!QVSGetUserInfo(nItem, buf, sizeof buf, "")) {
        out.Empty();
        return FALSE;
    }
    out = buf;
    out.TrimRight();
    return TRUE;
}

CString CSorvikApp::UserExtraValue(LPCSTR pszName) const {
    char buf[1024] = {};
    if (!QVSGetUserExtraValue("", pszName, buf, sizeof buf)) return CString();
    CString v = buf;
    v.TrimRight();
    return v;
}

CString CSorvikApp::LoginInfoItem(int nItem) const {
    char buf[1024] = {};
    if (!QVSGetLoginInfo(nItem, buf, sizeof buf, "")) return CString();
    CString v = buf;
    v.TrimRight();
    return v;
}

namespace {

// The numeric login value of kind 28 of an exchange (0 when it cannot be read).
int ExchangeLoginValue(const CString& id) {
    char buf[15] = {};
    if (!QVSGetLoginInfo(28, buf, sizeof buf, id)) return 0;
    return std::atoi(buf);
}

} // namespace

CString CSorvikApp::ExchAuthWithLoginValues(BOOL bRealtimeOnly) const {
    CString exch;
    UserInfoItem(0, exch);
    std::vector<CString> out;
    for (const CString& id : Split(exch, ',')) {
        int value = ExchangeLoginValue(id);
        CString number;
        number.Format("%d", value);
        if (!bRealtimeOnly) {
            out.push_back(value != 0 ? number : id);
            continue;
        }
        int n = std::atoi(id);
        bool delayedKind = (n == 10 || n == 11 || n == 12) && id == CString(std::to_string(n));
        if (delayedKind) {
            if (value != 0) out.push_back(number);
        } else if (value == 0) {
            out.push_back(id);
        }
    }
    return Join(out, ",");
}

CString CSorvikApp::GetUserFeatures(BOOL bAtForm) const {
    CString features = UserExtraValue("Features");
    if (!bAtForm) return features;
    std::vector<CString> codes = Split(features, ';');
    if (codes.empty()) return CString();
    CString out = "@";
    for (CString code : codes) {
        if (code == "KS09") code = "KS10";
        out += code + "@";
    }
    return out;
}

CString CSorvikApp::GetHtmlKey(BOOL bFlag) const {
    CString key = UserExtraValue("HtmlKey");
    if (!bFlag) key.Replace("CN", "SZ;SH");
    return key;
}

CString CSorvikApp::GetUserInfoValue(LPCSTR pszKey) const {
    CString key = pszKey ? pszKey : "";
    CString v;
    auto item = [&](int n) {
        UserInfoItem(n, v);
        return v;
    };
    if (key == "USERIDFULL") return item(9);
    if (key == "VDKEY") return item(4);
    if (key == "FULLMENUKEY") return UserExtraValue("FullMenuKey");
    if (key == "VDINITSTRING") return UserExtraValue("VDInitString");
    if (key == "HTMLKEY") return GetHtmlKey(TRUE);
    if (key == "NEWSAUTH") return item(1);
    if (key == "FEATURES") return GetUserFeatures(FALSE);
    if (key == "DATASET") return UserExtraValue("DataSet");
    if (key == "RMENUEXCHAUTH") {
        // The exchange ids as names of the symbol table; empty without one.
        CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
        if (!table || !UserInfoItem(0, v)) return CString();
        CUIntArray ids;
        for (const CString& id : Split(v, ',')) ids.Add(static_cast<UINT>(std::atoi(id)));
        return table->MapExchIDsToExchName(ids);
    }
    if (key == "EXCHAUTH") return item(0);
    if (key == "RTEXCHAUTH") return ExchAuthWithLoginValues(FALSE);
    if (key == "REALTIMEEXCHAUTH") return ExchAuthWithLoginValues(TRUE);
    if (key == "KEYTIME") return item(12);
    if (key == "NewsEmbedAPI") return UserExtraValue("NewsEmbedAPI");
    // The cloud strategy store: its address list and its store base.
    if (key == "StrategyStoreURL") return UserExtraValue("StrategyStoreURL");
    if (key == "StrategyStore") return UserExtraValue("StrategyStore");
    return CString();
}

void CSorvikApp::CacheUserValue(LPCSTR pszKey) {
    CString key = Upper(pszKey ? pszKey : "");
    if (key == "UIFUNC") m_userValueCache[key] = UserExtraValue("UIFunc");
}

CString CSorvikApp::GetCachedUserValue(LPCSTR pszKey) const {
    auto it = m_userValueCache.find(Upper(pszKey ? pszKey : ""));
    return it == m_userValueCache.end() ? CString() : it->second;
}

BOOL CSorvikApp::IsFuncAllowed(CString& strItem) const {
    if (strItem.IsEmpty()) return FALSE;
    int mark = strItem.Find(";FUNC:");
    if (mark < 0) return TRUE;
    std::vector<CString> allowed = Split(UserExtraValue("Features"), ';');
    for (const CString& f : Split(GetCachedUserValue("UIFUNC"), ';')) allowed.push_back(f);
    CString name = strItem.Mid(mark + 6);
    strItem = strItem.Left(mark);
    for (const CString& a : allowed)
        if (a == name) return TRUE;
    return FALSE;
}

BOOL CSorvikApp::IsExchAuthAllowed(CString& strItem) const {
    // An item marked ";EXCHAUTH:<ids>" (ids separated by commas) is for users
    // who may see at least one of those exchanges.
    if (strItem.IsEmpty()) return FALSE;
    int mark = strItem.Find(";EXCHAUTH:");
    if (mark < 0) return TRUE;
    CString rest = strItem.Mid(mark + 10);
    int end = rest.Find(';');
    if (end >= 0) rest = rest.Left(end);
    CString exch;
    UserInfoItem(0, exch);
    std::vector<CString> mine = Split(exch, ',');
    for (CString id : Split(rest, ',')) {
        id.Trim();
        for (const CString& m : mine)
            if (m == id) return TRUE;
    }
    return FALSE;
}

BOOL CSorvikApp::IsAddressAuthorized(const CString& address) const {
    if (address.IsEmpty()) return FALSE;
    const int func = address.Find(";FUNC:");
    if (func >= 0) {
        // The function name runs to the next tag or the end.
        CString tag = address.Mid(func);
        const int end = tag.Find(';', 1);
        if (end > 0) tag = tag.Left(end);
        if (!IsFuncAllowed(tag)) return FALSE;
    }
    CString item = address;
    return IsExchAuthAllowed(item);
}

// ---- placeholders --------------------------------------------------------------

CString CSorvikApp::HtmlServerText() const { return g_pStockMgr ? g_pStockMgr->GetHtmlServer() : CString(); }

CString CSorvikApp::StockUserId() const { return g_pStockMgr ? g_pStockMgr->GetUserID() : CString(); }

CString CSorvikApp::PrimaryServerHost() const {
    CString host, path;
    return GetPrimaryServer(host, path) ? host : CString();
}

CString CSorvikApp::ExpandUrlMacros(const CString& strText, LPCSTR pszSymbol) const {
    const CQvcPathMgr& paths = GetQvcPathMgr();
    CString text = strText;
    // 1. The user's folder.
    CString userFolder = "\\User" + paths.GetUserSubDir(TRUE);
    if (text.Find(userFolder) < 0 && text.Find(".tmp") < 0) {
        text = ReplaceComponent(text, "\\User", std::string(userFolder), false);
        text.Replace("\\[SORVIK.USER]", userFolder);
    }
    // 2. Servers and folders.
    ReplaceAll(text, "[SORVIK.HTMLSERVER]", HtmlServerText());
    ReplaceAll(text, "[SORVIK.INSTALLFOLDER]", paths.GetInstallDir());
    ReplaceAll(text, "[SORVIK.SYSTEMPAGEFOLDER]", paths.GetSystemPageDir());
    // 3. The symbol.
    if (pszSymbol && *pszSymbol) {
        CString symbol = pszSymbol;
        text.Replace("[SORVIK.SYMBOL]", symbol);
        int bar = symbol.Find('|');
        if (bar >= 0) symbol = symbol.Left(bar);
        int dot = symbol.ReverseFind('.');
        if (dot >= 0) text.Replace("[SORVIK.SYMBOLUNEXCH]", symbol.Left(dot));
    }
    // 4. The application and the user.
    text.Replace("[QV.APPNAME]", m_identity.strAppName);
    text.Replace("[QV.USERID]", StockUserId());
    // 5. The server of the primary connection.
    if (text.Find("[SORVIK.QVS]") >= 0) {
        CString host = PrimaryServerHost();
        if (!host.IsEmpty()) text.Replace("[SORVIK.QVS]", host);
    }
    // 6. The Quenta web server.
    text.Replace("[Quenta.HTMLSERVER]", m_strQuentaServer);
    // 7. Browser addresses end at their first '|'.
    int kind = AddressKind(text);
    if (kind == 4 || kind == 5) {
        int bar = text.Find('|');
        if (bar >= 0) text = text.Left(bar);
    }
    // 8. The default symbols of the resource module.
    if (text.Find("[SORVIK.DEFSYMBOL") >= 0) {
        for (int i = 0; i <= 5; ++i) {
            CString entry = CStrUtil::LoadResourceString(static_cast<UINT>(47271 + i));
            if (entry.IsEmpty()) continue;
            CString field = CStrUtil::GetSubstringBefore(entry, ',');
            if (field.IsEmpty()) continue;
            CString placeholder;
            placeholder.Format("[SORVIK.DEFSYMBOL%d]", i);
            if (text.Replace(placeholder, field) > 0) break;
        }
    }
    return text;
}

CString CSorvikApp::CollapseUrlMacros(const CString& strText) const {
    const CQvcPathMgr& paths = GetQvcPathMgr();
    CString text = strText;
    CString html = HtmlServerText();
    if (!html.IsEmpty()) text.Replace(html, "[SORVIK.HTMLSERVER]");
    CString install = paths.GetInstallDir();
    if (!install.IsEmpty()) text.Replace(install, "[SORVIK.INSTALLFOLDER]");
    CString user = paths.GetUserSubDir(TRUE);
    if (!user.IsEmpty()) text = ReplaceComponent(text, "User" + std::string(user), "[SORVIK.USER]", true);
    return text;
}

CString CSorvikApp::GetSysFileName(const CString& strText) {
    static const char kMark[] = "[SORVIK.RCFILE]";
    if (strText.Left(static_cast<int>(sizeof kMark - 1)) != kMark) return CString();
    CString rest = strText.Mid(static_cast<int>(sizeof kMark - 1));
    if (!rest.IsEmpty() && rest[0] == '\\') rest = rest.Mid(1);
    return rest;
}

BOOL CSorvikApp::ResolvePageFile(LPCSTR pszPath, CString& strUrl) const {
    CString path = pszPath ? pszPath : "";
    std::string bytes;
    // 1. A page kept in the temporary-file store is read from there.
    if (!SaveTempFileToSQLite::GetInstance().LoadFile(path.GetString(), bytes) || bytes.empty()) {
        // 2. Otherwise the file itself.
        bytes.clear();
        CFile file;
        CFileException error;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
            _qvSetErrException(&error);
            return FALSE;
        }
        ULONGLONG size = file.GetLength();
        bytes.resize(static_cast<size_t>(size));
        if (size && file.Read(bytes.data(), static_cast<UINT>(size)) != size) {
            _qvSetErrCode(20003);
            return FALSE;
        }
        file.Close();
    }
    CXmlDoc doc;
    if (!doc.LoadBytes(bytes)) {
        _qvSetErrCode(35052);
        return FALSE;
    }
    auto root = doc.GetRoot();
    CString rootName = root ? CString(root->GetnodeName()) : CString();
    if (rootName == "Page") {
        strUrl = "page://" + path;
        CString plainPath = Upper(path), plainConfig = Upper(GetQvcPathMgr().GetConfigDir());
        plainPath.Remove('~');
        plainConfig.Remove('~');
        if (plainConfig.IsEmpty() || plainPath.Find(plainConfig) != 0) strUrl = ExpandUrlMacros(strUrl);
        return TRUE;
    }
    if (rootName == "Link") {
        CString address = ReadLinkDocumentAddress(doc);
        if (address.IsEmpty()) {
            _qvSetErrCode(35053);
            return FALSE;
        }
        strUrl = ExpandUrlMacros(address);
        return TRUE;
    }
    _qvSetErrCode(35056);
    return FALSE;
}

CString CSorvikApp::GetSymbolPageUrl(BOOL bFirst, LPCSTR pszSymbol) const {
    CString symbol = pszSymbol ? pszSymbol : "";
    CString custom = g_pSysParam ? (bFirst ? g_pSysParam->GetCustomPage0() : g_pSysParam->GetCustomPage1()) : CString();
    if (!custom.IsEmpty()) {
        CString url;
        url.Format("page://%s?[SORVIK.SYMBOL]", custom.GetString());
        return ExpandUrlMacros(url, symbol);
    }
    return GetDefaultSymbolPageUrl(bFirst, pszSymbol);
}

CString CSorvikApp::GetDefaultSymbolPageUrl(BOOL bFirst, LPCSTR pszSymbol) const {
    const CString symbol = pszSymbol ? pszSymbol : "";
    CString id = symbol;
    int bar = id.Find('|');
    if (bar >= 0) id = id.Left(bar);
    CMenuConfig* menus = GetMenuConfig();
    CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
    if (!menus || id.IsEmpty()) return CString();
    // The symbol's type and sub-type; -1 lets the menu configuration ask.
    int type = -1, subType = 0;
    if (table && !table->LookUpSymbolGetInt(110, id, "", &type)) type = -1;
    if (table) table->LookUpSymbolGetInt(111, id, "", &subType);
    // Kind 0 is the symbol's first (quote) page, kind 1 its second.
    CString url;
    if (!menus->GetTypedUrl(menus->GetSymbolPageType(id, bFirst ? 0 : 1, type, subType), url) || url.IsEmpty())
        return CString();
    if (bFirst && GetMainFrameOfWnd(nullptr)) menus->ApplyMenuReplacements(url);
    return url.IsEmpty() ? CString() : ExpandUrlMacros(url, symbol);
}

// ---- web headers ------------------------------------------------------------------

BOOL CSorvikApp::BuildWebHeaders(LPCSTR pszUrl, CString& strHeaders) const {
    CString url = pszUrl ? pszUrl : "";
    CString webKey, userName;
    if (!UserInfoItem(4, webKey) || !UserInfoItem(16, userName)) return FALSE;

    // The address the cookies are set for.
    CString html = HtmlServerText();
    CString cookieUrl;
    int at = html.IsEmpty() ? -1 : url.Find(html);
    int kind = AddressKind(url);
    if (at >= 0) {
        cookieUrl = url.Left(at + html.GetLength());
    } else if (kind == 2 || kind == 4 || kind == 5) {
        int slash = url.ReverseFind('/');
        cookieUrl = slash >= 0 ? url.Left(slash) : url;
    }
    cookieUrl = ExpandUrlMacros(cookieUrl);

    // The session key goes only to the HTML server that handed it out.
    std::string htmlHost = HostOf(html);
    bool toHtmlServer = !htmlHost.empty() && HostOf(url) == htmlHost;

    // The group: the value of the query pair "A" (upper case).
    CString group;
    {
        CString upper = Upper(url);
        int q = upper.Find('?');
        CString query = q >= 0 ? upper.Mid(q + 1) : upper;
        for (const CString& part : Split(query, '&')) {
            if (part.Left(2) == "A=") {
                group = part.Mid(2);
                break;
            }
        }
    }

    CString info9;
    UserInfoItem(9, info9);
    CString vdInit = UserExtraValue("VDInitString");
    CString features = GetUserFeatures(TRUE);
    if (features.IsEmpty()) features = "@Tarvel@";
    CString dataSet;
    {
        CQvcRegMgr appKey(KEY_READ);
        if (appKey.IsOpen()) appKey.GetProfileString("Settings", "DataSet", dataSet);
    }
    if (dataSet.IsEmpty()) dataSet = CStrUtil::LoadResourceString(10018);

    CString out, line;
    if (!group.IsEmpty()) out += "SorvikGroup: " + group + "\r\n";
    out += "HELPTREE: 1\r\n";
    if (toHtmlServer) out += "VD-COOKIE: " + webKey + "\r\n";
    out += "SORVIKUser: " + userName + "\r\n";
    if (!info9.IsEmpty()) out += "SORVIKUser2: " + info9 + "\r\n";
    out += "FullAppVersion: " + m_identity.strFullVersion + "\r\n";
    if (!vdInit.IsEmpty()) out += "VDInitString: " + vdInit + "\r\n";
    out += "Features: " + features + "\r\n";
    out += "DataSet: " + dataSet + "\r\n";
    strHeaders = out;

    if (!cookieUrl.IsEmpty()) {
        InternetSetCookieA(cookieUrl, "HELPTREE", "1");
        if (toHtmlServer) InternetSetCookieA(cookieUrl, "VD_COOKIE", webKey);
        if (!group.IsEmpty()) InternetSetCookieA(cookieUrl, "SorvikGroup", group);
        InternetSetCookieA(cookieUrl, "SORVIKUser", userName);
        if (!info9.IsEmpty()) InternetSetCookieA(cookieUrl, "SORVIKUser", info9);
        CString htmlKey = GetHtmlKey(TRUE);
        htmlKey.Replace(";", ":");
        InternetSetCookieA(cookieUrl, "FullAppVersion", m_identity.strFullVersion + "," + htmlKey);
        if (!vdInit.IsEmpty()) InternetSetCookieA(cookieUrl, "VDInitString", vdInit);
        InternetSetCookieA(cookieUrl, "Features", features);
        InternetSetCookieA(cookieUrl, "DataSet", dataSet);
    }
    return TRUE;
}
