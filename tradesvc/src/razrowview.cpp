#include "tshld/razrowview.h"

#include "tshld/razxml.h"

#include "razpull.h"
#include "razsame.h"

#include <atomic>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <exception>
#include <string>

namespace {

// Copies the bytes to `out` and returns true when they are valid UTF-8 (no
// overlong forms, surrogates or values past U+10FFFF) without a NUL byte,
// which the parse refuses; one pass, runs of ASCII 64, 16 or eight bytes at
// a time. On false `out` holds part of the text.
bool CopyValidUtf8(const unsigned char* s, size_t n, unsigned char* out) {
    constexpr std::uint64_t kLow = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
    size_t i = 0;
#if defined(__SSE2__)
    size_t mixedTo = 0;  // a 64-byte run from below here held a byte of another kind
#endif
    while (i < n) {
#if defined(__SSE2__)
        // sixty-four bytes a step, tried again only past a run that failed
        if (i >= mixedTo && i + 64 <= n) {
            const auto* in = reinterpret_cast<const __m128i*>(s + i);
            const __m128i v0 = _mm_loadu_si128(in), v1 = _mm_loadu_si128(in + 1), v2 = _mm_loadu_si128(in + 2),
                          v3 = _mm_loadu_si128(in + 3);
            const __m128i high = _mm_or_si128(_mm_or_si128(v0, v1), _mm_or_si128(v2, v3));
            const __m128i low = _mm_min_epu8(_mm_min_epu8(v0, v1), _mm_min_epu8(v2, v3));
            if ((_mm_movemask_epi8(high) | _mm_movemask_epi8(_mm_cmpeq_epi8(low, _mm_setzero_si128()))) == 0) {
                auto* o = reinterpret_cast<__m128i*>(out + i);
                _mm_storeu_si128(o, v0);
                _mm_storeu_si128(o + 1, v1);
                _mm_storeu_si128(o + 2, v2);
                _mm_storeu_si128(o + 3, v3);
                i += 64;
                continue;
            }
            mixedTo = i + 64;
        }
        // sixteen bytes a step: no high bit and no byte of 0; else the ASCII
        // bytes before the first other one are copied with them (the bytes
        // after it are written again as they are read), and that byte is read
        // on its own below
        bool sixteen = false;
        if (i + 16 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const unsigned other = static_cast<unsigned>(_mm_movemask_epi8(v) |
                                                         _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
            if (other == 0) {
                i += 16;
                continue;
            }
            i += static_cast<size_t>(__builtin_ctz(other));
            sixteen = true;
        }
#else
        constexpr bool sixteen = false;
#endif
        if (!sixteen && i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, s + i, 8);
            // ASCII only, and no byte of 0 (its high bit set in w - kLow but not in w)
            if (((w | ((w - kLow) & ~w)) & kHigh) == 0) {
                std::memcpy(out + i, &w, 8);
                i += 8;
                continue;
            }
        }
        unsigned char c = s[i];
        if (c < 0x80) {
            if (c == 0)
                return false;
            out[i++] = c;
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
        for (size_t k = 0; k < len; ++k)
            out[i + k] = s[i + k];
        i += len;
    }
    return true;
}

// The XPath of an element by its position among its element siblings
// ("/*[1]/*[3]"), for finding it again in the DOM of the same text.
std::string PositionPath(const RAZAnswerText& answer, const RAZAnswerElement* node) {
    std::string path;
    while (node) {
        const RAZAnswerElement* parent = answer.Element(node->parent);
        int index = 1;
        if (parent) {
            for (const RAZAnswerElement* s = answer.Element(parent->firstChild); s && s != node;
                 s = answer.Element(s->nextSibling))
                ++index;
        }
        path.insert(0, "/*[" + std::to_string(index) + "]");
        node = parent;
    }
    return path;
}

// Whether two element names are the same (in line: the names looked for are
// a few bytes long, and rows are walked by name one after the other).
inline bool SameName(const char* a, const char* b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

} // namespace


// ---------------------------------------------------------------------------
// RAZRowView

const char* RAZRowView::Find(const char* name) const {
    if (!node_ || !name)
        return nullptr;
    const size_t length = std::strlen(name);
    const char* text = node_->text;
    for (const RAZAnswerAttr *a = node_->attrs, *e = a + node_->attrCount; a != e; ++a)
        if (a->nameLength == length && razsame::SameBytes(text + a->nameAt, name, length))
            return text + a->valueAt;
    return nullptr;
}

const char* RAZRowView::Find(const char* name, RAZFindHint& hint) const {
    if (!node_ || !name)
        return nullptr;
    const std::uint64_t parse = answer_ ? answer_->Parse() : 0;
    if (parse && node_->shape && hint.parse == parse && hint.shape == node_->shape)
        return hint.index >= 0 ? node_->text + node_->attrs[hint.index].valueAt : nullptr;
    const size_t length = std::strlen(name);
    std::int32_t index = -1;
    for (std::uint32_t k = 0; k < node_->attrCount; ++k) {
        const RAZAnswerAttr& a = node_->attrs[k];
        if (a.nameLength == length && razsame::SameBytes(node_->text + a.nameAt, name, length)) {
            index = static_cast<std::int32_t>(k);
            break;
        }
    }
    hint = RAZFindHint{parse, node_->shape, index};
    return index >= 0 ? node_->text + node_->attrs[index].valueAt : nullptr;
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

RAZRowView RAZRowView::Child(const char* name) const {
    if (!node_)
        return RAZRowView();
    for (const RAZAnswerElement* c = answer_->Element(node_->firstChild); c; c = answer_->Element(c->nextSibling))
        if (!name || SameName(c->name, name))
            return RAZRowView(c, answer_);
    return RAZRowView();
}

RAZRowView RAZRowView::Next(const char* name) const {
    if (!node_)
        return RAZRowView();
    for (const RAZAnswerElement* c = answer_->Element(node_->nextSibling); c; c = answer_->Element(c->nextSibling))
        if (!name || SameName(c->name, name))
            return RAZRowView(c, answer_);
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
        return doc->selectSingleNode(PositionPath(*answer_, node_).c_str());
    } catch (const std::exception&) {
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// RAZAnswerText

struct RAZAnswerText::Impl {
    std::unique_ptr<char[]> buffer;  // the parsed copy
    const char* source = nullptr;
    size_t length = 0;
    std::vector<RAZAnswerElement> elements;  // in document order; the first is the root
    std::vector<RAZAnswerAttr> attrs;
    mutable MSXML2::IXMLDOMDocumentPtr dom;
    mutable bool domTried = false;
    std::uint64_t parse = 0;
};

namespace {
std::atomic<std::uint64_t> g_parses{0};
}

RAZAnswerText::RAZAnswerText() : impl_(std::make_unique<Impl>()) {}
RAZAnswerText::~RAZAnswerText() = default;

int RAZAnswerText::Load(const char* text) { return Load(text, text ? std::strlen(text) : 0); }

int RAZAnswerText::Load(const char* text, size_t length) {
    impl_ = std::make_unique<Impl>();
    // The attributes keep offsets into the copy: 32 bits reach any text under 4 GiB.
    if (!text || length > UINT32_MAX)
        return 0;
    Impl& m = *impl_;
    m.buffer.reset(new char[length + 1]);
    // The copy is checked as it is made: valid UTF-8, no NUL byte.
    if (!CopyValidUtf8(reinterpret_cast<const unsigned char*>(text), length,
                       reinterpret_cast<unsigned char*>(m.buffer.get()))) {
        impl_ = std::make_unique<Impl>();
        return 0;
    }
    m.buffer[length] = 0;

    razpull::PullParser parser(m.buffer.get(), length, razpull::PullParser::kNoNul);
    parser.KeepAttributes(true);
    // An attribute takes at least 5 bytes of text (` a=""`) and is seldom
    // under 8; an element (a row) seldom under 64. Reserving by that spares
    // the copies of growing; room never touched costs no memory.
    parser.ReserveAttributes(length / 8 + 16);
    m.elements.reserve(length / 64 + 4);
    struct Open {
        std::int32_t index;
        std::int32_t lastChild;
    };
    std::vector<Open> open;
    // Per depth, the last element begun there (-1 for none): the one a new
    // element's attribute names are compared with for its shape.
    std::vector<std::int32_t> lastAtDepth;
    std::uint32_t shapes = 0;
    for (;;) {
        razpull::Event e = parser.Next();
        if (e == razpull::Event::Start) {
            const auto index = static_cast<std::int32_t>(m.elements.size());
            const std::int32_t parent = open.empty() ? -1 : open.back().index;
            const size_t first = parser.FirstAttribute();
            const auto count = static_cast<std::uint32_t>(parser.Attributes().size() - first);
            const size_t depth = open.size();
            if (depth == lastAtDepth.size())
                lastAtDepth.push_back(-1);
            std::uint32_t shape = 0;
            const char* name = parser.Name().data();
            if (const std::int32_t before = lastAtDepth[depth]; before >= 0) {
                const RAZAnswerElement& b = m.elements[static_cast<size_t>(before)];
                if (parser.SameNamesAsLast())
                    shape = b.shape;
                // An element named as the one before it at its depth shares
                // that one's name text: the rows of a block then compare
                // their names against one text in the cache, not each its own.
                const std::string_view n = parser.Name();
                if (std::memcmp(b.name, n.data(), n.size()) == 0 && b.name[n.size()] == 0)
                    name = b.name;
            }
            if (!shape)
                shape = ++shapes;
            lastAtDepth[depth] = index;
            m.elements.push_back(RAZAnswerElement{name, nullptr, m.buffer.get(), count,
                                                  static_cast<std::uint32_t>(first), parent, -1, -1, shape});
            if (!open.empty()) {
                Open& o = open.back();
                if (o.lastChild >= 0)
                    m.elements[static_cast<size_t>(o.lastChild)].nextSibling = index;
                else
                    m.elements[static_cast<size_t>(o.index)].firstChild = index;
                o.lastChild = index;
            }
            open.push_back(Open{index, -1});
        } else if (e == razpull::Event::End) {
            open.pop_back();
        } else if (e == razpull::Event::Done) {
            break;
        } else {
            impl_ = std::make_unique<Impl>();
            return 0;
        }
    }
    m.attrs = parser.TakeAttributes();
    for (RAZAnswerElement& el : m.elements)
        el.attrs = m.attrs.data() + el.firstAttr;
    m.source = text;
    m.length = length;
    m.parse = ++g_parses;
    return 1;
}

std::uint64_t RAZAnswerText::Parse() const { return impl_->parse; }

RAZRowView RAZAnswerText::Root() const {
    return impl_->elements.empty() ? RAZRowView() : RAZRowView(impl_->elements.data(), this);
}

const RAZAnswerElement* RAZAnswerText::Element(std::int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= impl_->elements.size())
        return nullptr;
    return impl_->elements.data() + index;
}

MSXML2::IXMLDOMDocumentPtr RAZAnswerText::Dom() const {
    if (impl_->elements.empty() || !impl_->source)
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
