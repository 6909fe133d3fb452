// Dialog data exchange: CDataExchange, UpdateData, the DDX_ and DDV_ calls.
#include "win32/app.h"
#include "win32/dlg.h"
#include "win32/encoding.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Thrown by CDataExchange::Fail, caught by UpdateData.
struct ExchangeFailed {};

std::string WindowText(HWND h) {
    int n = GetWindowTextLength(h);
    std::vector<char> buf(static_cast<size_t>(std::max(n, 0)) + 1);
    GetWindowText(h, buf.data(), static_cast<int>(buf.size()));
    return buf.data();
}

bool Simplified() { return win32::GetACP() == CP_GB2312; }

// A framework message: the string table's text when it has one, else ours.
std::string Prompt(UINT id, const char* tw, const char* cn) {
    CString s;
    if (s.LoadString(id) && !s.IsEmpty()) return s.GetString();
    return Simplified() ? cn : tw;
}

void ShowFailure(CDataExchange* pDX, const std::string& text) {
    HWND owner = pDX->m_pDlgWnd ? pDX->m_pDlgWnd->GetSafeHwnd() : nullptr;
    MessageBox(owner, text.c_str(), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

std::string Trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return std::string();
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Integers: optional sign, digits, surrounding blanks; within [lo, hi].
bool ParseInteger(const std::string& text, long long lo, long long hi, long long& out) {
    std::string t = Trimmed(text);
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v;
    if (lo >= 0) {
        if (t[0] == '-') return false;
        unsigned long long u = std::strtoull(t.c_str(), &end, 10);
        if (u > static_cast<unsigned long long>(hi)) return false;
        v = static_cast<long long>(u);
    } else {
        v = std::strtoll(t.c_str(), &end, 10);
    }
    if (errno == ERANGE || !end || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseReal(const std::string& text, double& out) {
    std::string t = Trimmed(text);
    if (t.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(t.c_str(), &end);
    if (errno == ERANGE || !end || *end || !std::isfinite(v)) return false;
    out = v;
    return true;
}

template <class T>
void TextInteger(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi, bool isSigned) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseInteger(WindowText(h), lo, hi, v)) {
            ShowFailure(pDX, Prompt(AFX_IDP_PARSE_INT, "請輸入整數。", "请输入整数。"));
            pDX->Fail();
        }
        value = static_cast<T>(v);
    } else {
        char buf[32];
        if (isSigned)
            std::snprintf(buf, sizeof(buf), "%lld", static_cast<long long>(value));
        else
            std::snprintf(buf, sizeof(buf), "%llu", static_cast<unsigned long long>(value));
        SetWindowText(h, buf);
    }
}

template <class T>
void TextReal(CDataExchange* pDX, int nIDC, T& value, int digits) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseReal(WindowText(h), v)) {
            ShowFailure(pDX, Prompt(AFX_IDP_PARSE_REAL, "請輸入數字。", "请输入数字。"));
            pDX->Fail();
        }
        value = static_cast<T>(v);
    } else {
        char buf[64];
        std::snprintf(buf, sizeof(buf), "%.*g", digits, static_cast<double>(value));
        SetWindowText(h, buf);
    }
}

void RangeFailed(CDataExchange* pDX, const std::string& lo, const std::string& hi, bool real) {
    char buf[256];
    std::string fmt = real ? Prompt(AFX_IDP_PARSE_REAL_RANGE, "請輸入介於 %s 和 %s 之間的數字。", "请输入介于 %s 和 %s 之间的数字。")
                           : Prompt(AFX_IDP_PARSE_INT_RANGE, "請輸入介於 %s 和 %s 之間的整數。", "请输入介于 %s 和 %s 之间的整数。");
    // The table's text may use %1 and %2 as MFC's do.
    size_t p1 = fmt.find("%1"), p2 = fmt.find("%2");
    if (p1 != std::string::npos && p2 != std::string::npos) {
        std::string out = fmt;
        out.replace(out.find("%2"), 2, hi);
        out.replace(out.find("%1"), 2, lo);
        ShowFailure(pDX, out);
    } else {
        std::snprintf(buf, sizeof(buf), fmt.c_str(), lo.c_str(), hi.c_str());
        ShowFailure(pDX, buf);
    }
    pDX->Fail();
}

template <class T>
void MinMaxInteger(CDataExchange* pDX, T value, T minVal, T maxVal) {
    if (!pDX->m_bSaveAndValidate) return;
    if (value < minVal || value > maxVal) RangeFailed(pDX, std::to_string(minVal), std::to_string(maxVal), false);
}

std::string RealText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%g", v);
    return buf;
}

// Radio buttons of the group that starts at the control.
std::vector<HWND> RadioGroupFrom(HWND first) {
    std::vector<HWND> out;
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h != first && (GetWindowLongPtr(h, GWL_STYLE) & WS_GROUP)) break;
        if (SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) out.push_back(h);
    }
    return out;
}

} // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND h = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC) : nullptr;
    if (!h) {
        std::fprintf(stderr, "DDX: no control %d in the dialog\n", nIDC);
        throw ExchangeFailed{};
    }
    m_hWndLastControl = h;
    m_bEditLastControl = FALSE;
    m_idLastControl = nIDC;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND h = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail() {
    if (m_hWndLastControl && IsWindow(m_hWndLastControl)) {
        SetFocus(m_hWndLastControl);
        if (m_bEditLastControl) SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    throw ExchangeFailed{};
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const ExchangeFailed&) {
        return FALSE;
    }
    return TRUE;
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.GetSafeHwnd()) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(h)) {
        std::fprintf(stderr, "DDX_Control: control %d already has an object\n", nIDC);
        throw ExchangeFailed{};
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(h);
    else
        SetWindowText(h, value.GetString());
}

void DDX_Text(CDataExchange* pDX, int nIDC, char* value, int nMaxLen) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (!value || nMaxLen <= 0) return;
    if (pDX->m_bSaveAndValidate) {
        std::string t = win32::LimitBytes(WindowText(h), CP_UTF8, static_cast<size_t>(nMaxLen - 1));
        std::memcpy(value, t.c_str(), t.size() + 1);
    } else {
        SendMessage(h, EM_LIMITTEXT, static_cast<WPARAM>(nMaxLen - 1), 0);
        SetWindowText(h, value);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { TextInteger(pDX, nIDC, value, INT32_MIN, INT32_MAX, true); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { TextInteger(pDX, nIDC, value, 0, UINT32_MAX, false); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { TextInteger(pDX, nIDC, value, INT32_MIN, INT32_MAX, true); }
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) { TextInteger(pDX, nIDC, value, INT16_MIN, INT16_MAX, true); }
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { TextInteger(pDX, nIDC, value, 0, 255, false); }
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { TextReal(pDX, nIDC, value, 7); }
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { TextReal(pDX, nIDC, value, 15); }

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(SendMessage(h, BM_GETCHECK, 0, 0));
    else
        SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Check(CDataExchange* pDX, int nIDC, BOOL& value, int) {
    int v = value;
    DDX_Check(pDX, nIDC, v);
    value = v;
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND first = pDX->PrepareCtrl(nIDC);
    std::vector<HWND> group = RadioGroupFrom(first);
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (SendMessage(group[i], BM_GETCHECK, 0, 0) == BST_CHECKED) {
                value = static_cast<int>(i);
                break;
            }
    } else {
        for (size_t i = 0; i < group.size(); ++i)
            SendMessage(group[i], BM_SETCHECK, static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(SendMessage(h, CB_GETCURSEL, 0, 0));
    else
        SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

static void CBString(CDataExchange* pDX, int nIDC, CString& value, bool exact) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = WindowText(h);
        return;
    }
    LRESULT i = SendMessage(h, exact ? CB_FINDSTRINGEXACT : CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
    if (i != CB_ERR) {
        SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    } else if ((GetWindowLongPtr(h, GWL_STYLE) & 3) != CBS_DROPDOWNLIST) {
        SetWindowText(h, value.GetString());
    } else {
        SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) { CBString(pDX, nIDC, value, false); }
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) { CBString(pDX, nIDC, value, true); }

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(SendMessage(h, LB_GETCURSEL, 0, 0));
    else
        SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

static void LBString(CDataExchange* pDX, int nIDC, CString& value, bool exact) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        int i = static_cast<int>(SendMessage(h, LB_GETCURSEL, 0, 0));
        if (i < 0) {
            value.Empty();
            return;
        }
        int n = static_cast<int>(SendMessage(h, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
        std::vector<char> buf(static_cast<size_t>(std::max(n, 0)) + 1);
        SendMessage(h, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
        value = buf.data();
        return;
    }
    LRESULT i = SendMessage(h, exact ? LB_FINDSTRINGEXACT : LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
    SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) { LBString(pDX, nIDC, value, false); }
void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value) { LBString(pDX, nIDC, value, true); }

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(SendMessage(h, TBM_GETPOS, 0, 0));
    else
        SendMessage(h, TBM_SETPOS, TRUE, value);
}

void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = GetScrollPos(h, SB_CTL);
    else
        SetScrollPos(h, SB_CTL, value, TRUE);
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    SYSTEMTIME st{};
    if (pDX->m_bSaveAndValidate) {
        if (SendMessage(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) == GDT_VALID) value = CTime(st);
    } else if (value.GetAsSystemTime(st)) {
        SendMessage(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    }
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    SYSTEMTIME st{};
    if (pDX->m_bSaveAndValidate) {
        LRESULT r = SendMessage(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
        if (r == GDT_VALID)
            value = st;
        else
            value.SetStatus(COleDateTime::null);
    } else if (value.GetStatus() == COleDateTime::valid && value.GetAsSystemTime(st)) {
        SendMessage(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    } else {
        SendMessage(h, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    }
}

void DDX_IPAddress(CDataExchange* pDX, int nIDC, DWORD& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        SendMessage(h, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&value));
    else
        SendMessage(h, IPM_SETADDRESS, 0, static_cast<LPARAM>(value));
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (!pDX->m_bSaveAndValidate) {
        if (pDX->m_hWndLastControl && pDX->m_bEditLastControl)
            SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
        return;
    }
    std::string enc;
    win32::FromUtf8(value.GetString(), CP_ACP, enc);
    if (static_cast<int>(enc.size()) > nChars) {
        char buf[256];
        std::string fmt = Prompt(AFX_IDP_PARSE_STRING_SIZE, "請輸入不超過 %d 個字元。", "请输入不超过 %d 个字符。");
        size_t p = fmt.find("%1");
        if (p != std::string::npos) {
            fmt.replace(p, 2, std::to_string(nChars));
            ShowFailure(pDX, fmt);
        } else {
            std::snprintf(buf, sizeof(buf), fmt.c_str(), nChars);
            ShowFailure(pDX, buf);
        }
        pDX->Fail();
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) { MinMaxInteger(pDX, value, minVal, maxVal); }
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) { MinMaxInteger(pDX, value, minVal, maxVal); }
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) { MinMaxInteger(pDX, value, minVal, maxVal); }
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) { MinMaxInteger(pDX, value, minVal, maxVal); }
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) { MinMaxInteger(pDX, value, minVal, maxVal); }
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
    MinMaxInteger(pDX, static_cast<int>(value), static_cast<int>(minVal), static_cast<int>(maxVal));
}
void DDV_MinMaxSlider(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) { MinMaxInteger(pDX, value, minVal, maxVal); }

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
    if (!pDX->m_bSaveAndValidate) return;
    if (value < minVal || value > maxVal) RangeFailed(pDX, RealText(minVal), RealText(maxVal), true);
}

void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal) {
    if (!pDX->m_bSaveAndValidate) return;
    if (value < minVal || value > maxVal) RangeFailed(pDX, RealText(minVal), RealText(maxVal), true);
}
