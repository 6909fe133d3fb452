// Attribute sets over DOM elements and their typed helper.
#include "zirevu/attrset.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

// ================================================================ CXmlAttrSet

IAttrSet* CXmlAttrSet::Create(const msxml::IXMLDOMElementPtr& element, BOOL create) {
    if (!element)
        return nullptr;
    return new CXmlAttrSet(element, create);
}

CXmlAttrSet::CXmlAttrSet(const msxml::IXMLDOMElementPtr& element, BOOL create)
    : m_element(element), m_create(create ? TRUE : FALSE) {}

ULONG CXmlAttrSet::AddRef() { return ++m_refs; }

ULONG CXmlAttrSet::Release() {
    ULONG n = --m_refs;
    if (n == 0)
        delete this;
    return n;
}

CString CXmlAttrSet::GetName() const { return m_element->nodeName(); }

BOOL CXmlAttrSet::GetAttribute(LPCTSTR name, CString& value) const {
    if (!name)
        return FALSE;
    return m_element->getAttribute(name, &value) == S_OK ? TRUE : FALSE;
}

BOOL CXmlAttrSet::HasAttribute(LPCTSTR name) const {
    CString v;
    return GetAttribute(name, v);
}

BOOL CXmlAttrSet::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (!name)
        return FALSE;
    return m_element->setAttribute(name, msxml::Variant(value ? value : "")) == S_OK ? TRUE : FALSE;
}

BOOL CXmlAttrSet::RemoveAttribute(LPCTSTR name) {
    if (!name)
        return FALSE;
    return m_element->removeAttribute(name) == S_OK ? TRUE : FALSE;
}

IAttrSet* CXmlAttrSet::GetChild(LPCTSTR name) {
    if (!name || !*name)
        return nullptr;
    std::string_view wanted(name);
    for (msxml::IXMLDOMNodePtr c = m_element->firstChild(); c; c = c->nextSibling())
        if (c->nodeType() == msxml::NODE_ELEMENT && c->nodeName().str() == wanted)
            return new CXmlAttrSet(msxml::IXMLDOMElementPtr(c), m_create);
    if (!m_create)
        return nullptr;
    msxml::IXMLDOMDocumentPtr doc = m_element->ownerDocument();
    msxml::IXMLDOMNodePtr added;
    try {
        msxml::IXMLDOMElementPtr el = doc->createElement(wanted);
        if (FAILED(m_element->appendChild(el, &added)))
            return nullptr;
    } catch (const _com_error&) {
        return nullptr;  // not an XML name
    }
    return new CXmlAttrSet(msxml::IXMLDOMElementPtr(added), m_create);
}

IAttrSet* CXmlAttrSet::GetChild(LPCTSTR name, LPCTSTR keyName, LPCTSTR keyValue) {
    if (!name || !*name || !keyName || !*keyName)
        return nullptr;
    std::string_view wanted(name);
    std::string_view key(keyValue ? keyValue : "");
    for (msxml::IXMLDOMNodePtr c = m_element->firstChild(); c; c = c->nextSibling()) {
        if (c->nodeType() != msxml::NODE_ELEMENT || c->nodeName().str() != wanted)
            continue;
        msxml::IXMLDOMElementPtr el(c);
        CString v;
        if (el->getAttribute(keyName, &v) == S_OK && v.str() == key)
            return new CXmlAttrSet(el, m_create);
    }
    if (!m_create)
        return nullptr;
    msxml::IXMLDOMDocumentPtr doc = m_element->ownerDocument();
    msxml::IXMLDOMNodePtr added;
    try {
        msxml::IXMLDOMElementPtr el = doc->createElement(wanted);
        if (el->setAttribute(keyName, msxml::Variant(key)) != S_OK)
            return nullptr;
        if (FAILED(m_element->appendChild(el, &added)))
            return nullptr;
    } catch (const _com_error&) {
        return nullptr;
    }
    return new CXmlAttrSet(msxml::IXMLDOMElementPtr(added), m_create);
}

CString CXmlAttrSet::GetXml() const { return m_element->xml(); }

// ============================================================= CAttrSetHelper

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Decimal integer, optional sign and surrounding blanks.
template <class T>
bool ParseInt(std::string_view s, T& out) {
    s = Trimmed(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size())
        return false;
    out = v;
    return true;
}

// Unsigned values also accept the negative 32-bit form ("-1" for 0xFFFFFFFF),
// as values written through the signed overload read back.
template <class T>
bool ParseUnsigned(std::string_view s, T& out) {
    std::string_view t = Trimmed(s);
    if (!t.empty() && t.front() == '-') {
        long long v;
        if (!ParseInt(t, v) || v < std::numeric_limits<std::int32_t>::min())
            return false;
        out = static_cast<T>(static_cast<std::uint32_t>(static_cast<std::int32_t>(v)));
        return true;
    }
    return ParseInt(t, out);
}

bool ParseDouble(std::string_view s, double& out) {
    s = Trimmed(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool ParseBool(std::string_view s, bool& out) {
    s = Trimmed(s);
    CString c{std::string(s)};
    if (c.CompareNoCase("true") == 0) { out = true; return true; }
    if (c.CompareNoCase("false") == 0) { out = false; return true; }
    long long v;
    if (!ParseInt(s, v))
        return false;
    out = v != 0;
    return true;
}

// "a,b,c" of exactly `n` integers.
bool ParseInts(std::string_view s, LONG* out, int n) {
    for (int i = 0; i < n; ++i) {
        size_t comma = s.find(',');
        std::string_view part = i + 1 < n ? s.substr(0, comma) : s;
        if (i + 1 < n && comma == std::string_view::npos)
            return false;
        int v;
        if (!ParseInt(part, v))
            return false;
        out[i] = v;
        if (i + 1 < n)
            s.remove_prefix(comma + 1);
    }
    return true;
}

std::string FormatDouble(double v) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

} // namespace

IAttrSet* CAttrSetHelper::Set() const {
    if (!m_set)
        throw _com_error(E_POINTER, "No attribute set");
    return m_set;
}

bool CAttrSetHelper::Raw(LPCTSTR name, CString& text, bool required) const {
    if (Set()->GetAttribute(name, text))
        return true;
    if (required)
        throw _com_error(E_FAIL, std::string("Required attribute '") + (name ? name : "") + "' is missing from <" +
                                     Set()->GetName().str() + ">");
    return false;
}

void CAttrSetHelper::Unreadable(LPCTSTR name, const CString& text, const char* what) {
    throw _com_error(DISP_E_TYPEMISMATCH, std::string("Attribute '") + (name ? name : "") + "' = '" + text.str() +
                                              "' is not " + what);
}

BOOL CAttrSetHelper::HasAttr(LPCTSTR name) const { return Set()->HasAttribute(name); }

// ---- writes

void CAttrSetHelper::SetAttr(LPCTSTR name, LPCTSTR value) {
    if (!Set()->SetAttribute(name, value))
        throw _com_error(E_INVALIDARG, std::string("Cannot set attribute '") + (name ? name : "") + "'");
}

void CAttrSetHelper::SetAttr(LPCTSTR name, int value) { SetAttr(name, std::to_string(value).c_str()); }
void CAttrSetHelper::SetAttr(LPCTSTR name, UINT value) { SetAttr(name, std::to_string(value).c_str()); }
void CAttrSetHelper::SetAttr(LPCTSTR name, long value) { SetAttr(name, std::to_string(value).c_str()); }
void CAttrSetHelper::SetAttr(LPCTSTR name, unsigned long value) { SetAttr(name, std::to_string(value).c_str()); }
void CAttrSetHelper::SetAttr(LPCTSTR name, long long value) { SetAttr(name, std::to_string(value).c_str()); }
void CAttrSetHelper::SetAttr(LPCTSTR name, unsigned long long value) {
    SetAttr(name, std::to_string(value).c_str());
}
void CAttrSetHelper::SetAttr(LPCTSTR name, bool value) { SetAttr(name, value ? "1" : "0"); }
void CAttrSetHelper::SetAttr(LPCTSTR name, double value) { SetAttr(name, FormatDouble(value).c_str()); }

void CAttrSetHelper::SetAttr(LPCTSTR name, const CPoint& value) {
    CString s;
    s.Format("%d,%d", static_cast<int>(value.x), static_cast<int>(value.y));
    SetAttr(name, s.GetString());
}

void CAttrSetHelper::SetAttr(LPCTSTR name, const CSize& value) {
    CString s;
    s.Format("%d,%d", static_cast<int>(value.cx), static_cast<int>(value.cy));
    SetAttr(name, s.GetString());
}

void CAttrSetHelper::SetAttr(LPCTSTR name, const CRect& value) {
    CString s;
    s.Format("%d,%d,%d,%d", static_cast<int>(value.left), static_cast<int>(value.top),
             static_cast<int>(value.right), static_cast<int>(value.bottom));
    SetAttr(name, s.GetString());
}

void CAttrSetHelper::SetAttr(LPCTSTR name, const int* values, int count) {
    std::vector<long long> v;
    for (int i = 0; values && i < count; ++i)
        v.push_back(values[i]);
    SetNumberList(name, v);
}

void CAttrSetHelper::SetNumberList(LPCTSTR name, const std::vector<long long>& values) {
    SetAttr(name, FormatNumberList(values).GetString());
}

void CAttrSetHelper::SetTextList(LPCTSTR name, const std::vector<CString>& values) {
    SetAttr(name, FormatTextList(values).GetString());
}

// ---- text forms of lists

CString CAttrSetHelper::FormatNumberList(const std::vector<long long>& values) {
    std::string s;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            s += ',';
        s += std::to_string(values[i]);
    }
    return CString(std::move(s));
}

BOOL CAttrSetHelper::ParseNumberList(LPCTSTR text, std::vector<long long>& values) {
    values.clear();
    std::string_view s = Trimmed(text ? text : "");
    if (s.empty())
        return TRUE;
    for (;;) {
        size_t comma = s.find(',');
        long long v;
        if (!ParseInt(s.substr(0, comma), v)) {
            values.clear();
            return FALSE;
        }
        values.push_back(v);
        if (comma == std::string_view::npos)
            return TRUE;
        s.remove_prefix(comma + 1);
    }
}

CString CAttrSetHelper::FormatTextList(const std::vector<CString>& values) {
    std::string s;
    for (const CString& v : values) {
        for (char c : v.str()) {
            if (c == '\\' || c == ',')
                s += '\\';
            s += c;
        }
        s += ',';
    }
    return CString(std::move(s));
}

BOOL CAttrSetHelper::ParseTextList(LPCTSTR text, std::vector<CString>& values) {
    values.clear();
    std::string_view s(text ? text : "");
    std::string cur;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\\') {
            if (i + 1 >= s.size()) {
                values.clear();
                return FALSE;
            }
            cur += s[++i];
        } else if (c == ',') {
            values.emplace_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) {
        // A last entry without its ',' (a list written by hand): take it.
        values.emplace_back(cur);
    }
    return TRUE;
}

bool CAttrSetHelper::ReadNumberList(LPCTSTR name, std::vector<long long>& values, bool required) const {
    CString text;
    if (!Raw(name, text, required))
        return false;
    if (!ParseNumberList(text, values))
        Unreadable(name, text, "a list of numbers");
    return true;
}

bool CAttrSetHelper::ReadTextList(LPCTSTR name, std::vector<CString>& values, bool required) const {
    CString text;
    if (!Raw(name, text, required))
        return false;
    if (!ParseTextList(text, values))
        Unreadable(name, text, "a list of texts");
    return true;
}

// ---- reads

namespace {

template <class T>
bool ReadInt(const CString& text, T& out) {
    if constexpr (std::is_unsigned_v<T>)
        return ParseUnsigned(text.str(), out);
    else
        return ParseInt(text.str(), out);
}

} // namespace

void CAttrSetHelper::GetAttr(LPCTSTR name, CString& value) const { Raw(name, value, true); }

#define SORVIK_ATTR_INT(T)                                                                   \
    void CAttrSetHelper::GetAttr(LPCTSTR name, T& value) const {                             \
        CString text;                                                                        \
        Raw(name, text, true);                                                               \
        if (!ReadInt(text, value))                                                           \
            Unreadable(name, text, "a number");                                              \
    }                                                                                        \
    void CAttrSetHelper::GetOptionalAttr(LPCTSTR name, T& value, T defaultValue) const {     \
        CString text;                                                                        \
        if (!Raw(name, text, false)) {                                                       \
            value = defaultValue;                                                            \
            return;                                                                          \
        }                                                                                    \
        if (!ReadInt(text, value))                                                           \
            Unreadable(name, text, "a number");                                              \
    }
SORVIK_ATTR_INT(int)
SORVIK_ATTR_INT(UINT)
SORVIK_ATTR_INT(long)
SORVIK_ATTR_INT(unsigned long)
SORVIK_ATTR_INT(long long)
SORVIK_ATTR_INT(unsigned long long)
#undef SORVIK_ATTR_INT

void CAttrSetHelper::GetAttr(LPCTSTR name, bool& value) const {
    CString text;
    Raw(name, text, true);
    if (!ParseBool(text.str(), value))
        Unreadable(name, text, "a boolean");
}

void CAttrSetHelper::GetOptionalAttr(LPCTSTR name, bool& value, bool defaultValue) const {
    CString text;
    if (!Raw(name, text, false)) {
        value = defaultValue;
        return;
    }
    if (!ParseBool(text.str(), value))
        Unreadable(name, text, "a boolean");
}

void CAttrSetHelper::GetAttr(LPCTSTR name, double& value) const {
    CString text;
    Raw(name, text, true);
    if (!ParseDouble(text.str(), value))
        Unreadable(name, text, "a number");
}

void CAttrSetHelper::GetOptionalAttr(LPCTSTR name, double& value, double defaultValue) const {
    CString text;
    if (!Raw(name, text, false)) {
        value = defaultValue;
        return;
    }
    if (!ParseDouble(text.str(), value))
        Unreadable(name, text, "a number");
}

void CAttrSetHelper::GetOptionalAttr(LPCTSTR name, CString& value, LPCTSTR defaultValue) const {
    CString text;
    if (Raw(name, text, false))
        value = text;
    else
        value = defaultValue;
}

void CAttrSetHelper::GetAttr(LPCTSTR name, CPoint& value) const {
    CString text;
    Raw(name, text, true);
    LONG v[2];
    if (!ParseInts(text.str(), v, 2))
        Unreadable(name, text, "a point");
    value = CPoint(v[0], v[1]);
}

void CAttrSetHelper::GetOptionalAttr(LPCTSTR name, CPoint& value, const CPoint& defaultValue) const {
    if (!HasAttr(name)) {
        value = defaultValue;
        return;
    }
    GetAttr(name, value);
}

void CAttrSetHelper::GetAttr(LPCTSTR name, CSize& value) const {
    CString text;
    Raw(name, text, true);
    LONG v[2];
    if (!ParseInts(text.str(), v, 2))
        Unreadable(name, text, "a size");
    value = CSize(v[0], v[1]);
}

void CAttrSetHelper::GetOptionalAttr(LPCTSTR name, CSize& value, const CSize& defaultValue) const {
    if (!HasAttr(name)) {
        value = defaultValue;
        return;
    }
    GetAttr(name, value);
}

void CAttrSetHelper::GetAttr(LPCTSTR name, CRect& value) const {
    CString text;
    Raw(name, text, true);
    LONG v[4];
    if (!ParseInts(text.str(), v, 4))
        Unreadable(name, text, "a rectangle");
    value = CRect(v[0], v[1], v[2], v[3]);
}

void CAttrSetHelper::GetOptionalAttr(LPCTSTR name, CRect& value, const CRect& defaultValue) const {
    if (!HasAttr(name)) {
        value = defaultValue;
        return;
    }
    GetAttr(name, value);
}

void CAttrSetHelper::GetOptionalAttr(LPCTSTR name, int* values, int count, const int* defaults,
                                     int minCount) const {
    if (!values || count <= 0)
        return;
    if (minCount < 0 || minCount > count)
        minCount = count;
    auto useDefaults = [&](int from) {
        for (int i = from; i < count; ++i)
            values[i] = defaults ? defaults[i] : 0;
    };
    std::vector<long long> v;
    if (!ReadNumberList(name, v, false)) {
        useDefaults(0);
        return;
    }
    if (static_cast<int>(v.size()) < minCount) {
        useDefaults(0);
        return;
    }
    int n = std::min(count, static_cast<int>(v.size()));
    for (int i = 0; i < n; ++i)
        if (v[i] < std::numeric_limits<int>::min() || v[i] > std::numeric_limits<int>::max())
            Unreadable(name, CString(FormatNumberList(v)), "a list of 32-bit numbers");
    for (int i = 0; i < n; ++i)
        values[i] = static_cast<int>(v[i]);
    useDefaults(n);
}
