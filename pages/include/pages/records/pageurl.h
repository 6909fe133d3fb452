#pragma once
// Page and command addresses.
//
// Every page, web page, module window and outside-browser link is named by an
// address text "scheme[/qualifier]://address[?query]", for example
// "page://MyPage.xml?2330.TW" or "ohttp/help://host/path?x=1". CPageUrl is the
// parsed form: the scheme's index in the scheme table (its kind), the qualifier
// after the scheme's first '/', the address and the query. It only classifies
// and rebuilds; opening what an address names is the main frame's dispatch.
//
// Scheme table (kind: scheme):
//   0 ""  (never valid)   1 "page"   2 "http"   3 "module"   4 "ohttp"
//   5 "ohttps"   6 "http-F10"   7 "http2"
// Kinds 4 and 5 go to the outside browser (the qualifier names the browser
// window); the page document opens the others.
//
// Stored form (a page document's attribute set):
//   <... Version="100"><Param Url="page://[SORVIK.USER]/a.xml?2330.TW"/></...>
// with machine-specific folders and the HTML server collapsed into their
// placeholders.
#include "win32/cstring.h"
#include "win32/types.h"

class IAttrSet;

using UrlKind = int;

enum : UrlKind {
    URL_NONE = 0,
    URL_PAGE = 1,
    URL_HTTP = 2,
    URL_MODULE = 3,
    URL_OHTTP = 4,
    URL_OHTTPS = 5,
    URL_HTTP_F10 = 6,
    URL_HTTP2 = 7,
    URL_KIND_COUNT = 8,
};

class CPageUrl {
public:
    CPageUrl() = default;
    CPageUrl(const CPageUrl& other) = default;
    CPageUrl& operator=(const CPageUrl& other) = default;

    // Parses a full address text; FALSE (record unchanged) when there is no
    // "://" or the scheme is not in the table. The text is kept as given.
    bool Parse(const CString& text);
    // For kinds 1, 2, 3 and 7 only: stores kind, address and query and rebuilds
    // the text; qualifier and tag stay. Other kinds: false, nothing changes.
    bool Set(UrlKind kind, const CString& address, const CString& query);
    bool Set(UrlKind kind, const CString& address) { return Set(kind, address, CString()); }
    void Reset();
    void SetTag(const CString& tag) { m_tag = tag; }

    CString GetUrl() const { return m_text; }
    UrlKind GetKind() const { return m_kind; }
    CString GetQualifier() const { return m_qualifier; }
    CString GetAddress() const { return m_address; }
    CString GetQuery() const { return m_query; }
    CString GetTag() const { return m_tag; }

    // Equal only when this kind is not 0, the kinds match, and address and
    // query match ignoring case. Text, qualifier and tag are not compared.
    bool operator==(const CPageUrl& other) const;
    bool operator!=(const CPageUrl& other) const { return !(*this == other); }
    // The text is parsed first; a text that does not parse is never equal.
    bool operator==(const CString& text) const;
    bool operator!=(const CString& text) const { return !(*this == text); }

    // The stored form (see the file comment). Load fails without touching the
    // record unless "Version" is 100; after that it resets the record first.
    bool Load(IAttrSet* set);
    bool Save(IAttrSet* set) const;

private:
    CString m_text;
    UrlKind m_kind = URL_NONE;
    CString m_qualifier;
    CString m_address;
    CString m_query;
    CString m_tag;
};

// The kind of a scheme text (ignoring case); 0 when it is not in the table.
UrlKind FindUrlScheme(const CString& scheme);
// The table text of a kind 0-7 (empty for anything else).
CString GetUrlSchemeText(UrlKind kind);
// Whether "://" occurs after at least one character: an address, not a path.
bool IsUrlText(const CString& text);
// "scheme://address[?query]" for kinds 1, 2, 3, 7; "http://" and "https://"
// for kinds 4 and 5; empty for any other kind.
CString BuildUrlText(UrlKind kind, const CString& address, const CString& query);
// "ohttp/help://address[?query]": opened in the browser window named "help".
CString BuildHelpUrl(const CString& address, const CString& query);
