// SysParam.xml that cannot be used, and saving by write-then-rename.
#include "common/base/sysparam.h"

#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "test_home.h"
#include "win32/files.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Drives CSysParam against a temporary home folder and compares the file's bytes on disk with the
// values held in memory. LoadFrom also tells param its folder, even when it returns FALSE, so a
// later Save writes to the same place; SetFolder does this without reading. The win32 hooks make
// single file steps fail on demand, and the fixture collects message box texts in told. Across the
// tests, a failed load or save must not lose the bytes that were on disk before it.
std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SysParamFile : public ::testing::Test {
protected:
    // The responder answers each message box with IDOK, so no test waits for a user, and the
    // recorded texts let a test count what was told.
    void SetUp() override
    {
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        win32ui::SetTestMonitors({{{0, 0, 1024, 768}, {0, 0, 1024, 740}}});
        qvSetMessageResponder([this](const QvMessageBox& box) {
            told.push_back(box.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The responder holds this fixture's address, so it has to go before the fixture does. The
        // hooks are cleared here too, because a test that stops at a failed ASSERT never reaches
        // its own reset.
        qvSetMessageResponder(nullptr);
        win32::SetKeepDamagedFileHook(nullptr);
        win32::SetAtomicSaveHook(nullptr);
        win32ui::SetTestMonitors({});
    }
    std::filesystem::path File() const { return home.path() / "SysParam.xml"; }
    // The damaged copies kept beside the file, by name.
    std::vector<std::filesystem::path> Kept() const
    {
        std::vector<std::filesystem::path> kept;
        // Looks only at the home folder itself, not below it. rfind with position 0 matches just
        // the start of the name, so SysParam.xml is not counted.
        for (const auto& e : std::filesystem::directory_iterator(home.path()))
            if (e.path().filename().string().rfind("SysParam.xml.bad-", 0) == 0)
                kept.push_back(e.path());
        return kept;
    }

    std::vector<std::string> told;

    sorvik::test::TempHome home;
    CSysParam param;
};

TEST_F(SysParamFile, UnusableFileGivesDefaultsAndIsKeptAside)
{
    struct Row {
        const char* name;
        const char* text;
    } rows[] = {
        {"not XML", "<SysParam InvalidIDType='1' <<"},
        {"no SysParam", "<?xml version='1.0' encoding='utf-8' ?>\n<Other DefaultFont='12' />"},
        {"no DefaultFont",
         "<?xml version='1.0' encoding='utf-8' ?>\n<SysParam InvalidIDType='2' Custom0='0' Custom1='0' "
         "CustomPage0='a' CustomPage1='b' GridLineType='2' />"},
    };
    // The rows share one home folder and one param, so kept files add up: 1, 2, then 3.
    size_t n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A log folder for each row, so the search further down cannot find lines that an earlier
        // row logged.
        const std::filesystem::path logs = home.path() / r.name;
        ASSERT_TRUE(QVLogInit(logs.string().c_str(), 0, 0xFFFFFFFFu, FALSE, FALSE, 0));
        std::ofstream(File(), std::ios::binary) << r.text;
        // Each value differs from the default expected after the load, so a reset shows: font 20
        // must become 15, grid line type 1 must become 0. The third row's file holds InvalidIDType
        // 2, yet 1 is expected: nothing from an unusable file is taken over.
        param.m_invalidIDType = 0;
        param.SetGridLineType(1);
        param.SetCustomPage0("old");
        param.m_defaultFont = 20;
        param.m_saveSettingByAcc = 1;

        EXPECT_FALSE(param.LoadFrom(home.str().c_str()));
        // Ends the log before its files are read back below.
        QVLogFini();
        EXPECT_EQ(param.m_invalidIDType, 1);
        EXPECT_EQ(param.GetGridLineType(), 0);
        EXPECT_STREQ(param.GetCustomPage0(), "");
        EXPECT_EQ(param.m_defaultFont, 15);
        // The one value here that a failed load leaves as it was.
        EXPECT_EQ(param.m_saveSettingByAcc, 1);
        EXPECT_FALSE(std::filesystem::exists(File()));
        // Each damaged file is kept under its own name: none replaces another.
        const std::vector<std::filesystem::path> kept = Kept();
        ASSERT_EQ(kept.size(), ++n);
        bool found = false;
        // Searches by content, since only the beginning of the kept file's name is known here.
        for (const auto& k : kept)
            found = found || ReadFile(k) == r.text;
        EXPECT_TRUE(found);
        std::string log;
        for (const auto& e : std::filesystem::recursive_directory_iterator(logs))
            if (e.is_regular_file())
                log += ReadFile(e.path());
        EXPECT_NE(log.find("SysParam.xml"), std::string::npos) << log;
        EXPECT_NE(log.find("SysParam.xml.bad-"), std::string::npos) << log;

        // The next save writes a good file beside the one kept aside.
        ASSERT_TRUE(param.Save());
        CSysParam again;
        EXPECT_TRUE(again.LoadFrom(home.str().c_str()));
        // Still n: the good save and load set nothing further aside.
        EXPECT_EQ(Kept().size(), n);
    }
    // The user is told once about the file, not at every load.
    EXPECT_EQ(told.size(), 1u);
}

// Stands in for a failure to set the damaged file aside.
bool RefuseToKeep(const std::string&) { return false; }

TEST_F(SysParamFile, ADamagedFileThatCannotBeSetAsideIsNotSavedOver)
{
    const std::string damaged = "<SysParam InvalidIDType='1' <<";
    std::ofstream(File(), std::ios::binary) << damaged;
    win32::SetKeepDamagedFileHook(RefuseToKeep);
    EXPECT_FALSE(param.LoadFrom(home.str().c_str()));
    // The damaged file is still in place and is the only copy, so Save must refuse rather than
    // replace it.
    EXPECT_FALSE(param.Save());
    EXPECT_EQ(ReadFile(File()), damaged);
    EXPECT_TRUE(Kept().empty());
    ASSERT_EQ(told.size(), 1u);

    // Once it can be set aside, the next load does and the save writes anew.
    win32::SetKeepDamagedFileHook(nullptr);
    // Still FALSE, as the file is as damaged as before, but this load moves it away and so lets
    // Save work again.
    EXPECT_FALSE(param.LoadFrom(home.str().c_str()));
    EXPECT_EQ(Kept().size(), 1u);
    EXPECT_TRUE(param.Save());
    CSysParam again;
    EXPECT_TRUE(again.LoadFrom(home.str().c_str()));
}

TEST_F(SysParamFile, MissingFileIsNotKeptAside)
{
    param.m_saveSettingByAcc = 1;
    // A missing file gives FALSE just like a damaged one; the difference is that no copy appears.
    EXPECT_FALSE(param.LoadFrom(home.str().c_str()));
    EXPECT_EQ(param.m_saveSettingByAcc, 1);
    EXPECT_TRUE(Kept().empty());
}

TEST_F(SysParamFile, FailedSaveLeavesTheOldFile)
{
    param.SetFolder(home.str().c_str());
    param.SetCustomPage0("first");
    ASSERT_TRUE(param.Save());
    const std::string before = ReadFile(File());
    for (const char* step : {"write", "fsync", "rename"}) {
        // Static, so that the lambda can read it without a capture.
        static const char* failing;
        failing = step;
        // Refuses just the named step and lets the others pass, so each round fails at a different
        // point of the save.
        win32::SetAtomicSaveHook([](const char* s) { return std::string(s) != failing; });
        param.SetCustomPage0("second");
        EXPECT_FALSE(param.Save()) << step;
        EXPECT_EQ(ReadFile(File()), before) << step;
    }
    win32::SetAtomicSaveHook(nullptr);
    // No setter runs before this save: "second" is still in memory after the failed ones, and now
    // reaches the file.
    ASSERT_TRUE(param.Save());
    EXPECT_NE(ReadFile(File()).find("CustomPage0='second'"), std::string::npos);
    for (const auto& e : std::filesystem::directory_iterator(home.path()))
        EXPECT_EQ(e.path().filename().string().rfind("SysParam.xml", 0), 0u) << e.path();  // no temporary left
}

} // namespace
