#pragma once
// Internals shared by the DOM sources: the tree behind a document, node
// resolution, text decoding and serialisation.
#include "msxml/msxml.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace msxml::detail {

// One parsed (or built) tree. Nodes that are not in the document (created and
// not inserted, removed, replaced) live under `orphanage`, an element kept
// after every node of the document (only hidden top-level nodes follow it)
// and hidden from every view of the document (children, selection,
// serialisation); so in document order every detached node comes after
// every node of the document. Nodes are never freed before the tree,
// so a handle stays valid as long as it keeps the tree.
struct Tree {
    pugi::xml_document doc;
    pugi::xml_node orphanage;
    std::weak_ptr<DocObject> owner;

    pugi::xml_node Orphanage();  // created on first use
    // True when `n` is the orphanage or lies below it, or is a top-level node
    // after it (see HolderFor).
    bool IsDetached(pugi::xml_node n) const;
    // True for the orphanage and the top-level nodes after it: the document's
    // children that no view shows.
    bool IsHiddenTopLevel(pugi::xml_node n) const;
    // Where a detached node like `n` is kept: the orphanage, or for an XML
    // declaration or document type (which can only be top-level nodes) the
    // document itself, after the orphanage.
    pugi::xml_node HolderFor(pugi::xml_node n);
};

struct ParseErrorData {
    HRESULT code = 0;
    std::string reason;
    std::string srcText;
    std::string url;
    long line = 0;
    long linepos = 0;
    long filepos = 0;
};

struct DocObject {
    std::shared_ptr<Tree> tree;
    std::shared_ptr<const ParseErrorData> error = std::make_shared<ParseErrorData>();
    std::string url;
    bool async = true;
    bool validateOnParse = true;
    bool resolveExternals = true;
    bool preserveWhiteSpace = false;
    std::string saveError;   // why the last save failed
};

struct NodeList {
    std::shared_ptr<Tree> tree;
    std::vector<std::pair<pugi::xml_node_struct*, pugi::xml_attribute_struct*>> items;
    long cursor = 0;
};

// A handle resolved to its tree and node.
struct Resolved {
    std::shared_ptr<Tree> tree;
    pugi::xml_node node;       // the node, or the owner element of an attribute
    pugi::xml_attribute attr;  // set for attribute nodes
    bool isAttr = false;
    bool stale = false;        // an attribute that was removed from its element
};

struct Access {
    static const NodeRef& Ref(const IXMLDOMNodePtr& p) { return p.ref_; }
    static NodeRef& Ref(IXMLDOMNodePtr& p) { return p.ref_; }
    static IXMLDOMNodePtr Make(NodeRef ref) {
        IXMLDOMNodePtr p;
        p.ref_ = std::move(ref);
        return p;
    }
    static IXMLDOMNodeListPtr MakeList(std::shared_ptr<NodeList> list) {
        IXMLDOMNodeListPtr p;
        p.list_ = std::move(list);
        return p;
    }
    static const std::shared_ptr<NodeList>& List(const IXMLDOMNodeListPtr& p) { return p.list_; }
    static IXMLDOMParseErrorPtr MakeError(std::shared_ptr<const ParseErrorData> d) {
        IXMLDOMParseErrorPtr p;
        p.data_ = std::move(d);
        return p;
    }
    static const std::shared_ptr<const ParseErrorData>& Error(const IXMLDOMParseErrorPtr& p) { return p.data_; }
    static IXMLDOMNamedNodeMapPtr MakeMap(const IXMLDOMElementPtr& owner) {
        IXMLDOMNamedNodeMapPtr p;
        p.owner_ = owner;
        return p;
    }
    static const IXMLDOMElementPtr& MapOwner(const IXMLDOMNamedNodeMapPtr& p) { return p.owner_; }
};

Resolved Resolve(const NodeRef& ref);
// A handle for a node of `tree` (the document node gets its document object).
NodeRef MakeRef(const std::shared_ptr<Tree>& tree, pugi::xml_node node, pugi::xml_attribute attr = {});
IXMLDOMNodePtr MakeNode(const std::shared_ptr<Tree>& tree, pugi::xml_node node, pugi::xml_attribute attr = {});

// ---- text decoding and encoding (codec.cpp)

// The code page named by an XML encoding name; 0 when unknown. CP_UTF8 for
// UTF-8 and ASCII.
UINT CodePageFromEncodingName(std::string_view name);
// The encoding name declared in a leading "<?xml ...?>", or "".
std::string DeclaredEncoding(std::string_view text);
// Bytes of an XML file or buffer to UTF-8: byte-order marks, then the declared
// encoding, else UTF-8. On failure `error` gets the code and reason.
bool DecodeXmlBytes(std::string_view bytes, std::string& utf8, ParseErrorData& error);
bool IsValidUtf8(std::string_view s, size_t* badOffset = nullptr);
// UTF-8 XML text as bytes in `codePage`: characters the code page lacks become
// character references in text and attribute values; elsewhere (names,
// comments, CDATA, processing instructions), or for invalid UTF-8, false with
// `error` set and `out` empty.
bool EncodeXml(std::string_view utf8, UINT codePage, std::string& out, std::string& error);

// ---- serialisation (serialize.cpp)

enum class SerializeFor { Property, Save };
void Serialize(const Tree& tree, pugi::xml_node node, std::string& out, SerializeFor mode);
void SerializeAttribute(pugi::xml_attribute a, std::string& out);
void AppendEscapedText(std::string_view s, std::string& out);
void AppendEscapedAttr(std::string_view s, std::string& out);
// The text content (text and CDATA of the node and its descendants).
void AppendTextContent(pugi::xml_node node, std::string& out);

bool IsXmlName(std::string_view name);

} // namespace msxml::detail
