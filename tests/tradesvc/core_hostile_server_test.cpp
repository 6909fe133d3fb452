// The transport against a server of the test's own that answers as a hostile
// or broken broker would: answers cut short, redirections elsewhere, answers
// that never end or never stop, and texts in other encodings.
#include "core_env.h"
#include "gzip/gzip.h"
#include "inet/wininet.h"
#include "qvlog/qvlogfile.h"
#include "tshld/razfactory.h"
#include "tshld/razhttp.h"
#include "tshld/razlog.h"
#include "tshld/razparam.h"
#include "tshld/razsecrets.h"
#include "tshld/razstrings.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A loopback listener: reads each request (head and Content-Length body) and
// lets the script write whatever it wants on the socket, then closes it.
class ScriptedServer {
public:
    using Script = std::function<void(int fd, const std::string& request)>;

    // The port is left at zero, so the system picks a free one and getsockname reads it back for
    // Url. The thread starts last, because Run uses the listening socket from its first step.
    explicit ScriptedServer(Script script) : script_(std::move(script)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    // Run notices the flag within about 50 ms when idle, but a script in progress is waited for,
    // so every script has to return by itself. The listening socket is closed after the join
    // because Run polls it until then.
    ~ScriptedServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::string Url(const char* host = "127.0.0.1") const {
        return "http://" + std::string(host) + ":" + std::to_string(port_);
    }
    // Returns a copy made under the lock, since the server thread may be appending while a test
    // looks at the list.
    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    bool Stopping() const { return stop_; }

    // MSG_NOSIGNAL turns a connection the client has closed into a false result; otherwise SIGPIPE
    // would end the whole test program. A send that takes part of the bytes also counts as false.
    static bool Send(int fd, const std::string& bytes) {
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

private:
    // Connections are served one after another. Each request is recorded before its script
    // answers, so a client that has received its answer will find its request in Requests(). The
    // short poll is what lets the loop see stop_ when nobody connects.
    void Run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0)
                continue;
            std::string request = ReadRequest(c);
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            script_(c, request);
            ::shutdown(c, SHUT_RDWR);
            ::close(c);
        }
    }
    // Reads until the head and the declared body are in. The needed size starts as the largest
    // possible value, so reading goes on until the blank line is found; with that line at offset
    // 120 and a Content-Length of 11, it becomes 120 + 4 + 11 = 135. Two seconds of silence or a
    // closed connection ends the loop early and returns what has arrived.
    static std::string ReadRequest(int c) {
        std::string in;
        char buf[4096];
        size_t need = std::string::npos;
        while (in.size() < need) {
            pollfd q{c, POLLIN, 0};
            if (::poll(&q, 1, 2000) <= 0)
                break;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            in.append(buf, static_cast<size_t>(n));
            size_t head = in.find("\r\n\r\n");
            if (head != std::string::npos && need == std::string::npos) {
                size_t body = 0;
                // The header name is matched with exactly this spelling, and a match inside the
                // body is ignored because it must lie before the blank line. Without the header
                // the body counts as empty.
                size_t at = in.find("Content-Length: ");
                if (at != std::string::npos && at < head)
                    body = std::stoul(in.substr(at + 16));
                need = head + 4 + body;
            }
        }
        return in;
    }

    Script script_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

// The bytes are captured by value, so the script still owns them when the server thread runs it
// after this function has returned.
ScriptedServer::Script Answer(std::string bytes) {
    return [bytes](int fd, const std::string&) { ScriptedServer::Send(fd, bytes); };
}

// Each header line in extra needs its own CRLF, so that the last CRLF added here forms the blank
// line that ends the head. An empty extra gives a head with no headers.
std::string Head(const std::string& extra) { return "HTTP/1.1 200 OK\r\n" + extra + "\r\n"; }

const char kXml[] = "<Result ServerTime='20260101 090000'><Data/></Result>";

// The starting value -1 is neither the 0 nor the 1 the tests expect, so a result that was never
// filled in cannot pass.
struct Sent {
    int ok = -1;
    CString message;
    CString answer;
};

// Sends one form with a new sender and gathers what the caller would see. Encryption is off both
// in the sender and in the job, so the scripts receive plain text. The path is fixed, and the
// redirect test relies on it to tell the first request from the repeated one.
Sent Post(const std::string& url, int timeoutSeconds = 5, size_t maxAnswer = 0) {
    RAZHttpSender sender(0, 0, "");
    sender.SetMaxAnswer(maxAnswer);
    RAZJob job;
    job.url = CString(url + "/ts/ePage.aspx");
    job.params = "u0=A1&u3=secret-pw&p0=1";
    job.timeout = timeoutSeconds;
    job.allowEncrypt = 0;
    Sent s;
    s.ok = sender.Send(job);
    s.message = job.clientMessage;
    s.answer = job.answer;
    return s;
}

// Searching backwards from position 0 can match at the start alone, so the rest of the text is not
// scanned.
bool StartsWith(const CString& text, const char* prefix) { return text.str().rfind(prefix, 0) == 0; }

// Reads the log file anew on each call, so lines written by the latest request are included. The
// tests that use it call InitService first, which opens the logs.
std::string QvLog() {
    std::string text;
    qvlog::ReadAllText(RAZLogQV().GetFilePath(), text);
    return text;
}

} // namespace

// Answers that end before their declared end are transport failures, never
// parsed; so are answers whose reading fails.
TEST(HostileServer, AnswersCutShortAreNetworkErrors) {
    struct Case {
        const char* name;
        ScriptedServer::Script script;
    };
    const std::string xml = kXml;
    const std::vector<Case> cases = {
        {"declared length longer than the body",
         Answer(Head("Content-Length: 500\r\n") + xml)},
        {"half an answer then a close",
         Answer(Head("Content-Length: " + std::to_string(xml.size())) + xml.substr(0, xml.size() / 2))},
        {"chunked without its last chunk, then a close",
         Answer(Head("Transfer-Encoding: chunked\r\n") + "10\r\n<Result><Data/>\r\n")},
        {"chunked without its last chunk, then silence",
         [](int fd, const std::string&) {
             ScriptedServer::Send(fd, Head("Transfer-Encoding: chunked\r\n") + "10\r\n<Result><Data/>\r\n");
             // Stays silent for 1.5 s with the connection open, longer than the 1 s time-out given
             // to Post. The client therefore has to give up by itself, whereas in the case before
             // it sees the connection close.
             std::this_thread::sleep_for(std::chrono::milliseconds(1500));
         }},
    };
    for (const Case& c : cases) {
        ScriptedServer server(c.script);
        Sent s = Post(server.Url(), 1);
        EXPECT_EQ(s.ok, 0) << c.name;
        EXPECT_TRUE(StartsWith(s.message, "(E001)")) << c.name << ": " << s.message.str();
        // The part that did arrive must not reach the caller, or it could be taken for a whole
        // answer.
        EXPECT_TRUE(s.answer.IsEmpty()) << c.name;
    }
}

TEST(HostileServer, CompleteAnswersStillSucceed) {
    const std::string xml = kXml;
    char chunk[16];
    // Chunk sizes are hexadecimal. The document has 53 bytes and the first chunk takes 8, so the
    // second is announced as 45, written 2d.
    std::snprintf(chunk, sizeof chunk, "%zx\r\n", xml.size() - 8);
    // Three ways to mark the end of an answer: a declared length, a closing chunk of size zero,
    // and for HTTP/1.0 without a length the close of the connection. The last shows that a close
    // is not an error in itself.
    for (const std::string& reply :
         {Head("Content-Length: " + std::to_string(xml.size()) + "\r\n") + xml,
          Head("Transfer-Encoding: chunked\r\n") + "8\r\n" + xml.substr(0, 8) + "\r\n" + chunk + xml.substr(8) +
              "\r\n0\r\n\r\n",
          "HTTP/1.0 200 OK\r\n\r\n" + xml}) {
        ScriptedServer server(Answer(reply));
        Sent s = Post(server.Url());
        EXPECT_EQ(s.ok, 1) << reply << s.message.str();
    }
}

// A redirection to another host, port or scheme is refused before anything
// is sent there; one within the same server is followed.
TEST(HostileServer, RedirectionsLeaveNeverTheServer) {
    ASSERT_TRUE(tshldtest::CoreEnv::Get().InitService(0));  // opens the logs
    // This server would give a complete, valid answer. A redirection that was followed would thus
    // show up twice: as a successful Send and as an entry in its request list. Subtracting 1 from
    // sizeof leaves out the terminating zero.
    ScriptedServer elsewhere(Answer(Head("Content-Length: " + std::to_string(sizeof kXml - 1) + "\r\n") + kXml));
    struct Case {
        int status;
        std::string location;
    };
    // The first two differ from the answering server in the port, the third also in the host name,
    // and the fourth in the scheme. The last has no scheme, so it takes that of the request but
    // still names another host.
    const std::vector<Case> cases = {
        {307, elsewhere.Url() + "/steal.aspx"},
        {302, elsewhere.Url() + "/steal.aspx"},
        {308, elsewhere.Url("localhost") + "/steal.aspx"},
        {301, "https://127.0.0.1:1/steal.aspx"},
        {303, "//localhost:1/steal.aspx"},
    };
    for (const Case& c : cases) {
        ScriptedServer server(Answer("HTTP/1.1 " + std::to_string(c.status) + " Moved\r\nLocation: " + c.location +
                                     "\r\nContent-Length: 0\r\n\r\n"));
        Sent s = Post(server.Url());
        EXPECT_EQ(s.ok, 0) << c.location;
        char expected[128];
        // Expecting the message with the redirect's own status shows that the answer was refused
        // as such. An attempt to connect to the new address would have ended in a different
        // result.
        std::snprintf(expected, sizeof expected, RAZLoadString(IDS_TS_E002_HTTP_STATUS).GetString(), c.status);
        EXPECT_EQ(s.message, expected) << c.location;
        EXPECT_NE(QvLog().find("Redirect refused: status=" + std::to_string(c.status)), std::string::npos);
        EXPECT_NE(QvLog().find("Location=" + c.location), std::string::npos) << c.location;
    }
    // Checked after all the cases, so one request from any of them would fail it.
    EXPECT_TRUE(elsewhere.Requests().empty());

    // Within the server: a 307 repeats the POST with its body.
    ScriptedServer same([](int fd, const std::string& request) {
        // Comparing the position with 0 means the request must begin with this text. The first
        // POST is sent on to another page, and whatever comes next gets the document, so the
        // exchange ends after one redirection.
        if (request.find("POST /ts/ePage.aspx ") == 0)
            ScriptedServer::Send(fd, "HTTP/1.1 307 Moved\r\nLocation: /ts/eOther.aspx\r\nContent-Length: 0\r\n\r\n");
        else
            ScriptedServer::Send(fd, Head("Content-Length: " + std::to_string(sizeof kXml - 1) + "\r\n") + kXml);
    });
    Sent s = Post(same.Url());
    EXPECT_EQ(s.ok, 1) << s.message.str();
    auto requests = same.Requests();
    // One entry is the original POST and the other its repeat. Finding the form field in the
    // second proves that the body was sent again and not just the request line.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].rfind("POST /ts/eOther.aspx ", 0), 0u) << requests[1];
    EXPECT_NE(requests[1].find("p0=1"), std::string::npos);
}

// One byte now and then never ends a request past its time-out, and an
// answer longer than the limit is refused, however it is sent.
TEST(HostileServer, DeadlineAndSizeLimit) {
    // A byte arrives every 200 ms, so a limit on silence alone would never expire with a time-out
    // of 1 s. The head has 43 bytes and would take over 8 s, so the deadline must already apply
    // while headers are being read.
    ScriptedServer trickle([](int fd, const std::string&) {
        std::string head = Head("Content-Length: 100000\r\n");
        for (char c : head + std::string(100000, 'x')) {
            // Once the client has given up, sending fails and the script returns. Without this the
            // server's destructor would wait for all 100,000 bytes.
            if (!ScriptedServer::Send(fd, std::string(1, c)))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    Sent s = Post(trickle.Url(), 1);
    EXPECT_EQ(s.ok, 0);
    CString deadline;
    deadline.Format(RAZLoadString(IDS_TS_E001_DEADLINE), 1);
    EXPECT_EQ(s.message, deadline);

    CString tooLarge;
    tooLarge.Format(RAZLoadString(IDS_TS_E001_TOO_LARGE), 65536);
    // Offers 64 blocks of 16,384 bytes, 1 MiB in total and 16 times the limit passed to Post. No
    // length is declared, so the client has to count while it reads. The loop stops at the first
    // send that fails.
    auto flood = [](int fd, const std::string&) {
        ScriptedServer::Send(fd, "HTTP/1.0 200 OK\r\n\r\n");
        std::string block(16384, 'y');
        for (int i = 0; i < 64 && ScriptedServer::Send(fd, block); ++i) {
        }
    };
    // The second script declares a huge length but sends two bytes and closes. The size message is
    // expected here, so the declared length must be judged before the missing body is noticed as a
    // cut-short answer.
    for (const ScriptedServer::Script& script :
         {ScriptedServer::Script(flood), Answer(Head("Content-Length: 99999999999\r\n") + "zz")}) {
        ScriptedServer server(script);
        s = Post(server.Url(), 5, 65536);
        EXPECT_EQ(s.ok, 0);
        EXPECT_EQ(s.message, tooLarge);
    }
}

// The answer is read in the encoding it declares (Big5 when none); bytes
// invalid in it fail the request with E003.
TEST(HostileServer, AnswersAreReadInTheirDeclaredEncoding) {
    const std::string big5Name = "\xA4\xFD\xA4\x70\xA9\xFA";  // 王小明 in Big5
    const std::string utf8Name = "王小明";
    // The name is followed directly by a quote, which matters for the cut names: the quote is not
    // a valid continuation byte in Big5 or UTF-8, so the unfinished character cannot be completed
    // by what follows it.
    auto xml = [](const std::string& name) { return "<Result><Data><Row N='" + name + "'/></Data></Result>"; };
    struct Case {
        const char* name;
        std::string contentType;
        std::string body;
        int ok;
    };
    // The valid rows declare the encoding by header, by XML declaration, by byte order mark or not
    // at all. In the row of UTF-8 sent as Big5 nothing is declared, so Big5 is assumed and the
    // bytes do not fit. The row with the unknown encoding holds plain ASCII, so its failure comes
    // from the encoding's name alone.
    const std::vector<Case> cases = {
        {"big5, undeclared", "", xml(big5Name), 1},
        {"big5 by header", "text/xml; charset=big5", xml(big5Name), 1},
        {"big5 by declaration", "", "<?xml version='1.0' encoding='big5' ?>" + xml(big5Name), 1},
        {"utf-8 by header", "text/xml; charset=\"UTF-8\"", xml(utf8Name), 1},
        {"utf-8 by declaration", "", "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + xml(utf8Name), 1},
        {"utf-8 by byte order mark", "", "\xEF\xBB\xBF" + xml(utf8Name), 1},
        {"big5 cut inside a character", "text/xml; charset=big5", xml("\xA4\xFD\xA4"), 0},
        {"utf-8 sent as big5", "", xml(utf8Name), 0},
        {"invalid utf-8", "text/xml; charset=utf-8", xml("\xE7\x8E"), 0},
        {"unknown encoding", "text/xml; charset=koi8-r", xml("abc"), 0},
    };
    for (const Case& c : cases) {
        // The length is right even for the broken texts, so a failure comes from decoding and not
        // from an answer cut short.
        std::string headers = "Content-Length: " + std::to_string(c.body.size()) + "\r\n";
        if (!c.contentType.empty())
            headers += "Content-Type: " + c.contentType + "\r\n";
        ScriptedServer server(Answer(Head(headers) + c.body));
        Sent s = Post(server.Url());
        EXPECT_EQ(s.ok, c.ok) << c.name;
        // Whatever the encoding on the wire, a successful answer must hold the name as UTF-8, the
        // form of the literal compared here.
        if (c.ok)
            EXPECT_NE(s.answer.str().find("N='王小明'"), std::string::npos) << c.name << ": " << s.answer.str();
        else
            EXPECT_EQ(s.message, RAZLoadString(IDS_TS_E003_BAD_FORMAT)) << c.name;
    }
}

// A value with a character the wire's code page lacks is never sent as "?".
TEST(HostileServer, UnencodableValuesAreRefusedBeforeSending) {
    // The server would answer normally, so the empty request list checked below shows that nothing
    // was sent, not that sending failed.
    ScriptedServer server(Answer(Head("Content-Length: " + std::to_string(sizeof kXml - 1) + "\r\n") + kXml));
    RAZParamBuilder b;
    b.AddField("p0", "台積電");
    b.AddField("p1", "ok 😀 x");
    b.AddField("p2", "é");
    // The result is the character itself, not the whole value, and the field added after it does
    // not replace it. Text that can be encoded throughout gives an empty result.
    EXPECT_EQ(b.GetUnencodable(), "😀");
    EXPECT_EQ(RAZFirstUnencodable("abc台"), "");

    RAZRequestList list;
    ASSERT_EQ(CreateTSRequests(RAZ_PRODUCT_STOCK, RAZ_TYPE_GENERAL, 10, list), 1);
    ASSERT_EQ(list.size(), 1u);
    // Here the character comes in through the account's password, so values that Build takes from
    // the account are covered as well as those added by AddField.
    RAZTextList account = tshldtest::Account("A123456789", "pw😀");
    RAZAccountList accounts{&account};
    RAZResult result;
    list[0]->Build(0, (server.Url() + "/ts/").c_str(), &accounts, nullptr, nullptr, &result);
    EXPECT_EQ(list[0]->GetUnencodable(), "😀");

    RAZHttpSender sender(0, 0, "");
    RAZJob job;
    job.url = list[0]->GetUrl();
    job.params = list[0]->GetParamText();
    job.timeout = 5;
    // Links the job to the request that noted the character while it was built. Send must refuse
    // the job on that ground and name the character in the message.
    job.request = list[0].get();
    EXPECT_EQ(sender.Send(job), 0);
    CString expected;
    expected.Format(RAZLoadString(IDS_TS_E005_UNENCODABLE), "😀");
    EXPECT_EQ(job.clientMessage, expected);
    EXPECT_TRUE(server.Requests().empty());
    RAZTextList headers;
    std::vector<unsigned char> body;
    // The socket path prepares its body apart from Send, so it has to refuse the same job itself.
    EXPECT_EQ(sender.PrepareSocketBody(job, headers, body), 0);
}

// What one POST puts on the wire: the gzip offer, the form's type and length,
// and the encryption headers only for an enciphered body. The answer's
// content encoding is read in any case, also behind a long header block, and
// a time-out of 0 sets no deadline of its own.
TEST(HostileServer, HeadersSentAndAnswersDecoded) {
    ASSERT_TRUE(tshldtest::CoreEnv::Get().InitService(0));  // the crypto helper and the logs
    // The current secrets are kept and put back in the last line, so that the new set generated
    // for the enciphered request does not stay in use for later tests.
    auto saved = RAZCurrentSecrets();
    RAZSetCurrentSecrets(std::make_shared<RAZSecrets>(RAZGenerateSecrets()));
    const std::string packed = gzip::Compress(kXml);
    const std::string longHeaders = "X-Filler: " + std::string(3000, 'f') + "\r\n";
    // The script uses the packed text and the long header by reference. Both are declared before
    // the server, so they outlive its thread, which the server's destructor joins.
    ScriptedServer server([&](int fd, const std::string& request) {
        std::string extra = "Content-Encoding: GZIP\r\nContent-Length: " + std::to_string(packed.size()) + "\r\n";
        if (request.find("/ts/eSlow.aspx") != std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        // The filler is put in front, so the content encoding is found more than 3,000 bytes into
        // the head. A client that looked at a short first part would return the packed bytes
        // undecoded.
        if (request.find("/ts/eLong.aspx") != std::string::npos)
            extra = longHeaders + extra;
        ScriptedServer::Send(fd, Head(extra) + packed);
    });

    for (int encrypt : {0, 1}) {
        RAZHttpSender sender(encrypt, 0, "M1");
        RAZJob job;
        job.url = CString(server.Url() + "/ts/ePage.aspx");
        job.params = "u0=A1&p0=1";
        job.timeout = 5;
        ASSERT_EQ(sender.Send(job), 1) << job.clientMessage.str();
        EXPECT_EQ(job.answer, kXml);
        // The server lists a request before it answers, so after a successful Send the last entry
        // belongs to this round.
        const std::string request = server.Requests().back();
        const size_t head = request.find("\r\n\r\n");
        ASSERT_NE(head, std::string::npos);
        const std::string body = request.substr(head + 4);
        EXPECT_NE(request.find("Accept-Encoding: gzip\r\n"), std::string::npos);
        EXPECT_NE(request.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
        EXPECT_NE(request.find("Content-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos);
        if (!encrypt) {
            EXPECT_EQ(body, "u0=A1&p0=1");
            EXPECT_EQ(request.find("X-Vexo-"), std::string::npos);
            continue;
        }
        // The sender adds its own field to the form before enciphering it. The text is then 10 + 7
        // = 17 characters long, and the body on the wire has one byte more, 18.
        EXPECT_EQ(body.size(), std::strlen("u0=A1&p0=1&Enc=M1") + 1);
        EXPECT_NE(request.find("X-Vexo-EncMethod: M1\r\n"), std::string::npos);
        const size_t at = request.find("X-Vexo-EncKey: ");
        ASSERT_NE(at, std::string::npos);
        // The header name with its colon and space takes 15 characters, and the value runs to the
        // end of the line. With the header at 200 and the line end at 260, this takes 260 - 200 -
        // 15 = 45 characters from 215.
        const std::string key = request.substr(at + 15, request.find("\r\n", at) - at - 15);
        std::string plain;
        // Deciphering with nothing but the body and the key header proves that the receiver needs
        // no other data from the sender, and that the added field is part of the enciphered text.
        ASSERT_EQ(RAZHttpSender::DecryptM1Key(body, "M1", CString(key), plain), RAZ_FAIL_NONE);
        EXPECT_EQ(plain, "u0=A1&p0=1&Enc=M1");
    }

    // The slow page waits 1.2 s before its first byte. If a time-out of 0 were taken as a deadline
    // that has already passed, both pages would fail.
    for (const char* page : {"eLong.aspx", "eSlow.aspx"}) {
        RAZHttpSender sender(0, 0, "");
        RAZJob job;
        job.url = CString(server.Url() + "/ts/" + page);
        job.params = "p0=1";
        job.timeout = 0;
        EXPECT_EQ(sender.Send(job), 1) << page << " " << job.clientMessage.str();
        EXPECT_EQ(job.answer, kXml) << page;
    }
    RAZSetCurrentSecrets(saved);
}

// TLS goes with an https address and with any address on port 443.
TEST(HostileServer, TlsForHttpsAndPort443) {
    // Port 8443 shows that https is enough on any port, and http on 443 that the port is enough
    // without the scheme. Port 8080 guards against treating every unusual port as TLS.
    const struct {
        int scheme;
        int port;
        bool tls;
    } cases[] = {
        {INTERNET_SCHEME_HTTPS, 443, true}, {INTERNET_SCHEME_HTTPS, 8443, true}, {INTERNET_SCHEME_HTTP, 443, true},
        {INTERNET_SCHEME_HTTP, 80, false},  {INTERNET_SCHEME_HTTP, 8080, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RAZHttpSession::UsesTls(c.scheme, c.port), c.tls) << c.scheme << " " << c.port;
}
