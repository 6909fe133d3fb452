// Symbol search while typing: code, name, English name and Zhuyin initials.
#include "quote_fixture.h"
#include "qvsymbol/qvsymbol.h"
#include "qvsymbol/search.h"

using quotetest::QuoteFixture;

namespace {

struct PhoneticCase {
    const char* name;
    const char* initials;
    const char* keys;
};

TEST(SymbolSearch, ZhuyinInitialsOfNames) {
    const PhoneticCase cases[] = {
        {"台積電", "ㄊㄐㄉ", "wr2"},   {"鴻海", "ㄏㄏ", "cc"},       {"聯發科", "ㄌㄈㄎ", "xzd"},
        {"中華電", "ㄓㄏㄉ", "5c2"},  {"陽明", "ㄧㄇ", "ua"},       {"新光金", "ㄒㄍㄐ", "ver"},
        {"元大", "ㄩㄉ", "m2"},       {"亞泥", "ㄧㄋ", "us"},       {"王品", "ㄨㄆ", "jq"},
        {"安泰", "ㄢㄊ", "0w"},       {"二", "ㄦ", "-"},            {"ETF 50 指數", "ㄓㄕ", "5g"},
    };
    for (const PhoneticCase& c : cases) {
        std::string initials, keys;
        CSymbolSearchEngine::PhoneticOf(c.name, initials, keys);
        EXPECT_EQ(initials, c.initials) << c.name;
        EXPECT_EQ(keys, c.keys) << c.name;
    }
}

CSymbolSearchEngine SmallEngine() {
    CSymbolSearchEngine e;
    e.Build({{"2330.TW", "2330", "台積電", "TSMC", 1, 1},
             {"2303.TW", "2303", "聯電", "United Microelectronics", 1, 1},
             {"2454.TW", "2454", "聯發科", "MediaTek", 1, 1},
             {"3034.TWO", "3034", "聯詠", "Novatek", 2, 1},
             {"0700.HK", "0700", "騰訊控股", "Tencent", 12, 1},
             {"TX00.TF", "TX00", "臺股期貨近月", "TX Near Month", 4, 6}});
    e.SetExchangeOrder({1, 2, 4, 12});
    return e;
}

struct QueryCase {
    const char* typed;
    std::vector<const char*> ids;           // in this order
    CSymbolSearchEngine::Match first;
};

TEST(SymbolSearch, QueriesWhileTyping) {
    CSymbolSearchEngine e = SmallEngine();
    using M = CSymbolSearchEngine::Match;
    const QueryCase cases[] = {
        {"2", {"2303.TW", "2330.TW", "2454.TW"}, M::MATCH_CODE_PREFIX},
        {"233", {"2330.TW"}, M::MATCH_CODE_PREFIX},
        {"2330", {"2330.TW"}, M::MATCH_EXACT},
        {"2330.tw", {"2330.TW"}, M::MATCH_EXACT},
        {" 0700 ", {"0700.HK"}, M::MATCH_EXACT},
        {"聯", {"2303.TW", "2454.TW", "3034.TWO"}, M::MATCH_NAME_PREFIX},
        {"電", {"2303.TW", "2330.TW"}, M::MATCH_NAME_CONTAINS},
        {"ㄌ", {"2303.TW", "2454.TW", "3034.TWO"}, M::MATCH_PHONETIC},
        {"ㄌㄈ", {"2454.TW"}, M::MATCH_PHONETIC},
        {"xz", {"2454.TW"}, M::MATCH_PHONETIC},
        {"wr", {"2330.TW"}, M::MATCH_PHONETIC},
        {"ts", {"2330.TW"}, M::MATCH_ENGLISH},
        {"media", {"2454.TW"}, M::MATCH_ENGLISH},
        {"near", {"TX00.TF"}, M::MATCH_ENGLISH},
        {"tx", {"TX00.TF"}, M::MATCH_CODE_PREFIX},
        {"9999", {}, M::MATCH_NONE},
        {"", {}, M::MATCH_NONE},
    };
    for (const QueryCase& c : cases) {
        std::vector<CSymbolSearchEngine::Hit> hits;
        EXPECT_EQ(e.Search(c.typed, hits), static_cast<int>(c.ids.size())) << "'" << c.typed << "'";
        std::vector<std::string> got, want(c.ids.begin(), c.ids.end());
        for (const auto& h : hits) got.push_back(e.At(h.index).id);
        EXPECT_EQ(got, want) << "'" << c.typed << "'";
        if (!hits.empty()) {
            EXPECT_EQ(hits[0].match, c.first) << "'" << c.typed << "'";
        }
    }
    std::vector<CSymbolSearchEngine::Hit> hits;
    EXPECT_EQ(e.Search("2", hits, 2), 2) << "at most the count asked";
    EXPECT_EQ(e.At(hits[0].index).id, "2303.TW");
}

TEST(SymbolSearch, CodeBeatsPhoneticKeys) {
    // "2" is a code prefix and the key of ㄉ: codes come first
    CSymbolSearchEngine e;
    e.Build({{"2330.TW", "2330", "台積電", "", 1, 1}, {"9999.TW", "9999", "大同", "", 1, 1}});
    std::vector<CSymbolSearchEngine::Hit> hits;
    ASSERT_EQ(e.Search("2", hits), 2);
    EXPECT_EQ(e.At(hits[0].index).id, "2330.TW");
    EXPECT_EQ(hits[1].match, CSymbolSearchEngine::MATCH_PHONETIC);
}

class SymbolSearchUniverse : public QuoteFixture {};

TEST_F(SymbolSearchUniverse, EverySymbolIsFoundByItsCodeAndItsInitials) {
    CQVSymbolListMgr mgr;
    ASSERT_TRUE(mgr.Init(home.str().c_str()));
    CSymbolSearchEngine e;
    ASSERT_TRUE(e.BuildFromSymbolTable(mgr));
    ASSERT_GT(e.GetCount(), 300);
    int phonetic = 0;
    for (int i = 0; i < e.GetCount(); ++i) {
        std::vector<CSymbolSearchEngine::Hit> hits;
        e.Search(e.At(i).code.c_str(), hits);
        bool found = false;
        for (const auto& h : hits) found = found || h.index == i;
        EXPECT_TRUE(found) << e.At(i).id;
        if (e.GetPhonetic(i).empty()) continue;
        ++phonetic;
        e.Search(e.GetPhonetic(i).c_str(), hits);
        found = false;
        for (const auto& h : hits) found = found || (h.index == i && h.match == CSymbolSearchEngine::MATCH_PHONETIC);
        EXPECT_TRUE(found) << e.At(i).id << " " << e.GetPhonetic(i);
    }
    EXPECT_GT(phonetic, 200) << "Chinese names have initials";
}

} // namespace

namespace {

TEST_F(SymbolSearchUniverse, ListCallsOfTheSymbolLibrary) {
    CQVSymbolListMgr mgr;
    ASSERT_TRUE(mgr.Init(home.str().c_str()));
    const CSymbolTableMgr* table = mgr.GetSymbolTableMgr();
    struct Case {
        const char* code;
        bool ok;
        const char* exchange;
    };
    for (const Case& c : {Case{"2330", true, "TW"}, Case{"0005", true, "HK"}, Case{"9999", false, ""},
                          Case{"2330.TW", false, ""}, Case{"", false, ""}}) {
        CString exch;
        EXPECT_EQ(table->GetDefaultExchange(c.code, exch) != FALSE, c.ok) << c.code;
        EXPECT_EQ(exch, c.exchange) << c.code;
    }
    EXPECT_TRUE(mgr.FindSymoblInGroupList(CListID(2, "TSE23"), "2330.tw"));
    EXPECT_FALSE(mgr.FindSymoblInGroupList(CListID(2, "TSE23"), "1101.TW"));
    EXPECT_FALSE(mgr.FindSymoblInGroupList(CListID(1, "TSE23"), "2330.TW")) << "a user list is no group";
    EXPECT_FALSE(mgr.FindSymoblInGroupList(CListID(2, "NOSUCH"), "2330.TW"));
    ASSERT_TRUE(mgr.AddSymbolList("L900", 1, "測試", "2330.TW,1101.TW", 0));
    CString symbols;
    ASSERT_TRUE(mgr.GetSymoblIDList("L900", symbols, 1));
    EXPECT_EQ(symbols, "2330.TW,1101.TW");
    CListID id(1, "L900");
    id.SetNameAndList("測試", "2330.TW,1101.TW");
    EXPECT_EQ(id.ToStringForList(), "1,L900|測試|2330.TW,1101.TW");
}

} // namespace
