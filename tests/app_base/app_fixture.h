#pragma once
// A fresh home folder with the program folder inside it, and an application
// object whose identity comes from a version file of its own (a unique
// application id per test, so that tests running side by side never share a
// single-instance mutex or registry key).
#include "app/sorvikapp.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace apptest {

// Writes `text` to `path`, making the folders.
void WriteFile(const std::filesystem::path& path, const std::string& text);
std::string ReadFile(const std::filesystem::path& path);

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The home folder's copy of the program folder (the install folder).
    std::filesystem::path InstallDir() const { return home_.path() / "program"; }
    // A version file with this application id, version and language name.
    std::string WriteVersionFile(const std::string& appId, const std::string& version, const std::string& lang,
                                 const std::string& tradeLogin = "");
    // Login-service answers of the logged-in user.
    void SetUserInfo(int item, const char* text);
    void SetExtras(const std::string& elements);
    void SetExchangeLoginValue(const char* exch, int value);
    std::string UniqueAppId(const char* stem) const;

    sorvik::test::TempHome home_;
    CSorvikApp* app_ = nullptr;
};

} // namespace apptest
