// CMsgSymbol: one message stream's rows, read from the trade-message calls.
#include "common/managers/msgsymbol.h"

#include "qvlog/qvlog.h"
#include "qvtrademsg/vtmsg.h"

#include <cstring>

namespace {
CQVLog& SymbolLog() {
    static CQVLog log("MgrMsg");
    return log;
}
} // namespace

// Gives back the handle and the registration if they are still held.
CMsgSymbol::~CMsgSymbol() { Unsubscribe(); }

int CMsgSymbol::Subscribe() {
    if (m_strMsgID.IsEmpty() || m_strMsgKey.IsEmpty())
        return 0;
    if (!VTAddMsg(m_strMsgID, m_strMsgKey, m_bSubscribed))
        return 0;
    // On a repeated call the old handle is released before the new one overwrites it.
    if (m_pHandle)
        VTReleaseMsgSymbol(m_pHandle);
    m_pHandle = VTGetMsgSymbol(m_strMsgID, m_strMsgKey);
    if (!m_pHandle) {
        // Undoes VTAddMsg, so a failed call leaves no registration without a handle.
        VTRemoveMsg(m_strMsgID, m_strMsgKey);
        return 0;
    }
    return 1;
}

void CMsgSymbol::Unsubscribe() {
    if (!m_pHandle)
        return;
    VTReleaseMsgSymbol(m_pHandle);
    // Cleared so that a second call, such as the destructor's, does nothing.
    m_pHandle = nullptr;
    if (!m_strMsgID.IsEmpty() && !m_strMsgKey.IsEmpty())
        VTRemoveMsg(m_strMsgID, m_strMsgKey);
}

void CMsgSymbol::RefreshHeader() {
    if (m_pHandle)
        VTGetMsgSymbolHeader(m_pHandle, &m_header);
}

// The index counts from 1, the held rows from 0: index 11 with count 5 needs 15 rows in the stream
// and fills rows 10 to 14. Returns 1 only if some row got new text.
int CMsgSymbol::UpdateData(int index, int count) {
    if (!m_pHandle || index < 1 || count < 1)
        return 0;
    if (VTGetMsgSymbolCount(m_pHandle) < index - 1 + count)
        return 0;
    RefreshHeader();
    char* block = nullptr;
    int rowSize = 0, rows = 0;
    if (!VTGetMsgSymbolData(m_pHandle, index, count, &block, &rowSize, &rows) || !block || rowSize <= 0 ||
        rows < 0) {
        // A block can come with an answer that is refused, and it still has to be freed.
        if (block)
            VTFreeMsgSymbolData(block);
        return 0;
    }
    const int first = index - 1;
    if (m_arrRows.GetSize() < first + rows)
        m_arrRows.SetSize(first + rows);
    // The list covers the latest update only, not those before it.
    m_arrChanged.RemoveAll();
    bool stored = false;
    for (int k = 0; k < rows; ++k) {
        const char* row = block + static_cast<size_t>(k) * static_cast<size_t>(rowSize);
        // the rows are NUL-padded to the row size
        const CString text(row, static_cast<int>(strnlen(row, static_cast<size_t>(rowSize))));
        CString& held = m_arrRows.ElementAt(first + k);
        // A row that was empty is stored without being listed as changed; only a held text
        // replaced by a different one is listed.
        if (!held.IsEmpty()) {
            if (held == text)
                continue;
            m_arrChanged.Add(static_cast<UINT>(first + k));
        }
        held = text;
        stored = true;
    }
    VTFreeMsgSymbolData(block);
    m_nUpdateStart = first;
    m_nUpdateCount = rows;
    SymbolLog().Write(256, "CMsgSymbol::UpdateData(Index, Count)%d %d\n", index, count);
    return stored ? 1 : 0;
}

void CMsgSymbol::Clear() {
    m_arrRows.RemoveAll();
    m_arrChanged.RemoveAll();
    m_nUpdateStart = 0;
    m_nUpdateCount = 0;
}

// Makes the next reader treat all held rows as one update starting at row 0.
void CMsgSymbol::MarkAllChanged() {
    m_arrChanged.RemoveAll();
    for (INT_PTR i = 0; i < m_arrRows.GetSize(); ++i)
        m_arrChanged.Add(static_cast<UINT>(i));
    m_nUpdateStart = 0;
    m_nUpdateCount = static_cast<int>(m_arrRows.GetSize());
}

BOOL CMsgSymbol::IsChanged(int row) const {
    for (INT_PTR i = 0; i < m_arrChanged.GetSize(); ++i)
        if (m_arrChanged.GetAt(i) == static_cast<UINT>(row))
            return TRUE;
    return FALSE;
}

int CMsgSymbol::SetInstData(const char* data) {
    m_strInstData = data ? data : "";
    SymbolLog().Write(256, "CMsgSymbol::SetInstData(sData) %s\n", m_strInstData.GetString());
    return 1;
}
