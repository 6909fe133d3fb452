// MgrMsg: users of the message streams of the account-query channels.
#include "app/mgrmsg.h"

#include "qvlog/qvlog.h"
#include "qvtrademsg/vtmsg.h"

namespace {
CQVLog& MsgLog() {
    static CQVLog log("MgrMsg");
    return log;
}
} // namespace

std::string MgrMsg::StreamKey(LPCSTR msgId, LPCSTR msgKey) {
    // a separator keeps "AB"+"C" and "A"+"BC" apart
    return std::string(msgId ? msgId : "") + '\n' + (msgKey ? msgKey : "");
}

// Only the first user of a stream reaches VTAddMsg; later ones just raise the count. Two adds and
// two releases of one id and key go 1, 2, 1, 0, and the second release calls VTRemoveMsg. Returns
// 0 for a null or empty id or key.
int MgrMsg::AddMsgRef(LPCSTR msgId, LPCSTR msgKey, int) {
    if (!msgId || !*msgId || !msgKey || !*msgKey)
        return 0;
    const std::string key = StreamKey(msgId, msgKey);
    auto it = m_streamRefs.find(key);
    if (it == m_streamRefs.end()) {
        if (!VTAddMsg(msgId, msgKey, 0))
            return 0;
        // Entered only after VTAddMsg succeeded, so a refused stream leaves no entry and the next
        // call tries again.
        it = m_streamRefs.emplace(key, 0).first;
    }
    ++it->second;
    MsgLog().Write(256, "Msg AddRef MsgID=%s MsgKey=%s RefCount=%d", msgId, msgKey, it->second);
    return 1;
}

void MgrMsg::ReleaseMsgRef(LPCSTR msgId, LPCSTR msgKey) {
    auto it = m_streamRefs.find(StreamKey(msgId, msgKey));
    // A pair that was never added, null texts included, ends here before it reaches the log's %s.
    if (it == m_streamRefs.end())
        return;
    if (it->second > 0)
        --it->second;
    MsgLog().Write(256, "Msg RemoveRef MsgID=%s MsgKey=%s RefCount=%d", msgId, msgKey, it->second);
    if (it->second < 1) {
        VTRemoveMsg(msgId, msgKey);
        m_streamRefs.erase(it);
    }
}

int MgrMsg::GetMsgRefCount(LPCSTR msgId, LPCSTR msgKey) const {
    auto it = m_streamRefs.find(StreamKey(msgId, msgKey));
    return it == m_streamRefs.end() ? 0 : it->second;
}
