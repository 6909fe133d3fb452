/*
 * Runs the Win32-style file layer against a temporary folder: wildcards, searches, folder and file
 * calls, shell copies, handles with sharing, CFile classes and change notifications. Paths are
 * often given with backslashes and in another case than on disk, since the layer has to map both
 * to the real names. Touch and Slurp go around most of that layer to prepare and inspect files, so
 * a test compares its results with what is really on disk. Failures are checked by their
 * GetLastError code as well as the return value, because callers tell cases apart by it.
 */
#include "win32/cfile.h"
#include "win32/fileapi.h"
#include "win32/files.h"
#include "win32/sync.h"
#include "win32/winbase.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The default text is one byte long, which the GetLength check of the search test relies on. The
// stream is a temporary, so the file is closed when the function returns.
void Touch(const fs::path& p, const std::string& text = "x") {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string Slurp(const fs::path& p) {
    std::string s;
    win32::ReadWholeFile(p.string(), s);
    return s;
}

// FindFirstFile already delivers the first match, hence the do-while. The last error is read
// before FindClose so that closing cannot disturb it.
std::vector<std::string> Find(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATA fd;
    HANDLE h = FindFirstFile(pattern.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        names.push_back(fd.cFileName);
    } while (FindNextFile(h, &fd));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    FindClose(h);
    return names;
}

using Names = std::vector<std::string>;

// SHFileOperation on one source (and one target) path.
int Shell(UINT func, const std::string& from, const std::string& to = std::string()) {
    // SHFileOperation reads a list of names that ends with an empty one. The zero added here and
    // the one from c_str() make up that double ending. Both lists are named variables because op
    // keeps pointers into them.
    const std::string fromList = from + std::string(1, '\0');
    const std::string toList = to + std::string(1, '\0');
    SHFILEOPSTRUCT op{};
    op.wFunc = func;
    op.pFrom = fromList.c_str();
    // A delete has no target and passes null.
    op.pTo = to.empty() ? nullptr : toList.c_str();
    op.fFlags = FOF_NOCONFIRMMKDIR | FOF_NOCONFIRMATION | FOF_SILENT;
    return SHFileOperation(&op);
}

} // namespace

TEST(WinBase, WildcardsMatchWithoutCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // "*.*" also matches a name without a dot, and "log.*" matches plain "LOG". "?" stands for
    // exactly one character, so it matches neither the two digits in Hist12 nor an empty name.
    const Case cases[] = {
        {"*.xml", "Page.XML", true}, {"*.xml", "page.xmlx", false}, {"*.*", "noext", true},
        {"*", "a.b.c", true},        {"Hist?.dat", "hist1.DAT", true}, {"Hist?.dat", "Hist12.dat", false},
        {"a*b*c", "aXXbYYc", true},  {"a*b*c", "aXXbYY", false},      {"log.*", "LOG", true},
        {"*.TMP", "0.tmp", true},    {"?", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win32::MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

TEST(WinBase, FindFirstFileListsMatchesInOrder) {
    sorvik::test::TempHome home;
    Touch(home.path() / "Config" / "2.TMP");
    Touch(home.path() / "Config" / "0.tmp");
    Touch(home.path() / "Config" / "a.qap");
    Touch(home.path() / "Config" / "Sub" / "inner.tmp");
    const std::string dir = home.str() + "\\config";
    EXPECT_EQ(Find(dir + "\\*.tmp"), (Names{"0.tmp", "2.TMP"}));
    // The order ignores case: by plain bytes "Sub" would come before "a.qap". Neither "." nor ".."
    // is listed, and inner.tmp is missing because a search does not enter subfolders.
    EXPECT_EQ(Find(dir + "\\*.*"), (Names{"0.tmp", "2.TMP", "a.qap", "Sub"}));
    // A pattern without wildcards finds the entry too, and reports the spelling on disk, not the
    // one asked for.
    EXPECT_EQ(Find(dir + "\\SUB"), (Names{"Sub"}));
    EXPECT_TRUE(Find(dir + "\\*.none").empty());
    WIN32_FIND_DATA fd;
    EXPECT_EQ(FindFirstFile((dir + "\\*.none").c_str(), &fd), INVALID_HANDLE_VALUE);
    // An existing folder without a match gives ERROR_FILE_NOT_FOUND; a folder that is itself
    // missing gives ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFile((home.str() + "\\missing\\*.*").c_str(), &fd), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    HANDLE h = FindFirstFile((dir + "\\sub").c_str(), &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    FindClose(h);

    CFileFind finder;
    std::vector<std::string> paths;
    BOOL more = finder.FindFile((dir + "\\*.TMP").c_str());
    while (more) {
        // FindNextFile moves onto the entry to be read and returns whether another one follows, so
        // the last entry is still handled after more has turned false.
        more = finder.FindNextFile();
        paths.push_back(finder.GetFilePath().GetString());
        EXPECT_FALSE(finder.IsDirectory());
        EXPECT_EQ(finder.GetLength(), 1u);
    }
    // The folder part keeps the caller's spelling "config", while the file names come from the
    // disk.
    EXPECT_EQ(paths, (Names{dir + "\\0.tmp", dir + "\\2.TMP"}));
}

TEST(WinBase, FoldersAndFiles) {
    sorvik::test::TempHome home;
    const std::string h = home.str();
    EXPECT_TRUE(CreateDirectory((h + "\\User").c_str(), nullptr));
    // Another case still means the same folder, so no second one may appear beside it.
    EXPECT_FALSE(CreateDirectory((h + "\\USER").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // CreateDirectory makes one level and needs the parent to exist; SHCreateDirectoryEx below
    // makes the missing levels as well.
    EXPECT_FALSE(CreateDirectory((h + "\\a\\b").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(SHCreateDirectoryEx(nullptr, (h + "\\a\\b\\c").c_str(), nullptr), ERROR_SUCCESS);
    EXPECT_EQ(SHCreateDirectoryEx(nullptr, (h + "\\a\\b\\c").c_str(), nullptr), ERROR_ALREADY_EXISTS);
    // Only the part up to the last backslash is made. y stays empty, which its removal further
    // down depends on.
    EXPECT_TRUE(MakeSureDirectoryPathExists((h + "\\x\\y\\file.txt").c_str()));
    EXPECT_TRUE(PathIsDirectory((h + "\\X\\Y").c_str()));

    Touch(home.path() / "User" / "Def.xml", "<Page/>");
    EXPECT_TRUE(PathFileExists((h + "\\user\\def.XML").c_str()));
    DWORD attr = GetFileAttributes((h + "\\user\\def.xml").c_str());
    EXPECT_NE(attr, INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(attr & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes((h + "\\nope").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    // TRUE forbids replacing an existing target. The next call meets the new file under another
    // case and fails.
    EXPECT_TRUE(CopyFile((h + "\\User\\Def.xml").c_str(), (h + "\\User\\Copy.xml").c_str(), TRUE));
    EXPECT_FALSE(CopyFile((h + "\\User\\Def.xml").c_str(), (h + "\\User\\copy.XML").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(Slurp(home.path() / "User" / "Copy.xml"), "<Page/>");
    // MoveFile refuses an existing target, and the same move succeeds once
    // MOVEFILE_REPLACE_EXISTING is given.
    EXPECT_FALSE(MoveFile((h + "\\User\\Copy.xml").c_str(), (h + "\\User\\Def.xml").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(MoveFileEx((h + "\\User\\Copy.xml").c_str(), (h + "\\User\\Def.xml").c_str(),
                           MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(PathFileExists((h + "\\User\\Copy.xml").c_str()));
    // Deleting by a move to nowhere takes a file, or a folder only when empty.
    EXPECT_FALSE(MoveFileEx((h + "\\User").c_str(), nullptr, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_TRUE(PathFileExists((h + "\\User\\Def.xml").c_str()));
    EXPECT_TRUE(MoveFileEx((h + "\\x\\y").c_str(), nullptr, 0));
    EXPECT_FALSE(PathIsDirectory((h + "\\x\\y").c_str()));
    // DeleteFile takes files only, so the folder stays.
    EXPECT_FALSE(DeleteFile((h + "\\User").c_str()));
    EXPECT_TRUE(DeleteFile((h + "\\User\\def.xml").c_str()));
    EXPECT_FALSE(DeleteFile((h + "\\User\\def.xml").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // Works because the folder is empty by now: Copy.xml was moved over Def.xml, and Def.xml was
    // deleted.
    EXPECT_TRUE(RemoveDirectory((h + "\\user").c_str()));

    char buf[MAX_PATH];
    ASSERT_GT(GetModuleFileName(nullptr, buf, MAX_PATH), 0u);
    std::string module = buf;
    // Programs split this path at backslashes, so no forward slash may remain in it.
    EXPECT_EQ(module.find('/'), std::string::npos);
    EXPECT_NE(module.find("test_win32"), std::string::npos);
    char tiny[4];
    // When the path does not fit, the result is the buffer size itself, and the last error tells
    // this from a path of that length.
    EXPECT_EQ(GetModuleFileName(nullptr, tiny, sizeof tiny), 4u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    ASSERT_GT(GetTempPath(MAX_PATH, buf), 0u);
    EXPECT_EQ(std::string(buf).back(), '\\');

    // The first two calls return pointers into buf, and the next two change buf in place, so the
    // order of these lines matters.
    std::strcpy(buf, "C:\\Prog\\qv.exe");
    EXPECT_STREQ(PathFindFileName(buf), "qv.exe");
    EXPECT_STREQ(PathFindExtension(buf), ".exe");
    PathRemoveFileSpec(buf);
    EXPECT_STREQ(buf, "C:\\Prog");
    // The leading backslash must not lead to a doubled separator.
    PathAppend(buf, "\\User");
    EXPECT_STREQ(buf, "C:\\Prog\\User");
}

TEST(WinBase, ShellCopiesTreesAndDeletes) {
    sorvik::test::TempHome home;
    Touch(home.path() / "src" / "a.txt", "A");
    Touch(home.path() / "src" / "deep" / "b.txt", "B");
    fs::create_directories(home.path() / "dst");
    // The wildcard copies what is in src, not src itself: the file arrives as dst/a.txt and not as
    // dst/src/a.txt. Subfolders come along with their contents.
    EXPECT_EQ(Shell(FO_COPY, home.str() + "\\src\\*.*", home.str() + "\\dst"), 0);
    EXPECT_EQ(Slurp(home.path() / "dst" / "a.txt"), "A");
    EXPECT_EQ(Slurp(home.path() / "dst" / "deep" / "b.txt"), "B");
    EXPECT_EQ(Shell(FO_DELETE, home.str() + "\\src"), 0);
    EXPECT_FALSE(fs::exists(home.path() / "src"));
}

TEST(WinBase, TreesWithALinkBackToAParentAreCopiedAndWatchedOnce) {
    sorvik::test::TempHome home;
    Touch(home.path() / "src" / "a.txt", "A");
    Touch(home.path() / "src" / "deep" / "b.txt", "B");
    // The link leads from src/deep/up back to src, so a walk that followed it blindly would never
    // end.
    fs::create_directory_symlink(home.path() / "src", home.path() / "src" / "deep" / "up");
    // dst does not exist yet, so it becomes the copy of src; the link is left out of it.
    EXPECT_EQ(Shell(FO_COPY, home.str() + "\\src", home.str() + "\\dst"), 0);
    EXPECT_EQ(Slurp(home.path() / "dst" / "deep" / "b.txt"), "B");
    EXPECT_FALSE(fs::exists(home.path() / "dst" / "deep" / "up"));

    // A folder copied or moved into itself is refused before anything is made.
    EXPECT_EQ(Shell(FO_COPY, home.str() + "\\src", home.str() + "\\src\\deep"), 0x76);
    EXPECT_FALSE(fs::exists(home.path() / "src" / "deep" / "src"));
    EXPECT_EQ(Shell(FO_MOVE, home.str() + "\\src", home.str() + "\\src\\deep"), 0x76);
    // A refused move must leave the source in place.
    EXPECT_TRUE(fs::exists(home.path() / "src" / "a.txt"));

    // TRUE watches the subfolders too, so setting up the watch also has to cope with the link. The
    // new file is made one level down to prove that the subtree is covered.
    HANDLE change = FindFirstChangeNotification((home.str() + "\\src").c_str(), TRUE, FILE_NOTIFY_CHANGE_FILE_NAME);
    ASSERT_NE(change, INVALID_HANDLE_VALUE);
    Touch(home.path() / "src" / "deep" / "c.txt");
    EXPECT_EQ(WaitForSingleObject(change, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(FindCloseChangeNotification(change));
}

TEST(WinBase, FileHandlesShareAndAppend) {
    sorvik::test::TempHome home;
    const std::string path = home.str() + "\\log.txt";
    // The writer lets others read but not write while it is open.
    HANDLE a = CreateFile(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                          FILE_FLAG_WRITE_THROUGH, nullptr);
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(a, "hello\n", 6, &n, nullptr));
    EXPECT_EQ(n, 6u);
    // An exclusive open conflicts with the open handle; a shared one does not.
    EXPECT_EQ(CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // The new handle must itself allow writing, because the first one is still open for it.
    HANDLE b = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                          nullptr);
    ASSERT_NE(b, INVALID_HANDLE_VALUE);
    char buf[16] = {};
    EXPECT_TRUE(ReadFile(b, buf, sizeof buf, &n, nullptr));
    // The text is readable although the writer has not been closed.
    EXPECT_EQ(std::string(buf, n), "hello\n");
    EXPECT_EQ(GetFileSize(b, nullptr), 6u);
    CloseHandle(b);
    CloseHandle(a);
    HANDLE c = CreateFile(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    // OPEN_ALWAYS succeeds either way; the last error says that the file was there already.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // With append access the write goes behind the first line although no seek was made.
    EXPECT_TRUE(WriteFile(c, "more\n", 5, &n, nullptr));
    CloseHandle(c);
    EXPECT_EQ(Slurp(path), "hello\nmore\n");
    EXPECT_EQ(CreateFile((home.str() + "\\none").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(WinBase, MemoryFilesReadWriteAndSeek) {
    CMemFile m;
    EXPECT_TRUE(m.Write("abcdef", 6));
    // A null pointer is accepted when there is nothing to copy, and refused for a single byte.
    EXPECT_TRUE(m.Write(nullptr, 0));
    EXPECT_FALSE(m.Write(nullptr, 1));
    EXPECT_EQ(m.Seek(2, CFile::begin), 2u);
    EXPECT_TRUE(m.Write("XY", 2));
    // Writing at offset 2 replaces "cd" in place, so the length stays 6.
    EXPECT_EQ(m.GetLength(), 6u);
    // The position is 4 after the write; ten back would be -6, which is refused with -1.
    EXPECT_EQ(m.Seek(-10, CFile::current), static_cast<ULONGLONG>(-1));
    m.SeekToBegin();
    // Zeroed and larger than the 6 bytes read, so the text is terminated for the comparison.
    char buf[8] = {};
    EXPECT_EQ(m.Read(buf, sizeof buf), 6u);
    EXPECT_STREQ(buf, "abXYef");
    EXPECT_EQ(m.Read(buf, sizeof buf), 0u);
    EXPECT_TRUE(m.SetLength(3));
    // Detach hands the memory to the caller, who frees it with delete[], and leaves the file
    // object empty.
    BYTE* bytes = m.Detach();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 3), "abX");
    delete[] bytes;
    EXPECT_EQ(m.GetLength(), 0u);
}

TEST(WinBase, StdioFileLinesInTheEditionsCodePage) {
    sorvik::test::TempHome home;
    const std::string path = home.str() + "\\lines.txt";
    {
        // The inner scope closes the file, so that everything is on disk before the bytes are
        // compared.
        CStdioFile f;
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        EXPECT_TRUE(f.WriteString("台積電 2330\n"));
        EXPECT_TRUE(f.WriteString("second\n"));
        EXPECT_TRUE(f.WriteString("no end"));
    }
    // On disk the text is Big5 with two bytes for each of these characters, and every "\n" has
    // become "\r\n".
    EXPECT_EQ(Slurp(path), "\xA5\x78\xBF\x6E\xB9\x71 2330\r\nsecond\r\nno end");
    CStdioFile f(path.c_str(), CFile::modeRead);
    ASSERT_TRUE(f.IsOpen());
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, "台積電 2330");
    // Six bytes hold five characters and the closing zero, so "second\n" arrives as "secon" and
    // "d\n".
    char small[6];
    // fgets-style reads hand out a long line in parts at character boundaries.
    EXPECT_STREQ(f.ReadString(small, sizeof small), "secon");
    EXPECT_STREQ(f.ReadString(small, sizeof small), "d\n");
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, "no end");
    EXPECT_FALSE(f.ReadString(line));
    // Counts bytes on disk, not converted text: 13 + 8 + 6 = 27, line ends included.
    EXPECT_EQ(f.GetLength(), 27u);
    f.SeekToBegin();
    char raw[2];
    EXPECT_EQ(f.Read(nullptr, 0), 0u);
    EXPECT_EQ(f.Read(raw, 2), 2u);
    // Read returns raw bytes without conversion, here the first half of the first character's Big5
    // pair.
    EXPECT_EQ(raw[0], '\xA5');
    EXPECT_EQ(f.GetFileName(), "lines.txt");
    EXPECT_EQ(f.GetFileTitle(), "lines");

    CFile missing;
    CFileException e;
    EXPECT_FALSE(missing.Open((home.str() + "\\nope\\x.bin").c_str(), CFile::modeRead, &e));
    // The folder is missing, not just the file, so the cause is badPath.
    EXPECT_EQ(e.m_cause, CFileException::badPath);
}

namespace {

// True when `s` is whole UTF-8 characters (no piece of one at either end).
bool WholeUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte give the length: 0xE5 >> 4 is 14, so three bytes follow
        // from it. A continuation byte such as 0x8F fits no pattern and gives 0, which exposes a
        // piece that starts in the middle of a character.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size())
            return false;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += len;
    }
    return true;
}

} // namespace

TEST(WinBase, StdioFilePiecesEndAtCharacterBoundariesForEveryBufferSize) {
    sorvik::test::TempHome home;
    const std::string path = home.str() + "/pieces.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << "\xA5\x78\xBF\x6E\xB9\x71 2330\r\nx\r\n";   // 台積電 2330 in Big5
    }
    const std::string whole = "台積電 2330\nx\n";
    // Size 1 has room for the closing zero alone, and sizes 2 and 3 cannot hold a Chinese
    // character, which takes three bytes in UTF-8. Size 4 is the first that can.
    for (UINT size = 1; size <= 16; ++size) {
        CStdioFile f(path.c_str(), CFile::modeRead);
        ASSERT_TRUE(f.IsOpen());
        std::string got;
        std::vector<char> buf(size);
        // The limit ends the loop if a read keeps returning without progress; the comparison with
        // whole then fails.
        for (int guard = 0; guard < 100; ++guard) {
            // Null can mean the end of the file or a buffer too small for the next character. Only
            // the last error tells them apart, so it must start at 0.
            SetLastError(0);
            char* r = f.ReadString(buf.data(), size);
            if (!r) {
                if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
                    break;
                char big[64];
                ASSERT_NE(f.ReadString(big, sizeof big), nullptr) << size;   // the text was kept
                got += big;
                continue;
            }
            std::string piece(r);
            EXPECT_LE(piece.size(), size - 1u);
            EXPECT_TRUE(WholeUtf8(piece)) << "size " << size << ": " << piece;
            got += piece;
        }
        // The joined pieces must equal the text, so nothing was lost or repeated at any cut or
        // after a refused read.
        EXPECT_EQ(got, whole) << "size " << size;
    }
}

TEST(WinBase, StdioFileRefusesTextTheCodePageLacks) {
    sorvik::test::TempHome home;
    const std::string path = home.str() + "/lacks.txt";
    CStdioFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    EXPECT_TRUE(f.WriteString("ok\n"));
    // The line is refused as a whole. The final comparison shows that neither "snow" nor "man" was
    // written and that the file still takes text afterwards.
    EXPECT_FALSE(f.WriteString("snow \xE2\x98\x83 man\n"));   // U+2603 is not in Big5
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    EXPECT_TRUE(f.WriteString("end"));
    // Closed first, so that the text is on disk when Slurp reads it.
    f.Close();
    EXPECT_EQ(Slurp(path), "ok\r\nend");
}

TEST(WinBase, ChangeNotificationSignalsOnNewFiles) {
    sorvik::test::TempHome home;
    fs::create_directories(home.path() / "Log");
    HANDLE change = FindFirstChangeNotification((home.str() + "\\LOG").c_str(), FALSE,
                                                FILE_NOTIFY_CHANGE_FILE_NAME);
    ASSERT_NE(change, INVALID_HANDLE_VALUE);
    // Nothing has changed yet, so the handle must not start out signalled.
    EXPECT_EQ(WaitForSingleObject(change, 20), static_cast<DWORD>(WAIT_TIMEOUT));
    Touch(home.path() / "Log" / "new.log");
    EXPECT_EQ(WaitForSingleObject(change, 5000), WAIT_OBJECT_0);
    // Arms the handle for the next change. The wait after it must time out, so the one new file
    // may not be reported twice.
    EXPECT_TRUE(FindNextChangeNotification(change));
    EXPECT_EQ(WaitForSingleObject(change, 20), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(FindCloseChangeNotification(change));
}
