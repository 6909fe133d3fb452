#pragma once
// The default page map of the menu configuration: the page a symbol of an
// exchange, type and sub-type opens, and the packed system pages that are
// special, read from the menu XML ("DefaultPageMap"/"ExchID"/"Symbol" and
// "SpPage"/"Page").
#include "win32/cstring.h"

#include <map>

class CXmlDoc;

class CDefaultPageMap {
public:
    // Adds the entries of the document's "DefaultPageMap" and "SpPage" to
    // what is there. FALSE when either is missing or a child that must carry
    // an attribute lacks it (what was read before stays).
    BOOL Read(const CXmlDoc& doc);
    // The page of a key "exchange,type,subtype"; empty when not mapped.
    CString LookupMapPage(const CString& key) const;
    // A page of the packed system store ("[SORVIK.RCFILE]\name") listed in
    // "SpPage"; a path without the placeholder is not special.
    BOOL IsSpecialPage(const CString& path) const;
    void Clear();

private:
    std::map<CString, CString> m_pages;
    std::map<CString, CString> m_special;
};
