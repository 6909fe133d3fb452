#include "app/framemgr/shellcmd.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* text;
    bool ok;
    int command;
    const char* symbol;
};

const ParseCase kParse[] = {
    {"x,tick,2330.TW,", true, 9, "2330.TW"},
    {"x,TICK,2330.TW", true, 9, "2330.TW"},
    {"x,Industry,2330.TW", true, 12, "2330.TW"},
    {"x,k,2330.TW,extra", true, 10, "2330.TW"},
    {"x,BaseInfo,2317.TW", true, 11, "2317.TW"},
    {"x,tick,,2330.TW", true, 9, "2330.TW"},
    {"a,,tick,,2330.TW,", true, 9, "2330.TW"},
    {"x,tick, 2330.TW", true, 9, " 2330.TW"},
    {"tick,2330.TW", false, 0, ""},
    {"x,quote,2330.TW", false, 0, ""},
    {"x, tick,2330.TW", false, 0, ""},
    {"x,kk,2330.TW", false, 0, ""},
    {",,,", false, 0, ""},
    {"", false, 0, ""},
};

class ShellCmdParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ShellCmdParse, ReadsKeywordAndSymbol) {
    const ParseCase& c = GetParam();
    CShellCmd cmd;
    cmd.m_nCommand = 77;
    cmd.m_symbol = "before";
    ASSERT_EQ(ParseShellCmd(c.text, cmd), c.ok);
    if (c.ok) {
        EXPECT_EQ(cmd.m_nAction, 1);
        EXPECT_EQ(cmd.m_nTarget, 2);
        EXPECT_EQ(cmd.m_nCommand, c.command);
        EXPECT_STREQ(cmd.GetSymbol(), c.symbol);
    } else {
        EXPECT_EQ(cmd.m_nAction, 0);
        EXPECT_EQ(cmd.m_nCommand, 77);
        EXPECT_STREQ(cmd.GetSymbol(), "before");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ShellCmdParse, ::testing::ValuesIn(kParse));

TEST(ShellCmd, PendingKeepsOnlyTheLast) {
    ClearPendingShellCmd();
    CShellCmd* pending = GetPendingShellCmd();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending, GetPendingShellCmd());
    EXPECT_EQ(pending->m_nAction, 0);

    CShellCmd first, second;
    ASSERT_TRUE(ParseShellCmd("x,tick,2330.TW,", first));
    ASSERT_TRUE(ParseShellCmd("x,k,2317.TW,", second));
    SetPendingShellCmd(first);
    SetPendingShellCmd(second);
    EXPECT_EQ(pending->m_nCommand, 10);
    EXPECT_STREQ(pending->GetSymbol(), "2317.TW");

    ClearPendingShellCmd();
    EXPECT_EQ(pending->m_nAction, 0);
    EXPECT_EQ(pending->m_nTarget, 0);
    EXPECT_EQ(pending->m_nCommand, 0);
    EXPECT_TRUE(pending->GetSymbol().IsEmpty());
}

} // namespace
