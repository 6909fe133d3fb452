// The index bar pane's items: the values each family reads from the ticks of
// its index symbol, and the two ratio bars that show them.
#include "panes/indexbar/barpanewnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "pages/modes/barmodedata.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Turns an item id into a family number, reads that family's figures from its symbol's ticks and
// paints them as two stacked bars, one for the current figures and one for the comparison.
// DrawItem goes through a small painter to DrawFamily, which picks a current tick and an earlier
// tick, fills two value arrays and hands them to DrawRatioBars. ComputeShares then turns the
// arrays into shares that serve both the pixel spans and the tip text. The bar's rectangle and tip
// go into the m_records entry that m_drawn selects; m_drawn is read here and not advanced.
constexpr int kTimeField = 47;

// Maps a missing time to 0, so callers can treat 0 as "this tick has no time".
int TimeOf(CStockKey* key, int kind, int tick)
{
    const int t = key->GetTickField(kind, tick, kTimeField);
    return t == QV_MISSING ? 0 : t;
}

UINT NonNegative(int v) { return v < 0 ? 0u : static_cast<UINT>(v); }

// What each family reads: the tick kind, the part count, the order of the
// bars, its side labels and the fields searched when no tick is fifteen
// minutes older.
struct FamilyInfo {
    // Tick indexes found for one kind are valid only for that kind, so every read for a family has
    // to use this same number.
    int kind;
    int parts;
    // 0 puts the current bar on top and the comparison below it; 1 swaps them. The tip lists the
    // two sets in the same order.
    int order;
    UINT left;
    UINT right;
    std::vector<int> search;
};

// The numbers are the same family numbers that DrawItem and DrawFamily switch on, so a new family
// needs an entry in all three. An empty search list leaves the comparison tick at 0 when none is
// old enough.
FamilyInfo InfoOf(int family)
{
    switch (family) {
    case 1: return {4, 2, 0, 40151, 40152, {55, 54}};
    case 2: return {5, 2, 1, 40151, 40152, {14, 15}};
    case 3: return {2, 2, 1, 40154, 40153, {}};
    case 4: return {2, 2, 1, 40154, 40153, {}};
    case 5: return {8, 2, 0, 40154, 40153, {72, 74}};
    case 6: return {8, 2, 0, 40154, 40153, {73, 75}};
    case 7: return {19, 2, 0, 40154, 40153, {72, 74}};
    case 8: return {19, 2, 0, 40154, 40153, {73, 75}};
    case 9: return {20, 2, 0, 40154, 40153, {72, 74}};
    case 10: return {20, 2, 0, 40154, 40153, {73, 75}};
    case 11: return {6, 5, 0, 40156, 40155, {59, 56, 58, 57, 60}};
    case 12: return {7, 5, 1, 40156, 40155, {}};
    // Family 13, the trade direction item, gets its settings here, as does any number not listed.
    // Kind 1 has to agree with the kind written into SumTradeVolumes.
    default: return {1, 2, 1, 40156, 40155, {}};
    }
}

// The five parts of an advance/decline split: at the limit down, the rest
// of the declines, unchanged, the rest of the advances, at the limit up.
// A part that comes out negative counts as 0.
void FiveParts(int advancing, int declining, int unchanged, int limitUp, int limitDown, UINT out[5])
{
    // The order runs from left to right on the bar and matches kFiveColors. Limit counts are taken
    // out of their side so that nothing is counted twice: 500 advances with 20 at the limit give
    // out[3] = 480 and out[4] = 20, and adding the two gives back the 500.
    out[0] = NonNegative(limitDown);
    out[1] = NonNegative(declining - limitDown);
    out[2] = NonNegative(unchanged);
    out[3] = NonNegative(advancing - limitUp);
    out[4] = NonNegative(limitUp);
}

} // namespace

// ---- tick reading ----

int CBarPaneWnd::FindTickMinutesBefore(CStockKey* key, int i, int kind, int minutes)
{
    // A result of 0 means either tick 0 or "nothing found", because the loop below stops at 1 and
    // never tests tick 0.
    if (!key || i <= 0)
        return 0;
    const int at = TimeOf(key, kind, i);
    for (int n = i; n >= 1; --n) {
        const int t = TimeOf(key, kind, n);
        // Both times are cut to whole minutes before subtracting, so seconds don't count. With
        // 36900 and 36059 the minutes are 615 and 600, which passes for fifteen although only 841
        // seconds lie between them. With minutes = 0, tick i itself qualifies if it has a time.
        if (t != 0 && at / 60 - t / 60 >= minutes)
            return n;
    }
    return 0;
}

// Scans forward from tick 0 for the first tick that has a time and text in at least one of the
// fields. The order of the fields doesn't affect which tick is found, only how soon the inner loop
// ends.
int CBarPaneWnd::FindFirstDataTick(CStockKey* key, int i, int kind, const std::vector<int>& fields)
{
    if (!key || i <= 0)
        return 0;
    for (int n = 0; n <= i; ++n) {
        if (TimeOf(key, kind, n) <= 0)
            continue;
        for (int f : fields) {
            CString text;
            if (key->GetTickFieldString(kind, n, f, text, 0) > 0)
                return n;
        }
    }
    // One past the last tick scanned means "no data found". It is not a tick known to exist, so a
    // reader must cope with it: GetTickValue steps back over ticks without a time, and
    // GetTickDelta subtracts nothing if the field is missing there.
    return i + 1;
}

// Splits traded volume by price direction: a tick's volume counts as up if its price is above that
// of the tick before, as down if below, and not at all if equal. Prices 100, 101, 101, 99 with
// volumes 5, 7, 3, 4 give up = 7 and down = 4.
void CBarPaneWnd::SumTradeVolumes(int from, int to, CStockKey* key, UINT* up, UINT* down)
{
    UINT u = 0, d = 0;
    if (key) {
        // Starts at 1 at the earliest because each tick is compared with n - 1. The volume of tick
        // 0 therefore never counts, while that of tick `from` does when from is 1 or more.
        for (int n = std::max(from, 1); n <= to; ++n) {
            const int volume = key->GetTickField(1, n, 51);
            if (volume < 0)
                continue;
            const int price = key->GetTickField(1, n, 48);
            const int before = key->GetTickField(1, n - 1, 48);
            if (price == QV_MISSING || before == QV_MISSING)
                continue;
            if (price > before)
                u += static_cast<UINT>(volume);
            else if (price < before)
                d += static_cast<UINT>(volume);
        }
    }
    if (up)
        *up = u;
    if (down)
        *down = d;
}

// Reads a field at the given tick or, if that tick has no time, at the nearest earlier one that
// has. Tick 0 is accepted even without a time, and a negative reading comes back as 0, so callers
// may cast the result to UINT.
int CBarPaneWnd::GetTickValue(int kind, int field, int tick, int symbolIndex)
{
    CStockKey* key = KeyOf(symbolIndex);
    if (!key)
        return 0;
    int n = std::max(tick, 0);
    while (n > 0 && TimeOf(key, kind, n) <= 0)
        --n;
    const int v = key->GetTickField(kind, n, field);
    return v < 0 ? 0 : v;
}

// Gives the growth of a running figure from tick d to tick c: 1200 at c and 950 at d give 250.
// Unlike GetTickValue it reads exactly the ticks it is given. A fall gives 0 rather than a
// negative number.
int CBarPaneWnd::GetTickDelta(int kind, int field, int symbolIndex, int c, int d)
{
    CStockKey* key = KeyOf(symbolIndex);
    if (!key)
        return 0;
    int v = key->GetTickField(kind, c, field);
    if (v == QV_MISSING)
        v = 0;
    // At tick 0 there is nothing earlier to subtract, so the whole figure stands. The same happens
    // when the field is missing at d.
    if (c > 0) {
        const int before = key->GetTickField(kind, d, field);
        if (before != QV_MISSING)
            v -= before;
    }
    return v < 0 ? 0 : v;
}

// With current set, returns the field as stored at tick a. Otherwise it works out an average for
// the span from b to a: the growth of one field times 100, divided by the growth of the field
// after it. Item ids other than the three tested below give 0.
double CBarPaneWnd::GetRatioValue(BOOL current, int a, int b, int symbolIndex, UINT itemId, int field)
{
    CStockKey* key = KeyOf(symbolIndex);
    if (!key || (itemId != 4 && itemId != 104 && itemId != 602))
        return 0;
    a = std::max(a, 0);
    auto value = [&](int tick, int fid) {
        const int v = key->GetTickField(2, tick, fid);
        return v == QV_MISSING ? 0.0 : static_cast<double>(v);
    };
    double result = value(a, field);
    if (!current) {
        // Field 117 uses the pair 40 and 41, and any other field the pair 42 and 43. If field 40
        // grows by 600 and field 41 by 50, the result is 600 * 100 / 50 = 1200, which the tip
        // shows as 12.00.
        const int k = field == 117 ? 41 : 43;
        const double count = value(a, k) - value(b, k);
        // When the count hasn't grown, the division is skipped and the stored value at tick a
        // remains as the result.
        if (count > 0)
            result = (value(a, k - 1) - value(b, k - 1)) * 100.0 / count;
    }
    return result < 0 ? 0 : result;
}

// ---- painters ----

void CBarPaneWnd::DrawKind4Item(CDC* dc, const CRect& client, const CString& label, int symbolIndex)
{
    DrawFamily(dc, client, label, symbolIndex, 0, 1);
}

void CBarPaneWnd::DrawKind5Item(CDC* dc, const CRect& client, const CString& label, int symbolIndex)
{
    DrawFamily(dc, client, label, symbolIndex, 0, 2);
}

void CBarPaneWnd::DrawKind2Item(CDC* dc, const CRect& client, const CString& label, int symbolIndex)
{
    DrawFamily(dc, client, label, symbolIndex, 0, 3);
}

void CBarPaneWnd::DrawKind2RatioItem(CDC* dc, const CRect& client, const CString& label, UINT itemId)
{
    DrawFamily(dc, client, label, GetItemSymbolIndex(itemId), itemId, 4);
}

void CBarPaneWnd::DrawFieldPairItem(CDC* dc, const CRect& client, const CString& label, int symbolIndex, int kind,
                                    int firstField, int secondField)
{
    // (74, 72) is the first pair of each of the three book kinds, (75, 73) the second.
    if (kind != 8 && kind != 19 && kind != 20)
        return;
    const BOOL second = firstField == 75 && secondField == 73;
    if (!second && !(firstField == 74 && secondField == 72))
        return;
    // The second pair of a kind sits one family above its first: kind 19 with (75, 73) gives 7 + 1
    // = 8, which must agree with the rows in InfoOf.
    const int family = (kind == 8 ? 5 : kind == 19 ? 7 : 9) + (second ? 1 : 0);
    DrawFamily(dc, client, label, symbolIndex, 0, family);
}

void CBarPaneWnd::DrawKind6Item(CDC* dc, const CRect& client, const CString& label, int symbolIndex)
{
    DrawFamily(dc, client, label, symbolIndex, 0, 11);
}

void CBarPaneWnd::DrawKind7Item(CDC* dc, const CRect& client, const CString& label, int symbolIndex)
{
    DrawFamily(dc, client, label, symbolIndex, 0, 12);
}

void CBarPaneWnd::DrawTradeDirectionItem(CDC* dc, const CRect& client, const CString& label, int symbolIndex)
{
    DrawFamily(dc, client, label, symbolIndex, 0, 13);
}

void CBarPaneWnd::DrawItem(CDC* dc, const CRect& client, const CString& label, UINT id)
{
    const int symbolIndex = GetItemSymbolIndex(id);
    switch (GetItemFamily(id)) {
    case 1: DrawKind4Item(dc, client, label, symbolIndex); break;
    case 2: DrawKind5Item(dc, client, label, symbolIndex); break;
    case 3: DrawKind2Item(dc, client, label, symbolIndex); break;
    case 4: DrawKind2RatioItem(dc, client, label, id); break;
    case 5: DrawFieldPairItem(dc, client, label, symbolIndex, 8, 74, 72); break;
    case 6: DrawFieldPairItem(dc, client, label, symbolIndex, 8, 75, 73); break;
    case 7: DrawFieldPairItem(dc, client, label, symbolIndex, 19, 74, 72); break;
    case 8: DrawFieldPairItem(dc, client, label, symbolIndex, 19, 75, 73); break;
    case 9: DrawFieldPairItem(dc, client, label, symbolIndex, 20, 74, 72); break;
    case 10: DrawFieldPairItem(dc, client, label, symbolIndex, 20, 75, 73); break;
    case 11: DrawKind6Item(dc, client, label, symbolIndex); break;
    case 12: DrawKind7Item(dc, client, label, symbolIndex); break;
    case 13: DrawTradeDirectionItem(dc, client, label, symbolIndex); break;
    // An id whose family is not 1 to 13 draws nothing, not even a title.
    default: break;
    }
}

void CBarPaneWnd::DrawFamily(CDC* dc, const CRect& client, const CString& label, int symbolIndex, UINT itemId,
                             int family)
{
    const FamilyInfo info = InfoOf(family);
    const CString left = CStrUtil::LoadResourceString(info.left);
    const CString right = CStrUtil::LoadResourceString(info.right);
    CBarModeData* settings = GetBarModeData();
    if (!settings)
        return;
    CFontRef* font = settings->GetFont(0);
    const int L = MeasureLabels(dc, client.Width());
    const int h = font ? font->GetHeight() : 12;
    const CSize glyph = font ? font->CalcTextSizeCached(dc, "國") : CSize(12, 12);
    const CRect title = GetRowRect(L, h, m_layout, client.right);
    const CRect bar = GetBarRect(title, m_layout, client.Width(), glyph);
    // Comes before any tick is read, so the title also appears for a symbol without data.
    if (settings->GetShowTitle())
        DrawItemTitle(dc, title, label, symbolIndex);

    UINT current[5] = {}, compare[5] = {};
    CString timeText;
    CStockKey* key = KeyOf(symbolIndex);
    const int kind = info.kind;
    const int count = key ? key->GetTickCurrentIndex(kind) : 0;
    if (key && count > 0) {
        // Starts from the newest tick. c is the tick of the current figures, and its time is the
        // one shown in the tip.
        const int c = FindTickMinutesBefore(key, count - 1, kind, 0);
        key->GetTickFieldString(kind, c, kTimeField, timeText, 1);
        // e is the comparison tick. If the ticks cover less than fifteen minutes, e comes back as
        // 0 and the search moves it to the first tick that holds data, so the comparison doesn't
        // rest on an empty opening tick.
        int e = FindTickMinutesBefore(key, c, kind, 15);
        if (e == 0 && !info.search.empty())
            e = FindFirstDataTick(key, c, kind, info.search);
        auto at = [&](int field, int tick) { return static_cast<UINT>(GetTickValue(kind, field, tick, symbolIndex)); };
        auto delta = [&](int field) { return static_cast<UINT>(GetTickDelta(kind, field, symbolIndex, c, e)); };
        switch (family) {
        case 1:
            // This family compares two levels, so the second bar shows the values as they stood at
            // e. Families that use delta show what was added between e and c instead.
            current[0] = at(54, c), current[1] = at(55, c);
            compare[0] = at(54, e), compare[1] = at(55, e);
            break;
        case 2:
            current[0] = at(14, c), current[1] = at(15, c);
            // With a single usable tick there is no span to measure, so both bars show the same
            // figures.
            if (c == 0)
                compare[0] = current[0], compare[1] = current[1];
            else
                compare[0] = delta(14), compare[1] = delta(15);
            break;
        case 3:
            current[0] = at(42, c), current[1] = at(40, c);
            compare[0] = delta(42), compare[1] = delta(40);
            break;
        case 4:
            // The cast drops the fraction. The values are in hundredths, which is why the tip
            // multiplies them by 0.01 for this family only.
            current[0] = static_cast<UINT>(GetRatioValue(TRUE, c, e, symbolIndex, itemId, 118));
            current[1] = static_cast<UINT>(GetRatioValue(TRUE, c, e, symbolIndex, itemId, 117));
            compare[0] = static_cast<UINT>(GetRatioValue(FALSE, c, e, symbolIndex, itemId, 118));
            compare[1] = static_cast<UINT>(GetRatioValue(FALSE, c, e, symbolIndex, itemId, 117));
            break;
        case 5: case 7: case 9:
            current[0] = at(74, c), current[1] = at(72, c);
            compare[0] = at(74, e), compare[1] = at(72, e);
            break;
        case 6: case 8: case 10:
            current[0] = at(75, c), current[1] = at(73, c);
            compare[0] = at(75, e), compare[1] = at(73, e);
            break;
        case 11: {
            auto five = [&](int tick, UINT out[5]) {
                FiveParts(static_cast<int>(at(56, tick)), static_cast<int>(at(57, tick)), static_cast<int>(at(58, tick)),
                          static_cast<int>(at(59, tick)), static_cast<int>(at(60, tick)), out);
            };
            five(c, current);
            five(e, compare);
            break;
        }
        case 12:
            // The arguments go in as advancing, declining, unchanged, limit up, limit down, so the
            // field numbers are not in ascending order. Each is differenced on its own before the
            // split, and FiveParts then clips any part that turns negative.
            FiveParts(static_cast<int>(at(61, c)), static_cast<int>(at(62, c)), static_cast<int>(at(65, c)),
                      static_cast<int>(at(63, c)), static_cast<int>(at(64, c)), current);
            if (c == 0)
                std::memcpy(compare, current, sizeof compare);
            else
                FiveParts(static_cast<int>(delta(61)), static_cast<int>(delta(62)), static_cast<int>(delta(65)),
                          static_cast<int>(delta(63)), static_cast<int>(delta(64)), compare);
            break;
        default: {
            UINT up = 0, down = 0;
            SumTradeVolumes(0, c, key, &up, &down);
            current[0] = down, current[1] = up;
            // The first sum runs from the start and this one from e, both up to c. SumTradeVolumes
            // resets its totals on each call, so up and down can be reused.
            SumTradeVolumes(e, c, key, &up, &down);
            compare[0] = down, compare[1] = up;
            break;
        }
        }
    } else {
        timeText.Empty();
    }
    // Also reached without a symbol or ticks: the arrays are then all 0 and the bar is painted as
    // empty. The item id is passed on for family 4 only, where a nonzero value selects the tip
    // with decimals.
    DrawRatioBars(timeText, dc, left, right, current, compare, info.order, font, bar, info.parts,
                  family == 4 ? itemId : 0, label);
}

// ---- ratio bars ----

void CBarPaneWnd::ComputeShares(int parts, const UINT values[5], int shares[5])
{
    // Shares are in hundredths of a percent, so 10000 is the whole. They stay 0 when the values
    // add up to 0, which also avoids dividing by it.
    for (int i = 0; i < 5; ++i)
        shares[i] = 0;
    if (parts == 2) {
        const unsigned long long sum = static_cast<unsigned long long>(values[0]) + values[1];
        if (sum > 0) {
            shares[0] = static_cast<int>(values[0] * 10000ULL / sum);
            // Taken as the remainder so that the two always add up to 10000: values 1 and 2 give
            // 3333 and 6667.
            shares[1] = 10000 - shares[0];
        }
        return;
    }
    unsigned long long sum = 0;
    for (int i = 0; i < 5; ++i)
        sum += values[i];
    if (sum == 0)
        return;
    // Entries 1 and 3 are whole sides: 1 includes the limit-down part in entry 0, and 3 includes
    // the limit-up part in entry 4. Only entries 1, 2 and 3 together make up the whole, and both
    // the spans and the tip rely on this.
    const unsigned long long covered[5] = {values[0], static_cast<unsigned long long>(values[0]) + values[1], values[2],
                                           static_cast<unsigned long long>(values[3]) + values[4], values[4]};
    int x[5];
    for (int i = 0; i < 5; ++i) {
        // Keeps one digit more than the share needs. That digit drives the rounding here and the
        // correction below.
        x[i] = static_cast<int>(covered[i] * 100000ULL / sum);
        shares[i] = (x[i] + 5) / 10;
    }
    const int total = shares[1] + shares[2] + shares[3];
    // Rounding three shares separately can miss 10000 by a little. The difference goes to the
    // share whose dropped digit was closest to 5, as it was nearest to rounding the other way.
    // Three equal sides give x = 33333 and 3333 each, 9999 in total; all tie at distance 2, so the
    // first one becomes 3334.
    if (total != 10000) {
        int best = -1, bestDistance = 10;
        for (int i = 1; i <= 3; ++i) {
            const int digit = x[i] % 10;
            if (digit == 0)
                continue;
            const int distance = std::abs(digit - 5);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        if (best >= 0)
            shares[best] += 10000 - total;
    }
}

void CBarPaneWnd::DrawRatioBars(const CString& timeText, CDC* dc, const CString& left, const CString& right,
                                const UINT current[5], const UINT compare[5], int order, CFontRef* font, CRect r,
                                int parts, UINT ratioItem, const CString& label)
{
    CBarModeData* settings = GetBarModeData();
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!settings || !font || !scheme)
        return;
    const int w = font->CalcTextSizeCached(dc, "0").cx;
    // A bar this narrow is skipped entirely, and its record is left untouched.
    if (r.Width() <= 2 * w)
        return;
    dc->SetBkMode(TRANSPARENT);
    const size_t record = static_cast<size_t>(m_drawn);
    // Serves as the border and also as the background. The inside is repainted only when there are
    // no current values, so otherwise this colour shows in the gaps between parts and between the
    // two bars.
    dc->FillSolidRect(&r, scheme->GetColor(301));
    CRect inner = r;
    inner.DeflateRect(1, 1);
    const BOOL empty = current[0] == 0 && current[1] == 0 && current[2] == 0 && current[3] == 0 && current[4] == 0;
    if (empty)
        dc->FillSolidRect(&inner, scheme->GetColor(302));
    if (record < m_records.size())
        m_records[record].rect = r;

    static const int kTwoColors[2] = {33, 28};
    // Indexed like the value arrays: limit down, other declines, unchanged, other advances, limit
    // up. The inner declines and advances share their colours with the two-part bar.
    static const int kFiveColors[5] = {304, 33, 303, 28, 305};
    const int* colors = parts == 2 ? kTwoColors : kFiveColors;
    int curShares[5], cmpShares[5];
    ComputeShares(parts, current, curShares);
    ComputeShares(parts, compare, cmpShares);

    // Horizontal spans of one set's parts.
    auto spans = [&](const int s[5], int lefts[5], int rights[5]) {
        int covered[5];
        if (parts == 2) {
            covered[0] = s[0];
            covered[1] = s[0] + s[1];
        } else {
            // Running right edges in share units. Since s[1] already contains s[0], it is an edge
            // as it stands, and s[4] is taken out of s[3] to find where the limit-up part begins.
            covered[0] = s[0];
            covered[1] = s[1];
            covered[2] = s[1] + s[2];
            covered[3] = s[1] + s[2] + s[3] - s[4];
            covered[4] = covered[3] + s[4];
        }
        const int width = inner.right - inner.left;
        for (int i = 0; i < parts; ++i) {
            // For shares 3333 and 6667 on a width of 300, the edges fall at 99 and 300. The second
            // part then starts at 100, leaving one pixel between them.
            rights[i] = inner.left + covered[i] * width / 10000;
            if (i == 0) {
                lefts[i] = inner.left;
                continue;
            }
            int j = 0;
            // Finds the nearest earlier part that has visible width, falling back to part 0, so
            // that empty parts don't each add a gap. If part 0 is empty as well, the part starts
            // at the left edge.
            for (int k = i - 1; k >= 1; --k)
                if (s[k] != 0 && rights[k] > lefts[k]) {
                    j = k;
                    break;
                }
            lefts[i] = rights[j] > inner.left ? rights[j] + 1 : inner.left;
            lefts[i] = std::min<int>(lefts[i], inner.right);
        }
    };
    // The comparison bar gets about a third of the height and the current bar the rest, with one
    // row between them. For a height of 30 and order 0, the current bar takes inner rows 0 to 17
    // and the comparison rows 19 to 27.
    const int third = r.Height() / 3;
    CRect curBand, cmpBand;
    if (order == 0) {
        curBand.SetRect(inner.left, inner.top, inner.right, inner.bottom - third);
        cmpBand.SetRect(inner.left, inner.bottom - third + 1, inner.right, inner.bottom);
    } else {
        cmpBand.SetRect(inner.left, inner.top, inner.right, inner.top + third - 1);
        curBand.SetRect(inner.left, inner.top + third, inner.right, inner.bottom);
    }
    int curL[5], curR[5], cmpL[5], cmpR[5];
    spans(curShares, curL, curR);
    spans(cmpShares, cmpL, cmpR);
    for (int i = 0; i < parts; ++i) {
        // The width test matters because a part with no width has its left edge past its right
        // one. A nonzero value too small to fill a pixel is left out too.
        if (compare[i] != 0 && cmpR[i] > cmpL[i])
            dc->FillSolidRect(cmpL[i], cmpBand.top, cmpR[i] - cmpL[i], cmpBand.Height(), scheme->GetColor(colors[i]));
        if (current[i] != 0 && curR[i] > curL[i])
            dc->FillSolidRect(curL[i], curBand.top, curR[i] - curL[i], curBand.Height(), scheme->GetColor(colors[i]));
    }

    const int wG = font->CalcTextSizeCached(dc, "國").cx;
    dc->SetTextColor(scheme->GetColor(27));
    // The side labels lie outside the bar, so the layout must leave about one wide character plus
    // 4 pixels free on either side.
    CRect leftBox(inner.left - wG - 4, r.top, inner.left - 2, r.bottom + 2);
    CRect rightBox(inner.right + 2, r.top, inner.right + wG + 4, r.bottom + 2);
    dc->DrawText(left, &leftBox, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    dc->DrawText(right, &rightBox, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);

    // The tip: the values and their shares, the current set first or second.
    auto pct = [](int share) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", share * 0.01);
        return CString(text);
    };
    CString tip;
    const CString fmtTwo0 = CStrUtil::LoadResourceString(43128), fmtTwo1 = CStrUtil::LoadResourceString(43127);
    if (parts == 2 && ratioItem != 0) {
        // The arguments must match the resource string in number, order and type, as Format can't
        // check them. The comparison set comes first whatever `order` says, which agrees with
        // family 4 having order 1.
        tip.Format(CStrUtil::LoadResourceString(43133), label.GetString(), timeText.GetString(), left.GetString(),
                   compare[0] * 0.01, right.GetString(), compare[1] * 0.01, pct(cmpShares[0]).GetString(),
                   pct(cmpShares[1]).GetString(), left.GetString(), current[0] * 0.01, right.GetString(),
                   current[1] * 0.01, pct(curShares[0]).GetString(), pct(curShares[1]).GetString());
    } else if (parts == 2) {
        const UINT* first = order == 0 ? current : compare;
        const UINT* second = order == 0 ? compare : current;
        const int* fs = order == 0 ? curShares : cmpShares;
        const int* ss = order == 0 ? cmpShares : curShares;
        tip.Format(order == 0 ? fmtTwo0 : fmtTwo1, label.GetString(), timeText.GetString(), left.GetString(), first[0],
                   right.GetString(), first[1], pct(fs[0]).GetString(), pct(fs[1]).GetString(), left.GetString(),
                   second[0], right.GetString(), second[1], pct(ss[0]).GetString(), pct(ss[1]).GetString());
    } else {
        const UINT* first = order == 0 ? current : compare;
        const UINT* second = order == 0 ? compare : current;
        const int* fs = order == 0 ? curShares : cmpShares;
        const int* ss = order == 0 ? cmpShares : curShares;
        // Each side is printed as a total including its limit part, to match what the shares
        // cover: parts 5, 95, 30, 200, 10 print as 5, 100, 30, 210, 10.
        tip.Format(CStrUtil::LoadResourceString(order == 0 ? 43132 : 43131), label.GetString(), timeText.GetString(),
                   first[0], first[0] + first[1], first[2], first[3] + first[4], first[4], pct(fs[0]).GetString(),
                   pct(fs[1]).GetString(), pct(fs[2]).GetString(), pct(fs[3]).GetString(), pct(fs[4]).GetString(),
                   second[0], second[0] + second[1], second[2], second[3] + second[4], second[4],
                   pct(ss[0]).GetString(), pct(ss[1]).GetString(), pct(ss[2]).GetString(), pct(ss[3]).GetString(),
                   pct(ss[4]).GetString());
    }
    if (record < m_records.size()) {
        // Cut to the record's room, never inside a character.
        char* out = m_records[record].tip;
        const size_t room = sizeof m_records[record].tip - 1;
        size_t n = std::min(static_cast<size_t>(tip.GetLength()), room);
        // When the tip reaches the limit, byte n may lie inside a UTF-8 character. Stepping back
        // over continuation bytes (10xxxxxx) drops that character whole. If the tip fits exactly,
        // byte n is its terminating zero and nothing is cut.
        if (n == room)
            while (n > 0 && (static_cast<unsigned char>(tip.GetString()[n]) & 0xC0) == 0x80)
                --n;
        std::memcpy(out, tip.GetString(), n);
        out[n] = 0;
    }
}
