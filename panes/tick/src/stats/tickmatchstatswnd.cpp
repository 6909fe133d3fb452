// The match statistics child: an index's trade statistics table.
#include "panes/tick/stats/tickmatchstatswnd.h"

#include "common/paint/colorset.h"
#include "common/paint/quoteformat.h"
#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/quote/tickquotelayout.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"

#include <algorithm>
#include <cmath>

// Shows a small table of trade statistics for an index symbol, and a message in its place on
// screen for other symbol types. Notifications lead to TakeStatistics, which refreshes the tick
// kinds the table reads, and then to a repaint. DrawTable asks CellText for all texts, derives the
// column widths from them and lets PlaceColumns spread the columns. Column 1 comes from quote
// fields, the others from the latest tick record of a kind that depends on the row. QV_MISSING
// marks an absent value throughout and appears as "--".
IMPLEMENT_DYNCREATE(CTickMatchStatisticsWnd, CTickBATableWnd)

BEGIN_MESSAGE_MAP(CTickMatchStatisticsWnd, CTickBATableWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// TakeStatistics fetches statistics for this symbol type alone, and OnDraw draws the table only
// for it.
constexpr int kIndexType = 2;
// The statistics kinds a paint reads.
constexpr int kStatKinds[] = {TICK_MARKET_STATS, TICK_STATS_WHOLE, TICK_STATS_AT_BID, TICK_STATS_AT_ASK,
                              TICK_SUB_MARKET1, TICK_SUB_MARKET2};
// The quote field and the tick kind of rows 1..6 (row 4 is the sum of 5 and 6).
constexpr int kRowQuoteField[] = {0, FID_TOTAL_VOLUME, FID_ACC_ASK_VOLUME, FID_ACC_BID_VOLUME, 0, FID_REGULAR_VOLUME,
                                  FID_OTHER_VOLUME};
// Indexed by table row like kRowQuoteField, so the two arrays must be changed together. The zeros
// at 0 and 4 are never looked up: row 0 is the header and row 4 has its own branch.
constexpr int kRowTickKind[] = {0, TICK_STATS_WHOLE, TICK_STATS_AT_ASK, TICK_STATS_AT_BID, 0, TICK_SUB_MARKET1,
                                TICK_SUB_MARKET2};

bool Missing(int v) { return v == QV_MISSING; }

int TextWidth(CDC* dc, CFontRef* font, const CString& text) {
    return font && !text.IsEmpty() ? static_cast<int>(font->CalcTextSizeCached(dc, text).cx) : 0;
}

} // namespace

// ---- rules ----

CString CTickMatchStatisticsWnd::TickValueText(int field, int value) {
    // Tested before any formatting, as the marker is an ordinary int and would otherwise be
    // printed as a number.
    if (Missing(value)) return CString("--");
    if (field == FID_STAT_TRADE_VOLUME) return tickquote::FormatTenThousandths(value);
    CString text;
    text.Format("%d", value);
    return text;
}

// Spreads the columns between left and right; top and bottom stay 0 for DrawTable to fill in. For
// widths 50, 60, 40 and 30 in 300 pixels, all columns get 60 and the gap is trunc(60 / 3 - 0.5) =
// 19. In 200 pixels equal columns no longer fit, so each keeps its own width and the gap is
// trunc(20 / 3 - 0.5) = 6.
std::array<CRect, CTickMatchStatisticsWnd::kColumns>
CTickMatchStatisticsWnd::PlaceColumns(const std::array<int, kColumns>& widths, int left, int right) {
    std::array<CRect, kColumns> cols{};
    const int space = right - left;
    const int widest = *std::max_element(widths.begin(), widths.end());
    int sum = 0;
    for (int w : widths) sum += w;
    std::array<int, kColumns> use = widths;
    // Applies when not even the plain widths fit: the columns then stand one pixel apart and the
    // last ones are cut.
    int gap = 1;
    if (space >= kColumns * widest) {
        use.fill(widest);
        gap = static_cast<int>(std::trunc((space - kColumns * widest) / 3.0 - 0.5));
    } else if (space >= sum) {
        gap = static_cast<int>(std::trunc((space - sum) / 3.0 - 0.5));
    }
    gap = std::max(gap, 0);
    int x = left;
    for (int c = 0; c < kColumns; ++c) {
        if (x >= right) break;
        const int r = std::min(x + use[static_cast<size_t>(c)], right);
        cols[static_cast<size_t>(c)] = CRect(x, 0, r, 0);
        // Columns after the one that reaches the right edge keep an empty rectangle, which
        // DrawTable skips.
        if (r == right) break;
        x = r + gap;
    }
    return cols;
}

// ---- window ----

CTickMatchStatisticsWnd::CTickMatchStatisticsWnd() { m_nVariant = 2; }

int CTickMatchStatisticsWnd::OnCreate(LPCREATESTRUCT lpcs) {
    // Calls the creation of CTickChildWnd directly and passes over that of CTickBATableWnd, so the
    // scroll bar has to be created here.
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    // The table has no buttons: only the scroll bar of the detail table.
    CColorSet* scheme = GetColorScheme();
    return GetScrollBar().Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this,
                                 kScrollBarId, nullptr, scheme ? scheme->GetStyle() : 0)
               ? 0
               : -1;
}

int CTickMatchStatisticsWnd::LatestTickField(int kind, int field) {
    CStockKey* key = GetStockKey();
    if (!key) return QV_MISSING;
    const int n = key->GetTickCurrentIndex(kind);
    // The last record is taken as the current one. No symbol or no record gives the missing
    // marker.
    return n > 0 ? key->GetTickField(kind, n - 1, field) : QV_MISSING;
}

// Returns the text of a body cell and, if asked, its number. Row 0 and column 0 hold captions, so
// they give "--" like any index out of range.
CString CTickMatchStatisticsWnd::CellText(int row, int column, int* value) {
    if (value) *value = QV_MISSING;
    CStockKey* key = GetStockKey();
    if (!key || row < 1 || row >= kRows || column < 1 || column >= kColumns) return CString("--");
    int v = QV_MISSING;
    CString text("--");
    if (column == 1) {
        if (row == 4) {
            const int a = key->GetField(FID_REGULAR_VOLUME), b = key->GetField(FID_OTHER_VOLUME);
            // The sum is shown only if both parts are known: 120 and 30 give 150, but 120 and a
            // missing part give "--", since adding the marker would produce a false number.
            if (!Missing(a) && !Missing(b)) {
                v = a + b;
                FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, v, FID_REGULAR_VOLUME,
                                 key->GetField(FID_REF_VOLUME), key->GetField(FID_VOLUME_UNIT), nullptr, 1);
            }
        } else {
            const int fid = kRowQuoteField[row];
            v = key->GetField(fid);
            // Zero is written directly and does not go through the quote formatter.
            if (v == 0) {
                text = "0";
            } else if (!Missing(v)) {
                FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, v, fid,
                                 key->GetField(FID_REF_VOLUME), key->GetField(FID_VOLUME_UNIT), nullptr, 1);
            }
        }
    } else {
        const int field = column == 2 ? FID_STAT_TRADE_VOLUME : FID_STAT_TRADE_COUNT;
        if (row == 4) {
            const int a = LatestTickField(TICK_SUB_MARKET1, field), b = LatestTickField(TICK_SUB_MARKET2, field);
            if (!Missing(a) && !Missing(b)) v = a + b;
        } else {
            int kind = kRowTickKind[row];
            // The totals row falls back to the market statistics while the symbol has no record of
            // the whole kind. TakeStatistics refreshes both kinds, so either can be read.
            if (kind == TICK_STATS_WHOLE && key->GetTickCurrentIndex(kind) < 1) kind = TICK_MARKET_STATS;
            v = LatestTickField(kind, field);
        }
        text = TickValueText(field, v);
    }
    // The formatter may leave the text empty, and the cell then shows the placeholder as well.
    if (text.IsEmpty()) text = "--";
    if (value) *value = v;
    return text;
}

// Refreshes all kinds when always is set, otherwise only those the key reports as updated. The
// result tells whether anything was taken; for a symbol that is not an index it is FALSE.
BOOL CTickMatchStatisticsWnd::TakeStatistics(BOOL always) {
    CStockKey* key = GetStockKey();
    if (!key || key->GetSymbolType() != kIndexType) return FALSE;
    BOOL any = FALSE;
    for (int kind : kStatKinds) {
        if (!always && !key->IsTickUpdated(kind)) continue;
        key->UpdateTick(kind, 0, 0);
        any = TRUE;
    }
    return any;
}

void CTickMatchStatisticsWnd::OnSymbolChanged() {
    // The base class handles the new symbol first; the statistics are then fetched in full, since
    // no update flag needs to be set yet.
    CTickBATableWnd::OnSymbolChanged();
    if (TakeStatistics(TRUE) && GetSafeHwnd()) Invalidate(FALSE);
}

void CTickMatchStatisticsWnd::OnVDDataNotify(WPARAM kind, LPARAM, BOOL forThisSymbol) {
    CStockKey* key = GetStockKey();
    if (!forThisSymbol || !key) return;
    switch (kind) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
        // The symbol type decides whether statistics are read at all, so after a change of the
        // symbol table everything is fetched again.
        TakeStatistics(TRUE);
        Repaint();
        break;
    case VDS_QUOTE:
        Repaint();
        break;
    case VDS_QUOTE_TICK:
    case VDS_TICK:
    case VDS_TICK_RELOAD:
        // TakeStatistics stands first so that it always runs; the other way round, a quote update
        // would skip fetching the ticks.
        if (TakeStatistics(FALSE) || key->IsQuoteUpdated()) Repaint();
        break;
    default:
        break;
    }
}

// ---- painting ----

void CTickMatchStatisticsWnd::DrawIndexOnlyMessage(CDC* pDC, const CRect& area) {
    // The background is filled before the font is looked up, so the old picture disappears even
    // without a font.
    pDC->FillSolidRect(&area, SchemeColor(20));
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    if (!font) return;
    CFont* old = pDC->SelectObject(font->GetFont());
    const COLORREF oldText = pDC->SetTextColor(SchemeColor(21));
    const int mode = pDC->SetBkMode(TRANSPARENT);
    CRect r = area;
    pDC->DrawText(CStrUtil::LoadResourceString(kStrIndexOnly), &r, DT_CENTER | DT_NOPREFIX);
    pDC->SetBkMode(mode);
    pDC->SetTextColor(oldText);
    pDC->SelectObject(old);
}

void CTickMatchStatisticsWnd::DrawTable(CDC* pDC, const CRect& area) {
    CTickModeData* data = GetHostModeData();
    if (!data || !GetStockKey()) return;
    CFontRef* textFont = data->GetFont(0);
    CFontRef* digitFont = data->GetFont(1);
    // One full-width character: the step by which the labels of rows 5 and 6 are moved in.
    const int indent = TextWidth(pDC, textFont, "國");
    // The texts first: the widths follow them.
    CString cells[kRows][kColumns];
    for (int c = 1; c < kColumns; ++c) cells[0][c] = CStrUtil::LoadResourceString(kStrHeader + c - 1);
    for (int r = 1; r < kRows; ++r) {
        cells[r][0] = CStrUtil::LoadResourceString(kStrRowLabel + r - 1);
        for (int c = 1; c < kColumns; ++c) cells[r][c] = CellText(r, c);
    }
    std::array<int, kColumns> widths{};
    // The label column has a fixed width of five full-width characters and does not follow the
    // label texts.
    widths[0] = TextWidth(pDC, textFont, "國國國國國");
    for (int c = 1; c < kColumns; ++c) {
        int w = TextWidth(pDC, textFont, cells[0][c]);
        // Rows 5 and 6 are not measured themselves; the width takes in row 4, which is their sum.
        for (int r = 1; r <= 4; ++r) w = std::max(w, GetTextWidth(pDC, 1, cells[r][c], FALSE));
        widths[static_cast<size_t>(c)] = w;
    }
    const std::array<CRect, kColumns> cols = PlaceColumns(widths, area.left, area.right);
    const int rowH = std::max(GetLineHeight(pDC, 1, FALSE, TRUE), GetLineHeight(pDC, 0, FALSE, TRUE));
    if (rowH <= 0) return;
    for (int r = 0; r < kRows; ++r) {
        const int top = area.top + r * rowH;
        // A row that does not fit completely is left out together with all rows below it.
        if (top + rowH > area.bottom) break;
        for (int c = 0; c < kColumns; ++c) {
            CRect cell = cols[static_cast<size_t>(c)];
            if (cell.Width() <= 0) continue;
            cell.top = top;
            cell.bottom = top + rowH;
            if (c == 0) {
                if (r == 0) continue;
                int colour = 21;
                // The two parts of row 4 have their own colours and are indented under it. The
                // limit keeps the left edge from passing the right one in a narrow column.
                if (r >= 5) {
                    colour = r == 5 ? 464 : 465;
                    cell.left = std::min(cell.left + indent, cell.right);
                }
                DrawText(pDC, cells[r][0], cell, area, textFont, FALSE, SchemeColor(colour), SchemeColor(20), DT_LEFT);
            } else if (r == 0) {
                DrawText(pDC, cells[0][c], cell, area, textFont, FALSE, SchemeColor(21), SchemeColor(20), DT_RIGHT);
            } else {
                DrawText(pDC, cells[r][c], cell, area, digitFont, TRUE, SchemeColor(27), SchemeColor(20), DT_RIGHT);
            }
        }
    }
}

void CTickMatchStatisticsWnd::OnDraw(CDC* pDC) {
    if (!GetStockKey()) return;
    PaintClipBox(pDC, [this](CDC* dc, const CRect& clip) {
        if (!IsParentReady()) return;
        CRect inner;
        GetClientRect(&inner);
        // Leaves one pixel free on each side of the window, and nothing is drawn if the clip
        // touches only that margin.
        inner.DeflateRect(1, 1);
        CRect hit;
        if (!hit.IntersectRect(&inner, &clip)) return;
        if (GetStockKey()->GetSymbolType() == kIndexType) DrawTable(dc, inner);
        else DrawIndexOnlyMessage(dc, inner);
    });
}

void CTickMatchStatisticsWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetSafeHwnd() || !GetColorScheme() || !IsParentReady() || !GetStockKey()) return;
    CRect client;
    GetClientRect(&client);
    // Here the whole client area is filled and used, without the margin that OnDraw keeps.
    pDC->FillSolidRect(&client, SchemeColor(20));
    DrawTable(pDC, client);
}
