// ziRevu's XML documents, readers and the house-style writer.
#include "zirevu/xmldoc.h"

#include "win32/encoding.h"
#include "win32/files.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {

// Loads XML into DOM documents, reads attributes and texts out of them, and builds XML text that
// is encoded in one code page when it is saved. Every CXmlDoc load ends with m_error either
// emptied or holding a reason; the CXMLHelper parsers do the same work on a document the caller
// owns. CXmlWriter only appends UTF-8 to m_text, and conversion waits for Encode.
// CXmlDoc::SaveFile and CXmlWriter::Save both end in SaveText. The loader below is shared by all
// documents and must be set before LoadRes can find anything.
std::atomic<CXmlDoc::ResourceLoader> g_resourceLoader{nullptr};

CString DescribeError(const msxml::IXMLDOMDocumentPtr& doc) {
    msxml::IXMLDOMParseErrorPtr e = doc->parseError();
    CString reason = e->reason();
    reason.TrimRight("\r\n");
    CString s;
    if (e->line() > 0)
        s.Format("line %ld, position %ld: %s", e->line(), e->linepos(), reason.GetString());
    else
        s = reason;
    if (!e->url().IsEmpty())
        s = e->url() + ": " + s;
    return s;
}

// Building a string_view from a null pointer is undefined, so null becomes an empty view here.
std::string_view View(LPCTSTR s) { return s ? std::string_view(s) : std::string_view(); }

} // namespace

// ==================================================================== CXmlDoc

CXmlDoc::CXmlDoc() { m_doc = msxml::CreateDOMDocument(); }

// Reads the reason out of m_doc, so it must run right after the load and before m_doc is replaced.
BOOL CXmlDoc::Finish(VARIANT_BOOL ok) {
    if (ok == VARIANT_TRUE) {
        m_error.Empty();
        return TRUE;
    }
    m_error = DescribeError(m_doc);
    return FALSE;
}

BOOL CXmlDoc::LoadFile(LPCTSTR path) {
    if (!path || !*path) {
        // A fresh document drops what an earlier load left, so IsLoaded does not report old
        // content after this failure.
        m_doc = msxml::CreateDOMDocument();
        m_error = "no file name";
        return FALSE;
    }
    return Finish(m_doc->load(path));
}

BOOL CXmlDoc::LoadString(LPCTSTR text) { return Finish(m_doc->loadXML(View(text))); }

BOOL CXmlDoc::LoadBytes(std::string_view bytes) { return Finish(m_doc->loadBytes(bytes)); }

void CXmlDoc::SetResourceLoader(ResourceLoader loader) { g_resourceLoader.store(loader); }

BOOL CXmlDoc::LoadRes(UINT resourceId) {
    // The pointer is read once, so the null test and the call use the same loader even if another
    // thread sets a new one in between.
    ResourceLoader loader = g_resourceLoader.load();
    std::string bytes;
    if (!loader || !loader(resourceId, bytes)) {
        m_doc = msxml::CreateDOMDocument();
        m_error.Format("resource %u not found", resourceId);
        return FALSE;
    }
    return LoadBytes(bytes);
}

BOOL CXmlDoc::IsLoaded() const { return m_doc->documentElement() ? TRUE : FALSE; }

void CXmlDoc::Clear() {
    m_doc = msxml::CreateDOMDocument();
    m_error.Empty();
}

msxml::IXMLDOMElementPtr CXmlDoc::GetRoot() const { return m_doc->documentElement(); }

msxml::IXMLDOMNodePtr CXmlDoc::SelectSingleNode(LPCTSTR xpath) const {
    msxml::IXMLDOMNodePtr node;
    m_doc->selectSingleNode(View(xpath), &node);
    return node;
}

msxml::IXMLDOMNodeListPtr CXmlDoc::SelectNodes(LPCTSTR xpath) const {
    msxml::IXMLDOMNodeListPtr list;
    // The root has no parent, so "/.." matches nothing. After a failed query callers therefore
    // still get a list they can walk.
    if (FAILED(m_doc->selectNodes(View(xpath), &list)) || !list)
        list = m_doc->selectNodes("/..");  // an empty list
    return list;
}

CString CXmlDoc::GetXml() const { return m_doc->xml(); }

// Only the root element is written, below a new declaration; comments and processing instructions
// outside the root do not reach the file. The same codePage goes into the declaration and to
// SaveText, so that the two are chosen together.
BOOL CXmlDoc::SaveFile(LPCTSTR path, UINT codePage) const {
    msxml::IXMLDOMElementPtr root = GetRoot();
    if (!root || !path)
        return FALSE;
    CString text = CXmlWriter::Declaration(codePage) + "\r\n" + root->xml() + "\r\n";
    return CXmlWriter::SaveText(path, text, codePage);
}

// ================================================================= CXMLHelper

BOOL CXMLHelper::ParseXMLFile(LPCTSTR path, msxml::IXMLDOMDocumentPtr& doc, CString* error) {
    // Parsing goes into a local document that is handed over only on success, so after a failure
    // the caller's `doc` still holds what it held before.
    msxml::IXMLDOMDocumentPtr d = msxml::CreateDOMDocument();
    // With async on, load could return before parsing has ended, and its result would not yet tell
    // whether the file is well formed.
    d->put_async(VARIANT_FALSE);
    d->put_validateOnParse(VARIANT_FALSE);
    if (!path || d->load(path) != VARIANT_TRUE) {
        if (error)
            *error = path ? DescribeError(d) : CString("no file name");
        return FALSE;
    }
    doc = d;
    return TRUE;
}

BOOL CXMLHelper::ParseXML(LPCTSTR text, msxml::IXMLDOMDocumentPtr& doc, CString* error) {
    msxml::IXMLDOMDocumentPtr d = msxml::CreateDOMDocument();
    d->put_async(VARIANT_FALSE);
    d->put_validateOnParse(VARIANT_FALSE);
    if (d->loadXML(View(text)) != VARIANT_TRUE) {
        if (error)
            *error = DescribeError(d);
        return FALSE;
    }
    doc = d;
    return TRUE;
}

int CXMLHelper::GetOptionalAttr(const msxml::IXMLDOMNodePtr& element, LPCTSTR name, int defaultValue) {
    int v = defaultValue;
    return CXmlUtil::GetAttr(element, name, v) ? v : defaultValue;
}

CString CXMLHelper::GetOptionalAttr(const msxml::IXMLDOMNodePtr& element, LPCTSTR name, LPCTSTR defaultValue) {
    return CXmlUtil::GetAttr(element, name, defaultValue);
}

// =================================================================== CXmlUtil

BOOL CXmlUtil::GetAttr(const msxml::IXMLDOMNodePtr& node, LPCTSTR name, CString& value) {
    msxml::IXMLDOMElementPtr el(node);
    if (!el || !name)
        return FALSE;
    // A missing attribute is reported as S_FALSE, which SUCCEEDED would accept, hence the
    // comparison with S_OK.
    return el->getAttribute(name, &value) == S_OK ? TRUE : FALSE;
}

BOOL CXmlUtil::GetAttr(const msxml::IXMLDOMNodePtr& node, LPCTSTR name, int& value) {
    CString text;
    if (!GetAttr(node, name, text))
        return FALSE;
    // Plain decimals of up to nine digits, an optional '-' before them (nearly
    // every number a document holds), are read directly with the same result.
    const char* p = text.GetString();
    const int length = text.GetLength();
    const bool negative = length > 0 && p[0] == '-';
    const int digits = length - (negative ? 1 : 0);
    // Nine digits reach at most 999999999, which fits an int, so the loop needs no overflow test.
    // For "-42" digits is 2, i starts at 1, n becomes 42 and value -42. An empty text or a lone
    // "-" has no digits and goes to the general conversion below.
    if (digits >= 1 && digits <= 9) {
        int n = 0;
        int i = negative ? 1 : 0;
        for (; i < length && p[i] >= '0' && p[i] <= '9'; ++i)
            n = n * 10 + (p[i] - '0');
        // A stray character ends the loop early: "12a" stops at i = 2 with length 3, and value has
        // not been touched yet.
        if (i == length) {
            value = negative ? -n : n;
            return TRUE;
        }
    }
    std::int32_t v = 0;
    if (FAILED(msxml::Variant(text).ToInt32(v)))
        return FALSE;
    value = v;
    return TRUE;
}

CString CXmlUtil::GetAttr(const msxml::IXMLDOMNodePtr& node, LPCTSTR name, LPCTSTR defaultValue) {
    CString text;
    // The default stands in only for a missing attribute; one that is present but empty returns an
    // empty text.
    return GetAttr(node, name, text) ? text : CString(defaultValue);
}

BOOL CXmlUtil::GetValue(const msxml::IXMLDOMNodePtr& node, CString& value) {
    if (!node)
        return FALSE;
    value = node->text();
    return TRUE;
}

BOOL CXmlUtil::GetValue(const msxml::IXMLDOMNodePtr& node, LPCTSTR xpath, CString& value) {
    if (!node || !xpath)
        return FALSE;
    msxml::IXMLDOMNodePtr found;
    // No match gives S_FALSE, so past this test `found` can be used without a null check.
    if (node->selectSingleNode(xpath, &found) != S_OK)
        return FALSE;
    value = found->text();
    return TRUE;
}

// ================================================================= CXmlWriter

CXmlWriter::CXmlWriter(UINT codePage) : m_codePage(codePage == CP_ACP ? win32::GetACP() : codePage) {}

// CP_ACP is resolved first, so the name follows the code page active at the time of the call. Any
// code page other than the two listed is declared as utf-8.
const char* CXmlWriter::EncodingName(UINT codePage) {
    if (codePage == CP_ACP)
        codePage = win32::GetACP();
    switch (codePage) {
    case CP_BIG5: return "big5";
    case CP_GB2312: return "gb2312";
    default: return "utf-8";
    }
}

CString CXmlWriter::Declaration(UINT codePage) {
    CString s;
    s.Format("<?xml version='1.0' encoding='%s' ?>", EncodingName(codePage));
    return s;
}

CString CXmlWriter::Escape(LPCTSTR text) { return CString(msxml::XmlEscape(View(text))); }

void CXmlWriter::WriteDeclaration(LPCTSTR lineEnd) {
    m_text += Declaration(m_codePage);
    m_text += lineEnd;
}

void CXmlWriter::Write(LPCTSTR text) { m_text += text; }

// The result is appended as it is, without escaping. Values that may hold markup characters belong
// in WriteEscaped or WriteAttribute.
void CXmlWriter::WriteFormat(LPCTSTR format, ...) {
    va_list args;
    va_start(args, format);
    m_text.AppendFormatV(format, args);
    va_end(args);
}

void CXmlWriter::WriteEscaped(LPCTSTR text) { m_text += Escape(text); }

// Leaves the tag open for WriteAttribute calls, until EndStartTag or EndEmptyElement closes it.
// The writer keeps no stack of open elements, so the caller must keep the order and pass the
// matching name to EndElement.
void CXmlWriter::StartElement(LPCTSTR name) {
    m_text += '<';
    m_text += name;
}

void CXmlWriter::WriteAttribute(LPCTSTR name, LPCTSTR value) {
    m_text += ' ';
    m_text += name;
    m_text += "='";
    m_text += Escape(value);
    m_text += '\'';
}

void CXmlWriter::WriteAttribute(LPCTSTR name, int value) { WriteAttribute(name, std::to_string(value).c_str()); }
void CXmlWriter::WriteAttribute(LPCTSTR name, UINT value) { WriteAttribute(name, std::to_string(value).c_str()); }
void CXmlWriter::WriteAttribute(LPCTSTR name, long long value) {
    WriteAttribute(name, std::to_string(value).c_str());
}

// Writes a fixed number of decimals: 2.5 with decimals 2 becomes 2.50.
void CXmlWriter::WriteAttribute(LPCTSTR name, double value, int decimals) {
    CString s;
    s.Format("%.*f", decimals, value);
    WriteAttribute(name, s.GetString());
}

void CXmlWriter::EndStartTag(LPCTSTR lineEnd) {
    m_text += '>';
    m_text += lineEnd;
}

void CXmlWriter::EndEmptyElement(LPCTSTR lineEnd) {
    m_text += " />";
    m_text += lineEnd;
}

void CXmlWriter::EndElement(LPCTSTR name, LPCTSTR lineEnd) {
    m_text += "</";
    m_text += name;
    m_text += '>';
    m_text += lineEnd;
}

std::string CXmlWriter::GetBytes() const { return Encode(m_text, m_codePage); }

BOOL CXmlWriter::Save(LPCTSTR path, CString* error) const { return SaveText(path, m_text, m_codePage, error); }

// Drops both the result and the reason of a failed conversion; callers that must notice one use
// the BOOL form.
std::string CXmlWriter::Encode(LPCTSTR utf8Text, UINT codePage) {
    std::string bytes;
    Encode(utf8Text, codePage, bytes, nullptr);
    return bytes;
}

BOOL CXmlWriter::Encode(LPCTSTR utf8Text, UINT codePage, std::string& bytes, CString* error) {
    if (codePage == CP_ACP)
        codePage = win32::GetACP();
    std::string why;
    if (!msxml::EncodeXmlText(View(utf8Text), codePage, bytes, &why)) {
        if (error)
            *error = CString(why);
        return FALSE;
    }
    return TRUE;
}

BOOL CXmlWriter::SaveText(LPCTSTR path, LPCTSTR utf8Text, UINT codePage, CString* error) {
    if (!path || !*path) {
        if (error)
            *error = "no file name";
        return FALSE;
    }
    std::string bytes;
    if (!Encode(utf8Text, codePage, bytes, error))
        return FALSE;   // the old file stays
    std::string why;
    if (!win32::AtomicSave(win32::ResolvePath(path), bytes, &why)) {
        if (error)
            *error = CString(why);
        return FALSE;
    }
    return TRUE;
}
