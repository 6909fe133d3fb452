// The quote table child's layout tables, labels, value texts and colours.
#include "panes/tick/quote/tickquotelayout.h"

#include "common/paint/quotecell.h"
#include "common/stock/quotecheck.h"
#include "common/paint/quoteformat.h"
#include "common/paint/texthelpers.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace tickquote {

namespace {

bool In(int v, int first, int last) { return v >= first && v <= last; }

// Open interest (96) and the price/earnings ratio (217) have no meaning for
// an index: its cells stay blank, label and value.
bool IsStockOnlyField(int field) { return field == 96 || field == 217; }

void SetRow(LayoutTable& t, int row, std::initializer_list<int> upper, std::initializer_list<int> lower = {}) {
    int i = 0;
    for (int id : upper) t.ids[row][i++] = id;
    i = kLowerStart;
    for (int id : lower) t.ids[row][i++] = id;
    t.counts[row][0] = static_cast<int>(upper.size());
    t.counts[row][1] = static_cast<int>(lower.size());
}

LayoutTable BuildMain() {
    LayoutTable t{};
    SetRow(t, 1, {48, 78, 79, 8, 9, 77, 225, 14, 96, 47, 51, 52, 13, 6, 7, 158, 15, 206});
    SetRow(t, 2, {48, 78, 79, 8, 9, 77, 96, 47, 51, 52, 13, 6, 7, 217},
           {56, 57, 58, 40, 42, 115, 97, 14, 15, 117, 118, 1000});
    for (int row : {3, 4})
        SetRow(t, row, {48, 78, 79, 8, 9, 77, 47, 51, 52, 13, 6, 7}, {54, 55, 58, 56, 57, 59, 14, 15, 65, 61, 62, 60});
    SetRow(t, 6, {48, 78, 79, 217, 8, 9, 77, 40, 41, 117, 47, 51, 52, 13, 37, 6, 7, 42, 43, 118});
    for (int row : {7, 10, 14}) SetRow(t, row, {48, 78, 79, 8, 47, 6, 7, 9});
    SetRow(t, 8, {48, 78, 79, 217, 8, 9, 77, 47, 51, 52, 13, 37, 6, 7});
    SetRow(t, 9, {48, 78, 79, 114, 8, 9, 77, 40, 41, 117, 47, 51, 52, 13, 37, 6, 7, 42, 43, 118});
    SetRow(t, 11, {48, 78, 79, 8, 9, 77, 47, 51, 52, 13, 6, 7}, {54, 55, 58, 56, 57, 40, 14, 15, 65, 61, 62, 42});
    for (int row : {12, 15, 26, 27}) SetRow(t, row, {48, 78, 79, 8, 9, 77, 47, 51, 52, 13, 6, 7});
    SetRow(t, 13, {48, 49, 78, 79, 217, 8, 9, 77, 47, 50, 51, 52, 13, 37, 6, 7});
    SetRow(t, 16, {48, 78, 79, 8, 9, 77, 22, 47, 51, 52, 13, 6, 7, 32}, {17, 22, 27, 32});
    SetRow(t, 17, {48, 49, 78, 79, 104, 8, 9, 77, 47, 50, 99, 51, 52, 13, 6, 7});
    SetRow(t, 18, {48, 49, 78, 79, 217, 8, 9, 77, 22, 47, 50, 51, 52, 13, 37, 6, 7, 32});
    SetRow(t, 19, {48, 78, 79, 8, 9, 47, 6, 7});
    return t;
}

LayoutTable BuildOddShare() {
    LayoutTable t = BuildMain();
    for (int& id : t.ids[1]) id = 0;
    SetRow(t, 1, {48, 78, 49, 47, 51, 79, 50, 0});
    for (int& id : t.ids[2]) id = 0;
    SetRow(t, 2, {48, 78, 79, 8, 9, 77, 96, 47, 51, 52, 13, 6, 7, 0}, {56, 57, 58, 40, 42, 97, 14, 15, 117, 118, 119});
    for (int row : {6, 8, 13, 18})
        for (int& id : t.ids[row])
            if (id == 217) id = 66;
    t.counts[16][1] = 2;   // positions 18 and 19 keep 27 and 32 uncounted
    return t;
}

constexpr int kFixedStock[] = {48, 78, 79, 8, 9, 77, 225, 14, 47, 51, 52, 13, 6, 7, 158, 15};
constexpr int kType16Extra[] = {130, 186};
constexpr int kStyle4Type1[] = {48, 78, 79, 8, 9, 77, 225, 14, 96, 47, 51, 52, 13, 6, 7, 158, 15, 206};
constexpr int kStyle4Type6[] = {48, 78, 79, 217, 8, 9, 77, 47, 51, 52, 13, 37, 6, 7};
constexpr int kStyle4Type9[] = {48, 78, 79, 114, 8, 9, 77, 47, 51, 52, 13, 37, 6, 7};
constexpr int kMeasuredType1[] = {48, 78, 79, 8, 9, 77, 225, 14, 47, 51, 52, 13, 6, 7, 158, 15};

// Fields that draw style 6 leaves out of table row 16.
bool IsSkippedInStyle6(int id) { return id == 22 || id == 32 || id == 49 || id == 50; }

CString Str(UINT id) { return CStrUtil::LoadResourceString(id); }

} // namespace

bool IsIndexType(int symbolType) { return In(symbolType, 2, 4) || symbolType == 11; }

CString VolumeWithUnit(CStockKey* key) {
    CString text;
    if (!key) return text;
    const int value = key->GetField(52);
    if (value == kMissing) return "--";
    FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, value, 52, key->GetField(13),
                     key->GetField(128), nullptr, 1);
    CString unit;
    GetQuantityUnitText(key, &unit);
    return text + unit;
}

const LayoutTable& MainLayoutTable() {
    static const LayoutTable table = BuildMain();
    return table;
}

const LayoutTable& OddShareLayoutTable() {
    static const LayoutTable table = BuildOddShare();
    return table;
}

std::span<const int> FixedStockRow() { return kFixedStock; }
std::span<const int> Type16ExtraRow() { return kType16Extra; }

std::span<const int> Style4UpperList(int symbolType) {
    switch (symbolType) {
    case 1: return kStyle4Type1;
    case 6: return kStyle4Type6;
    case 9: return kStyle4Type9;
    default: return {};
    }
}

std::span<const int> MeasuredUpperList(int symbolType) {
    switch (symbolType) {
    case 1: return kMeasuredType1;
    case 6: return kStyle4Type6;
    case 9: return kStyle4Type9;
    default: return {};
    }
}

bool HasQuoteTable(int symbolType) { return !(symbolType == 5 || In(symbolType, 20, 25) || symbolType == 28); }

int DrawStyle(int symbolType, int subType) {
    switch (symbolType) {
    case 1:
    case 6:
    case 9: return 4;
    case 2:
    case 3:
    case 4:
    case 11: return 3;
    case 15: return subType == 1 ? 3 : 1;
    case 12: return 5;
    case 13: return 2;
    case 16: return 6;
    case 27: return 7;
    case 7:
    case 8:
    case 10:
    case 14:
    case 17:
    case 18:
    case 19:
    case 26: return 1;
    default: return 0;
    }
}

int LayoutRow(int symbolType, int subType) {
    if (symbolType == 15 && (subType == 1 || subType == 2)) return 4;
    return symbolType;
}

bool HasQuoteTable(const CStockKey* key) { return key && HasQuoteTable(key->GetSymbolType()); }

int GetLayoutRow(CStockKey* key) { return key ? LayoutRow(key->GetSymbolType(), key->GetSubType()) : 0; }

std::vector<std::pair<int, int>> PairRows(std::span<const int> ids) {
    std::vector<std::pair<int, int>> rows;
    const size_t half = ids.size() / 2;
    for (size_t k = 0; k < half; ++k) rows.emplace_back(ids[k], ids[k + half]);
    return rows;
}

std::span<const int> UpperIds(const LayoutTable& table, int row) {
    if (row < 0 || row >= kLayoutRows) return {};
    const int n = std::clamp(table.counts[row][0], 0, kLayoutIds);
    return std::span<const int>(table.ids[row], static_cast<size_t>(n));
}

std::span<const int> LowerIds(const LayoutTable& table, int row) {
    if (row < 0 || row >= kLayoutRows) return {};
    const int n = std::clamp(table.counts[row][1], 0, kLayoutIds - kLowerStart);
    return std::span<const int>(table.ids[row] + kLowerStart, static_cast<size_t>(n));
}

int BookLevels(int depth, bool depthText) {
    if (!depthText || depth <= 0) return kMaxBookLevels;
    return std::min(depth, kMaxBookLevels);
}

Style6Plan PlanStyle6(int subType, int depth, bool depthText, bool singleRow, bool hideBar, const LayoutTable& table) {
    Style6Plan plan;
    plan.middleBar = !hideBar;
    if (depth == 0 || depth == 1) {
        for (auto [left, right] : PairRows(UpperIds(table, 16))) {
            if (IsSkippedInStyle6(left)) left = 0;
            if (IsSkippedInStyle6(right)) right = 0;
            if (left != 0 || right != 0) plan.upper.emplace_back(left, right);
        }
        if (depth == 1) {
            const auto lower = LowerIds(table, 16);
            plan.secondRows = static_cast<int>(lower.size() / 2);
            if (singleRow)
                plan.second.emplace_back(17, 27);
            else
                plan.second = PairRows(lower);
        }
        return plan;
    }
    plan.upper = PairRows(FixedStockRow());
    if (subType == 2 || In(subType, 201, 204)) plan.upper.emplace_back(kType16Extra[0], kType16Extra[1]);
    // A missing attribute gives five levels; a present one without "V1"
    // none; a deeper book than the quote holds its five levels.
    if (!depthText)
        plan.bookLevels = kMaxBookLevels;
    else if (depth >= 2)
        plan.bookLevels = std::min(depth, kMaxBookLevels);
    return plan;
}

LabelIds FieldLabelIds(int field, int t) {
    if (IsIndexType(t) && IsStockOnlyField(field)) return {};
    switch (field) {
    case 6: return {40008};
    case 7: return {40010};
    case 8: return {40004};
    case 9: return {40005};
    case 13: return {40007};
    case 14: return {40012};
    case 15: return {40014};
    case 17:
    case 49: return {39007};
    case 22: return {39011};
    case 27:
    case 50: return {39008};
    case 32: return {39012};
    case 37: return {40009};
    case 40:
    case 72: return {t == 4 ? 40022u : t == 6 || t == 9 ? 40040u : t == 11 ? 39011u : 39127u};
    case 41: return {40027};
    case 42:
    case 74: return {t == 4 ? 40024u : t == 6 || t == 9 ? 40041u : t == 11 ? 39012u : 39128u};
    case 43: return {40028};
    case 47: return {39003};
    case 48: return {t == 2 || t == 3 || t == 4 || t == 8 || t == 11 ? 39004u : 39001u};
    case 51: return {39005};
    case 52: return {39006};
    case 54: return {40011};
    case 55: return {40013};
    case 56: return t == 2 ? LabelIds{40045, 40021} : LabelIds{40017};
    case 57: return t == 2 ? LabelIds{40046, 40023} : LabelIds{40019};
    case 58: return {40015};
    case 59: return {40021};
    case 60: return {40023};
    case 61: return {40018};
    case 62: return {40020};
    case 65: return {40016};
    case 66: return {40003};
    case 77: return {40006};
    case 78: return {40001};
    case 79: return {40002};
    case 96: return {39130};
    case 97: return {39129};
    case 99: return {39017};
    case 104: return {40036};
    case 114: return {43344};
    case 115: return {40053};
    case 117: return {40029};
    case 118: return {40030};
    case 119: return {40044};
    case 130: return {40047};
    case 158: return {40052};
    case 186: return {40048};
    case 206: return {40058};
    case 217: return {40050};
    case 225: return {40051};
    case 1000: return t == 2 ? LabelIds{39011, 39012} : LabelIds{};
    default: return {};
    }
}

CString FieldLabel(int field, int symbolType) {
    const LabelIds ids = FieldLabelIds(field, symbolType);
    if (ids.first == 0) return CString();
    CString text = Str(ids.first);
    if (ids.second != 0) text += "/" + Str(ids.second);
    return text;
}

CString FormatTenThousandths(int value) {
    if (value == kMissing) return Str(39118);
    const double x = value / 10000.0;
    CString text;
    if (value >= 100000)
        text.Format("%.0f", x);
    else if (value >= 1000)
        text.Format("%.2f", x);
    else
        text.Format("%.4f", x);
    return text;
}

// ---- column widths ----

void FitColumnWidths(int width, int* widths, int count) {
    if (!widths || count <= 0) return;
    const int share = width / count;
    int wide = 0, wideSum = 0;
    for (int i = 0; i < count; ++i)
        if (widths[i] > share) {
            ++wide;
            wideSum += widths[i];
        }
    if (wide == 0) {
        for (int i = 0; i < count; ++i) widths[i] = share;
        return;
    }
    if (wide == count) return;
    std::vector<int> narrow;
    for (int i = 0; i < count; ++i)
        if (widths[i] <= share) narrow.push_back(widths[i]);
    FitColumnWidths(width - wideSum, narrow.data(), static_cast<int>(narrow.size()));
    size_t k = 0;
    for (int i = 0; i < count; ++i)
        if (widths[i] <= share) widths[i] = narrow[k++];
}

int FitUpperColumns(int width, int* widths, int gap) {
    const int sum = widths[0] + widths[1] + widths[2] + widths[3];
    if (sum + 3 * gap >= width) {
        // Too wide with the gap asked for: the columns keep their widths and
        // come closer (down to one pixel apart), so that the last one is not
        // cut at the edge.
        return std::clamp((width - sum - 1) / 3, 1, gap);
    }
    const int widest = std::max({widths[0], widths[1], widths[2], widths[3]});
    if (width < 3 * gap + 4 * widest) {
        FitColumnWidths(width - 3 * gap, widths, 4);
        return gap;
    }
    for (int i = 0; i < 4; ++i) widths[i] = widest;
    return (width - 4 * widest) / 3;
}

// ---- colours ----

CellColors PriceColors(int field, int value, int reference, int upLimit, int downLimit, bool valid) {
    CellColors c;
    if ((field == 17 || field == 27 || field == 49 || field == 50) && value == kMarketPriceMarker) {
        c.text = 21;
        return c;
    }
    if (!valid) {
        c.text = 27;
        c.dashed = true;
        return c;
    }
    if (value == upLimit) {
        c.text = 347;
        c.back = 31;
        return c;
    }
    if (value == downLimit) {
        c.text = 348;
        c.back = 33;
        return c;
    }
    if (reference == kMissing || value == reference) c.text = 27;
    else c.text = value > reference ? 28 : 29;
    return c;
}

CellColors FieldColors(int field, int value) {
    CellColors c;
    const bool present = value != kMissing;
    switch (field) {
    case 14:
    case 42:
    case 43:
    case 54:
    case 57:
    case 60:
    case 62:
    case 74:
    case 118:
        if (present) c.text = 29;
        return c;
    case 15:
    case 40:
    case 41:
    case 55:
    case 56:
    case 59:
    case 61:
    case 72:
    case 117:
        if (present) c.text = 28;
        return c;
    case 78:
        c.text = present && value != 0 ? (value < 0 ? 29 : 28) : 27;
        return c;
    case 115:
        if (present) c.text = value < 0 ? 29 : value == 0 ? 27 : 28;
        return c;
    default: c.text = 27; return c;
    }
}

Mark Field48Mark(const MarkInput& in) {
    if (in.value == 0 || in.value == kMissing) return {};
    if (in.eod && in.inTradingTime) return {MarkKind::Letter, 'e', 546};
    if (in.delay && in.inTradingTime) return {MarkKind::Letter, 'd', 545};
    if (in.twClose && in.inTradingTime) return {MarkKind::Letter, 'c', 547};
    if (in.status == 49) return {MarkKind::Letter, 's', 27};
    if (in.status == 50) return {MarkKind::Letter, '!', 470};
    if (in.status == 52 || in.statusPrice) return {MarkKind::Letter, '*', 474};
    if (in.status == 53) return {MarkKind::Letter, '#', 474};
    if (in.reference == 0 || in.reference == kMissing) return {};
    if (in.value > in.reference) return {MarkKind::Up, 0, 28};
    if (in.value == in.reference) return {MarkKind::Even, 0, 27};
    return {MarkKind::Down, 0, 29};
}

Mark HeaderSideArrow(int symbolType, int side) {
    if (symbolType == 12) return {};
    if (side == 49) return {MarkKind::Down, 0, 29};
    if (side == 50) return {MarkKind::Up, 0, 28};
    return {};
}

// ---- value texts ----

bool IsMarketPriceMarker(int field, int value) {
    return (field == 17 || field == 27 || field == 49 || field == 50) && value == kMarketPriceMarker;
}

bool IsMarketPriceMarker(CStockKey*, int field, int value) { return IsMarketPriceMarker(field, value); }

bool HasScaledTextVolumes(CStockKey* key) { return key && key->GetExchID() == 12 && key->GetSymbolType() == 16; }

CString FormatScaledValue(CStockKey* key, int field, int value, int flag) {
    CString text;
    if (!key) return text;
    int scale = GetQuoteScale(key);
    if (key->GetSymbolType() == 12 &&
        !(field == 13 || In(field, 22, 26) || In(field, 32, 36) || field == 51 || field == 52 || field == 194 ||
          field == 196))
        scale = 1;
    FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, value, field, key->GetField(13),
                     scale, nullptr, flag);
    return text;
}

namespace {

// The field of the last row of a tick kind (refreshed first).
int LastTickField(CStockKey* key, int kind, int field, bool& ok) {
    key->UpdateTick(kind, 0, 0);
    const int count = key->GetTickCurrentIndex(kind);   // the number of rows
    ok = count > 0;
    return ok ? key->GetTickField(kind, count - 1, field) : kMissing;
}

CString LastTickText(CStockKey* key, int kind, int field) {
    key->UpdateTick(kind, 0, 0);
    const int count = key->GetTickCurrentIndex(kind);
    CString text;
    if (count > 0) key->GetTickFieldString(kind, count - 1, field, text);
    return text;
}

bool SubMarketParts(CStockKey* key, int field, int& a, int& b) { return GetSubMarketParts(key, field, a, b); }

int Less(int value, int a, int b) {
    long long v = value;
    if (a != kMissing) v -= a;
    if (b != kMissing) v -= b;
    return static_cast<int>(v);
}

int Mapped(CStockKey* key, int field) { return UsesStatusPriceField(key) ? MapFieldCodeChar(field) : field; }

CString Dash() { return "--"; }

} // namespace

bool GetSubMarketParts(CStockKey* key, int field, int& a, int& b) {
    a = b = kMissing;
    if (!key) return false;
    bool okA = false, okB = false;
    a = LastTickField(key, 36, field, okA);
    b = LastTickField(key, 37, field, okB);
    return okB;
}

bool PainterValueText(CStockKey* key, int field, int tseMarket, CString& text) {
    if (!key || !(field == 14 || field == 15 || In(field, 61, 65))) return false;
    int value = kMissing;
    if ((field == 14 || field == 15) && key->GetSymbolType() == 2 && tseMarket == 2) {
        bool ok = false;
        value = LastTickField(key, 44, field, ok);
    } else {
        value = key->GetField(field);
    }
    text = value == kMissing ? Dash() : FormatScaledValue(key, field, value, 1);
    return true;
}

int FieldValueText(CStockKey* key, int field, int tseMarket, CString& text) {
    text.Empty();
    if (!key) return kMissing;
    const int type = key->GetSymbolType();
    const int sub = key->GetSubType();
    const bool tse2 = type == 2 && tseMarket == 2;
    const bool statusPrice = UsesStatusPriceField(key) != FALSE;
    int value = kMissing;
    if (IsIndexType(type) && IsStockOnlyField(field)) return kMissing;

    if (In(field, 6, 9) || In(field, 17, 21) || In(field, 27, 31) || field == 49 || field == 50 || field == 77 ||
        field == 104) {
        value = key->GetFieldString(field, text, 0);
        if (!IsValidQuoteValue(value, type, sub)) text = Dash();
        return value;
    }
    if (field == 13 || field == 51 || field == 52) {
        if (type == 12) return key->GetFieldString(field, text, 0);
        value = key->GetField(statusPrice ? Mapped(key, field) : field);
        text = value == kMissing ? Dash() : FormatScaledValue(key, field, value, 1);
        return value;
    }
    if (field == 14 || field == 15 || field == 61 || field == 62 || field == 65) {
        if ((field == 14 || field == 15) && tse2) {
            bool ok = false;
            value = LastTickField(key, 44, field, ok);
        } else {
            value = key->GetField(field);
        }
        if (value == kMissing) {
            text = Dash();
            return value;
        }
        FormatQuoteValue(key->GetID(), type, sub, &text, value, field, key->GetField(13), key->GetField(128), nullptr,
                         1);
        return value;
    }
    if (In(field, 22, 26) || In(field, 32, 36) || field == 194 || field == 196) {
        if (HasScaledTextVolumes(key) || type == 12) {
            value = key->GetFieldString(field, text, 0);
            if (value == kMissing) {
                text = Dash();
                return value;
            }
            const int scale = GetQuoteScale(key);
            if (scale != kMissing)
                text = FormatScaledValue(key, field, static_cast<int>(std::atof(text) * scale), 0);
            return value;
        }
        value = key->GetField(field);
        text = value == kMissing ? Dash() : FormatScaledValue(key, field, value, 1);
        return value;
    }
    if (field == 40 || field == 42 || field == 96 || field == 97) {
        value = key->GetFieldString(field, text, 0);
        if (value == kMissing) {
            text = Dash();
            return value;
        }
        if (type != 2) return value;
        if (field == 96) {
            if (key->GetField(5) == 49) text = Dash();
            return value;
        }
        if (tse2) {
            int a = kMissing, b = kMissing;
            if (SubMarketParts(key, field, a, b)) {
                if (a == kMissing && b == kMissing) {
                    text = Dash();
                    return value;
                }
                value = Less(value, a, b);
            } else {
                return value;
            }
        }
        text = FormatTenThousandths(value);
        return value;
    }
    if ((field == 117 || field == 118) && tse2) {
        const int fa = field == 117 ? 40 : 42, fb = field == 117 ? 41 : 43;
        const int va = key->GetField(fa), vb = key->GetField(fb);
        if (va == kMissing || vb == kMissing) {
            text = Dash();
            return kMissing;
        }
        int a1 = kMissing, a2 = kMissing, b1 = kMissing, b2 = kMissing;
        // Parts that cannot be read leave the cell empty.
        if (!SubMarketParts(key, fa, a1, a2) || !SubMarketParts(key, fb, b1, b2)) {
            text.Empty();
            return kMissing;
        }
        const int a = Less(va, a1, a2), b = Less(vb, b1, b2);
        value = a == 0 || b == 0 ? 0 : CStockKey::CalcVolumeAverage(a, b);
        text.Format("%.2f", value * 0.01);
        return value;
    }
    if (field == 37 || field == 41 || field == 43 || In(field, 54, 60) || field == 72 || field == 74 ||
        In(field, 117, 119)) {
        if (type == 2 && (field == 56 || field == 57)) {
            const int other = field == 56 ? 59 : 60;
            CString a, b;
            if (tse2) {
                a = LastTickText(key, 45, field);
                b = LastTickText(key, 45, other);
                value = key->GetField(field);
            } else {
                value = key->GetFieldString(field, a, 0);
                key->GetFieldString(other, b, 0);
            }
            text = a + "/" + b;
            return value;
        }
        if (tse2) {
            if (field == 58) {
                text = LastTickText(key, 45, 58);
                return key->GetField(58);
            }
            text = Dash();
            return key->GetField(field);
        }
        return key->GetFieldString(field, text, 0);
    }
    switch (field) {
    case 47: {
        key->UpdateTick(1, 0, 0);
        const int status = key->GetField(5);
        if (key->GetTickCurrentIndex(1) > 0 || status == 52 || status == 53)
            return key->GetFieldString(statusPrice ? Mapped(key, 47) : 47, text, 0);
        if (statusPrice) return key->GetFieldString(Mapped(key, 47), text, 0);
        text = Dash();
        return key->GetField(47);
    }
    case 48: {
        const int source = type == 17 ? 49 : statusPrice ? Mapped(key, 48) : 48;
        value = key->GetFieldString(source, text, 0);
        if (value == 0 || value == kMissing) text = Dash();
        return value;
    }
    case 66:
    case 217: {
        const double d = key->GetDoubleFieldString(field, text, 0);
        return static_cast<int>(d);
    }
    case 73:
    case 75:
        value = key->GetField(field);
        if (value == kMissing) {
            text = Dash();
            return value;
        }
        FormatQuoteValue(key->GetID(), type, sub, &text, value, field, key->GetField(13), key->GetField(128), nullptr,
                         0);
        return value;
    case 78:
    case 79: return key->GetFieldString(statusPrice ? Mapped(key, field) : field, text, field == 78 ? 1 : 0);
    case 99:
    case 114:
    case 130:
    case 206:
    case 225:
    case 381: return key->GetFieldString(field, text, 0);
    case 106:
    case 107:
        value = key->GetFieldString(field, text, 0);
        if (value == 0 || value == kMissing) {
            text = "0";
            return value;
        }
        if (type != 12)
            FormatQuoteValue(key->GetID(), type, sub, &text, value, field, key->GetField(13), key->GetField(128),
                             nullptr, 0);
        return value;
    case 115: {
        value = key->GetField(115);
        if (value == kMissing) {
            text = Str(39118);
            return value;
        }
        CString a, b;
        const int va = key->GetFieldString(40, a, 0);
        const int vb = key->GetFieldString(42, b, 0);
        if (type == 2) {
            long long na = va == kMissing ? 0 : va, nb = vb == kMissing ? 0 : vb;
            if (tse2) {
                int a1, a2, b1, b2;
                na = SubMarketParts(key, 40, a1, a2) ? Less(static_cast<int>(na), a1, a2) : 0;
                nb = SubMarketParts(key, 42, b1, b2) ? Less(static_cast<int>(nb), b1, b2) : 0;
                if (na == 0 && nb == 0) {
                    text = Dash();
                    return value;
                }
            }
            a = FormatTenThousandths(static_cast<int>(na));
            b = FormatTenThousandths(static_cast<int>(nb));
        }
        const long diff = static_cast<long>(std::atof(a)) - static_cast<long>(std::atof(b));
        text.Format("%ld", diff);
        return static_cast<int>(diff);
    }
    case 158: {
        const double stock = key->GetStockValue();
        if (stock <= 0) {
            text = Dash();
            return kMissing;
        }
        if (CStockKey::IsShowStockValueFieldAsVol(type))
            FormatStockKeyValue(key, &text, stock, 52);
        else
            FormatMarketValue(stock, &text);
        return static_cast<int>(stock);
    }
    case 186: {
        value = key->GetFieldString(186, text, 0);
        if (value == 0 || value == kMissing) return key->GetFieldString(128, text, 0);
        return value;
    }
    case 1000: {
        CString a, b;
        const int va = key->GetFieldString(40, a, 0);
        const int vb = key->GetFieldString(42, b, 0);
        const double d = std::atof(b);
        if (type != 2) return kMissing;
        if (va == kMissing || vb == kMissing || d == 0) {
            text = Dash();
            return kMissing;
        }
        text.Format("%.2f", std::atof(a) / d);
        return kMissing;
    }
    default: return kMissing;
    }
}

} // namespace tickquote
