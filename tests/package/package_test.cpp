// Component packages: the round trip, the archives that are refused before
// anything is written, unpacking that stays inside its folder, and removal.
#include "package/package.h"

#include "gzip/gzip.h"
#include "test_home.h"
#include "win32/files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::string out;
    EXPECT_TRUE(win32::ReadWholeFile(p.string(), out)) << p;
    return out;
}

const std::vector<package::Entry> kEntries = {
    {"Help", "", true},
    {"Help/index.htm", "<html>說明</html>", false},
    {"Help/img/a b.png", std::string("\x89PNG\0\x01", 6), false},
    {std::string(120, 'n') + "/" + std::string(90, 'f') + ".txt", "long", false},
    {"Help/viewer", "program", false, true},
};

// A one-entry package whose header is changed after packing: `name` (at most
// 100 bytes) and `type` replace the packed ones, and the checksum is made good
// again unless `breakSum`.
std::string Patched(const std::string& name, char type, bool breakSum = false) {
    std::string tar;
    EXPECT_TRUE(gzip::Decompress(package::Pack({{"x", "data", false}}), tar));
    std::memset(tar.data(), 0, 100);
    std::memcpy(tar.data(), name.data(), name.size());
    tar[156] = type;
    unsigned sum = 0;
    for (int i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(tar[i]);
    if (breakSum) ++sum;
    std::snprintf(tar.data() + 148, 8, "%06o", sum);
    return gzip::Compress(tar);
}

// A package whose one file ends before its size says.
std::string CutShort() {
    std::string tar;
    EXPECT_TRUE(gzip::Decompress(package::Pack({{"x", std::string(2000, 'd'), false}}), tar));
    return gzip::Compress(tar.substr(0, 1024));
}

TEST(Package, PacksAndReadsItsEntriesTheSameEveryTime) {
    const std::string packed = package::Pack(kEntries);
    EXPECT_EQ(packed, package::Pack(kEntries)) << "no times or owners in the archive";
    std::vector<package::Entry> read;
    std::string error;
    ASSERT_TRUE(package::Read(packed, read, &error)) << error;
    ASSERT_EQ(read.size(), kEntries.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].name, kEntries[i].name);
        EXPECT_EQ(read[i].data, kEntries[i].data);
        EXPECT_EQ(read[i].folder, kEntries[i].folder);
        EXPECT_EQ(read[i].executable, kEntries[i].executable);
    }
    // The digest is checked in either case and only in full.
    const std::string digest = package::Sha256Hex(packed);
    std::string upper = digest;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(package::HasDigest(packed, digest));
    EXPECT_TRUE(package::HasDigest(packed, upper));
    EXPECT_FALSE(package::HasDigest(packed, digest.substr(0, 63)));
    EXPECT_FALSE(package::HasDigest(packed + " ", digest));
    EXPECT_FALSE(package::HasDigest(packed, ""));
}

TEST(Package, RefusesArchivesThatAreNotPlainSafeEntries) {
    const struct {
        const char* what;
        std::string packed;
    } cases[] = {
        {"not gzip", "plain text"},
        {"a symbolic link", Patched("link", '2')},
        {"a hard link", Patched("hard", '1')},
        {"an extended header", Patched("pax", 'x')},
        {"a parent folder part", Patched("../x", '0')},
        {"an absolute name", Patched("/etc/x", '0')},
        {"an empty part", Patched("a//x", '0')},
        {"a backslash", Patched("a\\x", '0')},
        {"a damaged header", Patched("x", '0', true)},
        {"a name given twice", package::Pack({{"a", "1", false}, {"a", "2", false}})},
        {"cut short", CutShort()},
    };
    for (const auto& c : cases) {
        std::vector<package::Entry> read;
        std::string error;
        EXPECT_FALSE(package::Read(c.packed, read, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        sorvik::test::TempHome home;
        const fs::path root = home.path() / "program";
        EXPECT_FALSE(package::Unpack(c.packed, root.string(), nullptr, &error)) << c.what;
        EXPECT_FALSE(fs::exists(root)) << c.what << ": nothing is written";
    }
}

TEST(Package, UnpacksInsideItsFolderAndRemovesWhatItWrote) {
    sorvik::test::TempHome home;
    const fs::path root = home.path() / "program";
    fs::create_directories(root / "Help");
    std::ofstream(root / "Help" / "mine.txt") << "the user's";
    std::vector<std::string> written;
    std::string error;
    ASSERT_TRUE(package::Unpack(package::Pack(kEntries), root.string(), &written, &error)) << error;
    EXPECT_EQ(written.size(), 4u) << "files only";
    using fs::perms;
    EXPECT_NE(fs::status(root / "Help" / "viewer").permissions() & perms::owner_exec, perms::none);
    EXPECT_EQ(fs::status(root / "Help" / "index.htm").permissions() & perms::owner_exec, perms::none);
    EXPECT_EQ(ReadAll(root / "Help" / "index.htm"), "<html>說明</html>");
    EXPECT_EQ(ReadAll(root / "Help" / "img" / "a b.png"), kEntries[2].data);

    EXPECT_EQ(package::RemoveFiles(root.string(), written), 4);
    EXPECT_FALSE(fs::exists(root / "Help" / "img")) << "an emptied folder goes";
    EXPECT_TRUE(fs::exists(root / "Help" / "mine.txt")) << "a folder that still holds a file stays";
    EXPECT_TRUE(fs::exists(root));
    EXPECT_EQ(package::RemoveFiles(root.string(), {"../outside", "Help/mine.txt/.."}), 0);
}

TEST(Package, FollowsNoSymbolicLinkOutOfItsFolder) {
    sorvik::test::TempHome home;
    const fs::path root = home.path() / "program", outside = home.path() / "outside";
    fs::create_directories(root);
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, root / "Help");
    std::ofstream(outside / "keep.txt") << "keep";
    std::string error;
    EXPECT_FALSE(package::Unpack(package::Pack({{"top.txt", "t", false}, {"Help/x.htm", "x", false}}), root.string(),
                                 nullptr, &error));
    EXPECT_FALSE(fs::exists(outside / "x.htm"));
    EXPECT_FALSE(fs::exists(root / "top.txt")) << "what was written before the refusal is taken back";
    EXPECT_EQ(package::RemoveFiles(root.string(), {"Help/keep.txt"}), 0);
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

} // namespace
