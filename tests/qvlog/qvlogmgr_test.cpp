// The process log manager's lines.
#include "qvlog/qvlog.h"
#include "qvlog/qvlogmgr.h"

#include "test_home.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(QvLogMgr, WritesSourceTopicTextAndActionsThroughItsLogger) {
    sorvik::test::TempHome home;
    fs::path folder = home.path() / "Log";
    ASSERT_TRUE(QVLogInit(folder.c_str(), 15, 0xFFFF, FALSE, FALSE, 0));
    CQVLog trade;
    ASSERT_TRUE(trade.storage(folder.c_str(), "Trade", "TR", FALSE, FALSE));
    CQvLogMgr::Init(&trade);
    EXPECT_EQ(CQvLogMgr::GetLog(), &trade);
    CQvLogMgr::WriteLog("CViewTradeM", "CHECK_RESULT", "price\tout of\nrange");
    CQvLogMgr::WriteProcStart("Query");
    CQvLogMgr::WriteProcEnd("Query");
    CQvLogMgr::WriteProcEnd("Never started");
    CQvLogMgr::Init(nullptr);
    QVLogFini();

    std::ifstream in(trade.GetFilePath().empty() ? (folder / "Trade.log").string() : trade.GetFilePath());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find('\t', line.find('\t') + 1) + 1));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "info\tCViewTradeM\tCHECK_RESULT\tprice out of range");   // the fields stay apart
    EXPECT_EQ(lines[1], "info\tProcStart\tQuery");
    EXPECT_TRUE(std::regex_match(lines[2], std::regex("info\tProcEnd\tQuery\t[0-9]+"))) << lines[2];
    EXPECT_EQ(lines[3], "info\tProcEnd\tNever started\t-");
}

} // namespace
