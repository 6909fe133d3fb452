// The best bid/ask table of the tick pane: the five levels of the pane's
// symbol as a text table or a table with volume bars, value cells with the
// rise/fall and limit colours, order entry from a double click, and the
// repainting of only the rows a quote changed.
#include "panes/tick/quote/tickbestbuysell.h"

#include "common/paint/colorset.h"
#include "common/stock/quotecheck.h"
#include "common/paint/quoteformat.h"
#include "common/paint/texthelpers.h"
#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/quote/tickquotelayout.h"
#include "panes/tick/quote/tickquotewnd.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <cstdlib>

// Paints the bid and ask levels of the pane's symbol in six columns with volume bars, or in four
// text columns when the bars do not fit or there is no volume. Each painting empties m_cells and
// m_bars, measures the texts, spreads the columns and lists every value cell and bar it lays out.
// Hit testing for order entry reads these lists, and RepaintChangedRows compares them with the
// current quote to find the rows to invalidate. OnVDDataNotify decides between a row repaint, a
// full repaint and a new tick request.
IMPLEMENT_DYNCREATE(CTickBestBuySellWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickBestBuySellWnd, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {

// A price with this value is drawn in a plain colour and is not compared with the limits or the
// reference.
constexpr int kMarketPriceMarker = 999999999;
constexpr UINT kStrBidLabel = 39007;
constexpr UINT kStrAskLabel = 39008;

bool In(int v, int first, int last) { return v >= first && v <= last; }

// Field 12 holds a character: '1' or '2' marks a symbol whose book shows no
// side labels.
bool HasSideMark(int field12) { return field12 == '1' || field12 == '2'; }

} // namespace

CTickBestBuySellWnd::CTickBestBuySellWnd() = default;
CTickBestBuySellWnd::~CTickBestBuySellWnd() = default;

// Level r, from 1 to 5, has its bid price in field 16 + r and its ask price in 26 + r; the
// matching volumes lie five fields higher, in 21 + r and 31 + r.
bool CTickBestBuySellWnd::IsPriceField(int f) { return In(f, 17, 21) || In(f, 27, 31); }
bool CTickBestBuySellWnd::IsVolumeField(int f) { return In(f, 22, 26) || In(f, 32, 36); }

// ---- quote reads ----

int CTickBestBuySellWnd::ReadField(int field) {
    CStockKey* key = GetStockKey();
    // Without a symbol the result is kMissing, which callers must rule out before they calculate
    // with it.
    return key ? key->GetField(field) : kMissing;
}

int CTickBestBuySellWnd::ReadFieldString(int field, CString& text) {
    CStockKey* key = GetStockKey();
    if (!key) {
        text = "--";
        return kMissing;
    }
    return key->GetFieldString(field, text);
}

// Passing this test does not yet mean a table: type 2 passes, but GetTableMode gives it mode 0 and
// DrawTable paints nothing.
BOOL CTickBestBuySellWnd::IsTableSymbol(CStockKey* key) {
    if (!key) return FALSE;
    const int type = key->GetSymbolType();
    return !(type == 5 || In(type, 20, 25) || type == 28);
}

// Gives the tick kind that carries the symbol's book, or -1 when there is none. Callers must test
// for -1 before handing the kind to UpdateTick or IsTickUpdated.
int CTickBestBuySellWnd::GetBookTickKind() {
    CStockKey* key = GetStockKey();
    if (!key) return -1;
    switch (key->GetSymbolType()) {
    case 2: case 3: case 4: case 11: case 15: return 5;
    case 12: case 27: return 9;
    default: return -1;
    }
}

// Mode 1 leads to the stock table, 2 to the depth table and 0 to no table. FALSE means only that
// there is no symbol, so the mode must be looked at as well.
BOOL CTickBestBuySellWnd::GetTableMode(CStockKey* key, int& mode) {
    mode = 0;
    if (!key) return FALSE;
    const int type = key->GetSymbolType();
    if (type == 1 || type == 6 || type == 9) mode = 1;
    else if (type == 16) mode = 2;
    return TRUE;
}

CString CTickBestBuySellWnd::GetFieldLabel(int field) {
    if (!GetStockKey()) return CString();
    // The header row asks with 40 and 42 and the measuring code with 17 and 27; both pairs must
    // give the same label for the column widths to fit.
    if (field == 17 || field == 40) return CStrUtil::LoadResourceString(kStrBidLabel);
    if (field == 27 || field == 42) return CStrUtil::LoadResourceString(kStrAskLabel);
    return CString();
}

// ---- values ----

int CTickBestBuySellWnd::GetFieldValueText(int field, CString& text) {
    text.Empty();
    CStockKey* key = GetStockKey();
    if (!key) return kMissing;
    const int type = key->GetSymbolType();
    const int sub = key->GetSubType();
    if (IsPriceField(field)) {
        const int v = ReadFieldString(field, text);
        // Only the text is replaced. The raw number is still returned, so GetCellLook can
        // recognise a marker or a limit price.
        if (!IsValidQuoteValue(v, type, sub)) text = "--";
        return v;
    }
    if (IsVolumeField(field))
        return ReadVolumeText(key, field, text);
    if (field == 106 || field == 107) {
        const int v = ReadFieldString(field, text);
        const int scale = ReadField(128);
        if (v != kMissing && v != 0) {
            // Without a scale the quote's own text stands.
            CString out;
            if (scale != kMissing)
                FormatQuoteValue(key->GetID(), type, sub, &out, v, field, ReadField(13), scale, nullptr, 0);
            if (!out.IsEmpty()) text = out;
        } else {
            // A missing total and a zero total both read "0".
            text = "0";
        }
        return v;
    }
    // Any other field leaves the text empty.
    return kMissing;
}

// Works out text, colours and brackets without drawing. Painting and RepaintChangedRows both use
// it, so a cell counts as changed exactly when its look differs from the listed one.
CTickBestBuySellWnd::CellLook CTickBestBuySellWnd::GetCellLook(int field) {
    CellLook look;
    look.value = GetFieldValueText(field, look.text);
    const int v = look.value;
    if (IsPriceField(field)) {
        const int reference = ReadField(6);
        // The order of the tests matters: zero and the marker are settled before the limits, and
        // the limits before the comparison with the reference.
        if (v == 0) {
            look.text = "--";
        } else if (v == kMarketPriceMarker) {
            look.textEntry = 21;
        } else if (v != kMissing && v == ReadField(10)) {
            // A price at the limit in field 10 gets a filled background, which boxToText narrows
            // to the width of the text.
            look.textEntry = 347;
            look.backEntry = 31;
            look.boxToText = true;
        } else if (v != kMissing && v == ReadField(11)) {
            look.textEntry = 348;
            look.backEntry = 33;
            look.boxToText = true;
        } else if (v == kMissing) {
            look.text = "--";
        } else {
            // With a reference of 100, a price of 101 takes entry 28, 99 takes 29 and 100 takes
            // 27.
            look.textEntry = v > reference ? 28 : v < reference ? 29 : 27;
        }
    } else if (field == 106 || field == 107) {
        if (v != kMissing && v != 0) {
            // The drawn total takes the quote scale of the symbol (field 176
            // for emerging stocks); texts that carry decimals are scaled first.
            CStockKey* key = GetStockKey();
            const int scale = key ? ReadField(key->GetSymbolType() == 12 ? 176 : 128) : kMissing;
            CString raw;
            ReadFieldString(field, raw);
            if (key && scale != kMissing) {
                const int type = key->GetSymbolType();
                const bool scaledText = type == 12 || (type == 16 && key->GetExchID() == 12);
                // A decimal text of "2.5" with a scale of 1000 becomes 2500; the cast drops
                // whatever fraction is left. Other symbols use the number as it was read.
                const double value = scaledText ? static_cast<double>(static_cast<int>(std::atof(raw) * scale)) : v;
                CString out;
                FormatQuoteValue(key->GetID(), type, key->GetSubType(), &out, value, field, ReadField(13), scale,
                                 nullptr, 0);
                if (!out.IsEmpty()) look.text = out;
            }
        }
        // Brackets go only around a total that exists and is not zero, so "0" stays bare.
        look.brackets = v != kMissing && v != 0 && !look.text.IsEmpty();
    }
    if (look.brackets) look.text = "(" + look.text + ")";
    return look;
}

// ---- measuring ----

void CTickBestBuySellWnd::MeasureHeaderColumns(CDC* pDC) {
    CStockKey* key = GetStockKey();
    if (!key) return;
    const int type = key->GetSymbolType();
    if (!(type == 1 || type == 6 || type == 9 || type == 12 || type == 16)) return;
    // GetFieldValueText returns totals without their brackets, so room for two is added to the
    // measured widths.
    const int paren = GetTextWidth(pDC, 1, ")", FALSE);
    const int mark = HasSideMark(ReadField(12)) ? GetTextWidth(pDC, 1, "0", FALSE) : 0;
    auto valueWidth = [&](int f) {
        CString t;
        GetFieldValueText(f, t);
        return GetTextWidth(pDC, 1, t, FALSE);
    };
    // Widths only ever grow here, so the callers must set the array to zero before a new
    // measurement.
    m_textWidths[0] = std::max(m_textWidths[0], valueWidth(106) + 2 * paren);
    m_textWidths[1] = std::max(m_textWidths[1], GetTextWidth(pDC, 0, GetFieldLabel(17), FALSE) + mark);
    m_textWidths[2] = std::max(m_textWidths[2], GetTextWidth(pDC, 0, GetFieldLabel(27), FALSE) + mark);
    m_textWidths[3] = std::max(m_textWidths[3], valueWidth(107) + 2 * paren);
    // For type 16 the volumes of the levels also widen the outer columns; for the other types the
    // totals alone decide.
    if (type == 16)
        for (int i = 0; i < 5; ++i) {
            m_textWidths[0] = std::max(m_textWidths[0], valueWidth(22 + i) + 2 * paren);
            m_textWidths[3] = std::max(m_textWidths[3], valueWidth(32 + i) + 2 * paren);
        }
}

// The six columns are bid volume, bid bar, bid price, ask price, ask bar and ask volume. The bars
// start at zero and get their width in MeasureBarColumns.
void CTickBestBuySellWnd::InitBarColumns(CDC* pDC) {
    MeasureHeaderColumns(pDC);
    CStockKey* key = GetStockKey();
    const int type = key ? key->GetSymbolType() : 0;
    if (type == 1 || type == 6 || type == 9 || type == 12 || type == 16) {
        const int six[6] = {m_textWidths[0], 0, m_textWidths[1], m_textWidths[2], 0, m_textWidths[3]};
        std::copy(std::begin(six), std::end(six), m_barWidths);
    }
}

// Widens the two price columns of the text table beyond their labels where a level needs it.
void CTickBestBuySellWnd::MeasureLevelPrices(CDC* pDC) {
    for (int i = 0; i < 5; ++i) {
        CString t;
        GetFieldValueText(17 + i, t);
        m_textWidths[1] = std::max(m_textWidths[1], GetTextWidth(pDC, 1, t, FALSE));
        GetFieldValueText(27 + i, t);
        m_textWidths[2] = std::max(m_textWidths[2], GetTextWidth(pDC, 1, t, FALSE));
    }
}

void CTickBestBuySellWnd::MeasureBarColumns(CDC* pDC) {
    for (int i = 0; i < 5; ++i) {
        CString t;
        GetFieldValueText(17 + i, t);
        m_barWidths[2] = std::max(m_barWidths[2], GetTextWidth(pDC, 1, t, FALSE));
        GetFieldValueText(27 + i, t);
        m_barWidths[3] = std::max(m_barWidths[3], GetTextWidth(pDC, 1, t, FALSE));
    }
    // Each bar asks for three times the wider price column but at least 50 pixels: prices of 40
    // and 44 give bars of 132, prices of 15 give 50.
    m_barWidths[1] = m_barWidths[4] = std::max(50, 3 * std::max(m_barWidths[2], m_barWidths[3]));
}

int CTickBestBuySellWnd::FitBarColumns(const CRect& area, int& gap) {
    const int width = area.Width();
    auto sum = [this] {
        int s = 0;
        for (int w : m_barWidths) s += w;
        return s;
    };
    // The 30 stands for the two fixed 15 pixel steps of DrawBarTable. With a width of 400, a gap
    // of 5, 160 pixels of text columns and bars of 132, the bars shrink to 97; the columns then
    // take 354 and the new gap is (400 - 354 - 30) / 3 = 5.
    while (width <= sum() + 3 * gap + 30) {
        --m_barWidths[1];
        --m_barWidths[4];
        if (m_barWidths[1] <= 0 || m_barWidths[4] <= 0) {
            // Bars of zero width fail the callers' test for 50 pixels, which sends them to the
            // text table.
            m_barWidths[1] = m_barWidths[4] = 0;
            return 0;
        }
    }
    gap = (width - sum() - 30) / 3;
    return 0;
}

int CTickBestBuySellWnd::FitTextColumns(const CRect& area, int& gap) {
    const int width = area.Width();
    const int sum = m_textWidths[0] + m_textWidths[1] + m_textWidths[2] + m_textWidths[3];
    const int widest = *std::max_element(std::begin(m_textWidths), std::end(m_textWidths));
    // With columns of 200 in all, a gap of 5 and a width of 212, the gap becomes (212 - 200 - 1) /
    // 3 = 3.
    if (width <= sum + 3 * gap) {
        // Too narrow for the gaps asked for: the columns keep their widths
        // and come closer (down to one pixel apart), so that the ask volume
        // is not cut at the edge.
        gap = std::clamp((width - sum - 1) / 3, 1, gap);
        return 0;
    }
    // With room to spare all columns become equally wide and the rest goes into the gaps: a widest
    // column of 60 in a width of 300 leaves (300 - 240) / 3 = 20 for each.
    if (width >= 4 * widest + 3 * gap) {
        std::fill(std::begin(m_textWidths), std::end(m_textWidths), widest);
        gap = (width - 4 * widest) / 3;
        return 0;
    }
    // Between the two cases the gap stays as asked and the columns share what is left.
    ShareWidth(width - 3 * gap, m_textWidths, 4);
    return 0;
}

BOOL CTickBestBuySellWnd::ShareWidth(int available, int* widths, int count) {
    if (widths && count > 0) tickquote::FitColumnWidths(available, widths, count);
    return TRUE;
}

// Takes both sides together, so bid and ask bars have one scale. Missing volumes are skipped, and
// a result of 0 makes the callers choose the text table.
int CTickBestBuySellWnd::GetMaxLevelVolume() {
    int most = 0;
    for (int i = 0; i < 5; ++i)
        for (int f : {22 + i, 32 + i}) {
            CString t;
            const int v = GetFieldValueText(f, t);
            if (v != kMissing) most = std::max(most, v);
        }
    return most;
}

// The taller of the label and digit lines sets the height of every row. Without a host pane the
// height is 0, and the table methods then draw nothing.
int CTickBestBuySellWnd::GetRowHeight(CDC* pDC) {
    CWnd* direct = nullptr;
    if (!FindHostTickPane(&direct)) return 0;
    return std::max(GetLineHeight(pDC, 1, FALSE, TRUE), GetLineHeight(pDC, 0, FALSE, TRUE));
}

// ---- painting ----

void CTickBestBuySellWnd::OnDraw(CDC* pDC) {
    // The lists are emptied before any early way out, so a painting without a table leaves no old
    // cells to be hit.
    m_cells.clear();
    m_bars.clear();
    m_lastColumns = 0;
    CRect client;
    GetClientRect(&client);
    CRect clip;
    pDC->GetClipBox(&clip);
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    // Without a memory DC the painting goes straight to the window and the copy at the end falls
    // away.
    CDC* target = mem ? mem : pDC;
    target->FillSolidRect(&client, SchemeColor(20));
    if (IsParentReady()) {
        CRect area = client;
        area.DeflateRect(1, 1);
        CRect both;
        // When the clip misses the table nothing is listed, and the next RepaintChangedRows then
        // invalidates the whole window.
        if (both.IntersectRect(&area, &clip)) DrawTable(target, area, clip);
    }
    if (mem) pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

// Paints the whole client without a buffer or clip, and refills the same cell and bar lists as a
// painting on screen.
void CTickBestBuySellWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetSafeHwnd()) return;
    m_cells.clear();
    m_bars.clear();
    m_lastColumns = 0;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20));
    if (!IsParentReady()) return;
    CRect area = client;
    area.DeflateRect(1, 1);
    DrawTable(pDC, area, area);
}

void CTickBestBuySellWnd::DrawTable(CDC* pDC, const CRect& area, const CRect&) {
    CStockKey* key = GetStockKey();
    if (!key || !IsTableSymbol(key)) return;
    int mode = 0;
    if (!GetTableMode(key, mode)) return;
    if (mode == 1) DrawStockTable(pDC, area, key);
    else if (mode == 2) DrawDepthTable(pDC, area, key);
}

void CTickBestBuySellWnd::DrawStockTable(CDC* pDC, const CRect& area, CStockKey* key) {
    const int type = key ? key->GetSymbolType() : 0;
    if (!(type == 1 || type == 6 || type == 9)) return;
    int gap = 5;
    std::fill(std::begin(m_textWidths), std::end(m_textWidths), 0);
    std::fill(std::begin(m_barWidths), std::end(m_barWidths), 0);
    InitBarColumns(pDC);
    MeasureBarColumns(pDC);
    FitBarColumns(area, gap);
    // Bars need at least 50 pixels each after fitting and some volume to show; otherwise the text
    // table follows.
    if (m_barWidths[1] >= 50 && m_barWidths[4] >= 50 && GetMaxLevelVolume() >= 1) {
        DrawBarTable(pDC, area, gap, 0, 6);
        return;
    }
    // FitBarColumns may have changed the gap and the bar attempt has filled the text widths, so
    // both start afresh.
    gap = 5;
    std::fill(std::begin(m_textWidths), std::end(m_textWidths), 0);
    MeasureHeaderColumns(pDC);
    MeasureLevelPrices(pDC);
    FitTextColumns(area, gap);
    DrawTextTable(pDC, area, gap, 0, 6);
}

void CTickBestBuySellWnd::DrawDepthTable(CDC* pDC, const CRect& area, CStockKey* key) {
    if (!key) return;
    std::fill(std::begin(m_textWidths), std::end(m_textWidths), 0);
    std::fill(std::begin(m_barWidths), std::end(m_barWidths), 0);
    CString raw;
    const int depth = GetExtAttrInt(8, key, raw);
    // A depth of exactly 1 shows no table at all, even where the attribute's text is empty.
    if (depth == 1) return;
    int rows = 6;
    // Without the attribute the table keeps its header and five levels. With it, a depth of 3
    // gives 4 rows and a depth of 10 gives 6.
    if (!raw.IsEmpty()) {
        if (depth <= 0) return;
        // The quote holds five levels: a deeper book shows those five.
        rows = std::min(depth, 5) + 1;
    }
    int gap = 5;
    InitBarColumns(pDC);
    MeasureBarColumns(pDC);
    FitBarColumns(area, gap);
    if (m_barWidths[1] >= 50 && m_barWidths[4] >= 50 && GetMaxLevelVolume() >= 1) {
        DrawBarTable(pDC, area, gap, 0, rows);
        return;
    }
    gap = 5;
    std::fill(std::begin(m_textWidths), std::end(m_textWidths), 0);
    MeasureHeaderColumns(pDC);
    MeasureLevelPrices(pDC);
    FitTextColumns(area, gap);
    DrawTextTable(pDC, area, gap, 0, rows);
}

void CTickBestBuySellWnd::DrawTextTable(CDC* pDC, const CRect& area, int gap, int evenWidth, int rows) {
    const int h = GetRowHeight(pDC);
    // A table that cannot show even its header row is not begun.
    if (h <= 0 || area.top + h > area.bottom) return;
    const int paren = GetTextWidth(pDC, 1, ")", FALSE);
    int x[4], w[4];
    for (int i = 0; i < 4; ++i) {
        // Zero for evenWidth, as both callers pass, means the measured widths apply.
        w[i] = evenWidth ? evenWidth : m_textWidths[i];
        x[i] = i == 0 ? area.left : x[i - 1] + w[i - 1] + gap;
    }
    auto cell = [&](int c, int top) { return CRect(x[c], top, x[c] + w[c], top + h); };
    m_lastColumns = 4;
    int y = area.top;
    for (int r = 0; r < rows; ++r) {
        // The area is the client less one pixel on each side, so a row reaching one pixel beyond
        // it still lies within the window.
        if (y + h > area.bottom + 1) break;
        if (r == 0) {
            DrawValueCell(pDC, cell(0, y), area, 106, DT_RIGHT);
            DrawLabelCell(pDC, cell(1, y), area, 40, DT_RIGHT, TRUE);
            DrawLabelCell(pDC, cell(2, y), area, 42, DT_RIGHT, TRUE);
            DrawValueCell(pDC, cell(3, y), area, 107, DT_RIGHT);
        } else {
            CRect bidVolume = cell(0, y), askVolume = cell(3, y);
            // The volumes move in by one bracket's width, so their digits line up with those of
            // the bracketed total above.
            bidVolume.DeflateRect(paren, 0);
            askVolume.DeflateRect(paren, 0);
            // Row 1 reads fields 22, 17, 27 and 32, row 5 reads 26, 21, 31 and 36.
            DrawValueCell(pDC, bidVolume, area, 21 + r, DT_RIGHT);
            DrawValueCell(pDC, cell(1, y), area, 16 + r, DT_RIGHT);
            DrawValueCell(pDC, cell(2, y), area, 26 + r, DT_RIGHT);
            DrawValueCell(pDC, askVolume, area, 31 + r, DT_RIGHT);
        }
        y += h;
    }
}

void CTickBestBuySellWnd::DrawBarTable(CDC* pDC, const CRect& area, int gap, int evenWidth, int rows) {
    const int h = GetRowHeight(pDC);
    if (h <= 0 || area.top + h > area.bottom) return;
    const int paren = GetTextWidth(pDC, 1, ")", FALSE);
    int x[6], w[6];
    for (int i = 0; i < 6; ++i) {
        w[i] = evenWidth && i != 1 && i != 4 ? evenWidth : m_barWidths[i];
        // Each bar stands 15 pixels from its price column and the other columns are gap apart;
        // FitBarColumns counts on these same steps.
        const int step = i == 2 || i == 4 ? 15 : gap;
        x[i] = i == 0 ? area.left : x[i - 1] + w[i - 1] + step;
    }
    auto cell = [&](int c, int top) { return CRect(x[c], top, x[c] + w[c], top + h); };
    // Read once before the rows, so every bar of one painting is listed with the same maximum.
    const int maximum = GetMaxLevelVolume();
    m_lastColumns = 6;
    int y = area.top;
    for (int r = 0; r < rows; ++r) {
        if (y + h > area.bottom + 1) break;
        if (r == 0) {
            DrawValueCell(pDC, cell(0, y), area, 106, DT_RIGHT);
            DrawLabelCell(pDC, cell(2, y), area, 40, DT_RIGHT, TRUE);
            DrawLabelCell(pDC, cell(3, y), area, 42, DT_RIGHT, TRUE);
            DrawValueCell(pDC, cell(5, y), area, 107, DT_RIGHT);
        } else {
            CRect bidVolume = cell(0, y), askVolume = cell(5, y);
            bidVolume.DeflateRect(paren, 0);
            askVolume.DeflateRect(paren, 0);
            DrawValueCell(pDC, bidVolume, area, 21 + r, DT_RIGHT);
            DrawVolumeBar(pDC, cell(1, y), 21 + r, maximum, false);
            DrawValueCell(pDC, cell(2, y), area, 16 + r, DT_RIGHT);
            DrawValueCell(pDC, cell(3, y), area, 26 + r, DT_RIGHT);
            DrawVolumeBar(pDC, cell(4, y), 31 + r, maximum, true);
            DrawValueCell(pDC, askVolume, area, 31 + r, DT_RIGHT);
        }
        y += h;
    }
}

void CTickBestBuySellWnd::DrawVolumeBar(CDC* pDC, const CRect& cell, int volumeField, int maximum, bool askSide) {
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    if (!font || cell.IsRectEmpty()) return;
    const int eight = font->CalcTextSizeCached(pDC, "8").cy;
    // The bar is as tall as a digit and sits one pixel above the cell's bottom: in a cell from 100
    // to 120 with digits 14 high it runs from 106 to 119. The maximum keeps a tall font from
    // reaching above the cell.
    CRect box(cell.left, std::max<int>(cell.top, cell.bottom - eight), cell.right, cell.bottom - 1);
    CString t;
    const int value = GetFieldValueText(volumeField, t);
    // Listed before the tests below, so that RepaintChangedRows also notices when a bar without a
    // volume receives one.
    m_bars.push_back({box, volumeField, value, maximum});
    if (box.Height() <= 0 || box.Width() <= 0 || value == kMissing || value <= 0 || maximum <= 0) return;
    // The bid bar starts at its right edge and the ask bar at its left, so both grow away from the
    // prices in the middle.
    CBar::DrawBar(pDC, box, maximum, value, SchemeColor(askSide ? 308 : 307),
                  askSide ? CBar::kFromLeft : CBar::kFromRight);
}

void CTickBestBuySellWnd::DrawCellTextIn(CDC* pDC, CFontRef* font, const CString& text, const CRect& cell, UINT align,
                                         int textEntry) {
    if (!font || text.IsEmpty() || cell.IsRectEmpty()) return;
    CFont* old = pDC->SelectObject(font->GetFont());
    const COLORREF oldColour = pDC->SetTextColor(SchemeColor(textEntry));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect box = cell;
    pDC->DrawText(text, &box, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    // The same DC serves the next cells, so its mode, colour and font are put back.
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColour);
    pDC->SelectObject(old);
}

void CTickBestBuySellWnd::DrawLabelCell(CDC* pDC, CRect cell, const CRect& area, int field, UINT align,
                                        BOOL markerRule) {
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    if (!font) return;
    // Moving the left edge onto the right one makes the cell empty, and DrawCellTextIn skips empty
    // cells.
    if (markerRule && HasSideMark(ReadField(12)) && (field == 17 || field == 27 || field == 40 || field == 42) &&
        align == DT_RIGHT)
        cell.left = cell.right;
    cell.right = std::min(cell.right, area.right);
    DrawCellTextIn(pDC, font, GetFieldLabel(field), cell, align, 91);
}

void CTickBestBuySellWnd::DrawValueCell(CDC* pDC, CRect cell, const CRect& area, int field, UINT align) {
    // Every value cell is listed as it was laid out, also one left blank.
    m_cells.push_back({cell, field, CString(), 27, -1});
    CTickModeData* data = GetHostModeData();
    if (!data || !GetStockKey()) return;
    // Field 99 takes the label font; all other values take the digit font.
    CFontRef* font = data->GetFont(field == 99 ? 0 : 1);
    if (!font) return;
    cell.bottom += 1;
    const CellLook look = GetCellLook(field);
    // The reference points into the vector and holds only as long as no further cell is added.
    PaintedCell& painted = m_cells.back();
    // The text is stored before it is fitted to the cell, so a later comparison with GetCellLook
    // sets like against like.
    painted.text = look.text;
    painted.textEntry = look.textEntry;
    painted.backEntry = look.backEntry;
    // A book with a marker (field 12 not '0') sets its ask prices against
    // the right edge of their cells.
    if (In(field, 27, 31) && ReadField(12) != '0') {
        // Only text narrower than the cell moves the left edge; wider text keeps the full cell.
        const int w = font->CalcTextSizeCached(pDC, look.text).cx;
        if (w < cell.Width()) cell.left = cell.right - w;
    }
    cell.right = std::min(cell.right, area.right);
    if (cell.IsRectEmpty()) return;
    if (look.backEntry >= 0) {
        CRect box = cell;
        // A text 30 pixels wide in a cell that ends at 200 is filled from 170 to 200, not over the
        // whole cell.
        if (look.boxToText && align == DT_RIGHT) {
            const int w = font->CalcTextSizeCached(pDC, look.text).cx;
            if (w < box.Width()) box.left = box.right - w;
        }
        pDC->FillSolidRect(&box, SchemeColor(look.backEntry));
    }
    CString text = look.text;
    int fitted = static_cast<int>(align);
    // Fitting may alter both the text and the alignment, so it works on copies.
    FitTextToCell(pDC, font, &text, &fitted, cell, field);
    DrawCellTextIn(pDC, font, text, cell, static_cast<UINT>(fitted), look.textEntry);
}

// ---- cells of the last painting ----

const CTickBestBuySellWnd::PaintedCell* CTickBestBuySellWnd::FindPaintedCell(int field) const {
    for (const PaintedCell& c : m_cells)
        if (c.field == field) return &c;
    return nullptr;
}

BOOL CTickBestBuySellWnd::HitTestCell(CPoint point, int& field) const {
    for (const PaintedCell& c : m_cells)
        // A cell without a value ("--") offers no price to trade at.
        if (c.rect.PtInRect(point) && c.text != "--") {
            // The first listed cell under the point wins. On a miss the field is set to 0.
            field = c.field;
            return TRUE;
        }
    field = 0;
    return FALSE;
}

// Compares the listed cells and bars with the current quote and invalidates only rows that differ.
// It falls back to the whole window wherever the columns or the bar scale could move.
void CTickBestBuySellWnd::RepaintChangedRows() {
    if (!GetSafeHwnd()) return;
    // While the pane defers repaints only a pending mark is left.
    if (IsPaneRepaintDeferred()) {
        SetPaneRepaintPending(TRUE);
        return;
    }
    if (m_cells.empty()) {
        InvalidateUnlessPending(this, nullptr, FALSE);
        return;
    }
    CClientDC dc(this);
    CTickModeData* data = GetHostModeData();
    CFontRef* digit = data ? data->GetFont(1) : nullptr;
    CRect client;
    GetClientRect(&client);
    std::vector<CRect> rows;
    // A row covers the full client width and one pixel more below, because DrawValueCell extends
    // its cell by that pixel.
    auto addRow = [&](const CRect& r) { rows.emplace_back(client.left, r.top, client.right, r.bottom + 1); };
    for (const PaintedCell& cell : m_cells) {
        const CellLook now = GetCellLook(cell.field);
        // The colours count too: the same price text can need a new colour once the reference or a
        // limit changes.
        if (now.text == cell.text && now.textEntry == cell.textEntry && now.backEntry == cell.backEntry) continue;
        // A text of another width may move the columns: all of it again.
        if (!digit || digit->CalcTextSizeCached(&dc, now.text).cx != digit->CalcTextSizeCached(&dc, cell.text).cx) {
            InvalidateUnlessPending(this, nullptr, FALSE);
            return;
        }
        addRow(cell.rect);
    }
    if (!m_bars.empty()) {
        const int maximum = GetMaxLevelVolume();
        for (const PaintedBar& bar : m_bars) {
            // The scale of every bar moved, or bars appear or go.
            if (bar.maximum != maximum) {
                InvalidateUnlessPending(this, nullptr, FALSE);
                return;
            }
            CString t;
            // The maximum is unchanged here, so a bar with a new volume needs only its own row.
            if (GetFieldValueText(bar.field, t) != bar.value) addRow(bar.rect);
        }
    } else if (m_lastColumns == 4 && GetMaxLevelVolume() >= 1 && m_cells.size() > 4) {
        // Volumes came to a table drawn without bars: it may take them now.
        InvalidateUnlessPending(this, nullptr, FALSE);
        return;
    }
    // The rows are invalidated only after all checks, so an early return with the whole window
    // adds no single rows. Erasing is not needed, as OnDraw fills the background itself.
    for (const CRect& r : rows) InvalidateRect(&r, FALSE);
}

// ---- notifications ----

void CTickBestBuySellWnd::RequestBookTicks() {
    CStockKey* key = GetStockKey();
    const int kind = GetBookTickKind();
    if (key && kind != -1) key->UpdateTick(kind, 0, 0);
}

void CTickBestBuySellWnd::OnSymbolChanged() {
    // With the remembered limits cleared, the first quote tick that brings limits for the new
    // symbol causes a full repaint.
    m_lastLimitUp = m_lastLimitDown = kMissing;
    RequestBookTicks();
    if (GetSafeHwnd()) InvalidateRect(nullptr, FALSE);
}

void CTickBestBuySellWnd::OnShowChild(BOOL shown) {
    // Becoming visible is handled like a new symbol, so the book ticks are requested again.
    if (shown) OnSymbolChanged();
}

void CTickBestBuySellWnd::OnDataReload() {
    if (!GetSafeHwnd()) return;
    InvalidateRect(nullptr, FALSE);
    // Paints at once instead of waiting for the next paint message.
    UpdateWindow();
}

void CTickBestBuySellWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    if (!forThisSymbol) return;
    CStockKey* key = GetStockKey();
    if (!key) {
        Repaint();
        return;
    }
    const int book = GetBookTickKind();
    switch (kind) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
        // Only the ticks are requested again here; this case paints nothing itself.
        if (book != -1) key->UpdateTick(book, 0, 0);
        break;
    case VDS_QUOTE:
        RepaintChangedRows();
        break;
    case VDS_QUOTE_TICK:
    case VDS_TICK: {
        bool changed = key->IsTickUpdated(1) || key->IsQuoteUpdated();
        bool limits = false;
        if (kind == VDS_QUOTE_TICK) {
            const int up = ReadField(10), down = ReadField(11);
            // New limits can recolour any price cell, so a change in either one asks for a full
            // repaint below.
            if (up != m_lastLimitUp || down != m_lastLimitDown) {
                m_lastLimitUp = up;
                m_lastLimitDown = down;
                limits = true;
            }
        }
        // Without a book kind there is no book tick to ask about, so the rows are compared on
        // every notice and the update flags are not consulted.
        if (book == -1) {
            RepaintChangedRows();
            break;
        }
        changed = changed || key->IsTickUpdated(book);
        // Changed limits take precedence over the row comparison, as the full repaint includes it.
        if (limits) Repaint();
        else if (changed) RepaintChangedRows();
        break;
    }
    case VDS_TICK_RELOAD:
        if (key->IsTickUpdated(1) || key->IsQuoteUpdated() || (book != -1 && key->IsTickUpdated(book))) Repaint();
        break;
    case VDS_INFO_DATA: {
        if (!data) break;
        // The parameter is a pointer to a 16-bit number that names the kind of information.
        const int info = *reinterpret_cast<const int16_t*>(data);
        const int type = key->GetSymbolType();
        if ((info == 1 && type == 12) || (info == 5 && type == 27)) Repaint();
        break;
    }
    default: break;
    }
}

// ---- messages ----

int CTickBestBuySellWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    return 0;
}

void CTickBestBuySellWnd::OnSize(UINT type, int cx, int cy) { CWnd::OnSize(type, cx, cy); }

// A volume cell trades at the price of its own level: field 24 gives 19 and field 34 gives 29.
// Price fields pass unchanged.
int CTickBestBuySellWnd::GetOrderField(int field) {
    if (In(field, 22, 26) || In(field, 32, 36)) return field - 5;
    return field;
}

BOOL CTickBestBuySellWnd::OpenOrderEntry(CStockKey* key, int field, BOOL query) {
    return CTickQuoteWnd::OpenOrderEntryFrom(this, key, GetOrderField(field), query);
}

void CTickBestBuySellWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    int field = 0;
    if (HitTestCell(point, field))
        if (CStockKey* key = GetStockKey()) OpenOrderEntry(key, field, FALSE);
    CTickChildWnd::OnLButtonDblClk(flags, point);
}

BOOL CTickBestBuySellWnd::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) {
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    int field = 0;
    // The query asks whether an order could be entered for this cell without opening one. TRUE
    // ends the cursor handling here, otherwise the base class chooses the cursor.
    if (HitTestCell(point, field) && OpenOrderEntry(GetStockKey(), field, TRUE)) return TRUE;
    return CTickChildWnd::OnSetCursor(pWnd, hitTest, message);
}

int CTickBestBuySellWnd::ReadVolumeText(CStockKey* key, int field, CString& text) {
    text = "--";
    const int v = ReadFieldString(field, text);
    const int scale = GetQuoteScale(key);
    if (v != kMissing && scale != kMissing) {
        const int type = key->GetSymbolType();
        // Emerging stocks and one exchange's type-16 symbols carry volumes as decimal texts.
        const bool scaledText = type == 12 || (type == 16 && key->GetExchID() == 12);
        // A text of "1.5" with a scale of 1000 gives 1500, while other symbols use the number read
        // from the field.
        const double value = scaledText ? static_cast<double>(static_cast<int>(std::atof(text) * scale)) : v;
        CString out;
        FormatQuoteValue(key->GetID(), type, key->GetSubType(), &out, value, field, ReadField(13), scale, nullptr, 0);
        if (!out.IsEmpty()) text = out;
    }
    // The unscaled number is returned, and the bars and GetMaxLevelVolume both work with it, so
    // their proportions agree.
    return v;
}
