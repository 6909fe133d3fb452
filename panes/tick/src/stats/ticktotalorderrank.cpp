// The total-order ranking: the shares with the most lots waiting in the bid
// (side 0) and in the ask (side 1) half of the book, ten a side, for the
// exchange of the strip.
#include "panes/tick/stats/tickrankwnd.h"

#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/symbol/symbolinput.h"
#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"

#include <algorithm>

// Keeps one stock key and one row table for each of the two sides and draws them as a ranking
// whose names can be clicked. Data flows from SelectSymbols through the keys into BuildRows, which
// copies tick fields into plain rows; measuring, drawing and the mouse handlers then work on those
// rows without asking the keys again. Both sides share one set of column widths. A row under the
// mouse is passed around as a single number, row + 10 * side, and drawing records the horizontal
// extent of the name column that hit testing relies on.
IMPLEMENT_DYNCREATE(CTotalOrderRank, CRankBase)

BEGIN_MESSAGE_MAP(CTotalOrderRank, CRankBase)
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {

using tickrank::kMissing;
using tickrank::kSideRows;

constexpr int kColRank = 62540;
constexpr int kColName = 62541;
constexpr int kColCode = 62542;
constexpr int kColTime = 62543;
constexpr int kColOrders = 62544;
constexpr int kColLots = 62548;
constexpr int kColAmount = 62553;
// The columns shown, in order from left to right. The ids double as string resource ids for the
// captions. CellText can also produce the code column, though it is not in this set.
constexpr int kColumns[] = {kColRank, kColName, kColOrders, kColLots, kColAmount};

bool IsDigitColumn(int id) { return id != kColName; }

} // namespace

CTotalOrderRank::CTotalOrderRank() {
    for (int s = 0; s < 2; ++s) {
        for (size_t i = 0; i < std::size(kColumns); ++i) m_columns[s][i] = kColumns[i];
        m_columnCount[s] = static_cast<int>(std::size(kColumns));
        m_rowCount[s] = kSideRows;
        // Both tables start full of default rows, so there is something to draw and measure before
        // data arrives.
        m_rows[s].assign(kSideRows, TotalOrderRankRow{});
    }
    m_mode = 0;
}

CTotalOrderRank::~CTotalOrderRank() {
    m_pool.ClearPoolStockKey();
    // The keys are plain pointers that this class does not delete; they are dropped together with
    // the pool.
    m_keys[0] = m_keys[1] = nullptr;
}

void CTotalOrderRank::SelectSymbols() {
    m_keys[0] = AddRankSymbol(m_ids[m_exchange]);
    // The ids are grouped by side, then exchange: for m_exchange 1, side 0 takes m_ids[1] and side
    // 1 takes m_ids[3].
    m_keys[1] = AddRankSymbol(m_ids[m_exchange + 2]);
}

// Both keys are visited even if the first has news, so neither side is left behind. Nothing is
// pulled until both keys exist.
bool CTotalOrderRank::PullUpdates() {
    if (!m_keys[0] || !m_keys[1]) return false;
    bool any = false;
    for (CStockKey* key : m_keys)
        if (key->IsQuoteUpdated() || key->IsTickUpdated(TICK_TRADE)) {
            key->UpdateQuote();
            key->UpdateTick(TICK_TRADE, 0, 0);
            any = true;
        }
    return any;
}

void CTotalOrderRank::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL) {
    if (!m_keys[0] || !m_keys[1]) return;
    // Both keys receive the notification whatever its kind; the test below decides just whether to
    // refresh. That test is a range, so it depends on the numeric order of the VDS_ constants.
    m_keys[0]->OnVDSDataNotify(kind, data);
    m_keys[1]->OnVDSDataNotify(kind, data);
    if (kind >= VDS_QUOTE && kind <= VDS_TICK_RELOAD) Refresh();
}

// The order matters: the rows are read from the keys just selected, the widths are measured from
// the text of those rows, and the layout uses the widths.
void CTotalOrderRank::OnDataReload() {
    SetScrollPositions(0);
    SelectSymbols();
    BuildRows();
    UpdateColumnWidths(true, true, 0);
    UpdateColumnWidths(true, true, 1);
    Layout(false);
    InvalidateNow();
}

void CTotalOrderRank::BuildRows() {
    for (int s = 0; s < 2; ++s) {
        CStockKey* key = m_keys[s];
        // Ends the whole build, not just this side: without a key for side 0, side 1 keeps its old
        // rows as well.
        if (!key) return;
        // Filled apart and swapped in when complete, so m_rows does not hold a half-built table.
        std::vector<TotalOrderRankRow> rows(static_cast<size_t>(m_rowCount[s]));
        for (int j = 0; j < m_rowCount[s]; ++j) {
            TotalOrderRankRow& row = rows[static_cast<size_t>(j)];
            row.rank.Format("%d", j + 1);
            const CString code = tickrank::ReadRowCode(key, TICK_TRADE, j);
            // A place without a code keeps its rank number and the defaults for the rest, so the
            // table does not shrink.
            if (code.IsEmpty()) continue;
            row.id = tickrank::FormatRankSymbolId(code, m_exchange);
            row.name = GetSymbolCaption(row.id, CString(), TRUE);
            row.a = key->GetTickField(TICK_TRADE, j, 255);
            row.b = key->GetTickField(TICK_TRADE, j, 51);
            row.c = key->GetTickField(TICK_TRADE, j, 150);
            row.d = key->GetTickField(TICK_TRADE, j, 149);
        }
        m_rows[s].swap(rows);
    }
}

CString CTotalOrderRank::CellText(const TotalOrderRankRow& row, int columnId) {
    switch (columnId) {
    case kColRank: return row.rank;
    case kColName: return row.name;
    case kColCode: return row.id == "--" ? row.id : row.id.Left(6);
    case kColOrders: return row.a == kMissing ? CString("--") : tickrank::FormatThousands(row.a);
    case kColLots: return row.b == kMissing ? CString("--") : tickrank::FormatThousands(row.b);
    case kColAmount: {
        if (row.c == kMissing) return "--";
        const double c = row.c;
        // With c = 250000 and d = 40 the result is 250000 * 40 * 0.0001 = 1000; if d is missing or
        // not positive it is 25. The product is formed in double.
        return tickrank::FormatThousands2f(row.d != kMissing && row.d > 0 ? c * row.d * 0.0001 : c * 0.0001);
    }
    default: return CString();
    }
}

CString CTotalOrderRank::GetColumnCaption(int columnId, int) {
    switch (columnId) {
    case kColRank: case kColName: case kColCode: case kColTime: case kColOrders: case kColLots: case kColAmount:
        return CStrUtil::LoadResourceString(static_cast<UINT>(columnId));
    default: return CString();
    }
}

CString CTotalOrderRank::GetSideCaption(int side) {
    if (side == 0) return CStrUtil::LoadResourceString(62604);
    if (side == 1) return CStrUtil::LoadResourceString(62605);
    return CString();
}

// Takes the widest text of each column over all rows of the side, using the same CellText as the
// drawing. For an invalid side, an empty table or no window the widths stay zero, and changed
// still reports how they compare with the current ones.
tickrank::Widths CTotalOrderRank::MeasureRows(int side, bool* changed) {
    tickrank::Widths w{};
    if (side >= 0 && side <= 1 && !m_rows[side].empty() && GetSafeHwnd()) {
        CClientDC dc(this);
        for (int i = 0; i < m_columnCount[side] && i < tickrank::kColumnSlots; ++i) {
            const int id = m_columns[side][static_cast<size_t>(i)];
            int widest = 0;
            for (const TotalOrderRankRow& row : m_rows[side])
                widest = std::max(widest, GetTextWidth(&dc, IsDigitColumn(id) ? 1 : 0, CellText(row, id), TRUE));
            // The name starts a pixel into its cell.
            w[static_cast<size_t>(i)] = widest + (id == kColName ? 1 : 0);
        }
    }
    if (changed) *changed = w != m_widths;
    return w;
}

void CTotalOrderRank::DrawStatus(CDC* pDC, int side, const RECT* band) {
    CColorSet* scheme = GetColorScheme();
    CTickModeData* data = GetHostModeData();
    if (!pDC || !band || !scheme || !data || !g_pFontMgr) return;
    CFontRef* font = nullptr;
    if (!g_pFontMgr->GetTextFont(data->GetFontSize() - 2, &font) || !font) return;
    CString value = "--";
    // Without a key for this side the value stays "--".
    if (CStockKey* key = m_keys[side]) key->GetFieldString(47, value, 0);
    const CString text = CStrUtil::LoadResourceString(62543) + ": " + value;
    CFont* oldFont = pDC->SelectObject(font->GetFont());
    CRect measure(0, 0, 0, 0);
    pDC->DrawText(text, &measure, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    CRect area(*band);
    // Right-aligns the text by hand: with a band from 0 to 300 and text 80 wide, the area runs
    // from 216 to 296, exactly 80. Text too wide for the band starts at its left edge and is cut
    // on the right.
    area.left = std::max(area.left, area.right - measure.Width() - 4);
    area.right -= 4;
    const COLORREF oldColour = pDC->SetTextColor(scheme->GetColor(27));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(text, &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColour);
    pDC->SelectObject(oldFont);
}

void CTotalOrderRank::DrawRows0(CDC* pDC, CFontRef* textFont, CFontRef* digitFont, RECT* rows, const RECT* clip) {
    DrawSideRows(pDC, textFont, digitFont, rows, 0, clip);
}

void CTotalOrderRank::DrawRows1(CDC* pDC, CFontRef* textFont, CFontRef* digitFont, RECT* rows, const RECT* clip) {
    DrawSideRows(pDC, textFont, digitFont, rows, 1, clip);
}

void CTotalOrderRank::DrawSideRows(CDC* pDC, CFontRef* textFont, CFontRef* digitFont, RECT* rows, int side,
                                   const RECT* clip) {
    CColorSet* scheme = GetColorScheme();
    if (!pDC || !rows || !clip || !scheme) return;
    int first = 0, last = -1;
    if (!GetVisibleRowRange(side, &first, &last)) return;
    const int h = m_rowHeight;
    const int bottomLimit = clip->bottom - (m_hBarShown ? 16 : 0);
    for (int j = first; j <= last && j < static_cast<int>(m_rows[side].size()); ++j) {
        // Counted from row 0, not from the first visible row, so rows->top must be the position of
        // row 0.
        const int top = rows->top + h * j;
        // Only whole rows are drawn. With the clip bottom at 200 and the bar shown, the limit is
        // 184; at height 20 from top 0, row 8 ends at 180 and is drawn, while row 9 would end at
        // 200 and stops the loop.
        if (top + h > bottomLimit) break;
        const TotalOrderRankRow& row = m_rows[side][static_cast<size_t>(j)];
        const COLORREF back = scheme->GetColor(j % 2 == 0 ? 433 : 20);
        int left = rows->left;
        for (int i = 0; i < m_columnCount[side] && i < tickrank::kColumnSlots; ++i) {
            const int id = m_columns[side][static_cast<size_t>(i)];
            CRect cell(left, top, left + m_widths[static_cast<size_t>(i)] + m_extra, top + h);
            left = cell.right;
            pDC->FillSolidRect(&cell, back);
            DrawCellBorder(pDC, &cell);
            const CString text = CellText(row, id);
            CRect inner = cell;
            inner.DeflateRect(2, 0);
            if (id == kColName) {
                // HitTest works with these bounds, so the name column reacts to the mouse where it
                // was last painted. Only left and right are set here.
                m_hit[side].left = cell.left;
                m_hit[side].right = cell.right;
                const COLORREF colour = row.name == "--" ? scheme->GetColor(27) : tickrank::RankNameColour(scheme, row.id);
                CRect nameRect = cell;
                nameRect.left += 1;
                const COLORREF old = pDC->SetTextColor(colour);
                DrawCellText(pDC, textFont, nameRect, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
                pDC->SetTextColor(old);
                // A hovered value of 13 means side 1, row 3. Rows without a symbol get no
                // underline.
                if (m_hovered == j + 10 * side && row.id != "--")
                    DrawUnderline(pDC, textFont, &nameRect, text, colour);
                continue;
            }
            int entry = 27;
            UINT align = DT_RIGHT;
            if (id == kColRank || id == kColCode) align = DT_CENTER;
            else if (id == kColOrders) entry = 400;
            else if (id == kColLots) entry = 401;
            else if (id == kColAmount) entry = 402;
            const COLORREF old = pDC->SetTextColor(scheme->GetColor(entry));
            DrawCellText(pDC, digitFont, inner, text, align | DT_VCENTER | DT_SINGLELINE);
            pDC->SetTextColor(old);
        }
    }
}

// ---- the mouse ----

int CTotalOrderRank::HitTest(CPoint point) {
    CRect content;
    GetContentRect(&content);
    // The height test also guards the division below before a row height is known.
    if (!content.PtInRect(point) || m_rowHeight <= 0) return -1;
    for (int s = 0; s < 2; ++s) {
        if (!m_hit[s].PtInRect(point)) continue;
        const int r = (point.y - m_hit[s].top) / m_rowHeight;
        return r >= 0 && r < kSideRows ? r + 10 * s : -1;
    }
    return -1;
}

// Serves as the hover tracker. The message carries no position, so the cursor is asked for it;
// repainting happens only when the hovered row changes, not on every mouse move.
BOOL CTotalOrderRank::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    const int hovered = HitTest(point);
    if (hovered != m_hovered) {
        m_hovered = hovered;
        Invalidate(FALSE);
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CTotalOrderRank::OpenRowSymbol(CPoint point, bool doubleClick) {
    if (!GetParentPane() || !GetHostModeData()) return;
    const int r = HitTest(point);
    if (r < 0) return;
    const int side = r / 10, row = r % 10;
    // HitTest checks against the fixed row limit, not the table's real size, so the index is
    // checked again here.
    if (row >= static_cast<int>(m_rows[side].size())) return;
    LinkRankSymbol(m_rows[side][static_cast<size_t>(row)].id, doubleClick);
}

void CTotalOrderRank::OnLButtonDown(UINT, CPoint point) { OpenRowSymbol(point, false); }
// Windows sends a button-down before the double click, so the row has already been through
// OpenRowSymbol with false when this runs.
void CTotalOrderRank::OnLButtonDblClk(UINT, CPoint point) { OpenRowSymbol(point, true); }

// Uses the row hovered last, not the point passed in, so it works for the keyboard as well. With
// no row hovered, the default handling takes over.
void CTotalOrderRank::OnContextMenu(CWnd* wnd, CPoint point) {
    if (!GetParentPane() || !GetHostModeData() || m_hovered < 0) {
        CWnd::OnContextMenu(wnd, point);
        return;
    }
    const int side = m_hovered / 10, row = m_hovered % 10;
    const CString id = row < static_cast<int>(m_rows[side].size()) ? m_rows[side][static_cast<size_t>(row)].id : CString();
    // Both coordinates are -1 when the menu is opened from the keyboard; it then appears at the
    // top left of the side's name column, converted to screen coordinates.
    if (point.x == -1 && point.y == -1) {
        point = m_hit[side].TopLeft();
        ClientToScreen(&point);
    }
    ShowSymbolMenu(id, point);
}
