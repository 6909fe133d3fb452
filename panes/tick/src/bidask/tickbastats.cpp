// The bid/ask detail child's statistics tables: captions of the table
// items, the order statistics of an index's market (markets 1 to 4 with the
// grey title box) and the quote statistics of futures, options and other
// symbols that carry their own order statistics.
#include "panes/tick/bidask/tickbatablewnd.h"

#include "common/paint/colorset.h"
#include "common/paint/quoteformat.h"
#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"

#include <algorithm>

namespace {

// GetMarketStatValue falls back to this kind when the whole market's own records are empty, and
// GetQuoteStatValue takes its second block from record 0 of it.
constexpr int kStatsMarketKind = TICK_MARKET_STATS;   // 2
constexpr UINT kStatFormat = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
// Rows of the statistics grids: the caption item of column 0 and the items
// of columns 1 to 4 (0: nothing).
constexpr int kStatRowItems[4][5] = {
    {40, 40, 41, 117, 122},
    {42, 42, 43, 118, 123},
    {97, 97, 98, 119, 0},
    {115, 115, 116, 120, 311},
};

bool BaStatMissing(int v) { return v == QV_MISSING; }

// A missing font or an empty text measures 0. That matters for layout: a column whose texts are
// all empty ends up with width 0, and StatColumnPlaces then gives it no place at all.
int BaStatTextWidth(CDC* dc, CFontRef* font, const CString& text) {
    return font && !text.IsEmpty() ? static_cast<int>(font->CalcTextSizeCached(dc, text).cx) : 0;
}

// Unlike the width, the height is asked for even when the text is empty; only a missing font gives
// 0.
int BaStatTextHeight(CDC* dc, CFontRef* font, const CString& text) {
    return font ? static_cast<int>(font->CalcTextSizeCached(dc, text).cy) : 0;
}

// These items are differences between two sides, so GetQuoteStatValue shows their positive values
// with a leading plus.
bool BaStatSigned(int item) { return item == 115 || item == 116 || item == 120 || item == 311; }

// The missing marker is an ordinary int, so it has to be caught before the subtraction; otherwise
// the marker minus a real value would look like a valid difference.
int BaStatDiff(int a, int b) { return BaStatMissing(a) || BaStatMissing(b) ? QV_MISSING : a - b; }

// Two zeros give 0 here without asking CalcVolumeAverage; every other pair is passed on to it.
int BaStatAverage(int a, int b) {
    if (a == 0 && b == 0) return 0;
    return CStockAttr::CalcVolumeAverage(a, b);
}

} // namespace

// Maps a table item to the string resource of its caption; 0 means the item has no caption, and
// DrawLabelCell then draws nothing. The second flag picks the wording for the lower block of five
// rows, and alternate picks the other set of column heads. The colour pointer may be null, as it
// is when LabelText only wants the text.
UINT CTickBATableWnd::CaptionIdOf(int item, BOOL alternate, BOOL second, int* colour) {
    if (colour) *colour = 21;
    switch (item) {
    case 17: return 39007;
    case 27: return 39008;
    case 22: return 39011;
    case 32: return 39012;
    case 40: return second ? 40441 : 39011;
    case 42: return second ? 40442 : 39012;
    case 48: return 39004;
    case 49: return 39282;
    case 50: return 39283;
    case 97: return second ? 39281 : 39001;
    case 115: return 40443;
    // With alternate set, items 150 to 152 give 40025, 39009 and 40026, the same three heads that
    // MeasureMarketColumns measures. Changing an id here means changing it there too, or the
    // columns will be sized for another text.
    case 150: return alternate ? 40025 : 39014;
    case 151: return 39009;
    case 152: return alternate ? 40026 : 39015;
    // The alternate table has no fifth column, so its head has no caption either.
    case 153: return alternate ? 0 : 40054;
    // The ids are consecutive: item 154 gives 63553 and item 157 gives 63556. DrawMarketTitle
    // reaches the same four strings as 63552 plus the market number.
    case 154: case 155: case 156: case 157: return static_cast<UINT>(63553 + item - 154);
    case 158:
        if (colour) *colour = 464;
        return 63557;
    case 159:
        if (colour) *colour = 465;
        return 63558;
    case 160: case 161: case 162: return static_cast<UINT>(63550 + item - 160);
    default: return 0;
    }
}

// Turns a statistic into its cell text. Missing gives "--" and zero gives "0" before any formatter
// is asked. Items 117 to 120 are held in hundredths, so 1234 becomes "12.34"; the others go
// through the quote formatter with the symbol's own volume units.
CString CTickBATableWnd::StatValueText(CStockKey* key, int item, int value, BOOL sign) {
    if (BaStatMissing(value)) return CString("--");
    if (value == 0) return CString("0");
    CString text;
    if (item >= 117 && item <= 120) {
        text.Format("%.2f", value * 0.01);
    } else if (key) {
        FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, value, item,
                         key->GetField(FID_REF_VOLUME), key->GetField(FID_VOLUME_UNIT), nullptr, 0);
    }
    // When there is no key, or the formatter has nothing to show for a value known to be present,
    // the plain integer is used. This also guarantees that the text has a first character for the
    // sign test below.
    if (text.IsEmpty() || text == "--") text.Format("%d", value);
    if (sign && value > 0 && text[0] != '+') text = "+" + text;
    return text;
}

// ---- market statistics (symbol type 2) ----

void CTickBATableWnd::LoadMarketChoice() {
    CTickModeData* data = GetHostModeData();
    m_nMarket = data ? data->GetBAMarket() : 1;
    if (m_nMarket < 1 || m_nMarket > 4) m_nMarket = 1;
    m_bNoUpDown = data && data->GetNoUpDown() ? TRUE : FALSE;
}

// Reads one field of one record and applies the up/down choice. With m_bNoUpDown set, items 40 to
// 43 are reduced by fields 351 to 354 of the same record: for item 42 the field is 351 + 42 - 40 =
// 353, so 1000 with 120 in field 353 gives 880. If either part is missing the result is missing.
// Items 97 and 98 are never reduced.
int CTickBATableWnd::MarketRecordValue(int kind, int index, int item) {
    CStockKey* key = GetStockKey();
    if (!key) return QV_MISSING;
    const int v = key->GetTickField(kind, index, item);
    if (!m_bNoUpDown || item < 40 || item > 43) return v;
    return BaStatDiff(v, key->GetTickField(kind, index, 351 + item - 40));
}

// Base items 40 to 43, 97 and 98 come from a record; the others are worked out by calling this
// method again. Item 120, for instance, is 117 minus 118, and those are averages over 40 and 41
// and over 42 and 43. The texts of the parts are thrown away. Because text starts as "--", each
// early return already shows a missing value.
int CTickBATableWnd::GetMarketStatValue(int item, CString& text, BOOL second) {
    text = "--";
    CStockKey* key = GetStockKey();
    if (!key) return QV_MISSING;
    int v = QV_MISSING;
    switch (item) {
    case 115: case 116: case 120: {
        CString a, b;
        // The pairs are 40 and 42 for item 115, 41 and 43 for 116, and 117 and 118 for 120. Being
        // differences, they are formatted with a sign.
        const int first = item == 115 ? 40 : item == 116 ? 41 : 117, other = item == 115 ? 42 : item == 116 ? 43 : 118;
        v = BaStatDiff(GetMarketStatValue(first, a, second), GetMarketStatValue(other, b, second));
        text = StatValueText(key, item, v, TRUE);
        return v;
    }
    case 117: case 118: case 119: {
        CString a, b;
        // Each average takes two neighbouring items: 40 and 41, 42 and 43, or 97 and 98, which is
        // why only the first is chosen here.
        const int first = item == 117 ? 40 : item == 118 ? 42 : 97;
        v = BaStatAverage(GetMarketStatValue(first, a, second), GetMarketStatValue(first + 1, b, second));
        text = StatValueText(key, item, v, FALSE);
        return v;
    }
    default: break;
    }
    if (!(item >= 40 && item <= 43) && item != 97 && item != 98) return QV_MISSING;
    // Markets 2 and 3 have record kinds of their own. Market 4 normally does not come here, since
    // StatItemValue sends its rows to GetMarketSectionValue.
    int kind = m_nMarket == 2 ? TICK_STATS_AT_ASK : m_nMarket == 3 ? TICK_STATS_AT_BID : TICK_STATS_WHOLE;
    int count = key->GetTickCurrentIndex(kind);
    // Only market 1 has a fallback kind. Markets 2 and 3 show "--" while their kind is empty
    // instead of borrowing figures for the whole market.
    if (count < 1 && m_nMarket == 1) {
        kind = kStatsMarketKind;
        count = key->GetTickCurrentIndex(kind);
    }
    if (count < 1) return QV_MISSING;
    // The upper block shows the latest record and the lower block the first one, so with 8 records
    // the indexes are 7 and 0.
    v = MarketRecordValue(kind, second ? 0 : count - 1, item);
    text = StatValueText(key, item, v, FALSE);
    return v;
}

// The same items as GetMarketStatValue, but for one section of market 4: sections 2 and 3 read a
// sub-market each, and section 1 is their sum. Derived items are handled before the section is
// looked at, so an average in section 1 is taken over the summed items and not added up from two
// averages.
int CTickBATableWnd::GetMarketSectionValue(int item, CString& text, int section) {
    text = "--";
    CStockKey* key = GetStockKey();
    if (!key) return QV_MISSING;
    int v = QV_MISSING;
    if (item == 115 || item == 116 || item == 120) {
        CString a, b;
        const int first = item == 115 ? 40 : item == 116 ? 41 : 117, other = item == 115 ? 42 : item == 116 ? 43 : 118;
        v = BaStatDiff(GetMarketSectionValue(first, a, section), GetMarketSectionValue(other, b, section));
        text = StatValueText(key, item, v, TRUE);
        return v;
    }
    if (item == 117 || item == 118 || item == 119) {
        CString a, b;
        const int first = item == 117 ? 40 : item == 118 ? 42 : 97;
        v = BaStatAverage(GetMarketSectionValue(first, a, section), GetMarketSectionValue(first + 1, b, section));
        text = StatValueText(key, item, v, FALSE);
        return v;
    }
    if (!(item >= 40 && item <= 43) && item != 97 && item != 98) return QV_MISSING;
    if (section == 1) {
        CString a, b;
        const int two = GetMarketSectionValue(item, a, 2), three = GetMarketSectionValue(item, b, 3);
        // With 300 in section 2 and 200 in section 3, section 1 shows 500. If one half is missing
        // the sum is missing too, so a partial figure is never shown as the total.
        v = BaStatMissing(two) || BaStatMissing(three) ? QV_MISSING : two + three;
    } else {
        const int kind = section == 2 ? TICK_SUB_MARKET1 : TICK_SUB_MARKET2;
        const int count = key->GetTickCurrentIndex(kind);
        if (count < 1) return QV_MISSING;
        v = MarketRecordValue(kind, count - 1, item);
    }
    text = StatValueText(key, item, v, FALSE);
    return v;
}

// ---- quote statistics (symbol types 6, 8, 9, 11 and 26) ----

int CTickBATableWnd::GetQuoteStatValue(int item, CString& text, BOOL alternate, BOOL second) {
    text.Empty();
    CStockKey* key = GetStockKey();
    if (!key) return QV_MISSING;
    // The first record of a kind; "0" while the kind is empty.
    auto firstRecord = [&](int kind, int field) {
        return key->GetTickCurrentIndex(kind) > 0 ? key->GetTickField(kind, 0, field) : 0;
    };
    int v = QV_MISSING;
    switch (item) {
    case 40: case 41: case 42: case 43: case 117: case 118:
        v = second ? firstRecord(kStatsMarketKind, item) : key->GetField(item);
        break;
    case 97:
        if (alternate) v = second ? firstRecord(kStatsMarketKind, item) : key->GetField(item);
        else v = second ? firstRecord(TICK_TRADE, FID_TOTAL_VOLUME) : key->GetField(FID_TOTAL_VOLUME);
        break;
    case 98: case 119:
        // Items 98 and 119 belong to the alternate table only; in the other one their cells stay
        // blank.
        if (!alternate) return QV_MISSING;
        v = second ? firstRecord(kStatsMarketKind, item) : key->GetField(item);
        break;
    case 115: case 116: case 120:
        v = second ? firstRecord(kStatsMarketKind, item) : key->GetField(item);
        break;
    case 122: case 123: case 311:
        if (alternate) return QV_MISSING;
        v = key->GetField(item);
        break;
    default: return QV_MISSING;
    }
    text = StatValueText(key, item, v, BaStatSigned(item));
    return v;
}

// The single entry for drawing a statistics cell. The request's section chooses between the two
// market readers, and its alternate and second flags are passed on unchanged, so the grids must
// set them before each cell.
int CTickBATableWnd::StatItemValue(const CellRequest& r, CString& text) {
    CStockKey* key = GetStockKey();
    text.Empty();
    if (!key) return QV_MISSING;
    if (key->GetSymbolType() == 2) {
        if (m_nMarket == 4 && r.section >= 1) return GetMarketSectionValue(r.item, text, r.section);
        return GetMarketStatValue(r.item, text, r.second);
    }
    return GetQuoteStatValue(r.item, text, r.alternate, r.second);
}

// ---- layout of the market controls and title ----

void CTickBATableWnd::PlaceMarketControls(CDC* pDC, const CRect& area) {
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    // The match statistics (variant 2) draw a table of their own.
    const bool market = m_nVariant == 1 && key && key->GetSymbolType() == 2 && data;
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    const int guo = BaStatTextWidth(pDC, font, CString("國"));
    const CString noText = CStrUtil::LoadResourceString(63561), withText = CStrUtil::LoadResourceString(63562);
    const int wNo = BaStatTextWidth(pDC, font, noText), wWith = BaStatTextWidth(pDC, font, withText);
    // One and a half character widths are allowed for a radio button's round mark, so a character
    // 14 wide gives 21.
    const int indicator = 3 * guo / 2;
    const int h = std::max(32, BaStatTextHeight(pDC, font, withText));
    // The four buttons take 4 * 32 + 3 * 2 = 134 pixels, which neither radio button may enter. In
    // an area from 0 to 400, with a character 14 wide and captions 50 and 60 wide, the second
    // radio starts at 400 - 21 - 60 = 319 and the first at 319 - 14 - 21 - 50 = 234. At width 200
    // the lower limits apply: 205 and 134, with the two touching.
    const int x1102 = std::max(std::max(static_cast<int>(area.right) - indicator - wWith, 0),
                               static_cast<int>(area.left) + indicator + wNo + 134);
    const int x1101 = std::max(static_cast<int>(area.left) + 134,
                               std::max(std::max(std::max(x1102 - guo, 0) - indicator, 0) - wNo, 0));
    // The order here must match the controls array below, since the two are paired by index.
    const CRect places[6] = {
        CRect(x1101, area.top, x1101 + indicator + wNo, area.top + h),
        CRect(x1102, area.top, std::max(static_cast<int>(area.right), x1102), area.top + h),
        CRect(area.left, area.top + (h - 16) / 2, area.left + 32, area.top + (h - 16) / 2 + 16),
        CRect(area.left + 34, area.top + (h - 16) / 2, area.left + 66, area.top + (h - 16) / 2 + 16),
        CRect(area.left + 68, area.top + (h - 16) / 2, area.left + 100, area.top + (h - 16) / 2 + 16),
        CRect(area.left + 102, area.top + (h - 16) / 2, area.left + 134, area.top + (h - 16) / 2 + 16),
    };
    CWnd* const controls[6] = {&m_btnNoUpDown,  &m_btnWithUpDown, &m_btnMarket[0],
                               &m_btnMarket[1], &m_btnMarket[2],  &m_btnMarket[3]};
    for (int i = 0; i < 6; ++i) {
        CWnd* control = controls[i];
        if (!control->GetSafeHwnd()) continue;
        if (market) {
            control->MoveWindow(&places[i], TRUE);
            control->ShowWindow(SW_SHOW);
        } else {
            control->MoveWindow(0, 0, 0, 0, FALSE);
            control->ShowWindow(SW_HIDE);
        }
    }
}

// Puts the title under the controls. The height h is computed as in PlaceMarketControls and has to
// stay the same, or the title would overlap the buttons. With text 16 high, the title starts 34
// below the top and is 2 * 16 + 4 = 36 high. Both market grids start from the bottom of
// m_rcTitleBox, so this must run before them.
void CTickBATableWnd::PlaceMarketTitle(CDC* pDC, const CRect& area) {
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    if (!data || !key || key->GetSymbolType() != 2) {
        m_rcTitle.SetRectEmpty();
        m_rcTitleBox.SetRectEmpty();
        return;
    }
    CFontRef* font = data->GetFont(0);
    const int h = std::max(32, BaStatTextHeight(pDC, font, CStrUtil::LoadResourceString(63562)));
    const int top = area.top + h + 2;
    m_rcTitle = CRect(area.left, top, area.right, top + 2 * BaStatTextHeight(pDC, font, CString("國國")) + 4);
    m_rcTitleBox = m_rcTitle;
}

void CTickBATableWnd::FillMarketTitleBox(CDC* pDC) {
    if (!m_rcTitleBox.IsRectEmpty()) pDC->FillSolidRect(&m_rcTitleBox, RGB(0x91, 0x91, 0x91));
}

void CTickBATableWnd::DrawMarketTitle(CDC* pDC) {
    CTickModeData* data = GetHostModeData();
    if (!data || m_rcTitle.IsRectEmpty()) return;
    // The box is filled before the market and font checks, so it appears even when no caption can
    // be drawn.
    FillMarketTitleBox(pDC);
    if (m_nMarket < 1 || m_nMarket > 4) return;
    CFontRef* font = data->GetFont(0);
    if (!font) return;
    CFont* old = pDC->SelectObject(font->GetFont());
    const COLORREF oldText = pDC->SetTextColor(SchemeColor(21));
    const int mode = pDC->SetBkMode(TRANSPARENT);
    CRect r = m_rcTitle;
    pDC->DrawText(CStrUtil::LoadResourceString(static_cast<UINT>(63552 + m_nMarket)), &r, kStatFormat | DT_CENTER);
    pDC->SetBkMode(mode);
    pDC->SetTextColor(oldText);
    pDC->SelectObject(old);
}

// ---- columns ----

void CTickBATableWnd::StatColumnPlaces(const CRect& area, std::array<CRect, 5>& cols) {
    const std::array<int, 5> widths{m_anColWidth[0], m_anColWidth[1], m_anColWidth[2], m_anColWidth[3], m_anColWidth[4]};
    int gap = 0;
    const int common = FitColumns(widths, area.Width(), gap);
    int x = area.left;
    for (size_t i = 0; i < 5; ++i) {
        cols[i].SetRectEmpty();
        if (widths[i] <= 0) continue;
        // FitColumns returns 0 when the columns cannot share one width, and then each keeps its
        // own.
        const int w = common ? common : widths[i];
        if (x < area.right) cols[i] = CRect(x, area.top, x + w, area.bottom);
        x += w + gap;
    }
}

// Measures heads and values with the same readers that draw them. The fifth width stays 0, which
// removes that column from the market grids.
void CTickBATableWnd::MeasureMarketColumns(CDC* pDC, const CRect& area) {
    CTickModeData* data = GetHostModeData();
    (void)area;
    m_anColWidth.fill(0);
    if (!data) return;
    CFontRef* text = data->GetFont(0);
    CFontRef* digit = data->GetFont(1);
    m_anColWidth[0] = BaStatTextWidth(pDC, text, CStrUtil::LoadResourceString(40441));
    const UINT heads[3] = {40025, 39009, 40026};
    for (size_t c = 1; c <= 3; ++c) {
        int w = BaStatTextWidth(pDC, text, CStrUtil::LoadResourceString(heads[c - 1]));
        for (const auto& row : kStatRowItems) {
            CString t;
            if (m_nMarket == 4) {
                for (int s = 1; s <= 3; ++s) {
                    GetMarketSectionValue(row[c], t, s);
                    w = std::max(w, BaStatTextWidth(pDC, digit, t));
                }
            } else {
                GetMarketStatValue(row[c], t, FALSE);
                w = std::max(w, BaStatTextWidth(pDC, digit, t));
                // Market 3 is drawn with only the upper five rows, so its first-record values must
                // not widen the columns.
                if (m_nMarket != 3) {
                    GetMarketStatValue(row[c], t, TRUE);
                    w = std::max(w, BaStatTextWidth(pDC, digit, t));
                }
            }
        }
        m_anColWidth[c] = w;
    }
}

// Starts from the widths of the heads and widens each value column by its items in both blocks.
// The fifth column gets width 0 in the alternate table, so it disappears from the layout.
void CTickBATableWnd::MeasureQuoteStatColumns(CDC* pDC, const CRect& area, BOOL alternate) {
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    (void)area;
    m_anColWidth.fill(0);
    if (!data || !key) return;
    CFontRef* text = data->GetFont(0);
    const UINT heads[5] = {40441, 40025, 39009, 40026, 40054};
    for (size_t c = 0; c < 5; ++c) m_anColWidth[c] = BaStatTextWidth(pDC, text, CStrUtil::LoadResourceString(heads[c]));
    // The third row (97, 98, 119) is measured too, so that its values are
    // not cut by the columns of the other rows.
    const int columns[3][3] = {{40, 42, 115}, {41, 43, 116}, {117, 118, 120}};
    // One item repeated three times fills the three-entry list that MeasureQuoteStatItems takes.
    const int third[3][3] = {{97, 97, 97}, {98, 98, 98}, {119, 119, 119}};
    const bool hasSecond = key->GetTickCurrentIndex(kStatsMarketKind) > 0;
    for (size_t c = 0; c < 3; ++c) {
        m_anColWidth[c + 1] = std::max(m_anColWidth[c + 1], MeasureQuoteStatItems(pDC, columns[c], alternate, FALSE));
        m_anColWidth[c + 1] = std::max(m_anColWidth[c + 1], MeasureQuoteStatItems(pDC, third[c], alternate, FALSE));
        if (hasSecond) {
            m_anColWidth[c + 1] = std::max(m_anColWidth[c + 1], MeasureQuoteStatItems(pDC, columns[c], alternate, TRUE));
            m_anColWidth[c + 1] = std::max(m_anColWidth[c + 1], MeasureQuoteStatItems(pDC, third[c], alternate, TRUE));
        }
    }
    const int fifth[3] = {122, 123, 311};
    m_anColWidth[4] = alternate ? 0 : std::max(m_anColWidth[4], MeasureQuoteStatItems(pDC, fifth, alternate, FALSE));
}

int CTickBATableWnd::MeasureQuoteStatItems(CDC* pDC, const int (&items)[3], BOOL alternate, BOOL second) {
    CTickModeData* data = GetHostModeData();
    if (!data) return 0;
    int w = 0;
    for (int item : items) {
        CString t;
        GetQuoteStatValue(item, t, alternate, second);
        w = std::max(w, BaStatTextWidth(pDC, data->GetFont(1), t));
    }
    return w;
}

// ---- grids ----

// The caption row of a statistics table: the captions of items 150-152 over
// value columns 1-3, right-aligned.
void CTickBATableWnd::DrawStatCaptions(CDC* pDC, CellRequest& r, const std::array<CRect, 5>& cols, int y, int rowH) {
    r.align = 2;
    for (size_t c = 1; c <= 3; ++c) {
        if (cols[c].IsRectEmpty()) continue;
        r.cell = CRect(cols[c].left, y, cols[c].right, y + rowH);
        // Columns 1 to 3 give items 150 to 152.
        r.item = static_cast<int>(149 + c);
        DrawLabelCell(pDC, r);
    }
}

// The values of a statistics row's items 1-3 in value columns 1-3, right-aligned.
void CTickBATableWnd::DrawStatValues(CDC* pDC, CellRequest& r, const std::array<CRect, 5>& cols, int y, int rowH,
                                     const int (&items)[5]) {
    // The caller's request is changed in place, so the grids set align back to 0 before they draw
    // the next caption of column 0.
    r.align = 2;
    for (size_t c = 1; c <= 3; ++c) {
        if (cols[c].IsRectEmpty()) continue;
        r.cell = CRect(cols[c].left, y, cols[c].right, y + rowH);
        r.item = items[c];
        DrawValueCell(pDC, r);
    }
}

void CTickBATableWnd::DrawMarketGrid(CDC* pDC, const CRect& client) {
    CRect area = client;
    // An empty title box has its bottom at 0, so the maximum keeps the grid inside the client area
    // in that case.
    area.top = std::max(static_cast<int>(m_rcTitleBox.bottom) + 1, static_cast<int>(client.top));
    MeasureMarketColumns(pDC, area);
    std::array<CRect, 5> cols;
    StatColumnPlaces(area, cols);
    const int rowH = std::max(GetLineHeight(pDC, 0, FALSE, TRUE), GetLineHeight(pDC, 1, FALSE, TRUE));
    if (rowH <= 0) return;
    const int rows = m_nMarket == 3 ? 5 : 10;
    CellRequest r;
    r.area = area;
    for (int row = 0; row < rows; ++row) {
        const int y = area.top + row * rowH;
        // A row that does not fit completely is left out, along with all rows below it.
        if (y + rowH > area.bottom) break;
        auto cell = [&](size_t c) { return CRect(cols[c].left, y, cols[c].right, y + rowH); };
        r.second = row >= 5;
        if (row % 5 == 0) {
            // The alternate flag is on only for the caption line, where it selects heads 40025 and
            // 40026.
            r.alternate = TRUE;
            DrawStatCaptions(pDC, r, cols, y, rowH);
            continue;
        }
        const auto& items = kStatRowItems[row % 5 - 1];
        r.alternate = FALSE;
        r.align = 0;
        if (!cols[0].IsRectEmpty()) {
            r.cell = cell(0);
            r.item = items[0];
            DrawLabelCell(pDC, r);
        }
        DrawStatValues(pDC, r, cols, y, rowH, items);
    }
}

// Draws up to fifteen rows in three sections: row 0 holds the column heads, rows 5 and 10 the
// headings of the two sub-markets, and the four rows after each of these the statistics.
void CTickBATableWnd::DrawMarketSectionGrid(CDC* pDC, const CRect& client) {
    CTickModeData* data = GetHostModeData();
    if (!data) return;
    CRect area = client;
    area.top = std::max(static_cast<int>(m_rcTitleBox.bottom) + 1, static_cast<int>(client.top));
    MeasureMarketColumns(pDC, area);
    std::array<CRect, 5> cols;
    StatColumnPlaces(area, cols);
    const int rowH = std::max(GetLineHeight(pDC, 0, FALSE, TRUE), GetLineHeight(pDC, 1, FALSE, TRUE));
    if (rowH <= 0) return;
    const int indent = BaStatTextWidth(pDC, data->GetFont(0), CString("國"));
    CellRequest r;
    r.area = area;
    for (int row = 0; row < 15; ++row) {
        const int y = area.top + row * rowH;
        if (y + rowH > area.bottom) break;
        auto cell = [&](size_t c) { return CRect(cols[c].left, y, cols[c].right, y + rowH); };
        // Row 7 gives 7 / 5 + 1 = 2, the first sub-market; StatItemValue uses this number to pick
        // the records.
        r.section = row / 5 + 1;
        r.second = FALSE;
        if (row == 0) {
            r.alternate = TRUE;
            DrawStatCaptions(pDC, r, cols, y, rowH);
            continue;
        }
        r.alternate = FALSE;
        r.align = 0;
        if (row == 5 || row == 10) {
            if (!cols[0].IsRectEmpty()) {
                r.cell = cell(0);
                r.item = row == 5 ? 158 : 159;
                DrawLabelCell(pDC, r);
            }
            continue;
        }
        const auto& items = kStatRowItems[row % 5 - 1];
        if (!cols[0].IsRectEmpty()) {
            CRect c0 = cell(0);
            // Captions under a sub-market heading are moved in by one character; those of the
            // summed section are not.
            if (row > 5) c0.left += indent;
            r.cell = c0;
            r.item = items[0];
            DrawLabelCell(pDC, r);
        }
        DrawStatValues(pDC, r, cols, y, rowH, items);
    }
}

// Measuring has to come first, because StatColumnPlaces works from the widths it leaves in
// m_anColWidth. Rows 0 to 4 show the current fields and rows 5 to 9 the first records.
void CTickBATableWnd::DrawQuoteStatistics(CDC* pDC, const CRect& area, BOOL alternate) {
    MeasureQuoteStatColumns(pDC, area, alternate);
    std::array<CRect, 5> cols;
    StatColumnPlaces(area, cols);
    const int rowH = std::max(GetLineHeight(pDC, 0, FALSE, TRUE), GetLineHeight(pDC, 1, FALSE, TRUE));
    if (rowH <= 0) return;
    CellRequest r;
    r.area = area;
    r.alternate = alternate;
    for (int row = 0; row < 10; ++row) {
        const int y = area.top + row * rowH;
        if (y + rowH > area.bottom) break;
        auto cell = [&](size_t c) { return CRect(cols[c].left, y, cols[c].right, y + rowH); };
        r.second = row >= 5;
        if (row % 5 == 0) {
            DrawStatCaptions(pDC, r, cols, y, rowH);
            if (row == 0 && !alternate && !cols[4].IsRectEmpty()) {
                r.cell = cell(4);
                r.item = 153;
                DrawLabelCell(pDC, r);
            }
            continue;
        }
        const auto& items = kStatRowItems[row % 5 - 1];
        r.align = 0;
        if (!cols[0].IsRectEmpty()) {
            r.cell = cell(0);
            r.item = items[0];
            DrawLabelCell(pDC, r);
        }
        DrawStatValues(pDC, r, cols, y, rowH, items);
        // The fifth column has one section: 122, 123, (nothing), 311.
        if (!alternate && row < 5 && items[4] && !cols[4].IsRectEmpty()) {
            r.second = FALSE;
            r.cell = cell(4);
            r.item = items[4];
            DrawValueCell(pDC, r);
        }
    }
}
