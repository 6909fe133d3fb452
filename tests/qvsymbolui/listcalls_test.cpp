// The symbol-list manager's session calls over the simulated exchange:
// holdings lists of the trade services, extra features, group list ids and
// list ids as stored attributes.
#include "qvs/qvsapi.h"
#include "qvsymbol/qvsymbol.h"
#include "quote/vdapi.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

// The exchange and the clock have to agree on the day, so both are set from this date.
constexpr int kDate = 20240605;

// Runs each test against a fresh home folder and a connected session on the simulated exchange.
class SymbolListCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Exchange and clock are in place before VDInit, so the session starts on the simulated
        // day and not on the real one. The manager is initialised last, once the session is
        // connected. If an ASSERT fails here the test body is skipped, but TearDown still runs.
        sim::SetQuoteExchange(20240605, kDate);
        VDSetClock(&clock);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
        ASSERT_TRUE(mgr.Init(home.str().c_str()));
    }
    void TearDown() override {
        QVSFiniData();
        VDFini();
        // The clock is a member of the fixture, so its pointer is withdrawn before it is
        // destroyed, and only after VDFini, which may still ask for the time.
        VDSetClock(nullptr);
    }

    sorvik::test::TempHome home;
    // 10 * 3600 seconds into the day is ten in the morning; the tests here do not move it.
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    CQVSymbolListMgr mgr;
};

// Holdings reach the manager in two steps: QVSSetAccountHolding hands over the text, then
// UpDataTSAccHodling builds the list for the same service, account and number.
TEST_F(SymbolListCallsTest, HoldingsBecomeSessionListsPerAccountAndGoWithTheServiceLogin) {
    // Bare codes are completed, repeats (any case) dropped, unknown ids kept.
    ASSERT_TRUE(QVSSetAccountHolding("TS9", "9801234", 3, "2330; 2317.TW,2330.tw  ZZZ9.TW"));
    ASSERT_TRUE(QVSSetAccountHolding("TS9", "9805555", 1, "2317,1101"));
    ASSERT_TRUE(mgr.UpDataTSAccHodling("TS9", "9801234", 3));
    ASSERT_TRUE(mgr.UpDataTSAccHodling("TS9", "9805555", 1));

    CString symbols, name;
    // The list id is the number followed by the account: 3 and "9801234" give "39801234", 1 and
    // "9805555" give "19805555".
    ASSERT_TRUE(mgr.GetSymoblIDList("39801234", symbols, LISTTYPE_TS));
    EXPECT_EQ(symbols, "2330.TW,2317.TW,ZZZ9.TW");
    ASSERT_TRUE(mgr.GetSymbolListName("39801234", name, LISTTYPE_TS));
    EXPECT_EQ(name, "庫存 9801234");
    ASSERT_TRUE(mgr.GetSymoblIDList("19805555", symbols, LISTTYPE_TS));
    EXPECT_EQ(symbols, "2317.TW,1101.TW");

    struct Case {
        const char* service;
        const char* user;
        bool found;
        const char* symbols;
    };
    // With no account given the lists are joined: 2317.TW is held by both accounts but appears
    // once, at its first place. "1234" is the end of an existing account and must not match it.
    const Case cases[] = {
        {"TS9", "", true, "2330.TW,2317.TW,ZZZ9.TW,1101.TW"},   // every account, no repeats
        {"TS9", "9801234", true, "2330.TW,2317.TW,ZZZ9.TW"},
        {"TS9", "9805555", true, "2317.TW,1101.TW"},
        {"TS9", "1234", false, ""},
        {"TS1", "", false, ""},
    };
    for (const Case& c : cases) {
        // Preset to show that the text is emptied when nothing is found.
        CString out = "left over";
        EXPECT_EQ(mgr.GetTSAccHodling(c.service, c.user, out) != FALSE, c.found) << c.service << "/" << c.user;
        EXPECT_EQ(out, c.symbols) << c.service << "/" << c.user;
    }

    // A new holdings text replaces the list; an account with none is empty.
    ASSERT_TRUE(QVSSetAccountHolding("TS9", "9801234", 3, "1101"));
    ASSERT_TRUE(mgr.UpDataTSAccHodling("TS9", "9801234", 3));
    ASSERT_TRUE(mgr.GetSymoblIDList("39801234", symbols, LISTTYPE_TS));
    EXPECT_EQ(symbols, "1101.TW");
    // No holdings were ever set for this account, yet the update succeeds and leaves a list that
    // exists without symbols. An empty service or account is refused instead.
    ASSERT_TRUE(mgr.UpDataTSAccHodling("TS9", "7777", 3));
    ASSERT_TRUE(mgr.GetSymoblIDList("37777", symbols, LISTTYPE_TS));
    EXPECT_EQ(symbols, "");
    EXPECT_FALSE(mgr.UpDataTSAccHodling("", "9801234", 3));
    EXPECT_FALSE(mgr.UpDataTSAccHodling("TS9", "", 3));

    // Holdings lists are not written with the user's lists.
    ASSERT_TRUE(mgr.SaveSymbolList());
    // A second manager on the same home folder sees only what was written; the first still has the
    // holdings list in memory. The equal count of user lists shows that the save itself worked.
    CQVSymbolListMgr reread;
    ASSERT_TRUE(reread.Init(home.str().c_str()));
    EXPECT_FALSE(reread.CheckSymbolListExist("39801234", LISTTYPE_TS));
    EXPECT_EQ(reread.GetQVSymbolListCount(LISTTYPE_USER), mgr.GetQVSymbolListCount(LISTTYPE_USER));

    // The service's login (or logout) drops its holdings; other lists stay.
    const int users = mgr.GetQVSymbolListCount(LISTTYPE_USER);
    // Only the service is named, so the lists of both its accounts go, whatever their number.
    ASSERT_TRUE(mgr.UpdateTSLogin("TS9"));
    EXPECT_FALSE(mgr.CheckSymbolListExist("39801234", LISTTYPE_TS));
    EXPECT_FALSE(mgr.CheckSymbolListExist("19805555", LISTTYPE_TS));
    EXPECT_EQ(mgr.GetQVSymbolListCount(LISTTYPE_USER), users);
    CString out;
    EXPECT_FALSE(mgr.GetTSAccHodling("TS9", "", out));
}

// Names are trimmed, put in upper case and kept in the order they first came; empty parts are
// dropped. The second call names US again, so only NEWS is added.
TEST_F(SymbolListCallsTest, ExtraFeaturesAreKeptFromLoginToLogout) {
    EXPECT_FALSE(mgr.AddExtraQVInfo(""));
    ASSERT_TRUE(mgr.AddExtraQVInfo(" rtsort;HKQuote ;; us"));
    ASSERT_TRUE(mgr.AddExtraQVInfo("US;news"));
    EXPECT_EQ(mgr.GetExtraQVInfo(), "RTSORT;HKQUOTE;US;NEWS");
    EXPECT_TRUE(mgr.HasExtraQVInfo("hkquote"));
    // A name has to match whole: "HK" only begins HKQUOTE.
    EXPECT_FALSE(mgr.HasExtraQVInfo("HK"));
    ASSERT_TRUE(mgr.RemoveExtraQVInfo("rtsort;us"));
    EXPECT_EQ(mgr.GetExtraQVInfo(), "HKQUOTE;NEWS");
    EXPECT_FALSE(mgr.HasExtraQVInfo("US"));
}

TEST_F(SymbolListCallsTest, GroupIdsBecomeGroupListsAndUnknownOnesAreRefused) {
    struct Case {
        const char* id;
        bool ok;
        const char* text;   // the list id's text form after the call
    };
    // The text form is the list type, a comma and the id. An accepted id keeps its spelling, so
    // "tse23" stays in lower case. Of the three-part form only the last part counts, and what
    // follows a semicolon is cut off: "2,TSE,TSE23;x" gives "2,TSE23".
    const Case cases[] = {
        {"TSE", true, "2,TSE"},
        {"tse23", true, "2,tse23"},      // an industry under a market, any case
        {"OPT", true, "2,OPT"},
        {"NOPE", false, "1,L9"},
        {"", false, "1,L9"},
        {"2,TSE,TSE23", true, "2,TSE23"},   // an entry of a group: the entry's group
        {"2,TSE,TSE23;x", true, "2,TSE23"},
        {"2,TSE", false, "1,L9"},           // a type and a group without an entry
        {"2,TSE,NOPE", false, "1,L9"},
    };
    for (const Case& c : cases) {
        // A new list for each case, so that a refused id is seen to leave "1,L9" untouched.
        CListID list(LISTTYPE_USER, "L9");
        EXPECT_EQ(list.ConvertFromGroupID(c.id) != FALSE, c.ok) << c.id;
        EXPECT_EQ(list.ToString(), c.text) << c.id;
    }
    // The group list holds the group's symbols.
    CListID tse;
    ASSERT_TRUE(tse.ConvertFromGroupID("TSE23"));
    EXPECT_TRUE(mgr.FindSymoblInGroupList(tse, "2330.TW"));
    EXPECT_FALSE(mgr.FindSymoblInGroupList(tse, "1101.TW"));
}

// An attribute helper of the shape of the stored-settings helper.
struct MapHelper {
    std::map<std::string, CString> values;
    void SetAttr(const char* name, const CString& value) { values[name] = value; }
    void GetOptionalAttr(const char* name, CString& value, const char* def) const {
        // The default stands in only for a missing name. A stored empty text comes back empty, so
        // falling back in that case is up to CListIDUtil.
        auto it = values.find(name);
        value = it == values.end() ? CString(def) : it->second;
    }
};

// The stored form has three parts divided by "|": the id's text form, the name and the symbols. A
// text with the first part alone can be read too.
TEST_F(SymbolListCallsTest, ListIdsAreStoredWithTheirNameAndSymbols) {
    CListID list(LISTTYPE_USER, "L001");
    list.SetNameAndList("半導體", "2330.TW,2303.TW");
    MapHelper h;
    CListIDUtil::SetAttr(h, "WatchListID", list);
    EXPECT_EQ(h.values["WatchListID"], "1,L001|半導體|2330.TW,2303.TW");

    CListID back;
    CListIDUtil::GetOptionalAttr(h, "WatchListID", back, CListID(LISTTYPE_ALL, ""));
    EXPECT_EQ(back, list);
    // Name and symbols are checked on their own, so the test does not depend on whether equality
    // covers them.
    EXPECT_EQ(back.GetName(), "半導體");
    EXPECT_EQ(back.GetSymbolList(), "2330.TW,2303.TW");

    struct Case {
        const char* stored;   // null: missing
        const char* text;     // ToString of what is read
    };
    // "4," is the text of the default passed below. It must come back for a missing value, an
    // empty one and one whose type is not a number.
    const Case cases[] = {{"2,TSE24", "2,TSE24"}, {nullptr, "4,"}, {"", "4,"}, {"x,1", "4,"}};
    for (const Case& c : cases) {
        MapHelper one;
        if (c.stored) one.values["L"] = c.stored;
        // Starts as "1,L7", so a read that left its target alone would not pass for the default.
        CListID read(LISTTYPE_USER, "L7");
        CListIDUtil::GetOptionalAttr(one, "L", read, CListID(LISTTYPE_ALL, ""));
        EXPECT_EQ(read.ToString(), c.text) << (c.stored ? c.stored : "(missing)");
    }
    // The text is a good one; it is refused because the helper was built on a const id.
    const CListID fixed(LISTTYPE_USER, "L1");
    EXPECT_FALSE(CListIDUtil(fixed).FromString("2,TSE"));
}

TEST_F(SymbolListCallsTest, DefaultExchangeOfABareCode) {
    const CSymbolTableMgr* t = mgr.GetSymbolTableMgr();
    CString ex;
    EXPECT_TRUE(t->GetDefaultExchange("2330", ex));
    EXPECT_EQ(ex, "TW");
    EXPECT_FALSE(t->GetDefaultExchange("NOPE", ex));
    EXPECT_FALSE(t->GetDefaultExchange("", ex));
}

// A list is whole while every symbol of it is in the symbol table; the answer
// follows each change of the list and of the table, asked once or again.
TEST_F(SymbolListCallsTest, ListValidityFollowsEditsOfListAndTable) {
    // This is the manager's own table, so changes made through it must show in the manager's
    // answers.
    CSymbolTableMgr* t = mgr.GetSymbolTableMgr();
    struct Step {
        const char* what;
        std::function<bool()> change;
        BOOL valid;
    };
    // The steps build on each other and cannot be reordered. The heading, marked by its colon, is
    // not looked up. The bare 2317 is whole only while a default exchange completes it to a symbol
    // in the table, so removing 2317.TW or narrowing the exchanges breaks the list. Entry 1 of the
    // later text is ZZZ9.TW, and deleting it leaves 2330.TW and 1101.TW.
    const Step steps[] = {
        {"a list of known symbols and a heading",
         [&] { return mgr.AddSymbolList("V1", LISTTYPE_USER, "v", "2330.TW,:Heading,2317,1101.TW", 0) != FALSE; }, TRUE},
        {"one of its symbols leaves the table", [&] { return t->RemoveSymbols(1, "2317.TW", 1) != FALSE; }, FALSE},
        {"the table read again", [&] { return t->RebuildSymbolTable("", -1) != FALSE; }, TRUE},
        {"the bare code finds no default exchange", [&] { t->SetDefaultExchanges({12}); return true; }, FALSE},
        {"the default exchanges back", [&] { t->SetDefaultExchanges({1, 2, 4, 12, 13}); return true; }, TRUE},
        {"the list's symbols replaced by an unknown one",
         [&] { return mgr.AddSymbolList("V1", LISTTYPE_USER, "v", "2330.TW,ZZZ9.TW,1101.TW", 0) != FALSE; }, FALSE},
        {"the unknown symbol deleted", [&] { return mgr.DeleteSymbolList("V1", 1) != FALSE; }, TRUE},
        {"a symbol removed from the table", [&] { return t->RemoveSymbols(1, "1101.TW", 1) != FALSE; }, FALSE},
        {"the symbol added to the table again", [&] { return t->AddSymbols(1, "1101.TW", 1) != FALSE; }, TRUE},
        {"two entries swapped", [&] { return mgr.SwapSymbolList("V1", 0, 1) != FALSE; }, TRUE},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(step.change()) << step.what;
        // The first question comes right after a change, when a remembered answer would be out of
        // date; the second must not differ from it.
        EXPECT_EQ(mgr.CheckValidSymbolList("V1", LISTTYPE_USER), step.valid) << step.what;
        EXPECT_EQ(mgr.CheckValidSymbolList("V1", LISTTYPE_USER), step.valid) << step.what << ", asked again";
    }
    EXPECT_FALSE(mgr.CheckValidSymbolList("NONE", LISTTYPE_USER));
}

} // namespace
