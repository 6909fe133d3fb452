#pragma once
// The quote service's news of one symbol: the 166-byte headline records that
// the service delivers for a symbol, a start date and a day count, in the
// service's order. The list holds the service's handle until it is released.
#include "qvstock/qvdefs.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <vector>

class CStockNewsList {
public:
    CStockNewsList() = default;
    CStockNewsList(const CStockNewsList&) = delete;
    CStockNewsList& operator=(const CStockNewsList&) = delete;
    virtual ~CStockNewsList();

    // Asks the service for the news of `symbol` (`second`: the start date
    // text, `count`: the day count) and loads the headlines. Both texts must
    // be non-empty and the count positive; any failure releases everything.
    BOOL Open(const char* symbol, const char* second, int count);
    // Reloads the headlines of the open handle; FALSE (and none) when the
    // service gives none.
    BOOL LoadHeadlines();
    // Empties the list and gives the handle back.
    void Release();
    // Clears the symbol's headlines at the service, then releases.
    void Close();

    int GetCount() const { return static_cast<int>(m_items.size()); }
    // Copies headline `index`; FALSE for a bad index or no buffer.
    BOOL GetHeadline(int index, QVStockNews* out) const;
    const QVStockNews* GetEntry(int index) const {
        return index >= 0 && index < GetCount() ? &m_items[static_cast<size_t>(index)] : nullptr;
    }
    // The first headline equal to `record`, -1 when none.
    int FindHeadline(const QVStockNews* record) const;
    // Same number of headlines, pairwise equal.
    BOOL IsSameList(const CStockNewsList* other) const;
    // Two records are the same headline when their symbol, category,
    // provider, date texts, serials and titles agree.
    static bool SameHeadline(const QVStockNews& a, const QVStockNews& b);

    const CString& GetSymbol() const { return m_symbol; }
    const CString& GetSecondText() const { return m_second; }
    int GetDayCount() const { return m_count; }
    int GetHandle() const { return m_handle; }

private:
    int m_handle = 0;
    CString m_symbol;
    CString m_second;
    int m_count = 0;
    std::vector<QVStockNews> m_items;
};
