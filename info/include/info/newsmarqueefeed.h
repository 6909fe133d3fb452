#pragma once
// Which headline a news ticker shows next: the headlines not yet shown wait
// in a pending queue, newly arrived ones enter at its front, and when it runs
// dry it is refilled with the newest headlines of the window's list (or, with
// no list, with the last headlines that arrived), so the ticker cycles
// through the latest news and shows fresh headlines first. Both queues hold
// at most 10 headlines when filled by Update.
#include "common/stock/newscage.h"

#include <deque>

class CNewsTitleList;

struct CNewsHeadline {
    CString TimeText;     // HHMMSS
    CString Title;
    CString SymbolsText;
    NewsHeadlineRecord Record{};   // a list entry's copy: no arrays
};

class CNewsHeadlineQueue {
public:
    static constexpr int kQueueLimit = 10;

    CNewsHeadlineQueue() = default;
    virtual ~CNewsHeadlineQueue() = default;

    // Takes the headlines newer than the last one seen into both queues
    // (all of the list when the last one is no longer in it).
    void Update(const CNewsTitleList* list);
    // The next headline from the head or the tail of the pending queue,
    // refilled first when it is empty; FALSE when there is none.
    BOOL PopFront(CNewsHeadline* item, const CNewsTitleList* list);
    BOOL PopBack(CNewsHeadline* item, const CNewsTitleList* list);
    void Reset();
    int GetPendingCount() const { return static_cast<int>(m_pending.size()); }
    int GetRecentCount() const { return static_cast<int>(m_recent.size()); }
    const NewsHeadlineRecord& GetLastRecord() const { return m_last; }
    const std::deque<CNewsHeadline>& GetPending() const { return m_pending; }

private:
    BOOL Refill(const CNewsTitleList* list);

    std::deque<CNewsHeadline> m_pending;
    std::deque<CNewsHeadline> m_recent;
    NewsHeadlineRecord m_last{};
};
