#pragma once
// ziRevu's XML helpers: a loaded document (CXmlDoc), parse-and-read helpers
// (CXMLHelper, CXmlUtil) and the writer of hand-made XML files (CXmlWriter).
//
// Documents are msxml DOM documents (msxml/msxml.h). Texts are UTF-8 in
// memory; files are read in the encoding they declare and written in the
// edition's code page (win32::GetACP(): Big5 or GB2312).
//
// None of these functions throws: failures give FALSE / null / the default,
// and the reason is available as text where noted.
#include "msxml/msxml.h"
#include "win32/cstring.h"
#include "win32/encoding.h"
#include "win32/types.h"

#include <string>
#include <string_view>

// A loaded XML document.
class CXmlDoc {
public:
    CXmlDoc();

    // Each Load replaces the document. Nonzero on success; on failure the
    // document is empty and GetLastError() says why ("line 3, position 5: End
    // tag does not match the start tag.").
    BOOL LoadFile(LPCTSTR path);                 // Windows or native path; declared encoding
    BOOL LoadString(LPCTSTR text);               // UTF-8 text
    BOOL LoadBytes(std::string_view bytes);      // bytes in their declared encoding
    // The resource of that number from the resource module (see SetResourceLoader).
    BOOL LoadRes(UINT resourceId);

    // Where LoadRes takes resources from: set once by the resource module. The
    // loader gives the resource's bytes (any declared encoding).
    using ResourceLoader = bool (*)(UINT resourceId, std::string& bytes);
    static void SetResourceLoader(ResourceLoader loader);

    BOOL IsLoaded() const;
    void Clear();

    const msxml::IXMLDOMDocumentPtr& GetDocument() const { return m_doc; }
    msxml::IXMLDOMElementPtr GetRoot() const;  // the document element, or null

    // XPath selection that never throws: null / an empty list when nothing
    // matches or the path is invalid.
    msxml::IXMLDOMNodePtr SelectSingleNode(LPCTSTR xpath) const;
    msxml::IXMLDOMNodeListPtr SelectNodes(LPCTSTR xpath) const;

    CString GetXml() const;  // the DOM's XML text ("" when empty)
    // Writes the document element after the edition's declaration line, in the
    // edition's code page, replacing the file only when the whole new one is
    // written (the old file survives any failure).
    BOOL SaveFile(LPCTSTR path, UINT codePage = CP_ACP) const;

    const CString& GetLastError() const { return m_error; }

private:
    msxml::IXMLDOMDocumentPtr m_doc;
    CString m_error;
    BOOL Finish(VARIANT_BOOL ok);
};

// Parsing into DOM documents, and attribute reads with defaults.
class CXMLHelper {
public:
    // Parses a file (declared encoding) / a UTF-8 text into a new document.
    // Nonzero on success; `doc` is set only then. `error` (when given) gets the
    // reason of a failure.
    static BOOL ParseXMLFile(LPCTSTR path, msxml::IXMLDOMDocumentPtr& doc, CString* error = nullptr);
    static BOOL ParseXML(LPCTSTR text, msxml::IXMLDOMDocumentPtr& doc, CString* error = nullptr);

    // The attribute read as a number (the system's conversion: blanks, sign,
    // decimal part rounded) or as text; the default when the element is null,
    // the attribute is missing or (numbers) does not read as one.
    static int GetOptionalAttr(const msxml::IXMLDOMNodePtr& element, LPCTSTR name, int defaultValue);
    static CString GetOptionalAttr(const msxml::IXMLDOMNodePtr& element, LPCTSTR name, LPCTSTR defaultValue);
};

// Reads from DOM nodes.
class CXmlUtil {
public:
    // The attribute's text; FALSE (value unchanged) when the node is null, not
    // an element or has no such attribute.
    static BOOL GetAttr(const msxml::IXMLDOMNodePtr& node, LPCTSTR name, CString& value);
    // The attribute as a number; FALSE (value unchanged) also when it does not
    // read as a 32-bit number.
    static BOOL GetAttr(const msxml::IXMLDOMNodePtr& node, LPCTSTR name, int& value);
    // The attribute's text or `defaultValue`.
    static CString GetAttr(const msxml::IXMLDOMNodePtr& node, LPCTSTR name, LPCTSTR defaultValue = "");

    // The text content of the node; FALSE for a null node.
    static BOOL GetValue(const msxml::IXMLDOMNodePtr& node, CString& value);
    // The text content of the first node that `xpath` selects from `node`
    // (e.g. a child's name); FALSE (value unchanged) when there is none.
    static BOOL GetValue(const msxml::IXMLDOMNodePtr& node, LPCTSTR xpath, CString& value);
};

// Hand-made XML text in the house style: a declaration line naming the
// edition's encoding, attributes in single quotes, values escaped (& > < " '),
// and the file written in that encoding by an atomic save.
//
//     CXmlWriter w;                       // edition's code page
//     w.WriteDeclaration("\r\n");         // <?xml version='1.0' encoding='big5' ?>
//     w.StartElement("QvsInfo");          // <QvsInfo
//     w.WriteAttribute("Name", name);     //  Name='...'
//     w.EndEmptyElement("\r\n");          //  />
//     w.Save(path, &error);
//
// Characters that the code page lacks are written as character references
// (&#x...;) in text and attribute values, so no text is lost; where XML allows
// no reference (names, comments, CDATA, processing instructions) or the text is
// not valid UTF-8, encoding and saving fail and the old file stays.
class CXmlWriter {
public:
    explicit CXmlWriter(UINT codePage = CP_ACP);

    UINT GetCodePage() const { return m_codePage; }

    // "big5" (950), "gb2312" (936), otherwise "utf-8".
    static const char* EncodingName(UINT codePage = CP_ACP);
    // "<?xml version='1.0' encoding='big5' ?>" (no line end).
    static CString Declaration(UINT codePage = CP_ACP);
    // & > < " ' replaced by &amp; &gt; &lt; &quot; &apos; (ampersand first).
    static CString Escape(LPCTSTR text);

    void WriteDeclaration(LPCTSTR lineEnd = "\r\n");
    void Write(LPCTSTR text);                           // as is
    void WriteFormat(LPCTSTR format, ...) __attribute__((format(printf, 2, 3)));  // as is
    void WriteEscaped(LPCTSTR text);                    // escaped content
    void StartElement(LPCTSTR name);                    // "<name"
    void WriteAttribute(LPCTSTR name, LPCTSTR value);   // " name='escaped value'"
    void WriteAttribute(LPCTSTR name, const CString& value) { WriteAttribute(name, value.GetString()); }
    void WriteAttribute(LPCTSTR name, int value);
    void WriteAttribute(LPCTSTR name, UINT value);
    void WriteAttribute(LPCTSTR name, long long value);
    void WriteAttribute(LPCTSTR name, double value, int decimals);
    void EndStartTag(LPCTSTR lineEnd = "");             // ">"
    void EndEmptyElement(LPCTSTR lineEnd = "");         // " />"
    void EndElement(LPCTSTR name, LPCTSTR lineEnd = "");  // "</name>"

    const CString& GetText() const { return m_text; }   // UTF-8
    void Clear() { m_text.Empty(); }
    // The text in the writer's code page ("" when it cannot be written).
    std::string GetBytes() const;
    // Writes GetBytes() to `path` by an atomic save; the old file stays when it
    // fails (`error` says why).
    BOOL Save(LPCTSTR path, CString* error = nullptr) const;

    // The same for text made elsewhere (e.g. a declaration line followed by a
    // DOM's XML text): encoded in `codePage` and saved atomically.
    static std::string Encode(LPCTSTR utf8Text, UINT codePage = CP_ACP);
    static BOOL Encode(LPCTSTR utf8Text, UINT codePage, std::string& bytes, CString* error);
    static BOOL SaveText(LPCTSTR path, LPCTSTR utf8Text, UINT codePage = CP_ACP, CString* error = nullptr);

private:
    UINT m_codePage;
    CString m_text;
};
