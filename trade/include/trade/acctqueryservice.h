#pragma once
// CAcctStreamReader: how an account report window reads its message stream
// (message id = the account text, message key = the verified query id)
// through the message service's stream queries, incrementally from a
// continuation mark.
//
//   push (1144 relayed as 0x478) events 2 and 3: a query from the mark is sent
//       unless one is outstanding;
//   push events 1 and 4 (the stream started again) and Requery: the pending
//       query is cancelled, the service's buffer of the stream dropped and the
//       stream read from the start;
//   answer (1164 relayed as 0x48c, lParam the handle): the records, whether
//       they replace everything held (kind '1'), and the new mark.
//
// Every answer is released and its handle zeroed, on success and failure. A
// query the service refuses to send, or an answer that failed, clears the
// outstanding flag, so the next push asks again instead of the stream
// stalling for good.
#include "qvnotice/qvnotice.h"
#include "win32/cstring.h"

#include <string>

class CAcctStreamReader {
public:
    struct Answer {
        bool replace = false;   // kind '1': drop what is held first
        int count = 0;          // records
        int length = 0;         // bytes per record
        std::string records;    // count times length bytes
    };

    CAcctStreamReader() = default;
    ~CAcctStreamReader();
    CAcctStreamReader(const CAcctStreamReader&) = delete;
    CAcctStreamReader& operator=(const CAcctStreamReader&) = delete;

    // The stream (at most 8 and 16 characters); a new stream starts with no mark.
    void SetStream(LPCSTR msgId, LPCSTR msgKey);
    const CString& GetMsgId() const { return m_msgId; }
    const CString& GetMsgKey() const { return m_msgKey; }

    // The continuation mark: trade date, last sequence number, generation.
    void GetMark(int mark[3]) const;
    void ResetMark();

    BOOL IsOutstanding() const { return m_outstanding; }
    DWORD GetHandle() const { return m_handle; }

    // A push of the message service (event, the stream's id and key). TRUE
    // when it was this stream's and a query went out.
    BOOL OnPush(int event, LPCSTR msgId, LPCSTR msgKey);
    // Reads the stream again from the start. TRUE when the query went out.
    BOOL Requery();
    // An answer notification (wParam 0, lParam the handle). FALSE when it is
    // not this reader's; otherwise TRUE, with `ok` telling whether `out`
    // holds an answer.
    BOOL OnAnswer(WPARAM wParam, LPARAM lParam, Answer* out, BOOL* ok);
    // Cancels and releases what is still pending (a closing window).
    void Close();

private:
    BOOL Send();
    void Drop();

    CString m_msgId;
    CString m_msgKey;
    int m_mark[3] = {0, 0, 0};
    DWORD m_handle = 0;
    BOOL m_outstanding = FALSE;
};
