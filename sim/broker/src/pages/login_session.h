#pragma once
// What the login page tells the program about the customer's session besides
// the accounts: the UID's authentication key (made at its first login and
// kept), the
// session extras and the quote account information. A program that logs in
// by its trade login takes its session and quote set-up from these.
//
// Kept per login id as name and value pairs: "QuoteUserID" (the session
// login id; an empty value means the customer has no exchange right; the
// login id itself when not set), "QuoteServer1" to "QuoteServer4",
// "QuoteServerFlag", "Rights", "PullFreq", "LoginID" (the UID the login acts
// for, always sent), and the extra texts "Extra",
// "TradeExtra" and "UserExtra" ("<key>value</key>" texts, sent only when set),
// and "Update", the broker's version data for the program (an XML document
// "Data" with a section per application: Version, Lang, Url, Note), sent only
// when set.
// Each answer also carries "ReportToken", a fresh token of the login that
// opens its accounts' order and fill reports at the message server (and,
// while the broker runs web trading, "WebTradeToken", a fresh token that
// signs the customer's values for the web trade pages), "WebLoginAccounts"
// (the accounts with the overseas web-login flag, comma-separated, when
// any), and the
// notice the broker announces: "Notice" (the page's address) and
// "NoticeCookie" (the text that tells one notice from the next), the
// broker's current notice below unless the login has values of its own (an
// empty "Notice" value: no notice).
#include "simbroker/store.h"

#include <string>

namespace sim {

// The broker's current notice: a page of its web site on the program's HTML
// server (the program fills in the placeholder), and the notice's cookie.
inline constexpr const char* kBrokerNoticeUrl = "http://[SORVIK.HTMLSERVER]/SORVIKWeb/notice/notice.aspx?id=1";
inline constexpr const char* kBrokerNoticeCookie = "20261217-1";

// Sets (or, with `remove`, removes) one value of a login.
bool SetLoginSessionValue(BrokerStore& store, const std::string& loginId, const std::string& name,
                          const std::string& value, bool remove = false);
// The session table of the login answer (<table class="session">): rows of
// name and value, each cell escaped.
std::string LoginSessionTable(BrokerStore& store, const std::string& loginId);

} // namespace sim
