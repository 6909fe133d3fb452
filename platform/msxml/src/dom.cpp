// The DOM surface over pugixml.
#include "internal.h"

#include "win32/encoding.h"
#include "win32/files.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <unordered_map>

namespace msxml {

using namespace detail;

namespace detail {

namespace {
// The leading space keeps this from being a legal XML name, so parsed markup cannot contain such
// an element and an XPath name test cannot ask for it. The code recognises the holder by its node
// handle, not by this string.
constexpr const char* kOrphanageName = " detached";
}

// The holder is created on first need by appending it to the document, so the visible top-level
// nodes come before it at that moment. Insert keeps that order afterwards by placing new top-level
// nodes in front of it. IsHiddenTopLevel depends on this: position after the holder is what marks
// a top-level node as detached.
pugi::xml_node Tree::Orphanage() {
    if (!orphanage) {
        orphanage = doc.append_child(pugi::node_element);
        orphanage.set_name(kOrphanageName);
    }
    return orphanage;
}

// Climbs from the node to its ancestor directly below the document and asks whether that one is
// hidden. For a text inside a removed element the climb goes text, element, orphanage, and the
// answer is true. The document node has no parent, so the loop runs out and gives false, as do a
// null node and a tree without an orphanage.
bool Tree::IsDetached(pugi::xml_node n) const {
    if (!orphanage || !n)
        return false;
    pugi::xml_node root = doc;
    while (n) {
        pugi::xml_node p = n.parent();
        if (p == root)
            return IsHiddenTopLevel(n);
        n = p;
    }
    return false;
}

// Hidden means the orphanage itself or a sibling after it. With children declaration, root,
// orphanage, doctype, the last two are hidden and the first two are visible. The walk starts at
// the orphanage, so its cost grows with the number of detached declarations and doctypes, not with
// the size of the document.
bool Tree::IsHiddenTopLevel(pugi::xml_node n) const {
    if (!orphanage || !n || n.parent() != doc)
        return false;
    for (pugi::xml_node h = orphanage; h; h = h.next_sibling())
        if (h == n)
            return true;
    return false;
}

pugi::xml_node Tree::HolderFor(pugi::xml_node n) {
    // The orphanage is fetched before the type is looked at, even when the document node is
    // returned. pugixml accepts declarations and doctypes only directly below a document, so these
    // are appended there, and they count as hidden only if the orphanage already stands in front
    // of them.
    pugi::xml_node o = Orphanage();
    return n.type() == pugi::node_declaration || n.type() == pugi::node_doctype ? pugi::xml_node(doc) : o;
}

// Turns a stored handle into live pugixml objects. A document handle is followed through its
// DocObject, so after another load it sees the new tree. A node handle names its own tree and goes
// on working on that one, even when the document has moved to a different tree.
Resolved Resolve(const NodeRef& ref) {
    Resolved r;
    if (ref.doc) {
        r.tree = ref.doc->tree;
        r.node = r.tree->doc;
        return r;
    }
    r.tree = ref.tree;
    r.node = pugi::xml_node(static_cast<pugi::xml_node_struct*>(ref.node));
    // For an attribute handle, r.node is the element that carries it, or the orphanage for a free
    // attribute. Code that gets a Resolved must therefore test isAttr before it looks at the node
    // type, or it would treat the attribute as its element. A handle whose attribute is not found
    // keeps r.attr null and stale set.
    if (ref.attr) {
        r.isAttr = true;
        // Compare addresses only: the attribute may have been removed.
        r.stale = true;
        for (pugi::xml_attribute a = r.node.first_attribute(); a; a = a.next_attribute()) {
            if (a.internal_object() == ref.attr) {
                r.attr = a;
                r.stale = false;
                break;
            }
        }
    }
    return r;
}

NodeRef MakeRef(const std::shared_ptr<Tree>& tree, pugi::xml_node node, pugi::xml_attribute attr) {
    NodeRef ref;
    // A null node becomes an empty handle. The navigation methods rely on this: they pass on
    // whatever pugixml found, and a missing parent, child or sibling comes out as a null pointer
    // without a test of their own.
    if (!node)
        return ref;
    // A document node is represented by its DocObject, not by a raw node, so that comparing two
    // document handles compares the objects and the document's settings stay reachable. The tree's
    // owner link is weak and can have expired, which is why it is locked and checked here.
    if (node.type() == pugi::node_document && !attr) {
        std::shared_ptr<DocObject> owner = tree->owner.lock();
        if (!owner || owner->tree != tree) {
            // The document object went away (or loaded another tree): this
            // tree gets a document object of its own.
            owner = std::make_shared<DocObject>();
            owner->tree = tree;
            tree->owner = owner;
        }
        ref.doc = owner;
        return ref;
    }
    ref.tree = tree;
    ref.node = node.internal_object();
    ref.attr = attr ? attr.internal_object() : nullptr;
    return ref;
}

IXMLDOMNodePtr MakeNode(const std::shared_ptr<Tree>& tree, pugi::xml_node node, pugi::xml_attribute attr) {
    return Access::Make(MakeRef(tree, node, attr));
}

} // namespace detail

namespace {

[[noreturn]] void Throw(HRESULT hr, const std::string& message = std::string()) {
    throw _com_error(hr, message);
}

[[noreturn]] void ThrowNull() { Throw(E_POINTER, "Method called through a null XML DOM pointer"); }

std::string Str(std::string_view s) { return std::string(s); }

// Maps pugixml types to DOM types. The attribute test comes first because r.node is then the
// carrying element. An XML declaration is reported as a processing instruction, so code that must
// tell the two apart has to look at the pugixml type. A null node falls to NODE_INVALID.
DOMNodeType TypeOf(const Resolved& r) {
    if (r.isAttr)
        return NODE_ATTRIBUTE;
    switch (r.node.type()) {
    case pugi::node_document: return NODE_DOCUMENT;
    case pugi::node_element: return NODE_ELEMENT;
    case pugi::node_pcdata: return NODE_TEXT;
    case pugi::node_cdata: return NODE_CDATA_SECTION;
    case pugi::node_comment: return NODE_COMMENT;
    case pugi::node_pi:
    case pugi::node_declaration: return NODE_PROCESSING_INSTRUCTION;
    case pugi::node_doctype: return NODE_DOCUMENT_TYPE;
    default: return NODE_INVALID;
    }
}

// A node's view of the tree: the orphanage is no parent, and nodes below the
// document are shown without it.
pugi::xml_node VisibleParent(const Resolved& r) {
    if (r.isAttr)
        return {};
    pugi::xml_node p = r.node.parent();
    // Nodes held by the orphanage and hidden top-level nodes both report no parent, although
    // pugixml has one for them. The sibling methods use this result to decide whether a node has
    // siblings worth showing.
    if (!p || p == r.tree->orphanage || r.tree->IsHiddenTopLevel(r.node))
        return {};
    return p;
}

// Steps over hidden top-level nodes. Going backward from the last child of a document with
// children root, orphanage, doctype, it passes doctype and orphanage and stops at root. Going
// forward it runs off the end, because nothing visible follows the orphanage. Nodes deeper in the
// tree are returned unchanged.
pugi::xml_node SkipOrphanage(const Tree& t, pugi::xml_node n, bool forward) {
    while (n && t.IsHiddenTopLevel(n))
        n = forward ? n.next_sibling() : n.previous_sibling();
    return n;
}

std::shared_ptr<NodeList> NewList(const std::shared_ptr<Tree>& tree) {
    auto l = std::make_shared<NodeList>();
    l->tree = tree;
    return l;
}

// ---- XPath

// Compiled queries, per thread, by expression text.
class QueryCache {
public:
    // Returns a compiled query that the cache goes on owning. The pointer is good until a later
    // Get on the same thread evicts the entry, so use it at once and do not store it. A null
    // return means the text did not compile, with the reason in error; failures are not cached and
    // are compiled again on the next call.
    const pugi::xpath_query* Get(std::string_view expr, std::string& error) {
        std::string key(expr);
        auto it = map_.find(key);
        if (it != map_.end()) {
            // Splicing moves the list node to the front without copying it, so the iterator stored
            // in the map stays valid. This is what makes the order least recently used and not
            // merely oldest.
            order_.splice(order_.begin(), order_, it->second.second);
            return it->second.first.get();
        }
        std::unique_ptr<pugi::xpath_query> q;
        try {
            q = std::make_unique<pugi::xpath_query>(key.c_str());
        } catch (const pugi::xpath_exception& e) {
            error = std::string("Invalid XPath expression '") + key + "': " + e.what();
            return nullptr;
        } catch (const std::exception& e) {
            error = e.what();
            return nullptr;
        }
        // pugixml reports a bad expression by throwing, or, when built without exceptions, through
        // a query that tests false. The catch blocks handle the first way and this test the
        // second.
        if (!*q) {
            error = std::string("Invalid XPath expression '") + key + "': " + q->result().description();
            return nullptr;
        }
        // Makes room before adding: with 256 entries held, the next new expression drops the one
        // unused for longest. The map entry must go first, because its key is read from the list's
        // last element, which pop_back then destroys.
        if (map_.size() >= kCapacity) {
            map_.erase(order_.back());
            order_.pop_back();
        }
        order_.push_front(key);
        // The raw pointer is taken before the unique_ptr is moved into the map; afterwards q is
        // empty and could not supply it.
        const pugi::xpath_query* raw = q.get();
        map_.emplace(key, std::make_pair(std::move(q), order_.begin()));
        return raw;
    }

private:
    static constexpr size_t kCapacity = 256;
    // Expression texts, most recently used first. Each map entry holds an iterator into this list,
    // so the two containers must gain and lose entries together.
    std::list<std::string> order_;
    std::unordered_map<std::string, std::pair<std::unique_ptr<pugi::xpath_query>, std::list<std::string>::iterator>> map_;
};

// One cache for each thread means lookups need no lock, at the price of compiling the same
// expression once per thread.
QueryCache& Queries() {
    thread_local QueryCache cache;
    return cache;
}

// pugixml needs the carrying element beside an attribute to evaluate steps such as the parent axis
// from it, so both are handed over.
pugi::xpath_node ContextOf(const Resolved& r) {
    if (r.isAttr)
        return pugi::xpath_node(r.attr, r.node);
    return pugi::xpath_node(r.node);
}

bool Hidden(const Tree& t, const pugi::xpath_node& n) {
    if (!t.orphanage)
        return false;
    // For an attribute result node() is null, so the carrying element decides. Attributes created
    // but not yet set sit on the orphanage itself and are recognised as hidden in this way.
    return t.IsDetached(n.attribute() ? n.parent() : n.node());
}

// Selects from `r`; results below the orphanage are left out unless the
// context itself is detached.
HRESULT Select(const Resolved& r, std::string_view xpath, bool single, std::shared_ptr<NodeList>& out,
               std::string& error) {
    // Invalid expression text is reported before the context is looked at, so a stale attribute
    // context does not hide a syntax error.
    const pugi::xpath_query* q = Queries().Get(xpath, error);
    if (!q)
        return E_INVALIDARG;
    // The list is made before the stale test, so a successful return leaves a usable list in out.
    // Selecting from a removed attribute gives an empty one and S_OK.
    out = NewList(r.tree);
    if (r.stale)
        return S_OK;
    pugi::xpath_node ctx = ContextOf(r);
    // Filtering is needed only when the tree has detached nodes and the query starts from the
    // visible document. If the context is itself detached, its own subtree is what the caller
    // wants, so the results are passed through unfiltered.
    bool filter = r.tree->orphanage && !Hidden(*r.tree, ctx);
    try {
        // An expression such as count(//item) yields a number and is refused here, since the
        // callers deal in nodes. The text is valid XPath, so this is a separate error from the one
        // for text that does not compile.
        if (q->return_type() != pugi::xpath_type_node_set) {
            error = "XPath expression '" + Str(xpath) + "' does not select nodes";
            return E_INVALIDARG;
        }
        if (single) {
            // The first match in document order. Detached nodes come after
            // every node of the document in that order, so when the first
            // match is detached, all are.
            pugi::xpath_node n = q->evaluate_node(ctx);
            if (n && !(filter && Hidden(*r.tree, n)))
                out->items.emplace_back(n.attribute() ? n.parent().internal_object() : n.node().internal_object(),
                                        n.attribute() ? n.attribute().internal_object() : nullptr);
            return S_OK;
        }
        pugi::xpath_node_set set = q->evaluate_node_set(ctx);
        // pugixml may return a node set in an order that suits the evaluation. Sorting gives
        // document order, which callers see through item and nextNode.
        set.sort();
        out->items.reserve(set.size());
        for (const pugi::xpath_node& n : set) {
            if (filter && Hidden(*r.tree, n))
                continue;
            // Results are kept as a pair of raw pointers. For an attribute the first is the
            // carrying element and the second the attribute; for other nodes the second is null.
            // ItemOf builds handles from the same layout.
            out->items.emplace_back(n.attribute() ? n.parent().internal_object() : n.node().internal_object(),
                                    n.attribute() ? n.attribute().internal_object() : nullptr);
        }
    } catch (const std::exception& e) {
        error = std::string("XPath evaluation failed: ") + e.what();
        return E_FAIL;
    }
    return S_OK;
}

// Handles are built when an item is asked for, not when the list is filled. The list holds a share
// of the tree, so the document behind its raw pointers stays allocated even after the document
// object has loaded something else.
IXMLDOMNodePtr ItemOf(const NodeList& l, size_t i) {
    const auto& [n, a] = l.items[i];
    return MakeNode(l.tree, pugi::xml_node(n), pugi::xml_attribute(a));
}

// ---- tree changes

bool IsAncestorOrSelf(pugi::xml_node candidate, pugi::xml_node n) {
    for (; n; n = n.parent())
        if (n == candidate)
            return true;
    return false;
}

// The orphanage is itself an element below the document, so it has to be skipped by handle.
// Without that, a document whose root was removed would report the holder as its document element.
pugi::xml_node DocumentElementOf(const Tree& t) {
    for (pugi::xml_node c = t.doc.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && c != t.orphanage)
            return c;
    return {};
}

// Moves `n` (of tree `t`) out of the document: below the orphanage, or after
// it for the nodes that can only be top-level nodes.
void Detach(Tree& t, pugi::xml_node n) {
    // A node deeper inside a detached subtree is detached too, but still has a parent that must
    // let go of it. So the early return applies only to nodes already at their holding place; a
    // child removed from a detached element is still moved up to the orphanage.
    if (t.IsDetached(n) && (n.parent() == t.orphanage || t.IsHiddenTopLevel(n)))
        return;
    // append_move relinks the same node instead of copying it, so handles to it and to its
    // descendants stay valid after removal.
    t.HolderFor(n).append_move(n);
}

// Inserts `child` below `parent` before `ref` (append when `ref` is empty).
HRESULT Insert(Resolved parent, const IXMLDOMNodePtr& childPtr, const IXMLDOMNodePtr* refPtr,
               IXMLDOMNodePtr* out, std::string& error) {
    // Checks everything that can be refused before it changes either tree, so a refusal leaves
    // both as they were. replaceChild counts on this when it puts the old child back.
    if (parent.isAttr || (parent.node.type() != pugi::node_element && parent.node.type() != pugi::node_document)) {
        error = "This node cannot have children";
        return E_FAIL;
    }
    if (!childPtr) {
        error = "No node to insert";
        return E_INVALIDARG;
    }
    Resolved child = Resolve(Access::Ref(childPtr));
    DOMNodeType ct = TypeOf(child);
    if (ct == NODE_ATTRIBUTE || ct == NODE_DOCUMENT || ct == NODE_INVALID) {
        error = "This kind of node cannot be inserted as a child";
        return E_INVALIDARG;
    }
    Tree& pt = *parent.tree;
    pugi::xml_node ref;
    // A null pointer to the reference and a reference that is an empty handle both mean append. A
    // real reference must be a visible child of this very parent in the same tree; a hidden
    // top-level node has the document as its pugixml parent and would otherwise pass.
    if (refPtr && *refPtr) {
        Resolved rr = Resolve(Access::Ref(*refPtr));
        if (rr.isAttr || rr.tree != parent.tree || rr.node.parent() != parent.node ||
            parent.tree->IsHiddenTopLevel(rr.node)) {
            error = "The reference node is not a child of this node";
            return E_INVALIDARG;
        }
        ref = rr.node;
    }
    // A cycle can arise only inside one tree. A child from another tree is copied, so it cannot
    // contain the parent it is placed under.
    bool sameTree = child.tree == parent.tree;
    if (sameTree && IsAncestorOrSelf(child.node, parent.node)) {
        error = "A node cannot be inserted into itself or its own descendants";
        return E_FAIL;
    }
    if (parent.node.type() == pugi::node_document) {
        if (ct == NODE_TEXT || ct == NODE_CDATA_SECTION) {
            error = "Text is not allowed at the top level of a document";
            return E_FAIL;
        }
        if (ct == NODE_ELEMENT) {
            pugi::xml_node existing = DocumentElementOf(pt);
            // The comparison with child.node lets the document element be moved among the
            // top-level nodes. It does exist already, but it would not become a second one.
            if (existing && existing != child.node) {
                error = "Only one top level element is allowed in an XML document";
                return E_FAIL;
            }
        }
        // A plain append would land behind the orphanage, and the new node would count as hidden.
        // Using the orphanage as the reference turns an append into an insert just in front of it.
        if (!ref && pt.orphanage)
            ref = pt.orphanage;  // keep the orphanage last
        if (child.node.type() == pugi::node_declaration) {
            // The declaration is the document's first node, and there is one.
            pugi::xml_node first;
            for (pugi::xml_node c = parent.node.first_child(); c; c = c.next_sibling()) {
                // When the declaration is being moved within its own document, its present place
                // must not count as the first node or as a second declaration.
                if (sameTree && c == child.node)
                    continue;
                // The first node is recorded before the stop at the orphanage, so in a visibly
                // empty document the orphanage is that first node. There an appended declaration
                // has the orphanage as its reference too, the two agree, and it is accepted. With
                // a root element present, an append gives root against orphanage and is refused.
                // In a document with no nodes both are null and also agree.
                if (!first)
                    first = c;
                if (c == pt.orphanage)
                    break;
                if (c.type() == pugi::node_declaration) {
                    error = "A document has only one XML declaration";
                    return E_FAIL;
                }
            }
            if (ref != first) {
                error = "The XML declaration must be the first node of a document";
                return E_FAIL;
            }
        }
    } else if (ct == NODE_DOCUMENT_TYPE || (child.node.type() == pugi::node_declaration)) {
        error = "This node is allowed only at the top level of a document";
        return E_FAIL;
    }
    // Inserting a node before itself changes nothing and succeeds. replaceChild reaches this case
    // when the new child is already the next sibling of the old one.
    if (ref && ref == child.node) {
        if (out)
            *out = childPtr;
        return S_OK;
    }
    pugi::xml_node placed;
    // Within one tree the node is relinked and existing handles go on pointing at it. Between
    // trees pugixml can only copy, so the caller's original handle keeps naming the node left in
    // the old tree; to work on the inserted node, use the one returned in out.
    if (sameTree) {
        placed = ref ? parent.node.insert_move_before(child.node, ref) : parent.node.append_move(child.node);
        if (!placed) {
            error = "The node could not be moved there";
            return E_FAIL;
        }
        if (out)
            *out = MakeNode(parent.tree, placed);
    } else {
        placed = ref ? parent.node.insert_copy_before(child.node, ref) : parent.node.append_copy(child.node);
        if (!placed) {
            error = "The node could not be copied there";
            return E_FAIL;
        }
        // The node leaves its old place (it is now in this document).
        if (child.node.parent() && child.node.type() != pugi::node_document)
            Detach(*child.tree, child.node);
        if (out)
            *out = MakeNode(parent.tree, placed);
    }
    return S_OK;
}

HRESULT RemoveChildImpl(Resolved parent, const IXMLDOMNodePtr& childPtr, IXMLDOMNodePtr* out,
                        std::string& error) {
    if (!childPtr) {
        error = "No node to remove";
        return E_INVALIDARG;
    }
    Resolved child = Resolve(Access::Ref(childPtr));
    // Hidden top-level nodes have the document as their pugixml parent, so the parent test alone
    // would accept them; the extra test makes removing the same declaration or doctype twice an
    // error the second time.
    if (child.isAttr || child.tree != parent.tree || parent.isAttr || child.node.parent() != parent.node ||
        parent.tree->IsHiddenTopLevel(child.node)) {
        error = "The node to remove is not a child of this node";
        return E_INVALIDARG;
    }
    // Removal moves the node to the detached area instead of destroying it. The handle given back
    // is the caller's own, and the node can be inserted again.
    Detach(*parent.tree, child.node);
    if (out)
        *out = childPtr;
    return S_OK;
}

// The pseudo-attributes of an XML declaration as one text ("version="1.0" ...").
std::string DeclarationData(pugi::xml_node decl) {
    std::string s;
    for (pugi::xml_attribute a = decl.first_attribute(); a; a = a.next_attribute()) {
        if (!s.empty())
            s += ' ';
        SerializeAttribute(a, s);
    }
    return s;
}

// Parses the text of an XML declaration ("version='1.0' encoding='big5'");
// `out`'s first child is then the declaration.
bool ParseDeclaration(std::string_view data, pugi::xml_document& out) {
    // The text is wrapped into a tiny document and left to pugixml. The dummy element is needed
    // because a load without the fragment option fails when there is no document element.
    std::string text = "<?xml " + Str(data) + "?><x/>";
    return out.load_string(text.c_str(), pugi::parse_declaration) &&
           out.first_child().type() == pugi::node_declaration;
}

// Writes `text` as the node's only content.
HRESULT PutText(Resolved r, std::string_view text) {
    // Shared by the text, nodeValue, data and attribute value setters. The views are copied into
    // strings because pugixml takes C strings, which a view need not end like.
    if (r.isAttr) {
        if (r.stale)
            return E_FAIL;
        return r.attr.set_value(Str(text).c_str()) ? S_OK : E_OUTOFMEMORY;
    }
    switch (r.node.type()) {
    case pugi::node_element: {
        pugi::xml_node only = r.node.first_child();
        // An element whose sole child is a text node gets that node's value overwritten, so a
        // handle to the text stays in the document and nothing goes to the orphanage. Empty text
        // does not take this path, because it must leave the element without children.
        if (only && !only.next_sibling() && only.type() == pugi::node_pcdata && !text.empty())
            return only.set_value(Str(text).c_str()) ? S_OK : E_OUTOFMEMORY;
        // The old children are detached, not deleted, so handles that callers hold to them still
        // work. Each pass moves the first child away, which makes the next one first.
        while (pugi::xml_node c = r.node.first_child())
            Detach(*r.tree, c);
        if (!text.empty()) {
            pugi::xml_node t = r.node.append_child(pugi::node_pcdata);
            if (!t || !t.set_value(Str(text).c_str()))
                return E_OUTOFMEMORY;
        }
        return S_OK;
    }
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi:
        return r.node.set_value(Str(text).c_str()) ? S_OK : E_OUTOFMEMORY;
    case pugi::node_declaration: {
        pugi::xml_document parsed;
        // The new text is parsed into a scratch document before the old pseudo-attributes are
        // touched, so rejected text leaves the declaration unchanged.
        if (!ParseDeclaration(text, parsed))
            return E_INVALIDARG;
        while (r.node.first_attribute())
            r.node.remove_attribute(r.node.first_attribute());
        for (pugi::xml_attribute a = parsed.first_child().first_attribute(); a; a = a.next_attribute())
            r.node.append_copy(a);
        return S_OK;
    }
    default:
        return E_FAIL;
    }
}

// ---- loading

constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute |
                                   pugi::parse_eol | pugi::parse_declaration | pugi::parse_pi |
                                   pugi::parse_comments | pugi::parse_doctype | pugi::parse_fragment;

void LocateError(std::string_view text, size_t offset, ParseErrorData& e) {
    if (offset > text.size())
        offset = text.size();
    size_t lineStart = 0;
    long line = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    // Counts characters, not bytes, by leaving out UTF-8 continuation bytes, whose top two bits
    // are 10. An e with acute accent takes two bytes and counts once.
    auto chars = [](std::string_view s) {
        long n = 0;
        for (char c : s)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                ++n;
        return n;
    };
    e.line = line;
    e.linepos = chars(text.substr(lineStart, offset - lineStart)) + 1;
    e.filepos = chars(text.substr(0, offset));
    // The quoted source line ends before its line feed, or at the end of the text for the last
    // line. A carriage return in front of the line feed is cut off as well.
    size_t lineEnd = text.find('\n', lineStart);
    std::string_view src = text.substr(lineStart, lineEnd == std::string_view::npos ? std::string_view::npos
                                                                                    : lineEnd - lineStart);
    if (!src.empty() && src.back() == '\r')
        src.remove_suffix(1);
    e.srcText.assign(src);
}

// Sets code and reason only; the position comes from LocateError, which needs the text. The
// non-zero code matters beyond the message, because FinishLoad treats a code of zero as success.
void ReasonFor(const pugi::xml_parse_result& res, ParseErrorData& e) {
    switch (res.status) {
    case pugi::status_no_document_element:
        e.code = XML_E_MISSINGROOT;
        e.reason = "XML document must have a top level element.";
        break;
    case pugi::status_end_element_mismatch:
        e.code = XML_E_ENDTAGMISMATCH;
        e.reason = "End tag does not match the start tag.";
        break;
    case pugi::status_unrecognized_tag:
    case pugi::status_bad_start_element:
    case pugi::status_bad_end_element:
        e.code = XML_E_UNCLOSEDTAG;
        e.reason = std::string(res.description()) + ".";
        break;
    case pugi::status_out_of_memory:
        e.code = E_OUTOFMEMORY;
        e.reason = "Not enough memory to load the document.";
        break;
    default:
        e.code = XML_E_SYNTAX;
        e.reason = std::string(res.description()) + ".";
        break;
    }
    e.reason += "\r\n";
}

// Whether a text of the tree holds only characters a document may hold:
// valid UTF-8 (nothing past U+10FFFF, no surrogates) and no control character
// but tab, line feed and carriage return.
bool IsDocumentText(std::string_view s) {
    return IsValidUtf8(s) && std::none_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && u != '\t' && u != '\n' && u != '\r';
    });
}

// The first node (document order) whose name, value or attributes hold a
// character no document may: pugixml takes control characters and decodes
// character references without asking whether they name a character.
pugi::xml_node FirstBadText(const pugi::xml_node& root) {
    // A pre-order walk without recursion, so a deeply nested document does not use up the stack.
    for (pugi::xml_node n = root.first_child(); n;) {
        bool good = IsDocumentText(n.name()) && IsDocumentText(n.value());
        for (pugi::xml_attribute a = n.first_attribute(); good && a; a = a.next_attribute())
            good = IsDocumentText(a.name()) && IsDocumentText(a.value());
        if (!good)
            return n;
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        // With no child to enter, the walk climbs until it finds a node with a next sibling.
        // Stopping at root keeps it from leaving the subtree, and the test that follows ends the
        // search there.
        while (n && !n.next_sibling() && n != root)
            n = n.parent();
        if (!n || n == root)
            break;
        n = n.next_sibling();
    }
    return pugi::xml_node();
}

// Parses UTF-8 text into a new tree; on failure fills `e`.
std::shared_ptr<Tree> ParseUtf8(std::string_view text, bool preserveWhiteSpace, ParseErrorData& e) {
    auto tree = std::make_shared<Tree>();
    unsigned options = kParseOptions | (preserveWhiteSpace ? pugi::parse_ws_pcdata : 0u);
    // The encoding is fixed to UTF-8 so that pugixml does not work one out from the bytes; callers
    // have already converted or checked the text. load_buffer keeps a private copy, so the
    // caller's text need not outlive the call, and the offsets used below are still offsets into
    // that text.
    pugi::xml_parse_result res = tree->doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!res) {
        ReasonFor(res, e);
        LocateError(text, static_cast<size_t>(res.offset), e);
        return nullptr;
    }
    // Well-formedness checks pugixml leaves to the caller: one document
    // element, no text at the top level.
    int elements = 0;
    // The fragment option in kParseOptions makes pugixml accept several roots, no root and
    // top-level text, so that this function can report each with its own code and position.
    for (pugi::xml_node c = tree->doc.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) {
            if (++elements == 2) {
                e.code = XML_E_MULTIPLEROOTS;
                e.reason = "Only one top level element is allowed in an XML document.\r\n";
                // For an element offset_debug gives the place of its name, one past the opening
                // bracket, hence the step back. In "<a/><b/>" the name b is at 5 and the reported
                // offset is 4. A negative result means the place is unknown and is taken as 0.
                size_t off = static_cast<size_t>(c.offset_debug() >= 0 ? c.offset_debug() : 0);
                LocateError(text, off > 0 ? off - 1 : 0, e);
                return nullptr;
            }
        } else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            std::string_view v = c.value();
            if (v.find_first_not_of(" \t\r\n") != std::string_view::npos) {
                e.code = XML_E_SYNTAX;
                e.reason = "Invalid at the top level of the document.\r\n";
                size_t off = static_cast<size_t>(c.offset_debug() >= 0 ? c.offset_debug() : 0);
                LocateError(text, off, e);
                return nullptr;
            }
            // Whitespace kept by preserveWhiteSpace at the top level is dropped.
        }
    }
    if (elements == 0) {
        e.code = XML_E_MISSINGROOT;
        e.reason = "XML document must have a top level element.\r\n";
        LocateError(text, text.size(), e);
        return nullptr;
    }
    // The position reported is that of the node holding the bad character, not of the character
    // itself.
    if (pugi::xml_node bad = FirstBadText(tree->doc)) {
        e.code = XML_E_INVALIDCHAR;
        e.reason = "An invalid character was found in text content.\r\n";
        LocateError(text, static_cast<size_t>(bad.offset_debug() >= 0 ? bad.offset_debug() : 0), e);
        return nullptr;
    }
    // Only white space can be left at the top level by now, since other text has failed above. It
    // is removed so that a loaded tree obeys the same rule as Insert, which allows no text there.
    // The next sibling is read first because remove_child destroys the current node.
    for (pugi::xml_node c = tree->doc.first_child(); c;) {
        pugi::xml_node next = c.next_sibling();
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            tree->doc.remove_child(c);
        c = next;
    }
    return tree;
}

// Installs the outcome of a load into the document object.
VARIANT_BOOL FinishLoad(const std::shared_ptr<DocObject>& self, std::shared_ptr<Tree> tree, ParseErrorData err,
                        std::string url) {
    // The common end of load, loadXML and loadBytes. A null tree together with a filled err means
    // failure; either way the document ends up with a tree, so later calls need not test for a
    // missing one.
    DocObject& d = *self;
    err.url = url;
    d.url = std::move(url);
    // The old tree is not torn down if handles still share it. Its owner link is cleared, so
    // asking one of its nodes for ownerDocument makes a separate document object instead of
    // returning this one, which now holds other content.
    std::shared_ptr<Tree> old = std::move(d.tree);
    if (old)
        old->owner.reset();
    if (!tree) {
        // A failed load leaves the document empty.
        tree = std::make_shared<Tree>();
    }
    d.tree = std::move(tree);
    d.tree->owner = self;
    // The result must be read before err is moved into the new error object. A new object is made
    // for each load; the previous one is not overwritten.
    bool ok = err.code == 0;
    d.error = std::make_shared<ParseErrorData>(std::move(err));
    return ok ? VARIANT_TRUE : VARIANT_FALSE;
}

} // namespace

// ======================================================================= node

void IXMLDOMNodePtr::check() const {
    // A null pointer becomes a _com_error with E_POINTER. This also holds for the methods that
    // return an HRESULT: they throw for a null handle and use return codes for the rest of their
    // argument checks.
    if (ref_.empty())
        ThrowNull();
}

bool operator==(const IXMLDOMNodePtr& a, const IXMLDOMNodePtr& b) {
    // Two empty handles are equal, an empty and a filled one are not. Documents compare by
    // document object, so the handle stays equal to itself across loads. Other nodes must agree in
    // tree, node and attribute; the attribute counts because it shares its node pointer with the
    // element carrying it.
    if (a.ref_.empty() || b.ref_.empty())
        return a.ref_.empty() && b.ref_.empty();
    if (a.ref_.doc || b.ref_.doc)
        return a.ref_.doc == b.ref_.doc;
    return a.ref_.tree == b.ref_.tree && a.ref_.node == b.ref_.node && a.ref_.attr == b.ref_.attr;
}

CString IXMLDOMNodePtr::nodeName() const {
    check();
    Resolved r = Resolve(ref_);
    if (r.isAttr)
        return r.stale ? CString() : CString(r.attr.name());
    switch (r.node.type()) {
    case pugi::node_document: return "#document";
    case pugi::node_element: return r.node.name();
    case pugi::node_pcdata: return "#text";
    case pugi::node_cdata: return "#cdata-section";
    case pugi::node_comment: return "#comment";
    case pugi::node_pi: return r.node.name();
    case pugi::node_declaration: return "xml";
    case pugi::node_doctype: {
        // pugixml keeps everything after the DOCTYPE keyword as one value. The name is the part
        // before white space or the internal subset: from "note [...]" or "note SYSTEM ..." it is
        // "note". If none of these characters occurs, the whole value is the name.
        std::string_view v = r.node.value();
        size_t end = v.find_first_of(" \t\r\n[");
        return CString(v.substr(0, end));
    }
    default: return CString();
    }
}

HRESULT IXMLDOMNodePtr::get_nodeName(CString* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = nodeName();
    return S_OK;
}

DOMNodeType IXMLDOMNodePtr::nodeType() const {
    check();
    return TypeOf(Resolve(ref_));
}

HRESULT IXMLDOMNodePtr::get_nodeType(DOMNodeType* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = nodeType();
    return S_OK;
}

Variant IXMLDOMNodePtr::nodeValue() const {
    check();
    Resolved r = Resolve(ref_);
    // A removed attribute reads as an empty string, not as Null. Null is kept for node kinds that
    // have no value, such as elements and documents.
    if (r.isAttr)
        return r.stale ? Variant(std::string_view()) : Variant(r.attr.value());
    switch (r.node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi:
        return Variant(r.node.value());
    case pugi::node_declaration: {
        std::string s = DeclarationData(r.node);
        return Variant(std::string_view(s));
    }
    default:
        return Variant::Null();
    }
}

HRESULT IXMLDOMNodePtr::put_nodeValue(const Variant& value) const {
    check();
    Resolved r = Resolve(ref_);
    DOMNodeType t = TypeOf(r);
    // Elements are refused here because PutText would accept them and replace their content; that
    // is the behaviour of put_text, not of nodeValue.
    if (t == NODE_ELEMENT || t == NODE_DOCUMENT || t == NODE_DOCUMENT_TYPE)
        return E_FAIL;
    return PutText(r, value.ToString().str());
}

void IXMLDOMNodePtr::PutnodeValue(const Variant& value) const {
    HRESULT hr = put_nodeValue(value);
    if (FAILED(hr))
        Throw(hr, "This node has no value to set");
}

CString IXMLDOMNodePtr::text() const {
    check();
    Resolved r = Resolve(ref_);
    if (r.isAttr)
        return r.stale ? CString() : CString(r.attr.value());
    std::string s;
    // For a document only the document element contributes. Going through the document node itself
    // could also reach the detached nodes kept below it.
    if (r.node.type() == pugi::node_document) {
        pugi::xml_node de = DocumentElementOf(*r.tree);
        if (de)
            AppendTextContent(de, s);
    } else {
        AppendTextContent(r.node, s);
    }
    return CString(std::move(s));
}

HRESULT IXMLDOMNodePtr::get_text(CString* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = text();
    return S_OK;
}

HRESULT IXMLDOMNodePtr::put_text(std::string_view value) const {
    check();
    return PutText(Resolve(ref_), value);
}

void IXMLDOMNodePtr::Puttext(std::string_view value) const {
    HRESULT hr = put_text(value);
    if (FAILED(hr))
        Throw(hr, "The text of this node cannot be set");
}

CString IXMLDOMNodePtr::xml() const {
    check();
    Resolved r = Resolve(ref_);
    std::string s;
    if (r.isAttr) {
        if (!r.stale)
            SerializeAttribute(r.attr, s);
    } else {
        Serialize(*r.tree, r.node, s, SerializeFor::Property);
    }
    return CString(std::move(s));
}

HRESULT IXMLDOMNodePtr::get_xml(CString* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = xml();
    return S_OK;
}

IXMLDOMNodePtr IXMLDOMNodePtr::parentNode() const {
    check();
    Resolved r = Resolve(ref_);
    // Detached nodes and attributes have no visible parent and give a null pointer. A visible
    // top-level node gives the document, for which MakeNode finds the document object.
    return MakeNode(r.tree, VisibleParent(r));
}

HRESULT IXMLDOMNodePtr::get_parentNode(IXMLDOMNodePtr* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = parentNode();
    // The getters for a related node share one convention: E_POINTER for a null out, S_FALSE with
    // a null result when there is no such node, and S_OK otherwise. S_FALSE passes the FAILED
    // test, so callers that use the result must test the code or the pointer.
    return *out ? S_OK : S_FALSE;
}

IXMLDOMNodePtr IXMLDOMNodePtr::firstChild() const {
    check();
    Resolved r = Resolve(ref_);
    // An attribute's Resolved carries its element, so without this test the attribute would show
    // the element's children as its own.
    if (r.isAttr)
        return nullptr;
    return MakeNode(r.tree, SkipOrphanage(*r.tree, r.node.first_child(), true));
}

HRESULT IXMLDOMNodePtr::get_firstChild(IXMLDOMNodePtr* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = firstChild();
    return *out ? S_OK : S_FALSE;
}

IXMLDOMNodePtr IXMLDOMNodePtr::lastChild() const {
    check();
    Resolved r = Resolve(ref_);
    if (r.isAttr)
        return nullptr;
    return MakeNode(r.tree, SkipOrphanage(*r.tree, r.node.last_child(), false));
}

HRESULT IXMLDOMNodePtr::get_lastChild(IXMLDOMNodePtr* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = lastChild();
    return *out ? S_OK : S_FALSE;
}

IXMLDOMNodePtr IXMLDOMNodePtr::previousSibling() const {
    check();
    Resolved r = Resolve(ref_);
    // Detached nodes lie side by side below the orphanage and are siblings to pugixml though
    // unrelated to each other. Requiring a visible parent keeps one from leading to another.
    if (!VisibleParent(r))
        return nullptr;
    return MakeNode(r.tree, SkipOrphanage(*r.tree, r.node.previous_sibling(), false));
}

HRESULT IXMLDOMNodePtr::get_previousSibling(IXMLDOMNodePtr* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = previousSibling();
    return *out ? S_OK : S_FALSE;
}

IXMLDOMNodePtr IXMLDOMNodePtr::nextSibling() const {
    check();
    Resolved r = Resolve(ref_);
    if (!VisibleParent(r))
        return nullptr;
    return MakeNode(r.tree, SkipOrphanage(*r.tree, r.node.next_sibling(), true));
}

HRESULT IXMLDOMNodePtr::get_nextSibling(IXMLDOMNodePtr* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = nextSibling();
    return *out ? S_OK : S_FALSE;
}

IXMLDOMNodeListPtr IXMLDOMNodePtr::childNodes() const {
    check();
    Resolved r = Resolve(ref_);
    // The list is a snapshot: children added later do not appear in it.
    auto list = NewList(r.tree);
    if (!r.isAttr)
        for (pugi::xml_node c = r.node.first_child(); c; c = c.next_sibling())
            if (!r.tree->IsHiddenTopLevel(c))
                list->items.emplace_back(c.internal_object(), nullptr);
    return Access::MakeList(std::move(list));
}

IXMLDOMNodeListPtr IXMLDOMNodePtr::GetchildNodes() const { return childNodes(); }

HRESULT IXMLDOMNodePtr::get_childNodes(IXMLDOMNodeListPtr* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = childNodes();
    return S_OK;
}

IXMLDOMNamedNodeMapPtr IXMLDOMNodePtr::attributes() const {
    check();
    // The conversion yields a null pointer for anything but an element, which gives the null map.
    // The map keeps the element's handle and looks the attributes up at each call, so it follows
    // later changes.
    IXMLDOMElementPtr el(*this);
    if (!el)
        return nullptr;
    return Access::MakeMap(el);
}

IXMLDOMNamedNodeMapPtr IXMLDOMNodePtr::Getattributes() const { return attributes(); }

HRESULT IXMLDOMNodePtr::get_attributes(IXMLDOMNamedNodeMapPtr* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = attributes();
    return *out ? S_OK : S_FALSE;
}

IXMLDOMDocumentPtr IXMLDOMNodePtr::ownerDocument() const {
    check();
    if (ref_.doc)
        return nullptr;  // a document has no owner document
    Resolved r = Resolve(ref_);
    // Detached nodes still belong to a tree and so have an owner document. If the original
    // document object is gone or holds another tree, MakeRef supplies a new object for this one.
    return IXMLDOMDocumentPtr(MakeNode(r.tree, r.tree->doc));
}

IXMLDOMDocumentPtr IXMLDOMNodePtr::GetownerDocument() const { return ownerDocument(); }

HRESULT IXMLDOMNodePtr::get_ownerDocument(IXMLDOMDocumentPtr* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = ownerDocument();
    return *out ? S_OK : S_FALSE;
}

VARIANT_BOOL IXMLDOMNodePtr::hasChildNodes() const {
    return firstChild() ? VARIANT_TRUE : VARIANT_FALSE;
}

IXMLDOMNodePtr IXMLDOMNodePtr::selectSingleNode(std::string_view xpath) const {
    check();
    std::shared_ptr<NodeList> list;
    std::string error;
    HRESULT hr = Select(Resolve(ref_), xpath, true, list, error);
    if (FAILED(hr))
        Throw(hr, error);
    // No match gives a null pointer, while a bad expression throws with the text from Select. The
    // HRESULT form below returns S_FALSE and the failure code for these two cases and does not
    // pass the text on.
    return list->items.empty() ? IXMLDOMNodePtr() : ItemOf(*list, 0);
}

HRESULT IXMLDOMNodePtr::selectSingleNode(std::string_view xpath, IXMLDOMNodePtr* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = nullptr;
    std::shared_ptr<NodeList> list;
    std::string error;
    HRESULT hr = Select(Resolve(ref_), xpath, true, list, error);
    if (FAILED(hr))
        return hr;
    if (list->items.empty())
        return S_FALSE;
    *out = ItemOf(*list, 0);
    return S_OK;
}

IXMLDOMNodeListPtr IXMLDOMNodePtr::selectNodes(std::string_view xpath) const {
    check();
    std::shared_ptr<NodeList> list;
    std::string error;
    HRESULT hr = Select(Resolve(ref_), xpath, false, list, error);
    if (FAILED(hr))
        Throw(hr, error);
    return Access::MakeList(std::move(list));
}

HRESULT IXMLDOMNodePtr::selectNodes(std::string_view xpath, IXMLDOMNodeListPtr* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = nullptr;
    std::shared_ptr<NodeList> list;
    std::string error;
    HRESULT hr = Select(Resolve(ref_), xpath, false, list, error);
    if (FAILED(hr))
        return hr;
    *out = Access::MakeList(std::move(list));
    return S_OK;
}

IXMLDOMNodePtr IXMLDOMNodePtr::appendChild(const IXMLDOMNodePtr& newChild) const {
    IXMLDOMNodePtr out;
    check();
    std::string error;
    // The throwing forms pass the text filled in by Insert to the exception. The HRESULT forms
    // discard it and pass the caller's out straight through, which may be null if the inserted
    // node is not needed.
    HRESULT hr = Insert(Resolve(ref_), newChild, nullptr, &out, error);
    if (FAILED(hr))
        Throw(hr, error);
    return out;
}

HRESULT IXMLDOMNodePtr::appendChild(const IXMLDOMNodePtr& newChild, IXMLDOMNodePtr* out) const {
    check();
    std::string error;
    return Insert(Resolve(ref_), newChild, nullptr, out, error);
}

IXMLDOMNodePtr IXMLDOMNodePtr::insertBefore(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& refChild) const {
    IXMLDOMNodePtr out;
    check();
    std::string error;
    // An empty refChild is allowed and makes this an append, since Insert tests the handle behind
    // the pointer.
    HRESULT hr = Insert(Resolve(ref_), newChild, &refChild, &out, error);
    if (FAILED(hr))
        Throw(hr, error);
    return out;
}

HRESULT IXMLDOMNodePtr::insertBefore(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& refChild,
                                     IXMLDOMNodePtr* out) const {
    check();
    std::string error;
    return Insert(Resolve(ref_), newChild, &refChild, out, error);
}

IXMLDOMNodePtr IXMLDOMNodePtr::removeChild(const IXMLDOMNodePtr& child) const {
    IXMLDOMNodePtr out;
    check();
    std::string error;
    HRESULT hr = RemoveChildImpl(Resolve(ref_), child, &out, error);
    if (FAILED(hr))
        Throw(hr, error);
    return out;
}

HRESULT IXMLDOMNodePtr::removeChild(const IXMLDOMNodePtr& child, IXMLDOMNodePtr* out) const {
    check();
    std::string error;
    return RemoveChildImpl(Resolve(ref_), child, out, error);
}

HRESULT IXMLDOMNodePtr::replaceChild(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& oldChild,
                                     IXMLDOMNodePtr* out) const {
    check();
    std::string error;
    Resolved parent = Resolve(ref_);
    if (!oldChild || !newChild)
        return E_INVALIDARG;
    Resolved old = Resolve(Access::Ref(oldChild));
    // Insert cannot make this test, because it sees the new child and the following sibling but
    // not the old child.
    if (old.isAttr || old.tree != parent.tree || old.node.parent() != parent.node || parent.isAttr)
        return E_INVALIDARG;
    if (newChild == oldChild) {
        if (out)
            *out = oldChild;
        return S_OK;
    }
    // A document element replaced by another element: detach the old one
    // first so that the one-element rule holds.
    pugi::xml_node next = old.node.next_sibling();
    // The next sibling is read above, before this move, because afterwards the old node's
    // neighbours are those in the detached area.
    Detach(*parent.tree, old.node);
    // If the old child was the last visible top-level node, the next one is the orphanage, which
    // callers must not use as a reference; an empty handle makes Insert append instead. When
    // newChild is that next sibling, as in replacing a by b in [a, b], Insert finds reference and
    // child equal, leaves b in place, and the result is [b].
    IXMLDOMNodePtr nextPtr = next && next != parent.tree->orphanage ? MakeNode(parent.tree, next) : IXMLDOMNodePtr();
    HRESULT hr = Insert(parent, newChild, &nextPtr, nullptr, error);
    // Insert can still refuse, for example a text at the top level of a document. The old node is
    // then moved back: before its former sibling, before the orphanage so that it stays visible at
    // the top level, or to the end of its parent.
    if (FAILED(hr)) {
        // Put the old child back where it was.
        if (next && next != parent.tree->orphanage)
            parent.node.insert_move_before(old.node, next);
        else if (parent.tree->orphanage && parent.node == parent.tree->doc)
            parent.node.insert_move_before(old.node, parent.tree->orphanage);
        else
            parent.node.append_move(old.node);
        return hr;
    }
    if (out)
        *out = oldChild;
    return S_OK;
}

IXMLDOMNodePtr IXMLDOMNodePtr::replaceChild(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& oldChild) const {
    IXMLDOMNodePtr out;
    HRESULT hr = replaceChild(newChild, oldChild, &out);
    if (FAILED(hr))
        Throw(hr, "The child could not be replaced");
    return out;
}

IXMLDOMNodePtr IXMLDOMNodePtr::cloneNode(bool deep) const {
    check();
    Resolved r = Resolve(ref_);
    if (r.isAttr) {
        if (r.stale)
            return nullptr;
        // A free attribute needs an element to live on, and the orphanage serves as one.
        // append_attribute does not look for an existing name, so several free attributes of the
        // same name can exist there, each with its own handle.
        pugi::xml_attribute a = r.tree->Orphanage().append_attribute(r.attr.name());
        a.set_value(r.attr.value());
        return MakeNode(r.tree, r.tree->orphanage, a);
    }
    if (r.node.type() == pugi::node_document) {
        auto d = std::make_shared<DocObject>();
        d->tree = std::make_shared<Tree>();
        // The owner link lets nodes of the copy find this document object again. The copy receives
        // nodes only; settings such as preserveWhiteSpace start from the defaults of a new
        // DocObject. A shallow clone is an empty document.
        d->tree->owner = d;
        if (deep)
            for (pugi::xml_node c = r.node.first_child(); c; c = c.next_sibling())
                if (!r.tree->IsHiddenTopLevel(c))
                    d->tree->doc.append_copy(c);
        NodeRef ref;
        ref.doc = d;
        return Access::Make(std::move(ref));
    }
    pugi::xml_node holder = r.tree->HolderFor(r.node);
    pugi::xml_node copy;
    // The shallow form differs only for elements, where it copies the name and attributes but no
    // children. Other kinds are copied as a whole. The copy goes to the detached area of the same
    // tree, so inserting it into that document later is a move.
    if (deep || r.node.type() != pugi::node_element) {
        copy = holder.append_copy(r.node);
    } else {
        copy = holder.append_child(pugi::node_element);
        copy.set_name(r.node.name());
        for (pugi::xml_attribute a = r.node.first_attribute(); a; a = a.next_attribute())
            copy.append_copy(a);
    }
    if (!copy)
        Throw(E_OUTOFMEMORY);
    return MakeNode(r.tree, copy);
}

// ==================================================================== element

IXMLDOMElementPtr::IXMLDOMElementPtr(const IXMLDOMNodePtr& node) {
    if (!node)
        return;
    Resolved r = Resolve(Access::Ref(node));
    // A node that is not an element leaves the pointer empty instead of throwing, so callers
    // convert first and then test. The attribute check is needed because the resolved node of an
    // attribute is an element.
    if (!r.isAttr && r.node.type() == pugi::node_element)
        ref_ = Access::Ref(node);
}

CString IXMLDOMElementPtr::tagName() const { return nodeName(); }

namespace {

// The node a handle stands for (the document node for the document), read
// straight from the handle: attribute reads need no share of the tree.
pugi::xml_node NodeOf(const NodeRef& ref) {
    if (ref.doc)
        return ref.doc->tree->doc;
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(ref.node));
}

// The attribute of that name (up to a zero character, as a C string would end).
// Short names are made C strings on the stack, so a read allocates nothing.
pugi::xml_attribute FindAttribute(pugi::xml_node node, std::string_view name) {
    char buf[256];
    // The comparison is strict so that the terminating zero fits: names of up to 255 bytes use the
    // buffer, longer ones take the allocating path.
    if (name.size() < sizeof buf) {
        std::memcpy(buf, name.data(), name.size());
        buf[name.size()] = '\0';
        return node.attribute(buf);
    }
    return node.attribute(Str(name).c_str());
}

} // namespace

Variant IXMLDOMElementPtr::getAttribute(std::string_view name) const {
    check();
    pugi::xml_attribute a = FindAttribute(NodeOf(ref_), name);
    // Null marks a missing attribute and stays distinct from a present but empty one, whose value
    // is an empty string. The Variant getter below turns the difference into S_FALSE and S_OK.
    if (!a)
        return Variant::Null();
    return Variant(a.value());
}

HRESULT IXMLDOMElementPtr::getAttribute(std::string_view name, Variant* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = getAttribute(name);
    return out->IsNull() ? S_FALSE : S_OK;
}

HRESULT IXMLDOMElementPtr::getAttribute(std::string_view name, CString* out) const {
    check();
    if (!out)
        return E_POINTER;
    pugi::xml_attribute a = FindAttribute(NodeOf(ref_), name);
    // Unlike the Variant form, this one leaves out untouched when the attribute is missing, so a
    // caller can preset a default.
    if (!a)
        return S_FALSE;
    *out = a.value();
    return S_OK;
}

HRESULT IXMLDOMElementPtr::setAttribute(std::string_view name, const Variant& value) const {
    check();
    if (!IsXmlName(name))
        return E_INVALIDARG;
    Resolved r = Resolve(ref_);
    std::string n = Str(name);
    // An existing attribute is overwritten in place, which keeps its position and the handles to
    // it. A new one is added after the others.
    pugi::xml_attribute a = r.node.attribute(n.c_str());
    if (!a)
        a = r.node.append_attribute(n.c_str());
    if (!a)
        return E_OUTOFMEMORY;
    return a.set_value(value.ToString().GetString()) ? S_OK : E_OUTOFMEMORY;
}

HRESULT IXMLDOMElementPtr::removeAttribute(std::string_view name) const {
    check();
    Resolved r = Resolve(ref_);
    return r.node.remove_attribute(Str(name).c_str()) ? S_OK : S_FALSE;
}

IXMLDOMAttributePtr IXMLDOMElementPtr::getAttributeNode(std::string_view name) const {
    check();
    Resolved r = Resolve(ref_);
    pugi::xml_attribute a = r.node.attribute(Str(name).c_str());
    if (!a)
        return nullptr;
    return IXMLDOMAttributePtr(MakeNode(r.tree, r.node, a));
}

IXMLDOMAttributePtr IXMLDOMElementPtr::setAttributeNode(const IXMLDOMAttributePtr& attr) const {
    check();
    if (!attr)
        Throw(E_INVALIDARG, "No attribute to set");
    CString name = attr.name();
    // A handle whose attribute was removed has an empty name and is turned away here.
    if (name.IsEmpty())
        Throw(E_INVALIDARG, "The attribute node is empty");
    Resolved r = Resolve(ref_);
    Resolved ar = Resolve(Access::Ref(attr));
    // The attribute is already on this element; setting it would copy its own value onto it and
    // report it as replaced.
    if (ar.tree == r.tree && ar.node == r.node)
        return nullptr;  // already this element's
    // The given attribute is not moved: its name and value are written to this element and the
    // handle passed in keeps its own place. If id="1" is replaced by id="2", the caller gets a
    // free attribute id="1". That copy must be made before setAttribute, which overwrites the old
    // value in place.
    IXMLDOMAttributePtr old = getAttributeNode(name.str());
    IXMLDOMAttributePtr previous;
    if (old) {
        // Hand back a detached copy of the replaced attribute.
        pugi::xml_attribute copy = r.tree->Orphanage().append_attribute(name.GetString());
        copy.set_value(old.value().ToString().GetString());
        previous = IXMLDOMAttributePtr(MakeNode(r.tree, r.tree->orphanage, copy));
    }
    setAttribute(name.str(), attr.value());
    return previous;
}

IXMLDOMNodeListPtr IXMLDOMElementPtr::getElementsByTagName(std::string_view name) const {
    check();
    Resolved r = Resolve(ref_);
    auto list = NewList(r.tree);
    bool all = name == "*";
    // pugixml names are C strings, and comparing against a string avoids converting the view for
    // every element visited.
    std::string n = Str(name);
    // Pre-order walk of the descendants.
    pugi::xml_node cur = r.node.first_child();
    while (cur) {
        if (cur.type() == pugi::node_element && cur != r.tree->orphanage && (all || n == cur.name()))
            list->items.emplace_back(cur.internal_object(), nullptr);
        if (cur.first_child() && cur != r.tree->orphanage) {
            cur = cur.first_child();
            continue;
        }
        // Climbs out of finished branches until a node has a next sibling. Reaching the starting
        // element ends the walk, so elements outside it are not listed; the starting element
        // itself is not listed either.
        while (cur && cur != r.node && !cur.next_sibling())
            cur = cur.parent();
        if (!cur || cur == r.node)
            break;
        cur = cur.next_sibling();
    }
    return Access::MakeList(std::move(list));
}

// ================================================================== attribute

IXMLDOMAttributePtr::IXMLDOMAttributePtr(const IXMLDOMNodePtr& node) {
    // Only the handle's attribute field is tested, so a pointer to an attribute already removed
    // still converts. Its reads then give empty values, and put_value returns E_FAIL.
    if (node && Access::Ref(node).attr)
        ref_ = Access::Ref(node);
}

CString IXMLDOMAttributePtr::name() const { return nodeName(); }

Variant IXMLDOMAttributePtr::value() const { return nodeValue(); }

HRESULT IXMLDOMAttributePtr::get_value(Variant* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = value();
    return S_OK;
}

HRESULT IXMLDOMAttributePtr::put_value(const Variant& v) const {
    check();
    return PutText(Resolve(ref_), v.ToString().str());
}

void IXMLDOMAttributePtr::Putvalue(const Variant& v) const {
    HRESULT hr = put_value(v);
    if (FAILED(hr))
        Throw(hr, "The attribute was removed from its element");
}

// ============================================================ character data

namespace {
// One bit for each kind, so a pointer type can state the kinds it takes as a mask. A text pointer
// uses 1 | 2 = 3: a CDATA section has bit 2, and 2 & 3 is not zero, so it is accepted, while a
// comment has bit 4 and 4 & 3 is 0.
constexpr int kText = 1, kCData = 2, kComment = 4, kPI = 8;

// Zero matches no mask, so attributes, elements and documents are refused by every character data
// pointer.
int KindBit(const Resolved& r) {
    if (r.isAttr)
        return 0;
    switch (r.node.type()) {
    case pugi::node_pcdata: return kText;
    case pugi::node_cdata: return kCData;
    case pugi::node_comment: return kComment;
    case pugi::node_pi:
    case pugi::node_declaration: return kPI;
    default: return 0;
    }
}
} // namespace

IXMLDOMCharacterDataPtr::IXMLDOMCharacterDataPtr(const IXMLDOMNodePtr& node, int kinds) {
    // A node of another kind leaves the pointer empty, to be tested by the caller. The concrete
    // pointer types below differ only in the mask they pass.
    if (node && (KindBit(Resolve(Access::Ref(node))) & kinds))
        ref_ = Access::Ref(node);
}

IXMLDOMCharacterDataPtr::IXMLDOMCharacterDataPtr(const IXMLDOMNodePtr& node)
    : IXMLDOMCharacterDataPtr(node, kText | kCData | kComment | kPI) {}

namespace {
std::string CharacterData(const Resolved& r) {
    // pugixml stores a declaration as attributes and has no value for it, so its data is put
    // together from them. PutText does the reverse when the data is written.
    if (!r.isAttr && r.node.type() == pugi::node_declaration)
        return DeclarationData(r.node);
    return r.node.value();
}
} // namespace

CString IXMLDOMCharacterDataPtr::data() const {
    check();
    return CString(CharacterData(Resolve(ref_)));
}

HRESULT IXMLDOMCharacterDataPtr::put_data(std::string_view d) const {
    check();
    return PutText(Resolve(ref_), d);
}

void IXMLDOMCharacterDataPtr::Putdata(std::string_view d) const {
    HRESULT hr = put_data(d);
    if (FAILED(hr))
        Throw(hr);
}

long IXMLDOMCharacterDataPtr::length() const {
    check();
    return static_cast<long>(CharacterData(Resolve(ref_)).size());
}

IXMLDOMTextPtr::IXMLDOMTextPtr(const IXMLDOMNodePtr& node) : IXMLDOMCharacterDataPtr(node, kText | kCData) {}
IXMLDOMCDATASectionPtr::IXMLDOMCDATASectionPtr(const IXMLDOMNodePtr& node) : IXMLDOMCharacterDataPtr(node, kCData) {}
IXMLDOMCommentPtr::IXMLDOMCommentPtr(const IXMLDOMNodePtr& node) : IXMLDOMCharacterDataPtr(node, kComment) {}
IXMLDOMProcessingInstructionPtr::IXMLDOMProcessingInstructionPtr(const IXMLDOMNodePtr& node)
    : IXMLDOMCharacterDataPtr(node, kPI) {}

// ================================================================ parse error

void IXMLDOMParseErrorPtr::check() const {
    if (!data_)
        ThrowNull();
}

HRESULT IXMLDOMParseErrorPtr::errorCode() const { check(); return data_->code; }
CString IXMLDOMParseErrorPtr::reason() const { check(); return CString(data_->reason); }
long IXMLDOMParseErrorPtr::line() const { check(); return data_->line; }
long IXMLDOMParseErrorPtr::linepos() const { check(); return data_->linepos; }
long IXMLDOMParseErrorPtr::filepos() const { check(); return data_->filepos; }
CString IXMLDOMParseErrorPtr::srcText() const { check(); return CString(data_->srcText); }
CString IXMLDOMParseErrorPtr::url() const { check(); return CString(data_->url); }

HRESULT IXMLDOMParseErrorPtr::get_errorCode(long* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = data_->code;
    return S_OK;
}
HRESULT IXMLDOMParseErrorPtr::get_reason(CString* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = CString(data_->reason);
    // S_FALSE tells that there was no error; out has been set all the same.
    return data_->code ? S_OK : S_FALSE;
}
HRESULT IXMLDOMParseErrorPtr::get_line(long* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = data_->line;
    return S_OK;
}
HRESULT IXMLDOMParseErrorPtr::get_linepos(long* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = data_->linepos;
    return S_OK;
}

// =================================================================== document

namespace {

// Needs a handle with its document object set, so callers run check() first. The document
// pointer's constructor and CreateInstance put no other kind of handle into ref_.
DocObject& DocOf(const NodeRef& ref) { return *ref.doc; }

bool KnownClass(const char* id) {
    // A null or empty id stands for the default class. The other ids are compared without regard
    // to case and lead to the same implementation; the version in the name makes no difference.
    if (!id || !*id)
        return true;
    static const char* const kIds[] = {
        "{F6D90F11-9C73-11D3-B32E-00C04F990BB4}",  // DOMDocument30
        "{F5078F32-C551-11D3-89B9-0000F81FE221}",  // DOMDocument26
        "{2933BF90-7B36-11D2-B20E-00C04F983E60}",  // DOMDocument
        "{F6D90F12-9C73-11D3-B32E-00C04F990BB4}",  // FreeThreadedDOMDocument30
        "Msxml2.DOMDocument.3.0", "Msxml2.DOMDocument", "Msxml2.DOMDocument.6.0",
        "Microsoft.XMLDOM", "Microsoft.FreeThreadedXMLDOM", "Msxml2.FreeThreadedDOMDocument.3.0",
    };
    CString s(id);
    for (const char* k : kIds)
        if (s.CompareNoCase(k) == 0)
            return true;
    return false;
}

} // namespace

IXMLDOMDocumentPtr CreateDOMDocument() {
    IXMLDOMDocumentPtr d;
    d.CreateInstance();
    return d;
}

IXMLDOMDocumentPtr::IXMLDOMDocumentPtr(const IXMLDOMNodePtr& node) {
    // Only a document handle carries a DocObject, so this test alone decides. Other nodes leave
    // the pointer empty.
    if (node && Access::Ref(node).doc)
        ref_ = Access::Ref(node);
}

HRESULT IXMLDOMDocumentPtr::CreateInstance(const char* clsidOrProgId) {
    // Cleared first, so a refused class id leaves an empty pointer and not the previous document.
    ref_ = {};
    if (!KnownClass(clsidOrProgId))
        return REGDB_E_CLASSNOTREG;
    auto d = std::make_shared<DocObject>();
    d->tree = std::make_shared<Tree>();
    // Without this link MakeRef would not recognise the new document as the owner of its tree and
    // would make a second object for it, and parentNode of the root would not equal this pointer.
    d->tree->owner = d;
    ref_.doc = std::move(d);
    return S_OK;
}

HRESULT IXMLDOMDocumentPtr::load(std::string_view path, VARIANT_BOOL* ok) const {
    check();
    DocObject& d = DocOf(ref_);
    ParseErrorData err;
    std::string native = win32::ResolvePath(path);
    std::string bytes;
    std::string readError;
    std::shared_ptr<Tree> tree;
    // An unreadable file, undecodable bytes and malformed XML all leave tree null and go through
    // FinishLoad. The document is then empty and parseError describes the cause; no exception is
    // thrown for them.
    if (!win32::ReadWholeFile(native, bytes, &readError)) {
        err.code = XML_E_NOT_FOUND;
        err.reason = "The system cannot locate the object specified (" + readError + ").\r\n";
    } else {
        std::string utf8;
        if (DecodeXmlBytes(bytes, utf8, err))
            tree = ParseUtf8(utf8, d.preserveWhiteSpace, err);
    }
    // The url recorded is the path as the caller gave it, not the resolved one.
    VARIANT_BOOL r = FinishLoad(ref_.doc, std::move(tree), std::move(err), Str(path));
    if (ok)
        *ok = r;
    // A failed load returns S_FALSE, which the FAILED macro does not catch. Callers have to look
    // at ok or compare with S_OK.
    return r == VARIANT_TRUE ? S_OK : S_FALSE;
}

VARIANT_BOOL IXMLDOMDocumentPtr::load(std::string_view path) const {
    VARIANT_BOOL ok = VARIANT_FALSE;
    load(path, &ok);
    return ok;
}

HRESULT IXMLDOMDocumentPtr::loadXML(std::string_view utf8Text, VARIANT_BOOL* ok) const {
    check();
    DocObject& d = DocOf(ref_);
    ParseErrorData err;
    std::shared_ptr<Tree> tree;
    size_t bad = 0;
    // Checked before parsing because this gives the exact byte at which the text stops being valid
    // UTF-8. The text is taken as UTF-8 whatever encoding its declaration names; loadBytes is the
    // entry for text in another encoding.
    if (!IsValidUtf8(utf8Text, &bad)) {
        err.code = XML_E_INVALIDCHAR;
        err.reason = "An invalid character was found in text content.\r\n";
        LocateError(utf8Text, bad, err);
    } else {
        tree = ParseUtf8(utf8Text, d.preserveWhiteSpace, err);
    }
    VARIANT_BOOL r = FinishLoad(ref_.doc, std::move(tree), std::move(err), std::string());
    if (ok)
        *ok = r;
    return r == VARIANT_TRUE ? S_OK : S_FALSE;
}

VARIANT_BOOL IXMLDOMDocumentPtr::loadXML(std::string_view utf8Text) const {
    VARIANT_BOOL ok = VARIANT_FALSE;
    loadXML(utf8Text, &ok);
    return ok;
}

VARIANT_BOOL IXMLDOMDocumentPtr::loadBytes(std::string_view bytes) const {
    check();
    DocObject& d = DocOf(ref_);
    ParseErrorData err;
    std::shared_ptr<Tree> tree;
    std::string utf8;
    if (DecodeXmlBytes(bytes, utf8, err))
        tree = ParseUtf8(utf8, d.preserveWhiteSpace, err);
    return FinishLoad(ref_.doc, std::move(tree), std::move(err), std::string());
}

IXMLDOMParseErrorPtr IXMLDOMDocumentPtr::parseError() const {
    check();
    return Access::MakeError(DocOf(ref_).error);
}

HRESULT IXMLDOMDocumentPtr::get_parseError(IXMLDOMParseErrorPtr* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = parseError();
    return S_OK;
}

CString IXMLDOMDocumentPtr::url() const {
    check();
    return CString(DocOf(ref_).url);
}

std::string IXMLDOMDocumentPtr::saveToBytes() const {
    std::string bytes;
    saveToBytes(bytes, nullptr);
    return bytes;
}

HRESULT IXMLDOMDocumentPtr::saveToBytes(std::string& bytes, CString* error) const {
    check();
    const Tree& t = *DocOf(ref_).tree;
    std::string utf8;
    Serialize(t, t.doc, utf8, SerializeFor::Save);
    std::string encoding;
    // Detached declarations also lie directly below the document node, so they must be passed
    // over, or one that was removed or never inserted would choose the encoding.
    for (pugi::xml_node c = t.doc.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_declaration && !t.IsHiddenTopLevel(c))
            encoding = c.attribute("encoding").value();
    UINT cp = CodePageFromEncodingName(encoding);
    if (cp == 0 || cp == 1200 || cp == 1201)
        cp = CP_UTF8;  // not writable in that encoding: UTF-8 (declaration kept as written)
    std::string why;
    // Fails when the text cannot be written in the chosen code page; the reason goes to the caller
    // if wanted. The distinct return code lets callers tell this from a failure to write the file.
    if (!detail::EncodeXml(utf8, cp, bytes, why)) {
        if (error)
            *error = CString(why);
        return kSaveNotRepresentable;
    }
    if (error)
        error->Empty();
    return S_OK;
}

HRESULT IXMLDOMDocumentPtr::save(std::string_view path) const {
    check();
    DocObject& d = DocOf(ref_);
    std::string bytes;
    CString why;
    // The document is encoded completely in memory before the file is touched, so a text that
    // cannot be represented leaves an existing file as it was. The reason for either kind of
    // failure is kept for saveError and cleared by the next successful save.
    HRESULT hr = saveToBytes(bytes, &why);
    if (FAILED(hr)) {
        d.saveError = why.GetString();
        return hr;
    }
    std::string native = win32::ResolvePath(path);
    std::string ioError;
    if (!win32::AtomicSave(native, bytes, &ioError)) {
        d.saveError = ioError;
        return E_FAIL;
    }
    d.saveError.clear();
    return S_OK;
}

CString IXMLDOMDocumentPtr::saveError() const {
    check();
    return CString(DocOf(ref_).saveError);
}

HRESULT IXMLDOMDocumentPtr::put_async(VARIANT_BOOL v) const {
    check();
    // The flag is stored and can be read back. Loading here finishes before load returns, whatever
    // its value, so callers need not wait for completion.
    DocOf(ref_).async = v != VARIANT_FALSE;
    return S_OK;
}

VARIANT_BOOL IXMLDOMDocumentPtr::async() const {
    check();
    return DocOf(ref_).async ? VARIANT_TRUE : VARIANT_FALSE;
}

HRESULT IXMLDOMDocumentPtr::put_validateOnParse(VARIANT_BOOL v) const {
    check();
    DocOf(ref_).validateOnParse = v != VARIANT_FALSE;
    return S_OK;
}

HRESULT IXMLDOMDocumentPtr::put_resolveExternals(VARIANT_BOOL v) const {
    check();
    DocOf(ref_).resolveExternals = v != VARIANT_FALSE;
    return S_OK;
}

HRESULT IXMLDOMDocumentPtr::put_preserveWhiteSpace(VARIANT_BOOL v) const {
    check();
    // Read when a load parses its text, so it must be set before loading; the tree already present
    // does not change.
    DocOf(ref_).preserveWhiteSpace = v != VARIANT_FALSE;
    return S_OK;
}

VARIANT_BOOL IXMLDOMDocumentPtr::preserveWhiteSpace() const {
    check();
    return DocOf(ref_).preserveWhiteSpace ? VARIANT_TRUE : VARIANT_FALSE;
}

HRESULT IXMLDOMDocumentPtr::setProperty(std::string_view name, const Variant& value) const {
    check();
    CString n{std::string(name)};
    // Property names and the language value are compared without regard to case, and an unknown
    // name gives E_INVALIDARG.
    if (n.CompareNoCase("SelectionLanguage") == 0) {
        CString v = value.ToString();
        return v.CompareNoCase("XPath") == 0 || v.CompareNoCase("XSLPattern") == 0 ? S_OK : E_INVALIDARG;
    }
    if (n.CompareNoCase("SelectionNamespaces") == 0)
        return S_OK;
    return E_INVALIDARG;
}

IXMLDOMElementPtr IXMLDOMDocumentPtr::documentElement() const {
    check();
    const auto& tree = DocOf(ref_).tree;
    return IXMLDOMElementPtr(MakeNode(tree, DocumentElementOf(*tree)));
}

HRESULT IXMLDOMDocumentPtr::get_documentElement(IXMLDOMElementPtr* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = documentElement();
    return *out ? S_OK : S_FALSE;
}

HRESULT IXMLDOMDocumentPtr::putref_documentElement(const IXMLDOMElementPtr& element) const {
    check();
    if (!element)
        return E_INVALIDARG;
    IXMLDOMElementPtr old = documentElement();
    // An existing root has to be replaced, because Insert refuses a second top-level element.
    // Replacing also keeps the position among comments and processing instructions around it.
    // Passing the current root is a no-op that succeeds.
    if (old)
        return replaceChild(element, old, nullptr);
    return appendChild(element, nullptr);
}

namespace {

IXMLDOMNodePtr CreateDetached(const NodeRef& docRef, pugi::xml_node_type type, std::string_view name,
                              std::string_view value) {
    const auto& tree = docRef.doc->tree;
    // New nodes are made inside the document's own tree, below the orphanage. Inserting one into
    // this document is therefore a move, and the handle returned here then names the node in its
    // final place. A node that is not inserted stays in the detached area.
    pugi::xml_node n = tree->Orphanage().append_child(type);
    if (!n)
        Throw(E_OUTOFMEMORY);
    if (!name.empty())
        n.set_name(Str(name).c_str());
    if (!value.empty())
        n.set_value(Str(value).c_str());
    return MakeNode(tree, n);
}

} // namespace

IXMLDOMElementPtr IXMLDOMDocumentPtr::createElement(std::string_view tagName) const {
    check();
    if (!IsXmlName(tagName))
        Throw(E_INVALIDARG, "Invalid element name '" + Str(tagName) + "'");
    return IXMLDOMElementPtr(CreateDetached(ref_, pugi::node_element, tagName, {}));
}

IXMLDOMAttributePtr IXMLDOMDocumentPtr::createAttribute(std::string_view name) const {
    check();
    if (!IsXmlName(name))
        Throw(E_INVALIDARG, "Invalid attribute name '" + Str(name) + "'");
    const auto& tree = DocOf(ref_).tree;
    // The orphanage carries the attribute until setAttributeNode copies its name and value to an
    // element.
    pugi::xml_attribute a = tree->Orphanage().append_attribute(Str(name).c_str());
    if (!a)
        Throw(E_OUTOFMEMORY);
    return IXMLDOMAttributePtr(MakeNode(tree, tree->orphanage, a));
}

IXMLDOMTextPtr IXMLDOMDocumentPtr::createTextNode(std::string_view data) const {
    check();
    return IXMLDOMTextPtr(CreateDetached(ref_, pugi::node_pcdata, {}, data));
}

IXMLDOMCDATASectionPtr IXMLDOMDocumentPtr::createCDATASection(std::string_view data) const {
    check();
    return IXMLDOMCDATASectionPtr(CreateDetached(ref_, pugi::node_cdata, {}, data));
}

IXMLDOMCommentPtr IXMLDOMDocumentPtr::createComment(std::string_view data) const {
    check();
    return IXMLDOMCommentPtr(CreateDetached(ref_, pugi::node_comment, {}, data));
}

IXMLDOMProcessingInstructionPtr IXMLDOMDocumentPtr::createProcessingInstruction(std::string_view target,
                                                                               std::string_view data) const {
    check();
    if (!IsXmlName(target))
        Throw(E_INVALIDARG, "Invalid processing instruction target '" + Str(target) + "'");
    CString t{std::string(target)};
    // pugixml treats a declaration as a node type of its own with attributes, so the target xml,
    // in whatever case, cannot go through CreateDetached. For version='1.0' the scratch document
    // holds a declaration with one attribute, which is then copied into this tree.
    if (t.CompareNoCase("xml") == 0) {
        // The XML declaration: parse its pseudo-attributes.
        pugi::xml_document scratch;
        if (!ParseDeclaration(data, scratch))
            Throw(E_INVALIDARG, "Invalid XML declaration '" + Str(data) + "'");
        const auto& tree = DocOf(ref_).tree;
        // HolderFor is given the scratch node only to read its type. For a declaration it returns
        // the document node, with the orphanage made first so that the copy lands behind it and
        // stays hidden until inserted.
        pugi::xml_node n = tree->HolderFor(scratch.first_child()).append_copy(scratch.first_child());
        if (!n)
            Throw(E_OUTOFMEMORY);
        return IXMLDOMProcessingInstructionPtr(MakeNode(tree, n));
    }
    return IXMLDOMProcessingInstructionPtr(CreateDetached(ref_, pugi::node_pi, target, data));
}

IXMLDOMNodePtr IXMLDOMDocumentPtr::createNode(int type, std::string_view name, std::string_view) const {
    switch (type) {
    case NODE_ELEMENT: return createElement(name);
    case NODE_ATTRIBUTE: return createAttribute(name);
    // Text, CDATA and comment nodes start empty here and get their content later, for instance
    // through Puttext.
    case NODE_TEXT: return createTextNode({});
    case NODE_CDATA_SECTION: return createCDATASection({});
    case NODE_COMMENT: return createComment({});
    case NODE_PROCESSING_INSTRUCTION: return createProcessingInstruction(name, {});
    default:
        // Tested before the throw, so a null pointer is reported as such and not as an unsupported
        // type. The creating methods above make the same test themselves.
        check();
        Throw(E_INVALIDARG, "This kind of node cannot be created");
    }
}

IXMLDOMNodeListPtr IXMLDOMDocumentPtr::getElementsByTagName(std::string_view name) const {
    check();
    IXMLDOMElementPtr de = documentElement();
    auto list = NewList(DocOf(ref_).tree);
    if (!de)
        return Access::MakeList(std::move(list));
    const auto& tree = DocOf(ref_).tree;
    // The element's own search covers its descendants but not itself, so the document element is
    // tested separately and put first. This keeps the list in document order.
    if (name == "*" || std::string_view(DocumentElementOf(*tree).name()) == name)
        list->items.emplace_back(DocumentElementOf(*tree).internal_object(), nullptr);
    IXMLDOMNodeListPtr rest = de.getElementsByTagName(name);
    for (const auto& item : Access::List(rest)->items)
        list->items.push_back(item);
    return Access::MakeList(std::move(list));
}

// ================================================================= node list

void IXMLDOMNodeListPtr::check() const {
    if (!list_)
        ThrowNull();
}

long IXMLDOMNodeListPtr::length() const {
    check();
    return static_cast<long>(list_->items.size());
}

HRESULT IXMLDOMNodeListPtr::get_length(long* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = length();
    return S_OK;
}

IXMLDOMNodePtr IXMLDOMNodeListPtr::item(long index) const {
    check();
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // one. Out of range gives a null pointer, not an exception.
    if (index < 0 || static_cast<size_t>(index) >= list_->items.size())
        return nullptr;
    return ItemOf(*list_, static_cast<size_t>(index));
}

HRESULT IXMLDOMNodeListPtr::get_item(long index, IXMLDOMNodePtr* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = item(index);
    return *out ? S_OK : S_FALSE;
}

IXMLDOMNodePtr IXMLDOMNodeListPtr::nextNode() const {
    check();
    // The cursor advances only when an item is returned, so at the end further calls keep giving
    // null until reset sets it back to the first item.
    if (list_->cursor < 0 || static_cast<size_t>(list_->cursor) >= list_->items.size())
        return nullptr;
    return ItemOf(*list_, static_cast<size_t>(list_->cursor++));
}

HRESULT IXMLDOMNodeListPtr::reset() const {
    check();
    list_->cursor = 0;
    return S_OK;
}

// ============================================================ named node map

void IXMLDOMNamedNodeMapPtr::check() const {
    if (!owner_)
        ThrowNull();
}

long IXMLDOMNamedNodeMapPtr::length() const {
    check();
    long n = 0;
    // Counted afresh at each call, since the map holds the element and no list of its own.
    for (pugi::xml_attribute a = Resolve(Access::Ref(owner_)).node.first_attribute(); a; a = a.next_attribute())
        ++n;
    return n;
}

HRESULT IXMLDOMNamedNodeMapPtr::get_length(long* out) const {
    check();
    if (!out)
        return E_POINTER;
    *out = length();
    return S_OK;
}

IXMLDOMNodePtr IXMLDOMNamedNodeMapPtr::item(long index) const {
    check();
    if (index < 0)
        return nullptr;
    Resolved r = Resolve(Access::Ref(owner_));
    pugi::xml_attribute a = r.node.first_attribute();
    // Walks from the first attribute for each call, and the loop also ends when the attributes run
    // out. Positions shift when an attribute is removed, so a loop that removes while counting
    // upward would skip some.
    for (long i = 0; a && i < index; ++i)
        a = a.next_attribute();
    if (!a)
        return nullptr;
    return MakeNode(r.tree, r.node, a);
}

IXMLDOMNodePtr IXMLDOMNamedNodeMapPtr::getNamedItem(std::string_view name) const {
    check();
    return owner_.getAttributeNode(name);
}

IXMLDOMNodePtr IXMLDOMNamedNodeMapPtr::setNamedItem(const IXMLDOMNodePtr& attr) const {
    check();
    IXMLDOMAttributePtr a(attr);
    if (!a)
        Throw(E_INVALIDARG, "Only attributes can be set in an attribute map");
    // The replaced attribute that setAttributeNode returns is dropped. What the caller gets is the
    // attribute as it now stands on the element, not the handle passed in, which still names the
    // source.
    owner_.setAttributeNode(a);
    return owner_.getAttributeNode(a.name().str());
}

IXMLDOMNodePtr IXMLDOMNamedNodeMapPtr::removeNamedItem(std::string_view name) const {
    check();
    IXMLDOMAttributePtr old = owner_.getAttributeNode(name);
    if (!old)
        return nullptr;
    Resolved r = Resolve(Access::Ref(owner_));
    // The copy has to be made before the removal, which destroys the original attribute and its
    // value. The caller receives this free copy on the orphanage and can set it on another
    // element.
    pugi::xml_attribute copy = r.tree->Orphanage().append_attribute(Str(name).c_str());
    copy.set_value(old.value().ToString().GetString());
    owner_.removeAttribute(name);
    return MakeNode(r.tree, r.tree->orphanage, copy);
}

// ==================================================================== helpers

bool EncodeXmlText(std::string_view utf8, UINT codePage, std::string& bytes, std::string* error) {
    std::string why;
    bool ok = detail::EncodeXml(utf8, codePage, bytes, why);
    // The reason is written only on failure; after a success the caller's string keeps its old
    // content.
    if (!ok && error)
        *error = why;
    return ok;
}

std::string EncodeWithCharRefs(std::string_view utf8, UINT codePage) {
    std::string bytes;
    EncodeXmlText(utf8, codePage, bytes, nullptr);
    return bytes;
}

std::string XmlEscape(std::string_view text) {
    // Text with nothing to escape, the usual case, is returned after one scan. The test has to
    // cover every character the switch below changes; the comparison with 0x20 takes in tab, line
    // feed and carriage return together with the control characters that are dropped.
    const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
    });
    if (plain)
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    // Works byte by byte, yet leaves multi-byte UTF-8 characters whole, because their bytes are
    // 0x80 and above and match no case. The casts to unsigned matter here: with a signed char
    // those bytes would be negative and taken for control characters. As an example, a<b followed
    // by a line feed becomes a&lt;b&#10;.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '>': out += "&gt;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        // An attribute's value reads white space as blanks: these stay
        // themselves only as references.
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default:
            // No other control character can be in an XML document, neither
            // as itself nor as a reference: the text is left without it
            // rather than making a document that does not read.
            if (static_cast<unsigned char>(c) >= 0x20)
                out += c;
        }
    }
    return out;
}

} // namespace msxml
