// The server-group service of the session's login information and the
// estimate of the quote server's clock.
#include "app/mainframe/servergroupsvc.h"
#include "win32/localmoment.h"

#include "app/managers/mgrvd.h"
#include "app/managers/qvcmgr.h"
#include "quote/vdapi.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"

#include <ctime>
#include <string>

namespace {

constexpr int kLogInfo = 64;
CQVLog g_log("ServerGroup");

// The text is cut at its first NUL, so the unused rest of the buffer is dropped. A failed query
// gives an empty string, which callers cannot tell from an item that is empty.
CString LoginInfo(int item, int size) {
    std::string buffer(static_cast<size_t>(size), '\0');
    if (!QVSGetLoginInfo(item, buffer.data(), size)) return CString();
    return CString(buffer.c_str());
}

} // namespace

// ---- server groups ----------------------------------------------------------------

CString CServerGroupChangeSvcImpl::CurrentServerGroupID() {
    const CString id = LoginInfo(kItemGroupId, 128);
    g_log.Write(kLogInfo, "CServerGroupChangeSvcImpl::CurrentServerGroupID(): %s", id.GetString());
    return id;
}

CString CServerGroupChangeSvcImpl::CurrentServerGroupName() {
    const CString name = LoginInfo(kItemGroupName, 128);
    g_log.Write(kLogInfo, "CServerGroupChangeSvcImpl::CurrentServerGroupName(): %s", name.GetString());
    return name;
}

// Empty pieces are dropped, and the current entry is matched case-sensitively: the list "A,B,,C"
// with current "B" leaves A and C.
void CServerGroupChangeSvcImpl::SplitOthers(const CString& list, const CString& current, CStringArray& out) {
    out.RemoveAll();
    int start = 0;
    // After the last piece start is length + 1, which ends the loop. An empty list runs it once
    // and adds nothing.
    while (start <= list.GetLength()) {
        int comma = list.Find(',', start);
        if (comma < 0) comma = list.GetLength();
        const CString piece = list.Mid(start, comma - start);
        if (!piece.IsEmpty()) out.Add(piece);
        start = comma + 1;
    }
    for (INT_PTR i = 0; i < out.GetSize(); ++i) {
        if (out[i].Compare(current) == 0) {
            out.RemoveAt(i);
            break;
        }
    }
}

CStringArray CServerGroupChangeSvcImpl::OtherServerGroupIDs() {
    CStringArray ids;
    SplitOthers(LoginInfo(kItemGroupIds, 1024), CurrentServerGroupID(), ids);
    return ids;
}

CStringArray CServerGroupChangeSvcImpl::OtherServerGroupNames() {
    CStringArray names;
    SplitOthers(LoginInfo(kItemGroupNames, 1024), CurrentServerGroupName(), names);
    return names;
}

// FALSE means only that there is no manager; the result of the swap itself is not reported.
BOOL CServerGroupChangeSvcImpl::HandleChangeServerGroup(const CString& groupId) {
    MgrVD* vd = GetMgrVD();
    if (!vd) return FALSE;
    g_log.Write(kLogInfo, "CServerGroupChangeSvcImpl::HandleChangeServerGroup()");
    vd->SwapServerGroup(FALSE, groupId);
    return TRUE;
}

// ---- server clock -------------------------------------------------------------------

CServerClock::CServerClock()
    : CServerClock([] { return static_cast<int32_t>(std::time(nullptr)); },
                   [](int& date, int& time) {
                       date = VDGetServerDate();
                       time = VDGetServerTime();
                   }) {}

// Both time sources are passed in. An empty server source is allowed and leaves the server time to
// the start values in Resync.
CServerClock::CServerClock(LocalClock local, ServerDateTime server)
    : m_local(std::move(local)), m_server(std::move(server)) {}

// A zero m_localNow makes the next Update resync even when it is not forced.
void CServerClock::Reset() { m_localNow = m_offset = m_serverNow = m_lastSync = 0; }

void CServerClock::Update(BOOL force) {
    if (force || m_localNow == 0) {
        Resync();
        return;
    }
    m_localNow = m_local();
    // A local clock set back behind the last sync also forces a resync, because the stored offset
    // no longer fits it.
    if (m_lastSync > 0 && (m_localNow - m_lastSync >= kResyncSeconds || m_localNow < m_lastSync)) {
        Resync();
        return;
    }
    // Between syncs the server time is carried on from the local clock: an offset of 3 taken at
    // 1000 gives 1013 at 1010. Zero means unknown and stays zero until a resync succeeds.
    if (m_serverNow != 0) m_serverNow = m_localNow + m_offset;
}

int32_t CServerClock::Now(BOOL force) {
    Update(force);
    return m_serverNow != 0 ? m_serverNow : m_localNow;
}

// A date or time that cannot be converted gives 0, which the clock treats as no server time.
int32_t CServerClock::LocalTimeOf(int date, int time) {
    std::time_t moment = 0;
    return win32::LocalMomentOf(date, time, &moment) ? static_cast<int32_t>(moment) : 0;
}

void CServerClock::Resync() {
    m_localNow = m_local();
    int date = 0, time = -1;
    if (m_server) m_server(date, time);
    m_serverNow = LocalTimeOf(date, time);
    if (m_serverNow != 0) m_offset = m_serverNow - m_localNow;
    // The attempt is stamped even when no server time came back, so an unforced retry waits
    // kResyncSeconds instead of asking at every call.
    m_lastSync = m_localNow;
}
