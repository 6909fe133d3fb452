#pragma once
// What news windows hold of the news service: a filter list (the provider
// and category lists with the window's choices and five switches) and a
// headline list (copies of the stored headlines that pass a filter, newest
// first). Both are handed around through their virtual operations, in the
// order declared here; the window that asked for one owns it and ends it
// with Release.
#include "common/stock/newscage.h"

class CStockAttr;
class CStockList;

class CNewsFilterList {
public:
    CNewsFilterList() = default;
    CNewsFilterList(const CNewsFilterList&) = delete;
    CNewsFilterList& operator=(const CNewsFilterList&) = delete;

    virtual void Release();
    virtual int GetProviderCount() const;
    virtual BOOL GetProvider(int index, NewsProviderRecord* dest) const;
    virtual BOOL IsProviderFilter() const { return m_providerFilter; }
    virtual BOOL GetProviderCheck(int index) const;
    virtual void SetProviderFilter(BOOL value) { m_providerFilter = value; }
    virtual void SetProviderCheck(int index, BOOL value);
    virtual int GetCategoryCount() const;
    virtual BOOL GetCategory(int index, NewsCategoryRecord* dest) const;
    virtual BOOL IsCategoryFilter() const { return m_categoryFilter; }
    virtual BOOL GetCategoryCheck(int index) const;
    virtual void SetCategoryFilter(BOOL value) { m_categoryFilter = value; }
    virtual void SetCategoryCheck(int index, BOOL value);
    virtual BOOL IsMarkedOnly() const { return m_markedOnly; }
    virtual void SetMarkedOnly(BOOL value) { m_markedOnly = value; }
    virtual BOOL IsSymbolFilter() const { return m_symbolFilter; }
    virtual void SetSymbolFilter(BOOL value) { m_symbolFilter = value; }
    virtual BOOL IsDateFilter() const { return m_dateFilter; }
    virtual void SetDateFilter(BOOL value) { m_dateFilter = value; }
    virtual ~CNewsFilterList();

    // Replaces the records (checks all 0, switches 0).
    void SetRecords(std::vector<NewsProviderRecord> providers, std::vector<NewsCategoryRecord> categories);
    void Clear();
    // Whether a checked provider has this code (exact comparison).
    BOOL IsProviderChecked(const char* code) const;

private:
    bool m_hasProviders = false;
    bool m_hasCategories = false;
    std::vector<NewsProviderRecord> m_providers;
    std::vector<NewsCategoryRecord> m_categories;
    std::vector<int32_t> m_providerChecks;
    std::vector<int32_t> m_categoryChecks;
    int32_t m_providerFilter = 0;
    int32_t m_categoryFilter = 0;
    int32_t m_markedOnly = 0;
    int32_t m_symbolFilter = 0;
    int32_t m_dateFilter = 0;
};

class CNewsTitleList {
public:
    CNewsTitleList() = default;
    CNewsTitleList(const CNewsTitleList&) = delete;
    CNewsTitleList& operator=(const CNewsTitleList&) = delete;

    virtual void Release();
    // Refills the list from the store (maxCount -1: no limit).
    virtual BOOL QueryTitles(const CNewsFilterList* filter, const CStringArray* symbols, const CStringArray* categories,
                             const char* fromDate, const char* toDate, int maxCount);
    // Inserts the headline a notification names at its place; 1 when inserted.
    virtual int QueryTitlesEx(const NewsNotifyRecord* notify, const CNewsFilterList* filter,
                              const CStringArray* symbols, const CStringArray* categories, const char* fromDate,
                              const char* toDate, int maxCount);
    virtual BOOL GetCheckedCategories(const CNewsFilterList* filter, CStringArray& out) const;
    virtual BOOL AddRelatedSymbols(const char* symbolId, CStringArray& out) const;
    virtual int GetCount() const { return static_cast<int>(m_entries.size()); }
    virtual BOOL GetTitle(int index, NewsHeadlineRecord* dest) const;
    virtual int FindTitle(const NewsHeadlineRecord* record) const;
    virtual BOOL MatchTitle(int index, const NewsNotifyRecord* notify) const;
    // Asks the quote service for the providers' news again (all without an
    // array) and empties the list.
    virtual void UpdateNews(const CStringArray* providerCodes);
    virtual ~CNewsTitleList();

    BOOL Attach(CNewsCage* cage);
    CNewsCage* GetCage() const { return m_cage; }
    void Clear();
    const CNewsTitleItem* GetEntry(int index) const;
    BOOL GetDetail(int index, CString* text, CString* extra) const;
    // The news symbols of one symbol (its related codes and the id itself),
    // sorted; FALSE and none for an empty id.
    BOOL GetNewsSymbols(const char* symbolId, CStringArray& out) const;
    // The symbols a window filters by: every symbol of the list with its
    // related codes, else the one symbol; sorted.
    BOOL CollectSymbols(const CStockList* stockList, const CStockAttr* stockAttr, CStringArray& out) const;

private:
    CNewsCage* m_cage = nullptr;
    std::vector<std::unique_ptr<CNewsTitleItem>> m_entries;
};

// Sorts texts ascending by byte-wise comparison, and finds one in such an array.
void SortNewsTexts(CStringArray& texts);
BOOL FindSortedNewsText(const CStringArray* texts, const char* text);
