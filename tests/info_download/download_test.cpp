// The resumable HTTP downloader: whole and resumed downloads with their
// header record, the answers that restart or discard a partial file, the
// up-to-date check, pacing and the worker thread's end.
#include "info/httpdownloader.h"

#include "httpd/http_server.h"
#include "test_home.h"
#include "win32/files.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/time.h>
#include <ctime>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kModified = "Tue, 15 Nov 1994 08:12:31 GMT";
constexpr time_t kModifiedTime = 784887151;   // the same instant, seconds since 1970

// The alphabet repeats every 26 bytes, so a part joined at the wrong place shows up: offset 1000
// must hold 'm', as 1000 % 26 is 12. A slip by a whole multiple of 26 would still change the
// length.
std::string Content() {
    std::string s;
    for (int i = 0; i < 30000; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

// A file that cannot be opened reads as an empty string, so this alone does not tell a missing
// file from an empty one.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One server answers /file.exe for all tests here, and the flags below choose how. They are atomic
// because the handler runs on another thread than the test, which is blocked in Download
// meanwhile.
class Downloader : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary home must exist before HomeFolder() is asked, or the folder would be made
        // elsewhere.
        home = std::make_unique<sorvik::test::TempHome>();
        folder = fs::path(win32::HomeFolder()) / "dl";
        fs::create_directories(folder);
        body = Content();
        server.Handle("/file.exe", [this](const sim::HttpRequest& req) {
            {
                std::lock_guard<std::mutex> lock(m);
                // A request without a range is recorded as "", so the length of the list counts
                // the requests and each entry tells whether it resumed.
                ranges.push_back(req.Header("Range"));
            }
            // `answering` is raised before the pause, so a test can wait until its request is
            // known to be in the server's hands.
            if (slow) {
                answering = true;
                server.WaitForStop(300ms);
            }
            // An error answer comes before the range is looked at, so it refuses whole and resumed
            // requests alike.
            if (status != 200) return sim::HttpResponse::Text(status, "no");
            sim::HttpResponse r;
            if (withModified) r.SetHeader("Last-Modified", modified);
            const std::string range = req.Header("Range");
            if (!range.empty() && honourRange) {
                // For "bytes=1000-" the text after '=' is "1000-"; stoul stops at the dash and
                // gives 1000, so the answer carries the body from offset 1000 on.
                const size_t from = std::stoul(range.substr(range.find('=') + 1));
                r.status = 206;
                r.body = body.substr(from);
            } else {
                // Reached without a range, or when the server is told to ignore one: the whole
                // body goes out with the default status, which the downloader must not append to
                // old data.
                r.body = body;
            }
            return r;
        });
        ASSERT_TRUE(server.Start());
        address = CString((server.BaseUrl() + "/file.exe").c_str());
        target = CString((folder / "file.exe").string().c_str());
        header.Init();
    }
    fs::path Part() const { return folder / "file.exe.ks!"; }
    // Builds a partial file the way the downloader leaves one: the record first, then the data.
    // The count in the record covers the data alone, so 1000 bytes here must lead to a request for
    // "bytes=1000-".
    void WritePart(const std::string& data) {
        CDownloadFileHeader h;
        h.Init();
        h.nDataSize = static_cast<int32_t>(data.size());
        std::ofstream out(Part(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out << data;
    }
    // Declared first and so destroyed last: `dl` goes before the header record it was given and
    // before the server, and the folder outlives them all.
    std::unique_ptr<sorvik::test::TempHome> home;
    fs::path folder;
    std::string body;
    sim::HttpServer server;
    std::mutex m;
    std::vector<std::string> ranges;
    std::atomic<int> status{200};
    std::atomic<bool> honourRange{true};
    std::atomic<bool> withModified{true};
    std::string modified = kModified;   // set before a download only
    std::atomic<bool> slow{false}, answering{false};
    CString address, target;
    CDownloadFileHeader header;
    CHttpDownloader dl;
};

TEST_F(Downloader, AWholeDownloadFillsItsRecordAndTakesTheServersTime) {
    ASSERT_TRUE(dl.OpenSession());
    // The interval of a block is 80000 divided by the rate in whole numbers, and 80000 / 81920 is
    // 0.
    dl.SetRate(81920);   // no pacing pause
    dl.SetHeaderRecord(&header);
    EXPECT_EQ(dl.Download(address, target, 0), 0);
    EXPECT_EQ(ReadAll(folder / "file.exe"), body);
    EXPECT_FALSE(fs::exists(Part()));
    // State 2 marks a finished file; a download that breaks off leaves 1, as the last test shows.
    EXPECT_EQ(header.nState, 2);
    EXPECT_EQ(header.nTotalSize, static_cast<int32_t>(body.size()));
    EXPECT_STREQ(CDownloadFileHeader::GetField(header.szPath, 512), target);
    struct stat st {};
    ASSERT_EQ(::stat((folder / "file.exe").c_str(), &st), 0);
    // The file takes the server's time, not the time of writing, and the up-to-date check of later
    // downloads relies on that.
    EXPECT_EQ(st.st_mtime, kModifiedTime);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0], "") << "nothing to resume";

    // Already there with the server's size and time: nothing is fetched again.
    std::ofstream(folder / "marker") << "";
    // Resetting the record makes sure that the 2 expected below is written by the second call.
    header.Init();
    EXPECT_EQ(dl.Download(address, target, 0), 0);
    EXPECT_EQ(header.nState, 2) << "the record still learns that the file is complete";
    EXPECT_EQ(ReadAll(folder / "file.exe"), body);
}

TEST_F(Downloader, APartialFileIsResumedOrStartedOverAsTheServerAnswers) {
    const struct Case {
        const char* what;
        bool honour;
    } cases[] = {{"a range answered with 206", true}, {"a range answered with 200", false}};
    for (const Case& c : cases) {
        // The target of the round before has to go, otherwise it would count as up to date and the
        // partial file would not be completed.
        fs::remove(folder / "file.exe");
        ranges.clear();
        honourRange = c.honour;
        WritePart(body.substr(0, 1000));
        header.Init();
        dl.SetHeaderRecord(&header);
        ASSERT_TRUE(dl.OpenSession());
        dl.SetRate(81920);
        EXPECT_EQ(dl.Download(address, target, 0), 0) << c.what;
        ASSERT_EQ(ranges.size(), 1u) << c.what;
        EXPECT_EQ(ranges[0], "bytes=1000-") << c.what << ": the data after the record is kept";
        // With 206 the file is the 1000 kept bytes plus 29000 new ones. With 200 the old bytes
        // must be dropped, since appending the whole body would give 31000.
        EXPECT_EQ(ReadAll(folder / "file.exe"), body) << c.what;
        EXPECT_FALSE(fs::exists(Part())) << c.what;
    }
}

TEST_F(Downloader, ARangeRefusedForAnUpToDateTargetLeavesTheEmptiedPartialFile) {
    ASSERT_TRUE(dl.OpenSession());
    dl.SetRate(81920);
    EXPECT_EQ(dl.Download(address, target, 0), 0);
    // The record is handed over only after the first download, so its state can come from the
    // second one alone.
    dl.SetHeaderRecord(&header);
    WritePart(body.substr(0, 1000));
    // From here the server ignores the range and sends the whole file again, although the target
    // already matches it.
    honourRange = false;
    ranges.clear();
    EXPECT_EQ(dl.Download(address, target, 0), 0) << "the target is already the server's file";
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0], "bytes=1000-");
    EXPECT_EQ(header.nState, 2);
    ASSERT_TRUE(fs::exists(Part()));
    // At size 0 even the record is gone, and a partial file shorter than its record is not
    // resumed.
    EXPECT_EQ(fs::file_size(Part()), 0u) << "the old data is not offered for resuming again";
    EXPECT_EQ(ReadAll(folder / "file.exe"), body);
}

TEST_F(Downloader, ErrorAnswersAndBadAddressesFail) {
    ASSERT_TRUE(dl.OpenSession());
    dl.SetHeaderRecord(&header);
    // A resumed request that the server refuses discards its partial file.
    WritePart("abc");
    status = 404;
    // The result is -2 once the server's answer or the transfer fails, and -1 when the address,
    // the target or the partial file is unusable.
    EXPECT_EQ(dl.Download(address, target, 0), -2);
    EXPECT_FALSE(fs::exists(Part()));
    status = 503;
    WritePart("abc");
    EXPECT_EQ(dl.Download(address, target, 0), -2);
    EXPECT_TRUE(fs::exists(Part())) << "a server error keeps the partial file for the next try";
    // Taken before the bad calls, so an unchanged count proves that they were turned away without
    // reaching the server.
    const size_t requests = server.RequestCount();
    EXPECT_EQ(dl.Download("ftp://127.0.0.1/file.exe", target, 0), -1);
    EXPECT_EQ(dl.Download("  ", target, 0), -1);
    EXPECT_EQ(dl.Download(address, " ", 0), -1);
    EXPECT_EQ(server.RequestCount(), requests) << "no request for a bad address or target";
    // A partial file that cannot be made is a file error.
    status = 200;
    // The downloader does not make missing folders for its target, so the partial file cannot be
    // opened there.
    const CString nowhere((folder / "missing" / "file.exe").string().c_str());
    EXPECT_EQ(dl.Download(address, nowhere, 0), -1);
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

// The server's time is the GMT instant it names, in any local zone: also a
// time that the local clock skips when it springs forward.
TEST_F(Downloader, TheServersTimeIsReadAsGmtInEveryZone) {
    const char* saved = std::getenv("TZ");
    // Copied at once, because the pointer from getenv may no longer be valid after the setenv
    // calls below.
    const std::string before = saved ? saved : "";
    // Read as Taipei local time, 08:12:31 would come out 8 hours, or 28800 seconds, too early. The
    // New York and London rows use hours that their clocks skip or repeat, where a detour through
    // local time can go wrong.
    const struct {
        const char* zone;
        const char* modified;
        time_t instant;
    } cases[] = {
        {"Asia/Taipei", kModified, kModifiedTime},
        {"America/New_York", kModified, kModifiedTime},
        {"America/New_York", "Sun, 08 Mar 2020 02:30:00 GMT", 1583634600},   // 02:30 local does not exist
        {"America/New_York", "Sun, 01 Nov 2020 01:30:00 GMT", 1604194200},   // 01:30 local comes twice
        {"Europe/London", "Sun, 29 Mar 2020 01:30:00 GMT", 1585445400},
    };
    ASSERT_TRUE(dl.OpenSession());
    dl.SetRate(81920);
    // Each round calls tzset after changing TZ, so that the C library works in the new zone before
    // the download starts.
    for (const auto& c : cases) {
        ::setenv("TZ", c.zone, 1);
        ::tzset();
        modified = c.modified;
        fs::remove(folder / "file.exe");
        EXPECT_EQ(dl.Download(address, target, 0), 0) << c.zone << " " << c.modified;
        struct stat st {};
        ASSERT_EQ(::stat((folder / "file.exe").c_str(), &st), 0);
        EXPECT_EQ(st.st_mtime, c.instant) << c.zone << " " << c.modified;
        // And the file now counts as up to date: nothing more is written.
        ranges.clear();
        // An empty file under the partial name serves as a marker. A real fetch would use that
        // name and then turn it into the target, so finding the marker afterwards means that
        // nothing was written.
        std::ofstream(folder / "file.exe.ks!") << "";
        EXPECT_EQ(dl.Download(address, target, 0), 0) << c.zone;
        EXPECT_TRUE(fs::exists(folder / "file.exe.ks!")) << c.zone << ": the file is not fetched again";
        fs::remove(folder / "file.exe.ks!");
    }
    // A TZ that was not set is removed again rather than set to "", which would be a setting of
    // its own.
    if (saved) ::setenv("TZ", before.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

// The fields of an HTTP date: an unknown month is January, a year without
// the clock after it is 2000, text without a comma or too short gives 0.
TEST(HttpDate, FieldsOfTheText) {
    const struct {
        const char* text;
        int year, month, day, hour, minute, second;   // year 0: no time
    } cases[] = {
        {"Tue, 15 Nov 1994 08:12:31 GMT", 1994, 11, 15, 8, 12, 31},
        {"Friday,  05 DEC 2025 23:59:58 GMT", 2025, 12, 5, 23, 59, 58},
        {"Tue, 15 Xyz 1994 08:12:31 GMT", 1994, 1, 15, 8, 12, 31},
        {"Tue, 15 Nov 1994", 2000, 11, 15, 0, 0, 0},
        {"15 Nov 1994 08:12:31 GMT", 0, 0, 0, 0, 0, 0},
        {"Tue, 15 Nov", 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The same text is read twice: once as the GMT instant, once with its fields taken as
        // local time. Each result is turned back with the matching function, so the test holds in
        // whatever zone it runs.
        const time_t gmt = CHttpDownloader::ParseHttpTime(c.text);
        const time_t local = CHttpDownloader::ParseHttpDate(c.text);
        if (c.year == 0) {
            EXPECT_EQ(gmt, 0) << c.text;
            EXPECT_EQ(local, 0) << c.text;
            // A result of 0 would convert to a valid day in 1970, so these rows must not reach the
            // field checks.
            continue;
        }
        struct tm parts {};
        ASSERT_NE(::gmtime_r(&gmt, &parts), nullptr) << c.text;
        EXPECT_EQ(parts.tm_year + 1900, c.year) << c.text;
        EXPECT_EQ(parts.tm_mon + 1, c.month) << c.text;
        EXPECT_EQ(parts.tm_mday, c.day) << c.text;
        // The clock is compared as one number, seconds since midnight: 08:12:31 is 28800 + 720 +
        // 31 = 29551.
        EXPECT_EQ(parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec, c.hour * 3600 + c.minute * 60 + c.second)
            << c.text;
        ASSERT_NE(::localtime_r(&local, &parts), nullptr) << c.text;
        EXPECT_EQ(parts.tm_mday, c.day) << c.text << ": the same fields as a local time";
        EXPECT_EQ(parts.tm_hour, c.hour) << c.text;
    }
}

// An answer without its time cannot be checked against the target: it fails
// and leaves the target alone.
TEST_F(Downloader, AnAnswerWithoutLastModifiedFails) {
    ASSERT_TRUE(dl.OpenSession());
    dl.SetRate(81920);
    // Recognisable old content, so the test can tell an untouched target from one that was emptied
    // or replaced.
    std::ofstream(folder / "file.exe") << "previous";
    withModified = false;
    EXPECT_EQ(dl.Download(address, target, 0), -2);
    EXPECT_EQ(ReadAll(folder / "file.exe"), "previous");
    EXPECT_FALSE(fs::exists(Part()));
}

// A partial file too short to hold its record is not resumed: the download
// starts over with the record at its start, and the target comes out whole.
TEST_F(Downloader, APartialFileShorterThanItsRecordStartsOver) {
    { std::ofstream(Part(), std::ios::binary) << "stale bytes"; }
    // The eleven bytes just written cannot hold a record, whose path field alone is 512 long, so
    // there is no count to resume from.
    dl.SetHeaderRecord(&header);
    ASSERT_TRUE(dl.OpenSession());
    dl.SetRate(81920);
    EXPECT_EQ(dl.Download(address, target, 0), 0);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0], "") << "no range for a partial file without its record";
    EXPECT_EQ(ReadAll(folder / "file.exe"), body);
    EXPECT_EQ(header.nState, 2);
}

TEST_F(Downloader, AReplacedFileKeepsOneBackupStampedWithItsTime) {
    const fs::path backups = folder / "backup";
    ASSERT_TRUE(dl.SetFolder(CString(backups.string().c_str())));
    EXPECT_TRUE(fs::is_directory(backups)) << "the folder is made";
    // An empty name is refused and the folder set before stays in use, as the backup found below
    // shows.
    EXPECT_FALSE(dl.SetFolder(""));
    // Backups are named after the file with fourteen digits of time before the extension. This one
    // belongs to file.exe and must go; other.exe has another name and must stay.
    std::ofstream(backups / "file20200101000000.exe") << "older";
    std::ofstream(backups / "other.exe") << "kept";
    std::ofstream(folder / "file.exe") << "previous";
    struct tm parts {};
    // struct tm counts years from 1900 and months from 0, and -1 for tm_isdst lets mktime work out
    // summer time itself.
    parts.tm_year = 2024 - 1900;
    parts.tm_mon = 0;
    parts.tm_mday = 2;
    parts.tm_hour = 3;
    parts.tm_min = 4;
    parts.tm_sec = 5;
    parts.tm_isdst = -1;
    struct timeval times[2] = {};
    // mktime reads the fields as local time, so the stamp expected in the backup's name,
    // 20240102030405, is the file's local time.
    times[0].tv_sec = times[1].tv_sec = std::mktime(&parts);
    ASSERT_EQ(::utimes((folder / "file.exe").c_str(), times), 0);
    // A read-only file is made writable before it is kept and replaced.
    fs::permissions(folder / "file.exe", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    ASSERT_TRUE(dl.OpenSession());
    dl.SetRate(81920);
    EXPECT_EQ(dl.Download(address, target, 0), 0);
    EXPECT_EQ(ReadAll(folder / "file.exe"), body);
    EXPECT_EQ(ReadAll(backups / "file20240102030405.exe"), "previous");
    // The original was made read-only above, so the write bit on the backup shows that it was
    // restored before the file was moved aside.
    EXPECT_NE(fs::status(backups / "file20240102030405.exe").permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_FALSE(fs::exists(backups / "file20200101000000.exe")) << "older backups of the file go";
    EXPECT_EQ(ReadAll(backups / "other.exe"), "kept");
}

TEST_F(Downloader, ASessionGetKeepsTheAnswerAndItsHeaders) {
    server.Handle("/echo", [](const sim::HttpRequest& req) {
        sim::HttpResponse r = sim::HttpResponse::Text(200, "agent=" + req.Header("X-Agent"));
        r.SetHeader("X-Answer", "yes");
        return r;
    });
    CInetSession session;
    // Get returns the HTTP status, or 0 when no request could be made: here for want of an open
    // session, further down for an address that is not HTTP.
    EXPECT_EQ(session.Get(CString((server.BaseUrl() + "/echo").c_str())), 0) << "no session yet";
    ASSERT_TRUE(session.Open());
    session.SetRequestHeader("X-Agent", "one");
    session.SetRequestHeader("X-Agent", "two");
    EXPECT_EQ(session.Get(CString((server.BaseUrl() + "/echo").c_str())), 200);
    EXPECT_EQ(std::string(session.GetBody(), session.GetBodyLength()), "agent=two") << "a header is replaced by name";
    // Names of response headers are matched without regard to case, and an absent one gives an
    // empty string.
    EXPECT_EQ(session.GetResponseHeader("x-answer"), "yes");
    EXPECT_EQ(session.GetResponseHeader("X-None"), "");
    session.RemoveRequestHeader("X-Agent");
    EXPECT_EQ(session.Get(CString((server.BaseUrl() + "/echo").c_str())), 200);
    EXPECT_EQ(std::string(session.GetBody(), session.GetBodyLength()), "agent=twoagent=")
        << "answers add up until the response is reset";
    // Resetting clears the body, the status and the answer's headers but leaves the session open,
    // so the next Get works without another Open.
    session.ResetResponse();
    EXPECT_EQ(session.GetBodyLength(), 0u);
    EXPECT_EQ(session.GetStatus(), 0);
    EXPECT_EQ(session.GetResponseHeader("X-Answer"), "");
    EXPECT_EQ(session.Get("ftp://127.0.0.1/file.exe"), 0);

    // Headers beyond the first 1024 bytes are left out; those within stay.
    server.Handle("/big", [](const sim::HttpRequest&) {
        sim::HttpResponse r = sim::HttpResponse::Text(200, "big");
        r.SetHeader("X-First", "kept");
        // This value alone is longer than the 1024 bytes that are kept, so the header falls away
        // while the status, the earlier header and the body still arrive.
        r.SetHeader("X-Big", std::string(1500, 'b'));
        return r;
    });
    session.ResetResponse();
    EXPECT_EQ(session.Get(CString((server.BaseUrl() + "/big").c_str())), 200);
    EXPECT_EQ(session.GetResponseHeader("X-First"), "kept");
    EXPECT_EQ(session.GetResponseHeader("X-Big"), "");
    EXPECT_EQ(std::string(session.GetBody(), session.GetBodyLength()), "big");
}

TEST_F(Downloader, TheRateSetsTheIntervalOfABlock) {
    // The interval is 80000 / rate with the fraction dropped: 10240 gives 7, 5120 gives 15, 80001
    // gives 0. A rate of 0 is refused with -1 and leaves the 15 of the row before, so the order of
    // the rows matters.
    const struct { int rate; int result; int interval; } cases[] = {
        {10240, 7, 7}, {5120, 15, 15}, {0, -1, 15}, {80001, 0, 0}, {1, 80000, 80000}, {3000000, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(dl.SetRate(c.rate), c.result) << c.rate;
        EXPECT_EQ(dl.GetInterval(), c.interval) << c.rate;
    }
}

TEST_F(Downloader, TheWorkerTellsItsWindowTheEndAndNothingAfterAStop) {
    win32ui::EnsureTestApplication();
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "dl", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    CAsyncHttpDownloader async;
    // A refused task leaves nothing to run, so Start must fail until a proper one is set.
    EXPECT_FALSE(async.SetTask("", target, 0));
    EXPECT_FALSE(async.Start()) << "no task";
    ASSERT_TRUE(async.SetTask(address, target, 0));
    async.SetNotifyWindow(wnd.GetSafeHwnd());
    async.SetRate(81920);
    ASSERT_TRUE(async.OpenSession());
    ASSERT_TRUE(async.Start());
    // Polls for up to 500 times 10 ms. The worker's messages wait in the window's queue meanwhile
    // and are read only after it has ended.
    for (int i = 0; i < 500 && async.IsRunning(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(async.IsRunning());
    std::vector<WPARAM> kinds;
    MSG msg;
    // The filter takes just this message for this window, and PM_REMOVE empties the queue so that
    // the second half starts without leftovers.
    while (::PeekMessage(&msg, wnd.GetSafeHwnd(), WM_DOWNLOAD_PROGRESS, WM_DOWNLOAD_PROGRESS, PM_REMOVE))
        kinds.push_back(msg.wParam);
    // The run has to open with kinds 1 and 2 and close with 5; how many messages come between them
    // is left open.
    ASSERT_GE(kinds.size(), 4u);
    EXPECT_EQ(kinds[0], 1u);
    EXPECT_EQ(kinds[1], 2u);
    EXPECT_EQ(kinds.back(), 5u) << "the end of a good download";
    EXPECT_EQ(ReadAll(folder / "file.exe"), body);

    // A download stopped while the server is still answering says nothing
    // more and leaves no file.
    fs::remove(folder / "file.exe");
    slow = true;
    // Started again without a new SetTask: the task and the window of the first run are still in
    // place.
    ASSERT_TRUE(async.Start());
    // Waits until the handler has the request, so that Stop interrupts a download under way and
    // not one that has yet to begin.
    for (int i = 0; i < 500 && !answering; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(answering.load());
    async.Stop();
    // Checked right after Stop without any polling, so Stop itself has to see the worker off.
    EXPECT_FALSE(async.IsRunning());
    bool ended = false;
    // Early kinds may already be queued from before the stop, so only the two that mark an end, 4
    // and 5, count against it.
    while (::PeekMessage(&msg, wnd.GetSafeHwnd(), WM_DOWNLOAD_PROGRESS, WM_DOWNLOAD_PROGRESS, PM_REMOVE))
        ended = ended || msg.wParam == 4 || msg.wParam == 5;
    EXPECT_FALSE(ended);
    EXPECT_FALSE(fs::exists(folder / "file.exe"));
    wnd.DestroyWindow();
}

} // namespace

namespace {

// A server on the loopback address that answers one request with the
// whole answer's Content-Length but only `sent` bytes of its body, then
// closes the connection.
class CutShortServer {
public:
    // The port is left at 0 so that the system picks a free one, which getsockname then reads
    // back. Listening starts before the thread does, so a client can connect at once. If a step
    // fails the port stays 0 and no thread runs, which the test checks.
    CutShortServer(size_t total, size_t sent) : m_total(total), m_sent(sent) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_fd, 1) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    // The shutdown wakes a thread still blocked in accept. The descriptor is closed only after the
    // join, so its number cannot be reused while Serve is still working with it.
    ~CutShortServer() {
        if (m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable()) m_thread.join();
        if (m_fd >= 0) ::close(m_fd);
    }
    int Port() const { return m_port; }
    std::string Request() const { return m_request; }

private:
    void Serve() {
        const int c = ::accept(m_fd, nullptr, nullptr);
        if (c < 0) return;
        char buf[4096];
        // A request may arrive in several pieces, so reading goes on until the blank line that
        // ends its headers, or until the client stops sending.
        while (m_request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            m_request.append(buf, static_cast<size_t>(n));
        }
        std::string answer = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(m_total) +
                             "\r\nLast-Modified: " + kModified + "\r\nConnection: close\r\n\r\n";
        // The header promises `m_total` bytes but only `m_sent` follow. MSG_NOSIGNAL keeps a
        // client that has already gone from ending the test program with SIGPIPE.
        answer += Content().substr(0, m_sent);
        ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
        ::shutdown(c, SHUT_WR);
        ::close(c);
    }
    size_t m_total, m_sent;
    int m_fd = -1;
    int m_port = 0;
    std::string m_request;
    std::thread m_thread;
};

} // namespace

// An answer that ends before its Content-Length is a network failure: the
// target is not made, and the partial file keeps what came, counted in its
// record, for the next download to resume.
TEST_F(Downloader, AnAnswerThatEndsEarlyKeepsWhatCameForTheNextTry) {
    const size_t total = body.size(), sent = 12000;
    {
        // The block ends this server and joins its thread before the results are checked; the
        // second download below goes to the fixture's server instead.
        CutShortServer cut(total, sent);
        ASSERT_GT(cut.Port(), 0);
        ASSERT_TRUE(dl.OpenSession());
        dl.SetRate(81920);
        dl.SetHeaderRecord(&header);
        const CString at(("http://127.0.0.1:" + std::to_string(cut.Port()) + "/file.exe").c_str());
        EXPECT_EQ(dl.Download(at, target, 0), -2);
    }
    EXPECT_FALSE(fs::exists(folder / "file.exe"));
    ASSERT_TRUE(fs::exists(Part()));
    // The partial file holds its record and the 12000 bytes that came, so nothing received is
    // thrown away.
    EXPECT_EQ(fs::file_size(Part()), CDownloadFileHeader::kSize + sent);
    EXPECT_EQ(header.nDataSize, static_cast<int32_t>(sent));
    EXPECT_EQ(header.nState, 1);
    int32_t counted = 0;
    {
        std::ifstream in(Part(), std::ios::binary);
        // The count is the first field of the record, so the first four bytes of the file are
        // enough to read it.
        in.read(reinterpret_cast<char*>(&counted), sizeof counted);
    }
    EXPECT_EQ(counted, static_cast<int32_t>(sent)) << "the record in the file holds the count";

    // the next download asks for the rest and completes the file
    EXPECT_EQ(dl.Download(address, target, 0), 0);
    ASSERT_FALSE(ranges.empty());
    // The fixture's server saw only the second download. It was asked for "bytes=12000-", and its
    // 18000 bytes bring the file to the full 30000.
    EXPECT_EQ(ranges.back(), "bytes=" + std::to_string(sent) + "-");
    EXPECT_EQ(ReadAll(folder / "file.exe"), body);
    EXPECT_EQ(header.nState, 2);
}
