// The account-query report schemas: keys and column tables of every report
// kind, the inventory's two-level header, and the layout text: records built,
// found, merged and read back, the sort part, and damaged texts that give the
// defaults.
#include "fixture.h"

#include "qvreport/customheader.h"
#include "qvreport/datreportcol.h"
#include "resources/strings.h"
#include "trade/acct/acctschema.h"

#include <sstream>

namespace {

// Known answers, one line per report kind: the record name, the width and the
// sortable flag of every column, then "KEY caption alignment" per column in
// item order (L left, C centre, R right).
struct KindCase {
    AcctReportKind kind;
    const char* name;
    int width;
    int sortable;
    // ParseColumns splits this text at every comma and its parts at white space, so a piece of the
    // literal that goes on in the next line has to end with its comma and no other comma may
    // appear.
    const char* columns;
};

// The test below requires as many rows as kAcctReportKindCount, so a new report kind fails there
// until it gets a row here. Keys are unique within a row, captions need not be: CASHPRE, AGENTPRE
// and CERTIFICATEPRE share 50126 and differ only by the head they stand under.
const KindCase kKinds[] = {
    {AcctReportKind::MatchSort, "CMatchSortDataTime", 80, 1,
     "TIME 50032 C,NO 50033 C,ID 50034 L,TYPE 50035 C,NOTE 50036 C,ASKPRICE 50037 R,ASKAMOUNT 50057 R,"
     "STATE 50038 C,BIDPRICE 50039 R,BIDAMOUNT 50058 R,VOLREMAIN 50040 R,PRICE 50041 R,SOURCE 50042 C"},
    {AcctReportKind::MatchQuery, "CMatchQueryData", 80, 1,
     "NO 50065 C,ID 50066 L,TYPE 50067 C,BIDAMOUNT 50058 R,BIDPRICE 50069 R,BIDTOTAL 50070 R,BIDTIME 50071 C,"
     "PRICE 50072 R,PRICEFLUCTUATION 50073 R,VOLUME 50074 R,SOURCE 50075 C"},
    {AcctReportKind::MatchTradeMerger, "CMatchTradeMergerData", 80, 1,
     "NO 50090 C,ID 50091 L,TYPE 50092 C,ASKAMOUNT 50056 R,ASKPRICE 50094 R,ASKTIME 50095 R,BIDAMOUNT 50056 R,"
     "VOLREMAIN 50097 R,ADDUPAMOUNT 50059 R,BIDPRICE 50099 R,BIDTOTAL 50100 R,BIDTIME 50101 R,SOURCE 50102 C"},
    {AcctReportKind::MatchArrangeByAuthNo, "CMatchArrangeByAuthNoData", 80, 0,
     "NO 58330 L,STOCK 58331 L,BSTYPE 58332 L,MATCHPRICE 58333 R,MATCHVOL 50058 R,MATCHAMOUNT 58335 R,"
     "RTPRICE 58336 R"},
    {AcctReportKind::MatchStatisticsByBS, "CMatchStatisticsByBSData", 80, 0,
     "STOCK 58360 L,BSTYPE 58361 L,MATCHPRICE 58362 R,MATCHVOL 50058 R,MATCHAMOUNT 58364 R,RTPRICE 58365 R"},
    {AcctReportKind::StoreQuery, "CStoreQueryData", 60, 0,
     "ID 50120 L,PRICERT 50121 R,PRICECHANGERATIO 50122 R,CASHPRE 50126 R,CASHBUY 50127 R,CASHSELL 50128 R,"
     "CASHREMAINDER 50129 R,CASHUSABILITY 50130 R,AGENTPRE 50126 R,AGENTBUY 50127 R,AGENTSELL 50128 R,"
     "AGENTREMAINDER 50129 R,AGENTUSABILITY 50130 R,CERTIFICATEPRE 50126 R,CERTIFICATEBUY 50127 R,"
     "CERTIFICATESELL 50128 R,CERTIFICATEREMAINDER 50129 R,CERTIFICATEUSABILITY 50130 R,EQUEL 50131 R"},
    {AcctReportKind::FinanceQueryPre, "CFinanceQueryPreData", 80, 0,
     "ID 50150 L,TYPE 50151 C,AMOUNT 50152 R,BIDDATE 50154 C,COLLATERAL 50155 R,GUARANTEE 50156 R,"
     "PREPRESERVERATIO 50157 R,PRESERVERATIO 50158 R,PRICE 50159 R"},
    {AcctReportKind::MatchFutOptQuery, "CMatchFutOptQueryData", 80, 1,
     "TIME 50220 C,NO 50221 L,ID 50222 L,TYPE 50223 C,EQUEL 50224 C,NOTE 50225 C,ASKPRICE 50226 R,"
     "ASKAMOUNT 50227 R,STATE 50228 C,BIDPRICE 50229 R,BIDAMOUNT 50230 R,VOLREMAIN 50231 R,PRICE 50232 R,"
     "SOURCE 50233 C"},
    {AcctReportKind::FXOPTOICollect, "CFXOPTOICollectQueryData", 80, 0,
     "ASSORTMENT 58255 R,CONTRACT 58256 L,BS 58257 L,MATCHPRICE 58258 R,OI 58259 R,OIPL 58260 R,RTPRICE 58261 R,"
     "HOLDINGEARNESTMONEY 58262 R,ORIGINALEARNESTMONEY 58263 R,BALANCE 58264 R"},
    {AcctReportKind::FXOPTOIClassification, "CFXOPTOIClassificationQueryData", 80, 0,
     "ASSORTMENT 58280 R,CONTRACT 58281 L,BS 58282 L,MATCHDATE 58283 L,AUTHNO 58284 L,MATCHNO 58285 L,"
     "MATCHPRICE 58286 R,OI 58287 R,OIPL 58288 R,RTPRICE 58289 R,HOLDINGEARNESTMONEY 58290 R,"
     "ORIGINALEARNESTMONEY 58291 R,BALANCE 58292 R"},
    {AcctReportKind::FXOPTOffset, "CFXOPTOffsetQueryData", 80, 0,
     "CONTRACT 58300 L,MATCHDATE 58301 L,AUTHNO 58302 L,MATCHNO 58303 L,BS 58304 L,MATCHPRICE 58305 R,"
     "MATCHVOL 58306 R,OFFSETPL 58307 R"},
};

// One entry of KindCase::columns after parsing. The alignment holds the DT_ value the column table
// uses, no longer the letter.
struct ColumnAnswer {
    std::string key;
    UINT caption;
    int alignment;
};

// Cuts the text at commas, then reads key, caption number and letter from each piece: "NO 50065 C"
// becomes {"NO", 50065, DT_CENTER}. The order of the text is kept, because the position of an
// entry is its expected item index.
std::vector<ColumnAnswer> ParseColumns(const char* text) {
    std::vector<ColumnAnswer> out;
    std::stringstream all(text);
    std::string one;
    while (std::getline(all, one, ',')) {
        std::stringstream parts(one);
        ColumnAnswer a;
        char align = 0;
        parts >> a.key >> a.caption >> align;
        // L and C are tested by name and everything else falls to DT_RIGHT, so R needs no branch
        // of its own.
        a.alignment = align == 'L' ? DT_LEFT : (align == 'C' ? DT_CENTER : DT_RIGHT);
        out.push_back(a);
    }
    return out;
}

// Copies the text into a std::string, so that EXPECT_EQ compares contents and prints both texts
// when they differ.
std::string Str(const CString& s) { return std::string(s.GetString()); }

// Adds nothing to the shared fixture; it only gives the tests of this file a suite name of their
// own.
class SchemaTest : public AcctSchemaTest {};

} // namespace

// Compares three sources column by column: the answers above, the key list of the schema and the
// static column table. They are tied together by position alone, so a column inserted in one of
// them and not in the others shows up here as a shifted key, caption or alignment.
TEST_F(SchemaTest, EveryKindHasItsKeysAndColumnTable) {
    ASSERT_EQ(std::size(kKinds), static_cast<size_t>(kAcctReportKindCount));
    for (const KindCase& k : kKinds) {
        // Adds the record name to every failure inside the loop; the column checks print just the
        // key or the position.
        SCOPED_TRACE(k.name);
        const CQueryFieldSchema schema = GetAcctSchema(k.kind);
        EXPECT_EQ(Str(schema.GetName()), k.name);
        // The close tag is the name behind a slash, as in "/CMatchQueryData". Layout records are
        // found by this pair, so both have to change together.
        EXPECT_EQ(Str(schema.GetCloseTag()), std::string("/") + k.name);
        const std::vector<ColumnAnswer> answers = ParseColumns(k.columns);
        int count = 0;
        const SorvikFieldReport* table = GetAcctColumnTable(k.kind, &count);
        ASSERT_NE(table, nullptr);
        // Both size checks are ASSERTs because the loop uses one index for the table, the answers
        // and the key list; a shorter list would be read past its end.
        ASSERT_EQ(count, static_cast<int>(answers.size()));
        ASSERT_EQ(schema.GetColumnKeys().size(), answers.size());
        for (int i = 0; i < count; ++i) {
            const SorvikFieldReport& f = table[i];
            const ColumnAnswer& a = answers[static_cast<size_t>(i)];
            EXPECT_EQ(Str(schema.GetColumnKeys()[static_cast<size_t>(i)]), a.key) << i;
            EXPECT_EQ(f.pClass, RUNTIME_CLASS(CDatReportCol)) << a.key;
            // The item index has to equal the place in the table. The later tests depend on it:
            // they use one number both for Find() on the columns and for the position in the key
            // list and the visibility vector.
            EXPECT_EQ(f.nItemIndex, i) << a.key;
            EXPECT_EQ(f.nCaptionID, a.caption) << a.key;
            EXPECT_EQ(f.nWidth, k.width) << a.key;
            EXPECT_EQ(f.nIconID, -1) << a.key;
            EXPECT_EQ(f.bSortable, k.sortable) << a.key;
            EXPECT_EQ(f.nAlignment, a.alignment) << a.key;
            EXPECT_EQ(f.bEditable, 0) << a.key;
            EXPECT_EQ(f.bVisible, 1) << a.key;
            EXPECT_EQ(f.bAutoSize, 1) << a.key;
            // Every caption has its text in both editions.
            std::string tw, cn;
            EXPECT_TRUE(sorvik::res::FindString(sorvik::res::Edition::Traditional, f.nCaptionID, tw)) << a.caption;
            EXPECT_TRUE(sorvik::res::FindString(sorvik::res::Edition::Simplified, f.nCaptionID, cn)) << a.caption;
        }
    }
}

// The two sort modes of the stock fills are one report with one column set, but each saves its
// layout under its own name. The test stores both through the same control and checks that neither
// sort nor visibility leaks from one record into the other.
TEST_F(SchemaTest, StockFillSortModesShareKeysButNotRecords) {
    CMatchSortDataTime byTime;
    CMatchSortDataID bySymbol;
    EXPECT_EQ(Str(bySymbol.GetName(true)), "CMatchSortDataID");
    EXPECT_EQ(Str(bySymbol.GetCloseTag(true)), "/CMatchSortDataID");
    EXPECT_EQ(Str(byTime.GetName(false)), "CMatchSortDataTime");
    // Equal key lists are what allows the single list `keys` below to build and read the records
    // of both modes.
    EXPECT_EQ(byTime.GetColumnKeys(), bySymbol.GetColumnKeys());

    // The control gets columns from InitHeader but no Create call; building a record needs the
    // columns and their sort order, not a window.
    CAuthMatchReportCtrl ctrl;
    int n = 0;
    const SorvikFieldReport* table = GetAcctColumnTable(AcctReportKind::MatchSort, &n);
    ASSERT_TRUE(CCustomReportHeader::InitHeader(&ctrl, table, n));
    const ReportKeyList& keys = byTime.GetColumnKeys();
    // By time: time column descending; by symbol: symbol ascending, NOTE hidden.
    ApplyLayoutSort(&ctrl, {0, -1});
    // The first record is built before the control is changed again, because a record is a
    // snapshot of the control at that moment. Merging it into an empty text gives a layout that
    // holds this record alone.
    CString layout = MergeLayoutRecord("", BuildLayoutRecord(&ctrl, byTime.GetName(false), byTime.GetCloseTag(false), keys),
                                       byTime.GetName(false), byTime.GetCloseTag(false));
    // Item 2 is ID in the key list (TIME 0, NO 1, ID 2), and 1 as the second value means
    // ascending.
    ApplyLayoutSort(&ctrl, {2, 1});
    // Item 4 is NOTE. It is hidden only after the time record was saved, so the time record must
    // still show it.
    ctrl.GetColumns()->Find(4)->SetVisible(FALSE);
    layout = MergeLayoutRecord(layout, BuildLayoutRecord(&ctrl, bySymbol.GetName(true), bySymbol.GetCloseTag(true), keys),
                               bySymbol.GetName(true), bySymbol.GetCloseTag(true));

    CString timeRecord, symbolRecord;
    // The found position is the offset of the record in the layout: 0 for the one saved first,
    // more than 0 for the one appended behind it.
    EXPECT_EQ(FindLayoutRecord(layout, byTime.GetName(false), byTime.GetCloseTag(false), timeRecord), 0);
    EXPECT_GT(FindLayoutRecord(layout, bySymbol.GetName(true), bySymbol.GetCloseTag(true), symbolRecord), 0);
    EXPECT_EQ(ParseLayoutSort(timeRecord, keys), (LayoutSort{0, -1}));
    EXPECT_EQ(ParseLayoutSort(symbolRecord, keys), (LayoutSort{2, 1}));
    std::vector<bool> timeVisible = ReadLayoutVisibility(timeRecord, keys);
    std::vector<bool> symbolVisible = ReadLayoutVisibility(symbolRecord, keys);
    EXPECT_TRUE(timeVisible[4]);
    EXPECT_FALSE(symbolVisible[4]);
    // Exactly one hidden column: NOTE is off and the other twelve keys read back as visible.
    EXPECT_EQ(std::count(symbolVisible.begin(), symbolVisible.end(), false), 1);
}

// Pins the stored text of a record character by character. Layouts saved earlier are read back in
// this form, so a change of the expected string means that existing layouts are no longer
// understood.
TEST_F(SchemaTest, RecordOfTheFinanceReportSortedByPrice) {
    CFinanceQueryPreData schema;
    CAuthMatchReportCtrl ctrl;
    int n = 0;
    const SorvikFieldReport* table = GetAcctColumnTable(AcctReportKind::FinanceQueryPre, &n);
    ASSERT_TRUE(CCustomReportHeader::InitHeader(&ctrl, table, n));
    // Item 8 is PRICE, the last of the nine columns, and -1 is descending; the record writes that
    // as "-1_PRICE", direction first and key second.
    ApplyLayoutSort(&ctrl, {8, -1});
    const CString record = BuildLayoutRecord(&ctrl, schema.GetName(), schema.GetCloseTag(), schema.GetColumnKeys());
    EXPECT_EQ(Str(record),
              "CFinanceQueryPreData,ID,1,TYPE,1,AMOUNT,1,BIDDATE,1,COLLATERAL,1,GUARANTEE,1,PREPRESERVERATIO,1,"
              "PRESERVERATIO,1,PRICE,1,排序,-1_PRICE,/CFinanceQueryPreData;");
    // The sort part by itself has no comma at its end; the record adds the one before the close
    // tag.
    EXPECT_EQ(Str(BuildSortPart(&ctrl, schema.GetColumnKeys())), "排序,-1_PRICE");

    // Unsorted: the label with ",0_"; restoring it resets the sort.
    ApplyLayoutSort(&ctrl, {});
    // An empty LayoutSort has to remove the PRICE sort set above and not just leave the control as
    // it is.
    EXPECT_EQ(ctrl.GetColumns()->GetSortOrder()->GetCount(), 0);
    const CString unsorted = BuildLayoutRecord(&ctrl, schema.GetName(), schema.GetCloseTag(), schema.GetColumnKeys());
    EXPECT_NE(unsorted.Find("排序,0_,/CFinanceQueryPreData;"), -1) << unsorted.GetString();
    // "0_" names no key, so it reads back as the same empty LayoutSort that was applied; saving
    // and restoring an unsorted report is a round trip.
    EXPECT_EQ(ParseLayoutSort(unsorted, schema.GetColumnKeys()), LayoutSort{});
}

// While the group-by box is shown, the group order replaces the sort order in the saved text.
// PRICE stays the sort column during the whole test, so each expected text tells which of the two
// orders was used.
TEST_F(SchemaTest, GroupedReportSavesItsGroupColumnAsTheSort) {
    CFinanceQueryPreData schema;
    CAuthMatchReportCtrl ctrl;
    int n = 0;
    const SorvikFieldReport* table = GetAcctColumnTable(AcctReportKind::FinanceQueryPre, &n);
    ASSERT_TRUE(CCustomReportHeader::InitHeader(&ctrl, table, n));
    const ReportKeyList& keys = schema.GetColumnKeys();
    ApplyLayoutSort(&ctrl, {8, -1});
    CXTPReportColumn* type = ctrl.GetColumns()->Find(1);
    ASSERT_NE(type, nullptr);
    // The TRUE makes the group ascending, which is the 1 in "1_TYPE" further down. TYPE is item 1
    // of this report.
    ctrl.GetColumns()->GetGroupsOrder()->Add(type, TRUE);
    EXPECT_EQ(Str(BuildSortPart(&ctrl, keys)), "排序,-1_PRICE") << "without the group-by box the sort order decides";
    ctrl.ShowGroupBy(TRUE);
    EXPECT_EQ(Str(BuildSortPart(&ctrl, keys)), "排序,1_TYPE");
    ctrl.GetColumns()->GetGroupsOrder()->Clear();
    // With the box shown and no group left the result is "0_"; the PRICE sort that is still set
    // does not come back as a fallback.
    EXPECT_EQ(Str(BuildSortPart(&ctrl, keys)), "排序,0_") << "grouped by nothing";
}

// Follows a control whose header was not initialized yet. Saving in that state must give a record
// that hides nothing and sorts nothing when it is read later.
TEST_F(SchemaTest, RecordWithoutColumnsShowsEveryKeyAndHasNoSortPart) {
    CFXOPTOffsetQueryData schema;
    CAuthMatchReportCtrl ctrl;
    const CString record = BuildLayoutRecord(&ctrl, schema.GetName(), schema.GetCloseTag(), schema.GetColumnKeys());
    // With no columns to ask, each of the eight keys is written with 1, and the label of the sort
    // part is left out altogether, unlike the "0_" of an unsorted report.
    EXPECT_EQ(Str(record), "CFXOPTOffsetQueryData,CONTRACT,1,MATCHDATE,1,AUTHNO,1,MATCHNO,1,BS,1,MATCHPRICE,1,"
                           "MATCHVOL,1,OFFSETPL,1,/CFXOPTOffsetQueryData;");
    EXPECT_EQ(BuildSortPart(&ctrl, schema.GetColumnKeys()), "");
    EXPECT_EQ(ParseLayoutSort(record, schema.GetColumnKeys()), LayoutSort{});
    // Restoring it onto a sorted control leaves the sort reset.
    int n = 0;
    const SorvikFieldReport* table = GetAcctColumnTable(AcctReportKind::FXOPTOffset, &n);
    ASSERT_TRUE(CCustomReportHeader::InitHeader(&ctrl, table, n));
    // A real sort is set first, on MATCHPRICE (item 5), and its presence asserted, so that the
    // count of 0 after the restore proves a reset and not a sort that was missing from the start.
    ApplyLayoutSort(&ctrl, {5, 1});
    ASSERT_EQ(ctrl.GetColumns()->GetSortOrder()->GetCount(), 1);
    ApplyLayoutSort(&ctrl, ParseLayoutSort(record, schema.GetColumnKeys()));
    EXPECT_EQ(ctrl.GetColumns()->GetSortOrder()->GetCount(), 0);
    const std::vector<bool> visible = ReadLayoutVisibility(record, schema.GetColumnKeys());
    EXPECT_EQ(std::count(visible.begin(), visible.end(), true), 8);
}

// A merge takes out the old record of the same name and appends the new one, so the latest saved
// kind stands last: "", then q1, then q1 s1, then s1 q2.
TEST_F(SchemaTest, SavingTwiceLeavesOneRecordAtTheEnd) {
    CMatchQueryData query;
    CStoreQueryData store;
    // The records are written by hand and list just one or two keys; merging goes by the name and
    // the close tag, so the columns between them need not be complete.
    const CString q1 = "CMatchQueryData,NO,1,ID,0,排序,0_,/CMatchQueryData;";
    const CString s1 = "CStoreQueryData,ID,1,排序,0_,/CStoreQueryData;";
    const CString q2 = "CMatchQueryData,NO,0,ID,1,排序,1_NO,/CMatchQueryData;";
    CString layout = MergeLayoutRecord("", q1, query.GetName(), query.GetCloseTag());
    EXPECT_EQ(layout, q1);
    layout = MergeLayoutRecord(layout, s1, store.GetName(), store.GetCloseTag());
    layout = MergeLayoutRecord(layout, q2, query.GetName(), query.GetCloseTag());
    EXPECT_EQ(Str(layout), Str(s1 + q2));
    CString found;
    // Since q1 is gone, s1 starts the text and the new record begins right after it, at the length
    // of s1.
    EXPECT_EQ(FindLayoutRecord(layout, query.GetName(), query.GetCloseTag(), found), s1.GetLength());
    EXPECT_EQ(found, q2);
    // A text holding the kind twice keeps only the new record of it.
    layout = MergeLayoutRecord(q1 + s1 + q1, q2, query.GetName(), query.GetCloseTag());
    EXPECT_EQ(Str(layout), Str(s1 + q2));
}

// The two open-interest reports share key names such as OIPL and the start of their record names,
// "CFXOPTOIC". A search that stopped at a partial name or looked for a key in the whole layout
// would mix them up.
TEST_F(SchemaTest, OpenInterestKindsKeepSeparateRecords) {
    CFXOPTOICollectQueryData collect;
    CFXOPTOIClassificationQueryData detail;
    const CString c = "CFXOPTOICollectQueryData,OIPL,0,/CFXOPTOICollectQueryData;";
    const CString d = "CFXOPTOIClassificationQueryData,OIPL,1,/CFXOPTOIClassificationQueryData;";
    const CString layout = c + d;
    CString rc, rd;
    ASSERT_EQ(FindLayoutRecord(layout, collect.GetName(), collect.GetCloseTag(), rc), 0);
    ASSERT_EQ(FindLayoutRecord(layout, detail.GetName(), detail.GetCloseTag(), rd), c.GetLength());
    // OIPL followed by 0 hides that column of the collected view only.
    std::vector<bool> vc = ReadLayoutVisibility(rc, collect.GetColumnKeys());
    std::vector<bool> vd = ReadLayoutVisibility(rd, detail.GetColumnKeys());
    // OIPL is item 5 of the collected view (ASSORTMENT, CONTRACT, BS, MATCHPRICE, OI, OIPL) but
    // item 8 of the detail view.
    EXPECT_FALSE(vc[5]);
    // The keys a record does not mention count as visible, so the single "OIPL,0" gives exactly
    // one hidden column.
    EXPECT_EQ(std::count(vc.begin(), vc.end(), false), 1);
    EXPECT_EQ(std::count(vd.begin(), vd.end(), false), 0);
}

// Each row is a text that may sit in the stored settings. What can still be read is used and the
// rest falls back: "1_ASKPRICE" loses its sort because this schema has no such key, yet "PRICE,0"
// in the same record still hides item 7.
TEST_F(SchemaTest, DamagedLayoutTextsGiveTheDefaults) {
    CMatchQueryData schema;
    const ReportKeyList& keys = schema.GetColumnKeys();
    const struct {
        const char* text;
        int hidden;      // item index hidden by the text, -1 none
        // First the item index, then the direction. "z_ID" gives {1, 0}: the key ID is found as
        // item 1 and the unreadable direction becomes 0, which is not the same as no sort.
        LayoutSort sort;
        const char* why;
    } cases[] = {
        {"", -1, {}, "empty"},
        {"garbage;;,,,", -1, {}, "not a record"},
        {"CMatchQueryData,NO,1,ID,0,TY", -1, {}, "cut short: no close tag"},
        {"CMatchQueryData,NO,0,排序,1_NO", -1, {}, "cut in the sort part"},
        {"CMatchQueryData,NO,x,ID,,排序,1_NO,/CMatchQueryData;", -1, {0, 1}, "visibility not a number"},
        {"CMatchQueryData,PRICE,0,排序,1_ASKPRICE,/CMatchQueryData;", 7, {}, "sort key not in the schema"},
        {"CMatchQueryData,SOURCE,0,排序,-1,/CMatchQueryData;", 10, {}, "sort part without '_'"},
        {"CMatchQueryData,排序,z_ID,/CMatchQueryData;", -1, {1, 0}, "direction not a number"},
        {"/CMatchQueryData;CMatchQueryData,VOLUME,0,排序,-1_VOLUME,/CMatchQueryData;", 9, {9, -1},
         "a stray close tag before the record"},
        {"CMatchQueryData,BIDTIME,1,TY" "CMatchQueryData,BIDTIME,0,排序,1_BIDTIME,/CMatchQueryData;", 6, {6, 1},
         "a cut record followed by a whole one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CString record;
        // The result is not checked here, since some rows hold no whole record. What counts is
        // that the readers below turn whatever `record` then holds into the defaults.
        FindLayoutRecord(c.text, schema.GetName(), schema.GetCloseTag(), record);
        const std::vector<bool> visible = ReadLayoutVisibility(record, keys);
        // A `hidden` of -1 matches no index, so for these rows every column has to be visible.
        for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(visible[i], static_cast<int>(i) != c.hidden) << i;
        EXPECT_EQ(ParseLayoutSort(record, keys), c.sort);
    }
}

// Checks the inventory's tree and its flat column table against each other. The 23 nodes are the
// hidden root, seven nodes under it and three groups of five. Three of the seven are the group
// heads, so 4 + 15 = 19 nodes carry columns.
TEST_F(SchemaTest, InventoryTreeHeaderGroupsItsColumns) {
    int nTree = 0, nColumns = 0;
    const TreeReportHeaderField* tree = GetStoreQueryTreeHeader(&nTree);
    const SorvikFieldReport* columns = GetAcctColumnTable(AcctReportKind::StoreQuery, &nColumns);
    ASSERT_EQ(nTree, 23);
    ASSERT_EQ(nColumns, 19);
    EXPECT_EQ(tree[0].pParent, nullptr);
    EXPECT_EQ(tree[0].field.bVisible, 0);
    for (int i = 1; i < nTree; ++i) {
        // The parents point into the same array, so the difference of the pointers is the parent's
        // index.
        const int parent = static_cast<int>(tree[i].pParent - tree);
        // Nodes 1 to 7 hang under the root. From 8 on, five in a row share a head: 8 to 12 give 4,
        // 13 to 17 give 5, 18 to 22 give 6. Inserting a node means renumbering this formula.
        EXPECT_EQ(parent, i <= 7 ? 0 : 4 + (i - 8) / 5) << i;
        EXPECT_EQ(tree[i].field.nItemIndex, i);
        EXPECT_EQ(tree[i].field.nWidth, 60);
        EXPECT_EQ(tree[i].field.bVisible, 1);
    }
    CAuthMatchReportCtrl ctrl;
    ASSERT_TRUE(CTreeReportHeader::InitTreeReportHeader(&ctrl, tree, nTree, columns, nColumns));
    // The cast gives null if the control holds another kind of header, which tells whether
    // InitTreeReportHeader really put its own in place.
    auto* header = dynamic_cast<CTreeReportHeader*>(ctrl.GetReportHeader());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetLevelCount(), 2);
    CXTPReportColumns* cols = ctrl.GetColumns();
    ASSERT_EQ(cols->GetCount(), 19);
    // A column directly under the root shows its caption alone; one in a group shows the head, " -
    // " and the caption. Items 3, 12 and 17 are the first of the cash group, the last of the
    // second group and the last of the third.
    EXPECT_EQ(Str(header->GetColumnPath(cols->Find(0))), "商品");
    EXPECT_EQ(Str(header->GetColumnPath(cols->Find(3))), "現股(股) - 昨餘");
    EXPECT_EQ(Str(header->GetColumnPath(cols->Find(12))), "融資(股) - 可用");
    EXPECT_EQ(Str(header->GetColumnPath(cols->Find(17))), "融券(股) - 可用");
    EXPECT_EQ(Str(header->GetColumnPath(cols->Find(18))), "資券相抵(股)");
}

// Every quantity a holdings report shows names its unit in both editions:
// shares of stock (the inventory's under their credit kind's head), lots of a
// margin position, contracts of open interest.
TEST_F(SchemaTest, HoldingsQuantitiesNameTheirUnit) {
    int nTree = 0, nColumns = 0;
    const TreeReportHeaderField* tree = GetStoreQueryTreeHeader(&nTree);
    const SorvikFieldReport* columns = GetAcctColumnTable(AcctReportKind::StoreQuery, &nColumns);
    const struct {
        AcctReportKind kind;
        // Item numbers in the kind's column table. For the inventory these are the fifteen grouped
        // columns, 3 to 17, and EQUEL as 18; the three before them are the symbol and two price
        // columns.
        std::vector<int> quantities;   // column items
        const char* unit[2];           // traditional, simplified
    } cases[] = {
        {AcctReportKind::StoreQuery, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, {"(股)", "(股)"}},
        {AcctReportKind::FinanceQueryPre, {2}, {"(張)", "(张)"}},
        {AcctReportKind::FXOPTOICollect, {4}, {"(口)", "(口)"}},
        {AcctReportKind::FXOPTOIClassification, {7}, {"(口)", "(口)"}},
    };
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        // The edition is chosen before the header is built, and each edition gets a new control,
        // so that no caption of the previous round can remain in it.
        sorvik::res::SelectEdition(edition);
        CAuthMatchReportCtrl ctrl;
        ASSERT_TRUE(CTreeReportHeader::InitTreeReportHeader(&ctrl, tree, nTree, columns, nColumns));
        auto* header = dynamic_cast<CTreeReportHeader*>(ctrl.GetReportHeader());
        ASSERT_NE(header, nullptr);
        for (const auto& c : cases) {
            int count = 0;
            const SorvikFieldReport* table = GetAcctColumnTable(c.kind, &count);
            for (int item : c.quantities) {
                ASSERT_LT(item, count);
                std::string shown;
                // The inventory's unit stands in the group head and not in the column's own
                // caption ("昨餘" alone has none), so here the whole path is searched; the other
                // kinds carry it in the caption itself.
                if (c.kind == AcctReportKind::StoreQuery)
                    shown = Str(header->GetColumnPath(ctrl.GetColumns()->Find(item)));
                else
                    EXPECT_TRUE(sorvik::res::FindString(edition, table[item].nCaptionID, shown));
                const char* unit = c.unit[edition == sorvik::res::Edition::Traditional ? 0 : 1];
                EXPECT_NE(shown.find(unit), std::string::npos) << shown << " " << unit;
            }
        }
    }
    // The edition is not part of the fixture's local data, and other tests here, such as the one
    // on the inventory header, expect traditional texts.
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

// One flag per column, by item index; the nine match the nine columns of the finance report, with
// AMOUNT (2) and PRICE (8) switched off.
TEST_F(SchemaTest, ColumnTableCopyTakesTheSavedVisibility) {
    std::vector<bool> visible(9, true);
    visible[2] = false;
    visible[8] = false;
    const std::vector<SorvikFieldReport> table = MakeAcctColumnTable(AcctReportKind::FinanceQueryPre, visible);
    ASSERT_EQ(table.size(), 9u);
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].bVisible, visible[i] ? 1 : 0) << i;
    // The process-wide table is not changed.
    int n = 0;
    // The function above hands out a vector of its own. Were the flags written into the shared
    // table, a hidden column would stay hidden for every later user of it.
    const SorvikFieldReport* shared = GetAcctColumnTable(AcctReportKind::FinanceQueryPre, &n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(shared[i].bVisible, 1);
}
