// The user's files that fail to load, file by file: each damaged file is kept
// under a time-stamped name of its own, the user is told once, and a file
// that cannot be set aside is never saved over.
#include "chart/chartstylelist.h"
#include "trade/quick/qtbucket.h"
#include "trade/quick/qtmodedata.h"
#include "trade/strategy/strategyhistory.h"

#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "test_home.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One of the program's readers and writers of a user file in a folder.
struct Owner {
    // True when the file was read; false for a damaged one, whether or not it could be set aside.
    std::function<bool()> load;
    // True when the file was written; false while a damaged file that could not be moved stands in
    // its place.
    std::function<bool()> save;
};

// make builds a new owner over the folder on each call, so nothing an earlier owner held in memory
// is carried along.
struct UserFile {
    const char* name;
    std::function<Owner(const std::string& folder)> make;
};

std::string In(const std::string& folder, const char* name) { return folder + "/" + name; }

// Each make keeps its store in a shared_ptr copied into both lambdas. The store thus outlives
// make, and save works on the same object that load was called on.
const UserFile kFiles[] = {
    {"ChartStyle.xml",
     [](const std::string& folder) {
         auto list = std::make_shared<ChartStyleList>();
         auto scratch = std::make_shared<CKChartModeData>();
         const CString file = In(folder, "ChartStyle.xml").c_str();
         // No test writes none.xml, so the load cannot succeed by way of this second file.
         const CString none = In(folder, "none.xml").c_str();
         return Owner{[=] { return list->Load(scratch.get(), file, none) != FALSE; },
                      [=] {
                          // Adds a style first, so that the list has something to write after a
                          // failed load.
                          list->AddStyle("New", *scratch);
                          return list->Save(file) != FALSE;
                      }};
     }},
    {"QTBarSetting.xml",
     [](const std::string& folder) {
         auto records = std::make_shared<std::vector<QTModeData>>(QTModeData::kRecords);
         const std::string file = In(folder, "QTBarSetting.xml");
         return Owner{[=] {
                          bool any = false;
                          // LoadFrom stands before '|| any' so that it runs for each record; the
                          // other way round, the first success would skip the rest.
                          for (int i = 0; i < QTModeData::kRecords; ++i)
                              any = (*records)[static_cast<size_t>(i)].LoadFrom(file.c_str(), i) || any;
                          return any;
                      },
                      [=] { return QTSaveSettingsFile(records->data(), QTModeData::kRecords, file.c_str()) != FALSE; }};
     }},
    {"OrderBucket.xml",
     [](const std::string& folder) {
         // Save takes no path, so it relies on the folder given to the Load before it. The tests
         // keep to that order.
         auto store = std::make_shared<CBucketOrderMgr>();
         return Owner{[=] { return store->Load(folder.c_str()) != 0; }, [=] { return store->Save() != 0; }};
     }},
    {"StrategyHistory.xml",
     [](const std::string& folder) {
         auto store = std::make_shared<CStrategyHistory>();
         return Owner{[=] { return store->Load(folder.c_str()) != FALSE; }, [=] { return store->Save() != FALSE; }};
     }},
};

// The temporary stream closes at the end of the statement, so the text is in the file before the
// next load opens it.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string Read(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// As the hook for keeping damaged files, this answer makes each attempt to set one aside fail.
bool Refuse(const std::string&) { return false; }

class DamagedUserFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        // Answers each box with OK at once and keeps its text, so a test does not wait for a user
        // and can count what was said.
        qvSetMessageResponder([this](const QvMessageBox& box) {
            told.push_back(box.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The responder holds the fixture's address, so it must be gone before the fixture is. The
        // hook is cleared here too, because a failed ASSERT leaves a test before its own reset.
        qvSetMessageResponder(nullptr);
        win32::SetKeepDamagedFileHook(nullptr);
    }

    // The kept copies of `name`: their names and their bytes.
    std::vector<std::pair<std::string, std::string>> Kept(const fs::path& folder, const char* name) const
    {
        std::vector<std::pair<std::string, std::string>> kept;
        // The dots in the name are escaped first. ChartStyle.xml then matches
        // ChartStyle.xml.bad-20240105-093015, and the same with -1 at the end, which leaves room
        // for two copies within one second.
        const std::regex pattern(std::regex_replace(name, std::regex(R"(\.)"), R"(\.)") +
                                 R"(\.bad-\d{8}-\d{6}(-\d+)?)");
        for (const auto& e : fs::directory_iterator(folder))
            if (std::regex_match(e.path().filename().string(), pattern))
                kept.emplace_back(e.path().string(), Read(e.path()));
        // A folder is listed in no fixed order, so the copies are sorted by content: '<Damaged
        // one' comes before '<Damaged two'.
        std::sort(kept.begin(), kept.end(),
                  [](const auto& a, const auto& b) { return a.second < b.second; });
        return kept;
    }

    std::vector<std::string> told;
};

} // namespace

TEST_F(DamagedUserFiles, EachKeptUnderATimeStampedNameAndTheUserToldOnce)
{
    for (const UserFile& f : kFiles) {
        sorvik::test::TempHome home;
        told.clear();
        const fs::path file = home.path() / f.name;
        // Two damaged loads in a row, each followed by a save: two copies.
        for (const char* text : {"<Damaged one", "<Damaged two"}) {
            Write(file, text);
            // Each round has a new owner, yet one box is expected in the end, so the telling has
            // to be remembered outside the owner.
            Owner owner = f.make(home.str());
            EXPECT_FALSE(owner.load()) << f.name;
            // The damaged file is moved, not copied: its path is free for the save that follows.
            EXPECT_FALSE(fs::exists(file)) << f.name << " set aside";
            EXPECT_TRUE(owner.save()) << f.name << " saved anew";
        }
        const auto kept = Kept(home.path(), f.name);
        ASSERT_EQ(kept.size(), 2u) << f.name;
        EXPECT_EQ(kept[0].second, "<Damaged one") << f.name;
        EXPECT_EQ(kept[1].second, "<Damaged two") << f.name;
        ASSERT_EQ(told.size(), 1u) << f.name;
        EXPECT_NE(told[0].find(file.string()), std::string::npos) << told[0];
        // The copies are sorted by content, so the one named in the box is accepted at either
        // index.
        EXPECT_TRUE(told[0].find(kept[0].first) != std::string::npos ||
                    told[0].find(kept[1].first) != std::string::npos)
            << told[0];
    }
}

TEST_F(DamagedUserFiles, OneThatCannotBeSetAsideIsNotSavedOver)
{
    for (const UserFile& f : kFiles) {
        sorvik::test::TempHome home;
        told.clear();
        const fs::path file = home.path() / f.name;
        const std::string text = "<Damaged";
        Write(file, text);
        win32::SetKeepDamagedFileHook(Refuse);
        Owner owner = f.make(home.str());
        EXPECT_FALSE(owner.load()) << f.name;
        EXPECT_FALSE(owner.save()) << f.name;
        // A second round with the same owner: the refusal lasts, and the user is not told again.
        EXPECT_FALSE(owner.load()) << f.name;
        EXPECT_FALSE(owner.save()) << f.name;
        EXPECT_EQ(Read(file), text) << f.name;
        EXPECT_TRUE(Kept(home.path(), f.name).empty()) << f.name;
        ASSERT_EQ(told.size(), 1u) << f.name;
        EXPECT_NE(told[0].find(file.string()), std::string::npos) << told[0];
        // Nothing was set aside, so the box must not name a kept copy.
        EXPECT_EQ(told[0].find(".bad-"), std::string::npos) << told[0];

        // Once it can be set aside, saving goes on.
        win32::SetKeepDamagedFileHook(nullptr);
        // The load fails again because the file is still damaged, but this time it moves the file
        // away, and that lets the save through.
        EXPECT_FALSE(owner.load()) << f.name;
        EXPECT_TRUE(owner.save()) << f.name;
        ASSERT_EQ(Kept(home.path(), f.name).size(), 1u) << f.name;
        EXPECT_EQ(Kept(home.path(), f.name)[0].second, text) << f.name;
    }
}
