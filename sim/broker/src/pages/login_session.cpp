// The session items of the login answer (see login_session.h).
#include "login_session.h"

#include "simbroker/page.h"
#include "sqlite/sqlite.h"

#include <map>
#include <random>

namespace sim {

namespace {

bool EnsureSchema(sqlite::Database& db) {
    return db.Exec("CREATE TABLE IF NOT EXISTS login_session(login_id TEXT NOT NULL, name TEXT NOT NULL, "
                   "value TEXT NOT NULL, PRIMARY KEY(login_id, name))");
}

std::map<std::string, std::string> Values(BrokerStore& store, const std::string& loginId) {
    std::map<std::string, std::string> out;
    store.WithDatabase([&](sqlite::Database& db) {
        if (!EnsureSchema(db))
            return false;
        sqlite::Statement q = db.Query("SELECT name, value FROM login_session WHERE login_id = ?", loginId);
        while (q && q.Step() == sqlite::StepResult::Row)
            out[q.GetText(0)] = q.GetText(1);
        return true;
    });
    return out;
}

// A new authentication key: 32 hexadecimal digits from the system's random
// source.
std::string NewAuthKey() {
    std::random_device source;
    static const char kHex[] = "0123456789ABCDEF";
    std::string key;
    for (int i = 0; i < 4; ++i) {
        unsigned v = source();
        for (int j = 0; j < 4; ++j, v >>= 8)
            key += kHex[v & 0xF], key += kHex[(v >> 4) & 0xF];
    }
    return key;
}

} // namespace

bool SetLoginSessionValue(BrokerStore& store, const std::string& loginId, const std::string& name,
                          const std::string& value, bool remove) {
    return store.WithDatabase([&](sqlite::Database& db) {
        if (!EnsureSchema(db))
            return false;
        if (remove)
            return db.Execute("DELETE FROM login_session WHERE login_id = ? AND name = ?", loginId, name);
        return db.Execute("INSERT OR REPLACE INTO login_session(login_id, name, value) VALUES(?, ?, ?)", loginId,
                          name, value);
    });
}

std::string LoginSessionTable(BrokerStore& store, const std::string& loginId) {
    std::map<std::string, std::string> values = Values(store, loginId);
    if (!values.count("QuoteUserID"))
        values["QuoteUserID"] = loginId;
    if (!values.count("UserName"))
        values["UserName"] = store.UserName(loginId);
    // The UID the login acts for (a login by account number names the
    // account's owner here).
    values["LoginID"] = loginId;
    // The UID's key: made at its first login and kept.
    if (values["AuthKey"].empty()) {
        values["AuthKey"] = NewAuthKey();
        SetLoginSessionValue(store, loginId, "AuthKey", values["AuthKey"]);
    }
    // A fresh report token of this login, never kept in the books.
    values["ReportToken"] = store.NewReportToken(loginId);
    // With web trading a fresh web-trade token of this login as well.
    if (store.WebTrading())
        values["WebTradeToken"] = store.NewWebTradeToken(loginId);
    // The accounts whose login the overseas web page takes.
    std::string webLogins;
    for (const BrokerAccount& account : store.Accounts(loginId))
        if (store.WebLogin(account.accountId))
            webLogins += (webLogins.empty() ? "" : ",") + account.accountId;
    if (!webLogins.empty())
        values["WebLoginAccounts"] = webLogins;
    // The broker's current notice unless the login has its own; an empty
    // address means no notice.
    if (!values.count("Notice")) {
        values["Notice"] = kBrokerNoticeUrl;
        values["NoticeCookie"] = kBrokerNoticeCookie;
    }
    if (values["Notice"].empty() || values["NoticeCookie"].empty()) {
        values.erase("Notice");
        values.erase("NoticeCookie");
    }
    std::string html = "<table class=\"session\">";
    for (const auto& [name, value] : values)
        html += "<tr><td>" + BrokerXmlEscape(name) + "</td><td>" + BrokerXmlEscape(value) + "</td></tr>";
    html += "</table>";
    return html;
}

} // namespace sim
