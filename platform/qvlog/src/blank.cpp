// Blanking the values of secret fields before a text is logged.
#include "qvlog/qvlog.h"

#include <functional>
#include <string>
#include <vector>

namespace {

bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool IsNameChar(char c) { return IsWordChar(c) || c == '-'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return IsUpper(c) ? static_cast<char>(c + 32) : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

bool EndsUnquotedValue(char c) {
    switch (c) {
    case '&': case ';': case ',': case '\r': case '\n':
    case '<': case '>': case '"': case '\'': case '}': case ']': case ')':
        return true;
    default:
        return false;
    }
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Words that make a field secret when they end its name ("userPassword",
// "TradePwd", "login_pwd", "pin2"), and whole names that are secret as they stand.
constexpr std::string_view kSecretWords[] = {"password", "passwd", "pwd", "pin", "token", "secret", "passcode"};
constexpr std::string_view kSecretNames[] = {"newpassword", "oldpassword", "signkey", "authkey", "apikey",
                                             "privatekey", "accesstoken"};

// Splits a field name into lower-case words at '_', '-', case changes
// ("userPassword", "PWDConfirm") and digit runs; digits are dropped.
std::vector<std::string> NameWords(std::string_view name) {
    std::vector<std::string> words;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty())
            words.push_back(std::move(cur));
        cur.clear();
    };
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '_' || c == '-' || IsDigit(c)) {
            flush();
            continue;
        }
        if (IsUpper(c) && i > 0) {
            char p = name[i - 1];
            bool nextLower = i + 1 < name.size() && IsLower(name[i + 1]);
            if (IsLower(p) || (IsUpper(p) && nextLower))
                flush();
        }
        cur += Lower(c);
    }
    flush();
    return words;
}

bool IsSecretName(std::string_view name) {
    std::vector<std::string> words = NameWords(name);
    if (words.empty())
        return false;
    std::string whole;
    for (const std::string& w : words)
        whole += w;
    std::string lastTwo = words.size() >= 2 ? words[words.size() - 2] + words.back() : std::string();
    for (std::string_view n : kSecretNames)
        if (whole == n || lastTwo == n || words.back() == n)
            return true;
    for (std::string_view w : kSecretWords)
        if (words.back() == w)
            return true;
    return false;
}

// After blanks inside an unquoted value: does a new field ("name=" or
// "name:") start here, so that the value ended before the blanks?
bool NextFieldStarts(std::string_view text, size_t at) {
    size_t k = at;
    while (k < text.size() && IsNameChar(text[k]))
        ++k;
    if (k == at)
        return false;
    while (k < text.size() && IsBlank(text[k]))
        ++k;
    return k < text.size() && (text[k] == '=' || text[k] == ':');
}

std::string Blank(std::string_view text, const std::function<bool(std::string_view)>& secret) {
    std::string out;
    out.reserve(text.size());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        if (!IsNameChar(text[i]) || (i > 0 && IsNameChar(text[i - 1]))) {
            out += text[i++];
            continue;
        }
        size_t j = i;
        while (j < size && IsNameChar(text[j]))
            ++j;
        std::string_view name = text.substr(i, j - i);
        out.append(name);
        if (!secret(name)) {
            i = j;
            continue;
        }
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
            // A quoted value to its closing quote; a quote after a backslash
            // (JSON) does not close it.
            char q = text[s];
            size_t e = s + 1;
            while (e < size && text[e] != q)
                e += (text[e] == '\\' && e + 1 < size) ? 2 : 1;
            out += q;
            if (e >= size) {
                i = size;
            } else {
                out += q;
                i = e + 1;
            }
        } else {
            // An unquoted value runs to a separator or to the end; blanks
            // belong to it unless the next field follows them.
            size_t e = s;
            while (e < size && !EndsUnquotedValue(text[e])) {
                if (IsBlank(text[e])) {
                    size_t b = e;
                    while (b < size && IsBlank(text[b]))
                        ++b;
                    if (b >= size || EndsUnquotedValue(text[b]) || NextFieldStarts(text, b))
                        break;
                    e = b;
                    continue;
                }
                ++e;
            }
            i = e;
        }
    }
    return out;
}

} // namespace

std::string QVLogBlankFields(std::string_view text, std::initializer_list<std::string_view> names) {
    std::vector<std::string_view> list(names);
    return Blank(text, [&list](std::string_view name) {
        for (std::string_view n : list)
            if (!n.empty() && EqualNoCase(name, n))
                return true;
        return false;
    });
}

std::string QVLogBlankSecrets(std::string_view text) { return Blank(text, IsSecretName); }
