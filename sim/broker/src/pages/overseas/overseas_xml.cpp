#include "overseas_xml.h"

#include <cstdint>

namespace sim::overseas {

bool XmlElement::Has(const std::string& attribute) const {
    for (const auto& a : attributes)
        if (a.first == attribute)
            return true;
    return false;
}

std::string XmlElement::Attr(const std::string& attribute) const {
    for (const auto& a : attributes)
        if (a.first == attribute)
            return a.second;
    return std::string();
}

namespace xml_detail {

constexpr int kMaxDepth = 16;

struct Reader {
    const std::string& s;
    size_t pos = 0;
    std::string error;

    bool Fail(const char* why) {
        if (error.empty())
            error = why;
        return false;
    }
    bool AtEnd() const { return pos >= s.size(); }
    char Peek() const { return pos < s.size() ? s[pos] : '\0'; }
    bool StartsWith(const char* t) const { return s.compare(pos, std::char_traits<char>::length(t), t) == 0; }
    void SkipSpace() {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\r' || s[pos] == '\n'))
            ++pos;
    }
    static bool NameStart(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
               static_cast<unsigned char>(c) >= 0x80;
    }
    static bool NameChar(char c) { return NameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

    bool Name(std::string& out) {
        if (!NameStart(Peek()))
            return Fail("name expected");
        size_t start = pos;
        while (pos < s.size() && NameChar(s[pos]))
            ++pos;
        out = s.substr(start, pos - start);
        return true;
    }

    static void AppendUtf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // After '&': one reference, appended decoded.
    bool Reference(std::string& out) {
        size_t semi = s.find(';', pos);
        if (semi == std::string::npos || semi - pos > 10)
            return Fail("bad reference");
        std::string ref = s.substr(pos, semi - pos);
        pos = semi + 1;
        if (ref == "amp") out += '&';
        else if (ref == "lt") out += '<';
        else if (ref == "gt") out += '>';
        else if (ref == "quot") out += '"';
        else if (ref == "apos") out += '\'';
        else if (ref.size() > 1 && ref[0] == '#') {
            bool hex = ref[1] == 'x';
            std::string digits = ref.substr(hex ? 2 : 1);
            if (digits.empty())
                return Fail("bad reference");
            std::uint32_t cp = 0;
            for (char c : digits) {
                int d = c >= '0' && c <= '9' ? c - '0'
                        : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
                if (d < 0)
                    return Fail("bad reference");
                cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
                if (cp > 0x10FFFF)
                    return Fail("bad reference");
            }
            if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF))
                return Fail("bad reference");
            AppendUtf8(out, cp);
        } else {
            return Fail("unknown reference");
        }
        return true;
    }

    bool AttributeValue(std::string& out) {
        char quote = Peek();
        if (quote != '\'' && quote != '"')
            return Fail("quote expected");
        ++pos;
        while (!AtEnd() && Peek() != quote) {
            char c = s[pos++];
            if (c == '<')
                return Fail("'<' in a value");
            if (c == '&') {
                if (!Reference(out))
                    return false;
            } else {
                out += c;
            }
        }
        if (AtEnd())
            return Fail("unterminated value");
        ++pos;
        return true;
    }

    bool Element(XmlElement& el, int depth) {
        if (depth > kMaxDepth)
            return Fail("too deep");
        if (Peek() != '<')
            return Fail("'<' expected");
        ++pos;
        if (!Name(el.name))
            return false;
        for (;;) {
            size_t before = pos;
            SkipSpace();
            if (StartsWith("/>")) {
                pos += 2;
                return true;
            }
            if (Peek() == '>') {
                ++pos;
                break;
            }
            if (pos == before)
                return Fail("space expected");
            std::string name, value;
            if (!Name(name))
                return false;
            SkipSpace();
            if (Peek() != '=')
                return Fail("'=' expected");
            ++pos;
            SkipSpace();
            if (!AttributeValue(value))
                return false;
            if (el.Has(name))
                return Fail("attribute repeated");
            el.attributes.emplace_back(std::move(name), std::move(value));
        }
        // Content.
        for (;;) {
            if (AtEnd())
                return Fail("unterminated element");
            if (StartsWith("</")) {
                pos += 2;
                std::string name;
                if (!Name(name))
                    return false;
                if (name != el.name)
                    return Fail("mismatched end tag");
                SkipSpace();
                if (Peek() != '>')
                    return Fail("'>' expected");
                ++pos;
                return true;
            }
            if (StartsWith("<!") || StartsWith("<?"))
                return Fail("markup not accepted");
            if (Peek() == '<') {
                el.children.emplace_back();
                if (!Element(el.children.back(), depth + 1))
                    return false;
                continue;
            }
            char c = s[pos++];
            if (c == '&') {
                if (!Reference(el.text))
                    return false;
            } else if (c == '>' && pos >= 3 && s.compare(pos - 3, 3, "]]>") == 0) {
                return Fail("']]>' in text");
            } else {
                el.text += c;
            }
        }
    }
};

} // namespace xml_detail

bool ParseXmlDocument(const std::string& text, XmlElement& root, std::string* error) {
    xml_detail::Reader r{text};
    r.SkipSpace();
    if (r.StartsWith("<?xml")) {
        size_t end = text.find("?>", r.pos);
        if (end == std::string::npos) {
            if (error)
                *error = "unterminated declaration";
            return false;
        }
        r.pos = end + 2;
        r.SkipSpace();
    }
    XmlElement el;
    bool ok = r.Element(el, 1);
    if (ok) {
        r.SkipSpace();
        if (!r.AtEnd())
            ok = r.Fail("content after the document element");
    }
    if (!ok) {
        if (error)
            *error = r.error;
        return false;
    }
    root = std::move(el);
    return true;
}

} // namespace sim::overseas
