// The group tree through VDGetSubGroup, against the simulated exchange.
#include "quote_fixture.h"

#include <cstdlib>
#include <functional>

namespace quotetest {
namespace {

using SubGroups = QuoteFixture;

std::vector<GroupInfo> SubGroupsOf(const char* group, bool expectOk = true) {
    void* records = reinterpret_cast<void*>(1);
    int count = -1;
    BOOL ok = VDGetSubGroup(group, "", &records, &count);
    EXPECT_EQ(ok != FALSE, expectOk) << group;
    std::vector<GroupInfo> out(static_cast<size_t>(count > 0 ? count : 0));
    if (count > 0) std::memcpy(out.data(), records, sizeof(GroupInfo) * out.size());
    else EXPECT_EQ(records, nullptr);
    VDFree(records);
    return out;
}

int SymbolCount(const char* group) {
    void* records = nullptr;
    int count = 0;
    EXPECT_TRUE(VDGetGroupSymbol(group, "", &records, &count, 1)) << group;
    VDFree(records);
    return count;
}

TEST_F(SubGroups, TopGroupsOfAType) {
    struct Case {
        const char* group;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"1", {"TSE", "OTC", "EMG", "ETF", "WRT", "IDX", "FUT", "OPT", "SHA", "SZA", "HK", "FX", "RATE"}},
        {"12", {"ALTW"}},
        {"99", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> ids;
        for (const GroupInfo& g : SubGroupsOf(c.group)) {
            ids.emplace_back(g.id);
            EXPECT_EQ(g.groupType, std::atoi(c.group));
            EXPECT_NE(g.caption[0], '\0');
        }
        EXPECT_EQ(ids, c.ids) << c.group;
    }
}

TEST_F(SubGroups, ChildrenCoverTheirParent) {
    struct Case {
        const char* parent;
        bool hasChildren;
    };
    const Case cases[] = {{"TSE", true}, {"otc", true}, {"OPT", true}, {"WRT", true}, {"FX", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parent);
        std::vector<GroupInfo> children = SubGroupsOf(c.parent);
        EXPECT_EQ(!children.empty(), c.hasChildren);
        int sum = 0;
        for (const GroupInfo& g : children) {
            EXPECT_EQ(g.hasSubGroups, 0);
            EXPECT_TRUE(SubGroupsOf(g.id).empty());
            sum += SymbolCount(g.id);
        }
        if (c.hasChildren) {
            EXPECT_EQ(sum, SymbolCount(c.parent));
        }
    }
    // the option months listed on the listing date: June to August 2024
    std::vector<std::string> months;
    for (const GroupInfo& g : SubGroupsOf("OPT")) months.emplace_back(g.id);
    EXPECT_EQ(months, (std::vector<std::string>{"OPT202406", "OPT202407", "OPT202408"}));
}

// The futures group holds one group of the index futures and options, whose
// two sub-groups list the index futures and the near month's index options.
TEST_F(SubGroups, TheIndexFuturesAndOptionsGroupListsFuturesAndNearMonthOptions) {
    auto ids = [](const std::vector<GroupInfo>& groups) {
        std::vector<std::string> out;
        for (const GroupInfo& g : groups) out.emplace_back(g.id);
        return out;
    };
    std::vector<GroupInfo> under = SubGroupsOf("FUT");
    EXPECT_EQ(ids(under), (std::vector<std::string>{"G01010"}));
    ASSERT_FALSE(under.empty());
    EXPECT_EQ(under[0].hasSubGroups, 1);
    EXPECT_EQ(ids(SubGroupsOf("G01010")), (std::vector<std::string>{"G11010010", "G11010110"}));
    auto symbols = [](const char* group) {
        void* records = nullptr;
        int count = 0;
        EXPECT_TRUE(VDGetGroupSymbol(group, "", &records, &count, 1)) << group;
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) out.emplace_back(static_cast<const SymbolInfo*>(records)[i].id);
        VDFree(records);
        return out;
    };
    const std::vector<std::string> futures = symbols("G11010010");
    ASSERT_FALSE(futures.empty());
    for (const std::string& id : futures)
        EXPECT_TRUE(id.find("TX") != std::string::npos || id.rfind("MXF", 0) == 0) << id;
    // The near month (June 2024 on the listing date): calls F4 and puts R4,
    // strikes rising.
    const std::vector<std::string> options = symbols("G11010110");
    ASSERT_GT(options.size(), 2u);
    int lastStrike = 0;
    for (const std::string& id : options) {
        ASSERT_EQ(id.rfind("TXO", 0), 0u) << id;
        const std::string month = id.substr(8, 2);
        EXPECT_TRUE(month == "F4" || month == "R4") << id;
        const int strike = std::atoi(id.substr(3, 5).c_str());
        EXPECT_GE(strike, lastStrike) << id;
        lastStrike = strike;
    }
}

// Group 12 holds the alert categories: the Taiwan one's sub-category lists
// the alert-list symbols.
TEST_F(SubGroups, AlertCategoryListsTheAlertSymbols) {
    std::vector<GroupInfo> subs = SubGroupsOf("ALTW");
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0].groupType, 12);
    void* records = nullptr;
    int count = 0;
    ASSERT_TRUE(VDGetGroupSymbol(subs[0].id, "", &records, &count, 1));
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) ids.emplace_back(static_cast<const SymbolInfo*>(records)[i].id);
    VDFree(records);
    EXPECT_EQ(ids, (std::vector<std::string>{"AL000001.TW", "AL000002.TW", "AL000134.TW", "AL000135.TW"}));
}

// Group 7 is the tree of numbered text pages: a top group whose sub-group
// lists the page symbols, which open as page keys.
TEST_F(SubGroups, PageTreeListsTheTextPages) {
    std::vector<GroupInfo> top = SubGroupsOf("7");
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].groupType, 7);
    EXPECT_EQ(top[0].hasSubGroups, 1);
    std::vector<GroupInfo> subs = SubGroupsOf(top[0].id);
    ASSERT_EQ(subs.size(), 1u);
    EXPECT_EQ(subs[0].groupType, 7);
    EXPECT_EQ(subs[0].hasSubGroups, 0);

    void* records = nullptr;
    int count = 0;
    ASSERT_TRUE(VDGetGroupSymbol(subs[0].id, "", &records, &count, 1));
    std::vector<SymbolInfo> pages(static_cast<size_t>(count));
    if (count > 0) std::memcpy(pages.data(), records, sizeof(SymbolInfo) * pages.size());
    VDFree(records);
    std::vector<std::string> ids, codes;
    for (const SymbolInfo& p : pages) {
        ids.emplace_back(p.id);
        codes.emplace_back(p.code2);
        EXPECT_NE(p.name[0], '\0');
        CStockKey key;
        EXPECT_TRUE(key.SetupFixPage(p.id, "")) << p.id;
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"0100.HK", "0200.HK", "0300.HK"}));
    EXPECT_EQ(codes, (std::vector<std::string>{"0100", "0200", "0300"}));

    // the pages are no groups of the symbol tree
    ASSERT_TRUE(VDFindSymbolGroup(1, "", "", &records, &count));
    std::vector<GroupInfo> tree(static_cast<size_t>(count));
    if (count > 0) std::memcpy(tree.data(), records, sizeof(GroupInfo) * tree.size());
    VDFree(records);
    EXPECT_EQ(tree.size(), 13u);
    for (const GroupInfo& g : tree) EXPECT_EQ(g.groupType, 1) << g.id;
}

TEST_F(SubGroups, BadArguments) {
    SubGroupsOf("NOSUCH", false);
    EXPECT_STRNE(VDLastError(), "");
    SubGroupsOf("", false);
    EXPECT_FALSE(VDGetSubGroup(nullptr, "", nullptr, nullptr));
    int count = 0;
    EXPECT_FALSE(VDGetSubGroup("1", "", nullptr, &count));
}

} // namespace
} // namespace quotetest

namespace quotetest {
namespace {

// The groups of a symbol: a header for each parent group whose sub-group
// holds it, then those sub-groups; a symbol in no sub-group, or an unknown
// one, has none.
TEST_F(SubGroups, GroupsOfASymbol) {
    struct Case {
        const char* symbol;
        std::vector<std::string> ids;   // header first, then its items
        std::vector<int> headers;
    };
    const Case cases[] = {
        {"2330.TW", {"TSE", "TSE23"}, {1, 0}},
        {"TXFF.TF", {}, {}},
        {"NOSUCH.TW", {}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        void* records = reinterpret_cast<void*>(1);
        int count = -1;
        ASSERT_TRUE(VDFindSymbolGroup(c.symbol, "", "", &records, &count));
        std::vector<GroupInfo> got(static_cast<size_t>(count > 0 ? count : 0));
        if (count > 0) std::memcpy(got.data(), records, sizeof(GroupInfo) * got.size());
        VDFree(records);
        std::vector<std::string> ids;
        std::vector<int> headers;
        for (const GroupInfo& g : got) {
            ids.emplace_back(g.id);
            headers.push_back(g.hasSubGroups);
            EXPECT_NE(g.caption[0], '\0') << g.id;
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(headers, c.headers);
    }
    int count = 0;
    EXPECT_FALSE(VDFindSymbolGroup("2330.TW", "", "", nullptr, &count));
}

// The whole group tree of the listing date, as the data library sees it:
// every group of each type below its parent with its caption and symbols,
// and the groups each of those symbols is found in; a digest of the text.
TEST_F(SubGroups, TreeOfTheListingDateStaysTheSame) {
    std::string text;
    std::vector<std::string> symbols;
    size_t groups = 0;
    std::function<void(const std::string&)> walk = [&](const std::string& group) {
        for (const GroupInfo& g : SubGroupsOf(group.c_str())) {
            ++groups;
            text += std::to_string(g.groupType) + "|" + g.id + "|" + g.caption + "|" + std::to_string(g.hasSubGroups) + ":";
            void* records = nullptr;
            int count = 0;
            ASSERT_TRUE(VDGetGroupSymbol(g.id, "", &records, &count, 1)) << g.id;
            for (int i = 0; i < count; ++i) {
                const SymbolInfo& si = static_cast<const SymbolInfo*>(records)[i];
                text += std::string(si.id) + "," + si.code2 + "," + si.name + ";";
                symbols.emplace_back(si.id);
            }
            VDFree(records);
            text += "\n";
            walk(g.id);
        }
    };
    for (const char* type : {"1", "4", "7", "12"}) walk(type);
    for (const std::string& symbol : symbols) {
        void* records = nullptr;
        int count = 0;
        ASSERT_TRUE(VDFindSymbolGroup(symbol.c_str(), "", "", &records, &count)) << symbol;
        text += symbol + ">";
        for (int i = 0; i < count; ++i) {
            const GroupInfo& g = static_cast<const GroupInfo*>(records)[i];
            text += std::string(g.id) + "/" + std::to_string(g.hasSubGroups) + ";";
        }
        VDFree(records);
        text += "\n";
    }
    uint64_t digest = 14695981039346656037ull;
    for (unsigned char c : text) digest = (digest ^ c) * 1099511628211ull;
    EXPECT_EQ(groups, 69u);
    EXPECT_EQ(symbols.size(), 1143u);
    EXPECT_EQ(digest, 0x8bcd43b81b623f24ull) << std::hex << "0x" << digest;
}

} // namespace
} // namespace quotetest
