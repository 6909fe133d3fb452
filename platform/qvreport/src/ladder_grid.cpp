// The quick-trade price ladder grid.
#include "qvreport/qtladder.h"
#include "qvreport/customheader.h"
#include "qvreport/qtreport.h"
#include "dizi/numedit.h"
#include "kit/xtbutton.h"
#include "kit/xtpimagemanager.h"
#include "kit/xtptheme.h"
#include "qvcommon/qvcommon.h"
#include "win32/afxwin.h"
#include "win32/commctrl.h"
#include "win32/msgbox.h"
#include "win32/timeutil.h"

#include <algorithm>
#include <cstdlib>

// Runs a price grid with a two-row footer of buttons and a price box, and reports to its parent
// window by message. Mouse handlers find the cell with HitCell and mark it, or a spread run of
// cells, as hovered or pressed; the timer or the pulse message ends the pressed looks. Drawing
// fits whole rows into the area and records the last painted index, which bounds later hover runs.
// SetRowHeight sizes header, rows and footer together, and LayoutFooter then places the footer
// controls.
IMPLEMENT_DYNCREATE(CQTDatRepPaintMgr3, CDatRepPaintMgr)
IMPLEMENT_DYNCREATE(CQTDatReportCtrl3, CDatReportCtrl)

BEGIN_MESSAGE_MAP(CQTDatReportCtrl3, CDatReportCtrl)
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_CONTEXTMENU()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_SETFONT, OnSetFontMsg)
    ON_WM_TIMER()
    ON_MESSAGE(WM_QTLADDER_PULSE, OnPulse)
END_MESSAGE_MAP()

namespace {

constexpr UINT kPriceBoxId = 25108;
constexpr UINT kLockId = 25109;
constexpr UINT_PTR kPulseTimer = 0x414;
constexpr DWORD kPressedMs = 500;
constexpr UINT IDS_BAD_PRICE = 60518;
constexpr int kPriceColumn = 3;

struct FooterButton {
    UINT id;
    UINT caption;
};
// First row (over the columns) and second row (sevenths; the price box is
// the fourth seventh).
constexpr FooterButton kRow1[] = {{25100, 60510}, {25101, 60525}, {kLockId, 59687}, {25104, 60526}, {25105, 60513}};
// Create appends these after the five of the first row, so they hold indices 5 to 10 in m_buttons,
// and LayoutFooter relies on that order. They run left to right, with the price box between the
// third and fourth entry.
constexpr FooterButton kRow2[] = {{25110, 60527}, {25111, 60528}, {25106, 60516}, {25107, 60517}, {25113, 60530}, {25112, 60529}};

// The footer buttons are a seventh of the grid wide at the smallest font
// size, too narrow for a three-character caption inside the kit's four-pixel
// text margins: a caption that does not fit there may use the button's whole
// face inside its frame.
class CQTFooterButtonTheme : public CXTButtonTheme {
public:
    void DrawButtonText(CDC* pDC, UINT nState, CRect& rcItem, CXTButton* pButton) override {
        CRect r = rcItem;
        CString text;
        pButton->GetWindowText(text);
        CFont* font = pButton->GetFont();
        CFont* old = font ? pDC->SelectObject(font) : nullptr;
        const int need = text.IsEmpty() ? 0 : pDC->GetTextExtent(text).cx;
        if (old) pDC->SelectObject(old);
        // The text rectangle grows to the left by half the missing width and is then cut to the
        // face. With a face of 1 to 37, text 40 wide and a rectangle of 4 to 34, left becomes 4 -
        // 5 = -1, cut to 1, and right becomes 41, cut to 37.
        if (need > r.Width()) {
            CRect face;
            pButton->GetClientRect(&face);
            face.DeflateRect(1, 0);
            r.left = std::max(face.left, r.left - (need - r.Width() + 1) / 2);
            r.right = std::min(face.right, r.left + std::max(need, r.Width()));
        }
        CXTButtonTheme::DrawButtonText(pDC, nState, r, pButton);
    }
};

// A footer control takes the kit's regular font (the default theme chosen
// first when there is no paint manager yet).
void SetRegularFont(CWnd* pWnd) {
    if (CFont* font = XTPPaintManager() ? XTPPaintManager()->GetRegularFont() : nullptr)
        if (font->GetSafeHandle()) pWnd->SetFont(font, FALSE);
}

} // namespace

// A caption wider than its column within the kit's margins (the cancel
// columns at the smallest font size) is drawn centred in the whole column.
void CQTDatRepPaintMgr3::DrawColumn(CDC* pDC, CXTPReportColumn* pColumn, CXTPReportHeader* pHeader, CRect rcColumn,
                                    BOOL bDrawExternal) {
    CString caption = pColumn ? pColumn->GetCaption() : CString();
    int need = 0;
    if (pColumn && !bDrawExternal && !caption.IsEmpty()) {
        CFont* old = pDC->SelectObject(&m_fontCaption);
        need = pDC->GetTextExtent(caption).cx;
        pDC->SelectObject(old);
    }
    // The kit keeps five pixels left and six right of a caption.
    if (need == 0 || need + 11 <= rcColumn.Width()) {
        // A caption 50 wide still goes to the base class in a column of 61 and is drawn below in
        // one of 60.
        CDatRepPaintMgr::DrawColumn(pDC, pColumn, pHeader, rcColumn, bDrawExternal);
        return;
    }
    pDC->FillSolidRect(rcColumn.right - 1, rcColumn.top, 1, rcColumn.Height(), m_clrSeparator);
    CRect rc = rcColumn;
    rc.DeflateRect(0, 0, 1, 1);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_clrCaptionText);
    CFont* old = pDC->SelectObject(&m_fontCaption);
    if (rc.right > rc.left)
        pDC->DrawText(caption.GetString(), caption.GetLength(), &rc,
                      DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SelectObject(old);
}

CQTDatReportCtrl3::CQTDatReportCtrl3() { SetPaintManager(new CQTDatRepPaintMgr3); }

CQTDatReportCtrl3::~CQTDatReportCtrl3() = default;

// The child controls are created with empty rectangles and placed by LayoutFooter. A size message
// can come before they all exist, so LayoutFooter has to cope with missing ones. A failure returns
// FALSE at once.
BOOL CQTDatReportCtrl3::Create(CWnd* pParentWnd, UINT nID) {
    if (!CDatReportCtrl::Create(pParentWnd, nID, CRect(0, 0, 0, 0), 32, 16, 74, 0x50010115)) return FALSE;
    for (const FooterButton& b : kRow1) {
        auto btn = std::make_unique<CXTButton>();
        CString caption;
        caption.LoadString(b.caption);
        if (!btn->Create(caption, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, b.id)) return FALSE;
        btn->SetXButtonStyle(BS_XT_WINXP_COMPAT, FALSE);
        btn->SetTheme(new CQTFooterButtonTheme);
        SetRegularFont(btn.get());
        m_buttons.push_back(std::move(btn));
    }
    for (const FooterButton& b : kRow2) {
        auto btn = std::make_unique<CXTButton>();
        CString caption;
        caption.LoadString(b.caption);
        if (!btn->Create(caption, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, b.id)) return FALSE;
        btn->SetXButtonStyle(BS_XT_WINXP_COMPAT, FALSE);
        btn->SetTheme(new CQTFooterButtonTheme);
        SetRegularFont(btn.get());
        m_buttons.push_back(std::move(btn));
    }
    // A price typed over the one shown: the box selects its text on focus.
    m_pPriceBox = std::make_unique<CFocusEdit>();
    if (!m_pPriceBox->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, kPriceBoxId)) return FALSE;
    SetRegularFont(m_pPriceBox.get());
    SetRowHeight(m_nRowHeight);
    ShowFooter(TRUE);
    AdjustLayout();
    AdjustScrollBars();
    // The pulse that ends pressed looks.
    return SetTimer(kPulseTimer, 100, nullptr) != 0;
}

CXTButton* CQTDatReportCtrl3::GetFooterButton(UINT nID) const {
    for (const auto& b : m_buttons)
        if (b->GetSafeHwnd() && static_cast<UINT>(b->GetDlgCtrlID()) == nID) return b.get();
    return nullptr;
}

// Heights under 12 are raised to 12. Before the window exists the heights are only stored, and
// Create calls this again to lay out the footer.
void CQTDatReportCtrl3::SetRowHeight(int nHeight) {
    m_nRowHeight = std::max(12, nHeight);
    CXTPReportPaintManager* pm = GetPaintManager();
    pm->SetRowHeight(m_nRowHeight);
    pm->SetHeaderHeight(m_nRowHeight);  // the header is one row high
    pm->SetFooterHeight(2 * m_nRowHeight);
    InvalidateLayout();
    if (GetSafeHwnd()) LayoutFooter();
}

// The check mark of the lock button holds the locked state; a missing button counts as unlocked.
BOOL CQTDatReportCtrl3::IsLocked() const {
    CXTButton* lock = GetFooterButton(kLockId);
    return lock && lock->GetChecked();
}

// ---------------------------------------------------------------------------
// Rows

CQTReportItemText* CQTDatReportCtrl3::CellAt(int nRow, int nColumn) const {
    CXTPReportRows* rows = GetRows();
    if (nRow < 0 || nRow >= rows->GetCount()) return nullptr;
    CXTPReportRow* row = rows->GetAt(nRow);
    CXTPReportRecord* rec = row ? row->GetRecord() : nullptr;
    return rec ? dynamic_cast<CQTReportItemText*>(rec->GetItem(nColumn)) : nullptr;
}

// A price cell of blanks counts as no price, because the caption is trimmed before the test.
BOOL CQTDatReportCtrl3::RowHasPrice(int nRow) const {
    CQTReportItemText* price = CellAt(nRow, kPriceColumn);
    if (!price) return FALSE;
    CString t = price->GetCaption(nullptr);
    t.Trim();
    return !t.IsEmpty();
}

// Counts whole rows from nStart towards the end (bDown) or the start; only the sum of heights
// matters, so y grows both ways. With an area 100 high and rows of 16, six rows take 96 and the
// seventh passes the bottom, giving 6. A row too high for the area still counts as 1, and a start
// out of range gives 0.
int CQTDatReportCtrl3::RowsFitting(int nStart, BOOL bDown) {
    CXTPReportRows* rows = GetRows();
    int count = rows->GetCount();
    if (nStart < 0 || nStart >= count) return 0;
    // The header is one row high; the rows area starts below it.
    if (GetPaintManager()->GetHeaderHeight() != m_nRowHeight) {
        GetPaintManager()->SetHeaderHeight(m_nRowHeight);
        AdjustLayout();
    }
    CRect area = GetReportRectangle();
    int y = area.top;
    int fitted = 0;
    for (int i = nStart; bDown ? i < count : i >= 0; i += bDown ? 1 : -1) {
        y += rows->GetAt(i)->GetHeight(nullptr, area.Width());
        if (y > area.bottom) return std::max(1, fitted);
        ++fitted;
    }
    return bDown ? count - nStart : nStart + 1;
}

void CQTDatReportCtrl3::OnDraw(CDC* pDC) {
    if (!pDC) return;
    if (GetExStyle() & WS_EX_RTLREADING) pDC->SetTextAlign(pDC->GetTextAlign() | TA_RTLREADING);
    CRect client;
    GetClientRect(&client);
    CRect footer = GetFooterRectangle();
    // The background fill stops at the footer, so it does not paint over the strip where the
    // footer controls lie.
    if (IsFooterVisible() && !footer.IsRectEmpty() && footer.top < client.bottom)
        client.bottom = std::max(client.top, footer.top);
    pDC->FillSolidRect(&client, GetPaintManager()->GetControlBackColor(this));
    // The header stays one row high.
    if (GetPaintManager()->GetHeaderHeight() != m_nRowHeight) {
        GetPaintManager()->SetHeaderHeight(m_nRowHeight);
        AdjustLayout();
    }
    CDatReportCtrl::OnDraw(pDC);
}

void CQTDatReportCtrl3::DrawRows(CDC* pDC, CRect& rcRows) {
    int saved = pDC->SaveDC();
    pDC->IntersectClipRect(&rcRows);
    CXTPReportPaintManager* pm = GetPaintManager();
    pDC->FillSolidRect(&rcRows, pm->GetControlBackColor(this));
    m_arrScreenRows.clear();
    m_nLastPainted = -1;
    CXTPReportRows* rows = GetRows();
    if (rows->GetCount() == 0) {
        CRect text = rcRows;
        text.top += 5;
        pm->DrawNoItems(pDC, text);
        pDC->RestoreDC(saved);
        return;
    }
    const auto placed = PlaceScreenRows(pDC, rcRows, IsLocked() != FALSE);
    for (const auto& [row, rc] : placed) row->Draw(pDC, rc, GetHScrollPos());
    if (placed.empty()) {
        pDC->RestoreDC(saved);
        return;
    }
    // HighlightRun stops at this index. With top row 10 and 20 rows placed it is 29. It counts
    // from the scroll position, so the rows swapped in by the lock do not change it.
    m_nLastPainted = GetTopRowIndex() + static_cast<int>(placed.size()) - 1;
    pDC->RestoreDC(saved);
}

// Chooses the rows that fit whole, then stretches them to fill the area. In an area 110 high with
// rows of 16, six rows take 96 and leave 14; each gets 2 more, and the last runs on to the bottom,
// 20 high. When not even one row fits, the list is empty and m_arrScreenRows is left as it was.
std::vector<std::pair<CXTPReportRow*, CRect>> CQTDatReportCtrl3::PlaceScreenRows(CDC* pDC, const CRect& area, bool locked) {
    CXTPReportRows* rows = GetRows();
    const int n = rows->GetCount();
    std::vector<std::pair<CXTPReportRow*, int>> drawn;
    const int top = GetTopRowIndex();
    int y = area.top;
    for (int i = top; i < n; ++i) {
        CXTPReportRow* row = rows->GetAt(i);
        const int h = row->GetHeight(pDC, area.Width());
        if (y + h > area.bottom) break;
        drawn.push_back({row, h});
        y += h;
    }
    std::vector<std::pair<CXTPReportRow*, CRect>> placed;
    if (drawn.empty()) return placed;
    m_arrScreenRows.clear();
    const int leftover = area.bottom - y;
    const bool cut = top + static_cast<int>(drawn.size()) < n;
    // Locked, the first slot shows row 0 whatever the scroll position, and the slot before the
    // last shows row n - 2 if rows are cut off below. With 50 rows, top 10 and six slots, the rows
    // are 0, 11, 12, 13, 48 and 15. With only two slots, slot is 0 and row 0 keeps its place.
    if (locked && n >= 2) {
        drawn[0].first = rows->GetAt(0);
        const int slot = static_cast<int>(drawn.size()) - 2;
        if (cut && slot > 0) drawn[static_cast<size_t>(slot)].first = rows->GetAt(n - 2);
    }
    const int extra = leftover / static_cast<int>(drawn.size());
    y = area.top;
    for (size_t k = 0; k < drawn.size(); ++k) {
        CRect rc(area.left, y, area.right, y + drawn[k].second + extra);
        if (k + 1 == drawn.size()) rc.bottom = area.bottom;
        if (auto* dr = dynamic_cast<CDatReportRow*>(drawn[k].first)) dr->SetRect(rc);
        m_arrScreenRows.push_back(drawn[k].first);
        placed.push_back({drawn[k].first, rc});
        y = rc.bottom;
    }
    return placed;
}

// ---------------------------------------------------------------------------
// Layout

void CQTDatReportCtrl3::OnSize(UINT nType, int cx, int cy) {
    CXTPReportControl::OnSize(nType, cx, cy);
    LayoutFooter();
}

void CQTDatReportCtrl3::LayoutFooter() {
    if (!GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    CXTPReportColumns* cols = GetColumns();
    // Column widths: the table's widths share what the client width adds or
    // takes away; the price column also takes the remainder.
    if (static_cast<int>(m_tableWidths.size()) != cols->GetCount()) {
        // The widths are copied once and later resizes start from the copy, so rounding does not
        // pile up. They are read again when the number of columns changes.
        m_tableWidths.clear();
        for (int i = 0; i < cols->GetCount(); ++i) m_tableWidths.push_back(cols->GetAt(i)->GetRequestedWidth());
    }
    int n = static_cast<int>(m_tableWidths.size());
    if (n > 0) {
        int total = 0;
        for (int w : m_tableWidths) total += w;
        int a = client.Width();
        // d is the share of each column, rounded down for shrinking too, so r ends between 0 and n
        // - 1. With 7 columns totalling 400, a client of 430 gives d = 4 and r = 2; a client of
        // 380 gives d = -26 / 7 = -3 and r = 1. Plain division would give -2 and a negative
        // remainder.
        int d = a >= total ? (a - total) / n : (a - n - total + 1) / n;
        int r = a - n * d - total;
        for (int i = 0; i < n; ++i) {
            int w = m_tableWidths[static_cast<size_t>(i)] + d + (i == kPriceColumn ? r : 0);
            cols->GetAt(i)->SetWidth(std::max(1, w));
        }
    }
    ShowFooter(TRUE);
    GetPaintManager()->SetFooterHeight(2 * m_nRowHeight);
    // The footer rectangle is read after this, so that it reflects the footer height just set.
    AdjustLayout();
    CRect footer = GetFooterRectangle();
    int y1 = footer.top, y2 = footer.top + m_nRowHeight;
    // First row over the columns: 0-1, 2, 3, 4, 5-6.
    // The column edges from the widths just set: the kit's column rectangles
    // may still be those of the last layout (a scroll bar shown since).
    auto span = [&](int first, int last) {
        int left = client.left;
        for (int i = 0; i < first; ++i) left += cols->GetAt(i) ? cols->GetAt(i)->GetWidth() : 0;
        int right = left;
        for (int i = first; i <= last; ++i) right += cols->GetAt(i) ? cols->GetAt(i)->GetWidth() : 0;
        return CRect(left, y1, right, y2);
    };
    const int spans[5][2] = {{0, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 6}};
    // m_buttons can be short when a size message comes during Create, hence the test against its
    // size. With fewer than seven columns the spans do not apply, and each button takes a fifth of
    // the width.
    for (int i = 0; i < 5 && i < static_cast<int>(m_buttons.size()); ++i) {
        CRect rc = n >= 7 ? span(spans[i][0], spans[i][1]) : CRect(i * client.Width() / 5, y1, (i + 1) * client.Width() / 5, y2);
        if (i == 0) rc.left = std::max(static_cast<int>(client.left), static_cast<int>(rc.left) - 2);
        m_buttons[static_cast<size_t>(i)]->MoveWindow(&rc);
    }
    // Second row in sevenths; the price box is the fourth, with the remainder.
    int w7 = client.Width() / 7, rem = client.Width() % 7;
    int x = client.left;
    // Slot 3 belongs to the price box and does not advance b, so slots 0 to 2 use buttons 5 to 7
    // and slots 4 to 6 use 8 to 10.
    size_t b = 5;
    for (int slot = 0; slot < 7; ++slot) {
        // A client 100 wide gives sevenths of 14 and a price box of 16.
        int w = slot == 3 ? w7 + rem : w7;
        CRect rc(x, y2, x + w, y2 + m_nRowHeight);
        if (slot == 3) {
            if (m_pPriceBox && m_pPriceBox->GetSafeHwnd()) m_pPriceBox->MoveWindow(&rc);
        } else if (b < m_buttons.size()) {
            m_buttons[b++]->MoveWindow(&rc);
        }
        x += w;
    }
}

// ---------------------------------------------------------------------------
// Marks

void CQTDatReportCtrl3::PressCell(CQTReportItemText* pCell, int nRow, int nColumn) {
    if (!pCell) return;
    m_pressed.push_back({pCell, nRow, nColumn, ::GetTickCount()});
    pCell->SetPressed(TRUE);
}

// A run goes down the rows from columns 1 and 2 and up from the others. From row 10 with count 3
// and step 2, column 2 presses rows 10, 12 and 14, and column 4 presses 10, 8 and 6. Rows with
// totals or without a price are passed over but use up a step; the grid's edge ends the run. Count
// and step below 1 act as 1.
void CQTDatReportCtrl3::PressRun(int nRow, int nColumn) {
    int dir = nColumn == 1 || nColumn == 2 ? 1 : -1;
    int count = GetRows()->GetCount();
    for (int k = 0; k < std::max(1, m_nSpreadCount); ++k) {
        int r = nRow + k * std::max(1, m_nSpreadStep) * dir;
        if (r < 0 || r >= count) break;
        if (RowHasPrice(r) && !IsTotalsRow(r)) PressCell(CellAt(r, nColumn), r, nColumn);
    }
}

// An empty rectangle makes DrawMoveRect repaint the place where the cell was last drawn, so no
// positions need to be kept with the cells.
void CQTDatReportCtrl3::ClearHover() {
    for (CQTReportItemText* c : m_hover) {
        c->OnMouseMove(QT_MOUSE_HOVER_OFF, CPoint(-1, -1));
        c->DrawMoveRect(this, CRect(), 1);
    }
    m_hover.clear();
}

// The mark lists and both hover pointers refer to cells without owning them, so they have to be
// cleared before the cells' records are deleted.
void CQTDatReportCtrl3::ClearMarks() {
    ClearPressed();
    ClearHover();
    for (CQTReportItemText* c : {m_pHoverPrev, m_pHoverCur})
        if (c) c->OnMouseMove(QT_MOUSE_HOVER_OFF, CPoint(-1, -1));
    m_pHoverPrev = m_pHoverCur = nullptr;
}

void CQTDatReportCtrl3::ClearPressed() {
    for (const Pressed& p : m_pressed) p.cell->SetPressed(FALSE);
    m_pressed.clear();
}

// Shows the run PressRun would press, limited to rows between the top row and m_nLastPainted. The
// old run goes first, even when the new start is a totals row. A start row without a price gives
// no run, while a later one is only skipped.
void CQTDatReportCtrl3::HighlightRun(int nRow, int nColumn) {
    ClearHover();
    if (IsTotalsRow(nRow)) return;
    int dir = nColumn == 1 || nColumn == 2 ? 1 : -1;
    int count = GetRows()->GetCount();
    int top = GetTopRowIndex();
    for (int k = 0; k < std::max(1, m_nSpreadCount); ++k) {
        int r = nRow + k * std::max(1, m_nSpreadStep) * dir;
        if (r < 0 || r >= count || r < top || (m_nLastPainted >= 0 && r > m_nLastPainted)) break;
        if (IsTotalsRow(r)) continue;
        if (RowHasPrice(r)) {
            if (CQTReportItemText* c = CellAt(r, nColumn)) {
                c->OnMouseMove(QT_MOUSE_HOVER_ON, CPoint());
                c->DrawMoveRect(this, CRect(), 0);
                m_hover.push_back(c);
            }
        } else if (k == 0) {
            break;
        }
    }
}

BOOL CQTDatReportCtrl3::ExpirePressed(DWORD dwNow) {
    BOOL any = FALSE;
    // Walking backwards keeps the indices still to be visited valid when an entry is erased.
    for (size_t i = m_pressed.size(); i-- > 0;) {
        // The unsigned subtraction stays right when the tick count wraps: a press at 0xFFFFFFF0
        // and a dwNow of 0x200 give 0x210, or 528 ms, which has expired.
        if (dwNow - m_pressed[i].tick > kPressedMs) {
            m_pressed[i].cell->SetPressed(FALSE);
            m_pressed.erase(m_pressed.begin() + static_cast<long>(i));
            any = TRUE;
        }
    }
    return any;
}

// Row and column are written only when the point lies on a body row, so callers start them at -1.
// The result can be null although they were written, when the item is of another class.
CQTReportItemText* CQTDatReportCtrl3::HitCell(CPoint pt, int* pRow, int* pColumn) {
    CXTPReportHitTestInfo info;
    if (!HitTest(pt, &info) || info.htCode != xtpReportHitTestBodyRows || !info.pRow) return nullptr;
    *pRow = info.pRow->GetIndex();
    *pColumn = info.pColumn ? info.pColumn->GetItemIndex() : -1;
    return dynamic_cast<CQTReportItemText*>(info.pItem);
}

// ---------------------------------------------------------------------------
// Mouse

void CQTDatReportCtrl3::OnMouseMove(UINT nFlags, CPoint point) {
    CXTPReportControl::OnMouseMove(nFlags, point);
    if (GetRows()->GetCount() == 0) return;
    int row = -1, col = -1;
    // The point (-1, -1) is the signal to drop the hover marks, posted by OnKillFocus and passed
    // by OnMouseWheel, and is not hit-tested.
    CQTReportItemText* cell = point.x == -1 && point.y == -1 ? nullptr : HitCell(point, &row, &col);
    if (cell) {
        CQTReportItemText* prev = m_pHoverCur;
        m_pHoverPrev = prev;
        m_pHoverCur = cell;
        if (!m_bSpreadOn) {
            if (prev && prev != cell) {
                prev->OnMouseMove(QT_MOUSE_HOVER_OFF, point);
                prev->DrawMoveRect(this, CRect(), 1);
            }
            if (RowHasPrice(row) && !IsTotalsRow(row)) {
                cell->OnMouseMove(QT_MOUSE_HOVER_ON, point);
                cell->DrawMoveRect(this, GetCellRect(GetRows()->GetAt(row), GetColumns()->Find(col)), 0);
            }
        } else if (prev != cell) {
            // The run is rebuilt when the mouse enters another cell, not for each move within one.
            HighlightRun(row, col);
        }
        return;
    }
    if (m_bSpreadOn) {
        ClearHover();
    } else {
        for (CQTReportItemText* c : {m_pHoverPrev, m_pHoverCur})
            if (c) {
                c->OnMouseMove(QT_MOUSE_HOVER_OFF, point);
                c->DrawMoveRect(this, CRect(), 1);
            }
    }
    m_pHoverPrev = m_pHoverCur = nullptr;
}

void CQTDatReportCtrl3::OnMouseLeave() {
    // Hover marks last only while the mouse is over the rows: the cells of a
    // spread run go with the hover cells.
    ClearHover();
    for (CQTReportItemText* c : {m_pHoverPrev, m_pHoverCur})
        if (c) c->OnMouseMove(QT_MOUSE_HOVER_OFF, CPoint(-1, -1));
    m_pHoverPrev = m_pHoverCur = nullptr;
    RedrawControl();
    CXTPReportControl::OnMouseLeave();
}

void CQTDatReportCtrl3::OnLButtonDown(UINT nFlags, CPoint point) {
    CXTPReportControl::OnLButtonDown(nFlags, point);
    // The window may have been destroyed while the kit handled the click, so the handle is tested
    // before going on.
    if (!GetSafeHwnd()) return;
    // In key mode the click that brought the window forward does nothing.
    BOOL ignore = m_bKeyEnable && m_bActivatedByClick;
    // The flag set by OnMouseActivate covers one click, so it is cleared whether or not that click
    // is ignored.
    m_bActivatedByClick = FALSE;
    if (ignore) return;
    int row = -1, col = -1;
    if (CQTReportItemText* cell = HitCell(point, &row, &col)) {
        if (!IsTotalsRow(row) && m_pPriceBox && m_pPriceBox->GetSafeHwnd())
            if (CQTReportItemText* price = CellAt(row, kPriceColumn)) m_pPriceBox->SetWindowText(price->GetCaption(nullptr));
        // With m_nDblClickMode at 0 the single click marks the cell; with other values
        // OnLButtonDblClk does it.
        if (m_nDblClickMode == 0 && RowHasPrice(row)) {
            if (m_bSpreadOn)
                PressRun(row, col);
            else
                PressCell(cell, row, col);
        }
        cell->OnMouseMove(QT_MOUSE_PRESSED, point);
    }
    RedrawControl();
    m_bLeftPress = TRUE;
    // Capture brings the button-up message here even when the mouse is released outside the grid;
    // OnLButtonUp gives it back.
    SetCapture();
}

void CQTDatReportCtrl3::OnLButtonUp(UINT nFlags, CPoint point) {
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // Copied before it is cleared, as the test below needs to know whether the press began here. A
    // release outside the rows goes to the base class in either case.
    BOOL pressed = m_bLeftPress;
    m_bLeftPress = FALSE;
    // The kit's row click (NM_CLICK) only for a press that began here.
    if (pressed || !GetReportRectangle().PtInRect(point)) CDatReportCtrl::OnLButtonUp(nFlags, point);
    if (!GetSafeHwnd()) return;
    if (CXTPReportRow* row = HitTest(point))
        if (CXTPReportRecord* rec = row->GetRecord())
            for (int i = 0; i < rec->GetItemCount(); ++i) rec->GetItem(i)->OnMouseMove(QT_MOUSE_RELEASED, point, this);
    RedrawControl();
}

void CQTDatReportCtrl3::OnLButtonDblClk(UINT nFlags, CPoint point) {
    int row = -1, col = -1;
    if (CQTReportItemText* cell = HitCell(point, &row, &col)) {
        if (!IsTotalsRow(row) && RowHasPrice(row) && m_nDblClickMode != 0) {
            if (m_bSpreadOn)
                PressRun(row, col);
            else
                PressCell(cell, row, col);
        }
    }
    CXTPReportControl::OnLButtonDblClk(nFlags, point);
    // Windows sends this message in place of the second button-down, so the press and the capture
    // are set up here for the button-up that follows.
    m_bLeftPress = TRUE;
    if (GetSafeHwnd()) SetCapture();
}

void CQTDatReportCtrl3::OnRButtonDown(UINT nFlags, CPoint point) {
    // The kit's press: the focus, and the row under the mouse becomes the
    // focused one (the keyboard's context point uses it).
    CXTPReportControl::OnRButtonDown(nFlags, point);
    if (!GetSafeHwnd()) return;
    if (::GetFocus() != m_hWnd) SetFocus();
    if (IsEditMode()) EndEditItem(TRUE);
    BOOL ignore = m_bKeyEnable && m_bActivatedByClick;
    m_bActivatedByClick = FALSE;
    if (ignore) return;
    int row = -1, col = -1;
    if (CQTReportItemText* cell = HitCell(point, &row, &col)) {
        // A right press marks a single cell, also with the spread on, and only when m_bRightCancel
        // is set.
        if (m_nDblClickMode == 0 && m_bRightCancel && RowHasPrice(row)) PressCell(cell, row, col);
        cell->OnMouseMove(QT_MOUSE_PRESSED, point);
    }
    m_bRightPress = TRUE;
    SetCapture();
}

void CQTDatReportCtrl3::OnRButtonUp(UINT nFlags, CPoint point) {
    // This handler does not pass the message on to the kit, so it tells the parent itself, with
    // NM_RCLICK.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    BOOL pressed = m_bRightPress;
    m_bRightPress = FALSE;
    // Nothing while the kit drags or sizes a column, nor in the header or
    // the group-by area.
    if (GetReportHeader() && GetReportHeader()->IsDragging()) return;
    if (GetHeaderRectangle().PtInRect(point) || (IsGroupByVisible() && GetGroupByRectangle().PtInRect(point))) return;
    if (!GetReportRectangle().PtInRect(point)) {
        // Outside the rows only the keyboard's context point counts: the
        // focused row's corner (or the rows' corner without one).
        if (point.x == -1 && point.y == -1) SendKeyboardContext();
        return;
    }
    CXTPReportHitTestInfo info;
    if (!HitTest(point, &info) || !info.pRow) return;
    if (CXTPReportRecord* rec = info.pRow->GetRecord())
        for (int i = 0; i < rec->GetItemCount(); ++i) rec->GetItem(i)->OnMouseMove(QT_MOUSE_RELEASED, point, this);
    RedrawControl();
    // The notification needs a press that began here. OnRButtonDown leaves the flag off for an
    // ignored activating click, so that click is not reported.
    if (pressed) {
        CPoint screen = point;
        ClientToScreen(&screen);
        SendMessageToParent(info.pRow, info.pItem, info.pColumn, NM_RCLICK, &screen);
    }
}

// The keyboard's context point: the focused row's corner (or the rows'
// corner without one).
void CQTDatReportCtrl3::SendKeyboardContext() {
    CXTPReportRow* focused = GetFocusedRow();
    CRect area = GetReportRectangle();
    CPoint corner = area.TopLeft();
    if (focused) {
        CRect rc = focused->GetRect();
        // A row with an empty rectangle gives no usable corner, so the corner of the rows area is
        // kept.
        if (!rc.IsRectEmpty()) corner = rc.TopLeft();
    }
    ClientToScreen(&corner);
    SendMessageToParent(focused, nullptr, nullptr, NM_RCLICK, &corner);
}

// The context key (or Shift+F10) comes as WM_CONTEXTMENU at (-1, -1): it
// takes the right-button-up rule of that point. Other context points go on
// as before.
void CQTDatReportCtrl3::OnContextMenu(CWnd* pWnd, CPoint pos) {
    if (pos.x != -1 || pos.y != -1) {
        CDatReportCtrl::OnContextMenu(pWnd, pos);
        return;
    }
    // The button-up handler finds this point outside the rows and so sends the keyboard's context;
    // no earlier press is needed for that.
    OnRButtonUp(0, pos);
}

void CQTDatReportCtrl3::OnRButtonDblClk(UINT nFlags, CPoint point) {
    CWnd::OnRButtonDblClk(nFlags, point);
    if (!GetSafeHwnd()) return;
    CXTPReportHitTestInfo info;
    if (GetReportRectangle().PtInRect(point) && HitTest(point, &info) && info.pRow) {
        const int row = info.pRow->GetIndex();
        const int col = info.pColumn ? info.pColumn->GetItemIndex() : -1;
        if (auto* cell = dynamic_cast<CQTReportItemText*>(info.pItem))
            if (m_nDblClickMode != 0 && m_bRightCancel && RowHasPrice(row)) PressCell(cell, row, col);
        RedrawControl();
        CPoint screen = point;
        ClientToScreen(&screen);
        SendMessageToParent(info.pRow, info.pItem, info.pColumn, NM_RDBLCLK, &screen);
        if (!GetSafeHwnd()) return;
    }
    m_bRightPress = TRUE;
    SetCapture();
}

int CQTDatReportCtrl3::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    int result = CXTPReportControl::OnMouseActivate(pDesktopWnd, nHitTest, message);
    CWnd* top = GetTopLevelParent();
    // Windows asks this before the button-down arrives and before the window is activated, so the
    // active window is still the old one here. The flag then waits for the next button-down
    // handler.
    if ((message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) && top && ::GetActiveWindow() != top->GetSafeHwnd())
        m_bActivatedByClick = TRUE;
    return result;
}

void CQTDatReportCtrl3::OnSetFocus(CWnd* pOldWnd) {
    CXTPReportControl::OnSetFocus(pOldWnd);
    // The ladder window draws its frame for the grid's focus.
    if (CWnd* parent = GetParent()) parent->Invalidate(FALSE);
}

void CQTDatReportCtrl3::OnKillFocus(CWnd* pNewWnd) {
    CXTPReportControl::OnKillFocus(pNewWnd);
    // An lParam of -1 unpacks to the point (-1, -1), which OnMouseMove takes as no cell. It is
    // posted so that it runs after the change of focus is done.
    PostMessage(WM_MOUSEMOVE, 0, static_cast<LPARAM>(-1));  // hover marks go
    if (CWnd* parent = GetParent()) parent->Invalidate(FALSE);
}

LRESULT CQTDatReportCtrl3::OnSetFontMsg(WPARAM wParam, LPARAM lParam) {
    const LRESULT r = CXTPReportControl::OnSetFontMsg(wParam, lParam);
    if (wParam) {
        // Rows as high as the header the font gives; the footer follows.
        SetRowHeight(GetPaintManager()->GetHeaderHeight());
        CRect client;
        GetClientRect(&client);
        // SetRowHeight already lays out the footer; the size message with the unchanged client
        // size takes the kit through its own sizing too.
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    }
    return r;
}

void CQTDatReportCtrl3::OnPaint() {
    if (IsWindowEnabled()) {
        CXTPReportControl::OnPaint();
        return;
    }
    // Disabled: the grid drawn off screen and shaded with the kit's
    // disabled look.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC mem;
    CBitmap picture;
    if (client.IsRectEmpty() || !mem.CreateCompatibleDC(&dc) ||
        !picture.CreateCompatibleBitmap(&dc, client.Width(), client.Height())) {
        // Without a picture to draw into, the grid is still painted, only without the shading.
        OnDraw(&dc);
        return;
    }
    CBitmap* old = mem.SelectObject(&picture);
    OnDraw(&mem);
    CXTPImageManager::DisableBitmap(mem.GetSafeHdc(), client, RGB(0xFA, 0xFA, 0xFA));
    dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    // The old bitmap goes back first, because a bitmap cannot be deleted while it is selected into
    // a device context.
    mem.SelectObject(old);
}

// ---------------------------------------------------------------------------
// Scrolling

void CQTDatReportCtrl3::ScrollTo(int nCode, int nTrackPos, int* pOvershoot) {
    int count = GetRows()->GetCount();
    if (count == 0) return;
    // The top row from which the last rows just fill the area. With 100 rows and 20 fitting it is
    // 80.
    int limit = std::max(0, count - RowsFitting(count - 1, FALSE));
    int t = GetTopRowIndex();
    int want = t;
    switch (nCode) {
    case SB_LINEUP: want = std::max(0, t - 1); break;
    case SB_LINEDOWN: want = std::min(limit, t + 1); break;
    // A page moves one row less than fits, so one row stays in view. From top 40 with 20 rows
    // fitting, page up goes to 21 and page down to 59.
    case SB_PAGEUP: want = std::max(0, t - RowsFitting(t, FALSE) + 1); break;
    case SB_PAGEDOWN: want = std::min(limit, t + RowsFitting(t, TRUE) - 1); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: want = nTrackPos; break;
    case SB_TOP: want = 0; break;
    case SB_BOTTOM: want = limit; break;
    default: return;
    }
    SetTopRow(want);
    // The rows asked for but not reached, in case SetTopRow stops short. A thumb position of 85
    // with the grid stopping at 80 gives 5.
    int over = want - GetTopRowIndex();
    // The wheel collects its steps here and posts one message; without pOvershoot each call posts
    // its own.
    if (pOvershoot)
        *pOvershoot += over;
    else if (CWnd* parent = GetParent())
        parent->PostMessage(WM_QTLADDER_SCROLLED, static_cast<WPARAM>(over), 0);
}

void CQTDatReportCtrl3::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // Sent, not posted, so the parent has dealt with the lock before the rows move.
    if (IsLocked())
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_QTLADDER_COMMAND, kLockId, 0);  // unlocks
    if (pScrollBar || nSBCode > SB_ENDSCROLL - 1) return;
    int track = static_cast<int>(nPos);
    // nPos carries only 16 bits, so the full track position is read from the scroll bar; past
    // 65535 the message value would wrap.
    if (nSBCode == SB_THUMBTRACK || nSBCode == SB_THUMBPOSITION) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_TRACKPOS;
        if (!::GetScrollInfo(m_hWnd, SB_VERT, &si)) return;
        track = si.nTrackPos;
    }
    ScrollTo(static_cast<int>(nSBCode), track, nullptr);
}

BOOL CQTDatReportCtrl3::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    if (!m_bScrollEnabled) return FALSE;
    if (!IsVScrollVisible()) return CXTPReportControl::OnMouseWheel(nFlags, zDelta, pt);
    // One wheel notch is 120 and moves three rows. A delta of 40 moves one row; 30 gives 90 / 120
    // = 0 and is dropped, not saved for the next message.
    int n = zDelta * 3 / 120;
    if (n == 0) return TRUE;  // less than a notch
    int over = 0;
    for (int i = 0; i < std::abs(n); ++i) ScrollTo(n >= 1 ? SB_LINEUP : SB_LINEDOWN, 0, &over);
    // The rows have moved under a resting mouse, so the old hover mark is dropped, and the move
    // posted below marks the cell now under it.
    OnMouseMove(0, CPoint(-1, -1));
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_QTLADDER_SCROLLED, static_cast<WPARAM>(over), 0);
    CPoint client = pt;
    ScreenToClient(&client);
    PostMessage(WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    return TRUE;
}

// ---------------------------------------------------------------------------
// Pulse, commands, keys

void CQTDatReportCtrl3::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kPulseTimer) return;
    // The grid is redrawn only when a mark really ended, not on every tick.
    if (ExpirePressed(::GetTickCount())) RedrawControl();
}

LRESULT CQTDatReportCtrl3::OnPulse(WPARAM, LPARAM) {
    // A backlog of pulses costs one pass.
    MSG msg;
    // Pulses already waiting are taken out unhandled, since one check of the clock covers them
    // all.
    while (::PeekMessage(&msg, m_hWnd, WM_QTLADDER_PULSE, WM_QTLADDER_PULSE, PM_REMOVE)) {
    }
    if (ExpirePressed(::GetTickCount())) RedrawControl();
    return 0;
}

BOOL CQTDatReportCtrl3::ParsePriceText(LPCTSTR lpszText, double* pValue) {
    if (!lpszText || !pValue) return FALSE;
    CString t(lpszText);
    t.Trim();
    if (t.IsEmpty() || t.GetLength() > 20) return FALSE;
    int dots = 0, digits = 0;
    for (int i = 0; i < t.GetLength(); ++i) {
        if (t[i] == '.')
            ++dots;
        else if (t[i] >= '0' && t[i] <= '9')
            ++digits;
        else
            return FALSE;
    }
    if (dots > 1 || digits == 0) return FALSE;
    *pValue = std::strtod(t, nullptr);
    return TRUE;
}

void CQTDatReportCtrl3::PostPrice(int nSide, double dPrice) {
    CWnd* parent = GetParent();
    if (!parent || !parent->GetSafeHwnd()) return;
    // The record travels by pointer and must outlive this call, so the window that receives the
    // message has to delete it. If the message cannot be posted, it is deleted here.
    auto* rec = new QT_LADDER_PRICE{nSide, dPrice};
    if (!parent->PostMessage(WM_QTLADDER_PRICE, reinterpret_cast<WPARAM>(rec), 0)) delete rec;
}

BOOL CQTDatReportCtrl3::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    CWnd* parent = GetParent();
    switch (id) {
    case kLockId:
        // The check mark changes before the message is posted, so the parent already sees the new
        // state through IsLocked.
        if (CXTButton* lock = GetFooterButton(kLockId)) lock->SetChecked(!lock->GetChecked());
        [[fallthrough]];
    case 25100:
    case 25101:
    case 25104:
    case 25105:
        if (parent) parent->PostMessage(WM_QTLADDER_COMMAND, id, 0);
        return TRUE;
    case 25106:
    case 25107: {
        CString text;
        if (m_pPriceBox) m_pPriceBox->GetWindowText(text);
        double price = 0;
        // Button 25106 posts the typed price with side 0 and 25107 with side 1; text that does not
        // parse brings the warning and posts nothing.
        if (ParsePriceText(text, &price)) {
            PostPrice(id == 25106 ? 0 : 1, price);
        } else {
            // The program's warning box, owned by the grid's window.
            CString msg;
            msg.LoadString(IDS_BAD_PRICE);
            qvShowMessageStr(m_hWnd, msg, MB_OK | MB_ICONWARNING);
        }
        SetFocus();
        return TRUE;
    }
    case 25110:
    case 25111:
    case 25112:
    case 25113: {
        CString text;
        double price = 0;
        // The id picks the quote field, 49 for 25110 and 25112 and 50 for the other two, and also
        // the side, 0 up to 25111 and 1 above. So 25112 posts field 49 with side 1. A field that
        // is missing or does not parse posts nothing and gives no warning.
        int field = id == 25110 || id == 25112 ? 49 : 50;
        if (GetQuoteFieldText(field, text) && ParsePriceText(text, &price)) PostPrice(id <= 25111 ? 0 : 1, price);
        SetFocus();
        return TRUE;
    }
    default:
        return CDatReportCtrl::OnCommand(wParam, lParam);
    }
}

BOOL CQTDatReportCtrl3::PreTranslateMessage(MSG* pMsg) {
    if (pMsg && pMsg->message == WM_KEYDOWN) {
        CWnd* parent = GetParent();
        // Home and Insert stay with the grid and with the price box, where they serve text
        // editing; from the other controls they go to the parent. Escape goes to the parent in
        // either case.
        bool forGrid = pMsg->hwnd == m_hWnd || (m_pPriceBox && pMsg->hwnd == m_pPriceBox->GetSafeHwnd());
        if (parent && (pMsg->wParam == VK_ESCAPE || (!forGrid && (pMsg->wParam == VK_HOME || pMsg->wParam == VK_INSERT))))
            parent->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
    }
    // A key sent to the parent is still processed here in the normal way as well.
    return CDatReportCtrl::PreTranslateMessage(pMsg);
}
