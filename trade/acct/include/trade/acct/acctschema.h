#pragma once
// Field schemas of the account-query reports and their saved column layout.
//
// Every report kind has a fixed set of columns. Its schema names them: the
// report kind's name, which opens the kind's record in the layout text, the
// column keys in item order (key i is the column of item index i), and the
// close tag ("/" + name). Its column table is what the report grid builds the
// columns from (CCustomReportHeader::InitHeader).
//
// The layout text (a report view's field-layout setting) holds one record per
// report kind that was ever saved, each ended by ';':
//     name,KEY0,1,KEY1,0,...,S,D_KEY,/name;
// one "key,visible," pair per column (1 shown, 0 hidden), then the sort part:
// S (the sort label, string 50003), ",", the direction (1 ascending, -1
// descending) "_" and the key of the sort column, or "S,0_" when nothing is
// sorted. A control without columns gives "name,KEY0,1,...,KEYn,1,/name;"
// (every key shown, no sort part).
#include "qvreport/reportdefs.h"
#include "win32/cstring.h"

#include <initializer_list>
#include <vector>

class CXTPReportControl;

// The keys of a schema in item order.
using ReportKeyList = std::vector<CString>;

// The report kinds, one per schema.
enum class AcctReportKind {
    MatchSort,              // stock fills by time or by symbol
    MatchQuery,             // stock fill query
    MatchTradeMerger,       // stock fills merged per order
    MatchArrangeByAuthNo,   // stock fills per order number
    MatchStatisticsByBS,    // stock fills per symbol and side
    StoreQuery,             // inventory
    FinanceQueryPre,        // margin and finance positions
    MatchFutOptQuery,       // futures and options fills
    FXOPTOICollect,         // open interest, collected
    FXOPTOIClassification,  // open interest, classified detail
    FXOPTOffset,            // open interest, offset positions
};
constexpr int kAcctReportKindCount = 11;

// A report kind's schema: a plain value, filled on construction.
class CQueryFieldSchema {
public:
    const CString& GetName() const { return m_strName; }
    const CString& GetCloseTag() const { return m_strCloseTag; }
    // The keys in item order.
    const ReportKeyList& GetColumnKeys() const { return m_keys; }

protected:
    CQueryFieldSchema(const char* name, std::initializer_list<const char*> keys);

    CString m_strName;
    CString m_strCloseTag;
    ReportKeyList m_keys;
};

// Stock fills sorted by time or by symbol: one key list, two records (one per
// sort mode). GetName()/GetCloseTag() are those of the time sort.
class CMatchSortData : public CQueryFieldSchema {
public:
    CMatchSortData();
    const CString& GetName(bool bBySymbol) const { return bBySymbol ? m_strNameID : m_strName; }
    const CString& GetCloseTag(bool bBySymbol) const { return bBySymbol ? m_strCloseTagID : m_strCloseTag; }
    using CQueryFieldSchema::GetCloseTag;
    using CQueryFieldSchema::GetName;

private:
    CString m_strNameID;
    CString m_strCloseTagID;
};
using CMatchSortDataTime = CMatchSortData;
using CMatchSortDataID = CMatchSortData;

class CMatchQueryData : public CQueryFieldSchema {
public:
    CMatchQueryData();
};
class CMatchTradeMergerData : public CQueryFieldSchema {
public:
    CMatchTradeMergerData();
};
class CMatchArrangeByAuthNoData : public CQueryFieldSchema {
public:
    CMatchArrangeByAuthNoData();
};
class CMatchStatisticsByBSData : public CQueryFieldSchema {
public:
    CMatchStatisticsByBSData();
};
class CStoreQueryData : public CQueryFieldSchema {
public:
    CStoreQueryData();
};
class CFinanceQueryPreData : public CQueryFieldSchema {
public:
    CFinanceQueryPreData();
};
class CMatchFutOptQueryData : public CQueryFieldSchema {
public:
    CMatchFutOptQueryData();
};
class CFXOPTOICollectQueryData : public CQueryFieldSchema {
public:
    CFXOPTOICollectQueryData();
};
class CFXOPTOIClassificationQueryData : public CQueryFieldSchema {
public:
    CFXOPTOIClassificationQueryData();
};
class CFXOPTOffsetQueryData : public CQueryFieldSchema {
public:
    CFXOPTOffsetQueryData();
};

// The schema of a report kind (the stock fills by time or by symbol give the
// time-sort names; use CMatchSortData for the symbol sort).
CQueryFieldSchema GetAcctSchema(AcctReportKind kind);

// ---- Column tables (process-wide constants)
// The column table of a report kind; *pCount gets its length.
const SorvikFieldReport* GetAcctColumnTable(AcctReportKind kind, int* pCount);
// A copy of a kind's column table with each column's visibility taken from
// `visible` (entries beyond it stay shown).
std::vector<SorvikFieldReport> MakeAcctColumnTable(AcctReportKind kind, const std::vector<bool>& visible);
// The two-level header of the inventory report (CTreeReportHeader): a root,
// seven columns and groups under it, five columns under each of the three
// groups. Its leaves, depth first, are the inventory column table.
const TreeReportHeaderField* GetStoreQueryTreeHeader(int* pCount);

// ---- Layout records
// The sort column of a record: item index and direction (1 ascending, -1
// descending); (-1, 0) when nothing is sorted.
struct LayoutSort {
    int nItemIndex = -1;
    int nDirection = 0;
    bool operator==(const LayoutSort& o) const { return nItemIndex == o.nItemIndex && nDirection == o.nDirection; }
};

// The sort label that opens the sort part (string 50003).
CString GetLayoutSortLabel();
// The record of the control's current columns: visibility per key and the
// sort part (see the format above).
CString BuildLayoutRecord(CXTPReportControl* pControl, const CString& name, const CString& closeTag,
                          const ReportKeyList& keys);
// The sort part alone; empty when the control has no columns or no header.
// While the control shows its group-by box, the group order stands in for
// the sort order.
CString BuildSortPart(CXTPReportControl* pControl, const ReportKeyList& keys);
// Finds the record of a report kind in a layout text: its position, with the
// record's text (name to ';' inclusive) in `record`; -1 (record empty) when
// the text holds no whole record of that kind.
int FindLayoutRecord(const CString& layout, const CString& name, const CString& closeTag, CString& record);
// The layout text with the kind's old record(s) taken out and the new record
// appended at the end.
CString MergeLayoutRecord(const CString& layout, const CString& record, const CString& name, const CString& closeTag);
// The sort column of a record: (-1, 0) without a sort part, with ",0_", or
// with a key that is not in the list.
LayoutSort ParseLayoutSort(const CString& record, const ReportKeyList& keys);
// Sorts the control by the column of that item index (the only sort column,
// ascending for direction 1, else descending); (-1, *) or direction 0 clears
// the sort. The caller populates.
void ApplyLayoutSort(CXTPReportControl* pControl, const LayoutSort& sort);
// The saved visibility of each key: true unless the record names the key
// with a number of 0 or less after it. A key the record does not name, or
// names without a number, keeps its column shown.
std::vector<bool> ReadLayoutVisibility(const CString& record, const ReportKeyList& keys);
