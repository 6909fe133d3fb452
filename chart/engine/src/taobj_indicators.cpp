// CTAObj: its indicators (made by the classes registered by id, see
// taindregistry.h), the chart settings, the server-computed series and the
// computation of the indicators.
#include "chart/taobj.h"

#include "chart/tadate.h"
#include "chart/taindicator.h"
#include "chart/taindregistry.h"
#include "common/stock/quotecheck.h"
#include "common/stock/stockmgr.h"
#include "qvlog/qvlog.h"
#include "qvstock/stockkey.h"
#include "tafreq.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

// Turns chart settings into indicator objects, fetches and aligns the server series some of them
// read, then computes the indicators and lays out their titles. ApplyChartSettings rebuilds both
// indicator lists through CreateIndicator, which yields null for an id without a registered maker.
// LoadTAData stores a series with one record per price slot, and the Update methods later find it
// by type and parameter text. Prices and server records pass through the same buffer, m_kData, so
// each fill replaces the other's contents. Settings must therefore be applied, and the series
// loaded, before a calculation can produce values.
std::shared_ptr<CTAIndicator> CTAObj::CreateIndicator(int id, int symbolType, int p1, int p2, int p3, int p4,
                                                      const CString& text, const std::vector<int>& lineFlags) {
    const TAIndicatorMaker make = FindTAIndicatorMaker(id);
    if (!make) return nullptr;
    TAIndicatorParam param(id, symbolType, text, {p1, p2, p3, p4}, lineFlags);
    return make(param, this);
}

// The slots hold indexes into m_subIndicators, so they have to go together with it; a slot left
// behind would point past the end of the emptied list.
void CTAObj::ClearIndicators() {
    m_mainIndicators.clear();
    m_subIndicators.clear();
    m_subSlots.clear();
}

void CTAObj::ClearIndicatorValues() {
    for (auto& i : m_mainIndicators) i->ClearValues();
    for (auto& i : m_subIndicators) i->ClearValues();
}

// A null is dropped without a trace, as nothing addresses an overlay by its place in the settings.
// Sub charts differ: there the gap is recorded.
void CTAObj::AddMainIndicator(std::shared_ptr<CTAIndicator> ind) {
    if (ind) m_mainIndicators.push_back(std::move(ind));
}

// A sub chart whose indicator could not be made still takes a slot, marked -1, so that the charts
// after it keep their numbers. With the second of three unmade, the slots read 0, -1, 1 and chart
// 3 still finds indicator 1.
void CTAObj::AddSubIndicator(std::shared_ptr<CTAIndicator> ind) {
    if (!ind) {
        m_subSlots.push_back(-1);
        return;
    }
    m_subSlots.push_back(static_cast<int>(m_subIndicators.size()));
    m_subIndicators.push_back(std::move(ind));
}

// Sub charts count from 1, as 0 stands for the main chart. The pointer is borrowed from the shared
// list and must not be kept across ClearIndicators. Null means either a number out of range or a
// chart without an indicator.
CTAIndicator* CTAObj::GetSubChartIndicator(int chartIndex) const {
    if (chartIndex < 1 || chartIndex > static_cast<int>(m_subSlots.size())) return nullptr;
    const int k = m_subSlots[static_cast<size_t>(chartIndex - 1)];
    return k < 0 ? nullptr : m_subIndicators[static_cast<size_t>(k)].get();
}

int CTAObj::GetMaxIndicatorPeriod() const {
    int best = 0;
    for (const auto& i : m_mainIndicators) best = std::max(best, i->GetPeriod());
    for (const auto& i : m_subIndicators) best = std::max(best, i->GetPeriod());
    return best;
}

int CTAObj::GetMaxShiftBars() const {
    int best = 0;
    for (const auto& i : m_mainIndicators) best = std::max(best, i->GetShiftBars());
    for (const auto& i : m_subIndicators) best = std::max(best, i->GetShiftBars());
    return best;
}

int CTAObj::GetMaxForwardBars(int slotCount, int rightMargin) const {
    int best = 0;
    for (const auto& i : m_mainIndicators) best = std::max(best, i->GetForwardBars());
    for (const auto& i : m_subIndicators) best = std::max(best, i->GetForwardBars());
    // The forward bars are capped so that at least one slot remains beside the right margin: with
    // 100 slots and a margin of 5 the most is 94. The outer max keeps a very narrow chart from
    // giving a negative count.
    return std::max(std::min(best, slotCount - rightMargin - 1), 0);
}

bool CTAObj::IsLastValueChanged(int chartIndex) {
    if (chartIndex == 0) {
        if (m_settings.main.type == 5) return false;
        bool any = false;
        // The call stands to the left of the or, so each indicator is asked even after one has
        // reported a change. With the operands swapped, the loop would stop asking at the first
        // change.
        for (auto& i : m_mainIndicators) any = i->IsLastValueChanged() != 0 || any;
        return any;
    }
    CTAIndicator* ind = GetSubChartIndicator(chartIndex);
    return ind && ind->IsLastValueChanged() != 0;
}

namespace {

// Shared by all CTAObj objects of the process. While it is null, the built-in defaults of
// ApplyChartSettings stand unaltered.
TADefaultChartFiller g_defaultChartFiller = nullptr;

} // namespace

// Takes effect at the next ApplyChartSettings without own settings; charts already built are not
// touched.
void SetTADefaultChartFiller(TADefaultChartFiller filler) { g_defaultChartFiller = filler; }

// Rebuilds from nothing, so the new indicators carry no values until a calculation has run. It
// returns TRUE even if some indicators could not be made.
BOOL CTAObj::ApplyChartSettings(CStockKey* key) {
    ClearIndicators();
    if (!m_hasSettings) {
        // The default chart: moving averages 0-2 and the volume, with the
        // periods of the frequency.
        m_settings = KChartSettings{};
        m_settings.main.maShown[3] = m_settings.main.maShown[4] = m_settings.main.maShown[5] = false;
        m_settings.subs.assign(1, KChartSubChart{});
        m_settings.subs[0].shown = true;
        m_settings.subs[0].indicatorId = 2001;
        // The filler runs last and may overwrite what was set above, the shown averages and the
        // volume sub chart included.
        if (g_defaultChartFiller) g_defaultChartFiller(GetFrequency(key), &m_settings.main, &m_settings.subs[0]);
    }
    // A main chart of type 5 shows no price and no overlays.
    if (m_settings.main.type != 5) SetMainIndicators(key, &m_settings.main);
    // Counts the shown sub charts, not the entries: hidden ones use up neither one of the six
    // places nor a chart number. An entry whose indicator cannot be made does count, matching the
    // -1 slot it receives.
    int made = 0;
    for (const KChartSubChart& s : m_settings.subs) {
        if (!s.shown || made >= 6) continue;
        AddSubIndicator(key, &s);
        ++made;
    }
    return TRUE;
}

// Appends to the present overlays without clearing them, so a second call without ClearIndicators
// would double them. The order of the calls below is also the order in which LayoutMainTitles
// places the titles.
BOOL CTAObj::SetMainIndicators(CStockKey* key, const KChartMainSettings* settings) {
    // Without a symbol (settings checked on their own) the overlays are
    // made for symbol type 0.
    if (!settings) return FALSE;
    const KChartMainSettings& m = *settings;
    const int symbolType = key ? key->GetSymbolType() : 0;
    const std::vector<int> zeros(4, 0);
    for (int i = 0; i < 8; ++i) {
        // An average without a period draws nothing.
        if (!m.maShown[i] || m.maPeriod[i] <= 0) continue;
        // The eight averages take the ids 3001 to 3008 by their index, so average 2 becomes id
        // 3003. The title layout relies on this range to tell averages from the other overlays.
        AddMainIndicator(CreateIndicator(3001 + i, symbolType, m.maPeriod[i], m.maCalcType[i], m.maBasis[i], 0, "",
                                         zeros));
    }
    if (m.alligator) AddMainIndicator(CreateIndicator(3009, symbolType, 0, 0, 0, 0, "", zeros));
    if (m.maChannel)
        AddMainIndicator(CreateIndicator(3010, symbolType, m.maChannelValue[0], m.maChannelValue[1],
                                         m.maChannelValue[2], m.maChannelValue[3], "", zeros));
    if (m.bBand)
        AddMainIndicator(CreateIndicator(3011, symbolType, m.bBandValue[0], m.bBandValue[1], m.bBandValue[2],
                                         m.bBandValue[3], "", zeros));
    if (m.sar) AddMainIndicator(CreateIndicator(3012, symbolType, m.sarValue[0], m.sarValue[1], m.sarValue[2], 0, "", zeros));
    if (m.cdp) AddMainIndicator(CreateIndicator(3013, symbolType, 0, 0, 0, 0, "", zeros));
    if (m.ikh) AddMainIndicator(CreateIndicator(3014, symbolType, m.ikhValue[0], m.ikhValue[1], m.ikhValue[2], 0, "", zeros));
    if (m.pvhAccum) AddMainIndicator(CreateIndicator(3015, symbolType, m.pvhValue[0], m.pvhValue[1], 0, 0, "", zeros));
    if (m.zigZag)
        AddMainIndicator(CreateIndicator(3016, symbolType, m.zigZagValue[0], m.zigZagValue[1], m.zigZagValue[2], 0, "",
                                         zeros));
    if (m.ctrlCost) AddMainIndicator(CreateIndicator(3017, symbolType, 0, 0, 0, 0, "", zeros));
    return TRUE;
}

// TRUE does not mean that an indicator exists: a hidden chart adds nothing at all, and an unknown
// id adds only an empty slot.
BOOL CTAObj::AddSubIndicator(CStockKey* key, const KChartSubChart* sub) {
    if (!sub) return FALSE;
    if (!sub->shown) return TRUE;
    std::vector<int> flags(4);
    // Any non-zero setting becomes 1, so the indicator receives plain 0 or 1 flags.
    for (int i = 0; i < 4; ++i) flags[static_cast<size_t>(i)] = sub->lineFlags[i] ? 1 : 0;
    AddSubIndicator(CreateIndicator(sub->indicatorId, key ? key->GetSymbolType() : 0, sub->params[0], sub->params[1],
                                    sub->params[2], sub->params[3], GetSubChartParamText(sub, key), flags));
    return TRUE;
}

// The text is part of a series' identity, together with its type. Indicator creation and the
// subscriptions both take it from here, so a change in its form must reach them and the text
// handed to LoadTAData alike, or FindSeries will not match.
CString CTAObj::GetSubChartParamText(const KChartSubChart* sub, CStockKey* key) {
    if (!sub) return CString();
    const int id = sub->indicatorId;
    if (id == 37) {
        // The compared symbol and its kind in the symbol table (a text that
        // already carries a kind after a comma is looked up by its symbol).
        const int comma = sub->paramText.Find(',');
        // Cutting at the comma makes a repeated pass harmless: "ABC,3" is looked up as "ABC" and
        // gets its kind appended afresh, never "ABC,3,3".
        const CString symbol = comma >= 0 ? sub->paramText.Left(comma) : sub->paramText;
        int kind = 0;
        if (symbol.IsEmpty()) return CString();
        // Without the stock manager (no symbol table) the text stands as given.
        if (!g_pStockMgr) return sub->paramText;
        // A symbol that is not found gives an empty text, the same result as no symbol at all.
        if (!g_pStockMgr->LookUpSymbolGetInt(110, symbol.GetString(), "", &kind)) return CString();
        char buf[128];
        std::snprintf(buf, sizeof buf, "%s,%d", symbol.GetString(), kind);
        return CString(buf);
    }
    if (id == 38 || id == 39 || id == 40 || id == 46) return sub->paramText;
    if ((id >= 215 && id <= 217) || (id >= 219 && id <= 236)) {
        // The institutions' positions are those of the symbol's commodity.
        CString text;
        if (key) key->GetFieldString(184, text);
        return text;
    }
    return CString();
}

// ---- server-computed series -------------------------------------------------------------------

int CTAObj::GetTADataType(int id) {
    // Several ids may share a type, and with the same text they then share one stored series: ids
    // 1 to 4 all read type 1. Type 0 means that the id has no server series; the calculation looks
    // such ids up without a text.
    switch (id) {
    case 1: case 2: case 3: case 4: return 1;
    case 5: case 41: return 2;
    case 6: case 42: return 3;
    case 7: case 43: return 4;
    case 8: return 5;
    case 9: return 6;
    case 10: return 7;
    case 11: return 8;
    case 12: return 9;
    case 13: return 10;
    case 14: case 15: return 11;
    case 16: return 12;
    case 17: case 18: return 13;
    case 19: case 54: return 14;
    case 20: return 15;
    case 21: return 16;
    case 22: case 23: case 24: case 25: case 101: case 102: case 105: case 107: return 17;
    case 26: return 18;
    case 27: case 2008: return 19;
    case 28: return 20;
    case 29: case 30: return 21;
    case 31: case 237: return 22;
    case 32: case 214: return 23;
    case 33: return 24;
    case 34: case 35: return 25;
    case 36: return 26;
    case 37: return 27;
    case 38: return 41;
    case 39: return 57;
    case 40: return 58;
    case 2007: return 59;
    case 103: case 106: return 60;
    case 44: return 61;
    case 45: return 62;
    case 46: return 63;
    case 215: case 225: case 226: case 229: case 230: case 233: case 235: return 64;
    case 216: return 65;
    case 217: return 66;
    case 3017: return 74;
    case 218: return 75;
    case 219: return 76;
    case 222: return 77;
    case 227: case 228: case 231: case 232: case 234: case 236: return 78;
    case 220: return 79;
    case 223: return 80;
    case 221: return 81;
    case 224: return 82;
    default: break;
    }
    // Two runs of ids map by offset: 205 becomes 28 + 4 = 32, and 50 becomes 67 + 3 = 70. They are
    // reached only by ids the switch did not handle, so a case added above takes precedence.
    if (id >= 201 && id <= 213) return 28 + (id - 201);
    if (id >= 47 && id <= 53) return 67 + (id - 47);
    return 0;
}

// The kind is one more than the number of values in a record: kind 5 carries four, kind 2 a single
// one. It is the stored kind, which LoadTAData forms as the server's kind plus one. Ids computed
// from prices, such as 2001 or 3001, give 0.
int CTAObj::GetTARecordKind(int id) {
    auto in = [id](std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    if ((id >= 1 && id <= 4) || in({12, 37, 103, 106, 215}) || (id >= 225 && id <= 236)) return 5;
    if ((id >= 5 && id <= 10) || in({19, 41, 42, 43, 47, 52, 53, 54})) return 4;
    if (in({11, 20, 29, 30, 34, 35, 36, 45, 101, 102, 105, 107, 216, 217, 2008}) || (id >= 14 && id <= 18) ||
        (id >= 22 && id <= 27) || (id >= 48 && id <= 51) || (id >= 219 && id <= 224))
        return 3;
    if (in({13, 21, 28, 31, 32, 33, 38, 39, 40, 44, 46, 218, 2007, 3017}) || (id >= 201 && id <= 214)) return 2;
    return 0;
}

// Asked both before loading and before computing, so a refused id gets neither data nor values. As
// a null key is refused too, UpdateSubChartIndicators without a key computes nothing, yet still
// returns TRUE.
bool CTAObj::IsTADataAllowed(CStockKey* key, int id) const {
    if (!key) return false;
    if (id == 3 && (key->GetExchID() == 8 || key->GetExchID() == 9)) return false;
    return true;
}

// Tells whether record date b is not yet past the period of bar date a; earlier dates pass as
// well, so this alone is no proof of a match. FindTARecord uses it to decide whether going on is
// worthwhile. By month, bar 20240110 accepts record 20240131, since both give 202401 when divided
// by 100.
bool CTAObj::IsInBarPeriod(CStockKey* key, int a, int b) const {
    int f = GetFrequency(key);
    if (tafreq::IsDAdjustD(f)) return a >= b;
    if (tafreq::IsWAdjustW(f)) return b <= a || b - a <= 6;
    if (tafreq::IsMAdjustM(f)) return a >= b || a / 100 == b / 100;
    if (tafreq::IsQHY(f)) return a >= b;
    return false;
}

// Moves the requested end date from the last visible day to a later point of its period for the
// codes handled here. An invalid date and the other frequencies pass through unchanged.
int CTAObj::GetPeriodEndDate(int f, int date) {
    if (!tadate::IsValid(date)) return date;
    if (f == 9 || f == 12) return tadate::AddDays(date, 6 - tadate::Weekday(date));
    if (f == 10 || f == 13) {
        // The first of a month plus 31 days falls in the next month whatever the month's length.
        // Stepping back by weekday + 1 then gives the nearest day numbered 6 before it.
        int d = tadate::AddDays(date / 100 * 100 + 1, 31);
        return tadate::AddDays(d, -(tadate::Weekday(d) + 1));
    }
    return date;
}

// TRUE also covers a type that is unsupported or not allowed, where nothing is loaded, so callers
// cannot take it as proof that a series exists. FALSE means a missing key, missing price series or
// unusable records.
BOOL CTAObj::LoadTAData(CStockKey* key, int id, const char* text) {
    if (!key) return FALSE;
    int f = GetFrequency(key);
    // The adjusted frequencies are requested under the code of their unadjusted counterpart, three
    // lower, so that 12 is asked for as 9.
    if (tafreq::IsAdjustDWM(f)) f -= 3;
    const int t = GetTADataType(id);
    int kind = 0;
    if (!key->IsTADataTypeSupported(t, f, &kind) || !IsTADataAllowed(key, id)) return TRUE;
    auto price = GetPriceSeries();
    if (!price) return FALSE;
    // The price series sets the length: the request asks for this many records and the stored
    // series gets exactly as many slots, which lets one bar index serve both.
    const int s = price->GetRecordCount();
    int index = -1;
    // The old series goes before the request is made. If the load then fails, none is left for
    // this type and text, and the calculation skips the indicators that need it.
    if (FindSeries(t, text ? text : "", &index)) RemoveSeries(key, index);
    void* raw = nullptr;
    int m = key->GetNewTAData(t, f, text ? text : "", GetPeriodEndDate(f, m_lastVisibleDate), s, &raw, &kind, TRUE);
    std::unique_ptr<char[]> records(static_cast<char*>(raw));
    // Server kinds 1-4 (one to four values) only.
    if (kind < 1 || kind > 4) return FALSE;
    std::vector<char> aligned;
    AlignTAData(key, records.get(), m, kind, &aligned);
    // An empty buffer is a failure only when there are slots to fill; with no price records it is
    // the correct result.
    if (aligned.empty() && s > 0) return FALSE;
    // Server kind 3 is stored as kind 4, the numbering GetTARecordKind uses. The window values are
    // copied from the price series so that both show the same stretch of bars.
    AddSeries(key, id, text, aligned.data(), s, kind + 1, price->GetSlots(), price->GetShown(), price->GetLead(),
              price->GetFuture(), price->GetAfter());
    return TRUE;
}

namespace {

// The date is the first int of a record. It is copied out bytewise, as the buffer is only known as
// characters and need not be aligned for an int.
int RecordDate(const char* records, int i, int size) {
    int c;
    std::memcpy(&c, records + static_cast<size_t>(i) * static_cast<size_t>(size), sizeof c);
    return c;
}

} // namespace

// Finds the record of bar date a, searching onward from *position, and returns its index or -1.
// The dated records must ascend, and the bars must be asked in ascending order, since records
// before the position are not looked at again. On return *position tells where the next search may
// begin.
int CTAObj::FindTARecord(CStockKey* key, int a, const void* records, int m, int size, int* position) const {
    if (!records || !position || m <= 0 || size < static_cast<int>(sizeof(int))) return -1;
    const char* in = static_cast<const char*>(records);
    const int f = GetFrequency(key);
    // A record belongs to the bar when both fall in one period of the
    // frequency; quarters, half years and years by their calendar blocks.
    auto same = [&](int c) {
        if (!tadate::IsValid(c) || !tadate::IsValid(a)) return false;
        if (tafreq::IsQHY(f)) {
            // Zero-based months are divided into blocks: for quarters May gives (5 - 1) / 3 = 1
            // and June (6 - 1) / 3 = 1, so they match, while July gives 2.
            const int months = f == 14 ? 3 : f == 15 ? 6 : 12;
            return c / 10000 == a / 10000 && (c / 100 % 100 - 1) / months == (a / 100 % 100 - 1) / months;
        }
        return IsSamePeriod(key, c, a, FALSE) != 0;
    };
    int p = std::clamp(*position, 0, m);
    // Undated records are passed over, so that the bar after one still
    // finds its own.
    while (p < m && RecordDate(in, p, size) <= 0) ++p;
    if (p >= m) {
        *position = m;
        return -1;
    }
    const int start = p;
    int c = RecordDate(in, p, size);
    bool d = IsInBarPeriod(key, a, c);
    // A few steps one by one ...
    const int limit = std::min(start + 5, m - 1);
    // Neighbouring bars mostly find their record at once, which makes a short walk cheaper than
    // halving. Starting at 10 of 100 records, 10 to 14 are tested here and the halving begins at
    // 15. The last record is left to the halving, so p never runs past the end.
    while (d && p < limit) {
        if (c > 0 && same(c)) {
            *position = p;
            return p;
        }
        ++p;
        c = RecordDate(in, p, size);
        if (c > 0) d = IsInBarPeriod(key, a, c);
    }
    if (!d) {
        // The record lies after the bar's period: the next bar starts one back.
        *position = std::max(p - 1, 0);
        return -1;
    }
    // ... then by halving the records not yet looked at.
    int lo = p, hi = m - 1;
    // When the range closes without a match, hi stands at the last record not ruled out as too
    // late, and the next bar resumes there.
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        // An undated record cannot steer the halving, so the nearest dated one to its right,
        // within the range, decides instead.
        int k = mid;
        while (k < hi && RecordDate(in, k, size) <= 0) ++k;
        const int ck = RecordDate(in, k, size);
        // Everything from mid to hi is undated, so only the left part can still hold the record.
        if (ck <= 0) {
            hi = mid - 1;
            continue;
        }
        if (same(ck)) {
            *position = k;
            return k;
        }
        // Dated before the bar (not of its period): the bar's record lies
        // after it. (A record a few days after a week bar's date counts as
        // the bar's period in the steps above; here it would hide the record
        // of the bar's week before it.)
        if (ck <= a) lo = k + 1;
        else hi = mid - 1;
    }
    *position = std::max(hi, 0);
    return -1;
}

// Spreads m server records over the price slots, so that slot i holds the record of bar i. Slots
// without a record stay zero, date included. The result is the index of the first record used; 0
// can also mean that none matched.
int CTAObj::AlignTAData(CStockKey* key, const void* records, int m, int kind, std::vector<char>* out) {
    if (!out) return 0;
    out->clear();
    auto price = GetPriceSeries();
    if (kind < 1 || kind > 4 || !price) return 0;
    const int s = price->GetRecordCount();
    // Eight bytes of head, with the date in front, then one double per value: kind 2 makes 24
    // bytes, so 300 slots take 7200.
    const int size = 8 + 8 * kind;
    out->assign(static_cast<size_t>(s) * static_cast<size_t>(size), 0);
    if (!records) m = 0;
    const char* in = static_cast<const char*>(records);
    // One walk over the bars, the search position kept from bar to bar.
    const QVHistData* bars = price->GetBars();
    int pos = 0, firstMatch = -1;
    // Loaded bars only: the blank slots after them carry dates but no bar.
    const int loaded = std::min(price->GetDataCount(), s);
    for (int i = 0; i < loaded && pos < m; ++i) {
        const int a = bars[i].tradeDate;
        // A bar without a date is skipped before the search, leaving pos where it was for the next
        // bar.
        if (!IsValidPositive(a)) continue;
        const int c = FindTARecord(key, a, in, m, size, &pos);
        if (c < 0) continue;
        std::memcpy(out->data() + static_cast<size_t>(i) * size, in + static_cast<size_t>(c) * size,
                    static_cast<size_t>(size));
        if (firstMatch < 0) firstMatch = c;
        // A used record is not offered again, so it appears under one bar at most, even if two
        // bars fall in the same period.
        pos = c + 1;
    }
    return std::max(firstMatch, 0);
}

// ---- computation -------------------------------------------------------------------------------

void CTAObj::FillKDataFromHist() {
    // Only the bars from the first slot written since the last fill: a
    // trade on the live bar writes the last slots alone.
    size_t from = std::min(m_kStaleFrom, m_histCache.size());
    // A changed size makes the earlier contents unreliable, for instance after a server series of
    // another length used the buffer, so everything is copied again.
    if (m_kData.size() != m_histCache.size()) {
        m_kData.resize(m_histCache.size());
        from = 0;
    }
    for (size_t i = from; i < m_histCache.size(); ++i) {
        const QVHistData& h = m_histCache[i];
        TAKData& k = m_kData[i];
        k.date = h.tradeDate;
        k.time = h.time;
        k.open = h.open;
        k.high = h.high;
        k.low = h.low;
        k.close = h.close;
        k.volume = h.volume;
    }
    m_kColumns.Update(m_kData, from);
    // Marks the whole buffer as current. Code that writes to m_histCache has to lower this mark to
    // the first slot it changed, or the next fill will miss the change.
    m_kStaleFrom = m_histCache.size();
}

BOOL CTAObj::FillKDataFromTA(const CTADataSeries& series) {
    const int n = series.GetRecordCount();
    const int kind = series.GetKind();
    if (n <= 0 || kind < 2 || kind > 5) return FALSE;
    // Server records carry values, not the bars' prices.
    m_kColumns.Clear();
    // The buffer no longer holds prices, so the next FillKDataFromHist must copy from the first
    // bar.
    m_kStaleFrom = 0;
    if (static_cast<int>(m_kData.size()) != n) m_kData.resize(static_cast<size_t>(n));
    const char* base = static_cast<const char*>(series.GetRecords());
    const int size = CTADataSeries::RecordSize(kind);
    for (int i = 0; i < n; ++i) {
        const char* r = base + static_cast<size_t>(i) * size;
        TAKData& k = m_kData[static_cast<size_t>(i)];
        std::memcpy(&k.date, r, sizeof k.date);
        k.time = 0;   // a server record is dated by its day alone
        // All four extras are written, unused ones as 0, so no value of a previously loaded series
        // survives. For kind 3, values 0 and 1 are read and extras 2 and 3 cleared.
        for (int v = 0; v < 4; ++v) {
            double x = 0.0;
            if (v < kind - 1) std::memcpy(&x, r + 8 + 8 * v, sizeof x);
            k.SetExtra(x, static_cast<unsigned>(v));
        }
    }
    return TRUE;
}

namespace {

// Full or incremental computation of one indicator over `count` bars.
// *incremental tells whether the incremental computation ran (it does when
// the points before the new bars still stand).
BOOL Compute(CTAIndicator& ind, CStockKey* key, const std::vector<TAKData>& bars, int count, int to, int kind,
             int newBars, bool* incremental) {
    ind.SetBarCount(count);
    *incremental = false;
    if (key) ind.SetSymbolAttr(key);
    // The recomputation starts one bar before the new ones, as the formerly last bar may have
    // changed since: 100 bars with 2 new ones start at index 97. A negative newBars asks for the
    // full computation, which also follows when the values cannot be aligned.
    if (newBars >= 0 && ind.AlignValues(&bars, std::max(count - newBars - 1, 0), count)) {
        *incremental = true;
        return ind.CalculateEx(key, &bars, count, to, newBars, kind);
    }
    ind.ClearValues();
    if (!ind.AlignValues(&bars, 0, count)) return FALSE;
    return ind.Calculate(key, &bars, count, to, kind);
}

} // namespace

// Passing -1 as the number of new bars forces the full computation of each overlay.
BOOL CTAObj::CalcMainChartIndicators(CStockKey* key, int from, int to) {
    return UpdateMainChartIndicators(key, from, to, -1);
}

// The parameter from serves only to reject an empty range; where computing starts follows from
// newBars. The first overlay that fails ends the run, leaving the later ones with their former
// values.
BOOL CTAObj::UpdateMainChartIndicators(CStockKey* key, int from, int to, int newBars) {
    auto price = GetPriceSeries();
    if (to < from || m_totalBars == 0 || !price || price->GetDataCount() == 0) return FALSE;
    bool filled = false;
    for (auto& ind : m_mainIndicators) {
        if (!ind) continue;
        const int kind = GetTARecordKind(ind->GetId());
        int count;
        if (ind->GetId() == 3017) {
            auto s = FindSeries(GetTADataType(3017), ind->GetParamText(), nullptr);
            // An overlay whose series has not arrived is passed over without failing the others.
            if (!s || s->GetDataCount() == 0) continue;
            FillKDataFromTA(*s);
            // The server records have just replaced the prices in m_kData, so the next price-based
            // overlay has to fill it again.
            filled = false;
            count = s->GetDataCount();
        } else {
            if (!filled) FillKDataFromHist();
            filled = true;
            count = price->GetDataCount();
        }
        bool incremental = false;
        if (!Compute(*ind, key, m_kData, count, to, kind, newBars, &incremental)) return FALSE;
    }
    return TRUE;
}

BOOL CTAObj::CalcSubChartIndicators(CStockKey* key, int from, int to) {
    return UpdateSubChartIndicators(key, from, to, -1);
}

// Unlike the main chart, each indicator brings its own series and count. One without data is
// skipped and does not make the result FALSE; a failed computation does, and ends the loop.
BOOL CTAObj::UpdateSubChartIndicators(CStockKey* key, int from, int to, int newBars) {
    if (to < from || m_totalBars == 0) return FALSE;
    // For this kind of symbol only the volume, id 2001, is computed; its other sub charts are
    // skipped.
    const bool onlyVolume = key && key->GetSymbolType() == 6 && key->GetSubType() == 1;
    int position = 0;
    for (auto& ind : m_subIndicators) {
        const int pos = position++;
        // Each turn is timed from its start when slow steps are logged.
        const auto start = std::chrono::steady_clock::now();
        if (!ind) continue;
        const int id = ind->GetId();
        if (onlyVolume && id != 2001) continue;
        if (!IsTADataAllowed(key, id)) continue;
        auto s = FindSeries(GetTADataType(id), GetTADataType(id) == 0 ? nullptr : ind->GetParamText().GetString(),
                            nullptr);
        if (!s || s->GetDataCount() == 0) continue;
        const int count = s->GetDataCount();
        const bool server = id <= 238 || id == 2007 || id == 2008;
        if (server) {
            if (!FillKDataFromTA(*s)) continue;
        } else {
            FillKDataFromHist();
        }
        bool incremental = false;
        if (!Compute(*ind, key, m_kData, count, to, GetTARecordKind(id), newBars, &incremental)) return FALSE;
        // Only a slow incremental update is logged, not a turn that needed
        // the full computation.
        if (incremental && m_logPerformance) {
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            if (ms.count() > 10) {
                static CQVLog log("TAObj");
                log.Write(QVLOG_INFO, "TAObj CalcSubChartTAInstant%d over elapse([%d]millisecs)!", pos,
                          static_cast<int>(ms.count()));
            }
        }
    }
    return TRUE;
}

// ---- title layout ------------------------------------------------------------------------------

RECT CTAObj::LayoutMainTitles(CDC* dc, const RECT& area, int bar, int decimals) {
    // One entry per overlay, at the same index; (-1, -1) marks a title that is not shown. Both
    // members are reset before the check of dc, so a call without one leaves no stale positions.
    m_mainTitleAt.assign(m_mainIndicators.size(), POINT{-1, -1});
    m_mainTitleCover = RECT{};
    if (!dc) return m_mainTitleCover;
    const CSize nine = dc->GetTextExtent(CString("9"));
    const int w = static_cast<int>(nine.cx), h = static_cast<int>(nine.cy);
    RECT line{area.left + 2, area.top + 1, area.right - 2, area.top + 1 + h};
    RECT cover{};
    int lineNo = 0;
    std::vector<TATitleItem> items;
    for (size_t i = 0; i < m_mainIndicators.size(); ++i) {
        CTAIndicator* ind = m_mainIndicators[i].get();
        if (!ind) continue;
        const int id = ind->GetId();
        // The moving averages' titles only when the settings show them.
        if (id >= 3001 && id <= 3008 && !m_settings.titlesWithMA) continue;
        if (id >= 3001 && id <= 3008) {
            // An average continues two digit widths to the right of everything laid out so far, so
            // the averages share a line.
            if (i >= 1 && !IsRectEmpty(&cover)) line.left = cover.right + 2 * w;
        } else if (id >= 3009 && id <= 3017 && i >= 1) {
            // Each other overlay begins a new line at the left edge, unless it is the first in the
            // list. With a digit height of 12 the lines are 14 apart: tops at area.top + 1, + 15,
            // + 29.
            ++lineNo;
            line.left = area.left + 2;
            line.top = area.top + 1 + (h + 2) * lineNo;
            line.bottom = line.top + h;
        }
        // A line below the chart is not shown.
        if (line.top + h > area.bottom) continue;
        m_mainTitleAt[i] = POINT{line.left, line.top};
        items.clear();
        ind->MeasureTitle(dc, line.left, line.top, line.right, bar, decimals, &items);
        for (const TATitleItem& it : items) {
            if (IsRectEmpty(&cover)) cover = it.rect;
            else UnionRect(&cover, &cover, &it.rect);
        }
    }
    m_mainTitleCover = cover;
    return cover;
}

// Adds the main titles to the rectangle the caller passes in io, so what it already covers is
// kept. When a precondition fails, io stays untouched.
void CTAObj::CalcMainChartTitleRect(CDC* dc, CStockKey* key, const RECT& area, RECT* io) {
    auto price = GetPriceSeries();
    if (!dc || !key || !price || price->GetDataCount() <= 0) return;
    // The visible end is exclusive, hence the -1. It is capped by the cache so that the titles are
    // not measured for a bar beyond it.
    const int last = std::min(price->GetVisibleEnd(), static_cast<int>(m_histCache.size())) - 1;
    const RECT cover = LayoutMainTitles(dc, area, last, std::max(key->GetDecimalPt(), 0));
    if (io && !IsRectEmpty(&cover)) {
        if (IsRectEmpty(io)) *io = cover;
        else UnionRect(io, io, &cover);
    }
}

// Overwrites out rather than extending it, but leaves it untouched when the key, dc or chart
// number is unusable or there are no sub charts.
void CTAObj::CalcSubChartTitleRect(CDC* dc, CStockKey* key, const RECT& area, int subIndex, RECT* out) {
    if (!dc || !key || subIndex < 1 || subIndex > 6 || GetSubChartCount() == 0) return;
    RECT result{};
    CTAIndicator* ind = GetSubChartIndicator(subIndex);
    auto start = std::chrono::steady_clock::now();
    // Logs the time since the previous lap and restarts the clock, so the second message covers
    // the measuring alone. The form must take the symbol id, the chart number from 0, the name and
    // the milliseconds, in that order.
    auto lap = [&](const char* form) {
        if (!m_logPerformance || !ind) return;
        const auto now = std::chrono::steady_clock::now();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
        start = now;
        if (ms <= 1) return;
        // The indicator's name: the first text of its first inspection entry.
        CString entries[4 * 8];
        CString* cursor = entries;
        const CString name = ind->GetInspectEntries(&cursor) > 0 ? entries[0] : CString();
        static CQVLog log("TAObj");
        log.Write(QVLOG_INFO, form, key->GetID().GetString(), subIndex - 1, name.GetString(), static_cast<int>(ms));
    };
    std::shared_ptr<CTADataSeries> series;
    if (ind) {
        const int type = GetTADataType(ind->GetId());
        series = FindSeries(type, type == 0 ? nullptr : ind->GetParamText().GetString(), nullptr);
        lap("[%s]TAObj CalcSubChartTATitleRect%d(%s) GetFitHistData over elapse([%d]millisecs)!");
        // The last shown bar of the series: a window starting at 40 with 60 shown gives 99.
        // Without a series, -1 is handed on as the bar.
        const int bar = series ? series->GetWindowStart() + series->GetShown() - 1 : -1;
        std::vector<TATitleItem> items;
        ind->MeasureTitle(dc, area.left + 2, area.top + 1, area.right - 2, bar, std::max(key->GetDecimalPt(), 0),
                          &items);
        for (const TATitleItem& it : items) {
            if (IsRectEmpty(&result)) result = it.rect;
            else UnionRect(&result, &result, &it.rect);
        }
        lap("[%s]TAObj CalcSubChartTATitleRect%d(%s) over elapse([%d]millisecs)!");
    }
    // A chart without an indicator has its kept title rectangle emptied here; otherwise only out
    // receives the new one.
    if (!ind) m_rcTitle[subIndex] = result;
    if (out) *out = result;
}

// ---- subscriptions of the server-computed series ---------------------------------------------

BOOL CTAObj::SubscribeTADataTypes(CStockKey* key, bool add) {
    // FALSE does not mean that nothing was done: with two sub charts both are handled before the
    // walk ends at the missing third.
    if (!key || !m_hasSettings) return FALSE;
    const int f = GetFrequency(key);
    // Sub-chart settings 0 to 5; the walk ends FALSE at the first missing.
    for (size_t i = 0; i < 6; ++i) {
        if (i >= m_settings.subs.size()) return FALSE;
        const KChartSubChart& sub = m_settings.subs[i];
        const int id = sub.indicatorId;
        if (id == 0 || id >= 238) continue;
        // Type, frequency and text are worked out anew on each call. A removal therefore has to
        // run before the settings or the frequency change, or it will name other series than those
        // that were added.
        const CString text = GetSubChartParamText(&sub, key);
        if (add) key->AddTADataType(GetTADataType(id), f, text.GetString());
        else key->RemoveTADataType(GetTADataType(id), f, text.GetString());
    }
    return TRUE;
}

BOOL CTAObj::AddTADataTypes(CStockKey* key) { return SubscribeTADataTypes(key, true); }

BOOL CTAObj::RemoveTADataTypes(CStockKey* key) { return SubscribeTADataTypes(key, false); }
