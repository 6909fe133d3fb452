// Field, substring, shortening and number-text helpers of CStrUtil.
#include "resources/strings.h"
#include "win32/encoding.h"

#include <cctype>

// Splits CString texts at a separator, limits them to a byte count and strips needless zeros from
// decimal numbers. GetNextField takes one field off the front of its input, so repeated calls walk
// through the fields until it returns FALSE.
BOOL CStrUtil::GetNextField(CString& text, CString& field, char separator) {
    if (text.IsEmpty()) {
        field.Empty();
        return FALSE;
    }
    const std::string& s = text.str();
    size_t pos = s.find(separator);
    if (pos == std::string::npos) {
        field = text;
        text.Empty();
    } else {
        // `s` refers to the string inside `text`, so the field is cut before `text` is replaced.
        // "a;;b" gives a, an empty field and b; "a;" gives only a.
        field = CString(s.substr(0, pos));
        text = CString(s.substr(pos + 1));
    }
    return TRUE;
}

CString CStrUtil::GetSubstringBefore(const CString& text, char separator) {
    size_t pos = text.str().find(separator);
    return pos == std::string::npos ? text : CString(text.str().substr(0, pos));
}

// Without a separator the result is empty, whereas GetSubstringBefore returns the whole text.
CString CStrUtil::GetSubstringAfter(const CString& text, char separator) {
    size_t pos = text.str().find(separator);
    return pos == std::string::npos ? CString() : CString(text.str().substr(pos + 1));
}

CString CStrUtil::GetShortText(const CString& text, int nMaxLen) {
    return GetShortText(text, nMaxLen, CP_UTF8);
}

CString CStrUtil::GetShortText(const CString& text, int nMaxLen, UINT codePage) {
    if (nMaxLen <= 0) return CString();
    if (codePage == CP_UTF8) {
        const std::string& s = text.str();
        return CString(s.substr(0, win32::Utf8Boundary(s, static_cast<size_t>(nMaxLen))));
    }
    return CString(win32::LimitBytes(text.str(), codePage, static_cast<size_t>(nMaxLen)));
}

CString CStrUtil::TrimNumberString(const CString& text) {
    CString t(text);
    t.Trim();
    const std::string& s = t.str();
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    size_t digits = 0, dot = std::string::npos;
    for (size_t k = i; k < s.size(); ++k) {
        if (std::isdigit(static_cast<unsigned char>(s[k]))) ++digits;
        else if (s[k] == '.' && dot == std::string::npos) dot = k;
        else return t;   // not a plain number
    }
    // Whole numbers keep their zeros: "100" is returned as it is.
    if (digits == 0 || dot == std::string::npos) return t;
    // "1.50" becomes "1.5", ".50" becomes "0.5", and "-0.00" shrinks through "-0." and "-0" to
    // "0".
    std::string r = s;
    while (r.size() > dot + 1 && r.back() == '0') r.pop_back();
    if (r.size() == dot + 1) r.pop_back();
    // ".0" has nothing left by now, so a zero is put back.
    if (r.empty() || r == "-" || r == "+") r += '0';
    // "-0" and "+0" read as zero.
    bool allZero = r.find_first_not_of("0.", i) == std::string::npos;
    if (allZero && i == 1) r.erase(0, 1);
    if (!r.empty() && r[0] == '.') r.insert(0, "0");
    return CString(r);
}
