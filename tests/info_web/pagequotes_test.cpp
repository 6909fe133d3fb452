// The quote and tick calls a web page makes of its view, on the simulated
// quote service: subscriptions, reads as text and as JSON, and the change
// events the view calls in the page.
#include "../quote/quote_fixture.h"

#include "info/htmlviewwnd.h"
#include "common/base/startupsettings.h"
#include "win32/files.h"
#include "win32/profile.h"
#include "qvstock/stockkey.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdint>
#include <filesystem>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// A view without a window that keeps the events it would call in the page.
class RecordingView : public CHtmlViewWnd {
public:
    void FireEvent(LPCSTR name, const CStringArray& args) override {
        std::vector<std::string> texts;
        for (int i = 0; i < args.GetSize(); ++i)
            texts.emplace_back(args[i].GetString());
        events.emplace_back(name, texts);
    }
    int Count(const char* name) const {
        int n = 0;
        for (const auto& e : events)
            n += e.first == name ? 1 : 0;
        return n;
    }
    std::vector<std::pair<std::string, std::vector<std::string>>> events;
};

class PageQuotes : public quotetest::QuoteFixture {
protected:
    void SetUp() override {
        QuoteFixture::SetUp();
        view.InitQuotePools();
    }
    void TearDown() override {
        view.ResetPageState();
        QuoteFixture::TearDown();
    }
    // Lets time pass and hands every notification to the view, as the stock
    // manager relays them.
    void Deliver(int seconds) {
        notes.clear();
        Run(seconds);
        for (const auto& n : notes) {
            void* rec = nullptr;
            int code = -1;
            if (VDGetNotify(n.handle, &rec, &code, n.kind))
                view.HandleQuoteNotify(code, reinterpret_cast<LPARAM>(rec));
        }
    }
    static CString Text(const char* s) { return CString(s); }
    static CString Field(const char* id, int fid) {
        CStockKey key(id);
        CString text;
        key.GetFieldString(fid, text, 0);
        return text;
    }

    RecordingView view;
};

TEST_F(PageQuotes, QuoteListIsReadAsTextAndAsJson) {
    CString out = "old";
    CString ids = "2330.TW,2317.TW", fields = "48,51";
    EXPECT_EQ(view.ReadQuote(ids, fields, out), 0);
    EXPECT_EQ(out, "failed") << "no quote list yet";

    CString json = R"({"IDS" : "2330.TW,1101.TW"})";
    ASSERT_EQ(view.ReadSymbolQuoteJSON(json), 1);
    EXPECT_EQ(view.GetQuoteListText(), "2330.TW,1101.TW");
    // A second list replaces the symbols and the text a refresh reloads.
    CString more = "2330.TW,2317.TW";
    EXPECT_EQ(view.SubscribeQuotes(more), 1);
    EXPECT_EQ(view.GetQuoteListText(), "2330.TW,2317.TW");

    const CString p1 = Field("2330.TW", 48), v1 = Field("2330.TW", 51);
    const CString p2 = Field("2317.TW", 48), v2 = Field("2317.TW", 51);
    ASSERT_EQ(view.ReadQuote(ids, fields, out), 1);
    EXPECT_EQ(out, "2330.TW:" + p1 + "," + v1 + ";2317.TW:" + p2 + "," + v2 + ";");

    CString skipped = "9999.TW,2317.TW";
    ASSERT_EQ(view.ReadQuote(skipped, fields, out), 1);
    EXPECT_EQ(out, "2317.TW:" + p2 + "," + v2 + ";") << "ids not subscribed are skipped";

    struct Case {
        const char* request;
        CString answer;
    } cases[] = {
        {R"({"ReadQuote":{"IDS":"2330.TW,2317.TW","Field":"F48,F51"}})",
         "{\"2330.TW\":[\"" + p1 + "\",\"" + v1 + "\"],\"2317.TW\":[\"" + p2 + "\",\"" + v2 + "\"]}"},
        {R"({"ReadQuote":{"IDS":"2330.TW,","Field":"48"}})", "{\"2330.TW\":[\"" + p1 + "\"]}"},
        {R"({"ReadQuote":{"IDS":"2317.TW,9999.TW","Field":"48"}})", "{\"2317.TW\":[\"" + p2 + "\"]}"},
        {R"({"ReadQuote":{"IDS":"1101.TW,9999.TW","Field":"48"}})", "failed"},
    };
    for (const Case& c : cases) {
        CString request = c.request;
        CString answer;
        EXPECT_EQ(view.ReadQuoteJSON(request, answer), 1) << c.request;
        EXPECT_EQ(answer, c.answer) << c.request;
    }
    CString broken = "{not json", answer = "kept";
    EXPECT_EQ(view.ReadQuoteJSON(broken, answer), 0);
    EXPECT_EQ(answer, "kept");

    view.ReleaseQuotes();
    EXPECT_FALSE(view.HasQuoteList());
    EXPECT_TRUE(view.GetQuoteListText().IsEmpty());
    CString request = cases[0].request;
    answer = "kept";
    EXPECT_EQ(view.ReadQuoteJSON(request, answer), 0);
    EXPECT_EQ(answer, "kept") << "without a quote list the answer is left alone";
}

TEST_F(PageQuotes, RefusedListAnswersNothing) {
    CString unknown = "9999.TW";
    EXPECT_EQ(view.SubscribeQuotes(unknown), 0);
    EXPECT_FALSE(view.HasQuoteList());
    CString types = "1";
    EXPECT_EQ(view.AddTick(unknown, types), 0);
    EXPECT_EQ(view.GetTickSymbolCount(), 1) << "a refused tick symbol is recorded all the same";
    CString json = R"({"req":{"IDS":"9999.TW","TID":1}})";
    EXPECT_EQ(view.AddTickJSON(json), 0) << "a later add of it answers as for one already added";
    EXPECT_EQ(view.GetTickSymbolCount(), 1);
}

TEST_F(PageQuotes, TickStreamsAreReadAsTextAndAsJson) {
    CString json = R"({"req":{"IDS":"2330.TW","TID":[1]}})";
    ASSERT_EQ(view.AddTickJSON(json), 1);
    CString again = R"({"req":{"IDS":"2330.TW","TID":3}})";
    EXPECT_EQ(view.AddTickJSON(again), 0) << "a symbol is added once";
    EXPECT_EQ(view.GetTickSymbolCount(), 1);
    Deliver(120);

    CStockKey probe("2330.TW");
    probe.UpdateTick(1);
    CString symbol = "2330.TW", fields = "47,48", out;
    CString all = "1";
    ASSERT_EQ(view.ReadTick(symbol, fields, all, out), 1);
    int rows = 0;
    for (int i = 0; i < out.GetLength(); ++i)
        rows += out[i] == ';' ? 1 : 0;
    ASSERT_GE(rows, 2);
    CString row0, row1;
    probe.GetTickFieldString(1, 0, 47, row0);
    CString price0;
    probe.GetTickFieldString(1, 0, 48, price0);
    EXPECT_EQ(out.Left(out.Find(';') + 1), "0:" + row0 + "," + price0 + ";");

    CString startOnly = "1,5";
    EXPECT_EQ(view.ReadTick(symbol, fields, startOnly, out), 0);
    EXPECT_TRUE(out.IsEmpty()) << "a start without a count gives no rows";
    CString two = "1,0,2";
    ASSERT_EQ(view.ReadTick(symbol, fields, two, out), 1);
    EXPECT_EQ(out.Find("2:"), -1);
    EXPECT_EQ(out.Find("1:"), out.Find(';') + 1);
    CString other = "2317.TW";
    EXPECT_EQ(view.ReadTick(other, fields, all, out), 0);
    EXPECT_EQ(out, "failed");

    CString request = R"({"r":{"IDS":"2330.TW","TID":1,"Start":0,"Cnt":100000,"Field":[48,"x"]}})";
    ASSERT_EQ(view.ReadTickJSON(request, out), 1);
    int objects = 0;
    for (int i = 0; i < out.GetLength(); ++i)
        objects += out[i] == '{' ? 1 : 0;
    EXPECT_EQ(objects, rows) << "a count beyond the current index stops there";
    EXPECT_EQ(out.Left(8 + price0.GetLength()), "[{\"0\":[\"" + price0);
    CString none = R"({"r":{"IDS":"2330.TW","TID":1,"Start":0,"Cnt":0,"Field":48}})";
    ASSERT_EQ(view.ReadTickJSON(none, out), 1);
    EXPECT_EQ(out, "[]");

    // Ranges a page may send: a negative start reads from row 0, a negative
    // count reads nothing, and a huge count stops at the current index.
    const int current = probe.GetTickCurrentIndex(1);
    struct Range {
        const char* json;
        const char* text;
        int first, rows;
    } ranges[] = {
        {R"({"r":{"IDS":"2330.TW","TID":1,"Start":-2000000000,"Cnt":2000000002,"Field":48}})", "1,-2000000000,2000000002",
         0, current},
        {R"({"r":{"IDS":"2330.TW","TID":1,"Start":1,"Cnt":2147483647,"Field":48}})", "1,1,2147483647", 1, current - 1},
        {R"({"r":{"IDS":"2330.TW","TID":1,"Start":0,"Cnt":-5,"Field":48}})", "1,0,-5", 0, 0},
    };
    for (const Range& r : ranges) {
        CString request = r.json;
        ASSERT_EQ(view.ReadTickJSON(request, out), 1) << r.json;
        int members = 0;
        for (int i = 0; i < out.GetLength(); ++i)
            members += out[i] == '{' ? 1 : 0;
        EXPECT_EQ(members, r.rows) << r.json;
        CString first;
        first.Format("[{\"%d\":", r.first);
        if (r.rows > 0)
            EXPECT_EQ(out.Find(first), 0) << r.json;
        CString range = r.text;
        EXPECT_EQ(view.ReadTick(symbol, fields, range, out), r.rows > 0 ? 1 : 0) << r.text;
        int lines = 0;
        for (int i = 0; i < out.GetLength(); ++i)
            lines += out[i] == ';' ? 1 : 0;
        EXPECT_EQ(lines, r.rows) << r.text;
    }

    CString unused;
    view.RemoveTick(symbol, unused);
    EXPECT_EQ(view.GetTickSymbolCount(), 0);
    EXPECT_EQ(view.ReadTick(symbol, fields, all, out), 0);
}

// Numbers of any size a page may put in a request: a whole number beyond
// the int range is held to it, a real number loses its fraction; no request
// throws out of the view.
TEST_F(PageQuotes, OversizeNumbersInRequestsAreHeldToTheRange) {
    CString add = R"({"req":{"IDS":"2330.TW","TID":[1.0,3000000000,"x"]}})";
    ASSERT_EQ(view.AddTickJSON(add), 1);
    Deliver(60);
    CStockKey probe("2330.TW");
    probe.UpdateTick(1);
    const int current = probe.GetTickCurrentIndex(1);
    ASSERT_GT(current, 0);
    struct Case {
        const char* request;
        int rows;
    } cases[] = {
        {R"({"r":{"IDS":"2330.TW","TID":1,"Start":0,"Cnt":4294967295,"Field":[48,4294967296]}})", current},
        {R"({"r":{"IDS":"2330.TW","TID":1,"Start":3000000000,"Cnt":5,"Field":48}})", 0},
        {R"({"r":{"IDS":"2330.TW","TID":1,"Start":-9000000000,"Cnt":1e300,"Field":48}})", current},
        {R"({"r":{"IDS":"2330.TW","TID":1.0,"Start":0.9,"Cnt":1.5,"Field":48}})", 1},
        {R"({"r":{"IDS":"2330.TW","TID":18446744073709551615,"Start":0,"Cnt":1,"Field":48}})", 0},
    };
    for (const Case& c : cases) {
        CString request = c.request, out;
        ASSERT_NO_THROW(EXPECT_EQ(view.ReadTickJSON(request, out), 1) << c.request);
        int members = 0;
        for (int i = 0; i < out.GetLength(); ++i)
            members += out[i] == '{' ? 1 : 0;
        EXPECT_EQ(members, c.rows) << c.request;
    }
    CString again = R"({"req":{"IDS":"2317.TW","TID":4294967295}})";
    ASSERT_NO_THROW(view.AddTickJSON(again));
}

TEST_F(PageQuotes, TickTextFieldsAnswerTheirText) {
    // The tick-by-tick trades of a future carry the symbol id as a text column.
    CString symbol = "TX00.TF", types = "39";
    ASSERT_EQ(view.AddTick(symbol, types), 1);
    Deliver(120);
    CStockKey probe("TX00.TF");
    probe.UpdateTick(TICK_HT_TRADES);
    ASSERT_GT(probe.GetTickCurrentIndex(TICK_HT_TRADES), 0);
    CString fields = "1", range = "39,0,1", out;
    ASSERT_EQ(view.ReadTick(symbol, fields, range, out), 1);
    EXPECT_EQ(out, "0:TX00.TF;");
    CString request = R"({"r":{"IDS":"TX00.TF","TID":39,"Start":0,"Cnt":1,"Field":[1]}})";
    ASSERT_EQ(view.ReadTickJSON(request, out), 1);
    EXPECT_EQ(out, "[{\"0\":[\"TX00.TF\"]}]");
}

// A notification record of one symbol as the quote service sends it.
VDSSymbolRecord SymbolRecord(const char* id, int tickType, int rows) {
    VDSSymbolRecord rec{};
    std::strncpy(rec.symbol, id, 19);
    if (tickType > 0) {
        rec.count = 1;
        rec.kinds[0] = static_cast<int16_t>(tickType);
        rec.rows[0] = rows;
    }
    return rec;
}

TEST_F(PageQuotes, ChangeEventsFollowTheSubscriptions) {
    CString quotes = "2330.TW,2317.TW";
    ASSERT_EQ(view.SubscribeQuotes(quotes), 1);
    CString symbol = "2330.TW", types = "1";
    ASSERT_EQ(view.AddTick(symbol, types), 1);
    Deliver(120);
    ASSERT_GT(view.Count("OnSymbolQuoteChange"), 0);
    for (const auto& e : view.events) {
        if (e.first == "OnSymbolQuoteChange") {
            ASSERT_EQ(e.second.size(), 3u);
            EXPECT_TRUE(e.second[1] == "3" || e.second[1] == "4" || e.second[1] == "5") << e.second[1];
            EXPECT_EQ(e.second[2], "");
        } else {
            EXPECT_EQ(e.first, "OnSymbolTickChange");
            EXPECT_EQ(e.second[0], "2330.TW") << "only the tick symbol streams ticks";
        }
    }

    // New trades that the tick stream has not taken yet, announced as ticks
    // only: the page hears the type with its row count.
    CStockKey probe("2330.TW");
    probe.UpdateTick(1);
    const int rows = probe.GetTickCurrentIndex(1);
    view.events.clear();
    VDSSymbolRecord ticks = SymbolRecord("2330.TW", 1, rows);
    view.HandleQuoteNotify(VDS_TICK, reinterpret_cast<LPARAM>(&ticks));
    ASSERT_EQ(view.events.size(), 2u);
    EXPECT_EQ(view.events[0].first, "OnSymbolQuoteChange");
    EXPECT_EQ(view.events[0].second[1], "5");
    EXPECT_EQ(view.events[1].first, "OnSymbolTickChange");
    const std::string expected = "5:1," + std::to_string(rows) + ";";
    EXPECT_EQ(view.events[1].second[1].rfind(expected, 0), 0u) << view.events[1].second[1];

    // A quote change and a reload of the tick rows.
    Deliver(60);
    view.events.clear();
    VDSSymbolRecord quote = SymbolRecord("2330.TW", 0, 0);
    view.HandleQuoteNotify(VDS_QUOTE, reinterpret_cast<LPARAM>(&quote));
    unsigned char reload[32] = {};
    std::memcpy(reload, "2330.TW", 7);
    const std::int32_t start = 0, count = 42;
    std::memcpy(reload + 24, &start, 4);
    std::memcpy(reload + 28, &count, 4);
    view.HandleQuoteNotify(VDS_TICK_RELOAD, reinterpret_cast<LPARAM>(reload));
    ASSERT_EQ(view.events.size(), 3u);
    EXPECT_EQ(view.events[0].second, (std::vector<std::string>{"2330.TW", "3", ""}));
    EXPECT_EQ(view.events[1].second, (std::vector<std::string>{"2330.TW", "3:"}));
    ASSERT_EQ(view.events[2].second.size(), 2u) << "kind 6 calls no quote event";
    EXPECT_EQ(view.events[2].second[1].rfind("6:1,0,42;", 0), 0u) << view.events[2].second[1];

    // Kind 6 of a symbol only in the quote list calls nothing.
    view.events.clear();
    std::memcpy(reload, "2317.TW", 7);
    view.HandleQuoteNotify(VDS_TICK_RELOAD, reinterpret_cast<LPARAM>(reload));
    EXPECT_TRUE(view.events.empty());

    // A page reset drops both subscriptions: nothing more is called.
    view.ResetPageState();
    Deliver(60);
    view.HandleQuoteNotify(VDS_TICK, reinterpret_cast<LPARAM>(&ticks));
    EXPECT_TRUE(view.events.empty());
}

TEST_F(PageQuotes, KeyValueRequestsAndValueTexts) {
    Json::Value root;
    ASSERT_TRUE(view.ParseJson(R"({"IDS":"2330.TW","Field":"F2,F3,F6","TickInfo":"T1,1,3","X":{"a":"b"}})", root));
    CString ids, fields, range;
    ASSERT_TRUE(view.ParseKeyValues(root, ids, fields, range));
    EXPECT_EQ(ids, "2330.TW");
    EXPECT_EQ(fields, "2,3,6");
    EXPECT_EQ(range, "1,1,3");
    ASSERT_TRUE(view.ParseJson(R"({"IDS":[1]})", root));
    EXPECT_FALSE(view.ParseKeyValues(root, ids, fields, range)) << "an array has no text";
    ASSERT_TRUE(view.ParseJson("[1]", root));
    EXPECT_FALSE(view.ParseKeyValues(root, ids, fields, range));

    CString text = "x";
    ASSERT_TRUE(view.ParseJson("12", root));
    EXPECT_TRUE(view.ValueToText(root, text));
    EXPECT_TRUE(text.IsEmpty()) << "only a string has a text";
    ASSERT_TRUE(view.ParseJson(R"({"a":"1","b":"2"})", root));
    EXPECT_TRUE(view.ValueToText(root, text));
    EXPECT_EQ(text, "2");
    EXPECT_FALSE(view.ParseJson("{bad", root));
}

TEST_F(PageQuotes, HoldingsOnlyForTheActiveAccount) {
    CString account = "9801234", out = "as it was";
    view.GetAccountHoldings(account, out);
    EXPECT_EQ(out, "as it was");
}

} // namespace

namespace {

TEST_F(PageQuotes, WebDataHostPagesByTheSettings) {
    const CString address = "http://data.example.tw/app/pages/fund.list.aspx?id=3";
    EXPECT_FALSE(CHtmlViewWnd::IsWebDataAddress(address)) << "no host is special while none is set";
    // qv.ini in the test home's copy of the program folder.
    const std::filesystem::path folder = win32::HomeProgramFolder();
    std::filesystem::create_directories(folder);
    const CString ini = (folder / "qv.ini").string().c_str();
    ASSERT_TRUE(WritePrivateProfileString("Web", "NoHistoryHost", "Data.Example.TW", ini));
    ASSERT_TRUE(WritePrivateProfileString("Web", "NoHistoryHostIP", "10.1.2.3", ini));
    EXPECT_TRUE(CHtmlViewWnd::IsWebDataAddress(address));
    EXPECT_TRUE(CHtmlViewWnd::IsWebDataAddress("http://10.1.2.3/x.htm"));
    EXPECT_FALSE(CHtmlViewWnd::IsWebDataAddress("http://other.example.tw/x.htm"));
    EXPECT_FALSE(CHtmlViewWnd::IsWebDataAddress("http://110.1.2.34/x.htm")) << "the whole host, not a part of it";
    EXPECT_FALSE(CHtmlViewWnd::IsWebDataAddress("http://other.example.tw/x.htm?from=data.example.tw"));

    struct Case {
        const char* address;
        const char* key;
    } cases[] = {
        {"http://data.example.tw/app/pages/fund.list.aspx?id=3", "fund_list_aspx"},
        {"http://data.example.tw/app/pages/", "pages"},
        {"http://data.example.tw/a.b.htm", "a_b_htm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHtmlViewWnd::WebDataPageKey(c.address), c.key) << c.address;
}

} // namespace

// The page's data channels: one registration per channel, the data read once
// and then kept until a change notification brings the new data.
TEST_F(PageQuotes, DataChannelsRegisterOnceAndKeepTheLastData) {
    CString n1 = "2330.TW", n2 = "QUOTE", n3 = "";
    view.AddHtmlData(n1, n2, n3);
    view.AddHtmlData(n1, n2, n3);
    view.RemoveHtmlData(n1, n2, n3);
    EXPECT_FALSE(VDRemoveHtmlData("2330.TW", "QUOTE", "")) << "the second add registered nothing more";
    view.RemoveHtmlData(n1, n2, n3);   // no longer the view's: nothing is removed
    view.AddHtmlData(n1, n2, n3);
    ASSERT_TRUE(VDRemoveHtmlData("2330.TW", "QUOTE", "")) << "registered again after the remove";
    ASSERT_TRUE(VDAddHtmlData("2330.TW", "QUOTE", "", 0));

    // The first read asks the proxy; later reads give the kept data although
    // the price has moved on.
    CString first = "caller";
    view.GetHtmlData(n1, n2, n3, first);
    ASSERT_NE(first, "caller");
    ASSERT_NE(first.Find("<td>2330</td>"), -1) << first.GetString();
    std::string fresh;
    for (int i = 0; i < 24 && fresh == first.GetString(); ++i) {
        Run(5);
        void* buffer = nullptr;
        int length = 0;
        if (VDGetHtmlData("2330.TW", "QUOTE", "", &buffer, &length, "test") && buffer)
            fresh.assign(static_cast<const char*>(buffer), static_cast<size_t>(length));
        VDFree(buffer);
    }
    ASSERT_NE(fresh, std::string(first.GetString())) << "the busiest stock changes within two minutes";
    CString kept;
    view.GetHtmlData(n1, n2, n3, kept);
    EXPECT_EQ(kept, first);

    // A change notification fetches the data and tells the page; the next
    // read gives what the notification fetched.
    view.events.clear();
    Deliver(30);
    ASSERT_GT(view.Count("OnHtmlDataChange"), 0);
    for (const auto& e : view.events)
        if (e.first == "OnHtmlDataChange")
            EXPECT_EQ(e.second, (std::vector<std::string>{"2330.TW", "QUOTE", ""}));
    CString after;
    view.GetHtmlData(n1, n2, n3, after);
    EXPECT_NE(after, first);
    EXPECT_NE(after.Find("<td>2330</td>"), -1);

    // A notification of a channel the view does not hold is ignored.
    view.events.clear();
    char record[300] = {};
    std::memcpy(record, "1101.TW", 7);
    std::memcpy(record + 20, "QUOTE", 5);
    view.HandleQuoteNotify(39, reinterpret_cast<LPARAM>(record));
    EXPECT_EQ(view.Count("OnHtmlDataChange"), 0);

    // A page reset unregisters the channel.
    view.ResetPageState();
    EXPECT_FALSE(VDRemoveHtmlData("2330.TW", "QUOTE", ""));
}

// Without a main frame the page's shared and named values are neither kept
// nor read: the out texts stay as the page passed them.
TEST_F(PageQuotes, SharedAndNamedValuesNeedAMainFrame) {
    CString a = "a", b = "b", c = "c", name = "n", value = "v";
    view.SetSharedValues(a, b, c);
    view.SetNamedValue(name, value);
    CString shared = "kept", named = "kept";
    view.GetSharedValue(1, shared);
    view.GetNamedValue(name, named);
    EXPECT_EQ(shared, "kept");
    EXPECT_EQ(named, "kept");
}

namespace {

// A page view whose key hook takes the keys it is given.
class KeyHookView : public CHtmlViewWnd {
public:
    BOOL OnKeyHook(UINT nVirtKey) override {
        seen.push_back(nVirtKey);
        return nVirtKey == taken;
    }
    UINT taken = 0;
    std::vector<UINT> seen;
};

} // namespace

TEST(HtmlViewKeys, KeyDownGoesToTheKeyHookFirst) {
    KeyHookView view;
    view.taken = VK_F7;
    MSG msg{};
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F7;
    EXPECT_TRUE(view.PreTranslateMessage(&msg)) << "a key the hook takes goes no further";
    msg.message = WM_KEYUP;
    EXPECT_FALSE(view.PreTranslateMessage(&msg));
    EXPECT_EQ(view.seen, std::vector<UINT>{VK_F7}) << "only a key-down reaches the hook";

    CHtmlViewWnd plain;
    EXPECT_FALSE(plain.OnKeyHook(VK_F7)) << "the base hook declines every key";
}

namespace {

// A view without a window or document whose page has (or has not) reported
// its address.
class ReportedPageView : public CHtmlViewWnd {
public:
    void Reported(const char* pageAddress, const char* title, const char* docAddress) {
        m_strPageAddress = pageAddress;
        m_strPageTitle = title;
        m_strDocAddress = docAddress;
        m_strSymbol = "2330.TW";
    }
};

} // namespace

// The document follows a navigation only once the page reported itself, only
// to a web page, keeps its scheme with keepScheme, and stays on its page for a
// ".pdf" address (whose navigation still drops the page's state).
TEST(HtmlViewNavigation, DocumentFollowsOnlyAReportedWebPage) {
    ReportedPageView view;
    view.Reported("", "", "http://web.example/start");
    EXPECT_FALSE(view.NavigateDocument("http://web.example/next", TRUE, TRUE)) << "the page never reported itself";
    EXPECT_STREQ(view.GetDocAddress(), "http://web.example/start");

    struct Case {
        const char* page;
        const char* next;
        BOOL keepScheme;
        BOOL follows;
        const char* docAfter;
    };
    const Case cases[] = {
        {"http2://web.example/a", "http://web.example/b", TRUE, TRUE, "http2://web.example/b"},
        {"http2://web.example/a", "http://web.example/b", FALSE, TRUE, "http://web.example/b"},
        {"http://web.example/a", "http2://web.example/b", TRUE, TRUE, "http://web.example/b"},
        {"http://web.example/a", "http://web.example/b", TRUE, TRUE, "http://web.example/b"},
        {"http://web.example/a", "http://web.example/files/report.PDF", TRUE, FALSE, "http://web.example/doc"},
        // only the scheme changes: addresses in the query stay as they are
        {"http2://web.example/a", "http://web.example/go?to=https://other.example/&back=http://web.example/a", TRUE,
         TRUE, "http2://web.example/go?to=https://other.example/&back=http://web.example/a"},
        {"http://web.example/a", "http2://web.example/go?back=http2://web.example/a", TRUE, TRUE,
         "http://web.example/go?back=http2://web.example/a"},
    };
    for (const Case& c : cases) {
        view.Reported(c.page, "Title", "http://web.example/doc");
        EXPECT_EQ(view.NavigateDocument(c.next, c.keepScheme, FALSE), c.follows) << c.page << " -> " << c.next;
        EXPECT_STREQ(view.GetDocAddress(), c.docAfter) << c.next;
        EXPECT_STREQ(view.GetPageAddress(), "") << "the page reports itself again";
        EXPECT_STREQ(view.GetPageTitle(), "");
        EXPECT_STREQ(view.GetSymbolId(), "");
    }

    // another scheme keeps the page and its state
    view.Reported("http://web.example/a", "Title", "http://web.example/doc");
    EXPECT_FALSE(view.NavigateDocument("module://2", TRUE, TRUE));
    EXPECT_STREQ(view.GetPageAddress(), "http://web.example/a");
    EXPECT_STREQ(view.GetPageTitle(), "Title");
    EXPECT_STREQ(view.GetDocAddress(), "http://web.example/doc");
}
