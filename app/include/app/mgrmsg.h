#pragma once
// The message service manager. Its channel and notification handling are not
// built yet: it keeps the base behaviour (hidden window in InitPos, nothing to
// connect). It counts the users of each message stream (message id and key)
// of the account-query channels: the first user subscribes the stream, the
// last one unsubscribes it.
#include "app/mgrbase.h"

#include <map>
#include <string>

class MgrMsg : public CMgrBase {
public:
    MgrMsg();

    // Adds a user of the stream; a stream without users is subscribed first.
    // 1, or 0 (nothing counted) when it cannot be subscribed.
    int AddMsgRef(LPCSTR msgId, LPCSTR msgKey, int serviceIndex);
    // Removes a user (never below 0); a stream left without users is
    // unsubscribed. Nothing for a stream that was never added.
    void ReleaseMsgRef(LPCSTR msgId, LPCSTR msgKey);
    // Users of a stream (0 when it is not subscribed).
    int GetMsgRefCount(LPCSTR msgId, LPCSTR msgKey) const;

private:
    static std::string StreamKey(LPCSTR msgId, LPCSTR msgKey);
    std::map<std::string, int> m_streamRefs;
};
