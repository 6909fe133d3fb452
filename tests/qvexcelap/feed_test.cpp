// The live feed: protocol, framing, peer check, and a client against the DDE
// server on the simulated exchange.
#include "feed_fixture.h"

#include "qvexcelap/qvrtd.h"
#include "qvexcelap/vdservice.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "sim/quotemarket.h"

#include <cstring>

#include <sys/socket.h>

using feedtest::FeedFixture;
using qvfeed::Message;
using qvfeed::Request;
using qvfeed::Verb;

namespace {

// One row of the request table. errorPart is looked at only when ok is false, so accepted rows can
// leave it empty.
struct ParseCase {
    const char* frame;
    bool ok;
    const char* errorPart;   // part of the error text when refused
};

class ParseRequestTest : public ::testing::TestWithParam<ParseCase> {};

// The frame text is given without its length header, since ParseRequest works on the payload a
// FrameReader has already cut out. Only a fragment of the error text is compared, so the wording
// around it can change without breaking a row.
TEST_P(ParseRequestTest, AcceptsOnlyWellFormedRequests) {
    const ParseCase& c = GetParam();
    Request r;
    std::string error;
    EXPECT_EQ(qvfeed::ParseRequest(c.frame, r, error), c.ok) << c.frame;
    if (!c.ok) {
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

// The rows sit on the edges of the rules. Field numbers run from 1 to 1023: both ends are accepted
// here, while 0 and 1024 are refused. "48x" shows that digits followed by other characters do not
// count as a number. The literal with \x01 is split in two because a hex escape takes in every hex
// digit after it, so "\x0130" would be read as one character.
INSTANTIATE_TEST_SUITE_P(Frames, ParseRequestTest, ::testing::Values(
    ParseCase{"ADVISE\t2330.TW\t48", true, ""},
    ParseCase{"UNADVISE\t2330.TW\t1023", true, ""},
    ParseCase{"REQUEST\tTSE.TW\t1", true, ""},
    ParseCase{"PING", true, ""},
    ParseCase{"", false, "empty"},
    ParseCase{"SUBSCRIBE\t2330.TW\t48", false, "unknown"},
    ParseCase{"ADVISE\t2330.TW", false, "topic and an item"},
    ParseCase{"ADVISE\t2330.TW\t48\textra", false, "topic and an item"},
    ParseCase{"ADVISE\t\t48", false, "empty topic"},
    ParseCase{"ADVISE\t2330.TW\t", false, "empty item"},
    ParseCase{"ADVISE\t2330.TW\t0", false, "field number"},
    ParseCase{"ADVISE\t2330.TW\t1024", false, "field number"},
    ParseCase{"ADVISE\t2330.TW\t48x", false, "field number"},
    ParseCase{"ADVISE\t2330.TW\t-5", false, "field number"},
    ParseCase{"ADVISE\t23\x01" "30\t48", false, "control character"},
    ParseCase{"ADVISE\tAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\t48", false, "too long"},
    ParseCase{"PING\tx", false, "no arguments"},
    ParseCase{"EVENTS", true, ""},
    ParseCase{"EVENTS\t2330.TW", false, "no arguments"}));

// A FrameReader keeps unread bytes between calls: Feed appends, and Next takes out at most one
// frame. The caller therefore has to call Next until it answers NeedMore, as one read can hold
// several frames.
TEST(FrameReaderTest, SplitsFramesAcrossReadsAndRefusesOverLongOnes) {
    qvfeed::FrameReader reader;
    const std::string bytes = qvfeed::EncodeFrame("PING") + qvfeed::EncodeFrame("ADVISE\tA\t1");
    std::string frame;
    // Six bytes are the four-byte length and "PI", so the length is known but the payload is not
    // complete. Next must keep them for the following Feed.
    reader.Feed(bytes.data(), 6);
    EXPECT_EQ(reader.Next(frame), qvfeed::FrameReader::Result::NeedMore);
    reader.Feed(bytes.data() + 6, bytes.size() - 6);
    // The second Feed completes PING and also brings the whole ADVISE frame, so two frames come
    // out without another Feed.
    ASSERT_EQ(reader.Next(frame), qvfeed::FrameReader::Result::Frame);
    EXPECT_EQ(frame, "PING");
    ASSERT_EQ(reader.Next(frame), qvfeed::FrameReader::Result::Frame);
    EXPECT_EQ(frame, "ADVISE\tA\t1");
    EXPECT_EQ(reader.Next(frame), qvfeed::FrameReader::Result::NeedMore);

    // The length is little-endian: 0x01 + 0x10 * 256 = 4097. Only these four bytes are fed, so the
    // refusal has to come from the announced length and not wait for the payload.
    const char tooLong[4] = {0x01, 0x10, 0x00, 0x00};   // 4097 bytes announced
    reader.Feed(tooLong, 4);
    EXPECT_EQ(reader.Next(frame), qvfeed::FrameReader::Result::TooLong);
    // After a refused length the reader no longer knows where the next frame starts, so even
    // well-formed bytes must not bring it back.
    reader.Feed(bytes.data(), bytes.size());
    EXPECT_EQ(reader.Next(frame), qvfeed::FrameReader::Result::TooLong);   // stays failed
}

// The last check needs a user id that is surely not the caller's own: root is tested against 65534
// and everybody else against 0. So root is neither let in by others nor lets others in.
TEST(FeedPeerTest, OnlyThisUserIsAllowed) {
    EXPECT_TRUE(qvfeed::FeedPeerAllowed(::getuid()));
    EXPECT_FALSE(qvfeed::FeedPeerAllowed(::getuid() + 1));
    EXPECT_FALSE(qvfeed::FeedPeerAllowed(::getuid() == 0 ? 65534u : 0u));
}

// A set-up command returns 0 and sets the continue flag to FALSE; other command lines return 1 and
// leave the program running. The rows cover both switch characters, "/" and "-", and different
// letter case.
TEST(RtdCommandLineTest, SetUpCommandsEndTheRun) {
    struct Case {
        const char* line;
        int result;
        BOOL cont;
    } cases[] = {
        {"prog.exe /RegServer", 0, FALSE},
        {"prog.exe -unregserver", 0, FALSE},
        {"prog.exe", 1, TRUE},
        {"prog.exe /Embedding \"C:\\a b\"", 1, TRUE},
    };
    // cont starts as TRUE, so the two set-up rows pass only if the call itself writes FALSE.
    for (const Case& c : cases) {
        BOOL cont = TRUE;
        int spare = 0;
        EXPECT_EQ(TarvelRTDProcessCmdLine(c.line, &cont, &spare), c.result) << c.line;
        EXPECT_EQ(cont, c.cont) << c.line;
    }
}

// Reads a field through a CStockKey, past the feed, to give the value that feed messages are
// compared with. The key exists only for the length of the call.
std::string FieldText(const char* id, int fid) {
    CStockKey key(id);
    CString s;
    key.GetFieldString(fid, s);
    return s.GetString();
}

// Follows one advise through its life: acknowledgement, current value, update, a one-off request
// in between, and the end of the advise. Next advances the simulated clock while it waits, which
// is what makes the market trade and produce updates.
TEST_F(FeedFixture, AdvisedItemGetsItsValueAndLaterUpdates) {
    ASSERT_TRUE(InitDDEServer(AppId().c_str(), "Feed", 9));
    qvfeed::FeedClient client;
    ASSERT_TRUE(client.Connect("dde", AppId())) << client.Error();
    ASSERT_TRUE(client.Send(Request{Verb::Advise, "2330.TW", "52", 52}));

    // The order matters: the OK, with the verb as its value, comes before the first DATA message.
    Message m;
    ASSERT_TRUE(Next(client, m));
    EXPECT_EQ(m.kind, "OK");
    EXPECT_EQ(m.value, "ADVISE");
    ASSERT_TRUE(Next(client, m));
    EXPECT_EQ(m.kind, "DATA");
    EXPECT_EQ(m.topic, "2330.TW");
    EXPECT_EQ(m.item, "52");
    // The market keeps trading while the message travels: the value sent is
    // at most what the quote store holds by the time it is read here.
    const auto volume = [](const std::string& text) { return std::stod(text); };
    EXPECT_LE(volume(m.value), volume(FieldText("2330.TW", 52)));
    // Copied because the following Next overwrites m.
    const std::string first = m.value;

    // Total volume only grows during the session: the next update is larger.
    ASSERT_TRUE(Next(client, m));
    EXPECT_EQ(m.kind, "DATA");
    EXPECT_EQ(m.item, "52");
    EXPECT_GT(volume(m.value), volume(first));
    EXPECT_LE(volume(m.value), volume(FieldText("2330.TW", 52)));

    // A one-off request, then the advise is taken back.
    ASSERT_TRUE(client.Send(Request{Verb::Request, "2330.TW", "2", 2}));
    // The advise on item 52 is still active, so its updates may arrive ahead of the answer for
    // item 2 and have to be passed over. If no message comes at all, Next gives up and the ASSERT
    // ends the test.
    do {
        ASSERT_TRUE(Next(client, m));
    } while (m.item != "2");
    EXPECT_EQ(m.value, FieldText("2330.TW", 2));
    ASSERT_TRUE(client.Send(Request{Verb::Unadvise, "2330.TW", "52", 52}));
    // Updates sent before the server handled the UNADVISE may still be on the way, so DATA is
    // skipped until another kind of message arrives.
    do {
        ASSERT_TRUE(Next(client, m));
    } while (m.kind == "DATA");
    EXPECT_EQ(m.kind, "OK");
    EXPECT_EQ(m.value, "UNADVISE");
    // Three more simulated seconds of trading would bring further updates if the advise were still
    // in place.
    Run(3000);
    EXPECT_FALSE(client.Receive(m, 100)) << m.kind << " " << m.value;
}

// The bad frames all go over one connection, so each row also proves that the connection outlived
// the error before it.
TEST_F(FeedFixture, ErrorsAreAnsweredAndTheServerGoesOn) {
    ASSERT_TRUE(InitDDEServer(AppId().c_str(), "Feed", 9));
    qvfeed::FeedClient client;
    ASSERT_TRUE(client.Connect("dde", AppId()));
    Message m;

    // The rows hold finished frames for SendRaw, because a Request could not express them all. The
    // last one gives its length, 11, explicitly: built from the bare literal, the string would end
    // at the zero byte after "ADVISE\t", at 7 characters.
    struct Case {
        std::string bytes;
        const char* errorPart;
    } cases[] = {
        {qvfeed::EncodeFrame("HELLO"), "unknown command"},
        {qvfeed::EncodeFrame("ADVISE\tNOSUCH.XX\t48"), "unknown topic"},
        {qvfeed::EncodeFrame("UNADVISE\t2330.TW\t48"), "not advised"},
        {qvfeed::EncodeFrame(std::string("ADVISE\t\0\t48", 11)), "control character"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(client.SendRaw(c.bytes));
        ASSERT_TRUE(Next(client, m)) << c.errorPart;
        EXPECT_EQ(m.kind, "ERROR");
        EXPECT_NE(m.value.find(c.errorPart), std::string::npos) << m.value;
    }

    // Over-long: an error, then the connection is closed.
    qvfeed::FeedClient big;
    ASSERT_TRUE(big.Connect("dde", AppId()));
    // One byte more than kMaxFrame is the shortest payload that must be refused.
    ASSERT_TRUE(big.SendRaw(qvfeed::EncodeFrame(std::string(qvfeed::kMaxFrame + 1, 'A'))));
    // Receive is called without pumping the quote layer, so the answer may not depend on a quote
    // notification.
    ASSERT_TRUE(big.Receive(m, 2000));
    EXPECT_EQ(m.kind, "ERROR");
    EXPECT_NE(m.value.find("too long"), std::string::npos);
    EXPECT_FALSE(big.Receive(m, 2000));
    // Receive returns false on a timeout as well as on a closed connection; the error text tells
    // the two apart.
    EXPECT_NE(big.Error().find("closed"), std::string::npos) << big.Error();

    // Truncated: half a frame, then the end of the line.
    qvfeed::FeedClient cut;
    ASSERT_TRUE(cut.Connect("dde", AppId()));
    const std::string frame = qvfeed::EncodeFrame("ADVISE\t2330.TW\t48");
    // Nine bytes are the four-byte length and "ADVIS". Shutting down only the sending side lets
    // the server see the end of the stream while this client can still read.
    ASSERT_TRUE(cut.SendRaw(frame.substr(0, 9)));
    ::shutdown(cut.Fd(), SHUT_WR);
    EXPECT_FALSE(cut.Receive(m, 2000));

    // The first client is still served.
    ASSERT_TRUE(client.Send(Request{}));
    ASSERT_TRUE(Next(client, m));
    EXPECT_EQ(m.kind, "PONG");

}

// Starting again under the same id works only if FiniDDEServer has released the socket. The second
// server is stopped by TearDown.
TEST_F(FeedFixture, ServerIsGoneAfterFini) {
    ASSERT_TRUE(InitDDEServer(AppId().c_str(), "Feed", 9));
    FiniDDEServer();
    qvfeed::FeedClient client;
    EXPECT_FALSE(client.Connect("dde", AppId()));
    EXPECT_NE(client.Error().find("cannot connect"), std::string::npos);
    // And it starts again.
    ASSERT_TRUE(InitDDEServer(AppId().c_str(), "Feed", 9));
    EXPECT_TRUE(client.Connect("dde", AppId())) << client.Error();
}

// The RTD side listens under its own name, "rtd", with the same application id and the same
// protocol as "dde".
TEST_F(FeedFixture, RtdServesTheSameFeed) {
    ASSERT_TRUE(TarvelRTDInit(nullptr, "", "", "", AppId().c_str()));
    ASSERT_TRUE(TarvelRTDRegisterClassFactory());
    qvfeed::FeedClient client;
    ASSERT_TRUE(client.Connect("rtd", AppId())) << client.Error();
    ASSERT_TRUE(client.Send(Request{Verb::Request, "2330.TW", "1", 1}));
    Message m;
    // A one-off request is answered with DATA directly, with no OK before it. If all 100 tries
    // fail, m keeps its initial contents and the checks after the loop report it.
    for (int i = 0; i < 100 && !client.Receive(m, 20); ++i) {
        clock.Advance(50);
        VDPump();
    }
    EXPECT_EQ(m.kind, "DATA");
    EXPECT_EQ(m.value, "2330");
    TarvelRTDFini();
    TarvelRTDFini();   // a second stop is harmless
}

// The text depends on the kind of the notification: the symbol for quotes, ticks and day history,
// the exchange id for a symbol change, and done/total for progress. VDSBackProgress{10, 3, 0, 0}
// therefore gives "3/10".
TEST(VDServiceEventTest, EventTextNamesWhatTheNotificationIsAbout) {
    VDSSymbolRecord quote{};
    std::strcpy(quote.symbol, "2330.TW");
    const int32_t state = VDCONN_UP;
    VDSExchSymbolChange change{};
    change.exchId = 4;
    VDSBackProgress progress{10, 3, 0, 0};
    struct Row {
        int kind;
        const void* record;
        const char* text;
    };
    // The last two rows expect an empty text: one for a kind without a text of its own, although a
    // record is passed, and one for a null record.
    for (const Row& r : {Row{VDS_CONNECT_STATE, &state, "100"}, Row{VDS_QUOTE, &quote, "2330.TW"},
                         Row{VDS_TICK, &quote, "2330.TW"}, Row{VDS_HIST_DAY, &quote, "2330.TW"},
                         Row{VDS_EXCH_SYMBOL_CHANGE, &change, "4"}, Row{VDS_BACK_PROGRESS, &progress, "3/10"},
                         Row{VDS_NEWS, &quote, ""}, Row{VDS_QUOTE, nullptr, ""}})
        EXPECT_EQ(qvVDServiceEventText(r.kind, r.record), r.text) << r.kind;

    // On the wire: control characters of the text become blanks.
    Message m;
    // A tab separates the fields of a message, so one left in the text would split the value. The
    // closing newline turns into a blank as well and is not trimmed.
    ASSERT_TRUE(qvfeed::ParseMessage(qvfeed::FormatEvent(3, "2330\tTW\n"), m));
    EXPECT_EQ(m.kind, "EVENT");
    EXPECT_EQ(m.item, "3");
    EXPECT_EQ(m.value, "2330 TW ");
}

// The quote service object: the quote manager hands it every notification
// with its record before the other listeners.
class VDServiceFixture : public FeedFixture {
protected:
    // The base class installs Relay, so Fire can only be set after it has run. From then on
    // notifications reach the service object and no longer the DDE server.
    void SetUp() override {
        FeedFixture::SetUp();
        VDSetNotifyCallback(&VDServiceFixture::Fire, nullptr);
    }
    // The service is stopped before the base class shuts the quote layer down. It may already have
    // been stopped by the test, so stopping it twice has to work.
    void TearDown() override {
        qvVDServiceFini();
        FeedFixture::TearDown();
    }
    // VDGetNotify turns the handle into a record and its code. The event is passed on only when
    // that code equals the announced kind; code starts at -1 so that an unset one matches no
    // ordinary kind.
    static void Fire(void*, UINT msg, WPARAM kind, LPARAM handle) {
        if (msg != WM_QUOTE_NOTIFY) return;
        void* record = nullptr;
        int code = -1;
        if (VDGetNotify(handle, &record, &code, kind) && code == static_cast<int>(kind))
            qvVDServiceFireUIEvent(kind, record);
    }
};

// Two clients connect but only one sends EVENTS, so the test shows both the delivery and the
// silence for a client that did not subscribe.
TEST_F(VDServiceFixture, ClientsThatAskHearTheQuoteEvents) {
    ASSERT_TRUE(qvVDServiceInit(AppId().c_str()));
    EXPECT_TRUE(qvVDServiceRunning());
    EXPECT_TRUE(qvVDServiceInit(AppId().c_str()));   // a second start keeps the running object
    qvfeed::FeedClient listener, quiet;
    ASSERT_TRUE(listener.Connect("vds", AppId())) << listener.Error();
    ASSERT_TRUE(quiet.Connect("vds", AppId())) << quiet.Error();
    Message m;
    ASSERT_TRUE(listener.Send(Request{Verb::Events, "", "", 0}));
    ASSERT_TRUE(listener.Receive(m, 2000));
    EXPECT_EQ(m.kind, "OK");
    EXPECT_EQ(m.value, "EVENTS");

    // A symbol in use trades: its quote events reach the listener, with its id.
    CStockKey key("2330.TW");
    bool heard = false;
    for (int i = 0; i < 100 && !heard; ++i) {
        Run(1000);
        // heard is tested before Receive, so the loop stops at the first match. Events of other
        // kinds or about other symbols are read and dropped.
        while (!heard && listener.Receive(m, 20))
            heard = m.kind == "EVENT" && (m.item == "3" || m.item == "4") && m.value == "2330.TW";
    }
    EXPECT_TRUE(heard);
    // The client that did not ask hears nothing, and is still served.
    EXPECT_FALSE(quiet.Receive(m, 100)) << m.kind << " " << m.item << " " << m.value;
    ASSERT_TRUE(quiet.Send(Request{}));
    ASSERT_TRUE(quiet.Receive(m, 2000));
    EXPECT_EQ(m.kind, "PONG");

    // Fini closes the socket; a notification after it goes nowhere.
    qvVDServiceFini();
    EXPECT_FALSE(qvVDServiceRunning());
    VDSSymbolRecord quote{};
    qvVDServiceFireUIEvent(VDS_QUOTE, &quote);
    qvfeed::FeedClient late;
    EXPECT_FALSE(late.Connect("vds", AppId()));
}

} // namespace

namespace {

// Does the same as FeedFixture::Relay, which is protected and belongs to a fixture this test
// cannot use.
void RelayToDde(void*, UINT msg, WPARAM kind, LPARAM handle) {
    if (msg == WM_QUOTE_NOTIFY) OnDDEDSNotify(kind, handle);
}

// Runs without FeedFixture because that would start the quote layer first, and here the DDE server
// has to be up before it.
TEST(FeedBeforeQuotesTest, RequestsWaitForTheQuoteServiceToStart) {
    sorvik::test::TempHome home;
    const std::string app = "feedtest-early-" + std::to_string(::getpid());
    ASSERT_TRUE(InitDDEServer(app.c_str(), "Feed", 9));
    qvfeed::FeedClient client;
    ASSERT_TRUE(client.Connect("dde", app)) << client.Error();
    ASSERT_TRUE(client.Send(Request{Verb::Request, "2330.TW", "1", 1}));
    Message m;
    // There is nothing to pump yet, so the refusal must come from the server alone.
    ASSERT_TRUE(client.Receive(m, 2000));
    EXPECT_EQ(m.kind, "ERROR");
    EXPECT_NE(m.value.find("quote service not running"), std::string::npos) << m.value;

    sim::ManualClock clock{sim::ExchangeMs(feedtest::kDate, 10 * 3600)};
    sim::SetQuoteExchange(feedtest::kSeed, feedtest::kDate);
    VDSetClock(&clock);
    VDSetNotifyCallback(&RelayToDde, nullptr);
    ASSERT_TRUE(VDInit(nullptr, "", "", ""));
    ASSERT_TRUE(VDInitData("", "test", "TW"));
    VDRTConnectInfo info;
    ASSERT_TRUE(VDRTConnect(&info));
    // Advise a symbol only through the feed: its notifications start the answers.
    bool answered = false;
    // Allows up to 200 simulated seconds. A request made too early is answered with an error and
    // is not remembered, so it is sent again on every 20th pass (0, 20, 40 and so on).
    for (int i = 0; i < 200 && !answered; ++i) {
        CStockKey key("2330.TW");   // something to notify about
        clock.Advance(1000);
        VDPump();
        if (i % 20 == 0) {
            ASSERT_TRUE(client.Send(Request{Verb::Request, "2330.TW", "1", 1}));
        }
        while (client.Receive(m, 20))
            if (m.kind == "DATA") answered = m.value == "2330";
    }
    EXPECT_TRUE(answered);
    // Same order as FeedFixture::TearDown. The clock is taken out of the quote layer before the
    // local object goes away.
    FiniDDEServer();
    VDFini();
    VDSetClock(nullptr);
    VDSetNotifyCallback(nullptr, nullptr);
}

} // namespace
