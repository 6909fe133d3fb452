// Blanking the values of secret fields before a text is logged.
#include "qvlog/qvlog.h"

namespace {

bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

bool EndsUnquotedValue(char c) {
    switch (c) {
    case '&': case ';': case ',': case ' ': case '\t': case '\r': case '\n':
    case '<': case '>': case '"': case '\'': case '}': case ']': case ')':
        return true;
    default:
        return false;
    }
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

std::string QVLogBlankFields(std::string_view text, std::initializer_list<std::string_view> names) {
    std::string out;
    out.reserve(text.size());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        size_t n = 0;
        if (i == 0 || !IsWordChar(text[i - 1])) {
            for (std::string_view name : names) {
                if (name.empty() || name.size() <= n || i + name.size() > size)
                    continue;
                if (i + name.size() < size && IsWordChar(text[i + name.size()]))
                    continue;
                if (EqualNoCase(text.substr(i, name.size()), name))
                    n = name.size();
            }
        }
        if (n == 0) {
            out += text[i++];
            continue;
        }
        out.append(text.substr(i, n));
        size_t j = i + n;
        char before = i > 0 ? text[i - 1] : '\0';
        if (before == '<') {
            // <name ...>value</name>
            size_t gt = text.find('>', j);
            if (gt == std::string_view::npos || text[gt - 1] == '/') {
                i = j;
                continue;
            }
            size_t close = text.find("</", gt + 1);
            if (close == std::string_view::npos)
                close = size;
            out.append(text.substr(j, gt + 1 - j));
            i = close;
            continue;
        }
        size_t k = j;
        if ((before == '"' || before == '\'') && k < size && text[k] == before)
            ++k;   // "name" in JSON
        size_t s = k;
        while (s < size && IsBlank(text[s]))
            ++s;
        if (s >= size || (text[s] != '=' && text[s] != ':')) {
            out.append(text.substr(j, k - j));
            i = k;
            continue;
        }
        ++s;
        while (s < size && IsBlank(text[s]))
            ++s;
        out.append(text.substr(j, s - j));   // the separator as written
        if (s < size && (text[s] == '"' || text[s] == '\'')) {
            char q = text[s];
            size_t e = text.find(q, s + 1);
            out += q;
            if (e == std::string_view::npos) {
                i = size;
            } else {
                out += q;
                i = e + 1;
            }
        } else {
            size_t e = s;
            while (e < size && !EndsUnquotedValue(text[e]))
                ++e;
            i = e;
        }
    }
    return out;
}

std::string QVLogBlankSecrets(std::string_view text) {
    return QVLogBlankFields(text, {"password", "passwd", "pwd", "newpassword", "oldpassword", "pin", "token",
                                   "secret", "signkey", "authkey"});
}
