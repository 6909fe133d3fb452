// The symbol-list library: list ids, the symbol table, lists and groups.
#include "quote_fixture.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/encoding.h"
#include "win32/files.h"

#include <atomic>
#include <filesystem>
#include <thread>

using quotetest::QuoteFixture;

namespace {

// One row of the parsing table. For a row with ok false the loop stops after checking the refusal,
// so its type and id are fillers that nothing compares.
struct ListIdCase {
    const char* text;
    bool ok;
    int type;
    const char* id;
};

TEST(ListId, TextForms) {
    const ListIdCase cases[] = {
        {"1,L001", true, 1, "L001"}, {"2,TSE23", true, 2, "TSE23"}, {"5,2330.TW,2317.TW", true, 5, "2330.TW,2317.TW"},
        {"0,", true, 0, ""},         {"x,1", false, 0, ""},          {"9,abc", false, 0, ""},
    };
    // The first comma alone separates type from id: "5,2330.TW,2317.TW" gives type 5 and the id
    // "2330.TW,2317.TW" with its own comma kept. An empty id is accepted ("0,"), while a type that
    // is not a number ("x,1") and the type 9 are refused. An accepted text must come back
    // unchanged from ToString.
    for (const ListIdCase& c : cases) {
        CListID id;
        EXPECT_EQ(id.FromString(c.text) != FALSE, c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(id.GetType(), c.type) << c.text;
        EXPECT_EQ(id.GetID(), c.id) << c.text;
        EXPECT_EQ(id.ToString(), c.text) << "round trip";
    }
    CListID withList;
    // The list form has three parts divided by '|': the id text, the display name and the symbols.
    // The commas inside the last part belong to the symbol list and do not split it further.
    ASSERT_TRUE(withList.FromStringForList("1,L009|我的清單|2330.TW,1101.TW"));
    EXPECT_EQ(withList.GetName(), "我的清單");
    EXPECT_EQ(withList.GetSymbolList(), "2330.TW,1101.TW");
    EXPECT_EQ(withList.ToListString(), "1,L009|我的清單|2330.TW,1101.TW");
    // a and b have type 2 and the same text before the comma, so they count as one group although
    // != tells them apart. c repeats the text of a under type 7, which is enough to make it
    // another group.
    CListID a(2, "TSE,1"), b(2, "TSE,3"), c(7, "TSE,1");
    EXPECT_TRUE(a.IsEqualGroup(b));
    EXPECT_FALSE(a.IsEqualGroup(c));
    EXPECT_TRUE(a != b);
}

class SymbolLibrary : public QuoteFixture {};

TEST_F(SymbolLibrary, SymbolTableLookUps) {
    CSymbolTableMgr table;
    ASSERT_TRUE(table.RebuildSymbolTable("", -1));
    EXPECT_GT(table.GetCount(), 200);
    CString s;
    ASSERT_TRUE(table.LookUpSymbolGetString(SYMFLD_EXISTS, "2330", nullptr, s)) << "the default exchange completes it";
    EXPECT_EQ(s, "2330.TW");
    ASSERT_TRUE(table.LookUpSymbolGetString(SYMFLD_NAME, "2330.tw", nullptr, s));
    // The expected name is taken from a bound key rather than written here, so the table and the
    // key must agree. The look-up above used a lower-case suffix, which has to find the same
    // symbol.
    CStockKey key("2330.TW");
    EXPECT_EQ(s, key.GetName());
    int v = 0;
    ASSERT_TRUE(table.LookUpSymbolGetInt(SYMFLD_TYPE, "TX00.TF", nullptr, &v));
    EXPECT_EQ(v, 6);
    // The exchange can also be passed beside a bare code: "0005" with "HK" is found just as a full
    // id would be.
    ASSERT_TRUE(table.LookUpSymbolGetInt(SYMFLD_EXCH, "0005", "HK", &v));
    EXPECT_EQ(v, 12);
    EXPECT_FALSE(table.LookUpSymbolGetInt(SYMFLD_TYPE, "9999.TW", nullptr, &v));
    EXPECT_FALSE(table.LookUpSymbolGetString(SYMFLD_NAME, "", nullptr, s));
    // The suffix added depends on the code: "0005" becomes "0005.HK", while "2330" above became
    // "2330.TW". A single fixed default exchange would fail one of the two.
    ASSERT_TRUE(table.HandleDefaultExchangeSymbol("0005", s));
    EXPECT_EQ(s, "0005.HK");
    CString code;
    int exch = 0;
    ASSERT_TRUE(table.GetSymbolAndExchID("1101.TW", code, exch));
    EXPECT_EQ(code, "1101");
    EXPECT_EQ(exch, 1);
    CUIntArray allowed;
    // The list names the exchanges allowed, so 12, which is left out, is refused even though its
    // symbols are in the table.
    allowed.Add(1);
    table.InitAuthorizedExch(allowed);
    EXPECT_TRUE(table.IsAuthorizedExch(1));
    EXPECT_FALSE(table.IsAuthorizedExch(12));
}

// The symbol boxes look symbols up on other threads while the table changes:
// every look-up reads the table under its lock (a removed entry is freed).
TEST_F(SymbolLibrary, LookUpsWhileTheTableChanges) {
    CSymbolTableMgr table;
    ASSERT_TRUE(table.RebuildSymbolTable("", -1));
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    // The reader's results are not checked, because 2330.TW may be absent at any moment between a
    // removal and the next addition. The lambda holds table, stop and reads by reference, so the
    // thread must be joined before they go out of scope. No ASSERT may stand between here and the
    // join: its early return would destroy a running thread object and end the process.
    std::thread reader([&] {
        CString s;
        int v = 0;
        long lv = 0;
        while (!stop.load()) {
            table.LookUpSymbolGetInt(SYMFLD_TYPE, "2330.TW", nullptr, &v);
            table.LookUpSymbolGetValue(SYMFLD_EXCH, "2330", nullptr, &lv);
            table.GetSymbolAndExchID("2330.TW", s, v);
            table.HandleDefaultExchangeSymbol("2330", s);
            table.LookUpNameGetSymbolID("台積電", s);
            (void)table.GetCount();
            reads.fetch_add(1);
        }
    });
    // Each pass ends with the symbol added back, so after 200 passes it is in the table again and
    // the look-up at the end of the test can expect it.
    for (int i = 0; i < 200; ++i) {
        table.RemoveSymbols(1, "2330.TW", 1);
        table.AddSymbols(1, "2330.TW", 1);
    }
    while (reads.load() < 100) std::this_thread::yield();
    // Stopping after at least 100 finished rounds makes sure that a reader scheduled late still
    // does its look-ups. The join then leaves the table to this thread for the last checks.
    stop = true;
    reader.join();
    int type = 0;
    EXPECT_TRUE(table.LookUpSymbolGetInt(SYMFLD_TYPE, "2330.TW", nullptr, &type));
    EXPECT_EQ(type, 1);
}

TEST_F(SymbolLibrary, ListsAreEditedSavedAndReadBack) {
    std::string folder = home.str() + "/User/Data";
    {
        // The inner scope destroys this manager before a second one opens the same folder, so what
        // is checked later can come from the saved file and not from this object.
        CQVSymbolListMgr mgr;
        ASSERT_TRUE(mgr.Init(folder.c_str()));
        ASSERT_EQ(mgr.GetQVSymbolListCount(LISTTYPE_USER), 1) << "a first start has one list";
        int def = -1;
        ASSERT_TRUE(mgr.GetDefaultListIdx(&def));
        EXPECT_EQ(def, 0);
        // The list goes through these steps. Inserting "1101" at 0 gives
        // 1101.TW,2330.TW,:半導體,2317.TW; swapping 0 and 1 gives 2330.TW,1101.TW,:半導體,2317.TW;
        // deleting index 3 drops 2317.TW. The entry with a leading colon is a heading and takes up
        // an index like a symbol does.
        ASSERT_TRUE(mgr.AddSymbolList("L002", LISTTYPE_USER, "電子股", "2330.TW,:半導體,2317.TW", 1));
        EXPECT_TRUE(mgr.InsertSymbolList("L002", 0, "1101", TRUE));
        EXPECT_FALSE(mgr.InsertSymbolList("L002", 0, "9999", TRUE)) << "unknown symbols are refused";
        EXPECT_TRUE(mgr.SwapSymbolList("L002", 0, 1));
        // The list has four entries here, so index 9 is refused, and the list read back below
        // shows that nothing moved.
        EXPECT_FALSE(mgr.SwapSymbolList("L002", 0, 9));
        EXPECT_TRUE(mgr.DeleteSymbolList("L002", 3));
        CString list;
        ASSERT_TRUE(mgr.GetSymbolList("L002", list, LISTTYPE_USER));
        EXPECT_EQ(list, "2330.TW,1101.TW,:半導體");
        ASSERT_TRUE(mgr.SaveSymbolList());
        std::string bytes;
        ASSERT_TRUE(win32::ReadWholeFile(folder + "/SymbolList.xml", bytes));
        EXPECT_NE(bytes.find("encoding=\"big5\""), std::string::npos);
        // The literal in this source is UTF-8, so it is converted to Big5 first; searching the
        // file for the unconverted bytes would not find the name.
        EXPECT_NE(bytes.find(win32::FromUtf8("電子股", CP_BIG5)), std::string::npos) << "written in the edition's code page";
        EXPECT_FALSE(mgr.AddSymbolList("", LISTTYPE_USER, "x", "", 1));
    }
    CQVSymbolListMgr again;
    ASSERT_TRUE(again.Init(folder.c_str()));
    // The list of the first start keeps index 0 and L002 follows at 1, the index used in the calls
    // below.
    ASSERT_EQ(again.GetQVSymbolListCount(LISTTYPE_USER), 2);
    QVSymbolListInfo info;
    ASSERT_TRUE(again.GetQVSymbolListInfo(1, &info, LISTTYPE_USER));
    EXPECT_STREQ(info.id, "L002");
    EXPECT_STREQ(info.name, "電子股");
    ASSERT_EQ(again.GetQVSymbolCount(1, LISTTYPE_USER), 3);
    SymbolInfo si;
    ASSERT_TRUE(again.GetQVSymbolInfo(1, LISTTYPE_USER, 1, &si));
    EXPECT_STREQ(si.id, "1101.TW");
    EXPECT_EQ(si.exchId, 1);
    ASSERT_TRUE(again.GetQVSymbolInfo(1, LISTTYPE_USER, 2, &si));
    EXPECT_STREQ(si.id, ":半導體") << "a heading stays a heading";
    // The id is built from type and id text alone; the name is filled in from the manager passed
    // to SetNameAndList.
    CListID id(LISTTYPE_USER, "L002");
    ASSERT_TRUE(id.SetNameAndList(&again));
    EXPECT_EQ(id.GetName(), "電子股");
    EXPECT_TRUE(again.CheckListAndNameExist("L002", "電子股", 1));
}

TEST_F(SymbolLibrary, GroupsComeFromTheQuoteService) {
    CQVSymbolListMgr mgr;
    ASSERT_TRUE(mgr.Init(home.str().c_str()));
    // top, and n further down, are kept so that the same counts can be compared after the groups
    // have been read again.
    int top = mgr.GetGroupCount(1, nullptr);
    EXPECT_GE(top, 9);
    GroupInfo gi;
    ASSERT_TRUE(mgr.GetGroupInfo(1, nullptr, 0, &gi));
    EXPECT_STREQ(gi.id, "TSE");
    EXPECT_EQ(gi.hasSubGroups, 1);
    void* handle = nullptr;
    ASSERT_TRUE(mgr.GetGroupHandle(1, "TSE23", &handle, 0));
    int n = mgr.GetGroupSymbolCount(handle);
    EXPECT_GT(n, 5);
    SymbolInfo si;
    ASSERT_TRUE(mgr.GetGroupSymbolInfo(handle, 0, &si));
    EXPECT_EQ(std::string(si.id).substr(0, 2), "23");
    // Valid indices run from 0 to n - 1, so n itself, one past the last symbol, must be refused.
    EXPECT_FALSE(mgr.GetGroupSymbolInfo(handle, n, &si));
    CString name;
    ASSERT_TRUE(mgr.GetGroupName(1, "TSE23", name, 1));
    EXPECT_FALSE(name.IsEmpty());
    EXPECT_FALSE(mgr.GetGroupHandle(1, "NOPE", &handle, 0));
    EXPECT_EQ(mgr.GetGroupCount(101, nullptr), 0);

    // the alert categories (type 12) and the alert lists of an exchange
    ASSERT_EQ(mgr.GetGroupCount(12, nullptr), 1);
    ASSERT_TRUE(mgr.GetGroupInfo(12, nullptr, 0, &gi));
    EXPECT_STREQ(gi.id, "ALTW");
    EXPECT_FALSE(mgr.GetGroupHandle(1, "ALTW", &handle, 0)) << "not a market group";
    void* alerts = nullptr;
    int alertCount = 0;
    // The call hands back an array of QVBaseAttr through an untyped pointer, which the caller
    // frees with VDFree. It is freed before alerts is passed in again, since the next call
    // overwrites the pointer.
    ASSERT_TRUE(mgr.GetBaseAttrs(1, 21, &alerts, &alertCount, 1));
    ASSERT_EQ(alertCount, 4);
    EXPECT_STREQ(static_cast<const QVBaseAttr*>(alerts)[2].info.id, "AL000134.TW");
    VDFree(alerts);
    // Having no entries is not a failure: the call succeeds and reports a count of 0.
    ASSERT_TRUE(mgr.GetBaseAttrs(7, 21, &alerts, &alertCount, 1));
    EXPECT_EQ(alertCount, 0);

    // groups announced as changed are read again; a handle taken before stays usable
    ASSERT_TRUE(mgr.GetGroupHandle(1, "TSE23", &handle, 0));
    // The old handle must still give its count and symbols after the update, so code that holds
    // one across a change need not fetch it anew. The fresh handle below shows that a new look-up
    // works too.
    ASSERT_TRUE(mgr.UpdateGroupType(1));
    EXPECT_EQ(mgr.GetGroupCount(1, nullptr), top);
    EXPECT_EQ(mgr.GetGroupSymbolCount(handle), n);
    ASSERT_TRUE(mgr.GetGroupSymbolInfo(handle, 0, &si));
    EXPECT_EQ(std::string(si.id).substr(0, 2), "23");
    void* fresh = nullptr;
    ASSERT_TRUE(mgr.GetGroupHandle(1, "TSE23", &fresh, 0));
    EXPECT_EQ(mgr.GetGroupSymbolCount(fresh), n);
}

TEST(SymbolListText, ExchangeSuffixesAreReplaced) {
    CString text = "1101.TE,2330.te,0005.HK";
    // The suffix is matched without regard to case, so "2330.te" becomes "2330.TW", and other
    // exchanges are left alone. The result says whether anything was replaced, which is why the
    // second call, finding no TE left, returns false.
    EXPECT_TRUE(CQVSymbolListMgr::ReplaceSymbolListExchID(text, "TE", "TW"));
    EXPECT_EQ(text, "1101.TW,2330.TW,0005.HK");
    EXPECT_FALSE(CQVSymbolListMgr::ReplaceSymbolListExchID(text, "TE", "TW"));
}

} // namespace
