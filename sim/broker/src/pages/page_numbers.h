#pragma once
// Reading the numbers and dates of a page's parameters, shared by the books of
// every market. Each market sets its own limit of integer digits.
#include <cstdint>
#include <string>

namespace sim::pages {

// Whole positive number of at most `maxDigits` digits.
inline bool ParseCount(const std::string& text, size_t maxDigits, std::int64_t& out) {
    if (text.empty() || text.size() > maxDigits)
        return false;
    std::int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return v > 0;
}

// A decimal of digits with at most `maxDigits` integer digits and `decimals`
// decimals (zero allowed); `scaled` gets the value times 10^decimals.
inline bool ReadDecimal(const std::string& text, size_t maxDigits, int decimals, std::int64_t& scaled) {
    size_t dot = text.find('.');
    std::string whole = text.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    if (whole.empty() || whole.size() > maxDigits || static_cast<int>(frac.size()) > decimals ||
        (dot != std::string::npos && frac.empty()))
        return false;
    for (char c : whole + frac)
        if (c < '0' || c > '9')
            return false;
    std::int64_t v = 0;
    for (char c : whole)
        v = v * 10 + (c - '0');
    for (int i = 0; i < decimals; ++i)
        v = v * 10 + (i < static_cast<int>(frac.size()) ? frac[static_cast<size_t>(i)] - '0' : 0);
    scaled = v;
    return true;
}

// Positive decimal with at most `maxDigits` integer digits and `decimals`
// decimals; `scaled` (when given) gets the value times 10^decimals.
inline bool ParseDecimal(const std::string& text, size_t maxDigits, int decimals, double& out,
                         std::int64_t* scaled = nullptr) {
    std::int64_t v = 0;
    if (!ReadDecimal(text, maxDigits, decimals, v))
        return false;
    std::int64_t unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    if (scaled)
        *scaled = v;
    out = static_cast<double>(v / unit) + static_cast<double>(v % unit) / static_cast<double>(unit);
    return v > 0;
}

// A positive price of at most `maxDigits` integer digits and `decimals`
// decimals (at most four), in units of a ten-thousandth.
inline bool ParsePrice(const std::string& text, size_t maxDigits, int decimals, std::int64_t& units) {
    double value = 0;
    std::int64_t scaled = 0;
    if (decimals > 4 || !ParseDecimal(text, maxDigits, decimals, value, &scaled))
        return false;
    for (int i = decimals; i < 4; ++i)
        scaled *= 10;
    units = scaled;
    return true;
}

// Eight digits (YYYYMMDD).
inline bool IsDate(const std::string& text) {
    if (text.size() != 8)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace sim::pages
