// Row-range texts of page notifications.
#include "qvstock/paramparser.h"

#include <cctype>
#include <charconv>
#include <string_view>

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A whole non-negative decimal number (no sign, no overflow).
bool Number(std::string_view s, int& out) {
    s = Trim(s);
    if (s.empty() || !std::isdigit(static_cast<unsigned char>(s.front()))) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

} // namespace

BOOL CParamParser::fnParseParam(const char* text) {
    m_pairs.clear();
    if (!text) return FALSE;
    std::string_view rest(text);
    bool allOk = true;
    while (true) {
        size_t cut = rest.find(';');
        std::string_view entry = Trim(rest.substr(0, cut));
        if (!entry.empty()) {
            Pair p;
            size_t comma = entry.find(',');
            p.ok = comma != std::string_view::npos && Number(entry.substr(0, comma), p.first) &&
                   Number(entry.substr(comma + 1), p.count);
            if (!p.ok) p = Pair{};
            allOk = allOk && p.ok;
            m_pairs.push_back(p);
        }
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return allOk ? TRUE : FALSE;
}

BOOL CParamParser::fnGetParamPair(int index, int& first, int& count) const {
    if (index < 0 || index >= fnGetLength()) return FALSE;
    const Pair& p = m_pairs[static_cast<size_t>(index)];
    if (!p.ok) return FALSE;
    first = p.first;
    count = p.count;
    return TRUE;
}
