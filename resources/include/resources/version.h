#pragma once
// Version information of the program (and of other modules that describe
// themselves with a version file): the version, the language and the ten
// identity texts of the version information record.
//
// Version file (XML): <version file="1.0.0.1" product="1.0.0.1" build="2026-12-17"
//   language="1028" languageName="繁體中文"><text n="1">...</text> ... </version>
// Texts 1-10: company key, product name, product key, file description,
// executable name, application name, copyright, application id,
// configuration file name, trade-login mode text (empty unless the program
// runs in trade-login mode).
#include "win32/cstring.h"
#include "win32/types.h"

#include <string_view>

// The version information record: ten texts, counted from 1.
struct CVerInfo {
    CString text[10];
    const CString& operator[](int n) const { return text[n - 1]; }  // n = 1..10
};

class CFileVersion {
public:
    // The version block of a module: empty path (or "qvVersion" /
    // "qvVersionTWCN", any folder and extension): the program's own block of
    // the current edition / of the traditional or simplified edition; any
    // other path: a version file. FALSE when missing or not a version block.
    BOOL Open(LPCSTR modulePath = nullptr);
    BOOL Parse(std::string_view xml);
    BOOL IsOpen() const { return m_open; }

    // flag 0: "major.minor"; flag 1: the whole file version ("1.0.0.1").
    CString QvVerString(int flag) const;
    CString QvLangString() const;
    // "1.0.0.1 (2026-12-17)"
    CString QvFullVerString() const;
    WORD GetLanguage() const { return m_language; }
    BOOL VersionInfo(CVerInfo& info) const;

    // The record of a module in one call (Open + VersionInfo).
    static BOOL VersionInfo(LPCSTR modulePath, CVerInfo& info);

private:
    bool m_open = false;
    CString m_file, m_product, m_build, m_langName;
    WORD m_language = 0;
    CVerInfo m_info;
};
