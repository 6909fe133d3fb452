// The inspect panel beside a K-line chart: layout of the header, the area
// rows and the footer, and the painting through one off-screen bitmap.
#include "panes/kchart/inspwnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "ridaravir/drawfunc.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CInspectWnd, CWnd)

BEGIN_MESSAGE_MAP(CInspectWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_MESSAGE(0x604, OnColorChange)
    ON_MESSAGE(0x605, OnClearMessage)
    ON_MESSAGE(0x609, OnFontChange)
END_MESSAGE_MAP()

namespace {

constexpr int kGap = 2;              // spacing between rows and from the edges
constexpr int kMainBottomItems = 5;  // group 0: items 1-4 at the bottom of the first area
constexpr int kFooterFrom = 5;       // group 0: items 5 onward in the footer

CFontRef* TextFont() {
    CFontRef* font = nullptr;
    if (!g_pFontMgr || !g_pFontMgr->GetTextFont(CInspectWnd::kFontSize, &font)) return nullptr;
    return font;
}

bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

int Luminance(COLORREF c) { return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000; }

// The text colour on a band: the item's own unless it is too close to the
// band's brightness, then black or white, whichever reads.
COLORREF Readable(COLORREF text, COLORREF band) {
    if (std::abs(Luminance(text) - Luminance(band)) >= 96) return text;
    return Luminance(band) > 127 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

RECT Deflated(const RECT& r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy}; }

} // namespace

CInspectWnd::CInspectWnd() = default;
CInspectWnd::~CInspectWnd() = default;

int CInspectWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    m_pColorSet = GetColorSetOfWnd(this);
    return 0;
}

bool CInspectWnd::IsBare() { return GetSafeHwnd() && IsFullScreenBare(this); }

// ---- layout ----

void CInspectWnd::SetAreas(const std::vector<RECT>& areas) {
    if (areas.empty()) return;
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd()) GetClientRect(&client);
    m_rcHeader = client;
    m_rcHeader.bottom = areas.front().top - kGap;
    m_areas.clear();
    for (const RECT& a : areas) m_areas.push_back(RECT{client.left, a.top, client.right, a.bottom});
    m_rcFooter = client;
    m_rcFooter.top = areas.back().bottom + (IsBare() ? 0 : kGap);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CInspectWnd::SetGroups(const std::vector<InspectGroup>& groups) {
    m_groups = groups;
    ++m_groupsChanges;
}

void CInspectWnd::Clear() {
    m_groups.clear();
    ++m_groupsChanges;
    if (!GetSafeHwnd()) return;
    Invalidate(FALSE);
    UpdateWindow();
}

void CInspectWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
    const std::vector<RECT> areas = m_areas;
    SetAreas(areas);
}

LRESULT CInspectWnd::OnColorChange(WPARAM, LPARAM) {
    m_pColorSet = GetColorSetOfWnd(this);
    Invalidate(FALSE);
    return 1;
}

LRESULT CInspectWnd::OnClearMessage(WPARAM, LPARAM) {
    Clear();
    return 1;
}

LRESULT CInspectWnd::OnFontChange(WPARAM, LPARAM) {
    Invalidate(FALSE);
    return 0;
}

bool CInspectWnd::TextFits(CDC* dc, CFontRef* font, const CString& text, const RECT& rect) {
    if (!font || text.IsEmpty() || IsEmptyRect(rect)) return false;
    const CSize size = font->CalcTextSizeCached(dc, text);
    return size.cx <= rect.right - rect.left && size.cy <= rect.bottom - rect.top;
}

CInspectWnd::RowRects CInspectWnd::LayoutRow(CDC* dc, CFontRef* font, const RECT& rect, bool fromBottom,
                                             const CString& label, const CString& value, const CString& mark) {
    RowRects out;
    if (!font) return out;
    const CSize l = label.IsEmpty() ? CSize(0, 0) : font->CalcTextSizeCached(dc, label);
    const CSize v = value.IsEmpty() ? CSize(0, 0) : font->CalcTextSizeCached(dc, value);
    const CSize m = mark.IsEmpty() ? CSize(0, 0) : font->CalcTextSizeCached(dc, mark);
    int h = std::max({l.cy, v.cy, m.cy, font->GetHeight()});
    h = std::min(h, static_cast<int>(std::max<LONG>(rect.bottom - rect.top, 0)));
    out.height = h;
    out.row = rect;
    if (fromBottom) out.row.top = rect.bottom - h;
    else out.row.bottom = rect.top + h;
    out.label = out.row;
    out.label.left = out.row.left + kGap;
    out.label.right = std::min(out.label.left + l.cx, out.row.right);
    if (value.IsEmpty()) return out;
    out.value = out.row;
    out.value.right = out.row.right - kGap;
    if (!mark.IsEmpty()) {
        const int gap = font->CalcTextSizeCached(dc, CString("9")).cx / 4;
        out.mark = out.row;
        out.mark.right = out.value.right;
        out.mark.left = out.mark.right - m.cx;
        out.value.right = out.mark.left - gap;
    }
    out.value.left = std::max(out.label.right, out.value.right - v.cx);
    return out;
}

// ---- painting ----

void CInspectWnd::PutText(CDC* dc, const CString& text, const RECT& rect, COLORREF color, UINT format) {
    RECT r = rect;
    dc->SetTextColor(color);
    dc->DrawText(text, &r, format);
    m_drawn.push_back(DrawnText{text, rect});
}

void CInspectWnd::DrawMark(CDC* dc, const CString& mark, const RECT& rect) {
    if (IsEmptyRect(rect) || !m_pColorSet) return;
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    const int cy = std::max(3, std::min(w, h) * 2 / 3);
    if (mark == "U") CDrawFunc::DrawArrow(dc, 1, m_pColorSet->GetColor(28), rect.left, rect.top, w, cy, h);
    else if (mark == "D") CDrawFunc::DrawArrow(dc, 0, m_pColorSet->GetColor(29), rect.left, rect.top, w, cy, h);
    else if (mark == "N") PutText(dc, "=", rect, m_pColorSet->GetColor(21), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CInspectWnd::DrawRows(CDC* dc, CFontRef* font, RECT rect, const std::vector<InspectItem>& items, size_t from,
                           bool spacing, bool fitTest, bool marks) {
    for (size_t i = from; i < items.size(); ++i) {
        if (rect.bottom - rect.top <= 0) break;
        const InspectItem& item = items[i];
        const RowRects row = LayoutRow(dc, font, rect, false, item.Label, item.Value, marks ? item.Mark : CString());
        if (row.height <= 0) break;
        if (!fitTest || TextFits(dc, font, item.Label, row.label))
            PutText(dc, item.Label, row.label, item.Color, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (!item.Value.IsEmpty() && (!fitTest || TextFits(dc, font, item.Value, row.value)))
            PutText(dc, item.Value, row.value, item.Color, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        if (marks) DrawMark(dc, item.Mark, row.mark);
        rect.top += row.height + (spacing ? kGap : 0);
    }
}

void CInspectWnd::Draw(CDC* dc) {
    m_drawn.clear();
    if (!m_pColorSet && GetSafeHwnd()) m_pColorSet = GetColorSetOfWnd(this);
    CFontRef* font = TextFont();
    if (!dc || !m_pColorSet || !font) return;
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd()) GetClientRect(&client);
    const bool bare = IsBare();
    const COLORREF border = m_pColorSet->GetColor(70);

    // 1. Background and frames.
    dc->FillSolidRect(&client, m_pColorSet->GetColor(20));
    CDrawFunc::DrawChartBorder(dc, client, border, 1);
    CDrawFunc::DrawChartBorder(dc, m_rcHeader, border, 1);
    for (const RECT& a : m_areas) CDrawFunc::DrawChartBorder(dc, a, border, 1);
    if (!bare) CDrawFunc::DrawChartBorder(dc, m_rcFooter, border, 1);

    CFont* old = dc->SelectObject(font->GetFont());
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const std::vector<InspectItem> none;
    const std::vector<InspectItem>& main = m_groups.empty() ? none : m_groups[0].Items;

    // 2. Header.
    if (!main.empty()) {
        const RECT r = Deflated(m_rcHeader, kGap, kGap);
        if (TextFits(dc, font, main[0].Label, r))
            PutText(dc, main[0].Label, r, main[0].Color, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    // 3. The first area: the bar's own values from the bottom up, a rule,
    // then group 1 from the top down.
    if (m_bShowMainValues && !m_areas.empty()) {
        RECT r = Deflated(m_areas[0], kGap, kGap);
        const size_t last = std::min(main.size(), static_cast<size_t>(kMainBottomItems));
        for (size_t i = last; i-- > 1;) {
            if (r.bottom - r.top <= 0) break;
            const InspectItem& item = main[i];
            const RowRects row = LayoutRow(dc, font, r, true, item.Label, item.Value, CString());
            if (row.height <= 0) break;
            if (TextFits(dc, font, item.Label, row.label))
                PutText(dc, item.Label, row.label, item.Color, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            if (TextFits(dc, font, item.Value, row.value))
                PutText(dc, item.Value, row.value, item.Color, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
            r.bottom -= row.height + kGap;
        }
        if (r.bottom > r.top) CDrawFunc::DrawChartBorder(dc, RECT{r.left, r.bottom, r.right, r.bottom}, border, 1);
        if (m_groups.size() > 1) DrawRows(dc, font, r, m_groups[1].Items, 0, true, true, true);
    }

    // 4. The sub charts' groups, each in its area under a title band.
    const size_t skip = m_bShowMainValues ? 1 : 0;
    if (m_groups.size() >= 3 && m_areas.size() >= skip + m_groups.size() - 2) {
        for (size_t k = 2; k < m_groups.size(); ++k) {
            const std::vector<InspectItem>& items = m_groups[k].Items;
            if (items.empty()) continue;
            RECT r = Deflated(m_areas[k - 2 + skip], kGap, kGap);
            const RowRects title = LayoutRow(dc, font, r, false, items[0].Label, CString(), CString());
            if (title.height <= 0) continue;
            // The title on its own label rectangle, filled with the title colour.
            const COLORREF band = m_pColorSet->GetColor(299);
            if (!IsEmptyRect(title.label)) dc->FillSolidRect(&title.label, band);
            if (TextFits(dc, font, items[0].Label, title.label))
                PutText(dc, items[0].Label, title.label, Readable(items[0].Color, band),
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            r.top += title.height + kGap;
            DrawRows(dc, font, r, items, 1, true, true, true);
        }
    }

    // 5. Footer.
    if (main.size() > static_cast<size_t>(kFooterFrom)) {
        const RECT r = bare ? Deflated(m_rcFooter, kGap, 0) : Deflated(m_rcFooter, kGap, kGap);
        DrawRows(dc, font, r, main, kFooterFrom, !bare, !bare, false);
    }

    dc->SetBkMode(oldMode);
    dc->SelectObject(old);
}

BOOL CInspectWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CInspectWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CDC mem;
    CBitmap bitmap;
    if (!mem.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height())) {
        Draw(&dc);
        return;
    }
    CBitmap* old = mem.SelectObject(&bitmap);
    Draw(&mem);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
}
