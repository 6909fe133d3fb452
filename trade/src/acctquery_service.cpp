// CAcctStreamReader: incremental reading of an account message stream.
#include "trade/acctqueryservice.h"

#include <cstring>

namespace {

template <std::size_t N>
bool PutText(char (&field)[N], const CString& text) {
    std::memset(field, 0, N);
    if (text.IsEmpty() || text.GetLength() > static_cast<int>(N - 1))
        return false;
    std::memcpy(field, text.GetString(), static_cast<std::size_t>(text.GetLength()));
    return true;
}

} // namespace

CAcctStreamReader::~CAcctStreamReader() { Close(); }

void CAcctStreamReader::SetStream(LPCSTR msgId, LPCSTR msgKey) {
    Close();
    m_msgId = msgId ? msgId : "";
    m_msgKey = msgKey ? msgKey : "";
    ResetMark();
}

void CAcctStreamReader::GetMark(int mark[3]) const {
    for (int i = 0; i < 3; ++i)
        mark[i] = m_mark[i];
}

void CAcctStreamReader::ResetMark() { m_mark[0] = m_mark[1] = m_mark[2] = 0; }

void CAcctStreamReader::Drop() {
    if (m_handle) {
        VDMCancel(m_handle);
        VDMRelease(m_handle);
        m_handle = 0;
    }
    m_outstanding = FALSE;
}

void CAcctStreamReader::Close() { Drop(); }

BOOL CAcctStreamReader::Send() {
    MSGParamQuery q{};
    if (!PutText(q.msgId, m_msgId) || !PutText(q.msgKey, m_msgKey))
        return FALSE;
    for (int i = 0; i < 3; ++i)
        q.mark[i] = m_mark[i];
    DWORD handle = 0;
    m_outstanding = TRUE;
    if (!VDMQuery(&q, &handle) || handle == 0) {
        // nothing is on its way: the next push asks again
        m_outstanding = FALSE;
        return FALSE;
    }
    m_handle = handle;
    return TRUE;
}

BOOL CAcctStreamReader::OnPush(int event, LPCSTR msgId, LPCSTR msgKey) {
    if (!msgId || !msgKey || m_msgId != msgId || m_msgKey != msgKey || m_msgId.IsEmpty())
        return FALSE;
    switch (event) {
    case MSGN_RESET:
    case MSGN_HEADER:
        return Requery();
    case MSGN_ROW:
    case MSGN_ROWS:
        if (m_outstanding)
            return FALSE;
        return Send();
    default:
        return FALSE;
    }
}

BOOL CAcctStreamReader::Requery() {
    Drop();
    if (m_msgId.IsEmpty() || m_msgKey.IsEmpty())
        return FALSE;
    VDMsgClearBuffer(m_msgId, m_msgKey);
    ResetMark();
    return Send();
}

BOOL CAcctStreamReader::OnAnswer(WPARAM wParam, LPARAM lParam, Answer* out, BOOL* ok) {
    const DWORD handle = static_cast<DWORD>(lParam);
    if (ok)
        *ok = FALSE;
    if (wParam != 0 || handle == 0 || handle != m_handle)
        return FALSE;
    IMSGData* data = nullptr;
    BOOL good = VDMGetInterfaceQuery(handle, &data) && data && data->GetStatus() == 0;
    Answer answer;
    if (good) {
        answer.replace = data->GetKind() == '1';
        answer.count = data->GetCount();
        answer.length = data->GetLength();
        // no more than a message frame can carry
        if (answer.count < 0 || answer.length < 0 ||
            static_cast<long long>(answer.count) * answer.length > (64LL << 20))
            good = FALSE;
    }
    if (good && answer.count > 0 && answer.length > 0) {
        answer.records.assign(static_cast<std::size_t>(answer.count) * static_cast<std::size_t>(answer.length), '\0');
        good = data->ReadRecords(answer.records.data());
    }
    if (good) {
        if (const MsgHeader* header = data->GetHeader()) {
            m_mark[0] = header->tradeDate;
            m_mark[1] = header->lastSeq;
            m_mark[2] = data->GetMark3();
        }
        if (out)
            *out = std::move(answer);
    }
    VDMRelease(handle);
    m_handle = 0;
    // a failed answer frees the stream as well: the next push asks again
    m_outstanding = FALSE;
    if (ok)
        *ok = good;
    return TRUE;
}
