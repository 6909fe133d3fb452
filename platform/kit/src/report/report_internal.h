#pragma once
// Private pieces shared by the report control's sources.
#include "win32/winuser.h"

#include <memory>
#include <vector>

#include <cstddef>
#include <cstdint>

class CXTPReportColumn;
class CXTPReportRecord;
class CXTPReportRecordItem;
class CXTPReportRow;

// Posted to the control when the in-place drop list closed: editing still
// going then means no choice was made.
#define XTP_WM_INPLACELIST_CLOSED (WM_USER + 0x3A1)

// The working memory of the sorts by keys, kept by the control between
// sorts: a million rows need some 50 MB, and memory freshly mapped costs
// each sort its page faults. Grown as a sort needs it, never shrunk during
// one; let go when a sort (or Fit) is for under a quarter of the rows it
// was grown for, so that a report once large does not keep it.
class XTPReportSortBuffers {
public:
    XTPReportSortBuffers();
    ~XTPReportSortBuffers();
    XTPReportSortBuffers(const XTPReportSortBuffers&) = delete;
    XTPReportSortBuffers& operator=(const XTPReportSortBuffers&) = delete;
    // Lets the memory go when `rows` is under a quarter of Rows().
    void Fit(size_t rows);
    // Where a sort's result may go: the rows' places in sorted order.
    std::vector<uint32_t>& Order();

private:
    friend class XTPReportSortKeys;
    friend bool OrderByNumberKeys(const double*, size_t, bool, std::vector<uint32_t>&, XTPReportSortBuffers*);
    struct Arrays;
    std::unique_ptr<Arrays> m;
    size_t m_rows = 0;
};

// Sorts rows by the columns (each with its direction) as the items' Compare
// would, reading each item once, when every row's item of every column is a
// plain number item or a plain text item without a caption of its own (the
// same kind down a column). FALSE, the rows untouched, otherwise. The
// working memory is `buffers`' when given.
bool SortRowsByItemKeys(std::vector<CXTPReportRow*>& rows, const std::vector<CXTPReportColumn*>& columns,
                        XTPReportSortBuffers* buffers = nullptr);
// The same for records (null ones refused): `order` gets the places of the
// records in sorted order.
bool OrderByItemKeys(const std::vector<CXTPReportRecord*>& records, const std::vector<CXTPReportColumn*>& columns,
                     std::vector<uint32_t>& order, XTPReportSortBuffers* buffers = nullptr);
// The places of n number keys (the program's, read once) in sorted order,
// upwards or downwards, ties in their places' order (a stable sort); false
// for a NaN. The working memory is `buffers`' when given.
bool OrderByNumberKeys(const double* keys, size_t n, bool increasing, std::vector<uint32_t>& order,
                       XTPReportSortBuffers* buffers = nullptr);
// The keys of rows for such a sort, read row by row (Add, rows in order,
// each given its items of the sorted columns) and then sorted (Order: the
// rows' places in sorted order). Add and Order say false, and every Add
// after, when the items do not sort by their values alone. The working
// memory is `buffers`' when given (one set of keys at a time), else its own.
class XTPReportSortKeys {
public:
    XTPReportSortKeys(const std::vector<CXTPReportColumn*>& columns, size_t rows,
                      XTPReportSortBuffers* buffers = nullptr);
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
