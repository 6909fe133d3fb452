// Field schemas and column tables of the account-query reports, and the
// layout records of the report views' field-layout text (format in
// trade/acct/acctschema.h).
#include "trade/acct/acctschema.h"

#include "kit/xtpreportcontrol.h"
#include "qvreport/datreportcol.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Caption alignment of the tables (DrawText values).
constexpr int kLeft = DT_LEFT;
constexpr int kCentre = DT_CENTER;
constexpr int kRight = DT_RIGHT;

// String id of the sort label.
constexpr UINT kSortLabelId = 50003;

// One column definition: the library's plain column, no icon, not editable,
// shown, auto-size; sortable (flag A) and width are per table.
constexpr SorvikFieldReport Col(int item, UINT caption, int align, int width, BYTE sortable) {
    return SorvikFieldReport{&CDatReportCol::classCDatReportCol, item, caption, width, -1, sortable, align, 0, 1, 1};
}

// ---- Stock fills by time or by symbol: 80 pixels, sortable.
constexpr SorvikFieldReport kMatchSortColumns[] = {
    Col(0, 50032, kCentre, 80, 1),  Col(1, 50033, kCentre, 80, 1), Col(2, 50034, kLeft, 80, 1),
    Col(3, 50035, kCentre, 80, 1),  Col(4, 50036, kCentre, 80, 1), Col(5, 50037, kRight, 80, 1),
    Col(6, 50057, kRight, 80, 1),   Col(7, 50038, kCentre, 80, 1), Col(8, 50039, kRight, 80, 1),
    Col(9, 50058, kRight, 80, 1),   Col(10, 50040, kRight, 80, 1), Col(11, 50041, kRight, 80, 1),
    Col(12, 50042, kCentre, 80, 1),
};

// ---- Stock fill query: 80 pixels, sortable.
constexpr SorvikFieldReport kMatchQueryColumns[] = {
    Col(0, 50065, kCentre, 80, 1), Col(1, 50066, kLeft, 80, 1),  Col(2, 50067, kCentre, 80, 1),
    Col(3, 50058, kRight, 80, 1),  Col(4, 50069, kRight, 80, 1), Col(5, 50070, kRight, 80, 1),
    Col(6, 50071, kCentre, 80, 1), Col(7, 50072, kRight, 80, 1), Col(8, 50073, kRight, 80, 1),
    Col(9, 50074, kRight, 80, 1),  Col(10, 50075, kCentre, 80, 1),
};

// ---- Stock fills merged per order: 80 pixels, sortable.
constexpr SorvikFieldReport kMatchTradeMergerColumns[] = {
    Col(0, 50090, kCentre, 80, 1), Col(1, 50091, kLeft, 80, 1),   Col(2, 50092, kCentre, 80, 1),
    Col(3, 50056, kRight, 80, 1),  Col(4, 50094, kRight, 80, 1),  Col(5, 50095, kRight, 80, 1),
    Col(6, 50056, kRight, 80, 1),  Col(7, 50097, kRight, 80, 1),  Col(8, 50059, kRight, 80, 1),
    Col(9, 50099, kRight, 80, 1),  Col(10, 50100, kRight, 80, 1), Col(11, 50101, kRight, 80, 1),
    Col(12, 50102, kCentre, 80, 1),
};

// ---- Stock fills per order number: 80 pixels, not sortable.
constexpr SorvikFieldReport kMatchArrangeByAuthNoColumns[] = {
    Col(0, 58330, kLeft, 80, 0),  Col(1, 58331, kLeft, 80, 0),  Col(2, 58332, kLeft, 80, 0),
    Col(3, 58333, kRight, 80, 0), Col(4, 50058, kRight, 80, 0), Col(5, 58335, kRight, 80, 0),
    Col(6, 58336, kRight, 80, 0),
};

// ---- Stock fills per symbol and side: 80 pixels, not sortable.
constexpr SorvikFieldReport kMatchStatisticsByBSColumns[] = {
    Col(0, 58360, kLeft, 80, 0),  Col(1, 58361, kLeft, 80, 0),  Col(2, 58362, kRight, 80, 0),
    Col(3, 50058, kRight, 80, 0), Col(4, 58364, kRight, 80, 0), Col(5, 58365, kRight, 80, 0),
};

// ---- Inventory: 60 pixels, not sortable. Columns 3-7, 8-12 and 13-17 are
// the cash, margin-purchase and short-sale quantities (same captions).
constexpr SorvikFieldReport kStoreQueryColumns[] = {
    Col(0, 50120, kLeft, 60, 0),   Col(1, 50121, kRight, 60, 0),  Col(2, 50122, kRight, 60, 0),
    Col(3, 50126, kRight, 60, 0),  Col(4, 50127, kRight, 60, 0),  Col(5, 50128, kRight, 60, 0),
    Col(6, 50129, kRight, 60, 0),  Col(7, 50130, kRight, 60, 0),  Col(8, 50126, kRight, 60, 0),
    Col(9, 50127, kRight, 60, 0),  Col(10, 50128, kRight, 60, 0), Col(11, 50129, kRight, 60, 0),
    Col(12, 50130, kRight, 60, 0), Col(13, 50126, kRight, 60, 0), Col(14, 50127, kRight, 60, 0),
    Col(15, 50128, kRight, 60, 0), Col(16, 50129, kRight, 60, 0), Col(17, 50130, kRight, 60, 0),
    Col(18, 50131, kRight, 60, 0),
};

// ---- Margin and finance positions: 80 pixels, not sortable.
constexpr SorvikFieldReport kFinanceQueryPreColumns[] = {
    Col(0, 50150, kLeft, 80, 0),  Col(1, 50151, kCentre, 80, 0), Col(2, 50152, kRight, 80, 0),
    Col(3, 50154, kCentre, 80, 0), Col(4, 50155, kRight, 80, 0), Col(5, 50156, kRight, 80, 0),
    Col(6, 50157, kRight, 80, 0), Col(7, 50158, kRight, 80, 0),  Col(8, 50159, kRight, 80, 0),
};

// ---- Futures and options fills: 80 pixels, sortable.
constexpr SorvikFieldReport kMatchFutOptQueryColumns[] = {
    Col(0, 50220, kCentre, 80, 1), Col(1, 50221, kLeft, 80, 1),    Col(2, 50222, kLeft, 80, 1),
    Col(3, 50223, kCentre, 80, 1), Col(4, 50224, kCentre, 80, 1),  Col(5, 50225, kCentre, 80, 1),
    Col(6, 50226, kRight, 80, 1),  Col(7, 50227, kRight, 80, 1),   Col(8, 50228, kCentre, 80, 1),
    Col(9, 50229, kRight, 80, 1),  Col(10, 50230, kRight, 80, 1),  Col(11, 50231, kRight, 80, 1),
    Col(12, 50232, kRight, 80, 1), Col(13, 50233, kCentre, 80, 1),
};

// ---- Open interest, collected: 80 pixels, not sortable.
constexpr SorvikFieldReport kFXOPTOICollectColumns[] = {
    Col(0, 58255, kRight, 80, 0), Col(1, 58256, kLeft, 80, 0),  Col(2, 58257, kLeft, 80, 0),
    Col(3, 58258, kRight, 80, 0), Col(4, 58259, kRight, 80, 0), Col(5, 58260, kRight, 80, 0),
    Col(6, 58261, kRight, 80, 0), Col(7, 58262, kRight, 80, 0), Col(8, 58263, kRight, 80, 0),
    Col(9, 58264, kRight, 80, 0),
};

// ---- Open interest, classified detail: 80 pixels, not sortable.
constexpr SorvikFieldReport kFXOPTOIClassificationColumns[] = {
    Col(0, 58280, kRight, 80, 0),  Col(1, 58281, kLeft, 80, 0),   Col(2, 58282, kLeft, 80, 0),
    Col(3, 58283, kLeft, 80, 0),   Col(4, 58284, kLeft, 80, 0),   Col(5, 58285, kLeft, 80, 0),
    Col(6, 58286, kRight, 80, 0),  Col(7, 58287, kRight, 80, 0),  Col(8, 58288, kRight, 80, 0),
    Col(9, 58289, kRight, 80, 0),  Col(10, 58290, kRight, 80, 0), Col(11, 58291, kRight, 80, 0),
    Col(12, 58292, kRight, 80, 0),
};

// ---- Open interest, offset positions: 80 pixels, not sortable.
constexpr SorvikFieldReport kFXOPTOffsetColumns[] = {
    Col(0, 58300, kLeft, 80, 0),  Col(1, 58301, kLeft, 80, 0),  Col(2, 58302, kLeft, 80, 0),
    Col(3, 58303, kLeft, 80, 0),  Col(4, 58304, kLeft, 80, 0),  Col(5, 58305, kRight, 80, 0),
    Col(6, 58306, kRight, 80, 0), Col(7, 58307, kRight, 80, 0),
};

// ---- Inventory header tree: 60 pixels, not sortable; the root is hidden.
constexpr SorvikFieldReport TreeNode(int item, UINT caption, int align, BYTE visible = 1) {
    // The item numbers follow the place in the tree, not the item indexes of kStoreQueryColumns:
    // caption 50126 of the first group is node 8 here and column 3 there.
    return SorvikFieldReport{&CDatReportCol::classCDatReportCol, item, caption, 60, -1, 0, align, 0, visible, 1};
}
// Entries 1-7 stand under the root; 8-12, 13-17 and 18-22 under the groups
// 4, 5 and 6 (cash, margin purchase, short sale).
const TreeReportHeaderField kStoreQueryTree[23] = {
    {TreeNode(0, 0, kCentre, 0), nullptr},
    {TreeNode(1, 50120, kLeft), &kStoreQueryTree[0]},
    {TreeNode(2, 50121, kRight), &kStoreQueryTree[0]},
    {TreeNode(3, 50122, kRight), &kStoreQueryTree[0]},
    {TreeNode(4, 50123, kCentre), &kStoreQueryTree[0]},
    {TreeNode(5, 50124, kCentre), &kStoreQueryTree[0]},
    {TreeNode(6, 50125, kCentre), &kStoreQueryTree[0]},
    {TreeNode(7, 50131, kRight), &kStoreQueryTree[0]},
    {TreeNode(8, 50126, kRight), &kStoreQueryTree[4]},
    {TreeNode(9, 50127, kRight), &kStoreQueryTree[4]},
    {TreeNode(10, 50128, kRight), &kStoreQueryTree[4]},
    {TreeNode(11, 50129, kRight), &kStoreQueryTree[4]},
    {TreeNode(12, 50130, kRight), &kStoreQueryTree[4]},
    {TreeNode(13, 50126, kRight), &kStoreQueryTree[5]},
    {TreeNode(14, 50127, kRight), &kStoreQueryTree[5]},
    {TreeNode(15, 50128, kRight), &kStoreQueryTree[5]},
    {TreeNode(16, 50129, kRight), &kStoreQueryTree[5]},
    {TreeNode(17, 50130, kRight), &kStoreQueryTree[5]},
    {TreeNode(18, 50126, kRight), &kStoreQueryTree[6]},
    {TreeNode(19, 50127, kRight), &kStoreQueryTree[6]},
    {TreeNode(20, 50128, kRight), &kStoreQueryTree[6]},
    {TreeNode(21, 50129, kRight), &kStoreQueryTree[6]},
    {TreeNode(22, 50130, kRight), &kStoreQueryTree[6]},
};

// A view of one constant table. It owns nothing, and the tables live as long as the program, so
// the pointer can be handed out freely; the count goes with it because a bare pointer has lost the
// array's length.
struct TableRef {
    const SorvikFieldReport* table;
    int count;
};

template <size_t N>
constexpr TableRef Ref(const SorvikFieldReport (&t)[N]) {
    // The length comes from the array's type, so a column added to a table is counted without a
    // change here.
    return TableRef{t, static_cast<int>(N)};
}

TableRef TableOf(AcctReportKind kind) {
    switch (kind) {
    case AcctReportKind::MatchSort: return Ref(kMatchSortColumns);
    case AcctReportKind::MatchQuery: return Ref(kMatchQueryColumns);
    case AcctReportKind::MatchTradeMerger: return Ref(kMatchTradeMergerColumns);
    case AcctReportKind::MatchArrangeByAuthNo: return Ref(kMatchArrangeByAuthNoColumns);
    case AcctReportKind::MatchStatisticsByBS: return Ref(kMatchStatisticsByBSColumns);
    case AcctReportKind::StoreQuery: return Ref(kStoreQueryColumns);
    case AcctReportKind::FinanceQueryPre: return Ref(kFinanceQueryPreColumns);
    case AcctReportKind::MatchFutOptQuery: return Ref(kMatchFutOptQueryColumns);
    case AcctReportKind::FXOPTOICollect: return Ref(kFXOPTOICollectColumns);
    case AcctReportKind::FXOPTOIClassification: return Ref(kFXOPTOIClassificationColumns);
    case AcctReportKind::FXOPTOffset: return Ref(kFXOPTOffsetColumns);
    }
    // A kind outside the listed values ends here with no table and a count of 0, which callers see
    // as an empty column list.
    return TableRef{nullptr, 0};
}

// The comma-separated fields of a record.
std::vector<CString> SplitFields(const CString& record) {
    // Empty fields are kept, since readers go by position: "A,,B" gives three fields, a trailing
    // comma gives a last empty one, and an empty record gives a single empty field.
    std::vector<CString> out;
    int start = 0;
    for (;;) {
        int comma = record.Find(',', start);
        if (comma < 0) {
            out.push_back(record.Mid(start));
            return out;
        }
        out.push_back(record.Mid(start, comma - start));
        start = comma + 1;
    }
}

// A whole decimal number with an optional sign.
bool IsWholeNumber(const CString& text) {
    int i = text.GetLength() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // An empty text or a lone sign is no number. ReadLayoutVisibility relies on this test because
    // atoi turns any word into 0, which would hide the column.
    if (i >= text.GetLength()) return false;
    for (; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Schemas

CQueryFieldSchema::CQueryFieldSchema(const char* name, std::initializer_list<const char*> keys)
    : m_strName(name), m_strCloseTag(CString("/") + name) {
    // The place of a key in the list is the item index of its column in the kind's column table.
    // The layout code goes from one to the other by that number alone, so keys and table rows have
    // to be added, removed or moved together.
    m_keys.reserve(keys.size());
    for (const char* k : keys) m_keys.emplace_back(k);
}

// Holds a second name and close tag beside the pair in the base class; both pairs go with the same
// 13 keys.
CMatchSortData::CMatchSortData()
    : CQueryFieldSchema("CMatchSortDataTime", {"TIME", "NO", "ID", "TYPE", "NOTE", "ASKPRICE", "ASKAMOUNT", "STATE",
                                               "BIDPRICE", "BIDAMOUNT", "VOLREMAIN", "PRICE", "SOURCE"}),
      m_strNameID("CMatchSortDataID"), m_strCloseTagID("/CMatchSortDataID") {}

CMatchQueryData::CMatchQueryData()
    : CQueryFieldSchema("CMatchQueryData", {"NO", "ID", "TYPE", "BIDAMOUNT", "BIDPRICE", "BIDTOTAL", "BIDTIME", "PRICE",
                                            "PRICEFLUCTUATION", "VOLUME", "SOURCE"}) {}

CMatchTradeMergerData::CMatchTradeMergerData()
    : CQueryFieldSchema("CMatchTradeMergerData", {"NO", "ID", "TYPE", "ASKAMOUNT", "ASKPRICE", "ASKTIME", "BIDAMOUNT",
                                                  "VOLREMAIN", "ADDUPAMOUNT", "BIDPRICE", "BIDTOTAL", "BIDTIME",
                                                  "SOURCE"}) {}

CMatchArrangeByAuthNoData::CMatchArrangeByAuthNoData()
    : CQueryFieldSchema("CMatchArrangeByAuthNoData",
                        {"NO", "STOCK", "BSTYPE", "MATCHPRICE", "MATCHVOL", "MATCHAMOUNT", "RTPRICE"}) {}

CMatchStatisticsByBSData::CMatchStatisticsByBSData()
    : CQueryFieldSchema("CMatchStatisticsByBSData",
                        {"STOCK", "BSTYPE", "MATCHPRICE", "MATCHVOL", "MATCHAMOUNT", "RTPRICE"}) {}

// The captions of the three quantity groups repeat in the column table, so it is the key prefix
// that tells them apart in a layout text: CASH for items 3-7, AGENT for 8-12 and CERTIFICATE for
// 13-17.
CStoreQueryData::CStoreQueryData()
    : CQueryFieldSchema("CStoreQueryData",
                        {"ID", "PRICERT", "PRICECHANGERATIO", "CASHPRE", "CASHBUY", "CASHSELL", "CASHREMAINDER",
                         "CASHUSABILITY", "AGENTPRE", "AGENTBUY", "AGENTSELL", "AGENTREMAINDER", "AGENTUSABILITY",
                         "CERTIFICATEPRE", "CERTIFICATEBUY", "CERTIFICATESELL", "CERTIFICATEREMAINDER",
                         "CERTIFICATEUSABILITY", "EQUEL"}) {}

CFinanceQueryPreData::CFinanceQueryPreData()
    : CQueryFieldSchema("CFinanceQueryPreData", {"ID", "TYPE", "AMOUNT", "BIDDATE", "COLLATERAL", "GUARANTEE",
                                                 "PREPRESERVERATIO", "PRESERVERATIO", "PRICE"}) {}

// The keys are those of CMatchSortData with EQUEL put in at place 4, so each key from NOTE on
// stands one index higher than there; item indexes can't be carried from one report to the other.
CMatchFutOptQueryData::CMatchFutOptQueryData()
    : CQueryFieldSchema("CMatchFutOptQueryData", {"TIME", "NO", "ID", "TYPE", "EQUEL", "NOTE", "ASKPRICE", "ASKAMOUNT",
                                                  "STATE", "BIDPRICE", "BIDAMOUNT", "VOLREMAIN", "PRICE", "SOURCE"}) {}

CFXOPTOICollectQueryData::CFXOPTOICollectQueryData()
    : CQueryFieldSchema("CFXOPTOICollectQueryData", {"ASSORTMENT", "CONTRACT", "BS", "MATCHPRICE", "OI", "OIPL",
                                                     "RTPRICE", "HOLDINGEARNESTMONEY", "ORIGINALEARNESTMONEY",
                                                     "BALANCE"}) {}

// The three keys MATCHDATE, AUTHNO and MATCHNO stand at 3-5, between the keys shared with
// CFXOPTOICollectQueryData: MATCHPRICE is item 6 here and item 3 there.
CFXOPTOIClassificationQueryData::CFXOPTOIClassificationQueryData()
    : CQueryFieldSchema("CFXOPTOIClassificationQueryData",
                        {"ASSORTMENT", "CONTRACT", "BS", "MATCHDATE", "AUTHNO", "MATCHNO", "MATCHPRICE", "OI", "OIPL",
                         "RTPRICE", "HOLDINGEARNESTMONEY", "ORIGINALEARNESTMONEY", "BALANCE"}) {}

CFXOPTOffsetQueryData::CFXOPTOffsetQueryData()
    : CQueryFieldSchema("CFXOPTOffsetQueryData",
                        {"CONTRACT", "MATCHDATE", "AUTHNO", "MATCHNO", "BS", "MATCHPRICE", "MATCHVOL", "OFFSETPL"}) {}

// The schema is returned by value as the base class, so the result has the name, close tag and
// keys but not what a derived class adds, such as the second name pair of CMatchSortData.
CQueryFieldSchema GetAcctSchema(AcctReportKind kind) {
    switch (kind) {
    case AcctReportKind::MatchSort: return CMatchSortData();
    case AcctReportKind::MatchQuery: return CMatchQueryData();
    case AcctReportKind::MatchTradeMerger: return CMatchTradeMergerData();
    case AcctReportKind::MatchArrangeByAuthNo: return CMatchArrangeByAuthNoData();
    case AcctReportKind::MatchStatisticsByBS: return CMatchStatisticsByBSData();
    case AcctReportKind::StoreQuery: return CStoreQueryData();
    case AcctReportKind::FinanceQueryPre: return CFinanceQueryPreData();
    case AcctReportKind::MatchFutOptQuery: return CMatchFutOptQueryData();
    case AcctReportKind::FXOPTOICollect: return CFXOPTOICollectQueryData();
    case AcctReportKind::FXOPTOIClassification: return CFXOPTOIClassificationQueryData();
    case AcctReportKind::FXOPTOffset: return CFXOPTOffsetQueryData();
    }
    // An unlisted kind gets the CMatchSortData schema, whereas TableOf answers the same kind with
    // an empty table.
    return CMatchSortData();
}

// ---------------------------------------------------------------------------
// Column tables

const SorvikFieldReport* GetAcctColumnTable(AcctReportKind kind, int* pCount) {
    // The caller gets a pointer to the constant table itself and must not free it; pCount may be
    // null. To change flags, take the copy from MakeAcctColumnTable.
    TableRef t = TableOf(kind);
    if (pCount) *pCount = t.count;
    return t.table;
}

std::vector<SorvikFieldReport> MakeAcctColumnTable(AcctReportKind kind, const std::vector<bool>& visible) {
    TableRef t = TableOf(kind);
    std::vector<SorvikFieldReport> out(t.table, t.table + t.count);
    // The shorter of the two lists sets the end. With {true, false} for a table of 13 columns,
    // column 1 is hidden and columns 2-12 keep the flag of the table; entries beyond the last
    // column are ignored.
    for (size_t i = 0; i < out.size() && i < visible.size(); ++i) out[i].bVisible = visible[i] ? 1 : 0;
    return out;
}

const TreeReportHeaderField* GetStoreQueryTreeHeader(int* pCount) {
    // The count of 23 includes the hidden root. Each parent stands before its children, so one
    // pass from the front meets a group before its members, and the parent pointers lead into this
    // array even from a copied entry.
    if (pCount) *pCount = static_cast<int>(std::size(kStoreQueryTree));
    return kStoreQueryTree;
}

// ---------------------------------------------------------------------------
// Layout records

CString GetLayoutSortLabel() {
    std::string text;
    sorvik::res::FindString(kSortLabelId, text);
    return CString(text.c_str());
}

CString BuildSortPart(CXTPReportControl* pControl, const ReportKeyList& keys) {
    // Returns the sort part of a record as "label,D_K", where D is 1 for increasing, -1 for
    // decreasing and 0 for unsorted, and K is the column's key. Only the first column of the order
    // is written; further sort columns are not kept.
    if (!pControl || !pControl->GetColumns() || pControl->GetColumns()->GetCount() == 0 ||
        !pControl->GetReportHeader())
        return CString();
    // With the group-by box shown the rows are ordered by the group columns
    // first: the first group column is then the one that sorts the report.
    CXTPReportColumnOrder* order = pControl->IsGroupByVisible() ? pControl->GetColumns()->GetGroupsOrder()
                                                                 : pControl->GetColumns()->GetSortOrder();
    const CString label = GetLayoutSortLabel();
    // The unsorted form has no key after the underscore. ParseLayoutSort then finds no match in
    // the key list and returns a default LayoutSort.
    if (order->GetCount() == 0) return label + ",0_";
    CXTPReportColumn* col = order->GetAt(0);
    const int item = col ? col->GetItemIndex() : -1;
    // A column whose index has no key can't be named in the text, so the sort part is left empty;
    // BuildLayoutRecord still puts its comma before the close tag, and the record keeps its proper
    // end.
    if (item < 0 || item >= static_cast<int>(keys.size())) return CString();
    // With the CMatchQueryData keys, item 2 sorted decreasingly adds ",-1_TYPE" to the label.
    return label + (col->IsSortedIncreasing() ? ",1_" : ",-1_") + keys[static_cast<size_t>(item)];
}

CString BuildLayoutRecord(CXTPReportControl* pControl, const CString& name, const CString& closeTag,
                          const ReportKeyList& keys) {
    CString record = name + ",";
    CXTPReportColumns* cols = pControl ? pControl->GetColumns() : nullptr;
    if (!cols || cols->GetCount() == 0) {
        // Without columns each key is written as shown and there is no sort part. The comma after
        // the last pair is also the one FindLayoutRecord needs before the close tag: name A with
        // keys NO and ID gives "A,NO,1,ID,1,/A;".
        for (const CString& k : keys) record += k + ",1,";
        return record + closeTag + ";";
    }
    // Each key goes with the column of its item index, so a column the user
    // dragged elsewhere keeps its own visibility.
    for (size_t i = 0; i < keys.size(); ++i) {
        CXTPReportColumn* col = cols->Find(static_cast<int>(i));
        // A key without a column is left out of the record, and ReadLayoutVisibility later takes a
        // missing key as shown.
        if (!col) continue;
        record += keys[i] + (col->IsVisible() ? ",1," : ",0,");
    }
    return record + BuildSortPart(pControl, keys) + "," + closeTag + ";";
}

// Returns the offset of the record in the layout and its whole text, close tag and semicolon
// included, so that MergeLayoutRecord can cut out exactly that length. On -1 the record is empty.
int FindLayoutRecord(const CString& layout, const CString& name, const CString& closeTag, CString& record) {
    record.Empty();
    // An empty name would make the opening mark a bare comma, which matches almost anywhere in a
    // layout.
    if (name.IsEmpty() || closeTag.IsEmpty()) return -1;
    // A whole record is "name," ... ",closeTag;". A record cut short (a
    // damaged text) has no end of its own: the record then starts at the
    // last "name," before the first end.
    const CString end = "," + closeTag + ";";
    const CString open = name + ",";
    int endPos = layout.Find(end);
    if (endPos < 0) return -1;
    int start = -1;
    // The last opening at or before the first end wins. In "A,NO,1,A,NO,0,/A;" the openings are at
    // 0 and 7 and the end is at 13, so the record is "A,NO,0,/A;" from offset 7. Searching on from
    // p + 1 makes the loop move forward each time.
    for (int p = layout.Find(open); p >= 0 && p <= endPos; p = layout.Find(open, p + 1)) start = p;
    if (start < 0) return -1;
    record = layout.Mid(start, endPos + end.GetLength() - start);
    return start;
}

CString MergeLayoutRecord(const CString& layout, const CString& record, const CString& name, const CString& closeTag) {
    if (layout.IsEmpty()) return record;
    // Every old record of the kind goes (a text may hold more than one if it
    // was written elsewhere), so the new record is the one found next time.
    CString out = layout;
    CString old;
    // Each pass searches from the front again, because the cut has moved the offsets, and shortens
    // the text, so the loop ends. A piece without an end of its own stays: the text above leaves
    // "A,NO,1,". Since the new record is added at the back, its own opening is the last one before
    // its end and is the one found.
    for (int pos = FindLayoutRecord(out, name, closeTag, old); pos >= 0; pos = FindLayoutRecord(out, name, closeTag, old))
        out = out.Left(pos) + out.Mid(pos + old.GetLength());
    return out + record;
}

// Reads back what BuildSortPart wrote. From "label,-1_TYPE,/CMatchQueryData;" the text between the
// two commas after the label is "-1_TYPE", which gives direction -1 and item index 2. Any piece
// that is missing gives a default LayoutSort.
LayoutSort ParseLayoutSort(const CString& record, const ReportKeyList& keys) {
    const CString label = GetLayoutSortLabel();
    // Without a label nothing marks where the sort part begins, so no search is made.
    if (label.IsEmpty()) return {};
    int at = record.Find(label);
    if (at < 0) return {};
    int first = record.Find(',', at);
    if (first < 0) return {};
    int second = record.Find(',', first + 1);
    if (second < 0) return {};
    CString part = record.Mid(first + 1, second - first - 1);  // "D_K"
    // The split is at the first underscore, so a key may itself contain underscores.
    int underscore = part.Find('_');
    if (underscore < 0) return {};
    CString key = part.Mid(underscore + 1);
    auto it = std::find(keys.begin(), keys.end(), key);
    if (it == keys.end()) return {};
    LayoutSort sort;
    sort.nItemIndex = static_cast<int>(it - keys.begin());
    // A direction that isn't a number becomes 0, which ApplyLayoutSort takes as unsorted.
    sort.nDirection = std::atoi(part.Left(underscore).GetString());
    return sort;
}

void ApplyLayoutSort(CXTPReportControl* pControl, const LayoutSort& sort) {
    CXTPReportColumns* cols = pControl ? pControl->GetColumns() : nullptr;
    if (!cols) return;
    // The column always goes into the plain sort order. A first group column that BuildSortPart
    // saved while the group-by box was shown therefore comes back as a sort column, not as a
    // group.
    CXTPReportColumnOrder* order = cols->GetSortOrder();
    CXTPReportColumn* col = sort.nItemIndex != -1 && sort.nDirection != 0 ? cols->Find(sort.nItemIndex) : nullptr;
    // The old order is cleared before the column is tested, so a layout without a usable sort
    // removes the present sorting and doesn't leave it in place.
    order->Clear();
    if (!col) return;
    // Only 1 means increasing; any other direction that isn't 0 sorts decreasingly.
    const BOOL increasing = sort.nDirection == 1;
    order->Add(col, increasing);
    // The direction is set on the column as well, since BuildSortPart reads it from there when the
    // layout is saved again.
    col->SetSortIncreasing(increasing);
}

std::vector<bool> ReadLayoutVisibility(const CString& record, const ReportKeyList& keys) {
    // Columns start as shown, and only a valid number in the record changes that, so an empty
    // record or one without some of the keys hides nothing by accident.
    std::vector<bool> visible(keys.size(), true);
    std::vector<CString> fields = SplitFields(record);
    // Field 0 is the name; after it come "key,number" pairs, then the sort
    // part and the close tag.
    for (size_t k = 0; k < keys.size(); ++k) {
        // Fields are tried one at a time, not in pairs, so a lost or extra field doesn't throw off
        // the keys after it. The bound keeps a field after f for the number; a record with a
        // single field skips the loop.
        for (size_t f = 1; f + 1 < fields.size(); ++f) {
            if (fields[f] != keys[k]) continue;
            // "A,NO,1,ID,0,/A;" with keys NO and ID gives shown and hidden. A number above 0 means
            // shown, 0 or less means hidden, and a text that is no number leaves the column shown.
            if (IsWholeNumber(fields[f + 1])) visible[k] = std::atoi(fields[f + 1].GetString()) > 0;
            // The first field equal to the key decides, even when no number follows it; later
            // repeats of the key are not read.
            break;
        }
    }
    return visible;
}
