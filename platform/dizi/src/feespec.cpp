// Fee and tax schedules: reading the entries and choosing one for a trade.
#include "dizi/feespec.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// A finite, non-negative number making up the whole text.
bool ReadNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (errno || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

bool ReadInt(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = std::atoi(text.c_str());
    return true;
}

}  // namespace

CFeeSpec::CFeeSpec() = default;
CFeeSpec::~CFeeSpec() = default;

int CFeeSpec::Setup(LPCSTR text, LPCSTR key) {
    m_rules.clear();
    const std::string all = text ? text : "";
    const std::string name = Trim(key ? key : "");
    std::vector<Rule> rules;
    double bare = 0;
    if (ReadNumber(Trim(all), bare)) {
        Rule r;
        r.rate = bare;
        m_rules.push_back(r);
        return 1;
    }
    size_t at = 0;
    while (at <= all.size()) {
        size_t stop = all.find_first_of(";\n", at);
        if (stop == std::string::npos) stop = all.size();
        const std::string entry = Trim(std::string_view(all).substr(at, stop - at));
        at = stop + 1;
        if (entry.empty()) continue;
        const size_t eq = entry.find('=');
        if (eq == std::string::npos) return -1;
        std::string scope = Trim(std::string_view(entry).substr(0, eq));
        const std::string values = entry.substr(eq + 1);
        Rule r;
        if (const size_t colon = scope.find(':'); colon != std::string::npos) {
            r.prefix = Trim(std::string_view(scope).substr(colon + 1)).c_str();
            scope = Trim(std::string_view(scope).substr(0, colon));
        }
        if (std::count(scope.begin(), scope.end(), '.') > 2) return -1;
        std::string parts[3];
        int count = 0;
        for (size_t p = 0, q; count < 3; p = q + 1) {
            q = scope.find('.', p);
            parts[count++] = Trim(std::string_view(scope).substr(p, q == std::string::npos ? std::string::npos : q - p));
            if (q == std::string::npos) break;
        }
        if (!SameNoCase(parts[0], name)) continue;  // another schedule's entry
        if (count >= 2 && !ReadInt(parts[1], r.deal)) return -1;
        if (count >= 3) {
            if (parts[2].size() != 1 || !std::isalpha(static_cast<unsigned char>(parts[2][0]))) return -1;
            r.side = std::toupper(static_cast<unsigned char>(parts[2][0]));
        }
        // RATE[,MINIMUM[,MAXIMUM]]
        double* fields[3] = {&r.rate, &r.minimum, &r.maximum};
        int n = 0;
        for (size_t p = 0, q;; p = q + 1) {
            if (n == 3) return -1;
            q = values.find(',', p);
            if (!ReadNumber(Trim(std::string_view(values).substr(p, q == std::string::npos ? std::string::npos : q - p)),
                            *fields[n++]))
                return -1;
            if (q == std::string::npos) break;
        }
        if (r.maximum > 0 && r.minimum > r.maximum) return -1;
        rules.push_back(r);
    }
    m_rules = std::move(rules);
    return static_cast<int>(m_rules.size());
}

double CFeeSpec::Calculate(double amount, int deal, int side, LPCSTR symbol) const {
    if (!(amount > 0) || !std::isfinite(amount)) return 0;
    const std::string sym = symbol ? symbol : "";
    const Rule* best = nullptr;
    int bestScore = -1;
    for (const Rule& r : m_rules) {
        if (r.deal >= 0 && r.deal != deal) continue;
        if (r.side && r.side != std::toupper(side & 0xFF)) continue;
        if (!r.prefix.IsEmpty() && sym.compare(0, static_cast<size_t>(r.prefix.GetLength()), r.prefix.GetString()) != 0)
            continue;
        // A longer prefix wins over deal and side; deal and side over deal.
        const int score = r.prefix.GetLength() * 4 + (r.deal >= 0 ? 2 : 0) + (r.side ? 1 : 0);
        if (score > bestScore) {
            best = &r;
            bestScore = score;
        }
    }
    if (!best) return 0;
    double fee = amount * best->rate;
    if (best->minimum > 0 && fee < best->minimum) fee = best->minimum;
    if (best->maximum > 0 && fee > best->maximum) fee = best->maximum;
    return fee;
}
