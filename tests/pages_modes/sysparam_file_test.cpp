// SysParam.xml that cannot be used, and saving by write-then-rename.
#include "pages/sysparam.h"

#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "test_home.h"
#include "win32/files.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SysParamFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        win32ui::SetTestMonitors({{{0, 0, 1024, 768}, {0, 0, 1024, 740}}});
    }
    void TearDown() override
    {
        win32::SetAtomicSaveHook(nullptr);
        win32ui::SetTestMonitors({});
    }
    std::filesystem::path File() const { return home.path() / "SysParam.xml"; }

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
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::filesystem::path logs = home.path() / r.name;
        ASSERT_TRUE(QVLogInit(logs.string().c_str(), 0, 0xFFFFFFFFu, FALSE, FALSE, 0));
        std::filesystem::remove(home.path() / "SysParam.xml.bad");
        std::ofstream(File(), std::ios::binary) << r.text;
        param.m_invalidIDType = 0;
        param.SetGridLineType(1);
        param.SetCustomPage0("old");
        param.m_defaultFont = 20;
        param.m_saveSettingByAcc = 1;

        EXPECT_FALSE(param.LoadFrom(home.str().c_str()));
        QVLogFini();
        EXPECT_EQ(param.m_invalidIDType, 1);
        EXPECT_EQ(param.GetGridLineType(), 0);
        EXPECT_STREQ(param.GetCustomPage0(), "");
        EXPECT_EQ(param.m_defaultFont, 15);
        EXPECT_EQ(param.m_saveSettingByAcc, 1);
        EXPECT_FALSE(std::filesystem::exists(File()));
        EXPECT_EQ(ReadFile(home.path() / "SysParam.xml.bad"), r.text);
        std::string log;
        for (const auto& e : std::filesystem::recursive_directory_iterator(logs))
            if (e.is_regular_file())
                log += ReadFile(e.path());
        EXPECT_NE(log.find("SysParam.xml"), std::string::npos) << log;
        EXPECT_NE(log.find("SysParam.xml.bad"), std::string::npos) << log;

        // The next save writes a good file beside the one kept aside.
        ASSERT_TRUE(param.Save());
        CSysParam again;
        EXPECT_TRUE(again.LoadFrom(home.str().c_str()));
        EXPECT_TRUE(std::filesystem::exists(home.path() / "SysParam.xml.bad"));
    }
}

TEST_F(SysParamFile, MissingFileIsNotKeptAside)
{
    param.m_saveSettingByAcc = 1;
    EXPECT_FALSE(param.LoadFrom(home.str().c_str()));
    EXPECT_EQ(param.m_saveSettingByAcc, 1);
    EXPECT_FALSE(std::filesystem::exists(home.path() / "SysParam.xml.bad"));
}

TEST_F(SysParamFile, FailedSaveLeavesTheOldFile)
{
    param.SetFolder(home.str().c_str());
    param.SetCustomPage0("first");
    ASSERT_TRUE(param.Save());
    const std::string before = ReadFile(File());
    for (const char* step : {"write", "fsync", "rename"}) {
        static const char* failing;
        failing = step;
        win32::SetAtomicSaveHook([](const char* s) { return std::string(s) != failing; });
        param.SetCustomPage0("second");
        EXPECT_FALSE(param.Save()) << step;
        EXPECT_EQ(ReadFile(File()), before) << step;
    }
    win32::SetAtomicSaveHook(nullptr);
    ASSERT_TRUE(param.Save());
    EXPECT_NE(ReadFile(File()).find("CustomPage0='second'"), std::string::npos);
    for (const auto& e : std::filesystem::directory_iterator(home.path()))
        EXPECT_EQ(e.path().filename().string().rfind("SysParam.xml", 0), 0u) << e.path();  // no temporary left
}

} // namespace
