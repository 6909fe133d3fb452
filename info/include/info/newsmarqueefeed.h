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

struct NewsMarqueeItem {
    CString TimeText;     // HHMMSS
    CString Title;
    CString SymbolsText;
    NewsHeadlineRecord Record{};   // a list entry's copy: no arrays
};

class NewsMarqueeFeed {
public:
    static constexpr int kQueueLimit = 10;

    NewsMarqueeFeed() = default;
    virtual ~NewsMarqueeFeed() = default;

    // Takes the headlines newer than the last one seen into both queues
    // (all of the list when the last one is no longer in it).
    void Update(const CNewsTitleList* list);
    // The next headline from the head or the tail of the pending queue,
    // refilled first when it is empty; FALSE when there is none.
    BOOL PopFront(NewsMarqueeItem* item, const CNewsTitleList* list);
    BOOL PopBack(NewsMarqueeItem* item, const CNewsTitleList* list);
    void Reset();
    int GetPendingCount() const { return static_cast<int>(m_pending.size()); }
    int GetRecentCount() const { return static_cast<int>(m_recent.size()); }
    const NewsHeadlineRecord& GetLastRecord() const { return m_last; }
    const std::deque<NewsMarqueeItem>& GetPending() const { return m_pending; }

private:
    BOOL Refill(const CNewsTitleList* list);

    std::deque<NewsMarqueeItem> m_pending;
    std::deque<NewsMarqueeItem> m_recent;
    NewsHeadlineRecord m_last{};
};
