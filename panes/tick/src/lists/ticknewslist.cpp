// The rows of a tick pane's news window (see ticknewslist.h).
#include "panes/tick/lists/ticknewslist.h"

#include "common/stock/stocknewslist.h"
#include "common/stock/newslists.h"
#include "qvstock/qvdefs.h"
#include "quote/vdapi.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

namespace {

// Copies the zero-terminated text at `src` (at most `srcSize` bytes of it)
// into a field of `N` bytes, cut to N - 1 so that the field stays terminated.
template <size_t N>
void CopyText(char (&dst)[N], const char* src, size_t srcSize) {
    const size_t len = std::min(strnlen(src, srcSize), N - 1);
    std::memcpy(dst, src, len);
    std::memset(dst + len, 0, N - len);
}

TickNewsRow* NewRow() { return new TickNewsRow{}; }

} // namespace

CTickNewsList::~CTickNewsList() { RemoveAll(); }

void CTickNewsList::RowFromHeadline(const QVNewsHeadline& record, TickNewsRow* row) {
    *row = TickNewsRow{};
    const char* bytes = reinterpret_cast<const char*>(&record);
    CopyText(row->key1, record.provider, sizeof record.provider);
    CopyText(row->key2, record.date, sizeof record.date);
    CopyText(row->key3, record.time, sizeof record.time);
    CopyText(row->title, record.title, sizeof record.title);
    // The mark is the record's byte at offset 21 and its text starts right
    // after it, running at most up to the serial.
    row->mark = static_cast<uint8_t>(bytes[21]);
    CopyText(row->text, bytes + 22, offsetof(QVNewsHeadline, serial) - 22);
    row->serial = record.serial;
    row->number1 = static_cast<uint16_t>(record.codeCount);
    row->number2 = reinterpret_cast<uintptr_t>(record.codes);
    row->number3 = static_cast<uint16_t>(record.count2);
    row->number4 = reinterpret_cast<uintptr_t>(record.array2);
    row->kind = kHeadline;
}

void CTickNewsList::RowFromStockNews(const QVStockNews& record, TickNewsRow* row) {
    *row = TickNewsRow{};
    CopyText(row->symbol, record.symbol, sizeof record.symbol);
    CopyText(row->key1, record.provider, sizeof record.provider);
    CopyText(row->key2, record.date, sizeof record.date);
    CopyText(row->key3, record.time, sizeof record.time);
    CopyText(row->title, record.title, sizeof record.title);
    row->serial = record.serial;
    row->kind = kStockNews;
}

namespace {

// Appends one row per record of a list to `rows`: `read` fetches record i,
// `fill` makes the row of it. FALSE when memory runs out (the rows made stay).
template <class Record, class List, class Read>
BOOL AppendRows(CPtrArray& rows, const List* list, Read read, void (*fill)(const Record&, TickNewsRow*)) {
    if (!list) return FALSE;
    const int n = list->GetCount();
    for (int i = 0; i < n; ++i) {
        Record record{};
        read(list, i, &record);
        TickNewsRow* row = nullptr;
        try {
            row = NewRow();
            fill(record, row);
            rows.SetAtGrow(rows.GetSize(), row);
        } catch (const std::bad_alloc&) {
            delete row;
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace

BOOL CTickNewsList::AddHeadlines(const CNewsTitleList* titles) {
    return AppendRows<QVNewsHeadline>(
        m_rows, titles, [](const CNewsTitleList* l, int i, QVNewsHeadline* r) { l->GetTitle(i, r); },
        &CTickNewsList::RowFromHeadline);
}

BOOL CTickNewsList::AddStockNews(const CStockNewsList* news) {
    return AppendRows<QVStockNews>(
        m_rows, news, [](const CStockNewsList* l, int i, QVStockNews* r) { l->GetHeadline(i, r); },
        &CTickNewsList::RowFromStockNews);
}

BOOL CTickNewsList::InsertHeadlines(const CNewsTitleList* titles, int count) {
    if (!titles || titles->GetCount() < count) return FALSE;
    // Last first, so that the snapshot's first rows end up in its own order.
    for (int i = count - 1; i >= 0; --i) {
        QVNewsHeadline record{};
        titles->GetTitle(i, &record);
        TickNewsRow* row = nullptr;
        try {
            row = NewRow();
            RowFromHeadline(record, row);
            m_rows.InsertAt(0, row);
        } catch (const std::bad_alloc&) {
            delete row;
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CTickNewsList::GetAt(int index, TickNewsRow* out) const {
    if (!out || index < 0 || index >= GetCount()) return FALSE;
    const auto* row = static_cast<const TickNewsRow*>(m_rows.GetAt(index));
    if (!row) return FALSE;
    *out = *row;
    return TRUE;
}

int CTickNewsList::Find(const TickNewsRow* wanted) const {
    if (!wanted) return -1;
    for (int i = 0; i < GetCount(); ++i) {
        const auto* row = static_cast<const TickNewsRow*>(m_rows.GetAt(i));
        if (!row) return -1;
        if (std::strcmp(row->key1, wanted->key1) == 0 && std::strcmp(row->key2, wanted->key2) == 0 &&
            std::strcmp(row->key3, wanted->key3) == 0 && std::strcmp(row->title, wanted->title) == 0)
            return i;
    }
    return -1;
}

int CTickNewsList::FindFirstOfKind(int flag) const {
    const int16_t wanted = flag == 0 ? kStockNews : kHeadline;
    TickNewsRow row{};
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i, &row) && row.kind == wanted) return i;
    return -1;
}

void CTickNewsList::RemoveAll() {
    for (INT_PTR i = 0; i < m_rows.GetSize(); ++i) delete static_cast<TickNewsRow*>(m_rows.GetAt(i));
    m_rows.SetSize(0);
}

void CTickNewsList::Refresh() {
    VDUpdateNews("");
    RemoveAll();
}
