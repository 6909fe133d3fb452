// The rule-capable colour pop-ups: cells, keyboard, mouse and the answer.
#include "dizi/rulecolorpopup.h"

#include "edition.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Cells step by kCell + kGap, 20 pixels, so column 3 starts at 4 + 3 * 20 = 64.
constexpr int kCell = 18, kGap = 2, kMargin = 4, kRowHeight = 22;
// Must equal the number of rules Create adds, as GetCellRect divides the row by it.
constexpr int kRuleCells = 3;

// The two colours a rule swatch shows.
void RuleColours(COLORREF rule, COLORREF& a, COLORREF& b) {
    if (rule == CMyXTColorPopup2::kRuleRedGreen) {
        a = RGB(255, 0, 0);
        b = RGB(0, 176, 0);
    } else if (rule == CMyXTColorPopup2::kRuleGreenRed) {
        a = RGB(0, 176, 0);
        b = RGB(255, 0, 0);
    } else {
        a = RGB(255, 255, 255);
        b = RGB(0, 0, 0);
    }
}

void Swatch(CDC* dc, const CRect& r, COLORREF value) {
    if (CMyXTColorPopup2::IsRuleCode(value)) {
        COLORREF a, b;
        RuleColours(value, a, b);
        dc->FillSolidRect(r.left, r.top, r.Width() / 2, r.Height(), a);
        // The right half takes the odd pixel: a width of 15 splits into 7 and 8.
        dc->FillSolidRect(r.left + r.Width() / 2, r.top, r.Width() - r.Width() / 2, r.Height(), b);
    } else {
        dc->FillSolidRect(&r, value);
    }
    dc->Draw3dRect(&r, RGB(128, 128, 128), RGB(128, 128, 128));
}

}  // namespace

IMPLEMENT_DYNAMIC(CMyXTColorPopup2, CWnd)
IMPLEMENT_DYNAMIC(CMyXTColorPopup3, CMyXTColorPopup2)

BEGIN_MESSAGE_MAP(CMyXTColorPopup2, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_CAPTURECHANGED()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CMyXTColorPopup2::CMyXTColorPopup2(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

CMyXTColorPopup2::~CMyXTColorPopup2() {
    // Cleared first, because DestroyWindow leads to PostNcDestroy, which would delete the object a
    // second time.
    m_bAutoDelete = FALSE;
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

// Builds the cells in a fixed order, palette, rules, default, which GetCellRect relies on, then
// opens the window and takes focus and mouse. The answer comes later as a message to pParentWnd;
// TRUE just means the pop-up is showing.
BOOL CMyXTColorPopup2::Create(const CRect& rect, CWnd* pParentWnd, int count, const COLORREF* colors, COLORREF current,
                              COLORREF defaultValue, int flags) {
    if (m_hWnd || !pParentWnd || !::IsWindow(pParentWnd->GetSafeHwnd()) || !colors || count <= 0) return FALSE;
    if (m_nMaxColors > 0) count = std::min(count, m_nMaxColors);
    // Copied, so the caller's array need not outlive the call.
    m_values.assign(colors, colors + count);
    m_kinds.assign(static_cast<size_t>(count), Kind::Colour);
    m_nPalette = count;
    if (flags & kOfferRules) {
        for (COLORREF rule : {kRuleWhiteBlack, kRuleRedGreen, kRuleGreenRed}) {
            m_values.push_back(rule);
            m_kinds.push_back(Kind::Rule);
        }
    }
    // A rule code or CLR_NONE as the default means there is no default cell.
    if (!IsRuleCode(defaultValue) && defaultValue != CLR_NONE) {
        m_values.push_back(defaultValue);
        m_kinds.push_back(Kind::Default);
    }
    m_crCurrent = current;
    m_hOpener = pParentWnd->GetSafeHwnd();
    m_nHot = 0;
    // The highlight starts on the first palette or rule cell equal to the current value, otherwise
    // on cell 0.
    for (int i = 0; i < GetCellCount(); ++i)
        if (m_values[static_cast<size_t>(i)] == current && m_kinds[static_cast<size_t>(i)] != Kind::Default) {
            m_nHot = i;
            break;
        }
    // Cells are stacked downwards, so the last one's bottom edge gives the height.
    CRect last = GetCellRect(GetCellCount() - 1);
    const int w = 2 * kMargin + kColumns * (kCell + kGap) - kGap;
    const int h = last.bottom + kMargin;
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    CRect work(0, 0, 1 << 15, 1 << 15);
    if (::GetMonitorInfo(::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &mi)) work = mi.rcWork;
    // Shifted left to fit: on a work area 1920 wide, a 200 wide pop-up asked for at 1800 opens at
    // 1720. If it is wider than the area, the left edge wins.
    const int x = std::max<int>(work.left, std::min<int>(rect.left, work.right - w));
    int y = rect.bottom;
    // With no room below, it opens above rect, but not higher than the work area's top.
    if (y + h > work.bottom) y = std::max<int>(work.top, rect.top - h);
    HWND top = ::GetAncestor(m_hOpener, GA_ROOT);
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "",
                  WS_POPUP, x, y, w, h, top ? top : m_hOpener, nullptr))
        return FALSE;
    ShowWindow(SW_SHOW);
    SetFocus();
    // With the mouse captured, presses outside arrive here too, and OnLButtonDown can close the
    // pop-up.
    SetCapture();
    return TRUE;
}

COLORREF CMyXTColorPopup2::GetCellValue(int cell) const {
    return cell >= 0 && cell < GetCellCount() ? m_values[static_cast<size_t>(cell)] : m_crCurrent;
}

// Painting, hit testing and arrow keys all take positions from here. For example, with 8 columns
// and 20 colours the palette fills 3 rows and y is 4 + 3 * 20 = 64; the rules then span 66 to 88,
// and the default cell 92 to 114.
CRect CMyXTColorPopup2::GetCellRect(int cell) const {
    if (cell < 0 || cell >= GetCellCount()) return CRect(0, 0, 0, 0);
    const int width = kColumns * (kCell + kGap) - kGap;
    // Rounds up, so a partly filled last row counts.
    const int paletteRows = (m_nPalette + kColumns - 1) / kColumns;
    int y = kMargin + paletteRows * (kCell + kGap);
    const Kind kind = m_kinds[static_cast<size_t>(cell)];
    if (kind == Kind::Colour) {
        const int x = kMargin + (cell % kColumns) * (kCell + kGap);
        const int top = kMargin + (cell / kColumns) * (kCell + kGap);
        return CRect(x, top, x + kCell, top + kCell);
    }
    const bool rules = GetCellCount() > m_nPalette && m_kinds[static_cast<size_t>(m_nPalette)] == Kind::Rule;
    if (kind == Kind::Rule) {
        const int i = cell - m_nPalette;
        const int each = (width - (kRuleCells - 1) * kGap) / kRuleCells;
        const int x = kMargin + i * (each + kGap);
        // The last rule cell runs to the right edge and takes up what the division dropped: a
        // width of 158 gives cells of 51, 51 and 52.
        return CRect(x, y + 2, i == kRuleCells - 1 ? kMargin + width : x + each, y + 2 + kRowHeight);
    }
    if (rules) y += 2 + kRowHeight + kGap;
    return CRect(kMargin, y + 2, kMargin + width, y + 2 + kRowHeight);
}

int CMyXTColorPopup2::HitTest(CPoint point) const {
    for (int i = 0; i < GetCellCount(); ++i)
        if (GetCellRect(i).PtInRect(point)) return i;
    return -1;
}

void CMyXTColorPopup2::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    dc.Draw3dRect(&client, RGB(100, 100, 100), RGB(100, 100, 100));
    CFont* oldFont = dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    for (int i = 0; i < GetCellCount(); ++i) {
        CRect r = GetCellRect(i);
        const COLORREF value = m_values[static_cast<size_t>(i)];
        const Kind kind = m_kinds[static_cast<size_t>(i)];
        CRect frame = r;
        // Two pixels just fill the gap: a cell from 4 to 22 gets a frame from 2 to 24, where the
        // next cell starts.
        frame.InflateRect(2, 2);
        if (i == m_nHot) dc.FillSolidRect(&frame, RGB(204, 228, 247));
        // The default cell is framed just when hot, even if its colour is the current one.
        if (i == m_nHot || (kind != Kind::Default && value == m_crCurrent))
            dc.Draw3dRect(&frame, RGB(0, 84, 153), RGB(0, 84, 153));
        if (kind == Kind::Default) {
            CRect swatch(r.left + 3, r.top + 3, r.left + 3 + kCell - 4, r.bottom - 3);
            Swatch(&dc, swatch, value);
            CRect text = r;
            text.left = swatch.right + 6;
            const char* label = dizi::EditionText("預設顏色", "默认颜色");
            dc.DrawText(label, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        } else {
            CRect swatch = r;
            if (kind == Kind::Rule) swatch.DeflateRect(2, 3);
            Swatch(&dc, swatch, value);
        }
    }
    dc.SelectObject(oldFont);
}

BOOL CMyXTColorPopup2::OnEraseBkgnd(CDC*) { return TRUE; }

// Without this a dialog would keep Enter, Escape and the arrows for itself, and OnKeyDown would
// miss them.
UINT CMyXTColorPopup2::OnGetDlgCode() { return DLGC_WANTALLKEYS | DLGC_WANTARROWS; }

void CMyXTColorPopup2::OnMouseMove(UINT, CPoint point) {
    const int hit = HitTest(point);
    // Off the cells, the last highlight stays, so Enter still has a cell to choose.
    if (hit >= 0 && hit != m_nHot) {
        m_nHot = hit;
        Invalidate(FALSE);
    }
}

void CMyXTColorPopup2::OnLButtonDown(UINT, CPoint point) {
    CRect client;
    GetClientRect(&client);
    // The mouse is held: a press outside the pop-up ends it without a choice.
    if (!client.PtInRect(point)) End(CPN_XT_SELENDCANCEL, m_crCurrent);
}

// The choice is made on release. Letting go between cells or outside leaves the pop-up open.
void CMyXTColorPopup2::OnLButtonUp(UINT, CPoint point) {
    const int hit = HitTest(point);
    if (hit >= 0) End(CPN_XT_SELENDOK, m_values[static_cast<size_t>(hit)]);
}

// Left and right step through the cells in order, across palette, rules and default, without
// wrapping. Create refuses an empty palette, so n is at least 1.
void CMyXTColorPopup2::MoveHot(UINT key) {
    const int n = GetCellCount();
    int cur = std::clamp(m_nHot, 0, n - 1);
    if (key == VK_LEFT) cur = std::max(0, cur - 1);
    else if (key == VK_RIGHT) cur = std::min(n - 1, cur + 1);
    else if (key == VK_HOME) cur = 0;
    else if (key == VK_END) cur = n - 1;
    else {
        // Up and down: the nearest cell of the row above or below.
        const CRect from = GetCellRect(cur);
        const bool down = key == VK_DOWN;
        int best = -1, bestTop = 0, bestDx = 0;
        for (int i = 0; i < n; ++i) {
            const CRect c = GetCellRect(i);
            if (down ? c.top <= from.top : c.top >= from.top) continue;
            const int dx = std::abs(c.CenterPoint().x - from.CenterPoint().x);
            // A nearer row beats any earlier find; within a row the smaller sideways distance
            // wins, and a tie keeps the earlier cell. Going up from top 66, a cell at 4 is found
            // first, then replaced by one at 24.
            const bool nearerRow = best < 0 || (down ? c.top < bestTop : c.top > bestTop);
            if (nearerRow || (c.top == bestTop && dx < bestDx)) {
                best = i;
                bestTop = c.top;
                bestDx = dx;
            }
        }
        if (best >= 0) cur = best;
    }
    if (cur != m_nHot) {
        m_nHot = cur;
        Invalidate(FALSE);
    }
}

void CMyXTColorPopup2::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    switch (nChar) {
    case VK_ESCAPE: End(CPN_XT_SELENDCANCEL, m_crCurrent); return;
    case VK_RETURN:
    case VK_SPACE:
        if (m_nHot >= 0 && m_nHot < GetCellCount()) End(CPN_XT_SELENDOK, m_values[static_cast<size_t>(m_nHot)]);
        return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END: MoveHot(nChar); return;
    default: CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

void CMyXTColorPopup2::OnKillFocus(CWnd* pNewWnd) {
    // The base class comes first, because End may delete this object.
    CWnd::OnKillFocus(pNewWnd);
    if (!m_bEnded) End(CPN_XT_SELENDCANCEL, m_crCurrent);
}

void CMyXTColorPopup2::OnCaptureChanged(CWnd* pWnd) {
    // End's own ReleaseCapture also brings this message; m_bEnded keeps it from ending twice.
    if (pWnd != this && !m_bEnded) End(CPN_XT_SELENDCANCEL, m_crCurrent);
}

// Every choice and cancel passes through here, and the first one counts. m_bEnded is set before
// anything else, since releasing the capture and destroying the window call back into the handlers
// above.
void CMyXTColorPopup2::End(UINT result, COLORREF value) {
    if (m_bEnded) return;
    m_bEnded = TRUE;
    // Kept in a local because the members may be gone after DestroyWindow. The opener is told
    // last, when the pop-up is already closed.
    HWND opener = m_hOpener;
    if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (m_hWnd) DestroyWindow();  // may delete this object
    if (opener && ::IsWindow(opener)) ::SendMessage(opener, result, static_cast<WPARAM>(value), 0);
}

void CMyXTColorPopup2::PostNcDestroy() {
    // Needs an object made with new if bAutoDelete is set. Nothing may touch the members after
    // this.
    if (m_bAutoDelete) delete this;
}

// Set here so that Create finds the limit. It trims the palette alone; rules and default come on
// top.
CMyXTColorPopup3::CMyXTColorPopup3(BOOL bAutoDelete) : CMyXTColorPopup2(bAutoDelete) { m_nMaxColors = kMaxColors; }

BOOL CMyXTColorPopup3::Create(const CRect& rect, CWnd* pParentWnd, int count, const COLORREF* colors, COLORREF current,
                              COLORREF defaultValue) {
    return CMyXTColorPopup2::Create(rect, pParentWnd, count, colors, current, defaultValue, kOfferRules);
}
