#pragma once
// CMsgSymbol: the message manager's record of one message stream (a message
// id with a message key), passed as lParam of WM_MSG_NOTIFY (1144) to the
// windows that follow the streams: the stream's texts, one per row, and
// which of them the last update brought (first row and count).
//
// The rows are read from the trade-message calls (platform/qvtrademsg) while
// the symbol holds the stream's handle.
#include "qvnotice/qvnotice.h"
#include "win32/afxcoll.h"
#include "win32/cstring.h"

class CMsgSymbol {
public:
    CMsgSymbol() = default;
    CMsgSymbol(const char* msgId, const char* msgKey) : m_strMsgID(msgId), m_strMsgKey(msgKey) {}
    ~CMsgSymbol();
    CMsgSymbol(const CMsgSymbol&) = delete;
    CMsgSymbol& operator=(const CMsgSymbol&) = delete;

    // Subscribes the stream and keeps its handle; 0 when the id or key is
    // empty or the stream cannot be subscribed.
    int Subscribe();
    // Gives the handle back and unsubscribes the stream (when subscribed).
    void Unsubscribe();
    // Reads rows index (one-based) to index+count-1 from the stream. Rows
    // that change a stored text are listed in m_arrChanged; rows filled for
    // the first time are not. 1 when any row was stored.
    int UpdateData(int index, int count);
    // Reads the stream's header again (nothing without a handle).
    void RefreshHeader();
    // Empties the rows, the changed rows and the last update.
    void Clear();
    // Every row is changed: the update covers all of them.
    void MarkAllChanged();
    BOOL IsChanged(int row) const;
    int SetInstData(const char* data);
    bool IsSubscribed() const { return m_pHandle != nullptr; }

    int m_nServiceIndex = 0;   // the trading service the stream belongs to
    int m_nChannel = -1;       // channel number, -1 for a listener's stream
    CString m_strMsgID;
    CString m_strMsgKey;
    CString m_strLabel;        // label of the source (empty for a listener's stream)
    CString m_strOrigin;       // origin text, or the message key
    int m_bSubscribed = 0;     // 1 for a trading service's source, 0 for a listener
    void* m_pHandle = nullptr; // the stream's handle while subscribed
    MsgHeader m_header{};
    int m_nStatus = 0;         // channel status on the temporary status records
    void* m_pUserData = nullptr; // not owned
    int m_nRefCount = 0;       // users of the stream
    CStringArray m_arrRows;    // one text per row of the stream
    CUIntArray m_arrChanged;   // rows whose text changed in the last update
    int m_nUpdateStart = 0;    // zero-based first row of the last update
    int m_nUpdateCount = 0;    // rows of the last update
    CString m_strInstData;     // last instance text
};
