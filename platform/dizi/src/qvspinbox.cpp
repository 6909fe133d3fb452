// Numeric spin boxes: typed-text filtering, scaled values, steps, data exchange.
#include "dizi/qvspinbox.h"

#include "win32/commctrl.h"
#include "win32/encoding.h"
#include "win32/msgbox.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

// The arrows beside a spin box: each click steps the box and leaves the arrow
// control's own position alone.
class CQVSpinArrows : public CSpinButtonCtrl {
public:
    // The arrows keep a plain pointer back to the box; the box clears it through Detach before it
    // goes away.
    explicit CQVSpinArrows(CQVSpinBox* box) : m_box(box) {}
    void Detach() { m_box = nullptr; }

protected:
    // Turns the sign of the proposed change into one step of the box, whatever its size. The
    // nonzero result makes the control drop its own change.
    void OnDeltaPos(NMHDR* header, LRESULT* result) {
        const auto* ud = reinterpret_cast<NMUPDOWN*>(header);
        if (m_box && ud->iDelta != 0) m_box->Step(ud->iDelta > 0 ? 1 : -1);
        *result = TRUE;
    }
    DECLARE_MESSAGE_MAP()

private:
    CQVSpinBox* m_box;
};

BEGIN_MESSAGE_MAP(CQVSpinArrows, CSpinButtonCtrl)
    ON_NOTIFY_REFLECT(UDN_DELTAPOS, OnDeltaPos)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CQVSpinBox, CEdit)
IMPLEMENT_DYNAMIC(CDeltaSpinBox, CQVSpinBox)

BEGIN_MESSAGE_MAP(CQVSpinBox, CEdit)
    ON_CONTROL_REFLECT_EX(EN_CHANGE, OnTextChange)
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Ten to the ninth is the largest power of ten that fits in a 32-bit int, which GetDpBase returns.
constexpr int kMaxDP = 9;

int64_t Pow10(int n) {
    int64_t v = 1;
    while (n-- > 0) v *= 10;
    return v;
}

// Picks the wording of the messages: simplified Chinese under code page 936, traditional under any
// other.
bool Simplified() {
    return win32::GetACP() == CP_GB2312;
}

} // namespace

CQVSpinBox::CQVSpinBox() = default;

CQVSpinBox::~CQVSpinBox() {
    if (m_pArrows) {
        // Cut the link first, so that a notification sent while the arrows are being destroyed
        // cannot step a box that is half gone.
        m_pArrows->Detach();
        if (::IsWindow(m_pArrows->m_hWnd)) m_pArrows->DestroyWindow();
        delete m_pArrows;
    }
}

BOOL CQVSpinBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    if (!CEdit::Create(dwStyle, rect, pParentWnd, nID)) return FALSE;
    EnsureArrows();
    return TRUE;
}

// Makes the arrows as a sibling of the edit control, so the box needs both its window and a parent
// first. Create calls it directly, and the data exchange calls it after subclassing a dialog's
// control.
BOOL CQVSpinBox::EnsureArrows() {
    if (m_pArrows) return TRUE;
    if (!m_hWnd || !GetParent()) return FALSE;
    auto* arrows = new CQVSpinArrows(this);
    CRect edit;
    GetWindowRect(&edit);
    CRect r(0, 0, std::max(::GetSystemMetrics(SM_CXVSCROLL), 12), edit.Height());
    if (!arrows->Create(WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT, r, GetParent(), 0)) {
        delete arrows;
        return FALSE;
    }
    // These numbers have nothing to do with the box's own range. Since OnDeltaPos refuses each
    // change, the position rests in the middle with room to move both ways.
    arrows->SetRange32(0, 100);
    arrows->SetPos(50);
    arrows->SetBuddy(this);
    m_pArrows = arrows;
    return TRUE;
}

// Bounds may come in either order. Keeping the minimum at or below the maximum is what std::clamp
// needs in SetValue, GetValue and Step. Text already shown is not changed.
void CQVSpinBox::SetRange(int minimum, int maximum) {
    m_nMin = std::min(minimum, maximum);
    m_nMax = std::max(minimum, maximum);
}

void CQVSpinBox::GetRange(int& minimum, int& maximum, int& decimals) const {
    minimum = m_nMin;
    maximum = m_nMax;
    decimals = m_nDP;
}

void CQVSpinBox::SetDP(int decimals) {
    m_nDP = std::clamp(decimals, 0, kMaxDP);
}

int CQVSpinBox::GetDpBase(int decimals) const {
    return static_cast<int>(Pow10(decimals < 0 ? m_nDP : std::min(decimals, kMaxDP)));
}

void CQVSpinBox::SetUsePrecision(BOOL use) {
    m_bPrecision = use;
}

// Writes an integer scaled by ten to the number of decimals. With two decimals 1250 gives "12.50"
// with precision on and "12.5" with it off; 1200 then gives just "12".
CString CQVSpinBox::FormatValue(int value) const {
    const int64_t base = Pow10(m_nDP);
    const int64_t v = value;
    // The sign is handled apart from the digits: -5 with two decimals has a whole part of 0, which
    // could not carry the minus of "-0.05". In 64 bits the lowest int can be negated too.
    const int64_t magnitude = v < 0 ? -v : v;
    std::string s = (v < 0 ? "-" : "") + std::to_string(magnitude / base);
    if (m_nDP > 0) {
        std::string frac = std::to_string(magnitude % base);
        // Restores the leading zeros lost in the conversion: a remainder of 5 with two decimals
        // becomes "05". A remainder below the base never has more digits than there are decimals.
        frac.insert(0, static_cast<size_t>(m_nDP) - frac.size(), '0');
        if (!m_bPrecision)
            while (!frac.empty() && frac.back() == '0') frac.pop_back();
        if (!frac.empty()) s += "." + frac;
    }
    return CString(s.c_str());
}

bool CQVSpinBox::IsAcceptable(const char* text) const {
    // A number being typed: an optional minus (when negatives are in range),
    // digits, and with decimals one point and at most that many digits after it.
    const char* p = text;
    if (*p == '-') {
        if (m_nMin >= 0) return false;
        ++p;
    }
    int whole = 0, frac = 0;
    bool point = false;
    for (; *p; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (point) ++frac;
            else ++whole;
        } else if (*p == '.' && !point && m_nDP > 0) {
            point = true;
        } else {
            return false;
        }
    }
    // Empty text, a lone "-" or a lone "." passes where its characters are allowed, because typing
    // goes through such states. ParseValue is the one that demands a digit.
    return whole <= 10 && frac <= m_nDP;
}

// Reads the text into a scaled integer without applying the range. On failure it returns FALSE and
// leaves value untouched.
BOOL CQVSpinBox::ParseValue(int& value) const {
    CString text;
    GetWindowText(text);
    text.Trim();
    if (!IsAcceptable(text.GetString())) return FALSE;
    const char* p = text.GetString();
    const bool negative = *p == '-';
    if (negative) ++p;
    int64_t whole = 0, frac = 0;
    int fracDigits = 0, digits = 0;
    bool point = false;
    for (; *p; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        ++digits;
        if (point) {
            frac = frac * 10 + (*p - '0');
            ++fracDigits;
        } else {
            whole = whole * 10 + (*p - '0');
        }
    }
    if (digits == 0) return FALSE;
    // Missing decimals count as zeros: "1.5" with two decimals gives 1 * 100 + 5 * 10 = 150.
    int64_t scaled = whole * Pow10(m_nDP) + frac * Pow10(m_nDP - fracDigits);
    if (negative) scaled = -scaled;
    if (scaled < INT32_MIN || scaled > INT32_MAX) return FALSE;
    value = static_cast<int>(scaled);
    return TRUE;
}

// The edit control sends EN_CHANGE while SetWindowText runs, so the flag is up just long enough
// for OnTextChange to swallow it.
void CQVSpinBox::SetTextQuietly(const CString& text) {
    m_bSetting = true;
    SetWindowText(text);
    m_bSetting = false;
}

// Clamps to the range and also records the text as the last good one, so a later refused character
// restores this value. It works before the window exists, but then only the record is kept.
void CQVSpinBox::SetValue(int value) {
    const CString text = FormatValue(std::clamp(value, m_nMin, m_nMax));
    m_strLastGood = text;
    if (m_hWnd) SetTextQuietly(text);
}

// Text without a usable number yields the minimum. With m_bInnerMinMax off, an out-of-range number
// is returned as typed, which lets DDV_MinMaxSpinBox report it.
int CQVSpinBox::GetValue() const {
    int v = 0;
    if (!ParseValue(v)) return m_nMin;
    return m_bInnerMinMax ? std::clamp(v, m_nMin, m_nMax) : v;
}

void CQVSpinBox::Step(int count) {
    int v = 0;
    if (!ParseValue(v)) v = m_nMin;
    // Added in 64 bits so that a large step cannot wrap before the clamp. From 95 with a step of
    // 10 and a maximum of 100, 105 becomes 100.
    const int64_t next = static_cast<int64_t>(v) + static_cast<int64_t>(count) * GetStep();
    const int clamped = static_cast<int>(std::clamp<int64_t>(next, m_nMin, m_nMax));
    const CString text = FormatValue(clamped);
    m_strLastGood = text;
    SetWindowText(text);   // the parent hears EN_CHANGE as for typing
    SetSel(text.GetLength(), text.GetLength());
}

BOOL CQVSpinBox::OnTextChange() {
    if (m_bSetting) return TRUE;   // our own change: nobody else needs it
    CString text;
    GetWindowText(text);
    if (IsAcceptable(text.GetString())) {
        m_strLastGood = text;
        return FALSE;   // the parent gets EN_CHANGE too
    }
    // Refuse the typed character: put the last good text back, caret at its end.
    ::MessageBeep(MB_OK);
    SetTextQuietly(m_strLastGood);
    SetSel(m_strLastGood.GetLength(), m_strLastGood.GetLength());
    return TRUE;
}

// The four keys return without reaching the edit control, so the caret does not move as well. The
// page keys count as ten steps.
void CQVSpinBox::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    switch (ch) {
    case VK_UP: Step(1); return;
    case VK_DOWN: Step(-1); return;
    case VK_PRIOR: Step(10); return;
    case VK_NEXT: Step(-10); return;
    default: CEdit::OnKeyDown(ch, repeat, flags);
    }
}

BOOL CQVSpinBox::OnMouseWheel(UINT, short delta, CPoint) {
    // One step per message, however large the wheel movement it reports.
    if (delta != 0) Step(delta > 0 ? 1 : -1);
    return TRUE;
}

void CQVSpinBox::OnKillFocus(CWnd* newWnd) {
    int v = 0;
    // Here SetValue is called for its clamp: 150 in a range of 0 to 100 is rewritten as 100 when
    // the focus leaves. The parent gets no EN_CHANGE for it.
    if (m_bInnerMinMax && ParseValue(v) && (v < m_nMin || v > m_nMax)) SetValue(v);
    CEdit::OnKillFocus(newWnd);
}

UINT CQVSpinBox::OnGetDlgCode() {
    // Claims the arrow keys, which the dialog would otherwise use to move the focus between
    // controls.
    return CEdit::OnGetDlgCode() | DLGC_WANTARROWS;
}

void CQVSpinBox::OnDestroy() {
    // Only the arrows' window goes here; the object itself is deleted in the destructor.
    if (m_pArrows && ::IsWindow(m_pArrows->m_hWnd)) m_pArrows->DestroyWindow();
    CEdit::OnDestroy();
}

// --- data exchange ------------------------------------------------------------

namespace {

// Attaches the box to its dialog control on the first exchange. Range and decimals are set before
// any value moves, because SetValue and ParseValue depend on them.
void Prepare(CDataExchange* pDX, int nIDC, CQVSpinBox& spin, int minimum, int maximum, int decimals) {
    if (!spin.m_hWnd) {
        spin.SubclassDlgItem(nIDC, pDX->m_pDlgWnd);
        spin.EnsureArrows();
    }
    spin.SetRange(minimum, maximum);
    spin.SetDP(decimals);
    // Tells the exchange which control gets the focus back if it fails.
    pDX->PrepareEditCtrl(nIDC);
}

void Refuse(CDataExchange* pDX, const CString& text) {
    pDX->m_pDlgWnd->MessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

} // namespace

void DDX_SpinBox(CDataExchange* pDX, int nIDC, CQVSpinBox& spin, int minimum, int maximum, int decimals, int& value) {
    Prepare(pDX, nIDC, spin, minimum, maximum, decimals);
    if (!pDX->m_bSaveAndValidate) {
        spin.SetValue(value);
        return;
    }
    int v = 0;
    // Fail ends the exchange with an exception, so after bad text the caller's value stays as it
    // was.
    if (!spin.ParseValue(v)) Refuse(pDX, Simplified() ? "请输入数值。" : "請輸入數值。");
    value = spin.GetValue();
}

void DDV_MinMaxSpinBox(CDataExchange* pDX, int nIDC, CQVSpinBox& spin, int minimum, int maximum, int decimals,
                       int& value) {
    if (!pDX->m_bSaveAndValidate) return;
    pDX->PrepareEditCtrl(nIDC);
    if (value >= std::min(minimum, maximum) && value <= std::max(minimum, maximum)) return;
    // A box without a window, used only to write the limits as the user would type them: 150 with
    // two decimals reads "1.5".
    CQVSpinBox format;
    format.SetRange(minimum, maximum);
    format.SetDP(decimals);
    format.SetUsePrecision(FALSE);
    CString text;
    text.Format(Simplified() ? "请输入介于 %s 与 %s 之间的数值。" : "請輸入介於 %s 與 %s 之間的數值。",
                format.FormatValue(std::min(minimum, maximum)).GetString(),
                format.FormatValue(std::max(minimum, maximum)).GetString());
    (void)spin;
    Refuse(pDX, text);
}

void DDX_DeltaSpinBox(CDataExchange* pDX, int nIDC, CDeltaSpinBox& spin, int minimum, int maximum, int decimals,
                      int& value) {
    DDX_SpinBox(pDX, nIDC, spin, minimum, maximum, decimals, value);
}

void DDV_MinMaxDeltaSpinBox(CDataExchange* pDX, int nIDC, CDeltaSpinBox& spin, int minimum, int maximum,
                            int decimals, int& value) {
    DDV_MinMaxSpinBox(pDX, nIDC, spin, minimum, maximum, decimals, value);
}
