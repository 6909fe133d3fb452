// The news service: providers, day streams and the newest-first store.
#include "common/stock/newscage.h"
#include "common/stock/newslists.h"

#include "common/base/appservices.h"
#include "quote/vdapi.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "win32/timeutil.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <strings.h>

namespace {

CQVLog g_log("News");

const char* AppId() { return GetQvAppId().GetString(); }

// Reads a run of decimal digits of a fixed width; -1 when one is not a digit.
int ReadDigits(const char* text, int width) {
    int value = 0;
    for (int i = 0; i < width; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

int DateNumber(const char* field, size_t width) {
    return std::atoi(NewsFieldText(field, width).GetString());
}

} // namespace

CString NewsFieldText(const char* field, size_t width) {
    return CString(field, static_cast<int>(strnlen(field, width)));
}

// ---- CNewsTitleItem ---------------------------------------------------------------------------------

CNewsTitleItem::CNewsTitleItem() { std::memset(&Record, 0, sizeof Record); }

CNewsTitleItem::~CNewsTitleItem() { QVFreeNewsHeadline(Record); }

CNewsTitleItem::CNewsTitleItem(const CNewsTitleItem& other)
    : Mark(other.Mark), Time(other.Time), KeyText(other.KeyText), SymbolsText(other.SymbolsText),
      CategoriesText(other.CategoriesText), Record(other.Record), Shade(other.Shade) {
    Record.codes = nullptr;
    Record.array2 = nullptr;
}

CNewsTitleItem& CNewsTitleItem::operator=(const CNewsTitleItem& other) {
    if (this == &other) return *this;
    QVFreeNewsHeadline(Record);
    Mark = other.Mark;
    Time = other.Time;
    KeyText = other.KeyText;
    SymbolsText = other.SymbolsText;
    CategoriesText = other.CategoriesText;
    Record = other.Record;
    Record.codes = nullptr;
    Record.array2 = nullptr;
    Shade = other.Shade;
    return *this;
}

void CNewsTitleItem::Clear() {
    QVFreeNewsHeadline(Record);
    Mark = 0;
    Time = 0;
    std::memset(&Record, 0, sizeof Record);
    Shade = 1;
}

void CNewsTitleItem::TakeRecord(NewsHeadlineRecord& record) {
    QVFreeNewsHeadline(Record);
    std::memcpy(&Record, &record, sizeof Record);
    std::memset(&record, 0, sizeof record);
}

void CNewsTitleItem::GetCodes(CStringArray& out) const {
    out.RemoveAll();
    if (!Record.codes || Record.codeCount <= 0) return;
    for (int i = 0; i < Record.codeCount; ++i) {
        const char* code = Record.codes + 19 * i;
        if (code[0] == ' ') continue;
        CString text(code, 19);
        text.Trim();
        if (!text.IsEmpty()) out.Add(text);
    }
}

namespace {

// Whether one of the record's codes is in the sorted array.
BOOL AnyCodeIn(const NewsHeadlineRecord& record, const CStringArray* texts) {
    if (!record.codes || record.codeCount <= 0 || !texts || texts->GetSize() == 0) return FALSE;
    for (int i = 0; i < record.codeCount; ++i) {
        const char* code = record.codes + 19 * i;
        if (code[0] == ' ') continue;
        CString text(code, 19);
        text.Trim();
        if (FindSortedNewsText(texts, text)) return TRUE;
    }
    return FALSE;
}

void AppendCode(CString& list, const CString& code) {
    if (list.Find(code) != -1) return;
    // A text finished by an earlier pass has lost its last separator.
    if (!list.IsEmpty() && list[list.GetLength() - 1] != ',') list += ",";
    list += code;
    list += ",";
}

} // namespace

BOOL CNewsTitleItem::Match(const CNewsFilterList* filter, const CStringArray* symbols,
                           const CStringArray* categories) const {
    if (!filter) return TRUE;
    if (filter->IsMarkedOnly() && Mark == 0) return FALSE;
    if (filter->IsProviderFilter() && !filter->IsProviderChecked(ProviderCode())) return FALSE;
    if (filter->IsCategoryFilter() && !AnyCodeIn(Record, categories)) return FALSE;
    if (filter->IsSymbolFilter() && !AnyCodeIn(Record, symbols)) return FALSE;
    return TRUE;
}

BOOL CNewsTitleItem::InDateRange(const CNewsFilterList* filter, const char* fromDate, const char* toDate) const {
    if (!filter || !filter->IsDateFilter() || !fromDate || !*fromDate || !toDate || !*toDate) return TRUE;
    const CString date = DateText();
    return std::strcmp(date, fromDate) >= 0 && std::strcmp(date, toDate) <= 0;
}

void CNewsTitleItem::BuildCodeTexts(const CNewsFilterList* filter, const CStringArray* symbols) {
    if (!Record.codes || Record.codeCount <= 0) return;
    const bool symbolFilter = filter && filter->IsSymbolFilter();
    for (int i = 0; i < Record.codeCount; ++i) {
        const char* field = Record.codes + 19 * i;
        if (field[0] == ' ') continue;
        CString code(field, 19);
        code.Trim();
        if (symbolFilter && FindSortedNewsText(symbols, code)) break;
        if (code.Find('.') != -1) AppendCode(SymbolsText, code);
        else AppendCode(CategoriesText, code);
    }
    if (!SymbolsText.IsEmpty() && SymbolsText[SymbolsText.GetLength() - 1] == ',')
        SymbolsText.Truncate(SymbolsText.GetLength() - 1);
    if (!CategoriesText.IsEmpty() && CategoriesText[CategoriesText.GetLength() - 1] == ',')
        CategoriesText.Truncate(CategoriesText.GetLength() - 1);
}

// ---- store --------------------------------------------------------------------------------------------

bool NewsTitleKeyOrder::operator()(const NewsTitleKey& a, const NewsTitleKey& b) const {
    if (a.Time != b.Time) return a.Time > b.Time;
    const int c = std::strcmp(a.Provider, b.Provider);
    if (c != 0) return c > 0;
    return a.Serial > b.Serial;
}

int32_t ParseNewsTime(const char* dateText, const char* timeText) {
    if (!dateText || std::strlen(dateText) != 8) return 0;
    const int year = ReadDigits(dateText, 4), month = ReadDigits(dateText + 4, 2), day = ReadDigits(dateText + 6, 2);
    if (year <= 0 || month <= 0 || day <= 0 || month > 12 || day > 31) return 0;
    int hour = 0, minute = 0, second = 0;
    if (timeText && std::strlen(timeText) == 6) {
        hour = std::max(ReadDigits(timeText, 2), 0);
        minute = std::max(ReadDigits(timeText + 2, 2), 0);
        second = std::max(ReadDigits(timeText + 4, 2), 0);
    }
    return static_cast<int32_t>(CTime(year, month, day, hour, minute, second).GetTime());
}

void StoreNewsTitle(NewsTitleStore& store, int32_t mark, int32_t time, const char* keyText,
                    NewsHeadlineRecord* record) {
    NewsTitleKey key;
    key.Time = time;
    if (record) {
        key.Provider = NewsFieldText(record->provider, sizeof record->provider);
        key.Serial = record->serial;
    }
    auto it = store.find(key);
    if (it != store.end()) {
        CNewsTitleItem& item = *it->second;
        const uint8_t shade = item.Shade;
        item.Clear();
        item.Shade = shade;
        item.Mark = mark;
        item.Time = time;
        item.KeyText = keyText ? keyText : "";
        if (record) item.TakeRecord(*record);
        return;
    }
    auto item = std::make_shared<CNewsTitleItem>();
    item->Mark = mark;
    item->Time = time;
    item->KeyText = keyText ? keyText : "";
    if (record) item->TakeRecord(*record);
    item->Shade = store.empty() ? 1 : static_cast<uint8_t>(store.rbegin()->second->Shade ? 0 : 1);
    store.emplace(std::move(key), std::move(item));
}

void EraseProviderTitles(NewsTitleStore& store, const char* providerCode) {
    const char* code = providerCode ? providerCode : "";
    std::erase_if(store, [code](const auto& entry) { return std::strcmp(entry.first.Provider, code) == 0; });
}

void CNewsCage::RemoveHeadlines(const char* key) {
    const CString text = key ? key : "";
    std::erase_if(m_store, [&text](const auto& entry) { return entry.second && entry.second->KeyText == text; });
}

BOOL StoreLoadedHeadline(NewsTitleStore& store, int32_t mark, NewsHeadlineRecord& r) {
    const CString date = NewsFieldText(r.date, sizeof r.date);
    const CString time = NewsFieldText(r.time, sizeof r.time);
    const CString provider = NewsFieldText(r.provider, sizeof r.provider);
    const CString title = NewsFieldText(r.title, sizeof r.title);
    const int32_t t = ParseNewsTime(date, time);
    if (t == 0 || title.IsEmpty() || provider.IsEmpty()) {
        g_log.Write(QVLOG_WARN, "news headline %s,%s,%d dropped: %s", provider.GetString(), date.GetString(),
                    r.serial, t == 0 ? "bad date" : title.IsEmpty() ? "no title" : "no provider");
        return FALSE;
    }
    CString key;
    key.Format("%s,%s,%d", provider.GetString(), date.GetString(), r.serial);
    StoreNewsTitle(store, mark, t, key, &r);
    return TRUE;
}

std::vector<NewsProviderRecord> ChooseAllowedProviders(const std::vector<NewsProviderRecord>& all,
                                                       const QVS_AUTHINFO* rights, int rightCount) {
    // The rights only narrow the filter list: when they enable no provider
    // (or there are none) every provider is offered.
    if (!rights || rightCount <= 0) return all;
    std::vector<NewsProviderRecord> kept;
    for (const NewsProviderRecord& p : all) {
        const CString code = NewsFieldText(p.code, sizeof p.code);
        for (int i = 0; i < rightCount; ++i) {
            if (strcasecmp(NewsFieldText(rights[i].ID, sizeof rights[i].ID), code) != 0) continue;
            if (rights[i].Valid != 0) kept.push_back(p);
            break;
        }
    }
    return kept.empty() ? all : kept;
}

// ---- CqvNewsProviderInfo -------------------------------------------------------------------------------

CqvNewsProviderInfo::CqvNewsProviderInfo() { std::memset(&m_record, 0, sizeof m_record); }

CqvNewsProviderInfo::~CqvNewsProviderInfo() { Release(TRUE); }

void CqvNewsProviderInfo::UpdateSubscription(const char* caller, bool withCode) {
    const bool want = m_setupHold || m_refCount > 0;
    const CString code = GetCode();
    if (want && !m_subscribed) {
        if (withCode) g_log.Write(QVLOG_INFO, "CqvNewsProviderInfo::%s call VDAddNews %s", caller, code.GetString());
        else g_log.Write(QVLOG_INFO, "CqvNewsProviderInfo::%s call VDAddNews", caller);
        m_subscribed = VDAddNews(&m_record) != FALSE;
    } else if (!want && m_subscribed) {
        if (withCode) g_log.Write(QVLOG_INFO, "CqvNewsProviderInfo::%s call VDRemoveNews %s", caller, code.GetString());
        else g_log.Write(QVLOG_INFO, "CqvNewsProviderInfo::%s call VDRemoveNews", caller);
        VDRemoveNews(&m_record);
        m_subscribed = false;
    }
}

BOOL CqvNewsProviderInfo::Setup(const NewsProviderRecord* record, NewsTitleStore* store) {
    if (!record || !store) {
        Release(FALSE);
        return FALSE;
    }
    // Keep the subscription across a set-up of the same provider: only the
    // streams and headlines are replaced.
    const bool sameProvider = std::memcmp(m_record.code, record->code, sizeof m_record.code) == 0;
    const NewsProviderRecord copy = *record;
    if (!sameProvider && m_subscribed) {
        m_setupHold = false;
        const int32_t counted = m_refCount;
        m_refCount = 0;
        UpdateSubscription("Setup", true);
        m_refCount = counted;
    }
    if (m_store) EraseProviderTitles(*m_store, GetCode());
    for (int h : m_handles)
        if (h) VDReleaseNewsSymbol(h);
    m_handles.clear();
    m_days.clear();

    m_record = copy;
    m_store = store;
    m_setupHold = true;
    UpdateSubscription("Setup", true);

    void* days = nullptr;
    int count = 0;
    if (!VDGetNewsSymbolInfos(&m_record, &days, &count)) {
        if (days) VDFree(days);
        Release(FALSE);
        return FALSE;
    }
    try {
        if (days && count > 0) {
            const auto* first = static_cast<const NewsDayRecord*>(days);
            m_days.assign(first, first + count);
        }
        m_handles.assign(m_days.size(), 0);
    } catch (const std::bad_alloc&) {
        if (days) VDFree(days);
        Release(FALSE);
        return FALSE;
    }
    if (days) VDFree(days);
    for (size_t i = 0; i < m_days.size(); ++i) {
        const CString date = NewsFieldText(m_days[i].date, sizeof m_days[i].date);
        const int handle = VDGetNewsSymbol(&m_days[i], date);
        if (!handle) continue;
        m_handles[i] = handle;
        if (m_days[i].lastSerial != 0) LoadHeadlines(static_cast<int>(i), 1, m_days[i].lastSerial);
    }
    return TRUE;
}

void CqvNewsProviderInfo::Release(BOOL force) {
    if (m_store) EraseProviderTitles(*m_store, GetCode());
    for (int h : m_handles)
        if (h) VDReleaseNewsSymbol(h);
    m_handles.clear();
    m_days.clear();
    m_setupHold = false;
    if (force && m_subscribed) {
        g_log.Write(QVLOG_INFO, "CqvNewsProviderInfo::Release call VDRemoveNews %s", GetCode().GetString());
        VDRemoveNews(&m_record);
        m_subscribed = false;
    } else {
        UpdateSubscription("Release", true);
    }
}

void CqvNewsProviderInfo::AddNews() {
    g_log.Write(QVLOG_INFO, "CqvNewsProviderInfo::AddNews Start RefCount = %d", m_refCount);
    ++m_refCount;
    UpdateSubscription("AddNews", false);
}

void CqvNewsProviderInfo::RemoveNews() {
    g_log.Write(QVLOG_INFO, "CqvNewsProviderInfo::RemoveNews Start RefCount = %d", m_refCount);
    if (m_refCount == 0) return;
    --m_refCount;
    UpdateSubscription("RemoveNews", false);
}

const NewsDayRecord* CqvNewsProviderInfo::GetDay(int index) const {
    return index >= 0 && index < static_cast<int>(m_days.size()) ? &m_days[static_cast<size_t>(index)] : nullptr;
}

int CqvNewsProviderInfo::GetDayHandle(int index) const {
    return index >= 0 && index < static_cast<int>(m_handles.size()) ? m_handles[static_cast<size_t>(index)] : 0;
}

int CqvNewsProviderInfo::FindDay(const char* dateText) const {
    if (!dateText) return -1;
    for (size_t i = 0; i < m_days.size(); ++i)
        if (NewsFieldText(m_days[i].date, sizeof m_days[i].date) == dateText) return static_cast<int>(i);
    return -1;
}

BOOL CqvNewsProviderInfo::LoadHeadlines(int dayIndex, int firstSerial, int count) {
    const NewsDayRecord* day = GetDay(dayIndex);
    const int handle = GetDayHandle(dayIndex);
    if (!m_store || !day || !handle || count <= 0) return FALSE;
    std::vector<NewsHeadlineRecord> records;
    try {
        records.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    std::memset(records.data(), 0, records.size() * sizeof(NewsHeadlineRecord));
    const int n = std::min(VDGetNewsHeadline(handle, records.data(), firstSerial, count, AppId()), count);
    for (int i = 0; i < n; ++i) {
        try {
            StoreLoadedHeadline(*m_store, day->mark, records[static_cast<size_t>(i)]);
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    const int last = firstSerial + count - 1;
    NewsDayRecord& d = m_days[static_cast<size_t>(dayIndex)];
    if (d.lastSerial < last) d.lastSerial = static_cast<int16_t>(std::min(last, 32767));
    for (NewsHeadlineRecord& r : records) QVFreeNewsHeadline(r);
    return TRUE;
}

// ---- CNewsCage -----------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CNewsCage, CObject)

CNewsCage::CNewsCage() = default;

CNewsCage::~CNewsCage() {
    ReleaseProviders("");
    FreeCategories();
}

int CNewsCage::OnNewsNotify(int kind, const void* data) {
    const auto* notify = static_cast<const NewsNotifyRecord*>(data);
    switch (kind) {
    case VDS_NEWS:
        Sync("");
        return 1;
    case VDS_NEWS_SYNC:
        Sync(data ? static_cast<const char*>(data) : "");
        return 1;
    case VDS_NEWS_DAYS: {
        if (!notify) return 0;
        const CString code = NewsFieldText(notify->provider, sizeof notify->provider);
        CqvNewsProviderInfo* info = FindProvider(code);
        if (!info) {
            Sync("");
        } else {
            const NewsProviderRecord record = info->GetRecord();
            if (!info->Setup(&record, &m_store)) Sync("");
        }
        return 1;
    }
    case VDS_NEWS_HEADLINE:
    case VDS_NEWS_HEADLINES: {
        if (!notify) return 0;
        const CString code = NewsFieldText(notify->provider, sizeof notify->provider);
        CqvNewsProviderInfo* info = FindProvider(code);
        if (!info) {
            // A provider not subscribed: everything is read again, then the
            // announced headlines are fetched from the provider set up anew
            // (its day streams may not count them yet).
            Sync("");
            info = FindProvider(code);
            if (!info) return 1;
        }
        const int day = info->FindDay(NewsFieldText(notify->date, sizeof notify->date));
        if (day >= 0) info->LoadHeadlines(day, notify->firstSerial, kind == VDS_NEWS_HEADLINE ? 1 : notify->count);
        return 1;
    }
    case VDS_NEWS_CATEGORY:
        LoadCategories();
        return 1;
    default:
        return 0;
    }
}

void CNewsCage::Sync(const char* providerCode) {
    void* raw = nullptr;
    int count = 0;
    if (!VDGetNewsProviderInfos(&raw, &count) || !raw || count <= 0) {
        if (raw) VDFree(raw);
        return;
    }
    const auto* records = static_cast<const NewsProviderRecord*>(raw);
    CString code = providerCode ? providerCode : "";
    bool changed = static_cast<int>(m_providers.size()) != count;
    for (int i = 0; !changed && i < count; ++i) {
        const CqvNewsProviderInfo* info = m_providers[static_cast<size_t>(i)].get();
        changed = !info || info->GetCode() != NewsFieldText(records[i].code, sizeof records[i].code);
    }
    if (changed) code.Empty();
    try {
        ReleaseProviders(code);
        if (code.IsEmpty()) m_providers.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            auto& slot = m_providers[static_cast<size_t>(i)];
            if (slot) continue;
            auto info = std::make_unique<CqvNewsProviderInfo>();
            if (!info->Setup(&records[i], &m_store)) {
                g_log.Write(QVLOG_WARN, "news provider %s not set up; later providers wait for the next sync",
                            NewsFieldText(records[i].code, sizeof records[i].code).GetString());
                break;
            }
            slot = std::move(info);
        }
    } catch (const std::bad_alloc&) {
        g_log.Write(QVLOG_ERROR, "news sync: out of memory");
    }
    VDFree(raw);
}

BOOL CNewsCage::LoadCategories() {
    void* raw = nullptr;
    int count = 0;
    if (!VDGetNewsCategoryInfos(&raw, &count)) {
        if (raw) VDFree(raw);
        return FALSE;
    }
    const auto* records = static_cast<const NewsCategoryRecord*>(raw);
    if (records && count > 0) m_categories.assign(records, records + count);
    else m_categories.clear();
    if (raw) VDFree(raw);
    return TRUE;
}

void CNewsCage::FreeCategories() { m_categories.clear(); }

void CNewsCage::ReleaseProviders(const char* providerCode) {
    if (!providerCode || !*providerCode) {
        m_providers.clear();
        m_store.clear();
        return;
    }
    for (auto& slot : m_providers)
        if (slot && slot->GetCode() == providerCode) slot.reset();
}

BOOL CNewsCage::GetProvider(int index, NewsProviderRecord* dest) const {
    CqvNewsProviderInfo* info = nullptr;
    if (!dest || !GetProviderInfo(index, &info)) return FALSE;
    *dest = info->GetRecord();
    return TRUE;
}

BOOL CNewsCage::GetProviderInfo(int index, CqvNewsProviderInfo** info) const {
    if (index < 0 || index >= GetProviderCount() || !m_providers[static_cast<size_t>(index)]) return FALSE;
    if (info) *info = m_providers[static_cast<size_t>(index)].get();
    return TRUE;
}

CqvNewsProviderInfo* CNewsCage::FindProvider(const char* code) const {
    if (!code || !*code) return nullptr;
    for (const auto& slot : m_providers)
        if (slot && slot->GetCode() == code) return slot.get();
    return nullptr;
}

BOOL CNewsCage::GetCategory(int index, NewsCategoryRecord* dest) const {
    if (!dest || index < 0 || index >= GetCategoryCount()) return FALSE;
    *dest = m_categories[static_cast<size_t>(index)];
    return TRUE;
}

void CNewsCage::AddNews(const char* providerCode) {
    if (providerCode && *providerCode) {
        if (CqvNewsProviderInfo* info = FindProvider(providerCode)) info->AddNews();
        return;
    }
    for (auto& slot : m_providers)
        if (slot) slot->AddNews();
}

void CNewsCage::RemoveNews(const char* providerCode) {
    if (providerCode && *providerCode) {
        if (CqvNewsProviderInfo* info = FindProvider(providerCode)) info->RemoveNews();
        return;
    }
    for (auto& slot : m_providers)
        if (slot) slot->RemoveNews();
}

BOOL CNewsCage::FillFilterList(CNewsFilterList* list) const {
    if (!list) return FALSE;
    QVS_AUTHINFO* rights = nullptr;
    int rightCount = 0;
    if (!QVSGetLoginInfoAuth(1, &rights, &rightCount) || !rights) rightCount = 0;
    try {
        std::vector<NewsProviderRecord> all;
        for (const auto& slot : m_providers)
            if (slot) all.push_back(slot->GetRecord());
        std::vector<NewsProviderRecord> kept = ChooseAllowedProviders(all, rights, rightCount);
        std::vector<NewsCategoryRecord> categories = m_categories;
        if (rights) QVSFree(rights);
        rights = nullptr;
        list->SetRecords(std::move(kept), std::move(categories));
    } catch (const std::bad_alloc&) {
        if (rights) QVSFree(rights);
        return FALSE;
    }
    return TRUE;
}

BOOL CNewsCage::GetDetail(const NewsHeadlineRecord* record, CString* text, CString* extra) const {
    if (!record || !text || !extra) return FALSE;
    CqvNewsProviderInfo* info = FindProvider(NewsFieldText(record->provider, sizeof record->provider));
    if (!info) return FALSE;
    const int day = info->FindDay(NewsFieldText(record->date, sizeof record->date));
    const int handle = info->GetDayHandle(day);
    if (day < 0 || !handle) return FALSE;
    return VDGetNewsDetail(handle, record->serial, *text, *extra, AppId()) ? TRUE : FALSE;
}

BOOL CNewsCage::ChooseDays(int* latest, int* earliest) const {
    int bestLatest = 0, bestEarliest = 0;
    for (const auto& slot : m_providers) {
        if (!slot || slot->GetDayCount() == 0) continue;
        int hi = 0, lo = 0;
        for (int i = 0; i < slot->GetDayCount(); ++i) {
            const int d = DateNumber(slot->GetDay(i)->date, sizeof slot->GetDay(i)->date);
            if (i == 0 || d > hi) hi = d;
            if (i == 0 || d < lo) lo = d;
        }
        if (hi > bestLatest || (hi == bestLatest && lo > bestEarliest)) {
            bestLatest = hi;
            bestEarliest = lo;
        }
    }
    *latest = bestLatest;
    *earliest = bestEarliest;
    return TRUE;
}

BOOL CNewsCage::GetLatestDay(CString& text) const {
    int latest = 0, earliest = 0;
    ChooseDays(&latest, &earliest);
    text.Empty();
    if (latest <= 0) return FALSE;
    text.Format("%08d", latest);
    return TRUE;
}

BOOL CNewsCage::GetEarliestDay(CString& text) const {
    int latest = 0, earliest = 0;
    ChooseDays(&latest, &earliest);
    text.Empty();
    if (earliest <= 0) return FALSE;
    text.Format("%08d", earliest);
    return TRUE;
}

BOOL CNewsCage::GetOldestDate(CString& text) const {
    // Oldest and newest stored date of each provider.
    std::map<CString, std::pair<int, int>> spans;
    for (const auto& [key, item] : m_store) {
        const int d = DateNumber(item->Record.date, sizeof item->Record.date);
        if (d <= 0) continue;
        auto [it, added] = spans.try_emplace(key.Provider, d, d);
        if (!added) {
            it->second.first = std::min(it->second.first, d);
            it->second.second = std::max(it->second.second, d);
        }
    }
    int newest = 0, oldest = 0;
    for (const auto& [provider, span] : spans)
        if (span.second > newest || (span.second == newest && span.first > oldest)) {
            newest = span.second;
            oldest = span.first;
        }
    text.Empty();
    if (oldest <= 0) return FALSE;
    text.Format("%08d", oldest);
    return TRUE;
}

std::shared_ptr<CNewsTitleItem> CNewsCage::FindStoredTitle(const char* providerCode, const char* dateText,
                                                           int serial) const {
    if (!providerCode || !dateText) return nullptr;
    const int date = std::atoi(dateText);
    for (const auto& [key, item] : m_store) {
        const int d = DateNumber(item->Record.date, sizeof item->Record.date);
        if (d > date) continue;
        if (d < date) break;
        // Within a day the store runs by time, so the other headlines of the
        // day are passed whatever their provider and serial.
        if (key.Serial == serial && std::strcmp(key.Provider, providerCode) == 0) return item;
    }
    return nullptr;
}
