// The docking trade panes of the main frames, as the quote windows find them.
#include "panes/quotelist/tradeorderentry.h"

#include "common/base/appwnd.h"

#include <algorithm>
#include <vector>

namespace {

// The trade panes of the frames that exist, in the order they were made
// (user-interface thread only).
std::vector<ITradeOrderEntry*>& Entries() {
    static std::vector<ITradeOrderEntry*> entries;
    return entries;
}

} // namespace

void AddTradeOrderEntry(ITradeOrderEntry* entry) {
    if (entry)
        Entries().push_back(entry);
}

void RemoveTradeOrderEntry(ITradeOrderEntry* entry) { std::erase(Entries(), entry); }

ITradeOrderEntry* ITradeOrderEntry::OfWnd(CWnd* pWnd) {
    CWnd* frame = GetMainFrameOfWnd(pWnd);
    if (!frame)
        return nullptr;
    for (ITradeOrderEntry* entry : Entries())
        if (entry->GetOrderEntryFrame() == frame)
            return entry;
    return nullptr;
}

void ITradeOrderEntry::DropMenuContexts() {
    for (ITradeOrderEntry* entry : Entries())
        entry->DropMenuContext();
}
