#pragma once
// The XML DOM surface: documents, elements, attributes, text, node lists and
// XPath selection, shaped after MSXML 3.0's DOM as it is used from C++ through
// smart pointers, so that code written that way reads the same here:
//
//     MSXML2::IXMLDOMDocumentPtr doc;
//     doc.CreateInstance(MSXML2::CLSID_DOMDocument30);
//     doc->put_async(VARIANT_FALSE);
//     if (doc->loadXML(text) != VARIANT_TRUE) {
//         log(doc->parseError()->reason(), doc->parseError()->line());
//         return FALSE;
//     }
//     MSXML2::IXMLDOMNodePtr node = doc->selectSingleNode("/Result/Data");
//     MSXML2::IXMLDOMElementPtr el = node;              // QueryInterface: null if not an element
//     if (el != nullptr) {
//         MSXML2::Variant v = el->getAttribute("Code");  // VT_NULL when absent
//         el->setAttribute("Code", 0);
//         MSXML2::IXMLDOMElementPtr child = doc->createElement("VDKey");
//         child->put_text("abc");
//         el->appendChild(child);
//     }
//     CString xml = doc->xml();
//
// Model
// - Every smart pointer is a reference-counted handle: copies refer to the same
//   node, and a node keeps its document's tree alive. `p->m()` and `p.m()` are
//   the same call. `IXMLDOMElementPtr el = node;` is a QueryInterface: `el` is
//   null when `node` is not an element (likewise for the other kinds).
// - Text is UTF-8 in memory (CString). `loadXML` takes UTF-8 text (its encoding
//   declaration is ignored, as for the wide text MSXML takes); `load` (a file)
//   and `loadBytes` (a buffer) honour the encoding the bytes declare (big5,
//   gb2312/gbk, utf-8, utf-16 by byte-order mark, iso-8859-1, windows-1252) and
//   default to UTF-8. `save` writes the declared encoding (characters that
//   encoding lacks become character references), UTF-8 without a declaration,
//   through win32::AtomicSave.
// - `xml()` gives MSXML's serialisation: no added indentation, attributes in
//   double quotes, empty elements as "<a/>", a document's nodes each followed
//   by "\r\n" and its declaration without the encoding (the text is Unicode).
// - Selection is XPath 1.0 (the "SelectionLanguage" property is accepted and
//   ignored). Absolute paths work from any node. Results come in document order.
// - Node lists are snapshots taken when the list is made (childNodes,
//   selectNodes, getElementsByTagName).
// - Whitespace-only text is dropped on load unless preserveWhiteSpace is set.
// - Loading a new text into a document replaces its tree; handles to nodes of
//   the old tree stay valid (they keep the old tree alive) but no longer belong
//   to the document. A failed load leaves the document empty.
// - A removed node (removeChild, replaceChild) or a created one that was never
//   inserted stays usable and can be inserted again; its memory is returned
//   when the document's tree goes.
// - Inserting a node of another document copies it into this one (the handle
//   returned refers to the copy) and removes it from its old parent.
//
// Errors: see msxml/com.h. In short: a null smart pointer throws
// `_com_error(E_POINTER)`; pointer- and text-returning methods throw
// `_com_error` when the operation is refused (invalid XPath, invalid name,
// impossible insertion) and return null when nothing is found; the overloads
// with an out parameter return an HRESULT (S_OK found, S_FALSE not found,
// E_... refused) and never throw except for a null smart pointer.
//
// Threads: a document and its nodes belong to one thread at a time (handles may
// be handed between threads, but not used by two at once).
#include "msxml/com.h"
#include "win32/cstring.h"
#include "win32/vartype.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace msxml {

// ---------------------------------------------------------------- constants

enum DOMNodeType {
    NODE_INVALID = 0,
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_ENTITY_REFERENCE = 5,
    NODE_ENTITY = 6,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
    NODE_DOCUMENT_TYPE = 10,
    NODE_DOCUMENT_FRAGMENT = 11,
    NODE_NOTATION = 12,
};

// Variant kinds that the DOM hands out or accepts (win32/vartype.h).
using ::VARENUM;
using ::VARTYPE;
using ::VT_EMPTY;
using ::VT_NULL;
using ::VT_I2;
using ::VT_I4;
using ::VT_R4;
using ::VT_R8;
using ::VT_BSTR;
using ::VT_BOOL;
using ::VT_I1;
using ::VT_UI1;
using ::VT_UI2;
using ::VT_UI4;
using ::VT_I8;
using ::VT_UI8;
using ::VT_INT;
using ::VT_UINT;

// Class ids and program ids accepted by CreateInstance.
inline constexpr const char* CLSID_DOMDocument30 = "{F6D90F11-9C73-11D3-B32E-00C04F990BB4}";
inline constexpr const char* CLSID_DOMDocument = "{F6D90F11-9C73-11D3-B32E-00C04F990BB4}";
inline constexpr const char* PROGID_DOMDocument30 = "Msxml2.DOMDocument.3.0";

// Error codes reported by parseError().errorCode.
inline constexpr HRESULT XML_E_NOT_FOUND = static_cast<HRESULT>(0x800C0006u);       // file missing
inline constexpr HRESULT XML_E_BADENCODING = static_cast<HRESULT>(0xC00CE55Eu);     // unsupported encoding
inline constexpr HRESULT XML_E_INVALIDCHAR = static_cast<HRESULT>(0xC00CE508u);     // bytes invalid in the encoding
inline constexpr HRESULT XML_E_MISSINGROOT = static_cast<HRESULT>(0xC00CE558u);     // no document element
inline constexpr HRESULT XML_E_MULTIPLEROOTS = static_cast<HRESULT>(0xC00CE556u);   // more than one
inline constexpr HRESULT XML_E_ENDTAGMISMATCH = static_cast<HRESULT>(0xC00CE56Du);  // end tag does not match
inline constexpr HRESULT XML_E_UNCLOSEDTAG = static_cast<HRESULT>(0xC00CE55Fu);     // end of input inside a tag
inline constexpr HRESULT XML_E_SYNTAX = static_cast<HRESULT>(0xC00CE50Du);          // any other syntax error

// ---------------------------------------------------------------- Variant

// A value as the DOM hands it out: VT_NULL (absent), VT_BSTR (text) or, for
// values handed in, a number or a bool. Texts are UTF-8.
class Variant {
public:
    VARTYPE vt = VT_EMPTY;

    Variant() = default;
    Variant(std::nullptr_t) : vt(VT_NULL) {}
    Variant(const char* s) : vt(s ? VT_BSTR : VT_NULL), str_(s ? s : "") {}
    Variant(std::string_view s) : vt(VT_BSTR), str_(s) {}
    Variant(const std::string& s) : vt(VT_BSTR), str_(s) {}
    Variant(const CString& s) : vt(VT_BSTR), str_(s.str()) {}
    Variant(bool b) : vt(VT_BOOL), i_(b ? -1 : 0) {}
    Variant(int v) : vt(VT_I4), i_(v) {}
    Variant(long v) : vt(VT_I8), i_(v) {}
    Variant(long long v) : vt(VT_I8), i_(v) {}
    Variant(unsigned int v) : vt(VT_UI4), u_(v) {}
    Variant(unsigned long v) : vt(VT_UI8), u_(v) {}
    Variant(unsigned long long v) : vt(VT_UI8), u_(v) {}
    Variant(double v) : vt(VT_R8), d_(v) {}

    static Variant Null() { return Variant(nullptr); }
    bool IsNull() const { return vt == VT_NULL; }
    bool IsEmpty() const { return vt == VT_EMPTY; }

    // The value as text (numbers in decimal, bools as "True"/"False" as the
    // system's variant conversion gives them; empty for VT_NULL/VT_EMPTY).
    CString ToString() const;
    operator CString() const { return ToString(); }
    // The text of a VT_BSTR value without conversion.
    const std::string& str() const { return str_; }

    // The system's variant-to-number conversion: texts may carry blanks around
    // a sign, digits and a decimal part (rounded half to even); anything else
    // fails with DISP_E_TYPEMISMATCH, out-of-range values with DISP_E_OVERFLOW.
    HRESULT ToInt32(std::int32_t& out) const;
    HRESULT ToInt64(std::int64_t& out) const;
    HRESULT ToDouble(double& out) const;
    // Converts this value in place (VT_BSTR, VT_I4, VT_I8, VT_R8, VT_BOOL).
    HRESULT ChangeType(VARTYPE to);

    friend bool operator==(const Variant& a, const Variant& b);
    friend bool operator!=(const Variant& a, const Variant& b) { return !(a == b); }

private:
    std::string str_;
    std::int64_t i_ = 0;
    std::uint64_t u_ = 0;
    double d_ = 0;
};
using _variant_t = Variant;

// ---------------------------------------------------------------- handles

class IXMLDOMNodePtr;
class IXMLDOMElementPtr;
class IXMLDOMAttributePtr;
class IXMLDOMDocumentPtr;
class IXMLDOMNodeListPtr;
class IXMLDOMNamedNodeMapPtr;
class IXMLDOMParseErrorPtr;

namespace detail {
struct Tree;
struct DocObject;
struct NodeList;
struct ParseErrorData;
struct Access;
// What a node handle refers to: a node (or an attribute of an element) of a
// tree, or the document object itself (resolved to its current tree).
struct NodeRef {
    std::shared_ptr<Tree> tree;
    std::shared_ptr<DocObject> doc;  // set for the document node
    void* node = nullptr;
    void* attr = nullptr;
    bool empty() const { return !doc && !node; }
};
} // namespace detail

// Any node: element, attribute, text, CDATA, comment, processing instruction,
// document.
class IXMLDOMNodePtr {
public:
    IXMLDOMNodePtr() = default;
    IXMLDOMNodePtr(std::nullptr_t) {}
    IXMLDOMNodePtr& operator=(std::nullptr_t) { ref_ = {}; return *this; }

    const IXMLDOMNodePtr* operator->() const { return this; }
    explicit operator bool() const { return !ref_.empty(); }
    bool operator!() const { return ref_.empty(); }
    friend bool operator==(const IXMLDOMNodePtr& a, std::nullptr_t) { return a.ref_.empty(); }
    friend bool operator!=(const IXMLDOMNodePtr& a, std::nullptr_t) { return !a.ref_.empty(); }
    // Node identity (two handles of the same node are equal).
    friend bool operator==(const IXMLDOMNodePtr& a, const IXMLDOMNodePtr& b);
    friend bool operator!=(const IXMLDOMNodePtr& a, const IXMLDOMNodePtr& b) { return !(a == b); }
    void Release() { ref_ = {}; }

    // Properties. The Getxxx names are those of the wrappers; the short names
    // are the same calls.
    CString nodeName() const;                     // "#text", "#document", tag name, ...
    CString GetnodeName() const { return nodeName(); }
    HRESULT get_nodeName(CString* out) const;
    DOMNodeType nodeType() const;
    DOMNodeType GetnodeType() const { return nodeType(); }
    HRESULT get_nodeType(DOMNodeType* out) const;
    // VT_NULL for elements and documents; the text otherwise.
    Variant nodeValue() const;
    Variant GetnodeValue() const { return nodeValue(); }
    HRESULT put_nodeValue(const Variant& value) const;
    void PutnodeValue(const Variant& value) const;

    // Text content of the node and its descendants.
    CString text() const;
    CString Gettext() const { return text(); }
    HRESULT get_text(CString* out) const;
    // Replaces the node's content by one text node (the value of an attribute,
    // text, comment...).
    HRESULT put_text(std::string_view text) const;
    void Puttext(std::string_view text) const;

    // The node as XML text (UTF-8).
    CString xml() const;
    CString Getxml() const { return xml(); }
    HRESULT get_xml(CString* out) const;

    // Navigation; null where there is none. An attribute has no parent and no
    // siblings (as in the DOM).
    IXMLDOMNodePtr parentNode() const;
    IXMLDOMNodePtr GetparentNode() const { return parentNode(); }
    HRESULT get_parentNode(IXMLDOMNodePtr* out) const;
    IXMLDOMNodePtr firstChild() const;
    IXMLDOMNodePtr GetfirstChild() const { return firstChild(); }
    HRESULT get_firstChild(IXMLDOMNodePtr* out) const;
    IXMLDOMNodePtr lastChild() const;
    IXMLDOMNodePtr GetlastChild() const { return lastChild(); }
    HRESULT get_lastChild(IXMLDOMNodePtr* out) const;
    IXMLDOMNodePtr previousSibling() const;
    IXMLDOMNodePtr GetpreviousSibling() const { return previousSibling(); }
    HRESULT get_previousSibling(IXMLDOMNodePtr* out) const;
    IXMLDOMNodePtr nextSibling() const;
    IXMLDOMNodePtr GetnextSibling() const { return nextSibling(); }
    HRESULT get_nextSibling(IXMLDOMNodePtr* out) const;
    IXMLDOMNodeListPtr childNodes() const;
    IXMLDOMNodeListPtr GetchildNodes() const;
    HRESULT get_childNodes(IXMLDOMNodeListPtr* out) const;
    // The attributes of an element; null for other nodes.
    IXMLDOMNamedNodeMapPtr attributes() const;
    IXMLDOMNamedNodeMapPtr Getattributes() const;
    HRESULT get_attributes(IXMLDOMNamedNodeMapPtr* out) const;
    IXMLDOMDocumentPtr ownerDocument() const;
    IXMLDOMDocumentPtr GetownerDocument() const;
    HRESULT get_ownerDocument(IXMLDOMDocumentPtr* out) const;
    VARIANT_BOOL hasChildNodes() const;

    // XPath selection from this node. Null / an empty list when nothing matches;
    // throws _com_error(E_INVALIDARG) for an invalid expression.
    IXMLDOMNodePtr selectSingleNode(std::string_view xpath) const;
    IXMLDOMNodeListPtr selectNodes(std::string_view xpath) const;
    // S_OK and the node, S_FALSE and null when nothing matches, E_INVALIDARG
    // for an invalid expression.
    HRESULT selectSingleNode(std::string_view xpath, IXMLDOMNodePtr* out) const;
    HRESULT selectNodes(std::string_view xpath, IXMLDOMNodeListPtr* out) const;

    // Tree changes (on elements and documents). `newChild` is moved from where
    // it was. The wrappers return the node inserted / removed and throw
    // _com_error(E_INVALIDARG or E_FAIL) when the change is refused (a node
    // into its own subtree, a second document element, a child that is not
    // this node's, an attribute or document as a child).
    IXMLDOMNodePtr appendChild(const IXMLDOMNodePtr& newChild) const;
    HRESULT appendChild(const IXMLDOMNodePtr& newChild, IXMLDOMNodePtr* out) const;
    // Inserts before `refChild`; a null `refChild` appends.
    IXMLDOMNodePtr insertBefore(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& refChild) const;
    HRESULT insertBefore(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& refChild,
                         IXMLDOMNodePtr* out) const;
    IXMLDOMNodePtr removeChild(const IXMLDOMNodePtr& child) const;
    HRESULT removeChild(const IXMLDOMNodePtr& child, IXMLDOMNodePtr* out) const;
    // Puts `newChild` where `oldChild` is; returns `oldChild` (now detached).
    IXMLDOMNodePtr replaceChild(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& oldChild) const;
    HRESULT replaceChild(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& oldChild,
                         IXMLDOMNodePtr* out) const;
    // A detached copy (with the subtree when `deep`); copying a document gives
    // a new document.
    IXMLDOMNodePtr cloneNode(bool deep) const;

protected:
    friend struct detail::Access;
    detail::NodeRef ref_;
    void check() const;  // throws _com_error(E_POINTER) when null
};

// An element: attributes by name, tag name, descendants by name.
class IXMLDOMElementPtr : public IXMLDOMNodePtr {
public:
    IXMLDOMElementPtr() = default;
    IXMLDOMElementPtr(std::nullptr_t) {}
    IXMLDOMElementPtr(const IXMLDOMNodePtr& node);  // null unless `node` is an element
    IXMLDOMElementPtr& operator=(const IXMLDOMNodePtr& node) { return *this = IXMLDOMElementPtr(node); }
    IXMLDOMElementPtr& operator=(std::nullptr_t) { ref_ = {}; return *this; }
    const IXMLDOMElementPtr* operator->() const { return this; }

    CString tagName() const;
    CString GettagName() const { return tagName(); }

    // The attribute's text, or VT_NULL when the element has none of that name.
    Variant getAttribute(std::string_view name) const;
    // S_OK with the value, S_FALSE with VT_NULL / the output unchanged when absent.
    HRESULT getAttribute(std::string_view name, Variant* out) const;
    HRESULT getAttribute(std::string_view name, CString* out) const;
    // Sets (or adds, at the end) the attribute to the value's text. E_INVALIDARG
    // for a name that is not an XML name.
    HRESULT setAttribute(std::string_view name, const Variant& value) const;
    // S_OK when removed, S_FALSE when there was none.
    HRESULT removeAttribute(std::string_view name) const;
    IXMLDOMAttributePtr getAttributeNode(std::string_view name) const;
    // Sets the attribute of the node's name to its value; returns the attribute
    // it replaced (null when new).
    IXMLDOMAttributePtr setAttributeNode(const IXMLDOMAttributePtr& attr) const;
    // Descendant elements of that name ("*": all), in document order.
    IXMLDOMNodeListPtr getElementsByTagName(std::string_view name) const;
};

// An attribute node (of an element, or created and not yet set).
class IXMLDOMAttributePtr : public IXMLDOMNodePtr {
public:
    IXMLDOMAttributePtr() = default;
    IXMLDOMAttributePtr(std::nullptr_t) {}
    IXMLDOMAttributePtr(const IXMLDOMNodePtr& node);
    IXMLDOMAttributePtr& operator=(const IXMLDOMNodePtr& node) { return *this = IXMLDOMAttributePtr(node); }
    IXMLDOMAttributePtr& operator=(std::nullptr_t) { ref_ = {}; return *this; }
    const IXMLDOMAttributePtr* operator->() const { return this; }

    CString name() const;
    CString Getname() const { return name(); }
    Variant value() const;
    Variant Getvalue() const { return value(); }
    HRESULT get_value(Variant* out) const;
    HRESULT put_value(const Variant& value) const;
    void Putvalue(const Variant& value) const;
};

// Character data: text, CDATA section, comment; also processing instructions.
// `data` is the node's own text.
class IXMLDOMCharacterDataPtr : public IXMLDOMNodePtr {
public:
    IXMLDOMCharacterDataPtr() = default;
    IXMLDOMCharacterDataPtr(std::nullptr_t) {}
    IXMLDOMCharacterDataPtr(const IXMLDOMNodePtr& node);  // text, CDATA, comment or PI
    IXMLDOMCharacterDataPtr& operator=(std::nullptr_t) { ref_ = {}; return *this; }
    const IXMLDOMCharacterDataPtr* operator->() const { return this; }
    CString data() const;
    CString Getdata() const { return data(); }
    HRESULT put_data(std::string_view data) const;
    void Putdata(std::string_view data) const;
    long length() const;  // bytes of UTF-8
    long Getlength() const { return length(); }
protected:
    IXMLDOMCharacterDataPtr(const IXMLDOMNodePtr& node, int kinds);
};

class IXMLDOMTextPtr : public IXMLDOMCharacterDataPtr {
public:
    IXMLDOMTextPtr() = default;
    IXMLDOMTextPtr(std::nullptr_t) {}
    IXMLDOMTextPtr(const IXMLDOMNodePtr& node);  // text or CDATA
    const IXMLDOMTextPtr* operator->() const { return this; }
};

class IXMLDOMCDATASectionPtr : public IXMLDOMCharacterDataPtr {
public:
    IXMLDOMCDATASectionPtr() = default;
    IXMLDOMCDATASectionPtr(std::nullptr_t) {}
    IXMLDOMCDATASectionPtr(const IXMLDOMNodePtr& node);
    const IXMLDOMCDATASectionPtr* operator->() const { return this; }
};

class IXMLDOMCommentPtr : public IXMLDOMCharacterDataPtr {
public:
    IXMLDOMCommentPtr() = default;
    IXMLDOMCommentPtr(std::nullptr_t) {}
    IXMLDOMCommentPtr(const IXMLDOMNodePtr& node);
    const IXMLDOMCommentPtr* operator->() const { return this; }
};

class IXMLDOMProcessingInstructionPtr : public IXMLDOMCharacterDataPtr {
public:
    IXMLDOMProcessingInstructionPtr() = default;
    IXMLDOMProcessingInstructionPtr(std::nullptr_t) {}
    IXMLDOMProcessingInstructionPtr(const IXMLDOMNodePtr& node);
    const IXMLDOMProcessingInstructionPtr* operator->() const { return this; }
    CString target() const { return nodeName(); }
};

// The outcome of the last load: errorCode 0 after a successful one.
class IXMLDOMParseErrorPtr {
public:
    IXMLDOMParseErrorPtr() = default;
    IXMLDOMParseErrorPtr(std::nullptr_t) {}
    const IXMLDOMParseErrorPtr* operator->() const { return this; }
    explicit operator bool() const { return data_ != nullptr; }
    friend bool operator==(const IXMLDOMParseErrorPtr& a, std::nullptr_t) { return !a.data_; }
    friend bool operator!=(const IXMLDOMParseErrorPtr& a, std::nullptr_t) { return a.data_ != nullptr; }
    void Release() { data_.reset(); }

    HRESULT errorCode() const;   // 0, or one of the XML_E_ codes
    CString reason() const;      // what went wrong, ending with "\r\n" (empty when none)
    long line() const;           // 1-based line of the error (0 when none)
    long linepos() const;        // 1-based character position in that line
    long filepos() const;        // 0-based character offset in the text
    CString srcText() const;     // the text of the line
    CString url() const;         // the file loaded ("" for loadXML)
    HRESULT GeterrorCode() const { return errorCode(); }
    CString Getreason() const { return reason(); }
    long Getline() const { return line(); }
    long Getlinepos() const { return linepos(); }
    long Getfilepos() const { return filepos(); }
    CString GetsrcText() const { return srcText(); }
    CString Geturl() const { return url(); }
    HRESULT get_errorCode(long* out) const;
    HRESULT get_reason(CString* out) const;
    HRESULT get_line(long* out) const;
    HRESULT get_linepos(long* out) const;

private:
    friend struct detail::Access;
    std::shared_ptr<const detail::ParseErrorData> data_;
    void check() const;
};

// A document: loading, saving, creating nodes.
class IXMLDOMDocumentPtr : public IXMLDOMNodePtr {
public:
    IXMLDOMDocumentPtr() = default;
    IXMLDOMDocumentPtr(std::nullptr_t) {}
    IXMLDOMDocumentPtr(const IXMLDOMNodePtr& node);  // null unless `node` is a document
    IXMLDOMDocumentPtr& operator=(const IXMLDOMNodePtr& node) { return *this = IXMLDOMDocumentPtr(node); }
    IXMLDOMDocumentPtr& operator=(std::nullptr_t) { ref_ = {}; return *this; }
    const IXMLDOMDocumentPtr* operator->() const { return this; }

    // Makes this pointer refer to a new empty document. Accepts no argument,
    // CLSID_DOMDocument30 or a program id ("Msxml2.DOMDocument.3.0",
    // "Msxml2.DOMDocument", "Microsoft.XMLDOM", ...); any other id gives
    // REGDB_E_CLASSNOTREG and leaves the pointer null.
    HRESULT CreateInstance(const char* clsidOrProgId = nullptr);
    HRESULT CreateInstance(const CString& clsidOrProgId) { return CreateInstance(clsidOrProgId.GetString()); }

    // Loading (synchronous whatever `async` says). VARIANT_TRUE on success;
    // VARIANT_FALSE and parseError() on failure (missing file, bad encoding,
    // not well-formed).
    VARIANT_BOOL load(std::string_view path) const;        // a file, Windows or native path
    HRESULT load(std::string_view path, VARIANT_BOOL* ok) const;
    VARIANT_BOOL loadXML(std::string_view utf8Text) const;
    HRESULT loadXML(std::string_view utf8Text, VARIANT_BOOL* ok) const;
    VARIANT_BOOL loadBytes(std::string_view bytes) const;  // bytes in their declared encoding
    IXMLDOMParseErrorPtr parseError() const;
    IXMLDOMParseErrorPtr GetparseError() const { return parseError(); }
    HRESULT get_parseError(IXMLDOMParseErrorPtr* out) const;
    CString url() const;
    CString Geturl() const { return url(); }

    // Writes the document to a file (see the header comment for the encoding),
    // replacing the old file only when the whole new one is written.
    // E_FAIL when it cannot be written, kSaveNotRepresentable when a character
    // cannot be written in the declared encoding where XML allows no character
    // reference (a name, comment, CDATA section or processing instruction) or
    // a text is not valid UTF-8; the old file is then left as it was and
    // saveError() says why.
    HRESULT save(std::string_view path) const;
    CString saveError() const;
    // The bytes that save() would write (empty when it would fail).
    std::string saveToBytes() const;
    HRESULT saveToBytes(std::string& bytes, CString* error) const;

    // Settings. Loading is always synchronous; validation and external
    // resolution are never done; preserveWhiteSpace keeps whitespace-only text.
    HRESULT put_async(VARIANT_BOOL v) const;
    void Putasync(VARIANT_BOOL v) const { put_async(v); }
    VARIANT_BOOL async() const;
    HRESULT put_validateOnParse(VARIANT_BOOL v) const;
    void PutvalidateOnParse(VARIANT_BOOL v) const { put_validateOnParse(v); }
    HRESULT put_resolveExternals(VARIANT_BOOL v) const;
    void PutresolveExternals(VARIANT_BOOL v) const { put_resolveExternals(v); }
    HRESULT put_preserveWhiteSpace(VARIANT_BOOL v) const;
    void PutpreserveWhiteSpace(VARIANT_BOOL v) const { put_preserveWhiteSpace(v); }
    VARIANT_BOOL preserveWhiteSpace() const;
    // "SelectionLanguage" ("XPath" or "XSLPattern"; both select by XPath) and
    // "SelectionNamespaces" are accepted; other names give E_INVALIDARG.
    HRESULT setProperty(std::string_view name, const Variant& value) const;

    IXMLDOMElementPtr documentElement() const;
    IXMLDOMElementPtr GetdocumentElement() const { return documentElement(); }
    HRESULT get_documentElement(IXMLDOMElementPtr* out) const;
    // Replaces the document element (or sets the first one).
    HRESULT putref_documentElement(const IXMLDOMElementPtr& element) const;

    // Node factories: the nodes belong to this document and are not yet in
    // the tree. Invalid names throw _com_error(E_INVALIDARG).
    IXMLDOMElementPtr createElement(std::string_view tagName) const;
    IXMLDOMAttributePtr createAttribute(std::string_view name) const;
    IXMLDOMTextPtr createTextNode(std::string_view data) const;
    IXMLDOMCDATASectionPtr createCDATASection(std::string_view data) const;
    IXMLDOMCommentPtr createComment(std::string_view data) const;
    IXMLDOMProcessingInstructionPtr createProcessingInstruction(std::string_view target,
                                                                std::string_view data) const;
    // NODE_ELEMENT, NODE_ATTRIBUTE, NODE_TEXT, NODE_CDATA_SECTION, NODE_COMMENT,
    // NODE_PROCESSING_INSTRUCTION; the namespace is not used.
    IXMLDOMNodePtr createNode(int type, std::string_view name, std::string_view namespaceURI = {}) const;

    IXMLDOMNodeListPtr getElementsByTagName(std::string_view name) const;
};

using IXMLDOMDocument2Ptr = IXMLDOMDocumentPtr;
using IXMLDOMDocument3Ptr = IXMLDOMDocumentPtr;

// A new empty document (never null).
IXMLDOMDocumentPtr CreateDOMDocument();

// A list of nodes (a snapshot): length, item by index, nextNode iteration and
// range-for.
class IXMLDOMNodeListPtr {
public:
    IXMLDOMNodeListPtr() = default;
    IXMLDOMNodeListPtr(std::nullptr_t) {}
    IXMLDOMNodeListPtr& operator=(std::nullptr_t) { list_.reset(); return *this; }
    const IXMLDOMNodeListPtr* operator->() const { return this; }
    explicit operator bool() const { return list_ != nullptr; }
    bool operator!() const { return !list_; }
    friend bool operator==(const IXMLDOMNodeListPtr& a, std::nullptr_t) { return !a.list_; }
    friend bool operator!=(const IXMLDOMNodeListPtr& a, std::nullptr_t) { return a.list_ != nullptr; }
    void Release() { list_.reset(); }

    long length() const;
    long Getlength() const { return length(); }
    HRESULT get_length(long* out) const;
    // Null when `index` is out of range.
    IXMLDOMNodePtr item(long index) const;
    IXMLDOMNodePtr Getitem(long index) const { return item(index); }
    HRESULT get_item(long index, IXMLDOMNodePtr* out) const;  // S_FALSE out of range
    // The next node of the list's own cursor, null after the last.
    IXMLDOMNodePtr nextNode() const;
    HRESULT reset() const;

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = IXMLDOMNodePtr;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = IXMLDOMNodePtr;
        iterator(const IXMLDOMNodeListPtr* list, long i) : list_(list), i_(i) {}
        IXMLDOMNodePtr operator*() const { return list_->item(i_); }
        iterator& operator++() { ++i_; return *this; }
        iterator operator++(int) { iterator t = *this; ++i_; return t; }
        bool operator==(const iterator& o) const { return i_ == o.i_; }
        bool operator!=(const iterator& o) const { return i_ != o.i_; }
    private:
        const IXMLDOMNodeListPtr* list_;
        long i_;
    };
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, list_ ? length() : 0); }

private:
    friend struct detail::Access;
    std::shared_ptr<detail::NodeList> list_;
    void check() const;
};

// The attributes of an element, in document order (live: reflects changes).
class IXMLDOMNamedNodeMapPtr {
public:
    IXMLDOMNamedNodeMapPtr() = default;
    IXMLDOMNamedNodeMapPtr(std::nullptr_t) {}
    IXMLDOMNamedNodeMapPtr& operator=(std::nullptr_t) { owner_ = nullptr; return *this; }
    const IXMLDOMNamedNodeMapPtr* operator->() const { return this; }
    explicit operator bool() const { return owner_ != nullptr; }
    bool operator!() const { return owner_ == nullptr; }
    friend bool operator==(const IXMLDOMNamedNodeMapPtr& a, std::nullptr_t) { return a.owner_ == nullptr; }
    friend bool operator!=(const IXMLDOMNamedNodeMapPtr& a, std::nullptr_t) { return a.owner_ != nullptr; }
    void Release() { owner_ = nullptr; }

    long length() const;
    long Getlength() const { return length(); }
    HRESULT get_length(long* out) const;
    IXMLDOMNodePtr item(long index) const;  // an attribute node; null out of range
    IXMLDOMNodePtr Getitem(long index) const { return item(index); }
    IXMLDOMNodePtr getNamedItem(std::string_view name) const;
    IXMLDOMNodePtr setNamedItem(const IXMLDOMNodePtr& attr) const;  // as setAttributeNode
    IXMLDOMNodePtr removeNamedItem(std::string_view name) const;    // the removed attribute, or null

private:
    friend struct detail::Access;
    IXMLDOMElementPtr owner_;
    void check() const;
};

// Escapes text for XML content and attribute values: & < > " ' become
// &amp; &lt; &gt; &quot; &apos; (the ampersand first), tab, line feed and
// carriage return the references &#9; &#10; &#13; (an attribute value reads
// them as themselves only so); other control characters, which no XML
// document can hold, are left out.
std::string XmlEscape(std::string_view text);

// UTF-8 XML text as bytes in `codePage` (CP_UTF8 keeps it as it is), the
// encoder of `save`: characters the code page lacks become character
// references ("&#x8BC1;") in text and attribute values. Where XML allows no
// reference (names, comments, CDATA, processing instructions), and for invalid
// UTF-8, it fails: false, `bytes` empty, `error` says which character.
bool EncodeXmlText(std::string_view utf8, UINT codePage, std::string& bytes, std::string* error = nullptr);
// The same, giving the bytes ("" when the text cannot be written).
std::string EncodeWithCharRefs(std::string_view utf8, UINT codePage);

} // namespace msxml

// Code written against MSXML's type library names its namespace MSXML2.
namespace MSXML2 = msxml;
