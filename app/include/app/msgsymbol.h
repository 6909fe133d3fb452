#pragma once
// CMsgSymbol: the message manager's record of one message stream (a message
// id with a message key), passed as lParam of WM_MSG_NOTIFY (1144) to the
// windows that follow the streams: the stream's texts, one per row, and
// which of them the last update brought.
#include "win32/afxcoll.h"
#include "win32/cstring.h"

class CMsgSymbol {
public:
    CMsgSymbol() = default;
    CMsgSymbol(const char* msgId, const char* msgKey) : m_strMsgID(msgId), m_strMsgKey(msgKey) {}

    int m_nServiceIndex = 0;   // the trading service the stream belongs to
    int m_nChannel = -1;       // channel number, -1 for a listener's stream
    CString m_strMsgID;
    CString m_strMsgKey;
    CStringArray m_arrRows;    // one text per row of the stream
    int m_nUpdateStart = 0;    // zero-based first row of the last update
    int m_nUpdateCount = 0;    // rows of the last update
};
