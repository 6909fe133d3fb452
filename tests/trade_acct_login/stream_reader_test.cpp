// An account report's reading of its message stream against the simulated
// message server: pushes query from the mark, an outstanding query holds
// further pushes back, a restart reads from the start, and a failed answer
// or a refused send frees the stream for the next push.
#include "trade/acctqueryservice.h"

#include "qvnotice/msgengine.h"
#include "qvnotice/qvnotice.h"
#include "qvtrademsg/vtmsg.h"
#include "simnotice/notice_server.h"
#include "win32/winuser.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char* kId = "TS";
const char* kKey = "0000123";

std::vector<LPARAM> g_answers;
LRESULT CALLBACK AnswerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MSG_DIRECT_NOTIFY) {
        g_answers.push_back(lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

class StreamReader : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        std::string error;
        server = std::make_unique<sim::NoticeServer>();
        ASSERT_TRUE(server->Start(&error)) << error;
        WNDCLASS wc{};
        wc.lpfnWndProc = AnswerProc;
        wc.lpszClassName = "AcctStreamAnswers";
        RegisterClass(&wc);
        wnd = CreateWindowEx(0, "AcctStreamAnswers", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(wnd);
        ASSERT_TRUE(VTMInit(wnd));
        ASSERT_TRUE(VDMsgAddConnectInfo("ACCT", "127.0.0.1", "", server->Port()));
        ASSERT_TRUE(VDMsgConnect("ACCT", MSG_CONN_QUERY));
        ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return qvmsg::Engine::Get().IsConnected("ACCT"); }, 20000));
        g_answers.clear();
        reader.SetStream(kId, kKey);
    }
    void TearDown() override {
        reader.Close();
        VDMsgShutdown();
        DestroyWindow(wnd);
        server.reset();
    }
    // Waits for the reader's answer and hands it over; the record texts.
    std::vector<std::string> Answered(BOOL* ok, bool* replace = nullptr) {
        const DWORD handle = reader.GetHandle();
        win32ui::PumpMessagesUntil([&] {
            for (LPARAM lp : g_answers)
                if (static_cast<DWORD>(lp) == handle)
                    return true;
            return false;
        }, 8000);
        CAcctStreamReader::Answer a;
        EXPECT_TRUE(reader.OnAnswer(0, static_cast<LPARAM>(handle), &a, ok));
        std::vector<std::string> rows;
        for (int i = 0; i < a.count; ++i) {
            std::string row = a.records.substr(static_cast<std::size_t>(i * a.length), static_cast<std::size_t>(a.length));
            rows.push_back(row.substr(0, row.find('\0')));  // records are NUL-padded to the longest
        }
        if (replace)
            *replace = a.replace;
        return rows;
    }

    std::unique_ptr<sim::NoticeServer> server;
    HWND wnd = nullptr;
    CAcctStreamReader reader;
};

TEST_F(StreamReader, PushesReadOnFromTheMarkOneQueryAtATime) {
    server->Push(kId, kKey, "one");
    server->Push(kId, kKey, "two");
    EXPECT_FALSE(reader.OnPush(MSGN_ROWS, kId, "9999999")) << "another stream";
    EXPECT_FALSE(reader.OnPush(MSGN_STATUS, kId, kKey)) << "not a data event";
    ASSERT_TRUE(reader.OnPush(MSGN_ROWS, kId, kKey));
    EXPECT_TRUE(reader.IsOutstanding());
    EXPECT_FALSE(reader.OnPush(MSGN_ROW, kId, kKey)) << "one query at a time";
    EXPECT_FALSE(reader.OnAnswer(0, static_cast<LPARAM>(reader.GetHandle() + 77), nullptr, nullptr))
        << "not this reader's answer";
    BOOL ok = FALSE;
    bool replace = false;
    EXPECT_EQ(Answered(&ok, &replace), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(replace) << "the first answer is the whole stream";
    EXPECT_FALSE(reader.IsOutstanding());
    EXPECT_EQ(reader.GetHandle(), 0u);
    int mark[3];
    reader.GetMark(mark);
    EXPECT_EQ(mark[1], 2) << "the last sequence number read";

    server->Push(kId, kKey, "three");
    ASSERT_TRUE(reader.OnPush(MSGN_ROW, kId, kKey));
    EXPECT_EQ(Answered(&ok, &replace), (std::vector<std::string>{"three"}));
    EXPECT_FALSE(replace) << "only what came after the mark";

    // a restarted stream is read from the start
    server->RestartStream(kId, kKey);
    server->Push(kId, kKey, "new day");
    ASSERT_TRUE(reader.OnPush(MSGN_RESET, kId, kKey));
    EXPECT_EQ(Answered(&ok, &replace), (std::vector<std::string>{"new day"}));
    EXPECT_TRUE(replace);
}

TEST_F(StreamReader, AFailedAnswerOrRefusedSendFreesTheStreamForTheNextPush) {
    server->Push(kId, kKey, "one");
    server->CloseMidNextAnswer();
    ASSERT_TRUE(reader.OnPush(MSGN_ROWS, kId, kKey));
    BOOL ok = TRUE;
    EXPECT_TRUE(Answered(&ok).empty());
    EXPECT_FALSE(ok) << "the answer was cut short";
    EXPECT_FALSE(reader.IsOutstanding()) << "the next push asks again";
    EXPECT_EQ(reader.GetHandle(), 0u);

    // with no channel up the service refuses to send: nothing stays outstanding
    VDMsgDisconnect("ACCT");
    EXPECT_FALSE(reader.OnPush(MSGN_ROWS, kId, kKey));
    EXPECT_FALSE(reader.IsOutstanding());

    // a stream name the service cannot take is never sent
    CAcctStreamReader bad;
    bad.SetStream("TOO-LONG-ID", kKey);
    EXPECT_FALSE(bad.Requery());
    EXPECT_FALSE(bad.IsOutstanding());
}

} // namespace
