// The order basket store and OrderBucket.xml (with the simulated broker's
// login of ladder_test.cpp for the accounts and the quote layer for symbols).
#include "trade/quick/qtbucket.h"

#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The window procedure is a free function and cannot reach the fixture, so the codes it receives
// are gathered here. SetUp empties the list, and a test empties it again where it wants to compare
// only the codes of the steps that follow.
std::vector<int> g_codes;

// Reads the sync data through the pointer in wParam and copies only the code, so nothing here
// depends on how long that structure lives. Every other message takes the default handling, which
// window creation and destruction need.
LRESULT CALLBACK SyncProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_BUCKET_SYNC) {
        g_codes.push_back(reinterpret_cast<const BucketSyncData*>(wp)->code);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// Builds a buy order from texts: an id of 2330 gives the StockID 2330.TW. A price that does not
// parse marks the running test as failed but still returns the order, because a function with a
// result can use EXPECT and not ASSERT.
COrder StockOrder(const char* id, const char* price, std::int64_t shares, const char* account = "9800077") {
    COrder o;
    o.Account = account;
    o.ID = id;
    o.StockID = CString(id) + ".TW";
    o.BS = VT_BS_BUY;
    o.Vol = shares;
    EXPECT_TRUE(VTPrice::FromText(price, &o.Price));
    return o;
}

// Binary mode keeps the bytes as they are on disk, so the text can be compared with what a test
// wrote. A file that cannot be opened gives an empty string.
std::string Read(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class Bucket : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS wc {};
        wc.lpfnWndProc = SyncProc;
        wc.lpszClassName = "BucketSync";
        // Nothing unregisters the class between tests, so a later test meets it already
        // registered. The result is not checked: the name and the procedure are the same each
        // time.
        RegisterClass(&wc);
        // A message-only window: it receives messages but is never shown. The tests use it both as
        // the registered listener and as the sender that the store's changing calls ask for.
        wnd_ = CreateWindowEx(0, "BucketSync", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        g_codes.clear();
        dir_ = home_.str();
    }
    void TearDown() override { DestroyWindow(wnd_); }
    sorvik::test::TempHome home_;
    // Holds the path as a string of its own, so the pointer from c_str() stays valid for the whole
    // test. The test framework builds a new fixture for each test, so no test sees another's
    // OrderBucket.xml.
    std::string dir_;
    HWND wnd_ = nullptr;
};

TEST_F(Bucket, TabsAndOrdersRoundTripThroughTheFile) {
    CBucketOrderMgr store;
    EXPECT_EQ(store.Save(), 0) << "nothing is written before the first load";
    // A Load that finds no file returns 0 but still makes the store ready to write: the Save
    // further down returns 1 with no other Load in between.
    EXPECT_EQ(store.Load(dir_.c_str()), 0) << "no file yet";
    store.RegisterWnd(wnd_);
    // The name carries both kinds of quote, an ampersand and an angle bracket, which would break
    // the XML if written unescaped. It is compared again after reloading.
    CBucketTab* a = store.AddTab(wnd_, "X", 0, 0, "A'&<B\"");
    CBucketTab* b = store.AddTab(wnd_, "X", 1, 0, "期貨");
    ASSERT_TRUE(a && b);
    CString k1, k2, k3;
    COrder o1 = StockOrder("2330", "612.5", 2000), o2 = StockOrder("2330", "600", 1000);
    ASSERT_TRUE(store.AddOrder(wnd_, a->GetKey(), &o1, 2, k1));
    ASSERT_TRUE(store.AddOrder(wnd_, a->GetKey(), &o2, 1, k2));
    // An order key is the tab's window text, its type and a running number: window X, type 0,
    // first order gives X_0_1.
    EXPECT_EQ(std::string(k1.GetString()), "X_0_1");
    EXPECT_EQ(std::string(k2.GetString()), "X_0_2");
    EXPECT_EQ(a->FindOrder(k1)->selected, 0) << "a byte other than 0 and 1 is stored as 0";
    EXPECT_EQ(a->FindOrder(k2)->selected, 1);
    // An order of an account the service does not offer is kept as it is.
    COrder stranger = StockOrder("2330", "590", 1000, "0000001");
    ASSERT_TRUE(store.AddOrder(wnd_, a->GetKey(), &stranger, 0, k3));
    store.SetKeepOrder(a->GetKey(), 1);
    store.SetActiveTab("X", 0, 0);
    // Two tabs and three orders give five codes, so the keep-order and active-tab changes just
    // made send none. The window gets the codes although it is also the sender.
    EXPECT_EQ(g_codes, (std::vector<int>{BUCKET_TAB_ADDED, BUCKET_TAB_ADDED, BUCKET_ORDER_ADDED, BUCKET_ORDER_ADDED,
                                         BUCKET_ORDER_ADDED}));
    ASSERT_EQ(store.Save(), 1);
    // Tab keys are written to the file, so this copy finds the same tab in a second store, where
    // the pointer a would mean nothing.
    const CString key = a->GetKey();

    CBucketOrderMgr back;
    ASSERT_EQ(back.Load(dir_.c_str()), 1);
    CBucketTab* ra = back.FindTab(key);
    ASSERT_NE(ra, nullptr);
    EXPECT_EQ(std::string(ra->GetName().GetString()), "A'&<B\"");
    EXPECT_EQ(ra->GetKeepOrder(), 1);
    EXPECT_EQ(ra->GetActiveTab(), 1);
    auto orders = ra->GetOrders();
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(std::string(orders[0]->key.GetString()), "X_0_1");
    EXPECT_EQ(std::string(orders[1]->key.GetString()), "X_0_2");
    EXPECT_EQ(orders[0]->order.Price.Text(), "612.5");
    EXPECT_EQ(orders[0]->order.Vol, 2000);
    EXPECT_EQ(std::string(orders[0]->order.TSID.GetString()), "tshld") << "the account completed from the service";
    EXPECT_EQ(std::string(orders[2]->order.Account.GetString()), "0000001") << "kept and written back";
    // Saving from the second store rewrites the file, so the search that follows looks at what was
    // loaded and written again, not at the first store's output.
    ASSERT_EQ(back.Save(), 1);
    EXPECT_NE(Read(home_.path() / "OrderBucket.xml").find("Account='0000001'"), std::string::npos);
}

TEST_F(Bucket, GroupsHoldTenTabsAndKeepTogether) {
    CBucketOrderMgr store;
    std::vector<CBucketTab*> added;
    // A group is the tabs with the same window text and type. Position 99 is past the end for each
    // of these ten, and all are accepted; the calls after the loop show that the limit of ten
    // counts per group and not over the whole store.
    for (int i = 0; i < 10; ++i) added.push_back(store.AddTab(wnd_, "X", 0, 99, "t"));
    EXPECT_EQ(store.AddTab(wnd_, "X", 0, 0, "eleventh"), nullptr);
    EXPECT_NE(store.AddTab(wnd_, "X", 1, 0, "other kind"), nullptr);
    EXPECT_NE(store.AddTab(wnd_, "1", 0, 0, "other window"), nullptr);
    // Past the end of its group: right after the group's last tab.
    std::vector<CBucketTab*> group;
    store.GetTabs("X", 1, group);
    CBucketTab* late = store.AddTab(wnd_, "X", 1, 50, "late");
    // Emptied before the group is fetched again, so the size checked below counts only the second
    // call's tabs.
    group.clear();
    store.GetTabs("X", 1, group);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[1], late);
    EXPECT_TRUE(store.IsTabNameUsed("late", 1, "X"));
    EXPECT_FALSE(store.IsTabNameUsed("late", 0, "X"));
    // Index -1 marks no tab, and the result tells whether a tab was marked, hence FALSE.
    EXPECT_FALSE(store.SetActiveTab("X", 0, -1));
    std::vector<CBucketTab*> reversed(added.rbegin(), added.rend());
    EXPECT_TRUE(store.ReorderTabs(wnd_, "X", 0, reversed));
    group.clear();
    store.GetTabs("X", 0, group);
    EXPECT_EQ(group.front(), added.back());
    // The list handed to ReorderTabs must hold the whole group: one tab out of ten is refused.
    EXPECT_FALSE(store.ReorderTabs(wnd_, "X", 0, {added[0]})) << "not the group's tabs";
}

TEST_F(Bucket, APositionPastItsGroupDoesNotSplitTheNextGroup) {
    CBucketOrderMgr store;
    CBucketTab* a = store.AddTab(wnd_, "X", 1, 0, "a");
    CBucketTab* b = store.AddTab(wnd_, "X", 1, 9, "b");
    CBucketTab* c = store.AddTab(wnd_, "Y", 0, 0, "c");
    CBucketTab* d = store.AddTab(wnd_, "Y", 0, 9, "d");
    // Position 3 of a two-tab group lies inside the next group's tabs.
    CBucketTab* e = store.AddTab(wnd_, "X", 1, 3, "e");
    ASSERT_TRUE(a && b && c && d && e);
    // This succeeds only while c and d stand next to each other, so it would fail had e landed
    // between them.
    EXPECT_TRUE(store.ReorderTabs(wnd_, "Y", 0, {d, c}));
    std::vector<CBucketTab*> x, y;
    store.GetTabs("X", 1, x);
    store.GetTabs("Y", 0, y);
    EXPECT_EQ(x, (std::vector<CBucketTab*> {a, b, e}));
    EXPECT_EQ(y, (std::vector<CBucketTab*> {d, c}));
    // And inside the group a position puts it there.
    CBucketTab* f = store.AddTab(wnd_, "X", 1, 1, "f");
    x.clear();
    store.GetTabs("X", 1, x);
    EXPECT_EQ(x, (std::vector<CBucketTab*> {a, f, b, e}));

    // A file may list a group's tabs apart: reordering them then moves
    // nothing and loses no tab.
    const auto file = home_.path() / "OrderBucket.xml";
    {
        // The inner block closes the stream before Load opens the file; without it the text could
        // still sit in the buffer.
        std::ofstream out(file, std::ios::binary);
        out << "<BucketTabs><Tab Inst='X' Type='0' Name='p' Key='k1' ></Tab><Tab Inst='X' Type='1' Name='q' "
               "Key='k2' ></Tab><Tab Inst='X' Type='0' Name='r' Key='k3' ></Tab></BucketTabs>";
    }
    CBucketOrderMgr loaded;
    ASSERT_EQ(loaded.Load(home_.str().c_str()), 1);
    CBucketTab* p1 = loaded.FindTab("k1");
    CBucketTab* p3 = loaded.FindTab("k3");
    ASSERT_TRUE(p1 && p3);
    // k1 and k3 are the complete group X of type 0, but k2 of type 1 lies between them, so the
    // call is refused although the list itself is right.
    EXPECT_FALSE(loaded.ReorderTabs(wnd_, "X", 0, {p3, p1}));
    std::vector<CBucketTab*> apart;
    loaded.GetTabs("X", 0, apart);
    EXPECT_EQ(apart, (std::vector<CBucketTab*> {p1, p3}));
    EXPECT_EQ(loaded.GetTabCount(), 3);
    EXPECT_NE(loaded.FindTab("k2"), nullptr);
}

TEST_F(Bucket, RemovingAnOrderTellsTheWindowsFirst) {
    CBucketOrderMgr store;
    store.RegisterWnd(wnd_);
    CBucketTab* t = store.AddTab(wnd_, "X", 0, 0, "t");
    CString k;
    COrder o = StockOrder("2330", "600", 1000);
    ASSERT_TRUE(store.AddOrder(wnd_, t->GetKey(), &o, 0, k));
    g_codes.clear();
    EXPECT_FALSE(store.RemoveOrder(wnd_, t->GetKey(), ""));
    EXPECT_TRUE(store.RemoveOrder(wnd_, t->GetKey(), k));
    // One order went, yet there are two codes, so a listener cannot count removed orders by them.
    // The refused add and update calls of the next test, by contrast, send nothing.
    EXPECT_EQ(g_codes, (std::vector<int>{BUCKET_ORDER_REMOVED, BUCKET_ORDER_REMOVED}));
    EXPECT_TRUE(t->GetOrders().empty());
    CString k2;
    ASSERT_TRUE(store.AddOrder(wnd_, t->GetKey(), &o, 0, k2));
    EXPECT_EQ(std::string(k2.GetString()), "X_0_2") << "keys are never given twice";
    // The tab still holds the order just added; a tab need not be empty to be deleted.
    EXPECT_TRUE(store.DeleteTab(wnd_, t->GetKey()));
    EXPECT_EQ(store.GetTabCount(), 0);
    EXPECT_EQ(g_codes.back(), BUCKET_TAB_DELETED);
}

TEST_F(Bucket, ActiveTabsAndRefusedOrderChanges) {
    CBucketOrderMgr store;
    store.RegisterWnd(wnd_);
    CBucketTab* a = store.AddTab(wnd_, "X", 0, 0, "a");
    CBucketTab* b = store.AddTab(wnd_, "X", 0, 1, "b");
    CBucketTab* other = store.AddTab(wnd_, "1", 0, 0, "other window");
    ASSERT_TRUE(a && b && other);
    // Set on the tab itself and not through the store, so the mark is there before the cases run
    // and each of them can show that another group's mark survives.
    other->SetActiveTab(1);
    // One tab of the group or none; the other groups keep theirs.
    struct Case { int index; BOOL marked; int a, b; } cases[] = {{1, TRUE, 0, 1}, {0, TRUE, 1, 0}, {-1, FALSE, 0, 0},
                                                                   {2, FALSE, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(store.SetActiveTab("X", 0, c.index), c.marked) << c.index;
        EXPECT_EQ(a->GetActiveTab(), c.a) << c.index;
        EXPECT_EQ(b->GetActiveTab(), c.b) << c.index;
        EXPECT_EQ(other->GetActiveTab(), 1) << c.index;
    }
    g_codes.clear();
    COrder o = StockOrder("2330", "600", 1000);
    CString k;
    EXPECT_FALSE(store.AddOrder(nullptr, a->GetKey(), &o, 0, k)) << "no sender";
    EXPECT_FALSE(store.AddOrder(wnd_, a->GetKey(), nullptr, 0, k)) << "no order";
    EXPECT_FALSE(store.AddOrder(wnd_, "no such tab", &o, 0, k));
    EXPECT_TRUE(g_codes.empty()) << "a refused change tells nobody";
    ASSERT_TRUE(store.AddOrder(wnd_, a->GetKey(), &o, 1, k));
    COrder changed = o;
    changed.Vol = 3000;
    EXPECT_FALSE(store.UpdateOrder(wnd_, a->GetKey(), "X_0_9", changed, 1)) << "no stored order with that key";
    // The key does exist, but in tab a: an order is looked up inside the named tab only.
    EXPECT_FALSE(store.UpdateOrder(wnd_, b->GetKey(), k, changed, 1)) << "the key belongs to another tab";
    // An update replaces the order and its selection together: the quantity goes from 1000 to 3000
    // and selected from 1 to 0.
    ASSERT_TRUE(store.UpdateOrder(wnd_, a->GetKey(), k, changed, 0));
    EXPECT_EQ(a->FindOrder(k)->order.Vol, 3000);
    EXPECT_EQ(a->FindOrder(k)->selected, 0);
    // One add and one update: the two refused updates between them sent no code.
    EXPECT_EQ(g_codes, (std::vector<int>{BUCKET_ORDER_ADDED, BUCKET_ORDER_UPDATED}));
    EXPECT_FALSE(store.RenameTab(wnd_, "no such tab", "n"));
    EXPECT_FALSE(store.SetKeepOrder("no such tab", 1));
    EXPECT_TRUE(store.IsTabNameUsed("b", 0, "X"));
    EXPECT_FALSE(store.IsTabNameUsed("b", 0, "1")) << "names count inside their group";
    // Names are compared with regard to case.
    EXPECT_FALSE(store.IsTabNameUsed("B", 0, "X"));
}

TEST_F(Bucket, DamagedFilesAndUnknownSymbols) {
    const auto file = home_.path() / "OrderBucket.xml";
    {
        std::ofstream f(file, std::ios::binary);
        // The readable order stands between the two bad ones, so dropping one must neither end the
        // reading nor lose its neighbours. The tab has no attributes for the active mark and
        // keep-order, and both must come out as 0.
        f << "<BucketTabs><Tab Inst='X' Type='abc' Name='n' Key='k1' >"
             "<Order ID='NOPE9' StockID='NOPE9.TW' Vol='1000' Price='10' BS='66' />"
             "<Order ID='2330' StockID='2330.TW' Vol='1000' Price='600' BS='66' />"
             "<Order ID='2330' StockID='2330.TW' Vol='1x' Price='600' BS='66' />"
             "</Tab></BucketTabs>";
    }
    CBucketOrderMgr store;
    ASSERT_EQ(store.Load(home_.str().c_str()), 1);
    CBucketTab* t = store.FindTab("k1");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetType(), 0) << "a Type of abc reads as 0";
    EXPECT_EQ(t->GetActiveTab(), 0);
    EXPECT_EQ(t->GetKeepOrder(), 0);
    ASSERT_EQ(t->GetOrders().size(), 1u) << "the unknown symbol and the unreadable quantity are dropped";

    // Each damaged file is kept under a name of its own, whatever came
    // before it; a saved basket replaces none of them.
    const std::string junk[] = {"<BucketTabs><Tab Inst='X' ", "<Other/>"};
    for (const std::string& text : junk) {
        {
            std::ofstream f(file, std::ios::binary | std::ios::trunc);
            f << text;
        }
        CBucketOrderMgr broken;
        EXPECT_EQ(broken.Load(home_.str().c_str()), 0) << text;
        EXPECT_EQ(broken.GetTabCount(), 0);
        // The damaged file has been moved from its place, which leaves the name free for the Save
        // below. The next round then overwrites that saved basket with its own junk.
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_NE(broken.AddTab(wnd_, "X", 0, 0, "new"), nullptr);
        EXPECT_EQ(broken.Save(), 1);
    }
    std::vector<std::string> kept;
    for (const auto& e : std::filesystem::directory_iterator(home_.path()))
        if (e.path().filename().string().rfind("OrderBucket.xml.bad-", 0) == 0) kept.push_back(Read(e.path()));
    // A directory is listed in no fixed order. Sorted, the text starting with <B comes before the
    // one starting with <O, which is the order of junk.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, std::vector<std::string>({junk[0], junk[1]})) << "kept aside, not overwritten";
}

// A file that gives one key to two tabs: the later tab keeps it and the
// earlier gets one of its own, so a change meant for one never reaches the
// other and both come back after a save.
TEST_F(Bucket, AKeyGivenTwiceStaysWithTheLaterTab) {
    const auto file = home_.path() / "OrderBucket.xml";
    {
        std::ofstream f(file, std::ios::binary);
        // Only the early tab holds an order, so the order count can tell later which of the two
        // tabs was deleted.
        f << "<BucketTabs><Tab Inst='X' Type='0' Name='early' Key='k1' >"
             "<Order ID='2330' StockID='2330.TW' Vol='1000' Price='600' BS='66' Account='9800077' /></Tab>"
             "<Tab Inst='X' Type='0' Name='late' Key='k1' ></Tab>"
             "<Tab Inst='X' Type='0' Name='other' Key='k2' ></Tab></BucketTabs>";
    }
    CBucketOrderMgr store;
    ASSERT_EQ(store.Load(home_.str().c_str()), 1);
    std::vector<CBucketTab*> tabs;
    store.GetTabs("X", 0, tabs);
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(std::string(tabs[1]->GetKey().GetString()), "k1");
    EXPECT_EQ(std::string(tabs[2]->GetKey().GetString()), "k2");
    // Copied out, because this key is made up during Load and is needed again after the delete and
    // in the second store.
    const CString early = tabs[0]->GetKey();
    EXPECT_FALSE(early.IsEmpty());
    EXPECT_NE(std::string(early.GetString()), "k1");
    // Finding the first tab by its new key also shows that the key differs from k2.
    EXPECT_EQ(store.FindTab(early), tabs[0]);
    EXPECT_EQ(store.FindTab("k1"), tabs[1]);
    store.RegisterWnd(wnd_);
    ASSERT_TRUE(store.DeleteTab(wnd_, "k1"));
    tabs.clear();
    store.GetTabs("X", 0, tabs);
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(std::string(tabs[0]->GetName().GetString()), "early") << "the tab the key named went, not the other";
    EXPECT_EQ(tabs[0]->GetOrders().size(), 1u);
    ASSERT_EQ(store.Save(), 1);
    CBucketOrderMgr back;
    ASSERT_EQ(back.Load(home_.str().c_str()), 1);
    // The replacement key was saved with the tab, so it does not change from one load to the next.
    ASSERT_NE(back.FindTab(early), nullptr);
    EXPECT_EQ(back.FindTab(early)->GetOrders().size(), 1u);
}

// The account of an order read back is that of the order's market and its
// account number: an order without an account number or of no market is not
// given another account's texts.
TEST_F(Bucket, AccountTextsComeOnlyFromTheOrdersOwnAccount) {
    const auto file = home_.path() / "OrderBucket.xml";
    {
        std::ofstream f(file, std::ios::binary);
        // The three orders differ only in market and account number: the first has both, the
        // second lacks the number, the third has the number but the market value 99. All three
        // must be kept; only the completing of account texts differs.
        f << "<BucketTabs><Tab Inst='X' Type='0' Name='n' Key='k1' >"
             "<Order Deal='0' ID='2330' StockID='2330.TW' Vol='1000' Price='600' BS='66' Account='9800077' />"
             "<Order Deal='0' ID='2330' StockID='2330.TW' Vol='1000' Price='600' BS='66' Account='' />"
             "<Order Deal='99' ID='2330' StockID='2330.TW' Vol='1000' Price='600' BS='66' Account='9800077' />"
             "</Tab></BucketTabs>";
    }
    CBucketOrderMgr store;
    ASSERT_EQ(store.Load(home_.str().c_str()), 1);
    CBucketTab* t = store.FindTab("k1");
    ASSERT_NE(t, nullptr);
    auto orders = t->GetOrders();
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(std::string(orders[0]->order.TSID.GetString()), "tshld");
    EXPECT_FALSE(orders[0]->order.AccountText2.IsEmpty());
    for (size_t i : {1u, 2u}) {
        EXPECT_TRUE(orders[i]->order.TSID.IsEmpty()) << i;
        EXPECT_TRUE(orders[i]->order.AccountText2.IsEmpty()) << i;
        EXPECT_TRUE(orders[i]->order.UID.IsEmpty()) << i;
    }
}

// What a grid puts into an order reads back from the tab's element: a
// spread's contract code, an option combination's leg prices, an overseas
// order's market and good-till terms. An element of an older file lacks them.
TEST(BucketKeys, AnOrderReadsBackWithItsContractLegPricesAndGoodTillTerms) {
    COrder spread;
    spread.DealType = VT_DEAL_FUTURE_COMBO;
    spread.ID = "TXFK6";
    spread.Leg2ID = "TXFL6";
    spread.SymbolCode = "TXFK6/L6";
    ASSERT_TRUE(VTPrice::FromText("25.5", &spread.Leg1Price));
    ASSERT_TRUE(VTPrice::FromText("31", &spread.Leg2Price));
    COrder gtc;
    gtc.DealType = VT_DEAL_OVERSEAS;
    gtc.TT = VT_TT_GTC;
    gtc.MarketName = "HK&<";
    gtc.GTCRule = 2;
    gtc.GTCParam1 = 93000;
    gtc.GTCParam2 = 20270115;
    ASSERT_TRUE(VTPrice::FromText("312.4", &gtc.GTCPrice));
    // Every field is compared for both orders, so the fields an order does not use must also come
    // back with the values they started with.
    for (const COrder* o : {&spread, &gtc}) {
        COrder back;
        ASSERT_TRUE(QTOrderFromXml(QTOrderToXml(*o), back));
        EXPECT_EQ(std::string(back.SymbolCode.GetString()), std::string(o->SymbolCode.GetString()));
        EXPECT_EQ(back.Leg1Price, o->Leg1Price);
        EXPECT_EQ(back.Leg2Price, o->Leg2Price);
        EXPECT_EQ(std::string(back.MarketName.GetString()), std::string(o->MarketName.GetString()));
        EXPECT_EQ(back.GTCRule, o->GTCRule);
        EXPECT_EQ(back.GTCPrice, o->GTCPrice);
        EXPECT_EQ(back.GTCParam1, o->GTCParam1);
        EXPECT_EQ(back.GTCParam2, o->GTCParam2);
    }
    EXPECT_TRUE(spread.IsSpreadContract());
    COrder old;
    // The element still reads without the good-till attributes. The two parameters then hold the
    // no-time and no-date values and not 0, and GoodTillDate turns the missing date into 0.
    ASSERT_TRUE(QTOrderFromXml("<Order Deal='4' TT='102' ID='0700' Vol='100' />", old));
    EXPECT_EQ(old.GTCParam1, static_cast<long>(VT_GTC_NO_TIME));
    EXPECT_EQ(old.GTCParam2, static_cast<long>(VT_GTC_NO_DATE));
    EXPECT_EQ(old.GoodTillDate(), 0);
    EXPECT_FALSE(QTOrderFromXml("<Order ID='0700' GTCPrice='x' />", old)) << "a price that does not read drops the order";
}

TEST(BucketKeys, GuidText) {
    GUID g {0x0A1B2C3D, 0x4E5F, 0xABCD, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    // The letters of the third group are lower case and all others upper case, so 0xABCD appears
    // as abcd there. The first two bytes of the last field form the fourth group, 0123, and the
    // other six form the fifth.
    EXPECT_EQ(std::string(FormatGuidText(g).GetString()), "0A1B2C3D-4E5F-abcd-0123-456789ABCDEF");
}

} // namespace
