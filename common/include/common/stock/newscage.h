#pragma once
// The news service: every provider's headlines in one store, newest first.
//
// CNewsCage is owned by the stock manager, which feeds it the news
// notifications of the quote service (message 1124, kinds 12, 16-19 and 23)
// and relays a notification to the windows only when the cage accepts it.
// For each provider of the quote service the cage holds one
// CqvNewsProviderInfo: the subscription at the quote service with the
// provider's day streams (one numbered stream of headlines per calendar day)
// and their handles. Windows never read the store directly: they own a
// CNewsTitleList (common/stock/newslists.h) that the cage fills.
//
// Headline records move between holders by copying their bytes and
// zero-filling the source, so the two arrays inside a record change hands
// without being copied; whoever holds a record frees its arrays.
// Everything here runs on the user-interface thread.
#include "qvstock/qvdefs.h"
#include "win32/afxcoll.h"
#include "win32/cobject.h"
#include "win32/cstring.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

using NewsProviderRecord = QVNewsProvider;
using NewsCategoryRecord = QVNewsCategory;
using NewsDayRecord = QVNewsDay;
using NewsHeadlineRecord = QVNewsHeadline;
using NewsNotifyRecord = QVNewsNotify;

class CNewsFilterList;
class CNewsTitleList;
struct QVS_AUTHINFO;

// A fixed text field of a record as a string (up to its first zero byte).
CString NewsFieldText(const char* field, size_t width);

// One stored headline.
class CNewsTitleItem {
public:
    CNewsTitleItem();
    virtual ~CNewsTitleItem();
    // A copy holds neither array of the record: both pointers are empty while
    // the counts stay those of the source.
    CNewsTitleItem(const CNewsTitleItem& other);
    CNewsTitleItem& operator=(const CNewsTitleItem& other);

    // Frees the arrays, zeroes Mark, Time and the record, Shade back to 1; the
    // three texts stay.
    void Clear();
    // Takes a record's bytes and zero-fills the source (its arrays change hands).
    void TakeRecord(NewsHeadlineRecord& record);

    // Filter and date tests of a listed headline (symbols and categories are
    // sorted ascending; either may be null).
    BOOL Match(const CNewsFilterList* filter, const CStringArray* symbols, const CStringArray* categories) const;
    BOOL InDateRange(const CNewsFilterList* filter, const char* fromDate, const char* toDate) const;
    // Gathers the related codes into SymbolsText and CategoriesText (see the
    // news notes): with the filter's symbol switch on, the codes from the
    // first one found in `symbols` on are left out.
    void BuildCodeTexts(const CNewsFilterList* filter, const CStringArray* symbols);

    CString ProviderCode() const { return NewsFieldText(Record.provider, sizeof Record.provider); }
    CString DateText() const { return NewsFieldText(Record.date, sizeof Record.date); }
    CString TimeText() const { return NewsFieldText(Record.time, sizeof Record.time); }
    CString TitleText() const { return NewsFieldText(Record.title, sizeof Record.title); }
    // The related codes of the record, trimmed, blank entries left out (none
    // when the array is absent).
    void GetCodes(CStringArray& out) const;

    int32_t Mark = 0;
    int32_t Time = 0;
    CString KeyText;
    CString SymbolsText;
    CString CategoriesText;
    NewsHeadlineRecord Record;
    uint8_t Shade = 1;
};

struct NewsTitleKey {
    int32_t Time = 0;
    CString Provider;
    int16_t Serial = 0;
};

// Newest first: later time, then greater provider code, then greater serial.
struct NewsTitleKeyOrder {
    bool operator()(const NewsTitleKey& a, const NewsTitleKey& b) const;
};

using NewsTitleStore = std::map<NewsTitleKey, std::shared_ptr<CNewsTitleItem>, NewsTitleKeyOrder>;

// The local calendar time of a YYYYMMDD date and HHMMSS time; 0 when the date
// is not 8 characters or has a zero year, month or day. A time that is not 6
// characters counts as 00:00:00.
int32_t ParseNewsTime(const char* dateText, const char* timeText);
// Stores one headline: a headline already stored under the same time,
// provider and serial takes the new content and keeps its Shade. The record
// (when given) is taken and zero-filled.
void StoreNewsTitle(NewsTitleStore& store, int32_t mark, int32_t time, const char* keyText,
                    NewsHeadlineRecord* record);
// Removes every headline of one provider.
void EraseProviderTitles(NewsTitleStore& store, const char* providerCode);
// Stores one headline as delivered by the quote service: a headline with an
// unreadable date, no provider or no title is dropped and logged (FALSE).
BOOL StoreLoadedHeadline(NewsTitleStore& store, int32_t mark, NewsHeadlineRecord& record);
// The providers a user may see by the login rights of kind 1: those whose
// first rights record of the same name (case ignored) is enabled, in order;
// every provider when there are no rights records at all.
std::vector<NewsProviderRecord> ChooseAllowedProviders(const std::vector<NewsProviderRecord>& all,
                                                       const QVS_AUTHINFO* rights, int rightCount);

// One provider's subscription, day streams and their handles.
class CqvNewsProviderInfo {
public:
    CqvNewsProviderInfo();
    virtual ~CqvNewsProviderInfo();
    CqvNewsProviderInfo(const CqvNewsProviderInfo&) = delete;
    CqvNewsProviderInfo& operator=(const CqvNewsProviderInfo&) = delete;

    // Subscribes the provider, reads its day streams and loads every day's
    // headlines into the store. Running it again replaces the streams and
    // headlines and keeps the one subscription.
    BOOL Setup(const NewsProviderRecord* record, NewsTitleStore* store);
    // Removes the provider's headlines from the store, gives the stream
    // handles back, frees the day records and drops the set-up's hold on the
    // subscription; `force` unsubscribes whatever the counted holders.
    void Release(BOOL force);
    // Counted subscriptions of windows.
    void AddNews();
    void RemoveNews();

    const NewsProviderRecord& GetRecord() const { return m_record; }
    CString GetCode() const { return NewsFieldText(m_record.code, sizeof m_record.code); }
    int GetDayCount() const { return static_cast<int>(m_days.size()); }
    const NewsDayRecord* GetDay(int index) const;
    int GetDayHandle(int index) const;
    int FindDay(const char* dateText) const;
    BOOL LoadHeadlines(int dayIndex, int firstSerial, int count);
    int GetRefCount() const { return m_refCount; }
    // Whether the provider is subscribed at the quote service now.
    BOOL IsSubscribed() const { return m_subscribed; }

private:
    // Subscribes or unsubscribes as the set-up and the counted holders want;
    // the log line names the calling operation (and the provider code).
    void UpdateSubscription(const char* caller, bool withCode);

    int32_t m_refCount = 0;
    NewsProviderRecord m_record;
    std::vector<NewsDayRecord> m_days;
    std::vector<int> m_handles;
    NewsTitleStore* m_store = nullptr;
    bool m_setupHold = false;    // a set-up wants the provider's news
    bool m_subscribed = false;   // VDAddNews in force
};

class CNewsCage : public CObject {
    DECLARE_DYNCREATE(CNewsCage)
public:
    CNewsCage();
    ~CNewsCage() override;
    CNewsCage(const CNewsCage&) = delete;
    CNewsCage& operator=(const CNewsCage&) = delete;

    // Handles one news notification; nonzero when it is to be relayed.
    virtual int OnNewsNotify(int kind, const void* data);

    void Sync(const char* providerCode);
    BOOL LoadCategories();
    void FreeCategories();
    void ReleaseProviders(const char* providerCode);

    int GetProviderCount() const { return static_cast<int>(m_providers.size()); }
    BOOL GetProvider(int index, NewsProviderRecord* dest) const;
    BOOL GetProviderInfo(int index, CqvNewsProviderInfo** info) const;
    CqvNewsProviderInfo* FindProvider(const char* code) const;
    int GetCategoryCount() const { return static_cast<int>(m_categories.size()); }
    BOOL GetCategory(int index, NewsCategoryRecord* dest) const;

    void AddNews(const char* providerCode);
    void RemoveNews(const char* providerCode);

    // Fills a filter list with the providers the user may see and every
    // category.
    BOOL FillFilterList(CNewsFilterList* list) const;
    BOOL GetDetail(const NewsHeadlineRecord* record, CString* text, CString* extra) const;
    BOOL GetLatestDay(CString& text) const;
    BOOL GetEarliestDay(CString& text) const;
    // The oldest headline date held for the provider whose stored headlines
    // reach furthest (of two reaching the same day, the one whose oldest is
    // newer), as "%08d"; FALSE and an empty text when nothing is stored.
    BOOL GetOldestDate(CString& text) const;

    int GetTitleCount() const { return static_cast<int>(m_store.size()); }
    NewsTitleStore& GetTitleStore() { return m_store; }
    const NewsTitleStore& GetTitleStore() const { return m_store; }
    std::shared_ptr<CNewsTitleItem> FindStoredTitle(const char* providerCode, const char* dateText, int serial) const;
    void ClearTitles() { m_store.clear(); }
    void RemoveProviderTitles(const char* providerCode) { EraseProviderTitles(m_store, providerCode); }
    // Removes every headline whose key ("provider,date,serial") equals the
    // text.
    void RemoveHeadlines(const char* key);

private:
    BOOL ChooseDays(int* latest, int* earliest) const;

    std::vector<NewsCategoryRecord> m_categories;
    std::vector<std::unique_ptr<CqvNewsProviderInfo>> m_providers;
    NewsTitleStore m_store;
};
