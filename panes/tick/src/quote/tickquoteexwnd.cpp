// The extended quote table of a tick pane: its layout table and kinds, its
// titles, value texts and cells, and the Hong Kong layout of exchange 8.
#include "panes/tick/quote/tickquoteexwnd.h"

#include "common/paint/colorset.h"
#include "common/paint/fieldcolor.h"
#include "common/paint/quotecell.h"
#include "common/stock/quotecheck.h"
#include "common/paint/quoteformat.h"
#include "common/paint/texthelpers.h"
#include "dizi/fontref.h"
#include "panes/tick/quote/tickbestbuysell.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "zirevu/exchauth.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

using namespace tickquote;

// Chooses a layout kind from symbol type, sub type and exchange, and paints the quote table for
// it: kind 0 draws nothing, kind 4 and the Hong Kong kind have drawing methods of their own, and
// the rest go to the base class with this class's layout table. The Hong Kong layout is first
// worked out as a plain plan and then painted from top to bottom. Texts and colours are kept
// apart: GetFieldValueText gives a field's text and number, and DrawValueCell picks colour, box
// and marks from that number and records the painted cell.
IMPLEMENT_DYNCREATE(CTickQuoteExWnd, CTickQuoteWnd)

namespace tickquote {

namespace {

bool In(int v, int first, int last) { return v >= first && v <= last; }

bool OneOf(int v, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), v) != list.end(); }

// Clears the whole row before filling it, so no ids of the main table remain behind a shorter
// list. The counts are stored as passed and not checked against the lists: row 16 gets four lower
// ids with a count of 2. When changing a list, look at its count too.
void SetRow(LayoutTable& t, int row, std::initializer_list<int> upper, int upperCount,
            std::initializer_list<int> lower = {}, int lowerCount = 0) {
    for (int& id : t.ids[row]) id = 0;
    int i = 0;
    for (int id : upper) t.ids[row][i++] = id;
    i = kLowerStart;
    for (int id : lower) t.ids[row][i++] = id;
    t.counts[row][0] = upperCount;
    t.counts[row][1] = lowerCount;
}

LayoutTable BuildExtended() {
    // Starts from the main table, so rows not set below keep the main layout.
    LayoutTable t = MainLayoutTable();
    SetRow(t, 1, {48, 78, 79, 8, 9, 77, 225, 47, 51, 52, 13, 6, 7, 158}, 14);
    SetRow(t, 2, {48, 78, 79, 8, 9, 77, 96, 47, 51, 52, 13, 6, 7, 1000}, 14,
           {56, 57, 58, 40, 42, 97, 14, 15, 117, 118, 119}, 11);
    SetRow(t, 6, {48, 78, 79, 66, 8, 9, 77, 40, 41, 117, 47, 51, 52, 13, 37, 6, 7, 42, 43, 118}, 20);
    SetRow(t, 8, {48, 78, 79, 66, 8, 9, 77, 47, 51, 52, 13, 37, 6, 7}, 14);
    SetRow(t, 13, {48, 49, 78, 79, 66, 8, 9, 77, 47, 50, 51, 52, 13, 37, 6, 7}, 16);
    SetRow(t, 16, {48, 78, 79, 8, 9, 77, 22, 47, 51, 52, 13, 6, 7, 32}, 14, {17, 22, 27, 32}, 2);
    SetRow(t, 18, {48, 49, 78, 79, 66, 8, 9, 77, 22, 47, 50, 51, 52, 13, 37, 6, 7, 32}, 18);
    // Eighteen upper cells: the last two stand where the lower part starts.
    SetRow(t, 29, {48, 78, 79, 8, 9, 77, 225, 260, 259, 47, 51, 52, 13, 6, 7, 158, 252, 251}, 18);
    return t;
}

} // namespace

const LayoutTable& ExtendedLayoutTable() {
    // Built on the first call and then shared; the language makes this initialisation happen once
    // even with several threads.
    static const LayoutTable table = BuildExtended();
    return table;
}

// Returns 0 for symbols that have no table here: types outside 1 to 27, type 5, and types 20 to
// 25. Types without a case of their own, such as 7 or 26, get kind 1. Type 16 gets kind 8 only on
// exchange 8 with the quote right, and kind 6 otherwise.
int ExtendedLayoutKind(int symbolType, int subType, int exchange, bool quoteRight) {
    if (symbolType < 1 || symbolType > 27) return 0;
    switch (symbolType) {
    case 1:
    case 6:
    case 9: return 4;
    case 5: return 0;
    case 12: return 5;
    case 13: return 2;
    case 15: return subType == 1 || subType == 2 ? 3 : 1;
    case 2:
    case 3:
    case 4:
    case 11: return 3;
    case 16: return exchange == 8 && quoteRight ? 8 : 6;
    case 27: return 7;
    default: return In(symbolType, 20, 25) ? 0 : 1;
    }
}

// Decides which blocks appear without drawing anything. A depth of 1 gives a second block and no
// book. Any other depth except 0 adds the pair 130 and 186 for sub types 2 and 201 to 204.
HongKongPlan PlanHongKong(const LayoutTable& table, int subType, int depth, bool depthText, bool singleRow,
                          bool hideLine) {
    HongKongPlan plan;
    const int row = CTickQuoteExWnd::kHongKongRow;
    plan.upper = PairRows(UpperIds(table, row));
    const bool extraSub = subType == 2 || In(subType, 201, 204);
    if (depth == 1) {
        if (singleRow) {
            plan.second.emplace_back(17, 27);
        } else {
            // Takes four lower cells straight from the row whatever its stored count says, and
            // drops pairs in which both ids are 0.
            const int* cells = table.ids[row] + kLowerStart;
            for (auto [left, right] : PairRows(std::span<const int>(cells, 4)))
                if (left != 0 || right != 0) plan.second.emplace_back(left, right);
        }
    } else if (depth != 0 && extraSub) {
        plan.extra.emplace_back(130, 186);
    }
    plan.extraLine = !hideLine;
    // The order matters: depth 1 rules out the book before the text is looked at. Without a depth
    // text the full number of levels is used, and a depth of 2 or more is capped at
    // kMaxBookLevels. A text with a depth of 0 or below matches no branch and leaves the plan's
    // initial value.
    if (depth == 1)
        plan.bookLevels = 0;
    else if (!depthText)
        plan.bookLevels = kMaxBookLevels;
    else if (depth >= 2)
        plan.bookLevels = std::min(depth, kMaxBookLevels);
    return plan;
}

} // namespace tickquote

namespace {

constexpr UINT kStrSingleRowSymbol = 60085;
constexpr int kMarkBoxRoom = 1;

bool Missing(int v) { return v == kMissing; }

// Fields coloured as prices: boxed when equal to field 10 or 11, otherwise compared with field 6.
// Field 48 is missing here because DrawValueCell adds it after its own validity check.
bool IsPriceRuleField(int f) {
    return In(f, 6, 9) || In(f, 17, 21) || In(f, 27, 31) || f == 49 || f == 50 || f == 77 || In(f, 226, 228);
}

} // namespace

// During construction this call reaches this class's LoadLayoutTable even if a derived class has
// its own, so such a class must load its table in its own constructor.
CTickQuoteExWnd::CTickQuoteExWnd() { LoadLayoutTable(); }

CTickQuoteExWnd::~CTickQuoteExWnd() = default;

void CTickQuoteExWnd::LoadLayoutTable() { m_table = ExtendedLayoutTable(); }

BOOL CTickQuoteExWnd::IsAvailable() {
    CStockKey* key = GetStockKey();
    int kind = 0;
    // No key counts as available, although DrawAll then draws nothing. With a key, the kind must
    // be nonzero and the symbol type must have a quote table.
    return !key || (GetDrawStyle(key, kind) && kind != 0 && HasQuoteTable(key->GetSymbolType()));
}

std::span<const int> CTickQuoteExWnd::MeasuredUpper(int symbolType) {
    // Type 6 measures field 66 where the shared list has 217, a field whose label is empty here.
    // The list is static because the returned span doesn't own its ids and would dangle over a
    // local vector.
    static const std::vector<int> type6 = [] {
        const std::span<const int> shared = MeasuredUpperList(6);
        std::vector<int> ids(shared.begin(), shared.end());
        std::replace(ids.begin(), ids.end(), 217, 66);
        return ids;
    }();
    if (symbolType == 6) return type6;
    return CTickQuoteWnd::MeasuredUpper(symbolType);
}

const LayoutTable& CTickQuoteExWnd::Style6Table() { return m_table; }

CString CTickQuoteExWnd::GetFieldLabel(int field) {
    switch (field) {
    case 115:
    case 206:
    case 217: return CString();
    case 251: return CStrUtil::LoadResourceString(62533);
    case 252: return CStrUtil::LoadResourceString(62534);
    case 259: return CStrUtil::LoadResourceString(62511);
    case 260: return CStrUtil::LoadResourceString(62522);
    default: return CTickQuoteWnd::GetFieldLabel(field);
    }
}

BOOL CTickQuoteExWnd::GetDrawStyle(CStockKey* key, int& style) {
    style = 0;
    if (!key) return FALSE;
    const int exchange = key->GetExchID();
    // The right is asked for only when type and exchange already match, since && stops at the
    // first false part.
    const bool right = key->GetSymbolType() == 16 && exchange == 8 &&
                       CTickBestBuySellExWnd::HasExchangeQuoteRight(exchange) != FALSE;
    style = ExtendedLayoutKind(key->GetSymbolType(), key->GetSubType(), exchange, right);
    // TRUE just says there was a key. The style may still be 0, so callers test both.
    return TRUE;
}

// Writes the display text and returns the number behind it, which DrawValueCell uses for colours.
// kMissing is also returned by fields that have text but no usable number, such as 99 and 158, so
// it doesn't mean the text is empty. Without a key the text is left untouched; otherwise it is
// cleared first.
int CTickQuoteExWnd::GetFieldValueText(int field, CString& text) {
    CStockKey* key = GetStockKey();
    if (!key) return kMissing;
    text.Empty();
    const int type = key->GetSymbolType();
    const int sub = key->GetSubType();
    auto format = [&](int value, int f, int compact) {
        CString out;
        FormatQuoteValue(key->GetID(), type, sub, &out, value, f, key->GetField(13), key->GetField(128), nullptr,
                         compact);
        return out;
    };
    if (In(field, 6, 9) || In(field, 17, 21) || In(field, 27, 31) || OneOf(field, {49, 50, 77, 104, 251, 252})) {
        const int value = key->GetFieldString(field, text, 0);
        // For these fields zero is treated like a missing value and shown as dashes. The groups
        // below test for missing only, so a zero there keeps its text.
        if (value == 0 || Missing(value)) text = "--";
        return value;
    }
    if (In(field, 13, 15) || field == 51 || field == 52 || In(field, 22, 26) || In(field, 32, 36) ||
        OneOf(field, {61, 62, 65, 73, 75})) {
        const int value = key->GetField(field);
        const int compact = In(field, 13, 15) || field == 51 || field == 52 ? 1 : 0;
        text = Missing(value) ? CString("--") : format(value, field, compact);
        return value;
    }
    if (OneOf(field, {37, 41, 43, 72, 74}) || In(field, 54, 60) || In(field, 117, 119)) {
        // For type 2 two fields share a cell: 56 is joined with 59, and 57 with 60. Texts "12" and
        // "30" become "12/30", and the number returned is that of the second field.
        if (type == 2 && (field == 56 || field == 57)) {
            const int other = field == 56 ? 59 : 60;
            CString a, b;
            key->GetFieldString(field, a, 0);
            const int value = key->GetFieldString(other, b, 0);
            text = a + "/" + b;
            return value;
        }
        const int value = key->GetFieldString(field, text, 0);
        if (Missing(value)) text = "--";
        return value;
    }
    if (OneOf(field, {40, 42, 96, 97})) {
        const int value = key->GetFieldString(field, text, 0);
        if (Missing(value)) {
            text = "--";
            return value;
        }
        if (type == 2) text = field == 96 && key->GetField(5) == 49 ? CString("--") : FormatTenThousandths(value);
        return value;
    }
    switch (field) {
    case 47: {
        // The ticks are updated before the field is read. With no current tick the text becomes
        // dashes, but the field's number is still returned.
        key->UpdateTick(1, 0, 0);
        const int value = key->GetFieldString(47, text, 0);
        if (key->GetTickCurrentIndex(1) <= 0) text = "--";
        return value;
    }
    case 48: {
        const int value = key->GetFieldString(type == 17 ? 49 : 48, text, 0);
        if (value == 0 || Missing(value)) text = "--";
        return value;
    }
    case 66: {
        const double d = key->GetDoubleFieldString(field, text, 0);
        // The fraction is cut off in the returned number while the text keeps what the key wrote:
        // 2.7 returns 2.
        return static_cast<int>(d);
    }
    case 130:
    case 225: return key->GetFieldString(field, text, 0);
    case 78:
    case 79:
    case 114: {
        const int value = key->GetFieldString(field, text, field == 78 ? 1 : 0);
        if (Missing(value)) text = "--";
        return value;
    }
    case 99:
        key->GetFieldString(99, text, 0);
        return kMissing;
    case 106:
    case 107:
    case 259:
    case 260: {
        const int value = key->GetField(field);
        // Unlike prices, these totals show "0" for both zero and missing.
        text = value == 0 || Missing(value) ? CString("0") : format(value, field, 0);
        return value;
    }
    case 158: {
        text = "--";
        // The stock value is a double and isn't returned as the number; callers get kMissing and
        // use the text. Zero or a negative value leaves the dashes.
        const double stock = key->GetStockValue();
        if (stock > 0) {
            if (CStockKey::IsShowStockValueFieldAsVol(type))
                FormatStockKeyValue(key, &text, stock, 52);
            else
                FormatMarketValue(stock, &text);
        }
        return kMissing;
    }
    case 186: {
        const int value = key->GetFieldString(186, text, 0);
        // atoi gives 0 for "0" and for text that doesn't start with a number. In both cases, as
        // with an empty text, field 128 supplies text and number instead.
        if (text.IsEmpty() || std::atoi(text) == 0) return key->GetFieldString(128, text, 0);
        return value;
    }
    case 1000: return FieldValueText(key, field, GetTSEMarket(), text);
    default: return kMissing;
    }
}

// Returns 1 when one of this class's own layouts was drawn and 0 when there was nothing to draw;
// for the other kinds the base class's result is passed on.
int CTickQuoteExWnd::DrawAll(CDC* pDC, const CRect& area, const CRect& clip) {
    CStockKey* key = GetStockKey();
    int kind = 0;
    if (!key || !GetDrawStyle(key, kind) || kind == 0 || !HasQuoteTable(key->GetSymbolType())) return 0;
    if (kind == 4) {
        DoDrawQDT_123(pDC, area, key);
        return 1;
    }
    if (kind != kHongKongKind) return CTickQuoteWnd::DrawAll(pDC, area, clip);
    if (area.IsRectEmpty() || !GetHostModeData()) return 0;
    DrawHongKongLayout(pDC, area);
    return 1;
}

void CTickQuoteExWnd::DrawHongKongLayout(CDC* pDC, const CRect& area) {
    CStockKey* key = GetStockKey();
    if (!key) return;
    const int h = RowHeight(pDC);
    if (h <= 0) return;
    GetTradeSideValues();   // brings the trade-side line up to date
    CString raw, hide;
    // The raw text is kept because a depth that was not given has to be told apart from a given
    // one; PlanHongKong gets that as depthText.
    const int depth = GetExtAttrInt(8, key, raw);
    const bool hideLine = GetExtAttrInt(7, key, hide) == 1;
    const bool single = CString(key->GetID()) == CStrUtil::LoadResourceString(kStrSingleRowSymbol);
    const HongKongPlan plan = PlanHongKong(m_table, key->GetSubType(), depth, !raw.IsEmpty(), single, hideLine);
    // The blocks follow each other row by row and are measured together:
    // the upper cells, then the second block or the extra pair (with the
    // best prices' widths when they are the second block).
    std::vector<std::pair<int, int>> rows = plan.upper;
    rows.insert(rows.end(), plan.second.begin(), plan.second.end());
    rows.insert(rows.end(), plan.extra.begin(), plan.extra.end());
    // The last argument is true only for the single-row symbol at depth 1, since that is when its
    // second block exists.
    int y = DrawPairs(pDC, area, area.top, rows, single && !plan.second.empty());
    // The line is drawn only if a whole row fits below a one-pixel gap. With rows of 20 and a
    // bottom at 200, y may be at most 179. If it is skipped, y stays put and the book starts right
    // after the cells.
    if (plan.extraLine && y + 1 + h <= area.bottom) {
        const CRect line(area.left, y + 1, area.right, y + h + 1);
        DrawBar(pDC, line);
        y = line.bottom;
    }
    // The bars need 50 pixels a side here.
    if (plan.bookLevels > 0) DrawBook(pDC, CRect(area.left, y + 1, area.right, area.bottom), plan.bookLevels, 50);
}

// Paints one value, with its box, mark or triangle. Past the early test for an empty cell or field
// 0, each way out records a PaintedCell, even when nothing could be drawn, so a new return must do
// the same. Field 1000 is left entirely to the base class.
void CTickQuoteExWnd::DrawValueCell(CDC* pDC, const CRect& cellIn, int field, bool inset) {
    if (field == 1000) {
        CTickQuoteWnd::DrawValueCell(pDC, cellIn, field, inset);
        return;
    }
    if (!pDC || field == 0 || cellIn.IsRectEmpty()) return;
    PaintedCell painted;
    painted.rect = cellIn;
    painted.field = field;
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!key || !data) {
        AddPaintedCell(painted);
        return;
    }
    const int fontKind = field == 99 ? 0 : 1;
    CFontRef* font = data->GetFont(fontKind);
    if (!font) {
        AddPaintedCell(painted);
        return;
    }
    CRect cell = cellIn;
    // One pixel deeper for drawing; the recorded rectangle stays the one passed in.
    cell.bottom += 1;
    if (inset) cell.DeflateRect(GetTextWidth(pDC, 1, ")", FALSE), 0);
    CString text;
    const int value = GetFieldValueText(field, text);
    const int type = key->GetSymbolType();
    const int sub = key->GetSubType();
    const int reference = key->GetField(6);
    auto width = [&](const CString& t) { return GetTextWidth(pDC, fontKind, t, FALSE); };
    auto format = [&](int v, int f, int compact) {
        CString out;
        FormatQuoteValue(key->GetID(), type, sub, &out, v, f, key->GetField(13), key->GetField(128), nullptr, compact);
        return out;
    };
    // Colour entry by comparison with field 6: 28 above it, 29 below it, 27 when equal or when
    // there is no reference.
    auto against = [&](int v) {
        if (Missing(reference) || v == reference) return 27;
        return v > reference ? 28 : 29;
    };
    // Colours are entries of the scheme unless a rule sets direct, which then wins. The painted
    // record shows that case as entry -1.
    int textEntry = 91;
    int boxEntry = -1;
    COLORREF direct = CLR_INVALID;
    // A price in the limit colours, drawn at once: the box as wide as the
    // text, from the right (or the left for field 104).
    auto drawLimit = [&](bool right) {
        CRect box = cell;
        // The box is no wider than the cell. In a cell from 10 to 110, a text 40 wide gives a box
        // from 70 to 110 on the right, or from 10 to 50 on the left.
        if (right) box.left = std::max(box.left, box.right - width(text));
        else box.right = std::min(box.right, box.left + width(text));
        pDC->FillSolidRect(&box, SchemeColor(boxEntry));
        // The fit starts from the left; the box is as wide as the text.
        int align = 0;
        FitTextToCell(pDC, font, &text, &align, box, field);
        DrawText(pDC, font, text, box, align == 2, SchemeColor(textEntry), true);
        painted.text = text;
        painted.textEntry = textEntry;
        painted.boxEntry = boxEntry;
        AddPaintedCell(painted);
    };

    // The ask prices start where their text does.
    if (In(field, 27, 31) && key->GetField(12) != 48 && type != 12)
        cell.left = std::max<int>(cell.left, cell.right - width(text));

    bool priceRule = IsPriceRuleField(field);
    if (field == 48) {
        if (!IsValidQuoteValue(value, type, sub)) {
            AddPaintedCell(painted);
            return;
        }
        MarkInput in;
        const int exchange = key->GetExchID();
        const int entitlement = key->GetField(714);
        in.inTradingTime = CExchAuthUtil::IsInTradingTime(key->GetField(5)) != FALSE;
        in.eod = CExchAuthUtil::IsEOD(exchange, entitlement) != FALSE;
        in.delay = CExchAuthUtil::IsDelay(exchange, entitlement) != FALSE;
        in.twClose = CExchAuthUtil::IsTWClose(exchange, entitlement) != FALSE;
        in.status = key->GetField(5);
        in.value = value;
        // The mark is judged against field 82, whereas the colour of the value further down is
        // judged against field 6, so the two need not agree.
        in.reference = key->GetField(82);
        const Mark mark = Field48Mark(in);
        if (mark.kind != MarkKind::None) {
            const int w = mark.kind == MarkKind::Even ? GetTextWidth(pDC, 0, "=", FALSE) : GetTextWidth(pDC, 1, "s", FALSE);
            const CRect box(cell.right - w, cell.top, cell.right, cell.bottom);
            // The mark takes the right end of the cell and must leave some room for the value. A
            // letter that doesn't fit is left out and the value is still drawn.
            if (box.left > cell.left) {
                if (mark.kind == MarkKind::Letter) {
                    DrawText(pDC, font, CString(mark.letter), box, false, SchemeColor(mark.color), true);
                } else {
                    // The size follows the measured character but is at least 3 pixels. A width of
                    // 10 in a cell 20 high gives cx 8 and cy min(16, 10) = 10.
                    const int cx = std::max(3, w - 2);
                    const int cy = std::max(3, std::min(cell.Height() - 4, cx + 2));
                    if (mark.kind == MarkKind::Even)
                        CDrawFunc::DrawEven(pDC, SchemeColor(mark.color), box.left + kMarkBoxRoom, box.top, cx, cy,
                                            box.Height());
                    else
                        CDrawFunc::DrawArrow(pDC, mark.kind == MarkKind::Up ? 1 : 0, SchemeColor(mark.color),
                                             box.left + kMarkBoxRoom, box.top, cx, cy, box.Height());
                }
                // The value is fitted into what is left of the cell, so it can't run into the
                // mark.
                cell.right = box.left;
            } else if (mark.kind != MarkKind::Letter) {
                AddPaintedCell(painted);
                return;   // no room for the arrow: neither arrow nor value
            }
        }
        priceRule = true;
    }

    bool triangle = false;
    if (priceRule) {
        // Zero and missing are handled before the limits; otherwise a zero value would match a
        // field 10 or 11 that is itself 0 and get a limit box.
        if (value == 0 || Missing(value)) {
            text = "--";
            textEntry = 27;
        } else if (value == key->GetField(10) || value == key->GetField(11)) {
            const bool up = value == key->GetField(10);
            boxEntry = up ? 31 : 33;
            textEntry = up ? 347 : 348;
            drawLimit(true);
            return;
        } else {
            textEntry = against(value);
        }
    } else if (OneOf(field, {15, 40, 41, 55, 56, 59, 61, 72, 117})) {
        if (!Missing(value)) textEntry = 28;
    } else if (OneOf(field, {14, 42, 43, 54, 57, 60, 62, 74, 118})) {
        if (!Missing(value)) textEntry = 29;
    } else if (field == 51) {
        // For these types the colour comes from the last two ticks: with a count of 5, field 48 of
        // tick 4 is compared with that of tick 3. Fewer than two ticks leave the default entry 91.
        // Other types take the colour from field 53.
        if (type == 2 || type == 3 || type == 4 || type == 11) {
            const int count = key->GetTickCurrentIndex(1);
            if (count >= 2) {
                const int a = key->GetTickField(1, count - 1, 48), b = key->GetTickField(1, count - 2, 48);
                textEntry = a > b ? 28 : a < b ? 29 : 27;
            }
        } else {
            const int side = key->GetField(53);
            textEntry = side == 49 ? 29 : side == 50 ? 28 : 27;
        }
    } else if (field == 78) {
        if (value == 0 || Missing(value)) {
            textEntry = 27;
        } else {
            // Zero was sorted out above, so the whole number is either at least 1 or negative, and
            // the triangle points the same way as the colour says.
            textEntry = value >= 1 ? 28 : 29;
            triangle = true;
        }
    } else if (field == 79) {
        direct = GetChangeColor(key, GetColorScheme());
    } else if (field == 104) {
        // Field 104 shows its own text but is coloured by field 82. Its limit box is placed at the
        // left of the cell, where the other price fields have it at the right.
        const int previous = key->GetField(82);
        if (previous == 0 || Missing(previous)) {
            text = "--";
            textEntry = 27;
        } else if (previous == key->GetField(10) || previous == key->GetField(11)) {
            const bool up = previous == key->GetField(10);
            boxEntry = up ? 31 : 33;
            textEntry = up ? 347 : 348;
            drawLimit(false);
            return;
        } else {
            textEntry = against(previous);
        }
    } else if (field == 106 || field == 107) {
        textEntry = 27;
        const CString again = format(key->GetField(field), field, 0);
        // Totals are shown in parentheses, 350 as "(350)". If formatting gives nothing, the text
        // from GetFieldValueText stays.
        if (!again.IsEmpty()) text = "(" + again + ")";
    } else if (field == 158 || field == 225) {
        int rule = field == 225 ? 225 : 0;
        direct = GetQuoteFieldColor(this, GetColorScheme(), key, field, value, &rule, CString());
    } else if (field == 251 || field == 252) {
        if (value == 0 || Missing(value)) {
            text = "--";
            textEntry = 27;
        } else {
            // Compares with field 6 only when that is above zero; otherwise the value gets the
            // neutral entry.
            textEntry = !Missing(reference) && reference > 0 ? against(value) : 27;
        }
    } else {
        textEntry = 27;
    }
    const COLORREF colour = direct != CLR_INVALID ? direct : SchemeColor(textEntry);

    if (triangle) {
        // A triangle as big as the font size, left of the text and a "9".
        const int size = data->GetFontSize();
        // If not even the triangle and one digit fit, nothing is drawn, since a cut value could be
        // misread.
        if (cell.Width() < size + width("1")) {
            AddPaintedCell(painted);
            return;
        }
        CRect box;
        // In a cell from 0 to 100 with a size of 12 and text plus "9" 40 wide, the triangle spans
        // 47 to 59. A long text would push it out at the left, so it is then held at the cell's
        // left edge and the value is fitted into the rest.
        box.right = cell.right - (width(text + "9") + 1);
        box.left = box.right - size;
        if (box.left < cell.left) {
            box.left = cell.left;
            box.right = box.left + size;
        }
        box.top = cell.top + (cell.Height() - size) / 2;
        box.bottom = box.top + size;
        CDrawFunc::DrawTriangle(pDC, box, value >= 1, colour);
        cell.left = box.right;
    }

    if (In(field, 13, 16) || In(field, 22, 26) || In(field, 32, 36) || field == 51 || field == 52 ||
        In(field, 61, 65)) {
        // Formats the number again from the key. Fields 16, 63 and 64 depend on this, because
        // GetFieldValueText has no case for them and leaves their text empty.
        const int again = key->GetField(field);
        const int compact = In(field, 13, 15) || field == 51 || field == 52 ? 1 : 0;
        text = Missing(again) ? CString("--") : format(again, field, compact);
    }

    int align = 2;
    // Fitting may change both the text and the alignment. Field 99 skips it, text fields are set
    // back to right alignment, and field 104 is shortened at the front so that its end stays
    // readable.
    if (field != 99) FitTextToCell(pDC, font, &text, &align, cell, field);
    if (IsTextField(field)) align = 2;
    if (field == 104) EllipsizeFront(pDC, font, &text, cell);
    DrawText(pDC, font, text, cell, align == 2, colour, field != 104);
    painted.text = text;
    painted.textEntry = direct != CLR_INVALID ? -1 : textEntry;
    painted.boxEntry = boxEntry;
    AddPaintedCell(painted);
}
