// Fuzzes the trading-service library's pull parser for answers. On every
// input: no fault, events that nest, names and values that are C strings of
// their stated lengths. Where plain pugixml (with the DOM's options and its
// one-element check) also takes the text, both must read the same elements
// and attributes in the same order.
#include "razpull.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Element {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attrs;
    int depth;
};

void Check(bool ok) {
    if (!ok)
        std::abort();
}

bool PugiElements(const std::string& text, std::vector<Element>& out) {
    constexpr unsigned kOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute |
                                  pugi::parse_eol | pugi::parse_declaration | pugi::parse_pi |
                                  pugi::parse_comments | pugi::parse_doctype | pugi::parse_fragment;
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size(), kOptions, pugi::encoding_utf8))
        return false;
    int roots = 0;
    for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling())
        roots += c.type() == pugi::node_element;
    if (roots != 1)
        return false;
    struct Walker : pugi::xml_tree_walker {
        std::vector<Element>* out;
        bool for_each(pugi::xml_node& n) override {
            if (n.type() != pugi::node_element)
                return true;
            Element e{n.name(), {}, depth() + 1};
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                e.attrs.emplace_back(a.name(), a.value());
            out->push_back(std::move(e));
            return true;
        }
    } walker;
    walker.out = &out;
    doc.traverse(walker);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    razpull::PullParser parser(buffer.data(), size);
    parser.KeepAttributes(true);  // as the answers are read: names first tried as the last row's
    std::vector<Element> ours;
    int depth = 0;
    bool accepted = false;
    for (;;) {
        razpull::Event e = parser.Next();
        if (e == razpull::Event::Start) {
            ++depth;
            Check(static_cast<int>(parser.Depth()) == depth);
            Check(std::strlen(parser.Name().data()) == parser.Name().size() && !parser.Name().empty());
            Element el{std::string(parser.Name()), {}, depth};
            const auto& attrs = parser.Attributes();
            for (size_t k = parser.FirstAttribute(); k < attrs.size(); ++k) {
                const std::string_view name = attrs[k].Name(parser.Text()), value = attrs[k].Value(parser.Text());
                Check(std::strlen(name.data()) == name.size() && !name.empty());
                Check(std::strlen(value.data()) == value.size());
                el.attrs.emplace_back(std::string(name), std::string(value));
            }
            ours.push_back(std::move(el));
        } else if (e == razpull::Event::End) {
            Check(depth > 0 && static_cast<int>(parser.Depth()) == depth);
            --depth;
        } else {
            accepted = e == razpull::Event::Done;
            Check(!accepted || (depth == 0 && !ours.empty()));
            Check(parser.Next() == e);  // the end stays the end
            break;
        }
    }
    std::vector<Element> theirs;
    if (accepted && PugiElements(text, theirs)) {
        Check(ours.size() == theirs.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            Check(ours[i].name == theirs[i].name && ours[i].depth == theirs[i].depth);
            Check(ours[i].attrs == theirs[i].attrs);
        }
    }
    return 0;
}
