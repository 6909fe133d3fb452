#pragma once
// The program's access to the maker's cloud strategy store, handed to the
// symbol-alert data at login. It keeps the service's address templates (the
// address list split at ";": 0 the token login "Token:", 1 the home page
// "Home:", 2 the user's own strategies "My:", 3 one strategy "strategy:"),
// logs in to get an access token and builds the pages' addresses with it.
// Every address is empty with fewer than four templates.
//
// The token login sends the user's quote key in the body of a POST, never in
// the address, and only to a host the program trusts; its answer is JSON
// {"Success":true,"Result":{"token":..,"home":..,"logout":..}}. A failed or
// refused login changes nothing. Used on the thread the alert data calls on.
#include "qvalert/strategystore.h"
#include "win32/cstring.h"

#include <functional>
#include <string>
#include <vector>

class CCloudStrategyStore : public IStrategyStore {
public:
    // Fetches an address with a POST body; the answer text, or empty with
    // the error text set.
    using Fetch = std::function<CString(const CString& address, const CString& body, CString& error)>;

    CCloudStrategyStore();
    ~CCloudStrategyStore() override;

    void SetURLList(const std::string& list) override { m_urlList = list; }
    void SetStoreBase(const std::string& base) override { m_storeBase = base; }
    void SetEnabled(int enabled) override { m_enabled = enabled; }
    std::string GetHomeURL() override;
    std::string GetMyURL() override;
    std::string GetLogoutURL() override { return m_templates.size() < 4 ? std::string() : m_logout; }
    std::string GetStrategyURL() override;
    std::string GetStoreBase() override { return m_storeBase; }
    int GetEnabled() override { return m_enabled; }
    bool IsReady() override { return !m_urlList.empty() && !m_storeBase.empty() && m_enabled != 0; }
    bool ParseURLList() override;
    int Login() override;

    // The token login's address before the program's placeholders are
    // expanded (empty with fewer than four templates).
    std::string GetTokenTemplate() const;
    const std::string& GetToken() const { return m_token; }
    const std::vector<std::string>& GetTemplates() const { return m_templates; }
    void SetFetch(Fetch fetch) { m_fetch = std::move(fetch); }
    // The token login at an expanded address with the user's quote key;
    // whether a token was taken.
    bool LoginAt(const std::string& address, const std::string& key);
    // Reads a login answer: the token, and home and logout when it has both;
    // FALSE (nothing changed) for anything but a successful answer.
    bool TakeLoginAnswer(const std::string& answer);

private:
    std::string Template(size_t index, const char* marker) const;

    std::string m_token;
    std::string m_home;
    std::string m_logout;
    std::vector<std::string> m_templates;
    std::string m_urlList;
    std::string m_storeBase;
    int m_enabled = 0;
    Fetch m_fetch;
};

// One text of the login service's quote-server record for the alert data's
// start-up texts: the pull server (the text at byte 387 of the record). One
// instance, made on first use.
class CVDSInfoReader {
public:
    static CVDSInfoReader& GetInstance();
    // Empty when the login service has no record.
    CString GetInfoText();

private:
    CVDSInfoReader() = default;
};
