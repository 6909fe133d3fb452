// The news ticker's feed of headlines.
#include "info/newsmarqueefeed.h"

#include "common/stock/newslists.h"

#include <algorithm>

namespace {

// The record's two pointers are cleared, so a queued item holds nothing that points on from the
// list's entry.
NewsMarqueeItem MarqueeItemOf(const CNewsTitleItem& entry) {
    NewsMarqueeItem item;
    item.TimeText = entry.TimeText();
    item.Title = entry.TitleText();
    item.SymbolsText = entry.SymbolsText;
    item.Record = entry.Record;
    item.Record.codes = nullptr;
    item.Record.array2 = nullptr;
    return item;
}

// The newest item sits at the front. A full queue drops its back item first, so the size stays
// within kQueueLimit.
void PushNewestMarqueeItem(std::deque<NewsMarqueeItem>& queue, const NewsMarqueeItem& item) {
    if (static_cast<int>(queue.size()) >= NewsMarqueeFeed::kQueueLimit) queue.pop_back();
    queue.push_front(item);
}

} // namespace

void NewsMarqueeFeed::Update(const CNewsTitleList* list) {
    if (!list) return;
    // List index 0 is the newest headline. With m_last found at 3, entries 2, 1 and 0 are new;
    // when it isn't found, the whole list counts as new.
    const int found = list->FindTitle(&m_last);
    const int start = found < 0 ? list->GetCount() : found;
    // Oldest first, so entry 0 ends up at the front of both queues and in m_last.
    for (int i = start - 1; i >= 0; --i) {
        const CNewsTitleItem* entry = list->GetEntry(i);
        if (!entry) continue;
        m_last = entry->Record;
        m_last.codes = nullptr;
        m_last.array2 = nullptr;
        const NewsMarqueeItem item = MarqueeItemOf(*entry);
        PushNewestMarqueeItem(m_pending, item);
        PushNewestMarqueeItem(m_recent, item);
    }
}

// Works when m_pending has run dry: the newest list entries are replayed, or m_recent when the
// list is null or empty.
BOOL NewsMarqueeFeed::Refill(const CNewsTitleList* list) {
    if (!m_pending.empty()) return TRUE;
    if (list && list->GetCount() > 0) {
        for (int i = std::min(list->GetCount(), kQueueLimit) - 1; i >= 0; --i)
            if (const CNewsTitleItem* entry = list->GetEntry(i)) m_pending.push_front(MarqueeItemOf(*entry));
    } else {
        m_pending = m_recent;
    }
    return !m_pending.empty();
}

BOOL NewsMarqueeFeed::PopFront(NewsMarqueeItem* item, const CNewsTitleList* list) {
    if (!item || !Refill(list)) return FALSE;
    *item = m_pending.front();
    m_pending.pop_front();
    return TRUE;
}

BOOL NewsMarqueeFeed::PopBack(NewsMarqueeItem* item, const CNewsTitleList* list) {
    if (!item || !Refill(list)) return FALSE;
    *item = m_pending.back();
    m_pending.pop_back();
    return TRUE;
}

void NewsMarqueeFeed::Reset() {
    m_pending.clear();
    m_recent.clear();
    m_last = NewsHeadlineRecord{};
}
