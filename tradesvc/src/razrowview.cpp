#include "tshld/razrowview.h"

#include "tshld/razxml.h"

#include "razattrwalk.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

namespace {

constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute |
                                   pugi::parse_eol | pugi::parse_declaration | pugi::parse_pi |
                                   pugi::parse_comments | pugi::parse_doctype | pugi::parse_fragment;

// True when the bytes are valid UTF-8 (no overlong forms, surrogates or
// values past U+10FFFF); runs of ASCII are checked eight bytes at a time.
bool ValidUtf8(const unsigned char* s, size_t n) {
    size_t i = 0;
    while (i < n) {
        if (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, s + i, 8);
            if ((w & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += len;
    }
    return true;
}

pugi::xml_node NodeOf(pugi::xml_node_struct* n) { return pugi::xml_node(n); }

// The XPath of an element by its position among its element siblings
// ("/*[1]/*[3]"), for finding it again in the DOM of the same text.
std::string PositionPath(pugi::xml_node node) {
    std::string path;
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
        int index = 1;
        for (pugi::xml_node s = n.previous_sibling(); s; s = s.previous_sibling())
            if (s.type() == pugi::node_element)
                ++index;
        path.insert(0, "/*[" + std::to_string(index) + "]");
    }
    return path;
}

} // namespace

namespace razattr {

namespace {
// The records read through the offsets agree with the accessors on every
// attribute of a small parse, including an empty value and the last one.
bool LayoutMatches() {
    char text[] = "<r a='1' bc='22' d='' e='x'><s/></r>";
    pugi::xml_document doc;
    if (!doc.load_buffer_inplace(text, sizeof text - 1, pugi::parse_default, pugi::encoding_utf8))
        return false;
    pugi::xml_node r = doc.first_child();
    pugi::xml_attribute_struct* mirrored = Field<pugi::xml_attribute_struct*>(r.internal_object(), kNodeFirstAttr);
    if (Field<pugi::xml_attribute_struct*>(r.first_child().internal_object(), kNodeFirstAttr) != nullptr)
        return false;
    for (pugi::xml_attribute a = r.first_attribute(); a; a = a.next_attribute()) {
        if (mirrored != a.internal_object())
            return false;
        const char* name = Field<const char*>(mirrored, kAttrName);
        const char* value = Field<const char*>(mirrored, kAttrValue);
        if (!name || !value || std::strcmp(name, a.name()) != 0 || std::strcmp(value, a.value()) != 0 ||
            name != a.name() || value != a.value())
            return false;
        mirrored = Field<pugi::xml_attribute_struct*>(mirrored, kAttrNext);
    }
    return mirrored == nullptr;
}
} // namespace

bool Direct() {
    static const bool direct = LayoutMatches();
    return direct;
}

} // namespace razattr

// ---------------------------------------------------------------------------
// RAZRowView

const char* RAZRowView::Name() const { return node_ ? NodeOf(node_).name() : ""; }

const char* RAZRowView::Find(const char* name) const {
    if (!node_ || !name)
        return nullptr;
    const bool direct = razattr::Direct();
    for (pugi::xml_attribute_struct* a = razattr::First(node_, direct); a; a = razattr::Next(a, direct)) {
        const char* n = razattr::Name(a, direct);
        if (n[0] == name[0] && std::strcmp(n, name) == 0)
            return razattr::Value(a, direct);
    }
    return nullptr;
}

CString RAZRowView::Attr(const char* name) const {
    const char* v = Find(name);
    return v ? CString(v) : CString();
}

bool RAZRowView::Get(const char* name, CString& out) const {
    const char* v = Find(name);
    if (!v) {
        out.Empty();
        return false;
    }
    out.str().assign(v);
    return true;
}

const char* RAZRowView::AttrIterator::Name() const {
    return razattr::Name(static_cast<pugi::xml_attribute_struct*>(attr_), razattr::Direct());
}

const char* RAZRowView::AttrIterator::Value() const {
    return razattr::Value(static_cast<pugi::xml_attribute_struct*>(attr_), razattr::Direct());
}

RAZRowView::AttrIterator& RAZRowView::AttrIterator::operator++() {
    attr_ = razattr::Next(static_cast<pugi::xml_attribute_struct*>(attr_), razattr::Direct());
    return *this;
}

RAZRowView::AttrIterator RAZRowView::begin() const {
    return AttrIterator(razattr::First(node_, razattr::Direct()));
}

RAZRowView RAZRowView::Child(const char* name) const {
    if (!node_)
        return RAZRowView();
    for (pugi::xml_node c = NodeOf(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && (!name || std::strcmp(c.name(), name) == 0))
            return RAZRowView(c.internal_object(), answer_);
    return RAZRowView();
}

RAZRowView RAZRowView::Next(const char* name) const {
    if (!node_)
        return RAZRowView();
    for (pugi::xml_node c = NodeOf(node_).next_sibling(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && (!name || std::strcmp(c.name(), name) == 0))
            return RAZRowView(c.internal_object(), answer_);
    return RAZRowView();
}

std::vector<RAZRowView> RAZRowView::Children(const char* name) const {
    std::vector<RAZRowView> out;
    for (RAZRowView c = Child(name); c; c = c.Next(name))
        out.push_back(c);
    return out;
}

MSXML2::IXMLDOMElementPtr RAZRowView::Dom() const {
    if (!node_ || !answer_)
        return nullptr;
    MSXML2::IXMLDOMDocumentPtr doc = answer_->Dom();
    if (doc == nullptr)
        return nullptr;
    try {
        return doc->selectSingleNode(PositionPath(NodeOf(node_)).c_str());
    } catch (const std::exception&) {
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// RAZAnswerText

struct RAZAnswerText::Impl {
    pugi::xml_document doc;
    char* buffer = nullptr;  // the parsed copy, owned by `doc` once parsed
    const char* source = nullptr;
    size_t length = 0;
    pugi::xml_node_struct* root = nullptr;
    mutable MSXML2::IXMLDOMDocumentPtr dom;
    mutable bool domTried = false;
};

RAZAnswerText::RAZAnswerText() : impl_(std::make_unique<Impl>()) {}
RAZAnswerText::~RAZAnswerText() = default;

int RAZAnswerText::Load(const char* text) { return Load(text, text ? std::strlen(text) : 0); }

int RAZAnswerText::Load(const char* text, size_t length) {
    impl_ = std::make_unique<Impl>();
    if (!text || !ValidUtf8(reinterpret_cast<const unsigned char*>(text), length))
        return 0;
    impl_->source = text;
    impl_->length = length;
    // load_buffer_inplace_own takes a buffer of pugixml's allocator and frees
    // it with the document.
    void* buf = pugi::get_memory_allocation_function()(length + 1);
    if (!buf)
        return 0;
    std::memcpy(buf, text, length);
    static_cast<char*>(buf)[length] = 0;
    pugi::xml_parse_result res = impl_->doc.load_buffer_inplace_own(buf, length, kParseOptions, pugi::encoding_utf8);
    if (!res)
        return 0;
    // The checks the parser leaves to its caller: one document element and
    // nothing but whitespace at the top level.
    pugi::xml_node root;
    for (pugi::xml_node c = impl_->doc.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) {
            if (root)
                return 0;
            root = c;
        } else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            std::string_view v = c.value();
            if (v.find_first_not_of(" \t\r\n") != std::string_view::npos)
                return 0;
        }
    }
    if (!root)
        return 0;
    impl_->root = root.internal_object();
    return 1;
}

RAZRowView RAZAnswerText::Root() const { return RAZRowView(impl_->root, impl_->root ? this : nullptr); }

MSXML2::IXMLDOMDocumentPtr RAZAnswerText::Dom() const {
    if (!impl_->root || !impl_->source)
        return nullptr;
    if (!impl_->domTried) {
        impl_->domTried = true;
        std::string text(impl_->source, impl_->length);
        MSXML2::IXMLDOMDocumentPtr doc;
        if (LoadXmlText(text.c_str(), doc))
            impl_->dom = doc;
    }
    return impl_->dom;
}

RAZRowView RAZResultData(const RAZRowView& any) {
    RAZRowView root = any.Answer() ? any.Answer()->Root() : any;
    if (root.IsNull() || std::strcmp(root.Name(), "Result") != 0)
        return RAZRowView();
    return root.Child("Data");
}
