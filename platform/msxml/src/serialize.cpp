// XML text of nodes, as MSXML writes it: no added indentation, attributes in
// double quotes, empty elements as "<a/>", top-level nodes each followed by CR LF.
#include "internal.h"

namespace msxml::detail {

// Escapes element text so that a parser gives back the same characters. CR must be a character
// reference because XML parsers turn a literal CR or CR LF into LF. Escaping '>' also keeps "]]>"
// out of text, where XML forbids it. Quotes stay as they are, so this form does not fit attribute
// values.
void AppendEscapedText(std::string_view s, std::string& out) {
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#xD;"; break;
        default: out += c;
        }
    }
}

// Escapes for a value in double quotes: '"' would end it, and tab, LF or CR written literally
// would come back as blanks after a parser's attribute normalisation. '>' needs no escape here.
void AppendEscapedAttr(std::string_view s, std::string& out) {
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        case '\t': out += "&#x9;"; break;
        case '\n': out += "&#xA;"; break;
        case '\r': out += "&#xD;"; break;
        default: out += c;
        }
    }
}

// Writes no leading space; callers put the separator in front.
void SerializeAttribute(pugi::xml_attribute a, std::string& out) {
    out += a.name();
    out += "=\"";
    AppendEscapedAttr(a.value(), out);
    out += '"';
}

// Comments and processing instructions give their text only when asked for directly. Inside an
// element the child filter passes them over, so an element holding "x", a comment "y" and a child
// element with "z" gives "xz".
void AppendTextContent(pugi::xml_node node, std::string& out) {
    switch (node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
        out += node.value();
        return;
    case pugi::node_element:
    case pugi::node_document:
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata || c.type() == pugi::node_element)
                AppendTextContent(c, out);
        return;
    case pugi::node_comment:
    case pugi::node_pi:
        out += node.value();
        return;
    default:
        return;
    }
}

namespace {

void SerializeDeclaration(pugi::xml_node decl, std::string& out, SerializeFor mode) {
    out += "<?xml";
    for (pugi::xml_attribute a = decl.first_attribute(); a; a = a.next_attribute()) {
        // Property text leaves out the encoding attribute and keeps the others in their order;
        // Save writes it with the rest.
        if (mode == SerializeFor::Property && std::string_view(a.name()) == "encoding")
            continue;
        out += ' ';
        SerializeAttribute(a, out);
    }
    out += "?>";
}

void SerializeNode(pugi::xml_node node, std::string& out, SerializeFor mode) {
    switch (node.type()) {
    case pugi::node_element: {
        // Iterative over the subtree to keep deep documents off the stack.
        pugi::xml_node cur = node;
        // Each pass opens `cur`, which is `node` or an element below it. For an element holding
        // "x", an empty element b and "y": the start tag and "x" are written, b becomes `cur` and
        // is closed at once, then the climb writes "y" and the outer end tag.
        for (;;) {
            out += '<';
            out += cur.name();
            for (pugi::xml_attribute a = cur.first_attribute(); a; a = a.next_attribute()) {
                out += ' ';
                SerializeAttribute(a, out);
            }
            pugi::xml_node child = cur.first_child();
            if (child) {
                out += '>';
                // Write leading non-element children, descend into the first element.
                while (child && child.type() != pugi::node_element) {
                    // The recursion is one level deep at most, since only non-element children
                    // reach it.
                    SerializeNode(child, out, mode);
                    child = child.next_sibling();
                }
                if (child) {
                    cur = child;
                    continue;
                }
                out += "</";
                out += cur.name();
                out += '>';
            } else {
                out += "/>";
            }
            // Climb: close finished elements and move to the next sibling element.
            for (;;) {
                // On entry `cur` is already closed. This test must come before the sibling step,
                // or the siblings of `node` itself would be written too.
                if (cur == node)
                    return;
                pugi::xml_node next = cur.next_sibling();
                while (next && next.type() != pugi::node_element) {
                    SerializeNode(next, out, mode);
                    next = next.next_sibling();
                }
                if (next) {
                    cur = next;
                    break;
                }
                cur = cur.parent();
                out += "</";
                out += cur.name();
                out += '>';
            }
        }
    }
    case pugi::node_pcdata:
        AppendEscapedText(node.value(), out);
        return;
    case pugi::node_cdata: {
        std::string_view v = node.value();
        out += "<![CDATA[";
        size_t p;
        // A CDATA section cannot contain "]]>", so the value is split between "]]" and ">". With
        // "a]]>b" the first section holds "a]]" and the next one ">b", which read back as the same
        // text.
        while ((p = v.find("]]>")) != std::string_view::npos) {
            out.append(v.substr(0, p + 2));
            out += "]]><![CDATA[";
            v.remove_prefix(p + 2);
        }
        out.append(v);
        out += "]]>";
        return;
    }
    case pugi::node_comment:
        out += "<!--";
        out += node.value();
        out += "-->";
        return;
    case pugi::node_pi:
        out += "<?";
        out += node.name();
        if (*node.value()) {
            out += ' ';
            out += node.value();
        }
        out += "?>";
        return;
    case pugi::node_declaration:
        SerializeDeclaration(node, out, mode);
        return;
    case pugi::node_doctype:
        out += "<!DOCTYPE ";
        out += node.value();
        out += '>';
        return;
    default:
        return;
    }
}

} // namespace

// Appends to `out` without clearing it. Only the children of a document node get CR LF after them;
// any other node is written bare.
void Serialize(const Tree& tree, pugi::xml_node node, std::string& out, SerializeFor mode) {
    if (node.type() == pugi::node_document) {
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (tree.IsHiddenTopLevel(c))
                continue;
            SerializeNode(c, out, mode);
            out += "\r\n";
        }
        return;
    }
    SerializeNode(node, out, mode);
}

// Checks bytes, not decoded characters: every byte from 0x80 up passes, so UTF-8 letters are
// accepted without looking up their class. "a:b" and "_x-1" pass; "1a", "-a" and an empty name do
// not.
bool IsXmlName(std::string_view name) {
    if (name.empty())
        return false;
    auto start = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
    };
    auto rest = [&](unsigned char c) {
        return start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    };
    // The cast matters where char is signed: a UTF-8 byte would be negative and fail the 0x80
    // test.
    if (!start(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name.substr(1))
        if (!rest(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace msxml::detail
