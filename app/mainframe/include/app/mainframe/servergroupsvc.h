#pragma once
// The maker's servers seen from the shell:
//
// IServerGroupChangeSvc / CServerGroupChangeSvcImpl: which server group the
// login is served by, which other groups it may use (login information of
// the session service), and the move of the login to another group through
// the quote service manager.
//
// CServerClock: the quote server's clock estimated as the local clock plus
// the offset last measured against the quote service's server date and time;
// the server is asked again at most every 300 seconds, when a caller forces
// it, or when the local clock went back before the last measurement.
#include "win32/afxcoll.h"
#include "win32/cstring.h"

#include <cstdint>
#include <functional>

class IServerGroupChangeSvc {
public:
    virtual ~IServerGroupChangeSvc() = default;
    virtual CString CurrentServerGroupID() = 0;
    virtual CString CurrentServerGroupName() = 0;
    virtual CStringArray OtherServerGroupIDs() = 0;
    virtual CStringArray OtherServerGroupNames() = 0;
    virtual BOOL HandleChangeServerGroup(const CString& groupId) = 0;
};

class CServerGroupChangeSvcImpl : public IServerGroupChangeSvc {
public:
    // Login-information items of the session service.
    static constexpr int kItemGroupId = 29;
    static constexpr int kItemGroupName = 30;
    static constexpr int kItemGroupIds = 33;
    static constexpr int kItemGroupNames = 34;

    CString CurrentServerGroupID() override;
    CString CurrentServerGroupName() override;
    // The comma-separated lists without empty pieces and without the first
    // entry equal to the current group.
    CStringArray OtherServerGroupIDs() override;
    CStringArray OtherServerGroupNames() override;
    // FALSE only without the quote service manager; TRUE whatever the swap did.
    BOOL HandleChangeServerGroup(const CString& groupId) override;

    // The pieces of a comma list, empty ones dropped, the first equal to
    // `current` (case-sensitive) removed.
    static void SplitOthers(const CString& list, const CString& current, CStringArray& out);
};

class CServerClock {
public:
    // Sources of the local time (seconds since 1970) and of the server's
    // date (yyyymmdd) and time (hhmmss); the defaults are the system clock
    // and the quote service.
    using LocalClock = std::function<int32_t()>;
    using ServerDateTime = std::function<void(int& date, int& time)>;
    static constexpr int32_t kResyncSeconds = 300;

    CServerClock();
    CServerClock(LocalClock local, ServerDateTime server);

    // The local time (seconds since 1970) of a server date (yyyymmdd) and
    // time (hhmmss); 0 for a date or time that is none (win32::LocalMomentOf).
    static int32_t LocalTimeOf(int date, int time);

    void Reset();
    void Update(BOOL force);
    // Update, then the server time when known, else the local time.
    int32_t Now(BOOL force);

    int32_t GetLocalNow() const { return m_localNow; }
    int32_t GetOffset() const { return m_offset; }
    int32_t GetServerNow() const { return m_serverNow; }
    int32_t GetLastSync() const { return m_lastSync; }

private:
    void Resync();

    int32_t m_localNow = 0;
    int32_t m_offset = 0;
    int32_t m_serverNow = 0;
    int32_t m_lastSync = 0;
    LocalClock m_local;
    ServerDateTime m_server;
};
