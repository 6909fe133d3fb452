// CStockKey: binding, quote and tick reads, change marks and notifications.
#include "qvstock/stockkey.h"

#include "format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <strings.h>

using qv::detail::ClassOf;
using qv::detail::FieldClass;
using qv::detail::FormatValue;

namespace {

// Whether an id field of a record (blank or zero padded) is `id`, without regard to case.
bool SameId(std::string_view field, const std::string& id) {
    while (!field.empty() && (field.back() == ' ' || field.back() == '\0')) field.remove_suffix(1);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    // An empty id matches nothing; otherwise a blank field, trimmed to nothing, would match a
    // symbol whose second id is unset. Comparing sizes first rules out a mere prefix and keeps
    // strncasecmp within both texts.
    return !id.empty() && field.size() == id.size() && strncasecmp(field.data(), id.data(), id.size()) == 0;
}

// Whether a symbol-change record names a symbol: its ids stand in fields of 19
// characters, or, with a count of 1, in one comma-joined list.
bool NamesSymbol(const VDSExchSymbolChange& rec, const qv::SymbolStatic& st) {
    // The view covers the whole array, not just up to the first zero, because the fixed-width
    // fields may be zero padded in the middle.
    const std::string_view text(rec.text, sizeof rec.text);
    auto names = [&](std::string_view field) { return SameId(field, st.id) || SameId(field, st.readId); };
    if (rec.count == 1 && text.find(',') != std::string_view::npos) {
        // The joined list ends at the first zero byte, or at the end of the array if there is
        // none. For "A1,B2" the loop tests "A1", drops three characters, tests "B2", finds no
        // further comma and stops.
        std::string_view rest = text.substr(0, text.find('\0'));
        for (;;) {
            size_t comma = rest.find(',');
            if (names(rest.substr(0, comma))) return true;
            if (comma == std::string_view::npos) return false;
            rest.remove_prefix(comma + 1);
        }
    }
    // The count comes from the record, so it is capped at the number of whole 19-character fields
    // that fit in the text. A zero or negative count names nothing.
    const int n = std::min<int>(rec.count, static_cast<int>(sizeof rec.text / 19));
    for (int i = 0; i < n; ++i)
        if (names(text.substr(static_cast<size_t>(i) * 19, 19))) return true;
    return false;
}

} // namespace

CStockKey::CStockKey() {
    m_takenTick.fill(0);
    m_takenRows.fill(0);
}

CStockKey::CStockKey(const char* symbolId) : CStockKey() { Setup(symbolId); }

CStockKey::~CStockKey() { Reset(); }

// Any earlier binding is given up first, so a failed Setup leaves the key unbound, with the reason
// in m_lastError. Of the optional arguments only versionKey has an effect; it is kept as m_appId.
BOOL CStockKey::Setup(const char* symbolId, int flag, const void* baseAttr, const char* versionKey, int mode) {
    (void)flag;
    (void)baseAttr;
    (void)mode;
    Reset();
    m_appId = versionKey ? versionKey : "";
    if (!symbolId || !*symbolId) {
        m_lastError = "no symbol id";
        return FALSE;
    }
    qv::IQuoteSource* source = qv::GetQuoteSource();
    if (!source) {
        m_lastError = "the quote service is not running";
        return FALSE;
    }
    // This Acquire is paired with the Release in Reset. Passing TRUE to Bind below is what records
    // that a Release is owed.
    std::shared_ptr<qv::SymbolData> data = source->Acquire(symbolId);
    if (!data) {
        m_lastError.Format("unknown symbol \"%s\"", symbolId);
        return FALSE;
    }
    m_lastError.Empty();
    return Bind(std::move(data), TRUE);
}

// Bind gives back no subscription held on earlier data, which is why Setup calls Reset beforehand.
// The change marks go to zero so that what the store already holds can show up as updated on the
// first check.
BOOL CStockKey::Bind(std::shared_ptr<qv::SymbolData> data, BOOL subscribed) {
    m_data = std::move(data);
    qv::NoteSetup();
    m_subscribed = subscribed != FALSE;
    m_owned = false;
    m_takenQuote = 0;
    m_takenTick.fill(0);
    m_takenRows.fill(0);
    return m_data != nullptr;
}

void CStockKey::Reset() {
    // Release needs the data pointer, so it has to come before m_data.reset(). Only a subscribed
    // key that does not own its data has anything to give back.
    if (m_data && m_subscribed && !m_owned) {
        if (qv::IQuoteSource* source = qv::GetQuoteSource()) source->Release(m_data.get());
    }
    DropFixPages();
    if (m_data) qv::NoteSetup();
    m_data.reset();
    m_subscribed = false;
    m_owned = false;
    m_db.clear();
    m_blocks.clear();
    m_histDays.clear();
    m_histDate = 0;
    m_innerValueKey = nullptr;
    // Destroying the linked key runs its own Reset, which releases its subscription and, in turn,
    // any key linked after it.
    m_nextLinkedKey.reset();
}

CStockKey* CStockKey::GetNextLinkedKey() {
    const CString next = GetNextLinkedID();
    if (next.IsEmpty()) return nullptr;
    // The linked key is kept between calls and reused while the linked id stays the same, ignoring
    // case. This key owns it, so a returned pointer lasts only until another id replaces it or
    // this key is reset.
    if (m_nextLinkedKey && m_nextLinkedKey->GetID().CompareNoCase(next) == 0) return m_nextLinkedKey.get();
    auto key = std::make_unique<CStockKey>();
    // The new key is set up before it replaces the old one. If that fails, the caller gets null
    // and the earlier key stays cached.
    if (!key->Setup(next)) return nullptr;
    m_nextLinkedKey = std::move(key);
    return m_nextLinkedKey.get();
}

// ---- quote ---------------------------------------------------------------------------

int CStockKey::GetField(int fid) const {
    if (!m_data) return QV_MISSING;
    return m_data->Field(fid);
}

int CStockKey::GetFieldString(int fid, CString& text, int flag) const {
    if (!m_data) {
        text = "--";
        return QV_MISSING;
    }
    // With a strike set, these two values come from GetOptValueText as doubles and are scaled back
    // to the whole-number price form: 1.15 with 2 decimals becomes 115. Rounding matters, as 1.15
    // * 100 lies just under 115 in floating point and a plain cast would give 114.
    if ((fid == FID_OPT_INNER_VALUE || fid == FID_OPT_TIME_VALUE) && m_data->Static().strike != QV_MISSING) {
        double v = GetOptValueText(fid, text);
        if (v == QV_MISSING_DBL) return QV_MISSING;
        double scale = 1;
        for (int i = 0; i < m_data->Static().decimals; ++i) scale *= 10;
        return static_cast<int>(std::lround(v * scale));
    }
    // For text fields the string goes to the caller while the result is the numeric slot of the
    // same field, which is separate from the text.
    if (ClassOf(fid) == FieldClass::Text) {
        const std::string& t = m_data->Text(fid);
        if (t.empty()) {
            text = "--";
            return QV_MISSING;
        }
        text = t.c_str();
        return m_data->Field(fid);
    }
    int v = m_data->Field(fid);
    FormatValue(m_data->Static(), fid, v, text, flag);
    return v;
}

// The text is formatted by GetFieldString, then its whole-number result is scaled by field class.
// A price of 12345 with 2 decimals gives 123.45; hundredths are divided by 100 whatever the
// symbol's decimals; other classes come back unscaled.
double CStockKey::GetDoubleFieldString(int fid, CString& text, int flag) const {
    int v = GetFieldString(fid, text, flag);
    if (v == QV_MISSING || !m_data) return QV_MISSING_DBL;
    switch (ClassOf(fid)) {
    case FieldClass::Price:
    case FieldClass::Change: {
        double scale = 1;
        for (int i = 0; i < m_data->Static().decimals; ++i) scale *= 10;
        return v / scale;
    }
    case FieldClass::Hundredths: return v / 100.0;
    default: return v;
    }
}

BOOL CStockKey::IsQuoteValid() const { return m_data && m_data->quoteValid; }

// ---- ticks -------------------------------------------------------------------------------

int CStockKey::GetTickCurrentIndex(int kind) const {
    if (!m_data) return 0;
    const qv::TickSeries* s = m_data->Ticks(kind);
    return s ? s->Count() : 0;
}

int CStockKey::GetTickField(int kind, int index, int fid) const {
    if (!m_data) return QV_MISSING;
    const qv::TickSeries* s = m_data->Ticks(kind);
    if (!s || index < 0 || index >= s->Count()) return QV_MISSING;
    int c = s->Column(fid);
    // A negative column means this kind of series does not carry the field. Text columns are
    // refused as well, because their cells hold an index into the text list and not a value.
    if (c < 0 || s->IsText(c)) return QV_MISSING;
    return s->Get(index, c);
}

int CStockKey::GetTickFieldString(int kind, int index, int fid, CString& text, int flag) const {
    // Set first, so that each early return below leaves the placeholder and not the caller's old
    // text.
    text = "--";
    if (!m_data) return QV_MISSING;
    const qv::TickSeries* s = m_data->Ticks(kind);
    if (!s || index < 0 || index >= s->Count()) return QV_MISSING;
    int c = s->Column(fid);
    if (c < 0) return QV_MISSING;
    if (s->IsText(c)) {
        const std::string& t = s->Text(index, c);
        if (!t.empty()) text = t.c_str();
        // Text cells have no number to give, so the result is QV_MISSING even when a text was
        // found. Callers have to look at the text here, not at the result.
        return QV_MISSING;
    }
    int v = s->Get(index, c);
    FormatValue(m_data->Static(), fid, v, text, flag);
    return v;
}

// ---- change marks -----------------------------------------------------------------------

BOOL CStockKey::IsQuoteUpdated() const { return m_data && m_data->QuoteSeq() != m_takenQuote; }

// A field carries the sequence number of its last change. With a mark of 10, a field stamped 12 is
// new and one stamped 9 has been seen. The mark moves only through UpdateQuote, Bind and
// ClearBuffer, so asking twice gives the same answer.
BOOL CStockKey::IsFieldUpdated(int fid) const { return m_data && m_data->FieldSeq(fid) > m_takenQuote; }

BOOL CStockKey::IsTickUpdated(int kind) const {
    if (!m_data || kind <= 0 || kind >= QV_TICK_KIND_COUNT) return FALSE;
    const qv::TickSeries* s = m_data->Ticks(kind);
    // Versions are compared and not row counts, so a text rewritten in place or a cleared series
    // also shows as a change.
    return s && s->Version() != m_takenTick[static_cast<size_t>(kind)];
}

int CStockKey::GetTakenTickCount(int kind) const {
    return kind > 0 && kind < QV_TICK_KIND_COUNT ? m_takenRows[static_cast<size_t>(kind)] : 0;
}

BOOL CStockKey::UpdateQuote() {
    if (!m_data) return FALSE;
    m_takenQuote = m_data->QuoteSeq();
    return TRUE;
}

BOOL CStockKey::UpdateOtherQuote() { return UpdateQuote(); }

// Takes the current state as seen: the version for IsTickUpdated, the row count for
// GetTakenTickCount. If 40 rows were taken and 43 are there now, with no reload between, rows 40
// to 42 are the new ones. A series that does not exist yet is marked as zero.
BOOL CStockKey::UpdateTick(int kind, int arg1, int arg2) {
    (void)arg1;
    (void)arg2;
    if (!m_data || kind <= 0 || kind >= QV_TICK_KIND_COUNT) return FALSE;
    const qv::TickSeries* s = m_data->Ticks(kind);
    m_takenTick[static_cast<size_t>(kind)] = s ? s->Version() : 0;
    m_takenRows[static_cast<size_t>(kind)] = s ? s->Count() : 0;
    return TRUE;
}

BOOL CStockKey::UpdateNotsequenceTick(int kind) { return UpdateTick(kind, 0, 0); }

BOOL CStockKey::AddTickID(int kind) { return m_data && kind > 0 && kind < QV_TICK_KIND_COUNT ? TRUE : FALSE; }

BOOL CStockKey::UpdateData(int type) {
    if (!m_data) return FALSE;
    return UpdateDBData(type, "");
}

// Drops what this key has cached and sets its marks back to zero, so data already in the store can
// be reported as updated again. The store itself and the subscription are untouched.
BOOL CStockKey::ClearBuffer(int flag) {
    (void)flag;
    if (!m_data) return FALSE;
    m_db.clear();
    m_blocks.clear();
    m_histDays.clear();
    m_histDate = 0;
    m_takenQuote = 0;
    m_takenTick.fill(0);
    m_takenRows.fill(0);
    return TRUE;
}

BOOL CStockKey::UpdatePageupTickData(int kind, int firstRow, int count) {
    // The store holds the whole trade date: every earlier row is already there.
    (void)firstRow;
    (void)count;
    return m_data && kind > 0 && kind < QV_TICK_KIND_COUNT;
}

// Tells whether a notification concerns this key, 1 for yes and 0 for no; it changes nothing in
// the key. The data is read with memcpy, so the buffer need not be aligned.
int CStockKey::OnVDSDataNotify(WPARAM kind, LPARAM data) {
    if (!m_data || !data) return 0;
    const auto* bytes = reinterpret_cast<const char*>(data);
    switch (static_cast<int>(kind)) {
    case VDS_QUOTE: case VDS_QUOTE_TICK: case VDS_TICK: case VDS_TICK_RELOAD:
    case VDS_DB_DATA: case VDS_BAR_DATA: case VDS_HIST_DAY: case VDS_FIX_PAGE: {
        char id[20];
        std::memcpy(id, bytes, sizeof id);
        // The last byte is overwritten so the id is terminated even if the record fills all 20
        // bytes.
        id[19] = '\0';
        return IsMyID(id) ? 1 : 0;
    }
    case VDS_SYMBOL_TABLE: {
        // A symbol table concerns a whole exchange: its first two bytes are the exchange number,
        // and every key on that exchange answers 1.
        int16_t exch;
        std::memcpy(&exch, bytes, sizeof exch);
        return exch == m_data->Static().exchId ? 1 : 0;
    }
    case VDS_EXCH_SYMBOL_CHANGE: {
        VDSExchSymbolChange rec;
        std::memcpy(&rec, bytes, sizeof rec);
        if (rec.exchId != m_data->Static().exchId) return 0;
        return NamesSymbol(rec, m_data->Static()) ? 1 : 0;
    }
    default:
        return 0;
    }
}

// ---- sessions ------------------------------------------------------------------------------

int CStockKey::GetTradeTime(int i) const {
    if (!m_data || i < 0) return -1;
    const auto& s = m_data->Static().sessions;
    if (i >= static_cast<int>(s.size())) return -1;
    // Opening and closing times are packed into one number: a session from 900 to 1330 gives
    // 9001330, one from 1500 to 500 gives 15000500. Divide by 10000 for the opening and take the
    // remainder for the close.
    return s[static_cast<size_t>(i)].first * 10000 + s[static_cast<size_t>(i)].second;
}

int CStockKey::GetTradingDate() const {
    if (!m_data) return QV_MISSING;
    // The source decides the date unless this key owns its data or no source is running; then the
    // date stored with the data is used, with zero meaning none.
    if (qv::IQuoteSource* source = qv::GetQuoteSource(); source && !m_owned) return source->TradingDate(*m_data);
    return m_data->tradeDate ? m_data->tradeDate : QV_MISSING;
}

int CStockKey::GetEndDate() const {
    if (!m_data) return QV_MISSING;
    if (qv::IQuoteSource* source = qv::GetQuoteSource(); source && !m_owned) return source->EndDate(*m_data);
    return QV_MISSING;
}

int CStockKey::GetSegDataParam(std::vector<SegParam>& out) const {
    out.clear();
    if (!m_data) return 0;
    for (const auto& seg : m_data->Static().sessions) {
        // Session times are in hhmm form, while GetSegDate expects seconds since midnight: 845
        // becomes 8 * 3600 + 45 * 60 = 31500.
        int open = (seg.first / 100) * 3600 + (seg.first % 100) * 60;
        out.push_back({GetSegDate(open), seg.first, seg.second});
    }
    return static_cast<int>(out.size());
}

int CStockKey::GetSegDate(int time) const {
    if (!m_data) return QV_MISSING;
    const auto& s = m_data->Static().sessions;
    int first = m_data->Field(FID_FIRST_DAY);
    // A first session that opens later than it closes runs past midnight. With 1500 to 500 the
    // opening is 54000 seconds, so 15:00 or later gets the first day, while 02:00 (7200) or a day
    // session at 08:45 (31500) gets the trading date.
    if (!s.empty() && s.front().first > s.front().second && first != QV_MISSING) {
        // night session: times from its opening belong to the evening before
        int secs = time;
        int open = (s.front().first / 100) * 3600 + (s.front().first % 100) * 60;
        if (secs >= open) return first;
    }
    int d = GetTradingDate();
    return d;
}
