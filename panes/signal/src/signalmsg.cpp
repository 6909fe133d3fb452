// Signal messages and the message source of the scrolling signal line.
#include "panes/signal/signalmsg.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "panes/signal/signalmodedata.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

// ---- record ----

namespace {

void AssignSignalFields(CSignalRecord& to, const CSignalRecord& from)
{
    to.timeText = from.timeText;
    to.caption = from.caption;
    to.targetId = from.targetId;
    to.priceText = from.priceText;
    to.changeText = from.changeText;
    to.ratioText = from.ratioText;
    to.volumeText = from.volumeText;
    to.totalText = from.totalText;
    to.message = from.message;
    to.signalId = from.signalId;
    to.ratioSign = from.ratioSign;
    to.changeSign = from.changeSign;
    to.ref = from.ref;
    to.price = from.price;
    to.volume = from.volume;
    to.total = from.total;
    to.inOut = from.inOut;
    to.prevPrice = from.prevPrice;
    to.limitUp = from.limitUp;
    to.limitDown = from.limitDown;
    to.timeValue = from.timeValue;
    to.date = from.date;
    to.symbolType = from.symbolType;
    to.tickIndex = from.tickIndex;
    to.colour = from.colour;
}

bool SameSignalBytes(const CString& a, const CString& b)
{
    return a.GetLength() == b.GetLength() && std::memcmp(a.GetString(), b.GetString(), a.GetLength()) == 0;
}

} // namespace

CSignalRecord& CSignalRecord::operator=(const CSignalRecord& other)
{
    if (this != &other)
        AssignSignalFields(*this, other);
    return *this;
}

CSignalRecord& CSignalRecord::operator=(CSignalRecord&& other)
{
    if (this != &other)
        AssignSignalFields(*this, other);
    return *this;
}

BOOL CSignalRecord::IsEqual(const CSignalRecord& o) const
{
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

int GetMarket(const CString& id)
{
    CString exch;
    CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
    CString code;
    int exchId = 0;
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

int LocalDateOf(int timeValue)
{
    if (timeValue == kMissing || timeValue <= 0)
        return 0;
    const std::time_t t = timeValue;
    std::tm tm{};
    localtime_r(&t, &tm);
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

} // namespace signalmsg

CStockKey* CSignalQueue::GetPoolStockKey(int alert) const
{
    if (!m_list || !m_pool || alert < 0 || alert >= m_list->GetCount())
        return nullptr;
    CString id;
    if (!m_list->GetSymbolIdString(alert, id, FALSE) || id.IsEmpty())
        return nullptr;
    return m_pool->GetPoolStockKey(id.GetString());
}

BOOL CSignalQueue::BuildMessage(CSignalRecord& out, int alert, int tick, int kind)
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
    CStockKey target;
    if (!target.Setup(out.targetId.GetString()))
        return FALSE;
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
        signalmsg::FillConditionValues(m_settings, alert, message, signalmsg::GetMarket(out.signalId));
    out.message =
        alertcond::AlertListCaption(m_settings ? m_settings->GetConditions() : CAlertConditionList(), out.signalId, message);
    out.changeSign = target.GetPriceChangeString(out.price, out.ref, out.changeText, QVFMT_SIGNED);
    out.ratioSign = target.GetPriceChangeRatioString(out.price, out.ref, out.ratioText, 0);
    out.inOut = key->GetTickField(kind, tick, FID_SIDE);
    out.prevPrice = target.GetField(FID_PREV_PRICE);
    // the day's limits when the stock's quote is of the signal's date
    if (signalmsg::LocalDateOf(target.GetField(FID_TRADE_DATE)) == out.date) {
        const int up = target.GetField(FID_LIMIT_UP);
        const int down = target.GetField(FID_LIMIT_DOWN);
        out.limitUp = up == kMissing ? 0 : up;
        out.limitDown = down == kMissing ? 0 : down;
    }
    return TRUE;
}

BOOL CSignalQueue::PassesFilters(CStockKey& alertKey, CStockKey& target, int tick, int kind) const
{
    if (!m_settings)
        return TRUE;
    for (int i = 0; i < CSignalModeData::kMarketCount; ++i) {
        if (m_settings->IsPriceFilterOn(i) > 0) {
            const int threshold = m_settings->GetPriceLimit(i) / 100;
            CString text;
            const int v = alertKey.GetTickFieldString(kind, tick, FID_PRICE, text);
            if (tick < 0 || v == kMissing || text == "--" || v <= 0 || text.IsEmpty() ||
                !(std::atof(text.GetString()) > threshold))
                return FALSE;
        }
        if (m_settings->IsAvgVolFilterOn(i) > 0) {
            int value = 0;
            if (!target.GetExtAttrIntField(4, "V1", value) || value <= 0 || value == kMissing ||
                value < m_settings->GetAvgVolLimit(i))
                return FALSE;
        }
    }
    if (m_settings->GetFilterByExch()) {
        const CUIntArray& exchIds = m_settings->GetExchID();
        const int exch = target.GetExchID();
        for (INT_PTR k = 0; k < exchIds.GetSize(); ++k) {
            const int e = static_cast<int>(exchIds[k]);
            if (e != exch)
                continue;
            if (e != 1)
                return TRUE;
            const CString sub = target.GetSubExchange();
            const char c = sub.IsEmpty() ? 0 : sub[0];
            if ((c == 'T' && m_settings->GetTSE()) || (c == 'O' && m_settings->GetOTC()))
                return TRUE;
        }
        return FALSE;
    }
    return TRUE;
}

BOOL CSignalQueue::AddFromTick(int alert, const CSignalColourer* colourer, int tick, int kind)
{
    if (kind != 24 && kind != 25)
        return FALSE;
    CSignalRecord rec;
    if (!BuildMessage(rec, alert, tick, kind))
        return FALSE;
    if (colourer)
        rec.colour = colourer->GetMessageColor(rec);
    if (static_cast<int>(m_queue.size()) >= kLimit)
        m_queue.pop_back();
    if (static_cast<int>(m_history.size()) >= kLimit)
        m_history.pop_back();
    m_queue.push_front(rec);
    m_history.push_front(rec);
    return TRUE;
}

BOOL CSignalQueue::TakeNext(CSignalRecord& out)
{
    if (m_queue.empty())
        m_queue.assign(m_history.begin(), m_history.end());
    if (m_queue.empty())
        return FALSE;
    out = m_queue.front();
    m_queue.pop_front();
    return TRUE;
}

BOOL CSignalQueue::MakePlaceholder(CSignalRecord& out) const
{
    const BOOL loggedIn = g_pStockMgr ? g_pStockMgr->IsLogin() : FALSE;
    out = CSignalRecord();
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

void CSignalQueue::Clear()
{
    m_queue.clear();
    m_history.clear();
}
