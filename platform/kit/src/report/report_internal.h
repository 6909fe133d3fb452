#pragma once
// Private pieces shared by the report control's sources.
#include "win32/winuser.h"

#include <memory>
#include <vector>

#include <cstdint>

class CXTPReportColumn;
class CXTPReportRecord;
class CXTPReportRecordItem;
class CXTPReportRow;

// Posted to the control when the in-place drop list closed: editing still
// going then means no choice was made.
#define XTP_WM_INPLACELIST_CLOSED (WM_USER + 0x3A1)

// Sorts rows by the columns (each with its direction) as the items' Compare
// would, reading each item once, when every row's item of every column is a
// plain number item or a plain text item without a caption of its own (the
// same kind down a column). FALSE, the rows untouched, otherwise.
bool SortRowsByItemKeys(std::vector<CXTPReportRow*>& rows, const std::vector<CXTPReportColumn*>& columns);
// The same for records (null ones refused): `order` gets the places of the
// records in sorted order.
bool OrderByItemKeys(const std::vector<CXTPReportRecord*>& records, const std::vector<CXTPReportColumn*>& columns,
                     std::vector<uint32_t>& order);
// The keys of rows for such a sort, read row by row (Add, rows in order,
// each given its items of the sorted columns) and then sorted (Order: the
// rows' places in sorted order). Add and Order say false, and every Add
// after, when the items do not sort by their values alone.
class XTPReportSortKeys {
public:
    XTPReportSortKeys(const std::vector<CXTPReportColumn*>& columns, size_t rows);
    ~XTPReportSortKeys();
    XTPReportSortKeys(const XTPReportSortKeys&) = delete;
    XTPReportSortKeys& operator=(const XTPReportSortKeys&) = delete;
    bool Add(const CXTPReportRecordItem* const* items);
    bool Order(std::vector<uint32_t>& order);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};
// How many places ahead a pass over objects apart in memory fetches them.
constexpr size_t kPrefetchAhead = 8;
