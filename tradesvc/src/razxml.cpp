#include "tshld/razxml.h"

#include <cstdlib>
#include <exception>

int RAZXmlDoc::LoadText(const char* text) {
    if (!text || !*text)
        return 0;
    MSXML2::IXMLDOMDocumentPtr doc;
    if (!LoadXmlText(text, doc))
        return 0;
    try {
        MSXML2::IXMLDOMElementPtr root = doc->documentElement();
        if (root == nullptr)
            return 0;
        element_ = root;
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

int LoadXmlText(const char* text, MSXML2::IXMLDOMDocumentPtr& doc) {
    if (!text)
        return 0;
    try {
        MSXML2::IXMLDOMDocumentPtr d;
        if (FAILED(d.CreateInstance(MSXML2::CLSID_DOMDocument30)) || d == nullptr)
            return 0;
        d->put_async(VARIANT_FALSE);
        d->put_validateOnParse(VARIANT_FALSE);
        d->put_resolveExternals(VARIANT_FALSE);
        if (d->loadXML(text) != VARIANT_TRUE)
            return 0;
        doc = d;
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

int SelectText(const MSXML2::IXMLDOMNodePtr& node, const char* path, CString& out) {
    if (node == nullptr || !path)
        return 0;
    try {
        MSXML2::IXMLDOMNodePtr found = node->selectSingleNode(path);
        if (found == nullptr)
            return 0;
        out = found->text();
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

bool IsDigitsOnly(const char* text) {
    if (!text)
        return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9')
            return false;
    return true;
}

int SelectNumber(const MSXML2::IXMLDOMNodePtr& node, const char* path, long& out) {
    CString text;
    if (!SelectText(node, path, text) || !IsDigitsOnly(text))
        return 0;
    out = text.IsEmpty() ? 0 : std::strtol(text, nullptr, 10);
    return 1;
}

int GetAttribute(const MSXML2::IXMLDOMNodePtr& element, const char* name, MSXML2::Variant& out) {
    if (element == nullptr || !name || !*name)
        return 0;
    try {
        MSXML2::IXMLDOMElementPtr el = element;
        if (el == nullptr)
            return 0;
        MSXML2::Variant v = el->getAttribute(name);
        if (v.IsNull() || v.IsEmpty())
            return 0;
        out = v;
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

int GetAttrText(const MSXML2::IXMLDOMNodePtr& element, const char* name, CString& out) {
    MSXML2::Variant v;
    if (!GetAttribute(element, name, v))
        return 0;
    out = v.ToString();
    return 1;
}

int GetAttrNumber(const MSXML2::IXMLDOMNodePtr& element, const char* name, long& out) {
    MSXML2::Variant v;
    if (!GetAttribute(element, name, v))
        return 0;
    std::int32_t n = 0;
    if (FAILED(v.ToInt32(n)))
        return 0;
    out = n;
    return 1;
}

int GetAttrTextOr(const MSXML2::IXMLDOMNodePtr& element, const char* name, CString& out, const char* def) {
    if (GetAttrText(element, name, out))
        return 1;
    out = def ? def : "";
    return 0;
}

int GetAttrNumberOr(const MSXML2::IXMLDOMNodePtr& element, const char* name, long& out, long def) {
    if (GetAttrNumber(element, name, out))
        return 1;
    out = def;
    return 0;
}

CString GetAttrOr(const MSXML2::IXMLDOMNodePtr& element, const char* name, const char* def) {
    CString out;
    if (GetAttrText(element, name, out))
        return out;
    return CString(def ? def : "");
}

CString NodeXml(const MSXML2::IXMLDOMNodePtr& node) {
    if (node == nullptr)
        return CString();
    try {
        return node->xml();
    } catch (const std::exception&) {
        return CString();
    }
}
