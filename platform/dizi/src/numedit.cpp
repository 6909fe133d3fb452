// Number and price edits: characters checked as they are typed, values
// clamped when the focus leaves.
#include "dizi/numedit.h"

#include "win32/msgbox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

// Edit control for a bounded decimal number. A typed character is tried out in the whole text it
// would produce, and refused with a beep if that text could not be the start of a number. Pasted
// text skips this test, so reading the window runs the same syntax check again and falls back on
// the last good value. Leaving the field clamps the number and rewrites what is shown. The small
// second class selects its text on gaining the focus.
IMPLEMENT_DYNAMIC(CNumEdit, CEdit)

BEGIN_MESSAGE_MAP(CNumEdit, CEdit)
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CNumEdit::CNumEdit() = default;
CNumEdit::~CNumEdit() = default;

void CNumEdit::SetRange(double minimum, double maximum) {
    if (minimum > maximum) std::swap(minimum, maximum);
    m_dMin = minimum;
    m_dMax = maximum;
    // The stored value follows the new range at once; text already in the window stays until the
    // next SetValue or loss of focus.
    m_dLast = Clamp(m_dLast);
}

void CNumEdit::GetRange(double& minimum, double& maximum) const {
    minimum = m_dMin;
    maximum = m_dMax;
}

void CNumEdit::SetDecimalPlaces(int places) { m_nDecimals = places < 0 ? 0 : places > 9 ? 9 : places; }

double CNumEdit::Clamp(double value) const {
    // NaN fails both comparisons below and would come out unchanged, so it and the infinities
    // become the minimum.
    if (!std::isfinite(value)) return m_dMin;
    return value < m_dMin ? m_dMin : value > m_dMax ? m_dMax : value;
}

CString CNumEdit::FormatValue(double value) const {
    char buf[64];
    // At two places -0.004 prints as "-0.00", and dropping the first character leaves "0.00".
    std::snprintf(buf, sizeof buf, "%.*f", m_nDecimals, value);
    // "-0" and "-0.00" read as zero.
    if (buf[0] == '-' && std::strtod(buf, nullptr) == 0) return CString(buf + 1);
    return CString(buf);
}

void CNumEdit::SetValue(double value) {
    m_dLast = Clamp(value);
    if (m_hWnd) SetWindowText(FormatValue(m_dLast));
}

// Judges text that may be unfinished: an empty string, "12." or, with a negative minimum, "-"
// pass, so ParseValue has to ask for a digit as well.
bool CNumEdit::IsAcceptable(const CString& text) const {
    const std::string s = text.GetString();
    size_t i = 0;
    if (i < s.size() && s[i] == '-') {
        if (m_dMin >= 0) return false;
        ++i;
    }
    bool point = false;
    int decimals = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            if (point && ++decimals > m_nDecimals) return false;
        } else if (c == '.' && !point && m_nDecimals > 0) {
            point = true;
        } else {
            return false;
        }
    }
    return true;
}

BOOL CNumEdit::ParseValue(double& value) const {
    if (!m_hWnd) return FALSE;
    CString text;
    GetWindowText(text);
    if (!IsAcceptable(text)) return FALSE;
    const std::string s = text.GetString();
    if (s.find_first_of("0123456789") == std::string::npos) return FALSE;
    value = std::strtod(s.c_str(), nullptr);
    return TRUE;
}

double CNumEdit::GetValue() const {
    double v = 0;
    return ParseValue(v) ? Clamp(v) : m_dLast;
}

void CNumEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Backspace and the control characters of the edit's shortcuts go on.
    if (nChar < 0x20) {
        CEdit::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    CString text;
    GetWindowText(text);
    int start = 0, end = 0;
    GetSel(start, end);
    const std::string s = text.GetString();
    const size_t a = std::min<size_t>(static_cast<size_t>(std::max(start, 0)), s.size());
    const size_t b = std::min<size_t>(static_cast<size_t>(std::max(end, start)), s.size());
    // Typing replaces the selection: "12.5" with 1 to 3 selected and a 7 typed gives "1" + "7" +
    // "5", and "175" is what gets checked.
    std::string typed = s.substr(0, a);
    if (nChar < 0x80) typed.push_back(static_cast<char>(nChar));
    else typed.push_back('\x01');  // anything beyond ASCII is no part of a number
    typed += s.substr(b);
    if (!IsAcceptable(CString(typed.c_str()))) {
        ::MessageBeep(MB_OK);
        return;
    }
    CEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CNumEdit::OnKillFocus(CWnd* pNewWnd) {
    CEdit::OnKillFocus(pNewWnd);
    double v = 0;
    // Unreadable text leaves m_dLast alone, and the rewrite below brings that value back.
    if (ParseValue(v)) m_dLast = Clamp(v);
    const CString shown = FormatValue(m_dLast);
    CString text;
    GetWindowText(text);
    if (text != shown) SetWindowText(shown);
}

IMPLEMENT_DYNAMIC(CFocusEdit, CEdit)

BEGIN_MESSAGE_MAP(CFocusEdit, CEdit)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CFocusEdit::CFocusEdit() = default;
CFocusEdit::~CFocusEdit() = default;

void CFocusEdit::OnSetFocus(CWnd* pOldWnd) {
    CEdit::OnSetFocus(pOldWnd);
    SetSel(0, -1);
}
