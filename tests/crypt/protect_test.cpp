/*
 * Protects data and reads it back under a key file in a temporary home, then checks that altered
 * data, wrong entropy, a missing key and another home's key are each refused. The key path follows
 * the current TempHome, so the home in scope decides which key is used. Protecting creates the key
 * file when needed; reading back does not.
 */
#include "crypt/protect.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(Protect, ReadsBackForTheSameUserWithAPrivateKeyFile) {
    sorvik::test::TempHome home;
    std::string blob, plain, error;
    ASSERT_TRUE(crypto::ProtectData("Tr@de-密碼", blob, &error)) << error;
    EXPECT_EQ(blob.find("Tr@de"), std::string::npos);
    ASSERT_TRUE(crypto::UnprotectData(blob, plain, &error)) << error;
    EXPECT_EQ(plain, "Tr@de-密碼");
    struct stat st;
    ASSERT_EQ(::stat(crypto::ProtectKeyPath().c_str(), &st), 0);
    // The mask keeps the permission bits alone; 0600 lets the owner read and write and gives
    // nobody else access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(crypto::ProtectKeyPath(), (home.path() / "protect.key").string());
    // Each protection is fresh (random nonce); both read back.
    std::string again;
    ASSERT_TRUE(crypto::ProtectData("Tr@de-密碼", again));
    EXPECT_NE(again, blob);
    ASSERT_TRUE(crypto::UnprotectData(again, plain));
    // Empty data and bound entropy.
    ASSERT_TRUE(crypto::ProtectData("", blob, nullptr, "acct-9801"));
    EXPECT_TRUE(crypto::UnprotectData(blob, plain, nullptr, "acct-9801"));
    EXPECT_EQ(plain, "");
    EXPECT_FALSE(crypto::UnprotectData(blob, plain, nullptr, "acct-9802"));
}

TEST(Protect, FailsClearly) {
    // Declared outside the block so that the data outlives the first home and can be tried under
    // the second.
    std::string blob;
    {
        sorvik::test::TempHome home;
        ASSERT_TRUE(crypto::ProtectData("pw", blob));
        std::string plain;
        struct Case {
            std::string data;
            const char* why;
        };
        std::string altered = blob;
        // Flips one bit 20 bytes from the end; length and beginning stay as they were, so only an
        // integrity check can notice.
        altered[altered.size() - 20] ^= 1;
        std::string cut = blob.substr(0, blob.size() - 1);
        const Case cases[] = {
            {altered, "altered"},
            {cut, "altered"},
            {"plain text", "not protected"},
            {"", "not protected"},
        };
        for (const Case& c : cases) {
            std::string error;
            EXPECT_FALSE(crypto::UnprotectData(c.data, plain, &error));
            EXPECT_NE(error.find(c.why), std::string::npos) << error;
            EXPECT_EQ(plain, "");
        }
        // The key file is gone: nothing can be read, and no new key is made.
        fs::remove(crypto::ProtectKeyPath());
        std::string error;
        // The blob itself is intact here, so the missing key is the only cause of failure.
        EXPECT_FALSE(crypto::UnprotectData(blob, plain, &error));
        EXPECT_NE(error.find("no protection key"), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(crypto::ProtectKeyPath()));
    }
    // Another user (another home and key) cannot read it.
    sorvik::test::TempHome other;
    std::string mine, plain, error;
    // Gives the second home a key of its own; without it the next call would meet a missing key,
    // not a different one.
    ASSERT_TRUE(crypto::ProtectData("x", mine));
    EXPECT_FALSE(crypto::UnprotectData(blob, plain, &error));
    EXPECT_NE(error.find("another user"), std::string::npos) << error;
}
