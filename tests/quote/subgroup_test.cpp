// The group tree through VDGetSubGroup, against the simulated exchange.
#include "quote_fixture.h"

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
        {"1", {"TSE", "OTC", "EMG", "ETF", "WRT", "IDX", "FUT", "OPT", "HK", "FX"}},
        {"7", {}},      // the simulated market publishes no pages
        {"99", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> ids;
        for (const GroupInfo& g : SubGroupsOf(c.group)) {
            ids.emplace_back(g.id);
            EXPECT_EQ(g.groupType, 1);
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
    const Case cases[] = {{"TSE", true}, {"otc", true}, {"OPT", true}, {"FUT", false}, {"FX", false}};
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
