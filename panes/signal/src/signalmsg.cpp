// Signal messages and the message source of the scrolling signal line.
#include "panes/signal/signalmsg.h"

#include "common/base/appwnd.h"
#include "common/managers/managerregistry.h"
#include "dizi/fontref.h"
#include "common/paint/colorset.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "panes/signal/signalmodedata.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

// ---- record ----

namespace {

// Lengths are compared first, so memcmp reads only bytes that both strings hold, and a zero byte
// inside a text counts like any other.
bool SameSignalBytes(const CString& a, const CString& b)
{
    return a.GetLength() == b.GetLength() && std::memcmp(a.GetString(), b.GetString(), a.GetLength()) == 0;
}

} // namespace

// The colour is left out of the comparison, so two records that differ only in colour are equal.
BOOL CSignalMsgRec::IsEqual(const CSignalMsgRec& o) const
{
    // Both arrays must name the fields in the same order, because the loop pairs them by index; a
    // new text field goes into both at the same place.
    const CString* const mine[] = {&timeText, &caption, &targetId, &priceText, &changeText,
                                   &ratioText, &volumeText, &totalText, &message, &signalId};
    const CString* const theirs[] = {&o.timeText, &o.caption, &o.targetId, &o.priceText, &o.changeText,
                                     &o.ratioText, &o.volumeText, &o.totalText, &o.message, &o.signalId};
    for (size_t i = 0; i < std::size(mine); ++i)
        if (!SameSignalBytes(*mine[i], *theirs[i]))
            return FALSE;
    return ratioSign == o.ratioSign && changeSign == o.changeSign && ref == o.ref && price == o.price &&
           volume == o.volume && total == o.total && inOut == o.inOut && prevPrice == o.prevPrice &&
           limitUp == o.limitUp && limitDown == o.limitDown && timeValue == o.timeValue && date == o.date &&
           symbolType == o.symbolType && tickIndex == o.tickIndex;
}

namespace {

constexpr UINT kLoggedInText = 47246;
constexpr UINT kNotLoggedInText = 47248;
constexpr int kMissing = static_cast<int>(0x80000000u);

struct ThresholdAlert {
    const char* id;
    int kind;
};
constexpr ThresholdAlert kThresholdAlerts[] = {
    {"AL000134.TW", 0}, {"AL000135.TW", 1}, {"AL000057.HK", 0},
    {"AL000058.HK", 1}, {"AL000064.SH", 0}, {"AL000065.SH", 1},
};

} // namespace

namespace signalmsg {

// Turns an alert id into 0, 1 or 2, or -1 for an unknown market. The value indexes
// kConditionOfMarket and the pane's kMarketLabels, so the three orders have to agree.
int GetMarket(const CString& id)
{
    CString exch;
    CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
    CString code;
    int exchId = 0;
    // Without a symbol table, or for an id it does not know, the text after the last dot decides:
    // AL000134.TW yields TW and 0, and an id without a dot yields -1.
    if (table && table->GetSymbolAndExchID(id, code, exchId)) {
        exch = GetSymbolExchangePart(id);
    } else {
        const int dot = id.ReverseFind('.');
        if (dot < 0)
            return -1;
        exch = id.Mid(dot + 1);
    }
    if (exch.CompareNoCase("TW") == 0)
        return 0;
    if (exch.CompareNoCase("HK") == 0)
        return 1;
    if (exch.CompareNoCase("SH") == 0)
        return 2;
    return -1;
}

// The comparison is exact, including case. kind may be null, and it stays untouched when the id is
// not in the table.
BOOL LookUpAlertKind(const CString& id, int* kind)
{
    for (const ThresholdAlert& a : kThresholdAlerts)
        if (id == a.id) {
            if (kind)
                *kind = a.kind;
            return TRUE;
        }
    return FALSE;
}

// Replaces %1, %2 and so on with the parameters of the first enabled condition that fits both
// market and alert index. With parameters 5 and 300, "%1/%2" becomes 5/300. Returns 1 once such a
// condition is found, even if the text held no placeholder; otherwise 0 with the text unchanged.
int FillConditionValues(const CSignalModeData* settings, int alert, CString& text, int market)
{
    static const int kConditionOfMarket[] = {1, 7, 8};
    if (!settings || market < 0 || market > 2)
        return 0;
    const int wanted = kConditionOfMarket[market];
    for (const CAlertCondition& c : settings->GetConditions()) {
        if (!c.m_enabled || c.m_id != wanted || c.m_listIndex != alert || c.m_params.empty())
            continue;
        // highest number first, so "%10" is never taken for "%1" and "0"
        for (size_t k = c.m_params.size(); k >= 1; --k) {
            CString placeholder, value;
            placeholder.Format("%%%d", static_cast<int>(k));
            value.Format("%d", c.m_params[k - 1]);
            text.Replace(placeholder, value);
        }
        return 1;
    }
    return 0;
}

// Packs the local calendar day into one number: 5 March 2024 gives 2024 * 10000 + 3 * 100 + 5 =
// 20240305. The day follows the local time zone; zero, negative and missing times give 0.
int LocalDateOf(int timeValue)
{
    if (timeValue == kMissing || timeValue <= 0)
        return 0;
    const std::time_t t = timeValue;
    std::tm tm{};
    localtime_r(&t, &tm);
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// The table's limit date must equal date, in the form LocalDateOf returns, so limits of another
// day are not taken. Both limits are read before an output is written, so on FALSE the caller's
// values stay as they were.
BOOL LookUpDayLimits(const CString& id, int date, int* limitUp, int* limitDown)
{
    CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
    long limitDate = 0;
    if (!table || id.IsEmpty() || !table->LookUpSymbolGetValue(169, id.GetString(), "", &limitDate) ||
        limitDate != date)
        return FALSE;
    long up = 0, down = 0;
    if (!table->LookUpSymbolGetValue(170, id.GetString(), "", &up) ||
        !table->LookUpSymbolGetValue(171, id.GetString(), "", &down))
        return FALSE;
    // a limit the table leaves missing reads as none (0)
    if (limitUp)
        *limitUp = up == kMissing ? 0 : static_cast<int>(up);
    if (limitDown)
        *limitDown = down == kMissing ? 0 : static_cast<int>(down);
    return TRUE;
}

} // namespace signalmsg

CStockKey* CSignalMsgSource::GetPoolStockKey(int alert) const
{
    if (!m_list || !m_pool || alert < 0 || alert >= m_list->GetCount())
        return nullptr;
    CString id;
    if (!m_list->GetSymbolIdString(alert, id, FALSE) || id.IsEmpty())
        return nullptr;
    return m_pool->GetPoolStockKey(id.GetString());
}

// Builds a record from two keys: the alert's key supplies the tick fields, a temporary key for the
// target stock supplies symbol type, change texts and previous price. On FALSE out may already be
// partly filled, so the caller must discard it, as AddFromTick does.
BOOL CSignalMsgSource::BuildMessage(CSignalMsgRec& out, int alert, int tick, int kind)
{
    CStockKey* key = GetPoolStockKey(alert);
    if (!key)
        return FALSE;
    key->UpdateQuote();
    key->UpdateTick(kind, 0, 0);
    out.signalId = key->GetID();
    key->GetTickFieldString(kind, tick, FID_TIME, out.timeText);
    out.date = signalmsg::LocalDateOf(key->GetField(FID_TRADE_DATE));
    key->GetTickFieldString(kind, tick, FID_SIGNAL_TARGET, out.targetId);
    if (out.targetId.IsEmpty())
        return FALSE;
    // the target stock, on the version block the program keeps for its quote keys
    IManagerRegistry* managers = GetManagerRegistry();
    const CString version = managers ? managers->GetVersionKey() : CString();
    CStockKey target;
    if (!target.Setup(out.targetId.GetString(), 0, nullptr, version.GetString(), 1))
        return FALSE;
    // The filters run before the target's quote update and the text building, so a rejected signal
    // skips that work.
    if (!PassesFilters(*key, target, tick, kind))
        return FALSE;
    target.UpdateQuote();
    out.symbolType = target.GetSymbolType();
    out.caption = GetSymbolCaption(out.targetId, CString(), TRUE, FALSE);
    out.ref = key->GetTickField(kind, tick, FID_REF);
    out.price = key->GetTickFieldString(kind, tick, FID_PRICE, out.priceText);
    key->GetTickFieldString(kind, tick, FID_VOLUME, out.volumeText);
    key->GetTickFieldString(kind, tick, FID_TOTAL_VOLUME, out.totalText);
    CString message = key->GetName();
    int thresholdKind = 0;
    if (signalmsg::LookUpAlertKind(out.signalId, &thresholdKind))
        FillConditionValues(alert, message, out.signalId, GetMarket(out.signalId), thresholdKind);
    out.message =
        alertcond::AlertListCaption(m_settings ? m_settings->GetConditions() : CAlertConditionList(), out.signalId, message);
    out.changeSign = target.GetPriceChangeString(out.price, out.ref, out.changeText, QVFMT_SIGNED);
    out.ratioSign = target.GetPriceChangeRatioString(out.price, out.ref, out.ratioText, 0);
    out.inOut = key->GetTickField(kind, tick, FID_SIDE);
    out.prevPrice = target.GetField(FID_PREV_PRICE);
    // the day's limit prices, when the symbol table holds them for the
    // signal's date
    signalmsg::LookUpDayLimits(out.targetId, out.date, &out.limitUp, &out.limitDown);
    return TRUE;
}

// TRUE means the price passes: present, positive and above the limit. The stored limit is divided
// as an integer, so 1250 becomes 12; a price of 12.00 does not pass, 12.05 does.
BOOL CSignalMsgSource::FailsPriceFilter(CStockKey& alertKey, int tick, int kind, int slot) const
{
    const int threshold = m_settings ? m_settings->GetPriceLimit(slot) / 100 : 0;
    CString text;
    const int v = alertKey.GetTickFieldString(kind, tick, FID_PRICE, text);
    return tick >= 0 && v != kMissing && text != "--" && v > 0 && !text.IsEmpty() &&
           std::atof(text.GetString()) > threshold;
}

// TRUE means the volume passes, and a value equal to the limit is enough. A missing or zero
// attribute gives FALSE, which PassesFilters takes as a rejection.
BOOL CSignalMsgSource::FailsAvgVolFilter(CStockKey& target, int slot) const
{
    int value = 0;
    return target.GetExtAttrIntField(4, "V1", value) && value > 0 && value != kMissing &&
           (!m_settings || value >= m_settings->GetAvgVolLimit(slot));
}

BOOL CSignalMsgSource::PassesExchFilter(CStockKey& target) const
{
    if (!m_settings)
        return FALSE;
    const CUIntArray& exchIds = m_settings->GetExchID();
    const int exch = target.GetExchID();
    // The OTC market is quoted as exchange 2 (sub-exchange "OTC"): the OTC
    // switch of exchange 1 admits it like a class "O" stock.
    const int listed = exch == 2 ? 1 : exch;
    for (INT_PTR k = 0; k < exchIds.GetSize(); ++k) {
        const int e = static_cast<int>(exchIds[k]);
        // Exchanges other than 1 match by number alone. For entry 1 the first letter of the
        // sub-exchange decides: a target on exchange 2 with sub-exchange OTC passes if the OTC
        // switch is on.
        if (e == exch && e != 1)
            return TRUE;
        if (e != 1 || listed != 1)
            continue;
        const CString sub = target.GetSubExchange();
        const char c = sub.IsEmpty() ? 0 : sub[0];
        if ((c == 'T' && m_settings->GetTSE()) || (c == 'O' && m_settings->GetOTC()))
            return TRUE;
    }
    return FALSE;
}

// Both helpers return TRUE for a value that passes, hence the negations below. Without settings
// nothing is filtered.
BOOL CSignalMsgSource::PassesFilters(CStockKey& alertKey, CStockKey& target, int tick, int kind) const
{
    if (!m_settings)
        return TRUE;
    // every enabled filter of every market slot applies to every signal
    for (int i = 0; i < CSignalModeData::kMarketCount; ++i) {
        if (m_settings->IsPriceFilterOn(i) > 0 && !FailsPriceFilter(alertKey, tick, kind, i))
            return FALSE;
        if (m_settings->IsAvgVolFilterOn(i) > 0 && !FailsAvgVolFilter(target, i))
            return FALSE;
    }
    return !m_settings->GetFilterByExch() || PassesExchFilter(target);
}

int CSignalMsgSource::FillConditionValues(int alert, CString& text, const CString& id, int market,
                                          int thresholdKind) const
{
    (void)id;
    if (thresholdKind != 0 && thresholdKind != 1)
        return 0;
    return signalmsg::FillConditionValues(m_settings, alert, text, market);
}

// New records go to the front of both queues. m_queue holds what TakeNext still has to hand out,
// m_history what RefillQueue starts over from; each drops its oldest record once m_limit is
// reached.
BOOL CSignalMsgSource::AddFromTick(int alert, const CSignalColourer* colourer, int tick, int kind)
{
    if (kind != 24 && kind != 25)
        return FALSE;
    CSignalMsgRec rec;
    if (!BuildMessage(rec, alert, tick, kind))
        return FALSE;
    if (colourer)
        rec.colour = colourer->GetMessageColor(rec);
    if (static_cast<int>(m_queue.size()) >= m_limit)
        m_queue.pop_back();
    if (static_cast<int>(m_history.size()) >= m_limit)
        m_history.pop_back();
    m_queue.push_front(rec);
    m_history.push_front(rec);
    return TRUE;
}

void CSignalMsgSource::RefillQueue() { m_queue.assign(m_history.begin(), m_history.end()); }

// An empty queue is filled again from the history, so the records repeat from newest to oldest.
// FALSE means that the history is empty too.
BOOL CSignalMsgSource::TakeNext(CSignalMsgRec& out)
{
    if (m_queue.empty())
        RefillQueue();
    if (m_queue.empty())
        return FALSE;
    out = m_queue.front();
    m_queue.pop_front();
    return TRUE;
}

// The return value tells the login state, not whether a record was made; out is filled either way.
// Month and day are not padded, as in 2024/3/5 09:07:02.
BOOL CSignalMsgSource::MakePlaceholder(CSignalMsgRec& out) const
{
    const BOOL loggedIn = g_pStockMgr ? g_pStockMgr->IsLogin() : FALSE;
    out = CSignalMsgRec();
    if (loggedIn) {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        out.timeText.Format("%d/%d/%d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                            tm.tm_min, tm.tm_sec);
        out.message = CStrUtil::LoadResourceString(kLoggedInText);
    } else {
        out.message = CStrUtil::LoadResourceString(kNotLoggedInText);
    }
    CColorSet* scheme = GetColorSetOfWnd(nullptr);
    out.colour = scheme ? scheme->GetColor(21) : RGB(0x80, 0x80, 0x80);
    return loggedIn;
}

CFontRef* CSignalMsgSource::GetFontRef(int kind) const { return m_settings ? m_settings->GetFont(kind) : nullptr; }

// Fills from the last item back: with three items the first record taken goes to items[2]. A null
// entry ends the call before a record leaves the queue. Placeholders appear only while the history
// is empty, because TakeNext otherwise repeats records.
int CSignalMsgSource::FillItems(const std::vector<CSignalMsgItem*>& items)
{
    if (items.empty() || std::find(items.begin(), items.end(), nullptr) != items.end())
        return 0;
    const size_t count = items.size();
    for (size_t i = 0; i < count; ++i) {
        CSignalMsgRec rec;
        if (!TakeNext(rec))
            MakePlaceholder(rec);
        items[count - 1 - i]->SetMessage(rec, GetFontRef(0), GetFontRef(1));
    }
    return 0;
}

// Both have to go: with the history kept, the next TakeNext would refill the queue with the old
// records.
void CSignalMsgSource::Clear()
{
    m_queue.clear();
    m_history.clear();
}
