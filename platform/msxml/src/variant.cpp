// Variant values and the COM error type.
#include "msxml/msxml.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// The listed codes have the top bit set, so the switch compares them as unsigned 32-bit values.
// Other codes are shown as eight hexadecimal digits, such as "Error 0x80004004".
std::string DefaultMessage(HRESULT hr) {
    switch (static_cast<std::uint32_t>(hr)) {
    case 0x80004005u: return "Unspecified error";
    case 0x80004003u: return "Invalid pointer";
    case 0x80070057u: return "The parameter is incorrect";
    case 0x8007000Eu: return "Not enough memory";
    case 0x80004001u: return "Not implemented";
    case 0x80004002u: return "No such interface supported";
    case 0x80040154u: return "Class not registered";
    case 0x80020005u: return "Type mismatch";
    case 0x8002000Au: return "Out of present range";
    default: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "Error 0x%08X", static_cast<unsigned>(hr));
        return buf;
    }
    }
}

} // namespace

// An empty message is replaced by the default text for the code, so the stored message is not left
// blank.
_com_error::_com_error(HRESULT hr, std::string message)
    : hr_(hr), message_(message.empty() ? DefaultMessage(hr) : std::move(message)) {}

void _com_issue_error(HRESULT hr) { throw _com_error(hr); }

namespace msxml {

namespace {

// Strips blanks and tabs only; a line break stays and makes the number parser refuse the text. The
// result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Text to a number as the system's variant conversion reads it: blanks, an
// optional sign, digits, an optional decimal part and exponent.
bool ParseNumber(std::string_view text, double& out) {
    // The syntax is checked by hand before strtod, which alone would also take forms such as
    // "inf", "nan" or hexadecimal. `out` may be written even when the result is false, so callers
    // pass a local.
    std::string_view s = Trim(text);
    if (s.empty())
        return false;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-')
        ++i;
    // Blanks may stand between the sign and the digits: "- 5" reads as -5. Elsewhere inside the
    // number they are refused, as in "1 2".
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool digits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; digits = true; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; digits = true; }
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
    if (!digits)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        bool expDigits = false;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') { ++j; expDigits = true; }
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
        if (!expDigits)
            return false;
        i = j;
    }
    if (i != s.size())
        return false;
    // Only blanks after the sign can be left at this point; they are dropped because strtod would
    // stop at them.
    std::string buf;
    for (char c : s)
        if (c != ' ')
            buf += c;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(buf.c_str(), &end);
    // A value too large for a double, such as "1e999", becomes infinite and is refused.
    return end && *end == '\0' && std::isfinite(out);
}

std::string FormatDouble(double d) {
    char buf[64];
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as "0.3". From 1e15 up the
    // exponent form is used, "1e+15". Digits beyond the fifteenth are lost.
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

} // namespace

// Booleans give "True" or "False". Empty, null and the other types without a case give an empty
// string, so callers that must tell null apart test `vt` first, as ChangeType does.
CString Variant::ToString() const {
    switch (vt) {
    case VT_BSTR: return CString(str_);
    case VT_BOOL: return CString(i_ ? "True" : "False");
    case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_INT:
        return CString(std::to_string(i_));
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8: case VT_UINT:
        return CString(std::to_string(u_));
    case VT_R4: case VT_R8:
        return CString(FormatDouble(d_));
    default:
        return CString();
    }
}

// Empty counts as 0, but null is a type mismatch. `out` is left untouched on failure. 64-bit
// integers beyond 2^53 may be rounded, which is why ToInt64 reads integer types directly.
HRESULT Variant::ToDouble(double& out) const {
    switch (vt) {
    case VT_BSTR: {
        double d;
        if (!ParseNumber(str_, d))
            return DISP_E_TYPEMISMATCH;
        out = d;
        return S_OK;
    }
    case VT_BOOL: case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_INT:
        out = static_cast<double>(i_);
        return S_OK;
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8: case VT_UINT:
        out = static_cast<double>(u_);
        return S_OK;
    case VT_R4: case VT_R8:
        out = d_;
        return S_OK;
    case VT_EMPTY:
        out = 0;
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

HRESULT Variant::ToInt64(std::int64_t& out) const {
    switch (vt) {
    case VT_BOOL: case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_INT:
        out = i_;
        return S_OK;
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8: case VT_UINT:
        // The unsigned range reaches twice as far as the signed one, so the upper half is an
        // overflow instead of wrapping to negative.
        if (u_ > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return DISP_E_OVERFLOW;
        out = static_cast<std::int64_t>(u_);
        return S_OK;
    default: {
        double d;
        HRESULT hr = ToDouble(d);
        if (FAILED(hr))
            return hr;
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        d = std::nearbyint(d);  // half to even in the default rounding mode
        // The upper bound is exclusive because 2^63 is a double but 2^63 - 1 is not. The negated
        // form makes NaN, for which both comparisons are false, an overflow as well.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))   // NaN too
            return DISP_E_OVERFLOW;
        out = static_cast<std::int64_t>(d);
        return S_OK;
    }
    }
}

// Narrows the ToInt64 result, so text and fractions follow the same rounding before the range
// test: 2147483647.4 fits, 2147483648 overflows.
HRESULT Variant::ToInt32(std::int32_t& out) const {
    std::int64_t v;
    HRESULT hr = ToInt64(v);
    if (FAILED(hr))
        return hr;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return DISP_E_OVERFLOW;
    out = static_cast<std::int32_t>(v);
    return S_OK;
}

// Converts in place. Each case computes the new value first and assigns only on success, so a
// failed conversion leaves type and value as they were.
HRESULT Variant::ChangeType(VARTYPE to) {
    if (to == vt)
        return S_OK;
    switch (to) {
    case VT_BSTR: {
        if (vt == VT_NULL)
            return DISP_E_TYPEMISMATCH;
        // The text is copied into a local so that the view handed to the new value does not point
        // into the one being replaced.
        std::string s = ToString().str();
        *this = Variant(std::string_view(s));
        return S_OK;
    }
    case VT_I4: {
        std::int32_t v;
        HRESULT hr = ToInt32(v);
        if (SUCCEEDED(hr))
            *this = Variant(static_cast<int>(v));
        return hr;
    }
    case VT_I8: {
        std::int64_t v;
        HRESULT hr = ToInt64(v);
        if (SUCCEEDED(hr))
            *this = Variant(static_cast<long long>(v));
        return hr;
    }
    case VT_R8: {
        double d;
        HRESULT hr = ToDouble(d);
        if (SUCCEEDED(hr))
            *this = Variant(d);
        return hr;
    }
    case VT_BOOL: {
        // The words are matched in any case after trimming. Other text must be a number: "0" gives
        // false, "2" gives true, "yes" is a type mismatch.
        if (vt == VT_BSTR) {
            std::string_view s = Trim(str_);
            if (s.size() == 4 && (s[0] == 'T' || s[0] == 't') && CString(std::string(s)).CompareNoCase("true") == 0) {
                *this = Variant(true);
                return S_OK;
            }
            if (s.size() == 5 && CString(std::string(s)).CompareNoCase("false") == 0) {
                *this = Variant(false);
                return S_OK;
            }
        }
        double d;
        HRESULT hr = ToDouble(d);
        if (SUCCEEDED(hr))
            *this = Variant(d != 0);
        return hr;
    }
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

// Compares without converting: an integer 1 and a double 1.0 differ because their types do. Two
// nulls are equal, while a NaN does not equal itself.
bool operator==(const Variant& a, const Variant& b) {
    if (a.vt != b.vt)
        return false;
    switch (a.vt) {
    case VT_EMPTY: case VT_NULL: return true;
    case VT_BSTR: return a.str_ == b.str_;
    case VT_R4: case VT_R8: return a.d_ == b.d_;
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8: case VT_UINT: return a.u_ == b.u_;
    default: return a.i_ == b.i_;
    }
}

} // namespace msxml
