// What the tick lists share: layouts, titles, widths and cells.
#include "panes/tick/lists/ticklistwnd.h"

#include "common/paint/colorset.h"
#include "common/paint/quoteformat.h"
#include "common/paint/texthelpers.h"
#include "dizi/flatscrollbar.h"
#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

IMPLEMENT_DYNCREATE(CTickListWnd, CTickChildWnd)

namespace {

constexpr int kQuoteRef = 6;
constexpr int kQuoteLimitUp = 10;
constexpr int kQuoteLimitDown = 11;
constexpr int kQuoteVolumeRef = 13;
constexpr int kQuoteUnit = 128;
constexpr int kMarketPrice = 999999999;
constexpr UINT kStrTooNarrow = 39113;
constexpr UINT kStrNoPrice = 39118;
constexpr UINT kStrMarketPrice = 63703;
constexpr UINT kDrawFlags = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

bool Missing(int v) { return v == 0 || v == QV_MISSING; }

BOOL ComparesByPrice(int symbolType) {
    switch (symbolType) {
    case 2: case 3: case 4: case 11: case 15: case 17: return TRUE;
    default: return FALSE;
    }
}

} // namespace

CTickListWnd::CTickListWnd() : m_colWidths(kMaxColumns, 0) {
    static const int cols[kLayoutCount][kMaxColumns] = {
        {47, 49, 50, 48, 51, 52, 0}, {47, 48, 51, 52, 0, 0, 0}, {47, 48, 0, 0, 0, 0, 0},
        {47, 49, 50, 99, 0, 0, 0},   {47, 49, 50, 51, 52, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
    };
    static const int counts[kLayoutCount] = {6, 4, 2, 4, 5, 0};
    std::memcpy(m_layoutCols, cols, sizeof(cols));
    std::memcpy(m_layoutColCount, counts, sizeof(counts));
    m_rows.SetTradeKind(m_tickKind);
}

CTickListWnd::~CTickListWnd() = default;

int CTickListWnd::GetLayoutForSymbolType(int symbolType) {
    switch (symbolType) {
    case 1: case 6: case 9: case 12: case 13: case 16: case 18: case 27: return 0;
    case 2: case 3: case 4: case 11: case 15: case 26: return 1;
    case 7: case 10: case 14: case 19: return 2;
    case 17: return 3;
    default: return 4;
    }
}

int CTickListWnd::GetColumnCount() const { return m_layoutColCount[std::clamp(m_layout, 0, kLayoutCount - 1)]; }

int CTickListWnd::GetColumnCode(int column) const {
    if (column < 0 || column >= GetColumnCount()) return 0;
    return m_layoutCols[std::clamp(m_layout, 0, kLayoutCount - 1)][column];
}

CString CTickListWnd::GetColumnTitle(int code) {
    CStockKey* key = GetStockKey();
    switch (code) {
    case 47: return CStrUtil::LoadResourceString(39003);
    case 48: {
        if (!key) return CString();
        const int type = key->GetSymbolType();
        const BOOL index = type == 2 || type == 3 || type == 4 || type == 11 || type == 15;
        return CStrUtil::LoadResourceString(index ? 39004 : 39001);
    }
    case 49: return CStrUtil::LoadResourceString(39007);
    case 50: return CStrUtil::LoadResourceString(39008);
    case 51: return CStrUtil::LoadResourceString(39005);
    case 52: return CStrUtil::LoadResourceString(39006);
    case 99: return CStrUtil::LoadResourceString(39017);
    default: return CString();
    }
}

// ---- scroll bar and heights ----

BOOL CTickListWnd::CreateScrollBar() {
    CColorSet* scheme = GetColorScheme();
    m_scroll = std::make_unique<CFlatScrollbar>();
    return m_scroll->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this,
                            kScrollBarId, nullptr, scheme ? scheme->GetStyle() : 0);
}

void CTickListWnd::MeasureHeights() {
    if (!GetSafeHwnd()) return;
    CClientDC dc(this);
    m_titleHeight = GetLineHeight(&dc, 0, FALSE, TRUE);
    m_rowHeight = std::max(GetLineHeight(&dc, 1, TRUE, TRUE), GetLineHeight(&dc, 0, TRUE, TRUE));
}

SCROLLINFO CTickListWnd::GetScrollState() const {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    if (!m_scroll || !m_scroll->GetSafeHwnd() || !m_scroll->GetScrollInfo(&info)) {
        info = SCROLLINFO{};
        info.cbSize = sizeof(info);
    }
    return info;
}

int CTickListWnd::GetScrollPosition() const { return GetScrollState().nPos; }

int CTickListWnd::GetScrollPage() const { return static_cast<int>(GetScrollState().nPage); }

int CTickListWnd::GetVisibleRowCount() const {
    if (m_rowHeight <= 0) return 0;
    return std::max(m_rcBody.Height() / m_rowHeight, 0);
}

BOOL CTickListWnd::IsScrollable() { return GetStockKey() && GetVisibleRowCount() < m_rows.GetRowCount(); }

void CTickListWnd::ResetColumnWidths() {
    std::fill(m_colWidths.begin(), m_colWidths.end(), 0);
    ForgetMeasuredWidths();
}

// ---- ticks of a row ----

int CTickListWnd::GetTickText(int row, int field, CString& text, int format) {
    text.Empty();
    if (row < 0 || row >= m_rows.GetRowCount()) return 0;
    return GetTickFieldText(m_rows.GetEntry(row), field, text, format);
}

int CTickListWnd::GetTickValue(int row, int field) {
    if (row < 0 || row >= m_rows.GetRowCount()) return 0;
    return GetTickFieldValue(m_rows.GetEntry(row), field);
}

int CTickListWnd::GetTickFieldText(int entry, int field, CString& text, int format) {
    text.Empty();
    CStockKey* key = GetStockKey();
    if (!key) return 0;
    return key->GetTickFieldString(m_rows.KindOf(entry), CTickListRows::IndexOf(entry), field, text, format);
}

int CTickListWnd::GetTickFieldValue(int entry, int field) {
    CStockKey* key = GetStockKey();
    if (!key) return 0;
    return key->GetTickField(m_rows.KindOf(entry), CTickListRows::IndexOf(entry), field);
}

int CTickListWnd::GetVolumeScale(int code, CStockKey* key, int row) {
    if (!key) return 1;
    if (code == 51 && key->GetSubType() == 2 && CTickListRows::IsEvent(m_rows.GetEntry(row))) {
        CString text;
        GetTickText(row, 197, text, 0);
        if (text == "D" || text == "M" || text == "P") return 1;
    }
    return key->GetField(kQuoteUnit);
}

CString CTickListWnd::FormatVolume(int code, int row) {
    CStockKey* key = GetStockKey();
    CString text;
    if (!key) return text;
    if (key->GetSymbolType() == 12) {
        GetTickText(row, code, text, 0);
        return text;
    }
    const int value = GetTickValue(row, code);
    if (value == QV_MISSING) return text;
    FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, value, code,
                     key->GetField(kQuoteVolumeRef), GetVolumeScale(code, key, row), nullptr, 0);
    return text;
}

CString CTickListWnd::GetDealPriceText(int row, int& value, CString& mark) {
    CStockKey* key = GetStockKey();
    CString text;
    value = 0;
    mark.Empty();
    if (!key) return text;
    const int entry = m_rows.GetEntry(row);
    int format = 0;
    if (key->GetSubType() == 2 && CTickListRows::IsEvent(entry)) {
        CString eventText;
        GetTickText(row, 197, eventText, 0);
        if (eventText == "P") format = 3;
    }
    value = GetTickText(row, 48, text, format);
    mark = m_rows.GetMark(CStockKeyTickSource(key), entry);
    return text;
}

// ---- number texts' widths from their characters ----

namespace {

constexpr int kNoChar = -1;

// The place of each character of CTickTextAdvances::kChars, by code.
constexpr std::array<signed char, 128> MakeCharIndex() {
    std::array<signed char, 128> index{};
    for (auto& i : index) i = kNoChar;
    for (int k = 0; k < CTickTextAdvances::kCharCount; ++k)
        index[static_cast<size_t>(CTickTextAdvances::kChars[k])] = static_cast<signed char>(k);
    return index;
}
constexpr std::array<signed char, 128> kCharIndex = MakeCharIndex();

// 64ths of a pixel rounded to the pixel, halves away from zero (as the
// measuring call rounds the advances' sum).
int PixelsOf64ths(long long sum) { return static_cast<int>(std::lround(static_cast<double>(sum) / 64.0)); }

} // namespace

namespace {
// A whole number of tenths-to-the-decimals written as text: the sign, the
// whole part (at least one digit), then the decimals after a point.
int WriteFixedPoint(long long v, int decimals, char* out) {
    unsigned long long a = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    // Digits from the right: the decimals, then the whole part (at least one).
    char digits[24];
    int n = 0;
    for (int i = 0; i < std::max(decimals, 0); ++i, a /= 10) digits[n++] = static_cast<char>('0' + a % 10);
    do {
        digits[n++] = static_cast<char>('0' + a % 10);
        a /= 10;
    } while (a > 0);
    int length = 0;
    if (v < 0) out[length++] = '-';
    for (int i = n - 1; i >= 0; --i) {
        out[length++] = digits[i];
        if (i == decimals && decimals > 0) out[length++] = '.';
    }
    return length;
}
} // namespace

int FormatTickPrice(int value, int decimals, char* out) {
    return WriteFixedPoint(value, decimals > 9 ? 9 : decimals, out);
}

int FormatTickVolume(int symbolType, int value, int multiplier, char* out) {
    switch (symbolType) {
    case 2: case 3: case 4: case 12: case 15: case 16: case 17: case 31: case 32:
        return 0;
    default:
        break;
    }
    if (value == QV_MISSING) return 0;
    // The whole number of the product, worked out as FormatQuoteValue works
    // it out (in doubles).
    double shown = value;
    shown *= static_cast<double>(multiplier);
    const double whole = std::trunc(shown);
    if (!(std::fabs(whole) < 9.0e18)) return 0;
    return WriteFixedPoint(static_cast<long long>(whole), 0, out);
}

int FormatTickCell(const CStockKey& key, int kind, int index, int field, char* out) {
    if (field < 47 || field > 50) return 0;
    const int value = key.GetTickField(kind, index, field);
    if (value == QV_MISSING) return 0;
    if (field != 47) return FormatTickPrice(value, key.GetDecimalPt(), out);
    if (value < 0 || value > 86400) return 0;
    const int parts[] = {value / 3600, value / 60 % 60, value % 60};
    int length = 0;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) out[length++] = ':';
        // Two digits at least (24:00:00 is the largest).
        out[length++] = static_cast<char>('0' + parts[k] / 10);
        out[length++] = static_cast<char>('0' + parts[k] % 10);
    }
    return length;
}

void CTickTextAdvances::Reset() {
    m_tables = {};
    m_nextTable = 0;
}

bool CTickTextAdvances::MakeTable(CDC* dc, CFontRef* font, Table& table) {
    // The texts are made in place (making a table does not allocate).
    constexpr int kLongRun = 1024;
    std::array<char, kLongRun> text{};
    const auto measure = [&](int length) { return font->CalcTextSize(dc, text.data(), length).cx; };
    // Each advance from a run of 64 (a whole number of pixels when the
    // advance is one of 64ths), confirmed alone and by runs of 128 and 1024.
    for (int k = 0; k < kCharCount; ++k) {
        text.fill(kChars[k]);
        const int run64 = measure(64);
        if (run64 <= 0 || measure(128) != 2 * run64 || measure(kLongRun) != 16 * run64 ||
            measure(1) != PixelsOf64ths(run64))
            return false;
        table.advance64[static_cast<size_t>(k)] = run64;
    }
    // Every pair, and a long text of them all, measure as their sums.
    for (int a = 0; a < kCharCount; ++a)
        for (int b = 0; b < kCharCount; ++b) {
            text[0] = kChars[a];
            text[1] = kChars[b];
            if (measure(2) != PixelsOf64ths(static_cast<long long>(table.advance64[static_cast<size_t>(a)]) +
                                            table.advance64[static_cast<size_t>(b)]))
                return false;
        }
    int length = 0;
    long long sum = 0;
    for (int round = 0; round < 3; ++round)
        for (int k = 0; k < kCharCount; ++k) {
            const int at = (k * 7 + round * 5) % kCharCount;
            text[static_cast<size_t>(length++)] = kChars[at];
            sum += table.advance64[static_cast<size_t>(at)];
        }
    return measure(length) == PixelsOf64ths(sum);
}

CTickTextAdvances::Table& CTickTextAdvances::TableOf(CDC* dc, CFontRef* font) {
    void* handle = font->GetSafeHandle();
    for (Table& t : m_tables)
        if (t.font == font && t.handle == handle) return t;
    Table& t = m_tables[static_cast<size_t>(m_nextTable)];
    m_nextTable = (m_nextTable + 1) % kTables;
    t = Table{};
    t.font = font;
    t.handle = handle;
    t.usable = handle && MakeTable(dc, font, t);
    return t;
}

bool CTickTextAdvances::UsesTable(CDC* dc, CFontRef* font) { return font && TableOf(dc, font).usable; }

int CTickTextAdvances::Width(CDC* dc, CFontRef* font, const char* text, int length) {
    if (!font || !text || length <= 0) return 0;
    const Table& table = TableOf(dc, font);
    if (table.usable) {
        long long sum = 0;
        int i = 0;
        for (; i < length; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            const int k = c < kCharIndex.size() ? kCharIndex[c] : kNoChar;
            if (k == kNoChar) break;
            sum += table.advance64[static_cast<size_t>(k)];
        }
        if (i == length) return PixelsOf64ths(sum);
    }
    return font->CalcTextSize(dc, text, length).cx;
}

// ---- widths and placement ----

void CTickListWnd::GrowRowWidths() {
    // Room for a day's rows at once, as the rows hold it.
    const size_t rows = static_cast<size_t>(m_rows.GetRowCount());
    if (m_rowWidths.size() >= rows) return;
    if (m_rowWidths.capacity() < rows) m_rowWidths.reserve(CTickListRows::DayCapacity(static_cast<int>(rows)));
    m_rowWidths.resize(rows);
}

void CTickListWnd::ForgetMeasuredWidths() {
    m_advances.Reset();
    m_lastMeasure.valid = false;
    m_titleWidthsMeasured = false;
    m_rowWidths.clear();
    m_widthStamp = WidthStamp{};
}

void CTickListWnd::MeasureRowCells(CDC* pDC, int row, const CString& markRoom, std::array<int, kMaxColumns>& widths) {
    const int count = GetColumnCount();
    widths.fill(0);
    // The two cell fonts, asked of the settings once for the row.
    CTickModeData* data = GetHostModeData();
    CFontRef* fonts[2] = {nullptr, nullptr};
    bool fontAsked[2] = {false, false};
    CString text;
    CStockKey* key = GetStockKey();
    const int entry = m_rows.GetEntry(row);
    // A trade's time and prices are made in place; a price that may take a
    // mark or a format of its own (events) is made by GetDealPriceText.
    const bool plainPrice = markRoom.IsEmpty() && key && !(key->GetSubType() == 2 && CTickListRows::IsEvent(entry));
    for (int i = 0; i < count; ++i) {
        const int code = GetColumnCode(i);
        int fontKind = 1;
        if (data && key && (code == 47 || code == 49 || code == 50 || (code == 48 && plainPrice))) {
            char cell[kTickCellRoom];
            if (const int length = FormatTickCell(*key, m_rows.KindOf(entry), CTickListRows::IndexOf(entry), code, cell);
                length > 0) {
                if (!fontAsked[1]) {
                    fonts[1] = data->GetSmallerFont(1);
                    fontAsked[1] = true;
                }
                widths[static_cast<size_t>(i)] = fonts[1] ? m_advances.Width(pDC, fonts[1], cell, length) : 0;
                continue;
            }
        }
        if ((code == 51 || code == 52) && data && key && key->GetSymbolType() != 12) {
            char cell[kTickCellRoom];
            const int value = GetTickFieldValue(entry, code);
            const int length =
                value == QV_MISSING ? 0 : FormatTickVolume(key->GetSymbolType(), value, GetVolumeScale(code, key, row), cell);
            if (value == QV_MISSING || length > 0) {
                if (!fontAsked[1]) {
                    fonts[1] = data->GetSmallerFont(1);
                    fontAsked[1] = true;
                }
                // A missing volume shows nothing.
                widths[static_cast<size_t>(i)] = fonts[1] && length > 0 ? m_advances.Width(pDC, fonts[1], cell, length) : 0;
                continue;
            }
        }
        if (code == 48) {
            int value = 0;
            CString mark;
            text = GetDealPriceText(row, value, mark);
            if (!markRoom.IsEmpty()) text += " " + markRoom;
        } else if (code == 51 || code == 52) {
            text = FormatVolume(code, row);
        } else {
            GetTickText(row, code, text, 0);
            if (code == 99) fontKind = 0;
        }
        // Each row is measured once (its widths are kept), and its texts
        // are mostly new (the time, the running total): measured without
        // filling the font's text cache with texts it will not see again,
        // from the font's kept advances where they tell the width.
        int& width = widths[static_cast<size_t>(i)];
        if (!data) {
            width = 10;
            continue;
        }
        if (!fontAsked[fontKind]) {
            fonts[fontKind] = data->GetSmallerFont(fontKind);
            fontAsked[fontKind] = true;
        }
        CFontRef* font = fonts[fontKind];
        width = font && !text.IsEmpty() ? m_advances.Width(pDC, font, text.GetString(), text.GetLength()) : 0;
    }
}

int CTickListWnd::GetTextWidthUncached(CDC* pDC, int fontKind, const CString& text) {
    CTickModeData* data = GetHostModeData();
    if (!data) return 10;
    CFontRef* font = data->GetSmallerFont(fontKind);
    if (!font || text.IsEmpty()) return 0;
    return font->CalcTextSize(pDC, text).cx;
}

bool CTickListWnd::LastMeasureWidthsHold() const {
    // m_lastMeasure.widths == CurrentWidths(), compared in place: a valid
    // last measuring was made for the layout of the stamp (a new layout
    // renews the stamp, which forgets it), so past the columns both are 0.
    const int count = std::min(GetColumnCount(), static_cast<int>(m_colWidths.size()));
    return count <= 0 ||
           std::memcmp(m_lastMeasure.widths.data(), m_colWidths.data(), static_cast<size_t>(count) * sizeof(int)) == 0;
}

BOOL CTickListWnd::MeasureColumnWidths(BOOL titles, BOOL cells, int lo, int hi, const CString& markRoom) {
    return MeasureColumnWidthsOf(GetStockKey(), titles, cells, lo, hi, markRoom);
}

BOOL CTickListWnd::MeasureColumnWidthsOf(CStockKey* key, BOOL titles, BOOL cells, int lo, int hi,
                                         const CString& markRoom) {
    CTickModeData* data = GetSafeHwnd() ? GetHostModeData() : nullptr;
    if (!data) return FALSE;
    // Asking the record for the fonts themselves costs a lookup each, and a
    // new trade measures again: the stamp is compared field by field and
    // copied only when it changed.
    const unsigned generation = m_rows.GetGeneration();
    const int symbolType = key ? key->GetSymbolType() : 0;
    const int volumeRef = key ? key->GetField(kQuoteVolumeRef) : 0;
    const int unit = key ? key->GetField(kQuoteUnit) : 0;
    const WidthStamp& kept = m_widthStamp;
    if (kept.generation != generation || kept.layout != m_layout || kept.fontSize != data->GetFontSize() ||
        kept.symbolType != symbolType || kept.volumeRef != volumeRef || kept.unit != unit ||
        kept.textFace != data->GetTextFontFace() || kept.digitFace != data->GetDigitFontFace())
        RenewWidthStamp(data, generation, symbolType, volumeRef, unit);
    // A measuring of the same rows that left the widths as they are is not
    // made again.
    const bool keep = markRoom.IsEmpty() && key;
    if (keep && m_lastMeasure.valid && m_lastMeasure.titles == titles && m_lastMeasure.cells == cells &&
        m_lastMeasure.lo == lo && m_lastMeasure.hi == hi && LastMeasureWidthsHold())
        return FALSE;
    return MeasureWidthsAgain(titles, cells, lo, hi, markRoom, key);
}

std::array<int, CTickListWnd::kMaxColumns> CTickListWnd::CurrentWidths() const {
    const int count = GetColumnCount();
    std::array<int, kMaxColumns> now{};
    for (int i = 0; i < count && i < static_cast<int>(m_colWidths.size()); ++i) now[static_cast<size_t>(i)] = m_colWidths[static_cast<size_t>(i)];
    return now;
}

void CTickListWnd::RenewWidthStamp(CTickModeData* data, unsigned generation, int symbolType, int volumeRef, int unit) {
    ForgetMeasuredWidths();
    m_widthStamp.generation = generation;
    m_widthStamp.layout = m_layout;
    m_widthStamp.fontSize = data->GetFontSize();
    m_widthStamp.textFace = data->GetTextFontFace();
    m_widthStamp.digitFace = data->GetDigitFontFace();
    m_widthStamp.symbolType = symbolType;
    m_widthStamp.volumeRef = volumeRef;
    m_widthStamp.unit = unit;
}

BOOL CTickListWnd::MeasureWidthsAgain(BOOL titles, BOOL cells, int lo, int hi, const CString& markRoom, CStockKey* key) {
    // The kept measuring DC, made when a text is first measured (the
    // window's own DC if it cannot be made).
    std::optional<CClientDC> dc;
    auto measuringDC = [&]() -> CDC* {
        if (!m_measureDC) {
            auto made = std::make_unique<CDC>();
            if (made->CreateCompatibleDC(nullptr)) m_measureDC = std::move(made);
        }
        if (m_measureDC) return m_measureDC.get();
        if (!dc) dc.emplace(this);
        return &*dc;
    };
    const int count = GetColumnCount();
    const bool keep = markRoom.IsEmpty() && key;
    const auto currentWidths = [&] { return CurrentWidths(); };
    // One row's cell widths: the kept ones while the row still holds the
    // same entry, else measured (and kept when rows are kept), or measured
    // into scratch.
    auto rowWidths = [&](int r, std::array<int, kMaxColumns>& scratch) -> const std::array<int, kMaxColumns>& {
        if (keep && r < static_cast<int>(m_rowWidths.size())) {
            RowWidths& kept = m_rowWidths[static_cast<size_t>(r)];
            const int entry = m_rows.GetEntry(r);
            if (!kept.measured || kept.entry != entry) {
                MeasureRowCells(measuringDC(), r, markRoom, kept.widths);
                kept.entry = entry;
                kept.measured = true;
            }
            return kept.widths;
        }
        MeasureRowCells(measuringDC(), r, markRoom, scratch);
        return scratch;
    };
    // The rows the last measuring covered fit the widths it left, and the
    // widths only grow while the titles fit them too: when the rows shown
    // move on (new trades), only the rows not covered before can widen a
    // column.
    const bool titlesFit = !titles || (m_titleWidthsMeasured && [&] {
        for (int i = 0; i < count; ++i)
            if (m_colWidths[i] < m_titleWidths[static_cast<size_t>(i)]) return false;
        return true;
    }());
    if (keep && cells && lo >= 0 && hi >= lo && titlesFit && m_lastMeasure.valid && m_lastMeasure.cells &&
        m_lastMeasure.titles == titles && lo <= m_lastMeasure.hi + 1 && hi >= m_lastMeasure.lo - 1 &&
        m_lastMeasure.widths == currentWidths()) {
        GrowRowWidths();
        BOOL grown = FALSE;
        for (int r = lo; r <= hi; ++r) {
            if (r >= m_lastMeasure.lo && r <= m_lastMeasure.hi) {
                r = m_lastMeasure.hi;   // covered: on past them
                continue;
            }
            std::array<int, kMaxColumns> row{};
            const std::array<int, kMaxColumns>& widths = rowWidths(r, row);
            for (int i = 0; i < count; ++i)
                if (m_colWidths[i] < widths[static_cast<size_t>(i)]) {
                    m_colWidths[i] = widths[static_cast<size_t>(i)];
                    grown = TRUE;
                }
        }
        m_lastMeasure.lo = lo;
        m_lastMeasure.hi = hi;
        m_lastMeasure.widths = currentWidths();
        return grown;
    }
    std::array<int, kMaxColumns> titleWidths{};
    std::array<int, kMaxColumns> cellWidths{};
    BOOL titleChange = FALSE;
    BOOL cellChange = FALSE;
    BOOL titlesMade = FALSE;
    BOOL cellsMade = FALSE;
    if (titles) {
        if (!m_titleWidthsMeasured) {
            m_titleWidths.fill(0);
            for (int i = 0; i < count; ++i)
                m_titleWidths[static_cast<size_t>(i)] = GetTextWidth(measuringDC(), 0, GetColumnTitle(GetColumnCode(i)), FALSE);
            m_titleWidthsMeasured = true;
        }
        titleWidths = m_titleWidths;
        for (int i = 0; i < count; ++i)
            if (m_colWidths[i] < titleWidths[static_cast<size_t>(i)]) titleChange = TRUE;
        titlesMade = TRUE;
    }
    if (cells && key && lo >= 0 && hi >= lo) {
        // Rows with a mark beside the price (event ticks) can gain a mark
        // later: they are measured every time.
        if (keep) GrowRowWidths();
        std::array<int, kMaxColumns> row{};
        for (int r = lo; r <= hi; ++r) {
            const std::array<int, kMaxColumns>& widths = rowWidths(r, row);
            for (int i = 0; i < count; ++i)
                cellWidths[static_cast<size_t>(i)] = std::max(cellWidths[static_cast<size_t>(i)], widths[static_cast<size_t>(i)]);
        }
        for (int i = 0; i < count; ++i)
            if (m_colWidths[i] != cellWidths[static_cast<size_t>(i)]) cellChange = TRUE;
        cellsMade = TRUE;
    }
    BOOL set = FALSE;
    auto grow = [&](const std::array<int, kMaxColumns>& w) {
        for (int i = 0; i < count; ++i)
            if (m_colWidths[i] < w[static_cast<size_t>(i)]) {
                m_colWidths[i] = w[static_cast<size_t>(i)];
                set = TRUE;
            }
    };
    if (titlesMade && cellsMade && titleChange && cellChange) {
        for (int i = 0; i < count; ++i) {
            const int w = std::max(titleWidths[static_cast<size_t>(i)], cellWidths[static_cast<size_t>(i)]);
            if (m_colWidths[i] != w) set = TRUE;
            m_colWidths[i] = w;
        }
    } else if (titleChange) {
        grow(titleWidths);
    } else if (cellChange) {
        grow(cellWidths);
    }
    m_lastMeasure.valid = keep;
    m_lastMeasure.titles = titles;
    m_lastMeasure.cells = cells;
    m_lastMeasure.lo = lo;
    m_lastMeasure.hi = hi;
    m_lastMeasure.widths = currentWidths();
    return set;
}

int CTickListWnd::GetColumnGap(int width) const {
    const int count = GetColumnCount();
    if (count < 2) return 0;
    int sum = 0;
    for (int i = 0; i < count; ++i) sum += m_colWidths[i];
    return std::clamp((width - sum) / (count - 1), 10, 70);
}

void CTickListWnd::GetColumnBlock(const CRect& area, int& left, int& gap) {
    gap = GetColumnGap(area.Width());
    const int count = GetColumnCount();
    int total = 0;
    for (int i = 0; i < count; ++i) total += m_colWidths[i];
    total += gap * std::max(count - 1, 0);
    left = area.left;
    if (total < area.Width()) left += (area.Width() - total) / 2;
}

// ---- cells ----

BOOL CTickListWnd::FitCellText(CDC* pDC, CFontRef* font, CString& text, const CRect& rect, BOOL digits) {
    if (!pDC || !font || text.IsEmpty()) return FALSE;
    const int width = font->CalcTextSizeCached(pDC, text).cx;
    if (width <= rect.Width()) return TRUE;
    // A number keeps its leading digits: its decimals go first, then it is
    // shown in thousands or millions.
    if (digits && FitNumberText(pDC, font, &text, rect.Width()) &&
        font->CalcTextSizeCached(pDC, text).cx <= rect.Width())
        return TRUE;
    const int sample = font->CalcTextSizeCached(pDC, digits ? CString("9...") : CString("國...")).cx;
    if (rect.Width() < std::min(width, sample)) {
        text = CStrUtil::LoadResourceString(kStrTooNarrow);
        return FALSE;
    }
    return TRUE;
}

void CTickListWnd::DrawCellBox(CDC* pDC, CFontRef* font, const CRect& cell, CString text, int textEntry,
                               int backEntry, BOOL digits) {
    if (!pDC || !font || cell.IsRectEmpty()) return;
    pDC->FillSolidRect(&cell, SchemeColor(backEntry));
    FitCellText(pDC, font, text, cell, digits);
    const COLORREF oldText = pDC->SetTextColor(SchemeColor(textEntry));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* oldFont = pDC->SelectObject(font->GetFont());
    CRect r = cell;
    pDC->DrawText(text, &r, kDrawFlags);
    pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldText);
}

void CTickListWnd::PriceColours(int value, int& textEntry, int& backEntry) {
    CStockKey* key = GetStockKey();
    textEntry = 27;
    backEntry = 20;
    if (!key) return;
    if (value == key->GetField(kQuoteLimitUp)) {
        backEntry = 31;
        textEntry = 347;
        return;
    }
    if (value == key->GetField(kQuoteLimitDown)) {
        backEntry = 33;
        textEntry = 348;
        return;
    }
    const int ref = key->GetField(kQuoteRef);
    if (Missing(ref)) return;
    textEntry = value > ref ? 28 : value < ref ? 29 : 27;
}

void CTickListWnd::DrawTimeCell(CDC* pDC, CFontRef* digit, const CRect& cell, int row) {
    CString t;
    GetTickText(row, 47, t, 0);
    DrawCellBox(pDC, digit, cell, t, 27, 20, TRUE);
}

void CTickListWnd::DrawTextCell(CDC* pDC, CFontRef* text, const CRect& cell, int row) {
    CString t;
    GetTickText(row, 99, t, 0);
    DrawCellBox(pDC, text, cell, t, 27, 20, FALSE);
}

void CTickListWnd::DrawPriceCellOf(CDC* pDC, CFontRef* digit, const CRect& cell, int row, int code) {
    CString text;
    const int value = GetTickText(row, code, text, 0);
    int textEntry = 27;
    int backEntry = 20;
    if (Missing(value))
        text = CStrUtil::LoadResourceString(kStrNoPrice);
    else if (value == kMarketPrice)
        text = CStrUtil::LoadResourceString(kStrMarketPrice);
    else
        PriceColours(value, textEntry, backEntry);
    DrawCellBox(pDC, digit, cell, text, textEntry, backEntry, TRUE);
}

void CTickListWnd::DrawDealPriceCellOf(CDC* pDC, CFontRef* digit, const CRect& cell, int row, int markWidth) {
    int value = 0;
    CString mark;
    CString text = GetDealPriceText(row, value, mark);
    int textEntry = 27;
    int backEntry = 20;
    if (Missing(value))
        text = CStrUtil::LoadResourceString(kStrNoPrice);
    else
        PriceColours(value, textEntry, backEntry);
    if (mark.IsEmpty()) {
        DrawCellBox(pDC, digit, cell, text, textEntry, backEntry, TRUE);
        return;
    }
    CString joined = text + " " + mark;
    if (!FitCellText(pDC, digit, joined, cell, TRUE)) {
        DrawCellBox(pDC, digit, cell, joined, 27, 20, TRUE);
        return;
    }
    CRect price = cell;
    price.right -= std::min(markWidth, cell.Width());
    CRect markRect = cell;
    markRect.left = price.right;
    DrawCellBox(pDC, digit, price, text, textEntry, backEntry, TRUE);
    DrawCellBox(pDC, digit, markRect, mark, 21, 20, FALSE);
}

void CTickListWnd::DrawVolumeCellOf(CDC* pDC, CFontRef* digit, const CRect& cell, int row, int code,
                                    int symbolType) {
    const CString text = FormatVolume(code, row);
    int textEntry = 27;
    if (ComparesByPrice(symbolType)) {
        // Against the trade shown before this one (the first with itself).
        const int previous = row > 0 ? row - 1 : row;
        const int now = GetTickValue(row, 48);
        const int before = GetTickValue(previous, 48);
        textEntry = now > before ? 28 : now < before ? 29 : 27;
    } else {
        CString side;
        GetTickText(row, 53, side, 0);
        const int value = GetTickValue(row, 53);
        if (value == '1' || side == "1") textEntry = 29;
        else if (value == '2' || side == "2") textEntry = 28;
    }
    DrawCellBox(pDC, digit, cell, text, textEntry, 20, TRUE);
}

void CTickListWnd::DrawTotalVolumeCell(CDC* pDC, CFontRef* digit, const CRect& cell, int row) {
    DrawCellBox(pDC, digit, cell, FormatVolume(52, row), 27, 20, TRUE);
}

// ------------------------------------------------------------------ scrolling

BEGIN_MESSAGE_MAP(CTickListWnd, CTickChildWnd)
    ON_WM_VSCROLL()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CTickListWnd::ScrollToPosition(int) {}

void CTickListWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    if (!m_scroll || !m_scroll->GetSafeHwnd()) return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    if (!m_scroll->GetScrollInfo(&info)) return;
    const int page = static_cast<int>(info.nPage);
    int next = info.nPos;
    switch (code) {
    case SB_LINEUP: next -= 1; break;
    case SB_LINEDOWN: next += 1; break;
    case SB_PAGEUP: next -= std::max(page - 1, 1); break;
    case SB_PAGEDOWN: next += std::max(page - 1, 1); break;
    case SB_THUMBTRACK: case SB_THUMBPOSITION: next = static_cast<int>(pos); break;
    default: return;
    }
    ScrollToPosition(next);
}

void CTickListWnd::OnKeyDown(UINT key, UINT, UINT) {
    UINT code = 0;
    switch (key) {
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_UP: code = SB_LINEUP; break;
    case VK_DOWN: code = SB_LINEDOWN; break;
    default: return;
    }
    SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(m_scroll ? m_scroll->GetSafeHwnd() : nullptr));
}
