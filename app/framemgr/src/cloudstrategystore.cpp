// The cloud strategy store access of the symbol-alert data.
#include "app/framemgr/cloudstrategystore.h"

#include "common/base/appservices.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "web/websettings.h"
#include "zirevu/procutil.h"

#include <json/json.h>

#include <cstddef>
#include <cstring>
#include <memory>

namespace {

// Fetches an access token from the strategy store and builds the store's page addresses from a
// semicolon-separated list of templates. ParseURLList has to run first, because the address
// getters return empty text until four templates are present. Login then fills in the token
// address and LoginAt posts the key to it; TakeLoginAnswer keeps the token that GetHomeURL and
// GetMyURL put into their pages. At the end a small singleton reads one server field from the
// quote service's record.
CQVLog& StoreLog() {
    static CQVLog log("CloudStrategyStore");
    return log;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text, such as "a" to "aa", cannot loop forever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Percent-encodes a form value.
std::string FormEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep the shift within 0 to 15 and give isalnum a valid argument. A slash,
    // byte 0x2F, becomes "%2F".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace

CCloudStrategyStore::CCloudStrategyStore()
    : m_fetch([](const CString& address, const CString& body, CString& error) {
          return CURLRespStrUtil::GetRespStr(address, error, body);
      }) {}

CCloudStrategyStore::~CCloudStrategyStore() = default;

bool CCloudStrategyStore::ParseURLList() {
    // Checked before the clear, so a refused call leaves the earlier templates in place.
    if (m_urlList.empty() || m_storeBase.empty()) return false;
    m_templates.clear();
    size_t from = 0;
    for (size_t at = m_urlList.find(';'); at != std::string::npos; at = m_urlList.find(';', from)) {
        m_templates.push_back(m_urlList.substr(from, at - from));
        from = at + 1;
    }
    // The text behind the last semicolon is an entry too: "a;b;c;d" gives four, and "a;b;" gives
    // three with an empty last one.
    m_templates.push_back(m_urlList.substr(from));
    return true;
}

std::string CCloudStrategyStore::Template(size_t index, const char* marker) const {
    // Callers use the fixed positions 1 to 3, so a shorter list yields empty text instead of an
    // index past the end.
    if (m_templates.size() < 4) return {};
    std::string url = m_templates[index];
    ReplaceAll(url, marker, "");
    return url;
}

std::string CCloudStrategyStore::GetHomeURL() {
    std::string url = Template(1, "Home:");
    ReplaceAll(url, "{0}", "[QV.STRATEGYTOKEN]");
    ReplaceAll(url, "[QV.STRATEGYTOKEN]", m_token);
    return url;
}

std::string CCloudStrategyStore::GetMyURL() {
    std::string url = Template(2, "My:");
    ReplaceAll(url, "{0}", "[QV.STRATEGYTOKEN]");
    ReplaceAll(url, "[QV.STRATEGYTOKEN]", m_token);
    return url;
}

std::string CCloudStrategyStore::GetStrategyURL() { return Template(3, "strategy:"); }

std::string CCloudStrategyStore::GetTokenTemplate() const {
    if (m_templates.size() < 4) return {};
    std::string url = m_templates[0];
    ReplaceAll(url, "[SORVIK.STRATEGYSTORE]", m_storeBase);
    ReplaceAll(url, "Token:", "");
    // The numbered places become named macros here; Login has the program expand them before the
    // request goes out.
    ReplaceAll(url, "{0}", "[SORVIK.VDKEY]");
    ReplaceAll(url, "{1}", "[QV.USERID]");
    ReplaceAll(url, "{2}", "[QV.SORVIKAPPID]");
    return url;
}

bool CCloudStrategyStore::TakeLoginAnswer(const std::string& answer) {
    if (answer.empty()) return false;
    // A cheap text test that turns away answers without the needed names before the JSON parser is
    // set up.
    for (const char* needed : {"Result", "Success", "token"})
        if (answer.find(needed) == std::string::npos) return false;
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(answer.data(), answer.data() + answer.size(), &root, &errors) || !root.isObject()) return false;
    const Json::Value& success = root["Success"];
    const Json::Value& result = root["Result"];
    // The order matters: the token is looked up only after Result is known to be an object. A
    // rejected answer leaves the earlier m_token as it was.
    if (!success.isBool() || !success.asBool() || !result.isObject() || !result["token"].isString()) return false;
    m_token = result["token"].asString();
    if (answer.find("home") != std::string::npos && answer.find("logout") != std::string::npos) {
        if (result["home"].isString()) m_home = result["home"].asString();
        if (result["logout"].isString()) m_logout = result["logout"].asString();
    }
    return true;
}

int CCloudStrategyStore::Login() {
    std::string address = GetTokenTemplate();
    const IAppServices* app = GetAppServices();
    if (app && !address.empty()) address = app->ExpandUrlMacros(address.c_str()).GetString();
    const std::string key = app ? std::string(app->GetUserInfoValue("VDKEY").GetString()) : std::string();
    // Without the program's services the template goes out unexpanded with an empty key. An empty
    // address is turned away by LoginAt.
    LoginAt(address, key);
    return 1;
}

bool CCloudStrategyStore::LoginAt(const std::string& address, const std::string& key) {
    if (address.empty()) return false;
    // The quote key is the user's credential at the store: it travels in
    // the body of the request, and only to a host the program trusts.
    if (!web::IsTrustedUrl(address)) {
        StoreLog().Write(QVLOG_WARN, "the strategy store's token address (host %s) is not on a trusted host",
                         web::HostOfUrl(address).c_str());
        return false;
    }
    CString error;
    const CString answer = m_fetch(address.c_str(), ("vdkey=" + FormEncode(key)).c_str(), error);
    // A transport error is only logged; the answer decides the result, and TakeLoginAnswer refuses
    // an empty one.
    if (!error.IsEmpty()) StoreLog().Write(QVLOG_INFO, "Stratora GetJson Fail!!, Error: %s", error.GetString());
    const bool taken = TakeLoginAnswer(answer.GetString());
    // The token itself stays out of the log.
    StoreLog().Write(QVLOG_INFO, taken ? "the strategy store gave an access token" : "the strategy store gave no token");
    return taken;
}

CVDSInfoReader& CVDSInfoReader::GetInstance() {
    static CVDSInfoReader reader;
    return reader;
}

CString CVDSInfoReader::GetInfoText() {
    QVS_VDSINFO record{};
    if (!QVSGetVDSInfo(&record)) return CString();
    // Stops the build if the record's layout moves this field.
    static_assert(offsetof(QVS_VDSINFO, RTServerPull) == 387);
    // The length is bounded by the field size, so a text that fills the field without a terminator
    // is not read past its end.
    return CString(std::string(record.RTServerPull, strnlen(record.RTServerPull, sizeof record.RTServerPull)).c_str());
}
