#pragma once
// Private pieces shared by the report control's sources.
#include "win32/winuser.h"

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
// The same for the items themselves: column c's item of row i at
// items[c * rows + i] (null ones refused).
bool OrderByItems(const std::vector<const CXTPReportRecordItem*>& items, const std::vector<CXTPReportColumn*>& columns,
                  std::vector<uint32_t>& order);
// How many places ahead a pass over objects apart in memory fetches them.
constexpr size_t kPrefetchAhead = 8;
