#pragma once
// XML document helpers of the trading-service library: RAZXmlDoc keeps the
// document element of a parsed text; the free functions select nodes by XPath
// and read attributes with defaults. None lets an exception out: a DOM error
// reads as "not found" or the default.
#include "msxml/msxml.h"
#include "win32/cstring.h"

class RAZXmlDoc {
public:
    RAZXmlDoc() = default;
    // Parses the text (UTF-8); on success keeps the document element and returns
    // 1; an empty text, a parse failure or a document without an element
    // returns 0 and keeps the previous element.
    int LoadText(const char* text);
    void Release() { element_ = nullptr; }
    const MSXML2::IXMLDOMElementPtr& GetElement() const { return element_; }

private:
    MSXML2::IXMLDOMElementPtr element_;
};

// A new synchronous, non-validating document parsed from the text; 1 when the
// parser reports success.
int LoadXmlText(const char* text, MSXML2::IXMLDOMDocumentPtr& doc);

// Text content of the first node matching the XPath; 1 when found.
int SelectText(const MSXML2::IXMLDOMNodePtr& node, const char* path, CString& out);
// As SelectText; the text must be decimal digits only (empty gives 0).
int SelectNumber(const MSXML2::IXMLDOMNodePtr& node, const char* path, long& out);

int GetAttribute(const MSXML2::IXMLDOMNodePtr& element, const char* name, MSXML2::Variant& out);
int GetAttrText(const MSXML2::IXMLDOMNodePtr& element, const char* name, CString& out);
int GetAttrNumber(const MSXML2::IXMLDOMNodePtr& element, const char* name, long& out);
int GetAttrTextOr(const MSXML2::IXMLDOMNodePtr& element, const char* name, CString& out, const char* def);
int GetAttrNumberOr(const MSXML2::IXMLDOMNodePtr& element, const char* name, long& out, long def);
// The attribute as text, or the default when it is missing or unreadable.
CString GetAttrOr(const MSXML2::IXMLDOMNodePtr& element, const char* name, const char* def);

// The node's markup as XML text (empty on failure).
CString NodeXml(const MSXML2::IXMLDOMNodePtr& node);

// True when `text` is decimal digits only (the empty text counts).
bool IsDigitsOnly(const char* text);
