// The credit-rate strip of the Hong Kong page (kind 7).
#include "panes/tick/hk/tickhkstrips.h"

#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "panes/tick/hk/tickhkmodules.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstdlib>

// Draws one line of title, date and values for a single record of the host pane's symbol. Showing
// the window or changing the symbol requests the stored data and rebuilds the lists: the record
// pointers, their dates, and the positions whose date equals the latest one. The slow refresh then
// moves m_current through those positions, and DrawStrip paints the record m_current names. Data
// notices repeat the request, the rebuild or both, depending on their kind.
IMPLEMENT_DYNCREATE(CTickCreditRateWnd, CTickNoToolChildWnd)

BEGIN_MESSAGE_MAP(CTickCreditRateWnd, CTickNoToolChildWnd)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CTickCreditRateWnd::CTickCreditRateWnd() = default;

CTickCreditRateWnd::~CTickCreditRateWnd() {
    m_records.clear();
    m_dates.clear();
    m_sortedDates.clear();
    m_rotation.clear();
}

CStockKey* CTickCreditRateWnd::GetStockKey() { return hkmodule::HostKey(this); }
BOOL CTickCreditRateWnd::IsParentReady() { return hkmodule::HostReady(this); }

// The number is read by its digits, so 20240315 becomes "2024/03/15". Zero, a negative number or
// one without exactly eight digits gives an empty string.
CString CTickCreditRateWnd::FormatRecordDate(int date) {
    if (date <= 0) return CString();
    CString text;
    text.Format("%d", date);
    if (text.GetLength() != 8) return CString();
    return text.Left(4) + "/" + text.Mid(4, 2) + "/" + text.Mid(6);
}

// Decides the font of a value in DrawStrip. atol stops at the first character that is no digit, so
// "12.5" gives 12 and takes the digit font, while "--" gives 0 and takes the text font.
bool CTickCreditRateWnd::IsDigitValue(const CString& text) { return std::atol(text) != 0; }

int CTickCreditRateWnd::RebuildRecords() {
    CStockKey* key = GetStockKey();
    // Without a key the old records stay as they are and their count is returned; the clearing
    // below must not run before this test.
    if (!key) return static_cast<int>(m_records.size());
    m_records.clear();
    m_dates.clear();
    m_sortedDates.clear();
    m_rotation.clear();
    m_latest.Empty();
    m_rotationAt = 0;
    const int n = key->GetDBItemCount(kDataKind, "");
    for (int i = 0; i < n; ++i) {
        const CStringArray* values = key->GetDBItemStringArrayAt(kDataKind, i, "");
        if (!values) continue;
        m_records.push_back(values);
        CString date;
        date.Format("%ld", static_cast<long>(key->GetDBItemDateAt(kDataKind, i, "")));
        m_dates.push_back(date);
    }
    if (!m_dates.empty()) {
        m_sortedDates = m_dates;
        // The dates are texts of digits, so for dates of equal length the order of the texts is
        // the order of the days, and the last one is the latest.
        std::sort(m_sortedDates.begin(), m_sortedDates.end(),
                  [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
        m_latest = m_sortedDates.back();
        // Dates 20240102, 20240103, 20240103 give 20240103 as the latest and positions 1 and 2 for
        // the rotation.
        for (size_t i = 0; i < m_dates.size(); ++i)
            if (m_dates[i].CompareNoCase(m_latest) == 0) m_rotation.push_back(static_cast<UINT>(i));
    }
    return static_cast<int>(m_records.size());
}

int CTickCreditRateWnd::GetRecordDate(int index) {
    CStockKey* key = GetStockKey();
    // -1 stands for a missing key; DrawStrip tests for it before it draws a date.
    return key ? key->GetDBItemDateAt(kDataKind, index, "") : -1;
}

const CStringArray* CTickCreditRateWnd::GetRecord(int index) {
    if (index < 0 || index >= static_cast<int>(m_records.size()) || !GetStockKey()) return nullptr;
    const CStringArray* values = m_records[static_cast<size_t>(index)];
    // A record with 501 values or more is refused, and the strip then shows the date alone.
    return values && values->GetSize() < 501 ? values : nullptr;
}

void CTickCreditRateWnd::RequestData() {
    if (!FindHostTickPane(nullptr)) return;
    if (CStockKey* key = GetStockKey()) key->UpdateDBData(kDataKind, "");
}

void CTickCreditRateWnd::OnSymbolChanged() {
    // The request goes out first, and the rebuild reads what the key holds at that moment. A later
    // notice of kind 8 rebuilds again.
    RequestData();
    RebuildRecords();
    m_current = 0;
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

void CTickCreditRateWnd::OnShowChild(BOOL shown) {
    if (shown) OnSymbolChanged();
}

void CTickCreditRateWnd::OnColorChanged() {
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

void CTickCreditRateWnd::OnVDDataNotify(WPARAM kind, LPARAM, BOOL forThisSymbol) {
    if (!forThisSymbol || !FindHostTickPane(nullptr) || !GetStockKey()) return;
    // Kind 8 rebuilds without a new request, so a notice of that kind does not set off another
    // request. Kinds not listed return before the repaint.
    switch (kind) {
    case 1:
    case 2:
        RequestData();
        break;
    case 3:
        RequestData();
        RebuildRecords();
        break;
    case 8: RebuildRecords(); break;
    default: return;
    }
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

void CTickCreditRateWnd::OnDataReload() {
    // The next paint shows "--" for the date and values. UpdateWindow at the end forces that paint
    // at once, and OnDraw then drops the flag.
    m_placeholder = true;
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
    OnSymbolChanged();
    if (GetSafeHwnd()) UpdateWindow();
}

void CTickCreditRateWnd::OnSlowRefresh() {
    if (m_rotation.empty()) return;
    if (m_rotation.size() == 1) {
        m_rotationAt = 0;
        m_current = static_cast<int>(m_rotation[0]);
    } else {
        // With positions {1, 2} successive calls show 1, then 2; the index is then 2, past the
        // end, so the third call starts over at 1. The test also covers a list that has become
        // shorter.
        if (m_rotationAt >= static_cast<int>(m_rotation.size())) m_rotationAt = 0;
        m_current = static_cast<int>(m_rotation[static_cast<size_t>(m_rotationAt)]);
        ++m_rotationAt;
    }
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

void CTickCreditRateWnd::DrawStrip(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    CRect area = client;
    area.DeflateRect(3, 3, 3, 3);
    CTickModeData* data = GetHostModeData();
    CFontRef* text = data ? data->GetFont(0) : nullptr;
    CFontRef* digit = data ? data->GetFont(1) : nullptr;
    const UINT flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(SchemeColor(21));
    if (text) {
        CFont* old = pDC->SelectObject(text->GetFont());
        const CString title = CStrUtil::LoadResourceString(kStrTitle);
        CRect r = area;
        pDC->DrawText(title, &r, DT_LEFT | flags);
        // Measured while the text font is still selected, and kept in a member because the date
        // and values are placed from it below.
        m_titleWidth = pDC->GetTextExtent(title).cx;
        pDC->SelectObject(old);
    }
    if (m_current >= 0 && digit) {
        int x = area.left + m_titleWidth + 10;
        const int d = GetRecordDate(m_current);
        if (d != -1 && m_current < static_cast<int>(m_records.size())) {
            CFont* old = pDC->SelectObject(digit->GetFont());
            const CString date = m_placeholder ? CString("--") : FormatRecordDate(d);
            CRect r(x, area.top, area.right, area.bottom);
            pDC->DrawText(date, &r, DT_LEFT | flags);
            x += pDC->GetTextExtent(date).cx + 10;
            if (const CStringArray* values = GetRecord(m_current)) {
                const int shown = ShownValueCount(static_cast<int>(values->GetSize()));
                for (int i = 0; i < shown; ++i) {
                    const CString value = m_placeholder ? CString("--") : values->GetAt(i);
                    // The font is chosen for each value, so x has to advance by the width measured
                    // in the font just selected.
                    CFontRef* font = IsDigitValue(value) ? digit : text;
                    if (!font) break;
                    pDC->SelectObject(font->GetFont());
                    CRect v(x, area.top, area.right, area.bottom);
                    pDC->DrawText(value, &v, DT_LEFT | flags);
                    x += pDC->GetTextExtent(value).cx + 10;
                }
            }
            // Several fonts may have been selected since; putting back the first one releases them
            // from the device context.
            pDC->SelectObject(old);
        }
    }
    DrawModuleFrame(this, pDC, client);
}

void CTickCreditRateWnd::OnDraw(CDC* pDC) {
    if (!GetColorScheme()) return;
    PaintClipBox(pDC, [this](CDC* dc, const CRect&) {
        if (IsParentReady()) DrawStrip(dc);
    });
    // Cleared after one paint, whether or not the strip could be drawn.
    m_placeholder = false;
}

void CTickCreditRateWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetColorScheme()) return;
    CRect client;
    GetClientRect(&client);
    // The background is filled here, since this path does not go through PaintClipBox. It also
    // leaves m_placeholder alone.
    pDC->FillSolidRect(&client, SchemeColor(20));
    if (IsParentReady()) DrawStrip(pDC);
}

void CTickCreditRateWnd::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }
