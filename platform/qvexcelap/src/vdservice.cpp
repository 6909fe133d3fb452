// The quote service's automation object: its events over the feed's socket.
#include "qvexcelap/vdservice.h"

#include "feed_server.h"
#include "qvstock/qvdefs.h"

#include <cstdio>
#include <cstring>

namespace {

qvfeed::FeedServer& Service() {
    // Built on first use and destroyed at program exit, where its destructor stops a server still
    // running.
    static qvfeed::FeedServer server;
    return server;
}

} // namespace

BOOL qvVDServiceInit(const char* appId) {
    // A null appId goes on as an empty one, which Start refuses with a reason.
    if (!Service().Start("vds", appId ? appId : "")) {
        std::fprintf(stderr, "Quote service object: %s\n", Service().Error().c_str());
        return FALSE;
    }
    return TRUE;
}

void qvVDServiceFini() { Service().Stop(); }

BOOL qvVDServiceRunning() { return Service().Running(); }

// The record comes without a size, so it must be at least as large as the type its kind implies.
// Copying with memcpy makes no demand on its alignment.
std::string qvVDServiceEventText(int kind, const void* record) {
    if (!record) return {};
    const auto* bytes = static_cast<const char*>(record);
    switch (kind) {
    case VDS_CONNECT_STATE: {
        int32_t state = 0;
        std::memcpy(&state, bytes, sizeof state);
        return std::to_string(state);
    }
    case VDS_EXCH_SYMBOL_CHANGE: {
        VDSExchSymbolChange change;
        std::memcpy(&change, bytes, sizeof change);
        return std::to_string(change.exchId);
    }
    case VDS_BACK_PROGRESS: {
        VDSBackProgress p;
        std::memcpy(&p, bytes, sizeof p);
        // With done 30 and total 120 the text is 30/120.
        return std::to_string(p.done) + "/" + std::to_string(p.total);
    }
    case VDS_QUOTE:
    case VDS_QUOTE_TICK:
    case VDS_TICK:
    case VDS_TICK_RELOAD:
    case VDS_DB_DATA:
    case VDS_BAR_DATA:
    case VDS_HIST_DAY: {
        char id[sizeof VDSSymbolRecord{}.symbol];
        std::memcpy(id, bytes, sizeof id);
        // Ends the text even if the symbol fills its whole field.
        id[sizeof id - 1] = '\0';
        return id;
    }
    default: return {};
    }
}

// Call this on the quote thread, since NotifyRecord works on the topics. Clients advising a field
// get their new values queued before the event goes out. A kind without a text is still broadcast,
// with an empty one.
void qvVDServiceFireUIEvent(WPARAM kind, const void* record) {
    if (!Service().Running()) return;
    Service().NotifyRecord(kind, record);
    if (!Service().HasEventClients()) return;   // nobody listens: nothing to format
    Service().Broadcast(qvfeed::FormatEvent(static_cast<int>(kind), qvVDServiceEventText(static_cast<int>(kind), record)));
}
