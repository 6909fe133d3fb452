// The moving-average difference and momentum indicator classes.
#include "chart/taindmomentum.h"

#include "qvstock/stockkey.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// "%s%d": a name and a period.
CString NameAndPeriod(unsigned nameId, int period) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", period);
    return TAResText(nameId) + CString(buf);
}

// "%d-%d%s": two periods and a name.
CString PeriodsAndName(int p0, int p1, unsigned nameId) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d-%d", p0, p1);
    return CString(buf) + TAResText(nameId);
}

// A title pattern from the string table filled with two numbers and a text:
// the first "%d" takes a, the second b, "%s" the text, "%%" a percent sign;
// any other character (a stray "%" too) stays as it is. The pattern is
// never handed to a printf-style function.
std::string FillPattern(const std::string& pattern, int a, int b, const std::string& text) {
    std::string out;
    // Counts the "%d" marks already filled. With a = 12, b = 26 and text "X", "%d-%d %s" becomes
    // "12-26 X". From the third "%d" on, the mark is copied as it stands. Inserted text is not
    // scanned again, so a percent sign inside it does no harm.
    int numbers = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            const char c = pattern[i + 1];
            if (c == 'd' && numbers < 2) {
                out += std::to_string(numbers++ == 0 ? a : b);
                ++i;
                continue;
            }
            if (c == 's') {
                out += text;
                ++i;
                continue;
            }
            if (c == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

} // namespace

// ---- the update rule ---------------------------------------------------------------------------

template <class Base>
const TAKData* CTAIndComputed<Base>::LastBar(const std::vector<TAKData>* bars) const {
    // Works from m_nBarCount, not from a count passed in, so a caller sees the bar that the
    // indicator itself regards as last. Null covers a missing list, an empty count and a count
    // larger than the list.
    const int n = this->m_nBarCount;
    if (!bars || n <= 0 || n > static_cast<int>(bars->size())) return nullptr;
    return &(*bars)[static_cast<size_t>(n - 1)];
}

// Tests the last bar against the remembered one and remembers it when accepted, so the call has a
// side effect: outside kAlways, asking twice about the same bar cannot be used as a plain query. A
// rejected bar is not stored, and later bars are still measured against the older one.
template <class Base>
int CTAIndComputed<Base>::IsPriceUpdateRelevant(const std::vector<TAKData>* bars) {
    const UpdateTest test = GetUpdateTest();
    const TAKData* last = LastBar(bars);
    // This mode accepts even when there is no last bar; it must come before the null test below.
    if (test == kAlways) {
        if (last) m_lastBar = *last;
        return 1;
    }
    if (!last) return 0;
    // kClose keeps its reference in m_dLastClose alone and leaves m_lastBar untouched. Calculate
    // fills the same field for this mode, so the two places have to agree.
    if (test == kClose) {
        const double close = last->close;
        if (close == m_dLastClose) return 0;
        m_dLastClose = close;
        return 1;
    }
    // Outside kSameBarHLC the bar is turned down when nothing the mode watches has moved. If only
    // the close goes from 10 to 11, kChangedHL returns 0 and kChangedOHLC returns 1. The reference
    // aliases m_lastBar, so every comparison has to be done before the assignment at the end.
    const TAKData& k = m_lastBar;
    if (test == kSameBarHLC) {
        if (last->high != k.high && last->low != k.low && last->close != k.close) return 0;
    } else if (last->high == k.high && last->low == k.low && (test == kChangedHL || last->close == k.close) &&
               (test != kChangedOHLC || last->open == k.open)) {
        return 0;
    }
    m_lastBar = *last;
    return 1;
}

// Takes the snapshot of the last bar's values that IsLastValueChanged compares with. The bound
// kMaxKept keeps a larger line count from running past m_dKept.
template <class Base>
void CTAIndComputed<Base>::KeepLastValues(int lines) {
    const int n = this->m_nBarCount;
    // With no valid last bar the earlier snapshot stays as it was.
    if (n <= 0 || n > this->GetPointCount()) return;
    for (int k = 0; k < lines && k < kMaxKept; ++k) m_dKept[k] = this->GetValue(n - 1, k);
}

// The full pass: it sets the reference bar, lets Base compute, post-processes the whole range and
// then takes the snapshot. The reference bar moves even if Base then fails.
template <class Base>
BOOL CTAIndComputed<Base>::Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to,
                                     int recordKind) {
    // Stores the reference directly instead of asking IsPriceUpdateRelevant, because a full pass
    // runs whether or not the price moved. Only the field that the update test reads is set.
    if (const TAKData* last = LastBar(bars)) {
        if (GetUpdateTest() == kClose) m_dLastClose = last->close;
        else if (GetUpdateTest() != kAlways) m_lastBar = *last;
    }
    if (!Base::Calculate(key, bars, barCount, to, recordKind)) return FALSE;
    AfterCompute(key, 0, this->m_nBarCount);
    KeepLastValues(KeptLines());
    return TRUE;
}

// The tail pass redoes the new bars and the one before them. With n = 100 and newBars = 2, from is
// 97 and bars 97 to 99 are computed; with newBars = 0 only the last bar is. The snapshot is not
// renewed on this path, so IsLastValueChanged can still see the difference.
template <class Base>
BOOL CTAIndComputed<Base>::CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to,
                                       int newBars, int recordKind) {
    const int n = this->m_nBarCount;
    const int from = n - newBars - 1;
    // The order of the tests matters. The bounds come first, since newBars < n keeps from at 0 or
    // above; IsPriceUpdateRelevant may store the bar, and Range writes values, so both stand last.
    // Any test that fails leads to the full pass.
    if (UpdatesTail() && bars && newBars >= 0 && newBars < n && n <= static_cast<int>(bars->size()) &&
        n <= this->GetPointCount() && IsPriceUpdateRelevant(bars) && this->Range(*bars, from, n)) {
        AfterCompute(key, from, n);
        return TRUE;
    }
    return Calculate(key, bars, barCount, to, recordKind);
}

// Reports a change once: the snapshot is renewed as soon as a difference is found, so the next
// call compares with the new values. ComparedLines sets how many lines count here, while Calculate
// keeps KeptLines of them.
template <class Base>
int CTAIndComputed<Base>::IsLastValueChanged() {
    const int n = this->m_nBarCount;
    if (n <= 0 || n > this->GetPointCount()) return 0;
    int changed = 0;
    for (int k = 0; k < ComparedLines() && k < kMaxKept; ++k)
        if (this->GetValue(n - 1, k) != m_dKept[k]) changed = 1;
    if (changed) KeepLastValues(ComparedLines());
    return changed;
}

template <class Base>
unsigned CTAIndComputed<Base>::InspectNameId(int id) {
    // The first twenty ids map by a fixed offset, so 1014 gives 44114. The later ones have no
    // common offset and need the table.
    if (id >= 1001 && id <= 1020) return static_cast<unsigned>(44100 + id - 1000);
    switch (id) {
    case 1021: return 44195;
    case 1022: return 44196;
    case 1023: return 44197;
    case 1024: return 44198;
    case 1025: return 44199;
    case 1026: return 44201;
    case 1027: return 44202;
    case 1028: return 44203;
    case 1029: return 44204;
    case 1030: return 44230;
    case 1031: return 44231;
    case 1032: return 44262;
    case 1033: return 44263;
    default: return 0;
    }
}

// The number of lines GetValueRangeInt merges for an id. 0, which ids 1021 to 1029 get, leaves the
// range to Base.
template <class Base>
int CTAIndComputed<Base>::RangeLines(int id) {
    switch (id) {
    case 1030: return 4;
    case 1002: case 1004: case 1007: case 1013: return 3;
    case 1001: case 1003: case 1010: case 1015: case 1020: case 1031: case 1033: return 2;
    case 1005: case 1006: case 1008: case 1009: case 1011: case 1012: case 1014: case 1016: case 1017:
    case 1018: case 1019: case 1032: return 1;
    default: return 0;
    }
}

// Decides both the scale marks and the fixed display range of 0 to 100. Keeping the list in one
// place stops the marks and the range from disagreeing.
template <class Base>
bool CTAIndComputed<Base>::HasPercentAxis(int id) {
    switch (id) {
    case 1001: case 1002: case 1003: case 1030: case 1032: case 1033: return true;
    default: return false;
    }
}

// Fills four strings at the cursor and moves it past them, so the caller's array needs four free
// entries. The second and fourth are cleared, as they may hold text from earlier use.
template <class Base>
int CTAIndComputed<Base>::GetInspectEntries(CString** cursor) {
    if (!cursor || !*cursor) return 0;
    CString* e = *cursor;
    e[0].LoadString(InspectNameId(this->GetId()));
    e[1].Empty();
    char colour[16];
    std::snprintf(colour, sizeof colour, "%d", static_cast<int>(this->GetColor(21)));
    e[2] = colour;
    e[3].Empty();
    *cursor += 4;
    return 1;
}

template <class Base>
void CTAIndComputed<Base>::GetValueRangeInt(int first, int last, int* max, int* min) {
    const int lines = RangeLines(this->GetId());
    if (lines <= 0) {
        Base::GetValueRangeInt(first, last, max, min);
        return;
    }
    if (!max || !min) return;
    // Runs before the loop because GetLineRangeInt is not given the window first to last.
    this->CollectLineRanges(first, last, lines);
    for (int line = 0; line < lines; ++line) {
        // Starting from the running result means that a line for which nothing is written changes
        // nothing.
        int hi = *max, lo = *min;
        this->GetLineRangeInt(&hi, &lo, line);
        if (line == 0 || hi > *max) *max = hi;
        if (line == 0 || lo < *min) *min = lo;
    }
}

template <class Base>
void CTAIndComputed<Base>::GetScaleMarks(int* count, std::vector<int>* marks, CDC* dc, int top, int bottom) const {
    if (HasPercentAxis(this->GetId())) CTAIndicator::GetPercentMarks(count, marks, dc, top, bottom);
    else Base::GetScaleMarks(count, marks, dc, top, bottom);
}

template <class Base>
void CTAIndComputed<Base>::GetDisplayRangeInt(int* max, int* min) const {
    if (!HasPercentAxis(this->GetId())) return Base::GetDisplayRangeInt(max, min);
    if (max) *max = 100;
    if (min) *min = 0;
}

// Divides in place, so a bar must be freshly computed before it gets here; a second pass over the
// same value would divide it again. With two decimals 1234 becomes 12.34. Without a key the values
// stay unscaled.
template <class Base>
void CTAIndComputed<Base>::ScaleLine0ToSymbolUnits(CStockKey* key, int from, int to) {
    if (!key) return;
    const double scale = std::pow(10.0, key->GetDecimalPt());
    to = std::min(to, this->GetPointCount());
    for (int i = std::max(from, 0); i < to; ++i) {
        const double v = this->m_values.GetValue(static_cast<size_t>(i), 0);
        // The missing marker has to stay exact, or later comparisons with kTAMissing would take
        // the bar for a real value.
        if (v != kTAMissing) this->m_values.SetValue(static_cast<size_t>(i), 0, v / scale);
    }
}

// The member definitions are in this source file, so the template is instantiated here for each
// base in use. A further base needs its own line, or its users will not link.
template class CTAIndComputed<CTAIndRatio>;
template class CTAIndComputed<CTAIndFormula>;
template class CTAIndComputed<CTAIndRate>;
template class CTAIndComputed<CTAIndOscBase>;

// ---- the classes -------------------------------------------------------------------------------

CString CTAInd1007::GetLineName(int line) const {
    if (GetId() == 1007) return line >= 0 && line < 3 ? NameAndPeriod(44107, GetParam(line)) : CString();
    if (line != 0) return CString();
    // The difference: the pattern's digits in the title's own digit glyphs.
    const std::string filled =
        FillPattern(TAResText(41206).GetString(), GetParam(0), GetParam(1), TAResText(44107).GetString());
    CString out;
    for (char c : filled) {
        // Each digit becomes a text of its own, '7' being id 57008. Digits that came in with the
        // name text are replaced as well.
        if (c >= '0' && c <= '9') out += TAResText(57001 + static_cast<unsigned>(c - '0'));
        else out += c;
    }
    return out;
}

CString CTAInd1009::GetLineName(int line) const {
    return line == 0 ? PeriodsAndName(GetParam(0), GetParam(1), 44109) : CString();
}

// Both the full and the tail pass come through here with the range they have just computed, so
// each fresh value is scaled once.
void CTAInd1009::AfterCompute(CStockKey* key, int from, int to) { ScaleLine0ToSymbolUnits(key, from, to); }

CString CTAInd1009::FormatValue(double v, int line, int decimals) const {
    if (!IsValidValue(v, line)) return CTAIndicator::FormatValue(v, line, decimals);
    char buf[48];
    // The clamp bounds the precision: 9 decimals print as 6, and a negative count prints none.
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 6), v);
    return CString(buf);
}

CString CTAInd1010::GetLineName(int line) const {
    if (line == 0) return NameAndPeriod(44110, GetParam(0));
    if (line == 1) return NameAndPeriod(41173, GetParam(0));
    return CString(std::to_string(GetParam(0)).c_str());
}

// The name with the parameter of the line.
CString CTAInd1011::GetLineName(int line) const { return line >= 0 ? NameAndPeriod(44111, GetParam(line)) : CString(); }

CString CTAInd1022::GetLineName(int line) const { return line >= 0 ? NameAndPeriod(44196, GetParam(line)) : CString(); }

CString CTAInd1024::GetLineName(int line) const { return line >= 0 ? NameAndPeriod(44198, GetParam(line)) : CString(); }

CString CTAInd1025::GetLineName(int line) const {
    if (line == 0) return NameAndPeriod(44199, GetParam(0));
    if (line != 1) return CString();
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%d, %d)", GetParam(0), GetParam(1));
    return TAResText(44200) + CString(buf);
}

CString CTAInd1026::GetLineName(int line) const {
    return line == 0 || line == 1 ? NameAndPeriod(44201, GetParam(line)) : CString();
}

CString CTAInd1029::GetLineName(int line) const {
    return line == 0 ? PeriodsAndName(GetParam(0), GetParam(1), 44204) : CString();
}

CString CTAInd1014::GetLineName(int line) const {
    return line == 0 ? NameAndPeriod(44114, GetParam(0)) : CString();
}

CString CTAInd1016::GetLineName(int line) const {
    return line >= 0 && line < 3 ? NameAndPeriod(44116, GetParam(line)) : CString();
}

CString CTAInd1019::GetLineName(int line) const { return line == 0 ? TAResText(44119) : CString(); }

CString CTAInd1021::GetLineName(int line) const { return line == 0 ? NameAndPeriod(44195, GetParam(0)) : CString(); }

CString CTAInd1023::GetLineName(int line) const {
    return line == 0 ? PeriodsAndName(GetParam(0), GetParam(1), 44197) : CString();
}

CString CTAInd1027::GetLineName(int line) const { return line == 0 ? NameAndPeriod(44202, GetParam(0)) : CString(); }

CString CTAInd1033::GetLineName(int line) const {
    if (line == 0) return TAResText(52003);
    // The second line's period is the fourth parameter, not the one at the line's own index.
    if (line == 1) return NameAndPeriod(52004, GetParam(3));
    return CString();
}
