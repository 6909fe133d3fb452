// Time-and-sales rows: building a row from a trade, the queue of new rows and
// the ring of the latest ones.
#include "panes/timesales/timesalesrows.h"

#include "common/paint/pricetext.h"
#include "common/stock/quotecheck.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// The price text of a value: the symbol's decimal point, shown with the
// decimals of the value's tick spread.
CString PriceText(const CStockKey* key, int value)
{
    // FindSpread hands back the number of decimals to show through this variable, while the
    // symbol's own decimal point still sets how the integer value is scaled.
    int shown = 0;
    key->FindSpread(value, &shown);
    CString text;
    FormatScaledPrice(value, 10, key->GetDecimalPt(), shown, text);
    return text;
}

// Bid, ask and chosen price: "--" for a missing or zero value.
CString QuoteText(const CStockKey* key, int value)
{
    // Zero counts as no quote here, so a bid or ask of 0 reads "--" and never as a price.
    if (value == QV_MISSING || value == 0)
        return "--";
    return PriceText(key, value);
}

// Turns seconds since midnight into a clock text: 34215 gives 9 hours, 30 minutes and 15 seconds,
// shown as "09:30:15". Zero and negative times read "--", so midnight itself has no clock text.
CString TimeText(int time)
{
    if (time <= 0)
        return "--";
    CString text;
    text.Format("%02d:%02d:%02d", time / 3600, time / 60 % 60, time % 60);
    return text;
}

// Volume and total volume (field 51 or 52) of a trade.
void FillVolume(const CStockKey* key, int fieldId, int v, int remainder, int& value, CString& text)
{
    const int type = key->GetSymbolType();
    text.Empty();
    // These symbol types have no volume to show: the value is missing and the text stays empty.
    if (type == 7 || type == 10 || type == 14 || type == 19) {
        value = QV_MISSING;
        return;
    }
    if (type == 12) {
        // For this type the volume comes in two parts, whole units and a remainder below one unit,
        // with the scale saying how many make up a unit. With v 3, remainder 500 and scale 1000
        // the total is 3500, to be shown as 3500 / 1000. If a part is missing or the scale is not
        // positive, there is nothing to divide and the volume is missing.
        const int scale = GetQuoteScale(key);
        if (v == QV_MISSING || remainder == QV_MISSING || scale == QV_MISSING || scale <= 0) {
            value = QV_MISSING;
            return;
        }
        // The numeric value keeps the whole units only; the remainder shows up just in the text.
        value = v;
        // Widened before the multiplication, since v times scale can leave the int range.
        const long long total = static_cast<long long>(v) * scale + remainder;
        if (total == 0) {
            text = "0";
            return;
        }
        (void)fieldId;
        // The library formats total / scale from an int: a total beyond the
        // int range is handed over with both parts divided alike.
        long long shown = total;
        double divisor = static_cast<double>(scale);
        // Dividing both parts by ten keeps the quotient and costs only the last digits. A total of
        // 5000000000 with scale 1000 becomes 500000000 with divisor 100 after one pass, and both
        // pairs stand for 5000000.
        while (shown > INT_MAX || shown < INT_MIN) {
            shown /= 10;
            divisor /= 10.0;
        }
        text = GetEmergingStockFormat(key, static_cast<int>(shown), divisor);
        return;
    }
    value = v;
    // A missing volume leaves the text empty, unlike prices, which read "--".
    if (v != QV_MISSING)
        text.Format("%d", v);
}

} // namespace

// ---- filler ----

CStockKey* RAZGridRowFiller::GetStockKey(CStockList* list, int index) const
{
    // The index comes from the row and the list may have become shorter since, so it is checked
    // against the current count. Every failure ends in a null key, which makes FillRow give up.
    if (!m_pool || !list || index < 0 || index >= list->GetCount())
        return nullptr;
    CString id;
    list->GetSymbolIdString(index, id, FALSE);
    if (id.IsEmpty())
        return nullptr;
    return m_pool->GetPoolStockKey(id.GetString());
}

// Looks up the symbol's exchange and returns its index in the library's table, not the exchange
// id. The name is written only on a match; otherwise the caller's string is left alone and the
// result is QV_MISSING.
int RAZGridRowFiller::FindExchange(const CStockKey* key, CString& name)
{
    if (!key)
        return QV_MISSING;
    // The quote library's table: 184-byte entries, the exchange id a signed
    // 16-bit number at the start, the name a zero-terminated text from the
    // sixth byte.
    constexpr size_t kEntry = 184;
    constexpr size_t kNameAt = 5;
    int count = 0;
    const auto* table = static_cast<const unsigned char*>(CStockKey::GetExchInfo(&count));
    if (!table)
        return QV_MISSING;
    const int exch = key->GetExchID();
    for (int i = 0; i < count; ++i) {
        const unsigned char* entry = table + static_cast<size_t>(i) * kEntry;
        int16_t id = 0;
        // Copied bytewise because the table is raw memory, which may not be read through an
        // int16_t pointer without regard to type and alignment.
        std::memcpy(&id, entry, sizeof id);
        if (id != exch)
            continue;
        const char* text = reinterpret_cast<const char*>(entry + kNameAt);
        // The length is bounded by the 179 bytes left in the entry (184 - 5), so a name without a
        // terminator cannot run on into the next entry.
        name = CString(text, static_cast<int>(strnlen(text, kEntry - kNameAt)));
        return i;
    }
    return QV_MISSING;
}

// Builds all values and texts of one row at once, so later drawing reads them from the row and
// needs no stock key. The caller must have set symbolIndex beforehand, as Push does. FALSE means
// that the list, the row or the key was lacking, and the row must not be used.
BOOL RAZGridRowFiller::FillRow(RAZGridRow* row, const RAZTradeData& trade, int priceKind) const
{
    if (!m_list || !row)
        return FALSE;
    CStockList* list = m_list;
    // Holds a reference for the whole call. The local guard below gives it back on every way out,
    // including the early return without a key.
    list->AddRef();
    struct Hold {
        CStockList* list;
        ~Hold() { list->Release(); }
    } hold{list};

    const CStockKey* key = GetStockKey(list, row->symbolIndex);
    if (!key)
        return FALSE;
    const int type = key->GetSymbolType();
    const int subType = key->GetSubType();
    // For type 17 the bid takes the place of the trade price. Everything derived from p follows
    // it: price, change, ratio and the chosen price of kind 1.
    const int p = type == 17 ? trade.bid : trade.price;
    const bool valid = IsValidQuoteValue(p, type, subType) != FALSE;

    // An id already set in the row is kept; an empty one is taken from the key.
    if (row->symbolId.IsEmpty())
        row->symbolId = key->GetID(0);
    row->name = GetSymbolCaption(row->symbolId, CString(), FALSE, FALSE);
    key->GetFieldString(164, row->text164, 0);
    key->GetFieldString(155, row->text155, 0);
    key->GetFieldString(156, row->text156, 0);
    key->GetFieldString(157, row->text157, 0);

    row->time = trade.time;
    row->timeText = TimeText(trade.time);

    row->price = p;
    // An invalid price gives an empty text, yet the raw number is still stored in the row.
    row->priceText = valid ? PriceText(key, p) : CString();
    row->field82 = trade.field82;

    // Change: the trade against its reference (the quote's when the trade
    // has none), as an unsigned text.
    row->change = QV_MISSING;
    row->changeText.Empty();
    if (valid) {
        int r = trade.refPrice;
        if (!IsValidQuoteValue(r, type, subType))
            r = key->GetField(6);
        // Three outcomes are possible: an empty text when the price is invalid, "--" when no valid
        // reference or text is found, and otherwise the amount of the change.
        row->changeText = "--";
        if (IsValidQuoteValue(r, type, subType)) {
            CString text;
            // The text is made from the absolute difference, so the sign lives only in the value.
            // A price of 950 against 1000 gives the text for 50 and a change of -50.
            key->GetPriceChangeString(std::abs(p - r), 0, text);
            if (!text.IsEmpty()) {
                row->change = p - r;
                row->changeText = text;
            }
        }
    }

    row->ratioChange = QV_MISSING;
    row->ratioText = "--";
    // The ratio has a stricter test than the change: price and reference must both be above zero,
    // since a ratio to zero has no meaning. The trade's reference comes first, then field 6 of the
    // quote.
    if (p > 0 && p != QV_MISSING) {
        int r = trade.refPrice;
        if (r <= 0 || r == QV_MISSING)
            r = key->GetField(6);
        if (r > 0 && r != QV_MISSING) {
            CString text;
            key->GetPriceChangeRatioString(p, r, text);
            if (!text.IsEmpty()) {
                row->ratioText = text;
                // Set together with the text, so a ratio reading "--" always goes with a missing
                // value. It holds the price difference, not a percentage.
                row->ratioChange = p - r;
            }
        }
    }

    FillVolume(key, 51, trade.volume, trade.volumeRemainder, row->volume, row->volumeText);
    FillVolume(key, 52, trade.totalVolume, trade.totalVolumeRemainder, row->totalVolume, row->totalVolumeText);

    row->bid = trade.bid;
    row->bidText = QuoteText(key, trade.bid);
    row->ask = trade.ask;
    row->askText = QuoteText(key, trade.ask);
    // The kinds are field numbers: 1 picks the trade price, 49 the bid and 50 the ask. Another
    // kind leaves the value missing and the text "--".
    switch (priceKind) {
    case 1: row->chosenPrice = p; break;
    case 49: row->chosenPrice = trade.bid; break;
    case 50: row->chosenPrice = trade.ask; break;
    default: row->chosenPrice = QV_MISSING; break;
    }
    row->chosenPriceText = QuoteText(key, row->chosenPrice);

    row->exchangeIndex = FindExchange(key, row->exchangeName);
    row->refPrice = trade.refPrice;
    // A one-character text made from the trade's single code character.
    row->text53 = CString(trade.field53, 1);
    row->value128 = key->GetFieldString(128, row->text128, 0);
    row->subType = subType;
    row->limitUp = trade.limitUp;
    row->limitDown = trade.limitDown;
    row->symbolType = type;
    return TRUE;
}

// ---- queue ----

void RAZGridRowQueue::Reset(int limit)
{
    // A negative limit is ignored and keeps the waiting rows; any other limit, zero included,
    // discards them.
    if (limit < 0)
        return;
    m_rows.clear();
    m_limit = limit;
}

// Rows are filled when they are queued, so their texts show the quote data of that moment. A trade
// whose row cannot be filled is dropped before the queue is touched, so it never pushes out an
// older row.
void RAZGridRowQueue::Push(int symbolIndex, const RAZTradeData& trade, int priceKind)
{
    auto row = std::make_unique<RAZGridRow>();
    row->symbolIndex = symbolIndex;
    if (!FillRow(row.get(), trade, priceKind))
        return;
    if (static_cast<int>(m_rows.size()) > m_limit)
        m_rows.erase(m_rows.begin());
    m_rows.push_back(std::move(row));
}

// Hands over the oldest row and its ownership. The caller's pointer is cleared first, so after
// FALSE it is null and holds no row from an earlier call.
BOOL RAZGridRowQueue::Pop(std::unique_ptr<RAZGridRow>& row)
{
    row.reset();
    if (m_rows.empty())
        return FALSE;
    row = std::move(m_rows.front());
    m_rows.erase(m_rows.begin());
    return TRUE;
}

// ---- ring ----

int RAZGridRowRing::Reset(int capacity)
{
    // A negative capacity changes nothing and comes back as the result. Otherwise the former
    // capacity is returned.
    if (capacity < 0)
        return capacity;
    const int old = m_capacity;
    // Cleared before the resize so that old rows are destroyed; resize alone would keep those in
    // the lower positions.
    m_positions.clear();
    m_positions.resize(static_cast<size_t>(capacity));
    m_capacity = capacity;
    m_write = 0;
    m_full = FALSE;
    return old;
}

// Stores a row at the write position, destroying the row that was there, and returns that
// position. With no capacity or no row the result is 0 as well, but then the ring is unchanged and
// the caller still owns what it passed.
int RAZGridRowRing::Put(std::unique_ptr<RAZGridRow>& row)
{
    if (m_capacity == 0 || !row)
        return 0;
    const int at = m_write;
    m_positions[static_cast<size_t>(at)] = std::move(row);
    m_write = (m_write + 1) % m_capacity;
    // Wrapping to 0 means that every position has been written once. From then on the write
    // position is also the oldest row.
    if (m_write == 0)
        m_full = TRUE;
    return at;
}

const RAZGridRow* RAZGridRowRing::GetRow(int position) const
{
    if (position < 0 || position >= m_capacity)
        return nullptr;
    return m_positions[static_cast<size_t>(position)].get();
}

// Until the first wrap the rows start at 0; after it the next position to be overwritten holds the
// oldest one. An empty ring gives -1, which NextPosition passes on as -1.
int RAZGridRowRing::GetOldest() const
{
    if (m_full)
        return m_write;
    return m_write > 0 ? 0 : -1;
}

int RAZGridRowRing::NextPosition(int position) const
{
    if (position < 0 || m_capacity == 0)
        return -1;
    return (position + 1) % m_capacity;
}

int RAZGridRowRing::GetSymbolType(int position) const
{
    const RAZGridRow* row = GetRow(position);
    return row ? row->symbolType : -1;
}

int RAZGridRowRing::GetSymbolIndex(int position) const
{
    const RAZGridRow* row = GetRow(position);
    return row ? row->symbolIndex : -1;
}

// Maps display slots to ring positions and returns a slot. While the rows fit, they fill the slots
// from 0 in order of age, the rest become -1, and the result is the first free slot, or 0 when
// none is left. start matters only when there are more rows than slots.
int RAZGridRowRing::GetOrder(std::vector<int>& slots, int start) const
{
    const int n = static_cast<int>(slots.size());
    if (n == 0)
        return 0;
    const int used = GetUsedCount();
    int at = GetOldest();
    if (used > n) {
        // Skips the oldest rows so that only the newest n remain. With 7 rows in a full ring of 7,
        // write position 2 and 3 slots, four steps lead from 2 to 6, and the positions taken are
        // 6, 0 and 1.
        for (int skip = used - n; skip > 0; --skip)
            at = NextPosition(at);
        std::vector<int> ordered(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            ordered[static_cast<size_t>(i)] = at;
            at = NextPosition(at);
        }
        // Brings any start, also a negative one, into 0 to n - 1: for 3 slots, 4 gives 1 and -1
        // gives 2.
        const int s = ((start % n) + n) % n;
        // The oldest row shown goes to slot s and the newer ones follow around the end. With
        // positions 6, 0, 1 and s = 1 the slots hold 1, 6, 0. The returned s is thus the slot of
        // the oldest row shown.
        for (int i = 0; i < n; ++i)
            slots[static_cast<size_t>((s + i) % n)] = ordered[static_cast<size_t>(i)];
        return s;
    }
    for (int i = 0; i < n; ++i) {
        if (i < used) {
            slots[static_cast<size_t>(i)] = at;
            at = NextPosition(at);
        } else {
            slots[static_cast<size_t>(i)] = -1;
        }
    }
    return used == n ? 0 : used;
}

// Gives the stored text and number of one cell. Some fields have only a number, others only a
// text; the part that is lacking stays QV_MISSING or empty. An empty position and an unknown field
// give both.
int RAZGridRowRing::GetCellText(int position, int fieldId, CString& text, int mode) const
{
    text.Empty();
    const RAZGridRow* row = GetRow(position);
    if (!row)
        return QV_MISSING;
    int value = QV_MISSING;
    switch (fieldId) {
    case 1: text = row->symbolId; break;
    case 2: text = row->name; break;
    case 164: text = row->text164; break;
    case 155: text = row->text155; break;
    case 156: text = row->text156; break;
    case 157: text = row->text157; break;
    case 6: value = row->refPrice; break;
    case 10: value = row->limitUp; break;
    case 11: value = row->limitDown; break;
    case 47: text = row->timeText; value = row->time; break;
    case 48: text = row->priceText; value = row->price; break;
    case 49: text = row->bidText; value = row->bid; break;
    case 50: text = row->askText; value = row->ask; break;
    case 51: text = row->volumeText; value = row->volume; break;
    case 52: text = row->totalVolumeText; value = row->totalVolume; break;
    case 53: text = row->text53; break;
    case 78: text = row->changeText; value = row->change; break;
    case 79: text = row->ratioText; value = row->ratioChange; break;
    case 82: value = row->field82; break;
    case 109: value = row->subType; break;
    case 112: text = row->exchangeName; value = row->exchangeIndex; break;
    case 128: text = row->text128; value = row->value128; break;
    case 150: text = row->chosenPriceText; value = row->chosenPrice; break;
    default: break;
    }
    if (mode == 0 && fieldId == 1) {
        // Mode 0 shows the symbol without its exchange. The symbol table splits the id, and if it
        // cannot, the full id stays. Only without a table is the id cut at its last dot, which
        // turns "ABC.XY" into "ABC".
        CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
        CString code;
        int exch = 0;
        if (table) {
            if (table->GetSymbolAndExchID(row->symbolId, code, exch))
                text = code;
        } else {
            const int dot = row->symbolId.ReverseFind('.');
            text = dot >= 0 ? row->symbolId.Left(dot) : CString();
        }
    } else if (mode == 1 && value < 0) {
        // Mode 1 drops the minus sign from the text only; the returned value keeps its sign, so
        // the direction is not lost.
        text.TrimLeft('-');
    }
    return value;
}

// Changes the capacity and keeps the newest rows that fit, laid out again from position 0 in order
// of age. Rows can move, so positions obtained before the call must not be used after it.
void RAZGridRowRing::Resize(int capacity)
{
    if (capacity < 0)
        return;
    const int old = static_cast<int>(m_positions.size());
    if (capacity == 0) {
        Reset(0);
        return;
    }
    std::vector<std::unique_ptr<RAZGridRow>> next(static_cast<size_t>(capacity));
    if (capacity >= old) {
        int at = GetOldest();
        if (at < 0)
            at = 0;
        // Unrolls the ring. With 5 full positions and write position 2 the order is 2, 3, 4, 0, 1,
        // which lands in 0 to 4. With an old capacity of 0 the loop does not run, so the modulo
        // never divides by zero.
        for (int i = 0; i < old; ++i) {
            next[static_cast<size_t>(i)] = std::move(m_positions[static_cast<size_t>(at)]);
            at = (at + 1) % old;
        }
        int write = 0;
        // The rows are now contiguous, so the first empty position is the next to write.
        while (write < old && next[static_cast<size_t>(write)])
            ++write;
        m_write = write;
        m_full = FALSE;
        if (m_write == capacity) {  // every position taken: the next row wraps
            m_write = 0;
            m_full = TRUE;
        }
    } else if (m_full) {
        // The newest `capacity` rows, oldest first.
        int at = (m_write + (old - capacity)) % old;
        for (int i = 0; i < capacity; ++i) {
            next[static_cast<size_t>(i)] = std::move(m_positions[static_cast<size_t>(at)]);
            at = (at + 1) % old;
        }
        m_write = 0;
        m_full = TRUE;
    } else if (capacity < m_write) {
        // The ring never wrapped, so the newest rows end just before the write position: with 6
        // rows written and a capacity of 4, positions 2 to 5 are kept.
        for (int i = 0; i < capacity; ++i)
            next[static_cast<size_t>(i)] = std::move(m_positions[static_cast<size_t>(m_write - capacity + i)]);
        m_write = 0;
        m_full = TRUE;
    } else {
        for (int i = 0; i < capacity; ++i)
            next[static_cast<size_t>(i)] = std::move(m_positions[static_cast<size_t>(i)]);
        // A ring shrunk to exactly its write position is full: the next row
        // wraps to position 0 instead of being written past the end.
        if (m_write == capacity) {
            m_write = 0;
            m_full = TRUE;
        }
    }
    // Destroys the rows that were not moved over.
    m_positions = std::move(next);
    m_capacity = capacity;
}
