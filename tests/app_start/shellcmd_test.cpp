/*
 * Checks how a shell command text becomes a CShellCmd, how one command is kept pending, and which
 * commands the action table knows. ParseShellCmd fills the action, target, command and symbol, and
 * CShellActionTable looks up the target and command. The pending command is a single shared object
 * that outlives a test, so its test clears it first and last. Dispatch is called without a frame
 * here and has to decline.
 */
#include "app/mainframe/shellcmd.h"

#include <gtest/gtest.h>

namespace {

struct ShellParseCase {
    const char* text;
    bool ok;
    int command;
    const char* symbol;
};

// Empty fields are dropped, the first field left is skipped, and the next two are keyword and
// symbol: "a,,tick,,2330.TW," reads as a, tick, 2330.TW. In "tick,2330.TW" the symbol lands in the
// keyword's place and is refused. Keywords match whole and in any letter case, and blanks are not
// trimmed.
const ShellParseCase kShellParse[] = {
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

class ShellCmdParse : public ::testing::TestWithParam<ShellParseCase> {};

TEST_P(ShellCmdParse, ReadsKeywordAndSymbol) {
    const ShellParseCase& c = GetParam();
    CShellCmd cmd;
    // Values no row expects from a parse, so a refused text can be seen to leave the command
    // untouched.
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

INSTANTIATE_TEST_SUITE_P(Table, ShellCmdParse, ::testing::ValuesIn(kShellParse));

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
    // Read through the pointer fetched before both calls: setting copies into the same object, and
    // the second command replaces the first.
    EXPECT_EQ(pending->m_nCommand, 10);
    EXPECT_STREQ(pending->GetSymbol(), "2317.TW");

    ClearPendingShellCmd();
    EXPECT_EQ(pending->m_nAction, 0);
    EXPECT_EQ(pending->m_nTarget, 0);
    EXPECT_EQ(pending->m_nCommand, 0);
    EXPECT_TRUE(pending->GetSymbol().IsEmpty());
}

TEST(ShellActionTable, HoldsTheFrameActionsAndTheSymbolViews) {
    const CShellActionTable& table = CShellActionTable::GetInstance();
    EXPECT_EQ(&table, &CShellActionTable::GetInstance());
    struct Case {
        int target, kind;
        bool held;
    } const cases[] = {
        {1, 1, true}, {1, 2, true}, {1, 3, true}, {1, 4, false}, {2, 9, true},  {2, 10, true},
        {2, 11, true}, {2, 12, true}, {2, 13, false}, {2, 1, false}, {3, 9, false}, {0, 0, false},
    };
    // Target 2 with commands 9 to 12 covers everything ParseShellCmd yields in the table above.
    for (const Case& c : cases) {
        EXPECT_EQ(table.HasAction(c.target, c.kind), c.held) << c.target << "/" << c.kind;
        CShellCmd cmd;
        cmd.m_nTarget = c.target;
        cmd.m_nCommand = c.kind;
        cmd.m_symbol = "2330.TW";
        EXPECT_FALSE(table.Dispatch(&cmd, nullptr)) << "no frame: nothing acts";
    }
    EXPECT_FALSE(table.Dispatch(nullptr, nullptr));
}

// The c item goes first, or the symbol would land in it. The remaining %s are filled by position
// and not by name, area then symbol, and later ones stay as they are.
TEST(ShellActionTable, TheBaseInfoAddressLosesItsQueryItemCAndTakesAreaThenSymbol) {
    struct Case {
        const char* templ;
        const char* url;
    } const cases[] = {
        {"http://h/p.aspx?a=%s&c=%s&s=%s", "http://h/p.aspx?a=A-TW&s=2330.TW"},
        {"http://h/p.aspx?a=%s&amp;c=%s&amp;s=%s", "http://h/p.aspx?a=A-TW&amp;s=2330.TW"},
        {"http://h/p.aspx?a=%s&s=%s", "http://h/p.aspx?a=A-TW&s=2330.TW"},
        {"http://h/p.aspx?a=%s&s=%s&x=%d%%", "http://h/p.aspx?a=A-TW&s=2330.TW&x=%d%%"},
        {"http://h/p.aspx?s=%s&t=%s&u=%s", "http://h/p.aspx?s=A-TW&t=2330.TW&u=%s"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CShellActionTable::FillBaseInfoUrl(c.templ, "A-TW", "2330.TW"), c.url) << c.templ;
}

// The parser lets " 2330.TW" through with its blank; this check refuses it.
TEST(ShellActionTable, OnlyASymbolIdIsTakenAsTheSymbolOfAView) {
    for (const char* ok : {"2330.TW", "TXFA6.TF", "^TWII", "0050.TW", "BRK-B.US", "A_1#2~"})
        EXPECT_TRUE(CShellActionTable::IsSymbolText(ok)) << ok;
    for (const char* bad : {"", " 2330.TW", "2330.TW&c=1", "[SORVIK.USER]", "a/b", "x?y", "a|b", "\\share"})
        EXPECT_FALSE(CShellActionTable::IsSymbolText(bad)) << bad;
}

} // namespace
