#pragma once
// Version information of the program and of other modules: the version, the
// language and the ten identity texts of the version information record.
// This is the one version-record class of the tree; the utility library and
// the program both use it from here.
//
// A module other than the program's own version library describes itself
// with a version file beside it: "<module>.ver" (the module's extension
// replaced; a path that already ends in ".ver" is the file itself). The file
// is either
//  - an XML block: <version file="1.0.0.1" product="1.0.0.1" build="2026-12-17"
//      language="1028" languageName="繁體中文"><text n="1">...</text> ... </version>
//  - or "Name=value" lines (lines starting with '#' or ';' are comments):
//      Company, Comments, Product, Description, ExeName, AppName, Copyright,
//      AppID, ConfigFile, TradeLogin  - texts 1-10, in this order
//      Version ("5.12.0.3") and Language (the language name)
//    Names not listed are ignored; missing ones are empty texts.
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
    // The version record of a module: empty path (or "qvVersion" /
    // "qvVersionTWCN", any folder and extension): the program's own block of
    // the current edition / of the traditional or simplified edition; any
    // other path: the module's version file. FALSE when missing or not a
    // version record.
    BOOL Open(LPCSTR modulePath = nullptr);
    // A version record in either format (an XML block when the text starts
    // with '<', else "Name=value" lines).
    BOOL Parse(std::string_view text);
    BOOL IsOpen() const { return m_open; }

    // flag 0: "major.minor"; flag 1: the whole file version ("1.0.0.1").
    CString QvVerString(int flag) const;
    CString QvLangString() const;
    // "1.0.0.1 (2026-12-17)"; without a build date, the version alone.
    CString QvFullVerString() const;
    WORD GetLanguage() const { return m_language; }
    BOOL VersionInfo(CVerInfo& info) const;

    // The record of a module in one call (Open + VersionInfo); info is
    // emptied when the record cannot be read.
    static BOOL VersionInfo(LPCSTR modulePath, CVerInfo& info);

private:
    void Clear();
    BOOL ParseXml(std::string_view xml);
    BOOL ParseLines(std::string_view text);

    bool m_open = false;
    CString m_file, m_product, m_build, m_langName;
    WORD m_language = 0;
    CVerInfo m_info;
};
