// The frame's web functions and exports: the class page of a symbol, the
// embedded news site, the spreadsheet exports and the environment test
// report.
#include "app/mainframe/mainframe.h"

#include "app/mainframe/envtestdlg.h"
#include "common/menu/menuconfig.h"
#include "common/base/qvcpathmgr.h"
#include "common/base/appservices.h"
#include "common/base/browserlaunch.h"
#include "common/stock/exchauthdlg.h"
#include "common/stock/stockmgr.h"
#include "qvcommon/qvcommon.h"
#include "qvexcelap/qvexcelap.h"
#include "qvlog/qvlog.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "web/websettings.h"
#include "win32/afxdlgs.h"
#include "zirevu/dbchecker.h"
#include "zirevu/procutil.h"

#include <json/json.h>

#include <cctype>
#include <memory>
#include <string>

namespace {

// The two strings go to each export function as a pair, title and item; the message id is shown
// when one of them returns FALSE.
constexpr UINT kStrExportTitle = 47300;
constexpr UINT kStrExportItem = 10022;
constexpr UINT kMsgExportFailed = 47870;

// The function-local static is built on the first call, so the log does not depend on the start-up
// order of other statics.
CQVLog& Log()
{
    static CQVLog log("CMainFrame");
    return log;
}

// The one "%s" of an address template filled with `value` (which is
// percent-encoded first, so that it stays one value of the address). FALSE
// for a template with another conversion or with more than one "%s": the
// templates come from the login service and are never used as a format.
BOOL FillAddressTemplate(const CString& pattern, const CString& value, CString& out)
{
    // Letters, digits, '-', '_', '.' and '~' stay as they are; another byte becomes '%' and two
    // hex digits, so "a b&c" gives "a%20b%26c". The loop reads unsigned char because isalnum takes
    // no negative char and c >> 4 must index kHex from 0 to 15.
    std::string encoded;
    for (unsigned char c : std::string(value.GetString())) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    const std::string text = pattern.GetString();
    std::string result;
    int filled = 0;
    // The encoded value is appended to result and never scanned again, so its own '%' signs cannot
    // be read as conversions. "id=%s&p=5%%" with the value "A 1" gives "id=A%201&p=5%".
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        // A '%' that ends the template is read with '\0' after it and fails like an unknown
        // conversion.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (next == '%') {
            result += '%';
        } else if (next == 's' && filled == 0) {
            result += encoded;
            ++filled;
        } else {
            return FALSE;
        }
        // Together with the loop's own step this moves past both characters of the pair.
        ++i;
    }
    // Written on success alone, so after FALSE the caller's string is unchanged. A template
    // without "%s" passes too and comes back without the value.
    out = CString(result.c_str());
    return TRUE;
}

// A missing member and one that is not a string both give an empty text, so callers test for
// emptiness alone. The isString test is needed because asString would convert a number instead of
// refusing it.
CString StringMember(const Json::Value& object, const char* name)
{
    const Json::Value& v = object[name];
    return v.isString() ? CString(v.asString().c_str()) : CString();
}

// Text that parses to an array or a plain value is refused as well, because StringMember can look
// up names in an object only. The parser's error text is dropped.
BOOL ParseObject(const CString& text, Json::Value& out)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    const char* begin = text.GetString();
    std::string errors;
    return reader->parse(begin, begin + text.GetLength(), &out, &errors) && out.isObject();
}

} // namespace

// ---- the class page of a symbol ---------------------------------------------------

BOOL CMainFrame::GetSymbolClassUrl(const CString& text, CString& url) const
{
    // Emptied first, so the failing returns below cannot leave an old address with the caller.
    url.Empty();
    if (text.IsEmpty())
        return FALSE;
    // The text may be a symbol with a list behind a '|'. The table lookups take the part before
    // the bar; the macros at the end get the whole text.
    const int bar = text.Find('|');
    const CString symbol = bar >= 0 ? text.Left(bar) : text;
    CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
    int exch = 0, type = 0, subType = 0;
    // The number from field 112 becomes the name of the login value read below; fields 110 and 111
    // are the second and third part of the page key. One failed lookup means no page.
    if (!table || !table->LookUpSymbolGetInt(112, symbol, "", &exch) || !table->LookUpSymbolGetInt(110, symbol, "", &type) ||
        !table->LookUpSymbolGetInt(111, symbol, "", &subType))
        return FALSE;
    // The exchange's level in the login's numeric values.
    int level = 0;
    if (!GetLoginInfoInt(std::to_string(exch).c_str(), level))
        return FALSE;
    CMenuConfig* config = GetMenuConfig();
    if (!config)
        return FALSE;
    // Level 2, type 1 and subtype 0 look up the page "2,1,0", so the order of the three must match
    // the keys of the page map.
    CString key;
    key.Format("%d,%d,%d", level, type, subType);
    const CString page = config->GetDefaultPageMap().LookupMapPage(key);
    if (page.IsEmpty())
        return FALSE;
    // Without the application services the page address goes out with its macros unexpanded.
    IAppServices* app = GetAppServices();
    url = app ? app->ExpandUrlMacros(page, text) : page;
    return !url.IsEmpty();
}

// ---- the embedded news site ------------------------------------------------------------

CString CMainFrame::ResolveNewsEmbedUrl(const CString& apiJson, const CString& appId, const CString& key,
                                        const NewsTokenFetch& fetch)
{
    // Works in two rounds: the token address is filled with the application id and called with the
    // key, then the entry address is filled with the token from the answer. A failure at either
    // round returns an empty string.
    Json::Value api;
    if (!ParseObject(apiJson, api))
        return CString();
    const CString site = StringMember(api, "NewsEmbed");
    CString tokenApi = StringMember(api, "TokenAPI");
    CString entry = StringMember(api, "TranferWeb");
    // Lower-casing makes the placeholder match however it was written, and also turns "%S" into
    // "%s". The site is put in afterwards and keeps its own case, but it is in place before the
    // template test, so a '%' in it is judged too.
    tokenApi.MakeLower();
    entry.MakeLower();
    tokenApi.Replace("[sorvik.newsembed]", site);
    entry.Replace("[sorvik.newsembed]", site);
    CString tokenUrl;
    if (!tokenApi.IsEmpty() && !FillAddressTemplate(tokenApi, appId, tokenUrl)) {
        Log().Write(QVLOG_WARN, "news site: the token address is not a usable template");
        return CString();
    }
    // The user's key goes only to a trusted host, and the token only into a
    // page of one.
    if (!web::IsTrustedUrl(tokenUrl.GetString())) {
        Log().Write(QVLOG_WARN, "news site: the token address (host %s) is not on a trusted host",
                    web::HostOfUrl(tokenUrl.GetString()).c_str());
        return CString();
    }
    Json::Value answer;
    if (!fetch || !ParseObject(fetch(tokenUrl, key), answer))
        return CString();
    const CString token = StringMember(answer, "data");
    if (entry.IsEmpty())
        return CString();
    CString address;
    if (!FillAddressTemplate(entry, token, address)) {
        Log().Write(QVLOG_WARN, "news site: the entry address is not a usable template");
        return CString();
    }
    if (!web::IsTrustedUrl(address.GetString())) {
        // The log gets the host alone, because by now the whole address holds the token.
        Log().Write(QVLOG_WARN, "news site: the entry address (host %s) is not on a trusted host",
                    web::HostOfUrl(address.GetString()).c_str());
        return CString();
    }
    return address;
}

// Gathers the three settings and leaves the decisions to ResolveNewsEmbedUrl; the lambda is the
// network part. It runs within this call, so the command returns after the request has ended.
void CMainFrame::OnNewsEmbed()
{
    IAppServices* app = GetAppServices();
    if (!app)
        return;
    const CString key = app->GetUserInfoValue("VDKEY");
    const CString api = app->GetUserInfoValue("NewsEmbedAPI");
    const CString url = ResolveNewsEmbedUrl(api, app->GetAppValue("APPID"), key,
                                            [](const CString& address, const CString& body) {
                                                CString error;
                                                // A failed request is logged but its text is still
                                                // returned; ParseObject then decides whether it is
                                                // an answer.
                                                CString text = CURLRespStrUtil::GetRespStr(address, error, body);
                                                if (!error.IsEmpty())
                                                    Log().Write(QVLOG_WARN, "news site: no token (%s)",
                                                                error.GetString());
                                                return text;
                                            });
    // The site opens in the desktop's browser (Chrome first), outside the
    // program.
    if (!url.IsEmpty())
        OpenUrlInChrome(url);
}

// ---- spreadsheet exports ----------------------------------------------------------------

void CMainFrame::OnSpreadsheetExport(UINT nID)
{
    const CString title = CStrUtil::LoadResourceString(kStrExportTitle);
    const CString item = CStrUtil::LoadResourceString(kStrExportItem);
    BOOL done = FALSE;
    switch (nID) {
    case kCmdExportQuote: {
        IAppServices* app = GetAppServices();
        const CString folder = app ? app->GetAppValue("UserDataPath") : CString();
        done = DDEQuote(title, item, folder);
        break;
    }
    case kCmdExportKLine:
        done = DDEKLine(title, item);
        break;
    case kCmdExportHist:
        done = DDEHist(title, item);
        break;
    case kCmdExportIndustry:
        done = DDEMacroIndustry(title, item);
        break;
    // An unknown command must leave here: done is still FALSE, and falling out of the switch would
    // show the failure message.
    default:
        return;
    }
    if (!done)
        qvShowMessage(GetSafeHwnd(), kMsgExportFailed, MB_OK | MB_ICONEXCLAMATION, qvexcel::LastError().c_str());
}

// ---- the environment test report ---------------------------------------------------

void CMainFrame::OnEnvTestReport()
{
    // Declared before the dialog, so the checker lives until the modal dialog has closed. A failed
    // check ends the command without a dialog.
    CSingleDBChecker checker;
    if (!checker.Check(this))
        return;
    CEnvTestingDlg dlg(this);
    qvDoModal(&dlg);
}
