// File-name checks, URL encoding, number lists and texts, digests, dates.
#include "zirevu/textutil.h"

#include "crypt/crypto.h"
#include "qvcommon/qvcommon.h"
#include "win32/afxwin.h"
#include "win32/encoding.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

// ---------------------------------------------------------------------------
// CCheckFileName

int CCheckFileName::CheckName(LPCSTR pszName) {
    std::string name = pszName ? pszName : "";
    if (name.find_first_not_of(" \t") == std::string::npos) return 1;
    if (name.size() > 200) return 2;
    for (unsigned char c : name)
        if (c < 0x20 || std::strchr("\\/:*?\"<>|", c)) return 3;
    if (name == "." || name == ".." || name.back() == '.' || name.back() == ' ') return 4;
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const char* kReserved[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char* r : kReserved)
        if (stem == r) return 5;
    if (stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) && stem[3] >= '1' && stem[3] <= '9') return 5;
    return 0;
}

BOOL CCheckFileName::IsValidName(CWnd* pOwner, LPCSTR pszName, int nFlags) {
    return IsValidName(pOwner ? pOwner->GetSafeHwnd() : nullptr, pszName, nFlags);
}

BOOL CCheckFileName::IsValidName(HWND hOwner, LPCSTR pszName, int) {
    int reason = CheckName(pszName);
    if (reason == 0) return TRUE;
    if (hOwner) {
        bool tw = IsTraditionChinese();
        const char* text = nullptr;
        switch (reason) {
        case 1: text = tw ? "名稱不可空白。" : "名称不可空白。"; break;
        case 2: text = tw ? "名稱太長。" : "名称太长。"; break;
        case 3: text = tw ? "名稱不可包含下列字元：\\ / : * ? \" < > |" : "名称不可包含下列字符：\\ / : * ? \" < > |"; break;
        case 4: text = tw ? "名稱不可以句點或空白結尾。" : "名称不可以句点或空格结尾。"; break;
        default: text = tw ? "此名稱為系統保留名稱，請使用其他名稱。" : "此名称为系统保留名称，请使用其他名称。"; break;
        }
        qvShowMessageStr(hOwner, text, MB_OK | MB_ICONWARNING);
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// CUrlEncoder

CString CUrlEncoder::Encode(const CString& text, UINT codePage, BOOL* pbOk) {
    std::string bytes;
    bool ok = true;
    if (codePage == CP_UTF8) bytes = text.str();
    else ok = win32::FromUtf8(text.str(), codePage, bytes);
    if (pbOk) *pbOk = ok ? TRUE : FALSE;
    if (!ok) return CString();
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (unsigned char c : bytes) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return CString(std::move(out));
}

CString CUrlEncoder::Decode(const CString& text, UINT codePage) {
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    const std::string& s = text.str();
    std::string bytes;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            bytes += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() + 0 && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
            bytes += static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
            i += 2;
        } else {
            bytes += s[i];
        }
    }
    std::string out;
    win32::ToUtf8(bytes, codePage, out);
    return CString(std::move(out));
}

// ---------------------------------------------------------------------------
// CUIntArray2

CString CUIntArray2::ToString() const {
    std::string out;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (i) out += ',';
        out += std::to_string(GetAt(i));
    }
    return CString(std::move(out));
}

BOOL CUIntArray2::FromString(const CString& text) {
    RemoveAll();
    const std::string& s = text.str();
    if (s.find_first_not_of(" \t") == std::string::npos) return TRUE;
    size_t i = 0;
    while (true) {
        size_t j = s.find(',', i);
        std::string piece = s.substr(i, j == std::string::npos ? std::string::npos : j - i);
        size_t a = piece.find_first_not_of(" \t"), b = piece.find_last_not_of(" \t");
        piece = a == std::string::npos ? std::string() : piece.substr(a, b - a + 1);
        if (piece.empty() || piece.size() > 10 || piece.find_first_not_of("0123456789") != std::string::npos ||
            std::stoull(piece) > 0xFFFFFFFFull) {
            RemoveAll();
            return FALSE;
        }
        Add(static_cast<UINT>(std::stoull(piece)));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// CNumberUtil

CString CNumberUtil::ConvertNumber(const CString& text, int nMode) {
    std::string s = text.str();
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    if (a == std::string::npos) return text;
    s = s.substr(a, b - a + 1);
    std::string sign;
    if (s[0] == '-' || s[0] == '+') {
        if (s[0] == '-') sign = "-";
        s.erase(0, 1);
    }
    size_t dot = s.find('.');
    std::string whole = s.substr(0, dot), frac = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    if (whole.empty() && frac.empty()) return text;
    if (whole.find_first_not_of("0123456789") != std::string::npos || frac.find_first_not_of("0123456789") != std::string::npos)
        return text;
    if (whole.empty()) whole = "0";
    bool hasDot = dot != std::string::npos;
    if (nMode >= 0) {
        // Round the decimal digits to nMode places, half away from zero.
        size_t n = static_cast<size_t>(nMode);
        if (frac.size() > n) {
            bool up = frac[n] >= '5';
            frac.resize(n);
            if (up) {
                std::string digits = whole + frac;
                int k = static_cast<int>(digits.size()) - 1;
                for (; k >= 0; --k) {
                    if (digits[k] == '9') digits[k] = '0';
                    else { ++digits[k]; break; }
                }
                if (k < 0) digits.insert(0, "1");
                whole = digits.substr(0, digits.size() - n);
                frac = digits.substr(digits.size() - n);
            }
        } else {
            frac.append(n - frac.size(), '0');
        }
        hasDot = n > 0;
        if (whole.find_first_not_of('0') == std::string::npos && frac.find_first_not_of('0') == std::string::npos) sign.clear();
    }
    std::string grouped;
    int count = 0;
    for (int i = static_cast<int>(whole.size()) - 1; i >= 0; --i) {
        grouped.insert(grouped.begin(), whole[i]);
        if (++count % 3 == 0 && i > 0) grouped.insert(grouped.begin(), ',');
    }
    std::string out = sign + grouped;
    if (hasDot) out += "." + frac;
    return CString(std::move(out));
}

// ---------------------------------------------------------------------------
// CEncryptEngine

BOOL CEncryptEngine::HashMessage(const CString& text, CString& digest) const {
    digest = CString(crypto::HexLower(crypto::Sha1(text.str())));
    return TRUE;
}

BOOL CEncryptEngine::EncryptMD5(LPCSTR pszText, BYTE* digest, int nSize) {
    return nSize >= 0 && crypto::EncryptMD5(pszText, digest, static_cast<size_t>(nSize)) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// CTarvelDateTime

BOOL CTarvelDateTime::SetDate(int nDate) {
    m_nYear = m_nMonth = m_nDay = 0;
    int y = nDate / 10000, m = nDate / 100 % 100, d = nDate % 100;
    static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (nDate <= 0 || y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1] || (m == 2 && d == 29 && !leap))
        return FALSE;
    m_nYear = y;
    m_nMonth = m;
    m_nDay = d;
    return TRUE;
}

int CTarvelDateTime::GetDayOfWeek() const {
    if (!IsValid()) return -1;
    // Sakamoto's rule.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    int y = m_nYear - (m_nMonth < 3 ? 1 : 0);
    return (y + y / 4 - y / 100 + y / 400 + t[m_nMonth - 1] + m_nDay) % 7;
}

CString CTarvelDateTime::Format() const {
    if (!IsValid()) return CString();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", m_nYear, m_nMonth, m_nDay);
    return CString(buf);
}
