// The option pane's spread list: rows, values, colours and change marks.
#include "panes/option/optionspread.h"

#include "panes/option/optionseries.h"
#include "qvstock/stockkey.h"

#include <cmath>
#include <cstdlib>

namespace {

// Empty text and "--" mean no value, which the arithmetic below keeps apart from a real zero.
std::optional<double> Number(const CString& text) {
    if (text.IsEmpty() || text == "--") return std::nullopt;
    return std::atof(text.GetString());
}

std::optional<double> FieldNumber(const CStockKey& key, int fid) {
    CString text;
    key.GetFieldString(fid, text, 0);
    return Number(text);
}

// A missing value prints as "--", which Number reads back as missing; ComputeRow relies on that
// round trip.
CString Fixed(const std::optional<double>& v) {
    if (!v) return "--";
    CString s;
    s.Format("%.2f", *v);
    return s;
}

// A missing operand makes the result missing, so one absent price blanks each figure built on it.
std::optional<double> Sub(const std::optional<double>& a, const std::optional<double>& b) {
    if (!a || !b) return std::nullopt;
    return *a - *b;
}

std::optional<double> Add(const std::optional<double>& a, const std::optional<double>& b) {
    if (!a || !b) return std::nullopt;
    return *a + *b;
}

int SignColour(const std::optional<double>& v) { return v && *v < 0 ? 29 : 21; }

CString OrMissing(const CString& s) { return s.IsEmpty() ? CString("--") : s; }

// Cells 6 and 10: a leg's best price with its colour and limit background.
COptionGridCell PriceCell(const COptionSpreadLeg& leg, bool ask, bool swap, const COptionSpreadColours& c) {
    COptionGridCell cell;
    cell.text = OrMissing(ask ? leg.askText : leg.bidText);
    const std::optional<double>& price = ask ? leg.ask : leg.bid;
    // Without a positive price the cell keeps its default colours.
    if (cell.text == "--" || !price || *price <= 0) return cell;
    cell.textColor = optionspread::LegPriceColor(&leg, *price, swap, c);
    // A price equal to a limit gets a filled background; swap exchanges the backgrounds of the
    // upper and the lower limit.
    if (leg.up && *price == *leg.up) {
        cell.bkColor = swap ? 33 : 31;
        cell.bkKind = 2;
    } else if (leg.down && *price == *leg.down) {
        cell.bkColor = swap ? 31 : 33;
        cell.bkKind = 2;
    }
    return cell;
}

}  // namespace

// Keeps prices both as text, for showing them as delivered, and as numbers, for calculating.
COptionSpreadLeg COptionSpreadLeg::Read(const CStockKey& key) {
    COptionSpreadLeg leg;
    key.GetFieldString(49, leg.bidText, 0);
    key.GetFieldString(50, leg.askText, 0);
    key.GetFieldString(101, leg.bidVolText, 0);
    key.GetFieldString(102, leg.askVolText, 0);
    leg.bid = Number(leg.bidText);
    leg.ask = Number(leg.askText);
    leg.up = FieldNumber(key, 10);
    leg.down = FieldNumber(key, 11);
    leg.base = FieldNumber(key, 6);
    leg.last = FieldNumber(key, 48);
    return leg;
}

namespace optionspread {

const int kColumnTitles[kColumns] = {43411, 43412, 43413, 43414, 43415, 43416,
                                     43418, 43419, 43420, 43420, 43422, 43419};
const int kColumnChars[kColumns] = {6, 6, 7, 7, 5, 5, 5, 5, 5, 5, 5, 5};

// Calls give 1 and 2, puts 3 and 4, with the first button taking the lower number of the pair.
// ButtonsFromSpreadType undoes this.
int SpreadTypeFromButtons(bool calls, bool first) { return (calls ? 1 : 3) + (first ? 0 : 1); }

void ButtonsFromSpreadType(int type, bool& calls, bool& first) {
    // An unknown type falls back to the first one, so the buttons end up in a valid state.
    if (type < 1 || type > 4) type = 1;
    calls = type <= 2;
    first = type == 1 || type == 3;
}

std::vector<CString> GapItems() {
    std::vector<CString> items;
    for (int i = 1; i <= 5; ++i) {
        CString s;
        s.Format("%.0f", static_cast<double>(i));
        items.push_back(s);
    }
    return items;
}

// The inverse of GapItems: a saved "3" selects index 2. Text that is not a whole number from 1 to
// 5 selects the first item.
int GapSelection(const CString& savedGap) {
    const double gap = std::atof(savedGap.GetString());
    for (int i = 1; i <= 5; ++i)
        if (gap == i) return i - 1;
    return 0;
}

// Null and placeholder contracts still get an entry, left blank, so that positions here match
// those in the side passed in.
std::vector<COptionSpreadSeries> ChainSeries(const std::vector<COptContract*>& side) {
    std::vector<COptionSpreadSeries> out;
    for (const COptContract* c : side) {
        COptionSpreadSeries s;
        if (c && !c->IsPlaceholder()) {
            s.id = c->szSymbolID;
            s.strike = c->key.szStrike;
        }
        out.push_back(s);
    }
    return out;
}

// Pairs entries that lie gap places apart: strikes 100, 110, 120, 130 with a gap of 2 give 100/120
// and 110/130. It ends at the first blank entry instead of skipping it, and a gap below 1 gives no
// rows.
std::vector<COptionSpreadRow> BuildRows(const std::vector<COptionSpreadSeries>& series, int gap) {
    std::vector<COptionSpreadRow> rows;
    if (gap < 1) return rows;
    const size_t n = static_cast<size_t>(gap);
    for (size_t i = 0; i < series.size(); ++i) {
        if (series[i].Empty() || i + n >= series.size() || series[i + n].Empty()) break;
        COptionSpreadRow row;
        row.seriesIndex = static_cast<int>(i);
        // The order first id, second id, first strike, second strike is fixed: PairList reads
        // places 0 and 1, ComputeRow 2 and 3.
        row.texts = {series[i].id, series[i + n].id, series[i].strike, series[i + n].strike};
        row.cells.resize(COptionSpreadRow::kCells);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Lists the ids of a range of rows in pairs, as in "A,B,C,D" for two rows. A negative count runs
// to the end and a negative start means 0.
CString PairList(const std::vector<COptionSpreadRow>& rows, int first, int count) {
    CString list;
    if (first < 0) first = 0;
    const int end = count < 0 ? static_cast<int>(rows.size()) : std::min<int>(first + count, static_cast<int>(rows.size()));
    for (int i = first; i < end; ++i) {
        const COptionSpreadRow& r = rows[static_cast<size_t>(i)];
        if (r.texts.size() < 2) continue;
        if (!list.IsEmpty()) list += ",";
        list += r.texts[0] + "," + r.texts[1];
    }
    return list;
}

// Picks a colour by comparing with the leg's limits and base; 21 is the neutral answer when
// something needed is missing. The flag s exchanges the two colours of a pair.
int LegPriceColor(const COptionSpreadLeg* leg, double price, bool s, const COptionSpreadColours& c) {
    if (!c.haveScheme || !leg || price <= 0 || !c.haveFrame) return 21;
    std::optional<double> e = price;
    if (c.alternateLayout) {
        if (leg->up && price == *leg->up) return s ? 348 : 347;
        if (leg->down && price == *leg->down) return s ? 347 : 348;
        // In the alternate layout the last price decides from here on, not the quoted one. With
        // base 10, last 11, price 9 and s off, that gives 28 where the normal layout gives 29.
        e = leg->last;
    }
    if (!e) return 21;
    if (leg->up && *e == *leg->up) return c.alternateLayout ? (s ? 29 : 28) : (s ? 348 : 347);
    if (leg->down && *e == *leg->down) return c.alternateLayout ? (s ? 28 : 29) : (s ? 347 : 348);
    if (!leg->base) return 21;
    if (*e > *leg->base) return s ? 29 : 28;
    if (*e < *leg->base) return s ? 28 : 29;
    return 21;
}

// Fills the twelve cells of a row from its strikes and two legs, then carries over or renews the
// change marks. A row with fewer than four texts is left as it was.
void ComputeRow(COptionSpreadRow& row, const COptionSpreadLeg& leg1, const COptionSpreadLeg& leg2, int type,
                bool marks, std::time_t now, const COptionSpreadColours& colours) {
    if (row.texts.size() < 4) return;
    const std::optional<double> x1 = Number(row.texts[2]), x2 = Number(row.texts[3]);
    const auto &b1 = leg1.bid, &a1 = leg1.ask, &b2 = leg2.bid, &a2 = leg2.ask;
    const std::optional<double> width = Sub(x2, x1);
    // Place 2 stays unused, because that cell is worked out below from cells 0 and 1.
    std::optional<double> v[6];
    switch (type) {
    // Strikes 100 and 110, first leg 5 bid and 6 ask, second 2 bid and 3 ask: cell 0 is -8, cell 1
    // is 2, cell 3 is 102.
    case 2:
        v[0] = Sub(Sub(b1, a2), width);
        v[1] = Sub(b1, a2);
        v[3] = Add(x1, Sub(b1, a2));
        v[4] = Sub(b2, a1);
        v[5] = Sub(b1, a2);
        break;
    // Strikes 100 and 110, first leg 2 bid and 3 ask, second 7 bid and 8 ask: cell 0 is -6, cell 1
    // is 4, cell 3 is 106.
    case 3:
        v[0] = Sub(Sub(b2, a1), width);
        v[1] = Sub(b2, a1);
        v[3] = Sub(x2, Sub(b2, a1));
        v[4] = Sub(b1, a2);
        v[5] = Sub(b2, a1);
        break;
    // The prices of the case above give -6, 4 and 104 here, since the second leg now counts at its
    // ask and the first at its bid.
    case 4:
        v[0] = Sub(b1, a2);
        v[1] = Sub(width, Sub(a2, b1));
        v[3] = Sub(x2, Sub(a2, b1));
        v[4] = Sub(b2, a1);
        v[5] = Sub(b1, a2);
        break;
    default:
        // Strikes 100 and 110, first leg 5 bid and 6 ask, second 2 bid and 3 ask: cell 0 is -4,
        // cell 1 is 6, cell 3 is 104.
        v[0] = Sub(b2, a1);
        v[1] = Sub(width, Sub(a1, b2));
        v[3] = Add(x1, Sub(a1, b2));
        v[4] = Sub(b1, a2);
        v[5] = Sub(b2, a1);
        break;
    }
    std::vector<COptionGridCell> cells(COptionSpreadRow::kCells);
    for (int i : {0, 1, 3, 4, 5}) {
        cells[static_cast<size_t>(i)].text = Fixed(v[i]);
        cells[static_cast<size_t>(i)].textColor = i == 3 ? 21 : SignColour(v[i]);
    }
    // Read back from the rounded text, so the ratio agrees with the figures on screen. A missing
    // or zero cell 0 ends in "--" and not in a division by zero; 6 against -4 gives 1.50.
    const double c1 = Number(cells[1].text).value_or(0), c0 = Number(cells[0].text).value_or(0);
    if (c0 == 0) {
        cells[2].text = "--";
    } else {
        const double r = c1 / std::fabs(c0);
        cells[2].text = Fixed(r);
        cells[2].textColor = SignColour(r);
    }
    // Types 1 and 3 show the first leg at its ask and the second at its bid; types 2 and 4 turn
    // the legs round, strikes included.
    const bool firstLeg = type == 1 || type == 3;
    const COptionSpreadLeg& askLeg = firstLeg ? leg1 : leg2;
    const COptionSpreadLeg& bidLeg = firstLeg ? leg2 : leg1;
    cells[6] = PriceCell(askLeg, true, colours.swapAsk, colours);
    cells[7].text = OrMissing(askLeg.askVolText);
    cells[8].text = OrMissing(row.texts[firstLeg ? 2 : 3]);
    cells[9].text = OrMissing(row.texts[firstLeg ? 3 : 2]);
    cells[10] = PriceCell(bidLeg, false, colours.swapBid, colours);
    cells[11].text = OrMissing(bidLeg.bidVolText);

    // Makes sure there is an old cell to compare with at each position.
    row.cells.resize(COptionSpreadRow::kCells);
    for (size_t i = 0; i < cells.size(); ++i) {
        COptionGridCell& cell = cells[i];
        const COptionGridCell& old = row.cells[i];
        if (!marks) {
            cell.changed = false;
            cell.changeTime = 0;
        } else if (cell.text.CompareNoCase(old.text) != 0) {
            cell.changed = true;
            // ClearHighlights adds the same second to its own time, so the difference is the true
            // age of the mark.
            cell.changeTime = now + 1;
        } else {
            // Unchanged text keeps its running mark; otherwise the next recalculation would wipe
            // it early.
            cell.changed = old.changed;
            cell.changeTime = old.changeTime;
        }
    }
    row.cells = std::move(cells);
}

// Takes off marks that are two seconds old or more and returns their row and column, so the caller
// can tell which cells changed. A mark set at 100 is stored as 101, survives at 101 and goes at
// 102.
std::vector<std::pair<int, int>> ClearHighlights(std::vector<COptionSpreadRow>& rows, int first, std::time_t now) {
    std::vector<std::pair<int, int>> cleared;
    const std::time_t t = now + 1;
    for (int r = first < 0 ? 0 : first; r < static_cast<int>(rows.size()); ++r) {
        auto& cells = rows[static_cast<size_t>(r)].cells;
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            COptionGridCell& cell = cells[static_cast<size_t>(c)];
            if (cell.changed && t - cell.changeTime >= 2) {
                cell.changed = false;
                cleared.emplace_back(r, c);
            }
        }
    }
    return cleared;
}

// Blanks the rows but keeps their number. Ids and strikes are overwritten too, so the rows must be
// built again before ComputeRow can find strikes in them.
void ResetRows(std::vector<COptionSpreadRow>& rows) {
    for (COptionSpreadRow& row : rows) {
        for (CString& t : row.texts) t = "--";
        for (COptionGridCell& cell : row.cells) {
            // Starting from a fresh cell drops colours and change marks along with the text.
            cell = COptionGridCell{};
            cell.text = "--";
        }
    }
}

}  // namespace optionspread
