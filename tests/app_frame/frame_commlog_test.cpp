// What the main frame writes to the communication logs: the quote
// connection's states the status bar shows (0x46E, event 18) go to the
// real-time log with the indicator's text; the message service's channel
// status (0x478, wParam 7) goes to the activity-report log with the
// indicator's text, or with its own text while the service connects again
// (status 205).
#include "frame_fixture.h"

#include "app/mainframe/mainstatusbar.h"
#include "app/managers/commlog.h"
#include "qvs/qvsapi.h"

#include <cstring>
#include <string>
#include <vector>

namespace frametest {
namespace {

std::string Text(UINT id) {
    std::string out;
    sorvik::res::FindString(id, out);
    return out;
}

// Today's entries of one kind, oldest first.
std::vector<std::string> Logged(uint32_t kind) {
    std::vector<CommLogEntry*> entries;
    ExchangeCommLog(TRUE, kind, entries);
    std::vector<std::string> texts;
    for (CommLogEntry* e : entries) {
        texts.emplace_back(e->description.GetString());
        delete e;
    }
    return texts;
}

void SendConnectionEvent(HWND frame, const char* text) {
    char block[512] = {};
    const int32_t kind = 18;
    std::memcpy(block, &kind, sizeof kind);
    std::strncpy(block + 76, text, sizeof block - 77);
    ::SendMessage(frame, WM_QVS_NOTIFY, QVS_NOTIFY_EVENT, reinterpret_cast<LPARAM>(block));
}

TEST_F(FrameTest, TheQuoteConnectionStatesGoToTheRealtimeLog) {
    ASSERT_TRUE(EnsureCommLogFolder());   // the frame manager's start-up makes it
    struct Case {
        const char* event;     // "state [service-id]"
        const char* expected;  // the entry written, nullptr for none
    };
    const std::string offline = Text(43779), connecting = Text(43780), connected = Text(43778);
    const Case cases[] = {
        {"5", offline.c_str()},
        {"4", connecting.c_str()},
        {"99", offline.c_str()},        // an unknown state shows as offline
        {"1", nullptr},                 // the trade indicator's states are not logged here
        {"5 othersvc", nullptr},        // another service than the active one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        const std::vector<std::string> before = Logged(COMMLOG_REALTIME);
        SendConnectionEvent(hFrame, c.event);
        const std::vector<std::string> after = Logged(COMMLOG_REALTIME);
        if (!c.expected) {
            EXPECT_EQ(after.size(), before.size());
            continue;
        }
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(after.back(), c.expected);
    }
    // Quotes flowing: the indicator's text names the connection.
    SendConnectionEvent(hFrame, "3");
    const std::vector<std::string> logged = Logged(COMMLOG_REALTIME);
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find(connected), std::string::npos) << logged.back();
}

TEST_F(FrameTest, TheMessageServiceStatusGoesToTheActivityReportLog) {
    CMainStatusBar* bar = frame->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(EnsureCommLogFolder());
    const std::vector<std::string> realtime = Logged(COMMLOG_REALTIME);
    const size_t start = Logged(COMMLOG_ACTREPORT).size();

    // Without the message-service indicator there is no text to log.
    ::SendMessage(hFrame, 0x478, 7, 0);
    EXPECT_EQ(Logged(COMMLOG_ACTREPORT).size(), start);

    bar->AddMessageServicePane();
    struct Case {
        WPARAM event;
        LPARAM status;
        std::string expected;   // empty: nothing written
    };
    const std::string summary = Text(37173) + ": " + Text(37377);   // no channel listed
    const Case cases[] = {
        {7, 0, summary},
        {7, 205, Text(38986)},   // connecting again: the service's own text
        {3, 205, ""},            // rows of a message list are not a status
        {0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.event) + "/" + std::to_string(c.status));
        const size_t before = Logged(COMMLOG_ACTREPORT).size();
        EXPECT_EQ(::SendMessage(hFrame, 0x478, c.event, c.status), 0);
        const std::vector<std::string> after = Logged(COMMLOG_ACTREPORT);
        if (c.expected.empty()) {
            EXPECT_EQ(after.size(), before);
            continue;
        }
        ASSERT_EQ(after.size(), before + 1);
        EXPECT_EQ(after.back(), c.expected);
    }
    EXPECT_EQ(Logged(COMMLOG_REALTIME), realtime) << "the real-time log is left alone";
}

} // namespace
} // namespace frametest
