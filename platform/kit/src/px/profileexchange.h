#pragma once
// Property exchange over the application's profile (its registry key, or its
// profile file): a section is a profile section; nested sections are named
// "<section>-<name>"; values are strings.
#include "kit/xtppropexchange.h"

class CWinApp;

class CXTPProfileExchange : public CXTPPropExchange {
public:
    CXTPProfileExchange(BOOL bLoading, LPCSTR lpszSection);
    // Whether there is an application whose profile can be used.
    BOOL IsAvailable() const { return m_pApp != nullptr; }
    CString GetSectionName() const { return m_strSection; }

    CXTPPropExchange* GetSection(LPCSTR pszSection) override;
    BOOL IsSectionExists(LPCSTR pszSection) override;
    void EmptySection() override;
    BOOL ExchangeText(LPCSTR pszPropName, CString& value) override;

private:
    CWinApp* m_pApp;
    CString m_strSection;
};
