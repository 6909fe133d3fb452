// Property exchange: the PX_ functions, sections and enumerators, and the XML
// form on the MSXML-shaped DOM.
#include "kit/xtppropexchange.h"

#include "msxml/msxml.h"
#include "win32/wndobject.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// ---- text forms ---------------------------------------------------------

CString FormatLong(long long v) {
    // to_chars writes no terminator, so the text is built from the range up to r.ptr. The longest
    // signed 64-bit number takes 20 characters, well within the buffer.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof(buf), v);
    return CString(std::string(buf, r.ptr).c_str());
}

CString FormatULong(unsigned long long v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof(buf), v);
    return CString(std::string(buf, r.ptr).c_str());
}

// Without a precision, to_chars writes the shortest text that reads back as exactly the same
// double. A float is widened first, so 0.1f is written as 0.10000000149011612 and still returns to
// the same float.
CString FormatDouble(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof(buf), v);
    return CString(std::string(buf, r.ptr).c_str());
}

std::string Trimmed(const CString& text) {
    std::string s = text.GetString();
    size_t b = s.find_first_not_of(" \t\r\n");
    // Text of blanks alone becomes an empty string, which the number parsers below reject and
    // ExchangeDate takes as a null date.
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Accepts the text only if the whole of it is one decimal number: " 12 " gives 12, while "12px"
// and a number too large for 64 bits fail.
bool ParseLong(const CString& text, long long& out) {
    std::string s = Trimmed(text);
    if (s.empty()) return false;
    const char* p = s.c_str();
    // from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over here.
    if (*p == '+') ++p;
    auto r = std::from_chars(p, s.c_str() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.c_str() + s.size();
}

// Reads decimal or 0x-prefixed hexadecimal: "0x1F" gives 31. A bare "0x" is too short for the hex
// branch, is read as decimal, stops at the x and fails.
bool ParseULong(const CString& text, unsigned long long& out) {
    std::string s = Trimmed(text);
    if (s.empty()) return false;
    int base = 10;
    const char* p = s.c_str();
    if (s.size() > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    } else if (*p == '-') {
        // For example "-1" becomes the 64-bit value with all bits set, and the caller's cast to
        // DWORD then leaves 0xFFFFFFFF.
        long long v = 0;  // a negative number written into an unsigned value wraps as in C
        if (!ParseLong(text, v)) return false;
        out = static_cast<unsigned long long>(v);
        return true;
    }
    auto r = std::from_chars(p, s.c_str() + s.size(), out, base);
    return r.ec == std::errc() && r.ptr == s.c_str() + s.size();
}

bool ParseDouble(const CString& text, double& out) {
    std::string s = Trimmed(text);
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it can't use, so anything left behind the number makes
    // the text invalid.
    return end == s.c_str() + s.size();
}

// "a, b, c": exactly n integers separated by commas (blanks allowed).
bool ParseInts(const CString& text, long* out, int n) {
    std::string s = text.GetString();
    size_t pos = 0;
    for (int i = 0; i < n; ++i) {
        size_t comma = s.find(',', pos);
        // A comma must follow each number but the last. With n = 2, "7" fails at i = 0 because no
        // comma is found, and "1,2,3" fails at i = 1 because one is.
        if ((comma == std::string::npos) != (i == n - 1)) return false;
        std::string part = s.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        long long v = 0;
        // ParseLong trims the part, which is what allows blanks around the commas. On failure the
        // earlier elements of out have already been written, so callers pass a scratch array.
        if (!ParseLong(CString(part.c_str()), v)) return false;
        out[i] = static_cast<long>(v);
        pos = comma == std::string::npos ? s.size() : comma + 1;
    }
    return true;
}

CString FormatInts(const long* v, int n) {
    CString s;
    for (int i = 0; i < n; ++i) {
        if (i) s += ", ";
        s += FormatLong(v[i]);
    }
    return s;
}

bool ParseDate(const CString& text, COleDateTime& out) {
    std::string s = Trimmed(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    char s1 = 0, s2 = 0;
    // The result counts the fields read: "2024-03-05" gives 5 and leaves the time at midnight,
    // "2024-03-05 14:30:00" gives 8. A time without seconds gives 7 and is refused.
    int n = std::sscanf(s.c_str(), "%d%c%d%c%d %d:%d:%d", &y, &s1, &mo, &s2, &d, &h, &mi, &se);
    if (n != 5 && n != 8) return false;
    // Both separators must be the same, either dashes or slashes, so "2024-03/05" is refused.
    if (s1 != s2 || (s1 != '-' && s1 != '/')) return false;
    COleDateTime dt;
    // SetDateTime returns 0 for a real date and time. out is assigned only after that, so the
    // caller's value survives text that names no such day.
    if (dt.SetDateTime(y, mo, d, h, mi, se) != 0) return false;
    out = dt;
    return true;
}

CString FormatDate(const COleDateTime& dt) {
    // A null or invalid date is written as empty text, which ExchangeDate reads back as a null
    // date.
    if (dt.GetStatus() != COleDateTime::valid) return CString();
    CString s;
    s.Format("%04d-%02d-%02d %02d:%02d:%02d", dt.GetYear(), dt.GetMonth(), dt.GetDay(), dt.GetHour(), dt.GetMinute(),
             dt.GetSecond());
    return s;
}

// Stores `text` unless the value equals its default and defaults are skipped;
// loads into `text`.
BOOL Exchange(CXTPPropExchange* pPX, LPCSTR name, CString& text, bool equalsDefault) {
    // The typed helpers test pPX before asking for its direction, so a null exchange falls into
    // their loading branch and ends here with FALSE.
    if (!pPX || !name) return FALSE;
    pPX->OnBeforeExchange();
    // A skipped default counts as success although nothing is written. Loading gets the value back
    // from the default passed to the PX_ function, so both directions have to name the same one.
    if (pPX->IsStoring() && equalsDefault && pPX->IsUseDefaultOnSave()) return TRUE;
    return pPX->ExchangeText(name, text);
}

// Shared pattern of the typed helpers: storing formats the value and hands it to Exchange, loading
// parses the text into a temporary first. A missing or unreadable entry returns FALSE even when
// the default was filled in. Without a default, or with defaults on load switched off, the value
// stays as it was.
template <class T>
BOOL ExchangeSigned(CXTPPropExchange* pPX, LPCSTR name, T& value, const T* def) {
    CString text;
    if (pPX && pPX->IsStoring()) {
        text = FormatLong(static_cast<long long>(value));
        return Exchange(pPX, name, text, def && value == *def);
    }
    long long v = 0;
    if (Exchange(pPX, name, text, false) && ParseLong(text, v)) {
        value = static_cast<T>(v);
        return TRUE;
    }
    if (def && pPX && pPX->IsUseDefaultOnLoad()) value = *def;
    return FALSE;
}

// Widening to unsigned long long makes a BYTE travel as a number: 65 is stored as "65", not as the
// letter A.
template <class T>
BOOL ExchangeUnsigned(CXTPPropExchange* pPX, LPCSTR name, T& value, const T* def) {
    CString text;
    if (pPX && pPX->IsStoring()) {
        text = FormatULong(static_cast<unsigned long long>(value));
        return Exchange(pPX, name, text, def && value == *def);
    }
    unsigned long long v = 0;
    if (Exchange(pPX, name, text, false) && ParseULong(text, v)) {
        value = static_cast<T>(v);
        return TRUE;
    }
    if (def && pPX && pPX->IsUseDefaultOnLoad()) value = *def;
    return FALSE;
}

template <class T>
BOOL ExchangeReal(CXTPPropExchange* pPX, LPCSTR name, T& value, const T* def) {
    CString text;
    if (pPX && pPX->IsStoring()) {
        text = FormatDouble(static_cast<double>(value));
        // The comparison with the default is exact, so a value that differs only in its last bit
        // is still written.
        return Exchange(pPX, name, text, def && value == *def);
    }
    double v = 0;
    if (Exchange(pPX, name, text, false) && ParseDouble(text, v)) {
        value = static_cast<T>(v);
        return TRUE;
    }
    if (def && pPX && pPX->IsUseDefaultOnLoad()) value = *def;
    return FALSE;
}

// Exchanges n longs as one text such as "10, 20". n must not exceed 4, the size of the scratch
// array; the callers pass 2 or 4.
BOOL ExchangeInts(CXTPPropExchange* pPX, LPCSTR name, long* v, const long* def, int n) {
    CString text;
    if (pPX && pPX->IsStoring()) {
        text = FormatInts(v, n);
        return Exchange(pPX, name, text, def && std::memcmp(v, def, sizeof(long) * n) == 0);
    }
    // Parsing goes into tmp so that text which fails halfway, such as "10, x", leaves all of v
    // unchanged.
    long tmp[4] = {};
    if (Exchange(pPX, name, text, false) && ParseInts(text, tmp, n)) {
        std::memcpy(v, tmp, sizeof(long) * n);
        return TRUE;
    }
    if (def && pPX && pPX->IsUseDefaultOnLoad()) std::memcpy(v, def, sizeof(long) * n);
    return FALSE;
}

BOOL ExchangeBool(CXTPPropExchange* pPX, LPCSTR name, BOOL& value, const BOOL* def) {
    CString text;
    if (pPX && pPX->IsStoring()) {
        text = value ? "1" : "0";
        // Both sides are reduced to zero or nonzero, so a BOOL holding 5 equals a default of TRUE.
        return Exchange(pPX, name, text, def && (value != 0) == (*def != 0));
    }
    if (Exchange(pPX, name, text, false)) {
        std::string s = Trimmed(text);
        // Lower-casing lets "True" and "FALSE" match the words below. The cast to unsigned char is
        // needed because tolower is undefined for negative char values.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        long long n = 0;
        if (s == "true") {
            value = TRUE;
            return TRUE;
        }
        if (s == "false") {
            value = FALSE;
            return TRUE;
        }
        // Any other whole number counts, with nonzero as TRUE: "2" gives 1. Empty or other text
        // falls through to the default.
        if (ParseLong(CString(s.c_str()), n)) {
            value = n != 0;
            return TRUE;
        }
    }
    if (def && pPX && pPX->IsUseDefaultOnLoad()) value = *def;
    return FALSE;
}

} // namespace

// ----------------------------------------------------------------------------
// CXTPPropExchange

IMPLEMENT_DYNAMIC(CXTPPropExchange, CCmdTarget)

CXTPPropExchange::CXTPPropExchange() = default;
CXTPPropExchange::~CXTPPropExchange() = default;

// Hands the direction, the default handling, the user data and the schema down to a nested
// section, so that objects exchanging themselves there behave as in the parent. The values are
// copied once; later changes on the parent don't reach the section. Compact mode isn't included,
// so the XML code copies it separately.
void CXTPPropExchange::InitSection(CXTPPropExchange* pSection) const {
    if (!pSection) return;
    pSection->m_bLoading = m_bLoading;
    pSection->m_bUseDefaultOnLoad = m_bUseDefaultOnLoad;
    pSection->m_bUseDefaultOnSave = m_bUseDefaultOnSave;
    pSection->m_dwData = m_dwData;
    pSection->m_nSchema = m_nSchema;
}

// The enumerator is allocated here and not kept, so the caller has to delete it. It holds a plain
// pointer to this exchange, which must outlive it.
CXTPPropExchangeEnumerator* CXTPPropExchange::GetEnumerator(LPCSTR pszSection) {
    return new CXTPPropExchangeEnumerator(this, pszSection);
}

CRuntimeClass* CXTPPropExchange::FindRuntimeClass(LPCSTR lpszClassName) {
    if (!lpszClassName || !*lpszClassName) return nullptr;
    return CRuntimeClass::FromName(lpszClassName);
}

// A class is exchanged by its name. On loading, a missing or empty name selects the default class
// and succeeds, whatever the default-on-load setting says. A name that no registered class bears
// returns FALSE and leaves pClass alone.
BOOL CXTPPropExchange::ExchangeRuntimeClass(LPCSTR pszPropName, CRuntimeClass*& pClass, CRuntimeClass* pDefaultClass) {
    CString name;
    if (IsStoring()) {
        // A null class is stored as an empty name.
        name = pClass ? pClass->m_lpszClassName : "";
        return Exchange(this, pszPropName, name, pClass == pDefaultClass);
    }
    if (!Exchange(this, pszPropName, name, false) || name.IsEmpty()) {
        pClass = pDefaultClass;
        return TRUE;
    }
    CRuntimeClass* found = FindRuntimeClass(name.GetString());
    if (!found) return FALSE;
    pClass = found;
    return TRUE;
}

BOOL CXTPPropExchange::ExchangeSchema(long& nSchema) {
    BOOL r = PX_Long(this, "Schema", nSchema, 0);
    // The schema is remembered so that InitSection can pass it on. Exchange it before opening
    // sections, since those opened earlier keep the old number.
    m_nSchema = nSchema;
    return r;
}

// ----------------------------------------------------------------------------
// Enumerators

CXTPPropExchangeEnumerator::CXTPPropExchangeEnumerator(CXTPPropExchange* pContainer, LPCSTR pszSection)
    : m_pContainer(pContainer), m_strSectionName(pszSection ? pszSection : "") {}

CXTPPropExchangeEnumerator::~CXTPPropExchangeEnumerator() = default;

POSITION CXTPPropExchangeEnumerator::GetPosition(DWORD dwCount, BOOL bCompactMode) {
    // Generic form: sections named "<name>0", "<name>1", ... with the count in
    // "<name>Count".
    m_bCompactMode = bCompactMode;
    // Resetting the index lets one enumerator be used for several passes, one after another.
    m_nIndex = 0;
    if (!m_pContainer) return nullptr;
    CString countName = m_strSectionName + "Count";
    if (m_pContainer->IsStoring()) {
        m_nCount = dwCount;
        // This overload has no default, so the count is written even when it is 0 and a reader can
        // tell an empty list.
        PX_DWord(m_pContainer, countName.GetString(), m_nCount);
    } else {
        // The count is cleared first because the default of 0 is applied only when defaults on
        // load are in use.
        m_nCount = 0;
        PX_DWord(m_pContainer, countName.GetString(), m_nCount, 0);
    }
    // The position is a mere nonzero token for the caller's loop; the real cursor is m_nIndex. Two
    // passes over the same enumerator can't be interleaved.
    return m_nCount ? reinterpret_cast<POSITION>(static_cast<uintptr_t>(1)) : nullptr;
}

CXTPPropExchange* CXTPPropExchangeEnumerator::GetNext(POSITION& pos) {
    if (!pos || !m_pContainer || m_nIndex >= m_nCount) {
        pos = nullptr;
        return nullptr;
    }
    CString name;
    name.Format("%s%u", m_strSectionName.GetString(), m_nIndex);
    ++m_nIndex;
    // The position is cleared together with the last section. With "Pane" and a count of 2, the
    // first call opens "Pane0" and the second opens "Pane1" and ends the loop.
    if (m_nIndex >= m_nCount) pos = nullptr;
    return m_pContainer->GetSection(name.GetString());
}

// ----------------------------------------------------------------------------
// XML

struct CXTPPropExchangeXMLNode::Impl {
    // One instance belongs to a top-level node and all sections opened from it, so the document
    // stays alive as long as any of them does.
    struct Shared {
        msxml::IXMLDOMDocumentPtr doc;
        CString encoding = "UTF-8";
        // The name the root element of a loaded document must have; AdoptLoaded refuses other
        // documents.
        CString rootName;
    };
    std::shared_ptr<Shared> shared;
    // The element this node reads and writes. It is null for a section that wasn't found while
    // loading or has an unusable name; property exchanges on such a node return FALSE, so the PX_
    // functions fall back to their defaults.
    msxml::IXMLDOMElementPtr element;

    // With several children of one name the first in document order wins. Text and comment nodes
    // are passed over.
    msxml::IXMLDOMElementPtr FirstChild(LPCSTR name) const {
        if (!element) return nullptr;
        for (msxml::IXMLDOMNodePtr n = element->firstChild(); n; n = n->nextSibling()) {
            if (n->nodeType() == msxml::NODE_ELEMENT && n->nodeName() == name) return msxml::IXMLDOMElementPtr(n);
        }
        return nullptr;
    }
    std::vector<msxml::IXMLDOMElementPtr> Children(LPCSTR name) const {
        std::vector<msxml::IXMLDOMElementPtr> out;
        if (!element) return out;
        for (msxml::IXMLDOMNodePtr n = element->firstChild(); n; n = n->nextSibling()) {
            if (n->nodeType() == msxml::NODE_ELEMENT && n->nodeName() == name) out.emplace_back(n);
        }
        return out;
    }
    // Tells a nested section from a plain value, since both are child elements: a value holds text
    // only.
    static bool HasElementChildren(const msxml::IXMLDOMElementPtr& e) {
        for (msxml::IXMLDOMNodePtr n = e->firstChild(); n; n = n->nextSibling())
            if (n->nodeType() == msxml::NODE_ELEMENT) return true;
        return false;
    }
};

namespace {

// Keeps names that can't be an element or attribute name away from the DOM. "Pane0" passes,
// "0Pane" and "My Pane" don't. Bytes from 0x80 up are accepted so that multi-byte letters pass; a
// colon is not.
bool ValidName(LPCSTR name) {
    if (!name || !*name) return false;
    auto ok0 = [](unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; };
    auto ok = [&](unsigned char c) { return ok0(c) || std::isdigit(c) || c == '-' || c == '.'; };
    if (!ok0(static_cast<unsigned char>(name[0]))) return false;
    for (const char* p = name + 1; *p; ++p)
        if (!ok(static_cast<unsigned char>(*p))) return false;
    return true;
}

void AppendEscaped(std::string& out, const std::string& text) { out += msxml::XmlEscape(text); }

// Writes a node and its subtree as XML text. Depth counts the nesting for two blanks of
// indentation per level, used only in formatted output.
void Serialize(const msxml::IXMLDOMNodePtr& node, std::string& out, int depth, bool formatted) {
    auto indent = [&](int d) {
        if (formatted) out.append(static_cast<size_t>(d) * 2, ' ');
    };
    switch (node->nodeType()) {
    case msxml::NODE_ELEMENT: {
        msxml::IXMLDOMElementPtr e(node);
        indent(depth);
        out += '<';
        out += e->nodeName().GetString();
        msxml::IXMLDOMNamedNodeMapPtr attrs = e->attributes();
        long n = attrs ? attrs->length() : 0;
        for (long i = 0; i < n; ++i) {
            msxml::IXMLDOMNodePtr a = attrs->item(i);
            out += ' ';
            out += a->nodeName().GetString();
            out += "=\"";
            AppendEscaped(out, a->text().GetString());
            out += '"';
        }
        // The children decide the form: none gives a self-closed tag, text alone stays on one
        // line, and elements are written recursively on lines of their own.
        bool elementKids = false, anyKids = false;
        for (msxml::IXMLDOMNodePtr c = e->firstChild(); c; c = c->nextSibling()) {
            anyKids = true;
            if (c->nodeType() == msxml::NODE_ELEMENT) elementKids = true;
        }
        if (!anyKids) {
            out += "/>";
        } else if (!elementKids) {
            out += '>';
            // No line break or indentation is added around plain text even in formatted output,
            // because it would become part of the stored value.
            AppendEscaped(out, e->text().GetString());
            out += "</";
            out += e->nodeName().GetString();
            out += '>';
        } else {
            out += '>';
            if (formatted) out += "\r\n";
            for (msxml::IXMLDOMNodePtr c = e->firstChild(); c; c = c->nextSibling()) Serialize(c, out, depth + 1, formatted);
            indent(depth);
            out += "</";
            out += e->nodeName().GetString();
            out += '>';
        }
        if (formatted) out += "\r\n";
        break;
    }
    case msxml::NODE_TEXT:
    // CDATA is written as ordinary escaped text, which reads back as the same characters.
    case msxml::NODE_CDATA_SECTION:
        indent(depth);
        AppendEscaped(out, node->text().GetString());
        if (formatted) out += "\r\n";
        break;
    default:
        break;  // comments and processing instructions inside sections are not kept
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CXTPPropExchangeXMLNode, CXTPPropExchange)

CXTPPropExchangeXMLNode::CXTPPropExchangeXMLNode() : m_pImpl(std::make_unique<Impl>()) {}

// With a parent that has an element, the node becomes a section inside the parent's document.
// Otherwise it starts a document of its own, with lpszSection as the root name.
CXTPPropExchangeXMLNode::CXTPPropExchangeXMLNode(BOOL bLoading, CXTPPropExchangeXMLNode* pParent, LPCSTR lpszSection)
    : m_pImpl(std::make_unique<Impl>()) {
    m_bLoading = bLoading;
    if (pParent && pParent->m_pImpl->element) {
        // A section of another node.
        m_pImpl->shared = pParent->m_pImpl->shared;
        pParent->InitSection(this);
        // InitSection has just copied the parent's direction, but the one passed by the caller
        // must win.
        m_bLoading = bLoading;
        m_bCompactMode = pParent->m_bCompactMode;
        m_pImpl->element = pParent->m_pImpl->FirstChild(lpszSection);
        // A missing section is created here in either direction, whereas GetSection creates one
        // only while storing.
        if (!m_pImpl->element && ValidName(lpszSection)) {
            m_pImpl->element = m_pImpl->shared->doc->createElement(lpszSection);
            pParent->m_pImpl->element->appendChild(m_pImpl->element);
        }
        return;
    }
    m_pImpl->shared = std::make_shared<Impl::Shared>();
    m_pImpl->shared->doc.CreateInstance(msxml::CLSID_DOMDocument30);
    // An unusable name falls back to "Root", which a document loaded later must then have as its
    // root.
    m_pImpl->shared->rootName = ValidName(lpszSection) ? lpszSection : "Root";
    m_pImpl->element = m_pImpl->shared->doc->createElement(m_pImpl->shared->rootName.GetString());
    m_pImpl->shared->doc->appendChild(m_pImpl->element);
}

CXTPPropExchangeXMLNode::~CXTPPropExchangeXMLNode() = default;

namespace {
// Makes a freshly parsed document the current one if its root has the expected name. Only this
// node's element is replaced; sections opened before still point into the previous tree, so load
// first and open sections afterwards.
bool AdoptLoaded(CXTPPropExchangeXMLNode::Impl& impl, const msxml::IXMLDOMDocumentPtr& doc) {
    msxml::IXMLDOMElementPtr root = doc->documentElement();
    auto& sh = *impl.shared;
    if (!root || root->nodeName() != sh.rootName) {
        // Keep an empty root so that reads find nothing and writes still work.
        sh.doc.CreateInstance(msxml::CLSID_DOMDocument30);
        impl.element = sh.doc->createElement(sh.rootName.GetString());
        sh.doc->appendChild(impl.element);
        return false;
    }
    sh.doc = doc;
    impl.element = root;
    return true;
}
} // namespace

BOOL CXTPPropExchangeXMLNode::LoadFromFile(LPCSTR lpszFileName) {
    if (!lpszFileName || !m_pImpl->shared) return FALSE;
    msxml::IXMLDOMDocumentPtr doc;
    doc.CreateInstance(msxml::CLSID_DOMDocument30);
    if (doc->load(lpszFileName) != VARIANT_TRUE) {
        // After a failed load the document has no root, so this call puts an empty root in place
        // and whatever the node held before is dropped.
        AdoptLoaded(*m_pImpl, doc);
        return FALSE;
    }
    return AdoptLoaded(*m_pImpl, doc) ? TRUE : FALSE;
}

BOOL CXTPPropExchangeXMLNode::LoadFromString(LPCSTR lpszState) {
    if (!lpszState || !m_pImpl->shared) return FALSE;
    msxml::IXMLDOMDocumentPtr doc;
    doc.CreateInstance(msxml::CLSID_DOMDocument30);
    // Same course as LoadFromFile, with the XML taken from memory: a failed parse also leaves an
    // empty root.
    if (doc->loadXML(lpszState) != VARIANT_TRUE) {
        AdoptLoaded(*m_pImpl, doc);
        return FALSE;
    }
    return AdoptLoaded(*m_pImpl, doc) ? TRUE : FALSE;
}

// Null or empty text restores UTF-8. The setting is shared with all sections of the document and
// goes into the declaration written by SaveToFile; loading a document doesn't change it.
void CXTPPropExchangeXMLNode::SetEncoding(LPCSTR lpszEncoding) {
    if (m_pImpl->shared) m_pImpl->shared->encoding = lpszEncoding && *lpszEncoding ? lpszEncoding : "UTF-8";
}

CString CXTPPropExchangeXMLNode::GetEncoding() const {
    return m_pImpl->shared ? m_pImpl->shared->encoding : CString("UTF-8");
}

// Writes this node and what lies below it, without an XML declaration. A section that has no
// element gives an empty string.
CString CXTPPropExchangeXMLNode::GetXML(BOOL bFormatted) {
    std::string out;
    if (m_pImpl->element) Serialize(m_pImpl->element, out, 0, bFormatted != FALSE);
    return CString(out.c_str());
}

HRESULT CXTPPropExchangeXMLNode::SaveToFile(LPCSTR lpszFileName, BOOL bFormatted) {
    if (!lpszFileName || !m_pImpl->shared) return E_INVALIDARG;
    // Starts from the document's root, so calling this on a section still saves the whole
    // document.
    msxml::IXMLDOMElementPtr root = m_pImpl->shared->doc->documentElement();
    if (!root) return E_FAIL;
    std::string text = "<?xml version=\"1.0\" encoding=\"";
    text += m_pImpl->shared->encoding.GetString();
    text += "\"?>\r\n";
    Serialize(root, text, 0, bFormatted != FALSE);
    // A document carrying the declaration writes its bytes in that encoding.
    msxml::IXMLDOMDocumentPtr out;
    out.CreateInstance(msxml::CLSID_DOMDocument30);
    // Without this the parser would drop the blanks and line breaks between elements, and the
    // formatted layout would be lost in the file.
    out->put_preserveWhiteSpace(VARIANT_TRUE);
    if (out->loadXML(text) != VARIANT_TRUE) return E_FAIL;
    return out->save(lpszFileName);
}

CString CXTPPropExchangeXMLNode::GetSectionName() const {
    return m_pImpl->element ? m_pImpl->element->nodeName() : CString();
}

BOOL CXTPPropExchangeXMLNode::PutSection(CXTPPropExchangeXMLNode* pNode) {
    if (!pNode || !pNode->m_pImpl->element || !m_pImpl->element) return FALSE;
    // A deep copy is inserted, so the source node keeps its content and later changes to it don't
    // show here. An existing section of that name isn't replaced; the copy is added behind it.
    msxml::IXMLDOMNodePtr copy = pNode->m_pImpl->element->cloneNode(true);
    return m_pImpl->element->appendChild(copy) ? TRUE : FALSE;
}

BOOL CXTPPropExchangeXMLNode::IsSectionEmpty() const {
    if (!m_pImpl->element) return TRUE;
    msxml::IXMLDOMNamedNodeMapPtr attrs = m_pImpl->element->attributes();
    // Attributes count as content because compact mode stores values in them. Text and comments
    // count as well, through hasChildNodes.
    if (attrs && attrs->length() > 0) return FALSE;
    return m_pImpl->element->hasChildNodes() ? FALSE : TRUE;
}

// Always returns a new object that the caller has to delete, even for a section that doesn't
// exist. While loading, such a section has no element and the document isn't changed by looking
// for it.
CXTPPropExchange* CXTPPropExchangeXMLNode::GetSection(LPCSTR pszSection) {
    auto* sec = new CXTPPropExchangeXMLNode();
    InitSection(sec);
    sec->m_bCompactMode = m_bCompactMode;
    sec->m_pImpl->shared = m_pImpl->shared;
    sec->m_pImpl->element = m_pImpl->FirstChild(pszSection);
    // While storing, an existing section is reused, so values already in it stay unless they are
    // overwritten or EmptySection is called first.
    if (!sec->m_pImpl->element && IsStoring() && m_pImpl->element && ValidName(pszSection)) {
        sec->m_pImpl->element = m_pImpl->shared->doc->createElement(pszSection);
        m_pImpl->element->appendChild(sec->m_pImpl->element);
    }
    return sec;
}

BOOL CXTPPropExchangeXMLNode::IsSectionExists(LPCSTR pszSection) {
    return m_pImpl->FirstChild(pszSection) ? TRUE : FALSE;
}

void CXTPPropExchangeXMLNode::EmptySection() {
    msxml::IXMLDOMElementPtr e = m_pImpl->element;
    // The element itself stays in the document; its child nodes and its attributes are removed,
    // which covers both storage modes.
    if (!e) return;
    while (msxml::IXMLDOMNodePtr c = e->firstChild()) e->removeChild(c);
    // The attribute map shrinks with each removal, so the loop keeps taking item 0 until none is
    // left.
    msxml::IXMLDOMNamedNodeMapPtr attrs = e->attributes();
    while (attrs && attrs->length() > 0) e->removeAttribute(attrs->item(0)->nodeName().GetString());
}

BOOL CXTPPropExchangeXMLNode::ExchangeText(LPCSTR pszPropName, CString& value) {
    msxml::IXMLDOMElementPtr e = m_pImpl->element;
    if (!e || !ValidName(pszPropName)) return FALSE;
    if (IsStoring()) {
        // Compact mode keeps values as attributes of the section's element, the normal mode as
        // child elements holding text.
        if (m_bCompactMode) {
            e->setAttribute(pszPropName, msxml::Variant(value));
            return TRUE;
        }
        // Looking for the child first makes a second store of the same name overwrite the value
        // instead of adding a duplicate.
        msxml::IXMLDOMElementPtr child = m_pImpl->FirstChild(pszPropName);
        if (!child || Impl::HasElementChildren(child)) {
            child = m_pImpl->shared->doc->createElement(pszPropName);
            e->appendChild(child);
        }
        child->put_text(value.GetString());
        return TRUE;
    }
    auto fromAttr = [&]() -> bool {
        msxml::Variant v = e->getAttribute(pszPropName);
        if (v.IsNull() || v.IsEmpty()) return false;
        value = v.ToString();
        return true;
    };
    auto fromChild = [&]() -> bool {
        msxml::IXMLDOMElementPtr child = m_pImpl->FirstChild(pszPropName);
        // A child that holds elements is a section that happens to share the name, so it isn't
        // read as a value.
        if (!child || Impl::HasElementChildren(child)) return false;
        value = child->text();
        return true;
    };
    // Loading tries both forms, so a document written in either mode can be read. The form of the
    // current mode is tried first and wins if both are present.
    if (m_bCompactMode) return (fromAttr() || fromChild()) ? TRUE : FALSE;
    return (fromChild() || fromAttr()) ? TRUE : FALSE;
}

// Enumerator over child elements of one name.
class CXTPPropExchangeXMLEnumerator : public CXTPPropExchangeEnumerator {
public:
    // Unlike the base enumerator this one needs no count entry and no numbered names: the repeated
    // elements are the list. The node is kept a second time under its own type because its
    // document is needed.
    CXTPPropExchangeXMLEnumerator(CXTPPropExchangeXMLNode* pContainer, LPCSTR pszSection)
        : CXTPPropExchangeEnumerator(pContainer, pszSection), m_pNode(pContainer) {}

    POSITION GetPosition(DWORD dwCount, BOOL bCompactMode) override {
        m_bCompactMode = bCompactMode;
        m_nIndex = 0;
        m_items.clear();
        auto& impl = *m_pNode->m_pImpl;
        if (!impl.element) return nullptr;
        if (m_pNode->IsStoring()) {
            // Storing replaces the sections of this name.
            for (auto& old : impl.Children(m_strSectionName.GetString())) impl.element->removeChild(old);
            // The old elements are gone at this point even if dwCount is 0, so storing an empty
            // list clears it. The new ones are added one by one by GetNext.
            m_nCount = dwCount;
        } else {
            // While loading, dwCount is ignored and the matching children are collected up front,
            // so their number is known before the first GetNext.
            m_items = impl.Children(m_strSectionName.GetString());
            m_nCount = static_cast<DWORD>(m_items.size());
        }
        return m_nCount ? reinterpret_cast<POSITION>(static_cast<uintptr_t>(1)) : nullptr;
    }

    CXTPPropExchange* GetNext(POSITION& pos) override {
        auto& impl = *m_pNode->m_pImpl;
        if (!pos || m_nIndex >= m_nCount || !impl.element) {
            pos = nullptr;
            return nullptr;
        }
        auto* sec = new CXTPPropExchangeXMLNode();
        // These are the same five fields that InitSection copies; a field added there is needed
        // here too.
        sec->m_bLoading = m_pNode->m_bLoading;
        sec->m_bUseDefaultOnLoad = m_pNode->IsUseDefaultOnLoad();
        sec->m_bUseDefaultOnSave = m_pNode->IsUseDefaultOnSave();
        sec->m_dwData = m_pNode->m_dwData;
        sec->m_nSchema = m_pNode->m_nSchema;
        // The mode comes from GetPosition and not from the node, so a list can use attributes
        // inside a document that otherwise uses child elements.
        sec->m_bCompactMode = m_bCompactMode;
        sec->m_pImpl->shared = impl.shared;
        if (m_pNode->IsStoring()) {
            // With an unusable name the section is still returned but has no element, so what is
            // stored into it is refused.
            if (ValidName(m_strSectionName.GetString())) {
                sec->m_pImpl->element = impl.shared->doc->createElement(m_strSectionName.GetString());
                impl.element->appendChild(sec->m_pImpl->element);
            }
        } else {
            sec->m_pImpl->element = m_items[m_nIndex];
        }
        ++m_nIndex;
        if (m_nIndex >= m_nCount) pos = nullptr;
        return sec;
    }

private:
    CXTPPropExchangeXMLNode* m_pNode;
    // Filled only while loading, where m_nCount equals its size; that keeps the index in GetNext
    // within range.
    std::vector<msxml::IXMLDOMElementPtr> m_items;
};

CXTPPropExchangeEnumerator* CXTPPropExchangeXMLNode::GetEnumerator(LPCSTR pszSection) {
    return new CXTPPropExchangeXMLEnumerator(this, pszSection);
}

// ----------------------------------------------------------------------------
// PX_ functions

BOOL PX_Bool(CXTPPropExchange* pPX, LPCSTR pszPropName, BOOL& bValue) { return ExchangeBool(pPX, pszPropName, bValue, nullptr); }
BOOL PX_Bool(CXTPPropExchange* pPX, LPCSTR pszPropName, BOOL& bValue, BOOL bDefault) {
    return ExchangeBool(pPX, pszPropName, bValue, &bDefault);
}
BOOL PX_Bool(CXTPPropExchange* pPX, LPCSTR pszPropName, bool& bValue, bool bDefault) {
    // ExchangeBool works on a BOOL, so the value goes through a copy. If loading fails without
    // applying the default, the copy still holds the old value and bValue doesn't change.
    BOOL v = bValue ? TRUE : FALSE, d = bDefault ? TRUE : FALSE;
    BOOL r = ExchangeBool(pPX, pszPropName, v, &d);
    bValue = v != 0;
    return r;
}
BOOL PX_Byte(CXTPPropExchange* pPX, LPCSTR pszPropName, BYTE& nValue, BYTE nDefault) {
    return ExchangeUnsigned(pPX, pszPropName, nValue, &nDefault);
}
BOOL PX_Short(CXTPPropExchange* pPX, LPCSTR pszPropName, short& sValue, short sDefault) {
    return ExchangeSigned(pPX, pszPropName, sValue, &sDefault);
}
BOOL PX_UShort(CXTPPropExchange* pPX, LPCSTR pszPropName, USHORT& usValue, USHORT usDefault) {
    return ExchangeUnsigned(pPX, pszPropName, usValue, &usDefault);
}
// The type is named because a plain nullptr gives the template nothing to deduce T from.
BOOL PX_Int(CXTPPropExchange* pPX, LPCSTR pszPropName, int& nValue) { return ExchangeSigned<int>(pPX, pszPropName, nValue, nullptr); }
BOOL PX_Int(CXTPPropExchange* pPX, LPCSTR pszPropName, int& nValue, int nDefault) {
    return ExchangeSigned(pPX, pszPropName, nValue, &nDefault);
}
BOOL PX_Long(CXTPPropExchange* pPX, LPCSTR pszPropName, long& lValue) { return ExchangeSigned<long>(pPX, pszPropName, lValue, nullptr); }
BOOL PX_Long(CXTPPropExchange* pPX, LPCSTR pszPropName, long& lValue, long lDefault) {
    return ExchangeSigned(pPX, pszPropName, lValue, &lDefault);
}
// Having no default, this form writes the value on every store and leaves dwValue alone when
// loading finds nothing.
BOOL PX_DWord(CXTPPropExchange* pPX, LPCSTR pszPropName, DWORD& dwValue) {
    return ExchangeUnsigned<DWORD>(pPX, pszPropName, dwValue, nullptr);
}
BOOL PX_DWord(CXTPPropExchange* pPX, LPCSTR pszPropName, DWORD& dwValue, DWORD dwDefault) {
    return ExchangeUnsigned(pPX, pszPropName, dwValue, &dwDefault);
}
BOOL PX_UInt(CXTPPropExchange* pPX, LPCSTR pszPropName, UINT& nValue, UINT nDefault) {
    return ExchangeUnsigned(pPX, pszPropName, nValue, &nDefault);
}
BOOL PX_Float(CXTPPropExchange* pPX, LPCSTR pszPropName, float& fValue, float fDefault) {
    return ExchangeReal(pPX, pszPropName, fValue, &fDefault);
}
BOOL PX_Double(CXTPPropExchange* pPX, LPCSTR pszPropName, double& dValue, double dDefault) {
    return ExchangeReal(pPX, pszPropName, dValue, &dDefault);
}
BOOL PX_String(CXTPPropExchange* pPX, LPCSTR pszPropName, CString& strValue) {
    // The exchange works on a copy, so strValue changes only once the load has succeeded.
    CString text = strValue;
    if (pPX && pPX->IsStoring()) return Exchange(pPX, pszPropName, text, false);
    if (Exchange(pPX, pszPropName, text, false)) {
        strValue = text;
        return TRUE;
    }
    return FALSE;
}
BOOL PX_String(CXTPPropExchange* pPX, LPCSTR pszPropName, CString& strValue, LPCSTR lpszDefault) {
    // A null default is treated as an empty string, so an empty value is then skipped on storing
    // when defaults are skipped.
    CString def = lpszDefault ? lpszDefault : "";
    CString text = strValue;
    if (pPX && pPX->IsStoring()) return Exchange(pPX, pszPropName, text, strValue == def);
    if (Exchange(pPX, pszPropName, text, false)) {
        strValue = text;
        return TRUE;
    }
    if (pPX && pPX->IsUseDefaultOnLoad()) strValue = def;
    return FALSE;
}
BOOL PX_Point(CXTPPropExchange* pPX, LPCSTR pszPropName, POINT& ptValue) {
    // The array starts with the current coordinates, so writing it back after a failed load
    // changes nothing. A point of 10 and 20 is stored as "10, 20".
    long v[2] = {ptValue.x, ptValue.y};
    BOOL r = ExchangeInts(pPX, pszPropName, v, nullptr, 2);
    ptValue.x = static_cast<LONG>(v[0]);
    ptValue.y = static_cast<LONG>(v[1]);
    return r;
}
BOOL PX_Point(CXTPPropExchange* pPX, LPCSTR pszPropName, POINT& ptValue, POINT ptDefault) {
    long v[2] = {ptValue.x, ptValue.y}, d[2] = {ptDefault.x, ptDefault.y};
    BOOL r = ExchangeInts(pPX, pszPropName, v, d, 2);
    ptValue.x = static_cast<LONG>(v[0]);
    ptValue.y = static_cast<LONG>(v[1]);
    return r;
}
BOOL PX_Size(CXTPPropExchange* pPX, LPCSTR pszPropName, SIZE& szValue) {
    long v[2] = {szValue.cx, szValue.cy};
    BOOL r = ExchangeInts(pPX, pszPropName, v, nullptr, 2);
    szValue.cx = static_cast<LONG>(v[0]);
    szValue.cy = static_cast<LONG>(v[1]);
    return r;
}
BOOL PX_Size(CXTPPropExchange* pPX, LPCSTR pszPropName, SIZE& szValue, SIZE szDefault) {
    // Both parts are compared as a pair: the size is left out only if width and height equal the
    // default.
    long v[2] = {szValue.cx, szValue.cy}, d[2] = {szDefault.cx, szDefault.cy};
    BOOL r = ExchangeInts(pPX, pszPropName, v, d, 2);
    szValue.cx = static_cast<LONG>(v[0]);
    szValue.cy = static_cast<LONG>(v[1]);
    return r;
}
BOOL PX_Rect(CXTPPropExchange* pPX, LPCSTR pszPropName, RECT& rcValue) {
    // The order in the text is left, top, right, bottom, and the assignment below relies on it.
    long v[4] = {rcValue.left, rcValue.top, rcValue.right, rcValue.bottom};
    BOOL r = ExchangeInts(pPX, pszPropName, v, nullptr, 4);
    rcValue = RECT{static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[2]), static_cast<LONG>(v[3])};
    return r;
}
BOOL PX_Rect(CXTPPropExchange* pPX, LPCSTR pszPropName, RECT& rcValue, RECT rcDefault) {
    long v[4] = {rcValue.left, rcValue.top, rcValue.right, rcValue.bottom};
    long d[4] = {rcDefault.left, rcDefault.top, rcDefault.right, rcDefault.bottom};
    BOOL r = ExchangeInts(pPX, pszPropName, v, d, 4);
    rcValue = RECT{static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[2]), static_cast<LONG>(v[3])};
    return r;
}
namespace {
BOOL ExchangeDate(CXTPPropExchange* pPX, LPCSTR name, COleDateTime& dt, const COleDateTime* def) {
    CString text;
    if (pPX && pPX->IsStoring()) {
        text = FormatDate(dt);
        // Dates are compared by their text, so two that agree to the second count as equal, and so
        // do two that aren't valid.
        bool same = def && FormatDate(*def) == text;
        return Exchange(pPX, name, text, same);
    }
    if (Exchange(pPX, name, text, false)) {
        // An entry that exists but is empty means a null date and counts as loaded; the default is
        // used only if the entry is missing or unreadable.
        if (Trimmed(text).empty()) {
            COleDateTime nullDate;
            nullDate.SetStatus(COleDateTime::null);
            dt = nullDate;
            return TRUE;
        }
        COleDateTime parsed;
        if (ParseDate(text, parsed)) {
            dt = parsed;
            return TRUE;
        }
    }
    if (def && pPX && pPX->IsUseDefaultOnLoad()) dt = *def;
    return FALSE;
}
} // namespace
BOOL PX_DateTime(CXTPPropExchange* pPX, LPCSTR pszPropName, COleDateTime& dtValue) {
    return ExchangeDate(pPX, pszPropName, dtValue, nullptr);
}
BOOL PX_DateTime(CXTPPropExchange* pPX, LPCSTR pszPropName, COleDateTime& dtValue, const COleDateTime& dtDefault) {
    return ExchangeDate(pPX, pszPropName, dtValue, &dtDefault);
}
// The value travels as its number, not as a name, so renumbering an enumeration changes the
// meaning of stored data.
BOOL PX_Enum(CXTPPropExchange* pPX, LPCSTR pszPropName, int& nValue, int nDefault) {
    return ExchangeSigned(pPX, pszPropName, nValue, &nDefault);
}
